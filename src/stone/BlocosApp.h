#pragma once
#include "QXSView.h"

class QComboBox;
class QToolButton;
class TQXSQuery;

// The blocks registered by the mobile app ("APP" lots) that no movement item holds yet.
QString SqlBlocosApp();

// "Geração de Movimentos (Blocara App)": one entry movement per marked block, of the chosen
// type, branch, location and customer or supplier, linked to the block's lot.
class TfvApp : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvApp(QWidget* Owner = nullptr);
  ~TfvApp() override;

  TQXSQuery* qBlocos = nullptr;
  QComboBox* cbTipoMov = nullptr;
  QComboBox* cbFilial = nullptr;
  QComboBox* cbLocal = nullptr;
  QComboBox* lkClifor = nullptr;
  QToolButton* btnGerar = nullptr;

  void btnGerarClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

private:
  void CarregaLocais();
};

extern TfvApp* fvApp;

// The menu target "TfvApp".
void RegistraBlocosApp();
