/*
 * Creates, filters, rebuilds and checks the debit and credit accounting lines of a financial
 * entry, together with the split rows that hang from them. A side number, 1 for debit and 2 for
 * credit, picks the dataset to work on. On inclusion the lines come either from the accounts kept
 * for the customer or supplier or from an accounting event; a rebuild empties both sides first and
 * then takes the same road. The methods share the datasets in DataSets and the entry in FLan, and
 * pass work on through filters and the current record. A side must therefore stand on the right
 * line before its splits are filtered or written.
 */
#include "PEDadosApp.h"
#include "PEmLanBase.h"
#include "PEuContab.h"
#include "PEuFormatos.h"
#include "PEuLancamento.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/DbValues.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <cmath>

namespace {

TField* ContCampo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }

void LadoValido(int Lado)
{
  if (Lado != 1 && Lado != 2)
    throw Exception(QStringLiteral("Lançamento contábil deve ser a débito ou a crédito"));
}

// Deletes until no row is in view. RefazContabilizacao filters the side by kind beforehand, so
// lines of the other kind stay.
void ContEsvazia(TDataSet* D)
{
  D->First();
  while (!D->IsEmpty())
    D->Delete();
}

// Switches the controls of a dataset back on when it goes.
struct ControlesDesligados {
  // The destructor gives the controls back on an exception or an early exit too. The pointer is
  // only borrowed, so the dataset must outlive this object.
  explicit ControlesDesligados(TDataSet* D) : d(D) { d->DisableControls(); }
  ~ControlesDesligados() { d->EnableControls(); }
  TDataSet* d;
};

}  // namespace

// The check has to come first: without it a side of 0 or 3 would silently end up in the credit
// dataset.
TDataSet* TLancamento::LadoContabil(int Lado) const
{
  LadoValido(Lado);
  return Lado == 1 ? DataSets->LanContDeb : DataSets->LanContCred;
}

namespace {

// The columns a new accounting line is given first: the entry's three, then its own four.
constexpr const char* kColunasLinhaNova[] = {"CODCOLIGADA", "IDLAN", "CODFILIAL", "IDLANCONT",
                                             "ATIVO",       "TIPO",  "INCOUBX"};
// Counts the leading names above that are copied from the entry. NovoLancamentoContabil fills the
// other four by position, so a change in the order of the names must be made there too.
constexpr int kColunasDoLancamento = 3;

}  // namespace

// Keeps, for each side, the fields a new line needs, so that they aren't looked up by name for
// each line. Lado indexes the cache directly and must already have passed LadoValido, as it does
// through LadoContabil.
TLancamento::TLinhaContabilNova& TLancamento::LinhaContabilNova(int Lado, TDataSet* Linhas)
{
  TLinhaContabilNova& n = FLinhasContabeisNovas[Lado - 1];
  const TFields* lista = Linhas->Fields();
  // The field pointers may be followed only while the dataset still has the same field list in the
  // same generation. A generation of 0 never counts as valid, so the entry is then rebuilt on each
  // call.
  bool vale = n.Lista == lista && n.Geracao != 0 && n.Geracao == lista->Generation();
  // Compares the addresses of the texts, not their letters. Nomes holds a shared copy, which keeps
  // the old buffer alive, so an equal address means the name wasn't replaced.
  for (qsizetype i = 0; vale && i < n.Campos.size(); ++i)
    vale = n.Campos.at(i)->FieldName.constData() == n.Nomes.at(i).constData();
  if (vale)
    return n;
  n = TLinhaContabilNova();
  n.Diretos = true;
  for (const char* c : kColunasLinhaNova) {
    TField* f = ContCampo(Linhas, c);
    const TFieldType t = f->DataType;
    // One text column among the seven is enough to send the new lines of this side down the field
    // by field path.
    if (t == ftString || t == ftFixedChar || t == ftWideString || t == ftMemo)
      n.Diretos = false;
    n.Campos << f;
    n.Nomes << f->FieldName;
  }
  n.Valores.resize(n.Campos.size());
  n.Lista = lista;
  n.Geracao = lista->Generation();
  return n;
}

// Gives the side's current line its keys and opening values. It neither appends nor posts, so the
// line must already be open for writing.
void TLancamento::NovoLancamentoContabil(int Lado, int Tipo)
{
  TDataSet* d = LadoContabil(Lado);
  TLinhaContabilNova& n = LinhaContabilNova(Lado, d);
  QVariantList& v = n.Valores;
  // each value as the line's field keeps it
  const auto poe = [&n, &v](qsizetype I, const QVariant& Valor) {
    // A null is stored as an empty variant and doesn't go through the field's conversion.
    v[I] = qxdb::IsNullV(Valor) ? QVariant() : n.Campos.at(I)->ConvertValue(Valor);
  };
  for (int i = 0; i < kColunasDoLancamento; ++i) {
    // a whole number the entry holds needs only the line's own conversion
    TField* f = CampoLan(kColunasLinhaNova[i]);
    const QVariant& guardado = FLan->FieldValueRef(f);
    poe(i, guardado.typeId() == QMetaType::Int ? guardado : f->Value());
  }
  // Positions 3 to 6 stand for IDLANCONT, ATIVO, TIPO and INCOUBX. TIPO takes the side itself, and
  // INCOUBX is what FiltraLancamentoContabil later selects by.
  poe(3, ProximoIdLan(0, QStringLiteral("IDLANCONT")));
  poe(4, 1);
  poe(5, Lado);
  poe(6, Tipo);
  // stored straight into the new line when nothing watches its fields
  if (n.Diretos && d->StoreUnwatchedValues(n.Campos, v))
    return;
  // a field with handlers of its own, or a watched line: each value goes the full way, in order
  TDataSet::TUnwatchedValues valores(d);
  for (qsizetype i = 0; i < v.size(); ++i)
    valores.Set(n.Campos.at(i), v.at(i));
}

// Copies the keys and the account of the side's current line into the current split row. The split
// has its own copy of the account, so the line needs its account before this is called.
void TLancamento::NovoRateioContabil(int Lado)
{
  TDataSet* linha = LadoContabil(Lado);
  for (const char* c : {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "CODCOLCONTA", "CODCONTA"})
    ContCampo(DataSets->LanRat, c)->SetValue(ContCampo(linha, c)->Value());
}

// Narrows a side to one kind of line and, with an IdLan of 0 or more, to one entry: Tipo 1 and
// IdLan 57 give "INCOUBX=1 AND IDLAN = 57". A negative IdLan leaves the entry out of the filter.
void TLancamento::FiltraLancamentoContabil(int Lado, int Tipo, int IdLan)
{
  TDataSet* d = LadoContabil(Lado);
  QString filtro = QStringLiteral("%1=%2").arg(QStringLiteral("INCOUBX")).arg(Tipo);
  if (IdLan >= 0)
    filtro += QStringLiteral(" AND ") + QStringLiteral("IDLAN") + QStringLiteral(" = ") + QString::number(IdLan);
  // A filter already in force isn't set again, which also leaves the side on its current line.
  if (d->Filter() != filtro || !d->Filtered()) {
    d->SetFilter(filtro);
    d->SetFiltered(true);
  }
}

// Shows the splits of the line the side stands on now. The filter holds that line's IDLANCONT as a
// number and doesn't follow the cursor, so call this again after each move.
void TLancamento::FiltraRateioContabil(int Lado)
{
  TDataSet* linha = LadoContabil(Lado);
  TDataSet* rat = DataSets->LanRat;
  const QString filtro =
      QStringLiteral("%1=%2").arg(QStringLiteral("IDLANCONT")).arg(ContCampo(linha, "IDLANCONT")->AsInteger());
  // a filtered set takes a new filter text at once: applying it again would repeat the work
  const bool aplicado = rat->Filtered() && rat->Filter() != filtro;
  rat->SetFilter(filtro);
  if (!aplicado)
    rat->SetFiltered(true);
}

bool TLancamento::ContaExigeRateio(TDataSet* DataSet) { return ::ContaExigeRateio(DataSet); }

bool TLancamento::TemContabilizacao() { return LancamentoContabilizavel(FLan); }

// Finds the entry's default accounting event and writes it to CODEVENTO for an inclusion,
// otherwise to CODEVENTOBAIXA. When events are switched off, the option names no table or no
// active event is found, the entry keeps what it had.
void TLancamento::BuscaEventoContabil(int Tipo)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (!p->UsarEventoContab)
    return;
  // Outside inclusion, CODEVENTOBXCONT needs TIPOCONTABILLAN 2. With EventoBxContSoPecuno on, the
  // entry must also have neither CODAPLICACAO nor IDMOV: one with IDMOV filled falls back to
  // CODEVENTOBX.
  QString coluna;
  if (Tipo == opInclusaoLan)
    coluna = QStringLiteral("CODEVENTO");
  else if (CampoLan("TIPOCONTABILLAN")->AsInteger() == 2 &&
           (!p->EventoBxContSoPecuno ||
            (CampoLan("CODAPLICACAO")->AsString().trimmed().isEmpty() && CampoLan("IDMOV")->IsNull())))
    coluna = QStringLiteral("CODEVENTOBXCONT");
  else
    coluna = QStringLiteral("CODEVENTOBX");
  // the table and its code column come from this fixed list only
  const char* tabela = nullptr;
  // Serves twice: as the key column of the chosen table and as the name of the entry's field that
  // holds the key to look for.
  const char* codigo = nullptr;
  // Two option numbers lead to each table, for example 3 and 202 to FTB3. Any other number, 0
  // included, ends the search here.
  switch (p->TblOpDefaultEvc) {
  case 1:
  case 200:
    tabela = "FTB1";
    codigo = "CODTB1PCN";
    break;
  case 2:
  case 201:
    tabela = "FTB2";
    codigo = "CODTB2PCN";
    break;
  case 3:
  case 202:
    tabela = "FTB3";
    codigo = "CODTB3PCN";
    break;
  case 4:
  case 203:
    tabela = "FTB4";
    codigo = "CODTB4PCN";
    break;
  case 5:
  case 204:
    tabela = "FTB5";
    codigo = "CODTB5PCN";
    break;
  case 6:
  case 212:
    tabela = "FTDO";
    codigo = "CODTDO";
    break;
  default: return;
  }
  // The EXISTS part drops an event that is missing from TEVENTOSCONT in the same company or whose
  // INATIVO isn't 0. Such an event gives no row, as if none were set up.
  const QString sql =
      QStringLiteral("SELECT ") + coluna + u' ' + QStringLiteral("FROM ") + QString::fromLatin1(tabela) +
      QStringLiteral(" TAB (NOLOCK) ") + QStringLiteral("WHERE CODCOLIGADA = :1 AND ") + QString::fromLatin1(codigo) +
      QStringLiteral(" = :2 AND ") + QStringLiteral("EXISTS (SELECT CODEVENTO ") +
      QStringLiteral("FROM TEVENTOSCONT EVC (NOLOCK) ") +
      QStringLiteral("WHERE EVC.CODCOLIGADA = TAB.CODCOLIGADA and ") + QStringLiteral("      EVC.CODEVENTO = TAB.") +
      coluna + QStringLiteral(" and ") + QStringLiteral("      EVC.INATIVO = :INATIVO)");
  const QString evento =
      ExecSQLValor(sql, {PEDadosApp()->GetCodColigada(), FLan->FieldByName(QString::fromLatin1(codigo))->Value(), 0},
                   QVariant())
          .toString()
          .trimmed();
  if (!evento.isEmpty())
    CampoLan(Tipo == opInclusaoLan ? "CODEVENTO" : "CODEVENTOBAIXA")->SetAsString(evento);
}

// Hands the entry and its datasets to BuscaEventosContabeis, after making sure a default event was
// looked for. An event already on the entry is respected; a kind that is neither inclusion nor
// baixa goes through the search each time.
void TLancamento::GeraContabilizacaoEvento(int Tipo, bool Devolucao)
{
  const bool vazio = Tipo == opInclusaoLan ? CampoLan("CODEVENTO")->IsNull()
                     : Tipo == opBaixaLan  ? CampoLan("CODEVENTOBAIXA")->IsNull()
                                           : true;
  // Has to run before the call below, since it writes the event into the same FLan that is passed
  // on.
  if (vazio)
    BuscaEventoContabil(Tipo);
  TDataSetsContabilLan d;
  d.Lancamento = FLan;
  d.Debito = DataSets->LanContDeb;
  d.Credito = DataSets->LanContCred;
  d.Rateio = DataSets->LanRat;
  d.RatCCusto = DataSets->LanRatCCu;
  d.RatDepto = DataSets->LanRatDep;
  d.Tributos = DataSets->TrbLan;
  d.Complemento = DataSets->LanCompl;
  d.Bolsas = DataSets->Bolsa;
  BuscaEventosContabeis(GetContabilFinanceiro(okLancamento, -1), d, Tipo, Devolucao);
}

// Throws away the lines of one kind on both sides and generates them again. With LimpaEvento the
// event is looked up afresh; without it the entry's present event is used.
void TLancamento::RefazContabilizacao(bool LimpaEvento, int Tipo)
{
  if (LimpaEvento)
    CampoLan(Tipo == opInclusaoLan ? "CODEVENTO" : "CODEVENTOBAIXA")->Clear();
  // Both sides must be emptied before generating: GeraContabilizacaoInclusao gives up when either
  // still shows a line. The filter by Tipo stays on afterwards, which keeps lines of the other
  // kind out of that test.
  for (int lado : {1, 2}) {
    FiltraLancamentoContabil(lado, Tipo);
    ContEsvazia(LadoContabil(lado));
  }
  // With TblOpDefaultEvc at 0 this search finds no table, so an inclusion whose event was just
  // cleared goes on to the customer or supplier accounts.
  if (LimpaEvento)
    BuscaEventoContabil(Tipo);
  if (Tipo == opInclusaoLan)
    GeraContabilizacaoInclusao();
  else
    GeraContabilizacaoEvento(Tipo, EhDevolucao());
}

// Fills the accounting number and date of an entry being edited or inserted, and only where
// TIPOCONTABILLAN is 1. Fields that already have a value are left alone.
void TLancamento::PreencheDadosContabeis(TDataSet* DataSet)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (ContCampo(DataSet, "TIPOCONTABILLAN")->AsInteger() != 1 ||
      (DataSet->State() != dsEdit && DataSet->State() != dsInsert))
    return;
  TField* numero = ContCampo(DataSet, "NUMEROCONTABIL");
  if (numero->IsNull()) {
    QString texto;
    switch (p->DefNumContabInclusao) {
    case 0: texto = ContCampo(DataSet, "NUMERODOCUMENTO")->AsString(); break;
    case 1: texto = ContCampo(DataSet, "IDLAN")->AsString(); break;
    case 2: texto = ContCampo(DataSet, "SEGUNDONUMERO")->AsString(); break;
    default: break;
    }
    // Keeps the digits and pads them with zeros on the left to the old length: "NF-12/3" has seven
    // characters and becomes "0000123". A text without digits becomes empty.
    if (p->CopiarNumContSemAlfa) {
      QString digitos;
      for (QChar c : texto)
        if (c.isDigit())
          digitos += c;
      texto = digitos.isEmpty() ? QString() : digitos.rightJustified(texto.size(), u'0');
    }
    numero->SetAsString(texto);
  }
  TField* data = ContCampo(DataSet, "DATACONTABILIZ");
  if (data->IsNull()) {
    data->ReadOnly = false;
    // PAGREC 2 follows one date option and any other value the second one. If no valid date comes
    // back, the field stays null.
    const int opcao = ContCampo(DataSet, "PAGREC")->AsInteger() == 2 ? p->DataContabInc : p->DataContabIncRec;
    const QDate d = DataContabilizacaoLan(DataSet, opcao, 4, QDate());
    if (d.isValid())
      data->SetValue(QDateTime(d, QTime(0, 0)));
  }
}

// Gives the entry's original value in the national currency, as the base for the accounting lines.
// An entry in another currency uses its own quotation when multiple currencies are on; otherwise
// the conversion goes by the accounting date.
Currency TLancamento::ValorContabil()
{
  const QString moeda = CampoLan("CODMOEVALORORIGINAL")->AsString();
  const Currency valorLan = CampoLan("VALORORIGINAL")->AsCurrency();
  if (ParametrosPecuno()->UsarMultiplasMoedas && moeda != PEDadosApp()->GetSimboloMoeda()) {
    // Asks again until the quotation is above zero; only that or an exception ends the loop.
    while (CampoLan("COTACAOINCLUSAO")->AsFloat() <= 0)
      InformaCotacaoLancamento(FLan, false);
    // The quotation is held without its decimal places: 52500 in a currency with 4 decimals is a
    // factor of 5.25, so 100.00 becomes 525.00.
    const double fator = CampoLan("COTACAOINCLUSAO")->AsFloat() / std::pow(10.0, NumCasasDecimaisMoeda(moeda));
    return Currency(valorLan.ToDouble() * fator);
  }
  return ConverteParaMoedaNacional(moeda, CampoLan("DATACONTABILIZ")->AsDateTime().date(), valorLan);
}

// Tells whether the splits can follow the entry's cost centres. One centre without a CODCONTAGER
// is enough for false, so a line is never split partly by centre. The walk moves LanRatCCu and
// doesn't restore its position.
bool TLancamento::RateioGerencialPorCCusto()
{
  const TPECXParametros* p = ParametrosPecuno();
  TDataSet* ccu = DataSets->LanRatCCu;
  if (p->ObrigUsarRatCCu == 4 || !p->CCuDefaultRat || !ccu || !ccu->Active() || ccu->IsEmpty())
    return false;
  for (ccu->First(); !ccu->Eof(); ccu->Next())
    if (ExecSQLValor(QStringLiteral(
                         "SELECT CODCONTAGER FROM GCCUSTO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2"),
                     {PEDadosApp()->GetCodColigada(), ContCampo(ccu, "CODCCUSTO")->Value()}, QVariant())
            .toString()
            .trimmed()
            .isEmpty())
      return false;
  return true;
}

// Adds to one side a line for each account kept in FCFOCONT for the entry's customer or supplier,
// then splits the lines whose account asks for it. Valor is the whole accounting value that the
// percentages apply to.
void TLancamento::GeraContabilizacaoCliFor(int Lado, bool Devolucao, Currency Valor)
{
  const TPECXParametros* p = ParametrosPecuno();
  TDataSet* destino = LadoContabil(Lado);
  TDataSet* rateio = DataSets->LanRat;
  ControlesDesligados controles(destino);
  const int pagRec = CampoLan("PAGREC")->AsInteger();
  // A return swaps both the direction and the side looked up, but not the side written. For PAGREC
  // 2 and Lado 1 it reads the accounts of PAGREC 1 and TIPO 2 and puts them in the debit dataset.
  const int direcao = Devolucao ? (pagRec == 2 ? 1 : 2) : pagRec;
  const int lado = Devolucao ? (Lado == 1 ? 2 : 1) : Lado;
  const int coligada = PEDadosApp()->GetCodColigada();
  const auto linhas = OpenSQLQuery(
      QStringLiteral("SELECT CODCOLCONTA, CODCONTA, CODHISTP, COMPLHISTORICO, PERCENTUAL, CODFILIAL, CODDEPARTAMENTO, "
                     "CODCCUSTO, IDCFOCONT FROM FCFOCONT (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCOLCFO = :2 AND CODCFO "
                     "= :3 AND TIPO = :4 AND PAGREC = :5 ORDER BY IDCFOCONT"),
      {coligada, CampoLan("CODCOLCFO")->Value(), CampoLan("CODCFO")->Value(), lado, direcao});
  for (; !linhas->Eof(); linhas->Next()) {
    destino->Append();
    for (const char* c : {"CODCOLCONTA", "CODCONTA", "CODHISTP", "COMPLHISTORICO"})
      ContCampo(destino, c)->SetValue(ContCampo(linhas.get(), c)->Value());
    // A percentage of 60 on a value of 1000 gives a line of 600.
    ContCampo(destino, "VALOR")
        ->SetAsCurrency(ContCampo(linhas.get(), "PERCENTUAL")->AsCurrency() * Valor / Currency(100));
    for (const char* c : {"CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO"})
      ContCampo(destino, c)->SetValue(p->UsarDadosLanCont ? CampoLan(c)->Value() : ContCampo(linhas.get(), c)->Value());
    destino->Post();
    if (!ContaExigeRateio(destino))
      continue;
    // Read back from the posted line, so the splits start from the value the line really holds.
    const Currency valorLinha = ContCampo(destino, "VALOR")->AsCurrency();
    // Writes one split row under the line just posted. Keys and account are read from destino's
    // current record, which mustn't move until the last split is in.
    const auto novoRateio = [&](const QVariant& ColConta, const QVariant& Conta, Currency Parte) {
      rateio->Append();
      for (const char* c : {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX"})
        ContCampo(rateio, c)->SetValue(ContCampo(destino, c)->Value());
      ContCampo(rateio, "CODCOLCONTA")->SetValue(ContCampo(destino, "CODCOLCONTA")->Value());
      ContCampo(rateio, "CODCONTA")->SetValue(ContCampo(destino, "CODCONTA")->Value());
      ContCampo(rateio, "CODCOLCONTAGER")->SetValue(ColConta);
      ContCampo(rateio, "CODCONTAGER")->SetValue(Conta);
      ContCampo(rateio, "VALOR")->SetAsCurrency(Parte);
      rateio->Post();
    };
    if (RateioGerencialPorCCusto()) {
      TDataSet* ccu = DataSets->LanRatCCu;
      // Each centre's amount is scaled to this line: a centre with 300 of a value of 1000 takes
      // 180 of a line of 600. The check above moved the cursor, hence the return to the first row.
      for (ccu->First(); !ccu->Eof(); ccu->Next()) {
        const auto g =
            OpenSQLQuery(QStringLiteral(
                             "SELECT CODCONTAGER, CODCOLCONTAGER FROM GCCUSTO (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                             "CODCCUSTO = :2"),
                         {coligada, ContCampo(ccu, "CODCCUSTO")->Value()});
        // a value of 0 splits nothing
        const Currency parte =
            Valor == Currency() ? Currency() : ContCampo(ccu, "VALOR")->AsCurrency() * valorLinha / Valor;
        novoRateio(ContCampo(g.get(), "CODCOLCONTAGER")->Value(), ContCampo(g.get(), "CODCONTAGER")->Value(), parte);
      }
    } else {
      // Without usable cost centres the percentages set up for this very account apply, found by
      // its IDCFOCONT. No rows there means no splits.
      ForEachSQLRecord(QStringLiteral("SELECT CODCOLCONTA, CODCONTA, CODCOLCONTAGER, CODCONTAGER, PERCENTUAL FROM "
                                      "FCFORAT (NOLOCK) WHERE CODCOLIGADA = :1 AND IDCFOCONT = :2"),
                       {coligada, ContCampo(linhas.get(), "IDCFOCONT")->Value()}, [&](TDataSet* R) {
                         novoRateio(ContCampo(R, "CODCOLCONTAGER")->Value(), ContCampo(R, "CODCONTAGER")->Value(),
                                    ContCampo(R, "PERCENTUAL")->AsCurrency() * valorLinha / Currency(100));
                       });
    }
  }
}

// Generates the inclusion lines only once: it does nothing if either side already has a line, if
// the entry isn't subject to accounting or if its value isn't positive.
void TLancamento::GeraContabilizacaoInclusao()
{
  // A line without IDLAN doesn't count as existing, so it doesn't hold the generation back.
  const auto temLinha = [](TDataSet* D) { return D->Active() && !D->IsEmpty() && !ContCampo(D, "IDLAN")->IsNull(); };
  if (!TemContabilizacao() || temLinha(DataSets->LanContDeb) || temLinha(DataSets->LanContCred) ||
      CampoLan("VALORORIGINAL")->AsCurrency() <= Currency())
    return;
  const bool devolucao = EhDevolucao();
  const TPECXParametros* p = ParametrosPecuno();
  // An empty CODEVENTO alone doesn't rule out the event: with a default table chosen, the event
  // road looks one up itself.
  if (!p->UsarEventoContab || (p->TblOpDefaultEvc == 0 && CampoLan("CODEVENTO")->IsNull())) {
    // Worked out once, so both sides share the same base and a missing quotation is asked for
    // before any line is written.
    const Currency valor = ValorContabil();
    GeraContabilizacaoCliFor(1, devolucao, valor);
    GeraContabilizacaoCliFor(2, devolucao, valor);
  } else
    GeraContabilizacaoEvento(opInclusaoLan, devolucao);
}

// Splits by cost centre the existing lines of one kind that still need it. A first pass only marks
// the lines and a second one writes, so the cost centres are checked once, and only if there is
// work for them.
void TLancamento::GeraRateioContabil(int Tipo)
{
  const TPECXParametros* p = ParametrosPecuno();
  TDataSet* rateio = DataSets ? DataSets->LanRat : nullptr;
  TDataSet* ccu = DataSets ? DataSets->LanRatCCu : nullptr;
  if (!rateio || p->ObrigUsarRatCCu == 4 || !p->CCuDefaultRat || !ccu || !ccu->Active() || ccu->IsEmpty())
    return;
  if (!rateio->Active())
    rateio->Open();
  // the lines of the kind whose account asks for a split and that have none yet
  QList<QPair<int, TBookmark>> linhas;
  for (int lado : {1, 2}) {
    TDataSet* d = LadoContabil(lado);
    if (!d->Active() || d->IsEmpty())
      continue;
    ControlesDesligados controles(d);
    const TBookmark atual = d->GetBookmark();
    for (d->First(); !d->Eof(); d->Next()) {
      if (ContCampo(d, "INCOUBX")->AsInteger() != Tipo)
        continue;
      // The filter must follow each step of the walk, because the emptiness test below is about
      // this line's own splits. Lines already split are passed over, so a repeated call doesn't
      // double them.
      FiltraRateioContabil(lado);
      if (rateio->IsEmpty() && ContaExigeRateio(d))
        linhas.append({lado, d->GetBookmark()});
    }
    if (d->BookmarkValid(atual))
      d->GotoBookmark(atual);
  }
  if (linhas.isEmpty() || !TPEContabil::ConfereRateioCCusto(ccu))
    return;
  // The base the centres are measured against is the paid value only for a baixa with
  // ConsisteRatPorValorBx on and STATUSLAN 1; in other cases it is the original value.
  const Currency base = Tipo == opBaixaLan && p->ConsisteRatPorValorBx && CampoLan("STATUSLAN")->AsInteger() == 1
                            ? CampoLan("VALORBAIXADO")->AsCurrency()
                            : CampoLan("VALORORIGINAL")->AsCurrency();
  for (const auto& [lado, marca] : linhas) {
    TDataSet* d = LadoContabil(lado);
    const TBookmark atual = d->GetBookmark();
    // Go to the marked line first: the split filter takes its IDLANCONT from the current record.
    d->GotoBookmark(marca);
    FiltraRateioContabil(lado);
    TPEContabil::DistribuiPorCentroCusto(rateio, d, ccu, QString(), base);
    if (d->BookmarkValid(atual))
      d->GotoBookmark(atual);
  }
}

// Passes the entry and its lines to the consistency check. The kind of the lines is read from the
// debit side's current record and taken as inclusion when there is none; the last argument says
// whether it differs from the kind asked for.
void TLancamento::ConsisteContabilizacao(int Tipo)
{
  TDataSet* deb = DataSets->LanContDeb;
  int incOuBx = opInclusaoLan;
  if (deb->Active() && !deb->IsEmpty() && !ContCampo(deb, "INCOUBX")->IsNull())
    incOuBx = ContCampo(deb, "INCOUBX")->AsInteger();
  TDataSetsConsisteLan d;
  d.Lancamento = FLan;
  d.Debito = deb;
  d.Credito = DataSets->LanContCred;
  d.Rateio = DataSets->LanRat;
  ConsisteContabilidadeLan(d, Tipo, TipoDocumento(CampoLan("CODTDO")->AsString()), false, incOuBx != Tipo);
}
