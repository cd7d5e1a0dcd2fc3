#pragma once
#include "core/Currency.h"
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;
class TDataSet;
class TQXSDataSource;
class TQXSDBGrid;
class TQXSLookupSearchKey;
class TQXSViewPanel;
class TdmCFOExt;
class TfdCliForExt;

// The "Contabilidade" page of the customer/supplier form: the default debit and credit
// accounts of the party as customer and as supplier, each link opened in the accounting
// links dialog with its apportionment, and the percentages checked before a save.
class TCfoContabilidade : public QObject {
  Q_OBJECT
public:
  explicit TCfoContabilidade(TfdCliForExt* Form);
  ~TCfoContabilidade() override;

  // The sums of one side: debits, credits and their difference.
  struct TTotais {
    Currency TotDeb;
    Currency TotCred;
    Currency Diferenca() const { return TotDeb - TotCred; }
  };

  QWidget* tsContabilidade = nullptr;
  TQXSLookupSearchKey* cGERCODCONTA = nullptr;
  QTabWidget* PageCtrlContab = nullptr;
  QWidget* tsCliente = nullptr;
  QWidget* tsFornecedor = nullptr;
  TQXSViewPanel* pnlCfoDeb = nullptr;
  TQXSViewPanel* pnlCfoCred = nullptr;
  TQXSViewPanel* pnlCfoDebFor = nullptr;
  TQXSViewPanel* pnlCfoCredFor = nullptr;
  TQXSDBGrid* dbgCfoDeb = nullptr;
  TQXSDBGrid* dbgCfoCred = nullptr;
  TQXSDBGrid* dbgCfoDebFor = nullptr;
  TQXSDBGrid* dbgCfoCredFor = nullptr;
  // Total of debits, of credits and the difference of each side.
  QLineEdit* eTotDeb[2] = {};
  QLineEdit* eTotCred[2] = {};
  QLineEdit* eDiferenca[2] = {};
  TTotais TParams;  // customer side
  TTotais TParamsFornec;  // supplier side

  // Whether the page is shown (accounting integration on).
  bool Visivel() const;
  // Binds the link datasets; run when the form is created.
  void Liga();
  // The visible sides by the party's kind; the totals of the side shown.
  void AjustaPaginasContabeis();
  void AtualizaTotaisContabilidade(TDataSet* Links, TTotais& Totais, bool Debito);
  void AtualizaTotais(int Lado);
  // True when the page is hidden or every side that disagrees was confirmed with Yes.
  bool ConfereContabilidade();

private:
  QWidget* CriaLado(QWidget* Pagina, int Lado);
  void MostraTotais(int Lado);
  void InstalaGanchos();
  void DevolveGanchos();

  TfdCliForExt* FForm;
  QPointer<TdmCFOExt> FModulo;
  TQXSDataSource* FFontes[4] = {};
  struct TGancho {
    TDataSet* Links = nullptr;
    std::function<void(TDataSet*)> AfterPost;
    std::function<void(TDataSet*)> AfterDelete;
  };
  TGancho FGanchos[4];
  bool FGanchosInstalados = false;
};
