/*
 * Edits accounting events: a header, its items, the managerial items generated from each item, and
 * the default journal. Moving the header cursor reloads the details, and moving the item cursor
 * refilters the generated items, which are loaded for the whole event at once. Field and dataset
 * events number new rows, enforce which fields go together and put the parent row in edit when a
 * detail changes. All edits stay cached until Salvar posts them and writes them in one
 * transaction, deletions first; Cancelar drops them. The small code lists must be filled through
 * PreencheLista before the calculated descriptions can show any text.
 */
#include "MDmEventCont.h"
#include "MDLookup.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSError.h"
#include "QXSGeneralForms.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"
#include <memory>

namespace {

// Column order matters in these lists: EventContUpdate takes the first columns as the table key,
// here CODCOLIGADA and CODEVENTO. A new column goes after them, otherwise it slips into the WHERE
// clause.
const QStringList kEvcColunas = {QStringLiteral("CODCOLIGADA"),
                                 QStringLiteral("CODEVENTO"),
                                 QStringLiteral("NOME"),
                                 QStringLiteral("CODAPLIC"),
                                 QStringLiteral("NUMEVENTO"),
                                 QStringLiteral("USAPERCENTUAL"),
                                 QStringLiteral("BUSCARFILIALEM"),
                                 QStringLiteral("AGRUPARATEIOCONTABIL"),
                                 QStringLiteral("FECHARCOMVALORCONTABIL"),
                                 QStringLiteral("PERMITEVALORZERO"),
                                 QStringLiteral("USARPRIORIDADEFILIAL"),
                                 QStringLiteral("BUSCARCCUSTOEM"),
                                 QStringLiteral("USARPRIORIDADECCUSTO"),
                                 QStringLiteral("CONSISTIRPERCENTUAISDEFAULT"),
                                 QStringLiteral("APLICARCCUSTOEM"),
                                 QStringLiteral("INATIVO")};

// The key is the first three columns, up to NUMEROINTERNO. The calculated DESC fields of the
// dataset are left out because they do not exist in the table.
const QStringList kItmEvcColunas = {
    QStringLiteral("CODCOLIGADA"),    QStringLiteral("CODEVENTO"),       QStringLiteral("NUMEROINTERNO"),
    QStringLiteral("DESCRICAO"),      QStringLiteral("ORIGEMCONTA"),     QStringLiteral("CODCOLCONTA"),
    QStringLiteral("CODCONTA"),       QStringLiteral("DEFAULTCONTA"),    QStringLiteral("ORIGEMDEFAULT"),
    QStringLiteral("TIPOLANCAMENTO"), QStringLiteral("APLICACAOFRM"),    QStringLiteral("CODFRM"),
    QStringLiteral("PERCENTUAL"),     QStringLiteral("INCIDENCIA"),      QStringLiteral("CODTRB"),
    QStringLiteral("CLASSCONTA"),     QStringLiteral("CODHISTP"),        QStringLiteral("COMPLHISTORICO"),
    QStringLiteral("CODFILIAL"),      QStringLiteral("CODDEPARTAMENTO"), QStringLiteral("CODCCUSTO"),
    QStringLiteral("CODCLASSIFICA"),  QStringLiteral("VALORINCIDENCIA")};

// The key is the first four columns: a generated item is identified by its event, its parent item
// in NUMEROITMEVC and its own NSEQINTERNO.
const QStringList kItmEvcGerColunas = {QStringLiteral("CODCOLIGADA"),    QStringLiteral("CODEVENTO"),
                                       QStringLiteral("NUMEROITMEVC"),   QStringLiteral("NSEQINTERNO"),
                                       QStringLiteral("DESCRICAO"),      QStringLiteral("ORIGEMCONTA"),
                                       QStringLiteral("CODCOLCONTAGER"), QStringLiteral("CODCONTAGER"),
                                       QStringLiteral("DEFAULTCONTA"),   QStringLiteral("TIPOLANCAMENTO"),
                                       QStringLiteral("APLICACAOFRM"),   QStringLiteral("CODFRM"),
                                       QStringLiteral("INCIDENCIA"),     QStringLiteral("PERCENTUAL")};

const QStringList kDiarioColunas = {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODEVENTO"),
                                    QStringLiteral("ORIGDEFDIARIO"), QStringLiteral("CODDIARIO")};

// Builds "column = :parameter" pairs. CODCOLIGADA and CODEVENTO with prefix OLD_ and separator AND
// give "CODCOLIGADA = :OLD_CODCOLIGADA AND CODEVENTO = :OLD_CODEVENTO"; with an empty prefix and a
// comma the result serves a SET clause.
QString EventContIgualdades(const QStringList& Colunas, const QString& Prefixo, const QString& Separador)
{
  QStringList partes;
  for (const QString& c : Colunas)
    partes << c + QStringLiteral(" = :") + Prefixo + c;
  return partes.join(Separador);
}

// The three statements of a table: modification of Alteradas by the old key, insertion
// of every column, deletion by the old key.
TUpdateSQL* EventContUpdate(QObject* Owner, const QString& Tabela, const QStringList& Colunas, int ColunasChave,
                            bool AlteraChave)
{
  auto* u = new TUpdateSQL(Owner);
  const QStringList chave = Colunas.mid(0, ColunasChave);
  // With AlteraChave the key columns also enter the SET clause, so a changed key is written, while
  // the WHERE clause still finds the row by its old values.
  const QStringList alteradas = AlteraChave ? Colunas : Colunas.mid(ColunasChave);
  const QString onde = EventContIgualdades(chave, QStringLiteral("OLD_"), QStringLiteral(" AND "));
  u->ModifySQL = {QStringLiteral("UPDATE ") + Tabela + QStringLiteral(" SET ") +
                  EventContIgualdades(alteradas, QString(), QStringLiteral(", ")) + QStringLiteral(" WHERE ") + onde};
  QStringList valores;
  for (const QString& c : Colunas)
    valores << QStringLiteral(":") + c;
  u->InsertSQL = {QStringLiteral("INSERT INTO ") + Tabela + QStringLiteral(" (") + Colunas.join(QStringLiteral(", ")) +
                  QStringLiteral(") VALUES (") + valores.join(QStringLiteral(", ")) + QStringLiteral(")")};
  u->DeleteSQL = {QStringLiteral("DELETE FROM ") + Tabela + QStringLiteral(" WHERE ") + onde};
  return u;
}

TQXSQuery* EventContQuery(QObject* Owner, const char* Nome, const QString& SQL, TUpdateSQL* Update)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  // Queries that come with an update object are editable and cached; those without one are plain
  // lookups, such as qFormula.
  if (Update) {
    q->RequestLive = true;
    q->SetCachedUpdates(true);
    q->SetUpdateObject(Update);
  }
  return q;
}

TQXSWorkTable* EventContLista(QObject* Owner, const char* Nome)
{
  auto* t = new TQXSWorkTable(Owner);
  t->SetName(QString::fromLatin1(Nome));
  return t;
}

bool EventContEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

TField* EventContCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// Refuses a null field, and also a text field holding nothing but blanks. Formato has one %1,
// which receives the field's display name, so the user sees the column label.
void EventContObrigatorio(TDataSet* D, const char* Nome, const QString& Formato)
{
  TField* f = EventContCampo(D, Nome);
  if (f->IsNull() || (f->DataType == ftString && f->AsString().trimmed().isEmpty()))
    throw Exception(Formato.arg(f->DisplayName()));
}

const QString SCampoEvento = QStringLiteral("Campo [%1] do Evento não foi preenchido!");
const QString SCampoItem = QStringLiteral("Campo [%1] do Item não foi preenchido!");
const QString SCampoItemGer = QStringLiteral("Campo [%1] do Item Gerencial não foi preenchido!");
const QString SContaFixa =
    QStringLiteral("Não é possível obter default para contas gerenciais a partir de uma conta contábil fixa");

// Runs Acao on every generated item of an item, with the list's filter off.
void EventContParaCadaGer(TDataSet* Ger, int Item, const std::function<bool(TDataSet*)>& Acao)
{
  if (!Ger->Active())
    return;
  if (EventContEditando(Ger)) {
    // the row being edited stays where it is: only the rows shown are read
    if (EventContCampo(Ger, "NUMEROITMEVC")->AsInteger() == Item)
      Acao(Ger);
    return;
  }
  // The generated items are normally filtered to the current item, so reaching the rows of any
  // item means lifting the filter, walking the whole list and then restoring filter and cursor.
  // Controls are disabled to keep the grid from following the walk.
  const bool filtrado = Ger->Filtered();
  const TBookmark marca = Ger->GetBookmark();
  Ger->DisableControls();
  Ger->SetFiltered(false);
  try {
    // Acao returns false to stop early; rows of other items are passed over without calling it.
    for (Ger->First(); !Ger->Eof(); Ger->Next())
      if (EventContCampo(Ger, "NUMEROITMEVC")->AsInteger() == Item && !Acao(Ger))
        break;
  } catch (...) {
    Ger->SetFiltered(filtrado);
    Ger->EnableControls();
    throw;
  }
  Ger->SetFiltered(filtrado);
  if (Ger->BookmarkValid(marca))
    Ger->GotoBookmark(marca);
  Ger->EnableControls();
}

}  // namespace

TdmEventCont::TdmEventCont(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmEventCont"));
  // The numbers are the key sizes, matching the leading columns of each list. TITMEVC is the one
  // table whose key may be rewritten by an update.
  updEvc = EventContUpdate(this, QStringLiteral("TEVENTOSCONT"), kEvcColunas, 2, false);
  updItmEvc = EventContUpdate(this, QStringLiteral("TITMEVC"), kItmEvcColunas, 3, true);
  updItmEvcGer = EventContUpdate(this, QStringLiteral("TITMEVCGER"), kItmEvcGerColunas, 4, false);
  updDiarioDefault = EventContUpdate(this, QStringLiteral("TPEVENTCONTDIARIODEFAULT"), kDiarioColunas, 2, false);
  qEvc = EventContQuery(this, "qEvc",
                        QStringLiteral("SELECT * FROM TEVENTOSCONT WHERE CODCOLIGADA = :CodColigada AND CODAPLIC = "
                                       ":CodAplic ORDER BY CODEVENTO"),
                        updEvc);
  qItmEvc = EventContQuery(this, "qItmEvc",
                           QStringLiteral("SELECT * FROM TITMEVC WHERE CODCOLIGADA = :CodColigada AND CODEVENTO = "
                                          ":CodEvento ORDER BY NUMEROINTERNO"),
                           updItmEvc);
  qItmEvcGer = EventContQuery(this, "qItmEvcGer",
                              QStringLiteral("SELECT * FROM TITMEVCGER WHERE CODCOLIGADA = :CodColigada AND "
                                             "CODEVENTO = :CodEvento ORDER BY NSEQINTERNO"),
                              updItmEvcGer);
  qDiarioDefault = EventContQuery(this, "qDiarioDefault",
                                  QStringLiteral("SELECT * FROM TPEVENTCONTDIARIODEFAULT WHERE CODCOLIGADA = "
                                                 ":CodColigada AND CODEVENTO = :CodEvento"),
                                  updDiarioDefault);
  qFormula = EventContQuery(this, "qFormula",
                            QStringLiteral("SELECT CODCOLIGADA, APLICACAO, CODIGO, TITULO FROM GFORMULA WHERE "
                                           "CODCOLIGADA = :CodColigada AND APLICACAO = :AplicacaoFrm ORDER BY CODIGO"),
                            nullptr);
  qLookDiarioPtg = EventContQuery(
      this, "qLookDiarioPtg",
      QStringLiteral(
          "SELECT CODDIARIO, DESCDIARIO FROM CPDIARIOPTG WHERE CODCOLIGADA = :CodColigada ORDER BY CODDIARIO"),
      nullptr);
  tbDefaultConta = EventContLista(this, "tbDefaultConta");
  tbDefaultContaGer = EventContLista(this, "tbDefaultContaGer");
  tbTipoLancamento = EventContLista(this, "tbTipoLancamento");
  tbOrigemConta = EventContLista(this, "tbOrigemConta");
  tbOrigemContaGer = EventContLista(this, "tbOrigemContaGer");
  tbIncidencia = EventContLista(this, "tbIncidencia");
  tbOrigemDiario = EventContLista(this, "tbOrigemDiario");

  // texts of the items' codes, from the lookup lists
  const std::pair<const char*, const char*> textosItem[] = {{"DESCORIGEMCONTA", "ORIGEMCONTA"},
                                                            {"DESCDEFAULTCONTA", "DEFAULTCONTA"},
                                                            {"DESCORIGEMDEFAULT", "ORIGEMDEFAULT"},
                                                            {"DESCTIPOLANCAMENTO", "TIPOLANCAMENTO"},
                                                            {"DESCINCIDENCIA", "INCIDENCIA"}};
  // The generated items have no ORIGEMDEFAULT column, so they get four of the five descriptions;
  // creating the fifth would leave a field that the calculation does not fill.
  for (TQXSQuery* q : {qItmEvc, qItmEvcGer})
    for (const auto& [nome, codigo] : textosItem) {
      if (q == qItmEvcGer && QByteArray(nome) == "DESCORIGEMDEFAULT")
        continue;
      auto* f = new TStringField(q);
      f->FieldName = QString::fromLatin1(nome);
      f->setObjectName(f->FieldName);
      f->FieldKind = fkCalculated;
      f->Size = 80;
      f->SetDataSet(q);
    }
  // One routine fills both datasets. Gerado selects the account lists of the generated items and
  // leaves out ORIGEMDEFAULT, whose text comes from the same list as TIPOLANCAMENTO.
  auto calcula = [this](TDataSet* D, bool Gerado) {
    auto poe = [D](const char* Nome, const QString& Texto) { EventContCampo(D, Nome)->SetAsString(Texto); };
    poe("DESCORIGEMCONTA",
        TextoLista(Gerado ? tbOrigemContaGer : tbOrigemConta, EventContCampo(D, "ORIGEMCONTA")->Value()));
    poe("DESCDEFAULTCONTA",
        TextoLista(Gerado ? tbDefaultContaGer : tbDefaultConta, EventContCampo(D, "DEFAULTCONTA")->Value()));
    if (!Gerado)
      poe("DESCORIGEMDEFAULT", TextoLista(tbTipoLancamento, EventContCampo(D, "ORIGEMDEFAULT")->Value()));
    poe("DESCTIPOLANCAMENTO", TextoLista(tbTipoLancamento, EventContCampo(D, "TIPOLANCAMENTO")->Value()));
    poe("DESCINCIDENCIA", TextoLista(tbIncidencia, EventContCampo(D, "INCIDENCIA")->Value()));
  };
  qItmEvc->OnCalcFields = [calcula](TDataSet* D) { calcula(D, false); };
  qItmEvcGer->OnCalcFields = [calcula](TDataSet* D) { calcula(D, true); };

  // The parameters are set at each opening rather than once, so a reopened list follows the
  // company and application current at that moment.
  qEvc->BeforeOpen = [this](TDataSet*) {
    qEvc->ParamByName(QStringLiteral("CodColigada"))->SetAsInteger(CurrentCodColigada());
    qEvc->ParamByName(QStringLiteral("CodAplic"))->SetAsString(CodAplicacao());
  };
  qEvc->AfterOpen = [this](TDataSet* D) { qEvcAfterOpen(D); };
  qEvc->OnNewRecord = [this](TDataSet* D) { qEvcNewRecord(D); };
  qEvc->BeforePost = [this](TDataSet* D) { qEvcBeforePost(D); };
  qEvc->BeforeCancel = [this](TDataSet* D) { qEvcBeforeCancel(D); };
  qEvc->BeforeDelete = [this](TDataSet* D) { qEvcBeforeDelete(D); };
  qEvc->AfterScroll = [this](TDataSet* D) { qEvcAfterScroll(D); };
  // The handler leaves the update action untouched and stores a readable message, which Salvar
  // shows above the database error.
  qEvc->OnUpdateError = [this](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction&) { qEvcUpdateError(E); };
  qItmEvc->AfterOpen = [this](TDataSet* D) { qItmEvcAfterOpen(D); };
  qItmEvc->BeforeInsert = [this](TDataSet* D) { qItmEvcBeforeInsert(D); };
  qItmEvc->OnNewRecord = [this](TDataSet* D) { qItmEvcNewRecord(D); };
  qItmEvc->BeforePost = [this](TDataSet* D) { qItmEvcBeforePost(D); };
  qItmEvc->BeforeCancel = [this](TDataSet* D) { qItmEvcBeforeCancel(D); };
  qItmEvc->BeforeDelete = [this](TDataSet* D) { qItmEvcBeforeDelete(D); };
  qItmEvc->AfterScroll = [this](TDataSet* D) { qItmEvcAfterScroll(D); };
  // Deleting counts as editing: losing an item must also put the header in edit, so that the
  // header checks run when the event is saved.
  qItmEvc->AfterInsert = qItmEvc->AfterEdit = qItmEvc->AfterDelete = [this](TDataSet* D) { qItmEvcAfterEdit(D); };
  qItmEvcGer->AfterOpen = [this](TDataSet* D) { qItmEvcGerAfterOpen(D); };
  qItmEvcGer->BeforeInsert = [this](TDataSet* D) { qItmEvcGerBeforeInsert(D); };
  qItmEvcGer->OnNewRecord = [this](TDataSet* D) { qItmEvcGerNewRecord(D); };
  qItmEvcGer->BeforePost = [this](TDataSet* D) { qItmEvcGerBeforePost(D); };
  qItmEvcGer->AfterInsert = qItmEvcGer->AfterEdit =
      qItmEvcGer->AfterDelete = [this](TDataSet* D) { qItmEvcGerAfterEdit(D); };
  qDiarioDefault->OnNewRecord = [this](TDataSet* D) { qDiarioDefaultNewRecord(D); };
  qDiarioDefault->AfterInsert = qDiarioDefault->AfterEdit =
      qDiarioDefault->AfterDelete = [this](TDataSet* D) { qDiarioDefaultAfterEdit(D); };
  qFormula->BeforeOpen = [this](TDataSet*) {
    qFormula->ParamByName(QStringLiteral("CodColigada"))->SetAsInteger(CurrentCodColigada());
    qFormula->ParamByName(QStringLiteral("AplicacaoFrm"))->SetAsString(CodAplicacao());
  };
  qLookDiarioPtg->BeforeOpen = [this](TDataSet*) {
    qLookDiarioPtg->ParamByName(QStringLiteral("CodColigada"))->SetAsInteger(CurrentCodColigada());
  };
  for (TQXSQuery* q : {qItmEvc, qItmEvcGer, qDiarioDefault})
    q->OnUpdateRecord = [this](TDataSet* D, TUpdateKind Kind, TUpdateAction& Action) {
      UpdateRecordEmDuasEtapas(D, Kind, Action);
    };
  // The header shares the two-pass handler with its details; Salvar depends on all four datasets
  // reacting to the same FEtapa1.
  qEvc->OnUpdateRecord = qItmEvc->OnUpdateRecord;
}

TdmEventCont::~TdmEventCont()
{
  DeactivateDataSets({tbDefaultConta, tbDefaultContaGer, tbTipoLancamento, tbOrigemConta, tbOrigemContaGer,
                      tbIncidencia, tbOrigemDiario});
}

QString TdmEventCont::CodAplicacao() const { return QXSApplication()->GetCodSistema(); }

// Reads the in-memory map kept by PreencheLista instead of moving the list's cursor, which a
// screen may be using. A null code, an unknown code or an unfilled list gives an empty text.
QString TdmEventCont::TextoLista(TQXSWorkTable* Lista, const QVariant& Codigo) const
{
  return Codigo.isNull() ? QString() : FTextos.value(Lista).value(Codigo.toString());
}

// Fills two copies of the same codes: the map read by TextoLista and the work table offered for
// lookup. The table is closed first because its field definitions are rebuilt on each call.
void TdmEventCont::PreencheLista(TQXSWorkTable* Lista, const QList<QPair<QVariant, QString>>& Linhas)
{
  auto& textos = FTextos[Lista];
  textos.clear();
  for (const auto& l : Linhas)
    textos.insert(l.first.toString(), l.second);
  Lista->Close();
  Lista->FieldDefs()->Clear();
  // The first row decides the type of CODIGO for the whole list: text codes give a one-character
  // column, anything else, including an empty list, gives a small integer. Text and numeric codes
  // therefore cannot be mixed in one list.
  const bool letras = !Linhas.isEmpty() && Linhas.first().first.typeId() == QMetaType::QString;
  Lista->FieldDefs()->Add(QStringLiteral("CODIGO"), letras ? ftString : ftSmallint, letras ? 1 : 0);
  Lista->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 80);
  QStringList linhas;
  // Each record is the code and its text joined by a semicolon, so code 1 with text Conta becomes
  // "1;Conta".
  for (const auto& l : Linhas)
    linhas << l.first.toString() + u';' + l.second;
  Lista->SetRecords(linhas);
  Lista->Open();
}

// Takes the next event code from the company's counter in GAUTOINC, creating the counter on first
// use.
int TdmEventCont::ProximoCodEvento(int CodColigada)
{
  if (!ExistsSQL(QStringLiteral("SELECT * FROM GAUTOINC WHERE CODCOLIGADA = :1 AND CODAUTOINC = 'CODEVENTO' AND "
                                "CODSISTEMA = 'T'"),
                 {CodColigada})) {
    const QVariant maximo =
        ExecSQLValor(QStringLiteral("SELECT MAX(CODEVENTO) FROM TEVENTOSCONT WHERE CODCOLIGADA = :1"), {CodColigada},
                     QVariant());
    // The counter starts one past the highest existing code, so it does not begin among codes
    // already used: a maximum of 41 stores 42, and a company without events stores 1.
    const int n = (maximo.isNull() ? 0 : maximo.toInt()) + 1;
    ExecSQLCommand(QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES "
                                  "(:1,'T','CODEVENTO',:2)"),
                   {CodColigada, n});
  }
  return QXSAutoInc()->NextValueColigada(CodColigada, QStringLiteral("CODEVENTO"), QStringLiteral("T"));
}

// --- header ---

void TdmEventCont::qEvcAfterOpen(TDataSet* D)
{
  // Shows the number with at least four digits, so 7 appears as 0007. Blanking it is refused at
  // once, before the row is posted.
  EventContCampo(D, "NUMEVENTO")->DisplayFormat = QStringLiteral("0000");
  EventContCampo(D, "NUMEVENTO")->OnValidate = [](TField* f) {
    if (f->AsString().trimmed().isEmpty())
      throw Exception(SCampoEvento.arg(f->DisplayName()));
  };
}

// The code is assigned as soon as the row is created, because items and journal rows copy
// CODEVENTO from the header before anything is saved. USAPERCENTUAL gets no value here, and the
// checks treat anything other than 1 as formula mode.
void TdmEventCont::qEvcNewRecord(TDataSet* D)
{
  const int coligada = CurrentCodColigada();
  EventContCampo(D, "CODCOLIGADA")->SetAsInteger(coligada);
  EventContCampo(D, "CODEVENTO")->SetAsInteger(ProximoCodEvento(coligada));
  EventContCampo(D, "CODAPLIC")->SetAsString(CodAplicacao());
  EventContCampo(D, "BUSCARFILIALEM")->SetAsInteger(0);
  EventContCampo(D, "BUSCARCCUSTOEM")->SetAsInteger(0);
  EventContCampo(D, "USARPRIORIDADEFILIAL")->SetAsInteger(0);
  EventContCampo(D, "USARPRIORIDADECCUSTO")->SetAsInteger(1);
  EventContCampo(D, "APLICARCCUSTOEM")->SetAsInteger(2);
  EventContCampo(D, "INATIVO")->SetAsInteger(0);
}

void TdmEventCont::qEvcBeforePost(TDataSet* D)
{
  const QString evento = QStringLiteral("ccOnBeforePostEventoContabil");
  // A registered plugin command runs before the checks, so whatever it changes in the row is still
  // validated below.
  TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr;
  if (comandos && comandos->IsRegistered(evento))
    comandos->Execute(evento, false, D);
  EventContObrigatorio(D, "NUMEVENTO", SCampoEvento);
  EventContObrigatorio(D, "NOME", SCampoEvento);

  const bool percentual = EventContCampo(D, "USAPERCENTUAL")->AsInteger() == 1;
  const QString falta = percentual ? QStringLiteral("Existem campos [Percentual] não preenchidos !")
                                   : QStringLiteral("Existem campos [Fórmula] não preenchidos !");
  // The event works either by percentage or by formula. Posting an item checks it against the mode
  // of that moment; this walk catches items posted earlier, before USAPERCENTUAL was changed on
  // the header.
  auto completo = [percentual](TDataSet* R) {
    return percentual ? !EventContCampo(R, "PERCENTUAL")->IsNull()
                      : !EventContCampo(R, "CODFRM")->AsString().trimmed().isEmpty();
  };
  if (!qItmEvc->Active())
    return;
  qItmEvc->DisableControls();
  try {
    for (qItmEvc->First(); !qItmEvc->Eof(); qItmEvc->Next())
      if (!completo(qItmEvc))
        throw Exception(falta);
    if (qItmEvcGer->Active())
      for (qItmEvcGer->First(); !qItmEvcGer->Eof(); qItmEvcGer->Next()) {
        const int origem = EventContCampo(qItmEvcGer, "ORIGEMCONTA")->AsInteger();
        // Origins other than 1 and 2 have CODFRM and PERCENTUAL cleared by qItmEvcGerBeforePost,
        // so asking for them here would make such rows impossible to save.
        if ((origem == 1 || origem == 2) && !completo(qItmEvcGer))
          throw Exception(falta);
      }
  } catch (...) {
    qItmEvc->EnableControls();
    throw;
  }
  qItmEvc->EnableControls();
}

// Cancelling the header also throws away its details. A row still in edit is cancelled before the
// cached changes of its dataset are dropped.
void TdmEventCont::qEvcBeforeCancel(TDataSet*)
{
  for (TQXSQuery* q : {qItmEvcGer, qItmEvc, qDiarioDefault})
    if (q->Active()) {
      if (EventContEditando(q))
        q->Cancel();
      q->CancelUpdates();
    }
}

// Empties the details before the header goes. Deleting an item triggers qItmEvcBeforeDelete, which
// takes its generated items along. These are cached deletions, so the tables change when Salvar
// runs.
void TdmEventCont::qEvcBeforeDelete(TDataSet* D)
{
  // The item and journal deletions fire the handlers that put the header in edit; the flag stops
  // them while the header itself is being deleted. It is reset on failure too, or later detail
  // edits would no longer mark the header.
  FExcluindoEvento = true;
  try {
    if (!qItmEvc->Active())
      AbreDetalhes(true);
    qItmEvc->First();
    // Delete leaves the cursor on a remaining row, so the loop repeats until the dataset is empty
    // instead of calling Next, which would jump over rows.
    while (!qItmEvc->IsEmpty())
      qItmEvc->Delete();
    if (!qDiarioDefault->Active())
      qDiarioDefault->Open();
    qDiarioDefault->First();
    while (!qDiarioDefault->IsEmpty())
      qDiarioDefault->Delete();
  } catch (...) {
    FExcluindoEvento = false;
    throw;
  }
  FExcluindoEvento = false;
  (void)D;
}

// Reloads the three detail datasets for the event under the header cursor. Without Forcar, a
// dataset with pending updates is left as it is, since closing it would discard the cached
// changes.
void TdmEventCont::AbreDetalhes(bool Forcar)
{
  const QVariant coligada = EventContCampo(qEvc, "CODCOLIGADA")->Value();
  const QVariant codigo = EventContCampo(qEvc, "CODEVENTO")->Value();
  // The items open before the generated ones because the AfterOpen of qItmEvcGer filters by the
  // current item and does nothing while qItmEvc is closed.
  for (TQXSQuery* q : {qItmEvc, qDiarioDefault, qItmEvcGer}) {
    if (!Forcar && q->Active() && q->UpdatesPending())
      continue;
    q->Close();
    q->ParamByName(QStringLiteral("CodColigada"))->SetValue(coligada);
    q->ParamByName(QStringLiteral("CodEvento"))->SetValue(codigo);
    q->Open();
  }
  FiltraItensGerados();
}

void TdmEventCont::qEvcAfterScroll(TDataSet* D)
{
  // With an empty header list there is no code, and so no details to look up.
  if (!EventContCampo(D, "CODEVENTO")->IsNull())
    AbreDetalhes(false);
}

// Turns the database error code into a message and stores it without throwing; the error itself
// goes on to Salvar, which joins the two texts.
void TdmEventCont::qEvcUpdateError(const std::exception& E)
{
  QString texto;
  switch (BDEErrorCode(E, texto)) {
  case 9729: FMsgErro = QStringLiteral("Evento Contábil já existente !"); break;
  case 9733:
    FMsgErro =
        QStringLiteral("Este Evento Contábil tem referências em outras tabelas do sistema. \rNão pode ser excluído.");
    break;
  case 9734: FMsgErro = QStringLiteral("Este Evento está sendo utilizado. \rNão pode ser excluído."); break;
  case 10255:
  case 10259: FMsgErro = QStringLiteral("Este registro foi alterado por outro usuário."); break;
  default: FMsgErro = QStringLiteral("Erro inesperado. Contacte a nexoPROGRAMAS"); break;
  }
}

// --- items ---

void TdmEventCont::qItmEvcAfterOpen(TDataSet* D)
{
  // Choosing a default other than 3 drops the CODTRB of the previous choice. Some defaults also
  // fix INCIDENCIA: 5 and 26 give I, 33 gives M and 36 gives P, while the rest keep the current
  // value. A null value returns early, so emptying the field leaves CODTRB alone.
  EventContCampo(D, "DEFAULTCONTA")->OnValidate = [](TField* f) {
    TDataSet* d = f->DataSet();
    const int origem = f->AsInteger();
    if (f->IsNull() || origem == 3)
      return;
    EventContCampo(d, "CODTRB")->Clear();
    if (origem == 5 || origem == 26)
      EventContCampo(d, "INCIDENCIA")->SetAsString(QStringLiteral("I"));
    else if (origem == 33)
      EventContCampo(d, "INCIDENCIA")->SetAsString(QStringLiteral("M"));
    else if (origem == 36)
      EventContCampo(d, "INCIDENCIA")->SetAsString(QStringLiteral("P"));
  };
  // A department chosen under the previous branch must not stay behind when the branch changes, so
  // it has to be picked again.
  EventContCampo(D, "CODFILIAL")->OnChange = [](TField* f) {
    EventContCampo(f->DataSet(), "CODDEPARTAMENTO")->Clear();
  };
}

// Works out the number of the item about to be inserted and leaves it in FProxItem for
// qItmEvcNewRecord. It must happen before the insert, since scrolling through the rows would end
// the insertion.
void TdmEventCont::qItmEvcBeforeInsert(TDataSet* D)
{
  int maior = 0;
  const TBookmark marca = D->GetBookmark();
  D->DisableControls();
  // AfterScroll is unhooked during the walk, otherwise the generated items would be refiltered for
  // each row visited.
  const TDataSetNotifyEvent rolagem = D->AfterScroll;
  D->AfterScroll = nullptr;
  for (D->First(); !D->Eof(); D->Next())
    maior = std::max(maior, EventContCampo(D, "NUMEROINTERNO")->AsInteger());
  if (D->BookmarkValid(marca))
    D->GotoBookmark(marca);
  D->AfterScroll = rolagem;
  D->EnableControls();
  // Items 1, 2 and 5 give 6, and an empty event gives 1. Deleting the last item frees its number
  // for the next one, which Salvar can handle because deletions reach the table before insertions.
  FProxItem = maior + 1;
}

// Fills both the percentage and the formula application, whatever the mode of the event;
// qItmEvcBeforePost clears the one that does not apply.
void TdmEventCont::qItmEvcNewRecord(TDataSet* D)
{
  EventContCampo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
  EventContCampo(D, "CODEVENTO")->SetValue(EventContCampo(qEvc, "CODEVENTO")->Value());
  EventContCampo(D, "NUMEROINTERNO")->SetAsInteger(FProxItem);
  EventContCampo(D, "APLICACAOFRM")->SetAsString(CodAplicacao());
  EventContCampo(D, "INCIDENCIA")->SetAsString(QStringLiteral("M"));
  EventContCampo(D, "PERCENTUAL")->SetAsFloat(100);
  EventContCampo(D, "VALORINCIDENCIA")->SetAsInteger(0);
}

// Checks the item and clears the fields that contradict its choices. Origin 2 is a fixed account
// and requires CODCONTA; origin 1 takes a default and requires DEFAULTCONTA and ORIGEMDEFAULT. The
// header's USAPERCENTUAL then decides between PERCENTUAL and CODFRM.
void TdmEventCont::qItmEvcBeforePost(TDataSet* D)
{
  EventContObrigatorio(D, "ORIGEMCONTA", SCampoItem);
  const int origem = EventContCampo(D, "ORIGEMCONTA")->AsInteger();
  if (origem == 2) {
    EventContObrigatorio(D, "CODCONTA", SCampoItem);
    EventContCampo(D, "ORIGEMDEFAULT")->Clear();
    EventContCampo(D, "DEFAULTCONTA")->Clear();
  } else if (origem == 1) {
    EventContObrigatorio(D, "DEFAULTCONTA", SCampoItem);
    EventContObrigatorio(D, "ORIGEMDEFAULT", SCampoItem);
    EventContCampo(D, "CODCOLCONTA")->Clear();
    EventContCampo(D, "CODCONTA")->Clear();
  }
  EventContObrigatorio(D, "TIPOLANCAMENTO", SCampoItem);
  if (EventContCampo(qEvc, "USAPERCENTUAL")->AsInteger() == 1) {
    EventContObrigatorio(D, "PERCENTUAL", SCampoItem);
    EventContCampo(D, "APLICACAOFRM")->Clear();
    EventContCampo(D, "CODFRM")->Clear();
  } else {
    EventContObrigatorio(D, "CODFRM", SCampoItem);
    EventContCampo(D, "PERCENTUAL")->Clear();
  }
  // Default 3 needs a CODTRB unless INCIDENCIA is T. A fixed account has already had DEFAULTCONTA
  // cleared above, so this rule does not reach it.
  if (EventContCampo(D, "DEFAULTCONTA")->AsInteger() == 3 && EventContCampo(D, "CODTRB")->IsNull() &&
      EventContCampo(D, "INCIDENCIA")->AsString() != u"T")
    EventContObrigatorio(D, "CODTRB", SCampoItem);
  EventContObrigatorio(D, "INCIDENCIA", SCampoItem);
  // Repeats the clearing for all origins: any origin other than 1, not just 2, ends up without
  // default fields.
  if (origem == 1) {
    EventContCampo(D, "CODCOLCONTA")->Clear();
    EventContCampo(D, "CODCONTA")->Clear();
  } else {
    EventContCampo(D, "ORIGEMDEFAULT")->Clear();
    EventContCampo(D, "DEFAULTCONTA")->Clear();
  }
  // An item on a fixed account may have generated items if the account allows apportionment, and
  // none of them may have origin 4, which has no default to derive from. The callback returns true
  // each time so that the walk sees all the rows.
  if (origem == 2) {
    bool temGerados = false, temDefault = false;
    EventContParaCadaGer(qItmEvcGer, EventContCampo(D, "NUMEROINTERNO")->AsInteger(), [&](TDataSet* G) {
      temGerados = true;
      temDefault = temDefault || EventContCampo(G, "ORIGEMCONTA")->AsInteger() == 4;
      return true;
    });
    if (temGerados) {
      const QString rateio =
          ExecSQLValor(QStringLiteral(
                           "SELECT RATEIO FROM CCONTA WHERE CODCOLIGADA=:CodColigada AND CODCONTA=:CodConta"),
                       {EventContCampo(D, "CODCOLCONTA")->Value(), EventContCampo(D, "CODCONTA")->AsString()},
                       QVariant())
              .toString();
      // RATEIO is compared as text, so a null or any value other than 1 refuses the item.
      if (rateio != u"1")
        throw Exception(QStringLiteral("Conta atual não permite rateio !"));
      if (temDefault)
        throw Exception(SContaFixa);
    }
  }
  // A classification made of blanks is stored as null rather than as spaces.
  if (EventContCampo(D, "CLASSCONTA")->AsString().trimmed().isEmpty())
    EventContCampo(D, "CLASSCONTA")->Clear();
  const QString ccusto = EventContCampo(D, "CODCCUSTO")->AsString();
  // When both a classification and a cost centre are given, the cost centre's own classification
  // must match. With either one empty there is nothing to compare.
  if (!EventContCampo(D, "CODCLASSIFICA")->IsNull() && !EventContCampo(D, "CODCCUSTO")->IsNull()) {
    const QString classifica =
        ExecSQLValor(QStringLiteral("SELECT CODCLASSIFICA FROM GCCUSTO WHERE CODCOLIGADA=:1 AND CODCCUSTO=:2"),
                     {CurrentCodColigada(), ccusto}, QVariant())
            .toString();
    if (classifica != EventContCampo(D, "CODCLASSIFICA")->AsString())
      throw Exception(EventContCampo(D, "CODCCUSTO")->DisplayName() + QStringLiteral(" não compatível com ") +
                      EventContCampo(D, "CODCLASSIFICA")->DisplayName());
  }
  if (!EventContCampo(D, "CODCCUSTO")->IsNull() && !CentroCustoPermiteLancamento(ccusto))
    throw Exception(QStringLiteral("Centro de Custo selecionado não permite lançamentos!"));
}

void TdmEventCont::qItmEvcBeforeCancel(TDataSet*)
{
  if (!qItmEvcGer->Active())
    return;
  if (EventContEditando(qItmEvcGer))
    qItmEvcGer->Cancel();
  qItmEvcGer->CancelUpdates();
}

// Deletes the generated items of the item being removed, by filtering the list to its number and
// emptying what is left. If that list is closed, nothing is touched.
void TdmEventCont::qItmEvcBeforeDelete(TDataSet* D)
{
  if (!qItmEvcGer->Active())
    return;
  // While FPropagando is set, qItmEvcGerAfterEdit does not put the parent item in edit, which
  // would disturb the deletion in progress. The previous value is restored instead of a plain
  // false, so an outer caller that set it keeps it.
  const bool antes = FPropagando;
  FPropagando = true;
  try {
    qItmEvcGer->SetFilter(QStringLiteral("NUMEROITMEVC = ") + EventContCampo(D, "NUMEROINTERNO")->AsString());
    qItmEvcGer->SetFiltered(true);
    qItmEvcGer->First();
    while (!qItmEvcGer->IsEmpty())
      qItmEvcGer->Delete();
  } catch (...) {
    FPropagando = antes;
    throw;
  }
  FPropagando = antes;
}

// Shows the generated items of the current item alone: item 3 gives the filter "NUMEROITMEVC = 3".
// With no item the filter asks for -1, which matches nothing as numbering starts at 1. An item
// still being inserted counts as present even though the dataset may report itself empty.
void TdmEventCont::FiltraItensGerados()
{
  if (!qItmEvcGer->Active() || !qItmEvc->Active())
    return;
  const QString numero = qItmEvc->IsEmpty() && qItmEvc->State() != dsInsert
                             ? QStringLiteral("-1")
                             : QString::number(EventContCampo(qItmEvc, "NUMEROINTERNO")->AsInteger());
  qItmEvcGer->SetFilter(QStringLiteral("NUMEROITMEVC = ") + numero);
  qItmEvcGer->SetFiltered(true);
}

void TdmEventCont::qItmEvcAfterScroll(TDataSet*) { FiltraItensGerados(); }

// Puts the header in edit when one of its details changes, so that posting it runs qEvcBeforePost
// over the items. It stays out while the event is being deleted, and when there is no header row
// to edit.
void TdmEventCont::CabecalhoEmEdicao()
{
  if (FExcluindoEvento || !qEvc->Active() || (qEvc->IsEmpty() && qEvc->State() != dsInsert))
    return;
  if (!EventContEditando(qEvc))
    qEvc->Edit();
  // Writing a field marks the header as modified; entering edit mode alone would not make the
  // change count.
  EventContCampo(qEvc, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
}

void TdmEventCont::qItmEvcAfterEdit(TDataSet*) { CabecalhoEmEdicao(); }

// --- generated items ---

void TdmEventCont::qItmEvcGerAfterOpen(TDataSet* D)
{
  EventContCampo(D, "DEFAULTCONTA")->OnValidate = [](TField* f) {
    if (f->AsInteger() == 5 || f->AsInteger() == 20)
      EventContCampo(f->DataSet(), "INCIDENCIA")->SetAsString(QStringLiteral("I"));
  };
  FiltraItensGerados();
}

// Numbers the next generated item. The list is filtered to the current item, so the sequence
// restarts for each one: if item 2 holds 1 and 2, its next row is 3, whatever item 1 holds.
// NUMEROITMEVC in the key keeps equal numbers apart.
void TdmEventCont::qItmEvcGerBeforeInsert(TDataSet* D)
{
  int maior = 0;
  const TBookmark marca = D->GetBookmark();
  D->DisableControls();
  for (D->First(); !D->Eof(); D->Next())
    maior = std::max(maior, EventContCampo(D, "NSEQINTERNO")->AsInteger());
  if (D->BookmarkValid(marca))
    D->GotoBookmark(marca);
  D->EnableControls();
  FProxItemGer = maior + 1;
}

// NUMEROITMEVC is copied from the current item, which ties the row to its parent and keeps it
// visible under the current filter.
void TdmEventCont::qItmEvcGerNewRecord(TDataSet* D)
{
  EventContCampo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
  EventContCampo(D, "CODEVENTO")->SetValue(EventContCampo(qEvc, "CODEVENTO")->Value());
  EventContCampo(D, "NUMEROITMEVC")->SetValue(EventContCampo(qItmEvc, "NUMEROINTERNO")->Value());
  EventContCampo(D, "NSEQINTERNO")->SetAsInteger(FProxItemGer);
  EventContCampo(D, "APLICACAOFRM")->SetAsString(CodAplicacao());
  EventContCampo(D, "INCIDENCIA")->SetAsString(QStringLiteral("M"));
}

// Applies the items' rules to the managerial account: origin 2 requires CODCONTAGER, origin 1
// requires DEFAULTCONTA. Any other origin carries no account or calculation of its own, so those
// fields are emptied.
void TdmEventCont::qItmEvcGerBeforePost(TDataSet* D)
{
  EventContObrigatorio(D, "ORIGEMCONTA", SCampoItemGer);
  const int origem = EventContCampo(D, "ORIGEMCONTA")->AsInteger();
  if (origem == 2) {
    EventContObrigatorio(D, "CODCONTAGER", SCampoItemGer);
    EventContCampo(D, "DEFAULTCONTA")->Clear();
  } else if (origem == 1) {
    EventContObrigatorio(D, "DEFAULTCONTA", SCampoItemGer);
    EventContCampo(D, "CODCOLCONTAGER")->Clear();
    EventContCampo(D, "CODCONTAGER")->Clear();
  } else {
    for (const char* c : {"CODCOLCONTAGER", "CODCONTAGER", "DEFAULTCONTA", "DESCRICAO", "INCIDENCIA", "APLICACAOFRM",
                          "CODFRM", "PERCENTUAL"})
      EventContCampo(D, c)->Clear();
  }
  // For origins 1 and 2 the header mode decides which field is required, matching the check made
  // when the header is posted.
  if (origem == 1 || origem == 2) {
    if (EventContCampo(qEvc, "USAPERCENTUAL")->AsInteger() == 1)
      EventContObrigatorio(D, "PERCENTUAL", SCampoItemGer);
    else
      EventContObrigatorio(D, "CODFRM", SCampoItemGer);
    EventContObrigatorio(D, "INCIDENCIA", SCampoItemGer);
  }
  // The same rule as in qItmEvcBeforePost, seen from the other side: there the parent changes to a
  // fixed account, here a row with origin 4 is added under one.
  if (EventContCampo(qItmEvc, "ORIGEMCONTA")->AsInteger() == 2 && origem == 4)
    throw Exception(SContaFixa);
}

// A change in a generated item marks both its ancestors, header and item, so their checks run on
// saving. During cascaded deletions it does nothing, as the parent is itself on the way out.
void TdmEventCont::qItmEvcGerAfterEdit(TDataSet*)
{
  if (FPropagando || FExcluindoEvento)
    return;
  CabecalhoEmEdicao();
  if (!qItmEvc->Active() || (qItmEvc->IsEmpty() && qItmEvc->State() != dsInsert))
    return;
  if (!EventContEditando(qItmEvc))
    qItmEvc->Edit();
  // a value set marks the item as changed, so that leaving it posts instead of cancelling
  EventContCampo(qItmEvc, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
}

// --- journal default ---

void TdmEventCont::qDiarioDefaultNewRecord(TDataSet* D)
{
  // Company and code come from the current header, which is then put in edit so that the event is
  // checked along with its journal.
  EventContCampo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
  EventContCampo(D, "CODEVENTO")->SetValue(EventContCampo(qEvc, "CODEVENTO")->Value());
  CabecalhoEmEdicao();
}

void TdmEventCont::qDiarioDefaultAfterEdit(TDataSet*) { CabecalhoEmEdicao(); }

// --- save ---

void TdmEventCont::UpdateRecordEmDuasEtapas(TDataSet* D, TUpdateKind Kind, TUpdateAction& Action)
{
  // First stage: deletions run and everything else is skipped, staying pending. Second stage:
  // inserts and modifications run, and deletions are reported as applied without repeating their
  // SQL.
  if (FEtapa1) {
    if (Kind == ukDelete) {
      D->UpdateObject()->Apply(Kind);
      Action = uaApplied;
    } else {
      Action = uaSkip;
    }
    return;
  }
  if (Kind != ukDelete)
    D->UpdateObject()->Apply(Kind);
  Action = uaApplied;
}

// Posts the open rows, writes all cached changes in one transaction and returns true on success.
// Standard exceptions are shown to the user and give false, with the transaction rolled back.
bool TdmEventCont::Salvar()
{
  // Parents come before children. The second stage follows this order, so an event exists before
  // its items; the deletion stage walks it backwards, so children leave before their parents.
  const QList<TDataSet*> ordem = {qEvc, qItmEvc, qDiarioDefault, qItmEvcGer};
  TDatabase* db = nullptr;
  // A message left by an earlier failed attempt would otherwise be shown with the next error.
  FMsgErro.clear();
  try {
    // The header is posted last because its BeforePost walks the items, which must already be out
    // of edit. This happens before the transaction starts, so a failed check leaves nothing to
    // roll back.
    for (TDataSet* d : {static_cast<TDataSet*>(qItmEvc), static_cast<TDataSet*>(qDiarioDefault),
                        static_cast<TDataSet*>(qItmEvcGer), static_cast<TDataSet*>(qEvc)})
      if (EventContEditando(d))
        d->Post();
    db = qEvc->Database();
    db->StartTransaction();
    for (TDataSet* d : ordem)
      d->DisableControls();
    // With the filter on, the list shows the generated items of one item; it is lifted so that
    // changes under the other items are in view when they are applied.
    qItmEvcGer->SetFiltered(false);
    const QVariant codigo = qEvc->Active() ? EventContCampo(qEvc, "CODEVENTO")->Value() : QVariant();
    TBookmark marca = qEvc->Active() ? qEvc->GetBookmark() : TBookmark();
    // Puts the screen back after applying, on success and on failure alike: header cursor, filter
    // of the generated items and controls. The cursor moves just when another event became current
    // meanwhile.
    auto restaura = [&] {
      if (qEvc->Active() && EventContCampo(qEvc, "CODEVENTO")->Value() != codigo && qEvc->BookmarkValid(marca))
        qEvc->GotoBookmark(marca);
      qEvc->FreeBookmark(marca);
      FiltraItensGerados();
      for (TDataSet* d : ordem)
        d->EnableControls();
    };
    try {
      FEtapa1 = true;
      for (int i = int(ordem.size()) - 1; i >= 0; --i)
        if (ordem.at(i)->Active() && ordem.at(i)->UpdatesPending())
          ordem.at(i)->ApplyUpdates();
      FEtapa1 = false;
      for (TDataSet* d : ordem)
        if (d->Active() && d->UpdatesPending())
          d->ApplyUpdates();
    } catch (...) {
      // The stage flag goes back to false before the error leaves, so later updates do not run in
      // deletion mode.
      FEtapa1 = false;
      restaura();
      throw;
    }
    restaura();
    db->Commit();
    // The caches are cleared after the database commit, so if the commit fails the changes are
    // still pending and the user can try again.
    for (TDataSet* d : ordem)
      if (d->Active() && d->CachedUpdates())
        d->CommitUpdates();
    return true;
  } catch (const std::exception& E) {
    // A check that fails while posting arrives here before any transaction was started, with db
    // still null.
    if (db && db->InTransaction())
      db->Rollback();
    const QString erro = dynamic_cast<const Exception*>(&E) ? static_cast<const Exception&>(E).Message()
                                                            : QString::fromLocal8Bit(E.what());
    MessageDlg(FMsgErro.isEmpty() ? erro : FMsgErro + QStringLiteral("\n\n") + erro, mtError, mbOK);
    return false;
  }
}

// Drops the cached changes from the children up to the header. The filter is off meanwhile and is
// rebuilt at the end, because the current item may no longer be the same once the changes are
// gone.
void TdmEventCont::Cancelar()
{
  qItmEvcGer->SetFiltered(false);
  for (TDataSet* d : {static_cast<TDataSet*>(qItmEvcGer), static_cast<TDataSet*>(qDiarioDefault),
                      static_cast<TDataSet*>(qItmEvc), static_cast<TDataSet*>(qEvc)})
    if (d->Active())
      d->CancelUpdates();
  FiltraItensGerados();
}
