/*
 * Checks how the movement service turns the columns of a movement type into field flags, labels,
 * default values, dates and rights, against a live test database. A test writes a type row with
 * Tipo and, where an insert needs it, a rights row with Direitos. It then calls
 * DefineTipoMovimento on the module and reads the header through Cab or the items through Item.
 * Rows come first because the service works from the database, and SQL changes to the parameters
 * are followed by LimpaCachesModulo. Larger rule sets are tables of cases run in a loop, with the
 * case's description in the failure message. Some tests use a TMovService on its own, with no
 * module behind it.
 */
#include "MovServiceFixture.h"
#include "MDDadosApp.h"
#include "MDFinanceiro.h"
#include "MDParametros.h"
#include "core/Exception.h"

namespace {

using movfixture::TdmMovimentoTeste;

// Adds one data module to the database session. GoogleTest builds a new fixture object per test,
// so flags, mode and current type set in one test do not reach the next through Modulo.
class MovServiceDb : public MovServiceSession {
protected:
  void SetUp() override
  {
    // The session comes up first, so that the module is created with it already in place.
    MovServiceSession::SetUp();
    Modulo = std::make_unique<TdmMovimentoTeste>();
  }
  void TearDown() override
  {
    // Reverse order of SetUp: the module goes while the session still exists. It also drops a
    // header that a test left in insert state, as several do.
    Modulo.reset();
    MovServiceSession::TearDown();
  }
  // The rights of the session's user on a type (columns of TUSRTMV set to 1).
  void Direitos(const QString& CodTmv, const QStringList& Colunas)
  {
    // Column names cannot be bound as SQL parameters, so they are joined into the statement, while
    // the type code is bound. {"INCLUIR"} gives "UPDATE TUSRTMV SET INCLUIR = 1 WHERE CODTMV =
    // :1".
    QStringList sets;
    for (const QString& c : Colunas)
      sets << c + QStringLiteral(" = 1");
    // The row is written even for an empty list: the user then has a rights row with no right set
    // by this call. Columns not listed keep what the INSERT gave them.
    Exec("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO) VALUES (1, :1, 'ANA')", {CodTmv});
    if (!sets.isEmpty())
      Exec(QStringLiteral("UPDATE TUSRTMV SET %1 WHERE CODTMV = :1").arg(sets.join(u',')), {CodTmv});
  }
  // A new header of the type, as the movement service starts one.
  void NovoCabecalho(const QString& CodTmv, quint8 Modo = 0)
  {
    // Mode and type must both be set before Insert, because the insert checks the right according
    // to the mode and fills the defaults from the type. In mode 0 the type needs a rights row with
    // INCLUIR, or Insert raises an error.
    Modulo->SetModoOperacao(Modo);
    Modulo->Servico()->DefineTipoMovimento(CodTmv, 1);
    Modulo->TMov()->Insert();
  }
  // Owned by the fixture and valid from SetUp to TearDown; field pointers obtained through it must
  // not be kept longer.
  std::unique_ptr<TdmMovimentoTeste> Modulo;
};

// The required, read-only and visible flags (-1: not asked) and the label of one field.
struct CasoCampo {
  const char* Descricao;
  QMap<QString, QVariant> Tipo;
  const char* Campo;
  // 0 expects the flag off, 1 expects it on, and -1 skips the check.
  int R, RO, V;
};

TEST_P(MovServiceDb, HeaderFlagsFollowTheTypeColumns)
{
  // Turns a literal into a QString variant, so letters reach the type row as text while switches
  // and counts stay integers.
  const auto s = [](const char* t) { return QVariant(QString::fromLatin1(t)); };
  // The description is more than a label: a text starting with "transfer" makes the loop use a
  // transfer type code. Renaming such a row changes what it tests.
  const CasoCampo casos[] = {
      {"nature not edited", {{"EDICAONATUREZA", s("N")}}, "IDNAT", 0, -1, 0},
      {"nature shown", {{"EDICAONATUREZA", s("M")}}, "IDNAT", 1, 1, 1},
      {"nature edited", {{"EDICAONATUREZA", s("E")}}, "IDNAT", 1, 0, 1},
      {"extra date optional", {{"EDICAODIGIT", s("O")}}, "DATAEXTRA1", 0, 0, 1},
      {"extra date obligatory", {{"EDICAODIGIT", s("E")}}, "DATAEXTRA1", 1, 0, 1},
      {"extra date shown", {{"EDICAODIGIT", s("M")}}, "DATAEXTRA1", 1, 1, 1},
      {"extra date not edited", {{"EDICAODIGIT", s("N")}}, "DATAEXTRA1", 0, 0, 0},
      {"seller obligatory", {{"EDICAOVEN1", s("G")}}, "CODVEN1", 1, 0, 1},
      {"seller edited", {{"EDICAOVEN1", s("E")}}, "CODVEN1", 0, 0, 1},
      {"seller not edited", {{"EDICAOVEN1", s("N")}}, "CODVEN1", 0, 0, 0},
      {"login seller", {{"EDICAOVEN1", s("N")}, {"NUMEROVERSAOTMOV", 3}}, "CODVEN1", 0, 1, 1},
      {"login seller's commission", {{"EDICAOCOMISVEN1", s("E")}, {"NUMEROVERSAOTMOV", 3}}, "PERCCOMISSAO", -1, 1, 1},
      {"transfer not billed: destination cost centre", {{"FATURA", 0}}, "CODCCUSTODESTINO", 1, -1, 1},
      {"transfer not billed: no party", {{"FATURA", 0}, {"TIPODESTIN", s("C")}}, "CODCFO", 0, -1, 0},
      {"transfer billed: party", {{"FATURA", 1}}, "CODCFO", 1, -1, 0},
      {"transfer billed to branches", {{"FATURA", 1}, {"TIPOTRANSFFAT", 1}}, "CODFILIALDESTINO", 1, 0, -1},
      {"transfer billed to cost centres", {{"FATURA", 1}, {"TIPOTRANSFFAT", 2}}, "CODFILIALDESTINO", 1, 1, -1},
      {"sale: customer", {{"TIPODESTIN", s("C")}}, "CODCFO", 1, -1, 1},
      {"company itself: no party", {{"TIPODESTIN", s("E")}}, "CODCFO", 0, -1, 0},
      {"payment condition", {{"EDICAOCONDPGTO", s("E")}}, "CODCPG", 1, 0, 1},
      {"payment forms without financial module",
       {{"EDICAOCONDPGTO", s("E")}, {"EDITARFORMAPAGAMENTO", 1}},
       "CODCPG",
       0,
       0,
       1},
      {"second number not used", {{"SEGNUMSEQUENCIAL", s("N")}}, "SEGUNDONUMERO", 0, 1, 0},
      {"second number typed", {{"SEGNUMSEQUENCIAL", s("E")}}, "SEGUNDONUMERO", 1, 0, 1},
      {"second number general", {{"SEGNUMSEQUENCIAL", s("G")}}, "SEGUNDONUMERO", 1, 1, 1},
      {"customised numbering", {{"EDICAONUMEROMOV", s("P")}}, "NUMEROMOV", 0, 1, -1},
      {"numbering edited", {{"EDICAONUMEROMOV", s("E")}}, "NUMEROMOV", 1, 0, -1},
      {"always CIF", {{"INFORMACIFFOB", 2}}, "FRETECIFOUFOB", 0, 1, 1},
      {"CIF/FOB asked", {{"INFORMACIFFOB", 1}}, "FRETECIFOUFOB", 1, 0, 1},
      {"delivery term", {{"EDICAOPRAZOENTREGA", 1}, {"EDICAOENTREGA", s("E")}}, "PRAZOENTREGA", 1, -1, 1},
      {"delivery term shown date", {{"EDICAOPRAZOENTREGA", 1}, {"EDICAOENTREGA", s("M")}}, "PRAZOENTREGA", 0, -1, 0},
      {"advance controlled", {{"USARADIANTAMENTO", s("C")}}, "VALORADIANTAMENTO", -1, 0, 1},
      {"advance not controlled", {{"USARADIANTAMENTO", s("N")}}, "VALORADIANTAMENTO", -1, 0, 0},
      {"document type of an outgoing type", {{"GERAESCRITURACAO", 1}}, "CODTDO", 1, 1, 1},
      {"delivery contact", {{"USACONTATO", 1}}, "IDCONTATOCOBRANCA", -1, -1, 0},
      {"both contacts", {{"USACONTATO", 3}}, "IDCONTATOCOBRANCA", -1, -1, 1},
      {"volumes shown: goods value shown", {{"EDICAOMARCAVOL", 1}}, "VALORMERCADORIAS", -1, -1, 1},
      {"no volumes: goods value hidden", {}, "VALORMERCADORIAS", -1, -1, 0},
      {"cost centre shown", {{"EDITACCUSTO", s("2")}, {"OBRIGACCUSTOMOV", 1}}, "CODCCUSTO", 1, 1, 1},
  };
  // Counts the rows to give each one its own type code.
  int n = 0;
  for (const CasoCampo& c : casos) {
    ++n;
    // "3.2" types for the transfer cases, "2.2" (outgoing) for the others
    const bool transferencia = QString::fromLatin1(c.Descricao).startsWith(QLatin1String("transfer"));
    // The row number is padded to two digits: row 1 becomes "2.2.01", and row 13, the first
    // transfer, becomes "3.2.13".
    const QString codigo = QStringLiteral("%1.%2").arg(transferencia ? "3.2" : "2.2").arg(n, 2, 10, QChar(u'0'));
    QMap<QString, QVariant> tipo;
    for (auto it = c.Tipo.cbegin(); it != c.Tipo.cend(); ++it)
      tipo.insert(it.key(), it.value());
    // The row must exist before DefineTipoMovimento looks the type up.
    Tipo(codigo, tipo);
    // one module for every case: each type replaces the flags of the one before
    Modulo->Servico()->DefineTipoMovimento(codigo, 1);
    // Read after the type is defined, since that call sets the flags. The checks below use EXPECT,
    // so one wrong flag does not hide the results of later rows.
    const TField* f = Modulo->Cab(c.Campo);
    if (c.R >= 0) {
      EXPECT_EQ(f->Required, c.R == 1) << c.Descricao;
    }
    if (c.RO >= 0) {
      EXPECT_EQ(f->ReadOnly, c.RO == 1) << c.Descricao;
    }
    if (c.V >= 0) {
      EXPECT_EQ(f->Visible, c.V == 1) << c.Descricao;
    }
  }
}

// Every flag and label of both datasets, field by field.
QStringList MovServiceRetrato(TDataSet* DataSet)
{
  // One text line per field, in dataset order, such as "IDNAT R1 RO0 V1 label". Two snapshots are
  // equal only if both datasets have the same fields in the same order. The strings are copies, so
  // a later type change does not alter a snapshot already taken. The label is filled in last, so a
  // percent sign in it is not taken for a placeholder.
  QStringList r;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    const TField* f = DataSet->Fields(i);
    r << QStringLiteral("%1 R%2 RO%3 V%4 %5")
             .arg(f->FieldName)
             .arg(int(f->Required))
             .arg(int(f->ReadOnly))
             .arg(int(f->Visible))
             .arg(f->DisplayLabel);
  }
  return r;
}

TEST_P(MovServiceDb, TypeChangeLeavesNoTraceOfThePreviousType)
{
  const auto s = [](const char* t) { return QVariant(QString::fromLatin1(t)); };
  // Switches on rules of many kinds for header and items, so that the next type has much to undo.
  // A new rule that changes flags or labels is covered here only if its column is added to this
  // list.
  Tipo(QStringLiteral("2.2.01"), {{"EDICAONATUREZA", s("M")},
                                  {"EDICAODIGIT", s("M")},
                                  {"EDICAOVEN1", s("G")},
                                  {"EDICAOVEN2", s("M")},
                                  {"EDICAOCOMISVEN2", s("M")},
                                  {"SEGNUMSEQUENCIAL", s("G")},
                                  {"USAHORARIOEMISSAO", 1},
                                  {"USASUBSERIE", 1},
                                  {"INFORMACIFFOB", 1},
                                  {"USACONTATO", 3},
                                  {"EDICAOSAIDA", s("M")},
                                  {"USAHORASAIDA", 2},
                                  {"EDICAOTB1FATMOV", 2},
                                  {"OBRIGATB1FATMOV", 1},
                                  {"USACAMPOLIVMOV1", 1},
                                  {"NOMECAMPOLIVMOV1", s("Lote")},
                                  {"OBRIGACCUSTOMOV", 1},
                                  {"EDITACCUSTO", s("2")},
                                  {"EDICAOREPR", s("G")},
                                  {"EDICAOCOMISREPR", s("M")},
                                  {"TIPOREMESSA", 1},
                                  {"EDITADTENTREGAIT", 1},
                                  {"EDITACCUSTOIT", s("2")},
                                  {"OBRIGACCUSTOITMMOV", 1},
                                  {"EDICAOREPRIT", s("M")},
                                  {"EDICAOCOMISREPRIT", s("E")},
                                  {"EDITACNT", 3},
                                  {"USACAMPOLIVREIT", 1},
                                  {"USAMENSAGEMIT", 1},
                                  {"CADASTRAUNID", 1},
                                  {"USARADIANTAMENTO", s("A")},
                                  {"EDICAOPRECO", s("M")},
                                  {"EDICAOLOCALESTOQUE", s("E")},
                                  {"EDICAOLOCALSAIDA", s("M")},
                                  {"EDICAOCONDPGTO", s("E")},
                                  {"EDICAOTB2FATIT", 1},
                                  {"OBRIGATB2FATIT", 1},
                                  {"GERAESCRITURACAO", 1}});
  // No columns given: this type has just the values Tipo writes by itself.
  Tipo(QStringLiteral("2.2.02"));

  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  // Taken before the second type replaces the flags. The last check compares it with the plain
  // type; if both types gave the same header, the equalities would prove nothing.
  const QStringList primeiro = MovServiceRetrato(Modulo->TMov());
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1);
  // The reference is a second module that has never seen the first type. Comparing with it avoids
  // a list of expected flags and covers new fields without a change here.
  TdmMovimentoTeste novo;
  novo.Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1);
  EXPECT_EQ(MovServiceRetrato(Modulo->TMov()), MovServiceRetrato(novo.TMov()));
  EXPECT_EQ(MovServiceRetrato(Modulo->TItmMov()), MovServiceRetrato(novo.TItmMov()));
  // the first type did change them
  EXPECT_NE(primeiro, MovServiceRetrato(novo.TMov()));
}

TEST_P(MovServiceDb, ValuePairsKeepTheirReadOnlyFlagsWhileTheirSwitchIsOff)
{
  const auto s = [](const char* t) { return QVariant(QString::fromLatin1(t)); };
  // Freight is entered by value ("V") and the header discount by percentage ("P"), with item
  // discounts switched on and affecting the header.
  Tipo(QStringLiteral("2.2.01"), {{"EDICAOFRETE", 1},
                                  {"TIPOFRETE", s("V")},
                                  {"EDICAODESCMOV", 1},
                                  {"TIPODESCMOV", s("P")},
                                  {"USADESCIT", 1},
                                  {"DESCITAFETAMOV", 1}});
  Tipo(QStringLiteral("2.2.02"));
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  // With TIPOFRETE "V" the value is open for typing and its partner, the percentage, is locked.
  EXPECT_TRUE(Modulo->Cab("PERCENTUALFRETE")->ReadOnly);
  EXPECT_FALSE(Modulo->Cab("VALORFRETE")->ReadOnly);
  EXPECT_TRUE(Modulo->Cab("VALORFRETE")->Visible);
  // discounts of the items affect the header's: both read-only
  EXPECT_TRUE(Modulo->Cab("PERCENTUALDESC")->ReadOnly);
  EXPECT_TRUE(Modulo->Cab("VALORDESC")->ReadOnly);

  // The second type sets no freight or discount switch. The fields become hidden, but their
  // read-only flags stay as the first type left them. This is the exception to the rule that a
  // type leaves no trace, and the test of that rule sets none of these columns; adding them there
  // could break its comparison with a new module.
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1);
  EXPECT_TRUE(Modulo->Cab("PERCENTUALFRETE")->ReadOnly);
  EXPECT_FALSE(Modulo->Cab("VALORFRETE")->ReadOnly);
  EXPECT_FALSE(Modulo->Cab("PERCENTUALFRETE")->Visible);
  EXPECT_FALSE(Modulo->Cab("VALORFRETE")->Visible);
  EXPECT_TRUE(Modulo->Cab("VALORDESC")->ReadOnly);
}

TEST_P(MovServiceDb, OptionalTablesFollowTheirUseAndLabels)
{
  // Table 2 is edited (1) and table 1 only shown (2), both marked obligatory. Free field 2 has its
  // switch and a name; free field 3 has a name alone.
  Tipo(QStringLiteral("2.2.01"), {{"EDICAOTB2FATMOV", 1},
                                  {"OBRIGATB2FATMOV", 1},
                                  {"EDICAOTB1FATMOV", 2},
                                  {"OBRIGATB1FATMOV", 1},
                                  {"USACAMPOLIVMOV2", 1},
                                  {"NOMECAMPOLIVMOV2", "Bloco"},
                                  {"NOMECAMPOLIVMOV3", "Chapa"},
                                  {"LABELNUMPEDCF", "Pedido do cliente"}});
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  EXPECT_TRUE(Modulo->Cab("CODTB2FAT")->Required);
  EXPECT_TRUE(Modulo->Cab("CODTB2FAT")->Visible);
  // The value 2 locks the code and its description together.
  EXPECT_TRUE(Modulo->Cab("CODTB1FAT")->ReadOnly);
  EXPECT_TRUE(Modulo->Cab("DESCRICAOTTB1")->ReadOnly);
  // "Classe" is not among the values this test writes to the type.
  EXPECT_EQ(Modulo->Cab("CODTB2FAT")->DisplayLabel, QStringLiteral("Classe"));
  // The description's label is built from the label of its code field, so the check holds whatever
  // table 1 is called.
  EXPECT_EQ(Modulo->Cab("DESCRICAOTTB1")->DisplayLabel, Modulo->Cab("CODTB1FAT")->DisplayLabel + " - Descrição");
  // the descriptions of tables 2 and 3 are aliases of the listing query: a header of TMOV goes without them
  EXPECT_EQ(Modulo->TMov()->FindField(QStringLiteral("DESCRICAOTTB2")), nullptr);
  EXPECT_EQ(Modulo->Cab("CAMPOLIVRE2")->DisplayLabel, QStringLiteral("Bloco"));
  // a name without the switch on is not used
  EXPECT_EQ(Modulo->Cab("CAMPOLIVRE3")->DisplayLabel, QStringLiteral("Campo Livre 3"));
  EXPECT_EQ(Modulo->Cab("NORDEM")->DisplayLabel, QStringLiteral("Pedido do cliente"));
  // Labels are compared exactly: the space at the end of this one, and the missing space before
  // the 2 in the next, are part of the expected text.
  EXPECT_EQ(Modulo->Cab("DATASAIDA")->DisplayLabel, QStringLiteral("Data de Saída "));
  EXPECT_EQ(Modulo->Cab("PERCCOMISSAOVEN2")->DisplayLabel, QStringLiteral("Comissão Vendedor2"));

  // table 2 used in items only: hidden and never required on the header
  Exec("UPDATE zPAR SET USATABESTOQUE2 = 2 WHERE CODCOLIGADA = 1");
  // The parameter was changed by plain SQL, so the cached copy has to be dropped before the type
  // is defined again. The type row is the same as before; the different flags come from the
  // parameter alone.
  LimpaCachesModulo();
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  EXPECT_FALSE(Modulo->Cab("CODTB2FAT")->Required);
  EXPECT_FALSE(Modulo->Cab("CODTB2FAT")->Visible);
}

TEST_P(MovServiceDb, PaymentFormsHideThePaymentCondition)
{
  // Puts the global hook back however the test ends, even by an exception. The hook is cleared
  // before the caches, so that nothing read afterwards can come from the test's answer. As a local
  // object it runs before TearDown, while module and session still exist.
  struct Restaura {
    ~Restaura()
    {
      IntegracoesColigada = nullptr;
      LimpaCachesModulo();
    }
  } restaura;
  // Replaces the integration lookup for the whole process and gives the same answer for any
  // company number.
  IntegracoesColigada = [](int) {
    TIntegracoesColigada i;
    i.IntegradoQxPecuno = true;
    return i;
  };
  // Drops integration data cached before the hook was set.
  LimpaCachesModulo();
  Tipo(QStringLiteral("2.2.01"), {{"EDICAOCONDPGTO", "E"}, {"EDITARFORMAPAGAMENTO", 1}});
  // The same two columns appear in the flags table as "payment forms without financial module",
  // where the payment condition stays visible. Here the integration is on, and the field is
  // hidden.
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  EXPECT_FALSE(Modulo->Cab("CODCPG")->Visible);
  EXPECT_FALSE(Modulo->Cab("CODCPG")->Required);
}

TEST_P(MovServiceDb, InactiveServiceSkipsLocationAndItemRules)
{
  // EDITADTENTREGAIT 0 should hide the item's delivery date, but only once the item rules run.
  Tipo(QStringLiteral("2.2.01"), {{"USARADIANTAMENTO", "C"}, {"EDITADTENTREGAIT", 0}});
  Modulo->Servico()->SetAtivo(false);
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  // still as the fields were created
  EXPECT_TRUE(Modulo->Item("DATAENTREGA")->Visible);
  // The location is not required yet, because its rule was skipped along with the item rules.
  EXPECT_FALSE(Modulo->Cab("CODLOC")->Required);
  Modulo->Servico()->SetAtivo(true);
  // The type is defined a second time with the service active. The row has not changed, so the new
  // flags below come from the active state alone.
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  EXPECT_FALSE(Modulo->Item("DATAENTREGA")->Visible);
  EXPECT_TRUE(Modulo->Cab("CODLOC")->Required);
  EXPECT_TRUE(Modulo->Cab("CODLOC")->Visible);
}

TEST_P(MovServiceDb, MissingTypeColumnStopsTheRuleWithTheCacheError)
{
  // a type without a column of the rules
  Db->Execute(QStringLiteral("ALTER TABLE TTMV DROP COLUMN EDICAONATUREZA"), {});
  // Written after the column was dropped, so the type has no value at all for EDICAONATUREZA,
  // which is different from a null one.
  Tipo(QStringLiteral("2.2.02"));
  // Erro runs the call and returns the message of the error it raised, or an empty text if there
  // was none.
  const QString erro = Erro([&] { Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1); });
  // Only the column's name is required in the message; the rest of the wording is free to change.
  // The next check shows that the flags are not rolled back: NUMEROMOV is handled before the
  // nature, so the order of the rules decides what an interrupted definition leaves behind.
  EXPECT_TRUE(erro.contains(QStringLiteral("EDICAONATUREZA"))) << erro.toStdString();
  // the fields handled before it keep their new flags
  EXPECT_TRUE(Modulo->Cab("NUMEROMOV")->Required);
}

// One default: a type with these columns, a header started in this mode, and the value expected in
// one field. The kind of value in Esperado also selects how the loop compares it.
struct CasoPadrao {
  const char* Descricao;
  QMap<QString, QVariant> Tipo;
  quint8 Modo;
  const char* Campo;
  QVariant Esperado;  // null: the field is left empty
};

TEST_P(MovServiceDb, NewHeaderGetsTheDefaultsOfItsType)
{
  // Two different sources of "today": base is the application's own date, hoje the clock of the
  // machine running the test. Exit and creation dates are expected from the first, emission and
  // delivery dates from the second. Both are set to midnight because the comparison includes the
  // time.
  const QDateTime base(MdDadosApp()->GetDataBase(), QTime(0, 0));
  const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
  // The first four rows fix the order of the status rule. "R" is kept even with FATURA 1;
  // otherwise FATURA or GERAMOVPED turns the status into "A"; with neither, "N" stays. In the row
  // with two parties, issuer F001 and destination C002 are both given, and C002 must win.
  const CasoPadrao casos[] = {
      {"initial status R wins over billing", {{"STATUSINICIAL", "R"}, {"FATURA", 1}}, 0, "STATUS", "R"},
      {"billing type opens", {{"STATUSINICIAL", "N"}, {"FATURA", 1}}, 0, "STATUS", "A"},
      {"order generation opens", {{"GERAMOVPED", 1}}, 0, "STATUS", "A"},
      {"neither", {{"STATUSINICIAL", "N"}}, 0, "STATUS", "N"},
      {"blank emission date only when edited",
       {{"DTEMISSAOBRANCO", 1}, {"EDICAODATAEMISSAO", "E"}},
       0,
       "DATAEMISSAO",
       QVariant()},
      {"shown emission date is today", {{"DTEMISSAOBRANCO", 1}, {"EDICAODATAEMISSAO", "M"}}, 0, "DATAEMISSAO", hoje},
      {"exit date by emission", {{"EDICAOSAIDA", "E"}, {"DATASAIDA", "E"}}, 0, "DATASAIDA", base},
      {"exit date by system", {{"EDICAOSAIDA", "E"}, {"DATASAIDA", "S"}}, 0, "DATASAIDA", base},
      {"exit date none", {{"EDICAOSAIDA", "E"}, {"DATASAIDA", "N"}}, 0, "DATASAIDA", QVariant()},
      {"delivery date is the workstation's", {{"EDICAOENTREGA", "E"}, {"DATAENTREGA", "S"}}, 0, "DATAENTREGA", hoje},
      {"destination branch not edited: own branch", {{"EDICAOLOCALESTOQUEDESTINO", "N"}}, 0, "CODFILIALDESTINO", 1},
      {"destination branch edited: empty", {{"EDICAOLOCALESTOQUEDESTINO", "E"}}, 0, "CODFILIALDESTINO", QVariant()},
      {"destination party wins",
       {{"TIPOEMITENTE", "F"},
        {"CODCOLCFOEMISSAO", 1},
        {"CODCFOEMISSAO", "F001"},
        {"TIPODESTIN", "C"},
        {"CODCOLCFODESTIN", 1},
        {"CODCFODESTIN", "C002"}},
       0,
       "CODCFONATUREZA",
       "C002"},
      {"issuer party alone",
       {{"TIPOEMITENTE", "F"}, {"CODCOLCFOEMISSAO", 1}, {"CODCFOEMISSAO", "F001"}},
       0,
       "CODCFO",
       "F001"},
      {"delivery term counts from emission",
       {{"EDICAOPRAZOENTREGA", 1}, {"EDICAOENTREGA", "E"}},
       0,
       "DATAENTREGA",
       hoje},
      {"FOB by default", {{"INFORMACIFFOB", 5}, {"CODMENFRETEFOB", "F1"}}, 0, "CODMENFRETE", "F1"},
      {"FOB kind", {{"INFORMACIFFOB", 5}}, 0, "FRETECIFOUFOB", 2},
      {"insurance value", {{"EDICAOSEGURO", 1}, {"TIPOSEGURO", "V"}, {"SEGURODEFAULT", 12.5}}, 0, "VALORSEGURO", 12.5},
      {"free field", {{"USACAMPOLIVMOV2", 1}, {"CAMPOLIVMOV2", "Bloco"}}, 0, "CAMPOLIVRE2", "Bloco"},
      {"consumption kind 0 is not copied", {{"TIPOCONSUMO", "0"}}, 0, "TIPOCONSUMO", QVariant()},
      {"read-only creation date filled", {}, 0, "DATACRIACAO", base},
      {"creator", {}, 0, "USUARIOCRIACAO", "ANA"},
  };
  int n = 0;
  for (const CasoPadrao& c : casos) {
    // Each row gets its own type, "2.2.01" onwards, so no column set for one row is present in the
    // next.
    const QString codigo = QStringLiteral("2.2.%1").arg(++n, 2, 10, QChar(u'0'));
    Tipo(codigo, c.Tipo);
    // The insert right is needed because the rows use mode 0.
    Direitos(codigo, {QStringLiteral("INCLUIR")});
    NovoCabecalho(codigo, c.Modo);
    const TField* f = Modulo->Cab(c.Campo);
    // Null is tested first. The last branch compares texts, and there an empty text and a null one
    // would look the same.
    if (c.Esperado.isNull()) {
      EXPECT_TRUE(f->IsNull()) << c.Descricao << ": " << f->AsString().toStdString();
    } else if (c.Esperado.typeId() == QMetaType::Double) {
      // Compares with the few units of rounding that GoogleTest allows, so a value such as 12.5
      // may pass through a database float column.
      EXPECT_DOUBLE_EQ(f->AsFloat(), c.Esperado.toDouble()) << c.Descricao;
    } else if (c.Esperado.typeId() == QMetaType::QDateTime) {
      EXPECT_EQ(f->AsDateTime(), c.Esperado.toDateTime()) << c.Descricao;
    } else {
      // Texts and integers are both compared as text: the expected branch 1 matches a field that
      // reads "1".
      EXPECT_EQ(f->AsString(), c.Esperado.toString()) << c.Descricao;
    }
    EXPECT_EQ(Modulo->Cab("CODTMV")->AsString(), codigo);
    // the read-only flags lifted for the defaults are back
    EXPECT_TRUE(Modulo->Cab("DATACRIACAO")->ReadOnly);
    // The header is never posted; cancelling it leaves the dataset ready for the next row's
    // insert.
    Modulo->TMov()->Cancel();
  }
}

TEST_P(MovServiceDb, NewHeaderTakesTheNextIdAndThePrincipalSeries)
{
  Tipo(QStringLiteral("2.2.01"));
  Direitos(QStringLiteral("2.2.01"), {QStringLiteral("INCLUIR")});
  // The secondary series is inserted before the principal one, so taking simply the first row
  // would give "A1" and fail.
  Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'A1', 0)");
  Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.01', 'NFE', 1)");
  NovoCabecalho(QStringLiteral("2.2.01"));
  const int primeiro = Modulo->Cab("IDMOV")->AsInteger();
  EXPECT_EQ(Modulo->Cab("SERIE")->AsString(), QStringLiteral("NFE"));
  EXPECT_EQ(Modulo->Cab("CODCOLIGADA")->AsInteger(), 1);
  EXPECT_EQ(Modulo->Cab("CODFILIAL")->AsInteger(), 1);
  // The cancelled header has already used up its number. If the first was 1, the next insert gets
  // 2, so gaps in IDMOV are normal and must not be read as lost movements.
  Modulo->TMov()->Cancel();
  Modulo->TMov()->Insert();
  EXPECT_EQ(Modulo->Cab("IDMOV")->AsInteger(), primeiro + 1);
  Modulo->TMov()->Cancel();

  // a number shown only: marked as not numbered yet, except in split billing
  Tipo(QStringLiteral("2.2.02"), {{"EDICAONUMEROMOV", "M"}});
  Direitos(QStringLiteral("2.2.02"), {QStringLiteral("INCLUIR")});
  NovoCabecalho(QStringLiteral("2.2.02"));
  const TField* marca = Modulo->Cab("NAONUMERADO");
  // The field may be text or numeric, and the mark is written to suit: "S" in a text field, "1"
  // otherwise.
  EXPECT_EQ(marca->AsString(), marca->DataType == ftString ? QStringLiteral("S") : QStringLiteral("1"));
  Modulo->TMov()->Cancel();
  // Same type and rights with only the mode changed to 5, so the missing mark is due to the mode.
  NovoCabecalho(QStringLiteral("2.2.02"), 5);
  EXPECT_TRUE(Modulo->Cab("NAONUMERADO")->IsNull());
}

TEST_P(MovServiceDb, InsertNeedsTheRightExceptInBatchAndBillingModes)
{
  // No rights row is written in this test, so whatever inserts below does so because of its mode.
  Tipo(QStringLiteral("2.2.01"));
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  // a supervisor without a rights row may not insert either
  EXPECT_EQ(Erro([&] { Modulo->TMov()->Insert(); }),
            QStringLiteral("Usuário não possui permissão para incluir movimentos do tipo 2.2.01."));
  // A refused insert must not leave a half-open header: the dataset is back in browse state, and
  // the loop below can insert again.
  EXPECT_EQ(Modulo->TMov()->State(), dsBrowse);
  // An empty text from Erro means that the insert went through. The type is not defined again
  // between modes, so the mode is read at the time of the insert.
  for (quint8 modo : {1, 4, 5, 6, 9}) {
    Modulo->SetModoOperacao(modo);
    EXPECT_EQ(Erro([&] { Modulo->TMov()->Insert(); }), QString()) << int(modo);
    Modulo->TMov()->Cancel();
  }
  // Mode 7 lies between the exempt ones and still asks for the right, which shows that the
  // exemption is a list and not a range.
  Modulo->SetModoOperacao(7);
  EXPECT_FALSE(Erro([&] { Modulo->TMov()->Insert(); }).isEmpty());
}

TEST_P(MovServiceDb, ChangeRightByModeAndPrintedFlags)
{
  Tipo(QStringLiteral("2.2.01"));
  // The change right is given while the insert right and the right to change after printing are
  // explicitly 0, so each answer below points to one right.
  Exec(
      "INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, INCLUIR, ALTERAR, ALTERARDEPOISIMP) "
      "VALUES (1, '2.2.01', 'ANA', 0, 1, 0)");
  // PodeAlterar needs only the type: no module and no header are involved.
  TMovService s;
  s.SetTipoMovimento(QStringLiteral("2.2.01"));
  // Row 3 traced: mode 0, printed, not new. ALTERAR is 1, but ALTERARDEPOISIMP is 0, so the answer
  // is false. The last row refuses mode 9, although that mode may insert without a right:
  // inserting and changing follow separate rules.
  struct Caso {
    int Modo, Impresso, Email;
    bool Novo, Esperado;
  } casos[] = {
      {0, 0, 0, false, true},  // the change right
      {0, 0, 0, true, false},  // a movement being created needs the insert right
      {0, 1, 0, false, false},  // printed, no right to change after printing
      {7, 0, 0, true, false},  {2, 1, 0, true, true},  // reopening and billing modes ask nothing
      {6, 0, 0, true, true},   {9, 0, 0, false, false},  // the service's internal mode never changes
  };
  for (const Caso& c : casos)
    EXPECT_EQ(s.PodeAlterar(c.Modo, c.Impresso, c.Email, c.Novo), c.Esperado)
        << c.Modo << " " << c.Impresso << " " << c.Novo;
  Exec("UPDATE TUSRTMV SET ALTERARDEPOISIMP = 1");
  // The arguments of the third row again, now allowed. The same service object answers with no
  // cache cleared, so a right changed in the table must take effect at once.
  EXPECT_TRUE(s.PodeAlterar(0, 1, 0, false));
}

TEST_P(MovServiceDb, MovementDateAndAccountingDateByCountry)
{
  // With these columns the movement date follows the exit date, so the test moves it by writing
  // DATASAIDA.
  Tipo(QStringLiteral("2.2.01"), {{"FLAGDATAMOV", "1"}, {"EDICAOSAIDA", "E"}});
  Direitos(QStringLiteral("2.2.01"), {QStringLiteral("INCLUIR")});
  // d1 is the first movement date, d2 the one it changes to, and outra a date equal to neither.
  const QDateTime d1(QDate(2024, 5, 10), QTime(0, 0)), d2(QDate(2024, 5, 20), QTime(0, 0)),
      outra(QDate(2024, 6, 1), QTime(0, 0));
  struct Caso {
    const char* Pais;
    bool Contabil;  // the accounting date set apart from the movement date
    QDateTime Esperada;
  } casos[] = {{"PTG", false, d2}, {"PTG", true, outra}, {"BRA", false, d1}, {"BRA", true, outra}};
  for (const Caso& c : casos) {
    Exec("UPDATE GPARAMS SET PAIS = :1", {QString::fromLatin1(c.Pais)});
    NovoCabecalho(QStringLiteral("2.2.01"));
    Modulo->Cab("DATASAIDA")->SetAsDateTime(d1);
    // Changing DATASAIDA is followed by a recalculation, and the other two dates are checked only
    // after it.
    Modulo->Servico()->IniciaRecalculo();
    // On a new header both dates take the exit date, whatever the country.
    EXPECT_EQ(Modulo->Cab("DATAMOVIMENTO")->AsDateTime(), d1);
    EXPECT_EQ(Modulo->Cab("DATACONTABILIZACAO")->AsDateTime(), d1);
    if (c.Contabil)
      Modulo->Cab("DATACONTABILIZACAO")->SetAsDateTime(outra);
    // The movement date goes from 10 to 20 May. Under "PTG" an accounting date still at 10 May
    // goes with it; under "BRA" it stays at 10 May. One set to 1 June stays in both.
    Modulo->Cab("DATASAIDA")->SetAsDateTime(d2);
    Modulo->Servico()->IniciaRecalculo();
    EXPECT_EQ(Modulo->Cab("DATAMOVIMENTO")->AsDateTime(), d2);
    EXPECT_EQ(Modulo->Cab("DATACONTABILIZACAO")->AsDateTime(), c.Esperada) << c.Pais << " " << c.Contabil;
    Modulo->TMov()->Cancel();
  }
}

// The accounting date by country: empty takes the movement date everywhere; in Portugal
// a date still equal to the old movement date follows it, one set apart stays; elsewhere
// a filled date never changes. Without an old date the current movement date stands in.
TEST_P(MovServiceDb, AccountingDateFromTheMovementDate)
{
  // Here the rule is called directly, without a recalculation, so the old movement date can be
  // chosen freely.
  Tipo(QStringLiteral("2.2.01"), {});
  Direitos(QStringLiteral("2.2.01"), {QStringLiteral("INCLUIR")});
  const QDateTime d1(QDate(2024, 5, 10), QTime(0, 0)), d2(QDate(2024, 5, 20), QTime(0, 0)),
      outra(QDate(2024, 6, 1), QTime(0, 0));
  // An invalid variant has two uses in the table: as Contabil it empties the accounting date, and
  // as Anterior it selects the call without an old date.
  const QVariant nula;
  struct Caso {
    const char* Pais;
    QVariant Contabil;  // before
    QVariant Anterior;  // old movement date; invalid: none given
    QVariant Esperada;
  } casos[] = {
      {"BRA", nula, d1, d2}, {"BRA", d1, d1, d1},     {"BRA", outra, d1, outra}, {"", nula, d1, d2},
      {"", d1, d1, d1},      {"PTG", nula, d1, d2},   {"PTG", d1, d1, d2},       {"PTG", outra, d1, outra},
      {"PTG", d1, nula, d1}, {"PTG", nula, nula, d2},
  };
  // One header serves all the rows; each row writes both date fields again before the call, so
  // nothing is carried over.
  NovoCabecalho(QStringLiteral("2.2.01"));
  TMovService* s = Modulo->Servico()->MovService();
  for (const Caso& c : casos) {
    Exec("UPDATE GPARAMS SET PAIS = :1", {QString::fromLatin1(c.Pais)});
    // The movement date already holds its new value, d2, when the rule runs. That is why the old
    // one has to be passed in.
    Modulo->Cab("DATAMOVIMENTO")->SetAsDateTime(d2);
    Modulo->Cab("DATACONTABILIZACAO")->SetValue(c.Contabil);
    // For "PTG" with the accounting date at 10 May: given the old date 10 May they match, and it
    // moves to 20 May. Without an old date it is compared with the current 20 May, does not match,
    // and stays at 10 May.
    if (c.Anterior.isValid())
      s->DefineDataContabilizacao(Modulo->TMov(), c.Anterior);
    else
      s->DefineDataContabilizacao(Modulo->TMov());
    EXPECT_EQ(Modulo->Cab("DATACONTABILIZACAO")->AsDateTime(), c.Esperada.toDateTime())
        << c.Pais << " " << qPrintable(c.Contabil.toString()) << " " << c.Anterior.isValid();
  }
  Modulo->TMov()->Cancel();
}

TEST_P(MovServiceDb, NatureMessagesFollowTheNature)
{
  // The table has to be there before the message row is inserted below.
  GaranteTabelaMovimento(Db, QStringLiteral("TNATMEN"),
                         movfixture::Colunas("CODCOLIGADA SMALLINT,IDNAT INTEGER,CODMEN VARCHAR(5),"
                                             "CODMEN2 VARCHAR(5),CODMENDESCONTO VARCHAR(5),"
                                             "CODMENDESPESA VARCHAR(5),CODMENFRETE VARCHAR(5)"));
  Exec("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO) VALUES (1, 1)");
  Exec(
      "INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, ORIGEMDESTINO) VALUES (1, 7, "
      "'5.102', 1, 'S', 'D')");
  Exec(
      "INSERT INTO TNATMEN (CODCOLIGADA, IDNAT, CODMEN, CODMEN2, CODMENDESCONTO, CODMENFRETE) "
      "VALUES (1, 7, 'M1', 'M2', 'D1', 'F1')");
  // Must come before the UPDATE, which would change nothing if the row did not exist yet.
  ParametrosGeraisAtuais();  // the parameters' row
  Exec("UPDATE zPAR SET USARELACNATMEN = 1 WHERE CODCOLIGADA = 1");
  // The parameters have just been read by the call above, so the cached copy does not show the new
  // USARELACNATMEN.
  LimpaCachesModulo();
  // The type uses the first message and the discount, but not the second message or freight. It
  // also has a message of its own, "TIPO", which must not appear.
  Tipo(QStringLiteral("2.2.01"),
       {{"USARELACNATMEN", 1}, {"USAMENSAGEMMOV1", 1}, {"EDICAODESCMOV", 1}, {"CODMENMOV1", "TIPO"}});
  Direitos(QStringLiteral("2.2.01"), {QStringLiteral("INCLUIR")});
  NovoCabecalho(QStringLiteral("2.2.01"));
  // the type's own message is not used while natures carry the messages
  EXPECT_TRUE(Modulo->Cab("CODMEN")->IsNull());
  // Assigning the nature is enough to copy its messages; no recalculation or post is needed. The
  // row for nature 7 also holds M2 and F1, so the two empty fields checked below are due to the
  // type and not to missing data.
  Modulo->Cab("IDNAT")->SetAsInteger(7);
  EXPECT_EQ(Modulo->Cab("CODMEN")->AsString(), QStringLiteral("M1"));
  EXPECT_EQ(Modulo->Cab("CODMENDESCONTO")->AsString(), QStringLiteral("D1"));
  EXPECT_TRUE(Modulo->Cab("CODMEN2")->IsNull());  // second message not used by the type
  EXPECT_TRUE(Modulo->Cab("CODMENFRETE")->IsNull());  // freight not edited
  Modulo->TMov()->Cancel();

  // batch processing leaves the messages alone
  Modulo->SetModoOperacao(1);
  // Type and nature are the same as before; only mode 1 is new, so the empty message comes from
  // the mode.
  Modulo->TMov()->Insert();
  Modulo->Cab("IDNAT")->SetAsInteger(7);
  EXPECT_TRUE(Modulo->Cab("CODMEN")->IsNull());
}

TEST_P(MovServiceDb, PlaceOfServiceByProjectAndParty)
{
  Tipo(QStringLiteral("2.2.01"), {{"TIPODESTIN", "C"}});
  Tipo(QStringLiteral("2.2.02"), {{"TIPODESTIN", "E"}});
  // Mode 1 inserts without a right, so this test writes no rights rows.
  Modulo->SetModoOperacao(1);
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  Modulo->TMov()->Insert();
  // Destination "C" answers 1 and destination "E" answers 2, as long as the header has no project.
  EXPECT_EQ(Modulo->Servico()->TipoLocalPrestacao(), 1);
  // The type is changed while the header is still being inserted, and the answer follows the new
  // type at once.
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1);
  EXPECT_EQ(Modulo->Servico()->TipoLocalPrestacao(), 2);
  // A project on the header takes precedence over the type's destination: the answer goes from 2
  // to 0.
  Modulo->Cab("IDPRJ")->SetAsInteger(4);
  EXPECT_EQ(Modulo->Servico()->TipoLocalPrestacao(), 0);
  EXPECT_EQ(Modulo->GetCodTmv(), QStringLiteral("2.2.02"));
  EXPECT_EQ(Modulo->GetModoOperacao(), 1);
}

TEST_P(MovServiceDb, AccountingChangeAnswersTheGateAsABoolean)
{
  Tipo(QStringLiteral("2.2.01"));
  // With full rights given, a refusal below comes from the movement itself.
  TodosDireitos(QStringLiteral("2.2.01"));
  InsereMovimento(5, QStringLiteral("2.2.01"));
  // Differs from movement 5 only in its number and in the status "C".
  InsereMovimento(6, QStringLiteral("2.2.01"), {{"STATUS", "C"}});
  TMovService s;
  s.SetTipoMovimento(QStringLiteral("2.2.01"));
  EXPECT_TRUE(s.PodeAlterarContabilidade(5));
  EXPECT_FALSE(s.PodeAlterarContabilidade(6));  // cancelled
  // An unknown number is an ordinary refusal and raises no error, so callers cannot tell it from a
  // cancelled movement.
  EXPECT_FALSE(s.PodeAlterarContabilidade(99));  // no such movement
  // without the financial module's integration the financial effect is always free
  EXPECT_TRUE(s.PodeAlterarPecuno(6));
  // a failing database is reported, not answered as a refusal
  Exec("ALTER TABLE TMOV RENAME TO TMOVANTIGO");
  // With the table renamed the query itself fails, and the error must reach the caller instead of
  // becoming false. This check comes last because further reads of TMOV in this test would fail
  // too.
  EXPECT_THROW(s.PodeAlterarContabilidade(5), EDatabaseError);
}

// TEST_P only defines the test bodies; they run for the databases supplied by this instantiation,
// and without it none of them would run.
QX_INSTANTIATE_DB_TEST(MovServiceDb);

}  // namespace
