// The product data module: a new product's defaults and the rows saved with it, the save
// checks, the guarded deletion and the composition's cycle check.
#include "NovoCampoCompl.h"
#include "MDdmProduto.h"
#include "ModuleSession.h"
#include "QXSAutoInc.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "QXSPermission.h"
#include "QXSSmartDataSet.h"
#include "db/TClientDataSet.h"
#include "UiScript.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

// Drives a TdmProduto through its datasets and compares what they report with what plain SQL finds
// in the tables. SetUp builds the module as Dm, the tests prepare rows with Exec or Produto, make
// a product current with Vai and open its details with AbreDetalhes. Detail rows posted in the
// module stay in memory until qPrd posts, so the tests count table rows before and after that
// post. Parameters live in the company's row and are changed through Parametro; a module that
// reads them while being built has to be rebuilt afterwards.
class ProdutoDm : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    // DefaultDatabaseName is a global that outlives the fixture, so its old value is kept for
    // TearDown. The new name is set before the module is constructed, so that whatever the
    // constructor resolves by the default name finds QXSMAIN.
    FBancoAntigo = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    // A fixed working date keeps values derived from it the same on whatever day the tests run.
    QXSApplication()->SetDataBase(QDate(2024, 6, 11));
    ParametrosGeraisAtuais();  // the company's parameter row
    Dm = std::make_unique<TdmProduto>();
  }
  void TearDown() override
  {
    // Teardown runs in the reverse order of SetUp: the module goes first, while the database name
    // and the session it was built on are still in place.
    Dm.reset();
    DefaultDatabaseName = FBancoAntigo;
    ModuleSession::TearDown();
  }
  // The column name is spliced into the statement because an identifier cannot be bound, while the
  // value is bound. An UPDATE that matches no row raises nothing, so this relies on the parameter
  // row SetUp asked for.
  void Parametro(const char* Coluna, const QVariant& Valor)
  {
    Exec(QStringLiteral("UPDATE zPAR SET %1 = :1 WHERE CODCOLIGADA = 1").arg(QLatin1String(Coluna)), {Valor});
    // Without this a parameter already cached could go on answering with its old value after the
    // UPDATE.
    LimpaCachesModulo();
  }
  // Inserts the product by SQL, past the module's defaults and save checks, so it has no history
  // or complementary row unless the test adds one. The name is built from the id, "Produto 2" for
  // id 2, and later assertions rely on that text.
  void Produto(int Id, const char* Codigo, const char* Tipo = "P")
  {
    Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, INATIVO) VALUES (1, :1, :2, :3, :4, 0)",
         {Id, QString::fromUtf8(Codigo), QStringLiteral("Produto %1").arg(Id), QString::fromLatin1(Tipo)});
  }
  int Conta(const QString& Sql) { return Valor(Sql).toInt(); }
  // Opens the products and goes to the one of code Codigo.
  void Vai(const char* Codigo)
  {
    // An open qPrd is kept with the rows it already read. A test that needs a new read, for
    // instance after changing a parameter, closes the query first.
    if (!Dm->qPrd->Active())
      Dm->AbreProdutos();
    ASSERT_TRUE(Dm->qPrd->Locate(QStringLiteral("CODIGOPRD"), QString::fromUtf8(Codigo)));
  }
  // The product's registries that its details name.
  void Registros()
  {
    // The later read-back depends on these values: VENDECOMPRA 2 is shown as "Vendedor e
    // Comprador", and the names of the tax, supplier, family and municipality must come back from
    // their own tables.
    Exec(
        "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO, INCIDENCIA) VALUES (1, 'ICMS', 'Imposto Estadual', "
        "'T')");
    Exec("INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME, VENDECOMPRA) VALUES (1, 'V01', 'Rita', 2)");
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC) VALUES (1, 'F01', 'Granitos ES', 'Granitos "
        "do Espírito Santo', 2)");
    Exec("INSERT INTO TUND (CODUND, DESCRICAO) VALUES ('M2', 'Metro quadrado')");
    Exec("INSERT INTO TFAMILIA (CODCOLIGADA, IDFAMILIA, CODFAMILIA, DESCFAMILIA) VALUES (1, 7, 'GRA', 'Granitos')");
    Exec("INSERT INTO GMUNICIPIO (CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO) VALUES ('3205002', 'ES', 'Serra')");
  }
  // The field is looked up again at every call, so it belongs to the current Dm even after a test
  // has replaced the module.
  TField* F(const char* Nome) { return Dm->qPrd->FieldByName(QString::fromLatin1(Nome)); }
  std::unique_ptr<TdmProduto> Dm;

private:
  QString FBancoAntigo;
};

// A new product: its defaults, a short code drawn from the counter when it is saved (the
// preview may have been taken by someone else meanwhile), and its history and
// complementary rows written with it; cancelling a new product leaves no row anywhere.
TEST_P(ProdutoDm, NewProductIsSavedWithItsRowsAndCancelledWithoutAny)
{
  Parametro("USACODREDUZPROD", QStringLiteral("1"));
  Parametro("MASCCODREDUZPROD", QStringLiteral("######"));
  // The counter stands at 41, so the next number is 42, which the six-place mask shows as
  // "000042".
  Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'CODIGOREDUZIDO', 41)");
  Dm->AbreProdutos();
  Dm->qPrd->Append();
  const int id = F("IDPRD")->AsInteger();
  EXPECT_GT(id, 0);
  EXPECT_EQ(F("TIPO")->AsString(), "P");
  // Compared as variants so that a field left null fails, since an empty variant is not equal to
  // 0.
  for (const char* c : {"ULTIMONIVEL", "INATIVO", "PESAVEL", "EPERIODICO"})
    EXPECT_EQ(F(c)->AsVariant(), QVariant(0)) << c;
  EXPECT_EQ(F("CODCOLIGADA")->AsInteger(), 1);
  EXPECT_EQ(F("USUARIOCRIACAO")->AsString(), "ANA");
  EXPECT_EQ(F("CODIGOREDUZIDO")->AsString(), "000042");
  // another user saves a product meanwhile and takes 42
  EXPECT_EQ(QXSAutoInc()->NextValueSistema(QStringLiteral("CODIGOREDUZIDO"), QStringLiteral("T")), 42);
  F("CODIGOPRD")->SetAsString(QStringLiteral("01.001"));
  F("NOMEFANTASIA")->SetAsString(QStringLiteral("Chapa Branco Siena"));
  Dm->qPrd->Post();
  // The post draws again instead of keeping the preview: 42 is gone, so the row is stored with 43,
  // padded to "000043".
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODIGOREDUZIDO FROM TPRD WHERE IDPRD = %1").arg(id)).toString(), "000043");
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOMEFANTASIA FROM TPRD WHERE IDPRD = %1").arg(id)).toString(),
            "Chapa Branco Siena");
  for (const char* t : {"TPRDHISTORICO", "TPRDCOMPL"})
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 1 AND IDPRD = %2")
                        .arg(QLatin1String(t))
                        .arg(id)),
              1)
        << t;

  Dm->qPrd->Append();
  // The id is read before the cancel because the new row, and its id with it, is gone afterwards.
  const int outro = F("IDPRD")->AsInteger();
  F("CODIGOPRD")->SetAsString(QStringLiteral("01.002"));
  F("NOMEFANTASIA")->SetAsString(QStringLiteral("Bloco"));
  Dm->qPrd->Cancel();
  for (const char* t : {"TPRD", "TPRDHISTORICO", "TPRDCOMPL"})
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDPRD = %2").arg(QLatin1String(t)).arg(outro)), 0)
        << t;
  // After the cancel the cursor is back on the product saved before, not on an empty row.
  EXPECT_EQ(Dm->qPrd->FieldByName(QStringLiteral("IDPRD"))->AsInteger(), id);
}

// Each check of the save refuses with its message, the row stays in edit and nothing is
// written; the values next to the limits are accepted.
TEST_P(ProdutoDm, SaveChecks)
{
  // The three incidences cover the three outcomes below: ISS ('S') is refused on a product, IPI
  // ('P') is refused on a service, and ICMS ('T') is accepted on a product.
  Exec(
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, INCIDENCIA) VALUES (1, 'ISS', 'S'), (1, 'IPI', 'P'), (1, 'ICMS', "
      "'T')");
  Produto(1, "01.001");
  Exec("UPDATE TPRD SET CODIGOAUXILIAR = 'AUX-1' WHERE IDPRD = 1");
  Produto(2, "01.002");
  Parametro("CODIGOAUXUNICOPRD", 1);
  // Dados runs while product 2 is in edit and may change its fields or insert tax rows behind the
  // module by SQL. Each refused case breaks a single rule, so the message identifies the check
  // that stopped the save.
  struct TCaso {
    const char* Nome;
    std::function<void()> Dados;
    const char* Mensagem;  // nullptr: saved
  } casos[] = {
      {"código em branco", [this] { F("CODIGOPRD")->SetAsString(QStringLiteral("  ")); },
       "O código do produto deve ser preenchido."},
      {"sem nome", [this] { F("NOMEFANTASIA")->SetAsString(QStringLiteral(" ")); },
       "O nome fantasia deve ser preenchido."},
      {"tipo X", [this] { F("TIPO")->SetAsString(QStringLiteral("X")); }, "Valor inválido para o campo Tipo."},
      {"inativo 2", [this] { F("INATIVO")->SetAsInteger(2); }, "Valor inválido para o campo Inativo."},
      {"validade -1", [this] { F("VALIDADEMINIMA")->SetAsInteger(-1); },
       "Validade Mínima do Lote deve ser maior que zero."},
      {"tributo de serviço no produto",
       [this] { Exec("INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB) VALUES (1, 2, 'ISS')"); },
       "Existem tributos de serviços selecionados para este produto, favor verificar."},
      {"tributo de produto no serviço",
       [this] {
         // Both steps are needed: IPI suits product 2 while its type is "P" and becomes wrong when
         // the type turns to "S".
         Exec("INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB) VALUES (1, 2, 'IPI')");
         F("TIPO")->SetAsString(QStringLiteral("S"));
       },
       "Existem tributos de produtos selecionados para este serviço, favor verificar."},
      {"código auxiliar repetido", [this] { F("CODIGOAUXILIAR")->SetAsString(QStringLiteral("AUX-1")); },
       "Código auxiliar preenchido na pasta Identificação já cadastrado na base de dados."},
      {"validade 0, tributo de ambos e código auxiliar novo",
       [this] {
         // Three accepted neighbours of refused values in one save: ICMS where ISS was refused, 0
         // where -1 was, and AUX-2 where AUX-1 was already held by product 1.
         Exec("INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB) VALUES (1, 2, 'ICMS')");
         F("VALIDADEMINIMA")->SetAsInteger(0);
         F("CODIGOAUXILIAR")->SetAsString(QStringLiteral("AUX-2"));
       },
       nullptr},
  };
  Vai("01.002");
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // The tax rows were inserted directly, so cancelling the product does not remove them. An ISS
    // row left from its own case would refuse the later cases that keep the type "P".
    Exec("DELETE FROM TTRBPRD");
    Dm->qPrd->Edit();
    // Set before Dados, so that the stored name tells whether the save went through and so that
    // the case without a name can still overwrite it with a blank.
    F("NOMEFANTASIA")->SetAsString(QStringLiteral("Alterado"));
    c.Dados();
    const QString erro = Erro([&] { Dm->qPrd->Post(); });
    const QString gravado = Valor("SELECT NOMEFANTASIA FROM TPRD WHERE IDPRD = 2").toString();
    if (c.Mensagem) {
      EXPECT_EQ(erro, QString::fromUtf8(c.Mensagem));
      // The refused post leaves the row in edit, which is why the case ends with a Cancel: the
      // next one starts from the stored values again.
      EXPECT_EQ(Dm->qPrd->State(), dsEdit);
      EXPECT_EQ(gravado, "Produto 2");
      Dm->qPrd->Cancel();
    } else {
      EXPECT_EQ(erro, QString());
      EXPECT_EQ(gravado, "Alterado");
    }
  }
}

// Under a controlled mask a code with codes under it (compared byte-wise, whatever their
// case) is not deleted; without control there is no such check.
TEST_P(ProdutoDm, SubordinateCodesStopTheDeletionUnderAControlledMask)
{
  // The codes form three families. "ab" and "AB.001" differ in case, so under a byte-wise
  // comparison "ab" has nothing below it, while "cd" has "cd.001".
  Produto(1, "01");
  Produto(2, "01.001");
  Produto(3, "01.002");
  Produto(4, "ab");
  Produto(5, "AB.001");
  Produto(6, "cd");
  Produto(7, "cd.001");
  // The cases share their rows, so their order matters. "01.001" goes in the second case, yet "01"
  // still has "01.002" below it when the last case deletes it. "cd" is refused under mask 1 and
  // then deleted under 0 with "cd.001" still present; value 2 lifts the check as 0 does.
  struct TCaso {
    int Mascara;
    const char* Codigo;
    bool Excluido;
  } casos[] = {
      {1, "01", false}, {1, "01.001", true}, {1, "ab", true}, {1, "cd", false}, {0, "cd", true}, {2, "01", true},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.Mascara).arg(QString::fromUtf8(c.Codigo)).toStdString());
    Parametro("MASCHIERARQPROD", c.Mascara);
    // Closing makes Vai open the products again, so the deletion runs on rows read under the
    // parameter just set.
    Dm->qPrd->Close();
    Vai(c.Codigo);
    const QString erro = Erro([&] { Dm->qPrd->Delete(); });
    const int restam =
        Conta(QStringLiteral("SELECT COUNT(*) FROM TPRD WHERE CODIGOPRD = '%1'").arg(QString::fromUtf8(c.Codigo)));
    if (c.Excluido) {
      EXPECT_EQ(erro, QString());
      EXPECT_EQ(restam, 0);
    } else {
      EXPECT_EQ(erro, "Este produto não pode ser excluído, por possuir outros produtos a ele subordinados.");
      EXPECT_EQ(restam, 1);
    }
  }
}

// A product named by a movement item is kept with every row; an unused one goes with
// every satellite row and its composition; a failure on the way keeps everything.
TEST_P(ProdutoDm, DeletionIsRefusedWhileUsedAndRemovesEverySatelliteInOneGo)
{
  // Every product gets one row in each of ten tables. The structure code is the product's id as
  // text, which lets the rows of a composition be counted by product.
  for (int id : {1, 2, 3}) {
    Produto(id, QStringLiteral("0%1").arg(id).toUtf8().constData());
    Exec("INSERT INTO TPRDHISTORICO (CODCOLIGADA, IDPRD, HISTORICOCURTO) VALUES (1, :1, 'h')", {id});
    Exec("INSERT INTO TPRDCOMPL (CODCOLIGADA, IDPRD) VALUES (1, :1)", {id});
    Exec(
        "INSERT INTO TPRDCONT (CODCOLIGADA, IDPRDCONT, IDPRD, TIPO, CODCOLCONTA, CODCONTA) VALUES (1, :1, :2, 1, 1, "
        "'1.1')",
        {id, id});
    Exec(
        "INSERT INTO TPRDRAT (CODCOLIGADA, IDPRDCONT, IDPRD, CODCOLCONTAGER, CODCONTAGER) VALUES (1, :1, :2, 1, "
        "'G1')",
        {id, id});
    Exec("INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD) VALUES (1, 1, :1, :2)",
         {QStringLiteral("789%1").arg(id), id});
    Exec("INSERT INTO TPRDLOCBASE (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC) VALUES (1, :1, 1, '01')", {id});
    Exec("INSERT INTO TPRDLOCINFO (CODCOLIGADA, IDPRDLOCINFO, IDPRD, CODFILIAL, CODLOC) VALUES (1, :1, :2, 1, '01')",
         {id, id});
    Exec("INSERT INTO KESTRUTURA (CODCOLIGADA, CODESTRUTURA, IDPRODUTO, CODTIPO) VALUES (1, :1, :2, 'N')",
         {QString::number(id), id});
    Exec(
        "INSERT INTO KCOMPONENTE (CODCOLIGADA, CODESTRUTURA, IDAUTOINC, IDPRODUTO, QTDUSADA) VALUES (1, :1, :2, 9, "
        "10000)",
        {QString::number(id), id});
  }
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV) VALUES (1, 50)");
  // This movement item is what makes product 1 count as used.
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD) VALUES (1, 50, 1, 1)");
  // product 3 is a component of product 2's kit: its own rows cannot all go
  Exec("INSERT INTO TPRDCOMPOSTO (CODCOLIGADA, IDPRD, IDPRDCOMPONENTE, NUMEROSEQUENCIAL) VALUES (1, 2, 3, 1)");
  // Adds eight tables keyed by IDPRD to the structure and its components, so an untouched product
  // gives 8 + 1 + 1 = 10 and a fully deleted one gives 0.
  auto linhas = [this](int Id) {
    int n = 0;
    for (const char* t :
         {"TPRD", "TPRDHISTORICO", "TPRDCOMPL", "TPRDCONT", "TPRDRAT", "TPRDCODIGO", "TPRDLOCBASE", "TPRDLOCINFO"})
      n += Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDPRD = %2").arg(QLatin1String(t)).arg(Id));
    n += Conta(QStringLiteral("SELECT COUNT(*) FROM KESTRUTURA WHERE IDPRODUTO = %1").arg(Id));
    // Components are counted by structure code because IDPRODUTO in this table is the component,
    // here 9, and not the product that owns the composition.
    n += Conta(QStringLiteral("SELECT COUNT(*) FROM KCOMPONENTE WHERE CODESTRUTURA = '%1'").arg(Id));
    return n;
  };
  {
    // The refusal is told in a dialog and then raised as EAbort, so the script must hold the
    // answer before Delete is called.
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Exclusão inválida, registro é referenciado por outra(s)tabela(s)."));
    Vai("01");
    EXPECT_THROW(Dm->qPrd->Delete(), EAbort);
  }
  EXPECT_EQ(linhas(1), 10);

  Vai("03");
  const QString erro = Erro([&] { Dm->qPrd->Delete(); });
  // Just the module's own opening is compared; the text after it is left open, as the database's
  // part of a message can differ between backends.
  EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível excluir o produto selecionado.\r")))
      << erro.toStdString();
  // All ten rows are still there although the deletion had to fail on the way, so the work already
  // done was rolled back. The next check makes sure that no transaction was left open behind it.
  EXPECT_EQ(linhas(3), 10);
  EXPECT_FALSE(Dm->qPrd->Database()->InTransaction());

  // Product 2 is the owner of the kit, not a component, so nothing holds it back. Its TPRDCOMPOSTO
  // row goes with it, while the ten rows of product 1 and the ten of product 3 stay.
  Vai("02");
  EXPECT_EQ(Erro([&] { Dm->qPrd->Delete(); }), QString());
  EXPECT_EQ(linhas(2), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPRDCOMPOSTO"), 0);
  EXPECT_EQ(linhas(1) + linhas(3), 20);
}

// A component may not be the product itself nor a product whose composition holds the
// product at any depth, through any of the structures that hold it; the last component
// removed takes the structure with it.
TEST_P(ProdutoDm, CompositionRefusesCyclesThroughEveryParent)
{
  for (int id : {1, 2, 3, 4})
    Produto(id, QStringLiteral("0%1").arg(id).toUtf8().constData());
  // 1 holds 2, and 3 (a second parent) holds 2 too
  Exec(
      "INSERT INTO KESTRUTURA (CODCOLIGADA, CODESTRUTURA, IDPRODUTO, CODTIPO) VALUES (1, '1', 1, 'N'), (1, '3', 3, "
      "'N')");
  Exec(
      "INSERT INTO KCOMPONENTE (CODCOLIGADA, CODESTRUTURA, IDAUTOINC, IDPRODUTO, QTDUSADA) VALUES (1, '1', 1, 2, 1), "
      "(1, '3', 2, 2, 1)");
  // Product 2 is the one being composed. Its parents are 1 and 3, so accepting either as a
  // component would close a loop such as 2 → 3 → 2, while 4 is related to none of them.
  Vai("02");
  Dm->AbreDetalhes();
  struct TCaso {
    int Componente;
    const char* Mensagem;  // nullptr: accepted
  } casos[] = {
      {2, "Um produto não pode ser composto por ele mesmo"},
      {3, "Este produto já faz parte da Decomposição"},
      {1, "Este produto já faz parte da Decomposição"},
      {4, nullptr},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Componente);
    {
      // The script lives for one case, so an answer is prepared just where a dialog is expected
      // and none is carried over to the next component.
      qxui::Script s;
      if (c.Mensagem)
        s.Answer(mrOk, QString::fromUtf8(c.Mensagem));
      Dm->Componente->Append();
      Dm->Componente->FieldByName(QStringLiteral("IDPRODUTO"))->SetAsInteger(c.Componente);
      bool recusado = false;
      try {
        // The check runs at the post of the component, not when its id is set. Catching EAbort
        // alone lets an error of another kind escape and fail the test.
        Dm->Componente->Post();
      } catch (const EAbort&) {
        recusado = true;
      }
      EXPECT_EQ(recusado, c.Mensagem != nullptr);
    }
    // A refused component is still pending and has to be dropped before the next Append.
    if (c.Mensagem)
      Dm->Componente->Cancel();
  }
  // Unlike the other details, a component reaches its table at its own post, without a save of the
  // product. The structure row did not exist for product 2 and is created along with its first
  // component, with the product's id as its code.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KCOMPONENTE WHERE CODESTRUTURA = '2'"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KESTRUTURA WHERE CODESTRUTURA = '2' AND IDPRODUTO = 2 AND CODTIPO = 'N'"), 1);
  EXPECT_TRUE(Dm->DescricaoComponente().startsWith(QStringLiteral("04 - Produto 4(")));
  // This was the sole component of structure '2', so its deletion must remove the header row too,
  // again without a save of the product.
  Dm->Componente->Delete();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KESTRUTURA WHERE CODESTRUTURA = '2'"), 0);
}

// The product query is found by name while its module lives; a new module takes the name.
TEST_P(ProdutoDm, TheProductQueryIsFoundByNameWhileItsModuleLives)
{
  // The module from SetUp is dropped first so that the registry is created without it and then
  // finds the module built next.
  Dm.reset();
  auto dados = std::make_unique<TdmQXSData>();
  Dm = std::make_unique<TdmProduto>();
  EXPECT_EQ(dados->FindQuery(QStringLiteral("TPRD")), Dm->qPrd);
  auto outro = std::make_unique<TdmProduto>();
  EXPECT_EQ(dados->FindQuery(QStringLiteral("TPRD")), outro->qPrd);
  // The older module is destroyed while the newer one holds the name. Its destruction must not
  // clear an entry that now belongs to the other, or the following lookup would return null.
  Dm.reset();
  EXPECT_EQ(dados->FindQuery(QStringLiteral("TPRD")), outro->qPrd);
  outro.reset();
  EXPECT_EQ(dados->FindQuery(QStringLiteral("TPRD")), nullptr);
}

// A product with a row in every detail: nothing is written until the product is saved,
// then all of it in one go, and a new module reads it back.
TEST_P(ProdutoDm, ProductIsSavedWithEveryDetailAndReadBack)
{
  Registros();
  Produto(1, "01.001");
  Produto(2, "01.002");
  Vai("01.001");
  Dm->AbreDetalhes();
  // Appends one row and sets its fields in the order listed. The post keeps the row in the
  // module's memory, as the zero counts further down show.
  auto linha = [](TQXSQuery* Q, std::initializer_list<std::pair<const char*, QVariant>> Valores) {
    Q->Append();
    for (const auto& [c, v] : Valores)
      Q->FieldByName(QString::fromLatin1(c))->SetValue(v);
    Q->Post();
  };
  linha(Dm->TTrbPrd, {{"CODTRB", "ICMS"}, {"ALIQUOTA", 12}});
  linha(Dm->TPrdDeb, {{"CODCOLCONTA", 1}, {"CODCONTA", "1.1.01"}});
  // The debit line has its key as soon as it is posted in memory, before anything is written, so
  // the apportionment row can refer to it in the same save.
  const int conta = Dm->TPrdDeb->FieldByName(QStringLiteral("IDPRDCONT"))->AsInteger();
  linha(Dm->TPrdRat, {{"IDPRDCONT", conta},
                      {"TIPO", 1},
                      {"CODCOLCONTA", 1},
                      {"CODCONTA", "1.1.01"},
                      {"CODCOLCONTAGER", 1},
                      {"CODCONTAGER", "G1"},
                      {"PERCENTUAL", 100}});
  linha(Dm->qPrdVen, {{"CODVEN", "V01"}, {"COMISSAO", 3}});
  // The seller's name is filled in from the code while the row is still unsaved.
  EXPECT_EQ(Dm->qPrdVen->FieldByName(QStringLiteral("NOME"))->AsString(), "Rita");
  linha(Dm->qPRDSimilar, {{"CODIGOPRD", "01.002"}});
  linha(Dm->qPrdCfo, {{"CODCOLCFO", 1}, {"CODCFO", "F01"}, {"VALOR", 80}});
  // Two prices for the supplier row just added. They are numbered in the order typed, so the price
  // of 80 must be stored with IDHIST 2.
  linha(Dm->qPrdCfoHist, {{"VALOR", 75}});
  linha(Dm->qPrdCfoHist, {{"VALOR", 80}});
  linha(Dm->qCodigoEAN, {{"CODIGO", "7891234567895"}});
  linha(Dm->qUnidadeMedida, {{"CODUND", "M2"}});
  linha(Dm->TPRDFamilia, {{"IDFAMILIA", 7}});
  linha(Dm->TTrbMun, {{"CODETDMUNICIPIO", "ES"}, {"CODMUNICIPIO", "3205002"}, {"CODTRB", "ISS"}, {"ALIQUOTA", 5}});
  const char* const tabelas[] = {"TTRBPRD",     "TPRDCONT",   "TPRDRAT", "TPRDVEN",     "TPRDSIMILAR",     "TPRDCFO",
                                 "TPRDCFOHIST", "TPRDCODIGO", "TPRDUND", "TPRDFAMILIA", "DTRBMUNICIPIOPRD"};
  // Runs parallel to tabelas, position by position; the 2 stands for the two price rows in
  // TPRDCFOHIST. A table added to one list needs its count in the other, and the 11 in the check
  // for zeros has to follow.
  const int esperadas[] = {1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1};
  auto contagens = [&] {
    QList<int> n;
    for (const char* t : tabelas)
      n << Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDPRD = 1").arg(QLatin1String(t)));
    return n;
  };
  EXPECT_EQ(contagens(), QList<int>(11, 0));
  // The test never called Edit: posting detail rows is what put the product in edit, and without
  // that state there would be nothing for Post to save.
  ASSERT_EQ(Dm->qPrd->State(), dsEdit);
  Dm->qPrd->Post();
  EXPECT_EQ(contagens(), QList<int>(std::begin(esperadas), std::end(esperadas)));
  EXPECT_EQ(Valor("SELECT IDHIST FROM TPRDCFOHIST WHERE VALOR = 80").toInt(), 2);

  // The new module is constructed before the assignment destroys the old one, so both exist for a
  // moment. What is read from here on comes from the database, not from rows kept by the first
  // module.
  Dm = std::make_unique<TdmProduto>();
  Vai("01.001");
  Dm->AbreDetalhes();
  EXPECT_EQ(Dm->TTrbPrd->FieldByName(QStringLiteral("NOMETRB"))->AsString(), "Imposto Estadual");
  EXPECT_EQ(Dm->qPrdVen->FieldByName(QStringLiteral("TIPOVENDEDOR"))->AsString(), "Vendedor e Comprador");
  EXPECT_EQ(Dm->qPRDSimilar->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString(), "Produto 2");
  EXPECT_EQ(Dm->qPRDSimilar->FieldByName(QStringLiteral("DESCTIPOSIMILAR"))->AsString(), "Similar");
  EXPECT_EQ(Dm->qPrdCfo->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString(), "Granitos ES");
  // The value is that of the supplier row as read from the table, the 80 saved above.
  EXPECT_DOUBLE_EQ(Dm->ValorCfoLido(), 80);
  EXPECT_EQ(Dm->qPrdCfoHist->RecordCount(), 2);
  EXPECT_EQ(Dm->TPRDFamilia->FieldByName(QStringLiteral("DESCFAMILIA"))->AsString(), "Granitos");
  EXPECT_EQ(Dm->TTrbMun->FieldByName(QStringLiteral("NOMEMUNICIPIO"))->AsString(), "Serra");
  EXPECT_EQ(Dm->TPrdRat->RecordCount(), 1);

  // a debit line goes with its apportionment, a supplier with its prices, on the next save
  Dm->TPrdDeb->Delete();
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Dados do histórico serão perdidos! Confirma exclusão ?"));
    Dm->qPrdCfo->Delete();
  }
  // The price rows are still in the table after the confirmed deletion; like additions, deletions
  // wait for the product's post.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPRDCFOHIST"), 2);
  Dm->qPrd->Post();
  for (const char* t : {"TPRDCONT", "TPRDRAT", "TPRDCFO", "TPRDCFOHIST"})
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0) << t;
  // The tax row was not deleted and must survive the save that removes the others.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TTRBPRD"), 1);
}

// A new product whose last detail fails to be written leaves no row anywhere, and the
// failure is told in the module's words.
TEST_P(ProdutoDm, AFailureOnTheLastDetailLeavesNoRow)
{
  Registros();
  Dm->AbreProdutos();
  Dm->qPrd->Append();
  const int id = F("IDPRD")->AsInteger();
  F("CODIGOPRD")->SetAsString(QStringLiteral("02.001"));
  F("NOMEFANTASIA")->SetAsString(QStringLiteral("Bloco Ocre"));
  Dm->AbreDetalhes();
  Dm->TTrbPrd->Append();
  Dm->TTrbPrd->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QStringLiteral("ICMS"));
  Dm->TTrbPrd->Post();
  // The history row is entered by hand here, although saving a new product also provides one. The
  // final count of 1 shows that the typed row is used and no second one is added.
  Dm->qHistorico->Append();
  Dm->qHistorico->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  Dm->qHistorico->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(id);
  Dm->qHistorico->FieldByName(QStringLiteral("HISTORICOCURTO"))->SetAsString(QStringLiteral("Bloco de pedreira"));
  Dm->qHistorico->Post();
  // two stock rows of the same branch and location: the second breaks the unique key
  for (int i = 0; i < 2; ++i) {
    Dm->qPrdLocInfo->Append();
    Dm->qPrdLocInfo->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(1);
    Dm->qPrdLocInfo->FieldByName(QStringLiteral("CODLOC"))->SetAsString(QStringLiteral("01"));
    // Both posts succeed because the rows are just held in memory; the repeated branch and
    // location is noticed when the database receives the second one.
    Dm->qPrdLocInfo->Post();
  }
  const QString erro = Erro([&] { Dm->qPrd->Post(); });
  EXPECT_TRUE(erro.startsWith(QStringLiteral("Código já existente !\r\nMensagem original: \r\n")))
      << erro.toStdString();
  // The product, its tax, its history and the first stock row would each be valid alone. Zero in
  // every table shows that they are written in the same transaction as the failing row.
  for (const char* t : {"TPRD", "TTRBPRD", "TPRDHISTORICO", "TPRDCOMPL", "TPRDLOCINFO"})
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDPRD = %2").arg(QLatin1String(t)).arg(id)), 0) << t;
  EXPECT_FALSE(Dm->qPrd->Database()->InTransaction());

  // the stock row mended, the same save writes everything once
  Dm->qPrdLocInfo->Last();
  // Last goes to the second of the two equal rows. The other details are not typed again: the
  // failed save left them pending, so the next post writes them.
  Dm->qPrdLocInfo->Delete();
  Dm->qPrd->Post();
  for (const char* t : {"TPRD", "TTRBPRD", "TPRDHISTORICO", "TPRDCOMPL", "TPRDLOCINFO"})
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDPRD = %2").arg(QLatin1String(t)).arg(id)), 1) << t;
  EXPECT_EQ(Valor(QStringLiteral("SELECT HISTORICOCURTO FROM TPRDHISTORICO WHERE IDPRD = %1").arg(id)).toString(),
            "Bloco de pedreira");
}

// The rules of the detail rows: each refusal with its message, and nothing written.
TEST_P(ProdutoDm, DetailRowRules)
{
  Registros();
  Produto(1, "01.001");
  Produto(2, "01.002");
  Parametro("NUMMAXTRIBPROD", 1);
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, INCIDENCIA) VALUES (1, 'IPI', 'P')");
  // The bar code belongs to product 1, while the movement item below is for product 2 and matches
  // it by VALORCODIGOPRD. The refusal therefore rests on the code that was read, not on the
  // product of the item.
  Exec("INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD) VALUES (1, 1, '789', 1)");
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV) VALUES (1, 50)");
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, VALORCODIGOPRD) VALUES (1, 50, 1, 2, '789')");
  Vai("01.001");
  Dm->AbreDetalhes();
  // Campo decides where the refusal is expected: with a field name it comes while the value is
  // being set, with nullptr it comes when the empty row is posted.
  struct TCaso {
    const char* Nome;
    TQXSQuery* Dados;
    const char* Campo;
    const char* Valor;
    const char* Mensagem;
  } casos[] = {
      {"vendedor inexistente", Dm->qPrdVen, "CODVEN", "V99", "Código não existe."},
      {"similar: o próprio produto", Dm->qPRDSimilar, "CODIGOPRD", "01.001", "O código não pode ser o mesmo."},
      {"similar inexistente", Dm->qPRDSimilar, "CODIGOPRD", "09", "Código não existe."},
      {"similar sem código", Dm->qPRDSimilar, nullptr, nullptr, "O código do produto similar deve ser preenchido."},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    c.Dados->Append();
    QString erro =
        c.Campo
            ? Erro([&] { c.Dados->FieldByName(QString::fromLatin1(c.Campo))->SetAsString(QString::fromUtf8(c.Valor)); })
            : Erro([&] { c.Dados->Post(); });
    EXPECT_EQ(erro, QString::fromUtf8(c.Mensagem));
    c.Dados->Cancel();
  }
  // the company allows one tax per product: the second is refused without a word
  Dm->TTrbPrd->Append();
  Dm->TTrbPrd->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QStringLiteral("ICMS"));
  Dm->TTrbPrd->Post();
  // The limit is checked at Append, before a code can be typed. The first ICMS row is still
  // unsaved, so rows held in memory count towards NUMMAXTRIBPROD.
  EXPECT_THROW(Dm->TTrbPrd->Append(), EAbort);
  EXPECT_EQ(Dm->TTrbPrd->RecordCount(), 1);
  // a bar code read by a movement item stays
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Exclusão inválida, registro é referenciado por outra(s)tabela(s)."));
    EXPECT_THROW(Dm->qCodigoEAN->Delete(), EAbort);
  }
  // a supplier kept when the question is answered No
  Exec("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO) VALUES (1, 1, 1, 'F01')");
  // The supplier was inserted by SQL after the details had been opened. The product's edit is
  // cancelled, which also drops the unsaved ICMS row, and the details are asked for again so that
  // the supplier is seen.
  Dm->qPrd->Cancel();
  Dm->AbreDetalhes();
  {
    qxui::Script s;
    s.Answer(mrNo, QStringLiteral("Dados do histórico serão perdidos! Confirma exclusão ?"));
    // Answering No ends in EAbort, so code that runs after the deletion is not reached and the
    // supplier row stays in the dataset.
    EXPECT_THROW(Dm->qPrdCfo->Delete(), EAbort);
  }
  EXPECT_EQ(Dm->qPrdCfo->RecordCount(), 1);
  // Zero because the accepted ICMS row never got past memory: the product was cancelled, not
  // saved.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TTRBPRD"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPRDCODIGO"), 1);
}

// The edit form's lookups: classification codes by the table's mask, the named prices,
// the cost methods; the details opened by two users stay open for the second.
TEST_P(ProdutoDm, LookupsAndSharedDetails)
{
  Exec(
      "INSERT INTO TTB1 (CODCOLIGADA, CODTB1FAT, DESCRICAO) VALUES (1, '01', 'Grupo'), (1, '01.01', 'Mármores'), (1, "
      "'01.02', 'Granitos')");
  // The mask "##.##" keeps the codes that fill it, "01.01" and "01.02", and leaves out the group
  // "01", hence two rows of three.
  Parametro("MASCTABESTOQUE1", QStringLiteral("##.##"));
  Parametro("NOMEDOPRECOPROD2", QStringLiteral("Atacado"));
  Parametro("NOMEDOPRECOPROD4", QStringLiteral("Varejo"));
  // SetUp built its module before these parameters were set, so a new one is made for the lookups
  // to follow them.
  Dm = std::make_unique<TdmProduto>();
  Dm->LookTTB[0]->Open();
  EXPECT_EQ(Dm->LookTTB[0]->RecordCount(), 2);
  EXPECT_EQ(Dm->LookTTB[0]->FieldByName(QStringLiteral("CODDESCRICAO"))->AsString(), "01.01 - Mármores");
  Parametro("MASCTABESTOQUE1", QStringLiteral("QQQQ"));
  Dm->LookTTB[0]->Close();
  // Reopening the lookup is enough for the new mask to count, with no new module. Under "QQQQ" the
  // list is not narrowed and all three rows come back.
  Dm->LookTTB[0]->Open();
  EXPECT_EQ(Dm->LookTTB[0]->RecordCount(), 3);
  QStringList precos;
  for (Dm->LookPrecosPrd->First(); !Dm->LookPrecosPrd->Eof(); Dm->LookPrecosPrd->Next())
    precos << Dm->LookPrecosPrd->Fields(0)->AsString() + u'=' + Dm->LookPrecosPrd->Fields(1)->AsString();
  // Prices 1 and 3 were given no name here and are left out, and the others keep their own numbers
  // instead of being numbered anew.
  EXPECT_EQ(precos, QStringList({"2=Atacado", "4=Varejo"}));
  EXPECT_EQ(Dm->LookTipoCalculoCusto->RecordCount(), 6);

  Produto(1, "01.001");
  Vai("01.001");
  // Every AbreDetalhes adds a user to the shared datasets and needs its own FechaDetalhes. The
  // count goes from 2 to 1 with the datasets still open, and the second call closes them.
  Dm->AbreDetalhes();
  Dm->AbreDetalhes();
  EXPECT_EQ(SharedDataSetCount(Dm->qPrdVen), 2);
  Dm->FechaDetalhes();
  EXPECT_TRUE(Dm->qPrdVen->Active());
  Dm->FechaDetalhes();
  EXPECT_FALSE(Dm->qPrdVen->Active());
}

// The complementary fields typed for a product are written with it, each in its column's
// type; a value its column cannot hold stops the whole save and writes nothing.
TEST_P(ProdutoDm, ComplementaryFieldsAreSavedWithTheProduct)
{
  // The key columns of TPRDCOMPL. The two fields have to be created before the INSERT below, which
  // already names ACABAMENTO as a column; CHAPAS stays null in that row.
  const QStringList chaves = {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDPRD")};
  NovoCampoCompl(QStringLiteral("T"), QStringLiteral("TPRDCOMPL"), chaves, QStringLiteral("ACABAMENTO"),
                 QStringLiteral("Acabamento"), tcAlfanumerico);
  NovoCampoCompl(QStringLiteral("T"), QStringLiteral("TPRDCOMPL"), chaves, QStringLiteral("CHAPAS"),
                 QStringLiteral("Chapas por bloco"), tcInteiro);
  Produto(1, "01.001");
  Exec("INSERT INTO TPRDCOMPL (CODCOLIGADA, IDPRD, ACABAMENTO) VALUES (1, 1, 'Bruto')");
  const std::shared_ptr<IPermission> anterior = QXSApplication()->Permission;
  auto permissao = std::make_shared<TLocalPermission>();
  permissao->NotifySession(QStringLiteral("ANA"), QStringLiteral("T"), 1);
  // Grants reading and changing for whatever field is asked about, so that permissions do not hide
  // or lock the two complementary fields.
  permissao->SetFieldReader([](const QString&, const QString&, int, const QString&, const QString&, bool& PodeConsultar,
                               bool& PodeAlterar) { PodeConsultar = PodeAlterar = true; });
  QXSApplication()->Permission = permissao;
  // The permission object is application-wide. A destructor puts the old one back even when an
  // ASSERT returns early from the test, which a statement at the end would not do.
  struct TRestaura {
    std::shared_ptr<IPermission> P;
    ~TRestaura() { QXSApplication()->Permission = P; }
  } restaura{anterior};
  // Built again so that the module starts with the new columns and the permission already in
  // place.
  Dm = std::make_unique<TdmProduto>();
  Vai("01.001");
  Dm->AbreDetalhes();
  // This dataset has one row per complementary field, named by FIELDNAME with its content in
  // VALUE, so two fields give two rows for a single TPRDCOMPL record.
  TDataSet* c = Dm->Complementos()->DataSet();
  ASSERT_EQ(c->RecordCount(), 2);
  auto digita = [&](const char* Campo, const char* Valor) {
    ASSERT_TRUE(c->Locate(QStringLiteral("FIELDNAME"), QString::fromLatin1(Campo)));
    c->Edit();
    c->FieldByName(QStringLiteral("VALUE"))->SetAsString(QString::fromUtf8(Valor));
    c->Post();
  };
  EXPECT_EQ(c->Lookup(QStringLiteral("FIELDNAME"), QStringLiteral("ACABAMENTO"), QStringLiteral("VALUE")).toString(),
            "Bruto");
  digita("ACABAMENTO", "Polido");
  // VALUE takes any text, so "muitas" is accepted here for an integer column. It is converted when
  // the product is saved, and the refusal comes there.
  digita("CHAPAS", "muitas");
  ASSERT_EQ(Dm->qPrd->State(), dsEdit);
  F("NOMEFANTASIA")->SetAsString(QStringLiteral("Alterado"));
  const QString erro = Erro([&] { Dm->qPrd->Post(); });
  EXPECT_TRUE(erro.endsWith(QStringLiteral("'muitas' não é um valor inteiro válido"))) << erro.toStdString();
  EXPECT_EQ(Valor("SELECT NOMEFANTASIA FROM TPRD WHERE IDPRD = 1").toString(), "Produto 1");
  // "Polido" was valid but is not stored either: one value that cannot be converted holds back the
  // product and the other complementary fields alike.
  EXPECT_EQ(Valor("SELECT ACABAMENTO FROM TPRDCOMPL WHERE IDPRD = 1").toString(), "Bruto");

  // CHAPAS alone is corrected. "Polido" and the new product name are still pending from the failed
  // save and are written by the next one.
  digita("CHAPAS", "12");
  Dm->qPrd->Edit();
  Dm->qPrd->Post();
  EXPECT_EQ(Valor("SELECT NOMEFANTASIA FROM TPRD WHERE IDPRD = 1").toString(), "Alterado");
  EXPECT_EQ(Valor("SELECT ACABAMENTO FROM TPRDCOMPL WHERE IDPRD = 1").toString(), "Polido");
  EXPECT_EQ(Valor("SELECT CHAPAS FROM TPRDCOMPL WHERE IDPRD = 1").toInt(), 12);

  // the list shows the complementary fields when the company asks for them
  Parametro("CAMPOCOMPVISAOPRD", 1);
  // The new module makes its product query with the parameter on, which adds the complementary
  // columns to the list under their names plus "_cpl".
  Dm = std::make_unique<TdmProduto>();
  Vai("01.001");
  EXPECT_EQ(F("ACABAMENTO_cpl")->AsString(), "Polido");
  EXPECT_EQ(F("CHAPAS_cpl")->AsInteger(), 12);
}

// A base location's allocation text holds 40 characters on every backend.
TEST_P(ProdutoDm, BaseLocationAllocationHoldsFortyCharacters)
{
  Produto(1, "01.001");
  const QString alocacao = QStringLiteral("Galpão 3, corredor B, prateleira 12 - AB");
  // The length is counted in QString units. The "ã" takes two bytes in UTF-8, so this text is 40
  // characters but 41 bytes, and a column limited to 40 bytes would not hold it.
  ASSERT_EQ(alocacao.size(), 40);
  Exec("INSERT INTO TPRDLOCBASE (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, ALOCACAO) VALUES (1, 1, 1, '01', :1)",
       {alocacao});
  EXPECT_EQ(Valor("SELECT ALOCACAO FROM TPRDLOCBASE WHERE IDPRD = 1").toString(), alocacao);
}

// The TEST_P bodies above run just for the parameters that an instantiation supplies, so the suite
// depends on this line to be executed.
QX_INSTANTIATE_DB_TEST(ProdutoDm);

}  // namespace
