#pragma once
#include "QXSView.h"

class TQXSDBGrid;
class TQXSDataSource;

// "Calendários": the calendars, with the holidays of the current one beside them.
class TfvCalendario : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvCalendario(QWidget* Owner = nullptr);
  ~TfvCalendario() override;
  TQXSDBGrid* GridFeriados = nullptr;
  TQXSDataSource* dsFeriados = nullptr;
  // A calendar that has holidays, or none at all, is not deleted.
  void ExcluiCalendario();

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  void Fecha();
  bool FAberto = false;
};

extern TfvCalendario* fvCalendario;

// The holiday columns of a grid: day, name, times, type and the holiday mark.
void ColunasFeriados(TQXSDBGrid* Grid);
