#include "PEmLan.h"
#include "PEmLanBase.h"
#include "PEuInsLan.h"
#include "PEuLanCancel.h"
#include "db/TClientDataSet.h"
#include "PEDadosApp.h"
#include "PEmActions.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "UiScript.h"
#include "PLPluginMan.h"
#include "PlenorbQX.h"
#include "QXSPermission.h"
#include "TabelasFinanceirasFixture.h"
#include "TodosOsDireitos.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "RastroSqlite.h"
#include "PEuParam.h"
#include <QtCore/QScopeGuard>
#include <QtCore/QMap>
#include <functional>

namespace {

class ModuloCancel : public TfPEmLanBase {
public:
  ModuloCancel() { Inicializa(); }
  void GetTextoExtra1(QString& Texto) override
  {
    Texto = QStringLiteral(
        "SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL FROM FLAN LEFT JOIN "
        "FCFO ON FCFO.CODCOLIGADA = FLAN.CODCOLCFO AND FCFO.CODCFO = FLAN.CODCFO");
  }
  void GetTextoExtra2(QString& Texto) override { Texto = QStringLiteral("WHERE 1=1"); }
};

// The system code and the permission service, put back after the test.
struct SessaoGuard {
  QString Sistema = PlenorbQX()->CodSistema;
  std::shared_ptr<IPermission> Permissao = PlenorbQX()->Permission;
  ~SessaoGuard()
  {
    PlenorbQX()->CodSistema = Sistema;
    PlenorbQX()->Permission = Permissao;
  }
};

// Company 1 with supplier F1, document type NF, cash account CX1; entries are open payables
// of 100 unless the test says otherwise. The session runs the financial system ("F").
class CancelDb : public TabelasFinanceiras {
protected:
  void SetUp() override
  {
    TabelasFinanceiras::SetUp();
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    PlenorbQX()->CodSistema = QStringLiteral("F");
    CliFor(1, QStringLiteral("F1"), {"PAGREC"}, {3});
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("NF"), 3, 0});
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"}, {1, QStringLiteral("LT"), 3, 7});
    Insere(QStringLiteral("FCXA"), {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA"},
           {1, QStringLiteral("CX1"), QStringLiteral("Caixa"), 1});
  }
  void TearDown() override
  {
    M.reset();
    DefaultDatabaseName = FBanco;
    TabelasFinanceiras::TearDown();
  }

public:
  using ServicosFinanceiros::Param;
  using TabelasFinanceiras::Insere;
  void Lan(int Id, QMap<QString, QVariant> Valores = {})
  {
    const QDateTime dia(QDate(2026, 3, 10), QTime(0, 0));
    const QMap<QString, QVariant> base{{"PAGREC", 2},
                                       {"STATUSLAN", 0},
                                       {"NFOUDUP", 0},
                                       {"CODCOLCFO", 1},
                                       {"CODCFO", QStringLiteral("F1")},
                                       {"CODMOEVALORORIGINAL", QStringLiteral("R$")},
                                       {"TIPOCONTABILLAN", 0},
                                       {"NUMERODOCUMENTO", QStringLiteral("D%1").arg(Id)},
                                       {"CODTDO", QStringLiteral("NF")},
                                       {"CODFILIAL", 1},
                                       {"CODCXA", QStringLiteral("CX1")},
                                       {"VALORORIGINAL", 100},
                                       {"HISTORICO", QStringLiteral("Compra")},
                                       {"DATAEMISSAO", dia},
                                       {"DATAVENCIMENTO", dia.addDays(30)}};
    for (auto it = base.begin(); it != base.end(); ++it)
      if (!Valores.contains(it.key()))
        Valores.insert(it.key(), it.value());
    Lancamento(Id, Valores.keys(), Valores.values());
  }
  void Rel(int IdLan, int IdLanRel, int Tipo)
  {
    Insere(QStringLiteral("FRELLAN"), {"CODCOLIGADA", "IDLAN", "IDLANREL", "TIPOREL"}, {1, IdLan, IdLanRel, Tipo});
  }
  void Repasse(int IdLan, int IdRepasse, double Percentual)
  {
    Insere(QStringLiteral("FREPASSE"), {"CODCOLIGADA", "IDLAN", "IDLANREPASSE", "PERCENTUAL"},
           {1, IdLan, IdRepasse, Percentual});
  }
  // read on the module's connection, which sees its own open transaction
  QVariant V(const QString& Sql) { return ExecSQLValor(Sql, {}, QVariant()); }
  int Status(int Id) { return V(QStringLiteral("SELECT STATUSLAN FROM FLAN WHERE IDLAN = %1").arg(Id)).toInt(); }
  int Conta(const char* Tabela, const QString& Onde)
  {
    return V(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(Tabela), Onde)).toInt();
  }
  // The module open on the entry with its details, as the entry forms have it.
  ModuloCancel* Modulo(int Id)
  {
    if (!M)
      M = std::make_unique<ModuloCancel>();
    M->MontaSQLLancamento(true);
    M->AbreLancamentoColigadaAtual(Id);
    for (TDataSet* d : {M->qLanContDeb, M->qLanContCred, M->qLanRat, M->qLanRatCCu, M->qLanRatDep, M->qTrbLan})
      if (!d->Active())
        d->Open();
    return M.get();
  }
  // Cancels Id through the module: "" or the message raised.
  QString Cancela(int Id, bool Gerado = false)
  {
    try {
      Modulo(Id)->CancelaLancamento(Id, false, Gerado, false, false, false, -1, QString(), false, false, QDate());
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
  std::unique_ptr<ModuloCancel> M;
  QString FBanco;
  SessaoGuard Sessao;
};

enum Opcao { kFatura = 1, kSemRepasse = 2, kGerado = 4, kOrigemMov = 8, kOrigem = 16, kEmprestimo = 32 };

// Every rule refuses its entry with its message and the option that skips it lets it pass;
// the check writes nothing.
TEST_P(CancelDb, RefusalsInOrderWithTheirMessages)
{
  struct Caso {
    QMap<QString, QVariant> Valores;
    std::function<void(CancelDb*, int)> Extra;
    int Opcoes;
    const char* Mensagem;
  };
  const QList<Caso> casos{
      {{{"VALORDEVOLUCAO", 5}}, {}, 0, "Lançamento ref. \"%1\": impossível cancelar lançamento com vínculo."},
      {{},
       [](CancelDb* T, int Id) { T->Rel(Id, 99, 22); },
       0,
       "Lançamento ref. \"%1\": impossível cancelar lançamento com vínculo."},
      {{{"DESCONTADO", 1}}, {}, 0, "O lançamento ref. \"%1\" não pode ser cancelado, pois está descontado."},
      {{{"CLASSIFICACAO", 15}},
       {},
       kOrigem,
       "O lançamento ref. \"%1\" foi gerado por um acordo. Para cancelá-lo, é necessário cancelar antes o acordo."},
      {{{"STATUSLAN", 1}}, {}, 0, "Lançamento ref. \"%1\": impossível cancelar lançamento baixado."},
      {{{"STATUSLAN", 2}}, {}, 0, "Lançamento ref. \"%1\" já está cancelado."},
      {{{"STATUSLAN", 3}}, {}, 0, "Lançamento ref. \"%1\": impossível cancelar lançamento baixado por acordo."},
      {{{"NFOUDUP", 1}}, {}, 0, "Lançamento ref. \"%1\": impossível cancelar lançamento faturado."},
      {{{"NFOUDUP", 2}}, {}, kFatura, "Lançamento ref. %1 impossível cancelar vencimento de fatura."},
      {{{"NFOUDUP", 2}, {"CODTDO", QStringLiteral("LT")}},
       {},
       kGerado,
       "Lançamento ref. %1 impossível cancelar letra incluída a partir de outro lançamento."},
      {{{"STATUSEXTRATO", 7}}, {}, 0, "Lançamento ref. \"%1\": impossível cancelar lançamento com cheque."},
      {{{"IDMOV", 5}}, {}, kOrigemMov, "Lançamento ref. \"%1\": impossível cancelar lançamento gerado pelo QX Medulon."},
      {{{"CODAPLICACAO", QStringLiteral("D")}},
       {},
       kOrigem,
       "Lançamento ref. \"%1\": impossível cancelar lançamento gerado pelo QX Tabro."},
      {{{"CODAPLICACAO", QStringLiteral("J")}},
       {},
       kGerado,
       "Lançamento ref. \"%1\": impossível cancelar lançamento gerado pelo QX Tessaly."},
      {{{"BAIXAAUTORIZADA", 0}}, {}, kSemRepasse, "Lançamento ref. \"%1\": impossível cancelar lançamento de repasse."},
      {{{"ALTERACAOBLOQUEADA", 1}},
       {},
       0,
       "Lançamento ref. \"%1\": impossível cancelar lançamento, pois está bloqueado para alteração."},
      {{},
       [](CancelDb* T, int Id) { T->Rel(99, Id, 11); },
       kGerado,
       "Lançamento ref. \"%1\": impossível cancelar lançamento, pois foi gerado por uma baixa parcial.\rPara "
       "cancelá-lo, deve-se cancelar o lançamento que o gerou."},
      {{{"CLASSIFICACAO", 19}},
       {},
       kFatura,
       "Lançamento ref. \"%1\": impossível cancelar lançamento de tributo. Para cancelá-lo, deve-se cancelar a baixa "
       "do lançamento gerador."},
      {{{"CLASSIFICACAO", 17}},
       {},
       kEmprestimo,
       "Lançamento ref. \"%1\": impossível cancelar lançamento gerado por empréstimo. Para cancelá-lo, deve-se "
       "cancelar o empréstimo."},
      {{},
       [](CancelDb* T, int Id) {
         T->Insere(QStringLiteral("FEMPRESTIMOREL"), {"CODCOLIGADA", "IDEMPRESTIMO", "IDLAN"}, {1, 3, Id});
       },
       kEmprestimo,
       "Lançamento ref. \"%1\": impossível cancelar lançamento gerador de empréstimo. Para cancelá-lo, deve-se "
       "cancelar o empréstimo antes."},
      {{{"CNABSTATUS", 1}},
       [](CancelDb* T, int) { T->Param()->AlterarLanRemetidosPagar = false; },
       0,
       "Lançamento ref. %1: não é permitido cancelar lançamento remetido"},
      {{{"STATUSEXPORTACAO", 1}},
       [](CancelDb*, int) { PlenorbQX()->Permission.reset(); },
       0,
       "Lançamento ref. \"%1\" não pode ser cancelado.\rContabilidade está exportada e usuário não possui "
       "permissão para estornar contabilidade de inclusão."},
  };
  Lan(99);
  TCancel cancel;
  // not positioned by a module: the links are counted in the database
  cancel.QtdVinculosOrigem = cancel.QtdVinculosRelacionado = -1;
  int id = 100;
  for (const Caso& c : casos) {
    ++id;
    SCOPED_TRACE(id);
    Lan(id, c.Valores);
    if (c.Extra)
      c.Extra(this, id);
    auto q = AbreLancamento(id);
    const auto valida = [&](int Opcoes) {
      try {
        cancel.ValidaCancelamento(q.get(), Opcoes & kFatura, Opcoes & kSemRepasse, Opcoes & kGerado,
                                  Opcoes & kOrigemMov, Opcoes & kOrigem, Opcoes & kEmprestimo);
      } catch (const Exception& e) {
        return e.Message();
      }
      return QString();
    };
    EXPECT_EQ(valida(0), QString::fromUtf8(c.Mensagem).arg(id));
    if (c.Opcoes) {
      EXPECT_EQ(valida(c.Opcoes), QString());
    }
    EXPECT_EQ(Status(id), c.Valores.value(QStringLiteral("STATUSLAN"), 0).toInt());
  }
  // a settled entry is refused by the module before anything is written
  EXPECT_EQ(Cancela(105), QStringLiteral("Apenas lançamentos em aberto podem ser cancelados"));
  EXPECT_EQ(Status(105), 1);
}

// A payable with cost-centre rows, inclusion accounting, cash rows, a tax line and its IRRF
// tax entry: both are cancelled with the history template; relations, cash links, taxes,
// apportionments and accounting lines go, and a reversal batch is written.
TEST_P(CancelDb, CancelsAnOpenPayableWithWhatHangsOnIt)
{
  for (int manter : {0, 4}) {
    SCOPED_TRACE(manter);
    Param()->ObrigUsarRatCCu = manter;
    const int id = manter ? 20 : 10;
    Lan(id, {{"STATUSEXPORTACAO", 2}, {"VALORIRRF", 1.5}});
    Lan(id + 1, {{"CLASSIFICACAO", 6}, {"VALORORIGINAL", 1.5}});
    Rel(id, id + 1, 1);
    if (!manter) {
      Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1', '0')"));
      Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '2.1', '0')"));
      Insere(QStringLiteral("GCCUSTO"), {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO"},
             {1, QStringLiteral("01"), QStringLiteral("Adm"), QStringLiteral("01")});
    }
    for (int tipo : {1, 2})
      Insere(QStringLiteral("ZLANCONT"),
             {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR", "CODCOLCONTA", "CODCONTA"},
             {1, id * 10 + tipo, id, tipo, 4, 100, 1, tipo == 1 ? QStringLiteral("1.1") : QStringLiteral("2.1")});
    Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "IDRATCCU", "CODCCUSTO", "VALOR"},
           {1, id, 1, QStringLiteral("01"), 100});
    Insere(QStringLiteral("FXCX"), {"CODCOLIGADA", "IDXCX", "IDLAN"}, {1, id, id});
    Insere(QStringLiteral("FTRBLAN"), {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "VALOR"},
           {1, id, id, QStringLiteral("ISS"), 5});
    Modulo(id)->SetHistoricoCancelamento(QStringLiteral("[HIS] cancelado"));
    M->SetDataCancelamento(QDate(2026, 3, 20));
    ASSERT_EQ(Cancela(id), QString());
    const QString onde = QStringLiteral("CODCOLIGADA = 1 AND IDLAN = %1").arg(id);
    for (int e : {id, id + 1}) {
      EXPECT_EQ(Status(e), 2);
      EXPECT_EQ(V(QStringLiteral("SELECT DATACANCELAMENTO FROM FLAN WHERE IDLAN = %1").arg(e)).toDateTime().date(),
                QDate(2026, 3, 20));
    }
    EXPECT_EQ(V(QStringLiteral("SELECT HISTORICO FROM FLAN WHERE IDLAN = %1").arg(id)).toString(),
              QStringLiteral("Compra cancelado"));
    EXPECT_EQ(V(QStringLiteral("SELECT STATUSEXPORTACAO FROM FLAN WHERE IDLAN = %1").arg(id)).toInt(), 0);
    EXPECT_EQ(Conta("FRELLAN", QStringLiteral("IDLAN = %1").arg(id)), 0);
    EXPECT_EQ(Conta("FXCX", onde), 0);
    EXPECT_EQ(Conta("FXCX", QStringLiteral("IDXCX = %1").arg(id)), 1);
    EXPECT_EQ(Conta("FTRBLAN", onde), 0);
    EXPECT_EQ(Conta("ZLANCONT", onde), 0);
    EXPECT_EQ(Conta("FLANRATCCU", onde), manter ? 1 : 0);
    EXPECT_GE(Conta("CLCTLOTE", QStringLiteral("INTEGRACHAVE = 'EI%1'").arg(id)), 1);
  }
}

// The default cancellation text is the entry's own history, the tags replaced after it taken from
// the entry: the same as the template written in lower case makes, with and without tags.
TEST_P(CancelDb, DefaultHistoryKeptOrWithItsTagsReplaced)
{
  const struct {
    QVariant Historico;
    QString Esperado;
  } casos[] = {{QStringLiteral("Compra"), QStringLiteral("Compra")},
               {QStringLiteral("Compra [TDO]"), QStringLiteral("Compra NF")},
               {QStringLiteral("Doc [num] em [cxa]"), QStringLiteral("Doc [num] em CX1")},
               {QVariant(), QString()}};
  int id = 100;
  for (const auto& c : casos) {
    for (const char* modelo : {"", "[his]"}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.Historico.toString(), QLatin1String(modelo)).toStdString());
      ++id;
      Lan(id, {{"HISTORICO", c.Historico}});
      Modulo(id)->SetHistoricoCancelamento(*modelo ? QString::fromLatin1(modelo) : QStringLiteral("[HIS]"));
      ASSERT_EQ(Cancela(id), QString());
      EXPECT_EQ(Status(id), 2);
      EXPECT_EQ(V(QStringLiteral("SELECT HISTORICO FROM FLAN WHERE IDLAN = %1").arg(id)).toString(), c.Esperado);
    }
  }
}

// The reversals of a related set take the batch and line numbers each would have drawn alone:
// one batch per entry and its two lines, in sequence after the counters, which end at the
// last number taken; a set refused at its last entry leaves the counters and batches as they
// were.
TEST_P(CancelDb, RelatedSetReversalsNumberedInSequence)
{
  Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1', '0')"));
  Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '2.1', '0')"));
  const auto contador = [this](const char* Codigo) {
    return V(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'C' AND "
                            "CODAUTOINC = '%1'")
                 .arg(QLatin1String(Codigo)))
        .toInt();
  };
  const auto conjunto = [this](int Id) {
    for (int e = Id; e < Id + 3; ++e) {
      Lan(e, {{"STATUSEXPORTACAO", 2}});
      if (e != Id)
        Rel(Id, e, 1);
      for (int tipo : {1, 2})
        Insere(QStringLiteral("ZLANCONT"),
               {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR", "CODCOLCONTA", "CODCONTA"},
               {1, e * 10 + tipo, e, tipo, 4, 100, 1, tipo == 1 ? QStringLiteral("1.1") : QStringLiteral("2.1")});
    }
  };
  // a batch and lines of earlier reversals
  conjunto(200);
  Modulo(200);
  ASSERT_EQ(Cancela(200), QString());
  const int lote = contador("CLOTE"), linha = contador("CLCTLOTE");
  ASSERT_GT(lote, 0);
  EXPECT_EQ(Conta("CLOTE", QStringLiteral("CODLOTE > %1").arg(lote)), 0);
  EXPECT_EQ(Conta("CLCTLOTE", QStringLiteral("LCTREF > %1").arg(linha)), 0);

  conjunto(210);
  Exec(QStringLiteral("UPDATE FLAN SET ALTERACAOBLOQUEADA = 1 WHERE IDLAN = 212"));
  Modulo(210);
  EXPECT_NE(Cancela(210), QString());
  EXPECT_EQ((QList<int>{contador("CLOTE"), contador("CLCTLOTE")}), (QList<int>{lote, linha}));
  EXPECT_EQ(Conta("CLCTLOTE", QStringLiteral("INTEGRACHAVE IN ('EI210', 'EI211', 'EI212')")), 0);

  Exec(QStringLiteral("UPDATE FLAN SET ALTERACAOBLOQUEADA = 0 WHERE IDLAN = 212"));
  Modulo(210);
  ASSERT_EQ(Cancela(210), QString());
  EXPECT_EQ((QList<int>{contador("CLOTE"), contador("CLCTLOTE")}), (QList<int>{lote + 3, linha + 6}));
  for (int e = 210; e < 213; ++e) {
    SCOPED_TRACE(e);
    const QString chave = QStringLiteral("INTEGRACHAVE = 'EI%1'").arg(e);
    EXPECT_EQ(V(QStringLiteral("SELECT MIN(CODLOTE) FROM CLCTLOTE WHERE ") + chave).toInt(), lote + e - 209);
    EXPECT_EQ(V(QStringLiteral("SELECT MAX(CODLOTE) FROM CLCTLOTE WHERE ") + chave).toInt(), lote + e - 209);
    EXPECT_EQ(V(QStringLiteral("SELECT MIN(LCTREF) FROM CLCTLOTE WHERE ") + chave).toInt(), linha + 2 * (e - 210) + 1);
    EXPECT_EQ(V(QStringLiteral("SELECT MAX(LCTREF) FROM CLCTLOTE WHERE ") + chave).toInt(), linha + 2 * (e - 210) + 2);
  }
  EXPECT_EQ(Conta("CLOTE", QStringLiteral("CODLOTE BETWEEN %1 AND %2").arg(lote + 1).arg(lote + 3)), 3);
}

// A tax entry's cancellation clears its generator's IRRF and marks it edited; an entry whose
// later entry of the same party and period holds an IRRF tax entry is refused naming it,
// whatever the revenue code holds and with the date kind that names the bounds twice.
TEST_P(CancelDb, IncomeTaxEntries)
{
  Lan(30, {{"VALORIRRF", 15}, {"IMPOSTOEDITADO", 2}});
  Lan(31, {{"CLASSIFICACAO", 6}, {"VALORORIGINAL", 15}});
  Rel(30, 31, 1);
  ASSERT_EQ(Cancela(31), QString());
  EXPECT_EQ(Status(31), 2);
  EXPECT_EQ(Status(30), 0);
  EXPECT_EQ(V("SELECT VALORIRRF FROM FLAN WHERE IDLAN = 30").toDouble(), 0);
  EXPECT_EQ(V("SELECT IMPOSTOEDITADO FROM FLAN WHERE IDLAN = 30").toInt(), 3);

  const QString receita = QStringLiteral("17'08");
  Lan(40, {{"VALORIRRF", 15}, {"CODRECEITA", receita}});
  Lan(42, {{"VALORIRRF", 15}, {"CODRECEITA", receita}});
  Lan(43, {{"CLASSIFICACAO", 6}});
  Rel(42, 43, 1);
  TCancel cancel;
  for (int tipo : {1, 3}) {
    SCOPED_TRACE(tipo);
    Param()->DataGeracaoIRRFPJ = tipo;
    auto q = AbreLancamento(40);
    try {
      cancel.ValidaCancelamento(q.get(), false, false, false, false, false, false);
      ADD_FAILURE() << "not refused";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Para cancelar o lançamento ref. \"40\", é necessário antes cancelar o "
                                            "lançamento ref. \"43\"."));
    }
  }
  // another revenue code is another sum
  Exec(QStringLiteral("UPDATE FLAN SET CODRECEITA = '0561' WHERE IDLAN = 42"));
  EXPECT_EQ(cancel.LancamentoPosteriorComRetencao(AbreLancamento(40).get(), 1, true), 0);
}

// A receivable's pass-on entries lose their share; one reaching 0 is cancelled too, a settled
// one stops everything; a payable's are left as they are.
TEST_P(CancelDb, PassOnShares)
{
  const auto prepara = [this](int Id, int PagRec, int StatusSegundo) {
    Lan(Id, {{"PAGREC", PagRec}, {"BAIXAAUTORIZADA", 1}});
    Lan(Id + 1, {{"VALORORIGINAL", 30}, {"BAIXAAUTORIZADA", 0}});
    Lan(Id + 2, {{"VALORORIGINAL", 70}, {"BAIXAAUTORIZADA", 0}, {"STATUSLAN", StatusSegundo}});
    Repasse(Id, Id + 1, 30);
    Repasse(Id, Id + 2, 50);
  };
  const auto valor = [this](int Id) {
    return V(QStringLiteral("SELECT VALORORIGINAL FROM FLAN WHERE IDLAN = %1").arg(Id)).toDouble();
  };
  prepara(50, 1, 0);
  ASSERT_EQ(Cancela(50), QString());
  EXPECT_EQ((QList<int>{Status(50), Status(51), Status(52)}), (QList<int>{2, 2, 0}));
  EXPECT_EQ(valor(51), 0);
  EXPECT_EQ(valor(52), 20);

  prepara(60, 1, 1);
  EXPECT_EQ(Cancela(60), QStringLiteral("Ocorreu um erro durante o cancelamento do lançamento ref. \"60\". (Erro na "
                                        "atualização do repasse. (Repasse já foi baixado. Cancele a baixa do "
                                        "Repasse.))"));
  EXPECT_EQ((QList<int>{Status(60), Status(61), Status(62)}), (QList<int>{0, 0, 1}));
  EXPECT_EQ(valor(61), 30);

  prepara(70, 2, 0);
  ASSERT_EQ(Cancela(70), QString());
  EXPECT_EQ((QList<int>{Status(70), Status(71), Status(72)}), (QList<int>{2, 0, 0}));
  EXPECT_EQ(valor(71), 30);
}

// The entries a cancellation reports, and those their cancellations report, are cancelled in
// one transaction; a failure on the last undoes all; a caller's transaction is left to it.
TEST_P(CancelDb, RelatedSetsInOneTransaction)
{
  const auto prepara = [this](int Id) {
    Lan(Id, {{"PAGREC", 1}, {"BAIXAAUTORIZADA", 1}});
    for (int r : {Id + 1, Id + 2}) {
      Lan(r, {{"BAIXAAUTORIZADA", 0}});
      Repasse(Id, r, 100);
    }
  };
  prepara(80);
  ASSERT_EQ(Cancela(80), QString());
  EXPECT_EQ((QList<int>{Status(80), Status(81), Status(82)}), (QList<int>{2, 2, 2}));

  prepara(90);
  Exec(QStringLiteral("UPDATE FLAN SET ALTERACAOBLOQUEADA = 1 WHERE IDLAN = 92"));
  EXPECT_EQ(Cancela(90),
            QStringLiteral(
                "Lançamento ref. \"92\": impossível cancelar lançamento, pois está bloqueado para alteração."));
  EXPECT_EQ((QList<int>{Status(90), Status(91), Status(92)}), (QList<int>{0, 0, 0}));
  EXPECT_EQ(V("SELECT VALORORIGINAL FROM FLAN WHERE IDLAN = 91").toDouble(), 100);

  // inside the caller's transaction: neither committed nor rolled back here
  prepara(100);
  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  EXPECT_EQ(Cancela(100), QString());
  EXPECT_TRUE(db->InTransaction());
  EXPECT_EQ(Status(102), 2);
  db->Rollback();
  EXPECT_EQ((QList<int>{Status(100), Status(101), Status(102)}), (QList<int>{0, 0, 0}));

  // a bill reported by the first cancellation reports the other bill of its origin
  prepara(110);
  Lan(113);
  Lan(114, {{"BAIXAAUTORIZADA", 0}});
  Rel(113, 111, 7);
  Rel(113, 114, 7);
  Modulo(110)->Cancel()->EhPortugal = true;
  ASSERT_EQ(Cancela(110), QString());
  EXPECT_EQ((QList<int>{Status(110), Status(111), Status(112), Status(113), Status(114)}), (QList<int>{2, 2, 2, 0, 2}));
  EXPECT_EQ(Conta("FRELLAN", QStringLiteral("IDLANREL IN (111, 114)")), 0);
}

// Each entry of a related set is checked and cancelled as it would be alone: a loan, an
// advance link or a partial settlement naming a later entry of the set stops everything, and
// the earlier entries whose withholding an entry of the set took over get it back.
TEST_P(CancelDb, RelatedSetEntriesAnsweredAsAlone)
{
  struct Caso {
    std::function<void(CancelDb*, int)> Prepara;
    const char* Mensagem;
  };
  const QList<Caso> casos{
      {[](CancelDb* T, int Id) {
         T->Insere(QStringLiteral("FEMPRESTIMOREL"), {"CODCOLIGADA", "IDEMPRESTIMO", "IDLAN"}, {1, 4, Id});
       },
       "Lançamento ref. \"%1\": impossível cancelar lançamento gerador de empréstimo. Para cancelá-lo, deve-se "
       "cancelar o empréstimo antes."},
      {[](CancelDb* T, int Id) { T->Rel(Id, 199, 22); },
       "Lançamento ref. \"%1\": impossível cancelar lançamento com vínculo."},
      {[](CancelDb* T, int Id) { T->Rel(199, Id, 11); },
       "Lançamento ref. \"%1\": impossível cancelar lançamento, pois foi gerado por uma baixa parcial.\rPara "
       "cancelá-lo, deve-se cancelar o lançamento que o gerou."},
  };
  Lan(199);
  int id = 200;
  for (const Caso& c : casos) {
    SCOPED_TRACE(id);
    Lan(id);
    for (int r : {id + 1, id + 2, id + 3}) {
      Lan(r);
      Rel(id, r, 26);
    }
    c.Prepara(this, id + 2);
    EXPECT_EQ(Cancela(id), QString::fromUtf8(c.Mensagem).arg(id + 2));
    EXPECT_EQ(Conta("FLAN", QStringLiteral("IDLAN BETWEEN %1 AND %2 AND STATUSLAN = 0").arg(id).arg(id + 3)), 4);
    EXPECT_EQ(Conta("FRELLAN", QStringLiteral("IDLAN = %1").arg(id)), 3);
    id += 10;
  }

  // entries 241 and 243 took over the withholding of 231, 232 and 233; 234 keeps its own
  Lan(240);
  for (int r : {241, 242, 243}) {
    Lan(r);
    Rel(240, r, 26);
  }
  Lan(231, {{"CLASSIFICACAO", 25}});
  Lan(232, {{"CLASSIFICACAO", 30}});
  Lan(233, {{"CLASSIFICACAO", 25}});
  Lan(234, {{"CLASSIFICACAO", 25}});
  Rel(241, 231, 25);
  Rel(241, 232, 25);
  Rel(243, 233, 25);
  ASSERT_EQ(Cancela(240), QString());
  EXPECT_EQ(Conta("FLAN", QStringLiteral("IDLAN BETWEEN 240 AND 243 AND STATUSLAN = 2")), 4);
  EXPECT_EQ((QList<int>{V("SELECT CLASSIFICACAO FROM FLAN WHERE IDLAN = 231").toInt(),
                        V("SELECT CLASSIFICACAO FROM FLAN WHERE IDLAN = 232").toInt(),
                        V("SELECT CLASSIFICACAO FROM FLAN WHERE IDLAN = 233").toInt(),
                        V("SELECT CLASSIFICACAO FROM FLAN WHERE IDLAN = 234").toInt()}),
            (QList<int>{5, 10, 5, 25}));
  EXPECT_EQ(Conta("FRELLAN", QStringLiteral("TIPOREL = 25")), 0);
}

// Only cancelled entries are deleted, with their rows; a refusal leaves the module as it was.
TEST_P(CancelDb, Deletion)
{
  Lan(120);
  Lan(121, {{"STATUSLAN", 2}});
  Rel(121, 120, 2);
  Repasse(121, 120, 10);
  Insere(QStringLiteral("FLOGVALORES"), {"CODCOLIGADA", "IDLOGVALORES", "IDLAN"}, {1, 1, 121});
  Insere(QStringLiteral("FLANBAIXA"), {"CODCOLIGADA", "IDLAN", "IDBAIXA"}, {1, 121, 1});
  Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "IDRATCCU", "CODCCUSTO", "VALOR"},
         {1, 121, 1, QStringLiteral("01"), 100});

  ModuloCancel* m = Modulo(120);
  const QString texto = m->qLan->SQLText(), rel = m->qRelLan->SQLText();
  m->qLanContDeb->SetFilter(QStringLiteral("TIPO = 1"));
  try {
    m->ExcluiLancamento(true);
    ADD_FAILURE() << "not refused";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Lançamento ref. \"120\" não pode ser excluído. Apenas lançamentos "
                                          "cancelados podem ser excluídos."));
  }
  EXPECT_EQ(m->qLanContDeb->Filter(), QStringLiteral("TIPO = 1"));
  EXPECT_EQ(m->qLan->SQLText(), texto);
  EXPECT_EQ(m->qRelLan->SQLText(), rel);
  EXPECT_EQ(m->qLan->RecordCount(), 1);
  EXPECT_EQ(Status(120), 0);

  Modulo(121)->ExcluiLancamento(true);
  for (const char* t : {"FLAN", "FRELLAN", "FREPASSE", "FLOGVALORES", "FLANBAIXA", "FLANRATCCU"})
    EXPECT_EQ(Conta(t, QStringLiteral("IDLAN = 121")), 0) << t;
  EXPECT_EQ(Status(120), 0);
}

// In Portugal a cancelled entry's printed documents are reset and its journal cleared.
TEST_P(CancelDb, PortuguesePrintedDocuments)
{
  Lan(140, {{"CODDIARIO", QStringLiteral("D1")}, {"SEQDIARIO", 7}});
  Insere(QStringLiteral("FIMPRESSO"), {"CODCOLIGADA", "IDIMPRESSO", "STATUS"}, {1, 5, 0});
  Insere(QStringLiteral("FLANIMPRESSO"), {"CODCOLIGADA", "IDIMPRESSO", "IDLAN"}, {1, 5, 140});
  Insere(QStringLiteral("FHISTIMPRESSO"), {"CODCOLIGADA", "IDIMPRESSO", "IDHISTIMPRESSO"}, {1, 5, 1});
  Modulo(140)->Cancel()->EhPortugal = true;
  ASSERT_EQ(Cancela(140), QString());
  EXPECT_EQ(Status(140), 2);
  EXPECT_EQ(V("SELECT STATUS FROM FIMPRESSO WHERE IDIMPRESSO = 5").toInt(), 1);
  EXPECT_EQ(Conta("FLANIMPRESSO", QStringLiteral("IDIMPRESSO = 5")), 0);
  EXPECT_EQ(Conta("FHISTIMPRESSO", QStringLiteral("IDIMPRESSO = 5")), 0);
  EXPECT_TRUE(V("SELECT CODDIARIO FROM FLAN WHERE IDLAN = 140").isNull());
  EXPECT_TRUE(V("SELECT SEQDIARIO FROM FLAN WHERE IDLAN = 140").isNull());
}

// The interface checks, cancels and deletes by identifier, each in its own transaction.
TEST_P(CancelDb, InsertionInterface)
{
  PlenorbQX()->CodSistema = QStringLiteral("T");
  Lan(130, {{"NFOUDUP", 2}});
  TInsLan ins;
  try {
    ins.ValidaCancelamentoLancamento(130, false, false);
    ADD_FAILURE() << "not refused";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Lançamento ref. 130 impossível cancelar vencimento de fatura."));
  }
  ins.ValidaCancelamentoLancamento(130, true, false);
  ins.CancelaLancamento(130, true, QDate(2026, 4, 1));
  EXPECT_EQ(Status(130), 2);
  EXPECT_FALSE(DefaultConnection()->InTransaction());
  // without the financial actions the right to delete is denied
  try {
    ins.ExcluiLancamento(130);
    ADD_FAILURE() << "not refused";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("O lançamento ref. \"130\" não pode ser excluido porque o usuário não tem "
                                          "permissão para excluir lançamentos a pagar."));
  }
  EXPECT_EQ(Conta("FLAN", QStringLiteral("IDLAN = 130")), 1);
  EXPECT_FALSE(DefaultConnection()->InTransaction());
}

// The interface deletes a list of cancelled entries as it deletes them one by one: inside the
// caller's transaction undone whole on failure each detail is read once for the list, and the
// same rows go (shares, complements, relations and pass-on rows on either side, values log,
// settlement and movement links) while those of other entries stay; an entry refused in its
// turn raises its message with nothing written.
TEST_P(CancelDb, InterfaceDeletesAListOfEntriesAsOneByOne)
{
  // the user may delete payables
  qxui::App();
  const TodosOsDireitos acoes;
  Insere(QStringLiteral("GCCUSTO"), {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO"},
         {1, QStringLiteral("01"), QStringLiteral("Adm"), QStringLiteral("01")});
  // entries B, B+1 and B+2 cancelled, B+5 open and left alone
  const auto prepara = [this](int B) {
    for (int i : {0, 1, 2})
      Lan(B + i, {{"STATUSLAN", 2}});
    Lan(B + 5);
    Rel(B, B + 1, 2);
    Rel(B + 5, B + 2, 1);
    Rel(B + 5, B + 5, 26);
    Repasse(B + 1, B + 5, 10);
    Repasse(B + 5, B + 2, 10);
    for (int i : {0, 5})
      Insere(QStringLiteral("FLOGVALORES"), {"CODCOLIGADA", "IDLOGVALORES", "IDLAN"}, {1, B + i, B + i});
    for (int i : {2, 5})
      Insere(QStringLiteral("FLANBAIXA"), {"CODCOLIGADA", "IDLAN", "IDBAIXA"}, {1, B + i, 1});
    for (int i : {1, 5})
      Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "IDRATCCU", "CODCCUSTO", "VALOR"},
             {1, B + i, B + i, QStringLiteral("01"), 100});
    for (int i : {0, 2})
      Insere(QStringLiteral("FLANCOMPL"), {"CODCOLIGADA", "IDLAN"}, {1, B + i});
    Insere(QStringLiteral("TMOVLAN"), {"CODCOLIGADA", "IDMOV", "IDLAN"}, {1, 1, B + 1});
  };
  // every row of the entries B to B+9, their identifiers taken from B
  const auto linhas = [this](int B) {
    const struct {
      const char* Tabela;
      const char* Colunas;
    } tabelas[] = {{"FLAN", "IDLAN, STATUSLAN"},
                   {"FRELLAN", "IDLAN, IDLANREL, TIPOREL"},
                   {"FREPASSE", "IDLAN, IDLANREPASSE"},
                   {"FLOGVALORES", "IDLAN"},
                   {"FLANBAIXA", "IDLAN"},
                   {"FLANRATCCU", "IDLAN"},
                   {"FLANCOMPL", "IDLAN"},
                   {"TMOVLAN", "IDLAN"}};
    QStringList r;
    for (const auto& t : tabelas) {
      QStringList colunas = QString::fromLatin1(t.Colunas).split(QStringLiteral(", "));
      QStringList valores;
      const auto q = OpenSQLQuery(QStringLiteral("SELECT %1 FROM %2 WHERE IDLAN BETWEEN :1 AND :2 ORDER BY %1")
                                      .arg(QLatin1String(t.Colunas), QLatin1String(t.Tabela)),
                                  {B, B + 9});
      for (; !q->Eof(); q->Next()) {
        QStringList linha;
        for (int i = 0; i < colunas.size(); ++i) {
          const int v = q->Fields(i)->AsInteger();
          linha << QString::number(colunas.at(i).startsWith(QLatin1String("IDLAN")) ? v - B : v);
        }
        valores << linha.join(u',');
      }
      r << QStringLiteral("%1: %2").arg(QLatin1String(t.Tabela), valores.join(u' '));
    }
    return r;
  };
  TDatabase* db = DefaultConnection();
  TInsLan um;
  prepara(300);
  for (int id : {302, 301, 300})
    um.ExcluiLancamento(id);
  const QStringList esperado{QStringLiteral("FLAN: 5,0"),    QStringLiteral("FRELLAN: 5,5,26"),
                             QStringLiteral("FREPASSE: "),   QStringLiteral("FLOGVALORES: 5"),
                             QStringLiteral("FLANBAIXA: 5"), QStringLiteral("FLANRATCCU: 5"),
                             QStringLiteral("FLANCOMPL: "),  QStringLiteral("TMOVLAN: ")};
  EXPECT_EQ(linhas(300), esperado);

  prepara(320);
  TInsLan conjunto;
  conjunto.SetDesfeitaPeloChamador(true);
  // the apportionment read once for the list, on SQLite where its statements are traced
  qxtest::TRastroSqlite rastro(db);
  db->StartTransaction();
  conjunto.ExcluiLancamentos({322, 321, 320});
  db->Commit();
  const QLatin1String regras("SELECT IDLAN, IDLANREL, TIPOREL FROM FRELLAN");
  if (rastro.Ativo()) {
    EXPECT_EQ(rastro.ContaInicio(QLatin1String("SELECT FLANRATCCU.*")), 1);
    // every entry of the list named by a relation: the field rules read theirs
    EXPECT_EQ(rastro.ContaInicio(regras), 1);
    // nothing wrote the entries since the list read them: they go by one statement
    EXPECT_EQ(rastro.ContaInicio(QLatin1String("DELETE FROM FLAN ")), 1);
  }
  EXPECT_EQ(linhas(320), esperado);

  // a list no relation names: the set's read of relations tells the field rules, which read
  // none; one relation about one of them: the rules read again
  for (const bool relacao : {false, true}) {
    SCOPED_TRACE(relacao ? "uma relação" : "sem relações");
    const int b = relacao ? 380 : 360;
    for (int i : {0, 1, 2})
      Lan(b + i, {{"STATUSLAN", 2}});
    Lan(b + 5);
    Insere(QStringLiteral("FLANCOMPL"), {"CODCOLIGADA", "IDLAN"}, {1, b + 1});
    if (relacao)
      Rel(b + 5, b + 2, 1);
    qxtest::TRastroSqlite semRegras(db);
    db->StartTransaction();
    conjunto.ExcluiLancamentos({b + 2, b + 1, b});
    db->Commit();
    if (semRegras.Ativo()) {
      EXPECT_EQ(semRegras.ContaInicio(regras), relacao ? 1 : 0);
    }
    EXPECT_EQ(linhas(b), (QStringList{QStringLiteral("FLAN: 5,0"), QStringLiteral("FRELLAN: "),
                                      QStringLiteral("FREPASSE: "), QStringLiteral("FLOGVALORES: "),
                                      QStringLiteral("FLANBAIXA: "), QStringLiteral("FLANRATCCU: "),
                                      QStringLiteral("FLANCOMPL: "), QStringLiteral("TMOVLAN: ")}));
  }

  // the open entry refuses in its turn, after the one before it: nothing of either goes
  prepara(340);
  db->StartTransaction();
  try {
    conjunto.ExcluiLancamentos({342, 345, 341});
    ADD_FAILURE() << "not refused";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Lançamento ref. \"345\" não pode ser excluído. Apenas lançamentos "
                                          "cancelados podem ser excluídos."));
  }
  db->Rollback();
  for (int id : {341, 342, 345})
    EXPECT_EQ(Conta("FLAN", QStringLiteral("IDLAN = %1").arg(id)), 1) << id;
  // the interface opens an entry again after the list
  conjunto.ExcluiLancamentos({342});
  EXPECT_EQ(Conta("FLAN", QStringLiteral("IDLAN = 342")), 0);

  // with no department shares in use, the middle entry's share is left and refuses its
  // deletion: the message names that entry, and nothing of the list goes
  const TPECXParametros parametros = *ParametrosPecuno();
  const auto volta = qScopeGuard([&] { *ParametrosPecuno() = parametros; });
  ParametrosPecuno()->ObrigUsarRatDep = 4;
  for (int i : {0, 1, 2})
    Lan(400 + i, {{"STATUSLAN", 2}});
  Insere(QStringLiteral("FLANRATDEP"), {"CODCOLIGADA", "IDLAN", "CODFILIAL", "CODDEPARTAMENTO", "VALOR"},
         {1, 401, 1, QStringLiteral("01"), 100});
  TInsLan semDepartamentos;
  semDepartamentos.SetDesfeitaPeloChamador(true);
  db->StartTransaction();
  try {
    semDepartamentos.ExcluiLancamentos({400, 401, 402});
    ADD_FAILURE() << "not refused";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro ao excluir lançamento ref. \"401\".")))
        << e.Message().toStdString();
  }
  db->Rollback();
  EXPECT_EQ(Conta("FLAN", QStringLiteral("IDLAN BETWEEN 400 AND 402")), 3);
}

// The interface cancels a list of entries in one call, each with its accounting lines,
// cost-centre shares, cash and tax rows, in one transaction: an entry taken along by an
// earlier one, one already cancelled and one gone are left alone. A refusal of the last
// leaves every entry and its rows as they were, no transaction open; inside the caller's
// transaction nothing is committed or rolled back.
TEST_P(CancelDb, InterfaceCancelsAListOfEntriesInOnePass)
{
  Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1', '0')"));
  Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '2.1', '0')"));
  Insere(QStringLiteral("GCCUSTO"), {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO"},
         {1, QStringLiteral("01"), QStringLiteral("Adm"), QStringLiteral("01")});
  const auto prepara = [this](int Id) {
    Lan(Id, {{"STATUSEXPORTACAO", 2}});
    for (int tipo : {1, 2})
      Insere(QStringLiteral("ZLANCONT"),
             {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR", "CODCOLCONTA", "CODCONTA"},
             {1, Id * 10 + tipo, Id, tipo, 4, 100, 1, tipo == 1 ? QStringLiteral("1.1") : QStringLiteral("2.1")});
    Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "IDRATCCU", "CODCCUSTO", "VALOR"},
           {1, Id, Id, QStringLiteral("01"), 100});
    Insere(QStringLiteral("FXCX"), {"CODCOLIGADA", "IDXCX", "IDLAN"}, {1, Id, Id});
    Insere(QStringLiteral("FTRBLAN"), {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "VALOR"},
           {1, Id, Id, QStringLiteral("ISS"), 5});
  };
  const auto linhas = [this](int Id) {
    const QString onde = QStringLiteral("CODCOLIGADA = 1 AND IDLAN = %1").arg(Id);
    return QList<int>{Status(Id), Conta("ZLANCONT", onde), Conta("FLANRATCCU", onde), Conta("FXCX", onde),
                      Conta("FTRBLAN", onde)};
  };
  const QList<int> aberto{0, 2, 1, 1, 1}, cancelado{2, 0, 0, 0, 0};
  TInsLan ins;

  for (int id : {160, 161, 162})
    prepara(id);
  // 163, the tax entry of 161, goes with it; 164 was cancelled before
  Lan(163, {{"CLASSIFICACAO", 6}, {"VALORORIGINAL", 1.5}});
  Rel(161, 163, 1);
  Lan(164, {{"STATUSLAN", 2}, {"DATACANCELAMENTO", QDateTime(QDate(2026, 3, 1), QTime(0, 0))}});
  ins.CancelaLancamentos({162, 161, 163, 164, 165, 160}, false, QDate(2026, 4, 1));
  EXPECT_FALSE(DefaultConnection()->InTransaction());
  for (int id : {160, 161, 162}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(linhas(id), cancelado);
    EXPECT_EQ(V(QStringLiteral("SELECT DATACANCELAMENTO FROM FLAN WHERE IDLAN = %1").arg(id)).toDateTime().date(),
              QDate(2026, 4, 1));
    EXPECT_GE(Conta("CLCTLOTE", QStringLiteral("INTEGRACHAVE = 'EI%1'").arg(id)), 1);
  }
  EXPECT_EQ(Status(163), 2);
  EXPECT_EQ(Conta("FRELLAN", QStringLiteral("IDLAN = 161")), 0);
  EXPECT_EQ(V("SELECT DATACANCELAMENTO FROM FLAN WHERE IDLAN = 164").toDateTime().date(), QDate(2026, 3, 1));

  // the last one refused: the first two are left open with their rows
  for (int id : {170, 171, 172})
    prepara(id);
  Exec(QStringLiteral("UPDATE FLAN SET ALTERACAOBLOQUEADA = 1 WHERE IDLAN = 172"));
  try {
    ins.CancelaLancamentos({170, 171, 172}, false, QDate(2026, 4, 1));
    ADD_FAILURE() << "not refused";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral(
                  "Lançamento ref. \"172\": impossível cancelar lançamento, pois está bloqueado para alteração."));
  }
  EXPECT_FALSE(DefaultConnection()->InTransaction());
  for (int id : {170, 171, 172}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(linhas(id), aberto);
  }
  EXPECT_EQ(Conta("CLCTLOTE", QStringLiteral("INTEGRACHAVE IN ('EI170', 'EI171')")), 0);

  // inside the caller's transaction; then, unblocked, the same list goes through
  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  ins.CancelaLancamentos({170, 171}, false, QDate(2026, 4, 1));
  EXPECT_TRUE(db->InTransaction());
  EXPECT_EQ(linhas(171), cancelado);
  db->Rollback();
  EXPECT_EQ(linhas(170), aberto);
  EXPECT_EQ(linhas(171), aberto);
  Exec(QStringLiteral("UPDATE FLAN SET ALTERACAOBLOQUEADA = 0 WHERE IDLAN = 172"));
  ins.CancelaLancamentos({170, 171, 172}, false, QDate(2026, 4, 1));
  for (int id : {170, 171, 172}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(linhas(id), cancelado);
  }
}

// Cancelling a list in one pass, the entries whose rows nothing wrote since the list read them
// are written by their keys, together in one statement (on SQLite, whose write transaction keeps
// other writers out); once a write changed another row of FLAN besides its own, the entries left
// compare their rows as read again, and one changed so is refused with nothing written.
TEST_P(CancelDb, InterfaceWritesTheEntriesOfAListByTheirKeyWhileNothingElseWroteThem)
{
  const auto atualizacoes = [](const qxtest::TRastroSqlite& R, bool Comparadas) {
    int n = 0;
    for (const QString& c : R.Comandos())
      n += c.startsWith(QLatin1String("UPDATE FLAN SET STATUSLAN")) &&
                   c.contains(QLatin1String("NUMERODOCUMENTO")) == Comparadas
               ? 1
               : 0;
    return n;
  };
  TDatabase* db = DefaultConnection();
  TInsLan ins;
  for (int id : {410, 411, 412})
    Lan(id);
  {
    qxtest::TRastroSqlite rastro(db);
    ins.CancelaLancamentos({410, 411, 412}, false, QDate(2026, 4, 1));
    if (rastro.Ativo()) {
      EXPECT_EQ(atualizacoes(rastro, false), 1);
      EXPECT_EQ(atualizacoes(rastro, true), 0);
      EXPECT_EQ(rastro.Conta(QRegularExpression(QStringLiteral("^UPDATE FLAN SET STATUSLAN .* IDLAN IN \\(SELECT "
                                                               "value FROM json_each\\(\\?\\d+\\)\\)$"))),
                1);
    }
  }
  for (int id : {410, 411, 412})
    EXPECT_EQ(Status(id), 2) << id;

  // the middle entry's accounting line goes between: the first entry's row goes before it,
  // alone, and the entries after it are still written by their keys
  for (int id : {430, 431, 432})
    Lan(id);
  Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '2.1', '0')"));
  Insere(QStringLiteral("ZLANCONT"),
         {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR", "CODCOLCONTA", "CODCONTA"},
         {1, 4312, 431, 2, 4, 100, 1, QStringLiteral("2.1")});
  {
    qxtest::TRastroSqlite rastro(db);
    ins.CancelaLancamentos({430, 431, 432}, false, QDate(2026, 4, 1));
    if (rastro.Ativo()) {
      EXPECT_EQ(atualizacoes(rastro, false), 2);
      EXPECT_EQ(atualizacoes(rastro, true), 0);
    }
  }
  for (int id : {430, 431, 432})
    EXPECT_EQ(Status(id), 2) << id;

  // the first entry's write changes the third's row too (a trigger): the others compare theirs
  // (on PostgreSQL each compares its row as read, the writes going with the next statement)
  for (int id : {420, 421, 422})
    Lan(id);
  if (IsPostgreSQL()) {
    Exec(
        QStringLiteral("CREATE FUNCTION QX_FLAN_T420() RETURNS trigger AS $$ BEGIN UPDATE FLAN SET HISTORICO = "
                       "'mudou' WHERE IDLAN = 422; RETURN NEW; END; $$ LANGUAGE plpgsql"));
    Exec(
        QStringLiteral("CREATE TRIGGER FLAN_T420 AFTER UPDATE OF STATUSLAN ON FLAN FOR EACH ROW WHEN (NEW.IDLAN = "
                       "420) EXECUTE FUNCTION QX_FLAN_T420()"));
  } else
    Exec(
        QStringLiteral("CREATE TRIGGER FLAN_T420 AFTER UPDATE OF STATUSLAN ON FLAN WHEN NEW.IDLAN = 420 BEGIN "
                       "UPDATE FLAN SET HISTORICO = 'mudou' WHERE IDLAN = 422; END"));
  qxtest::TRastroSqlite rastro(db);
  try {
    ins.CancelaLancamentos({420, 421, 422}, false, QDate(2026, 4, 1));
    ADD_FAILURE() << "not refused";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("alterado por outro usuário"))) << e.Message().toStdString();
  }
  Exec(IsPostgreSQL() ? QStringLiteral("DROP TRIGGER FLAN_T420 ON FLAN") : QStringLiteral("DROP TRIGGER FLAN_T420"));
  if (rastro.Ativo()) {
    EXPECT_EQ(atualizacoes(rastro, false), 1);
    EXPECT_EQ(atualizacoes(rastro, true), 2);
  }
  for (int id : {420, 421, 422})
    EXPECT_EQ(Status(id), 0) << id;
  EXPECT_FALSE(V("SELECT HISTORICO FROM FLAN WHERE IDLAN = 422").toString() == QLatin1String("mudou"));
}

// Cancelling a list, the interface asks once which details hold rows of its entries: a detail
// is read for the entries it holds rows of, and opens empty for the others; the rows held go
// with their entry's cancellation. The list's pass-on rows, loans and relations are asked at
// once too, and act as when each entry asks for itself.
TEST_P(CancelDb, InterfaceReadsTheDetailsOfAListWhereTheyHoldRows)
{
  Insere(QStringLiteral("GCCUSTO"), {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO"},
         {1, QStringLiteral("01"), QStringLiteral("Adm"), QStringLiteral("01")});
  for (int id : {190, 191, 192})
    Lan(id);
  Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "IDRATCCU", "CODCCUSTO", "VALOR"},
         {1, 191, 191, QStringLiteral("01"), 100});
  Insere(QStringLiteral("FTRBLAN"), {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "VALOR"},
         {1, 192, 192, QStringLiteral("ISS"), 5});
  // a credit line and no debit line: the two accounting details told apart by their type
  Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '2.1', '0')"));
  Insere(QStringLiteral("ZLANCONT"),
         {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR", "CODCOLCONTA", "CODCONTA"},
         {1, 1912, 191, 2, 4, 100, 1, QStringLiteral("2.1")});
  TInsLan ins;
  qxtest::TRastroSqlite rastro(DefaultConnection());
  ins.CancelaLancamentos({192, 191, 190}, false, QDate(2026, 4, 1));
  // the entry holding rows alone, also when the module is read again on the last entry after
  // the run; the entries named by no relation are opened without reading their relations
  if (rastro.Ativo()) {
    EXPECT_EQ(rastro.ContaInicio(QLatin1String("SELECT FLANRATCCU.*")), 1);
    EXPECT_EQ(rastro.ContaInicio(QLatin1String("SELECT * FROM FTRBLAN")), 1);
    EXPECT_EQ(rastro.ContaInicio(QLatin1String("SELECT IDLAN, IDLANREL, TIPOREL FROM FRELLAN")), 0);
  }
  for (int id : {190, 191, 192})
    EXPECT_EQ(Status(id), 2) << id;
  EXPECT_EQ(Conta("FLANRATCCU", QStringLiteral("IDLAN = 191")), 0);
  EXPECT_EQ(Conta("FTRBLAN", QStringLiteral("IDLAN = 192")), 0);
  EXPECT_EQ(Conta("ZLANCONT", QStringLiteral("IDLAN = 191")), 0);

  // the pass-on rows, loans and relations of the list are asked with it: a receivable passes
  // its share on, an income-tax entry goes with its origin, and an entry that generated a loan
  // refuses in its turn, leaving the list as it was
  Lan(193, {{"PAGREC", 1}});
  Lan(194, {{"PAGREC", 1}});
  Repasse(193, 194, 10);
  Lan(196);
  Lan(197, {{"CLASSIFICACAO", 6}, {"VALORORIGINAL", 1.5}});
  Rel(196, 197, 1);
  ins.CancelaLancamentos({196, 193}, false, QDate(2026, 4, 1));
  for (int id : {193, 196, 197})
    EXPECT_EQ(Status(id), 2) << id;
  EXPECT_EQ(V("SELECT VALORORIGINAL FROM FLAN WHERE IDLAN = 194").toDouble(), 90);
  EXPECT_EQ(Conta("FRELLAN", QStringLiteral("IDLAN = 196")), 0);
  Lan(198);
  Lan(199);
  Insere(QStringLiteral("FEMPRESTIMOREL"), {"CODCOLIGADA", "IDEMPRESTIMO", "IDLAN"}, {1, 7, 199});
  try {
    ins.CancelaLancamentos({198, 199}, false, QDate(2026, 4, 1));
    ADD_FAILURE() << "not refused";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Lançamento ref. \"199\": impossível cancelar lançamento gerador de "
                                          "empréstimo. Para cancelá-lo, deve-se cancelar o empréstimo antes."));
  }
  EXPECT_EQ(Status(198), 0);
  EXPECT_EQ(Status(199), 0);

  // an entry of the list named by a relation of another kind, on either side, reads its
  // relations at its turn and refuses as alone
  struct Caso {
    int Primeiro, Segundo, Origem, Relacionado, Tipo;
    const char* Recusa;
  };
  for (const Caso& c :
       {Caso{200, 201, 202, 201, 11,
             "Lançamento ref. \"201\": impossível cancelar lançamento, pois foi gerado por uma baixa parcial.\rPara "
             "cancelá-lo, deve-se cancelar o lançamento que o gerou."},
        Caso{203, 204, 204, 205, 2, "Lançamento ref. \"204\": impossível cancelar lançamento com vínculo."}}) {
    SCOPED_TRACE(c.Segundo);
    for (int id : {c.Primeiro, c.Segundo, c.Origem == c.Segundo ? c.Relacionado : c.Origem})
      Lan(id);
    Rel(c.Origem, c.Relacionado, c.Tipo);
    try {
      ins.CancelaLancamentos({c.Primeiro, c.Segundo}, false, QDate(2026, 4, 1));
      ADD_FAILURE() << "not refused";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Recusa));
    }
    EXPECT_EQ(Status(c.Primeiro), 0);
    EXPECT_EQ(Status(c.Segundo), 0);
  }
}

// Cancelling a list, the details that hold no row of any of its entries stay open, empty, from
// one entry to the next and are opened empty again in place; a detail holding rows of one entry
// is closed after each entry, and so is every detail while a plug-in command is registered.
// Either way each entry is cancelled with its rows, the detail read only for its entry.
TEST_P(CancelDb, InterfaceKeepsTheDetailsEmptyForTheWholeListOpen)
{
  Insere(QStringLiteral("GCCUSTO"), {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO"},
         {1, QStringLiteral("01"), QStringLiteral("Adm"), QStringLiteral("01")});
  struct Caso {
    const char* Nome;
    bool Rateio;  // the second entry holds a cost-centre share
    bool Plugin;
    int FechamentosContabil, FechamentosRateio;  // closings that let the fields go, in the run
    int LeiturasRateio;
  };
  int base = 300;
  // with a plug-in command every detail is read for each entry and again after the run
  for (const Caso& c :
       {Caso{"nenhum detalhe com linhas", false, false, 1, 1, 0}, Caso{"um rateio na segunda", true, false, 1, 4, 1},
        Caso{"comando de plug-in", false, true, 4, 5, 5}}) {
    SCOPED_TRACE(c.Nome);
    const QList<int> ids{base + 1, base + 2, base + 3, base + 4};
    base += 10;
    for (int id : ids)
      Lan(id);
    if (c.Rateio)
      Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "IDRATCCU", "CODCCUSTO", "VALOR"},
             {1, ids.at(1), ids.at(1), QStringLiteral("01"), 100});
    struct Comando {
      explicit Comando(bool Liga)
      {
        if (!Liga)
          return;
        QXSPlugin()->Commands()->LoadingOwner = this;
        QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), QStringLiteral("ccTeste"), 0, 0, [](QObject*) {});
        QXSPlugin()->Commands()->LoadingOwner = nullptr;
      }
      ~Comando() { QXSPlugin()->Commands()->RemoveOwner(this); }
    } comando(c.Plugin);
    TInsLan ins;
    // a closing that lets the fields go, told from a reopening in place that keeps them bound
    const auto conta = [](TDataSet* D, int& Fechamentos) {
      const TDataSetNotifyEvent antes = D->AfterClose;
      D->AfterClose = [antes, &Fechamentos](TDataSet* Q) {
        if (!Q->FindField(QStringLiteral("IDLAN")))
          ++Fechamentos;
        if (antes)
          antes(Q);
      };
    };
    int contabil = 0, rateio = 0;
    conta(ins.Modulo()->qLanContDeb, contabil);
    conta(ins.Modulo()->qLanRatCCu, rateio);
    qxtest::TRastroSqlite rastro(DefaultConnection());
    ins.CancelaLancamentos(ids, false, QDate(2026, 4, 1));
    EXPECT_EQ(contabil, c.FechamentosContabil);
    EXPECT_EQ(rateio, c.FechamentosRateio);
    if (rastro.Ativo()) {
      EXPECT_EQ(rastro.ContaInicio(QLatin1String("SELECT FLANRATCCU.*")), c.LeiturasRateio);
    }
    for (int id : ids)
      EXPECT_EQ(Status(id), 2) << id;
    EXPECT_EQ(Conta("FLANRATCCU", QStringLiteral("IDLAN = %1").arg(ids.at(1))), 0);
    // the module read again on the last entry after the run, its details open on it
    EXPECT_TRUE(ins.Modulo()->qLanContDeb->Active());
    EXPECT_EQ(ins.Modulo()->qLanContDeb->ParamByName(QStringLiteral("IDLAN"))->Value().toInt(), ids.last());
  }
}

// Cancelling a list, a detail kept open, empty, for the next entry is opened again in place by
// its opening's events alone: they run while it stays open, bind the entry's keys and give the
// fields back writable. A handler of its close, or a table changed since its empty opening,
// takes the reopening that closes it first; the entries are cancelled alike.
TEST_P(CancelDb, InterfaceOpensTheKeptDetailsInPlaceByTheirOpeningEvents)
{
  struct Caso {
    const char* Nome;
    bool AoFechar;  // a handler of the detail's close
    bool Esquema;  // a table created and dropped after its first opening
    int NoLugar;  // openings of the run made while it stays open
  };
  int base = 400;
  for (const Caso& c : {Caso{"sem condição", false, false, 3}, Caso{"com quem veja o fechamento", true, false, 0},
                        Caso{"tabela mudada após a primeira", false, true, 2}}) {
    SCOPED_TRACE(c.Nome);
    const QList<int> ids{base + 1, base + 2, base + 3, base + 4};
    base += 10;
    for (int id : ids)
      Lan(id);
    TInsLan ins;
    TQXSQuery* q = ins.Modulo()->qLanContDeb;
    TDataSet* lan = ins.Modulo()->qLan;
    struct Abertura {
      bool Aberto;  // the detail still open when its opening's events run
      int Entrada, Chave;  // the entry opened and the key bound
      bool Gravavel;  // its fields writable after them
    };
    QList<Abertura> aberturas;
    int fechamentos = 0;
    if (c.AoFechar)
      q->AfterClose = [&fechamentos](TDataSet*) { ++fechamentos; };
    const TDataSetNotifyEvent antes = q->BeforeOpen, depois = q->AfterOpen;
    q->BeforeOpen = [&, antes](TDataSet* D) {
      const bool aberto = D->Active();
      // what the last entry's work left read-only
      for (TField* f : *D->Fields())
        f->ReadOnly = true;
      antes(D);
      aberturas << Abertura{aberto, lan->Active() ? lan->FieldByName(QStringLiteral("IDLAN"))->AsInteger() : 0,
                            q->ParamByName(QStringLiteral("IDLAN"))->Value().toInt(), false};
    };
    q->AfterOpen = [&, depois](TDataSet* D) {
      depois(D);
      const TField* f = D->FindField(QStringLiteral("IDLAN"));
      aberturas.last().Gravavel = f && !f->ReadOnly;
    };
    // the next detail opened for the first entry changes the tables once
    bool mudou = !c.Esquema;
    TQXSQuery* credito = ins.Modulo()->qLanContCred;
    const TDataSetNotifyEvent credAberto = credito->AfterOpen;
    credito->AfterOpen = [&, credAberto](TDataSet* D) {
      credAberto(D);
      if (!mudou) {
        mudou = true;
        DefaultConnection()->Execute(QStringLiteral("CREATE TABLE ZESQUEMATESTE (A INTEGER)"), {});
        DefaultConnection()->Execute(QStringLiteral("DROP TABLE ZESQUEMATESTE"), {});
      }
    };
    ins.CancelaLancamentos(ids, false, QDate(2026, 4, 1));
    for (int id : ids)
      EXPECT_EQ(Status(id), 2) << id;
    int noLugar = 0;
    for (const Abertura& a : std::as_const(aberturas)) {
      noLugar += a.Aberto ? 1 : 0;
      EXPECT_EQ(a.Chave, a.Entrada);
      EXPECT_TRUE(a.Gravavel) << a.Entrada;
    }
    EXPECT_EQ(noLugar, c.NoLugar);
    // opened for each entry in turn, and the module read again on the last one after the run
    QList<int> entradas;
    for (const Abertura& a : std::as_const(aberturas))
      if (entradas.isEmpty() || entradas.last() != a.Entrada)
        entradas << a.Entrada;
    EXPECT_EQ(entradas, ids);
    if (c.AoFechar) {
      EXPECT_GE(fechamentos, ids.size() - 1);
    }
    EXPECT_TRUE(q->Active());
    EXPECT_EQ(q->ParamByName(QStringLiteral("IDLAN"))->Value().toInt(), ids.last());
  }
}

// Cancelling a list whose entries nothing ties together, the rows of all its entries are read
// at once and each entry is cancelled as alone; a list where one entry passes a share on to
// another reads each entry at its turn, seeing what the one before wrote to it.
TEST_P(CancelDb, InterfaceReadsTheRowsOfAListTiedByNothingAtOnce)
{
  qxtest::TRastroSqlite rastro(DefaultConnection());
  // what a cancellation leaves in an entry's row, but its key and number
  const auto linha = [this](int Id) {
    return V(QStringLiteral("SELECT STATUSLAN || '|' || DATACANCELAMENTO || '|' || HISTORICO || '|' || VALORORIGINAL "
                            "|| '|' || COALESCE(USUARIO, '-') || '|' || COALESCE(IDFAT, 0) FROM FLAN WHERE IDLAN = %1")
                 .arg(Id))
        .toString();
  };
  TInsLan ins;
  QString lidasJuntas;  // the statement that read the entries of a list at once
  Lan(219, {{"PAGREC", 1}});
  ins.CancelaLancamento(219, false, QDate(2026, 4, 1));
  const QString sozinho = linha(219);
  // the openings of the entries' query: read at once, the list is opened once and each entry
  // moved to in its turn, then the module read again on the last
  int aberturas = 0;
  const TDataSetNotifyEvent aberto = ins.Modulo()->qLan->AfterOpen;
  ins.Modulo()->qLan->AfterOpen = [&aberturas, aberto](TDataSet* D) {
    ++aberturas;
    aberto(D);
  };
  struct Caso {
    QList<int> Ids;
    bool Repassa;  // the first passes a tenth of its value on to the second
    int PorChave, Juntas, Aberturas;
    QList<double> Valores;
  };
  for (const Caso& c :
       {Caso{{210, 211, 212}, false, 1, 1, 2, {100, 100, 100}}, Caso{{215, 216, 217}, true, 4, 0, 4, {100, 90, 100}}}) {
    SCOPED_TRACE(c.Ids.first());
    for (int id : c.Ids)
      Lan(id, {{"PAGREC", 1}});
    if (c.Repassa)
      Repasse(c.Ids.at(0), c.Ids.at(1), 10);
    rastro.Zera();
    aberturas = 0;
    ins.CancelaLancamentos(c.Ids, false, QDate(2026, 4, 1));
    EXPECT_EQ(aberturas, c.Aberturas);
    // tied, each entry by its key; either way the module read again on the last after the run
    if (rastro.Ativo()) {
      int porChave = 0, juntas = 0;
      for (const QString& comando : rastro.Comandos())
        if (const QString sql = comando.simplified();
            sql.startsWith(QLatin1String("SELECT FLAN.*"), Qt::CaseInsensitive)) {
          porChave += sql.contains(QLatin1String("FLAN.IDLAN=?")) ? 1 : 0;
          juntas += sql.contains(QLatin1String("FLAN.IDLAN IN (")) ? 1 : 0;
          if (sql.contains(QLatin1String("FLAN.IDLAN IN (")))
            lidasJuntas = comando;
        }
      EXPECT_EQ(porChave, c.PorChave);
      EXPECT_EQ(juntas, c.Juntas);
    }
    for (qsizetype i = 0; i < c.Ids.size(); ++i) {
      SCOPED_TRACE(c.Ids.at(i));
      EXPECT_EQ(Status(c.Ids.at(i)), 2);
      EXPECT_EQ(V(QStringLiteral("SELECT VALORORIGINAL FROM FLAN WHERE IDLAN = %1").arg(c.Ids.at(i))).toDouble(),
                c.Valores.at(i));
      if (!c.Repassa) {
        EXPECT_EQ(linha(c.Ids.at(i)), sozinho);
      }
    }
  }
  // what the run knew of the last entry's details is gone with it: a share written since goes
  // with the entry's deletion, by a user who may delete receivables
  qxui::App();
  const TodosOsDireitos acoes;
  Insere(QStringLiteral("GCCUSTO"), {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO"},
         {1, QStringLiteral("01"), QStringLiteral("Adm"), QStringLiteral("01")});
  Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "IDRATCCU", "CODCCUSTO", "VALOR"},
         {1, 212, 212, QStringLiteral("01"), 100});
  ins.ExcluiLancamento(212);
  EXPECT_EQ(Conta("FLAN", QStringLiteral("IDLAN = 212")), 0);
  EXPECT_EQ(Conta("FLANRATCCU", QStringLiteral("IDLAN = 212")), 0);
  // the deletion of a list cancelled so reads its entries by the statement that cancelling
  // read them by
  TDatabase* db = DefaultConnection();
  TInsLan conjunto;
  conjunto.SetDesfeitaPeloChamador(true);
  rastro.Zera();
  db->StartTransaction();
  conjunto.ExcluiLancamentos({211, 210});
  db->Commit();
  EXPECT_EQ(Conta("FLAN", QStringLiteral("IDLAN IN (210, 211)")), 0);
  if (rastro.Ativo()) {
    QStringList juntas;
    for (const QString& comando : rastro.Comandos())
      if (comando.simplified().startsWith(QLatin1String("SELECT FLAN.*"), Qt::CaseInsensitive) &&
          comando.contains(QLatin1String(" IN (")))
        juntas << comando;
    EXPECT_EQ(juntas, QStringList{lidasJuntas});
  }
}

// The interface asked twice about one entry reads it again when anything was written between
// the two questions: the second sees the entry settled meanwhile, or a loan or a partial
// settlement it generated meanwhile.
TEST_P(CancelDb, InterfaceSeesAWriteBetweenTwoQuestions)
{
  struct Caso {
    int Id;
    const char* Escrita;
    const char* Recusa;
  };
  for (const Caso& c :
       {Caso{131, "UPDATE FLAN SET STATUSLAN = 1 WHERE CODCOLIGADA = 1 AND IDLAN = 131",
             "Lançamento ref. \"131\": impossível cancelar lançamento baixado."},
        Caso{132, "INSERT INTO FEMPRESTIMOREL (CODCOLIGADA, IDEMPRESTIMO, IDLAN) VALUES (1, 7, 132)",
             "Lançamento ref. \"132\": impossível cancelar lançamento gerador de empréstimo. Para cancelá-lo, deve-se "
             "cancelar o empréstimo antes."},
        Caso{133, "INSERT INTO FRELLAN (CODCOLIGADA, IDLAN, IDLANREL, TIPOREL) VALUES (1, 134, 133, 11)",
             "Lançamento ref. \"133\": impossível cancelar lançamento, pois foi gerado por uma baixa parcial.\rPara "
             "cancelá-lo, deve-se cancelar o lançamento que o gerou."}}) {
    SCOPED_TRACE(c.Id);
    Lan(c.Id);
    if (c.Id == 133)
      Lan(134);
    TInsLan ins;
    ins.ValidaCancelamentoLancamento(c.Id, false, false);
    ins.ValidaCancelamentoLancamento(c.Id, false, false);
    ExecSQLCommandDB(Db, QString::fromUtf8(c.Escrita), {});
    try {
      ins.ValidaCancelamentoLancamento(c.Id, false, false);
      ADD_FAILURE() << "not refused";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Recusa));
    }
  }
}

// The module's read of an entry's relations answers whether a partial settlement generated
// it, for the entry alone and for each entry of a related set, until something is written:
// a relation written after the opening is seen, and a refusal leaves every entry open.
TEST_P(CancelDb, PartialSettlementRelationsAsTheModuleReadThem)
{
  const QString recusa = QStringLiteral(
      "Lançamento ref. \"%1\": impossível cancelar lançamento, pois foi gerado por uma baixa parcial.\rPara "
      "cancelá-lo, deve-se cancelar o lançamento que o gerou.");
  struct Caso {
    int Id;
    bool Conjunto;  // the entry with two related entries, the last one generated
    bool Depois;  // the partial-settlement relation written after the opening
  };
  for (const Caso& c :
       {Caso{160, false, false}, Caso{165, false, true}, Caso{170, true, false}, Caso{175, true, true}}) {
    SCOPED_TRACE(c.Id);
    const int gerado = c.Conjunto ? c.Id + 2 : c.Id;
    Lan(c.Id);
    Lan(c.Id + 3);
    if (c.Conjunto)
      for (int r : {c.Id + 1, c.Id + 2}) {
        Lan(r);
        Rel(c.Id, r, 1);
      }
    if (!c.Depois)
      Rel(c.Id + 3, gerado, 11);
    ModuloCancel* m = Modulo(c.Id);
    if (c.Depois)
      Rel(c.Id + 3, gerado, 11);
    EXPECT_EQ(Cancela(c.Id), recusa.arg(gerado));
    EXPECT_EQ(Conta("FLAN", QStringLiteral("IDLAN BETWEEN %1 AND %2 AND STATUSLAN <> 0").arg(c.Id).arg(c.Id + 3)), 0);
    EXPECT_EQ(Conta("FRELLAN", QStringLiteral("IDLAN = %1 AND TIPOREL = 1").arg(c.Id)), c.Conjunto ? 2 : 0);
    EXPECT_TRUE(m->qLan->Active());
  }
  // without the relation the same entries are cancelled
  Lan(180);
  Lan(181);
  Rel(180, 181, 1);
  Modulo(180);
  ASSERT_EQ(Cancela(180), QString());
  EXPECT_EQ((QList<int>{Status(180), Status(181)}), (QList<int>{2, 2}));
}

// The module open on an entry with every detail cancels what it read when nothing was written
// since; a write between the opening and the cancellation has the entry and its details read
// again: a cost-centre share added meanwhile goes too, an entry settled meanwhile is refused.
// Either way the module ends open on the entry, its relations on their empty text.
TEST_P(CancelDb, CancellationReadsAgainWhatWasWrittenAfterTheOpening)
{
  Insere(QStringLiteral("GCCUSTO"), {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO"},
         {1, QStringLiteral("01"), QStringLiteral("Adm"), QStringLiteral("01")});
  // the entry module of the insertion interface, which posts without the party's checks
  TfPEmLan m;
  m.ConsisteCliFor = false;
  const auto abre = [&m](int Id) {
    m.MontaSQLLancamento(true);
    m.AbreLancamentoColigadaAtual(Id);
    for (TDataSet* d :
         {m.qLanContDeb, m.qLanContCred, m.qLanRat, m.qLanRatCCu, m.qLanRatDep, m.qTrbLan, m.qLanCompl, m.qRelLan})
      if (!d->Active())
        d->Open();
  };
  const auto cancela = [&m](int Id) -> QString {
    try {
      m.CancelaLancamento(Id, false, false, false, false, false, -1, QString(), false, false, QDate());
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  const auto rateio = [this](int Id) {
    Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "IDRATCCU", "CODCCUSTO", "VALOR"},
           {1, Id, Id, QStringLiteral("01"), 100});
  };
  const QString ccusto = QStringLiteral("CODCOLIGADA = 1 AND IDLAN = %1");
  struct Caso {
    int Id;
    bool RateioAntes, RateioDepois, BaixaDepois;
    int Status;
    const char* Erro;
  };
  for (const Caso& c : {Caso{150, true, false, false, 2, ""}, Caso{151, false, true, false, 2, ""},
                        Caso{152, false, false, true, 1, "Apenas lançamentos em aberto podem ser cancelados"}}) {
    SCOPED_TRACE(c.Id);
    Lan(c.Id);
    if (c.RateioAntes)
      rateio(c.Id);
    abre(c.Id);
    if (c.RateioDepois)
      rateio(c.Id);
    if (c.BaixaDepois)
      Exec(QStringLiteral("UPDATE FLAN SET STATUSLAN = 1 WHERE IDLAN = %1").arg(c.Id));
    EXPECT_EQ(cancela(c.Id), QString::fromUtf8(c.Erro));
    EXPECT_EQ(Status(c.Id), c.Status);
    EXPECT_EQ(Conta("FLANRATCCU", ccusto.arg(c.Id)), 0);
    ASSERT_TRUE(m.qLan->Active());
    EXPECT_EQ(m.qLan->FieldByName(QStringLiteral("IDLAN"))->AsInteger(), c.Id);
    EXPECT_EQ(m.qLan->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger(), c.Status);
    EXPECT_TRUE(m.qRelLan->Active());
    EXPECT_EQ(m.qRelLan->SQLText(), QStringLiteral("SELECT * FROM FRELLAN WHERE 0=1"));
    for (TDataSet* d : {m.qLanContDeb, m.qLanContCred, m.qLanRat, m.qLanRatCCu, m.qLanRatDep, m.qTrbLan})
      EXPECT_TRUE(d->Active() && !d->UpdatesPending());
  }
}

// A movement's entry cancelled outside the movement module: the generating movement counts
// one generated and one open entry fewer and its status follows, copied to the movement using
// its entries; an order keeps its status; from the movement module nothing changes.
TEST_P(CancelDb, MovementCountersAndStatusFollowTheCancellation)
{
  struct Caso {
    const char* CodTmv;
    const char* Sistema;
    int Gerados, Abertos;
    const char* Status;
    int GeradosDepois, AbertosDepois;
    const char* StatusDepois;
  };
  const Caso casos[] = {
      {"2.2.01", "F", 3, 1, "P", 2, 0, "Q"},
      {"2.2.01", "F", 3, 3, "F", 2, 2, "F"},
      {"2.1.01", "F", 3, 3, "A", 2, 2, "A"},
      {"2.2.01", "T", 3, 1, "P", 3, 1, "P"},
  };
  int id = 200;
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3/%4")
                     .arg(QLatin1String(c.CodTmv), QLatin1String(c.Sistema))
                     .arg(c.Gerados)
                     .arg(c.Abertos)
                     .toStdString());
    id += 10;
    PlenorbQX()->CodSistema = QString::fromLatin1(c.Sistema);
    for (int mov : {id, id + 1})
      Insere(QStringLiteral("TMOV"),
             {"CODCOLIGADA", "IDMOV", "CODTMV", "STATUS", "IDMOVLCTPECUNO", "NUMEROLCTGERADO", "NUMEROLCTABERTO",
              "GEROUFATURA"},
             {1, mov, QString::fromLatin1(c.CodTmv), mov == id ? QString::fromLatin1(c.Status) : QStringLiteral("N"),
              id, c.Gerados, c.Abertos, 0});
    Lan(id, {{"IDMOV", id}});
    ASSERT_EQ(Cancela(id, true), QString());
    EXPECT_EQ(Status(id), 2);
    EXPECT_EQ(V(QStringLiteral("SELECT NUMEROLCTGERADO FROM TMOV WHERE IDMOV = %1").arg(id)).toInt(), c.GeradosDepois);
    EXPECT_EQ(V(QStringLiteral("SELECT NUMEROLCTABERTO FROM TMOV WHERE IDMOV = %1").arg(id)).toInt(), c.AbertosDepois);
    EXPECT_EQ(V(QStringLiteral("SELECT STATUS FROM TMOV WHERE IDMOV = %1").arg(id)).toString().trimmed(),
              QString::fromLatin1(c.StatusDepois));
    EXPECT_EQ(V(QStringLiteral("SELECT STATUS FROM TMOV WHERE IDMOV = %1").arg(id + 1)).toString().trimmed(),
              QString::fromLatin1(c.Sistema) == u"T" ? QStringLiteral("N") : QString::fromLatin1(c.StatusDepois));
  }
}

// The document type and cash account an entry's save checks are read once for a
// cancellation, and read again by the next: a change between two is seen.
TEST_P(CancelDb, ReferenceRowsReadAgainByTheNextCancellation)
{
  const struct {
    const char* Muda;
    const char* Volta;
    const char* Mensagem;
  } casos[] = {
      {"UPDATE FTDO SET PAGREC = 1 WHERE CODTDO = 'NF'", "UPDATE FTDO SET PAGREC = 3 WHERE CODTDO = 'NF'",
       "Natureza(Pag/Rec) do lançamento incompatível com o tipo de documento"},
      {"UPDATE FCXA SET ATIVA = 0 WHERE CODCXA = 'CX1'", "UPDATE FCXA SET ATIVA = 1 WHERE CODCXA = 'CX1'",
       "A Conta Caixa selecionada está inativa."},
  };
  int id = 300;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Muda);
    id += 10;
    for (int e : {id, id + 1, id + 2})
      Lan(e, {{"CODCOLCXA", 1}});
    Rel(id, id + 1, 1);
    ASSERT_EQ(Cancela(id), QString());
    EXPECT_EQ((QList<int>{Status(id), Status(id + 1)}), (QList<int>{2, 2}));
    Exec(QString::fromLatin1(c.Muda));
    EXPECT_TRUE(Cancela(id + 2).contains(QString::fromUtf8(c.Mensagem))) << Cancela(id + 2).toStdString();
    EXPECT_EQ(Status(id + 2), 0);
    Exec(QString::fromLatin1(c.Volta));
    EXPECT_EQ(Cancela(id + 2), QString());
    EXPECT_EQ(Status(id + 2), 2);
  }
}

// ---------------------------------------------------------------------------
// Settlement reversal.

// Rights, system code, cash session and parameters of a reversal test, put back after it.
struct EstornoGuard {
  TUserRightProc Direitos = UserRightProc;
  QString Sistema = ::CodSistema;
  TCaixa CaixaSalvo = *Caixa();
  ~EstornoGuard()
  {
    UserRightProc = Direitos;
    ::CodSistema = Sistema;
    *Caixa() = CaixaSalvo;
  }
};

class EstornoDb : public CancelDb {
protected:
  void SetUp() override
  {
    CancelDb::SetUp();
    qxui::App();
    UserRightProc = [](int, int) { return true; };
    Acoes = std::make_unique<TdmPeActions>();
  }
  void TearDown() override
  {
    Acoes.reset();
    CancelDb::TearDown();
  }

public:
  // A payable of 100 settled on 10/03/2026.
  void Baixado(int Id, QMap<QString, QVariant> Valores = {})
  {
    const QMap<QString, QVariant> base{{"STATUSLAN", 1},
                                       {"VALORBAIXADO", 100},
                                       {"DATABAIXA", QDateTime(QDate(2026, 3, 10), QTime(0, 0))}};
    for (auto it = base.begin(); it != base.end(); ++it)
      if (!Valores.contains(it.key()))
        Valores.insert(it.key(), it.value());
    Lan(Id, Valores);
  }
  void SessaoCaixa(int Id, bool Aberta, int EstornaOutras)
  {
    Insere(QStringLiteral("FSESSAOCAIXA"), {"CODCOLIGADA", "IDSESSAO", "DATAHORAFECHAMENTO", "ESTORNALANOUTRASESSAO"},
           {1, Id, Aberta ? QVariant() : QVariant(QDateTime(QDate(2026, 3, 10), QTime(18, 0))), EstornaOutras});
  }
  QString Linha(int Id)
  {
    auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE IDLAN = %1").arg(Id), {});
    QStringList r;
    for (int i = 0; i < q->FieldCount(); ++i)
      r << q->Fields(i)->AsString();
    return r.join(u'|');
  }
  void Sql(const QString& Texto) { Exec(Texto); }
  std::unique_ptr<TdmPeActions> Acoes;
  EstornoGuard Guarda;
};

// Every rule refuses the settled entry with its message, and what lifts it lets it pass; the
// check writes nothing.
TEST_P(EstornoDb, ReversalRefusalsInOrderWithTheirMessages)
{
  using Passo = std::function<void(EstornoDb*, int, TCancel&, bool&)>;
  struct Caso {
    QMap<QString, QVariant> Valores;
    Passo Prepara, Libera;
    const char* Mensagem;  // %1 the entry, %2 and %3 the entries Id+500 and Id+501
  };
  const auto serial = [](int Dia) { return DbConvert::DateTimeToSerial(QDateTime(QDate(2026, 3, Dia), QTime(0, 0))); };
  const QList<Caso> casos{
      {{{"PAGREC", 1}},
       [](EstornoDb*, int, TCancel&, bool&) {
         ::CodSistema = QStringLiteral("F");
         UserRightProc = [](int, int) { return false; };
       },
       [](EstornoDb*, int, TCancel&, bool&) { UserRightProc = [](int, int) { return true; }; },
       "A baixa do lançamento não pode ser cancelada porque o usuário não tem permissão de cancelar a baixa de "
       "lançamentos a receber."},
      {{},
       [](EstornoDb*, int, TCancel&, bool&) {
         ::CodSistema = QStringLiteral("F");
         UserRightProc = [](int, int) { return false; };
       },
       [](EstornoDb*, int, TCancel&, bool&) { ::CodSistema = QStringLiteral("P"); },
       "A baixa do lançamento não pode ser cancelada porque o usuário não tem permissão de cancelar a baixa de "
       "lançamentos a pagar."},
      {{{"STATUSLAN", 3}},
       {},
       {},
       "O lançamento ref. \"%1\" foi baixado por acordo. Para cancelar a baixa, é necessário cancelar o acordo."},
      {{{"STATUSLAN", 0}}, {}, {}, "O lançamento ref. \"%1\" não pode ter a baixa cancelada porque não está baixado."},
      {{{"NFOUDUP", 1}}, {}, {}, "O lançamento ref. \"%1\" não pode ter a baixa cancelada porque está faturado."},
      {{{"DESCONTADO", 1}}, {}, {}, "O lançamento ref. \"%1\" não pode ter a baixa cancelada porque está descontado."},
      {{{"STATUSEXPORTACAO", 2}},
       [](EstornoDb*, int, TCancel&, bool&) { PlenorbQX()->Permission.reset(); },
       {},
       "Lançamento ref. \"%1\" não pode ter a baixa cancelada.\rContabilidade está exportada e usuário não possui "
       "permissão para estornar contabilidade de baixa."},
      {{{"IDDEVOLUCAO", 5}},
       {},
       [](EstornoDb*, int, TCancel&, bool& Verifica) { Verifica = false; },
       "O lançamento ref. \"%1\" não pode ter a baixa cancelada porque está vinculado."},
      {{},
       [](EstornoDb* T, int Id, TCancel&, bool&) {
         T->Lan(Id + 500);
         T->Rel(Id + 500, Id, 22);
       },
       {},
       "O lançamento ref. \"%1\" não pode ter a baixa cancelada porque está vinculado."},
      {{{"IDMOV", 77}},
       {},
       [](EstornoDb* T, int, TCancel&, bool&) {
         T->Insere(QStringLiteral("TMOV"), {"CODCOLIGADA", "IDMOV", "CODTMV", "STATUS"},
                   {1, 77, QStringLiteral("2.2.01"), QStringLiteral("Q")});
       },
       "Faturamento ref. \"77\" não encontrado. \rImpossível cancelar baixa do lançamento ref. \"%1\"."},
      {{},
       [serial](EstornoDb* T, int, TCancel&, bool&) {
         T->Param()->DataInicialBaixa = serial(15);
         T->Param()->CancelBxDtBxForaPerBx = false;
       },
       [](EstornoDb* T, int, TCancel&, bool&) { T->Param()->CancelBxDtBxForaPerBx = true; },
       "Data de baixa (10/03/2026) fora do período inicial permitido! (15/03/2026)"},
      {{},
       [serial](EstornoDb* T, int, TCancel&, bool&) {
         T->Param()->DataFinalBaixa = serial(5);
         T->Param()->CancelBxDtBxForaPerBx = false;
       },
       [](EstornoDb* T, int, TCancel&, bool&) { T->Param()->CancelBxDtBxForaPerBx = true; },
       "Data de baixa (10/03/2026) fora do período final permitido! (05/03/2026)"},
      {{{"ALTERACAOBLOQUEADA", 1}},
       [](EstornoDb* T, int, TCancel&, bool&) { T->Param()->TblPermiteCancBaixaLctoBloqAlt = false; },
       [](EstornoDb* T, int, TCancel&, bool&) { T->Param()->TblPermiteCancBaixaLctoBloqAlt = true; },
       "O lançamento ref. \"%1\" não pode ter a baixa cancelada porque está bloqueado para alterações."},
      {{{"CODAPLICACAO", QStringLiteral("X")}},
       {},
       {},
       "O arquivo \"libqxlavra.so\" não foi encontrado.\rA baixa de um lançamento gerado pelo QX Lavra não pode ser "
       "cancelada sem ele."},
      {{},
       [](EstornoDb* T, int Id, TCancel&, bool&) {
         T->Baixado(Id + 500);
         T->Rel(Id, Id + 500, 11);
       },
       [](EstornoDb* T, int Id, TCancel&, bool&) {
         T->Sql(QStringLiteral("UPDATE FLAN SET STATUSLAN = 0 WHERE IDLAN = %1").arg(Id + 500));
       },
       "O lançamento ref. \"%1\" não pode ter a baixa cancelada. \rA parcela gerada por baixa parcial deve estar em "
       "aberto."},
      {{},
       [](EstornoDb* T, int Id, TCancel&, bool&) {
         for (int t : {Id + 501, Id + 500, Id + 502}) {
           T->Baixado(t, {{"CLASSIFICACAO", 19}, {"STATUSLAN", t == Id + 502 ? 0 : 1}});
           T->Rel(Id, t, 9);
         }
       },
       [](EstornoDb* T, int Id, TCancel&, bool&) {
         T->Sql(QStringLiteral("UPDATE FLAN SET STATUSLAN = 0 WHERE IDLAN IN (%1, %2)").arg(Id + 500).arg(Id + 501));
       },
       "O lançamento ref. \"%1\" não pode ter baixa cancelada. \rOs lançamentos de tributo (ref.: \"%2,%3\") "
       "referentes a este lançamento já foram baixados."},
      {{{"IDSESSAO", 5}},
       {},
       [](EstornoDb*, int, TCancel&, bool&) {
         Caixa()->ModoCaixa = true;
         Caixa()->IdSessao = 5;
       },
       "Baixa não pode ser cancelada porque foi efetuada na Sessão de Caixa \"5\".\rEssa Baixa só pode ser cancelada "
       "numa Sessão de Caixa (Módulo de Caixa)."},
      {{{"IDSESSAO", 6}},
       [](EstornoDb* T, int, TCancel&, bool&) {
         T->SessaoCaixa(6, true, 0);
         T->SessaoCaixa(9, true, 0);
         Caixa()->ModoCaixa = true;
         Caixa()->IdSessao = 9;
       },
       [](EstornoDb* T, int, TCancel& C, bool&) {
         T->Sql(QStringLiteral("UPDATE FSESSAOCAIXA SET ESTORNALANOUTRASESSAO = 1 WHERE IDSESSAO = 9"));
         C.OnConfirmaSessaoCaixa = [](void* Sender, QVariant& R) {
           EXPECT_EQ(Sender, nullptr);
           EXPECT_EQ(R.toInt(), 6);
           R = true;
         };
       },
       "Este lançamento não foi baixado nesta Sessão de Caixa (9), e sim na Sessão \"6\", que ainda está aberta."
       "\rPortanto, não pode ser estornado (ter sua baixa cancelada)."},
      {{{"IDSESSAO", 7}},
       [](EstornoDb* T, int, TCancel& C, bool&) {
         T->SessaoCaixa(7, false, 0);
         Caixa()->ModoCaixa = true;
         Caixa()->IdSessao = 10;
         C.OnConfirmaSessaoCaixa = [](void*, QVariant& R) { R = false; };
       },
       [](EstornoDb*, int, TCancel& C, bool&) { C.OnConfirmaSessaoCaixa = [](void*, QVariant& R) { R = true; }; },
       "Baixa não cancelada"},
  };
  Lan(99);
  const TPECXParametros parametros = *Param();
  const TCaixa caixa = *Caixa();
  int id = 200;
  for (const Caso& c : casos) {
    ++id;
    SCOPED_TRACE(id);
    Baixado(id, c.Valores);
    TCancel cancel;
    cancel.QtdVinculosOrigem = cancel.QtdVinculosRelacionado = -1;
    bool verifica = true;
    if (c.Prepara)
      c.Prepara(this, id, cancel, verifica);
    const QString antes = Linha(id);
    auto q = AbreLancamento(id);
    const auto valida = [&] {
      try {
        cancel.ValidaCancelamentoBaixaLancamento(q.get(), verifica);
      } catch (const Exception& e) {
        return e.Message();
      }
      return QString();
    };
    QString esperado = QString::fromUtf8(c.Mensagem);
    esperado.replace(QLatin1String("%1"), QString::number(id))
        .replace(QLatin1String("%2"), QString::number(id + 500))
        .replace(QLatin1String("%3"), QString::number(id + 501));
    EXPECT_EQ(valida(), esperado);
    if (c.Libera) {
      c.Libera(this, id, cancel, verifica);
      EXPECT_EQ(valida(), QString());
    }
    EXPECT_EQ(Linha(id), antes);
    *Param() = parametros;
    *Caixa() = caixa;
    ::CodSistema = QStringLiteral("P");
    UserRightProc = [](int, int) { return true; };
    PlenorbQX()->Permission = Sessao.Permissao;
  }
}

// The confirmation is asked with the cancellation date; "no" refuses only that reversal,
// "all" and "no to all" hold without asking until the next run of reversals.
TEST_P(EstornoDb, ConfirmationAnswersHoldForTheirRun)
{
  Baixado(60);
  Baixado(61);
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE IDLAN IN (60, 61) ORDER BY IDLAN"), {});
  q->Last();
  TCancel cancel;
  cancel.DataCancelamento = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
  EXPECT_EQ(cancel.RespostaConfirmacao, 6);
  EXPECT_TRUE(cancel.ValidaCancelamentoBaixa(q.get(), true));  // no event: yes
  QList<int> respostas;
  int perguntas = 0;
  cancel.OnConfirmaCancelamentoBaixa = [&](void* Sender, QVariant& R) {
    EXPECT_EQ(Sender, q.get());
    EXPECT_EQ(R.toDateTime().date(), QDate(2026, 3, 20));
    ++perguntas;
    R = respostas.takeFirst();
  };
  const struct {
    bool NovaSerie;
    int Resposta;  // 0: not asked
    bool Resultado;
  } passos[] = {
      {false, 7, false}, {false, 6, true}, {false, 9, false}, {false, 0, false},
      {true, 8, true},   {false, 0, true}, {true, 10, true},  {true, 7, false},
  };
  for (const auto& p : passos) {
    if (p.NovaSerie)
      cancel.IniciaCancelamentoBaixas();
    const int antes = perguntas;
    if (p.Resposta)
      respostas << p.Resposta;
    EXPECT_EQ(cancel.ValidaCancelamentoBaixa(q.get(), true), p.Resultado) << p.Resposta;
    EXPECT_EQ(perguntas - antes, p.Resposta ? 1 : 0);
    // the dataset is back on the row it was on
    EXPECT_EQ(q->FieldByName(QStringLiteral("IDLAN"))->AsInteger(), 61);
  }
  // a refusal stops before the question
  Exec(QStringLiteral("UPDATE FLAN SET STATUSLAN = 0 WHERE IDLAN = 60"));
  q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE IDLAN IN (60, 61) ORDER BY IDLAN"), {});
  cancel.IniciaCancelamentoBaixas();
  respostas << 6;
  EXPECT_THROW(cancel.ValidaCancelamentoBaixa(q.get(), true), Exception);
  EXPECT_EQ(respostas.size(), 1);
}

// A partial settlement is undone: the open tax entry and the remainder are handed back, the
// remainder's taxes merged into the entry's, the relations removed, the apportionment scaled
// back to the whole value, the invoice loses the settled part, and the statement line is
// listed once.
TEST_P(EstornoDb, PartialSettlementOfAnInstalmentReversed)
{
  Param()->NumCasasDecimais = 2;
  Insere(QStringLiteral("FFAT"),
         {"CODCOLIGADA", "IDFAT", "CODCOLCFO", "CODCFO", "STATUSLAN", "VALORORIGINAL", "VALORBAIXADO"},
         {1, 50, 1, QStringLiteral("F1"), 3, 1000, 600});
  Baixado(10, {{"VALORORIGINAL", 1000}, {"VALORBAIXADO", 600}, {"NFOUDUP", 2}, {"IDFAT", 50}, {"VALORJUROS", 4}});
  Lan(11, {{"VALORORIGINAL", 400}, {"NFOUDUP", 2}, {"IDFAT", 50}});
  Rel(10, 11, 11);
  Lan(12, {{"CLASSIFICACAO", 19}, {"VALORORIGINAL", 30}});
  Rel(10, 12, 9);
  for (const auto& [idTrb, idLan, base] : {std::tuple{1, 10, 600}, std::tuple{2, 11, 400}})
    Insere(QStringLiteral("FTRBLAN"),
           {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "BASEDECALCULO", "ALIQUOTA", "VALOR"},
           {1, idTrb, idLan, QStringLiteral("ISS"), base, 5, base * 0.05});
  for (const auto& [cc, valor] : {std::pair{"01", 360}, std::pair{"02", 240}}) {
    Insere(QStringLiteral("GCCUSTO"), {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO"},
           {1, QString::fromLatin1(cc), QString::fromLatin1(cc), QString::fromLatin1(cc)});
    Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "IDRATCCU", "CODCCUSTO", "VALOR"},
           {1, 10, valor, QString::fromLatin1(cc), valor});
  }
  if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1"), {}))
    Insere(QStringLiteral("GFILIAL"), {"CODCOLIGADA", "CODFILIAL", "NOME"}, {1, 1, QStringLiteral("Matriz")});
  Insere(QStringLiteral("GDEPTO"), {"CODCOLIGADA", "CODFILIAL", "CODDEPARTAMENTO", "NOME"},
         {1, 1, QStringLiteral("D1"), QStringLiteral("D1")});
  Insere(QStringLiteral("FLANRATDEP"), {"CODCOLIGADA", "IDLAN", "CODFILIAL", "CODDEPARTAMENTO", "VALOR"},
         {1, 10, 1, QStringLiteral("D1"), 600});
  Insere(QStringLiteral("FXCX"), {"CODCOLIGADA", "IDXCX", "IDLAN", "TIPO"}, {1, 7, 10, 1});

  TClientDataSet extratos;
  for (const char* c : {"CODCOLIGADA", "IDXCX", "TIPO", "IDLAN"})
    extratos.FieldDefs()->Add(QString::fromLatin1(c), ftInteger, 0);
  extratos.FieldDefs()->Add(QStringLiteral("VALOR"), ftCurrency, 0);
  extratos.CreateDataSet();
  extratos.SetIndexFieldNames(QStringLiteral("CODCOLIGADA;IDXCX"));
  QStringList ajustados, gerados, baixados;
  ModuloCancel* m = Modulo(10);
  m->Cancel()->DataCancelamento = QDateTime(QDate(2026, 3, 20), QTime(0, 0));
  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  try {
    m->Cancel()->CancelaBaixas(m->qLan, &extratos, m->qLanContDeb, m->qLanContCred, m->qLanRatCCu, m->qLanRatDep,
                               ajustados, gerados, baixados, 0, QString(), false);
    m->AplicaAtualizacoes();
    db->Commit();
  } catch (...) {
    db->Rollback();
    throw;
  }
  EXPECT_EQ(gerados, QStringList({QStringLiteral("12"), QStringLiteral("11")}));
  EXPECT_EQ(baixados, QStringList{QStringLiteral("10")});
  EXPECT_TRUE(ajustados.isEmpty());
  EXPECT_EQ(m->Cancel()->ValorParcelaBaixaParcial, Currency(400));
  EXPECT_EQ(Status(10), 0);
  EXPECT_EQ(V("SELECT VALORBAIXADO FROM FLAN WHERE IDLAN = 10").toDouble(), 0);
  EXPECT_TRUE(V("SELECT DATABAIXA FROM FLAN WHERE IDLAN = 10").isNull());
  EXPECT_EQ(V("SELECT DATACANCELBAIXA FROM FLAN WHERE IDLAN = 10").toDateTime().date(), QDate(2026, 3, 20));
  EXPECT_EQ(V("SELECT VALORJUROS FROM FLAN WHERE IDLAN = 10").toDouble(), 4);  // no interest formula
  // the remainder and the tax entry stay for the caller to cancel
  EXPECT_EQ(Status(11), 0);
  EXPECT_EQ(Status(12), 0);
  EXPECT_EQ(Conta("FRELLAN", QStringLiteral("IDLAN = 10")), 0);
  EXPECT_EQ(V("SELECT BASEDECALCULO FROM FTRBLAN WHERE IDLAN = 10").toDouble(), 1000);
  EXPECT_EQ(V("SELECT VALOR FROM FTRBLAN WHERE IDLAN = 10").toDouble(), 50);
  EXPECT_EQ(Conta("FTRBLAN", QStringLiteral("IDLAN = 11")), 0);
  EXPECT_EQ(V("SELECT VALOR FROM FLANRATCCU WHERE IDLAN = 10 AND CODCCUSTO = '01'").toDouble(), 600);
  EXPECT_EQ(V("SELECT VALOR FROM FLANRATCCU WHERE IDLAN = 10 AND CODCCUSTO = '02'").toDouble(), 400);
  EXPECT_EQ(V("SELECT VALOR FROM FLANRATDEP WHERE IDLAN = 10 AND CODDEPARTAMENTO = 'D1'").toDouble(), 1000);
  EXPECT_EQ(V("SELECT VALORBAIXADO FROM FFAT WHERE IDFAT = 50").toDouble(), 0);
  EXPECT_EQ(V("SELECT STATUSLAN FROM FFAT WHERE IDFAT = 50").toInt(), 0);
  ASSERT_EQ(extratos.RecordCount(), 1);
  extratos.First();
  EXPECT_EQ(extratos.FieldByName(QStringLiteral("IDXCX"))->AsInteger(), 7);
  EXPECT_EQ(extratos.FieldByName(QStringLiteral("TIPO"))->AsInteger(), 1);
}

// One run over two partly settled entries opened together in the module: every entry gets its
// apportionment scaled back to the whole value and its settlement accounting removed, not only
// the last one.
TEST_P(EstornoDb, SeveralPartialSettlementsReversedInOneRun)
{
  Param()->NumCasasDecimais = 2;
  for (const char* conta : {"1.1", "2.1"})
    Insere(QStringLiteral("CCONTA"), {"CODCOLIGADA", "CODCONTA", "RATEIO"}, {1, QString::fromLatin1(conta), "0"});
  for (const char* cc : {"01", "02"})
    Insere(QStringLiteral("GCCUSTO"), {"CODCOLIGADA", "CODCCUSTO", "NOME", "CODREDUZIDO"},
           {1, QString::fromLatin1(cc), QString::fromLatin1(cc), QString::fromLatin1(cc)});
  if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1"), {}))
    Insere(QStringLiteral("GFILIAL"), {"CODCOLIGADA", "CODFILIAL", "NOME"}, {1, 1, QStringLiteral("Matriz")});
  Insere(QStringLiteral("GDEPTO"), {"CODCOLIGADA", "CODFILIAL", "CODDEPARTAMENTO", "NOME"},
         {1, 1, QStringLiteral("D1"), QStringLiteral("D1")});
  struct Parcial {
    int Id, Parcela;
    double Valor, Baixado;  // the face value and the part settled
  };
  const Parcial parciais[] = {{10, 11, 1000, 600}, {13, 14, 500, 250}};
  for (const Parcial& p : parciais) {
    Baixado(p.Id, {{"VALORORIGINAL", p.Valor}, {"VALORBAIXADO", p.Baixado}});
    Lan(p.Parcela, {{"VALORORIGINAL", p.Valor - p.Baixado}});
    Rel(p.Id, p.Parcela, 11);
    Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "IDRATCCU", "CODCCUSTO", "VALOR"},
           {1, p.Id, p.Id * 10 + 1, QStringLiteral("01"), p.Baixado * 0.6});
    Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "IDRATCCU", "CODCCUSTO", "VALOR"},
           {1, p.Id, p.Id * 10 + 2, QStringLiteral("02"), p.Baixado * 0.4});
    Insere(QStringLiteral("FLANRATDEP"), {"CODCOLIGADA", "IDLAN", "CODFILIAL", "CODDEPARTAMENTO", "VALOR"},
           {1, p.Id, 1, QStringLiteral("D1"), p.Baixado});
    for (int tipo : {1, 2})
      Insere(QStringLiteral("ZLANCONT"),
             {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR", "CODCOLCONTA", "CODCONTA"},
             {1, p.Id * 10 + tipo, p.Id, tipo, 3, p.Baixado, 1,
              tipo == 1 ? QStringLiteral("1.1") : QStringLiteral("2.1")});
  }
  ModuloCancel* m = Modulo(10);
  // both entries in the entry query, the details following the current one
  QString sql;
  m->GetTextoExtra1(sql);
  m->qLan->Close();
  m->qLan->SetSQLText(sql + QStringLiteral(" WHERE FLAN.CODCOLIGADA = :CODCOLIGADA AND FLAN.IDLAN IN (10, 13) ORDER "
                                           "BY FLAN.IDLAN"));
  m->qLan->SetParamValue(m->qLan->ParamByName(QStringLiteral("CODCOLIGADA")), 1);
  m->qLan->Open();
  QStringList ajustados, gerados, baixados;
  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  try {
    m->Cancel()->CancelaBaixas(m->qLan, nullptr, m->qLanContDeb, m->qLanContCred, m->qLanRatCCu, m->qLanRatDep,
                               ajustados, gerados, baixados, 0, QString(), false);
    m->AplicaAtualizacoes();
    db->Commit();
  } catch (...) {
    db->Rollback();
    throw;
  }
  EXPECT_EQ(baixados.join(u','), QStringLiteral("10,13"));
  EXPECT_EQ(gerados.join(u','), QStringLiteral("11,14"));
  for (const Parcial& p : parciais) {
    SCOPED_TRACE(p.Id);
    const auto valor = [&](const char* Sql) { return V(QString::fromLatin1(Sql).arg(p.Id)).toDouble(); };
    EXPECT_EQ(Status(p.Id), 0);
    EXPECT_EQ(valor("SELECT VALOR FROM FLANRATCCU WHERE IDLAN = %1 AND CODCCUSTO = '01'"), p.Valor * 0.6);
    EXPECT_EQ(valor("SELECT VALOR FROM FLANRATCCU WHERE IDLAN = %1 AND CODCCUSTO = '02'"), p.Valor * 0.4);
    EXPECT_EQ(valor("SELECT VALOR FROM FLANRATDEP WHERE IDLAN = %1"), p.Valor);
    EXPECT_EQ(Conta("ZLANCONT", QStringLiteral("IDLAN = %1").arg(p.Id)), 0);
    EXPECT_EQ(Conta("FRELLAN", QStringLiteral("IDLAN = %1").arg(p.Id)), 0);
  }
}

// Statement rows: two entries of one statement line give one row; an entry settled without a
// line gives its value, unless it was settled for nothing. An advance with a remainder scales
// nothing back and its invoice loses the whole value.
TEST_P(EstornoDb, StatementRowsAndAdvances)
{
  Insere(QStringLiteral("FFAT"),
         {"CODCOLIGADA", "IDFAT", "CODCOLCFO", "CODCFO", "STATUSLAN", "VALORORIGINAL", "VALORBAIXADO"},
         {1, 51, 1, QStringLiteral("F1"), 1, 100, 100});
  Baixado(20, {{"IDXCX", 8}, {"CODCOLXCX", 1}, {"STATUSEXTRATO", 3}});
  Baixado(21, {{"IDXCX", 8}, {"CODCOLXCX", 1}, {"STATUSEXTRATO", 3}});
  Baixado(22, {{"VALORBAIXADO", 30}});
  Baixado(23, {{"VALORBAIXADO", 0}, {"VALORADIANTAMENTO", 100}, {"NFOUDUP", 2}, {"IDFAT", 51}});
  Lan(24, {{"VALORORIGINAL", 40}});
  Rel(23, 24, 11);
  TClientDataSet extratos;
  for (const char* c : {"CODCOLIGADA", "IDXCX", "TIPO", "IDLAN"})
    extratos.FieldDefs()->Add(QString::fromLatin1(c), ftInteger, 0);
  extratos.FieldDefs()->Add(QStringLiteral("VALOR"), ftCurrency, 0);
  extratos.CreateDataSet();
  QStringList ajustados, gerados, baixados;
  TCancel cancel;
  auto q =
      OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN WHERE IDLAN BETWEEN 20 AND 23 ORDER BY IDLAN"), {}, true);
  cancel.CancelaBaixas(q.get(), &extratos, nullptr, nullptr, nullptr, nullptr, ajustados, gerados, baixados, 0,
                       QString(), false);
  EXPECT_EQ(baixados.join(u','), QStringLiteral("20,21,22,23"));
  EXPECT_EQ(gerados, QStringList{QStringLiteral("24")});
  EXPECT_EQ(cancel.ValorParcelaBaixaParcial, Currency());
  QStringList linhas;
  for (extratos.First(); !extratos.Eof(); extratos.Next())
    linhas << QStringLiteral("%1/%2/%3/%4")
                  .arg(extratos.FieldByName(QStringLiteral("IDXCX"))->AsString(),
                       extratos.FieldByName(QStringLiteral("TIPO"))->AsString(),
                       extratos.FieldByName(QStringLiteral("IDLAN"))->AsString(),
                       QString::number(extratos.FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToDouble()));
  linhas.sort();
  EXPECT_EQ(linhas, QStringList({QStringLiteral("//22/30"), QStringLiteral("8/3//0")}));
  EXPECT_EQ(V("SELECT VALORBAIXADO FROM FFAT WHERE IDFAT = 51").toDouble(), 0);
  for (int id : {20, 21, 22, 23})
    EXPECT_EQ(Status(id), 0) << id;
}

// Portugal: reversing the settlement of a bill that replaced another reopens the replaced
// bill and, up the chain, the one it replaced, with the optional date that follows the
// settlement.
TEST_P(EstornoDb, ReplacedBillsReopenedUpTheChain)
{
  Param()->UsarDataOp1 = true;
  Param()->DefaultDataOp1 = 2;
  const QDateTime dia(QDate(2026, 3, 10), QTime(0, 0));
  for (int id : {68, 69, 70, 71})
    Baixado(id, {{"DATAOP1", dia}});
  Rel(68, 69, 8);  // 68 is not reopened: its relation is of type 8
  Rel(69, 70, 7);
  Rel(70, 71, 7);
  TCancel cancel;
  cancel.EhPortugal = true;
  QStringList ajustados, gerados, baixados;
  auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN WHERE IDLAN = 71"), {}, true);
  cancel.CancelaBaixas(q.get(), nullptr, nullptr, nullptr, nullptr, nullptr, ajustados, gerados, baixados, 0, QString(),
                       false);
  for (int id : {69, 70, 71}) {
    EXPECT_EQ(Status(id), 0) << id;
    EXPECT_EQ(V(QStringLiteral("SELECT VALORBAIXADO FROM FLAN WHERE IDLAN = %1").arg(id)).toDouble(), 0) << id;
    EXPECT_TRUE(V(QStringLiteral("SELECT DATABAIXA FROM FLAN WHERE IDLAN = %1").arg(id)).isNull()) << id;
  }
  for (int id : {69, 70})
    EXPECT_TRUE(V(QStringLiteral("SELECT DATAOP1 FROM FLAN WHERE IDLAN = %1").arg(id)).isNull()) << id;
  EXPECT_EQ(Status(68), 1);
  EXPECT_EQ(baixados, QStringList{QStringLiteral("71")});
}

// What the settlement wrote elsewhere goes back: the settlement's accounting is reversed in
// a lot of its own and its lines removed; a receivable's pass-on entries lose its share of
// the settled value (one reaching 0 handed back); the tax guide's paid values return to 0;
// an instalment reopens its settled invoice and the entries billed into it, their movement
// counting each reopened entry once.
TEST_P(EstornoDb, ReversalTakesBackWhatTheSettlementWrote)
{
  Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '1.1', '0')"));
  Exec(QStringLiteral("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, RATEIO) VALUES (1, '2.1', '0')"));
  Baixado(80, {{"STATUSEXPORTACAO", 2}});
  for (int tipo : {1, 2})
    Insere(QStringLiteral("ZLANCONT"),
           {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR", "CODCOLCONTA", "CODCONTA"},
           {1, 800 + tipo, 80, tipo, 3, 100, 1, tipo == 1 ? QStringLiteral("1.1") : QStringLiteral("2.1")});
  ModuloCancel* m = Modulo(80);
  QStringList ajustados, gerados, baixados;
  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  try {
    m->Cancel()->CancelaBaixas(m->qLan, nullptr, m->qLanContDeb, m->qLanContCred, m->qLanRatCCu, m->qLanRatDep,
                               ajustados, gerados, baixados, 0, QString(), false);
    m->AplicaAtualizacoes();
    db->Commit();
  } catch (...) {
    db->Rollback();
    throw;
  }
  EXPECT_EQ(Status(80), 0);
  EXPECT_EQ(V("SELECT STATUSEXPORTACAO FROM FLAN WHERE IDLAN = 80").toInt(), 1);
  EXPECT_EQ(Conta("ZLANCONT", QStringLiteral("IDLAN = 80")), 0);
  EXPECT_GE(Conta("CLCTLOTE", QStringLiteral("INTEGRACHAVE = 'EB80'")), 1);

  // the tax guides belong to a part of the fiscal subsystem not built yet
  Garante("DGUIAPERIODO",
          "CREATE TABLE DGUIAPERIODO (CODCOLIGADA SMALLINT NOT NULL, IDGUIA INTEGER NOT NULL, VALORMULTA "
          "NUMERIC(15,4), VALORJUROS NUMERIC(15,4), VALORDEDUCAO NUMERIC(15,4), VALORPAGO NUMERIC(15,4), "
          "PRIMARY KEY (CODCOLIGADA, IDGUIA))",
          {});
  Insere(QStringLiteral("DGUIAPERIODO"),
         {"CODCOLIGADA", "IDGUIA", "VALORMULTA", "VALORJUROS", "VALORDEDUCAO", "VALORPAGO"}, {1, 5, 2, 3, 4, 100});
  Baixado(81, {{"PAGREC", 1}, {"BAIXAAUTORIZADA", 1}});
  Lan(82, {{"VALORORIGINAL", 30}, {"VALORREPASSE", 30}});
  Lan(83, {{"VALORORIGINAL", 70}, {"VALORREPASSE", 60}});
  Repasse(81, 82, 30);
  Repasse(81, 83, 50);
  Baixado(84, {{"IDGUIA", 5}});
  Insere(QStringLiteral("FFAT"),
         {"CODCOLIGADA", "IDFAT", "CODCOLCFO", "CODCFO", "STATUSLAN", "VALORORIGINAL", "VALORBAIXADO"},
         {1, 60, 1, QStringLiteral("F1"), 1, 100, 100});
  Baixado(85, {{"NFOUDUP", 2}, {"IDFAT", 60}});
  Baixado(86, {{"NFOUDUP", 1}, {"IDFAT", 60}, {"VALORORIGINAL", 40}, {"VALORBAIXADO", 40}, {"IDMOV", 9}});
  // the billed movement counts its entry and the invoice's instalment, both settled
  Insere(QStringLiteral("TMOV"),
         {"CODCOLIGADA", "IDMOV", "CODTMV", "STATUS", "IDMOVLCTPECUNO", "NUMEROLCTGERADO", "NUMEROLCTABERTO",
          "GEROUFATURA"},
         {1, 9, QStringLiteral("2.2.01"), QStringLiteral("Q"), 9, 2, 0, 2});
  ajustados.clear();
  gerados.clear();
  baixados.clear();
  TCancel cancel;
  auto q =
      OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FLAN WHERE IDLAN IN (81, 84, 85) ORDER BY IDLAN"), {}, true);
  cancel.CancelaBaixas(q.get(), nullptr, nullptr, nullptr, nullptr, nullptr, ajustados, gerados, baixados, 0, QString(),
                       false);
  EXPECT_EQ(baixados.join(u','), QStringLiteral("81,84,85"));
  EXPECT_EQ(ajustados.join(u','), QStringLiteral("82,83"));
  EXPECT_EQ(gerados, QStringList{QStringLiteral("82")});
  const auto linha = [this](const QString& Sql) {
    auto l = OpenSQLQuery(Sql, {});
    QList<double> r;
    for (int i = 0; i < l->FieldCount(); ++i)
      r << l->Fields(i)->AsFloat();
    return r;
  };
  EXPECT_EQ(linha(QStringLiteral("SELECT VALORORIGINAL, VALORREPASSE FROM FLAN WHERE IDLAN = 82")),
            (QList<double>{0, 0}));
  EXPECT_EQ(linha(QStringLiteral("SELECT VALORORIGINAL, VALORREPASSE FROM FLAN WHERE IDLAN = 83")),
            (QList<double>{20, 10}));
  EXPECT_EQ(linha(QStringLiteral("SELECT VALORMULTA, VALORJUROS, VALORDEDUCAO, VALORPAGO FROM DGUIAPERIODO")),
            (QList<double>{0, 0, 0, 0}));
  EXPECT_EQ(linha(QStringLiteral("SELECT STATUSLAN, VALORBAIXADO FROM FFAT WHERE IDFAT = 60")), (QList<double>{0, 0}));
  EXPECT_EQ(linha(QStringLiteral("SELECT STATUSLAN, VALORBAIXADO FROM FLAN WHERE IDLAN = 86")), (QList<double>{0, 0}));
  EXPECT_TRUE(V("SELECT DATABAIXA FROM FLAN WHERE IDLAN = 86").isNull());
  // each reopened once: the billed entry with its invoice, the instalment by its reversal
  EXPECT_EQ(linha(QStringLiteral("SELECT NUMEROLCTGERADO, NUMEROLCTABERTO FROM TMOV WHERE IDMOV = 9")),
            (QList<double>{2, 2}));
  EXPECT_EQ(V("SELECT STATUS FROM TMOV WHERE IDMOV = 9").toString(), QStringLiteral("F"));
  for (int id : {81, 84, 85})
    EXPECT_EQ(Status(id), 0) << id;
}

// A reversal that fails on its second entry (a settled pass-on entry) leaves the first one,
// its remainder, tax rows and relations as they were once the caller rolls back.
TEST_P(EstornoDb, FailedReversalLeavesEverythingAsItWas)
{
  Baixado(90, {{"VALORORIGINAL", 100}, {"VALORBAIXADO", 60}});
  Lan(91, {{"VALORORIGINAL", 40}});
  Rel(90, 91, 11);
  Lan(92, {{"CLASSIFICACAO", 19}, {"VALORORIGINAL", 3}});
  Rel(90, 92, 9);
  for (const auto& [idTrb, idLan, base] : {std::tuple{1, 90, 60}, std::tuple{2, 91, 40}})
    Insere(QStringLiteral("FTRBLAN"),
           {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB", "BASEDECALCULO", "ALIQUOTA", "VALOR"},
           {1, idTrb, idLan, QStringLiteral("ISS"), base, 5, base * 0.05});
  Baixado(93, {{"PAGREC", 1}});
  Baixado(94, {{"VALORORIGINAL", 30}});
  Repasse(93, 94, 30);
  const auto retrato = [this] {
    QStringList r;
    for (int id : {90, 91, 92, 93, 94})
      r << Linha(id);
    for (const char* t : {"FRELLAN", "FTRBLAN", "FREPASSE"}) {
      auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(t)), {});
      for (; !q->Eof(); q->Next())
        for (int i = 0; i < q->FieldCount(); ++i)
          r << q->Fields(i)->AsString();
    }
    return r;
  };
  const QStringList antes = retrato();
  TCancel cancel;
  QStringList ajustados, gerados, baixados;
  TDatabase* db = DefaultConnection();
  db->StartTransaction();
  QString erro;
  try {
    auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE IDLAN IN (90, 93) ORDER BY IDLAN"), {}, true);
    cancel.CancelaBaixas(q.get(), nullptr, nullptr, nullptr, nullptr, nullptr, ajustados, gerados, baixados, 0,
                         QString(), false);
    db->Commit();
  } catch (const Exception& e) {
    erro = e.Message();
    db->Rollback();
  }
  EXPECT_EQ(erro, QStringLiteral("Erro na atualização do repasse. (Repasse já foi baixado. Cancele a baixa do "
                                 "Repasse.)"));
  EXPECT_EQ(baixados, QStringList{QStringLiteral("90")});
  EXPECT_EQ(retrato(), antes);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(CancelDb);
QX_INSTANTIATE_DB_TEST(EstornoDb);
