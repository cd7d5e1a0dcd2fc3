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

  // Completes and normalises the row before it is posted (inserts and edits).
  void PreparaGravacao();
  // The settlement block and cleared zero dates of a new row; Copiando when copies are posted.
  void ComplementaInclusao(bool Copiando);
  // The entry's party gets the entry as its last movement.
  void AtualizaUltimoMovimentoCliFor();
  // Keys of a new complement row, then its defaults; true when any default was given.
  void PreencheComplemento(TDataSet* Complemento);
  bool AplicaDefaultsComplemento(TDataSet* Complemento);

  // The display fields of the current row (those the dataset has): ValorExibido,
  // MoedaExibida, DescTipoContabil and Classif.
  void CalculaCampos();

  // The checks before posting; the first that fails raises its message.
  void ConsisteLancamento();
  void ConsistePeriodoEmissao();
  // Whether INSS is generated for the entry.
  bool DeveGerarINSS() const;

private:
  void ConsisteValores();
  void ConsisteDominios();
  void ConsisteObrigatorios();
  void ConsisteTipoDocumento();
  void ConsisteCliFor();
  void ConsisteIRRF(bool ExigeRetencao);
  void ConsisteCIAutonomo(bool GeraINSS);
  void ConsisteClassificacao(bool ExigeRetencao, bool GeraINSS);
  void ConsisteDatas();
  void ConsisteContaCaixa();
  void ConsisteDataBaixa();
  TDataSet* FLan;
};
