/*
 * Holds accounting entries and their apportionments in memory, has them checked by an entry
 * service, merges pairs into double entries and writes the result to ZLCTLOTE and CRATEIOLC. Rows
 * are added under a provisional LCTREF, optionally merged by JuntaPartidas, and stored by
 * GravaLancamentos, which runs the check first and draws the final numbers. Company and LCTREF are
 * what tie an apportionment to its entry, so they must agree until the writing. TUseLancamento
 * sends the entries to a hosted object found by name, which has to be registered beforehand; the
 * one defined here only checks and stores nothing.
 */
#include "MDRAContDataSets.h"
#include "MDContabParam.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSMidas.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include "interop/HostedObjects.h"
#include <algorithm>

// Registration and TUseLancamento both use this constant, since the service is found by the name
// alone.
const char* const ServidorLancamentoContabil = "QXSRALancamento.RdmLancamento";
const char* const ProvedorLancamentoContabil = "dsProvLanca";

namespace {

QString RaTexto(const QVariantMap& Linha, const char* Campo) { return Linha.value(QLatin1String(Campo)).toString(); }

// A missing column, a NULL and an empty text all count as null, so an empty account code means
// that the entry has no account on that side. A numeric 0 is not null, because its text is "0".
bool RaNulo(const QVariantMap& Linha, const char* Campo)
{
  const QVariant v = Linha.value(QLatin1String(Campo));
  return v.isNull() || v.toString().isEmpty();
}

// The rows of a mirror keep only its columns.
QVariantMap RaColunas(const QVariantMap& Parametros, const QStringList& Colunas)
{
  QVariantMap r;
  // Each listed column gets a place even when the caller did not give it, and then holds an
  // invalid value. Columns outside the list are dropped.
  for (const QString& c : Colunas)
    r.insert(c, Parametros.value(c));
  return r;
}

// Both parts are compared as integers, so a number read as text still matches, and NULL is equal
// to 0.
bool RaMesmaChave(const QVariantMap& Linha, const QVariant& Coligada, const QVariant& Lct)
{
  return Linha.value(QStringLiteral("CODCOLIGADA")).toInt() == Coligada.toInt() &&
         Linha.value(QStringLiteral("LCTREF")).toInt() == Lct.toInt();
}

TLinhasContabeis RaDaChave(const TLinhasContabeis& Linhas, const QVariant& Coligada, const QVariant& Lct)
{
  TLinhasContabeis r;
  for (const QVariantMap& l : Linhas)
    if (RaMesmaChave(l, Coligada, Lct))
      r << l;
  return r;
}

// Two mirrored entries become one double entry when they agree on branch, department,
// cost centre and history and are not the same accounts.
bool RaPodeJuntar(const QVariantMap& A, const QVariantMap& B)
{
  // With several currencies in use entries are never merged, even when double entry is switched
  // on.
  if (ParametrosContabeis().MultiplasMoedas)
    return false;
  // A blank does not conflict with anything: branch 1 and a blank branch may be merged, branches 1
  // and 2 may not.
  for (const char* c : {"CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO", "CODHISTP"})
    if (!RaNulo(A, c) && !RaNulo(B, c) && RaTexto(A, c) != RaTexto(B, c))
      return false;
  // One difference among the four account columns is enough. A debit on account X and a credit on
  // account Y differ in DEBITO and CREDITO and pass; two entries with the same accounts on the
  // same sides are refused.
  for (const char* c : {"CODCOLCREDITO", "CREDITO", "CODCOLDEBITO", "DEBITO"})
    if (RaTexto(A, c) != RaTexto(B, c))
      return true;
  return false;
}

// A plain date becomes midnight of that day, so date columns are bound as date and time whichever
// type the row held.
QVariant RaValorParametro(const QVariant& V)
{
  if (V.typeId() == QMetaType::QDate)
    return QDateTime(V.toDate(), QTime());
  return V;
}

// Builds the column list and the markers from the map's keys, for example "(DATA,VALOR) VALUES
// (:DATA,:VALOR)", binds by name and runs at once. The keys enter the SQL text directly and must
// be column names.
void RaInsere(const QString& Tabela, const QVariantMap& Valores)
{
  QStringList colunas, marcas;
  for (auto it = Valores.cbegin(); it != Valores.cend(); ++it) {
    colunas << it.key();
    marcas << u':' + it.key();
  }
  std::unique_ptr<TQXSQuery> q = CreateSQLQuery(
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabela, colunas.join(u','), marcas.join(u',')), {});
  for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
    q->ParamByName(it.key())->SetValue(RaValorParametro(it.value()));
  q->ExecSQL();
}

// The entry service of this installation.
class TServicoLancamentoPadrao : public IHostedObject {
public:
  // Knows the single method "ApplyUpdates", in any letter case, and reads the request from the
  // second argument. It answers by its exceptions: returning at all means that the entry was
  // accepted, and the value returned is empty.
  QVariant Invoke(const QString& Metodo, const QVariantList& Args) override
  {
    if (Metodo.compare(QLatin1String("ApplyUpdates"), Qt::CaseInsensitive) != 0 || Args.size() < 2)
      throw Exception(QStringLiteral("Método \"%1\" não suportado pelo servidor de lançamentos.").arg(Metodo));
    const QVariantMap pedido = Args.at(1).toMap();
    const QVariantMap l = pedido.value(QStringLiteral("Lancamento")).toMap();
    const double valor = l.value(QStringLiteral("VALOR")).toDouble();
    // One account is enough, so single-sided entries pass.
    if (RaNulo(l, "DEBITO") && RaNulo(l, "CREDITO"))
      throw Exception(QStringLiteral("Lançamento sem conta a débito e sem conta a crédito."));
    // Each account is looked up in the company of its own side, which may differ from that of the
    // entry. A side without an account is skipped.
    for (const auto& [conta, coligada] : {std::pair{"DEBITO", "CODCOLDEBITO"}, std::pair{"CREDITO", "CODCOLCREDITO"}}) {
      if (RaNulo(l, conta))
        continue;
      const QString codigo = RaTexto(l, conta);
      std::unique_ptr<TQXSQuery> q =
          OpenSQLQuery(QStringLiteral("SELECT ANALITICA FROM CCONTA WHERE CODCOLIGADA = :1 AND CODCONTA = :2"),
                       {l.value(QLatin1String(coligada)), codigo});
      if (q->IsEmpty())
        throw Exception(QStringLiteral("A conta contábil %1 não está cadastrada.").arg(codigo));
      if (q->FieldByName(QStringLiteral("ANALITICA"))->AsInteger() != 1)
        throw Exception(QStringLiteral("A conta contábil %1 não é analítica e não aceita lançamentos.").arg(codigo));
    }
    // Where a side is apportioned, its rows must add up exactly to the entry's amount: for 100,
    // rows of 60 and 40 pass, 60 and 39.99 are refused. A side without rows is not checked. The
    // sum is made in Currency so that adding does not bring in the small errors of double.
    for (const auto& [lista, campo] : {std::pair{"qRatDb", "VLRDEBITO"}, std::pair{"qRatCr", "VLRCREDITO"}}) {
      const QVariantList rateios = pedido.value(QLatin1String(lista)).toList();
      if (rateios.isEmpty())
        continue;
      Currency soma;
      for (const QVariant& r : rateios)
        soma += Currency(r.toMap().value(QLatin1String(campo)).toDouble());
      if (soma != Currency(valor))
        throw Exception(QStringLiteral("Os valores a débito e a crédito do rateio não conferem com o lançamento."));
    }
    return QVariant();
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// TUseLancamento

TUseLancamento::TUseLancamento()
{
  const QString nome = QString::fromLatin1(ServidorLancamentoContabil);
  FServidor = CreateHostedObject(nome);
  // Without a local service, connecting by name serves to raise the error. The constructor has to
  // end with a service or an exception, because ProcessaLancamentos uses FServidor without testing
  // it.
  if (!FServidor) {
    TQXSDCOMConnection conexao;
    conexao.ServerName = nome;
    conexao.SetConnected(true);  // raises the connection error
  }
}

TUseLancamento::~TUseLancamento() = default;

// The columns that a mirrored entry keeps, used for storing as well as for the request. A new
// column must be added here, or AdicionaLancamento drops it and it reaches ZLCTLOTE only if
// GravaLancamentos sets it. User, inclusion dates and journal are not in the list.
QStringList TUseLancamento::CamposLancamento()
{
  return {"CODCOLIGADA",      "LCTREF",       "CODFILIAL",    "CODLOTE",       "DATA",          "DEBITO",
          "CREDITO",          "PARTIDA",      "VALOR",        "CODHISTP",      "COMPLEMENTO",   "VALOR2",
          "INTEGRAAPLICACAO", "INTEGRACHAVE", "CODCOLDEBITO", "CODCOLCREDITO", "CODCOLPARTIDA", "CODCCUSTO",
          "CODDEPARTAMENTO",  "DOCUMENTO",    "DATA2"};
}

// DATA is not among these columns, so both the request and the final insert copy it from the
// entry.
QStringList TUseLancamento::CamposRateio()
{
  return {"CODCOLIGADA", "LCTREF",      "CODCONTA",        "CODGERENCIAL", "VLRDEBITO",
          "VLRCREDITO",  "CODCOLCONTA", "CODCOLGERENCIAL", "CODLOTE"};
}

// Sends one request for each distinct key, in key order, each holding the entry and the
// apportionments and complement that share its company and LCTREF. The same settings go out twice,
// as text in Contexto and as a map in parametros, so a change to one has to be made in the other.
void TUseLancamento::ProcessaLancamentos(const QString& Sistema, int Lote, int ConsisteColigada, TValuesList& Contexto,
                                         TLinhasContabeis& Complementos, TLinhasContabeis& RateiosCredito,
                                         TLinhasContabeis& RateiosDebito, const TLinhasContabeis& Lancamentos)
{
  // -1 stands for no batch yet and is sent as 0.
  if (Lote == -1)
    Lote = 0;
  Contexto.SetValue(QStringLiteral("CODLOTE"), Lote);
  Contexto.SetValue(QStringLiteral("LCTREF"), -1);
  Contexto.SetValue(QStringLiteral("SISTEMA"), Sistema.left(1));
  Contexto.SetValue(QStringLiteral("GRAVAR"), -1);
  Contexto.SetValue(QStringLiteral("FILTRO"), QString());
  Contexto.SetValue(QStringLiteral("CONSISTECOLIGADA"), ConsisteColigada);
  QVariantMap parametros{{QStringLiteral("CODLOTE"), Lote},
                         {QStringLiteral("LCTREF"), -1},
                         {QStringLiteral("SISTEMA"), Sistema.left(1)},
                         {QStringLiteral("GRAVAR"), -1},
                         {QStringLiteral("FILTRO"), QString()},
                         {QStringLiteral("CONSISTECOLIGADA"), ConsisteColigada}};

  // company, batch 0, date, branch, entry number
  QStringList chaves;
  for (const QVariantMap& l : Lancamentos) {
    const QDate d = l.value(QStringLiteral("DATA")).toDate();
    // Each part has a fixed width, filled with zeros: 15 digits for the company, 15 for the batch,
    // 8 for the date, 15 for the branch and 15 for the entry. This lets the key be cut up again by
    // position below.
    const QString chave = QStringLiteral("%1%2%3%4%5%6%7")
                              .arg(l.value(QStringLiteral("CODCOLIGADA")).toLongLong(), 15, 10, QChar(u'0'))
                              .arg(0LL, 15, 10, QChar(u'0'))
                              .arg(d.year(), 4, 10, QChar(u'0'))
                              .arg(d.month(), 2, 10, QChar(u'0'))
                              .arg(d.day(), 2, 10, QChar(u'0'))
                              .arg(l.value(QStringLiteral("CODFILIAL")).toLongLong(), 15, 10, QChar(u'0'))
                              .arg(l.value(QStringLiteral("LCTREF")).toLongLong(), 15, 10, QChar(u'0'));
    if (!chaves.contains(chave))
      chaves << chave;
  }
  // Thanks to the zeros the text order is the numeric order, so entry 9 comes before entry 10.
  chaves.sort();
  for (TLinhasContabeis* lista : {&RateiosDebito, &RateiosCredito, &Complementos})
    for (QVariantMap& r : *lista)
      if (r.value(QStringLiteral("CODLOTE")).toInt() != 0)
        r[QStringLiteral("CODLOTE")] = 0;

  for (const QString& chave : std::as_const(chaves)) {
    const QVariant coligada = chave.mid(0, 15).trimmed().toInt();
    // The entry number starts at 15 + 15 + 8 + 15 = 53; changing a width in the key means changing
    // this position too.
    const QVariant lct = chave.mid(53).trimmed().toInt();
    const auto it = std::find_if(Lancamentos.cbegin(), Lancamentos.cend(),
                                 [&](const QVariantMap& l) { return RaMesmaChave(l, coligada, lct); });
    if (it == Lancamentos.cend())
      continue;
    QVariantMap remoto = RaColunas(*it, CamposLancamento());
    // The entry has no final number at this point, so it is sent with -1, and its apportionments
    // and complement carry the same -1 to stay tied to it.
    remoto[QStringLiteral("LCTREF")] = -1;
    // Finds the rows by the provisional key first and replaces the key only in the copies sent.
    // Company and date are taken from the entry, so the rows cannot disagree with it.
    const auto rateios = [&](const TLinhasContabeis& Linhas) {
      QVariantList r;
      for (const QVariantMap& l : RaDaChave(Linhas, coligada, lct)) {
        QVariantMap m = RaColunas(l, CamposRateio());
        m[QStringLiteral("CODCOLIGADA")] = it->value(QStringLiteral("CODCOLIGADA"));
        m[QStringLiteral("DATA")] = it->value(QStringLiteral("DATA"));
        m[QStringLiteral("LCTREF")] = -1;
        m[QStringLiteral("CODLOTE")] = 0;
        r << m;
      }
      return r;
    };
    QVariantList complementos;
    // At most one complement goes with an entry: the first one found for its key.
    if (const TLinhasContabeis c = RaDaChave(Complementos, coligada, lct); !c.isEmpty()) {
      QVariantMap m = c.first();
      m[QStringLiteral("CODCOLIGADA")] = it->value(QStringLiteral("CODCOLIGADA"));
      m[QStringLiteral("CODLOTE")] = 0;
      m[QStringLiteral("LCTREF")] = -1;
      complementos << m;
    }
    // The service reads these parts by name, and a name it does not find would simply look empty
    // to it, so both ends must change together.
    const QVariantMap pedido{{QStringLiteral("Parametros"), parametros},
                             {QStringLiteral("Contexto"), Contexto.GetText()},
                             {QStringLiteral("Lancamento"), remoto},
                             {QStringLiteral("qRatDb"), rateios(RateiosDebito)},
                             {QStringLiteral("qRatCr"), rateios(RateiosCredito)},
                             {QStringLiteral("qCCompl"), complementos}};
    // A refused entry raises an exception, which ends the loop; the entries after it are not sent.
    FServidor->Invoke(QStringLiteral("ApplyUpdates"), {QString::fromLatin1(ProvedorLancamentoContabil), pedido});
  }
}

// ---------------------------------------------------------------------------
// TMDRAContDataSets

TMDRAContDataSets::TMDRAContDataSets(const QString& Contexto) : FContexto(Contexto)
{
  // the service is reached only when the check asks for it
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Read once, at construction: changing the parameter afterwards does not affect an object that
  // already exists.
  FVerifica = par && par->VerificarRegrasAmarracao();
}

void TMDRAContDataSets::Esvazia()
{
  FLancamentos.clear();
  FRateiosDebito.clear();
  FRateiosCredito.clear();
  FComplementos.clear();
}

// An empty map is ignored. The LCTREF given here may be provisional, but it must be the same one
// given to the entry's apportionments.
void TMDRAContDataSets::AdicionaLancamento(const QVariantMap& Parametros)
{
  if (!Parametros.isEmpty())
    FLancamentos << RaColunas(Parametros, TUseLancamento::CamposLancamento());
}

void TMDRAContDataSets::AdicionaRateioDebito(const QVariantMap& Parametros)
{
  if (!Parametros.isEmpty())
    FRateiosDebito << RaColunas(Parametros, TUseLancamento::CamposRateio());
}

void TMDRAContDataSets::AdicionaRateioCredito(const QVariantMap& Parametros)
{
  if (!Parametros.isEmpty())
    FRateiosCredito << RaColunas(Parametros, TUseLancamento::CamposRateio());
}

// Checks the lists as they stand, so after JuntaPartidas it is the merged entries that are judged.
// A refusal leaves as an exception.
void TMDRAContDataSets::ValidaLancamentos()
{
  if (!FVerifica)
    return;
  TUseLancamento cliente;
  TValuesList contexto(FContexto);
  cliente.ProcessaLancamentos(QStringLiteral("T"), -1, 1, contexto, FComplementos, FRateiosCredito, FRateiosDebito,
                              FLancamentos);
}

// Goes through the entries in the order they were added; the first of a key is kept, and a later
// one of the same key can fill its empty side. Entry 7 with CREDITO X for 100 followed by entry 7
// with DEBITO Y becomes one entry of 100 from Y to X. The amount and the other columns stay those
// of the first; nothing is added up.
void TMDRAContDataSets::JuntaPartidas()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const bool dobrada = par && par->UsarPartidaDobrada();
  TLinhasContabeis lancamentos, creditos, debitos;
  const auto semChave = [](TLinhasContabeis& Linhas, const QVariant& Col, const QVariant& Lct) {
    Linhas.erase(std::remove_if(Linhas.begin(), Linhas.end(),
                                [&](const QVariantMap& l) { return RaMesmaChave(l, Col, Lct); }),
                 Linhas.end());
  };
  for (const QVariantMap& e : std::as_const(FLancamentos)) {
    const QVariant col = e.value(QStringLiteral("CODCOLIGADA")), lct = e.value(QStringLiteral("LCTREF"));
    auto w = std::find_if(lancamentos.begin(), lancamentos.end(),
                          [&](const QVariantMap& l) { return RaMesmaChave(l, col, lct); });
    // Entries that share a key but may not be merged remain separate, and GravaLancamentos gives
    // each its own number.
    if (w != lancamentos.end() && dobrada && RaPodeJuntar(*w, e)) {
      if (RaNulo(*w, "CREDITO")) {
        (*w)[QStringLiteral("CREDITO")] = e.value(QStringLiteral("CREDITO"));
        (*w)[QStringLiteral("CODCOLCREDITO")] = e.value(QStringLiteral("CODCOLCREDITO"));
        // The side just filled brings its apportionments along; those of the first side were
        // collected when that entry was kept.
        creditos << RaDaChave(FRateiosCredito, col, lct);
      } else if (RaNulo(*w, "DEBITO")) {
        (*w)[QStringLiteral("DEBITO")] = e.value(QStringLiteral("DEBITO"));
        (*w)[QStringLiteral("CODCOLDEBITO")] = e.value(QStringLiteral("CODCOLDEBITO"));
        debitos << RaDaChave(FRateiosDebito, col, lct);
      }
      continue;
    }
    lancamentos << e;
    if (!RaNulo(e, "DEBITO")) {
      // RaDaChave returns all the rows of the key, so those already collected are removed first.
      // Otherwise two unmerged debit entries under one key would list the same rows twice.
      semChave(debitos, col, lct);
      debitos << RaDaChave(FRateiosDebito, col, lct);
    }
    if (!RaNulo(e, "CREDITO")) {
      semChave(creditos, col, lct);
      creditos << RaDaChave(FRateiosCredito, col, lct);
    }
  }
  // The loop above still reads the old lists, so they are emptied only when the new ones are
  // complete.
  Esvazia();
  FLancamentos = lancamentos;
  FRateiosCredito = creditos;
  FRateiosDebito = debitos;
}

// Runs the check before it opens a transaction or writes anything, then stores all the entries or
// none, within the caller's transaction if there is one. The lists are not emptied, so a second
// call would write the same entries again under new numbers unless Esvazia comes between.
void TMDRAContDataSets::GravaLancamentos(int Lote, const QVariantMap& Colunas)
{
  ValidaLancamentos();
  TDatabase* db = DefaultConnection();
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    for (const QVariantMap& e : std::as_const(FLancamentos)) {
      const QVariant col = e.value(QStringLiteral("CODCOLIGADA")), lct = e.value(QStringLiteral("LCTREF"));
      QVariantMap linha = e;
      // Lote is only a default: an entry that already has a batch keeps it.
      if (linha.value(QStringLiteral("CODLOTE")).isNull())
        linha[QStringLiteral("CODLOTE")] = Lote;
      const int novo = QXSAutoInc()->NextValue(QStringLiteral("LCTREF"));
      // The final number goes into the copy. The provisional one stays in lct, because the
      // apportionments are still filed under it.
      linha[QStringLiteral("LCTREF")] = novo;
      linha[QStringLiteral("USUARIO")] = QXSApplication()->GetCodUsuario();
      linha[QStringLiteral("USUARIOALTER")] = QXSApplication()->GetCodUsuario();
      linha[QStringLiteral("DATAINCLU")] = QDateTime(QXSApplication()->GetDataBase(), QTime());
      linha[QStringLiteral("DATAALTER")] = QDateTime(QXSApplication()->GetDataBase(), QTime());
      // Applied last, so the caller's columns win over those of the mirror and those set above.
      // The reversal passes its journal and sequence this way.
      for (auto c = Colunas.cbegin(); c != Colunas.cend(); ++c)
        linha[c.key()] = c.value();
      RaInsere(QStringLiteral("ZLCTLOTE"), linha);
      // each entry takes the apportionments of its own sides
      TLinhasContabeis rateios;
      // When two unmerged entries share a key, this gives the debit rows to the one with a debit
      // account and the credit rows to the other. A double entry takes both.
      if (!RaNulo(e, "DEBITO"))
        rateios << RaDaChave(FRateiosDebito, col, lct);
      if (!RaNulo(e, "CREDITO"))
        rateios << RaDaChave(FRateiosCredito, col, lct);
      // Each row is a copy, so the mirror keeps its provisional keys. The entry was inserted just
      // before, so the number given to the row already exists.
      for (QVariantMap r : std::as_const(rateios)) {
        r[QStringLiteral("LCTREF")] = novo;
        r[QStringLiteral("DATA")] = linha.value(QStringLiteral("DATA"));
        RaInsere(QStringLiteral("CRATEIOLC"), r);
      }
    }
    if (propria)
      db->Commit();
  } catch (...) {
    // Only a transaction opened here is rolled back, and only if the failure has not ended it
    // already. The exception goes on unchanged, so the caller can undo its own work.
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
}

// Has to run before the first TUseLancamento is created, or its constructor finds no service and
// tries to connect instead. The factory makes a new object each time it is called; the class has
// no fields, so nothing is shared between them.
void RegistraServicoLancamentoContabil()
{
  RegisterHostedClass(QString::fromLatin1(ServidorLancamentoContabil),
                      [] { return std::make_shared<TServicoLancamentoPadrao>(); });
}
