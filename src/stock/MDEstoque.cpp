/*
 * Applies a stock movement to the balances and costs of its products, or reverses it.
 * AtualizaEstoqueMov drives the whole run: CarregaMovimento loads header, parameters and type, one
 * or two calls of Passo walk the items, and Finaliza carries totals and costs to the product rows.
 * Within a pass, ColetaItem and ValoraItem gather the changes in memory and Grava writes them in a
 * transaction, the caller's if one is open. SetSentido, Estorno and ConsisteSaldo must be set
 * before the pass they govern. ConfereSaldo stands apart: it warns about stored balances without a
 * loaded movement and writes nothing.
 */
#include "MDEstoque.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDEstoqueAtualizacao.h"
#include "MDEstoqueInterface.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDReservas.h"
#include "MDTransacaoPropria.h"
#include "MDServicosOutrosModulos.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "QXSLeituras.h"
#include "db/ReadAhead.h"
#include "db/SqlSupport.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TSqlBackend.h"
#include "os/Paths.h"
#include "ui/Dialogs.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTextStream>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace {

// Raised by Finaliza when CarregaMovimento found no header for the movement or no type for its
// code.
const QString kMsgInformacoes = QStringLiteral(
    "As Informações de Estoque deste movimento estão incorretas.\rAcesse este Movimento através do nexoPROGRAMAS e "
    "realize as devidas alterações.");

// The table hint of the current connection, pasted into statements after a table name.
// TextosCabecalho also uses it to tell whether its prepared texts still fit.
QString NoLock()
{
  QString h;
  GetNoLockHint(h);
  return h;
}

// Null counts as zero. A name missing from a row map gives an invalid QVariant, which is null as
// well, so a row that does not exist reads as zero balances and costs.
double Num(const QVariant& V) { return V.isNull() ? 0.0 : V.toDouble(); }

// A row of a query as a map (column names upper case); empty when no row came back.
QVariantMap LeLinha(const QString& SQL, const QVariantList& Valores)
{
  QVariantMap m;
  // read at every movement: its fields are made once
  const TConsultaGuardada q(SQL, Valores);
  if (q->IsEmpty())
    return m;
  for (int i = 0; i < q->FieldCount(); ++i) {
    TField* f = q->Fields()->Fields(i);
    m.insert(QxUpperName(f->FieldName), f->Value());
  }
  return m;
}

// The rows of an open query as LeLinha gives them, without the column Sem: the fields and
// their names found once.
class TLinhas {
public:
  // Keeps pointers to the fields of Q, so the object must not outlive the query or its fields. Sem
  // is compared with upper-case names and must be given in upper case.
  TLinhas(TDataSet* Q, const QString& Sem)
  {
    for (int i = 0; i < Q->FieldCount(); ++i) {
      TField* f = Q->Fields()->Fields(i);
      QString nome = QxUpperName(f->FieldName);
      if (nome != Sem)
        FCampos.emplace_back(f, std::move(nome));
    }
    // in the map's order, each row's values go in at its end; of a name given twice the
    // last value stays, as it did
    std::stable_sort(FCampos.begin(), FCampos.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  }
  QVariantMap Atual() const
  {
    QVariantMap m;
    for (const auto& [f, nome] : FCampos)
      m.insert(m.cend(), nome, f->Value());
    return m;
  }

private:
  std::vector<std::pair<TField*, QString>> FCampos;
};

// True only for a date strictly after Ref; null is not later than anything. Callers use it to
// protect newer figures: a cost dated 10 March survives a movement of 5 March, while a cost of the
// same day or without a date is replaced.
bool Posterior(const QVariant& Data, const QVariant& Ref)
{
  return !Data.isNull() && Data.toDateTime() > Ref.toDateTime();
}

}  // namespace

// Opens a transaction only when none is running. Inside a caller's transaction the object does
// nothing at all, so the outcome stays with whoever opened it.
TTransacaoPropria::TTransacaoPropria(TDatabase* Db) : FDb(Db), FPropria(!Db->InTransaction())
{
  if (FPropria)
    FDb->StartTransaction();
}

// Leaving the scope without Commit undoes an owned transaction; after Commit the database is no
// longer in one and nothing happens. An error of the rollback is swallowed, because throwing from
// a destructor while another exception unwinds would end the program.
TTransacaoPropria::~TTransacaoPropria()
{
  if (FPropria && FDb->InTransaction())
    try {
      FDb->Rollback();
    } catch (...) {
    }
}

void TTransacaoPropria::Commit()
{
  if (FPropria)
    FDb->Commit();
}

// ---------------------------------------------------------------------------
// Effect routines

bool EfeitoAtivo(QChar Letra) { return Letra == u'A' || Letra == u'D'; }

// Positions 1 to 10 take the effect letters of the ten quantity balances and position 11 that of
// the value of balance 2; position 0 stays unused. A missing or null field gives character 0,
// which EfeitoAtivo treats as no effect.
void CarregaEfeitosSaldo(TEfeitosSaldo& Efeitos, TTMV* Tmv)
{
  Efeitos.fill(QChar(0));
  auto le = [Tmv](const QString& Nome) {
    TTMVItem* c = Tmv->ProcuraCampo(Nome);
    return c && !c->Nulo() ? c->GetAsChar() : QChar(0);
  };
  static const std::array<QString, 12> nomes = [] {
    std::array<QString, 12> n;
    for (int i = 1; i <= 10; ++i)
      n[i] = QStringLiteral("EFEITOSALDOA%1").arg(i);
    n[11] = QStringLiteral("EFEITOSALDOB2");
    return n;
  }();
  for (int n = 1; n <= 11; ++n)
    Efeitos[n] = le(nomes[n]);
}

// "A" adds in a normal pass and "D" subtracts; an inverse pass swaps them. A quantity of 5 with
// "D" gives -5 normally and +5 inversely. Other letters return 1 in both directions, so callers
// must test EfeitoAtivo before trusting the sign.
int SinalEfeitoSaldo(QChar Letra, bool Normal)
{
  if (Normal)
    return Letra == u'D' ? -1 : 1;
  return Letra == u'A' ? -1 : 1;
}

// Balance 2 counts as touched by its quantity (position 2) or by its value (position 11). Average
// costs are worked out only for types that pass this test.
bool AfetaSaldoAtual(const TEfeitosSaldo& Efeitos) { return EfeitoAtivo(Efeitos[2]) || EfeitoAtivo(Efeitos[11]); }

// Picks one letter to stand for the whole type: the quantity of balance 2, then its value, then
// the lowest active balance. With "N" at position 2 and "D" at position 11 the answer is "D". When
// nothing is active, the inactive letter of position 2 comes back.
QChar EfeitoPrincipal(const TEfeitosSaldo& Efeitos)
{
  if (EfeitoAtivo(Efeitos[2]))
    return Efeitos[2];
  if (EfeitoAtivo(Efeitos[11]))
    return Efeitos[11];
  for (int n = 1; n <= 10; ++n)
    if (EfeitoAtivo(Efeitos[n]))
      return Efeitos[n];
  return Efeitos[2];
}

// Turns the main effect into the number stored on the items. A type marked DEVOLUCAO = 1 is judged
// before its code, and with no active letter yields -1, which ColetaItem takes as nothing to
// store. Codes starting with 3 depend on the direction of the pass instead of the letter. For the
// others an inactive letter falls back on the code: 1 for codes starting with "1", else 5.
int TipoEfeitoSaldo(TTMV* Tmv, QChar Letra, bool Normal)
{
  TTMVItem* dev = Tmv->ProcuraCampo(QStringLiteral("DEVOLUCAO"));
  const QString codigo = Tmv->Campo(QStringLiteral("CODTMV"))->GetAsString();
  if (dev && !dev->Nulo() && dev->GetAsInteger() == 1)
    return Letra == u'A' ? 6 : Letra == u'D' ? 3 : -1;
  if (codigo.startsWith(u'3'))
    return Normal ? 4 : 2;
  if (Letra == u'A')
    return 1;
  if (Letra == u'D')
    return 5;
  return codigo.startsWith(u'1') ? 1 : 5;
}

// A failed read, like a missing parameter row, counts as no, so the caller never sees a database
// error from this question.
bool CalculaCustoMedioMensal()
{
  try {
    return ExecSQLValor(QStringLiteral("select CALCCUSTOMEDIOMENSAL from zPAR ") + NoLock() +
                            QStringLiteral(" where CODCOLIGADA = :CODCOLIGADA"),
                        {CurrentCodColigada()}, 0)
               .toInt() == 1;
  } catch (const Exception&) {
    return false;
  }
}

// Oracle gets one text such as 2024/03, the others two comma-separated numbers, 2024 and 3. The
// result therefore fits a column or grouping list, but not a place that needs a single expression.
QString ExpressaoAnoMes(const QString& Coluna)
{
  // SQLite and PostgreSQL take the SQL Server form (the dialect turns DATEPART into theirs)
  if (IsOracleDatabase())
    return QStringLiteral(" to_char ( ") + Coluna + QStringLiteral(", 'yyyy/mm' ) ");
  return QStringLiteral(" datepart ( year, ") + Coluna + QStringLiteral(" ), datepart ( month, ") + Coluna +
         QStringLiteral(" ) ");
}

// Says whether movements of the type touch stock. A null type, missing parameters or an inactive
// stock module answer no, and so does the code prefix 3.2. A type identified as a service ("S")
// takes part only when the parameters ask for service balances; a type without that field is not
// taken for a service.
bool TmvParticipaEstoque(TTMV* Tmv)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (!Tmv || !par || !par->EstoqueAtivo())
    return false;
  if (Tmv->GetPrefixoCodigo() == QLatin1String("3.2"))
    return false;
  TTMVItem* ident = Tmv->ProcuraCampo(QStringLiteral("TIPOIDENTIFIC"));
  return par->ConsisteSaldoServicos() || !ident || ident->GetAsString() != QLatin1String("S");
}

// ---------------------------------------------------------------------------
// The engine

struct TEstoque::TItem {
  // Passo copies these values out of FItens, so later steps do not depend on where its cursor
  // stands. RecNo is only a hint for finding the row again, and PosicionaItem checks it before
  // use.
  int NSeqItmMov = 0, IdPrd = 0, RecNo = 0;
  double Quantidade = 0, ValorUnitario = 0, ValorFinanceiro = 0;
  QString CodUnd, Prateleira, CodLoc;
};

struct TEstoque::TLinhaLocal {
  // Existe tells a row that is missing from one whose columns are null or zero; Campo alone
  // cannot, since it reads both as 0. Column names must be given in upper case, as the map's keys
  // are.
  bool Existe = false;
  QVariantMap Linha;
  double Campo(const char* Nome) const { return Num(Valor(Nome)); }
  QVariant Valor(const char* Nome) const
  {
    // the name in a buffer of the thread: the lookup does not keep it
    thread_local QString nome;
    nome = QLatin1StringView(Nome);
    return Linha.value(nome);
  }
};

TEstoque::TEstoque() = default;
TEstoque::~TEstoque() = default;

int TEstoque::TipoInt(const char* Campo) const
{
  // The cached numbers belong to one movement type. When FTmv points to another, as when
  // ConfereSaldo is called with a different type, the cache is emptied before it is asked.
  if (FTipoIntsDe != FTmv) {
    FTipoInts.clear();
    FTipoIntsDe = FTmv;
  }
  const auto lido = FTipoInts.find(Campo);
  if (lido != FTipoInts.end())
    return lido->second;
  TTMVItem* c = FTmv ? FTmv->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  int v = 0;
  if (c && !c->Nulo()) {
    // The field's text must be a whole number once trimmed: " 1 " gives 1, while "1.5" or "S"
    // gives 0. A missing or null field gives 0 too, so a flag that was not filled in reads as off.
    bool ok = false;
    v = c->GetAsString().trimmed().toInt(&ok);
    if (!ok)
      v = 0;
  }
  // Zeros are kept as well, so a field the type does not have is searched for only once.
  FTipoInts.emplace(Campo, v);
  return v;
}

// Missing and null both give an empty text, which the formula callers read as no formula and turn
// into the value 0.
QString TEstoque::TipoTexto(const char* Campo) const
{
  TTMVItem* c = FTmv ? FTmv->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return c && !c->Nulo() ? c->GetAsString() : QString();
}

// Tests the type code of the loaded header, so it answers correctly only after CarregaMovimento.
// The prefix "3" takes in every transfer-like code, "3.1" the narrower group.
bool TEstoque::CodigoComeca(const char* Prefixo) const
{
  return FCab.value(QStringLiteral("CODTMV")).toString().startsWith(QLatin1String(Prefixo));
}

bool TEstoque::EntradaFinanceira() const
{
  return Efeito(11) == u'A' || (Efeito(11) == u'D' && CodigoComeca("3") && !FNormal);
}

double TEstoque::Arredonda(int Decimais, double Valor) const
{
  return ArredondaValorParametro(Decimais, Valor).ToDouble();
}

namespace {

// The module parameters the passes ask, each balance's limits among them: the only columns of
// the wide parameters row read.
const QStringList& ListaColunasParametros()
{
  // FPar holds these columns and no others. A parameter asked of FPar but missing from this list
  // would read as null, that is 0 or empty, without an error. The loop adds forty names, from
  // LIMNEGSALDO1 to LIMNEGESTMAXSALDO10, to the fifteen written out.
  static const QStringList colunas = [] {
    QStringList c{QStringLiteral("NUMDECCUSTO"),
                  QStringLiteral("NUMDECSALDO"),
                  QStringLiteral("USAGRDNUMERADA"),
                  QStringLiteral("USARCALCULOCUSTOPRD"),
                  QStringLiteral("VALORFINANCRECALCNASAIDA"),
                  QStringLiteral("MANTERCMEDIOSESALDOZERO"),
                  QStringLiteral("ZERARFINANCSEZERARFISICO"),
                  QStringLiteral("USARLOGESTOQ"),
                  QStringLiteral("USARESERVA"),
                  QStringLiteral("NIVELLOCINFO"),
                  QStringLiteral("CADNIVELESTPROD"),
                  QStringLiteral("ALTCUSTOUNITPROD"),
                  QStringLiteral("ALTCUSTOREPPROD"),
                  QStringLiteral("ALTCUSTOREPBPROD"),
                  QStringLiteral("ALTCUSTOMEDPROD")};
    for (int n = 1; n <= 10; ++n)
      for (const char* limite : {"LIMNEGSALDO", "LIMNEGESTSEGSALDO", "LIMNEGESTMINSALDO", "LIMNEGESTMAXSALDO"})
        c << QLatin1String(limite) + QString::number(n);
    return c;
  }();
  return colunas;
}

// The header's columns the passes read, with its location's stock level.
const QString kColunasCabecalho = QStringLiteral(
    "A.CODCOLIGADA, A.IDMOV, A.CODTMV, A.CODLOC, A.CODFILIAL, A.DATAMOVIMENTO, B.NIVELESTOQUE, A.STATUS, "
    "A.CODLOCDESTINO, A.CODFILIALDESTINO, A.NUMEROMOV, A.IDMOVRELAC, A.CODCOLCFO, A.CODCFO, A.SEQUENCIALESTOQUE, "
    "A.DATAEMISSAO");
// Must equal the number of columns in kColunasCabecalho. CarregaMovimento splits the joined row by
// position, so a column added to the list without raising this number would be taken for the
// parameters' marker.
constexpr int kQuantasCabecalho = 16;

// The operation under way whose passes took the module parameters of that database and company
// with a header (0: none); its later passes take them as kept for it.
struct TParametrosDaOperacao {
  quint64 Operacao = 0;
  QString Banco;
  int Coligada = 0;
};
// One per thread, so operations running in different threads do not take each other's parameters
// for their own.
thread_local TParametrosDaOperacao ParametrosLidos;

// The header's statements for the connections' table hint, made once for a run: the same text
// data asked again finds its kept query at once.
struct TTextosCabecalho {
  QString Dica;
  bool Feitos = false;
  QString Parametros;  // the module parameters' own read
  // the header with its location and whether an open inventory blocks movements, with the
  // module parameters after a marker (null without their row) unless the operation holds them
  QString ComParametros, SemParametros;
  QString Locais;  // the first pass's location rows
};

// Returns texts owned by the thread. The reference stays good, but the texts behind it are built
// again once a call finds another table hint.
const TTextosCabecalho& TextosCabecalho()
{
  thread_local TTextosCabecalho textos;
  const QString dica = NoLock();
  if (textos.Feitos && textos.Dica == dica)
    return textos;
  static const QString colunasSelect = ListaColunasParametros().join(QStringLiteral(", "));
  static const QString colunasPar = [] {
    QStringList c;
    for (const QString& n : ListaColunasParametros())
      c << QStringLiteral("P.") + n;
    return c.join(QStringLiteral(", "));
  }();
  textos.Dica = dica;
  textos.Parametros = QStringLiteral("select ") + colunasSelect + QStringLiteral(" from zPAR ") + dica +
                      QStringLiteral(" where CODCOLIGADA = :CODCOLIGADA ");
  // Builds the header statement with or without the module parameters. The outer join lets a
  // movement load even when the company has no parameters row, whereas the plain join with TLOC
  // means a movement whose branch and location do not exist there yields no header. The join
  // condition names B, since in standard SQL a join binds before the comma list and could not see
  // A.
  const auto cabecalho = [&dica](bool Guardados) {
    return QStringLiteral(" select ") + kColunasCabecalho +
           (Guardados ? QString() : QStringLiteral(", P.CODCOLIGADA AS PARAMETROS, ") + colunasPar) +
           QStringLiteral(
               ", (select distinct 1 from TINVENTARIO I where I.CODCOLIGADA = A.CODCOLIGADA and I.STATUS = "
               ":STATUS and I.BLOQUEIAMOV = :BLOQUEIAMOV) as INVENTARIO from TMOV A ") +
           dica + QStringLiteral(", TLOC B ") + dica +
           (Guardados ? QString()
                      : QStringLiteral(" left outer join zPAR P ") + dica +
                            QStringLiteral(" on P.CODCOLIGADA = B.CODCOLIGADA")) +
           QStringLiteral(
               " where A.CODFILIAL = B.CODFILIAL and A.CODLOC = B.CODLOC and A.CODCOLIGADA = B.CODCOLIGADA and "
               "A.CODCOLIGADA = :CODCOLIGADA and A.IDMOV = :IDMOV ");
  };
  textos.ComParametros = cabecalho(false);
  textos.SemParametros = cabecalho(true);
  // the columns the pass reads from the location row; the movement's products are read in
  // the order of the items' key, so that SQLite takes that key rather than a walk of the
  // product index over every item of the company
  textos.Locais =
      QStringLiteral(
          "select A.IDPRD, A.SALDOFISICO2, A.SALDOFINANCEIRO2, A.CUSTOMEDIO, A.DATACUSTOMEDIO, "
          "A.CUSTOUNITARIO, A.DATACUSTOUNITARIO, A.CUSTOREPOSICAO, A.DATACUSTOREPOSICAO, "
          "A.CUSTOREPOSICAOB, A.DATACUSTOREPOSICAOB, A.PRATELEIRA, B.DATAPRIMEIRAALT from TPRDLOC A, TPRD B ") +
      dica +
      QStringLiteral(
          " where A.CODCOLIGADA = B.CODCOLIGADA and A.IDPRD = B.IDPRD and A.CODCOLIGADA = :1 and "
          "A.CODLOC = :2 and A.CODFILIAL = :3 and A.IDPRD in (select I.IDPRD from TITMMOV I where "
          "I.CODCOLIGADA = :4 and I.IDMOV = :5 order by I.NSEQITMMOV)");
  textos.Feitos = true;
  return textos;
}

}  // namespace

// Loads what the passes share and leaves FCabecalho false when the header or its type is missing,
// which makes Passo return at once and Finaliza raise. Cabecalho serves only to start the first
// pass's reads early: without it, or without its two location fields, the same statements run one
// after the other with the same result.
void TEstoque::CarregaMovimento(int CodColigada, int IdMov, TDataSet* Cabecalho)
{
  FCodColigada = CodColigada;
  FIdMov = IdMov;
  // An engine may load several movements, so what the last one left is cleared first. An inventory
  // answer that stays unset makes the block check ask the database itself.
  FCab.clear();
  FPar.clear();
  FZeraFinanceiro = false;
  FInventarioBloqueia.reset();
  const TTextosCabecalho& textos = TextosCabecalho();
  const QString& sqlPar = textos.Parametros;
  const quint64 operacao = TLeiturasOperacao::Numero();
  const QString banco = DefaultConnection() ? DefaultConnection()->DatabaseName : QString();
  // The parameters are left out of the join only when this same operation already read them for
  // the same database and company. Operation number 0 means none is under way, and then they are
  // read with each header.
  const bool guardados = operacao != 0 && ParametrosLidos.Operacao == operacao && ParametrosLidos.Banco == banco &&
                         ParametrosLidos.Coligada == CodColigada;
  const QString& sql = guardados ? textos.SemParametros : textos.ComParametros;
  // The values follow the order in which the markers appear in the text: status and block flag of
  // the inventory subselect in the column list first, then company and movement of the where
  // clause.
  const QVariantList valoresCab{QStringLiteral("A"), 1, CodColigada, IdMov};
  // ordered by an expression of the product, not its column: SQLite, which has no statistics,
  // would otherwise walk the product index over every item of the company for that order
  FItens = CreateSQLQuery(QStringLiteral(" select CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE, VALORUNITARIO, "
                                         "VALORFINANCEIRO, CODUND, DATAEMISSAO, PRATELEIRA, CODLOC from TITMMOV "
                                         "where CODCOLIGADA = :CODCOLIGADA and IDMOV = :IDMOV order by +IDPRD, "
                                         "NSEQITMMOV "),
                          {CodColigada, IdMov});
  // the first pass's location rows at the header's branch and location, which its items
  // normally take; a read not asked as made ahead is read again
  TDatabase* db = DefaultConnection();
  TField* codLoc = Cabecalho ? Cabecalho->FindField(QStringLiteral("CODLOC")) : nullptr;
  TField* codFilial = Cabecalho ? Cabecalho->FindField(QStringLiteral("CODFILIAL")) : nullptr;
  if (codLoc && codFilial && db && db->Connected() && db->Backend()->CanReadAhead()) {
    // the kept queries their reads open, each held while the other is found
    const std::shared_ptr<TQXSQuery> cab = ConsultaGuardadaFechada(sql, valoresCab, db);
    const std::shared_ptr<TQXSQuery> locais =
        ConsultaGuardadaFechada(SQLLocaisDoPasso(),
                                {CodColigada, codLoc->AsString(), codFilial->AsInteger(), CodColigada, IdMov}, db);
    QList<TQuery*> lidas;
    for (TQuery* q :
         {static_cast<TQuery*>(cab.get()), static_cast<TQuery*>(FItens.get()), static_cast<TQuery*>(locais.get())})
      if (q)
        lidas << q;
    ReadAhead(lidas);
  }
  TRegistroOperacao par;
  {
    const TConsultaGuardada q(sql, valoresCab);
    if (!q->IsEmpty()) {
      for (int i = 0; i < kQuantasCabecalho; ++i) {
        const TField* f = q->Fields(i);
        FCab.insert(QxUpperName(f->FieldName), f->Value());
      }
      // The inventory answer is the last column in both forms of the statement. With parameters
      // the row has 16 header columns, the marker, 55 parameters and the answer, 73 in all, so its
      // index is 72; without them it is 16.
      const int inventario = q->FieldCount() - 1;
      // The marker is the company code of the parameters row. Null means the outer join found no
      // such row, and the list stays empty instead of filling with nulls.
      if (!guardados && !q->Fields(kQuantasCabecalho)->IsNull())
        for (int i = kQuantasCabecalho + 1; i < inventario; ++i) {
          par.Nomes << q->Fields(i)->FieldName;
          par.Valores << q->Fields(i)->Value();
        }
      FInventarioBloqueia = !q->Fields(inventario)->IsNull();
    }
  }
  if (!FCab.isEmpty()) {
    if (guardados)
      par = RegistroDaOperacao(sqlPar, {CodColigada});
    else if (operacao != 0) {
      // Kept under the text of the parameters' own statement although they were read through the
      // join, so that later loads of the operation find them under the key that RegistroDaOperacao
      // is asked with.
      GuardaRegistroDaOperacao(sqlPar, {CodColigada}, par);
      ParametrosLidos = {operacao, banco, CodColigada};
    }
    for (qsizetype i = 0; i < par.Nomes.size(); ++i)
      FPar.insert(QxUpperName(par.Nomes.at(i)), par.Valores.at(i).isNull() ? QVariant() : par.Valores.at(i));
  }
  FCabecalho = !FCab.isEmpty();
  // each pass opens the items as they stand then
  if (!FCabecalho)
    return;
  FCodFilial = FCab.value(QStringLiteral("CODFILIAL")).toInt();
  FCodLoc = FCab.value(QStringLiteral("CODLOC")).toString();
  FNumDecCusto = FPar.value(QStringLiteral("NUMDECCUSTO")).toInt();
  FNumDecSaldo = FPar.value(QStringLiteral("NUMDECSALDO")).toInt();
  FZeraFinanceiro = FPar.value(QStringLiteral("ZERARFINANCSEZERARFISICO")).toInt() == 1;
  FTmv = CacheTMV()->GetTMV(FCab.value(QStringLiteral("CODTMV")).toString());
  // A type code the cache does not know is treated like a missing header.
  if (!FTmv) {
    FCabecalho = false;
    return;
  }
  CarregaEfeitosSaldo(FEfeitos, FTmv);
  // -1 marks the answer of LimitesAtivos as not worked out yet. It depends on the type's effects
  // and the limits just loaded, so it must be reset whenever either changes.
  FLimitesAtivos = -1;
  FTransferencia = CodigoComeca("3.1");
  // Grid quantities are moved only when both the module uses numbered grids and the type edits
  // them on its items.
  FGrade = FPar.value(QStringLiteral("USAGRDNUMERADA")).toInt() == 1 && TipoInt("EDICAOITMMOVGRD") != 0;
  FCalculoCustoPrd = FPar.value(QStringLiteral("USARCALCULOCUSTOPRD")).toInt() == 1;
  PreparaLog();
}

// True applies the movement, false reverses it. The direction decides whether items are priced
// anew or take their stored value, whether average costs are worked out and when limits are
// checked, so it must be set before each pass.
void TEstoque::SetSentido(bool Aplicando) { FAplicando = Aplicando; }

// The direct pass uses the type's effects with their own sign and AtualizaLocal the opposite one.
// For a transfer with effect "D" of 5 units, the direct pass at the origin gives -5 and the
// inverse pass at the destination +5.
void TEstoque::AtualizaLocalDireto(bool Origem, TObject*) { Passo(Origem, true); }

void TEstoque::AtualizaLocal(bool Origem, TObject*) { Passo(Origem, false); }

// Holds one query for each statement text and reopens it with new values. The engine keeps
// ownership, and the next call with the same text moves the same object, so a caller must finish
// reading a result before asking again.
TQXSQuery* TEstoque::Consulta(const QString& SQL, const QVariantList& Valores)
{
  std::unique_ptr<TQXSQuery>& q = FConsultas[SQL];
  if (!q) {
    q = OpenSQLQuery(SQL, Valores);
    q->KeepDefaultFields = true;  // the same columns at every reopening
  } else
    ReopenSQLQuery(q.get(), Valores);
  return q.get();
}

// Gives the first row only, with upper-case names, and closes the query afterwards. An empty map
// means no row; a row full of nulls is not empty, which matters for the SUM statements, as these
// return a row even when nothing matched.
QVariantMap TEstoque::Linha(const QString& SQL, const QVariantList& Valores)
{
  QVariantMap m;
  TQXSQuery* q = Consulta(SQL, Valores);
  if (!q->IsEmpty())
    for (int i = 0; i < q->FieldCount(); ++i) {
      TField* f = q->Fields()->Fields(i);
      m.insert(QxUpperName(f->FieldName), f->Value());
    }
  q->Close();
  return m;
}

// Puts FItens on the item so that formulas read the right record. The remembered record number is
// tried first and confirmed by the item's sequence, because the items may have been reopened;
// otherwise they are searched from the start. An item that is gone leaves the data set at its end.
TDataSet* TEstoque::PosicionaItem(const TItem& Item)
{
  if (Item.RecNo > 0) {
    FItens->SetRecNo(Item.RecNo);
    if (FItens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger() == Item.NSeqItmMov)
      return FItens.get();
  }
  const int NSeqItmMov = Item.NSeqItmMov;
  FItens->First();
  while (!FItens->Eof()) {
    if (FItens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger() == NSeqItmMov)
      return FItens.get();
    FItens->Next();
  }
  return FItens.get();
}

// One walk over the items at one location. Origem chooses the origin or the destination of the
// header, Normal the sign of the effects. Nothing is written until every item has been collected,
// so an error while collecting leaves the pass without any stock change.
void TEstoque::Passo(bool Origem, bool Normal)
{
  if (!FCabecalho)
    return;
  FNormal = Normal;
  // Reopened, not just rewound: an earlier pass may have stored costs on the items, and the
  // destination pass of a transfer takes its value from there.
  FItens->Close();
  FItens->Open();
  if (Origem) {
    // The origin location is that of the first item in product order, or the header's when the
    // item has none. The whole pass works at this one location; the destination comes from the
    // header alone.
    FCodLoc = FItens->IsEmpty() ? QString() : FItens->FieldByName(QStringLiteral("CODLOC"))->AsString();
    if (FCodLoc.isEmpty())
      FCodLoc = FCab.value(QStringLiteral("CODLOC")).toString();
    FCodFilial = FCab.value(QStringLiteral("CODFILIAL")).toInt();
  } else {
    FCodLoc = FCab.value(QStringLiteral("CODLOCDESTINO")).toString();
    FCodFilial = FCab.value(QStringLiteral("CODFILIALDESTINO")).toInt();
  }
  // The collections below hold the changes of a single pass. Anything left from an earlier pass
  // would be written a second time by Grava.
  FGravaTipo = false;
  FLocais.clear();
  FItensVal.clear();
  FFiliais.clear();
  FLotes.clear();
  FGrades.clear();
  FValoresNumSerie.clear();
  FPrimeiraAlteracao.clear();
  FPendenteLocal.clear();
  FPendenteFilial.clear();
  FLinhasLocal.clear();
  FLotesItem.clear();
  FLotesLidos = false;
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // A valid conversion date switches costs to branch level: averages are then kept in
  // TPRDCUSTOFILIAL and copied to the branch's locations.
  FCustoFilial = par && par->DataConvCustoFilial().isValid();

  std::vector<TItem> itens;
  for (FItens->First(); !FItens->Eof(); FItens->Next()) {
    TItem it;
    it.NSeqItmMov = FItens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger();
    it.IdPrd = FItens->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
    it.Quantidade = FItens->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat();
    it.ValorUnitario = FItens->FieldByName(QStringLiteral("VALORUNITARIO"))->AsFloat();
    it.ValorFinanceiro = FItens->FieldByName(QStringLiteral("VALORFINANCEIRO"))->AsFloat();
    it.CodUnd = FItens->FieldByName(QStringLiteral("CODUND"))->AsString();
    it.Prateleira = FItens->FieldByName(QStringLiteral("PRATELEIRA"))->AsString();
    it.CodLoc = FItens->FieldByName(QStringLiteral("CODLOC"))->AsString();
    it.RecNo = FItens->RecNo();
    itens.push_back(it);
  }
  // The products are brought into the cache together here, so that the GetProdutoCache calls of
  // ColetaItem need not read them one at a time.
  QList<int> produtos;
  produtos.reserve(qsizetype(itens.size()));
  for (const TItem& it : itens)
    produtos << it.IdPrd;
  CarregaProdutosCache(produtos);
  try {
    LeLocaisDoPasso();
    // a product's balances are checked after its last item (after every item when reversing)
    for (size_t i = 0; i < itens.size(); ++i) {
      // Works because the items come ordered by product. With products 7, 7, 9 the limits are
      // checked at the second and third items, so a balance that dips after the first line of 7
      // and recovers with the second is accepted.
      FConfereAgora = !FAplicando || i + 1 == itens.size() || itens[i + 1].IdPrd != itens[i].IdPrd;
      ColetaItem(itens[i]);
    }
    Grava();
  } catch (...) {
    // Remembered for Finaliza, which still refreshes the product rows after a failure but must not
    // set sale prices from balances that were rolled back.
    FFalhou = true;
    ReiniciaFormulaMovimento();
    throw;
  }
  ReiniciaFormulaMovimento();
}

// Turns one item into pending changes for location, branch, lots, grids and the item itself. It
// reads but does not write; Grava sends everything later. The location row it starts from is the
// one read at the start of the pass, so what earlier items of the same product changed has to be
// added from FPendenteLocal and FPendenteFilial.
void TEstoque::ColetaItem(const TItem& Item)
{
  TCacheProdutoItem* prd = GetProdutoCache(Item.IdPrd);
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // A service without balance control leaves the pass here, with no change to its location and no
  // value stored on its item.
  if (prd && prd->Tipo == QLatin1String("S") && !(par && par->ConsisteSaldoServicos()))
    return;

  auto loc = std::make_unique<TPrdLocAtualizacao>();
  auto itm = std::make_unique<TItmMovAtualizacao>();
  loc->Limpa();
  itm->Limpa();
  itm->Aplicando = FAplicando;
  itm->Chave = {FCodColigada, FIdMov, Item.NSeqItmMov};
  loc->Chave = {FCodColigada, Item.IdPrd, FCodFilial, FCodLoc};

  TLinhaLocal linha;
  linha.Linha = FLinhasLocal.value(Item.IdPrd);
  linha.Existe = !linha.Linha.isEmpty();
  if (linha.Existe) {
    // This date belongs to the product, not to the location row, so it is taken out of the map and
    // kept apart. The first item of a product decides it; Grava updates it if it writes an earlier
    // one.
    const QVariant primeira = linha.Linha.take(QStringLiteral("DATAPRIMEIRAALT"));
    if (!FPrimeiraAlteracao.contains(Item.IdPrd))
      FPrimeiraAlteracao.insert(Item.IdPrd, primeira);
  }

  std::unique_ptr<TPrdCustoFilialAtualizacao> fil;
  TLinhaLocal linhaFil;
  // Only with branch costs. A missing row leaves Existe false, and the figures then count from
  // zero.
  if (FCustoFilial) {
    fil = std::make_unique<TPrdCustoFilialAtualizacao>();
    fil->Limpa();
    fil->Chave = {FCodColigada, Item.IdPrd, FCodFilial};
    fil->CodLoc = FCodLoc;
    linhaFil.Linha = Linha(QStringLiteral(" select CUSTOMEDIO, DATACUSTOMEDIO, SALDOFISICO, SALDOFINANCEIRO, "
                                          "CUSTOUNITARIO, DATACUSTOUNITARIO from TPRDCUSTOFILIAL where CODCOLIGADA = "
                                          ":CODCOLIGADA and IDPRD = :IDPRD and CODFILIAL = :CODFILIAL"),
                           fil->Chave);
    linhaFil.Existe = !linhaFil.Linha.isEmpty();
    fil->Existe = linhaFil.Existe;
    if (linhaFil.Existe) {
      fil->DataCustoMedio = linhaFil.Valor("DATACUSTOMEDIO");
      fil->CustoMedio = linhaFil.Valor("CUSTOMEDIO");
      fil->CustoUnitario = linhaFil.Valor("CUSTOUNITARIO");
      if (!linhaFil.Valor("DATACUSTOUNITARIO").isNull())
        fil->DataCustoUnitario = linhaFil.Valor("DATACUSTOUNITARIO");
    }
  }

  loc->CodigoPrd = prd ? prd->CodigoPrd : QString();
  const QString undControle = prd ? prd->CodUndControle : QString();
  // Converts the item's unit into the product's control unit, in which balances are kept. If one
  // box holds 12 units, an item of 2 boxes has factor 12 and moves 24. Without one of the units,
  // or when both are the same, quantities are taken as they are.
  FFator = Item.CodUnd.isEmpty() || undControle.isEmpty() || Item.CodUnd == undControle
               ? 1.0
               : ConverteUnidade(Item.CodUnd, undControle);
  loc->IdPrd = Item.IdPrd;
  loc->NSeqItmMov = Item.NSeqItmMov;
  loc->ConfereAgora = FConfereAgora;
  loc->Existe = linha.Existe;
  // The change starts from the costs and shelf already stored, so that the steps below replace
  // only what the movement really alters. Dates that are null in the row are not copied.
  if (linha.Existe) {
    loc->CustoReposicao = linha.Valor("CUSTOREPOSICAO");
    loc->CustoReposicaoB = linha.Valor("CUSTOREPOSICAOB");
    loc->CustoUnitario = linha.Valor("CUSTOUNITARIO");
    loc->CustoMedio = linha.Valor("CUSTOMEDIO");
    loc->Prateleira = linha.Valor("PRATELEIRA");
    for (const char* d : {"DATACUSTOREPOSICAO", "DATACUSTOREPOSICAOB", "DATACUSTOUNITARIO", "DATACUSTOMEDIO"})
      if (!linha.Valor(d).isNull()) {
        const QVariant v = linha.Valor(d);
        if (qstrcmp(d, "DATACUSTOREPOSICAO") == 0)
          loc->DataCustoReposicao = v;
        else if (qstrcmp(d, "DATACUSTOREPOSICAOB") == 0)
          loc->DataCustoReposicaoB = v;
        else if (qstrcmp(d, "DATACUSTOUNITARIO") == 0)
          loc->DataCustoUnitario = v;
        else
          loc->DataCustoMedio = v;
      }
  }

  FEntradaValor = Efeito(11) == u'A' || (Efeito(11) == u'D' && CodigoComeca("3") && !FNormal);

  double unitario = 0, financeiro = 0;
  // Must come before the balance changes, since the financial balance below is made from the value
  // it returns.
  ValoraItem(Item, loc.get(), fil.get(), itm.get(), linha, unitario, financeiro);

  // balance changes of the item
  bool mudou = false;
  // The quantity goes through sign, unit factor and rounding. Effect "D" in a normal pass with
  // quantity 3 and factor 12 changes the balance by -36.
  for (int n = 1; n <= 10; ++n)
    if (EfeitoAtivo(Efeito(n))) {
      const double q = Arredonda(FNumDecSaldo, SinalEfeitoSaldo(Efeito(n), FNormal) * Item.Quantidade * FFator);
      loc->Saldo[n] = q;
      // The branch row keeps the quantity of balance 2 alone, the one its value and average cost
      // refer to.
      if (n == 2 && fil)
        fil->SaldoFisico = q;
      mudou = true;
    }
  if (EfeitoAtivo(Efeito(11))) {
    // Values are rounded with the decimals of costs, quantities above with those of balances.
    const double v = Arredonda(FNumDecCusto, SinalEfeitoSaldo(Efeito(11), FNormal) * financeiro);
    loc->SaldoFinanceiro2 = v;
    if (fil)
      fil->SaldoFinanceiro = v;
    mudou = true;
  }
  // The mark is stored in the normal pass only, so the inverse pass at a transfer's destination
  // does not replace what the origin pass wrote.
  const int tipo = TipoEfeitoSaldo(FTmv, EfeitoPrincipal(FEfeitos), FNormal);
  if (tipo != -1 && FNormal) {
    itm->FlagEfeitoSaldo = tipo;
    FGravaTipo = true;
  }
  if (TipoInt("USAPRATELEIRAIT") != 0 && !Item.Prateleira.isEmpty()) {
    loc->Prateleira = Item.Prateleira;
    loc->ValoresAlterados = true;
  }

  // average cost of the location
  if (FAplicando && AfetaSaldoAtual(FEfeitos) && (FEntradaValor || TipoInt("AJUSTESALDOFINANCEIRO") != 0) &&
      (prd ? prd->TipoCalculoCusto : 0) == 0) {
    // Adds what earlier items of the product did in this pass. Take a location with 10 units worth
    // 100.00 and two entries of 5 units at 60.00 and 70.00: the second sees 100 + 70 + 60 = 230.00
    // over 10 + 5 + 5 = 20 units, an average of 11.50. Without the pending part it would come to
    // 11.33 and overwrite the right one.
    const auto [pendFin, pendFis] = FPendenteLocal.value(Item.IdPrd);
    const auto [pendFilFin, pendFilFis] = fil ? FPendenteFilial.value(Item.IdPrd) : std::pair<double, double>();
    const QVariant data = FCab.value(QStringLiteral("DATAMOVIMENTO"));
    const bool manter = FPar.value(QStringLiteral("MANTERCMEDIOSESALDOZERO")).toInt() == 1;
    if (!fil) {
      const double fin =
          Arredonda(FNumDecCusto, linha.Campo("SALDOFINANCEIRO2") + Num(loc->SaldoFinanceiro2) + pendFin);
      const double fis = Arredonda(FNumDecSaldo, linha.Campo("SALDOFISICO2") + Num(loc->Saldo[2]) + pendFis);
      // An average needs a quantity to divide by. At zero the old average is kept if
      // MANTERCMEDIOSESALDOZERO asks for it, otherwise it becomes 0.
      if (fis != 0)
        loc->CustoMedio = Arredonda(FNumDecCusto, fin / fis);
      else if (!manter)
        loc->CustoMedio = 0.0;
      loc->DataCustoMedio = data;
      loc->ValoresAlterados = true;
    } else if (!(CodigoComeca("3") && FCab.value(QStringLiteral("CODFILIAL")).toInt() ==
                                          FCab.value(QStringLiteral("CODFILIALDESTINO")).toInt())) {
      // The same sum at branch level. The condition above leaves out transfers within one branch,
      // which move goods between its locations without changing the branch's totals.
      const double fin =
          Arredonda(FNumDecCusto, linhaFil.Campo("SALDOFINANCEIRO") + Num(fil->SaldoFinanceiro) + pendFilFin);
      const double fis = Arredonda(FNumDecSaldo, linhaFil.Campo("SALDOFISICO") + Num(fil->SaldoFisico) + pendFilFis);
      if (fis != 0)
        fil->CustoMedio = Arredonda(FNumDecCusto, fin / fis);
      else if (!manter)
        fil->CustoMedio = 0.0;
      fil->DataCustoMedio = data;
      // Tells the writer that the location's value is a new total and not an amount to add.
      loc->FinanceiroAbsoluto = true;
      loc->CustoMedio = fil->CustoMedio;
      loc->DataCustoMedio = data;
      // With branch costs a location is worth its whole quantity at the branch average: 4 units at
      // 11.50 make 46.00. The value of the single item does not enter here.
      loc->SaldoFinanceiro2 =
          Arredonda(FNumDecCusto, (linha.Campo("SALDOFISICO2") + Num(loc->Saldo[2]) + pendFis) * Num(fil->CustoMedio));
      loc->ValoresAlterados = true;
    }
  }

  loc->SaldoAlterado = mudou;
  // The quantity enters without value ("A" on balance 2, "N" on its value) and the type must leave
  // unit costs alone. Such an item does not touch the branch cost row.
  const bool naoCustoFil = Efeito(2) == u'A' && Efeito(11) == u'N' && TipoInt("NAOAFETARCUSTOUNIT") != 0;
  // Added only after the average was worked out, or the item would count itself twice. The sums
  // must be taken before the pointers are moved into the lists below.
  auto& pendente = FPendenteLocal[Item.IdPrd];
  pendente.first += Num(loc->SaldoFinanceiro2);
  pendente.second += Num(loc->Saldo[2]);
  FLocais.push_back(std::move(loc));
  if (fil && !naoCustoFil) {
    auto& pendenteFil = FPendenteFilial[Item.IdPrd];
    pendenteFil.first += Num(fil->SaldoFinanceiro);
    pendenteFil.second += Num(fil->SaldoFisico);
    FFiliais.push_back(std::move(fil));
  }

  // lots of the item
  if (prd && prd->ControladoPorLote) {
    // The lots of the whole movement are read at the first product that is controlled by lot, so a
    // pass without such products spends no statement on them.
    if (!FLotesLidos)
      LeLotesDoPasso();
    for (const TLoteItem& l : FLotesItem.value(Item.NSeqItmMov)) {
      auto lote = std::make_unique<TLoteAtualizacao>();
      lote->Limpa();
      lote->Chave = {FCodColigada, Item.IdPrd, FCodFilial, FCodLoc, l.IdLote};
      lote->Ausente = l.Ausente;
      // The stored lot quantity may carry a sign; its size alone is used, and the effect decides
      // the direction.
      const double q = std::fabs(l.Quantidade2);
      bool algum = false;
      for (int n = 1; n <= 10; ++n)
        if (EfeitoAtivo(Efeito(n))) {
          lote->Saldo[n] = Arredonda(FNumDecSaldo, q * SinalEfeitoSaldo(Efeito(n), FNormal) * FFator);
          algum = true;
        }
      if (algum) {
        lote->IdPrd = Item.IdPrd;
        FLotes.push_back(std::move(lote));
      }
    }
  }
  if (FGrade)
    ColetaGrades(Item);
  // Queued even when the item received no value, since Grava may still have to store the effect
  // mark on it.
  FItensVal.push_back(std::move(itm));
}

// The early read in CarregaMovimento and the pass itself must use the same text, or the rows read
// ahead would not be found.
const QString& TEstoque::SQLLocaisDoPasso() { return TextosCabecalho().Locais; }

// One statement reads the location rows of all the movement's products. A product without a row
// stays out of FLinhasLocal, and ColetaItem recognises by its empty map that the row has yet to be
// made.
void TEstoque::LeLocaisDoPasso()
{
  const TConsultaGuardada q(SQLLocaisDoPasso(), {FCodColigada, FCodLoc, FCodFilial, FCodColigada, FIdMov});
  const QString idPrd = QStringLiteral("IDPRD");
  TField* campoPrd = q->FieldByName(idPrd);
  const TLinhas linhas(q.get(), idPrd);
  for (; !q->Eof(); q->Next())
    FLinhasLocal.insert(campoPrd->AsInteger(), linhas.Atual());
}

void TEstoque::LeLotesDoPasso()
{
  // Set before the read, so that a movement without lots is not asked again for each item.
  FLotesLidos = true;
  // Counting the lot's balance rows at the location tells Grava whether to insert or change. The
  // condition on TLOTEPRD keeps only lots that belong to the item's own product.
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
      QStringLiteral("SELECT I.NSEQITMMOV, I.IDLOTE, I.QUANTIDADE2, (SELECT COUNT(*) FROM TLOTEPRDLOC L WHERE "
                     "L.CODCOLIGADA = :1 AND L.IDPRD = M.IDPRD AND L.CODFILIAL = :2 AND L.CODLOC = :3 AND L.IDLOTE = "
                     "I.IDLOTE) AS SALDOS FROM TITMLOTEPRD I (NOLOCK), TITMMOV M (NOLOCK) WHERE M.CODCOLIGADA = "
                     "I.CODCOLIGADA AND M.IDMOV = I.IDMOV AND M.NSEQITMMOV = I.NSEQITMMOV AND I.CODCOLIGADA = :4 AND "
                     "I.IDMOV = :5 AND I.IDLOTE IN (SELECT T.IDLOTE FROM TLOTEPRD T (NOLOCK) WHERE T.CODCOLIGADA = :6 "
                     "AND T.IDPRD = M.IDPRD) ORDER BY I.NSEQITMMOV, I.IDLOTE"),
      {FCodColigada, FCodFilial, FCodLoc, FCodColigada, FIdMov, FCodColigada});
  TField* seq = q->FieldByName(QStringLiteral("NSEQITMMOV"));
  TField* idLote = q->FieldByName(QStringLiteral("IDLOTE"));
  TField* quantidade = q->FieldByName(QStringLiteral("QUANTIDADE2"));
  TField* saldos = q->FieldByName(QStringLiteral("SALDOS"));
  for (; !q->Eof(); q->Next())
    FLotesItem[seq->AsInteger()].push_back({idLote->AsInteger(), quantidade->AsFloat(), saldos->AsInteger() == 0});
}

void TEstoque::ColetaGrades(const TItem& Item)
{
  // The rows are copied first and their query is released at the end of the block, before the loop
  // runs a further statement for each of them.
  std::vector<std::pair<QVariant, QVariant>> grades;
  std::vector<double> quantidades;
  {
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral(
                         " select CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, CODGRD, NSEQITMGRD, QUANTIDADE, "
                         "QUANTIDADEARECEBER from TITMMOVGRD where CODCOLIGADA = :CODCOLIGADA and IDMOV = :IDMOV and "
                         "NSEQITMMOV = :NSEQITMMOV and IDPRD = :IDPRD "),
                     {FCodColigada, FIdMov, Item.NSeqItmMov, Item.IdPrd});
    for (; !q->Eof(); q->Next()) {
      grades.emplace_back(q->FieldByName(QStringLiteral("CODGRD"))->Value(),
                          q->FieldByName(QStringLiteral("NSEQITMGRD"))->Value());
      quantidades.push_back(q->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat());
    }
  }
  for (size_t i = 0; i < grades.size(); ++i) {
    auto grade = std::make_unique<TGradeAtualizacao>();
    grade->Limpa();
    grade->Chave = {FCodColigada, Item.IdPrd, FCodFilial, FCodLoc, grades[i].first, grades[i].second};
    // the balance row alone tells whether it exists, also when its grid item is gone
    grade->Existe = !Linha(QStringLiteral(" select A.CODCOLIGADA, CODFILIAL, CODLOC, IDPRD, A.CODGRD, "
                                          "A.NSEQITMGRD, B.CODITMGRD, B.DESCRICAO from TITMGRDPRDLOC A left join "
                                          "TITMGRD B on A.CODCOLIGADA = B.CODCOLIGADA and A.CODGRD = B.CODGRD and "
                                          "A.NSEQITMGRD = B.NSEQITMGRD where A.CODCOLIGADA = :CODCOLIGADA and "
                                          "CODFILIAL = :CODFILIAL and CODLOC = :CODLOC and IDPRD = :IDPRD and "
                                          "A.CODGRD = :CODGRD and A.NSEQITMGRD = :NSEQITMGRD "),
                           {FCodColigada, FCodFilial, FCodLoc, Item.IdPrd, grades[i].first, grades[i].second})
                         .isEmpty();
    bool algum = false;
    for (int n = 1; n <= 10; ++n)
      if (EfeitoAtivo(Efeito(n))) {
        // Grid quantities come in the item's unit and use the item's conversion factor, like the
        // item's own quantity. A row no effect reaches is dropped.
        grade->Saldo[n] = Arredonda(FNumDecSaldo, quantidades[i] * SinalEfeitoSaldo(Efeito(n), FNormal) * FFator);
        algum = true;
      }
    if (algum)
      FGrades.push_back(std::move(grade));
  }
}

// Decides the unit and total value of an item. When reversing it hands back the stored value; an
// entry takes it from a related movement, from the origin of a transfer or from a formula; an exit
// from a related movement, a formula or the product's cost method. Financeiro feeds the financial
// balance in ColetaItem, while Itm receives what Grava stores on the item.
void TEstoque::ValoraItem(const TItem& Item, TPrdLocAtualizacao* Loc, TPrdCustoFilialAtualizacao* Fil,
                          TItmMovAtualizacao* Itm, const TLinhaLocal& Linha, double& Unitario, double& Financeiro)
{
  Unitario = Financeiro = 0;
  const bool transf = CodigoComeca("3");
  const double qtd = Item.Quantidade * FFator;
  // Value per control unit, as qtd already includes the conversion factor: 120.00 for 2 boxes of
  // 12 gives 5.00 a unit. A zero quantity gives 0 rather than a division by zero.
  auto custoUnitario = [&](double Valor) { return qtd == 0 ? 0.0 : Arredonda(FNumDecCusto, Valor / qtd); };
  TDataSet* itemDs = PosicionaItem(Item);
  // A type without a formula code values the item at 0. The formula reads the record on which
  // PosicionaItem left the items.
  auto formula = [&](const char* Campo) {
    const QString codigo = TipoTexto(Campo);
    return codigo.isEmpty() ? 0.0 : CalculaFormula(codigo, itemDs, FNumDecCusto);
  };
  if (!FAplicando) {
    // A reversal does not price anything again: it takes back the value stored when the movement
    // was applied, even if costs have changed since then.
    Financeiro = FNormal && !transf ? 0.0 : Item.ValorFinanceiro;
    return;
  }
  const QVariant data = FCab.value(QStringLiteral("DATAMOVIMENTO"));
  TCacheProdutoItem* prd = GetProdutoCache(Item.IdPrd);
  const int metodo = prd ? prd->TipoCalculoCusto : 0;
  if (FEntradaValor) {
    // The cost of the related movement has precedence over transfer and formula, both here and for
    // exits.
    if (TipoInt("USARCUSTOMOVRELAC") != 0) {
      Unitario = ValorRelacionado(Item);
      Financeiro = Arredonda(FNumDecCusto, qtd * Unitario);
      Itm->ValorUnitario = Unitario;
      Itm->ValorFinanceiro = Financeiro;
    } else if (transf && (TipoInt("USAFRMVALFINTRANSF") == 0 ||
                          (FCustoFilial && FCab.value(QStringLiteral("CODFILIAL")).toInt() ==
                                               FCab.value(QStringLiteral("CODFILIALDESTINO")).toInt()))) {
      // The destination receives what the origin pass stored on the item, so the value that left
      // is the value that arrives. That is the reason Passo reopens the items.
      Financeiro = Item.ValorFinanceiro;
      Unitario = Item.ValorUnitario;
    } else {
      Financeiro = formula("CODFRMVALORFINANC");
      Unitario = custoUnitario(Financeiro);
      // On a transfer the item keeps the figures written by the origin pass, even when a formula
      // values the entry at the destination.
      if (!transf) {
        Itm->ValorUnitario = Unitario;
        Itm->ValorFinanceiro = Financeiro;
      }
    }
    if (TipoInt("ACEITANUMSERIE") == 1 && FCalculoCustoPrd && metodo == 3)
      ValorEspecificoNumSerie(Item, Unitario, false);
    if (TipoInt("NAOAFETARCUSTOUNIT") == 0) {
      // A movement entered late must not replace a newer cost. If the stored unit cost is dated 10
      // March, one of 5 March leaves it alone, while one of 10 March or later takes over. The
      // branch row is judged by its own date.
      if (!Linha.Existe || !Posterior(Linha.Valor("DATACUSTOUNITARIO"), data)) {
        Loc->CustoUnitario = Unitario;
        Loc->DataCustoUnitario = data;
      }
      if (Fil && (!Fil->Existe || !Posterior(Fil->DataCustoUnitario, data))) {
        Fil->CustoUnitario = Unitario;
        Fil->DataCustoUnitario = data;
      }
    }
    Loc->ValoresAlterados = true;
    CustosReposicao(itemDs, Loc);
    return;
  }
  // an item that takes value out
  if (TipoInt("USARCUSTOMOVRELAC") != 0) {
    Unitario = ValorRelacionado(Item);
    Financeiro = Arredonda(FNumDecCusto, qtd * Unitario);
    Itm->ValorUnitario = Unitario;
    Itm->ValorFinanceiro = Financeiro;
  } else if (Efeito(11) == u'D' && (TipoInt("AJUSTESALDOFINANCEIRO") != 0 || TipoInt("AJUSTARCUSTOMEDIOFILIAL") != 0)) {
    Financeiro = formula("CODFRMVALORFINANC");
    Unitario = custoUnitario(Financeiro);
    Itm->ValorUnitario = Unitario;
    Itm->ValorFinanceiro = Financeiro;
  } else if (Efeito(11) == u'D') {
    double base;
    if (FCustoFilial) {
      // The branch figures are read again as they stand now. The method has to be called through
      // this, because the parameter Linha hides its name here.
      const QVariantMap f =
          this->Linha(QStringLiteral("select SALDOFISICO, SALDOFINANCEIRO, CUSTOMEDIO from TPRDCUSTOFILIAL where "
                                     "CODCOLIGADA = :1 and IDPRD = :2 and CODFILIAL = :3"),
                      {FCodColigada, Item.IdPrd, FCodFilial});
      Unitario = Num(f.value(QStringLiteral("CUSTOMEDIO")));
      const double fis = Num(f.value(QStringLiteral("SALDOFISICO")));
      // Optionally values the exit at balance over quantity in place of the stored, rounded
      // average. For 4 units worth 10.01 with an average of 2.50, the quotient 2.5025 takes out
      // 10.01 and leaves zero, while the average would take out 10.00 and leave 0.01 behind.
      base = FPar.value(QStringLiteral("VALORFINANCRECALCNASAIDA")).toInt() == 1 && fis != 0
                 ? Currency(Num(f.value(QStringLiteral("SALDOFINANCEIRO"))) / fis).ToDouble()
                 : Unitario;
    } else {
      Unitario = Linha.Campo("CUSTOMEDIO");
      const double fis = Linha.Campo("SALDOFISICO2");
      base = FPar.value(QStringLiteral("VALORFINANCRECALCNASAIDA")).toInt() == 1 && fis != 0
                 ? Currency(Linha.Campo("SALDOFINANCEIRO2") / fis).ToDouble()
                 : Unitario;
    }
    Unitario = CustoUnitarioMetodo(Item, metodo, Unitario);
    Financeiro = ValorSaidaMetodo(Item, metodo, base);
    // One item may draw on several lots with different prices, so the unit value is the total over
    // the quantity: 2 units at 10.00 and 1 at 16.00 give 36.00 / 3 = 12.00.
    if (FCalculoCustoPrd && (metodo == 1 || metodo == 2))
      Unitario = custoUnitario(Financeiro);
    Itm->ValorUnitario = Unitario;
    Itm->ValorFinanceiro = Financeiro;
  }
  // An adjustment that takes value out lowers the specific value of the serial numbers by the unit
  // value, whereas an entry sets it.
  if (TipoInt("USARCUSTOMOVRELAC") == 0 && TipoInt("ACEITANUMSERIE") == 1 && FCalculoCustoPrd && metodo == 3 &&
      (TipoInt("AJUSTESALDOFINANCEIRO") != 0 || TipoInt("AJUSTARCUSTOMEDIOFILIAL") != 0))
    ValorEspecificoNumSerie(Item, Unitario, true);
  CustosReposicao(itemDs, Loc);
}

// Unit cost by the product's method: 1 and 2 read the lots the item was assigned, 3 its serial
// numbers, 4 one of the product's five prices. Other methods, and a module without product cost
// methods, keep the average passed in.
double TEstoque::CustoUnitarioMetodo(const TItem& Item, int Metodo, double CustoMedio)
{
  if (!FCalculoCustoPrd)
    return CustoMedio;
  const QVariantList chave{FCodColigada, FCodColigada, FIdMov, Item.NSeqItmMov};
  switch (Metodo) {
  case 1:
  case 2:
    // These tables are not present in every database. Without them the cost is 0 and no statement
    // is sent that would fail.
    if (!ExisteTabelaEstoque(QStringLiteral("TITMLOTEPEPSUEPS")) ||
        !ExisteTabelaEstoque(QStringLiteral("TLOTEPEPSUEPS")))
      return 0;
    return Num(ExecSQLValor(QStringLiteral("select VALORUNITARIO from TLOTEPEPSUEPS where CODCOLIGADA = :1 and IDLOTE "
                                           "in ( select IDLOTE from TITMLOTEPEPSUEPS where CODCOLIGADA = :2 and IDMOV "
                                           "= :3 and NSEQITMMOV = :4 )"),
                            chave, 0));
  case 3:
    if (!ExisteTabelaEstoque(QStringLiteral("TITMNUMSERIEPRD")) || !ExisteTabelaEstoque(QStringLiteral("TNUMSERIE")))
      return 0;
    return Num(ExecSQLValor(QStringLiteral("select VALORESPECIFICO from TNUMSERIE where CODCOLIGADA = :1 and NUMSERIE "
                                           "in ( select NUMSERIE from TITMNUMSERIEPRD where CODCOLIGADA = :2 and "
                                           "IDMOV = :3 and NSEQITMMOV = :4)"),
                            chave, 0));
  case 4: {
    TCacheProdutoItem* prd = GetProdutoCache(Item.IdPrd);
    // CustoPadrao is a price number and must lie between 1 and 5; outside that range, or for an
    // unknown product, the cost is 0.
    return prd && prd->CustoPadrao >= 1 && prd->CustoPadrao <= 5 ? prd->GetPreco(prd->CustoPadrao).ToDouble() : 0.0;
  }
  default: return CustoMedio;
  }
}

// Total value of an exit. Without methods, or with one outside 1 to 4, it is quantity times Base.
// Methods 1 and 2 add up price times quantity over the lots used, so two lots with 2 at 10.00 and
// 1 at 16.00 give 36.00 before the unit factor.
double TEstoque::ValorSaidaMetodo(const TItem& Item, int Metodo, double Base)
{
  const double qtd = FFator * Item.Quantidade;
  if (!FCalculoCustoPrd || Metodo < 1 || Metodo > 4)
    return Arredonda(FNumDecCusto, qtd * Base);
  if (Metodo == 1 || Metodo == 2) {
    if (!ExisteTabelaEstoque(QStringLiteral("TITMLOTEPEPSUEPS")) ||
        !ExisteTabelaEstoque(QStringLiteral("TLOTEPEPSUEPS")))
      return 0;
    const double soma =
        Num(ExecSQLValor(QStringLiteral("select  sum (L.VALORUNITARIO * I.QUANTIDADE) from TITMLOTEPEPSUEPS I, "
                                        "TLOTEPEPSUEPS L where I.CODCOLIGADA = L.CODCOLIGADA and I.IDLOTE=L.IDLOTE and "
                                        "I.CODCOLIGADA=:1 and I.IDMOV=:2  and I.NSEQITMMOV=:3 and L.CODFILIAL=:4"),
                         {FCodColigada, FIdMov, Item.NSeqItmMov, FCodFilial}, 0));
    return Arredonda(FNumDecCusto, FFator * soma);
  }
  // the specific value of the serial numbers or the standard price, per unit
  return Arredonda(FNumDecCusto, qtd * CustoUnitarioMetodo(Item, Metodo, 0));
}

// Only queues the change. Grava sends it after the balances and before GravaNumSeries.
void TEstoque::ValorEspecificoNumSerie(const TItem& Item, double Valor, bool Subtrai)
{
  if (!ExisteTabelaEstoque(QStringLiteral("TITMNUMSERIEPRD")) || !ExisteTabelaEstoque(QStringLiteral("TNUMSERIE")))
    return;
  FValoresNumSerie.push_back({Item.NSeqItmMov, Valor, Subtrai});
}

// The answer is kept for the life of the engine, so the catalogue is asked once for each table
// however many items need it.
bool TEstoque::ExisteTabelaEstoque(const QString& Tabela)
{
  auto i = FTabelas.constFind(Tabela);
  if (i != FTabelas.constEnd())
    return *i;
  const bool existe = ExisteTabela(DefaultConnection(), Tabela);
  FTabelas.insert(Tabela, existe);
  return existe;
}

// Moves the serial numbers of the items by the same effects as the balances. Items without serial
// numbers are left out by the EXISTS condition.
void TEstoque::GravaNumSeries()
{
  if (!ExisteTabelaEstoque(QStringLiteral("TITMNUMSERIEPRD")))
    return;
  struct TLinha {
    int NSeqItmMov, IdPrd;
    QString Codigo;
  };
  // The type chooses which product code the messages show; anything but 1, 3 or 5 means CODIGOPRD.
  const QString qual = TipoTexto("QUALCODIGOIT");
  const char* colCodigo = qual == QLatin1String("1")   ? "CODIGOREDUZIDO"
                          : qual == QLatin1String("3") ? "NUMNOFABRIC"
                          : qual == QLatin1String("5") ? "CODIGOAUXILIAR"
                                                       : "CODIGOPRD";
  std::vector<TLinha> linhas;
  {
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
        QStringLiteral("SELECT I.NSEQITMMOV, I.IDPRD, P.CODIGOPRD,        P.CODIGOREDUZIDO, P.NUMNOFABRIC, "
                       "P.CODIGOAUXILIAR FROM TITMMOV I (NOLOCK), TPRD P (NOLOCK) WHERE I.CODCOLIGADA = P.CODCOLIGADA "
                       "AND I.IDPRD = P.IDPRD AND   I.CODCOLIGADA = :CODCOLIGADA AND I.IDMOV = :IDMOV AND   EXISTS "
                       "(SELECT 1 FROM TITMNUMSERIEPRD IT               WHERE IT.CODCOLIGADA = I.CODCOLIGADA       "
                       "        AND   IT.IDMOV = I.IDMOV               AND   IT.NSEQITMMOV = I.NSEQITMMOV) ORDER BY "
                       "I.NSEQITMMOV"),
        {FCodColigada, FIdMov});
    for (; !q->Eof(); q->Next())
      linhas.push_back({q->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(),
                        q->FieldByName(QStringLiteral("IDPRD"))->AsInteger(),
                        q->FieldByName(QLatin1String(colCodigo))->AsString()});
  }
  // The ten signs sit at positions 0 to 9, one below the balance number, and 0 stands for a
  // balance without effect. Effects "A" on balance 1 and "D" on balance 2 in a normal pass start
  // the list with 1, -1.
  std::array<int, 10> sinais{};
  for (int n = 1; n <= 10; ++n)
    sinais[size_t(n - 1)] = EfeitoAtivo(Efeito(n)) ? SinalEfeitoSaldo(Efeito(n), FNormal) : 0;
  const bool entrada = SinalEfeitoSaldo(Efeito(2), FNormal) == 1;
  for (const TLinha& l : linhas) {
    try {
      std::unique_ptr<TNumSeriePrd> numeros = CriaNumSeriePrd(FCodColigada, l.IdPrd);
      numeros->AtualizaEstoque(entrada, FIdMov, l.NSeqItmMov, sinais, ConsisteSaldo, Estorno, FCodFilial, FCodLoc,
                               nullptr);
    } catch (const Exception& e) {
      // The error is raised again as a balance error with the product's code in front, since the
      // original message may not say which item failed.
      throw EErroSaldo(QStringLiteral("Produto: ") + l.Codigo + QStringLiteral(" - ") + e.Message());
    }
  }
}

void TEstoque::CustosReposicao(TDataSet* Item, TPrdLocAtualizacao* Loc)
{
  // Replacement costs are set only when applying, and for codes starting with 3 only in the
  // inverse pass, that is at the destination.
  if (!FAplicando || (FNormal && CodigoComeca("3")))
    return;
  const QVariant data = FCab.value(QStringLiteral("DATAMOVIMENTO"));
  if (TipoInt("AFETACUSTOREP") != 0) {
    const QString c = TipoTexto("CODFRMCUSTOREP");
    // A type that affects the cost but names no formula stores 0.
    Loc->CustoReposicao = c.isEmpty() ? 0.0 : CalculaFormula(c, Item, FNumDecCusto);
    Loc->DataCustoReposicao = data;
    Loc->ValoresAlterados = true;
  }
  if (TipoInt("AFETACUSTOREPB") != 0) {
    const QString c = TipoTexto("CODFRMCUSTOREPB");
    Loc->CustoReposicaoB = c.isEmpty() ? 0.0 : CalculaFormula(c, Item, FNumDecCusto);
    Loc->DataCustoReposicaoB = data;
    Loc->ValoresAlterados = true;
  }
}

double TEstoque::ValorRelacionado(const TItem& Item)
{
  // With USARCOPIA the cost comes from the item this one was the origin of, found through the item
  // relations. Otherwise it comes from an item of the same product in the movement named in the
  // header's IDMOVRELAC. No row gives 0.
  if (TipoInt("USARCOPIA") == 1)
    return Num(ExecSQLValor(QStringLiteral("SELECT VALORUNITARIO FROM TITMMOV, TITMMOVRELAC WHERE "
                                           "TITMMOV.CODCOLIGADA = :1 AND TITMMOV.IDMOV = TITMMOVRELAC.IDMOVDESTINO "
                                           "AND TITMMOV.NSEQITMMOV = TITMMOVRELAC.NSEQITMMOVDESTINO AND "
                                           "TITMMOVRELAC.CODCOLORIGEM = :2 AND TITMMOVRELAC.IDMOVORIGEM = :3 AND "
                                           "TITMMOVRELAC.NSEQITMMOVORIGEM = :4"),
                            {FCodColigada, FCodColigada, FIdMov, Item.NSeqItmMov}, 0));
  return Num(ExecSQLValor(QStringLiteral("SELECT VALORUNITARIO FROM TITMMOV(NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                         "IDMOV = :2 AND IDPRD = :3"),
                          {FCodColigada, FCab.value(QStringLiteral("IDMOVRELAC")), Item.IdPrd}, 0));
}

// Writes what the pass collected: items, location balances, grids, lots, serial numbers, branch
// costs and at last the stock sequence. Everything goes in one transaction. If the caller already
// opened one, Grava neither commits nor rolls back and only passes the exception on.
void TEstoque::Grava()
{
  TDatabase* db = DefaultConnection();
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    for (const auto& i : FItensVal) {
      i->GravaTipo = FGravaTipo;
      i->MontaComando(i->Chave);
    }
    // a column the processing of the movement left to the items' write goes in it when each
    // item it names is written here by its values, and no statement of the type's mark alone
    // goes to every item; those statements then count their rows
    TColunaItensAdiada* adiada = propria ? nullptr : TColunaItensAdiada::Do(FCodColigada, FIdMov);
    if (adiada && adiada->Pendente() && std::none_of(FItensVal.begin(), FItensVal.end(), [this](const auto& I) {
          return FGravaTipo && !I->TemValores;
        })) {
      const auto escrito = [this](int NSeq) {
        return std::any_of(FItensVal.begin(), FItensVal.end(), [&](const auto& I) {
          return I->TemValores && I->Chave.value(1).toInt() == FIdMov && I->Chave.value(2).toInt() == NSeq;
        });
      };
      if (std::all_of(adiada->Itens().begin(), adiada->Itens().end(), escrito)) {
        // The command is built a second time because it now carries the deferred column as well.
        // Gravada then tells the holder that it need not write the column itself.
        for (const auto& i : FItensVal)
          if (adiada->Itens().contains(i->Chave.value(2).toInt())) {
            i->ColunaAdiada = adiada->Coluna();
            i->ValorAdiado = adiada->Valor();
            i->MontaComando(i->Chave);
          }
        adiada->Gravada();
      }
    }
    // item values: items whose statements differ only in the item are written by one
    std::vector<std::pair<TItmMovAtualizacao*, QVariantList>> alteracoesItens;
    for (const auto& i : FItensVal) {
      if (!i->TemValores && !FGravaTipo)
        continue;
      // the type's mark alone goes to every item of the movement
      const bool todos = FGravaTipo && !i->TemValores;
      // Three items that receive the same values become one statement with three sequence numbers.
      // An entry meant for every item has an empty list and does not take part in this grouping.
      auto mesma = std::find_if(alteracoesItens.begin(), alteracoesItens.end(), [&](const auto& A) {
        return !todos && !A.second.isEmpty() && A.first->MesmaAlteracao(*i);
      });
      if (mesma != alteracoesItens.end())
        mesma->second << i->Chave[2];
      else
        alteracoesItens.emplace_back(i.get(), todos ? QVariantList() : QVariantList{i->Chave[2]});
      if (todos)
        break;
    }
    // a location row written next: the item changes go with its statement
    bool localSegue = !FCodLoc.isEmpty();
    if (localSegue)
      localSegue = std::any_of(FLocais.begin(), FLocais.end(),
                               [](const auto& L) { return L->SaldoAlterado || L->ValoresAlterados; });
    for (size_t n = 0; n < alteracoesItens.size(); ++n) {
      const auto& [i, itens] = alteracoesItens[n];
      // The expected row count is given only when a deferred column travels along; -1 asks for no
      // count.
      const int linhas = i->ColunaAdiada.isEmpty() ? -1 : int(std::max<qsizetype>(itens.size(), 1));
      // Statements followed by another one are sent together with it to spare a round trip. The
      // last goes alone unless a location row is sure to follow.
      if (localSegue || n + 1 < alteracoesItens.size())
        i->ExecutaItensComOProximo(itens, linhas);
      else
        i->ExecutaItens(itens, linhas);
    }
    // location balances
    // a row missing when read exists once an earlier row of the pass wrote it (the pass has
    // one location: the product tells the row)
    const QVariant data = FCab.value(QStringLiteral("DATAMOVIMENTO"));
    // each row written but the last goes with the statement that follows it; the last too when
    // the pass draws the stock sequence below, or a holder of the movement sends what waits
    size_t ultimoLocal = FLocais.size();
    if (!FCodLoc.isEmpty())
      for (size_t n = 0; n < FLocais.size(); ++n)
        if (FLocais[n]->SaldoAlterado || FLocais[n]->ValoresAlterados)
          ultimoLocal = n;
    // Past the end of the list means that even the last row has a statement after it to travel
    // with.
    if (FCab.value(QStringLiteral("SEQUENCIALESTOQUE")).isNull() || DonoEnviaEscritas(propria))
      ultimoLocal = FLocais.size();
    // the rows written, in their order, with whether the log takes them
    std::vector<std::pair<size_t, bool>> escritas;
    QSet<int> anteriores;
    for (size_t n = 0; n < FLocais.size(); ++n) {
      TPrdLocAtualizacao* l = FLocais[n].get();
      const int idPrd = l->Chave[1].toInt();
      const bool anterior = anteriores.contains(idPrd);
      anteriores.insert(idPrd);
      if (!l->SaldoAlterado && !l->ValoresAlterados)
        continue;
      if (anterior)
        l->Existe = true;
      if (FCodLoc.isEmpty())
        continue;
      l->MontaComando(l->Chave);
      // The same key as PreparaLog builds, product code, blank and company: "100 1" for product
      // 100 of company 1.
      escritas.emplace_back(n, FLog && FProdutosLog.contains(l->CodigoPrd + u' ' + QString::number(FCodColigada)));
    }
    // rows next to each other that change existing rows of different products alike, that
    // neither the log nor a check reads between their writes, go in one statement
    const auto junta = [&](size_t E) {
      // A row that has to be inserted, logged or checked right after its write stays on its own,
      // since each of these needs the writes in their exact order.
      const TPrdLocAtualizacao* l = FLocais[escritas[E].first].get();
      return l->Existe && !escritas[E].second && !LeAposGravar(l);
    };
    for (size_t e = 0; e < escritas.size();) {
      size_t fim = e + 1;
      std::vector<const TPrdLocAtualizacao*> grupo{FLocais[escritas[e].first].get()};
      QString sqlGrupo;
      QVariantList valoresGrupo;
      if (junta(e)) {
        QSet<int> produtos{grupo.front()->IdPrd};
        while (fim < escritas.size() && junta(fim)) {
          const TPrdLocAtualizacao* l = FLocais[escritas[fim].first].get();
          // The group ends at a different statement or at a product it already holds. A product's
          // second change builds on the first, so both cannot go in a single update.
          if (l->SQL != grupo.front()->SQL || produtos.contains(l->IdPrd))
            break;
          produtos.insert(l->IdPrd);
          grupo.push_back(l);
          ++fim;
        }
        // When the changes cannot be combined, only the first row is handled now and the loop
        // comes back for the others.
        if (!TPrdLocAtualizacao::MontaAlteracaoConjunta(grupo, sqlGrupo, valoresGrupo))
          fim = e + 1;
      }
      const bool comOProximo = escritas[fim - 1].first < ultimoLocal;
      const bool junto = fim > e + 1;
      if (junto) {
        if (comOProximo)
          ExecSQLCommandWithNextDB(nullptr, sqlGrupo, valoresGrupo);
        else
          ExecSQLCommand(sqlGrupo, valoresGrupo);
      }
      // The follow-up work is done row by row even for a joint write: check, log and the product's
      // first-change date.
      for (; e < fim; ++e) {
        TPrdLocAtualizacao* l = FLocais[escritas[e].first].get();
        const bool registra = escritas[e].second;
        // Read before the write, for the log shows the balances both before and after. Logged rows
        // are kept out of groups, so this is still the state before their own change.
        QVariantMap antes;
        if (registra)
          antes = Linha(QStringLiteral(" select SALDOFISICO1,SALDOFISICO2,SALDOFISICO3,SALDOFISICO4,SALDOFISICO5,"
                                       "SALDOFISICO6,  SALDOFISICO7,SALDOFISICO8,SALDOFISICO9,SALDOFISICO10  from "
                                       "TPRDLOC ") +
                            NoLock() +
                            QStringLiteral(" where CODCOLIGADA = :CODCOLIGADA and IDPRD = :IDPRD and CODFILIAL = "
                                           ":CODFILIAL  and CODLOC = :CODLOC"),
                        l->Chave);
        if (!junto) {
          if (comOProximo)
            l->ExecutaComOProximo();
          else
            l->Executa();
        }
        // The limits are checked on the row as written. A breach raises from here, and the catch
        // below undoes the transaction if it was opened here.
        PosAtualizacaoPrdLoc(l);
        if (registra)
          GravaLog(l, antes);
        // the product's first-change date as the pass read it with the location row, or as it
        // wrote it for an earlier row
        auto primeira = FPrimeiraAlteracao.find(l->IdPrd);
        if (primeira == FPrimeiraAlteracao.end())
          primeira =
              FPrimeiraAlteracao.insert(l->IdPrd, Linha(QStringLiteral("select DATAPRIMEIRAALT from TPRD ") + NoLock() +
                                                            QStringLiteral(
                                                                " where CODCOLIGADA = :CODCOLIGADA and IDPRD = :IDPRD"),
                                                        {FCodColigada, l->IdPrd})
                                                      .value(QStringLiteral("DATAPRIMEIRAALT")));
        // The earliest movement date wins: with 10 March stored, a movement of 5 March replaces it
        // and one of 12 March does not. The new date is remembered so that further rows of the
        // product do not write it again.
        if (primeira->isNull() || primeira->toDateTime() > data.toDateTime()) {
          ExecSQLCommand(QStringLiteral("update TPRD set DATAPRIMEIRAALT = :DATAPRIMEIRAALT where CODCOLIGADA = "
                                        ":CODCOLIGADA and IDPRD = :IDPRD"),
                         {data, FCodColigada, l->IdPrd});
          *primeira = data;
        }
      }
    }
    // grid balances
    for (size_t n = 0; n < FGrades.size(); ++n) {
      TGradeAtualizacao* g = FGrades[n].get();
      // Two items may hit the same grid row. Once an earlier one in the pass has made it, the
      // later one must change it and not insert it again.
      for (size_t k = 0; k < n && !g->Existe; ++k)
        if (FGrades[k]->Chave == g->Chave)
          g->Existe = true;
      g->MontaComando(g->Chave);
      g->Executa();
      if (g->Confere)
        ConsisteGrade(g);
    }
    // lot balances
    QSet<QString> lotesIncluidos;
    if (!FLocais.empty())
      for (size_t n = 0; n < FLotes.size(); ++n) {
        TLoteAtualizacao* l = FLotes[n].get();
        // a row missing when the lot was read is made, once; else the row is changed where
        // it exists and made where the change found none
        QString chave;
        // The separator character keeps keys apart that would otherwise join to the same text,
        // such as 1 with 23 and 12 with 3.
        for (const QVariant& v : std::as_const(l->Chave))
          chave += v.toString() + QChar(0x1f);
        bool inclui = l->Ausente && !lotesIncluidos.contains(chave);
        if (!inclui) {
          l->Existe = true;
          l->MontaComando(l->Chave);
          // An update that reaches no row means the balance row does not exist after all, and it
          // is inserted in the next step.
          inclui = l->Executa() == 0;
        }
        if (inclui) {
          l->Existe = false;
          l->MontaComando(l->Chave);
          l->Executa();
          lotesIncluidos.insert(chave);
        }
        if (l->Confere)
          ConsisteLote(l);
      }
    for (const TValorNumSerie& v : FValoresNumSerie)
      ExecSQLCommand(QStringLiteral("UPDATE TNUMSERIE SET VALORESPECIFICO = ") +
                         (v.Subtrai ? QStringLiteral("VALORESPECIFICO - :1") : QStringLiteral(":1")) +
                         QStringLiteral(" WHERE CODCOLIGADA = :2 AND NUMSERIE IN   (SELECT NUMSERIE FROM "
                                        "TITMNUMSERIEPRD WHERE CODCOLIGADA = :3    AND    IDMOV = :4 AND NSEQITMMOV = "
                                        ":5)"),
                     {v.Valor, FCodColigada, FCodColigada, FIdMov, v.NSeqItmMov});
    // Comes after the specific values were written, so the values queued by the pass are already
    // stored when the serial numbers are moved.
    if (TipoInt("ACEITANUMSERIE") == 1)
      GravaNumSeries();
    // branch costs, and the branch average cost on the branch's other locations
    anteriores.clear();
    for (size_t n = 0; n < FFiliais.size(); ++n) {
      TPrdCustoFilialAtualizacao* f = FFiliais[n].get();
      // Taken before Existe may be forced to true below. The copy to the other locations depends
      // on whether the row was there when it was read.
      const bool existia = f->Existe;
      const int idPrd = f->Chave[1].toInt();
      // A second item of the product finds the row its predecessor wrote and must change it.
      if (anteriores.contains(idPrd))
        f->Existe = true;
      anteriores.insert(idPrd);
      f->MontaComando(f->Chave);
      f->Executa();
      TCacheProdutoItem* prd = GetProdutoCache(idPrd);
      if (FAplicando && existia && AfetaSaldoAtual(FEfeitos) &&
          (FEntradaValor || TipoInt("AJUSTESALDOFINANCEIRO") != 0) && (prd ? prd->TipoCalculoCusto : 0) == 0 &&
          (FNormal || (CodigoComeca("3") && FCab.value(QStringLiteral("CODFILIAL")).toInt() !=
                                                FCab.value(QStringLiteral("CODFILIALDESTINO")).toInt())) &&
          !f->CustoMedio.isNull()) {
        std::unique_ptr<TQXSQuery> q =
            OpenSQLQuery(QStringLiteral(
                             "SELECT CODLOC, SALDOFISICO2 FROM TPRDLOC(NOLOCK) WHERE CODCOLIGADA=:1 AND IDPRD=:2 AND "
                             "CODFILIAL=:3"),
                         f->Chave);
        // The other locations are collected first, so the query is released before the rows it was
        // reading are updated. The pass's own location is left out, as its average was already set
        // in ColetaItem.
        std::vector<std::pair<QString, double>> locais;
        for (; !q->Eof(); q->Next())
          if (q->FieldByName(QStringLiteral("CODLOC"))->AsString() != f->CodLoc)
            locais.emplace_back(q->FieldByName(QStringLiteral("CODLOC"))->AsString(),
                                q->FieldByName(QStringLiteral("SALDOFISICO2"))->AsFloat());
        q.reset();
        // Each location takes the new branch average and is valued by it: 8 units at 11.50 become
        // 92.00.
        for (const auto& [codLoc, saldo] : locais)
          ExecSQLCommand(QStringLiteral("UPDATE TPRDLOC SET CUSTOMEDIO=:CUSTOMEDIO, DATACUSTOMEDIO=:DATACUSTOMEDIO, "
                                        "SALDOFINANCEIRO2=:SALDOFINANCEIRO2 WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                        "IDPRD=:IDPRD AND CODFILIAL=:CODFILIAL AND CODLOC=:CODLOC"),
                         {f->CustoMedio, f->DataCustoMedio, Arredonda(FNumDecCusto, saldo * Num(f->CustoMedio)),
                          FCodColigada, idPrd, f->Chave[2], codLoc});
      }
    }
    // stock sequence
    if (FCab.value(QStringLiteral("SEQUENCIALESTOQUE")).isNull()) {
      TQXSAutoInc autoInc;
      autoInc.SetDatabase(db, true);
      TSequenciaEstoqueAdiada* adiada = propria ? nullptr : TSequenciaEstoqueAdiada::Do(FCodColigada, FIdMov);
      int seq = 0;
      // with the counter the holder draws next, where that one's row exists
      if (adiada && !adiada->ContadorJunto().isEmpty()) {
        // Both counters are drawn in one request. When the holder's counter has no row, NoValue
        // comes back for it and nothing is handed over.
        const QList<int> valores =
            autoInc.NextValuesForEach(QStringLiteral("T"),
                                      {{PlenorbQX()->CodColigada, QStringLiteral("SEQUENCIALESTOQUE"), 1, false},
                                       {adiada->ColigadaJunta(), adiada->ContadorJunto(), 1, true}});
        seq = valores.at(0);
        if (valores.at(1) != TQXSAutoInc::NoValue)
          adiada->AdiaJunto(valores.at(1));
      } else
        seq = autoInc.NextValueSistema(QStringLiteral("SEQUENCIALESTOQUE"), QStringLiteral("T"));
      // a caller that writes the header afterwards in the same transaction writes it there
      if (adiada)
        adiada->Adia(seq);
      else
        ExecSQLCommand(QStringLiteral("UPDATE TMOV SET SEQUENCIALESTOQUE=:1 WHERE CODCOLIGADA=:2 AND IDMOV=:3"),
                       {seq, FCodColigada, FIdMov});
      // Lets the destination pass of a transfer see that the number exists; otherwise it would
      // draw a second one.
      FCab.insert(QStringLiteral("SEQUENCIALESTOQUE"), seq);
    }
    if (propria)
      db->Commit();
  } catch (...) {
    // Asks first, because a failed commit may already have ended the transaction, and a rollback
    // without one could hide the real error.
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
}

// Brings the product rows up to date once the passes are over: general balances, costs,
// recalculation marks and sale price. It uses the direction of the last pass and the items that
// pass left open, so it has to follow the passes directly and precede Fecha to spare the second
// read.
void TEstoque::Finaliza()
{
  if (!FCabecalho || !FTmv)
    throw Exception(kMsgInformacoes);
  std::vector<std::pair<int, QString>> produtos;
  if (FItens && FItens->Active()) {
    // the items the last pass opened, whose products and locations no pass changes, in their order
    std::vector<std::pair<int, std::pair<int, QString>>> itens;
    TField* nseq = FItens->FieldByName(QStringLiteral("NSEQITMMOV"));
    TField* idPrd = FItens->FieldByName(QStringLiteral("IDPRD"));
    TField* codLoc = FItens->FieldByName(QStringLiteral("CODLOC"));
    for (FItens->First(); !FItens->Eof(); FItens->Next())
      itens.push_back({nseq->AsInteger(), {idPrd->AsInteger(), codLoc->AsString()}});
    // FItens is ordered by product, whereas here the order of entry counts: the item that comes
    // last decides when a product appears at several locations. The stable sort keeps equal
    // sequences as they were.
    std::stable_sort(itens.begin(), itens.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    for (auto& i : itens)
      produtos.push_back(std::move(i.second));
  } else {
    std::unique_ptr<TQXSQuery> ordem =
        OpenSQLQuery(QStringLiteral(
                         "SELECT IDPRD, CODLOC FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 ORDER BY NSEQITMMOV"),
                     {FCodColigada, FIdMov});
    for (; !ordem->Eof(); ordem->Next())
      produtos.emplace_back(ordem->FieldByName(QStringLiteral("IDPRD"))->AsInteger(),
                            ordem->FieldByName(QStringLiteral("CODLOC"))->AsString());
  }
  // the products are written together, one commit for the movement; the cache entries whose
  // costs or prices were written (every entry after a failure) are read again on their next
  // use, but an average cost written alone and committed here is set on the entry as written
  // (inside a caller's transaction, which may still roll back, the entry is read again)
  TDatabase* db = DefaultConnection();
  const bool propria = !db->InTransaction();
  FProdutosCache.clear();
  FCustosMedios.clear();
  auto recarrega = [this, &produtos, propria](bool Todos) {
    for (const auto& p : produtos)
      if (Todos || FProdutosCache.contains(p.first) || (!propria && FCustosMedios.contains(p.first)))
        VenceProdutoCache(p.first);
    if (Todos || !propria)
      return;
    for (auto c = FCustosMedios.cbegin(); c != FCustosMedios.cend(); ++c)
      if (TCacheProdutoItem* prd = GetProdutoCache(c.key()))
        prd->CustoMedio = Currency(c.value());
  };
  if (propria)
    db->StartTransaction();
  try {
    // Has to run inside the transaction, so that the locks it takes hold until the new totals are
    // written.
    LeLinhasFinais(produtos);
    FAlteracoesProduto.clear();
    for (const auto& [idPrd, codLoc] : produtos)
      FinalizaProduto(idPrd, codLoc);
    GravaAlteracoesProduto(DonoEnviaEscritas(propria));
    if (propria)
      db->Commit();
  } catch (...) {
    FAlteracoesProduto.clear();
    if (propria && db->InTransaction())
      db->Rollback();
    // The formula state and the cache are reset before the error goes on. A further failure while
    // doing so is swallowed, or it would replace the error that matters.
    ReiniciaFormulaMovimento();
    try {
      recarrega(true);
    } catch (...) {
    }
    throw;
  }
  ReiniciaFormulaMovimento();
  // Only now, after the commit, may the cache show the new costs.
  recarrega(false);
}

namespace {

// The location row's costs the product row takes, and with them the product's totals and
// unit-cost date.
const QString kColunasFinais = QStringLiteral(
    "A.CUSTOUNITARIO, A.DATACUSTOUNITARIO, A.DATACUSTOMEDIO, A.CUSTOREPOSICAO, A.DATACUSTOREPOSICAO, "
    "A.CUSTOREPOSICAOB, A.DATACUSTOREPOSICAOB");
const QString kTotaisFinais = QStringLiteral(
    ", (select SUM(B.SALDOFISICO2) from TPRDLOC B where B.CODCOLIGADA = A.CODCOLIGADA and B.IDPRD = A.IDPRD) as "
    "SOMAFISICA, (select SUM(B.SALDOFINANCEIRO2) from TPRDLOC B where B.CODCOLIGADA = A.CODCOLIGADA and B.IDPRD = "
    "A.IDPRD) as SOMAFINANCEIRA, (select P.DTCUSTOUNITARIO from TPRD P where P.CODCOLIGADA = A.CODCOLIGADA and "
    "P.IDPRD = A.IDPRD) as DTCUSTOUNITARIO");

}  // namespace

// Where the product's final costs are read: the destination for codes starting with 3, otherwise
// the item's location in the header's branch, or the header's location when the item has none.
void TEstoque::LocalFinal(const QString& CodLocItem, int& Filial, QString& Local) const
{
  if (CodigoComeca("3")) {
    Filial = FCab.value(QStringLiteral("CODFILIALDESTINO")).toInt();
    Local = FCab.value(QStringLiteral("CODLOCDESTINO")).toString();
  } else {
    Filial = FCab.value(QStringLiteral("CODFILIAL")).toInt();
    Local = CodLocItem.isEmpty() ? FCab.value(QStringLiteral("CODLOC")).toString() : CodLocItem;
  }
}

void TEstoque::LeLinhasFinais(const std::vector<std::pair<int, QString>>& Produtos)
{
  FLinhasFinais.clear();
  // With branch costs the figures come from TPRDCUSTOFILIAL, and FinalizaProduto reads them
  // product by product.
  if (FCustoFilial)
    return;
  // the products' first items by location; a later item of a product reads what the earlier
  // one wrote
  QHash<QString, QSet<int>> porLocal;
  QSet<int> vistos;
  int filial = 0;
  for (const auto& [idPrd, codLoc] : Produtos) {
    // Only the first appearance of a product is read in advance. FinalizaProduto takes that row
    // once and reads afresh for a second item.
    if (vistos.contains(idPrd))
      continue;
    vistos.insert(idPrd);
    QString local;
    LocalFinal(codLoc, filial, local);
    porLocal[local].insert(idPrd);
  }
  const QString idPrd = QStringLiteral("IDPRD");
  static const QString sqlLinhas =
      QStringLiteral("select A.IDPRD, ") + kColunasFinais + kTotaisFinais +
      QStringLiteral(
          " from TPRDLOC A where A.CODCOLIGADA = :1 and A.CODFILIAL = :2 and A.CODLOC = :3 and "
          "A.IDPRD in (select I.IDPRD from TITMMOV I where I.CODCOLIGADA = :4 and I.IDMOV = :5 order "
          "by I.NSEQITMMOV)");
  const auto valoresLinhas = [&](const QString& Local) {
    return QVariantList{FCodColigada, filial, Local, FCodColigada, FIdMov};
  };
  // the product rows locked first, in the order of their keys, before their totals are read
  TDatabase* db = DefaultConnection();
  // An empty clause means that this database offers no row lock, and then the step is skipped.
  const QString trava = db->Backend()->LockClause();
  if (!trava.isEmpty()) {
    const QString sqlTrava =
        QStringLiteral(
            "select IDPRD from TPRD where CODCOLIGADA = :1 and IDPRD in (select I.IDPRD from TITMMOV I "
            "where I.CODCOLIGADA = :2 and I.IDMOV = :3 order by I.NSEQITMMOV) order by IDPRD") +
        trava;
    const QVariantList valoresTrava{FCodColigada, FCodColigada, FIdMov};
    // where reads go ahead together, the lock goes with the totals' reads that follow it (each
    // runs after the one before, so the totals are still read under the lock)
    if (db->Connected() && db->Backend()->CanReadAhead()) {
      std::vector<std::shared_ptr<TQXSQuery>> lidas{ConsultaGuardadaFechada(sqlTrava, valoresTrava, db)};
      for (auto l = porLocal.cbegin(); l != porLocal.cend(); ++l)
        lidas.push_back(ConsultaGuardadaFechada(sqlLinhas, valoresLinhas(l.key()), db));
      QList<TQuery*> ordem;
      for (const auto& q : lidas)
        if (q)
          ordem << q.get();
      // Sent ahead only if every query could be had. The lock has to come first in the list, and
      // the totals must follow it.
      if (ordem.size() == qsizetype(lidas.size()))
        ReadAhead(ordem);
    }
    const TConsultaGuardada q(sqlTrava, valoresTrava, db);
    // The rows themselves are of no interest. Walking to the end makes sure the lock statement is
    // finished before the totals are read.
    for (; !q->Eof(); q->Next()) {
    }
  }
  for (auto l = porLocal.cbegin(); l != porLocal.cend(); ++l) {
    const TConsultaGuardada q(sqlLinhas, valoresLinhas(l.key()));
    // An empty map records that the product was looked for and has no location row.
    // FinalizaProduto can then tell this from a product that was not read in advance and needs no
    // further query.
    for (int p : l.value())
      FLinhasFinais.insert(p, QVariantMap());
    TField* campoPrd = q->FieldByName(idPrd);
    const TLinhas linhas(q.get(), idPrd);
    for (; !q->Eof(); q->Next()) {
      const int p = campoPrd->AsInteger();
      if (l.value().contains(p))
        FLinhasFinais.insert(p, linhas.Atual());
    }
  }
}

// Queues one product's changes in FAlteracoesProduto and, if the type says so, sets its sale
// price. The costs come from the location LocalFinal names, or from the branch row with branch
// costs; the totals cover all locations or all branches of the product.
void TEstoque::FinalizaProduto(int IdPrd, const QString& CodLocItem)
{
  int filial;
  QString local;
  LocalFinal(CodLocItem, filial, local);
  TDatabase* db = DefaultConnection();
  // without a row lock the product's totals and unit-cost date are read with its location
  // row, in the same transaction (the finish's own or the caller's)
  const QString trava = db->Backend()->LockClause();
  const bool totaisNaLinha = !FCustoFilial && trava.isEmpty();
  const QString onde = QStringLiteral(
      " from TPRDLOC A where A.CODCOLIGADA = :1 and A.IDPRD = :2 and A.CODFILIAL = :3 and A.CODLOC = :4");
  // a product's first item takes the row read with the others' (after their product rows
  // were locked, where rows are locked), with the totals and unit-cost date
  QVariantMap linha;
  bool comTotais = totaisNaLinha;
  auto lida = FLinhasFinais.find(IdPrd);
  if (lida != FLinhasFinais.end()) {
    // Moved out and erased, so a second item of the same product reads the row again, after the
    // waiting changes were written.
    linha = std::move(lida.value());
    FLinhasFinais.erase(lida);
    comTotais = true;
  } else {
    // the product rows' changes waiting are seen by the reads that follow
    GravaAlteracoesProduto();
    linha = Linha(QStringLiteral("select ") + kColunasFinais + (totaisNaLinha ? kTotaisFinais : QString()) + onde,
                  {FCodColigada, IdPrd, filial, local});
  }
  QVariantMap totaisLidos;
  // The totals are split from the row's own costs, after which the map has the same shape as one
  // read without them.
  if (comTotais && !linha.isEmpty())
    for (const QString& c :
         {QStringLiteral("SOMAFISICA"), QStringLiteral("SOMAFINANCEIRA"), QStringLiteral("DTCUSTOUNITARIO")})
      totaisLidos.insert(c, linha.take(c));
  TCacheProdutoItem* prd = GetProdutoCache(IdPrd);
  const bool servico = prd && prd->Tipo == QLatin1String("S");
  const int numPreco = TipoInt("NUMEROPRECOVEND");
  // Without a location row there are no costs to take over. Only a service with a sale price to
  // set goes on, as it may have no stock at all.
  if (linha.isEmpty() && !(servico && numPreco > 0 && FNormal))
    return;
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const QVariant data = FCab.value(QStringLiteral("DATAMOVIMENTO"));
  auto emTransacao = [db](const std::function<void()>& F) {
    const bool propria = !db->InTransaction();
    if (propria)
      db->StartTransaction();
    try {
      F();
      if (propria)
        db->Commit();
    } catch (...) {
      if (propria && db->InTransaction())
        db->Rollback();
      throw;
    }
  };

  if (!(servico && !(par && par->ConsisteSaldoServicos())) && !linha.isEmpty()) {
    // the product row is locked before its totals are read, in the transaction that writes
    // them: the totals written last hold every balance committed by other connections
    TTransacaoPropria transacao(db);
    // The product takes the unit cost only when value entered while applying, the type does not
    // exclude it and the module asks for it.
    const bool custoUnitario = FAplicando && EntradaFinanceira() && TipoInt("NAOAFETARCUSTOUNIT") == 0 &&
                               FPar.value(QStringLiteral("ALTCUSTOUNITPROD")).toInt() == 1;
    QVariantMap prdRow;
    if (!comTotais || FCustoFilial)
      GravaAlteracoesProduto();
    if (comTotais)
      prdRow.insert(QStringLiteral("DTCUSTOUNITARIO"), totaisLidos.value(QStringLiteral("DTCUSTOUNITARIO")));
    else if (custoUnitario || !trava.isEmpty())
      prdRow =
          Linha(QStringLiteral("select IDPRD, DTCUSTOUNITARIO from TPRD where CODCOLIGADA = :1 and IDPRD = :2") + trava,
                {FCodColigada, IdPrd});
    QVariantMap fil;
    QVariantMap totais;
    if (FCustoFilial) {
      fil = Linha(QStringLiteral("select * from TPRDCUSTOFILIAL where CODCOLIGADA = :1 and IDPRD = :2 and "
                                 "CODFILIAL = :3"),
                  {FCodColigada, IdPrd, filial});
      totais = Linha(QStringLiteral(" select SUM(SALDOFISICO) as SOMAFISICA, SUM(SALDOFINANCEIRO) as "
                                    "SOMAFINANCEIRA from TPRDCUSTOFILIAL where CODCOLIGADA = :CODCOLIGADA and "
                                    "IDPRD = :IDPRD"),
                     {FCodColigada, IdPrd});
    } else if (comTotais) {
      totais = totaisLidos;
    } else {
      totais = Linha(QStringLiteral(" select SUM ( B.SALDOFISICO2 ) as SOMAFISICA, SUM ( B.SALDOFINANCEIRO2 ) as "
                                    "SOMAFINANCEIRA from TPRDLOC B where B.CODCOLIGADA = :CODCOLIGADA and "
                                    "B.IDPRD = :IDPRD "),
                     {FCodColigada, IdPrd});
    }
    // Unit and average costs come from the branch row when costs are kept by branch, from the
    // location row otherwise. Replacement costs below are read from the location in both cases.
    const QVariantMap& custos = FCustoFilial ? fil : linha;
    const double somaFis = Num(totais.value(QStringLiteral("SOMAFISICA")));
    const double somaFin = Num(totais.value(QStringLiteral("SOMAFINANCEIRA")));
    TAlteracaoProduto alteracao;
    alteracao.IdPrd = IdPrd;
    // Each part is a piece of the SET list ending in a comma, with its value beside it.
    // GravaAlteracoesProduto compares these texts to group products and cuts the last comma.
    auto linhaSet = [&](const QString& Texto, const QVariant& Valor) { alteracao.Partes.emplace_back(Texto, Valor); };
    // the costs the product's cache entry holds
    auto linhaCache = [&](const QString& Texto, const QVariant& Valor) {
      linhaSet(Texto, Valor);
      FProdutosCache.insert(IdPrd);
    };
    // A unit cost newer than the movement stays on the product, by the same rule ValoraItem
    // applies to the location.
    if (custoUnitario && !Posterior(prdRow.value(QStringLiteral("DTCUSTOUNITARIO")), data)) {
      linhaSet(QStringLiteral(" CUSTOUNITARIO = :CUSTOUNITARIO,"), Num(custos.value(QStringLiteral("CUSTOUNITARIO"))));
      linhaSet(QStringLiteral(" DTCUSTOUNITARIO = :DTCUSTOUNITARIO,"),
               custos.value(QStringLiteral("DATACUSTOUNITARIO")));
    }
    if (!CodigoComeca("3") && TipoInt("AFETACUSTOREP") != 0 &&
        FPar.value(QStringLiteral("ALTCUSTOREPPROD")).toInt() == 1) {
      linhaCache(QStringLiteral(" CUSTOREPOSICAO = :CUSTOREPOSICAO,"),
                 Num(linha.value(QStringLiteral("CUSTOREPOSICAO"))));
      linhaSet(QStringLiteral(" DTULTIMACOMPRA = :DTULTIMACOMPRA,"), linha.value(QStringLiteral("DATACUSTOREPOSICAO")));
    }
    if (!CodigoComeca("3") && TipoInt("AFETACUSTOREPB") != 0 &&
        FPar.value(QStringLiteral("ALTCUSTOREPBPROD")).toInt() == 1) {
      linhaCache(QStringLiteral(" CUSTOREPOSICAOB = :CUSTOREPOSICAOB,"),
                 Num(linha.value(QStringLiteral("CUSTOREPOSICAOB"))));
      linhaSet(QStringLiteral(" DTULTIMACOMPRAB = :DTULTIMACOMPRAB,"),
               linha.value(QStringLiteral("DATACUSTOREPOSICAOB")));
    }
    linhaSet(QStringLiteral(" SALDOGERALFISICO = :SALDOGERALFISICO,"), somaFis);
    // With no quantity left, a remaining value such as 0.01 is shown as 0 if the module asks for
    // that; otherwise the sum is stored as it is.
    linhaSet(QStringLiteral(" SALDOGERALFINANC = :SALDOGERALFINANC,"),
             somaFis == 0 && FPar.value(QStringLiteral("ZERARFINANCSEZERARFISICO")).toInt() == 1 ? 0.0 : somaFin);
    const bool manter = FPar.value(QStringLiteral("MANTERCMEDIOSESALDOZERO")).toInt() == 1;
    const QVariant dataCustoMedio = custos.value(QStringLiteral("DATACUSTOMEDIO"));
    if (FPar.value(QStringLiteral("ALTCUSTOMEDPROD")).toInt() == 1) {
      if (EntradaFinanceira()) {
        // The average over all locations or branches: 230.00 over 20 units gives 11.50. With no
        // quantity it becomes 0, unless the module keeps the old average, in which case it is not
        // written.
        const double custoMedio = somaFis != 0 ? Arredonda(FNumDecCusto, somaFin / somaFis) : 0.0;
        if (somaFis != 0 || !manter) {
          linhaSet(QStringLiteral(" CUSTOMEDIO = :CUSTOMEDIO,"), custoMedio);
          // The cache holds the average as Currency, which keeps four decimals. With more than
          // that the entry would differ from the stored value, so it is read again instead of
          // being set.
          if (FNumDecCusto <= 4)
            FCustosMedios.insert(IdPrd, custoMedio);
          else
            FProdutosCache.insert(IdPrd);
        }
        linhaSet(QStringLiteral(" DATACUSTOMEDIO = :DATACUSTOMEDIO,"), data);
        if (!dataCustoMedio.isNull() && dataCustoMedio.toDateTime() >= data.toDateTime())
          linhaSet(QStringLiteral(" RECALCCUSTOMEDIO = :RECALCCUSTOMEDIO,"), 1);
      } else if (Efeito(11) == u'D' && !dataCustoMedio.isNull() && data.toDateTime() <= dataCustoMedio.toDateTime()) {
        // An exit does not produce a new average. If it is dated on or before the stored one, that
        // average may rest on figures the exit changes, and the product is marked for
        // recalculation.
        linhaSet(QStringLiteral(" RECALCCUSTOMEDIO = :RECALCCUSTOMEDIO,"), 1);
      }
    }
    for (int n = 1; n <= 10; ++n)
      if (EfeitoAtivo(Efeito(n)))
        alteracao.Partes.emplace_back(QStringLiteral(" RECALCSALDO%1 = 1,").arg(n), std::nullopt);
    FAlteracoesProduto.push_back(std::move(alteracao));
    transacao.Commit();
  }

  // sale price: never after a failed pass, whose balances were rolled back
  if (numPreco > 0 && FNormal && !FFalhou) {
    // The sale price formula may read the product row, so the costs and totals still waiting are
    // written before it runs.
    GravaAlteracoesProduto();
    TDataSet* item = FItens.get();
    for (item->First(); !item->Eof(); item->Next())
      if (item->FieldByName(QStringLiteral("IDPRD"))->AsInteger() == IdPrd)
        break;
    const QString codigo = TipoTexto("CODFRMPRECOVEND");
    const double novo = codigo.isEmpty() ? 0.0 : CalculaFormula(codigo, item, FNumDecCusto);
    // 9 stands for the supplier's price and 1 to 5 for the product's own prices. Other numbers
    // change nothing.
    if (numPreco == 9) {
      AtualizaPrecoFornecedor(IdPrd, novo);
    } else if (numPreco <= 5) {
      const QString col = QStringLiteral("PRECO%1").arg(numPreco);
      const double antigo = Num(ExecSQLValor(QStringLiteral("Select ") + col +
                                                 QStringLiteral(" From TPrd Where CodColigada = :1 and IDPrd = :2"),
                                             {FCodColigada, IdPrd}, 0));
      FProdutosCache.insert(IdPrd);
      // History row and new price belong together: both are stored or neither. Inside Finaliza's
      // transaction the helper simply joins it.
      emTransacao([&] {
        TQXSAutoInc autoInc;
        autoInc.SetDatabase(db, true);
        const int id = autoInc.NextValueColigada(FCodColigada, QStringLiteral("IDREAJUSTEPRECO"),
                                                 QXSApplication()->GetCodSistema());
        const QDateTime agora = QDateTime::currentDateTime();
        ExecSQLCommand(QStringLiteral("insert into TPRDHST (CODCOLIGADA, IDREAJUSTEPRECO, IDPRD, DATAREAJUSTE, "
                                      "VALORANTERIOR, NOVOVALOR, CODUSUARIO, PRECOREAJUSTE) values(:CODCOLIGADA, "
                                      ":IDREAJUSTEPRECO, :IDPRD, :DATAREAJUSTE, :VALORANTERIOR, :NOVOVALOR, "
                                      ":CODUSUARIO, :PRECOREAJUSTE) "),
                       {FCodColigada, id, IdPrd, agora, antigo, novo, QXSApplication()->GetCodUsuario(), numPreco});
        ExecSQLCommand(QStringLiteral(" update TPRD set ") + col + QStringLiteral(" = :") + col +
                           QStringLiteral(", DATABASEPRECO%1 = :DATABASE where CODCOLIGADA = :CODCOLIGADA and "
                                          "IDPRD = :IDPRD ")
                               .arg(numPreco),
                       {novo, agora, FCodColigada, IdPrd});
      });
    }
  }
}

// True only inside a caller's transaction whose holder promises to send waiting statements.
// Elsewhere the last statement must go out by itself, as no other is certain to follow.
bool TEstoque::DonoEnviaEscritas(bool Propria) const
{
  const TSequenciaEstoqueAdiada* dono = Propria ? nullptr : TSequenciaEstoqueAdiada::Do(FCodColigada, FIdMov);
  return dono && dono->EscritasComOProximo;
}

void TEstoque::GravaAlteracoesProduto(bool UltimaComOProximo)
{
  // The list is emptied before anything is sent, so a failure halfway does not leave changes
  // behind that a later call would send again.
  std::vector<TAlteracaoProduto> alteracoes = std::move(FAlteracoesProduto);
  FAlteracoesProduto.clear();
  // Two changes have the same form when they set the same columns in the same order and carry
  // values at the same places. Only then can one statement serve both.
  const auto mesmaForma = [](const TAlteracaoProduto& A, const TAlteracaoProduto& B) {
    if (A.Partes.size() != B.Partes.size())
      return false;
    for (size_t i = 0; i < A.Partes.size(); ++i)
      if (A.Partes[i].first != B.Partes[i].first || A.Partes[i].second.has_value() != B.Partes[i].second.has_value())
        return false;
    return true;
  };
  // Types must match as well, since QVariant may convert when comparing and could call a text and
  // a number equal. Two nulls of one type are equal.
  const auto igual = [](const QVariant& A, const QVariant& B) {
    return A.metaType() == B.metaType() && (A.isNull() ? B.isNull() : !B.isNull() && A == B);
  };
  std::vector<bool> gravada(alteracoes.size());
  for (size_t i = 0; i < alteracoes.size(); ++i) {
    if (gravada[i])
      continue;
    // the products whose changes set the same columns, in one statement: a column whose
    // values differ takes each product's through a CASE, when they are all decimal numbers
    std::vector<size_t> grupo{i};
    // A second change of the same product is kept out of the group, as one statement can give a
    // row only one value for each column.
    for (size_t j = i + 1; j < alteracoes.size(); ++j)
      if (!gravada[j] && alteracoes[j].IdPrd != alteracoes[i].IdPrd && mesmaForma(alteracoes[i], alteracoes[j]))
        grupo.push_back(j);
    const TAlteracaoProduto& primeira = alteracoes[i];
    std::vector<bool> varia(primeira.Partes.size());
    bool junta = grupo.size() > 1;
    for (size_t p = 0; junta && p < primeira.Partes.size(); ++p) {
      if (!primeira.Partes[p].second)
        continue;
      const QVariant& v = *primeira.Partes[p].second;
      for (size_t g = 1; g < grupo.size(); ++g)
        if (!igual(*alteracoes[grupo[g]].Partes[p].second, v))
          varia[p] = true;
      // A column whose values differ needs a CASE. If one of these values is not a double, such as
      // a date or a null of another type, the group is given up and the products are written
      // singly.
      if (varia[p])
        for (size_t g : grupo)
          if (alteracoes[g].Partes[p].second->metaType().id() != QMetaType::Double)
            junta = false;
    }
    if (!junta)
      grupo.resize(1);
    QString sql = QStringLiteral(" update TPRD set ");
    QVariantList v;
    for (size_t p = 0; p < primeira.Partes.size(); ++p) {
      const auto& [texto, valor] = primeira.Partes[p];
      if (!varia[p]) {
        sql += texto;
        if (valor)
          v << *valor;
        continue;
      }
      // Uses the column name before the equals sign. For two products " CUSTOMEDIO = :CUSTOMEDIO,"
      // turns into CUSTOMEDIO = CASE IDPRD WHEN :P0_0 THEN :V0_0 WHEN :P0_1 THEN :V0_1 END when it
      // is part 0.
      sql += u' ' + texto.section(u'=', 0, 0).trimmed() + QStringLiteral(" = CASE IDPRD");
      for (size_t g = 0; g < grupo.size(); ++g) {
        sql += QStringLiteral(" WHEN :P%1_%2 THEN :V%1_%2").arg(p).arg(g);
        v << alteracoes[grupo[g]].IdPrd << *alteracoes[grupo[g]].Partes[p].second;
      }
      sql += QStringLiteral(" END,");
    }
    sql.truncate(sql.lastIndexOf(u','));
    // The values have to be listed in the order of their markers: those of the SET list first,
    // then the company, then the products.
    v << FCodColigada;
    if (grupo.size() == 1) {
      sql += QStringLiteral(" where CODCOLIGADA = :CODCOLIGADA and IDPRD = :IDPRD ");
      v << primeira.IdPrd;
    } else {
      sql += QStringLiteral(" where CODCOLIGADA = :CODCOLIGADA and IDPRD in (");
      for (size_t g = 0; g < grupo.size(); ++g) {
        sql += QStringLiteral(":I%1, ").arg(g);
        v << alteracoes[grupo[g]].IdPrd;
      }
      sql.chop(2);
      sql += QStringLiteral(") ");
    }
    for (size_t g : grupo)
      gravada[g] = true;
    // Only the very last statement may be left to travel with the holder's next one, and only if
    // the caller allowed it.
    if (UltimaComOProximo && std::find(gravada.begin(), gravada.end(), false) == gravada.end())
      ExecSQLCommandWithNextDB(nullptr, sql, v);
    else
      ExecSQLCommand(sql, v);
  }
}

// Changes the price only where the header's supplier already has a row for the product; it does
// not create one.
void TEstoque::AtualizaPrecoFornecedor(int IdPrd, double Valor)
{
  const QVariantList chave{FCodColigada, IdPrd, FCab.value(QStringLiteral("CODCOLCFO")),
                           FCab.value(QStringLiteral("CODCFO"))};
  const QVariantMap cfo = Linha(QStringLiteral("select CODMOEDAPRECO, DT_VALIDADE from TPRDCFO where CODCOLIGADA = "
                                               ":CODCOLIGADA and IDPRD = :IDPRD and CODCOLCFO = :CODCOLCFO and "
                                               "CODCFO = :CODCFO"),
                                chave);
  if (cfo.isEmpty())
    return;
  ExecSQLCommand(QStringLiteral("update TPRDCFO set VALOR = :VALOR where CODCOLIGADA = :CODCOLIGADA and IDPRD = "
                                ":IDPRD and CODCOLCFO = :CODCOLCFO and CODCFO = :CODCFO"),
                 QVariantList{Valor} + chave);
}

void TEstoque::Fecha()
{
  if (FItens)
    FItens->Close();
}

// ---------------------------------------------------------------------------
// Limits, warnings and the stock log

namespace {

QString Numero(double Valor) { return DbConvert::FloatToStr(Valor); }

}  // namespace

// Reads one of the ten numbered limit columns, for instance LIMNEGSALDO2, and returns its first
// letter in upper case. The passes act on "B", which blocks, and ConfereSaldo on "A", which warns.
// An empty value gives a null character that equals neither.
QChar TEstoque::Limite(const char* Coluna, int N) const
{
  const QString v = FPar.value(QLatin1String(Coluna) + QString::number(N)).toString();
  return v.isEmpty() ? QChar() : v.at(0).toUpper();
}

bool TEstoque::UsaReserva() const
{
  return FPar.value(QStringLiteral("USARESERVA")).toString().trimmed() == QLatin1String("S");
}

// The code shown in messages, chosen by the type's QUALCODIGOIT just as in GravaNumSeries. Nome,
// if given, receives the product's name.
QString TEstoque::CodigoProduto(int IdPrd, QString* Nome)
{
  const QVariantMap p = Linha(QStringLiteral("select CODIGOPRD, CODIGOREDUZIDO, NUMNOFABRIC, CODIGOAUXILIAR, "
                                             "NOMEFANTASIA from TPRD where CODCOLIGADA = :1 and IDPRD = :2"),
                              {FCodColigada, IdPrd});
  if (Nome)
    *Nome = p.value(QStringLiteral("NOMEFANTASIA")).toString();
  const QString qual = TipoTexto("QUALCODIGOIT");
  const char* col = qual == QLatin1String("1")   ? "CODIGOREDUZIDO"
                    : qual == QLatin1String("3") ? "NUMNOFABRIC"
                    : qual == QLatin1String("5") ? "CODIGOAUXILIAR"
                                                 : "CODIGOPRD";
  return p.value(QLatin1String(col)).toString();
}

// Tells whether the row must be read back after its write, either to clear its value at zero
// quantity or to check limits. Grava keeps such rows out of joint statements, so this test and
// PosAtualizacaoPrdLoc have to agree.
bool TEstoque::LeAposGravar(const TPrdLocAtualizacao* Loc) const
{
  return FZeraFinanceiro || (Loc->ConfereAgora && ConsisteSaldo && LimitesAtivos());
}

void TEstoque::PosAtualizacaoPrdLoc(TPrdLocAtualizacao* Loc)
{
  if (!LeAposGravar(Loc))
    return;
  const bool zera = FZeraFinanceiro;
  const bool confere = Loc->ConfereAgora && ConsisteSaldo && LimitesAtivos();
  // Read back because the statement may have added to the stored balance, and what counts is the
  // result in the database.
  const QVariantMap linha = Linha(QStringLiteral("select * from TPRDLOC where CODCOLIGADA = :1 and IDPRD = :2 and "
                                                 "CODFILIAL = :3 and CODLOC = :4"),
                                  Loc->Chave);
  if (linha.isEmpty())
    return;
  double reserva = 0;
  // Only reserves of priority 2 or less are held against the balance.
  if (confere && UsaReserva())
    reserva = Num(Linha(QStringLiteral("SELECT SUM(SALDORESERVA) AS SALDORESERVA FROM TPRDLOCRESERVA WHERE "
                                       "CODCOLIGADA = :codcoligada AND CODFILIAL = :codfilial AND CODLOC = :codloc "
                                       "AND IDPRD = :idprd AND IDPRIORIDADE <= 2"),
                        {FCodColigada, FCodFilial, FCodLoc, Loc->IdPrd})
                      .value(QStringLiteral("SALDORESERVA")));
  // When the quantity reaches zero, a value left over by rounding is cleared. The check that
  // follows looks at quantities only, so the map read before this update still serves it.
  if (zera && Num(linha.value(QStringLiteral("SALDOFISICO2"))) == 0)
    ExecSQLCommand(QStringLiteral("UPDATE TPRDLOC SET SALDOFINANCEIRO2 = 0 WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                  "CODFILIAL=:CODFILIAL AND CODLOC=:CODLOC AND IDPRD=:IDPRD"),
                   {FCodColigada, FCodFilial, FCodLoc, Loc->IdPrd});
  if (confere)
    ConsisteLimites(Loc, linha, reserva);
}

bool TEstoque::LimitesAtivos() const
{
  // Worked out once for each load. Only "B" on a balance the type really moves counts, so a
  // movement with nothing to block skips the reading back of its rows.
  if (FLimitesAtivos < 0) {
    FLimitesAtivos = 0;
    for (int n = 1; n <= 10 && FLimitesAtivos == 0; ++n)
      if (EfeitoAtivo(Efeito(n)) && (Limite("LIMNEGSALDO", n) == u'B' || Limite("LIMNEGESTSEGSALDO", n) == u'B' ||
                                     Limite("LIMNEGESTMINSALDO", n) == u'B' || Limite("LIMNEGESTMAXSALDO", n) == u'B'))
        FLimitesAtivos = 1;
  }
  return FLimitesAtivos == 1;
}

// Lots and grids have no minimum or maximum of their own, so only the limit on negative balances
// matters for them.
bool TEstoque::SaldoNegativoBloqueado() const
{
  for (int n = 1; n <= 10; ++n)
    if (EfeitoAtivo(Efeito(n)) && Limite("LIMNEGSALDO", n) == u'B')
      return true;
  return false;
}

// Raises EErroSaldo at the first limit a balance breaks, testing negative balance, order point,
// minimum and maximum in this order. The limits come from the product's level columns or from
// TPRDLOCINFO. A null limit is not tested, while a limit of 0 is.
void TEstoque::ConsisteLimites(TPrdLocAtualizacao* Loc, const QVariantMap& LinhaLoc, double Reserva)
{
  // level limits: absent (null) when the product has none for the pass's location
  QVariant ponto, minimo, maximo;
  QVariantMap soma;
  const bool niveis = FPar.value(QStringLiteral("CADNIVELESTPROD")).toInt() == 1;
  if (niveis) {
    const QVariant v = Linha(QStringLiteral("SELECT NIVELESTOQUE FROM TLOC WHERE CODCOLIGADA=:1 AND CODFILIAL=:2 AND "
                                            "CODLOC=:3"),
                             {FCodColigada, FCodFilial, FCodLoc})
                           .value(QStringLiteral("NIVELESTOQUE"));
    // A location without a level, or with one below 1, uses level 1. Above 3 there are no columns
    // to read, the three limits stay null and only the negative balance is checked.
    const int k = v.isNull() || v.toInt() < 1 ? 1 : v.toInt();
    if (k <= 3) {
      const QVariantMap p = Linha(QStringLiteral("select PONTODEPEDIDO%1, ESTOQUEMINIMO%1, ESTOQUEMAXIMO%1 from TPRD "
                                                 "where CODCOLIGADA = :1 and IDPRD = :2")
                                      .arg(k),
                                  {FCodColigada, Loc->IdPrd});
      ponto = p.value(QStringLiteral("PONTODEPEDIDO%1").arg(k));
      minimo = p.value(QStringLiteral("ESTOQUEMINIMO%1").arg(k));
      maximo = p.value(QStringLiteral("ESTOQUEMAXIMO%1").arg(k));
    }
  } else {
    // 2 takes the limits and the summed balances of the branch, 3 those of the location, any other
    // value those of the whole company. The same filter serves both statements, so limit and
    // balance cover the same places.
    const int nivel = FPar.value(QStringLiteral("NIVELLOCINFO")).toInt();
    QString filtro;
    QVariantList v{FCodColigada, Loc->IdPrd};
    if (nivel == 2) {
      filtro = QStringLiteral(" AND CODFILIAL = :codfilial");
      v << FCodFilial;
    } else if (nivel == 3) {
      filtro = QStringLiteral(" AND CODFILIAL = :codfilial AND CODLOC = :codloc");
      v << FCodFilial << FCodLoc;
    }
    const QVariantMap info = Linha(QStringLiteral("SELECT SALDFISMIN, SALDOFISMAX, PONTOREPOSICAO FROM TPRDLOCINFO "
                                                  "WHERE CODCOLIGADA = :codcoligada AND   IDPRD = :idprd") +
                                       filtro,
                                   v);
    ponto = info.value(QStringLiteral("PONTOREPOSICAO"));
    minimo = info.value(QStringLiteral("SALDFISMIN"));
    maximo = info.value(QStringLiteral("SALDOFISMAX"));
    QString colunas;
    for (int n = 1; n <= 10; ++n)
      colunas += QStringLiteral("%1SUM(SALDOFISICO%2) AS SALDOFISICO%2").arg(n == 1 ? "" : ", ").arg(n);
    soma = Linha(QStringLiteral("SELECT ") + colunas +
                     QStringLiteral(" FROM TPRDLOC WHERE CODCOLIGADA = :codcoligada AND   IDPRD = :idprd") + filtro,
                 v);
  }
  QString nome;
  const QString codigo = CodigoProduto(Loc->IdPrd, &nome);
  for (int n = 1; n <= 10; ++n) {
    if (!EfeitoAtivo(Efeito(n)))
      continue;
    const QString col = QStringLiteral("SALDOFISICO%1").arg(n);
    const double saldoLinha = Num(LinhaLoc.value(col));
    double saldo = saldoLinha;
    const bool reserva = n == 2 && UsaReserva();
    // Only balance 2 is lowered by the reserve, and only for the test on negative balances: 10
    // units with 12 reserved count as -2 and are blocked.
    if (reserva)
      saldo -= Reserva;
    const QString N = QString::number(n);
    if (Limite("LIMNEGSALDO", n) == u'B' && saldo < 0) {
      QString m = QStringLiteral("Saldo %1 Código %2 - Produto %3 com Saldo Negativo!\r\n").arg(N, codigo, nome);
      if (reserva)
        m += QStringLiteral("Saldo em reserva : %1\r\n").arg(Numero(Reserva));
      m += QStringLiteral("Saldo %1 após a movimentação: %2").arg(N, Numero(saldo));
      throw EErroSaldo(m);
    }
    // Compared with the limits is the location's own balance when levels are kept on the product,
    // else the sum over the chosen places.
    const double nivel = niveis ? saldoLinha : Num(soma.value(col));
    const QString fim = QStringLiteral("\r\nSaldo %1 após a movimentação: %2").arg(N, Numero(saldoLinha));
    if (Limite("LIMNEGESTSEGSALDO", n) == u'B' && !ponto.isNull() && nivel < Num(ponto))
      throw EErroSaldo(
          QStringLiteral("Saldo %1 Código %2 - Produto %3 abaixo do ponto de pedido!").arg(N, codigo, nome) + fim);
    if (Limite("LIMNEGESTMINSALDO", n) == u'B' && !minimo.isNull() && nivel < Num(minimo))
      throw EErroSaldo(QStringLiteral("Saldo %1 Código %2 Produto %3 abaixo do estoque mínimo!").arg(N, codigo, nome) +
                       fim);
    if (Limite("LIMNEGESTMAXSALDO", n) == u'B' && !maximo.isNull() && nivel > Num(maximo))
      throw EErroSaldo(QStringLiteral("Saldo %1 Código %2 Produto %3 acima do estoque máximo!").arg(N, codigo, nome) +
                       fim);
  }
}

// Runs after the lot's write and reads the row back. It is skipped for movements that do not check
// balances or whose type has no blocked balance.
void TEstoque::ConsisteLote(TLoteAtualizacao* Lote)
{
  if (!ConsisteSaldo || !SaldoNegativoBloqueado())
    return;
  const QVariantMap l = Linha(QStringLiteral("select A.*, B.NUMLOTE, B.DATAENTRADA from TLOTEPRDLOC A, TLOTEPRD B "
                                             "where A.CODCOLIGADA = B.CODCOLIGADA and A.IDLOTE = B.IDLOTE and "
                                             "A.CODCOLIGADA = :1 and A.IDPRD = :2 and A.CODFILIAL = :3 and A.CODLOC = "
                                             ":4 and A.IDLOTE = :5"),
                              Lote->Chave);
  if (l.isEmpty())
    return;
  for (int n = 1; n <= 10; ++n)
    if (EfeitoAtivo(Efeito(n)) && Limite("LIMNEGSALDO", n) == u'B' &&
        Num(l.value(QStringLiteral("SALDOFISICO%1").arg(n))) < 0)
      throw EErroSaldo(QStringLiteral("Produto %1: Lote %2 com Saldo Insuficiente para esta Movimentação. Saldo: %3")
                           .arg(CodigoProduto(Lote->Chave[1].toInt()), l.value(QStringLiteral("NUMLOTE")).toString(),
                                QString::number(n)));
}

// The same test for a grid row. The outer join finds the balance even when its grid item no longer
// exists; the message then lacks the item's code.
void TEstoque::ConsisteGrade(TGradeAtualizacao* Grade)
{
  if (!ConsisteSaldo || !SaldoNegativoBloqueado())
    return;
  const QVariantMap g = Linha(QStringLiteral("select A.*, B.CODITMGRD from TITMGRDPRDLOC A left join TITMGRD B on "
                                             "A.CODCOLIGADA = B.CODCOLIGADA and A.CODGRD = B.CODGRD and A.NSEQITMGRD "
                                             "= B.NSEQITMGRD where A.CODCOLIGADA = :1 and A.IDPRD = :2 and "
                                             "A.CODFILIAL = :3 and A.CODLOC = :4 and A.CODGRD = :5 and A.NSEQITMGRD = "
                                             ":6"),
                              Grade->Chave);
  if (g.isEmpty())
    return;
  for (int n = 1; n <= 10; ++n)
    if (EfeitoAtivo(Efeito(n)) && Limite("LIMNEGSALDO", n) == u'B' &&
        Num(g.value(QStringLiteral("SALDOFISICO%1").arg(n))) < 0)
      throw EErroSaldo(
          QStringLiteral("Produto %1: Grade %2 com saldo negativo após movimentação!")
              .arg(CodigoProduto(Grade->Chave[1].toInt()), g.value(QStringLiteral("CODITMGRD")).toString()));
}

QString TEstoque::ArquivoProdutosLog()
{
  return QDir(QxInstallRoot()).filePath(QStringLiteral("log/PRODUTOS_LOG.TXT"));
}

// Fills FProdutosLog with the products whose balance changes are logged. Lines of an optional text
// file are first copied into TPRDLOGESTOQ, and the table then decides. Logging stays off when the
// parameter is not 1 or the table is empty.
void TEstoque::PreparaLog()
{
  FLog = false;
  FProdutosLog.clear();
  if (FPar.value(QStringLiteral("USARLOGESTOQ")).toInt() != 1)
    return;
  QFile arquivo(ArquivoProdutosLog());
  if (arquivo.exists()) {
    // A file that exists but cannot be opened ends the preparation with logging off, even if the
    // table already lists products.
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
      return;
    QTextStream texto(&arquivo);
    while (!texto.atEnd()) {
      const QString linha = texto.readLine();
      const qsizetype branco = linha.indexOf(u' ');
      // A line needs a code followed by a blank. Lines without a blank, or beginning with one, are
      // passed over.
      if (branco <= 0)
        continue;
      const QString codigo = linha.left(branco);
      // the company is the whole number after the blank
      QString digitos;
      for (qsizetype i = branco + 1; i < linha.size() && linha.at(i).isDigit(); ++i)
        digitos += linha.at(i);
      // "ABC 2 note" means product ABC of company 2, and a line with no digits after the blank
      // means company 1.
      const int coligada = digitos.isEmpty() ? 1 : digitos.toInt();
      // Inserted only if missing, because the file stays in place and is read again at each load.
      if (ExecSQLValor(QStringLiteral("select 1 from TPRDLOGESTOQ where CODCOLIGADA = :1 and CODIGOPRD = :2"),
                       {coligada, codigo}, QVariant())
              .isNull())
        ExecSQLCommand(QStringLiteral("insert into TPRDLOGESTOQ (CODCOLIGADA, CODIGOPRD) values (:1, :2)"),
                       {coligada, codigo});
    }
  }
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(QStringLiteral("select * from TPRDLOGESTOQ"), {});
  for (; !q->Eof(); q->Next())
    FProdutosLog.insert(q->FieldByName(QStringLiteral("CODIGOPRD"))->AsString() + u' ' +
                        QString::number(q->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger()));
  FLog = !FProdutosLog.isEmpty();
}

// Writes one row with the balances before, after and by how much they were to change. Names and
// values are built side by side, 13 columns and then three sets of ten, so adding to one list
// requires the same in the other. The column names also serve as parameter names.
void TEstoque::GravaLog(TPrdLocAtualizacao* Loc, const QVariantMap& Antes)
{
  const QVariantMap depois = Linha(QStringLiteral("select * from TPRDLOC where CODCOLIGADA = :1 and IDPRD = :2 and "
                                                  "CODFILIAL = :3 and CODLOC = :4"),
                                   Loc->Chave);
  QStringList colunas{QStringLiteral("datalog"),    QStringLiteral("codfilial"),   QStringLiteral("codloc"),
                      QStringLiteral("codusuario"), QStringLiteral("codcoligada"), QStringLiteral("numeromov"),
                      QStringLiteral("idmov"),      QStringLiteral("nseqitmmov"),  QStringLiteral("codtmv"),
                      QStringLiteral("status"),     QStringLiteral("tipobaixa"),   QStringLiteral("idprd"),
                      QStringLiteral("codigoprd")};
  QVariantList v{QDateTime::currentDateTime(),
                 Loc->Chave[2],
                 Loc->Chave[3],
                 PlenorbQX()->CodUsuario,
                 FCodColigada,
                 FCab.value(QStringLiteral("NUMEROMOV")),
                 FIdMov,
                 Loc->NSeqItmMov,
                 FCab.value(QStringLiteral("CODTMV")),
                 FCab.value(QStringLiteral("STATUS")),
                 FNormal ? QStringLiteral("normal") : QStringLiteral("inversa"),
                 Loc->IdPrd,
                 Loc->CodigoPrd};
  for (int n = 1; n <= 10; ++n) {
    colunas << QStringLiteral("saldoant%1").arg(n);
    v << Num(Antes.value(QStringLiteral("SALDOFISICO%1").arg(n)));
  }
  for (int n = 1; n <= 10; ++n) {
    colunas << QStringLiteral("saldoatual%1").arg(n);
    v << Num(depois.value(QStringLiteral("SALDOFISICO%1").arg(n)));
  }
  for (int n = 1; n <= 10; ++n) {
    colunas << QStringLiteral("altsaldo%1").arg(n);
    v << Num(Loc->Saldo[n]);
  }
  ExecSQLCommand(QStringLiteral("insert into TRESULTLOGESTOQ (") + colunas.join(QStringLiteral(", ")) +
                     QStringLiteral(") values (:") + colunas.join(QStringLiteral(", :")) + u')',
                 v);
}

void TEstoque::ConfereSaldoItens(TDataSet* Itens, TDataSet* Grades, TTMV* Tmv, const QString& CodLoc, int CodFilial)
{
  if (!Tmv || !Tmv->AfetaSaldo() || !Itens)
    return;
  // The walk moves the cursor of the caller's data set. Its state is saved here and restored on
  // both ways out, with or without an error.
  TItensDataSetProps estado;
  SaveDataSetState(estado, Itens, false, true, false);
  try {
    // One engine serves all items, so its open queries and the type's cached numbers are used
    // again from item to item.
    TEstoque estoque;
    for (Itens->First(); !Itens->Eof(); Itens->Next()) {
      TDataSet* grades = nullptr;
      if (Tmv->EditaItemGrade()) {
        if (!Grades)
          throw Exception(QStringLiteral("Dataset de Grade inválido!"));
        grades = Grades;
      }
      estoque.ConfereSaldo(Itens->FieldByName(QStringLiteral("NUMEROSEQUENCIAL"))->AsInteger(), CodFilial, Tmv, grades,
                           Itens->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat(), CodLoc,
                           Itens->FieldByName(QStringLiteral("IDPRD"))->AsInteger());
    }
  } catch (...) {
    RestoreDataSetState(estado, Itens, false, false);
    throw;
  }
  RestoreDataSetState(estado, Itens, false, false);
}

// Shows warnings for limits marked "A" and does not stop anything. It fills only the few members
// the helpers need, without FCab or FPar, and asks the cached general parameters for the limits
// instead of Limite.
void TEstoque::ConfereSaldo(int Sequencia, int CodFilial, TTMV* Tmv, TDataSet* Grades, double Quantidade,
                            const QString& CodLoc, int IdPrd)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (!par || !Tmv)
    return;
  FCodColigada = CurrentCodColigada();
  FTmv = Tmv;
  CarregaEfeitosSaldo(FEfeitos, Tmv);
  FLimitesAtivos = -1;
  bool algum = false;
  // Leaves early when no balance the type moves has a warning limit, which spares the reads below
  // for most settings of this kind.
  for (int n = 1; n <= 10 && !algum; ++n)
    algum = EfeitoAtivo(Efeito(n)) && (par->GetLimNegSaldo(n) == u'A' || par->GetLimNegEstSegSaldo(n) == u'A' ||
                                       par->GetLimNegEstMinSaldo(n) == u'A' || par->GetLimNegEstMaxSaldo(n) == u'A');
  if (!algum)
    return;
  TCacheProdutoItem* prd = GetProdutoCache(IdPrd);
  if (prd && prd->Tipo == QLatin1String("S") && !par->ConsisteSaldoServicos())
    return;
  const QVariantList chave{FCodColigada, CodFilial, CodLoc};
  double ponto = 0, minimo = 0, maximo = 0;
  if (par->CadastraNiveisEstoque()) {
    const QVariant v = Linha(QStringLiteral("SELECT NIVELESTOQUE FROM TLOC ") + NoLock() +
                                 QStringLiteral(" WHERE CODCOLIGADA=:1 AND CODFILIAL=:2 AND CODLOC=:3"),
                             chave)
                           .value(QStringLiteral("NIVELESTOQUE"));
    // A level that is null or outside 1 to 3 counts as 1.
    const int k = v.isNull() || v.toInt() < 1 || v.toInt() > 3 ? 1 : v.toInt();
    const QVariantMap p = Linha(QStringLiteral("select PONTODEPEDIDO%1, ESTOQUEMINIMO%1, ESTOQUEMAXIMO%1 from TPRD "
                                               "where CODCOLIGADA = :1 and IDPRD = :2")
                                    .arg(k),
                                {FCodColigada, IdPrd});
    ponto = Num(p.value(QStringLiteral("PONTODEPEDIDO%1").arg(k)));
    minimo = Num(p.value(QStringLiteral("ESTOQUEMINIMO%1").arg(k)));
    maximo = Num(p.value(QStringLiteral("ESTOQUEMAXIMO%1").arg(k)));
  } else {
    // 2 means the branch and 1 the whole company; any other value means the single location.
    const int nivel = par->NivelLocInfo();
    QString filtro;
    QVariantList v{FCodColigada, IdPrd};
    if (nivel == 2) {
      filtro = QStringLiteral(" AND CODFILIAL = :3");
      v << CodFilial;
    } else if (nivel != 1) {
      filtro = QStringLiteral(" AND CODFILIAL = :3 AND CODLOC = :4");
      v << CodFilial << CodLoc;
    }
    const QVariantMap info = Linha(QStringLiteral("SELECT PONTOREPOSICAO, SALDFISMIN, SALDOFISMAX FROM TPRDLOCINFO "
                                                  "WHERE CODCOLIGADA = :1 AND IDPRD = :2") +
                                       filtro,
                                   v);
    ponto = Num(info.value(QStringLiteral("PONTOREPOSICAO")));
    minimo = Num(info.value(QStringLiteral("SALDFISMIN")));
    maximo = Num(info.value(QStringLiteral("SALDOFISMAX")));
  }
  QVariantMap saldos;
  // The balance has to cover the same places as the limits: one location's row when levels are
  // kept on the product or by location, otherwise the sum over branch or company.
  if (par->CadastraNiveisEstoque() || par->NivelLocInfo() == 3) {
    saldos = Linha(QStringLiteral("select * from TPRDLOC ") + NoLock() +
                       QStringLiteral(" where CODCOLIGADA= :iCodColigada and CODFILIAL= :iCodFilial and CODLOC= "
                                      ":sCodLocal and IDPRD= :iIdProduto"),
                   {FCodColigada, CodFilial, CodLoc, IdPrd});
  } else {
    QString colunas;
    for (int n = 1; n <= 10; ++n)
      colunas += QStringLiteral("%1SUM(SALDOFISICO%2) AS SALDOFISICO%2").arg(n == 1 ? "" : ", ").arg(n);
    QVariantList v{FCodColigada, IdPrd};
    QString filtro;
    if (par->NivelLocInfo() == 2) {
      filtro = QStringLiteral(" AND CODFILIAL = :codfilial");
      v << CodFilial;
    }
    saldos = Linha(QStringLiteral("SELECT ") + colunas +
                       QStringLiteral(" FROM TPRDLOC WHERE CODCOLIGADA = :1 AND IDPRD = :2") + filtro,
                   v);
  }
  const int dec = par->NumDecSaldo();
  // Balance and limits are rounded to the same decimals before they are compared, so 9.999 against
  // a minimum of 10 raises no warning with two decimals.
  auto r = [this, dec](double X) { return Arredonda(dec, X); };
  QString nome, codigo;
  {
    const QVariantMap p = Linha(QStringLiteral("select CODIGOPRD, NOMEFANTASIA from TPRD where CODCOLIGADA = :1 and "
                                               "IDPRD = :2"),
                                {FCodColigada, IdPrd});
    codigo = p.value(QStringLiteral("CODIGOPRD")).toString();
    nome = p.value(QStringLiteral("NOMEFANTASIA")).toString();
  }
  for (int n = 1; n <= 10; ++n) {
    if (!EfeitoAtivo(Efeito(n)))
      continue;
    const double saldo = r(Num(saldos.value(QStringLiteral("SALDOFISICO%1").arg(n))));
    QString partes;
    if (par->GetLimNegSaldo(n) == u'A' && saldo < 0) {
      partes += QStringLiteral("Saldo Insuficiente !\r\n\r\n");
      // With an insufficient balance the grids are listed too, but only those whose own stored
      // balance is below zero.
      if (Grades)
        for (Grades->First(); !Grades->Eof(); Grades->Next()) {
          const QVariantMap g =
              Linha(QStringLiteral("select A.*, B.CODITMGRD from TITMGRDPRDLOC A, TITMGRD B where A.CODCOLIGADA = "
                                   "B.CODCOLIGADA and A.CODGRD = B.CODGRD and A.NSEQITMGRD = B.NSEQITMGRD and "
                                   "A.CODCOLIGADA = :1 and A.CODFILIAL = :2 and A.CODLOC = :3 and A.IDPRD = :4 and "
                                   "A.CODGRD = :5 and A.NSEQITMGRD = :6"),
                    {FCodColigada, CodFilial, CodLoc, IdPrd, Grades->FieldByName(QStringLiteral("CODGRD"))->Value(),
                     Grades->FieldByName(QStringLiteral("NSEQITMGRD"))->Value()});
          const double sg = r(Num(g.value(QStringLiteral("SALDOFISICO%1").arg(n))));
          if (!g.isEmpty() && sg < 0)
            partes += QStringLiteral("Saldo Negativo na Grade ") + g.value(QStringLiteral("CODITMGRD")).toString() +
                      QStringLiteral(": \r\nQtde da Grade: ") +
                      Numero(Grades->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat()) +
                      QStringLiteral(" Saldo da Grade ") + Numero(sg) + QStringLiteral("\r\n\r\n");
        }
    }
    if (par->GetLimNegEstSegSaldo(n) == u'A' && saldo < r(ponto))
      partes += QStringLiteral("Saldo Menor que Ponto de Pedido de ") + Numero(ponto) + QStringLiteral(" !\r\n");
    if (par->GetLimNegEstMinSaldo(n) == u'A' && saldo < r(minimo))
      partes += QStringLiteral("Saldo Menor que Estoque Mínimo de %1 ! %2").arg(Numero(minimo), QStringLiteral("\r\n"));
    if (par->GetLimNegEstMaxSaldo(n) == u'A' && saldo > r(maximo))
      partes += QStringLiteral("Saldo Maior que Estoque Máximo de %1 ! %2").arg(Numero(maximo), QStringLiteral("\r\n"));
    // All warnings of one balance go into a single dialog; a balance without any shows none.
    if (partes.isEmpty())
      continue;
    MessageDlg(QStringLiteral("ITEM %1:\r\rConferência do Saldo %2 - %3\n\r\n\rProduto : %4 %5\n\r\n\rQtde Item: %6 "
                              "Saldo Atual: %7\n\r\n\r")
                       .arg(QString::number(Sequencia), QString::number(n), par->GetNomeSaldo(n), codigo, nome,
                            Numero(Quantidade), Numero(saldo)) +
                   partes,
               mtWarning, mbOK);
  }
}

// ---------------------------------------------------------------------------
// Inventory block

namespace {

// The inventory block on the movement's locations, its header given by Mov (CODTMV, CODLOC,
// CODFILIAL, CODLOCDESTINO, CODFILIALDESTINO) and its type's first balance effect; whether an
// open inventory blocks movements is read unless Bloqueia tells it.
void BloqueioInventario(int IdMov, const QVariantMap& Mov, bool SemEfeito, std::optional<bool> Bloqueia = {})
{
  const int coligada = CurrentCodColigada();
  const QVariantMap& mov = Mov;
  if (SemEfeito)
    return;
  // The cheap question first: if no open inventory of the company blocks movements, the join over
  // the items is not run.
  if (!Bloqueia)
    Bloqueia = !ExecSQLValor(QStringLiteral("SELECT DISTINCT 1 FROM TINVENTARIO WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                            "STATUS = :STATUS AND BLOQUEIAMOV = :BLOQUEIAMOV"),
                             {coligada, QStringLiteral("A"), 1}, QVariant())
                    .isNull();
  if (!*Bloqueia)
    return;
  QString mensagem;
  auto local = [&](const QVariant& Filial, const QVariant& Local) {
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral(
                         "SELECT TITMINVENTARIO.IDMOV, TPRD.CODIGOPRD, TPRD.NOMEFANTASIA, TITMINVENTARIO.CODINVENTARIO "
                         "FROM TITMMOV, TITMINVENTARIO, TINVENTARIO, TPRD WHERE TITMMOV.CODCOLIGADA = "
                         "TITMINVENTARIO.CODCOLIGADA AND TITMMOV.IDPRD = TITMINVENTARIO.IDPRD AND "
                         "TINVENTARIO.CODCOLIGADA = TITMINVENTARIO.CODCOLIGADA  AND TINVENTARIO.CODINVENTARIO = "
                         "TITMINVENTARIO.CODINVENTARIO  AND TPRD.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TPRD.IDPRD = "
                         "TITMMOV.IDPRD  AND TITMINVENTARIO.CODCOLIGADA = :CODCOLIGADA AND TITMINVENTARIO.CODFILIAL = "
                         ":CODFILIAL AND TITMINVENTARIO.CODLOC = :CODLOC AND TINVENTARIO.STATUS = 'A' AND "
                         "TINVENTARIO.BLOQUEIAMOV = 1 AND TITMMOV.IDMOV = :IDMOV "),
                     {coligada, Filial, Local, IdMov});
    for (; !q->Eof(); q->Next()) {
      TField* id = q->FieldByName(QStringLiteral("IDMOV"));
      // The inventory's own movement must pass, otherwise it would be blocked by the very count it
      // belongs to.
      if (!id->IsNull() && id->AsInteger() == IdMov)
        continue;
      mensagem += QStringLiteral("Produto %1 = %2 bloqueado pelo Inventário %3")
                      .arg(q->FieldByName(QStringLiteral("CODIGOPRD"))->AsString(),
                           q->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString(),
                           q->FieldByName(QStringLiteral("CODINVENTARIO"))->AsString()) +
                  QStringLiteral("\r\n");
    }
  };
  local(mov.value(QStringLiteral("CODFILIAL")), mov.value(QStringLiteral("CODLOC")));
  // A transfer touches two locations, so the destination is examined as well. The findings of both
  // are put together and raised as one message.
  if (mov.value(QStringLiteral("CODTMV")).toString().startsWith(u'3'))
    local(mov.value(QStringLiteral("CODFILIALDESTINO")), mov.value(QStringLiteral("CODLOCDESTINO")));
  if (!mensagem.isEmpty())
    throw Exception(mensagem);
}

}  // namespace

// For callers without a loaded engine. An effect "N" on balance 2 means the movement does not
// change the current quantity, and no inventory can block it.
void VerificaBloqueioInventario(int IdMov)
{
  const QVariantMap mov =
      LeLinha(QStringLiteral("SELECT TMOV.CODTMV, TITMTMV.EFEITOSALDOA2, TMOV.CODLOC, TMOV.CODFILIAL, "
                             "TMOV.CODLOCDESTINO, TMOV.CODFILIALDESTINO FROM TMOV, TITMTMV WHERE TMOV.CODCOLIGADA = "
                             "TITMTMV.CODCOLIGADA AND TMOV.CODTMV = TITMTMV.CODTMV AND TMOV.CODCOLIGADA = :CODCOLIGADA "
                             "AND TMOV.IDMOV = :IDMOV "),
              {CurrentCodColigada(), IdMov});
  BloqueioInventario(IdMov, mov, mov.value(QStringLiteral("EFEITOSALDOA2")).toString() == QLatin1String("N"));
}

void TEstoque::VerificaBloqueioInventario() const
{
  // the header just loaded has the locations, the type its effect
  if (FCabecalho && FTmv)
    BloqueioInventario(FIdMov, FCab, FEfeitos[2] == u'N', FInventarioBloqueia);
  else
    ::VerificaBloqueioInventario(FIdMov);
}

// ---------------------------------------------------------------------------

void TEstoque::AtualizaEstoqueMov(TDataSet* Cabecalho, TTMV* Tmv, bool Estorno, TObject* Exclusoes, bool Consiste)
{
  // Runs the complete update for one movement, in order: load, inventory block, reserves, passes,
  // finish. Types that take no part in stock, or do not affect balances, return before anything is
  // read.
  if (!TmvParticipaEstoque(Tmv) || !Tmv->AfetaSaldo())
    return;
  const int idMov = Cabecalho->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  TEstoque estoque;
  estoque.CarregaMovimento(CurrentCodColigada(), idMov, Estorno ? nullptr : Cabecalho);
  // Asked before the first write. A reversal is let through without this question.
  if (!Estorno)
    estoque.VerificaBloqueioInventario();
  BaixaReservaPrdLoc(Cabecalho, Estorno);
  const bool transferencia = Tmv->GetPrefixoCodigo() == QLatin1String("3.1");
  estoque.Estorno = Estorno;
  try {
    // A reversal undoes a transfer at its destination first and then returns the goods to the
    // origin. With effect "D" of 5 units, the direct pass takes 5 from the destination and the
    // inverse pass gives 5 back to the origin. A movement that is no transfer needs only the
    // inverse pass.
    if (Estorno) {
      if (transferencia) {
        estoque.SetSentido(false);
        estoque.AtualizaLocalDireto(false, Exclusoes);
      }
      estoque.ConsisteSaldo = Consiste;
      estoque.SetSentido(false);
      estoque.AtualizaLocal(true, Exclusoes);
    } else {
      // Applying goes the other way round: the direct pass at the origin fixes the cost on the
      // items, and the inverse pass then brings that value to the destination. Balances are
      // checked here whatever Consiste says.
      estoque.ConsisteSaldo = true;
      estoque.SetSentido(true);
      estoque.AtualizaLocalDireto(true);
      if (transferencia) {
        estoque.ConsisteSaldo = true;
        estoque.AtualizaLocal(false);
      }
    }
  } catch (...) {
    // the products are refreshed also after a failed pass; the pass's error is the one told
    try {
      estoque.Finaliza();
    } catch (...) {
    }
    throw;
  }
  estoque.Finaliza();
}
