#include "PEuInsLan.h"
#include "PEDadosApp.h"
#include "PEmLanBase.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"

namespace {

// The entry module of the interface: the entry with its party's names.
class TfPEmLanInsLan : public TfPEmLanBase {
public:
  TfPEmLanInsLan()
  {
    Inicializa();
    MontaSQLLancamento(true);
  }
  void GetTextoExtra1(QString& Texto) override
  {
    Texto = QStringLiteral(
        "SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL FROM FLAN LEFT JOIN FCFO ON "
        "FCFO.CODCOLIGADA = FLAN.CODCOLCFO AND FCFO.CODCFO = FLAN.CODCFO");
  }
  void GetTextoExtra2(QString& Texto) override { Texto = QStringLiteral("WHERE 1=1"); }
};

}  // namespace

TInsLan::TInsLan() : FModulo(std::make_unique<TfPEmLanInsLan>()) {}

TInsLan::~TInsLan() = default;

void TInsLan::Abre(int IdLan)
{
  FModulo->MontaSQLLancamento(true);
  FModulo->AbreLancamentoColigadaAtual(IdLan);
  for (TDataSet* d : {FModulo->qLanContDeb, FModulo->qLanContCred, FModulo->qLanRat, FModulo->qLanRatCCu,
                      FModulo->qLanRatDep, FModulo->qTrbLan, FModulo->qLanCompl})
    if (!d->Active())
      d->Open();
}

void TInsLan::ValidaCancelamentoLancamento(int IdLan, bool CancelaVencimentoFatura, bool IgnoraOrigem)
{
  Abre(IdLan);
  FModulo->ValidaCancelamentoLancamento(CancelaVencimentoFatura, IgnoraOrigem);
}

void TInsLan::CancelaLancamento(int IdLan, bool CancelaVencimentoFatura, const QDate& DataCancelamento,
                                bool IgnoraOrigem)
{
  Abre(IdLan);
  FModulo->SetDataCancelamento(DataCancelamento.isNull() ? PEDadosApp()->GetDataBase() : DataCancelamento);
  FModulo->CancelaLancamento(IdLan, CancelaVencimentoFatura, false, false, IgnoraOrigem, false, -1, QString(), false,
                             false, QDate());
}

void TInsLan::ExcluiLancamento(int IdLan)
{
  Abre(IdLan);
  FModulo->ExcluiLancamento(false);
}
