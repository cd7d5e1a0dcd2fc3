#pragma once
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QPoint>
#include <QtGui/QPixmap>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QPlainTextEdit;
class QScrollArea;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class TDataSet;
class TDataSource;
class TQXSDBGrid;
class TQXSQuery;

// What the custom button of the balance dialogs hands to "ccOnDialogSaldoPrd".
class TPrdSaldoLoc : public QObject {
  Q_OBJECT
public:
  explicit TPrdSaldoLoc(QObject* Parent = nullptr) : QObject(Parent) {}
  int IdPrd = 0;
  int CodFilial = 0;  // 0: none
  QString CodLoc;  // empty: none
};

// "Saldos e Custos": where one product's stock lies and what it costs, per branch and
// location, grid item and lot, consolidated, with its similar products and the movements
// that touched it. Read only.
class TfdSaldoPrd : public TForm {
  Q_OBJECT
public:
  explicit TfdSaldoPrd(QWidget* Owner = nullptr);
  ~TfdSaldoPrd() override;

  // Fills the dialog for the product and shows it modally; refused while one is visible.
  static void MostraSaldoPrd(int IdPrd, bool AbreMovimento);

  QTabWidget* pcPrincipal = nullptr;
  QTabWidget* pcSaldos = nullptr;
  QWidget* tsSaldo = nullptr;
  QWidget* tsSaldoGrade = nullptr;
  QWidget* tsSaldoLote = nullptr;
  QWidget* tsConsolidado = nullptr;
  QWidget* tsSimilares = nullptr;
  QWidget* tsMovimentos = nullptr;
  QWidget* tsHistorico = nullptr;
  QWidget* tsProducao = nullptr;
  QGroupBox* gbFabricante = nullptr;
  QLabel* lblFabricante = nullptr;
  QPlainTextEdit* memHistorico = nullptr;
  QScrollArea* sbFoto = nullptr;
  QLabel* imgFoto = nullptr;
  QCheckBox* chkAjustarTamanho = nullptr;
  TQXSDBGrid* gridProducao = nullptr;
  QLabel* lblTotalProducao = nullptr;
  QPushButton* btnCustom = nullptr;
  TQXSDBGrid* gridSaldos = nullptr;
  TQXSDBGrid* gridSaldosGrd = nullptr;
  TQXSDBGrid* gridSaldosLote = nullptr;
  TQXSDBGrid* gridConsolidado = nullptr;
  TQXSDBGrid* gridSimilares = nullptr;
  // the similar product's balances, shown by "Saldo similares"
  QWidget* pnlSaldoSimilar = nullptr;
  QPushButton* btnSaldoSimilar = nullptr;
  QTabWidget* pcSimilares = nullptr;
  TQXSDBGrid* gridSaldosSimilar = nullptr;
  TQXSDBGrid* gridSaldosGrdSimilar = nullptr;
  TQXSDBGrid* gridSaldosLoteSimilar = nullptr;
  // the stock data per branch and location, or else the product's general position
  QWidget* tsInfoEstoque = nullptr;
  TQXSDBGrid* gridLocInfo = nullptr;
  QGroupBox* gbPosicaoGeral = nullptr;
  QGroupBox* gbCustoGeral = nullptr;
  QGroupBox* gbSaldoGeral = nullptr;
  TQXSDBGrid* gridMov = nullptr;
  QDateEdit* edDataInicial = nullptr;
  QDateEdit* edDataFinal = nullptr;
  QComboBox* cbSaldo = nullptr;
  QComboBox* cbTipoMov = nullptr;
  QPushButton* btnPesquisar = nullptr;
  QPushButton* btnFechar = nullptr;
  QPushButton* btnConfigurar = nullptr;  // the column layout of the grid in use
  TQXSQuery *InfoProduto = nullptr, *Saldos = nullptr, *SaldosGrd = nullptr, *SaldosLote = nullptr,
            *SaldoConsolidado = nullptr, *PrdSimilar = nullptr, *qMov = nullptr, *Fabric = nullptr,
            *Historico = nullptr, *SaldosSimilar = nullptr, *SaldosGrdSimilar = nullptr, *SaldosLoteSimilar = nullptr,
            *qLocInfo = nullptr;

  // The label that shows a value of the header and general groups, by its field name
  // ("CODIGOPRD", "ESTOQUEMINIMO", "DTCUSTOUNITARIO", "PRECO1"...); null when none.
  QLabel* Valor(const QString& Campo) const;
  // The caption of a value's label ("PRECO1" gives the price's name).
  QLabel* Rotulo(const QString& Campo) const;
  // Stock data kept per branch or location instead of the product's levels.
  static bool UsaNivelInfoLocal();

  void Preenche(int IdPrd, bool AbreMovimento);
  void btnPesquisarClick();
  // The location dialog of the current balance row.
  void gridSaldosDblClick();
  void gridSaldosSimilarDblClick();
  void MostraSaldosSimilares();
  void gridMovDblClick();
  void btnCustomClick();

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
  void PreencheHistorico();
  void PreencheCabecalho();
  void PreencheInfoEstoque();
  void AbreSaldosSimilar();
  void AbreLocal(TDataSet* Linhas, int IdPrd);
  QLabel* NovoValor(QGridLayout* L, int Linha, int Coluna, const QString& Titulo, const char* Campo);
  QHash<QString, QLabel*> FValores, FRotulos;
  std::vector<std::pair<TQXSDBGrid*, TDataSource*>> FGrades;
  void Abre(TQXSQuery* Q, const QString& SQL, const QVariantList& Parametros);
  TQXSDBGrid* GradeAtual() const;
  void PreencheProducao();
  void AjustaFoto();
  std::unique_ptr<TDataSet> FProducaoGrade;
  TDataSource* FFonteProducao = nullptr;
  QPixmap FFoto;
  QPoint FArraste;
  TQXSQuery* Consulta(const char* Nome, const QString& SQL);
  TQXSDBGrid* Grade(QWidget* Pai, const char* Nome, TQXSQuery* Dados);
  void AplicaFormatoSaldos(TDataSet* D);
  int FIdPrd = 0;
  bool FAbreMovimento = true;
};

// "Saldos": the product at one branch and location.
class TfdSaldoPrdLoc : public TForm {
  Q_OBJECT
public:
  explicit TfdSaldoPrdLoc(QWidget* Owner = nullptr);
  ~TfdSaldoPrdLoc() override;

  TQXSQuery* qryChild = nullptr;
  TQXSDBGrid* gridLocal = nullptr;
  QPushButton* btnFechar = nullptr;
  QPushButton* btnCustom = nullptr;
  QGroupBox* gbPosicao = nullptr;

  void Abre(int IdPrd, int CodFilial, const QString& CodLoc);
  // The label of a stock level shown ("ESTOQUEMINIMO", "ESTOQUEMAXIMO", "PONTODEPEDIDO").
  QLabel* Nivel(const QString& Campo) const { return FNiveis.value(Campo); }
  void btnCustomClick();

private:
  int FIdPrd = 0;
  TDataSource* FFonte = nullptr;
  QHash<QString, QLabel*> FNiveis;
};

extern TfdSaldoPrd* fdSaldoPrd;

// Installs the dialog behind the "Saldos" commands.
void RegistraSaldoPrd();
