#pragma once
#include "QXSForm.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

// "Copiar  Acesso a Movimentos entre Usuários": copies every movement-type right of a
// user to the users checked in the list, in one transaction.
class TfdCopiaAcessoMov : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdCopiaAcessoMov(QWidget* Owner = nullptr);
  ~TfdCopiaAcessoMov() override;

  QLabel* Label1 = nullptr;
  QListWidget* eUsuarios = nullptr;
  QMenu* PopupOpcoes = nullptr;
  QAction* mnuMarcarTodos = nullptr;
  QAction* mnuDesmarcarTodos = nullptr;
  QAction* mnuOrdenarPorNome = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;

  // Fills the list and shows the dialog modally; true when it closed with OK (the
  // rights of Origem copied).
  bool Executa(const QString& Origem);
  // Every user, by code or by name; the checks are lost.
  void Preenche(bool PorNome);
  void Marca(bool Marcar);
  // The checked users' codes.
  QStringList Destinos() const;
  void btnOKClick();
  // Copies the rights of Origem in the current company to the destinations; rows of
  // types Origem has no row for stay as they are.
  static void Copia(const QString& Origem, const QStringList& Destinos);

private:
  QString FOrigem;
};
