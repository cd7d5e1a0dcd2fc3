/*
 * Shows one cube in a pivot grid with a chart beside it and sends its contents to a file, a
 * spreadsheet, a printer or an image. The grid's TDCube, reached through CubeData(), is the shared
 * state: loading fills it, and the exports, prints and chart read it. Text and Excel exports both
 * go through the matrix of ExportGrid, while a .cub file is written straight from the cube. The
 * commands that need data start disabled, and OpenCubeFile switches them by whether the cube has
 * rows. FileDialog, PrintChart and ShiftDown are replaceable functions, so the commands can run
 * without a user.
 */
#include "PVdCubeAlone.h"
#include "DCube.h"
#include "DCubeGrid.h"
#include "PVdCubeTools.h"
#include "PVuCubeUtils.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "ui/Dialogs.h"
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCore/QDateTime>
#include <QtCore/QScopeGuard>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

// Filter comes with its entries parted by "|", as Filtro returns them, and Qt wants ";;" between
// them. Only a save proposes a name, taken from the parent's "qxFileName" property, which
// btnExportClick sets around its call.
std::function<QString(QWidget*, const QString&, const QString&, bool)> TfdCubeAlone::FileDialog =
    [](QWidget* Parent, const QString& Title, const QString& Filter, bool Save) {
      QString f = Filter;
      f.replace(u'|', QLatin1String(";;"));
      // the name the window proposes (dynamic property "qxFileName")
      const QString nome = Parent ? Parent->property("qxFileName").toString() : QString();
      return Save ? QFileDialog::getSaveFileName(Parent, Title, nome, f)
                  : QFileDialog::getOpenFileName(Parent, Title, QString(), f);
    };

// The dialog sets up the same QPrinter that is painted on afterwards, so the user's choices of
// printer and paper reach the page. A cancelled dialog prints nothing.
std::function<void(QChartView*)> TfdCubeAlone::PrintChart = [](QChartView* Chart) {
  QPrinter printer;
  QPrintDialog d(&printer, Chart);
  if (d.exec() != QDialog::Accepted)
    return;
  // Declared after the printer, so it is destroyed first and ends the print job while the printer
  // still exists.
  QPainter p(&printer);
  Chart->render(&p);
};

// Asks the system which keys are held now, instead of using the state left by the last event Qt
// handled.
std::function<bool()> TfdCubeAlone::ShiftDown = [] {
  return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
};

namespace {

// "Título|*.x|Outro|*.y" as the file dialogs read it: "Título (*.x);;Outro (*.y)".
QString Filtro(const QString& Vcl)
{
  // The parts are read in pairs, title then pattern, and an odd last part is dropped. "Arquivo de
  // Cubo|*.cub" gives "Arquivo de Cubo (*.cub)"; a title that already holds "(" is only trimmed,
  // so its pattern isn't written twice.
  const QStringList p = Vcl.split(u'|');
  QStringList r;
  for (int i = 0; i + 1 < p.size(); i += 2)
    r << (p[i].contains(u'(') ? p[i].trimmed() : QStringLiteral("%1 (%2)").arg(p[i].trimmed(), p[i + 1]));
  // Joined by "|" here; the default FileDialog turns it into ";;".
  return r.join(u'|');
}

// Turns a heading back into a date where it reads as one, so that the exports can format it as a
// date. The formats must match the whole text: "31/12/2020 10:30" fails the first for want of
// seconds and passes the second. "2020-12-31" gets past the separator check but fits no format, so
// it stays text.
QVariant HeadingValue(const QString& H)
{
  if (H.contains(u':') || H.contains(u'/') || H.contains(u'-'))
    for (const char* f : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy"}) {
      const QDateTime d = QDateTime::fromString(H.trimmed(), QLatin1String(f));
      if (d.isValid())
        return d;
    }
  return H;
}

// Text of one cell for the text file. A null gives an empty cell and a date at midnight loses its
// time. A real keeps up to 15 significant digits and takes a decimal comma, so 1234.5 becomes
// "1234,5"; that comma doesn't clash with the ";" ExportToCSV puts between cells.
QString CellText(const QVariant& V)
{
  if (V.isNull())
    return QString();
  if (V.typeId() == QMetaType::QDateTime) {
    const QDateTime d = V.toDateTime();
    return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                   : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  }
  if (V.typeId() == QMetaType::Double)
    return QString::number(V.toDouble(), 'g', 15).replace(u'.', u',');
  return V.toString();
}

}  // namespace

// Creates the widgets first, then connects the signals, and sets the disabled start state last.
// The order matters because the widget pointers have no initial value in the class: a slot or
// EnableCommands must not run before its buttons exist.
TfdCubeAlone::TfdCubeAlone(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdCubeAlone"));
  SetCaption(QStringLiteral("Cubo"));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  PageCtrl = new QTabWidget(this);
  PageCtrl->setObjectName(QStringLiteral("PageCtrl"));
  PageCube = new QWidget;
  PageCube->setObjectName(QStringLiteral("PageCube"));
  PageChart = new QWidget;
  PageChart->setObjectName(QStringLiteral("PageChart"));
  PageCtrl->addTab(PageCube, QStringLiteral("Cubo de Decisão"));
  PageCtrl->addTab(PageChart, QStringLiteral("Gráfico"));
  l->addWidget(PageCtrl);

  auto* pc = new QVBoxLayout(PageCube);
  pc->setContentsMargins(2, 2, 2, 2);
  Toolbar = new QWidget(PageCube);
  Toolbar->setObjectName(QStringLiteral("Toolbar"));
  auto* tb = new QHBoxLayout(Toolbar);
  tb->setContentsMargins(0, 0, 0, 0);
  // Object names are plain ASCII, so Latin-1 does for them; the texts and hints carry accents and
  // have to be read as UTF-8.
  auto botao = [&](const char* Nome, const char* Texto, const char* Dica, int Tag) {
    auto* b = new QToolButton(Toolbar);
    b->setObjectName(QLatin1String(Nome));
    b->setText(QString::fromUtf8(Texto));
    b->setToolTip(QString::fromUtf8(Dica));
    b->setAutoRaise(true);
    b->setProperty("Tag", Tag);
    tb->addWidget(b);
    return b;
  };
  btnOpenCube = botao("btnOpenCube", "Abrir", "Abrir Cubo", 0);
  btnConfigPrint = botao("btnConfigPrint", "Configurar", "Configurar Impressão", 8);
  btnPrintCube = botao("btnPrintCube", "Imprimir", "Visualizar/Imprimir Cubo", 8);
  btnExportToExcel = botao("btnExportToExcel", "Excel", "Exportar para o Excel", 7);
  btnExportToCSV = botao("btnExportToCSV", "Arquivo", "Exportar para Arquivo", 7);
  btnExportToCub = botao("btnExportToCub", "Cubo", "Exportar Cubo", 5);
  btnSQL = botao("btnSQL", "SQL", "Visualizar sentença SQL", 0);
  btnFilters = botao("btnFilters", "Filtros", "Visualizar filtros sobre as dimensões", 0);
  btnSort = botao("btnSort", "Ordenação", "Ordenação das dimensões", 2);
  // Starts hidden: btnSortClick ends by offering RefreshCube, whose body is empty in this class.
  btnSort->hide();
  tb->addStretch();
  pc->addWidget(Toolbar);
  Cube = new TDCubeGrid(PageCube);
  Cube->setObjectName(QStringLiteral("Cube"));
  pc->addWidget(Cube);

  auto* pg = new QVBoxLayout(PageChart);
  pg->setContentsMargins(2, 2, 2, 2);
  auto* cb = new QHBoxLayout;
  auto botaoGrafico = [&](const char* Nome, const char* Dica) {
    auto* b = new QToolButton(PageChart);
    b->setObjectName(QLatin1String(Nome));
    b->setText(QString::fromUtf8(Dica));
    b->setToolTip(b->text());
    b->setAutoRaise(true);
    cb->addWidget(b);
    return b;
  };
  btnSaveChart = botaoGrafico("btnSaveChart", "Salvar gráfico como Bitmap");
  btnPrintChart = botaoGrafico("btnPrintChart", "Imprimir Gráfico");
  btnChartConfig = botaoGrafico("btnChartConfig", "Configuração do Gráfico");
  cb->addStretch();
  pg->addLayout(cb);
  Chart = new QChartView(PageChart);
  Chart->setObjectName(QStringLiteral("Chart"));
  Chart->setRenderHint(QPainter::Antialiasing);
  Chart->chart()->legend()->setAlignment(Qt::AlignBottom);
  pg->addWidget(Chart);
  // The two depend on each other: the form can have the chart rebuilt through this callback, and
  // ShowChart reads the chart type and the name option from the form's controls.
  ChartConfig = new TfdChartConfig(this);
  ChartConfig->SetChart(Chart->chart(), [this] { ShowChart(); });

  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("StatusBar"));
  const int larguras[] = {290, 90, 233, 50};
  const char* textos[] = {"Cubo atual", "", "Última atualização: ", "Tempo de Atualização:"};
  // Panel 1 starts empty because ShowRowCount fills it. Only the last panel has a stretch factor,
  // so it takes the spare width.
  for (int i = 0; i < 4; ++i) {
    StatusPanels[i] = new QLabel(QString::fromUtf8(textos[i]), status);
    StatusPanels[i]->setMinimumWidth(larguras[i]);
    status->addWidget(StatusPanels[i], i == 3 ? 1 : 0);
  }
  l->addWidget(status);

  connect(btnOpenCube, &QToolButton::clicked, this, Guarded([this] { btnOpenCubeClick(); }));
  // The button is captured by value, so each connection keeps its own and btnExportClick can tell
  // by it which export to run.
  for (QToolButton* b : {btnExportToCSV, btnExportToCub})
    connect(b, &QToolButton::clicked, this, Guarded([this, b] { btnExportClick(b); }));
  connect(btnSQL, &QToolButton::clicked, this, Guarded([this] { btnSQLClick(); }));
  connect(btnExportToExcel, &QToolButton::clicked, this, Guarded([this] { btnExportClick(btnExportToExcel); }));
  connect(btnPrintCube, &QToolButton::clicked, this, Guarded([this] { btnPrintClick(false); }));
  connect(btnPrintChart, &QToolButton::clicked, this, Guarded([this] { btnPrintClick(true); }));
  connect(btnFilters, &QToolButton::clicked, this, Guarded([this] { btnFiltersClick(); }));
  connect(btnConfigPrint, &QToolButton::clicked, this, Guarded([this] { btnConfigPrintClick(); }));
  connect(btnSort, &QToolButton::clicked, this, Guarded([this] { btnSortClick(); }));
  connect(btnSaveChart, &QToolButton::clicked, this, Guarded([this] { btnSaveChartClick(); }));
  connect(btnChartConfig, &QToolButton::clicked, this, Guarded([this] { btnChartConfigClick(); }));
  // The chart is rebuilt each time its tab comes up, so it follows the pivoting and filtering done
  // in the grid meanwhile.
  connect(PageCtrl, &QTabWidget::currentChanged, this, [this](int I) {
    if (PageCtrl->widget(I) == PageChart)
      RunGuarded([this] { ShowChart(); });
  });
  // Index 1 is PageChart by the order of the addTab calls; EnableCommands counts on the same
  // index.
  PageCtrl->setTabEnabled(1, false);

  TDCube* c = Cube->Cube();
  // Only the attempt to hide the last item of a dimension gets a message here; other codes pass in
  // silence. Qt doesn't support exceptions that leave a slot, so the throw is wrapped in QX_GUARD.
  connect(c, &TDCube::Error, this, [](int Code) {
    QX_GUARD(if (Code == DCErrAllItemsHidden) throw Exception(QStringLiteral(
        "Não é permitido desmarcar todos os registros de uma dimensão.\r\rSe não deseja mais as informações "
        "desta dimensão, basta arrastá-lapara a área de dimensões.")));
  });
  connect(c, &TDCube::InvalidFilter, this, [this] {
    MessageDlg(QStringLiteral("O filtro aplicado restringe o resultado da consulta a nenhum registro!"), mtError, mbOK);
    // One pixel less and one pixel more: the window ends at its old size, but each step is a real
    // size change, which makes the layout and the grid adjust again.
    resize(width() - 1, height());
    resize(width() + 1, height());
  });
  // Pivoting and filtering change what the grid shows, so the saved widths are put back and the
  // row count is written again. Until SaveFieldWidths has run, the list is empty and no width is
  // touched.
  connect(c, &TDCube::Pivoted, this, [this] {
    RestoreFieldWidths();
    ShowRowCount(CubeData()->DataRows());
  });
  connect(c, &TDCube::Filtered, this, [this] {
    RestoreFieldWidths();
    ShowRowCount(CubeData()->DataRows());
  });
  connect(c, &TDCube::LoadCompleted, this, [this] { ShowRowCount(CubeData()->DataRows()); });
  EnableCommands(false);
  resize(800, 560);
}

TfdCubeAlone::~TfdCubeAlone() = default;

TDCube* TfdCubeAlone::CubeData() const { return Cube->Cube(); }

// Switches the commands that work on loaded data, and the chart tab with them. btnOpenCube is left
// out on purpose of the list, since it must stay usable to bring in a cube that has rows.
void TfdCubeAlone::EnableCommands(bool HasRows)
{
  for (QToolButton* b :
       {btnConfigPrint, btnPrintCube, btnExportToExcel, btnExportToCSV, btnExportToCub, btnFilters, btnSQL})
    b->setEnabled(HasRows);
  PageCtrl->setTabEnabled(1, HasRows);
}

void TfdCubeAlone::ShowRowCount(int Count) { StatusPanels[1]->setText(QStringLiteral("%1 linhas").arg(Count)); }

// Replaces the saved list by one "name=width" entry per field, with the width cut to a whole
// number. Keeping names instead of indexes lets RestoreFieldWidths find a field after it has
// moved.
void TfdCubeAlone::SaveFieldWidths()
{
  FieldWidths.clear();
  TDCube* c = CubeData();
  for (int i = 0; i < c->FieldCount(); ++i)
    FieldWidths << QStringLiteral("%1=%2").arg(c->Field(i)->Name()).arg(int(c->Field(i)->Width()));
}

void TfdCubeAlone::RestoreFieldWidths()
{
  TDCube* c = CubeData();
  for (const QString& l : FieldWidths) {
    const qsizetype p = l.indexOf(u'=');
    TDCubeField* f = c->FindField(l.left(p));
    const int w = l.mid(p + 1).toInt();
    // Skips fields the cube no longer has. toInt gives 0 for text that isn't a number, so the
    // width test also drops entries that can't be read.
    if (f && w > 0)
      f->SetWidth(w);
  }
}

// Refreshes the cube before its rows are counted, since the count decides which commands open. A
// cube without rows stays loaded with the commands off, and the user is told only after that state
// is set, because the message box waits for an answer.
void TfdCubeAlone::OpenCubeFile(const QString& Name)
{
  FileName = Name;
  LoadCubeFile(CubeData(), Name);
  CubeData()->Refresh();
  const bool temLinhas = CubeData()->DataRows() > 0;
  EnableCommands(temLinhas);
  ShowRowCount(CubeData()->DataRows());
  if (!temLinhas)
    MessageDlg(QStringLiteral("Este arquivo de cubo não possui informações!"), mtError, mbOK);
}

void TfdCubeAlone::btnOpenCubeClick()
{
  const QString f =
      FileDialog(this, QStringLiteral("Abrir"), Filtro(QStringLiteral("Cubos do QX Pivora|*.cub")), false);
  if (!f.isEmpty())
    OpenCubeFile(f);
}

// Reads the grid into a matrix whose row 0 holds the captions. The row fields take the first R
// columns and the data the C after them: with 2 row fields and 3 data columns each row has 5
// cells, and data column 0 lands at index 2. Fields are expanded first so that collapsed detail is
// exported too, and they stay expanded.
QList<QVariantList> TfdCubeAlone::ExportGrid()
{
  TDCube* c = CubeData();
  for (TDCubeField* f : c->RowFields())
    f->SetExpanded(true);
  for (TDCubeField* f : c->ColumnFields())
    f->SetExpanded(true);
  // The counts are taken only now because expanding the fields can change the number of rows and
  // columns.
  const QList<TDCubeField*> linhas = c->RowFields();
  const int R = int(linhas.size()), C = c->DataCols(), N = c->DataRows();
  QList<QVariantList> m;
  QVariantList topo(R + C);
  for (int i = 0; i < R; ++i)
    topo[i] = linhas[i]->Caption();
  const QList<TDCubeField*> dados = c->DataFields();
  for (int col = 0; col < C; ++col) {
    const int niveis = c->ColumnHeadingLevels(col);
    QStringList h;
    for (int l = 1; l <= niveis; ++l)
      h << c->ColumnHeading(col, l);
    // Heading levels are joined with "/", so "2023" over "Jan" gives "2023/Jan". Without levels
    // the caption of the data field at that index is used, or nothing past the last one.
    topo[R + col] = niveis > 0 ? h.join(u'/') : (col < dados.size() ? dados[col]->Caption() : QString());
  }
  m << topo;
  for (int r = 0; r < N; ++r) {
    QVariantList linha(R + C);
    // Levels count from 1 and cells from 0. A row with fewer levels than row fields leaves the
    // other cells null.
    for (int l = 1; l <= c->RowHeadingLevels(r) && l <= R; ++l)
      linha[l - 1] = HeadingValue(c->RowHeading(r, l));
    for (int col = 0; col < C; ++col) {
      const QVariant v = c->DataValue(r, col);
      // A null stays null instead of becoming 0, so the text file gets an empty cell and Excel
      // gets none.
      linha[R + col] = v.isNull() ? QVariant() : QVariant(v.toDouble());
    }
    m << linha;
  }
  return m;
}

// Writes one line per matrix row with CRLF endings, as UTF-8. The text is complete before the file
// is opened.
void TfdCubeAlone::ExportToCSV(const QList<QVariantList>& Matrix)
{
  QString f = FileDialog(this, QString(),
                         Filtro(QStringLiteral("Arquivos separados por vírgula (*.csv)|*.csv| Arquivos Texto "
                                               "(*.txt)|*.txt|Todos os arquivos (*.*)|*.*")),
                         true);
  if (f.isEmpty())
    return;
  const QFileInfo fi(f);
  // The file gets the .csv ending whatever was typed or picked. completeBaseName cuts only the
  // last suffix, so "vendas.2023.txt" becomes "vendas.2023.csv".
  f = fi.path() + u'/' + fi.completeBaseName() + QStringLiteral(".csv");
  QByteArray texto;
  for (const QVariantList& l : Matrix) {
    QStringList cel;
    for (const QVariant& v : l)
      cel << CellText(v);
    texto += cel.join(u';').toUtf8() + "\r\n";
  }
  QFile out(f);
  // A failed open and a write shorter than the text both end in the exception, ahead of the
  // success message.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(texto) != texto.size())
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(f, out.errorString()));
  out.close();
  MessageDlg(QStringLiteral("Cubo exportado com sucesso!"), mtInformation, mbOK);
}

void TfdCubeAlone::btnExportClick(QToolButton* Sender)
{
  // Read at once, since the user may well have let go of the key by the time a dialog closes.
  const bool shift = ShiftDown();
  if (Sender == btnExportToCub) {
    setProperty("qxFileName", dlgSaveFileName);
    // Clears the proposed name on every way out, cancel and exceptions included, so the other save
    // dialogs of this window don't propose it.
    auto limpa = qScopeGuard([this] { setProperty("qxFileName", QVariant()); });
    QString f = FileDialog(this, QStringLiteral("Salvar Cubo"), Filtro(QStringLiteral("Arquivo de Cubo|*.cub")), true);
    // QFileDialog returns a null string on cancel. An empty string that isn't null goes on and
    // meets the name check.
    if (f.isNull())
      return;
    const QFileInfo fi(f);
    // A name such as ".cub" has nothing before its last point, so it is refused here.
    if (fi.completeBaseName().trimmed().isEmpty())
      throw Exception(QStringLiteral("É necessário informar um nome para o arquivo de exportação."));
    f = fi.path() + u'/' + fi.completeBaseName() + QStringLiteral(".cub");
    // Shift held at the click turns the last argument from true to false.
    SaveCubeFile(CubeData(), f, !shift);
    return;
  }
  // The matrix is built before the file dialog opens, so the grid ends up expanded even if the
  // user then cancels.
  const QList<QVariantList> m = ExportGrid();
  if (Sender == btnExportToExcel)
    ExportToExcel(m);
  else
    ExportToCSV(m);
}

void TfdCubeAlone::ExportToExcel(const QList<QVariantList>& Matrix)
{
  QString f =
      FileDialog(this, QString(),
                 Filtro(QStringLiteral("Planilha do MS Excel (*.xlsx)|*.xlsx|Todos os arquivos (*.*)|*.*")), true);
  if (f.isEmpty())
    return;
  const QFileInfo fi(f);
  f = fi.path() + u'/' + fi.completeBaseName() + QStringLiteral(".xlsx");
  if (QFile::exists(f))
    QFile::remove(f);
  ShowStatusMessage(QStringLiteral("Aguarde..."));
  // Clears the status text if anything below throws. The normal path dismisses it and clears the
  // text itself, so that "Aguarde..." is gone before the final message box waits.
  auto fim = qScopeGuard([] { ShowStatusMessage(QString()); });
  TExcel x;
  try {
    x.Open(false);
  } catch (const Exception&) {
    // Only the start of Excel gets this message; errors from the later steps keep their own.
    throw Exception(
        QStringLiteral("Não foi possível se conectar ao Microsoft Excel.\rPor favor verifique se o "
                       "aplicativo está instalado e funcionando normalmente."));
  }
  x.NewWorkbook(QStringLiteral("Cubo"));
  const int ultima = int(Matrix.size()) - 1;
  int mostrado = -1;
  for (int i = 0; i < Matrix.size(); ++i) {
    // MakeCell gets row and column counted from 1, the matrix counts from 0. Null cells are
    // skipped.
    for (int j = 0; j < Matrix[i].size(); ++j)
      if (!Matrix[i][j].isNull())
        x.SetCell(MakeCell(i + 1, j + 1, Matrix[i][j]));
    // a grid without data rows is done at once
    const int pct = ultima > 0 ? i * 100 / ultima : 100;
    // Writes the status only when the whole percentage moves. With 201 rows ultima is 200, so i =
    // 2 and i = 3 both give 1 and the text changes once; however long the grid, it is written at
    // most 101 times.
    if (pct != mostrado) {
      ShowStatusMessage(QStringLiteral("Aguarde... (%1%2 concluído)").arg(pct).arg(u'%'));
      mostrado = pct;
    }
  }
  const int colunas = Matrix.isEmpty() ? 0 : int(Matrix.first().size());
  for (int c = 1; c <= colunas; ++c)
    x.SetColumnWidth(c, -1);
  x.SaveAs(f);
  x.Close();
  fim.dismiss();
  ShowStatusMessage(QString());
  MessageDlg(QStringLiteral("Cubo exportado com sucesso!"), mtConfirmation, mbOK);
}

void TfdCubeAlone::btnPrintClick(bool FromChart)
{
  if (FromChart) {
    if (MessageDlg(QStringLiteral("Confirma a impressão do gráfico?"), mtConfirmation, mbYes | mbNo) == mrYes)
      PrintChart(Chart);
    return;
  }
  TDCube* c = CubeData();
  const QString cabecalho = c->HeaderCaption;
  // The date and time belong to this print alone. Putting the caption back, also after an error,
  // keeps the stamps from piling up over several prints.
  auto volta = qScopeGuard([&] { c->HeaderCaption = cabecalho; });
  c->HeaderCaption +=
      QStringLiteral(" - ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  c->PrinterSizeToFit = true;
  try {
    PrintCubeGrid(c);
  } catch (const EAbort&) {
    // Caught ahead of the general handler so that an abort passes through as it is and doesn't
    // turn into an error message.
    throw;
  } catch (const Exception& E) {
    throw Exception(QStringLiteral("Não foi possível fazer a visualização da impressão!\r\r%1").arg(E.Message()));
  }
}

void TfdCubeAlone::btnFiltersClick()
{
  // The filter window works on the cube, so the grid has to be redrawn afterwards to show the
  // result.
  ShowCubeFilter(CubeData());
  Cube->RefreshDisplay();
}

// The dialog edits local copies, so a cancel leaves the cube as it was. The starting font is read
// from PrinterFont alone, and the chosen one is given to cells, totals and headings alike.
void TfdCubeAlone::btnConfigPrintClick()
{
  TDCube* c = CubeData();
  QString nome;
  int tamanho = 8, estilo = 0;
  ParseCubeFont(c->PrinterFont, nome, tamanho, estilo);
  QString cabecalho = c->HeaderCaption;
  if (!ConfigCubePrint(cabecalho, nome, tamanho, estilo))
    return;
  c->HeaderCaption = cabecalho;
  c->PrinterFont = c->PrinterFontTotals = c->PrinterFontHeadings = CubeFontText(nome, tamanho, estilo);
}

// A new sort order shows only once the data is loaded again, hence the question. RefreshCube is
// virtual and does nothing here, so the reload is up to a derived window. The result is true even
// if the user declines the reload, because the order itself was accepted.
bool TfdCubeAlone::btnSortClick()
{
  if (!ShowCubeSort(CubeData()))
    return false;
  Cube->RefreshDisplay();
  if (MessageDlg(QStringLiteral("As alterações efetuadas só poderão ser visualizadas após a atualização dos dados do "
                                "cubo.\rDeseja atualizar os dados agora?"),
                 mtConfirmation, mbYes | mbNo) == mrYes)
    RefreshCube();
  return true;
}

void TfdCubeAlone::ShowChart()
{
  // Stays false if the build throws, and btnSaveChartClick then refuses to save a chart that is
  // only half built.
  ChartLoaded = false;
  try {
    BuildCubeChart(Chart->chart(), CubeData(), ChartConfig->cbChartType->currentIndex(),
                   ChartConfig->chkCompleteNames->isChecked());
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& E) {
    throw Exception(
        QStringLiteral("Não foi possível apresentar as informações na fórma de um gráfico.\r\r%1").arg(E.Message()));
  }
  ChartLoaded = true;
  // The form's settings go onto the rebuilt chart first; only then is the form brought in line
  // with the chart.
  ChartConfig->ApplySettings();
  ChartConfig->SyncFromChart();
}

void TfdCubeAlone::btnSaveChartClick()
{
  if (!ChartLoaded)
    throw Exception(QStringLiteral("Não existem dados carregados no gráfico!"));
  QString f = FileDialog(this, QStringLiteral("Salvar Cubo"),
                         Filtro(QStringLiteral("Imagens PNG (*.png)|*.png|Arquivos de Bitmap (*.bmp)|*.bmp")), true);
  if (f.isEmpty())
    return;
  const QFileInfo fi(f);
  // QPixmap::save picks the image format by the suffix. A png stays a png and everything else
  // becomes a bitmap: "grafico.jpg" and "grafico" are both saved as "grafico.bmp".
  const QString ext = fi.suffix().toLower() == QLatin1String("png") ? QStringLiteral(".png") : QStringLiteral(".bmp");
  f = fi.path() + u'/' + fi.completeBaseName() + ext;
  // Takes the view as it is on screen, so the image has the size of the widget.
  const QPixmap p = Chart->grab();
  if (!p.save(f))
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(f));
}

void TfdCubeAlone::btnChartConfigClick() { ChartConfig->setVisible(!ChartConfig->isVisible()); }

void TfdCubeAlone::btnSQLClick()
{
  // The form lives on the stack and owns its layout and memo, so all of it goes away when
  // ShowModal returns.
  TForm f(this);
  f.SetName(QStringLiteral("fSQL"));
  f.SetCaption(QStringLiteral("Consulta SQL"));
  f.Position = poScreenCenter;
  f.SetClientSize(450, 300);
  auto* l = new QVBoxLayout(&f);
  l->setContentsMargins(0, 0, 0, 0);
  auto* memo = new QPlainTextEdit(&f);
  memo->setObjectName(QStringLiteral("Memo"));
  memo->setReadOnly(true);
  memo->setFont(QFont(QStringLiteral("Courier New")));
  memo->setStyleSheet(QStringLiteral("color: #808080"));
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Only the text outside quotes is put in upper case; quoted literals keep theirs, since their
  // case can matter to the query.
  memo->setPlainText(UpperOutsideQuotes(CubeData()->DCRecordSource));
  l->addWidget(memo);
  f.ShowModal();
}
