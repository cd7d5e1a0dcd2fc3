#pragma once
#include "QXSEdit.h"

class QGroupBox;
class QLabel;
class TPLCampoComplView;
class TQXSQuery;
class TQXSUpdateSQL;
class TTMV;
class TfvMovimento;

// "Edição de Campos Complementares do Movimento": the complementary fields the type shows
// of a saved movement, edited without its edit form.
class TfdCampoComplMov : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCampoComplMov(QWidget* Owner = nullptr);
  ~TfdCampoComplMov() override;

  QGroupBox* gbInformacoes = nullptr;
  QLabel* lblTipoMov = nullptr;
  QLabel* lblNumeroMov = nullptr;
  QLabel* lblStatus = nullptr;
  QWidget* tsCampos = nullptr;
  TPLCampoComplView* CampoComplView = nullptr;
  TQXSQuery* QXSQuery1 = nullptr;
  TQXSUpdateSQL* UpdateSQL1 = nullptr;

  // Loads the movement's row and shows the dialog modally.
  static int Mostra(int IdMov, const QString& NumeroMov, const QString& CodTmv, const QString& Status);
  // The list view's command for its single marked movement.
  static void Executa(TfvMovimento* Visao);

  void btnOKClick();
  void btnSalvarClick();
  void QXSQuery1NewRecord();
  void QXSQuery1AfterPost();

protected:
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  void Carrega(int IdMov, const QString& NumeroMov, const QString& CodTmv, const QString& Status);
  // Asks before posting the row under edit; false when the user said No.
  bool ConfirmaModificacoes();
  int FIdMov = 0;
  int FCodColigada = 0;
  QString FNumeroMov;
  TTMV* FTmv = nullptr;
};

// Registers the list's command "mnuCamposCompl".
void RegistraCamposComplMovimento();
