/*
 * Builds the text of a call to a catalogue function by editing it as a tree. Levels alternate: a
 * function node holds one node per parameter, and a parameter node holds at most one child, either
 * a value or a nested function. Each node carries its TDataInfo as a variant list, and the
 * selected node decides what the combo offers. Applying or clearing changes the tree, after which
 * the shown call is rebuilt from the root. OK leaves the call in CallText, which
 * ExecutaParamFuncFormula hands back after the modal loop.
 */
#include "PLdParamFuncFormula.h"
#include "QXFormula.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeWidget>
#include <algorithm>

namespace {

constexpr int kInfoRole = Qt::UserRole + 1;

QString PalavraParametro(int Tipo)
{
  const QString p = PalavraTipoFormula(Tipo);
  return p.isEmpty() ? QStringLiteral("<DESCONHECIDO>") : u'<' + p + u'>';
}

void GuardaInfo(QTreeWidgetItem* No, const TDataInfo& I)
{
  // Info() reads these entries by index and accepts exactly seven, so a new field of TDataInfo
  // changes the list, the indexes and the count together.
  No->setData(0, kInfoRole,
              QVariantList{I.Tipo, I.Funcao, I.FuncaoDona, I.Parametro, I.TipoParametro, I.Valor, I.Lookup});
}

}  // namespace

TfdParamFuncFormula::TfdParamFuncFormula(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdParamFuncFormula"));
  SetFormID(QStringLiteral("101065"));
  resize(620, 420);
  auto* lay = new QVBoxLayout(this);
  lChamada = new QLabel(this);
  lChamada->setObjectName(QStringLiteral("lChamada"));
  lChamada->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lay->addWidget(lChamada);
  auto* meio = new QHBoxLayout;
  lay->addLayout(meio, 1);
  TreeView = new QTreeWidget(this);
  TreeView->setObjectName(QStringLiteral("TreeView"));
  TreeView->setHeaderHidden(true);
  TreeView->installEventFilter(this);
  meio->addWidget(TreeView, 1);
  Paginas = new QStackedWidget(this);
  Default = new QWidget(Paginas);
  Default->setObjectName(QStringLiteral("Default"));
  PaginaAplicar = new QWidget(Paginas);
  PaginaAplicar->setObjectName(QStringLiteral("PaginaAplicar"));
  auto* pl = new QVBoxLayout(PaginaAplicar);
  pl->addWidget(new QLabel(QStringLiteral("Informe o Valor do Parâmetro"), PaginaAplicar));
  cbValor = new QComboBox(PaginaAplicar);
  cbValor->setObjectName(QStringLiteral("cbValor"));
  cbValor->setEditable(true);
  cbValor->setInsertPolicy(QComboBox::NoInsert);
  pl->addWidget(cbValor);
  lDescricao = new QLabel(PaginaAplicar);
  lDescricao->setObjectName(QStringLiteral("lDescricao"));
  lDescricao->setWordWrap(true);
  pl->addWidget(lDescricao);
  pl->addStretch();
  btnAplicar = new QPushButton(QStringLiteral("&Aplicar"), PaginaAplicar);
  btnAplicar->setObjectName(QStringLiteral("btnAplicar"));
  btnAplicar->setDefault(true);
  pl->addWidget(btnAplicar);
  Paginas->addWidget(Default);
  Paginas->addWidget(PaginaAplicar);
  meio->addWidget(Paginas, 1);
  auto* botoes = new QHBoxLayout;
  lay->addLayout(botoes);
  btnLimpar = new QPushButton(QStringLiteral("&Limpar"), this);
  btnLimpar->setObjectName(QStringLiteral("btnLimpar"));
  btnOK = new QPushButton(QStringLiteral("&OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setToolTip(QStringLiteral("Termina Edição dos Parâmetros"));
  btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  btnCancelar->setToolTip(QStringLiteral("Abandonar esta fórmula"));
  botoes->addWidget(btnLimpar);
  botoes->addStretch();
  botoes->addWidget(btnOK);
  botoes->addWidget(btnCancelar);

  connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] { NodeSelected(); });
  connect(btnAplicar, &QPushButton::clicked, this, Guarded([this] { btnAplicarClick(); }));
  connect(btnLimpar, &QPushButton::clicked, this, Guarded([this] { btnLimparClick(); }));
  // Function entries alone carry a position in the default role. A lookup entry has none and a
  // non-negative index, so neither branch runs and the table description from PreencheValores
  // stays.
  connect(cbValor, &QComboBox::currentIndexChanged, this, [this](int I) {
    const QVariant f = cbValor->itemData(I);
    if (f.isValid() && f.toInt() >= 0 && f.toInt() < FuncoesFormula().Count()) {
      const TDadosFuncao* d = FuncoesFormula().Item(f.toInt());
      lDescricao->setText(QStringLiteral("Função %1\n%2\n%3").arg(d->Nome(), d->Sintaxe(), d->Descricao()));
    } else if (I < 0) {
      lDescricao->clear();
    }
  });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    CallText = MontaChamada();
    if (IsModal())
      SetModalResult(mrOk);
    else
      Close();
  });
  connect(btnCancelar, &QPushButton::clicked, this, [this] {
    CallText.clear();
    if (IsModal())
      SetModalResult(mrCancel);
    else
      Close();
  });
}

TfdParamFuncFormula::~TfdParamFuncFormula() = default;

// A null node, or one without the seven entries, gives the defaults: Tipo 0 with Funcao -1. Tipo 0
// alone therefore does not prove that there is a function node.
TDataInfo TfdParamFuncFormula::Info(QTreeWidgetItem* Node)
{
  TDataInfo i;
  const QVariantList v = Node ? Node->data(0, kInfoRole).toList() : QVariantList();
  if (v.size() == 7) {
    i.Tipo = quint8(v[0].toInt());
    i.Funcao = v[1].toInt();
    i.FuncaoDona = v[2].toInt();
    i.Parametro = v[3].toInt();
    i.TipoParametro = v[4].toInt();
    i.Valor = v[5].toString();
    i.Lookup = v[6].toBool();
  }
  return i;
}

// Adds the function with one empty child per parameter, in catalogue order; Chamada relies on that
// order to place the arguments. Two parameters give "Parâmetro 1" and "Parâmetro 2", stored as
// Parametro 0 and 1. A null Parent makes it the root.
QTreeWidgetItem* TfdParamFuncFormula::NoFuncao(QTreeWidgetItem* Parent, int Funcao, int Dono)
{
  const TDadosFuncao* f = FuncoesFormula().Item(Funcao);
  auto* no = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(TreeView);
  no->setText(0, QStringLiteral("Função: %1").arg(f->Sintaxe()));
  TDataInfo i;
  i.Tipo = 0;
  i.Funcao = Funcao;
  i.FuncaoDona = Dono;
  GuardaInfo(no, i);
  try {
    for (int p = 0; p < f->NumParametros(); ++p) {
      const TDadosParametro* dp = f->Parametro(p);
      auto* par = new QTreeWidgetItem(no);
      par->setText(0, QStringLiteral("Parâmetro %1: %2").arg(p + 1).arg(PalavraParametro(dp->Tipo())));
      TDataInfo ip;
      ip.Tipo = 1;
      ip.FuncaoDona = Funcao;
      ip.Parametro = p;
      ip.TipoParametro = dp->Tipo();
      ip.Lookup = dp->Lookup();
      GuardaInfo(par, ip);
    }
  } catch (const Exception& e) {
    ShowMessage(QStringLiteral("Erro ao Adicionar Parâmetros na Árvore \r%1").arg(e.Message()));
  }
  no->setExpanded(true);
  return no;
}

void TfdParamFuncFormula::Prepara(int Funcao, const QString& TituloFormula)
{
  TreeView->clear();
  QTreeWidgetItem* raiz = NoFuncao(nullptr, Funcao, -1);
  SetCaption(QStringLiteral("Parâmetros da função <FUNC> (fórmula <FORM>)")
                 .replace(QStringLiteral("<FUNC>"), FuncoesFormula().Nome(Funcao))
                 .replace(QStringLiteral("<FORM>"), TituloFormula));
  // Making the root current runs NodeSelected, which finds no parameter at or above it and shows
  // the Default page.
  TreeView->setCurrentItem(raiz);
  lChamada->setText(MontaChamada());
}

// Recursive, each call starting with a space. With 'x' in the first parameter of F and G, which
// takes none, in the second, the pieces " F", " (", "'x'", " , ", " G" and ")" give " F ('x' ,
// G)". A function without parameters gets no parentheses.
QString TfdParamFuncFormula::Chamada(QTreeWidgetItem* NoDaFuncao) const
{
  const TDataInfo i = Info(NoDaFuncao);
  const TDadosFuncao* f = FuncoesFormula().Item(i.Funcao);
  QString s = u' ' + f->Nome();
  if (f->NumParametros() == 0)
    return s;
  s += QStringLiteral(" (");
  for (int k = 0; k < NoDaFuncao->childCount(); ++k) {
    if (k > 0)
      s += QStringLiteral(" , ");
    QTreeWidgetItem* par = NoDaFuncao->child(k);
    // An unfilled parameter writes nothing, but its separator is already in, so later arguments
    // keep their positions.
    if (par->childCount() == 0)
      continue;
    QTreeWidgetItem* valor = par->child(0);
    const TDataInfo iv = Info(valor);
    if (iv.Tipo == 0) {
      s += Chamada(valor);
    } else {
      const int tipo = Info(par).TipoParametro;
      s += tipo == tpString || tipo == tpData ? u'\'' + iv.Valor + u'\'' : iv.Valor;
    }
  }
  return s + u')';
}

// An empty tree gives an empty text. So does a failure, after its message, so callers that refresh
// the label need no handling of their own.
QString TfdParamFuncFormula::MontaChamada() const
{
  try {
    return TreeView->topLevelItemCount() > 0 ? Chamada(TreeView->topLevelItem(0)) : QString();
  } catch (const Exception& e) {
    ShowMessage(QStringLiteral("Erro ao Montar Fórmula\r%1").arg(e.Message()));
    return QString();
  }
}

// The walk starts at the node itself, so inside a nested function its own parameter is found
// before the outer one that holds the function. Null means that the root is selected or nothing
// is.
QTreeWidgetItem* TfdParamFuncFormula::ParametroSelecionado() const
{
  // the parameter of the selected node (itself, its value or its nested function)
  for (QTreeWidgetItem* n = TreeView->currentItem(); n; n = n->parent())
    if (Info(n).Tipo == 1)
      return n;
  return nullptr;
}

void TfdParamFuncFormula::NodeSelected()
{
  QTreeWidgetItem* par = ParametroSelecionado();
  if (!par) {
    Paginas->setCurrentWidget(Default);
    btnLimpar->setEnabled(false);
    return;
  }
  Paginas->setCurrentWidget(PaginaAplicar);
  btnLimpar->setEnabled(par->childCount() > 0);
  PreencheValores(Info(par));
  if (par->childCount() > 0) {
    const TDataInfo v = Info(par->child(0));
    const QString atual = v.Tipo == 0 ? FuncoesFormula().Nome(v.Funcao) : v.Valor;
    // A function is found by its catalogue position and a lookup value by its key. A value typed
    // by hand matches no entry and goes back into the edit as text.
    const int k = v.Tipo == 0 ? cbValor->findData(v.Funcao) : cbValor->findData(atual, Qt::UserRole + 2);
    if (k >= 0)
      cbValor->setCurrentIndex(k);
    else
      cbValor->setEditText(atual);
  } else {
    cbValor->setEditText(QString());
  }
}

void TfdParamFuncFormula::PreencheValores(const TDataInfo& Parametro)
{
  cbValor->clear();
  lDescricao->clear();
  try {
    if (!Parametro.Lookup) {
      const TFuncoesFormula& c = FuncoesFormula();
      // Functions whose result type is that of the parameter, or is undefined, are offered. The
      // list is sorted by name, so the combo row says nothing of the catalogue position, which
      // travels as item data.
      QList<int> lista;
      for (int i = 0; i < c.Count(); ++i)
        if (c.CodigoResultado(i) == Parametro.TipoParametro || c.CodigoResultado(i) == tpIndefinido)
          lista << i;
      std::sort(lista.begin(), lista.end(), [&c](int A, int B) { return c.Nome(A) < c.Nome(B); });
      for (int i : lista)
        cbValor->addItem(c.Nome(i), i);
      // Qt makes the first item added to an empty combo current; without this the first function
      // would look chosen.
      cbValor->setCurrentIndex(-1);
      return;
    }
    const TDadosParametro* dp = FuncoesFormula().Item(Parametro.FuncaoDona)->Parametro(Parametro.Parametro);
    QString sql = QStringLiteral("SELECT * FROM ") + dp->TabelaLookup();
    const QString filtro = dp->Filtro() ? dp->Filtro()() : QString();
    QVariantList valores;
    // Opened without rows, only to learn whether the table has a CODCOLIGADA column. The
    // parameter's own filter, when it gives one, replaces the restriction to the current company
    // instead of adding to it.
    std::unique_ptr<TQXSQuery> teste = OpenSQLQuery(sql + QStringLiteral(" WHERE 0 = 1"), {});
    if (!filtro.isEmpty()) {
      sql += QStringLiteral(" WHERE ") + filtro;
    } else if (teste->FindField(QStringLiteral("CODCOLIGADA"))) {
      sql += QStringLiteral(" WHERE CODCOLIGADA = :1");
      valores << ColigadaAtual.CodColigada;
    }
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(sql, valores);
    for (q->First(); !q->Eof(); q->Next()) {
      QStringList exibe;
      for (const QString& c : dp->CamposExibicao())
        exibe << q->FieldByName(c)->AsString();
      const QString chave = q->FieldByName(dp->CampoChave())->AsString();
      cbValor->addItem(exibe.join(QStringLiteral(" - ")));
      // The entry shows the display fields, such as "10 - Abc" for values 10 and Abc, so the key
      // that goes into the call has a role of its own.
      cbValor->setItemData(cbValor->count() - 1, chave, Qt::UserRole + 2);
    }
    cbValor->setCurrentIndex(-1);
    lDescricao->setText(QStringLiteral("Tabela: %1\nCampo chave: %2").arg(dp->TabelaLookup(), dp->CampoChave()));
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    ShowMessage(QStringLiteral("Erro ao preencher lista c/ valores possíveis p/ este parâmetro.\r%1").arg(e.Message()));
    throw;
  }
}

void TfdParamFuncFormula::btnAplicarClick()
{
  QTreeWidgetItem* par = ParametroSelecionado();
  if (!par)
    return;
  try {
    // Keeps the limit of one child per parameter, on which Chamada and NodeSelected depend by
    // reading child 0.
    while (par->childCount() > 0)
      delete par->takeChild(0);
    const TDataInfo ip = Info(par);
    const int k = cbValor->currentIndex();
    // The index can outlive an edit of the text. With "ABC" picked and changed to "ABC + 1" the
    // texts differ, so the input is stored as a typed value and not as the function ABC.
    const bool escolhido = k >= 0 && cbValor->itemText(k) == cbValor->currentText();
    if (escolhido && !ip.Lookup && cbValor->itemData(k).isValid()) {
      NoFuncao(par, cbValor->itemData(k).toInt(), ip.FuncaoDona);
    } else {
      TDataInfo iv;
      iv.Tipo = 2;
      iv.FuncaoDona = ip.FuncaoDona;
      iv.Parametro = ip.Parametro;
      iv.TipoParametro = ip.TipoParametro;
      iv.Valor = escolhido && ip.Lookup ? cbValor->itemData(k, Qt::UserRole + 2).toString() : cbValor->currentText();
      auto* no = new QTreeWidgetItem(par);
      no->setText(0, iv.Valor);
      GuardaInfo(no, iv);
    }
    par->setExpanded(true);
  } catch (const Exception& e) {
    ShowMessage(QStringLiteral("Erro ao adicionar o valor informado para este parâmetro.\r%1").arg(e.Message()));
    throw;
  }
  btnLimpar->setEnabled(true);
  lChamada->setText(MontaChamada());
}

void TfdParamFuncFormula::btnLimparClick()
{
  QTreeWidgetItem* par = ParametroSelecionado();
  if (!par)
    return;
  while (par->childCount() > 0)
    delete par->takeChild(0);
  // The removed child may have been the current node. When par already was current no signal
  // comes, hence the button is disabled here too.
  TreeView->setCurrentItem(par);
  btnLimpar->setEnabled(false);
  lChamada->setText(MontaChamada());
}

bool TfdParamFuncFormula::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == TreeView && Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    if (k->key() == Qt::Key_Delete && btnLimpar->isEnabled()) {
      btnLimpar->click();
      return true;
    }
    const QString t = k->text();
    // Typing on the tree goes straight to the value: the event is consumed, so the character is
    // put into the edit by hand. "*" and "-" stay with the tree, where Qt expands and collapses
    // with them.
    if (Paginas->currentWidget() == PaginaAplicar && !t.isEmpty() && t[0].isPrint() && t != QStringLiteral("*") &&
        t != QStringLiteral("-")) {
      cbValor->setFocus();
      cbValor->lineEdit()->insert(t);
      return true;
    }
  }
  return TfQXSChild::eventFilter(Watched, Event);
}

// The modal result is not needed: CallText is still empty on any exit other than OK. The text is
// copied out before the form is destroyed.
QString ExecutaParamFuncFormula(int Funcao, const QString& TituloFormula, QWidget* Owner)
{
  std::unique_ptr<TfdParamFuncFormula> f(CreateForm<TfdParamFuncFormula>(Owner));
  f->Prepara(Funcao, TituloFormula);
  f->ShowModal();
  return f->CallText;
}
