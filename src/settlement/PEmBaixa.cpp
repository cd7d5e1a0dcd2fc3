#include "PEmBaixa.h"
#include "PEuBxLan.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"

namespace {

TBaixa* GBaixa = nullptr;

[[noreturn]] void NaoImplementado() { throw Exception(QStringLiteral("Operação de baixa não implementada.")); }

}  // namespace

TBaixa* BaixaAtual() { return GBaixa; }

TfPEmBaixa::TfPEmBaixa(QObject* Owner) : TfPEmLanBase(Owner)
{
  SetName(QStringLiteral("fPEmBaixa"));
  Inicializa();
  wtValores = CriaWtValores(this);
  FBaixa = std::make_unique<TBaixa>(DataSetsLan(), nullptr, wtValores);
  GBaixa = FBaixa.get();
}

TfPEmBaixa::~TfPEmBaixa()
{
  if (GBaixa == FBaixa.get())
    GBaixa = nullptr;
}

void TfPEmBaixa::AposGravar(TUpdateKind UpdateKind) { TfPEmLanBase::AposGravar(UpdateKind); }

void TfPEmBaixa::GetTextoExtra1(QString& Texto) { Texto = QStringLiteral("SELECT * FROM FLAN "); }

void TfPEmBaixa::GetTextoExtra2(QString& Texto)
{
  Texto = QStringLiteral(" WHERE FLAN.CODCOLIGADA=:CODCOLIGADA AND FLAN.IDLAN=:IDLAN ");
}

void TfPEmBaixa::AbreLancamento(int Coligada, int IdLan) { TfPEmLanBase::AbreLancamento(Coligada, IdLan); }
void TfPEmBaixa::CopiaLancamentoAtual() { TfPEmLanBase::CopiaLancamentoAtual(); }
void TfPEmBaixa::CopiaLancamentoPorId(int IdLan) { TfPEmLanBase::CopiaLancamentoPorId(IdLan); }
void TfPEmBaixa::RecarregaLancamentos() { TfPEmLanBase::RecarregaLancamentos(); }

void TfPEmBaixa::ExecutaBaixa(TDadosBaixa*) { NaoImplementado(); }
void TfPEmBaixa::BaixaPorCheque(TDadosBaixa*, bool) { NaoImplementado(); }
void TfPEmBaixa::VerificaLancamento(int) { NaoImplementado(); }
void TfPEmBaixa::PreparaBaixa() { Repasses.clear(); }
void TfPEmBaixa::SetGeraParcela(bool Valor) { FBaixa->FGeraParcela = Valor; }
void TfPEmBaixa::GravaLancamentos(bool) { NaoImplementado(); }
void TfPEmBaixa::CancelaAtualizacoes() { TfPEmLanBase::CancelaAtualizacoes(); }
void TfPEmBaixa::AbreLancamentosVinculados(int, bool, bool) { NaoImplementado(); }
void TfPEmBaixa::GravaBaixa(bool, bool, bool) { NaoImplementado(); }
void TfPEmBaixa::GeraExtratos(bool, bool) { NaoImplementado(); }
void TfPEmBaixa::GeraParcelaBaixaParcial() { NaoImplementado(); }
void TfPEmBaixa::SetValorVinculo(Currency) {}
void TfPEmBaixa::SetMoedaVinculo(const QString&) {}
void TfPEmBaixa::SetDataBaixa(const QDate& Data) { FBaixa->FDataBaixa = Data; }
void TfPEmBaixa::SetDataCompensacao(const QDate& Data) { FBaixa->FDataCompensacao = Data; }
TSetNotifyEvents* TfPEmBaixa::GetEventos() const { return FBaixa->Eventos(); }
void TfPEmBaixa::SetEventos(TSetNotifyEvents*) {}
void TfPEmBaixa::CopiaDadosBaixa(TDadosBaixa*) {}
void TfPEmBaixa::FiltraLancamentoAtual() {}
void TfPEmBaixa::qLanBeforePostBaixa(TDataSet*) {}
void TfPEmBaixa::qLanAfterScrollBaixa(TDataSet*) {}
void TfPEmBaixa::AtivaDataSets() {}
void TfPEmBaixa::DesativaDataSets() {}
void TfPEmBaixa::ReivindicaLancamento() {}
