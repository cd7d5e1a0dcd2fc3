#pragma once
#include <QtCore/QDate>
#include <memory>

class TfPEmLanBase;

// The way other modules cancel, check and delete financial entries: each call opens the
// entry of the current company in an entry module of its own and runs there in a
// transaction of its own when none is open.
class TInsLan {
public:
  TInsLan();
  ~TInsLan();

  TfPEmLanBase* Modulo() const { return FModulo.get(); }
  // Raises the first refusal with CancelaVencimentoFatura and IgnoraOrigem, all other options off.
  void ValidaCancelamentoLancamento(int IdLan, bool CancelaVencimentoFatura, bool IgnoraOrigem);
  // DataCancelamento null: the session's working date.
  void CancelaLancamento(int IdLan, bool CancelaVencimentoFatura, const QDate& DataCancelamento,
                         bool IgnoraOrigem = false);
  void ExcluiLancamento(int IdLan);

private:
  void Abre(int IdLan);
  std::unique_ptr<TfPEmLanBase> FModulo;
};
