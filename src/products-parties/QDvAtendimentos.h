#pragma once
#include "QXSView.h"

class QToolButton;
class TDlgFiltro;

// "Atendimentos": the service records of the company, shown through the user's filter
// asked when the list opens; a cancelled filter shows none.
class TfvAtendimentos : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvAtendimentos(QWidget* Owner = nullptr);
  ~TfvAtendimentos() override;

  QToolButton* btnFiltrar = nullptr;
  // "Filtro de Atendimentos": the user's filter of the records.
  TDlgFiltro* DlgFiltro = nullptr;

  // Asks the filter and reads the records it selects.
  void Filtra();
  void btnFiltrarClick() { Filtra(); }

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
};

extern TfvAtendimentos* fvAtendimentos;
