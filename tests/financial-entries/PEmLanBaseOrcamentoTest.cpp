#include "ModuloLancamentoFixture.h"
#include "PEuOrcamento.h"

namespace {

// A budget of the module's date range with lines for cost centres 01 and 02 and departments
// D1 and D2 of branch 1; realised values are kept automatically.
class OrcamentoLanDb : public ModuloLancamentoDb {
protected:
  void SetUp() override
  {
    ModuloLancamentoDb::SetUp();
    Param()->AtualizarValorOrcAutomatico = true;
    Param()->NumCasasDecimais = 2;
    const QDate base = PEDadosApp()->GetDataBase();
    Insere(QStringLiteral("FORCAMENTO"),
           {"CODCOLIGADA", "IDORCAMENTO", "DESCRICAO", "VALORPREVISTO", "VALORREALIZADO", "DATAINICIAL", "DATAFINAL"},
           {1, 1, QStringLiteral("Despesas"), -100000, 0, QDateTime(base.addDays(-30), QTime(0, 0)),
            QDateTime(base.addDays(30), QTime(0, 0))});
    for (const char* cc : {"01", "02"})
      Insere(QStringLiteral("FORCAMENTOCCUSTO"), {"CODCOLIGADA", "IDORCAMENTO", "CODCCUSTO", "VALORPREVISTO"},
             {1, 1, QString::fromLatin1(cc), -1000});
    for (const char* d : {"D1", "D2"})
      Insere(QStringLiteral("FORCAMENTOCCUSTO"),
             {"CODCOLIGADA", "IDORCAMENTO", "CODFILIAL", "CODDEPTO", "VALORPREVISTO"},
             {1, 1, 1, QString::fromLatin1(d), -1000});
  }

public:
  // Realised value of a line: a cost centre, or a department of branch 1.
  double Realizado(const char* Codigo)
  {
    return ExecSQLValor(QStringLiteral("SELECT VALORREALIZADO FROM FORCAMENTOCCUSTO WHERE IDORCAMENTO = 1 AND "
                                       "(CODCCUSTO = :1 OR CODDEPTO = :2)"),
                        {QString::fromLatin1(Codigo), QString::fromLatin1(Codigo)}, 0)
        .toDouble();
  }
  // A new payable of Valor on cost centre 01 and department D1, written.
  int Inclui(double Valor)
  {
    const int id = Novo(Valor);
    Set(M->qLan, "CODCCUSTO", "01");
    Set(M->qLan, "CODDEPARTAMENTO", "D1");
    M->qLan->Post();
    EXPECT_EQ(Aplica(), QString());
    return id;
  }
  // The entry reopened, changed by Muda, written: "" or the refusal.
  QString Altera(int Id, const std::function<void(TDataSet*)>& Muda)
  {
    Abre(Id);
    M->qLan->Edit();
    Muda(M->qLan);
    M->qLan->Post();
    return Aplica();
  }
};

QDateTime Dia(int Dias) { return QDateTime(PEDadosApp()->GetDataBase().addDays(Dias), QTime(0, 0)); }

}  // namespace

// Inclusion control: the new entry books its value on its due date, a change of history books
// nothing, a due date out of the budget's period takes it back, cancelling takes it back.
TEST_P(OrcamentoLanDb, InclusionControlBooksTheEntry)
{
  Param()->ControlarOrcBxInc = 1;
  const int id = Inclui(100);
  EXPECT_EQ(Realizado("01"), -100);
  ASSERT_EQ(Altera(id, [](TDataSet* D) { Set(D, "HISTORICO", "outro"); }), QString());
  EXPECT_EQ(Realizado("01"), -100);
  ASSERT_EQ(Altera(id, [](TDataSet* D) { Set(D, "VALORORIGINAL", 150); }), QString());
  EXPECT_EQ(Realizado("01"), -150);
  ASSERT_EQ(Altera(id, [](TDataSet* D) { Set(D, "DATAVENCIMENTO", Dia(60)); }), QString());
  EXPECT_EQ(Realizado("01"), 0);
  ASSERT_EQ(Altera(id, [](TDataSet* D) { Set(D, "DATAVENCIMENTO", Dia(5)); }), QString());
  EXPECT_EQ(Realizado("01"), -150);
  ASSERT_EQ(Altera(id, [](TDataSet* D) { Set(D, "STATUSLAN", 2); }), QString());
  EXPECT_EQ(Realizado("01"), 0);
}

// Settlement control: nothing at inclusion or while open; the settlement books the settled
// value on the settlement date, its reversal takes it back.
TEST_P(OrcamentoLanDb, SettlementControlBooksTheSettlement)
{
  Param()->ControlarOrcBxInc = 0;
  const int id = Inclui(100);
  EXPECT_EQ(Realizado("01"), 0);
  ASSERT_EQ(Altera(id, [](TDataSet* D) { Set(D, "HISTORICO", "outro"); }), QString());
  EXPECT_EQ(Realizado("01"), 0);
  // the settlement writes the columns a user's edit may not
  const auto baixa = [](TDataSet* D, const char* Campo, const QVariant& Valor) {
    TField* f = D->FieldByName(QString::fromLatin1(Campo));
    f->ReadOnly = false;
    f->SetValue(Valor);
  };
  ASSERT_EQ(Altera(id,
                   [&](TDataSet* D) {
                     baixa(D, "STATUSLAN", 1);
                     baixa(D, "VALORBAIXADO", 80);
                     baixa(D, "DATABAIXA", Dia(1));
                   }),
            QString());
  EXPECT_EQ(Realizado("01"), -80);
  ASSERT_EQ(Altera(id,
                   [&](TDataSet* D) {
                     baixa(D, "STATUSLAN", 0);
                     baixa(D, "VALORBAIXADO", 0);
                     baixa(D, "DATABAIXA", QVariant());
                   }),
            QString());
  EXPECT_EQ(Realizado("01"), 0);
}

// With the apportionment considered the rows are booked instead of the entry: departments at
// department level, by inclusion; a row changed later takes its old value back.
TEST_P(OrcamentoLanDb, ApportionmentRowsBookedByLevel)
{
  Param()->ControlarOrcBxInc = 1;
  Param()->ConsiderarRatNoOrcamento = true;
  Param()->TabNivel1Orcamento = 106;
  const int id = Novo(100);
  Linha(M->qLanRatDep, {"CODFILIAL", "CODDEPARTAMENTO", "VALOR"}, {1, QStringLiteral("D1"), 60});
  Linha(M->qLanRatDep, {"CODFILIAL", "CODDEPARTAMENTO", "VALOR"}, {1, QStringLiteral("D2"), 40});
  Linha(M->qLanRatCCu, {"CODCCUSTO", "VALOR"}, {QStringLiteral("01"), 100});
  M->qLan->Post();
  ASSERT_EQ(Aplica(), QString());
  EXPECT_EQ(Realizado("D1"), -60);
  EXPECT_EQ(Realizado("D2"), -40);
  EXPECT_EQ(Realizado("01"), 0);  // cost centres are not the budget's level
  Abre(id);
  M->qLanRatDep->Locate(QStringLiteral("CODDEPARTAMENTO"), QStringLiteral("D2"));
  M->qLanRatDep->Edit();
  Set(M->qLanRatDep, "VALOR", 25);
  M->qLanRatDep->Post();
  ASSERT_EQ(Aplica(), QString());
  EXPECT_EQ(Realizado("D2"), -25);
  EXPECT_EQ(Realizado("D1"), -60);
}

// A booking over the line's limit asks through the module's event: yes writes, no refuses the
// whole write. Switching the level replaces the budget object and keeps the events.
TEST_P(OrcamentoLanDb, LimitEventAnsweredBothWaysAndLevelSwitch)
{
  Param()->ControlarOrcBxInc = 1;
  Param()->ControlarLanPorOrc = 1;
  Exec(QStringLiteral("UPDATE FORCAMENTOCCUSTO SET VALORPREVISTO = -150 WHERE CODCCUSTO = '01'"));
  Cria();
  int perguntas = 0;
  QVariant resposta;
  M->SetOnAvisaOrcamentoAtingido([&](TOrcamento*, QVariant& R) {
    ++perguntas;
    R = resposta;
  });
  resposta = 6;
  Inclui(100);
  EXPECT_EQ(perguntas, 0);
  EXPECT_EQ(Realizado("01"), -100);
  resposta = 6;
  const int segundo = Inclui(100);
  EXPECT_EQ(perguntas, 1);
  EXPECT_EQ(Realizado("01"), -200);
  resposta = 7;
  const int terceiro = Novo(100);
  Set(M->qLan, "CODCCUSTO", "01");
  M->qLan->Post();
  EXPECT_EQ(Aplica(), QStringLiteral("O valor do lançamento ultrapassa o Valor Previsto definido para o Centro de "
                                     "Custo '01' no orçamento 'Despesas'. \rO Valor Previsto é de '150,00' e o "
                                     "Valor já Realizado é de '300,00'."));
  EXPECT_EQ(perguntas, 2);
  EXPECT_EQ(Realizado("01"), -200);
  EXPECT_EQ(Conta(QStringLiteral("FLAN"), QStringLiteral("IDLAN = %1").arg(terceiro)), 0);
  // without the limit check the write goes through
  M->ConsisteOrcamento = false;
  EXPECT_EQ(Aplica(), QString());
  EXPECT_EQ(Realizado("01"), -300);
  EXPECT_GT(segundo, 0);

  EXPECT_FALSE(M->Orcamento()->PorDepartamento());
  Param()->TabNivel1Orcamento = 106;
  M->CriaOrcamento();
  EXPECT_TRUE(M->Orcamento()->PorDepartamento());
  EXPECT_TRUE(bool(M->GetOnAvisaOrcamentoAtingido()));
}

QX_INSTANTIATE_DB_TEST(OrcamentoLanDb);
