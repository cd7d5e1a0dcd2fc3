/*
 * Runs the operation natures of one company, branch and fiscal year, with each nature's taxes,
 * accounts, apportionment, legal norms and messages as cached detail rows. Edits stay in memory
 * until the nature row is posted; AfterPost then writes all the lists in one transaction and
 * reloads, while AfterCancel drops them. A deletion empties the details first and sends its
 * statements once the nature row is gone. The apply and reload routines share the flags
 * FFaseExclusao, FAplicando and FControlesDesligados, which have to be put back on failure as well
 * as on success.
 */
#include "TBmNatureza.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSError.h"
#include "QXSGeneralForms.h"
#include "TBListasNatureza.h"
#include "TBUtil.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"

TdmNatureza* dmNatureza = nullptr;

namespace {

TField* NatCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// A parameter the SQL does not have is skipped without an error, so one routine can serve queries
// with different parameters. A misspelled name therefore goes unnoticed and leaves the parameter
// unset.
void NatParam(TQXSQuery* Q, const char* Nome, const QVariant& Valor)
{
  if (TParam* p = Q->Params()->FindParam(QString::fromLatin1(Nome)))
    p->SetValue(Valor);
}

TQXSQuery* NatConsulta(TDataModule* Owner, const char* Nome, const QString& SQL, bool Cache)
{
  auto* q = new TQXSQuery(Owner);
  q->SetName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  if (Cache)
    q->SetCachedUpdates(true);
  return q;
}

TClientDataSet* NatLista(TDataModule* Owner, const char* Nome)
{
  auto* d = new TClientDataSet(Owner);
  d->SetName(QString::fromLatin1(Nome));
  d->FieldDefs()->Add(QStringLiteral("Codigo"), ftString, 5);
  d->FieldDefs()->Add(QStringLiteral("Descricao"), ftString, 80);
  d->CreateDataSet();
  return d;
}

// The columns of DNATUREZA that are inserted and updated. The list is read with DNATUREZA.*, so a
// new table column appears in the query by itself but is not saved until it is named here. Columns
// joined from DREGIAO and DPARAMETROS must stay out: VALOROPCNAT1 belongs to the nature,
// VALOROPNAT1 to the parameters.
const char* const NatColunas[] = {"CODCOLIGADA",
                                  "IDNAT",
                                  "CODNAT",
                                  "NOME",
                                  "DESCRICAOCOMPLETA",
                                  "ID_EXERCICIO",
                                  "CODFILIAL",
                                  "ATIVO",
                                  "FISCAL",
                                  "TIPOMOVIMENTO",
                                  "ORIGEMDESTINO",
                                  "NIVELFISCALCFOP",
                                  "SITTRIBUTARIA",
                                  "CLASSIFCFOP",
                                  "FLAGEST",
                                  "CODETD",
                                  "IDREGIAO",
                                  "IDGRUPO",
                                  "FLAGCF",
                                  "CODCOLCFO",
                                  "CODCFO",
                                  "CODTCFO",
                                  "CODFILIALCFO",
                                  "CONTRIBUINTE",
                                  "FLAGPRD",
                                  "IDPRD",
                                  "TIPOPRD",
                                  "TIPONATICMS",
                                  "TIPOIPI",
                                  "ALIQICMS",
                                  "FATORICMS",
                                  "FATORSUBST",
                                  "ALIQSUBST",
                                  "FATORREDST",
                                  "BASEICMSCOMIPI",
                                  "IPISEMDESCONTO",
                                  "ICMSSEMDESCONTO",
                                  "ICMSDOBRO",
                                  "ICMSMETADE",
                                  "ICMSDENTRO",
                                  "SOMAICMSDENTROVLRCONT",
                                  "ICMSINDEXADO",
                                  "ICMSSTANTECIPADO",
                                  "AFETABASEICMS",
                                  "AFETABASEICMSST",
                                  "AFETABASEIPI",
                                  "REDNAFETACAMPOS",
                                  "COLOCARREDUCAOEM",
                                  "LANCAIPIEMOUTROSOUISENTOS",
                                  "LANCAREDPRODISENTOOUOUTROS",
                                  "TIPOICMSNCONTABIL",
                                  "CREDPRESUMIDO",
                                  "TIPONATPRESUMIDO",
                                  "CREDITOOUTORGADO",
                                  "CONTROLAFECHAMENTO",
                                  "FECHAMENTOST",
                                  "TIPOFECHAMENTO",
                                  "CONTROLAVLRCONTABIL",
                                  "TIPODEVOLUCAO",
                                  "NATREVERSA",
                                  "INTEGRACAO",
                                  "CODIGODIPI",
                                  "TIPONATDIPI",
                                  "USAALIQUOTADAPI",
                                  "TIPOOPERNESPECIFICA",
                                  "OPERACAOREFOUTRANF",
                                  "OPERRETEMCONTRIBSOCIAL",
                                  "OPERACAOESPECIALCAFE",
                                  "ALIQUOTAFIXADIFERENCIAL",
                                  "CODANTECIPACAOTRIBUTARIA",
                                  "MOVIMENTACAO",
                                  "TIPOOPCCIVIL",
                                  "CLASSIFOPCCIVIL",
                                  "DEDUZMATERIAIS",
                                  "DEDUZSUBEMPREITADA",
                                  "CONTABILIZAPORTOTAL",
                                  "CODEVENTO",
                                  "CODEVENTOQXTABRO",
                                  "CODLOTERATIUM",
                                  "PRAZORETORNO",
                                  "NUMPRORROGACAO",
                                  "ALFAOPCNAT1",
                                  "ALFAOPCNAT2",
                                  "ALFAOPCNAT3",
                                  "VALOROPCNAT1",
                                  "VALOROPCNAT2",
                                  "VALOROPCNAT3"};

QStringList NatNomes(std::initializer_list<const char*> Nomes)
{
  QStringList l;
  for (const char* n : Nomes)
    l << QString::fromLatin1(n);
  return l;
}

}  // namespace

TdmNatureza::TdmNatureza(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmNatureza"));
  dmNatureza = this;
  CriaDataSets();
  // the in-memory lists
  TipoICMS = NatLista(this, "TipoICMS");
  TipoIPI = NatLista(this, "TipoIPI");
  SelecaoEstadoRegiao = NatLista(this, "SelecaoEstadoRegiao");
  SelecaoCliFor = NatLista(this, "SelecaoCliFor");
  SelecaoProdutoTipo = NatLista(this, "SelecaoProdutoTipo");
  ClassificacaoFiscal = NatLista(this, "ClassificacaoFiscal");
  TipoOutrosTributos = NatLista(this, "TipoOutrosTributos");
  csTipoRetencaoISS = NatLista(this, "csTipoRetencaoISS");
  PreencheListaNatureza(TipoICMS, TListaNatureza::TipoNatICMS);
  PreencheListaNatureza(TipoIPI, TListaNatureza::TipoIPI);
  PreencheSelecaoEstadoRegiao();
  PreencheListaNatureza(SelecaoCliFor, TListaNatureza::FlagCF);
  PreencheListaNatureza(SelecaoProdutoTipo, TListaNatureza::FlagPrd);
  PreencheListaNatureza(ClassificacaoFiscal, TListaNatureza::ClassificacaoFiscal);
  PreencheListaNatureza(TipoOutrosTributos, TListaNatureza::TipoTributacao);
  PreencheListaNatureza(csTipoRetencaoISS, TListaNatureza::TipoRecolhimento);
  // Hooked after the first filling, so it acts from the next opening on. The other lists get no
  // such handler here.
  SelecaoEstadoRegiao->BeforeOpen = [this](TDataSet*) { PreencheSelecaoEstadoRegiao(); };
  FIdNatExcluida = 0;
}

TdmNatureza::~TdmNatureza()
{
  // The data sets are children of the module and are destroyed after this body has run. A scroll
  // event raised meanwhile would run a lambda that holds this and reload details through a module
  // already half gone.
  for (TDataSet* d :
       {static_cast<TDataSet*>(QNatureza), static_cast<TDataSet*>(QTrbNat), static_cast<TDataSet*>(QNatContDeb),
        static_cast<TDataSet*>(QNatContCred), static_cast<TDataSet*>(QNatContRat),
        static_cast<TDataSet*>(QNormaNatureza), static_cast<TDataSet*>(QNatMen)})
    d->AfterScroll = nullptr;
  if (dmNatureza == this)
    dmNatureza = nullptr;
}

void TdmNatureza::PreencheSelecaoEstadoRegiao()
{
  if (SelecaoEstadoRegiao)
    PreencheListaNatureza(SelecaoEstadoRegiao, TListaNatureza::FlagEst);
}

// Builds the three statements that write the cached rows of Q. Key columns are matched by their
// OLD_ values and left out of SET. For DTRBNATUREZA, keyed by CODCOLIGADA and IDTRBNAT, the change
// starts with UPDATE DTRBNATUREZA SET IDNAT = :IDNAT, CODTRB = :CODTRB and ends with WHERE
// CODCOLIGADA = :OLD_CODCOLIGADA AND IDTRBNAT = :OLD_IDTRBNAT.
TUpdateSQL* TdmNatureza::NovaAtualizacao(TQXSQuery* Q, const QString& Tabela, const QStringList& Colunas,
                                         const QStringList& Chave, bool ValoresAntigos)
{
  auto* u = new TUpdateSQL(this);
  u->setObjectName(QStringLiteral("Upd") + Q->objectName());
  QStringList marcas, atribuicoes, condicao;
  for (const QString& c : Colunas) {
    marcas << QStringLiteral(":") + c;
    if (!Chave.contains(c))
      atribuicoes << QStringLiteral("%1 = :%1").arg(c);
  }
  for (const QString& c : Chave)
    condicao << QStringLiteral("%1 = :OLD_%1").arg(c);
  // Only the UPDATE gets the extra condition; a DELETE goes by the key alone. The table must have
  // a PERCENTUAL column when ValoresAntigos is true. COALESCE makes a null percentage equal to 0,
  // since a plain comparison with null matches no row.
  QStringList condicaoAlteracao = condicao;
  // the row as read: a change by another user meanwhile leaves nothing to update
  if (ValoresAntigos)
    condicaoAlteracao << QStringLiteral("COALESCE(PERCENTUAL, 0) = COALESCE(:OLD_PERCENTUAL, 0)");
  u->InsertSQL = QStringList{QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(Tabela, Colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")))};
  u->ModifySQL = QStringList{
      QStringLiteral("UPDATE %1 SET %2 WHERE %3")
          .arg(Tabela, atribuicoes.join(QStringLiteral(", ")), condicaoAlteracao.join(QStringLiteral(" AND ")))};
  u->DeleteSQL =
      QStringList{QStringLiteral("DELETE FROM %1 WHERE %2").arg(Tabela, condicao.join(QStringLiteral(" AND ")))};
  Q->SetUpdateObject(u);
  return u;
}

// Creates the queries first, since the update objects and handlers that follow are attached to
// them. Nothing is opened here, so the handlers are in place before the first row is read.
void TdmNatureza::CriaDataSets()
{
  // global natures when the company says so (or has no parameters), else the branch's
  const QString naturezas = QStringLiteral(
      "SELECT DNATUREZA.*, DREGIAO.CODREGIAO, DPARAMETROS.CAMPOOPNAT1, DPARAMETROS.CAMPOOPNAT2, "
      "DPARAMETROS.CAMPOOPNAT3, DPARAMETROS.VALOROPNAT1, DPARAMETROS.VALOROPNAT2, DPARAMETROS.VALOROPNAT3, "
      "DPARAMETROS.USACAMPOOPNAT, DPARAMETROS.NUMTABELATIPOPRD "
      "FROM DNATUREZA LEFT OUTER JOIN DREGIAO ON DNATUREZA.IDREGIAO = DREGIAO.IDREGIAO "
      "AND DNATUREZA.CODCOLIGADA = DREGIAO.CODCOLIGADA "
      "LEFT OUTER JOIN DPARAMETROS ON DPARAMETROS.CODCOLIGADA = DNATUREZA.CODCOLIGADA "
      "WHERE DNATUREZA.CODCOLIGADA = :CODCOLIGADA AND DNATUREZA.ID_EXERCICIO = :ID_EXERCICIO "
      "AND ((DNATUREZA.CODFILIAL IS NULL AND COALESCE(DPARAMETROS.NATUREZAGLOBAL, 1) <> 0) "
      "OR (DNATUREZA.CODFILIAL = :CODFILIAL AND COALESCE(DPARAMETROS.NATUREZAGLOBAL, 1) = 0))");
  QNatureza = NatConsulta(this, "QNatureza", naturezas, true);
  QTrbNat =
      NatConsulta(this, "QTrbNat",
                  QStringLiteral("SELECT * FROM DTRBNATUREZA WHERE CODCOLIGADA = :CODCOLIGADA AND IDNAT = :IDNAT"),
                  true);
  // Debit and credit accounts lie in one table, told apart by TIPO 1 and 2. NovoDetalhe gives new
  // rows the same numbers; a row with another TIPO would be missing from both lists at the next
  // opening.
  QNatContDeb = NatConsulta(this, "QNatContDeb",
                            QStringLiteral("SELECT * FROM DNATCONT WHERE CODCOLIGADA = :CODCOLIGADA AND IDNAT = "
                                           ":IDNAT AND TIPO = 1"),
                            true);
  QNatContCred = NatConsulta(this, "QNatContCred",
                             QStringLiteral("SELECT * FROM DNATCONT WHERE CODCOLIGADA = :CODCOLIGADA AND IDNAT = "
                                            ":IDNAT AND TIPO = 2"),
                             true);
  QNatContRat = NatConsulta(this, "QNatContRat", QString(), true);
  QNormaNatureza =
      NatConsulta(this, "QNormaNatureza",
                  QStringLiteral("SELECT * FROM DNORMANATUREZA WHERE CODCOLIGADA = :CODCOLIGADA AND IDNAT = :IDNAT"),
                  true);
  QNatMen =
      NatConsulta(this, "QNatMen",
                  QStringLiteral("SELECT * FROM TNATMEN WHERE CODCOLIGADA = :CODCOLIGADA AND IDNAT = :IDNAT"), true);
  QTrb = NatConsulta(this, "QTrb",
                     QStringLiteral("SELECT * FROM DTRIBUTO WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODTRB"), false);
  QConta =
      NatConsulta(this, "QConta",
                  QStringLiteral("SELECT * FROM CCONTA WHERE CODCOLIGADA = :CODCOLIGADA OR CODCOLIGADA = 0"), false);
  QFilial =
      NatConsulta(this, "QFilial",
                  QStringLiteral(
                      "SELECT CODCOLIGADA, CODFILIAL, NOMEFANTASIA, NOME, ESTADO, CODMUNICIPIO FROM GFILIAL WHERE "
                      "CODCOLIGADA = :CODCOLIGADA ORDER BY CODFILIAL"),
                  false);
  QGEtd = NatConsulta(this, "QGEtd", QStringLiteral("SELECT CODETD, NOME FROM GETD ORDER BY CODETD"), false);
  QRegiao =
      NatConsulta(this, "QRegiao", QStringLiteral("SELECT * FROM DREGIAO WHERE CODCOLIGADA = :CODCOLIGADA"), false);
  QEtdRegTodas = NatConsulta(this, "QEtdRegTodas",
                             QStringLiteral("SELECT * FROM DETDREGIAO WHERE CODCOLIGADA = :CODCOLIGADA"), false);
  QGrpMunicipio = NatConsulta(this, "QGrpMunicipio",
                              QStringLiteral("SELECT * FROM DGRUPOMUNICIPIO WHERE CODCOLIGADA = :CODCOLIGADA"), false);
  QEtdGrpTodas =
      NatConsulta(this, "QEtdGrpTodas",
                  QStringLiteral("SELECT * FROM DITMGRUPOMUNICIPIO WHERE CODCOLIGADA = :CODCOLIGADA"), false);
  QNormaLegal = NatConsulta(this, "QNormaLegal",
                            QStringLiteral("SELECT IDNORMAREFERENCIADA, CODIGONORMA, DESCRICAO FROM DNORMAREFERENCIADA "
                                           "WHERE CODCOLIGADA = :CODCOLIGADA AND ATIVO = 1"),
                            false);
  QClass = NatConsulta(this, "QClass", QString(), false);
  QNormaLegal->BeforeOpen = [this](TDataSet*) { NatParam(QNormaLegal, "CODCOLIGADA", CurrentCodColigada()); };
  // the management account's short code, when the accounting tables are there
  QNatContRat->BeforeOpen = [this](TDataSet*) {
    const bool gerencial = ExisteTabela(QNatContRat->Database(), QStringLiteral("CGERENCIA"));
    // Replacing the SQL text renews the parameter list, so the values already set are taken out
    // first and put back afterwards; otherwise the query would open with no company and no nature.
    const QVariant coligada = QNatContRat->Params()->FindParam(QStringLiteral("CODCOLIGADA"))
                                  ? QNatContRat->ParamByName(QStringLiteral("CODCOLIGADA"))->Value()
                                  : QVariant();
    const QVariant idnat = QNatContRat->Params()->FindParam(QStringLiteral("IDNAT"))
                               ? QNatContRat->ParamByName(QStringLiteral("IDNAT"))->Value()
                               : QVariant();
    // Both texts give a REDUZIDO column, null where the accounting table is absent, so the field
    // exists either way.
    QNatContRat->SetSQLText(
        gerencial ? QStringLiteral("SELECT DNATRAT.*, CGERENCIA.REDUZIDO FROM DNATRAT LEFT OUTER JOIN CGERENCIA ON "
                                   "CGERENCIA.CODCOLIGADA = DNATRAT.CODCOLCONTAGER AND CGERENCIA.CODCONTA = "
                                   "DNATRAT.CODCONTAGER WHERE DNATRAT.CODCOLIGADA = :CODCOLIGADA AND DNATRAT.IDNAT = "
                                   ":IDNAT")
                  : QStringLiteral("SELECT DNATRAT.*, CAST(NULL AS VARCHAR(20)) AS REDUZIDO FROM DNATRAT WHERE "
                                   "DNATRAT.CODCOLIGADA = :CODCOLIGADA AND DNATRAT.IDNAT = :IDNAT"));
    NatParam(QNatContRat, "CODCOLIGADA", coligada);
    NatParam(QNatContRat, "IDNAT", idnat);
  };
  // This text is replaced at the first opening, yet it is needed: it gives the query its
  // CODCOLIGADA and IDNAT parameters. Without them NatParam would find nothing to set and
  // BeforeOpen would carry over two empty values.
  QNatContRat->SetSQLText(
      QStringLiteral("SELECT DNATRAT.* FROM DNATRAT WHERE DNATRAT.CODCOLIGADA = :CODCOLIGADA AND "
                     "DNATRAT.IDNAT = :IDNAT"));

  QStringList colunas;
  for (const char* c : NatColunas)
    colunas << QString::fromLatin1(c);
  NovaAtualizacao(QNatureza, QStringLiteral("DNATUREZA"), colunas, NatNomes({"CODCOLIGADA", "IDNAT"}));
  NovaAtualizacao(QTrbNat, QStringLiteral("DTRBNATUREZA"),
                  NatNomes({"CODCOLIGADA", "IDTRBNAT", "IDNAT", "CODTRB", "ALIQTRB", "FATORREDUCAO", "TIPOTRIBUTO",
                            "TIPORECOLHIMENTO"}),
                  NatNomes({"CODCOLIGADA", "IDTRBNAT"}));
  const QStringList conta =
      NatNomes({"CODCOLIGADA", "IDNATCONT", "TIPO", "IDNAT", "CODCOLCONTA", "CODCONTA", "CLASSCONTA", "PERCENTUAL",
                "CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO", "CODHISTP", "COMPLHISTORICO"});
  NovaAtualizacao(QNatContDeb, QStringLiteral("DNATCONT"), conta, NatNomes({"CODCOLIGADA", "IDNATCONT"}));
  NovaAtualizacao(QNatContCred, QStringLiteral("DNATCONT"), conta, NatNomes({"CODCOLIGADA", "IDNATCONT"}));
  // The key holds the management account besides IDNATCONT, so an account can be split over
  // several management accounts but name each just once. This is the one table whose UPDATE also
  // compares the percentage as read.
  NovaAtualizacao(QNatContRat, QStringLiteral("DNATRAT"),
                  NatNomes({"CODCOLIGADA", "IDNATCONT", "IDNAT", "TIPO", "CODCOLCONTA", "CODCONTA", "CODCOLCONTAGER",
                            "CODCONTAGER", "PERCENTUAL"}),
                  NatNomes({"CODCOLIGADA", "IDNATCONT", "CODCOLCONTAGER", "CODCONTAGER"}), true);
  NovaAtualizacao(QNormaNatureza, QStringLiteral("DNORMANATUREZA"),
                  NatNomes({"CODCOLIGADA", "IDNAT", "IDNORMAREFERENCIADA"}),
                  NatNomes({"CODCOLIGADA", "IDNAT", "IDNORMAREFERENCIADA"}));
  NovaAtualizacao(QNatMen, QStringLiteral("TNATMEN"),
                  NatNomes(
                      {"CODCOLIGADA", "IDNAT", "CODMEN", "CODMEN2", "CODMENDESCONTO", "CODMENDESPESA", "CODMENFRETE"}),
                  NatNomes({"CODCOLIGADA", "IDNAT"}));

  // deletions reach the database before any insert or change
  for (TQXSQuery* q : {QNatureza, QNormaNatureza, QNatContDeb, QNatContCred, QNatContRat})
    q->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { DirecionaAtualizacao(D, K, A); };
  // QNatMen gets no handler here, so a failure of its rows is reported with the general text of
  // the routine that applied them.
  for (TQXSQuery* q : {QNatureza, QTrbNat, QNormaNatureza, QNatContDeb, QNatContCred, QNatContRat})
    q->OnUpdateError = [this](TDataSet* D, EDatabaseError& E, TUpdateKind, TUpdateAction& A) {
      ErroAtualizacao(D, E, A);
    };

  QNatureza->AfterOpen = [this](TDataSet* D) { PreparaCamposNatureza(D); };
  QNatureza->OnNewRecord = [this](TDataSet* D) { AtribuiDefaultsNatureza(D); };
  QNatureza->AfterInsert = [this](TDataSet*) {
    // the new nature's lists are empty, and it has its message row
    AtualizaDetalhes();
    if (QNatMen->Active()) {
      QNatMen->Insert();
      NovoDetalhe(QNatMen);
    }
  };
  // During an insert AfterInsert does the reload; another one here would close the message row it
  // starts.
  QNatureza->AfterScroll = [this](TDataSet* D) {
    if (D->State() != dsInsert)
      AtualizaDetalhes();
  };
  QNatureza->BeforePost = [this](TDataSet* D) { AntesGravarNatureza(D); };
  // Posting the nature is what saves the whole set, as its details have only been cached until
  // now. FAplicando keeps a post raised during a reload from starting another apply.
  QNatureza->AfterPost = [this](TDataSet*) {
    if (!FAplicando)
      AplicaAtualizacoes();
  };
  QNatureza->AfterCancel = [this](TDataSet*) {
    if (!FAplicando)
      DescartaAtualizacoes();
  };
  QNatureza->BeforeDelete = [this](TDataSet* D) { AntesExcluirNatureza(D); };
  QNatureza->AfterDelete = [this](TDataSet* D) { DepoisExcluirNatureza(D); };

  for (TQXSQuery* q : {QTrbNat, QNatContDeb, QNatContCred, QNatContRat, QNormaNatureza, QNatMen})
    q->OnNewRecord = [this](TDataSet* D) { NovoDetalhe(D); };
  // Code 5 is the exempt kind named in the message. A null or zero rate passes; 5 with a rate of
  // 0.5 is refused.
  QTrbNat->BeforePost = [](TDataSet* D) {
    if (NatCampo(D, "TIPORECOLHIMENTO")->AsString() == QLatin1String("5") && NatCampo(D, "ALIQTRB")->AsFloat() > 0)
      throw Exception(QStringLiteral("Tipo de Recolhimento \"Isento\" não pode ter alíquota!"));
  };
  QNatContRat->BeforePost = [](TDataSet* D) {
    TField* colGer = NatCampo(D, "CODCOLCONTAGER");
    TField* contaGer = NatCampo(D, "CODCONTAGER");
    const bool novo = D->State() == dsInsert;
    if (!novo && colGer->Value() == colGer->OldValue() && contaGer->Value() == contaGer->OldValue())
      return;
    QString reduzido;
    TDatabase* db = static_cast<TQXSQuery*>(D)->Database();
    if (ExisteTabela(db, QStringLiteral("CGERENCIA")))
      reduzido =
          ExecSQLValorDB(db, QStringLiteral("SELECT REDUZIDO FROM CGERENCIA WHERE CODCOLIGADA = :1 AND CODCONTA = :2"),
                         {colGer->Value(), contaGer->Value()}, QString())
              .toString();
    // The short code becomes empty when there is no accounting table. REDUZIDO is not among the
    // columns of the update object, so this changes what the list shows and not what is stored.
    if (TField* f = D->FindField(QStringLiteral("REDUZIDO")))
      f->SetAsString(reduzido);
  };
  // The apportionment has to go while the account row is still current, because ExcluiRateioConta
  // filters by that row's IDNATCONT.
  for (TQXSQuery* q : {QNatContDeb, QNatContCred})
    q->BeforeDelete = [this](TDataSet* D) { ExcluiRateioConta(D); };
}

// Has to run after each opening of the list, since the fields are created anew and lose their
// settings.
void TdmNatureza::PreparaCamposNatureza(TDataSet* D)
{
  // the list shows the code, the name, the rules' main values and the optional fields
  const QStringList lista{QStringLiteral("CODNAT"),           QStringLiteral("NOME"),
                          QStringLiteral("FLAGCF"),           QStringLiteral("CODETD"),
                          QStringLiteral("TIPONATICMS"),      QStringLiteral("TIPOIPI"),
                          QStringLiteral("ALFAOPCNAT1"),      QStringLiteral("ALFAOPCNAT2"),
                          QStringLiteral("ALFAOPCNAT3"),      QStringLiteral("VALOROPCNAT1"),
                          QStringLiteral("VALOROPCNAT2"),     QStringLiteral("VALOROPCNAT3"),
                          QStringLiteral("CAMPOOPNAT1"),      QStringLiteral("CAMPOOPNAT2"),
                          QStringLiteral("CAMPOOPNAT3"),      QStringLiteral("VALOROPNAT1"),
                          QStringLiteral("VALOROPNAT2"),      QStringLiteral("VALOROPNAT3"),
                          QStringLiteral("DESCRICAOCOMPLETA")};
  for (int i = 0; i < D->FieldCount(); ++i)
    D->Fields(i)->Visible = lista.contains(D->Fields(i)->FieldName) &&
                            (ListaDescricaoCompleta || D->Fields(i)->FieldName != QLatin1String("DESCRICAOCOMPLETA"));
  // These come from the joined tables. They may be changed in memory, but NatColunas leaves them
  // out, so such a change does not reach the database.
  for (const char* c : {"CODREGIAO", "CAMPOOPNAT1", "CAMPOOPNAT2", "CAMPOOPNAT3", "VALOROPNAT1", "VALOROPNAT2",
                        "VALOROPNAT3", "USACAMPOOPNAT", "NUMTABELATIPOPRD"})
    if (TField* f = D->FindField(QString::fromLatin1(c)))
      f->ReadOnly = false;
  LigaValidacoes(D);
}

// ---- parameters ----

void TdmNatureza::AtribuiParamsListaNaturezas(TDataSet* DataSet, int Filial)
{
  // CODFILIAL matters only when the company keeps natures per branch; with global natures the
  // query wants rows whose CODFILIAL is null and the value has no effect. FExercicioCorrente must
  // be set before the list is opened.
  auto* q = static_cast<TQXSQuery*>(DataSet);
  NatParam(q, "CODCOLIGADA", CurrentCodColigada());
  NatParam(q, "CODFILIAL", Filial);
  NatParam(q, "ID_EXERCICIO", FExercicioCorrente);
}

// With the list closed or empty IDNAT becomes 0, so a detail does not keep the number of the
// nature shown before.
void TdmNatureza::AtribuiParamsNatureza(TDataSet* DataSet)
{
  auto* q = static_cast<TQXSQuery*>(DataSet);
  NatParam(q, "CODCOLIGADA", CurrentCodColigada());
  NatParam(q, "IDNAT",
           QNatureza->Active() && !QNatureza->IsEmpty() ? NatCampo(QNatureza, "IDNAT")->Value() : QVariant(0));
}

// Unlike AtribuiParamsNatureza, this takes the company from the nature row itself, which is where
// NovoDetalhe files the accounts and their apportionment. The company in use is only the fallback
// when there is no row.
void TdmNatureza::AtribuiParamsNaturezaCorrente(TDataSet* DataSet)
{
  auto* q = static_cast<TQXSQuery*>(DataSet);
  const bool tem = QNatureza->Active() && !QNatureza->IsEmpty();
  NatParam(q, "CODCOLIGADA", tem ? NatCampo(QNatureza, "CODCOLIGADA")->Value() : QVariant(CurrentCodColigada()));
  NatParam(q, "IDNAT", tem ? NatCampo(QNatureza, "IDNAT")->Value() : QVariant(0));
}

void TdmNatureza::AtribuiParamColigada(TDataSet* DataSet)
{
  const bool tem = QNatureza->Active() && !QNatureza->IsEmpty();
  NatParam(static_cast<TQXSQuery*>(DataSet), "CODCOLIGADA",
           tem ? NatCampo(QNatureza, "CODCOLIGADA")->Value() : QVariant(CurrentCodColigada()));
}

void TdmNatureza::AtribuiParamColigadaAtual(TDataSet* DataSet)
{
  NatParam(static_cast<TQXSQuery*>(DataSet), "CODCOLIGADA", CurrentCodColigada());
}

void TdmNatureza::AtribuiParamsMensagens() { AtribuiParamsNatureza(QNatMen); }

QString TdmNatureza::NomeTabelaNatureza() const
{
  const QVariant v = ExecSQLValor(QStringLiteral("SELECT NOMETABELANAT FROM DPARAMETROS WHERE CODCOLIGADA = :1"),
                                  {CurrentCodColigada()}, QVariant());
  return v.isNull() ? QStringLiteral("Natureza de Operação") : v.toString();
}

QString TdmNatureza::MontaTituloNatureza(const QString& Prefixo) const
{
  QString cod, nome;
  if (QNatureza->Active() && !QNatureza->IsEmpty()) {
    cod = NatCampo(QNatureza, "CODNAT")->AsString();
    nome = NatCampo(QNatureza, "NOME")->AsString();
  }
  return Prefixo + QStringLiteral(" : ") + cod + QStringLiteral(" - ") + nome;
}

QString TdmNatureza::NumTabelaTipoProduto() const
{
  return ExecSQLValor(QStringLiteral("SELECT NUMTABELATIPOPRD FROM DPARAMETROS WHERE CODCOLIGADA = :1"),
                      {CurrentCodColigada()}, QString())
      .toString()
      .trimmed();
}

void TdmNatureza::AbreClassificacaoProduto()
{
  // ValorOuUm stands before at(0), which needs at least one character. Just the first one counts:
  // "3" opens TTB3 with CODTB3FAT, while "7" or a letter falls back to table 1. If that table is
  // absent, QClass stays closed.
  const QString n = ValorOuUm(NumTabelaTipoProduto());
  const QChar c = n.at(0);
  // only the five billing tables exist
  const QString num = c >= u'1' && c <= u'5' ? QString(c) : QStringLiteral("1");
  QClass->Close();
  if (!ExisteTabela(QClass->Database(), QStringLiteral("TTB") + num))
    return;
  QClass->SetSQLText(QStringLiteral("SELECT CODCOLIGADA, CODTB%1FAT, DESCRICAO FROM TTB%1 WHERE CODCOLIGADA = %2")
                         .arg(num)
                         .arg(CurrentCodColigada()));
  QClass->Open();
}

void TdmNatureza::FechaClassificacaoProduto() { QClass->Close(); }

QString TdmNatureza::MascaraTipoProduto() const
{
  const QString n = NumTabelaTipoProduto();
  const QChar c = n.isEmpty() ? u'1' : n.at(0);
  // The digit becomes a number: "4" reads MASCTABESTOQUE4, while an empty parameter or "9" reads
  // MASCTABESTOQUE1. It is built into the column name, which cannot be a bound parameter, so it
  // must stay within 1 to 5.
  const int i = c >= u'1' && c <= u'5' ? c.unicode() - u'0' : 1;
  const QString m = ExecSQLValor(QStringLiteral("SELECT MASCTABESTOQUE%1 FROM zPAR WHERE CODCOLIGADA = :1").arg(i),
                                 {CurrentCodColigada()}, QString())
                        .toString();
  return m.trimmed().isEmpty() ? QStringLiteral("#.##") : m;
}

// ---- new rows ----

void TdmNatureza::AtribuiDefaultsNatureza(TDataSet* D)
{
  const TParametrosNatureza p = LeParametrosNatureza();
  NatCampo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
  // The number is drawn at insert and not at save, because detail rows typed before the nature is
  // posted already have to carry it.
  NatCampo(D, "IDNAT")
      ->SetAsInteger(QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("D"), QStringLiteral("IDNAT")));
  NatCampo(D, "ID_EXERCICIO")->SetAsInteger(FExercicioCorrente);
  NatCampo(D, "BASEICMSCOMIPI")->SetAsString(QStringLiteral("0"));
  for (const char* c : {"CONTROLAFECHAMENTO", "CREDPRESUMIDO", "FECHAMENTOST"})
    NatCampo(D, c)->SetAsInteger(0);
  // The first character of the branch's book type decides: "3" gives Z, S and FISCAL 0; "2" gives
  // I, N and FISCAL 1; anything else gives I, S and FISCAL 1.
  const QChar livro = PrimeiroCaractere(p.TipoLivro);
  if (livro == u'3') {
    NatCampo(D, "TIPONATICMS")->SetAsString(QStringLiteral("Z"));
    NatCampo(D, "TIPOIPI")->SetAsString(QStringLiteral("S"));
    NatCampo(D, "FISCAL")->SetAsInteger(0);
  } else {
    NatCampo(D, "TIPONATICMS")->SetAsString(QStringLiteral("I"));
    NatCampo(D, "TIPOIPI")->SetAsString(livro == u'2' ? QStringLiteral("N") : QStringLiteral("S"));
    NatCampo(D, "FISCAL")->SetAsInteger(1);
  }
  for (const char* c : {"ALIQICMS", "FATORICMS", "FATORSUBST", "FATORREDST", "ALIQSUBST"})
    NatCampo(D, c)->SetAsFloat(0);
  for (const char* c : {"FLAGEST", "FLAGCF", "FLAGPRD", "LANCAIPIEMOUTROSOUISENTOS", "TIPODEVOLUCAO"})
    NatCampo(D, c)->SetAsString(QStringLiteral("N"));
  NatCampo(D, "NIVELFISCALCFOP")->SetAsString(QStringLiteral("1"));
  // With global natures CODFILIAL is left null. This has to match the condition of the list query,
  // which wants null for global natures and the branch number otherwise; a row with the wrong one
  // would be saved and then not shown.
  if (p.Global == 0)
    NatCampo(D, "CODFILIAL")->SetAsInteger(FFilialCorrente);
  NatCampo(D, "CONTABILIZAPORTOTAL")->SetAsInteger(p.ContabilizaPorTotal);
  NatCampo(D, "AFETABASEICMSST")->SetAsInteger(15);
  NatCampo(D, "COLOCARREDUCAOEM")->SetAsString(QStringLiteral("I"));
  NatCampo(D, "ATIVO")->SetAsInteger(1);
}

// Links a new detail row to the current nature, so QNatureza must already stand on it. Taxes,
// norms and messages are filed under the company in use, accounts and apportionment under the
// company of the nature row; AtualizaDetalhes makes the same split when it reads them back.
void TdmNatureza::NovoDetalhe(TDataSet* D)
{
  const QVariant idnat = NatCampo(QNatureza, "IDNAT")->Value();
  const QVariant coligadaNat = NatCampo(QNatureza, "CODCOLIGADA")->Value();
  if (D == QTrbNat) {
    NatCampo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    NatCampo(D, "IDNAT")->SetValue(idnat);
    NatCampo(D, "IDTRBNAT")
        ->SetAsInteger(
            QXSAutoInc()->NextValueFor(CurrentCodColigada(), QStringLiteral("D"), QStringLiteral("IDTRBNAT")));
  } else if (D == QNatContDeb || D == QNatContCred) {
    NatCampo(D, "CODCOLIGADA")->SetValue(coligadaNat);
    NatCampo(D, "IDNATCONT")
        ->SetAsInteger(
            QXSAutoInc()->NextValueFor(coligadaNat.toInt(), QStringLiteral("D"), QStringLiteral("IDNATCONT")));
    NatCampo(D, "TIPO")->SetAsInteger(D == QNatContDeb ? 1 : 2);
    NatCampo(D, "IDNAT")->SetValue(idnat);
  } else if (D == QNatContRat) {
    // IDNATCONT is not given here: it is part of the apportionment's key and must hold the number
    // of the account being split before the row is applied.
    NatCampo(D, "CODCOLIGADA")->SetValue(coligadaNat);
    NatCampo(D, "IDNAT")->SetValue(idnat);
  } else {
    NatCampo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    NatCampo(D, "IDNAT")->SetValue(idnat);
  }
}

void TdmNatureza::ExcluiRateioConta(TDataSet* D)
{
  if (!QNatContRat->Active())
    return;
  // The loop below deletes until the list is empty, so this filter must stand first; without it
  // the apportionment of the other accounts would go too. The deletions are only cached at this
  // point.
  FiltraTipoCampo(D, QStringLiteral("IDNATCONT"), QNatContRat);
  QNatContRat->First();
  while (!QNatContRat->IsEmpty())
    QNatContRat->Delete();
}

// A list that is closed stays closed. An open one has to be closed and reopened, as new parameter
// values take effect at opening.
void TdmNatureza::AtualizaDetalhes()
{
  for (TQXSQuery* q : {QTrbNat, QNatContDeb, QNatContCred, QNatContRat, QNormaNatureza, QNatMen})
    if (q->Active()) {
      q->Close();
      if (q == QNatContDeb || q == QNatContCred || q == QNatContRat)
        AtribuiParamsNaturezaCorrente(q);
      else
        AtribuiParamsNatureza(q);
      q->Open();
    }
  if (QGrpMunicipio->Active()) {
    QGrpMunicipio->Close();
    AtribuiParamColigada(QGrpMunicipio);
    QGrpMunicipio->Open();
  }
}

// ---- apply ----

QList<TDataSet*> TdmNatureza::DataSetsCache() const
{
  // The sets that are cancelled, committed and switched off together. A new cached list has to be
  // added here and also in AplicaAtualizacoes and DepoisExcluirNatureza, which name their sets one
  // by one because the order matters there.
  return {QNatureza, QTrbNat, QNormaNatureza, QNatMen, QNatContDeb, QNatContCred, QNatContRat};
}

// DisableControls and EnableControls count their calls and must come in pairs. Asking for the
// state already in force does nothing, so an exit path may pass false again after
// RecarregaNaturezas has done so.
void TdmNatureza::ControlesDesligados(bool Desligados)
{
  if (Desligados == FControlesDesligados)
    return;
  FControlesDesligados = Desligados;
  for (TDataSet* d : DataSetsCache()) {
    if (Desligados)
      d->DisableControls();
    else
      d->EnableControls();
  }
}

// Takes over the writing of each cached row, so nothing is sent without Apply. Example: an
// apportionment row is deleted and another with the same key is added. In the deletion pass the
// DELETE is sent and the insert gets uaSkip, which leaves it pending. In the second pass the
// deletion is reported as applied without being sent again, and the INSERT finds the key free.
void TdmNatureza::DirecionaAtualizacao(TDataSet* D, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)
{
  const bool exclusao = UpdateKind == ukDelete;
  if (FFaseExclusao != exclusao) {
    // the other pass writes it: a deletion ran in the first one, the rest waits for the second
    UpdateAction = FFaseExclusao ? uaSkip : uaApplied;
    return;
  }
  D->UpdateObject()->Apply(UpdateKind);
  UpdateAction = uaApplied;
}

// Chooses the text for the user by data set and error code. An empty result means there is no
// special text, and the apply routines then use their general one. Accounts and apportionment get
// a text for every code, as their last return adds the original message.
QString TdmNatureza::MensagemErro(TDataSet* D, const EDatabaseError& E)
{
  QString texto;
  const int codigo = BDEErrorCode(E, texto);
  texto = E.Message();
  if (D == QNatureza) {
    if (codigo == DbiErr::KeyViol) {
      TField* cod = NatCampo(D, "CODNAT");
      cod->FocusControl();
      return QStringLiteral("%1  %2  já existente !").arg(QStringLiteral("CFOP"), cod->DisplayText());
    }
    if (codigo == DbiErr::ForeignKey)
      return QStringLiteral("Esta Natureza está sendo referenciada em outras tabelas,\ra mesma näo pode ser excluída!");
    if (codigo == DbiErr::DetailRecordsExist)
      return QStringLiteral("Esta Natureza está sendo utilizada. \rSeu ") + QStringLiteral("CFOP") +
             QStringLiteral(" não pode ser Excluída.");
  } else if (D == QTrbNat) {
    if (codigo == DbiErr::KeyViol) {
      NatCampo(D, "CODTRB")->FocusControl();
      return QStringLiteral("%1  já existente !").arg(QStringLiteral("Tributo"));
    }
  } else if (D == QNormaNatureza) {
    if (codigo == DbiErr::KeyViol) {
      NatCampo(D, "IDNORMAREFERENCIADA")->FocusControl();
      return QStringLiteral("%1  já existente !").arg(QStringLiteral("Identificador da Norma Legal"));
    }
  } else if (D == QNatContDeb || D == QNatContCred) {
    const bool debito = D == QNatContDeb;
    if (codigo == DbiErr::KeyViol)
      return QStringLiteral("Existe mais de um %1 default com a conta contábil \" %2\".")
          .arg(debito ? QStringLiteral("débito") : QStringLiteral("crédito"), NatCampo(D, "CODCONTA")->AsString());
    if (!debito && codigo == DbiErr::ForeignKey)
      return QStringLiteral("Esta Conta Contábil sendo referenciada em outras tabelas\ra mesmo näo pode ser excluída!");
    if (!debito && codigo == DbiErr::DetailRecordsExist)
      return QStringLiteral("Esta Conta Contábil está sendo utilizado. A mesma não pode ser alterada.");
    return QStringLiteral("Erro inesperado. ") + texto;
  } else if (D == QNatContRat) {
    if (codigo == DbiErr::KeyViol)
      return QStringLiteral("Lançamento de rateio da nota com chave repetida.");
    // The UPDATE compares the old percentage, so a row changed in the meantime matches nothing;
    // either code is read as another user's change.
    if (codigo == DbiErr::RecChanged || codigo == DbiErr::UpdateFailed)
      return QStringLiteral("Este registro foi alterado por outro usuário.");
    return QStringLiteral("Ocorreu um erro inesperado no acesso ao banco de dados.\n\r Erro : ") +
           QString::number(codigo) + QStringLiteral(". ") + texto;
  }
  return QString();
}

void TdmNatureza::ErroAtualizacao(TDataSet* D, EDatabaseError& E, TUpdateAction& UpdateAction)
{
  // The text is only kept here. uaAbort stops the apply, and the routine that started it shows the
  // message once.
  FMensagemPendente = MensagemErro(D, E);
  UpdateAction = uaAbort;
}

// Writes the nature and its details in one transaction, then reloads the list. On failure the
// database is rolled back but the cached changes are kept, so they can be corrected and saved
// again.
void TdmNatureza::AplicaAtualizacoes()
{
  // a list row still being typed goes with the nature
  for (TDataSet* d : DataSetsCache())
    if (d != QNatureza && (d->State() == dsEdit || d->State() == dsInsert))
      d->Post();
  FMensagemPendente.clear();
  ControlesDesligados(true);
  const QVariant idnat = NatCampo(QNatureza, "IDNAT")->Value();
  const QVariant coligada = NatCampo(QNatureza, "CODCOLIGADA")->Value();
  // The apportionment may be narrowed to one account. The filter is lifted so that the apply works
  // on the rows of all accounts, and it is set again on both ways out.
  QNatContRat->SetFiltered(false);
  TDatabase* db = QNatureza->Database();
  try {
    db->StartTransaction();
    try {
      auto aplica = [](TDataSet* d) {
        if (d->Active() && d->UpdatesPending())
          d->ApplyUpdates();
      };
      // The nature goes first, since the details of a new one refer to its IDNAT. Taxes and
      // messages do not pass through DirecionaAtualizacao, so their single call writes deletions
      // too.
      aplica(QNatureza);
      aplica(QTrbNat);
      aplica(QNatMen);
      // In the deletion pass the apportionment goes before the accounts it refers to; in the
      // second pass the accounts are written before it. The other way round, a share could point
      // to an account that is not there.
      FFaseExclusao = true;
      for (TDataSet* d : {static_cast<TDataSet*>(QNormaNatureza), static_cast<TDataSet*>(QNatContRat),
                          static_cast<TDataSet*>(QNatContCred), static_cast<TDataSet*>(QNatContDeb)})
        aplica(d);
      FFaseExclusao = false;
      for (TDataSet* d : {static_cast<TDataSet*>(QNormaNatureza), static_cast<TDataSet*>(QNatContCred),
                          static_cast<TDataSet*>(QNatContDeb), static_cast<TDataSet*>(QNatContRat)})
        aplica(d);
      db->Commit();
    } catch (...) {
      // Left true, this flag would make the next save skip the inserts and changes of the nature.
      FFaseExclusao = false;
      if (db->InTransaction())
        db->Rollback();
      if (FMensagemPendente.isEmpty())
        FMensagemPendente = QStringLiteral("Erro atualizando Natureza.");
      ErrorDlg(FMensagemPendente);
      // shown once: the caller learns of the failure without a second message
      Abort();
    }
    // The caches are cleared only after the commit; cleared earlier, a failed commit would lose
    // what was typed.
    for (TDataSet* d : DataSetsCache())
      if (d->Active() && d->CachedUpdates())
        d->CommitUpdates();
    RecarregaNaturezas(coligada.toInt(), idnat.toInt());
  } catch (...) {
    QNatContRat->SetFiltered(true);
    ControlesDesligados(false);
    throw;
  }
  QNatContRat->SetFiltered(true);
  ControlesDesligados(false);
}

// Reopens the list and goes back to the given nature. If that row is not in the list, Locate finds
// nothing and the list stays where it opened.
void TdmNatureza::RecarregaNaturezas(int CodColigada, int IdNat)
{
  // the controls learn of the reopened lists (their fields are new)
  ControlesDesligados(false);
  // While this is set, AfterPost and AfterCancel of the nature start nothing. It is cleared on
  // failure too, or later posts would no longer be saved.
  FAplicando = true;
  try {
    QNatureza->Close();
    AtribuiParamsListaNaturezas(QNatureza, FFilialCorrente);
    QNatureza->Open();
    QNatureza->Locate(QStringLiteral("CODCOLIGADA;IDNAT"), QVariantList{CodColigada, IdNat});
  } catch (...) {
    FAplicando = false;
    throw;
  }
  FAplicando = false;
}

// Runs after the cancel, when a newly typed row is already gone, so the key read here is that of
// the nature the list fell back to. In an empty list it is 0.
void TdmNatureza::DescartaAtualizacoes()
{
  const int idnat = NatCampo(QNatureza, "IDNAT")->AsInteger();
  const int coligada = NatCampo(QNatureza, "CODCOLIGADA")->AsInteger();
  ControlesDesligados(true);
  QNatContRat->SetFiltered(false);
  FMensagemPendente.clear();
  try {
    for (TDataSet* d : DataSetsCache())
      if (d->Active() && d->CachedUpdates())
        d->CancelUpdates();
    RecarregaNaturezas(coligada, idnat);
  } catch (...) {
    QNatContRat->SetFiltered(true);
    ControlesDesligados(false);
    throw;
  }
  QNatContRat->SetFiltered(true);
  ControlesDesligados(false);
}

// ---- delete ----

void TdmNatureza::AntesExcluirNatureza(TDataSet* D)
{
  // This handler only marks the details as deleted in their caches; DepoisExcluirNatureza sends
  // the statements. VerificaNivelInferior comes before the lists are emptied, so an exception from
  // it leaves them whole.
  const TParametrosNatureza p = LeParametrosNatureza();
  // Kept because after the deletion another row is current, and the history is removed by this
  // number.
  FIdNatExcluida = NatCampo(D, "IDNAT")->AsInteger();
  VerificaNivelInferior(D, false, p.Global);
  // Empties one list, passing over a closed one. EAbort, the silent stop, goes through unchanged,
  // while other standard exceptions are replaced by the text for that list. Its catch has to stand
  // first, so that the silent stop is not turned into a message.
  auto exclui = [](TDataSet* d, const char* mensagem) {
    try {
      if (!d->Active())
        return;
      d->First();
      while (!d->IsEmpty())
        d->Delete();
    } catch (const EAbort&) {
      throw;
    } catch (const std::exception&) {
      throw Exception(QString::fromUtf8(mensagem));
    }
  };
  exclui(QTrbNat, "Erro durante exclusão dos Tributos da Natureza!");
  exclui(QNormaNatureza, "Erro durante exclusão das Normas Legais da Natureza!");
  try {
    // the apportionment goes with each account
    for (TQXSQuery* q : {QNatContDeb, QNatContCred}) {
      if (!q->Active())
        continue;
      // Each Delete fires the BeforeDelete set in CriaDataSets, which removes that account's
      // apportionment first.
      q->First();
      while (!q->IsEmpty())
        q->Delete();
    }
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception&) {
    throw Exception(QStringLiteral("Erro durante exclusão dos Defaults Contábeis da Natureza!"));
  }
  exclui(QNatMen, "Erro durante exclusão das Mensagens da Natureza!");
}

// Sends the deletions once the nature has left the list. The details go before the nature they
// refer to, and the history, which has no data set here, goes by a direct statement in the same
// transaction.
void TdmNatureza::DepoisExcluirNatureza(TDataSet*)
{
  FMensagemPendente.clear();
  QNatContRat->SetFiltered(false);
  ControlesDesligados(true);
  // Stays true for the whole transaction. With false, DirecionaAtualizacao would mark the deletion
  // of the nature as applied without sending it.
  FFaseExclusao = true;
  TDatabase* db = QNatureza->Database();
  auto restaura = [this] {
    QNatContRat->SetFiltered(true);
    FFaseExclusao = false;
    ControlesDesligados(false);
  };
  try {
    db->StartTransaction();
    try {
      ExecSQLCommandDB(db, QStringLiteral("DELETE FROM DHISTNATUREZA WHERE CODCOLIGADA = :1 AND IDNAT = :2"),
                       {CurrentCodColigada(), FIdNatExcluida});
      for (TDataSet* d :
           {static_cast<TDataSet*>(QNatContRat), static_cast<TDataSet*>(QNatContDeb),
            static_cast<TDataSet*>(QNatContCred), static_cast<TDataSet*>(QTrbNat),
            static_cast<TDataSet*>(QNormaNatureza), static_cast<TDataSet*>(QNatMen), static_cast<TDataSet*>(QNatureza)})
        if (d->Active() && d->UpdatesPending())
          d->ApplyUpdates();
      db->Commit();
    } catch (...) {
      if (FMensagemPendente.isEmpty())
        FMensagemPendente = QStringLiteral("Erro excluindo Natureza de Operação.");
      ErrorDlg(FMensagemPendente);
      if (db->InTransaction())
        db->Rollback();
      // nothing was removed: the nature and its lists come back as they are stored
      for (TDataSet* d : DataSetsCache())
        if (d->Active() && d->CachedUpdates())
          d->CancelUpdates();
      Abort();
    }
    for (TDataSet* d : DataSetsCache())
      if (d->Active() && d->CachedUpdates())
        d->CommitUpdates();
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
}

// ---- parameters of the company ----

TParametrosNatureza TdmNatureza::LeParametrosNatureza()
{
  TParametrosNatureza p;
  // These two settings are members, refreshed as a side effect of each call. They go back to 0
  // first, so a company with no parameter row does not inherit those read before.
  ConsisteRegrasDup = 0;
  PermiteRegrasDup = 0;
  auto q = OpenSQLQuery(QStringLiteral("SELECT NATUREZAGLOBAL, CONTABILIZAPORTOTAL, CONSISTEREGRASCFOPDUP, "
                                       "PERMITEREGRASCFOPDUP FROM DPARAMETROS WHERE CODCOLIGADA = :1"),
                        {CurrentCodColigada()});
  if (!q->IsEmpty()) {
    p.Global = q->FieldByName(QStringLiteral("NATUREZAGLOBAL"))->AsInteger();
    // Null is told apart from 0: a setting not filled in counts as 1, while a stored 0 stays 0.
    const QVariant total = q->FieldByName(QStringLiteral("CONTABILIZAPORTOTAL"))->Value();
    p.ContabilizaPorTotal = total.isNull() ? 1 : total.toInt();
    ConsisteRegrasDup = q->FieldByName(QStringLiteral("CONSISTEREGRASCFOPDUP"))->AsInteger();
    PermiteRegrasDup = q->FieldByName(QStringLiteral("PERMITEREGRASCFOPDUP"))->AsInteger();
    // The book type belongs to the branch, so FFilialCorrente must be set before. It is read only
    // when the company has its parameter row. Blank or missing becomes "2", which
    // AtribuiDefaultsNatureza turns into TIPOIPI N.
    const QString livro = ExecSQLValor(QStringLiteral("SELECT TIPOLIVRO FROM DPARAMETROSEMPRESA WHERE CODCOLIGADA = "
                                                      ":1 AND CODFILIAL = :2"),
                                       {CurrentCodColigada(), FFilialCorrente}, QString())
                              .toString();
    p.TipoLivro = livro.trimmed().isEmpty() ? QStringLiteral("2") : livro;
  }
  return p;
}
