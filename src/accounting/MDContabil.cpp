/*
 * Generates and checks accounting lines on datasets that belong to the caller. Inicializa binds
 * them and puts its own handlers in front of theirs, so that new rows get defaults, posts are
 * checked and the apportionment follows its line; Finaliza puts the original handlers back. Events
 * and their items are read once per company and then narrowed by filters. Amounts are computed
 * from the current event item, and ConfereLancamentos compares both sides at the end.
 */
#include "MDContabil.h"
#include "MDContabParam.h"
#include "PEDadosApp.h"
#include "PEuMoeda.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <cmath>

namespace {

// Runs F with the dataset's controls disabled, enabling them again in all cases.
template <typename F> void ContabilSemControles(TDataSet* DataSet, F&& Funcao)
{
  // With no dataset there is nothing to disable, but the function still has to run.
  if (!DataSet) {
    Funcao();
    return;
  }
  DataSet->DisableControls();
  try {
    Funcao();
  } catch (...) {
    DataSet->EnableControls();
    throw;
  }
  DataSet->EnableControls();
}

}  // namespace

TContabil::TContabil(const QString& CamposOrigem, int CodColigada)
{
  // The value -1 selects the application's current company.
  FCodColigada = CodColigada == -1 ? PEDadosApp()->GetCodColigada() : CodColigada;
  FCamposOrigem = CamposOrigem.split(QLatin1Char(';'));
  for (QString& c : FCamposOrigem)
    c = c.trimmed();
  CampoValor = CampoOrigem(poValor);
}

TContabil::~TContabil()
{
  // the caller's datasets must not keep handlers of a generator that is gone
  if (FAninhamento > 0) {
    // Whatever the nesting depth was, setting it to 1 makes the single call below do the full
    // restore.
    FAninhamento = 1;
    TContabil::Finaliza();
  }
}

QString TContabil::CampoOrigem(int Posicao) const
{
  // Positions count from 1: with "A;B", position 2 gives "B" and position 3 gives an empty name,
  // which callers treat as absent.
  const QString c = Posicao >= 1 && Posicao <= FCamposOrigem.size() ? FCamposOrigem.at(Posicao - 1) : QString();
  if (Posicao == poSeqItem && c.isEmpty())
    return QStringLiteral("NSEQITMMOV");
  return c;
}

QString TContabil::CampoSeqItem() const { return CampoOrigem(poSeqItem); }

// The hint goes right after the table name in the queries below; on SQL Server it reads without
// shared locks, so uncommitted rows can be seen.
void TContabil::SQLNoLock(QString& Texto) { Texto = QStringLiteral(" (NOLOCK) "); }

Currency TContabil::Arredonda(Currency Valor) const { return Trunca ? TruncaPara(Valor, 2) : ArredondaPara(Valor, 2); }

bool TContabil::ValorAceito(Currency Valor) const
{
  if (Valor > Currency())
    return true;
  if (Valor < Currency())
    return false;
  // Zero passes only if the current event allows it; with no event loaded, or none matching the
  // filter, zero is refused.
  return FEvento && FEvento->Active() && !FEvento->IsEmpty() && Evento("PERMITEVALORZERO") == 1;
}

int TContabil::ProximoId(const QString& Campo) { return QXSAutoInc()->NextValue(Campo); }

bool TContabil::TestaOrigemConta57()
{
  const int o = FGerados->FieldByName(QStringLiteral("ORIGEMCONTA"))->AsInteger();
  return o == 5 || o == 7;
}

bool TContabil::TestaOrigemConta68()
{
  const int o = FGerados->FieldByName(QStringLiteral("ORIGEMCONTA"))->AsInteger();
  return o == 6 || o == 8;
}

// ---------------------------------------------------------------------------
// The event and its items: all of the company's, narrowed by filters.

void TContabil::AbreEvento()
{
  QString hint;
  SQLNoLock(hint);
  FEvento = std::make_unique<TQXSQuery>();
  PrepareSQLDataSet(FEvento.get(),
                    QStringLiteral("SELECT BUSCARFILIALEM, USAPERCENTUAL, PERMITEVALORZERO,        "
                                   "AGRUPARATEIOCONTABIL,FECHARCOMVALORCONTABIL, CODEVENTO,        BUSCARCCUSTOEM, "
                                   "USARPRIORIDADECCUSTO, USARPRIORIDADEFILIAL, CONSISTIRPERCENTUAISDEFAULT,        "
                                   "APLICARCCUSTOEM FROM TEVENTOSCONT") +
                        hint + QStringLiteral(" WHERE CODCOLIGADA = :CodColigada "),
                    {FCodColigada});
  // Opens on code 0 until FiltraFQEvc sets the wanted event, which then needs no new query.
  FEvento->SetFilter(QStringLiteral("CODEVENTO = 0"));
  FEvento->SetFiltered(true);
  FEvento->Open();
}

void TContabil::AbreItensEvento()
{
  QString hint;
  SQLNoLock(hint);
  FItens = std::make_unique<TQXSQuery>();
  // The order matters once FiltraFQItmEvC narrows the rows to one event: its items then come in
  // NUMEROINTERNO order.
  PrepareSQLDataSet(FItens.get(),
                    QStringLiteral("SELECT * FROM TITMEVC ") + hint +
                        QStringLiteral(" WHERE CODCOLIGADA = :CodColigada ORDER BY CODEVENTO, NUMEROINTERNO"),
                    {FCodColigada});
  FItens->SetFilter(QStringLiteral("CODEVENTO = 0"));
  FItens->SetFiltered(true);
  FItens->Open();
}

void TContabil::AbreFQEvC()
{
  if (!FEvento) {
    AbreEvento();
    return;
  }
  FEvento->Close();
  // The company is the query's only parameter, so closing, replacing item 0 and reopening is
  // enough to change company.
  FEvento->Params()->Items(0)->SetValue(FCodColigada);
  FEvento->Open();
}

void TContabil::AbreItensGerados()
{
  if (!FItens) {
    AbreItensEvento();
    return;
  }
  FItens->Close();
  FItens->Params()->Items(0)->SetValue(FCodColigada);
  FItens->Open();
}

void TContabil::FiltraFQEvc(int CodEvento)
{
  const QString f = QStringLiteral("CODEVENTO = %1").arg(CodEvento);
  if (FEvento->Filter() != f)
    FEvento->SetFilter(f);
  FEvento->SetFiltered(true);
  // An unchanged filter is not set again, so the cursor could still be on a later row from the
  // previous use.
  FEvento->First();
}

void TContabil::FiltraFQItmEvC(int CodEvento)
{
  const QString f = QStringLiteral("CODEVENTO = %1").arg(CodEvento);
  if (FItens->Filter() != f)
    FItens->SetFilter(f);
  FItens->SetFiltered(true);
  // As with the event, the items must restart at the first row even when the same event is asked
  // for twice.
  FItens->First();
}

int TContabil::Evento(const char* Campo) const { return FEvento->FieldByName(QString::fromLatin1(Campo))->AsInteger(); }

QVariant TContabil::Item(const char* Campo) const
{
  // A column that the table lacks yields an invalid variant instead of an exception, which
  // converts to 0 or an empty string in the callers.
  TField* f = FItens->FindField(QString::fromLatin1(Campo));
  return f ? f->Value() : QVariant();
}

QString TContabil::Incidencia() const { return Item("INCIDENCIA").toString().trimmed().toUpper(); }

TDataSet* TContabil::FonteIncidencia(const QString& Letra) const
{
  if (Letra == u"I")
    return FDS.Itens;
  if (Letra == u"M" || Letra == u"A")
    return FDS.Cabecalho;
  if (Letra == u"P")
    return FDS.Pagamentos;
  if (Letra == u"R")
    return FDS.RatCCustoMov;
  if (Letra == u"D")
    return FDS.RatDeptoMov;
  if (Letra == u"T")
    return FDS.T;
  if (Letra == u"B")
    return FDS.B;
  // Any other letter, and an empty incidence too, falls back to the entries dataset.
  return FDS.Lancamentos;
}

QVariant TContabil::ValorPosicao(TDataSet* DataSet, int Posicao) const
{
  const QString c = CampoOrigem(Posicao);
  // An unbound or closed dataset, an unnamed position, a missing field and a NULL all give the
  // same invalid variant, so callers need a single test.
  if (!DataSet || c.isEmpty() || !DataSet->Active())
    return QVariant();
  TField* f = DataSet->FindField(c);
  return f && !f->IsNull() ? f->Value() : QVariant();
}

Currency TContabil::ValorCabecalho() const
{
  TField* f = FDS.Cabecalho->FindField(CampoValor);
  const Currency v = f ? f->AsCurrency() : Currency();
  // The sign is dropped: a header value of -150.00 counts as 150.00.
  return v < Currency() ? -v : v;
}

Currency TContabil::Converte(Currency Valor) const { return ConverteParaMoedaNacional(Moeda, DataContabil, Valor); }

double TContabil::GetPercentualItem(TDataSet* DataSet)
{
  TField* f = DataSet ? DataSet->FindField(QStringLiteral("PERCENTUAL")) : nullptr;
  return f ? f->AsFloat() : 0.0;
}

double TContabil::GetPercentualRateio(TDataSet* DataSet)
{
  if (DataSet) {
    // The percentage is looked for in three places: the row's own PERCENTUAL, then its VALOR as a
    // share of FValorBase, then the event item. A row with VALOR 25.00 on a base of 200.00 gives
    // 12.5. A base of zero or less skips the second step, which avoids dividing by zero.
    if (TField* p = DataSet->FindField(QStringLiteral("PERCENTUAL")); p && !p->IsNull())
      return p->AsFloat();
    if (TField* v = DataSet->FindField(QStringLiteral("VALOR")); v && !v->IsNull() && FValorBase > Currency())
      return v->AsCurrency().ToDouble() * 100.0 / FValorBase.ToDouble();
  }
  return Item("PERCENTUAL").toDouble();
}

Currency TContabil::CalculaValorLancamento(bool Fecha, int Tipo, TDataSet* DataSet, Currency Valor)
{
  // A reference, so the addition below goes straight into the running total of the chosen side;
  // Tipo 1 is debit and any other value is credit.
  Currency& total = Tipo == 1 ? FTotalDebito : FTotalCredito;
  // The closing line takes what is left of the converted header value, which absorbs rounding
  // differences. With a header of 100.00 and two lines of 33.33 already added, it gets 33.34.
  if (Fecha)
    return Converte(ValorCabecalho()) - total;
  // Must be set before GetPercentualRateio, which divides by it. It stays unconverted, while the
  // conversion is applied to the amount below.
  FValorBase = Valor;
  const double p = GetPercentualRateio(DataSet);
  // The percentage is applied to the converted value and only the result is rounded: 12.5 percent
  // of 80.00 gives 10.00.
  const Currency v = Arredonda(Currency(p / 100.0 * Converte(Valor).ToDouble()));
  total += v;
  return v;
}

bool TContabil::ContaExigeRateio(const QVariant& CodColConta, const QString& CodConta) const
{
  QString hint;
  SQLNoLock(hint);
  // An account without a company of its own is looked up in the generator's company.
  const int col = CodColConta.isNull() || !CodColConta.isValid() ? FCodColigada : CodColConta.toInt();
  // An account that is not found gives an empty text and so counts as not requiring apportionment.
  return ExecSQLValor(QStringLiteral("SELECT RATEIO FROM CCONTA ") + hint +
                          QStringLiteral(" WHERE CODCOLIGADA=:CodColigada AND CODCONTA = :CodConta"),
                      {col, CodConta}, QVariant())
             .toString()
             .trimmed() == u"1";
}

// ---------------------------------------------------------------------------
// Binding and the interception of the result datasets.

void TContabil::Inicializa(bool Lado, int CodColigada, const TDataSetsContabil& D)
{
  FCodColigada = CodColigada == -1 ? PEDadosApp()->GetCodColigada() : CodColigada;
  // Only the outermost call binds datasets. A nested call merely raises the depth, so the datasets
  // it passes are ignored until the matching Finaliza calls have brought the depth back to 0.
  if (FAninhamento == 0) {
    FDS = TDataSetsContabil();
    FDS.Cabecalho = D.Cabecalho;
    FDS.Itens = D.Itens;
    FDS.Lancamentos = D.Lancamentos;
    FDS.Debito = D.Debito;
    FDS.Credito = D.Credito;
    FDS.RateioDebito = D.RateioDebito;
    // Without a credit apportionment dataset, both sides share the debit one.
    FDS.RateioCredito = D.RateioCredito ? D.RateioCredito : D.RateioDebito;
    if (FDS.Debito)
      Intercepta(FDS.Debito, false, FSalvoDebito);
    if (FDS.Credito) {
      // A dataset shared by both sides is intercepted once and its saved handlers are copied.
      // Intercepting it again would save the generator's own handlers as the originals, and
      // ChamaSalvo would then call itself without end.
      if (FDS.Credito == FDS.Debito)
        FSalvoCredito = FSalvoDebito;
      else
        Intercepta(FDS.Credito, false, FSalvoCredito);
    }
    if (FDS.RateioDebito)
      Intercepta(FDS.RateioDebito, true, FSalvoRatDebito);
    if (FDS.RateioCredito) {
      if (FDS.RateioCredito == FDS.RateioDebito)
        FSalvoRatCredito = FSalvoRatDebito;
      else
        Intercepta(FDS.RateioCredito, true, FSalvoRatCredito);
    }
    // Events and items already loaded may belong to another company, so they are read again with
    // the current one.
    if (FEvento && FEvento->Active())
      AbreFQEvC();
    if (FItens && FItens->Active())
      AbreItensGerados();
    FDS.RatCCustoMov = D.RatCCustoMov;
    FDS.RatDeptoMov = D.RatDeptoMov;
    FDS.RatCCustoItm = D.RatCCustoItm;
    FDS.RatDeptoItm = D.RatDeptoItm;
    FDS.Pagamentos = D.Pagamentos;
    FDS.T = D.T;
    FDS.B = D.B;
    LadoCliente = Lado;
  }
  ++FAninhamento;
}

void TContabil::Finaliza()
{
  if (FAninhamento == 1) {
    // A shared dataset has two equal records, so it is restored through the debit one alone.
    const bool creditoProprio = FSalvoCredito.DataSet && FSalvoCredito.DataSet != FSalvoDebito.DataSet;
    const bool ratCreditoProprio = FSalvoRatCredito.DataSet && FSalvoRatCredito.DataSet != FSalvoRatDebito.DataSet;
    Restaura(FSalvoDebito);
    if (creditoProprio)
      Restaura(FSalvoCredito);
    Restaura(FSalvoRatDebito);
    if (ratCreditoProprio)
      Restaura(FSalvoRatCredito);
    // Dropping the records and the bindings leaves no pointer to the caller's datasets after the
    // outermost Finaliza.
    FSalvoDebito = FSalvoCredito = FSalvoRatDebito = FSalvoRatCredito = TEventos();
    FDS = TDataSetsContabil();
  }
  // A surplus call leaves the depth at 0 instead of making it negative.
  if (FAninhamento >= 1)
    --FAninhamento;
}

void TContabil::Intercepta(TDataSet* D, bool Rateio, TEventos& S)
{
  // The originals must be saved before the assignments below overwrite them.
  S.DataSet = D;
  S.AfterScroll = D->AfterScroll;
  S.BeforeDelete = D->BeforeDelete;
  S.BeforeEdit = D->BeforeEdit;
  S.BeforeInsert = D->BeforeInsert;
  S.AfterPost = D->AfterPost;
  S.BeforePost = D->BeforePost;
  S.OnNewRecord = D->OnNewRecord;
  D->BeforeDelete = [this, Rateio](TDataSet* DS) {
    // The caller's handler runs first, so if it raises to refuse the deletion, the apportionment
    // rows are still untouched.
    ChamaSalvo(DS, Rateio, &TEventos::BeforeDelete);
    if (!Rateio)
      ApagaRateiosDaLinha(DS);
  };
  D->BeforeEdit = [this, Rateio](TDataSet* DS) { ChamaSalvo(DS, Rateio, &TEventos::BeforeEdit); };
  D->BeforeInsert = [this, Rateio](TDataSet* DS) { ChamaSalvo(DS, Rateio, &TEventos::BeforeInsert); };
  D->BeforePost = [this, Rateio](TDataSet* DS) {
    // Values that the caller's handler fills in are already there when the checks run.
    ChamaSalvo(DS, Rateio, &TEventos::BeforePost);
    Rateio ? RateioBeforePost(DS) : LinhaBeforePost(DS);
  };
  D->OnNewRecord = [this, Rateio](TDataSet* DS) {
    // The defaults come after the caller's handler; a line ID that it has set is kept by
    // LinhaNewRecord.
    ChamaSalvo(DS, Rateio, &TEventos::OnNewRecord);
    Rateio ? RateioNewRecord(DS) : LinhaNewRecord(DS);
  };
  if (!Rateio) {
    D->AfterScroll = [this](TDataSet* DS) {
      ChamaSalvo(DS, false, &TEventos::AfterScroll);
      // Moving to another line refilters the apportionment, so its dataset shows the rows of the
      // current line.
      if (TDataSet* r = RateioDoLado(DS))
        FiltraRateio(DS, r);
    };
    D->AfterPost = [this](TDataSet* DS) { ChamaSalvo(DS, false, &TEventos::AfterPost); };
  } else if (TField* v = D->FindField(QStringLiteral("VALOR"))) {
    // Apportionment rows also have the validation of VALOR wrapped; the wrapper looks up the saved
    // handler for the row's side at each call.
    S.Valor = v;
    S.ValorValidate = v->OnValidate;
    v->OnValidate = [this, D](TField* F) {
      if (const TEventos* s = SalvoDoLado(D, true); s && s->ValorValidate)
        s->ValorValidate(F);
    };
  }
}

void TContabil::Restaura(TEventos& S)
{
  TDataSet* D = S.DataSet;
  if (!D)
    return;
  D->AfterScroll = S.AfterScroll;
  D->BeforeDelete = S.BeforeDelete;
  D->BeforeEdit = S.BeforeEdit;
  D->BeforeInsert = S.BeforeInsert;
  D->AfterPost = S.AfterPost;
  D->BeforePost = S.BeforePost;
  D->OnNewRecord = S.OnNewRecord;
  // Valor is set only for apportionment datasets that have a VALOR field.
  if (S.Valor)
    S.Valor->OnValidate = S.ValorValidate;
}

const TContabil::TEventos* TContabil::SalvoDoLado(TDataSet* DataSet, bool Rateio) const
{
  const TEventos& deb = Rateio ? FSalvoRatDebito : FSalvoDebito;
  const TEventos& cre = Rateio ? FSalvoRatCredito : FSalvoCredito;
  // With separate datasets the pointer alone tells the side, and a dataset of neither side gives
  // null.
  if (deb.DataSet != cre.DataSet) {
    if (DataSet == deb.DataSet)
      return &deb;
    if (DataSet == cre.DataSet)
      return &cre;
    return nullptr;
  }
  // one dataset for both sides: the row's side
  TField* tipo = DataSet->FindField(QStringLiteral("TIPO"));
  // A missing TIPO counts as credit; this does no harm here, since both records of a shared
  // dataset hold the same handlers.
  return tipo && tipo->AsInteger() == 1 ? &deb : &cre;
}

void TContabil::ChamaSalvo(TDataSet* DataSet, bool Rateio, TDataSetNotifyEvent TEventos::*Evento)
{
  // An event for which the caller had no handler is skipped, because calling an empty function
  // would throw.
  if (const TEventos* s = SalvoDoLado(DataSet, Rateio); s && s->*Evento)
    (s->*Evento)(DataSet);
}

TDataSet* TContabil::RateioDoLado(TDataSet* Linhas) const
{
  // The pointer decides only when the two sides differ; for a shared dataset the TIPO of the
  // current row does, with 1 for debit.
  if (Linhas == FDS.Debito && Linhas != FDS.Credito)
    return FDS.RateioDebito;
  if (Linhas == FDS.Credito && Linhas != FDS.Debito)
    return FDS.RateioCredito;
  TField* tipo = Linhas->FindField(QStringLiteral("TIPO"));
  return tipo && tipo->AsInteger() == 1 ? FDS.RateioDebito : FDS.RateioCredito;
}

void TContabil::FiltraRateio(TDataSet* Linhas, TDataSet* Rateio)
{
  TField* id = Linhas->FindField(CampoIdLinha());
  // An empty line dataset or a line without an ID has no key to filter by, so the present filter
  // is left alone.
  if (!Rateio || !id || Linhas->IsEmpty() || id->IsNull())
    return;
  // For a line with ID 42 the filter is the ID field's name followed by " = 42".
  const QString f = CampoIdLinha() + QStringLiteral(" = ") + id->AsString();
  if (Rateio->Filter() != f)
    Rateio->SetFilter(f);
  if (!Rateio->Filtered())
    Rateio->SetFiltered(true);
}

void TContabil::ApagaRateiosDaLinha(TDataSet* Linhas)
{
  TDataSet* r = RateioDoLado(Linhas);
  if (!r || !r->Active())
    return;
  FiltraRateio(Linhas, r);
  // Without an active filter the loop below would delete the apportionment of every line.
  if (!r->Filtered())
    return;
  // Each deletion shrinks the filtered set, so the loop goes back to the first row until none is
  // left instead of stepping with Next.
  while (!r->IsEmpty()) {
    r->First();
    r->Delete();
  }
}

void TContabil::LinhaNewRecord(TDataSet* D)
{
  // The fields are looked up one by one and skipped when absent, so result datasets with fewer
  // columns work too.
  if (TField* f = D->FindField(QStringLiteral("CODCOLIGADA")))
    f->SetAsInteger(FCodColigada);
  // A number is drawn only for a row without an ID, and not during a reinsertion, where the row's
  // ID is not to be replaced.
  if (TField* id = D->FindField(CampoIdLinha()); id && id->IsNull() && !FReinserindo)
    id->SetAsInteger(ProximoId(id->FieldName));
  if (TField* doc = D->FindField(CampoIdDocumento()))
    doc->SetValue(ValorPosicao(FDS.Cabecalho, poIdDocumento));
  if (TField* tipo = D->FindField(QStringLiteral("TIPO")))
    tipo->SetAsInteger(D == FDS.Debito ? 1 : 2);
  // The branch starts as that of the header and becomes NULL when the header has none, which
  // LinhaBeforePost refuses unless it is filled in later.
  if (TField* fil = D->FindField(QStringLiteral("CODFILIAL")))
    fil->SetValue(ValorPosicao(FDS.Cabecalho, poFilial));
  if (TField* ativo = D->FindField(QStringLiteral("ATIVO")))
    ativo->SetAsInteger(1);
}

void TContabil::LinhaBeforePost(TDataSet* D)
{
  TField* conta = D->FindField(QStringLiteral("CODCONTA"));
  // Raising here, before the post, keeps the incomplete row out of the dataset.
  if (!conta || conta->AsString().trimmed().isEmpty())
    throw Exception(QStringLiteral("Nenhuma conta contábil informada!"));
  TField* filial = D->FindField(QStringLiteral("CODFILIAL"));
  if (!filial || filial->IsNull())
    throw Exception(QStringLiteral("Nenhuma filial informada!"));
  // Despite the wording of the message, zero is accepted when the event has PERMITEVALORZERO 1.
  if (!ValorAceito(D->FieldByName(QStringLiteral("VALOR"))->AsCurrency()))
    throw Exception(QStringLiteral("Valor do lançamento contábil deve ser maior que zero!"));
}

void TContabil::RateioNewRecord(TDataSet* D)
{
  if (TField* f = D->FindField(QStringLiteral("CODCOLIGADA")))
    f->SetAsInteger(FCodColigada);
  if (TField* doc = D->FindField(CampoIdDocumento()))
    doc->SetValue(ValorPosicao(FDS.Cabecalho, poIdDocumento));
}

void TContabil::RateioBeforePost(TDataSet* D)
{
  TField* conta = D->FindField(QStringLiteral("CODCONTAGER"));
  if (!conta || conta->AsString().trimmed().isEmpty())
    throw Exception(QStringLiteral("Nenhuma conta contábil de rateio informada!"));
  // Apportionment rows follow the same rule for zero as the lines.
  if (!ValorAceito(D->FieldByName(QStringLiteral("VALOR"))->AsCurrency()))
    throw Exception(QStringLiteral("Valor do rateio contábil deve ser maior que zero!"));
}

// ---------------------------------------------------------------------------
// The check of a set of generated lines.

int TContabil::ConfereLancamentos()
{
  // Returns 1 when both sides have lines and 2 when a side is unbound, closed or empty; every
  // mismatch raises. An empty side adds 0, so 2 is returned only if the other side also totals 0
  // after rounding.
  const TRegParams& par = ParametrosContabeis();
  Currency somas[2];
  bool vazio = false;
  TDataSet* lados[2] = {FDS.Debito, FDS.Credito};
  for (int l = 0; l < 2; ++l) {
    TDataSet* linhas = lados[l];
    if (!linhas || !linhas->Active() || linhas->IsEmpty()) {
      vazio = true;
      continue;
    }
    TDataSet* rateio = l == 0 ? FDS.RateioDebito : FDS.RateioCredito;
    // The walk moves the cursors of the caller's datasets; the controls are enabled again even
    // when a check raises.
    ContabilSemControles(linhas, [&] {
      for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        // When one dataset holds both sides it is walked twice, and each pass skips the other
        // side's rows: the first keeps TIPO 1, the second TIPO 2.
        if (linhas->FindField(QStringLiteral("TIPO")) && linhas == FDS.Credito && FDS.Credito == FDS.Debito &&
            linhas->FieldByName(QStringLiteral("TIPO"))->AsInteger() != l + 1)
          continue;
        const QString conta = linhas->FieldByName(QStringLiteral("CODCONTA"))->AsString();
        TField* cc = linhas->FindField(QStringLiteral("CODCCUSTO"));
        if (par.UsaCentroCusto && par.CentroCustoObrigatorio && (!cc || cc->AsString().trimmed().isEmpty()))
          throw Exception(QStringLiteral("Centro de custo obrigatório para conta ") + conta +
                          QStringLiteral(" não informado!"));
        // Plugins can add their own cost centre check for each line; without a plugin manager or
        // command list the step is skipped.
        if (TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr)
          comandos->Execute(QStringLiteral("ccOnConsisteCCustoContabil"), false, linhas);
        if (EhPortugal() && par.FilialDoDocumento &&
            linhas->FieldByName(QStringLiteral("CODFILIAL"))->Value() != ValorPosicao(FDS.Cabecalho, poFilial))
          throw Exception(QStringLiteral("A filial do lançamento contábil deve ser igual a filial do movimento."));
        const Currency valor = linhas->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
        somas[l] += valor;
        TField* col = linhas->FindField(QStringLiteral("CODCOLCONTA"));
        // Only accounts marked for apportionment are summed, so rows under other accounts are not
        // compared.
        if (rateio && ContaExigeRateio(col ? col->Value() : QVariant(), conta)) {
          FiltraRateio(linhas, rateio);
          Currency soma;
          for (rateio->First(); !rateio->Eof(); rateio->Next())
            soma += rateio->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
          // The comparison is exact: a line of 100.00 passes with rows of 60.00 and 40.00, but not
          // with 60.00 and 39.99.
          if (soma != valor)
            throw Exception(
                (l == 0 ? QStringLiteral("Rateio para conta débito ") : QStringLiteral("Rateio para conta crédito ")) +
                conta + QStringLiteral(" não confere!"));
        }
      }
    });
  }
  // The totals are rounded before they are compared, so differences below the second decimal that
  // rounding removes do not raise.
  if (Arredonda(somas[0]) != Arredonda(somas[1]))
    throw Exception(QStringLiteral("Totais de débito e crédito não estão conferindo !"));
  return vazio ? 2 : 1;
}
