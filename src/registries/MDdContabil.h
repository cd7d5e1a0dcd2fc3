#pragma once
#include "QXSEdit.h"

class QLabel;
class QSplitter;
class TQXSDataSource;
class TQXSDBGrid;
class TQXSViewPanel;

// Base of the edit forms of registries whose records carry accounting links: the page
// "Contabilidade" with the debit links above and the credit links below, each grid with a
// button panel that opens the accounting-links dialog on its links. The derived form binds
// dsDebitos, dsCreditos and dsRateio and names the identifier column of its links.
class TfdContabil : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdContabil(QWidget* Owner = nullptr);
  ~TfdContabil() override;

  // The identifier column of the link rows, which ties the apportionment rows to their link.
  virtual QString CampoChaveRateio() const = 0;
  QString CampoIdContabil() const { return CampoChaveRateio(); }

  // Whether the accounting page is shown: in the fiscal-books system only when its
  // parameters say the company uses accounting, in every other system always.
  static bool MostraContabilidade();

  QWidget* tsContabilidade = nullptr;
  QSplitter* splContabil = nullptr;
  QLabel* lblCaptionDebito = nullptr;
  TQXSViewPanel* pnlDebito = nullptr;
  TQXSDBGrid* gridDebito = nullptr;
  QLabel* lblCaptionCredito = nullptr;
  TQXSViewPanel* pnlCredito = nullptr;
  TQXSDBGrid* gridCredito = nullptr;
  TQXSDataSource* dsDebitos = nullptr;
  TQXSDataSource* dsCreditos = nullptr;
  TQXSDataSource* dsRateio = nullptr;

  // The links dialog, prepared on the debit or credit links, as the panels open it.
  void pnlDebitoLinkForm(QObject* Sender, TFormReference& Reference, TFormClass& FormClass);
  void pnlCreditoLinkForm(QObject* Sender, TFormReference& Reference, TFormClass& FormClass);

protected:
  void FormShow() override;
  void PageCtrlChange() override;
  // Prepares the links dialog on one of the link datasets.
  void PreparaDialogo(TQXSDataSource* Contas, TFormClass& FormClass);
};
