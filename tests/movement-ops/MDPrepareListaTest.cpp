// A sale created and processed by program, then found by a user as if it had been typed:
// the sales list opened from its menu shows it numbered, its header form opened with
// "Editar" shows its party's open entries by Ctrl+Shift+L; its stock has moved.
#include "TabelasAusentes.h"
#include "MovimentoMenuFixture.h"
#include "LinhasConsulta.h"
#include "MDPrepare.h"
#include "MDdMovimento.h"
#include "MDvLanctosAbertos.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "UiScript.h"
#include "core/Currency.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtTest/QTest>
#include <functional>
#include <tuple>

namespace {

// Seeds a company with the smallest set of rows a billed sale needs, then drives the sale through
// the program's routines and its windows. SetUp writes those rows with direct SQL, clears the
// module's caches and changes two fields of the global parameters, which TearDown puts back. The
// test writes in one transaction and commits before it opens a view, so the list, the form and the
// open entries work from stored rows. The expected figures all follow from the seeded counter,
// formulas, payment condition and item quantities, so a change to one of them must be carried into
// the assertions.
class PrepareLista : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    // An UPDATE affects only a row that is already there, so this has to come after the base
    // SetUp.
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"));
    Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A', 1)"));
    // a sale that bills three monthly instalments, moves stock out of location "01" and is
    // numbered by the processing
    const QList<QPair<const char*, QVariant>> venda{{"EDITARFORMAPAGAMENTO", 0},
                                                    {"TIPODOCGERADO", "O"},
                                                    {"CODTDOLANNF", "NF"},
                                                    {"CODTDOLANDUP", "DUP"},
                                                    {"BUSCARTIPODOCDUPEM", "T"},
                                                    {"NUMERACAOLAN", "F"},
                                                    {"PAGOURECLAN", 1},
                                                    {"DATABASEVENCLAN", "E"},
                                                    {"DATAEMISSAOLAN", "E"},
                                                    {"CODFRMRATEIOLAN", "TOT"},
                                                    {"FATURA", 1},
                                                    {"FATURAMANUTENCAO", 1},
                                                    {"EDICAONUMEROMOV", "M"},
                                                    {"BUSCARNUMEROMOV", "G"},
                                                    {"MASCARANUMEROMOV", "######"},
                                                    {"EFEITOSALDOA2", "D"},
                                                    {"EFEITOSALDOB2", "D"},
                                                    {"CODFILIAL", 1},
                                                    {"CODLOC", "01"},
                                                    {"CODFRMBRUTO", "BRUTO"},
                                                    {"CODFRMSUBTOTAL", "LIQ"},
                                                    {"CODFRMLIQUIDO", "LIQ"},
                                                    {"CODCOLCXA", 1},
                                                    {"CODCXALAN", "CX1"}};
    for (const auto& [coluna, valor] : venda)
      TipoVenda(QString::fromLatin1(coluna), valor);
    // The codes must match the CODFRM values set on the type above. BRUTO multiplies quantity by
    // price for the items, LIQ takes the gross value and TOT the net one: 2 x 50 + 1 x 200 gives
    // 300, which passes unchanged to the net value and to the entries.
    for (const auto& [codigo, texto] :
         {std::pair{"BRUTO", "KQT * KPU"}, std::pair{"LIQ", "MVB"}, std::pair{"TOT", "MVL"}})
      ExecV(QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', :1, "
                           ":2, :3)"),
            {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::fromLatin1(texto)});
    // One tranche of 100 percent paid in three parts, the first after 30 days and the others 30
    // days apart. A sale of 300 therefore gives three entries of 100 with no cents left to round.
    Exec(QStringLiteral(
        "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA, ARREDPRIMOUULT, ARREDDEZOUCENT, "
        "VALORPAGAMENTO1, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, CONTAGEMDIAS1, TIPO1) VALUES (1, '01', '30/60/90', "
        "'0', '1', 'U', 'N', 100, 3, 30, 30, 'C', '0')"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR, "
                       "CFOIMOB) VALUES (1, 'C001', 'Marmoraria Sul Ltda', 'Marmoraria Sul', 1, 1, 'J', 0)"));
    // Inserted only when absent, since the database may already hold this currency; the unit below
    // is treated alike.
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
      Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
    Exec(QStringLiteral("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)"));
    for (const char* tdo : {"DUP", "NF"})
      ExecV(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, :1, 3, "
                           "'L', '/')"),
            {QString::fromLatin1(tdo)});
    Exec(QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01', 'Pátio')"));
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM TUND WHERE CODUND = 'UN'"), {}))
      Exec(QStringLiteral(
          "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', 'UN', 1)"));
    // Creates products 01.10 and 01.11. No location balance is seeded for them, so the balances
    // checked at the end are the sale's own movements.
    for (int p : {10, 11})
      ExecV(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODUNDCONTROLE, ULTIMONIVEL, INATIVO) "
                           "VALUES (1, :1, :2, 'UN', 1, 0)"),
            {p, QStringLiteral("01.%1").arg(p)});
    // The counter holds the last number used: the processing steps 41 to 42, and the six-digit
    // mask shows it as 000042.
    Exec(QStringLiteral(
        "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'A  000000', 41)"));
    GaranteTabelasAusentesLancamento(Db);
    // Comes after the direct SQL, so that values cached earlier do not stand in for the rows just
    // written.
    LimpaCachesDoModulo();
    // The copy must be taken before the two assignments below, or TearDown would restore the
    // changed values. The parameters are shared with whatever test runs next in the process.
    FParametros = *ParametrosPecuno();
    ParametrosPecuno()->TamNumeroDoc = 20;
    ParametrosPecuno()->PermiteVencMenorDtSis = true;
  }
  void TearDown() override
  {
    // A test that throws between StartTransaction and Commit leaves its transaction open; it is
    // undone here, before the base class cleans up.
    if (TDatabase* d = DefaultConnection(); d && d->InTransaction())
      d->Rollback();
    *ParametrosPecuno() = FParametros;
    MovimentoMenu::TearDown();
  }

  // The sale type's column, in whichever of its three tables holds it.
  void TipoVenda(const QString& Coluna, const QVariant& Valor)
  {
    for (const char* tabela : {"TTMV", "TTMVEXT", "TITMTMV"}) {
      const QString t = QString::fromLatin1(tabela);
      // The column is looked up in GCAMPOS first, so no UPDATE names a column its table lacks. The
      // first table that lists it takes the value and the search ends there.
      if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = :2"), {t, Coluna}))
        continue;
      // Table and column names cannot be bound as parameters, so they go into the text; the value
      // itself is bound.
      ExecV(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'").arg(t, Coluna),
            {Valor});
      return;
    }
    // Reached when none of the three tables lists the column. The failure is not fatal, so SetUp
    // goes on and can report further columns.
    ADD_FAILURE() << "coluna " << Coluna.toStdString();
  }

  // Ctrl+Shift+L in the header form, the view handled by Passo.
  void LancamentosDoCliFor(TfdMDMovimento* F, std::function<void(TfvLanctosAbertos*)> Passo)
  {
    bool aberta = false;
    // Registered before the key is sent, so the handler is in place when the view appears. It runs
    // the caller's checks and then presses OK to dismiss the view.
    When<TfvLanctosAbertos>([&aberta, Passo](TfvLanctosAbertos* V) {
      aberta = true;
      Passo(V);
      V->btnOK->click();
    });
    QApplication::setActiveWindow(F->window());
    F->cNUMEROMOV->setFocus();
    // Keyboard focus may rest on another widget than the one asked, and focusWidget is null when
    // the application has no focus; the number field is then the target.
    QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : F->cNUMEROMOV;
    QTest::keyClick(alvo, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    // Without this, a shortcut that opened nothing would pass unnoticed, because the checks in
    // Passo would not have run.
    EXPECT_TRUE(aberta);
  }

  QStringList Linhas(const char* Sql, const QVariantList& Valores = {})
  {
    return LinhasConsulta(Db, QLatin1String(Sql), Valores);
  }

private:
  TPECXParametros FParametros;
};

// Made by program in one transaction (header, two items, processing), committed; then the
// sales list shows it numbered, its form its party's three open instalments of its value,
// and the location's balances have gone down by the items' quantities.
TEST_P(PrepareLista, ASaleProcessedByProgramIsFoundInItsList)
{
  // Item insertion raises an error while this module does not exist, so the test stops here
  // instead.
  TfdmPrepare* prepara = dmPrepare();
  ASSERT_TRUE(prepara);
  TDatabase* banco = DefaultConnection();
  const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
  banco->StartTransaction();
  // The column names are separated by semicolons and pair by position with the values in the list.
  const int id = InsereMovimento(QStringLiteral("2.2.01"), QStringLiteral("CODCFO;CODCOLCFO;CODCPG;DATAEMISSAO"),
                                 {QStringLiteral("C001"), 1, QStringLiteral("01"), hoje}, false);
  for (const auto& [prd, qtde, preco] : {std::tuple{10, 2.0, 50.0}, std::tuple{11, 1.0, 200.0}})
    InsereItemMovimento(QStringLiteral("2.2.01"), id, prd, Currency(qtde), QStringLiteral("PRECOUNITARIO;CODUND"),
                        {preco, QStringLiteral("UN")}, false);
  // The processing leaves the caller's transaction open, so the number, entries and stock are
  // stored only by the commit that follows.
  prepara->ProcessaMovimento(id, false, true, 0);
  banco->Commit();

  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  // Comparing the whole list also proves that no other sale is shown.
  EXPECT_EQ(Numeros(v), QStringList{QStringLiteral("000042")});
  // Makes the sale the current row, which the field read below depends on; the test ends here if
  // it is not found.
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), id, {}));
  EXPECT_EQ(v->GetDataSet()->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsCurrency(), Currency(300));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->cNUMEROMOV->text(), QStringLiteral("000042"));
  LancamentosDoCliFor(f, [id](TfvLanctosAbertos* V) {
    TDataSet* d = V->qLancamentos;
    int n = 0;
    Currency total;
    for (d->First(); !d->Eof(); d->Next()) {
      EXPECT_EQ(d->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), id);
      total += d->FieldByName(QStringLiteral("VALORORIGINAL"))->AsCurrency();
      ++n;
    }
    // The count and the sum are checked together: three entries of 100 make 300, while a missing
    // or repeated entry would change both.
    EXPECT_EQ(n, 3);
    EXPECT_EQ(total, Currency(300));
  });
  f->btnCancelar->click();
  QCoreApplication::processEvents();
  // Each row reads as product and balance. Both are negative because 2 and 1 units left a location
  // that started with nothing.
  EXPECT_EQ(Linhas("SELECT IDPRD, SALDOFISICO2 FROM TPRDLOC WHERE CODFILIAL = 1 AND CODLOC = '01' ORDER BY IDPRD"),
            (QStringList{"10 | -2", "11 | -1"}));
  EXPECT_EQ(Base->Pending(), 0);
}

// The TEST_P above runs only through an instantiation of its suite.
QX_INSTANTIATE_DB_TEST(PrepareLista);

}  // namespace
