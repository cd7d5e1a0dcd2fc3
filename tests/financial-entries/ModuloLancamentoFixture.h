/*
 * Builds a small, known company around the entry module so that tests can create, reopen and apply
 * financial entries. SetUp fills the registers but does not create the module: that happens in
 * Cria, or on the first Novo or Abre. Novo leaves an unposted entry for the test to complete,
 * Linha adds detail rows, and Aplica sends the changes to the database in one transaction whose
 * outcome comes back as text. The default database name and system code are globals, saved on
 * entry and restored at the end.
 */
#pragma once
// The entry module over company 1 with supplier F1, customer C1 (a natural person), document
// types NF, VEN (vendor kind 6) and DEV (return), cash account CX1, branch 1 with department
// D1, cost centres 01 and 02, ledger accounts 1.1 (split required) and 2.1, managerial
// accounts G1 and G2.
#include "PEDadosApp.h"
#include "PEmLanBase.h"
#include "PEuLancamento.h"
#include "../products-parties/NovoCampoCompl.h"
#include "PLmCampoCompl.h"
#include "QXSMidas.h"
#include "QXSApplication.h"
#include "TabelasFinanceirasFixture.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "UiScript.h"
#include <functional>
#include <memory>

class ModuloLancamento : public TfPEmLanBase {
public:
  // Called from this constructor, when the base part is complete, so virtual calls made from here
  // reach the two overrides below.
  ModuloLancamento() { Inicializa(); }
  void GetTextoExtra1(QString& Texto) override
  {
    // The left join keeps entries that have no customer or supplier. It matches on CODCOLCFO, the
    // party's own company, which can differ from the company of the entry.
    Texto = QStringLiteral(
        "SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL FROM FLAN LEFT JOIN "
        "FCFO ON FCFO.CODCOLIGADA = FLAN.CODCOLCFO AND FCFO.CODCFO = FLAN.CODCFO");
  }
  // A condition that is true for each row, giving a WHERE clause to which more can be added with
  // AND.
  void GetTextoExtra2(QString& Texto) override { Texto = QStringLiteral("WHERE 1=1"); }
};

class ModuloLancamentoDb : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    // Both globals are kept before being replaced, so that TearDown can put them back for later
    // tests.
    FBanco = DefaultDatabaseName;
    FSistema = CodSistema;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    CodSistema = QStringLiteral("F");
    // PAGREC is 2 for the supplier and 1 for the customer, so each party stands on one side only;
    // CliFor would otherwise store 3.
    CliFor(1, QStringLiteral("F1"), {"PAGREC", "PESSOAFISOUJUR"}, {2, QStringLiteral("J")});
    CliFor(1, QStringLiteral("C1"), {"PAGREC", "PESSOAFISOUJUR"}, {1, QStringLiteral("F")});
    const QStringList tdo{"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"};
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("NF"), 3, 0});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("VEN"), 3, 6});
    Insere(QStringLiteral("FTDO"), tdo, {1, QStringLiteral("DEV"), 3, 1});
    Insere(QStringLiteral("FCXA"), {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA"},
           {1, QStringLiteral("CX1"), QStringLiteral("Caixa"), 1});
    // The session may already have branch 1, so it is inserted only when missing. The departments
    // below refer to it.
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1"), {}))
      Insere(QStringLiteral("GFILIAL"), {"CODCOLIGADA", "CODFILIAL", "NOME"}, {1, 1, QStringLiteral("Matriz")});
    Insere(QStringLiteral("GDEPTO"), {"CODCOLIGADA", "CODFILIAL", "CODDEPARTAMENTO", "NOME"},
           {1, 1, QStringLiteral("D1"), QStringLiteral("Vendas")});
    Insere(QStringLiteral("GDEPTO"), {"CODCOLIGADA", "CODFILIAL", "CODDEPARTAMENTO", "NOME"},
           {1, 1, QStringLiteral("D2"), QStringLiteral("Compras")});
    // The short code is the account with an R in front, so G1 gets RG1 and differs from its full
    // code.
    for (const char* g : {"G1", "G2"})
      Insere(QStringLiteral("CGERENCIA"), {"CODCOLIGADA", "CODCONTA", "REDUZIDO"},
             {1, QString::fromLatin1(g), QStringLiteral("R") + QString::fromLatin1(g)});
    // Each cost centre points to its own managerial account, 01 to G1 and 02 to G2, so a test can
    // tell from the account which centre was used.
    Insere(QStringLiteral("GCCUSTO"),
           {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO", "CODCOLCONTAGER", "CODCONTAGER"},
           {1, QStringLiteral("01"), QStringLiteral("Lavra"), QStringLiteral("01"), 1, QStringLiteral("G1")});
    Insere(QStringLiteral("GCCUSTO"),
           {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO", "CODCOLCONTAGER", "CODCONTAGER"},
           {1, QStringLiteral("02"), QStringLiteral("Serraria"), QStringLiteral("02"), 1, QStringLiteral("G2")});
    // RATEIO is the difference that matters between the two accounts: 1 on 1.1, which requires a
    // split, and 0 on 2.1.
    Insere(QStringLiteral("CCONTA"), {"CODCOLIGADA", "CODCONTA", "DESCRICAO", "REDUZIDO", "RATEIO"},
           {1, QStringLiteral("1.1"), QStringLiteral("Fornecedores"), QStringLiteral("11"), QStringLiteral("1")});
    Insere(QStringLiteral("CCONTA"), {"CODCOLIGADA", "CODCONTA", "DESCRICAO", "REDUZIDO", "RATEIO"},
           {1, QStringLiteral("2.1"), QStringLiteral("Despesas"), QStringLiteral("21"), QStringLiteral("0")});
  }
  void TearDown() override
  {
    // The module is destroyed first, while the database name and system code it worked with are
    // still in force and the session is open.
    M.reset();
    DefaultDatabaseName = FBanco;
    CodSistema = FSistema;
    TabelasFinanceiras::TearDown();
  }

public:
  using TabelasFinanceiras::Param;
  // A separate step, so a test can change parameters before the module is constructed. Calling it
  // again replaces the module, and dataset pointers taken from the old one become invalid.
  void Cria() { M = std::make_unique<ModuloLancamento>(); }
  // A complement column of the entries (text of 20), made as the company makes it.
  static void CampoComplementar(const QString& Nome)
  {
    NovoCampoCompl(QStringLiteral("F"), QStringLiteral("FLANCOMPL"),
                   {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLAN")}, Nome, Nome, int(tcAlfanumerico));
  }
  // Requires an existing module. qRelLan is not in the list, so Novo opens it separately.
  QList<TDataSet*> Detalhes()
  {
    return {M->qLanCompl, M->qLanContDeb, M->qLanContCred, M->qLanRat, M->qLanRatCCu, M->qLanRatDep, M->qTrbLan};
  }
  // An empty entry set with its details open, then a new payable of F1 of Valor.
  int Novo(double Valor = 100)
  {
    // A module the test has already made is kept, along with whatever was set on it.
    if (!M)
      Cria();
    M->MontaSQLLancamento(false);
    M->qLan->Open();
    for (TDataSet* d : Detalhes())
      d->Open();
    M->qRelLan->Open();
    TDataSet* q = M->qLan;
    // The row stays in insert mode: nothing here posts it, so the test can still change fields or
    // add details before posting.
    q->Append();
    // 2 means payable, matching the PAGREC that SetUp gave supplier F1.
    Set(q, "PAGREC", 2);
    Set(q, "CODFILIAL", 1);
    Set(q, "CODCFO", "F1");
    Set(q, "CODTDO", "NF");
    Set(q, "NUMERODOCUMENTO", "12345678");
    Set(q, "VALORORIGINAL", Valor);
    Set(q, "CODCXA", "CX1");
    // Ten days after the application's base date, at midnight. InterfaceLancamentoDb::Vencimento
    // computes the same date, so the two must change together.
    Set(q, "DATAVENCIMENTO", QDateTime(PEDadosApp()->GetDataBase().addDays(10), QTime(0, 0)));
    // No line above sets IDLAN; the number comes from the module when the row is appended and
    // filled.
    return q->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
  }
  // Entry IdLan of the database opened in the module, its details open.
  void Abre(int IdLan)
  {
    if (!M)
      Cria();
    for (TDataSet* d : Detalhes())
      d->Open();
    M->MontaSQLLancamento(true);
    M->AbreLancamento(1, IdLan);
  }
  // Names and values pair up by position, and the row is posted at once. Valores needs at least as
  // many items as Campos, because its iterator advances without a check.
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
  static QVariant Get(TDataSet* D, const char* Campo) { return D->FieldByName(QString::fromLatin1(Campo))->Value(); }
  // The message of the call, "" when it raised nothing.
  static QString Erro(const std::function<void()>& F)
  {
    // Only Exception is turned into text; anything of another type passes through to the test.
    try {
      F();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
  // The module's apply inside a transaction of the caller: "" or the message it raised.
  QString Aplica()
  {
    TDatabase* db = DefaultConnection();
    // The transaction is opened here, so whatever the apply wrote before failing is undone by the
    // rollback.
    db->StartTransaction();
    try {
      M->AplicaAtualizacoes();
    } catch (const Exception& e) {
      db->Rollback();
      return e.Message();
    }
    // Outside the try block, so an error raised by the commit itself reaches the test and is not
    // returned as a message.
    db->Commit();
    return QString();
  }
  int Conta(const QString& Tabela, const QString& Onde)
  {
    // Both names go into the SQL text in a single pass, so a percent sign in Onde, as in a LIKE
    // pattern, is not taken for a placeholder.
    return ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(Tabela, Onde), {}, 0).toInt();
  }
  // Empty until Cria, Novo or Abre runs; Aplica and Detalhes use it without checking.
  std::unique_ptr<ModuloLancamento> M;
  QString FBanco, FSistema;
};
