/*
 * Translates between the quotation a user types and the whole number stored in FATOR, scaled by
 * the decimal places of the row's currency. The typed value is remembered, and AjustaFator
 * recomputes FATOR from it on typing, on a change of currency and before posting, so the order in
 * which the fields are filled does not matter. The decimal places come from a cache refilled at
 * each opening of the query.
 */
#include "pldmcotacao.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSFloatText.h"
#include "QXSFormatSettings.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <cmath>

Tdmcotamoeda* dmcotamoeda = nullptr;

namespace {

long double CotaPotencia10(int N) { return std::pow(10.0L, N); }

// stored quotations are whole numbers of at most 14 digits
constexpr long double kCotaMaxFator = 1e14L;

}  // namespace

Tdmcotamoeda::Tdmcotamoeda(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmcotamoeda"));
  qcotacao = new TQXSQuery(this);
  qcotacao->SetName(QStringLiteral("qcotacao"));
  qcotacao->DatabaseName = DefaultDatabaseName;
  qcotacao->SetSQLText(TextoBase());
  qcotacao->RequestLive = true;
  qcotacao->UpdateMode = upWhereKeyOnly;

  // Reads all currencies at once, so showing a row does not cost a query. Reopening is also what
  // picks up changed decimal places.
  qcotacao->BeforeOpen = [this](TDataSet*) {
    FCasas.clear();
    auto q = OpenSQLQueryDB(qcotacao->Database(), QStringLiteral("SELECT SIMBOLO, NUMCASASDECIMAIS FROM GMOEDA"), {});
    for (q->First(); !q->Eof(); q->Next())
      FCasas.insert(q->Fields(0)->AsString().trimmed(), q->Fields(1)->AsInteger());
  };
  qcotacao->AfterOpen = [this](TDataSet* D) {
    const struct {
      const char* Nome;
      const char* Rotulo;
    } rotulos[] = {{"SIMBOLO", "Símbolo"}, {"DATA", "Data"}, {"SIMBOLOREF", "Simbolo Base"}, {"FATOR", "Valor"}};
    for (const auto& r : rotulos)
      D->FieldByName(QString::fromLatin1(r.Nome))->DisplayLabel = QString::fromUtf8(r.Rotulo);
    TField* fator = D->FieldByName(QStringLiteral("FATOR"));
    fator->OnGetText = [this](TField* F, QString& Text, bool DisplayText) { FatorGetText(F, Text, DisplayText); };
    fator->OnSetText = [this](TField* F, const QString& Text) { FatorSetText(F, Text); };
    // the stored value follows the currency of the typed quotation
    D->FieldByName(QStringLiteral("SIMBOLO"))->OnChange = [this](TField* F) { AjustaFator(F->DataSet()); };
  };
  // A quotation typed for an earlier row must not be applied to this one.
  qcotacao->AfterInsert = [this](TDataSet*) { FDigitado = false; };
  qcotacao->AfterEdit = [this](TDataSet*) { FDigitado = false; };
  qcotacao->BeforePost = [this](TDataSet* D) { AjustaFator(D); };

  if (!dmcotamoeda)
    dmcotamoeda = this;
}

Tdmcotamoeda::~Tdmcotamoeda()
{
  if (dmcotamoeda == this)
    dmcotamoeda = nullptr;
}

QString Tdmcotamoeda::TextoBase() { return QStringLiteral("SELECT SIMBOLO, FATOR, DATA, SIMBOLOREF FROM \nGCOTACAO"); }

void Tdmcotamoeda::Filtra(const QString& Condicao)
{
  qcotacao->Close();
  qcotacao->SetSQLText(Condicao.trimmed().isEmpty() ? TextoBase() : TextoBase() + QStringLiteral(" WHERE ") + Condicao);
  qcotacao->Open();
}

// A currency missing from the cache is queried once and its answer kept, including the 0 of an
// unknown one, until the next opening.
int Tdmcotamoeda::CasasDecimais(const QString& Simbolo)
{
  const QString s = Simbolo.trimmed();
  auto it = FCasas.constFind(s);
  if (it != FCasas.constEnd())
    return *it;
  const int casas = ExecSQLValorDB(qcotacao->Database(),
                                   QStringLiteral("SELECT NUMCASASDECIMAIS FROM GMOEDA WHERE SIMBOLO = :1"), {s}, 0)
                        .toInt();
  FCasas.insert(s, casas);
  return casas;
}

void Tdmcotamoeda::FatorGetText(TField* F, QString& Text, bool DisplayText)
{
  if (F->IsNull()) {
    Text.clear();
    return;
  }
  // With 4 decimal places a stored 51234 is shown as 5.1234. Thousand separators appear only in
  // display text.
  const int casas = CasasDecimais(F->DataSet()->FieldByName(QStringLiteral("SIMBOLO"))->AsString());
  const long double valor = (long double)F->AsFloat() / CotaPotencia10(casas);
  Text = FixedText(DecimalDigits(valor, 14), casas, FormatSettings().DecimalSeparator,
                   DisplayText ? FormatSettings().ThousandSeparator : QChar());
}

// Clearing the field also forgets the typed value, or AjustaFator would write it back before
// posting. Text that is not a number raises the error before the remembered value changes.
void Tdmcotamoeda::FatorSetText(TField* F, const QString& Text)
{
  const QString t = QString(Text).remove(FormatSettings().ThousandSeparator).trimmed();
  if (t.isEmpty()) {
    FDigitado = false;
    F->Clear();
    return;
  }
  long double digitado = 0;
  if (!ReadDecimal(t, FormatSettings().DecimalSeparator, digitado))
    throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(Text));
  FValor = digitado;
  FDigitado = true;
  AjustaFator(F->DataSet());
}

void Tdmcotamoeda::AjustaFator(TDataSet* D)
{
  // An edit in which no quotation was typed leaves the stored number as it is.
  if (!FDigitado)
    return;
  const int casas = CasasDecimais(D->FieldByName(QStringLiteral("SIMBOLO"))->AsString());
  long double v = FValor * CotaPotencia10(casas);
  // Rounding to four places first removes binary noise, so 51233.99999999 becomes 51234 rather
  // than 51233. Real excess decimals are cut: 1.23456 with 4 places gives 12345.6 and is stored as
  // 12345.
  v = std::trunc(std::round(v * 10000.0L) / 10000.0L);
  // The limit applies to the scaled number, so with 4 decimal places the quotation itself must
  // stay below 10000000000.
  if (std::fabs(v) >= kCotaMaxFator)
    throw Exception(QStringLiteral("O valor excedeu o número máximo de dígitos significativos (14 dígitos)"));
  D->FieldByName(QStringLiteral("FATOR"))->SetAsFloat(double(v));
}
