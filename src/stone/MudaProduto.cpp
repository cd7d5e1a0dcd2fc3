/*
 * Gives all lots in the lot module's selection a new product. Showing the dialog fills the product
 * list; applying copies the selected lot ids, tests every one of them, and only then starts
 * writing, lot after lot. Because the tests come before the first write, one refused lot stops the
 * run with nothing changed, and the message names all refused lots together. The log row and both
 * updates of a lot share one transaction with those of the other lots.
 */
#include "MudaProduto.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "mLotesCustom.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TfMudaProduto::TfMudaProduto(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fMudaProduto"));
  SetCaption(QStringLiteral("Troca de Produto"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* l = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Selecione o produto a ser aplicado nos lotes :"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  l->addWidget(Label1);
  cbProduto = new QComboBox(this);
  cbProduto->setObjectName(QStringLiteral("cbProduto"));
  cbProduto->setMaxVisibleItems(15);
  cbProduto->setMinimumWidth(420);
  l->addWidget(cbProduto);
  l->addStretch(1);
  auto* b = new QHBoxLayout;
  b->addStretch(1);
  btnAplicar = AddButton(this, b, "btnAplicar", QStringLiteral("Aplicar"));
  btnFechar = AddButton(this, b, "btnFechar", QStringLiteral("Fechar"));
  l->addLayout(b);
  connect(btnAplicar, &QPushButton::clicked, this, Guarded([this] { btnAplicarClick(); }));
  BindModalResult(btnFechar, mrCancel);
  resize(460, 140);
}

TfMudaProduto::~TfMudaProduto() = default;

// The list is read again at each show. It is cleared first, otherwise a second show would list the
// products twice.
void TfMudaProduto::showEvent(QShowEvent* Event)
{
  TForm::showEvent(Event);
  RunGuarded([this] {
    cbProduto->clear();
    ForEachSQLRecord(QStringLiteral("SELECT  IDPRD,CODIGOPRD, NOMEFANTASIA FROM TPRD(NOLOCK) WHERE (CODCOLIGADA=:A OR "
                                    "CODCOLIGADA=0) AND ULTIMONIVEL=1 AND (NOMEFANTASIA LIKE 'CHAPA%' OR NOMEFANTASIA "
                                    "LIKE 'BLOCO%') ORDER BY NOMEFANTASIA"),
                     {CurrentCodColigada()}, [this](TDataSet* D) {
                       // The user sees name and code, while the item data carries IDPRD, the value
                       // btnAplicarClick writes to the lots.
                       cbProduto->addItem(D->Fields(2)->AsString() + QStringLiteral("  (") + D->Fields(1)->AsString() +
                                              u')',
                                          D->Fields(0)->AsInteger());
                     });
    // No product is preselected; index -1 is what btnAplicarClick tests for.
    cbProduto->setCurrentIndex(-1);
  });
}

void TfMudaProduto::btnAplicarClick()
{
  // Cancelling, or confirming with no product chosen, returns quietly and leaves the dialog open.
  if (Application->MessageBox(QStringLiteral("Confirma a alteração do produto para estes lotes ?"),
                              QStringLiteral("Aviso"), MB_OKCANCEL | MB_ICONWARNING) != IDOK ||
      cbProduto->currentIndex() < 0)
    return;
  if (!dmLotesCustom)
    throw Exception(QStringLiteral("Módulo de lotes não disponível."));
  const int novo = cbProduto->currentData().toInt();
  const int coligada = CurrentCodColigada();
  QList<int> lotes;
  // The ids are copied out first, so the later loops do not depend on the cursor of the shared
  // selection.
  TClientDataSet* s = dmLotesCustom->cdsSelecao;
  for (s->First(); !s->Eof(); s->Next())
    lotes << s->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();

  // a lot in stock or in a movement keeps its product: balances and items stay with it
  QStringList recusados;
  // This loop only reads and collects refusals, so that the user gets the complete list in one
  // message.
  for (int lote : lotes) {
    const QVariantList chave{coligada, lote};
    const QString nome =
        ExecSQLValor(QStringLiteral("SELECT RGLOTE FROM ZLOTEPRDCOMPL(NOLOCK) WHERE CODCOLIGADA=:A AND IDLOTE=:B"),
                     chave, QString())
            .toString();
    // A lot without an RGLOTE is named by its id.
    const QString rotulo = (nome.isEmpty() ? QString::number(lote) : nome);
    // The stock test comes first and the item test is its else branch, so a lot failing both is
    // listed once, with the stock reason.
    if (ExistsSQL(QStringLiteral("SELECT 1 FROM TLOTEPRDLOC(NOLOCK) WHERE CODCOLIGADA=:A AND IDLOTE=:B AND "
                                 "SALDOFISICO2 <> 0"),
                  chave))
      recusados << QStringLiteral("Lote ") + rotulo + QStringLiteral(": possui saldo em estoque.");
    else if (ExistsSQL(QStringLiteral("SELECT 1 FROM TITMLOTEPRD(NOLOCK) WHERE CODCOLIGADA=:A AND IDLOTE=:B"), chave))
      recusados << QStringLiteral("Lote ") + rotulo + QStringLiteral(": está em itens de movimentos.");
  }
  if (!recusados.isEmpty())
    throw Exception(QStringLiteral("O produto não foi alterado.\r\n") + recusados.join(QStringLiteral("\r\n")));

  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // Inside a transaction the caller already opened, this code neither commits nor rolls back; the
  // exception rethrown below leaves that decision to the caller.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    const QString usuario = QXSApplication()->GetCodUsuario();
    for (int lote : lotes) {
      const QVariantList chave{lote, coligada};
      // The old product has to be read before the updates below, since the log row stores it
      // beside the new one.
      const int antigo =
          ExecSQLValor(QStringLiteral("select idprd from tloteprd(nolock) where idlote=:idlote and codcoligada=:col"),
                       chave, 0)
              .toInt();
      const int id = QXSAutoInc()->NextValueFor(coligada, QStringLiteral("Z"), QStringLiteral("IDLOG"));
      // The INSERT names no columns, so the values must stay in the table's column order.
      ExecSQLCommand(QStringLiteral("INSERT INTO ZLOGLOTEPRD VALUES(:coligada, :id, :lote, :usuario, :datahora,null,"
                                    "'TLOTEPRD','TROCA PRODUTO',:IDPRDANTIGO,:NOVOIDPRD)"),
                     {coligada, id, lote, usuario, QDateTime::currentDateTime(), QString::number(antigo),
                      QString::number(novo)});
      ExecSQLCommand(QStringLiteral(
                         "UPDATE TLOTEPRD SET IDPRD=:IDPRD WHERE IDLOTE=:IDLOTE AND CODCOLIGADA=:CODCOLIGADA"),
                     {novo, lote, coligada});
      // IDPRD is held in both tables; changing just one would leave the lot with two different
      // products.
      ExecSQLCommand(QStringLiteral(
                         "UPDATE ZLOTEPRDCOMPL SET IDPRD=:IDPRD WHERE IDLOTE=:IDLOTE AND CODCOLIGADA=:CODCOLIGADA"),
                     {novo, lote, coligada});
    }
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria)
      db->Rollback();
    throw;
  }
  ShowMessage(QStringLiteral("Processo finalizado !"));
  SetModalResult(mrOk);
  Close();
}

void RegistraMudaProduto()
{
  RegisterMenuTarget(QStringLiteral("TfMudaProduto"), [] {
    TfMudaProduto f(QApplication::activeWindow());
    f.ShowModal();
  });
}
