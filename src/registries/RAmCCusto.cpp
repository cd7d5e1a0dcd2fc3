/*
 * Holds the rules for cost centres, whose codes form a tree through their separators, and the copy
 * of cost centres to another company. The constructor attaches the rules to dataset events: a new
 * row gets defaults, its code is checked for an existing parent, and CCustoBeforePost completes it
 * before saving. A delete is refused while lower levels exist, and otherwise takes dependent rows
 * along through AntesExcluir. CopiaParaColigada checks the conditions for a copy and sets the
 * members that CopiaRegistro then uses for each row, so CopiaRegistro does nothing outside such a
 * run.
 */
#include "RAmCCusto.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "QXSData.h"
#include "QXSError.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"

TRAdmCCusto* RAdmCCusto = nullptr;

namespace {

const QString kRAmCCustoGrauInferior =
    QStringLiteral("Centro de Custo não pode ser excluído!\rExistem Centros de Custos de graus inferiores.");

TField* RAmCCustoCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

template <class T> T* RAmCCustoNovo(QObject* Owner, const char* Nome)
{
  auto* d = new T(Owner);
  d->setObjectName(QString::fromLatin1(Nome));
  d->DatabaseName = DefaultDatabaseName;
  return d;
}

// Gives the dataset's own database, so that helper statements run on the connection the row
// belongs to. Other kinds of dataset yield null.
TDatabase* RAmCCustoBanco(TDataSet* D)
{
  if (auto* t = qobject_cast<TQXSTable*>(D))
    return t->Database();
  if (auto* q = qobject_cast<TQXSQuery*>(D))
    return q->Database();
  return nullptr;
}

}  // namespace

// A space counts as a separator too, so a code with an inner space has levels.
bool EhSeparadorCodigo(QChar C) { return QStringLiteral(" (),-./:").contains(C); }

// Cuts the code at its last separator: 1.02.003 gives 1.02. Trailing separators are dropped first,
// so 1.02. is treated as 1.02 and gives 1. Without that step a code would be its own parent.
QString GrauSuperior(const QString& Codigo)
{
  QString c = Codigo;
  while (!c.isEmpty() && EhSeparadorCodigo(c.back()))
    c.chop(1);
  for (qsizetype i = c.size() - 1; i >= 0; --i)
    if (EhSeparadorCodigo(c.at(i)))
      return c.left(i);
  // No separator is left, so the code is at the top level; callers read the empty string as having
  // no parent to look for.
  return QString();
}

// Builds a LIKE pattern for texts that start with Texto, where 1_0 becomes 1!_0%. The statement
// using it must say ESCAPE '!', or the marks would be matched as plain characters. An empty text
// gives %, which matches everything.
QString PadraoComecaCom(const QString& Texto)
{
  QString p;
  for (QChar c : Texto) {
    if (c == u'!' || c == u'%' || c == u'_')
      p += u'!';
    p += c;
  }
  return p + u'%';
}

// Finds out whether the database would accept a delete by running it and undoing it. Any Exception
// counts as a refusal, whatever its cause.
bool ExclusaoPermitida(TDatabase* Db, const QString& SQL, const QVariantList& Valores)
{
  // A caller may already have a transaction open, and a full rollback would throw away its work. A
  // savepoint limits the undo to the trial delete.
  const bool aberta = Db->InTransaction();
  if (aberta)
    ExecSQLCommandDB(Db, QStringLiteral("SAVEPOINT QXEXCLUSAOTESTE"), {});
  else
    Db->StartTransaction();
  bool permitida = true;
  try {
    ExecSQLCommandDB(Db, SQL, Valores);
  } catch (const Exception&) {
    permitida = false;
  }
  // never kept, whatever the delete did
  if (aberta) {
    ExecSQLCommandDB(Db, QStringLiteral("ROLLBACK TO SAVEPOINT QXEXCLUSAOTESTE"), {});
    // Rolling back to a savepoint leaves it in place, so it is released separately.
    ExecSQLCommandDB(Db, QStringLiteral("RELEASE SAVEPOINT QXEXCLUSAOTESTE"), {});
  } else {
    Db->Rollback();
  }
  return permitida;
}

// ---------------------------------------------------------------------------

TRAdmCCusto::TRAdmCCusto(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("RAdmCCusto"));
  RAdmCCusto = this;
  CCusto = RAmCCustoNovo<TQXSTabelaTx>(this, "CCusto");
  CCusto->TableName = QStringLiteral("GCCUSTO");
  // Updates find the row by its key alone, so a change made meanwhile by another user to other
  // columns is not noticed.
  CCusto->UpdateMode = upWhereKeyOnly;
  // The range set on opening limits the first index field, so CODCOLIGADA has to stay in front.
  CCusto->SetIndexFieldNames(QStringLiteral("CODCOLIGADA;CODCCUSTO"));
  // the rows of the current company
  CCusto->BeforeOpen = [](TDataSet* D) {
    // Read on each open and not once at construction: after a change of company the table must be
    // reopened to show the right rows.
    const int c = CurrentCodColigada();
    static_cast<TQXSTable*>(D)->SetRange({c}, {c});
  };
  CCusto->AfterOpen = [this](TDataSet* D) {
    // The check hangs on the field object and not on the table, so it is attached again on each
    // open.
    RAmCCustoCampo(D, "CODCCUSTO")->OnValidate = [this](TField* F) { CCustoCODCCUSTOValidate(F->AsString()); };
  };
  CCusto->OnNewRecord = [this](TDataSet* D) { CCustoNewRecord(D); };
  CCusto->BeforePost = [this](TDataSet* D) { CCustoBeforePost(D); };
  CCusto->BeforeDelete = [this](TDataSet* D) { CCustoBeforeDelete(D); };
  // An empty function installs the default clean-up of dependent rows.
  SetAntesExcluir({});
  CCusto->OnPostError = [](TDataSet* D, EDatabaseError& E, TDataAction& Action) {
    QString mensagem;
    const int codigo = BDEErrorCode(E, mensagem);
    const QString texto = E.Message();
    if (codigo == DbiErr::KeyViol) {
      // the engine names no key of its own: a new row whose code is taken broke the code's
      const bool codigoRepetido =
          texto.contains(QStringLiteral("PKGCCUSTO")) ||
          (D->State() == dsInsert &&
           ExistsSQLDB(RAmCCustoBanco(D),
                       QStringLiteral("SELECT 1 FROM GCCUSTO WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2"),
                       {RAmCCustoCampo(D, "CODCOLIGADA")->Value(), RAmCCustoCampo(D, "CODCCUSTO")->Value()}));
      // The code is tested before the reduced code, so a new row that repeats both is reported for
      // its code.
      if (codigoRepetido)
        ErrorDlg(QStringLiteral("Já existe um centro de custo cadastrado com este código."));
      else if (texto.contains(QStringLiteral("CODREDUZIDO")))
        ErrorDlg(QStringLiteral("Já existe um centro de custo cadastrado com este reduzido."));
      else
        ErrorDlg(texto);
    } else {
      ErrorDlg(QStringLiteral("Erro na inclusão de centro de custo.") + QStringLiteral("\r") + texto);
    }
    // The message has already been shown, so the post is aborted without a second one.
    Action = daAbort;
  };

  qCCOrigem = RAmCCustoNovo<TQXSQuery>(this, "qCCOrigem");
  qCCOrigem->SetSQLText(
      QStringLiteral("SELECT CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO FROM GCCUSTO WHERE CODCOLIGADA = :CODCOLIGADA "
                     "ORDER BY CODCCUSTO"));
  qCCOrigem->BeforeOpen = [this](TDataSet*) {
    qCCOrigem->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  // Has no SQL here; TfdCopiaNivelCC::FiltraDestinos sets it for each origin chosen.
  qCCDestino = RAmCCustoNovo<TQXSQuery>(this, "qCCDestino");

  ClassificaCC = RAmCCustoNovo<TQXSTable>(this, "ClassificaCC");
  ClassificaCC->TableName = QStringLiteral("CCLASSIFICACC");
  ClassificaCC->UpdateMode = upWhereKeyOnly;
  ClassificaCC->SetIndexFieldNames(QStringLiteral("CODCOLIGADA;CODCLASSIFICA"));
  ClassificaCC->BeforeOpen = [](TDataSet* D) {
    const int c = CurrentCodColigada();
    static_cast<TQXSTable*>(D)->SetRange({c}, {c});
  };
  // The table is limited to the current company, so a new row must carry that company to stay
  // visible in it.
  ClassificaCC->OnNewRecord = [](TDataSet* D) { RAmCCustoCampo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada()); };
  ClassificaCC->OnPostError = [](TDataSet*, EDatabaseError& E, TDataAction& Action) {
    QString mensagem;
    if (BDEErrorCode(E, mensagem) == DbiErr::KeyViol)
      ErrorDlg(QStringLiteral("Já existe uma classificação cadastrada com este código."));
    else
      ErrorDlg(QStringLiteral("Erro na inclusão de classificação de centro de custo.") + QStringLiteral("\r") +
               E.Message());
    Action = daAbort;
  };
  LookClassificaCC = RAmCCustoNovo<TQXSQuery>(this, "LookClassificaCC");
  LookClassificaCC->SetSQLText(
      QStringLiteral("SELECT CODCLASSIFICA, DESCRICAO FROM CCLASSIFICACC WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY "
                     "CODCLASSIFICA"));
  LookClassificaCC->BeforeOpen = [this](TDataSet*) {
    LookClassificaCC->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
}

TRAdmCCusto::~TRAdmCCusto()
{
  if (RAdmCCusto == this)
    RAdmCCusto = nullptr;
}

std::function<void(TDataSet*)> TRAdmCCusto::AntesExcluir() const { return CCusto->AntesExcluir; }

// A given function replaces the default clean-up and is not added to it. A caller that wants both
// has to fetch the current one with AntesExcluir() and call it from its own.
void TRAdmCCusto::SetAntesExcluir(std::function<void(TDataSet*)> Value)
{
  if (Value) {
    CCusto->AntesExcluir = std::move(Value);
    return;
  }
  // the links and their apportionments go with the row, in its transaction
  CCusto->AntesExcluir = [](TDataSet* D) {
    TDatabase* db = RAmCCustoBanco(D);
    const QVariantList chave{CurrentCodColigada(), RAmCCustoCampo(D, "CODCCUSTO")->Value()};
    ExecSQLCommandDB(db,
                     QStringLiteral("DELETE FROM TCCUSTORAT WHERE CODCOLIGADA=:CODCOLIGADA AND CODCCUSTO=:CODCCUSTO"),
                     chave);
    ExecSQLCommandDB(db,
                     QStringLiteral("DELETE FROM TCCUSTOCONT WHERE CODCOLIGADA=:CODCOLIGADA AND CODCCUSTO=:CODCCUSTO"),
                     chave);
  };
}

QString TRAdmCCusto::DescricaoCCusto() const
{
  // a new cost centre has no code or name yet
  if (!CCusto->Active() || CCusto->IsEmpty() || CCusto->State() == dsInsert)
    return QString();
  return RAmCCustoCampo(CCusto, "CODCCUSTO")->AsString() + QStringLiteral(" - ") +
         RAmCCustoCampo(CCusto, "NOME")->AsString();
}

bool TRAdmCCusto::TemGrauInferior(const QString& Codigo) const
{
  const QString codigo = Codigo.trimmed();
  // A blank code has no lower levels; leaving here also keeps back() below from being called on an
  // empty string.
  if (codigo.isEmpty())
    return false;
  auto q = OpenSQLQuery(QStringLiteral("SELECT CODCCUSTO FROM GCCUSTO WHERE CODCOLIGADA = :1 AND CODCCUSTO LIKE :2 "
                                       "ESCAPE '!' ORDER BY CODCCUSTO"),
                        {CurrentCodColigada(), PadraoComecaCom(codigo)});
  const bool terminaComSeparador = EhSeparadorCodigo(codigo.back());
  for (; !q->Eof(); q->Next()) {
    const QString c = q->Fields(0)->AsString();
    // For 1.01 the query returns 1.01, 1.01.005 and 1.010. The length test drops the code itself,
    // and the separator test drops 1.010, which is a neighbour and not a lower level. startsWith
    // compares case exactly, which LIKE does not do in every database.
    if (c.size() > codigo.size() && c.startsWith(codigo) &&
        (terminaComSeparador || EhSeparadorCodigo(c.at(codigo.size()))))
      return true;
  }
  return false;
}

// Checks only the direct parent: 1.02.003 needs 1.02, and 1.02 needed 1 when it was entered in
// turn. Top-level codes pass without a query.
void TRAdmCCusto::CCustoCODCCUSTOValidate(const QString& Codigo)
{
  const QString superior = GrauSuperior(Codigo);
  if (superior.isEmpty())
    return;
  if (!ExistsSQLDB(CCusto->Database(),
                   QStringLiteral("SELECT * FROM GCCUSTO WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2"),
                   {CurrentCodColigada(), superior}))
    throw Exception(QStringLiteral("Código inválido. Grau superior (%1) não cadastrado.").arg(superior));
}

void TRAdmCCusto::CCustoNewRecord(TDataSet* D)
{
  RAmCCustoCampo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
  RAmCCustoCampo(D, "ATIVO")->SetAsString(QStringLiteral("T"));
  RAmCCustoCampo(D, "PERMITELANC")->SetAsString(QStringLiteral("T"));
}

void TRAdmCCusto::CCustoBeforePost(TDataSet* D)
{
  TField* codigo = RAmCCustoCampo(D, "CODCCUSTO");
  // Only a new code is trimmed; on an existing row it is part of the key and stays untouched. This
  // comes before the reduced code is filled, so that the copy is trimmed too.
  if (D->State() == dsInsert)
    codigo->SetAsString(codigo->AsString().trimmed());
  // FindField gives null where the column does not exist, so CODREDUZIDO and ID are optional in
  // the table.
  if (TField* reduzido = D->FindField(QStringLiteral("CODREDUZIDO")); reduzido && reduzido->IsNull())
    reduzido->SetAsString(codigo->AsString());
  if (TField* id = D->FindField(QStringLiteral("ID")); id && D->State() == dsInsert && id->IsNull())
    id->SetAsInteger(QXSAutoInc()->NextValueFor(0, QStringLiteral("QX"), QStringLiteral("GCCUSTO")));
  TField* permite = RAmCCustoCampo(D, "PERMITELANC");
  // The slow check runs only when an existing row has PERMITELANC changed to something other than
  // T. New rows and edits of other fields skip it.
  if (D->State() == dsEdit && permite->OldValue().toString() != permite->AsString() &&
      permite->AsString() != QLatin1String("T")) {
    WarningDlg(
        QStringLiteral("O sistema irá verificar se há lançamentos para o Centro de Custo.\r\rEsse procedimento "
                       "LEVARÁ ALGUNS MINUTOS. Aguarde..."));
    // A row that others refer to cannot be deleted, so the trial delete shows whether the centre
    // is in use. It is plain SQL, so neither CCustoBeforeDelete nor AntesExcluir takes part.
    if (!ExclusaoPermitida(CCusto->Database(),
                           QStringLiteral("DELETE FROM GCCUSTO WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2"),
                           {RAmCCustoCampo(D, "CODCOLIGADA")->Value(), codigo->Value()})) {
      // The post is not stopped: the flag goes back to T and the other changes are saved.
      permite->SetAsString(QStringLiteral("T"));
      WarningDlg(
          QStringLiteral("Centro de Custo já tem lançamento(s) associado(s).\rLogo, DEVE PERMITIR LANÇAMENTOS."));
    }
  }
}

void TRAdmCCusto::CCustoBeforeDelete(TDataSet* D)
{
  if (TemGrauInferior(RAmCCustoCampo(D, "CODCCUSTO")->AsString()))
    throw Exception(kRAmCCustoGrauInferior);
}

// Returns how many rows were written. Errors other than EAbort are shown here and not passed on,
// so a caller sees them only as a lower count, possibly 0.
int TRAdmCCusto::CopiaParaColigada(int Origem, int Destino, bool Todos, bool Sobrepoe)
{
  int copiados = 0;
  try {
    FCopia = std::make_unique<TQXSCopyRecord>(CCusto, QStringLiteral("CODCOLIGADA;CODCCUSTO"),
                                              QStringLiteral("GCCUSTO"), CCusto->Database());
    FColigadaOrigem = Origem;
    FColigadaDestino = Destino;
    FSobrepoe = Sobrepoe;
    const QString mascara =
        ExecSQLValorDB(CCusto->Database(), QStringLiteral("SELECT MASCARACC FROM GCCUPAR WHERE CODCOLIGADA = :1"),
                       {Destino}, QString())
            .toString()
            .trimmed();
    if (mascara.isEmpty())
      throw Exception(QStringLiteral("A máscara de Centros de Custos ainda não foi cadastrada na coligada %1. \rA "
                                     "cópia para esta coligada não será executada.")
                          .arg(Destino));
    // The mask compared here and the rows in CCusto both come from the current company, so Origem
    // is expected to be that company. Differing masks would bring in codes that do not fit the
    // destination's levels.
    if (ColigadaAtual.MascaraCC.trimmed() != mascara)
      throw Exception(QStringLiteral("As máscaras de Centros de Custos são incompatíveis entre as coligadas %1 e %2. "
                                     "\rA cópia entre estas coligadas não será executada.")
                          .arg(Origem)
                          .arg(Destino));
    if (Todos) {
      // The loop moves the table's cursor, so the position is kept and the bound controls are held
      // still until it is back.
      const TBookmark marca = CCusto->GetBookmark();
      CCusto->DisableControls();
      try {
        // The index gives the rows in code order, so a parent has its turn before its lower
        // levels. A row that fails is reported inside CopiaRegistro and counts 0, and the loop
        // goes on.
        for (CCusto->First(); !CCusto->Eof(); CCusto->Next())
          copiados += CopiaRegistro(CCusto) ? 1 : 0;
      } catch (...) {
        CCusto->EnableControls();
        throw;
      }
      if (CCusto->BookmarkValid(marca))
        CCusto->GotoBookmark(marca);
      CCusto->EnableControls();
    } else {
      // A single row is copied without its ancestors, so its parent must already exist in the
      // destination.
      const QString superior = GrauSuperior(RAmCCustoCampo(CCusto, "CODCCUSTO")->AsString());
      if (!superior.isEmpty() &&
          !ExistsSQLDB(CCusto->Database(),
                       QStringLiteral("SELECT * FROM GCCUSTO WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2"),
                       {Destino, superior}))
        throw Exception(QStringLiteral("Grau superior \"%1\" não cadastrado na coligada %2. \rA cópia para esta "
                                       "coligada não será executada.")
                            .arg(superior)
                            .arg(Destino));
      copiados += CopiaRegistro(CCusto) ? 1 : 0;
    }
  } catch (const EAbort&) {
    // Caught ahead of Exception so that a silent abort is passed on to the caller and not shown as
    // an error.
    FCopia.reset();
    throw;
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  FCopia.reset();
  return copiados;
}

// Works on the current row of CCusto through FCopia, whatever dataset is passed. Each row has its
// own transaction, so a failure leaves the rows copied before it in place.
bool TRAdmCCusto::CopiaRegistro(TDataSet* DataSet)
{
  Q_UNUSED(DataSet);
  if (!FCopia)
    return false;
  TDatabase* db = CCusto->Database();
  db->StartTransaction();
  try {
    bool escrito = true;
    try {
      // Two fields differ from the source row: the company becomes the destination, and the
      // classification is cleared because classifications are kept per company and the code may
      // not exist there.
      FCopia->Insert(QStringLiteral("CODCOLIGADA;CODCLASSIFICA"), {FColigadaDestino, QVariant()});
    } catch (const Exception& e) {
      QString mensagem;
      if (BDEErrorCode(e, mensagem) != DbiErr::KeyViol)
        throw;
      // the insert failed inside the transaction: start it again for the update
      db->Rollback();
      db->StartTransaction();
      // Without overwriting, the row already there stays as it is, is not counted, and the new
      // transaction commits with nothing in it.
      escrito = FSobrepoe;
      if (FSobrepoe)
        FCopia->Update(QStringLiteral("CODCOLIGADA;CODCLASSIFICA"), {FColigadaDestino, QVariant()});
    }
    db->Commit();
    return escrito;
  } catch (const Exception& e) {
    // The failure may have come between the rollback and the new start, when no transaction is
    // open.
    if (db->InTransaction())
      db->Rollback();
    Application->ShowException(e);
  }
  return false;
}
