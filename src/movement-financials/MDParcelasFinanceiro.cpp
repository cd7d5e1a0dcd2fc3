#include "MDParcelasFinanceiro.h"
#include "MDCacheTMV.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <algorithm>

namespace {

QString PagTexto(TDataSet* D, const char* Campo)
{
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f ? f->AsString() : QString();
}

int PagInteiro(TDataSet* D, const char* Campo)
{
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f ? f->AsInteger() : 0;
}

}  // namespace

QDate HojePagamento()
{
  // the local day in force from Desde (inclusive) to Ate (exclusive), in UTC milliseconds
  thread_local QDate hoje;
  thread_local qint64 desde = 0, ate = 0;
  const qint64 agora = QDateTime::currentMSecsSinceEpoch();
  if (agora < desde || agora >= ate) {
    hoje = QDate::currentDate();
    desde = hoje.startOfDay().toMSecsSinceEpoch();
    ate = hoje.addDays(1).startOfDay().toMSecsSinceEpoch();
  }
  return hoje;
}

QString NomeCampoTabelaOpcional(int N) { return QStringLiteral("CODTB%1PCN").arg(N); }

QString TPagamento::ValorTabelaOpcional(int N) const
{
  return ExecSQLValor(QStringLiteral("SELECT %1 FROM TFORMAPAGTO WHERE CODCOLIGADA = :1 AND IDFORMAPAGTO = :2")
                          .arg(NomeCampoTabelaOpcional(N)),
                      {QXSApplication()->GetCodColigada(), IdFormaPagto}, QString())
      .toString();
}

void TPagamento::Carrega(TDataSet* Pagamento, TDataSet* Movimento, const TTMV* Tmv)
{
  IdFormaPagto = PagInteiro(Pagamento, "IDFORMAPAGTO");
  const auto forma = OpenSQLQuery(QStringLiteral("SELECT TIPOFORMAPAGTO, CODCOLCFO, CODCFO FROM TFORMAPAGTO WHERE "
                                                 "CODCOLIGADA = :1 AND IDFORMAPAGTO = :2"),
                                  {QXSApplication()->GetCodColigada(), IdFormaPagto});
  DataEmissao = Movimento->FieldByName(QStringLiteral("DATAEMISSAO"))->AsDateTime().date();
  CodFilial = PagInteiro(Movimento, "CODFILIAL");
  CodCCusto = PagTexto(Movimento, "CODCCUSTO");
  IdSeqPagto = PagInteiro(Pagamento, "IDSEQPAGTO");
  CodColCxa = PagInteiro(Pagamento, "CODCOLCXA");
  CodCxa = PagTexto(Pagamento, "CODCXA");
  Cheque = PagTexto(Pagamento, "CHEQUE");
  Banco = PagTexto(Pagamento, "BANCO");
  Agencia = PagTexto(Pagamento, "AGENCIA");
  ContaCorrente = PagTexto(Pagamento, "CC");
  CMC7 = PagTexto(Pagamento, "CMC7");
  const TField* taxa = Pagamento->FindField(QStringLiteral("TAXAADM"));
  TaxaAdm = taxa ? taxa->AsCurrency() : Currency();
  NomeEmitente = PagTexto(Pagamento, "NOMEEMITENTE");
  TelEmitente = PagTexto(Pagamento, "TELEMITENTE");
  TipoFormaPagto = forma->Eof() ? 0 : forma->FieldByName(QStringLiteral("TIPOFORMAPAGTO"))->AsInteger();
  for (int n = 1; n <= 5; ++n)
    CodTbPcn[n - 1] = ValorTabelaOpcional(n);
  const TField* cfo = Pagamento->FindField(QStringLiteral("CODCFO"));
  if (cfo && !cfo->IsNull()) {
    CodColCfo = PagInteiro(Pagamento, "CODCOLCFO");
    CodCfo = cfo->AsString();
  } else {
    CodColCfo = PagInteiro(Movimento, "CODCOLCFO");
    CodCfo = PagTexto(Movimento, "CODCFO");
  }
  if (TipoFormaPagto == 2 && Tmv && Tmv->Campo(QStringLiteral("GERARLCTCARTAO"))->GetAsInteger() == 1) {
    if (forma->Eof() || forma->FieldByName(QStringLiteral("CODCFO"))->IsNull())
      return;
    CodColCfo = forma->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger();
    CodCfo = forma->FieldByName(QStringLiteral("CODCFO"))->AsString();
  }
  Carregado = true;
}

void TPagamento::Limpa() { *this = TPagamento(); }

int TParcelaFinanceiroList::Adiciona()
{
  FItens.push_back({std::make_unique<TParcelaFinanceiro>()});
  return Count();
}

void TParcelaFinanceiroList::Move(int De, int Para)
{
  TItem item = std::move(FItens.at(size_t(De - 1)));
  FItens.erase(FItens.begin() + (De - 1));
  FItens.insert(FItens.begin() + (Para - 1), std::move(item));
}

std::unique_ptr<TParcelaFinanceiro> TParcelaFinanceiroList::Remove(int N)
{
  auto p = std::move(FItens.at(size_t(N - 1)).Parcela);
  FItens.erase(FItens.begin() + (N - 1));
  return p;
}

void TParcelaFinanceiroList::OrdenaPorVencimento()
{
  // an invalid date compares below every valid one
  std::stable_sort(FItens.begin(), FItens.end(),
                   [](const TItem& a, const TItem& b) { return a.Parcela->Vencimento < b.Parcela->Vencimento; });
}
