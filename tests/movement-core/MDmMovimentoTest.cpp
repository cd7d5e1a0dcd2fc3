/*
 * Runs a TdmMovimento end to end against a test database. The fixture seeds a sale type with its
 * rights, series, products and a payment form, and registers the store. The tests type a movement
 * into the module's datasets, then call Salvar or MontaRequisicao and compare the SQL rows, the
 * request text or the error with what was typed. In ordinary entry the data goes from the datasets
 * through the XML request to the store and is reopened under the id that IdMovGravado gives; in
 * moProcessamento the cached changes are applied to the tables instead. Dataset position is shared
 * state throughout, because the helpers read and write the current record.
 */
#include "MDArmazenaMovimento.h"
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "MovServiceFixture.h"
#include "QXSApplication.h"
#include "ReferenciaFixture.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/StoredProcRegistry.h"
#include "interop/HostedObjects.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

namespace {

// A movement data module over a session with a sale type, its rights and a working folder
// for the store's result file.
class MovimentoModulo : public MovServiceSession {
protected:
  // The session comes first because the inserts below run on its database. The seed rows and the
  // store's registration precede the module, and the type is defined before its list is opened;
  // tests that build a module of their own repeat that order.
  void SetUp() override
  {
    MovServiceSession::SetUp();
    // a working day: a new payment falls due on it without asking
    QXSApplication()->SetDataBase(QDate(2024, 6, 11));
    // Kept before the folder is changed, since TearDown returns to it. It is also set before the
    // assertion below, so TearDown has a valid path even when that assertion ends SetUp early.
    FPasta = QDir::currentPath();
    ASSERT_TRUE(FTrabalho.isValid());
    QDir::setCurrent(FTrabalho.path());
    Tipo(QStringLiteral("2.2.01"), {{"CODLOC", "01"}});
    TodosDireitos(QStringLiteral("2.2.01"));
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A', 1)");
    // These are the products NovoMovimento sells, as items 1, 2 and 3. Tests that need a missing
    // product use 98 or 99, so neither number may be seeded here.
    for (int p : {10, 11, 12})
      Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD) VALUES (1, :1)", {p});
    // Payment form 3 is the one carried by every payment the tests type.
    Exec(
        "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, DESCFORMAPAGTO, TIPOFORMAPAGTO) VALUES (1, 3, "
        "'Dinheiro', 1)");
    RegistraArmazenamentoMovimento();
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
    Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
  }
  // Undoes SetUp in reverse: the module is destroyed while the session it works over still exists,
  // and the session goes last.
  void TearDown() override
  {
    Modulo.reset();
    TdmMovimento::SetFabricaServico({});
    // The handlers are registered through free functions and would outlive the fixture. Dropping
    // them keeps a replacement, such as the one that writes no result, from reaching the next
    // test.
    for (const char* f : {"Trivax.Ws.frmMovEC", "Trivax.Ws.frmMovRef"})
      UnregisterHostedHandler(QStringLiteral("Trivax.Ws"), QString::fromLatin1(f));
    // The working folder is left before FTrabalho's destructor deletes it.
    QDir::setCurrent(FPasta);
    MovServiceSession::TearDown();
  }

  TField* Cab(const char* Nome) const { return Modulo->TMov()->FieldByName(QLatin1String(Nome)); }
  // Reads the current item, so the answer depends on where TItmMov stands. After NovoItem that is
  // the new row; for another item, move first with First, Last, Next or Locate.
  TField* Item(const char* Nome) const { return Modulo->TItmMov()->FieldByName(QLatin1String(Nome)); }
  TDataSet* Ds(const char* Nome) const { return Modulo->DataSetPorNome(QLatin1String(Nome)); }

  // An item typed in: product, quantity, price, and its history.
  void NovoItem(int IdPrd, double Quantidade, double Preco, const QString& Historico = QString())
  {
    TDataSet* itens = Modulo->TItmMov();
    itens->Append();
    Item("IDPRD")->SetAsInteger(IdPrd);
    Item("QUANTIDADE")->SetAsFloat(Quantidade);
    Item("PRECOUNITARIO")->SetAsFloat(Preco);
    itens->Post();
    if (!Historico.isEmpty()) {
      TClientDataSet* h = Modulo->cdsHSTITEM();
      // The history dataset is filtered to the current item. The filter is taken off so that
      // Locate searches all the rows, and the state found here is put back at the end instead of
      // being forced on.
      const bool filtrado = h->Filtered();
      h->SetFiltered(false);
      // An item has one history row, tied to it by SEQUENCIAL = NSEQITMMOV. If the row is already
      // there it is edited; appending without looking could leave two for the same item.
      if (h->Locate(QStringLiteral("SEQUENCIAL"), Item("NSEQITMMOV")->Value()))
        h->Edit();
      else {
        h->Append();
        h->FieldByName(QStringLiteral("SEQUENCIAL"))->SetValue(Item("NSEQITMMOV")->Value());
      }
      h->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(Historico);
      h->Post();
      h->SetFiltered(filtrado);
    }
  }

  // A new sale of three items with a movement tax, a history, a payment and a complement.
  void NovoMovimento()
  {
    // The header is left in insert and is not posted here. Tests can therefore build the request
    // from it or let Salvar send it. IDMOV already holds a provisional id, which the child rows
    // below copy.
    Modulo->TMov()->Insert();
    Cab("NUMEROMOV")->SetAsString(QStringLiteral("000123"));
    Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
    Cab("CODCOLCFO")->SetAsInteger(1);
    // The angle brackets and the ampersand are deliberate: the text must be escaped in the request
    // and come back unchanged from the store.
    Cab("OBSERVACAO")->SetAsString(QStringLiteral("Chapas <polidas> & serradas"));
    Cab("VALORBRUTO")->SetAsFloat(1234.5);
    // Only this item gets a history, so a stored movement has three items but one row in
    // TITMMOVHISTORICO.
    NovoItem(10, 2, 10, QStringLiteral("Chapa 1"));
    // The fractional amounts used here (1.5, 100.25, 1234.5, 22.5, 342.375) are exact in binary,
    // so they can be compared with EXPECT_DOUBLE_EQ and as text without rounding.
    NovoItem(11, 1.5, 100.25);
    NovoItem(12, 3, 7);
    TDataSet* trb = Ds("TTrbMov");
    trb->Append();
    trb->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    trb->FieldByName(QStringLiteral("IDMOV"))->SetValue(Cab("IDMOV")->Value());
    // Items count from 1, so sequence 0 makes this a tax of the movement itself and not of an
    // item.
    trb->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(0);
    trb->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QStringLiteral("ICMS"));
    trb->FieldByName(QStringLiteral("ALIQUOTA"))->SetAsFloat(18);
    trb->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(22.5);
    trb->Post();
    TClientDataSet* h = Modulo->cdsHSTMOV();
    h->First();
    // Edited without an append: this relies on the module having a header history row ready once
    // the header is in insert.
    h->Edit();
    h->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(QStringLiteral("Venda de chapas"));
    h->Post();
    TDataSet* pg = Ds("TPagamento");
    pg->Append();
    pg->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    // A fixed key. A test that types a second movement while the first is stored has to give the
    // new payment another one, as the view-only test does with 901.
    pg->FieldByName(QStringLiteral("IDSEQPAGTO"))->SetAsInteger(900);
    pg->FieldByName(QStringLiteral("IDFORMAPAGTO"))->SetAsInteger(3);
    pg->FieldByName(QStringLiteral("DEBITOCREDITO"))->SetAsString(QStringLiteral("C"));
    pg->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Dinheiro"));
    // Differs from the session's date of 2024-06-11, so a due date replaced by a default would
    // show up after reopening.
    pg->FieldByName(QStringLiteral("DATAVENCIMENTO"))->SetAsDateTime(QDateTime(QDate(2024, 7, 1), QTime(0, 0)));
    pg->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(342.375);
    pg->Post();
    TDataSet* mc = Ds("TMovCompl");
    mc->Append();
    mc->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    mc->FieldByName(QStringLiteral("IDMOV"))->SetValue(Cab("IDMOV")->Value());
    mc->Post();
  }

  // Rows of a dataset, its filter to the current item off.
  static int Linhas(TDataSet* D)
  {
    // With the filter on, only the current item's rows are counted. With one apportionment each
    // for items 1 and 2, this gives 2 whichever item is current.
    const bool filtrado = D->Filtered();
    D->SetFiltered(false);
    const int n = D->RecordCount();
    D->SetFiltered(filtrado);
    return n;
  }

  // Returns the first value of the query as an integer, so it serves for fetching an id as well as
  // for counting. A null or non-numeric value also becomes 0, which is why checks for absence use
  // COUNT(*) and not a column.
  int Conta(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, 0).toInt();
  }

  // Owned by the fixture. Cab, Item and Ds dereference it unchecked, so none of them may be used
  // between a reset and the next make_unique.
  std::unique_ptr<TdmMovimento> Modulo;

private:
  QString FPasta;
  // Deleted with its contents when the fixture is destroyed, after TearDown has run.
  QTemporaryDir FTrabalho;
};

// In ordinary entry the header post sends the movement to the store: it is found by its
// integration id, reopened whole, and a second save of a changed movement rewrites it.
TEST_P(MovimentoModulo, OrdinaryEntryStoresTheWholeMovementAndReopensIt)
{
  NovoMovimento();
  // Must be read before Salvar: afterwards the header holds the stored id, and the provisional one
  // survives only in IDINTEGRACAO.
  const int provisorio = Cab("IDMOV")->AsInteger();
  // every header column the request carries, as typed
  QMap<QString, QVariant> antes;
  // Columns left out of the as-typed comparison. IDMOV is among them because the store puts its
  // own id in place of the provisional one.
  const QStringList fora{"IDMOV",        "DATACRIACAO",  "DATALANCAMENTO", "DATAMOVIMENTO", "HORULTIMAALTERACAO",
                         "RECCREATEDBY", "RECCREATEDON", "RECMODIFIEDBY",  "RECMODIFIEDON", "CGCCFO"};
  // Only real data columns that hold a value are kept. Calculated and lookup fields are skipped,
  // and a column that was null before the save is not compared afterwards.
  for (int i = 0; i < Modulo->TMov()->FieldCount(); ++i)
    if (TField* f = Modulo->TMov()->Fields(i); f->FieldKind == fkData && !f->IsNull() && !fora.contains(f->FieldName))
      antes.insert(f->FieldName, f->Value());
  // Keeps the loop below from passing with almost nothing to compare.
  EXPECT_GT(antes.size(), 10);
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
    const TField* f = Cab(it.key().toLatin1().constData());
    // Dates are compared by day, without the time, and decimals within 0.0001, so a column's scale
    // does not cause a false difference. Everything else is compared as text.
    if (f->DataType == ftDateTime || f->DataType == ftDate)
      EXPECT_EQ(f->AsDateTime().date(), it.value().toDateTime().date()) << qPrintable(it.key());
    else if (f->DataType == ftFloat || f->DataType == ftBCD || f->DataType == ftCurrency)
      EXPECT_NEAR(f->AsFloat(), it.value().toDouble(), 1e-4) << qPrintable(it.key());
    else
      EXPECT_EQ(f->AsString(), it.value().toString()) << qPrintable(it.key());
  }
  // The integration id leads from the provisional number to the stored movement, so looking it up
  // has to give the same id that the module reports.
  EXPECT_EQ(Conta("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND IDINTEGRACAO = :1", {provisorio}), id);
  EXPECT_EQ(Modulo->TMov()->State(), dsBrowse);
  EXPECT_EQ(Cab("IDMOV")->AsInteger(), id);
  EXPECT_EQ(Cab("OBSERVACAO")->AsString(), QStringLiteral("Chapas <polidas> & serradas"));
  EXPECT_DOUBLE_EQ(Cab("VALORBRUTO")->AsFloat(), 1234.5);
  EXPECT_EQ(Cab("CODCFO")->AsString(), QStringLiteral("C001"));
  EXPECT_EQ(Modulo->TItmMov()->RecordCount(), 3);
  Modulo->TItmMov()->First();
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  Modulo->TItmMov()->Next();
  EXPECT_DOUBLE_EQ(Item("QUANTIDADE")->AsFloat(), 1.5);
  EXPECT_DOUBLE_EQ(Item("PRECOUNITARIO")->AsFloat(), 100.25);
  // No nature was typed. The request writes a missing one as 0, and it must return as null, not as
  // nature 0.
  EXPECT_TRUE(Item("IDNAT")->IsNull());
  EXPECT_EQ(Ds("TTrbMov")->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(Ds("TTrbMov")->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 22.5);
  EXPECT_EQ(Ds("TPagamento")->RecordCount(), 1);
  EXPECT_DOUBLE_EQ(Ds("TPagamento")->FieldByName(QStringLiteral("VALOR"))->AsFloat(), 342.375);
  EXPECT_EQ(Ds("TPagamento")->FieldByName(QStringLiteral("DATAVENCIMENTO"))->AsDateTime().date(), QDate(2024, 7, 1));
  EXPECT_EQ(Ds("TMovCompl")->RecordCount(), 1);
  Modulo->cdsHSTMOV()->First();
  EXPECT_EQ(Modulo->cdsHSTMOV()->FieldByName(QStringLiteral("HISTORICO"))->AsString(),
            QStringLiteral("Venda de chapas"));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOVHISTORICO WHERE IDMOV = :1", {id}), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOVPAGTO WHERE IDMOV = :1", {id}), 1);

  // delete the second item, add one, change the tax: saved again under the same id
  Modulo->TMov()->Edit();
  // First and then Next reach the second item, product 11 with quantity 1.5, the one to be
  // deleted.
  Modulo->TItmMov()->First();
  Modulo->TItmMov()->Next();
  Modulo->TItmMov()->Delete();
  NovoItem(11, 4, 5, QStringLiteral("Nova chapa"));
  Ds("TTrbMov")->Edit();
  Ds("TTrbMov")->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(30);
  Ds("TTrbMov")->Post();
  Modulo->Salvar();
  EXPECT_EQ(Modulo->IdMovGravado(), id);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = 1"), 1);
  // Three items less one deleted plus one added make three again. Because the old and the new item
  // are both product 11, the two checks on quantity (4 present, 1.5 gone) are what tell them
  // apart.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1", {id}), 3);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1 AND QUANTIDADE = 4", {id}), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1 AND QUANTIDADE = 1.5", {id}), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TTRBMOV WHERE IDMOV = :1 AND VALOR = 30", {id}), 1);
  // The history of the first item, which was kept, and that of the new item.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOVHISTORICO WHERE IDMOV = :1", {id}), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOVPAGTO WHERE IDMOV = :1", {id}), 1);
  // Saving again must not leave a second payment row behind, nor a second link to the movement.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPAGTO WHERE CODCOLIGADA = 1"), 1);
}

// Two editors of one stored movement: the first changes the observation and an item's
// quantity and saves; the second, who read the movement before, changes a free field and
// saves: refused with the system's message and nothing of it written. Reopened, the second
// sees the first's change and saves. Another connection's change of any stored row of the
// movement since it was read (header number and date, item, tax, histories, payment)
// refuses it too.
TEST_P(MovimentoModulo, ASecondEditorIsRefusedInsteadOfUndoingTheFirst)
{
  NovoMovimento();
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  const QString mensagem = QStringLiteral("Este registro foi alterado por outro usuário.");
  // Expects Salvar of the given module to be refused. It looks for the message inside the error
  // text, so a prefix around it is accepted.
  const auto salvaRecusado = [&](TdmMovimento* M) {
    try {
      M->Salvar();
      ADD_FAILURE() << "a alteração do outro usuário foi desfeita";
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(mensagem)) << qPrintable(e.Message());
    }
  };
  {
    // A second module with its own datasets. It has to read the movement before the first one
    // saves; otherwise it would already hold the new state and nothing would conflict.
    auto segundo = std::make_unique<TdmMovimento>();
    segundo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
    segundo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
    ASSERT_TRUE(segundo->AbreMovimento(id));
    Modulo->TMov()->Edit();
    Cab("OBSERVACAO")->SetAsString(QStringLiteral("do primeiro"));
    Modulo->TItmMov()->First();
    Modulo->TItmMov()->Edit();
    Item("QUANTIDADE")->SetAsFloat(9);
    Modulo->TItmMov()->Post();
    Modulo->Salvar();
    segundo->TMov()->Edit();
    segundo->TMov()->FieldByName(QStringLiteral("CAMPOLIVRE1"))->SetAsString(QStringLiteral("do segundo"));
    salvaRecusado(segundo.get());
    // Both halves matter: the first editor's observation is still there, and the second editor's
    // free field was not written on its own.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1 AND OBSERVACAO = 'do primeiro' AND CAMPOLIVRE1 IS NULL",
                    {id}),
              1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1 AND QUANTIDADE = 9", {id}), 1);
    // Discards the refused edit before the movement is read again, so that the retry starts from
    // the first editor's version.
    segundo->Cancelar();
    ASSERT_TRUE(segundo->AbreMovimento(id));
    EXPECT_EQ(segundo->TMov()->FieldByName(QStringLiteral("OBSERVACAO"))->AsString(), QStringLiteral("do primeiro"));
    segundo->TMov()->Edit();
    segundo->TMov()->FieldByName(QStringLiteral("CAMPOLIVRE1"))->SetAsString(QStringLiteral("do segundo"));
    segundo->Salvar();
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1 AND OBSERVACAO = 'do primeiro' AND "
                    "CAMPOLIVRE1 = 'do segundo'",
                    {id}),
              1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1 AND QUANTIDADE = 9", {id}), 1);
  }

  // A separate connection with its own transaction, so its committed changes come from outside the
  // session that the module uses.
  auto outro = NewConnection(QStringLiteral("OUTRO"));
  // One statement for each case to detect, with %1 replaced by the movement's id. The DELETE
  // covers a row that has vanished, not merely changed. Each must really alter what is stored, for
  // example the item price from 100.25 to 3, or there would be no difference to find.
  const char* const mudancas[] = {
      "UPDATE TMOV SET VALORBRUTO = 1 WHERE IDMOV = %1",
      "UPDATE TMOV SET DATAEXTRA1 = DATAEMISSAO WHERE IDMOV = %1",
      "UPDATE TITMMOV SET PRECOUNITARIO = 3 WHERE IDMOV = %1 AND NSEQITMMOV = 2",
      "UPDATE TTRBMOV SET VALOR = 1 WHERE IDMOV = %1",
      "UPDATE TMOVHISTORICO SET HISTORICOCURTO = 'deles' WHERE IDMOV = %1",
      "DELETE FROM TITMMOVHISTORICO WHERE IDMOV = %1",
      "UPDATE TPAGTO SET VALOR = 1 WHERE IDSEQPAGTO IN (SELECT IDSEQPAGTO FROM TMOVPAGTO WHERE IDMOV = %1)",
  };
  for (const char* mudanca : mudancas) {
    SCOPED_TRACE(mudanca);
    // The changes of earlier rounds stay in the database. Reopening takes them in as part of what
    // was read, so each refusal is caused by this round's statement alone.
    Modulo->Cancelar();
    ASSERT_TRUE(Modulo->AbreMovimento(id));
    outro->StartTransaction();
    // A statement that hit no row would leave nothing to detect, so at least one affected row is
    // required.
    ASSERT_GE(outro->Execute(QString::fromLatin1(mudanca).arg(id), {}), 1);
    outro->Commit();
    // Taken after the other connection's commit and before the attempt to save: the refused save
    // must leave exactly this, their change included.
    const QList<QVariantList> deles = qxtest::SelectAll(*Db, QStringLiteral("SELECT * FROM TMOV"));
    const QList<QVariantList> itens =
        qxtest::SelectAll(*Db, QStringLiteral("SELECT * FROM TITMMOV ORDER BY NSEQITMMOV"));
    Modulo->TMov()->Edit();
    Cab("CAMPOLIVRE1")->SetAsString(QStringLiteral("meu"));
    salvaRecusado(Modulo.get());
    EXPECT_EQ(qxtest::SelectAll(*Db, QStringLiteral("SELECT * FROM TMOV")), deles);
    EXPECT_EQ(qxtest::SelectAll(*Db, QStringLiteral("SELECT * FROM TITMMOV ORDER BY NSEQITMMOV")), itens);
  }
}

// A user whose right on the type is to view only: the data module and the store refuse to
// change or delete a stored movement and to include one, with the rights gate's message,
// and write nothing.
TEST_P(MovimentoModulo, AViewOnlyUserChangesNoMovementThroughTheModuleOrTheStore)
{
  NovoMovimento();
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  // the requests the module sends for a change and for a new movement, built while allowed
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  Modulo->TMov()->Edit();
  Cab("OBSERVACAO")->SetAsString(QStringLiteral("sem direito"));
  // Builds the text without saving, so the edit can be cancelled and the request handed to the
  // store later, when the right is gone.
  const QString edicao = Modulo->MontaRequisicao();
  Modulo->Cancelar();
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
  NovoMovimento();
  Ds("TPagamento")->Edit();
  // Payment 900 already belongs to the stored movement. With a key of its own, the new request has
  // no clash that could hide the refusal over rights.
  Ds("TPagamento")->FieldByName(QStringLiteral("IDSEQPAGTO"))->SetAsInteger(901);
  Ds("TPagamento")->Post();
  const QString inclusao = Modulo->MontaRequisicao();
  Modulo->Cancelar();

  // The existing rights are deleted first, so that CONSULTAR is the only one left and not an
  // addition to the full set from SetUp.
  Exec("DELETE FROM TUSRTMV WHERE CODTMV = '2.2.01'");
  InsereDireitos(QStringLiteral("2.2.01"), {{"CONSULTAR", 1}});
  // A picture of the tables a save writes to, ordered by their first three columns so that two
  // pictures can be compared row by row.
  const auto tudo = [this] {
    QList<QList<QVariantList>> t;
    for (const char* tabela : {"TMOV", "TITMMOV", "TTRBMOV", "TMOVPAGTO", "TPAGTO", "TMOVHISTORICO"})
      t << qxtest::SelectAll(*Db, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(tabela)));
    return t;
  };
  const QList<QList<QVariantList>> antes = tudo();
  const QString negado = QStringLiteral("Usuário não possui permissão para %1 movimentos do tipo 2.2.01.");
  // Runs the action and expects the refusal to name the operation. ADD_FAILURE lets the test go on
  // to the other operations if one is wrongly accepted.
  const auto recusado = [&](const std::function<void()>& Fazer, const QString& Operacao) {
    try {
      Fazer();
      ADD_FAILURE() << "gravado sem o direito de " << qPrintable(Operacao);
    } catch (const Exception& e) {
      EXPECT_TRUE(e.Message().contains(negado.arg(Operacao))) << qPrintable(e.Message());
    }
  };
  // the module: change, delete, include
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  Modulo->TMov()->Edit();
  Cab("OBSERVACAO")->SetAsString(QStringLiteral("sem direito"));
  // The refusal comes at a different step for each operation: a change when it is saved, a
  // deletion at Delete, an inclusion already at Insert. The Cancelar after each one returns the
  // module to a state where the next can begin.
  recusado([&] { Modulo->Salvar(); }, QStringLiteral("alterar"));
  Modulo->Cancelar();
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  recusado([&] { Modulo->TMov()->Delete(); }, QStringLiteral("excluir"));
  Modulo->Cancelar();
  recusado([&] { Modulo->TMov()->Insert(); }, QStringLiteral("incluir"));
  Modulo->Cancelar();
  EXPECT_EQ(tudo(), antes);
  // the store, given the requests the module would send
  for (const auto& [requisicao, operacao] :
       {std::pair{edicao, QStringLiteral("alterar")}, std::pair{inclusao, QStringLiteral("incluir")}}) {
    // The store is called directly, past the module and its own check. It reports a refusal in the
    // returned text and does not throw, so the text is what is examined.
    const QString resultado = ArmazenaMovimento(requisicao, QStringLiteral("ANA"));
    EXPECT_TRUE(resultado.contains(negado.arg(operacao))) << qPrintable(resultado);
    EXPECT_EQ(tudo(), antes);
  }
  // A refusal must also close whatever transaction it had opened.
  EXPECT_FALSE(Db->InTransaction());
}

// A refusal of the store leaves no row of the movement and the header in insert with its
// items cached; the corrected movement is then stored once.
TEST_P(MovimentoModulo, RefusedMovementLeavesNothingAndCanBeSavedAgain)
{
  NovoMovimento();
  // The last item is the third, hence "item 3" in the message expected below.
  Modulo->TItmMov()->Last();
  Modulo->TItmMov()->Edit();
  Item("IDPRD")->SetAsInteger(99);
  Modulo->TItmMov()->Post();
  try {
    Modulo->Salvar();
    FAIL() << "o movimento foi aceito";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("Erro Webservice: Movimento não gravado: O produto 99 do item 3 não existe."));
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TTRBMOV"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPAGTO"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEMOVSTATUS"), 0);
  // The header still in insert and the three cached items are what make the correction below
  // possible without typing the movement again.
  EXPECT_EQ(Modulo->TMov()->State(), dsInsert);
  EXPECT_EQ(Modulo->TItmMov()->RecordCount(), 3);

  Modulo->TItmMov()->Last();
  Modulo->TItmMov()->Edit();
  Item("IDPRD")->SetAsInteger(12);
  Modulo->TItmMov()->Post();
  Modulo->Salvar();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV"), 3);
}

// The request: the values escaped, a new movement's IDMOV -1 everywhere, null dates as the
// zero date, zero-led natures, and only items with an edited total carry that element.
TEST_P(MovimentoModulo, RequestRendersTheMovementInItsState)
{
  NovoMovimento();
  Modulo->TItmMov()->First();
  Modulo->TItmMov()->Edit();
  Item("IDNAT")->SetAsInteger(12);
  Modulo->TItmMov()->Post();
  const QString req = Modulo->MontaRequisicao();
  // Also fixes the order of the opening elements: the context first, then the header, beginning
  // with its id.
  EXPECT_TRUE(
      req.startsWith(QStringLiteral("<MovMovimento><Context><CodColigada>1</CodColigada><CodUsuario>ANA</"
                                    "CodUsuario><CodSistema>T</CodSistema></Context><TMOV><IDMOV>-1</IDMOV>")))
      << qPrintable(req);
  EXPECT_TRUE(req.contains(QStringLiteral("<OBSERVACAO>Chapas &lt;polidas&gt; &amp; serradas</OBSERVACAO>")));
  EXPECT_TRUE(req.contains(QStringLiteral("<VALORBRUTO>1234.5</VALORBRUTO>")));
  // DATAENTREGA was never typed. A null date goes out as 1899-12-30, day zero of a Delphi
  // TDateTime.
  EXPECT_TRUE(req.contains(QStringLiteral("<DATAENTREGA>1899-12-30</DATAENTREGA>")));
  // Nature 12, set on the first item above, is written with a leading zero as 012. A missing
  // nature is a bare 0.
  EXPECT_TRUE(req.contains(QStringLiteral("<IDNAT>012</IDNAT>")));
  EXPECT_TRUE(req.contains(QStringLiteral("<IDNAT>0</IDNAT>")));
  EXPECT_TRUE(req.contains(QStringLiteral("<PRECOUNITARIO>100.25</PRECOUNITARIO>")));
  // Matching the closing tag as well pins the history as the last element of its parent, here for
  // the header and below for the item.
  EXPECT_TRUE(req.contains(QStringLiteral("<HISTORICOCURTO>Venda de chapas</HISTORICOCURTO></TMOV>")));
  EXPECT_TRUE(req.contains(QStringLiteral("<HISTORICOCURTO>Chapa 1</HISTORICOCURTO></TITMMOV>")));
  EXPECT_TRUE(
      req.contains(QStringLiteral("<DATAVENCIMENTO>2024-07-01T00:00:00</DATAVENCIMENTO><VALOR>342.375</VALOR>")));
  EXPECT_FALSE(req.contains(QStringLiteral("PRECOTOTALEDITADO")));
  // The provisional id must not leak into the request, neither in the header nor in any child row
  // that copied it.
  EXPECT_FALSE(req.contains(QStringLiteral("<IDMOV>") + Cab("IDMOV")->AsString() + QStringLiteral("</IDMOV>")));
  EXPECT_EQ(req.count(QStringLiteral("<TITMMOV>")), 3);
  EXPECT_TRUE(req.endsWith(QStringLiteral("</MovMovimento>")));
}

// The batch-quantity routine runs after the save when it is registered, and its failure
// is reported after the movement is stored.
TEST_P(MovimentoModulo, BatchQuantityRoutineRunsAfterTheSave)
{
  QList<QVariant> chamadas;
  // Notes the first parameter and then fails, so one run shows both that the routine was called
  // and how its failure is reported.
  RegisterStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE"), [&](TDatabase&, const QString&, QList<TSqlValue>& P) {
    chamadas << P.value(0).Value;
    throw Exception(QStringLiteral("lote bloqueado"));
  });
  NovoMovimento();
  try {
    Modulo->Salvar();
    // Not FAIL, which would return at once and skip the line that clears the routine.
    ADD_FAILURE() << "a falha do acerto não foi informada";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral(
                  "O movimento foi salvo, mas o acerto das quantidades dos lotes de recorte falhou: lote bloqueado"));
  }
  // The registered routine holds a reference to the local list chamadas, so it has to be replaced
  // by an empty one before the test returns.
  RegisterStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE"), {});
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV"), 1);
  ASSERT_EQ(chamadas.size(), 1);
  // The routine receives the id given by the store, not the provisional one.
  EXPECT_EQ(chamadas.first().toInt(), Modulo->IdMovGravado());
}

// A store that writes no result leaves the save failing, also when an earlier call left
// a success behind; the result file is the session's own.
TEST_P(MovimentoModulo, MissingOrStaleResultNeverReadsAsSuccess)
{
  const QString arquivo = ArquivoRetornoMovimento(QStringLiteral("ANA"));
  EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("RetornoWsIncMov_ANA_")));
  EXPECT_TRUE(QFileInfo(arquivo).fileName().contains(QString::number(QCoreApplication::applicationPid())));
  // Plants a result that looks like the success of an earlier call, in the very file the save will
  // read.
  WriteHostedResult(arquivo, QStringLiteral("4711"));
  // Takes the place of the store with a handler that does nothing, so whatever the save reads
  // afterwards cannot come from this call.
  RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovEC"),
                        [](const THostedCall&) { return QVariant(); });
  NovoMovimento();
  try {
    Modulo->Salvar();
    ADD_FAILURE() << "a gravação sem resultado foi aceita";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Erro Webservice: o resultado da gravação do movimento não foi encontrado."));
  }
  EXPECT_EQ(Modulo->TMov()->State(), dsInsert);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV"), 0);
}

// Batches, boxes and the pieces they mark change only with a stored movement; every box
// takes the product of its own item.
TEST_P(MovimentoModulo, BatchStatusAndBoxesFollowTheStoredMovement)
{
  // Batch 501 lies in box CX1 and batch 502 in CX9. The movement will name CX1 for 501 but CX3 for
  // 502, so only the first piece matches on both batch and box.
  Exec("INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, QUANTIDADE, NUMBOX) VALUES (1, 501, 1, 'CX1')");
  Exec("INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, QUANTIDADE, NUMBOX) VALUES (1, 502, 1, 'CX9')");
  NovoMovimento();
  TDataSet* lotes = Ds("TItmLotePrd");
  struct Lote {
    int Seq, IdLote;
  };
  // Batches go to items 1 and 3 only. Skipping item 2 shows that rows are matched by sequence and
  // not by their order.
  for (const Lote& l : {Lote{1, 501}, Lote{3, 502}}) {
    lotes->Append();
    lotes->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    lotes->FieldByName(QStringLiteral("IDMOV"))->SetValue(Cab("IDMOV")->Value());
    lotes->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(l.Seq);
    lotes->FieldByName(QStringLiteral("IDLOTE"))->SetAsInteger(l.IdLote);
    lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->SetAsFloat(1.25);
    lotes->Post();
  }
  TDataSet* caixas = Modulo->qCaixaLote();
  for (const Lote& l : {Lote{1, 501}, Lote{3, 502}}) {
    caixas->Append();
    // No product is typed on a box; it has to be derived from the item with this sequence.
    caixas->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(l.Seq);
    caixas->FieldByName(QStringLiteral("IDLOTE"))->SetAsInteger(l.IdLote);
    caixas->FieldByName(QStringLiteral("NUMBOX"))
        ->SetAsString(l.Seq == 1 ? QStringLiteral("CX1") : QStringLiteral("CX3"));
    caixas->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsInteger(2);
    caixas->FieldByName(QStringLiteral("TOTAL"))->SetAsFloat(3.5);
    caixas->Post();
  }
  // refused first: nothing of the batches or boxes is written
  Modulo->TItmMov()->First();
  Modulo->TItmMov()->Edit();
  Item("IDPRD")->SetAsInteger(99);
  Modulo->TItmMov()->Post();
  EXPECT_THROW(Modulo->Salvar(), Exception);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEMOVSTATUS"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZITMCAIXAMOV"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE IDMOV IS NOT NULL"), 0);

  Modulo->TItmMov()->First();
  Modulo->TItmMov()->Edit();
  Item("IDPRD")->SetAsInteger(10);
  Modulo->TItmMov()->Post();
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMLOTEPRD WHERE IDMOV = :1", {id}), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEMOVSTATUS WHERE IDMOV = :1 AND CODUSUARIO = 'ANA'", {id}), 2);
  // Item 1 sells product 10 and item 3 product 12, so taking the current item's product for every
  // box would get one of the two wrong.
  EXPECT_EQ(Conta("SELECT IDPRD FROM ZITMCAIXAMOV WHERE IDMOV = :1 AND NSEQITMMOV = 1", {id}), 10);
  EXPECT_EQ(Conta("SELECT IDPRD FROM ZITMCAIXAMOV WHERE IDMOV = :1 AND NSEQITMMOV = 3", {id}), 12);
  EXPECT_EQ(Conta("SELECT IDMOV FROM ZLOTEPRDAUX WHERE IDLOTE = 501"), id);
  // The piece of batch 502 is in CX9, not in the CX3 that was typed, so it stays unmarked.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE IDLOTE = 502 AND IDMOV IS NOT NULL"), 0);
}

// Deleting an item takes only its own apportionments; the reserved batches it frees go
// with the save, and a cancel keeps them.
TEST_P(MovimentoModulo, ItemDeleteTouchesOnlyItsOwnRowsAndWaitsForTheSave)
{
  NovoMovimento();
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  // Written straight to the database after the save, so the module sees these rows only once
  // AbreMovimento reads the movement again.
  for (int seq : {1, 2})
    Exec(
        "INSERT INTO TITMMOVRATDEP (CODCOLIGADA, IDMOV, NSEQITMMOV, CODFILIAL, CODDEPARTAMENTO, VALOR) VALUES (1, :1, "
        ":2, 1, '01', 5)",
        {id, seq});
  Exec("INSERT INTO ZTEMPLOTE (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE) VALUES (1, :1, 2, 77)", {id});
  Modulo->AbreMovimento(id);
  EXPECT_EQ(Linhas(Ds("TItmMovRatDep")), 2);

  // An ASSERT inside a lambda leaves only the lambda, so after a failed Locate nothing is deleted
  // and the counts that follow would fail as well.
  const auto excluiSegundo = [&] {
    Modulo->TMov()->Edit();
    ASSERT_TRUE(Modulo->TItmMov()->Locate(QStringLiteral("NSEQITMMOV"), 2));
    Modulo->TItmMov()->Delete();
  };
  excluiSegundo();
  // The deletion shows at once in the cached apportionments, while the reserved batch in the
  // database waits for the save.
  EXPECT_EQ(Linhas(Ds("TItmMovRatDep")), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZTEMPLOTE"), 1);
  Modulo->Cancelar();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZTEMPLOTE"), 1);
  EXPECT_EQ(Linhas(Ds("TItmMovRatDep")), 2);

  Modulo->AbreMovimento(id);
  excluiSegundo();
  Modulo->Salvar();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZTEMPLOTE"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1", {id}), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOVRATDEP WHERE IDMOV = :1 AND NSEQITMMOV = 1", {id}), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOVRATDEP WHERE IDMOV = :1 AND NSEQITMMOV = 2", {id}), 0);
}

// Outside ordinary entry the cached changes are applied in two passes: the deleted item
// and its history first, then the new item with its history and fiscal row, and a new
// payment with its link row.
TEST_P(MovimentoModulo, BatchModeAppliesDeletionsFirstThenInsertions)
{
  NovoMovimento();
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  // Set only after the first save, so the movement being changed was stored through ordinary entry
  // and the second save takes the path that applies the cached changes.
  Modulo->SetModoOperacao(TMovimentoServico::moProcessamento);
  Modulo->AbreMovimento(id);
  Modulo->TMov()->Edit();
  ASSERT_TRUE(Modulo->TItmMov()->Locate(QStringLiteral("NSEQITMMOV"), 1));
  Modulo->TItmMov()->Delete();
  NovoItem(11, 6, 2, QStringLiteral("Item do lote"));
  // Read straight after NovoItem, while the new item is still the current one. The fiscal row
  // below needs this sequence to attach to it.
  const int novo = Item("NSEQITMMOV")->AsInteger();
  TDataSet* fiscal = Modulo->TitmmovFiscal();
  fiscal->Append();
  fiscal->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  fiscal->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(id);
  fiscal->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(novo);
  fiscal->Post();
  TDataSet* pg = Ds("TPagamento");
  pg->Append();
  pg->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  pg->FieldByName(QStringLiteral("IDSEQPAGTO"))->SetAsInteger(901);
  pg->FieldByName(QStringLiteral("IDFORMAPAGTO"))->SetAsInteger(3);
  pg->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(10);
  pg->Post();
  Modulo->Salvar();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1 AND NSEQITMMOV = 1", {id}), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOVHISTORICO WHERE IDMOV = :1 AND NSEQITMMOV = 1", {id}), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1 AND NSEQITMMOV = :2", {id, novo}), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOVHISTORICO WHERE IDMOV = :1 AND NSEQITMMOV = :2", {id, novo}), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOVFISCAL WHERE IDMOV = :1 AND NSEQITMMOV = :2", {id, novo}), 1);
  // The payment of the first save and the new 901. No TMOVPAGTO row is typed here, so the link has
  // to come from the save.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOVPAGTO WHERE IDMOV = :1", {id}), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPAGTO WHERE IDSEQPAGTO = 901"), 1);
}

// New tax rows take the movement and the current item; an item's tax stays while the
// service keeps the items from changing.
TEST_P(MovimentoModulo, TaxRowsBelongToTheMovementAndItsItem)
{
  NovoMovimento();
  // Moves to the third item, so that a tax row wrongly given the first item's sequence would be
  // noticed.
  Modulo->TItmMov()->Last();
  TDataSet* trb = Ds("TTrbItmMov");
  // Only the tax code is typed. Company, movement and item sequence are filled in by the module,
  // as the checks below show.
  trb->Append();
  trb->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QStringLiteral("IPI"));
  trb->Post();
  EXPECT_EQ(trb->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
  EXPECT_EQ(trb->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), Cab("IDMOV")->AsInteger());
  EXPECT_EQ(trb->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(), Item("NSEQITMMOV")->AsInteger());
  // The permission is changed through the concrete service class, and the assertion stops the test
  // if the module holds another kind of service.
  auto* servico = dynamic_cast<TMovimentoServ*>(Modulo->Servico());
  ASSERT_NE(servico, nullptr);
  servico->SetPermiteAlterarItens(false);
  // EAbort is the silent exception of the VCL: the deletion is stopped without an error message,
  // and the row must remain.
  EXPECT_THROW(trb->Delete(), EAbort);
  EXPECT_EQ(Linhas(trb), 1);
  servico->SetPermiteAlterarItens(true);
  trb->Delete();
  EXPECT_EQ(Linhas(trb), 0);
}

// The list of a type does not open beyond the general parameter's row limit.
TEST_P(MovimentoModulo, MovementListKeepsTheRowLimit)
{
  for (int id : {901, 902, 903})
    InsereMovimento(id, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}});
  const auto comLimite = [&](int Limite) {
    // The old module goes first, then the caches, then the limit is changed and a new module is
    // built, so that nothing read under the previous limit is still in use.
    Modulo.reset();
    LimpaCachesModulo();
    Exec("UPDATE ZPAR SET MAXLINHASFILTROMOV = :1 WHERE CODCOLIGADA = 1", {Limite});
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  };
  // Three movements are stored. A limit of 2 refuses the list and leaves it closed; a limit of 3
  // opens it, so a count equal to the limit is still allowed.
  comLimite(2);
  EXPECT_THROW(Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1), Exception);
  EXPECT_FALSE(Modulo->TMov()->Active());
  comLimite(3);
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
  EXPECT_EQ(Modulo->TMov()->RecordCount(), 3);
}

// A copy sends the relations of its type's reference reason: three items give three item
// relations and one movement relation to the last item's source; the store keeps them
// under the stored movement.
TEST_P(MovimentoModulo, CopySendsAndStoresTheRelationsOfItsReason)
{
  struct Caso {
    int Motivo;
    const char* Relacao;  // nullptr: none sent
  };
  // The reason that sends no relation runs first and ends in a cancel, so the second case starts
  // with nothing stored and payment key 900 is free again.
  for (const Caso& c : {Caso{7, nullptr}, Caso{4, "V"}}) {
    Exec("UPDATE TTMVEXT SET IDMOTIVOREF = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'", {c.Motivo});
    Modulo->SetModoOperacao(TMovimentoServico::moCopiaReferencia);
    NovoMovimento();
    int origem = 500;
    // Items 1, 2 and 3 get the source movements 501, 502 and 503 and the source sequences 1, 2 and
    // 3, so each relation can be recognised by its numbers.
    for (Modulo->TItmMov()->First(); !Modulo->TItmMov()->Eof(); Modulo->TItmMov()->Next()) {
      Modulo->TItmMov()->Edit();
      Item("IDINTEGRACAO")->SetAsInteger(++origem);
      Item("NSEQORIGEM")->SetAsInteger(origem - 500);
      Modulo->TItmMov()->Post();
    }
    const QString req = Modulo->MontaRequisicao();
    if (!c.Relacao) {
      for (const char* e : {"<TMOVRELAC>", "<TITMMOVRELAC>", "<TITMLOTEPRDRELAC>"})
        EXPECT_FALSE(req.contains(QLatin1String(e))) << c.Motivo;
      Modulo->Cancelar();
      continue;
    }
    EXPECT_EQ(req.count(QStringLiteral("<TITMMOVRELAC>")), 3);
    EXPECT_EQ(req.count(QStringLiteral("<TMOVRELAC>")), 1);
    // Three different sources give a single relation for the movement, and it points to 503, the
    // source of the last item.
    EXPECT_TRUE(
        req.contains(QStringLiteral("<IDMOVDESTINO>503</IDMOVDESTINO><CODCOLDESTINO>1</CODCOLDESTINO><TIPORELAC>V<"
                                    "/TIPORELAC></TMOVRELAC>")));
    Modulo->Salvar();
    const int id = Modulo->IdMovGravado();
    EXPECT_EQ(Conta("SELECT IDMOVDESTINO FROM TMOVRELAC WHERE IDMOVORIGEM = :1 AND TIPORELAC = 'V'", {id}), 503);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOVRELAC WHERE IDMOVORIGEM = :1", {id}), 3);
    // Item 2 came from sequence 2 of movement 502, which proves that the movement and the sequence
    // of a source stay paired.
    EXPECT_EQ(Conta("SELECT NSEQITMMOVDESTINO FROM TITMMOVRELAC WHERE IDMOVORIGEM = :1 AND IDMOVDESTINO = 502", {id}),
              2);
  }
}

// A new sale carries the place of the operation once, from its customer, even when the
// header holds one of its own; an edited movement sends the header's.
TEST_P(MovimentoModulo, OperationPlaceIsSentOnce)
{
  Exec(
      "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, CODMUNICIPIO, CODETD) VALUES (1, 'C001', 'Um', 1, "
      "'3205309', 'ES')");
  NovoMovimento();
  // A place that differs from the customer's in both fields, so it is plain which of the two
  // reached the request.
  Cab("CODMUNOPER")->SetAsString(QStringLiteral("9999999"));
  Cab("CODUFOPER")->SetAsString(QStringLiteral("SP"));
  QString req = Modulo->MontaRequisicao();
  EXPECT_EQ(req.count(QStringLiteral("<CODMUNOPER>")), 1);
  EXPECT_EQ(req.count(QStringLiteral("<CODUFOPER>")), 1);
  EXPECT_TRUE(req.contains(QStringLiteral("<CODMUNOPER>3205309</CODMUNOPER><CODUFOPER>ES</CODUFOPER>")));
  Modulo->Salvar();
  Modulo->TMov()->Edit();
  req = Modulo->MontaRequisicao();
  // The header was reopened with the place that was stored, so the edit sends that value, and the
  // real id replaces -1.
  EXPECT_EQ(req.count(QStringLiteral("<CODMUNOPER>3205309</CODMUNOPER>")), 1);
  EXPECT_TRUE(req.contains(QStringLiteral("<IDMOV>%1</IDMOV>").arg(Modulo->IdMovGravado())));
  EXPECT_FALSE(req.contains(QStringLiteral("<IDMOV>-1</IDMOV>")));
  Modulo->Cancelar();
}

// An apply that meets a database error stops with that error and writes nothing of the
// movement: the deletion of its first pass is rolled back too.
TEST_P(MovimentoModulo, BatchModeApplyFailureRollsBackAndSaysWhy)
{
  NovoMovimento();
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  Modulo->SetModoOperacao(TMovimentoServico::moProcessamento);
  Modulo->AbreMovimento(id);
  Modulo->TMov()->Edit();
  ASSERT_TRUE(Modulo->TItmMov()->Locate(QStringLiteral("NSEQITMMOV"), 1));
  Modulo->TItmMov()->Delete();
  NovoItem(11, 6, 2);
  Modulo->TItmMov()->Edit();
  // The item is accepted in the cache and clashes only when it is inserted. By then the first pass
  // has already deleted item 1, which is the work that must be undone.
  Item("NSEQITMMOV")->SetAsInteger(2);  // the key of an item already stored
  Modulo->TItmMov()->Post();
  QString erro;
  try {
    Modulo->Salvar();
  } catch (const Exception& e) {
    erro = e.Message();
  }
  EXPECT_FALSE(erro.isEmpty());
  // This is the generic text of an abort. Getting it here would mean that the database's own error
  // had been lost on the way.
  EXPECT_NE(erro, QStringLiteral("Operation aborted"));
  // All three original items are back, item 1 included, so the deletion and the insertion share
  // one transaction.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1", {id}), 3);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1 AND NSEQITMMOV = 1", {id}), 1);
}

// In batch mode the header history goes back with the save: a long text cut to the short
// column of the type, and a cleared text deleting the row.
TEST_P(MovimentoModulo, HeaderHistoryFitsItsColumnAndClearedDeletesItsRow)
{
  NovoMovimento();
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  Modulo->SetModoOperacao(TMovimentoServico::moProcessamento);
  // Opens the movement afresh each time, so the second call starts from the row as the first one
  // stored it.
  const auto historico = [&](const QString& Texto) {
    Modulo->AbreMovimento(id);
    Modulo->TMov()->Edit();
    TClientDataSet* h = Modulo->cdsHSTMOV();
    h->First();
    h->Edit();
    h->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(Texto);
    h->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(true);
    h->Post();
    Modulo->Salvar();
  };
  // 300 characters go in and the first 255 are kept; the excess is cut and does not make the save
  // fail.
  historico(QString(300, u'a'));
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT HISTORICOCURTO FROM TMOVHISTORICO WHERE IDMOV = :1"), {id},
                           QString())
                .toString(),
            QString(255, u'a'));
  historico(QString());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOVHISTORICO WHERE IDMOV = :1", {id}), 0);
}

// The cost-centre rows of the header and of an item carry their histories in the request
// and are stored with them; a row without one stores none.
TEST_P(MovimentoModulo, CostCentreHistoriesAreSentAndStored)
{
  Exec(
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, PERMITELANC) VALUES (1, '1.001', 'Lavra', "
      "'1', 'T'), (1, '1.002', 'Serraria', '2', 'T')");
  NovoMovimento();
  TDataSet* cab = Ds("TMovRatCCu");
  const struct {
    const char* CCusto;
    const char* Historico;
  } linhas[] = {{"1.001", "Frete <lavra> & pátio"}, {"1.002", nullptr}};
  for (const auto& l : linhas) {
    // Only the cost centre, the amount and perhaps a history are typed. The key that ties the row
    // to its movement is left to the module, and the row is looked up later under the stored id.
    cab->Append();
    cab->FieldByName(QStringLiteral("CODCCUSTO"))->SetAsString(QString::fromLatin1(l.CCusto));
    cab->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(10);
    // Without a text the field is not touched at all, so it stays null and does not become an
    // empty string.
    if (l.Historico)
      cab->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(QString::fromUtf8(l.Historico));
    cab->Post();
  }
  // The apportionment belongs to the current item, so this decides that it is stored under
  // sequence 1.
  Modulo->TItmMov()->First();
  TDataSet* item = Ds("TItmMovRatCCu");
  item->Append();
  item->FieldByName(QStringLiteral("CODCCUSTO"))->SetAsString(QStringLiteral("1.002"));
  item->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(20);
  item->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(QStringLiteral("Chapa 1"));
  item->Post();
  const QString req = Modulo->MontaRequisicao();
  EXPECT_TRUE(req.contains(QStringLiteral("<HISTORICO>Frete &lt;lavra&gt; &amp; pátio</HISTORICO></TMOVRATCCU>")))
      << qPrintable(req);
  EXPECT_TRUE(req.contains(QStringLiteral("<HISTORICO>Chapa 1</HISTORICO></TITMMOVRATCCU>")));
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  // The text comes back with its markup characters and accent intact, and the row typed without a
  // history reads as null.
  EXPECT_EQ(qxtest::SelectAll(*Db, QStringLiteral("SELECT CODCCUSTO, HISTORICO FROM TMOVRATCCU WHERE IDMOV = %1 "
                                                  "ORDER BY CODCCUSTO")
                                       .arg(id)),
            (QList<QVariantList>{{"1.001", QStringLiteral("Frete <lavra> & pátio")}, {"1.002", QVariant()}}));
  EXPECT_EQ(qxtest::SelectAll(
                *Db, QStringLiteral("SELECT NSEQITMMOV, HISTORICO FROM TITMMOVRATCCU WHERE IDMOV = %1").arg(id)),
            (QList<QVariantList>{{1, "Chapa 1"}}));
}

// A stored item whose product was removed from the products stays in the movement: listed
// when the movement opens and saved back as it was with the rest of the movement; giving it
// another missing product is still refused.
TEST_P(MovimentoModulo, ItemWhoseProductIsGoneIsListedAndSavedBackUnchanged)
{
  NovoMovimento();
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  // Removed only after the movement was stored, so item 2 now refers to a product that no longer
  // exists.
  Exec("DELETE FROM TPRD WHERE CODCOLIGADA = 1 AND IDPRD = 11");
  // The stored items as lines of text, one for each item in sequence order, so that a single
  // comparison covers their key, number, product, quantity and price.
  const auto gravados = [&] {
    QStringList linhas;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO FROM "
                                      "TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1 ORDER BY NSEQITMMOV"),
                       {id}, [&](TDataSet* D) {
                         QStringList l;
                         for (int i = 0; i < D->FieldCount(); ++i)
                           l << D->Fields(i)->AsString();
                         linhas << l.join(u' ');
                       });
    return linhas;
  };
  const QStringList antes = gravados();
  ASSERT_EQ(antes.size(), 3);

  ASSERT_TRUE(Modulo->AbreMovimento(id));
  QList<int> produtos;
  for (Modulo->TItmMov()->First(); !Modulo->TItmMov()->Eof(); Modulo->TItmMov()->Next())
    produtos << Item("IDPRD")->AsInteger();
  // Item 2 must not drop out of the list for want of its product row; if it did, the next save
  // could lose it.
  EXPECT_EQ(produtos, (QList<int>{10, 11, 12}));

  Modulo->TMov()->Edit();
  // Only the header changes. The save still carries all the items, so it has to accept the missing
  // product 11 because the stored item already had it.
  Cab("OBSERVACAO")->SetAsString(QStringLiteral("Revisado"));
  Modulo->Salvar();
  EXPECT_EQ(gravados(), antes);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1 AND OBSERVACAO = 'Revisado'", {id}), 1);

  Modulo->TMov()->Edit();
  ASSERT_TRUE(Modulo->TItmMov()->Locate(QStringLiteral("IDPRD"), 11));
  Modulo->TItmMov()->Edit();
  // Product 98 is missing just as 11 is, but it is new to this item, so here the check on products
  // applies.
  Item("IDPRD")->SetAsInteger(98);
  Modulo->TItmMov()->Post();
  try {
    Modulo->Salvar();
    FAIL() << "o produto 98 foi aceito";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("O produto 98 do item"))) << qPrintable(e.Message());
  }
  EXPECT_EQ(gravados(), antes);
}

// TEST_P bodies run only when their suite is instantiated with parameters. This one line does it
// for the whole suite, so a new test on this fixture needs nothing more.
QX_INSTANTIATE_DB_TEST(MovimentoModulo);

}  // namespace
