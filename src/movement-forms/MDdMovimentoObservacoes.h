#pragma once
#include <QtCore/QObject>

class QLabel;
class QAction;
class QPushButton;
class QToolButton;
class QWidget;
class TDataSource;
class TPLCampoComplView;
class TfdMDMovimento;

// The header form's observations page beyond its fields: typing, dropping and pasting in the
// history memo mark the movement changed; the caret panel; the nature's messages copied into
// the history; and the "Campos Complementares" page.
class TMovObservacoes : public QObject {
  Q_OBJECT
public:
  explicit TMovObservacoes(TfdMDMovimento* Form);

  QWidget* pnlPosicaoCursor = nullptr;
  QLabel* lblLinhaCursor = nullptr;
  QLabel* lblColunaCursor = nullptr;
  QAction* actPosicaoCursor = nullptr;
  QPushButton* btnCopiaMensagensNatureza = nullptr;
  QToolButton* btnDescricaoMensagem = nullptr;
  QToolButton* btnDescricaoMensagem2 = nullptr;
  QWidget* tsCamposCompl = nullptr;
  TPLCampoComplView* CampoComplView = nullptr;

  void Liga();
  void Ajusta(bool Editavel);
  void AtualizaPosicaoCursor();
  void CopiaMensagensNatureza();
  // The header and the history in edit, the header marked changed and MODIFICADO set.
  void MarcaHistoricoAlterado();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TfdMDMovimento* FForm;
  TDataSource* dsMovCompl = nullptr;
};
