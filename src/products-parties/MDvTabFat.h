#pragma once
#include "QXSView.h"

class TdmTabFat;

// The list of the values of one billing classification table of the company, under the
// company's name for the table.
class TfvTabFat : public TfQXSView {
  Q_OBJECT
public:
  TfvTabFat(int Numero, QWidget* Owner);
  ~TfvTabFat() override;

  int Numero() const { return FNumero; }
  TdmTabFat* Modulo = nullptr;

protected:
  void FormCreate() override;
  void FormDestroy() override;

private:
  int FNumero;
  bool FAdquirido = false;
};

class TfvTabFat1 : public TfvTabFat {
  Q_OBJECT
public:
  explicit TfvTabFat1(QWidget* Owner = nullptr);
  ~TfvTabFat1() override;
};
extern TfvTabFat1* fvTabFat1;

class TfvTabFat2 : public TfvTabFat {
  Q_OBJECT
public:
  explicit TfvTabFat2(QWidget* Owner = nullptr);
  ~TfvTabFat2() override;
};
extern TfvTabFat2* fvTabFat2;

class TfvTabFat3 : public TfvTabFat {
  Q_OBJECT
public:
  explicit TfvTabFat3(QWidget* Owner = nullptr);
  ~TfvTabFat3() override;
};
extern TfvTabFat3* fvTabFat3;

class TfvTabFat4 : public TfvTabFat {
  Q_OBJECT
public:
  explicit TfvTabFat4(QWidget* Owner = nullptr);
  ~TfvTabFat4() override;
};
extern TfvTabFat4* fvTabFat4;

class TfvTabFat5 : public TfvTabFat {
  Q_OBJECT
public:
  explicit TfvTabFat5(QWidget* Owner = nullptr);
  ~TfvTabFat5() override;
};
extern TfvTabFat5* fvTabFat5;

// The name of table Numero for the company (module parameter).
QString NomeTabelaClassificacao(int Numero);
// The five list views and edit forms and their menu commands.
void RegistraTabelasClassificacao();
