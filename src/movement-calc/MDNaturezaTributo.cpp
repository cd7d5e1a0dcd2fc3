#include "MDNaturezaTributo.h"
#include "MDAliquotaTributo.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "QXSBDE.h"
#include "TBCacheNatureza.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"

namespace {

QString NatTexto(TDataSet* D, const char* Campo) { return D->FieldByName(QString::fromLatin1(Campo))->AsString(); }
int NatInt(TDataSet* D, const char* Campo) { return D->FieldByName(QString::fromLatin1(Campo))->AsInteger(); }
bool NatEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }
void NatEdita(TDataSet* D)
{
  if (!NatEditando(D))
    D->Edit();
}

int NatTipoInt(TTMV* TipoMov, const char* Nome)
{
  TTMVItem* c = TipoMov ? TipoMov->ProcuraCampo(QString::fromLatin1(Nome)) : nullptr;
  return c && !c->Nulo() ? c->GetAsInteger() : 0;
}

// The nature of the current item, else the header's; -1 for none.
int NatDoItem(TDataSet* Movimento, TDataSet* Itens)
{
  if (Itens && Itens->Active() && !Itens->IsEmpty()) {
    TField* f = Itens->FindField(QStringLiteral("IDNAT"));
    if (f && !f->IsNull() && f->AsInteger() > 0)
      return f->AsInteger();
  }
  TField* f = Movimento->FindField(QStringLiteral("IDNAT"));
  return f && !f->IsNull() && f->AsInteger() > 0 ? f->AsInteger() : -1;
}

QString NatSituacao(const QString& SQL, const QVariantList& Valores)
{
  return ExecSQLValor(SQL, Valores, QString()).toString().trimmed();
}

// The situation of a PIS or COFINS row by its definition's own letter.
void NatSituacaoPisCofins(TTMV* TipoMov, int IdNat, TDataSet* Tributos, TDataSet* Itens, const QString& CodTrb)
{
  TCacheTributoItem* def = GetTributoCache(CodTrb);
  if (!def)
    return;
  const int c = MdDadosApp()->GetCodColigada();
  const QChar letra = def->AcharAliquota.isEmpty() ? QChar(u' ') : def->AcharAliquota.at(0);
  QString sit;
  if (letra == u'N') {
    sit = NatSituacao(QStringLiteral("SELECT SITTRIBUTARIA FROM DTRBNATUREZA (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                     "IDNAT = :2 AND CODTRB = :3"),
                      {c, IdNat, CodTrb});
  } else if (letra == u'P') {
    int idPrd = 0;
    if (Itens && Itens->Active()) {
      const TBookmark b = Itens->GetBookmark();
      if (Itens->Locate(QStringLiteral("NSEQITMMOV"), NatInt(Tributos, "NSEQITMMOV")))
        idPrd = NatInt(Itens, "IDPRD");
      if (Itens->BookmarkValid(b))
        Itens->GotoBookmark(b);
    }
    // the column is one of two fixed names
    const QString coluna =
        CodTrb == QLatin1String("PIS") ? QStringLiteral("SITTRIBUTARIAPIS") : QStringLiteral("SITTRIBUTARIACOFINS");
    sit = NatSituacao(
        QStringLiteral("SELECT %1 FROM TPRDFISCAL (NOLOCK) WHERE CODCOLIGADA = :1 AND IDPRD = :2").arg(coluna),
        {c, idPrd});
  } else if (letra == u'C') {
    sit = NatSituacao(QStringLiteral("SELECT SITTRIBUTARIA FROM TTRBTMV (NOLOCK) WHERE CODCOLIGADA = :1 AND CODTMV "
                                     "= :2 AND CODTRB = :3"),
                      {c, TipoMov ? TipoMov->Chave() : QString(), CodTrb});
  } else {
    return;
  }
  NatEdita(Tributos);
  Tributos->FieldByName(QStringLiteral("SITTRIBUTARIA"))->SetAsString(sit);
}

}  // namespace

void AplicaNaturezaTributos(TTMV* TipoMov, int IdNat, TDataSet* Tributos, TDataSet* Itens)
{
  if (!Tributos || !Tributos->Active())
    return;
  TCacheNaturezaItem* n = IdNat > 0 ? GetCacheNaturezaItem(CacheNatureza(), IdNat) : nullptr;
  for (Tributos->First(); !Tributos->Eof(); Tributos->Next()) {
    const QString cod = NatTexto(Tributos, "CODTRB");
    TCacheTributoItem* def = GetTributoCache(cod);
    if (def && n)
      AjustaFatoresNatureza(Tributos, n, def->TipoTribFisc, n->FatorICMS, n->FatorSubst,
                            LetraAliquotaTributo(TipoMov, cod, true));
    if (cod == QLatin1String("PIS") || cod == QLatin1String("COFINS")) {
      NatSituacaoPisCofins(TipoMov, IdNat, Tributos, Itens, cod);
      if (NatEditando(Tributos))
        Tributos->Post();
    }
  }
}

void DefineSituacaoPisCofins(TTMV* TipoMov, int IdNat, TDataSet* Tributos, TDataSet* Itens)
{
  if (!Tributos || !Tributos->Active())
    return;
  const TBookmark b = Tributos->GetBookmark();
  for (Tributos->First(); !Tributos->Eof(); Tributos->Next()) {
    const QString cod = NatTexto(Tributos, "CODTRB");
    if (cod != QLatin1String("PIS") && cod != QLatin1String("COFINS"))
      continue;
    NatSituacaoPisCofins(TipoMov, IdNat, Tributos, Itens, cod);
    if (NatEditando(Tributos))
      Tributos->Post();
  }
  if (Tributos->BookmarkValid(b))
    Tributos->GotoBookmark(b);
}

void AplicaNaturezaMovimento(TTMV* TipoMov, TDataSet* Movimento, TDataSet* Itens, TDataSet* TributosMov,
                             TDataSet* TributosItem, TDataSet* Fiscal)
{
  if (TributosMov && TributosMov->Active()) {
    const int idNat = NatInt(Movimento, "IDNAT");
    TCacheNaturezaItem* n = idNat > 0 ? GetCacheNaturezaItem(CacheNatureza(), idNat) : nullptr;
    if (n) {
      const TBookmark b = TributosMov->GetBookmark();
      for (TributosMov->First(); !TributosMov->Eof(); TributosMov->Next()) {
        const QString cod = NatTexto(TributosMov, "CODTRB");
        TCacheTributoItem* def = GetTributoCache(cod);
        if (def && TipoMov && TipoMov->FindTributoMov(cod))
          AjustaFatoresNatureza(TributosMov, n, def->TipoTribFisc, n->FatorICMS, n->FatorSubst,
                                LetraAliquotaTributo(TipoMov, cod, false));
      }
      if (TributosMov->BookmarkValid(b))
        TributosMov->GotoBookmark(b);
    }
    if (NatTipoInt(TipoMov, "EDITANATIT") != 2 && Itens && Itens->Active()) {
      const TBookmark b = Itens->GetBookmark();
      Itens->DisableControls();
      for (Itens->First(); !Itens->Eof(); Itens->Next()) {
        try {
          NatEdita(Itens);
          Itens->FieldByName(QStringLiteral("IDNAT"))
              ->SetValue(Movimento->FieldByName(QStringLiteral("IDNAT"))->Value());
          Itens->Post();
        } catch (const Exception&) {
          if (NatEditando(Itens))
            Itens->Cancel();
        }
      }
      if (Itens->BookmarkValid(b))
        Itens->GotoBookmark(b);
      Itens->EnableControls();
      AplicaNaturezaTributos(TipoMov, idNat, TributosItem, Itens);
    }
  }
  if (TributosItem && TributosItem->Active() && !TributosItem->IsEmpty())
    DefinePercDiferimentoItem(Movimento, Itens, TributosItem, Fiscal, TipoMov);
}

bool DefineSituacaoTributariaItem(TDataSet* Movimento, TDataSet* Itens, int Origem)
{
  const int c = MdDadosApp()->GetCodColigada();
  if (Origem < 0 || Origem > 2) {
    const QVariant r =
        ExecSQLValor(QStringLiteral("SELECT REFERENCIACP FROM TPRD (NOLOCK) WHERE CODCOLIGADA = :1 AND IDPRD = :2"),
                     {c, NatInt(Itens, "IDPRD")}, -1);
    bool ok = false;
    Origem = r.isNull() ? -1 : r.toString().trimmed().toInt(&ok);
    if (!ok)
      Origem = -1;
  }
  if (Origem < 0 || Origem > 2)
    return true;
  const QString sql =
      QStringLiteral("SELECT SITTRIBUTARIA FROM DNATUREZA (NOLOCK) WHERE CODCOLIGADA = :1 AND IDNAT = :2");
  TField* natItem = Itens->FindField(QStringLiteral("IDNAT"));
  QString sit = natItem && !natItem->IsNull() ? NatSituacao(sql, {c, natItem->AsInteger()}) : QString();
  if (sit.isEmpty() && !Movimento->FieldByName(QStringLiteral("IDNAT"))->IsNull())
    sit = NatSituacao(sql, {c, NatInt(Movimento, "IDNAT")});
  NatEdita(Itens);
  TField* cst = Itens->FieldByName(QStringLiteral("CST"));
  if (sit.isEmpty()) {
    cst->Clear();
    return false;
  }
  cst->SetAsString(QString::number(Origem) + sit);
  return true;
}

void DefinePercDiferimentoItem(TDataSet* Movimento, TDataSet* Itens, TDataSet* TributosItem, TDataSet* Fiscal,
                               TTMV* TipoMov)
{
  const bool consumidor =
      Fiscal && Fiscal->Active() && !Fiscal->IsEmpty() && NatInt(Fiscal, "OPERACAOCONSUMIDORFINAL") == 1;
  const int codigo = CodigoDiferimento(NatTexto(TributosItem, "CODTRB"), NatDoItem(Movimento, Itens),
                                       NatTipoInt(TipoMov, "EMITECUPOMFISCAL") == 1, consumidor);
  if (codigo != 0)
    return;
  const int c = MdDadosApp()->GetCodColigada();
  const QString estado =
      ExecSQLValor(QStringLiteral("SELECT ESTADO FROM GFILIAL (NOLOCK) WHERE CODCOLIGADA = :1 AND CODFILIAL = :2"),
                   {c, NatInt(Movimento, "CODFILIAL")}, QString())
          .toString();
  const auto q = OpenSQLQuery(QStringLiteral("SELECT PERCDIFERIMENTOPARCIALICMS FROM TPRDCODFISCAL (NOLOCK) WHERE "
                                             "CODCOLIGADA = :1 AND IDPRD = :2 AND CODETD = :3"),
                              {c, Itens ? NatInt(Itens, "IDPRD") : 0, estado});
  NatEdita(TributosItem);
  TributosItem->FieldByName(QStringLiteral("PERCDIFERIMENTOPARCIALICMS"))
      ->SetAsCurrency(q->IsEmpty() || q->Fields(0)->IsNull() ? Currency() : q->Fields(0)->AsCurrency());
}

int CodigoDiferimento(const QString& CodTrb, int IdNat, bool CupomFiscal, bool ConsumidorFinal)
{
  if (CodTrb.trimmed().isEmpty())
    return 9;
  if (CupomFiscal)
    return 5;
  if (ConsumidorFinal)
    return 4;
  TCacheNaturezaItem* n = IdNat > 0 ? GetCacheNaturezaItem(CacheNatureza(), IdNat) : nullptr;
  if (!n)
    return 3;
  TCacheTributoItem* def = GetTributoCache(CodTrb);
  if (!def || def->TipoTribFisc != QLatin1String("1"))
    return 1;
  const QChar d = n->CodNat.isEmpty() ? QChar(u' ') : n->CodNat.at(0);
  return d == u'1' || d == u'3' || d == u'5' ? 0 : 2;
}

void ValidaDiferimento(const QString& CodTrb, int IdNat, bool CupomFiscal, bool ConsumidorFinal)
{
  switch (CodigoDiferimento(CodTrb, IdNat, CupomFiscal, ConsumidorFinal)) {
  case 5: throw Exception(QStringLiteral("Não é permitido Diferimento em Cupom Fiscal."));
  case 4: throw Exception(QStringLiteral("Não é permitido Diferimento em operação para Consumidor Final."));
  case 3: throw Exception(QStringLiteral("Não é permitido Diferimento sem especificar uma Natureza de Operação."));
  case 1: throw Exception(QStringLiteral("Não é permitido Diferimento na tributação do %1.").arg(CodTrb));
  case 2: throw Exception(QStringLiteral("Somente é permitido Diferimento em Operação Interna ou Importação."));
  default: break;
  }
}
