#pragma once
#include "QXSMDI.h"
#include <QtCore/QList>
#include <QtCore/QPointer>

// The main window of the program.
class TMainform : public TfQXSMDI {
  Q_OBJECT
public:
  explicit TMainform(QWidget* Owner = nullptr);
  ~TMainform() override;

  bool PrimeiraSelecaoColigada = true;
  // The module data modules of the current company, in creation order.
  QList<QPointer<QObject>> ModuleDataModules;
  int CodColigadaModulos() const { return FCodColigadaModulos; }

  // Makes the module data modules of the company anew, all or none: a creator that fails
  // frees what was made, keeps the old ones and raises its error.
  void RecriaModulos();
  void MDICtrlChangeColigada();

protected:
  void FormCreate() override;

private:
  int FCodColigadaModulos = 0;
  bool FDesfazendo = false;
};

extern TMainform* Mainform;
