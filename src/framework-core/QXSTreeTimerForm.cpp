#include "QXSTreeTimer.h"
#include "core/Exception.h"
#include "os/OsInfo.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTime>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace {

const QString kFiltroIni = QStringLiteral("Marcação (*.ini)");
const QString kFiltroTexto = QStringLiteral("Arquivo Texto (*.txt)");

// A number of the list; 0 for a text that is not one.
double Numero(const QString& Texto)
{
  bool ok = false;
  const double v = Texto.trimmed().toDouble(&ok);
  return ok ? v : 0;
}

}  // namespace

std::function<QString(QWidget*, const QString&)> TFrmTreeTimer::SaveFileDialog = [](QWidget* Parent,
                                                                                    const QString& Title) {
  return QFileDialog::getSaveFileName(Parent, Title, QString(), Title.contains(u".INI") ? kFiltroIni : kFiltroTexto);
};

std::function<QString(QWidget*, const QString&)> TFrmTreeTimer::OpenFileDialog = [](QWidget* Parent,
                                                                                    const QString& Title) {
  return QFileDialog::getOpenFileName(Parent, Title, QString(), kFiltroIni);
};

std::function<bool(QWidget*, QFont&)> TFrmTreeTimer::FontDialog = [](QWidget* Parent, QFont& Font) {
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, Font, Parent);
  if (ok)
    Font = f;
  return ok;
};

TFrmTreeTimer::TFrmTreeTimer(TTreeTimer* Timer, QWidget* Owner) : TForm(Owner), FTimer(Timer)
{
  setObjectName(QStringLiteral("FrmTreeTimer"));
  SetCaption(QStringLiteral("Cronômetro"));
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName(QStringLiteral("ToolBar"));
  auto botao = [this](QAction*& A, const char* Nome, const char* Texto, const char* Dica, bool Marcavel,
                      std::function<void()> Faz) {
    A = ToolBar->addAction(QString::fromUtf8(Texto));
    A->setObjectName(QString::fromLatin1(Nome));
    A->setToolTip(QString::fromUtf8(Dica));
    A->setStatusTip(QString::fromUtf8(Dica));
    A->setCheckable(Marcavel);
    if (Faz)
      connect(A, &QAction::triggered, this, Guarded(std::move(Faz)));
  };
  botao(acnFonte, "acnFonte", "Fonte", "Trocar fonte do List View", false, [this] { TrocarFonte(); });
  botao(acnIdentar, "acnIdentar", "Identar", "Identar ListView", true, [this] { ListNode(TreeView->currentItem()); });
  botao(acnFolhas, "acnFolhas", "Folhas", "Mostrar somente itens \"folha\"", true,
        [this] { ListNode(TreeView->currentItem()); });
  ToolBar->addSeparator();
  botao(acnRelatorioAntigo, "acnRelatorioAntigo", "Relatório antigo", "Relatório antigo", false,
        [this] { RelatorioAntigo(); });
  botao(acnRelatorio, "acnRelatorio", "Relatório", "Gerar relatório", false, [this] { GerarRelatorio(); });
  ToolBar->addSeparator();
  botao(acnSalvar, "acnSalvar", "Salvar", "Salvar marcação (.INI)", false, [this] { SalvarMarcacao(); });
  botao(acnAbrir, "acnAbrir", "Abrir", "Abre marcação (.INI)", false, [this] { AbrirMarcacao(); });
  botao(acnDiferenca, "acnDiferenca", "Diferença", "Dif. entre marcações", false, nullptr);
  acnAbrir->setEnabled(false);
  acnDiferenca->setEnabled(false);
  lay->addWidget(ToolBar);

  auto* split = new QSplitter(Qt::Horizontal, this);
  TreeView = new QTreeWidget(split);
  TreeView->setObjectName(QStringLiteral("TreeView"));
  TreeView->setHeaderHidden(true);
  ListView = new QTreeWidget(split);
  ListView->setObjectName(QStringLiteral("ListView"));
  ListView->setRootIsDecorated(false);
  ListView->setUniformRowHeights(true);
  ListView->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Nivel"), QStringLiteral("Marcador"),
                             QStringLiteral("(%)"), QStringLiteral("Tempo"), QStringLiteral("Segs."),
                             QStringLiteral("Mins."), QStringLiteral("Calls"), QStringLiteral("MemLeak")});
  ListView->header()->setSectionsClickable(true);
  const int larguras[] = {36, 42, 220, 50, 70, 70, 70, 50, 80};
  for (int c = 0; c < 9; ++c)
    ListView->setColumnWidth(c, larguras[c]);
  split->addWidget(TreeView);
  split->addWidget(ListView);
  split->setStretchFactor(1, 3);
  split->setSizes({200, 700});
  lay->addWidget(split, 1);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  lay->addWidget(StatusBar);

  connect(TreeView, &QTreeWidget::currentItemChanged, this, Guarded([this] { ListNode(TreeView->currentItem()); }));
  connect(ListView->header(), &QHeaderView::sectionClicked, this,
          [this](int Column) { RunGuarded([&] { SortBy(Column); }); });
  resize(900, 420);
  FTimer->Window = this;
  FTimer->OnChange = [this] { Rebuild(); };
  Rebuild();
}

TFrmTreeTimer::~TFrmTreeTimer()
{
  if (FTimer->Window == this) {
    FTimer->OnChange = nullptr;
    FTimer->Window = nullptr;
  }
}

void TFrmTreeTimer::Rebuild()
{
  TreeView->clear();
  ListView->clear();
  FNodes.clear();
  std::function<void(TTimerNode*, QTreeWidgetItem*)> add = [&](TTimerNode* N, QTreeWidgetItem* Parent) {
    auto* it = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(TreeView);
    it->setText(0, N->Name);
    FNodes.insert(it, N);
    for (TTimerNode* c : N->Children)
      add(c, it);
  };
  if (FTimer->Root())
    add(FTimer->Root(), nullptr);
  TreeView->expandAll();
  if (TreeView->topLevelItemCount() > 0)
    TreeView->setCurrentItem(TreeView->topLevelItem(0));
  if (!FTimer->Title.isEmpty())
    SetCaption(QStringLiteral("Cronômetro") + QStringLiteral(" - ") + FTimer->Title);
}

void TFrmTreeTimer::ListNode(QTreeWidgetItem* Item)
{
  ListView->clear();
  TTimerNode* node = FNodes.value(Item);
  if (!node)
    return;
  QList<TTimerNode*> nodes;
  if (!node->Parent)
    nodes = FTimer->Nodes(node);
  else
    nodes << node << node->Children;
  int numero = 0;
  for (TTimerNode* n : nodes) {
    if (acnFolhas->isChecked() && !n->Children.isEmpty())
      continue;
    auto* it = new QTreeWidgetItem(ListView);
    const QString nome = acnIdentar->isChecked() ? QString(2 * (n->Level - 1) + 1, u' ') + n->Name : n->Name;
    it->setText(colNumero, QString::asprintf("%2.2d", ++numero));
    it->setText(colNivel, QString::asprintf("%2.2d", n->Level));
    it->setText(colMarcador, nome);
    it->setText(colPercentual, QString::number(n->Info.Percent, 'f', 1));
    it->setText(colTempo, FormatTimerTime(n->Info.Total));
    it->setText(colSegs, FormatTimerFigure(n->Info.Seconds()));
    it->setText(colMins, FormatTimerFigure(n->Info.Minutes()));
    it->setText(colCalls, QString::number(n->Info.Calls));
    it->setText(colMemLeak, QString::number(n->Info.Memory));
    for (int c : {colNumero, colNivel, colPercentual, colTempo, colSegs, colMins, colCalls, colMemLeak})
      it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  StatusBar->showMessage(QStringLiteral("%1 - %2 item(s)").arg(node->Name).arg(ListView->topLevelItemCount()));
}

void TFrmTreeTimer::SortBy(int Column)
{
  QList<QTreeWidgetItem*> itens;
  while (ListView->topLevelItemCount() > 0)
    itens << ListView->takeTopLevelItem(0);
  auto menor = [Column](QTreeWidgetItem* A, QTreeWidgetItem* B) {
    const QString a = A->text(Column), b = B->text(Column);
    if (Column == colMarcador)
      return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) < 0;
    if (Column == colTempo)
      return QTime::fromString(a, QStringLiteral("hh:mm:ss")) < QTime::fromString(b, QStringLiteral("hh:mm:ss"));
    return Numero(a) < Numero(b);
  };
  std::stable_sort(itens.begin(), itens.end(), menor);
  ListView->addTopLevelItems(itens);
}

void TFrmTreeTimer::TrocarFonte()
{
  QFont f = ListView->font();
  if (FontDialog(this, f))
    ListView->setFont(f);
}

void TFrmTreeTimer::RelatorioAntigo()
{
  const QString nome = SaveFileDialog(this, QStringLiteral("Relatório antigo"));
  if (nome.isEmpty())
    return;
  FTimer->LogFileName = nome;
  FTimer->WriteReport();
  if (QFileInfo::exists(nome))
    WriteLogLine(nome, false);
}

void TFrmTreeTimer::GerarRelatorio()
{
  const QString nome = SaveFileDialog(this, QStringLiteral("Gerar relatório"));
  if (nome.isEmpty())
    return;
  QFile f(nome);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    throw Exception(QStringLiteral("Não foi possível salvar o arquivo \"%1\"!").arg(nome));
  const QString app = Application ? Application->Title() : QString();
  f.write((FTimer->ReportLines(app, QxUserName()).join(u'\n') + u'\n').toUtf8());
  f.close();
  if (OpenTextFileProc && !OpenTextFileProc(nome))
    ShowMessage(QStringLiteral("Erro ao tentar abrir o NOTEPAD.EXE"));
}

void TFrmTreeTimer::SalvarMarcacao()
{
  const QString nome = SaveFileDialog(this, QStringLiteral("Salvar marcação (.INI)"));
  if (!nome.isEmpty())
    FTimer->SaveIni(nome);
}

void TFrmTreeTimer::AbrirMarcacao()
{
  const QString nome = OpenFileDialog(this, QStringLiteral("Abre marcação (.INI)"));
  if (nome.isEmpty())
    return;
  FTimer->LoadIni(nome);
  Rebuild();
}

TFrmTreeTimer* TreeTimerForm()
{
  TTreeTimer* t = TreeTimer();
  if (auto* f = qobject_cast<TFrmTreeTimer*>(t->Window.data()))
    return f;
  return new TFrmTreeTimer(t);
}
