// The movement service: header field-change rules and the marks they leave (recalculation,
// re-accounting, financial regeneration).
#include "MDAliquotaTributo.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDServicosFiscais.h"
#include "MDuMovUtil.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <iterator>
#include <utility>

namespace {

// Value and percentage pairs of the header: value, percentage, editing option, kind option.
struct TRegCabPar {
  const char* Valor;
  const char* Percentual;
  const char* Edicao;
  const char* Tipo;
};

// The position of a row is a contract: ValorFreteAlterado and the other one-line handlers pass the
// literal indexes 0 to 5 to ParValorAlterado, so a reordered row makes them clear the partner of
// another pair.
const TRegCabPar kRegCabPares[] = {
    {"VALORFRETE", "PERCENTUALFRETE", "EDICAOFRETE", "TIPOFRETE"},
    {"VALORDESC", "PERCENTUALDESC", "EDICAODESCMOV", "TIPODESCMOV"},
    {"VALORDESP", "PERCENTUALDESP", "EDICAODESPMOV", "TIPODESPMOV"},
    {"VALORSEGURO", "PERCENTUALSEGURO", "EDICAOSEGURO", "TIPOSEGURO"},
    {"VALOREXTRA1", "PERCENTUALEXTRA1", "EDICAOEXTRA1", "TIPOEXTRA1"},
    {"VALOREXTRA2", "PERCENTUALEXTRA2", "EDICAOEXTRA2", "TIPOEXTRA2"},
};

// Dates that may follow the issue date: target, editing option, default option.
struct TRegCabData {
  const char* Data;
  const char* Edicao;
  const char* Padrao;
};

// The options do not always share the name of their date: DATAEXTRA1 is governed by EDICAODIGIT
// and DATADIGIT, DATAEXTRA2 by EDICAODATA and DATADATA. The third column is read as a parameter of
// the movement type, even where it is spelled like the header column.
const TRegCabData kRegCabDatas[] = {
    {"DATASAIDA", "EDICAOSAIDA", "DATASAIDA"},
    {"DATAEXTRA1", "EDICAODIGIT", "DATADIGIT"},
    {"DATAEXTRA2", "EDICAODATA", "DATADATA"},
    {"DATAENTREGA", "EDICAOENTREGA", "DATAENTREGA"},
    {"DATALANCAMENTO", "EDICAODATALANCAMENTO", "DATALANCAMENTO"},
};

// Header fields whose change asks for new financial entries. CampoMovAlterado compares its
// upper-cased field name exactly, so entries here must be in capitals.
const char* const kRegCabFinanceiro[] = {"CODCFO",    "NUMEROMOV",  "SERIE",           "CODTMV",
                                         "CODCPG",    "VALORBRUTO", "VALORLIQUIDO",    "VALORADIANTAMENTO",
                                         "CODCXA",    "CODTB1PCN",  "CODTB2PCN",       "CODTB3PCN",
                                         "CODTB4PCN", "CODTB5PCN",  "CODDEPARTAMENTO", "INSSEMOUTRAEMPRESA",
                                         "OCAUTONOMO"};

// Header fields whose change asks for new accounting. A field may stand in both lists, as CODCFO
// and VALORBRUTO do, and then leaves both marks.
const char* const kRegCabContabil[] = {"CODCFO",     "NUMEROMOV",  "CODTMV",      "DATAEMISSAO",       "DATASAIDA",
                                       "DATAEXTRA1", "DATAEXTRA2", "DATAENTREGA", "VALORBRUTO",        "VALORLIQUIDO",
                                       "IDNAT",      "CODEVENTO",  "CODCCUSTO",   "DATACONTABILIZACAO"};

// The array length is deduced from the argument, so a list can grow without a count to maintain.
// The comparison is case-sensitive, unlike that of RegCabNaLista.
template <size_t N> bool RegCabEntre(const QString& Nome, const char* const (&Lista)[N])
{
  for (const char* c : Lista)
    if (Nome == QLatin1String(c))
      return true;
  return false;
}

// Whole entries of a ";"-separated list, letter case ignored.
bool RegCabNaLista(const QString& Campo, const QString& Lista)
{
  const QString c = Campo.trimmed();
  // A trailing ";" yields an empty entry: "A;B;" splits into "A", "B" and "". Without this test a
  // blank field name would match it.
  if (c.isEmpty())
    return false;
  for (const QString& e : Lista.split(u';'))
    if (e.trimmed().compare(c, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// A missing field counts as empty, so callers can pass the result of a lookup without testing the
// pointer first.
bool RegCabVazio(const TField* F) { return !F || F->IsNull() || F->AsString().isEmpty(); }

const TCacheParItemGerais* RegCabParametros() { return ParametrosGeraisAtuais(); }

}  // namespace

QString TMovimentoServ::CamposAfetamLancamentoServico() const
{
  // the list built when the movements were opened, else the module's parameter
  if (const QString lista = CamposAfetamLancamento(); !lista.isEmpty())
    return lista;
  // With neither list available the result is empty, which RegCabNaLista matches with no field.
  const TCacheParItemGerais* p = RegCabParametros();
  return p ? p->CamposAfetamLancamento() : QString();
}

// Writes a field the user may not be allowed to edit: the read-only flag is lifted for this one
// write and put back whether it succeeds or throws. The change event still fires; AtribuiSemEvento
// is the variant that silences it. Campo must not be null.
void TMovimentoServ::AtribuiDependente(TField* Campo, const QVariant& Valor)
{
  const bool leitura = std::exchange(Campo->ReadOnly, false);
  try {
    Campo->SetValue(Valor);
  } catch (...) {
    Campo->ReadOnly = leitura;
    throw;
  }
  Campo->ReadOnly = leitura;
}

// Detaches the change handler of the source while the field is written, so the write does not come
// back as if the user had edited the field. Without a context or a source it is a plain
// AtribuiDependente.
void TMovimentoServ::AtribuiSemEvento(TMovContextoDataSource Fonte, TField* Campo, const QVariant& Valor)
{
  TDataSource* ds = FContexto ? FContexto->DataSource(Fonte) : nullptr;
  auto evento = ds ? std::exchange(ds->OnDataChange, nullptr) : nullptr;
  try {
    AtribuiDependente(Campo, Valor);
  } catch (...) {
    // The handler has to return on the failure path too, or later edits of this source would go
    // unnoticed. A nested call finds no handler and puts none back, leaving the real one to the
    // outermost call.
    if (ds)
      ds->OnDataChange = std::move(evento);
    throw;
  }
  if (ds)
    ds->OnDataChange = std::move(evento);
}

// Unlocks the whole dataset for rules that write many fields and returns the former flags by
// position. Each call needs a RestauraCampos on both the normal and the failing path.
QList<bool> TMovimentoServ::LiberaCampos(TDataSet* D)
{
  QList<bool> estado;
  for (int i = 0; i < D->FieldCount(); ++i) {
    estado << D->Fields(i)->ReadOnly;
    D->Fields(i)->ReadOnly = false;
  }
  return estado;
}

void TMovimentoServ::RestauraCampos(TDataSet* D, const QList<bool>& Estado)
{
  // Flags are matched by index, so the fields must keep their order between the two calls. The
  // double bound tolerates a differing count: fields beyond the saved list keep their present
  // flag.
  for (int i = 0; i < D->FieldCount() && i < Estado.size(); ++i)
    D->Fields(i)->ReadOnly = Estado[i];
}

// Handles a header edit in three independent stages: the field's own rule, the marks for later
// work, then the event and date follow-ups. One field can take part in several. CODCPG, for
// example, runs CondicaoPagamentoAlterada, asks for new financial entries, and asks for
// recalculation when prices depend on the payment condition.
void TMovimentoServ::CampoMovAlterado(const QString& FieldName)
{
  const QString nome = FieldName.toUpper();
  TDataSet* cab = DataSet(mcTMov);
  const TCacheParItemGerais* p = RegCabParametros();

  // the rule of the field
  bool valor = false, percentual = false;
  // Stays -1 when the field belongs to no pair. PERCENTUALDESC, for example, gives par 1 with
  // percentual true, which leads to ParValorAlterado(1, false) and clears VALORDESC.
  int par = -1;
  for (int i = 0; i < int(std::size(kRegCabPares)); ++i) {
    if (nome == QLatin1String(kRegCabPares[i].Valor))
      valor = true;
    else if (nome == QLatin1String(kRegCabPares[i].Percentual))
      percentual = true;
    else
      continue;
    par = i;
    break;
  }
  // The rule runs before the marks. If it throws, as FilialDestinoAlterada does for a branch
  // without a stock location, none of the marks below are set by this call.
  if (nome == u"CODCFO")
    ClienteAlterado();
  else if (nome == u"CODRPR")
    RepresentanteAlterado();
  else if (nome == u"CODVEN1")
    VendedorAlterado();
  else if (nome == u"CODVEN2")
    AplicaComissaoVendedor2();
  else if (nome == u"IDNAT")
    NaturezaMovAlterada();
  else if (nome == u"CODFILIALDESTINO")
    FilialDestinoAlterada();
  else if (nome == u"CODFILIALENTREGA")
    FilialEntregaAlterada();
  else if (nome == u"CODLOC")
    LocalAlterado();
  else if (par >= 0)
    ParValorAlterado(par, valor);
  else if (nome == u"CODCPG")
    CondicaoPagamentoAlterada();
  else if (nome == u"CODCFONATUREZA")
    AtualizaNaturezasOrigemDestino();
  else if (nome == u"IDPRJ")
    ProjetoAlterado();
  else if (nome == u"CODMUNSERVICO")
    MunicipioServicoAlterado();

  // financial entries, accounting, calculation
  if (RegCabEntre(nome, kRegCabFinanceiro) || RegCabNaLista(nome, CamposAfetamLancamentoServico()))
    MarcaRegeracaoFinanceiro();
  // The built-in list applies even without general parameters; the configured list only adds
  // fields to it.
  if (RegCabEntre(nome, kRegCabContabil) || (p && RegCabNaLista(nome, p->CamposAfetamContab())))
    MarcaRecontabilizacao();
  // The parameter is a mask that CodigoSaldoPorMascara turns into a letter. G and H are the two
  // price origins for which the payment condition matters, here and in CondicaoPagamentoAlterada.
  const QChar origemPreco = CodigoSaldoPorMascara(InteiroTmv("BUSCARPRECOEM"));
  const bool precoPorCondicao = origemPreco == u'G' || origemPreco == u'H';
  // Either side of a value pair marks the recalculation, whatever the pair's options say. CODCPG
  // does so here even with no items, a case in which CondicaoPagamentoAlterada returns before
  // asking for prices to be reloaded.
  if (valor || percentual || (nome == u"CODCPG" && precoPorCondicao) ||
      (p && RegCabNaLista(nome, p->CamposAfetamCalculoMov())))
    MarcaRecalculo();
  // The event is cleared after NaturezaMovAlterada has run, so a CODEVENTO written by that rule
  // would not survive either. FindField allows for a header without the column.
  if (nome == u"IDNAT") {
    if (TField* evento = cab->FindField(QStringLiteral("CODEVENTO")); evento && !evento->IsNull())
      AtribuiDependente(evento, QVariant());
  } else if (nome == u"DATAEMISSAO")
    DataEmissaoAlterada();
  else if (nome == u"DATAENTREGA")
    CalculaPrazoEntrega();
}

// Only a movement type with FATURA equal to 1 has entries to regenerate; for other types the flag
// keeps its value. This method can raise the flag but does not lower it.
void TMovimentoServ::MarcaRegeracaoFinanceiro()
{
  if (InteiroTmv("FATURA") == 1)
    FRegeraFinanceiro = true;
}

void TMovimentoServ::MarcaRecontabilizacao()
{
  TDataSet* cab = DataSet(mcTMov);
  // The mark needs an open header and the right to change its accounting. Otherwise the edit goes
  // through without asking for re-accounting.
  if (cab && cab->Active() && PodeAlterarContabilidade())
    FRecontabilizar = true;
}

// Keeps amount and percentage exclusive: the side just edited stays and the other becomes zero.
// Par must be a valid index of kRegCabPares, and Valor tells that the amount was the side edited.
void TMovimentoServ::ParValorAlterado(int Par, bool Valor)
{
  const TRegCabPar& p = kRegCabPares[Par];
  // The exclusion applies only when the pair's editing option is 1 and its kind is "A"; in other
  // set-ups both sides keep their values.
  if (InteiroTmv(p.Edicao) != 1 || TextoTmv(p.Tipo) != QLatin1String("A"))
    return;
  TField* outro = DataSet(mcTMov)->FieldByName(QLatin1String(Valor ? p.Percentual : p.Valor));
  // With VALORFRETE edited to 50 while PERCENTUALFRETE is 10, the percentage becomes 0 and the 50
  // stays. The write is silent because an event for the percentage could be taken as an edit and
  // clear the 50 in turn. A null or zero partner is not touched.
  if (!outro->IsNull() && outro->AsCurrency() != Currency())
    AtribuiSemEvento(mcdsMov, outro, 0);
}

// In these handlers the number is the row in kRegCabPares, and true means the amount was edited,
// so the percentage is cleared.
void TMovimentoServ::ValorFreteAlterado() { ParValorAlterado(0, true); }
void TMovimentoServ::ValorDescAlterado() { ParValorAlterado(1, true); }
void TMovimentoServ::ValorDespAlterado() { ParValorAlterado(2, true); }
void TMovimentoServ::ValorSeguroAlterado() { ParValorAlterado(3, true); }
void TMovimentoServ::ValorExtra1Alterado() { ParValorAlterado(4, true); }
void TMovimentoServ::ValorExtra2Alterado() { ParValorAlterado(5, true); }
// With false the roles are swapped: the percentage is kept and the amount of the same row is
// cleared.
void TMovimentoServ::PercFreteAlterado() { ParValorAlterado(0, false); }
void TMovimentoServ::PercDescAlterado() { ParValorAlterado(1, false); }
void TMovimentoServ::PercDespAlterado() { ParValorAlterado(2, false); }
void TMovimentoServ::PercSeguroAlterado() { ParValorAlterado(3, false); }
void TMovimentoServ::PercExtra1Alterado() { ParValorAlterado(4, false); }
void TMovimentoServ::PercExtra2Alterado() { ParValorAlterado(5, false); }

// Reapplies the tax rules that depend on the client, first to the header's tax rows and then to
// those of the items.
void TMovimentoServ::AplicaAliquotasCliente()
{
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* itens = DataSet(mcTItmMov);
  auto aplica = [&](TDataSet* Tributos, const QString& Tipo) {
    if (!Tributos || !Tributos->Active())
      return;
    // The four adjustments work on the same rows in this fixed order, so a later one meets
    // whatever an earlier one wrote. Changing the order can change the resulting rate.
    AjustaAliquotaInterestadual(TipoRegras(), Tipo, Tributos, cab, itens);
    AjustaCodigoReceita(TipoRegras(), Tipo, Tributos, cab, itens);
    AjustaAliquotaProduto(TipoRegras(), Tipo, Tributos, cab, itens);
    AjustaAliquotaInss(TipoRegras(), Tipo, Tributos, cab, itens);
  };
  // "M" stands for the header's rows and "I" for the items' rows in these calls. Each set is
  // skipped when the type does not use it or its dataset is closed.
  if (RegraTmv("USATRBMOV"))
    aplica(DataSet(mcTTrbMov), QStringLiteral("M"));
  if (RegraTmv("USATRBIT"))
    aplica(DataSet(mcTTrbItmMov), QStringLiteral("I"));
}

void TMovimentoServ::ClienteAlterado()
{
  TDataSet* cab = DataSet(mcTMov);
  // Clearing the client leaves the values brought by the former one in place.
  if (cab->FieldByName(QStringLiteral("CODCFO"))->IsNull())
    return;
  // The defaults can write to many header fields, so all of them are unlocked for the whole
  // sequence instead of one by one.
  const QList<bool> leitura = LiberaCampos(cab);
  try {
    // Defaults come first because DefineMunicipioServico reads the header afterwards and gives up
    // when CODMUNSERVICO is already filled. A municipality supplied by the defaults therefore
    // wins.
    AplicaPadroesTabela(QStringLiteral("FCFODEF"));
    AplicaAliquotasCliente();
    DefineMunicipioServico();
    AtualizaNaturezasTransporte();
  } catch (...) {
    RestauraCampos(cab, leitura);
    throw;
  }
  RestauraCampos(cab, leitura);
}

void TMovimentoServ::RepresentanteAlterado()
{
  TDataSet* cab = DataSet(mcTMov);
  const TField* rpr = cab->FieldByName(QStringLiteral("CODRPR"));
  if (rpr->IsNull())
    return;
  // The representative's defaults are applied before the commission is examined, so a commission
  // they fill in counts as present and stops the lookup.
  AplicaPadroesTabela(QStringLiteral("TRPR"));
  TField* comissao = cab->FieldByName(QStringLiteral("COMISSAOREPRES"));
  // A commission other than zero is kept: 3 stays 3, while null or 0 is replaced by
  // PERCENTCOMISSAO of the representative.
  if (!comissao->IsNull() && comissao->AsCurrency() != Currency())
    return;
  const QVariant v = ExecSQLValor(QStringLiteral(" SELECT PERCENTCOMISSAO FROM TRPR  (NOLOCK)  WHERE  CODCOLIGADA = "
                                                 ":P1 AND CODRPR = :P2"),
                                  {GetCodColigada(), rpr->AsString()}, QVariant());
  // the commission keeps its decimals
  AtribuiDependente(comissao, v.isNull() ? QVariant() : QVariant(v.toDouble()));
}

void TMovimentoServ::VendedorAlterado()
{
  const quint8 modo = GetModoOperacao();
  // In the two split modes the movement keeps the commission it already has.
  if (modo == moDesdobramento || modo == moDesdobramentoPedido)
    return;
  TDataSet* cab = DataSet(mcTMov);
  const auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM TVEN  (NOLOCK)  WHERE CODCOLIGADA = :CODCOLIGADA AND  "
                                             "CODVEN = :CODVEN1"),
                              {GetCodColigada(), cab->FieldByName(QStringLiteral("CODVEN1"))->AsVariant()});
  if (q->IsEmpty())
    return;
  const TField* comissao = q->FindField(QStringLiteral("COMISSAO1"));
  // A positive COMISSAO1 overwrites PERCCOMISSAO even when that is already filled, unlike the
  // representative's commission. Null or zero leaves the present percentage alone.
  if (comissao && !comissao->IsNull() && comissao->AsFloat() > 0)
    AtribuiDependente(cab->FieldByName(QStringLiteral("PERCCOMISSAO")), comissao->AsFloat());
}

void TMovimentoServ::CondicaoPagamentoAlterada()
{
  const QChar origem = CodigoSaldoPorMascara(InteiroTmv("BUSCARPRECOEM"));
  if ((origem != u'G' && origem != u'H') || QuantidadeItens() <= 0)
    return;
  // Recalculation and price reload are separate requests: the flag asks for the prices of the
  // items to be fetched again, the mark for the totals to be worked out.
  FRecarregaPrecos = true;
  MarcaRecalculo();
}

void TMovimentoServ::ProjetoAlterado()
{
  TDataSet* cab = DataSet(mcTMov);
  if (cab->FieldByName(QStringLiteral("IDPRJ"))->IsNull())
    return;
  // The header's tax rows need one call. A closed header tax dataset does not prevent the items'
  // rows from being handled below.
  if (RegraTmv("USATRBMOV"))
    if (TDataSet* trb = DataSet(mcTTrbMov); trb && trb->Active())
      AjustaAliquotaProjeto(TipoRegras(), QStringLiteral("M"), trb, cab);
  TDataSet* trbItm = DataSet(mcTTrbItmMov);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!RegraTmv("USATRBIT") || !trbItm || !trbItm->Active() || !itens || !itens->Active())
    return;
  const TBookmark posicao = itens->GetBookmark();
  try {
    // The call receives no item, so the current row of the item dataset is all that distinguishes
    // one pass from the next. The loop therefore has to move the real cursor, and the bookmark
    // brings the user back to the row they were on.
    for (itens->First(); !itens->Eof(); itens->Next())
      AjustaAliquotaProjeto(TipoRegras(), QStringLiteral("I"), trbItm, cab);
  } catch (...) {
    // The row may no longer be reachable after the adjustments, so the bookmark is tested before
    // the jump.
    if (itens->BookmarkValid(posicao))
      itens->GotoBookmark(posicao);
    throw;
  }
  if (itens->BookmarkValid(posicao))
    itens->GotoBookmark(posicao);
}

void TMovimentoServ::MunicipioServicoAlterado()
{
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* trb = DataSet(mcTTrbItmMov);
  TDataSet* itens = DataSet(mcTItmMov);
  // An empty municipality leaves the rates as they are. Both item datasets must be open because
  // the adjustment works with the two together.
  if (cab->FieldByName(QStringLiteral("CODMUNSERVICO"))->IsNull() || !trb || !trb->Active() || !itens ||
      !itens->Active())
    return;
  AjustaAliquotaMunicipio(TipoRegras(), trb, itens, cab);
}

// Fills the service municipality of the header when some tax of the type takes its rate from
// letter U, and only if the field is still null.
void TMovimentoServ::DefineMunicipioServico()
{
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* itens = DataSet(mcTItmMov);
  bool unico = false;
  // Item taxes are searched first, then header taxes, each loop stopping at the first U. Without
  // type rules neither loop runs and the method ends below.
  for (int i = 0; TipoRegras() && i < TipoRegras()->NumTributosItem() && !unico; ++i)
    unico = LetraAliquotaTributo(TipoRegras(), TipoRegras()->GetTributoItem(i)->CodTrb, true) == u'U';
  for (int i = 0; TipoRegras() && i < TipoRegras()->NumTributosMov() && !unico; ++i)
    unico = LetraAliquotaTributo(TipoRegras(), TipoRegras()->GetTributoMov(i)->CodTrb, false) == u'U';
  if (!unico || !itens || !itens->Active() || itens->IsEmpty() ||
      !cab->FieldByName(QStringLiteral("CODMUNSERVICO"))->IsNull())
    return;
  bool devidoCliente = false;
  {
    const TBookmark posicao = itens->GetBookmark();
    // One product whose ISS is due in the client's municipality decides for the whole movement, so
    // the walk stops there. Items without a product or without a cache entry do not count.
    for (itens->First(); !itens->Eof() && !devidoCliente; itens->Next()) {
      const TField* prd = itens->FieldByName(QStringLiteral("IDPRD"));
      if (prd->IsNull())
        continue;
      const TCacheProdutoItem* p = GetProdutoCache(prd->AsInteger());
      devidoCliente = p && p->IssDevidoMunicipioCliente;
    }
    if (itens->BookmarkValid(posicao))
      itens->GotoBookmark(posicao);
  }
  const QString tipo = cab->FieldByName(QStringLiteral("CODTMV"))->AsString();
  // The digit compared depends on the products. For a CODTMV beginning with "2" and no project, a
  // product due at the client gives origem 1, and no such product gives 2. For a type beginning
  // with "1" the results are the reverse. A project overrides both with 0.
  const bool flag = tipo.startsWith(devidoCliente ? u'2' : u'1');
  const TField* prj = cab->FieldByName(QStringLiteral("IDPRJ"));
  const int origem = !prj->IsNull() ? 0 : flag ? 1 : 2;
  QString estado, municipio;
  MunicipioEstadoPrestacao(origem, cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(),
                           cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), estado, municipio,
                           cab->FieldByName(QStringLiteral("CODCFO"))->AsString(), prj->AsInteger());
  // When no municipality is found the header is left untouched, so a later change can try again.
  if (!municipio.isEmpty())
    PreencheMunicipioServico(cab, estado, municipio);
}

void TMovimentoServ::LocalAlterado()
{
  // The destination follows the location only when its own option is "N". An emptied location
  // empties the destination as well.
  if (TextoTmv("EDICAOLOCALESTOQUEDESTINO") != QLatin1String("N"))
    return;
  TDataSet* cab = DataSet(mcTMov);
  AtribuiDependente(cab->FieldByName(QStringLiteral("CODLOCDESTINO")),
                    cab->FieldByName(QStringLiteral("CODLOC"))->AsVariant());
}

// Gives the branch its stock location and answers whether one exists. A missing or null branch
// answers true without touching Local, since there is nothing to refuse.
bool TMovimentoServ::PreencheLocalUnicoFilial(TField* Filial, TField* Local)
{
  if (!Filial || Filial->IsNull())
    return true;
  // MIN returns a row even when the branch has no locations, with a null value in it. With several
  // locations the lowest code is taken.
  const QVariant codLoc =
      ExecSQLValor(QStringLiteral("SELECT MIN(CODLOC) FROM TLOC  (NOLOCK)  WHERE CODCOLIGADA = :1 AND CODFILIAL = :2"),
                   {MdDadosApp()->GetCodColigada(), Filial->AsInteger()}, QVariant());
  const bool tem = !codLoc.isNull() && !codLoc.toString().isEmpty();
  // A branch without locations also clears the old code, which belonged to another branch. Callers
  // that only want the answer may pass a null Local.
  if (Local)
    AtribuiDependente(Local, tem ? codLoc : QVariant());
  return tem;
}

void TMovimentoServ::EscolheLocalFilial(const char* Edicao, const char* Filial, const char* Local,
                                        const QString& Mensagem)
{
  TDataSet* cab = DataSet(mcTMov);
  const TCacheParItemGerais* p = RegCabParametros();
  const bool localUnico = p && p->UsaLocalUnico();
  TField* filial = cab->FieldByName(QLatin1String(Filial));
  TField* local = cab->FieldByName(QLatin1String(Local));
  // The order of the tests matters because PreencheLocalUnicoFilial writes to the header. It may
  // run only when a single location is in use and the editing option is "E".
  if (localUnico && TextoTmv(Edicao) == QLatin1String("E") && !PreencheLocalUnicoFilial(filial, local)) {
    // The refused branch is removed before the exception, so the header does not keep a branch
    // that has no location.
    AtribuiDependente(filial, QVariant());
    throw Exception(Mensagem);
  }
  // Outside insertion, a location chosen for the former branch no longer applies and is cleared.
  // With a single location per branch it is kept, as the step above may just have set it.
  if (cab->State() != dsInsert && !localUnico && !RegCabVazio(local))
    AtribuiDependente(local, QVariant());
}

void TMovimentoServ::FilialDestinoAlterada()
{
  EscolheLocalFilial("EDICAOLOCALESTOQUEDESTINO", "CODFILIALDESTINO", "CODLOCDESTINO",
                     QStringLiteral("Filial de Destino Inválida ( nenhum local de estoque cadastrado )."));
  // Reached only when the branch was accepted, since a refusal leaves through the exception.
  AtualizaNaturezasTransporte();
}

void TMovimentoServ::FilialEntregaAlterada()
{
  EscolheLocalFilial("EDICAOLOCALSAIDA", "CODFILIALENTREGA", "CODLOCENTREGA",
                     QStringLiteral("Filial de Entrega Inválida ( nenhum local de estoque cadastrado )."));
}

void TMovimentoServ::DataEmissaoAlterada()
{
  TDataSet* cab = DataSet(mcTMov);
  const TField* emissao = cab->FieldByName(QStringLiteral("DATAEMISSAO"));
  // Clearing the issue date does not clear the dates that followed it.
  if (emissao->IsNull())
    return;
  bool entrega = false;
  for (const TRegCabData& d : kRegCabDatas) {
    // A date follows the issue date only if its editing option is valid and its default option is
    // "E". Dates that fail either test keep what they have.
    if (!TipoEdicaoValido(TextoTmv(d.Edicao)) || TextoTmv(d.Padrao) != QLatin1String("E"))
      continue;
    if (TField* alvo = cab->FindField(QLatin1String(d.Data))) {
      AtribuiDependente(alvo, emissao->AsVariant());
      entrega = entrega || QLatin1String(d.Data) == QLatin1String("DATAENTREGA");
    }
  }
  // The delivery term is worked out once, after the loop, and only if the delivery date was among
  // the dates written.
  if (entrega)
    CalculaPrazoEntrega();
}
