#pragma once
#include "QXSView.h"

class QToolButton;
class Tdmcotamoeda;

// "Cotações": the quotations of the currencies, as the user's filter chooses them.
class TfvCotaMoeda : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvCotaMoeda(QWidget* Owner = nullptr);
  ~TfvCotaMoeda() override;
  QToolButton* btnFiltrar = nullptr;
  // The filter dialog "Filtro de Cotações (Moedas/Indices)"; the applied condition
  // replaces the quotations shown, a cancelled one changes nothing.
  void btnFiltrarClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

private:
  Tdmcotamoeda* Modulo() const;
  bool FAberto = false;
};

extern TfvCotaMoeda* fvCotaMoeda;
