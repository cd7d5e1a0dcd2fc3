/*
 * Generates the separate entries that pay the withheld IRRF and INSS of a source entry.
 * GeraPagamentoIRRF and GeraPagamentoINSS read what they need from the source row in FLan, call
 * GeraLancamentoTributo to append the tax entry in that same dataset, fill in value, due date and
 * splits, post it and record the relation to the source. Since Append moves FLan off the source,
 * anything taken from it must be read beforehand. INSS below the minimum is held as a pending row
 * in ValorINSS and added to a later payment.
 */
#include "PEuDatas.h"
#include "PEuHistorico.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "PEuRetencao.h"
#include "PEuServLan.h"
#include "PEuUtil.h"
#include "PEmLanBase.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>

namespace {

TField* TrbCampo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }

// GeraPagamentoIRRF uses 7 for a person and 6 for a company.
bool EhTributoIRRF(int Classificacao) { return Classificacao == 6 || Classificacao == 7; }
bool EhTributoINSS(int Classificacao)
{
  return Classificacao == 11 || Classificacao == 12 || Classificacao == 26 || Classificacao == 30;
}

// Rows of one apportionment: the key columns and the value of each.
struct TLinhaRateio {
  QVariantList chave;
  Currency valor;
};

// Writes Linhas into Destino, each taking its share of Total on Valor (half up to the value
// decimals); the last row takes what rounding left over.
void DistribuiProporcional(TDataSet* Destino, const QStringList& Chaves, const QList<TLinhaRateio>& Linhas,
                           Currency Valor)
{
  Currency total;
  for (const TLinhaRateio& l : Linhas)
    total += l.valor;
  // Avoids a division by zero. Destino is left as it was, and callers rely on finding it empty to
  // try their next source for the split.
  if (total == Currency() || Valor <= Currency())
    return;
  const int casas = ParametrosPecuno()->NumCasasDecimais;
  Currency soma;
  for (int i = 0; i < Linhas.size(); ++i) {
    // 100.00 over three equal rows with two decimals gives 33.33, 33.33 and, by subtraction,
    // 33.34, so the parts always add up to Valor. Multiplying before dividing keeps the precision
    // that a ratio held in Currency would lose.
    const Currency parte =
        i + 1 == Linhas.size() ? Valor - soma : ArredondaValor(Valor * Linhas[i].valor / total, casas, false);
    soma += parte;
    Destino->Append();
    for (int c = 0; c < Chaves.size(); ++c)
      Destino->FieldByName(Chaves[c])->SetValue(Linhas[i].chave[c]);
    TrbCampo(Destino, "VALOR")->SetAsCurrency(parte);
    Destino->Post();
  }
}

// The IRRF-generating entries of the source's period (or the source alone), as a sub-select.
void LanPeriodoRetencao(TDataSet* Origem, bool SoOrigem, QString& Sql, QVariantList& Valores)
{
  Valores.clear();
  if (SoOrigem) {
    // A bare parameter fits the IN (...) of RateioProporcional just as the sub-select does, so
    // callers can swap one for the other along with its values.
    Sql = QStringLiteral(":IdLan");
    Valores << TrbCampo(Origem, "IDLAN")->Value();
    return;
  }
  const int tipoData = ParametroPorTipoPessoa(Origem);
  QString tipoPessoa;
  GetPessoaFisOuJur(Origem, tipoPessoa);
  const QDate d = DataDeLancamentoPorTipo(Origem, tipoData, QDate());
  QDate inicio = d, fim = d;
  if (tipoPessoa != QLatin1String("J") && d.isValid()) {
    inicio = QDate(d.year(), d.month(), 1);
    fim = QDate(d.year(), d.month(), d.daysInMonth());
  }
  SelectLanRetencao(tipoPessoa, Sql);
  // Unlike in SomaRetencoesPeriodo, no condition added here leaves the source out.
  Sql += SqlLanCliForPeriodo(tipoPessoa, tipoData, 0, 0, false);
  ParametrosSqlRetencao(Valores, CodColigadaAtual(), TrbCampo(Origem, "CODCOLCFO")->AsInteger(),
                        TrbCampo(Origem, "CODCFO")->AsString(), TrbCampo(Origem, "CODRECEITA")->AsString(), inicio, fim,
                        tipoPessoa, tipoData);
}

// The apportionment of the entries of Lans summed per cost centre (or branch and department)
// and spread over Valor into Destino.
void RateioProporcional(TDataSet* Destino, bool CCusto, const QString& Lans, QVariantList Valores, Currency Valor)
{
  // Valores is passed by value, so the caller's list stays intact for its second call. The company
  // goes last because its placeholder comes after those inside the IN list.
  Valores << CodColigadaAtual();
  const QString chaves = CCusto ? QStringLiteral("R.CODCCUSTO") : QStringLiteral("R.CODFILIAL, R.CODDEPARTAMENTO");
  // The three texts are replaced in a single arg call, so a percent sign inside Lans is not taken
  // for another marker.
  const QString sql = QStringLiteral(
                          "SELECT %1, SUM(R.VALOR) AS VALOR FROM %2 R (NOLOCK) WHERE R.IDLAN IN (%3) AND "
                          "R.CODCOLIGADA = :Coligada GROUP BY %1 ORDER BY %1")
                          .arg(chaves, CCusto ? QStringLiteral("FLANRATCCU") : QStringLiteral("FLANRATDEP"), Lans);
  QList<TLinhaRateio> linhas;
  // The key columns come first and the sum right after them, at index n.
  const int n = CCusto ? 1 : 2;
  ForEachSQLRecord(sql, Valores, [&](TDataSet* D) {
    TLinhaRateio l;
    for (int i = 0; i < n; ++i)
      l.chave << D->Fields(i)->Value();
    l.valor = D->Fields(n)->IsNull() ? Currency() : Currency(D->Fields(n)->AsFloat());
    linhas << l;
  });
  DistribuiProporcional(Destino,
                        CCusto ? QStringList{QStringLiteral("CODCCUSTO")}
                               : QStringList{QStringLiteral("CODFILIAL"), QStringLiteral("CODDEPARTAMENTO")},
                        linhas, Valor);
}

}  // namespace

// The name is used both as a field of FLan and as a column inside SQL text, so it has to exist in
// both.
QString TLancamento::CampoDataRetencao()
{
  return ParametrosPecuno()->DataGeracaoINSS == 1 ? QStringLiteral("DATAEMISSAO") : QStringLiteral("DATAVENCIMENTO");
}

// IdLan is the source entry and IdLanRel the tax entry generated from it. TipoRel is 1 for IRRF,
// and 5, 6 or 26 for INSS according to the classification.
void TLancamento::InsereRelacao(int IdLan, int IdLanRel, int TipoRel)
{
  TDataSet* r = DataSets->RelLan;
  if (!r->Active())
    r->Open();
  r->Append();
  TrbCampo(r, "CODCOLIGADA")->SetValue(CodColigadaAtual());
  TrbCampo(r, "IDLAN")->SetValue(IdLan);
  TrbCampo(r, "IDLANREL")->SetValue(IdLanRel);
  TrbCampo(r, "TIPOREL")->SetValue(TipoRel);
  r->Post();
}

void TLancamento::GeraNumeroDocumento(bool Gera)
{
  if (!Gera)
    return;
  QString numero;
  // The number depends on the document type, so CODTDO must be set on the row before this is
  // called.
  ProximoNumeroAutoIncTipoDoc(TrbCampo(FLan, "CODTDO")->AsString(), numero);
  TrbCampo(FLan, "NUMERODOCUMENTO")->SetAsString(numero);
}

// FLan must stand on the source entry. On return it holds the new row still in insert: the caller
// has to set the value and the remaining fields and post it.
void TLancamento::GeraLancamentoTributo(int Classificacao, bool CopiaNumeroDocumento, const QString& CodTdo,
                                        const QString& CodCfo, int ColigadaCfo, bool DadosOrigem)
{
  const TPECXParametros* p = ParametrosPecuno();
  // the source row before the new one replaces it in the dataset
  QHash<QString, QVariant> origem;
  QStringList copiados{"CODFILIAL",      "TIPOCONTABILLAN", "NUMERODOCUMENTO", "CODCOLCXA",
                       "CODCXA",         "CODCCUSTO",       "CODDEPARTAMENTO", "DATAEMISSAO",
                       "DATAVENCIMENTO", "DATACONTABILIZ",  "CODRECEITA"};
  for (int n = 1; n <= 5; ++n)
    copiados << QStringLiteral("CODTB%1PCN").arg(n) << QStringLiteral("DATAOP%1").arg(n);
  for (const QString& c : copiados)
    origem.insert(c, FLan->FieldByName(c)->Value());
  const auto daOrigem = [&](const char* Campo) { return origem.value(QString::fromLatin1(Campo)); };
  QString historico, receita;
  const int idOrigem = TrbCampo(FLan, "IDLAN")->AsInteger();
  // The history text is built while FLan is still on the source. For INSS receita stays empty,
  // which clears CODRECEITA further down.
  if (EhTributoIRRF(Classificacao)) {
    MontaHistoricoLancamento(p->DefaultHistIRRF, FLan, idOrigem, historico);
    receita = daOrigem("CODRECEITA").toString();
  } else if (EhTributoINSS(Classificacao)) {
    MontaHistoricoLancamento(p->DefaultHistINSS, FLan, idOrigem, historico);
  }

  FLan->Append();
  // Fields locked in the dataset have to accept values for the generated row.
  for (int i = 0; i < FLan->FieldCount(); ++i)
    FLan->Fields(i)->ReadOnly = false;
  TrbCampo(FLan, "DATAEMISSAO")->SetValue(daOrigem("DATAEMISSAO"));
  TrbCampo(FLan, "DATAVENCIMENTO")->SetValue(daOrigem("DATAVENCIMENTO"));
  AtribuiCampoSeEditavel(FLan, QStringLiteral("DATACONTABILIZ"), daOrigem("DATACONTABILIZ"));
  TrbCampo(FLan, "CODCOLCFO")->SetValue(ColigadaCfo);
  TrbCampo(FLan, "CODCFO")->SetAsString(CodCfo);
  TrbCampo(FLan, "CODTDO")->SetAsString(CodTdo);
  TrbCampo(FLan, "PAGREC")->SetValue(2);
  // The number is copied from the source if asked. With sequential numbering or reference copying
  // on, a new one is drawn only if the row has none yet; otherwise one is always drawn.
  if (CopiaNumeroDocumento)
    TrbCampo(FLan, "NUMERODOCUMENTO")->SetValue(daOrigem("NUMERODOCUMENTO"));
  else if (p->UsarNumDocSequencial || p->CopiaRefParaDoc)
    GeraNumeroDocumento(TrbCampo(FLan, "NUMERODOCUMENTO")->IsNull());
  else
    GeraNumeroDocumento(true);
  if (p->UsarHistorico)
    TrbCampo(FLan, "HISTORICO")->SetAsString(historico);
  TrbCampo(FLan, "CLASSIFICACAO")->SetValue(Classificacao);
  TrbCampo(FLan, "CODCOLCXA")->SetValue(daOrigem("CODCOLCXA"));
  TrbCampo(FLan, "CODCXA")->SetValue(daOrigem("CODCXA"));
  if (p->UsarContabilOuNao) {
    const QVariant tipo = daOrigem("TIPOCONTABILLAN");
    // A source with 1 gives a tax entry with 2, the value for which the callers later set
    // CODEVENTOBAIXA. Other values, null included, are copied as they are.
    TrbCampo(FLan, "TIPOCONTABILLAN")->SetValue(tipo.toInt() == 1 ? QVariant(2) : tipo);
  }

  const auto filialDaOrigem = [&] {
    if (TrbCampo(FLan, "CODFILIAL")->IsNull())
      TrbCampo(FLan, "CODFILIAL")->SetValue(daOrigem("CODFILIAL"));
  };
  const bool buscaIRRF = p->BuscarOpcIRRFLanSeCfoVazio && EhTributoIRRF(Classificacao);
  const bool buscaINSS = p->BuscarOpcINSSLanSeCfoVazio && EhTributoINSS(Classificacao);
  // Defaults are filled in by PreencheDefaultsContaCaixa only when neither the caller nor a search
  // parameter asks for the source's data; otherwise branch, cost centre, department and the option
  // tables come from the source.
  if (p->OrigemDefaultTabOp != 2 && !DadosOrigem && !buscaIRRF && !buscaINSS) {
    PreencheDefaultsContaCaixa(1, FLan, false, true, true);
    filialDaOrigem();
  } else {
    TrbCampo(FLan, "CODFILIAL")->SetValue(daOrigem("CODFILIAL"));
    const auto seHouver = [&](const QString& Campo, bool Usa) {
      const QVariant v = origem.value(Campo);
      // Blank source values are skipped, so they do not wipe out what the new row already has.
      if (Usa && !v.isNull() && !v.toString().trimmed().isEmpty())
        FLan->FieldByName(Campo)->SetValue(v);
    };
    seHouver(QStringLiteral("CODCCUSTO"), p->UsarCCusto);
    seHouver(QStringLiteral("CODDEPARTAMENTO"), p->UsarDepartamento);
    const bool tabOp[5] = {p->UsarTabOp1, p->UsarTabOp2, p->UsarTabOp3, p->UsarTabOp4, p->UsarTabOp5};
    for (int n = 1; n <= 5; ++n)
      seHouver(QStringLiteral("CODTB%1PCN").arg(n), tabOp[n - 1]);
  }
  // defaults of the tax entry's own party or cash account; with the search on, the
  // party's defaults over what the source gave
  const bool padraoIRRF = p->OrigemDefOpcIRRF == 1 && EhTributoIRRF(Classificacao);
  const bool padraoINSS =
      p->OrigemDefOpcINSS == 1 && (Classificacao == 11 || Classificacao == 26 || Classificacao == 30);
  const bool padraoEmpregador = p->OrigemDefOpcINSSEmpregador == 1 && (Classificacao == 12 || Classificacao == 30);
  if (padraoIRRF || padraoINSS || padraoEmpregador) {
    // The whole "or" is the condition of the ?: here. The first argument is 0 when the search
    // applies to this tax and 1 otherwise, the value used in the plain case above.
    PreencheDefaultsContaCaixa((padraoIRRF && buscaIRRF) || (!padraoIRRF && buscaINSS) ? 0 : 1, FLan, false, true,
                               true);
    filialDaOrigem();
  }
  if (p->OrigemDefOpcIRRF == 2 && EhTributoIRRF(Classificacao)) {
    const bool usaData[5] = {p->UsarDataOp1, p->UsarDataOp2, p->UsarDataOp3, p->UsarDataOp4, p->UsarDataOp5};
    for (int n = 1; n <= 5; ++n) {
      const QVariant d = origem.value(QStringLiteral("DATAOP%1").arg(n));
      // Only the optional dates in use and valid on the source are copied.
      if (usaData[n - 1] && !d.isNull() && d.toDateTime().isValid())
        FLan->FieldByName(QStringLiteral("DATAOP%1").arg(n))->SetValue(d);
    }
  }
  // These fields are written after the defaults, so that nothing filled in above decides the
  // revenue code, the issue date or the penalty of the tax entry.
  if (receita.isEmpty())
    TrbCampo(FLan, "CODRECEITA")->Clear();
  else
    TrbCampo(FLan, "CODRECEITA")->SetAsString(receita);
  TrbCampo(FLan, "DATAEMISSAO")->SetValue(daOrigem("DATAEMISSAO"));
  TrbCampo(FLan, "VALORMULTA")->SetValue(0);
  TrbCampo(FLan, "FORMULAMULTA")->Clear();
}

// FLan must stand on the source entry, and after a payment it stands on the posted tax entry. With
// a Valor of zero or less nothing happens and TipoPessoa keeps what the caller had.
void TLancamento::GeraPagamentoIRRF(Currency Valor, QChar& TipoPessoa, Currency Deducao)
{
  if (Valor <= Currency())
    return;
  const TPECXParametros* p = ParametrosPecuno();
  QString tipo;
  GetPessoaFisOuJur(FLan, tipo);
  TipoPessoa = tipo == QLatin1String("F") ? QChar(u'F') : QChar(u'J');
  const bool pessoa = TipoPessoa == u'F';
  const int classificacao = pessoa ? 7 : 6;
  const QString codTdo = pessoa ? p->CodTdoRPA : p->CodTdoDarf;
  const QString codCfo = pessoa ? p->CodCfoIRPF : p->CodCfoIRPJ;
  const int colCfo = pessoa ? p->CodColCfoIRPF : p->CodColCfoIRPJ;
  const Currency inss = pessoa ? TrbCampo(FLan, "VALORINSS")->AsCurrency() : Currency();
  const QDate vencimento = VencimentoIRRFLancamento(FLan, QDate());
  // Checked before anything is appended, so a missing code leaves FLan on the source with no
  // half-made row.
  if (TrbCampo(FLan, "CODRECEITA")->IsNull())
    throw Exception(QStringLiteral("O código de receita deve ser preenchido para a geração do lançamento de IR"));
  const int idOrigem = TrbCampo(FLan, "IDLAN")->AsInteger();
  // the period's entries, read off the source before the new row replaces it
  QString periodo, origem;
  QVariantList valoresPeriodo, valoresOrigem;
  LanPeriodoRetencao(FLan, false, periodo, valoresPeriodo);
  LanPeriodoRetencao(FLan, true, origem, valoresOrigem);
  // Copied now because every later CalculaIRRF resets the member. It carries the result of the
  // last calculation, so that one has to be for this source.
  const bool jaTinha = JaTemIRRFNoPeriodo;

  GeraLancamentoTributo(classificacao, !p->GerarNumDocIRSequencial, codTdo, codCfo, colCfo, p->OrigemDefOpcIRRF == 2);
  // The value must be set before the splits, since RateioDeptoPadrao and RateioCCustoPadrao read
  // VALORORIGINAL and the party from FLan, which by now is the tax entry.
  TrbCampo(FLan, "VALORORIGINAL")->SetAsCurrency(Valor);
  TrbCampo(FLan, "VALORDEDUCAO")->SetAsCurrency(Deducao);
  TrbCampo(FLan, "VALORINSS")->SetAsCurrency(inss);
  if (TrbCampo(FLan, "TIPOCONTABILLAN")->AsInteger() == 2 && p->UsarEventoContab) {
    const int evento = pessoa ? p->EventoIRPessoaFisica : p->EventoIRPessoaJurid;
    if (evento != 0)
      TrbCampo(FLan, "CODEVENTOBAIXA")->SetValue(evento);
  }
  // A parameter of 4 turns that split off, matching the test in ConsisteRateios.
  const bool semCCu = p->ObrigUsarRatCCu == 4, semDep = p->ObrigUsarRatDep == 4;
  if (!semCCu || !semDep) {
    const Currency valor = TrbCampo(FLan, "VALORORIGINAL")->AsCurrency();
    // Here the splits are tried in order: the tax party's defaults, then the shares of the
    // period's entries if the search is on, then a single row from the entry's own code. Each step
    // runs only if the one before left no rows.
    if (p->OrigemDefOpcIRRF == 1) {
      if (!semDep) {
        RateioDeptoPadrao();
        if (DataSets->LanRatDep->IsEmpty() && p->BuscarOpcIRRFLanSeCfoVazio)
          RateioProporcional(DataSets->LanRatDep, false, periodo, valoresPeriodo, valor);
        if (DataSets->LanRatDep->IsEmpty() && !TrbCampo(FLan, "CODDEPARTAMENTO")->AsString().isEmpty())
          RateioDeptoUnico(TrbCampo(FLan, "CODDEPARTAMENTO")->AsString(), valor);
      }
      if (!semCCu) {
        RateioCCustoPadrao();
        if (DataSets->LanRatCCu->IsEmpty() && p->BuscarOpcIRRFLanSeCfoVazio)
          RateioProporcional(DataSets->LanRatCCu, true, periodo, valoresPeriodo, valor);
        if (DataSets->LanRatCCu->IsEmpty() && !TrbCampo(FLan, "CODCCUSTO")->AsString().isEmpty())
          RateioCCustoUnico(TrbCampo(FLan, "CODCCUSTO")->AsString(), valor);
      }
    } else {
      TrbCampo(FLan, "IDPGTO")->Clear();
      // When the period already had tax, this payment covers the source alone and follows its
      // split. Otherwise it may include tax accumulated over the period, so all of the period's
      // entries weigh in.
      if (!semCCu)
        RateioProporcional(DataSets->LanRatCCu, true, jaTinha ? origem : periodo,
                           jaTinha ? valoresOrigem : valoresPeriodo, valor);
      if (!semDep)
        RateioProporcional(DataSets->LanRatDep, false, jaTinha ? origem : periodo,
                           jaTinha ? valoresOrigem : valoresPeriodo, valor);
    }
  }
  // Replaces the source's due date that GeraLancamentoTributo copied. It was worked out earlier
  // because VencimentoIRRFLancamento needs the source row.
  TrbCampo(FLan, "DATAVENCIMENTO")->SetValue(QDateTime(vencimento, QTime(0, 0)));
  if (p->UsarDataPrevBx)
    TrbCampo(FLan, "DATAPREVBAIXA")->SetValue(QDateTime(vencimento, QTime(0, 0)));
  FLan->Post();
  // The new id is read after Post, once the row is saved; idOrigem was kept from before the
  // Append.
  InsereRelacao(idOrigem, TrbCampo(FLan, "IDLAN")->AsInteger(), 1);
}

bool TLancamento::EhCategoriaSestSenat(int Categoria)
{
  return Categoria == 15 || Categoria == 16 || Categoria == 18 || Categoria == 23 || Categoria == 25;
}

// The entry itself (IdLan) is left out, as the income-tax sums leave it out.
void TLancamento::SomaINSSPeriodo(int ColigadaCfo, const QString& CodCfo, Currency& SomaOutraEmpresa,
                                  Currency& SomaINSS, Currency& SomaBase, const QDate& Fim, const QDate& Inicio,
                                  int IdLan)
{
  SomaOutraEmpresa = SomaINSS = SomaBase = Currency();
  const auto q = OpenSQLQuery(
      // named columns: unnamed sums would share one name
      QStringLiteral("SELECT SUM(VALORORIGINAL * PERCBASEINSSEMPREGADO)/100 AS BASEINSS,        SUM(VALORINSS) AS "
                     "SOMAINSS,        SUM(INSSEMOUTRAEMPRESA) AS OUTRAEMPRESA FROM   FLAN WHERE  CODCOLIGADA   = "
                     ":Coligada AND        CODCOLCFO     "
                     "= :ColigadaCFO AND        CODCFO        = :CliFor AND        (CLASSIFICACAO = "
                     ":ctTipoGeradorINSS OR        CLASSIFICACAO = :ctTipoBaseIRGerINSS OR        CLASSIFICACAO = "
                     ":ctTipoGeradorIRRFeINSS) AND        STATUSLAN    <> :StatusLan AND        %1 bETWEEN "
                     ":dtInicioMes AND :dtFimMes AND IDLAN <> :IdLan")
          .arg(CampoDataRetencao()),
      {CodColigadaAtual(), ColigadaCfo, CodCfo, 9, 10, 30, 2, Inicio, Fim, IdLan});
  if (q->IsEmpty())
    return;
  // Sums without a GROUP BY return one row even when no entry matches, with nulls in it, so nulls
  // are turned into zero. The column order, base, INSS, other company, is not that of the output
  // parameters.
  auto soma = [&](int i) { return q->Fields(i)->IsNull() ? Currency() : Currency(q->Fields(i)->AsFloat()); };
  SomaBase = soma(0);
  SomaINSS = soma(1);
  SomaOutraEmpresa = soma(2);
}

QDate TLancamento::VencimentoINSS()
{
  const QDate d = FLan->FieldByName(CampoDataRetencao())->AsDate();
  if (!d.isValid())
    return d;
  // The 10th of the following month: 31 January goes to 1 January, 1 February and then 10
  // February. Starting from the first day avoids the shortening that addMonths does at month ends.
  // The result is then adjusted to a working day by the calendar of the entry's branch.
  const QDate dez = QDate(d.year(), d.month(), 1).addMonths(1).addDays(9);
  QString calendario, motivo;
  CalendarioFilial(TrbCampo(FLan, "CODFILIAL")->AsInteger(), -1, calendario);
  return AjustaDiaUtil(1, calendario, motivo, dez);
}

// An IdLan of -1 takes the row FLan is on; any other id is located first. Unless the amount is
// held back as pending, FLan ends on the posted INSS entry.
void TLancamento::GeraPagamentoINSS(int IdLan, int Classificacao, Currency Valor)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (IdLan != -1 && TrbCampo(FLan, "IDLAN")->AsInteger() != IdLan)
    FLan->Locate(QStringLiteral("IDLAN"), IdLan);
  QString codTdo = p->CodTdoINSS;
  int tipoRel = 5;
  // Only classifications other than 12 and 26 have a minimum. For those two the pending rows are
  // neither read nor added.
  Currency minimo(p->ValorMinimoINSS);
  bool dadosOrigem = p->OrigemDefOpcINSS == 2;
  if (Classificacao == 12) {
    codTdo = p->CodTdoINSSEmpregador;
    tipoRel = 6;
    minimo = Currency();
    dadosOrigem = p->OrigemDefOpcINSSEmpregador == 2;
  } else if (Classificacao == 26) {
    tipoRel = 26;
    minimo = Currency();
  }
  const int idOrigem = TrbCampo(FLan, "IDLAN")->AsInteger();
  const QVariant colCfo = TrbCampo(FLan, "CODCOLCFO")->Value();
  const QString cfo = TrbCampo(FLan, "CODCFO")->AsString();
  TDataSet* pendentes = DataSets->ValorINSS;
  Currency pendente;
  if (minimo > Currency()) {
    AbreINSSPendente(colCfo.toInt(), cfo);
    for (pendentes->First(); !pendentes->Eof(); pendentes->Next())
      pendente += TrbCampo(pendentes, "VALOR")->AsCurrency();
  }
  // With a minimum of 10.00, a Valor of 4.00 and 3.00 pending make 7.00, so the 4.00 is held back
  // and no entry is made. A later 5.00 brings the total to 12.00 and one entry pays it all.
  if (minimo > Valor + pendente) {
    const QDate d = FLan->FieldByName(CampoDataRetencao())->AsDate();
    // If an entry of the party in the same month already has an INSS relation of type 5, the
    // minimum no longer holds the amount back and it is paid at once.
    const auto pago = OpenSQLQuery(
        QStringLiteral("SELECT FRELLAN.IDLANREL                    FROM   FLAN (NOLOCK), FRELLAN (NOLOCK)            "
                       "WHERE  FLAN.CODCOLIGADA = :1 AND                         FLAN.IDLAN = FRELLAN.IDLAN AND        "
                       "            FLAN.CODCOLIGADA = FRELLAN.CODCOLIGADA AND        FLAN.CODCOLCFO = :2 AND          "
                       "                 FLAN.CODCFO = :3 AND                              FRELLAN.TIPOREL = :4 AND    "
                       "                      %1 BETWEEN :5 AND :6           ")
            .arg(QStringLiteral("FLAN.") + CampoDataRetencao()),
        {CodColigadaAtual(), colCfo, cfo, 5, QDate(d.year(), d.month(), 1),
         QDate(d.year(), d.month(), d.daysInMonth())});
    if (pago->IsEmpty()) {
      // Only Valor is stored, as the earlier amounts keep their own rows.
      pendentes->Append();
      TrbCampo(pendentes, "CODCOLIGADA")->SetValue(CodColigadaAtual());
      TrbCampo(pendentes, "CODCOLCFO")->SetValue(colCfo);
      TrbCampo(pendentes, "CODCFO")->SetAsString(cfo);
      TrbCampo(pendentes, "IDLAN")->SetValue(idOrigem);
      TrbCampo(pendentes, "VALOR")->SetAsCurrency(Valor);
      pendentes->Post();
      return;
    }
  }
  Valor += pendente;
  // The due date and the source's id for the splits have to be read here, before
  // GeraLancamentoTributo moves FLan to the new row.
  const QDate vencimento = VencimentoINSS();
  QString origem;
  QVariantList valoresOrigem;
  LanPeriodoRetencao(FLan, true, origem, valoresOrigem);
  GeraLancamentoTributo(Classificacao, !(p->UsaParamLctoNumDocINSS || Classificacao == 26), codTdo, p->CodCfoINSS,
                        p->CodColCfoINSS, dadosOrigem);
  TrbCampo(FLan, "CODCOLCFO")->SetValue(p->CodColCfoINSS);
  TrbCampo(FLan, "CODCFO")->SetAsString(p->CodCfoINSS);
  TrbCampo(FLan, "VALORORIGINAL")->SetAsCurrency(Valor);
  TrbCampo(FLan, "DATAVENCIMENTO")->SetValue(QDateTime(vencimento, QTime(0, 0)));
  if (p->UsarDataPrevBx)
    TrbCampo(FLan, "DATAPREVBAIXA")->SetValue(QDateTime(vencimento, QTime(0, 0)));
  if (TrbCampo(FLan, "TIPOCONTABILLAN")->AsInteger() == 2 && p->UsarEventoContab && p->EventoINSS != 0)
    TrbCampo(FLan, "CODEVENTOBAIXA")->SetValue(p->EventoINSS);
  const bool semCCu = p->ObrigUsarRatCCu == 4, semDep = p->ObrigUsarRatDep == 4;
  if (!semCCu || !semDep) {
    // The same order of fallbacks as for IRRF, except that the proportional split always follows
    // the source entry alone, even when Valor includes pending amounts of other entries.
    if (p->OrigemDefOpcINSS == 1) {
      if (!semDep) {
        RateioDeptoPadrao();
        if (DataSets->LanRatDep->IsEmpty() && p->BuscarOpcINSSLanSeCfoVazio)
          RateioProporcional(DataSets->LanRatDep, false, origem, valoresOrigem, Valor);
        if (DataSets->LanRatDep->IsEmpty() && !TrbCampo(FLan, "CODDEPARTAMENTO")->AsString().isEmpty())
          RateioDeptoUnico(TrbCampo(FLan, "CODDEPARTAMENTO")->AsString(), Valor);
      }
      if (!semCCu) {
        RateioCCustoPadrao();
        if (DataSets->LanRatCCu->IsEmpty() && p->BuscarOpcINSSLanSeCfoVazio)
          RateioProporcional(DataSets->LanRatCCu, true, origem, valoresOrigem, Valor);
        if (DataSets->LanRatCCu->IsEmpty() && !TrbCampo(FLan, "CODCCUSTO")->AsString().isEmpty())
          RateioCCustoUnico(TrbCampo(FLan, "CODCCUSTO")->AsString(), Valor);
      }
    } else {
      if (!semCCu)
        RateioProporcional(DataSets->LanRatCCu, true, origem, valoresOrigem, Valor);
      if (!semDep)
        RateioProporcional(DataSets->LanRatDep, false, origem, valoresOrigem, Valor);
    }
  }
  FLan->Post();
  const int idNovo = TrbCampo(FLan, "IDLAN")->AsInteger();
  // Stamps the pending rows with the entry that paid them. AbreINSSPendente selects only rows with
  // a null IDLANINSS, so without this they would be added again to the next payment.
  if (pendente != Currency())
    for (pendentes->First(); !pendentes->Eof(); pendentes->Next()) {
      pendentes->Edit();
      TrbCampo(pendentes, "IDLANINSS")->SetValue(idNovo);
      pendentes->Post();
    }
  InsereRelacao(idOrigem, idNovo, tipoRel);
}

void TLancamento::AbreINSSPendente(int ColigadaCfo, const QString& CodCfo)
{
  auto* q = dynamic_cast<TQXSQuery*>(DataSets->ValorINSS);
  // Reopening would discard changes not yet applied, such as a pending row just added, so the
  // query then keeps the rows it has.
  if (!q || q->UpdatesPending())
    return;
  q->Close();
  q->SetSQLText(
      QStringLiteral("SELECT * FROM FVALORINSS WHERE CODCOLIGADA = :CODCOLIGADA AND CODCOLCFO = :CODCOLCFO "
                     "AND CODCFO = :CODCFO AND IDLANINSS IS NULL"));
  q->SetParamValue(q->Params()->FindParam(QStringLiteral("CODCOLIGADA")), CodColigadaAtual());
  q->SetParamValue(q->Params()->FindParam(QStringLiteral("CODCOLCFO")), ColigadaCfo);
  q->SetParamValue(q->Params()->FindParam(QStringLiteral("CODCFO")), CodCfo);
  q->Open();
}
