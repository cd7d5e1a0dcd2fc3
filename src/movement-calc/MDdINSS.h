/*
 * Declares the INSS edit form, whose controls are built in the constructor while the data module
 * is handled in FormCreate and FormDestroy.
 */
#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;

// "INSS/PJ": one INSS code of the company.
class TfdINSS : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdINSS(QWidget* Owner = nullptr);
  ~TfdINSS() override;

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cCODIGOINSS = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cALIQUOTA = nullptr;
  TQXSDBEdit* cREDUCAOINSS = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};
