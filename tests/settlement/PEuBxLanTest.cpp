// What one settlement through the facade reads: each reference row once per settlement, and
// read again by the next one, so a change made between two settlements is followed.
#include "BaixaModuloFixture.h"
#include "ExtratoFixture.h"
#include "PEuBxLan.h"
#include "QXSBDE.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/sqlite/SqliteBackend.h"
#include <gtest/gtest.h>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <sqlite3.h>

namespace {

// The reads of each table while it lives. On SQLite every statement the connection steps is
// seen (a SELECT naming the table counts once); on PostgreSQL the server's scans of each table
// by every connection are counted.
class TLeiturasPorTabela {
public:
  explicit TLeiturasPorTabela(TDatabase* Db) : FDb(Db)
  {
    if (auto* s = dynamic_cast<TSqliteBackend*>(Db->Backend()))
      sqlite3_trace_v2(s->Handle(), SQLITE_TRACE_STMT, &TLeiturasPorTabela::Rastro, this);
    else
      FAntes = Varreduras();
  }
  ~TLeiturasPorTabela()
  {
    if (auto* s = dynamic_cast<TSqliteBackend*>(FDb->Backend()))
      sqlite3_trace_v2(s->Handle(), 0, nullptr, nullptr);
  }
  TLeiturasPorTabela(const TLeiturasPorTabela&) = delete;
  TLeiturasPorTabela& operator=(const TLeiturasPorTabela&) = delete;

  // Reads of each table since the start (or the last Zera).
  QMap<QString, int> Leituras()
  {
    if (dynamic_cast<TSqliteBackend*>(FDb->Backend()))
      return FContagem;
    QMap<QString, int> agora = Varreduras(), r;
    for (auto it = agora.cbegin(); it != agora.cend(); ++it)
      if (int n = it.value() - FAntes.value(it.key()); n > 0)
        r.insert(it.key(), n);
    return r;
  }
  void Zera()
  {
    FContagem.clear();
    FTextos.clear();
    if (!dynamic_cast<TSqliteBackend*>(FDb->Backend()))
      FAntes = Varreduras();
  }
  const QStringList& Textos() const { return FTextos; }

private:
  static int Rastro(unsigned, void* Contexto, void* Stmt, void*)
  {
    auto* self = static_cast<TLeiturasPorTabela*>(Contexto);
    const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(Stmt)));
    self->FTextos << sql;
    if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
      return 0;
    static const QRegularExpression tabela(QStringLiteral("\\b(?:FROM|JOIN)\\s+\"?([A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList vistas;
    for (auto m = tabela.globalMatch(sql); m.hasNext();) {
      const QString t = m.next().captured(1).toUpper();
      if (!vistas.contains(t))
        vistas << t;
    }
    for (const QString& t : vistas)
      ++self->FContagem[t];
    return 0;
  }
  // The server counts each connection's scans when it goes idle, at most once a second: the
  // reads of the main connection and of its read connections are all counted after a pause.
  QMap<QString, int> Varreduras()
  {
    FDb->Execute(QStringLiteral("SELECT pg_stat_force_next_flush()"), {});
    QThread::msleep(1500);
    QMap<QString, int> r;
    auto c = FDb->OpenCursor(QStringLiteral(
                                 "SELECT UPPER(relname), seq_scan + COALESCE(idx_scan, 0) FROM pg_stat_user_tables"),
                             {});
    QList<QVariantList> linhas;
    while (c->Fetch(500, linhas)) {
    }
    for (const QVariantList& l : linhas)
      r.insert(l.at(0).toString(), l.at(1).toInt());
    return r;
  }

  TDatabase* FDb;
  QMap<QString, int> FContagem, FAntes;
  QStringList FTextos;
};

}  // namespace

// The shared settlement fixture with three open receivables of C1 (1, 2 and 3) of 100.00.
class LeiturasBxLan : public BaixaModulo {
protected:
  void SetUp() override
  {
    BaixaModulo::SetUp();
    for (int id = 1; id <= 3; ++id)
      Entrada(id, 1, 100);
  }
  // Settles through Bx; the message of the refusal, "" when settled.
  static QString Baixa(TBxLan& Bx, int IdLan)
  {
    try {
      Bx.Baixar(IdLan);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
};

// A settlement reads the document type, the party and the entry's relations once, and the
// empty relations dataset is not read again for the next entry.
TEST_P(LeiturasBxLan, CadaLinhaDeReferenciaUmaVezPorBaixa)
{
  TBxLan bx;
  bx.SetDataBaixa(Vencimento());
  ASSERT_EQ(Baixa(bx, 1), QString());
  TLeiturasPorTabela leituras(Main.get());
  ASSERT_EQ(Baixa(bx, 2), QString());
  const QMap<QString, int> lidas = leituras.Leituras();
  // PostgreSQL also counts the key checks of the entry's update and the relation deletion, and
  // may scan two indexes for the relations of both sides
  struct TLidas {
    const char* Tabela;
    int SQLite, PostgreSQL;
  };
  for (const TLidas& t : {TLidas{"FTDO", 1, 1}, TLidas{"FCFO", 1, 2}, TLidas{"FRELLAN", 1, 3}}) {
    SCOPED_TRACE(t.Tabela);
    const int n = lidas.value(QString::fromLatin1(t.Tabela));
    EXPECT_GE(n, 1);
    EXPECT_LE(n, IsPostgreSQL() ? t.PostgreSQL : t.SQLite);
  }
  EXPECT_EQ(Lan(2, "STATUSLAN").toInt(), 1);
  if (IsPostgreSQL())
    return;
  // the cash account's row serves the settlement's and the line's checks and the entry's
  // collection data in one read, and the empty line buffers open again without a statement
  int conta = 0;
  QStringList vazias;
  for (const QString& t : leituras.Textos()) {
    const QString s = t.simplified().toUpper();
    static const QRegularExpression tabela(QStringLiteral("\\b(FROM|JOIN) FCXA\\b"));
    if (s.startsWith(QLatin1String("SELECT")) && s.contains(tabela))
      ++conta;
    if (s.contains(QLatin1String("FXCX")) && (s.contains(QLatin1String("0=1")) || s.contains(QLatin1String("0 = 1"))))
      vazias << s;
  }
  EXPECT_EQ(conta, 1);
  EXPECT_TRUE(vazias.isEmpty()) << vazias.join(u'\n').toStdString();
  // the line is written all the same
  EXPECT_EQ(Valor(QStringLiteral("SELECT VALOR FROM FXCX WHERE CODCOLIGADA = 1 AND IDXCX = :1"), {Lan(2, "IDXCX")})
                .toDouble(),
            100.0);
}

// The entry's details are asked in one read whether they hold any row of it: those that hold
// none open without a read of their own, one that holds a row is read and kept; the date of
// payment is the server's.
TEST_P(LeiturasBxLan, DetalhesSemLinhasNumaSoLeitura)
{
  TBxLan bx;
  bx.SetDataBaixa(Vencimento());
  ASSERT_EQ(Baixa(bx, 1), QString());
  ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO FLANCOMPL (CODCOLIGADA, IDLAN) VALUES (1, 3)"), {});
  const auto detalhes = [](const QStringList& Textos) {
    QStringList lidos;
    for (const QString& t : Textos) {
      const QString s = t.simplified().toUpper();
      if (s.startsWith(QLatin1String("SELECT")))
        for (const char* tabela : {"FLANCOMPL", "FLANRATCCU", "FLANRATDEP", "FTRBLAN"})
          if (s.contains(QLatin1String(tabela))) {
            lidos << s;
            break;
          }
    }
    return lidos;
  };
  for (int id : {2, 3}) {
    SCOPED_TRACE(id);
    TLeiturasPorTabela leituras(Main.get());
    ASSERT_EQ(Baixa(bx, id), QString());
    EXPECT_EQ(Lan(id, "STATUSLAN").toInt(), 1);
    EXPECT_EQ(Lan(id, "DATAPAG").toDate(), GetServerDate());
    if (IsPostgreSQL())
      continue;
    // one read asks all the details; the complement of entry 3 is then read by itself
    const QStringList lidos = detalhes(leituras.Textos());
    ASSERT_EQ(lidos.size(), id == 2 ? 1 : 2) << lidos.join(u'\n').toStdString();
    EXPECT_TRUE(lidos.first().contains(QLatin1String("EXISTS")));
    if (id == 3) {
      EXPECT_TRUE(lidos.at(1).startsWith(QLatin1String("SELECT * FROM FLANCOMPL")));
    }
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLANCOMPL WHERE CODCOLIGADA = 1 AND IDLAN = 3"), {}).toInt(), 1);
}

// What a settlement reads of the installation and the user (country, restrictions, defaults of
// the lines' complement), the entry's document type, party and cash account, and whether
// relations name the entry are asked with its details in one read; a default of the complement given between two settlements reaches the next one's line.
TEST_P(LeiturasBxLan, InstalacaoEUsuarioNaLeituraDosDetalhes)
{
  TBxLan bx;
  bx.SetDataBaixa(Vencimento());
  ASSERT_EQ(Baixa(bx, 1), QString());
  {
    TLeiturasPorTabela leituras(Main.get());
    ASSERT_EQ(Baixa(bx, 2), QString());
    if (!IsPostgreSQL())
      for (const char* tabela : {"GPARAMS", "GFILTROUSUARIO", "GDEFCOMPL", "FRELLAN", "FTDO", "FCFO", "FCXA"}) {
        SCOPED_TRACE(tabela);
        const QRegularExpression nome(QStringLiteral("\\b(FROM|JOIN) %1\\b").arg(QLatin1String(tabela)));
        QStringList lidos;
        for (const QString& t : leituras.Textos()) {
          const QString sql = t.simplified().toUpper();
          if (sql.startsWith(QLatin1String("SELECT")) && sql.contains(nome))
            lidos << sql;
        }
        ASSERT_EQ(lidos.size(), 1) << lidos.join(u'\n').toStdString();
        EXPECT_TRUE(lidos.first().contains(QLatin1String("FLANCOMPL")));
      }
  }
  CampoComplementarExtrato(QStringLiteral("OBSBAIXA"), QStringLiteral("padrão"));
  ASSERT_EQ(Baixa(bx, 3), QString());
  EXPECT_EQ(Valor(QStringLiteral("SELECT OBSBAIXA FROM FXCXCOMPL WHERE CODCOLIGADA = 1 AND IDXCX = :1"),
                  {Lan(3, "IDXCX")})
                .toString(),
            QStringLiteral("padrão"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCXCOMPL")).toInt(), 1);
}

// What changes between two settlements of one facade is seen by the next one: each change
// refuses the third entry and leaves it open without a statement line; undone, it settles.
TEST_P(LeiturasBxLan, MudancaEntreBaixasValeNaSeguinte)
{
  struct TCaso {
    const char* Nome;
    const char* Muda;
    const char* Desfaz;
    const char* Mensagem;
  };
  const TCaso casos[] = {
      {"conta inativa", "UPDATE FCXA SET ATIVA = 0 WHERE CODCOLIGADA = 1 AND CODCXA = 'CX1'",
       "UPDATE FCXA SET ATIVA = 1 WHERE CODCOLIGADA = 1 AND CODCXA = 'CX1'", "A Conta Caixa selecionada está inativa."},
      {"tipo de documento só a pagar", "UPDATE FTDO SET PAGREC = 2 WHERE CODCOLIGADA = 1 AND CODTDO = 'NF'",
       "UPDATE FTDO SET PAGREC = 3 WHERE CODCOLIGADA = 1 AND CODTDO = 'NF'",
       "Natureza(Pag/Rec) do lançamento incompatível com o tipo de documento"},
      {"cliente virou fornecedor", "UPDATE FCFO SET PAGREC = 2 WHERE CODCOLIGADA = 1 AND CODCFO = 'C1'",
       "UPDATE FCFO SET PAGREC = 1 WHERE CODCOLIGADA = 1 AND CODCFO = 'C1'",
       "Para lançamento a receber, deve ser selecionado um cliente."},
      {"adiantamento vinculado", "INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (1, 1, 3, 2)",
       "DELETE FROM FRELLAN WHERE CODCOLIGADA = 1 AND IDLAN = 1 AND IDLANREL = 3",
       "Lançamentos de adiantamento já vinculados não podem ser baixados."},
  };
  qxui::App();
  TodosOsDireitos direitos;
  TBxLan bx;
  bx.SetDataBaixa(Vencimento());
  ASSERT_EQ(Baixa(bx, 1), QString());
  const auto foto = [this] {
    return Foto({"SELECT IDLAN, STATUSLAN, VALORBAIXADO, IDXCX FROM FLAN WHERE IDLAN = 3", "SELECT COUNT(*) FROM FXCX",
                 "SELECT SALDOINSTANTANEO, SALDONAOCOMPENSADO FROM FCXA"});
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // a settlement just before has read every reference row
    ASSERT_EQ(Baixa(bx, 2), QString());
    ExecSQLCommandDB(Db, QString::fromUtf8(c.Muda), {});
    const QString antes = foto();
    const QString recusa = Baixa(bx, 3);
    EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.Mensagem))) << recusa.toStdString();
    EXPECT_EQ(foto(), antes);
    ExecSQLCommandDB(Db, QString::fromUtf8(c.Desfaz), {});
    ASSERT_EQ(CancelaBaixa(2), QString());
  }
  EXPECT_EQ(Baixa(bx, 3), QString());
  EXPECT_EQ(Lan(3, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(Saldo(), Currency(200.0));
}

// A reversal made while a facade lives neither judges the reversed entry by the links of the
// entry opened before it nor closes what the facade's next settlement writes into.
TEST_P(LeiturasBxLan, CancelamentoEntreBaixasDaMesmaFachada)
{
  qxui::App();
  TodosOsDireitos direitos;
  TBxLan bx;
  bx.SetDataBaixa(Vencimento());
  ASSERT_EQ(Baixa(bx, 1), QString());
  ASSERT_EQ(Baixa(bx, 2), QString());
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (1, 1, 3, 2)"),
                   {});
  EXPECT_EQ(Baixa(bx, 3), QStringLiteral("Lançamentos de adiantamento já vinculados não podem ser baixados."));
  EXPECT_EQ(CancelaBaixa(2), QString());
  EXPECT_EQ(Lan(2, "STATUSLAN").toInt(), 0);
  EXPECT_EQ(Baixa(bx, 2), QString());
  EXPECT_EQ(Lan(2, "STATUSLAN").toInt(), 1);
  EXPECT_EQ(Saldo(), Currency(200.0));
}

QX_INSTANTIATE_DB_TEST(LeiturasBxLan);
