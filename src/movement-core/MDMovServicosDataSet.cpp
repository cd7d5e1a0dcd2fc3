/*
 * Spreads a total over the records of an open dataset, and looks up whether complementary columns
 * have default values. The adjusting functions sum the column first and hand that sum, as the old
 * total, to RateiaValorRegistros only when it differs from the wanted one. The spreading edits and
 * posts record by record and leaves the cursor where its loop ended, so a caller that needs its
 * position must keep it. A null or closed dataset is left alone.
 */
#include "MDMovServicosDataSet.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "PEuMoeda.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <utility>

namespace {

// Falls back to 2 decimals while no general parameters are loaded.
int ServDsDecimais()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p ? p->NumDecValores() : 2;
}

bool ServDsAberto(TDataSet* D) { return D && D->Active(); }

// Enables the controls again when the scope ends.
class TServDsControles {
public:
  explicit TServDsControles(TDataSet* D) : FDataSet(D) { FDataSet->DisableControls(); }
  ~TServDsControles() { FDataSet->EnableControls(); }
  TServDsControles(const TServDsControles&) = delete;
  TServDsControles& operator=(const TServDsControles&) = delete;

private:
  TDataSet* FDataSet;
};

}  // namespace

// Three records of 10 with TotalAntigo 30 and NovoTotal 100 at 2 decimals become 33.33, 33.33 and
// 100 - 66.66 = 33.34, so the rounding difference lands on the last one. With a TotalAntigo of
// zero or less the earlier records get 0 and the last takes the whole NovoTotal.
void RateiaValorRegistros(TDataSet* DataSet, const QString& Campo, bool Arredonda, Currency TotalAntigo,
                          Currency NovoTotal)
{
  if (!ServDsAberto(DataSet) || DataSet->IsEmpty())
    return;
  const int registros = CountDataSetRecords(DataSet);
  const int decimais = ServDsDecimais();
  // the records already posted, with the value each had
  QList<std::pair<TBookmark, QVariant>> antigos;
  Currency distribuido;
  int i = 0;
  try {
    for (DataSet->First(); !DataSet->Eof() && i < registros; DataSet->Next()) {
      ++i;
      TField* campo = DataSet->FieldByName(Campo);
      Currency novo;
      if (i == registros)
        novo = NovoTotal - distribuido;
      else if (TotalAntigo > Currency()) {
        const double parte =
            NovoTotal.ToDouble() * (campo->IsNull() ? 0.0 : campo->AsCurrency().ToDouble()) / TotalAntigo.ToDouble();
        novo = Arredonda ? ArredondaValorParametro(decimais, parte) : Currency(parte);
      }
      distribuido += novo;
      const TBookmark marca = DataSet->GetBookmark();
      const QVariant antigo = campo->Value();
      if (DataSet->State() != dsEdit && DataSet->State() != dsInsert)
        DataSet->Edit();
      campo->SetAsCurrency(novo);
      DataSet->Post();
      // Noted only after the post succeeds: the record that fails is cancelled instead, so the
      // undo loop touches just the ones already changed.
      antigos.append({marca, antigo});
    }
  } catch (...) {
    if (DataSet->State() == dsEdit || DataSet->State() == dsInsert)
      DataSet->Cancel();
    for (const auto& [marca, antigo] : antigos) {
      if (!DataSet->BookmarkValid(marca))
        continue;
      DataSet->GotoBookmark(marca);
      DataSet->Edit();
      DataSet->FieldByName(Campo)->SetValue(antigo);
      DataSet->Post();
    }
    throw;
  }
}

void AjustaTotalCampo(TDataSet* DataSet, const QString& Campo, bool Arredonda, Currency Total)
{
  if (!ServDsAberto(DataSet))
    return;
  const TServDsControles controles(DataSet);
  const Currency soma = SomaCampoDataSet(DataSet, Campo);
  if (soma != Total)
    RateiaValorRegistros(DataSet, Campo, Arredonda, soma, Total);
}

void AjustaTotalValorOriginal(TDataSet* DataSet, Currency Total)
{
  AjustaTotalCampo(DataSet, QStringLiteral("VALORORIGINAL"), true, Total);
}

bool ExisteDefaultCamposCompl(int CodColigada, const QString& Tabela, const QString& Colunas)
{
  QStringList marcas;
  QVariantList valores{CodColigada, Tabela, QStringLiteral("T")};
  for (const QString& c : Colunas.split(u';', Qt::SkipEmptyParts)) {
    if (c.trimmed().isEmpty())
      continue;
    // Appended before its marker is built, so the marker number is the size of the list: three
    // values come first, and "A;B" gives :4 and :5.
    valores << c.trimmed();
    marcas << QStringLiteral(":%1").arg(valores.size());
  }
  // An IN with an empty list is not valid SQL, so blank input answers false without a query.
  if (marcas.isEmpty())
    return false;
  return ExistsSQL(QStringLiteral(
                       "SELECT * FROM GDEFCOMPL WHERE (VALORDEFAULT IS NOT NULL) AND  (CODCOLIGADA = :1) AND "
                       "(TABDADOS = :2) AND (APLICACAO = :3) AND NOMECOLUNA IN (") +
                       marcas.join(u',') + u')',
                   valores);
}
