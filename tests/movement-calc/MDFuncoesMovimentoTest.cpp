/*
 * Checks the movement formula functions first as catalogue entries and then as running formulas.
 * CatalogoMovimento fills a registry in memory and reads names, signatures, types and lookups from
 * it without a database. FuncoesMovimentoDb registers the same functions in the shared registry,
 * builds an engine over it and evaluates formula texts on stored movement 10 through Roda, whose
 * result Numero, Texto and Data check for its kind. The engine and the module settings keep state
 * between formulas: tests call CloseContext after changing rows already read, and
 * LimpaCachesModulo after changing zPAR.
 */
#include "MDFuncoesMovimento.h"
#include "MovimentoFixture.h"
#include "QXSDates.h"
#include "UiScript.h"
#include "db/TClientDataSet.h"
#include <QtCore/QSet>
#include <map>

namespace {

// The catalogue registered into a registry of its own.
class CatalogoMovimento : public ::testing::Test {
protected:
  // A registry per test keeps the counts and positions below independent of what other tests
  // register in FuncoesFormula().
  void SetUp() override { RegistraCatalogoMovimento(Catalogo); }
  // Searches by exact code from the start. An unknown code records a failure and returns null, so
  // callers that go on to use the result in a loop assert on it first.
  TDadosFuncao* Funcao(const QString& Codigo) const
  {
    for (int i = 0; i < Catalogo.Count(); ++i)
      if (Catalogo.Nome(i) == Codigo)
        return Catalogo.Item(i);
    ADD_FAILURE() << "sem " << Codigo.toStdString();
    return nullptr;
  }
  TFuncoesFormula Catalogo;
};

// Adding a function or changing its kind touches several figures here: the catalogue size, the
// registry count, the tally per result type, and the counts of functions with parameters and of
// reserved codes.
TEST_F(CatalogoMovimento, HoldsTheBaseFunctionsAndThe300WithTheirKindsAndTypes)
{
  const auto& lista = CatalogoFuncoesMovimento();
  ASSERT_EQ(lista.size(), 300u);
  // the 20 built-in functions come first
  EXPECT_EQ(Catalogo.Count(), 320);
  EXPECT_EQ(Catalogo.Nome(0), QStringLiteral("ABS"));
  EXPECT_EQ(Catalogo.Nome(19), QStringLiteral("ULTDIAMES"));

  std::map<int, int> porResultado;
  int comParametros = 0, reservados = 0;
  // Positions 0 to 19 belong to the built-in functions and are left out of the tallies.
  for (int i = 20; i < Catalogo.Count(); ++i) {
    const TDadosFuncao* f = Catalogo.Item(i);
    ++porResultado[f->CodigoResultado()];
    comParametros += f->NumParametros() > 0;
    // Reserved codes are told apart by their description alone, so rewording that text would
    // change this count.
    reservados += f->Descricao() == QLatin1String("A Implementar");
    // kind 1 exactly when the function has parameters
    EXPECT_EQ(f->Tipo(), f->NumParametros() > 0 ? kfFuncao : kfVariavelSistema) << f->Nome().toStdString();
  }
  // The five tallies add up to 300, so a function whose result type changes alters two of them.
  EXPECT_EQ(porResultado, (std::map<int, int>{
                              {tpValor, 189}, {tpData, 19}, {tpString, 47}, {tpIndefinido, 41}, {tpSemParametros, 4}}));
  EXPECT_EQ(comParametros, 106);
  EXPECT_EQ(reservados, 120);
}

TEST_F(CatalogoMovimento, ShowsSignaturesAndResultTypesAsTheEditorDoes)
{
  // Signatures are compared to the character, including the two spaces after the opening bracket
  // and the spaces around commas. The listed type need not be the kind a formula yields: DOM shows
  // VALOR here, while the test of dates expects a date from it.
  struct Caso {
    const char* Codigo;
    const char* Sintaxe;
    const char* Resultado;
    const char* Descricao;
  };
  const Caso casos[] = {
      {"TABMOV", "TABMOV (  STRING , STRING )", "INDEFINIDO",
       "Valor de um campo do movimento. Par 2 - (V)alor, (I)nteiro, (S)tring, (D)ata"},
      {"MVB", "MVB", "VALOR", "Valor bruto do movimento"},
      {"LAQ", "LAQ (  STRING )", "VALOR", "Alíquota do tributo especificado para o item do movimento"},
      {"TABAVANCA", "TABAVANCA (  STRING )", "", "Avança um registro da tabela. Parâmetro: Nome da tabela."},
      {"IUR", "IUR (  DATA , STRING , VALOR , VALOR , VALOR )", "VALOR",
       "Reajuste de Periódicos baseado no último reajuste do Item de Contrato."},
      {"GIROPRD", "GIROPRD (  STRING , DATA , DATA , STRING , VALOR , STRING )", "VALOR",
       "Giro de Movimentação de um determinado produto"},
      {"ATRIBUI", "ATRIBUI (  INDEFINIDO , INDEFINIDO )", "INDEFINIDO", "Atribui valor a memória"},
      {"DOM", "DOM", "VALOR", "Data do movimento"},
      {"PDM", "PDM", "DATA", "A Implementar"},
      {"MLE", "MLE", "INDEFINIDO", "A Implementar"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    const TDadosFuncao* f = Funcao(QString::fromLatin1(c.Codigo));
    // The assertion guards the dereferences below; a missing code ends the whole test, and the
    // later cases are not run.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Sintaxe(), QString::fromUtf8(c.Sintaxe));
    EXPECT_EQ(f->TipoResultado(), QString::fromUtf8(c.Resultado));
    EXPECT_EQ(f->Descricao(), QString::fromUtf8(c.Descricao));
  }
}

// The engine tells names apart by their first TamanhoNomeFormula characters, so two codes that
// differ just beyond that point would be one name to it.
TEST_F(CatalogoMovimento, NoTwoCodesMeetAfterTheEnginesCut)
{
  QSet<QString> codigos, cortados;
  int longos = 0;
  for (int i = 0; i < Catalogo.Count(); ++i) {
    const QString n = Catalogo.Nome(i);
    // A repeated code fails both checks, while two codes that differ just past the cut fail the
    // second alone. Both look before the name is added to the sets; otherwise each name would meet
    // itself.
    EXPECT_FALSE(codigos.contains(n)) << n.toStdString();
    EXPECT_FALSE(cortados.contains(n.left(TamanhoNomeFormula))) << n.toStdString();
    codigos << n;
    cortados << n.left(TamanhoNomeFormula);
    // Counts the long names among the 300 catalogue functions, leaving the built-in ones out.
    longos += i >= 20 && n.size() > TamanhoNomeFormula;
  }
  EXPECT_EQ(longos, 20);
  // the run-time tables the engine builds hold each name once
  const TTabelasFormula t = MontaTabelasFormula(Catalogo);
  QSet<QByteArray> nomes;
  for (const auto& v : t.Variaveis)
    EXPECT_TRUE(v.Nome.isEmpty() || !nomes.contains(v.Nome)) << v.Nome.constData(), nomes << v.Nome;
  for (const auto& f : t.Funcoes)
    EXPECT_TRUE(f.Nome.isEmpty() || !nomes.contains(f.Nome)) << f.Nome.constData(), nomes << f.Nome;
  // The two names share TABPRDCUSTO, 11 characters, and part at the twelfth, so 15 characters are
  // enough to keep them distinct.
  EXPECT_NE(Funcao(QStringLiteral("TABPRDCUSTOFILIAL"))->Nome().left(15),
            Funcao(QStringLiteral("TABPRDCUSTOGERALFILIAL"))->Nome().left(15));
}

TEST_F(CatalogoMovimento, LooksUpParametersInTheirTables)
{
  // Indice counts parameters from 0. In Filtro an empty string is a checked expectation, that the
  // lookup has no filter, whereas null skips the check.
  struct Caso {
    const char* Codigo;
    int Indice;
    const char* Tabela;
    const char* Chave;
    const char* Campos;
    const char* Filtro;  // null: depends on the session
  };
  const Caso casos[] = {
      {"VLTST", 1, "DTRIBUTO", "CODTRB", "CODTRB,DESCRICAO", nullptr},
      {"IUR", 1, "GMOEDA", "SIMBOLO", "SIMBOLO,DESCRICAO", ""},
      {"TABMOV", 0, "GCAMPOS", "COLUNA", "COLUNA,DESCRICAO",
       "((TABELA='TMOV') and ( COLUNA<> '#')) or ((TABELA='TMOVFISCAL') and ( COLUNA<> '#'))"},
      {"CAMPONULO", 1, "GCAMPOS", "COLUNA", "COLUNA,DESCRICAO,TABELA",
       "RELATORIO = 1 AND COLUNA <> '#' AND (TABELA = 'TPRD' OR TABELA = 'TMOV' OR TABELA = 'TITMMOV' OR TABELA = "
       "'TCNT' OR TABELA = 'TITMCNT' OR TABELA = 'TLAN' OR TABELA = 'TPRDLOC' OR TABELA = 'TPRDCUSTOFILIAL')"},
      {"TABIRFIM", 0, "GCAMPOS", "TABELA", "TABELA,DESCRICAO",
       "COLUNA = '#' AND (TABELA = 'TITMMOV' OR TABELA = 'TITMCNT' OR TABELA = 'FLAN' OR TABELA = 'TTRBMOV')"},
      {"RATEIOCONDITM", 1, "GCAMPOS", "COLUNA", "COLUNA,DESCRICAO", "(TABELA='TITMMOV') and ( COLUNA<>'#')"},
      {"TABMEIOPAGTO", 0, "GCAMPOS", "COLUNA", "COLUNA,DESCRICAO", "(TABELA='TFORMAPAGTO') and (COLUNA<> '#')"},
      {"TABRELSLD", 0, "GCAMPOS", "COLUNA", "COLUNA,DESCRICAO", "(TABELA='TRELSLD') and ( COLUNA<> '#')"},
      {"FOR", 0, "GFORMULA", "CODIGO", "CODIGO,TITULO", nullptr},
      {"PROXREGSQL", 0, "GCONSSQL", "CODSENTENCA", "CODSENTENCA,TITULO", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Codigo);
    const TDadosFuncao* f = Funcao(QString::fromLatin1(c.Codigo));
    ASSERT_NE(f, nullptr);
    const TDadosParametro* p = f->Parametro(c.Indice);
    // The table, key and fields are meaningful for a parameter with a lookup, so this must hold
    // before they are read.
    ASSERT_TRUE(p->Lookup());
    EXPECT_EQ(p->TabelaLookup(), QString::fromLatin1(c.Tabela));
    EXPECT_EQ(p->CampoChave(), QString::fromLatin1(c.Chave));
    EXPECT_EQ(p->CamposExibicao().join(u','), QString::fromLatin1(c.Campos));
    if (c.Filtro) {
      // The first call fetches the stored function and the second runs it to produce the filter
      // text, which is compared with its exact spacing and brackets.
      EXPECT_EQ(p->Filtro()(), QString::fromLatin1(c.Filtro));
    }
  }
  // parameters without a lookup
  EXPECT_FALSE(Funcao(QStringLiteral("TABMOV"))->Parametro(1)->Lookup());
  EXPECT_FALSE(Funcao(QStringLiteral("IUR"))->Parametro(0)->Lookup());
}

}  // namespace

// --- the functions on a stored movement

namespace {

// Company 1 with the whole library, the engine on it, and a stored movement 10 with two
// items; tables of later subsystems are made here when absent.
class FuncoesMovimentoDb : public MovimentoFixture {
protected:
  // The tables, the zPAR values and the registered functions must be in place before the engine is
  // constructed over them. Movement 10 can follow, because it is read when a formula runs.
  void SetUp() override
  {
    MovimentoFixture::SetUp();
    // the engine again, over the whole library and the tables it reads
    Motor.reset();
    Tabela("TPRD",
           "CODCOLIGADA SMALLINT NOT NULL, IDPRD INTEGER NOT NULL, CODIGOPRD VARCHAR(30), DESCRICAO "
           "VARCHAR(120), PRIMARY KEY (CODCOLIGADA, IDPRD)");
    // Tabela leaves an existing table as it is, so columns that an older definition may lack are
    // added one at a time.
    Coluna("TPRD", "TRIBUTACAOECF VARCHAR(40)");
    Coluna("FLAN", "NFOUDUP SMALLINT");
    Coluna("FLAN", "NUMERODOCUMENTO VARCHAR(40)");
    Tabela("FTB1",
           "CODCOLIGADA SMALLINT NOT NULL, CODTB1PCN VARCHAR(25) NOT NULL, DESCRICAO VARCHAR(60), PRIMARY "
           "KEY (CODCOLIGADA, CODTB1PCN)");
    Tabela("TTRIBUTACAOECF",
           "CODCOLIGADA SMALLINT NOT NULL, TRIBUTACAOECF VARCHAR(40) NOT NULL, ALIQUOTA "
           "NUMERIC(15,4), PRIMARY KEY (CODCOLIGADA, TRIBUTACAOECF)");
    Exec(QStringLiteral("UPDATE zPAR SET NUMDECPESO = 3, NUMDECCUSTO = 4"));
    // Module settings are cached; the decimals just written would not be seen if an earlier read
    // had filled the cache.
    LimpaCachesModulo();
    RegistraCatalogoMovimento(FuncoesFormula());
    Motor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    FormulaCorrente = Motor.get();
    Motor->RaiseOnTextResult = false;
    Motor->Decimals = 5;
    SetColigadaContexto(1);
    Movimento(10, 2);
  }
  // FormulaCorrente is a bare pointer to the engine held by Motor and must not outlive it.
  void TearDown() override
  {
    FormulaCorrente = nullptr;
    MovimentoFixture::TearDown();
  }
  // Probes for the column with a query that can return no row, and takes the exception as the sign
  // that it is absent. Coluna holds the name and the type, as in "NFOUDUP SMALLINT"; the probe
  // uses the part before the first space. A missing table would fail the probe too, and then the
  // ALTER, so the table has to exist.
  void Coluna(const char* Tabela, const char* Coluna)
  {
    const QString nome = QString::fromLatin1(Coluna).section(u' ', 0, 0);
    try {
      Valor(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(nome, QLatin1String(Tabela)));
    } catch (const Exception&) {
      Exec(QStringLiteral("ALTER TABLE %1 ADD %2").arg(QLatin1String(Tabela), QLatin1String(Coluna)));
    }
  }
  // The column list is used just when the table is created; an existing table is neither compared
  // nor altered.
  void Tabela(const char* Nome, const char* Colunas)
  {
    if (!ExisteTabela(Db, QString::fromLatin1(Nome)))
      Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(Nome), QLatin1String(Colunas)));
  }
  // Runs a formula text on item Item of movement 10 (0: the header).
  TValorFormula Roda(const QString& Texto, int Item = 1)
  {
    TValorFormula v;
    // The product follows the item, 100 + Item: item 1 runs with product 101, the one the tests
    // store in TPRD, and the header evaluation, item 0, with 100.
    Motor->ExecuteText(Texto, {10, Item, 100 + Item, 0, 0, 0, 1, QStringLiteral("01"), QVariant(), QVariant()}, v);
    return v;
  }
  // Like Texto and Data, this records a wrong kind as a failure and still returns the matching
  // member, so the test goes on to compare the value.
  double Numero(const QString& Texto, int Item = 1)
  {
    const TValorFormula v = Roda(Texto, Item);
    EXPECT_EQ(v.Tipo, tvfNumero) << Texto.toStdString();
    return v.Numero;
  }
  QString Texto(const QString& Texto, int Item = 1)
  {
    const TValorFormula v = Roda(Texto, Item);
    EXPECT_EQ(v.Tipo, tvfTexto) << Texto.toStdString();
    return TextoDoValor(v);
  }
  TDataPacked Data(const QString& Texto, int Item = 1)
  {
    const TValorFormula v = Roda(Texto, Item);
    EXPECT_EQ(v.Tipo, tvfData) << Texto.toStdString();
    return v.Data;
  }
  // Returns the message of the exception a formula raises, or an empty string when it raises none,
  // which then fails the comparison with the expected message.
  QString Falha(const QString& Texto)
  {
    try {
      Roda(Texto);
    } catch (const Exception& E) {
      return E.Message();
    }
    return QString();
  }
};

using S = QString;

TEST_P(FuncoesMovimentoDb, ReadersTakeTheColumnFromTheirTableAndKeepItsKind)
{
  // RECCREATEDBY gets a different text in TMOV and in TMOVFISCAL, so the result shows which table
  // was read; VLRDEDUCAOMATERIAL has its value in the fiscal row.
  Exec(S("UPDATE TMOV SET RECCREATEDBY = 'cabecalho', DATAEMISSAO = :1 WHERE IDMOV = 10"),
       {QDateTime(QDate(2024, 5, 17), QTime(0, 0))});
  Exec(S(
      "INSERT INTO TMOVFISCAL (CODCOLIGADA, IDMOV, VLRDEDUCAOMATERIAL, RECCREATEDBY) VALUES (1, 10, 12.5, 'fiscal')"));
  // Tipo selects the field to compare. A date case leaves Texto null and is checked against the
  // one date stored above, 17 May 2024.
  struct Caso {
    const char* Formula;
    quint8 Tipo;
    double Numero;
    const char* Texto;
  };
  const Caso casos[] = {
      {"TABMOV('VALORBRUTO', 'V')", tvfNumero, 100, nullptr},
      // found only in the fiscal data
      {"TABMOV('VLRDEDUCAOMATERIAL', 'V')", tvfNumero, 12.5, nullptr},
      // in both tables: the header's
      {"TABMOV('RECCREATEDBY', 'S')", tvfTexto, 0, "cabecalho"},
      // the kind follows the column, not the letter
      {"TABMOV('CODTMV', 'V')", tvfTexto, 0, "2.2.01"},
      {"TABMOV('DATAEMISSAO', 'V')", tvfData, 0, nullptr},
      {"TABITM('QUANTIDADE', 'V')", tvfNumero, 1, nullptr},
      {"TABITM('QUANTIDADE', 'V') * TABITM('PRECOUNITARIO', 'V')", tvfNumero, 1.5, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Formula);
    const TValorFormula v = Roda(S(c.Formula));
    // The kind must be right before the value is looked at, since it decides which member of the
    // result holds it.
    ASSERT_EQ(v.Tipo, c.Tipo);
    if (c.Tipo == tvfNumero) {
      EXPECT_DOUBLE_EQ(v.Numero, c.Numero);
    } else if (c.Texto) {
      EXPECT_EQ(TextoDoValor(v), S(c.Texto));
    } else {
      EXPECT_EQ(v.Data, DataPacked(17, 5, 2024));
    }
  }
  // the second item
  EXPECT_DOUBLE_EQ(Numero(S("TABITM('QUANTIDADE', 'V')"), 2), 2);
}

// The letter matters here because there is no column value to take the kind from. Its first
// character counts, in either case: 'data' acts as 'D' and 's' as 'S', while 'V' and 'I' both give
// the number 0.
TEST_P(FuncoesMovimentoDb, ARowNotFoundGivesTheEmptyValueOfTheKindLetter)
{
  // no product 101, no financial entry of movement 10
  struct Caso {
    const char* Formula;
    quint8 Tipo;
  };
  const Caso casos[] = {
      {"TABPRD('DESCRICAO', 'S')", tvfTexto},
      {"TABPRD('DESCRICAO', 's')", tvfTexto},
      {"TABPRD('DESCRICAO', 'D')", tvfData},
      {"TABPRD('DESCRICAO', 'data')", tvfData},
      {"TABPRD('DESCRICAO', 'v')", tvfNumero},
      {"TABPRD('DESCRICAO', 'I')", tvfNumero},
      {"NTABLCT('VALORORIGINAL', 'S')", tvfTexto},
      {"DTABLCT('VALORORIGINAL', 'd', 1)", tvfData},
      // another letter: what the engine prepared, a number 0
      {"TABPRD('DESCRICAO', 'X')", tvfNumero},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Formula);
    const TValorFormula v = Roda(S(c.Formula));
    ASSERT_EQ(v.Tipo, c.Tipo);
    if (c.Tipo == tvfTexto) {
      EXPECT_TRUE(TextoDoValor(v).isEmpty());
    } else if (c.Tipo == tvfData) {
      // A packed date of 0 is the empty date.
      EXPECT_EQ(v.Data, TDataPacked(0));
    } else {
      EXPECT_EQ(v.Numero, 0.0);
    }
  }
  // found: the value of the row
  Exec(S("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO) VALUES (1, 101, '01.001', 'Granito Cinza')"));
  // The same engine has just looked for product 101 in vain, and no CloseContext comes between, so
  // a failed search must not be remembered. The result is a text although 'V' was asked for: a row
  // found overrides the letter.
  EXPECT_EQ(Texto(S("TABPRD('DESCRICAO', 'V')")), S("Granito Cinza"));
  // a duplicate at position 2 when the movement has one
  Exec(
      S("INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, NFOUDUP, NUMERODOCUMENTO, VALORORIGINAL) VALUES (1, 1, 10, 2, "
        "'A', 40)"));
  // Positions count from 1. The movement has a single entry, so position 2 falls back to the empty
  // value of its letter.
  EXPECT_DOUBLE_EQ(Numero(S("DTABLCT('VALORORIGINAL', 'V', 1)")), 40);
  EXPECT_TRUE(Texto(S("DTABLCT('VALORORIGINAL', 'S', 2)")).isEmpty());
}

TEST_P(FuncoesMovimentoDb, NumbersAreRoundedByTheColumnsKind)
{
  // The same value goes into three columns, so a difference in the results comes from the kind of
  // the column: 1.2676 rounds to 1.27, 1.268 and 1.3, and truncates to 1.26, 1.267 and 1.2.
  Exec(S("UPDATE TITMMOV SET PESOBRUTO = 1.2676, VALORUNITARIO = 1.2676, QUANTIDADE = 1.2676 WHERE IDMOV = 10"));
  Exec(S("UPDATE zPAR SET NUMDECVALORES = 1, NUMDECPESO = 2, NUMDECCUSTO = 3"));
  // weights 2 decimals, costs 3, other values 1; truncated when the module says so
  struct Caso {
    const char* Coluna;
    const char* Modo;
    double Esperado;
  };
  const Caso casos[] = {
      {"PESOBRUTO", "A", 1.27}, {"VALORUNITARIO", "A", 1.268}, {"QUANTIDADE", "A", 1.3},
      {"PESOBRUTO", "T", 1.26}, {"VALORUNITARIO", "T", 1.267}, {"QUANTIDADE", "T", 1.2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Coluna) + " " + c.Modo);
    Exec(S("UPDATE zPAR SET ARREDOUTRUNCA = :1 WHERE CODCOLIGADA = 1"), {S(c.Modo)});
    // Clearing the cache makes both the new mode and the decimals set before the loop take effect.
    // The item rows do not change between cases, so the engine's context can stay open.
    LimpaCachesModulo();
    EXPECT_NEAR(Numero(S("TABITM('%1', 'V')").arg(QLatin1String(c.Coluna))), c.Esperado, 1e-9);
  }
}

TEST_P(FuncoesMovimentoDb, ReadersOfRegistriesStockPaymentsAndContracts)
{
  // The rows form chains that the readers must follow. TMOVPAGTO ties movement 10 to payment 1,
  // whose IDFORMAPAGTO 3 leads to 'Dinheiro'; product 101 carries the code 'T1', which leads to
  // the rate of 18. Leaving out a link would make the reader return its empty value.
  const char* linhas[] = {
      "UPDATE TMOV SET CODCPG = '01' WHERE IDMOV = 10",
      "UPDATE TITMMOV SET IDCNT = 4, NSEQITMCNT = 1 WHERE IDMOV = 10",
      "INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME) VALUES (1, '01', '30 dias')",
      "INSERT INTO TPRDLOC (CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, SALDOFISICO2) VALUES (1, 1, '01', 101, 7.5)",
      "INSERT INTO TPRDCUSTOFILIAL (CODCOLIGADA, CODFILIAL, IDPRD, CUSTOMEDIO) VALUES (1, 1, 101, 2.3457)",
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, CODFORMAPAGTO, DESCFORMAPAGTO) VALUES (1, 3, 'DIN', "
      "'Dinheiro')",
      "INSERT INTO TPAGTO (CODCOLIGADA, IDSEQPAGTO, IDFORMAPAGTO, DESCRICAO, VALOR) VALUES (1, 1, 3, 'Entrada', 50)",
      "INSERT INTO TMOVPAGTO (CODCOLIGADA, IDMOV, IDSEQPAGTO) VALUES (1, 10, 1)",
      "INSERT INTO TITMCNT (CODCOLIGADA, IDCNT, NSEQITMCNT, QUANTIDADE) VALUES (1, 4, 1, 9)",
      "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, TRIBUTACAOECF) VALUES (1, 101, '01.001', 'T1')",
      "INSERT INTO TTRIBUTACAOECF (CODCOLIGADA, TRIBUTACAOECF, ALIQUOTA) VALUES (1, 'T1', 18)",
  };
  for (const char* l : linhas)
    Exec(S(l));
  struct Caso {
    const char* Formula;
    double Numero;
    const char* Texto;
  };
  const Caso casos[] = {
      {"TABCONDPAGTO('NOME', 'S')", 0, "30 dias"},
      {"TABPRDLOC('SALDOFISICO2', 'V')", 7.5, nullptr},
      {"TABPRDCUSTOFILIAL('CUSTOMEDIO', 'V')", 2.3457, nullptr},
      {"TABPAGTO('VALOR', 'V')", 50, nullptr},
      {"TABMEIOPAGTO('DESCFORMAPAGTO', 'S')", 0, "Dinheiro"},
      // the contract item role is closed: read through a query of the item's keys
      {"TABITMCNT('QUANTIDADE', 'V')", 9, nullptr},
      {"TABTRBECF('ALIQUOTA', 'V')", 18, nullptr},
      // no representative on the movement
      {"TABRPR('NOME', 'S')", 0, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Formula);
    // A null Texto marks a numeric case; an empty string is a real expectation, as for the missing
    // representative.
    if (c.Texto) {
      EXPECT_EQ(Texto(S(c.Formula)), S(c.Texto));
    } else {
      EXPECT_DOUBLE_EQ(Numero(S(c.Formula)), c.Numero);
    }
  }
}

// TABNAT prefers the item's nature and falls back on the movement's; TABNATITEM and TABNATMOV each
// look at one side and do not fall back.
TEST_P(FuncoesMovimentoDb, NaturesOfTheItemOrTheMovement)
{
  Exec(S("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO) VALUES (1, 1)"));
  Exec(
      S("INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, ORIGEMDESTINO, NOME, "
        "ALIQICMS) VALUES (1, 5, '5.102', 1, 'S', 'D', 'Venda', 1.23456)"));
  Exec(
      S("INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, ORIGEMDESTINO, NOME, "
        "ALIQICMS) VALUES (1, 6, '5.949', 1, 'S', 'D', 'Remessa', 2)"));
  Exec(S("UPDATE TMOV SET IDNAT = 5 WHERE IDMOV = 10"));
  // the item's nature is NULL: the movement's, numbers to 4 decimals
  EXPECT_DOUBLE_EQ(Numero(S("TABNAT('ALIQICMS', 'V')")), 1.2346);
  // The last argument picks which of the movement's natures is read: '0' finds nature 5, and '1'
  // finds none on this movement.
  EXPECT_EQ(Texto(S("TABNATMOV('NOME', 'S', '0')")), S("Venda"));
  EXPECT_TRUE(Texto(S("TABNATMOV('NOME', 'S', '1')")).isEmpty());
  EXPECT_TRUE(Texto(S("TABNATITEM('NOME', 'S')")).isEmpty());
  // an item nature of 0 is used: no nature 0
  Exec(S("UPDATE TITMMOV SET IDNAT = 0 WHERE IDMOV = 10"));
  // The items were read by the formulas above, so the context is closed to have the changed IDNAT
  // read again.
  Motor->CloseContext();
  // Zero is not treated like NULL: it counts as an item nature, so there is no fallback to
  // 'Venda', and since no nature 0 is stored the text is empty.
  EXPECT_TRUE(Texto(S("TABNAT('NOME', 's')")).isEmpty());
  Exec(S("UPDATE TITMMOV SET IDNAT = 6 WHERE IDMOV = 10"));
  Motor->CloseContext();
  EXPECT_EQ(Texto(S("TABNAT('NOME', 'S')")), S("Remessa"));
  // With its own nature 6, the item gives 'Remessa' from both readers, although the movement still
  // carries nature 5.
  EXPECT_EQ(Texto(S("TABNATITEM('NOME', 'S')")), S("Remessa"));
}

TEST_P(FuncoesMovimentoDb, LookupFiltersAreWrittenWhenTheEditorOpensThem)
{
  const TFuncoesFormula& c = FuncoesFormula();
  // An unknown code yields "?", which matches none of the expected filters, so a missing function
  // shows as a failed comparison.
  auto filtro = [&c](const char* Codigo, int Indice) {
    for (int i = 0; i < c.Count(); ++i)
      if (c.Nome(i) == QLatin1String(Codigo))
        return c.Item(i)->Parametro(Indice)->Filtro()();
    return S("?");
  };
  EXPECT_EQ(filtro("LAQ", 0), S("CODCOLIGADA = 1"));
  EXPECT_EQ(filtro("FOR", 0), S("APLICACAO = 'T'"));
  EXPECT_EQ(filtro("EXECSQL", 0), S("APLICACAO = 'T'"));
  // The functions were registered before this change, yet the filter must name company 2: its text
  // is built on each call and not stored at registration.
  App.SetCodColigada(2);
  EXPECT_EQ(filtro("VLTST", 1), S("CODCOLIGADA = 2"));
}

TEST_P(FuncoesMovimentoDb, CursorsWalkTheEntriesAndRefuseOtherTables)
{
  // Entries of 10, 20 and 30 let the amount read show which row the cursor is on.
  for (int i = 1; i <= 3; ++i)
    Exec(
        S("INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, NFOUDUP, NUMERODOCUMENTO, VALORORIGINAL) VALUES (1, :1, 10, 2, "
          ":2, :3)"),
        {i, QString::number(i), 10.0 * i});
  struct Caso {
    // TABINI is 1 on the first row, while TABFIM becomes 1 after an advance beyond the last row.
    // Each formula places the cursor itself before using it. REPITA runs its body before testing
    // ATE, so the sum reads 10, 20 and 30, and the advance after the third row ends the loop at
    // 60.
    const char* Formula;
    double Esperado;
  };
  const Caso casos[] = {
      {"TABIRINI('FLAN'); TABINI('FLAN')", 1},
      {"TABIRINI('FLAN'); TABLAN('VALORORIGINAL', 'V')", 10},
      {"TABIRINI('FLAN'); TABAVANCA('FLAN'); TABINI('FLAN')", 0},
      // the last row is not past the end
      {"TABIRFIM('FLAN'); TABFIM('FLAN')", 0},
      {"TABIRFIM('FLAN'); TABLAN('VALORORIGINAL', 'V')", 30},
      {"TABIRFIM('FLAN'); TABAVANCA('FLAN'); TABFIM('FLAN')", 1},
      {"TABIRFIM('FLAN'); TABVOLTA('FLAN'); TABLAN('VALORORIGINAL', 'V')", 20},
      // a walk summing the entries
      {"DECL T; TABIRINI('FLAN'); REPITA SETVAR(T, T + TABLAN('VALORORIGINAL', 'V')); TABAVANCA('FLAN') ATE "
       "TABFIM('FLAN') = 1; T",
       60},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Formula);
    EXPECT_DOUBLE_EQ(Numero(S(c.Formula)), c.Esperado);
  }
  // the items of a header evaluation; on an item the next reader goes back to that item
  EXPECT_DOUBLE_EQ(Numero(S("TABIRINI('TITMMOV'); TABAVANCA('TITMMOV'); TABITM('QUANTIDADE', 'V')"), 0), 2);
  // Item 0 leaves the cursor where the formula put it, so TABITM reads the second item's quantity,
  // 2. In an evaluation of item 1, TABITM returns to that item and gives 1 in spite of TABIRFIM.
  EXPECT_DOUBLE_EQ(Numero(S("TABIRFIM('TITMMOV'); TABITM('QUANTIDADE', 'V')"), 1), 1);
  // Names are matched exactly, so lower-case "flan" is refused although FLAN can be walked. The
  // message repeats the name as it was written.
  for (const char* tabela : {"TMOV", "flan", "TPAGTO"})
    EXPECT_EQ(Falha(S("TABFIM('%1')").arg(QLatin1String(tabela))),
              S("Tabela '%1' não existe ou não permite uso do comando.").arg(QLatin1String(tabela)));
}

// Three answers are possible: 1 for a NULL column, 0 for a filled one and -1 when there is nothing
// to test, be it an unknown table, an unknown column or, as for TITMMOVCOMPL, no row for the item.
// Table names are accepted in either case, unlike in the cursor functions.
TEST_P(FuncoesMovimentoDb, NullColumnTest)
{
  struct Caso {
    const char* Formula;
    double Esperado;
  };
  const Caso casos[] = {
      {"CAMPONULO('TMOV', 'VALORBRUTO')", 0},     {"CAMPONULO('tmov', 'DATAEMISSAO')", 1},
      {"CAMPONULO('TMOV', 'NAOEXISTE')", -1},     {"CAMPONULO('TITMMOV', 'PESOBRUTO')", 1},
      {"CAMPONULO('TITMMOVCOMPL', 'IDMOV')", -1}, {"CAMPONULO('XYZ', 'IDMOV')", -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Formula);
    EXPECT_DOUBLE_EQ(Numero(S(c.Formula)), c.Esperado);
  }
}

TEST_P(FuncoesMovimentoDb, NamesAndValuesFromFormulasNeverBecomeSql)
{
  Exec(S("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO) VALUES (1, 101, '01.001', 'Granito')"));
  // The customer code is C'01, with the quote doubled for the SQL literal. The second customer has
  // a NULL CGCCFO, which TIPOCLIFOR needs below.
  Exec(
      S("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, CGCCFO) VALUES (1, 'C''01', 'Um', 1, "
        "'12.345.678/0001-90')"));
  Exec(S("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, CGCCFO) VALUES (1, 'C02', 'Dois', 1, NULL)"));
  // a column that is not the table's is the database's error, and nothing runs
  EXPECT_EQ(Falha(S("TABPRD('DESCRICAO FROM TPRD; DELETE FROM TPRD; --', 'S')")),
            S("Coluna 'DESCRICAO FROM TPRD; DELETE FROM TPRD; --' não existe na tabela TPRD"));
  // As SQL text, this name would form a valid select list and return 1 for customer C02, which
  // exists; as a column name it must be refused.
  EXPECT_EQ(Falha(S("TABCLIFOR('1 AS CGCCFO', 'S', 1, 'C02')")), S("Coluna '1 AS CGCCFO' não existe na tabela FCFO"));
  // The product inserted above is still there, so the DELETE inside the column name did not run.
  EXPECT_EQ(Valor(S("SELECT COUNT(*) FROM TPRD")).toInt(), 1);
  // values are bound: a quote in a code is just a character
  EXPECT_EQ(Texto(S("TABCLIFOR('CGCCFO', 'S', 1, CONCAT('C', CONCAT(CHR(39), '01')))")), S("12.345.678/0001-90"));
  // no such customer: TABCLIFOR presets nothing, the engine's 0 stays
  EXPECT_EQ(Numero(S("TABCLIFOR('CGCCFO', 'S', 1, CONCAT('X', CONCAT(CHR(39), ' OR 1=1 OR CODCFO <> ')))")), 0.0);

  struct Caso {
    const char* CodCfo;
    const char* Tipo;
  };
  // The customer with this document number gives "J"; the one whose number is NULL and the code
  // that matches no customer both give "F".
  const Caso casos[] = {{"C'01", "J"}, {"C02", "F"}, {"NINGUEM", "F"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.CodCfo);
    Exec(S("UPDATE TMOV SET CODCOLCFO = 1, CODCFO = :1 WHERE IDMOV = 10"), {QString::fromUtf8(c.CodCfo)});
    // The header has been read with the previous customer code, so it must be loaded again before
    // TIPOCLIFOR can see the new one.
    Motor->CloseContext();
    EXPECT_EQ(Texto(S("TIPOCLIFOR")), S(c.Tipo));
  }
}

// The first argument names the description table, the second the record that supplies the code:
// the movement, its item, the customer's defaults or the representative. A step that finds nothing
// ends in an empty text.
TEST_P(FuncoesMovimentoDb, OptionalTableDescriptions)
{
  Exec(S("INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, DESCRICAO) VALUES (1, 'A1', 'Atacado')"));
  // The description exists, but the movement does not carry its code yet, so the text is empty.
  EXPECT_TRUE(Texto(S("DESCTBNPCN('FTB1', 'TMOV')")).isEmpty());
  Exec(S("UPDATE TMOV SET CODTB1PCN = 'A1' WHERE IDMOV = 10"));
  Motor->CloseContext();
  EXPECT_EQ(Texto(S("DESCTBNPCN('FTB1', 'TMOV')")), S("Atacado"));
  // the item has no such column
  EXPECT_TRUE(Texto(S("DESCTBNPCN('FTB1', 'TITMMOV')")).isEmpty());
  // through the customer's defaults and the representative
  Exec(S("INSERT INTO FTB1 (CODCOLIGADA, CODTB1PCN, DESCRICAO) VALUES (1, 'B2', 'Varejo')"));
  Exec(S("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODTB1PCN) VALUES (1, 1, 'C01', 'B2')"));
  Exec(S("INSERT INTO TRPR (CODCOLIGADA, CODRPR, NOME, CODTB1PCN) VALUES (1, 'R1', 'Rui', 'A1')"));
  // The defaults row is stored, but the movement names no customer yet, so it cannot be reached.
  EXPECT_TRUE(Texto(S("DESCTBNPCN('FTB1', 'FCFODEF')")).isEmpty());
  Exec(S("UPDATE TMOV SET CODCFO = 'C01', CODCOLCFO = 1, CODRPR = 'R1' WHERE IDMOV = 10"));
  Motor->CloseContext();
  // The two routes end at different descriptions: customer C01 has 'B2' in its defaults, giving
  // 'Varejo', and representative R1 has 'A1', giving 'Atacado'.
  EXPECT_EQ(Texto(S("DESCTBNPCN('FTB1', 'FCFODEF')")), S("Varejo"));
  EXPECT_EQ(Texto(S("DESCTBNPCN('FTB1', 'TRPR')")), S("Atacado"));
  EXPECT_EQ(Texto(S("TABRPR('NOME', 'S')")), S("Rui"));
  EXPECT_EQ(Texto(S("TABCFODEF('CODTB1PCN', 'S', 1, 'C01')")), S("B2"));
  EXPECT_TRUE(Texto(S("TABCFODEF('CODTB1PCN', 'S', 2, 'C01')")).isEmpty());
  // Names that the function does not take give an empty text and no exception, unlike an unknown
  // column in the table readers.
  EXPECT_TRUE(Texto(S("DESCTBNPCN('FTB9', 'TMOV')")).isEmpty());
  EXPECT_TRUE(Texto(S("DESCTBNPCN('FTB1', 'TPRD')")).isEmpty());
  EXPECT_TRUE(Texto(S("DESCTBNPCN('TMOV; DROP TABLE FTB1', 'TMOV')")).isEmpty());
}

TEST_P(FuncoesMovimentoDb, DatesOfTheMovementAndTheSystem)
{
  // DATASAIDA carries a time of 15:30, which the packed date drops: DES must give 31 December 2023
  // alone. DATAEMISSAO and the other dates stay as the fixture left them.
  Exec(S("UPDATE TMOV SET DATAMOVIMENTO = :1, DATASAIDA = :2 WHERE IDMOV = 10"),
       {QDateTime(QDate(2024, 2, 29), QTime(0, 0)), QDateTime(QDate(2023, 12, 31), QTime(15, 30))});
  // The system date functions are compared with the day on which the test runs, so no date is
  // fixed for them. PDM is among them although the catalogue describes it as reserved.
  const TDataPacked hoje = DateToDataPacked(QDate::currentDate());
  struct Caso {
    const char* Formula;
    TDataPacked Esperada;
  };
  const Caso casos[] = {
      {"DEM", 0},  // NULL: the empty date
      {"DOM", DataPacked(29, 2, 2024)},  // registered as a number, a date all the same
      {"DES", DataPacked(31, 12, 2023)},
      {"DDC", 0},
      {"DAT", hoje},
      {"PDM", hoje},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Formula);
    EXPECT_EQ(Data(S(c.Formula)), c.Esperada);
  }
}

TEST_P(FuncoesMovimentoDb, TextsAndReservedCodes)
{
  // CONCAT2 puts a space between its arguments, while CONCAT, checked further down, joins them
  // directly.
  EXPECT_EQ(Texto(S("CONCAT2('AB', 'CD')")), S("AB CD"));
  EXPECT_EQ(Texto(S("INTTOSTRFORMAT(42, 5)")), S("00042"));
  // The width is a minimum: a longer number keeps its digits, and a negative width adds nothing.
  // Fractions are rounded in both arguments, so 41.6 with width 2.4 gives 42.
  EXPECT_EQ(Texto(S("INTTOSTRFORMAT(123456, 3)")), S("123456"));
  EXPECT_EQ(Texto(S("INTTOSTRFORMAT(41.6, 2.4)")), S("42"));
  EXPECT_EQ(Texto(S("INTTOSTRFORMAT(7, 0 - 3)")), S("7"));
  // a text holds 255 characters: a wider width pads no further
  EXPECT_DOUBLE_EQ(Numero(S("TAMANHOSTR(INTTOSTRFORMAT(7, 1000000000))")), 255);
  EXPECT_DOUBLE_EQ(Numero(S("SCM + PPD")), 0);
  // the framework's general functions answer through the library
  EXPECT_EQ(Texto(S("CONCAT('A', SUBSTR('XBZ', 2, 1))")), S("AB"));
  // The current company is 1 and the month of 1 March is 3, hence 4.
  EXPECT_DOUBLE_EQ(Numero(S("COLIGADACORRENTE + MESDT(MTDATA(1, 3, 2024))")), 4);
  // Reserved codes do not answer alike: SCM and PPD count as 0 in the sum above, while these
  // return their catalogue description as a text.
  for (const char* c : {"PTI", "MLE", "PHI"})
    EXPECT_EQ(Texto(S(c)), S("A Implementar")) << c;
  {
    qxui::Script dialogo;
    // The answer is set up before the formula runs, because the wrong argument type is reported in
    // a dialog and not as an exception. The formula then yields an empty text.
    dialogo.Answer(mrOk, S("Parâmetro 1 da função CONCAT2 deve ser do tipo STRING\r\nErro na fórmula"));
    EXPECT_TRUE(Texto(S("CONCAT2(1, 'CD')")).isEmpty());
    // Fatal, because the next line reads the first dialog shown.
    ASSERT_EQ(dialogo.Shown().size(), 1);
    EXPECT_EQ(dialogo.Shown()[0].Type, mtWarning);
  }
}

TEST_P(FuncoesMovimentoDb, ComplementAndFiscalRowsOfTheItem)
{
  // complementary fields, as the definition dialog adds them
  Exec(S("ALTER TABLE TMOVCOMPL ADD COLUMN COR VARCHAR(20)"));
  Exec(S("ALTER TABLE TITMMOVCOMPL ADD COLUMN COR VARCHAR(20)"));
  // The two items get different texts, so a reader that stayed on the wrong item would show it.
  for (int i = 1; i <= 2; ++i) {
    Exec(S("INSERT INTO TITMMOVCOMPL (CODCOLIGADA, IDMOV, NSEQITMMOV, COR) VALUES (1, 10, :1, :2)"),
         {i, S("compl %1").arg(i)});
    Exec(S("INSERT INTO TITMMOVFISCAL (CODCOLIGADA, IDMOV, NSEQITMMOV, RECCREATEDBY) VALUES (1, 10, :1, :2)"),
         {i, S("fiscal %1").arg(i)});
  }
  Exec(S("INSERT INTO TMOVCOMPL (CODCOLIGADA, IDMOV, COR) VALUES (1, 10, 'mov')"));
  EXPECT_EQ(Texto(S("TABMOVCOMPL('COR', 'S')")), S("mov"));
  for (int i = 1; i <= 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Texto(S("TABITMMOVCOMPL('COR', 'S')"), i), S("compl %1").arg(i));
    EXPECT_EQ(Texto(S("TABITMMOVFISCAL('RECCREATEDBY', 'S')"), i), S("fiscal %1").arg(i));
  }
  // no fiscal row: the preset
  Exec(S("DELETE FROM TITMMOVFISCAL WHERE NSEQITMMOV = 2"));
  // Item 2 has lost its fiscal row, so the letter 'D' decides the result: the empty date.
  EXPECT_EQ(Data(S("TABITMMOVFISCAL('RECCREATEDON', 'D')"), 2), TDataPacked(0));
}

// Here the complementary fields come from a data set with one row per field, its name in FieldName
// and its value in VALUE, and not from columns of TMOVCOMPL. TABMOVCOMPL must search the rows by
// name.
TEST_P(FuncoesMovimentoDb, ComplementsKeptAsNamesAndValues)
{
  TClientDataSet complementos;
  // the movement's key rides along
  complementos.FieldDefs()->Add(S("IDMOV"), ftInteger, 0);
  complementos.FieldDefs()->Add(S("FieldName"), ftString, 30);
  complementos.FieldDefs()->Add(S("VALUE"), ftString, 100);
  complementos.CreateDataSet();
  // VAZIO is present with an empty value, which is a different case from a field that has no row.
  for (const auto& [nome, valor] : {std::pair{"OBS", "pedra polida"}, std::pair{"VAZIO", ""}}) {
    complementos.Append();
    complementos.FieldByName(S("IDMOV"))->SetAsInteger(10);
    complementos.FieldByName(S("FieldName"))->SetAsString(S(nome));
    complementos.FieldByName(S("VALUE"))->SetAsString(S(valor));
    complementos.Post();
  }
  auto mov = Cabecalho(10);
  auto itens = Itens(10);
  // The seventh argument is the movement's complement; the positions given as null have no data
  // set. The pointers refer to local objects, so the stack is popped before these go out of scope.
  Motor->EmpilhaDataSets(mov.get(), itens.get(), nullptr, nullptr, nullptr, nullptr, &complementos, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Texto(S("TABMOVCOMPL('OBS', 'S')")), S("pedra polida"));
  // An empty stored value is converted by the letter: 'V' gives 0, and 'D' on the next line the
  // empty date.
  EXPECT_EQ(Numero(S("TABMOVCOMPL('VAZIO', 'V')")), 0.0);
  EXPECT_EQ(Data(S("TABMOVCOMPL('VAZIO', 'D')")), TDataPacked(0));
  // An unknown letter gives a message as the formula's text result. This differs from TABPRD on a
  // missing row, where such a letter leaves the number 0.
  EXPECT_EQ(Texto(S("TABMOVCOMPL('OBS', 'Z')")), S("Tipo do campo OBS inválido"));
  Motor->DesempilhaDataSets();
}

// Supplies the database parameters without which the TEST_P cases of this suite would not run; the
// TEST_F cases of the catalogue need none.
QX_INSTANTIATE_DB_TEST(FuncoesMovimentoDb);

}  // namespace
