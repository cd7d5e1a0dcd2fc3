#pragma once
#include <QtCore/QObject>

class QLabel;
class QAction;
class QPushButton;
class QToolButton;
class QWidget;
class TDataSource;
class TPLCampoComplView;
class TQXSDBGrid;
class TfdMDMovimento;

// The header form's observations page beyond its fields: typing, dropping and pasting in the
// history memo mark the movement changed; the caret panel; the nature's messages copied into
// the history; the "Normas Referenciadas" page; and the "Campos Complementares" page.
class TMovObservacoes : public QObject {
  Q_OBJECT
public:
  explicit TMovObservacoes(TfdMDMovimento* Form);

  // The caret panel, made when first shown from the memo's menu; null until then. The page's
  // other controls are null until CriaPagina.
  QWidget* pnlPosicaoCursor = nullptr;
  QLabel* lblLinhaCursor = nullptr;
  QLabel* lblColunaCursor = nullptr;
  QAction* actPosicaoCursor = nullptr;
  QPushButton* btnCopiaMensagensNatureza = nullptr;
  QToolButton* btnDescricaoMensagem = nullptr;
  QToolButton* btnDescricaoMensagem2 = nullptr;
  QWidget* tsCamposCompl = nullptr;
  // Made when its page is first shown (CriaCamposCompl); null until then.
  TPLCampoComplView* CampoComplView = nullptr;
  // "Normas Referenciadas": the movement's legal norms and their copy into the history.
  QWidget* tsNormas = nullptr;
  QPushButton* btnRelacionaNormas = nullptr;
  // Made when the first type that shows its page is adjusted; null until then.
  TQXSDBGrid* grdNormas = nullptr;

  void Liga();
  void Ajusta(bool Editavel);
  // The complementary fields' view, made and loaded on its page, as the form's controls are.
  void CriaCamposCompl();
  // The memo's menu and rules, the nature's messages and the messages' descriptions, made with
  // the form's "Observações" controls.
  void CriaPagina();
  // The nature's messages on for a changeable movement; the descriptions beside their lookups.
  void AjustaPagina();
  void AtualizaPosicaoCursor();
  void CopiaMensagensNatureza();
  // Entering the norms page: with unsaved changes its button and grid are off.
  void EntraNormas();
  // "Relacionar Normas ao Movimento": each norm's text appended to the history on its own line.
  void RelacionaNormas();
  // The header and the history in edit, the header marked changed and MODIFICADO set.
  void MarcaHistoricoAlterado();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void CriaNormas();
  void CriaPosicaoCursor();
  void CarregaCamposCompl();
  TfdMDMovimento* FForm;
  TDataSource* dsMovCompl = nullptr;
  QLabel* FReservaCamposCompl = nullptr;
  TDataSource* dsNormas = nullptr;
  bool FPodeAlterar = false;
};
