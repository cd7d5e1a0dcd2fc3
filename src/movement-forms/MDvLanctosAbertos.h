#pragma once
#include "QXSChild.h"
#include "core/Currency.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TDataSet;
class TQXSDataSource;
class TQXSDBGrid;
class TQXSQuery;

// "Lançamentos em Aberto e Vencidos e Baixados": one customer/supplier's registration data
// and contacts, its movements of chosen types, period and status, and its open, overdue or
// settled entries in the current company with their totals. Read-only, shown modally.
class TfvLanctosAbertos : public TfQXSChild {
  Q_OBJECT
public:
  // Classe (customer or supplier side) is accepted and not used.
  TfvLanctosAbertos(QWidget* Owner, const QString& CodCfo, int CodColCfo, int Classe = 0);
  ~TfvLanctosAbertos() override;
  // Creates the view, shows it modally and frees it.
  static int Mostra(QWidget* Owner, const QString& CodCfo, int CodColCfo, int Classe);

  QString CodCfo;
  int CodColCfo = 0;

  QTabWidget* PageControl = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsMovimentacoes = nullptr;
  QWidget* tsLancamentos = nullptr;
  QTabWidget* pcEnderecos = nullptr;
  TQXSDBGrid* grdContatos = nullptr;
  // Movements.
  QComboBox* cbTipoMovIni = nullptr;
  QComboBox* cbTipoMovFim = nullptr;
  QLineEdit* edtDataIni = nullptr;
  QLineEdit* edtDataFim = nullptr;
  QComboBox* cbStatus = nullptr;
  QPushButton* btnPesquisar = nullptr;
  TQXSDBGrid* grdMovimentos = nullptr;
  // Entries.
  QComboBox* cbCampoBusca = nullptr;
  QLineEdit* edtBusca = nullptr;
  QPushButton* btnLocalizar = nullptr;
  QPushButton* btnConfigurar = nullptr;
  TQXSDBGrid* grdLancamentos = nullptr;
  QLabel* lLimite = nullptr;
  QRadioButton* rbVencidos = nullptr;
  QRadioButton* rbAbertos = nullptr;
  QRadioButton* rbBaixados = nullptr;
  QPushButton* btnTotalColigada = nullptr;
  QPushButton* btnTotalSelecionados = nullptr;
  QLabel* lTotalColigada = nullptr;
  QLabel* lTotalSelecionados = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnAjuda = nullptr;

  TQXSQuery* qCliFor = nullptr;
  TQXSQuery* qContatos = nullptr;
  TQXSQuery* qMovimentos = nullptr;
  TQXSQuery* qLancamentos = nullptr;

  void ListaAbertos();
  void ListaBaixados();
  void ListaVencidos();
  void btnPesquisarClick();
  void btnTotalColigadaClick();
  void btnTotalSelecionadosClick();
  void btnLocalizarClick();

protected:
  void FormShow() override;

private:
  void CriaIdentificacao();
  void NovoCampo(QWidget* Pai, QGridLayout* G, int Linha, int Coluna, const QString& Rotulo, const QString& Campo);
  void CriaEndereco(int Indice);
  void CriaContatos();
  void AbreContatos();
  void CriaMovimentacoes();
  void CriaLancamentos();
  void AbreLancamentos(int StatusLan, bool Vencidos);
  void LancamentosCalcFields(TDataSet* D);
  void MovimentosCalcFields(TDataSet* D);
  void CarregaTipos();
  void TipoIniAlterado();
  void CarregaStatus();
  void CarregaCamposBusca();
  void CampoBuscaAlterado();
  QString FormataValor(Currency Valor) const;
  TQXSDataSource* dsCliFor = nullptr;
  TQXSDataSource* dsContatos = nullptr;
  TQXSDataSource* dsMovimentos = nullptr;
  TQXSDataSource* dsLancamentos = nullptr;
  bool FBaixados = false;
  bool FMostrado = false;
};
