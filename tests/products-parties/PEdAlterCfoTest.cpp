// The global change of customers/suppliers as a user drives it from Cadastros >
// "Clientes / Fornecedores": rows picked with the mouse, the column chosen from its list,
// the value typed, the rows read back.
#include "CadastrosMenuFixture.h"
#include "DlgGFiltros.h"
#include "LookupTyping.h"
#include "MDvCFO.h"
#include "PEdAlterCfo.h"
#include "PEdCampos.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSPermission.h"
#include "db/TField.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// The installed rights, with the changing of some columns denied.
class TSemAlterar : public IPermission {
public:
  // Each entry of Negadas is a table and a column joined by a dot, such as "FCFO.CAMPOLIVRE".
  TSemAlterar(std::shared_ptr<IPermission> Base, QStringList Negadas) : FBase(std::move(Base)), FNegadas(Negadas) {}
  void NivelGrupoRelatorio(int GrupoRelat, int& Nivel1, int& Nivel2) override
  {
    FBase->NivelGrupoRelatorio(GrupoRelat, Nivel1, Nivel2);
  }
  void NotifySession(const QString& U, const QString& S, int C) override { FBase->NotifySession(U, S, C); }
  bool TemPermissaoMenu(int Code, int Index) override { return FBase->TemPermissaoMenu(Code, Index); }
  // The wrapped rights answer first and the denial is applied on top, so this class can only take
  // the right to change away. It grants nothing the base refused, and PodeConsultar keeps the
  // base's answer.
  void PermissaoCampo(const QString& Tabela, const QString& Coluna, bool& PodeConsultar, bool& PodeAlterar) override
  {
    FBase->PermissaoCampo(Tabela, Coluna, PodeConsultar, PodeAlterar);
    // The whole name is compared, case included: "FCFO.CAMPOLIVRE" denies that column and leaves
    // FCFODEF alone.
    if (FNegadas.contains(Tabela + QLatin1Char('.') + Coluna))
      PodeAlterar = false;
  }

private:
  std::shared_ptr<IPermission> FBase;
  QStringList FNegadas;
};

// Seeds five parties that differ in just the points the tests need, and wraps the mouse and
// keyboard steps. A test opens the list with AbreLista, marks rows with Seleciona, queues the
// expected messages, runs its steps inside Altera (choosing columns with Escolhe) and reads the
// tables back with Coluna.
class AlterCfo : public CadastrosMenu {
protected:
  void SetUp() override
  {
    // The parameters are shared by the whole process and a test may change them, so a copy is
    // taken before anything else runs and put back after the base TearDown.
    FParametros = *ParametrosPecuno();
    CadastrosMenu::SetUp();
    // A0003 is the only 'F' person, so a revenue code for 'J' refuses it alone; its limit of 950
    // is also the only one that 110% carries past 1000. G0005 belongs to company 0 and I0004 is
    // inactive. Changing these values changes the counts and sums expected below.
    for (const char* linha :
         {"(1, 'C0001', 'Mármores Tijuca', 1, 1, 'J', 100)", "(1, 'F0002', 'Granitos Serra', 2, 1, 'J', 200)",
          "(1, 'A0003', 'Pedras Ambas', 3, 1, 'F', 950)", "(1, 'I0004', 'Inativo Ltda', 1, 0, 'J', 10)",
          "(0, 'G0005', 'Global Rochas', 2, 1, 'J', 0)"})
      Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR, "
                          "LIMITECREDITO) VALUES %1")
               .arg(QString::fromUtf8(linha)));
    // Only C0001 starts with a defaults row. The other parties show whether a change inserts the
    // missing row first or skips the party.
    Exec(QStringLiteral("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODVEN) VALUES (1, 1, 'C0001', 'V1')"));
    // Two sellers, so that going from V1 to V2 is visible on the row that already had one.
    Exec(QStringLiteral("INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME) VALUES (1, 'V1', 'Vera'), (1, 'V2', 'Vitor')"));
  }
  void TearDown() override
  {
    // The base fixture is taken down while the test's parameters are still in force; the saved
    // ones return last.
    CadastrosMenu::TearDown();
    *ParametrosPecuno() = FParametros;
  }
  // The list with every row (the shared ones too), by code.
  TfvMDCFO* AbreLista()
  {
    GravaParametro(78, true);
    // Registered before the list is opened, because the filter dialog comes up during Abre and has
    // to be answered there.
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
    return Abre<TfvMDCFO>("mnuCfo");
  }
  // The rows of these codes selected in the grid; the last one is the current row.
  static void Seleciona(TfvMDCFO* L, const QStringList& Codigos)
  {
    TDataSet* d = L->GetDataSet();
    // Positions are gathered first and selected later, since the search itself moves the dataset's
    // current record.
    QList<int> linhas;
    for (const QString& c : Codigos) {
      int linha = -1;
      for (int i = 0; i < d->RecordCount(); ++i) {
        // Record numbers start at 1 and grid rows at 0: i = 0 reads record 1 and is kept as grid
        // row 0.
        d->SetRecNo(i + 1);
        if (d->FieldByName(QStringLiteral("CODCFO"))->AsString() == c)
          linha = i;
      }
      // A fatal assertion leaves only this helper; the calling test goes on to its next statement.
      ASSERT_GE(linha, 0) << c.toStdString();
      linhas << linha;
    }
    // The search left the dataset on its last record. This puts it on the last code asked for, the
    // row a test can expect to find again when the list reopens.
    ASSERT_TRUE(d->Locate(QStringLiteral("CODCFO"), Codigos.last()));
    QCoreApplication::processEvents();
    // Select without Clear adds to what is already marked, and Rows widens the single cell of
    // column 0 to its full row.
    for (int linha : linhas)
      L->Grid->selectionModel()->select(L->Grid->model()->index(linha, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Catches a row left marked from before as well as one that failed to be marked. A code given
    // twice would fail here too, since its row counts once.
    ASSERT_EQ(L->Grid->SelectedRows().size(), Codigos.size());
  }
  // The column picked in its list with the mouse and OK.
  void Escolhe(TfdAlterGlobal* D, const QString& Rotulo)
  {
    // The handler is set before btnCampo is clicked, because the column dialog opens inside that
    // click. The caption is captured by value so the handler holds its own copy.
    When<TfdCampos>([Rotulo](TfdCampos* C) {
      // The full caption has to match and be unique, so a column missing from the list or offered
      // twice fails here and not later as a wrong update.
      const QList<QListWidgetItem*> achados = C->ListaCampos->findItems(Rotulo, Qt::MatchExactly);
      ASSERT_EQ(achados.size(), 1) << Rotulo.toStdString();
      // visualItemRect answers in viewport coordinates, hence the click goes to the viewport and
      // not to the list widget.
      const QRect r = C->ListaCampos->visualItemRect(achados.first());
      QTest::mouseClick(C->ListaCampos->viewport(), Qt::LeftButton, {}, r.center());
      C->btnOk->click();
    });
    D->btnCampo->click();
    EXPECT_EQ(D->cCampo->text(), Rotulo);
  }
  // The global change opened on the list, Passo run in it, the dialog closed.
  void Altera(TfvMDCFO* L, std::function<void(TfdAlterCfo*)> Passo)
  {
    // A fatal assertion inside Passo returns from Passo alone, so the close button is still
    // clicked and the modal dialog does not hang the test.
    When<TfdAlterCfo>([Passo](TfdAlterCfo* D) {
      Passo(D);
      D->btnFechar->click();
    });
    // click() on a disabled button does nothing, so without this check the steps would silently
    // never run.
    ASSERT_TRUE(L->btnAlteracaoGlobal->isVisible() && L->btnAlteracaoGlobal->isEnabled());
    L->btnAlteracaoGlobal->click();
    QCoreApplication::processEvents();
  }
  QString Texto(const QString& Sql) { return Valor(Sql).toString(); }
  // Gives one "code=value" text per row in code order, with NULL as nothing after the sign:
  // "F0002=". Onde goes into the SQL as written, and leaving it out reads the whole table, so rows
  // that should have stayed untouched are checked too.
  QStringList Coluna(const char* Tabela, const char* Campo, const char* Onde = "1=1")
  {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT CODCFO, %1 FROM %2 WHERE %3 ORDER BY CODCFO")
                           .arg(QLatin1String(Campo), QLatin1String(Tabela), QLatin1String(Onde)),
                       {}, [&](TDataSet* Q) {
                         r << Q->Fields(0)->AsString() + QLatin1Char('=') + Q->Fields(1)->AsString();
                       });
    return r;
  }

private:
  TPECXParametros FParametros;
};

// A text, a date and a lookup of the defaults row go into
// the three rows picked; rows without defaults in the company get them first, the shared
// one with its company 0.
TEST_P(AlterCfo, SelectedRowsGetTextDateAndLookupValues)
{
  TfvMDCFO* l = AbreLista();
  ASSERT_TRUE(l);
  // Set before the dialog opens, as its column list takes the caption from here: "Data da Visita"
  // is the column DATAOP1 read back below.
  ParametrosPecuno()->UsarDataCliFor1 = true;
  ParametrosPecuno()->NomeDataClifFor1 = QStringLiteral("Data da Visita");
  // G0005 comes last on purpose: it becomes the current row, and the end of the test expects the
  // list to stand on it again.
  Seleciona(l, {"A0003", "C0001", "G0005"});
  // Answers are queued in the order the steps raise their messages. A fragment of the text is
  // enough, as the next two show.
  Base->Answer(mrOk, QStringLiteral("Alteração Global - Campo \"Campo Livre\" com 3 registros(s) alterado(s)."));
  Base->Answer(mrOk, QStringLiteral("\"Data da Visita\" com 3"));
  Base->Answer(mrOk, QStringLiteral("\"Vendedor\" com 3"));
  Altera(l, [this](TfdAlterCfo* D) {
    Escolhe(D, QStringLiteral("Campo Livre"));
    EXPECT_TRUE(D->cValorNovo->isVisible());
    QTest::keyClicks(D->cValorNovo, QStringLiteral("Pedreira norte"));
    D->btnAlterar->click();
    // A successful change empties the chosen column, so the next change has to choose one again.
    EXPECT_TRUE(D->cCampo->text().isEmpty());
    Escolhe(D, QStringLiteral("Data da Visita"));
    // The editor follows the column: cValorNovo for text, cData for a date, dbLookup for a coded
    // value.
    ASSERT_TRUE(D->cData->isVisible());
    QTest::keyClicks(D->cData, QStringLiteral("15/03/2026"));
    D->btnAlterar->click();
    Escolhe(D, QStringLiteral("Vendedor"));
    ASSERT_TRUE(D->dbLookup->isVisible());
    TypeIntoEdit(D->dbLookup->Edit(), QStringLiteral("V2"));
    D->btnAlterar->click();
  });
  EXPECT_EQ(Coluna("FCFO", "CAMPOLIVRE"),
            QStringList({"A0003=Pedreira norte", "C0001=Pedreira norte", "F0002=", "G0005=Pedreira norte", "I0004="}));
  QStringList datas;
  ForEachSQLRecordDB(Db, QStringLiteral("SELECT CODCFO, DATAOP1 FROM FCFO WHERE DATAOP1 IS NOT NULL ORDER BY CODCFO"),
                     {}, [&](TDataSet* Q) {
                       // Formatted from the date value, so the expected text does not depend on
                       // how each database writes dates.
                       datas << Q->Fields(0)->AsString() + QLatin1Char('=') +
                                    Q->Fields(1)->AsDateTime().date().toString(Qt::ISODate);
                     });
  EXPECT_EQ(datas, QStringList({"A0003=2026-03-15", "C0001=2026-03-15", "G0005=2026-03-15"}));
  // one defaults row per party in company 1, the shared party's with its company 0
  QStringList defaults;
  // Read without a condition, so a defaults row created for F0002 or I0004, which were not picked,
  // would show up as an extra line.
  ForEachSQLRecordDB(Db, QStringLiteral("SELECT CODCOLIGADA, CODCOLCFO, CODCFO, CODVEN FROM FCFODEF ORDER BY CODCFO"),
                     {}, [&](TDataSet* Q) {
                       QStringList c;
                       for (int i = 0; i < Q->FieldCount(); ++i)
                         c << Q->Fields(i)->AsString();
                       defaults << c.join(QLatin1Char(' '));
                     });
  EXPECT_EQ(defaults, QStringList({"1 1 A0003 V2", "1 1 C0001 V2", "1 0 G0005 V2"}));
  // the list, reopened on the row it stood on, shows the change
  TDataSet* d = l->GetDataSet();
  EXPECT_EQ(d->FieldByName(QStringLiteral("CODCFO"))->AsString(), QStringLiteral("G0005"));
  EXPECT_EQ(d->FieldByName(QStringLiteral("CAMPOLIVRE"))->AsString(), QStringLiteral("Pedreira norte"));
}

// 110 per cent raises values with decimals by a tenth; a percentage needs a value; the
// discount percentage goes to 100 and no further.
TEST_P(AlterCfo, PercentageAndDiscountLimits)
{
  // Cents are needed to expose rounding or a cut to whole numbers: 100.10 × 1.10 = 110.11 and
  // 33.30 × 1.10 = 36.63.
  Exec(QStringLiteral("UPDATE FCFO SET LIMITECREDITO = 100.10 WHERE CODCFO = 'C0001'"));
  Exec(QStringLiteral("UPDATE FCFO SET LIMITECREDITO = 33.30 WHERE CODCFO = 'F0002'"));
  TfvMDCFO* l = AbreLista();
  ASSERT_TRUE(l);
  Seleciona(l, {"C0001", "F0002"});
  Base->Answer(mrOk, QStringLiteral("Um novo valor deve ser preenchido."));
  Base->Answer(mrOk, QStringLiteral("\"Limite de Crédito\" com 2 registros(s)"));
  Base->Answer(mrOk, QStringLiteral("Valor inválido."));
  Base->Answer(mrOk, QStringLiteral("\"Percentual de Desconto\" com 2 registros(s)"));
  Altera(l, [this](TfdAlterCfo* D) {
    Escolhe(D, QStringLiteral("Limite de Crédito"));
    ASSERT_TRUE(D->chkPercentual->isVisible());
    // The click lands near the left edge, on the box itself; the middle of a wide check box can
    // lie beyond its caption, where a click does not toggle it.
    QTest::mouseClick(D->chkPercentual, Qt::LeftButton, {}, QPoint(4, D->chkPercentual->height() / 2));
    ASSERT_TRUE(D->chkPercentual->isChecked());
    // The percentage is ticked but no value was typed, which raises the first queued message.
    D->btnAlterar->click();
    // Choosing the column again also unticks the percentage, so it is ticked once more before 110
    // is typed.
    Escolhe(D, QStringLiteral("Limite de Crédito"));
    EXPECT_FALSE(D->chkPercentual->isChecked());
    D->chkPercentual->click();
    QTest::keyClicks(D->cValorNovo, QStringLiteral("110"));
    D->btnAlterar->click();
    Escolhe(D, QStringLiteral("Percentual de Desconto"));
    EXPECT_FALSE(D->chkPercentual->isVisible());
    // 101 is the first whole number over the limit and 100 the last one accepted, so both sides of
    // the boundary are tried.
    QTest::keyClicks(D->cValorNovo, QStringLiteral("101"));
    D->btnAlterar->click();
    // the chosen column stays after a refusal
    EXPECT_EQ(D->cCampo->text(), QStringLiteral("Percentual de Desconto"));
    // keyClicks types into the text already there; without clearing, the editor would hold
    // "101100".
    D->cValorNovo->clear();
    QTest::keyClicks(D->cValorNovo, QStringLiteral("100"));
    D->btnAlterar->click();
  });
  QStringList limites;
  // Compared with two decimals, so the binary remainder of a floating-point product does not
  // matter.
  ForEachSQLRecordDB(Db,
                     QStringLiteral(
                         "SELECT LIMITECREDITO FROM FCFO WHERE CODCFO IN ('C0001', 'F0002') ORDER BY CODCFO"),
                     {}, [&](TDataSet* Q) { limites << QString::number(Q->Fields(0)->AsFloat(), 'f', 2); });
  EXPECT_EQ(limites, QStringList({"110.11", "36.63"}));
  // F0002 had no defaults row, so its 100 also proves that the row was inserted.
  EXPECT_EQ(Coluna("FCFODEF", "PERCENTUALDESC"), QStringList({"C0001=100", "F0002=100"}));
}

// Rows refused by the revenue code are counted: with "Abortar" nothing changes, without it
// Yes changes the others; a column the profile may not change refuses every row; a value
// that takes a row out of the user's restriction changes none; a failing row undoes all.
TEST_P(AlterCfo, RefusalsRestrictionAndFailureChangeNothing)
{
  // The code is for 'J' persons. Of the three rows picked only A0003 is 'F', which gives the count
  // of 1 in the messages.
  Exec(QStringLiteral("INSERT INTO FIRRF (CODRECEITA, DESCRICAO, PESSOAFISOUJUR) VALUES ('R1', 'Serviços PJ', 'J')"));
  TfvMDCFO* l = AbreLista();
  ASSERT_TRUE(l);
  Seleciona(l, {"A0003", "C0001", "F0002"});
  const QString categoria = QStringLiteral("A categoria de Cliente/Fornecedor selecionada não esta coerente");
  Base->Answer(mrOk,
               categoria + QStringLiteral(" com o Código da Receita (IRRF) informado. Existe(m) 1 registros(s) que não "
                                          "pode(m) ser alterado(s)."));
  Base->Answer(mrYes, QStringLiteral("Existe(m) 1 registros(s) que não pode(m) ser alterado(s).Deseja alterar os "
                                     "possíveis?"));
  Base->Answer(mrOk, QStringLiteral("\"Código da receita\" com 2 registros(s)"));
  Altera(l, [this](TfdAlterCfo* D) {
    Escolhe(D, QStringLiteral("Código da receita"));
    TypeIntoEdit(D->dbLookup->Edit(), QStringLiteral("R1"));
    D->btnAlterar->click();
    // Checked while the dialog is still open: with "Abortar" ticked, one refused row also held
    // back the two good ones.
    EXPECT_EQ(Coluna("FCFO", "CODRECEITA", "CODRECEITA IS NOT NULL"), QStringList());
    // The box starts ticked. Unticking it turns the plain refusal into the Yes/No question queued
    // second.
    QTest::mouseClick(D->cAbortar, Qt::LeftButton, {}, QPoint(4, D->cAbortar->height() / 2));
    Escolhe(D, QStringLiteral("Código da receita"));
    TypeIntoEdit(D->dbLookup->Edit(), QStringLiteral("R1"));
    D->btnAlterar->click();
  });
  EXPECT_EQ(Coluna("FCFO", "CODRECEITA", "CODRECEITA IS NOT NULL"), QStringList({"C0001=R1", "F0002=R1"}));

  // the profile may not change the free field: every row is refused, no question
  const std::shared_ptr<IPermission> anterior = QXSApplication()->Permission;
  QXSApplication()->Permission = std::make_shared<TSemAlterar>(anterior, QStringList{"FCFO.CAMPOLIVRE"});
  // The rights are global to the application. The destructor puts them back even when a fatal
  // assertion leaves the test early; after the normal restore below it merely assigns the same
  // value again.
  struct TRestaura {
    std::shared_ptr<IPermission> P;
    ~TRestaura() { QXSApplication()->Permission = P; }
  } restaura{anterior};
  // Even with "Abortar" off there is no Yes/No here, because with all 3 rows refused none is left
  // to change.
  Base->Answer(mrOk, QStringLiteral("o perfil do usuário corrente não tem permissão para alterar este campo. "
                                    "Existe(m) 3 registros(s)"));
  // closing reopened the list
  Seleciona(l, {"A0003", "C0001", "F0002"});
  Altera(l, [this](TfdAlterGlobal* D) {
    D->cAbortar->setChecked(false);
    Escolhe(D, QStringLiteral("Campo Livre"));
    QTest::keyClicks(D->cValorNovo, QStringLiteral("x"));
    D->btnAlterar->click();
  });
  QXSApplication()->Permission = anterior;
  EXPECT_EQ(Coluna("FCFO", "CAMPOLIVRE", "CAMPOLIVRE IS NOT NULL"), QStringList());

  // the user sees only limits under 1000: 110% takes the third row (950) out
  Exec(
      QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) "
                     "VALUES (1, 50, 'F', 'FCFO', 'Restricao', '<restricao>', 'W32')"));
  // The condition hangs on filter 50 and the next insert ties that filter to the user; the
  // restriction needs all three rows.
  Exec(
      QStringLiteral("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, "
                     "OPERADORLOGICO) VALUES (1, 50, 1, 1, 'LIMITECREDITO', '<', '1000', 'E')"));
  Exec(
      QStringLiteral("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) VALUES (1, 'mestre', "
                     "'FCFO', 50)"));
  Base->Answer(mrOk, QStringLiteral("Estas informações não podem ser salvas, porque as permissões (filtro por "
                                    "usuário) restringem o acesso a estes dados."));
  // closing reopened the list
  Seleciona(l, {"A0003", "C0001", "F0002"});
  Altera(l, [this](TfdAlterGlobal* D) {
    Escolhe(D, QStringLiteral("Limite de Crédito"));
    D->chkPercentual->click();
    QTest::keyClicks(D->cValorNovo, QStringLiteral("110"));
    D->btnAlterar->click();
  });
  // 950 becomes 1045 and breaks the limit, while 110 and 220 would have been allowed. All three
  // keep their old values, so the change is all or nothing.
  EXPECT_EQ(Coluna("FCFO", "LIMITECREDITO", "CODCOLIGADA = 1"),
            QStringList({"A0003=950", "C0001=100", "F0002=200", "I0004=10"}));
  // Unlinking the user is enough to lift the restriction for the next part; the filter and its
  // condition stay in their tables.
  Exec(QStringLiteral("DELETE FROM GFILTROUSUARIO"));

  // a row the database refuses undoes the rows changed before it
  if (IsPostgreSQL()) {
    // PostgreSQL needs a function behind the trigger; RETURN NEW lets the other rows through, so
    // the failure hits F0002 alone.
    Exec(
        QStringLiteral("CREATE FUNCTION QX_RECUSA() RETURNS trigger AS $$ BEGIN IF NEW.CODCFO = 'F0002' THEN "
                       "RAISE EXCEPTION 'recusado'; END IF; RETURN NEW; END; $$ LANGUAGE plpgsql"));
    Exec(QStringLiteral("CREATE TRIGGER QX_RECUSA BEFORE UPDATE ON FCFO FOR EACH ROW EXECUTE FUNCTION QX_RECUSA()"));
  } else {
    // SQLite puts the condition and the error in the trigger itself; ABORT fails the statement
    // that updates F0002.
    Exec(
        QStringLiteral("CREATE TRIGGER QX_RECUSA BEFORE UPDATE ON FCFO WHEN NEW.CODCFO = 'F0002' BEGIN SELECT "
                       "RAISE(ABORT, 'recusado'); END"));
  }
  Base->Answer(mrOk, QStringLiteral("Não foi possível alterar o registro. "));
  Base->Answer(mrOk, QStringLiteral("Erro na alteração do registro ("));
  // closing reopened the list
  Seleciona(l, {"A0003", "C0001", "F0002"});
  Altera(l, [this](TfdAlterGlobal* D) {
    Escolhe(D, QStringLiteral("Campo Livre"));
    QTest::keyClicks(D->cValorNovo, QStringLiteral("novo"));
    D->btnAlterar->click();
  });
  // An empty list means A0003 and C0001, which the trigger lets through, did not keep "novo"
  // either.
  EXPECT_EQ(Coluna("FCFO", "CAMPOLIVRE", "CAMPOLIVRE IS NOT NULL"), QStringList());
}

// A typed department writes its code and its branch after the question, also one added
// after the list was first read; a code that is not in the list changes nothing. A typed
// branch writes the branch and clears the department.
TEST_P(AlterCfo, DepartmentWritesItsBranchAndBranchClearsDepartment)
{
  // Branches are added only where missing, so one already present for company 1 causes no
  // duplicate. arg() fills each %1 in the text, so a single argument serves the code, the name and
  // the test.
  for (int filial : {1, 2})
    Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) SELECT 1, %1, 'Filial %1' WHERE NOT "
                        "EXISTS (SELECT 1 FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = %1)")
             .arg(filial));
  // The departments sit in different branches, so the branch 2 expected with D01 can only come
  // from the department's own row.
  Exec(
      QStringLiteral("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME, ATIVO) VALUES "
                     "(1, 2, 'D01', 'Vendas', 'T'), (1, 1, 'D02', 'Compras', 'T')"));
  TfvMDCFO* l = AbreLista();
  ASSERT_TRUE(l);
  Seleciona(l, {"C0001", "F0002"});
  const QString depto = QStringLiteral("Atenção! Ao alterar o departamento, a filial também será alterada.");
  // The five answers cover three tries: D99 gets Yes and is then refused as invalid, D01 gets No,
  // and D01 again gets Yes and the count.
  Base->Answer(mrYes, depto);
  Base->Answer(mrOk, QStringLiteral("Valor inválido."));
  Base->Answer(mrNo, depto);
  Base->Answer(mrYes, depto);
  Base->Answer(mrOk, QStringLiteral("\"Departamento\" com 2 registros(s)"));
  Altera(l, [this](TfdAlterCfo* D) {
    Escolhe(D, QStringLiteral("Departamento"));
    ASSERT_TRUE(D->dbLookup->isVisible());
    TypeIntoEdit(D->dbLookup->Edit(), QStringLiteral("D99"));
    D->btnAlterar->click();
    EXPECT_EQ(D->cCampo->text(), QStringLiteral("Departamento"));
    TypeIntoEdit(D->dbLookup->Edit(), QStringLiteral("D01"));
    D->btnAlterar->click();
    EXPECT_EQ(Coluna("FCFODEF", "CODDEPARTAMENTO", "CODDEPARTAMENTO IS NOT NULL"), QStringList());
    // After No, the column and the typed code are still in place, so a second click is enough to
    // ask again.
    D->btnAlterar->click();
  });
  EXPECT_EQ(Coluna("FCFODEF", "CODDEPARTAMENTO"), QStringList({"C0001=D01", "F0002=D01"}));
  EXPECT_EQ(Coluna("FCFODEF", "CODFILIAL"), QStringList({"C0001=2", "F0002=2"}));

  Base->Answer(mrYes, QStringLiteral("Atenção! Ao alterar a filial, o departamento ficará em branco"));
  Base->Answer(mrOk, QStringLiteral("\"Filial\" com 1 registros(s)"));
  // Only C0001 is picked this time; F0002 keeps D01 and branch 2 as the comparison row.
  Seleciona(l, {"C0001"});
  Altera(l, [this](TfdAlterCfo* D) {
    Escolhe(D, QStringLiteral("Filial"));
    TypeIntoEdit(D->dbLookup->Edit(), QStringLiteral("1"));
    D->btnAlterar->click();
  });
  EXPECT_EQ(Coluna("FCFODEF", "CODDEPARTAMENTO"), QStringList({"C0001=", "F0002=D01"}));
  EXPECT_EQ(Coluna("FCFODEF", "CODFILIAL"), QStringList({"C0001=1", "F0002=2"}));
}

// Unchecking "Somente os selecionados" asks first: No changes nothing, Yes every row of the
// view. A column without the preparatory insert changes only rows that have defaults.
TEST_P(AlterCfo, AllRowsOfTheViewAfterTheQuestion)
{
  TfvMDCFO* l = AbreLista();
  ASSERT_TRUE(l);
  const QString pergunta = QStringLiteral("Atenção! Todos os lançamentos da visão serão alterados. Confirma operação?");
  Base->Answer(mrNo, pergunta);
  Base->Answer(mrYes, pergunta);
  // The message counts the 5 parties of the view, although only C0001 has a defaults row and so
  // only one row is written.
  Base->Answer(mrOk, QStringLiteral("\"Carteira\" com 5 registros(s)"));
  Altera(l, [this](TfdAlterGlobal* D) {
    QTest::mouseClick(D->cSelecionados, Qt::LeftButton, {}, QPoint(4, D->cSelecionados->height() / 2));
    Escolhe(D, QStringLiteral("Carteira"));
    QTest::keyClicks(D->cValorNovo, QStringLiteral("17"));
    D->btnAlterar->click();
    // A No to this question empties the column, unlike the No to the department question, so
    // column and value are entered again.
    EXPECT_TRUE(D->cCampo->text().isEmpty());
    Escolhe(D, QStringLiteral("Carteira"));
    QTest::keyClicks(D->cValorNovo, QStringLiteral("17"));
    D->btnAlterar->click();
  });
  EXPECT_EQ(Coluna("FCFODEF", "CNABCARTEIRA"), QStringList({"C0001=17"}));
}

// The dialog with a column of whole numbers: it gets the number editor; empty for a column
// that accepts it writes NULL; an empty selection changes nothing and counts nothing.

TEST_P(AlterCfo, WholeNumberColumnsAndEmptyValues)
{
  // A known value in every row makes three outcomes distinguishable: changed (42), cleared (NULL)
  // and untouched (1).
  Exec(QStringLiteral("UPDATE FCFO SET IDCFO = 1"));
  auto visao = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FCFO WHERE CODCOLIGADA = 1"), {});
  auto selecao = CreateSQLQueryDB(Db, QStringLiteral("SELECT * FROM FCFO WHERE CODCFO IN ('A0003', 'C0001')"), {});
  const QStringList chaves = {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCFO")};
  std::unique_ptr<TfdAlterGlobal> d(CreateForm<TfdAlterGlobal>(nullptr));
  // The number editor depends on this type, so the test stops here if the database reports the
  // column as something else.
  ASSERT_EQ(visao->FieldByName(QStringLiteral("IDCFO"))->DataType, ftInteger);
  // The parameters in the key condition carry the names of the columns in chaves, and the last
  // argument is the caption that Escolhe looks for.
  d->AdicionaCampo(QStringLiteral("FCFO"), visao->FieldByName(QStringLiteral("IDCFO")), nullptr,
                   QStringLiteral("CODCOLIGADA = :CODCOLIGADA AND CODCFO = :CODCFO"), chaves, QString(), true, false,
                   QString(), false, false, QStringLiteral("Referência"));
  d->DefineDataSets(visao.get(), selecao.get());
  // Two messages for three clicks on the change button: one for 42 and one for the empty value.
  // The run over the empty selection announces nothing.
  Base->Answer(mrOk, QStringLiteral("\"Referência\" com 2 registros(s)"));
  Base->Answer(mrOk, QStringLiteral("\"Referência\" com 2 registros(s)"));
  auto vazia = CreateSQLQueryDB(Db, QStringLiteral("SELECT * FROM FCFO WHERE CODCFO = 'nenhum'"), {});
  // A unique_ptr cannot be copied into the handler, so a plain pointer is captured while vazia
  // keeps the ownership.
  TDataSet* Vazia = vazia.get();
  // Registered before ShowModal, which returns only once the dialog closes; the click on btnFechar
  // at the end of the handler ends it.
  When<TfdAlterGlobal>([this, Vazia](TfdAlterGlobal* D) {
    Escolhe(D, QStringLiteral("Referência"));
    EXPECT_TRUE(D->cValorNovo->isVisible());
    QTest::keyClicks(D->cValorNovo, QStringLiteral("42"));
    D->btnAlterar->click();
    EXPECT_EQ(Coluna("FCFO", "IDCFO", "CODCOLIGADA = 1"), QStringList({"A0003=42", "C0001=42", "F0002=1", "I0004=1"}));
    Escolhe(D, QStringLiteral("Referência"));
    // Nothing was typed after choosing the column, so the empty editor writes NULL over the 42.
    D->btnAlterar->click();
    // Replaces the selection while the dialog is open, so the same column and steps now run over
    // no rows.
    D->QuerySelecionados = Vazia;
    Escolhe(D, QStringLiteral("Referência"));
    QTest::keyClicks(D->cValorNovo, QStringLiteral("7"));
    D->btnAlterar->click();
    D->btnFechar->click();
  });
  d->ShowModal();
  // The 7 appears nowhere: the two picked rows keep the NULL from the second change and the others
  // their 1.
  EXPECT_EQ(Coluna("FCFO", "IDCFO", "CODCOLIGADA = 1"), QStringList({"A0003=", "C0001=", "F0002=1", "I0004=1"}));
  EXPECT_FALSE(selecao->Active());
}

// Parameterised tests run only once they are instantiated; without this the TEST_P cases above
// would not be executed.
QX_INSTANTIATE_DB_TEST(AlterCfo);

}  // namespace
