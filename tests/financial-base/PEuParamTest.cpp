/*
 * Checks the table that describes the financial parameters and the shared record loaded from it.
 * Each entry of TabelaParametrosPecuno ties an ID to a member of TPECXParametros, a kind and a
 * default, and the kind decides whether FPARAM keeps the value in TEXTO or INTEIRO. Loading starts
 * from the defaults and applies the company's rows, with some rules between parameters; storing
 * writes the record back in fixed text forms in one transaction. The record and the default locale
 * belong to the whole process, so guards restore them. After a change of company the parameters
 * have to be loaded again before the record is read.
 */
#include "ModuleSession.h"
#include "PERegistro.h"
#include "PEuParam.h"
#include "ParametrosFinanceirosGuard.h"
#include "QXSDictionary.h"
#include "db/TField.h"
#include <QtCore/QLocale>

namespace {

// One row of FPARAM without its company. An empty {} is an invalid QVariant and stands for a null
// column.
struct TLinha {
  int Id;
  QVariant Texto;
  QVariant Inteiro;
};

// The process locale put back when a test ends.
class LocaleGuard {
public:
  // The initialiser reads the current default locale before the body replaces it, so FAnterior
  // holds the one to go back to.
  explicit LocaleGuard(const QLocale& L) : FAnterior(QLocale()) { QLocale::setDefault(L); }
  ~LocaleGuard() { QLocale::setDefault(FAnterior); }

private:
  QLocale FAnterior;
};

class ParametrosPecunoDb : public ModuleSession {
protected:
  // Being a member, it is built before SetUp and destroyed after TearDown, so the shared record is
  // restored after whatever the test did to it.
  ParametrosFinanceirosGuard FRecord;
  void Grava(int Coligada, const QList<TLinha>& Linhas)
  {
    // Inserts without looking for existing rows, so a test that reuses a company deletes its rows
    // first.
    for (const TLinha& l : Linhas)
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, TEXTO, INTEIRO) VALUES (:1, :2, :3, :4)"),
                       {Coligada, l.Id, l.Texto, l.Inteiro});
  }
  int Linhas(int Coligada)
  {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM FPARAM WHERE CODCOLIGADA = :1"), {Coligada}).toInt();
  }
  QVariant Texto(int Coligada, int Id)
  {
    return Valor(QStringLiteral("SELECT TEXTO FROM FPARAM WHERE CODCOLIGADA = :1 AND ID = :2"), {Coligada, Id});
  }
  QVariant Inteiro(int Coligada, int Id)
  {
    return Valor(QStringLiteral("SELECT INTEIRO FROM FPARAM WHERE CODCOLIGADA = :1 AND ID = :2"), {Coligada, Id});
  }
  // Every row of a company as "ID=TEXTO|INTEIRO".
  QStringList Conteudo(int Coligada)
  {
    // A snapshot ordered by ID, so that two of them can be compared as lists.
    QStringList out;
    auto q =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT ID, TEXTO, INTEIRO FROM FPARAM WHERE CODCOLIGADA = :1 ORDER BY ID"),
                       {Coligada});
    for (; !q->Eof(); q->Next())
      out << QStringLiteral("%1=%2|%3")
                 .arg(q->FieldByName("ID")->AsString(), q->FieldByName("TEXTO")->AsString(),
                      q->FieldByName("INTEIRO")->AsString());
    return out;
  }
  // A record holding every default.
  static TPECXParametros Padroes()
  {
    // The expected record is built from the table itself, so new parameters are covered without
    // changing this code. std::visit is needed because the entries point to members of different
    // types.
    TPECXParametros r;
    for (const TParametroPecuno& p : TabelaParametrosPecuno())
      std::visit(
          [&](auto Membro) {
            using T = std::remove_reference_t<decltype(r.*Membro)>;
            // Text defaults are kept apart from numeric ones. The branch is chosen at compile
            // time, because the numeric conversion does not apply to a QString.
            if constexpr (std::is_same_v<T, QString>)
              r.*Membro = QString::fromUtf8(p.PadraoTexto);
            else
              r.*Membro = T(p.Padrao);
          },
          p.Campo);
    return r;
  }
};

TEST(ParametrosPecunoTabela, EveryParameterHasOneKindAndOneName)
{
  const auto& t = TabelaParametrosPecuno();
  // A lower bound, so adding parameters does not break the test but losing a good part of the
  // table does.
  EXPECT_GT(t.size(), 470u);
  QSet<int> ids;
  QSet<QString> nomes;
  for (const TParametroPecuno& p : t) {
    EXPECT_FALSE(ids.contains(p.Id)) << p.Id;
    EXPECT_FALSE(nomes.contains(QLatin1String(p.Nome))) << p.Nome;
    ids.insert(p.Id);
    nomes.insert(QLatin1String(p.Nome));
    // The lookup returns the address of the table's own entry, not of a copy.
    EXPECT_EQ(ParametroPecuno(p.Id), &p);
    EXPECT_NE(TipoParametro(p.Id), 0) << p.Nome;
    // The width limits what is read: a longer text is cut to it, so a width of 0 would empty the
    // parameter.
    if (p.Tipo == TTipoCampoPecuno::Texto) {
      EXPECT_GT(p.Largura, 0) << p.Nome;
    }
  }
  // The kinds are 1 for a flag, 2 for a date, 3 for text, 4 for an integer and 5 for an amount; 0
  // means that the ID is not listed. Negative IDs are valid ones.
  const struct {
    int Id;
    int Tipo;
  } tipos[] = {{1, 1}, {63, 1}, {152, 1}, {185, 2}, {2, 3}, {51, 4}, {-15, 4}, {20, 5}, {-17, 1}, {0, 0}, {9999, 0}};
  for (const auto& c : tipos)
    EXPECT_EQ(TipoParametro(c.Id), c.Tipo) << c.Id;
  EXPECT_EQ(ParametroPecuno(500), nullptr);
}

TEST(ParametrosPecunoTabela, StoredFormsIgnoreTheProcessLocale)
{
  // This locale writes a decimal point and puts the month first, so a conversion that followed the
  // process locale would fail below.
  LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedStates));
  // An amount has a decimal comma, at most four places, no thousands separator and no trailing
  // zeros.
  const struct {
    double Valor;
    const char* Texto;
  } valores[] = {{12.3456, "12,3456"}, {0, "0"}, {1000, "1000"}, {-2.5, "-2,5"}, {1.23456, "1,2346"}};
  for (const auto& c : valores) {
    EXPECT_EQ(TextoValorParametro(c.Valor), QString::fromLatin1(c.Texto));
    // Reading back gives the value at four places: 1.23456 is stored as "1,2346" and returns as
    // 1.2346.
    EXPECT_DOUBLE_EQ(ValorTextoParametro(QString::fromLatin1(c.Texto)), std::round(c.Valor * 10000) / 10000);
  }
  EXPECT_DOUBLE_EQ(ValorTextoParametro(QStringLiteral("1,23456")), 1.2346);
  // Blanks alone read as 0, whereas text that is no number is an error.
  EXPECT_DOUBLE_EQ(ValorTextoParametro(QStringLiteral("  ")), 0);
  EXPECT_THROW(ValorTextoParametro(QStringLiteral("doze")), EConvertError);

  // Dates are held as serial numbers, days with the time as a fraction. The text shows a time just
  // when there is one, and serial 0 stands for no date, written as empty text.
  const double dia = DbConvert::DateTimeToSerial(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
  const double hora = DbConvert::DateTimeToSerial(QDateTime(QDate(2024, 3, 15), QTime(14, 30)));
  EXPECT_EQ(TextoDataParametro(dia), QStringLiteral("15/03/2024"));
  EXPECT_EQ(TextoDataParametro(hora), QStringLiteral("15/03/2024 14:30:00"));
  EXPECT_EQ(TextoDataParametro(0), QString());
  EXPECT_DOUBLE_EQ(DataTextoParametro(QStringLiteral("15/03/2024")), dia);
  EXPECT_DOUBLE_EQ(DataTextoParametro(QStringLiteral("15/03/2024 14:30:00")), hora);
  EXPECT_DOUBLE_EQ(DataTextoParametro(QString()), 0);
  EXPECT_THROW(DataTextoParametro(QStringLiteral("2024-13-45")), EConvertError);
}

// What the record holds after loading some rows of a company.
struct TCasoLinhas {
  const char* Nome;
  QList<TLinha> Linhas;
  // Picks the member under test and returns it as a QVariant, so that flags, texts and numbers fit
  // one table of cases.
  std::function<QVariant(const TPECXParametros&)> Campo;
  QVariant Esperado;
};

TEST_P(ParametrosPecunoDb, RowsAreReadByTheirKind)
{
  const QString trinta = QStringLiteral("Portador de títulos da empresa");
  // The expected text is the left 20 of these 30 characters, ending in the blank after "títulos".
  // The check makes sure that the accent counts as one character.
  ASSERT_EQ(trinta.size(), 30);
  // Several cases rest on which rows are missing as much as on which are present: 189 sets
  // CPFUnico just while 1032 is absent, and 61 serves both settings until 321 exists. The 16-bit
  // case keeps the low part of 65537 = 65536 + 1, which is 1.
  const TCasoLinhas casos[] = {
      {"row-present flag with 0 is on", {{63, {}, 0}}, [](auto& r) { return r.UsarHistorico; }, true},
      {"row-present flag off by default is on with a row", {{86, {}, 0}}, [](auto& r) { return r.UsarChequePre; }, true},
      {"row 152 with 1 leaves it off", {{152, {}, 1}}, [](auto& r) { return r.UsarPriorBxParcial; }, false},
      {"a 30-character caption reads its first 20",
       {{2, trinta, {}}},
       [](auto& r) { return r.NomeTabOp1; },
       trinta.left(20)},
      {"an empty amount reads 0", {{20, QString(), {}}}, [](auto& r) { return r.DefaultValorOp1; }, 0.0},
      {"a null amount reads 0", {{171, {}, {}}}, [](auto& r) { return r.ValMinimo; }, 0.0},
      {"12,3456 reads 12.3456",
       {{20, QStringLiteral("12,3456"), {}}},
       [](auto& r) { return r.DefaultValorOp1; },
       12.3456},
      {"1,23456 reads 1.2346", {{20, QStringLiteral("1,23456"), {}}}, [](auto& r) { return r.DefaultValorOp1; }, 1.2346},
      {"CNPJUnico without 1032 turns CPFUnico on", {{189, {}, 1}}, [](auto& r) { return r.CPFUnico; }, true},
      {"a later 1032 wins over CNPJUnico", {{189, {}, 1}, {1032, {}, 0}}, [](auto& r) { return r.CPFUnico; }, false},
      {"UsarNumDocSequencial turns CopiaRefParaDoc off",
       {{132, {}, 1}, {181, {}, 1}},
       [](auto& r) { return r.CopiaRefParaDoc; },
       false},
      {"CopiaRefParaDoc alone stays", {{132, {}, 1}}, [](auto& r) { return r.CopiaRefParaDoc; }, true},
      {"AplicarMulta 0 reads 3", {{292, {}, 0}}, [](auto& r) { return r.AplicarMulta; }, 3},
      {"61 without 321 sets both", {{61, {}, 2}}, [](auto& r) { return r.AceitaVencFimSemReceber; }, 2},
      {"321 wins over 61", {{61, {}, 2}, {321, {}, 1}}, [](auto& r) { return r.AceitaVencFimSemReceber; }, 1},
      {"RazaoPorDataEntrada on gives the entry date", {{301, {}, 1}}, [](auto& r) { return r.DataRazao; }, 16},
      {"CGCObrigatorio 2 turns CPFObrigatorio on", {{1025, {}, 2}}, [](auto& r) { return r.CPFObrigatorio; }, true},
      {"a small integer is cut to 16 bits", {{-15, {}, 65537}}, [](auto& r) { return int(r.CxRelReciboXCxCodCol); }, 1},
      {"PortaSerialImpressora keeps 5 characters",
       {{200, QStringLiteral("COM123"), {}}},
       [](auto& r) { return r.PortaSerialImpressora; },
       QStringLiteral("COM12")},
      {"an empty serial port becomes COM2",
       {{201, QString(), {}}},
       [](auto& r) { return r.PortaSerialLeitora; },
       QStringLiteral("COM2")},
      {"a date reads as its serial",
       {{185, QStringLiteral("15/03/2024"), {}}},
       [](auto& r) { return r.DataInicialBaixa; },
       DbConvert::DateTimeToSerial(QDateTime(QDate(2024, 3, 15), QTime(0, 0)))},
      {"an empty date reads 0", {{186, QString(), {}}}, [](auto& r) { return r.DataFinalBaixa; }, 0.0},
      {"an unknown ID is skipped",
       {{500, QStringLiteral("x"), 1}},
       [](auto& r) { return r.NomeTabOp1; },
       QStringLiteral("Portador")},
  };
  for (const TCasoLinhas& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Without this the rows of the previous case would still be loaded, and rules that depend on
    // an absent row would not be exercised.
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FPARAM"), {});
    Grava(1, c.Linhas);
    EXPECT_TRUE(PEuParam::CarregaParametrosPecuno());
    const QVariant v = c.Campo(*ParametrosPecuno());
    // Amounts and dates are doubles and are compared with a tolerance; other types have to match
    // exactly.
    if (c.Esperado.typeId() == QMetaType::Double)
      EXPECT_NEAR(v.toDouble(), c.Esperado.toDouble(), 1e-9);
    else
      EXPECT_EQ(v, c.Esperado);
  }
}

TEST_P(ParametrosPecunoDb, CompanyWithoutRowsGetsEveryDefaultStored)
{
  // False means that the company had no rows. The call then writes one row per parameter, which
  // the count confirms.
  EXPECT_FALSE(PEuParam::CarregaParametrosPecuno());
  const size_t n = TabelaParametrosPecuno().size();
  EXPECT_EQ(Linhas(1), int(n));
  EXPECT_EQ(Texto(1, 2), QVariant(QStringLiteral("Portador")));
  EXPECT_EQ(Inteiro(1, 51).toInt(), 2);
  EXPECT_EQ(Inteiro(1, -5).toInt(), 16767940);
  EXPECT_EQ(Texto(1, 185).toString(), QString());  // a date 0
  EXPECT_EQ(Texto(1, 20).toString(), QStringLiteral("0"));
  EXPECT_EQ(Texto(1, 338).toString(), QStringLiteral("Referente a estorno de [OPE] ref. \"[REF]\""));
  // the rules of a stored record hold: no loans between companies without both switches
  EXPECT_EQ(Inteiro(1, 80).toInt(), 0);
  EXPECT_TRUE(ParametrosPecuno()->VisualizarLookupsTodosCCU);  // company 1's GCCUPAR says "T"

  // loaded again, the record reads what was stored: the defaults, but the flags that a
  // row turns on are now on
  EXPECT_TRUE(PEuParam::CarregaParametrosPecuno());
  TPECXParametros padroes = Padroes();
  // Storing switched this one off, so its stored value is the one that departs from the table's
  // default, apart from the flags turned on by the presence of a row.
  padroes.UsarMutuo = false;
  for (const TParametroPecuno& p : TabelaParametrosPecuno())
    if (p.Tipo == TTipoCampoPecuno::Presenca)
      EXPECT_EQ(ValorCampoPecuno(*ParametrosPecuno(), p), QVariant(true)) << p.Nome;
    else
      EXPECT_EQ(ValorCampoPecuno(*ParametrosPecuno(), p), ValorCampoPecuno(padroes, p)) << p.Nome;
}

TEST_P(ParametrosPecunoDb, CompanyLoadedAfterAnotherKeepsNothingOfIt)
{
  // company 1: every parameter away from its default
  QList<TLinha> linhas;
  for (const TParametroPecuno& p : TabelaParametrosPecuno()) {
    // The kind chooses the column: INTEIRO for flags and integers, TEXTO for dates, captions and
    // amounts.
    switch (TipoParametro(p.Id)) {
    case 1: linhas << TLinha{p.Id, {}, p.Padrao != 0 ? 0 : 1}; break;
    case 2: linhas << TLinha{p.Id, QStringLiteral("01/02/2020"), {}}; break;
    case 3: linhas << TLinha{p.Id, QStringLiteral("Z"), {}}; break;
    // Adding 7 keeps the stored integer away from its default whatever that default is.
    case 4: linhas << TLinha{p.Id, {}, int(p.Padrao) + 7}; break;
    case 5: linhas << TLinha{p.Id, QStringLiteral("7,5"), {}}; break;
    }
  }
  Grava(1, linhas);
  ASSERT_TRUE(PEuParam::CarregaParametrosPecuno());
  EXPECT_EQ(ParametrosPecuno()->NomeTabOp1, QStringLiteral("Z"));
  EXPECT_TRUE(ParametrosPecuno()->VisualizarLookupsTodosCCU);

  // company 2 has one row of its own
  Grava(2, {{5, QStringLiteral("Obras"), {}}});
  // Changing the company does not itself replace the record; the load that follows does. It has to
  // reset the members without a row, or the "Z" captions of company 1 would remain.
  App.SetCodColigada(2);
  EXPECT_TRUE(PEuParam::CarregaParametrosPecuno());
  TPECXParametros padroes = Padroes();
  padroes.NomeTabOp2 = QStringLiteral("Obras");
  // Compares the whole table, as a single member left over from company 1 would be a setting
  // applied to the wrong company.
  for (const TParametroPecuno& p : TabelaParametrosPecuno())
    EXPECT_EQ(ValorCampoPecuno(*ParametrosPecuno(), p), ValorCampoPecuno(padroes, p)) << p.Nome;
  EXPECT_FALSE(ParametrosPecuno()->VisualizarLookupsTodosCCU);  // no GCCUPAR row
  EXPECT_EQ(Linhas(2), 1);  // a company with rows gets no defaults written
}

TEST_P(ParametrosPecunoDb, StoringWritesTheFixedFormsInOneTransaction)
{
  // German dates are written with points, so the slashes expected below show that the stored form
  // is fixed and not taken from the locale.
  LocaleGuard locale(QLocale(QLocale::German, QLocale::Germany));
  // The company has no rows yet, so this load writes them all. The stores below then update
  // existing rows, which the failure triggers depend on: they fire on UPDATE.
  PEuParam::CarregaParametrosPecuno();
  // A reference to the shared record, so the checks on r see what storing and loading change in
  // it.
  TPECXParametros& r = *ParametrosPecuno();
  r.DefaultValorOp1 = 12.3456;
  r.DataInicialBaixa = DbConvert::DateTimeToSerial(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
  r.NomeTabOp2 = QStringLiteral("Obras");
  // Set against the next line on purpose of the check: with blocking off, storing has to clear
  // InsLanBloqueado in the record as well as in row 129.
  r.UsarBloqueio = 0;
  r.InsLanBloqueado = true;
  GravaParametrosPecuno();
  EXPECT_EQ(Texto(1, 20).toString(), QStringLiteral("12,3456"));
  EXPECT_EQ(Texto(1, 185).toString(), QStringLiteral("15/03/2024"));
  EXPECT_EQ(Texto(1, 5).toString(), QStringLiteral("Obras"));
  // UsarBloqueio 0: the record and the row of 129 say off
  EXPECT_FALSE(r.InsLanBloqueado);
  EXPECT_EQ(Inteiro(1, 129).toInt(), 0);

  // a date 0 stores an empty text
  r.DataInicialBaixa = 0;
  GravaParametrosPecuno();
  EXPECT_EQ(Texto(1, 185).toString(), QString());
  EXPECT_TRUE(PEuParam::CarregaParametrosPecuno());
  EXPECT_DOUBLE_EQ(r.DataInicialBaixa, 0);
  EXPECT_DOUBLE_EQ(r.DefaultValorOp1, 12.3456);

  // a store that fails on its last row leaves every row as it was
  const QStringList antes = Conteudo(1);
  // The failure is placed on the table's last entry, so that earlier updates have already been
  // made and need undoing.
  const int ultimo = TabelaParametrosPecuno().back().Id;
  // PostgreSQL needs a trigger function to raise the error; the other branch raises it inside the
  // trigger itself.
  if (IsPostgreSQL()) {
    ExecSQLCommandDB(Db,
                     QStringLiteral("CREATE FUNCTION FPARAM_FALHA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                    "'falha'; END; $$ LANGUAGE plpgsql"),
                     {});
    ExecSQLCommandDB(Db,
                     QStringLiteral("CREATE TRIGGER TFPARAM_FALHA BEFORE UPDATE ON FPARAM FOR EACH ROW WHEN (NEW.ID = "
                                    "%1) EXECUTE FUNCTION FPARAM_FALHA()")
                         .arg(ultimo),
                     {});
  } else {
    ExecSQLCommandDB(Db,
                     QStringLiteral("CREATE TRIGGER TFPARAM_FALHA BEFORE UPDATE ON FPARAM WHEN NEW.ID = %1 BEGIN "
                                    "SELECT RAISE(ABORT, 'falha'); END")
                         .arg(ultimo),
                     {});
  }
  // Changes every member, so that any row which escaped the rollback would differ from the
  // snapshot.
  for (const TParametroPecuno& p : TabelaParametrosPecuno())
    std::visit(
        [&](auto Membro) {
          using T = std::remove_reference_t<decltype(r.*Membro)>;
          // A flag has to be inverted: adding 3 to true and converting back would leave it true.
          if constexpr (std::is_same_v<T, bool>)
            r.*Membro = !(r.*Membro);
          else if constexpr (std::is_same_v<T, QString>)
            r.*Membro = QStringLiteral("Y");
          else
            r.*Membro = T(r.*Membro + 3);
        },
        p.Campo);
  EXPECT_ANY_THROW(GravaParametrosPecuno());
  EXPECT_EQ(Conteudo(1), antes);
}

TEST_P(ParametrosPecunoDb, SingleParametersOfOneCompanyOrTheSharedOne)
{
  Grava(0, {{1022, QStringLiteral("C0009"), {}}});
  Grava(1, {{1022, QStringLiteral("C0100"), {}}, {20, QStringLiteral("2,5"), {}}, {78, {}, 1}});
  QString ultimo;
  // The last argument selects the shared company 0. Without it, and with the default company, the
  // current one is read, so the same ID gives "C0009" or "C0100".
  EXPECT_TRUE(LeParametro(1022, ultimo, -1, true));
  EXPECT_EQ(ultimo, QStringLiteral("C0009"));
  EXPECT_TRUE(LeParametro(1022, ultimo));
  EXPECT_EQ(ultimo, QStringLiteral("C0100"));
  // Company 2 has no such row: the result is false and the variable is emptied instead of keeping
  // "C0100".
  EXPECT_FALSE(LeParametro(1022, ultimo, 2));
  EXPECT_EQ(ultimo, QString());
  double valor = 9;
  EXPECT_TRUE(LeParametro(20, valor));
  EXPECT_DOUBLE_EQ(valor, 2.5);
  bool aceita = false;
  EXPECT_TRUE(LeParametro(78, aceita));
  EXPECT_TRUE(aceita);
  int desconhecido = 42;  // an ID the table does not list leaves the variable
  EXPECT_FALSE(LeParametro(500, desconhecido));
  EXPECT_EQ(desconhecido, 42);

  GravaParametro(1023, QStringLiteral("F0001"), true);
  // The ID's kind decides the stored form of a double: 20 is an amount and gets a comma, while 185
  // is a date and becomes "31/12/2023".
  GravaParametro(20, 3.75);
  GravaParametro(185, DbConvert::DateTimeToSerial(QDateTime(QDate(2023, 12, 31), QTime(0, 0))));
  EXPECT_EQ(Texto(0, 1023).toString(), QStringLiteral("F0001"));
  EXPECT_EQ(Texto(1, 20).toString(), QStringLiteral("3,75"));
  EXPECT_EQ(Texto(1, 185).toString(), QStringLiteral("31/12/2023"));
  // Three rows were there, 20 was updated in place and 185 was added, making four. Row 1023 went
  // to company 0.
  EXPECT_EQ(Linhas(1), 4);

  // the open query's row read as an amount and as a date
  Grava(2, {{20, QStringLiteral(" 1,23456 "), {}}, {185, QStringLiteral("15/03/2024 14:30:00"), {}}, {186, {}, {}}});
  // Ordered by ID, so each Next moves from 20 to 185 and then to 186.
  auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM FPARAM WHERE CODCOLIGADA = 2 ORDER BY ID"), {});
  // The blanks around the number are ignored, and the value is rounded to four places as on any
  // other read.
  EXPECT_DOUBLE_EQ(LeValorParametro(q.get()), 1.2346);
  q->Next();
  EXPECT_DOUBLE_EQ(LeDataParametro(q.get()), DbConvert::DateTimeToSerial(QDateTime(QDate(2024, 3, 15), QTime(14, 30))));
  q->Next();
  // The row of 186 has a null text, which reads as 0 both as a date and as an amount.
  EXPECT_DOUBLE_EQ(LeDataParametro(q.get()), 0);
  EXPECT_DOUBLE_EQ(LeValorParametro(q.get()), 0);
}

// An amount stored as "inf" or "nan" is refused when read, and an amount that is not a finite
// number is refused before anything is written.
TEST_P(ParametrosPecunoDb, AmountsThatAreNotFiniteNumbersAreRefused)
{
  // "1e999" looks like an ordinary number but is beyond the range of a double, so it has to be
  // refused like the named forms.
  for (const char* texto : {"inf", "-inf", "nan", "Infinity", "1e999"}) {
    SCOPED_TRACE(texto);
    EXPECT_THROW(ValorTextoParametro(QString::fromLatin1(texto)), EConvertError);
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FPARAM"), {});
    Grava(1, {{20, QString::fromLatin1(texto), {}}});
    double valor = 9;
    EXPECT_THROW(LeParametro(20, valor), EConvertError);
    // The error comes before the assignment, so the caller keeps its 9.
    EXPECT_DOUBLE_EQ(valor, 9);
  }
  ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM FPARAM"), {});
  // A valid amount is stored first, so that the refused writes can be seen to leave both its text
  // and the number of rows unchanged.
  GravaParametro(20, 3.75);
  for (const QVariant& v :
       {QVariant(std::nan("")), QVariant(HUGE_VAL), QVariant(QStringLiteral("inf")), QVariant(QStringLiteral("nan"))})
    EXPECT_THROW(GravaParametro(20, v), EConvertError) << v.toString().toStdString();
  for (const double v : {std::nan(""), HUGE_VAL, -HUGE_VAL})
    EXPECT_THROW(TextoValorParametro(v), EConvertError);
  EXPECT_EQ(Texto(1, 20).toString(), QStringLiteral("3,75"));
  EXPECT_EQ(Linhas(1), 1);
}

TEST_P(ParametrosPecunoDb, TaxChecksNameWhatIsMissing)
{
  PEuParam::CarregaParametrosPecuno();
  TPECXParametros& r = *ParametrosPecuno();
  r.CodTdoINSS = QStringLiteral("GPS");
  r.CodCfoINSS = QStringLiteral("F0001");
  // A code made of blanks counts as missing, so this one is reported while the two filled codes
  // are not.
  r.CodTdoINSSEmpregador = QStringLiteral("   ");
  EXPECT_EQ(Erro([] { ConsisteParametrosINSS(); }),
            QStringLiteral("Os seguintes parâmetros da pasta Impostos/INSS não foram definidos:\r"
                           "Tipo de Documento para INSS do empregador\r"));
  r.CodTdoINSSEmpregador = QStringLiteral("GPSE");
  EXPECT_EQ(Erro([] { ConsisteParametrosINSS(); }), QString());

  r.CodTdoRPA = QStringLiteral("RPA");
  r.CodCfoIRPF = QStringLiteral("F0002");
  // Two of the codes are set and the other two are listed, each ending in "\r". One call reports
  // all that is missing, not just the first.
  EXPECT_EQ(Erro([] { ConsisteParametrosIR(); }),
            QStringLiteral("Os seguintes parâmetros da pasta Imposto de Renda não foram definidos:\r"
                           "Tipo de documento a ser gerado para DARF \r"
                           "Código do Fornecedor - PJ\r"));
}

TEST_P(ParametrosPecunoDb, GeneralParametersLoadTheFinancialOnes)
{
  // Registers the financial part with the general parameters. The test never calls
  // CarregaParametrosPecuno: asking for the general ones is what fills the record.
  RegistraFinanceiroBase();
  Grava(1, {{2, QStringLiteral("Cobrança"), {}}});
  Grava(2, {{2, QStringLiteral("Banco"), {}}});
  ASSERT_NE(ParametrosGeraisAtuais(), nullptr);
  EXPECT_EQ(ParametrosPecuno()->NomeTabOp1, QStringLiteral("Cobrança"));
  App.SetCodColigada(2);
  // Cleared after the company changes, so that the next request loads the rows of company 2.
  LimpaCachesModulo();
  ASSERT_NE(ParametrosGeraisAtuais(), nullptr);
  EXPECT_EQ(ParametrosPecuno()->NomeTabOp1, QStringLiteral("Banco"));
}

TEST_P(ParametrosPecunoDb, ColumnsCarryTheirCaptions)
{
  // Captions are kept between lookups, so they are cleared before reading and again afterwards,
  // leaving none of this database's captions to later tests.
  ClearDictionaryCaptions();
  const struct {
    const char* Coluna;
    const char* Legenda;
  } legendas[] = {{"CODCOLIGADA", "Coligada"}, {"ID", "Parâmetro"}, {"TEXTO", "Texto"}, {"INTEIRO", "Inteiro"}};
  for (const auto& l : legendas)
    EXPECT_EQ(DictionaryCaption(Db, QStringLiteral("FPARAM"), QLatin1String(l.Coluna)), QString::fromUtf8(l.Legenda));
  ClearDictionaryCaptions();
}

// Stands inside the unnamed namespace because the fixture and its tests are declared there.
QX_INSTANTIATE_DB_TEST(ParametrosPecunoDb);

}  // namespace
