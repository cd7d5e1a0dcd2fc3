#pragma once
#include "TBdNatureza.h"

class QPushButton;
class TfdNatRegraSel;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSLookupSearchKey;

// The nature form the main window opens: the selection rules, the movement kind, the
// default accounting event, the extra tributes and the invoice messages.
class TfdMDNatureza : public TfdNatureza {
  Q_OBJECT
public:
  explicit TfdMDNatureza(QWidget* Owner = nullptr);
  ~TfdMDNatureza() override;

  TfdNatRegraSel* fdNatRegraSel = nullptr;
  TQXSDBRadioGroup* rgTIPOMOVIMENTO = nullptr;
  TQXSLookupSearchKey* cCODEVENTO = nullptr;
  QWidget* tsTributos = nullptr;
  TQXSDBGrid* gridTributos = nullptr;
  QPushButton* btnNovoTributo = nullptr;
  QPushButton* btnExcluirTributo = nullptr;
  QWidget* tsMensagens = nullptr;
  TQXSDBEdit* cCODMEN[5] = {};
  TQXSDataSource* dsTributos = nullptr;
  TQXSDataSource* dsMensagens = nullptr;

  // The rule group is usable only for a last-level code in Portugal; shown everywhere.
  void AjustaRegraSelecao();
  void AtualizaRegraSelecao();
  void btnNovoTributoClick();
  void btnExcluirTributoClick();
  void Commit() override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void DoDataChange(TField* Field) override;
  void DoStateChange() override;
};

extern TfdMDNatureza* fdMDNatureza;
