// Re-invoicing of a customer's price rises as a user does it from "Vendas e Outras Saídas":
// the dialog typed in, the products chosen, "Refaturar"; the lot undone from the log.
#include "TabelasAusentes.h"
#include "MovimentoMenuFixture.h"
#include "LinhasConsulta.h"
#include "MDvLogRefat.h"
#include "PEuParam.h"
#include "Refaturamento.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace {

// Builds a small billing database, drives re-invoicing through the menu and dialogs or straight
// through TdmRefaturamento, and compares the rows left in the tables. SetUp prepares types,
// formulas, counters, customer and products; a test then writes its source invoices with Nota and,
// when receivables matter, calls ComFinanceiro after them. Dialog steps are queued with When and
// the expected message boxes with Base->Answer, before the click or call that brings them up.
// Results are read back as text rows through Linhas. ComFinanceiro also changes process-wide
// parameters, which TearDown puts back.
class RefaturamentoLista : public MovimentoMenu {
protected:
  void SetUp() override
  {
    // Must come first: the statements below update rows of type 2.2.01 that this method does not
    // insert itself, and they build on the tables and session of the base fixture.
    MovimentoMenu::SetUp();
    // the invoices of the customer are of type 2.2.02; the list's type 2.2.01 takes the
    // complementary ones, numbered from series "A" when they are finished
    for (const char* tabela : {"TTMV", "TITMTMV", "TTMVEXT"})
      ExecV(QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, '2.2.02')").arg(QLatin1String(tabela)), {});
    Exec(QStringLiteral("UPDATE TTMV SET NOME = 'Nota Fiscal de Venda' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.02'"));
    Exec(
        QStringLiteral("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, CONSULTAR) VALUES (1, '2.2.02', "
                       "'mestre', 1)"));
    // An UPDATE reaches only rows that exist, so the row of 2.2.02 has to be inserted before it;
    // otherwise that type would silently stay without these rights.
    Exec(
        QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1, CANCELAR = 1 WHERE CODCOLIGADA = 1 "
                       "AND CODTMV IN ('2.2.01', '2.2.02')"));
    for (const char* tipo : {"2.2.01", "2.2.02"})
      Tipo(QLatin1String(tipo), QStringLiteral("FATURA"), 1);
    // The three amounts share the formula BRUTO, quantity times unit price, so an item of 4 at 5
    // gives 20 as gross, subtotal and net alike. FATURAMANUTENCAO starts at 0; ComFinanceiro turns
    // it to 1 for the tests that look at receivables.
    const QList<QPair<const char*, QVariant>> novo{
        {"EDICAONUMEROMOV", "M"}, {"BUSCARNUMEROMOV", "G"}, {"MASCARANUMEROMOV", "######"}, {"FATURAMANUTENCAO", 0},
        {"CODFILIAL", 1},         {"CODFRMBRUTO", "BRUTO"}, {"CODFRMSUBTOTAL", "BRUTO"},    {"CODFRMLIQUIDO", "BRUTO"}};
    for (const auto& [coluna, valor] : novo)
      Tipo(QStringLiteral("2.2.01"), QString::fromLatin1(coluna), valor);
    // "A" is the one series given to 2.2.01. That is what makes an invoice of series "B"
    // uncomplementable and produces the skipped-item message in the first test.
    Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A', 1)"));
    Exec(
        QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'BRUTO', "
                       "'Bruto', 'KQT * KPU')"));
    // the first of the products' prices is in use, under its own name
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM ZPAR WHERE CODCOLIGADA = 1"), {}))
      Exec(QStringLiteral("INSERT INTO ZPAR (CODCOLIGADA) VALUES (1)"));
    // Only price 1 is switched on here, which is why the price list of the dialog is expected to
    // hold this name and the customer price and nothing else.
    Exec(QStringLiteral(
        "UPDATE ZPAR SET USAPRECOPROD1 = 1, NOMEDOPRECOPROD1 = 'Preço de Tabela' WHERE CODCOLIGADA = 1"));
    // Counter of series "A". It holds the last number used, so the first complementary invoice
    // becomes 000501 and the second 000502. Tests that expect other numbers must change this value
    // too.
    Exec(
        QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', 'A  "
                       "000000', 500)"));
    // Starts well above the ids 1 to 3 that the tests give by hand, so that conditions such as
    // IDMOV > 2 pick out exactly the generated movements.
    Exec(
        QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', "
                       "'IDMOV', 100)"));
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM TUND WHERE CODUND = 'UN'"), {}))
      Exec(
          QStringLiteral("INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('UN', 'Unidade', "
                         "'UN', 1)"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR) "
                       "VALUES (1, 'C001', 'Pedreira Norte Ltda', 'Pedreira Norte', 3, 1, 'J')"));
    // product, code, price 1; 12 has no customer price
    const struct {
      int Id;
      const char* Codigo;
      // Compared with the invoiced price to find the rise. Product 10 sold at 10 rises by 12.5 -
      // 10 = 2.5; product 11 sold at 20 has no rise; product 12 sold at 10 would rise by 20, but
      // is still not offered, as it lacks a customer price.
      double Preco1;
      // True writes a TPRDCFO row with the price 15 for C001, the same for each such product.
      // Tests that pass "F" to Refatura count their rises from this 15, not from Preco1.
      bool Cliente;
    } produtos[] = {{10, "01.010", 12.5, true}, {11, "01.011", 20, true}, {12, "01.012", 30, false}};
    for (const auto& p : produtos) {
      ExecV(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODUNDCONTROLE, "
                           "ULTIMONIVEL, INATIVO, PRECO1) VALUES (1, :1, :2, :3, 'UN', 1, 0, :4)"),
            {p.Id, QLatin1String(p.Codigo), QStringLiteral("Granito %1").arg(p.Id), p.Preco1});
      if (p.Cliente)
        ExecV(QStringLiteral("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, VALOR) VALUES (1, :1, 1, "
                             "'C001', 15)"),
              {p.Id});
    }
    // The rows above went in by plain SQL, behind the back of the module, so whatever it had
    // cached before must be dropped for the new settings to be seen.
    LimpaCachesDoModulo();
  }

  // Sets one setting of a movement type without the caller knowing which table holds the column.
  // The three tables are tried in order against the field dictionary GCAMPOS and the first that
  // lists the column is updated, so a column present in two of them changes in the earlier one
  // only. The type's row must already exist, or the UPDATE changes nothing.
  void Tipo(const QString& CodTmv, const QString& Coluna, const QVariant& Valor)
  {
    for (const char* tabela : {"TTMV", "TTMVEXT", "TITMTMV"}) {
      const QString t = QString::fromLatin1(tabela);
      if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GCAMPOS WHERE TABELA = :1 AND COLUNA = :2"), {t, Coluna}))
        continue;
      ExecV(QStringLiteral("UPDATE %1 SET %2 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2").arg(t, Coluna),
            {Valor, CodTmv});
      return;
    }
    // Reached only when no table lists the column. ADD_FAILURE fails the test but lets it go on,
    // so a mistyped column name shows up here and not as a puzzling result later.
    ADD_FAILURE() << "coluna " << Coluna.toStdString();
  }

  // The complementary invoices make receivables: three instalments of condition "003".
  void ComFinanceiro()
  {
    // Overrides the FATURAMANUTENCAO of 0 from SetUp and names the document types, cash account
    // and apportionment formula the entries use. The rows for DUP, NF and CX1 are inserted further
    // down, so codes here and there must agree.
    const QList<QPair<const char*, QVariant>> financeiro{
        {"FATURAMANUTENCAO", 1},     {"TIPODOCGERADO", "O"},       {"CODTDOLANDUP", "DUP"}, {"CODTDOLANNF", "NF"},
        {"BUSCARTIPODOCDUPEM", "T"}, {"NUMERACAOLAN", "F"},        {"PAGOURECLAN", 1},      {"DATABASEVENCLAN", "E"},
        {"DATAEMISSAOLAN", "E"},     {"CODFRMRATEIOLAN", "BRUTO"}, {"CODCOLCXA", 1},        {"CODCXALAN", "CX1"}};
    for (const auto& [coluna, valor] : financeiro)
      Tipo(QStringLiteral("2.2.01"), QString::fromLatin1(coluna), valor);
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
      Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)"));
    Exec(QStringLiteral("INSERT INTO FCXA (CODCOLIGADA, CODCXA, DESCRICAO, ATIVA) VALUES (1, 'CX1', 'Caixa', 1)"));
    for (const char* tdo : {"DUP", "NF"})
      ExecV(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, TIPOSEQ, SEPARADORSEQ) VALUES (1, :1, 3, "
                           "'N', '-')"),
            {QString::fromLatin1(tdo)});
    // One payment step of 100 percent split in three, 30 days apart. A total of 20 becomes 6.67,
    // 6.67 and 6.66: the last instalment takes the rounding difference, as the entries test
    // checks.
    Exec(QStringLiteral(
        "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA, ARREDPRIMOUULT, ARREDDEZOUCENT, "
        "VALORPAGAMENTO1, QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, CONTAGEMDIAS1, TIPO1) VALUES (1, '003', '30/60/90', "
        "'0', '1', 'U', 'N', 100, 3, 30, 30, 'C', '0')"));
    GaranteTabelasAusentesLancamento(Db);
    // Touches only invoices already in the table, so a test has to call Nota before ComFinanceiro.
    // An invoice added later would have no payment condition.
    Exec(QStringLiteral("UPDATE TMOV SET CODCPG = '003' WHERE CODTMV = '2.2.02'"));
    LimpaCachesDoModulo();
    // document numbers of up to twelve characters
    Exec(QStringLiteral("DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = 72"));
    Exec(QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, INTEIRO) VALUES (1, 72, 12)"));
    // Copies the shared parameters before the next line changes them. Call ComFinanceiro once per
    // test at most: a second call would save the changed values as if they were the former ones,
    // and its inserts would repeat keys.
    FParametros = std::make_unique<TPECXParametros>(*ParametrosPecuno());
    // The object in memory is changed along with the FPARAM row, so that code reading either of
    // the two finds twelve.
    ParametrosPecuno()->TamNumeroDoc = 12;
  }
  void TearDown() override
  {
    // Empty unless ComFinanceiro ran. The parameters outlive the test, so without this the
    // twelve-character length would leak into whichever test runs next. It is done before the base
    // class takes the session down.
    if (FParametros)
      *ParametrosPecuno() = *FParametros;
    MovimentoMenu::TearDown();
  }
  // Parameters as they were before ComFinanceiro, owned by the fixture; null means there is
  // nothing to restore. GoogleTest builds a new fixture object for each test, so it starts null
  // every time.
  std::unique_ptr<TPECXParametros> FParametros;

  // An invoice of type 2.2.02 for C001 with its items (product, quantity, price).
  void Nota(int IdMov, const char* Numero, const QString& Serie, const QList<std::tuple<int, double, double>>& Itens)
  {
    // The fixed date, 10/06/2024, lies inside the June 2024 period that the tests ask for, and it
    // reappears in the history text of the complementary invoice.
    Movimento(IdMov, "2.2.02", 1, Numero, 100, QStringLiteral("A"), Serie, QDate(2024, 6, 10));
    ExecV(QStringLiteral("UPDATE TMOV SET CODLOC = '01' WHERE IDMOV = :1"), {IdMov});
    int seq = 0;
    for (const auto& [produto, quantidade, preco] : Itens) {
      // Items are numbered from 1 in list order. The tests address them by that number, so the
      // order of the list passed in matters, and one product may appear twice.
      ++seq;
      // FLAGREFATURAMENTO is written as 0 and not left null: SUM over nulls alone gives null, and
      // the tests expect to read "0" when no item is marked.
      ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                           "PRECOUNITARIO, CODUND, FLAGREFATURAMENTO) VALUES (1, :1, :2, :3, :4, :5, :6, 'UN', 0)"),
            {IdMov, seq, seq, produto, quantidade, preco});
    }
  }

  // Gives one string per row, with columns joined by " | " and decimals written with a comma, so
  // 2.5 is compared as "2,5". Queries of more than one row need an ORDER BY for a stable
  // comparison.
  QStringList Linhas(const char* Sql, const QVariantList& Valores = {})
  {
    return LinhasConsulta(Db, QLatin1String(Sql), Valores);
  }

  // The dialog's fields typed as a user does; an empty text is left empty.
  static void Preenche(TfdPedeRefat* D, const QString& Inicio, const QString& Fim, const QString& Cliente)
  {
    // A skipped field keeps what it held before, it is not cleared. The first test relies on this
    // to fill the dialog step by step over several calls.
    if (!Inicio.isEmpty())
      Digita(D->edtDataInicial, Inicio);
    if (!Fim.isEmpty())
      Digita(D->edtDataFinal, Fim);
    if (!Cliente.isEmpty())
      Digita(D->edtCliente, Cliente);
  }

  // The codes of the product form's rows.
  static QStringList Codigos(TfdRefaturamento* F)
  {
    QStringList r;
    // Joins column 0, the product code, with column 9, the price rise, giving for example "01.010
    // 2.5". The grid shows the rise with a point, unlike the database rows.
    for (int l = 0; l < F->Grid->rowCount(); ++l)
      r << F->Grid->item(l, 0)->text() + u' ' + F->Grid->item(l, 9)->text();
    return r;
  }

  static void Marca(TfdRefaturamento* F, int Linha)
  {
    // The click below goes to a position taken from visualRect, so the grid needs a size in which
    // the row is really laid out in the viewport.
    F->Grid->resize(700, 300);
    const QModelIndex i = F->Grid->model()->index(Linha, 0);
    // With Control held, Qt's extended selection toggles the clicked row and leaves the others as
    // they are, so several calls can build up a choice, while a second call on the same row would
    // undo it.
    QTest::mouseClick(F->Grid->viewport(), Qt::LeftButton, Qt::ControlModifier, F->Grid->visualRect(i).center());
  }
};

// Each missing field is refused with its message and the dialog stays open; then the
// invoice of series "A" gets one complementary invoice for product 01.010 (4 at 2.50), the
// invoice of series "B" is counted as skipped, product 01.012 (no customer price) and
// 01.011 (no rise) are never offered; a second run finds nothing; the lot is undone from
// the log.
TEST_P(RefaturamentoLista, RebillsFromTheListAndUndoesFromTheLog)
{
  // Against price 1 only item 1 qualifies: 12.5 - 10 = 2.5. Item 2 is already at 20, and item 3
  // has a product without customer price.
  Nota(1, "000101", QStringLiteral("A"), {{10, 4, 10}, {11, 2, 20}, {12, 1, 10}});
  Nota(2, "000102", QStringLiteral("B"), {{10, 3, 10}});
  Nota(3, "000103", QStringLiteral("A"), {{10, 1, 10}});
  // Its item has the same product and price as the others and would qualify, so its absence from
  // the results is due to status "C" alone.
  Exec(QStringLiteral("UPDATE TMOV SET STATUS = 'C' WHERE IDMOV = 3"));
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  QAction* comando = v->Comando(QStringLiteral("mnuRefaturar"));
  ASSERT_TRUE(comando && comando->isEnabled());

  QStringList tipos, oferecidos, precos;
  QString caption, cliente, contagem;
  bool abertoAposFalha = true;
  // Registered before the command is triggered, because the modal dialog holds up trigger() until
  // it closes; the steps inside run while it is open.
  When<TfdPedeRefat>([&](TfdPedeRefat* D) {
    for (int i = 0; i < D->cbTipoMov->count(); ++i)
      tipos << D->cbTipoMov->itemText(i);
    for (int i = 0; i < D->cbPrecoBase->count(); ++i)
      precos << D->cbPrecoBase->itemText(i);
    const struct {
      const char* Inicio;
      const char* Fim;
      const char* Cliente;
      QString Mensagem;
    } faltas[] = {{"", "", "", QStringLiteral("O campo Data Inicial deve ser preenchido.")},
                  {"01/06/2024", "", "", QStringLiteral("O campo Data Final deve ser preenchido.")},
                  {"", "30/06/2024", "", QStringLiteral("O campo Cliente deve ser preenchido.")}};
    // The passes build on one another: the second adds the start date, the third the end date, so
    // each time the next empty field is the one complained of. The customer is typed only after
    // the loop.
    for (const auto& f : faltas) {
      Preenche(D, QLatin1String(f.Inicio), QLatin1String(f.Fim), QLatin1String(f.Cliente));
      // The answer is queued before the click, since the message box opens and must be closed
      // within click() itself.
      Base->Answer(mrOk, f.Mensagem);
      D->btnOK->click();
      abertoAposFalha = abertoAposFalha && D->ModalResult() == mrNone;
    }
    Digita(D->edtCliente, QStringLiteral("C001"));
    cliente = D->edtCliente->text();
    // Nested here so that it is in place when the OK button below opens the product form from
    // inside the first dialog.
    When<TfdRefaturamento>([&](TfdRefaturamento* F) {
      caption = F->windowTitle();
      oferecidos = Codigos(F);
      Marca(F, 0);
      contagem = F->lblSelecionados->text();
      Base->Answer(mrOk, QStringLiteral("1 movimentos de refaturamento gerados (000501 a 000501).\rOBS: 1 itens não "
                                        "foram refaturados porque o tipo de movimento gerado não aceita a série do "
                                        "movimento origem.\rRestante do refaturamento concluído com sucesso."));
      QTest::mouseClick(F->btnRefaturar, Qt::LeftButton);
    });
    D->btnOK->click();
  });
  comando->trigger();
  QCoreApplication::processEvents();

  EXPECT_EQ(tipos, QStringList{QStringLiteral("2.2.02")});
  EXPECT_EQ(precos, (QStringList{QStringLiteral("Preço de Tabela"), QStringLiteral("Cliente/Fornecedor")}));
  EXPECT_TRUE(abertoAposFalha);
  EXPECT_EQ(cliente, QStringLiteral("C001 -  Pedreira Norte"));
  EXPECT_EQ(caption, QStringLiteral("Refaturamento do período 01/06/2024 a 30/06/2024"));
  EXPECT_EQ(oferecidos, QStringList{QStringLiteral("01.010 2.5")});
  EXPECT_EQ(contagem, QStringLiteral("Selecionados: 1"));

  const QStringList lote = Linhas(
      "SELECT IDLOTEPROCESSO, TIPOPROCESSO, CODTMV, CODCFO, CODUSUARIOEXECUCAO FROM "
      "TLOTEPROCESSO");
  // An ASSERT, because the next lines call first() on the list, which is not allowed on an empty
  // one.
  ASSERT_EQ(lote.size(), 1);
  EXPECT_TRUE(lote.first().endsWith(QStringLiteral(" | Refaturamento | 2.2.01 | C001 | mestre")))
      << lote.first().toStdString();
  // The text up to the first space is the lot id, as a space precedes the first column separator.
  // The id is not fixed beforehand, which is also why the row is compared by its ending.
  const int idLote = lote.first().section(u' ', 0, 0).toInt();
  // The note names the price by its number, not by the name given in SetUp. Invoice 000102 is
  // listed even though its only item was skipped, while 000103, with status "C", is not.
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT OBSERVACAO FROM TLOTEPROCESSO"), {}, QString()).toString(),
            QStringLiteral(" Foi utilizado Preço 1 do produto. Foram escolhidos para refaturamento os produtos :  "
                           "01.010. 1 movimentos de refaturamento gerados (000501 a 000501). para as notas : 000101 "
                           "000102 do tipo de mov. 2.2.02. OBS: 1 itens não foram refaturados porque o tipo de "
                           "movimento gerado não aceita a série do movimento origem.Restante do refaturamento "
                           "concluído com sucesso."));
  const QStringList novos = Linhas(
      "SELECT IDMOV, NUMEROMOV, SERIE, CODCFO, IDMOVRELAC, STATUS FROM TMOV WHERE "
      "IDLOTEPROCESSOREFAT = :1",
      {idLote});
  ASSERT_EQ(novos.size(), 1);
  EXPECT_TRUE(novos.first().endsWith(QStringLiteral(" | 000501 | A | C001 | 1 | A"))) << novos.first().toStdString();
  const int idNovo = novos.first().section(u' ', 0, 0).toInt();
  EXPECT_EQ(Linhas("SELECT IDPRD, QUANTIDADE, PRECOUNITARIO FROM TITMMOV WHERE IDMOV = :1", {idNovo}),
            QStringList{QStringLiteral("10 | 4 | 2,5")});
  EXPECT_EQ(Linhas("SELECT HISTORICOCURTO FROM TMOVHISTORICO WHERE IDMOV = :1", {idNovo}),
            QStringList{QStringLiteral("Nota fiscal complementar à nota origem número 000101 de 10/06/2024")});
  // Only the item that was really complemented is marked. The one skipped for its series stays at
  // 0, like the items that had no rise.
  EXPECT_EQ(Linhas("SELECT IDMOV, NSEQITMMOV, FLAGREFATURAMENTO FROM TITMMOV WHERE IDMOV IN (1, 2) ORDER BY 1, 2"),
            (QStringList{"1 | 1 | 1", "1 | 2 | 0", "1 | 3 | 0", "2 | 1 | 0"}));

  // the lot undone from the log: the complementary invoice gone, the source item free
  When<TfvLogRefat>([&](TfvLogRefat* L) {
    // Two boxes follow one click, the confirmation and then the result, and the answers are queued
    // in that order.
    Base->Answer(mrYes, QStringLiteral("Confirma exclusão de 1 notas geradas pelo refaturamento %1 ( 000501 a 000501 "
                                       "série A de %2 ) ?")
                            .arg(idLote)
                            .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    Base->Answer(mrOk, QStringLiteral("1 movimentos excluídos com sucesso."));
    L->btnExcluirRefat->click();
    L->SetModalResult(mrCancel);
  });
  v->Comando(QStringLiteral("mnuLogRefaturamento"))->trigger();
  QCoreApplication::processEvents();
  // processEvents does not by itself carry out deletions posted with deleteLater, so they are
  // forced here, before the tables are read and the test ends.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1", {idNovo}), QStringList{"0"});
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1", {idNovo}), QStringList{"0"});
  EXPECT_EQ(Linhas("SELECT FLAGREFATURAMENTO FROM TITMMOV WHERE IDMOV = 1 AND NSEQITMMOV = 1"), QStringList{"0"});
  // The lot row outlives the undoing and only gains a line in its note. The text is searched with
  // contains because more follows after the user name.
  EXPECT_TRUE(ExecSQLValorDB(Db, QStringLiteral("SELECT OBSERVACAO FROM TLOTEPROCESSO"), {}, QString())
                  .toString()
                  .contains(QStringLiteral("\rTodo este refaturamento foi excluído pelo usuário mestre em ")));
}

// The engine over two invoices of series "A": one complementary invoice each, numbered in
// order, and the whole lot undone in one go; a run that fails while numbering keeps the lot
// with the error note and leaves nothing of the movement in progress.
TEST_P(RefaturamentoLista, RunsAndUndoesLotsThroughTheEngine)
{
  Nota(1, "000101", QStringLiteral("A"), {{10, 4, 10}, {11, 1, 15}});
  Nota(2, "000102", QStringLiteral("A"), {{10, 2, 11}});
  // Placed after both Nota calls, so that each source invoice gets payment condition "003".
  ComFinanceiro();
  const QDate inicio(2024, 6, 1), fim(2024, 6, 30);
  int lote = 0;
  {
    TdmRefaturamento dm;
    Base->Answer(mrOk, QStringLiteral("2 movimentos de refaturamento gerados (000501 a 000502).\rRefaturamento "
                                      "concluído com sucesso."));
    // "F" chooses the customer price, and products are passed by id as text, not by their codes.
    // The data module lives in its own block and is gone before the results are read.
    lote = dm.Refatura(1, QStringLiteral("2.2.02"), QStringLiteral("2.2.01"), QStringLiteral("C001"),
                       QStringLiteral("F"), inicio, fim, {QStringLiteral("10"), QStringLiteral("11")});
  }
  ASSERT_GT(lote, 0);
  // customer price 15: 5 over 10 and 4 over 11; product 11 was invoiced at 15 already
  EXPECT_EQ(Linhas("SELECT M.NUMEROMOV, M.IDMOVRELAC, I.IDPRD, I.QUANTIDADE, I.PRECOUNITARIO FROM TMOV M INNER JOIN "
                   "TITMMOV I ON I.CODCOLIGADA = M.CODCOLIGADA AND I.IDMOV = M.IDMOV WHERE M.IDLOTEPROCESSOREFAT = :1 "
                   "ORDER BY M.NUMEROMOV",
                   {lote}),
            (QStringList{"000501 | 1 | 10 | 4 | 5", "000502 | 2 | 10 | 2 | 4"}));
  EXPECT_EQ(Linhas("SELECT IDMOV, NSEQITMMOV, FLAGREFATURAMENTO FROM TITMMOV WHERE IDMOV IN (1, 2) ORDER BY 1, 2"),
            (QStringList{"1 | 1 | 1", "1 | 2 | 0", "2 | 1 | 1"}));
  // the receivables of each complementary invoice: 20 and 8 in three instalments
  EXPECT_EQ(Linhas("SELECT M.NUMEROMOV, COUNT(*), SUM(F.VALORORIGINAL) FROM FLAN F INNER JOIN TMOV M ON M.CODCOLIGADA "
                   "= F.CODCOLIGADA AND M.IDMOV = F.IDMOV WHERE M.IDLOTEPROCESSOREFAT = :1 GROUP BY M.NUMEROMOV ORDER "
                   "BY M.NUMEROMOV",
                   {lote}),
            (QStringList{"000501 | 3 | 20", "000502 | 3 | 8"}));
  {
    TdmRefaturamento dm;
    // A single answer is enough: the yes/no question seen in the first test belongs to the log
    // form, and the engine deletes without asking.
    Base->Answer(mrOk, QStringLiteral("2 movimentos excluídos com sucesso."));
    EXPECT_TRUE(dm.ExcluiRefaturamento(lote));
  }
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOV WHERE IDLOTEPROCESSOREFAT IS NOT NULL OR IDMOV > 2"), QStringList{"0"});
  EXPECT_EQ(Linhas("SELECT SUM(FLAGREFATURAMENTO) FROM TITMMOV"), QStringList{"0"});
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM FLAN"), QStringList{"0"});

  // the series' counter gone: the first invoice fails when it is numbered
  Exec(QStringLiteral("DELETE FROM GAUTOINC WHERE CODAUTOINC = 'A  000000'"));
  QString erro;
  {
    TdmRefaturamento dm;
    Base->Answer(mrOk, QStringLiteral("Nenhum movimento de refaturamento gerado.\rOcorreu um erro durante o "
                                      "refaturamento. Verifique o log de erros."));
    // A failed run both shows its message and throws, so the exception is caught here to let the
    // checks on the database go on.
    try {
      dm.Refatura(1, QStringLiteral("2.2.02"), QStringLiteral("2.2.01"), QStringLiteral("C001"), QStringLiteral("F"),
                  inicio, fim, {QStringLiteral("10")});
    } catch (const Exception& E) {
      erro = E.Message();
    }
  }
  EXPECT_TRUE(erro.contains(QStringLiteral("não está inicializado"))) << erro.toStdString();
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOV WHERE IDMOV > 2"), QStringList{"0"});
  EXPECT_EQ(Linhas("SELECT SUM(FLAGREFATURAMENTO) FROM TITMMOV"), QStringList{"0"});
  // Excludes the first lot, whose row is still there after it was undone, leaving just the lot of
  // the failed run.
  EXPECT_TRUE(ExecSQLValorDB(Db, QStringLiteral("SELECT OBSERVACAO FROM TLOTEPROCESSO WHERE IDLOTEPROCESSO <> :1"),
                             {lote}, QString())
                  .toString()
                  .endsWith(QStringLiteral("Ocorreu um erro durante o refaturamento.")));
}

// The second invoice's receivables are refused as they are written (its second entry's id is
// taken by an entry of the customer already): the first complementary invoice stays with its
// receivables and number; nothing of the second is left, neither header, items, entries nor
// the marks of its source items, and the lot's note tells of the error.
TEST_P(RefaturamentoLista, EntriesRefusedMidInvoiceLeaveNothingOfIt)
{
  Nota(1, "000101", QStringLiteral("A"), {{10, 4, 10}});
  // Complements worth 2 x (15 - 11) + 1 x (15 - 10) = 13 would be due, and both items must come
  // out unmarked when the entries are refused.
  Nota(2, "000102", QStringLiteral("A"), {{10, 2, 11}, {11, 1, 10}});
  ComFinanceiro();
  // Any existing counter is removed first, so that the insert cannot clash and the entry ids are
  // known to start at 101. The id taken in advance below depends on it.
  Exec(QStringLiteral("DELETE FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'F' AND CODAUTOINC = 'IDLAN'"));
  Exec(QStringLiteral(
      "INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'F', 'IDLAN', 100)"));
  // ids 101 to 103 go to the first invoice's receivables, 104 to 106 to the second's
  ExecV(QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODFILIAL, CODCOLCFO, CODCFO, CODTDO, NFOUDUP, PAGREC, "
                       "CODAPLICACAO, DATAVENCIMENTO, DATAEMISSAO, CODMOEVALORORIGINAL, VALORORIGINAL, STATUSLAN, "
                       "NUMERODOCUMENTO) VALUES (1, 105, 1, 1, 'C001', 'DUP', 0, 1, 'F', :1, :2, 'R$', 7, 0, 'AV-1')"),
        {QDateTime(QDate(2024, 7, 10), QTime(0, 0)), QDateTime(QDate(2024, 6, 10), QTime(0, 0))});
  QString erro;
  int lotes = 0;
  {
    TdmRefaturamento dm;
    Base->Answer(mrOk, QStringLiteral("1 movimentos de refaturamento gerados (000501 a 000501).\rOcorreu um erro "
                                      "durante o refaturamento. Verifique o log de erros."));
    try {
      dm.Refatura(1, QStringLiteral("2.2.02"), QStringLiteral("2.2.01"), QStringLiteral("C001"), QStringLiteral("F"),
                  QDate(2024, 6, 1), QDate(2024, 6, 30), {QStringLiteral("10"), QStringLiteral("11")});
    } catch (const Exception& E) {
      erro = E.Message();
    }
    lotes = ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM TLOTEPROCESSO"), {}, 0).toInt();
  }
  EXPECT_FALSE(erro.isEmpty());
  EXPECT_EQ(lotes, 1);
  EXPECT_EQ(Linhas("SELECT M.NUMEROMOV, M.IDMOVRELAC, I.IDPRD, I.QUANTIDADE, I.PRECOUNITARIO FROM TMOV M INNER JOIN "
                   "TITMMOV I ON I.CODCOLIGADA = M.CODCOLIGADA AND I.IDMOV = M.IDMOV WHERE M.IDMOV > 2"),
            QStringList{"000501 | 1 | 10 | 4 | 5"});
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TMOV WHERE IDMOV > 2"), QStringList{"1"});
  // 105 is the entry inserted by the test. Id 104 is missing although it comes before the clash,
  // which shows that an entry already written for the second invoice is taken back too.
  EXPECT_EQ(Linhas("SELECT IDLAN, VALORORIGINAL FROM FLAN ORDER BY IDLAN"),
            (QStringList{"101 | 6,67", "102 | 6,67", "103 | 6,66", "105 | 7"}));
  // Looks for entries whose movement no longer exists. Entry 105 was inserted without a movement,
  // hence the test for null.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM FLAN WHERE IDMOV IS NOT NULL AND IDMOV NOT IN (SELECT IDMOV FROM TMOV)"),
            QStringList{"0"});
  EXPECT_EQ(Linhas("SELECT IDMOV, NSEQITMMOV, FLAGREFATURAMENTO FROM TITMMOV WHERE IDMOV IN (1, 2) ORDER BY 1, 2"),
            (QStringList{"1 | 1 | 1", "2 | 1 | 0", "2 | 2 | 0"}));
  // Still 501, so the failed invoice uses up no number and the next one can be 000502 without a
  // gap.
  EXPECT_EQ(Linhas("SELECT VALAUTOINC FROM GAUTOINC WHERE CODSISTEMA = 'T' AND CODAUTOINC = 'A  000000'"),
            QStringList{"501"});
  EXPECT_TRUE(ExecSQLValorDB(Db, QStringLiteral("SELECT OBSERVACAO FROM TLOTEPROCESSO"), {}, QString())
                  .toString()
                  .endsWith(QStringLiteral("Ocorreu um erro durante o refaturamento.")));
}

// A complementary item at the source item's own price counts as that item already
// re-invoiced: the second item of a product takes only what the first one's complement
// left, and a run after the source marks are cleared takes only what the earlier
// complements left.
TEST_P(RefaturamentoLista, TakesOnlyWhatEarlierComplementsLeft)
{
  // Customer price 15 less 7.5 is again 7.5, so the complement carries the very price of its
  // source item. Of the second item's 6, the 4 of the first complement are taken off and 2 remain.
  Nota(1, "000101", QStringLiteral("A"), {{10, 4, 7.5}, {10, 6, 7.5}});
  const auto refatura = [this](const QString& Numero) {
    TdmRefaturamento dm;
    Base->Answer(mrOk, QStringLiteral("1 movimentos de refaturamento gerados (%1 a %1).\rRefaturamento concluído com "
                                      "sucesso.")
                           .arg(Numero));
    return dm.Refatura(1, QStringLiteral("2.2.02"), QStringLiteral("2.2.01"), QStringLiteral("C001"),
                       QStringLiteral("F"), QDate(2024, 6, 1), QDate(2024, 6, 30), {QStringLiteral("10")});
  };
  const char* itens =
      "SELECT I.NSEQITMMOV, I.QUANTIDADE, I.PRECOUNITARIO FROM TITMMOV I INNER JOIN TMOV M ON M.CODCOLIGADA = "
      "I.CODCOLIGADA AND M.IDMOV = I.IDMOV WHERE M.IDLOTEPROCESSOREFAT = :1 ORDER BY I.NSEQITMMOV";
  const int primeiro = refatura(QStringLiteral("000501"));
  EXPECT_EQ(Linhas(itens, {primeiro}), (QStringList{"1 | 4 | 7,5", "2 | 2 | 7,5"}));
  EXPECT_EQ(Linhas("SELECT SUM(FLAGREFATURAMENTO) FROM TITMMOV WHERE IDMOV = 1"), QStringList{"2"});
  // Clears the marks but leaves the first lot's invoice in place, so the next run can be held back
  // only by the quantities found there.
  Exec(QStringLiteral("UPDATE TITMMOV SET FLAGREFATURAMENTO = 0 WHERE IDMOV = 1"));
  const int segundo = refatura(QStringLiteral("000502"));
  EXPECT_EQ(Linhas(itens, {segundo}), QStringList{"1 | 2 | 7,5"});
  // both source items marked, the first one with nothing left to re-invoice
  EXPECT_EQ(Linhas("SELECT NSEQITMMOV, FLAGREFATURAMENTO FROM TITMMOV WHERE IDMOV = 1 ORDER BY 1"),
            (QStringList{"1 | 0", "2 | 1"}));
}

// A period that ends before it starts lists nothing: with "Refaturar todos os itens" the
// count is 0 and "Refaturar" only says that nothing was chosen; no lot is written.
TEST_P(RefaturamentoLista, EmptyPeriodChoosesNothing)
{
  Nota(1, "000101", QStringLiteral("A"), {{10, 4, 10}});
  TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  QString contagem;
  // Starting values that the checks below would reject, here and in gradeAtiva: if the product
  // form never opened, the test would fail and not pass by accident.
  int linhas = -1;
  bool gradeAtiva = true;
  When<TfdPedeRefat>([&](TfdPedeRefat* D) {
    Preenche(D, QStringLiteral("30/06/2024"), QStringLiteral("01/06/2024"), QStringLiteral("C001"));
    When<TfdRefaturamento>([&](TfdRefaturamento* F) {
      linhas = F->Grid->rowCount();
      // Ticking the box disables the grid, since single rows no longer matter, and the count is
      // refreshed even with no rows to choose.
      QTest::mouseClick(F->chkTodos, Qt::LeftButton);
      gradeAtiva = F->Grid->isEnabled();
      contagem = F->lblSelecionados->text();
      Base->Answer(mrOk, QStringLiteral("Nenhum produto foi selecionado para refaturamento."));
      QTest::mouseClick(F->btnRefaturar, Qt::LeftButton);
    });
    D->btnOK->click();
  });
  v->Comando(QStringLiteral("mnuRefaturar"))->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(linhas, 0);
  EXPECT_FALSE(gradeAtiva);
  EXPECT_EQ(contagem, QStringLiteral("Selecionados: 0"));
  // The refusal comes before anything is written, so not even an empty lot is left in the log.
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TLOTEPROCESSO"), QStringList{"0"});
}

// Gives the TEST_P cases above the parameters to run with; a parameterised suite that is not
// instantiated does not run its tests.
QX_INSTANTIATE_DB_TEST(RefaturamentoLista);

}  // namespace
