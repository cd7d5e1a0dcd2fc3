#pragma once
#include "RAdCCusto.h"
#include "RAvCCusto.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TQXSDataSource;
class TQXSDBEdit;
class TQXSDBGrid;
class TdmCCusto;
class TContaGerPadrao;

// The links panel of one side (debit or credit) of an accounting page: a grid and the
// buttons that open the accounting-links dialog.
struct TPainelContabil {
  QGroupBox* Grupo = nullptr;
  TQXSDBGrid* Grid = nullptr;
  TQXSDataSource* Fonte = nullptr;
  QPushButton* btnNovo = nullptr;
  QPushButton* btnEditar = nullptr;
  QPushButton* btnExcluir = nullptr;
};
// Lays out a panel on Pagina (grid columns: account, percentage, branch, department, cost
// centre, history).
TPainelContabil CriaPainelContabil(QWidget* Pagina, const QString& Titulo, const char* Nome);

// "Centro de Custo" of the inventory module: the identification page and the page
// "Conta&bilidade" with the cost centre's debit and credit links.
class TfdCCustoMD : public TfRAdCCusto {
  Q_OBJECT
public:
  explicit TfdCCustoMD(QWidget* Owner = nullptr);
  ~TfdCCustoMD() override;

  QWidget* tsContabilidade = nullptr;
  TContaGerPadrao* ContaGer = nullptr;
  TPainelContabil Debito;
  TPainelContabil Credito;
  TdmCCusto* Contabil = nullptr;

  // Opens the accounting-links dialog on the link of the panel (a new one with Novo).
  void AbreConta(const TPainelContabil& Painel, bool Novo);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  void DoDataChange(TField* Field) override;

private:
  void PaginaMudou(int Indice);
  void HabilitaContabilidade(bool Habilita);
  bool FQueriesAbertas = false;
};

// "Centros de Custos" of the inventory module: New appends, New and Edit open the module's
// edit form.
class TfvCCustoMD : public TfRAvCCusto {
  Q_OBJECT
public:
  explicit TfvCCustoMD(QWidget* Owner = nullptr);
  ~TfvCCustoMD() override;

protected:
  void AbreEdicao() override;
  void NovoRegistro() override;
};

extern TfdCCustoMD* fdCCustoMD;
extern TfvCCustoMD* fvCCustoMD;

// Whether the inventory module is integrated with the accounting module.
bool IntegradoContabilidade();
