/*
 * Finds the rate for the tax rows of a movement and writes it to them. A letter taken from the tax
 * definition, or from the movement type when the definition says "C", names the source of the
 * rate. DefineAliquotaTributo fills one row by that letter, while the adjusting routines use
 * AliqPercorre to revisit existing rows and refresh those of a single letter. The lookups further
 * down read rates from queries or caches and give 0 when nothing is found. Everything works on the
 * current record of the datasets passed in, so position and edit state matter throughout.
 */
#include "MDAliquotaTributo.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "QXSBDE.h"
#include "TBCacheNatureza.h"
#include "TBTipoFiscal.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "core/Exception.h"
#include "db/TQuery.h"
#include <QtCore/QVariant>

namespace {

QString AliqTexto(TDataSet* D, const char* Campo) { return D->FieldByName(QString::fromLatin1(Campo))->AsString(); }
int AliqInt(TDataSet* D, const char* Campo) { return D->FieldByName(QString::fromLatin1(Campo))->AsInteger(); }
Currency AliqValor(TDataSet* D, const char* Campo) { return D->FieldByName(QString::fromLatin1(Campo))->AsCurrency(); }
// The blank for an empty text equals none of the letters or digits tested here, so a missing code
// takes the default way.
QChar AliqPrimeira(const QString& Texto) { return Texto.isEmpty() ? QChar(u' ') : Texto.at(0); }

bool AliqEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// Sets a money column; answers whether it changed. The row is put into edit mode first.
bool AliqPoe(TDataSet* D, const char* Campo, Currency Valor)
{
  TField* f = D->FieldByName(QString::fromLatin1(Campo));
  // A null column is written even when the new value is 0, which counts as a change.
  if (!f->IsNull() && f->AsCurrency() == Valor)
    return false;
  // Posting is left to the caller, so two columns of a row can be set and then saved together by
  // AliqGrava.
  if (!AliqEditando(D))
    D->Edit();
  f->SetAsCurrency(Valor);
  return true;
}

void AliqGrava(TDataSet* D)
{
  // Does nothing on a row that is not being edited, so it may follow an AliqPoe that changed
  // nothing.
  if (AliqEditando(D))
    D->Post();
}

int AliqMotivoRef(TTMV* TipoMov)
{
  TTMVItem* c = TipoMov ? TipoMov->ProcuraCampo(QStringLiteral("IDMOTIVOREF")) : nullptr;
  // A missing type, field or value gives 0, which the test for reason 5 treats as any other
  // reason.
  return c && !c->Nulo() ? c->GetAsInteger() : 0;
}

// The nature rules compare this with '1' and '2'; the blank given without a movement type matches
// neither, so no rate is zeroed then.
QChar AliqTipoCodigo(TTMV* TipoMov) { return TipoMov ? AliqPrimeira(TipoMov->Chave()) : QChar(u' '); }

// The nature of the current item, else the header's; 0 for none.
int AliqNaturezaItem(TDataSet* Movimento, TDataSet* Itens)
{
  // An inactive or empty item set, a missing column, a null and a number of 0 or less all fall
  // back to the header's nature.
  if (Itens && Itens->Active() && !Itens->IsEmpty()) {
    TField* f = Itens->FindField(QStringLiteral("IDNAT"));
    if (f && !f->IsNull() && f->AsInteger() > 0)
      return f->AsInteger();
  }
  return AliqInt(Movimento, "IDNAT");
}

// The rate the nature rules zero for that fiscal kind; ICMS kinds "1" and "4" both count.
bool AliqZeraPorNatureza(const QString& TipoTribFisc, int IdNat, TTMV* TipoMov)
{
  const bool dev = AliqMotivoRef(TipoMov) == 5;
  if (TipoTribFisc == QLatin1String("1") || TipoTribFisc == QLatin1String("4"))
    return NaturezaZeraAliquotaICMS(IdNat, AliqTipoCodigo(TipoMov), dev);
  if (TipoTribFisc == QLatin1String("2"))
    return NaturezaZeraAliquotaIPI(IdNat, AliqTipoCodigo(TipoMov), dev);
  // Taxes of other fiscal kinds keep the rate they were given.
  return false;
}

// Walks the rows of a letter, keeping the position; Metodo answers whether it changed one.
template <typename F> bool AliqPercorre(TDataSet* Tributos, TTMV* TipoMov, bool Item, QChar Letra, F Metodo)
{
  bool mudou = false;
  // Metodo reads and writes the current row of Tributos, so it must leave the position alone; the
  // bookmark only brings the caller's row back after the whole walk.
  const TBookmark b = Tributos->GetBookmark();
  Tributos->DisableControls();
  try {
    for (Tributos->First(); !Tributos->Eof(); Tributos->Next()) {
      const QString cod = AliqTexto(Tributos, "CODTRB");
      TCacheTributoItem* def = GetTributoCache(cod);
      // The letter is worked out again for each row because one set can mix taxes with different
      // sources. Rows of a tax that is not in the cache are passed over.
      if (!def || LetraAliquotaTributo(TipoMov, cod, Item) != Letra)
        continue;
      if (Metodo(def))
        mudou = true;
    }
  } catch (...) {
    // Position and controls are restored here as on the normal way out; otherwise an error in
    // Metodo would leave the controls disabled.
    if (Tributos->BookmarkValid(b))
      Tributos->GotoBookmark(b);
    Tributos->EnableControls();
    throw;
  }
  if (Tributos->BookmarkValid(b))
    Tributos->GotoBookmark(b);
  Tributos->EnableControls();
  return mudou;
}

// Only "M" selects the movement's own taxes; any other text, even an empty one, means item taxes.
bool AliqItem(const QString& Tipo) { return Tipo != QLatin1String("M"); }

// The first column of the first row as money; 0 without a row or value.
Currency AliqConsulta(const QString& SQL, const QVariantList& Valores)
{
  const auto q = OpenSQLQuery(SQL, Valores);
  return q->IsEmpty() || q->Fields(0)->IsNull() ? Currency() : q->Fields(0)->AsCurrency();
}

}  // namespace

QChar LetraAliquotaTributo(TTMV* TipoMov, const QString& CodTrb, bool Item)
{
  TCacheTributoItem* def = GetTributoCache(CodTrb);
  // An unknown tax gets a blank, which matches no source letter.
  if (!def)
    return QChar(u' ');
  QChar letra = AliqPrimeira(def->AcharAliquota);
  // Only "C" hands the choice to the movement type. A definition with "T" stays 'T' whatever the
  // type says; one with "C" becomes 'P' if the type's tax says "P", and stays 'C' if the type is
  // null or does not list the tax.
  if (letra == u'C' && TipoMov) {
    TTributoTMV* t = Item ? TipoMov->FindTributoItem(CodTrb) : TipoMov->FindTributoMov(CodTrb);
    if (t)
      letra = AliqPrimeira(t->AcharAliquota);
  }
  return letra;
}

void DefineAliquotaTributo(TDataSet* Movimento, TDataSet* Tributos, TTributoTMV* TributoTmv, int IdPrd, int IdMotivoRef)
{
  // The row must already be in insert or edit mode, since the fields are set without calling Edit,
  // and it is left unposted for the caller. The tax code goes in first because
  // AjustaFatoresNatureza reads it back from the row; for a tax that is not in the cache it is the
  // only column set.
  Tributos->FieldByName(QStringLiteral("CODTRB"))->SetAsString(TributoTmv->CodTrb);
  TCacheTributoItem* def = GetTributoCache(TributoTmv->CodTrb);
  if (!def)
    return;
  QChar letra = AliqPrimeira(def->AcharAliquota);
  if (letra == u'C')
    letra = AliqPrimeira(TributoTmv->AcharAliquota);
  const QChar tipoCodigo = AliqPrimeira(AliqTexto(Movimento, "CODTMV"));
  const bool dev = IdMotivoRef == 5;
  const int idNat = AliqInt(Movimento, "IDNAT");
  TField* aliquota = Tributos->FieldByName(QStringLiteral("ALIQUOTA"));
  switch (letra.unicode()) {
  // Reached when the definition and the movement type both say "C": the rate kept in the type
  // itself is used.
  case u'C': aliquota->SetAsCurrency(TributoTmv->Aliquota); break;
  case u'D': {
    // The code has to be written before the next statement, which reads it back from the row to
    // find its rate.
    Tributos->FieldByName(QStringLiteral("CODRETENCAO"))
        ->SetAsString(CodigoReceitaTributo(TributoTmv, Movimento, IdPrd > 0 ? GetProdutoCache(IdPrd) : nullptr));
    aliquota->SetAsCurrency(AliquotaCodigoReceita(AliqTexto(Tributos, "CODRETENCAO")));
    break;
  }
  case u'E':
    // For fiscal kind "1" the nature may force 0, and then the states are not looked up at all.
    if (def->TipoTribFisc == QLatin1String("1") && NaturezaZeraAliquotaICMS(idNat, tipoCodigo, dev))
      aliquota->SetAsCurrency(Currency());
    else
      aliquota->SetAsCurrency(AliquotaInterestadual(AliqInt(Movimento, "CODFILIAL"), AliqInt(Movimento, "CODCOLCFO"),
                                                    AliqInt(Movimento, "CODFILIALDESTINO"),
                                                    AliqTexto(Movimento, "CODCFO")));
    break;
  case u'F':
    // Without a product, or without a row for its CodTip in this branch, the rate column is left
    // as it was rather than set to 0.
    if (IdPrd > 0) {
      TCacheProdutoItem* p = GetProdutoCache(IdPrd);
      const auto q = OpenSQLQuery(QStringLiteral("SELECT ALIQUOTA FROM TTIPFIL (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                                 "CODTIP = :2 AND CODFILIAL = :3 AND CODTRB = :4"),
                                  {MdDadosApp()->GetCodColigada(), p ? p->CodTip : QString(),
                                   AliqInt(Movimento, "CODFILIAL"), TributoTmv->CodTrb});
      if (!q->IsEmpty())
        aliquota->SetAsCurrency(AliqValor(q.get(), "ALIQUOTA"));
    }
    break;
  case u'I': aliquota->SetAsCurrency(AliquotaInssMovimento(Movimento, IdPrd)); break;
  case u'P':
    // A rate is written only for a known product. AliquotaProdutoItem needs the movement and item
    // numbers just for product -1, so here they have no effect.
    if (IdPrd > 0) {
      if (def->TipoTribFisc == QLatin1String("2") && NaturezaZeraAliquotaIPI(idNat, tipoCodigo, dev))
        aliquota->SetAsCurrency(Currency());
      else
        aliquota->SetAsCurrency(AliquotaProdutoItem(IdPrd, TributoTmv->CodTrb, AliqInt(Tributos, "IDMOV"),
                                                    AliqInt(Tributos, "NSEQITMMOV")));
    }
    break;
  case u'R':
    aliquota->SetAsCurrency(AliquotaIssProjeto(AliqInt(Movimento, "CODCOLIGADA"), AliqInt(Movimento, "IDPRJ")));
    break;
  case u'T': aliquota->SetAsCurrency(def->Aliquota); break;
  case u'U': {
    // This source yields two values, the rate and the reduction factor, and both are stored, as 0
    // when nothing is found.
    Currency a, f;
    AliquotaMunicipioProduto(IdPrd, AliqTexto(Movimento, "CODETDMUNSERV"), AliqTexto(Movimento, "CODMUNSERVICO"),
                             TributoTmv->CodTrb, a, f);
    aliquota->SetAsCurrency(a);
    Tributos->FieldByName(QStringLiteral("FATORREDUCAO"))->SetAsCurrency(f);
    break;
  }
  // Other letters write no rate here; 'N' gets its rate from the nature in AjustaFatoresNatureza
  // below.
  default: break;
  }
  // The type's code fills only a null, so a code already set for letter 'D' stays.
  if (Tributos->FieldByName(QStringLiteral("CODRETENCAO"))->IsNull() && !TributoTmv->CodRetencao.isEmpty())
    Tributos->FieldByName(QStringLiteral("CODRETENCAO"))->SetAsString(TributoTmv->CodRetencao);
  // Runs after the switch on purpose: for fiscal kinds "1" and "4" the nature's factors replace
  // those written above, and letter 'N' gets its rate here.
  if (idNat > 0)
    if (TCacheNaturezaItem* n = GetCacheNaturezaItem(CacheNatureza(), idNat))
      AjustaFatoresNatureza(Tributos, n, def->TipoTribFisc, n->FatorICMS, n->FatorSubst, letra);
  if (!TributoTmv->CodTrbBase.isEmpty())
    Tributos->FieldByName(QStringLiteral("CODTRBBASE"))->SetAsString(TributoTmv->CodTrbBase);
  if (!TributoTmv->TipoRecolhimento.isEmpty()) {
    bool ok = false;
    // The text is stored again as a plain number: " 02 " becomes "2", and a text that is not a
    // number becomes "0".
    const int r = TributoTmv->TipoRecolhimento.trimmed().toInt(&ok);
    Tributos->FieldByName(QStringLiteral("TIPORECOLHIMENTO"))->SetAsString(QString::number(ok ? r : 0));
  }
}

void AjustaFatoresNatureza(TDataSet* Tributos, TCacheNaturezaItem* Natureza, const QString& TipoTribFisc,
                           Currency FatorReducao, Currency FatorSubstTrib, QChar Letra)
{
  // Remembers whether the caller had the row open. Only an edit started here is posted at the end;
  // a row that was already being inserted or edited stays open for the caller to finish.
  const bool jaEditando = AliqEditando(Tributos);
  Currency aliq;
  if (TipoTribFisc == QLatin1String("1"))
    aliq = Natureza->AliqICMS;
  else if (TipoTribFisc == QLatin1String("4"))
    aliq = Natureza->AliqSubst;
  else
    aliq = Natureza->GetAliquotaTributo(AliqTexto(Tributos, "CODTRB"));
  bool mudou = false;
  // The two factors belong to fiscal kinds "1" and "4" only and are written together when either
  // differs; rows of other kinds keep theirs.
  if ((TipoTribFisc == QLatin1String("1") || TipoTribFisc == QLatin1String("4")) &&
      (AliqValor(Tributos, "FATORREDUCAO") != FatorReducao ||
       AliqValor(Tributos, "FATORSUBSTTRIB") != FatorSubstTrib)) {
    if (!AliqEditando(Tributos))
      Tributos->Edit();
    Tributos->FieldByName(QStringLiteral("FATORREDUCAO"))->SetAsCurrency(FatorReducao);
    Tributos->FieldByName(QStringLiteral("FATORSUBSTTRIB"))->SetAsCurrency(FatorSubstTrib);
    mudou = true;
  }
  // AliqPoe stands before the "||" so that it runs even when the factors have already changed;
  // with the operands swapped, the new rate would be skipped in that case.
  if (Letra == u'N' && AliqValor(Tributos, "ALIQUOTA") != aliq)
    mudou = AliqPoe(Tributos, "ALIQUOTA", aliq) || mudou;
  if (mudou && !jaEditando)
    Tributos->Post();
}

bool AjustaAliquotaInterestadual(TTMV* TipoMov, const QString& Tipo, TDataSet* Tributos, TDataSet* Movimento,
                                 TDataSet* Itens)
{
  return AliqPercorre(Tributos, TipoMov, AliqItem(Tipo), u'E', [&](TCacheTributoItem* def) {
    // Branch and destination come from the header, so the rate found is the same for all rows
    // visited; the nature, taken from the current item if it has one, can then turn it into 0.
    Currency a = AliquotaInterestadual(AliqInt(Movimento, "CODFILIAL"), AliqInt(Movimento, "CODCOLCFO"),
                                       AliqInt(Movimento, "CODFILIALDESTINO"), AliqTexto(Movimento, "CODCFO"));
    if (AliqZeraPorNatureza(def->TipoTribFisc, AliqNaturezaItem(Movimento, Itens), TipoMov))
      a = Currency();
    // A row that already has the rate is not opened or posted, so the result tells whether
    // something was really saved.
    if (AliqValor(Tributos, "ALIQUOTA") == a)
      return false;
    AliqPoe(Tributos, "ALIQUOTA", a);
    AliqGrava(Tributos);
    return true;
  });
}

bool AjustaAliquotaProduto(TTMV* TipoMov, const QString& Tipo, TDataSet* Tributos, TDataSet* Movimento, TDataSet* Itens)
{
  const bool item = AliqItem(Tipo);
  bool mudou = false;
  // Without a current item the product is 0, not -1, so AliquotaProdutoItem gives 0 instead of
  // searching for the product through the item line.
  const int idPrd = Itens && Itens->Active() && !Itens->IsEmpty() ? AliqInt(Itens, "IDPRD") : 0;
  // the modality of the product's base, on every row; a failure to read it is ignored
  bool temModalidade = false;
  int modalidade = 0;
  try {
    modalidade = ExecSQLValor(QStringLiteral("SELECT MODALIDADEBCICMS FROM TPRDCODFISCAL (NOLOCK) WHERE CODCOLIGADA = "
                                             ":1 AND IDPRD = :2"),
                              {MdDadosApp()->GetCodColigada(), idPrd}, 0)
                     .toInt();
    // Set only once the read has succeeded; it keeps the initial 0 from being written to the rows
    // as if it were a modality after a failure.
    temModalidade = true;
  } catch (const Exception&) {
  }
  if (temModalidade) {
    const TBookmark b = Tributos->GetBookmark();
    // This first pass covers rows of every letter, unlike the rate pass below, which is limited to
    // 'P'.
    for (Tributos->First(); !Tributos->Eof(); Tributos->Next()) {
      TField* f = Tributos->FieldByName(QStringLiteral("MODALIDADEBC"));
      // The null test comes first so that an empty column is filled even when the modality is 0.
      if (!f->IsNull() && f->AsInteger() == modalidade)
        continue;
      if (!AliqEditando(Tributos))
        Tributos->Edit();
      f->SetAsInteger(modalidade);
      AliqGrava(Tributos);
    }
    if (Tributos->BookmarkValid(b))
      Tributos->GotoBookmark(b);
  }
  mudou = AliqPercorre(Tributos, TipoMov, item, u'P', [&](TCacheTributoItem* def) {
    Currency a = AliquotaProdutoItem(idPrd, AliqTexto(Tributos, "CODTRB"), AliqInt(Itens, "IDMOV"),
                                     AliqInt(Itens, "NSEQITMMOV"));
    if (AliqZeraPorNatureza(def->TipoTribFisc, AliqNaturezaItem(Movimento, Itens), TipoMov))
      a = Currency();
    if (AliqValor(Tributos, "ALIQUOTA") == a)
      return false;
    AliqPoe(Tributos, "ALIQUOTA", a);
    AliqGrava(Tributos);
    return true;
  });
  return mudou;
}

bool AjustaAliquotaInss(TTMV* TipoMov, const QString& Tipo, TDataSet* Tributos, TDataSet* Movimento, TDataSet* Itens)
{
  const bool item = AliqItem(Tipo);
  auto ajusta = [&](int IdPrd) {
    // The answer of the walk is dropped: the function returns true when it ran to the end, even if
    // no rate changed, and false when an Exception stopped it.
    AliqPercorre(Tributos, TipoMov, item, u'I', [&](TCacheTributoItem*) {
      const Currency a = AliquotaInssMovimento(Movimento, IdPrd);
      if (AliqValor(Tributos, "ALIQUOTA") == a)
        return false;
      AliqPoe(Tributos, "ALIQUOTA", a);
      AliqGrava(Tributos);
      return true;
    });
  };
  try {
    if (item && Itens) {
      const TBookmark b = Itens->GetBookmark();
      for (Itens->First(); !Itens->Eof(); Itens->Next())
        ajusta(AliqInt(Itens, "IDPRD"));
      if (Itens->BookmarkValid(b))
        Itens->GotoBookmark(b);
    } else {
      // Movement taxes have no product, so -1 is passed and the rate normally comes from the code
      // in FCFODEF.
      ajusta(-1);
    }
  } catch (const Exception&) {
    // Cancel drops the change of the row that failed; rows posted before it keep their new rate.
    if (AliqEditando(Tributos))
      Tributos->Cancel();
    return false;
  }
  return true;
}

bool AjustaAliquotaProjeto(TTMV* TipoMov, const QString& Tipo, TDataSet* Tributos, TDataSet* Movimento)
{
  // The rate depends only on the header's project, so all rows of letter 'R' receive the same
  // value.
  return AliqPercorre(Tributos, TipoMov, AliqItem(Tipo), u'R', [&](TCacheTributoItem*) {
    const Currency a = AliquotaIssProjeto(AliqInt(Movimento, "CODCOLIGADA"), AliqInt(Movimento, "IDPRJ"));
    if (AliqValor(Tributos, "ALIQUOTA") == a)
      return false;
    AliqPoe(Tributos, "ALIQUOTA", a);
    AliqGrava(Tributos);
    return true;
  });
}

bool AjustaAliquotaMunicipio(TTMV* TipoMov, TDataSet* Tributos, TDataSet* Itens, TDataSet* Movimento)
{
  // Checks first whether an item tax of the movement type uses 'U' at all, which spares the walk
  // over the items and its queries. A null type ends here too, with false.
  bool usa = false;
  for (int i = 0; TipoMov && i < TipoMov->NumTributosItem(); ++i)
    if (LetraAliquotaTributo(TipoMov, TipoMov->GetTributoItem(i)->CodTrb, true) == u'U')
      usa = true;
  if (!usa)
    return false;
  bool mudou = false;
  const TBookmark b = Itens->GetBookmark();
  Itens->DisableControls();
  try {
    for (Itens->First(); !Itens->Eof(); Itens->Next()) {
      const int idPrd = AliqInt(Itens, "IDPRD");
      const int seq = AliqInt(Itens, "NSEQITMMOV");
      if (AliqPercorre(Tributos, TipoMov, true, u'U', [&](TCacheTributoItem*) {
            // The walk passes over the tax rows once per item, so rows of other items are skipped;
            // the rate of item 2 must not land on a row of item 3.
            if (AliqInt(Tributos, "NSEQITMMOV") != seq)
              return false;
            Currency a, f;
            AliquotaMunicipioProduto(idPrd, AliqTexto(Movimento, "CODETDMUNSERV"),
                                     AliqTexto(Movimento, "CODMUNSERVICO"), AliqTexto(Tributos, "CODTRB"), a, f);
            // Two separate variables make sure both columns are written; joined directly by "||",
            // a changed rate would leave the factor unset.
            const bool m1 = AliqPoe(Tributos, "ALIQUOTA", a);
            const bool m2 = AliqPoe(Tributos, "FATORREDUCAO", f);
            AliqGrava(Tributos);
            return m1 || m2;
          }))
        mudou = true;
    }
  } catch (...) {
    Itens->EnableControls();
    throw;
  }
  if (Itens->BookmarkValid(b))
    Itens->GotoBookmark(b);
  Itens->EnableControls();
  return mudou;
}

void AjustaCodigoReceita(TTMV* TipoMov, const QString& Tipo, TDataSet* Tributos, TDataSet* Movimento, TDataSet* Itens)
{
  const bool item = AliqItem(Tipo);
  AliqPercorre(Tributos, TipoMov, item, u'D', [&](TCacheTributoItem*) {
    const QString cod = AliqTexto(Tributos, "CODTRB");
    TCacheProdutoItem* prd = nullptr;
    if (Itens && Itens->Active()) {
      // Each tax row looks up its own item by sequence number, and the item position is put back
      // before going on, so the caller's current item does not move. If no item matches, the
      // product stays null and has no say in the code.
      const TBookmark b = Itens->GetBookmark();
      if (Itens->Locate(QStringLiteral("NSEQITMMOV"), AliqInt(Tributos, "NSEQITMMOV")))
        prd = GetProdutoCache(AliqInt(Itens, "IDPRD"));
      if (Itens->BookmarkValid(b))
        Itens->GotoBookmark(b);
    }
    TTributoTMV* t = item ? TipoMov->FindTributoItem(cod) : TipoMov->FindTributoMov(cod);
    const QString codigo = CodigoReceitaTributo(t, Movimento, prd);
    // Code and rate are written together, so a row whose code is unchanged keeps its rate as well.
    if (AliqTexto(Tributos, "CODRETENCAO") == codigo)
      return false;
    if (!AliqEditando(Tributos))
      Tributos->Edit();
    Tributos->FieldByName(QStringLiteral("CODRETENCAO"))->SetAsString(codigo);
    Tributos->FieldByName(QStringLiteral("ALIQUOTA"))->SetAsCurrency(AliquotaCodigoReceita(codigo));
    Tributos->Post();
    return true;
  });
}

void AtualizaAliquotaCodigoReceita(TTMV* TipoMov, TDataSet* Tributos, const QString& Tipo)
{
  const QString cod = AliqTexto(Tributos, "CODTRB");
  if (!GetTributoCache(cod) || LetraAliquotaTributo(TipoMov, cod, AliqItem(Tipo)) != u'D')
    return;
  // Works on the current row alone and takes the code as it stands there. If the rate differs, the
  // row is left in edit mode and the caller has to post it.
  AliqPoe(Tributos, "ALIQUOTA", AliquotaCodigoReceita(AliqTexto(Tributos, "CODRETENCAO")));
}

Currency AliquotaInterestadual(int CodFilial, int CodColCfo, int CodFilialDestino, const QString& CodCfo)
{
  // With neither a CODCFO nor a destination branch there is no destination state, so the answer is
  // 0 without a query.
  if (CodCfo.isEmpty() && CodFilialDestino == 0)
    return Currency();
  const int c = MdDadosApp()->GetCodColigada();
  const QString estadoFilial = QStringLiteral(
      "SELECT ESTADO FROM GFILIAL (NOLOCK) WHERE CODCOLIGADA = :1 AND "
      "CODFILIAL = :2");
  const QString origem = ExecSQLValor(estadoFilial, {c, CodFilial}, QString()).toString();
  // CODCFO takes precedence: the destination branch counts only when it is empty. The two are
  // searched under different companies, CodColCfo for the first and the session's company for the
  // second.
  const QString destino =
      !CodCfo.isEmpty()
          ? ExecSQLValor(QStringLiteral("SELECT CODETD FROM FCFO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                         {CodColCfo, CodCfo}, QString())
                .toString()
          : ExecSQLValor(estadoFilial, {c, CodFilialDestino}, QString()).toString();
  // The pair has a direction: from "SP" to "RJ" is a different row than from "RJ" to "SP".
  return AliqConsulta(QStringLiteral("SELECT ALIQUOTA FROM DALIQINTERESTADUAL (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                     "CODETDORIGEM = :2 AND CODETDDESTINO = :3"),
                      {c, origem, destino});
}

Currency AliquotaProdutoItem(int IdPrd, const QString& CodTrb, int IdMov, int NSeqItmMov)
{
  // Only -1 asks for the product to be read from the item line; 0 and other negative numbers go
  // straight on and give a rate of 0.
  if (IdPrd == -1)
    IdPrd = ExecSQLValor(QStringLiteral("SELECT IDPRD FROM TITMMOV (NOLOCK) WHERE CODCOLIGADA = :1 AND IDMOV = :2 "
                                        "AND NSEQITMMOV = :3"),
                         {MdDadosApp()->GetCodColigada(), IdMov, NSeqItmMov}, 0)
                .toInt();
  TCacheProdutoItem* p = IdPrd > 0 ? GetProdutoCache(IdPrd) : nullptr;
  TCacheTributoItem* t = p ? p->CarregaTributos(CodTrb) : nullptr;
  // A product that is not found and a product without this tax both give 0.
  return t ? t->Aliquota : Currency();
}

Currency AliquotaIssProjeto(int CodColigada, int IdPrj)
{
  return AliqConsulta(QStringLiteral("select ALIQISS from MPRJ where CodColigada=:CodColigada and IdPrj=:IdPrj"),
                      {CodColigada, IdPrj});
}

Currency AliquotaInssMovimento(TDataSet* Movimento, int IdPrd)
{
  const int c = MdDadosApp()->GetCodColigada();
  const int colCfo = AliqInt(Movimento, "CODCOLCFO");
  const QString cfo = AliqTexto(Movimento, "CODCFO");
  // The code set for this product and CODCFO together comes first; the general one in FCFODEF is
  // read only if that is empty. Trimming makes a code of blanks count as empty, so it does not
  // block the second search.
  QString codigo = ExecSQLValor(QStringLiteral("SELECT CODIGOINSS FROM TPRDCFO (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                               "IDPRD = :2 AND CODCOLCFO = :3 AND CODCFO = :4"),
                                {c, IdPrd, colCfo, cfo}, QString())
                       .toString()
                       .trimmed();
  if (codigo.isEmpty())
    codigo = ExecSQLValor(QStringLiteral("SELECT CODIGOINSS FROM FCFODEF (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                         "CODCOLCFO = :2 AND CODCFO = :3"),
                          {c, colCfo, cfo}, QString())
                 .toString()
                 .trimmed();
  return AliqConsulta(QStringLiteral("SELECT ALIQUOTA FROM TINSS (NOLOCK) WHERE CODCOLIGADA = :1 AND CODIGOINSS = :2"),
                      {c, codigo});
}

Currency AliquotaCodigoReceita(const QString& CodReceita)
{
  // The rate is found by code alone, with no company in the condition, so all companies share it.
  return AliqConsulta(QStringLiteral("SELECT ALIQUOTA FROM FIRRF (NOLOCK) WHERE CODRECEITA = :1"), {CodReceita});
}

void AliquotaMunicipioProduto(int IdPrd, const QString& Estado, const QString& Municipio, const QString& CodTrb,
                              Currency& Aliquota, Currency& FatorReducao)
{
  // Both results are cleared before the early returns, so a caller gets 0 and 0, not old values,
  // when the municipality is blank or has no row for this product.
  Aliquota = FatorReducao = Currency();
  if (Municipio.trimmed().isEmpty())
    return;
  const auto q = OpenSQLQuery(QStringLiteral("SELECT ALIQUOTA, FATORISS FROM DTRBMUNICIPIOPRD (NOLOCK) WHERE "
                                             "CODCOLIGADA = :1 AND CODETDMUNICIPIO = :2 AND CODMUNICIPIO = :3 AND "
                                             "CODTRB = :4 AND IDPRD = :5"),
                              {MdDadosApp()->GetCodColigada(), Estado, Municipio, CodTrb, IdPrd});
  if (q->IsEmpty())
    return;
  Aliquota = AliqValor(q.get(), "ALIQUOTA");
  // The column FATORISS is what the callers store as FATORREDUCAO.
  FatorReducao = AliqValor(q.get(), "FATORISS");
}

QString CodigoReceitaTributo(TTributoTMV* TributoTmv, TDataSet* Movimento, TCacheProdutoItem* Produto)
{
  const int colCfo = AliqInt(Movimento, "CODCOLCFO");
  const QString cfo = AliqTexto(Movimento, "CODCFO");
  // Three sources are read from weakest to strongest, and a later one replaces the code only if it
  // is not empty. With "A" in FCFO, "B" from the product and nothing in the movement type the
  // result is "B"; a type with "C" would win over both.
  QString codigo =
      ExecSQLValor(QStringLiteral("SELECT CODRECEITA FROM FCFO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                   {colCfo, cfo}, QString())
          .toString();
  if (Produto) {
    const QString p = Produto->GetCodigoIrrf(colCfo, cfo);
    if (!p.isEmpty())
      codigo = p;
  }
  if (TributoTmv && !TributoTmv->CodRetencao.isEmpty())
    codigo = TributoTmv->CodRetencao;
  return codigo;
}

bool NaturezaZeraAliquotaICMS(int IdNat, QChar TipoCodigo, bool Devolucao)
{
  TCacheNaturezaItem* n = IdNat > 0 ? GetCacheNaturezaItem(CacheNatureza(), IdNat) : nullptr;
  // Without a nature nothing is zeroed, and the caller goes on with the normal rate.
  if (!n)
    return false;
  // Two conditions must hold: the nature's kind carries no rate, and the movement code fits. Code
  // '2' always fits, '1' only with Devolucao, and other codes never do.
  return TipoICMSSemAliquota(AliqPrimeira(n->TipoNatICMS), n->ICMSSTANTECIPADO) &&
         (TipoCodigo == u'2' || (TipoCodigo == u'1' && Devolucao));
}

bool NaturezaZeraAliquotaIPI(int IdNat, QChar TipoCodigo, bool Devolucao)
{
  TCacheNaturezaItem* n = IdNat > 0 ? GetCacheNaturezaItem(CacheNatureza(), IdNat) : nullptr;
  // The test is the reverse of the ICMS one: a kind that demands an IPI value keeps its rate, and
  // the others go on to the same check of '2', or '1' with Devolucao.
  if (!n || TipoIPIExigeValor(AliqPrimeira(n->TipoIPI)))
    return false;
  return TipoCodigo == u'2' || (TipoCodigo == u'1' && Devolucao);
}
