#pragma once
#include "QXSForm.h"

class QPushButton;
class QTableWidget;
class TQXSQuery;

// The company selection: the active companies on which the user holds a permission in
// the running system.
class TfdSelColigada : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdSelColigada(QWidget* Owner = nullptr);
  ~TfdSelColigada() override;

  QTableWidget* Grid;
  QPushButton* btnOK;
  QPushButton* btnCancelar;
  QPushButton* btnAjuda;

  // The company of the current row (0 when none).
  int CodColigadaAtual() const;
  void btnOKClick();
  bool CloseQuery() override;

protected:
  void FormCreate() override;

private:
  int FInicial = 0;
};

// The query of the companies the user may enter (parameters CODSISTEMA and CODUSUARIO),
// made once and kept by the session as its company query.
TQXSQuery* ConsultaColigadas();
