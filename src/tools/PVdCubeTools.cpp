/*
 * Gives the pivot cube its helper windows and outputs: a buffered spreadsheet writer, a chart with
 * its settings window, and dialogs for item filters, print font and sort order, plus a text
 * printout of the grid. The chart is built from the cube's selected cells, and the settings window
 * then styles the series that are there, asking for a rebuild when the type or the names change.
 * The filter dialog changes the cube's items as they are ticked, while the sort dialog collects
 * its changes and writes them back after closing. The printout measures the texts first and then
 * prints aligned lines.
 */
#include "PVdCubeTools.h"
#include "DCube.h"
#include "PVuCubeUtils.h"
#include "QXReportSystem.h"
#include "trexcel.h"
#include "ui/Dialogs.h"
#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <QtCharts/QPieLegendMarker>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtCore/QLocale>
#include <cmath>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Heading levels count from 1. With headings "Sul" and "Loja 1" the complete label is "Sul/Loja 1"
// and the short one is the innermost level, "Loja 1". A row without headings gives an empty text
// in both cases.
QString RotuloLinha(TDCube* C, int Row, bool Completo)
{
  const int n = C->RowHeadingLevels(Row);
  if (!Completo)
    return n > 0 ? C->RowHeading(Row, n) : QString();
  QStringList h;
  for (int l = 1; l <= n; ++l)
    h << C->RowHeading(Row, l);
  return h.join(u'/');
}

// Joins the column's heading levels with "/". A column without headings falls back to the caption
// of its data field, so that a cube with no column fields still gets named columns.
QString RotuloColuna(TDCube* C, int Col)
{
  QStringList h;
  for (int l = 1; l <= C->ColumnHeadingLevels(Col); ++l)
    h << C->ColumnHeading(Col, l);
  if (h.isEmpty())
    if (TDCubeField* f = C->DataFieldOfCol(Col))
      return f->Caption();
  return h.join(u'/');
}

// The order matters: the position in this list is the chart type that the settings window compares
// with ctPizza, so a new entry or a change of order must go together with the ct constants.
QStringList TiposGrafico()
{
  return {QStringLiteral("Barras"),      QStringLiteral("Barras Empilhadas"),
          QStringLiteral("Linhas"),      QStringLiteral("Pontos"),
          QStringLiteral("Área"),        QStringLiteral("Pizza"),
          QStringLiteral("Linhas Finas")};
}

}  // namespace

// ---------------------------------------------------------------------------

TCell MakeCell(int Row, int Col, const QVariant& Value) { return TCell{Row, Col, Value}; }

TExcel::TExcel() = default;
TExcel::~TExcel() = default;

void TExcel::Open(bool) { FOpen = true; }

void TExcel::NewWorkbook(const QString& SheetName)
{
  // Starts from an empty buffer, so cells, formula marks and widths of an earlier workbook do not
  // leak into this one.
  FSheet = SheetName;
  FCells.clear();
  FFormulas.clear();
  FWidths.clear();
}

void TExcel::SetCell(const TCell& Cell, bool AsFormula)
{
  // FCells and FFormulas run in parallel: entry i of one belongs to entry i of the other, and
  // SaveAs reads them by the same index. Whatever adds to or clears one list must do the same with
  // the other.
  FCells << Cell;
  FFormulas << AsFormula;
}

void TExcel::SetColumnWidth(int Col, int Width) { FWidths << qMakePair(Col, Width); }

void TExcel::SaveAs(const QString& FileName)
{
  // The spreadsheet object exists only during this call; until here the cells were just collected
  // in memory. The buffer is left as it is, so the same content can be saved again until Close or
  // NewWorkbook empties it.
  TTrExcel x;
  x.FileName = FileName;
  x.Conecta(false, true);
  x.NovaPlanilha(FSheet);
  for (int i = 0; i < FCells.size(); ++i) {
    const TCell& c = FCells[i];
    const int t = c.Value.typeId();
    // A date with time 00:00 is formatted as a plain date, one at 08:30 as date and time, and a
    // QDate as a date. Other values, including numbers and texts, take the general format.
    const TFormatoCelula f = t == QMetaType::QDateTime
                                 ? (c.Value.toDateTime().time() == QTime(0, 0) ? fcData : fcDataHora)
                             : t == QMetaType::QDate ? fcData
                                                     : fcGeral;
    x.SetCelula(c.Row, c.Col, FFormulas[i], c.Value, f);
  }
  for (const auto& [col, w] : FWidths)
    x.AjustaColuna(col, w);
  x.Fecha();
}

void TExcel::Close()
{
  FCells.clear();
  FFormulas.clear();
  FWidths.clear();
  FOpen = false;
}

// ---------------------------------------------------------------------------

void BuildCubeChart(QChart* Chart, TDCube* Cube, int ChartType, bool CompleteNames)
{
  // Rebuilds the chart from nothing: the old series and axes go first, so an invalid selection
  // further down leaves an empty chart and not the previous picture.
  Chart->removeAllSeries();
  for (QAbstractAxis* a : Chart->axes())
    Chart->removeAxis(a);
  // The end of the selection may lie before its start, so the bounds are put in order first and
  // then cut to the existing data. With no data rows r1 becomes -1, which the test below catches
  // along with a negative start.
  int r0 = Cube->SelStartRow, r1 = Cube->SelEndRow, c0 = Cube->SelStartCol, c1 = Cube->SelEndCol;
  if (r0 > r1)
    std::swap(r0, r1);
  if (c0 > c1)
    std::swap(c0, c1);
  r1 = std::min(r1, Cube->DataRows() - 1);
  c1 = std::min(c1, Cube->DataCols() - 1);
  if (r0 < 0 || c0 < 0 || r1 < r0 || c1 < c0)
    return;
  auto valor = [Cube](int R, int C) { return Cube->DataValue(R, C).toDouble(); };
  // Series of points (row or column, value) along the categories.
  struct Serie {
    QString Titulo;
    QStringList Rotulos;
    QList<double> Valores;
  };
  QList<Serie> series;
  // A selection of a single column becomes one series with the rows as categories. Wider
  // selections give one series per row with the columns as categories. Rows 2 to 4 of one column
  // make one series of three points; the same rows over two columns make three series of two
  // points.
  if (c0 == c1) {
    Serie s;
    s.Titulo = RotuloColuna(Cube, c0);
    for (int r = r0; r <= r1; ++r) {
      s.Rotulos << RotuloLinha(Cube, r, CompleteNames);
      s.Valores << valor(r, c0);
    }
    series << s;
  } else {
    for (int r = r0; r <= r1; ++r) {
      Serie s;
      s.Titulo = RotuloLinha(Cube, r, CompleteNames);
      for (int c = c0; c <= c1; ++c) {
        s.Rotulos << RotuloColuna(Cube, c);
        s.Valores << valor(r, c);
      }
      series << s;
    }
  }
  // The range test above guarantees at least one series. The labels of the first serve for the
  // whole chart, as the series are built over the same rows or columns.
  const QStringList categorias = series.first().Rotulos;
  // A pie has no axes, so this branch leaves before they are created. The labels become the slice
  // names, which ApplySettings later stores before it decorates them.
  if (ChartType == ctPizza) {
    for (const Serie& s : series) {
      auto* p = new QPieSeries(Chart);
      p->setName(s.Titulo);
      for (int i = 0; i < s.Valores.size(); ++i)
        p->append(s.Rotulos[i], s.Valores[i]);
      Chart->addSeries(p);
    }
    return;
  }
  auto* eixoX = new QBarCategoryAxis(Chart);
  eixoX->append(categorias);
  auto* eixoY = new QValueAxis(Chart);
  Chart->addAxis(eixoX, Qt::AlignBottom);
  Chart->addAxis(eixoY, Qt::AlignLeft);
  // Both limits start at 0, so the axis includes the zero line: values 5 and 8 give 0 to 8, and -3
  // and -1 give -3 to 0. When the values are all 0 the upper limit is raised to 1, which avoids an
  // axis of zero length.
  double menor = 0, maior = 0;
  for (const Serie& s : series)
    for (double v : s.Valores) {
      menor = std::min(menor, v);
      maior = std::max(maior, v);
    }
  eixoY->setRange(menor, maior > menor ? maior : menor + 1);
  if (ChartType == ctBarras || ChartType == ctBarrasEmpilhadas) {
    QAbstractBarSeries* b =
        ChartType == ctBarras ? static_cast<QAbstractBarSeries*>(new QBarSeries(Chart)) : new QStackedBarSeries(Chart);
    for (const Serie& s : series) {
      auto* set = new QBarSet(s.Titulo, b);
      for (double v : s.Valores)
        set->append(v);
      b->append(set);
    }
    // Stacked bars pile up the values of a category, so the top of the axis must fit the sum and
    // not the largest single value: 3 and 4 in one category need an axis up to 7.
    if (ChartType == ctBarrasEmpilhadas) {
      QList<double> soma(categorias.size(), 0);
      for (const Serie& s : series)
        for (int i = 0; i < s.Valores.size(); ++i)
          soma[i] += s.Valores[i];
      for (double v : soma)
        maior = std::max(maior, v);
      eixoY->setRange(menor, maior > menor ? maior : menor + 1);
    }
    // The series has to be in the chart before its axes are attached; Qt Charts refuses to attach
    // an axis to a series that has no chart. The branches below keep the same order.
    Chart->addSeries(b);
    b->attachAxis(eixoX);
    b->attachAxis(eixoY);
    return;
  }
  for (const Serie& s : series) {
    // A point's x is its index, because the category axis places category i at position i: the
    // third value is drawn at 2, above the third label.
    QXYSeries* x = ChartType == ctPontos ? static_cast<QXYSeries*>(new QScatterSeries(Chart)) : new QLineSeries(Chart);
    x->setName(s.Titulo);
    for (int i = 0; i < s.Valores.size(); ++i)
      x->append(i, s.Valores[i]);
    // The line only serves as the upper edge of the area. The area is what gets added to the chart
    // and carries the title and the axes, hence the "continue" past the steps for plain lines.
    if (ChartType == ctArea) {
      auto* a = new QAreaSeries(static_cast<QLineSeries*>(x));
      a->setName(s.Titulo);
      Chart->addSeries(a);
      a->attachAxis(eixoX);
      a->attachAxis(eixoY);
      continue;
    }
    if (ChartType == ctLinhasFinas)
      x->setPen(QPen(x->pen().color(), 1));
    Chart->addSeries(x);
    x->attachAxis(eixoX);
    x->attachAxis(eixoY);
  }
}

TfdChartConfig::TfdChartConfig(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdChartConfig"));
  SetCaption(QStringLiteral("Configuração do Gráfico"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  auto* l = new QVBoxLayout(this);
  PageCtrl = new QTabWidget(this);
  l->addWidget(PageCtrl);
  // These helpers set each control's object name and starting value. For the check boxes and
  // combos this happens before any signal is connected, so building the window does not set off
  // the handlers.
  auto pagina = [this](const char* Nome, const QString& Titulo) {
    auto* w = new QWidget;
    w->setObjectName(QLatin1String(Nome));
    PageCtrl->addTab(w, Titulo);
    return new QFormLayout(w);
  };
  auto combo = [this](const char* Nome, const QStringList& Itens, int Atual) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(Nome));
    c->addItems(Itens);
    c->setCurrentIndex(Atual);
    return c;
  };
  auto caixa = [this](const char* Nome, const QString& Texto, bool Marcada) {
    auto* c = new QCheckBox(Texto, this);
    c->setObjectName(QLatin1String(Nome));
    c->setChecked(Marcada);
    return c;
  };

  QFormLayout* f = pagina("tsApresentacao", QStringLiteral("Apresentação"));
  mTitle = new QPlainTextEdit(QStringLiteral("Título"), this);
  mTitle->setObjectName(QStringLiteral("mTitle"));
  mTitle->setMaximumHeight(60);
  f->addRow(QStringLiteral("Título:"), mTitle);
  cbChartType = combo("cbChartType", TiposGrafico(), 0);
  f->addRow(QStringLiteral("Tipo:"), cbChartType);
  chkMarks = caixa("chkMarks", QStringLiteral("Mostrar valores"), false);
  // The third state means that some series show their marks and others don't. It is set by
  // SyncFromChart; the click handler below turns it into "checked", so a user's click ends in on
  // or off.
  chkMarks->setTristate(true);
  cbMarksType = combo("cbMarksType",
                      {QStringLiteral("Valor"), QStringLiteral("Títlulo e Valor"), QStringLiteral("Percentual"),
                       QStringLiteral("Título e Percentual")},
                      0);
  cbMarksType->setEnabled(false);
  f->addRow(chkMarks, cbMarksType);

  f = pagina("ts3D", QStringLiteral("3D"));
  cbZoom = combo("cbZoom",
                 {QStringLiteral("150"), QStringLiteral("125"), QStringLiteral("100"), QStringLiteral("75"),
                  QStringLiteral("50")},
                 2);
  f->addRow(QStringLiteral("Zoom (%):"), cbZoom);
  chkChart3D = caixa("chkChart3D", QStringLiteral("3D"), true);
  f->addRow(chkChart3D);
  pnlRotation = new QWidget(this);
  pnlRotation->setObjectName(QStringLiteral("pnlRotation"));
  auto* r = new QFormLayout(pnlRotation);
  r->setContentsMargins(0, 0, 0, 0);
  chkOrthogonal = caixa("chkOrthogonal", QStringLiteral("Ortogonal"), true);
  r->addRow(chkOrthogonal);
  auto rotacao = [this, r](const char* Nome, const QString& Titulo, QLabel*& Rotulo) {
    auto* b = new QScrollBar(Qt::Horizontal, pnlRotation);
    b->setObjectName(QLatin1String(Nome));
    b->setRange(2, 90);
    b->setValue(90);
    Rotulo = new QLabel(pnlRotation);
    auto* linha = new QHBoxLayout;
    linha->addWidget(b, 1);
    linha->addWidget(Rotulo);
    r->addRow(Titulo, linha);
    QLabel* rotulo = Rotulo;
    // The handler is connected after range and value are set, so it doesn't run during
    // construction. That is why the label gets its first text separately below.
    connect(b, &QScrollBar::valueChanged, this, Guarded([this, b, rotulo] {
              rotulo->setText(QStringLiteral("%1 graus").arg(b->value()));
              ApplySettings();
            }));
    Rotulo->setText(QStringLiteral("%1 graus").arg(b->value()));
    return b;
  };
  sbHorizRot = rotacao("sbHorizRot", QStringLiteral("Rotação horizontal:"), lblHorizRot);
  sbVertRot = rotacao("sbVertRot", QStringLiteral("Rotação vertical:"), lblVertRot);
  f->addRow(pnlRotation);

  f = pagina("tsLegenda", QStringLiteral("Legenda"));
  chkViewLegend = caixa("chkViewLegend", QStringLiteral("Mostrar legenda"), true);
  f->addRow(chkViewLegend);
  rgLegendPosition = combo("rgLegendPosition",
                           {QStringLiteral("À esquerda"), QStringLiteral("À direita"), QStringLiteral("Acima"),
                            QStringLiteral("Abaixo")},
                           3);
  f->addRow(QStringLiteral("Posição:"), rgLegendPosition);
  cbLegendText =
      combo("cbLegendText",
            {QStringLiteral("Somente Texto"), QStringLiteral("Texto e Valor"), QStringLiteral("Texto e Percentual")},
            1);
  f->addRow(QStringLiteral("Texto:"), cbLegendText);
  chkCompleteNames = caixa("chkCompleteNames", QStringLiteral("Mostrar os nomes completos"), false);
  f->addRow(chkCompleteNames);

  connect(cbChartType, &QComboBox::currentIndexChanged, this, Guarded([this] { TypeChanged(); }));
  // The labels are fixed when the series are built, so this option needs a rebuild and not just
  // new settings. The fresh series then get the current settings, and the controls are brought in
  // line with the result.
  connect(chkCompleteNames, &QCheckBox::toggled, this, Guarded([this] {
            if (FRebuild)
              FRebuild();
            ApplySettings();
            SyncFromChart();
          }));
  // Uses clicked and not a state signal: clicked comes from the user alone, so the setCheckState
  // calls here and in SyncFromChart don't start this handler again.
  connect(chkMarks, &QCheckBox::clicked, this, Guarded([this] {
            if (chkMarks->checkState() == Qt::PartiallyChecked)
              chkMarks->setCheckState(Qt::Checked);
            cbMarksType->setEnabled(chkMarks->checkState() != Qt::Unchecked);
            ApplySettings();
          }));
  connect(chkViewLegend, &QCheckBox::toggled, this, Guarded([this] {
            LegendRule();
            ApplySettings();
          }));
  connect(chkChart3D, &QCheckBox::toggled, this, Guarded([this] { Chart3DChanged(); }));
  connect(chkOrthogonal, &QCheckBox::toggled, this, Guarded([this] {
            OrthogonalRule();
            ApplySettings();
          }));
  for (QComboBox* c : {cbMarksType, cbZoom, rgLegendPosition, cbLegendText})
    connect(c, &QComboBox::currentIndexChanged, this, Guarded([this] { ApplySettings(); }));
  connect(mTitle, &QPlainTextEdit::textChanged, this, Guarded([this] { ApplySettings(); }));
  // The starting values caused no signal, so the rules are run once by hand to enable or disable
  // the dependent controls. LegendRule copes with there being no chart yet.
  OrthogonalRule();
  LegendRule();
  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().topRight() - QPoint(320, 0));
}

TfdChartConfig::~TfdChartConfig() = default;

// Only stores the two; the look of the chart changes at the next ApplySettings. Rebuild may be
// empty, as its callers test it first. It is expected to refill the same chart, since FChart is
// kept across the call.
void TfdChartConfig::SetChart(QChart* Chart, std::function<void()> Rebuild)
{
  FChart = Chart;
  FRebuild = std::move(Rebuild);
}

// Orthogonal or "Pizza": no rotation.
void TfdChartConfig::OrthogonalRule()
{
  // Disables the controls but keeps the slider values. ApplySettings goes on writing rotation and
  // elevation to the chart, next to the 3D and orthogonal flags.
  const bool gira = chkChart3D->isChecked() && !chkOrthogonal->isChecked() && cbChartType->currentIndex() != ctPizza;
  for (QWidget* w : {static_cast<QWidget*>(lblHorizRot), static_cast<QWidget*>(lblVertRot),
                     static_cast<QWidget*>(sbHorizRot), static_cast<QWidget*>(sbVertRot)})
    w->setEnabled(gira);
}

void TfdChartConfig::Chart3DChanged()
{
  // The orthogonal box and the sliders live inside pnlRotation, so disabling the panel blocks them
  // together. Their own enabled state is still set, for the moment when the panel comes back.
  pnlRotation->setEnabled(chkChart3D->isChecked());
  chkOrthogonal->setEnabled(chkChart3D->isChecked() && cbChartType->currentIndex() != ctPizza);
  OrthogonalRule();
  ApplySettings();
}

// The legend's controls while it is shown; its text style for a single series only.
void TfdChartConfig::LegendRule()
{
  const bool v = chkViewLegend->isChecked();
  rgLegendPosition->setEnabled(v);
  // FChart is tested first because the constructor calls this before SetChart can have run.
  cbLegendText->setEnabled(v && FChart && FChart->series().size() == 1);
}

void TfdChartConfig::TypeChanged()
{
  // Choosing the pie unticks "Ortogonal", and choosing another type ticks it again, whatever the
  // user had set. If the tick changes, its own handler already calls ApplySettings on the old
  // series, so the settings must be applied again after the rebuild.
  const bool pizza = cbChartType->currentIndex() == ctPizza;
  chkOrthogonal->setChecked(!pizza);
  chkOrthogonal->setEnabled(!pizza && chkChart3D->isChecked());
  OrthogonalRule();
  if (FRebuild)
    FRebuild();
  ApplySettings();
  SyncFromChart();
}

namespace {

// A mark's text by its style: 0 value, 1 title and value, 2 percent, 3 title and percent.
QString CubeToolsMarkText(int Style, const QString& Title, double Value, double Percent)
{
  // Uses the default locale's separators. Whole numbers show no decimals and others show two: 12
  // stays "12", while 12.5 gets two decimal places.
  const QString v = QLocale().toString(Value, 'f', Value == std::floor(Value) ? 0 : 2);
  // Percent is a fraction from 0 to 1, as the pie slices supply it: 0.256 gives "26%".
  const QString p = QLocale().toString(Percent * 100, 'f', 0) + u'%';
  switch (Style) {
  case 1: return Title + u' ' + v;
  case 2: return p;
  case 3: return Title + u' ' + p;
  default: return v;
  }
}

}  // namespace

void TfdChartConfig::ApplySettings()
{
  // Runs from almost every control, so it must tolerate having no chart. FSyncing is set while
  // SyncFromChart moves the controls; without it, reading the chart would write back to it halfway
  // through.
  if (!FChart || FSyncing)
    return;
  const Qt::CheckState marcas = chkMarks->checkState();
  const int estilo = cbMarksType->currentIndex();
  const bool pizza = cbChartType->currentIndex() == ctPizza;
  for (QAbstractSeries* s : FChart->series()) {
    // In the mixed state the marks are neither switched on nor off, so series with and without
    // marks stay as they are. The text format is still updated.
    const bool muda = marcas != Qt::PartiallyChecked;
    const bool v = marcas == Qt::Checked;
    if (auto* b = qobject_cast<QAbstractBarSeries*>(s)) {
      if (muda)
        b->setLabelsVisible(v);
      b->setLabelsFormat(QStringLiteral("@value"));  // bars show their value only
    } else if (auto* p = qobject_cast<QPieSeries*>(s)) {
      // the slice's name stays in "qxName"; its mark (label) follows the style
      for (QPieSlice* sl : p->slices()) {
        // The plain name is saved once, before the first change of the label. Without it a second
        // pass would decorate the decorated text: "Norte" would become "Norte 10" and then "Norte
        // 10 10".
        if (!sl->property("qxName").isValid())
          sl->setProperty("qxName", sl->label());
        if (muda)
          sl->setLabelVisible(v);
        // Asks the slice itself and not the check box, because in the mixed state slices can
        // differ. A slice without a visible mark gets its plain name back.
        sl->setLabel(sl->isLabelVisible()
                         ? CubeToolsMarkText(estilo, sl->property("qxName").toString(), sl->value(), sl->percentage())
                         : sl->property("qxName").toString());
      }
    } else if (auto* x = qobject_cast<QXYSeries*>(s)) {
      if (muda)
        x->setPointLabelsVisible(v);
      // Points have no percentage, so only the title part of the style counts here: styles 1 and 3
      // put the series name before the value, and styles 0 and 2 show the value alone.
      x->setPointLabelsFormat(estilo == 1 || estilo == 3 ? s->name() + QStringLiteral(" @yPoint")
                                                         : QStringLiteral("@yPoint"));
    }
  }
  FChart->setTitle(mTitle->toPlainText());
  FChart->setAnimationOptions(QChart::NoAnimation);  // a saved picture shows the whole chart
  // The view: 3D, rotation, elevation, perspective and zoom, kept on the chart for its painter.
  FChart->setProperty("qxView3D", chkChart3D->isChecked());
  FChart->setProperty("qxOrthogonal", chkOrthogonal->isChecked());
  FChart->setProperty("qxZoom", cbZoom->currentText().toInt());
  // The sliders go from 2 to 90, which gives angles from 272 to 360; their starting value of 90
  // gives 360. A pie ignores them and takes fixed angles with no perspective.
  FChart->setProperty("qxRotation", pizza ? 360 : 270 + sbHorizRot->value());
  FChart->setProperty("qxElevation", pizza ? 315 : 270 + sbVertRot->value());
  FChart->setProperty("qxPerspective", pizza ? 0 : 50);
  for (QAbstractAxis* a : FChart->axes())
    a->setVisible(!pizza);
  FChart->legend()->setVisible(chkViewLegend->isChecked());
  // Same order as the entries of rgLegendPosition. The clamp keeps the index inside the array even
  // when the combo has no current entry and returns -1.
  const Qt::Alignment pos[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignTop, Qt::AlignBottom};
  FChart->legend()->setAlignment(pos[std::clamp(rgLegendPosition->currentIndex(), 0, 3)]);
  // Legend texts of a single pie: plain, with the value or with the percentage.
  if (FChart->series().size() == 1)
    if (auto* p = qobject_cast<QPieSeries*>(FChart->series().first()))
      for (QLegendMarker* m : FChart->legend()->markers(p))
        if (auto* pm = qobject_cast<QPieLegendMarker*>(m)) {
          QPieSlice* sl = pm->slice();
          // Built from the saved name and not from the slice's label, which may already contain
          // the value or percentage of the mark.
          const QString nome = sl->property("qxName").toString();
          const int t = cbLegendText->currentIndex();
          // Maps the legend's three choices to the mark styles: 0 is the bare name, 2 becomes
          // style 3 (title and percent), and the rest becomes style 1 (title and value).
          pm->setLabel(t == 0   ? nome
                       : t == 2 ? CubeToolsMarkText(3, nome, sl->value(), sl->percentage())
                                : CubeToolsMarkText(1, nome, sl->value(), sl->percentage()));
        }
}

void TfdChartConfig::SyncFromChart()
{
  if (!FChart)
    return;
  // Counts the series that show marks. All of them gives checked, none gives unchecked, and a part
  // gives the mixed state; two of three series, for instance, is mixed. A chart without series
  // counts as unchecked.
  int com = 0, total = 0;
  for (QAbstractSeries* s : FChart->series()) {
    bool v = false;
    if (auto* b = qobject_cast<QAbstractBarSeries*>(s))
      v = b->isLabelsVisible();
    else if (auto* p = qobject_cast<QPieSeries*>(s))
      v = !p->slices().isEmpty() && p->slices().first()->isLabelVisible();
    else if (auto* x = qobject_cast<QXYSeries*>(s))
      v = x->pointLabelsVisible();
    com += v ? 1 : 0;
    ++total;
  }
  // Resetting cbLegendText below fires its change signal, which leads to ApplySettings; the flag
  // makes that call return at once.
  FSyncing = true;
  chkMarks->setCheckState(total > 0 && com == total ? Qt::Checked : com == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
  cbMarksType->setEnabled(chkMarks->checkState() != Qt::Unchecked);
  // The legend styles with value or percentage apply to a single series only, so with none or
  // several the choice goes back to plain text. LegendRule then disables the combo.
  if (total != 1)
    cbLegendText->setCurrentIndex(0);
  FSyncing = false;
  LegendRule();
}

// ---------------------------------------------------------------------------

TfdCubeFilterField::TfdCubeFilterField(TDCubeField* F, QWidget* Owner) : QWidget(Owner), Field(F)
{
  setObjectName(QStringLiteral("Frame%1").arg(F->Position()));
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(2, 2, 2, 2);
  auto* topo = new QHBoxLayout;
  lblName = new QLabel(F->Caption(), this);
  QFont fn = lblName->font();
  fn.setBold(true);
  lblName->setFont(fn);
  lblCount = new QLabel(this);
  lblCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  btnExpand = new QToolButton(this);
  btnExpand->setText(QStringLiteral(">>"));
  topo->addWidget(lblName, 1);
  topo->addWidget(lblCount);
  topo->addWidget(btnExpand);
  l->addLayout(topo);
  lstItems = new QListWidget(this);
  // List row i is item i of the field. ApplyItems depends on this match, so the list must not be
  // sorted or filtered on its own. The boxes are filled before itemChanged is connected, so this
  // loop doesn't touch the cube.
  for (int i = 0; i < F->ItemCount(); ++i) {
    auto* it = new QListWidgetItem(F->Item(i)->Text(), lstItems);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(F->Item(i)->Visible() ? Qt::Checked : Qt::Unchecked);
  }
  l->addWidget(lstItems);
  SetExpanded(false);
  UpdateCount();
  connect(btnExpand, &QToolButton::clicked, this, [this] { SetExpanded(!Expanded()); });
  connect(lstItems, &QListWidget::itemChanged, this, [this](QListWidgetItem* I) {
    RunGuarded([&] {
      const Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
      ItemClicked(lstItems->row(I), m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier));
    });
  });
}

// Asks whether the list would be visible inside this frame. A plain isVisible() would be false as
// long as the dialog itself is not on screen, and the button would then work from the wrong state.
bool TfdCubeFilterField::Expanded() const { return lstItems->isVisibleTo(const_cast<TfdCubeFilterField*>(this)); }

void TfdCubeFilterField::SetExpanded(bool Value)
{
  lstItems->setVisible(Value);
  btnExpand->setText(Value ? QStringLiteral("<<") : QStringLiteral(">>"));
  setFixedHeight(Value ? 154 : 24);
}

// An unticked box is a filtered value, so the count comes from the boxes and not from the cube.
// UpdateCount must therefore run after ApplyItems has corrected them.
int TfdCubeFilterField::FilteredCount() const
{
  int n = 0;
  for (int i = 0; i < lstItems->count(); ++i)
    n += lstItems->item(i)->checkState() == Qt::Checked ? 0 : 1;
  return n;
}

void TfdCubeFilterField::UpdateCount()
{
  const int n = FilteredCount();
  lblCount->setText(QStringLiteral("%1 valor(es) filtrado(s)").arg(n));
  lblCount->setStyleSheet(n > 0 ? QStringLiteral("color: red") : QString());
}

void TfdCubeFilterField::ItemClicked(int Index, bool Shift, bool Ctrl)
{
  // Called after the clicked box has already changed. The blocker keeps the setCheckState calls
  // below from coming back here through itemChanged.
  const QSignalBlocker b(lstItems);
  const bool estado = lstItems->item(Index)->checkState() == Qt::Checked;
  // Shift gives the range between the previous click and this one the state of the previous click,
  // and that includes the box just clicked. If row 2 was unticked last, Shift on row 5 unticks
  // rows 2 to 5. With a negative LastClicked there is no range.
  if (Shift && LastClicked >= 0) {
    for (int i = std::min(LastClicked, Index); i <= std::max(LastClicked, Index); ++i)
      lstItems->item(i)->setCheckState(LastState ? Qt::Checked : Qt::Unchecked);
  } else if (Ctrl) {
    // Ctrl spreads the new state of the clicked box to the whole list.
    for (int i = 0; i < lstItems->count(); ++i)
      lstItems->item(i)->setCheckState(estado ? Qt::Checked : Qt::Unchecked);
  }
  ApplyItems();
  UpdateCount();
  LastClicked = Index;
  // Read again after ApplyItems, because a refused change puts the box back; the next Shift range
  // must start from the state that really holds.
  LastState = lstItems->item(Index)->checkState() == Qt::Checked;
}

void TfdCubeFilterField::ApplyItems()
{
  // shown first, hidden after: a field never loses its last visible item on the way
  for (int pass = 0; pass < 2; ++pass)
    for (int i = lstItems->count() - 1; i >= 0; --i) {
      const bool v = lstItems->item(i)->checkState() == Qt::Checked;
      // Pass 0 handles the ticked items and pass 1 the unticked ones. Take items A and B with only
      // B shown, and a change to only A: a single backward pass would hide B while A is still
      // hidden, whereas here A is shown first.
      if (v == (pass == 0))
        try {
          // A refused item must not stop the others, so its exception is swallowed and the loop
          // goes on. The result becomes visible below, where the boxes are read back from the
          // cube.
          Field->Item(i)->SetVisible(v);
        } catch (const Exception&) {
        }
    }
  // what the cube refused shows as it is
  const QSignalBlocker b(lstItems);
  for (int i = 0; i < lstItems->count(); ++i)
    lstItems->item(i)->setCheckState(Field->Item(i)->Visible() ? Qt::Checked : Qt::Unchecked);
}

TfdCubeFilter::TfdCubeFilter(TDCube* Cube, QWidget* Owner) : TForm(Owner), FCube(Cube)
{
  SetName(QStringLiteral("fdCubeFilter"));
  SetCaption(QStringLiteral("Filtros"));
  Position = poScreenCenter;
  auto* l = new QVBoxLayout(this);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  auto* box = new QWidget;
  auto* bl = new QVBoxLayout(box);
  bl->setContentsMargins(0, 0, 0, 0);
  bl->setSpacing(1);
  for (int i = 0; i < Cube->FieldCount(); ++i) {
    TDCubeField* f = Cube->Field(i);
    // Data fields hold the measured values and get no frame; fields of the other orientations do,
    // whether or not they are on the grid's rows or columns.
    if (f->Orientation() == DCData)
      continue;
    auto* fr = new TfdCubeFilterField(f, box);
    bl->addWidget(fr);
    Frames << fr;
  }
  bl->addStretch();
  scroll->setWidget(box);
  l->addWidget(scroll);
  auto* b = new QHBoxLayout;
  btnRemoveFilters = AddButton(this, b, "btnRemoveFilters", QStringLiteral("Remover Filtros"));
  btnRemoveFilters->setToolTip(QStringLiteral("Remover todas as condições de filtro"));
  b->addStretch();
  btnClose = AddButton(this, b, "btnClose", QStringLiteral("Fechar"));
  l->addLayout(b);
  BindModalResult(btnClose, mrOk);
  connect(btnRemoveFilters, &QPushButton::clicked, this, Guarded([this] { btnRemoveFiltersClick(); }));
  resize(380, 420);
}

TfdCubeFilter::~TfdCubeFilter() = default;

void TfdCubeFilter::btnRemoveFiltersClick()
{
  for (TfdCubeFilterField* f : Frames) {
    // With the signals blocked, the boxes of a field are first ticked together and then applied in
    // one go. Otherwise each box would run ItemClicked, and with it the whole of ApplyItems.
    const QSignalBlocker b(f->lstItems);
    for (int i = 0; i < f->lstItems->count(); ++i)
      f->lstItems->item(i)->setCheckState(Qt::Checked);
    f->ApplyItems();
    f->UpdateCount();
  }
}

void ShowCubeFilter(TDCube* Cube)
{
  // The items have already been changed while the dialog was open, so there is nothing to undo or
  // confirm. The refresh follows however the dialog was closed.
  TfdCubeFilter f(Cube);
  f.ShowModal();
  Cube->Refresh();
}

// ---------------------------------------------------------------------------

std::function<bool(QWidget*, QString&, int&, int&)> TfdCubeConfigPrint::FontDialog = [](QWidget* Parent, QString& Name,
                                                                                        int& Size, int& Style) {
  // A replaceable function, so the font choice can be supplied in another way. A replacement
  // should keep the contract: Name, Size and Style change only when the result is true.
  QFont f(Name, Size);
  f.setBold(Style & fsBold);
  f.setItalic(Style & fsItalic);
  bool ok = false;
  const QFont r = QFontDialog::getFont(&ok, f, Parent);
  if (ok) {
    Name = r.family();
    Size = r.pointSize();
    Style = (r.bold() ? fsBold : 0) | (r.italic() ? fsItalic : 0);
  }
  return ok;
};

QString FontStyleText(int Style)
{
  // Bits other than bold and italic are masked out first, so a style that also carries such bits
  // still finds its text.
  switch (Style & (fsBold | fsItalic)) {
  case fsBold: return QStringLiteral("Negrito");
  case fsItalic: return QStringLiteral("Itálico");
  case fsBold | fsItalic: return QStringLiteral("Negrito Itálico");
  default: return QStringLiteral("Normal");
  }
}

void ParseCubeFont(const QString& Text, QString& Name, int& Size, int& Style)
{
  // Reads name, size and then style words in any order: "Courier New,10,bold" gives size 10 and
  // fsBold. A size that is missing, not a number or not positive becomes 8. The style words must
  // be in lower case; unknown ones are skipped. An empty text gives an empty name, which the
  // caller has to replace.
  const QStringList p = Text.split(u',');
  Name = p.value(0).trimmed();
  Size = p.size() > 1 ? p[1].trimmed().toInt() : 8;
  if (Size <= 0)
    Size = 8;
  Style = 0;
  for (int i = 2; i < p.size(); ++i) {
    if (p[i].trimmed() == QLatin1String("bold"))
      Style |= fsBold;
    if (p[i].trimmed() == QLatin1String("italic"))
      Style |= fsItalic;
  }
}

QString CubeFontText(const QString& Name, int Size, int Style)
{
  // The counterpart of ParseCubeFont: the words "bold" and "italic" must stay spelled as that
  // function expects them.
  QString r = QStringLiteral("%1,%2").arg(Name).arg(Size);
  if (Style & fsBold)
    r += QStringLiteral(",bold");
  if (Style & fsItalic)
    r += QStringLiteral(",italic");
  return r;
}

TfdCubeConfigPrint::TfdCubeConfigPrint(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdCubeConfigPrint"));
  SetCaption(QStringLiteral("Configurar Impressão do Cubo"));
  Position = poMainFormCenter;
  auto* l = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  edHeader = new QLineEdit(this);
  f->addRow(QStringLiteral("Cabeçalho:"), edHeader);
  l->addLayout(f);
  auto* g = new QGroupBox(QStringLiteral("Fonte"), this);
  auto* gf = new QFormLayout(g);
  lblFontName = new QLabel(g);
  lblFontSize = new QLabel(g);
  lblFontStyle = new QLabel(g);
  lblSample = new QLabel(QStringLiteral("Exemplo"), g);
  gf->addRow(QStringLiteral("Nome:"), lblFontName);
  gf->addRow(QStringLiteral("Tamanho:"), lblFontSize);
  gf->addRow(QStringLiteral("Estilo:"), lblFontStyle);
  gf->addRow(lblSample);
  btnFont = new QPushButton(QStringLiteral("Fonte ..."), g);
  gf->addRow(btnFont);
  l->addWidget(g);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnOK = AddButton(this, b, "btnOK", QStringLiteral("OK"));
  btnCancel = AddButton(this, b, "btnCancel", QStringLiteral("Cancelar"));
  l->addLayout(b);
  BindModalResult(btnOK, mrOk);
  BindModalResult(btnCancel, mrCancel);
  // The members are handed over by reference and stay untouched on cancel, so the labels need a
  // new text only after a true result.
  connect(btnFont, &QPushButton::clicked, this, Guarded([this] {
            if (FontDialog(this, FontName, FontSize, FontStyle))
              ShowFont();
          }));
}

TfdCubeConfigPrint::~TfdCubeConfigPrint() = default;

void TfdCubeConfigPrint::ShowFont()
{
  // Call this after any change to FontName, FontSize or FontStyle; the labels and the sample don't
  // follow the members by themselves.
  lblFontName->setText(FontName);
  lblFontSize->setText(QString::number(FontSize));
  lblFontStyle->setText(FontStyleText(FontStyle));
  QFont f(FontName, FontSize);
  f.setBold(FontStyle & fsBold);
  f.setItalic(FontStyle & fsItalic);
  lblSample->setFont(f);
}

bool ConfigCubePrint(QString& Header, QString& FontName, int& FontSize, int& FontStyle)
{
  TfdCubeConfigPrint d;
  d.edHeader->setText(Header);
  d.FontName = FontName;
  d.FontSize = FontSize;
  d.FontStyle = FontStyle;
  // The font members have just been set from outside, so the labels must be filled before the
  // window appears.
  d.ShowFont();
  const bool ok = d.ShowModal() == mrOk;
  // The arguments receive the dialog's values even after a cancel. The caller has to look at the
  // result before it keeps or stores them.
  Header = d.edHeader->text();
  FontName = d.FontName;
  FontSize = d.FontSize;
  FontStyle = d.FontStyle;
  return ok;
}

// ---------------------------------------------------------------------------

TfdCubeSort::TfdCubeSort(TDCube* Cube, QWidget* Owner) : TForm(Owner), FCube(Cube)
{
  SetName(QStringLiteral("fdCubeSort"));
  SetCaption(QStringLiteral("Ordenação"));
  Position = poScreenCenter;
  auto* l = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("Todos os campos:"), this));
  cbAllFields = new QComboBox(this);
  topo->addWidget(cbAllFields, 1);
  rbAsc = new QRadioButton(QStringLiteral("Ascendente"), this);
  rbAsc->setChecked(true);
  rbDesc = new QRadioButton(QStringLiteral("Descendente"), this);
  topo->addWidget(rbAsc);
  topo->addWidget(rbDesc);
  btnApply = new QPushButton(QStringLiteral("Aplicar"), this);
  topo->addWidget(btnApply);
  l->addLayout(topo);
  Grid = new QTableWidget(0, 3, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setHorizontalHeaderLabels(
      {QStringLiteral("Campo"), QStringLiteral("Ordernar de acordo com"), QStringLiteral("Ordenação")});
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->verticalHeader()->hide();
  Grid->setColumnWidth(0, 140);
  Grid->setColumnWidth(1, 200);
  l->addWidget(Grid);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnClose = AddButton(this, b, "btnClose", QStringLiteral("Fechar"));
  l->addLayout(b);
  BindModalResult(btnClose, mrOk);
  // The empty first entry means "no field chosen"; it carries no data, which btnApplyClick
  // recognises as an empty name.
  cbAllFields->addItem(QString());
  for (TDCubeField* f : Cube->DataFields()) {
    DataFields << f->Name();
    cbAllFields->addItem(f->Caption(), f->Name());
  }
  for (int i = 0; i < Cube->FieldCount(); ++i) {
    TDCubeField* f = Cube->Field(i);
    if (f->Orientation() == DCData)
      continue;
    TCubeSortRow r;
    r.FieldName = f->Name();
    // The cube holds the rank field as an index, while the row keeps its name. An index outside
    // the field list, such as -1, or a rank of DCRankNone leaves the row without an order.
    if (f->RankOrder() != DCRankNone && f->RankField() >= 0 && f->RankField() < Cube->FieldCount()) {
      r.OrderField = Cube->Field(f->RankField())->Name();
      r.OrderType = f->RankOrder();
    }
    Fields << r;
  }
  FillGrid();
  connect(btnApply, &QPushButton::clicked, this, Guarded([this] { btnApplyClick(); }));
  resize(520, 320);
}

TfdCubeSort::~TfdCubeSort() = default;

void TfdCubeSort::FillGrid()
{
  FFilling = true;
  Grid->setRowCount(int(Fields.size()));
  for (int i = 0; i < Fields.size(); ++i) {
    const TCubeSortRow& r = Fields[i];
    TDCubeField* f = FCube->FindField(r.FieldName);
    auto* nome = new QTableWidgetItem(f ? f->Caption() : r.FieldName);
    nome->setFlags(nome->flags() & ~Qt::ItemIsEditable);
    Grid->setItem(i, 0, nome);
    auto* campo = new QComboBox(Grid);
    campo->addItem(QString());
    for (const QString& d : DataFields)
      campo->addItem(FCube->FindField(d)->Caption(), d);
    // findData returns -1 for a name that is not among the data fields; the row then shows the
    // empty entry 0.
    campo->setCurrentIndex(std::max(0, campo->findData(r.OrderField)));
    Grid->setCellWidget(i, 1, campo);
    auto* tipo = new QComboBox(Grid);
    // The position in this list is the order type itself: 0 none, 1 descending, 2 ascending.
    // SetRow, btnApplyClick and WriteBack use the same numbers.
    tipo->addItems({QString(), QStringLiteral("Descendente"), QStringLiteral("Ascendente")});
    tipo->setCurrentIndex(std::clamp(r.OrderType, 0, 2));
    Grid->setCellWidget(i, 2, tipo);
    // Either combo sends the state of both, so SetRow sees the row as a whole and can correct one
    // from the other. Changes made by the code itself are kept out by FFilling.
    auto posta = [this, i, campo, tipo] {
      if (!FFilling)
        RunGuarded([&] { SetRow(i, campo->currentData().toString(), tipo->currentIndex()); });
    };
    connect(campo, &QComboBox::currentIndexChanged, this, posta);
    connect(tipo, &QComboBox::currentIndexChanged, this, posta);
  }
  FFilling = false;
}

void TfdCubeSort::SetRow(int Row, const QString& OrderField, int OrderType)
{
  TCubeSortRow& r = Fields[Row];
  r.OrderField = OrderField;
  // Keeps field and type consistent. Without a field the type is 0, and a field without a type
  // becomes ascending: choosing a field while the order is empty makes it 2, and clearing the
  // field empties the order too.
  r.OrderType = OrderField.isEmpty() ? 0 : (OrderType == 0 ? 2 : OrderType);
  r.Modified = true;
  Changed = true;
  // Shows the corrected values in the combos. FFilling stops their change signals from calling
  // SetRow again.
  FFilling = true;
  if (auto* c = qobject_cast<QComboBox*>(Grid->cellWidget(Row, 1)))
    c->setCurrentIndex(std::max(0, c->findData(r.OrderField)));
  if (auto* c = qobject_cast<QComboBox*>(Grid->cellWidget(Row, 2)))
    c->setCurrentIndex(r.OrderType);
  FFilling = false;
}

void TfdCubeSort::btnApplyClick()
{
  const QString campo = cbAllFields->currentData().toString();
  if (campo.isEmpty())
    throw Exception(QStringLiteral("Selecione o campo em que a ordenação será baseada!"));
  // Goes through SetRow so that the rows are marked as modified and the combos show the new order.
  for (int i = 0; i < Fields.size(); ++i)
    SetRow(i, campo, rbDesc->isChecked() ? 1 : 2);
}

void TfdCubeSort::WriteBack()
{
  for (const TCubeSortRow& r : Fields) {
    // Only rows touched in the dialog are written, so the other fields keep their rank settings. A
    // field that the cube no longer has is passed over.
    if (!r.Modified)
      continue;
    TDCubeField* f = FCube->FindField(r.FieldName);
    if (!f)
      continue;
    // -1 stands for no rank field, the value that the constructor's range test also reads as no
    // order.
    f->SetRankField(r.OrderField.isEmpty() ? -1 : FindCubeDataField(FCube, r.OrderField));
    f->SetRankOrder(r.OrderType);
  }
}

bool ShowCubeSort(TDCube* Cube)
{
  TfdCubeSort d(Cube);
  // The modal result is not looked at: the changes are written however the dialog was closed. The
  // cube is refreshed only when a row was changed.
  d.ShowModal();
  d.WriteBack();
  if (d.Changed)
    Cube->Refresh();
  return d.Changed;
}

// ---------------------------------------------------------------------------

void PrintCubeGrid(TDCube* Cube)
{
  TQXReportSystem r;
  r.OldMargens = true;
  QString fonte;
  int tamanho = 8, estilo = 0;
  // The cube's font text may be empty, in which case a fixed-pitch font is used below. The columns
  // are aligned with spaces, so they line up only if the characters have equal width.
  ParseCubeFont(Cube->PrinterFont, fonte, tamanho, estilo);
  if (fonte.isEmpty())
    fonte = QStringLiteral("Courier New");
  // A printed line has R heading columns followed by C value columns. The widths, the header line
  // and the data lines share this order.
  const int R = int(Cube->RowFields().size()), C = Cube->DataCols();
  // widths in characters: the widest text of each column
  QList<int> larguras(R + C, 4);
  QList<QStringList> linhas;
  QStringList topo;
  for (TDCubeField* f : Cube->RowFields())
    topo << f->Caption();
  for (int c = 0; c < C; ++c)
    topo << RotuloColuna(Cube, c);
  linhas << topo;
  for (int row = 0; row < Cube->DataRows(); ++row) {
    QStringList l;
    // A row with fewer heading levels than row fields gets empty texts for the rest. Without this
    // padding its values would slide left into the heading columns.
    for (int n = 1; n <= R; ++n)
      l << (n <= Cube->RowHeadingLevels(row) ? Cube->RowHeading(row, n) : QString());
    for (int c = 0; c < C; ++c)
      l << Cube->FormattedValue(row, c).trimmed();
    linhas << l;
  }
  // The header line is measured too, so a long caption widens its column. The starting value of 4
  // is the least width.
  for (const QStringList& l : linhas)
    for (int i = 0; i < l.size() && i < larguras.size(); ++i)
      larguras[i] = std::max(larguras[i], int(l[i].size()));
  auto texto = [&](const QStringList& L) {
    QString s;
    // Headings are aligned left and values right, with one space after each column: "Norte" in
    // width 6 gets one blank behind it, and "12" in width 4 gets two in front.
    for (int i = 0; i < L.size(); ++i)
      s += i < R ? L[i].leftJustified(larguras[i]) + u' ' : L[i].rightJustified(larguras[i]) + u' ';
    return s;
  };
  // The two callbacks hold references to the local lists and to the report itself, so they may run
  // only while this function is active, that is, during Executa.
  r.OnPrintHeader = [&](TReportSystem*) {
    r.SetFonte(fonte, tamanho);
    r.SetNegrito(true);
    r.ImprimeLinha(Cube->HeaderCaption);
    r.ImprimeLinha(texto(linhas.first()));
    r.SetNegrito(false);
  };
  r.OnPrint = [&](TReportSystem*) {
    for (int i = 1; i < linhas.size(); ++i)
      r.ImprimeLinha(texto(linhas[i]));
  };
  r.Executa();
}
