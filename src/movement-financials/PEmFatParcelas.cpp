/*
 * Turns the invoice held in qFat and the choices held in CDSFatura into instalment entries in
 * qLan, then saves them and marks the selected entries as invoiced. CalculaRateios must come
 * first, because GeraParcelas reads the split totals it leaves. GeraParcelas appends the
 * instalments one by one with their splits, taxes and bank data, and then lets the last one absorb
 * the rounding. GravaFatura checks the sums again and writes everything in one transaction, while
 * DescartaParcelas empties the datasets after a failure. FN, FRazao and FPorQuantidade are shared
 * state that says how a total is cut, and FRedistribui is held false while this code itself edits
 * instalments.
 */
#include "FiltroUsuario.h"
#include "PEDadosApp.h"
#include "PEmFat.h"
#include "PEuDatas.h"
#include "PEuLancamento.h"
#include "PEuMoeda.h"
#include "PEuOrcamento.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PEuServLan.h"
#include "PEuUtil.h"
#include "PLPluginMan.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSError.h"
#include "QXSMidas.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>

namespace {

TField* ParCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }
TField* ParCampo(TDataSet* D, const QString& Nome) { return D->FieldByName(Nome); }
const TPECXParametros* ParP() { return ParametrosPecuno(); }
int ParColigada() { return PEDadosApp()->GetCodColigada(); }
Currency ParR(Currency V) { return ArredondaPara(V, ParP()->NumCasasDecimais); }

// Leaves a row that is already being edited or inserted as it is, so pending values in it are
// kept.
void ParEdita(TDataSet* D)
{
  if (D->State() != dsEdit && D->State() != dsInsert)
    D->Edit();
}

// N counts from 1 to 8, and a number outside that range answers false instead of reading past the
// array.
bool ParValorOpEmUso(int N)
{
  const TPECXParametros* p = ParP();
  const bool uso[8] = {p->UsarValorOp1, p->UsarValorOp2, p->UsarValorOp3, p->UsarValorOp4,
                       p->UsarValorOp5, p->UsarValorOp6, p->UsarValorOp7, p->UsarValorOp8};
  return N >= 1 && N <= 8 && uso[N - 1];
}

// Raw / Divisor rounded half away from zero to whole hundredths (kept in ten-thousandths).
Currency DivideCentavos(Currency V, qint64 Divisor)
{
  // A zero divisor gives zero, so a call made with no instalments does not stop the program. The
  // rounding below expects a positive divisor.
  if (Divisor == 0)
    return Currency();
  // Example: 100.00 over 3 is 1000000 / 300, giving 3333 with 100 left, so 33.33. For 0.05 over 2
  // it is 500 / 200, giving 2 with 100 left; twice the rest reaches the step, so the result is
  // 0.03.
  const __int128 num = __int128(V.Raw());
  const __int128 passo = __int128(Divisor) * 100;
  __int128 q = num / passo;
  const __int128 resto = num % passo;
  if (resto * 2 >= passo)
    ++q;
  else if (resto * 2 <= -passo)
    --q;
  return Currency::FromRaw(qint64(q * 100));
}

// The invoice value of an instalment field; the fine total for VALORMULTA.
struct TParValor {
  const char* Lan;
  const char* Total;
};
// The order matters. Positions 1 to 8 must hold VALOROP1 to VALOROP8, because ParEmUso uses the
// index as the number of the optional value. Position 0 is the net due value and position 11 the
// fine, both treated apart by index in the totals and corrections below. The loops over this table
// run to a fixed 12.
const TParValor kParValores[] = {{"VALORORIGINAL", "TotalVenc"},
                                 {"VALOROP1", "TotalOp1"},
                                 {"VALOROP2", "TotalOp2"},
                                 {"VALOROP3", "TotalOp3"},
                                 {"VALOROP4", "TotalOp4"},
                                 {"VALOROP5", "TotalOp5"},
                                 {"VALOROP6", "TotalOp6"},
                                 {"VALOROP7", "TotalOp7"},
                                 {"VALOROP8", "TotalOp8"},
                                 {"VALORJUROS", "TotalJuros"},
                                 {"VALORDESCONTO", "TotalDescontos"},
                                 {"VALORMULTA", "TotalMulta"}};

// The four rows that are not optional values always count as in use; the eight others follow their
// own parameter.
bool ParEmUso(int Indice) { return Indice < 1 || Indice > 8 || ParValorOpEmUso(Indice); }

}  // namespace

// The share of an invoice total that falls to one instalment. By count it is the total over FN in
// whole cents; by fixed value it is the total times FRazao. Shares are rounded one by one and need
// not add up: 100.00 over 3 gives 33.33 each, and AcertaParcela places the missing 0.01.
Currency TfPEmFat::Parte(Currency Valor) const
{
  if (FPorQuantidade)
    return DivideCentavos(Valor, FN);
  return ArredondaPara(Valor * FRazao, 2);
}

QDate TfPEmFat::SomaMeses(const QDate& Data, int Meses) { return Data.addMonths(Meses); }

// Needs the invoice value in qFat and FTotalBruto already set. Both totals are cleared first, so a
// split switched off by parameter value 4 stays at zero, and GeraParcelas then creates no split
// rows of that kind.
void TfPEmFat::CalculaRateios()
{
  FTotalCCusto = Currency();
  FTotalDepto = Currency();
  if (ParP()->ObrigUsarRatCCu != 4) {
    SomaRateios(QStringLiteral("FLANRATCCU"), CDCCusto, false, FTotalCCusto);
    if (OnProgressoGravacao)
      OnProgressoGravacao();
  }
  if (ParP()->ObrigUsarRatDep != 4) {
    SomaRateios(QStringLiteral("FLANRATDEP"), CDDepto, true, FTotalDepto);
    if (OnProgressoGravacao)
      OnProgressoGravacao();
  }
}

// Adds up the split rows of the selected entries into one row per cost centre, or per branch and
// department. On return Total is either zero or equal to the invoice value.
void TfPEmFat::SomaRateios(const QString& Tabela, TQXSClientDataSet* Destino, bool PorDepto, Currency& Total)
{
  if (Destino->Active())
    Destino->EmptyDataSet();
  else
    Destino->CreateDataSet();
  Total = Currency();
  const Currency valorFatura = ParCampo(qFat, "VALORORIGINAL")->AsCurrency();
  for (const QString& id : FLancamentos) {
    Progresso();
    const auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :1 AND IDLAN = :2").arg(Tabela),
                                {ParColigada(), id.toInt()});
    for (q->First(); !q->Eof(); q->Next()) {
      Currency valor = ParCampo(q.get(), "VALOR")->AsCurrency();
      // When the invoice value differs from the gross sum of the entries, each split is scaled in
      // proportion: a split of 250 in a gross of 1000 becomes 225 for an invoice of 900. The test
      // for a zero gross avoids dividing by zero.
      if (valorFatura != FTotalBruto && FTotalBruto != Currency())
        valor = ParR(valorFatura * valor / FTotalBruto);
      const bool achou = PorDepto
                             ? Destino->Locate(QStringLiteral("CodFilial;CodDepartamento"),
                                               QVariantList{ParCampo(q.get(), "CODFILIAL")->Value(),
                                                            ParCampo(q.get(), "CODDEPARTAMENTO")->Value()})
                             : Destino->Locate(QStringLiteral("CodCCusto"), ParCampo(q.get(), "CODCCUSTO")->Value());
      if (achou) {
        Destino->Edit();
        ParCampo(Destino, "Valor")->SetAsCurrency(ParCampo(Destino, "Valor")->AsCurrency() + valor);
      } else {
        Destino->Append();
        if (PorDepto) {
          ParCampo(Destino, "CodFilial")->SetValue(ParCampo(q.get(), "CODFILIAL")->Value());
          ParCampo(Destino, "CodDepartamento")->SetValue(ParCampo(q.get(), "CODDEPARTAMENTO")->Value());
        } else
          ParCampo(Destino, "CodCCusto")->SetValue(ParCampo(q.get(), "CODCCUSTO")->Value());
        ParCampo(Destino, "Valor")->SetAsCurrency(valor);
        // TotalVenc is the tally of what instalments have already taken of this share.
        // RateiosParcela raises it and the last instalment reads it.
        ParCampo(Destino, "TotalVenc")->SetAsCurrency(Currency());
      }
      Destino->Post();
      Total += valor;
    }
  }
  // The difference goes to the row the loop touched last, where the cursor still stands. A zero
  // total is left alone, so with no split rows there is no attempt to edit an empty dataset.
  if (Total != Currency() && Total != valorFatura) {
    Destino->Edit();
    ParCampo(Destino, "Valor")->SetAsCurrency(ParCampo(Destino, "Valor")->AsCurrency() + valorFatura - Total);
    Destino->Post();
    Total = valorFatura;
  }
}

// Builds the number from the invoice base and a suffix, or else from the entry's own identifier or
// the document type's sequence. The last two read IDLAN and CODTDO from the current qLan row, so
// the row must be appended before this is called. With none of these options the number stays
// empty.
QString TfPEmFat::NumeroDocumentoParcela(int Sufixo) const
{
  const int n = FN;
  if (ParCampo(CDSFatura, "GeraNumDoc")->AsBoolean()) {
    const QString sep = ParCampo(CDSFatura, "SeparadorNumDoc")->AsString().left(1);
    int l = ParP()->TamNumeroDoc;
    if (l <= 0 || l > 40)
      l = 40;
    // The base loses characters on its left so that base, separator and suffix fit the width. With
    // a width of 10 and a suffix taking 3, "0000012345" becomes "0012345", and instalment 3 of 12
    // is "0012345/03" when the separator is a slash.
    QString base = ParCampo(CDSFatura, "NumeroBase")->AsString();
    const int resta = l - LarguraSufixo(n, sep);
    if (resta >= 0 && base.length() > resta)
      base = base.right(resta);
    QString sufixo;
    // Below 27 instalments the suffix may be a letter, 1 giving A and 2 giving B. Otherwise it is
    // a number padded to two digits, or to three from 100 instalments on. The choice follows the
    // count FN, not the suffix itself, so numbers made with the same FN share one form.
    if (ParP()->GerarLetraNaDuplicata && n < 27)
      sufixo = QChar(64 + Sufixo);
    else
      sufixo = QStringLiteral("%1").arg(Sufixo, n < 100 ? 2 : 3, 10, QLatin1Char('0'));
    return base + sep + sufixo;
  }
  QString numero;
  if (ParP()->CopiaRefParaDoc)
    numero = ParCampo(qLan, "IDLAN")->AsString();
  else if (ParP()->UsarNumDocSequencial)
    ProximoNumeroAutoIncTipoDoc(ParCampo(qLan, "CODTDO")->AsString(), numero);
  else
    return QString();
  if (ParP()->PreencheZerosEsq) {
    QString r;
    PEuUtil::CompletaZerosEsquerda(ParP()->TamNumeroDoc, numero, r);
    return r;
  }
  return numero;
}

namespace {

// Moves a date according to the branch's calendar and the given rule. A negative rule is taken as
// rule 0.
QDate DiaUtil(const QDate& Data, int CodFilial, int Regra)
{
  QString calendario, motivo;
  PEuUtil::GetCalendarioFilial(CodFilial, -1, calendario);
  return PEuUtil::AjustaDiaUtil(Regra < 0 ? 0 : Regra, calendario, motivo, Data);
}

}  // namespace

// Counts from the first due date and not from the previous instalment, so a short month does not
// pull later dates back: monthly from 31 January gives 28 February in a common year, then 31
// March. The move to a working day comes last and is not carried into the next date.
QDate TfPEmFat::VencimentoParcela(int Indice) const
{
  QDate d = ParCampo(CDSFatura, "DataVencimento")->AsDateTime().date();
  // In monthly mode the interval is turned into whole months by integer division: 30 gives 1, 60
  // gives 2 and 45 also gives 1. In the other mode it is a plain number of days.
  if (Indice != 1)
    d = FMensal ? SomaMeses(d, (Indice - 1) * (FIntervalo / 30)) : d.addDays(qint64(FIntervalo) * (Indice - 1));
  const bool pagar = ParCampo(CDSFatura, "PagRec")->AsInteger() == 2;
  return DiaUtil(d, ParCampo(CDSFatura, "CodFilial")->AsInteger(),
                 pagar ? ParP()->AceitaVencFimSem : ParP()->AceitaVencFimSemReceber);
}

// Same steps as the due date, but from the expected payment date and with its own weekend rules.
// Without an expected date it falls back on the due date, already moved to a working day.
QDate TfPEmFat::PrevisaoParcela(int Indice) const
{
  QDate d = ParCampo(CDSFatura, "DataPrevBaixa")->AsDateTime().date();
  if (!d.isValid())
    return VencimentoParcela(Indice);
  if (Indice != 1)
    d = FMensal ? SomaMeses(d, (Indice - 1) * (FIntervalo / 30)) : d.addDays(qint64(FIntervalo) * (Indice - 1));
  const bool pagar = ParCampo(CDSFatura, "PagRec")->AsInteger() == 2;
  return DiaUtil(d, ParCampo(CDSFatura, "CodFilial")->AsInteger(),
                 pagar ? ParP()->AceitaPrevFimSemPagar : ParP()->AceitaPrevFimSemReceber);
}

// Fills an entry from the parameter fields of the same name. The lookup tables are built once per
// call, so a search through the entry's fields is not repeated for each parameter.
void TfPEmFat::CopiaParametros(TDataSet* D)
{
  // the entry's fields by their names as written and in capitals, the first of a name found
  // first: the parameters name their columns in mixed case
  QHash<QString, TField*> exatos, maiusculos;
  exatos.reserve(D->FieldCount());
  maiusculos.reserve(D->FieldCount());
  for (int i = 0; i < D->FieldCount(); ++i) {
    TField* f = D->Fields(i);
    if (!exatos.contains(f->FieldName))
      exatos.insert(f->FieldName, f);
    const QString maiusculo = f->FieldName.toUpper();
    if (!maiusculos.contains(maiusculo))
      maiusculos.insert(maiusculo, f);
  }
  // An exact name wins; the comparison in capitals is tried only when there is none.
  const auto campo = [&](const QString& Nome) -> TField* {
    if (TField* f = exatos.value(Nome))
      return f;
    return maiusculos.value(Nome.toUpper());
  };
  for (int i = 0; i < CDSFatura->FieldCount(); ++i) {
    TField* origem = CDSFatura->Fields(i);
    TField* destino = campo(origem->FieldName);
    // An empty parameter means no choice was made, so the value the entry already has is kept.
    if (!destino || destino->ReadOnly || origem->IsNull() || origem->AsString().isEmpty())
      continue;
    destino->SetValue(origem->Value());
  }
  if (!ParCampo(CDSFatura, "IdGuia")->IsNull())
    ParCampo(D, "CODAPLICACAO")->SetValue(QStringLiteral("D"));
  TField* classe = ParCampo(D, "CLASSIFICACAO");
  // These two classifications are not carried to the entry here. InsereParcela may still write the
  // parameter's classification afterwards, when EhClassificacaoTributaria accepts it.
  if (classe->AsInteger() == 13 || classe->AsInteger() == 15)
    classe->SetValue(0);
  for (const char* c : {"PERCENTBASEINSS", "PERCBASEINSSEMPREGADO"})
    if (TField* f = D->FindField(QString::fromLatin1(c)))
      f->SetValue(0);
}

// Appends and posts one instalment. Indice counts from 1 and drives the dates and the document
// suffix. Valor matters only in fixed-value mode; by count the value is worked out from the
// invoice and Valor is ignored. The new row stays current, and the split, complement and tax steps
// that follow depend on that.
void TfPEmFat::InsereParcela(Currency Valor, int Indice)
{
  qLan->Append();
  ParCampo(qLan, "NUMERODOCUMENTO")
      ->SetValue(NumeroDocumentoParcela(ParCampo(CDSFatura, "ParcelaInicialNumDoc")->AsInteger() + Indice - 1));
  const QDate venc = VencimentoParcela(Indice);
  ParCampo(qLan, "DATAVENCIMENTO")->SetValue(QDateTime(venc, QTime(0, 0)));
  TField* previsao = ParCampo(qLan, "DATAPREVBAIXA");
  // When expected payment dates are not in use, the field simply follows the due date; when the
  // field is read-only it is left untouched.
  if (previsao->ReadOnly || !ParP()->UsarDataPrevBx) {
    if (!previsao->ReadOnly)
      previsao->SetValue(QDateTime(venc, QTime(0, 0)));
  } else
    previsao->SetValue(QDateTime(PrevisaoParcela(Indice), QTime(0, 0)));
  // In fixed-value mode the amount is taken as given and not through Parte, since FRazao keeps
  // just four decimals and multiplying back could miss the amount by cents.
  ParCampo(qLan, "VALORORIGINAL")
      ->SetAsCurrency(FPorQuantidade ? Parte(ParCampo(qFat, "VALORORIGINAL")->AsCurrency()) : Valor);
  ParCampo(qLan, "VALORJUROS")->SetAsCurrency(Parte(ParCampo(qFat, "VALORJUROS")->AsCurrency()));
  ParCampo(qLan, "VALORMULTA")->SetAsCurrency(Parte(FTotalMulta));
  ParCampo(qLan, "VALORDESCONTO")->SetAsCurrency(Parte(ParCampo(qFat, "VALORDESCONTO")->AsCurrency()));
  for (int n = 1; n <= 8; ++n)
    if (ParValorOpEmUso(n))
      ParCampo(qLan, QStringLiteral("VALOROP%1").arg(n))
          ->SetAsCurrency(Parte(ParCampo(qFat, QStringLiteral("VALOROP%1").arg(n))->AsCurrency()));
  if (ParP()->UsarHistorico && ParP()->UsarIndexador && ParP()->UsarSegundoNum) {
    ParCampo(qLan, "HISTORICO")->SetValue(ParCampo(qFat, "HISTORICO")->Value());
    ParCampo(qLan, "CODINDEXADOR")->SetValue(ParCampo(qFat, "SIMBINDEXADOR")->Value());
    ParCampo(qLan, "SEGUNDONUMERO")->SetValue(ParCampo(qFat, "SEGUNDONUMERO")->Value());
  }
  if (EhClassificacaoTributaria(ParCampo(CDSFatura, "Classificacao")->AsInteger()))
    ParCampo(qLan, "CLASSIFICACAO")->SetValue(ParCampo(CDSFatura, "Classificacao")->Value());
  // Without income tax calculation the base and the tax are zeroed, so values that came with the
  // row do not reduce the total in TotalizaParcelas.
  if (!FCalculaIR) {
    ParCampo(qLan, "VALORBASEIRRF")->SetValue(0);
    ParCampo(qLan, "VALORIRRF")->SetValue(0);
  }
  if (ParP()->UsarFormulasParaValores) {
    const char* const pares[][2] = {{"VALORJUROS", "FormulaJuros"},  {"VALORDESCONTO", "FormulaDesconto"},
                                    {"VALORMULTA", "FormulaMulta"},  {"VALORCAP", "FormulaCapitalizacao"},
                                    {"VALOROP1", "FormulaValorOp1"}, {"VALOROP2", "FormulaValorOp2"},
                                    {"VALOROP3", "FormulaValorOp3"}, {"VALOROP4", "FormulaValorOp4"},
                                    {"VALOROP5", "FormulaValorOp5"}, {"VALOROP6", "FormulaValorOp6"},
                                    {"VALOROP7", "FormulaValorOp7"}, {"VALOROP8", "FormulaValorOp8"}};
    for (int k = 0; k < 12; ++k) {
      // The first four pairs are always handled. From position 4 on, k - 3 gives the number of the
      // optional value, so position 4 is VALOROP1.
      if (k >= 4 && !ParValorOpEmUso(k - 3))
        continue;
      TField* formula = ParCampo(qLan, QString::fromLatin1(pares[k][1]).toUpper());
      TField* param = ParCampo(CDSFatura, pares[k][1]);
      // An amount and a formula for it do not live together: a positive amount clears the formula.
      // With a zero amount, the formula chosen in the parameters is taken over, if there is one.
      if (ParCampo(qLan, pares[k][0])->AsCurrency() > Currency() || param->ReadOnly)
        formula->Clear();
      else if (!param->AsString().isEmpty())
        formula->SetValue(param->AsString());
    }
  }
  qLan->Post();
}

// Gives the current instalment its part of each cost-centre and department share. Example: a share
// of 100.00 over 3 gives 33.33 twice, and the last takes 100.00 - 66.66 = 33.34. Ultimo must be
// true for just one instalment, the final one.
void TfPEmFat::RateiosParcela(bool Ultimo)
{
  const Currency valor = ParCampo(qLan, "VALORORIGINAL")->AsCurrency();
  const auto gera = [&](TQXSClientDataSet* Origem, TDataSet* Destino, bool PorDepto) {
    if (!Destino->Active())
      Destino->Open();
    Currency soma;
    for (Origem->First(); !Origem->Eof(); Origem->Next()) {
      Destino->Append();
      ParCampo(Destino, "CODCOLIGADA")->SetValue(ParCampo(qLan, "CODCOLIGADA")->Value());
      ParCampo(Destino, "IDLAN")->SetValue(ParCampo(qLan, "IDLAN")->Value());
      if (PorDepto) {
        ParCampo(Destino, "CODFILIAL")->SetValue(ParCampo(Origem, "CodFilial")->Value());
        ParCampo(Destino, "CODDEPARTAMENTO")->SetValue(ParCampo(Origem, "CodDepartamento")->Value());
      } else
        ParCampo(Destino, "CODCCUSTO")->SetValue(ParCampo(Origem, "CodCCusto")->Value());
      // the last instalment takes what the others left of each share
      TField* dado = ParCampo(Origem, "TotalVenc");
      const Currency parte = Ultimo ? ParCampo(Origem, "Valor")->AsCurrency() - dado->AsCurrency()
                                    : Parte(ParCampo(Origem, "Valor")->AsCurrency());
      ParCampo(Destino, "VALOR")->SetAsCurrency(parte);
      Destino->Post();
      Origem->Edit();
      dado->SetAsCurrency(dado->AsCurrency() + parte);
      Origem->Post();
      soma += parte;
    }
    // Shares rounded one by one may miss the instalment value. Two shares of 50.00 over 3 give
    // 16.67 each, 33.34 against an instalment of 33.33, so the last row drops to 16.66.
    if (!Destino->IsEmpty() && soma != valor) {
      Destino->Last();
      Destino->Edit();
      ParCampo(Destino, "VALOR")->SetAsCurrency(ParCampo(Destino, "VALOR")->AsCurrency() + valor - soma);
      Destino->Post();
    }
  };
  if (FRateiaCCusto)
    gera(CDCCusto, qLanRatCCu, false);
  if (FRateiaDepto)
    gera(CDDepto, qLanRatDep, true);
}

// The splits of the current instalment follow its value again, the last row taking the rest.
void TfPEmFat::AcertaRateiosParcela()
{
  const Currency valor = ParCampo(qLan, "VALORORIGINAL")->AsCurrency();
  // Works on the rows of the instalment that is current in qLan; with splits switched off, closed
  // or empty there is nothing to correct. It must run after AcertaParcela, which may change the
  // value being matched.
  const auto acerta = [&](TDataSet* D, bool Ativo) {
    if (!Ativo || !D->Active() || D->IsEmpty())
      return;
    const Currency soma = SomaCampoDataSet(D, QStringLiteral("VALOR"));
    if (soma == valor)
      return;
    D->Last();
    D->Edit();
    ParCampo(D, "VALOR")->SetAsCurrency(ParCampo(D, "VALOR")->AsCurrency() + valor - soma);
    D->Post();
  };
  acerta(qLanRatCCu, FRateiaCCusto);
  acerta(qLanRatDep, FRateiaDepto);
}

// Copies the complementary fields of the original entry to the instalment. The map is filled only
// when a single entry was selected, since several entries would have no common set.
void TfPEmFat::ComplementoParcela()
{
  if (FComplemento.isEmpty())
    return;
  if (!qLanCompl->Active())
    qLanCompl->Open();
  qLanCompl->Append();
  for (auto it = FComplemento.cbegin(); it != FComplemento.cend(); ++it)
    if (TField* f = qLanCompl->FindField(it.key()); f && !f->ReadOnly)
      f->SetValue(it.value());
  // The keys are written after the copy because the map also holds the original entry's own keys.
  // The other order would tie the row to the old entry.
  ParCampo(qLanCompl, "CODCOLIGADA")->SetValue(ParColigada());
  ParCampo(qLanCompl, "IDLAN")->SetValue(ParCampo(qLan, "IDLAN")->Value());
  qLanCompl->Post();
}

// Cuts each summed tax of the selection into equal parts by FN, for the base and for the value.
// These parts use the configured number of decimals, not the fixed cents of Parte.
void TfPEmFat::TributosParcela(bool Ultimo, bool Primeiro)
{
  // Reopened at the first instalment so that pending rows of an earlier run are not kept beside
  // the new ones.
  if (Primeiro) {
    qTrbLan->Close();
    qTrbLan->Open();
  }
  if (!CDSTrbLan->Active())
    return;
  const int decimais = ParP()->NumCasasDecimais;
  const auto parte = [&](Currency Total) {
    if (FN == 0)
      return Currency();
    // Example with two decimals: a tax of 10.00 over 3 gives 3.33 twice, and the last gets 10.00 -
    // 6.66 = 3.34.
    const Currency cada = ArredondaPara(Total / Currency(FN), decimais);
    if (!Ultimo)
      return cada;
    // the last takes what the others left, so the shares add up to the total
    return ParR(ParR(Total) - Currency::FromRaw(cada.Raw() * (FN - 1)));
  };
  for (CDSTrbLan->First(); !CDSTrbLan->Eof(); CDSTrbLan->Next()) {
    qTrbLan->Append();
    for (const char* c : {"ALIQUOTA", "CODTRB", "CODRETENCAO"})
      ParCampo(qTrbLan, c)->SetValue(ParCampo(CDSTrbLan, c)->Value());
    ParCampo(qTrbLan, "BASEDECALCULO")->SetAsCurrency(parte(ParCampo(CDSTrbLan, "BASEDECALCULO")->AsCurrency()));
    ParCampo(qTrbLan, "VALOR")->SetAsCurrency(parte(ParCampo(CDSTrbLan, "VALOR")->AsCurrency()));
    qTrbLan->Post();
  }
}

// Needs both the option and a cash account; without either the instalment is left alone. The bar
// code is requested after the bank number, and only within this same condition.
void TfPEmFat::CobrancaParcela()
{
  if (!ParCampo(CDSFatura, "GeraNossoNro")->AsBoolean() || ParCampo(CDSFatura, "CodCxa")->AsString().isEmpty())
    return;
  ParEdita(qLan);
  GeraNossoNumero(qLan);
  if (ParCampo(CDSFatura, "GeraCodBarra")->AsBoolean())
    GeraCodigoBarras(qLan);
  // The row is posted only if it is still being edited, as the calls above receive the dataset
  // itself.
  if (qLan->State() == dsEdit)
    qLan->Post();
}

// Quantidade above zero cuts the invoice into that many parts. Zero means as many instalments of
// ValorFixo as fit, and one more for the rest. On failure the instalments already appended stay in
// qLan until DescartaParcelas removes them.
void TfPEmFat::GeraParcelas(int Quantidade, int Intervalo, Currency ValorFixo, bool Mensal)
{
  const Currency valorFatura = ParCampo(qFat, "VALORORIGINAL")->AsCurrency();
  FIntervalo = Intervalo;
  FMensal = Mensal;
  FPorQuantidade = Quantidade > 0;
  FN = Quantidade;
  if (!FPorQuantidade) {
    if (ValorFixo <= Currency() || valorFatura <= Currency())
      throw Exception(QStringLiteral("Informe a quantidade de parcelas ou o valor de cada uma."));
    // Example: an invoice of 1000 with a fixed value of 300 gives FN = 3, FRazao = 0.3 and FResto
    // = 100. A fixed value above the invoice gives FN = 0, and the whole amount becomes the single
    // remainder instalment.
    FN = int(valorFatura.Raw() / ValorFixo.Raw());
    FRazao = ValorFixo / valorFatura;
    FResto = valorFatura - Currency::FromRaw(ValorFixo.Raw() * FN);
  }
  // SomaRateios leaves its total at zero or equal to the invoice, so a total that differs here
  // means the invoice value changed after CalculaRateios. Such splits are not used.
  FRateiaCCusto = ParP()->ObrigUsarRatCCu != 4 && FTotalCCusto != Currency() && FTotalCCusto == valorFatura;
  FRateiaDepto = ParP()->ObrigUsarRatDep != 4 && FTotalDepto != Currency() && FTotalDepto == valorFatura;
  // The tallies go back to zero so that a second run does not count what instalments of the first
  // one took.
  for (TQXSClientDataSet* c : {CDCCusto, CDDepto})
    if (c->Active())
      for (c->First(); !c->Eof(); c->Next()) {
        c->Edit();
        ParCampo(c, "TotalVenc")->SetAsCurrency(Currency());
        c->Post();
      }
  ParEdita(qFat);
  ParCampo(qFat, "DATAEMISSAO")->SetValue(ParCampo(CDSFatura, "DataEmissao")->Value());
  if (ParCampo(CDSFatura, "CodFilial")->AsInteger() != 0)
    ParCampo(qFat, "CODFILIAL")->SetValue(ParCampo(CDSFatura, "CodFilial")->Value());
  FComplemento.clear();
  if (FLancamentos.size() == 1) {
    const auto c = OpenSQLQuery(QStringLiteral("SELECT * FROM FLANCOMPL (NOLOCK) WHERE CODCOLIGADA=:1 AND IDLAN=:2"),
                                {ParColigada(), FLancamentos.first().toInt()});
    if (!c->IsEmpty())
      for (int i = 0; i < c->FieldCount(); ++i)
        FComplemento.insert(c->Fields(i)->FieldName.toUpper(), c->Fields(i)->Value());
  }
  if (!qLan->Active())
    qLan->Open();
  // the identifiers of the instalments and of their tax and cost-centre rows drawn in a block
  const int parcelas = FN + (!FPorQuantidade && FResto > Currency() ? 1 : 0);
  const auto linhas = [](TQXSClientDataSet* C) { return C->Active() ? C->RecordCount() : 0; };
  const TBlocoIdsLan idsLan(ParColigada(), QStringLiteral("IDLAN"), parcelas);
  // Tax rows are counted by FN alone, since the remainder instalment below writes none. The
  // cost-centre count uses all instalments, the remainder included.
  const TBlocoIdsLan idsTrb(0, QStringLiteral("IDTRBLAN"), linhas(CDSTrbLan) * FN);
  const TBlocoIdsLan idsCCu(0, QStringLiteral("IDRATCCU"), FRateiaCCusto ? linhas(CDCCusto) * parcelas : 0);
  try {
    FRedistribui = false;
    for (int i = 1; i <= FN; ++i) {
      Progresso();
      InsereParcela(ValorFixo, i);
      // When a remainder follows, the last fixed instalment is not the one that closes the shares.
      // The taxes, by contrast, close at FN in both modes.
      RateiosParcela(i == FN && (FPorQuantidade || FResto <= Currency()));
      ComplementoParcela();
      TributosParcela(i == FN, i == 1);
      CobrancaParcela();
      FinalizaLancamento();
    }
    if (!FPorQuantidade) {
      Progresso();
      if (FResto > Currency()) {
        // For the remainder the ratio changes, 100 / 1000 = 0.1 in the example, so its interest,
        // discount and fine shrink with its value. FN is raised first because the dates and the
        // document number depend on it.
        FRazao = FResto / valorFatura;
        ++FN;
        FPorQuantidade = false;
        InsereParcela(FResto, FN);
        RateiosParcela(true);
        FinalizaLancamento();
      }
    }
    // the last instalment takes what rounding left, so the instalments add up to the invoice
    TotalizaParcelas();
    AcertaParcela();
    AcertaRateiosParcela();
    FinalizaLancamento();
    TotalizaParcelas();
    FRedistribui = true;
  } catch (const Exception& e) {
    FRedistribui = true;
    FComplemento.clear();
    if (qLan->State() == dsEdit || qLan->State() == dsInsert)
      qLan->Cancel();
    const auto* erro = dynamic_cast<const EDatabaseError*>(&e);
    QString msg;
    // Only a database error carries an engine code. A duplicate key becomes a message naming the
    // customer, type, number and branch; other errors go on unchanged.
    if (erro && BDEErrorCode(*erro, msg) == DbiErr::KeyViol)
      throw Exception(QStringLiteral("Já existe um lançamento para o Cli/For \"%1\", do tipo \"%2\", com o número "
                                     "\"%3\" na filial \"%4\".\r")
                          .arg(ParCampo(qLan, "CODCFO")->AsString(), ParCampo(qLan, "CODTDO")->AsString(),
                               ParCampo(qLan, "NUMERODOCUMENTO")->AsString())
                          .arg(ParCampo(qLan, "CODFILIAL")->AsInteger()) +
                      e.Message());
    throw;
  }
  FComplemento.clear();
}

// Sums the instalments into the total fields of CDSFatura, zero when qLan is closed. The current
// row, the scroll handler and the controls are put back afterwards, which callers rely on:
// GeraParcelas corrects the current instalment straight after this.
void TfPEmFat::TotalizaParcelas()
{
  ParEdita(CDSFatura);
  Currency totais[12];
  const bool usaIR = ParP()->UsarIRRF, usaINSS = ParP()->GerarINSSAutomatico;
  if (qLan->Active()) {
    qLan->DisableControls();
    const QVariant volta = qLan->IsEmpty() ? QVariant() : ParCampo(qLan, "IDLAN")->Value();
    const auto antes = qLan->AfterScroll;
    qLan->AfterScroll = nullptr;
    for (qLan->First(); !qLan->Eof(); qLan->Next()) {
      // The due value is net of withheld taxes when their parameters are on: 1000 with 15 of
      // income tax and 110 of INSS counts as 875. Classification 7 keeps its INSS in the total.
      Currency venc = ParCampo(qLan, "VALORORIGINAL")->AsCurrency();
      if (usaIR)
        venc -= ParCampo(qLan, "VALORIRRF")->AsCurrency();
      if (usaINSS && ParCampo(qLan, "CLASSIFICACAO")->AsInteger() != 7)
        venc = venc - ParCampo(qLan, "VALORINSS")->AsCurrency() - ParCampo(qLan, "VALORSESTSENAT")->AsCurrency();
      totais[0] += venc;
      for (int k = 1; k < 12; ++k)
        totais[k] += ParCampo(qLan, kParValores[k].Lan)->AsCurrency();
    }
    if (!volta.isNull())
      qLan->Locate(QStringLiteral("IDLAN"), volta);
    qLan->AfterScroll = antes;
    qLan->EnableControls();
  }
  for (int k = 0; k < 12; ++k) {
    TField* f = ParCampo(CDSFatura, kParValores[k].Total);
    if (!f->ReadOnly)
      f->SetAsCurrency(totais[k]);
  }
  CDSFatura->Post();
}

// Adds to the current instalment whatever the invoice total has beyond the instalments' sum. It
// trusts the totals in CDSFatura, so TotalizaParcelas must run just before. Example: three of
// 33.33 sum to 99.99 against 100.00, and the current one becomes 33.34. A result below zero is
// held at zero.
void TfPEmFat::AcertaParcela()
{
  if (!qLan->Active() || qLan->IsEmpty())
    return;
  const bool redistribui = FRedistribui;
  FRedistribui = false;
  ParEdita(qLan);
  for (int k = 0; k < 12; ++k) {
    if (!ParEmUso(k))
      continue;
    TField* f = ParCampo(qLan, kParValores[k].Lan);
    const bool somenteLeitura = f->ReadOnly;
    // The instalment value is corrected even where the field is locked for the user, and the lock
    // is restored before the next field. Other locked fields are skipped.
    if (k == 0)
      f->ReadOnly = false;
    if (!f->ReadOnly) {
      const Currency fatura = k == 11 ? FTotalMulta : ParCampo(qFat, kParValores[k].Lan)->AsCurrency();
      const Currency novo = f->AsCurrency() + fatura - ParCampo(CDSFatura, kParValores[k].Total)->AsCurrency();
      f->SetAsCurrency(novo < Currency() ? Currency() : novo);
    }
    f->ReadOnly = somenteLeitura;
  }
  qLan->Post();
  FRedistribui = redistribui;
}

// After the user changes one instalment, spreads the rest of the invoice evenly over the others.
// Example: in an invoice of 300 with three instalments, one changed to 120 leaves 180, so the
// others get 90 each. An answer of 7 leaves everything as it is.
void TfPEmFat::RedistribuiParcelas()
{
  QVariant resposta = 7;
  if (OnConfirmaRedistribuicao)
    OnConfirmaRedistribuicao(resposta);
  if (resposta.toInt() == 7)
    return;
  FRedistribui = false;
  qLan->DisableControls();
  const QVariant editado = ParCampo(qLan, "IDLAN")->Value();
  Currency resto[12];
  for (int k = 0; k < 12; ++k) {
    const Currency fatura = k == 11 ? FTotalMulta : ParCampo(qFat, kParValores[k].Lan)->AsCurrency();
    // Read before the loop moves the cursor, while the edited instalment is still the current row.
    // A changed value above the invoice makes this negative, and the others then get zero.
    resto[k] = fatura - ParCampo(qLan, kParValores[k].Lan)->AsCurrency();
  }
  try {
    int ultimo = 0, anterior = 0, pos = 0;
    QVariant idUltimo, idAnterior;
    for (qLan->First(); !qLan->Eof(); qLan->Next()) {
      ++pos;
      idAnterior = idUltimo;
      idUltimo = ParCampo(qLan, "IDLAN")->Value();
      anterior = ultimo;
      ultimo = pos;
      // The edited instalment keeps the user's value. It is also why the division below is by FN -
      // 1, and with a single instalment that division is never reached.
      if (idUltimo == editado)
        continue;
      const Currency antes = ParCampo(qLan, "VALORORIGINAL")->AsCurrency();
      qLan->Edit();
      for (int k = 0; k < 12; ++k) {
        if (!ParEmUso(k))
          continue;
        const Currency v = resto[k] < Currency() ? Currency() : ParR(resto[k] / Currency(FN - 1));
        ParCampo(qLan, kParValores[k].Lan)->SetAsCurrency(v);
      }
      qLan->Post();
      const Currency depois = ParCampo(qLan, "VALORORIGINAL")->AsCurrency();
      for (TDataSet* d : {static_cast<TDataSet*>(qLanRatCCu), static_cast<TDataSet*>(qLanRatDep)})
        if (d->Active() && !d->IsEmpty())
          RedistribuiRateio(d, SomaCampoDataSet(d, QStringLiteral("VALOR")), depois);
      (void)antes;
    }
    (void)ultimo;
    (void)anterior;
    // The rounding goes to the last instalment, or to the one before it when the last is the one
    // the user edited, so the typed value does not change.
    qLan->Locate(QStringLiteral("IDLAN"), idUltimo == editado ? idAnterior : idUltimo);
    TotalizaParcelas();
    AcertaParcela();
    AcertaRateiosParcela();
    FinalizaLancamento();
    TotalizaParcelas();
  } catch (...) {
    // the instalment that could not take its share keeps its former values
    if (qLan->State() == dsEdit || qLan->State() == dsInsert)
      qLan->Cancel();
    FRedistribui = true;
    qLan->EnableControls();
    throw;
  }
  FRedistribui = true;
  qLan->EnableControls();
}

// Last pass before saving: settles each instalment's splits and withholding, and gives the invoice
// the latest due date among them and its own. It leaves qFat posted, ready for GravaCacheDataSets.
void TfPEmFat::FinalizaParcelas()
{
  ParEdita(qFat);
  QDate ultimo = ParCampo(qFat, "DATAVENCIMENTO")->AsDateTime().date();
  // the instalments only: the tax entries their withholding appends are not instalments
  QVariantList parcelas;
  for (qLan->First(); !qLan->Eof(); qLan->Next())
    parcelas << ParCampo(qLan, "IDLAN")->Value();
  for (const QVariant& id : parcelas) {
    qLan->Locate(QStringLiteral("IDLAN"), id);
    Progresso();
    if (ParCampo(qLan, "NFOUDUP")->AsInteger() == 3) {
      qLan->Edit();
      ParCampo(qLan, "NFOUDUP")->SetValue(2);
      qLan->Post();
    }
    ConsisteRateios();
    if (FCalculaIR) {
      // Raised only around the withholding steps and lowered on both ways out, so a failure does
      // not leave it set for later entries.
      FSemCopia = true;
      try {
        qLan->Edit();
        Lancamento()->DefineClassificacao(5);
        Currency valor, deducao;
        QChar pessoa;
        CalculaCodReceita(valor, deducao, false, pessoa);
        if (qLan->State() == dsEdit)
          qLan->Post();
        if (ParametroPorTipoPessoa(qLan) != 4)
          Lancamento()->GeraPagamentoIRRF(valor, pessoa, deducao);
      } catch (...) {
        FSemCopia = false;
        throw;
      }
      FSemCopia = false;
      // Generating the withholding can append entries and move the cursor, so the instalment is
      // found again before its due date is read.
      qLan->Locate(QStringLiteral("IDLAN"), id);
    }
    const QDate venc = ParCampo(qLan, "DATAVENCIMENTO")->AsDateTime().date();
    if (!ultimo.isValid() || venc > ultimo)
      ultimo = venc;
  }
  ParCampo(qFat, "DATAVENCIMENTO")->SetValue(QDateTime(ultimo, QTime(0, 0)));
  qFat->Post();
}

// Saves the invoice as a unit. It begins a transaction only when none is open, and only then
// commits or rolls back; inside a caller's transaction the error is passed on and the caller
// decides.
void TfPEmFat::GravaFatura()
{
  TDatabase* db = qFat->Database();
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    ValidaFiltroUsuario(QStringLiteral("FFAT"), qFat);
    if (!qRelLan->Active())
      qRelLan->Open();
    FRedistribui = false;
    try {
      // a block of the selection at a time, through one query reopened with each block's values
      std::unique_ptr<TQXSQuery> faturados;
      QString texto;
      // The first check stops early if an entry is already invoiced. It reads without locks, so
      // the count of updated rows in AtualizaLancamentosFaturados is what finally decides.
      for (int i = 0; i < FLancamentos.size(); i += 200) {
        QString marcas;
        QVariantList valores{ParColigada()};
        for (const QString& id : FLancamentos.mid(i, 200)) {
          Progresso();
          valores << id.trimmed().toInt();
          if (!marcas.isEmpty())
            marcas += QLatin1String(", ");
          marcas += u':' + QString::number(valores.size());
        }
        const QString sql =
            QStringLiteral("SELECT IDLAN FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND NFOUDUP = 1 AND IDLAN IN (%1)")
                .arg(marcas);
        if (!faturados)
          faturados = OpenSQLQuery(sql, valores);
        else {
          faturados->Close();
          // Full blocks share the same text, so only the values change. With 450 entries the
          // blocks are 200, 200 and 50, and the text is set again just for the last one.
          if (sql != texto)
            faturados->SetSQLText(sql);
          faturados->SetParamValues(valores);
          faturados->Open();
        }
        texto = sql;
        if (!faturados->IsEmpty())
          throw Exception(
              QStringLiteral("Um ou mais lançamentos selecionados já foram faturados por outro usuário. "
                             "Não é possível criar esta fatura."));
      }
      // The totals are taken afresh, since instalments may have been edited after they were
      // generated. Both sides are rounded to the configured decimals before being compared.
      SomaLancamentos();
      TotalizaParcelas();
      if (ParR(ParCampo(CDSFatura, "TotalVenc")->AsCurrency()) != ParR(ParCampo(qFat, "VALORORIGINAL")->AsCurrency()))
        throw Exception(QStringLiteral("Os valores não estão conferindo."));
      if (OnProgressoGravacao)
        OnProgressoGravacao();
      FinalizaParcelas();
      if (OnProgressoGravacao)
        OnProgressoGravacao();
      GravaCacheDataSets();
    } catch (...) {
      FRedistribui = true;
      throw;
    }
    FRedistribui = true;
    // Runs after the datasets are written and inside the same transaction, so a selected entry
    // taken elsewhere in the meantime undoes the saved invoice too.
    AtualizaLancamentosFaturados();
    PluginFatura(QStringLiteral("ccOnCommitGeracaoFatura"));
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
}

// Marks the selected entries with the invoice's IDFAT and takes each one out of the budget. It
// expects FLancamentos without repeats: an identifier listed twice in a block matches one row, the
// count falls short and the save stops.
void TfPEmFat::AtualizaLancamentosFaturados()
{
  const int idFat = ParCampo(qFat, "IDFAT")->AsInteger();
  // a block of the selection at a time; only rows still free are taken: another station's
  // invoice stops this one. The plus keeps the free-row test off the invoice index, so the
  // rows are found by their key and not among every free row of the company.
  constexpr int kBloco = 200;
  for (int i = 0; i < FLancamentos.size(); i += kBloco) {
    const QStringList bloco = FLancamentos.mid(i, kBloco);
    QStringList marcas;
    // The first three values fill :1 to :3, so the identifiers start at :4, and the marker number
    // is taken from the list size after each append.
    QVariantList valores{1, idFat, ParColigada()};
    for (const QString& id : bloco) {
      Progresso();
      valores << id.trimmed().toInt();
      marcas << QStringLiteral(":%1").arg(valores.size());
    }
    const int linhas = ExecSQLCommand(QStringLiteral("UPDATE FLAN SET NFOUDUP = :1, IDFAT   = :2 WHERE CODCOLIGADA = "
                                                     ":3 AND       IDLAN IN (%1) AND NFOUDUP <> 1 AND +IDFAT IS NULL")
                                          .arg(marcas.join(QStringLiteral(", "))),
                                      valores);
    if (linhas != bloco.size())
      throw Exception(
          QStringLiteral("Um ou mais lançamentos selecionados já foram faturados por outro usuário. Não é "
                         "possível criar esta fatura."));
    for (const QString& id : bloco)
      AtualizaOrcamento(id.trimmed().toInt(), false);
  }
}

// Adds an entry's value to the budget's realised amount, or subtracts it when Adiciona is false.
// It does nothing unless automatic updating is on, the control parameter is 1 and a budget object
// exists.
void TfPEmFat::AtualizaOrcamento(int IdLan, bool Adiciona)
{
  if (!ParP()->AtualizarValorOrcAutomatico || ParP()->ControlarOrcBxInc != 1 || !Orcamento())
    return;
  const Currency sinal = Adiciona ? Currency(1) : Currency(-1);
  const QString campoTabela = TOrcamento::CampoTabelaOrcamento();
  const auto reserva = [&](TDataSet* q, const TChaveOrcamento& Chave, const Currency& Valor) {
    const QString tabela = campoTabela.isEmpty() ? QString() : ParCampo(q, campoTabela)->AsString();
    Orcamento()->AtualizaRealizado(ParColigada(), Chave, tabela, ParCampo(q, "PAGREC")->AsInteger(),
                                   ParCampo(q, "CODTDO")->AsString(),
                                   ParCampo(q, "DATAVENCIMENTO")->AsDateTime().date(), Valor * sinal, false);
  };
  // Without splits the whole entry value is booked once, under the entry's own cost centre, branch
  // and department.
  if (!ParP()->ConsiderarRatNoOrcamento) {
    const auto q =
        OpenSQLQuery(QStringLiteral(
                         "SELECT CODCOLIGADA, CODCCUSTO, CODFILIAL, CODDEPARTAMENTO,        CODTB1PCN, CODTB2PCN, "
                         "CODTB3PCN, CODTB4PCN, CODTB5PCN,        PAGREC, CODTDO, DATAVENCIMENTO, VALORORIGINAL FROM "
                         "FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND       IDLAN       = :2"),
                     {ParColigada(), IdLan});
    if (q->IsEmpty())
      return;
    TChaveOrcamento chave;
    chave.CodCCusto = ParCampo(q.get(), "CODCCUSTO")->AsString();
    chave.CodFilial = ParCampo(q.get(), "CODFILIAL")->AsInteger();
    chave.CodDepto = ParCampo(q.get(), "CODDEPARTAMENTO")->AsString();
    reserva(q.get(), chave, ParCampo(q.get(), "VALORORIGINAL")->AsCurrency());
    return;
  }
  const bool porCCusto = ParP()->TabNivel1Orcamento == 107;
  const auto q = OpenSQLQuery(
      porCCusto ? QStringLiteral("SELECT L.CODCOLIGADA, R.CODCCUSTO,        L.CODTB1PCN, L.CODTB2PCN, L.CODTB3PCN, "
                                 "L.CODTB4PCN, L.CODTB5PCN,        L.PAGREC, L.CODTDO, L.DATAVENCIMENTO, R.VALOR FROM "
                                 "FLAN L (NOLOCK), FLANRATCCU R (NOLOCK) WHERE L.CODCOLIGADA = :1 AND       L.IDLAN  "
                                 "     = :2 AND       R.CODCOLIGADA = L.CODCOLIGADA AND       R.IDLAN       = L.IDLAN")
                : QStringLiteral("SELECT L.CODCOLIGADA, R.CODFILIAL, R.CODDEPARTAMENTO,        L.CODTB1PCN, "
                                 "L.CODTB2PCN, L.CODTB3PCN, L.CODTB4PCN, L.CODTB5PCN,        L.PAGREC, L.CODTDO, "
                                 "L.DATAVENCIMENTO, R.VALOR FROM FLAN L (NOLOCK), FLANRATDEP R (NOLOCK) WHERE "
                                 "L.CODCOLIGADA = :1 AND       L.IDLAN       = :2 AND       R.CODCOLIGADA = "
                                 "L.CODCOLIGADA AND       R.IDLAN       = L.IDLAN"),
      {ParColigada(), IdLan});
  // With splits there is one booking per row: an entry of 500 split into 300 and 200 is taken out
  // as -300 and -200. An entry with no split rows of the chosen kind books nothing.
  for (q->First(); !q->Eof(); q->Next()) {
    TChaveOrcamento chave;
    if (porCCusto)
      chave.CodCCusto = ParCampo(q.get(), "CODCCUSTO")->AsString();
    else {
      chave.CodFilial = ParCampo(q.get(), "CODFILIAL")->AsInteger();
      chave.CodDepto = ParCampo(q.get(), "CODDEPARTAMENTO")->AsString();
    }
    reserva(q.get(), chave, ParCampo(q.get(), "VALOR")->AsCurrency());
  }
}

// Returns the module to a state from which instalments can be generated again. If qLan is closed,
// it only clears the complement and cancels a pending edit of the invoice.
void TfPEmFat::DescartaParcelas()
{
  FComplemento.clear();
  if (qFat->Active() && (qFat->State() == dsEdit || qFat->State() == dsInsert))
    qFat->Cancel();
  if (!qLan->Active())
    return;
  if (qLan->State() == dsEdit || qLan->State() == dsInsert)
    qLan->Cancel();
  const bool redistribui = FRedistribui;
  FRedistribui = false;
  qLan->First();
  while (!qLan->IsEmpty()) {
    // Detail rows go before their instalment, while its IDLAN can still be read. Each delete
    // removes a row from the filtered view, which is what ends the inner loop; the filter is then
    // lifted for the next instalment.
    const QString filtro = QStringLiteral("IDLAN = ") + QString::number(ParCampo(qLan, "IDLAN")->AsInteger());
    for (TDataSet* d :
         {static_cast<TDataSet*>(qLanRatCCu), static_cast<TDataSet*>(qLanRatDep), static_cast<TDataSet*>(qLanCompl)}) {
      if (!d->Active())
        continue;
      d->SetFilter(filtro);
      d->SetFiltered(true);
      d->First();
      while (!d->IsEmpty())
        d->Delete();
      d->SetFiltered(false);
    }
    qLan->Delete();
  }
  // rows a rolled-back save had already applied are dropped with the datasets
  for (TDataSet* d :
       {static_cast<TDataSet*>(qLan), static_cast<TDataSet*>(qLanRatCCu), static_cast<TDataSet*>(qLanRatDep),
        static_cast<TDataSet*>(qLanCompl), static_cast<TDataSet*>(qTrbLan), static_cast<TDataSet*>(qLanContDeb),
        static_cast<TDataSet*>(qLanContCred), static_cast<TDataSet*>(qLanRat), static_cast<TDataSet*>(qRelLan),
        static_cast<TDataSet*>(qValorINSS)})
    if (d->Active())
      d->Close();
  qLan->Open();
  // Reopening reads the invoice from the database again, dropping changes that were never saved.
  if (qFat->Active()) {
    qFat->Close();
    qFat->Open();
  }
  FRedistribui = redistribui;
}
