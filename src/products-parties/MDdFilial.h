#pragma once
#include "Filial.h"

class QLabel;
class TQXSDBGrid;
class TQXSViewPanel;
class TdmFilial;

// The branch with its default accounting: the page "Contabilidade", shown when the company
// works integrated with accounting, with the default debit and credit accounts.
class TfdMDFilial : public TfdFilial {
  Q_OBJECT
public:
  explicit TfdMDFilial(QWidget* Owner = nullptr);
  ~TfdMDFilial() override;

  // Whether the company works integrated with accounting.
  virtual bool UsaContabilidade();

  TdmFilial* Modulo = nullptr;
  QWidget* tsContabilidade = nullptr;
  QLabel* lblCaptionDebito = nullptr;
  TQXSViewPanel* pnlDebito = nullptr;
  TQXSDBGrid* gridDebito = nullptr;
  QLabel* lblCaptionCredito = nullptr;
  TQXSViewPanel* pnlCredito = nullptr;
  TQXSDBGrid* gridCredito = nullptr;
  TQXSDataSource* dsDebitos = nullptr;
  TQXSDataSource* dsCreditos = nullptr;
  TQXSDataSource* dsRateio = nullptr;

  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

private:
  void PreparaLinks(TQXSDataSource* Contas, TFormClass& FormClass);
  bool FAberto = false;
  int FFilial = -1;
};

extern TfdMDFilial* fdMDFilial;
