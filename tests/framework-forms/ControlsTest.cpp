#include "EditHora.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSDBListBox.h"
#include "QXSDateEdit.h"
#include "QXSDictionary.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSMidas.h"
#include "QtPrinters.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtCore/QBuffer>
#include <QtCore/QDataStream>
#include <QtCore/QHash>
#include <QtCore/QtMath>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPicture>
#include <QtGui/QPixmapCache>
#include <QtGui/QTextLayout>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A form with an edit per field of a client dataset of people.
class Controls : public ::testing::Test {
protected:
  void SetUp() override
  {
    qxui::App();
    Ds.FieldDefs()->Add("ID", ftInteger);
    Ds.FieldDefs()->Add("NOME", ftString, 20);
    Ds.FieldDefs()->Add("NASC", ftDate);
    Ds.FieldDefs()->Add("ATIVO", ftString, 1);
    Ds.FieldDefs()->Add("OBS", ftMemo);
    Ds.CreateDataSet();
    Ds.AppendRecord({1, "Ana", QDate(1980, 5, 17), "S", "primeira"});
    Ds.AppendRecord({2, "Bia", QDate(1990, 1, 2), "N", "segunda"});
    Ds.First();
    Src.SetDataSet(&Ds);
    auto* lay = new QVBoxLayout(&Form);
    for (const char* f : {"ID", "NOME", "NASC"}) {
      auto* e = new TQXSDBEdit(&Form);
      e->SetDataSource(&Src);
      e->SetDataField(f);
      lay->addWidget(e);
      Edits[f] = e;
    }
    Other = new QLineEdit(&Form);
    lay->addWidget(Other);
  }

  // Keys typed into a control (characters as their own key events).
  static void Type(QWidget* W, const QString& Text)
  {
    for (QChar c : Text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(W, &press);
    }
  }
  static void Key(QWidget* W, int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier)
  {
    QKeyEvent press(QEvent::KeyPress, Key, Mods);
    QCoreApplication::sendEvent(W, &press);
  }
  static void Leave(QWidget* W)
  {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(W, &out);
  }

  bool FApp = qxui::App() != nullptr;  // before any widget
  TQXSClientDataSet Ds;
  TQXSDataSource Src;
  QWidget Form;
  std::map<std::string, TQXSDBEdit*> Edits;
  QLineEdit* Other = nullptr;
};

TEST_F(Controls, TypedValueReachesTheFieldOnExitAndSurvivesPost)
{
  TQXSDBEdit* nome = Edits["NOME"];
  EXPECT_EQ(nome->text(), "Ana");
  nome->selectAll();
  Type(nome, "Carla");
  EXPECT_EQ(Ds.State(), dsEdit);
  EXPECT_EQ(Ds.FieldByName("NOME")->AsString(), "Ana");  // not before leaving
  Leave(nome);
  EXPECT_EQ(Ds.FieldByName("NOME")->AsString(), "Carla");
  Ds.Post();
  Ds.Next();
  Ds.First();
  EXPECT_EQ(Ds.FieldByName("NOME")->AsString(), "Carla");
  EXPECT_EQ(nome->text(), "Carla");

  // A value still in the edit is written by the post itself.
  Edits["ID"]->selectAll();
  Type(Edits["ID"], "7");
  Ds.Post();
  EXPECT_EQ(Ds.FieldByName("ID")->AsInteger(), 7);

  // Escape gives the field's value back.
  nome->selectAll();
  Type(nome, "Zé");
  Key(nome, Qt::Key_Escape);
  EXPECT_EQ(nome->text(), "Carla");
  Ds.Cancel();
}

// The first key typed into an editable combo of a record being browsed puts the record into
// edit and stays in the text with those typed after it.
TEST_F(Controls, TypingIntoAnEditableComboKeepsTheFirstKey)
{
  TQXSDBComboBox combo;
  combo.SetItems({"Ana", "Bia"});
  combo.SetDataSource(&Src);
  combo.SetDataField("NOME");
  ASSERT_EQ(Ds.State(), dsBrowse);
  combo.lineEdit()->selectAll();
  Type(combo.lineEdit(), "Carla");
  EXPECT_EQ(Ds.State(), dsEdit);
  EXPECT_EQ(combo.currentText(), "Carla");
  Leave(&combo);
  EXPECT_EQ(Ds.FieldByName("NOME")->AsString(), "Carla");
  Ds.Cancel();
}

TEST_F(Controls, MovingTheDataSetUpdatesEveryControl)
{
  TQXSDBMemo memo;
  memo.SetDataSource(&Src);
  memo.SetDataField("OBS");
  TQXSDBCheckBox check;
  check.ValueChecked = "S";
  check.ValueUnchecked = "N";
  check.SetDataSource(&Src);
  check.SetDataField("ATIVO");
  TQXSDBComboBox combo;
  combo.SetItems({"Ana", "Bia", "Carla"});
  combo.SetStyle(TQXSDBComboBox::csDropDownList);
  combo.SetDataSource(&Src);
  combo.SetDataField("NOME");
  TQXSDBText text;
  text.SetDataSource(&Src);
  text.SetDataField("NASC");

  struct Expect {
    const char* id;
    const char* nome;
    const char* nasc;
    const char* obs;
    bool ativo;
  };
  const Expect rows[] = {{"1", "Ana", "17/05/1980", "primeira", true}, {"2", "Bia", "02/01/1990", "segunda", false}};
  for (const Expect& r : rows) {
    SCOPED_TRACE(r.nome);
    EXPECT_EQ(Edits["ID"]->text(), r.id);
    EXPECT_EQ(Edits["NOME"]->text(), r.nome);
    EXPECT_EQ(Edits["NASC"]->text(), r.nasc);
    EXPECT_EQ(memo.toPlainText(), r.obs);
    EXPECT_EQ(check.isChecked(), r.ativo);
    EXPECT_EQ(combo.currentText(), r.nome);
    EXPECT_EQ(text.text(), r.nasc);
    Ds.Next();
  }
  Ds.Close();
  EXPECT_EQ(Edits["NOME"]->text(), "");
  EXPECT_EQ(text.text(), "");
}

TEST_F(Controls, TextThatDoesNotFitTheFieldIsRefusedWithItsMessage)
{
  struct Case {
    const char* field;
    const char* typed;
    const char* message;
    QVariant before;
  };
  const Case cases[] = {
      {"ID", "1a2", "'1a2' não é um valor inteiro válido", 1},
      {"NASC", "31/02/2024", "'31/02/2024' não é uma data válida", QDate(1980, 5, 17)},
      {"NASC", "12/13/2024", "'12/13/2024' não é uma data válida", QDate(1980, 5, 17)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    qxui::Script script;
    script.Answer(mrOk, QString::fromUtf8(c.message));
    TQXSDBEdit* e = Edits[c.field];
    e->selectAll();
    e->insert(QString::fromUtf8(c.typed));  // pasted: the keyboard alone refuses letters in numbers
    Leave(e);
    EXPECT_EQ(script.Shown().size(), 1);
    EXPECT_EQ(Ds.FieldByName(c.field)->Value(), c.before);
    EXPECT_EQ(e->text(), QString::fromUtf8(c.typed));  // kept for correction
    Key(e, Qt::Key_Escape);
    Ds.Cancel();
  }
  // Letters typed into an integer edit never get in.
  Edits["ID"]->selectAll();
  Type(Edits["ID"], "4x2");
  EXPECT_EQ(Edits["ID"]->text(), "42");
  Ds.Cancel();
}

TEST_F(Controls, ADateEditWithTheBlankMaskClearsAndAHalfFilledMaskIsRefused)
{
  TField* nasc = Ds.FieldByName("NASC");
  nasc->EditMask = "!99/99/0000;1;_";
  TQXSDBEdit* e = Edits["NASC"];
  e->selectAll();
  e->insert("  /  /    ");
  Leave(e);
  EXPECT_TRUE(nasc->IsNull());
  Ds.Cancel();

  qxui::Script script;
  script.Answer(mrOk, "Valor de entrada inválido");
  e->selectAll();
  e->insert("17/05/19  ");
  Leave(e);
  EXPECT_EQ(nasc->AsDateTime().date(), QDate(1980, 5, 17));
  Ds.Cancel();
}

TEST_F(Controls, UserChangesAreUnderlinedOnlyInEditState)
{
  TQXSDBEdit* nome = Edits["NOME"];
  TQXSDBCheckBox check;
  check.ValueChecked = "S";
  check.ValueUnchecked = "N";
  check.SetDataSource(&Src);
  check.SetDataField("ATIVO");

  Type(nome, "x");
  EXPECT_TRUE(nome->font().underline());
  EXPECT_FALSE(Edits["ID"]->font().underline());
  check.click();
  EXPECT_TRUE(check.font().underline());
  EXPECT_EQ(Ds.FieldByName("ATIVO")->AsString(), "N");
  Ds.Post();
  EXPECT_FALSE(nome->font().underline());
  EXPECT_FALSE(check.font().underline());

  Ds.Append();
  Type(nome, "Dora");
  EXPECT_FALSE(nome->font().underline());
  Ds.Cancel();

  Type(nome, "y");
  Ds.Cancel();
  EXPECT_FALSE(nome->font().underline());
}

// A click on a browsing record puts it into edit and keeps what was clicked.
TEST_F(Controls, CheckBoxClickedWhileBrowsingEditsTheRecord)
{
  TQXSDBCheckBox check;
  check.ValueChecked = "S";
  check.ValueUnchecked = "N";
  check.SetDataSource(&Src);
  check.SetDataField("ATIVO");
  ASSERT_EQ(Ds.State(), dsBrowse);
  const bool antes = check.isChecked();
  check.click();
  EXPECT_EQ(Ds.State(), dsEdit);
  EXPECT_EQ(check.isChecked(), !antes);
  EXPECT_EQ(Ds.FieldByName("ATIVO")->AsString(), antes ? "N" : "S");
  Ds.Cancel();
  EXPECT_EQ(check.isChecked(), antes);
}

// A click the field refuses shows the refusal and leaves the control showing the stored
// value; a click it accepts is kept. Check box and radio group alike.
TEST_F(Controls, AClickTheFieldRefusesShowsTheStoredValueAgain)
{
  TField* ativo = Ds.FieldByName("ATIVO");
  ativo->OnValidate = [](TField* F) {
    if (F->AsString() == "N")
      throw Exception("Não pode ser desativado.");
  };
  TQXSDBCheckBox check;
  check.ValueChecked = "S";
  check.ValueUnchecked = "N";
  check.SetDataSource(&Src);
  check.SetDataField("ATIVO");
  TQXSDBRadioGroup group;
  group.Values = QStringList{"S", "N"};
  group.SetItems({"Ativo", "Inativo"});
  group.SetDataSource(&Src);
  group.SetDataField("ATIVO");

  struct Case {
    const char* control;
    std::function<void()> click;
    std::function<bool()> showsActive;
  };
  const Case cases[] = {
      {"check box", [&] { check.click(); }, [&] { return check.isChecked(); }},
      {"radio group", [&] { group.Button(1)->click(); }, [&] { return group.ItemIndex() == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    Ds.First();
    ASSERT_EQ(ativo->AsString(), "S");
    {
      qxui::Script script;
      script.Answer(mrOk, "Não pode ser desativado.");
      c.click();
    }
    EXPECT_EQ(ativo->AsString(), "S");
    EXPECT_TRUE(c.showsActive());
    Ds.Cancel();
  }

  // Bia is inactive: activating her is allowed
  Ds.Next();
  check.click();
  EXPECT_EQ(ativo->AsString(), "S");
  EXPECT_TRUE(check.isChecked());
  EXPECT_EQ(group.ItemIndex(), 0);
  Ds.Cancel();
}

TEST_F(Controls, ComboBackspaceClearsTheFieldOfADropDownList)
{
  TQXSDBComboBox combo;
  combo.SetItems({"S", "N"});
  combo.SetStyle(TQXSDBComboBox::csDropDownList);
  combo.SetDataSource(&Src);
  combo.SetDataField("ATIVO");
  EXPECT_EQ(combo.currentText(), "S");
  Key(&combo, Qt::Key_Backspace);
  EXPECT_EQ(Ds.State(), dsEdit);
  EXPECT_TRUE(Ds.FieldByName("ATIVO")->IsNull());
  EXPECT_EQ(combo.currentIndex(), -1);
  Ds.Cancel();
  combo.ReadOnly = true;
  Key(&combo, Qt::Key_Backspace);
  EXPECT_EQ(Ds.State(), dsBrowse);
}

// A required field whose edit sits on a tab page that is not shown.
TEST_F(Controls, APostErrorShowsTheTabPageOfItsControl)
{
  struct Case {
    bool posting;
    bool tabVisible;
    int pageAfter;
  };
  const Case cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.posting << c.tabVisible);
    QWidget form;
    auto* tabs = new QTabWidget(&form);
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    tabs->addTab(page1, "Geral");
    tabs->addTab(page2, "Outros");
    tabs->setTabVisible(1, c.tabVisible);
    auto* e = new TQXSDBEdit(page2);
    TClientDataSet plain;
    TQXSClientDataSet qxs;
    TClientDataSet* ds = c.posting ? static_cast<TClientDataSet*>(&qxs) : &plain;
    ds->FieldDefs()->Add("ID", ftInteger);
    ds->FieldDefs()->Add("NOME", ftString, 20, true);
    ds->CreateDataSet();
    TQXSDataSource src;
    src.SetDataSet(ds);
    e->SetDataSource(&src);
    e->SetDataField("NOME");
    form.show();
    tabs->setCurrentIndex(0);
    ds->Append();
    ds->FieldByName("ID")->SetAsInteger(1);
    EXPECT_THROW(ds->Post(), EDatabaseError);
    EXPECT_EQ(tabs->currentIndex(), c.pageAfter);
    ds->Cancel();
  }
}

// A list box takes the focus a field asks for only when it can: during a post its hidden
// tab page is shown, outside a post the page the user sees stays.
TEST(ListBox, AFieldFocusRequestShowsItsTabPageOnlyDuringAPost)
{
  qxui::App();
  struct Case {
    bool duringPost;
    int pageAfter;
  };
  const Case cases[] = {{true, 1}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duringPost);
    QWidget form;
    auto* tabs = new QTabWidget(&form);
    tabs->addTab(new QWidget, "Geral");
    auto* page2 = new QWidget;
    tabs->addTab(page2, "Outros");
    auto* list = new TQXSDBListBox(page2);
    list->SetItems({"RJ", "SP"});
    TQXSClientDataSet ds;
    ds.FieldDefs()->Add("ID", ftInteger);
    ds.FieldDefs()->Add("UF", ftString, 2, true);
    ds.CreateDataSet();
    TQXSDataSource src;
    src.SetDataSet(&ds);
    list->SetDataSource(&src);
    list->SetDataField("UF");
    form.show();
    tabs->setCurrentIndex(0);
    ds.Append();
    ds.FieldByName("ID")->SetAsInteger(1);
    if (c.duringPost)
      EXPECT_THROW(ds.Post(), EDatabaseError);
    else
      ds.FieldByName("UF")->FocusControl();
    EXPECT_EQ(tabs->currentIndex(), c.pageAfter);
    ds.Cancel();
  }
}

// Which parents count as showing for a control focused during a post.
TEST(FocusRule, ParentChainShowing)
{
  qxui::App();
  struct Case {
    const char* name;
    bool hideStack;
    bool tabVisible;
    bool disableBox;
    bool expected;
  };
  const Case cases[] = {
      {"page not current, tab visible", false, true, false, true},
      {"tab hidden", false, false, false, false},
      {"disabled parent", false, true, true, false},
      {"hidden plain stack", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget form;
    auto* lay = new QVBoxLayout(&form);
    auto* tabs = new QTabWidget;
    lay->addWidget(tabs);
    tabs->addTab(new QWidget, "Geral");
    auto* page2 = new QWidget;
    tabs->addTab(page2, "Outros");
    tabs->setTabVisible(1, c.tabVisible);
    auto* stack = new QStackedWidget(page2);
    auto* box = new QWidget;
    stack->addWidget(box);
    auto* edit = new QLineEdit(box);
    form.show();
    tabs->setCurrentIndex(0);
    stack->setVisible(!c.hideStack);
    box->setEnabled(!c.disableBox);
    EXPECT_EQ(ParentChainShowing(edit), c.expected);
  }
}

TEST(DataSource, DataSetAndMasterSource)
{
  TQXSDataSource a, b, c;
  EXPECT_EQ(a.GetDataSet(), nullptr);
  EXPECT_FALSE(a.DataSetActive());
  a.SetDataSetActive(true);
  EXPECT_FALSE(a.DataSetActive());

  TQXSClientDataSet ds;
  ds.FieldDefs()->Add("ID", ftInteger);
  ds.CreateDataSet();
  a.SetDataSet(&ds);
  EXPECT_EQ(a.GetDataSet(), &ds);
  a.SetDataSetActive(false);
  EXPECT_FALSE(ds.Active());

  // Nil is ignored only while an inherited form is updated in the designer.
  a.ComponentState = csDesigning | csAncestor | csUpdating;
  a.SetDataSet(nullptr);
  EXPECT_EQ(a.GetDataSet(), &ds);
  a.ComponentState = csDesigning;
  a.SetDataSet(nullptr);
  EXPECT_EQ(a.GetDataSet(), nullptr);

  b.SetMasterSource(&a);
  c.SetMasterSource(&a);
  EXPECT_EQ(a.DetailSources(), (QList<TQXSDataSource*>{&b, &c}));
  c.SetMasterSource(&b);
  EXPECT_EQ(a.DetailSources(), (QList<TQXSDataSource*>{&b}));
  EXPECT_EQ(b.DetailSources(), (QList<TQXSDataSource*>{&c}));

  struct Case {
    TQXSDataSource* source;
    TQXSDataSource* master;
  };
  for (const Case& k : {Case{&a, &c}, Case{&a, &a}, Case{&b, &c}}) {
    TQXSDataSource* before = k.source->MasterSource();
    try {
      k.source->SetMasterSource(k.master);
      ADD_FAILURE() << "ciclo aceito";
    } catch (const EDatabaseError& E) {
      EXPECT_EQ(E.Message(), "Circular datalinks are not allowed");
    }
    EXPECT_EQ(k.source->MasterSource(), before);
  }
  {
    TQXSDataSource m;
    a.SetMasterSource(&m);
  }
  EXPECT_EQ(a.MasterSource(), nullptr);
}

TEST(Navigator, PortugueseHintsInButtonOrder)
{
  qxui::App();
  TQXSDBNavigator nav;
  EXPECT_EQ(nav.Hints(), (QStringList{"Primeiro", "Anterior", "Próximo", "Último", "Incluir", "Excluir", "Editar",
                                      "Gravar", "Cancelar", "Atualizar"}));
}

TEST(EditFilteredLookupsList, ADestroyedDataSetLeavesByItself)
{
  auto* a = new TQXSClientDataSet;
  TQXSClientDataSet b;
  EditFilteredLookups().Add(a);
  EditFilteredLookups().Add(&b);
  EXPECT_EQ(EditFilteredLookups().IndexOf(&b), 1);
  delete a;
  EXPECT_EQ(EditFilteredLookups().IndexOf(&b), 0);
  EditFilteredLookups().Remove(&b);
  EXPECT_EQ(EditFilteredLookups().Count(), 0);
}

TEST(LookupsFiltradosNaEdicao, TheComboFiltersItsListOnlyWhileTheRecordIsEdited)
{
  qxui::App();
  EXPECT_EQ(&LookupsFiltradosNaEdicao(), &EditFilteredLookups());
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "listed" : "not listed");
    TQXSClientDataSet lista;
    lista.FieldDefs()->Add("COD", ftString, 5);
    lista.FieldDefs()->Add("ATIVO", ftString, 1);
    lista.CreateDataSet();
    for (const char* r : {"A1T", "B1F", "C1T"}) {
      lista.Append();
      lista.FieldByName("COD")->SetAsString(QString::fromLatin1(r, 2));
      lista.FieldByName("ATIVO")->SetAsString(QString::fromLatin1(r + 2, 1));
      lista.Post();
    }
    lista.SetFilter("ATIVO = 'T'");
    lista.SetFiltered(false);
    if (listed)
      LookupsFiltradosNaEdicao().Add(&lista);
    TQXSClientDataSet rec;
    rec.FieldDefs()->Add("COD", ftString, 5);
    rec.CreateDataSet();
    rec.Append();
    rec.FieldByName("COD")->SetAsString("B1");  // an inactive code
    rec.Post();
    TQXSDataSource src;
    src.SetDataSet(&rec);
    TQXSDBLookupComboBox combo;
    combo.SetListDataSet(&lista);
    combo.SetKeyField("COD");
    combo.SetListField("COD");
    combo.SetDataSource(&src);
    combo.SetDataField("COD");
    EXPECT_FALSE(lista.Filtered());
    EXPECT_EQ(combo.Text(), "B1") << "the stored inactive code shows while browsing";
    lista.Locate("COD", "C1", {});
    rec.Edit();
    EXPECT_EQ(lista.Filtered(), listed);
    rec.Post();
    EXPECT_FALSE(lista.Filtered());
    EXPECT_EQ(lista.FieldByName("COD")->AsString(), "C1") << "the position is kept";
    rec.Append();
    EXPECT_EQ(lista.Filtered(), listed);
    rec.Cancel();
    EXPECT_FALSE(lista.Filtered());
    LookupsFiltradosNaEdicao().Remove(&lista);
  }
}

TEST(Label, AlignsToItsFocusControl)
{
  qxui::App();
  QWidget form;
  QLineEdit edit(&form);
  edit.setGeometry(100, 50, 80, 20);
  TQXSLabel label(&form);
  label.resize(30, 14);
  label.SetFocusControl(&edit);
  EXPECT_FALSE(label.FocusControlAligned());
  label.SetFocusControlAlign(TQXSLabel::caTop);
  EXPECT_EQ(label.pos(), QPoint(100, 50 - 14 - 2));
  EXPECT_TRUE(label.FocusControlAligned());
  label.SetFocusControlAlign(TQXSLabel::caLeft);
  EXPECT_EQ(label.pos(), QPoint(100 - 30 - 4, 50 + (20 - 14) / 2));
}

}  // namespace

namespace {

TEST(Image, JPEGPicturesFromABlobField)
{
  qxui::App();
  QImage src(8, 6, QImage::Format_RGB32);
  src.fill(Qt::blue);
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(src.save(&buffer, "JPEG"));

  TQXSClientDataSet ds;
  ds.FieldDefs()->Add("ID", ftInteger);
  ds.FieldDefs()->Add("FOTO", ftBlob);
  ds.FieldDefs()->Add("NOME", ftString, 10);
  ds.CreateDataSet();
  ds.AppendRecord({1, jpeg, "a"});
  ds.AppendRecord({2, QVariant(), "b"});
  ds.AppendRecord({3, QByteArray("não é jpeg"), "c"});
  ds.First();
  TQXSDataSource s;
  s.SetDataSet(&ds);
  TQXSDBImage image;
  image.SetJPEGImage(true);
  image.SetDataSource(&s);
  image.SetDataField("FOTO");
  EXPECT_EQ(image.Picture().size(), QSize(8, 6));
  ds.Next();
  EXPECT_TRUE(image.Picture().isNull());
  EXPECT_THROW(ds.Next(), Exception);  // the reader's error reaches the one who moved
  EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 3);
  EXPECT_THROW(image.LoadPicture(), Exception);
  EXPECT_TRUE(image.Picture().isNull());
  EXPECT_THROW(image.SetDataField("NOME"), EInvalidCast);
  EXPECT_THROW(image.LoadPicture(), EInvalidCast);
}

TEST(RadioGroup, StoresTheValueOfTheChosenButtonAndMarksIt)
{
  qxui::App();
  TQXSClientDataSet ds;
  ds.FieldDefs()->Add("TIPO", ftString, 1);
  ds.CreateDataSet();
  ds.AppendRecord({"F"});
  ds.AppendRecord({"J"});
  ds.First();
  TQXSDataSource s;
  s.SetDataSet(&ds);
  TQXSDBRadioGroup group;
  group.Values = QStringList{"F", "J"};
  group.SetItems({"Física", "Jurídica"});
  group.SetDataSource(&s);
  group.SetDataField("TIPO");
  EXPECT_EQ(group.ItemIndex(), 0);
  ds.Next();
  EXPECT_EQ(group.ItemIndex(), 1);
  group.Button(0)->click();
  EXPECT_EQ(ds.State(), dsEdit);
  EXPECT_EQ(ds.FieldByName("TIPO")->AsString(), "F");
  EXPECT_TRUE(group.font().underline());
  ds.Cancel();
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_FALSE(group.font().underline());
}

}  // namespace

namespace {

TEST(CheckBox, WidthFollowsTheCaptionUnlessWordWrapIsOn)
{
  qxui::App();
  TQXSDBCheckBox check;
  const QFontMetrics fm(check.font());
  check.SetCaption("Ativo");
  EXPECT_EQ(check.width(), fm.horizontalAdvance("Ativo") + 21);
  check.SetWordWrap(true);
  check.resize(300, check.height());
  check.SetCaption("Cliente bloqueado para vendas");
  EXPECT_EQ(check.width(), 300);
  check.SetWordWrap(false);
  EXPECT_EQ(check.width(), fm.horizontalAdvance("Cliente bloqueado para vendas") + 21);
  check.Loading = true;
  check.SetCaption("X");
  EXPECT_NE(check.width(), fm.horizontalAdvance("X") + 21);
  check.Loaded();
  EXPECT_EQ(check.width(), fm.horizontalAdvance("X") + 21);
}

}  // namespace

namespace {

// Every data-aware control of the framework publishes its binding by name, so the data
// dictionary (field preferences, defaults, required marks) finds the field it shows; the
// inner edit of a search key stands for the key.
TEST(ControlField, EveryDataAwareControlGivesItsField)
{
  qxui::App();
  TQXSClientDataSet ds;
  for (const char* n : {"CODIGO", "NOME", "HORA", "NASC", "OBS"})
    ds.FieldDefs()->Add(QString::fromLatin1(n), QByteArray(n) == "NASC" ? ftDate : ftString, 20);
  ds.CreateDataSet();
  TQXSDataSource src;
  src.SetDataSet(&ds);
  QWidget form;

  auto bind = [&](auto* Control, const char* Field) {
    Control->SetDataSource(&src);
    Control->SetDataField(QString::fromLatin1(Field));
    return std::make_pair(static_cast<QObject*>(Control), ds.FieldByName(QString::fromLatin1(Field)));
  };
  auto* key = new TQXSLookupSearchKey(&form);
  const std::vector<std::pair<QObject*, TField*>> cases = {
      bind(new TQXSDBEdit(&form), "NOME"),
      bind(new qxdbEditMask(&form), "CODIGO"),
      bind(new TQXSDBEditDate(&form), "NASC"),
      bind(new TDBEditHora(&form), "HORA"),
      bind(new TQXSDBMemo(&form), "OBS"),
      bind(new TQXSDBText(&form), "NOME"),
      bind(new TQXSDBCheckBox(&form), "CODIGO"),
      bind(new TQXSDBComboBox(&form), "NOME"),
      bind(new TQXSDBRadioGroup(&form), "CODIGO"),
      bind(new TQXSDBListBox(&form), "NOME"),
      bind(new TQXSDBImage(&form), "OBS"),
      bind(new TQXSDBLookupComboBox(&form), "CODIGO"),
      bind(new TQXSDBLookupComboMask(&form), "CODIGO"),
      bind(key, "CODIGO"),
  };
  for (const auto& [control, field] : cases)
    EXPECT_EQ(GetControlField(control), field) << control->metaObject()->className();

  auto* inner = key->findChild<TQXS_LSK_MaskEdit*>();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(GetControlField(inner), ds.FieldByName("CODIGO"));

  auto* unbound = new TQXSDBEdit(&form);
  unbound->SetDataField("NOME");
  EXPECT_EQ(GetControlField(unbound), nullptr);  // no data source
  EXPECT_EQ(GetControlField(new QLineEdit(&form)), nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// The program's style

namespace {

// A style whose icons are squares of one colour; it counts the icons asked of it by kind.
class TEstiloContado : public QProxyStyle {
public:
  explicit TEstiloContado(Qt::GlobalColor Cor) : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), FCor(Cor)
  {}
  QIcon standardIcon(StandardPixmap Icone, const QStyleOption*, const QWidget*) const override
  {
    ++Pedidos[int(Icone)];
    QPixmap p(8, 8);
    p.fill(FCor);
    return QIcon(p);
  }
  mutable QHash<int, int> Pedidos;

private:
  Qt::GlobalColor FCor;
};

QColor CorDe(const QIcon& I) { return I.pixmap(8, 8).toImage().pixelColor(4, 4); }

// The application's style and icon theme put back as they were.
struct TEstiloDeVolta {
  QString Nome = QApplication::style()->name();
  QString Tema = QIcon::themeName();
  ~TEstiloDeVolta()
  {
    QIcon::setThemeName(Tema);
    QApplication::setStyle(QStyleFactory::create(Nome));
  }
};

}  // namespace

// The title-bar icons are decoded once; an icon asked with an option, any other icon, and the
// icons after the base style or the icon theme changes are asked of the base style again.
TEST(ProgramStyle, TitleBarIconsAreDecodedOnceAndOtherRequestsGoToTheBaseStyle)
{
  qxui::App();
  const TEstiloDeVolta volta;
  std::unique_ptr<QStyle> estilo(NovoEstiloPrograma(new TEstiloContado(Qt::red)));
  auto* proxy = dynamic_cast<QProxyStyle*>(estilo.get());
  ASSERT_TRUE(proxy);
  const QStyleOption opcao;
  struct TCaso {
    QStyle::StandardPixmap Icone;
    const QStyleOption* Opcao;
    int Pedidos;  // of the base, for three requests
  };
  for (const TCaso& c :
       {TCaso{QStyle::SP_TitleBarCloseButton, nullptr, 1}, TCaso{QStyle::SP_TitleBarMinButton, nullptr, 1},
        TCaso{QStyle::SP_TitleBarMenuButton, nullptr, 1}, TCaso{QStyle::SP_ArrowDown, nullptr, 3},
        TCaso{QStyle::SP_TitleBarMaxButton, &opcao, 3}}) {
    auto* base = static_cast<TEstiloContado*>(proxy->baseStyle());
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(CorDe(estilo->standardIcon(c.Icone, c.Opcao)), QColor(Qt::red)) << c.Icone;
    EXPECT_EQ(base->Pedidos.value(int(c.Icone)), c.Pedidos) << c.Icone;
  }
  // another base and another theme give their own icons
  proxy->setBaseStyle(new TEstiloContado(Qt::blue));
  EXPECT_EQ(CorDe(estilo->standardIcon(QStyle::SP_TitleBarCloseButton)), QColor(Qt::blue));
  EXPECT_EQ(CorDe(estilo->standardIcon(QStyle::SP_TitleBarCloseButton)), QColor(Qt::blue));
  auto* azul = static_cast<TEstiloContado*>(proxy->baseStyle());
  EXPECT_EQ(azul->Pedidos.value(int(QStyle::SP_TitleBarCloseButton)), 1);
  QIcon::setThemeName(QStringLiteral("qx-outro-tema"));
  estilo->standardIcon(QStyle::SP_TitleBarCloseButton);
  EXPECT_EQ(azul->Pedidos.value(int(QStyle::SP_TitleBarCloseButton)), 2);
}

// Over Fusion the arrow and detailed-view icons read each of their files when a size first needs
// it, and give every size, mode, state and resolution the same pictures, sizes and stream as
// Fusion's own icons.
TEST(ProgramStyle, FusionFileIconsReadAFileWhenASizeNeedsItAndLookTheSame)
{
  qxui::App();
  const TEstiloDeVolta volta;
  QIcon::setThemeName(QString());
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  const QSize tamanhos[] = {{16, 16}, {8, 8}, {20, 20}, {24, 16}, {32, 32}, {48, 48}, {128, 128}, {200, 200}};
  const auto pintura = [](const QIcon& I, const QRect& R, qreal Escala, QIcon::Mode Modo, QIcon::State Estado) {
    QImage img(QSize(220, 220) * Escala, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(Escala);
    img.fill(Qt::transparent);
    QPainter p(&img);
    I.paint(&p, R, Qt::AlignCenter, Modo, Estado);
    return img;
  };
  const auto fluxo = [](const QIcon& I) {
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << I;
    return b;
  };
  for (const QStyle::StandardPixmap icone : {QStyle::SP_ArrowDown, QStyle::SP_FileDialogDetailedView}) {
    SCOPED_TRACE(int(icone));
    const QIcon base = fusion->standardIcon(icone);
    const int lidos = ArquivosDeIconesLidos();
    const QIcon icon = programa->standardIcon(icone);
    EXPECT_EQ(ArquivosDeIconesLidos(), lidos);
    EXPECT_EQ(icon.pixmap(16, 16).toImage(), base.pixmap(16, 16).toImage());
    EXPECT_EQ(ArquivosDeIconesLidos(), lidos + 1);
    EXPECT_FALSE(icon.isNull());
    for (const QIcon::Mode modo : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
      for (const QIcon::State estado : {QIcon::Off, QIcon::On}) {
        SCOPED_TRACE(int(modo) * 10 + int(estado));
        EXPECT_EQ(icon.availableSizes(modo, estado), base.availableSizes(modo, estado));
        for (const QSize& t : tamanhos) {
          SCOPED_TRACE(t.width() * 1000 + t.height());
          EXPECT_EQ(icon.actualSize(t, modo, estado), base.actualSize(t, modo, estado));
          for (const qreal escala : {1.0, 2.0}) {
            const QPixmap a = icon.pixmap(t, escala, modo, estado), b = base.pixmap(t, escala, modo, estado);
            EXPECT_EQ(a.toImage(), b.toImage()) << escala;
            EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio()) << escala;
            const QRect r(QPoint(3, 5), t);
            EXPECT_EQ(pintura(icon, r, escala, modo, estado), pintura(base, r, escala, modo, estado)) << escala;
          }
        }
      }
    EXPECT_EQ(ArquivosDeIconesLidos(), lidos + 3);
    EXPECT_EQ(fluxo(programa->standardIcon(icone)), fluxo(base));
  }
  // another base style and an icon theme give the base's own icons
  std::unique_ptr<QStyle> sobreWindows(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Windows"))));
  const int lidos = ArquivosDeIconesLidos();
  sobreWindows->standardIcon(QStyle::SP_ArrowDown).pixmap(16, 16);
  QIcon::setThemeName(QStringLiteral("qx-outro-tema"));
  programa->standardIcon(QStyle::SP_ArrowDown).pixmap(16, 16);
  EXPECT_EQ(ArquivosDeIconesLidos(), lidos);
}

// Installed over the application's style it keeps that style's looks, once; two new windows of
// a frame's area take their title-bar icons from one decoding.
TEST(ProgramStyle, InstalledOnceOverTheRunningStyleAndNewWindowsShareTheirIcons)
{
  qxui::App();
  const TEstiloDeVolta volta;
  InstalaEstiloPrograma();
  auto* proxy = dynamic_cast<QProxyStyle*>(QApplication::style());
  ASSERT_TRUE(proxy);
  EXPECT_EQ(proxy->baseStyle()->name(), volta.Nome);
  InstalaEstiloPrograma();
  EXPECT_EQ(QApplication::style(), proxy);
  proxy->setBaseStyle(new TEstiloContado(Qt::red));
  auto* base = static_cast<TEstiloContado*>(proxy->baseStyle());
  QMdiArea area;
  for (int i = 0; i < 2; ++i)
    area.addSubWindow(new QWidget)->show();
  ASSERT_EQ(area.subWindowList().size(), 2);
  for (QStyle::StandardPixmap icone : {QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarMinButton})
    EXPECT_EQ(base->Pedidos.value(int(icone)), 1) << icone;
}

namespace {

struct TLinha {
  const char* Texto;
  int Flags;
  QRect Retangulo;
  QFont Fonte;
  bool Habilitado = true;
  QPalette::ColorRole Papel = QPalette::WindowText;
  Qt::LayoutDirection Direcao = Qt::LeftToRight;
  int Dpi = 96;
};

// The line drawn by Estilo on a white picture, and a frame drawn after it with the pen it left.
QImage Pintada(const QStyle& Estilo, const TLinha& L)
{
  QImage imagem(180, 40, QImage::Format_ARGB32_Premultiplied);
  imagem.setDotsPerMeterX(qRound(L.Dpi / 0.0254));
  imagem.setDotsPerMeterY(qRound(L.Dpi / 0.0254));
  imagem.fill(Qt::white);
  QPainter p(&imagem);
  p.setFont(L.Fonte);
  p.setLayoutDirection(L.Direcao);
  p.setPen(QPen(Qt::darkGreen, 2));
  QPalette paleta;
  paleta.setColor(QPalette::WindowText, Qt::darkBlue);
  paleta.setColor(QPalette::ButtonText, Qt::darkRed);
  Estilo.drawItemText(&p, L.Retangulo, L.Flags, paleta, L.Habilitado, QString::fromUtf8(L.Texto), L.Papel);
  p.drawRect(1, 1, 177, 37);
  return imagem;
}

QFont Fonte(int Pixels, bool Negrito = false, bool Italico = false, bool Sublinhado = false)
{
  QFont f = QApplication::font();
  f.setPixelSize(Pixels);
  f.setBold(Negrito);
  f.setItalic(Italico);
  f.setUnderline(Sublinhado);
  return f;
}

QFont FontePontos(int Pontos)
{
  QFont f = QApplication::font();
  f.setPointSize(Pontos);
  return f;
}

}  // namespace

// Over Fusion a plain line of text is shaped once for its text, font and resolution and drawn
// again from it wherever it is placed, as Fusion draws it; mnemonic marks, line breaks, tabs,
// wrapping, justification, decorated fonts, right-to-left painting and another base style are
// drawn by the base style.
TEST(ProgramStyle, PlainLinesAreShapedOnceAndDrawnAsTheBaseDrawsThem)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  const int centro = Qt::AlignCenter | Qt::TextShowMnemonic;
  struct TCaso {
    TLinha Linha;
    int Formados;  // by the program's style, once for each text, font and resolution; -1: by the base
  };
  const TCaso casos[] = {
      {{"Identificação", centro, QRect(10, 5, 150, 30), Fonte(12)}, 1},
      {{"Identificação", centro, QRect(3, 2, 101, 17), Fonte(12)}, 0},
      {{"Identificação", centro, QRect(10, 5, 150, 30), Fonte(12, true)}, 1},
      {{"Identificação", centro, QRect(10, 5, 150, 30), FontePontos(9)}, 1},
      {{"Identificação", centro, QRect(10, 5, 150, 30), FontePontos(9), true, QPalette::WindowText, Qt::LeftToRight,
        192},
       1},
      {{"Salvar  ", Qt::AlignRight | Qt::AlignVCenter, QRect(5, 3, 120, 21), Fonte(13)}, 1},
      {{"  Fornecedor", Qt::AlignLeft | Qt::AlignTop, QRect(4, 4, 100, 20), Fonte(11, false, true)}, 1},
      {{"Condição de pagamento do movimento", Qt::AlignHCenter | Qt::AlignBottom, QRect(5, 5, 60, 11), Fonte(12)}, 1},
      {{"Condição de pagamento do movimento", Qt::AlignHCenter | Qt::AlignBottom | Qt::TextDontClip,
        QRect(5, 5, 60, 11), Fonte(12)},
       0},
      {{"Excluir", Qt::AlignRight | Qt::AlignBottom, QRect(7, 6, 90, 9), Fonte(14), false, QPalette::ButtonText}, 1},
      {{"Filial:", Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextForceLeftToRight,
        QRect(4, 4, 90, 25), Fonte(12)},
       1},
      {{"Natureza", Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QRect(2, 2, 80, 23), Fonte(12), true,
        QPalette::NoRole},
       1},
      {{"Nº 000097", Qt::AlignCenter | Qt::TextForceLeftToRight, QRect(2, 2, 170, 30), Fonte(12), true,
        QPalette::WindowText, Qt::RightToLeft},
       1},
      {{"&Salvar", centro, QRect(10, 5, 150, 30), Fonte(12)}, -1},
      {{"S&&A", Qt::AlignCenter | Qt::TextHideMnemonic, QRect(10, 5, 150, 30), Fonte(12)}, -1},
      {{"duas\nlinhas", Qt::AlignLeft | Qt::AlignTop, QRect(2, 2, 170, 36), Fonte(12)}, -1},
      {{"a\tb", Qt::AlignLeft | Qt::TextExpandTabs, QRect(2, 2, 170, 36), Fonte(12)}, -1},
      {{"Observações do movimento", Qt::AlignLeft | Qt::TextWordWrap, QRect(2, 2, 60, 36), Fonte(12)}, -1},
      {{"Observações", Qt::AlignJustify, QRect(2, 2, 170, 36), Fonte(12)}, -1},
      {{"Identificação", centro, QRect(10, 5, 150, 30), Fonte(12, false, false, true)}, -1},
      {{"Identificação", centro, QRect(10, 5, 150, 30), Fonte(12), true, QPalette::WindowText, Qt::RightToLeft}, -1},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.Linha.Texto) + " " + std::to_string(c.Linha.Flags));
    const QImage esperada = Pintada(*fusion, c.Linha);
    const int formados = TextosFormadosPeloEstilo();
    const int desenhados = TextosDesenhadosPeloEstilo();
    for (int vez = 0; vez < 3; ++vez)
      EXPECT_EQ(Pintada(*programa, c.Linha), esperada) << vez;
    EXPECT_EQ(TextosFormadosPeloEstilo() - formados, std::max(c.Formados, 0));
    EXPECT_EQ(TextosDesenhadosPeloEstilo() - desenhados, c.Formados >= 0 ? 3 : 0);
  }
  // another base style draws its own texts
  std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  std::unique_ptr<QStyle> sobreWindows(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Windows"))));
  const TLinha desabilitada{"Excluir", centro, QRect(10, 5, 150, 30), Fonte(12), false};
  const int desenhados = TextosDesenhadosPeloEstilo();
  EXPECT_EQ(Pintada(*sobreWindows, desabilitada), Pintada(*windows, desabilitada));
  EXPECT_EQ(TextosDesenhadosPeloEstilo(), desenhados);
  // so does a recording
  QPicture gravacao;
  {
    QPainter p(&gravacao);
    p.setFont(Fonte(12));
    programa->drawItemText(&p, QRect(10, 5, 150, 30), centro, QPalette(), true, QStringLiteral("Identificação"));
  }
  EXPECT_FALSE(gravacao.isNull());
  EXPECT_EQ(TextosDesenhadosPeloEstilo(), desenhados);
}

namespace {

struct TCelula {
  const char* Texto;
  int Alinhamento;
  int Largura;  // of the text: 0 as wide as the text, -1 one pixel narrower, +n n pixels wider
  QStyle::State Estado = QStyle::State_Enabled | QStyle::State_Active;
  QFont Fonte = QApplication::font();
  QStyleOptionViewItem::ViewItemFeatures Recursos = QStyleOptionViewItem::HasDisplay;
  Qt::TextElideMode Corte = Qt::ElideRight;
  int Altura = 22;
  int X = 6;  // of the cell in the picture
  bool Recortada = false;  // the painter clipped before the cell
  Qt::LayoutDirection Direcao = Qt::LeftToRight;
};

// The width the cell's text takes on one line.
qreal LarguraDoTexto(const QString& Texto, const QFont& Fonte)
{
  QTextLayout l(Texto, Fonte);
  l.beginLayout();
  QTextLine linha = l.createLine();
  linha.setLineWidth(1e6);
  l.endLayout();
  return linha.naturalTextWidth();
}

// The cell drawn by Estilo for View on a white picture, and a frame drawn after it with the
// pen it left.
QImage CelulaPintada(const QStyle& Estilo, QWidget* View, const TCelula& C)
{
  QImage imagem(240, 40, QImage::Format_ARGB32_Premultiplied);
  imagem.fill(Qt::white);
  QStyleOptionViewItem o;
  o.initFrom(View);
  o.state = C.Estado;
  o.widget = View;
  o.text = QString::fromUtf8(C.Texto);
  o.font = C.Fonte;
  o.fontMetrics = QFontMetrics(C.Fonte);
  o.features = C.Recursos;
  o.displayAlignment = Qt::Alignment(C.Alinhamento);
  o.textElideMode = C.Corte;
  o.direction = C.Direcao;
  o.palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::darkCyan);
  const int margens = 2 * (Estilo.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, View) + 1);
  const int largura = qCeil(LarguraDoTexto(o.text, C.Fonte)) + C.Largura + margens;
  o.rect = QRect(C.X, 9, largura, C.Altura);
  QPainter p(&imagem);
  p.setPen(QPen(Qt::darkGreen, 2));
  if (C.Recortada)
    p.setClipRect(QRect(C.X + 4, 0, 200, 30));
  Estilo.drawControl(QStyle::CE_ItemViewItem, &o, &p, View);
  p.setClipping(false);
  p.drawRect(1, 1, 237, 37);
  return imagem;
}

}  // namespace

// Over Fusion a cell of an item view whose plain text fits it is drawn with its text from the
// kept line, as Fusion draws it: left, right or centred with an even or odd room left, at the
// top, middle or bottom, selected or not, in an active or inactive window, enabled or not,
// overflowing the row or the picture. A text one pixel too wide (elided), justified, wrapped,
// beside a check box, in focus, being edited, right to left, decorated or broken is drawn by
// the base style.
TEST(ProgramStyle, ItemViewCellsThatFitAreDrawnFromKeptLinesAsTheBaseDrawsThem)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  QTableView view;
  const int esquerda = Qt::AlignLeft | Qt::AlignVCenter;
  const auto ativa = QStyle::State_Enabled | QStyle::State_Active;
  QFont sublinhada = QApplication::font();
  sublinhada.setUnderline(true);
  QFont grande = QApplication::font();
  grande.setPixelSize(23);
  grande.setItalic(true);
  struct TCaso {
    TCelula Celula;
    bool Atalho;  // drawn from the kept line
  };
  const TCaso casos[] = {
      {{"Chapa 12", esquerda, 9}, true},
      {{"Chapa 12", esquerda, 0}, true},
      {{"Chapa 12", esquerda, -1}, false},
      {{"Chapa 12", esquerda, -1, ativa, QApplication::font(), QStyleOptionViewItem::HasDisplay, Qt::ElideNone}, false},
      {{"Chapa 12", esquerda, 0, ativa, QApplication::font(), QStyleOptionViewItem::HasDisplay, Qt::ElideLeft}, true},
      {{"01.001", Qt::AlignRight | Qt::AlignVCenter, 13}, true},
      {{"1.234,56", Qt::AlignRight | Qt::AlignVCenter, 0}, true},
      {{"1.234,56", Qt::AlignTrailing | Qt::AlignBottom, 5}, true},
      {{"M2", Qt::AlignHCenter | Qt::AlignVCenter, 8}, true},
      {{"M2", Qt::AlignHCenter | Qt::AlignVCenter, 7}, true},
      {{"M2", Qt::AlignHCenter | Qt::AlignVCenter, 0}, true},
      {{"M2", Qt::AlignHCenter | Qt::AlignVCenter, -1}, false},
      {{"Chapa 12", Qt::AlignCenter, 5, ativa | QStyle::State_Selected}, true},
      {{"Gávea", Qt::AlignHCenter | Qt::AlignBottom, 3, ativa, grande, QStyleOptionViewItem::HasDisplay, Qt::ElideRight,
        27},
       true},
      {{"Gávea", Qt::AlignHCenter | Qt::AlignBottom, 3, ativa, grande, QStyleOptionViewItem::HasDisplay, Qt::ElideRight,
        14},
       false},
      {{"Granito Preto", Qt::AlignHCenter, 1}, true},
      {{"Granito Preto", Qt::AlignHCenter | Qt::AlignVCenter, 2, QStyle::State_Enabled | QStyle::State_Selected}, true},
      {{"Chapa  ", Qt::AlignHCenter | Qt::AlignTop, 3}, true},
      {{"Chapa  ", Qt::AlignLeft | Qt::AlignTop, 3}, true},
      {{"Chapa  ", Qt::AlignRight | Qt::AlignTop, 3}, true},
      {{"Granito Preto", Qt::AlignLeading | Qt::AlignTop, 4}, true},
      {{"Granito Preto", Qt::AlignLeft | Qt::AlignBottom, 4}, true},
      {{"Granito Preto", Qt::AlignLeft, 4}, true},
      {{"Granito Preto", Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter, 4}, true},
      {{"Granito Preto", esquerda, 2, ativa | QStyle::State_Selected}, true},
      {{"Granito Preto", Qt::AlignRight | Qt::AlignVCenter, 2, QStyle::State_Enabled | QStyle::State_Selected}, true},
      {{"Granito Preto", esquerda, 2, QStyle::State_Selected}, true},
      {{"Granito Preto", esquerda, 2, QStyle::State_Active}, true},
      {{"Gávea", Qt::AlignRight | Qt::AlignVCenter, 3, ativa, grande, QStyleOptionViewItem::HasDisplay, Qt::ElideRight,
        13},
       true},
      {{"Gávea", Qt::AlignLeft | Qt::AlignBottom, 3, ativa, grande, QStyleOptionViewItem::HasDisplay, Qt::ElideRight,
        14},
       true},
      {{"Granito Preto", Qt::AlignRight | Qt::AlignVCenter, 5, ativa, QApplication::font(),
        QStyleOptionViewItem::HasDisplay, Qt::ElideRight, 22, -9},
       true},
      {{"Granito Preto", esquerda, 2, ativa, QApplication::font(), QStyleOptionViewItem::HasDisplay, Qt::ElideRight, 22,
        6, true},
       true},
      {{"Granito Preto", esquerda, 2, ativa | QStyle::State_Selected | QStyle::State_HasFocus}, false},
      {{"Granito Preto", esquerda, 2, ativa | QStyle::State_Editing}, false},
      {{"Granito Preto", esquerda, 2, ativa, QApplication::font(),
        QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::WrapText},
       false},
      {{"Granito Preto", esquerda, 2, ativa, QApplication::font(),
        QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator},
       false},
      {{"Granito Preto", esquerda, 2, ativa, sublinhada}, false},
      {{"Granito Preto", esquerda, 2, ativa, QApplication::font(), QStyleOptionViewItem::HasDisplay, Qt::ElideRight, 22,
        6, false, Qt::RightToLeft},
       false},
      {{"Granito Preto", Qt::AlignJustify | Qt::AlignVCenter, 30}, false},
      {{"Preto\u2028Absoluto", esquerda, 30}, false},
      {{"P&B", esquerda, 30}, false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.Celula.Texto) + " " + std::to_string(c.Celula.Alinhamento) + " " +
                 std::to_string(c.Celula.Largura) + " " + std::to_string(int(c.Celula.Estado)));
    const QImage esperada = CelulaPintada(*fusion, &view, c.Celula);
    const int celulas = CelulasDesenhadasPeloEstilo();
    for (int vez = 0; vez < 2; ++vez)
      EXPECT_EQ(CelulaPintada(*programa, &view, c.Celula), esperada) << vez;
    EXPECT_EQ(CelulasDesenhadasPeloEstilo() - celulas, c.Atalho ? 2 : 0);
  }
  // another base style draws its own cells, and so does a recording
  std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  std::unique_ptr<QStyle> sobreWindows(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Windows"))));
  const TCelula simples{"Chapa 12", esquerda, 9};
  const int celulas = CelulasDesenhadasPeloEstilo();
  EXPECT_EQ(CelulaPintada(*sobreWindows, &view, simples), CelulaPintada(*windows, &view, simples));
  QPicture gravacao;
  {
    QPainter p(&gravacao);
    QStyleOptionViewItem o;
    o.initFrom(&view);
    o.widget = &view;
    o.text = QStringLiteral("Chapa 12");
    o.features = QStyleOptionViewItem::HasDisplay;
    o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    o.rect = QRect(0, 0, 200, 22);
    programa->drawControl(QStyle::CE_ItemViewItem, &o, &p, &view);
  }
  EXPECT_FALSE(gravacao.isNull());
  EXPECT_EQ(CelulasDesenhadasPeloEstilo(), celulas);
}

// A label of plain text on one line takes the sizes kept for its text and what it is measured
// by: a second label like the first measures nothing; every label's sizes are a plain QLabel's,
// with its alignment, margins, frame, font or least size changed, with rich, wrapped, mnemonic
// or two-line text, under a style sheet and once the program's style has another base; and a
// row of them looks as a row of plain labels.
TEST(Label, PlainLinesTakeTheSizesKeptForTheirTextAndMeasureAsAPlainLabel)
{
  qxui::App();
  const TEstiloDeVolta volta;
  InstalaEstiloPrograma();
  auto* programa = dynamic_cast<QProxyStyle*>(QApplication::style());
  ASSERT_TRUE(programa);
  QLineEdit destino;
  struct TCaso {
    const char* Nome;
    std::function<void(QLabel&)> Muda;
    bool Guardado;  // sizes kept
  };
  const TCaso casos[] = {
      {"plain", [](QLabel&) {}, true},
      {"centred", [](QLabel& L) { L.setAlignment(Qt::AlignCenter); }, true},
      {"top left", [](QLabel& L) { L.setAlignment(Qt::AlignLeft | Qt::AlignTop); }, true},
      {"right", [](QLabel& L) { L.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }, true},
      {"bottom", [](QLabel& L) { L.setAlignment(Qt::AlignHCenter | Qt::AlignBottom); }, true},
      {"indent on top",
       [](QLabel& L) {
         L.setAlignment(Qt::AlignLeft | Qt::AlignTop);
         L.setIndent(9);
       },
       true},
      {"frame and margin",
       [](QLabel& L) {
         L.setFrameStyle(QFrame::Panel | QFrame::Sunken);
         L.setMargin(3);
       },
       true},
      {"mark without buddy", [](QLabel& L) { L.setText(QStringLiteral("P&D Movtº:")); }, true},
      {"right to left", [](QLabel& L) { L.setText(QStringLiteral("\u05e9\u05dc\u05d5\u05dd:")); }, true},
      {"margin", [](QLabel& L) { L.setMargin(5); }, true},
      {"indent", [](QLabel& L) { L.setIndent(12); }, true},
      {"frame",
       [](QLabel& L) {
         L.setFrameStyle(QFrame::Box | QFrame::Plain);
         L.setLineWidth(2);
       },
       true},
      {"contents margins", [](QLabel& L) { L.setContentsMargins(3, 1, 7, 2); }, true},
      {"font",
       [](QLabel& L) {
         QFont f = L.font();
         f.setBold(true);
         f.setPointSize(f.pointSize() + 3);
         L.setFont(f);
       },
       true},
      {"least width", [](QLabel& L) { L.setMinimumWidth(300); }, true},
      {"ignored width", [](QLabel& L) { L.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); }, true},
      {"other text", [](QLabel& L) { L.setText(QStringLiteral("Filial:")); }, true},
      {"rich text", [](QLabel& L) { L.setText(QStringLiteral("<b>Tipo do Movtº:</b>")); }, false},
      {"word wrap", [](QLabel& L) { L.setWordWrap(true); }, false},
      {"two lines", [](QLabel& L) { L.setText(QStringLiteral("Tipo do\nMovtº:")); }, false},
      {"mnemonic",
       [&](QLabel& L) {
         L.setText(QStringLiteral("&Tipo do Movtº:"));
         L.setBuddy(&destino);
       },
       false},
      {"selectable", [](QLabel& L) { L.setTextInteractionFlags(Qt::TextSelectableByMouse); }, false},
      {"style sheet", [](QLabel& L) { L.setStyleSheet(QStringLiteral("QLabel { padding: 7px 11px; }")); }, false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    QLabel plano(QStringLiteral("Tipo do Movtº:"));
    TQXSLabel primeiro, segundo;
    TQXSDBText dados;
    for (QLabel* l : std::initializer_list<QLabel*>{&plano, &primeiro, &segundo, &dados}) {
      l->setText(QStringLiteral("Tipo do Movtº:"));
      c.Muda(*l);
    }
    const int antes = RotulosMedidos();
    EXPECT_EQ(primeiro.sizeHint(), plano.sizeHint());
    EXPECT_EQ(primeiro.minimumSizeHint(), plano.minimumSizeHint());
    EXPECT_EQ(RotulosMedidos() - antes, c.Guardado ? 1 : 0);
    for (QLabel* l : std::initializer_list<QLabel*>{&segundo, &dados}) {
      EXPECT_EQ(l->minimumSizeHint(), plano.minimumSizeHint());
      EXPECT_EQ(l->sizeHint(), plano.sizeHint());
    }
    EXPECT_EQ(RotulosMedidos() - antes, c.Guardado ? 1 : 0);
  }
  // another base under the program's style: measured again
  QLabel plano(QStringLiteral("Tipo do Movtº:"));
  TQXSLabel rotulo;
  rotulo.setText(plano.text());
  EXPECT_EQ(rotulo.sizeHint(), plano.sizeHint());
  programa->setBaseStyle(QStyleFactory::create(QStringLiteral("Windows")));
  const int antes = RotulosMedidos();
  EXPECT_EQ(rotulo.sizeHint(), QLabel(plano.text()).sizeHint());
  EXPECT_EQ(RotulosMedidos() - antes, 1);
  // a row of labels in a grid, drawn
  auto linha = [](auto Novo) {
    auto* w = new QWidget;
    auto* g = new QGridLayout(w);
    const char* const textos[] = {"Status:", "Tipo do Movtº:", "Filial:", "Número:", "Série:"};
    for (int i = 0; i < 5; ++i) {
      QLabel* l = Novo();
      l->setText(QString::fromUtf8(textos[i]));
      g->addWidget(l, 0, i);
    }
    w->show();
    QCoreApplication::processEvents();
    const QImage imagem = w->grab().toImage();
    delete w;
    return imagem;
  };
  const QImage planos = linha([] { return new QLabel; });
  linha([] { return new TQXSLabel; });
  const int medidos = RotulosMedidos();
  EXPECT_EQ(linha([] { return new TQXSLabel; }), planos);
  EXPECT_EQ(RotulosMedidos(), medidos);
}

// A label of plain text on one line is measured on the line the program's style keeps to draw
// it: its text is shaped once for its sizes and its painting, and it measures and looks as a
// plain QLabel. A text ending in spaces, or of another script, is measured by the font metrics.
TEST(Label, PlainLineIsShapedOnceForItsSizesAndItsPainting)
{
  qxui::App();
  const TEstiloDeVolta volta;
  InstalaEstiloPrograma();
  struct TCaso {
    const char* Texto;
    bool Negrito;
    bool NaLinha;  // measured on the style's line
  };
  const TCaso casos[] = {
      {"Data de Emissão:", false, true}, {"Nº 000097 — R$ 1.234,56", false, true},
      {"Valor Líquido:", true, true},    {"(Fornecedor)", false, true},
      {"Série:  ", false, false},        {"Ação \u0645\u062b\u0644", false, false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Texto);
    QLabel plano(QString::fromUtf8(c.Texto));
    TQXSLabel rotulo;
    rotulo.setText(plano.text());
    if (c.Negrito) {
      QFont f = plano.font();
      f.setBold(true);
      plano.setFont(f);
      rotulo.setFont(f);
    }
    const int formados = TextosFormadosPeloEstilo();
    EXPECT_EQ(rotulo.sizeHint(), plano.sizeHint());
    EXPECT_EQ(rotulo.minimumSizeHint(), plano.minimumSizeHint());
    EXPECT_EQ(TextosFormadosPeloEstilo() - formados, c.NaLinha ? 1 : 0);
    rotulo.resize(rotulo.sizeHint());
    plano.resize(rotulo.size());
    const QImage imagem = rotulo.grab().toImage();
    EXPECT_EQ(TextosFormadosPeloEstilo() - formados, 1);
    EXPECT_EQ(imagem, plano.grab().toImage());
  }
}

namespace {

// A group box drawn by Estilo over a shaded picture, at a place that is no whole pixel when
// Escala is not 1.
QImage CaixaPintada(QStyle* Estilo, QGroupBox& Caixa, qreal Escala = 1)
{
  Caixa.setStyle(Estilo);
  QImage imagem(Caixa.width() * 2 + 20, Caixa.height() * 2 + 20, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&imagem);
  QLinearGradient fundo(0, 0, imagem.width(), imagem.height());
  fundo.setColorAt(0, QColor(200, 30, 90));
  fundo.setColorAt(1, QColor(20, 220, 140));
  p.fillRect(imagem.rect(), fundo);
  p.translate(7, 5);
  p.scale(Escala, Escala);
  Caixa.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
  p.end();
  return imagem;
}

}  // namespace

// Over Fusion a group box's frame is painted once for its size, title or check box, font,
// state, palette and hints and laid again from that picture, pixel for pixel as Fusion draws it,
// wide and tall ones too; a scaled painter and another base style get the base style's frame.
TEST(ProgramStyle, GroupBoxFramesAreLaidFromAKeptPictureAsTheBaseDrawsThem)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  struct TCaso {
    const char* Titulo;
    bool Marcavel;
    QSize Tamanho;
    qreal Escala;
    int Feitos;  // pictures made for two drawings; -1: drawn by the base
  };
  const TCaso casos[] = {
      {"Identificação", false, QSize(300, 120), 1, 1},
      {"Identificação", false, QSize(300, 120), 1, 0},
      {"Identificação", false, QSize(181, 57), 1, 1},
      {"", false, QSize(181, 57), 1, 1},
      {"Transporte", true, QSize(181, 57), 1, 1},
      {"Identificação", false, QSize(13, 40), 1, 1},
      {"Identificação", false, QSize(181, 57), 1.5, -1},
      {"Identificação", false, QSize(700, 90), 1, 1},
      {"Identificação", false, QSize(700, 300), 1, 1},
      {"", false, QSize(257, 41), 1, 1},
      {"Transporte", true, QSize(640, 300), 1, 1},
      {"Identificação", false, QSize(200, 520), 1, 1},
      {"", false, QSize(900, 700), 1, 1},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.Titulo) + " " + std::to_string(c.Tamanho.width()) + " " + std::to_string(c.Escala));
    QGroupBox caixa(QString::fromUtf8(c.Titulo));
    caixa.setCheckable(c.Marcavel);
    caixa.resize(c.Tamanho);
    const QImage esperada = CaixaPintada(fusion.get(), caixa, c.Escala);
    const int feitos = QuadrosFeitosPeloEstilo();
    const int desenhados = QuadrosDesenhadosPeloEstilo();
    for (int vez = 0; vez < 2; ++vez)
      EXPECT_EQ(CaixaPintada(programa.get(), caixa, c.Escala), esperada) << vez;
    EXPECT_EQ(QuadrosFeitosPeloEstilo() - feitos, std::max(c.Feitos, 0));
    EXPECT_EQ(QuadrosDesenhadosPeloEstilo() - desenhados, c.Feitos >= 0 ? 2 : 0);
  }
  // a tall frame under a title in a large font: the clear rows above the frame stay as they are
  QGroupBox alta(QStringLiteral("Identificação"));
  QFont grande = alta.font();
  grande.setPointSize(64);
  alta.setFont(grande);
  alta.resize(300, 600);
  const QImage altaEsperada = CaixaPintada(fusion.get(), alta);
  EXPECT_EQ(CaixaPintada(programa.get(), alta), altaEsperada);
  // another base style draws its own frames
  std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  std::unique_ptr<QStyle> sobreWindows(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Windows"))));
  QGroupBox caixa(QStringLiteral("Identificação"));
  caixa.resize(181, 57);
  const int desenhados = QuadrosDesenhadosPeloEstilo();
  EXPECT_EQ(CaixaPintada(sobreWindows.get(), caixa), CaixaPintada(windows.get(), caixa));
  EXPECT_EQ(QuadrosDesenhadosPeloEstilo(), desenhados);
}

namespace {

// What Pinta draws over a shaded picture of Tamanho in Formato, moved off the origin and scaled
// by Escala.
template <class F> QImage SobreFundo(QSize Tamanho, QImage::Format Formato, qreal Escala, F Pinta)
{
  QImage imagem(Tamanho * 2 + QSize(20, 20), Formato);
  QPainter p(&imagem);
  QLinearGradient fundo(0, 0, imagem.width(), imagem.height());
  fundo.setColorAt(0, QColor(200, 30, 90));
  fundo.setColorAt(1, QColor(20, 220, 140));
  p.fillRect(imagem.rect(), fundo);
  p.translate(7, 5);
  p.scale(Escala, Escala);
  Pinta(p);
  p.end();
  return imagem;
}

// A grid of three customers laid out as the list views lay theirs: its font, bold titles in the
// header over the columns' own title font, alternate row colours, the first row current.
struct TGradeDeLista {
  TQXSClientDataSet Ds;
  TQXSDataSource Src;
  TQXSDBGrid Grade;
  TGradeDeLista()
  {
    Ds.FieldDefs()->Add("CODCFO", ftString, 10);
    Ds.FieldDefs()->Add("NOME", ftString, 40);
    Ds.FieldDefs()->Add("CIDADE", ftString, 30);
    Ds.CreateDataSet();
    Ds.AppendRecord({"C001", "Mármores Capixaba Ltda.", "Cachoeiro de Itapemirim"});
    Ds.AppendRecord({"C002", "Granitos do Sul", "Curitiba"});
    Ds.AppendRecord({"C003", "Pedras Ornamentais São José", "Vitória"});
    Ds.First();
    Src.SetDataSet(&Ds);
    Grade.SetDataSource(&Src);
    Grade.setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade.setAlternatingRowColors(true);
    QPalette p = Grade.palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(230, 242, 255));
    Grade.setPalette(p);
    Grade.setFont(QFont(QStringLiteral("Tahoma"), 8));
    QFont titulo = Grade.horizontalHeader()->font();
    titulo.setBold(true);
    Grade.horizontalHeader()->setFont(titulo);
    Grade.resize(460, 150);
    Grade.show();
    Grade.selectRow(0);
    QCoreApplication::processEvents();
  }
};

// A widget and its children painted whole in Estilo, over the shaded picture.
QImage PintaInteiro(QWidget& W, QStyle* Estilo, QImage::Format Formato = QImage::Format_RGB32, qreal Escala = 1)
{
  W.setStyle(Estilo);
  return SobreFundo(W.size(), Formato, Escala,
                    [&](QPainter& P) { W.render(&P, QPoint(), QRegion(), QWidget::DrawChildren); });
}

}  // namespace

// A sub-window's frame and title bar over Fusion look as Fusion paints them, on a picture with
// or without alpha; a second window of the same title and size takes the kept title bar though
// its palette is its own; a scaled painter and another base style get the base style's.
TEST(ProgramStyle, WindowFramesAndTitleBarsLookAsTheBasePaintsThem)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  QMdiArea area;
  area.resize(900, 700);
  auto janela = [&](const QString& Titulo, QSize Tamanho) {
    QMdiSubWindow* s = area.addSubWindow(new QWidget);
    s->setWindowTitle(Titulo);
    s->resize(Tamanho);
    s->show();
    return s;
  };
  const QString longo = QStringLiteral("Compra de Chapas - Movimento 000097 - Fornecedor de Mármores e Granitos Ltda.");
  QMdiSubWindow* primeira = janela(QStringLiteral("Compra de Chapas - Ação"), QSize(420, 260));
  QMdiSubWindow* segunda = janela(QStringLiteral("Compra de Chapas - Ação"), QSize(420, 260));
  QMdiSubWindow* estreita = janela(longo, QSize(160, 90));
  QMdiSubWindow* larga = janela(QStringLiteral("Movimento"), QSize(780, 300));
  area.show();
  QCoreApplication::processEvents();
  struct TCaso {
    QMdiSubWindow* Janela;
    bool Ativa;
    qreal Escala;
    int Feitos;  // title bars painted for two drawings in each format; -1: by the base
  };
  const TCaso casos[] = {
      {primeira, true, 1, 1},  {segunda, true, 1, 0}, {primeira, false, 1, 1}, {estreita, true, 1, 1},
      {estreita, false, 1, 1}, {larga, true, 1, 1},   {larga, false, 1, 1},    {segunda, true, 1.5, -1},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Janela->windowTitle().toStdString() + (c.Ativa ? " ativa " : " inativa ") +
                 std::to_string(c.Escala));
    area.setActiveSubWindow(c.Ativa ? c.Janela : nullptr);
    QCoreApplication::processEvents();
    const int feitos = TitulosFeitosPeloEstilo();
    const int desenhados = TitulosDesenhadosPeloEstilo();
    const int molduras = MoldurasPreenchidasPeloEstilo();
    for (QImage::Format formato : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
      auto pinta = [&](QStyle* Estilo) { return PintaInteiro(*c.Janela, Estilo, formato, c.Escala); };
      const QImage esperada = pinta(fusion.get());
      for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(pinta(programa.get()), esperada) << formato << " " << vez;
    }
    // the area paints its windows in the base style between cases
    c.Janela->setStyle(fusion.get());
    EXPECT_EQ(TitulosFeitosPeloEstilo() - feitos, std::max(c.Feitos, 0));
    EXPECT_EQ(TitulosDesenhadosPeloEstilo() - desenhados, c.Feitos >= 0 ? 4 : 0);
    EXPECT_EQ(MoldurasPreenchidasPeloEstilo() - molduras, c.Feitos >= 0 ? 4 : 0);
  }
  // another base style paints its own
  std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  std::unique_ptr<QStyle> sobreWindows(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Windows"))));
  auto pinta = [&](QStyle* Estilo) { return PintaInteiro(*primeira, Estilo); };
  const int desenhados = TitulosDesenhadosPeloEstilo();
  const int molduras = MoldurasPreenchidasPeloEstilo();
  EXPECT_EQ(pinta(sobreWindows.get()), pinta(windows.get()));
  EXPECT_EQ(TitulosDesenhadosPeloEstilo(), desenhados);
  EXPECT_EQ(MoldurasPreenchidasPeloEstilo(), molduras);
}

// A line edit's panel over Fusion looks as Fusion paints it, for each size, state and palette,
// on a picture with or without alpha, painted once and laid again; a panel too small for its
// corners, a brush that is not plain, a scaled painter and another base style get the base
// style's.
TEST(ProgramStyle, LineEditPanelsLookAsTheBasePaintsThem)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  QLineEdit edicao;
  QPalette translucida = edicao.palette();
  translucida.setBrush(QPalette::Base, QColor(255, 255, 255, 120));
  QPalette colorida = edicao.palette();
  colorida.setColor(QPalette::Base, QColor(250, 240, 200));
  colorida.setColor(QPalette::Window, QColor(90, 60, 140));
  struct TCaso {
    QSize Tamanho;
    QStyle::State Estado;
    const QPalette* Paleta;
    int Linha;
    qreal Escala;
    int Feitos;  // panels painted for two drawings in each format; -1: by the base
    bool Desenhados;
  };
  const QStyle::State normal = QStyle::State_Enabled;
  const QStyle::State foco = QStyle::State_Enabled | QStyle::State_HasFocus;
  const TCaso casos[] = {
      {QSize(150, 22), normal, nullptr, 1, 1, 1, true},
      {QSize(150, 22), normal, nullptr, 1, 1, 0, true},
      {QSize(150, 22), foco, nullptr, 1, 1, 1, true},
      {QSize(151, 23), QStyle::State_None, nullptr, 1, 1, 1, true},
      {QSize(40, 60), normal, &colorida, 1, 1, 1, true},
      {QSize(150, 22), normal, nullptr, 0, 1, 1, true},
      {QSize(150, 22), normal, &translucida, 1, 1, 1, false},
      {QSize(7, 7), normal, nullptr, 1, 1, 1, false},
      {QSize(150, 22), normal, nullptr, 1, 1.5, 0, false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::to_string(c.Tamanho.width()) + "x" + std::to_string(c.Tamanho.height()) + " estado " +
                 std::to_string(int(c.Estado)) + " linha " + std::to_string(c.Linha) + " escala " +
                 std::to_string(c.Escala));
    QStyleOptionFrame opcao;
    opcao.initFrom(&edicao);
    opcao.rect = QRect(QPoint(0, 0), c.Tamanho);
    opcao.state = c.Estado;
    opcao.lineWidth = c.Linha;
    if (c.Paleta)
      opcao.palette = *c.Paleta;
    const int feitos = PaineisFeitosPeloEstilo();
    const int desenhados = PaineisDesenhadosPeloEstilo();
    for (QImage::Format formato : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
      auto pinta = [&](QStyle* Estilo) {
        return SobreFundo(c.Tamanho, formato, c.Escala,
                          [&](QPainter& P) { Estilo->drawPrimitive(QStyle::PE_PanelLineEdit, &opcao, &P, &edicao); });
      };
      const QImage esperada = pinta(fusion.get());
      for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(pinta(programa.get()), esperada) << formato << " " << vez;
    }
    EXPECT_EQ(PaineisFeitosPeloEstilo() - feitos, c.Feitos);
    EXPECT_EQ(PaineisDesenhadosPeloEstilo() - desenhados, c.Desenhados ? 4 : 0);
  }
  // a line edit with its text, as a whole
  edicao.setText(QStringLiteral("Chapa polida 2 cm"));
  edicao.resize(160, 24);
  auto pinta = [&](QStyle* Estilo) { return PintaInteiro(edicao, Estilo); };
  const QImage esperada = pinta(fusion.get());
  const int desenhados = PaineisDesenhadosPeloEstilo();
  EXPECT_EQ(pinta(programa.get()), esperada);
  EXPECT_EQ(PaineisDesenhadosPeloEstilo() - desenhados, 1);
  // another base style paints its own
  std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  std::unique_ptr<QStyle> sobreWindows(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Windows"))));
  EXPECT_EQ(pinta(sobreWindows.get()), pinta(windows.get()));
  EXPECT_EQ(PaineisDesenhadosPeloEstilo() - desenhados, 1);
}

// A tab widget's pane over Fusion looks as Fusion paints it, with its tabs on each side, for
// each size and palette, on a picture with or without alpha; a smoothing or scaled painter, a
// textured window and another base style get the base style's.
TEST(ProgramStyle, TabWidgetPanesLookAsTheBasePaintsThem)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  QTabWidget abas;
  QPalette colorida = abas.palette();
  colorida.setColor(QPalette::Button, QColor(200, 120, 40));
  colorida.setColor(QPalette::Window, QColor(90, 60, 140));
  QPalette escura = abas.palette();
  escura.setColor(QPalette::Button, QColor(30, 30, 35));
  escura.setColor(QPalette::Window, QColor(20, 20, 20));
  QPalette textura = abas.palette();
  QImage ladrilho(8, 8, QImage::Format_RGB32);
  ladrilho.fill(QColor(120, 200, 90));
  textura.setBrush(QPalette::Window, QBrush(ladrilho));
  struct TCaso {
    QSize Tamanho;
    QTabBar::Shape Forma;
    const QPalette* Paleta;
    bool Suave;
    qreal Escala;
    bool Preenchido;
  };
  const TCaso casos[] = {
      {QSize(420, 260), QTabBar::RoundedNorth, nullptr, false, 1, true},
      {QSize(420, 260), QTabBar::RoundedSouth, nullptr, false, 1, true},
      {QSize(300, 200), QTabBar::RoundedWest, &colorida, false, 1, true},
      {QSize(300, 200), QTabBar::TriangularSouth, &escura, false, 1, true},
      {QSize(5, 5), QTabBar::RoundedNorth, nullptr, false, 1, true},
      {QSize(5, 4), QTabBar::RoundedSouth, &colorida, false, 1, true},
      {QSize(5, 4), QTabBar::RoundedNorth, nullptr, false, 1, false},
      {QSize(4, 40), QTabBar::RoundedNorth, &colorida, false, 1, false},
      {QSize(300, 200), QTabBar::RoundedNorth, &textura, false, 1, false},
      {QSize(300, 200), QTabBar::RoundedNorth, nullptr, true, 1, false},
      {QSize(300, 200), QTabBar::RoundedNorth, nullptr, false, 1.5, false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::to_string(c.Tamanho.width()) + "x" + std::to_string(c.Tamanho.height()) + " forma " +
                 std::to_string(int(c.Forma)) + " escala " + std::to_string(c.Escala));
    QStyleOptionTabWidgetFrame opcao;
    opcao.initFrom(&abas);
    opcao.rect = QRect(QPoint(0, 0), c.Tamanho);
    opcao.shape = c.Forma;
    if (c.Paleta)
      opcao.palette = *c.Paleta;
    const int preenchidos = PaineisDeAbasPreenchidosPeloEstilo();
    for (QImage::Format formato : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
      auto pinta = [&](QStyle* Estilo) {
        return SobreFundo(c.Tamanho, formato, c.Escala, [&](QPainter& P) {
          P.setRenderHint(QPainter::Antialiasing, c.Suave);
          Estilo->drawPrimitive(QStyle::PE_FrameTabWidget, &opcao, &P, &abas);
        });
      };
      const QImage esperada = pinta(fusion.get());
      for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(pinta(programa.get()), esperada) << formato << " " << vez;
    }
    EXPECT_EQ(PaineisDeAbasPreenchidosPeloEstilo() - preenchidos, c.Preenchido ? 4 : 0);
  }
  // a tab widget with its pages, as a whole
  abas.addTab(new QWidget, QStringLiteral("Identificação"));
  abas.addTab(new QWidget, QStringLiteral("Transporte"));
  abas.resize(360, 220);
  abas.show();
  QCoreApplication::processEvents();
  auto pinta = [&](QStyle* Estilo) { return PintaInteiro(abas, Estilo); };
  const QImage esperada = pinta(fusion.get());
  const int preenchidos = PaineisDeAbasPreenchidosPeloEstilo();
  EXPECT_EQ(pinta(programa.get()), esperada);
  EXPECT_EQ(PaineisDeAbasPreenchidosPeloEstilo() - preenchidos, 1);
  // another base style paints its own
  std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  std::unique_ptr<QStyle> sobreWindows(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Windows"))));
  EXPECT_EQ(pinta(sobreWindows.get()), pinta(windows.get()));
  EXPECT_EQ(PaineisDeAbasPreenchidosPeloEstilo() - preenchidos, 1);
}

// Tabs over Fusion look as Fusion paints them over what lies under them, on each side, first,
// between, last or alone, current or not, enabled or not, in their own colours, on a picture
// with or without alpha, painted once and laid again over the same pixels; a tab with an icon,
// a scaled painter and another base style get the base style's.
TEST(ProgramStyle, TabsLookAsTheBasePaintsThemOverWhatLiesUnderThem)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  QPalette colorida = QApplication::palette();
  colorida.setColor(QPalette::Button, QColor(200, 120, 40));
  colorida.setColor(QPalette::Window, QColor(90, 60, 140));
  colorida.setColor(QPalette::WindowText, QColor(250, 250, 120));
  struct TCaso {
    QTabBar::Shape Forma;
    int Abas;
    int Atual;
    const QPalette* Paleta;
    bool Habilitada;
    bool Icone;  // on the first tab
    qreal Escala;
    int Laidas;  // tabs laid from kept pictures at a second drawing
  };
  const TCaso casos[] = {
      {QTabBar::RoundedNorth, 3, 1, nullptr, true, false, 1, 3},
      {QTabBar::RoundedNorth, 3, 0, nullptr, true, false, 1, 3},
      {QTabBar::RoundedNorth, 1, 0, nullptr, true, false, 1, 1},
      {QTabBar::RoundedSouth, 3, 2, &colorida, true, false, 1, 3},
      {QTabBar::RoundedWest, 2, 1, nullptr, true, false, 1, 2},
      {QTabBar::RoundedEast, 2, 0, &colorida, true, false, 1, 2},
      {QTabBar::TriangularNorth, 3, 1, nullptr, true, false, 1, 3},
      {QTabBar::RoundedNorth, 3, 1, nullptr, false, false, 1, 3},
      {QTabBar::RoundedNorth, 3, 1, nullptr, true, true, 1, 2},
      {QTabBar::RoundedNorth, 3, 1, nullptr, true, false, 1.5, 0},
  };
  const char* nomes[] = {"Identificação", "Itens", "Transporte"};
  QPixmap icone(16, 16);
  icone.fill(QColor(30, 160, 90));
  for (const TCaso& c : casos) {
    SCOPED_TRACE("forma " + std::to_string(int(c.Forma)) + " abas " + std::to_string(c.Abas) + " atual " +
                 std::to_string(c.Atual) + " escala " + std::to_string(c.Escala));
    QTabBar abas;
    abas.setShape(c.Forma);
    for (int i = 0; i < c.Abas; ++i)
      abas.addTab(QString::fromUtf8(nomes[i]));
    if (c.Icone)
      abas.setTabIcon(0, QIcon(icone));
    abas.setCurrentIndex(c.Atual);
    if (c.Paleta)
      abas.setPalette(*c.Paleta);
    abas.setEnabled(c.Habilitada);
    abas.resize(abas.sizeHint());
    for (QImage::Format formato : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
      const QImage esperada = PintaInteiro(abas, fusion.get(), formato, c.Escala);
      EXPECT_EQ(PintaInteiro(abas, programa.get(), formato, c.Escala), esperada) << formato;
      const int feitas = SobreFundoFeitosPeloEstilo();
      const int desenhadas = SobreFundoDesenhadosPeloEstilo();
      EXPECT_EQ(PintaInteiro(abas, programa.get(), formato, c.Escala), esperada) << formato;
      EXPECT_EQ(SobreFundoFeitosPeloEstilo(), feitas);
      EXPECT_EQ(SobreFundoDesenhadosPeloEstilo() - desenhadas, c.Laidas);
    }
  }
  // a bar narrower than its tabs: the last one shown runs under the scroll buttons
  {
    QTabBar estreita;
    for (const char* n : nomes)
      estreita.addTab(QString::fromUtf8(n));
    estreita.setUsesScrollButtons(true);
    estreita.setCurrentIndex(1);
    estreita.resize(estreita.sizeHint().width() * 2 / 3, estreita.sizeHint().height());
    estreita.show();
    QCoreApplication::processEvents();
    for (QImage::Format formato : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
      const QImage esperada = PintaInteiro(estreita, fusion.get(), formato);
      for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(PintaInteiro(estreita, programa.get(), formato), esperada) << formato << " " << vez;
    }
  }
  // another base style paints its own
  QTabBar abas;
  abas.addTab(QStringLiteral("Itens"));
  abas.resize(abas.sizeHint());
  std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  std::unique_ptr<QStyle> sobreWindows(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Windows"))));
  const int desenhadas = SobreFundoDesenhadosPeloEstilo();
  EXPECT_EQ(PintaInteiro(abas, sobreWindows.get()), PintaInteiro(abas, windows.get()));
  EXPECT_EQ(SobreFundoDesenhadosPeloEstilo(), desenhadas);
}

// Push buttons, header sections and combo boxes over Fusion look as Fusion paints them, in each
// state, on a picture with or without alpha, painted once and laid again, a list's titles in
// their own font under the header's bold one among them; a flat button, one with an icon, a
// scaled painter and another base style get the base style's.
TEST(ProgramStyle, PushButtonsHeaderSectionsAndComboBoxesLookAsTheBasePaintsThem)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  auto botao = [](const char* Texto, QSize Tamanho) {
    auto b = std::make_unique<QPushButton>(QString::fromUtf8(Texto));
    b->resize(Tamanho);
    return b;
  };
  auto normal = botao("Gravar", QSize(75, 25));
  auto padrao = botao("OK", QSize(75, 25));
  padrao->setDefault(true);
  auto desligado = botao("Cancelar", QSize(80, 27));
  desligado->setEnabled(false);
  auto baixo = botao("Editar", QSize(75, 25));
  baixo->setDown(true);
  auto marcado = botao("Itens", QSize(60, 22));
  marcado->setCheckable(true);
  marcado->setChecked(true);
  auto estreito = botao("Confirma a inclusão ?", QSize(40, 18));
  QPalette colorida = normal->palette();
  colorida.setColor(QPalette::Button, QColor(200, 120, 40));
  colorida.setColor(QPalette::ButtonText, QColor(20, 40, 200));
  auto colorido = botao("Gravar", QSize(75, 25));
  colorido->setPalette(colorida);
  auto plano = botao("Gravar", QSize(75, 25));
  plano->setFlat(true);
  auto comIcone = botao("Gravar", QSize(75, 25));
  QPixmap vermelho(16, 16);
  vermelho.fill(Qt::red);
  comIcone->setIcon(QIcon(vermelho));
  QTableWidget tabela(3, 4);
  tabela.setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição do produto"),
                                    QStringLiteral("Quantidade"), QStringLiteral("Valor")});
  tabela.resize(420, 160);
  tabela.show();
  QHeaderView* cabecalho = tabela.horizontalHeader();
  QTableWidget ordenada(2, 3);
  ordenada.setHorizontalHeaderLabels({QStringLiteral("Série"), QStringLiteral("Número"), QStringLiteral("Data")});
  ordenada.horizontalHeader()->setSortIndicatorShown(true);
  ordenada.horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
  ordenada.selectColumn(2);
  ordenada.resize(300, 120);
  ordenada.show();
  TGradeDeLista clientes;
  QComboBox lista;
  lista.addItems({QStringLiteral("Compra de Chapas"), QStringLiteral("Venda")});
  lista.resize(160, 24);
  QComboBox editavel;
  editavel.setEditable(true);
  editavel.addItem(QStringLiteral("01.001"));
  editavel.resize(120, 24);
  QComboBox apagada;
  apagada.addItem(QStringLiteral("Mármore"));
  apagada.setEnabled(false);
  apagada.resize(90, 22);
  QCoreApplication::processEvents();
  struct TCaso {
    const char* Nome;
    QWidget* Alvo;
    qreal Escala;
    int Laidos;  // pictures laid for each painting; 0: by the base
  };
  const TCaso casos[] = {
      {"normal", normal.get(), 1, 1},
      {"padrão", padrao.get(), 1, 1},
      {"desligado", desligado.get(), 1, 1},
      {"baixo", baixo.get(), 1, 1},
      {"marcado", marcado.get(), 1, 1},
      {"estreito", estreito.get(), 1, 1},
      {"colorido", colorido.get(), 1, 1},
      {"plano", plano.get(), 1, 0},
      {"com ícone", comIcone.get(), 1, 0},
      {"escalado", normal.get(), 1.5, 0},
      {"cabeçalho", cabecalho, 1, 4},
      {"ordenado", ordenada.horizontalHeader(), 1, 3},
      {"cabeçalho escalado", cabecalho, 1.5, 0},
      {"títulos de uma lista", clientes.Grade.horizontalHeader(), 1, 3},
      {"lista", &lista, 1, 1},
      {"lista editável", &editavel, 1, 1},
      {"lista desligada", &apagada, 1, 1},
      {"lista escalada", &lista, 1.5, 0},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const int desenhados = ControlesDesenhadosPeloEstilo();
    for (QImage::Format formato : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
      auto pinta = [&](QStyle* Estilo) { return PintaInteiro(*c.Alvo, Estilo, formato, c.Escala); };
      const QImage esperada = pinta(fusion.get());
      for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(pinta(programa.get()), esperada) << formato << " " << vez;
    }
    c.Alvo->setStyle(fusion.get());
    EXPECT_EQ(ControlesDesenhadosPeloEstilo() - desenhados, 4 * c.Laidos);
  }
  // each kind of button and section is painted once
  const int feitos = ControlesFeitosPeloEstilo();
  PintaInteiro(*normal, programa.get());
  EXPECT_EQ(ControlesFeitosPeloEstilo(), feitos);
  normal->setStyle(fusion.get());
  // another base style paints its own
  std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  std::unique_ptr<QStyle> sobreWindows(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Windows"))));
  auto pinta = [&](QStyle* Estilo) { return PintaInteiro(*cabecalho, Estilo); };
  const int desenhados = ControlesDesenhadosPeloEstilo();
  EXPECT_EQ(pinta(sobreWindows.get()), pinta(windows.get()));
  EXPECT_EQ(ControlesDesenhadosPeloEstilo(), desenhados);
  cabecalho->setStyle(fusion.get());
}

// Wide push buttons, header sections and combo boxes over Fusion look as Fusion paints them at
// each width about the narrow one their panels are drawn out from, in each state and palette,
// on a picture with or without alpha.
TEST(ProgramStyle, WideControlsLookAsTheBasePaintsThemAtEachWidth)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  QPushButton base;
  QPalette colorida = base.palette();
  colorida.setColor(QPalette::Button, QColor(200, 120, 40));
  colorida.setColor(QPalette::ButtonText, QColor(20, 40, 200));
  colorida.setColor(QPalette::Highlight, QColor(30, 160, 60));
  // what is painted: a push button, a header section or a combo box, from a variant of its
  // kind, a state and a palette
  enum TTipo { Botao, Secao, Combo };
  struct TCaso {
    const char* Nome;
    TTipo Tipo;
    int Variante;
    QStyle::State Estado;
    bool Colorida;
  };
  const QStyle::State ligado = QStyle::State_Enabled;
  const TCaso casos[] = {
      {"botão", Botao, 0, ligado | QStyle::State_Raised, false},
      {"botão desligado", Botao, 0, QStyle::State_Raised, false},
      {"botão sob o mouse", Botao, 0, ligado | QStyle::State_MouseOver, false},
      {"botão baixo", Botao, 0, ligado | QStyle::State_Sunken, false},
      {"botão marcado", Botao, 0, ligado | QStyle::State_On, false},
      {"botão com foco", Botao, 0, ligado | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange, false},
      {"botão padrão", Botao, 1, ligado, false},
      {"botão padrão baixo com foco", Botao, 1,
       ligado | QStyle::State_Sunken | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange, false},
      {"botão colorido", Botao, 0, ligado | QStyle::State_MouseOver, true},
      {"botão padrão colorido", Botao, 1, ligado, true},
      {"botão plano", Botao, 2, ligado, false},
      {"botão plano baixo", Botao, 2, ligado | QStyle::State_Sunken, false},
      {"seção do início", Secao, int(QStyleOptionHeader::Beginning), ligado | QStyle::State_Raised, false},
      {"seção do meio", Secao, int(QStyleOptionHeader::Middle), ligado | QStyle::State_Sunken, false},
      {"seção do fim", Secao, int(QStyleOptionHeader::End), ligado | QStyle::State_MouseOver, true},
      {"seção única", Secao, int(QStyleOptionHeader::OnlyOneSection), QStyle::State_Raised, false},
      {"seção vertical", Secao, 10 + int(QStyleOptionHeader::Middle), ligado, false},
      {"lista", Combo, 0, ligado, false},
      {"lista aberta com foco", Combo, 0,
       ligado | QStyle::State_Sunken | QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange, false},
      {"lista colorida sob o mouse", Combo, 0, ligado | QStyle::State_MouseOver, true},
      {"lista desligada", Combo, 0, QStyle::State_None, false},
      {"lista editável", Combo, 1, ligado | QStyle::State_HasFocus, false},
  };
  const QSize tamanhos[] = {{31, 25}, {32, 25}, {33, 25}, {34, 18}, {64, 25}, {65, 40}, {200, 23}, {421, 27}};
  for (const TCaso& c : casos)
    for (const QSize tamanho : tamanhos) {
      SCOPED_TRACE(std::string(c.Nome) + " " + std::to_string(tamanho.width()) + "x" +
                   std::to_string(tamanho.height()));
      auto pinta = [&](QStyle* Estilo, QPainter& P) {
        const QRect r(QPoint(3, 2), tamanho);
        if (c.Tipo == Botao) {
          QStyleOptionButton o;
          o.initFrom(&base);
          o.rect = r;
          o.state = c.Estado;
          o.text = QStringLiteral("Confirma");
          o.features = c.Variante == 1 ? QStyleOptionButton::DefaultButton
                                       : (c.Variante == 2 ? QStyleOptionButton::Flat : QStyleOptionButton::None);
          if (c.Colorida)
            o.palette = colorida;
          Estilo->drawControl(QStyle::CE_PushButton, &o, &P, nullptr);
        } else if (c.Tipo == Secao) {
          QStyleOptionHeaderV2 o;
          o.initFrom(&base);
          o.rect = r;
          o.state = c.Estado;
          o.text = QStringLiteral("Descrição");
          o.section = 1;
          o.position = QStyleOptionHeader::SectionPosition(c.Variante % 10);
          o.orientation = c.Variante >= 10 ? Qt::Vertical : Qt::Horizontal;
          if (c.Colorida)
            o.palette = colorida;
          Estilo->drawControl(QStyle::CE_Header, &o, &P, nullptr);
        } else {
          QStyleOptionComboBox o;
          o.initFrom(&base);
          o.rect = r;
          o.state = c.Estado;
          o.editable = c.Variante == 1;
          o.currentText = QStringLiteral("Venda");
          o.subControls = QStyle::SC_All;
          if (c.Colorida)
            o.palette = colorida;
          Estilo->drawComplexControl(QStyle::CC_ComboBox, &o, &P, nullptr);
        }
      };
      for (QImage::Format formato : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        auto pintada = [&](QStyle* Estilo) {
          QPixmapCache::clear();
          QImage imagem(tamanho + QSize(6, 4), formato);
          imagem.fill(formato == QImage::Format_RGB32 ? QColor(90, 130, 170) : QColor(Qt::transparent));
          QPainter p(&imagem);
          pinta(Estilo, p);
          p.end();
          return imagem;
        };
        const QImage feita = pintada(programa.get());
        EXPECT_EQ(feita, pintada(fusion.get())) << formato;
      }
    }
}

// The narrow panel wide push buttons are drawn out from is painted once for their height, state
// and palette, whatever their widths and texts: another height, state or palette paints its own,
// and each looks as Fusion paints it.
TEST(ProgramStyle, NarrowPanelsOfWideButtonsArePaintedOnceForWhatTheyArePaintedFrom)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  QPalette paleta = QPushButton().palette();
  paleta.setColor(QPalette::Button, QColor(181, 170, 150));
  QPalette outra = paleta;
  outra.setColor(QPalette::Button, QColor(150, 170, 181));
  struct TCaso {
    int Largura;
    int Altura;
    QStyle::State Estado;
    const QPalette* Paleta;
    const char* Texto;
    int Feitos;  // narrow panels painted for it
  };
  const QStyle::State ligado = QStyle::State_Enabled | QStyle::State_Raised;
  const TCaso casos[] = {
      {120, 26, ligado, &paleta, "Novo", 1},
      {260, 26, ligado, &paleta, "Contabilização", 0},
      {90, 26, ligado, &paleta, "Excluir", 0},
      {120, 27, ligado, &paleta, "Novo", 1},
      {120, 26, QStyle::State_Raised, &paleta, "Novo", 1},
      {120, 26, ligado, &outra, "Novo", 1},
      {200, 26, ligado, &outra, "Saldos", 0},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(std::string(c.Texto) + " " + std::to_string(c.Largura) + "x" + std::to_string(c.Altura));
    auto pintada = [&](QStyle* Estilo) {
      QImage imagem(c.Largura + 6, c.Altura + 4, QImage::Format_ARGB32_Premultiplied);
      imagem.fill(Qt::transparent);
      QPainter p(&imagem);
      QStyleOptionButton o;
      o.rect = QRect(3, 2, c.Largura, c.Altura);
      o.state = c.Estado;
      o.palette = *c.Paleta;
      o.fontMetrics = p.fontMetrics();
      o.text = QString::fromUtf8(c.Texto);
      Estilo->drawControl(QStyle::CE_PushButton, &o, &p, nullptr);
      p.end();
      return imagem;
    };
    const int feitos = EstreitosFeitosPeloEstilo();
    const QImage feita = pintada(programa.get());
    EXPECT_EQ(EstreitosFeitosPeloEstilo() - feitos, c.Feitos);
    QPixmapCache::clear();
    EXPECT_EQ(feita, pintada(fusion.get()));
  }
}

// Scroll bars over Fusion look as Fusion paints them, at each end and between, pressed, off and
// too short for their slider, on a picture with or without alpha, laid from a kept picture;
// a scaled painter gets the base style's.
TEST(ProgramStyle, ScrollBarsLookAsTheBasePaintsThem)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  struct TCaso {
    const char* Nome;
    Qt::Orientation Direcao;
    QSize Tamanho;
    int Maximo;
    int Valor;
    std::function<void(QScrollBar&)> Muda;
    qreal Escala;
    int Laidos;  // pictures laid for each painting; 0: by the base
  };
  const auto nada = [](QScrollBar&) {};
  const TCaso casos[] = {
      {"no início", Qt::Vertical, QSize(16, 180), 100, 0, nada, 1, 1},
      {"no meio", Qt::Vertical, QSize(16, 180), 100, 37, nada, 1, 1},
      {"no fim", Qt::Vertical, QSize(16, 180), 100, 100, nada, 1, 1},
      {"deitada", Qt::Horizontal, QSize(240, 16), 500, 120, nada, 1, 1},
      {"sem curso", Qt::Horizontal, QSize(240, 16), 0, 0, nada, 1, 1},
      {"curta", Qt::Vertical, QSize(16, 30), 100, 50, nada, 1, 1},
      {"pressionada", Qt::Vertical, QSize(16, 180), 100, 37, [](QScrollBar& B) { B.setSliderDown(true); }, 1, 1},
      {"desligada", Qt::Horizontal, QSize(240, 16), 500, 120, [](QScrollBar& B) { B.setEnabled(false); }, 1, 1},
      {"escalada", Qt::Vertical, QSize(16, 180), 100, 37, nada, 1.5, 0},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    QScrollBar barra(c.Direcao);
    barra.setRange(0, c.Maximo);
    barra.setPageStep(20);
    barra.setValue(c.Valor);
    barra.resize(c.Tamanho);
    c.Muda(barra);
    const int desenhados = ControlesDesenhadosPeloEstilo();
    for (QImage::Format formato : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
      auto pinta = [&](QStyle* Estilo) { return PintaInteiro(barra, Estilo, formato, c.Escala); };
      const QImage esperada = pinta(fusion.get());
      for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(pinta(programa.get()), esperada) << formato << " " << vez;
    }
    barra.setStyle(fusion.get());
    EXPECT_EQ(ControlesDesenhadosPeloEstilo() - desenhados, 4 * c.Laidos);
  }
  // drawn for another widget, what it paints outside the bar is not clipped: the base paints it
  QScrollBar barra(Qt::Vertical);
  barra.resize(16, 120);
  QStyleOptionSlider opcao;
  opcao.initFrom(&barra);
  opcao.orientation = Qt::Vertical;
  opcao.maximum = 100;
  opcao.pageStep = 20;
  opcao.subControls = QStyle::SC_All;
  opcao.rect = QRect(4, 4, 16, 120);
  const auto solta = [&](QStyle* Estilo) {
    return SobreFundo(QSize(24, 130), QImage::Format_RGB32, 1,
                      [&](QPainter& P) { Estilo->drawComplexControl(QStyle::CC_ScrollBar, &opcao, &P, &barra); });
  };
  const int desenhados = ControlesDesenhadosPeloEstilo();
  EXPECT_EQ(solta(programa.get()), solta(fusion.get()));
  EXPECT_EQ(ControlesDesenhadosPeloEstilo(), desenhados);
}

// A control or an item view cell on another widget whose font is its own but equal, as each
// widget of a form opened again holds its own, is laid from the picture kept for the first and
// looks as the base paints it; a font of another size makes its own.
TEST(ProgramStyle, ControlsOfWidgetsWithEqualFontsShareTheirKeptPictures)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  const QFont base = QApplication::font();
  struct TCaso {
    const char* Nome;
    std::function<std::unique_ptr<QWidget>()> Faz;
    int (*Feitos)();
  };
  const TCaso casos[] = {
      {"botão",
       [] {
         auto b = std::make_unique<QPushButton>(QStringLiteral("Gravar"));
         b->resize(100, 24);
         return std::unique_ptr<QWidget>(std::move(b));
       },
       ControlesFeitosPeloEstilo},
      {"barra",
       [] {
         auto b = std::make_unique<QScrollBar>(Qt::Vertical);
         b->setRange(0, 200);
         b->resize(16, 180);
         return std::unique_ptr<QWidget>(std::move(b));
       },
       ControlesFeitosPeloEstilo},
      {"células",
       [] {
         auto t = std::make_unique<QTableWidget>(2, 2);
         t->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Chapa 1")));
         t->setItem(1, 1, new QTableWidgetItem(QStringLiteral("01.001")));
         t->resize(260, 120);
         return std::unique_ptr<QWidget>(std::move(t));
       },
       SobreFundoFeitosPeloEstilo},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    auto comFonte = [&](int Pontos) {
      std::unique_ptr<QWidget> w = c.Faz();
      w->setFont(QFont(base.family(), Pontos));
      return w;
    };
    std::unique_ptr<QWidget> primeiro = comFonte(base.pointSize());
    PintaInteiro(*primeiro, programa.get());
    const int feitos = c.Feitos();
    std::unique_ptr<QWidget> segundo = comFonte(base.pointSize());
    ASSERT_FALSE(segundo->fontMetrics() == primeiro->fontMetrics());
    const QImage esperada = PintaInteiro(*segundo, fusion.get());
    EXPECT_EQ(PintaInteiro(*segundo, programa.get()), esperada);
    EXPECT_EQ(c.Feitos(), feitos);
    std::unique_ptr<QWidget> maior = comFonte(base.pointSize() + 3);
    const QImage esperadaMaior = PintaInteiro(*maior, fusion.get());
    EXPECT_EQ(PintaInteiro(*maior, programa.get()), esperadaMaior);
    EXPECT_GT(c.Feitos(), feitos);
    for (QWidget* w : {primeiro.get(), segundo.get(), maior.get()})
      w->setStyle(fusion.get());
  }
}

// A styled panel's frame over Fusion is filled where Fusion strokes it, plain, sunken, in its own
// colors and around a grid, on a picture with or without alpha; a scaled painter, a smoothing
// one and another base style get the base style's.
TEST(ProgramStyle, StyledPanelFramesLookAsTheBaseStrokesThem)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  QFrame plano;
  plano.setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  plano.resize(120, 60);
  QFrame fundo;
  fundo.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  fundo.resize(33, 7);
  QFrame colorido;
  colorido.setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  QPalette cores = colorido.palette();
  cores.setColor(QPalette::Window, QColor(90, 160, 220));
  colorido.setPalette(cores);
  colorido.resize(80, 40);
  TGradeDeLista lista;
  struct TCaso {
    const char* Nome;
    QWidget* Alvo;
    qreal Escala;
    bool Preenchido;
  };
  const TCaso casos[] = {
      {"plano", &plano, 1, true},       {"fundo", &fundo, 1, true},       {"colorido", &colorido, 1, true},
      {"grade", &lista.Grade, 1, true}, {"escalado", &plano, 1.5, false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const int preenchidos = ContornosPreenchidosPeloEstilo();
    for (QImage::Format formato : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
      auto pinta = [&](QStyle* Estilo) { return PintaInteiro(*c.Alvo, Estilo, formato, c.Escala); };
      EXPECT_EQ(pinta(programa.get()), pinta(fusion.get())) << formato;
    }
    c.Alvo->setStyle(fusion.get());
    EXPECT_EQ(ContornosPreenchidosPeloEstilo() - preenchidos, c.Preenchido ? 2 : 0);
  }
  // a smoothing painter and another base style stroke their own
  QStyleOptionFrame opcao;
  opcao.initFrom(&plano);
  const auto primitiva = [&](QStyle* Estilo, bool Suave) {
    return SobreFundo(plano.size(), QImage::Format_RGB32, 1, [&](QPainter& P) {
      P.setRenderHint(QPainter::Antialiasing, Suave);
      Estilo->drawPrimitive(QStyle::PE_Frame, &opcao, &P, &plano);
    });
  };
  std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  std::unique_ptr<QStyle> sobreWindows(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Windows"))));
  const int preenchidos = ContornosPreenchidosPeloEstilo();
  EXPECT_EQ(primitiva(programa.get(), true), primitiva(fusion.get(), true));
  EXPECT_EQ(primitiva(sobreWindows.get(), false), primitiva(windows.get(), false));
  EXPECT_EQ(ContornosPreenchidosPeloEstilo(), preenchidos);
}

// Window frames, tab panes and styled panel frames over Fusion painted through a clip of many
// rectangles, as a widget's repainted parts are, look as Fusion paints them, their columns
// written on the picture's pixels; a painter's own clip of one rectangle is kept, a clip of
// part pixels or of another shape gets the painter's fills.
TEST(ProgramStyle, FramesPaintedThroughAClipOfManyRectanglesLookAsTheBasePaintsThem)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  std::unique_ptr<QStyle> programa(NovoEstiloPrograma(QStyleFactory::create(QStringLiteral("Fusion"))));
  QMdiArea area;
  area.resize(500, 360);
  QMdiSubWindow* janela = area.addSubWindow(new QWidget);
  janela->setWindowTitle(QStringLiteral("Compra de Chapas"));
  janela->resize(420, 260);
  janela->show();
  QTabWidget abas;
  abas.addTab(new QWidget, QStringLiteral("Identificação"));
  abas.addTab(new QWidget, QStringLiteral("Transporte"));
  abas.resize(360, 220);
  QFrame painel;
  painel.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  painel.resize(120, 90);
  area.show();
  abas.show();
  painel.show();
  QCoreApplication::processEvents();
  // bands across, a column down, a lone corner
  const auto recorte = [](QSize Tamanho) {
    QRegion r;
    for (int y = 0; y < Tamanho.height(); y += 9)
      r += QRect(0, y, Tamanho.width(), 5);
    r += QRect(Tamanho.width() / 3, 0, 13, Tamanho.height());
    r += QRect(Tamanho.width() - 3, Tamanho.height() - 4, 3, 4);
    return r;
  };
  struct TCaso {
    const char* Nome;
    QWidget* Alvo;
  };
  const TCaso casos[] = {{"janela", janela}, {"abas", &abas}, {"painel", &painel}};
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    for (QImage::Format formato : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
      auto pinta = [&](QStyle* Estilo) {
        c.Alvo->setStyle(Estilo);
        QImage imagem(c.Alvo->size(), formato);
        QLinearGradient fundo(0, 0, imagem.width(), imagem.height());
        fundo.setColorAt(0, QColor(200, 30, 90));
        fundo.setColorAt(1, QColor(20, 220, 140));
        QPainter(&imagem).fillRect(imagem.rect(), fundo);
        c.Alvo->render(&imagem, QPoint(), recorte(c.Alvo->size()), QWidget::DrawChildren);
        return imagem;
      };
      const QImage esperada = pinta(fusion.get());
      const int escritas = ColunasEscritasPeloEstilo();
      EXPECT_EQ(pinta(programa.get()), esperada) << formato;
      EXPECT_GT(ColunasEscritasPeloEstilo(), escritas) << formato;
    }
    c.Alvo->setStyle(fusion.get());
  }
  // a pane under a painter's own clip: a rectangle of whole pixels, of part pixels, an ellipse
  QStyleOptionTabWidgetFrame opcao;
  opcao.initFrom(&abas);
  opcao.rect = QRect(0, 0, 300, 200);
  struct TRecorte {
    const char* Nome;
    std::function<void(QPainter&)> Recorta;
    bool Escritas;
  };
  const TRecorte recortes[] = {
      {"inteiro", [](QPainter& P) { P.setClipRect(QRect(0, 20, 150, 150)); }, true},
      {"partido", [](QPainter& P) { P.setClipRect(QRectF(0.5, 20.25, 150.5, 150.5)); }, false},
      {"elipse",
       [](QPainter& P) {
         QPainterPath elipse;
         elipse.addEllipse(QRectF(-10, 10, 200, 170));
         P.setClipPath(elipse);
       },
       false},
  };
  for (const TRecorte& r : recortes) {
    SCOPED_TRACE(r.Nome);
    auto pinta = [&](QStyle* Estilo) {
      return SobreFundo(opcao.rect.size(), QImage::Format_RGB32, 1, [&](QPainter& P) {
        r.Recorta(P);
        Estilo->drawPrimitive(QStyle::PE_FrameTabWidget, &opcao, &P, &abas);
      });
    };
    const QImage esperada = pinta(fusion.get());
    const int escritas = ColunasEscritasPeloEstilo();
    EXPECT_EQ(pinta(programa.get()), esperada);
    EXPECT_EQ(ColunasEscritasPeloEstilo() > escritas, r.Escritas);
  }
}

// A grid's lines between its cells are filled where a plain table view of the same model,
// sizes and selection strokes them, whole or in part, scrolled, with hidden rows and columns;
// scaled, or with dashed lines, the view strokes them.
TEST(Grid, LinesBetweenTheCellsLookAsTheViewStrokesThem)
{
  qxui::App();
  std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  TGradeDeLista lista;
  TQXSDBGrid& grade = lista.Grade;
  grade.setStyle(fusion.get());
  QTableView vista;
  vista.setStyle(fusion.get());
  vista.setModel(grade.model());
  vista.setSelectionModel(grade.selectionModel());
  vista.setAlternatingRowColors(true);
  vista.setWordWrap(false);
  vista.setPalette(grade.palette());
  vista.setFont(grade.font());
  vista.horizontalHeader()->setFont(grade.horizontalHeader()->font());
  vista.resize(grade.size());
  vista.show();
  QCoreApplication::processEvents();
  const auto iguala = [&] {
    vista.verticalHeader()->setFixedWidth(grade.verticalHeader()->width());
    vista.horizontalHeader()->setFixedHeight(grade.horizontalHeader()->height());
    for (int c = 0; c < grade.model()->columnCount(); ++c) {
      vista.setColumnHidden(c, grade.isColumnHidden(c));
      vista.setColumnWidth(c, grade.columnWidth(c));
    }
    for (int r = 0; r < grade.model()->rowCount(); ++r) {
      vista.setRowHidden(r, grade.isRowHidden(r));
      vista.setRowHeight(r, grade.rowHeight(r));
    }
    vista.horizontalScrollBar()->setValue(grade.horizontalScrollBar()->value());
    QCoreApplication::processEvents();
  };
  struct TCaso {
    const char* Nome;
    std::function<void()> Muda;
    QRect Parte;  // of the viewport painted; empty: the whole grid
    qreal Escala;
    bool Preenchidas;
  };
  const TCaso casos[] = {
      {"inteira", [] {}, QRect(), 1, true},
      {"parte", [] {}, QRect(30, 7, 90, 31), 1, true},
      {"colunas largas", [&] { grade.setColumnWidth(1, 300); }, QRect(), 1, true},
      {"rolada", [&] { grade.horizontalScrollBar()->setValue(grade.horizontalScrollBar()->maximum()); }, QRect(), 1,
       true},
      {"ocultas",
       [&] {
         grade.setRowHidden(1, true);
         grade.setColumnHidden(0, true);
       },
       QRect(), 1, true},
      {"escalada", [] {}, QRect(), 1.5, false},
      {"tracejada", [&] { grade.setGridStyle(Qt::DashLine); }, QRect(), 1, false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    c.Muda();
    vista.setGridStyle(grade.gridStyle());
    iguala();
    const int preenchidas = GradesDeLinhasPreenchidas();
    for (QImage::Format formato : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
      const auto pinta = [&](QTableView& V) {
        if (c.Parte.isEmpty())
          return PintaInteiro(V, fusion.get(), formato, c.Escala);
        return SobreFundo(c.Parte.size(), formato, c.Escala, [&](QPainter& P) {
          V.viewport()->render(&P, QPoint(), QRegion(c.Parte), QWidget::DrawChildren);
        });
      };
      EXPECT_EQ(pinta(grade), pinta(vista)) << formato;
    }
    EXPECT_EQ(GradesDeLinhasPreenchidas() - preenchidas, c.Preenchidas ? 2 : 0);
  }
}
