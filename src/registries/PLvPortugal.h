#pragma once
#include "QXSEdit.h"
#include "QXSView.h"

class TQXSDBEdit;
class TQXSDBLookupComboBox;
class TQXSQuery;

// The parishes of Portugal, each in a municipality.
class TfvFreguesia : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvFreguesia(QWidget* Owner = nullptr);
  ~TfvFreguesia() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

class TfdFreguesia : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdFreguesia(QWidget* Owner = nullptr);
  ~TfdFreguesia() override;

  TQXSDBEdit* cCODIGO;
  TQXSDBEdit* cDESCRICAO;
  TQXSDBLookupComboBox* cMUNICIPIO;
  // The municipalities the combo lists.
  TQXSQuery* LookMunicipio;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

// The postal codes of Portugal.
class TfvCodigoPostal : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvCodigoPostal(QWidget* Owner = nullptr);
  ~TfvCodigoPostal() override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

class TfdCodigoPostal : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCodigoPostal(QWidget* Owner = nullptr);
  ~TfdCodigoPostal() override;

  TQXSDBEdit* cCODIGO;
  TQXSDBEdit* cDESCRICAO;

protected:
  void FormCreate() override;
  void FormDestroy() override;
};

extern TfvFreguesia* fvFreguesia;
extern TfdFreguesia* fdFreguesia;
extern TfvCodigoPostal* fvCodigoPostal;
extern TfdCodigoPostal* fdCodigoPostal;

// The menu commands of the two registries and their form pairs.
void RegistraLocalizacaoPT();
