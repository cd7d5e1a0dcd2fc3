#pragma once
#include "QXSChild.h"
#include <QtCore/QString>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The data of one node of the parameter tree.
struct TDataInfo {
  quint8 Tipo = 0;  // 0 function, 1 parameter, 2 value
  int Funcao = -1;  // catalogue position
  int FuncaoDona = -1;
  int Parametro = -1;
  int TipoParametro = 0;
  QString Valor;
  bool Lookup = false;
};

// Builds the call of a catalogue function with its parameters: values, lookup values and
// nested calls.
class TfdParamFuncFormula : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdParamFuncFormula(QWidget* Owner = nullptr);
  ~TfdParamFuncFormula() override;

  QLabel* lChamada = nullptr;
  QTreeWidget* TreeView = nullptr;
  QStackedWidget* Paginas = nullptr;
  QWidget* Default = nullptr;
  QWidget* PaginaAplicar = nullptr;
  QComboBox* cbValor = nullptr;
  QLabel* lDescricao = nullptr;
  QPushButton* btnAplicar = nullptr;
  QPushButton* btnLimpar = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;

  // The call built (empty when cancelled).
  QString CallText;

  // Fills the tree for the function at the catalogue position; the caption names the
  // function and the formula.
  void Prepara(int Funcao, const QString& TituloFormula);
  // The call text of the tree as it stands.
  QString MontaChamada() const;
  static TDataInfo Info(QTreeWidgetItem* Node);

  void btnAplicarClick();
  void btnLimparClick();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QTreeWidgetItem* NoFuncao(QTreeWidgetItem* Parent, int Funcao, int Dono);
  QString Chamada(QTreeWidgetItem* NoDaFuncao) const;
  QTreeWidgetItem* ParametroSelecionado() const;
  void NodeSelected();
  void PreencheValores(const TDataInfo& Parametro);
};

// Shows the form for the function; the call text, empty when cancelled.
QString ExecutaParamFuncFormula(int Funcao, const QString& TituloFormula, QWidget* Owner);
