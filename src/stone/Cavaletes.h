#pragma once
#include "QXSEdit.h"
#include "QXSView.h"
#include "ui/Forms.h"
#include <QtCore/QList>
#include <QtCore/QPair>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;
class TDataSource;
class TDlgFiltro;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDBMemo;
class TQXSFrameView;
class TQXSQuery;
class TUpdateSQL;

// The racks of the company with their photos, shared by the rack forms.
class TdmCavalete : public TDataModule {
  Q_OBJECT
public:
  explicit TdmCavalete(QObject* Owner = nullptr);
  ~TdmCavalete() override;

  TQXSQuery* qCavalete = nullptr;
  TUpdateSQL* updCavalete = nullptr;
  TQXSQuery* qFotos = nullptr;
  TUpdateSQL* updFotos = nullptr;
  // Racks chosen for a report (code, user), only appended to.
  QList<QPair<QString, QString>> Selecao;

  // The rack statement, the filter condition after " AND " when there is one.
  static QString SqlCavaletes(const QString& Condicao = QString());
  void Filtra(const QString& Condicao);
  void Abre();
  QString CavaleteAtual() const;
  // The photos of the current rack, read again.
  void AbreFotos();
  // Runs the company's validation sentences over the rack; raises the first refusal.
  void ValidaCavalete(TDataSet* D);
  // Applies the pending changes of the rack query at once.
  void Aplica();
};

extern TdmCavalete* dmCavalete;
// The shared module, made when no form made it yet.
TdmCavalete* GaranteDmCavalete();

// "Cavaletes ": the racks of the company, their reservations, web-shop release and reports.
class TfvCavaletes : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvCavaletes(QWidget* Owner = nullptr);
  ~TfvCavaletes() override;

  TDlgFiltro* DlgFiltro = nullptr;
  QToolButton* btnReservas = nullptr;
  QToolButton* btnRelatorios = nullptr;
  QToolButton* btnFiltrar = nullptr;
  QToolButton* btnExcel = nullptr;
  QAction* SelecionarTodos = nullptr;
  QAction* DesmarcarTodos = nullptr;
  QAction* LiberarSite = nullptr;
  QAction* BloquearSite = nullptr;
  TQXSDBGrid* GridReservas = nullptr;
  TQXSQuery* qReservas = nullptr;
  TDataSource* dsReservas = nullptr;

  void btnFiltrarClick();
  void btnReservasClick();
  void btnRelatoriosClick();
  void btnExcelClick();
  void SelecionarTodosClick();
  void DesmarcarTodosClick();
  void LiberarSiteClick() { MudaSite(true); }
  void BloquearSiteClick() { MudaSite(false); }
  // The codes of the marked racks, in list order.
  QStringList Marcados();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  void dsChildDataChange(TDataSource* Sender, TField* Field) override;

private:
  void MudaSite(bool Liberar);
  void LeReservas();
  QString FReservasDe;
};

// "Cavalete (Exportação)": one rack, its slabs and its photos.
class TfdCavalete : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCavalete(QWidget* Owner = nullptr);
  ~TfdCavalete() override;

  QWidget* tsPrincipal = nullptr;
  QWidget* tsFotos = nullptr;
  TQXSDBEdit* cCODCAVALETE = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBCheckBox* cATIVO = nullptr;
  TQXSDBEdit* cQTDEMAXLOTES = nullptr;
  TQXSDBEdit* cTOTALM2 = nullptr;
  TQXSDBEdit* cPESOBRUTO = nullptr;
  TQXSDBEdit* cPESOLIQUIDO = nullptr;
  TQXSDBMemo* cOBSERVACAO = nullptr;
  TQXSDBCheckBox* cUPSITE = nullptr;
  TQXSDBCheckBox* cRAMDOMLISTSITE = nullptr;
  TQXSDBEdit* cBLOCO = nullptr;
  TQXSDBEdit* cPRICE = nullptr;
  QPushButton* btnPB = nullptr;
  TQXSFrameView* frChapas = nullptr;
  TQXSDBGrid* GridChapas = nullptr;
  TQXSQuery* qChapas = nullptr;
  TDataSource* dsChapas = nullptr;
  QAction* RetirarChapas = nullptr;
  QAction* InserirChapas = nullptr;
  TQXSDBGrid* GridFotos = nullptr;
  TQXSFrameView* frFotos = nullptr;
  QToolButton* btnEscolher = nullptr;
  QToolButton* btnAdicionarFoto = nullptr;
  QToolButton* btnApagarFoto = nullptr;

  void btnPBClick();
  void RetirarChapasClick();
  void InserirChapasClick();
  void btnEscolherClick();
  void btnAdicionarFotoClick();
  void btnApagarFotoClick();
  void GridFotosDblClick();
  void DoStateChange() override;
  void DoDataChange(TField* Field) override;
  // Links a picture file to the current rack; a file that is no readable picture is refused.
  void AdicionaFoto(const QString& Arquivo);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void LeChapas();
  QString FChapasDe;
  bool FLeChapas = false;
};

// The slab picker of a rack: the company's slabs with a balance and no rack, the marked
// ones put on the rack, each logged, then the rack's totals.
class TfSelChapaCavalete : public TForm {
  Q_OBJECT
public:
  TfSelChapaCavalete(QWidget* Owner, const QString& Cavalete);
  ~TfSelChapaCavalete() override;
  TQXSDBGrid* Grid = nullptr;
  TQXSQuery* qChapas = nullptr;
  TDataSource* dsChapas = nullptr;
  QPushButton* btnConfirmar = nullptr;
  QPushButton* btnFechar = nullptr;
  void btnConfirmarClick();

private:
  QString FCavalete;
};

// The name of the hosted slab picker and its assembly.
inline const char* const kFormSelChapaCavalete = "Trivax.Inventory.frmSelChapaCavalete";
inline const char* const kAssemblyInventory = "Trivax.Inventory";

// The rack list and edit forms, the slab picker and the shared module.
void RegistraCavaletes();
