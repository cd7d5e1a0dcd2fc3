#pragma once
#include "MDdCCusto.h"
#include "PLvDepto.h"

class TfMDmDepto;

// "Departamento" of the inventory module: the department form with the page
// "Contabilidade" of its debit and credit links, saved with the department.
class TfdDeptoMD : public TfdDepto {
  Q_OBJECT
public:
  explicit TfdDeptoMD(QWidget* Owner = nullptr);
  ~TfdDeptoMD() override;

  QWidget* tsContabilidade = nullptr;
  TContaGerPadrao* ContaGer = nullptr;
  TPainelContabil Debito;
  TPainelContabil Credito;
  TfMDmDepto* Contabil = nullptr;

  // Posts the department and applies its link changes; false with the warning on a failure.
  bool GravaContabilidade();
  void AbreConta(const TPainelContabil& Painel, bool Novo);
  void Commit() override;
  void NewRecord(bool Modal) override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void btnScrollClick(TAction* Sender) override;
  void DoDataChange(TField* Field) override;

private:
  void MarcaAlterado();
  QVariantList FChave;
};

// "Departamentos" of the inventory module: New and Edit open the module's form.
class TfvDeptoMD : public TfvDepto {
  Q_OBJECT
public:
  explicit TfvDeptoMD(QWidget* Owner = nullptr);
  ~TfvDeptoMD() override;

protected:
  void AbreEdicao() override;
};

extern TfdDeptoMD* fdDeptoMD;
extern TfvDeptoMD* fvDeptoMD;
