// The header form's observations pages: the norms a movement refers to, chosen in the
// "Normas Referenciadas" grid, stored and deleted with the movement and related to its history;
// the nature's messages copied into the history.
#include "../products-parties/NovoCampoCompl.h"
#include "MovimentoMenuFixture.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "MDdMovimentoObservacoes.h"
#include "MDmMovimento.h"
#include "PLRecordView.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <optional>

namespace {

class ObservacoesMov : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, "
                       "'C001', 'Marmoraria Sul', 'Marmoraria Sul', 1, 1)"));
    Movimento(10, "2.2.01", 1, "000010", 100);
    NoPatio(10);
  }
  void TearDown() override
  {
    if (FIntegracoes)
      IntegracoesColigada = *FIntegracoes;
    MovimentoMenu::TearDown();
  }

  // The company works with the fiscal books, or not.
  void LivrosFiscais(bool Integrado)
  {
    if (!FIntegracoes)
      FIntegracoes = IntegracoesColigada;
    IntegracoesColigada = [Integrado](int) {
      TIntegracoesColigada i;
      i.IntegradoQxTabro = Integrado;
      return i;
    };
  }

  // The types' switches of the norms page.
  void NormasNoTipo(int TipoHistorico, int Escrituracao)
  {
    ExecV(QStringLiteral("UPDATE TTMV SET TIPOHISTORICO = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"),
          {TipoHistorico});
    ExecV(QStringLiteral("UPDATE TITMTMV SET GERAESCRITURACAO = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"),
          {Escrituracao});
    LimpaCachesDoModulo();
  }

  // The header form of movement 10, from the sales list.
  TfdMDMovimento* Edita()
  {
    FVisao = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    if (!FVisao || !FVisao->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}))
      return nullptr;
    return Clica<TfdMDMovimento>(FVisao, "btnEditar");
  }

  void Fecha(TfdMDMovimento* F)
  {
    F->Close();
    FVisao->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A click on a page's tab, as a user reaches it.
  static void Aba(QTabWidget* Abas, QWidget* P)
  {
    QTabBar* barra = Abas->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(Abas->indexOf(P)).center());
    QCoreApplication::processEvents();
  }

  static void Salva(TfdMDMovimento* F)
  {
    QTest::mouseClick(F->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // Insert in the grid, the norm chosen with a key of its list, Enter and Ctrl+Enter; the
  // norms the list offered.
  static QStringList IncluiNorma(TQXSDBGrid* G, Qt::Key Escolha)
  {
    G->setFocus();
    QTest::keyClick(G, Qt::Key_Insert);
    QTest::keyClick(G, Qt::Key_F2);
    QStringList oferecidas;
    auto* lista = qobject_cast<QComboBox*>(G->CellEditor());
    EXPECT_TRUE(lista);
    if (!lista)
      return oferecidas;
    for (int i = 0; i < lista->count(); ++i)
      oferecidas << lista->itemText(i);
    QTest::keyClick(lista, Escolha);
    QTest::keyClick(lista, Qt::Key_Return);
    QTest::keyClick(G, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::processEvents();
    return oferecidas;
  }

  QVariant Valor(const QString& Sql) { return ExecSQLValorDB(Db, Sql, {}, QVariant()); }

  TfvMovimento* FVisao = nullptr;
  std::optional<decltype(IntegracoesColigada)> FIntegracoes;
};

// The page shows for types with the long history that feed the fiscal books of an integrated
// company, and nowhere else.
TEST_P(ObservacoesMov, NormsPageShowsForLongHistoryTypesThatFeedTheBooks)
{
  const struct {
    int TipoHistorico, Escrituracao;
    bool Integrado, Visivel;
  } casos[] = {{1, 1, true, true}, {0, 1, true, false}, {1, 0, true, false}, {1, 1, false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.TipoHistorico << c.Escrituracao << c.Integrado);
    LivrosFiscais(c.Integrado);
    NormasNoTipo(c.TipoHistorico, c.Escrituracao);
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->Observacoes->tsNormas)), c.Visivel);
    Fecha(f);
  }
}

// Norms chosen in the grid (active ones only) are stored with Salvar; with unsaved changes
// the page is locked; once saved, "Relacionar Normas ao Movimento" appends each norm to the
// history on its own line and Salvar stores it; deleting the movement deletes its norms.
TEST_P(ObservacoesMov, NormsStoredRelatedToTheHistoryAndDeletedWithTheMovement)
{
  for (const auto& [id, codigo, descricao, ativo] :
       {std::tuple{7, "LC 87/96", "Lei Kandir", 1}, std::tuple{8, "RICMS", "Regulamento do ICMS", 1},
        std::tuple{9, "DEC 1/90", "Norma revogada", 0}})
    ExecV(QStringLiteral("INSERT INTO DNORMAREFERENCIADA (CODCOLIGADA, IDNORMAREFERENCIADA, CODIGONORMA, DESCRICAO, "
                         "ATIVO) VALUES (1, :1, :2, :3, :4)"),
          {id, QString::fromLatin1(codigo), QString::fromLatin1(descricao), ativo});
  Exec(
      QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO, HISTORICOLONGO) VALUES (1, 10, "
                     "'curto', 'Entrega no pátio.')"));
  LivrosFiscais(true);
  NormasNoTipo(1, 1);
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovObservacoes* o = f->Observacoes;

  // unsaved changes lock the page
  Aba(f->PageCtrl, f->tsObservacoes->parentWidget()->parentWidget());
  Digita(f->cCAMPOLIVRE1, QStringLiteral("Chapas"));
  ASSERT_TRUE(f->btnSalvar->isEnabled());
  Aba(f->PageCtrl, o->tsNormas);
  EXPECT_FALSE(o->btnRelacionaNormas->isEnabled());
  EXPECT_FALSE(o->grdNormas->isEnabled());
  Salva(f);
  Aba(f->PageCtrl, f->tsObservacoes->parentWidget()->parentWidget());
  Aba(f->PageCtrl, o->tsNormas);
  ASSERT_TRUE(o->grdNormas->isEnabled());
  EXPECT_TRUE(o->grdNormas->isVisible());
  EXPECT_EQ(o->grdNormas->horizontalHeader()->palette().color(QPalette::ButtonText),
            f->grdItens->horizontalHeader()->palette().color(QPalette::ButtonText));

  EXPECT_EQ(IncluiNorma(o->grdNormas, Qt::Key_End), (QStringList{"Lei Kandir", "Regulamento do ICMS"}));
  IncluiNorma(o->grdNormas, Qt::Key_Home);
  EXPECT_TRUE(f->btnSalvar->isEnabled());
  Salva(f);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TMOVNORMA WHERE CODCOLIGADA = 1 AND IDMOV = 10 AND "
                                 "IDNORMAREFERENCIADA IN (7, 8)"))
                .toInt(),
            2);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TMOVNORMA")).toInt(), 2);

  // related to the history: "No" leaves it, "Yes" appends the norms in their order
  Aba(f->PageCtrl, f->tsObservacoes->parentWidget()->parentWidget());
  Aba(f->PageCtrl, o->tsNormas);
  ASSERT_TRUE(o->btnRelacionaNormas->isEnabled());
  for (int resposta : {mrNo, mrYes}) {
    Base->Answer(resposta, QStringLiteral("Deseja associar as normas ao movimento?"));
    QTest::mouseClick(o->btnRelacionaNormas, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->btnSalvar->isEnabled(), resposta == mrYes);
  }
  Salva(f);
  EXPECT_EQ(Valor(QStringLiteral("SELECT HISTORICOLONGO FROM TMOVHISTORICO WHERE IDMOV = 10")).toString(),
            QStringLiteral("Entrega no pátio.\r\nLei Kandir\r\nRegulamento do ICMS\r\n"));

  Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
  QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = 10")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TMOVNORMA")).toInt(), 0);
  EXPECT_EQ(Base->Pending(), 0);
  Fecha(f);
}

// "Copiar mensagens cadastradas na Natureza para histórico": the messages the nature gave the
// movement go into the history and are stored with Salvar; off without the module's link of
// natures and messages.
TEST_P(ObservacoesMov, NatureMessagesCopiedIntoTheHistory)
{
  Exec(
      QStringLiteral("INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, NOME, ID_EXERCICIO, TIPOMOVIMENTO, "
                     "ORIGEMDESTINO) VALUES (1, 5, '5.102', 'Venda', 1, 'S', 'E')"));
  Exec(
      QStringLiteral("INSERT INTO TMEN (CODCOLIGADA, CODMEN, DESCRICAO, DESCRICAOMEMO) VALUES (1, 'M1', 'Isenção', "
                     "'Isento de IPI.')"));
  Exec(
      QStringLiteral("INSERT INTO TMEN (CODCOLIGADA, CODMEN, DESCRICAO, DESCRICAOMEMO) VALUES (1, 'M2', 'Frete', "
                     "'Frete por conta do destinatário.')"));
  Exec(QStringLiteral("INSERT INTO TNATMEN (CODCOLIGADA, IDNAT, CODMEN, CODMEN2) VALUES (1, 5, 'M1', 'M2')"));
  Exec(QStringLiteral("UPDATE TMOV SET IDNAT = 5, CODMEN = 'M1', CODMEN2 = 'M2' WHERE IDMOV = 10"));
  Exec(QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, 10, 'Pátio 2.')"));
  Exec(QStringLiteral("UPDATE TITMTMV SET USARELACNATMEN = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  Exec(
      QStringLiteral("UPDATE TTMV SET USAMENSAGEMMOV1 = 1, USAMENSAGEMMOV2 = 1 WHERE CODCOLIGADA = 1 AND CODTMV = "
                     "'2.2.01'"));
  Exec(QStringLiteral(
      "INSERT INTO ZPAR (CODCOLIGADA) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM ZPAR WHERE CODCOLIGADA = 1)"));
  for (int vincula : {0, 1}) {
    SCOPED_TRACE(vincula);
    ExecV(QStringLiteral("UPDATE ZPAR SET USARELACNATMEN = :1 WHERE CODCOLIGADA = 1"), {vincula});
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    Aba(f->PageCtrl, f->tsObservacoes->parentWidget()->parentWidget());
    QPushButton* b = f->Observacoes->btnCopiaMensagensNatureza;
    EXPECT_EQ(b->isEnabled(), vincula == 1);
    if (vincula == 1) {
      QTest::mouseClick(b, Qt::LeftButton);
      QCoreApplication::processEvents();
      EXPECT_TRUE(f->cHISTORICO->toPlainText().contains(QStringLiteral("Frete por conta do destinatário.")));
      Salva(f);
      EXPECT_EQ(Valor(QStringLiteral("SELECT HISTORICOCURTO FROM TMOVHISTORICO WHERE IDMOV = 10")).toString(),
                QStringLiteral("Pátio 2.\r\nIsento de IPI.\r\nFrete por conta do destinatário."));
    }
    Fecha(f);
  }
  EXPECT_EQ(Base->Pending(), 0);
}

// The notes page, made when its tab is first clicked, shows the stored values, takes what is
// typed into the movement and keeps the type's rules: hidden and read-only fields, the free
// field's caption, the history's length and its button. The window asks for the same size
// and the search bar offers the same fields before and after the page is made.
TEST_P(ObservacoesMov, PageMadeWhenFirstShownKeepsTheValuesAndTheTypeRules)
{
  Exec(QStringLiteral("INSERT INTO TMEN (CODCOLIGADA, CODMEN, DESCRICAO) VALUES (1, '01', 'Cuidado')"));
  Exec(
      QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO, HISTORICOLONGO) VALUES (1, 10, "
                     "'Entrega no pátio.', 'Entrega no pátio.')"));
  const struct {
    int Mensagem;  // USAMENSAGEMMOV1: 0 hidden, 1 typed, 2 read-only
    int Observacao;  // EDICAOOBSERVACAO: 0 hidden
    int Livre2;  // USACAMPOLIVMOV2: 0 hidden
    int TipoHistorico;  // 1: the whole history, with its button
  } casos[] = {{2, 1, 0, 1}, {1, 0, 1, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    Exec(
        QStringLiteral("UPDATE TMOV SET CODMEN = '01', OBSERVACAO = 'Carga lateral', CAMPOLIVRE1 = 'Bloco 7', "
                       "CAMPOLIVRE2 = 'Serra 2' WHERE IDMOV = 10"));
    ExecV(QStringLiteral("UPDATE TTMV SET USAMENSAGEMMOV1 = :1, EDICAOOBSERVACAO = :2, USACAMPOLIVMOV1 = 1, "
                         "USACAMPOLIVMOV2 = :3, NOMECAMPOLIVMOV1 = 'Pedreira', TIPOHISTORICO = :4 WHERE CODCOLIGADA = "
                         "1 AND CODTMV = '2.2.01'"),
          {c.Mensagem, c.Observacao, c.Livre2, c.TipoHistorico});
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    const QSize tamanho = f->sizeHint();
    // its fields, and the transfer page's, are searched from the opening
    const auto busca = [f] {
      QStringList itens;
      for (int i = 0; i < f->eProcurarPor->count(); ++i)
        itens << f->eProcurarPor->itemText(i);
      return itens;
    };
    const auto procura = [f](const char* Campo) {
      TField* fd = f->GetDataSet()->FieldByName(QLatin1String(Campo));
      return f->eProcurarPor->findData(fd->FieldNo() > 0 ? fd->FieldNo() : fd->Index() + 1) >= 0;
    };
    for (const char* campo : {"CODMEN", "CAMPOLIVRE1", "CODDEPTODESTINO"})
      EXPECT_TRUE(procura(campo)) << campo;
    EXPECT_EQ(procura("OBSERVACAO"), c.Observacao != 0);
    const QStringList antes = busca();
    Aba(f->PageCtrl, f->tsObservacoes->parentWidget()->parentWidget());
    ASSERT_TRUE(f->cCAMPOLIVRE1);
    EXPECT_EQ(f->sizeHint(), tamanho);
    EXPECT_EQ(busca(), antes);
    const auto rotulo = [f](const char* Nome) { return f->tsObservacoes->findChild<QLabel*>(QLatin1String(Nome)); };
    EXPECT_EQ(f->cCODMEN->Text(), QStringLiteral("01"));
    EXPECT_TRUE(f->cCODMEN->isVisible());
    EXPECT_EQ(f->cCODMEN->isEnabled(), c.Mensagem == 1);
    EXPECT_EQ(f->cCAMPOLIVRE1->text(), QStringLiteral("Bloco 7"));
    EXPECT_EQ(rotulo("lCAMPOLIVRE1")->text(), QStringLiteral("Pedreira"));
    EXPECT_EQ(f->cCAMPOLIVRE2->isVisible(), c.Livre2 == 1);
    EXPECT_EQ(rotulo("lCAMPOLIVRE2")->isVisible(), c.Livre2 == 1);
    if (c.Livre2 == 1) {
      EXPECT_EQ(f->cCAMPOLIVRE2->text(), QStringLiteral("Serra 2"));
    }
    EXPECT_EQ(f->cOBSERVACAO->isVisible(), c.Observacao != 0);
    EXPECT_EQ(rotulo("lOBSERVACAO")->isVisible(), c.Observacao != 0);
    if (c.Observacao != 0) {
      EXPECT_EQ(f->cOBSERVACAO->text(), QStringLiteral("Carga lateral"));
    }
    EXPECT_EQ(f->cHISTORICO->toPlainText(), QStringLiteral("Entrega no pátio."));
    EXPECT_EQ(f->cHISTORICO->MaxLength, c.TipoHistorico == 1 ? 0 : 255);
    EXPECT_EQ(f->btnHistorico->isVisible(), c.TipoHistorico == 1);
    // typed into the movement and stored by Salvar
    Digita(f->cCAMPOLIVRE1, QStringLiteral("Bloco 8"));
    EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("CAMPOLIVRE1"))->AsString(), QStringLiteral("Bloco 8"));
    Salva(f);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CAMPOLIVRE1 FROM TMOV WHERE IDMOV = 10")).toString(),
              QStringLiteral("Bloco 8"));
    Fecha(f);
  }
  EXPECT_EQ(Base->Pending(), 0);
}

// The complementary fields' view is made and loaded when its page is first shown: none at the
// opening, the form's size the same; on the page, the stored value in its editor, typed and
// stored by Salvar; at the next opening, none again until the page shows. In the read-only
// display it is read-only.
TEST_P(ObservacoesMov, ComplementaryFieldsMadeWhenTheirPageIsFirstShown)
{
  NovoCampoCompl(QStringLiteral("T"), QStringLiteral("TMOVCOMPL"),
                 {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")}, QStringLiteral("COR"), QStringLiteral("Cor"),
                 tcAlfanumerico);
  Exec(QStringLiteral("INSERT INTO TMOVCOMPL (CODCOLIGADA, IDMOV, COR) VALUES (1, 10, 'Azul')"));
  for (const char* sql : {"UPDATE TITMTMV SET CAMPOSCOMPLEMENTARES = 1 WHERE CODTMV = '2.2.01'",
                          "UPDATE TTMVEXT SET CAMPOSCOMPLMOVVISIVEIS = 'COR;' WHERE CODTMV = '2.2.01'"})
    Exec(QString::fromLatin1(sql));
  LimpaCachesDoModulo();
  for (const char* guardada : {"Azul", "Verde"}) {
    SCOPED_TRACE(guardada);
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    TMovObservacoes* o = f->Observacoes;
    const QSize tamanho = f->sizeHint();
    EXPECT_FALSE(o->CampoComplView);
    ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(o->tsCamposCompl)));
    Aba(f->PageCtrl, o->tsCamposCompl);
    ASSERT_TRUE(o->CampoComplView);
    EXPECT_EQ(f->sizeHint(), tamanho);
    auto* cor = qobject_cast<QLineEdit*>(o->CampoComplView->Editor(QStringLiteral("COR")));
    ASSERT_TRUE(cor);
    EXPECT_TRUE(cor->isVisible() && cor->isEnabled());
    EXPECT_EQ(cor->text(), QString::fromLatin1(guardada));
    Digita(cor, QStringLiteral("Verde"));
    Salva(f);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COR FROM TMOVCOMPL WHERE IDMOV = 10")).toString(), QStringLiteral("Verde"));
    Fecha(f);
  }
  // read-only: made on the page, disabled with the rest of the form
  NaExibicao(10, [this](TfdMDMovimento* F) {
    TMovObservacoes* o = F->Observacoes;
    EXPECT_FALSE(o->CampoComplView);
    Aba(F->PageCtrl, o->tsCamposCompl);
    ASSERT_TRUE(o->CampoComplView);
    QWidget* cor = o->CampoComplView->Editor(QStringLiteral("COR"));
    ASSERT_TRUE(cor);
    EXPECT_TRUE(cor->isVisible() && !cor->isEnabled());
  });
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(ObservacoesMov);
