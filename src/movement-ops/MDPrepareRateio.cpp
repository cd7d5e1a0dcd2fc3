// Cost-centre and department shares of movements created by program: per item and for
// the whole movement, derived, balanced, checked and defaulted.
#include "MDCacheTMV.h"
#include "MDDefaultsMov.h"
#include "MDParametros.h"
#include "MDPrepare.h"
#include "MDuMovUtil.h"
#include "MDuUtil.h"
#include "QXSAutoInc.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/RecordSavepoints.h"
#include "db/TDBDataSet.h"
#include "db/TSqlBackend.h"
#include "db/TUpdateSQL.h"
#include "db/DbValues.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QScopeGuard>
#include <algorithm>

using namespace regmov;

namespace {

TField* CampoRat(TDataSet* D, const char* Campo) { return D->FieldByNameLatin1(Campo); }

TfdmPrepare* ModuloRat() { return dmPrepareExigido(); }

// The type every other routine works with. A code passed in is set on the module and stays set
// after the call, so later calls without a code use it too; an empty code keeps the module's
// current type. Having no type at all throws, so callers use the pointer without checking it.
TTMV* TipoRat(const QString& CodTmv = QString())
{
  TfdmPrepare* m = ModuloRat();
  if (!CodTmv.isEmpty())
    m->SetTipoMovimento(CodTmv);
  if (!m->TipoMovimento())
    throw Exception(QStringLiteral("Tipo de movimento não informado."));
  return m->TipoMovimento();
}

int IdItmMovRatCCu()
{
  return QXSAutoInc()->NextValueColigada(CurrentCodColigada(), QStringLiteral("IDITMMOVRATCCU"), QStringLiteral("T"));
}

// Only "V" means value shares; any other content of TIPORATEIO, blank included, is handled as
// percentage shares.
bool TipoValorRat(TTMV* Tipo) { return TextoTipo(Tipo, QStringLiteral("TIPORATEIO")) == QLatin1String("V"); }
// The result is used both as a field name and as text put into SQL statements through arg(), so it
// has to stay one of these two fixed column names and never come from data.
QString ColunaRat(TTMV* Tipo) { return TipoValorRat(Tipo) ? QStringLiteral("VALOR") : QStringLiteral("PERCENTUAL"); }
int DecimaisRat() { return ParametrosGeraisAtuais()->NumDecValores(); }
Currency ArredondaRat(double V) { return ArredondaValorParametro(DecimaisRat(), V); }

// Closing and opening runs the dataset's query again, which is how rows written by direct SQL
// become visible in it. The position in the dataset is not kept.
void ReabreRat(TDataSet* D)
{
  D->Close();
  D->Open();
}

// A movement share posted; one whose insert goes with the next statement (the processing, which
// fails whole) is written without a savepoint of its own.
void PostaRateio(TDataSet* Rateios)
{
  auto* q = dynamic_cast<TDBDataSet*>(Rateios);
  // Stays null for a dataset of another class or one that does not insert with the next statement;
  // the test on the next line then stops at the null before anything is called on it.
  TDatabase* db = q && q->InsertsWithNext ? q->Database() : nullptr;
  // Declared before Post and released when the function ends, so it covers exactly this one write,
  // including one that throws.
  const TRecordSavepointsOff semMarca(db, db && db->InTransaction() && RecordSavepoints(db));
  Rateios->Post();
}

// The insert of a movement share of a centre posted through its dataset, its identifier drawn
// from its counter in the insert's own statement, which gives it back to the record.
class TInsercaoRateioComContador final : public TDataSetUpdateObject {
public:
  // Claims inserts only. Apply relies on that, since it builds nothing but an insert and ignores
  // the kind it is given.
  bool Writes(TUpdateKind Kind) const override { return Kind == ukInsert; }
  void Apply(TUpdateKind) override
  {
    TDataSet* d = DataSet();
    QStringList colunas;
    QList<TSqlValue> valores;
    // Names and values are appended in the same step, so both lists keep matching positions. Null
    // fields are left out of the statement, and IDMOVRATCCU is left out because the counter
    // supplies it.
    for (TField* f : *d->Fields())
      if (f->FieldKind == fkData && f->FieldNo() > 0 && !f->IsNull() && f->FieldName != QLatin1String("IDMOVRATCCU")) {
        colunas << f->FieldName;
        // bound as the dataset's own insert binds it
        valores << TSqlValue{f->Value(), f->DataType == ftFixedChar || f->DataType == ftWideString ? ftString
                                         : f->DataType == ftAutoInc                                ? ftInteger
                                                                                                   : f->DataType};
      }
    // The identifier that comes back is put in the record being posted, so the dataset ends up
    // with the same key as the table without reading the row again.
    CampoRat(d, "IDMOVRATCCU")
        ->SetAsInteger(QXSAutoInc()->InsertReturningNextValue(CurrentCodColigada(), QStringLiteral("T"),
                                                              QStringLiteral("IDMOVRATCCU"),
                                                              QStringLiteral("TMOVRATCCU"), colunas, valores,
                                                              QStringLiteral("IDMOVRATCCU")));
  }
};

// Whether a movement share of a centre being inserted into Rateios (its identifier not given yet)
// goes with its counter's step in one statement: where the backend runs a write in a WITH list,
// inside the transaction of the counters' connection, and when the table keeps the row as the
// record holds it (nothing to read back).
bool RateioComContador(TDataSet* Rateios)
{
  auto* q = dynamic_cast<TDBDataSet*>(Rateios);
  TDatabase* db = q ? q->HeldDatabase() : nullptr;
  // The tests run from cheap to costly and each one protects the next; q needs no null test
  // because db is null whenever q is. A dataset that already has an update object is refused,
  // since the caller installs its own and afterwards sets it to null, which would lose the earlier
  // one.
  if (!db || db != DefaultConnection() || !db->InTransaction() || !db->Backend()->WritesInWithList() ||
      q->UpdateObject() || q->CachedUpdates())
    return false;
  const auto traits = db->Backend()->InsertTraits(QStringLiteral("TMOVRATCCU"));
  if (!traits || !traits->Plain)
    return false;
  // Only fields that map to a table column count; calculated and lookup fields are passed over.
  // One column that is unknown or would not keep its value is enough to fall back to the ordinary
  // insert.
  for (TField* f : *q->Fields()) {
    if (f->FieldKind != fkData || f->FieldNo() <= 0)
      continue;
    const TInsertTraits::TColumn* c = traits->Find(f->FieldName, f->FieldNo() - 1);
    if (!c)
      return false;
    const QVariant v = f->Value();
    // A null is acceptable only where the column is not filled in by the table, and a value only
    // where the column keeps it unchanged. IDMOVRATCCU is exempt because it has no value yet at
    // this point.
    if (f->FieldName != QLatin1String("IDMOVRATCCU") && (qxdb::IsNullV(v) ? c->Filled : !c->KeepsValue(v)))
      return false;
  }
  return true;
}

// Whether an item share of these values is written as it is, nothing of the table refusing or
// changing it: a table without triggers, the centre's code within its column and the value within
// NUMERIC(15,4).
bool RateioItemCabe(TDatabase* Db, const QString& CodCCusto, const QString& Coluna, Currency Valor)
{
  if (!Db || !Db->Connected())
    return false;
  const auto traits = Db->Backend()->InsertTraits(QStringLiteral("TITMMOVRATCCU"));
  if (!traits || !traits->Plain)
    return false;
  const TInsertTraits::TColumn* centro = traits->Find(QStringLiteral("CODCCUSTO"), -1);
  const TInsertTraits::TColumn* valor = traits->Find(Coluna, -1);
  // NUMERIC(15,4) leaves 11 digits before the decimal point, hence the strict limit of 1e11:
  // 99999999999.5 passes and 100000000000 does not. A null centre code passes without a column
  // check.
  const double v = Valor.ToDouble();
  return centro && valor && (CodCCusto.isNull() || centro->KeepsValue(CodCCusto)) && valor->KeepsValue(v) &&
         qAbs(v) < 1e11;
}

// The item's value for value shares.
Currency ValorItemRat(TDataSet* Itens, TTMV* Tipo) { return CalculaPrecoItem(Itens, Tipo); }

// Spreads a new total over the rows by their VALOR, the last row taking the rest.
void RateiaValorNovoTotal(TDataSet* Linhas, const QString& Tabela, Currency Antigo, Currency Novo)
{
  // The rest of the WHERE clause that singles out one row of the given table; the last branch
  // serves TMOVRATCCU. The text is also searched below to decide which key fields to read, so a
  // change to a column name here changes the keys collected there.
  QString onde;
  if (Tabela == QLatin1String("TITMMOVRATCCU"))
    onde = QStringLiteral("AND NSEQITMMOV =:NSEQITMMOV AND CODCCUSTO =:CODCCUSTO ");
  else if (Tabela == QLatin1String("TITMMOVRATDEP"))
    onde =
        QStringLiteral("AND NSEQITMMOV =:NSEQITMMOV AND CODFILIAL =:CODFILIAL AND CODDEPARTAMENTO =:CODDEPARTAMENTO ");
  else if (Tabela == QLatin1String("TMOVRATDEP"))
    onde = QStringLiteral("AND CODFILIAL =:CODFILIAL AND CODDEPARTAMENTO =:CODDEPARTAMENTO ");
  else
    onde = QStringLiteral("AND CODCCUSTO =:CODCCUSTO");
  struct TLinha {
    QVariantList Chave;
    Currency Valor;
  };
  QList<TLinha> linhas;
  // All keys and values are copied to memory before the first UPDATE, so the writes cannot disturb
  // the scan. The order in which the key fields are added must be the order of their placeholders
  // in onde.
  for (Linhas->First(); !Linhas->Eof(); Linhas->Next()) {
    TLinha l;
    l.Valor = Currency(CampoRat(Linhas, "VALOR")->AsFloat());
    if (onde.contains(QLatin1String("NSEQITMMOV")))
      l.Chave << CampoRat(Linhas, "NSEQITMMOV")->Value();
    if (onde.contains(QLatin1String("CODFILIAL")))
      l.Chave << CampoRat(Linhas, "CODFILIAL")->Value() << CampoRat(Linhas, "CODDEPARTAMENTO")->Value();
    else
      l.Chave << CampoRat(Linhas, "CODCCUSTO")->Value();
    linhas << l;
  }
  // Read once for all rows, so the dataset must hold the shares of a single movement. With no rows
  // the value is null and is not used, because the update loop does not run.
  const QVariant idMov = Linhas->IsEmpty() ? QVariant() : CampoRat(Linhas, "IDMOV")->Value();
  if (!linhas.isEmpty())
    ModuloRat()->RateiosAlterados();
  Currency dado;
  // With two decimals, rows of 30, 30 and 30 (old total 90) brought to 100 give 33.33, 33.33 and
  // then 100 - 66.66 = 33.34. The last row takes the difference, so the rounded parts always add
  // up to the new total.
  for (qsizetype i = 0; i < linhas.size(); ++i) {
    Currency v;
    if (i == linhas.size() - 1)
      v = Novo - dado;
    else {
      // An old total of zero or less gives no usable proportion: the ratio is then 0, the earlier
      // rows get 0 and the last row receives the whole new total.
      const double razao =
          Antigo > Currency(0) ? Currency(linhas[i].Valor.ToDouble() / Antigo.ToDouble()).ToDouble() : 0;
      v = ArredondaRat(razao * Novo.ToDouble());
    }
    dado += v;
    // The values follow the order of the placeholders in the statement: VALOR, CODCOLIGADA, IDMOV,
    // then the row's key.
    QVariantList valores{v.ToDouble(), CurrentCodColigada(), idMov};
    valores << linhas[i].Chave;
    QString sql =
        QStringLiteral("UPDATE %1 SET VALOR =:VALOR WHERE CODCOLIGADA =:CODCOLIGADA AND IDMOV =:IDMOV ").arg(Tabela) +
        onde;
    ExecSQLCommand(sql, valores);
  }
}

// Item shares from the items the movement was made from (cost centres or departments).
void GeraRateiosItensPorOrigem(TfdmPrepare* M, TTMV* Tipo, bool CCusto)
{
  if (!LigadoTipo(Tipo, CCusto ? QStringLiteral("USARRATCCUIT") : QStringLiteral("USARRATDEPIT")))
    return;
  TDataSet* rateios = CCusto ? M->qItmMovRatCCu : M->qItmMovRatDep;
  // Shares are generated only into an empty dataset, so those entered or generated earlier are
  // never mixed with new ones.
  if (!rateios->IsEmpty())
    return;
  const QString campo = CCusto ? QStringLiteral("CODCCUSTO") : QStringLiteral("CODDEPARTAMENTO");
  const QString coluna = ColunaRat(Tipo);
  const QString tipoRateio = TextoTipo(Tipo, QStringLiteral("TIPORATEIO"));
  TDataSet* itens = M->qItmMov;
  const QVariant filial = CampoRat(M->qMov, "CODFILIAL")->Value();
  // The value of an item is calculated from the current row of the item dataset, so base must be
  // taken inside this loop. For percentage shares the base is simply 100.
  for (itens->First(); !itens->Eof(); itens->Next()) {
    const double base = tipoRateio != QLatin1String("V") ? 100.0 : ValorItemRat(itens, Tipo).ToDouble();
    QList<QPair<QString, double>> grupos;
    // Follows the relation table from this item back to its origin items and adds their quantities
    // by centre or department; origin items without a code are left out. The groups are collected
    // first and the shares inserted after the query has been read.
    ForEachSQLRecord(QStringLiteral(
                         "SELECT I.%1,SUM(I.QUANTIDADE) AS QUANTIDADE FROM TITMMOVRELAC R, TITMMOV I WHERE  "
                         "R.CODCOLDESTINO = I.CODCOLIGADA AND    R.IDMOVORIGEM   = I.IDMOV AND    R.NSEQITMMOVORIGEM "
                         "= I.NSEQITMMOV AND    I.%1 IS NOT NULL AND    R.IDMOVDESTINO  =:1 AND    R.CODCOLDESTINO "
                         "=:2 AND    R.NSEQITMMOVDESTINO =:3 GROUP  BY I.%1")
                         .arg(campo),
                     {CampoRat(itens, "IDMOV")->Value(), CurrentCodColigada(), CampoRat(itens, "NSEQITMMOV")->Value()},
                     [&](TDataSet* D) { grupos << qMakePair(D->Fields(0)->AsString(), D->Fields(1)->AsFloat()); });
    // Adds one share for the current item. Cost-centre rows need their own identifier drawn
    // beforehand; department rows have none but carry the branch of the movement.
    const auto insere = [&](const QString& Codigo, double Valor) {
      rateios->Append();
      CampoRat(rateios, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
      CampoRat(rateios, "IDMOV")->SetValue(CampoRat(itens, "IDMOV")->Value());
      CampoRat(rateios, "NSEQITMMOV")->SetValue(CampoRat(itens, "NSEQITMMOV")->Value());
      if (CCusto)
        CampoRat(rateios, "IDMOVRATCCU")->SetAsInteger(IdItmMovRatCCu());
      if (!CCusto)
        CampoRat(rateios, "CODFILIAL")->SetValue(filial);
      rateios->FieldByName(campo)->SetAsString(Codigo);
      rateios->FieldByName(coluna)->SetAsFloat(Valor);
      rateios->Post();
    };
    // With no group or just one there is nothing to divide: the item's own code, not the one found
    // in the origin, gets the full base. An item without a code of its own gets no share.
    if (grupos.size() < 2) {
      const QString proprio = itens->FieldByName(campo)->AsString();
      if (!proprio.isEmpty())
        insere(proprio, base);
      continue;
    }
    const double qtde = CampoRat(itens, "QUANTIDADE")->AsFloat();
    // An item of quantity 10 worth 200, with origins of 6 in one centre and 4 in another, gets
    // value shares of 0.6 * 200 = 120 and 80, or percentage shares of 60 and 40. A quantity of
    // zero gives shares of 0 instead of a division by zero.
    for (const auto& g : grupos) {
      const double razao = qtde != 0 ? g.second / qtde : 0;
      insere(g.first, tipoRateio != QLatin1String("P") ? ArredondaRat(razao * base).ToDouble()
                                                       : Currency(razao * 100).ToDouble());
    }
  }
}

// The movement-level amount of one item share.
Currency ValorRateioItem(TfdmPrepare* M, TTMV* Tipo, TDataSet* Rateio, Currency Total)
{
  // A value share already is an amount, so it is returned unchanged; the rest of the function
  // turns a percentage of one item into a percentage of the whole movement.
  if (TipoValorRat(Tipo))
    return Currency(CampoRat(Rateio, "VALOR")->AsFloat());
  // A total of zero means that the caller gave none, and the movement's VALORBRUTOINTERNO is used
  // instead.
  if (Total == Currency(0))
    Total = Currency(CampoRat(M->qMov, "VALORBRUTOINTERNO")->AsFloat());
  TDataSet* itens = M->qItmMov;
  const double perc = CampoRat(Rateio, "PERCENTUAL")->AsFloat();
  // Besides checking that the item exists, Locate places the item dataset on it, and the
  // calculations below read that current row. A share whose item is not found counts as zero.
  if (!itens->Locate(QStringLiteral("NSEQITMMOV"), CampoRat(Rateio, "NSEQITMMOV")->Value()))
    return Currency(0);
  // Weighs the item by its value: 50% of an item worth 200 in a total of 1000 gives 50 * 200 /
  // 1000 = 10% of the movement.
  if (TextoTipo(Tipo, QStringLiteral("EDICAOPRECO")) != QLatin1String("N") && Total != Currency(0))
    return ArredondaRat(perc * CalculaValorTotalItem(itens).ToDouble() / Total.ToDouble());
  // Without prices or a total, the weight is the quantity: 50% of an item of 3 units among 10
  // gives 50 * 3 / 10 = 15%.
  double soma = 0;
  // The summing loop moves the item dataset to its end, so the sequence number is kept here to
  // return to the item before its quantity is read.
  const QVariant atual = CampoRat(itens, "NSEQITMMOV")->Value();
  for (itens->First(); !itens->Eof(); itens->Next())
    soma += CampoRat(itens, "QUANTIDADE")->AsFloat();
  itens->Locate(QStringLiteral("NSEQITMMOV"), atual);
  const double inteira = std::trunc(CampoRat(itens, "QUANTIDADE")->AsFloat());
  return soma != 0 ? ArredondaRat(perc * inteira / soma) : Currency(0);
}

// A movement share of a centre, its identifier from its counter, drawn with the share's insert.
void GravaRateioCCustoMov(int IdMov, const QString& CodCCusto, const QString& Historico, Currency Valor,
                          const QString& Coluna)
{
  const int coligada = CurrentCodColigada();
  // Column names and values are parallel lists and must change together. An empty history is
  // stored as null, and the identifier column is named separately because its value comes from the
  // counter.
  QXSAutoInc()->InsertWithNextValue(coligada, QStringLiteral("T"), QStringLiteral("IDMOVRATCCU"),
                                    QStringLiteral("TMOVRATCCU"),
                                    {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"),
                                     QStringLiteral("CODCCUSTO"), Coluna, QStringLiteral("HISTORICO")},
                                    {coligada, IdMov, CodCCusto, Valor.ToDouble(),
                                     Historico.isEmpty() ? QVariant() : QVariant(Historico)},
                                    QStringLiteral("IDMOVRATCCU"));
}

// A movement share of a centre or department the movement does not hold yet.
void NovoRateioCCustoMov(int IdMov, const QString& CodCCusto, const QString& Historico, Currency Valor,
                         const QString& Coluna)
{
  ModuloRat()->RateiosAlterados();
  GravaRateioCCustoMov(IdMov, CodCCusto, Historico, Valor, Coluna);
}

void NovoRateioDeptoMov(int IdMov, int CodFilial, const QString& CodDepartamento, Currency Valor, const QString& Coluna)
{
  ModuloRat()->RateiosAlterados();
  // The share column varies with the type, but its placeholder is always called :VALOR. Unlike the
  // centre table, no identifier is drawn here.
  ExecSQLCommand(QStringLiteral("INSERT INTO TMOVRATDEP (CODCOLIGADA,IDMOV,CODFILIAL,CODDEPARTAMENTO,%1)VALUES "
                                "(:CODCOLIGADA,:IDMOV,:CODFILIAL,:CODDEPARTAMENTO,:VALOR)")
                     .arg(Coluna),
                 {CurrentCodColigada(), IdMov, CodFilial, CodDepartamento, Valor.ToDouble()});
}

// The movement's shares of one kind rebuilt from the item shares; whether the movement's
// dataset holds them as stored (Direto: a single share may be written through it).
bool MontaRateioMov(TfdmPrepare* M, TTMV* Tipo, bool CCusto, Currency Total, bool Direto)
{
  const int idMov = CampoRat(M->qMov, "IDMOV")->AsInteger();
  // none to delete when the processing holds the movement's shares, as read, and they are none
  TDataSet* anteriores = CCusto ? M->qMovRatCCu : M->qMovRatDep;
  // Both halves are needed: an empty dataset proves that the table has no rows only while it still
  // reflects what was read. Otherwise the DELETE must run, or old shares would remain next to the
  // rebuilt ones.
  const bool nenhuma = M->RateiosComoLidos(anteriores) && anteriores->IsEmpty();
  if (!nenhuma)
    ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA=:CODCOLIGADA AND IDMOV=:IDMOV")
                       .arg(CCusto ? QStringLiteral("TMOVRATCCU") : QStringLiteral("TMOVRATDEP")),
                   {CurrentCodColigada(), idMov});
  TDataSet* rateios = CCusto ? M->qItmMovRatCCu : M->qItmMovRatDep;
  // The count is compared with the running index to recognise the last row. Without item shares
  // the loop is skipped and the movement ends up with no shares of this kind.
  const int n = rateios->RecordCount();
  int i = 0;
  Currency soma;
  // the table holds no share of the movement now: each centre or department is written
  // once, with the sum of its item shares, in the order it first appears
  struct TParte {
    int Filial = 0;
    QString Codigo;
    Currency Valor;
  };
  QList<TParte> partes;
  for (rateios->First(); !rateios->Eof(); rateios->Next()) {
    ++i;
    Currency v;
    // The last percentage share takes what is missing to 100, so rounding in the earlier ones
    // cannot leave the movement at 99.99: after 33.33 and 33.33 it becomes 33.34. Centres do this
    // only for type "P"; departments do it whenever the row has a percentage.
    const bool ultimo = i == n && !CampoRat(rateios, "PERCENTUAL")->IsNull() &&
                        (!CCusto || TextoTipo(Tipo, QStringLiteral("TIPORATEIO")) == QLatin1String("P"));
    v = ultimo ? Currency(100) - soma : ValorRateioItem(M, Tipo, rateios, Total);
    soma += v;
    const int filial = CCusto ? 0 : CampoRat(rateios, "CODFILIAL")->AsInteger();
    const QString codigo = CampoRat(rateios, CCusto ? "CODCCUSTO" : "CODDEPARTAMENTO")->AsString();
    // Item shares of A 30, B 50 and A 20 become A 50 and B 50. Departments are told apart by
    // branch and code together; for centres the branch is 0, so the code alone decides.
    auto parte = std::find_if(partes.begin(), partes.end(),
                              [&](const TParte& p) { return p.Filial == filial && p.Codigo == codigo; });
    if (parte == partes.end())
      partes.append({filial, codigo, v});
    else
      parte->Valor += v;
  }
  const QString coluna = ColunaRat(TipoRat());
  // a single share, into a dataset that holds none as read, is written through it: the dataset
  // then holds the row as stored, in the order a reading gives
  if (Direto && nenhuma && partes.size() == 1) {
    const TParte& p = partes.front();
    ModuloRat()->RateiosAlterados();
    anteriores->Append();
    CampoRat(anteriores, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    CampoRat(anteriores, "IDMOV")->SetAsInteger(idMov);
    if (CCusto)
      CampoRat(anteriores, "CODCCUSTO")->SetAsString(p.Codigo);
    else {
      CampoRat(anteriores, "CODFILIAL")->SetAsInteger(p.Filial);
      CampoRat(anteriores, "CODDEPARTAMENTO")->SetAsString(p.Codigo);
    }
    anteriores->FieldByName(coluna)->SetAsFloat(p.Valor.ToDouble());
    // Asked only after the other fields are set, because the answer depends on the values in the
    // record.
    if (CCusto && RateioComContador(anteriores)) {
      // The dataset only points to this local object. The guard is declared after it and therefore
      // runs first on leaving, also when the post throws, so the dataset never keeps a pointer to
      // a destroyed object.
      TInsercaoRateioComContador insercao;
      anteriores->SetUpdateObject(&insercao);
      const auto solta = qScopeGuard([anteriores] { anteriores->SetUpdateObject(nullptr); });
      PostaRateio(anteriores);
      return true;
    }
    // The ordinary path draws the identifier in a step of its own, before the post, since no
    // update object will supply it.
    if (CCusto)
      CampoRat(anteriores, "IDMOVRATCCU")
          ->SetAsInteger(QXSAutoInc()->NextValueColigada(CurrentCodColigada(), QStringLiteral("IDMOVRATCCU"),
                                                         QStringLiteral("T")));
    PostaRateio(anteriores);
    return true;
  }
  // These rows go straight to the table, past the dataset, which is why the function then returns
  // false: the caller has to reopen it to see them.
  for (const TParte& p : partes)
    if (CCusto)
      NovoRateioCCustoMov(idMov, p.Codigo, QString(), p.Valor, coluna);
    else
      NovoRateioDeptoMov(idMov, p.Filial, p.Codigo, p.Valor, coluna);
  return false;
}

// Value shares of each item brought to the item's value.
void AjustaRateioItens(TfdmPrepare* M, TTMV* Tipo, bool CCusto)
{
  TDataSet* rateios = CCusto ? M->qItmMovRatCCu : M->qItmMovRatDep;
  const QString tabela = CCusto ? QStringLiteral("TITMMOVRATCCU") : QStringLiteral("TITMMOVRATDEP");
  TDataSet* itens = M->qItmMov;
  // Item values are worked out in a first pass, while the item dataset moves from row to row; the
  // second pass needs only the sequence numbers and amounts.
  QList<QPair<int, Currency>> valores;
  for (itens->First(); !itens->Eof(); itens->Next())
    valores << qMakePair(CampoRat(itens, "NSEQITMMOV")->AsInteger(), ValorItemRat(itens, Tipo));
  for (const auto& [nseq, valor] : valores) {
    // The shares are read from the table for one item at a time, so the rest left by rounding
    // stays within that item.
    std::unique_ptr<TQXSQuery> linhas = OpenSQLQuery(
        QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV = :3").arg(tabela),
        {CurrentCodColigada(), CampoRat(M->qMov, "IDMOV")->Value(), nseq});
    Currency soma;
    for (linhas->First(); !linhas->Eof(); linhas->Next())
      soma += Currency(CampoRat(linhas.get(), "VALOR")->AsFloat());
    // Items without shares are skipped, and a sum that already matches causes no write.
    if (!linhas->IsEmpty() && soma != valor)
      RateiaValorNovoTotal(linhas.get(), tabela, soma, valor);
  }
  ReabreRat(rateios);
}

void AjustaRateioMov(TfdmPrepare* M, bool CCusto)
{
  TDataSet* rateios = CCusto ? M->qMovRatCCu : M->qMovRatDep;
  // Value shares of 60 and 40 on a movement whose VALORLIQUIDO is now 110 become 66 and 44. When
  // the sum already matches, nothing is written and the dataset is not reopened.
  Currency soma;
  for (rateios->First(); !rateios->Eof(); rateios->Next())
    soma += Currency(CampoRat(rateios, "VALOR")->AsFloat());
  const Currency liquido(CampoRat(M->qMov, "VALORLIQUIDO")->AsFloat());
  if (soma != liquido) {
    RateiaValorNovoTotal(rateios, CCusto ? QStringLiteral("TMOVRATCCU") : QStringLiteral("TMOVRATDEP"), soma, liquido);
    ReabreRat(rateios);
  }
}

void ReconstroiRateios(TfdmPrepare* M, Currency Total, bool ReabreMov)
{
  TTMV* tipo = TipoRat();
  // Missing item shares are created for both kinds before anything is summed, because the
  // movement's shares below are built from them.
  GeraRateiosItensPorOrigem(M, tipo, true);
  GeraRateiosItensPorOrigem(M, tipo, false);
  for (bool ccusto : {true, false}) {
    if (!LigadoTipo(tipo, ccusto ? QStringLiteral("USARRATCCUIT") : QStringLiteral("USARRATDEPIT")))
      continue;
    // Value shares must match their items' values before they are added up for the movement;
    // percentages do not depend on the value and need no such step.
    if (TipoValorRat(tipo))
      AjustaRateioItens(M, tipo, ccusto);
    // a processing's datasets that hold the shares as read need no reading again
    if (!M->RateiosComoLidos(ccusto ? M->qItmMovRatCCu : M->qItmMovRatDep))
      ReabreRat(ccusto ? M->qItmMovRatCCu : M->qItmMovRatDep);
    // The rebuild stands on the left of && so that it runs even when ReabreMov is false. The
    // dataset is reopened only when it was asked for and the rebuild did not write the row through
    // the dataset itself.
    if (!MontaRateioMov(M, tipo, ccusto, Total, ReabreMov) && ReabreMov)
      ReabreRat(ccusto ? M->qMovRatCCu : M->qMovRatDep);
  }
}

}  // namespace

// The zero total makes percentage shares fall back to the movement's own gross value.
void ReconstroiRateiosMov() { ReconstroiRateios(ModuloRat(), Currency(0), true); }

void ReconstroiRateiosMovId(int IdMov, Currency Total)
{
  TfdmPrepare* m = ModuloRat();
  // The movement is opened first because its type is read from the record just loaded. The module
  // stays on this movement and type afterwards, and the datasets of the movement's shares are not
  // reopened after the rebuild.
  m->AbreMovimento(IdMov);
  m->SetTipoMovimento(CampoRat(m->qMov, "CODTMV")->AsString());
  ReconstroiRateios(m, Total, false);
}

void TfdmPrepare::ConsisteRateiosMov()
{
  TTMV* tipo = TipoRat();
  for (bool ccusto : {true, false}) {
    TDataSet* rateios = ccusto ? qMovRatCCu : qMovRatDep;
    // Value shares in use are corrected to the net value, while everything else is only checked
    // and may throw. Empty datasets also go to the check, which accepts them.
    if (LigadoTipo(tipo, ccusto ? QStringLiteral("USARRATCCU") : QStringLiteral("USARRATDEP")) && !rateios->IsEmpty() &&
        TipoValorRat(tipo))
      AjustaRateioMov(this, ccusto);
    else
      ::ConsisteRateio100(rateios);
  }
}

void TfdmPrepare::GeraRateiosPadrao()
{
  TTMV* tipo = TipoRat();
  // A default share covers the whole movement: its net value, or 100 percent.
  const double valor = TipoValorRat(tipo) ? CampoRat(qMov, "VALORLIQUIDO")->AsFloat() : 100.0;
  const QString coluna = ColunaRat(tipo);
  // The default is written only when the type uses centre shares, none exists and the movement
  // names a centre, so existing shares are never replaced. Departments follow the same rule below.
  if (LigadoTipo(tipo, QStringLiteral("USARRATCCU")) && qMovRatCCu->IsEmpty() &&
      !CampoRat(qMov, "CODCCUSTO")->AsString().isEmpty()) {
    GravaRateioCCustoMov(CampoRat(qMov, "IDMOV")->AsInteger(), CampoRat(qMov, "CODCCUSTO")->AsString(), QString(),
                         Currency(valor), coluna);
    ReabreRat(qMovRatCCu);
  }
  if (LigadoTipo(tipo, QStringLiteral("USARRATDEP")) && qMovRatDep->IsEmpty() &&
      !CampoRat(qMov, "CODDEPARTAMENTO")->AsString().isEmpty()) {
    qMovRatDep->Append();
    CampoRat(qMovRatDep, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    CampoRat(qMovRatDep, "IDMOV")->SetValue(CampoRat(qMov, "IDMOV")->Value());
    CampoRat(qMovRatDep, "CODFILIAL")->SetValue(CampoRat(qMov, "CODFILIAL")->Value());
    CampoRat(qMovRatDep, "CODDEPARTAMENTO")->SetAsString(CampoRat(qMov, "CODDEPARTAMENTO")->AsString());
    qMovRatDep->FieldByName(coluna)->SetAsFloat(valor);
    PostaRateio(qMovRatDep);
    ReabreRat(qMovRatDep);
  }
}

void ConsisteRateio100(TDataSet* Rateios)
{
  if (Rateios->IsEmpty())
    return;
  Currency soma;
  for (Rateios->First(); !Rateios->Eof(); Rateios->Next())
    soma += Currency(CampoRat(Rateios, "PERCENTUAL")->AsFloat());
  // The comparison is exact: three shares of 33.33 add up to 99.99 and are refused, so one of them
  // has to be 33.34. A sum of 0 is accepted, which lets rows without percentages through.
  if (soma != Currency(100) && soma != Currency(0))
    throw Exception(QStringLiteral("A soma dos percentuais de rateio deve ser 100%!!!"));
}

void InsereRateioCCustoItem(int IdMov, int NSeqItmMov, const QString& CodCCusto, Currency Valor, bool ExcluiAnteriores,
                            const QString& CodTmv)
{
  const TRotinaPrepare rotina(ModuloRat());
  TTMV* tipo = TipoRat(CodTmv);
  ModuloRat()->RateiosAlterados();
  const int coligada = CurrentCodColigada();
  // Without the deletion the new share is simply added: nothing here looks for an existing row of
  // the same centre, unlike the movement-level routines, which add to it.
  if (ExcluiAnteriores)
    ExecSQLCommand(QStringLiteral("DELETE FROM TITMMOVRATCCU WHERE CODCOLIGADA=:1 AND IDMOV=:2 AND NSEQITMMOV=:3 "),
                   {coligada, IdMov, NSeqItmMov});
  // every item share has its identifier from its counter, drawn with the share's insert; one of
  // the item the module has just written, right after its last share, goes with the next
  // statement where the table takes the row as it is
  TfdmPrepare* m = ModuloRat();
  TDatabase* db = DefaultConnection();
  const QString coluna = ColunaRat(tipo);
  const int ultimo = m->UltimoRateioItem(db, IdMov, NSeqItmMov);
  // Passing 0 as the last argument asks for the ordinary insert. The previous identifier is handed
  // over only when there is one and the row is known to fit, since an insert sent with a later
  // statement would report its refusal only there.
  const int valor =
      QXSAutoInc()->InsertWithNextValueAfter(coligada, QStringLiteral("T"), QStringLiteral("IDITMMOVRATCCU"),
                                             QStringLiteral("TITMMOVRATCCU"),
                                             {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"),
                                              QStringLiteral("NSEQITMMOV"), QStringLiteral("CODCCUSTO"), coluna},
                                             {coligada, IdMov, NSeqItmMov, CodCCusto, Valor.ToDouble()},
                                             QStringLiteral("IDMOVRATCCU"),
                                             ultimo != 0 && RateioItemCabe(db, CodCCusto, coluna, Valor) ? ultimo : 0);
  // The identifier just used is recorded for this item, so the next share of the same item can
  // follow on from it through UltimoRateioItem.
  m->RateioItemGravado(db, IdMov, NSeqItmMov, valor);
}

void InsereRateioDeptoItem(int IdMov, int NSeqItmMov, int CodFilial, const QString& CodDepartamento, Currency Valor,
                           bool ExcluiAnteriores, const QString& CodTmv)
{
  // The type is settled before the insert because it decides whether the amount goes to VALOR or
  // PERCENTUAL.
  TTMV* tipo = TipoRat(CodTmv);
  ModuloRat()->RateiosAlterados();
  const int coligada = CurrentCodColigada();
  if (ExcluiAnteriores)
    ExecSQLCommand(QStringLiteral("DELETE FROM TITMMOVRATDEP WHERE CODCOLIGADA=:1 AND IDMOV=:2 AND NSEQITMMOV=:3 "),
                   {coligada, IdMov, NSeqItmMov});
  // the department bound by its own name
  ExecSQLCommand(QStringLiteral("INSERT INTO TITMMOVRATDEP (CODCOLIGADA,IDMOV,NSEQITMMOV,CODFILIAL,CODDEPARTAMENTO,%1) "
                                "VALUES (:CODCOLIGADA,:IDMOV,:NSEQITMMOV,:CODFILIAL,:CODDEPARTAMENTO,:VALOR)")
                     .arg(ColunaRat(tipo)),
                 {coligada, IdMov, NSeqItmMov, CodFilial, CodDepartamento, Valor.ToDouble()});
}

void InsereRateioCCustoMov(int IdMov, const QString& CodCCusto, const QString& Historico, Currency Valor,
                           const QString& CodTmv)
{
  TTMV* tipo = TipoRat(CodTmv);
  ModuloRat()->RateiosAlterados();
  const QString coluna = ColunaRat(tipo);
  const int coligada = CurrentCodColigada();
  // A centre has one row per movement here: a share of 20 for a centre that already holds 30 makes
  // 50. COALESCE is needed because adding to a null column would give null. The history is stored
  // only with a new row; an update leaves the existing one.
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM TMOVRATCCU WHERE CODCOLIGADA=:1 AND IDMOV=:2 AND  CODCCUSTO=:3 "),
                {coligada, IdMov, CodCCusto}))
    ExecSQLCommand(QStringLiteral("UPDATE TMOVRATCCU SET %1 = COALESCE(%1, 0)+:VALOR WHERE CODCOLIGADA =:CODCOLIGADA "
                                  "AND IDMOV =:IDMOV AND CODCCUSTO =:CODCCUSTO ")
                       .arg(coluna),
                   {Valor.ToDouble(), coligada, IdMov, CodCCusto});
  else
    NovoRateioCCustoMov(IdMov, CodCCusto, Historico, Valor, coluna);
}

void InsereRateioDeptoMov(int IdMov, int CodFilial, const QString& CodDepartamento, Currency Valor,
                          const QString& CodTmv)
{
  TTMV* tipo = TipoRat(CodTmv);
  ModuloRat()->RateiosAlterados();
  const QString coluna = ColunaRat(tipo);
  const int coligada = CurrentCodColigada();
  // The branch is part of the key, so the same department code in two branches gives two rows, and
  // amounts are added up only within the same branch.
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM TMOVRATDEP WHERE CODCOLIGADA=:1 AND IDMOV=:2 AND CODFILIAL =:3 AND  "
                               "CODDEPARTAMENTO =:4 "),
                {coligada, IdMov, CodFilial, CodDepartamento}))
    ExecSQLCommand(QStringLiteral("UPDATE TMOVRATDEP SET %1 = COALESCE(%1, 0)+:VALOR WHERE CODCOLIGADA =:CODCOLIGADA "
                                  "AND IDMOV =:IDMOV AND CODFILIAL =:CODFILIAL AND CODDEPARTAMENTO =:CODDEPARTAMENTO ")
                       .arg(coluna),
                   {Valor.ToDouble(), coligada, IdMov, CodFilial, CodDepartamento});
  else
    NovoRateioDeptoMov(IdMov, CodFilial, CodDepartamento, Valor, coluna);
}
