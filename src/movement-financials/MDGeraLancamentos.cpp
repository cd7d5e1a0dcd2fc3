/*
 * Turns the instalments of a movement into financial entries and, where asked, one invoice entry,
 * then saves them as one unit. The generating methods fill rows in the buffer of a TInsLan, with
 * values taken from the movement header, the movement type's parameters, the payment data and the
 * financial parameters. GeraFatura has to come before the instalments that belong to its invoice,
 * because they read the GerouFatura and IdFat it leaves. GravaLancamentos then writes the invoice
 * row, the buffered entries and the payment links, and a failure undoes them together. Columns,
 * texts and parameters already looked up are kept in members and tested again when their source
 * changes.
 */
#include "FiltroUsuario.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDGeraFinanceiro.h"
#include "MDParametros.h"
#include "MDuServicosFinanceiroMov.h"
#include "MDuUtil.h"
#include "PEmLan.h"
#include "PEuCheque.h"
#include "PEuFormatos.h"
#include "PEuInsLan.h"
#include "PEuLancamento.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuRelacoes.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtCore/QScopedValueRollback>
#include <cmath>

namespace {

// The type's parameters the entries read, each found by name once per type.
namespace tipolan {
const TNomeCampoTMV ASSOCIASEGNUMLAN{QStringLiteral("ASSOCIASEGNUMLAN")};
const TNomeCampoTMV BUSCARCAIXALAN{QStringLiteral("BUSCARCAIXALAN")};
const TNomeCampoTMV CADASTRACHEQLAN{QStringLiteral("CADASTRACHEQLAN")};
const TNomeCampoTMV CAPITALMENSALLAN{QStringLiteral("CAPITALMENSALLAN")};
const TNomeCampoTMV CODCOLCXA{QStringLiteral("CODCOLCXA")};
const TNomeCampoTMV CODCXALAN{QStringLiteral("CODCXALAN")};
const TNomeCampoTMV CODFRMVALORIRLAN{QStringLiteral("CODFRMVALORIRLAN")};
const TNomeCampoTMV CODINDEXADORLAN{QStringLiteral("CODINDEXADORLAN")};
const TNomeCampoTMV CODMOEDALAN{QStringLiteral("CODMOEDALAN")};
const TNomeCampoTMV CODTDOLANNF{QStringLiteral("CODTDOLANNF")};
const TNomeCampoTMV CONTABILLAN{QStringLiteral("CONTABILLAN")};
const TNomeCampoTMV COPIAVENDEDORFAT{QStringLiteral("COPIAVENDEDORFAT")};
const TNomeCampoTMV DATABASEVENCLAN{QStringLiteral("DATABASEVENCLAN")};
const TNomeCampoTMV DATAEMISSAOLAN{QStringLiteral("DATAEMISSAOLAN")};
const TNomeCampoTMV DATAPREVISAOLAN{QStringLiteral("DATAPREVISAOLAN")};
const TNomeCampoTMV EMITECUPOMFISCAL{QStringLiteral("EMITECUPOMFISCAL")};
const TNomeCampoTMV GERARLCTCARTAO{QStringLiteral("GERARLCTCARTAO")};
const TNomeCampoTMV HISTORICOLAN{QStringLiteral("HISTORICOLAN")};
const TNomeCampoTMV NUMERACAOLAN{QStringLiteral("NUMERACAOLAN")};
const TNomeCampoTMV PAGOURECLAN{QStringLiteral("PAGOURECLAN")};
const TNomeCampoTMV PERCENTDESCLAN{QStringLiteral("PERCENTDESCLAN")};
const TNomeCampoTMV PERCENTJUROSLAN{QStringLiteral("PERCENTJUROSLAN")};
const TNomeCampoTMV TIPODOCGERADO{QStringLiteral("TIPODOCGERADO")};
const TNomeCampoTMV TIPOHISTORICO{QStringLiteral("TIPOHISTORICO")};
const TNomeCampoTMV USARADIANTAMENTO{QStringLiteral("USARADIANTAMENTO")};
const TNomeCampoTMV USARMOEDAMOV{QStringLiteral("USARMOEDAMOV")};
// Indexed from zero while the names count from one: optional value 3 is ruled by entry 2,
// USAFRMVALOROP3LAN.
const TNomeCampoTMV USAFRMVALOROPLAN[8] = {
    TNomeCampoTMV(QStringLiteral("USAFRMVALOROP1LAN")), TNomeCampoTMV(QStringLiteral("USAFRMVALOROP2LAN")),
    TNomeCampoTMV(QStringLiteral("USAFRMVALOROP3LAN")), TNomeCampoTMV(QStringLiteral("USAFRMVALOROP4LAN")),
    TNomeCampoTMV(QStringLiteral("USAFRMVALOROP5LAN")), TNomeCampoTMV(QStringLiteral("USAFRMVALOROP6LAN")),
    TNomeCampoTMV(QStringLiteral("USAFRMVALOROP7LAN")), TNomeCampoTMV(QStringLiteral("USAFRMVALOROP8LAN"))};
const TNomeCampoTMV EDICAOVEN[4] = {TNomeCampoTMV(QStringLiteral("EDICAOVEN1")),
                                    TNomeCampoTMV(QStringLiteral("EDICAOVEN2")),
                                    TNomeCampoTMV(QStringLiteral("EDICAOVEN3")),
                                    TNomeCampoTMV(QStringLiteral("EDICAOVEN4"))};
const TNomeCampoTMV DATALAN[3] = {TNomeCampoTMV(QStringLiteral("DATA1LAN")), TNomeCampoTMV(QStringLiteral("DATA2LAN")),
                                  TNomeCampoTMV(QStringLiteral("DATA3LAN"))};
}  // namespace tipolan

// Gives null when the type lacks the parameter. The readers below turn that into a neutral value:
// empty text, zero, a blank character or "is null".
const TTMVItem* GlCampo(const TTMV* Tmv, const TNomeCampoTMV& Nome) { return Tmv->ProcuraCampo(Nome); }
QString GlTmvTexto(const TTMV* Tmv, const TNomeCampoTMV& Nome)
{
  const TTMVItem* c = GlCampo(Tmv, Nome);
  return c ? c->GetAsString() : QString();
}
int GlTmvInteiro(const TTMV* Tmv, const TNomeCampoTMV& Nome)
{
  const TTMVItem* c = GlCampo(Tmv, Nome);
  return c ? c->GetAsVariant().toInt() : 0;
}
// Gives the first non-blank character in upper case, so " open" gives O. A missing or blank
// parameter gives a space, which matches none of the letter codes tested in this code.
QChar GlTmvChar(const TTMV* Tmv, const TNomeCampoTMV& Nome)
{
  const QString t = GlTmvTexto(Tmv, Nome).trimmed();
  return t.isEmpty() ? QChar(u' ') : t.at(0).toUpper();
}
bool GlTmvPreenchido(const TTMV* Tmv, const TNomeCampoTMV& Nome) { return !GlTmvTexto(Tmv, Nome).trimmed().isEmpty(); }
// A missing parameter counts as null, but a stored zero does not. PreencheLancamento relies on
// that difference: a zero rate in the type still wins over the payment condition's rate.
bool GlTmvNulo(const TTMV* Tmv, const TNomeCampoTMV& Nome)
{
  const TTMVItem* c = GlCampo(Tmv, Nome);
  return !c || c->Nulo();
}
double GlTmvNumero(const TTMV* Tmv, const TNomeCampoTMV& Nome)
{
  const TTMVItem* c = GlCampo(Tmv, Nome);
  return c ? c->GetAsVariant().toDouble() : 0;
}

TField* GlCampoDs(TDataSet* D, const char* Nome) { return D ? D->FindFieldLatin1(Nome) : nullptr; }
bool GlNulo(TDataSet* D, const char* Nome)
{
  const TField* f = GlCampoDs(D, Nome);
  return !f || f->IsNull();
}
// Absent and null fields both come back as a null variant. The methods that give values to an
// entry skip nulls, so a header without the field leaves the entry's own value in place.
QVariant GlValorDs(TDataSet* D, const char* Nome)
{
  const TField* f = GlCampoDs(D, Nome);
  return f && !f->IsNull() ? f->Value() : QVariant();
}
QString GlTextoDs(TDataSet* D, const char* Nome)
{
  const TField* f = GlCampoDs(D, Nome);
  return f ? f->AsString() : QString();
}
Currency GlMoedaDs(TDataSet* D, const char* Nome)
{
  const TField* f = GlCampoDs(D, Nome);
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}
QDate GlDataDs(TDataSet* D, const char* Nome)
{
  const TField* f = GlCampoDs(D, Nome);
  return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}
// Gives the date as a date-time at midnight. An invalid date becomes a null variant, which the
// callers treat as "not given" instead of writing an empty date.
QVariant GlData(const QDate& D)
{
  if (!D.isValid())
    return QVariant();
  // the same few dates come again for each entry: each date's value is made once
  thread_local QHash<qint64, QVariant> feitas;
  const qint64 dia = D.toJulianDay();
  if (const auto it = feitas.constFind(dia); it != feitas.cend())
    return *it;
  // Emptying the table at 256 dates bounds its size in a long-lived thread. Being thread_local, it
  // needs no lock.
  if (feitas.size() >= 256)
    feitas.clear();
  return *feitas.insert(dia, QVariant(QDateTime(D, QTime(0, 0))));
}

// The financial parameter of an ID as a variant (bool, int, text or number).
QVariant GlParam(int Id)
{
  const TParametroPecuno* p = ParametroPecuno(Id);
  return p ? ValorCampoPecuno(*ParametrosPecuno(), *p) : QVariant();
}
// A boolean parameter is taken as it is; other types are on when they convert to a nonzero
// integer. The text "1" is on, while "0", text that is no number and an unknown ID are off.
bool GlParamLigado(int Id)
{
  const QVariant v = GlParam(Id);
  return v.typeId() == QMetaType::Bool ? v.toBool() : v.toInt() != 0;
}

int GlColigada() { return QXSApplication()->GetCodColigada(); }

}  // namespace

namespace financeiromov {

// The names come from expanding the column list, and the assertion compares only the count with
// the enum, so the order of the two must agree. C must be a real column: Quantas would index past
// the end.
const char* NomeColunaLan(TColunaLan C)
{
#define QX_NOME_COLUNA_LANCAMENTO(N) #N,
  static const char* const nomes[] = {QX_COLUNAS_LANCAMENTO(QX_NOME_COLUNA_LANCAMENTO)};
#undef QX_NOME_COLUNA_LANCAMENTO
  static_assert(std::size(nomes) == size_t(TColunaLan::Quantas));
  return nomes[size_t(C)];
}

namespace {

// The place of a column read back in the values given, -1 for the others.
int PosicaoValorDado(TColunaLan C)
{
  switch (C) {
  case TColunaLan::HISTORICO: return 0;
  case TColunaLan::CODMOEVALORORIGINAL: return 1;
  case TColunaLan::VALORDESCONTO: return 2;
  case TColunaLan::JUROSDIA: return 3;
  case TColunaLan::CAPMENSAL: return 4;
  default: return -1;
  }
}

}  // namespace

// Two checks at different rates keep this cheap. The column table is validated once per
// FGeracaoLan and emptied only if a dataset or its field set changed; the read-only flag is read
// again in each generation. The result is a reference into FColunasLan, so a later reset of that
// table changes what it shows.
const TFinanceiro::TColunaGerada& TFinanceiro::ColunaGerada(TColunaLan Campo)
{
  TInsLan* ins = InsLan();
  const TDataSet* q = ins->Modulo()->qLan;
  // the columns found again when the module's dataset, its fields or the buffer are others, as
  // each generation finds them
  if (FColunasLanConferidas != FGeracaoLan) {
    const TDataSet* buffer = ins->CacheLancamentos();
    const quint64 geracao = q ? q->Fields()->Generation() : 0;
    const quint64 geracaoBuffer = buffer ? buffer->Fields()->Generation() : 0;
    // Comparing the dataset pointers is not enough, since the same dataset can rebuild its fields.
    // The Generation of the fields catches that, and without it a kept TField pointer could refer
    // to a destroyed field.
    if (q != FColunasLanDe || geracao != FColunasLanGeracao || buffer != FColunasLanBuffer ||
        geracaoBuffer != FColunasLanGeracaoBuffer) {
      FColunasLan.fill(TColunaGerada());
      FColunasLanDe = q;
      FColunasLanGeracao = geracao;
      FColunasLanBuffer = buffer;
      FColunasLanGeracaoBuffer = geracaoBuffer;
    }
    FColunasLanConferidas = FGeracaoLan;
  }
  TColunaGerada& c = FColunasLan[size_t(Campo)];
  // Achada records that the search was made, not that it succeeded. A column the buffer lacks
  // keeps a null Coluna and is not searched for again with each entry.
  if (!c.Achada) {
    c.Coluna = ins->ColunaLancamento(QString::fromLatin1(NomeColunaLan(Campo)));
    c.Achada = true;
  }
  // whether the module keeps it read-only, once per generation, from its field as the module's
  // fields are then
  if (c.Geracao != FGeracaoLan) {
    const quint64 campos = q ? q->Fields()->Generation() : 0;
    // The field pointer is looked up again only when the module's field set changed. Its ReadOnly
    // flag is read anew in each generation, because it can change while the field stays the same.
    if (!c.ModuloAchado || c.GeracaoModulo != campos) {
      c.Modulo = q ? q->FindFieldLatin1(NomeColunaLan(Campo)) : nullptr;
      c.GeracaoModulo = campos;
      c.ModuloAchado = true;
    }
    c.SoLeitura = c.Modulo && c.Modulo->ReadOnly;
    c.Geracao = FGeracaoLan;
  }
  return c;
}

// Both giving methods end here, and no read-only test is made at this point. For the columns read
// back, the first value stays: a discount given as 10 and then overwritten with 6 leaves 6 in the
// row, but 10 for ValorDado.
void TFinanceiro::Atribui(TColunaLan Campo, const TColunaGerada& Coluna, const QVariant& Valor)
{
  // by the buffer's column where it has one; a name it lacks is refused by the insertion
  if (Coluna.Coluna)
    InsLan()->EscreveValorColuna(Coluna.Coluna, Valor);
  else
    InsLan()->AtribuiValor(QString::fromLatin1(NomeColunaLan(Campo)), Valor);
  // the first value of a column read back
  if (const int p = PosicaoValorDado(Campo); p >= 0 && FValoresDados[size_t(p)].isNull())
    FValoresDados[size_t(p)] = Valor;
}

// The ordinary way to give a value, used for all that PreencheLancamento fills in. It respects the
// module's read-only columns, unlike AtribuiColunaLancamento.
void TFinanceiro::AtribuiLancamento(TColunaLan Campo, const QVariant& Valor)
{
  // a null value is not given; a column the company's financial parameters do not use stays as
  // the entry module has it
  if (Valor.isNull())
    return;
  const TColunaGerada& c = ColunaGerada(Campo);
  if (!c.SoLeitura)
    Atribui(Campo, c, Valor);
}

// Writes even to columns the module keeps read-only; only nulls are skipped. It serves values such
// as IDMOV and IDFAT, which tie the entry to the movement and its invoice whatever the parameters
// say.
void TFinanceiro::AtribuiColunaLancamento(TColunaLan Campo, const QVariant& Valor)
{
  if (!Valor.isNull())
    Atribui(Campo, ColunaGerada(Campo), Valor);
}

// Answers with the value as it was given, not as the buffer may hold it now. It is null for a
// column that was skipped as read-only or that has no place in FValoresDados.
QVariant TFinanceiro::ValorDado(TColunaLan Campo) const
{
  const int p = PosicaoValorDado(Campo);
  return p >= 0 ? FValoresDados[size_t(p)] : QVariant();
}

void TFinanceiro::AbreLinhaLancamento()
{
  // The remembered values belong to one entry. Since the first value given wins, leaving them here
  // would make the next entry report the history or discount of the previous one.
  FValoresDados.fill(QVariant());
  InsLan()->AbreLinha();
}

// Each slot has three states: negative for not read yet, 0 for off and 1 for on. An ID outside the
// array is read afresh on each call.
bool TFinanceiro::ParametroLigado(int Id)
{
  if (Id < 0 || Id >= int(FParametrosLigados.size()))
    return GlParamLigado(Id);
  signed char& v = FParametrosLigados[size_t(Id)];
  if (v < 0)
    v = GlParamLigado(Id) ? 1 : 0;
  return v == 1;
}

// Creates the insertion on first use, so ListaPrevista counts only in the call that creates it and
// is ignored afterwards.
TInsLan* TFinanceiro::InsLan(qsizetype ListaPrevista)
{
  if (!FInsLan)
    UsaInsLan(std::make_unique<TInsLan>(ListaPrevista));
  return FInsLan.get();
}

// Takes ownership and replaces any earlier insertion, whose buffer goes with it. The callback
// captures this object, so Ins must not be handed on to anything that outlives it.
void TFinanceiro::UsaInsLan(std::unique_ptr<TInsLan> Ins)
{
  FInsLan = std::move(Ins);
  // Defaults are filled in while entries are being buffered. GravaLancamentos switches this off
  // for the save and puts it back afterwards.
  FInsLan->PreencheDefaults = true;
  FInsLan->OnAposGravarLancamento = [this](void*, TDataSet* Lancamento) { RegistraIdLancamento(Lancamento); };
  // the numbers come from the movement, the values from the generation
  FInsLan->SetPadraoTipoDocumento(false);
  FInsLan->SetRecalculaValores(false);
}

// Looks without creating: asking through InsLan() would build an insertion just to find that it
// has nothing.
bool TFinanceiro::TemLancamentosGerados() const { return FInsLan && FInsLan->ExisteCache(); }

TDataSet* TFinanceiro::LancamentosGerados() const { return FInsLan ? FInsLan->CacheLancamentos() : nullptr; }

// Copies the parameters into a TDados and runs the overload that does the work; the answer is
// whether that overload returned a count above zero. CalculaJuros travels as JurosValorOp1, which
// puts the financing interest in the first optional value.
bool TFinanceiro::GeraLancamentosParcelas(const TParcelas& P)
{
  TDados d;
  d.Cabecalho = P.Cabecalho;
  d.Itens = P.Itens;
  d.Pagamentos = P.Pagamentos;
  d.TributosMov = P.TributosMov;
  d.TributosItem = P.TributosItem;
  d.RatCCusto = P.RatCCusto;
  d.RatDepto = P.RatDepto;
  d.TransfFat = P.TransfFat;
  d.Historico = P.Historico;
  d.Agrupado = P.Agrupar;
  d.JurosValorOp1 = P.CalculaJuros;
  d.Total = P.Total;
  return GeraLancamentosParcelas(d) > 0;
}

// Writes the outcome of the generation into the header and leaves it in edit state, so posting is
// up to the caller. With Contagens false the two entry counts keep their old values.
void TFinanceiro::AtualizaMovimento(TDataSet* Cabecalho, bool Agrupado, bool Contagens)
{
  if (Cabecalho->State() != dsEdit && Cabecalho->State() != dsInsert)
    Cabecalho->Edit();
  Cabecalho->FieldByName(QStringLiteral("GEROUFATURA"))->SetAsInteger(GerouFatura);
  // NumeroGerados grows with the entries made by GeraLancamentoParcela and not with the invoice
  // entry. Three instalments with an invoice give 5 in NUMEROLCTGERADO and 3 in NUMEROLCTABERTO;
  // without an invoice both get 3.
  if (Contagens) {
    Cabecalho->FieldByName(QStringLiteral("NUMEROLCTGERADO"))
        ->SetAsInteger(GerouFatura != 0 ? NumeroGerados + 2 : NumeroGerados);
    Cabecalho->FieldByName(QStringLiteral("NUMEROLCTABERTO"))->SetAsInteger(NumeroGerados);
  }
  Cabecalho->FieldByName(QStringLiteral("IDMOVLCTPECUNO"))->SetAsInteger(IdMov);
  Cabecalho->FieldByName(QStringLiteral("FLAGAGRUPADOPECUNO"))->SetAsInteger(Agrupado ? 1 : 0);
  const QString tmv = GlTextoDs(Cabecalho, "CODTMV");
  // The test is on the start of the type code: 2.1.03 keeps its STATUS, while 2.2.03 is set to F.
  if (!tmv.startsWith(QLatin1String("1.1")) && !tmv.startsWith(QLatin1String("2.1")))
    Cabecalho->FieldByName(QStringLiteral("STATUS"))->SetAsString(QStringLiteral("F"));
}

// Simple daily interest on a 30-day month: 1000 at a monthly rate of 3 for 20 days gives 1000 * 3
// / 100 / 30 * 20 = 20, rounded to Decimais. Without general parameters the rate is zero, and so
// is the result.
Currency TFinanceiro::JurosFinanciamento(const QDate& Vencimento, const QDate& Emissao, Currency Valor) const
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const int carencia = par ? par->DiasCarenciaJuros() : 0;
  const qint64 dias = Emissao.isValid() && Vencimento.isValid() ? Emissao.daysTo(Vencimento) : 0;
  // The grace period decides whether interest is due, not how many days it covers. With 5 days of
  // grace, day 5 pays nothing and day 6 pays for all 6 days. An invalid date counts as zero days
  // and gives no interest.
  if (dias <= carencia)
    return Currency();
  const double taxa = par ? par->TaxaMensalJuros().ToDouble() : 0;
  return ArredondaPara(Currency(double((long double)Valor.ToDouble() * taxa / 100 / 30 * double(dias))), Decimais);
}

// Gives a fraction, not a percentage. At a rate of 3 for 60 days, simple interest gives 60 * 0.1 /
// 100 = 0.06 and compound interest gives 1.03 squared less 1 = 0.0609; for 30 days both give 0.03.
Currency TFinanceiro::JurosCondicao(int Dias, bool Composto, double Taxa)
{
  const long double r = Composto ? std::pow(std::pow(1.0L + Taxa / 100.0L, 1.0L / 30.0L), (long double)Dias) - 1.0L
                                 : Dias * (Taxa / 30.0L) / 100.0L;
  return Currency(double(r));
}

// Applies the factor kept in the financial parameter of optional value N. A factor of 250 on 1000
// gives 1000 * 250 / 10000 = 25. An N outside 1 to 8, or a factor that is blank or no number,
// gives zero.
Currency TFinanceiro::ValorOpcionalPadrao(int N, Currency Valor) const
{
  static const int ids[] = {20, 25, 30, 35, 40, 116, 121, 126};
  if (N < 1 || N > 8)
    return Currency();
  bool ok = false;
  const double fator = GlParam(ids[N - 1]).toString().trimmed().toDouble(&ok);
  if (!ok)
    return Currency();
  return ArredondaPara(Currency(double((long double)Valor.ToDouble() * fator / 10000.0L)), Decimais);
}

// Expands the macros one after another on the text built so far. A macro inside the header's
// remark is therefore expanded too when its turn comes later, so changing the order of the
// replacements changes the result.
QString TFinanceiro::MontaHistorico(const QString& Modelo, TDataSet* Cabecalho, bool Longo, TDataSet* Historico) const
{
  QString r = Modelo;
  const auto troca = [&r](const char* Macro, const QString& Texto) {
    r.replace(QLatin1String(Macro), Texto, Qt::CaseInsensitive);
  };
  // A missing or invalid date gives empty text, so the macro vanishes from the history and is not
  // left standing.
  const auto data = [&](const char* Campo) {
    const QDate d = GlDataDs(Cabecalho, Campo);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
  };
  troca("[EMI]", data("DATAEMISSAO"));
  troca("[NUM]", GlTextoDs(Cabecalho, "NUMEROMOV"));
  troca("[SER]", GlTextoDs(Cabecalho, "SERIE"));
  troca("[ORD]", GlTextoDs(Cabecalho, "NORDEM"));
  troca("[OBS]", GlTextoDs(Cabecalho, "OBSERVACAO"));
  // The names cost a query, so they are looked up only if the text asks for one of them. The test
  // is on r and not on Modelo, because the remark just inserted may have brought the macro in.
  if (r.contains(QLatin1String("[NOM]"), Qt::CaseInsensitive) ||
      r.contains(QLatin1String("[RAZ]"), Qt::CaseInsensitive)) {
    const int col = Cabecalho->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger();
    const QString codCfo = GlTextoDs(Cabecalho, "CODCFO");
    // The control character between the two parts keeps keys apart: company 1 with code "23" and
    // company 12 with code "3" would otherwise share one key.
    const QString chave = QString::number(col) + QChar(1) + codCfo;
    auto it = FNomesCfo.constFind(chave);
    if (it == FNomesCfo.cend()) {
      // A party that is not found gives two empty names, and those are kept as well, so the query
      // is not repeated for it.
      const QVariantList nomes = LinhaDaOperacao(SqlNomesCfo(), {col, codCfo});
      it = FNomesCfo.insert(chave, qMakePair(nomes.value(0).toString(), nomes.value(1).toString()));
    }
    troca("[NOM]", it->first);
    troca("[RAZ]", it->second);
  }
  // This replacement comes last, so macros inside the movement's own history text stay as typed. A
  // dataset with a HISTORICO field is used as it is; Longo chooses between the other two fields
  // only when that one is absent.
  if (Historico && Historico->Active() && r.contains(QLatin1String("[HIS]"), Qt::CaseInsensitive)) {
    QString h;
    if (GlCampoDs(Historico, "HISTORICO"))
      h = GlTextoDs(Historico, "HISTORICO");
    else
      h = GlTextoDs(Historico, Longo ? "HISTORICOLONGO" : "HISTORICOCURTO");
    // The room left is counted against the model with its macros unexpanded: a model of 40
    // characters leaves 220 for the history, and one of 260 or more leaves none.
    troca("[HIS]", h.left(qMax(0, 260 - int(Modelo.size()))));
  }
  return r;
}

const QString& TFinanceiro::SqlNomesCfo()
{
  // The order of the columns matters: MontaHistorico takes the first for [NOM] and the second for
  // [RAZ].
  static const QString sql =
      QStringLiteral("SELECT NOMEFANTASIA, NOME FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2");
  return sql;
}

// While FHistoricoGeracao is active, the text is built once and given to each entry that asks with
// the same arguments. Outside that span it is built on each call.
QString TFinanceiro::HistoricoLancamento(const QString& Modelo, TDataSet* Cabecalho, bool Longo, TDataSet* Historico)
{
  THistoricoGeracao& h = FHistoricoGeracao;
  if (!h.Ativo)
    return MontaHistorico(Modelo, Cabecalho, Longo, Historico);
  // The datasets are compared by pointer, not by content. While the reuse is active they must stay
  // on the same row, or the entry would receive the history of the row read before.
  if (!h.Feito || h.Modelo != Modelo || h.Cabecalho != Cabecalho || h.Longo != Longo || h.Historico != Historico) {
    h.Texto = MontaHistorico(Modelo, Cabecalho, Longo, Historico);
    h.Modelo = Modelo;
    h.Cabecalho = Cabecalho;
    h.Longo = Longo;
    h.Historico = Historico;
    h.Feito = true;
  }
  return h.Texto;
}

// Fills the columns that instalment entries and the invoice entry have in common. A row must
// already be open through AbreLinhaLancamento, and the caller still adds number, links and
// overrides before inserting it. Later writes win, so the order of the blocks is part of the
// rules: the header's cash account, for example, replaces the type's.
void TFinanceiro::PreencheLancamento(TDataSet* Cab, bool CaixaDoTipo, bool JurosValorOp1, TDataSet* TransfFat,
                                     const QString& CodTdo, const QDate& Vencimento, int Tipo, int Classe,
                                     const Currency* Opcionais, Currency Valor, const QString& Cfo, int ColCfo,
                                     TDataSet* Historico, const TCobranca* Cobranca, TDataSet* Saldo)
{
  const TTMV* tmv = Tmv();
  const auto v = [this](TColunaLan Campo, const QVariant& Valor) { AtribuiLancamento(Campo, Valor); };
  // Without TransfFat the party comes from Cfo and ColCfo. In a transfer those two are not used
  // here: the Tipo 1 entry takes the destination fields and the header's party, the other entry
  // takes the header's own branch and the origin party from TransfFat.
  if (!TransfFat) {
    v(TColunaLan::CODFILIAL, GlValorDs(Cab, "CODFILIAL"));
    v(TColunaLan::CODDEPARTAMENTO, GlValorDs(Cab, "CODDEPARTAMENTO"));
    v(TColunaLan::CODCCUSTO, GlValorDs(Cab, "CODCCUSTO"));
    v(TColunaLan::CODCFO, Cfo);
    v(TColunaLan::CODCOLCFO, ColCfo);
  } else if (Tipo == 1) {
    v(TColunaLan::CODFILIAL, GlValorDs(Cab, "CODFILIALDESTINO"));
    v(TColunaLan::CODDEPARTAMENTO, GlValorDs(Cab, "CODDEPTODESTINO"));
    v(TColunaLan::CODCCUSTO, GlValorDs(Cab, "CODCCUSTODESTINO"));
    v(TColunaLan::CODCFO, GlValorDs(Cab, "CODCFO"));
    v(TColunaLan::CODCOLCFO, GlValorDs(Cab, "CODCOLCFO"));
  } else {
    v(TColunaLan::CODFILIAL, GlValorDs(Cab, "CODFILIAL"));
    v(TColunaLan::CODDEPARTAMENTO, GlValorDs(Cab, "CODDEPARTAMENTO"));
    v(TColunaLan::CODCFO, GlValorDs(TransfFat, "CODCFOORIGEM"));
    v(TColunaLan::CODCOLCFO, GlValorDs(TransfFat, "CODCOLCFOORIGEM"));
    v(TColunaLan::CODCCUSTO, GlValorDs(Cab, "CODCCUSTO"));
  }
  v(TColunaLan::CODTDO, CodTdo);
  v(TColunaLan::SERIEDOCUMENTO, GlValorDs(Cab, "SERIE"));
  v(TColunaLan::NFOUDUP, Classe);
  v(TColunaLan::PAGREC, Tipo);
  v(TColunaLan::CODAPLICACAO, QStringLiteral("T"));
  v(TColunaLan::CNABSTATUS, 0);
  // Each optional table is copied only when its parameter is on: the third one tests parameter 7.
  // The column is reached by adding n - 1 to CODTB1PCN, so the five columns must stay next to each
  // other in TColunaLan.
  static const int idsTabelas[] = {1, 4, 7, 10, 13};
  for (int n = 1; n <= 5; ++n)
    if (ParametroLigado(idsTabelas[n - 1])) {
      const TColunaLan c = TColunaLan::CODTB1PCN + (n - 1);
      v(c, GlValorDs(Cab, NomeColunaLan(c)));
    }
  v(TColunaLan::CODRPR, GlValorDs(Cab, "CODRPR"));
  v(TColunaLan::DATAVENCIMENTO, GlData(Vencimento));
  for (const TColunaLan c :
       {TColunaLan::TAXASVENDOR, TColunaLan::JUROSVENDOR, TColunaLan::NUMLOTECONTABIL, TColunaLan::JAIMPRIMIU,
        TColunaLan::STATUSDDA, TColunaLan::ID, TColunaLan::VRPERDAFINANCEIRA, TColunaLan::VALORSESTSENAT})
    v(c, 0);
  // With A or C in USARADIANTAMENTO and a document type that TipoDocEDevolucaoMD accepts, the
  // emission date is the header's own. In all other cases the type's date code decides, with the
  // due date at hand for codes that need it.
  const QChar usaAdiant = GlTmvChar(tmv, tipolan::USARADIANTAMENTO);
  const QDate emissao = (usaAdiant == u'A' || usaAdiant == u'C') && TipoDocEDevolucaoMD(CodTdo)
                            ? GlDataDs(Cab, "DATAEMISSAO")
                            : DataPorCodigo(Cab, GlTmvChar(tmv, tipolan::DATAEMISSAOLAN), Vencimento, false);
  v(TColunaLan::DATAEMISSAO, GlData(emissao));
  if (ParametroLigado(62)) {
    const QDate prev = DataPorCodigo(Cab, GlTmvChar(tmv, tipolan::DATAPREVISAOLAN), Vencimento, false);
    // A code that leads to no date leaves the column alone, and the adjustment for holidays is
    // given only valid dates.
    if (prev.isValid())
      v(TColunaLan::DATAPREVBAIXA, GlData(AjustaDataPrevisaoBaixa(Tipo, &Feriados, prev)));
  }
  const QString historico = HistoricoLancamento(GlTmvTexto(tmv, tipolan::HISTORICOLAN), Cab,
                                                GlTmvInteiro(tmv, tipolan::TIPOHISTORICO) != 0, Historico);
  if (!historico.isEmpty())
    v(TColunaLan::HISTORICO, historico);
  v(TColunaLan::TIPOCONTABILLAN, PrioridadeABC(GlTmvTexto(tmv, tipolan::CONTABILLAN).left(1)));
  // The movement's currency comes first if the type asks for it, then the type's own, then R$. If
  // the movement's currency is asked for but empty, nothing is given at all; it does not fall back
  // to the type's.
  QString moeda;
  if (GlTmvInteiro(tmv, tipolan::USARMOEDAMOV) == 1)
    moeda = GlTextoDs(Cab, "CODMOEVALORLIQUIDO");
  else if (GlTmvPreenchido(tmv, tipolan::CODMOEDALAN))
    moeda = GlTmvTexto(tmv, tipolan::CODMOEDALAN);
  else
    moeda = QStringLiteral("R$");
  v(TColunaLan::CODMOEVALORORIGINAL, moeda.isEmpty() ? QVariant() : QVariant(moeda));
  QVariant indexador =
      GlTmvPreenchido(tmv, tipolan::CODINDEXADORLAN) ? QVariant(GlTmvTexto(tmv, tipolan::CODINDEXADORLAN)) : QVariant();
  // An index chosen in the header replaces the type's. With neither, the variant stays null and
  // the column is not touched.
  if (!GlNulo(Cab, "CODMOELANCAMENTO"))
    indexador = GlValorDs(Cab, "CODMOELANCAMENTO");
  v(TColunaLan::CODINDEXADOR, indexador);
  // True for instalments and false for the invoice entry, which therefore takes no cash account
  // from the type but may still take one from the header below.
  if (CaixaDoTipo) {
    v(TColunaLan::CODCOLCXA,
      GlTmvNulo(tmv, tipolan::CODCOLCXA) ? QVariant() : QVariant(GlTmvInteiro(tmv, tipolan::CODCOLCXA)));
    v(TColunaLan::CODCXA,
      GlTmvPreenchido(tmv, tipolan::CODCXALAN) ? QVariant(GlTmvTexto(tmv, tipolan::CODCXALAN)) : QVariant());
  }
  // Given after the type's account so that the header's wins. GeraLancamentoParcela may replace it
  // once more with the payment's account.
  if (!GlNulo(Cab, "CODCXA")) {
    v(TColunaLan::CODCOLCXA, GlValorDs(Cab, "CODCOLCXA"));
    v(TColunaLan::CODCXA, GlValorDs(Cab, "CODCXA"));
  }
  v(TColunaLan::VALORORIGINAL, Valor.ToDouble());
  if (FServicoZeroLido && InsLan()->Modulo()->qLan->FindField(QStringLiteral("VALORSERVICO")))
    v(TColunaLan::VALORSERVICO, 0);
  // Each call adds its entry to the open balance, with a null balance counting as zero: entries of
  // 100 and 50 on an empty balance leave 150. Posting at once lets the next entry read the new
  // sum.
  if (Saldo && Saldo->Active()) {
    Saldo->Edit();
    TField* f = Saldo->FieldByName(QStringLiteral("VALOREMABERTO"));
    f->SetAsCurrency((f->IsNull() ? Currency() : f->AsCurrency()) + Valor);
    Saldo->Post();
  }
  // The type's percentage applied to the entry: 2 percent of 500 gives a discount of 10. A missing
  // percentage gives zero, and that zero is still written.
  const Currency desconto =
      ValorProporcional(Valor, Currency(GlTmvNumero(tmv, tipolan::PERCENTDESCLAN)), Currency(100), Decimais);
  v(TColunaLan::VALORDESCONTO, desconto.ToDouble());
  static const int idsOp[] = {16, 21, 26, 31, 36, 112, 117, 122};
  // An optional value is touched only when its parameter is on. The first one takes the financing
  // interest if that was asked for; otherwise the value comes from Opcionais, provided the type
  // flags it with 1. When neither applies, the column keeps what the entry already has.
  for (int n = 1; n <= 8; ++n) {
    if (!ParametroLigado(idsOp[n - 1]))
      continue;
    const TColunaLan c = TColunaLan::VALOROP1 + (n - 1);
    if (n == 1 && JurosValorOp1)
      v(c, JurosFinanciamento(Vencimento, DataEmissaoLancamento, Valor).ToDouble());
    else if (GlTmvInteiro(tmv, tipolan::USAFRMVALOROPLAN[n - 1]) == 1 && Opcionais)
      v(c, Opcionais[n - 1].ToDouble());
  }
  // The type's rate wins whenever it is not null, even at zero. Otherwise a positive rate of the
  // payment condition is turned into the fraction for 30 days: a rate of 3 gives 0.03.
  if (GlTmvNulo(tmv, tipolan::PERCENTJUROSLAN)) {
    if (CondicaoPagamento && CondicaoPagamento->TaxaJuros > Currency())
      v(TColunaLan::JUROSDIA,
        JurosCondicao(30, CondicaoPagamento->JurosComposto, CondicaoPagamento->TaxaJuros.ToDouble()).ToDouble());
  } else
    v(TColunaLan::JUROSDIA, GlTmvNumero(tmv, tipolan::PERCENTJUROSLAN));
  if (GlTmvNulo(tmv, tipolan::CAPITALMENSALLAN)) {
    if (CondicaoPagamento && CondicaoPagamento->CapitalizMensal > Currency())
      v(TColunaLan::CAPMENSAL, CondicaoPagamento->CapitalizMensal.ToDouble());
  } else
    v(TColunaLan::CAPMENSAL, GlTmvNumero(tmv, tipolan::CAPITALMENSALLAN));
  const QChar segNum = GlTmvChar(tmv, tipolan::ASSOCIASEGNUMLAN);
  if (segNum == u'F')
    v(TColunaLan::SEGUNDONUMERO, GlValorDs(Cab, "CODVEN1"));
  else if (segNum == u'M')
    v(TColunaLan::SEGUNDONUMERO, GlValorDs(Cab, "SEGUNDONUMERO"));
  const int vendedor = GlTmvInteiro(tmv, tipolan::COPIAVENDEDORFAT);
  // Picks one of the header's four seller codes: 3 copies CODVEN3, unless EDICAOVEN3 is N. The
  // range test also protects the array index below, since a missing parameter reads as 0.
  if (vendedor >= 1 && vendedor <= 4) {
    const QByteArray ven = "CODVEN" + QByteArray::number(vendedor);
    if (GlTmvChar(tmv, tipolan::EDICAOVEN[vendedor - 1]) != u'N')
      v(TColunaLan::CODVEN, GlValorDs(Cab, ven.constData()));
  }
  static const int idsDatas[] = {41, 44, 47};
  for (int n = 1; n <= 3; ++n)
    if (ParametroLigado(idsDatas[n - 1])) {
      v(TColunaLan::DATAOP1 + (n - 1),
        GlData(DataPorCodigo(Cab, GlTmvChar(tmv, tipolan::DATALAN[n - 1]), Vencimento, false)));
    }
  // Bank billing needs bank, portfolio and command together. If one of them is empty, none is
  // given and CNABACEITE is written as 0, so no entry carries half of the billing data.
  if (Cobranca && !Cobranca->Banco.isEmpty() && !Cobranca->Carteira.isEmpty() && !Cobranca->Comando.isEmpty()) {
    v(TColunaLan::CNABACEITE, 1);
    v(TColunaLan::CNABBANCO, Cobranca->Banco);
    v(TColunaLan::CNABCARTEIRA, Cobranca->Carteira);
    v(TColunaLan::CNABCOMANDO, Cobranca->Comando);
  } else
    v(TColunaLan::CNABACEITE, 0);
  v(TColunaLan::BAIXAAUTORIZADA, 1);
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (par && par->DiasCarenciaJuros() > 0)
    v(TColunaLan::CARENCIAJUROS, par->DiasCarenciaJuros());
  // When the type names a formula, its result already stands in PercentualIRRF and goes in as the
  // base. Without one, the header supplies the revenue code and the deduction.
  if (GlTmvPreenchido(tmv, tipolan::CODFRMVALORIRLAN))
    v(TColunaLan::VALORBASEIRRF, PercentualIRRF.ToDouble());
  else {
    v(TColunaLan::CODRECEITA, GlValorDs(Cab, "CODIGOIRRF"));
    v(TColunaLan::VALORBASEIRRF, GlValorDs(Cab, "DEDUCAOIRRF"));
  }
  // Headers may lack this field, hence the test on the field before its value. A zero is not
  // copied, so the entry keeps its own value.
  if (GlCampoDs(Cab, "OCAUTONOMO") && GlCampoDs(Cab, "OCAUTONOMO")->AsInteger() != 0)
    v(TColunaLan::OCAUTONOMO, GlValorDs(Cab, "OCAUTONOMO"));
  for (const TColunaLan c :
       {TColunaLan::INSSEMOUTRAEMPRESA, TColunaLan::PERCBASEINSSEMPREGADO, TColunaLan::PERCENTBASEINSS})
    v(c, GlValorDs(Cab, NomeColunaLan(c)));
  if (GlTmvInteiro(tmv, tipolan::EMITECUPOMFISCAL) == 1)
    v(TColunaLan::REUTILIZACAO, GlValorDs(Cab, "CRO"));
}

// The reference points into FCobrancas and holds only until the next insertion there.
// GeraLancamentoParcela uses it at once, within a single call that adds nothing to the table.
const TFinanceiro::TCobranca& TFinanceiro::CobrancaCfo(int ColCfo, const QString& Cfo)
{
  const QString chave = QString::number(ColCfo) + QChar(1) + Cfo;
  const auto it = FCobrancas.constFind(chave);
  if (it != FCobrancas.cend())
    return *it;
  QString hint;
  GetNoLockHint(hint);
  static const QString kComBanco = QStringLiteral(
      "SELECT FCFODEF.CODBANCOCOBRANCA, FCFODEF.CNABCARTEIRA,   FBAN.CNABCOMANDOINCLUSAO  FROM FCFODEF %1 LEFT "
      "JOIN FBAN ON FBAN.CODCOLIGADA = FCFODEF.CODCOLIGADA AND FBAN.CODBANCO = FCFODEF.CODBANCOCOBRANCA WHERE "
      "FCFODEF.CODCOLIGADA = :1 AND FCFODEF.CODCOLCFO = :2 AND FCFODEF.CODCFO = :3");
  // Negative means not asked yet: the existence of the table is checked once for this object and
  // not for each party.
  if (FTemBancos < 0)
    FTemBancos = ExisteTabela(DefaultConnection(), QStringLiteral("FBAN")) ? 1 : 0;
  TCobranca c;
  // without the banks' table there is no inclusion command, so no bank billing: the party's bank
  // and portfolio are not read
  if (!FTemBancos)
    return *FCobrancas.insert(chave, c);
  // read once within an operation
  const QVariantList linha = LinhaDaOperacao(kComBanco.arg(hint), {GlColigada(), ColCfo, Cfo});
  // A party without a row gives three empty texts. A bank missing from FBAN leaves only the
  // command empty because of the LEFT JOIN. Either way PreencheLancamento gives no billing data.
  c.Banco = linha.value(0).toString().trimmed();
  c.Carteira = linha.value(1).toString().trimmed();
  c.Comando = linha.value(2).toString().trimmed();
  return *FCobrancas.insert(chave, c);
}

// Makes one entry for the instalment, or two when the type is a transfer. Common columns come
// first, then the instalment's and payment's overrides, then number and links, and last the
// insertion into the buffer.
void TFinanceiro::GeraLancamentoParcela(TParcelaFinanceiro* Parcela, TDataSet* Cab, bool JurosValorOp1,
                                        TDataSet* Historico, TDataSet* TransfFat, TDataSet* Saldo)
{
  const TTMV* tmv = Tmv();
  const TPagamento& pg = Parcela->Pagamento;
  const QString cfo = pg.Carregado ? pg.CodCfo : GlTextoDs(Cab, "CODCFO");
  const int colCfo = pg.Carregado ? pg.CodColCfo : Cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger();
  // Value 3 marks a transfer. The first pass makes the entry of type 2 for the origin and the
  // second the entry of type 1 for the destination; any other value gives one entry of type
  // PagRec.
  const bool transferencia = GlTmvInteiro(tmv, tipolan::PAGOURECLAN) == 3;
  for (int k = 0; k < (transferencia ? 2 : 1); ++k) {
    const int tipo = transferencia ? (k == 0 ? 2 : 1) : PagRec;
    QString cfoE = cfo;
    int colE = colCfo;
    // The origin party is taken from TransfFat only if there is one. A transfer without that
    // dataset falls into the next branch and uses the header's party for both entries.
    if (transferencia && k == 0 && TransfFat) {
      cfoE = GlTextoDs(TransfFat, "CODCFOORIGEM");
      colE = GlValorDs(TransfFat, "CODCOLCFOORIGEM").toInt();
    } else if (transferencia) {
      cfoE = GlTextoDs(Cab, "CODCFO");
      colE = Cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger();
    }
    TInsLan* ins = InsLan();
    // the entry's values go straight into its buffered row; a failure drops the row
    AbreLinhaLancamento();
    // Clears the pending values if anything below throws before Insere is done. Without it, values
    // of a failed entry could mix with those of the next one.
    auto descarta = qScopeGuard([ins] { ins->LimpaValores(); });
    // Entries that belong to an invoice are class 2, those on their own class 0, and the invoice
    // itself is given class 1 in GeraFatura. This works only if GeraFatura has already set
    // GerouFatura.
    const int classe = GerouFatura ? 2 : 0;
    const Currency valor(Parcela->Valor);
    PreencheLancamento(Cab, true, JurosValorOp1, transferencia ? TransfFat : nullptr, Parcela->CodTdo,
                       Parcela->Vencimento, tipo, classe, Parcela->ValorOp, valor, cfoE, colE, Historico,
                       &CobrancaCfo(colE, cfoE), Saldo);
    AtribuiColunaLancamento(TColunaLan::IDMOVALTERADO, IdMov);
    // The instalment's own table codes replace those copied from the header. An empty code is
    // passed over, so the header's stays.
    for (int n = 1; n <= 5; ++n)
      if (!Parcela->CodTbPcn[n - 1].isEmpty())
        ins->AtribuiValor(NomeCampoTabelaOpcional(n), Parcela->CodTbPcn[n - 1]);
    const QChar buscar = GlTmvChar(tmv, tipolan::BUSCARCAIXALAN);
    // With O or P the payment's cash account replaces the one PreencheLancamento chose, provided
    // the payment has one.
    if ((buscar == u'O' || buscar == u'P') && !pg.CodCxa.isEmpty()) {
      AtribuiColunaLancamento(TColunaLan::CODCOLCXA, pg.CodColCxa);
      AtribuiColunaLancamento(TColunaLan::CODCXA, pg.CodCxa);
    }
    // For this form of payment the administration fee replaces the type's discount, it is not
    // added to it: a fee of 3 percent on 200 leaves a discount of 6.
    if (pg.TipoFormaPagto == 2 && GlTmvInteiro(tmv, tipolan::GERARLCTCARTAO) == 1)
      AtribuiColunaLancamento(TColunaLan::VALORDESCONTO,
                              ValorProporcional(valor, pg.TaxaAdm, Currency(100), Decimais).ToDouble());
    // Nonzero values are written whether or not the parameter or the type's flag is on, and they
    // also replace the interest in VALOROP1. A zero leaves what was given before.
    for (int n = 1; n <= 8; ++n)
      if (Parcela->ValorOp[n - 1] != Currency()) {
        AtribuiColunaLancamento(TColunaLan::VALOROP1 + (n - 1), Parcela->ValorOp[n - 1].ToDouble());
      }
    if (pg.IdFormaPagto != 0)
      AtribuiColunaLancamento(TColunaLan::IDFORMAPAGTO, pg.IdFormaPagto);
    // The numbering needs the party and document type settled above, and SequenciaParcela as it
    // stood before this entry; that is why the sequence is raised only after the call.
    NumeraLancamento(GlTmvTexto(tmv, tipolan::NUMERACAOLAN).trimmed(), classe, cfoE, colE, SequenciaParcela, NumeroMov,
                     GlTextoDs(Cab, "SERIE"), Parcela->CodTdo, Separador, GlTmvChar(tmv, tipolan::TIPODOCGERADO),
                     TipoSeq);
    ++SequenciaParcela;
    AtribuiColunaLancamento(TColunaLan::IDMOV, IdMov);
    AtribuiColunaLancamento(TColunaLan::FATURADOFAT, GerouFatura ? 1 : 0);
    if (IdFat)
      AtribuiColunaLancamento(TColunaLan::IDFAT, IdFat);
    ins->Insere();
    descarta.dismiss();
    ++NumeroGerados;
    // RegistraIdLancamento compares this number with the written entries to find which IDLAN
    // belongs to the instalment, so it must be the number the entry carries.
    Parcela->NumeroDocumento = UltimoNumero;
  }
}

// Buffers one entry for the whole movement, prepares the FFAT row in FFaturaLinha and shares the
// entry among cost centres and departments. The FFAT row itself is not written here;
// GravaLancamentos inserts it ahead of the entries.
void TFinanceiro::GeraFatura(TDataSet* Cab, TDataSet* RatCCusto, TDataSet* RatDepto, TDataSet* Historico,
                             TDataSet* Saldo)
{
  const TTMV* tmv = Tmv();
  const QString cfo = GlTextoDs(Cab, "CODCFO");
  const int colCfo = Cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger();
  // Stays at 0 until the last line. If a step in between fails, GravaLancamentos sees no invoice
  // and does not insert a row that is only half prepared.
  GerouFatura = 0;
  const QDate vencimento = DataPorCodigo(Cab, GlTmvChar(tmv, tipolan::DATABASEVENCLAN), QDate(), true);
  Currency totais[8];
  // Adds up each optional value over the instalments: 10 and 15 in the first one give totais[0] =
  // 25. The entry and the invoice row both use these sums.
  for (int i = 1; i <= Parcelas.Count(); ++i)
    for (int n = 0; n < 8; ++n)
      totais[n] += Parcelas.Parcela(i)->ValorOp[n];
  TInsLan* ins = InsLan();
  // the invoice entry's values go straight into its buffered row; a failure drops the row
  AbreLinhaLancamento();
  auto descarta = qScopeGuard([ins] { ins->LimpaValores(); });
  const QString codTdo = GlTmvTexto(tmv, tipolan::CODTDOLANNF);
  PreencheLancamento(Cab, false, false, nullptr, codTdo, vencimento, PagRec, 1, totais, TotalFinanceiro, cfo, colCfo,
                     Historico, nullptr, Saldo);
  const QString numeracao = GlTmvTexto(tmv, tipolan::NUMERACAOLAN).trimmed();
  const QChar gerado = GlTmvChar(tmv, tipolan::TIPODOCGERADO);
  NumeraLancamento(numeracao, 1, cfo, colCfo, 0, NumeroMov, GlTextoDs(Cab, "SERIE"), codTdo, Separador, gerado,
                   TipoSeq);
  AtribuiColunaLancamento(TColunaLan::IDMOV, IdMov);
  AtribuiColunaLancamento(TColunaLan::FATURADOFAT, 1);

  // the invoice row
  FFaturaLinha.clear();
  // Null values are left out of the list, so the INSERT built from it names only the columns that
  // have a value.
  const auto f = [this](const char* Nome, const QVariant& Valor) {
    if (!Valor.isNull())
      FFaturaLinha << qMakePair(QString::fromLatin1(Nome), Valor);
  };
  // The number is drawn here because the invoice row, this entry and the later instalment entries
  // all carry it.
  IdFat = QXSAutoInc()->NextValueSistema(QStringLiteral("IDFAT"), QStringLiteral("F"));
  f("CODCOLIGADA", GlColigada());
  f("IDFAT", IdFat);
  f("CODFILIAL", GlValorDs(Cab, "CODFILIAL"));
  f("CODCOLCFO", colCfo);
  f("CODCFO", cfo);
  f("SERIEDOCUMENTO", GlValorDs(Cab, "SERIE"));
  f("PAGREC", PagRec);
  f("DATAVENCIMENTO", GlData(vencimento));
  f("DATAEMISSAO", GlData(DataPorCodigo(Cab, GlTmvChar(tmv, tipolan::DATAEMISSAOLAN), vencimento, false)));
  // The zero day of the TDateTime count is written as an actual value. An invalid date would turn
  // into null and the column would be left out.
  f("DATABAIXA", GlData(QDate(1899, 12, 30)));
  const QDate prev = DataPorCodigo(Cab, GlTmvChar(tmv, tipolan::DATAPREVISAOLAN), vencimento, false);
  if (ParametroLigado(62) && prev.isValid())
    f("DATAPREVBAIXA", GlData(AjustaDataPrevisaoBaixa(PagRec, &Feriados, prev)));
  // Read back from what PreencheLancamento gave to this entry, so invoice and entry agree. No
  // other row may be opened in between, since AbreLinhaLancamento empties these values.
  f("HISTORICO", ValorDado(TColunaLan::HISTORICO));
  f("SIMBMOEDA", ValorDado(TColunaLan::CODMOEVALORORIGINAL));
  if (GlTmvPreenchido(tmv, tipolan::CODINDEXADORLAN))
    f("SIMBINDEXADOR", GlTmvTexto(tmv, tipolan::CODINDEXADORLAN));
  f("VALORORIGINAL", TotalFinanceiro.ToDouble());
  f("VALORBAIXADO", 0);
  f("VALORJUROS", 0);
  f("VALORDESCONTO", ValorDado(TColunaLan::VALORDESCONTO));
  // The invoice row has a value for all eight: the sum of the instalments where the type flags it,
  // otherwise the default worked out from the parameter's factor on the total.
  for (int n = 1; n <= 8; ++n) {
    const QByteArray c = "VALOROP" + QByteArray::number(n);
    f(c.constData(),
      (GlTmvInteiro(tmv, tipolan::USAFRMVALOROPLAN[n - 1]) == 1 ? totais[n - 1]
                                                                : ValorOpcionalPadrao(n, TotalFinanceiro))
          .ToDouble());
  }
  f("JUROSDIA", ValorDado(TColunaLan::JUROSDIA));
  f("CAPMENSAL", ValorDado(TColunaLan::CAPMENSAL));
  const QChar segNum = GlTmvChar(tmv, tipolan::ASSOCIASEGNUMLAN);
  if (segNum == u'F')
    f("SEGUNDONUMERO", GlValorDs(Cab, "CODVEN1"));
  else if (segNum == u'M')
    f("SEGUNDONUMERO", GlValorDs(Cab, "SEGUNDONUMERO"));
  f("STATUSLAN", 0);
  // The invoice number is the base plus FA: movement 000123 gives 000123FA. Numbering T uses
  // NumeroBaseFatura as the base instead of the movement's number.
  f("NUMERODOCUMENTO", (numeracao == QLatin1String("T") ? NumeroBaseFatura : NumeroMov) + QStringLiteral("FA"));
  f("FATURADOFAT", 1);
  f("IDMOV", IdMov);

  AtribuiColunaLancamento(TColunaLan::IDFAT, IdFat);
  ins->Insere();
  descarta.dismiss();
  const Currency base = GlMoedaDs(Cab, "VALORLIQUIDO");
  const TPECXParametros* p = ParametrosPecuno();
  // The shares are detail rows of the entry just buffered, so they come after Insere. The value 4
  // in either parameter turns that kind of sharing off.
  if (p->ObrigUsarRatCCu != 4)
    RateiaLancamento(RatCCusto, QStringLiteral("CCU"), base, TotalFinanceiro, {QStringLiteral("CODCCUSTO")});
  if (p->ObrigUsarRatDep != 4)
    RateiaLancamento(RatDepto, QStringLiteral("DEP"), base, TotalFinanceiro,
                     {QStringLiteral("CODFILIAL"), QStringLiteral("CODDEPARTAMENTO")});
  GerouFatura = 1;
}

namespace {

// The detail columns a generation gives, by their place.
const char* const kColunasDetalhe[] = {"CODCCUSTO", "CODFILIAL",   "CODDEPARTAMENTO", "VALOR",        "HISTORICO",
                                       "CODTRB",    "CODRETENCAO", "ALIQUOTA",        "BASEDECALCULO"};
// The names serve as indexes into kColunasDetalhe, so both lists must keep the same order: cdVALOR
// is 3 and finds "VALOR". A new column goes into both at the same place.
enum {
  cdCODCCUSTO,
  cdCODFILIAL,
  cdCODDEPARTAMENTO,
  cdVALOR,
  cdHISTORICO,
  cdCODTRB,
  cdCODRETENCAO,
  cdALIQUOTA,
  cdBASEDECALCULO
};

// The place of a detail column named Nome, -1 for a name not among them.
int PosicaoColunaDetalhe(const QString& Nome)
{
  for (int i = 0; i < int(std::size(kColunasDetalhe)); ++i)
    if (Nome.compare(QLatin1String(kColunasDetalhe[i]), Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

}  // namespace

// Keeps the same kind of table as ColunaGerada, one for each kind of detail. A null result means
// the buffer has no such column, and the callers then give the value by name.
TField* TFinanceiro::ColunaDetalhe(int Detalhe, int Coluna)
{
  static_assert(std::tuple_size_v<decltype(TColunasDetalhe::Colunas)> == std::size(kColunasDetalhe));
  TInsLan* ins = InsLan();
  const auto detalhe = TInsLan::TDetalheLan(Detalhe);
  TColunasDetalhe& d = FColunasDetalhe[size_t(Detalhe)];
  // found again when the buffer or its fields are others, as each generation finds them
  if (d.Conferidas != FGeracaoLan) {
    const TDataSet* b = ins->BufferDetalhe(detalhe);
    const quint64 geracao = b->Fields()->Generation();
    if (b != d.Buffer || geracao != d.Geracao) {
      // Clearing the marks is enough: a stored pointer is read only after its mark is set again,
      // and that happens together with a new search.
      d.Achadas.fill(false);
      d.Buffer = b;
      d.Geracao = geracao;
    }
    d.Conferidas = FGeracaoLan;
  }
  if (!d.Achadas[size_t(Coluna)]) {
    d.Colunas[size_t(Coluna)] = ins->ColunaDetalhe(detalhe, QString::fromLatin1(kColunasDetalhe[Coluna]));
    d.Achadas[size_t(Coluna)] = true;
  }
  return d.Colunas[size_t(Coluna)];
}

void TFinanceiro::RateiaLancamento(TDataSet* Linhas, const QString& Tipo, Currency Base, Currency Valor,
                                   const QStringList& Chaves)
{
  if (!Linhas || !Linhas->Active() || Linhas->IsEmpty())
    return;
  TInsLan* ins = InsLan();
  // The last row is recognised by this count, so RecordCount must be the number of rows the loop
  // visits. With any other number no row, or the wrong one, would take the remainder.
  const int total = Linhas->RecordCount();
  int i = 0;
  Currency dado;
  const bool ccusto = Tipo == QLatin1String("CCU");
  const int detalhe = int(ccusto ? TInsLan::TDetalheLan::RateioCCusto : TInsLan::TDetalheLan::RateioDepto);
  // each share's values go straight into its buffered row, by the buffer's columns where it has
  // them, else by name
  const auto atribui = [&](int Coluna, const QString& Nome, const QVariant& Valor) {
    if (TField* c = Coluna >= 0 ? ColunaDetalhe(detalhe, Coluna) : nullptr)
      ins->EscreveValorColuna(c, Valor);
    else
      ins->AtribuiValor(Nome, Valor);
  };
  QList<int> chaves;
  for (const QString& c : Chaves)
    chaves << PosicaoColunaDetalhe(c);
  for (Linhas->First(); !Linhas->Eof(); Linhas->Next()) {
    ++i;
    ins->AbreLinhaDetalhe(TInsLan::TDetalheLan(detalhe));
    auto descarta = qScopeGuard([ins] { ins->LimpaValores(); });
    for (qsizetype k = 0; k < Chaves.size(); ++k)
      atribui(chaves.at(k), Chaves.at(k), Linhas->FieldByName(Chaves.at(k))->Value());
    if (ccusto) {
      // Gathers each code once, so that the save can read all the cost centres together instead of
      // one by one.
      const QString codigo = GlTextoDs(Linhas, "CODCCUSTO");
      if (!codigo.isEmpty() && !FCCustos.contains(codigo))
        FCCustos << codigo;
    }
    Currency parte;
    // The last share is what remains of Valor, so the shares add up exactly. A single row takes
    // the whole value, and with a Base of zero the earlier rows get nothing and the last gets
    // everything.
    if (i == total)
      parte = Valor - dado;
    else if (Base > Currency()) {
      // A row with its own VALOR is weighed against Base; one without is taken by PERCENTUAL out
      // of 100.
      if (!GlNulo(Linhas, "VALOR"))
        parte = ValorProporcional(Valor, GlMoedaDs(Linhas, "VALOR"), Base, Decimais);
      else
        parte = ValorProporcional(Valor, GlMoedaDs(Linhas, "PERCENTUAL"), Currency(100), Decimais);
    }
    dado += parte;
    atribui(cdVALOR, QStringLiteral("VALOR"), parte.ToDouble());
    if (GlCampoDs(Linhas, "HISTORICO") && !GlTextoDs(Linhas, "HISTORICO").trimmed().isEmpty())
      atribui(cdHISTORICO, QStringLiteral("HISTORICO"), GlTextoDs(Linhas, "HISTORICO"));
    if (ccusto)
      ins->InsereRateioCCusto();
    else
      ins->InsereRateioDepto();
    descarta.dismiss();
  }
}

// Reads the gathered cost centres in one statement and hands them to the caches that the save
// consults. Without an operation in progress there is nowhere to keep them for the save, so
// nothing is read.
void TFinanceiro::LeCentrosCustoDaOperacao() const
{
  if (FCCustos.isEmpty() || !TLeiturasOperacao::Ativa())
    return;
  const int coligada = GlColigada();
  QVariantList valores{coligada};
  QStringList marcas;
  for (const QString& c : FCCustos) {
    // The code is added before its marker is made, so the size of the list is already its number.
    // The company holds :1, and two centres give ":2, :3".
    valores << c;
    marcas << QStringLiteral(":%1").arg(valores.size());
  }
  const QList<QVariantList> linhas =
      SelectSQLRowsDB(nullptr,
                      QStringLiteral("SELECT CODCCUSTO, NOME, PERMITELANC, ATIVO FROM GCCUSTO WHERE CODCOLIGADA = :1 "
                                     "AND CODCCUSTO IN (%1)")
                          .arg(marcas.join(QStringLiteral(", "))),
                      valores, int(FCCustos.size()));
  // the shares' names and the entries' checks take them; a code not found is kept as not found
  for (const QString& c : FCCustos) {
    // Stays empty when no row matches, which GuardaCentroCusto records as not found. A match is
    // passed on without its code, leaving name, permission and active flag in that order.
    QVariantList linha;
    for (const QVariantList& l : linhas)
      if (l.size() >= 4 && l.at(0).toString() == c) {
        linha = l.mid(1);
        break;
      }
    GuardaCentroCusto(coligada, c, linha);
  }
}

// Feeds two caches from one row: the name alone for the first, permission and active flag for the
// second. Linha must have three values or be empty; empty marks the centre as not found in both.
void TFinanceiro::GuardaCentroCusto(int Coligada, const QString& CodCCusto, const QVariantList& Linha)
{
  TfPEmLan::GuardaNomeCCusto(Coligada, CodCCusto, Linha.isEmpty() ? QVariantList() : QVariantList{Linha.at(0)});
  GuardaTabelaPermiteLanc(QStringLiteral("GCCUSTO"), Coligada, CodCCusto,
                          Linha.isEmpty() ? QVariantList() : QVariantList{Linha.at(1), Linha.at(2)});
}

// Reads in a single row what the save would otherwise ask for in several queries: party, payment
// default, document types, cash account, cost centres and three yes-or-no answers. True means the
// cost centres were included; on false the caller reads them separately, even if the rest was read
// here.
bool TFinanceiro::LeReferenciasDaGravacao()
{
  if (!TLeiturasOperacao::Ativa() || CodCfo.isEmpty())
    return false;
  const int coligada = GlColigada();
  // the document types of the buffered entries and the cash account of the first one that has one
  constexpr qsizetype kTipos = 8;
  QStringList tipos;
  QVariant colCxa;
  QString cxa;
  // Walks the whole buffer and leaves it on its end. Types beyond the limit are not gathered, so
  // this statement does not cover them.
  if (TDataSet* b = FInsLan ? FInsLan->CacheLancamentos() : nullptr; b && b->Active()) {
    const TField* tdo = b->FindFieldLatin1("CODTDO");
    const TField* fCol = b->FindFieldLatin1("CODCOLCXA");
    const TField* fCxa = b->FindFieldLatin1("CODCXA");
    for (b->First(); !b->Eof(); b->Next()) {
      if (tdo && !tdo->IsNull() && tipos.size() < kTipos && !tipos.contains(tdo->AsString()))
        tipos << tdo->AsString();
      if (cxa.isEmpty() && fCol && fCxa && !fCol->IsNull() && !fCxa->IsNull()) {
        colCxa = fCol->AsInteger();
        cxa = fCxa->AsString();
      }
    }
  }
  // the parameters in the order the statement names them: whether the user has restrictions, the
  // company defaults for the entries' complements and the movement's entries with a service
  // value, then the joined rows'
  const QVariantList restricoes = RestrictionOwner();
  // Values are matched to markers by position. Any change in this list has to be made at the same
  // place in the sequence of marca() calls below, and the other way round.
  QVariantList valores = restricoes;
  valores << coligada << coligada << IdMov << coligada << CodColCfo;
  for (const QString& t : tipos)
    valores << coligada << t;
  if (!cxa.isEmpty())
    valores << colCxa << cxa;
  // the shares' cost centres, when they are few
  constexpr qsizetype kCentros = 8;
  // More than eight centres count as none here: the statement stays short, and the false result
  // sends all of them to LeCentrosCustoDaOperacao.
  const qsizetype centros = FCCustos.size() <= kCentros ? FCCustos.size() : 0;
  for (qsizetype i = 0; i < centros; ++i)
    valores << coligada << FCCustos.at(i);
  valores << coligada << CodCfo;
  static const QStringList colunasCxa = ColunasContaCaixa().split(QStringLiteral(", "));
  // the statement made once per number of types and of cost centres, with or without the account
  thread_local QHash<int, QString> feitos;
  // Packs the three things that shape the statement into one key. Two types, an account and three
  // centres give (2 * 2 + 1) * 9 + 3 = 48. Centres never exceed 8, so multiplying by 9 keeps
  // different shapes apart.
  const int forma = (int(tipos.size()) * 2 + (cxa.isEmpty() ? 0 : 1)) * int(kCentros + 1) + int(centros);
  auto sql = feitos.constFind(forma);
  if (sql == feitos.cend()) {
    int n = 0;
    const auto marca = [&n] { return QStringLiteral(":%1").arg(++n); };
    // The markers are drawn in separate declarations, which run from left to right. Drawn directly
    // as arguments of one call, their order would not be fixed and the numbers could be swapped.
    const QString u = marca(), r = marca();
    QString existem = QStringLiteral(", ") + RestrictionsExistColumn(u, r) + QStringLiteral(" AS RESTRICOES, ") +
                      TLancamento::DefaultsComplementoExistem(++n) + QStringLiteral(" AS DEFAULTSCOMPL, ");
    const QString sc = marca(), sm = marca();
    // Answers 1 if the movement already has an entry whose service value is null or not zero. Such
    // entries are the ones the UPDATE at the end of GravaLancamentos would change.
    existem += QStringLiteral(
                   "CASE WHEN EXISTS (SELECT 1 FROM FLAN WHERE CODCOLIGADA = %1 AND IDMOV = %2 AND "
                   "(VALORSERVICO IS NULL OR VALORSERVICO <> 0)) THEN 1 ELSE 0 END AS SERVICOS")
                   .arg(sc, sm);
    // each table but the party's after a marker column that tells a row found from one not found
    QStringList colunas{ColunasCliForDaOperacao(), QStringLiteral("D.CODCFO AS D_ACHADO, D.IDPGTO AS D_IDPGTO")};
    const QString m1 = marca(), m2 = marca();
    QString juncoes =
        QStringLiteral(" LEFT JOIN FCFODEF D ON D.CODCOLIGADA = %1 AND D.CODCFO = C.CODCFO AND D.CODCOLCFO = %2")
            .arg(m1, m2);
    // Each type gets its own alias, T0, T1 and so on, since the same table is joined once for
    // each. The columns are added in the order in which parte() reads them further down.
    for (int i = 0; i < tipos.size(); ++i) {
      const QString t = QStringLiteral("T%1").arg(i);
      colunas << QStringLiteral("%1.CODTDO AS %1_ACHADO").arg(t) << ColunasTipoDocumento(t);
      const QString c = marca(), d = marca();
      juncoes += QStringLiteral(" LEFT JOIN FTDO %1 ON %1.CODCOLIGADA = %2 AND %1.CODTDO = %3").arg(t, c, d);
    }
    if (!cxa.isEmpty()) {
      colunas << QStringLiteral("FCXA.CODCXA AS X_ACHADO");
      // The results are read by position; the numbered aliases only keep these names from clashing
      // with equal ones of other tables.
      for (int i = 0; i < colunasCxa.size(); ++i)
        colunas << QStringLiteral("%1 AS X_%2").arg(colunasCxa.at(i)).arg(i);
      const QString c = marca(), d = marca();
      juncoes += QStringLiteral(" LEFT JOIN FCXA ON FCXA.CODCOLIGADA = %1 AND FCXA.CODCXA = %2 ").arg(c, d) +
                 JuncaoContaBancaria();
    }
    for (qsizetype i = 0; i < centros; ++i) {
      const QString g = QStringLiteral("G%1").arg(i);
      colunas << QStringLiteral(
                     "%1.CODCCUSTO AS %1_ACHADO, %1.NOME AS %1_NOME, %1.PERMITELANC AS %1_PERMITELANC, "
                     "%1.ATIVO AS %1_ATIVO")
                     .arg(g);
      const QString c = marca(), d = marca();
      juncoes += QStringLiteral(" LEFT JOIN GCCUSTO %1 ON %1.CODCOLIGADA = %2 AND %1.CODCCUSTO = %3").arg(g, c, d);
    }
    // The party's markers come last in the statement, as its two values were the last to be added
    // to valores.
    const QString c = marca(), d = marca();
    sql = feitos.insert(forma, QStringLiteral("SELECT %1%2 FROM FCFO C%3 WHERE C.CODCOLIGADA = %4 AND C.CODCFO = %5")
                                   .arg(colunas.join(QStringLiteral(", ")), existem, juncoes, c, d));
  }
  const TConsultaGuardada q(*sql, valores);
  // no party: nothing of it, and the other rows are read as they are asked
  if (q->IsEmpty()) {
    // The empty list records that the party was looked up and not found. The false result still
    // has the cost centres read on their own.
    GuardaCliForLido(CodColCfo, CodCfo, {}, true);
    return false;
  }
  // The number of columns is the number of commas plus one: "A, B, C" has two commas and three
  // columns. The column lists must therefore hold no expression with a comma inside.
  static const int nCfo = int(ColunasCliForDaOperacao().count(u',')) + 1;
  // the party's columns, then the payment default's marker and value, as its own read gives them
  QVariantList cfo;
  cfo.reserve(nCfo + 2);
  for (int i = 0; i < nCfo + 2; ++i)
    cfo << q->Fields(i)->Value();
  GuardaCliForLido(CodColCfo, CodCfo, cfo, true);
  // the Quantas columns after the next marker; none when the marker is null
  int coluna = nCfo + 2;
  // Every call moves coluna on past the part it read. The calls must follow the order in which the
  // columns were added, including the parts whose row was not found.
  const auto parte = [&q, &coluna](int Quantas) { return ParteDaLeitura(q.get(), coluna, Quantas); };
  static const int nTdo = int(ColunasTipoDocumento(QStringLiteral("T")).count(u',')) + 1;
  for (const QString& t : tipos)
    GuardaTipoDocumento(coligada, t, parte(nTdo));
  if (!cxa.isEmpty())
    GuardaContaCaixa(colCxa.toInt(), cxa, parte(int(colunasCxa.size())));
  for (qsizetype i = 0; i < centros; ++i)
    GuardaCentroCusto(coligada, FCCustos.at(i), parte(3));
  // none of either: their own reads are not made
  if (q->Fields(coluna)->AsInteger() == 0)
    NoRestrictionsInOperation();
  TLancamento::DefaultsComplementoLidos(coligada, q->Fields(coluna + 1)->AsInteger() != 0);
  FServicosZeroAntes = q->Fields(coluna + 2)->AsInteger() == 0;
  return centros > 0;
}

// Called after each entry is written, when its IDLAN is known. It gives that IDLAN to the
// instalments with the same document number, and VinculaPagamentos later uses it.
void TFinanceiro::RegistraIdLancamento(TDataSet* Lancamento)
{
  // A missing or null field counts as a service value too. That errs towards running the UPDATE
  // that sets the values to zero, and not towards skipping it.
  if (const TField* s = Lancamento->FindFieldLatin1("VALORSERVICO"); !s || s->IsNull() || s->AsFloat() != 0)
    FServicoGravado = true;
  const QString numero = Lancamento->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString();
  const int id = Lancamento->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
  for (int i = 1; i <= Parcelas.Count(); ++i)
    if (Parcelas.Parcela(i)->NumeroDocumento == numero)
      Parcelas.Parcela(i)->IdLan = id;
}

// Buffers one withholding as a detail row. It relies on the entry it belongs to having been
// inserted already, and the guard drops the values if the insertion fails.
void TFinanceiro::AdicionaTributoRetido(const QString& CodTrb, const QString& CodRetencao, Currency Valor,
                                        Currency Aliquota, Currency Base)
{
  TInsLan* ins = InsLan();
  // the row's values go straight into its buffered row, by the buffer's columns where it has
  // them, else by name
  constexpr int detalhe = int(TInsLan::TDetalheLan::Tributo);
  ins->AbreLinhaDetalhe(TInsLan::TDetalheLan::Tributo);
  auto descarta = qScopeGuard([ins] { ins->LimpaValores(); });
  const auto atribui = [&](int Coluna, const QVariant& Valor) {
    if (TField* c = ColunaDetalhe(detalhe, Coluna))
      ins->EscreveValorColuna(c, Valor);
    else
      ins->AtribuiValor(QString::fromLatin1(kColunasDetalhe[Coluna]), Valor);
  };
  atribui(cdCODTRB, CodTrb);
  // An empty retention code is not written, so the column keeps what the new row has.
  if (!CodRetencao.isEmpty())
    atribui(cdCODRETENCAO, CodRetencao);
  atribui(cdALIQUOTA, Aliquota.ToDouble());
  atribui(cdBASEDECALCULO, Base.ToDouble());
  atribui(cdVALOR, Valor.ToDouble());
  ins->InsereTributo();
  descarta.dismiss();
}

// Works on the last entry in the buffer, so it must be called right after that entry is inserted
// and before the next one. The service value goes in before CalculaBaseServico, which works from
// it.
void TFinanceiro::AdicionaBaseServico(Currency Base)
{
  TInsLan* ins = InsLan();
  ins->LimpaValores();
  ins->AtribuiValor(QStringLiteral("BASEDECALCULO"), Base.ToDouble());
  // the entry's withholding from its share of the service value
  TDataSet* b = ins->CacheLancamentos();
  if (b && b->Active() && !b->IsEmpty() && b->FindField(QStringLiteral("VALORSERVICO"))) {
    b->Last();
    b->Edit();
    b->FieldByName(QStringLiteral("VALORSERVICO"))->SetAsCurrency(Base);
    b->Post();
  }
  ins->CalculaBaseServico(Base);
}

// Needs the IdLan that RegistraIdLancamento fills in during GravaCache, so it can only follow it.
// Instalments without a written entry or without a payment row are skipped.
void TFinanceiro::VinculaPagamentos()
{
  // Negative until the first cheque payment turns up; then the type's parameter is read once and
  // serves for the rest.
  int cheques = -1;
  for (int i = 1; i <= Parcelas.Count(); ++i) {
    const TParcelaFinanceiro* p = Parcelas.Parcela(i);
    if (p->IdLan <= 0 || p->Pagamento.IdSeqPagto == 0)
      continue;
    ExecSQLCommand(QStringLiteral(
                       "UPDATE TPAGTO SET IDLAN=:IDLAN WHERE CODCOLIGADA=:CODCOLIGADA AND IDSEQPAGTO=:IDSEQPAGTO"),
                   {p->IdLan, GlColigada(), p->Pagamento.IdSeqPagto});
    if (p->Pagamento.TipoFormaPagto != 1)
      continue;
    if (cheques < 0)
      cheques = GlTmvInteiro(Tmv(), tipolan::CADASTRACHEQLAN) == 1 ? 1 : 0;
    if (cheques)
      CadastraCheque(p);
  }
}

// Registers the cheque of a payment for the entry already written. Party and bank data come from
// the payment, while the due date is the instalment's.
void TFinanceiro::CadastraCheque(const TParcelaFinanceiro* Parcela)
{
  const TPagamento& pg = Parcela->Pagamento;
  TCheque cheque;
  cheque.Limpa();
  cheque.PagRec = GlTmvInteiro(Tmv(), tipolan::PAGOURECLAN);
  cheque.Lancamentos = QString::number(Parcela->IdLan);
  cheque.NUMERODOCUMENTO = pg.Cheque;
  // the payment's cash account, else the one the entry took
  if (!pg.CodCxa.isEmpty()) {
    cheque.CODCOLCXA = pg.CodColCxa;
    cheque.CODCXA = pg.CodCxa;
  } else {
    // The entry was written earlier in the same save, so its row can be read for the account it
    // ended up with. If no row comes back, the cheque stays without one.
    const auto lan = OpenSQLQuery(QStringLiteral("SELECT CODCOLCXA, CODCXA FROM FLAN WHERE CODCOLIGADA = :1 AND "
                                                 "IDLAN = :2"),
                                  {GlColigada(), Parcela->IdLan});
    if (!lan->Eof()) {
      cheque.CODCOLCXA = lan->FieldByName(QStringLiteral("CODCOLCXA"))->AsInteger();
      cheque.CODCXA = lan->FieldByName(QStringLiteral("CODCXA"))->AsString();
    }
  }
  cheque.CODFILIAL = pg.CodFilial;
  cheque.DATA = pg.DataEmissao;
  cheque.DATAVENCIMENTO = Parcela->Vencimento;
  cheque.CODIGOBANCO = pg.Banco;
  cheque.CODIGOAGENCIA = pg.Agencia;
  cheque.CONTACORRENTE = pg.ContaCorrente;
  cheque.CMCCH = pg.CMC7;
  cheque.CODCCUSTO = pg.CodCCusto;
  cheque.NOMEEMITENTE = pg.NomeEmitente;
  cheque.TELEMITENTE = pg.TelEmitente;
  cheque.GeraCheque();
}

// Writes everything that was buffered as one unit, with three ways to undo it: its own transaction
// if none is open, a savepoint inside the caller's, or nothing of its own when the caller has
// promised to undo the whole. In that last case the caller must roll back when the exception
// arrives.
void TFinanceiro::GravaLancamentos(bool AtualizaDadosCfo)
{
  TDatabase* db = DefaultConnection();
  const bool propria = !db->InTransaction();
  // inside a caller's transaction a mark undoes the whole save (invoice, entries, links) alone,
  // unless the caller undoes its transaction whole
  const bool marca = !propria && !FDesfeitaPeloChamador;
  if (propria)
    db->StartTransaction();
  else if (marca)
    db->Execute(QStringLiteral("SAVEPOINT QXFINANCEIRO"), {});
  try {
    bool semServicos = false;
    // The invoice row goes in before the entries that carry its IDFAT. GerouFatura guards against
    // a row left by an invoice that was not completed.
    if (GerouFatura && !FFaturaLinha.isEmpty()) {
      QStringList nomes;
      QVariantList valores;
      nomes.reserve(FFaturaLinha.size());
      valores.reserve(FFaturaLinha.size());
      for (const auto& c : FFaturaLinha) {
        nomes << c.first;
        valores << c.second;
      }
      // the statement of the last invoice's columns serves while the columns are the same
      thread_local QStringList nomesFeitos;
      thread_local QString feito;
      // The text depends only on the names and their order, so comparing the list is enough.
      // Values follow the same order because one loop fills both lists.
      if (feito.isEmpty() || nomes != nomesFeitos) {
        QStringList marcas;
        for (const QString& n : std::as_const(nomes))
          marcas << QStringLiteral(":%1").arg(n);
        feito = QStringLiteral("INSERT INTO FFAT (%1) VALUES (%2)")
                    .arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        nomesFeitos = nomes;
      }
      ExecSQLCommand(feito, valores);
      // Cleared as soon as it is written, so the same invoice cannot be inserted a second time.
      FFaturaLinha.clear();
    }
    if (FInsLan && FInsLan->ExisteCache()) {
      // the budget events of whoever saves the movement
      TEventoOrcamento aviso, libera;
      // If no handler is set, the empty event is still passed on below, which removes one left
      // from an earlier save. The lambdas hold a copy of the handler and do not depend on this
      // object.
      if (OnAvisaOrcamentoAtingido)
        aviso = [f = OnAvisaOrcamentoAtingido](TOrcamento*, QVariant& Resposta) { f(Resposta); };
      if (OnLiberaOrcamentoPorSenha)
        libera = [f = OnLiberaOrcamentoPorSenha](TOrcamento*, QVariant& Resposta) { f(Resposta); };
      FInsLan->SetOnAvisaOrcamentoAtingido(aviso);
      FInsLan->SetOnLiberaOrcamentoPorSenha(libera);
      FInsLan->SetAtualizaUltimoDocumento(AtualizaDadosCfo);
      // a failure undoes the whole save (its transaction, its mark or the caller's transaction):
      // the entries take no mark of their own
      FInsLan->SetDesfeitaPeloChamador(true);
      // The destructor puts both settings back on the normal way out and on an exception alike. It
      // sets fixed values and does not restore what stood there before.
      struct TVolta {
        TInsLan* I;
        ~TVolta()
        {
          I->SetAtualizaUltimoDocumento(true);
          I->SetDesfeitaPeloChamador(false);
        }
      } volta{FInsLan.get()};
      // the party's columns and payment default the entries' defaults, completion and checks
      // read, read once for the save
      TLeiturasOperacao leituras;
      // Reset before the reads and the writing, which may set them. If LeReferenciasDaGravacao
      // gives up early, FServicosZeroAntes stays false and the UPDATE below is not skipped.
      FServicosZeroAntes = FServicoGravado = false;
      if (!LeReferenciasDaGravacao())
        LeCentrosCustoDaOperacao();
      // the party's and cash account's defaults were filled in as each entry was buffered, and
      // the save copies every filled column: they are not looked up again for the save
      const QScopedValueRollback defaults(FInsLan->PreencheDefaults, false);
      // the withholdings' entries written with the entries are not seen by their registration
      const int retencoes = FInsLan->Modulo()->RetencoesGravadas;
      FInsLan->GravaCache();
      // The UPDATE can be spared only if all three hold: no such entry before the save, none
      // written by it, and no withholding entries added, since RegistraIdLancamento does not see
      // those.
      semServicos = FServicosZeroAntes && !FServicoGravado && FInsLan->Modulo()->RetencoesGravadas == retencoes;
    }
    // the header's service value as the generation posted it, else as stored, unless no entry of
    // the movement can have one
    if (IdMov > 0 && !semServicos &&
        (FValorServicoLido.isValid()
             ? FValorServicoLido.toDouble()
             : ExecSQLValor(QStringLiteral("SELECT VALORSERVICO FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                            {GlColigada(), IdMov}, 0)
                   .toDouble()) == 0)
      // entries already at zero are left as they are
      ExecSQLCommand(QStringLiteral("UPDATE FLAN SET VALORSERVICO=0 WHERE idmov=:A AND CODCOLIGADA=:B AND "
                                    "(VALORSERVICO IS NULL OR VALORSERVICO <> 0)"),
                     {IdMov, GlColigada()});
    // Runs before the commit or release, so the payment links and cheques are undone together with
    // the entries if one of them fails.
    VinculaPagamentos();
    if (propria)
      db->Commit();
    else if (marca)
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXFINANCEIRO"), {});
  } catch (...) {
    // The failure may already have ended the transaction, hence the check before each kind of
    // undoing.
    if (propria && db->InTransaction())
      db->Rollback();
    else if (marca && db->InTransaction()) {
      try {
        // Rolling back to a savepoint undoes the work but leaves the savepoint in place; the
        // release then removes it from the caller's transaction.
        db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXFINANCEIRO"), {});
        db->Execute(QStringLiteral("RELEASE SAVEPOINT QXFINANCEIRO"), {});
      } catch (const Exception&) {
        // the failure that led here is the one reported
      }
    }
    // Runs after a failure just as after success, so a new attempt has to generate the entries
    // again before saving.
    Limpa();
    throw;
  }
  Limpa();
}

}  // namespace financeiromov
