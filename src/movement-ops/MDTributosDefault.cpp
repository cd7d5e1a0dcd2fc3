/*
 * Builds the TTRBMOV rows of a movement and of its items from the taxes configured on its type.
 * The two AplicaDefaults methods reuse one insert statement: for each tax they clear its
 * parameters, set the keys, let DefineAliquotaTributo fill in the code and rate, then run it.
 * DefineAliquotaTributo first tries to settle the row on the parameters alone and turns to dataset
 * copies only when the rate source needs fuller look-ups. AjustaTributosNatureza works instead on
 * rows already open in a dataset.
 */
#include "MDTributosDefault.h"
#include "MDAliquotaTributo.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDDefaultsMov.h"
#include "MDLookup.h"
#include "MDNaturezaTributo.h"
#include "MDPrepare.h"
#include "MDuMovUtil.h"
#include "QXSApplication.h"
#include "TBCacheNatureza.h"
#include "QXSBDE.h"
#include "core/Currency.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"

using namespace regmov;

namespace {

// The municipality of a service tax when the header names none.
void MunicipioServico(TTMV* Tipo, TDataSet* Cab, int IdPrd)
{
  if (!Cab->FieldByName(QStringLiteral("CODMUNSERVICO"))->AsString().isEmpty())
    return;
  // A project on the header wins with mode 0. Otherwise mode 1 needs family "2" with the tax due
  // in the customer's municipality, or family "1" with it not due there; the rest stay at 2.
  // Without a product, a key starting with "2" therefore gives 1 and one starting with "1" gives
  // 2.
  int modo = 2;
  const QString familia = Tipo->Chave().left(1);
  TCacheProdutoItem* prd = IdPrd > 0 ? GetProdutoCache(IdPrd) : nullptr;
  // without a product the movement's own party owes it
  const bool devidoCliente = prd ? prd->IssDevidoMunicipioCliente : true;
  if (!Cab->FieldByName(QStringLiteral("IDPRJ"))->IsNull())
    modo = 0;
  else if ((devidoCliente && familia == QLatin1String("2")) || (!devidoCliente && familia == QLatin1String("1")))
    modo = 1;
  QString estado, municipio;
  MunicipioEstadoPrestacao(modo, Cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(),
                           Cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), estado, municipio,
                           Cab->FieldByName(QStringLiteral("CODCFO"))->AsString(),
                           Cab->FieldByName(QStringLiteral("IDPRJ"))->AsInteger());
  Cab->Edit();
  Cab->FieldByName(QStringLiteral("CODETDMUNSERV"))->SetAsString(estado);
  Cab->FieldByName(QStringLiteral("CODMUNSERVICO"))->SetAsString(municipio);
  Cab->Post();
}

}  // namespace

namespace {

Currency Dinheiro(TParams* Registro, const QString& Nome)
{
  // A Currency is taken as it is; anything else goes through double, so a null parameter reads as
  // zero.
  const QVariant v = Valor(Registro, Nome);
  return v.typeId() == qMetaTypeId<Currency>() ? v.value<Currency>() : Currency(v.toDouble());
}

void PoeDinheiro(TParams* Registro, const QString& Nome, Currency V)
{
  Atribui(Registro, Nome, QVariant::fromValue(V));
}

// The row of a source that needs neither the product nor a look-up of the header's party,
// straight on the parameters; false when the row needs the full look-ups.
bool DefineAliquotaDireta(TParams* Cab, TParams* Trb, TTributoTMV* TributoTmv, int IdNatItem, int IdPrd)
{
  TCacheTributoItem* def = GetTributoCache(TributoTmv->CodTrb);
  // A tax absent from the cache still gets its code and counts as settled, so the row is written
  // with whatever rate the parameters already hold.
  if (!def) {
    Atribui(Trb, QStringLiteral("CODTRB"), TributoTmv->CodTrb);
    return true;
  }
  // The tax's own letter decides, except that "C" hands the choice to the letter on the type's
  // tax. With "C" here and "T" there, the rate is def->Aliquota; with "C" in both, it is
  // TributoTmv->Aliquota. An empty letter becomes a space, which selects no source.
  QChar letra = def->AcharAliquota.isEmpty() ? QChar(u' ') : def->AcharAliquota.at(0);
  if (letra == u'C')
    letra = TributoTmv->AcharAliquota.isEmpty() ? QChar(u' ') : TributoTmv->AcharAliquota.at(0);
  // Nothing has been written to Trb yet, so the full path starts from untouched parameters. "F"
  // and "P" need that path only with a product; with IdPrd -1 they are settled here and their
  // letter sets no rate.
  if (QStringLiteral("DEIRU").contains(letra) || ((letra == u'F' || letra == u'P') && IdPrd > 0))
    return false;
  Atribui(Trb, QStringLiteral("CODTRB"), TributoTmv->CodTrb);
  if (letra == u'C')
    PoeDinheiro(Trb, QStringLiteral("ALIQUOTA"), TributoTmv->Aliquota);
  else if (letra == u'T')
    PoeDinheiro(Trb, QStringLiteral("ALIQUOTA"), def->Aliquota);
  // A CODRETENCAO already in the row wins; the type's value only fills a null.
  if (Nulo(Trb, QStringLiteral("CODRETENCAO")) && !TributoTmv->CodRetencao.isEmpty())
    Atribui(Trb, QStringLiteral("CODRETENCAO"), TributoTmv->CodRetencao);
  // Only -1 falls back to the header's IDNAT. A value of 0 would mean no nature at all and skip
  // the block below, so callers must turn 0 into -1.
  const int nat = IdNatItem != -1 ? IdNatItem : Valor(Cab, QStringLiteral("IDNAT")).toInt();
  if (TCacheNaturezaItem* n = nat > 0 ? GetCacheNaturezaItem(CacheNatureza(), nat) : nullptr) {
    const bool icms = def->TipoTribFisc == QLatin1String("1"), st = def->TipoTribFisc == QLatin1String("4");
    const Currency aliq = icms ? n->AliqICMS : st ? n->AliqSubst : n->GetAliquotaTributo(TributoTmv->CodTrb);
    // Both factors are written together as soon as one differs. Since Dinheiro reads null as zero,
    // null factors facing a nature with factors of 0 count as equal and stay null.
    if ((icms || st) && (Dinheiro(Trb, QStringLiteral("FATORREDUCAO")) != n->FatorICMS ||
                         Dinheiro(Trb, QStringLiteral("FATORSUBSTTRIB")) != n->FatorSubst)) {
      PoeDinheiro(Trb, QStringLiteral("FATORREDUCAO"), n->FatorICMS);
      PoeDinheiro(Trb, QStringLiteral("FATORSUBSTTRIB"), n->FatorSubst);
    }
    // The nature's rate applies to letter "N" alone; for other letters the nature contributes only
    // its factors.
    if (letra == u'N' && Dinheiro(Trb, QStringLiteral("ALIQUOTA")) != aliq)
      PoeDinheiro(Trb, QStringLiteral("ALIQUOTA"), aliq);
  }
  if (!TributoTmv->CodTrbBase.isEmpty())
    Atribui(Trb, QStringLiteral("CODTRBBASE"), TributoTmv->CodTrbBase);
  if (!TributoTmv->TipoRecolhimento.isEmpty()) {
    // The text is normalised through an integer: " 01 " is stored as "1", and text that is not a
    // number as "0".
    bool ok = false;
    const int r = TributoTmv->TipoRecolhimento.trimmed().toInt(&ok);
    Atribui(Trb, QStringLiteral("TIPORECOLHIMENTO"), QString::number(ok ? r : 0));
  }
  return true;
}

// The partial ICMS deferral of an item's tax row: the product's percentage in the state
// of the header's branch when deferral applies to the row, NULL otherwise.
QVariant PercDiferimentoIcms(TTMV* Tipo, TParams* Cab, const QString& CodTrb, int NatItem, int IdPrd)
{
  const int nat = NatItem > 0 ? NatItem : Valor(Cab, QStringLiteral("IDNAT")).toInt();
  // Zero is the result for which the percentage is read; any other code leaves the column NULL.
  if (CodigoDiferimento(CodTrb, nat, InteiroTipo(Tipo, QStringLiteral("EMITECUPOMFISCAL")) == 1, false) != 0)
    return QVariant();
  const QString estado =
      BuscaCampoFilial(Valor(Cab, QStringLiteral("CODFILIAL")).toInt(), QStringLiteral("ESTADO")).toString();
  const QVariant perc =
      ExecSQLValor(QStringLiteral("SELECT PERCDIFERIMENTOPARCIALICMS FROM TPRDCODFISCAL WHERE CODCOLIGADA = :1 AND "
                                  "IDPRD = :2 AND CODETD = :3"),
                   {CurrentCodColigada(), IdPrd, estado}, QVariant());
  // A missing percentage becomes 0 rather than NULL, which keeps NULL for rows where the deferral
  // does not apply.
  return QVariant::fromValue(perc.isNull() ? Currency(0) : Currency(perc.toDouble()));
}

}  // namespace

void DefineAliquotaTributo(TTMV* Tipo, TParams* Cabecalho, TParams* Tributo, TTributoTMV* TributoTmv, int IdMotivoRef,
                           int IdNatItem, int IdPrd)
{
  if (DefineAliquotaDireta(Cabecalho, Tributo, TributoTmv, IdNatItem, IdPrd))
    return;
  // the header columns the rate sources read
  std::unique_ptr<TClientDataSet> cab =
      ComoDataSet(Cabecalho,
                  QStringLiteral("CODCOLIGADA;IDMOV;CODTMV;IDNAT;CODFILIAL;CODFILIALDESTINO;CODCOLCFO;CODCFO;"
                                 "IDPRJ;CODETDMUNSERV;CODMUNSERVICO"));
  // The work below is done on dataset copies. Changes to the municipality and nature stay in cab
  // and do not reach Cabecalho; only trb is copied back.
  std::unique_ptr<TClientDataSet> trb = ComoDataSet(Tributo);
  TCacheTributoItem* def = GetTributoCache(TributoTmv->CodTrb);
  // The municipality is resolved for letter "U" only, and before the rate call below, which works
  // from cab. The letter is asked for at item level unless the tax belongs to the movement level.
  const bool municipio = def && LetraAliquotaTributo(Tipo, TributoTmv->CodTrb, !TributoTmv->NivelMovimento) == u'U';
  if (municipio)
    MunicipioServico(Tipo, cab.get(), IdPrd);
  // the item's nature, when given, stands for the header's
  if (IdNatItem != -1) {
    cab->Edit();
    cab->FieldByName(QStringLiteral("IDNAT"))->SetAsInteger(IdNatItem);
    cab->Post();
  }
  trb->Edit();
  ::DefineAliquotaTributo(cab.get(), trb.get(), TributoTmv, IdPrd, IdMotivoRef);
  // The rate routine may already have posted; a record still in edit is posted here so that its
  // values are in place for the copy back.
  if (trb->State() == dsEdit)
    trb->Post();
  CopiaDoDataSet(trb.get(), Tributo);
}

void AplicaDefaultsTributosMov(TTMV* Tipo, TParams* Cabecalho, TQXSQuery* InsereTributo, bool UltimoComOProximo)
{
  if (!LigadoTipo(Tipo, QStringLiteral("USATRBMOV")))
    return;
  TParams* p = InsereTributo->Params();
  for (int i = 0; i < Tipo->NumTributosMov(); ++i) {
    // The same parameters serve every tax, so they are cleared first. Otherwise a CODRETENCAO from
    // the previous tax would survive, because it is only filled when null.
    LimpaParamsTrb(InsereTributo);
    Atribui(p, QStringLiteral("CODCOLIGADA"), CurrentCodColigada());
    Atribui(p, QStringLiteral("IDMOV"), Valor(Cabecalho, QStringLiteral("IDMOV")));
    Atribui(p, QStringLiteral("NSEQITMMOV"), 0);
    Atribui(p, QStringLiteral("EDITADO"), 0);
    DefineAliquotaTributo(Tipo, Cabecalho, p, Tipo->GetTributoMov(i), InteiroTipo(Tipo, QStringLiteral("IDMOTIVOREF")),
                          -1, -1);
    // With three taxes and UltimoComOProximo false, rows 0 and 1 may wait for the following
    // statement while row 2 runs at once, so no insert is left pending on return.
    if (i + 1 < Tipo->NumTributosMov() || UltimoComOProximo)
      ExecutaComOProximo(InsereTributo);
    else
      InsereTributo->ExecSQL();
  }
}

void ExecutaComOProximo(TQXSQuery* Query)
{
  QString sql;
  // Values are sent by position: the first n parameters in their order, with n and the matching
  // text both coming from StatementForValues.
  const qsizetype n = Query->StatementForValues(sql);
  TParams* p = Query->Params();
  QList<TSqlValue> valores;
  valores.reserve(n);
  for (qsizetype i = 0; i < n; ++i)
    valores << p->Items(int(i))->SqlValue();
  Query->Database()->ExecuteWithNext(sql, valores);
}

void ExcluiTributosItem(int IdMov, int NSeqItmMov)
{
  ExecSQLCommand(QStringLiteral("DELETE FROM TTRBMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV = :3"),
                 {CurrentCodColigada(), IdMov, NSeqItmMov});
}

void AplicaDefaultsTributosItem(TTMV* Tipo, TParams* Cabecalho, TParams* Item, TQXSQuery* InsereTributo, int IdPrd)
{
  // This return comes before the delete, so a type without item taxes leaves existing rows of the
  // item in place.
  if (!LigadoTipo(Tipo, QStringLiteral("USATRBIT")))
    return;
  const int idMov = Valor(Cabecalho, QStringLiteral("IDMOV")).toInt();
  // Item must already carry its sequence. A null reads as 0, which is the sequence of the
  // movement's own tax rows, and the delete below would remove those.
  const int seq = Valor(Item, QStringLiteral("NSEQITMMOV")).toInt();
  ExcluiTributosItem(idMov, seq);
  TParams* p = InsereTributo->Params();
  const int natItem = Valor(Item, QStringLiteral("IDNAT")).toInt();
  for (int i = 0; i < Tipo->NumTributosItem(); ++i) {
    TTributoTMV* t = Tipo->GetTributoItem(i);
    LimpaParamsTrb(InsereTributo);
    Atribui(p, QStringLiteral("CODCOLIGADA"), CurrentCodColigada());
    Atribui(p, QStringLiteral("IDMOV"), idMov);
    Atribui(p, QStringLiteral("NSEQITMMOV"), seq);
    // Starting from zero means that a source which sets no rate leaves 0 in the row.
    Atribui(p, QStringLiteral("ALIQUOTA"), QVariant::fromValue(Currency(0)));
    Atribui(p, QStringLiteral("EDITADO"), 0);
    // An item without a nature passes -1, so the header's nature is used.
    DefineAliquotaTributo(Tipo, Cabecalho, p, t, InteiroTipo(Tipo, QStringLiteral("IDMOTIVOREF")),
                          natItem ? natItem : -1, IdPrd);
    // The tax named by TRBORDENACAO also puts its rate on the item. This has to follow the rate
    // call above and precede the next clearing of the parameters.
    if (LigadoTipo(Tipo, QStringLiteral("USAORDENARALIQ")) &&
        TextoTipo(Tipo, QStringLiteral("TRBORDENACAO")) == t->CodTrb)
      Atribui(Item, QStringLiteral("ALIQORDENACAO"), Valor(p, QStringLiteral("ALIQUOTA")).toString());
    // natItem goes in unconverted because PercDiferimentoIcms itself treats 0 as a request for the
    // header's nature.
    Atribui(p, QStringLiteral("PERCDIFERIMENTOPARCIALICMS"),
            PercDiferimentoIcms(Tipo, Cabecalho, t->CodTrb, natItem, IdPrd));
    InsereTributo->ExecSQL();
  }
}

void AjustaTributosNatureza(TTMV* Tipo, int IdNat, TDataSet* Tributos)
{
  // A zero or unknown nature leaves all rows as they are.
  TCacheNaturezaItem* n = IdNat ? GetCacheNaturezaItem(CacheNatureza(), IdNat) : nullptr;
  if (!n)
    return;
  // The loop moves the caller's cursor and leaves it at the end of the rows; a caller that needs
  // its position must restore it.
  for (Tributos->First(); !Tributos->Eof(); Tributos->Next()) {
    const QString codTrb = Tributos->FieldByName(QStringLiteral("CODTRB"))->AsString();
    TCacheTributoItem* def = GetTributoCache(codTrb);
    // Without a cached definition there is no tax type to choose the factors by, so the row is
    // passed over.
    if (!def)
      continue;
    AjustaFatoresNatureza(Tributos, n, def->TipoTribFisc, n->FatorICMS, n->FatorSubst,
                          LetraAliquotaTributo(Tipo, codTrb, true));
  }
}
