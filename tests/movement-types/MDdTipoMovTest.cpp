// The movement-type edit form: its page tree, the code entry with its level check, the
// price sources written as bits, and a value typed on each top page reaching its column.
#include "MDdTipoMov.h"
#include "MDdtmvcopy.h"
#include "PEuParam.h"
#include "QXSControls.h"
#include "TipoMovFormFixture.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class TipoMovEdicao : public TipoMovForm {
protected:
  void SetUp() override
  {
    TipoMovForm::SetUp();
    TiposBasicos();
    // what the save's checks ask of a purchase type
    AtualizaTipo(QStringLiteral("QUALTIPOUNID = 'E', CODFRMBRUTO = 'F0', CODFRMSUBTOTAL = 'F0', CODFRMLIQUIDO = 'F0', "
                                "MASCARANUMEROMOV = '######'"),
                 QStringLiteral("1.2.01"));
    // billing table 1 offered on the header and the items
    Exec(QStringLiteral("UPDATE zPAR SET USATABESTOQUE1 = 6"));
    LimpaParametrosGerais();
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    // the entries' history is edited where the financial module uses it
    FHistorico = ParametrosPecuno()->UsarHistorico;
    ParametrosPecuno()->UsarHistorico = true;
    Dm->TTMV->Open();
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));
    Form.reset(CreateForm<TfdTipoMov>(nullptr));
    Form->Show();
    Form->activateWindow();
    QApplication::setActiveWindow(Form.get());
  }
  void TearDown() override
  {
    for (TDataSet* d :
         {static_cast<TDataSet*>(Dm->TTMV), static_cast<TDataSet*>(Dm->TitmTMV), static_cast<TDataSet*>(Dm->TTMVEXT)})
      if (d->State() == dsEdit || d->State() == dsInsert)
        d->Cancel();
    Form.reset();
    UserRightProc = FDireitos;
    ParametrosPecuno()->UsarHistorico = FHistorico;
    TipoMovForm::TearDown();
  }
  QString Coluna(const QString& Tabela, const QString& Campo, const QString& CodTmv = QStringLiteral("1.2.01"))
  {
    return Valor(QStringLiteral("SELECT %1 FROM %2 WHERE CODCOLIGADA = 1 AND CODTMV = :1").arg(Campo, Tabela), {CodTmv})
        .toString();
  }
  std::unique_ptr<TfdTipoMov> Form;
  decltype(UserRightProc) FDireitos;
  bool FHistorico = false;
};

TEST_P(TipoMovEdicao, TheTreeOpensEveryPageAndLeavesHiddenTabsOut)
{
  const QStringList caminhos = Form->Caminhos();
  EXPECT_EQ(caminhos.first(), QStringLiteral("Identificação"));
  for (const char* c :
       {"Identificação/Características", "Identificação/Aprovação", "Itens/Estoque", "Tabelas/Cabeçalho",
        "Tributos/Movimento", "Transporte", "Financeiro/Valores Opcionais", "Impressão", "Contabilização/Diário"})
    EXPECT_TRUE(caminhos.contains(QString::fromUtf8(c))) << c;
  // shown by the set-up: always, at show, and with the stock module
  for (const char* c :
       {"Identificação/Escrituração Fiscal", "Identificação/Consistências", "Itens/Custos", "Itens/Separação"})
    EXPECT_TRUE(caminhos.contains(QString::fromUtf8(c))) << c;
  // replenishment asks for a location level the company does not inform; billing is for 1.1, 2.1 and 3
  for (const char* c : {"Itens/Ressuprimento", "Faturamento/Outras Opções"}) {
    EXPECT_FALSE(caminhos.contains(QString::fromUtf8(c))) << c;
    EXPECT_NE(Form->Pagina(QString::fromUtf8(c)), nullptr) << c;  // built, only out of the tree
  }
  QTreeWidgetItemIterator it(Form->tvPaginas);
  for (; *it; ++it) {
    Form->tvPaginas->setCurrentItem(*it);
    QWidget* topo = Form->stPaginas->currentWidget();
    ASSERT_NE(topo, nullptr);
    auto* pilha = topo->findChild<QStackedWidget*>(QStringLiteral("stSubPaginas"));
    ASSERT_NE(pilha, nullptr);
    EXPECT_TRUE(pilha->currentWidget()->isVisible()) << (*it)->text(0).toStdString();
  }
  // a group and the box switching it carry the same tag
  QWidget* caixa = Form->Controle(QStringLiteral("TTMV.FATURA"));
  ASSERT_NE(caixa, nullptr);
  EXPECT_EQ(caixa->property("Tag").toInt(), 1200);
  EXPECT_EQ(Form->findChild<QWidget*>(QStringLiteral("gbFinanceiro"))->property("Tag").toInt(), 1200);
  EXPECT_GE(Form->width(), Form->minimumSizeHint().width());
  EXPECT_LE(Form->width(), 1366);
}

TEST_P(TipoMovEdicao, ATypedValueOnEachTopPageReachesItsColumn)
{
  struct Caso {
    const char* Pagina;
    const char* Coluna;
    const char* Texto;  // typed into an edit; none: the box is clicked
    const char* Gravado;
  } casos[] = {
      {"Identificação/Características", "TTMV.MASCARANUMEROMOV", "####", "####"},
      {"Itens/Identificação", "TITMTMV.USADESCIT", nullptr, "1"},  // the switch of the group first
      {"Itens/Identificação", "TITMTMV.NOMEDESCIT", "Desconto", "Desconto"},
      {"Tabelas/Cabeçalho", "TITMTMV.OBRIGATB1FATMOV", nullptr, "1"},
      {"Tributos/Movimento", "TTMV.USATRBMOV", nullptr, "1"},
      {"Valores Financeiros/Valores Extras / Fórmulas", "TTMV.EDICAOEXTRA1", nullptr, "1"},
      {"Valores Financeiros/Valores Extras / Fórmulas", "TTMV.NOMEEXTRA1", "Pedagio", "Pedagio"},
      {"Transporte", "TTMV.EDICAOMARCAVOL", nullptr, "1"},
      {"Transporte", "TTMV.MARCAVOL", "Pedra Azul", "Pedra Azul"},
      {"Campos Livres/Identificação", "TTMV.USACAMPOLIVMOV1", nullptr, "1"},
      {"Campos Livres/Identificação", "TTMV.NOMECAMPOLIVMOV1", "Bloco", "Bloco"},
      {"Financeiro/Opções", "TTMV.FATURA", nullptr, "1"},
      {"Financeiro/Opções", "TTMV.HISTORICOLAN", "Venda", "Venda"},
      {"Faturamento/Características", "TTMV.CONFIRMABAIXAPED", nullptr, "1"},
      {"Impressão", "TITMTMV.IMPRIMEBOLETO", nullptr, "1"},
      {"Contabilização/Geral", "TITMTMV.CODLOTERATIUM", "77", "77"},
  };
  // the header table's group is switched by its edit mode; the entries generated ask for
  // an edited payment condition
  Dm->TTMV->Edit();
  Dm->TTMV->FieldByName(QStringLiteral("EDICAOTB1FATMOV"))->SetAsInteger(1);
  Dm->TTMV->FieldByName(QStringLiteral("EDICAOCONDPGTO"))->SetAsString(QStringLiteral("E"));
  Dm->TTMV->FieldByName(QStringLiteral("CODTDOLANDUP"))->SetAsString(QStringLiteral("DUP"));
  // ticking "Gera Financeiro" asks for the entries' generation
  for (const char* c : {"EDICAOLAN=M", "TIPODOCGERADO=O", "NUMERACAOLAN=S", "PAGOURECLAN=2", "DATABASEVENCLAN=E"})
    Dm->TTMV->FieldByName(QString::fromLatin1(c).section(u'=', 0, 0))
        ->SetAsString(QString::fromLatin1(c).section(u'=', 1));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Coluna);
    Form->MostraPagina(QString::fromUtf8(c.Pagina));
    QWidget* w = Form->Controle(QLatin1String(c.Coluna));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    if (c.Texto)
      Digita(w, QString::fromUtf8(c.Texto));
    else
      QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(8, w->height() / 2));
  }
  Dm->Salva();
  for (const Caso& c : casos) {
    const QString coluna = QLatin1String(c.Coluna);
    EXPECT_EQ(Coluna(coluna.section(u'.', 0, 0), coluna.section(u'.', 1)), QString::fromUtf8(c.Gravado)) << c.Coluna;
  }
}

TEST_P(TipoMovEdicao, PriceSourcesWriteTheirOwnBits)
{
  Form->MostraPagina(QStringLiteral("Itens/Preços"));
  const auto caixa = [&](const char* Texto) -> QCheckBox* {
    for (QCheckBox* c : Form->BuscarPrecoEm)
      if (c->text() == QString::fromUtf8(Texto))
        return c;
    ADD_FAILURE() << Texto;
    return nullptr;
  };
  struct Caso {
    const char* Caixa;
    int Valor;  // the column after the click
  } casos[] = {
      {"Preço 5", 16}, {"Custo Médio Local", 48}, {"Preço 1", 49}, {"Preço 5", 33}, {"Custo Médio Filial", 4194337}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Caixa);
    QCheckBox* b = caixa(c.Caixa);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
    EXPECT_EQ(Dm->TitmTMV->FieldByName(QStringLiteral("BUSCARPRECOEM"))->AsInteger(), c.Valor);
  }
  Dm->Salva();
  EXPECT_EQ(Coluna(QStringLiteral("TITMTMV"), QStringLiteral("BUSCARPRECOEM")), QStringLiteral("4194337"));
  // the boxes show the column of the type shown
  Form->AtualizaBuscarPreco();
  EXPECT_TRUE(caixa("Custo Médio Filial")->isChecked());
  EXPECT_FALSE(caixa("Preço 5")->isChecked());
}

TEST_P(TipoMovEdicao, CodesAreTypedAgainstTheMaskAndTheirUpperLevel)
{
  // the family is read from the code's leading characters
  EXPECT_TRUE(Form->Familia(QStringLiteral("1")));
  EXPECT_TRUE(Form->Familia(QStringLiteral("1.2")));
  EXPECT_FALSE(Form->Familia(QStringLiteral("1.1")));
  EXPECT_FALSE(Form->Familia(QStringLiteral("2")));
  // an existing type keeps its code; a synthetic level is only looked at
  EXPECT_TRUE(Form->cCODTMV->ReadOnly());
  EXPECT_TRUE(Form->PageCtrl->isEnabled());
  ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2")));
  EXPECT_FALSE(Form->PageCtrl->isEnabled());

  Form->btnNovo->click();
  ASSERT_EQ(Dm->TTMV->State(), dsInsert);
  EXPECT_TRUE(Form->PageCtrl->isEnabled());
  EXPECT_FALSE(Form->cCODTMV->ReadOnly());
  struct Caso {
    const char* Codigo;
    const char* Mensagem;  // none: accepted
  } casos[] = {
      {"1.5.01", "Não existe tipo de movimento de nível sintético (1.5)."},
      {"3.1", "Não existe tipo de movimento de nível sintético (3)."},
      {"5", nullptr},
      {"2.2.07", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    if (c.Mensagem)
      Dialogos->Answer(mrYes, QString::fromUtf8(c.Mensagem));
    DigitaCodigo(Form->cCODTMV, QString::fromLatin1(c.Codigo));
    EXPECT_EQ(Dialogos->Pending(), 0);
    EXPECT_EQ(Form->CodigoTipo(), c.Mensagem ? QString() : QString::fromLatin1(c.Codigo));
    // the natures follow the length of the code typed, before its level is checked
    EXPECT_EQ(Form->Controle(QStringLiteral("TTMV.IDNAT"))->isEnabled(), strlen(c.Codigo) > 3);
  }
  Dialogos->Answer(mrYes, QStringLiteral("Confirma o cancelamento"));
  Form->btnDesfazer->click();
}

// Every control stands on a column of the row it edits.
TEST_P(TipoMovEdicao, EveryControlIsBoundToAColumnOfItsRow)
{
  const QStringList colunas = Form->Colunas();
  EXPECT_GT(colunas.size(), 300);
  QStringList faltam;
  for (const QString& c : colunas) {
    const QString tabela = c.section(u'.', 0, 0);
    TDataSet* d = tabela == u"TITMTMV"   ? static_cast<TDataSet*>(Dm->TitmTMV)
                  : tabela == u"TTMVEXT" ? static_cast<TDataSet*>(Dm->TTMVEXT)
                                         : static_cast<TDataSet*>(Dm->TTMV);
    for (const QString& campo : c.section(u'.', 1).split(u';'))
      if (!d->FindField(campo))
        faltam << c;
  }
  EXPECT_TRUE(faltam.isEmpty()) << faltam.join(u' ').toStdString();
}

QX_INSTANTIATE_DB_TEST(TipoMovEdicao);

}  // namespace
