#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <memory>

class QWidget;
class TDataSet;
class TFaturamentoContexto;
class TSelectionList;

// The engine that bills marked orders into an invoice. The list view creates it through
// the registered factory, assigns its events and runs one billing; the engine lives in
// the movement operations and calls back into the view for every question.
class TFaturaMovMotor {
public:
  virtual ~TFaturaMovMotor() = default;

  // Bills the selected order identifiers, ordered by OrderBy (empty: by IDMOV).
  virtual void Fatura(TSelectionList* Selecao, const QString& OrderBy) = 0;
  // The entry for transfer types ("3.3").
  virtual void FaturaTransferencia(TSelectionList* Selecao, const QString& OrderBy) = 0;

  // Owner of the engine's own dialogs.
  QWidget* Dono = nullptr;
  // The destination type's choice over the candidate types: the modal result (1 = chosen,
  // the dataset then stands on the chosen row).
  std::function<int(TDataSet* Tipos)> OnEscolheTipoMovimento;
  // Shows the new invoice (kind "F") or the saved one (kind "M") in the header form: the
  // modal result.
  std::function<int(TFaturamentoContexto* Contexto)> OnExibeMovimento;
  // Around the checks that follow the confirmation of the new invoice.
  std::function<void(TFaturaMovMotor* Motor)> OnAntesConfirmar;
  std::function<void(TFaturaMovMotor* Motor)> OnDepoisConfirmar;
  // The grouping choice over the header's ordering fields and the type's first character:
  // the option's index, or -1 when not confirmed.
  std::function<int(const QString& Campos, const QString& Tipo)> OnEscolheAgrupamento;
  // The split confirmation of an order with its number: the modal result.
  std::function<int(const QString& Numero, bool Automatico)> OnConfirmaDesdobramento;
  std::function<void()> OnDesdobramentoConcluido;
  // Prints the generated movements.
  std::function<void(const QList<int>& IdMovs)> OnImprimeFaturados;
};

using TFabricaFaturaMov = std::function<std::unique_ptr<TFaturaMovMotor>()>;

// The billing engine of this installation; an empty factory unregisters it.
void RegistraFaturaMov(TFabricaFaturaMov Fabrica);
bool FaturaMovRegistrada();
// A new engine; raises "O faturamento de pedidos não está disponível nesta instalação."
// when none is registered.
std::unique_ptr<TFaturaMovMotor> CriaFaturaMov();
