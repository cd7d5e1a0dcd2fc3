/*
 * Shows the users in a checkable list and gives those checked the movement-type rights of one
 * source user. Executa keeps the source, fills the list and runs the dialog; the OK click gathers
 * the checked codes, asks for confirmation, calls Copia and closes the dialog only once that has
 * returned. Copia can also be called without the dialog, and updates or inserts one TUSRTMV row
 * per type and destination inside a single transaction.
 */
#include "MDdCopiaAcessoMov.h"
#include "MDdmSecurity.h"
#include "MDuMensagens.h"
#include "PLmPlenorb.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

TfdCopiaAcessoMov::TfdCopiaAcessoMov(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdCopiaAcessoMov"));
  SetCaption(QStringLiteral("Copiar  Acesso a Movimentos entre Usuários"));
  resize(420, 440);
  auto* lay = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Selecione os Usuários destino: "), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  lay->addWidget(Label1);
  eUsuarios = new QListWidget(this);
  eUsuarios->setObjectName(QStringLiteral("eUsuarios"));
  eUsuarios->setContextMenuPolicy(Qt::CustomContextMenu);
  lay->addWidget(eUsuarios, 1);
  PopupOpcoes = new QMenu(this);
  PopupOpcoes->setObjectName(QStringLiteral("PopupOpcoes"));
  mnuMarcarTodos = PopupOpcoes->addAction(QStringLiteral("Marcar todos"));
  mnuDesmarcarTodos = PopupOpcoes->addAction(QStringLiteral("Desmarcar todos"));
  mnuOrdenarPorNome = PopupOpcoes->addAction(QStringLiteral("Ordenar Relação de usuários por nome"));
  mnuOrdenarPorNome->setCheckable(true);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOK = AddButton(this, botoes, "btnOK", QStringLiteral("&OK"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("&Cancelar"));
  lay->addLayout(botoes);
  // Cancel closes the dialog by itself. OK has no result bound, because btnOKClick must be able to
  // leave the dialog open after a refusal or an error.
  BindModalResult(btnCancelar, mrCancel);
  // The point arrives in the coordinates of the list's viewport, so it is mapped from there and
  // not from the list widget.
  connect(eUsuarios, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& P) { PopupOpcoes->popup(eUsuarios->viewport()->mapToGlobal(P)); });
  connect(mnuMarcarTodos, &QAction::triggered, this, Guarded([this] { Marca(true); }));
  connect(mnuDesmarcarTodos, &QAction::triggered, this, Guarded([this] { Marca(false); }));
  // Qt toggles a checkable action before it emits triggered, so isChecked already gives the new
  // order.
  connect(mnuOrdenarPorNome, &QAction::triggered, this, Guarded([this] { Preenche(mnuOrdenarPorNome->isChecked()); }));
  SetControlOnClick(btnOK, [this] { btnOKClick(); });
}

TfdCopiaAcessoMov::~TfdCopiaAcessoMov() = default;

bool TfdCopiaAcessoMov::Executa(const QString& Origem)
{
  FOrigem = Origem;
  // The list is read again at each run, in the order last chosen in the menu and with no user
  // checked.
  Preenche(mnuOrdenarPorNome->isChecked());
  return ShowModal() == mrOk;
}

void TfdCopiaAcessoMov::Preenche(bool PorNome)
{
  eUsuarios->clear();
  ForEachSQLRecord(PorNome ? QStringLiteral("SELECT CODUSUARIO, NOME FROM GUSUARIO ORDER BY NOME")
                           : QStringLiteral("SELECT CODUSUARIO, NOME FROM GUSUARIO ORDER BY CODUSUARIO"),
                   {}, [this](TDataSet* D) {
                     const QString codigo = D->Fields(0)->AsString();
                     // Passing the list as parent adds the item to it and gives it the ownership;
                     // clear deletes the items.
                     auto* item = new QListWidgetItem(QStringLiteral("%1 - %2").arg(codigo, D->Fields(1)->AsString()),
                                                      eUsuarios);
                     // The code is kept apart from the visible "code - name" text, so Destinos
                     // need not cut it out of a caption.
                     item->setData(Qt::UserRole, codigo);
                     item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                     // Qt draws the check box only for an item that has a check state, so the
                     // initial Unchecked is needed.
                     item->setCheckState(Qt::Unchecked);
                   });
}

void TfdCopiaAcessoMov::Marca(bool Marcar)
{
  for (int i = 0; i < eUsuarios->count(); ++i)
    eUsuarios->item(i)->setCheckState(Marcar ? Qt::Checked : Qt::Unchecked);
}

QStringList TfdCopiaAcessoMov::Destinos() const
{
  // The codes come from the item data, without surrounding blanks and in the order shown. The
  // source user is not left out; if checked, it gets its own values written back.
  QStringList r;
  for (int i = 0; i < eUsuarios->count(); ++i)
    if (eUsuarios->item(i)->checkState() == Qt::Checked)
      r << eUsuarios->item(i)->data(Qt::UserRole).toString().trimmed();
  return r;
}

void TfdCopiaAcessoMov::btnOKClick()
{
  const QStringList destinos = Destinos();
  if (destinos.isEmpty())
    throw Exception(QStringLiteral("Selecione pelo menos UM usuario de destino"));
  // An answer other than yes returns to the dialog with the checks intact.
  if (ConfirmaMensagem(QStringLiteral("Confirma a cópia do(s) Acessos(s) a Movimento(s)?")) != mrYes)
    return;
  Copia(FOrigem, destinos);
  SetModalResult(mrOk);
}

void TfdCopiaAcessoMov::Copia(const QString& Origem, const QStringList& Destinos)
{
  const QString erro = QStringLiteral("Erro ao realizar manutenção. Favor verificar\r\r");
  TDatabase* db = BancoSeguranca();
  // a copy inside someone else's transaction could be undone after reporting success
  if (db->InTransaction())
    throw Exception(erro + QStringLiteral("Há uma transação em andamento no banco de dados; nada foi copiado."));
  const int coligada = CurrentCodColigada();
  // This one list builds both statements and picks the values from the source rows, which keeps
  // columns and values in step.
  const QStringList colunas = TdmMdSecurity::ColunasCopia();
  QStringList sets, marcas;
  for (int i = 0; i < colunas.size(); ++i) {
    // The two statements number their parameters differently. With columns A and B the update has
    // A = :1, B = :2 and the key in :3 to :5, while the insert has the key in :1 to :3 and the
    // values in :4 and :5. The value lists further down follow these orders.
    sets << QStringLiteral("%1 = :%2").arg(colunas.at(i)).arg(i + 1);
    marcas << QStringLiteral(":%1").arg(i + 4);
  }
  const int n = colunas.size();
  const QString atualiza = QStringLiteral(
                               "UPDATE TUSRTMV SET %1 WHERE CODUSUARIO = :%2 AND CODCOLIGADA = :%3 AND "
                               "CODTMV = :%4")
                               .arg(sets.join(QStringLiteral(", ")))
                               .arg(n + 1)
                               .arg(n + 2)
                               .arg(n + 3);
  const QString insere =
      QStringLiteral("INSERT INTO TUSRTMV (CODUSUARIO, CODCOLIGADA, CODTMV, %1) VALUES (:1, :2, :3, %2)")
          .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
  try {
    EmTransacao(db, [&] {
      // The source rows are read to the end before the first write, since the writes go to the
      // same table. A source without rows changes nothing and is not an error.
      QList<QPair<QString, QVariantList>> fonte;
      ForEachSQLRecordDB(db, QStringLiteral("SELECT * FROM TUSRTMV WHERE CODCOLIGADA = :1 AND CODUSUARIO = :2"),
                         {coligada, Origem}, [&](TDataSet* D) {
                           QVariantList v;
                           for (const QString& c : colunas)
                             v << D->FieldByName(c)->Value();
                           fonte << qMakePair(D->FieldByName(QStringLiteral("CODTMV"))->AsString(), v);
                         });
      // Three types and two destinations make six checks, each followed by one write. The values
      // are copied for the update because the same source row serves the next destination.
      for (const auto& [tipo, valores] : fonte)
        for (const QString& destino : Destinos) {
          if (ExistsSQLDB(db,
                          QStringLiteral("SELECT CODUSUARIO FROM TUSRTMV WHERE CODCOLIGADA = :1 AND CODUSUARIO = :2 "
                                         "AND CODTMV = :3"),
                          {coligada, destino, tipo}))
            ExecSQLCommandDB(db, atualiza, QVariantList(valores) << destino << coligada << tipo);
          else
            ExecSQLCommandDB(db, insere, QVariantList{destino, coligada, tipo} + valores);
        }
    });
  } catch (const EAbort&) {
    // Passed on as it is and caught before the general handler, which would put the error text in
    // front of it.
    throw;
  } catch (const Exception& e) {
    // The message gets the dialog's heading and goes up as a plain Exception, so the original type
    // is lost to the caller.
    throw Exception(erro + e.Message());
  }
}
