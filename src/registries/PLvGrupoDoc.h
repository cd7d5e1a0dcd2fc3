#pragma once
#include "QXSView.h"

// "Grupos de Relatórios / Planilhas": the groups that classify the stored reports and
// spreadsheets.
class TfvGrupoDoc : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvGrupoDoc(QWidget* Owner = nullptr);
  ~TfvGrupoDoc() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  bool FAberto = false;
};

extern TfvGrupoDoc* fvGrupoDoc;
