#include "PEuContab.h"
#include "InterfaceLancamentoFixture.h"
#include "PEmLan.h"
#include "PEuInsLan.h"
#include "ParametrosFinanceirosGuard.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "RastroSqlite.h"
#include "UiScript.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"

namespace {

// The interface over the entry fixture: customer C1, supplier F1, cost centres 01 and 02,
// departments D1 and D2 of branch 1, ledger account 2.1.
class InsLanDb : public InterfaceLancamentoDb {
public:
  static QString Campos()
  {
    return QStringLiteral("PAGREC;CODFILIAL;CODCFO;CODTDO;NUMERODOCUMENTO;VALORORIGINAL;CODCXA;DATAVENCIMENTO");
  }
  QVariantList Valores(const char* CodCfo, const char* Numero, double Valor) const
  {
    return {QString::fromLatin1(CodCfo) == u"F1" ? 2 : 1, 1, CodCfo, "NF", Numero, Valor, "CX1", Vencimento()};
  }
  // The recorded values of one entry of C1.
  void Registra(TInsLan& I, const char* Numero, double Valor)
  {
    I.LimpaValores();
    const QStringList nomes = Campos().split(u';');
    const QVariantList valores = Valores("C1", Numero, Valor);
    for (int i = 0; i < nomes.size(); ++i)
      I.AtribuiValor(nomes.at(i), valores.at(i));
  }
  void Detalhe(TInsLan& I, std::initializer_list<const char*> Nomes, std::initializer_list<QVariant> Dados)
  {
    I.LimpaValores();
    auto v = Dados.begin();
    for (const char* n : Nomes)
      I.AtribuiValor(QString::fromLatin1(n), *v++);
  }
  QVariant Valor(const QString& Sql) { return ExecSQLValorDB(Db, Sql, {}, QVariant()); }
  int Linhas(const char* Tabela) { return Conta(QString::fromLatin1(Tabela), QStringLiteral("1=1")); }
};

TEST_P(InsLanDb, DirectInsertionAndChange)
{
  CampoComplementar(QStringLiteral("OBSERVACAO"));
  TInsLan ins;
  QString numeroVisto;
  ins.OnAposGravarLancamento = [&](void*, TDataSet* D) {
    numeroVisto = D->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString();
  };
  ins.InsereComValores(Campos() + QStringLiteral(";HISTORICO;CODCCUSTO;CODDEPARTAMENTO"),
                       Valores("C1", "000123", 300) + QVariantList{"Venda de chapas", "01", "D1"});
  ins.InsereRateioCCustoComValores(QStringLiteral("CODCCUSTO;VALOR"), {"01", 100});
  ins.InsereRateioCCustoComValores(QStringLiteral("CODCCUSTO;VALOR"), {"02", 200});
  ins.InsereRateioDeptoComValores(QStringLiteral("CODFILIAL;CODDEPARTAMENTO;VALOR"), {1, "D2", 300});
  ins.InsereComplementoComValores(QStringLiteral("OBSERVACAO"), {"Bloco 7"});
  ins.Grava();
  const int id = ins.IdLan;
  ASSERT_GT(id, 0);
  EXPECT_EQ(numeroVisto, QStringLiteral("000123"));
  EXPECT_FALSE(DefaultConnection()->InTransaction());
  const QString onde = QStringLiteral(" WHERE CODCOLIGADA = 1 AND IDLAN = %1").arg(id);
  EXPECT_EQ(Valor("SELECT CODCFO FROM FLAN" + onde).toString(), "C1");
  EXPECT_EQ(Valor("SELECT PAGREC FROM FLAN" + onde).toInt(), 1);
  EXPECT_EQ(Valor("SELECT CODCOLCFO FROM FLAN" + onde).toInt(), 1);
  EXPECT_EQ(Valor("SELECT NUMERODOCUMENTO FROM FLAN" + onde).toString(), "000123");
  EXPECT_EQ(Valor("SELECT HISTORICO FROM FLAN" + onde).toString(), "Venda de chapas");
  EXPECT_DOUBLE_EQ(Valor("SELECT VALORORIGINAL FROM FLAN" + onde).toDouble(), 300);
  EXPECT_EQ(Valor("SELECT STATUSLAN FROM FLAN" + onde).toInt(), 0);
  EXPECT_EQ(Valor("SELECT CODCCUSTO FROM FLAN" + onde).toString(), "01");
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR FROM FLANRATCCU" + onde + " AND CODCCUSTO = '01'").toDouble(), 100);
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR FROM FLANRATCCU" + onde + " AND CODCCUSTO = '02'").toDouble(), 200);
  EXPECT_EQ(Conta("FLANRATCCU", "CODCOLIGADA = 1 AND IDLAN = " + QString::number(id)), 2);
  EXPECT_EQ(Valor("SELECT CODDEPARTAMENTO FROM FLANRATDEP" + onde).toString(), "D2");
  EXPECT_EQ(Conta("FLANRATDEP", "IDLAN = " + QString::number(id)), 1);
  EXPECT_EQ(Valor("SELECT OBSERVACAO FROM FLANCOMPL" + onde).toString(), "Bloco 7");

  // re-apportioned: one row of the entry's cost centre and department with the new value
  ins.AlteraComValores(id, QStringLiteral("VALORORIGINAL;CODCCUSTO"), {500, "02"}, true);
  ins.GravaAlteracao();
  EXPECT_EQ(ins.IdLan, id);
  EXPECT_DOUBLE_EQ(Valor("SELECT VALORORIGINAL FROM FLAN" + onde).toDouble(), 500);
  EXPECT_EQ(Conta("FLANRATCCU", "IDLAN = " + QString::number(id)), 1);
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR FROM FLANRATCCU" + onde + " AND CODCCUSTO = '02'").toDouble(), 500);
  EXPECT_EQ(Valor("SELECT CODDEPARTAMENTO FROM FLANRATDEP" + onde).toString(), "D1");
  EXPECT_DOUBLE_EQ(Valor("SELECT VALOR FROM FLANRATDEP" + onde).toDouble(), 500);

  // not re-apportioned: the rows stay
  ins.AlteraComValores(id, QStringLiteral("HISTORICO"), {"Chapas polidas"}, false);
  ins.GravaAlteracao();
  EXPECT_EQ(Valor("SELECT HISTORICO FROM FLAN" + onde).toString(), "Chapas polidas");
  EXPECT_EQ(Conta("FLANRATCCU", "IDLAN = " + QString::number(id)), 1);
  EXPECT_EQ(Linhas("FLAN"), 1);
}

TEST_P(InsLanDb, RefusalsLeaveTheDatabaseAsItWas)
{
  struct Caso {
    const char* nome;
    std::function<void(TInsLan&)> Acao;
    QString Mensagem;
    int ObrigUsarRatCCu = 0;
  };
  const auto insere = [this](TInsLan& I) { I.InsereComValores(Campos(), Valores("C1", "1", 100)); };
  const Caso casos[] = {
      {"second insertion",
       [&](TInsLan& I) {
         insere(I);
         insere(I);
       },
       QStringLiteral("A inclusão do lançamento anterior deve ser finalizada.")},
      {"cache while inserting",
       [&](TInsLan& I) {
         insere(I);
         I.Insere();
       },
       QStringLiteral("Não é possível utilizar o cache com um lançamento sendo inserido.")},
      {"protected field changed",
       [&](TInsLan& I) {
         I.InsereComValores(Campos() + QStringLiteral(";STATUSLAN"), Valores("C1", "1", 100) + QVariantList{1});
       },
       QStringLiteral("O campo \"Status do Lançamento\" não pode ser alterado.")},
      {"unknown column",
       [&](TInsLan& I) {
         I.InsereComValores(Campos() + QStringLiteral(";XPTO"), Valores("C1", "1", 100) + QVariantList{1});
       },
       QStringLiteral("Campo 'XPTO' não encontrado")},
      {"fewer values than names",
       [&](TInsLan& I) { I.InsereComValores(Campos() + QStringLiteral(";HISTORICO"), Valores("C1", "1", 100)); },
       QStringLiteral("Foram informados 8 valores para 9 campos.")},
      {"cost-centre row without apportionment",
       [&](TInsLan& I) {
         insere(I);
         I.InsereRateioCCustoComValores(QStringLiteral("CODCCUSTO;VALOR"), {"01", 100});
       },
       QStringLiteral("Não é possível executar esta operação em um conjunto de dados fechado"), 4},
      {"buffered cost-centre row without apportionment", [&](TInsLan& I) { I.InsereRateioCCusto(); },
       QStringLiteral("Não é possível executar esta operação em um conjunto de dados fechado"), 4},
      {"detail without an entry",
       [&](TInsLan& I) {
         I.InsereRateioDeptoComValores(QStringLiteral("CODFILIAL;CODDEPARTAMENTO;VALOR"), {1, "D1", 1});
       },
       QStringLiteral("Para se incluir um rateio por departamento, um lançamento deve ser incluído.")},
      {"managerial split", [&](TInsLan& I) { I.InsereRateioContabil(); },
       QStringLiteral("Para se incluir um rateio contábil, um lançamento deve ser incluído.")},
      {"managerial split without an accounting line",
       [&](TInsLan& I) {
         insere(I);
         I.Modulo()->qLanContDeb->Open();
         I.InsereRateioContabilComValores(QStringLiteral("CODCONTAGER;VALOR"), {"G1", 100});
       },
       QStringLiteral("Para se incluir um rateio contábil, um lançamento contábil deve ser incluído.")},
      {"managerial split of an accounting line",
       [&](TInsLan& I) {
         insere(I);
         TDataSet* deb = I.Modulo()->qLanContDeb;
         deb->Open();
         Linha(deb, {"CODCOLCONTA", "CODCONTA", "VALOR"}, {1, "1.1", 100});
         I.InsereRateioContabil();
       },
       QStringLiteral("A conta contábil \"1.1\" não permite rateio gerencial.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Param()->ObrigUsarRatCCu = c.ObrigUsarRatCCu;
    {
      TInsLan ins;
      EXPECT_EQ(Erro([&] { c.Acao(ins); }), c.Mensagem);
    }
    EXPECT_EQ(Linhas("FLAN"), 0);
    EXPECT_EQ(Linhas("FLANRATCCU"), 0);
    EXPECT_EQ(Linhas("ZLANCONT"), 0);
    EXPECT_EQ(Linhas("FLANRAT"), 0);
    EXPECT_FALSE(DefaultConnection()->InTransaction());
  }
  // a protected field given its own value is accepted
  Param()->ObrigUsarRatCCu = 0;
  TInsLan ins;
  ins.InsereComValores(Campos() + QStringLiteral(";STATUSLAN"), Valores("C1", "1", 100) + QVariantList{0});
  ins.Grava();
  EXPECT_EQ(Linhas("FLAN"), 1);
  // on a change, a protected date given the date it holds is accepted, another date refused
  const int id = ins.IdLan;
  const QDateTime cheque(PEDadosApp()->GetDataBase(), QTime(0, 0));
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET DATACHEQUE = :1"), {cheque});
  ins.AlteraComValores(id, QStringLiteral("DATACHEQUE;HISTORICO"), {cheque, "Cheque"}, false);
  ins.GravaAlteracao();
  EXPECT_EQ(Valor(QStringLiteral("SELECT HISTORICO FROM FLAN")).toString(), "Cheque");
  EXPECT_EQ(Erro([&] { ins.AlteraComValores(id, QStringLiteral("DATACHEQUE"), {cheque.addDays(1)}, false); }),
            QStringLiteral("O campo \"Data do Cheque\" não pode ser alterado."));
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATACHEQUE FROM FLAN")).toDate(), cheque.date());
}

// Each new entry opens its details again: whatever the entry before left read-only in them,
// the new entry's rows take every value given.
TEST_P(InsLanDb, ANewEntrysDetailsTakeTheirValuesWhateverTheLastEntryLeft)
{
  CampoComplementar(QStringLiteral("OBSERVACAO"));
  TInsLan ins;
  ins.InsereComValores(Campos(), Valores("C1", "1", 100));
  ins.InsereComplementoComValores(QStringLiteral("OBSERVACAO"), {"Bloco 1"});
  ins.Grava();
  for (TDataSet* d : {ins.Modulo()->qLanCompl, ins.Modulo()->qTrbLan, ins.Modulo()->qLanContDeb})
    for (int i = 0; i < d->FieldCount(); ++i)
      d->Fields(i)->ReadOnly = true;
  ins.InsereComValores(Campos(), Valores("C1", "2", 200));
  ins.InsereComplementoComValores(QStringLiteral("OBSERVACAO"), {"Bloco 2"});
  ins.Grava();
  EXPECT_EQ(Valor(QStringLiteral("SELECT C.OBSERVACAO FROM FLANCOMPL C INNER JOIN FLAN L ON L.CODCOLIGADA = "
                                 "C.CODCOLIGADA AND L.IDLAN = C.IDLAN WHERE L.NUMERODOCUMENTO = '2'"))
                .toString(),
            "Bloco 2");
  EXPECT_EQ(Linhas("FLANCOMPL"), 2);
}

// At inclusion an entry accounted then gets its lines from the party's defaults, with their
// managerial split; lines given by the caller whose account asks for a split get it from the
// entry's cost centres.
TEST_P(InsLanDb, InclusionPostingsAndTheirManagerialSplit)
{
  Param()->IntegracaoQXRatium = true;
  const QStringList cols{"CODCOLIGADA", "IDCFOCONT",  "CODCOLCFO",   "CODCFO",  "TIPO",
                         "PAGREC",      "PERCENTUAL", "CODCOLCONTA", "CODCONTA"};
  Insere(QStringLiteral("FCFOCONT"), cols, {1, 1, 1, "C1", 1, 1, 100, 1, "1.1"});
  Insere(QStringLiteral("FCFOCONT"), cols, {1, 2, 1, "C1", 2, 1, 100, 1, "2.1"});
  Insere(QStringLiteral("FCFORAT"), {"CODCOLIGADA", "IDCFOCONT", "CODCOLCONTAGER", "CODCONTAGER", "PERCENTUAL"},
         {1, 1, 1, "G2", 100});
  const auto linhas = [&](int Id) {
    QStringList out;
    const auto q =
        OpenSQLQueryDB(Db,
                       QStringLiteral("SELECT TIPO, CODCONTA, VALOR, INCOUBX FROM ZLANCONT WHERE CODCOLIGADA "
                                      "= 1 AND IDLAN = :1 ORDER BY TIPO"),
                       {Id});
    for (; !q->Eof(); q->Next())
      out << QStringLiteral("%1 %2 %3 %4")
                 .arg(q->Fields(0)->AsInteger())
                 .arg(q->Fields(1)->AsString())
                 .arg(q->Fields(2)->AsFloat())
                 .arg(q->Fields(3)->AsInteger());
    return out;
  };
  const auto rateio = [&](int Id) {
    QStringList out;
    const auto q = OpenSQLQueryDB(Db,
                                  QStringLiteral("SELECT R.CODCONTA, R.CODCONTAGER, R.VALOR, R.TIPO FROM FLANRAT R "
                                                 "WHERE R.CODCOLIGADA = 1 AND R.IDLAN = :1 ORDER BY R.CODCONTAGER"),
                                  {Id});
    for (; !q->Eof(); q->Next())
      out << QStringLiteral("%1>%2 %3 %4")
                 .arg(q->Fields(0)->AsString(), q->Fields(1)->AsString())
                 .arg(q->Fields(2)->AsFloat())
                 .arg(q->Fields(3)->AsInteger());
    return out;
  };
  // direct: an entry accounted at inclusion, and one that is not
  for (const auto& [tipoContabil, esperadas, rateadas] :
       {std::tuple{1, QStringList{"1 1.1 300 4", "2 2.1 300 4"}, QStringList{"1.1>G2 300 1"}},
        std::tuple{0, QStringList{}, QStringList{}}}) {
    SCOPED_TRACE(tipoContabil);
    TInsLan ins;
    ins.InsereComValores(Campos() + QStringLiteral(";TIPOCONTABILLAN"),
                         Valores("C1", "000123", 300) + QVariantList{tipoContabil});
    ins.Grava();
    ASSERT_GT(ins.IdLan, 0);
    EXPECT_EQ(linhas(ins.IdLan), esperadas);
    EXPECT_EQ(rateio(ins.IdLan), rateadas);
  }

  // buffered with its own lines: the debit account asks for a split, the entry's cost centres give it
  Param()->CCuDefaultRat = true;
  TInsLan ins;
  Registra(ins, "B1", 100);
  ins.Insere();
  Detalhe(ins, {"CODCCUSTO", "VALOR"}, {"01", 60});
  ins.InsereRateioCCusto();
  Detalhe(ins, {"CODCCUSTO", "VALOR"}, {"02", 40});
  ins.InsereRateioCCusto();
  for (const auto& [tipo, conta] : {std::pair{1, "1.1"}, std::pair{2, "2.1"}}) {
    Detalhe(ins, {"TIPO", "CODCOLCONTA", "CODCONTA", "VALOR"}, {tipo, 1, conta, 100});
    ins.InsereContabil();
  }
  ins.GravaCache();
  const int id =
      ExecSQLValorDB(Db, QStringLiteral("SELECT IDLAN FROM FLAN WHERE NUMERODOCUMENTO = 'B1'"), {}, 0).toInt();
  ASSERT_GT(id, 0);
  EXPECT_EQ(linhas(id), (QStringList{"1 1.1 100 4", "2 2.1 100 4"}));
  EXPECT_EQ(rateio(id), (QStringList{"1.1>G1 60 1", "1.1>G2 40 1"}));
}

// A run's accounting lines take their entry's company, identifier and branch, an identifier
// of their own, their side and the inclusion's kind, also when a field among those is given a
// handler once the run's first lines were made: the handler then runs for each later line.
TEST_P(InsLanDb, ARunsAccountingLinesTakeTheirEntrysKeysAndRunTheirFieldsHandlers)
{
  struct Caso {
    const char* nome;
    const char* campo;  // the line's field given a handler (none: nullptr)
    bool validacao;  // OnValidate, else OnChange
  };
  const Caso casos[] = {
      {"sem tratador", nullptr, false},
      {"TIPO com OnChange", "TIPO", false},
      {"IDLAN com OnValidate", "IDLAN", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TInsLan ins;
    ins.PreencheDefaults = false;
    int chamadas = 0;
    QVariantList vistos;
    // the handlers are set as the second entry is copied, before its lines
    int gravados = 0;
    ins.OnAposGravarLancamento = [&](void*, TDataSet*) {
      if (++gravados != 2 || !c.campo)
        return;
      for (TDataSet* d :
           {static_cast<TDataSet*>(ins.Modulo()->qLanContDeb), static_cast<TDataSet*>(ins.Modulo()->qLanContCred)}) {
        TField* f = d->FieldByName(QString::fromLatin1(c.campo));
        const auto tratador = [&chamadas, &vistos, d](TField* F) {
          ++chamadas;
          vistos << F->Value();
          d->FieldByName(QStringLiteral("COMPLHISTORICO"))->SetAsString(QStringLiteral("visto"));
        };
        if (c.validacao)
          f->OnValidate = tratador;
        else
          f->OnChange = tratador;
      }
    };
    for (const char* n : {"P1", "P2", "P3"}) {
      Registra(ins, n, 100);
      ins.Insere();
      for (const int tipo : {1, 2}) {
        Detalhe(ins, {"TIPO", "CODCOLCONTA", "CODCONTA", "VALOR"}, {tipo, 1, "2.1", 100});
        ins.InsereContabil();
      }
    }
    ins.GravaCache();
    QStringList linhas;
    QSet<int> ids;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT L.NUMERODOCUMENTO, L.CODFILIAL AS FILIALLAN, C.* FROM ZLANCONT C JOIN "
                                      "FLAN L ON L.CODCOLIGADA = C.CODCOLIGADA AND L.IDLAN = C.IDLAN ORDER BY "
                                      "C.IDLANCONT"),
                       {}, [&](TDataSet* D) {
                         const auto v = [D](const char* N) { return D->FieldByName(QString::fromLatin1(N)); };
                         ids << v("IDLANCONT")->AsInteger();
                         EXPECT_EQ(v("CODFILIAL")->AsInteger(), v("FILIALLAN")->AsInteger());
                         linhas << QStringLiteral("%1 %2 %3 %4 %5 %6")
                                       .arg(v("NUMERODOCUMENTO")->AsString(), v("CODCOLIGADA")->AsString(),
                                            v("TIPO")->AsString(), v("INCOUBX")->AsString(), v("ATIVO")->AsString(),
                                            v("COMPLHISTORICO")->AsString());
                       });
    const QString visto = c.campo ? QStringLiteral("visto") : QString();
    EXPECT_EQ(linhas, (QStringList{"P1 1 1 4 1 ", "P1 1 2 4 1 ", "P2 1 1 4 1 " + visto, "P2 1 2 4 1 " + visto,
                                   "P3 1 1 4 1 " + visto, "P3 1 2 4 1 " + visto}));
    EXPECT_EQ(ids.size(), 6);
    if (c.campo) {
      EXPECT_EQ(chamadas, 4);
      // the handler saw the value given: the side, or the entry's identifier
      if (QLatin1String(c.campo) == u"TIPO")
        EXPECT_EQ(vistos, (QVariantList{1, 2, 1, 2}));
      else
        for (const QVariant& v : std::as_const(vistos))
          EXPECT_GT(v.toInt(), 0);
    }
    for (const char* t : {"FLANRAT", "ZLANCONT", "FLAN"})
      ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)), {});
  }
}

// A changed entry's lines on an account that asks for a split get it from the entry's cost
// centres, unless its export status keeps them: inclusion lines at 1 and 2, settlement lines
// at 2.
TEST_P(InsLanDb, AChangedEntrysLinesGetTheirSplitByItsExportStatus)
{
  Param()->IntegracaoQXRatium = true;
  Insere(QStringLiteral("FCFOCONT"),
         {"CODCOLIGADA", "IDCFOCONT", "CODCOLCFO", "CODCFO", "TIPO", "PAGREC", "PERCENTUAL", "CODCOLCONTA", "CODCONTA"},
         {1, 1, 1, "C1", 1, 1, 100, 1, "1.1"});
  Insere(QStringLiteral("FCFORAT"), {"CODCOLIGADA", "IDCFOCONT", "CODCOLCONTAGER", "CODCONTAGER", "PERCENTUAL"},
         {1, 1, 1, "G2", 100});
  for (const auto& [exportacao, inclusao, baixa] : {std::tuple{0, 1, 1}, std::tuple{1, 0, 1}, std::tuple{2, 0, 0}}) {
    SCOPED_TRACE(exportacao);
    Param()->CCuDefaultRat = false;
    TInsLan ins;
    Registra(ins, QStringLiteral("E%1").arg(exportacao).toLatin1().constData(), 100);
    ins.Insere();
    Detalhe(ins, {"CODCCUSTO", "VALOR"}, {"01", 100});
    ins.InsereRateioCCusto();
    for (int i = 0; i < 2; ++i) {
      Detalhe(ins, {"TIPO", "CODCOLCONTA", "CODCONTA", "VALOR"}, {1, 1, "1.1", 100});
      ins.InsereContabil();
    }
    ins.GravaCache();
    const int id = ExecSQLValorDB(Db, QStringLiteral("SELECT IDLAN FROM FLAN WHERE NUMERODOCUMENTO = :1"),
                                  {QStringLiteral("E%1").arg(exportacao)}, 0)
                       .toInt();
    ASSERT_GT(id, 0);
    ASSERT_EQ(Conta("FLANRAT", QStringLiteral("IDLAN = %1").arg(id)), 0);
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET STATUSEXPORTACAO = :1 WHERE IDLAN = :2"), {exportacao, id});
    // the second line stands as a settlement's line
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE ZLANCONT SET INCOUBX = :1 WHERE IDLAN = :2 AND IDLANCONT = (SELECT "
                                    "MAX(IDLANCONT) FROM ZLANCONT WHERE IDLAN = :3)"),
                     {int(opBaixaLan), id, id});

    Param()->CCuDefaultRat = true;
    ins.AlteraComValores(id, QStringLiteral("HISTORICO"), {QStringLiteral("Alterado")}, false);
    ins.GravaAlteracao();
    const auto rateados = [&](int Tipo) {
      return Conta(QStringLiteral("FLANRAT R"),
                   QStringLiteral(
                       "R.IDLAN = %1 AND EXISTS (SELECT 1 FROM ZLANCONT C WHERE C.CODCOLIGADA = "
                       "R.CODCOLIGADA AND C.IDLAN = R.IDLAN AND C.IDLANCONT = R.IDLANCONT AND C.INCOUBX = %2)")
                       .arg(id)
                       .arg(Tipo));
    };
    EXPECT_EQ(rateados(opInclusaoLan), inclusao);
    EXPECT_EQ(rateados(opBaixaLan), baixa);
  }
}

TEST_P(InsLanDb, BufferedEntriesAreWrittenAllOrNone)
{
  TInsLan ins;
  ins.PreencheDefaults = false;
  const auto buffer = [&](const char* Numero, double Valor, double Rateio) {
    Registra(ins, Numero, Valor);
    ins.AtribuiValor(QStringLiteral("IDMOVALTERADO"), 77);
    ins.Insere();
    Detalhe(ins, {"CODCCUSTO", "VALOR"}, {"01", Rateio});
    ins.InsereRateioCCusto();
    for (int tipo : {1, 2}) {
      Detalhe(ins, {"TIPO", "CODCOLCONTA", "CODCONTA", "VALOR"}, {tipo, 1, "2.1", Valor});
      ins.InsereContabil();
    }
  };
  buffer("A1", 100, 100);
  buffer("A2", 200, 200);
  buffer("A3", 300, 300);
  ASSERT_TRUE(ins.ExisteCache());
  EXPECT_EQ(ins.CacheLancamentos()->RecordCount(), 3);
  ins.CacheLancamentos()->Last();
  EXPECT_EQ(Get(ins.CacheLancamentos(), "IDLAN").toInt(), 3);
  ins.GravaCache();
  EXPECT_FALSE(ins.ExisteCache());
  EXPECT_EQ(Linhas("FLAN"), 3);
  EXPECT_EQ(Linhas("FLANRATCCU"), 3);
  EXPECT_EQ(Linhas("ZLANCONT"), 6);
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT R.VALOR FROM FLANRATCCU R INNER JOIN FLAN L ON L.CODCOLIGADA = "
                                        "R.CODCOLIGADA AND L.IDLAN = R.IDLAN WHERE L.NUMERODOCUMENTO = 'A2'"))
                       .toDouble(),
                   200);
  EXPECT_EQ(Conta("ZLANCONT", QStringLiteral("TIPO = 2 AND VALOR = 300")), 1);
  // the customer's last movement is the run's last entry
  const auto ultimo = [&] {
    return Valor(QStringLiteral("SELECT ULTIMODOCUMENTO FROM FCFO WHERE CODCFO = 'C1'")).toString() + u' ' +
           QString::number(Valor(QStringLiteral("SELECT VALORULTIMOLAN FROM FCFO WHERE CODCFO = 'C1'")).toDouble()) +
           u' ' +
           Valor(QStringLiteral("SELECT DATAULTMOVIMENTO FROM FCFO WHERE CODCFO = 'C1'")).toDate().toString(Qt::ISODate);
  };
  const QString base = PEDadosApp()->GetDataBase().toString(Qt::ISODate);
  EXPECT_EQ(ultimo(), QStringLiteral("A3 300 ") + base);

  // the third entry's apportionment does not add up: none of the three is saved
  buffer("B1", 100, 100);
  buffer("B2", 200, 200);
  buffer("B3", 300, 100);
  EXPECT_FALSE(Erro([&] { ins.GravaCache(); }).isEmpty());
  EXPECT_FALSE(ins.ExisteCache());
  EXPECT_FALSE(DefaultConnection()->InTransaction());
  EXPECT_EQ(Linhas("FLAN"), 3);
  EXPECT_EQ(Linhas("FLANRATCCU"), 3);
  EXPECT_EQ(Linhas("ZLANCONT"), 6);
  EXPECT_EQ(ultimo(), QStringLiteral("A3 300 ") + base);
  buffer("C1", 100, 100);
  EXPECT_EQ(Get(ins.CacheLancamentos(), "IDLAN").toInt(), 1);

  // an accounting row neither debit nor credit stops the first entry already
  Detalhe(ins, {"TIPO", "CODCOLCONTA", "CODCONTA", "VALOR"}, {3, 1, "2.1", 100});
  ins.InsereContabil();
  EXPECT_EQ(Erro([&] { ins.GravaCache(); }), QStringLiteral("O lançamento contábil deve ser a débito ou a crédito."));
  EXPECT_EQ(Linhas("FLAN"), 3);
  EXPECT_FALSE(ins.ExisteCache());

  // inside the caller's transaction a failing run is undone alone: the caller's own write and
  // a run written after it are kept when the caller commits
  TDatabase* db = DefaultConnection();
  const auto naTransacao = [&](const char* Tabela) {
    return ExecSQLValorDB(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(Tabela)), {}, 0).toInt();
  };
  db->StartTransaction();
  ExecSQLCommandDB(db, QStringLiteral("UPDATE FCFO SET NOMEFANTASIA = 'Mantido' WHERE CODCFO = 'C1'"), {});
  buffer("D1", 100, 100);
  buffer("D2", 200, 200);
  buffer("D3", 300, 100);
  EXPECT_FALSE(Erro([&] { ins.GravaCache(); }).isEmpty());
  EXPECT_FALSE(ins.ExisteCache());
  ASSERT_TRUE(db->InTransaction());
  EXPECT_EQ(naTransacao("FLAN"), 3);
  EXPECT_EQ(naTransacao("FLANRATCCU"), 3);
  EXPECT_EQ(naTransacao("ZLANCONT"), 6);
  buffer("E1", 100, 100);
  ins.GravaCache();
  db->Commit();
  EXPECT_EQ(Linhas("FLAN"), 4);
  EXPECT_EQ(Conta("FLAN", QStringLiteral("NUMERODOCUMENTO LIKE 'D%'")), 0);
  EXPECT_EQ(Conta("FLAN", QStringLiteral("NUMERODOCUMENTO = 'E1'")), 1);
  EXPECT_EQ(Linhas("ZLANCONT"), 8);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOMEFANTASIA FROM FCFO WHERE CODCFO = 'C1'")).toString(), "Mantido");
  EXPECT_EQ(ultimo(), QStringLiteral("E1 100 ") + base);
}

// A buffered accounting line given no value takes the one its side's totals suggest, counting
// the lines of the entry copied before it and none of the previous entry's.
TEST_P(InsLanDb, BufferedLinesWithoutValueTakeTheSuggestedOne)
{
  TInsLan ins;
  ins.PreencheDefaults = false;
  const auto linha = [&](int Tipo, QVariant Valor) {
    if (Valor.isNull())
      Detalhe(ins, {"TIPO", "CODCOLCONTA", "CODCONTA"}, {Tipo, 1, "2.1"});
    else
      Detalhe(ins, {"TIPO", "CODCOLCONTA", "CODCONTA", "VALOR"}, {Tipo, 1, "2.1", Valor});
    ins.InsereContabil();
  };
  const auto buffer = [&](const char* Numero, double Valor) {
    Registra(ins, Numero, Valor);
    ins.Insere();
    Detalhe(ins, {"CODCCUSTO", "VALOR"}, {"01", Valor});
    ins.InsereRateioCCusto();
  };
  // the credit gets the difference of both debits
  buffer("S1", 100);
  linha(1, 70);
  linha(1, 30);
  linha(2, QVariant());
  // the first line gets the entry's value; the second credit what the first left
  buffer("S2", 250);
  linha(1, QVariant());
  linha(2, 100);
  linha(2, QVariant());
  ins.GravaCache();
  const auto linhas = [&](const char* Numero) {
    QStringList r;
    const auto q = OpenSQLQueryDB(Db,
                                  QStringLiteral("SELECT C.TIPO, C.VALOR FROM ZLANCONT C INNER JOIN FLAN L ON "
                                                 "L.CODCOLIGADA = C.CODCOLIGADA AND L.IDLAN = C.IDLAN WHERE "
                                                 "L.NUMERODOCUMENTO = :1 ORDER BY C.IDLANCONT"),
                                  {QString::fromLatin1(Numero)});
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1 %2").arg(q->Fields(0)->AsInteger()).arg(q->Fields(1)->AsFloat());
    return r;
  };
  EXPECT_EQ(linhas("S1"), (QStringList{"1 70", "1 30", "2 100"}));
  EXPECT_EQ(linhas("S2"), (QStringList{"1 250", "2 100", "2 150"}));
}

// Each buffered accounting line shows its own account's short code and description as it is
// copied into its entry, whichever account the lines before it took in the run; a description
// changed between two runs is the one the second run shows.
// The buffers are made at the first buffered use, here while the module holds the rows of an
// entry written directly: they take the columns of the details all the same.
TEST_P(InsLanDb, BuffersMadeAfterADirectWriteTakeEveryDetail)
{
  TInsLan ins;
  ins.PreencheDefaults = false;
  ins.InsereComValores(Campos(), Valores("C1", "D1", 300));
  ins.InsereRateioCCustoComValores(QStringLiteral("CODCCUSTO;VALOR"), {"01", 100});
  ins.InsereRateioCCustoComValores(QStringLiteral("CODCCUSTO;VALOR"), {"02", 200});
  ins.Grava();
  const int direto = ins.IdLan;
  ASSERT_GT(direto, 0);
  EXPECT_FALSE(ins.ExisteCache());
  for (const char* numero : {"B1", "B2"}) {
    Registra(ins, numero, 100);
    ins.AtribuiValor(QStringLiteral("IDMOVALTERADO"), 77);
    ins.Insere();
    Detalhe(ins, {"CODCCUSTO", "VALOR"}, {"02", 100});
    ins.InsereRateioCCusto();
    for (int tipo : {1, 2}) {
      Detalhe(ins, {"TIPO", "CODCOLCONTA", "CODCONTA", "VALOR"}, {tipo, 1, "2.1", 100});
      ins.InsereContabil();
    }
  }
  ASSERT_TRUE(ins.ExisteCache());
  EXPECT_EQ(ins.CacheLancamentos()->RecordCount(), 2);
  ins.GravaCache();
  EXPECT_FALSE(ins.ExisteCache());
  EXPECT_EQ(Linhas("FLAN"), 3);
  EXPECT_EQ(Conta("FLANRATCCU", QStringLiteral("IDLAN = %1").arg(direto)), 2);
  EXPECT_EQ(Conta("FLANRATCCU", QStringLiteral("IDLAN <> %1 AND CODCCUSTO = '02' AND VALOR = 100").arg(direto)), 2);
  EXPECT_EQ(Conta("ZLANCONT", QStringLiteral("IDLAN <> %1 AND VALOR = 100").arg(direto)), 4);
  EXPECT_EQ(Conta("FLAN", QStringLiteral("NUMERODOCUMENTO IN ('B1', 'B2') AND VALORORIGINAL = 100")), 2);
}

TEST_P(InsLanDb, ABufferedLineShowsItsAccountsTextsInEveryRun)
{
  TInsLan ins;
  ins.PreencheDefaults = false;
  QStringList vistas;
  for (TDataSet* d : {ins.Modulo()->qLanContDeb, ins.Modulo()->qLanContCred}) {
    const TDataSetNotifyEvent antes = d->AfterPost;
    d->AfterPost = [antes, &vistas](TDataSet* D) {
      vistas << Get(D, "CODCONTA").toString() + u' ' + Get(D, "REDUZIDO").toString() + u' ' +
                    Get(D, "DESCRICAO").toString();
      if (antes)
        antes(D);
    };
  }
  const auto buffer = [&](const char* Numero, const char* Debito, const char* Credito) {
    Registra(ins, Numero, 100);
    ins.Insere();
    Detalhe(ins, {"CODCCUSTO", "VALOR"}, {"01", 100});
    ins.InsereRateioCCusto();
    for (const auto& [tipo, conta] : {std::pair{1, Debito}, std::pair{2, Credito}}) {
      Detalhe(ins, {"TIPO", "CODCOLCONTA", "CODCONTA", "VALOR"}, {tipo, 1, conta, 100});
      ins.InsereContabil();
    }
  };
  buffer("A1", "2.1", "1.1");
  buffer("A2", "1.1", "2.1");
  buffer("A3", "1.1", "1.1");
  ins.GravaCache();
  const QString fornecedores = QStringLiteral("1.1 11 Fornecedores"), despesas = QStringLiteral("2.1 21 Despesas");
  EXPECT_EQ(vistas, (QStringList{despesas, fornecedores, fornecedores, despesas, fornecedores, fornecedores}));
  EXPECT_EQ(Linhas("ZLANCONT"), 6);

  ExecSQLCommandDB(Db,
                   QStringLiteral("UPDATE CCONTA SET DESCRICAO = 'Fornecedores nacionais' WHERE CODCOLIGADA = 1 AND "
                                  "CODCONTA = '1.1'"),
                   {});
  vistas.clear();
  buffer("B1", "2.1", "1.1");
  ins.GravaCache();
  EXPECT_EQ(vistas, (QStringList{despesas, QStringLiteral("1.1 11 Fornecedores nacionais")}));
}

// A run of buffered entries reads the cash account's defaults once and draws each counter
// in one block: every entry gets the default, the identifiers follow on without a gap
// (the module's own share of an entry drawing one by one after the block), and a default
// changed between two runs is what the second run takes.
TEST_P(InsLanDb, ARunReadsItsDefaultsOnceAndDrawsItsIdentifiersInABlock)
{
  Param()->OrigemDefaultTabOp = 1;
  Param()->UsarCCusto = true;
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO FCXADEF (CODCOLIGADA, CODCOLCXA, CODCXA, CODCCUSTO) VALUES (1, 1, "
                                  "'CX1', '01')"),
                   {});
  TInsLan ins;
  ins.PreencheDefaults = true;
  const auto buffer = [&](const char* Numero, double Valor, bool ComRateio) {
    Registra(ins, Numero, Valor);
    ins.Insere();
    if (ComRateio) {
      Detalhe(ins, {"CODCCUSTO", "VALOR"}, {"01", Valor});
      ins.InsereRateioCCusto();
    }
  };
  const auto contador = [&](int Coligada, const char* Codigo) {
    return Valor(QStringLiteral("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = %1 AND CODSISTEMA = 'F' AND "
                                "CODAUTOINC = '%2'")
                     .arg(Coligada)
                     .arg(QLatin1String(Codigo)))
        .toInt();
  };
  const auto centros = [&](const char* Onde) {
    return Conta(QStringLiteral("FLAN"), QStringLiteral("CODCCUSTO = '%1'").arg(QLatin1String(Onde)));
  };
  buffer("A1", 100, true);
  buffer("A2", 200, true);
  buffer("A3", 300, false);
  ins.GravaCache();
  EXPECT_EQ(centros("01"), 3);
  const QVariant maiorLan = Valor(QStringLiteral("SELECT MAX(IDLAN) FROM FLAN"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT IDLAN) FROM FLAN")).toInt(), 3);
  EXPECT_EQ(Valor(QStringLiteral("SELECT MAX(IDLAN) - MIN(IDLAN) FROM FLAN")).toInt(), 2);
  EXPECT_EQ(contador(1, "IDLAN"), maiorLan.toInt());
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT IDRATCCU) FROM FLANRATCCU")).toInt(), Linhas("FLANRATCCU"));
  EXPECT_EQ(contador(0, "IDRATCCU"), Valor(QStringLiteral("SELECT MAX(IDRATCCU) FROM FLANRATCCU")).toInt());

  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXADEF SET CODCCUSTO = '02'"), {});
  buffer("B1", 100, false);
  buffer("B2", 200, false);
  ins.GravaCache();
  EXPECT_EQ(centros("02"), 2);
  EXPECT_EQ(centros("01"), 3);
  EXPECT_EQ(Valor(QStringLiteral("SELECT MIN(IDLAN) FROM FLAN WHERE NUMERODOCUMENTO LIKE 'B%'")).toInt(),
            maiorLan.toInt() + 1);
  EXPECT_EQ(contador(1, "IDLAN"), maiorLan.toInt() + 2);
}

// A run inside the caller's transaction, undone whole by the caller: an entry the database
// refuses (its number already used) fails the run in its own call, whether or not the run writes
// the customer's last movement after its rows; the caller's transaction is still open and undone
// by it, and the next run's entries and shares all reach the database.
TEST_P(InsLanDb, ARefusedEntryFailsTheRunThatWritesIt)
{
  TDatabase* db = DefaultConnection();
  const auto buffer = [&](TInsLan& I, const char* Numero, double Valor) {
    Registra(I, Numero, Valor);
    I.Insere();
    Detalhe(I, {"CODCCUSTO", "VALOR"}, {"01", Valor});
    I.InsereRateioCCusto();
  };
  // the entries' counter at the largest number stored, less Menos
  const auto contador = [&](int Menos) {
    ExecSQLCommandDB(db,
                     QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = (SELECT MAX(IDLAN) FROM FLAN) - :1 WHERE "
                                    "CODCOLIGADA = 1 AND CODSISTEMA = 'F' AND CODAUTOINC = 'IDLAN'"),
                     {Menos});
  };
  {
    TInsLan ins;
    buffer(ins, "A1", 100);
    ins.GravaCache();
  }
  ASSERT_EQ(Linhas("FLAN"), 1);
  for (const bool ultimo : {true, false}) {
    SCOPED_TRACE(ultimo);
    const int lancamentos = Linhas("FLAN"), rateios = Linhas("FLANRATCCU");
    TInsLan ins;
    ins.SetDesfeitaPeloChamador(true);
    ins.SetAtualizaUltimoDocumento(ultimo);
    // the run's first entry takes the number of the last one stored
    contador(1);
    db->StartTransaction();
    buffer(ins, "B1", 200);
    buffer(ins, "B2", 300);
    EXPECT_FALSE(Erro([&] { ins.GravaCache(); }).isEmpty());
    EXPECT_TRUE(db->InTransaction());
    db->Rollback();
    EXPECT_EQ(Linhas("FLAN"), lancamentos);
    EXPECT_EQ(Linhas("FLANRATCCU"), rateios);
    contador(0);
    db->StartTransaction();
    buffer(ins, "C1", 200);
    buffer(ins, "C2", 300);
    ins.GravaCache();
    db->Commit();
    EXPECT_EQ(Linhas("FLAN"), lancamentos + 2);
    EXPECT_EQ(Linhas("FLANRATCCU"), rateios + 2);
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT R.VALOR FROM FLANRATCCU R INNER JOIN FLAN L ON L.CODCOLIGADA = "
                                          "R.CODCOLIGADA AND L.IDLAN = R.IDLAN WHERE L.IDLAN = (SELECT MAX(IDLAN) "
                                          "FROM FLAN)"))
                         .toDouble(),
                     300);
  }
}

// The last step of the save (the linked entry of a plug-in) fails: the entry is not saved,
// with or without the caller's transaction.
TEST_P(InsLanDb, FailureAfterTheEntryLeavesNoRow)
{
  struct Comando : QObject {
    Comando()
    {
      QXSPlugin()->Commands()->LoadingOwner = this;
      QXSPlugin()->Commands()->Add(QStringLiteral("Lan"), QStringLiteral("ccOnIncluiLanCasado"), 0, 0,
                                   [](QObject*) { throw Exception(QStringLiteral("casado recusado")); });
      QXSPlugin()->Commands()->LoadingOwner = nullptr;
    }
    ~Comando() override { QXSPlugin()->Commands()->RemoveOwner(this); }
  } comando;
  for (const bool externa : {false, true}) {
    SCOPED_TRACE(externa);
    TInsLan ins;
    TDatabase* db = DefaultConnection();
    if (externa)
      db->StartTransaction();
    ins.InsereComValores(Campos(), Valores("C1", "1", 100));
    EXPECT_EQ(Erro([&] { ins.Grava(); }), QStringLiteral("casado recusado"));
    if (externa) {
      EXPECT_TRUE(db->InTransaction());
      db->Rollback();
    }
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Linhas("FLAN"), 0);
    EXPECT_EQ(Linhas("FLANRATCCU"), 0);
  }
}

TEST_P(InsLanDb, RecordedValues)
{
  TInsLan ins;
  ins.AtribuiValor(QStringLiteral("HISTORICO"), QVariant());
  EXPECT_FALSE(ins.ObtemValor(QStringLiteral("HISTORICO")).isValid());
  ins.AtribuiValor(QStringLiteral("HISTORICO"), QStringLiteral("a"));
  ins.AtribuiValor(QStringLiteral("historico"), QStringLiteral("b"));
  EXPECT_EQ(ins.ObtemValor(QStringLiteral("Historico")).toString(), "a");
  ins.LimpaValores();
  EXPECT_FALSE(ins.ObtemValor(QStringLiteral("HISTORICO")).isValid());
}

// An entry whose values go straight into its buffered row, by the buffer's columns, is the
// entry its names give at Insere: the same columns and values, a column given twice keeping the
// last, a name given among the columns taken too, and the values read back as given. A row
// dropped before Insere leaves the entries buffered before it; a refused value empties the
// buffers as Insere's refusal does.
TEST_P(InsLanDb, AnEntryWrittenIntoItsRowIsTheEntryItsNamesGive)
{
  const QList<QPair<QString, QVariant>> valores{
      {"PAGREC", 1},     {"CODFILIAL", 1},          {"CODCFO", "C1"},           {"CODTDO", "NF"},
      {"CODCXA", "CX2"}, {"NUMERODOCUMENTO", "A1"}, {"VALORORIGINAL", 100.125}, {"DATAVENCIMENTO", Vencimento()},
      {"CODCXA", "CX1"}, {"JUROSDIA", 0.0333333}};
  TInsLan porNome, porColuna;
  for (TInsLan* i : {&porNome, &porColuna}) {
    i->PreencheDefaults = false;
    if (i == &porNome) {
      i->LimpaValores();
      for (const auto& [n, v] : valores)
        i->AtribuiValor(n, v);
    } else {
      i->AbreLinha();
      for (const auto& [n, v] : valores)
        i->AtribuiValorColuna(i->ColunaLancamento(n), v);
    }
    i->AtribuiValor(QStringLiteral("HISTORICO"), QStringLiteral("Venda"));
    EXPECT_EQ(i->ObtemValor(QStringLiteral("CODCXA")).toString(), QStringLiteral("CX2"));
    EXPECT_EQ(i->ObtemValor(QStringLiteral("JUROSDIA")).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(i->ObtemValor(QStringLiteral("JUROSDIA")).toDouble(), 0.0333333);
    i->Insere();
  }
  TDataSet* a = porNome.CacheLancamentos();
  TDataSet* b = porColuna.CacheLancamentos();
  ASSERT_EQ(a->RecordCount(), 1);
  ASSERT_EQ(b->RecordCount(), 1);
  for (int c = 0; c < a->FieldCount(); ++c) {
    const TField* f = a->Fields(c);
    EXPECT_EQ(b->FieldByName(f->FieldName)->Value(), f->Value()) << qPrintable(f->FieldName);
  }
  EXPECT_EQ(b->FieldByName(QStringLiteral("CODCXA"))->AsString(), QStringLiteral("CX1"));
  EXPECT_EQ(b->FieldByName(QStringLiteral("HISTORICO"))->AsString(), QStringLiteral("Venda"));
  // a row opened and dropped: the entry before it stays, alone
  porColuna.AbreLinha();
  porColuna.AtribuiValorColuna(porColuna.ColunaLancamento(QStringLiteral("NUMERODOCUMENTO")), QStringLiteral("A2"));
  porColuna.LimpaValores();
  ASSERT_EQ(b->RecordCount(), 1);
  b->First();
  EXPECT_EQ(b->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString(), QStringLiteral("A1"));
  // a column the buffer keeps read-only refuses another value by either way, the buffers emptied
  for (TInsLan* i : {&porNome, &porColuna}) {
    SCOPED_TRACE(i == &porNome ? "nome" : "coluna");
    TField* soLeitura = i->ColunaLancamento(QStringLiteral("SERIEDOCUMENTO"));
    soLeitura->ReadOnly = true;
    const QString erro = Erro([&] {
      if (i == &porNome) {
        Registra(*i, "A3", 300);
        i->AtribuiValor(QStringLiteral("SERIEDOCUMENTO"), QStringLiteral("B"));
        i->Insere();
      } else {
        i->AbreLinha();
        i->AtribuiValorColuna(i->ColunaLancamento(QStringLiteral("NUMERODOCUMENTO")), QStringLiteral("A3"));
        i->AtribuiValorColuna(soLeitura, QStringLiteral("B"));
      }
    });
    EXPECT_TRUE(erro.contains(QStringLiteral("não pode ser alterado"))) << qPrintable(erro);
    EXPECT_FALSE(i->ExisteCache());
    soLeitura->ReadOnly = false;
  }
}

// A detail row whose values go straight into its buffered row, by the buffer's columns, is the
// row its names give, for each detail: the same columns and values, a column given twice keeping
// the last and a name given among the columns taken too. A row dropped before its insertion
// leaves the rows before it; a key of the entry's refuses another value, emptying the buffers as
// the insertion's refusal does; a run writes the rows.
TEST_P(InsLanDb, ADetailWrittenIntoItsRowIsTheDetailItsNamesGive)
{
  // a company customer, whose entries take tax rows
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCFO SET PESSOAFISOUJUR = 'J' WHERE CODCFO = 'C1'"), {});
  using D = TInsLan::TDetalheLan;
  struct Caso {
    const char* nome;
    D detalhe;
    QList<QPair<QString, QVariant>> valores;  // the last one given by name
    void (TInsLan::*insere)();
    const char* tabela;
  };
  const Caso casos[] = {
      {"centro de custo",
       D::RateioCCusto,
       {{"CODCCUSTO", "01"}, {"VALOR", 60.5}, {"VALOR", 100}, {"HISTORICO", "Parte"}},
       &TInsLan::InsereRateioCCusto,
       "FLANRATCCU"},
      {"departamento",
       D::RateioDepto,
       {{"CODFILIAL", 1}, {"CODDEPARTAMENTO", "D1"}, {"VALOR", 100}},
       &TInsLan::InsereRateioDepto,
       "FLANRATDEP"},
      {"tributo",
       D::Tributo,
       {{"CODTRB", "IR"}, {"ALIQUOTA", 1.5}, {"BASEDECALCULO", 100}, {"VALOR", 1.5}, {"CODRETENCAO", "1708"}},
       &TInsLan::InsereTributo,
       "FTRBLAN"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TInsLan porNome, porColuna;
    for (TInsLan* i : {&porNome, &porColuna}) {
      i->PreencheDefaults = false;
      Registra(*i, "A1", 100);
      i->Insere();
      if (i == &porNome) {
        i->LimpaValores();
        for (const auto& [n, v] : c.valores)
          i->AtribuiValor(n, v);
      } else {
        i->AbreLinhaDetalhe(c.detalhe);
        for (qsizetype k = 0; k + 1 < c.valores.size(); ++k)
          i->AtribuiValorColuna(i->ColunaDetalhe(c.detalhe, c.valores.at(k).first), c.valores.at(k).second);
        i->AtribuiValor(c.valores.last().first, c.valores.last().second);
      }
      (i->*c.insere)();
    }
    TDataSet* a = porNome.BufferDetalhe(c.detalhe);
    TDataSet* b = porColuna.BufferDetalhe(c.detalhe);
    ASSERT_EQ(a->RecordCount(), 1);
    ASSERT_EQ(b->RecordCount(), 1);
    for (int k = 0; k < a->FieldCount(); ++k) {
      const TField* f = a->Fields(k);
      EXPECT_EQ(b->FieldByName(f->FieldName)->Value(), f->Value()) << qPrintable(f->FieldName);
    }
    EXPECT_EQ(b->FieldByName(QStringLiteral("IDLAN"))->AsInteger(), 1);
    // a row opened and dropped: the row before it stays, alone
    porColuna.AbreLinhaDetalhe(c.detalhe);
    porColuna.AtribuiValorColuna(porColuna.ColunaDetalhe(c.detalhe, QStringLiteral("VALOR")), 7);
    porColuna.LimpaValores();
    ASSERT_EQ(b->RecordCount(), 1);
    b->First();
    EXPECT_EQ(b->FieldByName(QStringLiteral("VALOR"))->Value(), a->FieldByName(QStringLiteral("VALOR"))->Value());
    // the run writes the entry and its row
    porColuna.GravaCache();
    EXPECT_EQ(Linhas("FLAN"), 1);
    EXPECT_EQ(Linhas(c.tabela), 1);
    // the entry's key refuses another value by either way, the buffers emptied
    for (TInsLan* i : {&porNome, &porColuna}) {
      SCOPED_TRACE(i == &porNome ? "nome" : "coluna");
      Registra(*i, "A2", 200);
      i->Insere();
      const QString erro = Erro([&] {
        if (i == &porNome) {
          i->LimpaValores();
          i->AtribuiValor(QStringLiteral("IDLAN"), 99);
          (i->*c.insere)();
        } else {
          i->AbreLinhaDetalhe(c.detalhe);
          i->AtribuiValorColuna(i->ColunaDetalhe(c.detalhe, QStringLiteral("IDLAN")), 99);
        }
      });
      EXPECT_TRUE(erro.contains(QStringLiteral("não pode ser alterado"))) << qPrintable(erro);
      EXPECT_FALSE(i->ExisteCache());
      EXPECT_EQ(i->BufferDetalhe(c.detalhe)->RecordCount(), 0);
    }
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.tabela)), {});
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
  }
}

// A buffered entry is written with the values it was given over the new entry's defaults and
// with the defaults of the columns it left out; a column not in use (read-only once the defaults
// are set) takes only the default's own value, any other refused with nothing written.
TEST_P(InsLanDb, BufferedEntriesTakeTheirValuesOverTheDefaults)
{
  Param()->UsarValorOp1 = true;
  Param()->UsarValorOp2 = false;
  struct Caso {
    const char* coluna;
    QVariant valor;
    bool aceito;
  };
  const Caso casos[] = {
      {"VALOROP1", 5.25, true},
      {"VALOROP2", 0, true},
      {"VALOROP2", 7, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.coluna), c.valor.toString()).toStdString());
    TInsLan ins;
    ins.PreencheDefaults = false;
    Registra(ins, "A1", 100);
    ins.AtribuiValor(QStringLiteral("SERIEDOCUMENTO"), QStringLiteral("B"));
    ins.AtribuiValor(QStringLiteral("CNABACEITE"), 1);
    ins.AtribuiValor(QString::fromLatin1(c.coluna), c.valor);
    ins.Insere();
    Registra(ins, "A2", 200);
    ins.Insere();
    if (!c.aceito) {
      EXPECT_TRUE(Erro([&] { ins.GravaCache(); }).contains(QStringLiteral("não pode ser alterado")));
      EXPECT_EQ(Linhas("FLAN"), 0);
      continue;
    }
    ins.GravaCache();
    const auto coluna = [&](const char* Numero, const char* Coluna) {
      return Valor(QStringLiteral("SELECT %1 FROM FLAN WHERE NUMERODOCUMENTO = '%2'")
                       .arg(QLatin1String(Coluna), QLatin1String(Numero)));
    };
    EXPECT_DOUBLE_EQ(coluna("A1", c.coluna).toDouble(), c.valor.toDouble());
    EXPECT_EQ(coluna("A1", "SERIEDOCUMENTO").toString(), QStringLiteral("B"));
    EXPECT_EQ(coluna("A1", "CNABACEITE").toInt(), 1);
    EXPECT_DOUBLE_EQ(coluna("A1", "VALORORIGINAL").toDouble(), 100);
    // the second entry and the columns the first left out keep the defaults
    EXPECT_EQ(coluna("A2", "SERIEDOCUMENTO").toString(), QStringLiteral("@@@"));
    EXPECT_EQ(coluna("A2", "CNABACEITE").toInt(), 0);
    EXPECT_DOUBLE_EQ(coluna("A2", c.coluna).toDouble(), 0);
    EXPECT_FALSE(coluna("A2", c.coluna).isNull());
    for (const char* n : {"A1", "A2"}) {
      EXPECT_DOUBLE_EQ(coluna(n, "VALORBASEIRRF").toDouble(), 100);
      EXPECT_EQ(coluna(n, "BAIXAAUTORIZADA").toInt(), 1);
      EXPECT_DOUBLE_EQ(coluna(n, "VALORBAIXADO").toDouble(), 0);
      EXPECT_FALSE(coluna(n, "VALORBAIXADO").isNull());
    }
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
  }
}

// A run copies a buffered value that is in its field's form as it stands, into the entry and
// into its cost-centre row, and passes any other through its field's conversion as before: a
// text longer than a size its buffer column was given since is cut to it, a number outside a
// range given since is refused with the field's message and nothing is written, a number
// within it is written.
TEST_P(InsLanDb, ARunCopiesAsTheyStandOnlyTheValuesInTheirFieldsForm)
{
  struct Caso {
    const char* nome;
    bool rateio;  // the column of the cost-centre row's buffer, else of the entry's
    const char* coluna;  // given a setting after the values
    int tamanho;  // the size given, 0: as it is
    int minimo, maximo;  // the range given
    const char* gravado;  // the column as written; nullptr: refused
  };
  const Caso casos[] = {
      {"na forma dos campos", false, "HISTORICO", 0, 0, 0, "Venda de chapas"},
      {"texto maior que o campo", false, "HISTORICO", 5, 0, 0, "Venda"},
      {"texto do rateio maior que o campo", true, "HISTORICO", 6, 0, 0, "Rateio"},
      {"número fora da faixa", false, "CODFILIAL", 0, 2, 5, nullptr},
      {"número na faixa", false, "CODFILIAL", 0, 1, 5, "1"},
  };
  quint64 naForma = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TInsLan ins;
    ins.PreencheDefaults = false;
    Registra(ins, "A1", 100);
    ins.AtribuiValor(QStringLiteral("HISTORICO"), QStringLiteral("Venda de chapas"));
    ins.Insere();
    Detalhe(ins, {"CODCCUSTO", "VALOR", "HISTORICO"}, {"01", 100, "Rateio das chapas"});
    ins.InsereRateioCCusto();
    const QString coluna = QString::fromLatin1(c.coluna);
    TField* f = c.rateio ? ins.ColunaDetalhe(TInsLan::TDetalheLan::RateioCCusto, coluna) : ins.ColunaLancamento(coluna);
    ASSERT_NE(f, nullptr);
    if (c.tamanho)
      f->Size = c.tamanho;
    if (auto* n = dynamic_cast<TIntegerField*>(f)) {
      n->MinValue = c.minimo;
      n->MaxValue = c.maximo;
    }
    const quint64 antes = ins.ValoresCopiadosNaForma();
    if (!c.gravado) {
      EXPECT_EQ(Erro([&] { ins.GravaCache(); }),
                QStringLiteral("1 não é um valor válido para o campo 'CODFILIAL'. O intervalo permitido é de 2 a 5"));
      EXPECT_EQ(Linhas("FLAN"), 0);
      EXPECT_EQ(Linhas("FLANRATCCU"), 0);
      continue;
    }
    ins.GravaCache();
    const quint64 copiados = ins.ValoresCopiadosNaForma() - antes;
    // the first case copies every value as it stands; each other converts the one value
    // out of its field's form
    if (!naForma) {
      naForma = copiados;
      EXPECT_GT(naForma, 10u);
    } else {
      EXPECT_EQ(copiados, naForma - 1);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT %1 FROM %2").arg(coluna, QLatin1String(c.rateio ? "FLANRATCCU" : "FLAN")))
                  .toString(),
              QString::fromUtf8(c.gravado));
    EXPECT_EQ(Valor(QStringLiteral("SELECT VALORORIGINAL FROM FLAN")).toDouble(), 100);
    EXPECT_EQ(Valor(QStringLiteral("SELECT VALOR FROM FLANRATCCU")).toDouble(), 100);
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLANRATCCU"), {});
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
  }
}

// A run writes each entry and its cost-centre row as copying the same buffered row in direct
// mode writes them, columns and defaults alike: whether the defaults are worked out for each
// entry or kept from the run's first one, also when a parameter they come from changes after
// the run's second entry. An entry numbered after its identifier takes its own.
TEST_P(InsLanDb, BufferedEntriesAreWrittenAsDirectOnes)
{
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    bool numeroDoId;
  };
  const Caso casos[] = {
      {"parâmetros de fábrica", [] {}, false},
      {"número do identificador",
       [this] {
         Param()->CopiaRefParaDoc = true;
         Param()->TamNumeroDoc = 6;
         Param()->PreencheZerosEsq = true;
       },
       true},
      {"previsão de baixa e fórmulas",
       [this] {
         Param()->UsarDataPrevBx = true;
         Param()->UsarFormulasParaValores = true;
         Param()->DfFormulaJuros = QStringLiteral("JUR");
         Param()->DfFormulaMulta = QStringLiteral("MUL");
       },
       false},
  };
  const QStringList nomes = Campos().split(u';');
  // the rows of a table by entry, each column but the identifiers as text
  const auto linhas = [&](const char* Tabela, bool NumeroDoId) {
    QStringList r;
    ForEachSQLRecordDB(Db, QStringLiteral("SELECT * FROM %1 ORDER BY IDLAN").arg(QLatin1String(Tabela)), {},
                       [&](TDataSet* D) {
                         QStringList c;
                         for (int i = 0; i < D->FieldCount(); ++i) {
                           const TField* f = D->Fields(i);
                           if (f->FieldName == u"IDLAN" || f->FieldName == u"IDRATCCU")
                             continue;
                           if (NumeroDoId && f->FieldName == u"NUMERODOCUMENTO") {
                             EXPECT_EQ(f->AsString(),
                                       D->FieldByName(QStringLiteral("IDLAN"))->AsString().rightJustified(6, u'0'));
                             continue;
                           }
                           c << f->FieldName + u'=' + (f->IsNull() ? QStringLiteral("null") : f->AsString());
                         }
                         r << c.join(u',');
                       });
    return r;
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    QStringList porModo[2][2];
    for (const bool buffer : {false, true}) {
      SCOPED_TRACE(buffer);
      const ParametrosFinanceirosGuard antes;
      c.prepara();
      TInsLan ins;
      ins.PreencheDefaults = false;
      // the parameter a default comes from changes once the second entry is copied
      int gravados = 0;
      ins.OnAposGravarLancamento = [&](void*, TDataSet*) {
        if (++gravados == 2)
          Param()->EntidadeBeneficente = true;
      };
      for (int i = 1; i <= 3; ++i) {
        QStringList n = nomes;
        QVariantList v = Valores("C1", QStringLiteral("N%1").arg(i).toLatin1().constData(), 100 * i);
        if (c.numeroDoId) {
          v.removeAt(n.indexOf(QStringLiteral("NUMERODOCUMENTO")));
          n.removeAll(QStringLiteral("NUMERODOCUMENTO"));
        }
        ins.LimpaValores();
        for (int k = 0; k < n.size(); ++k)
          ins.AtribuiValor(n.at(k), v.at(k));
        ins.Insere();
        if (buffer) {
          Detalhe(ins, {"CODCCUSTO", "VALOR"}, {"01", 100 * i});
          ins.InsereRateioCCusto();
        } else {
          ins.CopiaCamposDataSet(ins.CacheLancamentos());
          ins.InsereRateioCCustoComValores(QStringLiteral("CODCCUSTO;VALOR"), {"01", 100 * i});
          ins.Grava();
          ins.LimpaCache();
        }
      }
      if (buffer)
        ins.GravaCache();
      porModo[buffer][0] = linhas("FLAN", c.numeroDoId);
      porModo[buffer][1] = linhas("FLANRATCCU", false);
      ASSERT_EQ(porModo[buffer][0].size(), 3);
      ASSERT_EQ(porModo[buffer][1].size(), 3);
      ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLANRATCCU"), {});
      ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
    }
    for (int t = 0; t < 2; ++t)
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(porModo[1][t].at(i), porModo[0][t].at(i)) << t << ' ' << i;
    // the parameter's change reached the third entry alone
    EXPECT_TRUE(porModo[1][0].at(1).contains(QStringLiteral("PERCENTBASEINSS=100,")))
        << porModo[1][0].at(1).toStdString();
    EXPECT_TRUE(porModo[1][0].at(2).contains(QStringLiteral("PERCENTBASEINSS=0,")))
        << porModo[1][0].at(2).toStdString();
  }
}

// Runs one after another on one entry object: the defaults the first run worked out serve the
// next run's entries while the connection and every parameter are as they were, and are worked
// out again when a parameter changes (one they come from or any other) or a change of one of
// their fields is watched; an entry written between the runs, outside a run, works out its own.
// Each second run writes the rows a new object's run of the same entries writes.
TEST_P(InsLanDb, TheNextRunTakesTheKeptDefaultsWhileWhatTheyCameFromHolds)
{
  int vistos = 0;
  struct Caso {
    const char* nome;
    std::function<void(TInsLan&)> entre;
    int aplicados;  // entries of the second run that took kept defaults
    const char* percentual;  // PERCENTBASEINSS of the second run's entries
  };
  const Caso casos[] = {
      {"nada muda", [](TInsLan&) {}, 2, "100"},
      {"parâmetro de que vêm", [this](TInsLan&) { Param()->EntidadeBeneficente = true; }, 1, "0"},
      {"outro parâmetro", [this](TInsLan&) { Param()->NomeTabOp1 = QStringLiteral("Obra"); }, 1, "100"},
      {"lançamento fora de uma execução",
       [this](TInsLan& I) {
         const quint64 antes = I.Modulo()->Lancamento()->DefaultsGuardadosAplicados();
         I.InsereComValores(Campos(), Valores("C1", "D1", 50));
         I.Grava();
         EXPECT_EQ(I.Modulo()->Lancamento()->DefaultsGuardadosAplicados(), antes);
       },
       2, "100"},
      {"campo vigiado",
       [&vistos](TInsLan& I) {
         I.Modulo()->qLan->FieldByName(QStringLiteral("VALORBASEIRRF"))->OnChange = [&vistos](TField*) { ++vistos; };
       },
       0, "100"},
  };
  const auto execucao = [this](TInsLan& I, const char* Prefixo) {
    for (int i = 1; i <= 2; ++i) {
      Registra(I, QStringLiteral("%1%2").arg(QLatin1String(Prefixo)).arg(i).toLatin1().constData(), 100 * i);
      I.Insere();
      Detalhe(I, {"CODCCUSTO", "VALOR"}, {"01", 100 * i});
      I.InsereRateioCCusto();
    }
    I.GravaCache();
  };
  // the second run's rows, each column but the identifiers as text
  const auto linhas = [this](const char* Tabela) {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT * FROM %1 WHERE IDLAN IN (SELECT IDLAN FROM FLAN WHERE "
                                      "NUMERODOCUMENTO LIKE 'B%') ORDER BY IDLAN")
                           .arg(QLatin1String(Tabela)),
                       {}, [&](TDataSet* D) {
                         QStringList c;
                         for (int i = 0; i < D->FieldCount(); ++i) {
                           const TField* f = D->Fields(i);
                           if (f->FieldName != u"IDLAN" && f->FieldName != u"IDRATCCU")
                             c << f->FieldName + u'=' + (f->IsNull() ? QStringLiteral("null") : f->AsString());
                         }
                         r << c.join(u',');
                       });
    return r;
  };
  const auto limpa = [this] {
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLANRATCCU"), {});
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const ParametrosFinanceirosGuard antes;
    QStringList escritas[2];
    {
      TInsLan ins;
      const TLancamento* lancamento = ins.Modulo()->Lancamento();
      execucao(ins, "A");
      EXPECT_EQ(lancamento->DefaultsGuardadosAplicados(), 1u);
      vistos = 0;
      c.entre(ins);
      execucao(ins, "B");
      EXPECT_EQ(lancamento->DefaultsGuardadosAplicados(), 1u + c.aplicados);
      if (c.aplicados == 0) {
        EXPECT_GT(vistos, 0);
      }
      escritas[0] = linhas("FLAN") + linhas("FLANRATCCU");
    }
    limpa();
    {
      TInsLan nova;
      execucao(nova, "B");
      escritas[1] = linhas("FLAN") + linhas("FLANRATCCU");
    }
    limpa();
    ASSERT_EQ(escritas[0].size(), 4);
    EXPECT_EQ(escritas[0], escritas[1]);
    for (int i = 0; i < 2; ++i)
      EXPECT_TRUE(escritas[0].at(i).contains(QStringLiteral("PERCENTBASEINSS=%1,").arg(QLatin1String(c.percentual))))
          << escritas[0].at(i).toStdString();
  }
}

// Each entry of a run has its optional and parameter fields labelled, shown and writable as
// the parameters of its moment say: a parameter changed after the first entry is seen by the
// second, and changed back by the third.
TEST_P(InsLanDb, ARunsEntriesAreConfiguredByTheParametersOfTheirMoment)
{
  const ParametrosFinanceirosGuard antes;
  const auto inicial = [this] {
    Param()->UsarValorOp1 = true;
    Param()->NomeValorOp1 = QStringLiteral("Seguro");
    Param()->UsarValorOp2 = false;
    Param()->UsarSegundoNum = true;
  };
  inicial();
  TInsLan ins;
  ins.PreencheDefaults = false;
  QStringList vistos;
  int gravados = 0;
  ins.OnAposGravarLancamento = [&](void*, TDataSet* D) {
    QStringList e;
    for (const char* n : {"VALOROP1", "VALOROP2", "SEGUNDONUMERO"}) {
      const TField* f = D->FieldByName(QString::fromLatin1(n));
      e << QStringLiteral("%1:%2:%3").arg(f->DisplayLabel).arg(f->Visible).arg(f->ReadOnly);
    }
    vistos << e.join(u' ');
    if (++gravados == 1) {
      Param()->NomeValorOp1 = QStringLiteral("Frete");
      Param()->UsarValorOp2 = true;
      Param()->UsarSegundoNum = false;
    } else
      inicial();
  };
  for (const char* n : {"C1", "C2", "C3"}) {
    Registra(ins, n, 100);
    ins.Insere();
  }
  ins.GravaCache();
  EXPECT_EQ(Linhas("FLAN"), 3);
  const QString primeiro = QStringLiteral("Seguro:1:0 :0:1 :1:0");
  EXPECT_EQ(vistos, (QStringList{primeiro, QStringLiteral("Frete:1:0 :1:0 :0:1"), primeiro}));
}

// A run's third entry that fails a check before the post (what it names is read for the run
// and the first two named otherwise) fails the run with the check's message, leaving nothing
// written; the same run with the third entry right is written whole.
TEST_P(InsLanDb, ARunsThirdEntryIsCheckedOnItsOwnValues)
{
  Insere(QStringLiteral("FCXA"), {"CODCOLIGADA", "CODCXA", "DESCRICAO", "ATIVA"},
         {1, QStringLiteral("CX2"), QStringLiteral("Fechado"), 0});
  CliFor(1, QStringLiteral("C2"), {"PAGREC", "PESSOAFISOUJUR", "ATIVO"}, {1, QStringLiteral("F"), 0});
  struct Caso {
    const char* coluna;
    const char* valor;
    QString mensagem;
  };
  const Caso casos[] = {
      {"CODCXA", "CX2",
       QStringLiteral("Lançamento não pode ser incluído/alterado.\rA Conta Caixa selecionada está inativa.")},
      {"CODTDO", "XX", QStringLiteral("Tipo de documento \"XX\" não encontrado.")},
      {"CODCFO", "C2", QStringLiteral("O Cli/For C2  está inativo.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.coluna);
    TInsLan ins;
    ins.PreencheDefaults = false;
    for (const bool certo : {false, true}) {
      for (int i = 1; i <= 3; ++i) {
        Registra(ins, QStringLiteral("T%1").arg(i).toLatin1().constData(), 100 * i);
        if (i == 3 && !certo)
          ins.AtribuiValor(QString::fromLatin1(c.coluna), QString::fromLatin1(c.valor));
        ins.Insere();
        Detalhe(ins, {"CODCCUSTO", "VALOR"}, {"01", 100 * i});
        ins.InsereRateioCCusto();
      }
      if (certo) {
        ins.GravaCache();
        EXPECT_EQ(Linhas("FLAN"), 3);
        EXPECT_EQ(Linhas("FLANRATCCU"), 3);
      } else {
        EXPECT_EQ(Erro([&] { ins.GravaCache(); }), c.mensagem);
        EXPECT_EQ(Linhas("FLAN"), 0);
        EXPECT_EQ(Linhas("FLANRATCCU"), 0);
        EXPECT_FALSE(DefaultConnection()->InTransaction());
      }
    }
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLANRATCCU"), {});
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
  }
}

TEST_P(InsLanDb, AutomaticApportionment)
{
  struct Caso {
    const char* nome;
    bool padrao;
    double valor;
    int obrig;
    QList<QPair<QString, double>> linhas;
  };
  const Caso casos[] = {
      {"party defaults", true, 100, 0, {{"01", 60}, {"02", 40}}},
      {"entry's cost centre", false, 100, 0, {{"01", 100}}},
      {"apportionment not used", false, 100, 4, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FCFORATCCU"), {});
    if (c.padrao)
      for (const auto& [cc, p] : {std::pair{"01", 60}, std::pair{"02", 40}})
        Insere(QStringLiteral("FCFORATCCU"),
               {"CODCOLIGADA", "IDCFORATCCU", "CODCOLCFO", "CODCFO", "CODCCUSTO", "PERCENTUAL"},
               {1, p > 50 ? 1 : 2, 1, "C1", cc, p});
    Param()->ObrigUsarRatCCu = c.obrig;
    TInsLan ins;
    ins.InsereComValores(Campos() + QStringLiteral(";CODCCUSTO"), Valores("C1", "1", c.valor) + QVariantList{"01"});
    ins.Modulo()->CompletaRateio();
    TDataSet* r = ins.Modulo()->qLanRatCCu;
    QList<QPair<QString, double>> linhas;
    if (r->Active())
      for (r->First(); !r->Eof(); r->Next())
        linhas << qMakePair(Get(r, "CODCCUSTO").toString(), Get(r, "VALOR").toDouble());
    EXPECT_EQ(linhas, c.linhas);
    if (!c.linhas.isEmpty()) {
      r->First();
      EXPECT_EQ(Get(r, "NOME").toString(), QStringLiteral("Lavra"));
    }
  }
}

TEST(InsLanTextos, DisplayTextsAndMasks)
{
  struct Caso {
    QVariant valor;
    const char* cnab;
    const char* simNao;
    const char* baixa;
  };
  const Caso casos[] = {
      {QVariant(), "Não Remetido", "Não", ""},
      {0, "Não Remetido", "Não", "Não"},
      {1, "Remetido", "Sim", "Sim"},
      {2, "Registrado", "Não", "Sim"},
      {3, "Recusado", "Não", ""},
      {5, "Cancelado", "Não", ""},
      {6, "", "Não", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor.toString().toStdString());
    EXPECT_EQ(TfPEmLan::TextoCNABStatus(c.valor), QString::fromUtf8(c.cnab));
    EXPECT_EQ(TfPEmLan::TextoSimNao(c.valor), QString::fromUtf8(c.simNao));
    EXPECT_EQ(TfPEmLan::TextoBaixaAutorizada(c.valor), QString::fromUtf8(c.baixa));
  }
  EXPECT_EQ(TfPEmLan::ValorMesCompetencia(QStringLiteral("05/2024")).toDateTime().date(), QDate(2024, 5, 1));
  EXPECT_TRUE(TfPEmLan::ValorMesCompetencia(QStringLiteral("  /    ")).isNull());
  EXPECT_EQ(TfPEmLan::TextoMesCompetencia(QDateTime(QDate(2024, 5, 1), QTime(0, 0))), QStringLiteral("05/2024"));
  // 5 and 9 withheld together make 10
  EXPECT_EQ(TfPEmLan::CombinaClassificacao(9, 5), 10);
  EXPECT_EQ(TfPEmLan::CombinaClassificacao(5, 9), 10);
  EXPECT_EQ(TfPEmLan::CombinaClassificacao(10, 5), 10);
  EXPECT_EQ(TfPEmLan::CombinaClassificacao(0, 5), 5);
}

}  // namespace

namespace {

// The withholding entries generated on save go in the same transaction as the entry: the
// employer's INSS entry is saved with it, and a failure in the last step (SEST/SENAT)
// leaves neither.
TEST_P(InsLanDb, WithholdingEntriesSaveWithTheEntry)
{
  struct Gerador {
    explicit Gerador(const TfPEmLan::TGeradorRetencao& G) { TfPEmLan::SetGeradorRetencao(G); }
    ~Gerador() { TfPEmLan::SetGeradorRetencao({}); }
  } gerador([this](TfPEmLan* M, int Tipo) {
    if (Tipo == 26)
      throw Exception(QStringLiteral("sem código de receita"));
    TDataSet* q = M->qLan;
    q->Append();
    const QStringList nomes = Campos().split(u';');
    const QVariantList valores = Valores("F1", "INSS", 20);
    for (int i = 0; i < nomes.size(); ++i)
      q->FieldByName(nomes.at(i))->SetValue(valores.at(i));
    q->Post();
  });
  for (const bool sestSenat : {false, true}) {
    SCOPED_TRACE(sestSenat);
    TInsLan ins;
    ins.InsereComValores(Campos(), Valores("F1", "900", 100));
    ins.Modulo()->ValorINSSEmpregador = Currency(20);
    ins.Modulo()->ValorSestSenat = sestSenat ? Currency(5) : Currency();
    const QString erro = Erro([&] { ins.Grava(); });
    EXPECT_FALSE(DefaultConnection()->InTransaction());
    if (!sestSenat) {
      EXPECT_EQ(erro, QString());
      EXPECT_EQ(Valor(QStringLiteral("SELECT NUMERODOCUMENTO FROM FLAN WHERE IDLAN = %1").arg(ins.IdLan)).toString(),
                "900");
      EXPECT_EQ(Conta("FLAN", QStringLiteral("NUMERODOCUMENTO = 'INSS'")), 1);
      ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
    } else {
      EXPECT_EQ(erro, QStringLiteral("Erro na geração do lançamento de SEST/SENAT. (sem código de receita)"));
      EXPECT_EQ(Linhas("FLAN"), 0);
    }
  }
}

// What a withholding's generation leaves to write on the entry itself, posted or still being
// edited, is written by the save; without a withholding the entry is written as given.
TEST_P(InsLanDb, WhatTheWithholdingsLeaveOnTheEntryIsWritten)
{
  const struct {
    double empregador;
    bool posta;
    const char* historico;
  } casos[] = {{20, true, "retido"}, {20, false, "retido"}, {0, true, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.empregador);
    SCOPED_TRACE(c.posta);
    struct Gerador {
      explicit Gerador(const TfPEmLan::TGeradorRetencao& G) { TfPEmLan::SetGeradorRetencao(G); }
      ~Gerador() { TfPEmLan::SetGeradorRetencao({}); }
    } gerador([&c](TfPEmLan* M, int) {
      TDataSet* q = M->qLan;
      q->Edit();
      q->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(QStringLiteral("retido"));
      if (c.posta)
        q->Post();
    });
    TInsLan ins;
    ins.InsereComValores(Campos(), Valores("F1", "910", 100));
    ins.Modulo()->ValorINSSEmpregador = Currency(c.empregador);
    EXPECT_EQ(Erro([&] { ins.Grava(); }), QString());
    EXPECT_FALSE(ins.Modulo()->qLan->UpdatesPending());
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT COALESCE(HISTORICO, '') FROM FLAN WHERE IDLAN = %1").arg(ins.IdLan)).toString(),
        QString::fromLatin1(c.historico));
    EXPECT_EQ(Linhas("FLAN"), 1);
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
  }
}

// Saving a new entry asks the user's right to include payables or receivables of the
// financial system; outside it the right is not asked.
TEST_P(InsLanDb, InclusionNeedsTheUsersRight)
{
  const struct {
    const char* cfo;
    int indice;
    const char* mensagem;
  } casos[] = {{"F1", 26, "pagar"}, {"C1", 27, "receber"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cfo);
    UserRightProc = [&c](int, int Indice) { return Indice != c.indice; };
    for (const char* sistema : {"F", "T"}) {
      CodSistema = QString::fromLatin1(sistema);
      TInsLan ins;
      ins.InsereComValores(Campos(), Valores(c.cfo, "R1", 10));
      const QString erro = Erro([&] { ins.Grava(); });
      if (CodSistema == u"F") {
        EXPECT_EQ(erro, QStringLiteral("O lançamento não pode ser incluído porque o usuário não tem permissão de "
                                       "incluir lançamentos a %1.")
                            .arg(QLatin1String(c.mensagem)));
        EXPECT_EQ(Linhas("FLAN"), 0);
      } else {
        EXPECT_EQ(erro, QString());
        EXPECT_EQ(Linhas("FLAN"), 1);
        ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FLAN"), {});
      }
    }
    CodSistema = QStringLiteral("F");
  }
}

// Each entry the interface opens shows its own detail rows, a new interface's first as much as
// the next one's: a detail opened before any entry holds none of another's.
TEST_P(InsLanDb, AnOpenedEntryShowsItsOwnDetailRows)
{
  Param()->IntegracaoQXRatium = true;
  for (int id : {40, 41}) {
    Lancamento(id,
               {"PAGREC", "CODCOLCFO", "CODCFO", "CODTDO", "NUMERODOCUMENTO", "CODFILIAL", "VALORORIGINAL", "STATUSLAN",
                "TIPOCONTABILLAN", "CODMOEVALORORIGINAL", "DATAVENCIMENTO", "DATAEMISSAO", "CODCXA"},
               {2, 1, "F1", "NF", QString::number(id), 1, 100, 0, 1, "R$", Vencimento(), Vencimento().addDays(-10),
                "CX1"});
    Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "CODCCUSTO", "VALOR"},
           {1, id, id == 40 ? QStringLiteral("01") : QStringLiteral("02"), 100});
  }
  Insere(QStringLiteral("ZLANCONT"),
         {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR", "CODCOLCONTA", "CODCONTA"},
         {1, 401, 40, 1, 4, 100, 1, QStringLiteral("2.1")});
  TInsLan ins;
  TfPEmLan* m = ins.Modulo();
  for (int id : {40, 41}) {
    SCOPED_TRACE(id);
    ins.ValidaCancelamentoLancamento(id, false, false);
    ASSERT_TRUE(m->qLanRatCCu->Active());
    ASSERT_EQ(m->qLanRatCCu->RecordCount(), 1);
    EXPECT_EQ(m->qLanRatCCu->FieldByName(QStringLiteral("IDLAN"))->AsInteger(), id);
    EXPECT_EQ(m->qLanRatCCu->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(),
              id == 40 ? QStringLiteral("01") : QStringLiteral("02"));
    ASSERT_TRUE(m->qLanContDeb->Active());
    EXPECT_EQ(m->qLanContDeb->RecordCount(), id == 40 ? 1 : 0);
    EXPECT_EQ(m->qLanContCred->RecordCount(), 0);
  }
}

// Each interface makes a fresh module whose entry query and details open empty. The second
// one runs none of their statements, yet shows the same fields, sizes, labels, states and
// events as the first, which read them; opening an entry then reads its own detail rows, and
// a complement column made meanwhile is in the next module's complement.
TEST_P(InsLanDb, AFreshModuleOpensEmptyAsTheOneBeforeWithoutReading)
{
  Param()->IntegracaoQXRatium = true;
  Lancamento(40,
             {"PAGREC", "CODCOLCFO", "CODCFO", "CODTDO", "NUMERODOCUMENTO", "CODFILIAL", "VALORORIGINAL", "STATUSLAN",
              "TIPOCONTABILLAN", "CODMOEVALORORIGINAL", "DATAVENCIMENTO", "DATAEMISSAO", "CODCXA"},
             {2, 1, "F1", "NF", "40", 1, 100, 0, 1, "R$", Vencimento(), Vencimento().addDays(-10), "CX1"});
  Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "CODCCUSTO", "VALOR"},
         {1, 40, QStringLiteral("01"), 100});
  Insere(QStringLiteral("FTRBLAN"), {"CODCOLIGADA", "IDTRBLAN", "IDLAN", "CODTRB"}, {1, 1, 40, QStringLiteral("ISS")});
  const auto estado = [](TfPEmLan* M) {
    QStringList l;
    for (TDataSet* d :
         {static_cast<TDataSet*>(M->qLan), static_cast<TDataSet*>(M->qLanCompl), static_cast<TDataSet*>(M->qRelLan),
          static_cast<TDataSet*>(M->qTrbLan), static_cast<TDataSet*>(M->qLanContDeb),
          static_cast<TDataSet*>(M->qLanContCred), static_cast<TDataSet*>(M->qLanRat),
          static_cast<TDataSet*>(M->qLanRatCCu), static_cast<TDataSet*>(M->qLanRatDep)}) {
      l << QStringLiteral("%1 %2 %3 %4").arg(d->objectName()).arg(d->Active()).arg(int(d->State())).arg(d->RecordCount());
      for (int i = 0; i < d->FieldCount(); ++i) {
        TField* f = d->Fields(i);
        l << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7")
                 .arg(f->FieldName, f->metaObject()->className())
                 .arg(f->Size)
                 .arg(f->DisplayLabel)
                 .arg(f->ReadOnly)
                 .arg(bool(f->OnGetText))
                 .arg(bool(f->OnChange));
      }
    }
    return l;
  };
  QStringList primeiro;
  {
    TInsLan ins;
    primeiro = estado(ins.Modulo());
  }
  ASSERT_GT(primeiro.size(), 200);
  qxtest::TRastroSqlite rastro(Db);
  TInsLan ins;
  TfPEmLan* m = ins.Modulo();
  const QRegularExpression leituras(
      QStringLiteral("^SELECT .*FROM (FLAN|FLANCOMPL|FRELLAN|FTRBLAN|FLANRATCCU|FLANRATDEP|ZLANCONT|FLANRAT)\\b"));
  if (rastro.Ativo()) {
    EXPECT_EQ(rastro.Conta(leituras), 0);
  }
  EXPECT_EQ(estado(m), primeiro);

  ins.ValidaCancelamentoLancamento(40, false, false);
  ASSERT_EQ(m->qLan->RecordCount(), 1);
  ASSERT_EQ(m->qLanRatCCu->RecordCount(), 1);
  EXPECT_EQ(m->qLanRatCCu->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), QStringLiteral("01"));
  EXPECT_EQ(m->qLanRatCCu->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Lavra"));
  ASSERT_EQ(m->qTrbLan->RecordCount(), 1);
  EXPECT_EQ(m->qTrbLan->FieldByName(QStringLiteral("CODTRB"))->AsString(), QStringLiteral("ISS"));

  CampoComplementar(QStringLiteral("OBSERVACAO"));
  TInsLan depois;
  EXPECT_NE(depois.Modulo()->qLanCompl->FindField(QStringLiteral("OBSERVACAO")), nullptr);
  EXPECT_EQ(depois.Modulo()->qLanCompl->State(), dsBrowse);
}

// The module reverses an exported entry's accounting in a lot of its own and removes its
// lines; the save writes it.
TEST_P(InsLanDb, AccountingOfAnEntryReversed)
{
  Lancamento(40,
             {"PAGREC", "CODCOLCFO", "CODCFO", "CODTDO", "NUMERODOCUMENTO", "CODFILIAL", "VALORORIGINAL", "STATUSLAN",
              "STATUSEXPORTACAO", "TIPOCONTABILLAN", "CODMOEVALORORIGINAL", "DATAVENCIMENTO", "DATAEMISSAO", "CODCXA"},
             {2, 1, "F1", "NF", "40", 1, 100, 0, 2, 1, "R$", Vencimento(), Vencimento().addDays(-10), "CX1"});
  for (int tipo : {1, 2})
    Insere(QStringLiteral("ZLANCONT"),
           {"CODCOLIGADA", "IDLANCONT", "IDLAN", "TIPO", "INCOUBX", "VALOR", "CODCOLCONTA", "CODCONTA"},
           {1, 400 + tipo, 40, tipo, 4, 100, 1, QStringLiteral("2.1")});
  TInsLan ins;
  TfPEmLan* m = ins.Modulo();
  m->MontaSQLLancamento(true);
  m->AbreLancamento(1, 40);
  ASSERT_FALSE(m->qLan->IsEmpty());
  for (TDataSet* d : {m->qLanContDeb, m->qLanContCred})
    if (!d->Active())
      d->Open();
  m->EstornaContabilizacao(-1, QStringLiteral("Estorno"));
  m->GravaLancamentos();
  EXPECT_EQ(Valor(QStringLiteral("SELECT STATUSEXPORTACAO FROM FLAN WHERE IDLAN = 40")).toInt(), 0);
  EXPECT_EQ(Conta("ZLANCONT", QStringLiteral("IDLAN = 40")), 0);
  EXPECT_GE(Conta("CLCTLOTE", QStringLiteral("INTEGRACHAVE = 'EI40'")), 1);
}

// The entry module offers its entry and apportionment datasets to the record restrictions,
// taking a table name over from whoever held it.
TEST_P(InsLanDb, DataSetsOfferedToTheRecordRestrictions)
{
  auto seguranca = std::make_unique<TdmSecurity>();
  TClientDataSet outro;
  dmSecurity->AddDataSet(QStringLiteral("FLAN"), &outro);
  TInsLan ins;
  TfPEmLan* m = ins.Modulo();
  m->RegistraDataSetsFiltro();
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("FLAN")), m->qLan);
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("FLANRATCCU")), m->qLanRatCCu);
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("FLANRATDEP")), m->qLanRatDep);
}

// With sequential document numbers a new entry's document type numbers it, unless the
// interface is told not to; the caller's number given after the type is kept.
TEST_P(InsLanDb, DocumentTypeNumbersANewEntry)
{
  Param()->UsarNumDocSequencial = true;
  Param()->TamNumeroDoc = 6;
  Param()->PreencheZerosEsq = true;
  const struct {
    const char* campos;
    bool numera;
    const char* numero;
  } casos[] = {{"NUMERODOCUMENTO;CODTDO", true, "000001"},
               {"NUMERODOCUMENTO;CODTDO", false, "ABC123"},
               {"CODTDO;NUMERODOCUMENTO", true, "ABC123"},
               // the number the type gave before the caller's is spent
               {"NUMERODOCUMENTO;CODTDO", true, "000003"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.campos) + (c.numera ? " numera" : ""));
    TInsLan ins;
    ins.SetNumeraPorTipoDocumento(c.numera);
    ins.InsereComValores(
        QStringLiteral("PAGREC;CODFILIAL;CODCFO;%1;VALORORIGINAL;CODCXA;DATAVENCIMENTO").arg(QLatin1String(c.campos)),
        QLatin1String(c.campos) == u"CODTDO;NUMERODOCUMENTO"
            ? QVariantList{1, 1, "C1", "NF", "ABC123", 10, "CX1", Vencimento()}
            : QVariantList{1, 1, "C1", "ABC123", "NF", 10, "CX1", Vencimento()});
    ins.Grava();
    EXPECT_EQ(Valor(QStringLiteral("SELECT NUMERODOCUMENTO FROM FLAN WHERE IDLAN = %1").arg(ins.IdLan)).toString(),
              QLatin1String(c.numero));
  }
}

// The dates a new entry is not given take their defaults: the expected settlement the due
// date, each optional date in use the date its parameter names; a date given is kept.
TEST_P(InsLanDb, DatesNotGivenTakeTheirDefaults)
{
  TPECXParametros* p = Param();
  p->UsarDataPrevBx = true;
  p->UsarDataOp1 = p->UsarDataOp2 = p->UsarDataOp3 = true;
  p->DefaultDataOp1 = 4;  // issue
  p->DefaultDataOp2 = 3;  // due
  p->DefaultDataOp3 = 3;
  p->DefaultDataOp4 = 3;  // not in use
  const QDateTime emissao(QDate(2026, 3, 2), QTime(0, 0)), dada(QDate(2026, 1, 5), QTime(0, 0));
  TInsLan ins;
  ins.InsereComValores(Campos() + QStringLiteral(";DATAEMISSAO;DATAOP3"),
                       Valores("C1", "D1", 50) + QVariantList{emissao, dada});
  ins.Grava();
  auto q = OpenSQLQueryDB(Db,
                          QStringLiteral(
                              "SELECT DATAPREVBAIXA, DATAOP1, DATAOP2, DATAOP3, DATAOP4 FROM FLAN WHERE IDLAN = :1"),
                          {ins.IdLan});
  const QDate vencimento = Vencimento().date();
  EXPECT_EQ(q->Fields(0)->AsDate(), vencimento);
  EXPECT_EQ(q->Fields(1)->AsDate(), emissao.date());
  EXPECT_EQ(q->Fields(2)->AsDate(), vencimento);
  EXPECT_EQ(q->Fields(3)->AsDate(), dada.date());
  EXPECT_TRUE(q->Fields(4)->IsNull());
}

// The tax rows of the last buffered entry are rebuilt from the supplier's tributes; those of
// the entry before it stay as recorded.
// The withholding of a buffered receivable from its service base: none while the company
// has no withheld tributes, then the company's tributes on the last entry only.
TEST_P(InsLanDb, ServiceBaseWithholdsOnTheLastBufferedEntry)
{
  Insere(QStringLiteral("DTRIBUTO"), {"CODCOLIGADA", "CODTRB", "ALIQUOTA", "TIPOTRIBFISC", "CODRECEITA"},
         {1, QStringLiteral("ISS"), 5, QStringLiteral("3"), QStringLiteral("1234")});
  // a company as the customer: individuals bear no withheld tributes
  ExecSQLCommandDB(Db,
                   QStringLiteral("UPDATE FCFO SET PESSOAFISOUJUR = 'J', OPTANTEPELOSIMPLES = 0 WHERE CODCFO = 'C1'"),
                   {});
  TInsLan ins;
  const auto tributos = [this] {
    auto q =
        OpenSQLQueryDB(Db,
                       QStringLiteral("SELECT L.NUMERODOCUMENTO, T.CODTRB, T.BASEDECALCULO, T.VALOR FROM FTRBLAN T "
                                      "INNER JOIN FLAN L ON L.CODCOLIGADA = T.CODCOLIGADA AND L.IDLAN = T.IDLAN "
                                      "ORDER BY L.NUMERODOCUMENTO"),
                       {});
    QStringList r;
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1 %2 %3 %4")
               .arg(q->Fields(0)->AsString(), q->Fields(1)->AsString(), QString::number(q->Fields(2)->AsFloat()),
                    QString::number(q->Fields(3)->AsFloat()));
    return r;
  };
  Registra(ins, "S1", 600);
  ins.Insere();
  ins.CalculaBaseServico(Currency(600));
  EXPECT_EQ(Erro([&] { ins.RecalculaTributos(Currency(600)); }), QStringLiteral("Não há tributo parametrizado."));
  ins.GravaCache();
  EXPECT_EQ(tributos(), QStringList());

  Insere(QStringLiteral("FTRBPARAM"), {"CODCOLIGADA", "CODTRB"}, {1, QStringLiteral("ISS")});
  for (const char* numero : {"S2", "S3"}) {
    Registra(ins, numero, 400);
    ins.Insere();
    ins.CalculaBaseServico(Currency(numero[1] == '2' ? 300 : 100));
  }
  ins.GravaCache();
  EXPECT_EQ(tributos(), (QStringList{"S2 ISS 300 15", "S3 ISS 100 5"}));
}

TEST_P(InsLanDb, BufferedTaxRowsRecalculated)
{
  const QStringList trb{"CODCOLIGADA", "CODTRB", "ALIQUOTA", "TIPOTRIBFISC", "CODRECEITA"};
  Insere(QStringLiteral("DTRIBUTO"), trb,
         {1, QStringLiteral("PIS"), 0.65, QStringLiteral("1"), QStringLiteral("5952")});
  Insere(QStringLiteral("DTRIBUTO"), trb,
         {1, QStringLiteral("COFINS"), 3, QStringLiteral("2"), QStringLiteral("5960")});
  Insere(QStringLiteral("FTRBCFO"), {"CODCOLIGADA", "CODCFO", "CODTRB", "CODCOLCFO"},
         {1, QStringLiteral("F1"), QStringLiteral("PIS"), 1});
  TInsLan ins;
  for (const char* numero : {"T1", "T2"}) {
    ins.LimpaValores();
    const QStringList nomes = Campos().split(u';');
    const QVariantList valores = Valores("F1", numero, 1000);
    for (int i = 0; i < nomes.size(); ++i)
      ins.AtribuiValor(nomes.at(i), valores.at(i));
    ins.AtribuiValor(QStringLiteral("CODCOLCFO"), 1);
    ins.Insere();
    Detalhe(ins, {"CODTRB", "BASEDECALCULO", "ALIQUOTA", "VALOR", "CODRETENCAO"}, {"COFINS", 500, 3, 15, "5960"});
    ins.InsereTributo();
  }
  ins.RecalculaTributos(Currency(1000));
  ins.GravaCache();
  const auto tributos = [this](const char* Numero) {
    auto q =
        OpenSQLQueryDB(Db,
                       QStringLiteral("SELECT T.CODTRB, T.BASEDECALCULO, T.VALOR FROM FTRBLAN T INNER JOIN FLAN L ON "
                                      "L.CODCOLIGADA = T.CODCOLIGADA AND L.IDLAN = T.IDLAN WHERE "
                                      "L.NUMERODOCUMENTO = :1"),
                       {QString::fromLatin1(Numero)});
    QStringList r;
    for (; !q->Eof(); q->Next())
      r << QStringLiteral("%1 %2 %3")
               .arg(q->Fields(0)->AsString(), QString::number(q->Fields(1)->AsFloat()),
                    QString::number(q->Fields(2)->AsFloat()));
    return r;
  };
  EXPECT_EQ(tributos("T1"), QStringList{QStringLiteral("COFINS 500 15")});
  EXPECT_EQ(tributos("T2"), QStringList{QStringLiteral("PIS 1000 6.5")});
}

// Person P1 withholds income tax (revenue 0588, one band of 15 %) and INSS (20 % up to
// 7786.02, the employer's 20 % of the whole value) on documents RPI; the tax authority RFB
// receives the income tax (RPA), INSS the worker's (GPS) and the employer's (GPE) payments.
TEST_P(InsLanDb, PersonWithholdingIncomeTaxAndINSS)
{
  TPECXParametros* p = Param();
  p->UsarIRRF = true;
  p->DataGeracaoIRRF = p->DataGeracaoINSS = 1;
  p->ValMinimo = 10;
  p->CodTdoRPA = QStringLiteral("RPA");
  p->CodCfoIRPF = QStringLiteral("RFB");
  p->CodColCfoIRPF = 1;
  p->GerarINSSAutomatico = true;
  p->ValorMinimoINSS = 10;
  p->CodTdoINSS = QStringLiteral("GPS");
  p->CodTdoINSSEmpregador = QStringLiteral("GPE");
  p->CodCfoINSS = QStringLiteral("INSS");
  p->CodColCfoINSS = 1;
  p->ObrigUsarRatCCu = p->ObrigUsarRatDep = 4;
  for (const char* c : {"P1", "RFB", "INSS"})
    CliFor(1, QString::fromLatin1(c), {"PAGREC", "PESSOAFISOUJUR", "ATIVO"},
           {2, QString::fromLatin1(c) == u"P1" ? QStringLiteral("F") : QStringLiteral("J"), 1});
  Insere(QStringLiteral("FIRRF"), {"CODRECEITA", "ALIQUOTA", "PESSOAFISOUJUR", "CODRECEITAOFICIAL"},
         {QStringLiteral("0588"), 0, QStringLiteral("F"), QStringLiteral("0588")});
  for (const auto& [tdo, tipo] : {std::pair{"RPI", 10}, std::pair{"RPA", 0}, std::pair{"GPS", 0}, std::pair{"GPE", 0}})
    Insere(QStringLiteral("FTDO"), {"CODCOLIGADA", "CODTDO", "PAGREC", "EDEVOLUCAO"},
           {1, QString::fromLatin1(tdo), 3, tipo});
  const QStringList tabela{"CODCOLIGADA", "CODIGO",         "INICIOVIGENCIA",  "FINALVIGENCIA",
                           "FINALIDADE",  "ARREDONDAVALOR", "DESPREZACENTAVOS"};
  const QStringList faixa{"CODCOLIGADA", "CODTABCALC", "INICIOVIGENCIA", "NROFAIXA",   "LIMITESUPERIOR",
                          "PERCENTUAL",  "VALDEDUZIR", "VALACRESCENTAR", "PERCENTUAL2"};
  const QDate inicio(2026, 1, 1), fim(2026, 12, 31);
  Insere(QStringLiteral("PTABCALC"), tabela, {1, QStringLiteral("INSS"), inicio, fim, 1, 0, 0});
  Insere(QStringLiteral("PCALCVLR"), faixa, {1, QStringLiteral("INSS"), inicio, 1, 7786.02, 20, 0, 0, 0});
  Insere(QStringLiteral("PTABCALC"), tabela, {1, QStringLiteral("IR"), inicio, fim, 2, 0, 0});
  Insere(QStringLiteral("PCALCVLR"), faixa, {1, QStringLiteral("IR"), inicio, 1, 99999999, 15, 0, 0, 0});
  for (int finalidade : {1, 2, 3, 4, 7, 9})
    Insere(QStringLiteral("PVALFIX"),
           {"CODCOLIGADA", "CODIGO", "INICIOVIGENCIA", "FINALVIGENCIA", "FINALIDADE", "VALOR"},
           {1, QStringLiteral("V%1").arg(finalidade), inicio, fim, finalidade, 0});
  const QDateTime emissao(QDate(2026, 3, 10), QTime(0, 0));
  const auto grava = [&] {
    TInsLan ins;
    ins.InsereComValores(QStringLiteral("PAGREC;CODFILIAL;CODCFO;CODTDO;NUMERODOCUMENTO;VALORORIGINAL;CODCXA;"
                                        "DATAEMISSAO;DATAVENCIMENTO;CODRECEITA;VALORBASEIRRF;PERCBASEINSSEMPREGADO;"
                                        "PERCENTBASEINSS"),
                         {2, 1, "P1", "RPI", "77", 5000, "CX1", emissao, emissao.addDays(20), "0588", 100, 100, 100});
    const QString erro = Erro([&] { ins.Grava(); });
    EXPECT_FALSE(DefaultConnection()->InTransaction());
    return std::pair{erro, ins.IdLan};
  };
  const auto coluna = [this](const char* Campo, const char* CodCfo) {
    return Valor(
        QStringLiteral("SELECT %1 FROM FLAN WHERE CODCFO = '%2'").arg(QLatin1String(Campo), QLatin1String(CodCfo)));
  };

  // a failure in the employer's INSS entry leaves no row
  p->CodTdoINSSEmpregador = QStringLiteral("XX");
  EXPECT_TRUE(grava().first.startsWith(QStringLiteral("Erro na geração do lançamento de INSS do Empregador.")));
  for (const char* t : {"FLAN", "FRELLAN", "FVALORINSS"})
    EXPECT_EQ(Linhas(t), 0) << t;

  p->CodTdoINSSEmpregador = QStringLiteral("GPE");
  const auto [erro, id] = grava();
  ASSERT_EQ(erro, QString());
  // INSS 1000 of the worker; income tax 15 % of 5000 less 1000
  EXPECT_EQ(Currency(coluna("VALORINSS", "P1").toDouble()), Currency(1000));
  EXPECT_EQ(Currency(coluna("VALORIRRF", "P1").toDouble()), Currency(600));
  EXPECT_EQ(Currency(coluna("VALORORIGINAL", "RFB").toDouble()), Currency(600));
  EXPECT_EQ(coluna("CODTDO", "RFB").toString(), QStringLiteral("RPA"));
  EXPECT_EQ(Linhas("FLAN"), 4);
  const struct {
    const char* tdo;
    double valor;
    int tipoRel;
  } pagamentos[] = {{"RPA", 600, 1}, {"GPS", 1000, 5}, {"GPE", 1000, 6}};
  for (const auto& pg : pagamentos) {
    SCOPED_TRACE(pg.tdo);
    const int gerado =
        Valor(QStringLiteral("SELECT IDLAN FROM FLAN WHERE CODTDO = '%1'").arg(QLatin1String(pg.tdo))).toInt();
    EXPECT_EQ(Currency(Valor(QStringLiteral("SELECT VALORORIGINAL FROM FLAN WHERE IDLAN = %1").arg(gerado)).toDouble()),
              Currency(pg.valor));
    EXPECT_EQ(Conta("FRELLAN",
                    QStringLiteral("IDLAN = %1 AND IDLANREL = %2 AND TIPOREL = %3").arg(id).arg(gerado).arg(pg.tipoRel)),
              1);
  }
}

}  // namespace

QX_INSTANTIATE_DB_TEST(InsLanDb);
