/*
 * Declares a two-page edit form: tsIdentificacao is bound to the service record and tsAnexo to its
 * attachments. The controls exist from construction on, but have data only between FormCreate and
 * FormDestroy, and FormCreate throws if dmCRM is missing.
 */
#pragma once
#include "QXSEdit.h"

class QPushButton;
class TDataSource;
class TQXSDBComboBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSDBMemo;

// "Atendimento": one service record, changed only by the user who created it, and the
// grid of its picture attachments.
class TfdAtendimentos : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdAtendimentos(QWidget* Owner = nullptr);
  ~TfdAtendimentos() override;

  QWidget* tsIdentificacao = nullptr;
  QWidget* tsAnexo = nullptr;
  TQXSDBEdit* cIDATENDIMENTO = nullptr;
  TQXSDBEdit* cUSUARIO = nullptr;
  TQXSDBEdit* cDATAHORA = nullptr;
  TQXSDBLookupComboBox* cCODCFO = nullptr;
  TQXSDBLookupComboBox* cTIPOATENDIMENTO = nullptr;
  TQXSDBEdit* cASSUNTO = nullptr;
  TQXSDBComboBox* cSTATUS = nullptr;
  TQXSDBMemo* cCONTEUDO = nullptr;
  // Separate from the inherited dsChild, which carries the record itself, so the grid can follow
  // another query.
  TDataSource* dsAnexo = nullptr;
  TQXSDBGrid* grdAnexo = nullptr;
  QPushButton* btnNovoAnexo = nullptr;
  QPushButton* btnEditarAnexo = nullptr;
  QPushButton* btnExcluirAnexo = nullptr;

  void btnNovoAnexoClick();
  void btnEditarAnexoClick();
  void btnExcluirAnexoClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  // Reads the attachments when their page becomes the current one.
  void PageCtrlChange() override;
};

extern TfdAtendimentos* fdAtendimentos;
