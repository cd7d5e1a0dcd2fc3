#include "PEuMoeda.h"
#include "QXSLeituras.h"
#include "PEuParam.h"
#include "PEuUtil.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSData.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/DbValues.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <cmath>

namespace {

const QString kMoedaNacional = QStringLiteral("R$");

double MoedaPotencia10(int Decimais) { return std::pow(10.0, Decimais); }

[[noreturn]] void MoedaSemCotacao(const QString& Simbolo, const QDate& Data)
{
  throw Exception(QStringLiteral("Não há cotação da moeda \"%1\" para %2: o valor não pode ser convertido.")
                      .arg(Simbolo, Data.toString(QStringLiteral("dd/MM/yyyy"))));
}

// The quotation of Simbolo through LeCotacaoMoeda; 1 for "R$". False when the currency has
// none (no row, no currency, a quotation of zero); a failure of the database goes on.
bool MoedaLeCotacao(const QString& Simbolo, const QDate& Data, int Modo, double& Cotacao)
{
  Cotacao = 1.0;
  if (Simbolo == kMoedaNacional)
    return true;
  if (!LeCotacaoMoeda)
    return false;
  try {
    Cotacao = LeCotacaoMoeda(Simbolo, Data, Modo);
  } catch (const EDatabaseError&) {
    throw;
  } catch (const Exception&) {
    return false;
  }
  return Cotacao > 0 && std::isfinite(Cotacao);
}

// A currency without a quotation is refused: converting it at 1 would turn 1000 of it into
// 1000 of the national currency.
double MoedaCotacao(const QString& Simbolo, const QDate& Data, int Modo)
{
  double cotacao = 1.0;
  if (!MoedaLeCotacao(Simbolo, Data, Modo, cotacao))
    MoedaSemCotacao(Simbolo, Data);
  return cotacao;
}

QString MoedaTextoDataHora(const QDateTime& Data)
{
  if (Data.time() == QTime(0, 0))
    return Data.date().toString(QStringLiteral("dd/MM/yyyy"));
  return Data.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// A typed number: comma or point as decimal separator, no thousands groups.
bool MoedaLeNumero(const QString& Texto, double& Valor)
{
  QString t = Texto.trimmed();
  if (t.contains(u',') && t.contains(u'.'))
    t.remove(u'.');
  t.replace(u',', u'.');
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (ok)
    Valor = v;
  return ok;
}

TField* MoedaCampo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }

}  // namespace

std::function<double(const QString&, const QDate&, int)> LeCotacaoMoeda = [](const QString& Simbolo, const QDate& Data,
                                                                             int Modo) {
  if (dmQXSData)
    return dmQXSData->GetCotacao(Simbolo, kMoedaNacional, Data, Modo, true);
  // before the global data module exists: the framework's routine that it calls
  return double(CotacaoMoeda(Simbolo, kMoedaNacional, Modo, true, Data));
};

namespace {

QString MontaFormatoDecimais(int Decimais)
{
  return Decimais >= 1 ? QStringLiteral("0.") + QString(Decimais, u'0') : QStringLiteral("0");
}

QString MontaFormatoCasasDecimais(int Decimais)
{
  return Decimais >= 1 ? QStringLiteral("#,##") + MontaFormatoDecimais(Decimais) : QStringLiteral("#,##0.");
}

// The masks of the usual numbers of decimals, made once; each dataset opening asks for them.
constexpr int kDecimaisFeitos = 16;

struct TFormatosFeitos {
  QString Decimais[kDecimaisFeitos], Casas[kDecimaisFeitos];
  TFormatosFeitos()
  {
    for (int i = 0; i < kDecimaisFeitos; ++i) {
      Decimais[i] = MontaFormatoDecimais(i);
      Casas[i] = MontaFormatoCasasDecimais(i);
    }
  }
};

const TFormatosFeitos& FormatosFeitos()
{
  static const TFormatosFeitos feitos;
  return feitos;
}

}  // namespace

QString FormatoDecimais(int Decimais)
{
  if (Decimais >= 0 && Decimais < kDecimaisFeitos)
    return FormatosFeitos().Decimais[Decimais];
  return MontaFormatoDecimais(Decimais);
}

QString FormatoCasasDecimais(int Decimais)
{
  if (Decimais >= 0 && Decimais < kDecimaisFeitos)
    return FormatosFeitos().Casas[Decimais];
  return MontaFormatoCasasDecimais(Decimais);
}

void GetMoedaContaCaixa(int Coligada, const QString& CodCxa, QString& Simbolo)
{
  const QVariantList conta = LinhaContaCaixa(Coligada, CodCxa);
  Simbolo = conta.isEmpty() ? QString() : conta.first().toString().trimmed();
  if (Simbolo.isEmpty())
    Simbolo = kMoedaNacional;
}

// The columns after CODMOEDA and ATIVA serve the statement line's checks of the same account,
// and its bank account's columns an entry's collection data.
namespace {
const QString kColunasContaCaixa = QStringLiteral(
    "FCXA.CODMOEDA, FCXA.ATIVA, FCXA.DATAINIINCEXTRATO, FCXA.DATAFIMINCEXTRATO, FCXA.CODAPLFIN, FCXA.CODCOLPROP, "
    "FCXA.NUMBANCO, FCONTA.CARTEIRA, FCONTA.CONVENIO, FCONTA.DIGCONVENIO, FCONTA.NROCONTA");
const QString kJuncaoContaBancaria = QStringLiteral(
    "LEFT JOIN FCONTA ON FCONTA.CODCOLIGADA = FCXA.CODCOLCONTA AND FCONTA.NUMBANCO = FCXA.NUMBANCO AND "
    "FCONTA.NUMAGENCIA = FCXA.NUMAGENCIA AND FCONTA.NROCONTA = FCXA.NROCONTA");
const QString kLinhaContaCaixa = QStringLiteral("SELECT ") + kColunasContaCaixa + QStringLiteral(" FROM FCXA ") +
                                 kJuncaoContaBancaria +
                                 QStringLiteral(" WHERE FCXA.CODCOLIGADA = :1 AND FCXA.CODCXA = :2");
}  // namespace

QVariantList LinhaContaCaixa(int Coligada, const QString& CodCxa)
{
  return LinhaDaOperacao(kLinhaContaCaixa, {QVariant(Coligada), QVariant(CodCxa)});
}

QString ColunasContaCaixa() { return kColunasContaCaixa; }

QString JuncaoContaBancaria() { return kJuncaoContaBancaria; }

void GuardaContaCaixa(int Coligada, const QString& CodCxa, const QVariantList& Linha)
{
  GuardaLinhaDaOperacao(kLinhaContaCaixa, {QVariant(Coligada), QVariant(CodCxa)}, Linha);
}

bool UsaMoedaEstrangeira(const QString& Simbolo)
{
  return Simbolo != kMoedaNacional && ParametrosPecuno()->UsarMultiplasMoedas;
}

double CotacaoParaMoedaNacional(const QString& Simbolo, const QDate& Data) { return MoedaCotacao(Simbolo, Data, 0); }

double CotacaoMoedaNoMes(const QString& Simbolo, const QDate& Data) { return MoedaCotacao(Simbolo, Data, 2); }

int NumCasasDecimaisMoeda(const QString& Simbolo)
{
  try {
    const auto q = OpenSQLQuery(QStringLiteral("SELECT NUMCASASDECIMAIS FROM GMOEDA WHERE SIMBOLO = :1"), {Simbolo});
    if (q->IsEmpty())
      return 2;
    return q->Fields(0)->AsInteger();
  } catch (const Exception&) {
    return 0;
  }
}

qint64 CotacaoParaInteiro(int Decimais, double Cotacao)
{
  // 15 significant digits first, so that 0.29 × 100 is 29 and not 28
  const double v = QString::number(Cotacao * MoedaPotencia10(Decimais), 'g', 15).toDouble();
  return qint64(std::trunc(v));
}

double CotacaoDeInteiro(int Decimais, qint64 Valor) { return double(Valor) / MoedaPotencia10(Decimais); }

double CotacaoInteiraMoeda(const QString& Simbolo, const QDate& Data)
{
  return double(CotacaoParaInteiro(NumCasasDecimaisMoeda(Simbolo), CotacaoParaMoedaNacional(Simbolo, Data)));
}

Currency ConverteParaMoedaNacional(const QString& Simbolo, const QDate& Data, Currency Valor)
{
  if (Simbolo == kMoedaNacional)
    return Valor;
  return Valor * Currency(CotacaoParaMoedaNacional(Simbolo, Data));
}

Currency ValorLancamentoNacional(TDataSet* Lancamento, const QDate& Data)
{
  if (MoedaCampo(Lancamento, "STATUSLAN")->AsInteger() == 1)
    return MoedaCampo(Lancamento, "VALORBAIXADO")->AsCurrency();
  return ConverteParaMoedaNacional(MoedaCampo(Lancamento, "CODMOEVALORORIGINAL")->AsString(), Data,
                                   MoedaCampo(Lancamento, "VALORORIGINAL")->AsCurrency());
}

qint64 ValidaValorMoeda(const QString& Simbolo, bool Perguntar, const QDateTime& Data, double CotacaoArmazenada)
{
  const int d = NumCasasDecimaisMoeda(Simbolo);
  double q = 0;
  if (CotacaoArmazenada != 0)
    q = CotacaoArmazenada / MoedaPotencia10(d);
  else if (!MoedaLeCotacao(Simbolo, Data.date(), 0, q)) {
    // without a quotation the user types it; nothing is offered
    if (!Perguntar)
      MoedaSemCotacao(Simbolo, Data.date());
    q = 0;
  }
  if (Perguntar &&
      !PerguntaValor(
          QStringLiteral("Cotação da Moeda"),
          QStringLiteral("Valor da cotação da moeda \"%1\" em \"%2\":").arg(Simbolo, MoedaTextoDataHora(Data)), q, d))
    return 0;
  return CotacaoParaInteiro(d, q);
}

void InformaCotacaoLancamento(TDataSet* Lancamento, bool NaBaixa)
{
  const QString moeda = MoedaCampo(Lancamento, "CODMOEVALORORIGINAL")->AsString();
  if (moeda == kMoedaNacional || !ParametrosPecuno()->UsarMultiplasMoedas)
    return;
  TField* cotacao = MoedaCampo(Lancamento, NaBaixa ? "COTACAOBAIXA" : "COTACAOINCLUSAO");
  TField* data = MoedaCampo(Lancamento, NaBaixa ? "DATABAIXA" : "DATAEMISSAO");
  const qint64 valor = ValidaValorMoeda(moeda, true, data->AsDateTime(), cotacao->AsFloat());
  cotacao->SetAsFloat(double(valor));
}

double CotacaoBaixaLancamento(TDataSet* Lancamento, const QDate& Data)
{
  const QString moeda = MoedaCampo(Lancamento, "CODMOEVALORORIGINAL")->AsString();
  const double armazenada = MoedaCampo(Lancamento, "COTACAOBAIXA")->AsFloat();
  if (ParametrosPecuno()->UsarMoedaVinculoAdiantamento && armazenada > 0)
    return CotacaoDeInteiro(NumCasasDecimaisMoeda(moeda), qint64(armazenada));
  return CotacaoParaMoedaNacional(moeda, Data);
}

void ConverteValoresMoedaVinculo(TDataSet* Lancamento)
{
  const TPECXParametros* p = ParametrosPecuno();
  QString alvo;
  TField* vinculo = Lancamento->FindField(QStringLiteral("MOEDAVINCULO"));
  if (p->UsarMoedaVinculoAdiantamento && p->UsarMultiplasMoedas && vinculo && !vinculo->AsString().isEmpty())
    alvo = vinculo->AsString();
  else
    GetMoedaContaCaixa(MoedaCampo(Lancamento, "CODCOLCXA")->AsInteger(), MoedaCampo(Lancamento, "CODCXA")->AsString(),
                       alvo);
  if (alvo == MoedaCampo(Lancamento, "CODMOEVALORORIGINAL")->AsString())
    return;
  const QDate dataBaixa = MoedaCampo(Lancamento, "DATABAIXA")->AsDateTime().date();
  double fator = 1.0;
  if (alvo == kMoedaNacional) {
    const double cotacao = CotacaoBaixaLancamento(Lancamento, dataBaixa);
    fator = cotacao != 0 ? 1.0 / cotacao : 1.0;
  } else {
    fator = CotacaoParaMoedaNacional(alvo, dataBaixa);
  }
  const Currency multiplicador(fator);  // four decimals
  for (const char* nome : {"VALOROP1", "VALOROP2", "VALOROP3", "VALOROP4", "VALOROP5", "VALOROP6", "VALOROP7",
                           "VALOROP8", "VALORJUROS", "VALORDESCONTO", "VALORCAP"}) {
    TField* f = Lancamento->FindField(QString::fromLatin1(nome));
    if (!f)
      continue;
    f->SetAsCurrency(ArredondaPara(f->AsCurrency() * multiplicador, p->NumCasasDecimais));
  }
}

bool EhCampoPercentual(const QString& Campo)
{
  static const QSet<QString> taxas = {
      QStringLiteral("JUROSVENDOR"),   QStringLiteral("TAXASVENDOR"),     QStringLiteral("JUROSDIA"),
      QStringLiteral("JUROS"),         QStringLiteral("CAPMENSAL"),       QStringLiteral("DESCONTO"),
      QStringLiteral("PERCENTUAL"),    QStringLiteral("PERCENTUALDESC"),  QStringLiteral("MULTADIA"),
      QStringLiteral("VALORBASEIRRF"), QStringLiteral("PERCENTBASEINSS"), QStringLiteral("PERCBASEINSSEMPREGADO"),
      QStringLiteral("TAXA")};
  if (taxas.contains(Campo))
    return true;
  // a name written in small letters is looked up by its capitals
  for (const QChar c : Campo)
    if (c.isLower())
      return taxas.contains(Campo.toUpper());
  return false;
}

namespace {

// A float or decimal field of a dataset, with the name it had when found and whether it is
// one of the rate fields.
struct TCampoValor {
  TField* Campo;
  QString Nome;
  bool Percentual;
};

// The float and decimal fields of DataSet in their order; worked out again only when the
// dataset's fields or their names change. A copy of the kept list: a field's change events
// may ask for another dataset's while it is gone through.
QList<TCampoValor> CamposValor(const TDataSet* DataSet)
{
  struct TFeitos {
    const TFields* Campos = nullptr;
    quint64 Geracao = 0;
    QList<TCampoValor> Valores;
  };
  // the datasets of one module take turns: a few lists are kept
  thread_local QList<TFeitos> feitos;
  const TFields* campos = DataSet->Fields();
  const auto valem = [campos](const TFeitos& F) {
    if (F.Campos != campos || F.Geracao != campos->Generation())
      return false;
    for (const TCampoValor& c : F.Valores)
      if (c.Campo->FieldName.constData() != c.Nome.constData() && c.Campo->FieldName != c.Nome)
        return false;
    return true;
  };
  for (const TFeitos& f : std::as_const(feitos))
    if (valem(f))
      return f.Valores;
  TFeitos novo{campos, campos->Generation(), {}};
  for (TField* f : *campos)
    if (f->DataType == ftFloat || f->DataType == ftCurrency || f->DataType == ftBCD)
      novo.Valores.append({f, f->FieldName, EhCampoPercentual(f->FieldName)});
  for (qsizetype i = 0; i < feitos.size(); ++i)
    if (feitos.at(i).Campos == campos) {
      feitos[i] = std::move(novo);
      return feitos.at(i).Valores;
    }
  if (feitos.size() >= 32)
    feitos.removeFirst();
  feitos.append(std::move(novo));
  return feitos.last().Valores;
}

}  // namespace

void FormataCamposValor(TDataSet* DataSet, int Decimais)
{
  const int casasPerc = ParametrosPecuno()->NumCasasDecimaisPerc;
  // the two pairs of masks, made once for all the fields
  const QString exibe = FormatoCasasDecimais(Decimais), edita = FormatoDecimais(Decimais);
  const QString exibePerc = FormatoCasasDecimais(casasPerc), editaPerc = FormatoDecimais(casasPerc);
  const QList<TCampoValor> campos = CamposValor(DataSet);
  for (const TCampoValor& c : campos) {
    const bool perc = casasPerc != Decimais && c.Percentual;
    c.Campo->DisplayFormat = perc ? exibePerc : exibe;
    c.Campo->EditFormat = perc ? editaPerc : edita;
  }
}

namespace {

int ValoresLidosArredondando = 0;

// The raw units of a currency value's last place kept, for 0 to 3 places.
constexpr qint64 kUnidadeDaCasa[] = {10000, 1000, 100, 10};

}  // namespace

int ValoresLidosNoArredondamento() { return ValoresLidosArredondando; }

void ArredondaCamposValor(TDataSet* DataSet, int Decimais)
{
  const int casasPerc = ParametrosPecuno()->NumCasasDecimaisPerc;
  const QList<TCampoValor> campos = CamposValor(DataSet);
  // the record's values by slot, while every column of it is loaded
  const QVariantList* linha = DataSet->LoadedRecordValues();
  for (const TCampoValor& c : campos) {
    TField* f = c.Campo;
    if (f->ReadOnly)
      continue;
    const int casas = casasPerc != Decimais && c.Percentual ? casasPerc : Decimais;
    const int s = f->ValueSlot();
    const QVariant& guardado = linha && s >= 0 && s < linha->size() ? linha->at(s) : DataSet->FieldValueRef(f);
    // a null read through a field with no check of its own is a null: nothing to round
    if (qxdb::IsNullV(guardado) && !f->OnValidate)
      continue;
    // money held as money by a BCD or currency column is read in place, any other value once
    const bool emLugar =
        f->DataType != ftFloat && guardado.typeId() == qMetaTypeId<Currency>() && !qxdb::IsNullV(guardado);
    // an amount already at its places is its own rounding
    if (emLugar) {
      const qint64 bruto = static_cast<const Currency*>(guardado.constData())->Raw();
      if (casas >= 4 || bruto % 10000 == 0 || (casas >= 0 && bruto % kUnidadeDaCasa[casas] == 0))
        continue;
    }
    ++ValoresLidosArredondando;
    const QVariant lido = emLugar ? QVariant() : f->Value();
    const QVariant& atual = emLugar ? guardado : lido;
    if (qxdb::IsNullV(atual))
      continue;
    const bool moeda = atual.typeId() == qMetaTypeId<Currency>();
    const Currency valor = ArredondaPara(moeda ? atual.value<Currency>() : f->AsCurrency(), casas);
    // a value that holds its rounding already is left as it is
    if (f->DataType == ftFloat) {
      const double arredondado = valor.ToDouble();
      if (atual.typeId() != QMetaType::Double || atual.toDouble() != arredondado)
        f->SetAsFloat(arredondado);
    } else if (!moeda || atual.value<Currency>() != valor)
      f->SetAsCurrency(valor);
  }
}

Currency ValorMoeda(const TField* Campo)
{
  if (Campo->DataType == ftBCD || Campo->DataType == ftCurrency)
    if (const TDataSet* d = Campo->DataSet()) {
      const QVariant& v = d->FieldValueRef(Campo);
      if (v.typeId() == qMetaTypeId<Currency>() && !qxdb::IsNullV(v))
        return *static_cast<const Currency*>(v.constData());
    }
  return Campo->AsCurrency();
}

Currency SomaCampoDataSet(TDataSet* DataSet, const QString& Campo)
{
  Currency soma;
  const TBookmark marca = DataSet->GetBookmark();
  DataSet->DisableControls();
  try {
    TField* f = DataSet->FieldByName(Campo);
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
      if (!f->IsNull())
        soma += f->AsCurrency();
  } catch (...) {
    if (DataSet->BookmarkValid(marca))
      DataSet->GotoBookmark(marca);
    DataSet->EnableControls();
    throw;
  }
  if (DataSet->BookmarkValid(marca))
    DataSet->GotoBookmark(marca);
  DataSet->EnableControls();
  return soma;
}

bool PerguntaValor(const QString& Titulo, const QString& Pergunta, double& Valor, int Decimais)
{
  Q_UNUSED(Decimais);
  QString texto = QString::number(Valor, 'g', QLocale::FloatingPointShortest);
  texto.replace(u'.', u',');
  const bool confirmou = InputQuery(Titulo, Pergunta, texto);
  double lido = 0;
  if (!MoedaLeNumero(texto, lido))
    throw Exception(QStringLiteral("\"%1\" não é um valor válido.").arg(texto));
  Valor = lido;
  return confirmou;
}

bool PerguntaData(const QString& Titulo, const QString& Pergunta, QDateTime& Data)
{
  for (;;) {
    QString texto = MoedaTextoDataHora(Data);
    const bool confirmou = InputQuery(Titulo, Pergunta, texto);
    QDateTime lida = QDateTime::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (!lida.isValid()) {
      const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
      if (d.isValid())
        lida = QDateTime(d, QTime(0, 0));
    }
    if (lida.isValid()) {
      Data = lida;
      return confirmou;
    }
    MessageDlg(QStringLiteral("\"%1\" não é uma data válida.").arg(texto), mtWarning, mbOK, 0);
  }
}
