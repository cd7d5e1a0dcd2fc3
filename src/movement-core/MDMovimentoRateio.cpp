// The movement service: apportionment of the movement and of its items by cost centre and
// by department.
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDMovService.h"
#include "MDMovServicosDataSet.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDuMovUtil.h"
#include "MDuUtil.h"
#include "PEuMoeda.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <utility>

namespace {

// Adds, checks, sums and adjusts the apportionment rows of a movement and its items, by cost
// centre and by department. New rows get their keys from the OnNewRecord handlers set by
// LigaEventosSatelites, so those must be connected before rows are appended.
// RegeraRateiosMovimento drives the rebuild: item rows are fitted to the item price, header rows
// are cleared and summed again from the items, and header values are then fitted to the net value.
// Whether VALOR or PERCENTUAL is used follows the TIPORATEIO parameter. The item dataset's cursor
// decides which item's rows are shown, so loops save its state and filter the details again
// afterwards.
bool RatEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

Currency RatValor(const TDataSet* D, const QString& Campo)
{
  const TField* f = D->FindField(Campo);
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

QString RatTexto(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() ? f->AsString() : QString();
}

// Falls back to two decimals when no general parameters are available.
int RatDecimais()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p ? p->NumDecValores() : 2;
}

// Spreads Total over the rows shown when they sum to something else; rows that sum to
// nothing give no proportion and stay.
void RatAjustaTotal(TDataSet* D, const QString& Campo, bool Arredonda, Currency Total)
{
  if (!D || !D->Active() || D->IsEmpty() || SomaCampoDataSet(D, Campo) == Currency())
    return;
  AjustaTotalCampo(D, Campo, Arredonda, Total);
}

// Deletes every row the dataset shows.
void RatExcluiTodas(TDataSet* D)
{
  if (!D || !D->Active())
    return;
  // Delete leaves the cursor on a remaining row, so the loop tests for emptiness and does not call
  // Next, which would skip rows.
  D->First();
  while (!D->IsEmpty())
    D->Delete();
}

// The saved state of a dataset, put back when the object goes.
class RatEstado {
public:
  RatEstado(TDataSet* D, bool Filtro) : FDataSet(D), FFiltro(Filtro)
  {
    SaveDataSetState(FEstado, FDataSet, FFiltro, true, false);
  }
  ~RatEstado()
  {
    // A destructor must not let an exception out, least of all while another one is unwinding, so
    // a failed restore is dropped here.
    try {
      RestoreDataSetState(FEstado, FDataSet, FFiltro, false);
    } catch (...) {
    }
  }
  // Copying is disabled because two guards over one saved state would restore it twice.
  RatEstado(const RatEstado&) = delete;
  RatEstado& operator=(const RatEstado&) = delete;

private:
  TDataSet* FDataSet;
  bool FFiltro;
  TItensDataSetProps FEstado;
};

}  // namespace

// Refuses new rows when the table already holds rows of this movement filled in the other type's
// column. Under type V a stored row with a PERCENTUAL blocks the addition; under any other type a
// stored VALOR does. It queries the database, not the dataset in memory.
void TMovimentoServ::VerificaTipoRateio(const QString& Tabela, int IdMov, int NSeqItmMov)
{
  static const QStringList tabelas{QStringLiteral("TMOVRATCCU"), QStringLiteral("TMOVRATDEP"),
                                   QStringLiteral("TITMMOVRATCCU"), QStringLiteral("TITMMOVRATDEP")};
  const QString tabela = Tabela.trimmed().toUpper();
  // The table name is concatenated into the SQL, since a table cannot be bound as a parameter, so
  // only these four names are accepted.
  if (!tabelas.contains(tabela))
    throw EExceptionMov(QStringLiteral("Tabela de rateio inválida: %1").arg(Tabela));
  QString sql = QStringLiteral("SELECT 1 FROM ") + tabela + QStringLiteral(" WHERE CODCOLIGADA =:CODCOLIGADA ");
  QVariantList valores{GetCodColigada(), IdMov};
  // Zero means a header table, which is searched by movement alone. The values must stay in the
  // order in which their parameters appear in the text.
  if (NSeqItmMov != 0) {
    sql += QStringLiteral("AND IDMOV =:IDMOV AND NSEQITMMOV =:NSEQITMMOV");
    valores << NSeqItmMov;
  } else
    sql += QStringLiteral("AND IDMOV =:IDMOV");
  sql += TextoTmv("TIPORATEIO") != QLatin1String("V") ? QStringLiteral(" AND VALOR IS NOT NULL")
                                                      : QStringLiteral(" AND PERCENTUAL IS NOT NULL");
  if (ExistsSQL(sql, valores))
    throw Exception(QStringLiteral(
        "Rateio não pode ser incluído. A parametrização de tipo de rateio deve ter sido \r\nalterada após a "
        "inclusão do desse movimento.Favor verificar parametrização!"));
}

void TMovimentoServ::AdicionaLinhaRateioCCusto(TDataSet* DataSet, const QString& CodCCusto, const QString& Historico,
                                               Currency Valor)
{
  // The duplicate test comes before the value test, so a repeated cost centre raises an error even
  // when its value is zero.
  if (DataSet->Locate(QStringLiteral("CODCCUSTO"), CodCCusto))
    throw EExceptionMov(QStringLiteral("Centro de custo já existe no rateio!"));
  // Zero and negative values add no row and raise no error.
  if (Valor <= Currency())
    return;
  QString coluna;
  // TipoRateioTexto supplies the name of the column that receives the value, so the same code
  // writes amounts or percentages.
  TipoRateioTexto(FTmv, coluna);
  DataSet->Append();
  try {
    DataSet->FieldByName(QStringLiteral("CODCCUSTO"))->SetAsString(CodCCusto);
    DataSet->FieldByName(coluna)->SetAsCurrency(Valor);
    if (!Historico.trimmed().isEmpty())
      DataSet->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(Historico);
    // Append has already run the new-record handler, so the keys are filled by the time the row is
    // posted. If anything fails, the half-filled row is cancelled and the error passed on.
    DataSet->Post();
  } catch (...) {
    DataSet->Cancel();
    throw;
  }
}

void TMovimentoServ::AdicionaLinhaRateioDepto(TDataSet* DataSet, const QString& CodDepartamento,
                                              const QString& /*Historico*/, Currency Valor)
{
  // Looks for the department code alone, so one dataset view cannot take the same department twice
  // through here.
  if (DataSet->Locate(QStringLiteral("CODDEPARTAMENTO"), CodDepartamento))
    throw EExceptionMov(QStringLiteral("Departamento já existe no rateio!"));
  if (Valor <= Currency())
    return;
  QString coluna;
  TipoRateioTexto(FTmv, coluna);
  DataSet->Append();
  try {
    DataSet->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->SetAsString(CodDepartamento);
    DataSet->FieldByName(coluna)->SetAsCurrency(Valor);
    DataSet->Post();
  } catch (...) {
    DataSet->Cancel();
    throw;
  }
}

void TMovimentoServ::AdicionaRateioCCustoMov(const QString& CodCCusto, const QString& Historico, Currency Valor)
{
  VerificaTipoRateio(QStringLiteral("TMOVRATCCU"), DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsInteger(),
                     0);
  AdicionaLinhaRateioCCusto(DataSet(mcTMovRatCCu), CodCCusto, Historico, Valor);
}

void TMovimentoServ::AdicionaRateioDeptoMov(const QString& CodDepartamento, const QString& Historico, Currency Valor)
{
  VerificaTipoRateio(QStringLiteral("TMOVRATDEP"), DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsInteger(),
                     0);
  AdicionaLinhaRateioDepto(DataSet(mcTMovRatDep), CodDepartamento, Historico, Valor);
}

// The movement and item numbers come from the item row under the cursor, so the item dataset must
// already stand on the item that is to receive the row.
void TMovimentoServ::AdicionaRateioCCustoItem(const QString& CodCCusto, const QString& Historico, Currency Valor)
{
  TDataSet* itens = DataSet(mcTItmMov);
  VerificaTipoRateio(QStringLiteral("TITMMOVRATCCU"), itens->FieldByName(QStringLiteral("IDMOV"))->AsInteger(),
                     itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger());
  AdicionaLinhaRateioCCusto(DataSet(mcTItmMovRatCCu), CodCCusto, Historico, Valor);
}

void TMovimentoServ::AdicionaRateioDeptoItem(const QString& CodDepartamento, Currency Valor)
{
  TDataSet* itens = DataSet(mcTItmMov);
  VerificaTipoRateio(QStringLiteral("TITMMOVRATDEP"), itens->FieldByName(QStringLiteral("IDMOV"))->AsInteger(),
                     itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger());
  AdicionaLinhaRateioDepto(DataSet(mcTItmMovRatDep), CodDepartamento, QString(), Valor);
}

// Runs as the OnNewRecord handler of the header cost centre rows: it copies the movement's key and
// draws a fresh IDMOVRATCCU from the auto-increment service.
void TMovimentoServ::NovoRateioCCustoMov()
{
  TDataSet* rat = DataSet(mcTMovRatCCu);
  const int coligada = GetCodColigada();
  rat->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
  rat->FieldByName(QStringLiteral("IDMOV"))
      ->SetValue(DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsVariant());
  rat->FieldByName(QStringLiteral("IDMOVRATCCU"))
      ->SetAsInteger(MdAutoInc()->NextValueColigada(coligada, QStringLiteral("IDMOVRATCCU"), QStringLiteral("T")));
}

void TMovimentoServ::NovoRateioDeptoMov()
{
  TDataSet* rat = DataSet(mcTMovRatDep);
  TDataSet* cab = DataSet(mcTMov);
  rat->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(GetCodColigada());
  rat->FieldByName(QStringLiteral("IDMOV"))->SetValue(cab->FieldByName(QStringLiteral("IDMOV"))->AsVariant());
  // Department rows also carry the header's branch, which LocalizaRateioDeptoMov uses as part of
  // its search key.
  rat->FieldByName(QStringLiteral("CODFILIAL"))->SetValue(cab->FieldByName(QStringLiteral("CODFILIAL"))->AsVariant());
}

void TMovimentoServ::NovoRateioCCustoItem()
{
  TDataSet* rat = DataSet(mcTItmMovRatCCu);
  TDataSet* itens = DataSet(mcTItmMov);
  const int coligada = GetCodColigada();
  rat->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
  rat->FieldByName(QStringLiteral("IDMOV"))->SetValue(itens->FieldByName(QStringLiteral("IDMOV"))->AsVariant());
  rat->FieldByName(QStringLiteral("NSEQITMMOV"))
      ->SetValue(itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsVariant());
  // The field is named IDMOVRATCCU, but its numbers come from the separate IDITMMOVRATCCU counter,
  // not from the one used for header rows.
  rat->FieldByName(QStringLiteral("IDMOVRATCCU"))
      ->SetAsInteger(MdAutoInc()->NextValueColigada(coligada, QStringLiteral("IDITMMOVRATCCU"), QStringLiteral("T")));
}

void TMovimentoServ::NovoRateioDeptoItem()
{
  TDataSet* rat = DataSet(mcTItmMovRatDep);
  TDataSet* itens = DataSet(mcTItmMov);
  rat->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(GetCodColigada());
  rat->FieldByName(QStringLiteral("IDMOV"))->SetValue(itens->FieldByName(QStringLiteral("IDMOV"))->AsVariant());
  rat->FieldByName(QStringLiteral("NSEQITMMOV"))
      ->SetValue(itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsVariant());
  // The branch is taken from the movement header, while the other copied keys come from the
  // current item.
  rat->FieldByName(QStringLiteral("CODFILIAL"))
      ->SetValue(DataSet(mcTMov)->FieldByName(QStringLiteral("CODFILIAL"))->AsVariant());
}

// Datasets that do not exist are skipped. The handlers capture this, so the service must outlive
// them or they must be cleared first. Cancelling a new item also removes its dependent rows,
// through ExcluiLinhasItemNovo.
void TMovimentoServ::LigaEventosSatelites()
{
  if (TDataSet* d = DataSet(mcTMovRatCCu))
    d->OnNewRecord = [this](TDataSet*) { NovoRateioCCustoMov(); };
  if (TDataSet* d = DataSet(mcTMovRatDep))
    d->OnNewRecord = [this](TDataSet*) { NovoRateioDeptoMov(); };
  if (TDataSet* d = DataSet(mcTItmMovRatCCu))
    d->OnNewRecord = [this](TDataSet*) { NovoRateioCCustoItem(); };
  if (TDataSet* d = DataSet(mcTItmMovRatDep))
    d->OnNewRecord = [this](TDataSet*) { NovoRateioDeptoItem(); };
  if (TDataSet* d = DataSet(mcTItmMov))
    d->BeforeCancel = [this](TDataSet*) { ExcluiLinhasItemNovo(); };
}

namespace {

// Whether the item rows of a kind hold any row, whatever item they belong to.
bool RatItensComLinhas(TDataSet* D)
{
  if (!D || !D->Active())
    return false;
  // The guard lifts the item filter for the count and restores it on return, after the result has
  // been worked out.
  const RatEstado estado(D, true);
  return !D->IsEmpty();
}

}  // namespace

// The steps run in a fixed order: item rows must be right before they are summed, the header must
// be cleared before the sums are added, and the fit to the net value comes last because it works
// on the finished header rows.
void TMovimentoServ::RegeraRateiosMovimento()
{
  // the switch serves one rebuild, whatever its outcome
  const bool forca = std::exchange(FForcaRateioItens, false);
  const bool porValor = TextoTmv("TIPORATEIO") == QLatin1String("V");
  // a kind the type keeps no item rows of is rebuilt when forced and its items have rows;
  // the header rows of that kind are then made from them alone
  const auto reconstroi = [&](const char* Switch, TMovContextoDataSet Itens) {
    // The item rows are counted only when the switch is off and a rebuild is forced; otherwise the
    // check costs nothing.
    return RegraTmv(Switch) || (forca && RatItensComLinhas(DataSet(Itens)));
  };
  if (reconstroi("USARRATCCUIT", mcTItmMovRatCCu)) {
    if (porValor)
      AjustaRateioItensPorValor(DataSet(mcTItmMovRatCCu));
    // With the switch on, header rows go only if the type uses them. In a forced rebuild they go
    // regardless, as the item rows are then their sole source.
    if (RegraTmv("USARRATCCUIT"))
      LimpaRateioCCustoMov();
    else
      RatExcluiTodas(DataSet(mcTMovRatCCu));
    SomaRateioCCustoItens();
  }
  if (reconstroi("USARRATDEPIT", mcTItmMovRatDep)) {
    if (porValor)
      AjustaRateioItensPorValor(DataSet(mcTItmMovRatDep));
    if (RegraTmv("USARRATDEPIT"))
      LimpaRateioDeptoMov();
    else
      RatExcluiTodas(DataSet(mcTMovRatDep));
    SomaRateioDeptoItens();
  }
  if (RegraTmv("USARRATCCU") && porValor)
    AjustaRateioCCustoValorLiquido();
  if (RegraTmv("USARRATDEP") && porValor)
    AjustaRateioDeptoValorLiquido();
}

// Walks the items and scales each one's rows so that they add up to its price. An item priced at
// 50.00 whose rows sum to 40.00 has them raised to 50.00; an item whose rows sum to zero is left
// as it is.
void TMovimentoServ::AjustaRateioItensPorValor(TDataSet* Rateio)
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!Rateio || !Rateio->Active() || !itens || !itens->Active())
    return;
  {
    const RatEstado estado(itens, false);
    for (itens->First(); !itens->Eof(); itens->Next()) {
      // Moving the item cursor does not by itself select the rows; this call narrows Rateio to the
      // current item, and without it the wrong rows would be scaled.
      FiltraDetalhesItem();
      RatAjustaTotal(Rateio, QStringLiteral("VALOR"), true, CalculaPrecoItem(itens, FTmv));
    }
  }
  // Placed after the inner block so that the guard has already returned the cursor to its original
  // item, whose rows are then shown again.
  FiltraDetalhesItem();
}

void TMovimentoServ::LimpaRateioCCustoMov()
{
  if (RegraTmv("USARRATCCU"))
    RatExcluiTodas(DataSet(mcTMovRatCCu));
}

void TMovimentoServ::LimpaRateioDeptoMov()
{
  if (RegraTmv("USARRATDEP"))
    RatExcluiTodas(DataSet(mcTMovRatDep));
}

// Turns a row's percentage of its item into a percentage of the whole movement. Resultado is left
// untouched when the item is not found, so the caller must initialise it. It moves the item
// cursor, which the callers save and restore.
void TMovimentoServ::PercentualRateioItem(Currency& Resultado, TDataSet* Rateio, const QString& Coluna)
{
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* cab = DataSet(mcTMov);
  if (!itens->Locate(QStringLiteral("IDMOV;NSEQITMMOV"),
                     QVariantList{Rateio->FieldByName(QStringLiteral("IDMOV"))->AsVariant(),
                                  Rateio->FieldByName(QStringLiteral("NSEQITMMOV"))->AsVariant()}))
    return;
  const double valor = RatValor(Rateio, Coluna).ToDouble();
  // Items are weighed by value when prices can be edited and zero prices are not accepted. A 50%
  // row on an item totalling 100 in a gross of 400 gives 50 * 100 / 400 = 12.5. A zero gross gives
  // zero and avoids the division.
  if (TextoTmv("EDICAOPRECO") != QLatin1String("N") && InteiroTmv("ACEITAPRECOZERO") != 1) {
    const Currency bruto = RatValor(cab, QStringLiteral("VALORBRUTOINTERNO"));
    Resultado = bruto == Currency()
                    ? Currency()
                    : ArredondaValorParametro(RatDecimais(),
                                              valor * CalculaValorTotalItem(itens).ToDouble() / bruto.ToDouble());
    return;
  }
  // Otherwise items are weighed by quantity: a 50% row on an item with 2 of 8 units gives 12.5.
  // The item's quantity is read after the sum, so this relies on SomaCampoDataSet leaving the
  // cursor on the located item.
  const Currency total = SomaCampoDataSet(itens, QStringLiteral("QUANTIDADE"));
  const double quantidade = itens->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat();
  Resultado =
      total == Currency() ? Currency() : ArredondaValorParametro(RatDecimais(), valor * quantidade / total.ToDouble());
}

// Adds the rows of all items into the header, one row per cost centre. Amounts are added as they
// are; percentages are first converted by PercentualRateioItem.
void TMovimentoServ::SomaRateioCCustoItens()
{
  TDataSet* rows = DataSet(mcTItmMovRatCCu);
  TDataSet* cab = DataSet(mcTMovRatCCu);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!rows || !rows->Active() || !cab || !cab->Active())
    return;
  QString coluna;
  TipoRateioTexto(FTmv, coluna);
  {
    const RatEstado estadoItens(itens, false);
    const RatEstado estadoRateio(rows, true);
    // Counted after the guard has lifted the item filter, so it covers the same rows as the loop
    // and i can recognise the last one.
    const int total = rows->RecordCount();
    int i = 1;
    Currency soma;
    for (rows->First(); !rows->Eof(); rows->Next()) {
      Currency valor;
      if (coluna != QLatin1String("PERCENTUAL"))
        valor = RatValor(rows, coluna);
      else {
        PercentualRateioItem(valor, rows, coluna);
        // The last row takes what is left of 100, so rounding cannot leave the total short. With
        // items of 100 and 200 in a gross of 300, each wholly on one row, the first gives 33.33
        // and the last 66.67.
        if (i == total)
          valor = Currency(100) - soma;
        ++i;
        soma += valor;
      }
      const QString codigo = RatTexto(rows, "CODCCUSTO");
      const QString historico = RatTexto(rows, "HISTORICO");
      // Items can share a cost centre, and adding it twice would raise an error, so a row already
      // present is increased instead: 30.00 and 20.00 become one row of 50.00.
      if (cab->Locate(QStringLiteral("CODCCUSTO"), codigo)) {
        if (!RatEditando(cab))
          cab->Edit();
        cab->FieldByName(coluna)->SetAsCurrency(RatValor(cab, coluna) + valor);
        // Histories of merged rows are joined with a space, and blank ones are ignored, so "A" and
        // "B" become "A B".
        if (!historico.trimmed().isEmpty()) {
          QString atual = RatTexto(cab, "HISTORICO");
          if (!atual.trimmed().isEmpty())
            atual += u' ';
          cab->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(atual + historico);
        }
        cab->Post();
      } else
        AdicionaRateioCCustoMov(codigo, historico, valor);
    }
  }
  FiltraDetalhesItem();
}

// Follows the same steps as the cost centre sum, without histories: the last percentage row takes
// the rest of 100, and departments shared by several items are merged.
void TMovimentoServ::SomaRateioDeptoItens()
{
  TDataSet* rows = DataSet(mcTItmMovRatDep);
  TDataSet* cab = DataSet(mcTMovRatDep);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!rows || !rows->Active() || !cab || !cab->Active())
    return;
  QString coluna;
  TipoRateioTexto(FTmv, coluna);
  {
    const RatEstado estadoItens(itens, false);
    const RatEstado estadoRateio(rows, true);
    const int total = rows->RecordCount();
    int i = 1;
    Currency soma;
    for (rows->First(); !rows->Eof(); rows->Next()) {
      Currency valor;
      if (coluna != QLatin1String("PERCENTUAL"))
        valor = RatValor(rows, coluna);
      else {
        PercentualRateioItem(valor, rows, coluna);
        if (i == total)
          valor = Currency(100) - soma;
        ++i;
        soma += valor;
      }
      const QString codigo = RatTexto(rows, "CODDEPARTAMENTO");
      if (cab->Locate(QStringLiteral("CODDEPARTAMENTO"), codigo)) {
        if (!RatEditando(cab))
          cab->Edit();
        cab->FieldByName(coluna)->SetAsCurrency(RatValor(cab, coluna) + valor);
        cab->Post();
      } else
        AdicionaRateioDeptoMov(codigo, QString(), valor);
    }
  }
  FiltraDetalhesItem();
}

// Fits the header amounts to the movement's net value. Called only for value apportionment, as it
// works on the VALOR column.
void TMovimentoServ::AjustaRateioCCustoValorLiquido()
{
  RatAjustaTotal(DataSet(mcTMovRatCCu), QStringLiteral("VALOR"), true,
                 RatValor(DataSet(mcTMov), QStringLiteral("VALORLIQUIDO")));
}

void TMovimentoServ::AjustaRateioDeptoValorLiquido()
{
  RatAjustaTotal(DataSet(mcTMovRatDep), QStringLiteral("VALOR"), true,
                 RatValor(DataSet(mcTMov), QStringLiteral("VALORLIQUIDO")));
}

namespace {

// The customer's default split over the header rows of one kind.
template <typename Adiciona> void RatPadraoCliente(const QString& Tabela, const char* Codigo, int CodColigada,
                                                   int CodColCfo, const QString& CodCfo, bool PorValor, Currency Total,
                                                   Adiciona&& AdicionaLinha)
{
  const auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM ") + Tabela +
                                  QStringLiteral(" (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND CODCFO=:FCFO AND "
                                                 "CODCOLCFO=:CODCOLCFO  "),
                              {CodColigada, CodCfo, CodColCfo});
  const int linhas = q->RecordCount();
  // The target is the movement total for values and 100 for percentages. The last row gets the
  // target less the earlier rows: three rows of 33.3333% over 10.00 give 3.33, 3.33 and 3.34 at
  // two decimals. A single row therefore takes the whole, whatever its stored percentage.
  const Currency inteiro = PorValor ? Total : Currency(100);
  int i = 1;
  Currency soma;
  for (q->First(); !q->Eof(); q->Next()) {
    const Currency percentual = RatValor(q.get(), QStringLiteral("PERCENTUAL"));
    const Currency valor =
        PorValor ? ArredondaValorParametro(RatDecimais(), percentual.ToDouble() * Total.ToDouble() / 100.0)
                 : percentual;
    AdicionaLinha(RatTexto(q.get(), Codigo), i == linhas ? inteiro - soma : valor);
    ++i;
    soma += valor;
  }
}

}  // namespace

// Adds the customer's default rows directly, without the VerificaTipoRateio check and without
// clearing first, so a cost centre already in the header raises the duplicate error.
void TMovimentoServ::RateioPadraoCCustoCliente(int CodColCfo, const QString& CodCfo, const QString& Historico,
                                               Currency Total)
{
  TDataSet* rat = DataSet(mcTMovRatCCu);
  RatPadraoCliente(QStringLiteral("FCFORATCCU"), "CODCCUSTO", GetCodColigada(), CodColCfo, CodCfo,
                   TextoTmv("TIPORATEIO") == QLatin1String("V"), Total, [&](const QString& Codigo, Currency Valor) {
                     AdicionaLinhaRateioCCusto(rat, Codigo, Historico, Valor);
                   });
}

void TMovimentoServ::RateioPadraoDeptoCliente(int CodColCfo, const QString& CodCfo, const QString& Historico,
                                              Currency Total)
{
  TDataSet* rat = DataSet(mcTMovRatDep);
  RatPadraoCliente(QStringLiteral("FCFORATDEP"), "CODDEPARTAMENTO", GetCodColigada(), CodColCfo, CodCfo,
                   TextoTmv("TIPORATEIO") == QLatin1String("V"), Total, [&](const QString& Codigo, Currency Valor) {
                     AdicionaLinhaRateioDepto(rat, Codigo, Historico, Valor);
                   });
}

// Tipo 1 asks about cost centres and 2 about departments; other values, like a closed dataset,
// answer false.
bool TMovimentoServ::TemRateioMov(int Tipo) const
{
  TDataSet* d = Tipo == 1 ? DataSet(mcTMovRatCCu) : Tipo == 2 ? DataSet(mcTMovRatDep) : nullptr;
  return d && d->Active() && !d->IsEmpty();
}

void TMovimentoServ::AjustaVisibilidadeRateio()
{
  // V shows only the amounts and P only the percentages; any other type hides both columns.
  const QString tipo = TextoTmv("TIPORATEIO");
  for (TMovContextoDataSet i : {mcTMovRatCCu, mcTMovRatDep, mcTItmMovRatCCu, mcTItmMovRatDep}) {
    TDataSet* d = DataSet(i);
    if (!d)
      continue;
    if (TField* f = d->FindField(QStringLiteral("VALOR")))
      f->Visible = tipo == QLatin1String("V");
    if (TField* f = d->FindField(QStringLiteral("PERCENTUAL")))
      f->Visible = tipo == QLatin1String("P");
  }
}

namespace {

// On success the cursor is left on the row found, so the Localiza methods move the dataset even
// though they are const. A missing or closed dataset gives the same error as a row that is not
// there.
void RatLocaliza(TDataSet* D, const QString& Campos, const QVariantList& Valores, const QString& Mensagem)
{
  if (!D || !D->Active() || !D->Locate(Campos, Valores))
    throw EExceptionMov(Mensagem);
}

// Item number zero stands for a header row and leaves the item out of the text. Movement 12, item
// 3 and cost centre 01 give "Rateio do movimento Id. 12 do Item 3 por centro de custo 01 não
// encontrado!".
QString RatNaoEncontrado(int IdMov, int NSeqItmMov, bool CCusto, const QString& Codigo)
{
  QString m = QStringLiteral("Rateio do movimento Id. %1").arg(IdMov);
  if (NSeqItmMov != 0)
    m += QStringLiteral(" do Item %1").arg(NSeqItmMov);
  m += CCusto ? QStringLiteral(" por centro de custo ") : QStringLiteral(" por departamento ");
  return m + Codigo + QStringLiteral(" não encontrado!");
}

}  // namespace

void TMovimentoServ::LocalizaRateioCCustoMov(int IdMov, const QString& CodCCusto) const
{
  RatLocaliza(DataSet(mcTMovRatCCu), QStringLiteral("IDMOV;CODCCUSTO"), {IdMov, CodCCusto},
              RatNaoEncontrado(IdMov, 0, true, CodCCusto));
}

// The branch is part of the key here, yet the error message names only the department.
void TMovimentoServ::LocalizaRateioDeptoMov(int IdMov, int CodFilial, const QString& CodDepartamento) const
{
  RatLocaliza(DataSet(mcTMovRatDep), QStringLiteral("IDMOV;CODFILIAL;CODDEPARTAMENTO"),
              {IdMov, CodFilial, CodDepartamento}, RatNaoEncontrado(IdMov, 0, false, CodDepartamento));
}

void TMovimentoServ::LocalizaRateioCCustoItem(int IdMov, int NSeqItmMov, const QString& CodCCusto) const
{
  RatLocaliza(DataSet(mcTItmMovRatCCu), QStringLiteral("IDMOV;NSEQITMMOV;CODCCUSTO"), {IdMov, NSeqItmMov, CodCCusto},
              RatNaoEncontrado(IdMov, NSeqItmMov, true, CodCCusto));
}

void TMovimentoServ::LocalizaRateioDeptoItem(int IdMov, int NSeqItmMov, int CodFilial,
                                             const QString& CodDepartamento) const
{
  RatLocaliza(DataSet(mcTItmMovRatDep), QStringLiteral("IDMOV;NSEQITMMOV;CODFILIAL;CODDEPARTAMENTO"),
              {IdMov, NSeqItmMov, CodFilial, CodDepartamento},
              RatNaoEncontrado(IdMov, NSeqItmMov, false, CodDepartamento));
}
