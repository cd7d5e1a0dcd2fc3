// Approval of movements and items by the approval formulas of the user's profiles, and the
// removal of approvals.
#include "AprovacaoMovimento.h"
#include "LinhasConsulta.h"
#include "MDCache.h"
#include "MDFORMUL.h"
#include "MovServiceFixture.h"
#include "QXSApplication.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <functional>

namespace {

// The user right answered by the test, and the questions asked; put back when it goes.
class DireitosTeste {
public:
  DireitosTeste() : FSalvo(UserRightProc)
  {
    UserRightProc = [this](int Codigo, int Indice) {
      Perguntas << QStringLiteral("%1/%2").arg(Codigo).arg(Indice);
      return Concede;
    };
  }
  ~DireitosTeste() { UserRightProc = FSalvo; }
  DireitosTeste(const DireitosTeste&) = delete;
  DireitosTeste& operator=(const DireitosTeste&) = delete;

  bool Concede = false;
  QStringList Perguntas;

private:
  TUserRightProc FSalvo;
};

// Process 1 ("Faturamento") and ANA's profiles P1 and P2 of system "T"; BETO holds P3. Each
// type gets its formulas by profile; movements have two items.
class AprovacaoMovimentoDb : public MovServiceSession {
protected:
  void SetUp() override
  {
    MovServiceSession::SetUp();
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    Exec(
        "INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) VALUES ('BETO', 'Beto Reis', 1, "
        ":1, 1)",
        {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
    Exec("INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', 'BETO', 0)");
    Exec(
        "INSERT INTO TPROCESSO (IDPROCESSO, NOMEPROCESSO, TIPOVALIDACAO) VALUES (1, 'Faturamento', 2), (2, "
        "'Expedição', 1), (3, 'Compras', 2)");
    for (const char* perfil : {"P1", "P2", "P3"})
      Exec("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME) VALUES ('T', :1, :2)",
           {QLatin1String(perfil), QLatin1String(perfil)});
    // P2 first: the profile recorded does not hang on the order of the rows
    Exec(
        "INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, CODSISTEMA, CODPERFIL, INDICE) VALUES (1, 'ANA', 'T', 'P2', "
        "1), (1, 'ANA', 'T', 'P1', 2), (1, 'BETO', 'T', 'P3', 1)");
    const struct {
      const char* Codigo;
      const char* Texto;
    } formulas[] = {{"UM", "1"}, {"ZERO", "0"}, {"DOIS", "2"}, {"QUEBRA", "FALTA('X')"}};
    for (const auto& f : formulas)
      Exec("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', :1, :2, :3)",
           {QLatin1String(f.Codigo), QStringLiteral("Fórmula ") + QLatin1String(f.Codigo), QLatin1String(f.Texto)});
  }
  void TearDown() override
  {
    Motor.reset();
    MovServiceSession::TearDown();
  }

  // The approval formula of a profile for a type and process.
  void Formula(const QString& CodTmv, const char* Perfil, const char* Formula, int Processo = 1)
  {
    Exec(
        "INSERT INTO TTMVPERFILPROCESSO (CODCOLIGADA, CODTMV, CODSISTEMA, CODPERFIL, CODFRMAPROVACAO, IDPROCESSO) "
        "VALUES (1, :1, 'T', :2, :3, :4)",
        {CodTmv, QLatin1String(Perfil), QLatin1String(Formula), Processo});
  }
  void Movimento(int IdMov, const QString& CodTmv)
  {
    InsereMovimento(IdMov, CodTmv);
    for (int seq : {1, 2})
      Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE) VALUES (1, :1, :2, 7, 3)",
           {IdMov, seq});
  }
  // The service of the logged-in user for the type and process 1.
  std::unique_ptr<TAprovacaoMovimento> Servico(const QString& CodTmv)
  {
    auto s = std::make_unique<TAprovacaoMovimento>(ContextoGlobalAtual(), Main.get());
    s->AtribuiTexto(CodTmv);
    s->SetIdProcesso(1);
    return s;
  }
  std::unique_ptr<TDataSet> Item(int IdMov, int NSeqItmMov)
  {
    return OpenSQLQueryDB(Main.get(),
                          QStringLiteral("SELECT * FROM TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1 AND "
                                         "NSEQITMMOV = :2"),
                          {IdMov, NSeqItmMov});
  }
  // "item | user | profile | system | process" of the movement's approvals.
  QStringList Aprovacoes(int IdMov)
  {
    return LinhasConsulta(Db,
                          QStringLiteral("SELECT NSEQITMMOV, CODUSUARIO, CODPERFIL, CODSISTEMA, IDPROCESSO FROM "
                                         "TMOVAPROVA WHERE CODCOLIGADA = 1 AND IDMOV = :1 ORDER BY NSEQITMMOV"),
                          {IdMov});
  }
  // The message of the failure, with "[E] " in front when it is a refusal.
  static QString Falha(const std::function<void()>& F)
  {
    try {
      F();
    } catch (const EAprovacaoMov& e) {
      return QStringLiteral("[E] ") + e.Message();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }

  std::unique_ptr<tTFormula> Motor;
};

// Approving a movement or an item: every formula of the user's profiles for the type and
// process must return 1; the recorded profile is that of the first profile by code.
TEST_P(AprovacaoMovimentoDb, ApprovalNeedsEveryFormulaOfTheUsersProfiles)
{
  Formula("2.1.01", "P2", "UM");
  Formula("2.1.01", "P1", "UM");
  Formula("2.1.01", "P3", "ZERO");  // BETO's profile
  Formula("2.1.01", "P1", "ZERO", 2);
  Formula("2.1.02", "P1", "UM");
  Formula("2.1.02", "P2", "ZERO");
  Formula("2.1.03", "P1", "DOIS");
  Formula("2.1.04", "P1", "QUEBRA");
  const struct {
    const char* Tipo;
    int IdMov;
    int Item;  // 0: the movement
    bool ItemAprovadoAntes;
    const char* Erro;  // "[E] " marks a refusal
    const char* Aprovacao;
  } casos[] = {
      {"2.1.09", 10, 0, false, "", ""},  // no formula: nothing recorded
      {"2.1.09", 11, 1, false, "", ""},
      {"2.1.01", 12, 0, false, "", "0 | ANA | P1 | T | 1"},
      {"2.1.01", 13, 2, false, "", "2 | ANA | P1 | T | 1"},
      {"2.1.02", 14, 0, false, "[E] O Movimento [000014] não foi aprovado por falta de permissão!", ""},
      {"2.1.02", 15, 1, false, "[E] O Item de Movimento [1] não foi aprovado por falta de permissão!", ""},
      {"2.1.03", 16, 0, false, "[E] O resultado da fórmula de aprovação só pode ser 1 ou 0.", ""},
      {"2.1.03", 17, 2, false, "[E] O resultado da fórmula de aprovação só pode ser 1 ou 0.", ""},
      {"2.1.04", 18, 0, false, "Erro de execução da fórmula QUEBRA", ""},
      {"2.1.04", 19, 1, false, "Erro de execução da fórmula QUEBRA", ""},
      {"2.1.01", 20, 0, true, "[E] O Movimento [000020] já foi aprovado anteriormente!", "1 | ANA | P1 | T | 1"},
      {"2.1.01", 21, 1, true, "[E] O Item [1] já foi aprovado anteriormente!", "1 | ANA | P1 | T | 1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    const QString tipo = QLatin1String(c.Tipo);
    Movimento(c.IdMov, tipo);
    auto s = Servico(tipo);
    if (c.ItemAprovadoAntes) {
      ASSERT_TRUE(s->AprovaItem(Item(c.IdMov, 1).get()));
    }
    bool aprovou = false;
    const QString erro = Falha([&] {
      if (c.Item == 0)
        s->AprovaMovimento(c.IdMov);
      else
        aprovou = s->AprovaItem(Item(c.IdMov, c.Item).get());
    });
    const QString esperado = QString::fromUtf8(c.Erro);
    EXPECT_EQ(erro.left(esperado.isEmpty() ? erro.size() : esperado.size()), esperado);
    const QString aprovacao = QString::fromUtf8(c.Aprovacao);
    EXPECT_EQ(Aprovacoes(c.IdMov), aprovacao.isEmpty() ? QStringList() : QStringList{aprovacao});
    if (c.Item > 0 && !c.ItemAprovadoAntes) {
      EXPECT_EQ(aprovou, !aprovacao.isEmpty());
    }
  }
  // the day and the time of the server, without milliseconds
  const QList<QVariantList> quando =
      qxtest::SelectAll(*Db, QStringLiteral("SELECT DATAAPROVACAO, HORARIOAPROVACAO FROM TMOVAPROVA WHERE IDMOV = 12"));
  ASSERT_EQ(quando.size(), 1);
  const QDateTime hora = quando[0][1].toDateTime();
  EXPECT_LE(qAbs(hora.secsTo(QDateTime::currentDateTime())), 120);
  EXPECT_EQ(hora.time().msec(), 0);
  EXPECT_EQ(quando[0][0].toDateTime(), QDateTime(hora.date(), QTime(0, 0)));
}

// The formulas are loaded once per type and process, by profile code, and only when some
// exist; the processes offered are those of the user's profiles, with and without type.
TEST_P(AprovacaoMovimentoDb, FormulasAndProcessesFollowTheUsersProfiles)
{
  Formula("2.1.01", "P2", "ZERO");
  Formula("2.1.01", "P1", "UM");
  Formula("2.1.01", "P3", "DOIS", 3);
  Formula("2.1.05", "P2", "UM", 2);
  Exec("INSERT INTO TPERFILPROCESSO (CODCOLIGADA, CODSISTEMA, CODPERFIL, IDPROCESSO) VALUES (1, 'T', 'P1', 3)");
  auto s = Servico(QStringLiteral("2.1.01"));
  EXPECT_EQ(s->QtdFormulas(), 0);
  EXPECT_EQ(s->GetFormula(0), nullptr);
  s->CarregaFormulas();
  ASSERT_EQ(s->QtdFormulas(), 2);
  EXPECT_EQ(s->GetFormula(0)->CodPerfil, QStringLiteral("P1"));
  EXPECT_EQ(s->GetFormula(0)->CodFormula, QStringLiteral("UM"));
  EXPECT_EQ(s->GetFormula(0)->Titulo, QStringLiteral("Fórmula UM"));
  EXPECT_EQ(s->GetFormula(1)->CodPerfil, QStringLiteral("P2"));
  EXPECT_EQ(s->GetFormula(2), nullptr);
  // kept while type and process stay; dropped when one changes
  Exec("DELETE FROM TTMVPERFILPROCESSO WHERE CODPERFIL = 'P2'");
  s->SetIdProcesso(1);
  s->AtribuiTexto(QStringLiteral("2.1.01"));
  s->CarregaFormulas();
  EXPECT_EQ(s->QtdFormulas(), 2);
  s->SetIdProcesso(2);
  EXPECT_EQ(s->QtdFormulas(), 0);
  s->SetIdProcesso(1);
  s->CarregaFormulas();
  EXPECT_EQ(s->QtdFormulas(), 1);
  s->AtribuiTexto(QStringLiteral("2.1.05"));
  EXPECT_EQ(s->QtdFormulas(), 0);
  s->CarregaFormulas();
  EXPECT_EQ(s->QtdFormulas(), 0);

  const auto processos = [&](const QString& CodTmv) {
    s->AtribuiTexto(CodTmv);
    const auto d = s->ProcessosUsuario();
    QStringList r;
    for (; !d->Eof(); d->Next())
      r << d->FieldByName(QStringLiteral("IDPROCESSO"))->AsString() + u' ' +
               d->FieldByName(QStringLiteral("NOMEPROCESSO"))->AsString() + u' ' +
               d->FieldByName(QStringLiteral("TIPOVALIDACAO"))->AsString();
    return r;
  };
  EXPECT_EQ(processos(QStringLiteral("2.1.01")), (QStringList{"1 Faturamento 2", "3 Compras 2"}));
  EXPECT_EQ(processos(QStringLiteral("2.1.09")), QStringList{"3 Compras 2"});
  EXPECT_EQ(s->NumeroMovimento(99), QString());
}

// Removing an approval: the approver, a supervisor, or another user holding right 11 of the
// view of the type's class (802 purchases, 803 sales, 804 transfers, else 0). A movement
// approved item by item has no approval of its own to remove.
TEST_P(AprovacaoMovimentoDb, DisapprovalByApproverSupervisorOrRight)
{
  DireitosTeste direitos;
  const struct {
    const char* Tipo;
    int IdMov;
    int Item;
    const char* Usuario;  // who removes it
    bool Supervisor;
    bool Direito;
    const char* Pergunta;  // the right asked
    const char* Erro;
  } casos[] = {
      {"2.1.01", 30, 0, "ANA", false, false, "", ""},
      {"2.1.01", 31, 1, "ana", false, false, "", ""},
      {"2.1.01", 32, 0, "BETO", true, false, "", ""},
      {"2.1.01", 33, 0, "BETO", false, false, "803/11",
       "O Movimento [000033] só pode ser desaprovado pelo usuário que o aprovou ou por um supervisor!"},
      {"2.1.01", 34, 2, "BETO", false, false, "803/11",
       "O Item de Movimento [2] só pode ser desaprovado pelo usuário que o aprovou ou por um supervisor!"},
      {"2.1.01", 35, 0, "BETO", false, true, "803/11", ""},
      {"2.1.01", 36, 2, "BETO", false, true, "803/11", ""},
      {"1.1.01", 37, 0, "BETO", false, true, "802/11", ""},
      {"3.1.01", 38, 0, "BETO", false, false, "804/11",
       "O Movimento [000038] só pode ser desaprovado pelo usuário que o aprovou ou por um supervisor!"},
      {"9.1.01", 39, 0, "BETO", false, true, "0/11", ""},
      {"A.1.01", 40, 1, "BETO", false, false, "0/11",
       "O Item de Movimento [1] só pode ser desaprovado pelo usuário que o aprovou ou por um supervisor!"},
  };
  QStringList tipos;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    const QString tipo = QLatin1String(c.Tipo);
    if (!tipos.contains(tipo))
      Formula(tipo, "P1", "UM");
    tipos << tipo;
    Movimento(c.IdMov, tipo);
    LoginAs(QStringLiteral("ANA"), 1);
    if (c.Item == 0) {
      Servico(tipo)->AprovaMovimento(c.IdMov);
    } else {
      ASSERT_TRUE(Servico(tipo)->AprovaItem(Item(c.IdMov, c.Item).get()));
    }
    const QStringList antes = Aprovacoes(c.IdMov);
    ASSERT_EQ(antes.size(), 1);

    LoginAs(QLatin1String(c.Usuario), 1);
    direitos.Concede = c.Direito;
    direitos.Perguntas.clear();
    auto s = Servico(tipo);
    bool removeu = false;
    const QString erro = Falha([&] {
      removeu = c.Item == 0 ? s->DesaprovaMovimento(c.IdMov, c.Supervisor)
                            : s->DesaprovaItem(Item(c.IdMov, c.Item).get(), c.Supervisor);
    });
    const QString esperado = QString::fromUtf8(c.Erro);
    EXPECT_EQ(erro, esperado.isEmpty() ? QString() : QStringLiteral("[E] ") + esperado);
    EXPECT_EQ(removeu, esperado.isEmpty());
    EXPECT_EQ(Aprovacoes(c.IdMov), esperado.isEmpty() ? QStringList() : antes);
    EXPECT_EQ(direitos.Perguntas.join(u','), QLatin1String(c.Pergunta));
  }

  // approved item by item: the movement's own approval does not exist, nothing is removed
  LoginAs(QStringLiteral("ANA"), 1);
  Movimento(50, QStringLiteral("2.1.01"));
  auto s = Servico(QStringLiteral("2.1.01"));
  ASSERT_TRUE(s->AprovaItem(Item(50, 1).get()));
  EXPECT_TRUE(s->MovimentoAprovado(50));
  EXPECT_EQ(Falha([&] { s->DesaprovaMovimento(50, true); }),
            QStringLiteral("[E] O Movimento [000050] não foi aprovado para o processo informado!"));
  EXPECT_EQ(Falha([&] { s->DesaprovaItem(Item(50, 2).get(), true); }),
            QStringLiteral("[E] O Item [2] não foi aprovado para o processo informado!"));
  EXPECT_EQ(Aprovacoes(50), QStringList{"1 | ANA | P1 | T | 1"});
  // another process has no approval of the movement
  s->SetIdProcesso(3);
  EXPECT_FALSE(s->MovimentoAprovado(50));
  EXPECT_EQ(Falha([&] { s->DesaprovaItem(Item(50, 1).get(), true); }),
            QStringLiteral("[E] O Item [1] não foi aprovado para o processo informado!"));
  s->SetIdProcesso(1);
  EXPECT_TRUE(s->DesaprovaItem(Item(50, 1).get(), false));
  EXPECT_FALSE(s->MovimentoAprovado(50));
}

QX_INSTANTIATE_DB_TEST(AprovacaoMovimentoDb);

}  // namespace
