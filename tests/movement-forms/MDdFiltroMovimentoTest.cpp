// The conditions of the movement filter's controls, applied to the list opened from
// Movimentos, and their values kept with a stored filter.
#include "MovimentoMenuFixture.h"
#include "DlgFiltro.h"
#include "MDmMovimento.h"
#include "MDUserSetup.h"
#include "QXSDBMemoIni.h"

namespace {

using FiltroMovimento = MovimentoMenu;

// Values of the ten controls: number, customer, series, dates, date operator, date,
// value kind, value operator, value, status.
QStringList Controles(std::initializer_list<std::pair<int, const char*>> Valores)
{
  QStringList r(10);
  for (const auto& v : Valores)
    r[v.first] = QString::fromUtf8(v.second);
  return r;
}

// Each control's condition on the rows of the type and branch: quotes searched literally,
// dates as whole days, values read as 1.234,56; malformed numbers and unknown columns or
// operators are refused.
TEST_P(FiltroMovimento, ConditionsOfTheControls)
{
  Movimento(1, "1.2.01", 1, "000001", 100, QStringLiteral("A"), QStringLiteral("A"), QDate(2024, 6, 10));
  Movimento(2, "1.2.01", 1, "000002", 1234.56, QStringLiteral("C"), QStringLiteral("B'X"), QDate(2024, 6, 20));
  Movimento(3, "1.2.01", 1, "000003", 20, QStringLiteral("A"), QStringLiteral("A"), QDate(2024, 7, 1));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const QStringList todos{"000001", "000002", "000003"};
  const struct {
    QStringList Valores;
    QStringList Numeros;  // empty with Erro
    const char* Erro;
  } casos[] = {
      {Controles({}), todos, nullptr},
      {Controles({{0, "000002"}}), {"000002"}, nullptr},
      {Controles({{1, "C001"}, {2, "A"}}), {"000001", "000003"}, nullptr},
      {Controles({{2, "B'X"}}), {"000002"}, nullptr},
      {Controles({{2, "x' OR '1'='1"}}), {}, nullptr},
      {Controles({{9, "C"}}), {"000002"}, nullptr},
      {Controles({{3, "DATAEMISSAO"}, {4, ">="}, {5, "20/06/2024"}}), {"000002", "000003"}, nullptr},
      {Controles({{3, "DATAEMISSAO"}, {4, "="}, {5, "10/06/2024"}}), {"000001"}, nullptr},
      {Controles({{6, "VALORLIQUIDO"}, {7, ">="}, {8, "1.234,56"}}), {"000002"}, nullptr},
      {Controles({{6, "VALORBRUTO"}, {7, "<"}, {8, "110,5"}}), {"000001", "000003"}, nullptr},
      {Controles({{6, "VALORLIQUIDO"}, {7, "="}, {8, "1,2,3"}}), {}, "Número inválido em valor do filtro!"},
      {Controles({{6, "VALORLIQUIDO"}, {7, "="}, {8, "1 OR 1=1"}}), {}, "Número inválido em valor do filtro!"},
      {Controles({{6, "VALORLIQUIDO"}, {7, "= 0 OR 1 ="}, {8, "1"}}), {}, "Valor inválido em Op. Valor do filtro!"},
      {Controles({{6, "IDMOV"}, {7, "="}, {8, "1"}}), {}, "Valor inválido em Tipo Valor do filtro!"},
  };
  TdmMovimento* dm = dmMovimentoI;
  ASSERT_TRUE(dm);
  for (const auto& c : casos) {
    const std::string nome = c.Valores.join(u'|').toStdString();
    if (c.Erro) {
      try {
        FiltroMov::MontaCondicao(c.Valores);
        ADD_FAILURE() << "sem erro: " << nome;
      } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QString::fromUtf8(c.Erro)) << nome;
      }
      continue;
    }
    const QString condicao = FiltroMov::MontaCondicao(c.Valores);
    EXPECT_EQ(condicao.isEmpty(), c.Numeros == todos) << nome;
    dm->AbreMovimentos(QStringLiteral("1.2.01"), 1, true, condicao);
    EXPECT_EQ(Numeros(v), c.Numeros) << nome << " " << condicao.toStdString();
  }
}

// The values of the controls are kept in the stored filter's text and read back with it.
TEST_P(FiltroMovimento, StoredFilterKeepsTheControls)
{
  ExecV(QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO) VALUES "
                       "(1, 7, 'T', 'TMOV', 'Caras', 'mestre')"),
        {});
  TDlgFiltro filtro;
  FiltroMov::CriaItens(&filtro);
  ASSERT_EQ(filtro.ControlItems().Count(), 10);
  TDBMemoIni ini;
  ini.TableName = QStringLiteral("GFILTROS");
  ini.FieldName = QStringLiteral("CONFIG");
  ini.KeyFieldNames = QStringLiteral("CODCOLIGADA;ID");
  ini.AutoInsert = false;
  FiltroMov::Carrega(&filtro, &ini, 1, 7);
  const QStringList valores = Controles({{0, "000123"}, {2, "B'X"}, {6, "VALORBRUTO"}, {7, ">="}, {8, "1.234,56"}});
  for (int i = 0; i < 10; ++i)
    filtro.ControlItems().GetItem(i)->SetValue(valores.at(i));
  FiltroMov::Salva(&filtro, &ini);
  const QString config =
      Valor(QStringLiteral("SELECT CONFIG FROM GFILTROS WHERE CODCOLIGADA = 1 AND ID = 7")).toString();
  for (const char* linha : {"NumeroMov=000123", "Serie=B'X", "TipoValor=VALORBRUTO", "OpValor=>=", "Valor=1.234,56"})
    EXPECT_TRUE(config.contains(QString::fromUtf8(linha))) << linha << '\n' << config.toStdString();

  TDlgFiltro outro;
  FiltroMov::CriaItens(&outro);
  FiltroMov::Carrega(&outro, &ini, 1, 7);
  EXPECT_EQ(FiltroMov::Valores(&outro), valores);
}

// The user's default filter is offered when the list opens from the menu, also after the
// module listed movements by program with its empty filter (which the listing qualifies).
TEST_P(FiltroMovimento, DefaultFilterOfTheUserFromTheMenu)
{
  Movimento(1, "1.2.01", 1, "000001", 100);
  Movimento(2, "1.2.01", 1, "000002", 5000);
  dmMovimentoI->SetModoProcessamento(true);
  dmMovimentoI->SetModoProcessamento(false);
  ExecV(QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO) VALUES "
                       "(1, 7, 'T', 'TMOV', 'Caras', 'mestre')"),
        {});
  ExecV(QStringLiteral("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, "
                       "OPERADORLOGICO) VALUES (1, 7, 1, 1, 'VALORLIQUIDO', '>', '1000', 'E')"),
        {});
  TMDUserSetup::SetFiltroDefault(1, 7);
  QString texto;
  When<TfdFiltroMovimento>([&texto](TfdFiltroMovimento* D) {
    texto = dmMovimentoI->GetDescricaoFiltro();
    Escolhe(D, QStringLiteral("1.2.01"), QStringLiteral("1"));
  });
  Frame->Item(QStringLiteral("mnuCompras"))->trigger();
  QCoreApplication::processEvents();
  TMDUserSetup::SetFiltroDefault(1, -1);
  EXPECT_EQ(texto, QStringLiteral("Caras"));
  TfvMovimento* v = Visao();
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->Caption().endsWith(QStringLiteral("Filtro: Caras"))) << v->Caption().toStdString();
  EXPECT_EQ(Numeros(v), QStringList({"000002"}));
}

QX_INSTANTIATE_DB_TEST(FiltroMovimento);

}  // namespace
