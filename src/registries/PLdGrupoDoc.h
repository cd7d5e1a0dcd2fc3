/*
 * Declares the form for one report group, which shows the group's identifier and description in
 * its caption.
 */
#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;

// "Grupos de Relatórios / Planilhas": one group.
class TfdGrupoDoc : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdGrupoDoc(QWidget* Owner = nullptr);
  ~TfdGrupoDoc() override;
  TQXSDBEdit* cGRUPORELAT = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;

  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  // Tells FormDestroy that GrupoRel was activated and has to be released.
  bool FAberto = false;
};

extern TfdGrupoDoc* fdGrupoDoc;
