/*
 * Declares a wizard that runs one set of entered changes over a list of chosen lots. The base
 * wizard steers it through the three overridden protected methods, and the private methods split
 * the work into totals, applying, checking and logging. The list, the company number and the user
 * name are members, so the steps share them without passing them along.
 */
#pragma once
#include "QXSParam.h"
#include <QtCore/QList>
#include <QtCore/QSet>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TPLCampoComplView;
class TQXSDataSource;
class TQXSQuery;

// "Atualização ": the same changes applied to the stone lots of the lot data module's
// selection, all of them in one transaction or none; every changed field logged per lot.
class TfwMultiplosReg : public TfQXSWizard {
  Q_OBJECT
public:
  explicit TfwMultiplosReg(QWidget* Owner = nullptr);
  ~TfwMultiplosReg() override;

  QLineEdit* edNumero = nullptr;
  QLineEdit* edData = nullptr;
  QComboBox* dbcavalete = nullptr;
  QPushButton* btnCriaCavalete = nullptr;
  QCheckBox* cbLibera = nullptr;
  QComboBox* dbCodClassificacao = nullptr;
  QComboBox* dbClassificacao = nullptr;
  QComboBox* dbCodFrente = nullptr;
  QComboBox* dbFrente = nullptr;
  QComboBox* dbCodLocalizacao = nullptr;
  QComboBox* dbLocalizacao = nullptr;
  QLineEdit* edComprimentoBruto = nullptr;
  QLineEdit* edAlturaBruta = nullptr;
  QLineEdit* edEspessuraBruta = nullptr;
  QLineEdit* edTotalBruto = nullptr;
  QLabel* lbEspessuraBruta = nullptr;
  QLineEdit* edComprimentoLiquido = nullptr;
  QLineEdit* edAlturaLiquida = nullptr;
  QLineEdit* edEspessuraLiquida = nullptr;
  QLineEdit* edTotal = nullptr;
  QLabel* lbEspessuraLiquida = nullptr;
  QLineEdit* edPesoBruto = nullptr;
  QLineEdit* edPesoLiquido = nullptr;
  QCheckBox* cbDesconto = nullptr;
  QLineEdit* edDesconto = nullptr;
  QCheckBox* cbCopia = nullptr;
  QComboBox* dbStatus = nullptr;
  QCheckBox* cbreaprov = nullptr;
  QWidget* tsCompl = nullptr;
  TPLCampoComplView* Compl = nullptr;
  TQXSQuery* qCompl = nullptr;
  TQXSDataSource* dsCompl = nullptr;

  void btnCriaCavaleteClick();

protected:
  void ValidatePage() override;
  void UpdateState() override;
  // Entering a page does nothing except refresh the state, so UpdateState must stand being called
  // many times.
  void PageEntered() override { UpdateState(); }

private:
  // Holds plain values and no dataset pointer, so an entry stays valid when the cursor it was read
  // from moves on.
  struct TLoteSel {
    int IdLote = 0;
    QString Descricao;
  };
  void FormShow();
  void CarregaCavaletes();
  void CalculaTotais();
  void DescontaMedida(QLineEdit* Bruta, QLineEdit* Liquida);
  void Aplica();
  // Cavaletes is a non-const reference, so what one call adds is seen by the next call that is
  // given the same set.
  void AplicaLote(const TLoteSel& Lote, QSet<QString>& Cavaletes);
  void ValidaSentencas(int IdLote, const QString& RgLote);
  void GravaLog(int IdLote, const QString& Tabela, const QString& Campo, const QString& Anterior, const QString& Atual);
  void GravaErro(const QString& Mensagem);

  QList<TLoteSel> FLotes;
  int FCodColigada = 0;
  QString FUsuario;
};

// The menu target "TfwMultiplosReg": the wizard shown modally over the lot data module's
// selection.
void RegistraMultiplosReg();
