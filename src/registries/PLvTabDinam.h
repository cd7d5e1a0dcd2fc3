#pragma once
#include "QXSEdit.h"
#include "QXSView.h"

class QCheckBox;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSDataSource;

// "Tabelas Dinâmicas": the user-defined tables of the company and system, with the items of
// the current one below.
class TfvTabDinam : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvTabDinam(QWidget* Owner = nullptr);
  ~TfvTabDinam() override;
  TQXSDBGrid* GridItens = nullptr;
  TQXSDataSource* dsItens = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void DoDataChange(TField* Field) override;
};

// "Tabela Dinâmica": one list and its items.
class TfdTabDinam : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdTabDinam(QWidget* Owner = nullptr);
  ~TfdTabDinam() override;
  TQXSDBEdit* cCODIGO = nullptr;
  TQXSDBCheckBox* cGlobal = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBLookupComboBox* cFINALIDADE = nullptr;
  TQXSDataSource* dsFinalidade = nullptr;
  TQXSDataSource* dsItens = nullptr;
  TQXSDBGrid* GridItens = nullptr;
  QPushButton* btnNovoItem = nullptr;
  QPushButton* btnEditarItem = nullptr;
  QPushButton* btnExcluirItem = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
  void DoDataChange(TField* Field) override;
  void DoStateChange() override;

private:
  void AbreItem(bool Novo);
};

// The item of a user-defined table ("Item de Tabela Dinâmica").
class TfdItensDinam : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdItensDinam(QWidget* Owner = nullptr);
  ~TfdItensDinam() override;
  TQXSDBEdit* cCODCLIENTE = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;

protected:
  void FormCreate() override;
  void FormShow() override;
};

extern TfvTabDinam* fvTabDinam;
extern TfdTabDinam* fdTabDinam;

// The menu command of the user-defined tables and the forms of the global module.
void RegistraTabelasDinamicas();
