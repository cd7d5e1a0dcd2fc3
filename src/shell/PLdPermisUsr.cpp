// The access-permission trees and the consultation of a user's menu rights.
#include "PLdPermisUsr.h"
#include "PLmPlenorb.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "QXSData.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include "ui/Dialogs.h"
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeWidget>
#include "SegIcones.h"
#include <algorithm>

namespace {

enum : int {
  kPuTipo = Qt::UserRole + 1,
  kPuSistema,
  kPuNomeSistema,
  kPuColigada,
  kPuNomeColigada,
  kPuPerfil,
  kPuUsuario,
  kPuNomeUsuario,
  kPuInicio,
  kPuFim,
  kPuSupervisor,
  kPuCriaRelat,
};

enum : int { kCpCodigo = Qt::UserRole + 1, kCpEstado, kCpSistemas, kCpIndice };

struct TPuLinha {
  int Coligada = 0;
  QString NomeColigada, Sistema, NomeSistema, Perfil, NomePerfil, Usuario, NomeUsuario, Inicio, Fim;
  bool Supervisor = false, CriaRelat = false;
};

TDatabase* PuBanco()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return db;
}

QString PuTexto(const QTreeWidgetItem* N, int Papel) { return N->data(0, Papel).toString(); }

QTreeWidgetItem* PuFilho(QTreeWidgetItem* Pai, const QString& Texto)
{
  for (int i = 0; i < Pai->childCount(); ++i)
    if (Pai->child(i)->text(0) == Texto)
      return Pai->child(i);
  return nullptr;
}

// The node's picture: by its level; a user by who it is and, in the access tree, by
// the supervisor flag; a system by its letter.
void PuIcone(QTreeWidgetItem* N)
{
  switch (N->data(0, kPuTipo).toInt()) {
  case TfdPermisUsr::tnSistema: N->setIcon(0, SegIconeSistema(N->data(0, kPuSistema).toString())); break;
  case TfdPermisUsr::tnColigada: N->setIcon(0, SegIcone(siColigada)); break;
  case TfdPermisUsr::tnPerfil: N->setIcon(0, SegIcone(siPerfil)); break;
  case TfdPermisUsr::tnUsuario: {
    const bool acesso = N->parent() && N->parent()->data(0, kPuTipo).toInt() == TfdPermisUsr::tnPerfil;
    N->setIcon(0, SegIcone(N->data(0, kPuUsuario).toString() == QXSApplication()->GetCodUsuario() ? siUsuarioSessao
                           : acesso && N->data(0, kPuSupervisor).toBool()                         ? siUsuarioSupervisor
                                                                                                  : siUsuario));
    break;
  }
  default: break;
  }
}

// A node with the row's data of its level.
QTreeWidgetItem* PuNo(QTreeWidgetItem* Pai, const QString& Texto, int Tipo, const TPuLinha& L)
{
  if (QTreeWidgetItem* n = PuFilho(Pai, Texto))
    return n;
  auto* n = new QTreeWidgetItem(Pai, {Texto});
  n->setData(0, kPuTipo, Tipo);
  n->setData(0, kPuSistema, L.Sistema);
  n->setData(0, kPuNomeSistema, L.NomeSistema);
  if (Tipo >= TfdPermisUsr::tnColigada || (Tipo != TfdPermisUsr::tnSistema && Tipo != TfdPermisUsr::tnRaiz)) {
    n->setData(0, kPuColigada, L.Coligada);
    n->setData(0, kPuNomeColigada, L.NomeColigada);
  }
  if (Tipo == TfdPermisUsr::tnPerfil || Tipo == TfdPermisUsr::tnUsuario)
    n->setData(0, kPuPerfil, L.Perfil);
  if (Tipo == TfdPermisUsr::tnUsuario || !L.Usuario.isEmpty()) {
    n->setData(0, kPuUsuario, L.Usuario);
    n->setData(0, kPuNomeUsuario, L.NomeUsuario);
  }
  if (Tipo == TfdPermisUsr::tnUsuario) {
    n->setData(0, kPuInicio, L.Inicio);
    n->setData(0, kPuFim, L.Fim);
    n->setData(0, kPuSupervisor, L.Supervisor);
    n->setData(0, kPuCriaRelat, L.CriaRelat);
  }
  PuIcone(n);
  return n;
}

QString PuColigadaTexto(int Codigo, const QString& Nome) { return QStringLiteral("%1 - %2").arg(Codigo).arg(Nome); }

TPuLinha PuLinhaDe(const QTreeWidgetItem* N)
{
  TPuLinha l;
  l.Coligada = N->data(0, kPuColigada).toInt();
  l.NomeColigada = PuTexto(N, kPuNomeColigada);
  l.Sistema = PuTexto(N, kPuSistema);
  l.NomeSistema = PuTexto(N, kPuNomeSistema);
  l.Perfil = PuTexto(N, kPuPerfil);
  l.Usuario = PuTexto(N, kPuUsuario);
  l.NomeUsuario = PuTexto(N, kPuNomeUsuario);
  l.Inicio = PuTexto(N, kPuInicio);
  l.Fim = PuTexto(N, kPuFim);
  l.Supervisor = N->data(0, kPuSupervisor).toBool();
  l.CriaRelat = N->data(0, kPuCriaRelat).toBool();
  return l;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Access permissions

TfdPermisUsr::TfdPermisUsr(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdPermisUsr"));
  SetCaption(QStringLiteral("Permissões de acesso"));
  HelpContext = 30098;
  // no user name is special: the right code always applies
  Tag = 100019;
  resize(820, 560);
  auto* lay = new QVBoxLayout(this);
  lUsuario = new QLabel(this);
  lUsuario->setObjectName(QStringLiteral("lUsuario"));
  lay->addWidget(lUsuario);
  auto* div = new QSplitter(this);
  tvAcesso = new QTreeWidget(div);
  tvAcesso->setObjectName(QStringLiteral("tvAcesso"));
  tvAcesso->setHeaderHidden(true);
  tvAcesso->setContextMenuPolicy(Qt::CustomContextMenu);
  tvAcesso->setDragDropMode(QAbstractItemView::DropOnly);
  tvUsers = new QTreeWidget(div);
  tvUsers->setObjectName(QStringLiteral("tvUsers"));
  tvUsers->setHeaderHidden(true);
  tvUsers->setDragDropMode(QAbstractItemView::DragOnly);
  tvUsers->setDragEnabled(true);
  lay->addWidget(div, 1);
  popAcesso = new QMenu(this);
  mnuSupervisor = popAcesso->addAction(QStringLiteral("&Supervisor"));
  mnuSupervisor->setCheckable(true);
  mnuCriaRelat = popAcesso->addAction(QStringLiteral("&Cria relatório"));
  mnuCriaRelat->setCheckable(true);
  tvAcesso->installEventFilter(this);
  tvAcesso->viewport()->installEventFilter(this);
  connect(tvAcesso, &QTreeWidget::customContextMenuRequested, this, Guarded([this](const QPoint& P) {
            QTreeWidgetItem* n = tvAcesso->itemAt(P);
            if (!n || Tipo(n) != tnUsuario)
              return;
            tvAcesso->setCurrentItem(n);
            mnuSupervisor->setChecked(n->data(0, kPuSupervisor).toBool());
            mnuCriaRelat->setChecked(n->data(0, kPuCriaRelat).toBool());
            QAction* a = popAcesso->exec(tvAcesso->viewport()->mapToGlobal(P));
            if (a)
              AlternaFlag(n, a == mnuSupervisor);
          }));
  connect(tvUsers, &QTreeWidget::currentItemChanged, this, Guarded([this] { MostraUsuario(); }));
  connect(tvAcesso, &QTreeWidget::currentItemChanged, this, Guarded([this](QTreeWidgetItem* N, QTreeWidgetItem*) {
            if (N && Tipo(N) == tnUsuario)
              if (QTreeWidgetItem* u = Busca(tvUsers, {PuTexto(N, kPuUsuario)}))
                tvUsers->setCurrentItem(u);
          }));
  Carrega();
}

TfdPermisUsr::~TfdPermisUsr() = default;

TfdPermisUsr::TTipoNo TfdPermisUsr::Tipo(const QTreeWidgetItem* No)
{
  return No ? TTipoNo(No->data(0, kPuTipo).toInt()) : tnRaiz;
}

void TfdPermisUsr::Carrega()
{
  QList<TPuLinha> linhas;
  ForEachSQLRecordDB(
      PuBanco(), TdmPlenorb::SQLPermisUsr(false),
      {QXSApplication()->GetCodUsuario(), QXSApplication()->GetCodUsuario()}, [&](TDataSet* D) {
        auto t = [D](const char* C) { return D->FieldByName(QString::fromLatin1(C))->AsString(); };
        TPuLinha l;
        l.Coligada = D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
        l.NomeColigada = t("NOMECOLIGADA");
        l.Sistema = t("CODSISTEMA");
        l.NomeSistema = t("NOMESISTEMA");
        l.Perfil = t("CODPERFIL");
        l.NomePerfil = t("NOMEPERFIL");
        l.Usuario = t("CODUSUARIO");
        l.NomeUsuario = t("NOMEUSUARIO");
        l.Inicio =
            D->FieldByName(QStringLiteral("DATAINICIO"))->AsDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        l.Fim = D->FieldByName(QStringLiteral("DATAEXPIRACAO"))->IsNull()
                    ? QString()
                    : D->FieldByName(QStringLiteral("DATAEXPIRACAO"))
                          ->AsDateTime()
                          .toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        l.Supervisor = D->FieldByName(QStringLiteral("SUPERVISOR"))->AsInteger() == 1;
        l.CriaRelat = D->FieldByName(QStringLiteral("CRIARELAT"))->AsInteger() == 1;
        linhas << l;
      });
  tvUsers->clear();
  tvAcesso->clear();
  auto* raizU = new QTreeWidgetItem(tvUsers, {QStringLiteral("Usuários cadastrados")});
  raizU->setData(0, kPuTipo, tnRaiz);
  std::sort(linhas.begin(), linhas.end(), [](const TPuLinha& A, const TPuLinha& B) {
    return std::tie(A.Usuario, A.NomeSistema, A.NomeColigada, A.Perfil) <
           std::tie(B.Usuario, B.NomeSistema, B.NomeColigada, B.Perfil);
  });
  for (const TPuLinha& l : linhas) {
    if (l.Usuario.isEmpty())
      continue;
    QTreeWidgetItem* u = PuNo(raizU, l.Usuario, tnUsuario, l);
    QTreeWidgetItem* s = PuNo(u, l.NomeSistema, tnSistema, l);
    QTreeWidgetItem* c = PuNo(s, PuColigadaTexto(l.Coligada, l.NomeColigada), tnColigada, l);
    PuNo(c, l.Perfil, tnPerfil, l);
  }
  auto* raizA = new QTreeWidgetItem(tvAcesso, {QStringLiteral("Acessos disponíveis")});
  raizA->setData(0, kPuTipo, tnRaiz);
  std::sort(linhas.begin(), linhas.end(), [](const TPuLinha& A, const TPuLinha& B) {
    return std::tie(A.NomeSistema, A.NomeColigada, A.Perfil, A.Usuario) <
           std::tie(B.NomeSistema, B.NomeColigada, B.Perfil, B.Usuario);
  });
  const QString eu = QXSApplication()->GetCodUsuario();
  int nos = 0;
  for (const TPuLinha& l : linhas) {
    QTreeWidgetItem* s = PuNo(raizA, l.NomeSistema, tnSistema, l);
    QTreeWidgetItem* c = PuNo(s, PuColigadaTexto(l.Coligada, l.NomeColigada), tnColigada, l);
    QTreeWidgetItem* p = PuNo(c, l.Perfil, tnPerfil, l);
    if (l.Usuario.isEmpty())
      continue;
    QTreeWidgetItem* u = PuNo(p, l.Usuario, tnUsuario, l);
    if (l.Usuario == eu && l.Sistema == QXSApplication()->GetCodSistema() && l.Coligada == CurrentCodColigada())
      tvAcesso->setCurrentItem(u);
  }
  for (QTreeWidgetItemIterator it(tvAcesso); *it; ++it)
    ++nos;
  tvAcesso->expandToDepth(1);
  tvUsers->expandToDepth(0);
  SetCaption(QStringLiteral("Permissões de acesso (%1)").arg(nos));
}

QTreeWidgetItem* TfdPermisUsr::Busca(QTreeWidget* Arvore, const QStringList& Caminho)
{
  QTreeWidgetItem* n = Arvore->topLevelItem(0);
  for (const QString& t : Caminho) {
    if (!n)
      return nullptr;
    n = PuFilho(n, t);
  }
  return n;
}

void TfdPermisUsr::MostraUsuario()
{
  QTreeWidgetItem* n = tvUsers->currentItem();
  if (!n || Tipo(n) != tnUsuario || n->parent() != tvUsers->topLevelItem(0)) {
    lUsuario->clear();
    return;
  }
  lUsuario->setText(QStringLiteral("   Usuário: %1 (%2 a %3)")
                        .arg(PuTexto(n, kPuNomeUsuario), PuTexto(n, kPuInicio), PuTexto(n, kPuFim)));
}

QList<QTreeWidgetItem*> TfdPermisUsr::UsuariosNaColigada(QTreeWidgetItem* Coligada, const QString& Usuario) const
{
  QList<QTreeWidgetItem*> out;
  for (int i = 0; i < Coligada->childCount(); ++i)
    for (int j = 0; j < Coligada->child(i)->childCount(); ++j) {
      QTreeWidgetItem* u = Coligada->child(i)->child(j);
      if (Usuario.isNull() || PuTexto(u, kPuUsuario) == Usuario)
        out << u;
    }
  return out;
}

bool TfdPermisUsr::OutroSupervisor(QTreeWidgetItem* Usuario) const
{
  const QString codigo = PuTexto(Usuario, kPuUsuario);
  for (QTreeWidgetItem* u : UsuariosNaColigada(Usuario->parent()->parent(), QString()))
    if (PuTexto(u, kPuUsuario) != codigo && u->data(0, kPuSupervisor).toBool())
      return true;
  return false;
}

void TfdPermisUsr::GravaPermis(int Coligada, const QString& Sistema, const QString& Usuario, bool Supervisor,
                               bool CriaRelat)
{
  auto q = OpenSQLQueryDB(PuBanco(),
                          QStringLiteral("SELECT * FROM GPERMIS WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 AND "
                                         "CODUSUARIO = :3"),
                          {Coligada, Sistema, Usuario}, true);
  if (q->IsEmpty()) {
    q->Append();
    q->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(Coligada);
    q->FieldByName(QStringLiteral("CODSISTEMA"))->SetAsString(Sistema);
    q->FieldByName(QStringLiteral("CODUSUARIO"))->SetAsString(Usuario);
  } else {
    q->Edit();
  }
  q->FieldByName(QStringLiteral("SUPERVISOR"))->SetAsInteger(Supervisor ? 1 : 0);
  q->FieldByName(QStringLiteral("CRIARELAT"))->SetAsInteger(CriaRelat ? 1 : 0);
  q->FieldByName(QStringLiteral("CONTROLE"))->SetAsInteger(ControlePermis(q.get()));
  q->Post();
}

void TfdPermisUsr::Concede(QTreeWidgetItem* Usuario, QTreeWidgetItem* Alvo)
{
  QTreeWidgetItem* perfil = Tipo(Alvo) == tnUsuario ? Alvo->parent() : Alvo;
  if (!Usuario || !Alvo || Tipo(perfil) != tnPerfil || Tipo(Usuario) != tnUsuario || Usuario->treeWidget() != tvUsers)
    throw Exception(QStringLiteral("Operação incorreta."));
  const QString codigo = PuTexto(Usuario, kPuUsuario);
  if (codigo.isEmpty())
    throw Exception(QStringLiteral("Dados do usuário incorretos. Tente realizar a operação novamente !"));
  if (PuFilho(perfil, codigo))
    throw Exception(QStringLiteral("Usuário já existe neste Perfil!"));
  TPuLinha l = PuLinhaDe(perfil);
  if (MessageDlg(QStringLiteral("Deseja incluir o usuário \"%1\" no perfil \"%2\" na coligada \"%3\" do %4 ?")
                     .arg(codigo, l.Perfil, l.NomeColigada, l.NomeSistema),
                 mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // the flags the user holds under the company's other profiles
  l.Usuario = codigo;
  l.NomeUsuario = PuTexto(Usuario, kPuNomeUsuario);
  l.Inicio = PuTexto(Usuario, kPuInicio);
  l.Fim = PuTexto(Usuario, kPuFim);
  for (QTreeWidgetItem* u : UsuariosNaColigada(perfil->parent(), codigo)) {
    l.Supervisor = l.Supervisor || u->data(0, kPuSupervisor).toBool();
    l.CriaRelat = l.CriaRelat || u->data(0, kPuCriaRelat).toBool();
  }
  TDatabase* db = PuBanco();
  EmTransacao(db, [&] {
    try {
      GravaPermis(l.Coligada, l.Sistema, codigo, l.Supervisor, l.CriaRelat);
    } catch (const EAbort&) {
      throw;
    } catch (const Exception& e) {
      throw Exception(QStringLiteral("Inclusão de acesso à licença não completada!\r\r%1").arg(e.Message()));
    }
    try {
      const int indice = ExecSQLValorDB(db,
                                        QStringLiteral("SELECT COUNT(*) FROM GUSRPERFIL WHERE CODCOLIGADA = :1 AND "
                                                       "CODSISTEMA = :2 AND CODUSUARIO = :3"),
                                        {l.Coligada, l.Sistema, codigo}, 0)
                             .toInt();
      auto u = OpenSQLQueryDB(db, QStringLiteral("SELECT * FROM GUSRPERFIL WHERE 1 = 0"), {}, true);
      u->Append();
      u->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(l.Coligada);
      u->FieldByName(QStringLiteral("CODSISTEMA"))->SetAsString(l.Sistema);
      u->FieldByName(QStringLiteral("CODUSUARIO"))->SetAsString(codigo);
      u->FieldByName(QStringLiteral("CODPERFIL"))->SetAsString(l.Perfil);
      u->FieldByName(QStringLiteral("INDICE"))->SetAsInteger(indice);
      u->FieldByName(QStringLiteral("CONTROLE"))->SetAsInteger(ControleUsrPerfil(u.get()));
      u->Post();
      RenumeraPerfisUsuario(db, codigo);
    } catch (const EAbort&) {
      throw;
    } catch (const Exception& e) {
      throw Exception(QStringLiteral("Erro ao tentar inserir este usuário neste perfil!\r\r%1").arg(e.Message()));
    }
  });
  PuNo(perfil, codigo, tnUsuario, l);
  // the users tree follows
  QTreeWidgetItem* u = Busca(tvUsers, {codigo});
  if (!u)
    u = PuNo(tvUsers->topLevelItem(0), codigo, tnUsuario, l);
  QTreeWidgetItem* s = PuNo(u, l.NomeSistema, tnSistema, l);
  QTreeWidgetItem* c = PuNo(s, PuColigadaTexto(l.Coligada, l.NomeColigada), tnColigada, l);
  PuNo(c, l.Perfil, tnPerfil, l);
}

void TfdPermisUsr::Retira(QTreeWidgetItem* Usuario)
{
  if (!Usuario || Tipo(Usuario) != tnUsuario || Usuario->treeWidget() != tvAcesso)
    return;
  const TPuLinha l = PuLinhaDe(Usuario);
  if (l.Supervisor && !OutroSupervisor(Usuario))
    throw Exception(QStringLiteral("O usuário \"%1\" é o único usuário com privilégio de supervisor na coligada "
                                   "\r\"%2 - %3\" no sistema \"%4\".\r\rNão é possível remover esta permissão sem "
                                   "que antes seja incluído um outro supervisor para esta licença (coligada/sistema).")
                        .arg(l.Usuario)
                        .arg(l.Coligada)
                        .arg(l.NomeColigada, l.NomeSistema));
  QTreeWidgetItem* coligada = Usuario->parent()->parent();
  const bool tudo = UsuariosNaColigada(coligada, l.Usuario).size() == 1;
  const QString pergunta =
      tudo ? QStringLiteral(
                 "O usuário \"%1\" não tem nenhum outro perfil associado na coligada %2 no %3. \rDeseja "
                 "retirar o acesso deste usuário desta coligada ?")
                 .arg(l.Usuario, l.NomeColigada, l.NomeSistema)
           : QStringLiteral("Deseja retirar o usuário \"%1\" do perfil \"%2\" da coligada %3 do %4?")
                 .arg(l.Usuario, l.Perfil, l.NomeColigada, l.NomeSistema);
  if (MessageDlg(pergunta, mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  TDatabase* db = PuBanco();
  try {
    EmTransacao(db, [&] {
      if (tudo) {
        // the access goes with the user's profiles and appointments there
        for (const char* t : {"GUSRPERFIL", "GAGENDA", "GCOMPROMISSO", "GPERMIS"})
          ExecSQLCommandDB(db,
                           QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 AND "
                                          "CODUSUARIO = :3")
                               .arg(QLatin1String(t)),
                           {l.Coligada, l.Sistema, l.Usuario});
      } else {
        ExecSQLCommandDB(db,
                         QStringLiteral("DELETE FROM GUSRPERFIL WHERE CODCOLIGADA = :1 AND CODUSUARIO = :2 AND "
                                        "CODSISTEMA = :3 AND CODPERFIL = :4"),
                         {l.Coligada, l.Usuario, l.Sistema, l.Perfil});
      }
      RenumeraPerfisUsuario(db, l.Usuario);
    });
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro ao tentar excluir o usuário deste perfil!\r\r%1").arg(e.Message()));
  }
  delete Usuario;
  QTreeWidgetItem* c = Busca(tvUsers, {l.Usuario, l.NomeSistema, PuColigadaTexto(l.Coligada, l.NomeColigada)});
  if (!c)
    return;
  delete PuFilho(c, l.Perfil);
  if (tudo) {
    QTreeWidgetItem* s = c->parent();
    delete c;
    if (s->childCount() == 0)
      delete s;
  }
}

void TfdPermisUsr::AlternaFlag(QTreeWidgetItem* Usuario, bool Supervisor)
{
  if (!Usuario || Tipo(Usuario) != tnUsuario)
    return;
  TPuLinha l = PuLinhaDe(Usuario);
  if (Supervisor && l.Supervisor && !OutroSupervisor(Usuario))
    throw Exception(
        QStringLiteral("Este é o último usuário supervisor desta licença.\r\rEsta operação não pode ser efetuada!"));
  if (Supervisor)
    l.Supervisor = !l.Supervisor;
  else
    l.CriaRelat = !l.CriaRelat;
  if (!ExistsSQLDB(PuBanco(),
                   QStringLiteral("SELECT * FROM GPERMIS WHERE (CODCOLIGADA = :1) AND (CODSISTEMA = :2) AND "
                                  "(CODUSUARIO = :3)"),
                   {l.Coligada, l.Sistema, l.Usuario}))
    throw Exception(QStringLiteral("Registro de permissão não encontrado"));
  EmTransacao(PuBanco(), [&] { GravaPermis(l.Coligada, l.Sistema, l.Usuario, l.Supervisor, l.CriaRelat); });
  for (QTreeWidgetItem* u : UsuariosNaColigada(Usuario->parent()->parent(), l.Usuario)) {
    u->setData(0, kPuSupervisor, l.Supervisor);
    u->setData(0, kPuCriaRelat, l.CriaRelat);
    PuIcone(u);
  }
}

bool TfdPermisUsr::eventFilter(QObject* Alvo, QEvent* Evento)
{
  if (Alvo == tvAcesso && Evento->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Delete) {
    RunGuarded([this] { Retira(tvAcesso->currentItem()); });
    return true;
  }
  if (Alvo == tvAcesso->viewport() && (Evento->type() == QEvent::DragEnter || Evento->type() == QEvent::DragMove)) {
    auto* e = static_cast<QDropEvent*>(Evento);
    if (e->source() == tvUsers) {
      e->acceptProposedAction();
      return true;
    }
  }
  if (Alvo == tvAcesso->viewport() && Evento->type() == QEvent::Drop) {
    auto* e = static_cast<QDropEvent*>(Evento);
    QTreeWidgetItem* alvo = tvAcesso->itemAt(e->position().toPoint());
    QTreeWidgetItem* origem = tvUsers->currentItem();
    e->acceptProposedAction();
    RunGuarded([&] { Concede(origem, alvo); });
    return true;
  }
  return TfQXSForm::eventFilter(Alvo, Evento);
}

// ---------------------------------------------------------------------------------------
// Consultation of menu rights

TfdConsultaPermis::TfdConsultaPermis(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdConsultaPermis"));
  SetCaption(QStringLiteral("Consulta de Permissão de Menus: "));
  resize(560, 520);
  auto* lay = new QVBoxLayout(this);
  TreeMenus = new QTreeWidget(this);
  TreeMenus->setObjectName(QStringLiteral("TreeMenus"));
  TreeMenus->setHeaderHidden(true);
  lay->addWidget(TreeMenus, 1);
  lay->addWidget(
      new QLabel(QStringLiteral("Existem perfis nos seguintes sistemas garantindo permissão ao item selecionado:"),
                 this));
  lSistemas = new QLabel(this);
  lSistemas->setObjectName(QStringLiteral("lSistemas"));
  lay->addWidget(lSistemas);
  connect(TreeMenus, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* N) { lSistemas->setText(N ? N->data(0, kCpSistemas).toString() : QString()); });
}

int TfdConsultaPermis::AvaliaPermissao(const QList<TRegra>& Regras, int Codigo, int Indice, const QString& SistemaAtual,
                                       QString& Sistemas)
{
  int estado = 2;
  QStringList nomes;
  for (const TRegra& r : Regras) {
    if (!nomes.contains(r.NomeSistema))
      nomes << r.NomeSistema;
    if (r.Permissoes.mid(Indice, 1) != QLatin1String("*"))
      continue;
    if (r.Sistema == SistemaAtual)
      estado = 0;
    else if (Codigo > 800000000 && estado != 0)
      estado = 1;
  }
  Sistemas = nomes.join(QStringLiteral(", "));
  return estado;
}

int TfdConsultaPermis::Estado(const QTreeWidgetItem* No) { return No->data(0, kCpEstado).toInt(); }

QTreeWidgetItem* TfdConsultaPermis::No(int Codigo, int Indice) const
{
  for (QTreeWidgetItemIterator it(TreeMenus); *it; ++it)
    if ((*it)->data(0, kCpCodigo).toInt() == Codigo && (*it)->data(0, kCpIndice).toInt() == Indice)
      return *it;
  return nullptr;
}

void TfdConsultaPermis::AdicionaItem(QTreeWidgetItem* Pai, QAction* Item, const QString& Usuario, int Coligada)
{
  const int codigo = Item ? ComponentTag(Item) : 0;
  QList<TRegra> regras;
  ForEachSQLRecordDB(PuBanco(),
                     QStringLiteral(
                         "SELECT GSISTEMA.CODSISTEMA, NOMESISTEMA, PERMISSOES FROM GAUTZMENU, GSISTEMA "
                         "WHERE\r  CODPERFIL IN\r    (SELECT CODPERFIL FROM GUSRPERFIL\r     WHERE "
                         "GUSRPERFIL.CODSISTEMA = GAUTZMENU.CODSISTEMA AND\r           "
                         "GUSRPERFIL.CODUSUARIO = :1 AND\r           GUSRPERFIL.CODCOLIGADA = :2)\r  AND "
                         "TAGMENU = :3 AND GSISTEMA.CODSISTEMA = GAUTZMENU.CODSISTEMA\rORDER BY NOMESISTEMA"),
                     {Usuario, Coligada, codigo}, [&](TDataSet* D) {
                       regras << TRegra{D->FieldByName(QStringLiteral("CODSISTEMA"))->AsString(),
                                        D->FieldByName(QStringLiteral("NOMESISTEMA"))->AsString(),
                                        D->FieldByName(QStringLiteral("PERMISSOES"))->AsString()};
                     });
  const QString atual = QXSApplication()->GetCodSistema();
  auto marca = [&](QTreeWidgetItem* N, int Indice) {
    QString sistemas;
    const int estado = AvaliaPermissao(regras, codigo, Indice, atual, sistemas);
    N->setData(0, kCpCodigo, codigo);
    N->setData(0, kCpIndice, Indice);
    N->setData(0, kCpEstado, estado);
    N->setData(0, kCpSistemas, sistemas);
    static const QStyle::StandardPixmap icones[] = {QStyle::SP_DialogApplyButton, QStyle::SP_MessageBoxWarning,
                                                    QStyle::SP_DialogCancelButton};
    N->setIcon(0, QApplication::style()->standardIcon(icones[estado]));
  };
  QString texto = Item ? Item->text() : QString();
  texto.remove(texto.indexOf(u'&'), texto.contains(u'&') ? 1 : 0);
  auto* no = Pai ? new QTreeWidgetItem(Pai, {texto}) : new QTreeWidgetItem(TreeMenus, {texto});
  marca(no, 0);
  const QList<QAction*> filhos = !Item ? QList<QAction*>() : Item->menu() ? Item->menu()->actions() : QList<QAction*>();
  for (QAction* f : filhos) {
    const int c = ComponentTag(f);
    if (c == 0 || c == -1 || f->isSeparator() || f->text() == QLatin1String("-") || !f->isVisible())
      continue;
    AdicionaItem(no, f, Usuario, Coligada);
  }
  if (TQXSFormSecurity* seg = QXSFormSecurity())
    for (TAction* a : seg->ActionList()->ActionsList())
      if (Item && a->Category == QString::number(codigo)) {
        auto* n = new QTreeWidgetItem(no, {a->text()});
        marca(n, a->Tag);
      }
}

void TfdConsultaPermis::Monta(const QString& Usuario, int Coligada, int Codigo)
{
  TreeMenus->clear();
  SetCaption(QStringLiteral("Consulta de Permissão de Menus: ") + Usuario);
  TForm* principal = TUserAutz::FormPrincipal();
  QList<QAction*> topo;
  if (principal)
    for (QMenuBar* b : principal->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
      topo += b->actions();
  // the item of the code: the last one found depth first
  QAction* alvo = nullptr;
  std::function<void(const QList<QAction*>&)> procura = [&](const QList<QAction*>& Itens) {
    for (QAction* a : Itens) {
      if (ComponentTag(a) == Codigo)
        alvo = a;
      if (a->menu())
        procura(a->menu()->actions());
    }
  };
  if (Codigo != 0)
    procura(topo);
  if (alvo) {
    AdicionaItem(nullptr, alvo, Usuario, Coligada);
  } else {
    auto* raiz = new QTreeWidgetItem(TreeMenus, {QXSApplication()->GetApplicationName()});
    raiz->setData(0, kCpCodigo, 0);
    for (QAction* a : topo) {
      const int c = ComponentTag(a);
      if (c == 0 || c == -1 || a->isSeparator() || a->text() == QLatin1String("-") || !a->isVisible())
        continue;
      AdicionaItem(raiz, a, Usuario, Coligada);
    }
  }
  if (QTreeWidgetItem* primeiro = TreeMenus->topLevelItem(0)) {
    primeiro->setExpanded(true);
    TreeMenus->setCurrentItem(primeiro);
  }
}

void TfdConsultaPermis::Mostra(const QString& Usuario, int Coligada, int Codigo)
{
  TfdConsultaPermis f;
  f.Monta(Usuario, Coligada, Codigo);
  f.ShowModal();
}
