// The movement-type form's parameters that switch others: locations and branches, parties
// and employees, the numbering, the indexer of the entries, the lookups' filters, the
// Havro integration, the budget, the departments and the billing tab.
#include "MDNumeroMov.h"
#include "MDdTipoMov.h"
#include "MDdmMedulonLk.h"
#include "MDdtmvcopy.h"
#include "QXDBBinCheckLst.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "TipoMovFormFixture.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Each test drives one form, positioned on one movement type, and looks at how its controls
// answer. SetUp stores the types and opens the form on 1.2.01; Abre and Fecha swap it when a test
// changes something the form takes in while being built. Poe changes a parameter, by a click or
// through the dataset, and the tests then read enabling, visibility, filters and column values.
// The changes stay in the open edits and are cancelled before the form is freed, so a value set by
// one row still stands for the rows after it.
class TipoMovDependentes : public TipoMovForm {
protected:
  void SetUp() override
  {
    // The base fixture goes first here and last in TearDown, so everything added by this class
    // lives inside what the base prepares.
    TipoMovForm::SetUp();
    TiposBasicos();
    // Parents are inserted before their children, as 3, then 3.1, then 3.1.01. The types 1.2.01
    // and 2.2.01, which the tests also open, are not in this list and have to exist already when
    // it runs.
    for (const char* c : {"1.1.01", "2.1", "2.1.01", "3", "3.1", "3.1.01", "4", "4.1", "4.1.01"})
      InsereTipo(1, QString::fromLatin1(c), {{QStringLiteral("NOME"), QStringLiteral("Tipo ") + c}});
    // These are starting values the tests count on. F0 is what must remain when a typed formula is
    // refused; FATURA = 1 with TIPODOCGERADO = 'F' is what the undo has to bring back; the null
    // CODFILIAL gives the case where a stock location has no branch yet.
    AtualizaTipo(QStringLiteral("QUALTIPOUNID = 'E', CODFRMBRUTO = 'F0', CODFRMSUBTOTAL = 'F0', CODFRMLIQUIDO = 'F0', "
                                "MASCARANUMEROMOV = '######', FATURA = 1, TIPODOCGERADO = 'F', CODFILIAL = NULL"),
                 QStringLiteral("1.2.01"));
    // The rights hook is global, so the former one is kept for TearDown. With each right granted
    // before the form is built, a control found disabled or hidden is so because of a parameter
    // and not because of the user.
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    Abre(QStringLiteral("1.2.01"));
  }
  void TearDown() override
  {
    // The form goes before the two data modules, because its lookups point at their datasets.
    // Tests that never created Dados or Lookups pass through here too: resetting an empty pointer
    // does nothing.
    Fecha();
    Dados.reset();
    Lookups.reset();
    UserRightProc = FDireitos;
    TipoMovForm::TearDown();
  }
  // Closing and opening TTMV reads the rows again, so updates made by SQL beforehand are seen. The
  // type is located before the form is created, which makes the form build itself on that record.
  // The void return is needed by ASSERT_TRUE.
  void Abre(const QString& CodTmv)
  {
    Dm->TTMV->Close();
    Dm->TTMV->Open();
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), CodTmv));
    Form.reset(CreateForm<TfdTipoMov>(nullptr));
    Form->Show();
    Form->activateWindow();
    // Qt gives the keyboard focus only to widgets of the active window, and the lookups are tested
    // by entering and leaving them.
    QApplication::setActiveWindow(Form.get());
  }
  // Gives up pending changes in the three tables. Datasets that are merely browsing are left
  // alone, so it can be called at any time, even twice in a row. The casts give the list one
  // element type.
  void Cancela()
  {
    for (TDataSet* d :
         {static_cast<TDataSet*>(Dm->TTMV), static_cast<TDataSet*>(Dm->TitmTMV), static_cast<TDataSet*>(Dm->TTMVEXT)})
      if (d->State() == dsEdit || d->State() == dsInsert)
        d->Cancel();
  }
  void Fecha()
  {
    // The edits are cancelled while the form still exists, so it is not destroyed with changes
    // pending. The datasets belong to Dm and outlive it.
    Cancela();
    Form.reset();
  }
  // Climbs from the widget itself through its parents until one carries the property "Caminho",
  // the path of its page, and shows that page. It stops at the nearest one and does nothing if
  // there is none. Simulated clicks need it, since a control on a page not shown cannot be clicked
  // properly.
  void MostraPaginaDe(QWidget* W)
  {
    for (QWidget* p = W; p; p = p->parentWidget())
      if (p->property("Caminho").isValid()) {
        Form->MostraPagina(p->property("Caminho").toString());
        return;
      }
  }
  // A box is clicked; a choice list is set on its column.
  void Poe(const QString& Coluna, const QString& Texto)
  {
    // Coluna is written as table and column, "TTMV.CODFILIAL". For a box, Texto "1" means ticked
    // and anything else unticked, whatever value the column stores for it; for other controls
    // Texto is the value itself.
    QWidget* w = Form->Controle(Coluna);
    ASSERT_NE(w, nullptr) << Coluna.toStdString();
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
      MostraPaginaDe(w);
      // The click comes only when the state differs, so a row repeating a value already set does
      // not toggle the box back. It lands 8 pixels from the left, on the mark: a box can be wider
      // than its text, and a click in its middle could then miss it.
      if (c->isChecked() != (Texto == u"1"))
        QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, QPoint(8, c->height() / 2));
      // A disabled box ignores the click. The check reports that with the column's name, before
      // the row's own checks go wrong for a less obvious reason.
      EXPECT_EQ(c->isChecked(), Texto == u"1") << Coluna.toStdString();
      return;
    }
    TDataSet* d = Tabela(Coluna);
    // A record already in edit or insert is left as it is, so successive calls gather their values
    // in one edit.
    if (d->State() != dsEdit && d->State() != dsInsert)
      d->Edit();
    // Empty text stores null, which is how the rows say "no branch". The part after the first dot
    // is the field's name: "TITMTMV.CODFILIALSAIDA" gives CODFILIALSAIDA.
    if (Texto.isEmpty())
      d->FieldByName(Coluna.section(u'.', 1))->Clear();
    else
      d->FieldByName(Coluna.section(u'.', 1))->SetAsString(Texto);
  }
  // The dot belongs to the prefix compared. A column that starts with neither prefix is taken to
  // be TTMV's, so a mistyped table name ends up there too.
  TDataSet* Tabela(const QString& Coluna)
  {
    return Coluna.startsWith(u"TITMTMV.")   ? static_cast<TDataSet*>(Dm->TitmTMV)
           : Coluna.startsWith(u"TTMVEXT.") ? static_cast<TDataSet*>(Dm->TTMVEXT)
                                            : static_cast<TDataSet*>(Dm->TTMV);
  }
  // Reads the dataset's current record, so a value not yet posted is seen. A cleared column comes
  // back as empty text, which the tests compare with an empty string.
  QString Campo(const QString& Coluna) { return Tabela(Coluna)->FieldByName(Coluna.section(u'.', 1))->AsString(); }
  // Reports a control that is missing or is not a search lookup and returns null for it. EXPECT is
  // used since ASSERT cannot stand in a function that returns a value.
  TQXSLookupSearchKey* Busca(const char* Coluna)
  {
    auto* k = qobject_cast<TQXSLookupSearchKey*>(Form->Controle(QLatin1String(Coluna)));
    EXPECT_NE(k, nullptr) << Coluna;
    return k;
  }
  // The user clicks into a lookup.
  void Entra(TQXSLookupSearchKey* K)
  {
    // The page must be in front and the window active before the click, or the editor would not
    // take the focus. The focus is checked because entering is what makes several lookups build
    // their filter.
    MostraPaginaDe(K);
    Form->activateWindow();
    QApplication::setActiveWindow(Form.get());
    QTest::mouseClick(K->Edit(), Qt::LeftButton, Qt::NoModifier, QPoint(4, K->Edit()->height() / 2));
    EXPECT_TRUE(K->Edit()->hasFocus()) << K->objectName().toStdString();
  }
  // ... and leaves it for the tree of pages
  void Sai(bool Deixa = true)
  {
    // Moving the focus away makes the lookup settle what was typed. Deixa = false is for text it
    // refuses: the focus must then stay in the lookup, so the tree must not have it.
    Form->tvPaginas->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(Form->tvPaginas->hasFocus(), Deixa);
  }
  // isHidden() tells whether the control itself was hidden. isVisible() would also be false for a
  // control that is merely on a page not shown at the moment.
  bool Mostrado(const char* Coluna) { return !Form->Controle(QLatin1String(Coluna))->isHidden(); }
  // Looks at the direct parent only, and gives null when that is not a group box.
  QGroupBox* GrupoDe(const char* Coluna)
  {
    return qobject_cast<QGroupBox*>(Form->Controle(QLatin1String(Coluna))->parentWidget());
  }
  // Members are destroyed in reverse order, which would leave the form for after the modules its
  // lookups use. That is why TearDown frees the three explicitly.
  std::unique_ptr<TfdTipoMov> Form;
  std::unique_ptr<TdmQXSData> Dados;
  std::unique_ptr<TdmMedulonLk> Lookups;
  decltype(UserRightProc) FDireitos;
};

// One form is used for the whole table of cases, and each row starts from what the rows before it
// left in the edit.
TEST_P(TipoMovDependentes, LocationsFollowTheirEditModesAndBranches)
{
  // the branches are chosen from the global branch list
  Fecha();
  // The form opened by SetUp was built without this module. It is closed, the module created and
  // the form built again, so that the branch lookups can take LookFilial as their list.
  Dados = std::make_unique<TdmQXSData>();
  Abre(QStringLiteral("1.2.01"));
  for (const char* c : {"TTMV.CODFILIAL", "TITMTMV.CODFILIALSAIDA", "TITMTMV.CODFILIALDESTINO"}) {
    auto* l = qobject_cast<TQXSLookupControl*>(Form->Controle(QLatin1String(c)));
    ASSERT_TRUE(l && l->ListSource()) << c;
    EXPECT_EQ(l->ListSource()->DataSet(), Dados->LookFilial) << c;
  }
  // A location needs two things: its edit mode and a branch. With EDICAOLOCALSAIDA = M the exit
  // branch appears, but the location stays hidden while the branch is empty, appears with branch
  // 2, and goes again with N although the branch is still 2. Reordering rows changes what they
  // prove.
  struct Caso {
    const char* Coluna;
    const char* Valor;
    const char* Controle;
    bool Mostrado;
  } casos[] = {
      {"TTMV.EDICAOLOCALSAIDA", "N", "TITMTMV.CODFILIALSAIDA", false},
      {"TTMV.EDICAOLOCALSAIDA", "M", "TITMTMV.CODFILIALSAIDA", true},
      {"TITMTMV.CODFILIALSAIDA", "", "TITMTMV.CODLOCALSAIDA", false},  // no branch yet
      {"TITMTMV.CODFILIALSAIDA", "2", "TITMTMV.CODLOCALSAIDA", true},
      {"TTMV.EDICAOLOCALSAIDA", "N", "TITMTMV.CODLOCALSAIDA", false},
      {"TTMV.EDICAOLOCALESTOQUE", "M", "TTMV.CODLOC", false},  // no branch yet
      {"TTMV.CODFILIAL", "1", "TTMV.CODLOC", true},
      {"TTMV.EDICAOLOCALESTOQUE", "N", "TTMV.CODLOC", false},
      {"TTMV.EDICAOLOCALESTOQUE", "E", "TTMV.CODLOC", true},
      {"TITMTMV.EDICAOLOCALESTOQUEDESTINO", "M", "TITMTMV.CODFILIALDESTINO", true},
      {"TITMTMV.CODFILIALDESTINO", "", "TITMTMV.CODLOCDESTINO", false},
      {"TITMTMV.CODFILIALDESTINO", "3", "TITMTMV.CODLOCDESTINO", true},
      {"TITMTMV.EDICAOLOCALESTOQUEDESTINO", "N", "TITMTMV.CODFILIALDESTINO", false},
      {"TITMTMV.EDICAOLOCALESTOQUEDESTINO", "N", "TITMTMV.CODLOCDESTINO", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Coluna) + "=" + c.Valor);
    Poe(QLatin1String(c.Coluna), QLatin1String(c.Valor));
    EXPECT_EQ(Mostrado(c.Controle), c.Mostrado) << c.Controle;
    QWidget* w = Form->Controle(QLatin1String(c.Controle));
    // Not every control has a label; where there is one, it must appear and vanish together with
    // the control.
    if (QLabel* l = TmvRotuloDoControle(w)) {
      EXPECT_EQ(!l->isHidden(), c.Mostrado);
    }
  }
  // the exit and destination locations list their branch's
  EXPECT_EQ(Busca("TITMTMV.CODLOCALSAIDA")->Filter(), QStringLiteral("CODCOLIGADA = 1 AND CODFILIAL  = 2"));
  // The last rows hid the destination controls, but branch 3 stayed in the column and so in the
  // filter. Filters are compared as text: here two blanks precede the equals sign, while the
  // filter of TTMV.CODLOC has one.
  EXPECT_EQ(Busca("TITMTMV.CODLOCDESTINO")->Filter(), QStringLiteral("CODCOLIGADA = 1 AND CODFILIAL  = 3"));

  // another branch: the location chosen goes, and the lookup lists the new branch's when used
  Dm->TTMV->FieldByName(QStringLiteral("CODLOC"))->SetAsString(QStringLiteral("01"));
  // The cases above left both records in edit, so the fields can be written directly. Location 07
  // is used near the end of the test, when the destination branch changes.
  Dm->TitmTMV->FieldByName(QStringLiteral("CODLOCDESTINO"))->SetAsString(QStringLiteral("07"));
  TQXSLookupSearchKey* local = Busca("TTMV.CODLOC");
  // Entering the lookup builds the filter from the branch of that moment, which is 1.
  Entra(local);
  EXPECT_EQ(local->Filter(), QStringLiteral("CODCOLIGADA = 1 AND CODFILIAL = 1"));
  Poe(QStringLiteral("TTMV.CODFILIAL"), QStringLiteral("2"));
  EXPECT_TRUE(Dm->TTMV->FieldByName(QStringLiteral("CODLOC"))->IsNull());
  // The old filter is dropped at once, yet the new one does not come while the lookup keeps the
  // focus.
  EXPECT_TRUE(local->Filter().isEmpty());
  // The lookup still has the focus, and clicking it again would not count as entering. It has to
  // be left first for the filter to be built with branch 2.
  Sai();
  Entra(local);
  EXPECT_EQ(local->Filter(), QStringLiteral("CODCOLIGADA = 1 AND CODFILIAL = 2"));
  EXPECT_TRUE(Dados->LookFilial->Filtered());
  // The branch list is itself limited to the company, so a branch of another one cannot be picked.
  EXPECT_EQ(Dados->LookFilial->Filter(), QStringLiteral("CODCOLIGADA = 1"));
  // the default departments follow the header's branch
  EXPECT_EQ(Busca("TTMV.CODDEPTODEFAULTMOV")->Filter(), QStringLiteral("CODCOLIGADA = 1 AND CODFILIAL  = 2"));
  // The departments' filters change together with the branch, without the lookups being entered,
  // unlike the header's location.
  EXPECT_EQ(Busca("TTMV.CODDEPTODEFAULTITEM")->Filter(), QStringLiteral("CODCOLIGADA = 1 AND CODFILIAL  = 2"));
  // Going from branch 3 to 4 empties location 07 set above, and this filter is renewed
  // immediately, with no entry needed.
  Poe(QStringLiteral("TITMTMV.CODFILIALDESTINO"), QStringLiteral("4"));
  EXPECT_TRUE(Dm->TitmTMV->FieldByName(QStringLiteral("CODLOCDESTINO"))->IsNull());
  EXPECT_EQ(Busca("TITMTMV.CODLOCDESTINO")->Filter(), QStringLiteral("CODCOLIGADA = 1 AND CODFILIAL  = 4"));
}

// The letters decide. F as emitter or destination adds PAGREC <> 1 to its lookup's filter, C adds
// PAGREC <> 2, and E leaves the base filter alone. The edit mode and the consistency check vanish
// only for E/E, the destination's branch and location show only for destination E, and the
// employees' restriction is VENDECOMPRA <> 1 only for E/C.
TEST_P(TipoMovDependentes, EmitterAndDestinationSwitchPartiesAndFilterEmployees)
{
  const QString base = QStringLiteral("(CODCOLIGADA = 1 OR CODCOLIGADA = 0 ) AND (ATIVO = 1)");
  struct Caso {
    const char* Emitente;
    const char* Destino;
    bool Edicao;  // "Edição do Cliente/Fornec.:" and "Consiste Fornecedor:"
    bool CfoEmitente;
    const char* FiltroEmitente;  // after the base filter
    bool PainelCfoDestino;
    const char* FiltroDestino;
    bool PainelDestino;  // destination branch and location
    const char* Vendedores;  // the employees' restriction
  } casos[] = {
      {"F", "E", true, true, " AND (PAGREC <> 1)", false, "", true, "VENDECOMPRA <> 0"},
      {"E", "E", false, false, "", false, "", true, "VENDECOMPRA <> 0"},
      {"E", "C", true, false, "", true, " AND (PAGREC <> 2)", false, "VENDECOMPRA <> 1"},
      {"C", "F", true, true, " AND (PAGREC <> 2)", true, " AND (PAGREC <> 1)", false, "VENDECOMPRA <> 0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Emitente) + "/" + c.Destino);
    // Both columns are set before anything is checked, so the pair that exists for a moment
    // between the two calls is not judged.
    Poe(QStringLiteral("TTMV.TIPODESTIN"), QLatin1String(c.Destino));
    Poe(QStringLiteral("TTMV.TIPOEMITENTE"), QLatin1String(c.Emitente));
    EXPECT_EQ(Mostrado("TTMV.EDICAODESTIN"), c.Edicao);
    EXPECT_EQ(Mostrado("TITMTMV.CONSISTECODCFO"), c.Edicao);
    EXPECT_EQ(!TmvRotuloDoControle(Form->Controle(QStringLiteral("TITMTMV.CONSISTECODCFO")))->isHidden(), c.Edicao);
    EXPECT_EQ(Mostrado("TTMV.CODCOLCFOEMISSAO;CODCFOEMISSAO"), c.CfoEmitente);
    // The filter is checked even when the lookup is hidden: going from F/E to E/E must take the
    // PAGREC condition away again, not just hide the control.
    EXPECT_EQ(Busca("TTMV.CODCOLCFOEMISSAO;CODCFOEMISSAO")->Filter(), base + QLatin1String(c.FiltroEmitente));
    EXPECT_EQ(!GrupoDe("TTMV.CODCOLCFODESTIN;CODCFODESTIN")->isHidden(), c.PainelCfoDestino);
    EXPECT_EQ(Busca("TTMV.CODCOLCFODESTIN;CODCFODESTIN")->Filter(), base + QLatin1String(c.FiltroDestino));
    EXPECT_EQ(!GrupoDe("TITMTMV.EDICAOLOCALESTOQUEDESTINO")->isHidden(), c.PainelDestino);
    // The employees' filter holds more than this restriction, so only the fragment is searched
    // for; a failure prints the whole filter.
    for (const char* v : {"TTMV.CODVEN1", "TTMV.CODVEN2", "TTMV.CODVEN3", "TTMV.CODVEN4"})
      EXPECT_TRUE(Busca(v)->Filter().contains(QLatin1String(c.Vendedores))) << v << Busca(v)->Filter().toStdString();
  }
}

TEST_P(TipoMovDependentes, CustomisedNumberingOffersTheRegisteredGenerators)
{
  // The generator is registered, and the type stored as customised, while no form exists that
  // could have read the former state. Abre then builds the form from a record that already says
  // 'P', so the first checks are about the initial display and not about a change.
  RegistraNumeracaoMov<TNumeroMovDorix>();
  Fecha();
  AtualizaTipo(QStringLiteral("EDICAONUMEROMOV = 'P', BUSCARNUMEROMOV = '1'"), QStringLiteral("1.2.01"));
  Abre(QStringLiteral("1.2.01"));
  QWidget* mascara = Form->Controle(QStringLiteral("TTMV.MASCARANUMEROMOV"));
  QWidget* busca = Form->Controle(QStringLiteral("TTMV.BUSCARNUMEROMOV"));
  TQXSLookupControl* gerador = Form->cLOOKGERARNUMEROMOV;
  ASSERT_NE(gerador, nullptr);
  // stored customised: the generator where the general or branch choice stands
  EXPECT_TRUE(mascara->isHidden());
  EXPECT_TRUE(busca->isHidden());
  EXPECT_FALSE(gerador->isHidden());
  // The generator and the general or branch choice share a parent, as one takes the other's place.
  EXPECT_EQ(gerador->parentWidget(), busca->parentWidget());
  TDataSet* lista = gerador->ListSource() ? gerador->ListSource()->DataSet() : nullptr;
  ASSERT_NE(lista, nullptr);
  // Code 1 is also what was stored in BUSCARNUMEROMOV above, so the stored choice has an entry in
  // the list to show.
  ASSERT_TRUE(lista->Locate(QStringLiteral("CODIGO"), QStringLiteral("1")));
  EXPECT_EQ(lista->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Class. Mov e Fornecedor"));
  struct Caso {
    const char* Edicao;
    bool Personalizada;
  } casos[] = {{"M", false}, {"P", true}, {"E", false}};
  // M, P, E passes into the customised mode and out of it, so both directions of the swap are
  // seen.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Edicao);
    Poe(QStringLiteral("TTMV.EDICAONUMEROMOV"), QLatin1String(c.Edicao));
    EXPECT_EQ(mascara->isHidden(), c.Personalizada);
    EXPECT_EQ(busca->isHidden(), c.Personalizada);
    EXPECT_EQ(gerador->isHidden(), !c.Personalizada);
  }
}

TEST_P(TipoMovDependentes, TheIndexerAppliesToEntriesInTheLocalCurrencyOnly)
{
  // The local currency's symbol is a global. The destructor puts it back on any way out of the
  // test, including the early return of a failed ASSERT.
  struct Restaura {
    QString Simbolo = SimboloMoedaLocal;
    ~Restaura() { SimboloMoedaLocal = Simbolo; }
  } restaura;
  // The symbols must exist, since they are typed into a lookup that has to accept them: Sai
  // expects the focus to leave.
  Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('R$', 'Real')"));
  Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('US$', 'Dolar')"));
  Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('IGPM', 'Indice')"));
  QWidget* indexador = Form->Controle(QStringLiteral("TTMV.CODINDEXADORLAN"));
  struct Caso {
    const char* Local;  // the local currency's symbol
    const char* Moeda;  // typed
    bool Indexador;
  } casos[] = {{"R$", "US$", false}, {"R$", "R$", true}, {"US$", "US$", true}, {"US$", "R$", false}};
  // Local R$ with US$ typed disables the indexer and empties it; local R$ with R$ typed keeps it
  // enabled with IGPM. The last two rows swap the local symbol, which shows that the comparison is
  // with the global and not with a fixed R$.
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Local) + " " + c.Moeda);
    SimboloMoedaLocal = QLatin1String(c.Local);
    // The indexer is filled again in each round, because a round with a foreign currency empties
    // it. Poe writes through the dataset, so this works even while the control is disabled.
    Poe(QStringLiteral("TTMV.CODINDEXADORLAN"), QStringLiteral("IGPM"));
    TQXSLookupSearchKey* moeda = Busca("TTMV.CODMOEDALAN");
    Entra(moeda);
    // The former currency is selected so that typing replaces it; otherwise the new symbol would
    // be joined to the old one.
    moeda->Edit()->selectAll();
    QTest::keyClicks(moeda->Edit(), QLatin1String(c.Moeda));
    Sai();
    EXPECT_EQ(Campo(QStringLiteral("TTMV.CODMOEDALAN")), QLatin1String(c.Moeda));
    EXPECT_EQ(indexador->isEnabled(), c.Indexador);
    EXPECT_EQ(TmvRotuloDoControle(indexador)->isEnabled(), c.Indexador);
    EXPECT_EQ(Campo(QStringLiteral("TTMV.CODINDEXADORLAN")), c.Indexador ? QStringLiteral("IGPM") : QString());
  }
}

TEST_P(TipoMovDependentes, LookupsTakeTheCompanysFilterWhenUsed)
{
  // The kind of report is found by its code for the current system. The ID 7 inserted here is the
  // 7 expected in the filter of IDRELATFAT; the filter of IDRELATNFE names no kind.
  Exec(QStringLiteral("INSERT INTO RRELTIP (ID, CODTIPO, CODAPLIC) VALUES (7, 'FATURA', :1)"), {CodSistema});
  const QString s = CodSistema;
  // The texts are compared character by character, so the leading blanks, the double blanks and
  // the mix of "and" and "AND" are part of what is expected.
  struct Caso {
    const char* Coluna;
    QString Filtro;
  } casos[] = {
      {"TTMV.CODFRMBRUTO", QStringLiteral(" CODCOLIGADA = 1 and APLICACAO = '%1'").arg(s)},
      {"TTMVEXT.CODFRMDESCCONDICIONAL", QStringLiteral(" CODCOLIGADA = 1 AND APLICACAO = '%1'").arg(s)},
      {"TTMVEXT.CODFRMRATEIOFRETE", QStringLiteral("CODCOLIGADA=1 AND APLICACAO='%1'").arg(s)},
      {"TTMV.CODTDOLANDUP", QStringLiteral(" CODCOLIGADA = 1")},
      {"TTMV.CODRPR", QStringLiteral("CODCOLIGADA = 1")},
      {"TTMV.CODCXALAN;CODCOLCXA", QStringLiteral(" ((CODCOLIGADA = 1) OR   (CODCOLIGADA = 0))")},
      {"TTMV.IDRELATFAT",
       QStringLiteral(" (CODCOLIGADA = 1 OR CODCOLIGADA = 0) and CODAPLIC = '%1' and IDTIPORELATORIO = 7").arg(s)},
      {"TTMVEXT.IDRELATNFE", QStringLiteral(" (CODCOLIGADA = 1 OR CODCOLIGADA = 0) and CODAPLIC = '%1'").arg(s)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Coluna);
    TQXSLookupSearchKey* k = Busca(c.Coluna);
    ASSERT_NE(k, nullptr);
    // Before use there must be no filter at all; it appears on entering, which is what the next
    // two statements show.
    EXPECT_TRUE(k->Filter().isEmpty());
    Entra(k);
    EXPECT_EQ(k->Filter(), c.Filtro);
  }
  // a filter set before stays
  TQXSLookupSearchKey* liquido = Busca("TTMV.CODFRMLIQUIDO");
  // Entering fills an empty filter only. This one is narrower than the usual, so replacing it
  // would be noticed.
  liquido->SetFilter(QStringLiteral("CODCOLIGADA = 1 AND CODIGO = 'F0'"));
  Entra(liquido);
  EXPECT_EQ(liquido->Filter(), QStringLiteral("CODCOLIGADA = 1 AND CODIGO = 'F0'"));

  // typed: another company's formula is not found, the company's own is taken
  for (const char* f : {"1,F1,Bruto", "2,F9,Outra"}) {
    // "2,F9,Outra" becomes company 2, code F9 and title Outra. F9 thus exists in the table but
    // lies outside the filter for company 1.
    const QStringList v = QString::fromLatin1(f).split(u',');
    Exec(QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO) VALUES (:1, :2, :3, :4)"),
         {v[0].toInt(), s, v[1], v[2]});
  }
  // This lookup got its company filter in the first row of the table above, so the typed codes are
  // searched within company 1.
  TQXSLookupSearchKey* bruto = Busca("TTMV.CODFRMBRUTO");
  struct Digitado {
    const char* Texto;
    const char* Gravado;
    bool Achado;  // else the lookup keeps the focus
  } digitados[] = {{"F9", "F0", false}, {"F1", "F1", true}};
  // F9 is refused and the column keeps the F0 stored by SetUp; F1 is then typed over the refused
  // text and taken.
  for (const Digitado& d : digitados) {
    SCOPED_TRACE(d.Texto);
    Entra(bruto);
    // The answer is queued beforehand because the message comes up while the focus is leaving,
    // inside Sai. Pending() at zero afterwards proves that the message was really shown.
    if (!d.Achado)
      Dialogos->Answer(mrOk, QStringLiteral("Registro não existe."));
    bruto->Edit()->selectAll();
    QTest::keyClicks(bruto->Edit(), QLatin1String(d.Texto));
    Sai(d.Achado);
    EXPECT_EQ(Dialogos->Pending(), 0);
    EXPECT_EQ(Campo(QStringLiteral("TTMV.CODFRMBRUTO")), QLatin1String(d.Gravado));
  }
}

TEST_P(TipoMovDependentes, HavroBudgetAndDepartmentsFollowTheirSwitches)
{
  // the asset integration: its location for purchases and sales, the asset's value for purchases
  struct Havro {
    const char* Tipo;
    const char* Integracao;
    bool Localizacao;
    bool ValorBem;
  } havro[] = {{"1.2.01", "1", true, true},  {"1.2.01", "3", false, false}, {"1.2.01", "0", true, false},
               {"2.2.01", "1", true, false}, {"2.2.01", "2", false, false}, {"3.1.01", "0", false, false}};
  // In these rows the location is enabled for integrations 0 and 1 of families 1 and 2, and the
  // asset's value only for 1.2.01 with integration 1. So 1.2.01 with 0 has the location without
  // the value, and 3.1.01 has neither.
  for (const Havro& c : havro) {
    SCOPED_TRACE(std::string(c.Tipo) + " " + c.Integracao);
    // The open form follows the cursor of TTMV, so it need not be built again for another type.
    // Pending values are dropped before the cursor moves, and rows of the same type go on in the
    // same edit.
    if (Form->CodigoTipo() != QLatin1String(c.Tipo)) {
      Cancela();
      ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QLatin1String(c.Tipo)));
    }
    // Both are filled before the integration changes; without a value there, the null checks below
    // would prove nothing.
    Poe(QStringLiteral("TTMVEXT.USARLOCALIZACAOHV"), QStringLiteral("1"));
    Poe(QStringLiteral("TITMTMV.CODFRMVALORBEM"), QStringLiteral("F0"));
    Poe(QStringLiteral("TITMTMV.INTEGRARHAVRO"), QLatin1String(c.Integracao));
    EXPECT_EQ(Form->Controle(QStringLiteral("TTMVEXT.USARLOCALIZACAOHV"))->isEnabled(), c.Localizacao);
    EXPECT_EQ(Form->Controle(QStringLiteral("TITMTMV.CODFRMVALORBEM"))->isEnabled(), c.ValorBem);
    // another integration asks for the location and the formula again
    EXPECT_TRUE(Dm->TTMVEXT->FieldByName(QStringLiteral("USARLOCALIZACAOHV"))->IsNull());
    EXPECT_TRUE(Dm->TitmTMV->FieldByName(QStringLiteral("CODFRMVALORBEM"))->IsNull());
  }
  Cancela();
  // the group is offered to purchases, sales and transfers
  for (const char* t : {"1.2.01", "4.1.01", "3.1.01"}) {
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QLatin1String(t)));
    // Only the 4 of these three families hides the group; it stands in the middle, so the group
    // must also come back for 3.1.01.
    EXPECT_EQ(GrupoDe("TITMTMV.INTEGRARHAVRO")->isHidden(), t[0] == '4') << t;
  }
  ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));

  // the new budget's choices while "Controla Orçamento" is ticked (offered by the module's parameter)
  Exec(QStringLiteral("UPDATE zPAR SET CONTROLEORCAMENTO = '1'"));
  // The table was changed by SQL behind the general parameters' back. They are cleared first and
  // the form built afterwards, so that it sees the new value.
  LimpaParametrosGerais();
  Fecha();
  Abre(QStringLiteral("1.2.01"));
  auto* orcamento = Form->findChild<QGroupBox*>(QStringLiteral("gbOrcamento"));
  ASSERT_NE(orcamento, nullptr);
  ASSERT_FALSE(orcamento->isHidden());
  QCheckBox* controla = nullptr;
  for (QCheckBox* c : orcamento->findChildren<QCheckBox*>())
    if (c->text() == QStringLiteral("Controla Orçamento"))
      controla = c;
  ASSERT_NE(controla, nullptr);
  const auto escolhas = [&](bool Ligadas) {
    for (QWidget* w : orcamento->findChildren<TQXSLookupControl*>())
      EXPECT_EQ(w->isEnabled(), Ligadas) << w->objectName().toStdString();
  };
  // The box starts unticked, so the first click must tick it and the second untick it; the
  // assertion stops the test if that order does not hold.
  for (bool marcado : {true, false}) {
    MostraPaginaDe(controla);
    QTest::mouseClick(controla, Qt::LeftButton, Qt::NoModifier, QPoint(8, controla->height() / 2));
    ASSERT_EQ(controla->isChecked(), marcado);
    escolhas(marcado);
  }

  // departments: the defaults while edited and the branch of issue is shown
  struct Depto {
    const char* Coluna;
    const char* Valor;
    bool DefaultMov, ObrigaMov, DefaultItem, ObrigaItem, Copia;
  } deptos[] = {
      {"TTMVEXT.EDICAOFILIAL", "M", false, false, false, false, false},
      {"TTMV.EDICAODEPARTAMENTO", "1", true, true, false, false, false},
      {"TITMTMV.EDICAODEPARTAMENTOIT", "1", true, true, true, true, true},
      {"TTMVEXT.COPIARDEPTOMOVPARITEM", "1", true, true, false, true, true},
      {"TTMVEXT.COPIARDEPTOMOVPARITEM", "0", true, true, true, true, true},
      {"TTMVEXT.EDICAOFILIAL", "E", false, true, false, true, true},
      {"TTMVEXT.EDICAOFILIAL", "M", true, true, true, true, true},
      {"TTMV.EDICAODEPARTAMENTO", "0", false, false, true, true, true},
  };
  // The defaults need the branch of issue shown as well as their department edited: EDICAOFILIAL =
  // E disables both defaults but leaves the obligations alone, and M brings them back. Copying the
  // movement's department to the item disables only the item's default. The last row turns the
  // movement's department off, and the item's three controls stay enabled.
  for (const Depto& c : deptos) {
    SCOPED_TRACE(std::string(c.Coluna) + "=" + c.Valor);
    Poe(QLatin1String(c.Coluna), QLatin1String(c.Valor));
    EXPECT_EQ(Form->Controle(QStringLiteral("TTMV.CODDEPTODEFAULTMOV"))->isEnabled(), c.DefaultMov);
    EXPECT_EQ(Form->Controle(QStringLiteral("TTMVEXT.OBRIGADEPTOMOV"))->isEnabled(), c.ObrigaMov);
    EXPECT_EQ(Form->Controle(QStringLiteral("TTMV.CODDEPTODEFAULTITEM"))->isEnabled(), c.DefaultItem);
    EXPECT_EQ(Form->Controle(QStringLiteral("TTMVEXT.OBRIGADEPTOITMMOV"))->isEnabled(), c.ObrigaItem);
    EXPECT_EQ(Form->Controle(QStringLiteral("TTMVEXT.COPIARDEPTOMOVPARITEM"))->isEnabled(), c.Copia);
  }
  // the item's cost centre is typed unless copied from the movement
  Poe(QStringLiteral("TITMTMV.COPIARCCUSTOMOVPARAITEM"), QStringLiteral("1"));
  EXPECT_FALSE(Form->Controle(QStringLiteral("TITMTMV.CODCCUSTO"))->isEnabled());
  Poe(QStringLiteral("TITMTMV.COPIARCCUSTOMOVPARAITEM"), QStringLiteral("0"));
  EXPECT_TRUE(Form->Controle(QStringLiteral("TITMTMV.CODCCUSTO"))->isEnabled());
}

TEST_P(TipoMovDependentes, TheBillingTabIsOfferedToOrdersAndTransfersOnly)
{
  // The page is recognised by its caption, which is not the same for all types: it contains
  // "Faturamento" or is exactly "Integração Transferência". The tree is searched again at each
  // call, among its top-level entries, and null means that neither caption was found.
  const auto faturamento = [&]() -> QTreeWidgetItem* {
    for (int i = 0; i < Form->tvPaginas->topLevelItemCount(); ++i)
      if (Form->tvPaginas->topLevelItem(i)->text(0).contains(QStringLiteral("Faturamento")) ||
          Form->tvPaginas->topLevelItem(i)->text(0) == u"Integração Transferência")
        return Form->tvPaginas->topLevelItem(i);
    return nullptr;
  };
  struct Caso {
    const char* Tipo;
    bool Oferecido;
  } casos[] = {{"1.1.01", true},  {"1.2.01", false}, {"2.1.01", true},
               {"2.2.01", false}, {"3.1.01", true},  {"4.1.01", false}};
  // Families 1.1, 2.1 and 3.1 have the tab; 1.2, 2.2 and 4.1 do not. The order alternates, so the
  // tab has to be shown and hidden again on the same form.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Tipo);
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QLatin1String(c.Tipo)));
    ASSERT_NE(faturamento(), nullptr);
    EXPECT_EQ(!faturamento()->isHidden(), c.Oferecido);
  }
  // a new type: the code typed decides
  Form->btnNovo->click();
  ASSERT_EQ(Dm->TTMV->State(), dsInsert);
  // 2.1.05 is not stored anywhere; the tab must appear from the typed code alone, while the record
  // is still being inserted.
  DigitaCodigo(Form->cCODTMV, QStringLiteral("2.1.05"));
  EXPECT_FALSE(faturamento()->isHidden());
  // The confirmation opens inside the click on the undo button, so its answer has to be waiting
  // before it.
  Dialogos->Answer(mrYes, QStringLiteral("Confirma o cancelamento"));
  Form->btnDesfazer->click();
}

// A changed parameter switches the controls depending on it; undone, the stored values do.
TEST_P(TipoMovDependentes, ChangedParametersSwitchTheControlsDependingOnThem)
{
  // The first two look at the control itself, the other two at its parent, for parameters that
  // switch a whole group.
  enum Efeito { Habilita, Mostra, HabilitaGrupo, MostraGrupo };
  // The rows build on each other. ACEITANUMSERIE = 1 enables USANUMSERIESEQ, the next row ticks
  // it, and ACEITANUMSERIE = 0 disables it; the "0" read after the loop is the proof that it was
  // unticked too. Rows repeating a column and value look at a further control affected by the same
  // change.
  struct Caso {
    const char* Coluna;
    const char* Valor;
    const char* Controle;
    Efeito Como;
    bool Ligado;
  } casos[] = {
      {"TTMV.EDICAOENTREGA", "E", "TTMVEXT.EDICAOPRAZOENTREGA", Habilita, true},
      {"TTMV.EDICAOENTREGA", "M", "TTMVEXT.EDICAOPRAZOENTREGA", Habilita, false},
      {"TITMTMV.EDICAODATAEMISSAO", "E", "TTMVEXT.DTEMISSAOBRANCO", Habilita, true},
      {"TTMV.ACEITANUMSERIE", "1", "TTMV.USANUMSERIESEQ", Habilita, true},
      {"TTMV.USANUMSERIESEQ", "1", "TTMV.USANUMSERIESEQ", Habilita, true},
      {"TTMV.ACEITANUMSERIE", "0", "TTMV.USANUMSERIESEQ", Habilita, false},
      {"TITMTMV.AGRUPARITENSINCLUSAO", "1", "TITMTMV.AGRUPARITENSINCLUSAO", Habilita, true},
      {"TITMTMV.VERPRJTRF", "2", "TITMTMV.AGRUPARITENSINCLUSAO", Habilita, false},
      {"TITMTMV.EDITARFORMAPAGAMENTO", "1", "TTMV.CODCPG", Habilita, false},
      {"TITMTMV.EDITARFORMAPAGAMENTO", "1", "TTMV.EDICAOCONDPGTO", HabilitaGrupo, false},
      {"TITMTMV.EDITARFORMAPAGAMENTO", "1", "TTMVEXT.GERARLCTCARTAO", Habilita, true},
      {"TITMTMV.EMITECUPOMFISCAL", "1", "TTMVEXT.GERALCTAGRUPADO", Habilita, true},
      {"TITMTMV.EMITECUPOMFISCAL", "0", "TTMVEXT.GERALCTAGRUPADO", Habilita, false},
      {"TITMTMV.USADESCIT", "1", "TITMTMV.TIPODESCIT", Habilita, true},  // the discount's group
      {"TITMTMV.TIPODESCIT", "P", "TTMVEXT.COPIAPERCENTDESCPRD", Habilita, true},
      {"TTMVEXT.COPIAPERCENTDESCPRD", "1", "TTMVEXT.COPIAPERCENTDESCPRD", Habilita, true},
      {"TITMTMV.TIPODESCIT", "V", "TTMVEXT.COPIAPERCENTDESCPRD", Habilita, false},
      {"TITMTMV.USACONTATRABALHO", "A", "TITMTMV.CODCOLCFOCT;CODCFOCT", Mostra, true},
      {"TITMTMV.USACONTATRABALHO", "N", "TITMTMV.CODCOLCFOCT;CODCFOCT", Mostra, false},
      {"TITMTMV.EDITAPRECOTOTIT", "1", "TTMVEXT.CODVALOROPFRM1", MostraGrupo, false},
      {"TITMTMV.EDITAPRECOTOTIT", "0", "TTMVEXT.CODVALOROPFRM2", MostraGrupo, true},
      {"TITMTMV.USAFRMVALOROP1LAN", "1", "TITMTMV.CODFRMVALOROP1LAN", Habilita, true},
      {"TITMTMV.CALCULAJUROS", "1", "TITMTMV.USAFRMVALOROP1LAN", Habilita, false},
      {"TITMTMV.CALCULAJUROS", "1", "TITMTMV.CODFRMVALOROP1LAN", Habilita, false},
      {"TITMTMV.USAFRMVALOROP3LAN", "1", "TITMTMV.CODFRMVALOROP3LAN", Habilita, true},
      {"TTMVEXT.USARCOPIA", "1", "TTMVEXT.IDMOTIVOREF", Habilita, true},
      {"TTMVEXT.NFE", "2", "TTMVEXT.IDRELATNFE", Mostra, true},
      {"TTMVEXT.NFE", "0", "TTMVEXT.CODFRMVALSERVICONFE", Mostra, false},
      {"TTMVEXT.TIPORATEIOFRETE", "2", "TTMVEXT.CODFRMRATEIOFRETE", Mostra, true},
      {"TTMVEXT.TIPORATEIODEDOUT", "1", "TTMVEXT.CODFRMRATEIODEDOUT", Mostra, false},
      {"TTMVEXT.EDICAOFILIAL", "", "TTMV.CODFILIAL", Mostra, false},
      {"TTMVEXT.EDICAOFILIAL", "M", "TTMV.CODFILIAL", Mostra, true},
      // the invoice's report after the entries and the kind of document
      {"TTMV.FATURA", "0", "TTMV.IDRELATFAT", Habilita, false},
      {"TTMV.FATURA", "0", "TTMV.IDRELATDUP", Habilita, false},
      {"TTMV.TIPODOCGERADO", "F", "TTMV.IDRELATFAT", Habilita, true},
      {"TTMV.TIPODOCGERADO", "O", "TTMV.IDRELATFAT", Habilita, false},
      {"TTMV.TIPODOCGERADO", "O", "TTMV.IDRELATDUP", Habilita, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Coluna) + "=" + c.Valor + " " + c.Controle);
    Poe(QLatin1String(c.Coluna), QLatin1String(c.Valor));
    QWidget* w = Form->Controle(QLatin1String(c.Controle));
    ASSERT_NE(w, nullptr);
    if (c.Como == HabilitaGrupo || c.Como == MostraGrupo)
      w = w->parentWidget();
    // isEnabled() is also false when an ancestor is disabled, whereas isHidden() speaks of the
    // widget alone. A control inside a hidden group would not report itself hidden, hence the step
    // to the parent.
    EXPECT_EQ(c.Como == Habilita || c.Como == HabilitaGrupo ? w->isEnabled() : !w->isHidden(), c.Ligado);
  }
  // the entries' generation is asked only while entries are generated
  const auto exigido = [&](const char* Coluna) { return Dm->TTMV->FieldByName(QLatin1String(Coluna))->Required; };
  EXPECT_FALSE(exigido("EDICAOLAN"));
  Poe(QStringLiteral("TTMV.FATURA"), QStringLiteral("1"));
  EXPECT_TRUE(exigido("EDICAOLAN"));
  EXPECT_FALSE(exigido("CODTDOLANNF"));
  Poe(QStringLiteral("TTMV.TIPODOCGERADO"), QStringLiteral("F"));
  EXPECT_TRUE(exigido("CODTDOLANNF"));

  // the boxes turned off were unticked
  EXPECT_EQ(Campo(QStringLiteral("TTMV.USANUMSERIESEQ")), QStringLiteral("0"));
  EXPECT_EQ(Campo(QStringLiteral("TITMTMV.AGRUPARITENSINCLUSAO")), QStringLiteral("0"));
  // Unlike the two before it, this column goes back to null and not to 0 when the discount's kind
  // becomes V.
  EXPECT_TRUE(Dm->TTMVEXT->FieldByName(QStringLiteral("COPIAPERCENTDESCPRD"))->IsNull());

  // employee 1 related to the login user: its title names the box, its choices go
  QWidget* titulo = Form->Controle(QStringLiteral("TITMTMV.NOMEVEN1"));
  MostraPaginaDe(titulo);
  Digita(titulo, QStringLiteral("Vendedor"));
  auto* relaciona = qobject_cast<QCheckBox*>(Form->Controle(QStringLiteral("TTMV.NUMEROVERSAOTMOV")));
  EXPECT_EQ(relaciona->text(), QStringLiteral("Relacionar Vendedor com Usuário de Login"));
  Poe(QStringLiteral("TTMV.NUMEROVERSAOTMOV"), QStringLiteral("1"));
  // The "1" given to Poe only means ticked; the value this box stores when ticked is 3.
  EXPECT_EQ(Campo(QStringLiteral("TTMV.NUMEROVERSAOTMOV")), QStringLiteral("3"));
  for (const char* c : {"TTMV.EDICAOVEN1", "TTMV.CODVEN1", "TTMV.EDICAOCOMISVEN1"})
    EXPECT_FALSE(Form->Controle(QLatin1String(c))->isEnabled()) << c;
  // With the title empty the caption falls back to the standard name of employee 1.
  Digita(titulo, QString());
  EXPECT_EQ(relaciona->text(), QStringLiteral("Relacionar Funcionário 1 com Usuário de Login"));

  // undone: the stored values
  Dialogos->Answer(mrYes, QStringLiteral("Confirma o cancelamento"));
  Form->btnDesfazer->click();
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_TRUE(Form->Controle(QStringLiteral("TTMVEXT.CODFRMRATEIOFRETE"))->isHidden());
  // Enabled again because SetUp stored FATURA = 1 and TIPODOCGERADO = F; the edit undone had ended
  // with F as well, but earlier rows had switched the report off.
  EXPECT_TRUE(Form->Controle(QStringLiteral("TTMV.IDRELATFAT"))->isEnabled());
  EXPECT_TRUE(Form->Controle(QStringLiteral("TTMV.CODVEN1"))->isEnabled());
  EXPECT_FALSE(Form->Controle(QStringLiteral("TTMVEXT.GERALCTAGRUPADO"))->isEnabled());
}

// Each item of the list stands for one bit, item 2 for 4 and item 4 for 16. Ticking 2 gives 4,
// adding 0 gives 5, taking 2 away leaves 1, and adding 4 gives 17. Items 2 and 4 exclude each
// other: while one is ticked the other is not offered. The kind of consumption is shown while
// either of them is ticked.
TEST_P(TipoMovDependentes, SupplyKindsAndTheWorkAccountFollowTheirParameters)
{
  // the consumption is worked out or given back, and then its kind is asked
  auto* ressuprimento = qobject_cast<TQXSDBBinCheckListBox*>(Form->Controle(QStringLiteral("TITMTMV.TIPOGESTAOMAT")));
  ASSERT_NE(ressuprimento, nullptr);
  QWidget* consumo = Form->Controle(QStringLiteral("TITMTMV.TIPOCONSUMO"));
  // The items of the list are switched one by one through their flags; the list itself stays
  // enabled.
  const auto ligado = [&](int Item) { return (ressuprimento->item(Item)->flags() & Qt::ItemIsEnabled) != 0; };
  EXPECT_TRUE(consumo->isHidden());
  struct Caso {
    int Item;  // toggled
    int Valor;
    bool Consumo, Calculo, Devolucao;  // shown, and the two items offered
  } casos[] = {{2, 4, true, true, false},
               {0, 5, true, true, false},
               {2, 1, false, true, true},
               {4, 17, true, false, true},
               {4, 1, false, true, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Item);
    ASSERT_TRUE(ressuprimento->Toggle(c.Item));
    EXPECT_EQ(ressuprimento->Valor(), c.Valor);
    EXPECT_EQ(!consumo->isHidden(), c.Consumo);
    EXPECT_EQ(ligado(2), c.Calculo);
    EXPECT_EQ(ligado(4), c.Devolucao);
  }
  // The column is compared only after the list has been left, which is simulated here.
  ressuprimento->DoExit();
  EXPECT_EQ(Dm->TitmTMV->FieldByName(QStringLiteral("TIPOGESTAOMAT"))->AsInteger(), 1);
  EXPECT_TRUE(consumo->isHidden());
  // The edit is given up before the form is closed and the cursor goes to other types.
  Cancela();

  // the work account's choices by family
  Exec(QStringLiteral("UPDATE zPAR SET USACONTATRABALHO = 1, USARELACPRODFORN = 1"));
  LimpaParametrosGerais();
  Fecha();
  // As with the branch list, the module has to exist before the form that uses its lists is built.
  Lookups = std::make_unique<TdmMedulonLk>();
  Abre(QStringLiteral("1.2.01"));
  struct Conta {
    const char* Tipo;
    const char* Codigos;
    bool Relacionados;  // "Visualizar apenas produtos relacionados com o Cliente / Fornecedor"
  } contas[] = {{"1.2.01", "NACB", true},
                {"3.1.01", "NMR", false},
                {"2.2.01", "NDGESVMRPFO", true},
                {"4.1.01", "NDGESVMRPFO", false}};
  // The list is fetched once and read again for each type: the same dataset changes its contents
  // as the cursor of TTMV moves.
  TDataSet* lista = Lookups->Lista(QStringLiteral("LookContaTrabalho"));
  for (const Conta& c : contas) {
    SCOPED_TRACE(c.Tipo);
    ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QLatin1String(c.Tipo)));
    EXPECT_FALSE(GrupoDe("TITMTMV.USACONTATRABALHO")->isHidden());
    QString codigos;
    // The codes are joined in the order of the list, so "NACB" checks four entries, their order
    // and the absence of a fifth.
    for (lista->First(); !lista->Eof(); lista->Next())
      codigos += lista->FieldByName(QStringLiteral("CODIGO"))->AsString();
    EXPECT_EQ(codigos, QLatin1String(c.Codigos));
    EXPECT_EQ(Mostrado("TITMTMV.USARELACPRODFORN"), c.Relacionados);
  }
  // The loop ended on 4.1.01, whose choices include O; on 1.2.01 this entry would not be found.
  ASSERT_TRUE(
      Lookups->Lista(QStringLiteral("LookContaTrabalho"))->Locate(QStringLiteral("CODIGO"), QStringLiteral("O")));
  EXPECT_EQ(lista->FieldByName(QStringLiteral("DESCRICAO"))->AsString(),
            QStringLiteral("NF de Devolução de Sobra de Produção"));
}

TEST_P(TipoMovDependentes, APurchaseRequisitionLocksStockEffectsAndAnOrderItsNumbering)
{
  QGroupBox* saldos = GrupoDe("TITMTMV.EFEITOSALDOA1");
  QGroupBox* financeiro = GrupoDe("TITMTMV.EFEITOSALDOB2");
  QWidget* custoA = Form->Controle(QStringLiteral("TTMV.AFETACUSTOREP"));
  // An effect on stock is set first, so that turning the type into a requisition has something to
  // take away and must say so.
  Poe(QStringLiteral("TITMTMV.EFEITOSALDOA1"), QStringLiteral("A"));
  struct Caso {
    const char* Tipo;  // "": the popup clears it
    const char* Mensagem;
    bool Liberado;  // the stock page shown afterwards
  } casos[] = {
      {"1", "Movimentos do tipo Solicitação de Compra não podem afetar estoque", false},
      {"", nullptr, true},
      {"1", nullptr, false},  // nothing left to take away
      {"0", nullptr, true},
  };
  // The first row takes the effect away with a message. Clearing the type unlocks the stock page,
  // and choosing 1 again locks it silently because no effect is left. The popup's first action is
  // used for the empty value, the others go through the column.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Tipo);
    Form->MostraPagina(QStringLiteral("Faturamento/Outras Opções"));
    if (c.Mensagem)
      Dialogos->Answer(mrOk, QString::fromUtf8(c.Mensagem));
    if (*c.Tipo)
      Poe(QStringLiteral("TITMTMV.TIPOMOVCOMPRAS"), QLatin1String(c.Tipo));
    else
      Form->popTipoMovCompras->actions().first()->trigger();
    EXPECT_EQ(Dialogos->Pending(), 0);
    EXPECT_EQ(Campo(QStringLiteral("TITMTMV.TIPOMOVCOMPRAS")), QLatin1String(c.Tipo));
    Form->MostraPagina(QStringLiteral("Itens/Estoque"));
    EXPECT_EQ(saldos->isEnabled(), c.Liberado);
    EXPECT_EQ(financeiro->isEnabled(), c.Liberado);
    EXPECT_EQ(custoA->isEnabled(), c.Liberado);
  }
  // The effect went from A to N in the first row, and unlocking the page afterwards did not bring
  // A back.
  EXPECT_EQ(Campo(QStringLiteral("TITMTMV.EFEITOSALDOA1")), QStringLiteral("N"));
  // the header's replacement cost is taken away too
  Poe(QStringLiteral("TTMV.AFETACUSTOREP"), QStringLiteral("1"));
  // The last row left the type at 0, so the replacement cost could be ticked just above; with it
  // ticked, choosing 1 must show the message again.
  Dialogos->Answer(mrOk, QStringLiteral("Movimentos do tipo Solicitação de Compra não podem afetar estoque"));
  Poe(QStringLiteral("TITMTMV.TIPOMOVCOMPRAS"), QStringLiteral("1"));
  EXPECT_EQ(Dialogos->Pending(), 0);
  EXPECT_EQ(Campo(QStringLiteral("TTMV.AFETACUSTOREP")), QStringLiteral("0"));

  // an order's number is shown, not typed
  Poe(QStringLiteral("TITMTMV.TIPOMOVCOMPRAS"), QStringLiteral("2"));
  Poe(QStringLiteral("TTMV.EDICAONUMEROMOV"), QStringLiteral("P"));
  EXPECT_EQ(Campo(QStringLiteral("TTMV.EDICAONUMEROMOV")), QStringLiteral("P"));
  Dialogos->Answer(mrOk, QStringLiteral("Movimentos do tipo Pedido de Compra não podem ter numeração do tipo Edita."));
  Poe(QStringLiteral("TTMV.EDICAONUMEROMOV"), QStringLiteral("E"));
  EXPECT_EQ(Dialogos->Pending(), 0);
  // The refused E is replaced by M, not by the P that stood there before.
  EXPECT_EQ(Campo(QStringLiteral("TTMV.EDICAONUMEROMOV")), QStringLiteral("M"));
}

// The total price, the reference reason and the maxima by product and service, each after
// the switches the user changes; the controls' own widgets are looked at, never their labels.
TEST_P(TipoMovDependentes, TotalPriceReferenceReasonAndMaximaFollowTheirSwitches)
{
  enum Efeito { Habilita, HabilitaGrupo, MostraGrupo };
  // The total price group needs EDICAOPRECO other than N and EDITAPRECOTOTIT ticked. N disables
  // both, and going on to M enables the group without another click, so the tick survived. The
  // maxima behave alike: identification P disables them, and A brings them back with
  // CONSISTIRMAXPRODESERV still ticked.
  struct Caso {
    const char* Coluna;
    const char* Valor;
    const char* Controle;  // "gbPrecoTotal" and "eMaximoServicos" are found by name
    Efeito Como;
    bool Ligado;
  } casos[] = {
      {"TITMTMV.EDICAOPRECO", "E", "TITMTMV.EDITAPRECOTOTIT", Habilita, true},
      {"TITMTMV.EDITAPRECOTOTIT", "0", "gbPrecoTotal", Habilita, false},
      {"TITMTMV.EDITAPRECOTOTIT", "1", "gbPrecoTotal", Habilita, true},
      {"TITMTMV.EDITAPRECOTOTIT", "1", "TTMVEXT.CODVALOROPFRM1", MostraGrupo, false},
      {"TITMTMV.EDITAPRECOTOTIT", "1", "TTMVEXT.CODVALOROPFRM2", MostraGrupo, false},
      {"TITMTMV.EDICAOPRECO", "N", "TITMTMV.EDITAPRECOTOTIT", Habilita, false},
      {"TITMTMV.EDICAOPRECO", "N", "gbPrecoTotal", Habilita, false},
      {"TITMTMV.EDICAOPRECO", "M", "gbPrecoTotal", Habilita, true},
      {"TITMTMV.EDITAPRECOTOTIT", "0", "gbPrecoTotal", Habilita, false},
      {"TITMTMV.EDITAPRECOTOTIT", "0", "TTMVEXT.CODVALOROPFRM1", MostraGrupo, true},
      // the reference reason: the copy by reference decides, the second switch re-reads it
      {"TITMTMV.CAMPOSCOMPLEMENTARES", "1", "TTMVEXT.EDITARCCOMPLMOVSEPARADO", Habilita, true},
      {"TTMVEXT.USARCOPIA", "0", "TTMVEXT.IDMOTIVOREF", Habilita, false},
      {"TTMVEXT.EDITARCCOMPLMOVSEPARADO", "1", "TTMVEXT.IDMOTIVOREF", Habilita, false},
      {"TTMVEXT.USARCOPIA", "1", "TTMVEXT.IDMOTIVOREF", Habilita, true},
      {"TTMVEXT.EDITARCCOMPLMOVSEPARADO", "0", "TTMVEXT.IDMOTIVOREF", Habilita, true},
      // maxima by product and service: products and services, and their box ticked
      {"TTMV.TIPOIDENTIFIC", "A", "TITMTMV.CONSISTIRMAXPRODESERV", Habilita, true},
      {"TITMTMV.CONSISTIRMAXPRODESERV", "0", "eMaximoServicos", Habilita, false},
      {"TITMTMV.CONSISTIRMAXPRODESERV", "1", "TITMTMV.NUMEROMAXIMOITPRODUTO", Habilita, true},
      {"TITMTMV.CONSISTIRMAXPRODESERV", "1", "eMaximoServicos", Habilita, true},
      {"TTMV.TIPOIDENTIFIC", "P", "eMaximoServicos", Habilita, false},
      {"TTMV.TIPOIDENTIFIC", "P", "TITMTMV.NUMEROMAXIMOITPRODUTO", Habilita, false},
      {"TTMV.TIPOIDENTIFIC", "A", "eMaximoServicos", Habilita, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Coluna) + "=" + c.Valor + " " + c.Controle);
    Poe(QLatin1String(c.Coluna), QLatin1String(c.Valor));
    const QString nome = QLatin1String(c.Controle);
    // A name with a dot is a column and goes through Controle; the two names without one are
    // searched among the form's children.
    QWidget* w = nome.contains(u'.') ? Form->Controle(nome) : Form->findChild<QWidget*>(nome);
    ASSERT_NE(w, nullptr);
    if (c.Como == HabilitaGrupo || c.Como == MostraGrupo)
      w = w->parentWidget();
    EXPECT_EQ(c.Como == MostraGrupo ? !w->isHidden() : w->isEnabled(), c.Ligado);
    // The label is checked only where the control itself is switched, and only if it has one.
    if (QLabel* l = TmvRotuloDoControle(w); l && c.Como == Habilita) {
      EXPECT_EQ(l->isEnabled(), c.Ligado);
    }
  }
}

// A parameter that makes another column required paints that column's control at once.
TEST_P(TipoMovDependentes, AColumnMadeRequiredIsPaintedAsSoonAsItsSwitchChanges)
{
  // The background that marks a required control. Each parameter is switched on and off again, so
  // a colour left behind would be noticed as well.
  const QColor exigido(255, 255, 225);
  struct Caso {
    const char* Coluna;
    const char* Valor;
    const char* Controle;
    bool Pintado;
  } casos[] = {
      {"TITMTMV.USAORDENARALIQ", "1", "TITMTMV.TRBORDENACAO", true},
      {"TITMTMV.USAORDENARALIQ", "0", "TITMTMV.TRBORDENACAO", false},
      {"TITMTMV.VALORPRIMPARCELA", "4", "TITMTMV.OPERACAOPRIMPARCELA", true},
      {"TITMTMV.VALORPRIMPARCELA", "0", "TITMTMV.OPERACAOPRIMPARCELA", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Coluna) + "=" + c.Valor);
    Poe(QLatin1String(c.Coluna), QLatin1String(c.Valor));
    QWidget* w = Form->Controle(QLatin1String(c.Controle));
    ASSERT_NE(w, nullptr);
    // Nothing else happens between the change and this reading, neither a page shown nor the focus
    // moved, so the colour must have been set by the change itself.
    EXPECT_EQ(w->palette().color(QPalette::Base) == exigido, c.Pintado);
  }
}

// Tests written with TEST_P do not run until their suite is instantiated; a new one added above is
// covered by this line too.
QX_INSTANTIATE_DB_TEST(TipoMovDependentes);

}  // namespace
