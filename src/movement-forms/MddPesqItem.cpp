/*
 * Moves the cursor of a movement's item dataset to one item, found by sequence number or by a
 * product key. LigaPesquisaItem puts the command on the item grid; its action opens a TfdPesqItem
 * and hands Executa the dataset and the movement type's choice of item code. Executa keeps the
 * dataset pointer and preselects the key, then Pesquisa turns the typed value into an IDPRD by
 * query and locates it in that dataset. What the caller gets from a search is the new cursor
 * position.
 */
#include "MddPesqItem.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "MDCacheTMV.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The product query of each key after "Nº Seq.": the typed value goes in as a parameter.
const char* const kPesqItemSQL[] = {
    "SELECT IDPRD FROM TPRD WHERE CODCOLIGADA = :CodColigada AND CODIGOPRD = :Valor",
    "SELECT IDPRD FROM TPRD WHERE CODCOLIGADA = :CodColigada AND NOMEFANTASIA LIKE :Valor",
    "SELECT IDPRD FROM TPRD WHERE CODCOLIGADA = :CodColigada AND DESCRICAO LIKE :Valor",
    "SELECT IDPRD FROM TPRD WHERE CODCOLIGADA = :CodColigada AND NUMNOFABRIC = :Valor",
    "SELECT IDPRD FROM TPRDCODIGO WHERE CODCOLIGADA = :CodColigada AND CODIGO = :Valor",
    "SELECT IDPRD FROM TPRD WHERE CODCOLIGADA = :CodColigada AND CODIGOREDUZIDO = :Valor",
    "SELECT IDPRD FROM TPRDCFO WHERE CODCOLIGADA = :CodColigada AND CODNOFORN = :Valor",
    "SELECT IDPRD FROM TPRD WHERE CODCOLIGADA = :CodColigada AND CODIGOAUXILIAR = :Valor",
};

const QString& PesqItemNaoEncontrado()
{
  static const QString m = QStringLiteral("Item não encontrado!");
  return m;
}

}  // namespace

TfdPesqItem::TfdPesqItem(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdPesqItem"));
  SetCaption(QStringLiteral("Pesquisa Item"));
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  cbPesquisa = new QComboBox(this);
  cbPesquisa->setObjectName(QStringLiteral("cbPesquisa"));
  // The order of these entries is a contract. Entry 0 has its own path in Pesquisa, entries 1 to 8
  // use kPesqItemSQL[0] to [7], and the blank entry 9 searches nothing. Moving or adding one means
  // changing the array and the indices in Executa, cbPesquisaChange and Pesquisa too.
  cbPesquisa->addItems({QStringLiteral("Nº Seq."), QStringLiteral("Código Produto"), QStringLiteral("Nome Fantasia"),
                        QStringLiteral("Descrição"), QStringLiteral("Número no Fabricante"),
                        QStringLiteral("Código EAN"), QStringLiteral("Código Reduzido"),
                        QStringLiteral("Código no Cli./For"), QStringLiteral("Código Auxiliar "), QStringLiteral(" ")});
  edValor = new QLineEdit(this);
  edValor->setObjectName(QStringLiteral("edValor"));
  f->addRow(QStringLiteral("Pesquisar Por:"), cbPesquisa);
  f->addRow(QStringLiteral("Valor:"), edValor);
  v->addLayout(f);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnPesquisa = AddButton(this, b, "btnPesquisa", QStringLiteral("&Pesquisa"));
  btnCancelar = AddButton(this, b, "btnCancelar", QStringLiteral("&Cancelar"));
  btnPesquisa->setDefault(true);
  v->addLayout(b);
  BindModalResult(btnCancelar, mrCancel);
  // the dialog closes after the search, found or not
  connect(btnPesquisa, &QPushButton::clicked, this, [this] {
    // The destructor of fecha sets the result even while an exception from Pesquisa is passing
    // through to RunGuarded.
    RunGuarded([this] {
      struct TFecha {
        TfdPesqItem* F;
        ~TFecha() { F->SetModalResult(mrYes); }
      } fecha{this};
      Pesquisa();
    });
  });
  connect(cbPesquisa, &QComboBox::activated, this, [this](int i) { RunGuarded([this, i] { cbPesquisaChange(i); }); });
}

// The product code mask belongs to entry 1 alone. For another key, or with no parameters at hand,
// the empty string takes away a mask set by an earlier choice.
void TfdPesqItem::cbPesquisaChange(int Indice)
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  edValor->setInputMask(Indice == 1 && par ? par->MascCodProd().trimmed() : QString());
}

// QualCodigoIt "4", for example, preselects entry 5, "Código EAN". An empty or unlisted value such
// as "2" falls back to entry 0, the sequence number. Itens is kept as a plain pointer, so it must
// stay alive while the dialog is in use.
int TfdPesqItem::Executa(TDataSet* Itens, const QString& QualCodigoIt)
{
  FItens = Itens;
  const QString q = QualCodigoIt.trimmed();
  int indice = 0;
  if (q == QLatin1String("0"))
    indice = 1;
  else if (q == QLatin1String("1"))
    indice = 6;
  else if (q == QLatin1String("3"))
    indice = 4;
  else if (q == QLatin1String("4"))
    indice = 5;
  else if (q == QLatin1String("5"))
    indice = 8;
  cbPesquisa->setCurrentIndex(indice);
  return ShowModal();
}

void TfdPesqItem::Pesquisa()
{
  if (!FItens)
    return;
  const int indice = cbPesquisa->currentIndex();
  const QString valor = edValor->text();
  if (indice == 0) {
    bool ok = false;
    const int seq = valor.trimmed().toInt(&ok);
    if (!ok)
      throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(valor));
    // a number no item has leaves the cursor where it was
    if (FItens->Active())
      FItens->Locate(QStringLiteral("NUMEROSEQUENCIAL"), seq);
    return;
  }
  // Keeps indice - 1 inside the array: no selection (-1) and the blank entry 9 both stop here.
  if (indice < 1 || indice > int(std::size(kPesqItemSQL)))
    return;
  // The two LIKE queries match on the beginning of the text: "PAR" goes in as "PAR%". The other
  // keys are compared whole.
  const bool prefixo = indice == 2 || indice == 3;
  const QVariant idPrd = ExecSQLValor(QString::fromLatin1(kPesqItemSQL[indice - 1]),
                                      {CurrentCodColigada(), prefixo ? valor + u'%' : valor}, QVariant());
  if (idPrd.isNull())
    throw Exception(PesqItemNaoEncontrado());
  bool achou = false;
  // A failure to open or to locate ends in the same message as a product that is not among the
  // items.
  try {
    if (!FItens->Active())
      FItens->Open();
    achou = FItens->Locate(QStringLiteral("IDPRD"), idPrd.toInt());
  } catch (const Exception&) {
    achou = false;
  }
  if (!achou)
    throw Exception(PesqItemNaoEncontrado());
}

namespace {

class TPesqItemTecla : public QObject {
public:
  TPesqItemTecla(QAction* Acao, QObject* Pai) : QObject(Pai), FAcao(Acao) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    // Qt sends ShortcutOverride before it fires a shortcut. Accepting it makes the keys arrive as
    // an ordinary KeyPress, and only that one triggers the action, so a press does not run it
    // twice.
    if (Event->type() == QEvent::ShortcutOverride || Event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(Event);
      if (k->key() == Qt::Key_F3 && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        k->accept();
        if (Event->type() == QEvent::KeyPress)
          FAcao->trigger();
        return true;
      }
    }
    return QObject::eventFilter(Watched, Event);
  }

private:
  QAction* FAcao;
};

}  // namespace

void LigaPesquisaItem(TfdMDMovimento* Form)
{
  auto* a = new QAction(QStringLiteral("Pesquisar Item"), Form);
  a->setObjectName(QStringLiteral("mnuPesquisarItem"));
  Form->grdItens->addAction(a);
  // Ctrl+F3 on the grid is the search, ahead of the main window's command of the same keys
  Form->grdItens->installEventFilter(new TPesqItemTecla(a, Form->grdItens));
  QObject::connect(a, &QAction::triggered, Form, [Form] {
    RunGuarded([Form] {
      if (!dmMovimentoI)
        return;
      TfdPesqItem d(Form);
      Form->grdItens->clearSelection();
      QString qual;
      // Without a type, or with the field missing or null, qual stays empty and the dialog starts
      // on the sequence number.
      if (TTMV* t = dmMovimentoI->GetTmv())
        if (const TTMVItem* c = t->ProcuraCampo(QStringLiteral("QUALCODIGOIT")); c && !c->Nulo())
          qual = c->GetAsString();
      d.Executa(dmMovimentoI->TItmMov(), qual);
    });
  });
}
