// The fixed fields of "Filtro de Produtos": their condition on the products and their
// values kept with a stored filter.
#include "MDFiltroProduto.h"
#include "DlgFiltro.h"
#include "DlgGFiltros.h"
#include "ModuleSession.h"
#include "QXSADO.h"
#include "QXSDBMemoIni.h"
#include "UiScript.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class FiltroProdutoDb : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    qxui::App();
    SetDefaultADOConnectionString(BuildADOConnectionString(Db));
    const struct {
      int Id;
      const char* Codigo;
      const char* Nome;
      int Inativo;
    } produtos[] = {{1, "01", "MARMORE BRANCO", 0}, {2, "011", "MARMORE D'AGUA", 1}, {3, "02", "GRANITO", 0}};
    for (const auto& p : produtos)
      Exec(U("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, INATIVO) VALUES "
             "(1, :1, :2, :3, :4, :5)"),
           {p.Id, U(p.Codigo), U(p.Nome), U(p.Nome), p.Inativo});
    Monta(Filtro, Ini, Objeto);
  }
  void TearDown() override
  {
    Objeto.reset();
    SetDefaultADOConnectionString(QString());
    ModuleSession::TearDown();
  }
  static void Monta(TDlgFiltro& F, TDBMemoIni& I, std::unique_ptr<TFiltroProduto>& O)
  {
    F.CodColigada = QStringLiteral("1");
    F.CodAplicacao = QStringLiteral("T");
    F.TableInSelect = QStringLiteral("TPRD");
    O = CriaFiltroProduto(&F, &I);
  }
  void Preenche(TDlgFiltro& F, const char* Campo, const QVariant& V)
  {
    for (int i = 0; i < F.ControlItems().Count(); ++i)
      if (F.ControlItems().GetItem(i)->Description == U(Campo)) {
        F.ControlItems().GetItem(i)->SetValue(V);
        return;
      }
    ADD_FAILURE() << Campo;
  }
  // The products of company 1 under the condition, as the list reads them.
  QString Produtos(const QString& Condicao)
  {
    QStringList ids;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT IDPRD FROM TPRD WHERE CODCOLIGADA = 1") +
                           (Condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + Condicao) +
                           QStringLiteral(" ORDER BY IDPRD"),
                       {}, [&](TDataSet* D) { ids << D->Fields(0)->AsString(); });
    return ids.join(u',');
  }
  TDlgFiltro Filtro;
  TDBMemoIni Ini;
  std::unique_ptr<TFiltroProduto> Objeto;
};

// Each filled field adds its comparison ("LIKE" and "%" with Like), the active and
// inactive boxes only when one of them is checked, and a typed quote stays inside its
// literal: it finds its product and never ends the statement.
TEST_P(FiltroProdutoDb, FilledFieldsMakeTheCondition)
{
  using V = std::vector<std::pair<const char*, QVariant>>;
  const struct {
    V Valores;
    const char* Condicao;
    const char* Produtos;
  } casos[] = {
      {{}, "", "1,2,3"},
      {{{"Código", U("01")}}, " ( TPRD.CODIGOPRD = '01'  ) ", "1"},
      {{{"Código", U("01")}, {"Like", true}}, " ( TPRD.CODIGOPRD LIKE '01%'  ) ", "1,2"},
      {{{"Inativo", true}}, " (  INATIVO = 1 ) ", "2"},
      {{{"Ativo", true}, {"Inativo", true}}, "", "1,2,3"},
      {{{"Ativo", false}, {"Inativo", false}, {"Código", U("")}}, "", "1,2,3"},
      {{{"Nome Fantasia", U("MARMORE")}, {"Like", true}, {"Ativo", true}},
       " ( TPRD.NOMEFANTASIA LIKE 'MARMORE%' AND  INATIVO = 0 ) ",
       "1"},
      {{{"Nome Fantasia", U("MARMORE D'AGUA")}}, " ( TPRD.NOMEFANTASIA = 'MARMORE D''AGUA'  ) ", "2"},
      {{{"Descrição", U("x' OR 'a'='a")}, {"Like", true}}, " ( TPRD.DESCRICAO LIKE 'x'' OR ''a''=''a%'  ) ", ""},
      {{{"Cod. Reduzido", U("R1")}, {"Cod. Auxiliar", U("A1")}, {"Fabricante", U("F1")}},
       " ( TPRD.CODIGOREDUZIDO = 'R1' AND TPRD.CODIGOAUXILIAR = 'A1' AND TPRD.CODFAB = 'F1'  ) ",
       ""},
  };
  for (const auto& c : casos) {
    TDlgFiltro f;
    TDBMemoIni i;
    std::unique_ptr<TFiltroProduto> o;
    Monta(f, i, o);
    for (const auto& [campo, valor] : c.Valores)
      Preenche(f, campo, valor);
    const QString condicao = o->MontaCondicao();
    SCOPED_TRACE(condicao.toStdString());
    EXPECT_EQ(condicao, U(c.Condicao));
    EXPECT_EQ(Produtos(condicao), QString::fromLatin1(c.Produtos));
    QString pedida;
    f.OnNeedCodition(pedida);
    EXPECT_EQ(pedida, condicao);
  }
  EXPECT_EQ(Objeto->ItemPorDescricao(U("Preço")), nullptr);
  EXPECT_FALSE(Objeto->ValorItem(U("Preço")).isValid());
}

// The fields are written into the stored filter's text and read back with it; a field
// emptied before the save stops filtering, and the stored filter applies the condition
// of what was saved.
TEST_P(FiltroProdutoDb, AStoredFilterKeepsTheFields)
{
  Exec(U("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONFIG) VALUES "
         "(1, 7, 'T', 'TPRD', 'Inativos', 'ANA', :1)"),
       {U("[Condicoes]\r\nCodigo=01\r\nLike=TRUE")});
  Filtro.OnLoad(nullptr, 7);
  EXPECT_EQ(Objeto->ValorItem(U("Código")), QVariant(U("01")));
  EXPECT_EQ(Objeto->ValorItem(U("Like")), QVariant(true));
  EXPECT_EQ(Objeto->ValorItem(U("Inativo")), QVariant(false));
  EXPECT_EQ(Objeto->ValorItem(U("Nome Fantasia")), QVariant(QString()));

  Preenche(Filtro, "Código", QString());
  Preenche(Filtro, "Nome Fantasia", U("MARMORE D'"));
  Preenche(Filtro, "Inativo", true);
  Preenche(Filtro, "Like", true);
  Filtro.OnSave(nullptr);
  const QString config = Valor(U("SELECT CONFIG FROM GFILTROS WHERE CODCOLIGADA = 1 AND ID = 7")).toString();
  EXPECT_TRUE(config.contains(U("NomeFantasia=MARMORE D'"))) << config.toStdString();
  EXPECT_TRUE(config.contains(U("Inativo=TRUE"))) << config.toStdString();

  TDlgFiltro outro;
  TDBMemoIni ini;
  std::unique_ptr<TFiltroProduto> objeto;
  Monta(outro, ini, objeto);
  outro.User = QStringLiteral("ANA");
  TDlgGFiltros filtros(&outro);
  filtros.User = outro.User;
  const QString clausula = filtros.BuildClausula(7);
  EXPECT_EQ(objeto->ValorItem(U("Código")), QVariant(QString()));
  EXPECT_EQ(objeto->ValorItem(U("Nome Fantasia")), QVariant(U("MARMORE D'")));
  EXPECT_EQ(clausula, U("( ( TPRD.NOMEFANTASIA LIKE 'MARMORE D''%' AND  INATIVO = 1 ) )"));
  EXPECT_EQ(Produtos(clausula), QStringLiteral("2"));
  // the other filters of the company keep their text
  EXPECT_EQ(Valor(U("SELECT COUNT(*) FROM GFILTROS")).toInt(), 1);
}

QX_INSTANTIATE_DB_TEST(FiltroProdutoDb);

}  // namespace
