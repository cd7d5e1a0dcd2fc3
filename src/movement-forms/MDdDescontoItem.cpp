#include "MDdDescontoItem.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QAction>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QRadioButton* DescontoOpcao(QGroupBox* Grupo, const char* Nome, const QString& Texto)
{
  auto* r = new QRadioButton(Texto, Grupo);
  r->setObjectName(QLatin1String(Nome));
  Grupo->layout()->addWidget(r);
  return r;
}

}  // namespace

TfdDescontoItem::TfdDescontoItem(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdDescontoItem"));
  SetCaption(QStringLiteral("Desconto em todos os items"));
  auto* v = new QVBoxLayout(this);
  auto* l = new QLabel(QStringLiteral("Desconto:"), this);
  EdtDesconto = new QLineEdit(this);
  EdtDesconto->setObjectName(QStringLiteral("EdtDesconto"));
  l->setBuddy(EdtDesconto);
  v->addWidget(l);
  v->addWidget(EdtDesconto);
  auto* opcoes = new QGroupBox(QStringLiteral("Opções:"), this);
  new QVBoxLayout(opcoes);
  rbProdutos = DescontoOpcao(opcoes, "rbProdutos", QStringLiteral("Produtos"));
  rbServicos = DescontoOpcao(opcoes, "rbServicos", QStringLiteral("Serviços"));
  rbAmbos = DescontoOpcao(opcoes, "rbAmbos", QStringLiteral("Ambos"));
  rbProdutos->setChecked(true);
  auto* em = new QGroupBox(QStringLiteral("Desconto em:"), this);
  new QVBoxLayout(em);
  rbValor = DescontoOpcao(em, "rbValor", QStringLiteral("Valor"));
  rbPercentual = DescontoOpcao(em, "rbPercentual", QStringLiteral("Percentual"));
  rbValor->setChecked(true);
  auto* h = new QHBoxLayout;
  h->addWidget(opcoes);
  h->addWidget(em);
  v->addLayout(h);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnOK = AddButton(this, b, "btnOK", QStringLiteral("&OK"));
  btnCancelar = AddButton(this, b, "btnCancelar", QStringLiteral("&Cancelar"));
  btnOK->setDefault(true);
  v->addLayout(b);
  BindModalResult(btnCancelar, mrCancel);
  connect(btnOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnOKClick(); }); });
}

void TfdDescontoItem::btnOKClick()
{
  if (EdtDesconto->text().isEmpty()) {
    MessageDlg(QStringLiteral("Digite o valor do desconto."), mtInformation, mbOK);
    EdtDesconto->setFocus();
    return;
  }
  double valor = 0;
  if (rbPercentual->isChecked() && DbConvert::TryStrToFloat(EdtDesconto->text(), valor) && valor > 100) {
    MessageDlg(QStringLiteral("Valor do desconto em % não pode ser superior a 100%."), mtInformation, mbOK);
    EdtDesconto->setFocus();
    return;
  }
  SetModalResult(mrOk);
}

int TfdDescontoItem::Executa(Currency& Desconto, QString& TipoItem, QString& TipoDesconto)
{
  EdtDesconto->setFocus();
  const int r = ShowModal();
  if (!EdtDesconto->text().isEmpty()) {
    double valor = 0;
    if (!DbConvert::TryStrToFloat(EdtDesconto->text(), valor))
      throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(EdtDesconto->text()));
    Desconto = Currency(valor);
    TipoItem = rbServicos->isChecked() ? QStringLiteral("S")
               : rbAmbos->isChecked()  ? QStringLiteral("A")
                                       : QStringLiteral("P");
    TipoDesconto = rbPercentual->isChecked() ? QStringLiteral("P") : QStringLiteral("V");
  }
  return r;
}

void LigaDescontoItens(TfdMDMovimento* Form)
{
  auto* a = new QAction(QStringLiteral("Desconto em todos os Itens"), Form);
  a->setObjectName(QStringLiteral("mnuDescontoItens"));
  Form->grdItens->addAction(a);
  // the grid's entries show as its pop-up menu
  Form->grdItens->setContextMenuPolicy(Qt::ActionsContextMenu);
  if (auto* excluir = Form->findChild<QAction*>(QStringLiteral("acnDelItem")); excluir && excluir->text().isEmpty())
    excluir->setText(QStringLiteral("&Excluir Item"));
  QObject::connect(a, &QAction::triggered, Form, [Form] {
    RunGuarded([Form] {
      if (!dmMovimentoI)
        return;
      if (dmMovimentoI->TMov()->FieldByName(QStringLiteral("STATUS"))->AsString().trimmed() != QLatin1String("A")) {
        MessageDlg(QStringLiteral("Desconto em itens só é permitido para movimentos pendentes."), mtInformation, mbOK);
        return;
      }
      Currency desconto;
      QString item;
      QString tipo;
      TfdDescontoItem d(Form);
      if (d.Executa(desconto, item, tipo) == mrOk) {
        try {
          dmMovimentoI->AplicaDescontoItens(item, tipo, desconto);
        } catch (const EAbort&) {
          throw;
        } catch (const std::exception&) {
          throw Exception(QStringLiteral("Erro ao atribuir desconto a todos os itens."));
        }
      }
      Form->grdItens->viewport()->update();
    });
  });
}
