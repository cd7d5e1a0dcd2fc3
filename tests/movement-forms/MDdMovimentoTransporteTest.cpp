// The transport, transport document and import/export pages of the header form, driven as
// a user does from the sales list: the pages shown by the type and the nature, cargo
// components typed and associated from the vehicle registry, covered invoices typed and
// picked, export relations and the export registration; the tables read after Salvar.
#include "MovimentoMenuFixture.h"
#include "LookupTyping.h"
#include "MDdAssociaVeiculos.h"
#include "MDdCTRC.h"
#include "MDdMovimento.h"
#include "MDdMovimentoCarga.h"
#include "MDdMovimentoNFeServico.h"
#include "MDdMovimentoObservacoes.h"
#include "MDdMovimentoRateios.h"
#include "MDdNFTerceiros.h"
#include "EdicaoAnexos.h"
#include "MDdMovimentoTransporte.h"
#include "MDdRegistroExportacao.h"
#include "MDdRelacionaMovExportacao.h"
#include "MDdSelCTRC.h"
#include "MDParametros.h"
#include "MDmMovimento.h"
#include "PEuParam.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSViewTools.h"
#include "RowsText.h"
#include "DlgGFiltros.h"
#include "db/TClientDataSet.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTabWidget>

namespace {

// Fixture that seeds one sale, movement 10 of type 2.2.01, with an import, an export and a
// domestic nature, and opens it in the header form. A test first writes the settings it needs,
// through Tipo for the type's tables or Exec for other rows, then calls Edita, works the pages
// with Pagina, Escolhe, Marca and the typing helpers, stores with Salva, compares the tables
// through Linhas and ends a round with Fecha. Settings must be in place before Edita, because the
// pages under test are shaped by them as the form opens.
class Transporte : public MovimentoMenu {
protected:
  void SetUp() override
  {
    // The base set-up has to run first: the statements below update rows and rely on tables that
    // it provides.
    MovimentoMenu::SetUp();
    // The rights are given by an UPDATE, so they reach only types that have a row by now. A test
    // that adds a type of its own, such as 3.2.01, must insert its rights too. C001 is the party
    // the sender test types later.
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Marmoraria Sul', 'Marmoraria Sul', 1, 1)",
         })
      Exec(QString::fromUtf8(sql));
    // natures of import, export and a domestic sale
    for (const auto& [id, codigo] : {std::pair{1, "3.101"}, std::pair{2, "7.101"}, std::pair{3, "5.101"}})
      ExecV(QStringLiteral("INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, NOME, ID_EXERCICIO, TIPOMOVIMENTO, "
                           "ORIGEMDESTINO) VALUES (1, :1, :2, 'Natureza', 1, 'S', 'S')"),
            {id, QString::fromLatin1(codigo)});
    // The arguments are the movement's id, type, branch, number and value. Id 10 is the one Edita
    // looks for, and most queries after a save filter on it.
    Movimento(10, "2.2.01", 1, "000010", 100);
    NoPatio(10);
  }

  // Runs a statement that changes a movement type and then drops the module's caches. The order
  // matters: caches dropped before the write could be filled again with the old settings.
  void Tipo(const QString& Sql)
  {
    Exec(Sql);
    LimpaCachesDoModulo();
  }

  // Opens the sales list, places it on movement 10 and clicks its edit button. The result is null
  // when the list does not open or does not hold the movement, so callers assert it before use.
  TfdMDMovimento* Edita()
  {
    // Cleared here as well as in Tipo, since tests also change rows through plain Exec just before
    // opening the form.
    LimpaCachesDoModulo();
    FVisao = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    TfvMovimento* v = FVisao;
    if (!v || !v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}))
      return nullptr;
    return Clica<TfdMDMovimento>(v, "btnEditar");
  }

  // Closes the form before the list it was opened from, then lets both be destroyed, so a loop can
  // open a new pair for its next case.
  void Fecha(TfdMDMovimento* F)
  {
    F->Close();
    if (FVisao)
      FVisao->Close();
    // Set to null so that a further call does not close a list that is already gone.
    FVisao = nullptr;
    QCoreApplication::processEvents();
    // Qt does not deliver deferred deletions from processEvents when no event loop is running, so
    // they are sent explicitly; without this, closed forms could linger into the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A page that was never put into the tab control gives index -1, for which Qt answers false, so
  // a page left out and a page hidden read the same here.
  static bool Aba(TfdMDMovimento* F, QWidget* Pagina)
  {
    return F->PageCtrl->isTabVisible(F->PageCtrl->indexOf(Pagina));
  }

  // Brings a page to the front. Qt reports a widget as visible only when its ancestors are shown
  // too, so a test calls this before it checks isVisible on the page's controls; controls made at
  // the first show also come into being through it.
  static void Pagina(TfdMDMovimento* F, QWidget* P)
  {
    F->PageCtrl->setCurrentWidget(P);
    QCoreApplication::processEvents();
  }

  // Clicks Salvar and lets the queued events run. The form stays open afterwards, so a test reads
  // the tables and then still has to call Fecha.
  static void Salva(TfdMDMovimento* F)
  {
    QTest::mouseClick(F->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // The rows of a grid whose first column shows the texts clicked, the later ones with
  // Ctrl, as a user picks several.
  static void Marca(TQXSDBGrid* G, const QStringList& Textos, int Coluna = 0)
  {
    QApplication::setActiveWindow(G->window());
    // The first click carries no modifier and so replaces whatever was selected before; the later
    // ones hold Ctrl and add to it.
    bool primeira = true;
    for (const QString& t : Textos) {
      int r = 0;
      // Stops at the row count when no row shows the text, which the assertion below turns into a
      // failure. Being in a helper, that assertion ends the helper and not the test that called
      // it.
      while (r < G->model()->rowCount() && G->model()->index(r, Coluna).data().toString() != t)
        ++r;
      ASSERT_LT(r, G->model()->rowCount()) << t.toStdString();
      // The text is looked for in Coluna, but the click lands on the first column of the row
      // found. Scrolling comes before visualRect, as a row out of view has no clickable place in
      // the viewport.
      const QModelIndex i = G->model()->index(r, 0);
      G->scrollTo(i);
      QTest::mouseClick(G->viewport(), Qt::LeftButton, primeira ? Qt::NoModifier : Qt::ControlModifier,
                        G->visualRect(i).center());
      primeira = false;
    }
    QCoreApplication::processEvents();
  }

  // Returns the rows as one text, fields parted by commas and rows by semicolons, with a null as
  // an empty field. Decimals are written with a comma too, so "27500,5,41000" holds two fields,
  // 27500,5 and 41000.
  QString Linhas(const char* Sql) { return qxtest::RowsText(Db, QString::fromLatin1(Sql)); }

  // A radio button clicked on its indicator, where a click takes.
  static void Escolhe(TQXSDBRadioGroup* G, int Botao)
  {
    QAbstractButton* b = G->Button(Botao);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
    QCoreApplication::processEvents();
  }

  // The list the current form was opened from, set by Edita or directly by the transfer tests, and
  // closed and reset by Fecha.
  TfvMovimento* FVisao = nullptr;
};

TEST_P(Transporte, PagesFollowTheTypeAndTheNature)
{
  const struct {
    // Placa goes to EDITADADOSPLACA and brings the transport page, Ctrc goes to USARCTRC and
    // brings the transport document page. The nature alone decides the third page: 1 is 3.101 and
    // reads as import, 2 is 7.101 and reads as export, 3 is 5.101 and shows none.
    int Placa;
    int Ctrc;
    int IdNat;  // 0: none
    bool Transporte;
    bool CTRC;
    const char* ImpExp;  // caption, or nullptr when hidden
  } casos[] = {
      {0, 0, 0, false, false, nullptr},
      {1, 0, 3, true, false, nullptr},
      {0, 1, 1, false, true, "Importação"},
      {1, 1, 2, true, true, "Exportação"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Placa << "/" << c.Ctrc << "/" << c.IdNat);
    Tipo(
        QStringLiteral("UPDATE TTMV SET EDITADADOSPLACA = %1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'").arg(c.Placa));
    Tipo(QStringLiteral("UPDATE TITMTMV SET USARCTRC = %1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'").arg(c.Ctrc));
    // The nature belongs to the movement and not to its type, so this goes through Exec. A zero in
    // the case becomes NULL, as no nature has that id.
    Exec(QStringLiteral("UPDATE TMOV SET IDNAT = %1 WHERE IDMOV = 10")
             .arg(c.IdNat ? QString::number(c.IdNat) : QStringLiteral("NULL")));
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    TMovTransporte* t = f->Transporte;
    EXPECT_EQ(Aba(f, t->tsTransporte), c.Transporte);
    EXPECT_EQ(Aba(f, t->tsCTRC), c.CTRC);
    EXPECT_EQ(Aba(f, t->tsImpExp), c.ImpExp != nullptr);
    // the transport document's sub-pages are made when its tab goes in, or when asked for,
    // the tab staying out
    EXPECT_EQ(t->pcCTRC != nullptr, c.CTRC);
    // Asking for the sub-pages must create them without letting the tab in. It also lets the order
    // and caption checks below run for every case, whether or not the type shows the page.
    if (!c.CTRC) {
      t->CriaAbasCTRC();
      ASSERT_TRUE(t->pcCTRC);
      EXPECT_FALSE(Aba(f, t->tsCTRC));
    }
    ASSERT_EQ(t->pcCTRC->count(), 2);
    EXPECT_EQ(t->pcCTRC->widget(0), t->tsDadosTransporte);
    EXPECT_EQ(t->pcCTRC->tabText(0), QStringLiteral("Dados do Transporte"));
    EXPECT_EQ(t->pcCTRC->widget(1), t->tsCTRCSaida);
    EXPECT_EQ(t->pcCTRC->tabText(1), QStringLiteral("CTRC Saída"));
    // once its tab is in, as the type shows its sub-pages
    if (c.CTRC) {
      Pagina(f, t->tsCTRC);
      EXPECT_TRUE(t->pcCTRC->isVisible());
      // With both sub-pages shown, the transport data one is in front until the user picks the
      // other.
      EXPECT_EQ(t->pcCTRC->currentWidget(), t->tsDadosTransporte);
      EXPECT_TRUE(t->pcCTRC->isTabVisible(0));
      EXPECT_TRUE(t->pcCTRC->isTabVisible(1));
      t->pcCTRC->setCurrentWidget(t->tsCTRCSaida);
      EXPECT_TRUE(t->grdCTRC->isVisible());
    }
    // the lists of the parts the type shows title their columns as the grids made with the form;
    // the cargo components' once their page is shown
    if (c.Placa)
      Pagina(f, t->tsTransporte);
    const QColor titulos = f->grdItens->horizontalHeader()->palette().color(QPalette::ButtonText);
    // A grid whose part the type hides is skipped before its pointer is used, since it may not
    // have been made.
    for (const auto& [grade, mostra] :
         {std::pair{t->grdComponenteCarga, c.Placa != 0}, std::pair{t->grdCTRC, c.Ctrc == 1}})
      if (mostra) {
        ASSERT_TRUE(grade);
        EXPECT_EQ(grade->horizontalHeader()->palette().color(QPalette::ButtonText), titulos)
            << grade->objectName().toStdString();
      }
    if (c.Placa) {
      Pagina(f, t->tsTransporte);
      t->pcTransporte->setCurrentWidget(t->tsTransportadora);
      EXPECT_TRUE(t->grdComponenteCarga->isVisible());
      EXPECT_TRUE(t->fComponenteCarga->isVisible());
    }
    if (c.ImpExp) {
      // The expected caption also tells which half of the shared page must be in front: the export
      // group and its two buttons, or the import group.
      const bool exporta = qstrcmp(c.ImpExp, "Exportação") == 0;
      EXPECT_EQ(f->PageCtrl->tabText(f->PageCtrl->indexOf(t->tsImpExp)), QString::fromUtf8(c.ImpExp));
      Pagina(f, t->tsImpExp);
      EXPECT_EQ(t->gbExportacao->isVisible(), exporta);
      EXPECT_EQ(t->gbImportacao->isVisible(), !exporta);
      EXPECT_EQ(t->btnRelacionaMovExportacao->isVisible(), exporta);
      EXPECT_EQ(t->btnRegistroExportacao->isVisible(), exporta);
    }
    Fecha(f);
  }
}

// The pages a type shows each stand at one place of the form's tab order, with its caption,
// whichever others it shows: the third-party invoices, attachments, apportionment, norms,
// transport, transport document, export, copy by reference and service invoice pages among
// the tabs of every type.
TEST_P(Transporte, PagesTheTypeShowsKeepTheirPlaceInTheTabOrder)
{
  // Reason 1 has CONSISTEQTDEITENS at 1, which the copy by reference page needs besides USARCOPIA;
  // with a reason that has 0 there the page stays out.
  Exec(
      QString::fromUtf8("INSERT INTO TMOTIVOREFMOV (CODCOLIGADA, IDMOTIVOREF, DESCRICAO, CONSISTEQTDEITENS) VALUES "
                        "(1, 1, 'Devolução', 1)"));
  const auto integracoes = IntegracoesColigada;
  // IntegracoesColigada is shared by the whole program, so the guard puts the old function back
  // however the test ends, including the early return of a failed assertion.
  const auto volta = qScopeGuard([integracoes] { IntegracoesColigada = integracoes; });
  // The company number is ignored: for the length of this test any company reads as integrated in
  // this way.
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxTabro = true;
    return i;
  };
  const struct {
    // One switch may feed several columns. Historico sets TIPOHISTORICO and GERAESCRITURACAO
    // together, and Outros sets ZPERMITEANEXO, USARRATCCU and REGISTRARNFTERCEIROS, so those three
    // pages come and go as one.
    int Historico;  // TIPOHISTORICO and GERAESCRITURACAO: the norms
    int Placa;
    int Ctrc;
    int Copia;
    int Nfe;
    int IdNat;  // 0: none
    int Outros;  // third-party invoices, attachments and the cost-centre apportionment
    // The visible captions from left to right, joined by a bar. In the second case Placa, Ctrc,
    // Nfe and Outros are 0, so the transport, transport document, service invoice, third-party,
    // attachment and apportionment captions are absent, while nature 1 gives "Importação" just
    // before the copy page.
    const char* Abas;
  } casos[] = {
      {1, 1, 1, 1, 3, 2, 1,
       "Identificação|Cabeçalho|Integrações|Observações|NF Terceiros|Anexos|Rateios|Normas Referenciadas|Campos "
       "Complementares|Revisões|NF-e Blocos|Transporte|CTRC|Exportação|Cópia por Referência|NF-e Serviço"},
      {1, 0, 0, 1, 0, 1, 0,
       "Identificação|Cabeçalho|Integrações|Observações|Normas Referenciadas|Campos Complementares|Revisões|NF-e "
       "Blocos|Importação|Cópia por Referência"},
      {0, 1, 2, 0, 3, 0, 1,
       "Identificação|Integrações|Observações|NF Terceiros|Anexos|Rateios|Campos Complementares|Revisões|NF-e "
       "Blocos|Transporte|CTRC|NF-e Serviço"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Historico << c.Placa << c.Ctrc << c.Copia << c.Nfe << c.IdNat << c.Outros);
    Tipo(QStringLiteral("UPDATE TTMV SET EDITADADOSPLACA = %1, TIPOHISTORICO = %2, ZPERMITEANEXO = %3 WHERE "
                        "CODCOLIGADA = 1 AND CODTMV = '2.2.01'")
             .arg(c.Placa)
             .arg(c.Historico)
             .arg(c.Outros));
    Tipo(QStringLiteral("UPDATE TITMTMV SET USARCTRC = %1, GERAESCRITURACAO = %2, USARRATCCU = %3 WHERE CODCOLIGADA "
                        "= 1 AND CODTMV = '2.2.01'")
             .arg(c.Ctrc)
             .arg(c.Historico)
             .arg(c.Outros));
    Tipo(QStringLiteral("UPDATE TTMVEXT SET USARCOPIA = %1, IDMOTIVOREF = 1, NFE = %2, REGISTRARNFTERCEIROS = %3 "
                        "WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'")
             .arg(c.Copia)
             .arg(c.Nfe)
             .arg(c.Outros));
    Exec(QStringLiteral("UPDATE TMOV SET IDNAT = %1 WHERE IDMOV = 10")
             .arg(c.IdNat ? QString::number(c.IdNat) : QStringLiteral("NULL")));
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    // The two lists are filled in step, so the page at an index is the one that bears the caption
    // at that index.
    QStringList abas;
    QList<QWidget*> paginas;
    // Hidden tabs still count as tabs, hence the test on each index rather than on the count
    // alone.
    for (int i = 0; i < f->PageCtrl->count(); ++i)
      if (f->PageCtrl->isTabVisible(i)) {
        abas << f->PageCtrl->tabText(i);
        paginas << f->PageCtrl->widget(i);
      }
    EXPECT_EQ(abas.join(u'|'), QString::fromUtf8(c.Abas));
    // each caption is its own page's
    TMovTransporte* t = f->Transporte;
    // Import and export name the same page, which changes its caption with the nature. For the
    // apportionment the widget that PageCtrl holds is two parents above tsRateios, so that
    // ancestor is compared.
    for (const auto& [titulo, pagina] :
         {std::pair{"NF Terceiros", f->NFTerceiros->tsNFTerceiros}, std::pair{"Anexos", f->Anexos->tsAnexos},
          std::pair{"Rateios", f->Rateios->tsRateios->parentWidget()->parentWidget()},
          std::pair{"Normas Referenciadas", f->Observacoes->tsNormas}, std::pair{"CTRC", t->tsCTRC},
          std::pair{"Exportação", t->tsImpExp}, std::pair{"Importação", t->tsImpExp},
          std::pair{"Cópia por Referência", t->tsCopiaReferencia},
          std::pair{"NF-e Serviço", t->NFeServico->tsNFeServico}}) {
      // A caption missing from this case gives -1 and is passed over; the joined text above has
      // already settled which captions must be there.
      if (const qsizetype i = abas.indexOf(QString::fromUtf8(titulo)); i >= 0) {
        EXPECT_EQ(paginas.at(i), pagina) << titulo;
      }
    }
    Fecha(f);
  }
}

// Follows cargo components from two sources, the typing dialog and the vehicle registry, into one
// list, and checks that the table stays empty until Salvar.
TEST_P(Transporte, CargoComponentsTypedAndAssociatedAreStored)
{
  Tipo(QStringLiteral("UPDATE TTMV SET EDITADADOSPLACA = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  // Three vehicles are registered, but the third is never picked, so its absence from the table
  // shows that only the chosen ones are taken.
  Exec(
      QStringLiteral("INSERT INTO TVEICULOS (CODCOLIGADA, IDVEICULO, UF, PLACA, MARCA, MODELO, ANOFAB, ANOMOD) "
                     "VALUES (1, 1, 'ES', 'MRM1A23', 'Volvo', 'FH', 2020, 2021), (1, 2, 'MG', 'PDR4B56', 'Scania', "
                     "'R450', 2019, 2019), (1, 3, 'ES', 'BLC7C89', 'Iveco', 'Hi-Way', 2018, 2018)"));
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovTransporte* t = f->Transporte;
  Pagina(f, t->tsTransporte);
  t->pcTransporte->setCurrentWidget(t->tsTransportadora);
  ASSERT_TRUE(t->gbComponenteCarga->isVisible());
  // one typed in "Componentes de Carga"
  When<TfdMovimentoCarga>([&](TfdMovimentoCarga* D) {
    EXPECT_EQ(D->windowTitle(), QStringLiteral("Componentes de Carga"));
    Digita(D->cPLACA, QStringLiteral("MRM1A23"));
    TypeIntoSearch(D->cCODETDPLACA, QStringLiteral("ES"));
    Digita(D->cPESOLIQUIDO, QStringLiteral("27500,5"));
    Digita(D->cPESOBRUTO, QStringLiteral("41000"));
    Digita(D->cNUMEROCARGA, QStringLiteral("3"));
    // A reply is queued before the action that raises its message. The text is the one expected,
    // and Pending at the end tells whether some reply was never asked for.
    Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    D->btnOK->click();
  });
  t->fComponenteCarga->ButtonNew->Button()->click();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // vehicles picked: none is refused, the one already a component is not added twice
  When<TfdAssociaVeiculos>([&](TfdAssociaVeiculos* D) {
    // The registry lists all three vehicles, including the one already typed as a component.
    EXPECT_EQ(D->grdVeiculos->model()->rowCount(), 3);
    // Confirming with nothing marked must show the notice and leave the dialog open, so the
    // marking below happens in the same dialog.
    Base->Answer(mrOk, QStringLiteral("Nenhum veículo foi selecionado!"));
    QTest::mouseClick(D->btnOk, Qt::LeftButton);
    ASSERT_TRUE(D->isVisible());
    Marca(D->grdVeiculos, {QStringLiteral("MRM1A23"), QStringLiteral("PDR4B56")});
    QTest::mouseClick(D->btnOk, Qt::LeftButton);
  });
  QTest::mouseClick(t->btnAssociaComponentes, Qt::LeftButton);
  QCoreApplication::processEvents();
  // One row was typed and two vehicles were marked, yet the list holds two: MRM1A23 was already
  // there and only PDR4B56 is added.
  EXPECT_EQ(t->grdComponenteCarga->model()->rowCount(), 2);
  // The components live in the form's own data until the save, so the table is still empty here.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TCOMPONENTECARGA"), QStringLiteral("0"));
  Salva(f);
  // The typed component keeps its weights and load number. The associated one takes just the state
  // and plate from the registry, which leaves three empty fields at the end of its row.
  EXPECT_EQ(Linhas("SELECT IDMOV, CODETDPLACA, PLACA, PESOLIQUIDO, PESOBRUTO, NUMEROCARGA FROM TCOMPONENTECARGA "
                   "ORDER BY PLACA"),
            QStringLiteral("10,ES,MRM1A23,27500,5,41000,3;10,MG,PDR4B56,,,"));
  EXPECT_EQ(Base->Pending(), 0);
}

// Covers both ways of filling the covered invoices, typed by hand and picked from stored
// movements, with the lists and buttons that go with them, and then the rows written.
TEST_P(Transporte, CoveredInvoicesTypedAndPickedAreStored)
{
  Tipo(QStringLiteral("UPDATE TITMTMV SET USARCTRC = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  // The recipient kind 'D' is stored beforehand because the typing dialog is expected to show its
  // recipient box for it. In SQL the doubled quote stands for one, so the filter's value is X'Y,
  // which would break a statement built without escaping.
  for (const char* sql : {
           "INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO) VALUES (1, 'NFE', 'Nota Fiscal Eletrônica')",
           "INSERT INTO GMUNICIPIO (CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO) VALUES ('05309', 'ES', 'Vitória'), "
           "('01234', 'MG', 'Belo Horizonte')",
           "INSERT INTO TMOVTRANSP (CODCOLIGADA, IDMOV, TIPODESTINATARIO) VALUES (1, 10, 'D')",
           // the user's stored filter: a value with a quote
           "INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES "
           "(1, 81, 'X', 'TMOV', 'Série', 'mestre', 'W32')",
           "INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, OPERADORLOGICO) VALUES "
           "(1, 81, 1, 1, 'SERIE', '<>', 'X''Y', 'E')",
       })
    Exec(QString::fromUtf8(sql));
  // exit and transfer movements, an entry, and one covered by another transport document
  Movimento(20, "2.2.01", 1, "000020", 200);
  Movimento(21, "3.1.01", 1, "000021", 300);
  Movimento(22, "1.2.01", 1, "000022", 400);
  Movimento(23, "2.2.01", 1, "000023", 500);
  Movimento(24, "2.2.01", 1, "000024", 50);
  // Document 24 covers 23, so 23 may not be covered again, while 24 itself stays on offer.
  Exec(QStringLiteral("INSERT INTO TCTRC (CODCOLIGADA, IDMOV, NUMEROSEQNOTA, IDMOVCOBERTO) VALUES (1, 24, 1, 23)"));
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovTransporte* t = f->Transporte;
  ASSERT_TRUE(Aba(f, t->tsCTRC));
  Pagina(f, t->tsCTRC);
  // With no covered invoice in the list, association is on; it is on after a typed row too, and
  // goes off when the list stands on a picked one.
  EXPECT_TRUE(t->btnAssociaNotas->isEnabled());

  // typed by hand with its recipient: a changed state clears the municipality, the list
  // offers the state's municipalities only
  When<TfdCTRC>([&](TfdCTRC* D) {
    EXPECT_EQ(D->windowTitle(), QStringLiteral("Notas Fiscais de Entrada"));
    ASSERT_TRUE(D->gbDestinatario->isVisible());
    Digita(D->cNUMERODOC, QStringLiteral("4521"));
    TypeIntoSearch(D->cCODTDO, QStringLiteral("NFE"));
    Digita(D->cSERIEDOC, QStringLiteral("1"));
    Digita(D->cDATAEMISSAO, QStringLiteral("05/06/2024"));
    Digita(D->cVALORTOTAL, QStringLiteral("1500,5"));
    Digita(D->cNOME, QStringLiteral("Marmoraria Centro"));
    TypeIntoSearch(D->cUF, QStringLiteral("ES"));
    // The field is read straight from the TCTRC data, so the checks see the stored code and not
    // the name the search control displays.
    TField* municipio =
        dmMovimentoI->DataSetPorNome(QStringLiteral("TCTRC"))->FieldByName(QStringLiteral("CODMUNICIPIO"));
    // Three steps on one field: "Vit" sets 05309, typing ES again changes nothing and keeps it,
    // and MG differs from ES and empties it.
    TypeIntoSearch(D->cCODMUNICIPIO, QStringLiteral("Vit"));
    TypeIntoSearch(D->cUF, QStringLiteral("ES"));
    EXPECT_EQ(municipio->AsString(), QStringLiteral("05309"));
    TypeIntoSearch(D->cUF, QStringLiteral("MG"));
    EXPECT_TRUE(municipio->IsNull());
    // the other state's municipality is not offered
    Base->Answer(mrOk, QStringLiteral("Registro não existe."));
    TypeIntoSearch(D->cCODMUNICIPIO, QStringLiteral("Vit"));
    EXPECT_TRUE(municipio->IsNull());
    TypeIntoSearch(D->cCODMUNICIPIO, QStringLiteral("Belo"));
    Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
    D->btnOK->click();
  });
  t->fCTRC->ButtonNew->Button()->click();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(t->btnAssociaNotas->isEnabled());

  // picked: the filter with a quote and no entry or covered movement offered
  When<TfdSelCTRC>([&](TfdSelCTRC* D) {
    // Armed inside the outer step, since the filter dialog opens on top of the selection dialog
    // while that one is still running.
    When<TDlgGFiltros>([](TDlgGFiltros* G) {
      ASSERT_TRUE(G->SelectFilter(QStringLiteral("Série")));
      G->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    QTest::mouseClick(D->btnFiltrar, Qt::LeftButton);
    ASSERT_TRUE(D->qMovs->Active());
    QStringList oferecidos;
    // Walks the query to its end to collect the numbers. They are sorted afterwards, so the order
    // in which the list offers them is not part of the check.
    for (D->qMovs->First(); !D->qMovs->Eof(); D->qMovs->Next())
      oferecidos << D->qMovs->FieldByName(QStringLiteral("NUMEROMOV"))->AsString();
    oferecidos.sort();
    // Of the movements seeded, 22 is missing as an entry and 23 as already covered; the sale being
    // edited is itself on offer.
    EXPECT_EQ(oferecidos.join(u' '), QStringLiteral("000010 000020 000021 000024"));
    // The movement number stands in the fourth column of this grid, hence the column index 3.
    Marca(D->grdMovs, {QStringLiteral("000020"), QStringLiteral("000021")}, 3);
    QTest::mouseClick(D->btnAdicionar, Qt::LeftButton);
  });
  QTest::mouseClick(t->btnAssociaNotas, Qt::LeftButton);
  QCoreApplication::processEvents();
  // One typed invoice plus two picked ones make three rows, with the list left on a picked row.
  EXPECT_EQ(t->grdCTRC->model()->rowCount(), 3);
  // on a picked row association is off and the panel's New and Edit are on
  EXPECT_FALSE(t->btnAssociaNotas->isEnabled());
  EXPECT_TRUE(t->fCTRC->ButtonNew->Button()->isEnabled());
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TCTRC WHERE IDMOV = 10"), QStringLiteral("0"));
  Salva(f);
  // Sequence 1 is the typed invoice, whose value 1500,5 reads as one field and whose municipality
  // is the one chosen last. Sequences 2 and 3 hold little more than the id of the movement they
  // cover, 20 and 21.
  EXPECT_EQ(Linhas("SELECT NUMEROSEQNOTA, NUMERODOC, CODTDO, SERIEDOC, DATAEMISSAO, VALORTOTAL, IDMOVCOBERTO, NOME, "
                   "UF, CODMUNICIPIO FROM TCTRC WHERE IDMOV = 10 ORDER BY NUMEROSEQNOTA"),
            QStringLiteral("1,4521,NFE,1,05/06/2024,1500,5,,Marmoraria Centro,MG,01234;2,,,,,,20,,,;3,,,,,,21,,,"));
  EXPECT_EQ(Base->Pending(), 0);
}

// Checks the state and municipality pairs of pickup and delivery with the same steps, so the two
// pairs must behave alike and each change only its own field.
TEST_P(Transporte, PickupAndDeliveryMunicipalitiesFollowTheirStates)
{
  Tipo(QStringLiteral("UPDATE TITMTMV SET USARCTRC = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  // Both pairs start as Vitória in ES, so that retyping ES has a value to keep and MG has one to
  // clear.
  for (const char* sql : {
           "INSERT INTO GMUNICIPIO (CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO) VALUES ('05309', 'ES', 'Vitória'), "
           "('01234', 'MG', 'Belo Horizonte')",
           "INSERT INTO TMOVTRANSP (CODCOLIGADA, IDMOV, CODETDCOLETA, CODMUNICIPIOCOLETA, CODETDENTREGA, "
           "CODMUNICIPIOENTREGA) VALUES (1, 10, 'ES', '05309', 'ES', '05309')",
       })
    Exec(QString::fromUtf8(sql));
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovTransporte* t = f->Transporte;
  Pagina(f, t->tsCTRC);
  ASSERT_EQ(t->pcCTRC->currentWidget(), t->tsDadosTransporte);
  TDataSet* tr = dmMovimentoI->DataSetPorNome(QStringLiteral("TMovTransp"));
  // the same state keeps the municipality, another clears it and offers its own
  const struct {
    TQXSLookupSearchKey* Estado;
    TQXSLookupSearchKey* Municipio;
    const char* Campo;
  } casos[] = {{t->cCODETDCOLETA, t->cCODMUNICIPIOCOLETA, "CODMUNICIPIOCOLETA"},
               {t->cCODETDENTREGA, t->cCODMUNICIPIOENTREGA, "CODMUNICIPIOENTREGA"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Campo);
    TField* municipio = tr->FieldByName(QString::fromLatin1(c.Campo));
    TypeIntoSearch(c.Estado, QStringLiteral("ES"));
    EXPECT_EQ(municipio->AsString(), QStringLiteral("05309"));
    TypeIntoSearch(c.Estado, QStringLiteral("MG"));
    EXPECT_TRUE(municipio->IsNull());
    // One reply is queued for two searches: "Vit" is refused under MG, while "Belo" must be
    // accepted without a message.
    Base->Answer(mrOk, QStringLiteral("Registro não existe."));
    TypeIntoSearch(c.Municipio, QStringLiteral("Vit"));
    TypeIntoSearch(c.Municipio, QStringLiteral("Belo"));
  }
  Salva(f);
  EXPECT_EQ(Linhas("SELECT CODETDCOLETA, CODMUNICIPIOCOLETA, CODETDENTREGA, CODMUNICIPIOENTREGA FROM TMOVTRANSP"),
            QStringLiteral("MG,01234,MG,01234"));
  EXPECT_EQ(Base->Pending(), 0);
}

// Opens one transfer under both billing settings and checks which origin and destination fields
// are shown and which can be edited.
TEST_P(Transporte, TransferOriginAndDestinationFollowBillingAndTransferKind)
{
  // The type 3.2.01 is new to the data, so it gets a row in each of the three tables that hold a
  // type's settings.
  for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"})
    Exec(QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, '3.2.01')").arg(QLatin1String(t)));
  // The user's rights come with the type, as the grant in SetUp ran before this type existed. One
  // department is registered in each branch, so the destination's list depends on the branch it is
  // bound to.
  for (const char* sql : {
           "UPDATE TTMV SET NOME = 'Transferência de Faturamento', TIPOTRANSFFAT = 2 WHERE CODTMV = '3.2.01'",
           "INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, CONSULTAR, INCLUIR, ALTERAR, EXCLUIR) VALUES (1, "
           "'3.2.01', 'mestre', 1, 1, 1, 1)",
           "INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME) VALUES (1, 1, 'D1', 'Serraria'), (1, 2, "
           "'D2', 'Polimento')",
       })
    Exec(QString::fromUtf8(sql));
  Movimento(40, "3.2.01", 1, "000040", 0);
  Exec(QStringLiteral("UPDATE TMOV SET CODFILIALDESTINO = 2 WHERE IDMOV = 40"));
  // billing, transfer kind; origin cost centre and party; destination party; destination enabled
  const struct {
    int Fatura;
    bool CCustoOrigem;
    bool Partes;
    bool DestinoHabilitado;
  } casos[] = {{0, true, false, false}, {1, true, true, true}};
  // The transfer kind stays at 2 and only FATURA changes. At 0 the parties are hidden and the
  // destination is locked; at 1 the parties appear and the destination opens, while the origin
  // branch is locked both times.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Fatura);
    Tipo(QStringLiteral("UPDATE TTMV SET FATURA = %1 WHERE CODTMV = '3.2.01'").arg(c.Fatura));
    // Edita is tied to the sales list and movement 10, so the transfer list is opened here. It is
    // kept in FVisao for Fecha to close.
    FVisao = AbreVisao("mnuTransf", QStringLiteral("3.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(FVisao && FVisao->GetDataSet()->Locate(QStringLiteral("IDMOV"), 40, {}));
    auto* f = Clica<TfdMDMovimento>(FVisao, "btnEditar");
    ASSERT_TRUE(f);
    TMovTransporte* t = f->Transporte;
    Pagina(f, f->tsTransferencia->parentWidget()->parentWidget());
    EXPECT_FALSE(t->cCODFILIALORIGEM->isEnabled());
    EXPECT_EQ(t->cCODCCUSTOORIGEM->isVisible(), c.CCustoOrigem);
    EXPECT_EQ(t->cCODCFOORIGEM->isVisible(), c.Partes);
    EXPECT_EQ(t->cCODCFODESTINO->isVisible(), c.Partes);
    EXPECT_TRUE(t->cCODFILIALDESTINOTRF->isVisible());
    EXPECT_TRUE(f->cCODDEPTODESTINO->isVisible());
    EXPECT_EQ(t->cCODFILIALDESTINOTRF->isEnabled(), c.DestinoHabilitado);
    EXPECT_EQ(f->cCODDEPTODESTINO->isEnabled(), c.DestinoHabilitado);
    // the departments of the stored destination branch, the branch bound
    EXPECT_EQ(f->cCODDEPTODESTINO->FilterParams().value(QStringLiteral("FILIALDESTINO")).toInt(), 2);
    Fecha(f);
  }
  EXPECT_EQ(Base->Pending(), 0);
}

// The transfer's origin and destination cost centres follow the header's rule (the global
// mask at any level, or the type's reduced code at the last level only); the origin party
// takes the party code mask.
TEST_P(Transporte, TransferCostCentresAndOriginPartyTakeTheHeaderMasks)
{
  // Takes the current mask when it is built and puts it back when the test ends, so it must stand
  // above the line that changes the mask.
  struct TMascaraDeVolta {
    QString Antiga = ParametrosPecuno()->MascaraCliFor;
    ~TMascaraDeVolta() { ParametrosPecuno()->MascaraCliFor = Antiga; }
  } volta;
  ParametrosPecuno()->MascaraCliFor = QStringLiteral("L#####");
  for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"})
    Exec(QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, '3.2.01')").arg(QLatin1String(t)));
  // Centre 01 has 01.01 beneath it. Their reduced codes are 11 and 22.01, and 02 has 33, so a code
  // typed in the cases below can belong to one numbering only.
  for (const char* sql : {
           "UPDATE TTMV SET NOME = 'Transferência de Faturamento', TIPOTRANSFFAT = 2, FATURA = 1 WHERE CODTMV = "
           "'3.2.01'",
           "INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, CONSULTAR, INCLUIR, ALTERAR, EXCLUIR) VALUES (1, "
           "'3.2.01', 'mestre', 1, 1, 1, 1)",
           "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', 'Administração', '11'), "
           "(1, '01.01', 'Pátio', '22.01'), (1, '02', 'Vendas', '33')",
       })
    Exec(QString::fromUtf8(sql));
  Movimento(40, "3.2.01", 1, "000040", 0);
  const struct {
    // Without a reduced mask the plain code 02 is taken as typed. With ##.## the digits 2201
    // become 22.01 and store centre 01.01, while 11 and 33 fill only the first group of the mask
    // and store nothing.
    const char* Reduzido;
    const char *Origem, *OrigemGuardada, *Destino, *DestinoGuardado;
  } casos[] = {
      {nullptr, "02", "02", "02", "02"},  // any level of the global list
      {"##.##", "11", "", "2201", "01.01"},
      {"##.##", "2201", "01.01", "33", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Origem << "/" << c.Destino);
    // The mask is bound as a parameter so that the first case can write a real NULL, given as a
    // null of string type. As this does not pass through Tipo, the caches are cleared by hand
    // below.
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE TITMTMV SET USAMASCCCUSTOREDUZIDO = :1 WHERE CODTMV = '3.2.01'"),
                     {c.Reduzido ? QVariant(QString::fromLatin1(c.Reduzido))
                                 : QVariant(QMetaType(QMetaType::QString))});
    LimpaCachesDoModulo();
    FVisao = AbreVisao("mnuTransf", QStringLiteral("3.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(FVisao && FVisao->GetDataSet()->Locate(QStringLiteral("IDMOV"), 40, {}));
    auto* f = Clica<TfdMDMovimento>(FVisao, "btnEditar");
    ASSERT_TRUE(f);
    TMovTransporte* t = f->Transporte;
    Pagina(f, f->tsTransferencia->parentWidget()->parentWidget());
    ASSERT_TRUE(t->cCODCCUSTOORIGEM->isVisible());
    ASSERT_TRUE(t->cCODCCUSTODESTINO->isVisible());
    TDataSet* cab = dmMovimentoI->TMov();
    // What is typed is the reduced code, but what the header field receives is the full one, so
    // the two columns of the case are compared on different sides.
    TypeIntoSearch(t->cCODCCUSTOORIGEM, QString::fromLatin1(c.Origem));
    EXPECT_EQ(cab->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), QString::fromLatin1(c.OrigemGuardada));
    TypeIntoSearch(t->cCODCCUSTODESTINO, QString::fromLatin1(c.Destino));
    EXPECT_EQ(cab->FieldByName(QStringLiteral("CODCCUSTODESTINO"))->AsString(), QString::fromLatin1(c.DestinoGuardado));
    ASSERT_TRUE(t->cCODCFOORIGEM->isVisible());
    QApplication::setActiveWindow(f->window());
    t->cCODCFOORIGEM->Edit()->setFocus(Qt::MouseFocusReason);
    t->cCODCFOORIGEM->Edit()->selectAll();
    // The mask wants a letter and then digits: the c comes out as a capital and the quote is
    // refused, so four keys leave C12.
    QTest::keyClicks(t->cCODCFOORIGEM->Edit(), QStringLiteral("c'12"));
    EXPECT_EQ(t->cCODCFOORIGEM->Edit()->text(), QStringLiteral("C12"));
    // Escape drops the half-typed code before the form closes. The cost centres have changed the
    // header, so closing asks for a rollback; answering yes keeps a case from leaving anything for
    // the next.
    QTest::keyClick(t->cCODCFOORIGEM->Edit(), Qt::Key_Escape);
    Base->Answer(mrYes, SConfirmRollback);
    Fecha(f);
    EXPECT_EQ(Base->Pending(), 0);
  }
}

// Runs three combinations of the type's freight and weight settings and, for the one that leaves
// both controls open, also checks what Salvar stores.
TEST_P(Transporte, IdentificationFieldsFollowTheTypesFreightAndWeightRules)
{
  // freight kind (INFORMACIFFOB), gross weight (edit, summed), net weight (edit, summed)
  const struct {
    // Two settings shape each weight: the edit rule shows it, and the sum flag locks it. In the
    // second case the gross weight has 1 and 0 and can be typed, while the net weight has 1 and 1
    // and is shown but locked. Freight rule 1 lets the kind be changed and 2 only shows it.
    int CifFob, PesoBru, SomaBru, PesoLiq, SomaLiq;
    bool Pagina, Frete, FreteEditavel, Bruto, BrutoEditavel, Liquido, LiquidoEditavel;
  } casos[] = {
      {0, 0, 0, 0, 0, false, false, false, false, false, false, false},
      {1, 1, 0, 1, 1, true, true, true, true, true, true, false},
      {2, 0, 0, 2, 0, true, true, false, false, false, true, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.CifFob << "/" << c.PesoBru << c.SomaBru << "/" << c.PesoLiq << c.SomaLiq);
    Tipo(QStringLiteral("UPDATE TTMV SET INFORMACIFFOB = %1, EDICAOPESOBRU = %2, PESOBRUMOVEASOMA = %3, "
                        "EDICAOPESOLIQ = %4, PESOLIQMOVEASOMA = %5 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'")
             .arg(c.CifFob)
             .arg(c.PesoBru)
             .arg(c.SomaBru)
             .arg(c.PesoLiq)
             .arg(c.SomaLiq));
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    TMovTransporte* t = f->Transporte;
    ASSERT_EQ(Aba(f, t->tsTransporte), c.Pagina);
    // With everything at 0 the whole page is out, so there is nothing further to look at in the
    // first case.
    if (c.Pagina) {
      Pagina(f, t->tsTransporte);
      ASSERT_EQ(t->pcTransporte->currentWidget(), t->tsIdentTransporte);
      EXPECT_EQ(t->rgFRETECIFOUFOB->isVisible(), c.Frete);
      EXPECT_EQ(t->rgFRETECIFOUFOB->isEnabled(), c.FreteEditavel);
      EXPECT_EQ(t->cPESOBRUTO->isVisible(), c.Bruto);
      EXPECT_EQ(t->cPESOLIQUIDO->isVisible(), c.Liquido);
      // Whether a weight can be edited is asked only where it is shown.
      if (c.Bruto) {
        EXPECT_EQ(t->cPESOBRUTO->isEnabled(), c.BrutoEditavel);
      }
      if (c.Liquido) {
        EXPECT_EQ(t->cPESOLIQUIDO->isEnabled(), c.LiquidoEditavel);
      }
      // the volume values go with any volume field; freight calculation data needs its switch
      EXPECT_EQ(t->cVALORMERCADORIAS->isVisible(), c.Bruto || c.Liquido);
      EXPECT_EQ(t->cNUMERO->isVisible(), c.Bruto || c.Liquido);
      EXPECT_FALSE(t->gbCalculoFrete->isVisible());
      EXPECT_FALSE(t->gbComponenteCarga->isVisible());
    }
    if (c.FreteEditavel && c.BrutoEditavel) {
      // FOB clicked and the gross weight typed are stored by Salvar
      Escolhe(t->rgFRETECIFOUFOB, 1);
      CadastrosMenu::Digita(t->cPESOBRUTO, QStringLiteral("1250,5"));
      Salva(f);
      EXPECT_EQ(Linhas("SELECT FRETECIFOUFOB, PESOBRUTO FROM TMOV WHERE IDMOV = 10"), QStringLiteral("2,1250,5"));
    }
    Fecha(f);
  }
  EXPECT_EQ(Base->Pending(), 0);
}

// The identification and carrier controls are made with their sub-pages when "Transporte" is
// first shown: until then the page shows as their fields' rules would show their groups, and
// the search bar offers their header fields; once made, the sub-pages and the controls follow
// those rules and the search bar is the same. In the read-only display they are read-only.
TEST_P(Transporte, IdentificationMadeWhenFirstShownAsItsFieldsLeaveIt)
{
  const struct {
    // A leading bar sends the setting to TITMTMV: "|USACONTATO = 2" loses its bar and becomes an
    // update of that table, whereas "EDICAOTRANSP2 = 1" goes to TTMV as it stands.
    const char* Tipo;  // columns of TTMV, or of TITMTMV after '|'
    bool Identificacao, Transportadora;
    const char* Controle;
    const char* Busca;  // its field's entry in the search bar
  } casos[] = {
      {"INFORMACIFFOB = 1", true, false, "rgFRETECIFOUFOB", "Frete CIF ou FOB"},
      {"EDICAOTRANSP2 = 1", false, true, "cCODTRA2", "Transportadora 2"},
      {"|USACONTATO = 2", true, false, "cIDCONTATOCOBRANCA", "Contato de Cobrança"},
      {"EDITADADOSPLACA = 1", false, true, "cPLACA", "Placa"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    // The settings used by all the cases are put back to 0 first, so the one set next is the only
    // one of them that can bring the page in.
    Tipo(
        QStringLiteral("UPDATE TTMV SET INFORMACIFFOB = 0, EDICAOTRANSP2 = 0, EDITADADOSPLACA = 0 WHERE CODTMV = "
                       "'2.2.01'"));
    Tipo(QStringLiteral("UPDATE TITMTMV SET USACONTATO = 0 WHERE CODTMV = '2.2.01'"));
    const QString ajuste = QString::fromLatin1(c.Tipo);
    Tipo(ajuste.startsWith(u'|') ? QStringLiteral("UPDATE TITMTMV SET %1 WHERE CODTMV = '2.2.01'").arg(ajuste.mid(1))
                                 : QStringLiteral("UPDATE TTMV SET %1 WHERE CODTMV = '2.2.01'").arg(ajuste));
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    QCoreApplication::processEvents();
    TMovTransporte* t = f->Transporte;
    // The form is open but the page has not been shown, so its controls must not exist yet.
    ASSERT_FALSE(t->IdentificacaoCriada());
    // Kept as a function so that the state of the two sub-tabs is read when it is called, after
    // the controls are made.
    const auto abas = [t] {
      return std::pair{t->pcTransporte->isTabVisible(t->pcTransporte->indexOf(t->tsIdentTransporte)),
                       t->pcTransporte->isTabVisible(t->pcTransporte->indexOf(t->tsTransportadora))};
    };
    EXPECT_TRUE(Aba(f, t->tsTransporte));
    // The search entries are taken before the controls exist and compared as a whole afterwards.
    // The pattern looks for an entry that starts with the label and an equals sign, and there must
    // be exactly one.
    const QStringList antes = ItensDaBusca(f);
    EXPECT_EQ(antes.filter(QRegularExpression(QStringLiteral("^%1=").arg(QString::fromUtf8(c.Busca)))).size(), 1);
    Pagina(f, t->tsTransporte);
    ASSERT_TRUE(t->IdentificacaoCriada());
    EXPECT_EQ(ItensDaBusca(f), antes);
    EXPECT_EQ(abas(), std::pair(c.Identificacao, c.Transportadora));
    // The control is visible only if its own sub-page is in front, so the one the case expects is
    // chosen first.
    t->pcTransporte->setCurrentWidget(c.Identificacao ? t->tsIdentTransporte : t->tsTransportadora);
    QCoreApplication::processEvents();
    // Looked up by name, which works for any of the cases' controls now that the page has made
    // them.
    auto* w = t->tsTransporte->findChild<QWidget*>(QString::fromLatin1(c.Controle));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible() && w->isEnabled());
    // the other groups as their fields leave them
    for (QGroupBox* g : {t->gbCalculoFrete, t->gbVolume, t->gbCfoNatureza})
      EXPECT_FALSE(g->isVisible()) << g->objectName().toStdString();
    Fecha(f);
  }

  // read-only: made at the show, disabled with the rest of the form
  Tipo(QStringLiteral("UPDATE TTMV SET INFORMACIFFOB = 1, EDICAOPESOBRU = 1 WHERE CODTMV = '2.2.01'"));
  NaExibicao(10, [](TfdMDMovimento* F) {
    TMovTransporte* t = F->Transporte;
    EXPECT_FALSE(t->IdentificacaoCriada());
    Pagina(F, t->tsTransporte);
    ASSERT_TRUE(t->IdentificacaoCriada());
    // Shown as the type asks, but not editable: controls made late must still take on the
    // read-only state the form already has.
    EXPECT_TRUE(t->cPESOBRUTO->isVisible() && !t->cPESOBRUTO->isEnabled());
  });
}

// Clicks through the sender and recipient kinds, checks the field each one shows, and then follows
// the last choices into the table and back into a reopened form.
TEST_P(Transporte, SenderAndRecipientKindsShowTheirPartyAndAreStored)
{
  Tipo(QStringLiteral("UPDATE TITMTMV SET USARCTRC = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovTransporte* t = f->Transporte;
  Pagina(f, t->tsCTRC);
  ASSERT_EQ(t->pcCTRC->currentWidget(), t->tsDadosTransporte);
  // kind clicked: party shown, branch shown, or neither
  const struct {
    TQXSDBRadioGroup* Grupo;
    int Botao;
    TQXSLookupSearchKey* Cliente;
    TQXSLookupSearchKey* Filial;
    bool VeCliente, VeFilial;
  } casos[] = {
      {t->rgTIPOREMETENTE, 1, t->cREMETENTECODCFO, t->cREMETENTEFILIAL, false, true},
      {t->rgTIPOREMETENTE, 0, t->cREMETENTECODCFO, t->cREMETENTEFILIAL, true, false},
      {t->rgTIPODESTINATARIO, 1, t->cDESTINATARIOCODCFO, t->cDESTINATARIOFILIAL, false, true},
      {t->rgTIPODESTINATARIO, 0, t->cDESTINATARIOCODCFO, t->cDESTINATARIOFILIAL, true, false},
      {t->rgTIPODESTINATARIO, 2, t->cDESTINATARIOCODCFO, t->cDESTINATARIOFILIAL, false, false},
  };
  // The order of the cases counts: the last click in each group is what gets stored, button 0 for
  // the sender and button 2 for the recipient.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Grupo->objectName().toStdString() + " " + std::to_string(c.Botao));
    Escolhe(c.Grupo, c.Botao);
    QCoreApplication::processEvents();
    EXPECT_EQ(c.Cliente->isVisible(), c.VeCliente);
    EXPECT_EQ(c.Filial->isVisible(), c.VeFilial);
  }
  // The sender is left on the party kind, so its party field is on show and can be typed into.
  TypeIntoSearch(t->cREMETENTECODCFO, QStringLiteral("C001"));
  Escolhe(t->rgTIPOFRETEREDESPACHO, 1);
  Salva(f);
  // The kinds are stored as letters, C for the sender and D for the recipient. The party's
  // company, 1, is filled in along with C001, and the second freight button is stored as 2.
  EXPECT_EQ(Linhas("SELECT TIPOREMETENTE, REMETENTECODCOLCFO, REMETENTECODCFO, TIPODESTINATARIO, TIPOFRETEREDESPACHO "
                   "FROM TMOVTRANSP WHERE IDMOV = 10"),
            QStringLiteral("C,1,C001,D,2"));
  Fecha(f);
  // the stored kinds shape the page when it opens again
  f = Edita();
  ASSERT_TRUE(f);
  Pagina(f, f->Transporte->tsCTRC);
  EXPECT_TRUE(f->Transporte->cREMETENTECODCFO->isVisible());
  EXPECT_FALSE(f->Transporte->cREMETENTEFILIAL->isVisible());
  EXPECT_FALSE(f->Transporte->cDESTINATARIOCODCFO->isVisible());
  EXPECT_FALSE(f->Transporte->cDESTINATARIOFILIAL->isVisible());
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
}

// Checks the warnings given when a state registration is left, which depend on the state stored
// beside it.
TEST_P(Transporte, StateRegistrationCheckedOnLeavingIt)
{
  Tipo(QStringLiteral("UPDATE TITMTMV SET USARCTRC = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  // Only the pickup has a state, so the number 08201234 that passes for pickup meets the missing
  // state when typed for delivery.
  Exec(QStringLiteral("INSERT INTO TMOVTRANSP (CODCOLIGADA, IDMOV, CODETDCOLETA) VALUES (1, 10, 'ES')"));
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovTransporte* t = f->Transporte;
  Pagina(f, t->tsCTRC);
  // pickup with its state; delivery without one
  const struct {
    TQXSDBEdit* Edit;
    const char* Inscricao;
    const char* Aviso;  // nullptr: accepted
  } casos[] = {
      {t->cINSCRESTCOLETA, "08201234", nullptr},
      {t->cINSCRESTCOLETA, "ISENTO", nullptr},
      {t->cINSCRESTCOLETA, "08A01", "Inscrição Estadual inválida para ES!"},
      {t->cINSCRESTENTREGA, "08201234", "Ao preencher a inscrição estadual, você deve preencher o campo Estado."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Inscricao);
    // A reply is queued only where a warning is expected; the digits and the word ISENTO must pass
    // for ES without one.
    if (c.Aviso)
      Base->Answer(mrOk, QString::fromUtf8(c.Aviso));
    CadastrosMenu::Digita(c.Edit, QString::fromLatin1(c.Inscricao));
    QCoreApplication::processEvents();
    // Checked within the loop, so a warning must come as its own field is left and cannot be put
    // off until the save.
    EXPECT_EQ(Base->Pending(), 0);
  }
  Salva(f);
  // The warnings inform but do not undo the typing: 08A01 and the delivery number are both stored
  // as typed.
  EXPECT_EQ(Linhas("SELECT INSCRESTCOLETA, INSCRESTENTREGA FROM TMOVTRANSP WHERE IDMOV = 10"),
            QStringLiteral("08A01,08201234"));
  Fecha(f);
}

TEST_P(Transporte, ReceivedFreightBillKeepsItsInvoiceCountAndListsTheInvoicesLinkedToIt)
{
  // At 2 the type treats the movement as a freight bill that was received, which brings in the
  // bill data page and hides both invoice lists of the other settings.
  Tipo(QStringLiteral("UPDATE TITMTMV SET USARCTRC = 2 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  // two entry invoices linked to bill 10 by their processing; a stale count stored on the bill
  Movimento(20, "1.2.01", 1, "000020", 200);
  Movimento(21, "1.2.01", 1, "000021", 300);
  // The freight of the two linked invoices is 12.5 and 7.25, which gives the 19,75 apportioned
  // value expected after the save.
  for (const char* sql : {
           "UPDATE TMOV SET VALORFRETECTRC = 12.5 WHERE IDMOV = 20",
           "UPDATE TMOV SET VALORFRETECTRC = 7.25 WHERE IDMOV = 21",
           "INSERT INTO TCTRCENTRADA (CODCOLIGADA, IDMOVNF, IDMOVCTRC) VALUES (1, 20, 10), (1, 21, 10)",
       })
    Exec(QString::fromUtf8(sql));
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovTransporte* t = f->Transporte;
  ASSERT_TRUE(Aba(f, t->tsCTRC));
  Pagina(f, t->tsCTRC);
  EXPECT_EQ(t->pcCTRC->currentWidget(), t->tsDadosTransporte);
  // page, shown
  const std::pair<QWidget*, bool> paginas[] = {{t->tsDadosTransporte, true},
                                               {t->tsDadosCTRC, true},
                                               {t->tsCTRCSaida, false},
                                               {t->tsCTRCEntrada, false}};
  for (const auto& [p, visivel] : paginas)
    EXPECT_EQ(t->pcCTRC->isTabVisible(t->pcCTRC->indexOf(p)), visivel) << p->objectName().toStdString();
  // made when the type first shows their page, the transport data's controls appear with it
  for (QWidget* w : {static_cast<QWidget*>(t->cCODETDCOLETA), static_cast<QWidget*>(t->cCODMUNICIPIOENTREGA),
                     static_cast<QWidget*>(t->cINSCRESTCOLETA)}) {
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
  }
  t->pcCTRC->setCurrentWidget(t->tsDadosCTRC);
  QCoreApplication::processEvents();
  // The covered invoices are not read with the form: the list stays empty until its load button is
  // clicked, and then shows both.
  EXPECT_EQ(t->grdNFCobertas->model()->rowCount(), 0);
  QTest::mouseClick(t->btnCarregarCobertos, Qt::LeftButton);
  QStringList cobertas;
  for (int r = 0; r < t->grdNFCobertas->model()->rowCount(); ++r)
    cobertas << t->grdNFCobertas->model()->index(r, 0).data().toString();
  EXPECT_EQ(cobertas.join(u' '), QStringLiteral("000020 000021"));
  CadastrosMenu::Digita(t->cQUANTIDADENOTAS, QStringLiteral("3"));
  CadastrosMenu::Digita(t->cVALORNOTAS, QStringLiteral("1500,5"));
  Salva(f);
  // the count and value typed; the apportioned ones follow the stored links
  EXPECT_EQ(Linhas("SELECT IDMOV, QUANTIDADENOTAS, VALORNOTAS, QUANTIDADERATEADAS, VALORRATEADO FROM TCTRCMOV"),
            QStringLiteral("10,3,1500,5,2,19,75"));
  Fecha(f);
  f = Edita();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Transporte->cQUANTIDADENOTAS->text(), QStringLiteral("3"));
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
}

// The sale 10 stands for an entry invoice that received freight bills: bill 50 with room for
// two invoices, bill 51 already full.
TEST_P(Transporte, EntryInvoiceLinksTheFreightBillsItReceivedOnce)
{
  // At 3 the movement is the invoice and not the bill, so just the sub-page with the bills it
  // received is shown.
  Tipo(QStringLiteral("UPDATE TITMTMV SET USARCTRC = 3 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  // This freight is the amount the bill is credited with once the link is saved, which is why 30
  // appears in its apportioned value.
  Exec(QStringLiteral("UPDATE TMOV SET VALORFRETECTRC = 30 WHERE IDMOV = 10"));
  // no bill open yet: nothing to include
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovTransporte* t = f->Transporte;
  ASSERT_TRUE(Aba(f, t->tsCTRC));
  Pagina(f, t->tsCTRC);
  EXPECT_EQ(t->pcCTRC->currentWidget(), t->tsCTRCEntrada);
  for (QWidget* p : {t->tsDadosTransporte, t->tsDadosCTRC, t->tsCTRCSaida})
    EXPECT_FALSE(t->pcCTRC->isTabVisible(t->pcCTRC->indexOf(p))) << p->objectName().toStdString();
  // the transport data's controls are not made for a type that hides their page
  EXPECT_FALSE(t->cCODETDCOLETA);
  // made when the type first shows them, the bills' lists title their columns as the grids
  // made with the form
  const QColor titulos = f->grdItens->horizontalHeader()->palette().color(QPalette::ButtonText);
  for (TQXSDBGrid* g : {t->grdCTRCInfEntrada, t->grdMovCTRC}) {
    ASSERT_TRUE(g);
    EXPECT_EQ(g->horizontalHeader()->palette().color(QPalette::ButtonText), titulos) << g->objectName().toStdString();
  }
  // The list of open bills is still empty, so including must answer with a notice and add nothing.
  Base->Answer(mrOk, QStringLiteral("Nenhum movimento está selecionado!"));
  QTest::mouseClick(t->btnIncluirCTRC, Qt::LeftButton);
  Fecha(f);

  Movimento(50, "1.2.01", 1, "000050", 80);
  Movimento(51, "1.2.01", 1, "000051", 90);
  // Bill 50 expects 2 invoices and has 0; bill 51 expects 1 and has 1. Only the first has room, so
  // one row is offered.
  Exec(
      QStringLiteral("INSERT INTO TCTRCMOV (CODCOLIGADA, IDMOV, VALORNOTAS, VALORRATEADO, QUANTIDADENOTAS, "
                     "QUANTIDADERATEADAS) VALUES (1, 50, 1000, 0, 2, 0), (1, 51, 500, 0, 1, 1)"));
  f = Edita();
  ASSERT_TRUE(f);
  t = f->Transporte;
  Pagina(f, t->tsCTRC);
  ASSERT_EQ(t->grdMovCTRC->model()->rowCount(), 1);
  // The bill's id is in the list but kept out of the user's sight.
  EXPECT_FALSE(GetColumnByFieldName(t->grdMovCTRC, QStringLiteral("IDMOV"))->Visible());
  EXPECT_FALSE(t->cVALORFRETECTRC->isVisible());
  EXPECT_EQ(GetColumnByFieldName(t->grdMovCTRC, QStringLiteral("NOMEFANTASIA"))->Title.Caption,
            QStringLiteral("Cli/For"));
  // located by its number and included; a second time is refused
  QTest::keyClicks(t->edPesquisaCTRC, QStringLiteral("000050"));
  QTest::mouseClick(t->btnLocalizarCTRC, Qt::LeftButton);
  // Two clicks on the same bill: the first is silent, the second must be refused. The cast gives
  // both elements of the braced list one type, without which the loop would not compile.
  for (const char* aviso : {static_cast<const char*>(nullptr), "CTRC já vinculado ao movimento!"}) {
    if (aviso)
      Base->Answer(mrOk, QString::fromUtf8(aviso));
    QTest::mouseClick(t->btnIncluirCTRC, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(t->grdCTRCInfEntrada->model()->rowCount(), 1);
  EXPECT_EQ(t->grdCTRCInfEntrada->model()->index(0, 0).data().toString(), QStringLiteral("000050"));
  EXPECT_TRUE(f->btnSalvar->isEnabled());
  // The new link is held in the form only, and Salvar, now enabled, is what writes it.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TCTRCENTRADA"), QStringLiteral("0"));
  Salva(f);
  EXPECT_EQ(Linhas("SELECT CODCOLIGADA, IDMOVNF, IDMOVCTRC FROM TCTRCENTRADA"), QStringLiteral("1,10,50"));
  // Bill 50 goes from 0 to 1 linked invoice and takes the freight of 30, while bill 51 keeps its
  // count of 1 and value of 0.
  EXPECT_EQ(Linhas("SELECT IDMOV, QUANTIDADERATEADAS, VALORRATEADO FROM TCTRCMOV ORDER BY IDMOV"),
            QStringLiteral("50,1,30;51,1,0"));
  Fecha(f);

  // read again and deleted: the link goes, the bill's count with it
  Exec(QStringLiteral("UPDATE TMOV SET IDMOVCTRC = 50 WHERE IDMOV = 10"));
  f = Edita();
  ASSERT_TRUE(f);
  t = f->Transporte;
  Pagina(f, t->tsCTRC);
  ASSERT_EQ(t->grdCTRCInfEntrada->model()->rowCount(), 1);
  QTest::mouseClick(t->btnExcluirCTRC, Qt::LeftButton);
  EXPECT_EQ(t->grdCTRCInfEntrada->model()->rowCount(), 0);
  Salva(f);
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TCTRCENTRADA"), QStringLiteral("0"));
  // One row holding a null reads as an empty text, so this says that the reference to bill 50 is
  // gone.
  EXPECT_EQ(Linhas("SELECT IDMOVCTRC FROM TMOV WHERE IDMOV = 10"), QStringLiteral(""));
  // Removing the link takes back what saving it added: bill 50 returns to 0 invoices and 0
  // freight.
  EXPECT_EQ(Linhas("SELECT IDMOV, QUANTIDADERATEADAS, VALORRATEADO FROM TCTRCMOV ORDER BY IDMOV"),
            QStringLiteral("50,0,0;51,1,0"));
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
}

// Makes the save fail halfway through its data and checks that nothing of it stays, neither the
// link nor an unrelated field of the header.
TEST_P(Transporte, LinkToAFreightBillRemovedMeanwhileRefusesTheWholeSave)
{
  Tipo(QStringLiteral("UPDATE TITMTMV SET USARCTRC = 3 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  Movimento(50, "1.2.01", 1, "000050", 80);
  Exec(
      QStringLiteral("INSERT INTO TCTRCMOV (CODCOLIGADA, IDMOV, VALORNOTAS, VALORRATEADO, QUANTIDADENOTAS, "
                     "QUANTIDADERATEADAS) VALUES (1, 50, 1000, 0, 2, 0)"));
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovTransporte* t = f->Transporte;
  Pagina(f, t->tsCTRC);
  // A single bill is on offer, so it can be included without searching for it first.
  QTest::mouseClick(t->btnIncluirCTRC, Qt::LeftButton);
  Pagina(f, t->tsTransporte);
  t->pcTransporte->setCurrentWidget(t->tsIdentTransporte);
  // A plain header field is changed along with the link, to tell a refusal of the whole save from
  // a refusal of the link alone.
  CadastrosMenu::Digita(t->cMARCA, QStringLiteral("Granito"));
  // another user removes the bill before the save
  Exec(QStringLiteral("DELETE FROM TCTRCMOV WHERE IDMOV = 50"));
  Base->Answer(
      mrOk,
      QStringLiteral(
          "Erro Webservice: Movimento não gravado: O conhecimento de transporte \"50\" não existe nesta coligada."));
  Salva(f);
  // Both parts are unchanged in the tables: no link row, and an empty MARCA although "Granito" was
  // typed.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TCTRCENTRADA"), QStringLiteral("0"));
  EXPECT_EQ(Linhas("SELECT MARCA FROM TMOV WHERE IDMOV = 10"), QStringLiteral(""));
  EXPECT_EQ(Base->Pending(), 0);
  // The refused changes are still in the form, so closing it asks whether they should be
  // abandoned.
  Base->Answer(mrYes, QStringLiteral("Abandona as alterações ?"));
  Fecha(f);
}

// Checks when the copy by reference page appears, what it lists, and that it turns the user away
// when the movement has no party.
TEST_P(Transporte, CopyByReferencePageListsTheReturnedMovementsAndWantsAParty)
{
  // The two reasons differ in CONSISTEQTDEITENS, 1 for the first and 0 for the second. The
  // relation of kind 'V' goes from sale 10 to movement 60, which the page should then list.
  for (const char* sql : {
           "INSERT INTO TMOTIVOREFMOV (CODCOLIGADA, IDMOTIVOREF, DESCRICAO, CONSISTEQTDEITENS) VALUES (1, 1, "
           "'Devolução', 1), (1, 2, 'Complemento', 0)",
           "INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC) VALUES (1, 10, "
           "1, 60, 'V')",
       })
    Exec(QString::fromUtf8(sql));
  Movimento(60, "1.2.01", 1, "000060", 70);
  // copy rule, reason: page shown
  const struct {
    int Copia;
    int Motivo;
    bool Pagina;
  } casos[] = {{0, 1, false}, {1, 2, false}, {1, 1, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Copia << "/" << c.Motivo);
    Tipo(QStringLiteral("UPDATE TTMVEXT SET USARCOPIA = %1, IDMOTIVOREF = %2 WHERE CODCOLIGADA = 1 AND CODTMV = "
                        "'2.2.01'")
             .arg(c.Copia)
             .arg(c.Motivo));
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    TMovTransporte* t = f->Transporte;
    ASSERT_EQ(Aba(f, t->tsCopiaReferencia), c.Pagina);
    if (c.Pagina) {
      Pagina(f, t->tsCopiaReferencia);
      EXPECT_EQ(f->PageCtrl->currentWidget(), t->tsCopiaReferencia);
      ASSERT_TRUE(t->grdRelMovDevolucao);
      EXPECT_TRUE(t->grdRelMovDevolucao->isVisible());
      EXPECT_EQ(t->grdRelMovDevolucao->horizontalHeader()->palette().color(QPalette::ButtonText),
                f->grdItens->horizontalHeader()->palette().color(QPalette::ButtonText));
      ASSERT_EQ(t->grdRelMovDevolucao->model()->rowCount(), 1);
      EXPECT_EQ(t->grdRelMovDevolucao->model()->index(0, 0).data().toString(), QStringLiteral("000060"));
    }
    Fecha(f);
  }
  // without a party the page sends the user back to the identification
  Exec(QStringLiteral("UPDATE TMOV SET CODCFO = NULL, CODCOLCFO = NULL WHERE IDMOV = 10"));
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  Base->Answer(mrOk, QStringLiteral("Preencha o cliente/fornecedor!"));
  Pagina(f, f->Transporte->tsCopiaReferencia);
  // Choosing the page ends on the identification instead, which PageCtrl holds through an ancestor
  // two levels above tsIdentificacao.
  EXPECT_EQ(f->PageCtrl->currentWidget(), f->tsIdentificacao->parentWidget()->parentWidget());
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
}

// Branch 1 issues service invoices in São Paulo: the receipt's status decides its parts.
TEST_P(Transporte, ServiceInvoiceReceiptPartsFollowItsStatus)
{
  for (const char* sql : {
           "UPDATE GFILIAL SET ESTADO = 'SP', CODMUNICIPIO = '50308' WHERE CODCOLIGADA = 1 AND CODFILIAL = 1",
           "INSERT INTO DFILIAL (CODCOLIGADA, CODFILIAL) VALUES (1, 1)",
       })
    Exec(QString::fromUtf8(sql));
  // NFE, status (-1: none); page, invoice data, description, receipt typed, receipt number shown
  const struct {
    int Nfe;
    // In the cases with NFE at 1, no status shows neither extra part, status 1 adds the
    // description, and status 2 adds the invoice data as well. With NFE at 2 the receipt is typed
    // by the user and its number is hidden.
    int Status;
    bool Pagina, DadosNFe, Discriminacao, Digitavel, Numero;
  } casos[] = {
      {0, 0, false, false, false, false, false}, {1, -1, true, false, false, false, true},
      {1, 1, true, false, true, false, true},    {1, 2, true, true, true, false, true},
      {2, 0, true, false, false, true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Nfe << "/" << c.Status);
    Tipo(QStringLiteral("UPDATE TTMVEXT SET NFE = %1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'").arg(c.Nfe));
    // A negative status in the case is written as NULL, meaning that the movement has no receipt
    // status at all.
    Exec(QStringLiteral("UPDATE TMOV SET RECIBONFESTATUS = %1 WHERE IDMOV = 10")
             .arg(c.Status < 0 ? QStringLiteral("NULL") : QString::number(c.Status)));
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    TMovNFeServico* n = f->Transporte->NFeServico;
    ASSERT_EQ(Aba(f, n->tsNFeServico), c.Pagina);
    // the sub-pages are made only for a type that shows the page
    EXPECT_EQ(n->tsDadosRecibo != nullptr, c.Pagina);
    if (c.Pagina) {
      Pagina(f, n->tsNFeServico);
      // Answers whether a sub-page's tab is shown; it is used only after the page is known to be
      // there, as the sub-tabs are not made otherwise.
      const auto sub = [n](QWidget* P) { return n->pcNFeServico->isTabVisible(n->pcNFeServico->indexOf(P)); };
      EXPECT_EQ(n->pcNFeServico->currentWidget(), n->tsDadosRecibo);
      EXPECT_FALSE(sub(n->tsInformacoesGerais));
      EXPECT_EQ(sub(n->tsDadosNFe), c.DadosNFe);
      EXPECT_EQ(sub(n->tsDiscriminacao), c.Discriminacao);
      EXPECT_EQ(n->cVALORSERVICO->isEnabled(), c.Digitavel);
      EXPECT_EQ(n->cRECIBONFENUMERO->isVisible(), c.Numero);
    }
    if (c.Digitavel) {
      // the service value typed marks the receipt as edited by the user
      CadastrosMenu::Digita(n->cVALORSERVICO, QStringLiteral("250,5"));
      CadastrosMenu::Digita(n->cALIQUOTAISS, QStringLiteral("5"));
      // The box was not clicked: typing a value must tick it, and the 1 at the end of the stored
      // row is that mark. The value 250,5 before the rate of 5 is one field.
      EXPECT_TRUE(n->chkEDITADO->isChecked());
      Salva(f);
      EXPECT_EQ(Linhas("SELECT IDMOV, VALORSERVICO, ALIQUOTAISS, EDITADO FROM TNFE"), QStringLiteral("10,250,5,5,1"));
    }
    Fecha(f);
  }
  EXPECT_EQ(Base->Pending(), 0);
}

// Follows the service value of a received invoice, first filled in from stored figures and then
// worked out again as its parts are typed.
TEST_P(Transporte, ReceivedServiceInvoiceValueIsItsBaseLessItsDeduction)
{
  Tipo(QStringLiteral("UPDATE TTMVEXT SET NFE = 3 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
  // a stored invoice whose service value is missing gets it when the page is shown
  Exec(QStringLiteral("INSERT INTO TNFE (CODCOLIGADA, IDMOV, BASEDECALCULO, DEDUCAOSERVICO) VALUES (1, 10, 500, 100)"));
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  TMovNFeServico* n = f->Transporte->NFeServico;
  ASSERT_TRUE(Aba(f, n->tsNFeServico));
  // Taken before the page is shown, when nothing in the form has changed yet.
  EXPECT_FALSE(f->btnSalvar->isEnabled());
  Pagina(f, n->tsNFeServico);
  EXPECT_EQ(dmMovimentoI->DataSetPorNome(QStringLiteral("TNFE"))->FieldByName(QStringLiteral("VALORSERVICO"))->AsFloat(),
            400.0);
  for (QWidget* p : {n->tsDadosRecibo, n->tsDiscriminacao, n->tsDadosNFe})
    EXPECT_FALSE(n->pcNFeServico->isTabVisible(n->pcNFeServico->indexOf(p))) << p->objectName().toStdString();
  // With NFE at 3 the three receipt sub-pages are hidden and the general information one is what
  // remains in front.
  EXPECT_EQ(n->pcNFeServico->currentWidget(), n->tsInformacoesGerais);
  CadastrosMenu::Digita(n->cBASEDECALCULOInf, QStringLiteral("1000"));
  CadastrosMenu::Digita(n->cDEDUCAOSERVICOInf, QStringLiteral("150,25"));
  // 1000 less 150,25 gives 849,75, shown as soon as the deduction is entered and without a save.
  EXPECT_EQ(n->cVALORSERVICOInf->text(), QStringLiteral("849,75"));
  Salva(f);
  EXPECT_EQ(Linhas("SELECT IDMOV, BASEDECALCULO, DEDUCAOSERVICO, VALORSERVICO FROM TNFE"),
            QStringLiteral("10,1000,150,25,849,75"));
  Fecha(f);
  EXPECT_EQ(Base->Pending(), 0);
}

// The export sale 10 of export nature with one item of 10 and a second of 2; entry items
// of the branch that may supply it, and entries that may not.
class Exportacao : public Transporte {
protected:
  void SetUp() override
  {
    // Has to come first, since movement 10 and the natures used below are made there.
    Transporte::SetUp();
    // The sale gets the export nature, so its page offers the relation button. Type 1.2.01 is made
    // to add to the balance, which lets its items supply an export.
    for (const char* sql : {
             "UPDATE TMOV SET IDNAT = 2 WHERE IDMOV = 10",
             "UPDATE TITMTMV SET EFEITOSALDOA2 = 'A' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, ULTIMONIVEL) VALUES (1, 10, "
             "'01.001', 'Bloco Preto', 'Bloco de granito preto', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, ULTIMONIVEL) VALUES (1, 11, "
             "'01.002', 'Chapa Branca', 'Chapa de mármore branco', 1)",
         })
      Exec(QString::fromUtf8(sql));
    // movement, type, branch, items (sequence, product, quantity)
    Item(10, 1, 10, 10);
    Item(10, 2, 11, 2);
    Movimento(30, "1.2.01", 1, "000030", 0);
    // Product 10 has 6 and 5 in movement 30 and 3 in movement 31, 14 in all against the 10 to be
    // exported, so the quantities can be tried against both limits.
    Item(30, 1, 10, 6);
    Item(30, 2, 10, 5);
    Movimento(31, "1.2.01", 1, "000031", 0);
    Item(31, 1, 10, 3);
    // another branch, a type that adds nothing to the balance, a movement already related
    Movimento(32, "1.2.01", 2, "000032", 0);
    Item(32, 1, 10, 9);
    Movimento(33, "1.2.02", 1, "000033", 0);
    Item(33, 1, 10, 9);
    Movimento(34, "1.2.01", 1, "000034", 0);
    Item(34, 1, 10, 9);
    // Movement 34 is the destination of this relation and drops out of the offer, while 31, its
    // origin, is still offered.
    Exec(
        QStringLiteral("INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC) "
                       "VALUES (1, 31, 1, 34, 'V')"));
  }

  // Adds one item to a movement that already exists. The sequence serves as both the item's key
  // and its number, and the price is a fixed 10, as the relations look at quantities only.
  void Item(int IdMov, int Seq, int IdPrd, double Quantidade)
  {
    ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                         "PRECOUNITARIO, CODLOC) VALUES (1, :1, :2, :3, :4, :5, 10, '01.001')"),
          {IdMov, Seq, Seq, IdPrd, Quantidade});
  }

  // Gives the widget that should receive the next key: the cell's editor if one is open, otherwise
  // the grid. It must be asked again for every key, because the first one may open the editor.
  static QWidget* Alvo(TQXSDBGrid* G) { return G->CellEditor() ? G->CellEditor() : static_cast<QWidget*>(G); }

  // A row of a grid clicked.
  static void ClicaLinha(TQXSDBGrid* G, int Linha)
  {
    QApplication::setActiveWindow(G->window());
    const QModelIndex i = G->model()->index(Linha, 0);
    G->scrollTo(i);
    QTest::mouseClick(G->viewport(), Qt::LeftButton, {}, G->visualRect(i).center());
    QCoreApplication::processEvents();
  }

  // The candidates offered, "number/item" in list order.
  static QString Candidatos(TfdRelacionaMovExportacao* D)
  {
    QStringList r;
    // Reading the candidates leaves the data past its last row, so a caller that goes on to act on
    // one must click its row afterwards.
    TDataSet* c = D->cdsMovRelac;
    for (c->First(); !c->Eof(); c->Next())
      r << c->FieldByName(QStringLiteral("NUMEROMOV"))->AsString() + u'/' +
               c->FieldByName(QStringLiteral("NSEQITMMOV"))->AsString();
    return r.join(u' ');
  }

  // The related quantity typed into the candidate's row, then "&Relacionar".
  void Relaciona(TfdRelacionaMovExportacao* D, const QString& Candidato, const QString& Quantidade,
                 const char* Mensagem)
  {
    TQXSDBGrid* g = D->grdMovRelac;
    // The position in this list is also the row in the grid. With "000030/1 000030/2 000031/1" on
    // offer, 000030/2 is row 1.
    const QStringList lista = Candidatos(D).split(u' ');
    const int linha = int(lista.indexOf(Candidato));
    ASSERT_GE(linha, 0) << Candidato.toStdString();
    ClicaLinha(g, linha);
    g->setFocus();
    // The click falls on the first column, so the selection is moved to the quantity before
    // typing.
    g->SetSelectedIndex(GetColumnByFieldName(g, QStringLiteral("QTDERELAC"))->Index());
    // the first key opens the cell's editor
    for (QChar c : Quantidade)
      QTest::keyClicks(Alvo(g), QString(c));
    // Return closes the cell, so that the typed quantity is in the data when the button is
    // clicked.
    QTest::keyClick(Alvo(g), Qt::Key_Return);
    QCoreApplication::processEvents();
    // With no message given, no reply is queued and the relation is expected to go through in
    // silence.
    if (Mensagem)
      Base->Answer(mrOk, QString::fromUtf8(Mensagem));
    QTest::mouseClick(D->btnRelacionar, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // The relation dialog opened from the export page and driven by Passo.
  void AbreRelacao(TfdMDMovimento* F, std::function<void(TfdRelacionaMovExportacao*)> Passo)
  {
    When<TfdRelacionaMovExportacao>(Passo);
    QTest::mouseClick(F->Transporte->btnRelacionaMovExportacao, Qt::LeftButton);
    QCoreApplication::processEvents();
    // Lets a dialog that was closed be destroyed before the caller goes on, as the same form opens
    // it a second time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // One row for each related item of sale 10: both movements, the kind, both item sequences and
  // the quantity. The inner join leaves out a relation that has no items.
  QString Relacoes()
  {
    return Linhas(
        "SELECT R.IDMOVORIGEM, R.IDMOVDESTINO, R.TIPORELAC, I.NSEQITMMOVORIGEM, I.NSEQITMMOVDESTINO, "
        "I.QUANTIDADE FROM TMOVRELAC R INNER JOIN TITMMOVRELAC I ON I.CODCOLORIGEM = R.CODCOLORIGEM AND "
        "I.IDMOVORIGEM = R.IDMOVORIGEM AND I.CODCOLDESTINO = R.CODCOLDESTINO AND I.IDMOVDESTINO = "
        "R.IDMOVDESTINO WHERE R.IDMOVORIGEM = 10 ORDER BY I.NSEQITMMOVDESTINO");
  }
};

// Relates export items to entry items in one dialog, with its refusals, saving, cancelling and
// deletion, and then opens the dialog again to check what was kept.
TEST_P(Exportacao, ExportItemsRelatedToEntryItemsWithinTheirQuantities)
{
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  Pagina(f, f->Transporte->tsImpExp);
  const char* const zero = "A quantidade associada não pode ser igual a zero";
  const char* const maior = "A quantidade relacionada não pode ser\nmaior que a quantidade do movimento";
  AbreRelacao(f, [&](TfdRelacionaMovExportacao* D) {
    EXPECT_EQ(D->windowTitle(), QStringLiteral("Relacionamento de Itens de Exportação"));
    EXPECT_FALSE(D->btnSalvar->isEnabled());
    // The first export item is product 10, so the candidates offered are the items of that product
    // in the movements allowed to supply it.
    ClicaLinha(D->grdItens, 0);
    EXPECT_EQ(Candidatos(D), QStringLiteral("000030/1 000030/2 000031/1"));
    // candidate, quantity typed, message (none: related)
    const struct {
      const char* Candidato;
      const char* Quantidade;
      const char* Mensagem;
    } casos[] = {
        {"000030/1", "0", zero},    {"000030/1", "6", nullptr},  // 4 left on the export item
        {"000030/2", "4,5", maior}, {"000031/1", "3,5", maior},  // the candidate holds 3
        {"000030/2", "4", nullptr},
    };
    for (const auto& c : casos) {
      SCOPED_TRACE(c.Quantidade);
      Relaciona(D, QString::fromLatin1(c.Candidato), QString::fromLatin1(c.Quantidade), c.Mensagem);
    }
    // An entry item leaves the offer once it is related, even 000030/2, which gave 4 of its 5.
    EXPECT_EQ(Candidatos(D), QStringLiteral("000031/1"));
    EXPECT_EQ(D->cdsCopiaMovRelac->RecordCount(), 2);
    ASSERT_TRUE(D->btnSalvar->isEnabled());
    QTest::mouseClick(D->btnSalvar, Qt::LeftButton);
    // Saving writes the relations and keeps the dialog open with nothing pending, so the button
    // goes off until the next change.
    EXPECT_FALSE(D->btnSalvar->isEnabled());
    // a deletion undone by Cancel
    ClicaLinha(D->grdCopiaMovRelac, 0);
    QTest::mouseClick(D->btnExcluir, Qt::LeftButton);
    EXPECT_EQ(D->cdsCopiaMovRelac->RecordCount(), 1);
    // Cancel drops only what was done since that save, so both relations must still be in the
    // tables afterwards.
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  // both item relations to the one entry movement are kept
  EXPECT_EQ(Relacoes(), QStringLiteral("10,30,E,1,1,6;10,30,E,1,2,4"));
  // read again: nothing written twice; a deletion then OK writes it
  AbreRelacao(f, [&](TfdRelacionaMovExportacao* D) {
    EXPECT_EQ(D->cdsCopiaMovRelac->RecordCount(), 2);
    ClicaLinha(D->grdItens, 0);
    // the entry movement is related now: it is offered no more
    EXPECT_EQ(Candidatos(D), QStringLiteral("000031/1"));
    // The first row is the relation of quantity 6. Leaving through OK writes its deletion, and the
    // one of quantity 4 remains.
    ClicaLinha(D->grdCopiaMovRelac, 0);
    QTest::mouseClick(D->btnExcluir, Qt::LeftButton);
    QTest::mouseClick(D->btnOK, Qt::LeftButton);
  });
  EXPECT_EQ(Relacoes(), QStringLiteral("10,30,E,1,2,4"));
  EXPECT_EQ(Base->Pending(), 0);
}

// Opens a sale with status C, whose form cannot be confirmed, and checks that its export data is
// open only when the sale is the destination of a return.
TEST_P(Exportacao, ExportDataOfALockedMovementEditableOnlyAsAReturnDestination)
{
  Exec(QStringLiteral("UPDATE TMOV SET STATUS = 'C' WHERE IDMOV = 10"));
  // The pass without the relation must come first, as the row inserted in the second one is not
  // taken away.
  for (bool devolucao : {false, true}) {
    SCOPED_TRACE(devolucao);
    if (devolucao)
      Exec(
          QStringLiteral("INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC) "
                         "VALUES (1, 31, 1, 10, 'V')"));
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    // The form is locked in both passes, so the export group being enabled in the second is an
    // exception to that lock and not its end.
    ASSERT_FALSE(f->btnOK->isEnabled());
    Pagina(f, f->Transporte->tsImpExp);
    EXPECT_EQ(f->Transporte->gbExportacao->isEnabled(), devolucao);
    Fecha(f);
  }
}

// Enters one registration number and date through the dialog and checks that a single entry
// reaches both items of the sale on saving.
TEST_P(Exportacao, ExportRegistrationWrittenOnEveryItem)
{
  TfdMDMovimento* f = Edita();
  ASSERT_TRUE(f);
  Pagina(f, f->Transporte->tsImpExp);
  When<TfdRegistroExportacao>([&](TfdRegistroExportacao* D) {
    EXPECT_EQ(D->windowTitle(), QStringLiteral("Atualiza Registro de Exportação"));
    // The dialog asks for the number first and the date second. Each refusal leaves it open, so
    // the missing part can be typed and OK clicked again.
    Base->Answer(mrOk, QStringLiteral("O campo Registro de Exportação não foi informado."));
    QTest::mouseClick(D->btnOK, Qt::LeftButton);
    Digita(D->cREGISTROEXPORTACAO, QStringLiteral("2412345678"));
    Base->Answer(mrOk, QStringLiteral("O campo Data do Registro de Exportação não foi informado."));
    QTest::mouseClick(D->btnOK, Qt::LeftButton);
    Digita(D->cDATARE, QStringLiteral("20/06/2024"));
    QTest::mouseClick(D->btnOK, Qt::LeftButton);
  });
  QTest::mouseClick(f->Transporte->btnRegistroExportacao, Qt::LeftButton);
  QCoreApplication::processEvents();
  // the items are changed: relating waits for the save
  ASSERT_TRUE(f->btnSalvar->isEnabled());
  Base->Answer(mrOk, QStringLiteral("O movimento está desatualizado.\rSalve-o para realizar esta operação!"));
  QTest::mouseClick(f->Transporte->btnRelacionaMovExportacao, Qt::LeftButton);
  // The registration is in the form's items but not in the table, which is the state that makes
  // relating refuse to start.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOV WHERE REGISTROEXPORTACAO IS NOT NULL"), QStringLiteral("0"));
  Salva(f);
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, REGISTROEXPORTACAO, DATARE FROM TITMMOV WHERE IDMOV = 10 ORDER BY NSEQITMMOV"),
            QStringLiteral("1,2412345678,20/06/2024;2,2412345678,20/06/2024"));
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

// GoogleTest runs a parameterised suite only once it is instantiated, and the derived fixture
// forms a suite of its own, so it needs its own line below.
QX_INSTANTIATE_DB_TEST(Transporte);
QX_INSTANTIATE_DB_TEST(Exportacao);
