// The accounting generator of the financial module and the generation of an entry's, a
// settlement's and a cash movement's lines.
#include "PEuContab.h"
#include "MDFORMUL.h"
#include "PEDadosApp.h"
#include "PEuHistorico.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PLPluginMan.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <algorithm>
#include <memory>

// Shows the invoice-settlement apportionment buffer for the line's side and account.
void FiltraRateioFatura(TDataSet* Linha);

namespace {

// Returns the field names for the base generator as a semicolon-separated list in which position
// matters. Blank entries hold the place of fields the origin lacks: in all three lists CODFILIAL
// is the 8th entry and the amount (VALOR or VALORORIGINAL) the 20th. Adding or dropping one
// semicolon would shift the fields after it.
QString ContabFinCampos(int Tipo)
{
  switch (Tipo) {
  case okExtrato:
    return QStringLiteral(
        " ; ; ; ; ; ; ;CODFILIAL; ;CODDEPARTAMENTO;CODCCUSTO; ; ; ; ; ;CODTB2PCN;IDXCX;IDXCXCONT;VALOR; ;CODCXA;"
        "CODCOLCXA;TIPO; ; ;CODTB1PCN;CODTB3PCN;CODTB4PCN;CODTB5PCN;CODCOLCXATRANSF;CODCXATRANSF;");
  case okAplicacao:
    return QStringLiteral(
        ";;;;;;;CODFILIAL;;CODDEPARTAMENTO;CODCCUSTO;;;;;;;IDTIPOAPLFIN;IDCONT;VALOR;;CODCXA;CODCOLCXA;;;;;;;;;;");
  default:
    return QStringLiteral(
        " ;CODCOLCFO;CODCFO; ; ; ; ;CODFILIAL; ;CODDEPARTAMENTO;CODCCUSTO; ; ; ; ; ;CODTB2PCN;IDLAN;IDLANCONT;"
        "VALORORIGINAL; ;CODCXA;CODCOLCXA;INCOUBX; ;CODTDO;CODTB1PCN;CODTB3PCN;CODTB4PCN;CODTB5PCN; ; ;");
  }
}

// The calling thread's generator.
thread_local std::unique_ptr<TPEContabil> ContabFinGerador;

int ContabFinDecimais() { return ParametrosPecuno()->NumCasasDecimais; }

// A missing dataset, a missing field and a null field all give a null value, so callers can
// convert it without a test; toInt then gives 0.
QVariant ContabFinCampo(TDataSet* DataSet, const char* Campo)
{
  TField* f = DataSet ? DataSet->FindField(QString::fromLatin1(Campo)) : nullptr;
  return f && !f->IsNull() ? f->Value() : QVariant();
}

// The number of apportionment rows of the current line.
int ContabFinRateiosDaLinha(TDataSet* Rateio, TDataSet* Linha)
{
  if (!Rateio || !Rateio->Active())
    return 0;
  const QVariant id = ContabFinCampo(Linha, "IDLANCONT");
  int n = 0;
  const QString filtro = Rateio->Filter();
  const bool filtrado = Rateio->Filtered();
  // The count needs the rows hidden by a filter too, so the filter is lifted first and put back
  // after the loop. The cursor returns to its old row only if that bookmark is still valid.
  Rateio->SetFiltered(false);
  const TBookmark marca = Rateio->IsEmpty() ? TBookmark() : Rateio->GetBookmark();
  for (Rateio->First(); !Rateio->Eof(); Rateio->Next())
    if (!id.isNull() && Rateio->FieldByName(QStringLiteral("IDLANCONT"))->Value() == id)
      ++n;
  Rateio->SetFilter(filtro);
  Rateio->SetFiltered(filtrado);
  if (!Rateio->IsEmpty() && Rateio->BookmarkValid(marca))
    Rateio->GotoBookmark(marca);
  return n;
}

}  // namespace

TPEContabil::TPEContabil(int TipoOrigem, int CodColigada)
    : TContabil(ContabFinCampos(TipoOrigem), CodColigada), FTipoOrigem(TipoOrigem)
{
  ColigadaGeracao = this->CodColigada();
}

// Reuses the calling thread's generator while it still fits the request. Ownership stays here: a
// request that builds a new generator destroys the old one, so a pointer from an earlier call must
// not be kept. A company of -1 means the current one.
TPEContabil* GetContabilFinanceiro(int TipoOrigem, int CodColigada)
{
  const int coligada = CodColigada == -1 ? PEDadosApp()->GetCodColigada() : CodColigada;
  if (!ContabFinGerador || ContabFinGerador->TipoOrigem() != TipoOrigem ||
      ContabFinGerador->CodColigada() != PEDadosApp()->GetCodColigada())
    ContabFinGerador = std::make_unique<TPEContabil>(TipoOrigem, coligada);
  ContabFinGerador->ColigadaGeracao = coligada;
  return ContabFinGerador.get();
}

void LiberaContabilFinanceiro() { ContabFinGerador.reset(); }

void TPEContabil::Gera(int CodEvento, const QString& CodMoeda, const QDate& Data)
{
  // Stored first because the queries take the event from CodEventoGeracao, not from an argument.
  // Closing them makes FiltraFQEvc and FiltraFQItmEvC open them again even when the event number
  // is the same as last time, so changed event data is picked up.
  CodEventoGeracao = CodEvento;
  DataGeracao = Data;
  // each generation reads its event and items afresh
  if (FEvento)
    FEvento->Close();
  if (FItens)
    FItens->Close();
  GeraContabilidadeNF(CodEvento, CodMoeda, Data);
}

// ---------------------------------------------------------------------------
// The event and its items, read afresh for each generation.

void TPEContabil::AbreEvento()
{
  FEvento = std::make_unique<TQXSQuery>();
  FEvento->SetSQLText(
      QStringLiteral("SELECT BUSCARFILIALEM, USAPERCENTUAL, PERMITEVALORZERO,        "
                     "AGRUPARATEIOCONTABIL,FECHARCOMVALORCONTABIL, CODEVENTO,        BUSCARCCUSTOEM, "
                     "USARPRIORIDADECCUSTO, USARPRIORIDADEFILIAL, CONSISTIRPERCENTUAISDEFAULT,        "
                     "APLICARCCUSTOEM FROM TEVENTOSCONT (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND CODEVENTO = "
                     ":CODEVENTO"));
}

void TPEContabil::AbreItensEvento()
{
  FItens = std::make_unique<TQXSQuery>();
  FItens->SetSQLText(
      QStringLiteral("SELECT * FROM TITMEVC (NOLOCK)  WHERE CODCOLIGADA = :CODCOLIGADA AND CODEVENTO = :CODEVENTO "
                     "ORDER BY NUMEROINTERNO"));
}

// AbreEvento only creates the query object and its text; the company and event are bound here, so
// CodEventoGeracao must be set before the call.
void TPEContabil::AbreFQEvC()
{
  AbreEvento();
  PrepareSQLDataSet(FEvento.get(), FEvento->SQLText(), {CodColigada(), CodEventoGeracao});
  FEvento->Open();
}

void TPEContabil::AbreItensGerados()
{
  AbreItensEvento();
  PrepareSQLDataSet(FItens.get(), FItens->SQLText(), {CodColigada(), CodEventoGeracao});
  FItens->Open();
}

// The queries hold one event: a generation of another event reads it.
void TPEContabil::FiltraFQEvc(int CodEvento)
{
  // The first call after Gera finds the query closed and opens it; later calls for the same event
  // only move back to the first row.
  if (CodEvento != CodEventoGeracao || !FEvento || !FEvento->Active()) {
    CodEventoGeracao = CodEvento;
    AbreFQEvC();
  }
  FEvento->First();
}

void TPEContabil::FiltraFQItmEvC(int CodEvento)
{
  if (CodEvento != CodEventoGeracao || !FItens || !FItens->Active()) {
    CodEventoGeracao = CodEvento;
    AbreItensGerados();
  }
  FItens->First();
}

bool TPEContabil::ValidaGeracao()
{
  return !FEvento || !FEvento->Active() || FEvento->FieldByName(QStringLiteral("BUSCARFILIALEM"))->AsInteger() == 0;
}

// ---------------------------------------------------------------------------
// Values.

void TPEContabil::GetCampoNumero(QString& Campo) { Campo = QStringLiteral("NUMEROCONTABIL"); }

void TPEContabil::ObtemValorCampo(const QString& Campo, QString& Valor)
{
  MontaHistoricoLancamento(Campo, DataSets().Cabecalho, 0, Valor);
}

void TPEContabil::ObtemValorFormula(const QString& CodFrm, int Tipo, Currency& Valor, TDataSet* DataSet)
{
  Valor = Currency();
  if (PEDadosApp()->GetCodSistema() != u"F")
    return;
  try {
    int erro = 0;
    const Currency v = AvaliaFormulaMovimento(erro, CodFrm, DataSet ? DataSet : DataSets().Cabecalho, Tipo);
    if (erro != 0)
      throw Exception(QStringLiteral("Erro %1").arg(erro));
    Valor = ArredondaPara(v, Tipo);
  } catch (const Exception& e) {
    // An error code from the evaluation is turned into an exception above, so both kinds of
    // failure end here: the user gets a warning, the value is zero and the generation goes on. The
    // formula state is reset after success and failure alike.
    MessageDlg(QStringLiteral("Erro de execução da fórmula \"%1\". (%2)").arg(CodFrm, e.Message()), mtWarning, mbOK);
    Valor = Currency();
  }
  ReiniciaFormulaMovimento();
}

void TPEContabil::SelecionaCampoValor(TDataSet*)
{
  if (FTipoOrigem != okLancamento) {
    CampoValor = QStringLiteral("VALOR");
    return;
  }
  static const char* const campos[] = {"VALORORIGINAL",     "VALOROP1",      "VALOROP2",   "VALOROP3",
                                       "VALOROP4",          "VALOROP5",      "VALOROP6",   "VALOROP7",
                                       "VALOROP8",          "VALORBAIXADO",  "VALORJUROS", "VALORDESCONTO",
                                       "VALORADIANTAMENTO", "VALORDEVOLUCAO"};
  const int incidencia = Item("VALORINCIDENCIA").toInt();
  const QString inc = Incidencia();
  QString campo;
  // Codes 0 to 13 index the table directly, so 9 gives VALORBAIXADO and the order of its names
  // must not change. The remaining codes are handled one by one; 19 counts only for incidence R or
  // D.
  if (incidencia >= 0 && incidencia <= 13)
    campo = QString::fromLatin1(campos[incidencia]);
  else if (incidencia == 15)
    campo = QStringLiteral("JUROSVENDOR");
  else if (incidencia == 17)
    campo = QStringLiteral("VALORIRRF");
  else if (incidencia == 18)
    campo = QStringLiteral("VALORMULTA");
  else if (incidencia == 19 && (inc == u"R" || inc == u"D"))
    campo = QStringLiteral("VALOR");
  else if (incidencia == 20)
    campo = QStringLiteral("VALORNOTACREDITO");
  else if (incidencia == 21)
    campo = QStringLiteral("VALORINSS");
  else if (incidencia == 23)
    campo = QStringLiteral("VALOR");
  else if (incidencia == 24)
    campo = QStringLiteral("VALORBAIXADO");
  // No field was found, for example with code 14, or with 19 outside R and D. An item whose
  // ORIGEMCONTA is 2 stops with an error; another one falls back to the original amount.
  if (campo.isEmpty()) {
    if (Item("ORIGEMCONTA").toInt() == 2)
      throw Exception(QStringLiteral("Valor de Incidência não encontrado no contexto do lançamento."));
    campo = QStringLiteral("VALORORIGINAL");
  }
  CampoValor = campo;
}

int TPEContabil::ProximoId(const QString& Campo) { return QXSAutoInc()->NextGlobalValue(Campo); }

Currency TPEContabil::ValorBaseLancamento() const
{
  TDataSet* lan = DataSets().Cabecalho;
  // The settled amount is the base only when the parameter asks for it and STATUSLAN is 1; a null
  // STATUSLAN reads as 0 and so keeps the original amount.
  const bool baixado = ParametrosPecuno()->ConsisteRatPorValorBx && ContabFinCampo(lan, "STATUSLAN").toInt() == 1;
  return Currency(ContabFinCampo(lan, baixado ? "VALORBAIXADO" : "VALORORIGINAL").toDouble());
}

// ---------------------------------------------------------------------------
// Apportionment.

void TPEContabil::GeraRateioCentroCusto(TDataSet* Rateio, TDataSet* Linhas, Currency ValorLinha, int Tipo,
                                        Currency Base, TDataSet* Fonte)
{
  const QString inc = Incidencia();
  // For incidence R or D the base passed by the caller is replaced by the entry's own amount;
  // otherwise it goes to the base class unchanged.
  if (inc == u"R" || inc == u"D") {
    TDataSet* lan = DataSets().Cabecalho;
    const TBookmark marca = lan && !lan->IsEmpty() ? lan->GetBookmark() : TBookmark();
    Base = ValorBaseLancamento();
    if (lan && !lan->IsEmpty() && lan->BookmarkValid(marca))
      lan->GotoBookmark(marca);
  }
  TContabil::GeraRateioCentroCusto(Rateio, Linhas, ValorLinha, Tipo, Base, Fonte);
}

// Chooses how an entry's line is apportioned. Other origins, and lines with no usable cost-centre
// split or with rows already present, go to the base class. When the split is usable,
// RatCCuPriorEvCont decides whether the base class gets the first try.
void TPEContabil::ProcessaItensGerados(TDataSet* Linhas, TDataSet* Rateio, Currency ValorLinha,
                                       const QVariant& IdDefault)
{
  if (FTipoOrigem != okLancamento) {
    TContabil::ProcessaItensGerados(Linhas, Rateio, ValorLinha, IdDefault);
    return;
  }
  if (Item("DEFAULTCONTA").toInt() == 37)
    FiltraRateioFatura(Linhas);
  TDataSet* ccusto = DataSets().RatCCustoMov;
  if (!ConfereRateioCCusto(ccusto) || ContabFinRateiosDaLinha(Rateio, Linhas) > 0) {
    TContabil::ProcessaItensGerados(Linhas, Rateio, ValorLinha, IdDefault);
    return;
  }
  if (!ParametrosPecuno()->RatCCuPriorEvCont)
    TContabil::ProcessaItensGerados(Linhas, Rateio, ValorLinha, IdDefault);
  // Counting again avoids apportioning twice: if the base class has just written rows for this
  // line, the cost centres are left out. With the parameter on, the base class was not called, the
  // count is still 0 and the split runs.
  if (ContabFinRateiosDaLinha(Rateio, Linhas) == 0)
    DistribuiPorCentroCusto(Rateio, Linhas, ccusto, Item("CODCLASSIFICA").toString(), ValorBaseLancamento());
}

bool TPEContabil::ConfereRateioCCusto(TDataSet* RatCCusto)
{
  // Tells whether the cost-centre split can be used: the parameters must allow it, it must have
  // rows, and each cost centre in it must have a managerial account. The first one without an
  // account rejects the whole split with a warning. The cursor is put back on its row, since
  // callers go on using the dataset.
  const TPECXParametros* p = ParametrosPecuno();
  if (p->ObrigUsarRatCCu == 4 || !p->CCuDefaultRat || !RatCCusto || !RatCCusto->Active() || RatCCusto->IsEmpty())
    return false;
  const TBookmark marca = RatCCusto->GetBookmark();
  bool ok = true;
  for (RatCCusto->First(); !RatCCusto->Eof(); RatCCusto->Next()) {
    const QString cc = RatCCusto->FieldByName(QStringLiteral("CODCCUSTO"))->AsString();
    const QString ger =
        ExecSQLValor(QStringLiteral("SELECT CODCONTAGER FROM GCCUSTO (NOLOCK) WHERE CODCOLIGADA=:1 AND CODCCUSTO=:2"),
                     {PEDadosApp()->GetCodColigada(), cc}, QVariant())
            .toString();
    if (ger.trimmed().isEmpty()) {
      MessageDlg(QStringLiteral("O centro de custo \"%1\" não possui um default para rateio gerencial.").arg(cc),
                 mtWarning, mbOK);
      ok = false;
      break;
    }
  }
  if (RatCCusto->BookmarkValid(marca))
    RatCCusto->GotoBookmark(marca);
  return ok;
}

// Splits the line's VALOR among the managerial accounts of the cost centres in two passes: the
// first collects an account per cost centre, the second writes the shares. A share is the centre's
// amount times the line's amount divided by Base, so with Base 300, a centre of 100 and a line of
// 60 it is 20. A Base of zero or less gives a zero share instead of a division by zero.
void TPEContabil::DistribuiPorCentroCusto(TDataSet* Rateio, TDataSet* Linha, TDataSet* RatCCusto,
                                          const QString& Classificacao, Currency Base)
{
  struct TTrabalho {
    QString CodCCusto;
    Currency Valor;
    QString CodContaGer;
    QVariant CodColContaGer;
  };
  const int decimais = ContabFinDecimais();
  const int coligada = PEDadosApp()->GetCodColigada();
  QList<TTrabalho> trabalho;
  bool completo = true;
  const TBookmark marca = RatCCusto->GetBookmark();
  for (RatCCusto->First(); !RatCCusto->Eof(); RatCCusto->Next()) {
    const QString cc = RatCCusto->FieldByName(QStringLiteral("CODCCUSTO"))->AsString();
    std::unique_ptr<TQXSQuery> q =
        Classificacao.isEmpty()
            ? OpenSQLQuery(QStringLiteral("SELECT CODCONTAGER, CODCOLCONTAGER FROM GCCUSTO (NOLOCK) WHERE "
                                          "CODCOLIGADA=:1 AND CODCCUSTO=:2"),
                           {coligada, cc})
            : OpenSQLQuery(QStringLiteral("SELECT CODCONTAGER, CODCOLCONTAGER FROM GCCUSTO (NOLOCK) WHERE "
                                          "CODCOLIGADA = :1 AND CODCCUSTO = :2 AND CODCLASSIFICA = :3"),
                           {coligada, cc, Classificacao});
    // A cost centre without an account is left out and clears completo, which later keeps the
    // remainder from being added to another account.
    if (q->Eof() || q->Fields(0)->AsString().trimmed().isEmpty()) {
      completo = false;
      continue;
    }
    trabalho.append({cc, RatCCusto->FieldByName(QStringLiteral("VALOR"))->AsCurrency(), q->Fields(0)->AsString(),
                     q->Fields(1)->Value()});
  }
  // With a classification, Base is rebuilt from the centres that were kept. If there are centres
  // of 60 and 40 and only the first has an account in that class, Base is 60 and a line of 100
  // goes to it whole.
  if (!Classificacao.isEmpty()) {
    Base = Currency();
    for (const TTrabalho& t : trabalho)
      Base += t.Valor;
  }
  const Currency valorLinha = Linha->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
  Currency total;
  // Locate has to see the line's existing rows, which an active filter could hide.
  Rateio->SetFiltered(false);
  for (const TTrabalho& t : trabalho) {
    const Currency parte =
        Base > Currency() ? Currency(t.Valor.ToDouble() * valorLinha.ToDouble() / Base.ToDouble()) : Currency();
    Currency novo;
    const QVariantList chave{ContabFinCampo(Linha, "IDLANCONT"), t.CodColContaGer.toInt(), t.CodContaGer};
    // Two cost centres can share a managerial account. The second then adds to the row of the
    // first: 30 already there plus 20 gives 50, and taking the 30 out of total first keeps it from
    // being counted twice.
    if (Rateio->Locate(QStringLiteral("IDLANCONT;CODCOLCONTAGER;CODCONTAGER"), QVariant(chave))) {
      Rateio->Edit();
      const Currency antigo = Rateio->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
      novo = ArredondaPara(antigo + parte, decimais);
      total -= antigo;
    } else {
      Rateio->Append();
      for (const char* c : {"CODCOLIGADA", "IDLAN", "TIPO", "INCOUBX", "CODCOLCONTA", "CODCONTA", "IDLANCONT"})
        if (TField* f = Rateio->FindField(QString::fromLatin1(c)))
          f->SetValue(ContabFinCampo(Linha, c));
      Rateio->FieldByName(QStringLiteral("CODCOLCONTAGER"))->SetValue(t.CodColContaGer);
      Rateio->FieldByName(QStringLiteral("CODCONTAGER"))->SetAsString(t.CodContaGer);
      novo = ArredondaPara(parte, decimais);
    }
    TField* valor = Rateio->FieldByName(QStringLiteral("VALOR"));
    // Rounding up may push the sum past the line, so the share is cut to what is left. A line of
    // 10.00 in six equal parts at two decimals gives 1.67 five times, 8.35 in all, and the sixth
    // gets 1.65 instead of 1.67.
    valor->SetAsCurrency(total + novo > valorLinha ? ArredondaPara(valorLinha - total, decimais) : novo);
    total += novo;
    // Only a positive share is stored; a zero or negative one drops the pending edit or append.
    if (valor->AsCurrency() > Currency())
      Rateio->Post();
    else
      Rateio->Cancel();
  }
  // Rounding down leaves a shortfall, which goes to the row the cursor is on: 100.00 in three
  // equal parts gives 33.33 each, 99.99 in all, and the last row becomes 33.34. This is skipped
  // when a cost centre had no account, because the gap may then be that centre's share.
  if (completo && !trabalho.isEmpty() && ArredondaPara(total, decimais) < ArredondaPara(valorLinha, decimais) &&
      !Rateio->IsEmpty()) {
    Rateio->Edit();
    TField* valor = Rateio->FieldByName(QStringLiteral("VALOR"));
    valor->SetAsCurrency(valor->AsCurrency() + ArredondaPara(valorLinha, decimais) - ArredondaPara(total, decimais));
    Rateio->Post();
  }
  if (RatCCusto->BookmarkValid(marca))
    RatCCusto->GotoBookmark(marca);
}

double TPEContabil::GetPercentualRateio(TDataSet* DataSet)
{
  if (Item("DEFAULTCONTA").toInt() != 16)
    return Item("PERCENTUAL").toDouble();
  // FTotalRateio comes from AposRateio, so that must have run for this item. A total of zero or
  // less returns 0 and avoids a division by zero.
  if (FTotalRateio <= Currency() || !DataSet)
    return 0.0;
  // A row of 100 in a total of 400 gives 25; when the event uses percentages and the item has 50,
  // it gives 12.5.
  const double p = FEvento && FEvento->Active() && Evento("USAPERCENTUAL") == 1 ? Item("PERCENTUAL").toDouble() : 100.0;
  return DataSet->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToDouble() / FTotalRateio.ToDouble() * p;
}

void TPEContabil::AposRateio(TQXSQuery* Rateio)
{
  // Cleared before the early return so that the total of an earlier item is not used for this one.
  FTotalRateio = Currency();
  if (Item("DEFAULTCONTA").toInt() != 16 || !Rateio || !Rateio->Active())
    return;
  for (Rateio->First(); !Rateio->Eof(); Rateio->Next())
    FTotalRateio += Rateio->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
  Rateio->First();
}

// ---------------------------------------------------------------------------
// Generation of an entry, a cash movement, and from an optional table.

void BuscaEventosContabeis(TPEContabil* Contabil, const TDataSetsContabilLan& D, int Operacao, bool Inverte)
{
  TDataSet* lan = D.Lancamento;
  bool cliente = lan->FieldByName(QStringLiteral("PAGREC"))->AsInteger() != 2;
  if (Inverte)
    cliente = !cliente;
  Contabil->DefaultsCaixa = false;
  QString colunaEvento, moeda;
  QDate data;
  auto dataDe = [&](const char* Campo) {
    TField* f = lan->FindField(QString::fromLatin1(Campo));
    return f && !f->IsNull() ? f->AsDateTime().date() : PEDadosApp()->GetDataBase();
  };
  if (Operacao == opBaixaLan) {
    colunaEvento = QStringLiteral("CODEVENTOBAIXA");
    GetMoedaContaCaixa(lan->FieldByName(QStringLiteral("CODCOLCXA"))->AsInteger(),
                       lan->FieldByName(QStringLiteral("CODCXA"))->AsString(), moeda);
    data = dataDe("DATACONTABILIZBX");
  } else if (Operacao == opInclusaoLan) {
    colunaEvento = QStringLiteral("CODEVENTO");
    moeda = lan->FieldByName(QStringLiteral("CODMOEVALORORIGINAL"))->AsString();
    data = dataDe("DATACONTABILIZ");
  } else {
    // Other operations have no event column: the generation runs with event 0, an empty currency
    // and the base date.
    data = PEDadosApp()->GetDataBase();
  }
  if (D.Rateio && !D.Rateio->Active())
    D.Rateio->Open();
  const int evento = colunaEvento.isEmpty() ? 0 : lan->FieldByName(colunaEvento)->AsInteger();
  TDataSetsContabil ds;
  ds.Cabecalho = lan;
  ds.Debito = D.Debito;
  ds.Credito = D.Credito;
  ds.RateioDebito = D.Rateio;
  ds.RateioCredito = D.Rateio;
  ds.RatCCustoMov = D.RatCCusto;
  ds.RatDeptoMov = D.RatDepto;
  ds.T = D.Tributos;
  ds.B = D.Bolsas;
  Contabil->Inicializa(cliente, Contabil->ColigadaGeracao, ds);
  try {
    Contabil->Gera(evento, moeda, data);
    // The plug-in command runs after the lines are generated and before Finaliza. It sits inside
    // the try block, so an exception it throws also passes through Finaliza before reaching the
    // caller.
    if (TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr) {
      auto plg = std::make_unique<TPlgAfterGeraContabilidade>();
      plg->Debitos = D.Debito;
      plg->Creditos = D.Credito;
      plg->Lancamento = lan;
      plg->RateioGerencial = D.Rateio;
      plg->TipoContabilizacao = Operacao;
      comandos->Execute(QStringLiteral("ccOnAfterGeraContabilidade"), false, plg.get());
    }
  } catch (...) {
    Contabil->Finaliza();
    throw;
  }
  Contabil->Finaliza();
}

void GeraContabilidadeExtrato(TPEContabil* Contabil, TDataSet* Extrato, TDataSet* Debito, TDataSet* Credito,
                              TDataSet* RateioDebito, TDataSet* RateioCredito, TDataSet* RatCCusto, TDataSet* RatDepto)
{
  static const int clientes[] = {1, 3, 6, 7, 9, 11, 13, 17};
  const int tipo = Extrato->FieldByName(QStringLiteral("TIPO"))->AsInteger();
  const bool cliente = std::find(std::begin(clientes), std::end(clientes), tipo) != std::end(clientes);
  TField* campoData = Extrato->FieldByName(QStringLiteral("DATA"));
  const QDate data = campoData->IsNull() ? PEDadosApp()->GetDataBase() : campoData->AsDateTime().date();
  QString moeda;
  GetMoedaContaCaixa(Extrato->FieldByName(QStringLiteral("CODCOLCXA"))->AsInteger(),
                     Extrato->FieldByName(QStringLiteral("CODCXA"))->AsString(), moeda);
  TDataSetsContabil ds;
  ds.Cabecalho = Extrato;
  ds.Debito = Debito;
  ds.Credito = Credito;
  ds.RateioDebito = RateioDebito;
  ds.RateioCredito = RateioCredito;
  ds.RatCCustoMov = RatCCusto;
  ds.RatDeptoMov = RatDepto;
  Contabil->Inicializa(cliente, Contabil->ColigadaGeracao, ds);
  try {
    Contabil->Gera(Extrato->FieldByName(QStringLiteral("CODEVENTO"))->AsInteger(), moeda, data);
  } catch (...) {
    // Finaliza has to run on failure too, because the same generator can be handed out again for a
    // later generation.
    Contabil->Finaliza();
    throw;
  }
  Contabil->Finaliza();
}

void GeraContabilidadePorTabelaOpcional(const TDataSetsContabilLan& D, int Operacao, bool Inverte)
{
  QString evento;
  EventoTabelaOpcional(ColunaEventoLan(D.Lancamento, Operacao), D.Lancamento, evento);
  // Without an event from the optional tables, the method leaves before putting the entry in edit
  // state or generating lines.
  if (evento.trimmed().isEmpty())
    return;
  TDataSet* lan = D.Lancamento;
  if (lan->State() != dsEdit && lan->State() != dsInsert)
    lan->Edit();
  // The event must be in the record before BuscaEventosContabeis runs, as that reads it from
  // there. This method does not post the record, so saving it is left to the caller.
  lan->FieldByName(Operacao == opInclusaoLan ? QStringLiteral("CODEVENTO") : QStringLiteral("CODEVENTOBAIXA"))
      ->SetAsInteger(evento.trimmed().toInt());
  BuscaEventosContabeis(GetContabilFinanceiro(okLancamento), D, Operacao, Inverte);
}

void GeraRateioLancContabil(TDataSet* Linha, TDataSet* Default, TDataSet* Rateio, TDataSet* RatCCusto, int TipoOrigem,
                            Currency Valor)
{
  // A usable cost-centre split takes precedence over the defaults. The method returns even if the
  // account needs no apportionment, so Default is not read in that case.
  if (TPEContabil::ConfereRateioCCusto(RatCCusto)) {
    if (ContaExigeRateio(Linha))
      TPEContabil::DistribuiPorCentroCusto(Rateio, Linha, RatCCusto, QString(), Valor);
    return;
  }
  if (!Default)
    return;
  const int coligada = PEDadosApp()->GetCodColigada();
  std::unique_ptr<TQXSQuery> q;
  auto porChave = [&](const char* Tabela, const char* Chave) {
    q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE %2=:1 AND %3=:2")
                         .arg(QLatin1String(Tabela), QStringLiteral("CODCOLIGADA"), QLatin1String(Chave)),
                     {coligada, ContabFinCampo(Default, Chave)});
  };
  bool porValor = false;
  // TipoOrigem picks the table holding the default split; a value outside these four writes no
  // rows.
  switch (TipoOrigem) {
  case 205: porChave("FCXARAT", "IDCXACONT"); break;
  case 208:
    porChave("FLANRAT", "IDLANCONT");
    porValor = true;
    break;
  case 211: porChave("FCFORAT", "IDCFOCONT"); break;
  case 213:
    // Here the rows are found by company, VALOR and TIPO, with the company taken from Default and
    // not from the application.
    q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE %2=:1 AND %3=:2 AND %4=:3")
                         .arg(QStringLiteral("FPARRAT"), QStringLiteral("CODCOLIGADA"), QStringLiteral("VALOR"),
                              QStringLiteral("TIPO")),
                     {ContabFinCampo(Default, "CODCOLIGADA"), ContabFinCampo(Default, "VALOR"),
                      ContabFinCampo(Default, "TIPO")});
    break;
  default: return;
  }
  const Currency valorLinha = Linha->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
  for (; !q->Eof(); q->Next()) {
    Rateio->Append();
    Rateio->FieldByName(QStringLiteral("CODCOLCONTAGER"))
        ->SetValue(q->FieldByName(QStringLiteral("CODCOLCONTAGER"))->Value());
    Rateio->FieldByName(QStringLiteral("CODCONTAGER"))->SetValue(q->FieldByName(QStringLiteral("CODCONTAGER"))->Value());
    // For 208 the stored amounts are copied as they are. The other tables hold percentages of the
    // line: 25 on a line of 200.00 gives 50.00.
    Rateio->FieldByName(QStringLiteral("VALOR"))
        ->SetAsCurrency(porValor ? q->FieldByName(QStringLiteral("VALOR"))->AsCurrency()
                                 : Currency(valorLinha.ToDouble() *
                                            q->FieldByName(QStringLiteral("PERCENTUAL"))->AsFloat() / 100.0));
    Rateio->Post();
  }
}
