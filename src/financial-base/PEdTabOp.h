#pragma once
#include "MDdCCusto.h"
#include "QXSEdit.h"
#include <QtCore/QString>

class QLabel;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDataSource;
class TfdmTabOp;

// The edit form of one optional table: "Identificação" with code, description, free field
// and flags, and, when accounting integration is on, "Contabilidade" with the row's debit
// and credit links.
class TfdTabOp : public TfQXSEdit {
  Q_OBJECT
public:
  TfdTabOp(int Tipo, QWidget* Owner);
  ~TfdTabOp() override;

  int TipoContabil = 0;
  int Numero() const { return TipoContabil - 199; }
  QString TabelaContab, TabelaRateio, CampoChave, CampoId, CampoDebCred;
  QWidget* tsIdentificacao = nullptr;
  QWidget* tsContabilidade = nullptr;
  TQXSDBEdit* cCodTabOp = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cCAMPOLIVRE = nullptr;
  TQXSDBCheckBox* cPERMITELANC = nullptr;
  TQXSDBCheckBox* cATIVO = nullptr;
  TQXSDBCheckBox* cEMITERECIBOAD = nullptr;
  TQXSDBCheckBox* cCADASTRACHEQUE = nullptr;
  TPainelContabil Debito;
  TPainelContabil Credito;
  TQXSDataSource* dsTotais = nullptr;
  TQXSDBEdit* cTotalDebito = nullptr;
  TQXSDBEdit* cTotalCredito = nullptr;
  TQXSDBEdit* cDiferenca = nullptr;
  TfdmTabOp* Contabil = nullptr;

  // Posts the row, then writes the pending link changes (deletions first).
  void SalvaContabilizacao();
  void AbreConta(const TPainelContabil& Painel, bool Novo);
  void ChildCtrlCopyRecords(int FromColigada, int ToColigada, bool CopyAll, bool Overwrite);
  // A change of the links makes the row modified.
  void MarcaAlterado();
  void NewRecord(bool Modal) override;

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;
  void PageCtrlChange() override;
  void DoDataChange(TField* Field) override;
  // the pending links are written before the row changes
  void btnScrollClick(TAction* Sender) override;
};

class TfdTabOp1Ext : public TfdTabOp {
  Q_OBJECT
public:
  explicit TfdTabOp1Ext(QWidget* Owner = nullptr);
  ~TfdTabOp1Ext() override;
};
extern TfdTabOp1Ext* fdTabOp1Ext;

class TfdTabOp2Ext : public TfdTabOp {
  Q_OBJECT
public:
  explicit TfdTabOp2Ext(QWidget* Owner = nullptr);
  ~TfdTabOp2Ext() override;
};
extern TfdTabOp2Ext* fdTabOp2Ext;

class TfdTabOp3Ext : public TfdTabOp {
  Q_OBJECT
public:
  explicit TfdTabOp3Ext(QWidget* Owner = nullptr);
  ~TfdTabOp3Ext() override;
};
extern TfdTabOp3Ext* fdTabOp3Ext;

class TfdTabOp4Ext : public TfdTabOp {
  Q_OBJECT
public:
  explicit TfdTabOp4Ext(QWidget* Owner = nullptr);
  ~TfdTabOp4Ext() override;
};
extern TfdTabOp4Ext* fdTabOp4Ext;

class TfdTabOp5Ext : public TfdTabOp {
  Q_OBJECT
public:
  explicit TfdTabOp5Ext(QWidget* Owner = nullptr);
  ~TfdTabOp5Ext() override;
};
extern TfdTabOp5Ext* fdTabOp5Ext;

// Copies the optional table of link kind Tipo (200 to 204) from company De into company
// Para: the row Codigo, or every row of De when Todos. Each row goes with its accounting
// links and their apportionment, all or nothing; with Sobrepoe an existing row is
// overwritten and its old links and apportionment replaced, else it is left as it is.
// Failures are written to the log "CopiaTb<n>.txt" of the program folder, which is shown
// when there was one. Answers the number of failures.
int CopiaTabelaOpcional(int Tipo, int De, int Para, bool Todos, bool Sobrepoe, const QString& Codigo);
// The log file of a copy of table Numero.
QString ArquivoCopiaTabelaOpcional(int Numero);
