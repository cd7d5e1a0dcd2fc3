/*
 * Keeps a movement's header and its dependent datasets in step with the database. CriaDataSets
 * builds them from kMovDataSets and hands them to FContexto; LigaEventos then hangs this module's
 * steps on their events. Opening or scrolling the header reopens the satellites, which bind the
 * company and IDMOV as they open. Salvar posts the header, whose BeforePost sends it to the store
 * or the billing service in some modes; in the others the cached changes are applied in one
 * transaction, deletions first. Statements that a deletion queues in FPendentes wait for the save,
 * and Cancelar drops them.
 */
#include "MDmMovimento.h"
#include "MDMovimentoDireitos.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDMovHistorico.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDPermissao.h"
#include "MDPlugins.h"
#include "MDRequisicoesMovimento.h"
#include "MDuUtil.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/ReadMarks.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TSqlBackend.h"
#include "db/StoredProcRegistry.h"
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>

// The module created last. The constructor sets it as one of its final steps, so code called
// earlier in the construction still sees the previous value; the destructor clears it if it still
// points to that module.
TdmMovimento* dmMovimentoI = nullptr;

namespace {

// The service factory, read once by each constructor. It has to be set before the module is
// created; a later change affects the next module, not an existing one.
TFabricaServicoMovimento& MovFabricaServico()
{
  static TFabricaServicoMovimento fabrica;
  return fabrica;
}

// The context's datasets in their order: name and text (":CODCOLIGADA" is the session's
// company, ":IDMOV" the header's); an empty text is a dataset no landed table feeds.
struct TMovDataSetDef {
  const char* Nome;
  // The table that the cached changes are written to. An empty one makes CriaDataSets create the
  // query without cached updates, and LigaEventos then gives it no part in the save.
  const char* Tabela;
  // AbreSatelites skips a query whose text is still empty, so one left empty here opens with the
  // others once its text has been set, as the constructor does for TCTRC.
  const char* SQL;
};

// The order must match TMovContextoDataSet: CriaDataSets adds the datasets in this order and
// LigaEventos pairs entry i with the context's dataset i. An entry moved or inserted on one side
// alone would write rows with another table's statements. The header is entry 0, which is why the
// loops over the satellites start at 1.
const TMovDataSetDef kMovDataSets[mcNumDataSets] = {
    {"TMov", "TMOV", ""},
    {"TItmMov", "TITMMOV",
     "SELECT * FROM TITMMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV ORDER BY CODCOLIGADA, IDMOV, "
     "NUMEROSEQUENCIAL"},
    {"TItensVisao", "", ""},
    {"TTrbMov", "TTRBMOV",
     "SELECT * FROM TTRBMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND NSEQITMMOV = 0"},
    {"TTrbItmMov", "TTRBMOV",
     "SELECT * FROM TTRBMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND NSEQITMMOV > 0"},
    {"TItmMovGrd", "TITMMOVGRD", "SELECT * FROM TITMMOVGRD WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TPagamento", "TPAGTO",
     "SELECT TPAGTO.*, TMOVPAGTO.IDMOV, TFORMAPAGTO.TIPOFORMAPAGTO FROM TMOVPAGTO JOIN TPAGTO ON TPAGTO.CODCOLIGADA = "
     "TMOVPAGTO.CODCOLIGADA AND TPAGTO.IDSEQPAGTO = TMOVPAGTO.IDSEQPAGTO LEFT JOIN TFORMAPAGTO ON "
     "TFORMAPAGTO.CODCOLIGADA = TPAGTO.CODCOLIGADA AND TFORMAPAGTO.IDFORMAPAGTO = TPAGTO.IDFORMAPAGTO WHERE "
     "TMOVPAGTO.CODCOLIGADA = :CODCOLIGADA AND TMOVPAGTO.IDMOV = :IDMOV ORDER BY TPAGTO.IDSEQPAGTO"},
    {"TMovHistorico", "", "SELECT * FROM TMOVHISTORICO WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TItemHistorico", "", "SELECT * FROM TITMMOVHISTORICO WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TMovContDeb", "ZMOVCONT",
     "SELECT * FROM ZMOVCONT WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND TIPO = 1 AND ATIVO = 1 "
     "ORDER BY +IDMOVCONT"},
    {"TMovContCred", "ZMOVCONT",
     "SELECT * FROM ZMOVCONT WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND TIPO = 2 AND ATIVO = 1 "
     "ORDER BY +IDMOVCONT"},
    {"TMovContRat", "ZMOVRAT",
     "SELECT R.* FROM ZMOVRAT R WHERE R.CODCOLIGADA = :CODCOLIGADA AND R.IDMOV = :IDMOV AND EXISTS (SELECT 1 FROM "
     "ZMOVCONT C WHERE C.CODCOLIGADA = R.CODCOLIGADA AND C.IDMOVCONT = R.IDMOVCONT AND C.ATIVO = 1) ORDER BY "
     "+R.IDMOVCONT, R.CODCOLCONTAGER, R.CODCONTAGER"},
    {"TMovRatCCu", "TMOVRATCCU", "SELECT * FROM TMOVRATCCU WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TMovRatDep", "TMOVRATDEP", "SELECT * FROM TMOVRATDEP WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TMovCompl", "TMOVCOMPL", "SELECT * FROM TMOVCOMPL WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TItmMovCompl", "TITMMOVCOMPL", "SELECT * FROM TITMMOVCOMPL WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"cdsHSTMOV", "", ""},
    {"cdsHSTITEM", "", ""},
    {"TMovTransfFat", "", ""},
    {"TFormaPagamento", "",
     "SELECT * FROM TFORMAPAGTO WHERE CODCOLIGADA = :CODCOLIGADA AND (INATIVO IS NULL OR INATIVO <> 1) ORDER BY "
     "DESCFORMAPAGTO"},
    {"TLotePrd", "", ""},
    {"TItmLotePrd", "TITMLOTEPRD", "SELECT * FROM TITMLOTEPRD WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TCTRC", "TCTRC", ""},
    {"qRelMovDevolucao", "",
     "SELECT R.*, M.NUMEROMOV, M.CODTMV, M.SERIE, M.STATUS, M.DATAEMISSAO, M.DATASAIDA, M.VALORBRUTO, M.VALORLIQUIDO "
     "FROM TMOVRELAC R JOIN TMOV M ON M.CODCOLIGADA = R.CODCOLDESTINO AND M.IDMOV = R.IDMOVDESTINO WHERE "
     "R.CODCOLORIGEM = :CODCOLIGADA AND R.IDMOVORIGEM = :IDMOV AND R.TIPORELAC = 'V' ORDER BY M.NUMEROMOV"},
    {"qRelItmMovDevolucao", "", ""},
    {"TItmMovRatCCu", "TITMMOVRATCCU",
     "SELECT * FROM TITMMOVRATCCU WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TItmMovRatDep", "TITMMOVRATDEP",
     "SELECT * FROM TITMMOVRATDEP WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TItensContratoVisao", "", ""},
    {"TItmNumSerie", "TITMNUMSERIEPRD",
     "SELECT * FROM TITMNUMSERIEPRD WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV ORDER BY NSEQITMMOV, NUMSERIE"},
    {"TNumSerieDisp", "", ""},
    {"TItemMovBEM", "", ""},
    {"TMovDispSeg", "", ""},
    {"TPlugin", "", ""},
    {"TResumoTrbIt", "ZMOVRESUMOTRBIT",
     "SELECT * FROM ZMOVRESUMOTRBIT WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TCTRCMOV", "TCTRCMOV", "SELECT * FROM TCTRCMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TNFTerceiros", "TNFTERCEIROS",
     "SELECT * FROM TNFTERCEIROS WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV ORDER BY IDNFTERCEIROS"},
    {"TCTRCInfEntrada", "TCTRCENTRADA", ""},
    {"TMovTransp", "TMOVTRANSP", "SELECT * FROM TMOVTRANSP WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TItemCupom", "", ""},
    {"VEPI", "", ""},
    {"VHistEPI", "VHISTMOVEPI",
     "SELECT * FROM VHISTMOVEPI WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV ORDER BY CODHISTMOVEPI"},
    {"TMovFiscal", "TMOVFISCAL", "SELECT * FROM TMOVFISCAL WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TNFE", "TNFE", "SELECT * FROM TNFE WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"},
    {"TMovNormaReferenciada", "TMOVNORMA",
     "SELECT N.*, D.DESCRICAO AS NORMA, D.CODIGONORMA FROM TMOVNORMA N LEFT JOIN DNORMAREFERENCIADA D ON "
     "D.CODCOLIGADA = N.CODCOLIGADA AND D.IDNORMAREFERENCIADA = N.IDNORMAREFERENCIADA WHERE N.CODCOLIGADA = "
     ":CODCOLIGADA AND N.IDMOV = :IDMOV ORDER BY D.DESCRICAO"},
    {"TComponenteCarga", "TCOMPONENTECARGA",
     "SELECT * FROM TCOMPONENTECARGA WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV ORDER BY PLACA"},
    {"TItmLotePepsUeps", "", ""},
};

// Key columns of the tables the module writes.
QStringList MovChave(const QString& Tabela)
{
  // These columns form the WHERE clause of the UPDATE and DELETE statements, so they must identify
  // a single row. A table not listed yields an empty key, and DefineAtualizacao then sets no
  // statements for it.
  static const QHash<QString, QStringList> chaves{
      {QStringLiteral("TMOV"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")}},
      {QStringLiteral("TITMMOV"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQITMMOV")}},
      {QStringLiteral("TTRBMOV"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQITMMOV"),
        QStringLiteral("CODTRB")}},
      {QStringLiteral("TITMMOVGRD"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQITMMOV"),
        QStringLiteral("NSEQITMGRD")}},
      {QStringLiteral("TPAGTO"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDSEQPAGTO")}},
      {QStringLiteral("TMOVRATCCU"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("IDMOVRATCCU")}},
      {QStringLiteral("TMOVRATDEP"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("CODFILIAL"),
        QStringLiteral("CODDEPARTAMENTO")}},
      {QStringLiteral("TMOVCOMPL"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")}},
      {QStringLiteral("TITMMOVCOMPL"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQITMMOV")}},
      {QStringLiteral("TITMLOTEPRD"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQITMMOV"),
        QStringLiteral("IDLOTE")}},
      {QStringLiteral("TITMNUMSERIEPRD"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQITMMOV"),
        QStringLiteral("NUMSERIE")}},
      {QStringLiteral("TITMMOVRATCCU"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQITMMOV"),
        QStringLiteral("IDMOVRATCCU")}},
      {QStringLiteral("TITMMOVRATDEP"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQITMMOV"),
        QStringLiteral("CODFILIAL"), QStringLiteral("CODDEPARTAMENTO")}},
      {QStringLiteral("ZMOVRESUMOTRBIT"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("CODTRB")}},
      {QStringLiteral("TMOVTRANSP"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")}},
      {QStringLiteral("TCTRCMOV"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")}},
      {QStringLiteral("TCTRCENTRADA"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOVNF"), QStringLiteral("IDMOVCTRC")}},
      {QStringLiteral("TMOVFISCAL"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")}},
      {QStringLiteral("TITMMOVFISCAL"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQITMMOV")}},
      {QStringLiteral("TNFE"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")}},
      {QStringLiteral("ZMOVCONT"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOVCONT")}},
      {QStringLiteral("TNFTERCEIROS"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDNFTERCEIROS")}},
      {QStringLiteral("ZMOVRAT"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOVCONT"), QStringLiteral("CODCOLCONTAGER"),
        QStringLiteral("CODCONTAGER")}},
      {QStringLiteral("VHISTMOVEPI"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODHISTMOVEPI")}},
      {QStringLiteral("TMOVNORMA"),
       {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("IDNORMAREFERENCIADA")}},
  };
  return chaves.value(Tabela);
}

// The columns of a table as its dataset reads them.
QStringList MovColunasTabela(const QString& Tabela)
{
  // the columns the connection keeps of a table it knows
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // Asks the connection first to spare a query. When it is not connected, does not know the table
  // or has no columns for it, control falls through to the query below.
  if (TSqlBackend* backend = db && db->Connected() ? db->Backend() : nullptr) {
    bool existe = false;
    if (backend->HasTable(Tabela, existe) && existe)
      if (const std::shared_ptr<const qxsql::TTableColumns> colunas = backend->TableColumns(Tabela))
        return colunas->Names;
  }
  // The condition is false for every row, so the query brings the column list and no data.
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Tabela), {});
  QStringList out;
  // Upper case, because MovMontaAtualizacao compares these names with the upper-cased field names.
  for (int i = 0; i < q->FieldCount(); ++i)
    out << q->Fields(i)->FieldName.toUpper();
  return out;
}

}  // namespace

// Creates the field objects of D from a probing query that returns no rows, so they exist before D
// is opened with its real text. Consulta must have no WHERE of its own, as one is appended; an
// empty Consulta probes the bare table.
void MovCamposFixos(TQXSQuery* D, const QString& Tabela, const QString& Consulta)
{
  // The probe replaces D's text, so the text is kept here and put back at the end.
  const QStringList sql = D->SQL;
  D->SetSQLText(Consulta.isEmpty() ? QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Tabela)
                                   : Consulta + QStringLiteral(" WHERE 1 = 0"));
  // Opening fills the field definitions; the fields are created from them once D is closed again.
  D->Open();
  D->Close();
  const TFieldDefs* defs = D->FieldDefs();
  for (int i = 0; i < defs->Count(); ++i) {
    const TFieldDef& d = defs->Items(i);
    TField* f = CreateFieldOfType(d.DataType, D);
    f->FieldName = d.Name;
    f->setObjectName(d.Name);
    // The definition's length is carried over for text fields; the other types keep the size their
    // class gives them.
    if (d.DataType == ftString)
      f->Size = d.Size;
    f->SetDataSet(D);
  }
  D->SetSQLText(sql.join(u'\n'));
}

void TdmMovimento::SetFabricaServico(TFabricaServicoMovimento Fabrica) { MovFabricaServico() = std::move(Fabrica); }

// The order of the steps matters: CriaDataSets makes the context that the service receives, the
// service attaches its handlers, and the Liga methods that follow build on both. The global
// pointer is set near the end and plug-ins are called last, on a module that is fully wired.
TdmMovimento::TdmMovimento(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmMovimentoI"));
  CriaDataSets();
  if (MovFabricaServico())
    FServico = MovFabricaServico()(this, FContexto.get());
  else
    FServico = std::make_unique<TMovimentoServ>(this, FContexto.get());
  if (auto* s = dynamic_cast<TMovimentoServ*>(FServico.get())) {
    // A plain assignment, made before LigaEventos, which wraps this handler. Made after it, the
    // assignment would drop the module's own new-header step.
    TMov()->OnNewRecord = [s](TDataSet*) { s->InicializaNovoMovimento(); };
    s->LigaEventosItens();
    // the transport rows with the names of their municipalities
    QString transporte;
    s->SQLTransporte(transporte);
    if (!transporte.isEmpty())
      static_cast<TQXSQuery*>(DataSetPorNome(QStringLiteral("TMovTransp")))->SetSQLText(transporte);
    // the covered invoices with the numbers and values of the movements they name
    static_cast<TQXSQuery*>(DataSetPorNome(QStringLiteral("TCTRC")))->SetSQLText(s->SQLCTRC());
    // the freight bills an entry invoice received
    static_cast<TQXSQuery*>(DataSetPorNome(QStringLiteral("TCTRCInfEntrada")))->SetSQLText(s->SQLCTRCEntrada());
  } else
    FServico->LigaEventos();
  // Captures the handlers already on the datasets and calls them from its own, so the service must
  // have attached its handlers by now.
  LigaEventos();
  LigaItensProduto();
  LigaNumSerieDisponiveis();
  LigaCabecalhoServico();
  LigaSatelites();
  FormataCampos(TMov());
  FormataCampos(TItmMov());
  LimitaPercentuais();
  LigaRegrasCampos();
  RegistraRestricao();
  // From here on AbreCabecalhoTipoFilial also checks the limit of list lines, which it leaves out
  // during construction.
  FCriado = true;
  dmMovimentoI = this;
  // plug-ins may give the plug-in dataset a text and statements
  if (TQXSPlugin* plugins = QXSPlugin();
      plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnCreateDmMovimentoI"))) {
    // The dataset travels to the plug-in as a dynamic property of a local object, which is gone
    // when this block ends; a plug-in must take the pointer out during the call.
    TPlgCreateDmMov criacao;
    criacao.setProperty("TPlugin", QVariant::fromValue<QObject*>(DataSetPorNome(QStringLiteral("TPlugin"))));
    plugins->Commands()->Execute(QStringLiteral("ccOnCreateDmMovimentoI"), false, &criacao);
  }
}

TdmMovimento::~TdmMovimento()
{
  DesregistraRestricao();
  // A module created later may have taken the global pointer, and it must keep it when this one
  // goes.
  if (dmMovimentoI == this)
    dmMovimentoI = nullptr;
  // The service was given a raw pointer to the context, so it is destroyed first.
  FServico.reset();
  FContexto.reset();
}

TDataSet* TdmMovimento::TMov() const { return FContexto->TMov(); }
TDataSet* TdmMovimento::TItmMov() const { return FContexto->TItmMov(); }
// Names are stored in upper case, so the search ignores case: "TMov" and "TMOV" find the same
// dataset. An unknown name gives a null pointer.
TDataSet* TdmMovimento::DataSetPorNome(const QString& Nome) const { return FPorNome.value(Nome.toUpper()); }

// Creates a query owned by the module and registers it under its upper-cased name, where
// DataSetPorNome finds it even if it is not part of the context. Cache decides whether its changes
// wait for the save. A second query of the same name would take the first one's place in the
// register.
TQXSQuery* TdmMovimento::Consulta(const QString& Nome, const QString& SQL, bool Cache)
{
  auto* q = new TQXSQuery(this);
  q->SetName(Nome);
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  q->DatabaseName = db->DatabaseName;
  if (!SQL.isEmpty())
    q->SetSQLText(SQL);
  q->SetCachedUpdates(Cache);
  FPorNome.insert(Nome.toUpper(), q);
  return q;
}

void TdmMovimento::CriaDataSets()
{
  FDataSets = std::make_unique<TaDataSets>();
  FDataSources = std::make_unique<TaDataSources>();
  for (const TMovDataSetDef& d : kMovDataSets) {
    const QString nome = QString::fromLatin1(d.Nome);
    TDataSet* ds = nullptr;
    // The names decide the class: those beginning with "cds" and TMovTransfFat are in-memory
    // datasets, the rest are queries. The casts to TClientDataSet further down rely on this test.
    if (nome.startsWith(QLatin1String("cds")) || nome == QLatin1String("TMovTransfFat")) {
      auto* c = new TClientDataSet(this);
      c->SetName(nome);
      FPorNome.insert(nome.toUpper(), c);
      ds = c;
    } else {
      // True when the table name is not empty. TMovHistorico, for one, has a text but no table: it
      // is read through its query and written by AplicaHistoricoMov.
      const bool cache = *d.Tabela != 0;
      ds = Consulta(nome, QString::fromLatin1(d.SQL), cache);
    }
    FDataSets->AddDataSet(ds);
  }
  FHstMov = static_cast<TClientDataSet*>(FPorNome.value(QStringLiteral("CDSHSTMOV")));
  FHstItem = static_cast<TClientDataSet*>(FPorNome.value(QStringLiteral("CDSHSTITEM")));
  // CreateDataSet in AbreSatelites builds the in-memory histories from these definitions, so a
  // column used there has to be defined here.
  FHstMov->FieldDefs()->Add(QStringLiteral("IDMOV"), ftInteger);
  FHstMov->FieldDefs()->Add(QStringLiteral("HISTORICO"), ftMemo);
  FHstMov->FieldDefs()->Add(QStringLiteral("MODIFICADO"), ftBoolean);
  FHstItem->FieldDefs()->Add(QStringLiteral("IDMOV"), ftInteger);
  FHstItem->FieldDefs()->Add(QStringLiteral("SEQUENCIAL"), ftInteger);
  FHstItem->FieldDefs()->Add(QStringLiteral("HISTORICO"), ftMemo);
  FHstItem->FieldDefs()->Add(QStringLiteral("MODIFICADO"), ftBoolean);
  auto* transf = static_cast<TClientDataSet*>(FPorNome.value(QStringLiteral("TMOVTRANSFFAT")));
  transf->FieldDefs()->Add(QStringLiteral("CODCFOORIGEM"), ftString, 10);
  transf->FieldDefs()->Add(QStringLiteral("CODCOLCFOORIGEM"), ftSmallint);

  // Kept outside the context, so the context's two passes do not reach it: Salvar applies it
  // separately, before and after them.
  FItmMovFiscal =
      Consulta(QStringLiteral("TitmmovFiscal"),
               QStringLiteral("SELECT * FROM TITMMOVFISCAL WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"));
  FCaixaLote = Consulta(QStringLiteral("qCaixaLote"),
                        QStringLiteral("SELECT IDMOV, IDLOTE, CAIXA AS NUMBOX, QUANTIDADE, TOTAL, NSEQITMMOV, "
                                       "CODCOLIGADA, IDPRD FROM ZITMCAIXAMOV WHERE IDMOV = :IDMOV AND CODCOLIGADA = "
                                       ":CODCOLIGADA ORDER BY CAIXA"));
  Consulta(QStringLiteral("nfeBlocos"),
           QStringLiteral("SELECT * FROM TCHAVEACESSOREF WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"));
  // the invoices a freight bill covers, read when the user asks
  Consulta(QStringLiteral("TNFCobertasCTRC"),
           QStringLiteral("SELECT C.CODCOLIGADA, C.IDMOVNF, C.IDMOVCTRC, M.NUMEROMOV, F.NOMEFANTASIA, M.VALORLIQUIDO "
                          "FROM TCTRCENTRADA C JOIN TMOV M ON M.CODCOLIGADA = C.CODCOLIGADA AND M.IDMOV = C.IDMOVNF "
                          "LEFT JOIN FCFO F ON F.CODCOLIGADA = M.CODCOLCFO AND F.CODCFO = M.CODCFO WHERE "
                          "C.CODCOLIGADA = :CODCOLIGADA AND C.IDMOVCTRC = :IDMOVCTRC ORDER BY M.NUMEROMOV"),
           false);
  Consulta(QStringLiteral("qNfeCampoLivre"),
           QStringLiteral("SELECT * FROM TMOVNFECAMPOSLIVRES WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"));

  // the billing groups of a company, reached by name
  Consulta(QStringLiteral("qGrupoFaturamento"),
           QStringLiteral("SELECT * FROM TGRPFATURAMENTO WHERE CODCOLIGADA=:CODCOLIGADA"), false);
  CriaSatelites();
  for (const char* n : {"TMov", "TItmMov", "TTrbMov", "TTrbItmMov", "TMovCompl", "TItmMovCompl"}) {
    auto* s = new TDataSource(this);
    // The source's name is "ds" plus the dataset's name without its first letter: TItmMov gives
    // dsItmMov.
    s->setObjectName(QStringLiteral("ds") + QString::fromLatin1(n).mid(1));
    s->SetDataSet(FPorNome.value(QString::fromLatin1(n).toUpper()));
    FDataSources->AddDataSource(s);
  }
  // Moves both lists into the context, leaving FDataSets and FDataSources null. TMov() and
  // TItmMov() read the context, so they work from this line on and the field set-up has to follow
  // it.
  FContexto = std::make_unique<TMovimentoContexto>(std::move(FDataSets), std::move(FDataSources));
  // The header's fields come from the joined query, so the names it brings from other tables have
  // fields too; the items' come from their table alone.
  MovCamposFixos(static_cast<TQXSQuery*>(TMov()), QStringLiteral("TMOV"), TMovimentoServ::SQLCabecalhoJuncoes(true));
  MovCamposFixos(static_cast<TQXSQuery*>(TItmMov()), QStringLiteral("TITMMOV"));
}

// Builds the header's SELECT around a condition. Filtro must not be empty, as it follows an AND,
// and the caller binds CODCOLIGADA besides the parameters of its own filter.
QString TdmMovimento::SQLCabecalho(const QString& Filtro) const
{
  // the list shows the names of what the header refers to; the header writes only its own
  // columns (its update object and the store keep to TMOV's)
  return TMovimentoServ::SQLCabecalhoJuncoes() + QStringLiteral(" WHERE TMOV.CODCOLIGADA = :CODCOLIGADA AND ") +
         TMovimentoServ::QualificaCabecalho(Filtro) + QStringLiteral(" ORDER BY TMOV.IDMOV");
}

// Brings the service to the given type and branch. Does nothing for a service that is not a
// TMovimentoServ.
void TdmMovimento::AssumeTipoServico(const QString& CodTmv, int CodFilial)
{
  auto* s = dynamic_cast<TMovimentoServ*>(Servico());
  if (!s)
    return;
  // An unknown type raises here, before the callers close the header or change their fields, so
  // what was open stays open.
  if (!CacheTMV()->GetTMV(CodTmv))
    throw EExceptionMov(QStringLiteral("Tipo de movimento %1 não encontrado.").arg(CodTmv));
  // the service's own opening prepares what hangs on the type and branch
  if (!s->TipoCarregado() || s->TipoDiferente(CodTmv) || s->FilialDiferente(CodFilial))
    s->AbreMovimentosTipoFilial(CodTmv, CodFilial);
}

void TdmMovimento::AbreMovimentos(const QString& CodTmv, int CodFilial)
{
  AbreCabecalhoTipoFilial(CodTmv, CodFilial, QString());
}

// Unlike AbreMovimentos, keeps the service's filter. It is read as an argument, before
// AssumeTipoServico may reopen the service for another type.
void TdmMovimento::DefineTipoFilial(const QString& CodTmv, int CodFilial)
{
  AbreCabecalhoTipoFilial(CodTmv, CodFilial, Serv()->GetFiltroMov());
}

void TdmMovimento::AbreCabecalhoTipoFilial(const QString& CodTmv, int CodFilial, const QString& Filtro)
{
  // the service works by the type of what is open
  AssumeTipoServico(CodTmv, CodFilial);
  FCodTmv = CodTmv;
  FCodFilial = CodFilial;
  // 0 marks that a list is open, not a single movement; Salvar reads it to decide what to open
  // again.
  FIdMovFiltro = 0;
  auto* cab = static_cast<TQXSQuery*>(TMov());
  cab->Close();
  QString condicao = QStringLiteral("CODTMV = :CODTMV AND CODFILIAL = :CODFILIAL");
  // The brackets keep a filter that contains OR within the type and branch: without them, "A = 1
  // OR B = 2" would let in rows of other types.
  if (!Filtro.trimmed().isEmpty())
    condicao += QStringLiteral(" AND (%1)").arg(Filtro);
  cab->SetSQLText(SQLCabecalho(condicao));
  cab->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(MdDadosApp()->GetCodColigada());
  cab->Params()->ParamByName(QStringLiteral("CODTMV"))->SetValue(CodTmv);
  cab->Params()->ParamByName(QStringLiteral("CODFILIAL"))->SetValue(CodFilial);
  AjustaMaximoPercentuais();
  if (FCriado)
    if (const TCacheParItemGerais* p = ParametrosGeraisAtuais())
      VerificaLimiteLinhas(cab, p->NumMaxLinMov(), CodTmv);
  // Marks an opening made by the module itself. It is a counter, so a nested opening does not end
  // the mark early, and it is lowered on both ways out, as a raised error would otherwise leave it
  // set.
  ++FAberturaPropria;
  try {
    cab->Open();
  } catch (...) {
    --FAberturaPropria;
    throw;
  }
  --FAberturaPropria;
}

// Opens one movement by its number and returns false when the company has none with it. The type
// and branch of the last list stay in FCodTmv and FCodFilial.
bool TdmMovimento::AbreMovimento(int IdMov)
{
  if (auto* servico = dynamic_cast<TMovimentoServ*>(Servico()))
    servico->EncerraInclusao();
  // the service takes the type and branch of the movement
  {
    // The service has to know the type before the header opens, because opening it reads the
    // satellites, which depend on the type. With no such movement the service keeps its present
    // type.
    const auto q =
        OpenSQLQuery(QStringLiteral("SELECT CODTMV, CODFILIAL FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                     {MdDadosApp()->GetCodColigada(), IdMov});
    if (!q->IsEmpty())
      AssumeTipoServico(q->FieldByName(QStringLiteral("CODTMV"))->AsString(),
                        q->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger());
  }
  // Not 0, so a later save opens this movement again and not the list.
  FIdMovFiltro = IdMov;
  auto* cab = static_cast<TQXSQuery*>(TMov());
  cab->Close();
  cab->SetSQLText(SQLCabecalho(QStringLiteral("IDMOV = :IDMOV")));
  cab->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(MdDadosApp()->GetCodColigada());
  cab->Params()->ParamByName(QStringLiteral("IDMOV"))->SetValue(IdMov);
  AjustaMaximoPercentuais();
  ++FAberturaPropria;
  try {
    cab->Open();
  } catch (...) {
    --FAberturaPropria;
    throw;
  }
  --FAberturaPropria;
  return !cab->IsEmpty();
}

// Also closes TNFCobertasCTRC, which Satelites leaves out because it is opened on request: its
// rows belong to the header being left.
void TdmMovimento::FechaSatelites()
{
  for (int i = 1; i < mcNumDataSets; ++i)
    if (TDataSet* d = FContexto->DataSet(TMovContextoDataSet(i)))
      d->Close();
  for (const char* n : {"TITMMOVFISCAL", "QCAIXALOTE", "NFEBLOCOS", "QNFECAMPOLIVRE", "QANEXO", "QITMANEXO", "QREVISAO",
                        "TNFCOBERTASCTRC"})
    FPorNome.value(QString::fromLatin1(n))->Close();
}

// The datasets after the header in context order, then the named ones outside it. In-memory
// datasets and queries without a text are included, so callers that open or bind them test for
// both.
QList<TDataSet*> TdmMovimento::Satelites() const
{
  QList<TDataSet*> lista;
  for (int i = 1; i < mcNumDataSets; ++i)
    lista << FContexto->DataSet(TMovContextoDataSet(i));
  for (const char* n :
       {"TITMMOVFISCAL", "QCAIXALOTE", "NFEBLOCOS", "QNFECAMPOLIVRE", "QANEXO", "QITMANEXO", "QREVISAO"})
    lista << FPorNome.value(QString::fromLatin1(n));
  return lista;
}

QVariant TdmMovimento::IdSatelites() const
{
  TDataSet* cab = TMov();
  // With 0 the satellites open for no stored movement. That is wanted while a new header is being
  // prepared, when the header is closed and when it has no row. A row being inserted counts as a
  // row even if the dataset was empty, and its own IDMOV is returned.
  if (FNovoCabecalho || !cab->Active() || (cab->IsEmpty() && cab->State() != dsInsert))
    return 0;
  return cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
}

// Reads again everything that hangs on the current header row. It closes the satellites first, so
// with a closed header they end up closed too. It runs from the header's AfterOpen, AfterScroll
// and BeforeInsert, or once from Salvar when the reading was put off.
void TdmMovimento::AbreSatelites()
{
  FechaSatelites();
  TDataSet* cab = TMov();
  if (!cab->Active())
    return;
  const QVariant idMov = IdSatelites();
  LeVersaoMovimento();
  MontaTextosComplemento();
  // The cast is null for in-memory datasets, which have no query to open. The parameters are bound
  // in the BeforeOpen handler that LigaEventos sets.
  for (TDataSet* d : Satelites())
    if (auto* q = qobject_cast<TQXSQuery*>(d); q && !q->SQL.isEmpty()) {
      q->Open();
      FormataCampos(q);
    }
  AbreTransfFat();
  // the histories, as the type keeps them
  const QString coluna = CampoHistoricoTmv(GetTmv());
  FHstMov->Close();
  FHstMov->CreateDataSet();
  // One row is added even when no history is stored, so there is a row to type in. The text comes
  // from the column that the movement type uses.
  FHstMov->Append();
  FHstMov->FieldByName(QStringLiteral("IDMOV"))->SetValue(idMov);
  TDataSet* hm = DataSetPorNome(QStringLiteral("TMovHistorico"));
  if (!hm->IsEmpty())
    FHstMov->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(hm->FieldByName(coluna)->AsString());
  FHstMov->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(false);
  FHstMov->Post();
  FHstItem->Close();
  FHstItem->CreateDataSet();
  TDataSet* hi = DataSetPorNome(QStringLiteral("TItemHistorico"));
  // Items get a row here only if they have a stored history. SEQUENCIAL takes the item's
  // NSEQITMMOV, by which AplicaHistoricoItem and AntesExcluirItem find the row.
  for (hi->First(); !hi->Eof(); hi->Next()) {
    FHstItem->Append();
    FHstItem->FieldByName(QStringLiteral("IDMOV"))->SetValue(idMov);
    FHstItem->FieldByName(QStringLiteral("SEQUENCIAL"))
        ->SetValue(hi->FieldByName(QStringLiteral("NSEQITMMOV"))->Value());
    FHstItem->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(hi->FieldByName(coluna)->AsString());
    FHstItem->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(false);
    FHstItem->Post();
  }
  OrigemHistoricos();
}

namespace {

// The update statements of a table over a dataset's data columns.
struct TMovAtualizacao {
  QString Modify, Insert, Delete;
};

// Builds the three statements with named parameters. For a key CODCOLIGADA, IDMOVCONT the
// condition is "CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOVCONT = :OLD_IDMOVCONT". Chave must not be
// empty, or the statements would end in a bare WHERE; DefineAtualizacao returns before that.
TMovAtualizacao MovMontaAtualizacao(TDataSet* D, const QString& Tabela, const QStringList& Chave)
{
  // only the table's own columns are written, each once
  const QStringList daTabela = MovColunasTabela(Tabela);
  const QSet<QString> colunasTabela(daTabela.cbegin(), daTabela.cend());
  QSet<QString> vistas;
  QString sets, nomes, marcas, onde;
  for (int i = 0; i < D->FieldCount(); ++i) {
    TField* f = D->Fields(i);
    if (f->FieldKind != fkData)
      continue;
    const QString c = f->FieldName.toUpper();
    // Drops columns that a join brought from another table, and a name that appears a second time,
    // which the database would reject in an INSERT.
    if (!colunasTabela.contains(c) || vistas.contains(c))
      continue;
    vistas.insert(c);
    // The three lists grow together, so one test tells whether each of them needs a separator.
    if (!nomes.isEmpty()) {
      sets += QLatin1String(", ");
      nomes += u',';
      marcas += u',';
    }
    sets += c;
    sets += QLatin1String(" = :");
    sets += c;
    nomes += c;
    marcas += u':';
    marcas += c;
  }
  for (const QString& k : Chave) {
    if (!onde.isEmpty())
      onde += QLatin1String(" AND ");
    // The OLD_ parameters carry the values as read, so the row is still found when a key column
    // was changed.
    onde += k + QLatin1String(" = :OLD_") + k;
  }
  return {QLatin1String("UPDATE ") + Tabela + QLatin1String(" SET ") + sets + QLatin1String(" WHERE ") + onde,
          QLatin1String("INSERT INTO ") + Tabela + QLatin1String(" (") + nomes + QLatin1String(") VALUES (") + marcas +
              u')',
          QLatin1String("DELETE FROM ") + Tabela + QLatin1String(" WHERE ") + onde};
}

}  // namespace

// Gives D the statements that its cached changes are applied with. It is called after each
// opening, hence the cache: the same table, key and columns give the same statements.
void TdmMovimento::DefineAtualizacao(TDataSet* D, const QString& Tabela, const QStringList& Chave)
{
  if (Chave.isEmpty())
    return;
  // the statements of the same table, key and data columns, worked out once per connection
  // while the schema stays as it was
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  TSqlBackend* backend = db && db->Connected() ? db->Backend() : nullptr;
  // One cache per thread, so it needs no lock. It serves one connection and one schema generation
  // at a time.
  thread_local QHash<QString, TMovAtualizacao> feitas;
  thread_local const TSqlBackend* feitasBackend = nullptr;
  thread_local quint64 feitasGeracao = 0;
  TMovAtualizacao atualizacao;
  if (backend) {
    const quint64 geracao = TSqlBackend::SchemaGeneration();
    // Another connection or a changed schema may give the table other columns, so the statements
    // kept so far are dropped.
    if (feitasBackend != backend || feitasGeracao != geracao) {
      feitas.clear();
      feitasBackend = backend;
      feitasGeracao = geracao;
    }
    // The signature is the table, then each key column after a tab, then each data column after a
    // line feed. The separators keep two different sets of names from running together into the
    // same text.
    QString assinatura = Tabela;
    for (const QString& k : Chave) {
      assinatura += u'\t';
      assinatura += k;
    }
    for (int i = 0; i < D->FieldCount(); ++i)
      if (const TField* f = D->Fields(i); f->FieldKind == fkData) {
        assinatura += u'\n';
        assinatura += f->FieldName;
      }
    auto it = feitas.constFind(assinatura);
    if (it == feitas.constEnd())
      it = feitas.insert(assinatura, MovMontaAtualizacao(D, Tabela, Chave));
    atualizacao = *it;
  } else
    atualizacao = MovMontaAtualizacao(D, Tabela, Chave);
  auto* u = qobject_cast<TQXSUpdateSQL*>(D->UpdateObject());
  // The update object is created at the first opening, with D as its parent, and reused
  // afterwards; only its texts are replaced.
  if (!u) {
    u = new TQXSUpdateSQL(D);
    D->SetUpdateObject(u);
  }
  u->ModifySQL = {atualizacao.Modify};
  u->InsertSQL = {atualizacao.Insert};
  u->DeleteSQL = {atualizacao.Delete};
}

// Hangs the module's steps on the datasets' events. The handlers found are captured by value and
// called from the new ones, so this must run once: a second call would wrap the module's own
// handlers and run each step twice.
void TdmMovimento::LigaEventos()
{
  TDataSet* cab = TMov();
  TDataSet* itens = TItmMov();
  // the service's new-header step, then the integration id the store keeps
  const TDataSetNotifyEvent novoServico = cab->OnNewRecord;
  cab->OnNewRecord = [this, novoServico](TDataSet* D) {
    if (novoServico)
      novoServico(D);
    // The service's step has to come first, as it may fill both columns: IDINTEGRACAO takes IDMOV
    // when it was left null.
    TField* integracao = D->FieldByName(QStringLiteral("IDINTEGRACAO"));
    if (integracao->IsNull())
      integracao->SetValue(D->FieldByName(QStringLiteral("IDMOV"))->Value());
  };
  // a new header starts with empty satellites, open before its defaults fill them
  const TDataSetNotifyEvent antesIncluir = cab->BeforeInsert;
  cab->BeforeInsert = [this, antesIncluir](TDataSet* D) {
    if (antesIncluir)
      antesIncluir(D);
    // BeforeInsert runs while the header still stands on the old row. The flag makes IdSatelites
    // return 0 instead of that row's number, and it is lowered on an error too, or later openings
    // would stay empty.
    FNovoCabecalho = true;
    try {
      AbreSatelites();
    } catch (...) {
      FNovoCabecalho = false;
      throw;
    }
    FNovoCabecalho = false;
  };
  // every satellite binds the company and the header's IDMOV as it opens
  for (TDataSet* d : Satelites())
    if (auto* q = qobject_cast<TQXSQuery*>(d); q && !q->SQL.isEmpty())
      q->BeforeOpen = [this](TDataSet* D) {
        auto* q = static_cast<TQXSQuery*>(D);
        // Each parameter is looked up on its own because the texts differ: TFormaPagamento, for
        // example, has no IDMOV.
        if (TParam* p = q->Params()->FindParam(QStringLiteral("CODCOLIGADA")))
          p->SetValue(MdDadosApp()->GetCodColigada());
        if (TParam* p = q->Params()->FindParam(QStringLiteral("IDMOV")))
          p->SetValue(IdSatelites());
        if (TParam* p = q->Params()->FindParam(QStringLiteral("IDMOVNF")))
          p->SetValue(IdSatelites());
      };
  // the concurrent change check asks whether the header's read still holds
  KeepReadMarks(cab);
  cab->AfterOpen = [this](TDataSet* D) {
    EsqueceMovimentoInalterado();
    DefineAtualizacao(D, QStringLiteral("TMOV"), MovChave(QStringLiteral("TMOV")));
    // Salvar puts the reading off while it opens and positions the header. The request is noted
    // and met once at the end.
    if (FSatelitesAdiados)
      FSatelitesPendentes = true;
    else
      AbreSatelites();
  };
  cab->AfterScroll = [this](TDataSet* D) {
    EsqueceMovimentoInalterado();
    // An insertion also scrolls. BeforeInsert has already opened the satellites empty, and reading
    // them again here would throw away the defaults put in them since.
    if (D->State() == dsInsert)
      return;
    if (FSatelitesAdiados)
      FSatelitesPendentes = true;
    else
      AbreSatelites();
  };
  cab->BeforePost = [this](TDataSet*) { AntesGravarCabecalho(); };
  cab->BeforeDelete = [this](TDataSet*) { AntesExcluirCabecalho(); };
  // Cancelling the header also cancels the row being edited in these datasets, so no half-typed
  // row outlives it.
  cab->AfterCancel = [this](TDataSet*) {
    for (TDataSet* d : {DataSetPorNome(QStringLiteral("TMovCompl")), static_cast<TDataSet*>(FCaixaLote),
                        static_cast<TDataSet*>(FHstMov), TItmMov()})
      if (d->Active())
        d->Cancel();
  };

  const TDataSetNotifyEvent novoItemServico = itens->OnNewRecord;
  // The service's step runs first, so where both set a column the module's value is the one that
  // stays.
  itens->OnNewRecord = [this, novoItemServico](TDataSet* D) {
    if (novoItemServico)
      novoItemServico(D);
    NovoItem();
  };
  const TDataSetNotifyEvent antesGravarServico = itens->BeforePost;
  itens->BeforePost = [this, antesGravarServico](TDataSet* D) {
    if (antesGravarServico)
      antesGravarServico(D);
    AntesGravarItem();
  };
  const TDataSetNotifyEvent antesExcluir = itens->BeforeDelete;
  // The module goes first here, unlike in the neighbouring handlers: the item's dependent rows are
  // removed before the service's step runs.
  itens->BeforeDelete = [this, antesExcluir](TDataSet* D) {
    AntesExcluirItem();
    if (antesExcluir)
      antesExcluir(D);
  };
  const TDataSetNotifyEvent antesCancelarServico = itens->BeforeCancel;
  itens->BeforeCancel = [this, antesCancelarServico](TDataSet* D) {
    if (antesCancelarServico)
      antesCancelarServico(D);
    AntesCancelarItem();
  };
  const TDataSetNotifyEvent antesEditar = itens->BeforeEdit;
  itens->BeforeEdit = [this, antesEditar](TDataSet* D) {
    if (antesEditar)
      antesEditar(D);
    AntesEditarItem();
  };
  itens->AfterInsert = [this](TDataSet*) { MarcaMovAlterado(); };
  itens->AfterEdit = [this](TDataSet*) { MarcaMovAlterado(); };

  // every dataset of the context that writes takes part in the two passes
  for (int i = 0; i < mcNumDataSets; ++i) {
    TDataSet* d = FContexto->DataSet(TMovContextoDataSet(i));
    const QString tabela = QString::fromLatin1(kMovDataSets[i].Tabela);
    // Leaves out the entries with no table of their own and those without cached changes, which
    // have nothing to apply.
    if (tabela.isEmpty() || !d->CachedUpdates())
      continue;
    // The header had its AfterOpen set above; wrapping it here would set its statements twice.
    if (i != mcTMov) {
      const TDataSetNotifyEvent aberto = d->AfterOpen;
      d->AfterOpen = [this, tabela, aberto](TDataSet* D) {
        if (tabela == u"TMOVCOMPL" || tabela == u"TITMMOVCOMPL")
          PrefixaOrigemCampos(D);
        DefineAtualizacao(D, tabela, MovChave(tabela));
        FormataCampos(D);
        if (aberto)
          aberto(D);
      };
      // the accounting apportionment rows follow their lines and mark nothing themselves
      if (i != mcTItmMov && i != mcTMovContRat) {
        const TDataSetNotifyEvent marca = [this](TDataSet*) { MarcaMovAlterado(); };
        // The items mark the header through the handlers set earlier. For the other datasets a
        // deletion marks it as well, so a save is not skipped for lack of a changed header.
        d->AfterInsert = marca;
        d->AfterEdit = marca;
        d->AfterDelete = marca;
      }
    }
    if (i == mcTPagamento)
      d->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { AplicaPagamento(D, K, A); };
    else
      d->OnUpdateRecord = [this, i](TDataSet* D, TUpdateKind K, TUpdateAction& A) {
        // In the deletion pass the item's history row goes before the item, so it is not left
        // pointing to a missing item. In the other pass the history is written after the item
        // exists.
        if (i == mcTItmMov && FContexto->AplicandoExclusoes() && K == ukDelete)
          AplicaHistoricoItem(D, K);
        AplicaRegistro(D, K, A);
        // A row skipped in this pass has not been written yet, so its history and supplier steps
        // wait for the pass that applies it.
        if (A != uaApplied)
          return;
        if (i == mcTMov && !FContexto->AplicandoExclusoes())
          AplicaHistoricoMov(K);
        else if (i == mcTItmMov && !FContexto->AplicandoExclusoes()) {
          AplicaHistoricoItem(D, K);
          if (K == ukInsert)
            AtualizaProdutoFornecedor(D->FieldByName(QStringLiteral("IDPRD"))->Value());
        }
      };
    d->OnUpdateError = [this](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction& A) {
      // The abort that follows reaches Salvar without the reason, so the message is kept here for
      // Salvar to raise.
      FErroAtualizacao = E.Message();
      A = uaAbort;
    };
  }
  // the items' fiscal rows: their deletions before the items', the rest after them
  FItmMovFiscal->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) {
    // In the deletion pass an insertion or change is skipped and stays pending; in the later pass
    // a deletion is reported as applied, because the first one has already run it. The rest falls
    // through and is written.
    if (FFiscalExclusoes != (K == ukDelete)) {
      A = FFiscalExclusoes ? uaSkip : uaApplied;
      return;
    }
    D->UpdateObject()->Apply(K);
    A = uaApplied;
  };
  // new tax rows belong to the movement (and the current item); an item's tax stays
  // unless the service lets the items change
  for (TDataSet* trb : {DataSetPorNome(QStringLiteral("TTrbMov")), DataSetPorNome(QStringLiteral("TTrbItmMov"))}) {
    // Captured by the handler, so one piece of code serves both tax datasets.
    const bool item = trb == DataSetPorNome(QStringLiteral("TTrbItmMov"));
    const TDataSetNotifyEvent novo = trb->OnNewRecord;
    trb->OnNewRecord = [this, novo, item](TDataSet* D) {
      if (novo)
        novo(D);
      D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetValue(MdDadosApp()->GetCodColigada());
      D->FieldByName(QStringLiteral("IDMOV"))->SetValue(TMov()->FieldByName(QStringLiteral("IDMOV"))->Value());
      // 0 is the movement's own tax and a number above 0 an item's, the same split that the two
      // SELECT texts make on TTRBMOV.
      D->FieldByName(QStringLiteral("NSEQITMMOV"))
          ->SetValue(item ? TItmMov()->FieldByName(QStringLiteral("NSEQITMMOV"))->Value() : QVariant(0));
    };
    if (item) {
      const TDataSetNotifyEvent antes = trb->BeforeDelete;
      trb->BeforeDelete = [this, antes](TDataSet* D) {
        // Abort stops the deletion without a message. AntesExcluirItem deletes these rows too, so
        // for an item that has taxes it stops the item's deletion as well.
        if (auto* s = dynamic_cast<TMovimentoServ*>(FServico.get()); s && !s->PermiteAlterarItens())
          Abort();
        if (antes)
          antes(D);
      };
    }
  }
  FItmMovFiscal->AfterOpen = [this](TDataSet* D) {
    DefineAtualizacao(D, QStringLiteral("TITMMOVFISCAL"), MovChave(QStringLiteral("TITMMOVFISCAL")));
  };
}

// Applies one cached row in the pass it belongs to. First pass: deletions are run and the rest is
// skipped. Second pass: insertions and changes are run and deletions are only reported as done. A
// row deleted and added again with the same key therefore does not clash with its old self.
void TdmMovimento::AplicaRegistro(TDataSet* D, TUpdateKind Tipo, TUpdateAction& Acao)
{
  if (FContexto->AplicandoExclusoes()) {
    if (Tipo == ukDelete) {
      D->UpdateObject()->Apply(Tipo);
      Acao = uaApplied;
    } else
      Acao = uaSkip;
    return;
  }
  if (Tipo != ukDelete)
    D->UpdateObject()->Apply(Tipo);
  Acao = uaApplied;
}

// Writes the header's history after the header row itself. A deletion or an empty history dataset
// writes nothing. AbreSatelites adds a single row, so the first one is the text.
void TdmMovimento::AplicaHistoricoMov(TUpdateKind Tipo)
{
  if (Tipo == ukDelete || !FHstMov->Active() || FHstMov->IsEmpty())
    return;
  FHstMov->First();
  const QString texto = FHstMov->FieldByName(QStringLiteral("HISTORICO"))->AsString();
  const TTMV* tmv = GetTmv();
  GravaTextoHistoricoMov(MdDadosApp()->GetCodColigada(), TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger(),
                         CampoHistoricoTmv(tmv), AjustaTamanhoHistorico(tmv, texto));
}

// Stores one item's history: a deletion removes the row; otherwise the text decides between
// deleting, updating, inserting and doing nothing.
void TdmMovimento::AplicaHistoricoItem(TDataSet* D, TUpdateKind Tipo)
{
  const QVariant coligada = MdDadosApp()->GetCodColigada();
  const int idMov = TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  TField* seqField = D->FieldByName(QStringLiteral("NSEQITMMOV"));
  if (Tipo == ukDelete) {
    ExecSQLCommand(QStringLiteral(
                       "DELETE FROM TITMMOVHISTORICO WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV = :3"),
                   {coligada, idMov, seqField->OldValue()});
    return;
  }
  // An inserted item has no old value yet; a changed one is found by the number it was read with.
  const QVariant seq = Tipo == ukInsert ? seqField->Value() : seqField->OldValue();
  QString texto;
  if (FHstItem->Active()) {
    // The dataset may be filtered to another item, which would hide the row from Locate. The
    // filter is lifted for the search and put back as it was.
    const bool filtrado = FHstItem->Filtered();
    FHstItem->SetFiltered(false);
    if (FHstItem->Locate(QStringLiteral("SEQUENCIAL"), seq))
      texto = FHstItem->FieldByName(QStringLiteral("HISTORICO"))->AsString();
    FHstItem->SetFiltered(filtrado);
  }
  const TTMV* tmv = GetTmv();
  const QString coluna = CampoHistoricoTmv(tmv);
  texto = AjustaTamanhoHistorico(tmv, texto);
  // A new item cannot have a stored history, so the query is spared for insertions.
  const bool existe = Tipo != ukInsert && ExistsSQL(QStringLiteral("SELECT 1 FROM TITMMOVHISTORICO WHERE CODCOLIGADA "
                                                                   "= :1 AND IDMOV = :2 AND NSEQITMMOV = :3"),
                                                    {coligada, idMov, seq});
  // Stored and now empty: the row is deleted. Stored with a text: it is updated. Not stored with a
  // text: it is inserted. Not stored and empty: nothing is written, so no blank rows appear.
  if (existe && texto.isEmpty())
    ExecSQLCommand(QStringLiteral(
                       "DELETE FROM TITMMOVHISTORICO WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV = :3"),
                   {coligada, idMov, seq});
  else if (existe)
    ExecSQLCommand(QStringLiteral("UPDATE TITMMOVHISTORICO SET %1 = :1 WHERE CODCOLIGADA = :2 AND IDMOV = :3 AND "
                                  "NSEQITMMOV = :4")
                       .arg(coluna),
                   {texto, coligada, idMov, seq});
  else if (!texto.isEmpty())
    ExecSQLCommand(QStringLiteral("INSERT INTO TITMMOVHISTORICO (CODCOLIGADA, IDMOV, NSEQITMMOV, %1) VALUES (:1, :2, "
                                  ":3, :4)")
                       .arg(coluna),
                   {coligada, idMov, seq, texto});
}

// A payment lives in two tables: TPAGTO holds it and TMOVPAGTO links it to the movement. The link
// is deleted before the payment and inserted after it, so it does not point to a payment that is
// not there.
void TdmMovimento::AplicaPagamento(TDataSet* D, TUpdateKind Tipo, TUpdateAction& Acao)
{
  const int idMov = TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  if (FContexto->AplicandoExclusoes()) {
    if (Tipo != ukDelete) {
      Acao = uaSkip;
      return;
    }
    ExecSQLCommand(QStringLiteral("DELETE FROM TMOVPAGTO WHERE CODCOLIGADA = :1 AND IDSEQPAGTO = :2 AND IDMOV = :3"),
                   {D->FieldByName(QStringLiteral("CODCOLIGADA"))->OldValue(),
                    D->FieldByName(QStringLiteral("IDSEQPAGTO"))->OldValue(), idMov});
    D->UpdateObject()->Apply(Tipo);
    Acao = uaApplied;
    return;
  }
  if (Tipo != ukDelete) {
    D->UpdateObject()->Apply(Tipo);
    // A changed payment keeps its link, so only a new one adds a row to TMOVPAGTO.
    if (Tipo == ukInsert)
      ExecSQLCommand(QStringLiteral("INSERT INTO TMOVPAGTO (CODCOLIGADA, IDSEQPAGTO, IDMOV) VALUES (:1, :2, :3)"),
                     {D->FieldByName(QStringLiteral("CODCOLIGADA"))->Value(),
                      D->FieldByName(QStringLiteral("IDSEQPAGTO"))->Value(), idMov});
  }
  Acao = uaApplied;
}

// Puts the header in edit and marks it as modified, so that changing a dependent row makes Salvar
// post the header, and with it run the checks and the sending in AntesGravarCabecalho. Does
// nothing without a header row.
void TdmMovimento::MarcaMovAlterado()
{
  TDataSet* cab = TMov();
  if (!cab->Active() || cab->IsEmpty())
    return;
  // a header already being changed is marked already
  if ((cab->State() == dsEdit || cab->State() == dsInsert) && cab->Modified())
    return;
  if (cab->State() != dsEdit && cab->State() != dsInsert)
    cab->Edit();
  TField* c = cab->FieldByName(QStringLiteral("CODCOLIGADA"));
  // Assigning the column its own value changes no data but counts as a modification.
  c->SetValue(c->Value());
}

// The item's counterpart of MarcaMovAlterado. Putting the items in edit also fires their
// AfterEdit, which marks the header.
void TdmMovimento::MarcaItemAlterado()
{
  TDataSet* itens = TItmMov();
  if (!itens->Active() || itens->IsEmpty())
    return;
  if (itens->State() != dsEdit && itens->State() != dsInsert)
    itens->Edit();
  TField* c = itens->FieldByName(QStringLiteral("CODCOLIGADA"));
  c->SetValue(c->Value());
}

void TdmMovimento::NovoItem()
{
  TDataSet* itens = TItmMov();
  TDataSet* cab = TMov();
  // also the values the type shows read-only start at 0
  const auto zero = [itens](const char* Nome) {
    if (TField* f = itens->FindField(QLatin1String(Nome)))
      TMovimentoServ::AtribuiDependente(f, 0);
  };
  for (const char* n : {"PRODUTOSUBSTITUTO", "VALORDESC", "VALORDESP", "RATEIODESC", "RATEIODESP"})
    zero(n);
  // Company and movement are copied from the header: the item is stored and read back by them.
  itens->FieldByName(QStringLiteral("CODCOLIGADA"))->SetValue(cab->FieldByName(QStringLiteral("CODCOLIGADA"))->Value());
  itens->FieldByName(QStringLiteral("IDMOV"))->SetValue(cab->FieldByName(QStringLiteral("IDMOV"))->Value());
  // The last argument is the value for a type without a TTMVEXT row, which is then treated as
  // keeping one location for the whole movement.
  const int porItem = ExecSQLValor(QStringLiteral("SELECT LOCALESTOQUEPORITEM FROM TTMVEXT WHERE CODCOLIGADA = :1 AND "
                                                  "CODTMV = :2"),
                                   {cab->FieldByName(QStringLiteral("CODCOLIGADA"))->Value(),
                                    cab->FieldByName(QStringLiteral("CODTMV"))->Value()},
                                   0)
                          .toInt();
  // Items take the header's location unless the type keeps a location per item; then CODLOC is
  // left as the service's step set it.
  if (porItem == 0)
    itens->FieldByName(QStringLiteral("CODLOC"))->SetValue(cab->FieldByName(QStringLiteral("CODLOC"))->Value());
}

// Works out the item's derived columns just before it is posted, after the service's own step, so
// the calculation sees the service's values. Columns missing from the dataset are passed over.
void TdmMovimento::AntesGravarItem()
{
  TDataSet* i = TItmMov();
  // A missing column and a null value both count as 0.
  const auto valor = [i](const char* Nome) {
    TField* f = i->FindFieldLatin1(Nome);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
  };
  // Rounds to four decimals, halves away from zero: 1.23456 becomes 1.2346.
  const auto r4 = [](double V) { return std::round(V * 10000.0) / 10000.0; };
  if (TField* f = i->FindFieldLatin1("QUANTIDADETOTAL"))
    f->SetAsFloat(valor("QUANTIDADE"));
  const TTMV* tmv = GetTmv();
  const TTMVItem* qtdPedido = tmv ? tmv->ProcuraCampo(QStringLiteral("QTDRECEBIDAUNDPEDIDO")) : nullptr;
  if (qtdPedido && qtdPedido->GetAsInteger() == 1)
    if (TField* f = i->FindFieldLatin1("QTDUNDPEDIDO"))
      f->SetAsFloat(r4(i->FieldByName(QStringLiteral("CAMPOLIVRE"))->AsString().replace(u',', u'.').toDouble()));
  if (TField* orc = i->FindFieldLatin1("CODTBORCAMENTO"); orc && !orc->IsNull()) {
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    const QVariant col = MdDadosApp()->GetCodColigada();
    // TPAR is tested first because a query on a missing table would raise and stop the post.
    const int globais =
        ExisteTabela(db, QStringLiteral("TPAR"))
            ? ExecSQLValor(QStringLiteral("SELECT PERMITEGLOBAISNATORCAMENTARIA FROM TPAR WHERE CODCOLIGADA = :1"),
                           {col}, 0)
                  .toInt()
            : 0;
    // A budget code goes with company 0 when the parameter allows global ones, otherwise with the
    // session's company.
    i->FieldByName(QStringLiteral("CODCOLTBORCAMENTO"))->SetValue(globais == 1 ? QVariant(0) : col);
  }
  if (TField* f = i->FindFieldLatin1("VALORLIQUIDO")) {
    const double total = valor("VALORTOTALITEM");
    // A positive VALORTOTALITEM is taken as it stands. Otherwise the value is worked out with each
    // term rounded first: quantity 3 at 10.5 with a VALORDESC of 1.5 and the other terms at 0
    // gives 31.5 - 1.5 = 30.
    f->SetAsFloat(total > 0 ? total
                            : r4(r4(valor("QUANTIDADE") * valor("PRECOUNITARIO")) -
                                 (r4(valor("VALORDESC")) + r4(valor("VALORDESP"))) -
                                 (r4(valor("RATEIODESC")) + r4(valor("RATEIODESP")))));
  }
}

// Removes what hangs on the item while the item is still the current row. The removals in the
// datasets stay cached, and the database statement is queued, so Cancelar can undo the deletion.
void TdmMovimento::AntesExcluirItem()
{
  TDataSet* i = TItmMov();
  const QVariant idMov = i->FieldByName(QStringLiteral("IDMOV"))->Value();
  const QVariant seq = i->FieldByName(QStringLiteral("NSEQITMMOV"))->Value();
  const QVariant col = MdDadosApp()->GetCodColigada();
  // the reserved batches go with the save, not before it
  FPendentes.append({QStringLiteral("DELETE FROM ZTEMPLOTE WHERE IDMOV = :1 AND NSEQITMMOV = :2 AND CODCOLIGADA = :3 "
                                    "AND IDLOTE NOT IN (SELECT IDLOTE FROM TITMLOTEPRD WHERE IDMOV = :4 AND "
                                    "NSEQITMMOV = :5 AND CODCOLIGADA = :6)"),
                     {idMov, seq, col, idMov, seq, col}});
  // its own apportionments, taxes and fiscal row go with it
  for (TDataSet* d : {DataSetPorNome(QStringLiteral("TItmMovRatCCu")), DataSetPorNome(QStringLiteral("TItmMovRatDep")),
                      DataSetPorNome(QStringLiteral("TTrbItmMov")), static_cast<TDataSet*>(FItmMovFiscal),
                      DataSetPorNome(QStringLiteral("TItmLotePrd")), DataSetPorNome(QStringLiteral("TItmMovCompl"))}) {
    if (!d->Active())
      continue;
    const bool filtrado = d->Filtered();
    // A filter could hide some of the item's rows, which would then be left behind; it is restored
    // after the loop.
    d->SetFiltered(false);
    d->First();
    while (!d->Eof()) {
      // Delete already moves to the following row, so calling Next as well would skip one.
      if (d->FieldByName(QStringLiteral("NSEQITMMOV"))->Value() == seq)
        d->Delete();
      else
        d->Next();
    }
    d->SetFiltered(filtrado);
  }
  if (FHstItem->Active() && FHstItem->Locate(QStringLiteral("SEQUENCIAL"), seq))
    FHstItem->Delete();
}

void TdmMovimento::AntesCancelarItem()
{
  TDataSet* i = TItmMov();
  // An item being edited has a stored state to return to; only for one being added are the rows
  // opened along with it cancelled here.
  if (i->State() != dsInsert)
    return;
  for (TDataSet* d : {static_cast<TDataSet*>(FHstItem), DataSetPorNome(QStringLiteral("TItmMovCompl")),
                      static_cast<TDataSet*>(FCaixaLote)})
    if (d->Active())
      d->Cancel();
}

void TdmMovimento::AntesExcluirCabecalho()
{
  TDataSet* cab = TMov();
  const QVariant col = MdDadosApp()->GetCodColigada();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // "0" stands for a company without the ZPARAMETROS table or without a row in it, so such a
  // company follows the checks below.
  const QString uso =
      ExisteTabela(db, QStringLiteral("ZPARAMETROS"))
          ? ExecSQLValor(QStringLiteral("SELECT USAWSMOVIMENTOSPROD FROM ZPARAMETROS WHERE CODCOLIGADA = :1"), {col},
                         QStringLiteral("0"))
                .toString()
          : QStringLiteral("0");
  if (uso != QLatin1String("0"))
    return;
  // Both checks can raise, so they come before anything is queued: a refused deletion leaves no
  // statement behind for a later save.
  TPermissao::VerificaPermissaoMovimentos(OpMov::Excluir, cab->FieldByName(QStringLiteral("IDMOV"))->AsString(), false,
                                          GetModoOperacao());
  VerificaAlteracaoOutroUsuario(OpMov::Excluir, cab);
  // Kept now, because after the deletion the header stands on another row or on none.
  FIdMovExcluido = cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  FPendentes.append(
      {QStringLiteral("DELETE FROM TMOVLAN WHERE IDMOV = :1 AND CODCOLIGADA = :2"), {FIdMovExcluido, col}});
  FPendentes.append(
      {QStringLiteral("DELETE FROM TITMMOVFISCAL WHERE IDMOV = :1 AND CODCOLIGADA = :2"), {FIdMovExcluido, col}});
}

void TdmMovimento::ExecutaPendentes()
{
  // Works on a copy with the queue already emptied, so a later call does not run a statement
  // twice. They run in the order they were queued; Salvar calls this inside its transaction.
  const auto pendentes = FPendentes;
  FPendentes.clear();
  for (const auto& p : pendentes)
    ExecSQLCommand(p.first, p.second);
}

// Runs as the header is posted and takes one of three ways by operation mode: billing sends the
// selected movements to the billing service, the normal and reference-copy modes send the movement
// to the store, and the others are only checked here and written later by Salvar. An error raised
// here stops the post.
void TdmMovimento::AntesGravarCabecalho()
{
  const quint8 modo = GetModoOperacao();
  // a header the post refuses for an empty required field is sent neither to the store
  // nor to the billing service first
  TDataSet* cab = TMov();
  const auto verificaObrigatorios = [cab] {
    for (int i = 0; i < cab->FieldCount(); ++i)
      if (TField* f = cab->Fields(i); f->Required && !f->ReadOnly && f->FieldKind == fkData && f->IsNull()) {
        f->FocusControl();
        throw EDatabaseError(QStringLiteral("O campo '%1' deve ter um valor").arg(f->DisplayName()));
      }
  };
  if (modo == TMovimentoServico::moFaturamento || modo == TMovimentoServico::moFaturamentoPedidos) {
    verificaObrigatorios();
    FaturaMovimentosWS(SelecaoMovimentos());
    return;
  }
  // the session's rights; what the store writes over, unchanged since it was read
  const bool armazena = modo == TMovimentoServico::moNormal || modo == TMovimentoServico::moCopiaReferencia;
  // Checked in every mode but billing; the argument tells whether the store is about to write over
  // the movement.
  VerificaGravacao(armazena);
  if (!armazena)
    return;
  verificaObrigatorios();
  if (auto* s = dynamic_cast<TMovimentoServ*>(FServico.get()))
    s->ConsisteCliForMovimento();
  // The checks above come first because this call writes outside the dataset's cache, where
  // cancelling the post would not undo it.
  EnviaMovimentoWS();
  TDataSet* itens = TItmMov();
  if (itens->Active()) {
    const bool filtrado = itens->Filtered();
    // A filter would hide new items from the loop, and their supplier data would be left out.
    itens->SetFiltered(false);
    // Has to come before CancelUpdates, which clears the status that tells the new items apart.
    for (itens->First(); !itens->Eof(); itens->Next())
      if (itens->UpdateStatus() == usInserted)
        AtualizaProdutoFornecedor(itens->FieldByName(QStringLiteral("IDPRD"))->Value());
    itens->SetFiltered(filtrado);
  }
  // the store wrote the items and batches: they are not applied a second time
  TItmMov()->CancelUpdates();
  if (TDataSet* lotes = DataSetPorNome(QStringLiteral("TItmLotePrd")); lotes->Active())
    lotes->CancelUpdates();
}

// Databases without the procedure are passed over, so the adjustment is optional. Its failure is
// caught by Salvar, as the movement is already stored by then.
void TdmMovimento::AcertaLotesRecorte(int IdMov)
{
  if (!FindStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE")))
    return;
  ExecSQLCommand(QStringLiteral("EXEC DBO.SP_ACERTAQTDLOTERECORTE :1, :2"), {IdMov, MdDadosApp()->GetCodColigada()});
}

// Saves by operation mode. With billing or the store, the post itself does the writing and the
// cached rows are dropped; otherwise the cached rows are applied here. The batch adjustment and
// the reopening follow, and a failure after the writing is reported at the end as "saved, but".
void TdmMovimento::Salvar()
{
  // Cleared so that a value other than 0 after the post means that this save stored the movement.
  FIdMovGravado = 0;
  FFalhaAposGravar.clear();
  TDataSet* cab = TMov();
  FContexto->PostaDataSets(false);
  const quint8 modo = GetModoOperacao();
  int idMov = 0;
  const bool faturamento = modo == TMovimentoServico::moFaturamento || modo == TMovimentoServico::moFaturamentoPedidos;
  if (faturamento) {
    // the billing request wrote the invoice; the cached invoice is dropped
    if (cab->State() == dsEdit || cab->State() == dsInsert)
      cab->Post();
    // The cached invoice rows would otherwise be written a second time by a later apply.
    FContexto->CancelaAtualizacoes();
    FIdMovGravado = IdMovFaturado;
    AbreMovimento(FIdMovGravado);
    return;
  }
  if (modo == TMovimentoServico::moNormal || modo == TMovimentoServico::moCopiaReferencia) {
    if (cab->State() == dsEdit || cab->State() == dsInsert)
      cab->Post();
    idMov = FIdMovGravado;
    // Nothing was stored, for instance because the header was not being edited and no post took
    // place.
    if (!idMov)
      return;
    FContexto->CancelaAtualizacoes();
    if (auto* s = dynamic_cast<TMovimentoServ*>(FServico.get())) {
      // the stored movement is no longer being added: its rights are those of a stored one
      s->EncerraInclusao();
      s->GravaRelacoesAgrupadas(idMov);
    }
  } else {
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    // A transaction already open belongs to the caller: it is neither committed nor rolled back
    // here, and an error goes up for the caller to undo it.
    const bool propria = !db->InTransaction();
    if (propria)
      db->StartTransaction();
    // A message left from an earlier attempt would otherwise be raised as the reason for this one.
    FErroAtualizacao.clear();
    try {
      if (cab->State() == dsEdit || cab->State() == dsInsert)
        cab->Post();
      idMov = cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
      // Read once, before the first pass changes what is pending, so that both fiscal passes run
      // or neither does.
      const bool fiscal = FItmMovFiscal->Active() && FItmMovFiscal->UpdatesPending();
      // The order is fiscal deletions, then the context's deletions and other rows, then the
      // fiscal insertions and changes. A fiscal row is thus removed before its item and added
      // after it. The flag tells the OnUpdateRecord handler which pass is running.
      FFiscalExclusoes = true;
      if (fiscal)
        FItmMovFiscal->ApplyUpdates();
      FContexto->AplicaAtualizacoes();
      FFiscalExclusoes = false;
      if (fiscal)
        FItmMovFiscal->ApplyUpdates();
      // After the apply, because the queued batch statement looks at rows that the apply has just
      // removed.
      ExecutaPendentes();
      if (auto* s = dynamic_cast<TMovimentoServ*>(FServico.get()))
        s->GravaRelacoesAgrupadas(idMov);
      if (propria)
        db->Commit();
    } catch (const EAbort&) {
      if (propria)
        db->Rollback();
      // an update error stopped the apply: its reason is the failure
      if (FErroAtualizacao.isEmpty())
        throw;
      // An abort carries no text for the user, so the message that OnUpdateError kept is raised in
      // its place. Without one the abort goes on as it came, such as a deliberate silent stop.
      throw Exception(FErroAtualizacao);
    } catch (...) {
      if (propria)
        db->Rollback();
      throw;
    }
    // The cached changes are confirmed after the statements went through and, in an own
    // transaction, after the commit, so a failed save leaves them pending for another try.
    FContexto->ConfirmaAtualizacoes();
    if (FItmMovFiscal->Active() && FItmMovFiscal->UpdatesPending())
      FItmMovFiscal->CommitUpdates();
  }
  QString falha;
  // The movement is already written, so a failure here must not look like a failed save: its text
  // is kept and the method goes on to reopen the movement.
  try {
    AcertaLotesRecorte(idMov);
  } catch (const Exception& e) {
    falha = e.Message();
  }
  // Taken over and cleared before the reopening, so the message belongs to this save alone.
  const QString aposGravar = FFalhaAposGravar;
  FFalhaAposGravar.clear();
  if (FIdMovGravado) {
    // opened and positioned first; the satellites are read once, for the row it stays on
    FSatelitesPendentes = false;
    {
      // Opening fires AfterOpen and Locate fires AfterScroll, and each would read the whole set of
      // satellites. While the counter is above 0 they only note that a reading is due. The guard
      // lowers it even when an opening raises.
      ++FSatelitesAdiados;
      const auto adiados = qScopeGuard([this] { --FSatelitesAdiados; });
      // Goes back to what was open: the list of the type and branch, positioned on the stored
      // movement, or that single movement.
      if (FIdMovFiltro == 0 && !FCodTmv.isEmpty()) {
        AbreMovimentos(FCodTmv, FCodFilial);
        cab->Locate(QStringLiteral("IDMOV"), FIdMovGravado);
      } else
        AbreMovimento(FIdMovGravado);
    }
    // Has to come after the guard's block has ended, with the header on its final row.
    if (FSatelitesPendentes) {
      FSatelitesPendentes = false;
      AbreSatelites();
    }
  }
  // Raised last, when the screen already shows the stored movement. With both failures the
  // adjustment's text is added after a semicolon; with that one alone the next test raises it.
  if (!aposGravar.isEmpty())
    throw Exception(QStringLiteral("O movimento foi salvo, mas ") + aposGravar +
                    (falha.isEmpty()
                         ? QString()
                         : QStringLiteral("; o acerto das quantidades dos lotes de recorte falhou: ") + falha));
  if (!falha.isEmpty())
    throw Exception(
        QStringLiteral("O movimento foi salvo, mas o acerto das quantidades dos lotes de recorte falhou: ") + falha);
}

bool TdmMovimento::Cancelar()
{
  // The statements queued by cancelled deletions must not run with a later save.
  FPendentes.clear();
  if (auto* s = dynamic_cast<TMovimentoServ*>(FServico.get()))
    s->Cancelar();
  else
    FContexto->CancelaAtualizacoes();
  // Cancelling the header fires its AfterCancel, which also cancels the rows being edited in the
  // dependent datasets.
  if (TMov()->State() == dsEdit || TMov()->State() == dsInsert)
    TMov()->Cancel();
  return true;
}
