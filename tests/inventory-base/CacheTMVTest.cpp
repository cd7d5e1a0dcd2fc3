/*
 * Runs the movement-type cache against a real database, once per backend. Each test writes rows
 * for a type into TTMV, TITMTMV and TTMVEXT, and sometimes into the tax and series tables, then
 * asks CacheTMV() for the type by code and reads its columns as typed items. A type once loaded is
 * served from memory, so rows have to be written before the first request, or Limpa() called after
 * a change. Two reading paths are compared: one that leaves Consulta() null, and one through
 * dataset fields that leaves it set. Some tests build the item with TCacheItem::Cria instead, to
 * see which path was taken or to look at it after a failed load.
 */
#include "TipoMovimentoFixture.h"
#include "core/Exception.h"
#include "db/DbValues.h"
#include "db/TField.h"
#include <functional>

namespace {

// Fixture shared by the tests below. Its helpers change the schema and insert rows, so a test
// calls them before it asks the cache for a type.
class CacheTMVDb : public TipoMovimentoSession {
protected:
  // Floating-point columns, and the names the cache skips, that the program's type tables
  // lack: the cache maps whatever columns a database's tables hold.
  void ColunasForaDoEsquema()
  {
    // Each entry reads "table column type". Only the first space separates the table, so "TTMV
    // PERCENTUAL FLOAT" becomes ALTER TABLE TTMV ADD PERCENTUAL FLOAT.
    for (const char* c : {"TTMV PERCENTUAL FLOAT", "TITMTMV FATOR FLOAT", "TITMTMV QTXPED INTEGER",
                          "TTMVEXT TAXA FLOAT", "TTMVEXT RELACIONARNOTAS SMALLINT"}) {
      const QString d = QString::fromLatin1(c);
      Db->Execute(QStringLiteral("ALTER TABLE %1 ADD %2").arg(d.section(u' ', 0, 0), d.section(u' ', 1)), {});
    }
  }

  // Type 2.1.01 of company 1: a value in each kind of column of the three tables, two
  // taxes and two series.
  void InsereTipoCompleto()
  {
    // Has to come first: PERCENTUAL, FATOR, QTXPED and TAXA, which the statements below fill,
    // exist only after it.
    ColunasForaDoEsquema();
    // Currency keeps four decimal places in its raw integer, so FromRaw(1234567) is 123.4567, a
    // value that would lose digits if it were rounded to cents.
    InsereTipo(1, QStringLiteral("2.1.01"),
               {{QStringLiteral("NOME"), QStringLiteral("Venda")},
                {QStringLiteral("TIPODESTIN"), QStringLiteral("C")},
                {QStringLiteral("EFEITOSALDOB2"), QStringLiteral("D")},
                {QStringLiteral("CODCCUSTO"), QStringLiteral("01.001")},
                {QStringLiteral("APLICACAOFRM"), QStringLiteral("T")},
                {QStringLiteral("PERCENTUAL"), 12.5},
                {QStringLiteral("VALORMINPARCELA"), QVariant::fromValue(Currency::FromRaw(1234567))},
                {QStringLiteral("RECCREATEDON"), QDateTime(QDate(2024, 1, 2), QTime(3, 4))},
                {QStringLiteral("NUMEROVERSAOTMOV"), 3},
                {QStringLiteral("OBSERVACAO"), QStringLiteral("Nota de venda")},
                {QStringLiteral("RECCREATEDBY"), QStringLiteral("ANA")}});
    Exec(
        "UPDATE TITMTMV SET CODCCUSTO = '02.002', EDITACCUSTO = 2, APLICACAOFRM = 'I', EDICAOPRECO = 'M', "
        "NUMEROMAXIMOIT = 3, FATOR = 0.25, DESCMAXIMOIT = 7.5, QTXPED = 9");
    Exec(
        "UPDATE TTMVEXT SET APLICACAOFRM = 'X', SEGURODEFAULT = 99.99, "
        "TAXA = 0.5");
    // TIPOTRIBFISC lives here and not in TTRBTMV; the type's tax shows it as TipoTribFisc, so both
    // tables take part in loading a tax.
    Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC) VALUES (1, 'ICMS', 'IC')");
    Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC) VALUES (1, 'PIS', 'PI')");
    // ITEMOUMOVIMENTO decides the list a tax lands in: 'M' goes to the movement's taxes and 'I' to
    // the items' taxes.
    Exec(
        "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, ALIQUOTATRIBUTO) "
        "VALUES (1, '2.1.01', 'PIS', 'M', 1, 1.65)");
    Exec(
        "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, ALIQUOTATRIBUTO) "
        "VALUES (1, '2.1.01', 'ICMS', 'I', 1, 18)");
    // The series that is not the main one goes in first, so taking the first row in place of the
    // one with PRINCIPAL = 1 would give A1 and fail.
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.1.01', 'A1', 0)");
    Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.1.01', 'NFE', 1)");
  }
};

// Reads one fully filled type back through the typed getters, then checks the names that are left
// out, the null rules, the two tax lists and the series.
TEST_P(CacheTMVDb, TypedReadsTaxesAndSeries)
{
  InsereTipoCompleto();
  // The pointer is the cache's own. The tests fetch a type again after Limpa() and do not go on
  // using an earlier pointer.
  TTMV* t = CacheTMV()->GetTMV(QStringLiteral("2.1.01"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->CodColigada(), 1);
  EXPECT_EQ(t->Campo(QStringLiteral("NOME"))->GetAsString(), QStringLiteral("Venda"));
  // Tamanho() is the declared size of the column, not the length of "Venda", which is 5.
  EXPECT_EQ(t->Campo(QStringLiteral("NOME"))->Tamanho(), 100);
  // Lookup by name ignores letter case; the column is stored in capitals.
  EXPECT_EQ(t->Campo(QStringLiteral("efeitosaldob2"))->GetAsChar(), u'D');
  EXPECT_DOUBLE_EQ(t->Campo(QStringLiteral("PERCENTUAL"))->GetAsFloat(), 12.5);
  EXPECT_EQ(t->Campo(QStringLiteral("VALORMINPARCELA"))->GetAsCurrency(), Currency::FromRaw(1234567));
  EXPECT_EQ(t->Campo(QStringLiteral("NUMEROMAXIMOIT"))->GetAsInteger(), 3);
  // 99.99 in the table is 999900 in raw units of one ten-thousandth.
  EXPECT_EQ(t->Campo(QStringLiteral("SEGURODEFAULT"))->GetAsCurrency(), Currency::FromRaw(999900));
  EXPECT_DOUBLE_EQ(t->Campo(QStringLiteral("Taxa"))->GetAsFloat(), 0.5);
  EXPECT_EQ(t->Campo(QStringLiteral("OBSERVACAO"))->GetAsString(), QStringLiteral("Nota de venda"));
  EXPECT_TRUE(t->UsaVersao3());
  // the item and extension columns of a header name are kept apart
  EXPECT_EQ(t->Campo(QStringLiteral("CODCCUSTO"))->GetAsString(), QStringLiteral("01.001"));
  // TITMTMV.CODCCUSTO has the same name as the header's column, so its item carries the name
  // CodCCustoIt; the plain name answers with the header's 01.001.
  EXPECT_EQ(t->Campo(QStringLiteral("CodCCustoIt"))->GetAsString(), QStringLiteral("02.002"));
  EXPECT_EQ(t->Campo(QStringLiteral("EDITACCUSTOIT"))->GetAsInteger(), 2);
  EXPECT_EQ(t->Campo(QStringLiteral("APLICACAOFRM"))->GetAsString(), QStringLiteral("T"));
  EXPECT_EQ(t->Campo(QStringLiteral("AplicacaoFrmIt"))->GetAsString(), QStringLiteral("I"));
  EXPECT_EQ(t->Campo(QStringLiteral("AplicacaoFrmExt"))->GetAsString(), QStringLiteral("X"));
  // audit columns and the excluded ones are not parameters
  for (const char* c : {"RECCREATEDON", "RECCREATEDBY", "RECMODIFIEDON", "QTXPED", "EXIBEEVENTOMOV", "RELACIONARNOTAS"})
    EXPECT_EQ(t->ProcuraCampo(QString::fromLatin1(c)), nullptr) << c;
  // empty text: NULL as a variant, a blank as a character
  EXPECT_TRUE(t->Campo(QStringLiteral("TIPOEMITENTE"))->Nulo());
  EXPECT_TRUE(t->Campo(QStringLiteral("TIPOEMITENTE"))->GetAsVariant().isNull());
  // GetAsChar() has no null to return, so a caller comparing characters has to expect a blank for
  // an empty text.
  EXPECT_EQ(t->Campo(QStringLiteral("TIPOEMITENTE"))->GetAsChar(), u' ');
  EXPECT_TRUE(t->Campo(QStringLiteral("USAPRATELEIRAIT"))->GetAsVariant().isNull());

  // Campo() throws for an unknown name where ProcuraCampo() returns null. The message repeats the
  // name asked for.
  EXPECT_EQ(Erro([t] { t->Campo(QStringLiteral("CAMPONOVO")); }),
            QStringLiteral("Não foi encontrado o campo CAMPONOVO do Tipo de Movimento. Verifique se a versão da base "
                           "está sincronizada com o aplicativo."));

  // Two taxes were stored and each list holds one, so neither list counts the other's.
  EXPECT_EQ(t->NumTributosItem(), 1);
  EXPECT_EQ(t->NumTributosMov(), 1);
  ASSERT_NE(t->GetTributoItem(0), nullptr);
  EXPECT_EQ(t->GetTributoItem(0)->CodTrb, QStringLiteral("ICMS"));
  EXPECT_EQ(t->GetTributoItem(0)->Aliquota, Currency(18));
  EXPECT_EQ(t->GetTributoItem(0)->TipoTribFisc, QStringLiteral("IC"));
  // Positions start at 0; one past the end gives null and does not throw.
  EXPECT_EQ(t->GetTributoItem(1), nullptr);
  EXPECT_EQ(t->GetTributoMov(0)->CodTrb, QStringLiteral("PIS"));
  // 1.65 is raw 16500.
  EXPECT_EQ(t->FindTributoMov(QStringLiteral("PIS"))->Aliquota, Currency::FromRaw(16500));
  // ICMS exists for this type, but as an item tax, and the search looks only in the movement's own
  // list.
  EXPECT_EQ(t->FindTributoMov(QStringLiteral("ICMS")), nullptr);
  EXPECT_EQ(t->FindTributoItem(QStringLiteral("icms")), nullptr);  // codes compare exactly

  EXPECT_EQ(t->SeriePrincipal(), QStringLiteral("NFE"));
  // Unlike tax codes, series are matched without regard to case, and the answer is the stored
  // spelling: "a1" gives "A1". A series that is not there gives an empty text.
  EXPECT_EQ(t->BuscaSerie(QStringLiteral("a1")), QStringLiteral("A1"));
  EXPECT_EQ(t->BuscaSerie(QStringLiteral("B")), QString());
  // The prefix is the code without its last group: 2.1.01 gives 2.1.
  EXPECT_EQ(t->GetPrefixoCodigo(), QStringLiteral("2.1"));
  // The leading space is part of the text returned.
  EXPECT_EQ(t->DescricaoPagRec(), QStringLiteral(" Contas a Receber"));
}

// Tries ten operations on one item of each of four kinds: whole number, text, money and float. The
// cases run in order on the same cached items, so a setter's effect stays for the cases after it
// and for the checks at the end.
TEST_P(CacheTMVDb, ConversionsOfEachKind)
{
  InsereTipoCompleto();
  TTMV* t = CacheTMV()->GetTMV(QStringLiteral("2.1.01"));
  ASSERT_NE(t, nullptr);
  // column of each kind, and what every operation gives ("" marks an allowed one)
  struct Caso {
    const char* Coluna;
    const char* Operacao;
    const char* Erro;
  };
  using Op = std::function<void(TTMVItem*)>;
  // Looked up by the names used in the cases. A name missing here would yield an empty
  // std::function, whose call throws std::bad_function_call, so both lists have to agree.
  const QMap<QString, Op> ops{
      {QStringLiteral("GetAsInteger"), [](TTMVItem* i) { i->GetAsInteger(); }},
      {QStringLiteral("GetAsString"), [](TTMVItem* i) { i->GetAsString(); }},
      {QStringLiteral("GetAsCurrency"), [](TTMVItem* i) { i->GetAsCurrency(); }},
      {QStringLiteral("GetAsFloat"), [](TTMVItem* i) { i->GetAsFloat(); }},
      {QStringLiteral("GetAsChar"), [](TTMVItem* i) { i->GetAsChar(); }},
      {QStringLiteral("GetAsBoolean"), [](TTMVItem* i) { i->GetAsBoolean(); }},
      {QStringLiteral("SetAsInteger"), [](TTMVItem* i) { i->SetAsInteger(1); }},
      {QStringLiteral("SetAsString"), [](TTMVItem* i) { i->SetAsString(QStringLiteral("2")); }},
      {QStringLiteral("SetAsCurrency"), [](TTMVItem* i) { i->SetAsCurrency(Currency(1)); }},
      {QStringLiteral("SetAsFloat"), [](TTMVItem* i) { i->SetAsFloat(1); }},
  };
  // The rules are not symmetrical. A whole number reads as text but cannot be set from text; money
  // converts to and from text but refuses float; float accepts nothing but float. Within each
  // column the getters stand before the setters: EDICAOPRECO has to be read as an integer while it
  // still holds 'M', before SetAsString puts "2" there.
  const Caso casos[] = {
      {"NUMEROMAXIMOIT", "GetAsInteger", ""},
      {"NUMEROMAXIMOIT", "GetAsString", ""},
      {"NUMEROMAXIMOIT", "GetAsCurrency", "Currency"},
      {"NUMEROMAXIMOIT", "GetAsFloat", "Float"},
      {"NUMEROMAXIMOIT", "GetAsChar", "Char"},
      {"NUMEROMAXIMOIT", "GetAsBoolean", ""},
      {"NUMEROMAXIMOIT", "SetAsInteger", ""},
      {"NUMEROMAXIMOIT", "SetAsString", "String"},
      {"NUMEROMAXIMOIT", "SetAsCurrency", "Currency"},
      {"NUMEROMAXIMOIT", "SetAsFloat", "Float"},
      {"EDICAOPRECO", "GetAsInteger", ""},
      {"EDICAOPRECO", "GetAsString", ""},
      {"EDICAOPRECO", "GetAsCurrency", "Currency"},
      {"EDICAOPRECO", "GetAsFloat", "Float"},
      {"EDICAOPRECO", "GetAsChar", ""},
      {"EDICAOPRECO", "GetAsBoolean", "Boolean"},
      {"EDICAOPRECO", "SetAsInteger", "Inteiro"},
      {"EDICAOPRECO", "SetAsString", ""},
      {"EDICAOPRECO", "SetAsCurrency", "Currency"},
      {"EDICAOPRECO", "SetAsFloat", "Float"},
      {"DESCMAXIMOIT", "GetAsInteger", "Inteiro"},
      {"DESCMAXIMOIT", "GetAsString", ""},
      {"DESCMAXIMOIT", "GetAsCurrency", ""},
      {"DESCMAXIMOIT", "GetAsFloat", "Float"},
      {"DESCMAXIMOIT", "GetAsChar", "Char"},
      {"DESCMAXIMOIT", "GetAsBoolean", "Boolean"},
      {"DESCMAXIMOIT", "SetAsInteger", "Inteiro"},
      {"DESCMAXIMOIT", "SetAsString", ""},
      {"DESCMAXIMOIT", "SetAsCurrency", ""},
      {"DESCMAXIMOIT", "SetAsFloat", "Float"},
      {"FATOR", "GetAsInteger", "Inteiro"},
      {"FATOR", "GetAsString", "String"},
      {"FATOR", "GetAsCurrency", "Currency"},
      {"FATOR", "GetAsFloat", ""},
      {"FATOR", "GetAsChar", "Char"},
      {"FATOR", "GetAsBoolean", "Boolean"},
      {"FATOR", "SetAsInteger", "Inteiro"},
      {"FATOR", "SetAsString", "String"},
      {"FATOR", "SetAsCurrency", "Currency"},
      {"FATOR", "SetAsFloat", ""},
  };
  for (const Caso& c : casos) {
    TTMVItem* item = t->Campo(QString::fromLatin1(c.Coluna));
    // An empty Erro makes the expected text empty too, which is what the Erro() helper gives when
    // nothing is thrown. "Float" makes the access message ending in "Float".
    const QString esperado = *c.Erro ? QStringLiteral("Erro de acesso. Não será possível conversão para o tipo: ") +
                                           QString::fromLatin1(c.Erro)
                                     : QString();
    // "M" is no number: the text's own conversion error, not the access error
    if (QLatin1String(c.Coluna) == QLatin1String("EDICAOPRECO") && QLatin1String(c.Operacao) == "GetAsInteger") {
      // The kind allows this operation, so the row is marked as allowed, yet the value 'M' cannot
      // be converted. It is checked here and skipped below, where an empty message would be
      // expected.
      EXPECT_THROW(item->GetAsInteger(), EConvertError);
      continue;
    }
    EXPECT_EQ(Erro([&] { ops.value(QString::fromLatin1(c.Operacao))(item); }), esperado)
        << c.Coluna << " " << c.Operacao;
  }
  // the setters changed the cached values only
  EXPECT_EQ(t->Campo(QStringLiteral("NUMEROMAXIMOIT"))->GetAsString(), QStringLiteral("1"));
  // SetAsString stored "2", so the integer read that failed for 'M' now succeeds: for text it is
  // the content that decides.
  EXPECT_EQ(t->Campo(QStringLiteral("EDICAOPRECO"))->GetAsInteger(), 2);
  // SetAsString put 2 here first and SetAsCurrency(1) came after it, so 1 is what remains.
  EXPECT_EQ(t->Campo(QStringLiteral("DESCMAXIMOIT"))->GetAsCurrency(), Currency(1));
  EXPECT_DOUBLE_EQ(t->Campo(QStringLiteral("FATOR"))->GetAsFloat(), 1.0);
  // The row still holds the 3 it was given; setting an item writes nothing to the database.
  EXPECT_EQ(Valor("SELECT NUMEROMAXIMOIT FROM TITMTMV").toInt(), 3);
  // Money text uses a decimal comma in both directions. A text that is no number throws
  // EConvertError.
  t->Campo(QStringLiteral("DESCMAXIMOIT"))->SetAsString(QStringLiteral("2,5"));
  EXPECT_EQ(t->Campo(QStringLiteral("DESCMAXIMOIT"))->GetAsString(), QStringLiteral("2,5"));
  EXPECT_THROW(t->Campo(QStringLiteral("DESCMAXIMOIT"))->SetAsString(QStringLiteral("x")), EConvertError);
}

// The type's item of a column checked against the column's field, as the type read it.
void ConfereItem(const TTMV* T, const QString& Nome, const TField* F)
{
  // Names the column in any failure reported below. The ASSERT macros return from this function
  // only, so the caller's loop goes on to the next column.
  SCOPED_TRACE(Nome.toStdString());
  const TTMVItem* item = T->ProcuraCampo(Nome);
  ASSERT_NE(item, nullptr);
  // The field's data type decides the item class expected: the four text types give
  // TTMVItemString, the two integer types TTMVItemInteiro, ftFloat TTMVItemFloat and ftBCD
  // TTMVItemCurrency.
  switch (F->DataType) {
  case ftString:
  case ftFixedChar:
  case ftWideString:
  case ftMemo:
    ASSERT_NE(dynamic_cast<const TTMVItemString*>(item), nullptr);
    EXPECT_EQ(item->Tamanho(), F->Size);
    EXPECT_EQ(item->GetAsString(), F->AsString());
    // An empty text counts as null even when the column holds '' and not NULL. A memo follows the
    // field, so an empty memo that is not NULL is not null here.
    EXPECT_EQ(item->Nulo(), F->DataType == ftMemo ? F->IsNull() : F->AsString().isEmpty());
    // Leaves before the shared checks at the end, which would fail for '': the item says null and
    // the field does not.
    return;
  case ftSmallint:
  case ftInteger:
    ASSERT_NE(dynamic_cast<const TTMVItemInteiro*>(item), nullptr);
    // A null number reads as zero, so Nulo() is what tells a stored 0 from no value.
    EXPECT_EQ(item->GetAsInteger(), F->IsNull() ? 0 : F->AsInteger());
    break;
  case ftFloat:
    ASSERT_NE(dynamic_cast<const TTMVItemFloat*>(item), nullptr);
    EXPECT_EQ(item->GetAsFloat(), F->IsNull() ? 0.0 : F->AsFloat());
    break;
  case ftBCD:
    ASSERT_NE(dynamic_cast<const TTMVItemCurrency*>(item), nullptr);
    EXPECT_EQ(item->GetAsCurrency(), F->IsNull() ? Currency() : F->AsCurrency());
    break;
  default: FAIL() << "column kind " << int(F->DataType);
  }
  EXPECT_EQ(item->Nulo(), F->IsNull());
  EXPECT_TRUE(qxdb::SameValue(item->GetAsVariant(), F->Value()));
}

// Every column of the three tables with a value of its kind (a text of the column's whole
// size with accents, a negative number, money of four places, a fraction), the same value
// for a name in each table; a type with empty texts and zeros; a type of its key alone. Each
// item reads as its column's field.
TEST_P(CacheTMVDb, EachColumnReadsAsItsField)
{
  const char* const codigos[] = {"2.1.01", "2.1.02", "2.1.03"};
  for (const char* codigo : codigos)
    InsereTipo(1, QLatin1String(codigo));
  const char* const tabelas[] = {"TITMTMV", "TTMVEXT", "TTMV"};
  const QSet<QString> chave{QStringLiteral("CODCOLIGADA"), QStringLiteral("CODTMV")};
  for (const char* tabela : tabelas) {
    // The condition matches no row: the query is opened only for the names, types and sizes of the
    // columns.
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(tabela)), {});
    // The first pass fills 2.1.01 with real values, the second 2.1.02 with empty texts and zeros.
    // 2.1.03 gets no update and keeps what its insertion gave it.
    for (const bool vazio : {false, true}) {
      QStringList atribuicoes;
      QVariantList valores;
      for (int i = 0; i < q->FieldCount(); ++i) {
        const TField* f = q->Fields(i);
        // The key columns stay as inserted; changing them would detach the row from its type.
        if (chave.contains(f->FieldName))
          continue;
        // The hash has a fixed seed and depends on the name alone, so a column name found in two
        // tables gets the same number in both. The result runs from 1 to 89, never 0, which is
        // kept for the empty pass.
        const int n = vazio ? 0 : int(qHash(f->FieldName, 7) % 89) + 1;
        QVariant v;
        const bool texto = f->DataType == ftString || f->DataType == ftFixedChar || f->DataType == ftWideString ||
                           f->DataType == ftMemo;
        // Written as a literal, so it adds no entry to valores and the parameter numbers keep
        // matching the list.
        if (vazio && texto) {
          atribuicoes << f->FieldName + QStringLiteral(" = ''");
          continue;
        }
        switch (f->DataType) {
        case ftString:
        case ftFixedChar:
        // Pads or cuts to exactly the column's size: for NOME, of size 100, the six characters
        // "ÇãNOME" are followed by 94 of "é". Accented letters take more than one byte in UTF-8,
        // so a size counted in bytes would show.
        case ftWideString: v = (QStringLiteral("Çã") + f->FieldName).leftJustified(f->Size, u'é', true); break;
        case ftMemo: v = QStringLiteral("Observação ").repeated(40); break;
        case ftSmallint:
        case ftInteger: v = -n; break;
        // A quarter is exact in binary, so the comparison of floats can be for plain equality.
        case ftFloat: v = vazio ? 0.0 : n + 0.25; break;
        // With n = 5 the raw value is -51234, that is -5.1234, using all four decimal places.
        case ftBCD: v = QVariant::fromValue(Currency::FromRaw(vazio ? 0 : -(n * 10000 + 1234))); break;
        // Inside the switch this continues the loop over the columns, so a column of another type
        // is left out of the UPDATE.
        default: continue;
        }
        // Appended before the placeholder is built, so size() is already this value's number: the
        // first one becomes :1.
        valores << v;
        atribuicoes << QStringLiteral("%1 = :%2").arg(f->FieldName).arg(valores.size());
      }
      // The type's code goes last, and its number is the final size of the list, used for CODTMV
      // in the WHERE clause.
      valores << QLatin1String(vazio ? "2.1.02" : "2.1.01");
      Exec(QStringLiteral("UPDATE %1 SET %2 WHERE CODTMV = :%3")
               .arg(QLatin1String(tabela), atribuicoes.join(u','))
               .arg(valores.size()),
           valores);
    }
  }
  // the columns of a header name that the items and the extension keep under names of their own
  const QMap<QString, QString> proprios{{QStringLiteral("TITMTMV.CODCCUSTO"), QStringLiteral("CodCCustoIt")},
                                        {QStringLiteral("TITMTMV.EDITACCUSTO"), QStringLiteral("EditaCCustoIt")},
                                        {QStringLiteral("TITMTMV.APLICACAOFRM"), QStringLiteral("AplicacaoFrmIt")},
                                        {QStringLiteral("TTMVEXT.APLICACAOFRM"), QStringLiteral("AplicacaoFrmExt")}};
  // These columns have no item, so they are neither compared nor counted.
  const QSet<QString> fora{QStringLiteral("RECCREATEDON"),   QStringLiteral("RECCREATEDBY"),
                           QStringLiteral("RECMODIFIEDON"),  QStringLiteral("QTXPED"),
                           QStringLiteral("EXIBEEVENTOMOV"), QStringLiteral("RELACIONARNOTAS")};
  for (const char* codigo : codigos) {
    SCOPED_TRACE(codigo);
    TTMV* t = CacheTMV()->GetTMV(QLatin1String(codigo));
    ASSERT_NE(t, nullptr);
    int colunas = 0;
    for (const char* tabela : tabelas) {
      // The same row read through a dataset gives the expected values, in place of constants
      // written in the test.
      std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(
          Db, QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = 1 AND CODTMV = :1").arg(QLatin1String(tabela)),
          {QLatin1String(codigo)});
      for (int i = 0; i < q->FieldCount(); ++i) {
        const TField* f = q->Fields(i);
        if (fora.contains(f->FieldName))
          continue;
        // Counts the key columns as well; they are skipped when writing but have items like the
        // rest.
        ++colunas;
        // A column under a name of its own is looked up by it, so TITMTMV.CODCCUSTO is sought as
        // CodCCustoIt; the others go by their field name. Where tables share a plain name only one
        // item answers, which works because the values written are equal.
        ConfereItem(t, proprios.value(QLatin1String(tabela) + u'.' + f->FieldName, f->FieldName), f);
      }
    }
    // one item per column, and the header's own names of five of them
    EXPECT_EQ(t->Itens().size(), size_t(colunas + 5));
  }
}

// A type is read without a dataset; a table whose row holds a value its field would convert,
// or a column the type cannot hold, is read through the fields as before.
TEST_P(CacheTMVDb, ReadWithoutADatasetUnlessAFieldConverts)
{
  InsereTipo(1, QStringLiteral("2.1.01"), {{QStringLiteral("NOME"), QStringLiteral("Venda")}});
  Exec("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, TIPOTRIBFISC) VALUES (1, 'ICMS', 'IC')");
  Exec(
      "INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, CODTRB, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, ALIQUOTATRIBUTO, "
      "CODRETENCAO) VALUES (1, '2.1.01', 'ICMS', 'I', 1, 18, 'R1')");
  Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.1.01', 'NFE', 1)");
  // Builds and loads a type outside the cache, so each call reads the tables afresh. release()
  // hands the object over to the pointer of the derived type, leaving one owner.
  const auto carrega = [] {
    std::unique_ptr<TCacheItem> item =
        TCacheItem::Cria(CacheItemClass<TTMV>(), 1, PlenorbContext->GetText(), QStringLiteral("2.1.01"));
    item->Carrega();
    return std::unique_ptr<TTMV>(static_cast<TTMV*>(item.release()));
  };
  {
    const std::unique_ptr<TTMV> t = carrega();
    // A null Consulta() shows that the whole type, taxes and series included, was read without a
    // dataset.
    EXPECT_EQ(t->Consulta(), nullptr);
    EXPECT_EQ(t->Campo(QStringLiteral("NOME"))->GetAsString(), QStringLiteral("Venda"));
    EXPECT_EQ(t->FindTributoItem(QStringLiteral("ICMS"))->CodRetencao, QStringLiteral("R1"));
    EXPECT_EQ(t->SeriePrincipal(), QStringLiteral("NFE"));
  }
  if (!IsPostgreSQL()) {
    // SQLite keeps what a column is given: texts past the column's size, a fraction in a whole
    // number's column; each reads as its field reads it
    const QString longo = QStringLiteral("Venda de chapas polidas ").repeated(6);
    // 24 characters six times make 144, past the column's 100, so the field cuts the text and the
    // type has to give the same first 100.
    Exec("UPDATE TTMV SET NOME = :1", {longo});
    Exec("UPDATE TITMTMV SET NUMEROMAXIMOIT = 7.75");
    Exec("UPDATE TTRBTMV SET CODRETENCAO = 'R1234567890123456789'");
    Exec("UPDATE TTMVSERIE SET SERIE = 'NFE-SERIE'");
    // Reads one value through its field, as the reference for what the type should give.
    const auto campo = [this](const char* Sql) {
      std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(Db, QString::fromLatin1(Sql), {});
      return q->Fields(0)->AsString();
    };
    const std::unique_ptr<TTMV> t = carrega();
    EXPECT_NE(t->Consulta(), nullptr);
    EXPECT_EQ(t->Campo(QStringLiteral("NOME"))->GetAsString(), longo.left(100));
    EXPECT_EQ(t->Campo(QStringLiteral("NUMEROMAXIMOIT"))->GetAsString(), campo("SELECT NUMEROMAXIMOIT FROM TITMTMV"));
    EXPECT_EQ(t->FindTributoItem(QStringLiteral("ICMS"))->CodRetencao, campo("SELECT CODRETENCAO FROM TTRBTMV"));
    // The field keeps four characters of the nine stored, and the search for a series below works
    // on the text after the cut.
    EXPECT_EQ(t->SeriePrincipal(), QStringLiteral("NFE-"));
    EXPECT_EQ(t->BuscaSerie(QStringLiteral("nfe-")), QStringLiteral("NFE-"));
  }
  // a column of a kind the type does not hold: the fields' refusal, as before
  Db->Execute(QStringLiteral("ALTER TABLE TTMV ADD DATAEXTRA DATE"), {});
  // Built here and not through carrega, which would destroy the item when the load throws;
  // Consulta() has to be looked at after the failure.
  std::unique_ptr<TCacheItem> item =
      TCacheItem::Cria(CacheItemClass<TTMV>(), 1, PlenorbContext->GetText(), QStringLiteral("2.1.01"));
  EXPECT_EQ(Erro([&item] { item->Carrega(); }), QStringLiteral("Erro de mapeamento para Tipo de Movimento DATAEXTRA"));
  EXPECT_NE(item->Consulta(), nullptr);
}

// Checks three answers that a type derives from several of its columns together, with one row for
// each combination.
TEST_P(CacheTMVDb, PartyKindsAndStockEffect)
{
  struct Caso {
    const char* Codigo;
    const char* Destino;
    const char* Emitente;
    const char* EfeitoB2;
    const char* EfeitoA10;
    int Prateleira;
    QChar TipoCfo;
    bool ExigeCfo;
    bool AfetaSaldo;
  };
  // In these rows destination C gives C whatever the issuer, N with issuer F gives F, and the rest
  // give E. The CFO is required in the two rows whose issuer is F. Stock is affected by an A or D
  // effect, or by the shelf flag alone as in 3.2.01; the X effect of 2.2.01 does not count.
  const Caso casos[] = {
      {"2.1.01", "C", "F", "", "", 0, u'C', true, false},  {"1.1.01", "N", "F", "", "D", 0, u'F', true, true},
      {"1.1.02", "N", "N", "A", "", 0, u'E', false, true}, {"3.2.01", "C", "", "", "", 1, u'C', false, true},
      {"2.2.01", "X", "", "X", "", 0, u'E', false, false},
  };
  for (const Caso& c : casos)
    InsereTipo(1, QString::fromLatin1(c.Codigo),
               {{QStringLiteral("TIPODESTIN"), QString::fromLatin1(c.Destino)},
                {QStringLiteral("TIPOEMITENTE"), QString::fromLatin1(c.Emitente)},
                {QStringLiteral("EFEITOSALDOB2"), QString::fromLatin1(c.EfeitoB2)},
                {QStringLiteral("EFEITOSALDOA10"), QString::fromLatin1(c.EfeitoA10)},
                {QStringLiteral("USAPRATELEIRAIT"), c.Prateleira}});
  for (const Caso& c : casos) {
    TTMV* t = CacheTMV()->GetTMV(QString::fromLatin1(c.Codigo));
    ASSERT_NE(t, nullptr) << c.Codigo;
    EXPECT_EQ(t->GetTipoCfo(), c.TipoCfo) << c.Codigo;
    EXPECT_EQ(t->ExigeCfo(), c.ExigeCfo) << c.Codigo;
    EXPECT_EQ(t->AfetaSaldo(), c.AfetaSaldo) << c.Codigo;
  }
}

// Separates a type that is not there, which gives null, from one that cannot be loaded, which
// throws. Neither leaves an entry in the cache.
TEST_P(CacheTMVDb, MissingRowsAndFailedLoads)
{
  // The last argument leaves out the TTMVEXT row, which is inserted further down.
  InsereTipo(1, QStringLiteral("1.2.01"), {}, false);
  TCacheTMV* cache = CacheTMV();
  // without its extension row the type is no type, at every request
  EXPECT_EQ(cache->GetTMV(QStringLiteral("1.2.01")), nullptr);
  EXPECT_EQ(cache->GetTMV(QStringLiteral("1.2.01")), nullptr);
  EXPECT_EQ(cache->GetTMV(QStringLiteral("9.9.99")), nullptr);
  EXPECT_EQ(cache->GetTMV(QString()), nullptr);
  // None of the requests above stored anything, not even a note that the code is missing.
  EXPECT_TRUE(cache->Vazia());
  Exec("INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV) VALUES (1, '1.2.01')");
  // Found without a Limpa(), because the earlier misses were not remembered.
  TTMV* t = cache->GetTMV(QStringLiteral("1.2.01"));
  ASSERT_NE(t, nullptr);
  // A type with no taxes or series is still valid: the counts are 0 and the lookups give null or
  // an empty text.
  EXPECT_EQ(t->NumTributosItem(), 0);
  EXPECT_EQ(t->GetTributoItem(0), nullptr);
  EXPECT_TRUE(t->SeriePrincipal().isEmpty());
  EXPECT_EQ(t->DescricaoPagRec(), QStringLiteral(" Contas a Pagar"));

  // a column the type cannot hold is reported, not taken for a missing type
  Db->Execute(QStringLiteral("ALTER TABLE TTMV ADD DATAEXTRA DATE"), {});
  // Needed for the new column to matter: the type loaded above would otherwise be served from
  // memory and the tables not read.
  cache->Limpa();
  EXPECT_EQ(Erro([cache] { cache->GetTMV(QStringLiteral("1.2.01")); }),
            QStringLiteral("Erro de mapeamento para Tipo de Movimento DATAEXTRA"));
  EXPECT_TRUE(cache->Vazia());
}

// A change made in the tables stays unseen until the cache is emptied, and a change of company
// leads to that company's types.
TEST_P(CacheTMVDb, SavedTypeIsReadAfterTheEmptying)
{
  // The same code in two companies with different names, so the name read tells which company's
  // row was used.
  InsereTipo(1, QStringLiteral("2.1.01"), {{QStringLiteral("NOME"), QStringLiteral("Venda")}});
  InsereTipo(2, QStringLiteral("2.1.01"), {{QStringLiteral("NOME"), QStringLiteral("Venda Sul")}});
  TTMV* um = CacheTMV()->GetTMV(QStringLiteral("2.1.01"));
  ASSERT_NE(um, nullptr);
  Exec("UPDATE TTMV SET NOME = 'Venda a prazo' WHERE CODCOLIGADA = 1");
  // Still the old name: the UPDATE went straight to the table and the cache is not told of it.
  EXPECT_EQ(CacheTMV()->GetTMV(QStringLiteral("2.1.01"))->Campo(QStringLiteral("NOME"))->GetAsString(),
            QStringLiteral("Venda"));
  CacheTMV()->Limpa();
  EXPECT_EQ(CacheTMV()->GetTMV(QStringLiteral("2.1.01"))->Campo(QStringLiteral("NOME"))->GetAsString(),
            QStringLiteral("Venda a prazo"));

  // the program's cache follows the session's company, and goes with the others
  App.SetCodColigada(2);
  // CacheTMV() is called again after the change of company, and the same code now gives the other
  // row with no Limpa() in between.
  TTMV* dois = CacheTMV()->GetTMV(QStringLiteral("2.1.01"));
  ASSERT_NE(dois, nullptr);
  EXPECT_EQ(dois->CodColigada(), 2);
  EXPECT_EQ(dois->Campo(QStringLiteral("NOME"))->GetAsString(), QStringLiteral("Venda Sul"));
  EXPECT_TRUE(ListaCaches().contains(CacheTMV()));
  // Being in ListaCaches() is what the check before this establishes; here the general emptying is
  // seen to reach this cache too.
  LimpaCachesModulo();
  EXPECT_TRUE(CacheTMV()->Vazia());
}

// A TNomeCampoTMV carries a slot number besides its name. Asking by it has to give the very item
// that the plain text gives, for every type and reading tried here.
TEST_P(CacheTMVDb, NamesWithASlotAnswerAsByName)
{
  InsereTipo(1, QStringLiteral("2.1.01"), {{QStringLiteral("NOME"), QStringLiteral("Venda")}});
  InsereTipo(1, QStringLiteral("2.1.02"), {{QStringLiteral("NOME"), QStringLiteral("Devolução")}});
  // Being static, these are built once and keep their slots when the test runs again for another
  // database.
  static const TNomeCampoTMV nome(QStringLiteral("Nome"));
  static const TNomeCampoTMV falta(QStringLiteral("NAOEXISTE"));
  static const TNomeCampoTMV outro(QStringLiteral("NOME"));
  // Slots go by object and not by name: two spellings of one column get different slots, yet both
  // have to lead to the same item.
  EXPECT_NE(nome.Slot(), outro.Slot());
  TTMV* venda = CacheTMV()->GetTMV(QStringLiteral("2.1.01"));
  TTMV* devolucao = CacheTMV()->GetTMV(QStringLiteral("2.1.02"));
  ASSERT_NE(venda, nullptr);
  ASSERT_NE(devolucao, nullptr);
  // asked twice, each type answers with its own item, the one its name finds
  for (int vez = 0; vez < 2; ++vez) {
    // Compares addresses, not values: an equal copy would not do. The second round covers an
    // answer kept from the first.
    EXPECT_EQ(venda->Campo(nome), venda->Campo(QStringLiteral("NOME")));
    EXPECT_EQ(venda->Campo(outro), venda->Campo(QStringLiteral("NOME")));
    // The slot already used for the other type must not bring that type's item here.
    EXPECT_EQ(devolucao->Campo(nome)->GetAsString(), QStringLiteral("Devolução"));
    // A name that is not found has to stay so when asked a second time by its slot.
    EXPECT_EQ(venda->ProcuraCampo(falta), nullptr);
  }
  EXPECT_EQ(Erro([venda] { venda->Campo(falta); }), Erro([venda] { venda->Campo(QStringLiteral("NAOEXISTE")); }));
  EXPECT_TRUE(Erro([venda] { venda->Campo(falta); }).contains(QStringLiteral("NAOEXISTE")));
  // a type read again answers from its new items
  Exec("UPDATE TTMV SET NOME = 'Venda a prazo' WHERE CODTMV = '2.1.01'");
  CacheTMV()->Limpa();
  TTMV* nova = CacheTMV()->GetTMV(QStringLiteral("2.1.01"));
  ASSERT_NE(nova, nullptr);
  EXPECT_EQ(nova->Campo(nome)->GetAsString(), QStringLiteral("Venda a prazo"));
  EXPECT_EQ(nova->Campo(nome), nova->Campo(QStringLiteral("NOME")));
  // Loads the items again in the same object, without a Limpa(), so a slot must not go on pointing
  // at an item of the earlier loading.
  nova->CarregaCampos();
  EXPECT_EQ(nova->Campo(nome), nova->Campo(QStringLiteral("NOME")));
  EXPECT_EQ(nova->Campo(nome)->GetAsString(), QStringLiteral("Venda a prazo"));
}

// The items stand in the order of their names without regard to letter case; of two items
// of one name the first loaded (the items' table before the header's) answers, in any case.
TEST_P(CacheTMVDb, ItemsInNameOrderAndTheFirstOfANameAnswers)
{
  InsereTipo(1, QStringLiteral("2.1.01"), {{QStringLiteral("NOME"), QStringLiteral("Venda")}});
  // ZPERMITEANEXO exists in both tables; 1 for the items and 0 for the header tell which of the
  // two answered.
  Exec("UPDATE TITMTMV SET ZPERMITEANEXO = 1, CODCCUSTO = '01.002'");
  Exec("UPDATE TTMV SET ZPERMITEANEXO = 0");
  // read by position, and (SQLite keeping an over-long text) through the fields
  for (const bool campos : {false, true}) {
    SCOPED_TRACE(campos);
    if (campos) {
      // PostgreSQL refuses a text longer than its column, so the second reading path cannot be
      // brought about there this way.
      if (IsPostgreSQL())
        continue;
      Exec("UPDATE TTMV SET NOME = :1", {QStringLiteral("Venda de chapas polidas ").repeated(6)});
    }
    std::unique_ptr<TCacheItem> item =
        TCacheItem::Cria(CacheItemClass<TTMV>(), 1, PlenorbContext->GetText(), QStringLiteral("2.1.01"));
    item->Carrega();
    const TTMV* t = static_cast<TTMV*>(item.get());
    // Makes sure that this round took the path it is meant to test; otherwise both rounds could
    // check the same one.
    EXPECT_EQ(t->Consulta() != nullptr, campos);
    const auto& itens = t->Itens();
    ASSERT_FALSE(itens.empty());
    // For each name in capitals, the first item met in list order: the one any spelling of that
    // name should find.
    QHash<QString, const TTMVItem*> primeiro;
    QString antes;
    for (const auto& i : itens) {
      const QString nome = i->Nome().toUpper();
      // Equal neighbours are allowed, as two items may share a name. The empty starting text sorts
      // before any name.
      EXPECT_LE(antes, nome) << qPrintable(i->Nome());
      antes = nome;
      if (!primeiro.contains(nome))
        primeiro.insert(nome, i.get());
    }
    // Fewer names than items means that at least one name is repeated; without that, the rule that
    // the first answers would go untested.
    EXPECT_LT(primeiro.size(), qsizetype(itens.size()));
    for (const auto& i : itens)
      for (const QString& nome : {i->Nome(), i->Nome().toLower(), i->Nome().toUpper()})
        EXPECT_EQ(t->ProcuraCampo(nome), primeiro.value(i->Nome().toUpper())) << qPrintable(nome);
    // the name the items and the header both hold, and the names of their own
    EXPECT_EQ(t->Campo(QStringLiteral("zPermiteAnexo"))->GetAsInteger(), 1);
    // The header's own value is not lost behind the items' one: it is reached by this second name.
    EXPECT_EQ(t->Campo(QStringLiteral("ZPERMITEANEXOMOV"))->GetAsInteger(), 0);
    EXPECT_EQ(t->Campo(QStringLiteral("codccustoit"))->GetAsString(), QStringLiteral("01.002"));
    // One letter short of a real name: a matching beginning is not enough.
    EXPECT_EQ(t->ProcuraCampo(QStringLiteral("ZPERMITEANEXOMO")), nullptr);
    // small letters after the first eight, in the last unit, beyond sixteen
    const TTMVItem* mov = t->ProcuraCampo(QStringLiteral("ZPERMITEANEXOMOV"));
    ASSERT_NE(mov, nullptr);
    // The full name has sixteen letters. Changes of case in its second half still match; an extra
    // letter, or Ó in place of O, does not, since accents are not ignored.
    const std::pair<QString, bool> nomes[] = {{QStringLiteral("ZPERMITEanexomov"), true},
                                              {QStringLiteral("ZPERMITEANEXOMOv"), true},
                                              {QStringLiteral("ZPERMITEANEXOMOVx"), false},
                                              {QStringLiteral("ZPERMITEANEXOMÓV"), false}};
    for (const auto& [nome, acha] : nomes)
      EXPECT_EQ(t->ProcuraCampo(nome), acha ? mov : nullptr) << qPrintable(nome);
    // a text of its own asked again after the type is read again: the item read now
    const QString centro = QString::fromLatin1("CODCCUSTOIT");
    // The same string object is used before and after the second loading, so an answer remembered
    // for that text would show as the old 01.002.
    EXPECT_EQ(t->ProcuraCampo(centro)->GetAsString(), QStringLiteral("01.002"));
    Exec("UPDATE TITMTMV SET CODCCUSTO = '01.003'");
    // Loads again in the same object: t stays valid, but items fetched earlier, such as mov, are
    // not used after this.
    item->Carrega();
    EXPECT_EQ(t->ProcuraCampo(centro)->GetAsString(), QStringLiteral("01.003"));
    // Puts the value back, because the next round expects 01.002 again.
    Exec("UPDATE TITMTMV SET CODCCUSTO = '01.002'");
  }
}

// Types read through the same columns share how their items are ordered and found; a table
// given a column is read in the order and with the names of its new columns.
TEST_P(CacheTMVDb, ItemsFollowTheColumnsOfEachReading)
{
  InsereTipo(1, QStringLiteral("2.1.01"), {{QStringLiteral("NOME"), QStringLiteral("Venda")}});
  InsereTipo(1, QStringLiteral("2.1.02"), {{QStringLiteral("NOME"), QStringLiteral("Troca")}});
  // Copies the names out, so the list can still be compared after Limpa().
  const auto nomes = [](const TTMV* T) {
    QStringList out;
    for (const auto& i : T->Itens())
      out << i->Nome();
    return out;
  };
  TTMV* venda = CacheTMV()->GetTMV(QStringLiteral("2.1.01"));
  TTMV* troca = CacheTMV()->GetTMV(QStringLiteral("2.1.02"));
  ASSERT_NE(venda, nullptr);
  ASSERT_NE(troca, nullptr);
  // Both types were read through the same columns, so their names come in the same order, while
  // the values that follow stay their own.
  EXPECT_EQ(nomes(venda), nomes(troca));
  EXPECT_EQ(troca->Campo(QStringLiteral("nome"))->GetAsString(), QStringLiteral("Troca"));
  EXPECT_EQ(venda->Campo(QStringLiteral("NOME"))->GetAsString(), QStringLiteral("Venda"));
  // Asked before the column exists, so that a remembered "not found" would be noticed once it is
  // added.
  EXPECT_EQ(venda->ProcuraCampo(QStringLiteral("AAPRIMEIRA")), nullptr);
  const QStringList antes = nomes(venda);

  // One new column sorts before the others and one falls right after NOME, so positions shift both
  // at the start and in the middle.
  Db->Execute(QStringLiteral("ALTER TABLE TITMTMV ADD AAPRIMEIRA INTEGER"), {});
  Db->Execute(QStringLiteral("ALTER TABLE TTMV ADD NOMEEXTRA VARCHAR(10)"), {});
  // Only the second type gets a value; the first keeps NULL there, which is checked at the end.
  Exec("UPDATE TITMTMV SET AAPRIMEIRA = 5 WHERE CODTMV = '2.1.02'");
  Exec("UPDATE TTMV SET NOMEEXTRA = 'x'");
  CacheTMV()->Limpa();
  for (const char* codigo : {"2.1.01", "2.1.02"}) {
    TTMV* t = CacheTMV()->GetTMV(QString::fromLatin1(codigo));
    ASSERT_NE(t, nullptr) << codigo;
    const QStringList agora = nomes(t);
    // One item more for each of the two columns added.
    EXPECT_EQ(agora.size(), antes.size() + 2) << codigo;
    EXPECT_EQ(agora.first().toUpper(), QStringLiteral("AAPRIMEIRA")) << codigo;
    QString anterior;
    for (const QString& n : agora) {
      EXPECT_LE(anterior, n.toUpper()) << qPrintable(n);
      anterior = n.toUpper();
      // Each name listed has to be found as well, so the order and the lookup are seen to follow
      // the same new columns.
      EXPECT_NE(t->ProcuraCampo(n), nullptr) << qPrintable(n);
    }
    EXPECT_EQ(t->Campo(QStringLiteral("NOMEEXTRA"))->GetAsString(), QStringLiteral("x")) << codigo;
  }
  TTMV* nova = CacheTMV()->GetTMV(QStringLiteral("2.1.02"));
  // The value belongs to the type whose row holds it, though both types share the layout.
  EXPECT_EQ(nova->Campo(QStringLiteral("aaprimeira"))->GetAsInteger(), 5);
  EXPECT_TRUE(CacheTMV()->GetTMV(QStringLiteral("2.1.01"))->Campo(QStringLiteral("AAPRIMEIRA"))->Nulo());
  EXPECT_EQ(nova->Campo(QStringLiteral("NOME"))->GetAsString(), QStringLiteral("Troca"));
}

// Makes the tests above run for each database the macro lists; those with steps for SQLite alone
// ask IsPostgreSQL() and skip them.
QX_INSTANTIATE_DB_TEST(CacheTMVDb);

}  // namespace
