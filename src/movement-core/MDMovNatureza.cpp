/*
 * Chooses the default nature of a movement and checks that the taxes of a movement or an item
 * agree with the chosen nature. The default starts from an id set in the movement type, picked by
 * whether the two ends of the operation lie in the same state, and is resolved by code prefix to a
 * nature the filter accepts. The two checks divide the work by the type's EDITANATIT: 2 leaves it
 * to the item check, other values to the movement check. Both walk the tax datasets with
 * NatTributosAcordam, gather what was found in one TNatAcordo and throw on disagreement.
 */
#include "MDMovNatureza.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "TBCacheNatureza.h"
#include "TBExercicioNatureza.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"

namespace {

int NatColigada() { return MdDadosApp()->GetCodColigada(); }

const TTMVItem* NatItemTmv(TTMV* Tmv, const char* Campo)
{
  // A null type, an unknown field and a null value all come back as a null pointer, so the readers
  // below need a single test.
  const TTMVItem* i = Tmv ? Tmv->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i && !i->Nulo() ? i : nullptr;
}

int NatInteiroTmv(TTMV* Tmv, const char* Campo)
{
  const TTMVItem* i = NatItemTmv(Tmv, Campo);
  if (!i)
    return 0;
  // Some numeric settings are held as text, so these are trimmed and converted here; text that is
  // not a number gives 0, the same as an unset field.
  if (dynamic_cast<const TTMVItemString*>(i))
    return i->GetAsString().trimmed().toInt();
  return i->GetAsInteger();
}

QString NatTextoTmv(TTMV* Tmv, const char* Campo)
{
  const TTMVItem* i = NatItemTmv(Tmv, Campo);
  return i ? i->GetAsString().trimmed() : QString();
}

QString NatTexto(TDataSet* D, const char* Campo)
{
  // A dataset in insert state may count as empty while its new row already holds values, so that
  // state is let through.
  if (!D || !D->Active() || (D->IsEmpty() && D->State() != dsInsert))
    return QString();
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

QVariant NatValor(TDataSet* D, const char* Campo)
{
  // Null stands for a missing dataset, a missing field or a null value, and toInt() on it gives 0,
  // which callers use as no id.
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f && !f->IsNull() ? f->AsVariant() : QVariant();
}

bool NatTabela(const char* Tabela)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return ExisteTabela(db, QLatin1String(Tabela));
}

QString NatEstadoFilial(const QVariant& CodFilial)
{
  // An unknown branch gives an empty state, and the current company is assumed for the branch.
  return ExecSQLValor(QStringLiteral("SELECT ESTADO FROM GFILIAL (NOLOCK) WHERE CODCOLIGADA = :1 AND CODFILIAL = :2"),
                      {NatColigada(), CodFilial}, QString())
      .toString()
      .trimmed();
}

QString NatEstadoCfo(const QVariant& CodColCfo, const QString& CodCfo)
{
  // without the parties' table there is no state to compare
  if (!NatTabela("FCFO"))
    return QString();
  return ExecSQLValor(QStringLiteral("SELECT CODETD FROM FCFO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                      {CodColCfo, CodCfo}, QString())
      .toString()
      .trimmed();
}

// What a tax set showed of one fiscal kind against the nature's ICMS and IPI letters.
struct TNatAcordo {
  // Set once a row of that kind has a positive base or value. The same object is passed through
  // several walks, so a finding in one set still counts after the next.
  bool Icms = false;
  bool Ipi = false;
};

// Not the opposite of NatZero: a negative amount is neither positive nor zero, so it does not
// count as a tax found, yet it does not fail a row either.
bool NatPositivo(const TField* F) { return F && !F->IsNull() && F->AsFloat() > 0; }

// A field the dataset lacks counts as zero, so a letter that demands it fails the row.
bool NatZero(const TField* F) { return !F || F->IsNull() || F->AsFloat() == 0; }

// Walks the rows of the given fiscal kind until one fails; false at the first failure.
bool NatTributosAcordam(TDataSet* Tributos, const QString& Tipo, QChar TipoIcms, QChar TipoIpi, TNatAcordo& Achados)
{
  // No rows means no disagreement. Achados stays untouched, and it is the caller that then decides
  // whether a tax was missing.
  if (!Tributos || !Tributos->Active() || Tributos->IsEmpty())
    return true;
  // Letters whose tax rows must have a nonzero base or value. ICMS letter A is in both ICMS lists,
  // so base 100 with value 0 fails; D is only in the base list, so the same row passes. A letter
  // in neither list fails no row.
  static const QString baseIcms = QStringLiteral("123ABDFIKLNOPRSTU");
  static const QString valorIcms = QStringLiteral("3ABLNRS");
  static const QString baseIpi = QStringLiteral("CDEFIMNOPUZ");
  static const QString valorIpi = QStringLiteral("CDMNP");
  const TBookmark marca = Tributos->GetBookmark();
  // Moving through the rows would otherwise move the bound controls too, so each way out after
  // this point enables them again.
  Tributos->DisableControls();
  bool ok = true;
  try {
    // The walk ends at the first failing row, so Achados may then be incomplete; callers throw on
    // a false result without relying on it.
    for (Tributos->First(); ok && !Tributos->Eof(); Tributos->Next()) {
      const QString tipo =
          ExecSQLValor(QStringLiteral(" SELECT TIPOTRIBFISC FROM DTRIBUTO  (NOLOCK)  WHERE CODCOLIGADA = :CODCOLIGADA "
                                      "AND CODTRB = :CODTRB "),
                       {NatColigada(), Tributos->FieldByName(QStringLiteral("CODTRB"))->AsString()},
                       QStringLiteral("0"))
              .toString()
              .trimmed();
      // The kind comes from the tax's registration, read for each row; a tax that is not
      // registered gets 0, which matches neither kind asked for.
      if (tipo != Tipo)
        continue;
      const TField* base = Tributos->FindField(QStringLiteral("BASEDECALCULO"));
      const TField* valor = Tributos->FindField(QStringLiteral("VALOR"));
      const bool achou = NatPositivo(base) || NatPositivo(valor);
      if (tipo == QLatin1String("1")) {
        // The finding is noted before the exempt letters are skipped. A nature with ICMS letter C
        // therefore has no row refused, but still needs one positive ICMS row, since NatPedeIcms
        // is true for it.
        Achados.Icms = Achados.Icms || achou;
        if (TipoIcms == u'C' || TipoIcms == u'H' || TipoIcms == u'Q')
          continue;
        if ((baseIcms.contains(TipoIcms) && NatZero(base)) || (valorIcms.contains(TipoIcms) && NatZero(valor)))
          ok = false;
      } else if (tipo == QLatin1String("2")) {
        Achados.Ipi = Achados.Ipi || achou;
        if (TipoIpi == u'A')
          continue;
        if ((baseIpi.contains(TipoIpi) && NatZero(base)) || (valorIpi.contains(TipoIpi) && NatZero(valor)))
          ok = false;
      }
    }
  } catch (...) {
    Tributos->EnableControls();
    throw;
  }
  // The caller's current row is restored before the controls are enabled, so the screen does not
  // jump to where the walk stopped.
  if (!marca.isEmpty() && Tributos->BookmarkValid(marca))
    Tributos->GotoBookmark(marca);
  Tributos->EnableControls();
  return ok;
}

QChar NatLetra(const QString& Texto)
{
  const QString t = Texto.trimmed();
  // A blank becomes a space, which is in none of the letter lists but still differs from Z and S,
  // so both taxes are then demanded.
  return t.isEmpty() ? QChar(u' ') : t.at(0).toUpper();
}

// Z is the one ICMS letter that demands no tax row; for IPI, below, it is S.
bool NatPedeIcms(const TCacheNaturezaItem* N) { return NatLetra(N->TipoNatICMS) != u'Z'; }

bool NatPedeIpi(const TCacheNaturezaItem* N) { return NatLetra(N->TipoIPI) != u'S'; }

bool NatIntegradoTabro()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p && p->IntegradoQxTabro();
}

// Whether the code fills the mask of the fiscal year of the branch.
bool NatCodigoCompleto(const QString& CodNat, const QVariant& CodFilial)
{
  QString mascara;
  try {
    mascara = GetMascaraNatureza(ExercicioNatureza()->GetExercicio(CodFilial.toInt(), false));
  } catch (const Exception&) {
    return false;  // no fiscal year: no mask to fill
  }
  // Only the lengths are compared: with a mask of five characters, 5.102 is complete and 5.1 is
  // not.
  return !mascara.isEmpty() && CodNat.trimmed().length() == mascara.length();
}

const QString& NatMensagemMov()
{
  static const QString m = QStringLiteral("Tributos do Movimento incompatíveis com a definição da Natureza.");
  return m;
}

}  // namespace

QString CodigoNatureza(int IdNat)
{
  return ExecSQLValor(QStringLiteral("SELECT CODNAT FROM DNATUREZA WHERE CODCOLIGADA=:1 AND IDNAT=:2"),
                      {NatColigada(), IdNat}, QString())
      .toString();
}

int LocalizaNatureza(const QString& Filtro, int Base, const QVariant& CodFilial)
{
  // The base nature serves only through its code. When it is unset or not found there is nothing
  // to search by, and 0 is returned.
  const QString codigo = Base > 0 ? CodigoNatureza(Base).trimmed() : QString();
  if (codigo.isEmpty())
    return 0;
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // With natures kept by branch, a row without a branch is skipped, and a null CodFilial skips
  // them all, giving 0.
  const bool porFilial = p && p->NaturezaPorFilial();
  QString sql = QStringLiteral("SELECT IDNAT, CODNAT, CODFILIAL FROM DNATUREZA WHERE CODCOLIGADA=:1");
  if (!Filtro.trimmed().isEmpty())
    sql += QStringLiteral(" AND ") + Filtro;
  // The loop keeps overwriting achada, so the last match wins, and descending order makes that the
  // lowest code. With base code 5.102 and rows 5.102.02, 5.102.01 and 5.102, the result is the row
  // 5.102.
  sql += QStringLiteral(" ORDER BY CODNAT DESC");
  int achada = 0;
  const auto q = OpenSQLQuery(sql, {NatColigada()});
  for (; !q->Eof(); q->Next()) {
    if (!q->FieldByName(QStringLiteral("CODNAT"))->AsString().startsWith(codigo))
      continue;
    const TField* filial = q->FieldByName(QStringLiteral("CODFILIAL"));
    if (porFilial && (filial->IsNull() || CodFilial.isNull() || filial->AsInteger() != CodFilial.toInt()))
      continue;
    achada = q->FieldByName(QStringLiteral("IDNAT"))->AsInteger();
  }
  return achada;
}

bool NaturezaAtendeFiltro(int IdNat, const QString& Filtro)
{
  if (IdNat == 0)
    return false;
  // A blank filter becomes a condition that is true for every row, and the parentheses keep an OR
  // inside a filter from escaping the test on IDNAT.
  const QString condicao = Filtro.trimmed().isEmpty() ? QStringLiteral("1 = 1") : Filtro;
  return ExistsSQL(QStringLiteral("SELECT IDNAT FROM DNATUREZA WHERE (") + condicao +
                       QStringLiteral(") AND IDNAT = :1"),
                   {IdNat});
}

bool DefineNaturezaPadrao(const QString& Campo, const QString& Filtro, TTMV* Tmv, TDataSet* Transporte,
                          TDataSet* Cabecalho, const std::function<void(TField*, int)>& Atribui)
{
  if (!Cabecalho || !Cabecalho->Active() || !Tmv)
    return false;
  TField* campo = Cabecalho->FieldByName(Campo);
  const bool segunda = Campo.toUpper() == QLatin1String("IDNAT2");
  // Only an empty field is filled, so a nature already chosen is kept.
  if (!campo->IsNull() || !TipoEdicaoValido(NatTextoTmv(Tmv, segunda ? "EDICAONATUREZA2" : "EDICAONATUREZA")))
    return false;
  const QVariant filial = NatValor(Cabecalho, "CODFILIAL");
  const int ctrc = NatInteiroTmv(Tmv, "USARCTRC");
  const QString coleta = NatTexto(Transporte, "CODETDCOLETA");
  const QString entrega = NatTexto(Transporte, "CODETDENTREGA");
  bool mesmo = false;
  // At least one of the two states must be present, otherwise two blanks would count as the same
  // state. When these data are missing, the choice falls through to the party or the destination
  // branch below.
  if (ctrc == 1 && !NatTexto(Transporte, "TIPODESTINATARIO").isEmpty() && (!coleta.isEmpty() || !entrega.isEmpty()))
    mesmo = coleta == entrega;
  else if (ctrc == 2)
    mesmo = coleta == NatEstadoFilial(filial);
  else if (Tmv->ExigeCfo() || NatInteiroTmv(Tmv, "EDITACFOORIGEMDESTINO") != 0) {
    // The party named for the nature comes before the movement's own party; with neither filled in
    // there is no state to compare and no default is set.
    const QString cfoNat = NatTexto(Cabecalho, "CODCFONATUREZA");
    const QString cfo = NatTexto(Cabecalho, "CODCFO");
    QString estado;
    if (!cfoNat.isEmpty())
      estado = NatEstadoCfo(NatValor(Cabecalho, "CODCOLCFONATUREZA"), cfoNat);
    else if (!cfo.isEmpty())
      estado = NatEstadoCfo(NatValor(Cabecalho, "CODCOLCFO"), cfo);
    else
      return false;
    mesmo = estado == NatEstadoFilial(filial);
  } else {
    const QVariant destino = NatValor(Cabecalho, "CODFILIALDESTINO");
    if (destino.isNull())
      return false;
    mesmo = NatEstadoFilial(filial) == NatEstadoFilial(destino);
  }
  // Picks one of four type fields, by first or second nature and by same or other state. With
  // different states and Campo IDNAT2, the field is IDNATFORAESTADO2; when EhPortugal() is true
  // the same-state field is used whatever the states.
  const char* padrao =
      mesmo || EhPortugal() ? (segunda ? "IDNAT2" : "IDNAT") : (segunda ? "IDNATFORAESTADO2" : "IDNATFORAESTADO");
  const int base = NatInteiroTmv(Tmv, padrao);
  if (base == 0)
    return false;
  const int natureza = LocalizaNatureza(Filtro, base, filial);
  // Also covers a search that found nothing, since id 0 is refused there.
  if (!NaturezaAtendeFiltro(natureza, Filtro))
    return false;
  // A caller that passes Atribui takes over the assignment, including the dataset's edit state;
  // otherwise the header is put in edit first when it is not already in edit or insert.
  if (Atribui)
    Atribui(campo, natureza);
  else {
    if (Cabecalho->State() != dsEdit && Cabecalho->State() != dsInsert)
      Cabecalho->Edit();
    campo->SetAsInteger(natureza);
  }
  return true;
}

void VerificaNaturezaTributosMov(int IdNat, TDataSet* Cabecalho, TDataSet* TributosMov, TDataSet* TributosItem)
{
  if (!NatIntegradoTabro() || IdNat <= 0)
    return;
  TTMV* tmv = CacheTMV() ? CacheTMV()->GetTMV(NatValor(Cabecalho, "CODTMV").toString()) : nullptr;
  // Value 2 means the nature is checked item by item, which VerificaNaturezaTributosItem does
  // under the opposite test. A type that is not found reads as 0 and stays here.
  if (NatInteiroTmv(tmv, "EDITANATIT") == 2)
    return;
  const TCacheNaturezaItem* n = GetCacheNaturezaItem(CacheNatureza(), IdNat);
  // Only natures marked fiscal, with a code as long as the branch's mask, are compared.
  if (!n || n->Fiscal != 1 || !NatCodigoCompleto(n->CodNat, NatValor(Cabecalho, "CODFILIAL")))
    return;
  const QChar icms = NatLetra(n->TipoNatICMS);
  const QChar ipi = NatLetra(n->TipoIPI);
  TNatAcordo achados;
  // ICMS is walked first, and a failure there skips the IPI walk.
  bool ok = NatTributosAcordam(TributosMov, QStringLiteral("1"), icms, ipi, achados) &&
            NatTributosAcordam(TributosMov, QStringLiteral("2"), icms, ipi, achados);
  // IPI may be charged on the items alone, so their rows are read when the movement showed none.
  // ICMS gets no such second look and must be found in the movement's own set.
  if (ok && !achados.Ipi && NatPedeIpi(n))
    ok = NatTributosAcordam(TributosItem, QStringLiteral("2"), icms, ipi, achados);
  // Agreement of the rows is not enough: with empty tax sets every walk succeeds, and it is this
  // test that reports a demanded tax as missing.
  if (!ok || (NatPedeIcms(n) && !achados.Icms) || (NatPedeIpi(n) && !achados.Ipi))
    throw Exception(NatMensagemMov());
}

void VerificaNaturezaTributosItem(const QString& CodTmv, TDataSet* Item, TDataSet* TributosItem, TDataSet* TributosMov)
{
  if (!NatIntegradoTabro())
    return;
  TTMV* tmv = CacheTMV() ? CacheTMV()->GetTMV(CodTmv) : nullptr;
  if (NatInteiroTmv(tmv, "EDITANATIT") != 2)
    return;
  // An item without a nature gives id 0, and then there is nothing to check.
  const int idNat = NatValor(Item, "IDNAT").toInt();
  const TCacheNaturezaItem* n = idNat > 0 ? GetCacheNaturezaItem(CacheNatureza(), idNat) : nullptr;
  if (!n || n->Fiscal != 1)
    return;
  const QString mensagemItem = QStringLiteral("Item ") + NatValor(Item, "NUMEROSEQUENCIAL").toString() +
                               QStringLiteral(":\r\nTributos do Item incompatíveis com a definição da Natureza.");
  const QChar icms = NatLetra(n->TipoNatICMS);
  const QChar ipi = NatLetra(n->TipoIPI);
  TNatAcordo achados;
  if (!NatTributosAcordam(TributosItem, QStringLiteral("1"), icms, ipi, achados) ||
      !NatTributosAcordam(TributosItem, QStringLiteral("2"), icms, ipi, achados))
    throw Exception(mensagemItem);
  // ICMS missing from the item is looked for in the movement's taxes. A row that disagrees there
  // is the movement's fault, hence the other message, while finding none falls to the test below.
  if (!achados.Icms && NatPedeIcms(n) && !NatTributosAcordam(TributosMov, QStringLiteral("1"), icms, ipi, achados))
    throw Exception(NatMensagemMov());
  // Stricter than the movement check: a positive IPI on the item is refused when the nature's
  // letter is S, besides the demanded taxes that were not found.
  if ((NatPedeIcms(n) && !achados.Icms) || (NatPedeIpi(n) && !achados.Ipi) || (achados.Ipi && !NatPedeIpi(n)))
    throw Exception(mensagemItem);
}
