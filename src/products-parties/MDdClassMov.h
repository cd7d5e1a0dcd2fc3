/*
 * Declares an edit form of two bound fields whose record comes from a data module held between
 * FormCreate and FormDestroy.
 */
#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TdmClassMov;

// "Classificação do Movimento": code and description.
class TfdClassMov : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdClassMov(QWidget* Owner = nullptr);
  ~TfdClassMov() override;

  // Null before FormCreate and again after FormDestroy.
  TdmClassMov* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  TQXSDBEdit* cCODCLASSMOV = nullptr;
  TQXSDBEdit* cDSCCLASSMOV = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfdClassMov* fdClassMov;
