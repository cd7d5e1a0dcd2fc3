// The movement service: transport data and the natures that follow its states, labels
// and formats of the movement's fields, the marked-items filter and small posts.
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDFORMUL.h"
#include "MDFinanceiro.h"
#include "MDMovNatureza.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "PEuMoeda.h"
#include "QXSBDE.h"
#include "TBCacheNatureza.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"

namespace {

bool TranspEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// A null dataset counts as closed, so callers can pass the result of DataSet() straight in.
// TranspEditando has no such check, so it must be asked only after this one.
bool TranspAberto(const TDataSet* D) { return D && D->Active(); }

QString TranspTexto(TDataSet* D, const char* Campo)
{
  // An empty dataset is still read while in dsInsert, because the row being entered has field
  // values before it is posted. Closed, without a row, without the field or with a null field, the
  // answer is the same empty text.
  if (!TranspAberto(D) || (D->IsEmpty() && D->State() != dsInsert))
    return QString();
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

void TranspRotulo(TDataSet* D, const QString& Campo, const QString& Rotulo)
{
  // A field that this dataset does not carry is passed over, so the label routines can list
  // optional fields freely. The dataset itself must not be null.
  if (TField* f = D->FindField(Campo))
    f->DisplayLabel = Rotulo;
}

}  // namespace

// Gives the transport query in the dialect of the movement's database, leaving CODCOLIGADA and
// IDMOV as parameters to be bound. The outer joins keep a transport row whose delivery or
// collection municipality has no match, with a null name. For any other database kind the text
// comes back empty, which callers must be ready for.
void TMovimentoServ::SQLTransporte(QString& Texto) const
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const TDatabaseKind tipo = GetDatabaseKind(db);
  if (tipo == dkMSSQL || tipo == dkSQLite || tipo == dkPostgreSQL)
    Texto = QStringLiteral(
        "SELECT T.*,  GENTREGA.NOMEMUNICIPIO AS MUNICIPIOENTREGA,        GCOLETA.NOMEMUNICIPIO AS MUNICIPIOCOLETA "
        "FROM TMOVTRANSP T (NOLOCK) LEFT OUTER JOIN GMUNICIPIO GENTREGA (NOLOCK)   ON T.CODETDENTREGA = "
        "GENTREGA.CODETDMUNICIPIO AND T.CODMUNICIPIOENTREGA = GENTREGA.CODMUNICIPIO LEFT OUTER JOIN GMUNICIPIO "
        "GCOLETA (NOLOCK)   ON T.CODETDCOLETA = GCOLETA.CODETDMUNICIPIO AND T.CODMUNICIPIOCOLETA = "
        "GCOLETA.CODMUNICIPIO WHERE T.CODCOLIGADA = :CODCOLIGADA AND T.IDMOV = :IDMOV ");
  else if (tipo == dkOracle)
    // one row per transport row: no municipality table stands unjoined
    Texto = QStringLiteral(
        "SELECT T.*,  GENTREGA.NOMEMUNICIPIO AS MUNICIPIOENTREGA,        GCOLETA.NOMEMUNICIPIO AS MUNICIPIOCOLETA "
        "FROM TMOVTRANSP T (NOLOCK), GMUNICIPIO GENTREGA (NOLOCK),      GMUNICIPIO GCOLETA (NOLOCK) WHERE "
        "T.CODETDENTREGA = GENTREGA.CODETDMUNICIPIO(+) AND   T.CODMUNICIPIOENTREGA = GENTREGA.CODMUNICIPIO(+) AND   "
        "T.CODETDCOLETA = GCOLETA.CODETDMUNICIPIO(+) AND   T.CODMUNICIPIOCOLETA = GCOLETA.CODMUNICIPIO(+) AND   "
        "T.CODCOLIGADA = :CODCOLIGADA AND T.IDMOV = :IDMOV ");
  else
    Texto.clear();
}

// Gives a new transport row the key of the current header. It only assigns the fields: opening the
// row for editing and posting it are left to the caller, and nothing happens while either dataset
// is closed.
void TMovimentoServ::NovoTransporte()
{
  TDataSet* transp = DataSet(mcTMovTransp);
  TDataSet* cab = DataSet(mcTMov);
  if (!TranspAberto(transp) || !TranspAberto(cab))
    return;
  transp->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(GetCodColigada());
  transp->FieldByName(QStringLiteral("IDMOV"))->SetValue(cab->FieldByName(QStringLiteral("IDMOV"))->Value());
}

void TMovimentoServ::TransporteAlterado(const QString& Campo)
{
  // These four fields are the ones whose change makes both natures be worked out again. The list
  // is in capitals because the incoming name is raised before the search, so "codetdentrega"
  // matches as well.
  static const QStringList campos{QStringLiteral("CODETDCOLETA"), QStringLiteral("CODETDENTREGA"),
                                  QStringLiteral("DESTINATARIOCODCFO"), QStringLiteral("DESTINATARIOFILIAL")};
  if (campos.contains(Campo.toUpper()))
    AtualizaNaturezasTransporte();
}

void TMovimentoServ::AtualizaNaturezasOrigemDestino()
{
  // The origin and destination change the natures only for movement types with this rule on;
  // TransporteAlterado goes to the same routine without asking for it.
  if (RegraTmv("EDITACFOORIGEMDESTINO"))
    AtualizaNaturezasTransporte();
}

// Works out both natures of the header again, each with its own filter. The checks here also
// protect DefineNaturezaPorEstado, which uses the header and FTmv without testing them.
void TMovimentoServ::AtualizaNaturezasTransporte()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!TranspAberto(cab) || !FTmv)
    return;
  for (const char* c : {"IDNAT", "IDNAT2"}) {
    const QString campo = QLatin1String(c);
    // Declared inside the loop so that the filter of IDNAT cannot carry over into IDNAT2.
    QString filtro;
    GetFiltroNaturezaOper(campo, QString(), filtro);
    DefineNaturezaPorEstado(campo, filtro);
  }
}

void TMovimentoServ::DefineNaturezaPorEstado(const QString& Campo, const QString& Filtro)
{
  TDataSet* cab = DataSet(mcTMov);
  // The type given by TipoRegras() decides when there is one, otherwise the movement's own type.
  // DefineNaturezaPadrao receives the transport and header data and hands the nature to the
  // callback, which does the writing.
  DefineNaturezaPadrao(Campo, Filtro, TipoRegras() ? TipoRegras() : FTmv, DataSet(mcTMovTransp), cab,
                       [this, cab](TField* F, int IdNat) {
                         // The header goes into editing only when there is a nature to assign, so
                         // a run that finds none leaves it in its present state. An insert or edit
                         // already under way is kept.
                         if (!TranspEditando(cab))
                           cab->Edit();
                         AtribuiQuieto(mcdsMov, F, IdNat);
                       });
}

// Puts the descriptive labels on the header's optional fields, for example "Vendedor 1" on
// CODVEN1. RestauraRotulosOpcionais undoes this, so a field added here needs its counterpart
// there.
void TMovimentoServ::ConfiguraRotulosOpcionais()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!cab)
    return;
  for (int n = 1; n <= 4; ++n)
    TranspRotulo(cab, QStringLiteral("CODVEN%1").arg(n), QStringLiteral("Vendedor %1").arg(n));
  TranspRotulo(cab, QStringLiteral("DATASAIDA"), QStringLiteral("Data de Saída"));
  TranspRotulo(cab, QStringLiteral("DATAEXTRA1"), QStringLiteral("Data Opcional 1"));
  TranspRotulo(cab, QStringLiteral("DATAEXTRA2"), QStringLiteral("Data Opcional 2"));
  TranspRotulo(cab, QStringLiteral("DATALANCAMENTO"), QStringLiteral("Data de Lançamento"));
  TranspRotulo(cab, QStringLiteral("IDMOVRELAC"), QStringLiteral("Id. Mov. Relacionado"));
  for (int n = 1; n <= 3; ++n)
    TranspRotulo(cab, QStringLiteral("CAMPOLIVRE%1").arg(n), QStringLiteral("Campo Livre %1").arg(n));
  TranspRotulo(cab, QStringLiteral("PERCCOMISSAOVEN2"), QStringLiteral("Comissão Vendedor 2"));
}

void TMovimentoServ::RestauraRotulosOpcionais()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!cab || FCodTmv.isEmpty())
    return;
  // The type is set again before the labels are written, so the texts below are the ones that
  // stand for these fields whatever SetCodTmv does to them. Without a type code the method has
  // already left, and the labels stay as they were.
  SetCodTmv(FCodTmv);
  TranspRotulo(cab, QStringLiteral("DATASAIDA"), QStringLiteral("Data Saída"));
  TranspRotulo(cab, QStringLiteral("DATAEXTRA1"), QStringLiteral("Data Extra1"));
  TranspRotulo(cab, QStringLiteral("DATAEXTRA2"), QStringLiteral("Data Extra2"));
  TranspRotulo(cab, QStringLiteral("DATALANCAMENTO"), QStringLiteral("Data Lcto"));
  TranspRotulo(cab, QStringLiteral("IDMOVRELAC"), QStringLiteral("Pedido"));
  for (int n = 1; n <= 4; ++n)
    TranspRotulo(cab, QStringLiteral("CODVEN%1").arg(n), QStringLiteral("Vendedor%1").arg(n));
  TranspRotulo(cab, QStringLiteral("PERCCOMISSAOVEN2"), QStringLiteral("Comissão ") + QStringLiteral("Vendedor2"));
  for (int n = 1; n <= 3; ++n)
    TranspRotulo(cab, QStringLiteral("CAMPOLIVRE%1").arg(n), QStringLiteral("Campo Livre %1").arg(n));
}

// Applies the financial parameters and the movement type's options to the five optional table
// fields. It serves header and item datasets alike, and skips a table whose field the dataset
// lacks.
void TMovimentoServ::ConfiguraCamposTabelasPecuno(TDataSet* D)
{
  if (!D)
    return;
  // The presence of NUMEROSEQUENCIAL is what tells an item dataset from a header, and so selects
  // the family of options. For table 3, an item reads EDICAOTB3PCNIT and a header EDICAOTB3PCNMOV,
  // both for the field CODTB3PCN.
  const bool item = D->FindField(QStringLiteral("NUMEROSEQUENCIAL")) != nullptr;
  const IParametrosFinanceiros& p = ParametrosFinanceiros();
  for (int n = 1; n <= 5; ++n) {
    TField* f = D->FindField(QStringLiteral("CODTB%1PCN").arg(n));
    if (!f)
      continue;
    const QByteArray opcao =
        (item ? QStringLiteral("EDICAOTB%1PCNIT") : QStringLiteral("EDICAOTB%1PCNMOV")).arg(n).toLatin1();
    const int edicao = InteiroTmv(opcao.constData());
    // Option 0 hides the field, 2 shows it read-only and other values leave it editable. A table
    // not in use in the financial parameters is hidden whatever the option says.
    f->Visible = p.UsaTabelaOpcional(n) && edicao != 0;
    f->ReadOnly = edicao == 2;
    // A blank name in the parameters keeps the label the field already has, so the column is not
    // left without a title.
    const QString nome = p.NomeTabelaOpcional(n);
    if (!nome.trimmed().isEmpty())
      f->DisplayLabel = nome;
  }
}

// Shows quantities with the decimals of the current item's unit, when the general parameters ask
// for it. The format belongs to the field and not to the row, so it must be applied again when the
// current item or its unit changes.
void TMovimentoServ::FormataQuantidadePorUnidade()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  TDataSet* itens = DataSet(mcTItmMov);
  if (!p || !p->DefaultCasasDecimaisUND() || !TranspAberto(itens))
    return;
  // Zero is the value given for when the query brings none, so a unit that is not found shows
  // whole quantities.
  const int casas = ExecSQLValor(QStringLiteral("SELECT NCASASDECIMAIS FROM TUND (NOLOCK) WHERE CODUND=:COD"),
                                 {TranspTexto(itens, "CODUND")}, 0)
                        .toInt();
  const QString formato = FormatoCasasDecimais(casas);
  if (TField* f = itens->FindField(QStringLiteral("QUANTIDADE")))
    f->DisplayFormat = formato;
  // The lots take the same format, so that QUANTIDADE2 is shown with the same decimals as the
  // item's quantity.
  if (TDataSet* lotes = DataSet(mcTItmLotePrd))
    if (TField* f = lotes->FindField(QStringLiteral("QUANTIDADE2")))
      f->DisplayFormat = formato;
}

void TMovimentoServ::FiltraItensMarcados()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens)
    return;
  // The expression is set before filtering is turned on, so a previous expression is not applied
  // in between. FFiltroItensMarcados is not touched here.
  itens->SetFilter(QStringLiteral("FLAG = 1"));
  itens->SetFiltered(true);
}

void TMovimentoServ::RemoveFiltroItens()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens)
    return;
  // Filtering is turned off first, so clearing the expression does not act on an active filter.
  itens->SetFiltered(false);
  itens->SetFilter(QString());
}

// Turning the option on only records it; the rows are filtered when FiltraItensMarcados runs.
// Turning it off also takes the filter away at once.
void TMovimentoServ::SetFiltroItensMarcados(bool Valor)
{
  FFiltroItensMarcados = Valor;
  if (!Valor)
    RemoveFiltroItens();
}

// Ties a new asset row to the current item by company, movement and item sequence. The item
// dataset must therefore be on the owning item when this runs, and the asset row must already
// accept changes.
void TMovimentoServ::NovoBemItem()
{
  TDataSet* bens = DataSet(mcTItemMovBEM);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!TranspAberto(bens) || !TranspAberto(itens))
    return;
  bens->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(GetCodColigada());
  bens->FieldByName(QStringLiteral("IDMOV"))->SetValue(itens->FieldByName(QStringLiteral("IDMOV"))->Value());
  bens->FieldByName(QStringLiteral("NSEQITMMOV"))->SetValue(itens->FieldByName(QStringLiteral("NSEQITMMOV"))->Value());
}

void TMovimentoServ::NovoPluginItem()
{
  TDataSet* plugin = DataSet(mcTPlugin);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!TranspAberto(plugin) || !TranspAberto(itens))
    return;
  // The same three-part key as in NovoBemItem, so the plug-in row belongs to the item that is
  // current at this moment.
  plugin->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(GetCodColigada());
  plugin->FieldByName(QStringLiteral("IDMOV"))->SetValue(itens->FieldByName(QStringLiteral("IDMOV"))->Value());
  plugin->FieldByName(QStringLiteral("NSEQITMMOV"))->SetValue(itens->FieldByName(QStringLiteral("NSEQITMMOV"))->Value());
}

void TMovimentoServ::GravaItem()
{
  TDataSet* itens = DataSet(mcTItmMov);
  // Posting is limited to an item being edited or inserted, so the call does nothing on a row that
  // is only being browsed. The open test comes first because it also covers a null dataset.
  if (TranspAberto(itens) && TranspEditando(itens))
    itens->Post();
}

void TMovimentoServ::AtualizaRegistros()
{
  TDataSet* cab = DataSet(mcTMov);
  // The header is only brought up to date, not posted, and only in dsEdit: one being inserted is
  // left alone. The item, by contrast, is posted below.
  if (TranspAberto(cab) && cab->State() == dsEdit)
    cab->UpdateRecord();
  GravaItem();
}

void TMovimentoServ::LimpaIndicadores()
{
  FRecalculoPendente = false;
  // Only the flag is cleared; a filter already active on the items stays until RemoveFiltroItens
  // runs.
  FFiltroItensMarcados = false;
  FRegeraFinanceiro = false;
  FRecontabilizar = false;
}

// Evaluates a formula over the movement's datasets and returns the result in Valor. If the
// calculation raises, Valor keeps what the caller had in it.
void TMovimentoServ::CalculaFormulaTipoExt(const QString& CodTmv, double& Valor)
{
  const QString codigo = ExecSQLValor(QStringLiteral("SELECT '' FROM TTMVEXT(NOLOCK) WHERE CODTMV=:A AND "
                                                     "CODCOLIGADA=:B"),
                                      {CodTmv, GetCodColigada()}, QString())
                             .toString();
  // The formula code and the parameters are read before the datasets are stacked, so a failure in
  // these reads leaves nothing to unstack.
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  tTFormula* formula = FormulaMovimento();
  // The stack is optional: without a formula object the calculation still runs, and there is
  // nothing to unstack afterwards.
  if (formula)
    formula->EmpilhaDataSets(DataSet(mcTMov), DataSet(mcTItmMov), DataSet(mcTTrbMov), DataSet(mcTTrbItmMov), nullptr,
                             nullptr, DataSet(mcTMovCompl), DataSet(mcTItmMovCompl), DataSet(mcTPagamento),
                             DataSet(mcTResumoTrbIt), DataSet(mcTMovRatCCu), DataSet(mcTItmMovRatCCu),
                             DataSet(mcTMovRatDep), DataSet(mcTItmMovRatDep), DataSet(mcTMovFiscal), nullptr);
  try {
    // Two decimals are used when the general parameters are not available.
    Valor = CalculaFormula(codigo, DataSet(mcTItmMov), p ? p->NumDecValores() : 2);
  } catch (...) {
    // Each stacking must be matched by one unstacking, on failure too; otherwise later formulas
    // would find this movement's datasets still on the stack. The exception then goes on to the
    // caller.
    if (formula)
      formula->DesempilhaDataSets();
    throw;
  }
  if (formula)
    formula->DesempilhaDataSets();
}
