/*
 * Loads a company's general parameters from zPAR and TCNTPAR into a cache item and serves them
 * through a cached list. The load copies the integration switches, prepares the standard values,
 * inserts a zPAR row from them when the company has none, then reads both tables. Readers see a
 * row through TLinhaParametros, so the same code serves a row just written, one fetched by
 * position or the item's open dataset. A row that cannot answer as a field would marks itself
 * failed, and the reader runs again on another source. Closing dates bypass the loaded values and
 * are queried at each call.
 */
#include "MDParametros.h"
#include "MDLinhaDireta.h"
#include "QXSApplication.h"
#include "MduString.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/DbValues.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <cstdio>

// Optional: with no function set, the switches take the defaults of TIntegracoesColigada.
std::function<TIntegracoesColigada(int CodColigada)> IntegracoesColigada;
// Optional; called during the load with the company being loaded, which need not be the session's.
std::function<void(int CodColigada)> CarregaParametrosPecuno;

// A row of the parameters as their readings see it.
class TLinhaParametros {
public:
  virtual ~TLinhaParametros() = default;
  // What the column's field gives by Value().
  virtual QVariant Valor(const char* Coluna) const = 0;
  // The field's AsDateTime and AsCurrency; a null date and zero for a null.
  virtual QDateTime Data(const char* Coluna) const = 0;
  virtual Currency Moeda(const char* Coluna) const = 0;
  // A column read later, after other statements, from the row as it was read.
  virtual void Exige(const char* Coluna) const = 0;
};

namespace {

const QString kNaturezaPadrao = QStringLiteral("Natureza de Operação");
const QString kSelectNomeNatureza = QStringLiteral(
    " SELECT NOMETABELANAT FROM          DPARAMETROS (nolock)               WHERE  CODCOLIGADA = :CODCOLIGADA ");

// Column readers: NULL reads 0, empty or a null date.
bool LeFlag(const TLinhaParametros& Linha, const char* Column)
{
  // Blanks around the number and leading zeros are accepted, so " 01 " is on, while NULL, "S" and
  // "2" are off.
  const QVariant v = Linha.Valor(Column);
  bool ok = false;
  return !v.isNull() && v.toString().trimmed().toInt(&ok) == 1 && ok;
}

bool LeFlagTexto(const TLinhaParametros& Linha, const char* Column)
{
  // Compares the text as it stands, so " 1" is off here though LeFlag takes it as on.
  return Linha.Valor(Column).toString() == QLatin1String("1");
}

int LeInteiro(const TLinhaParametros& Linha, const char* Column)
{
  const QVariant v = Linha.Valor(Column);
  return v.isNull() ? 0 : v.toInt();
}

QString LeTexto(const TLinhaParametros& Linha, const char* Column)
{
  const QVariant v = Linha.Valor(Column);
  return v.isNull() ? QString() : v.toString();
}

QString LeTextoOuPadrao(const TLinhaParametros& Linha, const char* Column, const QString& Padrao)
{
  const QString t = LeTexto(Linha, Column);
  return t.isEmpty() ? Padrao : t;
}

QString LeCaracter(const TLinhaParametros& Linha, const char* Column)
{
  return QString(StrToChar(LeTexto(Linha, Column)));
}

QDateTime LeData(const TLinhaParametros& Linha, const char* Column) { return Linha.Data(Column); }

Currency LeMoeda(const TLinhaParametros& Linha, const char* Column) { return Linha.Moeda(Column); }

// A text of an integer, 0 when it is not one.
int TextoParaInteiro(const QString& Text)
{
  bool ok = false;
  const int v = Text.trimmed().toInt(&ok);
  return ok ? v : 0;
}

bool Entre1e10(int N) { return N >= 1 && N <= 10; }

// The zPAR column of each integration switch.
#define QX_COLUNA_INTEGRACAO(Name) QString(QLatin1String(#Name)).toUpper(),
// Built from the same macro list, and so in the same order, as the switches gathered in
// InsereParametrosPadrao, which pairs the two by index.
const QStringList kColunasIntegracao = {QX_INTEGRACOES(QX_COLUNA_INTEGRACAO)};
#undef QX_COLUNA_INTEGRACAO

// The row of the item's dataset, read through its fields.
class TLinhaCampos final : public TLinhaParametros {
public:
  // Holds a reference to the item, not a copy of the row, so it must not outlive the item or be
  // read after the item's query has changed.
  explicit TLinhaCampos(const TCacheItem& Item) : FItem(Item) {}
  QVariant Valor(const char* Coluna) const override { return Campo(Coluna)->Value(); }
  QDateTime Data(const char* Coluna) const override
  {
    TField* f = Campo(Coluna);
    return f->IsNull() ? QDateTime() : f->AsDateTime();
  }
  Currency Moeda(const char* Coluna) const override
  {
    TField* f = Campo(Coluna);
    return f->IsNull() ? Currency() : f->AsCurrency();
  }
  void Exige(const char*) const override {}

private:
  TField* Campo(const char* Coluna) const { return FItem.FieldByName(QString::fromLatin1(Coluna)); }
  const TCacheItem& FItem;
};

// The statement's row by column position, each value as its column's field holds it. A
// reading that would need the field (a column the row lacks, a date or money read from a
// column of another kind) marks the row failed.
class TLinhaDireta final : public TLinhaParametros {
public:
  // False where a value is not one its field gives back as it stands, a column is of a kind
  // not read so, or a name is not plain ASCII. No row aborts, as the dataset's opening does.
  bool Le(TCacheItem& Item, const QString& SQL, const QVariantList& Values)
  {
    QVariantList linha;
    if (!Item.LePrimeiraLinha(SQL, Values, FColunas, linha))
      return false;
    FValores.resize(FColunas.size());
    FIndice.reserve(FColunas.size());
    for (qsizetype i = 0; i < FColunas.size(); ++i) {
      const TColumnInfo& c = FColunas.at(i);
      if (!LinhaDireta::NomeAscii(c.Name))
        return false;
      // the dataset makes one field per name, at its first column
      const QString nome = c.Name.toUpper();
      // Keys are upper case and Indice looks a name up as given, so columns must be asked for in
      // upper case. With columns A, B, A the index holds A at 0 and B at 1; the third value stays
      // null and is not reached.
      if (FIndice.contains(nome))
        continue;
      if (!LinhaDireta::Valor(c, linha.at(i), FValores[i]))
        return false;
      FIndice.insert(nome, int(i));
    }
    return true;
  }
  bool Falhou() const { return FFalhou; }

  QVariant Valor(const char* Coluna) const override
  {
    const int i = Indice(Coluna);
    return i < 0 ? QVariant() : FValores.at(i);
  }
  QDateTime Data(const char* Coluna) const override
  {
    const int i = Indice(Coluna);
    if (i < 0 || qxdb::IsNullV(FValores.at(i)))
      return QDateTime();
    // The kind is checked before the cast because constData gives an untyped pointer: taking
    // another kind of value for a QDateTime would be undefined behaviour. The failure sends
    // LeLinha to the dataset, which reads the column by AsDateTime.
    if (FColunas.at(i).DataType != ftDateTime) {
      FFalhou = true;
      return QDateTime();
    }
    return *static_cast<const QDateTime*>(FValores.at(i).constData());
  }
  Currency Moeda(const char* Coluna) const override
  {
    const int i = Indice(Coluna);
    if (i < 0 || qxdb::IsNullV(FValores.at(i)))
      return Currency();
    // The same guard for the Currency cast: a column kind that ColunaMoeda refuses is left to the
    // dataset's AsCurrency.
    if (!LinhaDireta::ColunaMoeda(FColunas.at(i).DataType)) {
      FFalhou = true;
      return Currency();
    }
    return *static_cast<const Currency*>(FValores.at(i).constData());
  }
  // Looks the column up just to mark the row failed when it is missing. This has to happen while
  // the reader runs, since LeLinha checks Falhou right after it and a later failure would go
  // unnoticed.
  void Exige(const char* Coluna) const override { Indice(Coluna); }

private:
  int Indice(const char* Coluna) const
  {
    const int i = FIndice.value(QString::fromLatin1(Coluna), -1);
    if (i < 0)
      FFalhou = true;
    return i;
  }
  QList<TColumnInfo> FColunas;
  QVariantList FValores;
  QHash<QString, int> FIndice;
  // Mutable because the readings are const and still have to record a failure.
  mutable bool FFalhou = false;
};

}  // namespace

// The row the load has just written, of the values it wrote, texts and whole numbers as
// their columns hold them; every other column is null. A date or money asked of a value
// marks the row failed: it is then read back.
class TLinhaInserida final : public TLinhaParametros {
public:
  void Reserva(qsizetype Colunas) { FValores.reserve(Colunas); }
  void Coluna(const QString& Nome, const QVariant& Valor) { FValores.insert(Nome, Valor); }
  bool Falhou() const { return FFalhou; }

  QVariant Valor(const char* Coluna) const override { return FValores.value(QString::fromLatin1(Coluna)); }
  QDateTime Data(const char* Coluna) const override
  {
    // The mark stays once set, and is set just for a column that was written; one not written
    // gives a null date, as NULL would. NUMDECPESO, written as the whole number 2, would fail if
    // asked for as a date.
    FFalhou = FFalhou || FValores.contains(QString::fromLatin1(Coluna));
    return QDateTime();
  }
  Currency Moeda(const char* Coluna) const override
  {
    FFalhou = FFalhou || FValores.contains(QString::fromLatin1(Coluna));
    return Currency();
  }
  void Exige(const char*) const override {}

private:
  QHash<QString, QVariant> FValores;
  mutable bool FFalhou = false;
};

// Runs the reader on the directly fetched row, then on the dataset if that row cannot be fetched
// or fails. The reader may therefore run twice and must assign its members outright, never add to
// them, so that the second run replaces what the first left. The row is returned for columns read
// later.
std::unique_ptr<TLinhaParametros> TCacheParItemGerais::LeLinha(const QString& SQL, const QVariantList& Values,
                                                               void (TCacheParItemGerais::*Le)(const TLinhaParametros&))
{
  auto direta = std::make_unique<TLinhaDireta>();
  if (direta->Le(*this, SQL, Values)) {
    (this->*Le)(*direta);
    if (!direta->Falhou())
      return direta;
  }
  AbreConsulta(SQL, Values);
  auto campos = std::make_unique<TLinhaCampos>(*this);
  (this->*Le)(*campos);
  return campos;
}

void TCacheParItemGerais::Carrega()
{
  // Set before the zPAR reading, which consults FFaturamentoAtivo and FComprasAtivo for
  // FCadDescVendaProd and FCadDescCompraProd.
  FContratosAtivo = FComprasAtivo = FFaturamentoAtivo = FEstoqueAtivo = true;
  // The switches come first because a new zPAR row stores them, and the standard values must be
  // ready before CarregaZPAR has to insert them.
  CarregaIntegracao();
  CarregaValoresPadrao();
  CarregaZPAR();
  CarregaTCNTPAR();
}

void TCacheParItemGerais::CarregaIntegracao()
{
  const int company = CodColigada();
  const TIntegracoesColigada integracoes = IntegracoesColigada ? IntegracoesColigada(company) : TIntegracoesColigada();
#define QX_COPY(Name) F##Name = integracoes.Name;
  QX_INTEGRACOES(QX_COPY)
#undef QX_COPY

  FVisualizarLookupsTodosCCU =
      ValorSQL(QStringLiteral("SELECT LOOKUPTODOS FROM GCCUPAR WHERE CODCOLIGADA = :CODCOLIGADA"), {company},
               QStringLiteral("F"))
          .toString() != QLatin1String("F");

  const QString mascaraDep =
      ValorSQL(QStringLiteral("SELECT MASCARADEP FROM GDEPPAR WHERE  CODCOLIGADA = :1        "), {company}, QString())
          .toString()
          .left(30);
  const QString mascaraCC =
      ValorSQL(QStringLiteral("SELECT MASCARACC FROM GCCUPAR WHERE  CODCOLIGADA = :1       "), {company}, QString())
          .toString()
          .left(30);
  const int controlaCGC =
      ValorSQL(QStringLiteral("SELECT CONTROLACGC FROM GCOLIGADA WHERE  CODCOLIGADA = :1           "), {company}, 0)
          .toInt();
  // The session's record describes its own company: another company's values stay out.
  if (ColigadaAtual.CodColigada == company) {
    ColigadaAtual.MascaraDep = mascaraDep;
    ColigadaAtual.MascaraCC = mascaraCC;
    ColigadaAtual.ControlaCGC = controlaCGC;
  }

  if (CarregaParametrosPecuno)
    CarregaParametrosPecuno(company);

  // The column says global and the member per branch, so the sense is inverted: 0 or NULL gives
  // true, 1 gives false. Without the integration, or with no row, the member stays false.
  FNaturezaPorFilial = false;
  if (FIntegradoQxTabro) {
    const std::unique_ptr<TDataSet> q =
        AbreSQL(QStringLiteral("SELECT NATUREZAGLOBAL FROM DPARAMETROS NOLOCK WHERE CODCOLIGADA = :CODCOLIGADA"),
                {company});
    if (!q->IsEmpty()) {
      TField* f = q->FieldByName(QStringLiteral("NATUREZAGLOBAL"));
      // an unset value reads 0
      FNaturezaPorFilial = f->IsNull() || f->AsInteger() == 0;
    }
  }
}

// The standard values name calendar 0000001, so it is created before a new parameters row can
// refer to it. The check runs at every load, not just for a new company.
void TCacheParItemGerais::GaranteCalendarioPadrao()
{
  if (!ExisteSQL(QStringLiteral("Select * From GCALEND Where Codigo = '0000001'"), {}))
    ExecSQL(QStringLiteral("Insert into GCALEND (Codigo, Nome)  Values ('0000001','CALENDARIO PADRAO')"), {});
}

void TCacheParItemGerais::CarregaValoresPadrao()
{
  GaranteCalendarioPadrao();

  FNomeNaturezaPadrao = kNaturezaPadrao;
  if (FIntegradoQxTabro)
    FNomeNaturezaPadrao = ValorSQL(kSelectNomeNatureza, {CodColigada()}, kNaturezaPadrao).toString();

  // Decodes the accented texts from UTF-8 and wraps them as QString, one of the two types that let
  // a new row be read from memory.
  const auto t = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
  QList<QPair<QString, QVariant>>& v = FValoresPadrao;
  // A reload must start from an empty list: columns left from an earlier load would be named twice
  // in the insert.
  v.clear();
  v.reserve(128);
  const auto add = [&v](const char* Column, const QVariant& Value) { v.append({QString::fromLatin1(Column), Value}); };
  // a column of a numbered series: the prefix and its number
  const auto addN = [&v](const char* Prefix, int N, const char* Suffix, const QVariant& Value) {
    // NOMESALDO, 5 and PROD make NOMESALDO5PROD.
    QString column = QString::fromLatin1(Prefix);
    column += QString::number(N);
    column += QLatin1String(Suffix);
    v.append({column, Value});
  };
  add("CODCOLIGADA", CodColigada());
  const char* tabNames[] = {"Tipo", "Classe", "Status", "Tabela de Classificação 4", "Tabela de Classificação 5"};
  // For i = 2 this gives USATABESTOQUE2 = 7, NOMETABESTOQUE2 = "Classe" and MASCTABESTOQUE2 =
  // "####"; for i = 4 it gives 0, "Tabela de Classificação 4" and an empty mask.
  for (int i = 1; i <= 5; ++i) {
    addN("USATABESTOQUE", i, "", i <= 3 ? 7 : 0);
    addN("NOMETABESTOQUE", i, "", t(tabNames[i - 1]));
    addN("MASCTABESTOQUE", i, "", i <= 3 ? t("####") : t(""));
  }
  add("NOMETABELAPROD", t("Produtos/Serviços"));
  add("MASCCODPROD", t("##.###"));
  add("MASCHIERARQPROD", 1);
  add("USACODREDUZPROD", t("1"));
  add("MASCCODREDUZPROD", t("####"));
  add("NOMEPRATELEIRA", t("Grade Numerada"));
  for (const char* c : {"NUMDECVALORES", "NUMDECPESO", "NUMDECTRIBUTOS", "NUMDECSALDO", "NUMDECCUSTO"})
    add(c, 2);
  add("MASCLOCAL", t("##.###"));
  add("NOMELOCAL", t("Local de Estoque"));
  add("USARELACNATMEN", 0);
  add("CONTROLATRIB", 1);
  add("NOMETRIBUTO", t("Tributo"));
  for (const char* c : {"NUMMAXTRIBMOV", "NUMMAXTRIBITEM", "NUMMAXTRIBPROD"})
    add(c, 8);
  add("NOMECONDPGTO", t("Condições de Pagamento"));
  add("NUMMAXCONDPGTO", 5);
  add("MASCVENDEDOR", t("##.###"));
  add("NOMEVENDEDOR", t("Funcionários"));
  add("MASCFABRIC", t("##.###"));
  add("NOMEFABRIC", t("Fabricantes"));
  add("MASCTABREPRES", t("####"));
  add("NOMETABREPRES", t("Representantes"));
  add("NOMETABMENSAGEM", t("Mensagens"));
  add("ARREDOUTRUNCA", t("A"));
  add("NOMECUSTOREPOSICAO", t("Custo de Reposição A"));
  add("NOMECUSTOREPOSICAOB", t("Custo de Reposição B"));
  // Starts at 5 because LeZPAR gives balances 1 to 4 fixed names without reading a column.
  for (int i = 5; i <= 10; ++i)
    addN("NOMESALDO", i, "PROD", QString(QStringLiteral("Saldo Físico ") + QString::number(i)));
  add("CADNIVELESTPROD", 1);
  add("EDITACUSTOS", 0);
  add("ALTCUSTOUNITPROD", 1);
  add("ALTCUSTOMEDPROD", 1);
  add("ALTCUSTOREPPROD", 1);
  add("ALTCUSTOREPBPROD", 1);
  add("RECALCMOVCUSTOMEDIO", 0);
  add("CONSISTESLDSERVICOS", 0);
  // Four prefixes by ten balances make forty columns, from LIMNEGSALDO1 to LIMNEGESTMAXSALDO10,
  // which LeZPAR reads back in the same numbering.
  for (const char* prefix : {"LIMNEGSALDO", "LIMNEGESTSEGSALDO", "LIMNEGESTMINSALDO", "LIMNEGESTMAXSALDO"})
    for (int i = 1; i <= 10; ++i)
      addN(prefix, i, "", t("N"));
  add("CODCALENDARIO", t("0000001"));
  add("NOMETABELATIPOAPL", t("Tipo de Aplicação"));
  add("MASCODTIPOAPL", t("###"));
  add("NIVELLOCINFO", 0);
  add("EDICAOPRDDATAEXTRA1", 0);
  add("EDICAOPRDDATAEXTRA2", 0);
  add("CPGFATURAPROXIMOMES", 1);
  add("CAMPODESCPRD", t("N"));
  add("CAMPODESCCFO", t("N"));
  add("CAMPODESCFILIAL", t("F"));
  add("TIPOCTRLLOCBASE", 0);
  add("NOMENATUREZA", FNomeNaturezaPadrao);
  add("MASCNATUREZA", t("#.##.###"));
  add("MASCCODTIPOMOV", t("#.#.##"));
  add("MAXLINHASFILTROPRD", 1000);
  add("MAXLINHASFILTROMOV", 1000);
  add("FIXARDIABASEVENCIMENTO", 0);
  add("MASCARACODNCM", t(""));
  add("NOMETRANSPORTADORA", t("Transportadores"));
}

// Builds one insert with parameters and, alongside it, the row as the reader will see it.
// CODCOLIGADA and USATABESTOQUE1 give "CODCOLIGADA,USATABESTOQUE1" in the column list and
// ":CODCOLIGADA,:USATABESTOQUE1" in the markers. Gravada tells whether the statement reported a
// row; the result is null when the written values cannot stand in for the row.
std::unique_ptr<TLinhaInserida> TCacheParItemGerais::InsereParametrosPadrao(bool& Gravada)
{
  auto linha = std::make_unique<TLinhaInserida>();
  bool legivel = true;
  const qsizetype n = FValoresPadrao.size() + kColunasIntegracao.size() + 2;
  linha->Reserva(n);
  // the columns and their markers written as they come, each list in one text
  QString columns = QStringLiteral("insert into zPAR (");
  QString params = QStringLiteral(") values(");
  columns.reserve(columns.size() + 24 * n);
  params.reserve(params.size() + 24 * n);
  QVariantList values;
  values.reserve(n);
  const auto add = [&](const QString& Column, const QVariant& Value) {
    // The comma test relies on the value being appended further down: appending it before this
    // test would put a comma in front of the first column.
    if (!values.isEmpty()) {
      columns += u',';
      params += u',';
    }
    columns += Column;
    params += u':';
    params += Column;
    values << Value;
    // A value of another type might read differently from its column, so it rules out reading from
    // memory and CarregaZPAR goes to the table instead.
    legivel = legivel && (Value.typeId() == QMetaType::QString || Value.typeId() == QMetaType::Int);
    linha->Coluna(Column, Value);
  };
  for (const auto& [column, value] : FValoresPadrao)
    add(column, value);
  // the integrations the load found for the company (those of a new company: no row yet)
  QList<bool> ligadas;
// Gathered in the order of kColunasIntegracao. An integration column must not also be among the
// standard values, or the insert would name it twice.
#define QX_LIGADA(Name) ligadas << F##Name;
  QX_INTEGRACOES(QX_LIGADA)
#undef QX_LIGADA
  for (int i = 0; i < kColunasIntegracao.size(); ++i)
    add(kColunasIntegracao.at(i), ligadas.at(i) ? 1 : 0);
  // These two are written as literal zeros without markers, so add does not see them and they are
  // put in the row by hand. Their zeros must stay last in the values, as their names are last in
  // the columns.
  columns += QStringLiteral(",TIPOINVENTARIO,CONTROLAESTOQUEFISCAL");
  linha->Coluna(QStringLiteral("TIPOINVENTARIO"), 0);
  linha->Coluna(QStringLiteral("CONTROLAESTOQUEFISCAL"), 0);
  columns += params;
  columns += QStringLiteral(",0,0)");
  Gravada = ExecSQL(columns, values) > 0;
  return legivel ? std::move(linha) : nullptr;
}

void TCacheParItemGerais::CarregaZPAR()
{
  const QVariantList company{CodColigada()};
  const QString existe = QStringLiteral(" SELECT 1 FROM zPAR (NOLOCK)  WHERE CODCOLIGADA = :1      ");
  // One insert at most: a row still missing after it fails the load. The row just written is
  // read from the values written.
  std::unique_ptr<TLinhaParametros> r;
  if (!ExisteSQL(existe, company)) {
    // an insert that reports its row has written it
    bool gravada = false;
    std::unique_ptr<TLinhaInserida> inserida = InsereParametrosPadrao(gravada);
    // An insert that reports no row is not yet a failure: the row is looked for again, and the
    // exception is raised when it is still missing.
    if (!gravada && !ExisteSQL(existe, company))
      throw Exception(QStringLiteral("Parâmetros da coligada %1 não encontrados.").arg(CodColigada()));
    if (inserida) {
      LeZPAR(*inserida);
      // A failed reading leaves r null, so the row is then read from the table and the members are
      // assigned again.
      if (!inserida->Falhou())
        r = std::move(inserida);
    }
  }
  if (!r)
    r = LeLinha(QStringLiteral(" SELECT * FROM zPAR (NOLOCK)  WHERE CODCOLIGADA = :1      "), company,
                &TCacheParItemGerais::LeZPAR);
  // The name comes from DPARAMETROS when the integration is on, then from the row's NOMENATUREZA,
  // then from the fixed text; an empty one passes to the next.
  FNomeNatureza.clear();
  if (FIntegradoQxTabro)
    FNomeNatureza = ValorSQL(kSelectNomeNatureza, company, QString()).toString();
  if (FNomeNatureza.isEmpty())
    FNomeNatureza = LeTexto(*r, "NOMENATUREZA");
  if (FNomeNatureza.isEmpty())
    FNomeNatureza = kNaturezaPadrao;
}

// A load may run this on as many as three rows in turn: the one just inserted, the directly
// fetched one and the dataset's. Columns are read through r alone, so that any of them can serve.
void TCacheParItemGerais::LeZPAR(const TLinhaParametros& r)
{
// These macros also serve LeTCNTPAR, so they stay defined until after it.
#define QX_READ_FLAG(Name, Column) F##Name = LeFlag(r, Column);
#define QX_READ_FLAG_TEXT(Name, Column) F##Name = LeFlagTexto(r, Column);
#define QX_READ_INT(Name, Column) F##Name = LeInteiro(r, Column);
#define QX_READ_TEXT(Name, Column) F##Name = LeTexto(r, Column);
#define QX_READ_TEXT_DEFAULT(Name, Column, Default) F##Name = LeTextoOuPadrao(r, Column, QStringLiteral(Default));
#define QX_READ_CHAR(Name, Column) F##Name = LeCaracter(r, Column);
#define QX_READ_DATE(Name, Column) F##Name = LeData(r, Column);
#define QX_READ_MONEY(Name, Column) F##Name = LeMoeda(r, Column);
  QX_ZPAR_FLAGS(QX_READ_FLAG)
  QX_ZPAR_INTEGERS(QX_READ_INT)
  QX_ZPAR_TEXTS(QX_READ_TEXT)
  QX_ZPAR_TEXTS_OR_DEFAULT(QX_READ_TEXT_DEFAULT)
  QX_ZPAR_CHARS(QX_READ_CHAR)
  QX_ZPAR_DATES(QX_READ_DATE)
  QX_ZPAR_MONEY(QX_READ_MONEY)

  FNaoAlterarCodigoPrd = qint16(LeInteiro(r, "NAOALTERARCODIGOPRD"));
  // The row's flag counts only while sales, and for the next member purchasing, is active.
  FCadDescVendaProd = FFaturamentoAtivo && LeFlag(r, "CADDESCVENDAPROD");
  FCadDescCompraProd = FComprasAtivo && LeFlag(r, "CADDESCCOMPRPROD");
  FEdicaoPrdDataExtra1 = TextoParaInteiro(LeTexto(r, "EDICAOPRDDATAEXTRA1")) == 1;
  FEdicaoPrdDataExtra2 = TextoParaInteiro(LeTexto(r, "EDICAOPRDDATAEXTRA2")) == 1;
  // One text column drives two exclusive flags: "S" turns on the first, "1" the second, and any
  // other value leaves both off.
  const QString orcamento = LeTexto(r, "CONTROLEORCAMENTO");
  FControlarOrcamento = orcamento == QLatin1String("S");
  FControlarOrcamentoNovo = orcamento == QLatin1String("1");

  FMascNatureza = LeTextoOuPadrao(r, "MASCNATUREZA", QStringLiteral("#.##.###"));
  // A mask containing "_" is treated like NULL and gives "#.#.##". An empty text that is not NULL
  // is kept, unlike in FMascNatureza, where empty takes the default.
  const QVariant mascTipoMov = r.Valor("MASCCODTIPOMOV");
  FMascCodTipoMov = !mascTipoMov.isNull() && !mascTipoMov.toString().contains(u'_') ? mascTipoMov.toString()
                                                                                    : QStringLiteral("#.#.##");

  FNomeSaldo[0] = QStringLiteral("Saldo de Balanço");
  FNomeSaldo[1] = QStringLiteral("Saldo Atual");
  FNomeSaldo[2] = QStringLiteral("Pedidos a Fornecedores");
  FNomeSaldo[3] = QStringLiteral("Pedidos de Clientes");
  for (int i = 5; i <= 10; ++i) {
    // The longest name, NOMESALDO10PROD, needs 15 characters and the terminator. Balance 5 goes to
    // index 4.
    char coluna[24];
    std::snprintf(coluna, sizeof coluna, "NOMESALDO%dPROD", i);
    FNomeSaldo[i - 1] = LeTexto(r, coluna);
  }
  for (int i = 1; i <= 10; ++i) {
    const auto mode = [&](const char* Prefix) {
      // The longest name, LIMNEGESTMAXSALDO10, needs 19 characters and the terminator; a prefix
      // too long for the buffer would be cut and name another column.
      char coluna[32];
      std::snprintf(coluna, sizeof coluna, "%s%d", Prefix, i);
      return StrToChar(LeTexto(r, coluna));
    };
    FLimNegSaldo[i - 1] = mode("LIMNEGSALDO");
    FLimNegEstSegSaldo[i - 1] = mode("LIMNEGESTSEGSALDO");
    FLimNegEstMinSaldo[i - 1] = mode("LIMNEGESTMINSALDO");
    FLimNegEstMaxSaldo[i - 1] = mode("LIMNEGESTMAXSALDO");
  }
  // read after the fiscal books' name, when that is empty
  r.Exige("NOMENATUREZA");
}

void TCacheParItemGerais::CarregaTCNTPAR()
{
  const QVariantList company{CodColigada()};
  // A missing row is no error here, unlike in zPAR: nothing is inserted and the members read from
  // TCNTPAR are left as they are.
  if (!ExisteSQL(QStringLiteral(" SELECT 1 FROM TCNTPAR (NOLOCK)  WHERE CODCOLIGADA = :1         "), company))
    return;
  LeLinha(QStringLiteral(" SELECT * FROM TCNTPAR (NOLOCK)  WHERE CODCOLIGADA = :1      "), company,
          &TCacheParItemGerais::LeTCNTPAR);
}

void TCacheParItemGerais::LeTCNTPAR(const TLinhaParametros& r){
    QX_TCNTPAR_FLAGS(QX_READ_FLAG) QX_TCNTPAR_FLAGS_TEXT(QX_READ_FLAG_TEXT) QX_TCNTPAR_INTEGERS(QX_READ_INT)
        QX_TCNTPAR_TEXTS(QX_READ_TEXT) QX_TCNTPAR_TEXTS_OR_DEFAULT(QX_READ_TEXT_DEFAULT) QX_TCNTPAR_CHARS(QX_READ_CHAR)
            QX_TCNTPAR_DATES(QX_READ_DATE) QX_TCNTPAR_MONEY(QX_READ_MONEY)}

#undef QX_READ_FLAG
#undef QX_READ_FLAG_TEXT
#undef QX_READ_INT
#undef QX_READ_TEXT
#undef QX_READ_TEXT_DEFAULT
#undef QX_READ_CHAR
#undef QX_READ_DATE
#undef QX_READ_MONEY

// Balances are numbered from 1 and stored from 0, so N = 5 reads index 4, while 0 or 11 gives an
// empty text instead of reaching outside the array.
QString TCacheParItemGerais::GetNomeSaldo(int N) const
{
  return Entre1e10(N) ? FNomeSaldo[N - 1] : QString();
}
// A number outside 1 to 10 gives a null character, which differs from the standard "N"; the three
// limits below follow the same rule.
QChar TCacheParItemGerais::GetLimNegSaldo(int N) const { return Entre1e10(N) ? FLimNegSaldo[N - 1] : QChar(); }
QChar TCacheParItemGerais::GetLimNegEstSegSaldo(int N) const
{
  return Entre1e10(N) ? FLimNegEstSegSaldo[N - 1] : QChar();
}
QChar TCacheParItemGerais::GetLimNegEstMinSaldo(int N) const
{
  return Entre1e10(N) ? FLimNegEstMinSaldo[N - 1] : QChar();
}
QChar TCacheParItemGerais::GetLimNegEstMaxSaldo(int N) const
{
  return Entre1e10(N) ? FLimNegEstMaxSaldo[N - 1] : QChar();
}

namespace {

// Asks the table at each call, so a closing date changed after the load is seen. The column is
// joined into the statement's text because a column name cannot be a parameter; the callers here
// build it from fixed names. NULL gives a null date.
QDateTime DataFechamento(TCacheParItemGerais& Item, const QString& Column)
{
  const QVariant v = Item.ValorSQL(QStringLiteral("SELECT ") + Column +
                                       QStringLiteral(" FROM zPAR (NOLOCK) WHERE CODCOLIGADA =:CODCOLIGADA "),
                                   {Item.CodColigada()}, QVariant());
  return v.isNull() ? QDateTime() : v.toDateTime();
}

}  // namespace

QDateTime TCacheParItemGerais::DataFechamentoEstoque()
{
  return DataFechamento(*this, QStringLiteral("DATAFECHAMENTOESTOQUE"));
}

QDateTime TCacheParItemGerais::DataFechamentoEstoqueN(int N)
{
  // the column's name carries the balance number: only 1 to 10 name a column
  if (!Entre1e10(N))
    return QDateTime();
  // N = 3 reads DATAFECHAMENTOESTOQUE3.
  return DataFechamento(*this, QStringLiteral("DATAFECHAMENTOESTOQUE%1").arg(N));
}

// ---- The program's list ----

TCacheParItemGerais* ParametrosGerais(TCacheParGerais* List, int CodColigada)
{
  // The cast is unchecked, so the list passed in must hold TCacheParItemGerais items, the class
  // CacheParGerais asks for.
  return static_cast<TCacheParItemGerais*>(List->GetItemColigada(CodColigada, QStringLiteral("NULL")));
}

TCacheParGerais* CacheParGerais()
{
  // The static slot owns the list, so callers get a plain pointer that they must not delete.
  static std::unique_ptr<TCacheParGerais> slot;
  return ObtemCacheGlobal(slot, CacheItemClass<TCacheParItemGerais>());
}

TCacheParItemGerais* ParametrosGeraisAtuais()
{
  // the item found last serves while the company is the same and no list was emptied
  // (a save of the parameters and a company change empty them)
  static TCacheParItemGerais* ultimo = nullptr;
  static int coligada = 0;
  static quint64 geracao = 0;
  const int atual = MdDadosApp()->GetCodColigada();
  // The tests belong together: another company or a new generation sends the call back to the
  // list, so a pointer into an emptied list is not returned.
  if (ultimo && atual == coligada && geracao == GeracaoCaches())
    return ultimo;
  ultimo = ParametrosGerais(CacheParGerais(), atual);
  coligada = atual;
  // Taken after the lookup, so it is the generation in force once the item has been obtained.
  geracao = GeracaoCaches();
  return ultimo;
}

void LimpaCachesModulo() { LimpaCaches(); }

// Acts on the parameters' list directly, where LimpaCachesModulo goes through the general
// LimpaCaches.
void LimpaParametrosGerais() { CacheParGerais()->Limpa(); }
