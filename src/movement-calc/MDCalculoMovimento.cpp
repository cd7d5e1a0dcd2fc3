/*
 * Recalculates a whole movement: item prices and totals, gross value, header charges and their
 * apportionment, taxes, net value and asset values. AtribuiDataSets hands over the datasets, then
 * Calcula saves their state, stacks them on the formula engine and lets Executa run the steps,
 * each of which reads what earlier ones wrote to the header and item fields. Whatever happens,
 * Calcula puts flags, events and positions back, and after a failure the TCopiaDataSet copies put
 * the values back too. CalculaPesos is a separate entry that only adds up weights.
 */
#include "MDCalculoMovimento.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDCalculoTributo.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDRateioFinanceiro.h"
#include "MDServicosMovimento.h"
#include "MDuUtil.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QScopeGuard>
#include <algorithm>

namespace {

// Does nothing when the record is already being edited, so it can be repeated before a write after
// any call that may have posted.
void CalcEdita(TDataSet* D)
{
  if (D->State() != dsEdit && D->State() != dsInsert)
    D->Edit();
}

TField* CalcCampo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }

Currency CalcValor(TDataSet* D, const char* Nome) { return CalcCampo(D, Nome)->AsCurrency(); }

// Writes a value only when it differs from the field's.
void CalcPoe(TDataSet* D, const char* Nome, Currency Valor)
{
  TField* f = CalcCampo(D, Nome);
  // A null field counts as different, so a zero is written into it.
  if (f->IsNull() || f->AsCurrency() != Valor) {
    CalcEdita(D);
    f->SetAsCurrency(Valor);
  }
}

// Header fields whose OnChange handlers Calcula saves before the run and gives back at its end.
constexpr const char* kCalcCamposCabecalho[] = {
    "VALORBRUTO",  "VALORLIQUIDO",         "VALOROUTROS",          "VALORDESC",
    "VALORDESP",   "VALORFRETE",           "VALORSEGURO",          "VALOREXTRA1",
    "VALOREXTRA2", "VALORDESCCONDICIONAL", "VALORDESPCONDICIONAL",
};

// Clears the ReadOnly and Required flags of a dataset's fields and gives them back.
class TCalcFlagsCampos {
public:
  explicit TCalcFlagsCampos(TDataSet* D) : FDataSet(D)
  {
    // Both sets of flags must be saved before they are cleared, as the destructor has nothing else
    // to restore them from.
    SaveFieldsReadOnly(D, FReadOnly);
    SaveFieldsRequired(D, FRequired);
    for (TField* f : *D->Fields())
      f->ReadOnly = false;
    SetFieldsRequired(D, false);
  }
  ~TCalcFlagsCampos()
  {
    RestoreFieldsRequired(FDataSet, FRequired);
    RestoreFieldsReadOnly(FDataSet, FReadOnly);
  }
  // A copy would restore the flags a second time, perhaps in the middle of a later change.
  TCalcFlagsCampos(const TCalcFlagsCampos&) = delete;
  TCalcFlagsCampos& operator=(const TCalcFlagsCampos&) = delete;

private:
  TDataSet* FDataSet;
  TStatusReadOnly FReadOnly, FRequired;
};

// The item fields that a run writes.
QStringList CamposCalculadosItem()
{
  // Calcula keeps only these item fields for a failed run, so a field that a new step writes has
  // to be added here or it will not be given back. The names must match the columns letter by
  // letter, because a name that is not found is skipped without an error.
  static const char* const nomes[] = {
      "PRECOUNITARIO",
      "VALORTOTALITEM",
      "VALORDESC",
      "PERCENTUALDESC",
      "VALORDESP",
      "PERCENTUALDESP",
      "VALOROPFRM1",
      "VALOROPFRM2",
      "VALORUNTORCAMENTO",
      "RATEIOFRETE",
      "RATEIOSEGURO",
      "RATEIODESC",
      "RATEIODESP",
      "RATEIOEXTRA1",
      "RATEIOEXTRA2",
      "RATEIOFRETECTRC",
      "RATEIODEDMAT",
      "RATEIODEDSUB",
      "RATEIODEDOUT",
      "VALSERVICONFE",
      "VALORDESCCONDICONALITM",
      "VALORDESPCONDICIONALITM",
      "VALORBEM",
  };
  QStringList r;
  for (const char* n : nomes)
    r << QString::fromLatin1(n);
  return r;
}

}  // namespace

// The rows of one dataset before a run, to give them back when the run fails. A dataset
// being edited keeps only its current record, whose values go back without a post.
struct TCalculoMovimento::TCopiaDataSet {
  TDataSet* DataSet = nullptr;
  // True when the dataset was in edit or insert when copied; then Atual is filled and Linhas stays
  // empty.
  bool Editando = false;
  // True matches rows by position, false by bookmark.
  bool Ordem = false;
  TBookmark Posicao;
  QVariantList Atual;
  std::vector<std::pair<TBookmark, QVariantList>> Linhas;
  // the kept fields by name with their slot in the kept records: a dataset reopened during
  // the run has new field objects, found again by name
  QList<std::pair<QString, int>> Campos;

  // Campos: the fields kept, empty for every data field. PorOrdem: a dataset whose rows the
  // run neither adds nor removes, given back row by row in its order.
  TCopiaDataSet(TDataSet* D, const QStringList& Nomes, bool PorOrdem) : DataSet(D), Ordem(PorOrdem)
  {
    Campos.reserve(Nomes.isEmpty() ? D->FieldCount() : Nomes.size());
    if (Nomes.isEmpty()) {
      // Calculated and lookup fields hold no stored value, so there is nothing to give back for
      // them.
      for (TField* f : *D->Fields())
        if (f->FieldKind == fkData)
          Campos.append({f->FieldName, f->ValueSlot()});
    } else {
      for (const QString& n : Nomes)
        if (TField* f = D->FindField(n))
          Campos.append({f->FieldName, f->ValueSlot()});
    }
    // Walking through the rows would end the edit in progress, so only the current record is kept.
    Editando = D->State() == dsEdit || D->State() == dsInsert;
    if (Editando) {
      Atual = Valores();
      return;
    }
    Posicao = D->GetBookmark();
    D->First();
    while (!D->Eof()) {
      // Rows matched by position need no bookmark and carry an empty one.
      Linhas.emplace_back(Ordem ? TBookmark() : D->GetBookmark(), Valores());
      D->Next();
    }
    if (!Posicao.isEmpty())
      D->GotoBookmark(Posicao);
  }

  // The current record's values as stored, shared with the record until it changes.
  QVariantList Valores() const
  {
    // Without a current record the list is empty, and Valor then gives null for every field.
    const QVariantList* valores = DataSet->ActiveRecordValues();
    return valores ? *valores : QVariantList();
  }

  // A field's value in a record kept by Valores, from its slot there.
  static QVariant Valor(const QVariantList& Registro, int s, const TField* Campo)
  {
    // A slot outside the kept record reads as null.
    if (s < 0 || s >= Registro.size())
      return QVariant();
    const QVariant& v = Registro.at(s);
    // Invalid and null values both become an invalid QVariant; the others are converted to the
    // field's type, so that Poe compares like with like.
    return !v.isValid() || v.isNull() ? QVariant() : Campo->ConvertValue(v);
  }

  // Writes the values that differ; Grava posts them.
  void Poe(const QVariantList& Registro, bool Grava)
  {
    bool editando = false;
    for (const auto& [nome, slot] : Campos) {
      TField* f = DataSet->FindField(nome);
      if (!f)
        continue;
      const QVariant v = Valor(Registro, slot, f);
      if (f->Value() != v) {
        // Edit starts at the first difference, so a record that already holds the kept values is
        // neither edited nor posted.
        if (!editando)
          CalcEdita(DataSet);
        editando = true;
        f->SetValue(v);
      }
    }
    if (editando && Grava)
      DataSet->Post();
  }

  void Restaura()
  {
    // A dataset that the run left closed has no rows to restore.
    if (!DataSet->Active())
      return;
    // The flags in force now are saved and put back here, apart from those Calcula holds, because
    // the kept values must also go into read-only fields.
    TStatusReadOnly somenteLeitura;
    SaveFieldsReadOnly(DataSet, somenteLeitura);
    for (const auto& c : Campos)
      if (TField* f = DataSet->FindField(c.first))
        f->ReadOnly = false;
    // A record that was being edited goes back without a post, so the user's edit stays open.
    if (Editando)
      Poe(Atual, false);
    else
      RestauraLinhas();
    RestoreFieldsReadOnly(DataSet, somenteLeitura);
  }

  void RestauraLinhas()
  {
    // The failed run may have stopped in the middle of a record; moving on without the cancel
    // could post it half calculated.
    if (DataSet->State() == dsEdit || DataSet->State() == dsInsert)
      DataSet->Cancel();
    if (Ordem) {
      size_t i = 0;
      // The row counter pairs the n-th row with the n-th copy, which holds only while the run
      // neither adds, removes nor reorders rows.
      for (DataSet->First(); !DataSet->Eof() && i < Linhas.size(); DataSet->Next())
        Poe(Linhas[i++].second, true);
      if (!Posicao.isEmpty() && DataSet->BookmarkValid(Posicao))
        DataSet->GotoBookmark(Posicao);
      return;
    }
    // rows that the run added go away; rows that are still there get their values back
    std::vector<bool> achadas(Linhas.size(), false);
    DataSet->First();
    while (!DataSet->Eof()) {
      const TBookmark atual = DataSet->GetBookmark();
      // Looks for the kept row with the bookmark of the current one. Rows already matched are
      // passed over, so each copy serves one row at most, and bookmarks that are no longer valid
      // are never compared.
      size_t i = 0;
      while (i < Linhas.size() && (achadas[i] || !DataSet->BookmarkValid(Linhas[i].first) ||
                                   DataSet->CompareBookmarks(Linhas[i].first, atual) != 0))
        ++i;
      if (i == Linhas.size()) {
        DataSet->Delete();
        // The delete already brings the next row under the cursor; a Next here would skip it.
        continue;
      }
      achadas[i] = true;
      Poe(Linhas[i].second, true);
      DataSet->Next();
    }
    // rows lost on the way (a dataset that was reopened) come back as new rows
    for (size_t i = 0; i < Linhas.size(); ++i)
      if (!achadas[i]) {
        // Only the kept fields are filled in, which for these datasets are all the data fields.
        DataSet->Append();
        for (const auto& [nome, slot] : Campos)
          if (TField* f = DataSet->FindField(nome))
            f->SetValue(Valor(Linhas[i].second, slot, f));
        DataSet->Post();
      }
    if (!Posicao.isEmpty() && DataSet->BookmarkValid(Posicao))
      DataSet->GotoBookmark(Posicao);
  }
};

// The weight query is set up once with parameters, so LePesos only has to change the values and
// reopen it for each product.
TCalculoMovimento::TCalculoMovimento() : FPesos(std::make_unique<TQXSQuery>())
{
  QString dica;
  GetNoLockHint(dica);
  FPesos->DatabaseName = DefaultDatabaseName;
  FPesos->SetSQLText(QStringLiteral("SELECT PESOLIQUIDO, PESOBRUTO, CODUNDCONTROLE FROM TPRD ") + dica +
                     QStringLiteral(" WHERE CODCOLIGADA=:CODCOLIGADA AND IDPRD = :IDPRD"));
}

TCalculoMovimento::~TCalculoMovimento() = default;

// Stores the pointers without taking ownership, so the datasets must outlive their use or be
// dropped with LimpaDataSets. Calcula needs Cabecalho and Itens, which it uses without a null
// test; it tests the tax, complement and summary datasets first.
void TCalculoMovimento::AtribuiDataSets(TDataSet* Cabecalho, TDataSet* Itens, TDataSet* TributosMovimento,
                                        TDataSet* TributosItem, TDataSet* ComplementoMovimento,
                                        TDataSet* ComplementoItem, TDataSet* Pagamentos, TDataSet* ResumoTributos,
                                        TDataSet* RatCCuMovimento, TDataSet* RatCCuItem, TDataSet* RatDepMovimento,
                                        TDataSet* RatDepItem, TDataSet* Fiscal)
{
  FCabecalho = Cabecalho;
  FItens = Itens;
  FTributosMovimento = TributosMovimento;
  FTributosItem = TributosItem;
  FComplementoMovimento = ComplementoMovimento;
  FComplementoItem = ComplementoItem;
  FPagamentos = Pagamentos;
  FResumoTributos = ResumoTributos;
  FRatCCuMovimento = RatCCuMovimento;
  FRatCCuItem = RatCCuItem;
  FRatDepMovimento = RatDepMovimento;
  FRatDepItem = RatDepItem;
  FFiscal = Fiscal;
  FAtribuido = true;
}

void TCalculoMovimento::LimpaDataSets()
{
  FCabecalho = FItens = FTributosMovimento = FTributosItem = nullptr;
  FComplementoMovimento = FComplementoItem = FPagamentos = FResumoTributos = nullptr;
  FRatCCuMovimento = FRatCCuItem = FRatDepMovimento = FRatDepItem = FFiscal = nullptr;
  FAtribuido = false;
}

int TCalculoMovimento::ParametroInteiro(const char* Campo) const { return FTipoMov->Campo(Campo)->GetAsInteger(); }

QString TCalculoMovimento::ParametroTexto(const char* Campo) const { return FTipoMov->Campo(Campo)->GetAsString(); }

// Two decimals while no general parameters are loaded.
int TCalculoMovimento::NumDecValores() const
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return par ? par->NumDecValores() : 2;
}

// Evaluates a formula with FItens on its current row, so a caller that wants a value per item must
// position the dataset first.
Currency TCalculoMovimento::CF(const QString& Codigo, int Decimais)
{
  int erro = 0;
  return AvaliaFormulaMovimento(erro, Codigo, FItens, Decimais);
}

// Runs the calculation as all or nothing for the copied datasets: any exception puts their values
// back and is thrown again. RecalculaPrecos matters only where the movement type leaves the choice
// to the caller, as CalculaPrecoFormula shows.
bool TCalculoMovimento::Calcula(TTMV* TipoMov, bool RecalculaPrecos)
{
  FTipoMov = TipoMov;
  FRecalculaPrecos = RecalculaPrecos;
  if (!FAtribuido)
    throw Exception(QStringLiteral("Movimento a calcular ainda não informado."));
  // the run stacks the datasets on the movement's formula engine
  if (!FormulaMovimento())
    throw Exception(QStringLiteral("Nenhum motor de fórmulas definido para o cálculo do movimento."));

  TDataSet* const suspensos[] = {FCabecalho,      FItens, FTributosMovimento, FTributosItem, FComplementoMovimento,
                                 FComplementoItem};
  // The steps move through items and taxes, so both positions are kept to return the user to the
  // same rows.
  const TBookmark posicaoTributos = FTributosItem ? FTributosItem->GetBookmark() : TBookmark();
  const TBookmark posicaoItens = FItens->GetBookmark();

  TItensDataSetProps estados[std::size(suspensos)];
  TItensDataSetProps eventosCampos;
  TStatusReadOnly somenteLeituraCabecalho, somenteLeituraItens;
  std::vector<TCopiaDataSet> copias;
  // Tells the clean-up whether there is anything to unstack, since an exception can come before
  // the datasets are stacked.
  bool empilhado = false;
  // Starts true and is cleared only after Executa returns, so an exception at any point counts as
  // a failure.
  bool falhou = true;
  // The order matters. Values go back first, while the copies can still write with events held and
  // fields open; then come the formula stack, the flags, the dataset states and the OnChange
  // handlers. Positions come last, as every step before may move the cursor.
  auto restaura = [&] {
    if (falhou)
      for (TCopiaDataSet& c : copias)
        c.Restaura();
    if (empilhado)
      FormulaMovimento()->DesempilhaDataSets();
    RestoreFieldsReadOnly(FItens, somenteLeituraItens);
    RestoreFieldsReadOnly(FCabecalho, somenteLeituraCabecalho);
    for (size_t i = 0; i < std::size(suspensos); ++i)
      if (suspensos[i])
        RestoreDataSetState(estados[i], suspensos[i], true, suspensos[i] == FItens);
    for (const char* nome : kCalcCamposCabecalho)
      if (TField* f = FCabecalho->FindFieldLatin1(nome))
        RestoreFieldOnChange(eventosCampos, f);
    if (FTributosItem && !posicaoTributos.isEmpty() && FTributosItem->BookmarkValid(posicaoTributos))
      FTributosItem->GotoBookmark(posicaoTributos);
    if (!posicaoItens.isEmpty() && FItens->BookmarkValid(posicaoItens))
      FItens->GotoBookmark(posicaoItens);
  };
  try {
    // States and handlers are saved before the copies are made, because copying already walks
    // through the rows.
    for (size_t i = 0; i < std::size(suspensos); ++i)
      if (suspensos[i])
        SaveDataSetState(estados[i], suspensos[i], suspensos[i] == FTributosItem || suspensos[i] == FComplementoItem,
                         false, suspensos[i] == FItens);
    for (const char* nome : kCalcCamposCabecalho)
      if (TField* f = FCabecalho->FindFieldLatin1(nome))
        SaveFieldOnChange(eventosCampos, f);
    SaveFieldsReadOnly(FCabecalho, somenteLeituraCabecalho);
    for (TField* f : *FCabecalho->Fields())
      f->ReadOnly = false;
    SaveFieldsReadOnly(FItens, somenteLeituraItens);
    for (TField* f : *FItens->Fields())
      f->ReadOnly = false;
    // of the items and the tax rows only the fields the run writes are kept
    const QStringList camposItem = CamposCalculadosItem();
    const QStringList camposTributo = {QStringLiteral("BASEDECALCULOCALCULADA"), QStringLiteral("BASEDECALCULO"),
                                       QStringLiteral("VALOR")};
    // Seven is the number of datasets in the list below.
    copias.reserve(7);
    // Items and tax rows are matched by order with few fields. The header, the complements and the
    // summary are kept with every data field and matched by bookmark, so rows added during the run
    // can be removed and lost ones added again.
    for (TDataSet* d : {FCabecalho, FItens, FTributosMovimento, FTributosItem, FComplementoMovimento, FComplementoItem,
                        FResumoTributos})
      if (d && d->Active())
        copias.emplace_back(d,
                            d == FItens                                     ? camposItem
                            : d == FTributosMovimento || d == FTributosItem ? camposTributo
                                                                            : QStringList(),
                            d == FItens || d == FTributosMovimento || d == FTributosItem);
    // From here on formulas read these datasets, until DesempilhaDataSets in the clean-up.
    FormulaMovimento()->EmpilhaDataSets(FCabecalho, FItens, FTributosMovimento, FTributosItem, nullptr, nullptr,
                                        FComplementoMovimento, FComplementoItem, FPagamentos, FResumoTributos,
                                        FRatCCuMovimento, FRatCCuItem, FRatDepMovimento, FRatDepItem, FFiscal, nullptr);
    empilhado = true;
    Executa();
    falhou = false;
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
  return true;
}

// Runs the steps in dependency order. Prices come before the gross value, the gross value before
// the header percentages, these before the apportionment, and taxes and subtotal before the net
// value. Moving a step makes it read values of the run before.
void TCalculoMovimento::Executa()
{
  const int n = NumDecValores();
  CalcEdita(FCabecalho);
  CalculaItens();

  Currency bruto;
  TField* const quantidade = CalcCampo(FItens, "QUANTIDADE");
  TField* const preco = CalcCampo(FItens, "PRECOUNITARIO");
  FItens->First();
  while (!FItens->Eof()) {
    // Rounds each row before adding. With 2 decimals, two rows of 3 x 1.111 give 3.33 + 3.33 =
    // 6.66, not the 6.67 of a sum rounded at the end.
    bruto += ArredondaValorParametro(n, (quantidade->AsCurrency() * preco->AsCurrency()).ToDouble());
    FItens->Next();
  }
  CalcEdita(FCabecalho);
  CalcCampo(FCabecalho, "VALORBRUTOINTERNO")->SetAsCurrency(bruto);

  // Item taxes are calculated here and again after the apportionment. The parameter drops only
  // this first pass; the second runs in any case.
  if (!Ligado("IGNORARSEGCALCULOTRBIT"))
    CalculaTributosItens(FTipoMov, FCabecalho, FItens, FTributosItem, FResumoTributos);
  CalculaValorBruto(ParametroTexto("CODFRMBRUTO"));
  // Plugins are called between the gross value and the header charges, so a change they make to
  // VALORBRUTO counts in the percentages that follow.
  if (TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr)
    comandos->Execute(QStringLiteral("ccOnAfterCalculaValorBrutoMovimento"), false, FCabecalho);
  CalculaValoresCabecalho();
  // Spreads the header charges over the items, so the amounts must have been worked out from their
  // percentages by now.
  RateiaValores();
  CalculaValorServicoNFe();
  // This pass sees the items with their apportioned values and the service value already written.
  CalculaTributosItens(FTipoMov, FCabecalho, FItens, FTributosItem, FResumoTributos);
  CalculaTributosMovimentoJuntos();

  const Currency subtotal = CF(ParametroTexto("CODFRMSUBTOTAL"), n);
  CalcEdita(FCabecalho);
  CalcCampo(FCabecalho, "VALOROUTROS")->SetAsCurrency(subtotal);
  // An empty formula code leaves the field as it was, instead of clearing it. The formula is
  // evaluated before the edit is ensured, so the write finds the header in edit whatever the
  // evaluation did.
  const auto cabecalhoPorFormula = [&](const char* Coluna, const char* Campo) {
    const QString codigo = ParametroTexto(Coluna);
    if (codigo.isEmpty())
      return;
    const Currency v = CF(codigo, n);
    CalcEdita(FCabecalho);
    CalcCampo(FCabecalho, Campo)->SetAsCurrency(v);
  };
  cabecalhoPorFormula("CODFRMVALSERVICO", "VALORSERVICO");
  cabecalhoPorFormula("CODFRMDESCCONDICIONAL", "VALORDESCCONDICIONAL");
  cabecalhoPorFormula("CODFRMDESPCONDICIONAL", "VALORDESPCONDICIONAL");
  CalculaValoresCondicionaisItens();
  // The net formula comes after the values above so that it can draw on the subtotal, the service
  // value and the conditional amounts of this run.
  const Currency liquido = CF(ParametroTexto("CODFRMLIQUIDO"), n);
  CalcEdita(FCabecalho);
  CalcCampo(FCabecalho, "VALORLIQUIDO")->SetAsCurrency(liquido);
  CalculaValorBem();
}

// Recalculates price, discounts, expenses, optional values and total of each item, and posts it.
// The parameters are read once into FItem, which the helper methods use for each row.
void TCalculoMovimento::CalculaItens()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Needs both the general budget control and the movement type's own switch.
  const bool orcamento = par && par->ControlarOrcamentoNovo() && ParametroTexto("HABILITAORCAMENTO") == u"1";
  const int n = NumDecValores();
  FItem.IgnoraFormulaPreco = ParametroInteiro("IGNORARFRMPRECONOCALCULO");
  FItem.BuscarPrecoEm = ParametroInteiro("BUSCARPRECOEM");
  FItem.EditaPrecoTotal = ParametroInteiro("EDITAPRECOTOTIT");
  FItem.AlteraPrecoUnit = ParametroInteiro("ALTERAPRECOUNIT");
  FItem.UsaValorOpFrm1 = ParametroInteiro("USAVALOROPFRM1");
  FItem.UsaValorOpFrm2 = ParametroInteiro("USAVALOROPFRM2");
  FItem.PrecoEditavel = ParametroTexto("EDICAOPRECO") != u"N";
  FItem.UsaDescIt = Ligado("USADESCIT");
  FItem.UsaDespIt = Ligado("USADESPIT");
  FItem.CodValorOpFrm1 = ParametroTexto("CODVALOROPFRM1");
  FItem.CodValorOpFrm2 = ParametroTexto("CODVALOROPFRM2");
  FItem.CodValorOrcamento = ParametroTexto("CODFRMVALORUNTORCAMENTO");
  // Lifts read-only and required flags until the method ends, so that a required field still empty
  // does not stop the Post of a row.
  TCalcFlagsCampos flags(FItens);
  FItens->First();
  while (!FItens->Eof()) {
    CalcEdita(FItens);
    CalculaPrecoFormula();
    CalculaTotalItem();
    // Any value other than 0 has the optional value calculated. CalculaValorBruto later takes 1 as
    // a discount and 2 as an expense.
    if (FItem.UsaValorOpFrm1 != 0)
      CalcCampo(FItens, "VALOROPFRM1")->SetAsCurrency(CF(FItem.CodValorOpFrm1, n));
    if (FItem.UsaValorOpFrm2 != 0)
      CalcCampo(FItens, "VALOROPFRM2")->SetAsCurrency(CF(FItem.CodValorOpFrm2, n));
    if (orcamento)
      CalcCampo(FItens, "VALORUNTORCAMENTO")->SetAsCurrency(CF(FItem.CodValorOrcamento, n));
    if (FItem.EditaPrecoTotal != 0)
      AjustaTotalEPrecoItem();
    // Makes sure that there is an edit to post, whatever the helpers above did to the row.
    CalcEdita(FItens);
    FItens->Post();
    FItens->Next();
  }
}

void TCalculoMovimento::CalculaPrecoFormula()
{
  // 2 always applies the price formula, 0 only when Calcula was asked to recalculate prices, and
  // any other value never does.
  const int ignora = FItem.IgnoraFormulaPreco;
  if (!(ignora == 2 || (ignora == 0 && FRecalculaPrecos)))
    return;
  // A price marked as edited by hand is kept, even when recalculation was asked for.
  if (CalcCampo(FItens, "PRECOEDITADO")->AsInteger() == 1)
    return;
  // Only the sources G and H are formulas, the first and the second one; with any other source the
  // item keeps its price.
  const QChar origem = CodigoSaldoPorMascara(FItem.BuscarPrecoEm);
  const QString cpg = CalcCampo(FCabecalho, "CODCPG")->AsString();
  if (origem == u'G')
    AtribuiPrecoFormula(FItens, FTipoMov, cpg, 1);
  else if (origem == u'H')
    AtribuiPrecoFormula(FItens, FTipoMov, cpg, 2);
}

void TCalculoMovimento::CalculaTotalItem()
{
  const Currency preco = CalcValor(FItens, "PRECOUNITARIO");
  // An item can be entered by its total alone. With price 0 and total 100, the 100 is the base for
  // discount and expense; a quantity x price of 0 would send it to the clearing branch.
  const Currency total = FItem.PrecoEditavel && FItem.EditaPrecoTotal == 1 && preco == Currency()
                             ? CalcValor(FItens, "VALORTOTALITEM")
                             : CalcValor(FItens, "QUANTIDADE") * preco;
  if (total > Currency()) {
    if (FItem.UsaDescIt)
      AjustaDescontoItem(FTipoMov, FItens, total);
    if (FItem.UsaDespIt)
      AjustaDespesaItem(FTipoMov, FItens, total);
  } else {
    CalcEdita(FItens);
    CalcCampo(FItens, "VALORDESC")->SetAsCurrency(Currency());
    CalcCampo(FItens, "PERCENTUALDESC")->SetAsCurrency(Currency());
    CalcCampo(FItens, "PERCENTUALDESP")->SetAsCurrency(Currency());
  }
}

void TCalculoMovimento::AjustaTotalEPrecoItem()
{
  int decimais = NumDecValores();
  // A total that was not typed is worked out again from quantity and price; a typed one is left
  // alone.
  if (CalcCampo(FItens, "PRECOTOTALEDITADO")->AsInteger() != 1) {
    const Currency t =
        ArredondaValorParametro(decimais,
                                (CalcValor(FItens, "QUANTIDADE") * CalcValor(FItens, "PRECOUNITARIO")).ToDouble());
    TField* total = CalcCampo(FItens, "VALORTOTALITEM");
    // Decides what the total includes. With quantity x price 100, discount 10 and expense 5, the
    // results are 100, 90, 105 and 95 for 1 to 4; other values leave the stored total.
    switch (FItem.AlteraPrecoUnit) {
    case 1: total->SetAsCurrency(t); break;
    case 2: total->SetAsCurrency(t - CalcValor(FItens, "VALORDESC")); break;
    case 3: total->SetAsCurrency(t + CalcValor(FItens, "VALORDESP")); break;
    case 4: total->SetAsCurrency(t - CalcValor(FItens, "VALORDESC") + CalcValor(FItens, "VALORDESP")); break;
    default: break;
    }
  } else {
    // The unit price worked out from a typed total takes the decimals of the product's price, not
    // those of money values: total 100 and quantity 4 give 25.
    decimais = CasasDecimaisPreco(CalcCampo(FItens, "IDPRD")->AsInteger(),
                                  QString(CodigoSaldoPorMascara(FItem.BuscarPrecoEm)));
  }
  const Currency quantidade = CalcValor(FItens, "QUANTIDADE");
  // without a quantity there is no unit price to work out
  if (CalcValor(FItens, "PRECOUNITARIO") == Currency() && quantidade != Currency())
    CalcCampo(FItens, "PRECOUNITARIO")
        ->SetAsCurrency(
            ArredondaValorParametro(decimais, CalcValor(FItens, "VALORTOTALITEM").ToDouble() / quantidade.ToDouble()));
}

// Reads a product's weights and the unit they refer to. An unknown product gives zeros, an empty
// unit and false, so the caller may skip it or add the zeros.
bool TCalculoMovimento::LePesos(int IdPrd, Currency& Bruto, Currency& Liquido, QString& Unidade)
{
  // Closed first, because the new parameter values only take effect when the query is opened
  // again.
  FPesos->Close();
  FPesos->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
  FPesos->ParamByName(QStringLiteral("IDPRD"))->SetValue(IdPrd);
  FPesos->Open();
  if (FPesos->IsEmpty()) {
    Bruto = Liquido = Currency();
    Unidade.clear();
    return false;
  }
  Bruto = CalcValor(FPesos.get(), "PESOBRUTO");
  Liquido = CalcValor(FPesos.get(), "PESOLIQUIDO");
  Unidade = CalcCampo(FPesos.get(), "CODUNDCONTROLE")->AsString();
  return true;
}

// Adds up the items in one pass: gross value by formula and, where the parameters allow,
// discounts, expenses, weights and volumes. A total that is switched off is not written, so what
// the header holds for it stays.
void TCalculoMovimento::CalculaValorBruto(const QString& CodFormula)
{
  const int n = NumDecValores();
  // Items feed the header discount only when both switches are on; CalculaValoresCabecalho handles
  // the opposite case, so the two never write the same field in one run. Expenses follow the same
  // rule.
  const bool descontos = Ligado("USADESCIT") && Ligado("DESCITAFETAMOV");
  const bool despesas = Ligado("USADESPIT") && Ligado("DESPITAFETAMOV");
  const bool pesoLiquido = Ligado("EDICAOPESOLIQ") && Ligado("PESOLIQMOVEASOMA");
  const bool pesoBruto = Ligado("EDICAOPESOBRU") && Ligado("PESOBRUMOVEASOMA");
  const bool volumes = Ligado("EDICAOQTDEVOL") && Ligado("QTDEMOVEASOMA");
  const int opFrm1 = ParametroInteiro("USAVALOROPFRM1");
  const int opFrm2 = ParametroInteiro("USAVALOROPFRM2");
  CalcEdita(FCabecalho);
  Currency bruto, desconto, despesa, totalBruto, totalLiquido, totalVolumes;
  TField* const campoQuantidade = CalcCampo(FItens, "QUANTIDADE");
  FItens->First();
  while (!FItens->Eof()) {
    bruto += CF(CodFormula, n);
    if (descontos) {
      desconto += CalcValor(FItens, "VALORDESC");
      // Value 1 makes the optional amount a discount, value 2 an expense; anything else keeps it
      // out of both sums.
      if (opFrm1 == 1)
        desconto += CalcValor(FItens, "VALOROPFRM1");
      if (opFrm2 == 1)
        desconto += CalcValor(FItens, "VALOROPFRM2");
    }
    if (despesas) {
      despesa += CalcValor(FItens, "VALORDESP");
      if (opFrm1 == 2)
        despesa += CalcValor(FItens, "VALOROPFRM1");
      if (opFrm2 == 2)
        despesa += CalcValor(FItens, "VALOROPFRM2");
    }
    const Currency quantidade = campoQuantidade->AsCurrency();
    if (pesoBruto || pesoLiquido) {
      Currency pb, pl;
      QString unidade;
      if (LePesos(CalcCampo(FItens, "IDPRD")->AsInteger(), pb, pl, unidade)) {
        // Weights are per control unit, so the item's quantity is converted first: factor 12,
        // quantity 2 and weight 0.5 add 12. An unknown product adds nothing.
        const Currency fator(ConverteUnidade(CalcCampo(FItens, "CODUND")->AsString(), unidade));
        totalBruto += fator * quantidade * pb;
        totalLiquido += fator * quantidade * pl;
      }
    }
    if (volumes) {
      TField* unitario = CalcCampo(FItens, "QTDEVOLUMEUNITARIO");
      // Without a number of volumes per unit, each unit counts as one: quantity 5 adds 5, and with
      // 3 volumes per unit it adds 15.
      totalVolumes += unitario->IsNull() ? quantidade : quantidade * Currency(unitario->AsInteger());
    }
    FItens->Next();
  }
  // A discount of 50 on a gross value of 200 gives 25. A gross value of zero gives 0 and avoids
  // the division.
  const auto percentual = [&](Currency Parte) {
    return bruto != Currency() ? Currency(Parte.ToDouble() / bruto.ToDouble() * 100.0) : Currency();
  };
  const Currency percDesc = percentual(desconto);
  const Currency percDesp = percentual(despesa);
  // The loop evaluates formulas and may have changed the header's state, so the edit is ensured
  // again before the totals are written.
  CalcEdita(FCabecalho);
  if (pesoBruto)
    CalcCampo(FCabecalho, "PESOBRUTO")->SetAsCurrency(totalBruto);
  if (pesoLiquido)
    CalcCampo(FCabecalho, "PESOLIQUIDO")->SetAsCurrency(totalLiquido);
  if (volumes)
    CalcCampo(FCabecalho, "QUANTIDADE")->SetAsCurrency(totalVolumes);
  CalcCampo(FCabecalho, "VALORBRUTO")->SetAsCurrency(bruto);
  if (descontos) {
    CalcPoe(FCabecalho, "PERCENTUALDESC", percDesc);
    CalcPoe(FCabecalho, "VALORDESC", desconto);
  }
  if (despesas) {
    CalcPoe(FCabecalho, "PERCENTUALDESP", percDesp);
    CalcPoe(FCabecalho, "VALORDESP", despesa);
  }
}

// Keeps an amount and its percentage of VALORBRUTO in step. Type V derives the percentage and P
// the amount; with any other type a percentage that is not zero wins over the amount. On a gross
// value of 200, 10% gives 20, and an amount of 30 gives 15%.
void TCalculoMovimento::CalculaValorOuPercentual(const char* Valor, const char* Percentual, const char* Tipo)
{
  const Currency g = CalcValor(FCabecalho, "VALORBRUTO");
  const QString tipo = ParametroTexto(Tipo);
  TField* valor = CalcCampo(FCabecalho, Valor);
  TField* percentual = CalcCampo(FCabecalho, Percentual);
  const auto porPercentual = [&] {
    valor->SetAsCurrency(
        ArredondaValorParametro(NumDecValores(), percentual->AsCurrency().ToDouble() / 100.0 * g.ToDouble()));
  };
  const auto porValor = [&] {
    percentual->SetAsCurrency(Currency(valor->AsCurrency().ToDouble() / g.ToDouble() * 100.0));
  };
  CalcEdita(FCabecalho);
  // The division in porValor relies on this test. Without a positive gross value, V keeps the
  // amount and clears the percentage, while the other types clear the amount.
  if (g > Currency()) {
    if (tipo == u"V")
      porValor();
    else if (tipo == u"P")
      porPercentual();
    else if (percentual->AsCurrency() != Currency())
      porPercentual();
    else if (valor->AsCurrency() != Currency())
      porValor();
  } else if (tipo == u"V") {
    percentual->SetAsCurrency(Currency());
  } else {
    valor->SetAsCurrency(Currency());
  }
}

void TCalculoMovimento::CalculaValoresCabecalho()
{
  if (Ligado("EDICAOFRETE"))
    CalculaValorOuPercentual("VALORFRETE", "PERCENTUALFRETE", "TIPOFRETE");
  if (Ligado("EDICAOSEGURO"))
    CalculaValorOuPercentual("VALORSEGURO", "PERCENTUALSEGURO", "TIPOSEGURO");
  if (Ligado("EDICAOEXTRA1"))
    CalculaValorOuPercentual("VALOREXTRA1", "PERCENTUALEXTRA1", "TIPOEXTRA1");
  if (Ligado("EDICAOEXTRA2"))
    CalculaValorOuPercentual("VALOREXTRA2", "PERCENTUALEXTRA2", "TIPOEXTRA2");
  // Runs only when the item discounts do not feed the header, otherwise it would overwrite the sum
  // from CalculaValorBruto. The expense below follows the same rule.
  if (Ligado("EDICAODESCMOV") && (!Ligado("USADESCIT") || !Ligado("DESCITAFETAMOV")))
    CalculaValorOuPercentual("VALORDESC", "PERCENTUALDESC", "TIPODESCMOV");
  if (Ligado("EDICAODESPMOV") && (!Ligado("USADESPIT") || !Ligado("DESPITAFETAMOV")))
    CalculaValorOuPercentual("VALORDESP", "PERCENTUALDESP", "TIPODESPMOV");
}

void TCalculoMovimento::RateiaValores()
{
  // The apportionment writes item fields that may be read-only, so the flags stay lifted until
  // Grava is done.
  TCalcFlagsCampos flags(FItens);
  TRateioFinanceiro rateio;
  rateio.Prepara(FCabecalho, FItens, FFiscal);
  rateio.Rateia();
  rateio.Grava(FCabecalho, FItens);
}

void TCalculoMovimento::CalculaValorServicoNFe()
{
  TCalcFlagsCampos flags(FItens);
  // The column is optional; a dataset without it has nothing to calculate.
  TField* campo = FItens->FindField(QStringLiteral("VALSERVICONFE"));
  if (!campo)
    return;
  const QString codigo = ParametroTexto("CODFRMVALSERVICONFE");
  // without the formula every item takes zero
  if (codigo.isEmpty() && ZeraValorServicoJunto(campo))
    return;
  const int n = NumDecValores();
  FItens->First();
  while (!FItens->Eof()) {
    const TCacheProdutoItem* prd = GetProdutoCache(CalcCampo(FItens, "IDPRD")->AsInteger());
    // Only products of type S take the formula's value. Other types, and products missing from the
    // cache, take zero, which also clears a value left from before.
    const Currency v = prd && prd->Tipo == u"S" && !codigo.isEmpty() ? CF(codigo, n) : Currency();
    // an item at rest that holds the value already is left as it is
    if (FItens->State() != dsBrowse || campo->IsNull() || campo->AsCurrency() != v) {
      CalcEdita(FItens);
      campo->SetAsCurrency(v);
      FItens->Post();
    }
    FItens->Next();
  }
}

// Zeroes the column with one joint write instead of a post per item. False means that nothing was
// changed and the caller must go row by row; true means that every item now holds zero.
bool TCalculoMovimento::ZeraValorServicoJunto(TField* Campo)
{
  TField* nseq = FItens->FindField(QStringLiteral("NSEQITMMOV"));
  // The joint write needs the hook and the item number as key. Updates that are already being
  // held, or a record in edit, belong to someone else and must not be mixed with it.
  if (!GravaItensJuntos || !nseq || FItens->CachedUpdates() || FItens->State() != dsBrowse)
    return false;
  const Currency zero;
  QList<int> nulos;
  // Gathers the rows to write and gives up at the first value other than zero, before anything has
  // been touched.
  for (FItens->First(); !FItens->Eof(); FItens->Next())
    if (Campo->IsNull())
      nulos << nseq->AsInteger();
    else if (Campo->AsCurrency() != zero)
      return false;
  // Every item holds zero already, so no write is needed.
  if (nulos.isEmpty())
    return true;
  // the items take the value as a post of each would leave them, held until the rows are written
  FItens->SetCachedUpdates(true);
  // Leaves the held mode on every way out, the exception below included.
  const auto solta = qScopeGuard([this] { FItens->SetCachedUpdates(false); });
  for (FItens->First(); !FItens->Eof(); FItens->Next())
    if (Campo->IsNull()) {
      CalcEdita(FItens);
      Campo->SetAsCurrency(zero);
      FItens->Post();
    }
  // Fewer rows written than asked for means that a row changed or vanished meanwhile, reported as
  // a failed post would be.
  if (GravaItensJuntos("VALSERVICONFE", zero, nulos) != nulos.size())
    throw EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Este registro foi alterado por outro usuário."));
  // The rows are in the database by now, so the held changes are only marked as done and not sent
  // again.
  FItens->CommitUpdates();
  return true;
}

// Calculates the movement's taxes and writes the rows in one go where possible. Otherwise
// CalculaTributosMovimento runs alone and its own posts write each row.
void TCalculoMovimento::CalculaTributosMovimentoJuntos()
{
  TDataSet* t = FTributosMovimento;
  static const char* const calculadas[] = {"BASEDECALCULOCALCULADA", "BASEDECALCULO", "VALOR"};
  // The joint way needs the hook, an open dataset at rest that is not holding updates yet, and the
  // key and value columns.
  bool juntos = GravaTributosJuntos && t && t->Active() && !t->CachedUpdates() && t->State() == dsBrowse &&
                t->FindField(QStringLiteral("CODTRB"));
  for (const char* c : calculadas)
    juntos = juntos && t->FindField(QLatin1String(c));
  // rows that hold a calculated value already are written alone, compared as they were read
  if (juntos)
    for (t->First(); juntos && !t->Eof(); t->Next())
      for (const char* c : calculadas)
        juntos = juntos && t->FieldByName(QLatin1String(c))->IsNull();
  if (!juntos) {
    CalculaTributosMovimento(FTipoMov, FCabecalho, FItens, t);
    return;
  }
  // the rows take their values as posts of each would leave them, held until they are written
  t->SetCachedUpdates(true);
  // Posts must go straight to the database again after this method, also when the calculation
  // throws.
  const auto solta = qScopeGuard([t] { t->SetCachedUpdates(false); });
  CalculaTributosMovimento(FTipoMov, FCabecalho, FItens, t);
  QList<TTributoCalculado> linhas;
  bool outras = false;
  for (t->First(); !t->Eof(); t->Next()) {
    outras = outras || t->UpdateStatus() == usInserted;
    // Rows that the calculation did not touch need no write.
    if (t->UpdateStatus() != usModified)
      continue;
    TTributoCalculado l;
    l.CodTrb = t->FieldByName(QStringLiteral("CODTRB"))->AsString();
    // These columns were all null when the joint way was chosen, so a value found here was set by
    // this run.
    for (const char* c : calculadas)
      if (const TField* f = t->FieldByName(QLatin1String(c)); !f->IsNull())
        l.Valores.append({QLatin1String(c), f->Value()});
    if (!l.Valores.isEmpty())
      linhas << l;
  }
  // The joint write only updates rows that exist. If the calculation inserted one, all held
  // changes go through ApplyUpdates instead.
  if (outras)
    t->ApplyUpdates();
  else if (!linhas.isEmpty() && GravaTributosJuntos(linhas) != linhas.size())
    throw EDBEngineError(DbiErr::UpdateFailed, QStringLiteral("Este registro foi alterado por outro usuário."));
  // Runs only after the rows were written; an exception above leaves the changes unconfirmed.
  t->CommitUpdates();
}

void TCalculoMovimento::CalculaValoresCondicionaisItens()
{
  const QString desconto = ParametroTexto("CODFRMDESCCONDICIONALITM");
  const QString despesa = ParametroTexto("CODFRMDESPCONDICIONALITM");
  // Leaves before touching the items, and guarantees to the loop that at least one formula fills a
  // field.
  if (desconto.isEmpty() && despesa.isEmpty())
    return;
  const int n = NumDecValores();
  TCalcFlagsCampos flags(FItens);
  FItens->First();
  while (!FItens->Eof()) {
    if (!desconto.isEmpty()) {
      const Currency v = CF(desconto, n);
      CalcEdita(FItens);
      CalcCampo(FItens, "VALORDESCCONDICONALITM")->SetAsCurrency(v);
    }
    if (!despesa.isEmpty()) {
      const Currency v = CF(despesa, n);
      CalcEdita(FItens);
      CalcCampo(FItens, "VALORDESPCONDICIONALITM")->SetAsCurrency(v);
    }
    // Needs no CalcEdita of its own, because one of the two branches above has put the row in
    // edit.
    FItens->Post();
    FItens->Next();
  }
}

void TCalculoMovimento::CalculaValorBem()
{
  const QString codigo = ParametroTexto("CODFRMVALORBEM");
  // Asset values matter only with the integration parameter at 1 and a formula given.
  if (ParametroInteiro("INTEGRARHAVRO") != 1 || codigo.isEmpty())
    return;
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Uses the decimals of costs, not those of money values, and 2 while no parameters are loaded.
  const int decimais = par ? par->NumDecCusto() : 2;
  TCalcFlagsCampos flags(FItens);
  FItens->First();
  while (!FItens->Eof()) {
    const TCacheProdutoItem* prd = GetProdutoCache(CalcCampo(FItens, "IDPRD")->AsInteger());
    // Only products with a group or an asset group get a value; the other items are neither edited
    // nor posted.
    if (prd && (!prd->CodGrupo.isEmpty() || !prd->CodGrupoBem.isEmpty())) {
      const Currency v = CF(codigo, decimais);
      CalcEdita(FItens);
      CalcCampo(FItens, "VALORBEM")->SetAsCurrency(v);
      FItens->Post();
    }
    FItens->Next();
  }
}

// Totals the item weights into the header outside a run of Calcula, so no formula engine is
// needed. The cursor of FItens ends after the last item and the header stays in edit for the
// caller to post.
void TCalculoMovimento::CalculaPesos()
{
  if (!FAtribuido)
    throw Exception(QStringLiteral("Movimento a calcular ainda não informado."));
  Currency bruto, liquido;
  FItens->First();
  while (!FItens->Eof()) {
    Currency pb, pl;
    QString unidade;
    // The result can be ignored, because an unknown product comes back with zero weights and adds
    // nothing.
    LePesos(CalcCampo(FItens, "IDPRD")->AsInteger(), pb, pl, unidade);
    const Currency quantidade = CalcValor(FItens, "QUANTIDADE");
    bruto += quantidade * pb;
    liquido += quantidade * pl;
    FItens->Next();
  }
  CalcEdita(FCabecalho);
  CalcCampo(FCabecalho, "PESOBRUTO")->SetAsCurrency(bruto);
  CalcCampo(FCabecalho, "PESOLIQUIDO")->SetAsCurrency(liquido);
}
