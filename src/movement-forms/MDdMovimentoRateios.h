#pragma once
#include <QtCore/QObject>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TDataSource;
class TQXSDBGrid;
class TQXSDBEdit;
class TQXSLookupSearchKey;
class TeditValue;
class TfdMDMovimento;

// The header form's "Rateios" page: the movement's apportionments over cost centres and
// departments, typed by value or percentage or taken from the party's defaults.
class TMovRateios : public QObject {
  Q_OBJECT
public:
  explicit TMovRateios(TfdMDMovimento* Form);

  QWidget* tsRateios = nullptr;
  // The sub-pages, their tabs and their controls: made when a type that apportions first
  // shows the page; null until then.
  QTabWidget* pcRateios = nullptr;
  QWidget* tsRatCCusto = nullptr;
  QWidget* tsRatDepto = nullptr;
  TQXSDBGrid* grdRatCCu = nullptr;
  TQXSDBGrid* grdRatDep = nullptr;
  QLabel* lblTotalRatCCu = nullptr;
  QLabel* lblDiferencaRatCCu = nullptr;
  QLabel* lblTotalRatDep = nullptr;
  QLabel* lblDiferencaRatDep = nullptr;
  QPushButton* btnExcluirRatCCu = nullptr;
  QPushButton* btnExcluirRatDep = nullptr;
  TQXSLookupSearchKey* cCODCCUSTORat = nullptr;
  TQXSLookupSearchKey* cNOMECCUSTORat = nullptr;
  TQXSLookupSearchKey* cCODDEPARTAMENTORat = nullptr;
  TQXSLookupSearchKey* cNOMEDEPARTAMENTORat = nullptr;
  TeditValue* edValorCCu = nullptr;
  TeditValue* edPercentualCCu = nullptr;
  TeditValue* edValorDep = nullptr;
  TeditValue* edPercentualDep = nullptr;
  QLineEdit* edHistoricoCCu = nullptr;
  QLineEdit* edHistoricoDep = nullptr;
  QPushButton* btnIncluirRatCCu = nullptr;
  QPushButton* btnIncluirRatDep = nullptr;
  QToolButton* btnDefaultRatCCu = nullptr;
  QToolButton* btnDefaultRatDep = nullptr;

  // The grids and selections bound to the module's datasets and lookup records.
  void Liga();
  void Desliga();
  // Pages, buttons and grids by the type and the rights.
  void Ajusta(bool Editavel);
  void IncluiCCusto();
  void IncluiDepto();
  // The party's default apportionment: 1 cost centres, 2 departments.
  void AplicaDefault(int Tipo);
  // The apportioned total and what is left of the net value (or of 100%).
  void AtualizaTotais();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Cria();
  std::function<void()> FPosta;
  TfdMDMovimento* FForm;
  TDataSource* dsRateioCCu = nullptr;
  TDataSource* dsRateioDep = nullptr;
  TDataSource* dsLookRatCCu = nullptr;
  TDataSource* dsLookRatDep = nullptr;
  bool FLigado = false;
};

// The withholding fields of the "Tributos" page, the tax grid's optional columns and the
// typed net value of the identification page.
class TMovRetencoes : public QObject {
  Q_OBJECT
public:
  explicit TMovRetencoes(TfdMDMovimento* Form);

  // The panel and its groups: made when the groups would show or "Tributos" is first shown
  // (or by Cria); null until then.
  QWidget* pnlRetencoes = nullptr;
  QWidget* gbIRRF = nullptr;
  QWidget* gbINSS = nullptr;
  // The panel made and not hidden.
  bool Mostrada() const;
  // The groups' fields are made when "Tributos" is first shown (or by Cria); null until then.
  TQXSDBEdit* cCODIGOIRRF = nullptr;
  TQXSDBEdit* cDEDUCAOIRRF = nullptr;
  TQXSDBEdit* cINSSEMOUTRAEMPRESA = nullptr;
  TQXSDBEdit* cPERCBASEINSSEMPREGADO = nullptr;
  TQXSDBEdit* cPERCENTBASEINSS = nullptr;
  TQXSDBEdit* cOCAUTONOMO = nullptr;
  // The typed net value: made when a type that checks it is first adjusted; null until then.
  QLineEdit* edValorLiquidoInformado = nullptr;
  QPushButton* btnResumoTributosItens = nullptr;

  void Ajusta(bool Editavel);
  // The groups' fields, made once and adjusted as the last adjustment left the form.
  void Cria();
  bool Criada() const { return cOCAUTONOMO != nullptr; }
  // After the controls took their fields' rules, before the empty panels are hidden: until
  // the fields are made, each group holds something shown while one of its fields would show.
  void MostraGruposPorCampos();
  // The header fields the groups' fields show, the IRRF's two first.
  static constexpr const char* kCamposCabecalho[] = {"CODIGOIRRF",         "DEDUCAOIRRF",           "OCAUTONOMO",
                                                     "INSSEMOUTRAEMPRESA", "PERCBASEINSSEMPREGADO", "PERCENTBASEINSS"};
  // The tax grid's base-tax and collection columns by the type's movement taxes; nothing
  // before the grid is made.
  void AjustaColunasTributos();
  // INSSEMOUTRAEMPRESA enabled for occurrences 5 to 8, cleared otherwise.
  void OcAutonomoExit();
  void ValorLiquidoChange();

private:
  // The panel and its groups as the last adjustments left them, with the groups' places
  // (Reservas) until their fields are made.
  void CriaPainel(bool Reservas);
  void CriaValorInformado();
  // The fields enabled by their groups, the edit right and the occurrence kept.
  void AjustaCampos();
  TfdMDMovimento* FForm;
  QLabel* FRotuloValor = nullptr;
  bool FMostrandoValor = false;
  bool FAjustada = false;
  bool FEditavel = false;
  // The groups' places before their fields are made.
  QLabel* FReservas[2] = {nullptr, nullptr};
  // What the last adjustments decided before the panel was made: the groups enabled, and
  // whether each one's fields would show.
  bool FIrrf = false;
  bool FInss = false;
  bool FGrupos[2] = {false, false};
  bool FGruposAjustados = false;
};
