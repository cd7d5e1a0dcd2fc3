#include "PEmLanBase.h"
#include "PLPluginMan.h"
#include "PEuLancamento.h"
#include "QXSLeituras.h"
#include "TabelasFinanceirasFixture.h"
#include "db/RecordSavepoints.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <functional>

namespace {

// The entry module as the entry forms derive it: the entry with its party's names.
class ModuloLan : public TfPEmLanBase {
public:
  ModuloLan() { Inicializa(); }
  void GetTextoExtra1(QString& Texto) override
  {
    Texto = QStringLiteral(
        "SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL FROM FLAN LEFT JOIN "
        "FCFO ON FCFO.CODCOLIGADA = FLAN.CODCOLCFO AND FCFO.CODCFO = FLAN.CODCFO");
  }
  void GetTextoExtra2(QString& Texto) override { Texto = QStringLiteral("WHERE 1=1"); }
};

// Company 1 with a supplier, a document type, a cash account and entries 900 to 902 (900
// with a tax line and a relation to 901); the module is made after the fixture's complement column.
class LanBaseDb : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    CliFor(1, QStringLiteral("F1"), {"PAGREC"}, {2});
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("NF"), 3, 0});
    Insere(QStringLiteral("FCXA"), {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA"},
           {1, QStringLiteral("CX1"), QStringLiteral("Caixa"), 1});
    for (int id : {900, 901, 902})
      Lancamento(id, {"PAGREC", "CODCOLCFO", "CODCFO", "CODMOEVALORORIGINAL", "NUMERODOCUMENTO", "CODTDO", "CODFILIAL"},
                 {2, 1, QStringLiteral("F1"), QStringLiteral("R$"), QStringLiteral("D%1").arg(id), QStringLiteral("NF"),
                  1});
    Insere(QStringLiteral("FTRBLAN"), {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "VALOR"},
           {1, 50, 900, QStringLiteral("ISS"), 5});
    Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, 900, 901, 2});
  }
  void TearDown() override
  {
    M.reset();
    DefaultDatabaseName = FBanco;
    TabelasFinanceiras::TearDown();
  }

public:
  // A user-defined complement column, with a default when one is given.
  void ColunaComplemento(const QString& Default)
  {
    Db->Execute(QStringLiteral("ALTER TABLE FLANCOMPL ADD OBSERVACAO VARCHAR(20)"), {});
    if (!Default.isEmpty())
      Insere(QStringLiteral("GDEFCOMPL"), {"CODCOLIGADA", "APLICACAO", "TABDADOS", "NOMECOLUNA", "VALORDEFAULT"},
             {1, QStringLiteral("F"), QStringLiteral("FLANCOMPL"), QStringLiteral("OBSERVACAO"), Default});
  }
  void Cria() { M = std::make_unique<ModuloLan>(); }
  QList<TDataSet*> Detalhes()
  {
    return {M->qLanCompl, M->qLanContDeb, M->qLanContCred, M->qLanRat, M->qLanRatCCu, M->qLanRatDep, M->qTrbLan};
  }
  // An empty entry set with its details open, then a new payable of F1 that passes every check.
  int Novo()
  {
    M->MontaSQLLancamento(false);
    M->qLan->Open();
    for (TDataSet* d : Detalhes())
      d->Open();
    M->qRelLan->Open();
    TDataSet* q = M->qLan;
    q->Append();
    Set(q, "PAGREC", 2);
    Set(q, "CODFILIAL", 1);
    Set(q, "CODCFO", "F1");
    Set(q, "CODTDO", "NF");
    Set(q, "NUMERODOCUMENTO", "12345678");
    Set(q, "VALORORIGINAL", 100);
    Set(q, "CODCXA", "CX1");
    Set(q, "DATAVENCIMENTO", QDateTime(PEDadosApp()->GetDataBase().addDays(10), QTime(0, 0)));
    return q->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
  }
  // The new entry's accounting lines, apportionments, relation and one tax line.
  void Detalhar(int IdLan, int IdTrbLan)
  {
    Linha(M->qLanContDeb, {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR"}, {1, 71, IdLan, 1, 4, 100});
    Linha(M->qLanContCred, {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR"},
          {1, 72, IdLan, 2, 4, 100});
    Linha(M->qLanRat, {"CODCOLIGADA", "IDLANCONT", "IDLAN", "CODCOLCONTAGER", "CODCONTAGER", "VALOR"},
          {1, 71, IdLan, 1, "G1", 100});
    Linha(M->qLanRatCCu, {"CODCOLIGADA", "IDLAN", "CODCCUSTO", "VALOR"}, {1, IdLan, "01", 100});
    Linha(M->qLanRatDep, {"CODCOLIGADA", "IDLAN", "CODFILIAL", "CODDEPARTAMENTO", "VALOR"}, {1, IdLan, 1, "D1", 100});
    Linha(M->qRelLan, {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, IdLan, 901, 5});
    Linha(M->qTrbLan, {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "VALOR", "CODRETENCAO"},
          {1, IdTrbLan, IdLan, "IRRF", 1.5, "0561"});
  }
  static void Linha(TDataSet* D, std::initializer_list<const char*> Campos, std::initializer_list<QVariant> Valores)
  {
    D->Append();
    auto v = Valores.begin();
    for (const char* c : Campos)
      Set(D, c, *v++);
    D->Post();
  }
  static void Set(TDataSet* D, const char* Campo, const QVariant& Valor)
  {
    D->FieldByName(QString::fromLatin1(Campo))->SetValue(Valor);
  }
  // The module's apply inside a transaction of the caller: "" or the message it raised.
  QString Aplica()
  {
    TDatabase* db = DefaultConnection();
    db->StartTransaction();
    try {
      M->AplicaAtualizacoes();
    } catch (const Exception& e) {
      db->Rollback();
      return e.Message();
    }
    db->Commit();
    return QString();
  }
  int Conta(const QString& Tabela, const QString& Onde)
  {
    return ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Tabela, Onde), {}, 0).toInt();
  }
  // The rows of each table for an entry, in the order of Tabelas.
  QList<int> Linhas(int IdLan)
  {
    QList<int> out;
    const QString id = QString::number(IdLan);
    for (const char* t : {"FLAN", "FLANCOMPL", "ZLANCONT", "FLANRAT", "FLANRATCCU", "FLANRATDEP", "FRELLAN", "FTRBLAN"})
      out << Conta(QString::fromLatin1(t), QStringLiteral("CODCOLIGADA = 1 AND IDLAN = ") + id);
    return out;
  }
  std::unique_ptr<ModuloLan> M;
  QString FBanco;
};

}  // namespace

TEST_P(LanBaseDb, TwoPassApply)
{
  ColunaComplemento(QStringLiteral("PADRAO"));
  Cria();
  const int id = Novo();
  M->qLan->Post();
  // the complement took its default and waits for the entry
  ASSERT_EQ(M->qLanCompl->RecordCount(), 1);
  Detalhar(id, 51);
  ASSERT_EQ(Aplica(), QString());
  EXPECT_EQ(Linhas(id), (QList<int>{1, 1, 2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT OBSERVACAO FROM FLANCOMPL WHERE IDLAN = :1"), {id}, {}).toString(),
            "PADRAO");
  for (TDataSet* d : Detalhes())
    EXPECT_FALSE(d->UpdatesPending()) << d->Name().toStdString();
  // the payable is its supplier's last movement
  EXPECT_DOUBLE_EQ(
      ExecSQLValorDB(Db, QStringLiteral("SELECT VALORULTIMOLAN FROM FCFO WHERE CODCFO = 'F1'"), {}, {}).toDouble(),
      -100);
  EXPECT_EQ(
      ExecSQLValorDB(Db, QStringLiteral("SELECT ULTIMODOCUMENTO FROM FCFO WHERE CODCFO = 'F1'"), {}, {}).toString(),
      "12345678");

  // entry 900: its tax line and relation go, a tax line with the same key and a new relation come
  M->MontaSQLLancamento(true);
  M->AbreLancamento(1, 900);
  M->qRelLan->SetSQLText(QStringLiteral("SELECT * FROM FRELLAN WHERE CODCOLIGADA = 1 AND IDLAN = 900"));
  M->qRelLan->Close();
  M->qRelLan->Open();
  ASSERT_EQ(M->qTrbLan->RecordCount(), 1);
  ASSERT_EQ(M->qRelLan->RecordCount(), 1);
  M->qTrbLan->Delete();
  M->qRelLan->Delete();
  Linha(M->qTrbLan, {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "VALOR", "CODRETENCAO"},
        {1, 50, 900, "PIS", 2, "8109"});
  Linha(M->qRelLan, {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, 900, id, 22});
  ASSERT_EQ(Aplica(), QString());
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT CODTRB FROM FTRBLAN WHERE IDTRBLAN = 50"), {}, {}).toString(),
            "PIS");
  EXPECT_EQ(Conta(QStringLiteral("FRELLAN"), QStringLiteral("IDLAN = 900")), 1);
  EXPECT_EQ(Conta(QStringLiteral("FRELLAN"), QStringLiteral("IDLAN = 900 AND IDLANREL = %1 AND TIPOREL = 22").arg(id)),
            1);
}

// Entries typed one after another through one module: each new row has no relations (those of
// the entry read before are not carried over) and its own complement row with the default.
TEST_P(LanBaseDb, EachNewEntryHasItsOwnComplementAndNoRelations)
{
  ColunaComplemento(QStringLiteral("PADRAO"));
  Cria();
  M->MontaSQLLancamento(true);
  M->AbreLancamento(1, 900);
  ASSERT_EQ(M->Lancamento()->RelacaoOrigem, 2);
  QList<int> ids;
  for (int vez = 1; vez <= 2; ++vez) {
    const int id = Novo();
    ids << id;
    Set(M->qLan, "NUMERODOCUMENTO", QStringLiteral("N%1").arg(vez));
    EXPECT_EQ(M->Lancamento()->RelacaoOrigem, 0);
    EXPECT_EQ(M->Lancamento()->RelacaoDestino, 0);
    EXPECT_EQ(M->Lancamento()->RelacoesLidasDe, id);
    ASSERT_EQ(M->qLanCompl->RecordCount(), 1);
    EXPECT_EQ(M->qLanCompl->FieldByName(QStringLiteral("IDLAN"))->AsInteger(), id);
    EXPECT_EQ(M->qLanCompl->FieldByName(QStringLiteral("OBSERVACAO"))->AsString(), "PADRAO");
    M->qLan->Post();
    ASSERT_EQ(Aplica(), QString());
  }
  ASSERT_NE(ids[0], ids[1]);
  for (int id : ids)
    EXPECT_EQ(
        ExecSQLValorDB(Db, QStringLiteral("SELECT OBSERVACAO FROM FLANCOMPL WHERE IDLAN = :1"), {id}, {}).toString(),
        "PADRAO")
        << id;
  // the entry read again finds its relation as before
  M->MontaSQLLancamento(true);
  M->AbreLancamento(1, 900);
  EXPECT_EQ(M->Lancamento()->RelacaoOrigem, 2);
}

// Each new entry opens its entry query and details again on the fields of the entry before:
// whatever that entry left read-only in them, the new entry's rows take every value given.
TEST_P(LanBaseDb, ANewEntrysDetailsKeepTheirFieldsAndTakeEveryValue)
{
  ColunaComplemento(QStringLiteral("PADRAO"));
  Cria();
  const int primeiro = Novo();
  Set(M->qLan, "NUMERODOCUMENTO", QStringLiteral("N1"));
  M->qLan->Post();
  Detalhar(primeiro, 81);
  ASSERT_EQ(Aplica(), QString());
  QList<TField*> antes;
  const QList<TDataSet*> conjuntos = QList<TDataSet*>{M->qLan} + Detalhes();
  for (TDataSet* d : conjuntos) {
    antes << d->FieldByName(QStringLiteral("IDLAN"));
    for (int i = 0; i < d->FieldCount(); ++i)
      d->Fields(i)->ReadOnly = true;
  }
  const int id = Novo();
  Set(M->qLan, "NUMERODOCUMENTO", QStringLiteral("N2"));
  M->qLan->Post();
  for (qsizetype i = 0; i < antes.size(); ++i)
    EXPECT_EQ(conjuntos.at(i)->FieldByName(QStringLiteral("IDLAN")), antes.at(i)) << i;
  Linha(M->qLanContDeb, {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR"}, {1, 73, id, 1, 4, 60});
  Linha(M->qLanRatCCu, {"CODCOLIGADA", "IDLAN", "CODCCUSTO", "VALOR"}, {1, id, "02", 60});
  Linha(M->qTrbLan, {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "VALOR", "CODRETENCAO"},
        {1, 83, id, "PIS", 2.5, "5952"});
  ASSERT_EQ(Aplica(), QString());
  EXPECT_EQ(Linhas(id), (QList<int>{1, 1, 1, 0, 1, 0, 0, 1}));
  const auto valor = [this](const char* Sql, int Id) { return ExecSQLValorDB(Db, QString::fromLatin1(Sql), {Id}, {}); };
  EXPECT_EQ(valor("SELECT OBSERVACAO FROM FLANCOMPL WHERE IDLAN = :1", id).toString(), "PADRAO");
  EXPECT_EQ(valor("SELECT VALOR FROM ZLANCONT WHERE IDLANCONT = 73 AND IDLAN = :1", id).toDouble(), 60);
  EXPECT_EQ(valor("SELECT CODCCUSTO FROM FLANRATCCU WHERE IDLAN = :1", id).toString(), "02");
  EXPECT_EQ(valor("SELECT CODTRB FROM FTRBLAN WHERE IDTRBLAN = 83 AND IDLAN = :1", id).toString(), "PIS");
  EXPECT_EQ(Linhas(primeiro), (QList<int>{1, 1, 2, 1, 1, 1, 1, 1}));
}

// Each new entry gives every detail as opened again, one found empty and unchanged as well:
// open and browsing on the new entry's key, its fields writable, and no row the caller left in
// it stays (held, pending, being appended or hidden by a filter).
TEST_P(LanBaseDb, ANewEntrysDetailsAreOpenedAgainWhateverTheCallerLeftInThem)
{
  struct Caso {
    const char* nome;
    std::function<void(TDataSet*)> deixa;
  };
  // a row of each detail that its checks let post
  const auto linha = [this](TDataSet* D) {
    const std::function<void()> linhas[] = {
        [&] {
          Linha(M->qLanCompl, {"CODCOLIGADA", "IDLAN"}, {1, 5});
        },
        [&] {
          Linha(M->qLanContDeb, {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR"},
                {1, 71, 5, 1, 4, 100});
        },
        [&] {
          Linha(M->qLanContCred, {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR"},
                {1, 72, 5, 2, 4, 100});
        },
        [&] {
          Linha(M->qLanRat, {"CODCOLIGADA", "IDLANCONT", "IDLAN", "CODCOLCONTAGER", "CODCONTAGER", "VALOR"},
                {1, 71, 5, 1, "G1", 100});
        },
        [&] {
          Linha(M->qLanRatCCu, {"CODCOLIGADA", "IDLAN", "CODCCUSTO", "VALOR"}, {1, 5, "01", 100});
        },
        [&] {
          Linha(M->qLanRatDep, {"CODCOLIGADA", "IDLAN", "CODFILIAL", "CODDEPARTAMENTO", "VALOR"}, {1, 5, 1, "D1", 100});
        },
        [&] {
          Linha(M->qTrbLan, {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "VALOR", "CODRETENCAO"},
                {1, 81, 5, "IRRF", 1.5, "0561"});
        },
    };
    linhas[Detalhes().indexOf(D)]();
  };
  const Caso casos[] = {
      {"nada", [](TDataSet*) {}},
      {"somente leitura",
       [](TDataSet* D) {
         for (TField* f : *D->Fields())
           f->ReadOnly = true;
       }},
      {"pendente", [&](TDataSet* D) { linha(D); }},
      {"incluindo", [](TDataSet* D) { D->Append(); }},
      {"guardada",
       [&](TDataSet* D) {
         linha(D);
         D->CommitUpdates();
       }},
      {"filtrada",
       [&](TDataSet* D) {
         linha(D);
         D->CommitUpdates();
         D->SetFilter(QStringLiteral("CODCOLIGADA = 2"));
         D->SetFiltered(true);
       }},
  };
  Cria();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Novo();
    M->qLan->Cancel();
    for (TDataSet* d : Detalhes()) {
      if (d->State() != dsBrowse)
        d->Cancel();
      d->SetFiltered(false);
      d->CancelUpdates();
      c.deixa(d);
    }
    const int id = Novo();
    for (TDataSet* d : Detalhes()) {
      SCOPED_TRACE(d->Name().toStdString());
      EXPECT_TRUE(d->Active());
      EXPECT_EQ(d->State(), dsBrowse);
      EXPECT_FALSE(d->UpdatesPending());
      EXPECT_TRUE(d->Bof() && d->Eof());
      for (TField* f : *d->Fields())
        EXPECT_TRUE(f->FieldKind != fkData || !f->ReadOnly) << f->FieldName.toStdString();
      EXPECT_EQ(static_cast<TQXSQuery*>(d)->Params()->FindParam(QStringLiteral("IDLAN"))->Value().toInt(), id);
      d->SetFiltered(false);
      EXPECT_EQ(d->RecordCount(), 0);
    }
    M->qLan->Cancel();
  }
}

// What a new entry reads from other tables (the complement's default, an accounting line's
// account texts) is read again for the next entry: a change stored between two entries is seen.
TEST_P(LanBaseDb, TheNextEntryReadsTheDefaultsAndAccountTextsStoredSince)
{
  ColunaComplemento(QStringLiteral("PADRAO"));
  Insere(QStringLiteral("CCONTA"), {"CODCOLIGADA", "CODCONTA", "REDUZIDO", "DESCRICAO"},
         {1, QStringLiteral("1.1"), QStringLiteral("11"), QStringLiteral("Caixa")});
  Cria();
  const auto entrada = [this](const char* Documento, int IdLanCont) {
    const int id = Novo();
    Set(M->qLan, "NUMERODOCUMENTO", QString::fromLatin1(Documento));
    M->qLan->Post();
    Linha(M->qLanContDeb, {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR", "CODCOLCONTA", "CODCONTA"},
          {1, IdLanCont, id, 1, 4, 100, 1, "1.1"});
    const QStringList lido{M->qLanCompl->FieldByName(QStringLiteral("OBSERVACAO"))->AsString(),
                           M->qLanContDeb->FieldByName(QStringLiteral("REDUZIDO"))->AsString(),
                           M->qLanContDeb->FieldByName(QStringLiteral("DESCRICAO"))->AsString()};
    EXPECT_EQ(Aplica(), QString());
    return lido;
  };
  EXPECT_EQ(entrada("N1", 91), (QStringList{"PADRAO", "11", "Caixa"}));
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE GDEFCOMPL SET VALORDEFAULT = 'OUTRO'"), {});
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE CCONTA SET REDUZIDO = '12', DESCRICAO = 'Caixa geral'"), {});
  EXPECT_EQ(entrada("N2", 92), (QStringList{"OUTRO", "12", "Caixa geral"}));
  EXPECT_EQ(
      ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM FLANCOMPL WHERE OBSERVACAO = 'OUTRO'"), {}, 0).toInt(),
      1);
}

TEST_P(LanBaseDb, FailureInTheSecondPassWritesNothingAndKeepsTheCaches)
{
  Cria();
  const int id = Novo();
  M->qLan->Post();
  Detalhar(id, 50);  // the key of entry 900's tax line
  const QString erro = Aplica();
  EXPECT_FALSE(erro.isEmpty());
  EXPECT_FALSE(erro.startsWith(QStringLiteral("Erro ao atualizar lançamento"))) << erro.toStdString();
  EXPECT_EQ(Linhas(id), (QList<int>{0, 0, 0, 0, 0, 0, 0, 0}));
  for (TDataSet* d : QList<TDataSet*>{M->qLan, M->qLanContDeb, M->qLanContCred, M->qLanRat, M->qLanRatCCu,
                                      M->qLanRatDep, M->qRelLan, M->qTrbLan})
    EXPECT_TRUE(d->UpdatesPending()) << d->Name().toStdString();

  M->qTrbLan->Edit();
  Set(M->qTrbLan, "IDTRBLAN", 51);
  M->qTrbLan->Post();
  ASSERT_EQ(Aplica(), QString());
  EXPECT_EQ(Linhas(id), (QList<int>{1, 0, 2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Conta(QStringLiteral("FTRBLAN"), QStringLiteral("IDTRBLAN = 50 AND IDLAN = 900")), 1);
}

// A caller that carries on its transaction after a failed apply finds it as it was before
// the apply: its own earlier write there, no row of the apply; the corrected apply then
// goes through in the same transaction and writes each row once.
TEST_P(LanBaseDb, FailedApplyLeavesTheCallersTransactionAsItWas)
{
  Cria();
  const int id = Novo();
  M->qLan->Post();
  Detalhar(id, 50);  // the key of entry 900's tax line
  TDatabase* db = DefaultConnection();
  const auto linhasNaTransacao = [&] {
    QList<int> out;
    for (const char* t : {"FLAN", "ZLANCONT", "FLANRATCCU", "FRELLAN"})
      out << ExecSQLValorDB(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 1 AND IDLAN = :1").arg(t),
                            {id}, 0)
                 .toInt();
    return out;
  };
  db->StartTransaction();
  try {
    ExecSQLCommandDB(db, QStringLiteral("UPDATE FLAN SET HISTORICO = 'antes' WHERE CODCOLIGADA = 1 AND IDLAN = 901"),
                     {});
    EXPECT_THROW(M->AplicaAtualizacoes(), Exception);
    ASSERT_TRUE(db->InTransaction());
    EXPECT_EQ(linhasNaTransacao(), (QList<int>{0, 0, 0, 0}));
    EXPECT_EQ(ExecSQLValorDB(db, QStringLiteral("SELECT HISTORICO FROM FLAN WHERE IDLAN = 901"), {}, {}).toString(),
              "antes");
    EXPECT_TRUE(M->qTrbLan->UpdatesPending());
    M->qTrbLan->Edit();
    Set(M->qTrbLan, "IDTRBLAN", 51);
    M->qTrbLan->Post();
    M->AplicaAtualizacoes();
    db->Commit();
  } catch (...) {
    db->Rollback();
    throw;
  }
  EXPECT_EQ(Linhas(id), (QList<int>{1, 0, 2, 1, 1, 1, 1, 1}));
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT HISTORICO FROM FLAN WHERE IDLAN = 901"), {}, {}).toString(),
            "antes");
  // the rows of a later write get their own savepoints again
  EXPECT_TRUE(RecordSavepoints(db));
}

TEST_P(LanBaseDb, WriteErrorsOfTheEntry)
{
  struct Caso {
    const char* nome;
    std::function<void(TDataSet*)> altera;
    QString inicio;
  };
  const Caso casos[] = {
      {"key violation", [](TDataSet* Q) { Set(Q, "IDLAN", 900); },
       QStringLiteral("Já existe um lançamento com o número \"12345678\", do tipo \"NF\", para o cli/for \"F1\", na "
                      "filial \"1\", \"A Pagar\".")},
      {"unknown currency", [](TDataSet* Q) { Set(Q, "CODMOEVALORORIGINAL", "XX"); },
       QStringLiteral("Moeda não cadastrada. - ")},
  };
  Cria();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Novo();
    c.altera(M->qLan);
    M->qLan->Post();
    const QString erro = Aplica();
    EXPECT_TRUE(erro.startsWith(c.inicio)) << erro.toStdString();
    M->CancelaAtualizacoes();
    M->qLan->Close();
  }
  EXPECT_EQ(Conta(QStringLiteral("FLAN"), QStringLiteral("1 = 1")), 3);
}

TEST_P(LanBaseDb, ComplementWrittenOnlyWithADefault)
{
  ColunaComplemento(QString());
  Cria();
  const int id = Novo();
  M->qLan->Post();
  EXPECT_EQ(M->qLanCompl->RecordCount(), 0);
  ASSERT_EQ(Aplica(), QString());
  EXPECT_EQ(Linhas(id), (QList<int>{1, 0, 0, 0, 0, 0, 0, 0}));
}

// A detail left without rows by one new entry is not read again for the next, yet the next one
// sees what changed since: a complement default given (its row written), a column added, the
// detail's text changed.
TEST_P(LanBaseDb, AnEmptyDetailOfTheNextEntrySeesWhatChangedSince)
{
  const auto observacao = [this](int Id) {
    return ExecSQLValorDB(Db, QStringLiteral("SELECT OBSERVACAO FROM FLANCOMPL WHERE IDLAN = :1"), {Id}, {});
  };
  ColunaComplemento(QString());
  Cria();
  for (const char* padrao : {"", "PADRAO"}) {
    SCOPED_TRACE(padrao);
    if (*padrao)
      Insere(QStringLiteral("GDEFCOMPL"), {"CODCOLIGADA", "APLICACAO", "TABDADOS", "NOMECOLUNA", "VALORDEFAULT"},
             {1, QStringLiteral("F"), QStringLiteral("FLANCOMPL"), QStringLiteral("OBSERVACAO"),
              QString::fromLatin1(padrao)});
    const int id = Novo();
    ASSERT_EQ(M->qLanCompl->RecordCount(), *padrao ? 1 : 0);
    M->qLan->Post();
    ASSERT_EQ(Aplica(), QString());
    EXPECT_EQ(Linhas(id), (QList<int>{1, *padrao ? 1 : 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(observacao(id).toString(), QString::fromLatin1(padrao));
  }
  // a column added between two entries: the empty complement takes it with its default
  Db->Execute(QStringLiteral("DELETE FROM GDEFCOMPL"), {});
  Novo();
  M->qLan->Cancel();
  ASSERT_EQ(M->qLanCompl->RecordCount(), 0);
  Db->Execute(QStringLiteral("ALTER TABLE FLANCOMPL ADD SEGUNDA VARCHAR(20)"), {});
  Insere(QStringLiteral("GDEFCOMPL"), {"CODCOLIGADA", "APLICACAO", "TABDADOS", "NOMECOLUNA", "VALORDEFAULT"},
         {1, QStringLiteral("F"), QStringLiteral("FLANCOMPL"), QStringLiteral("SEGUNDA"), QStringLiteral("NOVA")});
  Novo();
  ASSERT_NE(M->qLanCompl->FindField(QStringLiteral("SEGUNDA")), nullptr);
  ASSERT_EQ(M->qLanCompl->RecordCount(), 1);
  EXPECT_EQ(M->qLanCompl->FieldByName(QStringLiteral("SEGUNDA"))->AsString(), "NOVA");
  M->qLan->Cancel();
  // an empty detail given another text while open is opened on it for the next entry
  ASSERT_EQ(M->qTrbLan->RecordCount(), 0);
  M->qTrbLan->SetSQLText(
      QStringLiteral("SELECT FTRBLAN.*, 7 AS MARCA FROM FTRBLAN WHERE CODCOLIGADA=:CODCOLIGADA AND IDLAN=:IDLAN"));
  const int id = Novo();
  ASSERT_NE(M->qTrbLan->FindField(QStringLiteral("MARCA")), nullptr);
  EXPECT_EQ(M->qTrbLan->Params()->FindParam(QStringLiteral("IDLAN"))->Value().toInt(), id);
  M->qLan->Cancel();
}

TEST_P(LanBaseDb, DeleteTakesTheMovementLinkWithTheApplyAndCancelKeepsEverything)
{
  Insere(QStringLiteral("FLANCOMPL"), {"CODCOLIGADA", "IDLAN"}, {1, 902});
  Insere(QStringLiteral("TMOVLAN"), {"CODCOLIGADA", "IDMOV", "IDLAN"}, {1, 7, 902});
  Cria();
  M->MontaSQLLancamento(true);
  M->AbreLancamento(1, 902);
  for (TDataSet* d : Detalhes())
    d->Open();
  // a new tax line and the deletion are thrown away together
  Linha(M->qTrbLan, {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "VALOR", "CODRETENCAO"},
        {1, 52, 902, "ISS", 1, "1708"});
  M->qLan->Delete();
  EXPECT_EQ(Conta(QStringLiteral("TMOVLAN"), QStringLiteral("IDLAN = 902")), 1);
  M->CancelaAtualizacoes();
  EXPECT_FALSE(M->qTrbLan->UpdatesPending());
  EXPECT_FALSE(M->qLan->UpdatesPending());
  ASSERT_EQ(M->qLan->RecordCount(), 1);
  ASSERT_EQ(Aplica(), QString());
  EXPECT_EQ(Linhas(902), (QList<int>{1, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Conta(QStringLiteral("TMOVLAN"), QStringLiteral("IDLAN = 902")), 1);

  M->qLan->Delete();
  ASSERT_EQ(Aplica(), QString());
  EXPECT_EQ(Linhas(902), (QList<int>{0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Conta(QStringLiteral("TMOVLAN"), QStringLiteral("IDLAN = 902")), 0);
}

TEST_P(LanBaseDb, BatchReleaseReopensIdleDatasetsEveryBatch)
{
  struct Caso {
    int tamanho;
    int chamadas;
    bool pendente;
    bool relido;
  };
  const Caso casos[] = {{0, 3, false, false}, {2, 1, false, false}, {2, 2, false, true}, {2, 2, true, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.tamanho << " " << c.chamadas << " " << c.pendente);
    Cria();
    M->MontaSQLLancamento(true);
    Exec(QStringLiteral("UPDATE FLAN SET HISTORICO = 'antes', BAIXAAUTORIZADA = 1 WHERE IDLAN = 902"));
    M->SetTamanhoLote(c.tamanho);
    M->AbreLancamento(1, 902);
    if (c.pendente) {
      M->qLan->Edit();
      Set(M->qLan, "VALORORIGINAL", 100);
      Set(M->qLan, "CODCXA", "CX1");
      Set(M->qLan, "DATAVENCIMENTO", QDateTime(PEDadosApp()->GetDataBase().addDays(10), QTime(0, 0)));
      M->qLan->Post();
    }
    Exec(QStringLiteral("UPDATE FLAN SET HISTORICO = 'depois' WHERE IDLAN = 902"));
    for (int i = 0; i < c.chamadas; ++i)
      M->LiberaMemoriaLote();
    EXPECT_EQ(M->qLan->FieldByName(QStringLiteral("HISTORICO"))->AsString(), c.relido ? "depois" : "antes");
    EXPECT_EQ(M->qLan->FieldByName(QStringLiteral("IDLAN"))->AsInteger(), 902);
    M->CancelaAtualizacoes();
  }
  int lote = 7;
  TfPEmLanBase::ValidaLoteLancamentos(lote);
  EXPECT_EQ(lote, 7);
  lote = -1;
  TfPEmLanBase::ValidaLoteLancamentos(lote);
  EXPECT_EQ(lote, 0);
  Param()->NumLoteEstorno = 12;
  lote = -1;
  TfPEmLanBase::ValidaLoteLancamentos(lote);
  EXPECT_EQ(lote, 12);
}

TEST_P(LanBaseDb, PlugInBeforePostRunsFirstAndMayStopThePost)
{
  struct Comando {
    explicit Comando(const TNotifyEvent& Acao)
    {
      QXSPlugin()->Commands()->LoadingOwner = this;
      QXSPlugin()->Commands()->Add(QStringLiteral("Lan"), QStringLiteral("TOnBeforePostLancamento"), 0, 0, Acao);
      QXSPlugin()->Commands()->LoadingOwner = nullptr;
    }
    ~Comando() { QXSPlugin()->Commands()->RemoveOwner(this); }
  };
  Cria();
  for (const bool recusa : {true, false}) {
    SCOPED_TRACE(recusa);
    QVariant usuario = QStringLiteral("-");
    Comando comando([&](QObject* P) {
      auto* d = qobject_cast<TDataSet*>(P);
      ASSERT_EQ(d, M->qLan);
      // before the entry object's preparation stamps the user
      usuario = d->FieldByName(QStringLiteral("USUARIO"))->Value();
      if (recusa)
        throw Exception(QStringLiteral("Recusado pelo plug-in."));
    });
    Novo();
    QString erro;
    try {
      M->qLan->Post();
    } catch (const Exception& e) {
      erro = e.Message();
    }
    EXPECT_TRUE(usuario.isNull());
    EXPECT_EQ(erro, recusa ? QStringLiteral("Recusado pelo plug-in.") : QString());
    EXPECT_EQ(M->qLan->State(), recusa ? dsInsert : dsBrowse);
    M->CancelaAtualizacoes();
    M->qLan->Close();
  }
}

// The post of a new entry reads its document type, party, cash account and payment default
// together: each check sees the stored rows, and a change made between two entries is seen.
TEST_P(LanBaseDb, NewEntryPostChecksTheReferenceRowsReadTogether)
{
  struct TCaso {
    const char* Nome;
    const char* Mudanca;
    const char* Campo;
    QVariant Valor;
    QString Erro;
    QVariant IdPgto;
  };
  const QString inativa =
      QStringLiteral("Lançamento não pode ser incluído/alterado.\rA Conta Caixa selecionada está inativa.");
  const QList<TCaso> casos{
      {"payment default", "INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, IDPGTO) VALUES (1, 1, 'F1', 7)",
       nullptr, QVariant(), QString(), 7},
      {"no payment default", nullptr, nullptr, QVariant(), QString(), QVariant()},
      {"inactive cash account", "UPDATE FCXA SET ATIVA = 0", nullptr, QVariant(), inativa, QVariant()},
      {"unknown cash account", nullptr, "CODCXA", QStringLiteral("CX9"), inativa, QVariant()},
      {"unknown document type", nullptr, "CODTDO", QStringLiteral("ZZ"),
       QStringLiteral("Tipo de documento \"ZZ\" não encontrado."), QVariant()},
      {"receivable document type", "UPDATE FTDO SET PAGREC = 1", nullptr, QVariant(),
       QStringLiteral("Natureza(Pag/Rec) do lançamento incompatível com o tipo de documento"), QVariant()},
      {"customer as supplier", "UPDATE FCFO SET PAGREC = 1 WHERE CODCFO = 'F1'", nullptr, QVariant(),
       QStringLiteral("Para lançamento a pagar, deve ser selecionado um fornecedor."), QVariant()},
  };
  Cria();
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // an entry of the stored rows as they were first, then one after the change
    Novo();
    M->qLan->Post();
    M->CancelaAtualizacoes();
    if (c.Mudanca)
      Db->Execute(QString::fromLatin1(c.Mudanca), {});
    Novo();
    if (c.Campo)
      Set(M->qLan, c.Campo, c.Valor);
    QString erro;
    try {
      M->qLan->Post();
    } catch (const Exception& e) {
      erro = e.Message();
    }
    EXPECT_EQ(erro, c.Erro);
    EXPECT_FALSE(TLeiturasOperacao::Ativa());
    if (c.Erro.isEmpty()) {
      const TField* idPgto = M->qLan->FieldByName(QStringLiteral("IDPGTO"));
      EXPECT_EQ(idPgto->IsNull(), c.IdPgto.isNull());
      EXPECT_EQ(idPgto->AsInteger(), c.IdPgto.toInt());
    } else
      M->qLan->Cancel();
    M->CancelaAtualizacoes();
    // the stored rows as the fixture made them
    Db->Execute(QStringLiteral("DELETE FROM FCFODEF"), {});
    Db->Execute(QStringLiteral("UPDATE FCXA SET ATIVA = 1"), {});
    Db->Execute(QStringLiteral("UPDATE FTDO SET PAGREC = 3"), {});
    Db->Execute(QStringLiteral("UPDATE FCFO SET PAGREC = 2 WHERE CODCFO = 'F1'"), {});
  }
}

// A tax line typed after the entry's post checks the party as that post read it, and a party
// changed before the next entry is read again for it.
TEST_P(LanBaseDb, TaxLinesCheckThePartyAsTheEntrysPostReadIt)
{
  const struct {
    const char* Nome;
    const char* Mudanca;
    QString Erro;
  } casos[] = {
      {"company", nullptr, QString()},
      {"simplified-tax option", "UPDATE FCFO SET OPTANTEPELOSIMPLES = 1 WHERE CODCFO = 'F1'",
       QStringLiteral("Não é possível cadastrar tributos para cliente/fornecedor optante pelo \"Simples\"")},
      {"natural person", "UPDATE FCFO SET PESSOAFISOUJUR = 'F' WHERE CODCFO = 'F1'",
       QStringLiteral("Não é possível cadastrar tributos para pessoa física")},
  };
  Cria();
  const auto linhaTributo = [this] {
    try {
      M->qTrbLan->Append();
    } catch (const Exception& e) {
      return e.Message();
    }
    M->qTrbLan->Cancel();
    return QString();
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nome);
    Novo();
    M->qLan->Post();
    EXPECT_EQ(linhaTributo(), QString());
    M->CancelaAtualizacoes();
    if (c.Mudanca)
      Db->Execute(QString::fromLatin1(c.Mudanca), {});
    Novo();
    M->qLan->Post();
    EXPECT_EQ(linhaTributo(), c.Erro);
    // typed again for the same entry, the party is checked again as read
    EXPECT_EQ(linhaTributo(), c.Erro);
    M->CancelaAtualizacoes();
    Db->Execute(QStringLiteral("UPDATE FCFO SET OPTANTEPELOSIMPLES = 0, PESSOAFISOUJUR = 'J' WHERE CODCFO = 'F1'"), {});
  }
}

QX_INSTANTIATE_DB_TEST(LanBaseDb);
