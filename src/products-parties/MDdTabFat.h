#pragma once
#include "MDdContabil.h"

class QFormLayout;
class QLabel;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBEditMask;
class TQXSDBLookupComboBox;
class TQXSLookupMaskSearchKey;
class TQXSLookupSearchKey;
class TField;
class TdmTabFat;

// The edit form of a value of one billing classification table: "Identificação" with its
// code under the table's mask, and "Contabilidade" with its default debit and credit
// accounts, their apportionment and its default management account. Its caption and mask
// are the company's own for the table. A change of the links puts the value into edit,
// so that its post writes them all together. Table 4 keeps a branch instead of a
// commission.
class TfdTabFat : public TfdContabil {
  Q_OBJECT
public:
  TfdTabFat(int Numero, QWidget* Owner);
  ~TfdTabFat() override;

  QString CampoChaveRateio() const override { return QStringLiteral("IDTB%1CONT").arg(FNumero); }
  int Numero() const { return FNumero; }

  QWidget* tsIdentificacao = nullptr;
  TQXSDBEditMask* cCODTBFAT = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  QLabel* lblCOMISSAO = nullptr;
  TQXSDBEdit* cCOMISSAO = nullptr;
  TQXSDBLookupComboBox* cCODFILIAL = nullptr;
  TQXSDBEdit* cCAMPOLIVRE = nullptr;
  TQXSDBCheckBox* cINATIVO = nullptr;
  // the default management account, by its code (under the accounts' mask) or description
  TQXSLookupMaskSearchKey* cGerCODCONTA = nullptr;
  TQXSLookupSearchKey* cGerDESCRICAO = nullptr;
  TdmTabFat* Modulo = nullptr;

  bool IsModified() override;
  void Commit() override;
  void Rollback() override;
  void ChildCtrlCopyRecords(int FromColigada, int ToColigada, bool CopyAll, bool Overwrite);
  void cGerCODCONTAChange();
  // The hint of a cell of the debit links: the code and name of what it names.
  void gridDebitoMouseOverCell(TField* Campo);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;
  void DoStateChange() override;

private:
  void LinhasMudaram();
  void LiberaDetalhes();
  void AjustaLarguraContas();
  void LiberaModulo();
  int FNumero;
  QString FColunaDica;
  bool FMascarandoGer = false;
  bool FDetalhesAtivos = false;
  bool FAdquirido = false;
};

class TfdTabFat1 : public TfdTabFat {
  Q_OBJECT
public:
  explicit TfdTabFat1(QWidget* Owner = nullptr);
  ~TfdTabFat1() override;
};
extern TfdTabFat1* fdTabFat1;

class TfdTabFat2 : public TfdTabFat {
  Q_OBJECT
public:
  explicit TfdTabFat2(QWidget* Owner = nullptr);
  ~TfdTabFat2() override;
};
extern TfdTabFat2* fdTabFat2;

class TfdTabFat3 : public TfdTabFat {
  Q_OBJECT
public:
  explicit TfdTabFat3(QWidget* Owner = nullptr);
  ~TfdTabFat3() override;
};
extern TfdTabFat3* fdTabFat3;

class TfdTabFat4 : public TfdTabFat {
  Q_OBJECT
public:
  explicit TfdTabFat4(QWidget* Owner = nullptr);
  ~TfdTabFat4() override;
};
extern TfdTabFat4* fdTabFat4;

class TfdTabFat5 : public TfdTabFat {
  Q_OBJECT
public:
  explicit TfdTabFat5(QWidget* Owner = nullptr);
  ~TfdTabFat5() override;
};
extern TfdTabFat5* fdTabFat5;
