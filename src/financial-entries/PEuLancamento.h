#pragma once
#include "core/Currency.h"
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDataSet;

// The rules of a financial entry (a FLAN row) held in a dataset of its data module: the
// defaults of a new entry, the fields a copy does not take over, the classification and
// the checks before the row is posted. It owns no data.
class TLancamento {
public:
  explicit TLancamento(TDataSet* Lancamento);

  TDataSet* Lan() const { return FLan; }
  QStringList CamposNaoCopiados;
  // VALORORIGINAL as the cursor found it; the credit check uses the increase over it.
  Currency ValorOriginalCarregado;
  bool Copia = false;
  int RelacaoOrigem = -1;
  int RelacaoDestino = -1;

  // Defaults of the new row (OnNewRecord).
  void NovoLancamento();
  void CamposNaoCopiadosLan();
  void DefineCamposNaoCopiados(const QStringList& Nomes);
  bool CampoCopiavel(const QString& Campo) const { return !CamposNaoCopiados.contains(Campo, Qt::CaseInsensitive); }
  void DefineClassificacao(int Classificacao);
  // The kind (FTDO.EDEVOLUCAO) of a document type; 0 when not found.
  int TipoDocumento(const QString& CodTdo) const;
  bool EhDevolucao() const;

  // The customer/supplier checks before an entry of DataSet is saved; Valor is the amount
  // of a new entry (an edit checks the increase over ValorOriginalCarregado).
  void ConsisteClienteFornecedor(TDataSet* DataSet, bool SemLimite, Currency Valor);

  // The checks before posting; the first that fails raises its message.
  void ConsisteLancamento();
  void ConsistePeriodoEmissao();

private:
  void ConsisteValores();
  void ConsisteDominios();
  void ConsisteObrigatorios();
  void ConsisteTipoDocumento();
  void ConsisteCliFor();
  void ConsisteClassificacao();
  void ConsisteDatas();
  void ConsisteContaCaixa();
  void ConsisteDataBaixa();
  TDataSet* FLan;
};
