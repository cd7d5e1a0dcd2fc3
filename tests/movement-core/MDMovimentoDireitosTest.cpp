#include "MDMovimentoDireitos.h"
#include "MDPermissao.h"
#include "ModuloMovimentoFixture.h"
#include "RastroSqlite.h"
#include "db/TSqlBackend.h"
#include <QtCore/QScopeGuard>
#include <functional>
#include <optional>

namespace {

class DireitosModulo : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    ModuloMovimentoSession::SetUp();
    // the sellers the party rules read
  }
};

// A stored movement opens with the user's rights; once another connection saves it
// after it was read, it may still take inserts but neither changes nor deletion, and the
// warning says why. Reading it again clears the warning.
TEST_P(DireitosModulo, MovementSavedElsewhereOpensReadOnly)
{
  InsereMovimento(700, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}, {"VALORLIQUIDO", 12.5}});
  ASSERT_TRUE(Modulo->AbreMovimento(700));
  Modulo->VerificaPermissoesMov();
  EXPECT_TRUE(Modulo->PermiteAlterar());
  EXPECT_TRUE(Modulo->PermiteExcluir());
  EXPECT_TRUE(Modulo->PermiteIncluir());
  EXPECT_TRUE(Modulo->PermiteAlterarItensMov());
  EXPECT_EQ(Modulo->MensagemPermissao(), QString());
  EXPECT_TRUE(MovimentoInalterado(Modulo->TMov()));

  // what the user types is no change by someone else
  Modulo->TMov()->Edit();
  Cab("NUMEROMOV")->SetAsString(QStringLiteral("X1"));
  EXPECT_TRUE(MovimentoInalterado(Modulo->TMov()));
  Modulo->Cancelar();

  std::unique_ptr<TDatabase> outra = NewConnection(QStringLiteral("OUTRA"));
  ExecSQLCommandDB(outra.get(), QStringLiteral("UPDATE TMOV SET VALORLIQUIDO = 13 WHERE IDMOV = 700"), {});
  Modulo->VerificaPermissoesMov();
  EXPECT_FALSE(Modulo->PermiteAlterar());
  EXPECT_FALSE(Modulo->PermiteExcluir());
  EXPECT_TRUE(Modulo->PermiteIncluir());
  EXPECT_FALSE(Modulo->PermiteAlterarItensMov());
  EXPECT_EQ(Modulo->MensagemPermissao(), QStringLiteral("Este registro foi alterado por outro usuário."));

  // the movement service shows it read-only, typed fields included
  auto* servico = dynamic_cast<TMovimentoServ*>(Modulo->Servico());
  ASSERT_NE(servico, nullptr);
  servico->AplicaPermissoesMov();
  EXPECT_TRUE(Cab("NUMEROMOV")->ReadOnly);
  EXPECT_FALSE(servico->MovimentoEditavel());

  // a row deleted elsewhere is changed too
  ExecSQLCommandDB(outra.get(), QStringLiteral("DELETE FROM TMOV WHERE IDMOV = 700"), {});
  EXPECT_FALSE(MovimentoInalterado(Modulo->TMov()));
  outra.reset();

  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL, VALORLIQUIDO) VALUES (1, 700, '2.2.01', 1, 13)");
  ASSERT_TRUE(Modulo->AbreMovimento(700));
  Modulo->VerificaPermissoesMov();
  EXPECT_TRUE(Modulo->PermiteAlterar());
  EXPECT_EQ(Modulo->MensagemPermissao(), QString());
  servico->AplicaPermissoesMov();
  EXPECT_FALSE(Cab("NUMEROMOV")->ReadOnly);
}

// A new movement never reports a change by someone else and never allows deleting; it
// may be changed when the user may insert, whatever the change right says.
TEST_P(DireitosModulo, NewMovementNeverReportsAChangeNorAllowsDeleting)
{
  InsereMovimento(700, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}});
  Exec("UPDATE TUSRTMV SET ALTERAR = 0, EXCLUIR = 0 WHERE CODTMV = '2.2.01'");
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1);
  Modulo->TMov()->Insert();
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE TMOV SET NUMEROMOV = 'Z' WHERE IDMOV = 700"), {});
  Modulo->VerificaPermissoesMov();
  EXPECT_TRUE(Modulo->EmInclusao());
  EXPECT_FALSE(Modulo->PermiteExcluir());
  EXPECT_TRUE(Modulo->PermiteIncluir());
  EXPECT_TRUE(Modulo->PermiteAlterar());
  EXPECT_TRUE(Modulo->PermiteAlterarItensMov());
  EXPECT_EQ(Modulo->MensagemPermissao(), QString());
  auto* servico = dynamic_cast<TMovimentoServ*>(Modulo->Servico());
  servico->AplicaPermissoesMov();
  EXPECT_FALSE(Cab("NUMEROMOV")->ReadOnly);
  EXPECT_TRUE(servico->MovimentoEditavel());
  Modulo->Cancelar();
}

// Without the change right a movement is locked; the financial right (not integrated
// with the financial module, so any status) unlocks the financial-control and control
// fields, the accounting right (refused for a cancelled movement) the accounting fields,
// the header apportionments and the items' sequence, and lets the items change. A field
// read-only before the lock stays read-only after the unlock.
TEST_P(DireitosModulo, RightsUnlockTheirFieldGroups)
{
  Exec("DELETE FROM TUSRTMV WHERE CODTMV = '2.2.01'");
  InsereDireitos(QStringLiteral("2.2.01"), {{"INCLUIR", 1}, {"EXCLUIR", 1}});
  InsereMovimento(701, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}});
  Exec(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE) VALUES (1, 701, 1, "
      "1, 10, 1)");
  auto* servico = dynamic_cast<TMovimentoServ*>(Modulo->Servico());
  ASSERT_NE(servico, nullptr);
  struct Caso {
    const char* Status;
    bool Contabil;
  };
  for (const Caso& c : {Caso{"A", true}, Caso{"C", false}}) {
    Exec("UPDATE TMOV SET STATUS = :1 WHERE IDMOV = 701", {QString::fromLatin1(c.Status)});
    ASSERT_TRUE(Modulo->AbreMovimento(701));
    Cab("OBSERVACAO")->ReadOnly = true;
    servico->AplicaPermissoesMov();
    EXPECT_FALSE(servico->MovimentoEditavel()) << c.Status;
    EXPECT_TRUE(servico->DireitoAlterarFinanceiro()) << c.Status;
    EXPECT_EQ(servico->DireitoAlterarContabilidade(), c.Contabil) << c.Status;
    EXPECT_TRUE(Cab("NUMEROMOV")->ReadOnly) << c.Status;
    EXPECT_TRUE(Item("IDPRD")->ReadOnly) << c.Status;
    for (const char* f : {"GEROUFATURA", "NUMEROLCTGERADO", "STATUS", "CODCOLIGADA", "CODUSUARIO"})
      EXPECT_FALSE(Cab(f)->ReadOnly) << c.Status << ' ' << f;
    for (const char* f : {"CODEVENTO", "CODLOTE", "DATACONTABILIZACAO"})
      EXPECT_EQ(Cab(f)->ReadOnly, !c.Contabil) << c.Status << ' ' << f;
    EXPECT_EQ(Item("NUMEROSEQUENCIAL")->ReadOnly, !c.Contabil) << c.Status;
    EXPECT_EQ(Ds("TMovRatCCu")->FieldByName(QStringLiteral("VALOR"))->ReadOnly, !c.Contabil) << c.Status;
    EXPECT_EQ(servico->PermiteAlterarItens(), c.Contabil) << c.Status;

    // a movement the user may change: everything the lock took is given back
    Exec("UPDATE TUSRTMV SET ALTERAR = 1 WHERE CODTMV = '2.2.01'");
    Exec("UPDATE TMOV SET STATUS = 'A' WHERE IDMOV = 701");
    ASSERT_TRUE(Modulo->AbreMovimento(701));
    servico->AplicaPermissoesMov();
    EXPECT_TRUE(servico->MovimentoEditavel());
    EXPECT_FALSE(Cab("NUMEROMOV")->ReadOnly);
    EXPECT_FALSE(Item("IDPRD")->ReadOnly);
    EXPECT_TRUE(Cab("OBSERVACAO")->ReadOnly);
    Cab("OBSERVACAO")->ReadOnly = false;
    Exec("UPDATE TUSRTMV SET ALTERAR = 0 WHERE CODTMV = '2.2.01'");
  }
}

// A type numbered by a registered numbering class keeps the party, salesman and class of
// a stored movement; an unregistered class and a new movement leave them editable, the
// salesman by the type's edit rule.
TEST_P(DireitosModulo, NumberingClassLocksThePartyOfAStoredMovement)
{
  Exec("UPDATE TTMV SET EDICAONUMEROMOV = 'P', EDICAOVEN1 = 'M' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  InsereMovimento(702, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}});
  struct Caso {
    const char* Classe;
    bool Novo;
    bool Bloqueado;
  };
  for (const Caso& c : {Caso{"1", false, true}, Caso{"7", false, false}, Caso{"1", true, false}}) {
    Exec("UPDATE TTMV SET BUSCARNUMEROMOV = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'",
         {QString::fromLatin1(c.Classe)});
    Modulo.reset();
    LimpaCachesModulo();
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
    auto* servico = dynamic_cast<TMovimentoServ*>(Modulo->Servico());
    ASSERT_NE(servico, nullptr);
    ASSERT_TRUE(Modulo->AbreMovimento(702));
    if (c.Novo)
      Modulo->TMov()->Insert();
    servico->AplicaEdicaoNumeracao();
    EXPECT_EQ(Cab("CODCFO")->ReadOnly, c.Bloqueado) << c.Classe << c.Novo;
    EXPECT_EQ(Cab("IDCLASSMOV")->ReadOnly, c.Bloqueado) << c.Classe << c.Novo;
    EXPECT_TRUE(Cab("CODVEN1")->ReadOnly) << c.Classe << c.Novo;
    Modulo->Cancelar();
  }
}

// The stored movement as another connection leaves it: deleting, cancelling and changing
// are refused with the movement's number, series and date; including never is. A stored
// float and date-time read back are no change.
TEST_P(DireitosModulo, ChangedByAnotherUserRefusesItsOperations)
{
  InsereMovimento(701, QStringLiteral("2.2.01"),
                  {{"CODFILIAL", 1},
                   {"VALORLIQUIDO", 1234.5678},
                   {"DATAEMISSAO", QDateTime(QDate(2024, 6, 10), QTime(14, 35, 12))},
                   {"DATAMOVIMENTO", QDateTime(QDate(2024, 6, 10), QTime(23, 59, 59, 997))}});
  ASSERT_TRUE(Modulo->AbreMovimento(701));
  TDataSet* cab = Modulo->TMov();
  const QStringList operacoes{QStringLiteral("excluir"), QStringLiteral("cancelar"), QStringLiteral("alterar"),
                              QStringLiteral("incluir")};
  EXPECT_TRUE(RegistroMovInalterado(cab));
  for (const QString& op : operacoes)
    EXPECT_EQ(Erro([&] { VerificaAlteracaoOutroUsuario(op, cab); }), QString()) << qPrintable(op);

  std::unique_ptr<TDatabase> outra = NewConnection(QStringLiteral("OUTRA"));
  ExecSQLCommandDB(outra.get(), QStringLiteral("UPDATE TMOV SET VALORLIQUIDO = 13 WHERE IDMOV = 701"), {});
  EXPECT_FALSE(RegistroMovInalterado(cab));
  const QString descricao =
      QStringLiteral("000701 A de ") + cab->FieldByName(QStringLiteral("DATAEMISSAO"))->DisplayText();
  ASSERT_TRUE(descricao.contains(QStringLiteral("10/06/2024")));
  for (const QString& op : operacoes) {
    SCOPED_TRACE(op.toStdString());
    const QString esperado = op == QLatin1String("incluir")
                                 ? QString()
                                 : descricao + QStringLiteral(": \r\nImpossível ") + op +
                                       QStringLiteral(" movimentos. Este registro foi alterado por outro usuário.");
    EXPECT_EQ(Erro([&] { VerificaAlteracaoOutroUsuario(op, cab); }), esperado);
  }
  // deleting through the data module is refused and the row stays as the other user left it
  EXPECT_TRUE(Erro([&] { cab->Delete(); }).contains(QStringLiteral("Impossível excluir movimentos.")));
  Modulo->Cancelar();
  EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT VALORLIQUIDO FROM TMOV WHERE IDMOV = 701"), {}, 0).toDouble(), 13.0);
  outra.reset();
}

// While the rights are read once (a form opening the movement), the service's lock and the
// module's check share one read of the stored header, and need none while nothing was stored
// since the header's read (where the database tells it); a header read again, or a later
// opening, reads it afresh and sees another user's change.
TEST_P(DireitosModulo, OneOpeningChecksTheStoredHeaderOnce)
{
  InsereMovimento(702, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}, {"VALORLIQUIDO", 5}});
  ASSERT_TRUE(Modulo->AbreMovimento(702));
  auto* servico = dynamic_cast<TMovimentoServ*>(Modulo->Servico());
  ASSERT_NE(servico, nullptr);
  const QRegularExpression leitura(QStringLiteral("^SELECT \\* FROM TMOV WHERE"),
                                   QRegularExpression::CaseInsensitiveOption);
  std::unique_ptr<TDatabase> outra = NewConnection(QStringLiteral("OUTRA"));
  {
    const TPermissao::TLeituraUnica abertura;
    qxtest::TRastroSqlite rastro(DefaultConnection());
    servico->AplicaPermissoesMov();
    Modulo->VerificaPermissoesMov();
    EXPECT_TRUE(servico->MovimentoEditavel());
    EXPECT_TRUE(Modulo->PermiteAlterar());
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(leitura), 0);
    }
  }
  // another user stored the same values since
  ExecSQLCommandDB(outra.get(), QStringLiteral("UPDATE TMOV SET VALORLIQUIDO = 5 WHERE IDMOV = 702"), {});
  {
    const TPermissao::TLeituraUnica abertura;
    qxtest::TRastroSqlite rastro(DefaultConnection());
    servico->AplicaPermissoesMov();
    Modulo->VerificaPermissoesMov();
    EXPECT_TRUE(servico->MovimentoEditavel());
    EXPECT_TRUE(Modulo->PermiteAlterar());
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.Conta(leitura), 1);
    }
    // the header read again: its check reads the row the other user changed
    ExecSQLCommandDB(outra.get(), QStringLiteral("UPDATE TMOV SET VALORLIQUIDO = 6 WHERE IDMOV = 702"), {});
    ASSERT_TRUE(Modulo->AbreMovimento(702));
    ExecSQLCommandDB(outra.get(), QStringLiteral("UPDATE TMOV SET VALORLIQUIDO = 7 WHERE IDMOV = 702"), {});
    Modulo->VerificaPermissoesMov();
    EXPECT_FALSE(Modulo->PermiteAlterar());
    EXPECT_EQ(Modulo->MensagemPermissao(), QStringLiteral("Este registro foi alterado por outro usuário."));
  }
  // a later opening reads it again
  ASSERT_TRUE(Modulo->AbreMovimento(702));
  {
    const TPermissao::TLeituraUnica abertura;
    Modulo->VerificaPermissoesMov();
    EXPECT_TRUE(Modulo->PermiteAlterar());
  }
  ExecSQLCommandDB(outra.get(), QStringLiteral("UPDATE TMOV SET VALORLIQUIDO = 8 WHERE IDMOV = 702"), {});
  {
    const TPermissao::TLeituraUnica abertura;
    servico->AplicaPermissoesMov();
    EXPECT_FALSE(servico->MovimentoEditavel());
    EXPECT_TRUE(Cab("NUMEROMOV")->ReadOnly);
  }
  outra.reset();
}

// While the rights are read once, the rights checks and the header check read the stored row
// once between them, and see it as it was when the opening began. Without an opening, after a
// write of this program, or once the header is read again, each check reads the row afresh and
// sees another user's change; a database of the same alias shares the row only while neither
// holds a transaction, and one of another alias never does.
TEST_P(DireitosModulo, OneOpeningReadsTheStoredRowOnceForEveryCheck)
{
  InsereMovimento(703, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}, {"VALORLIQUIDO", 5}});
  InsereMovimento(704, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}, {"VALORLIQUIDO", 1}});
  auto* servico = dynamic_cast<TMovimentoServ*>(Modulo->Servico());
  ASSERT_NE(servico, nullptr);
  const QRegularExpression leitura(QStringLiteral(
                                       "^SELECT .* FROM TMOV WHERE CODCOLIGADA ?= ?\\?1 AND IDMOV ?= ?\\?2$"),
                                   QRegularExpression::CaseInsensitiveOption);
  std::unique_ptr<TDatabase> outra = NewConnection(QStringLiteral("OUTRA"));
  // another user's write, which this program does not count among its own
  const auto doOutroUsuario = [&](const char* Sql) {
    const QString sql = QString::fromLatin1(Sql);
    outra->Backend()->Execute(sql, {}, sql);
  };
  // the checks of an opening, the header check last as the module makes it: whether each
  // allows changes
  const auto verifica = [&] {
    bool altera = false, incluiItens = false, exclui = false;
    QString aviso;
    TPermissao::PermissoesMovimento(QStringLiteral("2.2.01"), 703, false, 0, altera, incluiItens, exclui, aviso);
    servico->AplicaPermissoesMov();
    Modulo->VerificaPermissoesMov();
    return QList<bool>{altera, servico->MovimentoEditavel(), Modulo->PermiteAlterar()};
  };
  const QList<bool> todas{true, true, true}, nenhuma{false, false, false};
  const struct {
    const char* Caso;
    bool Abertura;
    int Leituras;  // of the first checks, on SQLite (0: more than one)
    std::function<void()> Entre;  // after the other user's change
    QList<bool> Depois;
    bool Alterado;  // "alterado por outro usuário"
  } casos[] = {
      {"sem abertura", false, 0, [] {}, nenhuma, true},
      {"nada entre", true, 1, [] {}, todas, false},
      {"uma escrita do programa entre", true, 1,
       [&] { ExecSQLCommandDB(outra.get(), QStringLiteral("UPDATE TMOV SET VALORLIQUIDO = 2 WHERE IDMOV = 704"), {}); },
       nenhuma, false},
      {"o cabeçalho lido de novo", true, 1, [&] { ASSERT_TRUE(Modulo->AbreMovimento(703)); }, nenhuma, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    doOutroUsuario("UPDATE TMOV SET STATUS = 'A', VALORLIQUIDO = 5 WHERE IDMOV = 703");
    ASSERT_TRUE(Modulo->AbreMovimento(703));
    std::optional<TPermissao::TLeituraUnica> abertura;
    if (c.Abertura)
      abertura.emplace();
    {
      qxtest::TRastroSqlite rastro(DefaultConnection());
      EXPECT_EQ(verifica(), todas);
      if (rastro.Ativo() && c.Leituras > 0) {
        EXPECT_EQ(rastro.Conta(leitura), c.Leituras);
      } else if (rastro.Ativo()) {
        EXPECT_GT(rastro.Conta(leitura), 1);
      }
    }
    doOutroUsuario("UPDATE TMOV SET STATUS = 'C', VALORLIQUIDO = 6 WHERE IDMOV = 703");
    c.Entre();
    EXPECT_EQ(verifica(), c.Depois);
    EXPECT_EQ(Modulo->MensagemPermissao() == QStringLiteral("Este registro foi alterado por outro usuário."),
              c.Alterado);
  }

  // the row read on one database, asked on another after another user's change: the row kept
  // shows the value read first
  TDatabase* db = DefaultConnection();
  const struct {
    const char* Caso;
    TDatabase* Outra;
    bool EmTransacao;
    bool Compartilha;
  } bancos[] = {{"o mesmo banco", db, false, true},
                {"outro banco do mesmo alias", outra.get(), false, true},
                {"outro banco do mesmo alias, em transação", outra.get(), true, false}};
  for (const auto& b : bancos) {
    SCOPED_TRACE(b.Caso);
    doOutroUsuario("UPDATE TMOV SET VALORLIQUIDO = 5 WHERE IDMOV = 703");
    const TPermissao::TLeituraUnica abertura;
    TDataSet* primeira = TPermissao::TLeituraUnica::LinhaMovimento(db, 1, 703);
    ASSERT_NE(primeira, nullptr);
    EXPECT_EQ(primeira->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsFloat(), 5.0);
    doOutroUsuario("UPDATE TMOV SET VALORLIQUIDO = 9 WHERE IDMOV = 703");
    if (b.EmTransacao)
      b.Outra->StartTransaction();
    const auto volta = qScopeGuard([&] {
      if (b.Outra->InTransaction())
        b.Outra->Rollback();
    });
    TDataSet* lida = TPermissao::TLeituraUnica::LinhaMovimento(b.Outra, 1, 703);
    ASSERT_NE(lida, nullptr);
    EXPECT_EQ(lida->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsFloat(), b.Compartilha ? 5.0 : 9.0);
  }
  EXPECT_EQ(TPermissao::TLeituraUnica::LinhaMovimento(db, 1, 703), nullptr);
  outra.reset();
}

// The digest of a movement's stored rows: the same for rows read again unchanged (a float and
// a date-time included), another for any change of a value, a null or a row of the header,
// the items or a satellite, and the first again once the rows are as they were.
TEST_P(DireitosModulo, VersionFollowsEveryStoredRowOfTheMovement)
{
  InsereMovimento(703, QStringLiteral("2.2.01"),
                  {{"CODFILIAL", 1},
                   {"VALORLIQUIDO", 1234.5678},
                   {"DATAEMISSAO", QDateTime(QDate(2024, 6, 10), QTime(14, 35, 12))}});
  Exec(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE) VALUES (1, 703, 1, 10, 1.25), "
      "(1, 703, 2, 10, 2)");
  Exec("INSERT INTO TMOVTRANSP (CODCOLIGADA, IDMOV, CODETDENTREGA) VALUES (1, 703, 'MG')");
  const QString lida = VersaoMovimento(Db, 1, 703);
  ASSERT_FALSE(lida.isEmpty());
  EXPECT_EQ(VersaoMovimento(Db, 1, 703), lida);
  EXPECT_NE(VersaoMovimento(Db, 1, 704), lida);
  const struct {
    const char* Muda;
    const char* Volta;
  } casos[] = {
      {"UPDATE TMOV SET VALORLIQUIDO = 1234.5679 WHERE IDMOV = 703",
       "UPDATE TMOV SET VALORLIQUIDO = 1234.5678 WHERE IDMOV = 703"},
      {"UPDATE TMOV SET CAMPOLIVRE1 = '' WHERE IDMOV = 703", "UPDATE TMOV SET CAMPOLIVRE1 = NULL WHERE IDMOV = 703"},
      {"UPDATE TITMMOV SET QUANTIDADE = 2 WHERE IDMOV = 703 AND NSEQITMMOV = 1",
       "UPDATE TITMMOV SET QUANTIDADE = 1.25 WHERE IDMOV = 703 AND NSEQITMMOV = 1"},
      {"DELETE FROM TITMMOV WHERE IDMOV = 703 AND NSEQITMMOV = 2",
       "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE) VALUES (1, 703, 2, 10, 2)"},
      {"UPDATE TMOVTRANSP SET CODETDENTREGA = 'SP' WHERE IDMOV = 703",
       "UPDATE TMOVTRANSP SET CODETDENTREGA = 'MG' WHERE IDMOV = 703"},
  };
  std::unique_ptr<TDatabase> outra = NewConnection(QStringLiteral("OUTRA"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Muda);
    ExecSQLCommandDB(outra.get(), QString::fromLatin1(c.Muda), {});
    EXPECT_NE(VersaoMovimento(Db, 1, 703), lida);
    ExecSQLCommandDB(outra.get(), QString::fromLatin1(c.Volta), {});
    EXPECT_EQ(VersaoMovimento(Db, 1, 703), lida);
  }
  outra.reset();
}

QX_INSTANTIATE_DB_TEST(DireitosModulo);

}  // namespace
