#pragma once
#include "QXSView.h"
#include <functional>

// The list of one optional table of the company: code, description and free field; a
// deletion takes the row's accounting links and apportionment with it.
class TfvTabOp : public TfQXSView {
  Q_OBJECT
public:
  TfvTabOp(int Tipo, QWidget* Owner);
  ~TfvTabOp() override;

  int TipoContabil = 0;
  int Numero() const { return TipoContabil - 199; }
  void btnExcluirTabOpClick();

protected:
  void FormCreate() override;
};

class TfvTabOp1Ext : public TfvTabOp {
  Q_OBJECT
public:
  explicit TfvTabOp1Ext(QWidget* Owner = nullptr);
  ~TfvTabOp1Ext() override;
};
extern TfvTabOp1Ext* fvTabOp1Ext;

class TfvTabOp2Ext : public TfvTabOp {
  Q_OBJECT
public:
  explicit TfvTabOp2Ext(QWidget* Owner = nullptr);
  ~TfvTabOp2Ext() override;
};
extern TfvTabOp2Ext* fvTabOp2Ext;

class TfvTabOp3Ext : public TfvTabOp {
  Q_OBJECT
public:
  explicit TfvTabOp3Ext(QWidget* Owner = nullptr);
  ~TfvTabOp3Ext() override;
};
extern TfvTabOp3Ext* fvTabOp3Ext;

class TfvTabOp4Ext : public TfvTabOp {
  Q_OBJECT
public:
  explicit TfvTabOp4Ext(QWidget* Owner = nullptr);
  ~TfvTabOp4Ext() override;
};
extern TfvTabOp4Ext* fvTabOp4Ext;

class TfvTabOp5Ext : public TfvTabOp {
  Q_OBJECT
public:
  explicit TfvTabOp5Ext(QWidget* Owner = nullptr);
  ~TfvTabOp5Ext() override;
};
extern TfvTabOp5Ext* fvTabOp5Ext;

// Deletes the current row of an optional table with its links and apportionment, in one
// transaction, after the user confirms.
void ExcluiTabelaOpcional(TDataSet* DataSet, int Tipo, const std::function<void()>& Exclui);
// The five list views and edit forms, and the menu commands of tables 2 to 5.
void RegistraTabelasOpcionais();
