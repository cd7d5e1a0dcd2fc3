#pragma once
// "Associando Municípios": the municipalities of customers/suppliers, branches and persons
// that differ from the official table, associated with an official one or marked foreign,
// and the stored addresses rewritten.
#include "QXSParam.h"
#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TQXSDBGrid;
class TQXSDBRadioGroup;
class TQXSProgress;
class TQXSQuery;

// The text without its diacritics ("São" → "Sao").
QString SemDiacriticos(const QString& Texto);

// The municipalities stored that no official row matches by code, state and name.
std::unique_ptr<TQXSQuery> ListaMunicipiosAConverter();

class TfTBdConvMunicipio : public TfQXSWizard {
  Q_OBJECT
public:
  explicit TfTBdConvMunicipio(QWidget* Owner = nullptr);
  ~TfTBdConvMunicipio() override;

  QWidget* Step2;
  TClientDataSet* CDSNotInGMunicipio;
  TClientDataSet* CDSGMunicipio;
  TDataSource* dsNotInGMunicipio;
  TDataSource* dsGMunicipio;
  TQXSDBGrid* grdNotInGMunicipio;
  TQXSDBGrid* grdGMunicipio;
  TQXSDBRadioGroup* cNACIONALIDADE;
  QLabel* lblTotalRegistros;
  QLabel* lblTotalAtualizados;
  QPushButton* btnSalvarAlteracoes;
  QRadioButton* rbNome;
  QRadioButton* rbCodigo;
  QLineEdit* eProcurar;
  QPushButton* btnAtualizarDados;  // "&Associar Município"
  QPushButton* btmDesassociar;
  QPushButton* btnConcluirAtualizacao;
  QTimer* timer;

  int ShowModal() override;
  int Associados() const { return FAssociados; }
  bool GravacaoFinal() const { return FGravacaoFinal; }

  void AssociaMunicipio();
  void btmDesassociarClick();
  void btnSalvarAlteracoesClick();
  void btnConcluirAtualizacaoClick();
  void timerTimer();
  void eProcurarChange();
  void GravaAssociacoes();

protected:
  void PageEntered() override;

private:
  void CarregaMunicipiosSugeridos(TQXSProgress* Progresso);
  void CarregaMunicipiosIBGE();
  void RecarregaMunicipios();
  void AtualizaContadores();
  void GravaAssociacao(TDataSet* Linha);
  void VoltaClick();
  void AvancaClick();
  void CancelaClick();

  std::unique_ptr<TQXSQuery> FQuery;
  int FAssociados = 0;
  bool FGravacaoFinal = false;
};

// The menu target and the main window's check of inconsistent municipalities.
void RegistraConvMunicipio();
