/*
 * Exercises the accounting event data module against a real database: codes and defaults of new
 * rows, field reactions, the rules checked at Post, saving and copying. An event owns items and a
 * journal default, and an item owns generated items; the detail datasets follow the current event
 * and item, so tests position the parents before touching a child. Changes stay pending until
 * Salvar, which deletes in a first stage and inserts or alters in a second. The fixture points the
 * default database at the session's one while the module lives.
 */
#include "MDmEventContExt.h"
#include "ModuleSession.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "UiScript.h"
#include "db/TField.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

TField* EvCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

}  // namespace

// The registry's data module over company 1 with one stored event (code 3, number 10)
// with two items, a generated item under item 1 and a journal default.
class EventCont : public ModuleSession {
protected:
  std::unique_ptr<TdmEventContExt> Dm;
  // Default database name found by SetUp, put back by TearDown.
  QString FBanco;

  void SetUp() override
  {
    ModuleSession::SetUp();
    // The two items differ on purpose for the tests: item 1 uses account 1.1, which accepts
    // apportionment (RATEIO '1'), and has a generated item. Item 2 uses account 2.1, which does
    // not, has no generated item and carries account company 0.
    const char* linhas[] = {
        "INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, CODAPLIC, NUMEVENTO, USAPERCENTUAL, INATIVO) VALUES "
        "(1, 3, 'Venda', 'T', 10, 0, 0)",
        "INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, ORIGEMCONTA, CODCOLCONTA, CODCONTA, "
        "TIPOLANCAMENTO, CODFRM, INCIDENCIA) VALUES (1, 3, 1, 2, 1, '1.1', 1, 'LIQ', 'M')",
        "INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, ORIGEMCONTA, CODCOLCONTA, CODCONTA, "
        "TIPOLANCAMENTO, CODFRM, INCIDENCIA) VALUES (1, 3, 2, 2, 0, '2.1', 2, 'LIQ', 'M')",
        "INSERT INTO TITMEVCGER (CODCOLIGADA, CODEVENTO, NUMEROITMEVC, NSEQINTERNO, ORIGEMCONTA, CODCOLCONTAGER, "
        "CODCONTAGER, TIPOLANCAMENTO, CODFRM, INCIDENCIA, PERCENTUAL) VALUES (1, 3, 1, 1, 2, 1, 'G1', 1, 'LIQ', 'M', "
        "5)",
        "INSERT INTO TPEVENTCONTDIARIODEFAULT (CODCOLIGADA, CODEVENTO, ORIGDEFDIARIO, CODDIARIO) VALUES (1, 3, 1, "
        "'D1')",
        "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1', '1')",
        "INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '2.1', '0')",
    };
    for (const char* sql : linhas)
      ExecSQLCommandDB(Db, sql, {});
    FBanco = DefaultDatabaseName;
    // Set before the module is created, so that the module is built and opened with the session's
    // database as the default.
    DefaultDatabaseName = Main->DatabaseName;
    Dm = std::make_unique<TdmEventContExt>();
    // Opening the events is enough; the tests use the detail datasets without opening them.
    Dm->qEvc->Open();
  }
  void TearDown() override
  {
    // The module goes before the default name is restored and the session closed, as it works on
    // that database.
    Dm.reset();
    DefaultDatabaseName = FBanco;
    ModuleSession::TearDown();
  }
  int Conta(const QString& SQL) { return ExecSQLValor(SQL, {}, 0).toInt(); }
  // Records the kind and table of every statement the save runs (deletions in the first
  // stage, the others in the second).
  // The statements the save runs, as "TABLE kind" in the order they run.
  std::shared_ptr<QStringList> RegistraOrdem()
  {
    // Shared with the handlers, which stay on the datasets after this method returns. A test can
    // therefore clear the list between saves but must not replace it.
    auto ordem = std::make_shared<QStringList>();
    const std::pair<TDataSet*, const char*> conjuntos[] = {{Dm->qEvc, "TEVENTOSCONT"},
                                                           {Dm->qItmEvc, "TITMEVC"},
                                                           {Dm->qItmEvcGer, "TITMEVCGER"},
                                                           {Dm->qDiarioDefault, "TPEVENTCONTDIARIODEFAULT"}};
    for (const auto& [d, tabela] : conjuntos) {
      // The module's own handler is kept and called from the new one, so the save still does its
      // work.
      auto anterior = d->OnUpdateRecord;
      const QString nome = QString::fromLatin1(tabela);
      TdmEventContExt* dm = Dm.get();
      d->OnUpdateRecord = [ordem, anterior, nome, dm](TDataSet* D, TUpdateKind K, TUpdateAction& A) {
        // True in the stage that handles this kind of change. An insert gives false == true in the
        // first stage, which is skipped, and false == false in the second, which is recorded.
        // Without this test a change offered in both stages would be listed twice.
        const bool executa = (K == ukDelete) == dm->PrimeiraEtapa();
        anterior(D, K, A);
        // Recorded after the module's handler returns, so a statement that throws is not listed.
        if (executa)
          ordem->append(nome + (K == ukDelete   ? QStringLiteral(" exclui")
                                : K == ukInsert ? QStringLiteral(" inclui")
                                                : QStringLiteral(" altera")));
      };
    }
    return ordem;
  }
  // Adds an item with an entered account and a formula.
  void NovoItem(const char* Conta, int Tipo)
  {
    Dm->qItmEvc->Append();
    // Origin 2 is an account typed into the item, so the company and account fields below have to
    // be filled.
    EvCampo(Dm->qItmEvc, "ORIGEMCONTA")->SetAsInteger(2);
    EvCampo(Dm->qItmEvc, "CODCOLCONTA")->SetAsInteger(1);
    EvCampo(Dm->qItmEvc, "CODCONTA")->SetAsString(QString::fromLatin1(Conta));
    EvCampo(Dm->qItmEvc, "TIPOLANCAMENTO")->SetAsInteger(Tipo);
    EvCampo(Dm->qItmEvc, "CODFRM")->SetAsString(QStringLiteral("LIQ"));
    Dm->qItmEvc->Post();
  }
};

TEST_P(EventCont, CodigoDoContadorDaColigada)
{
  // company 1 reaches code 3 without a counter row: 5; company 2 has no event: 2
  EXPECT_EQ(Dm->ProximoCodEvento(1), 5);
  // Each call uses up a code even though no event is stored, and each company counts on its own.
  EXPECT_EQ(Dm->ProximoCodEvento(1), 6);
  EXPECT_EQ(Dm->ProximoCodEvento(2), 2);
}

TEST_P(EventCont, NovoEventoENumeracaoDeItens)
{
  // a new item after items 1, 2 and 5 gets 6
  ExecSQLCommandDB(Db,
                   "INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, ORIGEMCONTA, CODCOLCONTA, CODCONTA, "
                   "TIPOLANCAMENTO, CODFRM, INCIDENCIA) VALUES (1, 3, 5, 2, 1, '1.1', 1, 'LIQ', 'M')",
                   {});
  // Item 5 was inserted behind the datasets' back; reopening the event makes the item dataset load
  // it.
  Dm->qEvc->Close();
  Dm->qEvc->Open();
  Dm->qItmEvc->Append();
  // The number follows the highest one, 5, and not the count of three items, which would give 4
  // and later run into 5.
  EXPECT_EQ(EvCampo(Dm->qItmEvc, "NUMEROINTERNO")->AsInteger(), 6);
  EXPECT_EQ(EvCampo(Dm->qItmEvc, "INCIDENCIA")->AsString(), u"M");
  EXPECT_EQ(EvCampo(Dm->qItmEvc, "PERCENTUAL")->AsFloat(), 100.0);
  EXPECT_EQ(Dm->qEvc->State(), dsEdit) << "a change below marks the event as changed";
  Dm->qItmEvc->Cancel();

  Dm->qEvc->Append();
  // The code is taken from the counter at Append, before anything is saved.
  EXPECT_EQ(EvCampo(Dm->qEvc, "CODEVENTO")->AsInteger(), 5);
  EXPECT_EQ(EvCampo(Dm->qEvc, "USARPRIORIDADECCUSTO")->AsInteger(), 1);
  EXPECT_EQ(EvCampo(Dm->qEvc, "APLICARCCUSTOEM")->AsInteger(), 2);
  EXPECT_EQ(EvCampo(Dm->qEvc, "FECHARCOMVALORCONTABIL")->AsInteger(), 1);
  EXPECT_EQ(EvCampo(Dm->qEvc, "USAPERCENTUAL")->AsInteger(), 0);
  EXPECT_TRUE(Dm->qItmEvc->IsEmpty()) << "the new event shows no items";
  Dm->qEvc->Cancel();
}

TEST_P(EventCont, ReacoesDaOrigemDoDefault)
{
  // For each default origin, the incidence expected after the reaction and whether the tax code
  // survives it.
  struct Caso {
    int Origem;
    const char* Incidencia;
    bool MantemTributo;
  } casos[] = {{3, "M", true}, {5, "I", false}, {26, "I", false}, {33, "M", false}, {36, "P", false}, {4, "D", false}};
  for (const Caso& c : casos) {
    Dm->qItmEvc->Edit();
    // Starting from D makes a reaction visible: origins 5 and 26 turn it into I, 33 into M and 36
    // into P, while 4 leaves it alone. Origin 3 starts from M instead and has to keep both M and
    // the tax code.
    EvCampo(Dm->qItmEvc, "INCIDENCIA")->SetAsString(QStringLiteral("D"));
    if (c.Origem == 3)
      EvCampo(Dm->qItmEvc, "INCIDENCIA")->SetAsString(QStringLiteral("M"));
    EvCampo(Dm->qItmEvc, "CODTRB")->SetAsString(QStringLiteral("ICMS"));
    // Assigned last, because setting this field is what triggers the changes to the two fields
    // above.
    EvCampo(Dm->qItmEvc, "DEFAULTCONTA")->SetAsInteger(c.Origem);
    EXPECT_EQ(EvCampo(Dm->qItmEvc, "INCIDENCIA")->AsString(), QString::fromLatin1(c.Incidencia)) << c.Origem;
    EXPECT_EQ(EvCampo(Dm->qItmEvc, "CODTRB")->IsNull(), !c.MantemTributo) << c.Origem;
    // Drops the edit so the next origin starts again from the stored item.
    Dm->qItmEvc->Cancel();
  }
}

TEST_P(EventCont, RegrasDasLinhas)
{
  // One refused Post: Prepara leaves a row in edit that breaks a rule, Conjunto picks the dataset
  // to post and Mensagem is the exact text expected.
  struct Caso {
    const char* Nome;
    std::function<void(TdmEventContExt*)> Prepara;
    TDataSet* (*Conjunto)(TdmEventContExt*);
    QString Mensagem;
  };
  auto item = [](TdmEventContExt* d) -> TDataSet* { return d->qItmEvc; };
  auto cabecalho = [](TdmEventContExt* d) -> TDataSet* { return d->qEvc; };
  auto gerado = [](TdmEventContExt* d) -> TDataSet* { return d->qItmEvcGer; };
  const Caso casos[] = {
      {"percentual sem percentual",
       [](TdmEventContExt* d) {
         // The item is posted while the event is still in formula mode, where an empty percentage
         // is accepted. Switching the event to percentages then makes its own Post find the gap.
         // The event needs no Edit call because changing the item has already put it in edit.
         d->qItmEvc->Edit();
         EvCampo(d->qItmEvc, "PERCENTUAL")->Clear();
         d->qItmEvc->Post();
         EvCampo(d->qEvc, "USAPERCENTUAL")->SetAsInteger(1);
       },
       cabecalho, QStringLiteral("Existem campos [Percentual] não preenchidos !")},
      {"tributo exigido com incidência M",
       [](TdmEventContExt* d) {
         // Item 2 is stored with incidence M and no tax code, and default origin 3 leaves the
         // incidence at M, so the tax is what is missing.
         d->qItmEvc->Last();
         d->qItmEvc->Edit();
         EvCampo(d->qItmEvc, "ORIGEMCONTA")->SetAsInteger(1);
         EvCampo(d->qItmEvc, "ORIGEMDEFAULT")->SetAsInteger(1);
         EvCampo(d->qItmEvc, "DEFAULTCONTA")->SetAsInteger(3);
       },
       item, QStringLiteral("Campo [Tributo] do Item não foi preenchido!")},
      {"conta informada sem rateio",
       [](TdmEventContExt* d) {
         // Item 1 has a generated item, and account 2.1 is stored with RATEIO '0'.
         d->qItmEvc->Edit();
         EvCampo(d->qItmEvc, "CODCONTA")->SetAsString(QStringLiteral("2.1"));
       },
       item, QStringLiteral("Conta atual não permite rateio !")},
      {"default de conta gerencial sob conta fixa",
       [](TdmEventContExt* d) {
         // The parent, item 1, has an entered account (origin 2), so there is no default for the
         // generated item to follow.
         d->qItmEvcGer->Edit();
         EvCampo(d->qItmEvcGer, "ORIGEMCONTA")->SetAsInteger(4);
       },
       gerado,
       QStringLiteral("Não é possível obter default para contas gerenciais a partir de uma conta contábil fixa")},
      {"item sem lançamento",
       [](TdmEventContExt* d) {
         d->qItmEvc->Edit();
         EvCampo(d->qItmEvc, "TIPOLANCAMENTO")->Clear();
       },
       item, QStringLiteral("Campo [Lançar Como] do Item não foi preenchido!")},
      {"evento inativo usado por tipo de movimento",
       [](TdmEventContExt* d) {
         // This row stays stored for the cases that follow. They are not affected, because
         // reopening the event brings INATIVO back to 0.
         ExecSQLCommand(QStringLiteral("INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME, CODEVENTO) VALUES (1, '2.2.01', "
                                       "'Venda', 3)"),
                        {});
         d->qEvc->Edit();
         EvCampo(d->qEvc, "INATIVO")->SetAsInteger(1);
       },
       cabecalho,
       QStringLiteral(
           "Não é possível setar Evento Contábil para Inativo.\rEste está sendo Utilizado em Tipos de Movimentos.")},
      {"fórmula sem fórmula",
       [](TdmEventContExt* d) {
         // No item is edited here, so the event has to be put in edit explicitly.
         d->qEvc->Edit();
         ExecSQLCommand(QStringLiteral("UPDATE TITMEVC SET CODFRM = NULL WHERE NUMEROINTERNO = 2"), {});
         // The formula was removed directly in the table, so the items are reloaded to show it.
         // The stored null outlasts this case, and one added after it would start without that
         // formula.
         d->qItmEvc->Close();
         d->qItmEvc->Open();
       },
       cabecalho, QStringLiteral("Existem campos [Fórmula] não preenchidos !")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Cancelling and reopening gives each case the stored rows, including when the previous one
    // left the event in edit besides the dataset it posted.
    Dm->Cancelar();
    Dm->qEvc->Close();
    Dm->qEvc->Open();
    c.Prepara(Dm.get());
    TDataSet* d = c.Conjunto(Dm.get());
    // Erro returns the message of the exception, or an empty string when the call succeeds, as the
    // new event below expects.
    EXPECT_EQ(Erro([&] { d->Post(); }), c.Mensagem);
    EXPECT_NE(d->State(), dsBrowse) << "the row stays in edit";
    d->Cancel();
  }
  // a new event may be inactive: the use by movement types is not asked
  Dm->Cancelar();
  Dm->qEvc->Append();
  EvCampo(Dm->qEvc, "NUMEVENTO")->SetAsInteger(11);
  EvCampo(Dm->qEvc, "NOME")->SetAsString(QStringLiteral("Novo"));
  EvCampo(Dm->qEvc, "INATIVO")->SetAsInteger(1);
  EXPECT_EQ(Erro([&] { Dm->qEvc->Post(); }), QString());
  Dm->Cancelar();
}

TEST_P(EventCont, SalvaEmDuasEtapas)
{
  auto ordem = RegistraOrdem();
  // a new event with an item, a generated item and a journal default
  Dm->qEvc->Append();
  // Kept now, since the checks after the save look the rows up by this code.
  const int codigo = EvCampo(Dm->qEvc, "CODEVENTO")->AsInteger();
  EvCampo(Dm->qEvc, "NUMEVENTO")->SetAsInteger(11);
  EvCampo(Dm->qEvc, "NOME")->SetAsString(QStringLiteral("Compra"));
  NovoItem("1.1", 1);
  Dm->qItmEvcGer->Append();
  EvCampo(Dm->qItmEvcGer, "ORIGEMCONTA")->SetAsInteger(2);
  EvCampo(Dm->qItmEvcGer, "CODCONTAGER")->SetAsString(QStringLiteral("G1"));
  EvCampo(Dm->qItmEvcGer, "CODFRM")->SetAsString(QStringLiteral("LIQ"));
  Dm->qItmEvcGer->Post();
  Dm->qDiarioDefault->Append();
  EvCampo(Dm->qDiarioDefault, "ORIGDEFDIARIO")->SetAsInteger(2);
  Dm->qDiarioDefault->Post();
  ASSERT_TRUE(Dm->Salvar());
  // Parents come before children: the event, then its item and journal default, then the generated
  // item that hangs from the item.
  EXPECT_EQ(*ordem, QStringList({"TEVENTOSCONT inclui", "TITMEVC inclui", "TPEVENTCONTDIARIODEFAULT inclui",
                                 "TITMEVCGER inclui"}));
  const QString onde = QStringLiteral(" WHERE CODCOLIGADA = 1 AND CODEVENTO = ") + QString::number(codigo);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMEVCGER") + onde), 1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMEVC") + onde), 1);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TPEVENTCONTDIARIODEFAULT") + onde), 1);
  EXPECT_FALSE(Dm->qEvc->UpdatesPending());

  // deleting the stored event 3 removes its rows children first, in one transaction
  ordem->clear();
  ASSERT_TRUE(Dm->qEvc->Locate(QStringLiteral("CODEVENTO"), 3));
  // Only the event is deleted here; the module has to mark its items, generated items and journal
  // default for deletion too.
  Dm->qEvc->Delete();
  ASSERT_TRUE(Dm->Salvar());
  // The exact reverse of the insert order, so no row is removed while another still depends on it.
  // TITMEVC appears twice for items 1 and 2.
  EXPECT_EQ(*ordem, QStringList({"TITMEVCGER exclui", "TPEVENTCONTDIARIODEFAULT exclui", "TITMEVC exclui",
                                 "TITMEVC exclui", "TEVENTOSCONT exclui"}));
  for (const char* t : {"TEVENTOSCONT", "TITMEVC", "TITMEVCGER", "TPEVENTCONTDIARIODEFAULT"})
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(t) +
                    QStringLiteral(" WHERE CODEVENTO = 3")),
              0)
        << t;
}

TEST_P(EventCont, SalvarQueFalhaDeixaTudoPendente)
{
  // an error in the last stage: the dialog shows that error only, nothing is written,
  // and a second save applies every change once
  auto anterior = Dm->qItmEvcGer->OnUpdateRecord;
  // Number of second-stage failures still to be raised for generated items.
  int falhas = 1;
  Dm->qItmEvcGer->OnUpdateRecord = [&](TDataSet* D, TUpdateKind K, TUpdateAction& A) {
    // The stage is tested first so that calls in the first stage do not use up the counter. With
    // falhas at 1 the first call throws and leaves 0; the next compares 0 > 0 and goes through to
    // the module's handler.
    if (!Dm->PrimeiraEtapa() && falhas-- > 0)
      throw EDatabaseError(QStringLiteral("disco cheio"));
    anterior(D, K, A);
  };
  // an earlier failure of the header leaves no text behind
  ExecSQLCommandDB(Db,
                   "INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, CODAPLIC, NUMEVENTO) VALUES (1, 4, "
                   "'Outro', 'T', 12)",
                   {});
  // Code 4 was stored after the events were loaded, so the dataset does not know it and the clash
  // appears only when saving.
  Dm->qEvc->Append();
  EvCampo(Dm->qEvc, "CODEVENTO")->SetAsInteger(4);
  EvCampo(Dm->qEvc, "NUMEVENTO")->SetAsInteger(12);
  EvCampo(Dm->qEvc, "NOME")->SetAsString(QStringLiteral("Repetido"));
  {
    qxui::Script s;
    // The script answers the dialog and ties the answer to the text expected in it.
    s.Answer(mrOk, QStringLiteral("Evento Contábil já existente !"));
    EXPECT_FALSE(Dm->Salvar());
  }
  // Discards the repeated event, which would otherwise fail the next save as well.
  Dm->Cancelar();
  // Arms one failure for the save below.
  falhas = 1;
  ASSERT_TRUE(Dm->qEvc->Locate(QStringLiteral("CODEVENTO"), 3));
  // The new generated item goes under item 1, and item 2 is the one deleted, so the two changes do
  // not touch the same branch.
  Dm->qItmEvc->First();
  Dm->qItmEvcGer->Append();
  EvCampo(Dm->qItmEvcGer, "ORIGEMCONTA")->SetAsInteger(2);
  EvCampo(Dm->qItmEvcGer, "CODCONTAGER")->SetAsString(QStringLiteral("G2"));
  EvCampo(Dm->qItmEvcGer, "CODFRM")->SetAsString(QStringLiteral("LIQ"));
  Dm->qItmEvcGer->Post();
  Dm->qItmEvc->Last();
  Dm->qItmEvc->Delete();
  // No Edit call is needed: the changes to the items have already put the event in edit.
  EvCampo(Dm->qEvc, "NOME")->SetAsString(QStringLiteral("Venda à vista"));
  ASSERT_TRUE(Dm->qItmEvcGer->UpdatesPending());
  ASSERT_TRUE(Dm->qItmEvc->UpdatesPending());
  {
    qxui::Script s;
    s.Answer(mrOk);
    EXPECT_FALSE(Dm->Salvar());
    // Exactly one dialog with the new text alone; the message about the repeated event from the
    // earlier save must not come back with it.
    ASSERT_EQ(s.Shown().size(), 1);
    EXPECT_EQ(s.Shown().first().Text, u"disco cheio");
  }
  // The deletion of item 2 belongs to the first stage and had run before the insert failed in the
  // second. Finding both items still stored shows that the whole save was rolled back.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVC WHERE CODEVENTO = 3"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVCGER WHERE CODEVENTO = 3"), 1);
  EXPECT_TRUE(Dm->qEvc->UpdatesPending());
  // The failure counter is spent, so the same pending changes now go through: items drop from 2 to
  // 1 and generated items rise from 1 to 2.
  ASSERT_TRUE(Dm->Salvar());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVC WHERE CODEVENTO = 3"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVCGER WHERE CODEVENTO = 3"), 2);
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT NOME FROM TEVENTOSCONT WHERE CODEVENTO = 3"), {}, QVariant()).toString(),
            u"Venda à vista");
}

TEST_P(EventCont, CopiaParaOutraColigada)
{
  // company 2 already has number 10 (code 7) with an item of its own and a journal default
  ExecSQLCommandDB(Db,
                   "INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, CODAPLIC, NUMEVENTO) VALUES (2, 7, "
                   "'Antigo', 'T', 10)",
                   {});
  ExecSQLCommandDB(
      Db,
      "INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, ORIGEMCONTA, CODCONTA) VALUES (2, 7, 9, "
      "2, '9.9')",
      {});
  ExecSQLCommandDB(Db,
                   "INSERT INTO TPEVENTCONTDIARIODEFAULT (CODCOLIGADA, CODEVENTO, ORIGDEFDIARIO, CODDIARIO) VALUES (2, "
                   "7, 3, 'X')",
                   {});
  ASSERT_TRUE(Dm->qEvc->Locate(QStringLiteral("CODEVENTO"), 3));
  // The clash is found by event number 10, since the codes differ: 3 in company 1 and 7 in company
  // 2. With the third argument false an existing event is refused; true, used further down,
  // replaces it.
  EXPECT_EQ(Erro([&] { Dm->CopiaParaColigada(1, 2, false, false); }),
            QStringLiteral("Evento contábil 10 não pode ser copiado para a coligada 2 pois já existe um registro "
                           "correspondente lá! \r Apague este registro na coligada destino e tente novamente!"));
  // The refused copy leaves the target's own item 9 in place.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVC WHERE CODCOLIGADA = 2 AND NUMEROINTERNO = 9"), 1);
  // The first argument is the source company, and it has to be the current one, 1.
  EXPECT_EQ(Erro([&] { Dm->CopiaParaColigada(2, 1, true, false); }),
            QStringLiteral("Só poderão ser copiados registros da coligada corrente!"));

  EXPECT_EQ(Erro([&] { Dm->CopiaParaColigada(1, 2, true, false); }), QString());
  // The target keeps its code 7 and takes the source's name, so the event is overwritten in place
  // and the count below stays at 1.
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT NOME FROM TEVENTOSCONT WHERE CODCOLIGADA = 2 AND CODEVENTO = 7"), {},
                         QVariant())
                .toString(),
            u"Venda");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TEVENTOSCONT WHERE CODCOLIGADA = 2"), 1);
  // the items: the account company becomes the target unless it was 0; no percentage in formula mode
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVC WHERE CODCOLIGADA = 2 AND CODEVENTO = 7"), 2);
  EXPECT_EQ(Conta("SELECT CODCOLCONTA FROM TITMEVC WHERE CODCOLIGADA = 2 AND NUMEROINTERNO = 1"), 2);
  EXPECT_EQ(Conta("SELECT CODCOLCONTA FROM TITMEVC WHERE CODCOLIGADA = 2 AND NUMEROINTERNO = 2"), 0);
  EXPECT_EQ(Conta("SELECT CODCOLCONTAGER FROM TITMEVCGER WHERE CODCOLIGADA = 2 AND CODEVENTO = 7"), 2);
  // The source row has percentage 5, but event 3 is stored with USAPERCENTUAL 0, so the copy
  // arrives with null.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMEVCGER WHERE CODCOLIGADA = 2 AND PERCENTUAL IS NULL"), 1);
  // The journal default is replaced as well: 'X' gives way to the source's 'D1'.
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT CODDIARIO FROM TPEVENTCONTDIARIODEFAULT WHERE CODCOLIGADA = 2 AND "
                                        "CODEVENTO = 7"),
                         {}, QVariant())
                .toString(),
            u"D1");
}

TEST_P(EventCont, CopiaNaPropriaColigada)
{
  ASSERT_TRUE(Dm->qEvc->Locate(QStringLiteral("CODEVENTO"), 3));
  // Number 10 belongs to the event being copied, and numbers may not repeat within the company.
  EXPECT_EQ(Erro([&] { Dm->CopiaEvento(10, QStringLiteral("Cópia")); }),
            QStringLiteral("Já existe evento contábil cadastrado com este número."));
  EXPECT_EQ(Erro([&] { Dm->CopiaEvento(20, QStringLiteral("Cópia")); }), QString());
  const int codigo =
      ExecSQLValor(QStringLiteral("SELECT CODEVENTO FROM TEVENTOSCONT WHERE CODCOLIGADA = 1 AND NUMEVENTO = 20"), {}, 0)
          .toInt();
  // Code 5 is the first one the counter gives for company 1, so the refused copy above did not use
  // one up.
  EXPECT_EQ(codigo, 5);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TITMEVC WHERE CODEVENTO = %1").arg(codigo)), 2);
  // A new event with its code cleared leaves the copy with no source to read from. Number 21 is
  // free, so the refusal is not about the number.
  Dm->qEvc->Append();
  EvCampo(Dm->qEvc, "CODEVENTO")->Clear();
  EXPECT_EQ(Erro([&] { Dm->CopiaEvento(21, QStringLiteral("Cópia")); }),
            QStringLiteral("Evento contábil de origem inválido."));
  Dm->Cancelar();
}
QX_INSTANTIATE_DB_TEST(EventCont);
