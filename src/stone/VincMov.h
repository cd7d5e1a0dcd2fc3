#pragma once
#include "ui/Forms.h"
#include <QtCore/QList>

class QPushButton;
class TDlgFiltro;
class TQXSDataSource;
class TQXSDBGrid;
class TQXSQuery;

// The production cost of the lots linked to movement IdMov of the company: the movement's
// value shared among them in proportion to their net quantity (equally when they have none),
// each lot's cost the sum of its shares. Runs on the session database.
void CompoeCusto(int CodColigada, int IdMov);
// A lot's production cost again from the shares of its links (0 without links).
void AtualizaCustoLote(int CodColigada, int IdLote);

// "Composição de Custos - Vínculos de Movimentos": the movements of a filter linked to (or
// unlinked from) the lots of the lot data module's selection; each change and the costs it
// moves are written together or not at all.
class TfVincMov : public TForm {
  Q_OBJECT
public:
  explicit TfVincMov(QWidget* Owner = nullptr);
  ~TfVincMov() override;

  QPushButton* btnFiltro = nullptr;
  QPushButton* btnVincular = nullptr;
  QPushButton* btnDesvincular = nullptr;
  QPushButton* btnDesvincularTodos = nullptr;
  QPushButton* btnFechar = nullptr;
  TQXSDBGrid* Grid = nullptr;
  TQXSQuery* qMov = nullptr;
  TQXSDataSource* dsMov = nullptr;
  TDlgFiltro* DlgFiltro = nullptr;

  void btnFiltroClick();
  void btnVincularClick();
  void btnDesvincularClick();
  void btnDesvincularTodosClick();

private:
  // The marked movements in list order; raises the message when none is marked.
  QList<int> MovimentosMarcados();
  QList<int> FLotes;
  int FCodColigada = 0;
};

// The menu target "TfVincMov" and the routine "SP_COMPOECUSTO".
void RegistraVincMov();
