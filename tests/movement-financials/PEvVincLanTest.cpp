// The entry link form: returns, advances and credit notes moved between the two lists by
// its buttons, the refusals that leave the lists as they were, and OK writing links and
// totals together.
#include "FinanceiroMovFixture.h"
#include "LookupTyping.h"
#include "MDdVinculaMov.h"
#include "Main.h"
#include "PEDadosApp.h"
#include "PEmVinculo.h"
#include "PEmBaixa.h"
#include "PEuBaixa.h"
#include "PEuPlugin.h"
#include "PEvVincLan.h"
#include "PlenorbQX.h"
#include "PLPluginMan.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "ui/Forms.h"
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

// Drives the link form with real mouse clicks and keystrokes against a test database, then checks
// the lists, the labels and the rows left in FLAN, FRELLAN and TMOV. Most tests insert entries
// with Lan and open the form through Abre, whose modal hook runs the test's callback while the
// form is shown. Inside it, Seleciona picks rows, the form's buttons move them, and a qxui::Script
// must hold the answers before the click that raises a question. Afterwards Valor and Relacoes
// read back what was stored. Parameters and the modal hook are shared by the whole process, so
// tests set what they rely on and TearDown puts the hook back.
class VincLan : public FinanceiroMovDb {
protected:
  void SetUp() override
  {
    // Comes before everything else, because Qt lets no widget be built until its application
    // object exists.
    qxui::App();
    FinanceiroMovDb::SetUp();
    // The number stored in EDEVOLUCAO decides how the form treats a document: 0 a plain entry, 1 a
    // return, 2 an advance, 3 a credit note, 4 a forecast. The tests rely on these five codes, not
    // on the letters.
    for (const auto& [tdo, especie] :
         {std::pair{"DUP", 0}, std::pair{"DEV", 1}, std::pair{"ADI", 2}, std::pair{"NC", 3}, std::pair{"PRV", 4}})
      Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, :1, 3, :2)",
           {QString::fromLatin1(tdo), especie});
    // C02 is the second party, used to prove that entries outside the origin's customer stay out
    // of the candidates unless a plug-in or the party chooser brings them in.
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO) VALUES (1, 'C02', 'Dois', "
        "'Dois', 1, 1)");
    // Inserted only when absent, since the database may already hold the currency. R$ is the
    // default currency of the entries made by Lan.
    if (ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}, 0).toInt() == 0)
      Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('R$', 'Real')");
    // Some tests turn this on, and it outlives them, so each test starts with links between
    // branches off.
    ParametrosPecuno()->PermitirVincularEntreFiliais = false;
    // Setting a hook returns the one before it. Passing null both clears the hook and captures the
    // old one, which TearDown restores.
    FHook = SetModalFormHook(nullptr);
  }
  void TearDown() override
  {
    SetModalFormHook(FHook);
    TfdVinculaMov::InstalaFormularioVinculo(nullptr);
    FinanceiroMovDb::TearDown();
  }
  // An open entry of customer C01, branch 1, due on the session's date.
  void Lan(int Id, const char* Tdo, int PagRec, double Valor, const QMap<QString, QVariant>& Extra = {})
  {
    // The defaults describe an entry that can be linked: STATUSLAN 0 with nothing settled, not
    // invoiced, in R$. Tests make a settled one by passing STATUSLAN 1, usually with VALORBAIXADO
    // as well.
    QMap<QString, QVariant> c{{"CODCOLIGADA", 1},
                              {"IDLAN", Id},
                              {"CODTDO", QString::fromLatin1(Tdo)},
                              {"PAGREC", PagRec},
                              {"VALORORIGINAL", Valor},
                              {"VALORBAIXADO", 0},
                              {"STATUSLAN", 0},
                              {"NFOUDUP", 0},
                              {"CODCOLCFO", 1},
                              {"CODCFO", QStringLiteral("C01")},
                              {"CODFILIAL", 1},
                              {"CODMOEVALORORIGINAL", QStringLiteral("R$")},
                              {"DATAVENCIMENTO", QDateTime(PEDadosAppData(), QTime())}};
    // QMap::insert replaces the value of an existing key, so Extra overrides the defaults:
    // {"CODFILIAL", 2} turns branch 1 into 2, while a new key such as IDMOV is added.
    for (auto i = Extra.begin(); i != Extra.end(); ++i)
      c.insert(i.key(), i.value());
    Insere(QStringLiteral("FLAN"), c);
  }
  static QDate PEDadosAppData() { return PEDadosApp()->GetDataBase(); }
  QString Valor(int Id, const char* Coluna)
  {
    return ExecSQLValor(QStringLiteral("SELECT %1 FROM FLAN WHERE CODCOLIGADA = 1 AND IDLAN = :1").arg(L(Coluna)), {Id},
                        QVariant())
        .toString();
  }
  // For plain ASCII only. Messages with accents go through QStringLiteral or fromUtf8 instead, as
  // Latin-1 would misread their UTF-8 bytes.
  static QString L(const char* T) { return QString::fromLatin1(T); }
  // Writes each relation as IDLAN>IDLANREL:TIPOREL, so "801>700:22" is entry 801 tied to advance
  // 700 with type 22. The fixed order lets a test compare the whole table as one string, and no
  // relations give an empty string.
  QString Relacoes()
  {
    QStringList r;
    ForEachSQLRecord(QStringLiteral("SELECT IDLAN, IDLANREL, TIPOREL FROM FRELLAN ORDER BY IDLAN, IDLANREL"), {},
                     [&r](TDataSet* D) {
                       r << QStringLiteral("%1>%2:%3")
                                .arg(D->Fields(0)->AsInteger())
                                .arg(D->Fields(1)->AsInteger())
                                .arg(D->Fields(2)->AsInteger());
                     });
    return r.join(u' ');
  }
  // The IDLANs of a list, in its order.
  static QStringList Ids(TDataSet* D)
  {
    QStringList r;
    // The walk moves the list's current row, so a test that reads a field afterwards has to place
    // the row again with Locate or a click.
    for (D->First(); !D->Eof(); D->Next())
      r << D->FieldByName(QStringLiteral("IDLAN"))->AsString();
    return r;
  }
  static QStringList Vinc(TfvVincLan* F) { return Ids(F->Vinculados); }
  // Goes through the grid's data source, so it reads whichever data set is attached at that
  // moment.
  static QStringList NaoVinc(TfvVincLan* F) { return Ids(F->dbgNaoVinc->DataSource()->DataSet()); }
  // Clicks the rows of the entries (Ctrl adds the others to the selection).
  static void Seleciona(TQXSDBGrid* G, const QList<int>& IdLans)
  {
    TDataSet* d = G->DataSource()->DataSet();
    // All row numbers are worked out before the first click, since searching moves the data set's
    // current row and could disturb a selection under way.
    QList<int> linhas;
    for (int id : IdLans) {
      // Counts the records ahead of the wanted one. With the list 604, 603, 602, 601, asking for
      // 601 and 603 gives rows 3 and 1. The ids must be in the list: an absent one ends at the
      // record count, one past the last row.
      int linha = 0;
      for (d->First(); !d->Eof() && d->FieldByName(QStringLiteral("IDLAN"))->AsInteger() != id; d->Next())
        ++linha;
      linhas << linha;
    }
    bool primeiro = true;
    for (int linha : linhas) {
      // visualRect answers in viewport coordinates, which is why the click is sent to the viewport
      // and not to the grid. The first click has no modifier, so it drops an earlier selection,
      // and the later ones hold Ctrl to extend it in the order of IdLans.
      const QRect r = G->visualRect(G->model()->index(linha, 3));
      QTest::mouseClick(G->viewport(), Qt::LeftButton, primeiro ? Qt::KeyboardModifiers() : Qt::ControlModifier,
                        r.center());
      primeiro = false;
    }
  }
  // Types into an edit and leaves it.
  static void Digita(TQXSDBEdit* E, const QString& Texto)
  {
    // Selecting everything first makes the typed text replace the old value rather than extend it.
    E->setFocus();
    E->selectAll();
    QTest::keyClicks(E, Texto);
    // Typing does not move the focus away, so the exit handling that takes the value is called by
    // hand. A refused value raises its message inside this call, so the script answering it must
    // already exist.
    RunGuarded([E] { E->DoExit(); });
  }
  // Opens the inventory link form for the entry; Acao drives it while it is shown.
  QString Abre(int Tipo, int IdLan, const std::function<void(TfvVincLan*)>& Acao, const QString& Condicao = {},
               bool Repassa = false)
  {
    // The form has no parent and belongs to this pointer, so it is destroyed on both ways out,
    // refusal included.
    std::unique_ptr<TfvMDVincLan> f(CreateForm<TfvMDVincLan>(nullptr));
    try {
      f->AbreVinculo(Tipo, IdLan, Condicao, Repassa);
    } catch (const Exception& e) {
      // A refusal to open becomes the return value: the form is not shown and Acao does not run.
      // An empty result therefore means that the form opened and was closed again.
      return e.Message();
    }
    // The hook holds references to f and Acao, which is why it is removed as soon as ShowModal
    // returns.
    SetModalFormHook([&](TForm* F) {
      // Dialogs opened on top of the link form, such as the currency chooser, reach the same hook.
      // They go to FOutros when it is set, and Acao must not run for them.
      if (F != f.get()) {
        if (FOutros)
          FOutros(F);
        return;
      }
      Acao(f.get());
      // If Acao left the form without a result, for instance after only looking at the lists,
      // cancelling lets ShowModal return instead of waiting for a user.
      if (F->ModalResult() == mrNone)
        F->SetModalResult(mrCancel);
    });
    f->ShowModal();
    SetModalFormHook(nullptr);
    return QString();
  }
  TModalFormHook FHook;
  // Drives the other dialogs the form opens.
  std::function<void(TForm*)> FOutros;
};

// The return path: the sale's return movements ticked, the financial step confirmed, and in
// the link form of the sale's entry returns moved by the buttons; OK ties them.
TEST_P(VincLan, DevolucoesDoMovimento)
{
  TipoComDireitos(QStringLiteral("2.2.01"), {{"CODTDOLANDUP", "DUP"}});
  TipoComDireitos(QStringLiteral("1.2.01"), {{"CODTDOLANDUP", "DEV"}});
  // A typed null, so that IDMOVRELAC starts as NULL and the 10 found at the end can only come from
  // the link.
  const QVariant nulo(QMetaType(QMetaType::Int));
  for (const auto& [id, tmv] :
       {std::pair{10, "2.2.01"}, std::pair{11, "1.2.01"}, std::pair{12, "1.2.01"}, std::pair{14, "1.2.01"}})
    InsereMovimento(id, L(tmv),
                    {{"CODCOLCFO", 1},
                     {"CODCFO", QStringLiteral("C01")},
                     {"STATUS", QStringLiteral("F")},
                     {"VALORLIQUIDO", 100},
                     {"IDMOVRELAC", nulo},
                     {"CODFILIAL", 1}});
  // The sale's entry is worth 500 and the returns 300, 200, 100 and 50, 650 in all, so they cannot
  // all be tied. 602 and 603 share movement 12, and 604 belongs to movement 14, which is left
  // unticked.
  Lan(501, "DUP", 1, 500, {{"IDMOV", 10}});
  Lan(601, "DEV", 2, 300, {{"IDMOV", 11}});
  Lan(602, "DEV", 2, 200, {{"IDMOV", 12}});
  Lan(603, "DEV", 2, 100, {{"IDMOV", 12}});
  Lan(604, "DEV", 2, 50, {{"IDMOV", 14}});
  // The checks below sit in a hook that would be silently skipped if the form did not open, so the
  // openings are counted and compared after the call.
  int formularios = 0;
  // Abre is not used here because the module service opens the forms itself. The first dialog
  // picks the movements and returns, and the next form reaching the hook must be the link form.
  SetModalFormHook([&](TForm* F) {
    if (auto* d = qobject_cast<TfdVinculaMov*>(F)) {
      // The first two rows must be movements 11 and 12, which the IDMOVRELAC check at the end
      // confirms.
      for (int linha : {0, 1}) {
        TQXSDBGrid* g = d->grdMovDevolucao;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(linha, 0)).center());
      }
      // Ticking this asks for the financial step, which leads from the movement dialog to the link
      // form.
      d->ckVincLan->click();
      d->btnOK->click();
      return;
    }
    auto* f = qobject_cast<TfvMDVincLan*>(F);
    // A failed ASSERT leaves just this lambda, not the test, but it still stops the code below
    // from using a null form.
    ASSERT_NE(f, nullptr);
    ++formularios;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Lançamento a devoluções"));
    EXPECT_EQ(f->panValLan->text(), QStringLiteral("Valor do lançamento: 500,00"));
    // Candidates are listed by rising value, 50, 100, 200, 300, which here happens to reverse the
    // ids.
    EXPECT_EQ(NaoVinc(f), (QStringList{"604", "603", "602", "601"}));
    {
      // a return of a movement not changed here is out of reach
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Registro não encontrado."));
      Seleciona(f->dbgNaoVinc, {604});
      f->sbtnVinc->click();
    }
    EXPECT_TRUE(Vinc(f).isEmpty());
    EXPECT_EQ(NaoVinc(f).size(), 4);
    Seleciona(f->dbgNaoVinc, {601, 603});
    EXPECT_EQ(f->panTotSel->text(), QStringLiteral("Total Selecionado: (400,00)"));
    f->sbtnVinc->click();
    // The linked list shows 601 first, as it was clicked first, although 603 stands above it among
    // the candidates.
    EXPECT_EQ(Vinc(f), (QStringList{"601", "603"}));
    EXPECT_EQ(f->panTotal->text(), QStringLiteral("Total Vinculado: (400,00)"));
    Seleciona(f->dbgNaoVinc, {602});
    f->sbtnVinc->click();
    // With 601, 603 and 602 linked the returns are worth 600, above the entry's 500. Taking 603
    // out leaves 300 + 200 = 500, exactly the limit, which OK accepts.
    Seleciona(f->dbgVinc, {603});
    f->sbtnDesvinc->click();
    EXPECT_EQ(Vinc(f), (QStringList{"601", "602"}));
    EXPECT_EQ(NaoVinc(f), (QStringList{"604", "603"}));
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma a alteração?"));
    f->btnOK->click();
    EXPECT_EQ(f->ModalResult(), mrOk);
  });
  // Everything in the hook above happens inside this call, given company 1 and the sale's movement
  // 10.
  CallModuleService(QStringLiteral("VinculaDevolucao"), {1, 10});
  EXPECT_EQ(formularios, 1);
  for (int mov : {11, 12})
    EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT IDMOVRELAC FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {mov},
                           QVariant())
                  .toInt(),
              10);
  // 603 was linked and unlinked before OK and 604 was refused, so both must read as empty: only
  // the final state of the lists is stored.
  QStringList devolucoes;
  for (int id : {601, 602, 603, 604})
    devolucoes << Valor(id, "IDDEVOLUCAO");
  EXPECT_EQ(devolucoes, (QStringList{"501", "501", "", ""}));
  EXPECT_DOUBLE_EQ(Valor(501, "VALORDEVOLUCAO").toDouble(), 500);
  // Returns are tied through IDDEVOLUCAO on the return itself, so no relation row may appear.
  EXPECT_EQ(Relacoes(), QString());
}

// Returns whose total passes the entry's value are refused on OK, whichever value they count
// by, and nothing is written; unlinking one lets the rest be saved.
TEST_P(VincLan, DevolucoesAlemDoValorDoLancamento)
{
  Lan(501, "DUP", 1, 500);
  Lan(601, "DEV", 2, 300);
  Lan(602, "DEV", 2, 400);
  const QString recusa = QStringLiteral(
      "O total das devoluções vinculadas (700,00) é maior que o valor do lançamento "
      "(500,00).");
  for (bool liquido : {false, true}) {
    SCOPED_TRACE(liquido);
    ParametrosPecuno()->VincDevolucaoVrLiquido = liquido;
    // The previous pass saved a link, so it is undone here to start both ways of counting from the
    // same lists.
    Exec("UPDATE FLAN SET IDDEVOLUCAO = NULL, VALORDEVOLUCAO = NULL");
    EXPECT_EQ(Abre(1, 501,
                   [&](TfvVincLan* F) {
                     Seleciona(F->dbgNaoVinc, {601, 602});
                     F->sbtnVinc->click();
                     EXPECT_EQ(Vinc(F), (QStringList{"601", "602"}));
                     // The label adds the returns at their whole values, 300 + 400, even where the
                     // link itself is cut to what the entry has left.
                     EXPECT_EQ(F->panTotal->text(), QStringLiteral("Total Vinculado: (700,00)"));
                     {
                       qxui::Script s;
                       s.Answer(mrOk, recusa);
                       F->btnOK->click();
                     }
                     // The refused OK leaves the form open, and the database is read at this
                     // point, before the correction, to prove that the refusal came ahead of the
                     // write.
                     EXPECT_EQ(F->ModalResult(), mrNone);
                     EXPECT_EQ(Valor(601, "IDDEVOLUCAO"), QString());
                     EXPECT_EQ(Valor(501, "VALORDEVOLUCAO"), QString());
                     // Without 602 the total is 300, within the entry's 500, so the same form can
                     // now save.
                     Seleciona(F->dbgVinc, {602});
                     F->sbtnDesvinc->click();
                     qxui::Script s;
                     s.Answer(mrYes, QStringLiteral("Confirma a alteração?"));
                     F->btnOK->click();
                     EXPECT_EQ(F->ModalResult(), mrOk);
                   }),
              QString());
    EXPECT_EQ(Valor(601, "IDDEVOLUCAO"), QStringLiteral("501"));
    EXPECT_EQ(Valor(602, "IDDEVOLUCAO"), QString());
    EXPECT_DOUBLE_EQ(Valor(501, "VALORDEVOLUCAO").toDouble(), 300);
  }
}

// Refusals: each with its message, the lists as they were.
TEST_P(VincLan, RegrasDeVinculo)
{
  Lan(501, "DUP", 1, 500);
  Lan(601, "DEV", 2, 300);
  Lan(602, "DEV", 2, 400);
  Lan(603, "DEV", 2, 100);
  // 605 differs from the origin in branch and 606 in customer. 607 is a plain entry of C02, there
  // to show that a condition on C02 still brings in returns alone.
  Lan(605, "DEV", 2, 80, {{"CODFILIAL", 2}});
  Lan(606, "DEV", 2, 70, {{"CODCFO", QStringLiteral("C02")}});
  Lan(607, "DUP", 2, 60, {{"CODCFO", QStringLiteral("C02")}});
  Lan(700, "ADI", 1, 300);
  // opening refusals
  struct Abertura {
    int Tipo, IdLan;
    const char* Mensagem;
  };
  // Tipo is the kind of link: 1 returns to an entry, 2 an entry using advances, 22 an advance
  // paying entries, 3 a credit note covering entries. 7 is none of them. 700 is refused because it
  // is still open. The empty callback is enough, as the form must not be shown.
  for (const Abertura& c : {Abertura{1, 601, "Lançamentos de devolução não podem ser origem de vínculo."},
                            Abertura{22, 700, "O adiantamento deve estar baixado para ser vinculado."},
                            Abertura{22, 501, "A origem do vínculo deverá ser um lançamento de adiantamento."},
                            Abertura{3, 501, "Este lançamento não é do tipo Nota de Crédito."},
                            Abertura{7, 501, "Tipo de vínculo indefinido."}})
    EXPECT_EQ(Abre(c.Tipo, c.IdLan, [](TfvVincLan*) {}), QString::fromUtf8(c.Mensagem)) << c.Tipo << ' ' << c.IdLan;

  // returns beyond the entry's value: the last one cut, a further one refused; closing
  // with links not saved asks (No keeps the form open, Yes drops them)
  {
    // This script outlives the callback, so its Yes is still there for the final closing question
    // once the inner script has answered No.
    qxui::Script fecha;
    fecha.Answer(mrYes, QStringLiteral("Confirma Cancelamento?"));
    EXPECT_EQ(Abre(1, 501,
                   [&](TfvVincLan* F) {
                     // Sorted by value, 100, 300, 400, and not by id. 605, 606 and 607 are missing
                     // because of branch, customer and document type.
                     EXPECT_EQ(NaoVinc(F), (QStringList{"603", "601", "602"}));
                     Seleciona(F->dbgNaoVinc, {601, 602});
                     F->sbtnVinc->click();
                     // The field is read from the current row, so 602 must be made current first.
                     // 601 takes 300 of the 500, which leaves 200 of the 400 in 602.
                     F->Vinculados->Locate(QStringLiteral("IDLAN"), 602);
                     EXPECT_EQ(F->Vinculados->FieldByName(QStringLiteral("ValorVinculado"))->AsCurrency(),
                               Currency(200));
                     {
                       qxui::Script s;
                       // 300 + 200 has already used up the 500, so nothing is left for 603, not
                       // even a part.
                       s.Answer(mrOk, QStringLiteral("O valor total vinculado já ultrapassou o valor do lançamento "
                                                     "original."));
                       Seleciona(F->dbgNaoVinc, {603});
                       F->sbtnVinc->click();
                     }
                     EXPECT_EQ(Vinc(F), (QStringList{"601", "602"}));
                     EXPECT_EQ(NaoVinc(F), (QStringList{"603"}));
                     qxui::Script s;
                     s.Answer(mrNo, QStringLiteral("Confirma Cancelamento?"));
                     // Asks the closing question directly. No must give false, and the links stay
                     // pending for the Cancel below.
                     EXPECT_FALSE(F->CloseQuery());
                     F->btnCancelar->click();
                   }),
              QString());
  }
  EXPECT_EQ(Valor(601, "IDDEVOLUCAO"), QString());
  EXPECT_EQ(Valor(501, "VALORDEVOLUCAO"), QString());

  // branches: another branch's return only when links between branches are allowed
  for (bool entreFiliais : {false, true}) {
    ParametrosPecuno()->PermitirVincularEntreFiliais = entreFiliais;
    EXPECT_EQ(Abre(1, 501,
                   [&](TfvVincLan* F) {
                     EXPECT_EQ(NaoVinc(F).contains(QStringLiteral("605")), entreFiliais);
                     // isHidden tells the state of the edit itself, whereas isVisible would also
                     // be false if just its parent were hidden.
                     EXPECT_EQ(!F->cCodFilial->isHidden(), entreFiliais);
                   }),
              QString());
  }
  ParametrosPecuno()->PermitirVincularEntreFiliais = false;

  // a plug-in condition replaces the customer's, as one clause (its OR stays inside)
  struct Comandos {
    // The address of this member, not its value, identifies the commands added below. The
    // destructor removes them even when the test ends early, so the plug-in does not reach later
    // tests.
    const int Dono = 0;
    ~Comandos() { QXSPlugin()->Commands()->RemoveOwner(&Dono); }
  } comandos;
  QList<QPair<int, QString>> recebido;
  TCommandList* c = QXSPlugin()->Commands();
  // Commands added while this is set belong to that owner. It is cleared right after the Add so
  // that later ones are not removed along with it.
  c->LoadingOwner = &comandos.Dono;
  c->Add(QStringLiteral("Teste"), QStringLiteral("ccOnSelectLanBaseGrupo"), 0, 0, [&recebido](QObject* P) {
    auto* plg = static_cast<TPlgSelectLanBaseGrupo*>(P);
    recebido << qMakePair(plg->CodColCfo, plg->CodCfo);
    // In SQL AND binds tighter than OR, so without brackets around this text the form's other
    // conditions would no longer apply to both parties. The expected list, 606 alone, shows that
    // 607 and the entries of C01 stay out.
    plg->Condicao = QStringLiteral(" AND CODCFO = 'C02' OR CODCFO = 'C03'");
  });
  c->LoadingOwner = nullptr;
  EXPECT_EQ(Abre(1, 501, [&](TfvVincLan* F) { EXPECT_EQ(NaoVinc(F), (QStringList{"606"})); }), QString());
  // One call with company 1 and C01: the plug-in is told the origin's customer before it replaces
  // the condition.
  EXPECT_EQ(recebido, (QList<QPair<int, QString>>{{1, QStringLiteral("C01")}}));
}

// Opening refusals on the origin's state, each with its message; nothing is written, and an
// advance paying entries is not held back by a bank remittance of its own.
TEST_P(VincLan, RecusasNaAbertura)
{
  Lan(601, "DEV", 2, 300);
  Lan(700, "ADI", 1, 300, {{"STATUSLAN", 1}, {"VALORBAIXADO", 300}});
  Lan(801, "DUP", 1, 200);
  struct Caso {
    // Each case rebuilds entry 501 as the origin, with Tdo as its document type and Origem laid
    // over the defaults of Lan. The entries 601, 700 and 801 above stay in place for all cases.
    int Tipo;
    const char* Tdo;
    QMap<QString, QVariant> Origem;
    // a relation row holding the origin: {IDLAN, IDLANREL, TIPOREL}, the origin as 0
    QList<int> Relacao;
    const char* Mensagem;
    // Only the cases on renewed bills set another country. The last case repeats one of them under
    // this default and must open.
    const char* Pais = "BRA";
  };
  // Direction matters in the relation: {801, 0, 2} means 801 already uses 501, while {0, 700, 2}
  // means 501 already uses advance 700, and the messages differ. An empty message means that the
  // form must open.
  const QList<Caso> casos{
      {1, "DUP", {{"IDDEVOLUCAO", 501}}, {}, "Este lançamento já está vinculado."},
      {2, "DUP", {{"IDNOTACREDITO", 501}}, {}, "Este lançamento já está vinculado."},
      {1, "DUP", {}, {801, 0, 2}, "Este lançamento já está vinculado."},
      {1, "DUP", {}, {0, 700, 2}, "Este lançamento já possui adiantamentos vinculados."},
      {1, "DUP", {}, {0, 700, 22}, "Este lançamento já está vinculado a um adiantamento."},
      {2, "DUP", {{"VALORDEVOLUCAO", 50}}, {}, "Este lançamento já possui devoluções vinculadas."},
      {2, "DUP", {{"ALTERACAOBLOQUEADA", 1}}, {}, "Este lançamento está bloqueado para alterações."},
      {22,
       "ADI",
       {{"STATUSLAN", 1}, {"VALORBAIXADO", 100}},
       {801, 0, 2},
       "Este adiantamento já está vinculado a um único lançamento."},
      {1, "DUP", {{"STATUSLAN", 1}}, {}, "O lançamento ref. \"501\" deve estar em aberto para ser vinculado"},
      {3, "NC", {{"NFOUDUP", 1}}, {}, "Lançamentos faturados não podem ser vinculados."},
      {1, "PRV", {}, {}, "Lançamentos de previsão não podem ser vinculados."},
      {2, "PRV", {}, {}, "Lançamentos de previsão não podem ser vinculados."},
      {1, "DUP", {{"CNABSTATUS", 1}}, {}, "Lançamentos remetidos não podem ser vinculados."},
      {3, "NC", {{"CNABSTATUS", 4}}, {}, "Lançamentos remetidos não podem ser vinculados."},
      {1, "DUP", {{"STATUSEXTRATO", 7}}, {}, "Lançamentos com cheque não podem ser vinculados."},
      {2, "DUP", {{"STATUSEXTRATO", 12}}, {}, "Lançamentos com cheque não podem ser vinculados."},
      {3, "NC", {{"TEMCHEQUEPARCIAL", 1}}, {}, "Lançamentos com cheque não podem ser vinculados."},
      {2, "DUP", {}, {0, 700, 22}, "O lançamento ref. \"501\" já está vinculado a um adiantamento."},
      {22, "ADI", {{"STATUSLAN", 1}, {"VALORBAIXADO", 100}, {"CNABSTATUS", 2}, {"STATUSEXTRATO", 7}}, {}, ""},
      // a bill of exchange renewed (relations 7 and 8) only matters in Portugal
      {1, "DUP", {}, {0, 801, 7}, "Letra reformada não pode ser vinculada", "PTG"},
      {2, "DUP", {}, {0, 801, 8}, "Letra reformada não pode ser vinculada", "PTG"},
      {1, "DUP", {}, {0, 801, 7}, ""},
  };
  // Takes the relations and the link columns of every entry as text, one line per entry, so that
  // comparing two snapshots shows a write to any of them and not just to the origin.
  const auto estado = [this] {
    QStringList r{Relacoes()};
    ForEachSQLRecord(QStringLiteral("SELECT IDLAN, IDDEVOLUCAO, IDNOTACREDITO, VALORDEVOLUCAO, VALORADIANTAMENTO, "
                                    "VALORNOTACREDITO, MOEDAVINCULO FROM FLAN ORDER BY IDLAN"),
                     {}, [&r](TDataSet* D) {
                       QStringList l;
                       for (int i = 0; i < D->FieldCount(); ++i)
                         l << D->Fields(i)->AsString();
                       r << l.join(u'|');
                     });
    return r;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    // Relations go before the entry they name, and both are removed so that no case sees what the
    // one before it left.
    Exec("DELETE FROM FRELLAN");
    Exec("DELETE FROM FLAN WHERE IDLAN = 501");
    // The credit note cases need an origin with PAGREC 2, and the other types use 1.
    Lan(501, c.Tdo, c.Tipo == 3 ? 2 : 1, 500, c.Origem);
    if (!c.Relacao.isEmpty())
      Exec("INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (1, :1, :2, :3)",
           {c.Relacao[0] ? c.Relacao[0] : 501, c.Relacao[1] ? c.Relacao[1] : 501, c.Relacao[2]});
    const QStringList antes = estado();
    // With this on, an entry may hold returns and advances together, and the refusal about
    // advances already linked would not be raised.
    ParametrosPecuno()->UsarDevAdiMesmoLan = false;
    PlenorbQX()->SetPais(QString::fromLatin1(c.Pais));
    // A case with an empty message opens the form and has it cancelled by Abre, and even that must
    // leave the snapshot unchanged.
    EXPECT_EQ(Abre(c.Tipo, 501, [](TfvVincLan*) {}), QString::fromUtf8(c.Mensagem)) << c.Tipo << ' ' << c.Tdo;
    EXPECT_EQ(estado(), antes);
  }
  // The country is shared state, so it is put back after the last case.
  PlenorbQX()->SetPais(QString());
}

// The hand-over flag: with it OK gives the linked total to the settlement even when the
// save is declined, and a credit note must have entries linked; without it the total goes
// over only with a save or with nothing to save.
TEST_P(VincLan, RepasseDoTotalABaixa)
{
  Lan(501, "DUP", 1, 500);
  Lan(601, "DEV", 2, 300);
  Lan(901, "NC", 2, 300);
  struct Caso {
    int Tipo, IdLan;
    // Repassa is the flag handed to AbreVinculo, and Vincula says whether all candidates are
    // linked before OK.
    bool Repassa, Vincula;
    int Resposta;  // to "Confirma a alteração?" (mrNone: not asked)
    const char* Recusa;
    double Repassado;  // -1: nothing handed over
    // Whether OK closes the form. A declined save or a refusal keeps it open, even in the first
    // case, where the total has already been handed over.
    bool Fecha;
  };
  for (const Caso& c :
       {Caso{1, 501, true, true, mrNo, "", 300, false}, Caso{1, 501, false, true, mrNo, "", -1, false},
        Caso{1, 501, false, true, mrYes, "", 300, true}, Caso{1, 501, true, false, mrNone, "", 0, true},
        Caso{1, 501, false, false, mrNone, "", 0, true},
        Caso{3, 901, true, false, mrNone, "Não existem lançamentos vinculados à Nota de Crédito.", -1, false},
        Caso{3, 901, false, false, mrNone, "", 0, true}}) {
    SCOPED_TRACE(testing::Message() << c.Tipo << (c.Repassa ? " repassa" : "") << (c.Vincula ? " vincula" : "") << ' '
                                    << c.Resposta);
    // The third case really saves 601 to 501. Without this the cases after it would start with a
    // stored link instead of none.
    Exec("UPDATE FLAN SET IDDEVOLUCAO = NULL, VALORDEVOLUCAO = NULL");
    qxui::Script fecha;
    // Closing asks about unsaved links only when some are pending, that is, when something was
    // linked and OK did not close the form. The other cases prepare no answer because no question
    // may come.
    if (c.Vincula && !c.Fecha)
      fecha.Answer(mrYes, QStringLiteral("Confirma Cancelamento?"));
    EXPECT_EQ(Abre(
                  c.Tipo, c.IdLan,
                  [&](TfvVincLan* F) {
                    ASSERT_NE(BaixaAtual(), nullptr);
                    // A total cannot be -1, so finding it unchanged after OK means that nothing
                    // was handed over, as distinct from a total of 0 that was.
                    BaixaAtual()->FValorVinculo = Currency(-1);
                    if (c.Vincula)
                      F->sbtnVincAll->click();
                    qxui::Script s;
                    if (c.Resposta != mrNone)
                      s.Answer(c.Resposta, QStringLiteral("Confirma a alteração?"));
                    // True when the message is not empty, as it looks at the first character.
                    if (*c.Recusa)
                      s.Answer(mrOk, QString::fromUtf8(c.Recusa));
                    F->btnOK->click();
                    EXPECT_EQ(F->ModalResult(), c.Fecha ? mrOk : mrNone);
                    EXPECT_DOUBLE_EQ(BaixaAtual()->FValorVinculo.ToDouble(), c.Repassado);
                    if (!c.Fecha)
                      F->btnCancelar->click();
                  },
                  {}, c.Repassa),
              QString());
    // Handing the total over is separate from saving: in the first case 300 is passed on while 601
    // stays untied, and only a Yes writes the link.
    EXPECT_EQ(Valor(601, "IDDEVOLUCAO"), c.Resposta == mrYes ? QStringLiteral("501") : QString());
  }
}

// An advance paying entries: the last one cut to what is left, the buttons off when it is
// used up, percentages typed on the partial value, and the spread written on OK.
TEST_P(VincLan, AdiantamentoALancamentos)
{
  // An advance must be settled before it can pay anything, hence STATUSLAN 1 with the full 300
  // settled. For the entries it pays the rule is reversed: 803 is settled and must not be a
  // candidate.
  Lan(700, "ADI", 1, 300, {{"STATUSLAN", 1}, {"VALORBAIXADO", 300}});
  Lan(801, "DUP", 1, 200);
  Lan(802, "DUP", 1, 200);
  Lan(803, "DUP", 1, 200, {{"STATUSLAN", 1}});
  EXPECT_EQ(Abre(22, 700,
                 [&](TfvVincLan* F) {
                   EXPECT_EQ(F->panValLan->text(), QStringLiteral("Valor do adiantamento: 300,00"));
                   EXPECT_TRUE(F->pnlVincParcial->isVisible());
                   EXPECT_EQ(NaoVinc(F), (QStringList{"801", "802"}));
                   // 801 takes 200 of the 300, so 802 is linked for the remaining 100 and the
                   // advance is used up.
                   Seleciona(F->dbgNaoVinc, {801, 802});
                   F->sbtnVinc->click();
                   EXPECT_EQ(F->panTotal->text(), QStringLiteral("Total Vinculado: (300,00)"));
                   EXPECT_FALSE(F->sbtnVinc->isEnabled());
                   EXPECT_FALSE(F->sbtnVincAll->isEnabled());
                   // raising 802 to its whole value passes the advance: refused and restored
                   Seleciona(F->dbgVinc, {802});
                   {
                     qxui::Script s;
                     s.Answer(mrOk,
                              QStringLiteral("O total vinculado não pode ser maior que o valor do adiantamento."));
                     // 100% of 802 is 200, which with the 200 of 801 makes 400 against an advance
                     // of 300. The link must fall back to 100.
                     Digita(F->cPercentual, QStringLiteral("100"));
                   }
                   EXPECT_EQ(F->Vinculados->FieldByName(QStringLiteral("ValorVinculado"))->AsCurrency(), Currency(100));
                   Seleciona(F->dbgVinc, {801});
                   // Half of 801 is 100, so the total falls to 100 + 100 = 200. As 100 of the
                   // advance is free again, linking is enabled again.
                   Digita(F->cPercentual, QStringLiteral("50"));
                   EXPECT_EQ(F->panTotal->text(), QStringLiteral("Total Vinculado: (200,00)"));
                   EXPECT_TRUE(F->sbtnVinc->isEnabled());
                   qxui::Script s;
                   s.Answer(mrYes, QStringLiteral("Confirma a alteração?"));
                   F->btnOK->click();
                 }),
            QString());
  // The paid entry comes first and the advance second. The advance stores the sum, 200, and each
  // entry its own share of 100.
  EXPECT_EQ(Relacoes(), QStringLiteral("801>700:22 802>700:22"));
  EXPECT_DOUBLE_EQ(Valor(700, "VALORADIANTAMENTO").toDouble(), 200);
  EXPECT_DOUBLE_EQ(Valor(801, "VALORADIANTAMENTO").toDouble(), 100);
  EXPECT_DOUBLE_EQ(Valor(802, "VALORADIANTAMENTO").toDouble(), 100);
}

// An entry consuming an advance, undone later, and one counted in the advance's currency.
TEST_P(VincLan, AdiantamentosENotasDeCredito)
{
  Lan(501, "DUP", 1, 500);
  Lan(701, "ADI", 1, 150, {{"STATUSLAN", 1}, {"VALORBAIXADO", 150}});
  Lan(702, "ADI", 1, 90);  // not settled: no candidate
  EXPECT_EQ(Abre(2, 501,
                 [&](TfvVincLan* F) {
                   EXPECT_EQ(NaoVinc(F), (QStringList{"701"}));
                   F->sbtnVincAll->click();
                   qxui::Script s;
                   s.Answer(mrYes, QStringLiteral("Confirma a alteração?"));
                   F->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Relacoes(), QStringLiteral("501>701:2"));
  EXPECT_DOUBLE_EQ(Valor(501, "VALORADIANTAMENTO").toDouble(), 150);
  // Opening the entry again must bring the stored link back as linked. Unlinking it and saving
  // removes the relation and takes the total back to 0.
  EXPECT_EQ(Abre(2, 501,
                 [&](TfvVincLan* F) {
                   EXPECT_EQ(Vinc(F), (QStringList{"701"}));
                   F->sbtnDesvincAll->click();
                   qxui::Script s;
                   s.Answer(mrYes, QStringLiteral("Confirma a alteração?"));
                   F->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Relacoes(), QString());
  EXPECT_DOUBLE_EQ(Valor(501, "VALORADIANTAMENTO").toDouble(), 0);

  // an advance in another currency than its cash account's: the user counts the link in it
  ParametrosPecuno()->UsarMoedaVinculoAdiantamento = true;
  if (ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM GMOEDA WHERE SIMBOLO = 'US$'"), {}, 0).toInt() == 0)
    Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('US$', 'Dólar')");
  // A dollar advance with no settlement quotation, so its 120 is carried over whole into the
  // entry's total.
  Lan(703, "ADI", 1, 120, {{"STATUSLAN", 1}, {"VALORBAIXADO", 120}, {"CODMOEVALORORIGINAL", QStringLiteral("US$")}});
  QStringList moedas;
  // Runs while the link form is itself being shown, as the currency dialog opens during the click
  // on the link button. Only the items are recorded here, and they are compared after the form
  // closes.
  FOutros = [&moedas](TForm* F) {
    auto* d = qobject_cast<TfPEdMoedaVinculo*>(F);
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < d->cMoedaVinculo->count(); ++i)
      moedas << d->cMoedaVinculo->itemText(i);
    // Index 1 is US$, the second of the two currencies offered.
    d->cMoedaVinculo->setCurrentIndex(1);
    d->btnOK->click();
  };
  EXPECT_EQ(Abre(2, 501,
                 [&](TfvVincLan* F) {
                   Seleciona(F->dbgNaoVinc, {703});
                   F->sbtnVinc->click();
                   EXPECT_EQ(F->Vinculados->FieldByName(QStringLiteral("MOEDAVINCULO"))->AsString(),
                             QStringLiteral("US$"));
                   qxui::Script s;
                   s.Answer(mrYes, QStringLiteral("Confirma a alteração?"));
                   F->btnOK->click();
                 }),
            QString());
  // The handler refers to the local list moedas, so it is dropped as soon as the form is done.
  FOutros = nullptr;
  // Two items and no repetition also show that the dialog came up just once.
  EXPECT_EQ(moedas, (QStringList{"R$", "US$"}));
  EXPECT_EQ(Relacoes(), QStringLiteral("501>703:2"));
  EXPECT_EQ(Valor(501, "MOEDAVINCULO"), QStringLiteral("US$"));
  EXPECT_DOUBLE_EQ(Valor(501, "VALORADIANTAMENTO").toDouble(), 120);
  // The parameter outlives the test, so it is switched off again for those that expect no currency
  // question.
  ParametrosPecuno()->UsarMoedaVinculoAdiantamento = false;
}

// Advances of another customer/supplier: the chooser is offered for types 2 and 22 only when
// the parameter allows it; the party typed into it (of the company or the shared company 0)
// gives the candidates, none typed gives the origin's again.
TEST_P(VincLan, AdiantamentosDeOutroClienteFornecedor)
{
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO) VALUES (0, 'G01', 'Global', "
      "'Global', 1, 1)");
  if (ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM GCOLIGADA WHERE CODCOLIGADA = 2"), {}, 0).toInt() == 0)
    Exec("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, NOME) VALUES (2, 'Outra', 'Outra')");
  // X02 exists, but in company 2, so its refusal below is about the company and not about an
  // unknown code.
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO) VALUES (2, 'X02', 'Outra', "
      "'Outra', 1, 1)");
  Lan(501, "DUP", 1, 500);
  Lan(701, "ADI", 1, 150, {{"STATUSLAN", 1}, {"VALORBAIXADO", 150}});
  Lan(711, "ADI", 1, 80, {{"STATUSLAN", 1}, {"VALORBAIXADO", 80}, {"CODCFO", QStringLiteral("C02")}});
  // The party is the pair of company and code, so this advance needs company 0 to belong to G01.
  Lan(721, "ADI", 1, 60, {{"STATUSLAN", 1}, {"VALORBAIXADO", 60}, {"CODCOLCFO", 0}, {"CODCFO", QStringLiteral("G01")}});
  Lan(700, "ADI", 1, 300, {{"STATUSLAN", 1}, {"VALORBAIXADO", 300}});
  Lan(801, "DUP", 1, 200);
  Lan(811, "DUP", 1, 100, {{"CODCFO", QStringLiteral("C02")}});
  Lan(901, "NC", 2, 100);
  // without the parameter no type offers it; with it types 2 and 22 only
  for (bool permite : {false, true})
    for (const auto& [tipo, id] : {std::pair{2, 501}, std::pair{22, 700}, std::pair{1, 501}, std::pair{3, 901}}) {
      // The last pass leaves the parameter on, and the rest of this test depends on that to have
      // the chooser.
      ParametrosPecuno()->PermiteVincAdEntreCliFor = permite;
      EXPECT_EQ(Abre(tipo, id,
                     [&](TfvVincLan* F) {
                       EXPECT_EQ(F->pnlCliFor->isVisible(), permite && (tipo == 2 || tipo == 22)) << tipo;
                       // The panel needs 52 pixels to hold the chooser and 30 without it.
                       EXPECT_EQ(F->PnlLanNaoVinculados->minimumHeight(), F->pnlCliFor->isVisible() ? 52 : 30);
                     }),
                QString());
    }

  // type 2: another customer's advance and the shared company's, chosen by code
  EXPECT_EQ(Abre(2, 501,
                 [&](TfvVincLan* F) {
                   // Before anything is typed the candidates are the origin customer's own, by
                   // rising value, 150 before 300.
                   EXPECT_EQ(NaoVinc(F), (QStringList{"701", "700"}));
                   TypeIntoSearch(F->LskCodCFo, QStringLiteral("C02"));
                   F->btnLocaliza->click();
                   EXPECT_EQ(NaoVinc(F), (QStringList{"711"}));
                   // The link to 711 stays pending while other parties are looked up, and it must
                   // still be there after the search for G01 and the refused X02.
                   F->sbtnVincAll->click();
                   TypeIntoSearch(F->LskCodCFo, QStringLiteral("G01"));
                   F->btnLocaliza->click();
                   EXPECT_EQ(NaoVinc(F), (QStringList{"721"}));
                   {
                     // another company's party is not offered
                     qxui::Script s;
                     // The refusal comes from typing the code itself, before the search button is
                     // used.
                     s.Answer(mrOk, QStringLiteral("Registro não existe."));
                     TypeIntoSearch(F->LskCodCFo, QStringLiteral("X02"));
                   }
                   EXPECT_EQ(Vinc(F), (QStringList{"711"}));
                   EXPECT_EQ(F->panTotal->text(), QStringLiteral("Total Vinculado: (80,00)"));
                   qxui::Script s;
                   s.Answer(mrYes, QStringLiteral("Confirma a alteração?"));
                   F->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Relacoes(), QStringLiteral("501>711:2"));
  EXPECT_DOUBLE_EQ(Valor(501, "VALORADIANTAMENTO").toDouble(), 80);

  // type 22: an advance paying another customer's entry, chosen by trade name; cleared, the
  // origin's customer again
  EXPECT_EQ(Abre(22, 700,
                 [&](TfvVincLan* F) {
                   EXPECT_EQ(NaoVinc(F), (QStringList{"801"}));
                   TypeIntoSearch(F->LskNomeCFo, QStringLiteral("Dois"));
                   F->btnLocaliza->click();
                   EXPECT_EQ(NaoVinc(F), (QStringList{"811"}));
                   F->sbtnVincAll->click();
                   // Clears the code in the data set behind the chooser instead of typing. With no
                   // party given, the search falls back to the origin's customer.
                   F->wtCliFor->Edit();
                   F->wtCliFor->FieldByName(QStringLiteral("CODCFO"))->Clear();
                   F->wtCliFor->Post();
                   F->btnLocaliza->click();
                   EXPECT_EQ(NaoVinc(F), (QStringList{"801"}));
                   qxui::Script s;
                   s.Answer(mrYes, QStringLiteral("Confirma a alteração?"));
                   F->btnOK->click();
                 }),
            QString());
  // 811 was linked while C02 was chosen and is saved although the list had gone back to C01. The
  // link made by the first form is still there beside it.
  EXPECT_EQ(Relacoes(), QStringLiteral("501>711:2 811>700:22"));
  EXPECT_DOUBLE_EQ(Valor(811, "VALORADIANTAMENTO").toDouble(), 100);
  EXPECT_DOUBLE_EQ(Valor(700, "VALORADIANTAMENTO").toDouble(), 100);
}

// Advances' refusals: a settled entry stays linked to its advance while the others leave it;
// advances of different link currencies are not saved together.
TEST_P(VincLan, RecusasDeAdiantamentos)
{
  // These rows stand for links saved earlier: the advance holds 200, the sum of the two entries'
  // 100. They are written directly because the form does not offer a settled entry such as 803 as
  // a candidate.
  Lan(700, "ADI", 1, 300, {{"STATUSLAN", 1}, {"VALORBAIXADO", 300}, {"VALORADIANTAMENTO", 200}});
  Lan(801, "DUP", 1, 100, {{"VALORADIANTAMENTO", 100}});
  Lan(803, "DUP", 1, 100, {{"STATUSLAN", 1}, {"VALORBAIXADO", 100}, {"VALORADIANTAMENTO", 100}});
  for (int id : {801, 803})
    Exec("INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (1, :1, 700, 22)", {id});
  EXPECT_EQ(Abre(22, 700,
                 [&](TfvVincLan* F) {
                   EXPECT_EQ(Vinc(F), (QStringList{"801", "803"}));
                   {
                     qxui::Script s;
                     s.Answer(mrOk,
                              QStringLiteral("Lançamentos baixados não podem ser desvinculados de um adiantamento."));
                     // Unlinking everything is not all or nothing: 803 is refused with one message
                     // and stays, while 801 still leaves.
                     F->sbtnDesvincAll->click();
                   }
                   EXPECT_EQ(Vinc(F), (QStringList{"803"}));
                   EXPECT_EQ(NaoVinc(F), (QStringList{"801"}));
                   qxui::Script s;
                   s.Answer(mrYes, QStringLiteral("Confirma a alteração?"));
                   F->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Relacoes(), QStringLiteral("803>700:22"));
  EXPECT_DOUBLE_EQ(Valor(801, "VALORADIANTAMENTO").toDouble(), 0);
  // The advance drops from 200 to the 100 still tied to 803.
  EXPECT_DOUBLE_EQ(Valor(700, "VALORADIANTAMENTO").toDouble(), 100);

  ParametrosPecuno()->UsarMoedaVinculoAdiantamento = true;
  ParametrosPecuno()->UsarMultiplasMoedas = true;
  if (ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM GMOEDA WHERE SIMBOLO = 'US$'"), {}, 0).toInt() == 0)
    Exec("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('US$', 'Dólar')");
  Lan(501, "DUP", 1, 500);
  Lan(701, "ADI", 1, 150, {{"STATUSLAN", 1}, {"VALORBAIXADO", 150}});
  // settled at a quotation of 5
  Lan(703, "ADI", 1, 120,
      {{"STATUSLAN", 1},
       {"VALORBAIXADO", 120},
       {"CODMOEVALORORIGINAL", QStringLiteral("US$")},
       {"COTACAOBAIXA", 5},
       {"DATABAIXA", QDateTime(PEDadosAppData(), QTime())}});
  FOutros = [](TForm* F) {
    auto* d = qobject_cast<TfPEdMoedaVinculo*>(F);
    ASSERT_NE(d, nullptr);
    d->cMoedaVinculo->setCurrentIndex(1);
    d->btnOK->click();
  };
  qxui::Script fecha;
  fecha.Answer(mrYes, QStringLiteral("Confirma Cancelamento?"));
  EXPECT_EQ(Abre(2, 501,
                 [&](TfvVincLan* F) {
                   // Linking 703 opens the currency dialog, which FOutros answers, so it must be
                   // set before this click.
                   F->sbtnVincAll->click();
                   // Taken over in the order of the candidates, by the values 120 and 150 as they
                   // stand, before any conversion.
                   EXPECT_EQ(Vinc(F), (QStringList{"703", "701"}));
                   // the advance in dollars counts 120 / 5
                   EXPECT_EQ(F->panTotal->text(), QStringLiteral("Total Vinculado: (174,00)"));
                   qxui::Script s;
                   // The total of 174 is 150 in reais plus 24 from the dollar advance. The two
                   // links are counted in different currencies, and the entry has a single
                   // MOEDAVINCULO, so OK refuses to save them together.
                   s.Answer(mrOk, QStringLiteral("Existem adiantamentos vinculados ao lançamento com moedas de vínculo "
                                                 "diferentes."));
                   F->btnOK->click();
                   EXPECT_EQ(F->ModalResult(), mrNone);
                   F->btnCancelar->click();
                 }),
            QString());
  FOutros = nullptr;
  // The only relation left is the one from the first half of the test, so the refused save added
  // nothing.
  EXPECT_EQ(Relacoes(), QStringLiteral("803>700:22"));
  EXPECT_EQ(Valor(501, "MOEDAVINCULO"), QString());
}

// A credit note covering entries; the totals follow in full.
TEST_P(VincLan, NotaDeCreditoALancamentos)
{
  Lan(501, "DUP", 1, 500);
  Lan(901, "NC", 2, 300);
  Lan(511, "DUP", 1, 200);
  Lan(512, "DUP", 1, 100);
  EXPECT_EQ(Abre(3, 901,
                 [&](TfvVincLan* F) {
                   EXPECT_TRUE(F->grpVencimento->isVisible());
                   // By rising value again: 100, 200, 500. Unlike the return lists, these are
                   // plain entries.
                   EXPECT_EQ(NaoVinc(F), (QStringList{"512", "511", "501"}));
                   Seleciona(F->dbgNaoVinc, {511, 512});
                   EXPECT_EQ(F->panTotSel->text(), QStringLiteral("Total Selecionado: (300,00)"));
                   F->sbtnVinc->click();
                   EXPECT_EQ(F->panTotal->text(), QStringLiteral("Total Vinculado: (300,00)"));
                   // both linked rows chosen by a click and a Ctrl-click leave together, and come back
                   Seleciona(F->dbgVinc, {511, 512});
                   EXPECT_EQ(F->dbgVinc->SelectedRows().size(), 2);
                   F->sbtnDesvinc->click();
                   EXPECT_TRUE(Vinc(F).isEmpty());
                   EXPECT_EQ(F->panTotal->text(), QStringLiteral("Total Vinculado: (0,00)"));
                   // The rows are searched afresh because the entries went back among the
                   // candidates, with 501 still in the list. Choosing them in the opposite order
                   // must give the same total.
                   Seleciona(F->dbgNaoVinc, {512, 511});
                   F->sbtnVinc->click();
                   EXPECT_EQ(F->panTotal->text(), QStringLiteral("Total Vinculado: (300,00)"));
                   // the totals are shown whole as they change, not cut at the form's edge
                   for (QLabel* l : {F->panTotal, F->panLiquido, F->panTotSel}) {
                     // The first check compares the label's width with the pixels its text needs,
                     // and the second maps its right edge into the form. A label can be wide
                     // enough and still run past the edge, so both are needed.
                     EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()))
                         << l->objectName().toStdString();
                     EXPECT_LE(l->mapTo(F, QPoint(l->width(), 0)).x(), F->width());
                   }
                   qxui::Script s;
                   s.Answer(mrYes, QStringLiteral("Confirma a alteração?"));
                   // 200 + 100 equals the note's 300, so the refusal for a total below its value
                   // does not come up.
                   F->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Valor(511, "IDNOTACREDITO"), QStringLiteral("901"));
  EXPECT_EQ(Valor(512, "IDNOTACREDITO"), QStringLiteral("901"));
  EXPECT_DOUBLE_EQ(Valor(901, "VALORNOTACREDITO").toDouble(), 300);
}

// A credit note's candidates follow the due dates and branch typed into the filter; a filter
// over pending links asks first; a total below the note's value is refused on OK.
TEST_P(VincLan, NotaDeCreditoFiltroERecusa)
{
  // Needed for 513, of branch 2, to be a candidate and for the branch edit to be shown.
  ParametrosPecuno()->PermitirVincularEntreFiliais = true;
  const QDate hoje = PEDadosAppData();
  const auto vence = [](const QDate& D) { return QVariant(QDateTime(D, QTime(0, 0))); };
  Lan(901, "NC", 2, 300);
  Lan(511, "DUP", 1, 200);
  Lan(512, "DUP", 1, 100, {{"DATAVENCIMENTO", vence(hoje.addDays(10))}});
  Lan(513, "DUP", 1, 50, {{"CODFILIAL", 2}});
  // Day, month and year as typed into the date edit below, for the day on which 512 falls due.
  const QString data = [&](const QDate& D) { return D.toString(QStringLiteral("dd/MM/yyyy")); }(hoje.addDays(10));
  EXPECT_EQ(Abre(3, 901,
                 [&](TfvVincLan* F) {
                   EXPECT_TRUE(F->cCodFilial->isVisible());
                   // 512 is missing because it falls due ten days later than the others, outside
                   // the dates the form starts with.
                   EXPECT_EQ(NaoVinc(F), (QStringList{"513", "511"}));
                   // Moving the end date brings in 512, and branch 1 takes out 513, so the two
                   // filters can be told apart in the result.
                   TypeIntoEdit(F->dtVencFim, data);
                   TypeIntoEdit(F->cCodFilial, QStringLiteral("1"));
                   EXPECT_EQ(F->cDescFilial->text(), QStringLiteral("Matriz"));
                   F->btnAplicFiltro->click();
                   EXPECT_EQ(NaoVinc(F), (QStringList{"512", "511"}));
                   Seleciona(F->dbgNaoVinc, {511});
                   F->sbtnVinc->click();
                   EXPECT_EQ(F->panLiquido->text(), QStringLiteral("Total Líquido: (200,00)"));
                   {
                     // the pending link is kept when the user says no
                     qxui::Script s;
                     // The answers are listed in the order the questions come: the filter's
                     // warning first, then the refusal of OK, as 200 linked is below the note's
                     // 300.
                     s.Answer(mrNo, QStringLiteral("Alterações serão perdidas. Confirma?"));
                     s.Answer(mrOk, QStringLiteral("Esta Nota de Crédito poderá não ser baixada, pois o total dos "
                                                   "valores originais de seus lançamentos vinculados (200,00) é "
                                                   "menor que o seu valor original (300,00)."));
                     F->btnAplicFiltro->click();
                     // Saying No leaves the link to 511 pending, which the next step needs in
                     // order to reach OK with too small a total.
                     EXPECT_EQ(Vinc(F), (QStringList{"511"}));
                     F->btnOK->click();
                     EXPECT_EQ(F->ModalResult(), mrNone);
                   }
                   Seleciona(F->dbgNaoVinc, {512});
                   // 200 + 100 brings the total to exactly 300, which is enough for the note to be
                   // saved.
                   F->sbtnVinc->click();
                   EXPECT_EQ(F->panTotal->text(), QStringLiteral("Total Vinculado: (300,00)"));
                   EXPECT_EQ(F->panLiquido->text(), QStringLiteral("Total Líquido: (300,00)"));
                   qxui::Script s;
                   s.Answer(mrYes, QStringLiteral("Confirma a alteração?"));
                   F->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Valor(511, "IDNOTACREDITO"), QStringLiteral("901"));
  EXPECT_EQ(Valor(512, "IDNOTACREDITO"), QStringLiteral("901"));
  EXPECT_EQ(Valor(513, "IDNOTACREDITO"), QString());
  EXPECT_DOUBLE_EQ(Valor(901, "VALORNOTACREDITO").toDouble(), 300);
}

// A write the database refuses while saving leaves every link and total as it was; the
// form stays open with the cause.
TEST_P(VincLan, FalhaAoGravarNaoGravaNada)
{
  Lan(501, "DUP", 1, 500);
  Lan(601, "DEV", 2, 300);
  Lan(602, "DEV", 2, 100);
  Lan(701, "ADI", 1, 150, {{"STATUSLAN", 1}, {"VALORBAIXADO", 150}});
  // One trigger refuses any update of 602 and the other any new relation. They are made after the
  // entries are inserted, and the first fires on updates only, so the setup itself is unaffected.
  // PostgreSQL needs a function for the trigger to call.
  if (IsPostgreSQL()) {
    Exec(
        "CREATE FUNCTION QX_RECUSA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'gravação recusada'; END; $$ "
        "LANGUAGE plpgsql");
    Exec(
        "CREATE TRIGGER QX_RECUSA_LAN BEFORE UPDATE ON FLAN FOR EACH ROW WHEN (NEW.IDLAN = 602) EXECUTE FUNCTION "
        "QX_RECUSA()");
    Exec("CREATE TRIGGER QX_RECUSA_REL BEFORE INSERT ON FRELLAN FOR EACH ROW EXECUTE FUNCTION QX_RECUSA()");
  } else {
    // In SQLite, ABORT undoes the failing statement and leaves the transaction open, so earlier
    // writes disappear only if the saving code rolls them back.
    Exec(
        "CREATE TRIGGER QX_RECUSA_LAN BEFORE UPDATE ON FLAN WHEN NEW.IDLAN = 602 BEGIN SELECT RAISE(ABORT, "
        "'gravação recusada'); END");
    Exec("CREATE TRIGGER QX_RECUSA_REL BEFORE INSERT ON FRELLAN BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END");
  }
  // Type 1 updates the returns, where 601 could be written before 602 fails, and type 2 inserts a
  // relation. The returns add up to 400, within the 500, so the failure comes from the triggers
  // and not from a rule of the form.
  for (int tipo : {1, 2}) {
    qxui::Script fecha;
    fecha.Answer(mrYes, QStringLiteral("Confirma Cancelamento?"));
    EXPECT_EQ(Abre(tipo, 501,
                   [&](TfvVincLan* F) {
                     F->sbtnVincAll->click();
                     qxui::Script s;
                     s.Answer(mrYes, QStringLiteral("Confirma a alteração?"));
                     // The confirmation is answered first, as the error can only follow the
                     // attempt to save.
                     s.Answer(mrOk, QStringLiteral("Erro ao atualizar vínculos de lançamentos."));
                     F->btnOK->click();
                     EXPECT_EQ(F->ModalResult(), mrNone);
                     F->btnCancelar->click();
                   }),
              QString())
        << tipo;
  }
  // 601 has no trigger of its own, so finding it empty shows that the failure on 602 undid the
  // whole save.
  EXPECT_EQ(Valor(601, "IDDEVOLUCAO"), QString());
  EXPECT_EQ(Valor(602, "IDDEVOLUCAO"), QString());
  EXPECT_EQ(Valor(501, "VALORDEVOLUCAO"), QString());
  EXPECT_EQ(Valor(501, "VALORADIANTAMENTO"), QString());
  EXPECT_EQ(Relacoes(), QString());
}

// Returns that, with the advances already linked, pass the entry's net value are refused
// before anything is written.
TEST_P(VincLan, ValorLiquidoAntesDeGravar)
{
  // Without this the form would refuse to open for returns, as the entry already has an advance.
  ParametrosPecuno()->UsarDevAdiMesmoLan = true;
  Lan(501, "DUP", 1, 500, {{"VALORADIANTAMENTO", 400}});
  Lan(701, "ADI", 1, 400, {{"STATUSLAN", 1}, {"VALORBAIXADO", 400}});
  Exec("INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (1, 501, 701, 2)");
  Lan(601, "DEV", 2, 300);
  qxui::Script fecha;
  fecha.Answer(mrYes, QStringLiteral("Confirma Cancelamento?"));
  EXPECT_EQ(Abre(1, 501,
                 [&](TfvVincLan* F) {
                   F->sbtnVincAll->click();
                   EXPECT_EQ(Vinc(F), (QStringList{"601"}));
                   qxui::Script s;
                   // The returns alone, 300, fit in the entry's 500. With the 400 already
                   // advanced, the net value is 500 - 400 - 300 = -200, which is less than the 300
                   // being linked.
                   s.Answer(mrOk, QStringLiteral("Este lançamento poderá não ser baixado, pois possui devoluções e "
                                                 "adiantamentos vinculados, com valor total (300,00) maior que seu "
                                                 "valor líquido (-200,00)."));
                   F->btnOK->click();
                   EXPECT_EQ(F->ModalResult(), mrNone);
                   F->btnCancelar->click();
                 }),
            QString());
  EXPECT_EQ(Valor(601, "IDDEVOLUCAO"), QString());
  EXPECT_EQ(Valor(501, "VALORDEVOLUCAO"), QString());
}

// Tests written with TEST_P run only once the suite is given its parameters, which this line does
// for all the tests above.
QX_INSTANTIATE_DB_TEST(VincLan);
