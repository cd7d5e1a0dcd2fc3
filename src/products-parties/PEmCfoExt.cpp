/*
 * Edits a customer/supplier as one unit: the CliFor row with its contacts, payment data, tributes,
 * state registrations, accounting links and allocations. The constructor builds the queries, their
 * update objects and the handlers that tie them together; details take their key from CliFor as
 * they open, and their changes put CliFor in edit. Changes gather in cached updates until
 * GravaCliFor writes them in a transaction, with a deletion pass ordered children first and a
 * second pass ordered CliFor first. Moving to another CliFor row reopens the details that are
 * active, so they follow the current key.
 */
#include "PEmCfoExt.h"
#include "QXSGeneralForms.h"
#include "Main.h"
#include "PEmPcn.h"
#include "PEuCliFor.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuUtil.h"
#include "PLuCampoComplCalc.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSAtualizacaoEmFases.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSData.h"
#include "QXSMDI.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"
#include <memory>

namespace {

// Gives the static pointer by reference, so the constructor and destructor assign through it. It
// is null until a module has finished its construction, and again once the registered module is
// destroyed.
TdmCFOExt*& CfoExtAtual()
{
  static TdmCFOExt* atual = nullptr;
  return atual;
}

// Builds a query on the default database with a BeforeOpen that fills CODCOLIGADA at each opening,
// so a change of company takes effect on the next open. A caller that assigns its own BeforeOpen
// replaces this one entirely and must then set every parameter itself.
TQXSQuery* CfoExtConsulta(QObject* Owner, const QString& Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(Nome);
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  // the company of the session, unless a handler of its own gives it
  q->BeforeOpen = [q](TDataSet*) {
    // Queries without this parameter, such as the list of states, open unchanged.
    if (TParam* p = q->Params()->FindParam(QStringLiteral("CODCOLIGADA")))
      p->SetAsInteger(CurrentCodColigada());
  };
  return q;
}

TField* CfoExtCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

bool CfoExtEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// Adds a lookup field to D: the value of Chave in D is searched in ChaveOrigem of Origem, and
// Resultado of the row found is shown. Both key lists may name several columns separated by
// semicolons, which pair up by position.
void CfoExtLookup(TDataSet* D, const char* Nome, int Tamanho, TDataSet* Origem, const char* Chave,
                  const char* ChaveOrigem, const char* Resultado)
{
  auto* f = new TStringField(D);
  f->FieldName = QString::fromLatin1(Nome);
  f->setObjectName(f->FieldName);
  f->FieldKind = fkLookup;
  f->Size = Tamanho;
  f->LookupDataSet = Origem;
  f->KeyFields = QString::fromLatin1(Chave);
  f->LookupKeyFields = QString::fromLatin1(ChaveOrigem);
  f->LookupResultField = QString::fromLatin1(Resultado);
  // Attached last, so the field joins the dataset with its kind, size and keys already set.
  f->SetDataSet(D);
}

// Lookups of a detail read their names only from open lists: these open before it does.
void CfoExtAbreAntes(TQXSQuery* Q, const QList<TDataSet*>& Listas)
{
  // The handler present now is captured and run after the lists are open. A BeforeOpen assigned to
  // Q later would drop both the opening of the lists and the captured handler, so the key handler
  // of CfoExtChave has to be in place before this call.
  const TDataSetNotifyEvent antes = Q->BeforeOpen;
  Q->BeforeOpen = [antes, Listas](TDataSet* D) {
    for (TDataSet* l : Listas)
      if (l && !l->Active())
        l->Open();
    if (antes)
      antes(D);
  };
}

// An in-memory list of code and description. Each text in Linhas holds one row, its values
// separated by a semicolon in the order of the field definitions: "D;DOC (Compe)" gives Codigo D
// and Descricao DOC (Compe).
TQXSWorkTable* CfoExtLista(QObject* Owner, const char* Nome, int TamanhoCodigo, int TamanhoDescricao,
                           const QStringList& Linhas)
{
  auto* t = new TQXSWorkTable(Owner);
  t->SetName(QString::fromLatin1(Nome));
  t->FieldDefs()->Add(QStringLiteral("Codigo"), ftString, TamanhoCodigo);
  t->FieldDefs()->Add(QStringLiteral("Descricao"), ftString, TamanhoDescricao);
  t->SetRecords(Linhas);
  return t;
}

// Sets the fields of every row of a cached detail whose values differ.
void CfoExtPropaga(TDataSet* D, const QList<QPair<const char*, QVariant>>& Valores)
{
  // A detail that is null or was not opened has no cached rows to change, so callers can pass
  // their whole list without testing it.
  if (!D || !D->Active())
    return;
  D->DisableControls();
  for (D->First(); !D->Eof(); D->Next()) {
    // Values are compared as text, which lets an integer key and a string code pass through the
    // same test. Rows that already match are skipped, so they do not become pending updates and
    // their edit and post handlers do not run. With the code going from blank to "00012", a row
    // holding "00012" is left alone and a blank one is rewritten.
    bool difere = false;
    for (const auto& [campo, valor] : Valores)
      if (CfoExtCampo(D, campo)->AsVariant().toString() != valor.toString())
        difere = true;
    if (!difere)
      continue;
    D->Edit();
    for (const auto& [campo, valor] : Valores)
      CfoExtCampo(D, campo)->SetAsVariant(valor);
    D->Post();
  }
  D->First();
  D->EnableControls();
}

// The key of the customer/supplier as the detail's parameters: with ColCfo the detail
// belongs to the session's company and names the customer/supplier's company in CODCOLCFO.
void CfoExtChave(TQXSQuery* Q, TDataSet* CliFor, bool ColCfo)
{
  // The parameters are read from CliFor at each opening, so closing and reopening the detail is
  // enough to move it to another customer/supplier. With session company 1 and a shared row of
  // company 0, ColCfo gives CODCOLIGADA 1 and CODCOLCFO 0; without ColCfo, CODCOLIGADA is 0.
  Q->BeforeOpen = [Q, CliFor, ColCfo](TDataSet*) {
    TField* col = CfoExtCampo(CliFor, "CODCOLIGADA");
    // A CliFor row whose company is still null, as when no row is loaded, falls back to the
    // session's company.
    const int coligada = col->IsNull() ? CurrentCodColigada() : col->AsInteger();
    Q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(ColCfo ? CurrentCodColigada() : coligada);
    if (ColCfo)
      Q->ParamByName(QStringLiteral("CODCOLCFO"))->SetAsInteger(coligada);
    Q->ParamByName(QStringLiteral("CODCFO"))->SetAsString(CfoExtCampo(CliFor, "CODCFO")->AsString());
  };
}

}  // namespace

// Null while no module exists, so callers test the result as RegistraCliFor does.
TdmCFOExt* dmCFOExt() { return CfoExtAtual(); }

// The order of construction matters. The contact, payment, link and allocation queries must exist
// before CriaLookupsDetalhes adds fields to them and wraps their BeforeOpen, and the Look queries
// must exist before they are named as lookup sources. The module registers itself in CfoExtAtual
// at the very end.
TdmCFOExt::TdmCFOExt(QObject* Owner) : TdmCFO(Owner)
{
  SetName(QStringLiteral("dmCFOExt"));
  // With this on, the parameter AceitaCfoGlobal decides whether rows of company 0 are listed; see
  // GetSQLCliFor.
  RespeitaCfoGlobal = true;
  // One handler serves the updates of CliFor, CliForPT, CfoDef and the details that have an update
  // object of their own here. AtualizaRegistro tells them apart by the dataset it receives.
  const TUpdateRecordEvent atualiza = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) {
    AtualizaRegistro(D, K, A);
  };
  CliFor->RequestLive = false;
  CliFor->SetCachedUpdates(true);
  // a failed write goes up to the save, which ends its transaction before anything is shown
  CliFor->OnUpdateRecord = atualiza;
  CliForCompl->SetCachedUpdates(true);
  CliForPT->RequestLive = false;
  CliForPT->SetCachedUpdates(true);
  CliForPT->OnUpdateRecord = atualiza;

  // The row is located by its key as it was read (OLD_ values), since the UPDATE also assigns
  // CODCOLIGADA and CODCFO. ID appears in the condition but not among the inserted or updated
  // columns, so no value for it is sent.
  const QString ondeAnexo =
      QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODCFO = :OLD_CODCFO AND ID = :OLD_ID");
  QXSUpdateSQL1->ModifySQL = QStringList{
      QStringLiteral("UPDATE ZCFOANEXOS SET CODCOLIGADA = :CODCOLIGADA, CODCFO = :CODCFO, CODCOLCFO = :CODCOLCFO, "
                     "NOMEARQUIVO = :NOMEARQUIVO, ARQUIVO = :ARQUIVO, TAMANHO = :TAMANHO, DATAHORA = :DATAHORA, "
                     "USUARIO = :USUARIO") +
      ondeAnexo};
  QXSUpdateSQL1->InsertSQL = QStringList{
      QStringLiteral("INSERT INTO ZCFOANEXOS (CODCOLIGADA, CODCFO, CODCOLCFO, NOMEARQUIVO, ARQUIVO, TAMANHO, DATAHORA, "
                     "USUARIO) VALUES (:CODCOLIGADA, :CODCFO, :CODCOLCFO, :NOMEARQUIVO, :ARQUIVO, :TAMANHO, "
                     ":DATAHORA, :USUARIO)")};
  QXSUpdateSQL1->DeleteSQL = QStringList{QStringLiteral("DELETE FROM ZCFOANEXOS") + ondeAnexo};
  qAnexos->OnNewRecord = [](TDataSet* D) {
    CfoExtCampo(D, "USUARIO")->SetAsString(QXSApplication()->GetCodUsuario());
    CfoExtCampo(D, "DATAHORA")->SetAsDateTime(QDateTime::currentDateTime());
  };

  // the defaults of the customer/supplier in the current company
  CfoDef = CfoExtConsulta(
      this, QStringLiteral("CfoDef"),
      QStringLiteral("SELECT FCFODEF.*, TVEN.NOME DESCFUNC, TRPR.NOME FROM FCFODEF LEFT JOIN TVEN(NOLOCK) ON "
                     "FCFODEF.CODVEN=TVEN.CODVEN AND TVEN.CODCOLIGADA=FCFODEF.CODCOLIGADA LEFT JOIN TRPR(NOLOCK) ON "
                     "FCFODEF.CODRPR=TRPR.CODRPR AND TRPR.CODCOLIGADA=FCFODEF.CODCOLIGADA WHERE FCFODEF.CODCOLIGADA = "
                     ":CODCOLIGADA AND FCFODEF.CODCOLCFO = :CODCOLCFO AND FCFODEF.CODCFO = :CODCFO"));
  CfoDef->SetCachedUpdates(true);
  UpdateCfoDef = AtualizacaoCfoDef(this, "UpdateCfoDef");
  CfoDef->SetUpdateObject(UpdateCfoDef);
  CfoDef->OnUpdateRecord = atualiza;
  // Replaces the handler given by CfoExtConsulta, because the defaults need three keys: the
  // session's company owns the row, while CODCOLCFO and CODCFO name the customer/supplier, who may
  // belong to company 0.
  CfoDef->BeforeOpen = [this](TDataSet*) {
    CfoDef->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    CfoDef->ParamByName(QStringLiteral("CODCOLCFO"))->SetAsInteger(CfoExtCampo(CliFor, "CODCOLIGADA")->AsInteger());
    CfoDef->ParamByName(QStringLiteral("CODCFO"))->SetAsString(CfoExtCampo(CliFor, "CODCFO")->AsString());
  };
  CfoDef->AfterOpen = [this](TDataSet* D) {
    // A department is identified together with its branch, so changing the branch of an existing
    // row empties the department chosen under the old one. During an insertion the department is
    // left as it is.
    CfoExtCampo(D, "CODFILIAL")->OnChange = [D](TField*) {
      if (D->State() == dsEdit)
        CfoExtCampo(D, "CODDEPARTAMENTO")->Clear();
    };
    // The captions and visibility of CfoDef's fields can be applied only while it is open. If a
    // form has already asked for them, they are applied again at each opening.
    if (FConfigurado)
      AplicaConfiguracao();
  };
  CfoDef->OnNewRecord = [this](TDataSet* D) {
    CfoExtCampo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    CfoExtCampo(D, "CODCOLCFO")->SetAsInteger(CfoExtCampo(CliFor, "CODCOLIGADA")->AsInteger());
    CfoExtCampo(D, "CODCFO")->SetAsString(CfoExtCampo(CliFor, "CODCFO")->AsString());
  };
  CfoDef->BeforeInsert = [this](TDataSet*) { MarcaCliFor(); };
  CfoDef->BeforeEdit = [this](TDataSet*) { MarcaCliFor(); };
  CriaContatosEPagamentos(atualiza);
  CriaVinculosContabeis(atualiza);
  // Bank and portfolio are demanded unless PAGREC is 2 (supplier only), and only when both
  // UsarCNAB and BancoCarteiraObrig are on. A discount of exactly 100 passes and 100.01 is
  // refused. An exception here stops the post, so the row stays in edit.
  CfoDef->BeforePost = [this](TDataSet* D) {
    const TPECXParametros* par = ParametrosPecuno();
    const bool exige = CfoExtCampo(CliFor, "PAGREC")->AsInteger() != 2 && par->UsarCNAB && par->BancoCarteiraObrig;
    if (exige && CfoExtCampo(D, "CODBANCOCOBRANCA")->AsString().isEmpty())
      throw Exception(QStringLiteral("O campo Banco Cobrança é obrigatório."));
    if (exige && CfoExtCampo(D, "CNABCARTEIRA")->AsString().isEmpty())
      throw Exception(QStringLiteral("O campo Carteira é obrigatório."));
    if (CfoExtCampo(D, "PERCENTUALDESC")->AsFloat() > 100)
      throw Exception(QStringLiteral("Valor inválido."));
  };

  // lookups of the forms
  LookTcf = CfoExtConsulta(this, QStringLiteral("LookTcf"), QString());
  // The text is composed at each opening because AceitaCfoGlobal may differ from one opening to
  // the next. It has to be set before ParamByName, since the parameter comes from the text.
  LookTcf->BeforeOpen = [this](TDataSet*) {
    LookTcf->SetSQLText(QStringLiteral("SELECT CODCOLIGADA,CODTCF,DESCRICAO FROM FTCF(NOLOCK)  WHERE ") +
                        (ParametrosPecuno()->AceitaCfoGlobal
                             ? QStringLiteral("(CODCOLIGADA = 0 OR CODCOLIGADA = :CODCOLIGADA)")
                             : QStringLiteral("CODCOLIGADA = :CODCOLIGADA")));
    LookTcf->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  // The tables are numbered from 1 and the array from 0: n = 1 fills LookFTB[0] with CODTB1PCN
  // from FTB1. The single arg(n) replaces both occurrences of %1.
  for (int n = 1; n <= 5; ++n)
    LookFTB[n - 1] = CfoExtConsulta(this, QStringLiteral("LookFTB%1").arg(n),
                                    QStringLiteral("SELECT CODTB%1PCN, DESCRICAO FROM FTB%1 WHERE CODCOLIGADA = "
                                                   ":CODCOLIGADA AND (PERMITELANC = 1 OR PERMITELANC IS NULL)")
                                        .arg(n));
  LookHistP = CfoExtConsulta(this, QStringLiteral("LookHistP"),
                             QStringLiteral("SELECT * FROM CHISTP WHERE CODCOLIGADA = :CODCOLIGADA"));
  // Accounts of company 0 are listed beside those of the session's company, so a code may occur
  // twice. Lookups into this list therefore match company and code together.
  LookCConta = CfoExtConsulta(this, QStringLiteral("LookCConta"),
                              QStringLiteral("SELECT * FROM CCONTA WHERE CODCOLIGADA IN (0, :CODCOLIGADA)"));
  LookCGerencia = CfoExtConsulta(this, QStringLiteral("LookCGerencia"),
                                 QStringLiteral("SELECT * FROM CGERENCIA WHERE CODCOLIGADA IN (0, :CODCOLIGADA)"));
  LookDMunicipio = CfoExtConsulta(this, QStringLiteral("LookDMunicipio"), QStringLiteral("SELECT * FROM GMUNICIPIO"));
  LookTdo =
      CfoExtConsulta(this, QStringLiteral("LookTdo"),
                     QStringLiteral(
                         "SELECT CODTDO,DESCRICAO FROM FTDO WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODTDO ASC"));
  LookCPG = CfoExtConsulta(this, QStringLiteral("LookCPG"),
                           QStringLiteral("SELECT CODCPG, NOME FROM TCPG WHERE CODCOLIGADA = :CODCOLIGADA"));
  LookRPR = CfoExtConsulta(this, QStringLiteral("LookRPR"),
                           QStringLiteral("SELECT CODRPR, NOME FROM TRPR WHERE CODCOLIGADA = :CODCOLIGADA"));
  LookCxa = CfoExtConsulta(this, QStringLiteral("LookCxa"), QString());
  // Composed at each opening for the same reason as LookTcf: the shared company is included only
  // while AceitaCfoGlobal is on.
  LookCxa->BeforeOpen = [this](TDataSet*) {
    LookCxa->SetSQLText(
        QStringLiteral("SELECT CODCOLIGADA, CODCXA, DESCRICAO FROM FCXA (NOLOCK) WHERE (CODCOLIGADA = :CODCOLIGADA)") +
        (ParametrosPecuno()->AceitaCfoGlobal ? QStringLiteral(" OR (CODCOLIGADA = 0)") : QString()));
    LookCxa->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  LookFBanco =
      CfoExtConsulta(this, QStringLiteral("LookFBanco"), QStringLiteral("SELECT NUMBANCO, NOMEREDUZIDO FROM GBANCO"));
  LookEtd =
      CfoExtConsulta(this, QStringLiteral("LookEtd"), QStringLiteral("SELECT CODETD, NOME FROM GETD ORDER BY CODETD"));
  LookEstadoCivil =
      CfoExtConsulta(this, QStringLiteral("LookEstadoCivil"), QStringLiteral("SELECT * FROM PCODESTCIVIL (NOLOCK)"));
  LookTipoRua = CfoExtConsulta(this, QStringLiteral("LookTipoRua"), QStringLiteral("SELECT * FROM DTIPORUA"));
  LookTipoBairro = CfoExtConsulta(this, QStringLiteral("LookTipoBairro"), QStringLiteral("SELECT * FROM DTIPOBAIRRO"));
  // Names of the salesperson and representative found in the defaults of the current
  // customer/supplier. The result covers only that CODCFO, so it has to be reopened when CliFor
  // moves or when those defaults are saved with other people.
  LookVendas = CfoExtConsulta(
      this, QStringLiteral("LookVendas"),
      QStringLiteral(
          "SELECT B.NOME VENDEDOR, C.NOME REPRESENTANTE, A.CODRPR, A.CODVEN, A.CODCFO FROM FCFODEF A(NOLOCK) "
          "LEFT JOIN TVEN B ON A.CODVEN=B.CODVEN AND A.CODCOLIGADA=B.CODCOLIGADA LEFT JOIN TRPR C ON "
          "A.CODRPR=C.CODRPR AND A.CODCOLIGADA=C.CODCOLIGADA WHERE A.CODCFO=:A AND A.CODCOLIGADA=:B"));
  LookVendas->BeforeOpen = [this](TDataSet*) {
    LookVendas->ParamByName(QStringLiteral("A"))->SetAsString(CfoExtCampo(CliFor, "CODCFO")->AsString());
    LookVendas->ParamByName(QStringLiteral("B"))->SetAsInteger(CurrentCodColigada());
  };

  // These lists belong to another module, which may not exist; CliFor then simply has no such
  // lookup fields.
  if (dmQXSData && dmQXSData->LookEstado) {
    CfoExtLookup(CliFor, "LOOKCODETDPGTO", 40, dmQXSData->LookEstado, "CODETDPGTO", "CODETD", "NOME");
    CfoExtLookup(CliFor, "LOOKCODETDENTREGA", 40, dmQXSData->LookEstado, "CODETDENTREGA", "CODETD", "NOME");
  }
  if (dmQXSData && dmQXSData->LookMoeda)
    CfoExtLookup(CliFor, "LOOKSIMBMOEDAINDEX", 40, dmQXSData->LookMoeda, "SIMBMOEDAINDEX", "SIMBOLO", "DESCRICAO");
  // Both names are matched by CODCFO inside LookVendas, which holds the current customer/supplier
  // only. Other rows of CliFor find no match until they become current and LookVendas is reopened.
  CfoExtLookup(CliFor, "VENDEDOR", 40, LookVendas, "CODCFO", "CODCFO", "VENDEDOR");
  CfoExtLookup(CliFor, "REPRESENTANTE", 40, LookVendas, "CODCFO", "CODCFO", "REPRESENTANTE");

  cRegimeISSEmpresa = new TQXSWorkTable(this);
  cRegimeISSEmpresa->SetName(QStringLiteral("cRegimeISSEmpresa"));
  cRegimeISSEmpresa->FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 1);
  cRegimeISSEmpresa->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 40);
  cRegimeISSEmpresa->SetRecords({"G;Construção Civil", "H;Estimativa", "F;Imune", "C;Isenta ISSQN",
                                 "I;Sociedade Profissional", "L;Incentivo à Cultura", "J;Micro Empresa",
                                 "N;Não se Aplica"});
  cTipoOpCombustivel = new TQXSWorkTable(this);
  cTipoOpCombustivel->SetName(QStringLiteral("cTipoOpCombustivel"));
  cTipoOpCombustivel->FieldDefs()->Add(QStringLiteral("CODIGO"), ftSmallint);
  cTipoOpCombustivel->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 40);
  // The codes D, Y and Z (DOC and the two TED kinds) are tested again in the FORMAPAGAMENTO
  // handler of DadosPgto; a change to them here must be repeated there.
  wtFormaPag =
      CfoExtLista(this, "wtFormaPag", 1, 40,
                  {"D;DOC (Compe)", "T;Crédito em Conta Corrente no mesmo Banco", "C;Cheque Administrativo",
                   "I;Título de Cobrança (Boleto)", "N;Pagamento Eletrônico a Concessionários",
                   "P;Crédito em Conta de Poupança", "R;Ordem de Pagamento à disposição",
                   "X;Crédito em Conta real time", "Y;TED CIP", "Z;TED STR", "A;DARF", "G;GPS", "E;Débito Automático"});
  wtTipoConta = CfoExtLista(this, "wtTipoConta", 2, 50,
                            {"1;Conta Corrente Individual", "2;Conta Poupança Individual",
                             "3;Conta Depósito Judicial/Em Consignação Individual", "11;Conta Corrente Conjunta",
                             "12;Conta Poupança Conjunta", "13;Conta Depósito Judicial/Em Consignação Conjunta"});
  // Called after the queries of contacts, links and allocations have their key handlers, which it
  // wraps.
  CriaLookupsDetalhes();
  cTipoOpCombustivel->SetRecords({"1;Distribuidor", "2;Refinaria", "4;Armazenador", "5;Consumidor Final",
                                  "6;Central Petroquímica", "7;Formulador", "8;Importador", "9;Posto Varejista",
                                  "10;Transportador e Revendedor Retalhista", "11;Usina", "12;Varejista de GLP",
                                  "3;Não se Aplica"});

  // A deletion is written at once instead of waiting for a save. If the write fails, cancelling
  // the cached updates brings the row back to the list, and the exception goes on to the caller.
  CliFor->AfterDelete = [this](TDataSet*) {
    try {
      GravaCliFor();
    } catch (...) {
      CliFor->CancelUpdates();
      throw;
    }
  };
  // Set last, so dmCFOExt() does not hand out a module that is still being built. A second module
  // created later takes the place of the first.
  CfoExtAtual() = this;
}

TdmCFOExt::~TdmCFOExt()
{
  // Only the registered module clears the pointer; destroying an earlier one leaves the newer one
  // reachable.
  if (CfoExtAtual() == this)
    CfoExtAtual() = nullptr;
}

// Gives the list query and, as a side effect, refreshes MascaraCodigo with at most 25 characters
// of the mask. With RespeitaCfoGlobal on and AceitaCfoGlobal off, only the session's company is
// listed; in the other combinations company 0 comes with it.
QString TdmCFOExt::GetSQLCliFor()
{
  QString sql = QStringLiteral(" SELECT * FROM FCFO WHERE ");
  // The parentheses around the OR are needed because the user's restriction is appended with AND.
  // Without them the restriction would bind to the second company test alone and rows of company 0
  // would escape it.
  if (!RespeitaCfoGlobal || ParametrosPecuno()->AceitaCfoGlobal)
    sql += QStringLiteral("(CODCOLIGADA = 0 OR CODCOLIGADA = :CODCOLIGADA)");
  else
    sql += QStringLiteral("CODCOLIGADA = :CODCOLIGADA");
  const QString restricao = RestricaoCliFor();
  if (!restricao.isEmpty())
    sql += QStringLiteral(" AND ") + restricao;
  MascaraCodigo = ParametrosPecuno()->MascaraCliFor.left(25);
  return sql;
}

// Does nothing while LookVendas is closed, since its next opening reads the current names anyway.
void TdmCFOExt::AtualizaNomesVendas()
{
  if (LookVendas->Active()) {
    LookVendas->Close();
    LookVendas->Open();
  }
}

// ---------------------------------------------------------------------------
// Detail datasets and their order

QList<TQXSQuery*> TdmCFOExt::OrdemExclusoes() const
{
  // Order of the deletion pass, with rows that refer to others going first: allocations before the
  // accounting links whose IDCFOCONT they carry, ContatoPT before Contato, and the contacts,
  // payment data and defaults before CliFor. A new detail that refers to another belongs ahead of
  // it here and behind it in OrdemGravacao.
  return {qTrbCfo, qRatDep,   qRatCcu,   CfoRateio, CfoContCredFor, CfoContDebFor, CfoContCredCli, CfoContDebCli,
          CfoDef,  DadosPgto, ContatoPT, Contato,   CliForPT,       CliFor,        qInscST};
}

// Order of the second pass, with the referenced row first: CliFor, then Contato before
// ContatoCompl and ContatoPT, and the four link queries before CfoRateio. GravaCliFor also walks
// this list to release the caches, so a dataset left out of it is neither written nor released
// there; qAnexos is not in it.
QList<TQXSQuery*> TdmCFOExt::OrdemGravacao() const
{
  return {CliFor,         Contato,       DadosPgto,      CfoDef,    CliForCompl, CfoContDebCli,
          CfoContCredCli, CfoContDebFor, CfoContCredFor, CfoRateio, qRatCcu,     qRatDep,
          ContatoCompl,   qTrbCfo,       qInscST,        CliForPT,  ContatoPT};
}

// The details that follow CliFor when it scrolls. Contato stands ahead of ContatoCompl and
// ContatoPT because those two, on opening, filter themselves by the current contact.
QList<TQXSQuery*> TdmCFOExt::Detalhes() const
{
  return {Contato,        DadosPgto, qTrbCfo, qInscST, CfoContDebCli, CfoContCredCli, CfoContDebFor,
          CfoContCredFor, CfoRateio, qRatCcu, qRatDep, CfoDef,        ContatoCompl,   ContatoPT};
}

// ---------------------------------------------------------------------------
// Row events

void TdmCFOExt::MarcaCliFor(const char* Campo)
{
  // Puts CliFor in edit when one of its details changes, so that the detail's change is saved or
  // cancelled together with the main row. Nothing happens if CliFor is already being edited or
  // while PropagaChave rewrites keys.
  if (FPropagando || CfoExtEditando(CliFor))
    return;
  CliFor->Edit();
  // Giving the field its own value makes the row count as changed without altering any data.
  TField* nome = CfoExtCampo(CliFor, Campo);
  nome->SetAsVariant(nome->AsVariant());
}

// The base class sets its handlers first, then this class adds its own captions and rules. The
// details open last, after the captions of CliFor are in place.
void TdmCFOExt::ConfiguraCamposCliFor()
{
  TdmCFO::ConfiguraCamposCliFor();
  CfoExtCampo(CliFor, "TELEX")->DisplayLabel = QStringLiteral("Celular");
  CfoExtCampo(CliFor, "CODCOLCONTAGER")->DisplayLabel = QStringLiteral("Colig. conta gerencial");
  // The type is identified by company and code, and both must be filled when it is mandatory. As
  // the check runs when CODTCF is set, CODCOLTCF has to be assigned before it; in the opposite
  // order the first assignment would be refused.
  CfoExtCampo(CliFor, "CODTCF")->OnValidate = [this](TField*) {
    const TPECXParametros* par = ParametrosPecuno();
    if (par->UsarTipoCliFor && par->TcfObrigatorio &&
        (CfoExtCampo(CliFor, "CODTCF")->AsString().isEmpty() || CfoExtCampo(CliFor, "CODCOLTCF")->IsNull()))
      throw Exception(QStringLiteral("O campo Tipo de Cli/For é obrigatório"));
  };
  if (FConfigurado)
    AplicaConfiguracao();
  AbreDetalhes();
}

void TdmCFOExt::AbreDetalhes()
{
  // While at least one list that shows rows only is registered in this counter, the two queries
  // are not opened, which spares a query per row for data that no window shows.
  if (ListasSemDetalhes > 0)
    return;
  for (TQXSQuery* q : {CfoDef, LookVendas})
    if (!q->Active())
      q->Open();
}

void TdmCFOExt::CliForNewRecord(TDataSet* D)
{
  TdmCFO::CliForNewRecord(D);
  // A default of zero or less means no default, and the field stays as the base class left it.
  if (ParametrosPecuno()->LimiteCreDefault > 0)
    CfoExtCampo(D, "LIMITECREDITO")->SetAsFloat(ParametrosPecuno()->LimiteCreDefault);
  // The new row has a different key, so tributes and state registrations are read again; otherwise
  // those of the row that was current before would remain on display.
  AtualizaTributos();
  if (qInscST && qInscST->Active()) {
    qInscST->Close();
    qInscST->Open();
  }
}

// Splits the rule in two: a filled number is checked by ValidaCgcPreenchido whatever the country,
// and a blank one is refused only for Brazilian addresses where the parameters demand it. A blank
// "J" row passes when CGCObrigatorio is 2, since only the value 1 makes the number mandatory here.
void TdmCFOExt::ValidaCgc(TField* Campo)
{
  const QString cgc = Campo->AsString();
  if (!cgc.trimmed().isEmpty()) {
    ValidaCgcPreenchido(cgc);
    return;
  }
  if (!PaisBrasil(CfoExtCampo(CliFor, "PAIS")->AsString()))
    return;
  const QString pessoa = CfoExtCampo(CliFor, "PESSOAFISOUJUR")->AsString();
  if (pessoa == QLatin1String("J") && ParametrosPecuno()->CGCObrigatorio == 1)
    throw Exception(QStringLiteral("O CNPJ deve ser preenchido (Parâmetro \"CNPJ Obrigatório\" selecionado)."));
  if (pessoa == QLatin1String("F") && ParametrosPecuno()->CPFObrigatorio)
    throw Exception(QStringLiteral("O CPF deve ser preenchido. O parâmetro \"CPF Obrigatório\" está habilitado."));
}

void TdmCFOExt::CliForBeforePost(TDataSet* D)
{
  // The base class goes first, and the tests below read the fields as it leaves them.
  TdmCFO::CliForBeforePost(D);
  const QString pessoa = CfoExtCampo(D, "PESSOAFISOUJUR")->AsString();
  // A false result stops the post. The message then depends only on the category: J gets the CNPJ
  // text and any other value the CPF text.
  if (!IdentificacaoEstrangeira(CfoExtCampo(D, "CGCCFO")->AsString(), CfoExtCampo(D, "CEI")->AsString(), pessoa,
                                CfoExtCampo(D, "PAIS")->AsString())) {
    if (pessoa == QLatin1String("J"))
      throw Exception(QStringLiteral("O CNPJ deve ser preenchido (Parâmetro \"CNPJ Obrigatório\" selecionado)."));
    throw Exception(QStringLiteral("O CPF deve ser preenchido. O parâmetro \"CPF Obrigatório\" está habilitado."));
  }
  // The contributor number is optional; only a filled one has to pass the PIS check.
  const QString nit = CfoExtCampo(D, "CIAUTONOMO")->AsString();
  if (!nit.isEmpty() && !ValidaPIS(nit))
    throw Exception(QStringLiteral("Número do contribuinte inválido."));
}

// Reopens the details that were active so that they read the key of the new current row; closed
// ones stay closed. With a rows-only list registered and no other window sharing it, CfoDef is
// closed and left so, while an active Contato is reopened as usual.
void TdmCFOExt::CliForAfterScroll(TDataSet* D)
{
  TdmCFO::CliForAfterScroll(D);
  QList<TQXSQuery*> reabre = Detalhes();
  reabre << LookVendas;
  for (TQXSQuery* q : reabre)
    if (q && q->Active()) {
      q->Close();
      // a list that shows rows only leaves closed the details the module opens itself
      // while no window holds them
      if (ListasSemDetalhes == 0 || (q != CfoDef && q != LookVendas) || SharedDataSetCount(q) > 0)
        q->Open();
    }
  // Zero means "not read yet": the next new contact or payment row asks the database for the
  // highest identifier of this customer/supplier. Keeping the old counters would continue the
  // numbering of the previous one.
  ProximoIdContato = 0;
  ProximoIdPgto = 0;
}

// Undoes the details along with the main row. ContatoCompl and ContatoPT are passed over in this
// loop.
void TdmCFOExt::CliForAfterCancel(TDataSet* D)
{
  TdmCFO::CliForAfterCancel(D);
  for (TQXSQuery* q : Detalhes())
    if (q && q != ContatoCompl && q != ContatoPT)
      DescartaAlteracoes(q);
  // After a failed save the row has already been posted to the cache and then put back in edit.
  // Cancelling the edit returns only to that posted state, so the cached update must be cancelled
  // as well to get back to the stored values.
  if (CliFor->UpdatesPending())
    CliFor->CancelUpdates();
  // the totals follow the allocations put back
  for (TQXSQuery* q : {qRatCcu, qRatDep})
    if (q->Active())
      TotalizaRateio(q);
}

// ---------------------------------------------------------------------------
// Save

void TdmCFOExt::AtualizaRegistro(TDataSet* D, TUpdateKind Kind, TUpdateAction& Action)
{
  // the dependent rows of a deleted customer/supplier go before it
  if (AplicandoExclusoes && Kind == ukDelete && D == CliFor)
    ExcluiDependentes(CfoExtCampo(D, "CODCOLIGADA")->OldValue().toInt(),
                      CfoExtCampo(D, "CODCFO")->OldValue().toString());
  // The flag tells which of the two passes of AplicaAtualizacoes is running. By this point a
  // CliFor row being deleted has had its dependents removed through its old key values, the ones
  // the database still holds.
  AplicaAtualizacaoNaFase(D, Kind, AplicandoExclusoes, Action);
}

// Details of a new customer/supplier took their key when they were inserted, and the code may have
// changed since. This rewrites them with the final key before anything is saved.
void TdmCFOExt::PropagaChave()
{
  const int coligada = CfoExtCampo(CliFor, "CODCOLIGADA")->AsInteger();
  const QString codigo = CfoExtCampo(CliFor, "CODCFO")->AsString();
  // The edit handlers of the details call MarcaCliFor. Without this flag, CliFor, which has just
  // been posted, would be opened for edit again in the middle of the save.
  FPropagando = true;
  try {
    // Two groups, because the customer/supplier's company sits in different columns: CODCOLIGADA
    // here, and CODCOLCFO in the group below, whose CODCOLIGADA is the session's company and must
    // not be touched.
    for (TQXSQuery* q : {CliForCompl, CliForPT, Contato, ContatoCompl, ContatoPT, DadosPgto, qInscST})
      CfoExtPropaga(q, {{"CODCOLIGADA", coligada}, {"CODCFO", codigo}});
    for (TQXSQuery* q :
         {CfoDef, qTrbCfo, CfoContDebCli, CfoContCredCli, CfoContDebFor, CfoContCredFor, CfoRateio, qRatCcu, qRatDep})
      CfoExtPropaga(q, {{"CODCOLCFO", coligada}, {"CODCFO", codigo}});
  } catch (...) {
    FPropagando = false;
    throw;
  }
  FPropagando = false;
}

// Applies the pending caches in two passes without ending the transaction or clearing the caches;
// GravaCliFor does both. The datasets keep their updates pending between the passes, which is why
// the same one can appear in both lists.
void TdmCFOExt::AplicaAtualizacoes()
{
  // A customer/supplier not yet inserted has no stored details to delete, so the deletion pass is
  // skipped for it.
  const bool nova = CliFor->UpdateStatus() == usInserted;
  try {
    if (!nova) {
      AplicandoExclusoes = true;
      for (TQXSQuery* q : OrdemExclusoes())
        if (q && q->Active() && q->UpdatesPending())
          q->ApplyUpdates();
    }
    // Cleared before the second pass and again in both handlers below, so a failure in the first
    // pass cannot leave later updates treated as deletions.
    AplicandoExclusoes = false;
    for (TQXSQuery* q : OrdemGravacao())
      if (q && q->Active() && q->UpdatesPending())
        q->ApplyUpdates();
  } catch (const EAbort&) {
    // An abort passes through with its own type, so callers can still recognise it as silent; it
    // has to be caught ahead of the general Exception.
    AplicandoExclusoes = false;
    throw;
  } catch (const Exception& e) {
    AplicandoExclusoes = false;
    // Other errors, database ones included, leave as a plain Exception that carries only the
    // message.
    throw Exception(e.Message());
  }
}

// Called with true before a save and with false after it, whether it succeeded or failed. While
// the filters are on, a dataset shows only part of its rows, such as those of the current contact;
// the save has to work on the whole set.
void TdmCFOExt::Filtra(bool Remove)
{
  TQXSQuery* filtrados[3] = {CfoRateio, ContatoCompl, ContatoPT};
  for (int i = 0; i < 3; ++i) {
    TQXSQuery* q = filtrados[i];
    if (!q || !q->Active())
      continue;
    if (Remove) {
      // An empty text records that no filter was on, so the restoring call leaves that dataset
      // unfiltered. The position in FFiltros follows the order of the array above.
      FFiltros[i] = q->Filtered() ? q->Filter() : QString();
      q->SetFiltered(false);
    } else if (!FFiltros[i].isEmpty()) {
      q->SetFilter(FFiltros[i]);
      q->SetFiltered(true);
    }
  }
}

// Saves everything pending: posts CliFor, gives the details of a new row their final key, lifts
// the filters, writes within a transaction and then clears the caches. On failure the caches are
// kept, so the user can correct the data and save again.
void TdmCFOExt::GravaCliFor()
{
  if (CfoExtEditando(CliFor))
    CliFor->Post();
  // Read before writing, since releasing the caches would lose the fact that the row was new.
  const TUpdateStatus status = CliFor->UpdateStatus();
  const bool nova = status == usInserted;
  TDatabase* db = CliFor->Database();
  bool propria = false;
  try {
    if (nova)
      PropagaChave();
    Filtra(true);
    // If the caller already has a transaction open, this method neither commits nor rolls back,
    // and the outcome is left to that caller. The flag stays false until this point, so an error
    // in PropagaChave does not touch a foreign transaction.
    propria = !db->InTransaction();
    if (propria)
      db->StartTransaction();
    AplicaAtualizacoes();
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria && db->InTransaction())
      db->Rollback();
    Filtra(false);
    // Returns a changed or new row to edit, as it was before the save. After a failed deletion the
    // current row is usually an unmodified neighbour, which must not be opened for edit.
    if ((status == usModified || status == usInserted) && !CfoExtEditando(CliFor) && CliFor->Active() &&
        !CliFor->IsEmpty())
      CliFor->Edit();
    throw;
  }
  // the caches go once the rows are in the database
  for (TQXSQuery* q : OrdemGravacao())
    if (q && q->Active() && q->CachedUpdates())
      q->CommitUpdates();
  Filtra(false);
  // Only an insertion records the row as the last customer/supplier.
  if (nova)
    GravaUltimoCliForDoDataSet(CliFor);
}

// ---------------------------------------------------------------------------
// Services of the forms

void TdmCFOExt::ConfiguraCampos()
{
  // Remembers that a form asked for the configuration, so each later opening of CliFor or CfoDef
  // applies it again through AplicaConfiguracao.
  FConfigurado = true;
  AplicaConfiguracao();
}

// Carries the optional fields' parameters over to visibility and captions. It can be called at any
// time, because datasets that are closed are skipped and get their turn when they open.
void TdmCFOExt::AplicaConfiguracao()
{
  const TPECXParametros* par = ParametrosPecuno();
  const auto campo = [](TDataSet* D, const QString& Nome, bool Visivel, const QString& Titulo) {
    if (!D->Active())
      return;
    TField* f = D->FieldByName(Nome);
    f->Visible = Visivel;
    // A null title keeps the present caption, whereas an empty but non-null one would replace it;
    // this is why CODTCF is passed QString().
    if (!Titulo.isNull())
      f->DisplayLabel = Titulo;
  };
  campo(CliFor, QStringLiteral("CODTCF"), par->UsarTipoCliFor, QString());
  // The flags and names are parallel arrays: position 0 goes with the field numbered 1, so alfa[0]
  // and nomeAlfa[0] govern CAMPOALFAOP1.
  const bool alfa[] = {par->UsarAlfaCliFor1, par->UsarAlfaCliFor2, par->UsarAlfaCliFor3};
  const QString nomeAlfa[] = {par->NomeAlfaCliFor1, par->NomeAlfaCliFor2, par->NomeAlfaCliFor3};
  const bool valor[] = {par->UsarValorCliFor1, par->UsarValorCliFor2, par->UsarValorCliFor3};
  const QString nomeValor[] = {par->NomeValorCliFor1, par->NomeValorCliFor2, par->NomeValorCliFor3};
  const bool data[] = {par->UsarDataCliFor1, par->UsarDataCliFor2, par->UsarDataCliFor3};
  const QString nomeData[] = {par->NomeDataClifFor1, par->NomeDataCliFor2, par->NomeDataCliFor3};
  for (int i = 0; i < 3; ++i) {
    campo(CliFor, QStringLiteral("CAMPOALFAOP%1").arg(i + 1), alfa[i], nomeAlfa[i]);
    campo(CliFor, QStringLiteral("VALOROP%1").arg(i + 1), valor[i], nomeValor[i]);
    campo(CliFor, QStringLiteral("DATAOP%1").arg(i + 1), data[i], nomeData[i]);
  }
  const bool tab[] = {par->UsarTabOp1, par->UsarTabOp2, par->UsarTabOp3, par->UsarTabOp4, par->UsarTabOp5};
  const QString nomeTab[] = {par->NomeTabOp1, par->NomeTabOp2, par->NomeTabOp3, par->NomeTabOp4, par->NomeTabOp5};
  for (int i = 0; i < 5; ++i)
    campo(CfoDef, QStringLiteral("CODTB%1PCN").arg(i + 1), tab[i], nomeTab[i]);
}

// Copies the main address over the payment and delivery addresses, replacing what they held. The
// two arguments are the texts of the street and district kinds, used only to work out how much
// room the names have.
void TdmCFOExt::CopiaEndereco(const QString& TipoRua, const QString& TipoBairro)
{
  if (!CfoExtEditando(CliFor))
    CliFor->Edit();
  const auto texto = [this](const char* Nome) { return CfoExtCampo(CliFor, Nome)->AsString(); };
  for (const char* sufixo : {"PGTO", "ENTREGA"}) {
    const QString s = QString::fromLatin1(sufixo);
    // The target's name is the main field's name plus the suffix: RUA with PGTO gives RUAPGTO.
    const auto alvo = [&](const char* Nome) { return CliFor->FieldByName(QString::fromLatin1(Nome) + s); };
    // a street with its kind keeps room for the kind's text
    const auto copiaComTipo = [&](const char* Nome, const char* Tipo, const QString& TextoTipo) {
      TField* destino = alvo(Nome);
      TField* tipo = CfoExtCampo(CliFor, Tipo);
      if (!tipo->IsNull() && !TextoTipo.isEmpty()) {
        // A kind of 7 letters, such as Avenida, in a field of 100 leaves 100 - 7 - 1 = 92
        // characters for the name, the 1 being the separating space. A field without a declared
        // size counts as 100, and a kind longer than the field leaves an empty name instead of a
        // negative length.
        const int largura = destino->Size > 0 ? destino->Size : 100;
        destino->SetAsString(texto(Nome).left(qMax(0, largura - int(TextoTipo.size()) - 1)));
        alvo(Tipo)->SetAsVariant(tipo->AsVariant());
      } else
        destino->SetAsString(texto(Nome));
    };
    copiaComTipo("RUA", "TIPORUA", TipoRua);
    copiaComTipo("BAIRRO", "TIPOBAIRRO", TipoBairro);
    for (const char* c :
         {"NUMERO", "CIDADE", "CEP", "TELEFONE", "IDPAIS", "CODETD", "FAX", "EMAIL", "CONTATO", "CODMUNICIPIO"})
      alvo(c)->SetAsVariant(CfoExtCampo(CliFor, c)->AsVariant());
    // These names do not follow the suffix rule (COMPLEMENTREGA, CAIXAPOSTALPAGAMENTO), so they
    // are chosen one by one.
    CliFor
        ->FieldByName(s == QLatin1String("PGTO") ? QStringLiteral("COMPLEMENTOPGTO") : QStringLiteral("COMPLEMENTREGA"))
        ->SetAsString(texto("COMPLEMENTO"));
    CliFor
        ->FieldByName(s == QLatin1String("PGTO") ? QStringLiteral("CAIXAPOSTALPAGAMENTO")
                                                 : QStringLiteral("CAIXAPOSTALENTREGA"))
        ->SetAsString(texto("CAIXAPOSTAL"));
  }
}

// Runs when the customer/supplier kind changes. Narrowing it to customer (1) or supplier (2)
// deletes the accounting links and allocations of the other side, after a confirmation; any other
// value keeps both sides and asks nothing.
void TdmCFOExt::AlteraPagRec()
{
  ConsistePagRec();
  TField* pagrec = CfoExtCampo(CliFor, "PAGREC");
  const int novo = pagrec->AsInteger();
  // Without a handler to ask the question, nothing is deleted and the new value stays.
  if (!OnPergunta || (novo != 1 && novo != 2))
    return;
  QVariant resposta = novo == 2 ? QStringLiteral(
                                      "O campo CLIENTE/FORNECEDOR está sendo alterado para FORNECEDOR. Os "
                                      "dados da  \\rcontabilidade de Cliente serão excluídos. Deseja "
                                      "alterar assim mesmo?")
                                : QStringLiteral(
                                      "O campo CLIENTE/FORNECEDOR está sendo alterado para CLIENTE. Os dados "
                                      "da  \\rcontabilidade de Fornecedor serão excluídos. Deseja alterar "
                                      "assim mesmo?");
  // The same variable carries the question in and the answer out. If the handler leaves the text
  // untouched, toInt gives 0, which is not mrYes, so the change is undone.
  OnPergunta(this, resposta);
  if (resposta.toInt() != mrYes) {
    pagrec->SetAsInteger(PagRecAnterior);
    return;
  }
  // the accounting links of the side given up
  const int lado = novo == 1 ? 2 : 1;
  // Allocations are deleted ahead of their links. The filter confines the loop to the side given
  // up; without it, the loop would empty the allocations of both sides. The previous filter is put
  // back afterwards.
  if (CfoRateio && CfoRateio->Active()) {
    const QString filtro = CfoRateio->Filter();
    const bool filtrado = CfoRateio->Filtered();
    CfoRateio->SetFilter(QStringLiteral("PAGREC = %1").arg(lado));
    CfoRateio->SetFiltered(true);
    while (!CfoRateio->IsEmpty())
      CfoRateio->Delete();
    CfoRateio->SetFilter(filtro);
    CfoRateio->SetFiltered(filtrado);
  }
  // Each deletion also runs the link's BeforeDelete, which removes the allocations still attached
  // to it. That covers the case where CfoRateio was closed and the block above did nothing.
  for (TQXSQuery* q :
       lado == 2 ? QList<TQXSQuery*>{CfoContCredFor, CfoContDebFor} : QList<TQXSQuery*>{CfoContCredCli, CfoContDebCli})
    if (q && q->Active())
      while (!q->IsEmpty())
        q->Delete();
}

void TdmCFOExt::ConsisteEstado()
{
  if (CfoExtCampo(CliFor, "CODETD")->AsString().isEmpty() && ParametrosPecuno()->EstadoObrig)
    throw Exception(QStringLiteral("O campo Estado é obrigatório."));
}

void TdmCFOExt::ConsisteCodReceita(TDataSet* DataSet, const QString& CodReceita)
{
  if (CodReceita.isEmpty())
    return;
  // The code's category is A for any kind of person, or the one kind it accepts: a code marked J
  // is refused on a row marked F. A code not found in FIRRF gives an empty text, so it is refused
  // for any row whose category is filled.
  const QString pessoa = ExecSQLValor(QStringLiteral("SELECT PESSOAFISOUJUR FROM FIRRF (NOLOCK) WHERE CODRECEITA = :1"),
                                      {CodReceita}, QString())
                             .toString();
  if (pessoa != QLatin1String("A") && pessoa != DataSet->FieldByName(QStringLiteral("PESSOAFISOUJUR"))->AsString())
    throw Exception(
        QStringLiteral("A categoria de Cliente/Fornecedor selecionada não esta coerente com o Código da "
                       "Receita (IRRF) informado."));
}

// Opens the tributes even if they were closed, so the key of the current CliFor row is read anew.
void TdmCFOExt::AtualizaTributos()
{
  if (!qTrbCfo)
    return;
  qTrbCfo->Close();
  qTrbCfo->Open();
}

// ---------------------------------------------------------------------------

void RegistraCliFor()
{
  // The creator lets the module be made from its class name. The service lets other parts request
  // a refresh after a company change, and does nothing if no module exists.
  RegisterModuleCreator(QStringLiteral("TdmCFOExt"), [](QObject* Owner) { return new TdmCFOExt(Owner); });
  RegisterModuleService(ServicoModulo::AtualizaConsultaCFOExt, [](const QVariantList&) {
    if (TdmCFOExt* dm = dmCFOExt())
      dm->Prepara();
    return QVariant();
  });
}

// ---------------------------------------------------------------------------
// Contacts, payment data, tributes and state registrations

QStringList TdmCFOExt::ColunasContato()
{
  // The non-key columns of FCFOCONTATO handed to its update object. The three key columns are
  // passed separately where UpdateContato is created.
  return {"NOME",
          "EMAIL",
          "TELEFONE",
          "RAMAL",
          "FAX",
          "FUNCAO",
          "OBSERVACAO",
          "CODUSUARIO",
          "RUA",
          "NUMERO",
          "COMPLEMENTO",
          "BAIRRO",
          "CIDADE",
          "CODETD",
          "CEP",
          "PAIS",
          "CODMUNICIPIO",
          "LOCALIDADE",
          "USUARIOALTERACAO",
          "DATAALTERACAO",
          "ATIVO",
          "DATANASCIMENTO",
          "DEFAUTPARAEMAIL",
          "CODAPLIC"};
}

// Creates the contact group, payment data, tributes and state registrations. The local lambdas are
// copied into the handlers, which run long after this method has returned, so whatever they need
// is captured by value or through the module.
void TdmCFOExt::CriaContatosEPagamentos(const TUpdateRecordEvent& Atualiza)
{
  const auto chaveCliFor = [this](TQXSQuery* q, bool ColCfo) { CfoExtChave(q, CliFor, ColCfo); };
  // the highest identifier stored for the customer/supplier
  const auto maiorId = [this](const char* Coluna, const char* Tabela) {
    return ExecSQLValorDB(CliFor->Database(),
                          QStringLiteral("SELECT MAX(%1) FROM %2 WHERE CODCOLIGADA = :1 AND CODCFO = :2")
                              .arg(QLatin1String(Coluna), QLatin1String(Tabela)),
                          {CfoExtCampo(CliFor, "CODCOLIGADA")->AsInteger(), CfoExtCampo(CliFor, "CODCFO")->AsString()},
                          0)
        .toInt();
  };
  const auto chaveNova = [this](TDataSet* D) {
    CfoExtCampo(D, "CODCOLIGADA")->SetAsInteger(CfoExtCampo(CliFor, "CODCOLIGADA")->AsInteger());
    CfoExtCampo(D, "CODCFO")->SetAsString(CfoExtCampo(CliFor, "CODCFO")->AsString());
  };
  // Contacts that carry another application's code can be neither changed nor deleted here; a
  // blank code counts as free.
  const auto origem = [](TDataSet* D) {
    const QString aplic = CfoExtCampo(D, "CODAPLIC")->AsString();
    if (!aplic.isEmpty() && aplic != QXSApplication()->GetCodSistema())
      throw Exception(QStringLiteral("Contatos incluídos por outros aplicativos não podem ser alterados."));
  };

  Contato =
      CfoExtConsulta(this, QStringLiteral("Contato"),
                     QStringLiteral("SELECT * FROM FCFOCONTATO WHERE CODCOLIGADA = :CODCOLIGADA AND CODCFO = :CODCFO"));
  Contato->SetCachedUpdates(true);
  UpdateContato = PcnAtualizacao(this, "UpdateContato", QStringLiteral("FCFOCONTATO"),
                                 {"CODCOLIGADA", "CODCFO", "IDCONTATO"}, ColunasContato());
  Contato->SetUpdateObject(UpdateContato);
  Contato->OnUpdateRecord = Atualiza;
  chaveCliFor(Contato, false);
  Contato->OnNewRecord = [this, chaveNova, maiorId](TDataSet* D) {
    chaveNova(D);
    // The database is asked once and the counter goes on from there, because contacts inserted
    // earlier are still in the cache. With 7 as the highest stored identifier, two new contacts
    // get 8 and 9; with no stored contact, the first gets 1.
    if (ProximoIdContato == 0)
      ProximoIdContato = maiorId("IDCONTATO", "FCFOCONTATO");
    CfoExtCampo(D, "IDCONTATO")->SetAsInteger(++ProximoIdContato);
    CfoExtCampo(D, "ATIVO")->SetAsInteger(1);
    CfoExtCampo(D, "CODAPLIC")->SetAsString(QXSApplication()->GetCodSistema());
  };
  Contato->BeforePost = [this, origem](TDataSet* D) {
    CfoExtCampo(D, "DATAALTERACAO")->SetAsDateTime(QXSApplication()->GetDataBase().startOfDay());
    CfoExtCampo(D, "USUARIOALTERACAO")->SetAsString(QXSApplication()->GetCodUsuario());
    // The trimmed name must contain a space: "Maria" is refused, even with blanks around it, and
    // "Maria Silva" is accepted.
    const QString nome = CfoExtCampo(D, "NOME")->AsString().trimmed();
    if (!nome.contains(u' '))
      throw Exception(QStringLiteral("É necessário se cadastrar um sobrenome para o contato."));
    // Unless the parameter permits equal names, the same name stored under another IDCONTATO of
    // this customer/supplier blocks the post. Leaving out the contact's own identifier allows an
    // existing contact to be edited without clashing with itself.
    if (!ParametrosPecuno()->PermitirNomeContatoIgual &&
        !ExecSQLValorDB(CliFor->Database(),
                        QStringLiteral("SELECT IDCONTATO FROM FCFOCONTATO (NOLOCK) WHERE CODCOLIGADA =:1 AND CODCFO "
                                       "=:2 AND IDCONTATO <> :3 AND NOME = :4"),
                        {CfoExtCampo(D, "CODCOLIGADA")->AsInteger(), CfoExtCampo(D, "CODCFO")->AsString(),
                         CfoExtCampo(D, "IDCONTATO")->AsInteger(), CfoExtCampo(D, "NOME")->AsString()},
                        QVariant())
             .isNull())
      throw Exception(QStringLiteral("O contato \"%1\" já está cadastrado.").arg(CfoExtCampo(D, "NOME")->AsString()));
    origem(D);
  };
  Contato->AfterDelete = [this](TDataSet*) { MarcaCliFor(); };
  Contato->AfterOpen = [](TDataSet* D) {
    // Typed text is formatted according to the contact's own country: 01310100 becomes 01310-100
    // for Brazil. Emptying the box stores null instead of an empty text.
    CfoExtCampo(D, "CEP")->OnSetText = [D](TField* F, const QString& Texto) {
      if (Texto.isEmpty())
        F->Clear();
      else
        F->SetAsString(FormataCEP(Texto, CfoExtCampo(D, "PAIS")->AsString()));
    };
  };
  Contato->OnCalcFields = [this](TDataSet* D) {
    if (CalculoCompl)
      CalculoCompl->CalculaCampos(D, {CfoExtCampo(D, "CODCOLIGADA")->AsVariant(), CfoExtCampo(D, "CODCFO")->AsVariant(),
                                      CfoExtCampo(D, "IDCONTATO")->AsVariant()});
  };

  // complementary fields and Portuguese data of the contacts: the rows of every contact,
  // filtered to the current one
  ContatoCompl =
      CfoExtConsulta(this, QStringLiteral("ContatoCompl"),
                     QStringLiteral(
                         "SELECT * FROM FCFOCONTATOCOMPL WHERE CODCOLIGADA = :CODCOLIGADA AND CODCFO = :CODCFO"));
  // This query has no update object, so it is opened live to be able to write its changes,
  // whatever complementary columns the table has.
  ContatoCompl->RequestLive = true;
  ContatoCompl->SetCachedUpdates(true);
  ContatoPT = CfoExtConsulta(this, QStringLiteral("ContatoPT"),
                             QStringLiteral(
                                 "SELECT * FROM FCFOCONTATOPT WHERE CODCOLIGADA = :CODCOLIGADA AND CODCFO = :CODCFO"));
  ContatoPT->SetCachedUpdates(true);
  UpdateContatoPT = PcnAtualizacao(this, "UpdateContatoPT", QStringLiteral("FCFOCONTATOPT"),
                                   {"CODCOLIGADA", "CODCFO", "IDCONTATO"}, {"CODFREGUESIA", "CODPOSTAL"});
  ContatoPT->SetUpdateObject(UpdateContatoPT);
  ContatoPT->OnUpdateRecord = Atualiza;
  // Narrows a satellite to the current contact. While Contato is closed or its identifier is null,
  // the filter is switched off and the rows of the whole customer/supplier are visible.
  const auto filtraContato = [this](TQXSQuery* Q) {
    if (!Q->Active())
      return;
    const bool comId = Contato->Active() && !CfoExtCampo(Contato, "IDCONTATO")->IsNull();
    Q->SetFilter(comId ? QStringLiteral("IDCONTATO = %1").arg(CfoExtCampo(Contato, "IDCONTATO")->AsInteger())
                       : QString());
    Q->SetFiltered(comId);
  };
  // Shared by several handlers that outlive this method, hence the shared pointer. It is true
  // while a contact is being deleted.
  auto excluindo = std::make_shared<bool>(false);
  // Changing a satellite puts its contact in edit, which leads to CliFor being marked when the
  // contact is posted. During the contact's deletion this must not happen, since the satellites'
  // own deletions would try to edit the very row that is going away.
  const auto editaContato = [this, excluindo](TDataSet*) {
    if (!*excluindo && Contato->Active() && !CfoExtEditando(Contato))
      Contato->Edit();
  };
  for (TQXSQuery* q : {ContatoCompl, ContatoPT}) {
    CfoExtChave(q, CliFor, false);
    q->AfterOpen = [q, filtraContato](TDataSet*) { filtraContato(q); };
    q->OnNewRecord = [this](TDataSet* D) {
      CfoExtCampo(D, "CODCOLIGADA")->SetAsInteger(CfoExtCampo(Contato, "CODCOLIGADA")->AsInteger());
      CfoExtCampo(D, "CODCFO")->SetAsString(CfoExtCampo(Contato, "CODCFO")->AsString());
      CfoExtCampo(D, "IDCONTATO")->SetAsInteger(CfoExtCampo(Contato, "IDCONTATO")->AsInteger());
    };
    q->BeforeInsert = editaContato;
    q->BeforeEdit = editaContato;
    q->BeforeDelete = editaContato;
    // A row still being typed is dropped when the satellite closes, for instance when CliFor
    // scrolls.
    q->BeforeClose = [](TDataSet* D) {
      if (CfoExtEditando(D))
        D->Cancel();
    };
  }
  // Gives a new contact its complementary row, filled with the defaults the company registered.
  // The key comes from the satellite's OnNewRecord, which relies on Contato having received its
  // identifier already.
  Contato->AfterInsert = [this, filtraContato](TDataSet*) {
    if (!ContatoCompl->Active())
      return;
    // The filter may still name the contact that was current before, so it is lifted for the
    // insertion and set again at the end for the new one.
    ContatoCompl->SetFiltered(false);
    ContatoCompl->Insert();
    bool algum = false;
    ForEachSQLRecord(QStringLiteral("SELECT NOMECOLUNA, VALORDEFAULT FROM GDEFCOMPL (NOLOCK) WHERE CODCOLIGADA = :1 "
                                    "AND APLICACAO = 'F' AND TABDADOS = 'FCFOCONTATOCOMPL'"),
                     {CurrentCodColigada()}, [&](TDataSet* D) {
                       const QString valor = D->Fields(1)->AsString();
                       if (valor.isEmpty())
                         return;
                       algum = true;
                       // A default may name a column the table does not have; it is ignored. It
                       // has still set algum, so the row is posted with its key.
                       if (TField* f = ContatoCompl->FindField(D->Fields(0)->AsString().trimmed()))
                         f->SetAsString(valor);
                     });
    // Without any filled default the insertion is cancelled, so no complementary row is created
    // that holds nothing but a key.
    if (algum)
      ContatoCompl->Post();
    else
      ContatoCompl->Cancel();
    filtraContato(ContatoCompl);
  };
  // Satellite rows still in edit are posted with their contact, so a save made right afterwards
  // finds them in the cache.
  Contato->AfterPost = [this](TDataSet*) {
    MarcaCliFor();
    for (TQXSQuery* q : {ContatoCompl, ContatoPT})
      if (q->Active() && CfoExtEditando(q))
        q->Post();
  };
  Contato->AfterCancel = [this](TDataSet*) {
    for (TQXSQuery* q : {ContatoCompl, ContatoPT})
      if (q->Active() && CfoExtEditando(q))
        q->Cancel();
  };
  Contato->AfterScroll = [filtraContato, this](TDataSet*) {
    filtraContato(ContatoCompl);
    filtraContato(ContatoPT);
  };
  // the contact's complementary fields and Portuguese data are deleted with it
  Contato->BeforeDelete = [this, origem, filtraContato, excluindo](TDataSet* D) {
    origem(D);
    *excluindo = true;
    try {
      for (TQXSQuery* q : {ContatoCompl, ContatoPT})
        if (q->Active() && !q->IsEmpty()) {
          // Applied again before the loop, which deletes until nothing is visible: without the
          // filter it would also remove the rows of the other contacts.
          filtraContato(q);
          while (!q->IsEmpty())
            q->Delete();
        }
    } catch (...) {
      *excluindo = false;
      throw;
    }
    *excluindo = false;
  };

  DadosPgto =
      CfoExtConsulta(this, QStringLiteral("DadosPgto"),
                     QStringLiteral("SELECT * FROM FDADOSPGTO WHERE CODCOLIGADA = :CODCOLIGADA AND CODCFO = :CODCFO"));
  DadosPgto->SetCachedUpdates(true);
  UpdateDadosPgto =
      PcnAtualizacao(this, "UpdateDadosPgto", QStringLiteral("FDADOSPGTO"), {"CODCOLIGADA", "CODCFO", "IDPGTO"},
                     {"DESCRICAO", "FORMAPAGAMENTO", "ATIVO", "NUMEROBANCO", "CODIGOAGENCIA", "DIGITOAGENCIA",
                      "CONTACORRENTE", "DIGITOCONTA", "NOMEAGENCIA", "CEPAGENCIA", "CAMARACOMPENSACAO", "TIPOCONTA",
                      "TIPODOC", "CODFINALIDADE", "FAVORECIDO", "CGCFAVORECIDO"});
  DadosPgto->SetUpdateObject(UpdateDadosPgto);
  DadosPgto->OnUpdateRecord = Atualiza;
  chaveCliFor(DadosPgto, false);
  // Keeps the identifier locked except during an insertion, when OnNewRecord has to write it.
  // BeforeInsert unlocks the field, and posting or cancelling locks it again.
  const auto idPgto = [this](bool Leitura) {
    if (DadosPgto->Active())
      CfoExtCampo(DadosPgto, "IDPGTO")->ReadOnly = Leitura;
  };
  DadosPgto->AfterOpen = [idPgto](TDataSet* D) {
    idPgto(true);
    CfoExtCampo(D, "FORMAPAGAMENTO")->OnChange = [D](TField* F) {
      // DOC kind and purpose belong to DOC and TED transfers only
      const QString forma = F->AsString();
      const bool transferencia =
          forma == QLatin1String("D") || forma == QLatin1String("Y") || forma == QLatin1String("Z");
      for (const char* c : {"TIPODOC", "CODFINALIDADE"}) {
        TField* f = CfoExtCampo(D, c);
        // Unlocked before clearing, because a field left read-only by an earlier choice could not
        // be changed. Going from Z to C clears both fields and locks them; going back to Z only
        // unlocks them, still empty.
        f->ReadOnly = false;
        if (!transferencia) {
          f->Clear();
          f->ReadOnly = true;
        }
      }
    };
  };
  DadosPgto->BeforeInsert = [this, idPgto](TDataSet*) {
    MarcaCliFor();
    idPgto(false);
  };
  DadosPgto->BeforeEdit = [this, idPgto](TDataSet*) {
    MarcaCliFor();
    idPgto(true);
  };
  DadosPgto->OnNewRecord = [this, chaveNova, maiorId](TDataSet* D) {
    chaveNova(D);
    CfoExtCampo(D, "FAVORECIDO")->SetAsString(CfoExtCampo(CliFor, "NOME")->AsString());
    CfoExtCampo(D, "ATIVO")->SetAsInteger(1);
    const QString cgc = CfoExtCampo(CliFor, "CGCCFO")->AsString();
    // The number is suggested as the payee's only if it is a valid CNPJ or CPF. A foreign one
    // would be refused by BeforePost, which accepts either a blank or a valid number.
    if (ValidaCNPJ(cgc) || ValidaCPF(cgc))
      CfoExtCampo(D, "CGCFAVORECIDO")->SetAsString(cgc);
    if (ProximoIdPgto == 0)
      ProximoIdPgto = maiorId("IDPGTO", "FDADOSPGTO");
    CfoExtCampo(D, "IDPGTO")->SetAsInteger(++ProximoIdPgto);
  };
  DadosPgto->BeforePost = [](TDataSet* D) {
    const QString cgc = CfoExtCampo(D, "CGCFAVORECIDO")->AsString();
    if (!cgc.isEmpty() && !ValidaCNPJ(cgc) && !ValidaCPF(cgc))
      throw Exception(QStringLiteral("Valor inválido de CNPJ"));
  };
  DadosPgto->AfterPost = [idPgto](TDataSet*) { idPgto(true); };
  DadosPgto->AfterCancel = [this, idPgto](TDataSet*) {
    idPgto(true);
    MarcaCliFor();
  };
  DadosPgto->AfterDelete = [this](TDataSet*) { MarcaCliFor(); };

  qTrbCfo = CfoExtConsulta(
      this, QStringLiteral("qTrbCfo"),
      QStringLiteral("SELECT FTRBCFO.*, DTRIBUTO.DESCRICAO, DTRIBUTO.ALIQUOTA, DTRIBUTO.CODRECEITA FROM FTRBCFO, "
                     "DTRIBUTO WHERE FTRBCFO.CODCOLIGADA = DTRIBUTO.CODCOLIGADA AND FTRBCFO.CODTRB = DTRIBUTO.CODTRB "
                     "AND FTRBCFO.CODCOLIGADA = :CODCOLIGADA AND FTRBCFO.CODCFO = :CODCFO AND FTRBCFO.CODCOLCFO = "
                     ":CODCOLCFO"));
  qTrbCfo->SetCachedUpdates(true);
  UpdateTrbCfo = PcnAtualizacao(this, "UpdateTrbCfo", QStringLiteral("FTRBCFO"),
                                {"CODCOLIGADA", "CODCFO", "CODTRB", "CODCOLCFO"}, {});
  // Written by hand because the table has only key columns to update: the new key goes in SET and
  // the old one in WHERE. The description, rate and revenue code shown come from DTRIBUTO and are
  // not written.
  UpdateTrbCfo->ModifySQL = QStringList{
      QStringLiteral("UPDATE FTRBCFO SET CODCOLIGADA = :CODCOLIGADA, CODCFO = :CODCFO, CODTRB = :CODTRB, CODCOLCFO = "
                     ":CODCOLCFO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODCFO = :OLD_CODCFO AND CODTRB = "
                     ":OLD_CODTRB AND CODCOLCFO = :OLD_CODCOLCFO")};
  qTrbCfo->SetUpdateObject(UpdateTrbCfo);
  qTrbCfo->OnUpdateRecord = Atualiza;
  chaveCliFor(qTrbCfo, true);
  // The tribute belongs to the session's company, while CODCOLCFO holds the customer/supplier's:
  // with session 1 and a shared row of company 0, the values are 1 and 0.
  qTrbCfo->OnNewRecord = [this](TDataSet* D) {
    CfoExtCampo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    CfoExtCampo(D, "CODCFO")->SetAsString(CfoExtCampo(CliFor, "CODCFO")->AsString());
    CfoExtCampo(D, "CODCOLCFO")->SetAsInteger(CfoExtCampo(CliFor, "CODCOLIGADA")->AsInteger());
  };
  qTrbCfo->AfterOpen = [](TDataSet* D) { FormataCamposValor(D, ParametrosPecuno()->NumCasasDecimais); };
  qTrbCfo->BeforeInsert = [this](TDataSet*) { MarcaCliFor(); };
  qTrbCfo->AfterDelete = [this](TDataSet*) { MarcaCliFor(); };

  qInscST = CfoExtConsulta(this, QStringLiteral("qInscST"),
                           QStringLiteral("SELECT CODCOLIGADA, CODCFO, CODETD, INSCRESTADUALST FROM FCFOINSCST WHERE "
                                          "CODCOLIGADA = :CODCOLIGADA AND CODCFO = :CODCFO ORDER BY CODETD"));
  qInscST->SetCachedUpdates(true);
  // The state is part of the key, so a customer/supplier has one registration per state.
  UpdateInscST = PcnAtualizacao(this, "UpdateInscST", QStringLiteral("FCFOINSCST"), {"CODCOLIGADA", "CODCFO", "CODETD"},
                                {"INSCRESTADUALST"});
  qInscST->SetUpdateObject(UpdateInscST);
  qInscST->OnUpdateRecord = Atualiza;
  chaveCliFor(qInscST, false);
  qInscST->OnNewRecord = chaveNova;
  qInscST->BeforeInsert = [this](TDataSet*) { MarcaCliFor("NOMEFANTASIA"); };
  qInscST->AfterDelete = [this](TDataSet*) { MarcaCliFor("NOMEFANTASIA"); };
}

// ---------------------------------------------------------------------------
// Accounting links and allocations

void TdmCFOExt::CriaVinculosContabeis(const TUpdateRecordEvent& Atualiza)
{
  // Common start of a new link or allocation: owned by the session's company and pointing to the
  // customer/supplier through CODCOLCFO and CODCFO.
  const auto novoDaColigada = [this](TDataSet* D) {
    CfoExtCampo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    CfoExtCampo(D, "CODCOLCFO")->SetAsInteger(CfoExtCampo(CliFor, "CODCOLIGADA")->AsInteger());
    CfoExtCampo(D, "CODCFO")->SetAsString(CfoExtCampo(CliFor, "CODCFO")->AsString());
  };
  const auto marca = [this](TDataSet*) { MarcaCliFor(); };

  CfoRateio = CfoExtConsulta(this, QStringLiteral("CfoRateio"),
                             QStringLiteral("SELECT * FROM FCFORAT WHERE CODCOLIGADA = :CODCOLIGADA AND CODCOLCFO = "
                                            ":CODCOLCFO AND CODCFO = :CODCFO"));
  CfoRateio->SetCachedUpdates(true);
  UpdateRateio = PcnAtualizacao(this, "UpdateRateio", QStringLiteral("FCFORAT"),
                                {"CODCOLIGADA", "IDCFOCONT", "CODCOLCONTAGER", "CODCONTAGER"},
                                {"CODCOLCFO", "CODCFO", "TIPO", "PAGREC", "CODCOLCONTA", "CODCONTA", "PERCENTUAL"});
  // The management account is part of the key and can be edited, so its new value is assigned
  // while the row is found by the old one. Changing account 3.1 to 3.2 sets CODCONTAGER to 3.2
  // where it is still 3.1.
  UpdateRateio->ModifySQL = QStringList{
      QStringLiteral("UPDATE FCFORAT SET CODCOLCFO = :CODCOLCFO, CODCFO = :CODCFO, TIPO = :TIPO, PAGREC = :PAGREC, "
                     "CODCOLCONTA = :CODCOLCONTA, CODCONTA = :CODCONTA, CODCOLCONTAGER = :CODCOLCONTAGER, CODCONTAGER "
                     "= :CODCONTAGER, PERCENTUAL = :PERCENTUAL WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDCFOCONT = "
                     ":OLD_IDCFOCONT AND CODCOLCONTAGER = :OLD_CODCOLCONTAGER AND CODCONTAGER = :OLD_CODCONTAGER")};
  CfoRateio->SetUpdateObject(UpdateRateio);
  CfoRateio->OnUpdateRecord = Atualiza;
  CfoExtChave(CfoRateio, CliFor, true);
  CfoRateio->OnNewRecord = [this, novoDaColigada](TDataSet* D) {
    novoDaColigada(D);
    // Whoever shows the allocations puts the side in Tag, 1 for customer and 2 for supplier. With
    // any other Tag, PAGREC is left for the caller to fill.
    if (CfoRateio->Tag == 1 || CfoRateio->Tag == 2)
      CfoExtCampo(D, "PAGREC")->SetAsInteger(static_cast<int>(CfoRateio->Tag));
  };
  CfoRateio->BeforePost = marca;
  CfoRateio->AfterDelete = marca;

  // Describes one of the four views of FCFOCONT, split by TIPO and PAGREC. Conjunto points to the
  // module's member that receives the query. The numbers serve both the WHERE clause and the
  // values of new rows; were they to differ, an inserted link would turn up in another view when
  // reopened.
  struct TVinculo {
    TQXSQuery** Conjunto;
    const char* Nome;
    int Tipo;
    int PagRec;
  };
  const TVinculo vinculos[] = {{&CfoContDebCli, "CfoContDebCli", 1, 1},
                               {&CfoContCredCli, "CfoContCredCli", 2, 1},
                               {&CfoContDebFor, "CfoContDebFor", 1, 2},
                               {&CfoContCredFor, "CfoContCredFor", 2, 2}};
  for (const TVinculo& v : vinculos) {
    TQXSQuery* q = CfoExtConsulta(
        this, QString::fromLatin1(v.Nome),
        QStringLiteral("SELECT * FROM FCFOCONT WHERE CODCOLIGADA = :CODCOLIGADA AND CODCOLCFO = :CODCOLCFO AND CODCFO "
                       "= :CODCFO AND TIPO = %1 AND PAGREC = %2")
            .arg(v.Tipo)
            .arg(v.PagRec));
    *v.Conjunto = q;
    q->SetCachedUpdates(true);
    // Each update object is owned by its own query, so the four can bear the same name.
    TUpdateSQL* u =
        PcnAtualizacao(q, "UpdateCfoCont", QStringLiteral("FCFOCONT"), {"CODCOLIGADA", "IDCFOCONT"},
                       {"CODCOLCFO", "CODCFO", "TIPO", "PAGREC", "PERCENTUAL", "CODFILIAL", "CODDEPARTAMENTO",
                        "CODCCUSTO", "CODHISTP", "COMPLHISTORICO", "CODCOLCONTA", "CODCONTA", "CLASSCONTA"});
    q->SetUpdateObject(u);
    q->OnUpdateRecord = Atualiza;
    CfoExtChave(q, CliFor, true);
    // The description v is captured by value, since the local array is gone by the time a row is
    // inserted.
    q->OnNewRecord = [this, novoDaColigada, v](TDataSet* D) {
      novoDaColigada(D);
      // The identifier is taken at insertion and not at the save, so allocations can refer to the
      // link while both are still in the cache.
      CfoExtCampo(D, "IDCFOCONT")
          ->SetAsInteger(QXSAutoInc()->NextGlobalValueSistema(QStringLiteral("IDCFOCONT"), QStringLiteral("F")));
      // The branch of the customer/supplier's defaults is suggested when those defaults are
      // loaded; the percentage starts at 100, a single link taking the whole value.
      if (CfoDef->Active() && !CfoDef->IsEmpty())
        CfoExtCampo(D, "CODFILIAL")->SetAsVariant(CfoExtCampo(CfoDef, "CODFILIAL")->AsVariant());
      CfoExtCampo(D, "TIPO")->SetAsInteger(v.Tipo);
      CfoExtCampo(D, "PAGREC")->SetAsInteger(v.PagRec);
      CfoExtCampo(D, "PERCENTUAL")->SetAsFloat(100);
    };
    q->AfterOpen = [](TDataSet* D) {
      CfoExtCampo(D, "CODCONTA")->OnValidate = [](TField* F) {
        if (F->AsString().isEmpty())
          throw Exception(QStringLiteral("O campo Conta Contábil é obrigatório."));
      };
      CfoExtCampo(D, "PERCENTUAL")->OnValidate = [](TField* F) {
        if (F->IsNull())
          throw Exception(QStringLiteral("O campo Percentual é obrigatório."));
      };
    };
    // Repeats the rules of the field handlers, because those run only when a value is set; a field
    // the user never touched is caught here. Optional codes left blank are then turned into null.
    q->BeforePost = [](TDataSet* D) {
      if (CfoExtCampo(D, "CODCONTA")->AsString().isEmpty())
        throw Exception(QStringLiteral("O campo Conta Contábil é obrigatório."));
      if (CfoExtCampo(D, "PERCENTUAL")->IsNull())
        throw Exception(QStringLiteral("O campo Percentual é obrigatório."));
      for (const char* c : {"CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO", "CODHISTP"})
        if (CfoExtCampo(D, c)->AsString().isEmpty())
          CfoExtCampo(D, c)->Clear();
    };
    q->AfterPost = marca;
    q->AfterDelete = marca;
    // the link's management allocations go with it
    q->BeforeDelete = [this](TDataSet* D) {
      // The allocations must be open for the rows of this link to be found, so they are opened if
      // necessary. The deletions stay in the cache and reach the database ahead of the link's own,
      // as OrdemExclusoes lists CfoRateio first.
      if (!CfoRateio->Active())
        CfoRateio->Open();
      const QString filtro = CfoRateio->Filter();
      const bool filtrado = CfoRateio->Filtered();
      // Side, type and identifier together single out the allocations of this link, so the loop
      // cannot reach those of the others.
      CfoRateio->SetFilter(QStringLiteral("PAGREC = %1 AND TIPO = %2 AND IDCFOCONT = %3")
                               .arg(CfoExtCampo(D, "PAGREC")->AsInteger())
                               .arg(CfoExtCampo(D, "TIPO")->AsInteger())
                               .arg(CfoExtCampo(D, "IDCFOCONT")->AsInteger()));
      CfoRateio->SetFiltered(true);
      while (!CfoRateio->IsEmpty())
        CfoRateio->Delete();
      CfoRateio->SetFilter(filtro);
      CfoRateio->SetFiltered(filtrado);
    };
  }

  // allocations to cost centres and departments, numbered by counters of the company
  struct TRateio {
    TQXSQuery** Conjunto;
    TUpdateSQL** Atualizacao;
    const char* Nome;
    const char* NomeAtualizacao;
    const char* Tabela;
    const char* Id;
    QString SQL;
    QStringList Colunas;
    // The parameters of SQLNome are positional: the session's company is :1 and the fields of
    // ChaveNome follow in their order. For departments that makes CODDEPARTAMENTO :2 and CODFILIAL
    // :3, so the list and the text must be changed together.
    QString SQLNome;
    QStringList ChaveNome;
  };
  const TRateio rateios[] = {
      {&qRatCcu,
       &usRatCCu,
       "qRatCcu",
       "usRatCCu",
       "FCFORATCCU",
       "IDCFORATCCU",
       QStringLiteral("SELECT FCFORATCCU.*, GCCUSTO.NOME FROM FCFORATCCU, GCCUSTO WHERE FCFORATCCU.CODCOLIGADA = "
                      ":CODCOLIGADA AND FCFORATCCU.CODCOLCFO = :CODCOLCFO AND FCFORATCCU.CODCFO = :CODCFO AND "
                      "FCFORATCCU.CODCOLIGADA = GCCUSTO.CODCOLIGADA AND FCFORATCCU.CODCCUSTO = GCCUSTO.CODCCUSTO"),
       {"CODCFO", "CODCOLCFO", "CODCCUSTO", "PERCENTUAL", "HISTORICO"},
       QStringLiteral("SELECT NOME FROM GCCUSTO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2 "),
       {"CODCCUSTO"}},
      {&qRatDep,
       &usRatDep,
       "qRatDep",
       "usRatDep",
       "FCFORATDEP",
       "IDCFORATDEP",
       QStringLiteral("SELECT FCFORATDEP.*, GDEPTO.NOME FROM FCFORATDEP, GDEPTO WHERE FCFORATDEP.CODCOLIGADA = "
                      ":CODCOLIGADA AND FCFORATDEP.CODCFO = :CODCFO AND FCFORATDEP.CODCOLCFO = :CODCOLCFO AND "
                      "FCFORATDEP.CODCOLIGADA = GDEPTO.CODCOLIGADA AND FCFORATDEP.CODFILIAL = GDEPTO.CODFILIAL AND "
                      "FCFORATDEP.CODDEPARTAMENTO = GDEPTO.CODDEPARTAMENTO"),
       {"CODCFO", "CODCOLCFO", "CODFILIAL", "CODDEPARTAMENTO", "PERCENTUAL"},
       QStringLiteral(
           "SELECT NOME FROM GDEPTO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODDEPARTAMENTO = :2 AND CODFILIAL = :3 "),
       {"CODDEPARTAMENTO", "CODFILIAL"}},
  };
  // Creates a one-row in-memory table with the sum and what is left to reach 100, starting at 0
  // and 100, plus the data source that shows it. The source's name swaps the leading wt for ds.
  const auto total = [this](const char* Nome, TDataSource*& Fonte) {
    auto* t = new TQXSWorkTable(this);
    t->SetName(QString::fromLatin1(Nome));
    t->FieldDefs()->Add(QStringLiteral("Total"), ftCurrency);
    t->FieldDefs()->Add(QStringLiteral("Diferenca"), ftCurrency);
    t->SetRecords({QStringLiteral("0;100")});
    Fonte = new TDataSource(this);
    Fonte->setObjectName(QStringLiteral("ds") + QString::fromLatin1(Nome).mid(2));
    Fonte->SetDataSet(t);
    return t;
  };
  wtTotalRatCcu = total("wtTotalRatCCu", dsTotalRatCCu);
  // Renamed only after its source was created, so the source keeps the name dsTotalRatCCu.
  wtTotalRatCcu->SetName(QStringLiteral("wtTotalRatCcu"));
  wtTotalRatDep = total("wtTotalRatDep", dsTotalRatDep);
  for (const TRateio& r : rateios) {
    TQXSQuery* q = CfoExtConsulta(this, QString::fromLatin1(r.Nome), r.SQL);
    *r.Conjunto = q;
    q->SetCachedUpdates(true);
    *r.Atualizacao = PcnAtualizacao(this, r.NomeAtualizacao, QString::fromLatin1(r.Tabela),
                                    {"CODCOLIGADA", QString::fromLatin1(r.Id)}, r.Colunas);
    q->SetUpdateObject(*r.Atualizacao);
    q->OnUpdateRecord = Atualiza;
    CfoExtChave(q, CliFor, true);
    const QString id = QString::fromLatin1(r.Id);
    q->OnNewRecord = [novoDaColigada, id](TDataSet* D) {
      novoDaColigada(D);
      // Numbered by a counter per company, which is enough because CODCOLIGADA is part of the key.
      D->FieldByName(id)->SetAsInteger(QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("F"), id));
    };
    // Captures r by value, as the handlers set here run after the local array is gone. The total
    // is computed at each opening, so it follows CliFor when the detail is reopened.
    q->AfterOpen = [this, r, q](TDataSet* D) {
      FormataCamposValor(D, ParametrosPecuno()->NumCasasDecimaisPerc);
      TotalizaRateio(q);
      for (const QString& c : r.ChaveNome)
        D->FieldByName(c)->OnChange = [D, r](TField*) {
          QVariantList valores{CurrentCodColigada()};
          for (const QString& k : r.ChaveNome)
            valores << D->FieldByName(k)->AsVariant();
          CfoExtCampo(D, "NOME")->SetAsString(ExecSQLValor(r.SQLNome, valores, QString()).toString());
        };
    };
    q->BeforeInsert = marca;
    q->BeforeEdit = marca;
    q->AfterPost = [this, q](TDataSet*) { TotalizaRateio(q); };
    q->AfterDelete = [this, q](TDataSet*) {
      MarcaCliFor();
      TotalizaRateio(q);
    };
  }
}

// Shows how far an allocation is from complete: rows of 60 and 30 give Total 90 and Diferenca 10,
// and a sum of 110 gives -10. It only informs and refuses nothing. Any query other than qRatCcu is
// taken as the department allocation.
void TdmCFOExt::TotalizaRateio(TQXSQuery* Rateio)
{
  TQXSWorkTable* t = Rateio == qRatCcu ? wtTotalRatCcu : wtTotalRatDep;
  const Currency soma = SomaCampoDataSet(Rateio, QStringLiteral("PERCENTUAL"));
  if (!t->Active())
    t->Open();
  t->Edit();
  t->FieldByName(QStringLiteral("Total"))->SetAsCurrency(soma);
  t->FieldByName(QStringLiteral("Diferenca"))->SetAsCurrency(Currency(100) - soma);
  t->Post();
}

// The names shown with the links and allocations: branch, department, cost centre,
// history, account and management account.
void TdmCFOExt::CriaLookupsDetalhes()
{
  CfoExtLookup(qInscST, "ESTADO", 40, LookEtd, "CODETD", "CODETD", "NOME");
  // Wraps the key handler set earlier, so opening qInscST first opens the states and then reads
  // the key of CliFor.
  CfoExtAbreAntes(qInscST, {LookEtd});
  // Three views of the same account: code, short code and description. The key pairs company with
  // code, since LookCConta lists company 0 beside the session's and the same code can exist in
  // both.
  const auto conta = [this](TQXSQuery* Q) {
    CfoExtLookup(Q, "LOOKCODCONTA", 40, LookCConta, "CODCOLCONTA;CODCONTA", "CODCOLIGADA;CODCONTA", "CODCONTA");
    CfoExtLookup(Q, "LOOK2CODCONTA", 20, LookCConta, "CODCOLCONTA;CODCONTA", "CODCOLIGADA;CODCONTA", "REDUZIDO");
    CfoExtLookup(Q, "LOOK3CODCONTA", 60, LookCConta, "CODCOLCONTA;CODCONTA", "CODCOLIGADA;CODCONTA", "DESCRICAO");
  };
  for (TQXSQuery* q : {CfoContDebCli, CfoContCredCli, CfoContDebFor, CfoContCredFor}) {
    QList<TDataSet*> listas{LookHistP, LookCConta};
    // Without the shared data module the branch, department and cost centre names are left out;
    // history and account lookups remain.
    if (dmQXSData) {
      CfoExtLookup(q, "LOOKCODFILIAL", 60, dmQXSData->LookFilial, "CODFILIAL", "CODFILIAL", "NOME");
      // Matched by branch and department together, because a department code may be repeated in
      // several branches.
      CfoExtLookup(q, "LOOKCODDEPARTAMENTO", 100, dmQXSData->LookDepto, "CODFILIAL;CODDEPARTAMENTO",
                   "CODFILIAL;CODDEPARTAMENTO", "NOME");
      CfoExtLookup(q, "LOOKCODCCUSTO", 60, dmQXSData->LookCCusto, "CODCCUSTO", "CODCCUSTO", "NOME");
      listas << dmQXSData->LookFilial << dmQXSData->LookDepto << dmQXSData->LookCCusto;
    }
    CfoExtLookup(q, "LOOKCODHISTP", 250, LookHistP, "CODHISTP", "CODHISTP", "DESCRICAO");
    conta(q);
    CfoExtAbreAntes(q, listas);
  }
  conta(CfoRateio);
  CfoExtLookup(CfoRateio, "LOOKCODCONTAGER", 60, LookCGerencia, "CODCOLCONTAGER;CODCONTAGER", "CODCOLIGADA;CODCONTA",
               "DESCRICAO");
  CfoExtLookup(CfoRateio, "REDUZIDO", 20, LookCGerencia, "CODCOLCONTAGER;CODCONTAGER", "CODCOLIGADA;CODCONTA",
               "REDUZIDO");
  // Called once with both lists, after the key handler of CfoRateio is set, so the account names
  // are available from its first row on.
  CfoExtAbreAntes(CfoRateio, {LookCConta, LookCGerencia});
}
