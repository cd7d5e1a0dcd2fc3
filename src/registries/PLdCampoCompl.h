#pragma once
#include "QXSEdit.h"
#include <QtCore/QStringList>

class QLabel;
class QToolButton;
class TDataSet;
class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSDBGrid;
class TQXSDBLookupComboBox;
class TQXSDBRadioGroup;
class TdmCampoCompl;

// "Campo Extra": lists, creates, changes, activates and removes the complementary fields
// of one complement table, over the working list of its module.
class TfdCampoCompl : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCampoCompl(QWidget* Owner = nullptr);
  ~TfdCampoCompl() override;

  TdmCampoCompl* dmCampoCompl = nullptr;
  bool UsaFormula = true;
  bool UsaTabelaDinamica = true;

  QWidget* tsIdentificacao = nullptr;
  QWidget* tsLista = nullptr;
  QLabel* lNOMECOLUNA = nullptr;
  TQXSDBEdit* cNOMECOLUNA = nullptr;
  QLabel* lDESCRICAO = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  QToolButton* btnAtivar = nullptr;
  TQXSDBRadioGroup* cTIPO = nullptr;
  QLabel* lTAMANHO = nullptr;
  TQXSDBEdit* cTAMANHO = nullptr;
  QLabel* lVALORDEFAULT = nullptr;
  TQXSDBEdit* cVALORDEFAULT = nullptr;
  TQXSDBEditDate* cVALORDEFAULTData = nullptr;
  QLabel* lORDEM = nullptr;
  TQXSDBEdit* cORDEM = nullptr;
  QWidget* pnlFormula = nullptr;
  TQXSDBEdit* cCODFORMULA = nullptr;
  TQXSDBLookupComboBox* cFormula = nullptr;
  QWidget* pnlTabDinam = nullptr;
  QLabel* lTabDinam = nullptr;
  TQXSDBEdit* cCODTABDINAM = nullptr;
  TQXSDBLookupComboBox* cTabDinam = nullptr;
  QToolButton* btnTabDinam = nullptr;
  TQXSDBRadioGroup* cPESQTABDINAMPORCOD = nullptr;
  TQXSDBGrid* Grid = nullptr;

  // Colour and hint of a row by its CODCOLIGADA (invalid colour: the window text).
  static QColor CorDaMarca(int Coligada);
  // The colour of a row of the list grid (a record index of the working list).
  static QColor CorDaLinha(TDataSet* DataSet, int Linha);
  static QString DicaDaMarca(int Coligada);
  static QString DicaDoBotaoAtivar(int Coligada);

  void dsChildDataChange(TDataSource* Sender, TField* Field) override;
  void dsChildStateChange(TDataSource* Sender) override;
  void cTIPOChange();
  void btnAtivarClick();
  void btnTabDinamClick();
  void btnExcluirDefinicaoClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ChildCtrlHelpContext();
  bool FListasAbertas[2] = {false, false};
  bool FReduzida = false;
};

// Opens the definition dialog of a complement table, modally.
void MostraCamposComplementares(const QString& Tabela, const QStringList& Chaves, bool UsaFormula,
                                bool UsaTabelaDinamica, const QString& Aplicacao, int HelpContextForm,
                                int HelpContextLista, const QString& CaptionDetalhe);

// The menu commands of the complementary fields.
void RegistraCamposComplementares();
