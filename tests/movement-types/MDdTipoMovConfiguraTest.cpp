// The movement-type form adapted to the installation and to the type shown: tabs, groups
// and controls switched by the module's and the financial parameters and by the family of
// the code, captions and lookup filters taken from the parameters, and the budget controls.
#include "MDdTipoMov.h"
#include "MDRegistroTipoMov.h"
#include "MDdmMedulonLk.h"
#include "MDdtmvcopy.h"
#include "MDvTmv.h"
#include "Main.h"
#include "QXSFormRegistry.h"
#include "MDLookup.h"
#include "MDuUtil.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSControls.h"
#include "QXSHelp.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "TipoMovFormFixture.h"
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The financial parameters and the installation country put back after each test.
class TmvCfgRestaura {
public:
  // The whole parameter structure is copied by value, so a test may change any field in place
  // without listing what it touched.
  TmvCfgRestaura() : FFinanceiro(*ParametrosPecuno()) {}
  ~TmvCfgRestaura()
  {
    *ParametrosPecuno() = FFinanceiro;
    PlenorbQX()->SetPais(QString());
  }
  // A copy would write the parameters back a second time, when it is destroyed, over whatever was
  // set in between.
  TmvCfgRestaura(const TmvCfgRestaura&) = delete;
  TmvCfgRestaura& operator=(const TmvCfgRestaura&) = delete;

private:
  TPECXParametros FFinanceiro;
};

// Unlike the tests that start from the list, these create the form directly and own it through
// Form, one at a time. Abre sets parameters, position and form in that order, and the helpers
// below find controls by short text addresses, so that the expectations can be written as tables.
class TipoMovConfigura : public TipoMovForm {
protected:
  void SetUp() override
  {
    TipoMovForm::SetUp();
    // The copy is taken before any test body runs, so it holds the parameters as they were before
    // the test changed them.
    Restaura = std::make_unique<TmvCfgRestaura>();
    TiposBasicos();
    // Parents are inserted before their children, as in 3, 3.1 and 3.1.01.
    for (const char* c : {"1.1.01", "2.1", "2.1.01", "3", "3.1", "3.1.01", "3.2", "3.2.01"})
      InsereTipo(1, QString::fromLatin1(c), {{QStringLiteral("NOME"), QStringLiteral("Tipo ") + c}});
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
  }
  void TearDown() override
  {
    // The form goes first, while the rights hook and the parameters it was built with are still in
    // place. LimpaParametrosGerais comes after the restore, so that the next test does not start
    // from parameters loaded during this one.
    Fecha();
    UserRightProc = FDireitos;
    Restaura.reset();
    LimpaParametrosGerais();
    TipoMovForm::TearDown();
  }
  // The form opened on a type after the module parameters took the assignments given.
  void Abre(const QString& Codigo, const QString& Parametros = QString())
  {
    // Closing the previous form here lets a test call Abre once per case without cleaning up in
    // between.
    Fecha();
    // Parametros is the SET list of an UPDATE without a WHERE, and what it writes stays for the
    // later calls of the same test. A case that leaves a column out therefore runs with the value
    // of the case before it.
    if (!Parametros.isEmpty())
      Exec(QStringLiteral("UPDATE zPAR SET ") + Parametros);
    // This must come after the UPDATE and before the form is created, because the form takes its
    // set-up from the general parameters.
    LimpaParametrosGerais();
    // An open header is kept as it is. A test that changed rows by SQL after the header was read
    // closes TTMV itself, so that this line reads them again.
    if (!Dm->TTMV->Active())
      Dm->TTMV->Open();
    // The header is positioned before the form exists, so the form is set up for this type from
    // the start and not through a later scroll.
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), Codigo));
    Form.reset(CreateForm<TfdTipoMov>(nullptr));
    Form->Show();
    Form->activateWindow();
    QApplication::setActiveWindow(Form.get());
  }
  void Fecha()
  {
    // Pending edits are dropped before the form is destroyed, because the datasets belong to the
    // module and outlive it. Without this, the next Locate would start from a dataset still in
    // edit.
    for (TDataSet* d :
         {static_cast<TDataSet*>(Dm->TTMV), static_cast<TDataSet*>(Dm->TitmTMV), static_cast<TDataSet*>(Dm->TTMVEXT)})
      if (d->State() == dsEdit || d->State() == dsInsert)
        d->Cancel();
    // The form is owned by the unique_ptr and destroyed at once, with no deferred delete to wait
    // for. Calling Fecha with no form open is harmless to Form.
    Form.reset();
  }
  // A control by column, "@tab", "#group" (object name or caption) or "?box caption".
  QWidget* Alvo(const QString& A) const
  {
    // The first character picks the search and is cut off: "#gbLocalSaida" asks GrupoDe for
    // "gbLocalSaida", and "TTMV.CODLOC", with no prefix, goes to Controle whole. The "@" of a tab
    // is handled in Visivel, since a tab is asked for by path and not returned as a widget.
    if (A.startsWith(u'#'))
      return Form->GrupoDe(A.mid(1));
    if (A.startsWith(u'?'))
      return Form->CaixaDeTexto(A.mid(1));
    return Form->Controle(A);
  }
  ::testing::AssertionResult Visivel(const QString& A, bool Esperado) const
  {
    bool visivel;
    if (A.startsWith(u'@')) {
      visivel = Form->AbaVisivel(A.mid(1));
    } else {
      QWidget* w = Alvo(A);
      // A control that is not found fails even when it is expected to be hidden; otherwise a
      // renamed column would pass as a hidden one.
      if (!w)
        return ::testing::AssertionFailure() << A.toStdString() << " não existe";
      // isHidden is used and not isVisible: a control on a page that is not in front is not
      // visible on screen, yet its own flag still says that it was not hidden.
      visivel = !w->isHidden();
      // A label left behind by a hidden control, or hidden beside a shown one, fails the check
      // whatever was expected. Controls without a label skip this.
      if (QLabel* l = TmvRotuloDoControle(w); l && l->isHidden() != w->isHidden())
        return ::testing::AssertionFailure() << A.toStdString() << ": o rótulo não segue o controle";
    }
    if (visivel == Esperado)
      return ::testing::AssertionSuccess();
    // The message tells the state found, the opposite of the one expected: "oculto" when the
    // control should have been shown.
    return ::testing::AssertionFailure() << A.toStdString() << (Esperado ? " oculto" : " visível");
  }
  QString Rotulo(const char* Coluna) const
  {
    // A missing label gives a text that no expected caption equals, so the comparison fails with a
    // readable message and no null pointer is followed.
    QLabel* l = TmvRotuloDoControle(Form->Controle(QLatin1String(Coluna)));
    return l ? l->text() : QStringLiteral("(sem rótulo)");
  }
  QString Filtro(const char* Coluna) const
  {
    // The cast gives null both for a control of another kind and for one not found, and either
    // case ends in the placeholder text.
    auto* k = qobject_cast<TQXSLookupSearchKey*>(Form->Controle(QLatin1String(Coluna)));
    return k ? k->Filter() : QStringLiteral("(não é busca)");
  }
  std::unique_ptr<TfdTipoMov> Form;
  std::unique_ptr<TmvCfgRestaura> Restaura;
  decltype(UserRightProc) FDireitos;
};

// One installation per case: what its parameters switch on and off.
TEST_P(TipoMovConfigura, ModuleAndFinancialParametersSwitchTabsGroupsAndControls)
{
  // A case has two sources of parameters: Parametros is written to zPAR, while Financeiro changes
  // the financial structure in memory. Codigo is the type opened under them, and Visiveis pairs an
  // address as read by Visivel with the state expected.
  struct Caso {
    const char* Nome;
    const char* Parametros;  // zPAR
    std::function<void(TPECXParametros&)> Financeiro;
    const char* Codigo;
    QList<QPair<const char*, bool>> Visiveis;
  } casos[] = {
      {"nada ligado",
       "NIVELLOCINFO = 0, USAGRDNUMERADA = 0, USARELACNATMEN = 0, USACONTATRABALHO = 0, USARELACPRODFORN = 0",
       [](TPECXParametros& F) {
         // These are the flags behind the HISTORICOLAN to "Usa Valor Opcional 8" entries below;
         // the flags not named keep the value they had.
         F.UsarHistorico = F.UsarIndexador = F.UsarCapMensal = F.UsarSegundoNum = false;
         F.UsarDataOp1 = F.UsarDataOp2 = F.UsarDataOp3 = F.UsarTabOp1 = F.UsarValorOp1 = F.UsarValorOp8 = false;
       },
       "1.2.01",
       {{"@Itens/Estoque", true},
        {"@Itens/Separação", true},
        {"@Itens/Ressuprimento", false},
        {"@Identificação/Escrituração Fiscal", true},
        {"@Identificação/Consistências", true},
        {"@Contabilização", true},
        {"TTMV.CODLOC", false},  // shown only once its edit mode and branch are set
        {"#gbLocalSaida", true},
        {"TITMTMV.EDITACNT", true},
        {"TITMTMV.EDICAOITMMOVGRD", false},
        {"TTMVEXT.IDNATFORAESTADO", true},
        {"TTMVEXT.CONTROLARDISPOSITIVOSEG", true},
        {"TITMTMV.EDITANATIT", true},
        {"TITMTMV.USARELACNATMEN", false},
        {"#Integração QX Terro", true},
        {"TTMVEXT.GERAAPROPRIACAO", true},
        {"TTMV.HISTORICOLAN", false},
        {"TTMV.CODINDEXADORLAN", false},
        {"TTMV.CAPITALMENSALLAN", false},
        {"TTMV.ASSOCIASEGNUMLAN", false},
        {"TTMV.DATA1LAN", false},
        {"TTMV.DATA3LAN", false},
        {"#TabPcnMov1", false},
        {"#TabPcnIt1", false},
        {"#Usa Valor Opcional 1", false},
        {"#Usa Valor Opcional 8", false},
        {"#Integração com QX Havro", true},
        {"TITMTMV.USARELACPRODFORN", false},
        {"#Conta Trabalho", false},
        {"TTMV.CODMOEDA", true}}},
      {"tudo ligado",
       "NIVELLOCINFO = 2, USAGRDNUMERADA = 1, USARELACNATMEN = 1, USACONTATRABALHO = 1, USARELACPRODFORN = 1",
       [](TPECXParametros& F) {
         // UsarValorOp2 is not set by any case, so the hidden "Usa Valor Opcional 2" below rests
         // on the value the parameters already had.
         F.UsarHistorico = F.UsarIndexador = F.UsarCapMensal = F.UsarSegundoNum = true;
         F.UsarDataOp1 = F.UsarDataOp2 = F.UsarDataOp3 = F.UsarTabOp1 = F.UsarValorOp1 = F.UsarValorOp8 = true;
         // One table is left off among those switched on: TabPcnMov1 shown and TabPcnMov4 hidden
         // prove that each group follows its own flag.
         F.UsarTabOp4 = false;
       },
       "2.2.01",
       {{"@Itens/Ressuprimento", true},
        {"TITMTMV.EDICAOITMMOVGRD", true},
        {"TITMTMV.USARELACNATMEN", true},
        {"TTMV.HISTORICOLAN", true},
        {"TTMV.CODINDEXADORLAN", true},
        {"TTMV.CAPITALMENSALLAN", true},
        {"TTMV.ASSOCIASEGNUMLAN", true},
        {"TTMV.DATA1LAN", true},
        {"TTMV.DATA3LAN", true},
        {"#TabPcnMov1", true},
        {"#TabPcnIt1", true},
        {"#TabPcnMov4", false},
        {"#Usa Valor Opcional 1", true},
        {"#Usa Valor Opcional 8", true},
        {"#Usa Valor Opcional 2", false},
        {"TITMTMV.USARELACPRODFORN", true},
        {"#Conta Trabalho", true}}},
      // the products related to the party belong to purchases and sales only
      {"transferência",
       "NIVELLOCINFO = 4, USARELACPRODFORN = 1",
       [](TPECXParametros&) {},
       "3.2.01",
       {{"@Itens/Ressuprimento", false},
        {"TITMTMV.USARELACPRODFORN", false},
        {"#Integração com QX Havro", true},
        {"@Itens/Custos", true},  // opened on a transfer, its costs page is there
        {"TITMTMV.USAFRMVALFINTRANSF", true}}},
  };
  // The order of the cases matters, since both sources carry over. The transfer case sets two
  // columns and no financial flag, so it runs with the rest of "tudo ligado", USAGRDNUMERADA = 1
  // among them.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The financial flags are set before Abre because the form is created inside it and reads them
    // as it is set up.
    c.Financeiro(*ParametrosPecuno());
    Abre(QString::fromLatin1(c.Codigo), QString::fromLatin1(c.Parametros));
    for (const auto& [alvo, visivel] : c.Visiveis)
      EXPECT_TRUE(Visivel(QString::fromUtf8(alvo), visivel));
  }
}

// Browsing types of every family: each gets its own set-up, whatever was shown before.
TEST_P(TipoMovConfigura, EachFamilySetsUpItsPagesCaptionsAndLists)
{
  TdmMedulonLk lookups;
  Abre(QStringLiteral("1.2.01"));
  // The list is walked from its first row and the first field of each is joined with commas, so
  // the order of the rows is compared along with their codes: "0,2,3" is not "2,0,3".
  const auto lista = [&](const char* Nome) {
    QStringList out;
    TDataSet* l = lookups.Lista(QLatin1String(Nome));
    for (l->First(); !l->Eof(); l->Next())
      out << l->Fields(0)->AsString();
    return out.join(u',');
  };
  // One form is moved through these types in this order, so a control left as an earlier type had
  // it shows up as a failure in a later one. Transfers come first, then purchases alternate with
  // sales, which makes most of the switches go both ways.
  struct Caso {
    const char* Codigo;
    bool Financeiro;  // the tab is in the tree
    bool GeraNaInclusao;  // "Gerar Financeiro na Inclusão" ticked and disabled
    const char* LocalSaida;  // caption of the exit location group
    bool Compras;  // the purchase-only controls
    bool Transferencia;  // the transfer-only controls
    const char* Producao;  // production boxes shown, by first letter (G, P, B, E, S)
    bool EntreFiliais;  // the transfer panel instead of payable/receivable
    const char* Ctrc;  // codes of the CTRC list
    const char* Documentos;  // codes of the generated document list
  } casos[] = {
      {"3.1.01", false, true, "Local de Entrega", false, true, "", false, "0,2,3", "O,F"},
      {"3.2.01", true, true, "Local de Entrega", false, true, "", true, "0,2,3", "O"},
      {"1.2.01", true, false, "Local de Entrega", true, false, "E", false, "0,2,3", "O"},
      {"2.1.01", true, true, "Local de Saída", false, false, "GP", false, "0,1,3", "O,F"},
      {"1.1.01", true, true, "Local de Entrega", true, false, "S", false, "0,2,3", "O"},
      {"2.2.01", true, false, "Local de Saída", false, false, "GB", false, "0,1,3", "O,F"},
  };
  // The letters are the keys used in Producao: "GP" expects the first two boxes shown and the
  // other three hidden, and an empty text expects the five hidden. The captions are passed on with
  // their trailing blanks.
  const QList<QPair<char, const char*>> producao = {{'G', "Gera Ordem de Produção "},
                                                    {'P', "Permite Cancelar Movimento com Ordem de Produção"},
                                                    {'B', "Baixa de Matéria Prima  - PP"},
                                                    {'E', "Entrada de Produtos Acabados - PP"},
                                                    {'S', "Solicitação de Compra "}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    // Moving the header is the only action here; the form has to set itself up again from the
    // scroll.
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QLatin1String(c.Codigo)));
    // Setting up the controls for a type must not write to it, or merely browsing would leave the
    // header in edit.
    EXPECT_EQ(Dm->TTMV->State(), dsBrowse);
    EXPECT_TRUE(Visivel(QStringLiteral("@Financeiro"), c.Financeiro));
    auto* inclusao = qobject_cast<QCheckBox*>(Form->Controle(QStringLiteral("TTMV.FATURAMANUTENCAO")));
    // The expectation is about the pair: ticked and locked. A false value is met by an unticked
    // box as well as by one the user can still change.
    EXPECT_EQ(inclusao->isChecked() && !inclusao->isEnabled(), c.GeraNaInclusao);
    // For families starting with 3 the caption of the group is not compared, so the LocalSaida of
    // those two rows has no effect.
    if (!QString::fromLatin1(c.Codigo).startsWith(u'3')) {
      EXPECT_EQ(Form->GrupoDe(QStringLiteral("gbLocalSaida"))->property("title").toString(),
                QString::fromUtf8(c.LocalSaida));
    }
    for (const char* a : {"TITMTMV.IDCLASSMOVGERADO", "TITMTMV.GERARLOGMOV", "TITMTMV.TIPOMOVCOMPRAS",
                          "TITMTMV.IGNORAQTDECOTADA", "TTMV.RELACITENSFATURAMENTO"})
      EXPECT_TRUE(Visivel(QLatin1String(a), c.Compras));
    for (const char* a : {"TITMTMV.USAFRMVALFINTRANSF", "TTMV.CANCELACOMMOVPED"})
      EXPECT_TRUE(Visivel(QString::fromUtf8(a), c.Transferencia));
    EXPECT_TRUE(Visivel(QStringLiteral("?Copiar número do pedido para o movimento gerado"), true));
    for (const char* a : {"TITMTMV.FATGERANMOVIMENTOS", "TITMTMV.NAODESDOBRAR", "TTMVEXT.MOVGERACONTROLEEPI",
                          "TITMTMV.USARCUSTOMOVRELAC"})
      EXPECT_TRUE(Visivel(QLatin1String(a), !c.Transferencia));
    // strchr looks the letter up in the case's text: for "GB" the letter B is found and its box
    // must be shown, while P gives null and its box must be hidden.
    for (const auto& [letra, caixa] : producao)
      EXPECT_TRUE(Visivel(QStringLiteral("?") + QString::fromUtf8(caixa), strchr(c.Producao, letra) != nullptr));
    // The panel and PAGOURECLAN take each other's place. Of the two transfers, the swap is
    // expected on 3.2.01 and not on 3.1.01.
    EXPECT_TRUE(Visivel(QStringLiteral("#pnlTransferencia"), c.EntreFiliais));
    EXPECT_TRUE(Visivel(QStringLiteral("TTMV.PAGOURECLAN"), !c.EntreFiliais));
    QWidget* opcao = Form->Controle(QStringLiteral("TTMV.GERAMOVAUTOPED"));
    // isEnabledTo leaves out the state of the parent, so a disabled group around the option does
    // not hide what was decided for the option itself.
    EXPECT_EQ(opcao->isEnabledTo(opcao->parentWidget()), !c.Transferencia);
    auto* cancela = qobject_cast<QGroupBox*>(Form->Controle(QStringLiteral("TTMV.CANCELALCTPED")));
    EXPECT_EQ(cancela->title(), c.Transferencia
                                    ? QStringLiteral("Cancelar lançamentos no faturamento após geração do movimento")
                                    : QStringLiteral("Lançtos no Faturamento após Geração do Mov."));
    EXPECT_EQ(lista("LookUsarCTRC"), QLatin1String(c.Ctrc));
    EXPECT_EQ(lista("LookTipoDoc"), QLatin1String(c.Documentos));
  }
  // a family above "3" uses no CTRC; the next type shows it again
  for (const char* c : {"4", "4.1", "4.1.01"})
    InsereTipo(1, QString::fromLatin1(c), {{QStringLiteral("NOME"), QStringLiteral("Tipo ") + c}});
  // The header was read before the three rows were inserted, so it is opened again for Locate to
  // find them.
  Dm->TTMV->Close();
  Dm->TTMV->Open();
  ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("4.1.01")));
  EXPECT_TRUE(Visivel(QStringLiteral("TITMTMV.USARCTRC"), false));
  ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("2.2.01")));
  EXPECT_TRUE(Visivel(QStringLiteral("TITMTMV.USARCTRC"), true));
  // the generated type is typed against the type-code mask
  for (TQXSLookupSearchKey* k : Form->findChildren<TQXSLookupSearchKey*>())
    if (k->DataField() == u"CODTMVPED") {
      EXPECT_EQ(k->EditMask(), QStringLiteral("#.#.##"));
    }
  // a purchase's dates are entry dates
  ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));
  // The same two controls change their captions with the family: "Entrada" on the purchase here,
  // "Saída" on the sale further down.
  EXPECT_EQ(Rotulo("TTMV.EDICAOSAIDA"), QStringLiteral("Edição da Data de Entrada:"));
  EXPECT_EQ(Rotulo("TTMVEXT.USAHORASAIDA"), QStringLiteral("Edição da Hora de Entrada:"));
  ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("2.2.01")));
  EXPECT_EQ(Rotulo("TTMV.EDICAOSAIDA"), QStringLiteral("Edição da Data de Saída:"));
}

// Editing a transfer between branches: it pays and receives between them, and the invoice
// numbering exists only while an invoice is generated.
TEST_P(TipoMovConfigura, ATransferBetweenBranchesTakesItsFinancialValuesWhenEdited)
{
  // The stored values are chosen to disagree with the family: 1 on the transfer, where 3 is
  // wanted, and 3 on the sale, where it must go. This is done before the form opens, so the
  // corrections can be told from what was loaded.
  AtualizaTipo(QStringLiteral("PAGOURECLAN = 1, EDICAONUMPEDIDO = 1, TIPODOCGERADO = 'F'"), QStringLiteral("3.2.01"));
  AtualizaTipo(QStringLiteral("PAGOURECLAN = 3, TIPODOCGERADO = 'F'"), QStringLiteral("2.2.01"));
  TdmMedulonLk lookups;
  Abre(QStringLiteral("3.2.01"));
  const auto numeracao = [&] {
    QStringList out;
    TDataSet* l = lookups.Lista(QStringLiteral("LookNumeracao3"));
    for (l->First(); !l->Eof(); l->Next())
      out << l->Fields(0)->AsString();
    return out.join(u',');
  };
  // browsed: nothing is written
  EXPECT_EQ(Dm->TTMV->FieldByName(QStringLiteral("PAGOURECLAN"))->AsInteger(), 1);
  // The stored document type is 'F', an invoice, so the numbering list still offers T. Once the
  // edit turns it into 'O' the same list is down to "F,S".
  EXPECT_EQ(numeracao(), QStringLiteral("F,S,T"));
  EXPECT_FALSE(Form->Controle(QStringLiteral("TTMV.EDICAONUMPEDIDO"))->isEnabled());
  // Typing the name puts the header in edit, and that is what triggers the writes: PAGOURECLAN
  // goes from 1 to 3, EDICAONUMPEDIDO from 1 to 0 and TIPODOCGERADO from 'F' to 'O'.
  Digita(Form->cNOME, QStringLiteral("Transferencia entre filiais"));
  ASSERT_EQ(Dm->TTMV->State(), dsEdit);
  EXPECT_EQ(Dm->TTMV->FieldByName(QStringLiteral("PAGOURECLAN"))->AsInteger(), 3);
  EXPECT_EQ(Dm->TTMV->FieldByName(QStringLiteral("EDICAONUMPEDIDO"))->AsInteger(), 0);
  EXPECT_EQ(Dm->TTMV->FieldByName(QStringLiteral("TIPODOCGERADO"))->AsString(), QStringLiteral("O"));
  EXPECT_EQ(numeracao(), QStringLiteral("F,S"));
  // The confirmation is answered in advance, and the edit is undone so that the following Locate
  // does not carry the changes into the table.
  Dialogos->Answer(mrYes, QStringLiteral("Confirma o cancelamento"));
  Form->btnDesfazer->click();
  // a sale edited loses the transfer's "between branches"
  ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("2.2.01")));
  EXPECT_TRUE(Form->Controle(QStringLiteral("TTMV.EDICAONUMPEDIDO"))->isEnabled());
  Digita(Form->cNOME, QStringLiteral("Venda de blocos"));
  // The 3 stored on the sale is cleared to null and not replaced by another value.
  EXPECT_TRUE(Dm->TTMV->FieldByName(QStringLiteral("PAGOURECLAN"))->IsNull());
  Dialogos->Answer(mrYes, QStringLiteral("Confirma o cancelamento"));
  Form->btnDesfazer->click();
}

TEST_P(TipoMovConfigura, CaptionsAndLookupsFollowTheParameters)
{
  // The financial names are changed in place before the form is created; the fixture's Restaura
  // puts them back.
  ParametrosPecuno()->NomeTabOp2 = QStringLiteral("Carteira");
  ParametrosPecuno()->MascaraTB2 = QStringLiteral("##.##");
  // The branch is inserted only where it does not exist yet, so the statement does not collide
  // with a row already there.
  Exec(
      QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) SELECT 1, 7, 'Filial 7' WHERE NOT EXISTS "
                     "(SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 7)"));
  // The branch given to the type is what the department filters below must contain, next to the
  // company.
  AtualizaTipo(QStringLiteral("CODFILIAL = 7"), QStringLiteral("1.2.01"));
  Abre(QStringLiteral("1.2.01"),
       QStringLiteral("NOMETABREPRES = 'Agentes', NOMETRANSPORTADORA = 'Fretistas', NOMEPRATELEIRA = 'Grade Pedra', "
                      "NOMETABESTOQUE1 = 'Material', MASCTABESTOQUE1 = '##.##', CAMPODESCTRANSP = 'N', "
                      "CAMPODESCREPRES = 'F', NOMESALDO5PROD = 'Consignado'"));
  // names
  EXPECT_EQ(Form->GrupoDe(QStringLiteral("gbRepresentante"))->property("title").toString(), QStringLiteral("Agentes"));
  EXPECT_EQ(Form->GrupoDe(QStringLiteral("gbRepresentanteItem"))->property("title").toString(),
            QStringLiteral("Agentes"));
  EXPECT_EQ(Rotulo("TTMV.EDICAOREPR"), QStringLiteral("Edição do Agentes:"));
  EXPECT_EQ(Rotulo("TTMVEXT.CODRPRIT"), QStringLiteral("Agentes Default:"));
  EXPECT_EQ(qobject_cast<QCheckBox*>(Form->Controle(QStringLiteral("TITMTMV.EDICAOITMMOVGRD")))->text(),
            QStringLiteral("Editar Grade Pedra"));
  // The one carrier name serves both carrier boxes of the header.
  for (const char* c : {"TTMV.EDICAOTRANSP", "TTMV.EDICAOTRANSP2"})
    EXPECT_EQ(qobject_cast<QCheckBox*>(Form->Controle(QLatin1String(c)))->text(), QStringLiteral("Editar Fretistas"));
  EXPECT_EQ(Rotulo("TTMV.CODTRA2"), QStringLiteral("Fretistas Default:"));
  EXPECT_EQ(Rotulo("TITMTMV.EFEITOSALDOA5"), QStringLiteral("5)  Consignado"));
  EXPECT_EQ(Form->GrupoDe(QStringLiteral("TabPcnMov2"))->property("title").toString(),
            QStringLiteral("Editar Carteira"));
  EXPECT_EQ(Rotulo("TITMTMV.CODTB2PCNIT"), QStringLiteral("Carteira Default"));
  EXPECT_EQ(Rotulo("TTMV.CODTB1FATMOV"), QStringLiteral("Material Default"));
  // help contexts of the form and its pages
  EXPECT_EQ(ComponentHelpContext(Form.get()), 5344);
  EXPECT_EQ(ComponentHelpContext(Form->tsIntegracao), 5378);
  EXPECT_EQ(ComponentHelpContext(Form->Pagina(QStringLiteral("Itens/Outros Dados"))), 5355);
  // the describing fields of carriers and representatives
  EXPECT_EQ(qobject_cast<TQXSLookupControl*>(Form->Controle(QStringLiteral("TTMV.CODTRA")))->ListField(),
            QStringLiteral("CODTRA;NOME"));
  EXPECT_EQ(qobject_cast<TQXSLookupControl*>(Form->Controle(QStringLiteral("TTMV.CODRPR")))->ListField(),
            QStringLiteral("CODRPR;NOMEFANTASIA"));
  // filters
  struct Caso {
    // The filters are compared as text, so blanks count, such as the two after CODFILIAL. Where
    // the expected text comes from FiltroMascara or a similar function, the test checks that the
    // right one is used with the right mask and column, not the text it builds.
    const char* Coluna;
    QString Filtro;
  } casos[] = {
      {"TTMV.CODTB1FATMOV", FiltroMascara(QStringLiteral("##.##"), QStringLiteral("CODTB1FAT"))},
      {"TITMTMV.CODTB1FATIT", FiltroMascara(QStringLiteral("##.##"), QStringLiteral("CODTB1FAT"))},
      {"TITMTMV.CODTB2PCNIT", FiltroMascaraPermiteLanc(QStringLiteral("##.##"), QStringLiteral("CODTB2PCN"))},
      {"TTMV.CODDEPTODEFAULTMOV", QStringLiteral("CODCOLIGADA = 1 AND CODFILIAL  = 7")},
      {"TTMV.CODDEPTODEFAULTITEM", QStringLiteral("CODCOLIGADA = 1 AND CODFILIAL  = 7")},
      {"TITMTMV.CODCOLCFOCT;CODCFOCT", QStringLiteral("(CODCOLIGADA = 1)")},
      {"TTMV.CODCOLCFODESTIN;CODCFODESTIN", QStringLiteral("(CODCOLIGADA = 1 OR CODCOLIGADA = 0 ) AND (ATIVO = 1)")},
      {"TTMV.CODCOLCFOEMISSAO;CODCFOEMISSAO", QStringLiteral("(CODCOLIGADA = 1 OR CODCOLIGADA = 0 ) AND (ATIVO = 1)")},
      {"TTMV.CODCPG", QStringLiteral("CODCOLIGADA = 1")},
      {"TITMTMV.CODTDOADIANTAMENTO", QStringLiteral("CODCOLIGADA = 1 AND EDEVOLUCAO = 2")},
      {"TTMVEXT.CODFRMVALSERVICONFE", FiltroCodColigada(1)},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Filtro(c.Coluna), c.Filtro) << c.Coluna;
  EXPECT_EQ(Form->FiltroBaseCliFor(), QStringLiteral("(CODCOLIGADA = 1 OR CODCOLIGADA = 0 ) AND (ATIVO = 1)"));
  // Two filters are accepted for the cost centre, with or without the restriction of
  // FiltroCodColigadaPermiteLanc; the item's key must then use the same one as the header's.
  const QString ccusto = Filtro("TTMV.CODCCUSTO");
  EXPECT_TRUE(ccusto == QStringLiteral("CODCOLIGADA = 1") || ccusto == FiltroCodColigadaPermiteLanc(1))
      << ccusto.toStdString();
  EXPECT_EQ(Filtro("TITMTMV.CODCCUSTO"), ccusto);
  // a type without a branch offers the company's departments (no condition left open)
  Abre(QStringLiteral("2.2.01"));
  EXPECT_EQ(Filtro("TTMV.CODDEPTODEFAULTMOV"), QStringLiteral("CODCOLIGADA = 1"));
  // This key is found by its object name. Only the start of its filter is compared, leading blank
  // included, which leaves the application code itself open.
  auto* quantidade = Form->findChild<TQXSLookupSearchKey*>(QStringLiteral("cFormulaQtdeItem"));
  ASSERT_NE(quantidade, nullptr);
  EXPECT_TRUE(quantidade->Filter().startsWith(QStringLiteral(" CODCOLIGADA = 1 AND APLICACAO = '")));
}

TEST_P(TipoMovConfigura, APortugueseInstallationHidesTheBrazilianFiscalControls)
{
  struct Caso {
    const char* Pais;
    bool Visivel;
  } casos[] = {{"BRA", true}, {"PTG", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Pais);
    // The country is set before the form is created, once per case. The Brazilian case proves that
    // these controls are normally shown, so their absence in the other one is due to the country.
    PlenorbQX()->SetPais(QLatin1String(c.Pais));
    Abre(QStringLiteral("2.2.01"));
    for (const char* a :
         {"#Outros Documentos Fiscais:", "TTMVEXT.CONTROLARDISPOSITIVOSEG", "@Identificação/Escrituração Fiscal",
          "TTMV.INFORMACIFFOB", "TTMV.CODMENFRETEFOB", "TTMV.CODMENFRETECIF", "TTMV.IDRELATFAT", "TTMV.IDRELATDUP"})
      EXPECT_TRUE(Visivel(QString::fromUtf8(a), c.Visivel));
  }
}

TEST_P(TipoMovConfigura, TheBudgetGroupFollowsItsParameterAndABudgetInUseLocksIt)
{
  // The budget controls are found by the caption of their label among the direct children of the
  // group. When none matches, the failure is recorded and the group is returned, so the callers
  // can go on calling methods on the result.
  const auto rotulado = [&](const char* Rotulo) -> QWidget* {
    QWidget* g = Form->GrupoDe(QStringLiteral("gbOrcamento"));
    for (QWidget* w : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (QLabel* l = TmvRotuloDoControle(w); l && l->text() == QString::fromUtf8(Rotulo))
        return w;
    ADD_FAILURE() << Rotulo;
    return g;
  };
  // The parameter has three outcomes: 'N' shows neither group, 'S' the old one and '1' the new
  // one, never both together.
  struct Caso {
    const char* Controle;
    bool Antigo, Novo;
  } casos[] = {{"N", false, false}, {"S", true, false}, {"1", false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Controle);
    Abre(QStringLiteral("2.2.01"), QStringLiteral("CONTROLEORCAMENTO = '%1'").arg(QLatin1String(c.Controle)));
    EXPECT_TRUE(Visivel(QStringLiteral("#gbControleOrcamentario"), c.Antigo));
    EXPECT_TRUE(Visivel(QStringLiteral("#gbOrcamento"), c.Novo));
  }
  // the new group's controls follow "Controla Orçamento" as it is ticked
  Form->MostraPagina(QStringLiteral("Identificação/Pagamento"));
  QCheckBox* controla = Form->CaixaDeTexto(QStringLiteral("Controla Orçamento"));
  ASSERT_NE(controla, nullptr);
  EXPECT_FALSE(controla->isChecked());
  EXPECT_FALSE(rotulado("Efeito no Orçamento:")->isEnabled());
  EXPECT_FALSE(rotulado("Fórmula valor unitário Orçamento")->isEnabled());
  // The click must reach the dataset at once, giving HABILITAORCAMENTO = '1', and enable the
  // dependent controls without a save.
  QTest::mouseClick(controla, Qt::LeftButton, Qt::NoModifier, QPoint(8, controla->height() / 2));
  EXPECT_EQ(Dm->TitmTMV->FieldByName(QStringLiteral("HABILITAORCAMENTO"))->AsString(), QStringLiteral("1"));
  EXPECT_TRUE(rotulado("Efeito no Orçamento:")->isEnabled());
  EXPECT_TRUE(rotulado("Utiliza Rateio no Orçamento")->isEnabled());
  // The tick is undone here, so the part below starts from what its own UPDATEs store.
  Dialogos->Answer(mrYes, QStringLiteral("Confirma o cancelamento"));
  Form->btnDesfazer->click();

  // a type whose movements already booked budget rows keeps its control
  AtualizaTipo(QStringLiteral("HABILITAORCAMENTO = '1'"), QStringLiteral("2.2.01"));
  // Both types get the same setting, so the only difference left between them is the movement with
  // a budget row that follows.
  AtualizaTipo(QStringLiteral("HABILITAORCAMENTO = '1'"), QStringLiteral("2.1.01"));
  Exec(QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV) VALUES (1, 501, '2.2.01')"));
  // The budget row points to movement 501, and through it to type 2.2.01; a movement without such
  // a row is not the case tested.
  Exec(QStringLiteral("INSERT INTO TMOVORCAMENTO (CODCOLIGADA, IDMOVORCAMENTO, IDMOV) VALUES (1, 1, 501)"));
  struct Usado {
    const char* Codigo;
    bool Travado;
  } usados[] = {{"2.1.01", false}, {"2.2.01", true}};
  for (const Usado& u : usados) {
    SCOPED_TRACE(u.Codigo);
    // The header is closed so that Abre opens it again and the form sees the rows changed by SQL
    // above.
    Dm->TTMV->Close();
    Abre(QLatin1String(u.Codigo), QStringLiteral("CONTROLEORCAMENTO = '1'"));
    controla = Form->CaixaDeTexto(QStringLiteral("Controla Orçamento"));
    EXPECT_TRUE(controla->isChecked());
    EXPECT_EQ(rotulado("Efeito no Orçamento:")->isEnabled(), !u.Travado);
    EXPECT_EQ(rotulado("Utiliza Rateio no Orçamento")->isEnabled(), !u.Travado);
    // The action on exceeding the budget is not part of the lock and stays editable on both types.
    EXPECT_TRUE(rotulado("Ação ao Exceder Orçamento:")->isEnabled());
    Form->MostraPagina(QStringLiteral("Identificação/Pagamento"));
    // The same click is made on both types: on 2.1.01 it unticks the box and the field becomes
    // '0', while on 2.2.01 the locked box ignores it and the field stays '1'.
    QTest::mouseClick(controla, Qt::LeftButton, Qt::NoModifier, QPoint(8, controla->height() / 2));
    EXPECT_EQ(Dm->TitmTMV->FieldByName(QStringLiteral("HABILITAORCAMENTO"))->AsString(),
              u.Travado ? QStringLiteral("1") : QStringLiteral("0"));
    // Closing here cancels the edit the click started on 2.1.01, so the next type begins with the
    // datasets in browse.
    Fecha();
  }
  Exec(QStringLiteral("DELETE FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = 501"));
}

// What the type shown switches: a purchase requisition moves no balance, the total price
// hides the items' optional values, the delivery term follows the delivery date's edit mode.
TEST_P(TipoMovConfigura, TheTypeShownSwitchesItsDependentGroups)
{
  // The switches are gathered on 1.1.01, while 1.2.01 is not given them. That is why the three
  // flags of a case below are true or false together.
  AtualizaTipo(QStringLiteral("TIPOMOVCOMPRAS = '1', EDITAPRECOTOTIT = 1, EDICAOENTREGA = 'E', TIPODESCIT = 'V', "
                              "VERPRJTRF = 1, TIPOGESTAOMAT = 4, EDICAOCONDPGTO = 'M'"),
               QStringLiteral("1.1.01"));
  // The form opens on 1.2.01, moves to 1.1.01 and comes back, so each group has to be switched and
  // then switched back.
  Abre(QStringLiteral("1.2.01"));
  struct Caso {
    const char* Codigo;
    bool Requisicao, PrecoTotal, Prazo;
  } casos[] = {{"1.1.01", true, true, true}, {"1.2.01", false, false, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QLatin1String(c.Codigo)));
    EXPECT_EQ(Form->GrupoDe(QStringLiteral("Efeito sobre os Saldos Físicos"))->isEnabled(), !c.Requisicao);
    EXPECT_EQ(Form->Controle(QStringLiteral("TTMV.AFETACUSTOREPB"))->isEnabled(), !c.Requisicao);
    EXPECT_TRUE(Visivel(QStringLiteral("#Valor Opcional 1"), !c.PrecoTotal));
    EXPECT_TRUE(Visivel(QStringLiteral("#Valor Opcional 2"), !c.PrecoTotal));
    // The term can be edited on 1.1.01 because its EDICAOENTREGA is 'E'.
    EXPECT_EQ(Form->Controle(QStringLiteral("TTMVEXT.EDICAOPRAZOENTREGA"))->isEnabled(), c.Prazo);
    QWidget* copia = Form->Controle(QStringLiteral("TTMVEXT.COPIAPERCENTDESCPRD"));  // in the discount group
    // From here on Requisicao also serves to tell the two types apart: the discount kind, the
    // payment condition's edit mode and the other settings were given to 1.1.01 in the same
    // UPDATE.
    EXPECT_EQ(copia->isEnabledTo(copia->parentWidget()), !c.Requisicao);
    EXPECT_EQ(Form->Controle(QStringLiteral("TITMTMV.AGRUPARITENSINCLUSAO"))->isEnabled(), !c.Requisicao);
    // consumption calculation ticked: the consumption return is out of reach
    auto* gestao = qobject_cast<QListWidget*>(Form->Controle(QStringLiteral("TITMTMV.TIPOGESTAOMAT")));
    // Items are counted from 0, so this is the fifth entry. The third is checked as well, to show
    // that one entry is disabled and not the whole list.
    EXPECT_EQ((gestao->item(4)->flags() & Qt::ItemIsEnabled) != 0, !c.Requisicao);
    EXPECT_TRUE((gestao->item(2)->flags() & Qt::ItemIsEnabled) != 0);
    // a payment condition shown without editing must have its default: the edit is painted required
    EXPECT_EQ(Form->Controle(QStringLiteral("TTMV.CODCPG"))->palette().color(QPalette::Base) == QColor(255, 255, 225),
              c.Requisicao);
  }
  // closed, the form gives the header its own after-scroll back: moving reaches no form
  Fecha();
  // The form replaces the header's after-scroll while it is open, so a handler must be present
  // again once it is closed. The steps below then move the header and check that the item row
  // still follows to 1.2.01.
  ASSERT_TRUE(Dm->TTMV->AfterScroll != nullptr);
  Dm->TTMV->Close();
  Dm->TTMV->Open();
  EXPECT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));
  EXPECT_EQ(Dm->TitmTMV->FieldByName(QStringLiteral("CODTMV"))->AsString(), QStringLiteral("1.2.01"));
}

QX_INSTANTIATE_DB_TEST(TipoMovConfigura);

// The form as a user meets it: the list of types opened from its command, a new type of each
// family typed in and saved, then opened again.
class TipoMovConfiguraUsuario : public TipoMovForm {
protected:
  void SetUp() override
  {
    // TiposBasicos is not called here, because the test types in the types it needs.
    TipoMovForm::SetUp();
    Restaura = std::make_unique<TmvCfgRestaura>();
    Lookups = std::make_unique<TdmMedulonLk>();
    Frame = CriaFrameTiposMovimento();
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
  }
  void TearDown() override
  {
    // If the test stops while a new type is being typed, the insert is cancelled before the form
    // closes, so the half-typed row is not left in the module.
    if (fdTipoMov) {
      if (TDataSet* d = fdTipoMov->GetDataSet(); d && (d->State() == dsEdit || d->State() == dsInsert))
        d->Cancel();
      fdTipoMov->Close();
    }
    // The frame goes before the lookup module, and the parameters are put back before the base
    // class ends its own work.
    FechaFrameTiposMovimento(Frame);
    UserRightProc = FDireitos;
    Lookups.reset();
    Restaura.reset();
    TipoMovForm::TearDown();
  }
  std::unique_ptr<TmvCfgRestaura> Restaura;
  std::unique_ptr<TdmMedulonLk> Lookups;
  TForm* Frame = nullptr;
  decltype(UserRightProc) FDireitos;
};

// The same expectations are checked twice for each family: on a type still being inserted, where
// the set-up can come only from the code just typed, and on the stored type opened again from the
// list.
TEST_P(TipoMovConfiguraUsuario, ANewTypeOfEachFamilyIsSetUpSavedAndReopened)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvTipoMov"));
  ASSERT_NE(fvTipoMov, nullptr);
  struct Caso {
    const char* Codigo;
    bool Financeiro;  // the tab is in the tree
    bool GeraNaInclusao;  // ticked and disabled
    const char* Faturamento;  // caption of the billing tab
    int PagaRecebe;  // stored PAGOURECLAN: the family's default (0: none)
  } casos[] = {
      {"1.2.05", true, false, "Faturamento - Compras", 2},
      {"2.1.05", true, true, "Faturamento - Vendas", 1},
      {"3.1.05", false, true, "Integração Transferência", 0},
      {"3.2.05", true, true, "Integração Transferência", 3},
  };
  const auto confere = [&](const Caso& c) {
    // The global is read on each call because every case works on a new form.
    TfdTipoMov* f = fdTipoMov;
    EXPECT_EQ(f->AbaVisivel(QStringLiteral("Financeiro")), c.Financeiro);
    auto* inclusao = qobject_cast<QCheckBox*>(f->Controle(QStringLiteral("TTMV.FATURAMANUTENCAO")));
    EXPECT_EQ(inclusao->isChecked() && !inclusao->isEnabled(), c.GeraNaInclusao);
    bool achou = false;
    // Only the top level of the page tree is searched, since the billing tab is a root whose
    // caption changes with the family.
    for (int i = 0; i < f->tvPaginas->topLevelItemCount(); ++i)
      achou = achou || f->tvPaginas->topLevelItem(i)->text(0) == QString::fromUtf8(c.Faturamento);
    EXPECT_TRUE(achou) << c.Faturamento;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    fvTipoMov->btnNovo->click();
    // Pending events are handled first, so the form opened by the click is ready before its
    // pointer is checked.
    QCoreApplication::processEvents();
    ASSERT_NE(fdTipoMov, nullptr);
    ASSERT_EQ(fdTipoMov->GetDataSet()->State(), dsInsert);
    fdTipoMov->activateWindow();
    QApplication::setActiveWindow(fdTipoMov);
    // The code is typed before anything else is checked, because the family, and with it the
    // set-up confere expects, comes from it.
    DigitaCodigo(fdTipoMov->cCODTMV, QString::fromLatin1(c.Codigo));
    Digita(fdTipoMov->cNOME, QStringLiteral("Tipo %1").arg(QLatin1String(c.Codigo)));
    confere(c);
    // The page holding the mask is brought to the front before its edit is typed into.
    fdTipoMov->MostraPagina(QStringLiteral("Identificação/Características"));
    Digita(fdTipoMov->Controle(QStringLiteral("TTMV.MASCARANUMEROMOV")), QStringLiteral("######"));
    // choice lists, formula keys and the series grid: their values are given directly
    dmTipoMov()->TitmTMV->FieldByName(QStringLiteral("QUALTIPOUNID"))->SetAsString(QStringLiteral("E"));
    for (const char* f : {"CODFRMBRUTO", "CODFRMSUBTOTAL", "CODFRMLIQUIDO"})
      dmTipoMov()->TTMV->FieldByName(QLatin1String(f))->SetAsString(QStringLiteral("F0"));
    // The test is on "3.1", so the destination is given to 3.1.05 and not to 3.2.05, although both
    // are transfers.
    if (QString::fromLatin1(c.Codigo).startsWith(QStringLiteral("3.1")))  // a transfer has a destination
      dmTipoMov()->TitmTMV->FieldByName(QStringLiteral("EDICAOLOCALESTOQUEDESTINO"))->SetAsString(QStringLiteral("E"));
    TDataSet* series = dmTipoMov()->qSerieTmv;
    // The type gets one series, marked as the principal one. It is posted here so that the grid's
    // dataset is not still in insert when OK is clicked.
    series->Append();
    series->FieldByName(QStringLiteral("SERIE"))->SetAsString(QStringLiteral("1"));
    series->FieldByName(QStringLiteral("PRINCIPAL"))->SetAsInteger(1);
    series->Post();
    Dialogos->Answer(mrYes, QStringLiteral("Confirma"));
    fdTipoMov->btnOK->click();
    QCoreApplication::processEvents();
    // No answer may be left over: this shows that the confirmation was really asked, and keeps an
    // unused answer from reaching the next case.
    EXPECT_EQ(Dialogos->Pending(), 0);
    const QString cod = QString::fromLatin1(c.Codigo);
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM TTMV WHERE CODCOLIGADA = 1 AND CODTMV = :1"), {cod}).toString(),
              QStringLiteral("Tipo ") + cod);
    // The box that was ticked and locked on the form must also be stored: 1 for 2.1.05, 3.1.05 and
    // 3.2.05, and something else for 1.2.05.
    EXPECT_EQ(Valor(QStringLiteral("SELECT FATURAMANUTENCAO FROM TTMV WHERE CODCOLIGADA = 1 AND CODTMV = :1"), {cod})
                      .toInt() == 1,
              c.GeraNaInclusao);
    // The default was never typed: the purchase must store 2, the sale 1 and the transfer between
    // branches 3. For 3.1.05 a null column reads as 0.
    EXPECT_EQ(Valor(QStringLiteral("SELECT PAGOURECLAN FROM TTMV WHERE CODCOLIGADA = 1 AND CODTMV = :1"), {cod}).toInt(),
              c.PagaRecebe);
    if (fdTipoMov)
      fdTipoMov->Close();
    // The old form has to be destroyed before the next case clicks Novo, or fdTipoMov could still
    // point to it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // opened again from the list, each type shows its family's set-up
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    // The list's own dataset is positioned, as if the user had picked the row, and Editar then
    // opens that type.
    ASSERT_TRUE(fvTipoMov->GetDataSet()->Locate(QStringLiteral("CODTMV"), QLatin1String(c.Codigo)));
    fvTipoMov->btnEditar->click();
    QCoreApplication::processEvents();
    ASSERT_NE(fdTipoMov, nullptr);
    EXPECT_EQ(fdTipoMov->cCODTMV->text(), QLatin1String(c.Codigo));
    confere(c);
    fdTipoMov->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A TEST_P runs only when instantiated, so a new fixture in this style needs its own line like
// this one.
QX_INSTANTIATE_DB_TEST(TipoMovConfiguraUsuario);

}  // namespace
