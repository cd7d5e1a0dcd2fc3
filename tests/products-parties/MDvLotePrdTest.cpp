// The lot list as a user opens it from Integrações > Custom > Lotes: the filter "Filtro de
// Lotes" first, the user's product restriction, the caption naming the filter, and a list
// closed when the first filter is cancelled; the command waits for the lot data module.
#include "CommercialRegistryFixture.h"
#include "DlgGFiltros.h"
#include "FiltroServices.h"
#include "MDvLotePrd.h"
#include "QXSBDE.h"
#include "db/TParams.h"

namespace {

// A lot data module over the lot list's statement, remembering the conditions it was given.
class LotesDoTeste : public ILotePrd {
public:
  explicit LotesDoTeste(QStringList* Condicoes) : FCondicoes(Condicoes)
  {
    FLotes.DatabaseName = DefaultDatabaseName;
    FLotes.BeforeOpen = [this](TDataSet*) {
      FLotes.ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    };
  }
  TDataSet* Lotes() override { return &FLotes; }
  void Filtra(const QString& Condicao) override
  {
    *FCondicoes << Condicao;
    FLotes.Close();
    QString texto = QStringLiteral(
        "SELECT TLOTEPRD.IDLOTE, TLOTEPRD.NUMLOTE, TLOTEPRD.NUMLOTEFABRICANTE, TPRD.CODIGOPRD, TPRD.NOMEFANTASIA, "
        "TSTATUSLOTEPRD.DESCRICAO AS LOOKNOMESTATUS FROM TLOTEPRD LEFT JOIN TPRD ON (TLOTEPRD.CODCOLIGADA = "
        "TPRD.CODCOLIGADA AND TLOTEPRD.IDPRD = TPRD.IDPRD) LEFT JOIN TSTATUSLOTEPRD ON (TSTATUSLOTEPRD.IDSTATUS = "
        "TLOTEPRD.IDSTATUS) WHERE TLOTEPRD.CODCOLIGADA = :CODCOLIGADA AND TLOTEPRD.IDSTATUS IS NOT NULL");
    if (!Condicao.trimmed().isEmpty())
      texto += QStringLiteral("\n AND ") + Condicao;
    FLotes.SetSQLText(texto + QStringLiteral(" ORDER BY TLOTEPRD.IDLOTE"));
    FLotes.Open();
  }

private:
  QStringList* FCondicoes;
  TQXSQuery FLotes;
};

QStringList CondicoesDadas;

void RegistraLotesDoTeste()
{
  RegistraLotePrd([] { return std::make_unique<LotesDoTeste>(&CondicoesDadas); });
}

class LoteJanela : public CadastroComercial {
protected:
  LoteJanela() : CadastroComercial(&RegistraLotesDoTeste, "TfvLotePrd") {}
  void SetUp() override
  {
    FHost = FilterDialogHost();
    FServicos = QueryServices();
    RegistraFiltros();
    CondicoesDadas.clear();
    CadastroComercial::SetUp();
    Exec(QStringLiteral("INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Liberado', 0)"));
    Exec(QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Sul', '2', 'Sul')"));
    Exec(
        QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, INATIVO) VALUES (1, 1, "
                       "'01.001', 'Granito Preto', 'P', 0), (1, 2, '02.001', 'Mármore Branco', 'P', 0), (2, 1, "
                       "'01.001', 'Outro', 'P', 0)"));
    Exec(
        QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD) VALUES (1, 1, 'A1', 1, "
                       "1), (1, 2, 'B1', 1, 2), (1, 3, 'A2', 1, 1), (1, 4, 'SEM', NULL, 1), (2, 5, 'OUTRA', 1, 1)"));
    Exec(
        QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, "
                       "CONVERTIDO) VALUES (1, 80, 'T', 'TLOTEPRD', 'Lotes A', 'mestre', 'W32'), (1, 81, 'T', "
                       "'TLOTEPRD', 'Todos os lotes', 'mestre', 'W32')"));
    Exec(
        QStringLiteral("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, "
                       "OPERADORLOGICO) VALUES (1, 80, 1, 1, 'NUMLOTE', '<', 'B', 'E')"));
  }
  void TearDown() override
  {
    CadastroComercial::TearDown();
    RemoveLotePrd();
    SetFilterDialogHost(FHost);
    SetQueryServices(FServicos);
  }
  // Opens the list from its command, the filter answered with the stored filter Filtro
  // (empty: the dialog closed).
  TfvLotePrd* Abre(const QString& Filtro)
  {
    When<TDlgGFiltros>([Filtro](TDlgGFiltros* D) {
      if (Filtro.isEmpty() || !D->SelectFilter(Filtro)) {
        D->btnFechar->click();
        return;
      }
      D->btnOk->click();
    });
    Menu("mnuIntLotes");
    Fecha();
    return fvLotePrd;
  }
  static QString Lotes(TfvLotePrd* L)
  {
    QStringList r;
    TDataSet* d = L->GetDataSet();
    for (d->First(); !d->Eof(); d->Next())
      r << d->FieldByName(QStringLiteral("NUMLOTE"))->AsString();
    return r.join(u',');
  }

private:
  TFilterDialogHost* FHost = nullptr;
  TQueryServices* FServicos = nullptr;
};

// The filter chosen when the list opens gives its rows (only the company's lots that have
// a status) and its name to the caption; the user's restriction on products is added unless
// the parameters let every product be seen; the dialog cancelled at the first opening closes
// the list.
TEST_P(LoteJanela, TheListFollowsTheFilterAndTheProductRestriction)
{
  Exec(QStringLiteral("UPDATE zPAR SET NOMETABELAPROD = 'Materiais', PERMITEVIZUALTAB = 1 WHERE CODCOLIGADA = 1"));
  Exec(
      QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) "
                     "VALUES (1, 90, 'T', 'TPRD', 'Restricao', '<restricao>', 'W32')"));
  Exec(
      QStringLiteral("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, "
                     "OPERADORLOGICO) VALUES (1, 90, 1, 1, 'CODIGOPRD', '=', '02.001', 'E')"));
  Exec(
      QStringLiteral("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) VALUES (1, 'mestre', "
                     "'TPRD', 90)"));
  LimpaParametrosGerais();

  // the stored filter "Lotes A" chosen again from the list's button, its fields known
  // from the list
  struct Caso {
    int permite;
    const char* lotes;
    const char* lotesA;
    bool restrito;
  };
  const Caso casos[] = {
      {1, "A1,B1,A2", "A1,A2", false},
      // no restriction data set of TPRD is registered here: the restriction lets no row by
      {0, "", "", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.restrito ? "restrito" : "livre");
    Exec(QStringLiteral("UPDATE zPAR SET PERMITEVIZUALTAB = :1 WHERE CODCOLIGADA = 1"), {c.permite});
    LimpaParametrosGerais();
    CondicoesDadas.clear();
    QPointer<TfvLotePrd> l = Abre(QStringLiteral("Todos os lotes"));
    ASSERT_TRUE(l);
    EXPECT_EQ(Lotes(l), QString::fromLatin1(c.lotes));
    EXPECT_TRUE(l->Caption().startsWith(QStringLiteral("Lotes do Materiais (Todos os lotes)")))
        << qPrintable(l->Caption());
    When<TDlgGFiltros>([](TDlgGFiltros* D) {
      ASSERT_TRUE(D->SelectFilter(QStringLiteral("Lotes A")));
      D->btnOk->click();
    });
    Clica(l->btnFiltrar);
    Fecha();
    EXPECT_EQ(Lotes(l), QString::fromLatin1(c.lotesA));
    EXPECT_TRUE(l->Caption().startsWith(QStringLiteral("Lotes do Materiais (Lotes A)"))) << qPrintable(l->Caption());
    ASSERT_EQ(CondicoesDadas.size(), 2);
    for (const QString& condicao : CondicoesDadas)
      EXPECT_EQ(condicao.startsWith(QStringLiteral("(1 = 0)")), c.restrito) << qPrintable(condicao);
    // closing the dialog keeps the list as it was
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnFechar->click(); });
    Clica(l->btnFiltrar);
    Fecha();
    ASSERT_TRUE(l);
    EXPECT_EQ(Lotes(l), QString::fromLatin1(c.lotesA));
    l->close();
    Fecha();
  }

  EXPECT_FALSE(Abre(QString()));
}

// Without the lot data module the command stays, disabled.
TEST_P(LoteJanela, TheCommandWaitsForTheLotModule)
{
  RemoveLotePrd();
  QAction* a = Frame->Item(QStringLiteral("mnuIntLotes"));
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->isEnabled());
}

// Bare product codes of a condition are qualified by their table; qualified ones and longer
// names are left alone.
TEST(QualificaCodigoPrd, QualifiesOnlyTheBareColumn)
{
  const std::pair<const char*, const char*> casos[] = {
      {"((CODIGOPRD = '01'))", "((TPRD.CODIGOPRD = '01'))"},
      {"TPRD.CODIGOPRD LIKE '0%' AND codigoprd <> '2'", "TPRD.CODIGOPRD LIKE '0%' AND TPRD.CODIGOPRD <> '2'"},
      {"CODIGOPRDAUX = 1 OR X.CODIGOPRD = 2", "CODIGOPRDAUX = 1 OR X.CODIGOPRD = 2"},
      {"", ""},
  };
  for (const auto& [entrada, saida] : casos)
    EXPECT_EQ(QualificaCodigoPrd(QString::fromLatin1(entrada)), QString::fromLatin1(saida)) << entrada;
}

QX_INSTANTIATE_DB_TEST(LoteJanela);

}  // namespace
