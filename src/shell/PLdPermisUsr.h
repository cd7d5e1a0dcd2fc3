#pragma once
#include "QXSForm.h"

class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// "Permissões de acesso": the accesses (system, company, profile, user) beside the
// users (user, system, company, profile). A user dropped on a profile receives it; Delete
// withdraws a user from a profile; the popup sets the supervisor and report flags. Every
// change is written at once, in one transaction.
class TfdPermisUsr : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdPermisUsr(QWidget* Owner = nullptr);
  ~TfdPermisUsr() override;

  QTreeWidget* tvAcesso = nullptr;
  QTreeWidget* tvUsers = nullptr;
  QLabel* lUsuario = nullptr;
  QMenu* popAcesso = nullptr;
  QAction* mnuSupervisor = nullptr;
  QAction* mnuCriaRelat = nullptr;

  // Node kinds.
  enum TTipoNo { tnRaiz, tnSistema, tnColigada, tnPerfil, tnUsuario };
  static TTipoNo Tipo(const QTreeWidgetItem* No);

  // Reads the rows and builds both trees.
  void Carrega();
  // The node of the path below the root of a tree (nullptr when none).
  static QTreeWidgetItem* Busca(QTreeWidget* Arvore, const QStringList& Caminho);
  // A user node of the users tree dropped on a profile (or user) node of the access tree.
  void Concede(QTreeWidgetItem* Usuario, QTreeWidgetItem* Alvo);
  // Withdraws the user of the access tree's node from its profile.
  void Retira(QTreeWidgetItem* Usuario);
  // Toggles the supervisor (or report) flag of the access tree's user node.
  void AlternaFlag(QTreeWidgetItem* Usuario, bool Supervisor);
  // Another user under the company's profiles is supervisor.
  bool OutroSupervisor(QTreeWidgetItem* Usuario) const;

protected:
  bool eventFilter(QObject* Alvo, QEvent* Evento) override;

private:
  void MostraUsuario();
  void GravaPermis(int Coligada, const QString& Sistema, const QString& Usuario, bool Supervisor, bool CriaRelat);
  QList<QTreeWidgetItem*> UsuariosNaColigada(QTreeWidgetItem* Coligada, const QString& Usuario) const;
};

// "Consulta de Permissão de Menus": the main menu as a tree, each item and registered
// action marked granted here, granted only in another system or not granted, for one user
// in one company.
class TfdConsultaPermis : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdConsultaPermis(QWidget* Owner = nullptr);

  QTreeWidget* TreeMenus = nullptr;
  QLabel* lSistemas = nullptr;

  // A rule row of a profile of the user: its system and permission text.
  struct TRegra {
    QString Sistema;
    QString NomeSistema;
    QString Permissoes;
  };
  // 0 granted in the current system, 1 granted only in another (local codes only),
  // 2 not granted; Sistemas lists the systems of the rows.
  static int AvaliaPermissao(const QList<TRegra>& Regras, int Codigo, int Indice, const QString& SistemaAtual,
                             QString& Sistemas);
  // Builds the tree for the user and company from the item of the code (0: whole menu).
  void Monta(const QString& Usuario, int Coligada, int Codigo);
  static void Mostra(const QString& Usuario, int Coligada, int Codigo);
  // The node of the right code and index (nullptr when none).
  QTreeWidgetItem* No(int Codigo, int Indice = 0) const;
  static int Estado(const QTreeWidgetItem* No);

private:
  void AdicionaItem(QTreeWidgetItem* Pai, QAction* Item, const QString& Usuario, int Coligada);
};
