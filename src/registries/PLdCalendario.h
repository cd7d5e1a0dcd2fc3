#pragma once
#include "QXSEdit.h"

class QToolButton;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDataSource;

// "Calendário": one calendar, and on its "&Feriados" page its holidays.
class TfdCalendario : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCalendario(QWidget* Owner = nullptr);
  ~TfdCalendario() override;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsFeriados = nullptr;
  TQXSDBEdit* cCODIGO = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBGrid* GridFeriados = nullptr;
  TQXSDataSource* dsFeriados = nullptr;
  QPushButton* btnNovoFeriado = nullptr;
  QPushButton* btnEditarFeriado = nullptr;
  QPushButton* btnExcluirFeriado = nullptr;
  QToolButton* btnCopiarFeriados = nullptr;

  void DoDataChange(TField* Field) override;
  // The holiday copy window, then the calendars and holidays read again.
  void CopiarFeriadosClick();
  // Delete of the page shown: a calendar with holidays, or a holiday where there is none,
  // is refused.
  void ExcluiClick();

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  void AbreFeriado(bool Novo);
  void Fecha();
  bool FAberto = false;
};

extern TfdCalendario* fdCalendario;
