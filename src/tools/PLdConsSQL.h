/*
 * Declares the edit window of a stored SQL sentence, whose controls are created in the constructor
 * and whose data module lives from FormCreate to FormDestroy.
 */
#pragma once
#include "QXSEdit.h"

class QCheckBox;
class QPushButton;
class TQXSDBEdit;
class TQXSDBMemo;
class TQXSDBRadioGroup;
class TQXSDBText;
class TdmConsSQL;

// "Consulta SQL": one stored sentence.
class TfdConsSQL : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdConsSQL(QWidget* Owner = nullptr);
  ~TfdConsSQL() override;

  TQXSDBEdit* eCODSENTENCA = nullptr;
  TQXSDBEdit* eTITULO = nullptr;
  QCheckBox* cCODCOLIGADA = nullptr;
  TQXSDBRadioGroup* rDISPONIVEL = nullptr;
  TQXSDBMemo* cSENTENCA = nullptr;
  TQXSDBText* tDTULTALTERACAO = nullptr;
  TQXSDBText* tUSRULTALTERACAO = nullptr;
  QPushButton* btnExecutar = nullptr;
  QPushButton* btnEditor = nullptr;
  // Acquired in FormCreate and null outside its lifetime, so code that may run earlier or later
  // tests it first.
  TdmConsSQL* Dm = nullptr;

  void btnExecutarClick();
  // "E&ditor": the SQL editor on the sentence.
  void btnEditorClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoDataChange(TField* Field) override;

private:
  void cCODCOLIGADAClick(bool Checked);
  // True while DoDataChange sets the company check box, so that the click handler ignores the
  // change.
  bool FSetting = false;
};
