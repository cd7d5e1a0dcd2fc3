// The product data module: a new product's defaults and the rows saved with it, the save
// checks, the guarded deletion and the composition's cycle check.
#include "MDdmProduto.h"
#include "ModuleSession.h"
#include "QXSAutoInc.h"
#include "UiScript.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

class ProdutoDm : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    FBancoAntigo = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    QXSApplication()->SetDataBase(QDate(2024, 6, 11));
    ParametrosGeraisAtuais();  // the company's parameter row
    Dm = std::make_unique<TdmProduto>();
  }
  void TearDown() override
  {
    Dm.reset();
    DefaultDatabaseName = FBancoAntigo;
    ModuleSession::TearDown();
  }
  void Parametro(const char* Coluna, const QVariant& Valor)
  {
    Exec(QStringLiteral("UPDATE zPAR SET %1 = :1 WHERE CODCOLIGADA = 1").arg(QLatin1String(Coluna)), {Valor});
    LimpaCachesModulo();
  }
  void Produto(int Id, const char* Codigo, const char* Tipo = "P")
  {
    Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, INATIVO) VALUES (1, :1, :2, :3, :4, 0)",
         {Id, QString::fromUtf8(Codigo), QStringLiteral("Produto %1").arg(Id), QString::fromLatin1(Tipo)});
  }
  int Conta(const QString& Sql) { return Valor(Sql).toInt(); }
  // Opens the products and goes to the one of code Codigo.
  void Vai(const char* Codigo)
  {
    if (!Dm->qPrd->Active())
      Dm->AbreProdutos();
    ASSERT_TRUE(Dm->qPrd->Locate(QStringLiteral("CODIGOPRD"), QString::fromUtf8(Codigo)));
  }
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
  Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'CODIGOREDUZIDO', 41)");
  Dm->AbreProdutos();
  Dm->qPrd->Append();
  const int id = F("IDPRD")->AsInteger();
  EXPECT_GT(id, 0);
  EXPECT_EQ(F("TIPO")->AsString(), "P");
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
  const int outro = F("IDPRD")->AsInteger();
  F("CODIGOPRD")->SetAsString(QStringLiteral("01.002"));
  F("NOMEFANTASIA")->SetAsString(QStringLiteral("Bloco"));
  Dm->qPrd->Cancel();
  for (const char* t : {"TPRD", "TPRDHISTORICO", "TPRDCOMPL"})
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDPRD = %2").arg(QLatin1String(t)).arg(outro)), 0)
        << t;
  EXPECT_EQ(Dm->qPrd->FieldByName(QStringLiteral("IDPRD"))->AsInteger(), id);
}

// Each check of the save refuses with its message, the row stays in edit and nothing is
// written; the values next to the limits are accepted.
TEST_P(ProdutoDm, SaveChecks)
{
  Exec(
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, INCIDENCIA) VALUES (1, 'ISS', 'S'), (1, 'IPI', 'P'), (1, 'ICMS', "
      "'T')");
  Produto(1, "01.001");
  Exec("UPDATE TPRD SET CODIGOAUXILIAR = 'AUX-1' WHERE IDPRD = 1");
  Produto(2, "01.002");
  Parametro("CODIGOAUXUNICOPRD", 1);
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
         Exec("INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB) VALUES (1, 2, 'IPI')");
         F("TIPO")->SetAsString(QStringLiteral("S"));
       },
       "Existem tributos de produtos selecionados para este serviço, favor verificar."},
      {"código auxiliar repetido", [this] { F("CODIGOAUXILIAR")->SetAsString(QStringLiteral("AUX-1")); },
       "Código auxiliar preenchido na pasta Identificação já cadastrado na base de dados."},
      {"validade 0, tributo de ambos e código auxiliar novo",
       [this] {
         Exec("INSERT INTO TTRBPRD (CODCOLIGADA, IDPRD, CODTRB) VALUES (1, 2, 'ICMS')");
         F("VALIDADEMINIMA")->SetAsInteger(0);
         F("CODIGOAUXILIAR")->SetAsString(QStringLiteral("AUX-2"));
       },
       nullptr},
  };
  Vai("01.002");
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    Exec("DELETE FROM TTRBPRD");
    Dm->qPrd->Edit();
    F("NOMEFANTASIA")->SetAsString(QStringLiteral("Alterado"));
    c.Dados();
    const QString erro = Erro([&] { Dm->qPrd->Post(); });
    const QString gravado = Valor("SELECT NOMEFANTASIA FROM TPRD WHERE IDPRD = 2").toString();
    if (c.Mensagem) {
      EXPECT_EQ(erro, QString::fromUtf8(c.Mensagem));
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
  Produto(1, "01");
  Produto(2, "01.001");
  Produto(3, "01.002");
  Produto(4, "ab");
  Produto(5, "AB.001");
  Produto(6, "cd");
  Produto(7, "cd.001");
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
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD) VALUES (1, 50, 1, 1)");
  // product 3 is a component of product 2's kit: its own rows cannot all go
  Exec("INSERT INTO TPRDCOMPOSTO (CODCOLIGADA, IDPRD, IDPRDCOMPONENTE, NUMEROSEQUENCIAL) VALUES (1, 2, 3, 1)");
  auto linhas = [this](int Id) {
    int n = 0;
    for (const char* t :
         {"TPRD", "TPRDHISTORICO", "TPRDCOMPL", "TPRDCONT", "TPRDRAT", "TPRDCODIGO", "TPRDLOCBASE", "TPRDLOCINFO"})
      n += Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDPRD = %2").arg(QLatin1String(t)).arg(Id));
    n += Conta(QStringLiteral("SELECT COUNT(*) FROM KESTRUTURA WHERE IDPRODUTO = %1").arg(Id));
    n += Conta(QStringLiteral("SELECT COUNT(*) FROM KCOMPONENTE WHERE CODESTRUTURA = '%1'").arg(Id));
    return n;
  };
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Exclusão inválida, registro é referenciado por outra(s)tabela(s)."));
    Vai("01");
    EXPECT_THROW(Dm->qPrd->Delete(), EAbort);
  }
  EXPECT_EQ(linhas(1), 10);

  Vai("03");
  const QString erro = Erro([&] { Dm->qPrd->Delete(); });
  EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível excluir o produto selecionado.\r")))
      << erro.toStdString();
  EXPECT_EQ(linhas(3), 10);
  EXPECT_FALSE(Dm->qPrd->Database()->InTransaction());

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
      qxui::Script s;
      if (c.Mensagem)
        s.Answer(mrOk, QString::fromUtf8(c.Mensagem));
      Dm->Componente->Append();
      Dm->Componente->FieldByName(QStringLiteral("IDPRODUTO"))->SetAsInteger(c.Componente);
      bool recusado = false;
      try {
        Dm->Componente->Post();
      } catch (const EAbort&) {
        recusado = true;
      }
      EXPECT_EQ(recusado, c.Mensagem != nullptr);
    }
    if (c.Mensagem)
      Dm->Componente->Cancel();
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KCOMPONENTE WHERE CODESTRUTURA = '2'"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KESTRUTURA WHERE CODESTRUTURA = '2' AND IDPRODUTO = 2 AND CODTIPO = 'N'"), 1);
  EXPECT_TRUE(Dm->DescricaoComponente().startsWith(QStringLiteral("04 - Produto 4(")));
  Dm->Componente->Delete();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM KESTRUTURA WHERE CODESTRUTURA = '2'"), 0);
}

QX_INSTANTIATE_DB_TEST(ProdutoDm);

}  // namespace
