#pragma once
#include "QXSView.h"
#include <QtCore/QItemSelectionModel>
#include <QtGui/QPixmap>

class TDlgFiltro;
class TdmCFO;
class TQXSQuery;

// The customers/suppliers of the company (and the shared ones of company 0 when the module
// lists them) that the user may see. Nothing is shown before the user filter is answered;
// closing the filter closes the list.
class TfvCliFor : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvCliFor(QWidget* Owner = nullptr);
  ~TfvCliFor() override;

  QToolButton* btnFiltrar = nullptr;
  QToolButton* sbptotal = nullptr;
  TDlgFiltro* FiltroCFO = nullptr;
  // With the preference of the dialog before the list the edit form does the search itself.
  bool ModoDialogo = false;

  // The module whose CliFor the list shows.
  virtual TdmCFO* Modulo() const;
  TQXSQuery* Consulta() const;

  void btnFiltrarClick();
  void sbptotalClick();
  void MarcaTodos();
  void DesmarcaTodos();
  void InverteSelecao();
  void eProcurarExit();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void dsChildDataChange(TDataSource* Sender, TField* Field) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Right before the list query is opened.
  virtual void PreparaConsulta() {}
  // Right after it was opened.
  virtual void ListaAberta() {}

private:
  // The list text with the user's rights to customers and suppliers and the filter's condition.
  void MontaTextoLista();
  void AbreLista();
  // Walks every row from the first (the row, the controls, the progress and the status text
  // put back afterwards), then selects or flips them all.
  void PercorreLinhas(const QString& Status, QItemSelectionModel::SelectionFlags Modo);
  bool FLookupEstado = false;
};

// The index of the kind icon of a row (0..7): customer, supplier, both, inactive; the same
// four again for shared rows of company 0.
int IndiceIconeCliFor(int CodColigada, int Ativo, int PagRec);
// The text that names that kind ("Cliente", "Fornecedor Global", "Inativo"...).
QString TextoTipoCliFor(int Indice);
QPixmap IconeCliFor(int Indice);
// The grid draws the kind icon in its ICONE_TIPO cells.
void UsaIconeTipoCliFor(TQXSDBGrid* Grid);

extern TfvCliFor* fvCliFor;
