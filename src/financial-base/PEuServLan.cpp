/*
 * Supplies shared services for entries: the person type and credit limit of a customer/supplier,
 * the scaling and summing of apportionment lines, and the numbering of documents and instalments.
 * Customer/supplier reads use fixed SQL texts that the storing functions share, so rows found
 * elsewhere can be reused during an operation. Open balances are summed by currency and converted
 * at the application's base date. Widths, decimal places and numbering rules come from
 * ParametrosPecuno(), so the parameters must be loaded first.
 */
#include "PEuServLan.h"
#include "QXSLeituras.h"
#include "PEDadosApp.h"
#include "PEuFormatos.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <cmath>

namespace {

// Letters serve up to 26 instalments.
bool ServLanPorLetra(bool PorLetra, int QtdParcelas) { return PorLetra && QtdParcelas < 27; }

// The width is kept between 1 and 40: a setting of 12 gives 12, while 0 or 50 gives 40.
int ServLanTamanhoDocumento()
{
  const int t = ParametrosPecuno()->TamNumeroDoc;
  return t <= 0 || t > 40 ? 40 : t;
}

// The open entries of one side of the customer/supplier in "R$" at the base date.
Currency ServLanAberto(int CodColCfo, const QString& CodCfo, int PagRec)
{
  // The left join keeps entries whose document type is missing, and the null tests keep those with
  // empty columns, which a plain <> would drop. Grouping by currency leaves one conversion per
  // currency instead of one per entry.
  const auto q = OpenSQLQuery(QStringLiteral("SELECT L.CODMOEVALORORIGINAL, SUM(L.VALORORIGINAL) "
                                             "FROM FLAN L LEFT JOIN FTDO T ON T.CODCOLIGADA = L.CODCOLIGADA "
                                             "AND T.CODTDO = L.CODTDO "
                                             "WHERE L.CODCOLCFO = :1 AND L.CODCFO = :2 AND L.PAGREC = :3 "
                                             "AND L.STATUSLAN = 0 AND (L.NFOUDUP IS NULL OR L.NFOUDUP <> 1) "
                                             "AND (T.EDEVOLUCAO IS NULL OR T.EDEVOLUCAO <> 4) "
                                             "GROUP BY L.CODMOEVALORORIGINAL"),
                              {CodColCfo, CodCfo, PagRec});
  const QDate base = PEDadosApp()->GetDataBase();
  Currency total;
  for (q->First(); !q->Eof(); q->Next())
    total += ConverteParaMoedaNacional(q->Fields(0)->AsString(), base, q->Fields(1)->AsCurrency());
  return total;
}

void ServLanGrava(TDataSet* D, TField* F, Currency Valor)
{
  // Posting at once ends the edit before the caller moves to another line.
  D->Edit();
  F->SetAsCurrency(Valor);
  D->Post();
}

}  // namespace

void GetPessoaFisOuJur(TDataSet* Lancamento, QString& Tipo)
{
  // a joined column is empty on a row not read from the database yet
  if (TField* f = Lancamento->FindField(QStringLiteral("PESSOAFISOUJUR")); f && !f->AsString().trimmed().isEmpty()) {
    Tipo = f->AsString();
    return;
  }
  const QVariantList linha = LinhaCliFor(Lancamento->FieldByName(QStringLiteral("CODCOLCFO"))->Value(),
                                         Lancamento->FieldByName(QStringLiteral("CODCFO"))->AsString());
  // A customer/supplier that is not found, or has no type, is treated as a company.
  Tipo = linha.size() < 2 || linha.at(1).isNull() ? QStringLiteral("J") : linha.at(1).toString();
}

namespace {
// PESSOAFISOUJUR is read by position 1, so ColunasCliFor and the rows given to GuardaCliFor must
// keep this column order.
const QString kLinhaCliFor =
    QStringLiteral("SELECT PAGREC, PESSOAFISOUJUR FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2");
}  // namespace

QVariantList LinhaCliFor(const QVariant& CodColCfo, const QString& CodCfo)
{
  // The company is turned into an int here and in GuardaCliFor, so a key coming as text or as a
  // number is passed in the same form to both.
  return LinhaDaOperacao(kLinhaCliFor, {QVariant(CodColCfo.toInt()), QVariant(CodCfo)});
}

QString ColunasCliFor(const QString& Alias)
{
  return QStringLiteral("%1.PAGREC AS %1_PAGREC, %1.PESSOAFISOUJUR AS %1_PESSOAFISOUJUR").arg(Alias);
}

void GuardaCliFor(const QVariant& CodColCfo, const QString& CodCfo, const QVariantList& Linha)
{
  GuardaLinhaDaOperacao(kLinhaCliFor, {QVariant(CodColCfo.toInt()), QVariant(CodCfo)}, Linha);
}

namespace {
const QString kLimiteCredito = QStringLiteral("SELECT LIMITECREDITO FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2");
}  // namespace

void GuardaLimiteCredito(int CodColCfo, const QString& CodCfo, const QVariantList& Linha)
{
  GuardaLinhaDaOperacao(kLimiteCredito, {CodColCfo, CodCfo}, Linha);
}

// The new value is converted to national currency and added to the open balance. With a limit of
// 1000 and 700 open, a value of 300 still passes, because an equal amount is accepted, and 301
// does not.
bool LimiteCreditoSuficiente(int CodColCfo, const QString& CodCfo, const QString& Moeda, Currency Valor)
{
  // the limit is read once while an operation keeps its reads; the open balance always anew
  const QVariant limiteLido = ValorDaOperacao(kLimiteCredito, {CodColCfo, CodCfo});
  // The value may arrive as Currency, which is taken as it is, or as another numeric type, which
  // goes through double.
  const Currency limite = limiteLido.isNull()                                        ? Currency()
                          : limiteLido.metaType() == QMetaType::fromType<Currency>() ? limiteLido.value<Currency>()
                                                                                     : Currency(limiteLido.toDouble());
  // A limit that is zero, empty or not found means no limit, and the open balance is not queried.
  if (limite == Currency())
    return true;
  const Currency valor = Valor * Currency(CotacaoParaMoedaNacional(Moeda, PEDadosApp()->GetDataBase()));
  return limite >= valor + SaldoAbertoCliFor(CodColCfo, CodCfo);
}

// Payables reduce the balance: 500 to receive and 200 to pay leave 300, or 500 when the parameter
// disregards payables. The result can be negative, which widens the room under the limit.
Currency SaldoAbertoCliFor(int CodColCfo, const QString& CodCfo)
{
  const Currency receber = ServLanAberto(CodColCfo, CodCfo, 1);
  if (ParametrosPecuno()->DesconsideraLanPagLimCred)
    return receber;
  return receber - ServLanAberto(CodColCfo, CodCfo, 2);
}

void AtribuiCampoSeEditavel(TDataSet* DataSet, const QString& Campo, const QVariant& Valor)
{
  TField* f = DataSet->FieldByName(Campo);
  if (!f->ReadOnly)
    f->SetValue(Valor);
}

// Scales the lines from ValorDe to ValorPara and puts the rounding remainder on the last one. From
// 100 to 10 with two decimals, lines of 33.33, 33.33 and 33.34 each become 3.33; they add up to
// 9.99, so the last line ends at 3.34.
void DistribuiRateio(TDataSet* Rateio, int Tipo, TDataSet* Referencia, Currency ValorDe, Currency ValorPara)
{
  // ValorDe is the divisor below, so zero has to leave before the loop.
  if (!Rateio || !Rateio->Active() || ValorDe == Currency())
    return;
  const int casas = ParametrosPecuno()->NumCasasDecimais;
  const QString chave = Tipo == 106 ? QStringLiteral("CODFILIAL;CODDEPARTAMENTO") : QStringLiteral("CODCCUSTO");
  const QStringList campos = chave.split(u';');
  TField* valor = Rateio->FieldByName(QStringLiteral("VALOR"));
  Currency soma;
  for (Rateio->First(); !Rateio->Eof(); Rateio->Next()) {
    Currency base = valor->AsCurrency();
    // With Referencia the base is the value of the line with the same key there, so repeated calls
    // do not build on amounts already rounded. A key not found there gives a base of 0, and the
    // line becomes zero.
    if (Referencia) {
      QVariantList chaves;
      for (const QString& c : campos)
        chaves << Rateio->FieldByName(c)->Value();
      // Lookup takes a single value for one key column and a list for two, hence the two forms.
      const QVariant achado =
          Referencia->Lookup(chave, campos.size() == 1 ? chaves[0] : QVariant(chaves), QStringLiteral("VALOR"));
      base = achado.isNull()                                        ? Currency()
             : achado.metaType() == QMetaType::fromType<Currency>() ? achado.value<Currency>()
                                                                    : Currency(achado.toDouble());
    }
    // base × ValorPara / ValorDe, exact to the ten-thousandth before the rounding
    const long double novo = (long double)base.Raw() * ValorPara.Raw() / ValorDe.Raw();
    // Both factors carry the same ten-thousandth scale, which the division cancels once: 33.33 x
    // 10 / 100 is 333300 x 100000 / 1000000 = 33330, or 3.3330, and only then is it cut to the
    // configured decimals.
    const Currency calculado = ArredondaPara(Currency::FromRaw(qint64(std::llround(novo))), casas);
    // Lines that already hold the right amount are not edited.
    if (calculado != valor->AsCurrency())
      ServLanGrava(Rateio, valor, calculado);
    // Adds what the field holds after the write, so the remainder is measured against the stored
    // amounts.
    soma += valor->AsCurrency();
  }
  // Both sides are rounded to the same decimals, so the difference is only what the line roundings
  // gained or lost.
  const Currency diferenca = ArredondaPara(ValorPara, casas) - ArredondaPara(soma, casas);
  if (diferenca != Currency() && !Rateio->IsEmpty()) {
    Rateio->Last();
    ServLanGrava(Rateio, valor, valor->AsCurrency() + diferenca);
  }
}

// Adds absolute values, so lines of opposite sign do not cancel: 50 and -30 give 80. The dataset
// is left after its last line.
Currency SomaRateio(TDataSet* Rateio)
{
  Currency soma;
  Rateio->DisableControls();
  try {
    TField* valor = Rateio->FieldByName(QStringLiteral("VALOR"));
    for (Rateio->First(); !Rateio->Eof(); Rateio->Next()) {
      const Currency v = valor->AsCurrency();
      soma += v < Currency() ? -v : v;
    }
  } catch (...) {
    // Controls must be enabled again on failure too, or the screens tied to the dataset would stop
    // following it.
    Rateio->EnableControls();
    throw;
  }
  Rateio->EnableControls();
  return soma;
}

bool EmSessaoCaixa() { return Caixa()->ModoCaixa; }

void ReabreLancamentoMesmoIdLan(TDataSet* DataSet)
{
  DataSet->DisableControls();
  try {
    TField* id = DataSet->FindField(QStringLiteral("IDLAN"));
    // The key has to be copied before Close, since the current row is gone afterwards.
    const QString idLan = id ? id->AsString() : QString();
    DataSet->Close();
    DataSet->Open();
    if (!idLan.isEmpty())
      DataSet->Locate(QStringLiteral("IDLAN"), idLan);
  } catch (...) {
    DataSet->EnableControls();
    throw;
  }
  DataSet->EnableControls();
}

bool UsaBolsaLancamento() { return false; }

void ProximoNumeroAutoIncTipoDoc(const QString& CodTdo, QString& Numero)
{
  // The type's code is part of the sequence name, so each document type counts on its own: type 01
  // uses CODTDO01.
  const int valor = QXSAutoInc()->NextValueSistema(QStringLiteral("CODTDO") + CodTdo, QStringLiteral("F"));
  CompletaZerosEsquerda(ParametrosPecuno()->TamNumeroDoc, QString::number(valor), false, Numero);
}

QString MascaraParcela(int QtdParcelas) { return QtdParcelas >= 100 ? QStringLiteral("000") : QStringLiteral("00"); }

// Makes room for the suffix by dropping digits from the left. With width 10, 12 instalments and
// the separator "/", three places are reserved, so 1234567890 becomes 4567890, and instalment 3 is
// later written 4567890/03.
QString NumeroBaseDocumento(const QString& Numero, int QtdParcelas, const QString& Separador, bool PorLetra)
{
  const int l = ServLanTamanhoDocumento();
  const int separador = Separador.trimmed().isEmpty() ? 0 : 1;
  // A letter takes one place; a number takes two, or three from 100 instalments on.
  const int s =
      ServLanPorLetra(PorLetra, QtdParcelas) ? 1 + separador : int(MascaraParcela(QtdParcelas).size()) + separador;
  QString base;
  CompletaZerosEsquerda(l, Numero, false, base);
  // A width smaller than the suffix gives 0 and thus an empty base; a negative count would make
  // right() return the whole text.
  const int resta = qMax(0, l - s);
  return base.size() > resta ? base.right(resta) : base;
}

QString NumeroDocumentoParcela(bool ComParcela, const QString& Numero, const QString& Separador, int Parcela,
                               int QtdParcelas, int IdLan, const QString& CodTdo, bool PorLetra)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (ComParcela) {
    QString sufixo;
    // Instalments count from 1, so 1 gives A and 26 gives Z.
    if (ServLanPorLetra(PorLetra, QtdParcelas))
      sufixo = QChar(u'A' + (Parcela - 1));
    else
      sufixo = QString::number(Parcela).rightJustified(MascaraParcela(QtdParcelas).size(), u'0');
    return NumeroBaseDocumento(Numero, QtdParcelas, Separador, PorLetra) + Separador.left(1) + sufixo;
  }
  QString documento;
  // Copying the entry's number takes precedence over the sequence, which is then not advanced.
  // With neither parameter on, the document number stays empty.
  if (p->CopiaRefParaDoc)
    CompletaZerosEsquerda(p->TamNumeroDoc, QString::number(IdLan), false, documento);
  else if (p->UsarNumDocSequencial)
    ProximoNumeroAutoIncTipoDoc(CodTdo, documento);
  return documento;
}
