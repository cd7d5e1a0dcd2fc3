#pragma once
#include "PEvCfo.h"
#include <memory>

class TdmCFOExt;

// The full list of customers/suppliers: every column of the record, several rows selected
// at once, the kind named over the icon column, and the filter in the caption.
class TfvCliForExt : public TfvCliFor {
  Q_OBJECT
public:
  explicit TfvCliForExt(QWidget* Owner = nullptr);
  ~TfvCliForExt() override;

  QToolButton* btnAlteracaoGlobal = nullptr;
  QToolButton* btnSendEMail = nullptr;

  TdmCFO* Modulo() const override;
  TdmCFOExt* ModuloExt() const;

  // The rows selected (the current one when none is), read again from FCFO by their keys,
  // which go bound, never into the text. Not opened.
  std::unique_ptr<TQXSQuery> ConsultaSelecionados();
  // The hint over the field of the row shown; empty for none.
  QString DicaCampo(TField* Field) const;
  void GridMouseOverCell(TField* Field);
  // The global change of the selected rows (the current one when none is).
  void btnAlteracaoGlobalClick();
  // The report e-mail wizard for the selected rows (the current one when none is).
  void btnSendEMailClick();

protected:
  void FormCreate() override;
  void FormActivate() override;
  void FormDestroy() override;
  void PreparaConsulta() override;
  void ListaAberta() override;

private:
  void GridTitleClick(int Secao);
  bool FVisibilidadeAplicada = false;
  bool FVendasAberta = false;
  bool FSemDetalhes = false;
};

extern TfvCliForExt* fvCliForExt;
