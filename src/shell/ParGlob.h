#pragma once
#include "QXSParam.h"

class QGroupBox;
class QLineEdit;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TDataSet;

// The global parameters: code masks of departments and cost centres, login options,
// the mail parameters of the company and the default ones, report generator options.
class TfdParGlob : public TfQXSParam {
  Q_OBJECT
public:
  explicit TfdParGlob(QWidget* Owner = nullptr);
  ~TfdParGlob() override;

  QWidget* tsGerais;
  QWidget* tsEmails;
  QWidget* tsGerador;
  TQXSDataSource* dsDepPar;
  TQXSDataSource* dsCCuPar;
  TQXSDataSource* dsMail;
  TQXSDataSource* dsMailGlobal;
  TQXSDBEdit* dbedtMascaraDep;
  TQXSDBEdit* dbedtMascaraCC;
  TQXSDBCheckBox* chkLookupTodos;
  QGroupBox* gbLogin;
  QGroupBox* gbMail;
  QGroupBox* gbMailGlobal;
  QPushButton* btnTestMail;
  QPushButton* btnTestMailGlobal;
  TQXSDBCheckBox* chkSegurancaGerador;
  TQXSDBEdit* cNUMDIASLOGREL;

  void btnOKClick() override;
  void btnCancelarClick() override;
  // The test of the company's (Global false) or the default mail parameters.
  void btnTestMailClick(bool Global);

  // The characters a code mask accepts.
  static bool CaracterMascara(QChar C);
  // A code mask of those characters with at least one position (empty: no mask); raises
  // the message that says why otherwise.
  static void ValidaMascara(const QString& Mascara);

protected:
  void FormCreate() override;

private:
  QList<TDataSet*> Tabelas() const;
  // Hands the tables back; with Recarrega the mail sender reads its parameters again.
  void Fecha(bool Recarrega);
  bool FAberto = false;
};
