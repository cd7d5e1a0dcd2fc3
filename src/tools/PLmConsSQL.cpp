/*
 * Validates stored SQL sentences and maintains them in GCONSSQL. The free functions take a
 * sentence apart by text search and ask the database the rest: GetSQLClause feeds the collection
 * of tables, which SetQueryParamTypes needs to type the parameters before TestSQLSentence opens
 * the query. In the data module posts stay in the cache of qConsSQL; BeforePost checks and stamps
 * the row, then AfterPost or AfterDelete applies the cache at once. If that write fails the cache
 * is emptied and, for an insert or change, the typed row returns to editing. CopyConsSQL copies
 * rows to another company on the same query.
 */
#include "PLmConsSQL.h"
#include "PLdFindReferences.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "QXSError.h"
#include "QXSGeneralForms.h"
#include "QXSSQLInspector.h"
#include "db/TDatabase.h"
#include "db/TParams.h"
#include "db/TField.h"
#include "core/Exception.h"
#include <QtCore/QRegularExpression>
#include <cstring>

namespace {

// The positions are the Index of GetSQLClause and the order in which the next clause is looked
// for.
const char* const Clausulas[] = {"SELECT", "FROM", "WHERE", "GROUP BY", "ORDER BY"};

// Only plain names are asked of the database.
bool NomeSimples(const QString& Palavra)
{
  // At most one qualifier passes: "PFUNC" and "DBO.PFUNC" do, "A.B.C" and "10" do not. The names
  // are put into the probe statements as text, so nothing else may get through.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_#][A-Za-z0-9_$#]*(\\.[A-Za-z_#][A-Za-z0-9_$#]*)?$"));
  return re.match(Palavra).hasMatch();
}

// Any failure is simply a no. Tipo is written only on success with at least one field.
bool Abre(TDatabase* Db, const QString& SQL, TFieldType* Tipo = nullptr)
{
  try {
    auto q = OpenSQLQueryDB(Db, SQL, {});
    if (Tipo && q->FieldCount() > 0)
      *Tipo = q->Fields()->Fields(0)->DataType;
    return true;
  } catch (const Exception&) {
    return false;
  }
}

QStringList Palavras(const QString& Texto, const QString& Separadores)
{
  QStringList r;
  QString atual;
  for (QChar c : Texto) {
    if (Separadores.contains(c)) {
      if (!atual.trimmed().isEmpty())
        r << atual.trimmed();
      atual.clear();
    } else {
      atual += c;
    }
  }
  if (!atual.trimmed().isEmpty())
    r << atual.trimmed();
  return r;
}

// Position of the mark ":Name" outside quoted texts, from Inicio; -1 when absent.
qsizetype MarcaDoParametro(const QString& U, const QString& Nome, qsizetype Inicio)
{
  // The quote state starts empty, so Inicio must lie outside a quoted text. A mark counts only
  // when the name ends there: looking for COD, ":CODIGO" is passed over and ":COD)" is found.
  QChar aspas;
  for (qsizetype i = Inicio; i < U.size(); ++i) {
    const QChar c = U[i];
    if (!aspas.isNull()) {
      if (c == aspas)
        aspas = QChar();
    } else if (c == u'\'' || c == u'"') {
      aspas = c;
    } else if (c == u':' && U.mid(i + 1, Nome.size()).compare(Nome, Qt::CaseInsensitive) == 0) {
      const qsizetype fim = i + 1 + Nome.size();
      if (fim >= U.size() || !(U[fim].isLetterOrNumber() || U[fim] == u'_'))
        return i;
    }
  }
  return -1;
}

}  // namespace

// With "SELECT A FROM T WHERE B = 1" and Index 1 the clause starts at 13 and ends at WHERE, giving
// "T". An Index outside 0 to 4 or an absent clause gives an empty text. Positions found in upper
// case cut the original, so its letters stay as typed.
QString GetSQLClause(const QString& Text, int Index)
{
  if (Index < 0 || Index > 4)
    return QString();
  const QString u = Text.toUpper();
  const qsizetype p = u.indexOf(QLatin1String(Clausulas[Index]));
  if (p < 0)
    return QString();
  const qsizetype inicio = p + qsizetype(strlen(Clausulas[Index]));
  // The search for the next clause wraps round. In "SELECT A FROM T" with Index 1 it passes 2, 3
  // and 4 and stops at 0; SELECT stands before the start, so the rest of the text is taken.
  int b = (Index + 1) % 5;
  while (!u.contains(QLatin1String(Clausulas[b])) && b > Index)
    b = (b + 1) % 5;
  const qsizetype q = u.indexOf(QLatin1String(Clausulas[b]));
  if (q >= 0 && q >= inicio)
    return Text.mid(inicio, q - inicio).trimmed();
  return Text.mid(inicio).trimmed();
}

void CollectFromTables(const QString& Text, QStringList& List) { CollectFromTablesDB(nullptr, Text, List); }

void CollectFromTablesDB(TDatabase* Database, const QString& Text, QStringList& List)
{
  QString resto = Text;
  QString juntos;
  // Each FROM adds its clause, those of subqueries too; cutting past the word just found makes the
  // loop end.
  for (qsizetype p; (p = resto.toUpper().indexOf(QLatin1String("FROM"))) >= 0;) {
    juntos += u' ' + GetSQLClause(resto, scFrom);
    resto = resto.mid(p + 4);
  }
  for (const QString& w : Palavras(juntos.toUpper(), QStringLiteral(" ,()=<>\r\n\t"))) {
    // Aliases and join words are still among the words. In "PFUNC F" both are tried, and what the
    // database cannot open as a table is left out.
    if (List.contains(w) || !NomeSimples(w))
      continue;
    if (Abre(Database, QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(w)))
      List << w;
  }
}

// Needs a name before the underscore: "DATA_D" gives D, while "_D" and "DATA" give a space.
QChar GetParamTypeSuffix(const QString& Name)
{
  if (Name.size() > 2 && Name[Name.size() - 2] == u'_')
    return Name.back();
  return u' ';
}

// The letters must match those of ParamTypeFromSuffix; lower case does not count.
bool HasParamTypeSuffix(const QString& Name)
{
  const QChar c = GetParamTypeSuffix(Name);
  return c == u'D' || c == u'N' || c == u'S' || c == u'V';
}

int ParamTypeFromSuffix(const QString& Name)
{
  switch (GetParamTypeSuffix(Name).unicode()) {
  case u'N': return ptInteiro;
  case u'V': return ptDecimal;
  case u'D': return ptDataHora;
  case u'S': return ptTexto;
  default: return ptNenhum;
  }
}

// Types each parameter by the suffix of its name, or else by the column standing before its mark.
// "WHERE F.CHAPA = :X" leads to CHAPA, and the first collected table with such a column gives the
// type. Without a usable column the type stays as it was.
void SetQueryParamTypes(TQuery* Query)
{
  TParams* ps = Query->Params();
  if (ps->Count() == 0)
    return;
  TDatabase* db = Query->Database();
  QString u = Query->SQLText().toUpper();
  // Turns LIKE into a separator of the word split below, so in "NOME LIKE :X" the last word is
  // NOME. Only this working copy is changed.
  u.replace(QLatin1String("LIKE"), QLatin1String("="));
  QStringList tabelas;
  bool coletou = false;
  qsizetype pos = 0;
  for (int i = 0; i < ps->Count(); ++i) {
    TParam* p = ps->Items(i);
    // Each search starts after the previous mark found, so Items must come in the order of their
    // marks in the text.
    const qsizetype marca = MarcaDoParametro(u, p->Name, pos);
    switch (ParamTypeFromSuffix(p->Name)) {
    case ptInteiro: p->DataType = ftInteger; break;
    case ptDecimal: p->DataType = ftBCD; break;
    case ptDataHora: p->DataType = ftDateTime; break;
    case ptTexto: p->DataType = ftString; break;
    default: {
      // Collecting opens one probe per word, so it waits for the first parameter without a suffix
      // and happens once.
      if (!coletou) {
        CollectFromTablesDB(db, u, tabelas);
        coletou = true;
      }
      if (marca < 0)
        break;
      const QStringList ws = Palavras(u.mid(pos, marca - pos), QStringLiteral(" ,.()<>=\r\n\t:"));
      const QString coluna = ws.isEmpty() ? QString() : ws.back();
      if (!NomeSimples(coluna))
        break;
      for (const QString& t : tabelas) {
        TFieldType tipo = ftUnknown;
        if (Abre(db, QStringLiteral("SELECT %1 FROM %2 WHERE 0 = 1").arg(coluna, t), &tipo)) {
          p->DataType = tipo;
          break;
        }
      }
    }
    }
    // Done for parameters typed by suffix too, otherwise the next column would be sought across
    // this mark.
    if (marca >= 0)
      pos = marca + 1 + p->Name.size();
  }
}

void CheckFormulaParams(const QString& Text)
{
  auto q = CreateSQLQuery(Text, {});
  TParams* ps = q->Params();
  for (int i = 0; i < ps->Count(); ++i) {
    const QString nome = ps->Items(i)->Name;
    if (!nome.toUpper().startsWith(QLatin1String("FRM_")))
      continue;
    QString codigo = nome.mid(4);
    auto existe = [](const QString& Codigo) {
      return ExistsSQL(QStringLiteral("SELECT * FROM GFORMULA WHERE CODCOLIGADA = :1 AND APLICACAO = :2 AND CODIGO = "
                                      ":3"),
                       {CurrentCodColigada(), PlenorbQX()->CodSistema, Codigo});
    };
    // For "FRM_ABC_N" the code "ABC_N" is tried first and "ABC" after it, as a code may itself end
    // like a suffix.
    if (existe(codigo))
      continue;
    if (HasParamTypeSuffix(nome)) {
      codigo.chop(2);
      if (existe(codigo))
        continue;
    }
    throw EDatabaseError(
        QStringLiteral("Parâmetro \"%1\" é inválido: \rFórmula \"%2\" inexistente!").arg(nome, codigo));
  }
}

// Blanks outside single quotes shrink to one space, those inside stay: "select  'a  b'" gives
// "SELECT 'A  B'", with the quoted letters raised as well. A doubled quote toggles twice and
// changes nothing.
QString CompactUpperSQL(const QString& Text)
{
  QString r;
  bool aspas = false;
  bool branco = false;
  for (QChar c : Text) {
    if (c == u'\'')
      aspas = !aspas;
    if (!aspas && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')) {
      branco = true;
      continue;
    }
    if (branco && !r.isEmpty())
      r += u' ';
    branco = false;
    r += c.toUpper();
  }
  return r.trimmed();
}

QString TestSQLSentence(const QString& Text)
{
  try {
    auto q = CreateSQLQuery(CompactUpperSQL(Text), {});
    QString sql = q->SQLText();
    // Relies on the single blanks left by CompactUpperSQL; a WHERE at a line break would not match
    // otherwise. "WHERE A = 1" is opened as "WHERE (0=1) AND A = 1", and a sentence without WHERE
    // as it stands.
    sql.replace(QLatin1String(" WHERE "), QLatin1String(" WHERE (0=1) AND "));
    q->SetSQLText(sql);
    SetQueryParamTypes(q.get());
    q->Open();
  } catch (const Exception& E) {
    return E.Message();
  }
  return QString();
}

QString ValidateSQLSentence(const QString& Text)
{
  if (GetSQLClause(Text, scSelect).isEmpty())
    return QStringLiteral("Os campos da cláusula SELECT não foram informados!");
  if (GetSQLClause(Text, scFrom).isEmpty())
    return QStringLiteral("Os campos da cláusula FROM não foram informados!");
  return TestSQLSentence(Text);
}

// ---------------------------------------------------------------------------
// TdmConsSQL

namespace {

struct TCampo {
  const char* Nome;
  TFieldType Tipo;
  int Tamanho;
};

// TAMANHO is an integer: a sentence longer than 32,767 characters is stored whole.
const TCampo CamposConsSQL[] = {
    {"CODCOLIGADA", ftSmallint, 0},
    {"APLICACAO", ftString, 1},
    {"CODSENTENCA", ftString, 16},
    {"TITULO", ftString, 150},
    {"SENTENCA", ftMemo, 0},
    {"TAMANHO", ftInteger, 0},
    {"DISPONIVEL", ftSmallint, 0},
    {"IDGRUPO", ftSmallint, 0},
    {"NIVEL", ftInteger, 0},
    {"DTULTALTERACAO", ftDateTime, 0},
    {"USRULTALTERACAO", ftString, 20},
    {"DISPONIVELFILTRO", ftSmallint, 0},
    {"DISPONIVELRELATORIO", ftSmallint, 0},
    {"DISPONIVELVISAO", ftSmallint, 0},
    {"IDDBCONNECTION", ftInteger, 0},
    {"PODEALTERAR", ftString, 1},
    {"PODEEXCLUIR", ftString, 1},
    {"DISPONIVELMENU", ftSmallint, 0},
    {"GUID", ftString, 255},
    {"SEMSEGESTENDIDA", ftSmallint, 0},
};

// Types without a case become string fields, so a new type in CamposConsSQL needs one here.
TField* NovoCampo(TDataSet* DataSet, const TCampo& C)
{
  TField* f = nullptr;
  switch (C.Tipo) {
  case ftSmallint: f = new TSmallintField(DataSet); break;
  case ftInteger: f = new TIntegerField(DataSet); break;
  case ftMemo: f = new TMemoField(DataSet); break;
  case ftDateTime: f = new TDateTimeField(DataSet); break;
  default: f = new TStringField(DataSet); break;
  }
  f->FieldName = QString::fromLatin1(C.Nome);
  f->Size = C.Tamanho;
  return f;
}

const char* const SConfirmaReferencias = "Antes de confirmar, verifique se esta Consulta SQL não é utilizada em\r";

}  // namespace

TdmConsSQL::TdmConsSQL(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmConsSQL"));
  qConsSQL = new TQXSQuery(this);
  qConsSQL->SetName(QStringLiteral("qConsSQL"));
  qConsSQL->DatabaseName = QStringLiteral("zoVizer");
  qConsSQL->SetCachedUpdates(true);
  qConsSQL->RequestLive = true;
  // a change is written where-all, only its changed columns, so that one saved over another
  // user's change since the row was read is refused
  qConsSQL->UpdateMode = upWhereAll;
  qConsSQL->SQL = QStringList{QStringLiteral("SELECT * FROM GCONSSQL"), QStringLiteral("WHERE"),
                              QStringLiteral("((CODCOLIGADA = 0) OR (CODCOLIGADA = :CODCOLIGADA)) AND"),
                              QStringLiteral("(APLICACAO = :APLICACAO)")};
  qConsSQL->ParamByName(QStringLiteral("CODCOLIGADA"))->DataType = ftSmallint;
  qConsSQL->ParamByName(QStringLiteral("APLICACAO"))->DataType = ftString;
  QStringList nomes;
  // The names gathered here also make up the INSERT, so a column added to the table above is both
  // read and written.
  for (const TCampo& c : CamposConsSQL) {
    NovoCampo(qConsSQL, c);
    nomes << QString::fromLatin1(c.Nome);
  }
  qConsSQL->FieldByName(QStringLiteral("DTULTALTERACAO"))->DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");

  QXSUpdateSQL1 = new TQXSUpdateSQL(this);
  QXSUpdateSQL1->setObjectName(QStringLiteral("QXSUpdateSQL1"));
  QStringList parametros;
  for (const QString& n : nomes)
    parametros << u':' + n;
  // The OLD_ values find the row as it was read, even if a key column has since been changed.
  const QString chave = QStringLiteral(
      "WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND APLICACAO = :OLD_APLICACAO AND CODSENTENCA = :OLD_CODSENTENCA");
  QXSUpdateSQL1->InsertSQL =
      QStringList{QStringLiteral("INSERT INTO GCONSSQL"), u'(' + nomes.join(QStringLiteral(", ")) + u')',
                  QStringLiteral("VALUES"), u'(' + parametros.join(QStringLiteral(", ")) + u')'};
  QXSUpdateSQL1->DeleteSQL = QStringList{QStringLiteral("DELETE FROM GCONSSQL"), chave};
  qConsSQL->SetUpdateObject(QXSUpdateSQL1);

  qConsSQL->BeforeOpen = [this](TDataSet* D) { qConsSQLBeforeOpen(D); };
  qConsSQL->OnNewRecord = [this](TDataSet* D) { qConsSQLNewRecord(D); };
  qConsSQL->BeforePost = [this](TDataSet* D) { qConsSQLBeforePost(D); };
  qConsSQL->BeforeDelete = [this](TDataSet* D) { qConsSQLBeforeDelete(D); };
  qConsSQL->AfterPost = [this](TDataSet* D) { qConsSQLAfterUpdate(D); };
  qConsSQL->AfterDelete = [this](TDataSet* D) { qConsSQLAfterUpdate(D); };
  qConsSQL->AfterCancel = [this](TDataSet* D) { qConsSQLAfterCancel(D); };

  QXSFormSecurity()->RegisterDataModule(this);
}

TdmConsSQL::~TdmConsSQL() = default;

void TdmConsSQL::qConsSQLBeforeOpen(TDataSet*)
{
  // Set at each opening, so a reopened query follows a change of company.
  qConsSQL->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
  qConsSQL->ParamByName(QStringLiteral("APLICACAO"))->SetValue(PlenorbQX()->CodSistema);
}

void TdmConsSQL::qConsSQLNewRecord(TDataSet* DataSet)
{
  DataSet->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  DataSet->FieldByName(QStringLiteral("APLICACAO"))->SetAsString(PlenorbQX()->CodSistema);
  for (const char* n : {"DISPONIVELFILTRO", "DISPONIVELRELATORIO", "DISPONIVELVISAO"})
    DataSet->FieldByName(QString::fromLatin1(n))->SetAsInteger(1);
}

void TdmConsSQL::qConsSQLBeforePost(TDataSet* DataSet)
{
  TField* codigo = DataSet->FieldByName(QStringLiteral("CODSENTENCA"));
  TField* sentenca = DataSet->FieldByName(QStringLiteral("SENTENCA"));
  if (codigo->AsString().contains(u'-'))
    throw EDatabaseError(QStringLiteral("O caracter \"-\" não pode ser utilizado\rno código da sentença."));
  const QString digitado = sentenca->AsString();
  // Upper-cased before the checks, which then see what will be stored. CheckFormulaParams gets the
  // typed text instead, since it looks codes up in the case in which they were written.
  sentenca->SetAsString(digitado.toUpper());
  if (!IsSelectOnly(sentenca->AsString()))
    throw EDatabaseError(QStringLiteral("A sentença SQL deve ser um SELECT!"));
  CheckFormulaParams(digitado);
  const QString msg = ValidateSQLSentence(sentenca->AsString());
  if (!msg.isEmpty())
    throw EDatabaseError(QStringLiteral("A sentença SQL não é válida!\r\r%1").arg(msg));
  const bool inserindo = DataSet->State() == dsInsert;
  if (!inserindo) {
    const int r = MessageDlgWithDetails(
        QStringLiteral("A responsabilidade pela alteração de Consultas SQL é do usuário.\r") +
            QString::fromUtf8(SConfirmaReferencias) +
            QStringLiteral("Relatórios ou Fórmulas através do botão \"Procurar Referências\".\r\rConfirma alteração?"),
        mtConfirmation, mbYes | mbNo, QStringLiteral("&Procurar Referências"), [this] { ProcurarReferencias(); }, 0);
    if (r != mrYes)
      Abort();
  }
  DataSet->FieldByName(QStringLiteral("TAMANHO"))->SetAsInteger(int(sentenca->AsString().size()));
  // A change that leaves the sentence alone, such as a new title, keeps the old date and user.
  if (inserindo || sentenca->Value() != sentenca->OldValue()) {
    DataSet->FieldByName(QStringLiteral("DTULTALTERACAO"))->SetAsDateTime(GetServerDateTime());
    DataSet->FieldByName(QStringLiteral("USRULTALTERACAO"))->SetAsString(PlenorbQX()->CodUsuario);
  }
}

void TdmConsSQL::qConsSQLBeforeDelete(TDataSet*)
{
  const int r = MessageDlgWithDetails(
      QStringLiteral("A responsabilidade pela exclusão de Consultas SQL é do usuário.\r") +
          QString::fromUtf8(SConfirmaReferencias) +
          QStringLiteral(
              "Relatórios,Fórmulas ou Filtros através do botão \"Procurar Referências\".\r\rConfirma exclusão?"),
      mtConfirmation, mbYes | mbNo, QStringLiteral("&Procurar Referências"), [this] { ProcurarReferencias(); }, 0);
  if (r != mrYes)
    Abort();
}

void TdmConsSQL::qConsSQLAfterUpdate(TDataSet*)
{
  // Read before the write, as applying or cancelling the cache changes the status.
  const TUpdateStatus mudanca = qConsSQL->UpdateStatus();
  try {
    try {
      qConsSQL->Database()->ApplyUpdates({qConsSQL});
    } catch (const EDBEngineError& E) {
      // a row another user changed since it was read: the system's own message
      if (E.ErrorCode() != DbiErr::UpdateFailed)
        throw;
      throw EDatabaseError(DBErrorMessageText(E.ErrorCode()));
    }
  } catch (...) {
    // nothing of a failed write stays behind in the cache; a refused insert or change
    // goes back to its state with what was typed, so that the next save is the same
    // insert or change and never touches another row
    QVariantList valores;
    // CancelUpdates discards the typed values, so they are copied first.
    for (int i = 0; i < qConsSQL->FieldCount(); ++i)
      valores << qConsSQL->Fields(i)->Value();
    qConsSQL->CancelUpdates();
    if (mudanca == usInserted || mudanca == usModified) {
      if (mudanca == usInserted)
        qConsSQL->Append();
      else
        qConsSQL->Edit();
      // Fields that already agree are not set, so that they do not count as changed.
      for (int i = 0; i < qConsSQL->FieldCount(); ++i)
        if (qConsSQL->Fields(i)->Value() != valores.at(i))
          qConsSQL->Fields(i)->SetValue(valores.at(i));
    }
    throw;
  }
  Modified = true;
}

void TdmConsSQL::qConsSQLAfterCancel(TDataSet*)
{
  if (!qConsSQL->Active())
    return;
  qConsSQL->CancelUpdates();
  qConsSQL->Resync();
}

void TdmConsSQL::ProcurarReferencias()
{
  TField* codigo = qConsSQL->FieldByName(QStringLiteral("CODSENTENCA"));
  // While editing, the code may have been retyped, but references still use the stored one.
  const QString cod = qConsSQL->State() == dsEdit ? codigo->OldValue().toString() : codigo->AsString();
  ShowReferences(1, qConsSQL->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                 qConsSQL->FieldByName(QStringLiteral("APLICACAO"))->AsString(), cod);
}

void TdmConsSQL::CopyConsSQL(int FromColigada, int ToColigada, bool CopyAll, bool Overwrite)
{
  FFromColigada = FromColigada;
  FToColigada = ToColigada;
  FOverwrite = Overwrite;
  FCopyRecord = std::make_unique<TQXSCopyRecord>(qConsSQL, QStringLiteral("CODCOLIGADA;APLICACAO;CODSENTENCA"),
                                                 QStringLiteral("GCONSSQL"), qConsSQL->Database());
  // A row that fails shows its error and the copy goes on with the next; an abort ends it all.
  auto copia = [this](TDataSet*) {
    try {
      FCopyRecord->CopyInto(QStringLiteral("CODCOLIGADA"), {FToColigada}, FOverwrite);
    } catch (const EAbort&) {
      throw;
    } catch (const Exception& E) {
      Application->ShowException(E);
    }
  };
  const TBookmark posicao = qConsSQL->GetBookmark();
  try {
    if (CopyAll) {
      DataSetForEach(qConsSQL, copia);
      qConsSQL->GotoBookmark(posicao);
    } else {
      copia(qConsSQL);
    }
  } catch (...) {
    // The copier works on qConsSQL only for this call, so it is dropped on failure as well.
    FCopyRecord.reset();
    throw;
  }
  FCopyRecord.reset();
}

QString GetConsSQLCaption(TdmConsSQL* DataModule)
{
  TDataSet* q = DataModule->qConsSQL;
  return q->FieldByName(QStringLiteral("CODSENTENCA"))->AsString() + QStringLiteral(" - ") +
         q->FieldByName(QStringLiteral("TITULO"))->AsString();
}
