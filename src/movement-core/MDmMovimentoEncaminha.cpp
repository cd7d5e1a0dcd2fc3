// The movement data module: the operations it hands to the service, and the lookups and
// production data it works out for the forms.
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDDadosApp.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDServicosOutrosModulos.h"
#include "MDdmLookMov.h"
#include "MDmMovimento.h"
#include "MDuMovUtil.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

// A type parameter read as an integer (text parameters hold digits).
int EncInteiroTmv(const TTMV* Tmv, const char* Campo)
{
  // A missing type, an unknown parameter and a null one all read as 0, which the callers below
  // take as "not used".
  const TTMVItem* i = Tmv ? Tmv->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  if (!i || i->Nulo())
    return 0;
  // Text parameters are converted here: "T" gives 1, "3" gives 3, and text that is no number, such
  // as "F", gives 0. The other kinds of parameter return their integer directly.
  if (dynamic_cast<const TTMVItemString*>(i)) {
    const QString t = i->GetAsString().trimmed();
    return t == u"T" ? 1 : t.toInt();
  }
  return i->GetAsInteger();
}

// Returns null when the lookup module does not exist, so callers test the pointer before using the
// list.
TClientDataSet* EncLookup(const char* Nome)
{
  TdmLookMov* look = dmLookMov();
  return look ? look->Lista(QLatin1String(Nome)) : nullptr;
}

// Copies the selected ids in list order. A null list gives an empty one, so the service receives a
// plain list and does not depend on the form's selection object.
QStringList EncSelecao(const TSelectionList* Lista)
{
  QStringList ids;
  if (Lista)
    for (int i = 0; i < Lista->Count(); ++i)
      ids << Lista->Strings(i);
  return ids;
}

}  // namespace

// The module keeps no copy of these settings. Reading and writing both go to the service, so there
// is a single value to keep right.
bool TdmMovimento::GetFiltroItensMarcados() const { return Serv()->GetFiltroItensMarcados(); }
void TdmMovimento::SetFiltroItensMarcados(bool Valor) { Serv()->SetFiltroItensMarcados(Valor); }
void TdmMovimento::SetRateioAlterado(bool Valor) { Serv()->SetRateioAlterado(Valor); }
void TdmMovimento::SetConsisteSaldoEstoque(bool Valor) { Serv()->SetConsisteSaldoEstoque(Valor); }
void TdmMovimento::SetValorLiquidoInformado(Currency Valor) { Serv()->SetValorLiquidoInformado(Valor); }
void TdmMovimento::LimpaTipoMovimento() { Serv()->LimpaTipoMovimento(); }

// The setters here each fill one event slot of the service. Setting a handler replaces the earlier
// one instead of adding to it, and an empty function removes it. The slot is not evident from the
// setter's name: this one receives accounting errors.
void TdmMovimento::SetEventoLista(std::function<void(TMovimentoServ*, const Exception&, int&)> Evento)
{
  Serv()->OnErroContabilizacao = std::move(Evento);
}
// Despite the similar name, this handler is for generated financial entries and receives a
// Currency value.
void TdmMovimento::SetEventoLista2(std::function<void(TMovimentoServ*, Currency)> Evento)
{
  Serv()->OnFinanceiroGerado = std::move(Evento);
}
// The QVariant is passed by non-const reference, so the handler can hand the chosen contract item
// back to the service.
void TdmMovimento::SetEventoMovimento(std::function<void(TContratoContexto*, QVariant&)> Evento)
{
  Serv()->OnEscolheItemContrato = std::move(Evento);
}
// This setter, SetEventoCalculo and SetEventoItem take the same function type. Mixing them up
// compiles without complaint and connects the handler to the wrong event.
void TdmMovimento::SetEventoItem2(std::function<void(int, QVariant&)> Evento)
{
  Serv()->OnItemContratoAssociado = std::move(Evento);
}
void TdmMovimento::SetEventoCalculo(std::function<void(int, QVariant&)> Evento)
{
  Serv()->OnEventoCalculo = std::move(Evento);
}
void TdmMovimento::SetEventoItem(std::function<void(int, QVariant&)> Evento)
{
  Serv()->OnEventoItem = std::move(Evento);
}

void TdmMovimento::SetCallbackMensagem(std::function<void(const QString&)> Evento)
{
  Serv()->OnMensagem = std::move(Evento);
}
// The answer goes back through the QVariant reference, so the callback has to fill it before it
// returns.
void TdmMovimento::SetCallbackEscolha(std::function<void(QVariant&)> Evento) { Serv()->OnEscolha = std::move(Evento); }
void TdmMovimento::SetEdicaoInterativa(bool Valor) { Serv()->SetEdicaoInterativa(Valor); }

// The query is closed first because a parameter takes effect only when the query opens; setting it
// on an open one would leave the rows of the earlier value.
void TdmMovimento::AbreFormaPagamentoDef()
{
  FFormaPagamentoDef->Close();
  FFormaPagamentoDef->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(GetCodColigada());
  FFormaPagamentoDef->Open();
}

// Opens the apportionment lookups that the movement type uses. FechaLookupsRateio is its
// counterpart.
void TdmMovimento::AbreLookupsRateio()
{
  const TTMV* tmv = GetTmv();
  const auto abre = [](TClientDataSet* D) {
    // Skips a lookup the module does not have, so a missing list does not stop the others from
    // opening.
    if (!D)
      return;
    // The dataset has to be active before Edit can be called. One already in edit or insert state
    // is left as it is, so a row being typed is not disturbed.
    ActivateDataSets({D});
    if (D->State() != dsEdit && D->State() != dsInsert)
      D->Edit();
  };
  if (EncInteiroTmv(tmv, "USARRATCCU") != 0)
    abre(EncLookup("cdsLookRatCCu"));
  if (EncInteiroTmv(tmv, "USARRATDEP") != 0)
    abre(EncLookup("cdsLookRatDep"));
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // The project lookup needs one of the two integrations and the type's VERPRJTRF parameter. It is
  // only activated, not put into edit like the two apportionment lookups.
  if (p && (p->IntegradoQxTerro() || p->IntegradoQxTabro()) && EncInteiroTmv(tmv, "VERPRJTRF") != 0)
    if (TClientDataSet* projeto = EncLookup("cdsLookProjeto"))
      ActivateDataSets({projeto});
}

// The two apportionment lookups are closed under the same type parameters that opened them, so
// call this while the type is still the one used for opening.
void TdmMovimento::FechaLookupsRateio()
{
  const TTMV* tmv = GetTmv();
  if (TClientDataSet* d = EncLookup("cdsLookRatCCu"); d && EncInteiroTmv(tmv, "USARRATCCU") != 0)
    DeactivateDataSets({d});
  if (TClientDataSet* d = EncLookup("cdsLookRatDep"); d && EncInteiroTmv(tmv, "USARRATDEP") != 0)
    DeactivateDataSets({d});
  // No parameter is tested here: the project lookup is closed whenever the list exists.
  if (TClientDataSet* d = EncLookup("cdsLookProjeto"))
    DeactivateDataSets({d});
}

void TdmMovimento::AbreLookupsCTRC()
{
  // Only the value 3 of USARCTRC uses this lookup; for 0, 1, 2 or a missing parameter nothing is
  // opened.
  if (EncInteiroTmv(GetTmv(), "USARCTRC") != 3)
    return;
  if (TClientDataSet* d = EncLookup("cdsLookMovCTRC")) {
    // Closing before opening forces a fresh load, so calling this again shows movements recorded
    // since the last time.
    DeactivateDataSets({d});
    ActivateDataSets({d});
  }
}

// Connects both the customer checks and the financial warnings. Each call has its counterpart in
// DesconectaConsistencias, so an addition here needs one there.
void TdmMovimento::ConectaConsistencias()
{
  Serv()->ConectaConsistenciaCliente();
  Serv()->ConectaAvisosFinanceiro();
}

void TdmMovimento::DesconectaConsistencias()
{
  Serv()->DesconectaConsistenciaCliente();
  Serv()->DesconectaAvisosFinanceiro();
}

// From here on most methods only pass the call to the service, where the rules live. The forms
// talk to the module alone, so a change of behaviour belongs in the service and a change of
// signature must be made in both.
void TdmMovimento::CalculaMovimento() { Serv()->CalculaMovimento(); }
void TdmMovimento::CalculaPesos() { Serv()->CalculaPesos(); }
void TdmMovimento::AtualizaRegistros() { Serv()->AtualizaRegistros(); }
void TdmMovimento::GravaItem() { Serv()->GravaItem(); }
void TdmMovimento::SetValorRecebido(Currency Valor) { Serv()->SetValorRecebido(Valor); }
void TdmMovimento::ConfiguraRotulosOpcionais() { Serv()->ConfiguraRotulosOpcionais(); }
void TdmMovimento::RestauraRotulosOpcionais() { Serv()->RestauraRotulosOpcionais(); }
void TdmMovimento::ReaplicaNaturezaItens() { Serv()->ReaplicaNaturezaItens(); }
void TdmMovimento::AdicionaMensagensNatureza() { Serv()->AdicionaMensagensNatureza(); }
void TdmMovimento::LimpaProjetoItem() { Serv()->LimpaProjetoItem(); }
void TdmMovimento::DefineSituacaoTributaria(int Opcao) { Serv()->DefineSituacaoTributaria(Opcao); }
bool TdmMovimento::TemDiferimentoIcms() { return Serv()->TemDiferimentoIcms(); }
bool TdmMovimento::RetemInss() const { return Serv()->RetemInss(); }
bool TdmMovimento::RetemIrrf() const { return Serv()->RetemIrrf(); }
bool TdmMovimento::DeduzMateriaisConstrucao() { return Serv()->DeduzMateriaisConstrucao(); }
bool TdmMovimento::DeduzSubempreitada() { return Serv()->DeduzSubempreitada(); }
void TdmMovimento::FiltroTarefaProjeto(QString& Texto) { Serv()->FiltroTarefaProjeto(Texto); }
void TdmMovimento::BuscaPrecoPorNome(const QString& Nome) { Serv()->BuscaPrecoPorNome(Nome); }
void TdmMovimento::ProdutoPorCodigoFornecedor(const QString& CodNoForn)
{
  Serv()->ProdutoPorCodigoFornecedor(CodNoForn);
}
bool TdmMovimento::PermiteCadastrarUnidade() const { return Serv()->PermiteCadastrarUnidade(); }
// Goes to the product cache and not to the service. The result is a pointer to a cache entry, and
// callers must allow for null when there is no such product.
TCacheProdutoItem* TdmMovimento::ProdutoDoCache(int IdPrd) const { return GetProdutoCache(IdPrd); }
// Several of these methods return their text through a reference parameter, so the caller supplies
// the string to be filled.
void TdmMovimento::UnidadeBaseProdutoItem(QString& Unidade) const { Serv()->UnidadeBaseProdutoItem(Unidade); }
void TdmMovimento::UnidadeBaseItem(QString& Unidade) const { Serv()->UnidadeBaseItem(Unidade); }
void TdmMovimento::AdicionaGradeItem(int NSeqItmGrd, const QString& CodUnd, Currency Quantidade)
{
  Serv()->AdicionaGradeItem(NSeqItmGrd, CodUnd, Quantidade);
}
void TdmMovimento::ResumoTributosItens(QString& Texto) { Serv()->ResumoTributosItens(Texto); }
void TdmMovimento::CopiaHistoricoMov(const QString& NumeroMov, const QString& CodFilial)
{
  Serv()->CopiaHistoricoMov(NumeroMov, CodFilial);
}
void TdmMovimento::MarcaHistoricoItemAlterado() { Serv()->MarcaHistoricoItemAlterado(); }
void TdmMovimento::NumeroSerieContrato(QString& Numero) { Serv()->NumeroSerieContrato(Numero); }
void TdmMovimento::ExcluiItemSelecionado(const QList<TBookmark>& Selecao, int Indice)
{
  Serv()->ExcluiItemSelecionado(Selecao, Indice);
}

// A guard to call before changing the current item: it returns quietly when the change is allowed
// and throws when production already depends on the item or on the movement.
void TdmMovimento::VerificaItemProducao()
{
  TDataSet* item = TItmMov();
  const int idMov = item->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  const int seq = item->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger();
  const TTMV* tmv = GetTmv();
  // The first check concerns this one item and runs only for types with INTEGRADOFABRIX set.
  // ItemProducaoIndefinido returning true lets the change through.
  if (EncInteiroTmv(tmv, "INTEGRADOFABRIX") != 0 &&
      !ItemProducaoIndefinido(GetCodColigada(), idMov, seq, item->FieldByName(QStringLiteral("IDPRD"))->AsInteger()))
    throw Exception(
        QStringLiteral("Item %1 (Id Mov %2) já programado no módulo de Produção, portanto não pode ser alterado.")
            .arg(seq)
            .arg(idMov));
  const int integracao = EncInteiroTmv(tmv, "TIPOINTEGRACAOFABRIX");
  // The second check concerns the whole movement. It applies to integration 2 or 3, or to any type
  // starting with 3. For a type starting with 2 and integration 1, the condition stops before
  // production stock is looked up.
  if ((integracao == 2 || integracao == 3 || Serv()->GetCodTmv().startsWith(u'3')) &&
      MovimentoTemEstoqueProducao(GetCodColigada(), idMov))
    throw Exception(QStringLiteral("Movimento gerado pelo módulo de Produção, Itens não podem ser alterados."));
}

// Collects the production data of the current item: the quantity goes straight into the caller's
// variable and the texts into the list.
void TdmMovimento::DadosProducaoItem(double& Quantidade, QStringList& Dados)
{
  // This is the highest index wanted, not the number of texts; the list therefore has 8 entries,
  // from 0 to 7.
  const int maior = 7;
  TDataSet* item = TItmMov();
  QStringList textos;
  ProducaoDadosItem(GetCodColigada(), item->FieldByName(QStringLiteral("IDMOV"))->AsInteger(),
                    item->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(), maior,
                    item->FieldByName(QStringLiteral("IDPRD"))->AsInteger(), Quantidade, textos);
  Dados.clear();
  // value(i) gives an empty string beyond the end, so the list is filled up to its full length. If
  // 3 texts come back, positions 3 to 7 are empty and the caller can still read any index from 0
  // to 7.
  for (int i = 0; i <= maior; ++i)
    Dados << textos.value(i);
}

bool TdmMovimento::TmvAumentaSaldo() const { return Serv()->TmvAumentaSaldo(); }
void TdmMovimento::SomaQuantidadeGrade() { Serv()->SomaQuantidadeGrade(); }
bool TdmMovimento::ProdutoControlaLote() const { return Serv()->ProdutoControlaLote(); }
void TdmMovimento::FiltraLotesItem() { Serv()->FiltraLotesItem(); }
void TdmMovimento::AdicionaLote(int IdLote, Currency Quantidade) { Serv()->AdicionaLote(IdLote, Quantidade); }
void TdmMovimento::ExcluiLote(int IdLote) { Serv()->ExcluiLote(IdLote); }
void TdmMovimento::ValidaQuantidadeLote() { Serv()->ValidaQuantidadeLote(); }
Currency TdmMovimento::SomaQuantidadeLotes() const { return Serv()->SomaQuantidadeLotes(); }
Currency TdmMovimento::QuantidadeUnidadeControle() const { return Serv()->QuantidadeUnidadeControle(); }
void TdmMovimento::AjustaLotesQuantidadeItens() { Serv()->AjustaLotesQuantidadeItens(); }
void TdmMovimento::ReabreLotesDisponiveis() { Serv()->ReabreLotesDisponiveis(); }
void TdmMovimento::ReabreNumSerieDisponiveis() { Serv()->ReabreNumSerieDisponiveis(); }
void TdmMovimento::FiltraNumSerieItem() { Serv()->FiltraNumSerieItem(); }
void TdmMovimento::IncluiFaixaNumSerie(const QString& Inicio, const QString& Fim)
{
  Serv()->IncluiFaixaNumSerie(Inicio, Fim);
}
void TdmMovimento::ExcluiNumSerie(const QString& NumSerie) { Serv()->ExcluiNumSerie(NumSerie); }
// AdicionaAoItem is handed on unchanged; it is what sets this call apart from IncluiFaixaNumSerie,
// which takes the same first two arguments.
void TdmMovimento::CriaNumSerie(const QString& Inicio, const QString& Fim, bool AdicionaAoItem)
{
  Serv()->CriaNumSerie(Inicio, Fim, AdicionaAoItem);
}
void TdmMovimento::ProximoNumSerie(QString& Texto) { Serv()->ProximoNumSerie(Texto); }
void TdmMovimento::MascaraNumSerieProduto(QString& Texto) const { Serv()->MascaraNumSerieProduto(Texto); }
void TdmMovimento::AdicionaNumSerieDisponivel() { Serv()->AdicionaNumSerieDisponivel(); }
int TdmMovimento::ContaNumSerieItem() const { return Serv()->ContaNumSerieItem(); }

// The service method has a slightly different name, GetFiltroNaturezaOper. The filter comes back
// in Filtro, the last argument.
void TdmMovimento::GetFiltroNatureza(const QString& FieldName, const QString& Extra, QString& Filtro)
{
  Serv()->GetFiltroNaturezaOper(FieldName, Extra, Filtro);
}
void TdmMovimento::FiltroNaturezaMov(const QString& FieldName, QString& Filtro)
{
  Serv()->FiltroNaturezaMov(FieldName, Filtro);
}
void TdmMovimento::FiltroNaturezaItem(QString& Filtro) { Serv()->FiltroNaturezaItem(Filtro); }
void TdmMovimento::SelecionaNaturezaItem(QString& Filtro) { Serv()->SelecionaNaturezaItem(Filtro); }
// The filter text and its parameter values come back together. The caller has to apply both, since
// the text may refer to names held in the map.
void TdmMovimento::FiltroClientesFornecedores(QString& Filtro, QVariantMap& Parametros)
{
  Serv()->FiltroClientesFornecedores(Filtro, Parametros);
}
void TdmMovimento::FiltroVendedores(QString& Filtro) { Serv()->FiltroVendedores(Filtro); }
void TdmMovimento::AdicionaRateioCCustoMov(const QString& CodCCusto, const QString& Historico, Currency Valor)
{
  Serv()->AdicionaRateioCCustoMov(CodCCusto, Historico, Valor);
}
void TdmMovimento::AdicionaRateioDeptoMov(const QString& CodDepartamento, const QString& Historico, Currency Valor)
{
  Serv()->AdicionaRateioDeptoMov(CodDepartamento, Historico, Valor);
}
void TdmMovimento::AdicionaRateioCCustoItem(const QString& CodCCusto, const QString& Historico, Currency Valor)
{
  Serv()->AdicionaRateioCCustoItem(CodCCusto, Historico, Valor);
}
// Unlike the other three methods that add an apportionment, this one takes no history text.
void TdmMovimento::AdicionaRateioDeptoItem(const QString& CodDepartamento, Currency Valor)
{
  Serv()->AdicionaRateioDeptoItem(CodDepartamento, Valor);
}
void TdmMovimento::RateioPadraoCCustoCliente(int CodColCfo, const QString& CodCfo, const QString& Historico,
                                             Currency Total)
{
  Serv()->RateioPadraoCCustoCliente(CodColCfo, CodCfo, Historico, Total);
}
void TdmMovimento::RateioPadraoDeptoCliente(int CodColCfo, const QString& CodCfo, const QString& Historico,
                                            Currency Total)
{
  Serv()->RateioPadraoDeptoCliente(CodColCfo, CodCfo, Historico, Total);
}
void TdmMovimento::RegeraRateiosMovimento() { Serv()->RegeraRateiosMovimento(); }
void TdmMovimento::SetForcaRateioItens(bool Valor) { Serv()->SetForcaRateioItens(Valor); }
bool TdmMovimento::TemRateioMov(int Tipo) const { return Serv()->TemRateioMov(Tipo); }
void TdmMovimento::LocalizaRateioCCustoMov(int IdMov, const QString& CodCCusto) const
{
  Serv()->LocalizaRateioCCustoMov(IdMov, CodCCusto);
}
void TdmMovimento::LocalizaRateioDeptoMov(int IdMov, int CodFilial, const QString& CodDepartamento) const
{
  Serv()->LocalizaRateioDeptoMov(IdMov, CodFilial, CodDepartamento);
}
void TdmMovimento::LocalizaRateioCCustoItem(int IdMov, int NSeqItmMov, const QString& CodCCusto) const
{
  Serv()->LocalizaRateioCCustoItem(IdMov, NSeqItmMov, CodCCusto);
}
void TdmMovimento::LocalizaRateioDeptoItem(int IdMov, int NSeqItmMov, int CodFilial,
                                           const QString& CodDepartamento) const
{
  Serv()->LocalizaRateioDeptoItem(IdMov, NSeqItmMov, CodFilial, CodDepartamento);
}
void TdmMovimento::GeraPagamentosPorEntrega(int IdFormaPagto) { Serv()->GeraPagamentosPorEntrega(IdFormaPagto); }
void TdmMovimento::GeraPagamentosCondicao(int IdFormaPagto) { Serv()->GeraPagamentosCondicao(IdFormaPagto); }
// The form's selection becomes a list of ids, and any Agrupar other than 0 means grouping: 1 and
// -1 both pass true.
void TdmMovimento::GeraFinanceiro(TSelectionList* Lista, int Agrupar)
{
  Serv()->GeraFinanceiro(EncSelecao(Lista), Agrupar != 0);
}
// Here the integer is passed on as it is, not reduced to true or false as in GeraFinanceiro, so
// its exact value matters to the service.
void TdmMovimento::GeraContabilidade(TSelectionList* Lista, int Valor)
{
  Serv()->GeraContabilidade(EncSelecao(Lista), Valor);
}
// Takes no selection, unlike GeraContabilidade.
void TdmMovimento::GeraContabilidadeMovimento(int Valor) { Serv()->GeraContabilidadeMovimento(Valor); }
// A null selection reaches the service as an empty list, as in the two generating methods above.
void TdmMovimento::ExcluiContabilidade(TSelectionList* Lista) { Serv()->ExcluiContabilidade(EncSelecao(Lista)); }
