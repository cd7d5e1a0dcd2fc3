/*
 * Checks time measurement with a tree of named markers, its marker files and reports, the window
 * that shows it, and neighbouring helpers for process logs, properties by name and MDI children.
 * Times are kept as fractions of a day, so figures come from multiplying by 86400 or 1440. Several
 * tests swap process-wide hooks, such as OpenTextFileProc and the two file dialogs, for lambdas
 * that record or answer; some of these refer to local variables, so the old hooks have to be back
 * before the test returns.
 */
#include "QXSTreeTimer.h"
#include "TempRoot.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "os/OsInfo.h"
#include "ui/Forms.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtGui/QAction>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(TreeTimer, StopAddsTheSpanSinceTheLastStartEachTime)
{
  TTimerInfo t;
  t.Start();
  QThread::msleep(30);
  t.Stop();
  const double once = t.Seconds();
  EXPECT_GE(once, 0.029);
  QThread::msleep(30);
  t.Stop();  // no new start: the whole span since the start again
  EXPECT_EQ(t.Calls, 2);
  // With sleeps of exactly 30 ms the first stop adds 0.030 and the second 0.060, in all 0.090,
  // against a bound of 2 * 0.030 + 0.029 = 0.089. Were the second span counted from the first
  // stop, the total would be only about 0.060.
  EXPECT_GE(t.Seconds(), 2 * once + 0.029);
  EXPECT_DOUBLE_EQ(t.Minutes(), t.Total * 1440.0);
  EXPECT_EQ(FormatTimerFigure(1.0 / 3), "0.33");
  // Large figures lose precision before the two decimals are written: 12345.678 gives 12345.70,
  // not 12345.68, as if cut to six significant digits first.
  EXPECT_EQ(FormatTimerFigure(12345.678), "12345.70");
  // A day fraction: 1/24 is one hour and 1/1440 one minute.
  EXPECT_EQ(FormatTimerTime(1.0 / 24 + 1.0 / 1440), "01:01:00");
}

TEST(TreeTimer, LogFileAndMarkerIndexes)
{
  EXPECT_EQ(TTreeTimer::LogFileNameOf("C:\\App\\Sistema.exe"), "C:\\App\\Sistema_Log.TXT");
  EXPECT_EQ(TTreeTimer::LogFileNameOf("/opt/quarrodex/bin/quarrodex"), "/opt/quarrodex/bin/quarrodex_Log.TXT");
  // The dot belongs to a directory, so it must not be taken for the start of an extension; the
  // file name has none and just gets the suffix.
  EXPECT_EQ(TTreeTimer::LogFileNameOf("/opt/v1.2/quarrodex"), "/opt/v1.2/quarrodex_Log.TXT");
  TTreeTimer tree;
  ASSERT_EQ(tree.MarkerCount(), 1);
  EXPECT_EQ(tree.MarkerName(0), "ROOT");
  EXPECT_TRUE(tree.Root()->Name.startsWith("Inicio: "));
  tree.AddMarker("Cálculo");
  EXPECT_EQ(tree.MarkerName(1), "Cálculo");
  // With the root and one marker the valid indexes are 0 and 1; these are the nearest ones
  // outside.
  for (int bad : {-1, 2}) {
    try {
      tree.Marker(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Indice inválido %1").arg(bad));
    }
  }
  tree.Reset();
  EXPECT_EQ(tree.MarkerCount(), 1);
}

TEST(TreeTimer, MarkerFilesRebuildTheTreeByLevel)
{
  QTemporaryDir dir;
  TTreeTimer tree;
  // Without a parent a marker hangs under the root, at level 2.
  TTimerNode* a = tree.AddMarker("A");
  TTimerNode* a1 = tree.AddMarker("A1", a);
  tree.AddMarker("A1x", a1);
  tree.AddMarker("A2", a);
  tree.AddMarker("B");
  a->Info.Calls = 3;
  a->Info.Total = 0.5;
  a->Info.Percent = 12.5;
  const QString file = dir.filePath("marcas.ini");
  tree.SaveIni(file);

  TTreeTimer back;
  back.LoadIni(file);
  QStringList shape;
  for (TTimerNode* n : back.Nodes())
    shape << QStringLiteral("%1:%2<%3").arg(n->Name).arg(n->Level).arg(n->Parent ? n->Parent->Name : "-");
  const QString root = tree.Root()->Name;
  // Levels and order are enough to find each parent: A2 has level 3 and follows A1x at level 4, so
  // it goes back up to A, the nearest earlier node of level 2.
  EXPECT_EQ(shape, (QStringList{root + ":1<-", "A:2<" + root, "A1:3<A", "A1x:4<A1", "A2:3<A", "B:2<" + root}));
  TTimerNode* ba = back.FindMarker("A");
  ASSERT_NE(ba, nullptr);
  EXPECT_EQ(ba->Info.Calls, 3);
  EXPECT_DOUBLE_EQ(ba->Info.Total, 0.5);
  EXPECT_DOUBLE_EQ(ba->Info.Percent, 12.5);

  const QStringList report = back.ReportLines("Quarrodex", "ana");
  EXPECT_EQ(report[0], QString(80, u'='));
  EXPECT_EQ(report[2], "Aplicação:Quarrodex");
  EXPECT_EQ(report[4], "Usuário  :ana");
  EXPECT_EQ(report[6], "Ni Marcação                          Perc%    Tempo     Segs     Mins    Calls");
  // Half a day in each unit: 12:00:00, 0.5 * 86400 = 43200.00 seconds and 0.5 * 1440 = 720.00
  // minutes.
  EXPECT_EQ(report[9], "02 A                                  12.5 12:00:00 43200.00   720.00        3");
}

TEST(TreeTimer, ProcessLogIsSavedAndOpenedInTheEditor)
{
  qxui::Script script;
  QTemporaryDir root;
  const QByteArray oldRoot = qgetenv("QX_ROOT");
  qputenv("QX_ROOT", root.path().toUtf8());
  const auto oldOpen = OpenTextFileProc;
  QStringList opened;
  OpenTextFileProc = [&](const QString& F) {
    opened << F;
    return true;
  };
  TCustomLog log;
  log.WriteStart("importacao.log", "Importação de notas");
  log.WriteLine("nota 1 importada");
  log.WriteLine(QString());
  log.WriteEnd(true);
  EXPECT_EQ(log.FileName(), QxProgramDir() + "importacao.log");
  EXPECT_EQ(opened, QStringList{log.FileName()});
  QFile f(log.FileName());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file was opened without text mode, so the CR LF pairs that end its lines are still there
  // to split at.
  const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n");
  EXPECT_TRUE(lines[0].startsWith("Hora de início do processo: "));
  // Entry 5 comes from the null string: it is written as an empty line, not skipped.
  EXPECT_EQ(lines.mid(1, 5), (QStringList{"", "Importação de notas", "", "nota 1 importada", ""}));
  EXPECT_TRUE(lines[7].startsWith("Hora de finalização do processo: "));

  // the editor does not start: the file stays, the user is told
  OpenTextFileProc = [](const QString&) { return false; };
  const QString made = root.filePath("novo.txt");
  // The answer is laid down first, because the message comes up inside WriteLogLine and needs it
  // then.
  script.Answer(mrOk, "Erro ao tentar abrir o NOTEPAD.EXE");
  WriteLogLine(made, true);
  EXPECT_TRUE(QFile::exists(made));
  OpenTextFileProc = oldOpen;
  qputenv("QX_ROOT", oldRoot);
}

TEST(TreeTimer, PropertiesByName)
{
  // Qt needs its application object before the first widget is made.
  qxui::App();
  QPushButton button("Gravar");
  QStringList props;
  ListPublishedProps(&button, props, false);
  EXPECT_TRUE(props.contains("text"));
  EXPECT_FALSE(props.contains("OnClick"));
  // The last argument adds the events, such as OnClick, to the value properties.
  ListPublishedProps(&button, props, true);
  EXPECT_TRUE(props.contains("OnClick"));
  EXPECT_TRUE(props.contains("text"));

  EXPECT_EQ(GetPublishedStrProp(&button, "text"), "Gravar");
  EXPECT_EQ(GetPublishedStrProp(&button, "naoexiste"), QString());
  EXPECT_FALSE(GetPublishedVariant(&button, "naoexiste").isValid());
  SetPublishedProp(&button, "text", "Salvar");
  // An unknown name is ignored. QObject::setProperty would instead create a dynamic property under
  // it, which the isValid check below rules out.
  SetPublishedProp(&button, "naoexiste", 1);
  EXPECT_EQ(button.text(), "Salvar");
  EXPECT_FALSE(button.property("naoexiste").isValid());
  EXPECT_EQ(GetPublishedVariant(&button, "checkable").toBool(), false);
  EXPECT_EQ(GetPublishedObjProp(&button, "naoexiste"), nullptr);
  SetPublishedObjProp(&button, "naoexiste", &button);
  EXPECT_EQ(GetPublishedStrProp(nullptr, "text"), QString());
}

TEST(TreeTimer, MdiChildFillsTheFreeClientArea)
{
  qxui::App();
  auto* main = new TForm;
  std::unique_ptr<TForm> owner(main);
  main->resize(700, 500);
  auto* area = new QMdiArea(main);
  auto* top = new QWidget(main);
  top->setGeometry(0, 0, 700, 30);
  auto* bottom = new QWidget(main);
  bottom->setGeometry(0, 480, 700, 20);
  area->setGeometry(0, 30, 700, 450);
  main->SetMdiArea(area);
  main->Show();
  // as the user left it, whatever size it opened at
  main->resize(700, 500);
  Application->SetMainForm(main);
  auto* child = new TForm(main);
  child->SetFormStyle(fsMDIChild);
  child->Show();
  AjustaJanelaAreaCliente(child);
  ASSERT_NE(child->MdiSubWindow(), nullptr);
  // In the area's own coordinates, hence 0, 0. The width is 700 - 4 = 696, the height 500 - 4 - 30
  // - 20 = 446: the window less the two bars and a margin of 4.
  EXPECT_EQ(child->MdiSubWindow()->geometry(), QRect(0, 0, 696, 500 - 4 - 30 - 20));
  // main is deleted when owner goes out of scope, so Application lets go of it first.
  Application->SetMainForm(nullptr);
}

}  // namespace

namespace {

// The list of the timing window as rows of its texts.
QList<QStringList> Linhas(TFrmTreeTimer& F, std::initializer_list<int> Colunas)
{
  QList<QStringList> out;
  for (int i = 0; i < F.ListView->topLevelItemCount(); ++i) {
    QStringList l;
    for (int c : Colunas)
      l << F.ListView->topLevelItem(i)->text(c);
    out << l;
  }
  return out;
}

TEST(TreeTimer, TheWindowListsSortsReportsAndKeepsMarkerFiles)
{
  qxui::Script script;
  QTemporaryDir dir;
  TTreeTimer tree;
  TTimerNode* a = tree.AddMarker("Abertura");
  TTimerNode* a1 = tree.AddMarker("Leitura", a);
  TTimerNode* b = tree.AddMarker("Baixa");
  a->Info.Total = 9.0 / 86400;  // 9 s: before 10 s as a number, after it as a text
  a1->Info.Total = 10.0 / 86400;
  b->Info.Total = 75.0 / 86400;
  a->Info.Calls = 3;
  TFrmTreeTimer f(&tree);
  using F = TFrmTreeTimer;

  // the root lists every node; another node itself and its children
  EXPECT_EQ(Linhas(f, {F::colNumero, F::colNivel, F::colMarcador, F::colSegs, F::colTempo}),
            (QList<QStringList>{{"01", "01", tree.Root()->Name, "0.00", "00:00:00"},
                                {"02", "02", "Abertura", "9.00", "00:00:09"},
                                {"03", "03", "Leitura", "10.00", "00:00:10"},
                                {"04", "02", "Baixa", "75.00", "00:01:15"}}));
  f.TreeView->setCurrentItem(f.TreeView->topLevelItem(0)->child(0));
  EXPECT_EQ(Linhas(f, {F::colMarcador, F::colCalls}), (QList<QStringList>{{"Abertura", "3"}, {"Leitura", "0"}}));

  // leaves only, indented by level
  f.TreeView->setCurrentItem(f.TreeView->topLevelItem(0));
  f.acnFolhas->trigger();
  f.acnIdentar->trigger();
  // Abertura has a child and drops out with the root. The indent here is 2 * level - 1 blanks:
  // five for level 3, three for level 2.
  EXPECT_EQ(Linhas(f, {F::colMarcador}), (QList<QStringList>{{"     Leitura"}, {"   Baixa"}}));
  f.acnFolhas->trigger();
  f.acnIdentar->trigger();

  // sorting: seconds as numbers, names as texts, times as times
  f.SortBy(F::colSegs);
  // mid(1) skips the root with its 0 seconds. As texts the order would be 10.00, 75.00, 9.00.
  EXPECT_EQ(Linhas(f, {F::colMarcador}).mid(1), (QList<QStringList>{{"Abertura"}, {"Leitura"}, {"Baixa"}}));
  f.SortBy(F::colMarcador);
  EXPECT_EQ(Linhas(f, {F::colMarcador}).mid(0, 3), (QList<QStringList>{{"Abertura"}, {"Baixa"}, {tree.Root()->Name}}));
  f.SortBy(F::colTempo);
  EXPECT_EQ(Linhas(f, {F::colMarcador}).back(), QStringList{"Baixa"});

  // the report goes to the file asked for and is opened in the editor
  QStringList abertos;
  auto abre = OpenTextFileProc;
  OpenTextFileProc = [&](const QString& N) {
    abertos << N;
    return true;
  };
  auto salvar = TFrmTreeTimer::SaveFileDialog;
  auto abrir = TFrmTreeTimer::OpenFileDialog;
  QString resposta = dir.filePath("relatorio.txt");
  // Both dialogs read resposta when they are called, so changing it later sends the next save and
  // open to another file.
  TFrmTreeTimer::SaveFileDialog = [&](QWidget*, const QString&) { return resposta; };
  TFrmTreeTimer::OpenFileDialog = [&](QWidget*, const QString&) { return resposta; };
  f.acnRelatorio->trigger();
  QFile r(resposta);
  ASSERT_TRUE(r.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(r.readAll());
  EXPECT_TRUE(texto.startsWith(QString(80, u'=') + "\nExecução # ")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("03 Leitura")) << texto.toStdString();
  EXPECT_EQ(abertos, QStringList{resposta});

  // a marker file saved and opened again rebuilds the same tree
  resposta = dir.filePath("marcas.ini");
  f.acnSalvar->trigger();
  EXPECT_FALSE(f.acnAbrir->isEnabled());
  EXPECT_FALSE(f.acnDiferenca->isEnabled());
  tree.Reset();
  EXPECT_EQ(f.TreeView->topLevelItem(0)->childCount(), 0);
  // Called directly because acnAbrir is disabled after the save, and triggering a disabled QAction
  // does nothing.
  f.AbrirMarcacao();
  ASSERT_EQ(f.TreeView->topLevelItemCount(), 1);
  ASSERT_EQ(f.TreeView->topLevelItem(0)->childCount(), 2);
  EXPECT_EQ(f.TreeView->topLevelItem(0)->child(0)->child(0)->text(0), "Leitura");
  EXPECT_EQ(f.ListView->topLevelItemCount(), 4);

  TFrmTreeTimer::SaveFileDialog = salvar;
  TFrmTreeTimer::OpenFileDialog = abrir;
  OpenTextFileProc = abre;
}

}  // namespace
