#pragma once
#include "QXSEdit.h"

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class TQXSDBCheckBox;
class TQXSDBComboBox;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDataSource;
class TdmCondPagto;

// "Condição de Pagamento": a condition with its rounding, formulas, interest and weekdays
// ("Identificação") and its instalment groups with their grace days ("Composição das Parcelas").
class TfdCondPagto : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCondPagto(QWidget* Owner = nullptr);
  ~TfdCondPagto() override;

  // One line of "Composição das Parcelas".
  struct TGrupo {
    QWidget* Linha = nullptr;
    TQXSDBEdit* Valor = nullptr;
    TQXSDBEdit* Vezes = nullptr;
    TQXSDBEdit* Prazo = nullptr;
    TQXSDBEdit* Intervalo = nullptr;
    TQXSDBComboBox* Tipo = nullptr;
    TQXSDBComboBox* Contagem = nullptr;
    TQXSDBGrid* Carencias = nullptr;
    TQXSDataSource* Fonte = nullptr;
    QPushButton* btnCarencia = nullptr;
  };

  TdmCondPagto* Modulo = nullptr;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsParcelas = nullptr;
  TQXSDBEdit* cCODCPG = nullptr;
  TQXSDBEdit* cNOME = nullptr;
  TQXSDBEdit* cDEFLATOR = nullptr;
  TQXSDBComboBox* cARREDDEZOUCENT = nullptr;
  QLabel* lblARREDPRIMOUULT = nullptr;
  TQXSDBComboBox* cARREDPRIMOUULT = nullptr;
  TQXSDBComboBox* cCODFRMPRECO1 = nullptr;
  TQXSDBComboBox* cCODFRMPRECO2 = nullptr;
  TQXSDBEdit* cDIACARENCIA = nullptr;
  TQXSDBCheckBox* cPLANOPAGTO = nullptr;
  TQXSDBEdit* cTAXAJUROS = nullptr;
  TQXSDBCheckBox* cJUROSCOMPOSTO = nullptr;
  TQXSDBEdit* cCAPITALIZMENSAL = nullptr;
  TQXSDBCheckBox* cPLANOCOMPRA = nullptr;
  TQXSDBCheckBox* cPLANOVENDA = nullptr;
  QListWidget* clbDiasSemana = nullptr;
  TGrupo Grupos[5];

  // Opens "Dias de Carência" over the grace days of group N (1 to 5).
  void EditaCarencias(int N);
  void ChildCtrlCopyRecords(int FromColigada, int ToColigada, bool CopyAll, bool Overwrite);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void DoDataChange(TField* Field) override;

private:
  void MostraDiasSemana();
  void DiaSemanaMarcado();
  void AjustaArredondamento();
  bool FMostrando = false;
};

extern TfdCondPagto* fdCondPagto;
