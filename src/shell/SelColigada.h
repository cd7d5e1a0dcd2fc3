#pragma once
#include "QXSView.h"

class QPushButton;
class TQXSQuery;

// The company selection: a list of the active companies on which the user holds a
// permission in the running system, over the session's company query. The list view's
// own tools are hidden; OK selects the company of the current row through the session.
class TfdSelColigada : public TfQXSView {
  Q_OBJECT
public:
  explicit TfdSelColigada(QWidget* Owner = nullptr);
  ~TfdSelColigada() override;

  QPushButton* btnOK;
  QPushButton* btnCancelar;
  QPushButton* btnAjuda;

  // The company of the current row (0 when none).
  int CodColigadaAtual() const;
  // The query the list shows: the session's company query.
  TQXSQuery* Consulta() const;
  void btnOKClick();
  void btnAjudaClick();
  bool CloseQuery() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void EscondeFerramentas();
  int FInicial = 0;
};

// The query of the companies the user may enter (parameters CODSISTEMA and CODUSUARIO),
// made once and kept by the session as its company query when the framework's data
// module has none.
TQXSQuery* ConsultaColigadas();
