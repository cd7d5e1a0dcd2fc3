/*
 * Tests the stand-alone cube window TfdCubeAlone: opening and exporting files, showing the SQL and
 * pivoting by drag and drop. The fixture replaces the window's static FileDialog and ShiftDown
 * hooks, so a click on a button takes its path from Arquivo and its Shift state from a flag,
 * without real dialogs or keys. Cubes come from the table FATO, either written to a temporary file
 * and opened or built directly in the window's own cube. Expected messages are queued in a script
 * before the step that raises them.
 */
#include "CubeFixture.h"
#include "DCubeGrid.h"
#include "PVdCube.h"
#include "PVdCubeAlone.h"
#include "PVuCubeUtils.h"
#include "UiScript.h"
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

class CubeViewer : public qxtest::CubeDbTest {
protected:
  void SetUp() override
  {
    qxui::App();
    CubeDbTest::SetUp();
    // The hooks are static members, so their values are kept here for TearDown.
    FDialog = TfdCubeAlone::FileDialog;
    FShift = TfdCubeAlone::ShiftDown;
    TfdCubeAlone::FileDialog = [this](QWidget*, const QString&, const QString& Filter, bool Save) {
      Filtros << Filter;
      // Opening needs a path that ends in ".cub"; saving may be given any name, since the window
      // corrects the extension itself.
      EXPECT_TRUE(Save || Arquivo.endsWith(S(".cub")));
      return Arquivo;
    };
    TfdCubeAlone::ShiftDown = [this] { return Shift; };
  }
  void TearDown() override
  {
    // The installed lambdas capture this fixture, which is destroyed after the test, so they must
    // not stay in the static hooks.
    TfdCubeAlone::FileDialog = FDialog;
    TfdCubeAlone::ShiftDown = FShift;
    CubeDbTest::TearDown();
  }
  // A cube file of FATO: regions by year, with a date dimension in the query area.
  QString ArquivoDeCubo(bool WithData)
  {
    TDCube c;
    Monta(c, {"REGIAO"}, {"ANO"}, {"VALOR"}, {"PRODUTO"});
    const QString f = Dir.filePath(WithData ? S("com.cub") : S("sem.cub"));
    // Without data the file still holds the fields and their areas, but no rows.
    c.SaveToFile(f, WithData);
    return f;
  }
  // A file that cannot be read gives a marker text, so a comparison fails with a readable message.
  static QString Ler(const QString& F)
  {
    QFile f(F);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : S("(sem arquivo)");
  }

  QTemporaryDir Dir;
  QString Arquivo;
  QStringList Filtros;
  bool Shift = false;

private:
  decltype(TfdCubeAlone::FileDialog) FDialog;
  decltype(TfdCubeAlone::ShiftDown) FShift;
};

TEST_P(CubeViewer, OpensAFileAndSaysWhenItHoldsNoRows)
{
  qxui::Script s;
  TfdCubeAlone f;
  EXPECT_EQ(f.Caption(), S("Cubo"));
  EXPECT_FALSE(f.btnExportToCSV->isEnabled());
  Arquivo = ArquivoDeCubo(true);
  f.btnOpenCube->click();
  EXPECT_EQ(f.FileName, Arquivo);
  EXPECT_EQ(f.StatusPanels[1]->text(), S("4 linhas"));
  EXPECT_TRUE(f.btnExportToCSV->isEnabled());
  EXPECT_TRUE(f.btnSQL->isEnabled());
  EXPECT_EQ(Filtros, QStringList({S("Cubos do QX Pivora (*.cub)")}));

  // Queued before the call because the message box appears while the file is being opened.
  s.Answer(mrOk, S("Este arquivo de cubo não possui informações!"));
  f.OpenCubeFile(ArquivoDeCubo(false));
  EXPECT_FALSE(f.btnExportToCSV->isEnabled());

  // A cut file is refused with the reading message; the grid keeps what it had.
  QFile corte(Arquivo);
  ASSERT_TRUE(corte.open(QIODevice::ReadWrite));
  // Forty bytes leave the start of the file but not the whole cube.
  corte.resize(40);
  corte.close();
  s.Answer(mrOk, S("Erro de leitura do arquivo"));
  f.btnOpenCube->click();
  // The four fields are REGIAO, ANO, VALOR and PRODUTO, from the structure-only file opened just
  // before.
  EXPECT_EQ(f.CubeData()->FieldCount(), 4);
}

TEST_P(CubeViewer, ExportsTheGridAsTextAndTheCubeWithOrWithoutData)
{
  qxui::Script s;
  TfdCubeAlone f;
  f.OpenCubeFile(ArquivoDeCubo(true));
  const QList<QVariantList> m = f.ExportGrid();
  // One heading line, three regions and the total line.
  ASSERT_EQ(m.size(), 5);
  EXPECT_EQ(m[0], QVariantList({S("REGIAO"), S("2004"), S("2005"), S("Total")}));
  EXPECT_EQ(m[2], QVariantList({S("NORTE"), 400.0, -10.0, 390.0}));
  // LESTE has no sales in 2004: the cell is null, not zero, and becomes the empty field in
  // "LESTE;;7;7" below.
  EXPECT_TRUE(m[1][1].isNull());

  // Chosen as ".txt", written as ".csv"; no quoting.
  Arquivo = Dir.filePath(S("vendas.txt"));
  s.Answer(mrOk, S("Cubo exportado com sucesso!"));
  f.btnExportToCSV->click();
  EXPECT_EQ(Ler(Dir.filePath(S("vendas.csv"))), S("REGIAO;2004;2005;Total\r\nLESTE;;7;7\r\nNORTE;400;-10;390\r\n"
                                                  "SUL;150;30;180\r\nTotal;550;27;577\r\n"));
  // The name chosen in the dialog must not be created beside the corrected one.
  EXPECT_FALSE(QFile::exists(Arquivo));

  Arquivo = Dir.filePath(S("copia.x"));
  f.btnExportToCub->click();
  TDCube lido;
  lido.LoadFromFile(Dir.filePath(S("copia.cub")));
  // Compares the reloaded grid with the one on screen, so the export has to carry rows as well as
  // structure.
  EXPECT_EQ(qxtest::Grade(lido), qxtest::Grade(*f.CubeData()));
  Shift = true;  // structure only
  // The name is the same as before, so this export replaces the first file; the fields stay and
  // the data is gone.
  f.btnExportToCub->click();
  lido.LoadFromFile(Dir.filePath(S("copia.cub")));
  EXPECT_FALSE(lido.HasData());
  EXPECT_EQ(lido.FieldCount(), 4);

  // Nothing is left of this name once the extension is taken off, so the export stops with a
  // message.
  Arquivo = Dir.filePath(S(".cub"));
  s.Answer(mrOk, S("É necessário informar um nome para o arquivo de exportação."));
  f.btnExportToCub->click();
}

TEST_P(CubeViewer, DateHeadingsSqlViewAndTheLastItemOfADimension)
{
  qxui::Script s;
  TfdCubeAlone f;
  TDCube* c = f.CubeData();
  // Written in lower case on purpose: the SQL window shows it in upper case, except for the quoted
  // 'x', whose case is part of the value.
  c->DCRecordSource = S("select regiao, data, valor from fato where produto <> 'x'");
  c->Connection = Ado.get();
  c->AddField(S("VALOR"), S("Valor"), DCData);
  c->AddField(S("DATA"), S("Data"), DCRow);
  c->AddField(S("REGIAO"), S("Região"), DCColumn);
  c->FetchData();
  const QList<QVariantList> m = f.ExportGrid();
  // A date heading is exported as a date value at midnight, not as formatted text.
  EXPECT_EQ(m[1][0], QVariant(QDateTime(QDate(2004, 6, 15), QTime())));
  EXPECT_EQ(m[3][0], QVariant(S("Total")));

  QString visto;
  // The hook receives the modal form, reads its memo and sets the result, so no user is needed.
  const TModalFormHook anterior = SetModalFormHook([&](TForm* Form) {
    EXPECT_EQ(Form->Caption(), S("Consulta SQL"));
    visto = Form->findChild<QPlainTextEdit*>(S("Memo"))->toPlainText();
    Form->SetModalResult(mrOk);
  });
  // The cube was filled directly, not through OpenCubeFile, so the button is enabled by hand.
  f.btnSQL->setEnabled(true);
  f.btnSQL->click();
  SetModalFormHook(anterior);
  EXPECT_EQ(visto, S("SELECT REGIAO, DATA, VALOR FROM FATO WHERE PRODUTO <> 'x'"));

  TDCubeField* regiao = c->FindField(S("REGIAO"));
  regiao->FindItem(S("LESTE"))->SetVisible(false);
  regiao->FindItem(S("NORTE"))->SetVisible(false);
  s.Answer(mrOk, S("Não é permitido desmarcar todos os registros de uma dimensão."));
  // SUL is the last visible region; hiding it is refused with the message, and SetVisible reports
  // that by returning false.
  EXPECT_FALSE(regiao->FindItem(S("SUL"))->SetVisible(false));
}

TEST_P(CubeViewer, PivotsByDroppingFieldButtonsOnTheAreas)
{
  TfdCubeAlone f;
  TDCube* c = f.CubeData();
  Monta(*c, {"REGIAO"}, {"ANO"}, {"VALOR"}, {"PRODUTO"});
  f.resize(900, 500);
  f.show();
  // The areas need their real sizes, because the drop points are computed from them.
  QApplication::processEvents();
  int pivos = 0;
  QObject::connect(c, &TDCube::Pivoted, &f, [&] { ++pivos; });

  // Dropped at a point of an area; the area's buttons are laid out anew after each drop.
  auto solta = [&](const QString& Campo, int Orientation, bool AtTheStart) {
    // Lets the layout from the previous drop finish before the area is looked up and measured.
    QApplication::processEvents();
    QWidget* area = f.Cube->AreaWidget(Orientation);
    ASSERT_NE(area, nullptr);
    QMimeData dados;
    dados.setData(TDCubeGrid::FieldMimeType(), Campo.toUtf8());
    // One pixel from the left edge means the first position, two from the right edge the last.
    const QPointF ponto(AtTheStart ? 1 : area->width() - 2, area->height() / 2);
    QDropEvent e(ponto, Qt::MoveAction, &dados, Qt::LeftButton, Qt::NoModifier);
    // QWidget::event is protected but QObject::event is public; the call is virtual, so the
    // widget's own handler still runs.
    static_cast<QObject*>(area)->event(&e);
  };
  auto area = [&](int Orientation) {
    QStringList r;
    for (TDCubeField* x : c->AreaFields(Orientation))
      r << x->Name();
    return r;
  };

  // Region from the rows to the end of the columns: one row left, regions under years.
  solta(S("REGIAO"), DCColumn, false);
  EXPECT_EQ(area(DCColumn), QStringList({S("ANO"), S("REGIAO")}));
  EXPECT_TRUE(area(DCRow).isEmpty());
  EXPECT_EQ(c->DataRows(), 1);
  EXPECT_EQ(c->ColumnHeading(0, 2), S("NORTE"));  // no sales of 2004 in the east
  EXPECT_GT(pivos, 0);
  // The buttons are built again after a drop, and the moved field must still have one, named "fld"
  // plus the field name.
  ASSERT_NE(f.Cube->findChild<QToolButton*>(S("fldREGIAO")), nullptr);

  // Within one area, to its start; then the product from the query area into the rows.
  solta(S("REGIAO"), DCColumn, true);
  EXPECT_EQ(area(DCColumn), QStringList({S("REGIAO"), S("ANO")}));
  solta(S("PRODUTO"), DCRow, true);
  EXPECT_EQ(area(DCRow), QStringList({S("PRODUTO")}));
  EXPECT_TRUE(area(DCPage).isEmpty());
  EXPECT_EQ(qxtest::Grade(*c).value(1).section(u':', 0, 0), S("GRANITO"));

  // A drop that names no field of the cube changes nothing.
  solta(S("NADA"), DCData, false);
  EXPECT_EQ(area(DCData), QStringList({S("VALOR")}));
}

TEST_P(CubeViewer, TheCubeFileExportProposesTheCubesName)
{
  TfdCubeAlone f;
  Monta(*f.CubeData(), {"REGIAO"}, {"ANO"}, {"VALOR"});
  // Characters not allowed in file names are dropped, not replaced: "A/B:C" becomes "ABC".
  f.dlgSaveFileName = CubeExportFileName(S("Vendas A/B:C*?<>|\"\\"));
  EXPECT_EQ(f.dlgSaveFileName, S("Vendas ABC"));
  // Differs from an empty text, so a hook that was never called can be told from an empty
  // proposal.
  QString proposto = S("(nada)");
  TfdCubeAlone::FileDialog = [&](QWidget* Parent, const QString&, const QString&, bool) {
    // The proposed name travels as a dynamic property on the dialog's parent, not as an argument.
    proposto = Parent->property("qxFileName").toString();
    return QString();  // cancelled
  };
  f.btnExportToCub->setEnabled(true);
  f.btnExportToCub->click();
  EXPECT_EQ(proposto, S("Vendas ABC"));
  EXPECT_FALSE(f.property("qxFileName").isValid());  // only while the dialog is open
}

QX_INSTANTIATE_DB_TEST(CubeViewer);

}  // namespace
