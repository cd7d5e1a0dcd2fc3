/*
 * Declares a single-page edit form whose three bound fields show a row from TdmGrupoFaturamento;
 * the module is held from FormCreate to FormDestroy, and saving is inherited from TfQXSEdit.
 */
#pragma once
#include "QXSEdit.h"

class TQXSDBCheckBox;
class TQXSDBEdit;
class TdmGrupoFaturamento;

// "Grupo de Faturamento": one row of the registry.
class TfdGrupoFaturamento : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdGrupoFaturamento(QWidget* Owner = nullptr);
  ~TfdGrupoFaturamento() override;

  TdmGrupoFaturamento* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cCODCOLIGADA = nullptr;
  TQXSDBEdit* cGRPFATURAMENTO = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfdGrupoFaturamento* fdGrupoFaturamento;
