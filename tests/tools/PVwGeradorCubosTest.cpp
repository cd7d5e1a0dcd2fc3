/*
 * Walks the cube wizard through its pages by clicking its own buttons, then checks what it left in
 * the database. The first test goes from an SQL sentence through fields, properties and name to a
 * stored cube, reads that cube back from QCUBO and opens it from the list. The second gives the
 * SQL page sentences on both sides of its rules and looks at which page is active afterwards. Both
 * get their wizard from one helper, which stops before the Next click that submits the sentence,
 * so that click belongs to the test.
 */
#include "CubeViewFixture.h"
#include "PVdCube.h"
#include "PVwGeradorCubos.h"
#include "QXSHelp.h"
#include "ui/Actions.h"
#include <QtCore/QPointer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

namespace {

using qxtest::JanelaPrincipal;
using qxtest::S;

class CubeWizard : public qxtest::CubeViewTest {
protected:
  // A wizard shown on its SQL page with the text given.
  std::unique_ptr<TfwGeradorCubos> Assistente(const QString& Sql)
  {
    auto w = std::make_unique<TfwGeradorCubos>();
    // make_unique runs only the constructor, so this second step is called by hand before the
    // pages are examined.
    w->AfterConstruction();
    EXPECT_EQ(ComponentHelpContext(w->Step1), 120018);
    EXPECT_EQ(ComponentHelpContext(w->Step4), 120021);
    w->Show();
    // This click leaves the opening page. The text is set afterwards, and nothing checks it until
    // the caller clicks Next again.
    w->btnNext->click();
    w->mSQL->setPlainText(Sql);
    return w;
  }
  // Stands in for a mouse drag: selects one item and calls DropFields directly. Clearing the
  // selection first keeps earlier picks from moving along. The name must be present in the source
  // list, because first() on an empty result is not allowed.
  static void Arrasta(TfwGeradorCubos* W, QListWidget* Origem, const QString& Nome, QListWidget* Alvo)
  {
    Origem->clearSelection();
    Origem->findItems(Nome, Qt::MatchExactly).first()->setSelected(true);
    W->DropFields(Origem, Alvo);
  }
  static QStringList Itens(QListWidget* L)
  {
    QStringList r;
    for (int i = 0; i < L->count(); ++i)
      r << L->item(i)->text();
    return r;
  }
};

TEST_P(CubeWizard, BuildsAStoredCubeThatOpensFromTheList)
{
  JanelaPrincipal j;
  auto w = Assistente(S("select regiao, produto, ano, valor\nfrom fato where ano > "));
  QTextCursor c = w->mSQL->textCursor();
  // setPlainText leaves the cursor at the start, and textCursor() hands out a copy. The moved copy
  // must be set back, or the variable would not land after "ano > ".
  c.movePosition(QTextCursor::End);
  w->mSQL->setTextCursor(c);
  w->btnVarColigada->click();
  EXPECT_TRUE(w->mSQL->toPlainText().endsWith(S("ano > :$CODCOLIGADA_N")));
  w->btnNext->click();
  ASSERT_EQ(w->GetActivePage(), w->Step2);
  EXPECT_EQ(Itens(w->ListFields), QStringList({S("REGIAO"), S("PRODUTO"), S("ANO"), S("VALOR")}));

  Arrasta(w.get(), w->ListFields, S("REGIAO"), w->ListRowFields);
  Arrasta(w.get(), w->ListFields, S("ANO"), w->ListRowFields);
  {
    qxui::Script s;
    s.Answer(mrOk, S("Não é possível adicionar o mesmo campo duas vezes na mesma dimensão!\rCampo: ANO"));
    Arrasta(w.get(), w->ListFields, S("ANO"), w->ListRowFields);
  }
  Arrasta(w.get(), w->ListRowFields, S("ANO"), w->ListColFields);  // moved, not copied
  EXPECT_EQ(Itens(w->ListRowFields), QStringList({S("REGIAO")}));
  Arrasta(w.get(), w->ListFields, S("PRODUTO"), w->ListPageFields);
  {
    qxui::Script s;
    // Rows already hold REGIAO, but no data field has been dropped yet, so Next must stay on this
    // page.
    s.Answer(mrOk, S("Deve existir pelo menos uma dimensão nos \"Campos de Dados\" e nas \"Linhas de Consulta\"!"));
    w->btnNext->click();
  }
  EXPECT_EQ(w->GetActivePage(), w->Step2);
  Arrasta(w.get(), w->ListFields, S("VALOR"), w->ListDataFields);
  w->btnNext->click();
  ASSERT_EQ(w->GetActivePage(), w->Step3);
  EXPECT_EQ(w->cFIELDNAME->text(), S("VALOR"));  // the first data field
  EXPECT_TRUE(w->cPERCENT->isEnabled());
  EXPECT_FALSE(w->cTOTALIZE->isEnabled());
  w->cCAPTION->setText(S("Valor vendido"));
  // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal is sent
  // by hand.
  emit w->cCAPTION->textEdited(w->cCAPTION->text());
  w->cbMASK->setCurrentIndex(2);
  EXPECT_TRUE(w->edtCasasDec->isVisibleTo(w.get()));
  // The four decimals come back below as ".0000" in both halves of the stored number format.
  w->edtCasasDec->setValue(4);
  w->dbgFields2->setCurrentRow(0);  // REGIAO: ranked by the value, ascending
  EXPECT_FALSE(w->cPERCENT->isEnabled());
  EXPECT_EQ(w->cLocation->currentText(), S("Linhas de Consulta"));
  w->cRANKBYLOOKUP->setCurrentIndex(w->cRANKBYLOOKUP->findText(S("VALOR")));
  w->cRANKASC->setChecked(true);
  w->cTOTALIZE->setCurrentIndex(2);
  w->btnNext->click();
  ASSERT_EQ(w->GetActivePage(), w->Step4);

  // Update is called directly so that the button's state is current when it is checked; here the
  // name is still empty.
  w->WizardAction()->Update();
  EXPECT_FALSE(w->btnNext->isEnabled());
  w->edCubeName->setText(S("Vendas por região"));
  w->rgCubeType->button(6)->click();  // "Personalizado" with no type of the user's
  w->WizardAction()->Update();
  EXPECT_FALSE(w->btnNext->isEnabled());
  w->rgCubeType->button(1)->click();
  w->WizardAction()->Update();
  EXPECT_TRUE(w->btnNext->isEnabled());
  w->btnNext->click();
  ASSERT_EQ(w->GetActivePage(), w->StepN);
  EXPECT_FALSE(w->btnBack->isEnabled());
  // The wizard is destroyed first, so everything below is read from the database and not from its
  // controls.
  w.reset();

  // The button with id 1 is stored as type 2.
  EXPECT_EQ(Valor(S("SELECT IDTIPOCUBO FROM QCUBO WHERE NOME = :1"), {S("Vendas por região")}).toInt(), 2);
  EXPECT_EQ(Valor(S("SELECT CODCOLIGADA FROM QCUBO WHERE NOME = :1"), {S("Vendas por região")}).toInt(), 0);
  const int id = Valor(S("SELECT IDCUBO FROM QCUBO WHERE NOME = :1"), {S("Vendas por região")}).toInt();
  TDCube lido;
  lido.LoadFromBytes(Valor(S("SELECT CUBO FROM QCUBO WHERE IDCUBO = :1"), {id}).toByteArray());
  // The sentence was typed in lower case and is stored in upper case, with its line break kept.
  EXPECT_EQ(lido.DCRecordSource, S("SELECT REGIAO, PRODUTO, ANO, VALOR\nFROM FATO WHERE ANO > :$CODCOLIGADA_N"));
  EXPECT_EQ(lido.HeaderCaption, S("Vendas por região"));
  TDCubeField* valor = lido.FindField(S("VALOR"));
  ASSERT_NE(valor, nullptr);
  EXPECT_EQ(valor->Caption(), S("Valor vendido"));
  EXPECT_EQ(valor->Orientation(), DCData);
  EXPECT_EQ(valor->NumberFormat(), S("      #,##0.0000;      (#,##0.0000)"));
  TDCubeField* regiao = lido.FindField(S("REGIAO"));
  EXPECT_EQ(regiao->RankOrder(), DCRankAscending);
  EXPECT_EQ(regiao->RankField(), lido.IndexOfField(valor));
  EXPECT_EQ(regiao->SubTotalFunction(), 2);
  EXPECT_EQ(regiao->TotalCaption(), S("Média"));
  EXPECT_EQ(lido.FindField(S("PRODUTO"))->Orientation(), DCPage);
  EXPECT_EQ(lido.FindField(S("ANO"))->Orientation(), DCColumn);
  EXPECT_FALSE(lido.HasData());

  // The list shows it; opened, the company variable goes into the sentence.
  TfvCube* v = Lista();
  EXPECT_TRUE(Vai(v->GetDataSet(), S("Vendas por região")));
  v->GridDblClickCube();
  QPointer<TfdCube> cubo = TfdCube::FindWindow(id);
  ASSERT_FALSE(cubo.isNull());
  EXPECT_EQ(cubo->CubeData()->DataRows(), 4);
  cubo->Close();
  JanelaPrincipal::Flush();
  v->Release();
}

TEST_P(CubeWizard, RefusesSentencesItCannotUse)
{
  JanelaPrincipal j;
  // The base ends inside an open quote. Filled with 13312 - size - 1 letters and the closing
  // quote, it is exactly 13312 characters, 13 times 1024, and passes. One letter more makes 13313
  // and is refused.
  const QString base = S("SELECT REGIAO FROM FATO WHERE REGIAO <> '");
  // The accepted parameters end in a type suffix, as :INI_D and :$REG_S do. :DATAINI and :$REG
  // have none and are refused, with or without the "$".
  struct Caso {
    QString Sql;
    const char* Erro;  // nullptr: accepted
  } casos[] = {
      {base + QString(13312 - base.size() - 1, u'x') + u'\'', nullptr},
      {base + QString(13312 - base.size(), u'x') + u'\'', "A consulta SQL não pode ser maior que 13KB!"},
      {S("SELECT * FROM FATO WHERE DATA >= :DATAINI"), "Tipo do parâmetro \"DATAINI\" não especificado!!!"},
      {S("SELECT * FROM FATO WHERE REGIAO = :$REG"), "Tipo do parâmetro \"$REG\" não especificado!!!"},
      {S("SELECT NADA FROM TABELA_QUE_NAO_HA"), "A sentença SQL não pôde ser executada com sucesso!"},
      {S("select regiao, valor from fato where data >= :INI_D and regiao = :$REG_S"), nullptr},
  };
  for (const Caso& c : casos) {
    auto w = Assistente(c.Sql);
    qxui::Script s;
    if (c.Erro)
      s.Answer(mrOk, S(c.Erro));
    w->btnNext->click();
    // The sentence is cut to 60 characters to keep a failure message readable, since two cases are
    // over 13000 long.
    EXPECT_EQ(w->GetActivePage(), c.Erro ? w->Step1 : w->Step2) << c.Sql.left(60).toStdString();
  }
}

QX_INSTANTIATE_DB_TEST(CubeWizard);

}  // namespace
