// The movement service: returns and items taken from other movements.
#include "MDCacheTMV.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDuMovUtil.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

bool DevEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// A column the dataset lacks gives an invalid QVariant instead of an exception, as the queries
// behind these datasets may differ in columns.
QVariant DevValor(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f ? f->AsVariant() : QVariant();
}

// A missing or null field counts as zero, so sums and comparisons need no test of their own.
Currency DevMoeda(const TDataSet* D, const QString& Campo)
{
  const TField* f = D->FindField(Campo);
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

// A rule's own write: also into a field the type keeps from the user.
void DevAtribui(TField* F, Currency Valor)
{
  // The previous state is kept and put back on both paths; a failed write must not leave the field
  // open to the user.
  const bool leitura = F->ReadOnly;
  F->ReadOnly = false;
  try {
    F->SetAsCurrency(Valor);
  } catch (...) {
    F->ReadOnly = leitura;
    throw;
  }
  F->ReadOnly = leitura;
}

double DevReal(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() ? f->AsFloat() : 0;
}

// The header values a return shares, with their percentage, the type's kind column and the
// type's switch that lets the value be typed.
struct DevValorCabecalho {
  const char* Valor;
  const char* Percentual;
  const char* Tipo;
  const char* Edicao;
};
// The order is a contract: DistribuiValoresDevolucao builds its list of nulls in this order and
// SomaValorDevolucaoItem reads it by the same index, with a loop fixed at six entries. A new entry
// needs that bound raised and its value column added to the select there.
const DevValorCabecalho kDevValores[] = {
    {"VALORDESC", "PERCENTUALDESC", "TIPODESCMOV", "EDICAODESCMOV"},
    {"VALORDESP", "PERCENTUALDESP", "TIPODESPMOV", "EDICAODESPMOV"},
    {"VALORFRETE", "PERCENTUALFRETE", "TIPOFRETE", "EDICAOFRETE"},
    {"VALORSEGURO", "PERCENTUALSEGURO", "TIPOSEGURO", "EDICAOSEGURO"},
    {"VALOREXTRA1", "PERCENTUALEXTRA1", "TIPOEXTRA1", "EDICAOEXTRA1"},
    {"VALOREXTRA2", "PERCENTUALEXTRA2", "TIPOEXTRA2", "EDICAOEXTRA2"},
};

// A type switch read as a boolean: a number other than 0, or a true flag.
bool DevRegra(const TTMV* Tmv, const char* Campo)
{
  const TTMVItem* i = Tmv ? Tmv->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  if (!i || i->Nulo())
    return false;
  // A text item must hold a whole number: "2" is true, while "0", "T" and an empty text are false.
  // Other kinds of item answer through their own boolean.
  if (dynamic_cast<const TTMVItemString*>(i)) {
    bool ok = false;
    const int v = i->GetAsString().trimmed().toInt(&ok);
    return ok && v != 0;
  }
  return i->GetAsBoolean();
}

}  // namespace

// Looks only at the side the type's kind lets count: "V" needs a zero value, "P" a zero
// percentage, "A" both, and another or empty kind is never open. With kind "P", a value of 15 and
// a percentage of 0 still answer true, which lets DistribuiValoresDevolucao work out the
// percentage after the values were summed.
bool TMovimentoServ::ValorAindaVazio(const QString& CampoValor, const QString& CampoPercentual,
                                     const QString& CampoTipo) const
{
  TDataSet* cab = DataSet(mcTMov);
  const QString t = TextoTmv(CampoTipo.toLatin1().constData()).left(1);
  const bool valor =
      (DevMoeda(cab, CampoValor) == Currency() && (t == QLatin1String("A") || t == QLatin1String("V"))) ||
      t == QLatin1String("P");
  const bool percentual =
      (DevMoeda(cab, CampoPercentual) == Currency() && (t == QLatin1String("A") || t == QLatin1String("P"))) ||
      t == QLatin1String("V");
  return valor && percentual;
}

// Adds to the header the current item's share of the values of the movement it returns. In this
// relation the return is the origin side and the returned movement the destination. The result
// tells whether a value was added; the header is left in edit state, not posted.
bool TMovimentoServ::SomaValorDevolucaoItem(const QList<bool>& NulosIniciais)
{
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* rel = DataSet(mcqRelItmMovDevolucao);
  if (!rel || !rel->Active() ||
      !rel->Locate(QStringLiteral("IDMOVORIGEM;NSEQITMMOVORIGEM"),
                   QVariantList{DevValor(itens, "IDMOV"), DevValor(itens, "NSEQITMMOV")}))
    return false;
  // The inner join gives no row for a movement without items, which the empty test below turns
  // into false.
  const auto destino = OpenSQLQuery(
      QStringLiteral(
          "select TMOV.VALORDESC, TMOV.VALORDESP, TMOV.VALORFRETE, TMOV.VALORSEGURO, TMOV.VALOREXTRA1, "
          "TMOV.VALOREXTRA2, TMOV.CODTMV,    SUM(TITMMOV.PRECOUNITARIO*TITMMOV.QUANTIDADE) SOMAITENS  from "
          "TMOV(nolock), TITMMOV where TMOV.CODCOLIGADA = :1 and TMOV.IDMOV = :2 and        TITMMOV.CODCOLIGADA = "
          "TMOV.CODCOLIGADA and TMOV.IDMOV = TITMMOV.IDMOV   group by TMOV.IDMOV, TMOV.VALORDESC, TMOV.VALORDESP, "
          "TMOV.VALORFRETE, TMOV.VALORSEGURO, TMOV.VALOREXTRA1, TMOV.VALOREXTRA2, TMOV.CODTMV"),
      {DevValor(rel, "CODCOLDESTINO"), DevValor(rel, "IDMOVDESTINO")});
  const Currency precoDestino(
      ExecSQLValor(QStringLiteral("select PRECOUNITARIO from TITMMOV (NOLOCK)  where  CODCOLIGADA = :1 and IDMOV = "
                                  ":2 and NSEQITMMOV = :3"),
                   {GetCodColigada(), DevValor(rel, "IDMOVDESTINO"), DevValor(rel, "NSEQITMMOVDESTINO")}, 0)
          .toDouble());
  const double preco = DevReal(itens, "PRECOUNITARIO");
  // An item whose unit price no longer equals that of the returned item takes no share at all.
  // Both sides are compared as Currency, so binary residues of the double do not count.
  if (destino->IsEmpty() || Currency(preco) != precoDestino)
    return false;
  const TTMV* tipo = CacheTMV()->GetTMV(destino->FieldByName(QStringLiteral("CODTMV"))->AsString());
  const double somaItens = DevReal(destino.get(), "SOMAITENS");
  const double quantidade = DevReal(itens, "QUANTIDADE");
  bool somou = false;
  for (int k = 0; k < 6; ++k) {
    const DevValorCabecalho& v = kDevValores[k];
    // NulosIniciais tells what was null before the first item. Testing the header field here would
    // refuse every item after the first, which has already filled it. The test on somaItens also
    // keeps the division below from a zero divisor.
    if (!DevRegra(tipo, v.Edicao) || k >= NulosIniciais.size() || !NulosIniciais[k] || !(somaItens > 0))
      continue;
    // Price 10, quantity 3, a freight of 50 and items summing 100 in the returned movement give 10
    // x 50 x 3 / 100 = 15.
    const Currency parte(preco * DevReal(destino.get(), v.Valor) * quantidade / somaItens);
    if (!DevEditando(cab))
      cab->Edit();
    DevAtribui(cab->FieldByName(QLatin1String(v.Valor)), DevMoeda(cab, QLatin1String(v.Valor)) + parte);
    somou = true;
  }
  return somou;
}

// Works in two passes: the items add their shares to the header values, then the percentages are
// derived from the values reached. The second pass needs the complete item sum, so the two cannot
// be merged.
void TMovimentoServ::DistribuiValoresDevolucao()
{
  if (!RegraTmv("EDICAODESCMOV") || !TipoDevolveComConsistencia())
    return;
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* itens = DataSet(mcTItmMov);
  // Taken before the loop, since the loop itself fills these fields.
  QList<bool> nulos;
  for (const DevValorCabecalho& v : kDevValores) {
    const TField* f = cab->FindField(QLatin1String(v.Valor));
    nulos << (!f || f->IsNull());
  }
  Currency soma;
  const TBookmark marca = itens->GetBookmark();
  itens->DisableControls();
  try {
    for (itens->First(); !itens->Eof(); itens->Next()) {
      SomaValorDevolucaoItem(nulos);
      // Every item enters the sum, also one that contributed no share, because the percentage
      // applies to the whole movement.
      soma += Currency(DevReal(itens, "PRECOUNITARIO") * DevReal(itens, "QUANTIDADE"));
    }
  } catch (...) {
    itens->EnableControls();
    throw;
  }
  if (itens->BookmarkValid(marca))
    itens->GotoBookmark(marca);
  itens->EnableControls();
  for (const DevValorCabecalho& v : kDevValores) {
    if (!ValorAindaVazio(QLatin1String(v.Valor), QLatin1String(v.Percentual), QLatin1String(v.Tipo)))
      continue;
    if (!DevEditando(cab))
      cab->Edit();
    const Currency valor = DevMoeda(cab, QLatin1String(v.Valor));
    // A value of 15 over items summing 300 gives 100 x 15 / 300 = 5 percent. A zero sum leaves the
    // percentage as it is and avoids the division.
    if (TextoTmv(v.Tipo).left(1) == QLatin1String("P") && valor > Currency() && soma > Currency())
      DevAtribui(cab->FieldByName(QLatin1String(v.Percentual)), Currency(100) * valor / soma);
  }
}

// Raises when the item is in a quotation; types whose TIPOMOVCOMPRAS is not 1 pass without a
// query. The values are listed in the order in which the parameters appear in the text.
void TMovimentoServ::VerificaItemEmCotacao(int IdMov, int NSeqItmMov)
{
  if (InteiroTmv("TIPOMOVCOMPRAS") != 1)
    return;
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM TCCOTACAOITMMOV ") + QStringLiteral(" (NOLOCK) ") +
                    QStringLiteral(" WHERE CODCOLIGADA    = :CODCOLIGADA    AND ") +
                    QStringLiteral("       IDMOV          = :IDMOV          AND ") +
                    QStringLiteral("       NSEQITMMOV     = :NSEQITMMOV     AND ") +
                    QStringLiteral("       TIPOMOVCOMPRAS = :TIPOMOVCOMPRAS     "),
                {GetCodColigada(), IdMov, NSeqItmMov, 1}))
    throw Exception(QStringLiteral("Esse item de movimento não pode ser editado pois está em cotação"));
}

void TMovimentoServ::VerificaItemAtualEmCotacao()
{
  TDataSet* itens = DataSet(mcTItmMov);
  VerificaItemEmCotacao(DevValor(itens, "IDMOV").toInt(), DevValor(itens, "NSEQITMMOV").toInt());
}

// Deletes the selected item and, in some purchase movements, its siblings from the same origin
// movement. Indice must be within Selecao and its bookmark still valid, so a caller walking the
// selection has to allow for records that an earlier call removed.
void TMovimentoServ::ExcluiItemSelecionado(const QList<TBookmark>& Selecao, int Indice)
{
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* cab = DataSet(mcTMov);
  itens->GotoBookmark(Selecao.at(Indice));
  const int coligada = GetCodColigada();
  const QVariant idMov = DevValor(itens, "IDMOV");
  const QVariant nseq = DevValor(itens, "NSEQITMMOV");
  const QString relacao = QStringLiteral(
      "SELECT IDMOVORIGEM FROM TITMMOVRELAC (NOLOCK) WHERE (CODCOLDESTINO = :CODCOLIGADA) AND (IDMOVDESTINO = "
      ":IDMOV) AND (NSEQITMMOVDESTINO = :NSEQITMMOV)");
  // Siblings go together only when the header has STSCOMPRAS "G", the item came from another
  // movement and no quotation row of kind 2 holds it. Otherwise just the one record is deleted.
  const bool irmaos =
      DevValor(cab, "STSCOMPRAS").toString() == QLatin1String("G") && ExistsSQL(relacao, {coligada, idMov, nseq}) &&
      !ExistsSQL(QStringLiteral("SELECT CODCOTACAO  FROM TCCOTACAOITMMOV ") + QStringLiteral(" (NOLOCK) ") +
                     QStringLiteral(" WHERE (CODCOLIGADA = :CODCOLIGADA) AND (IDMOV = :IDMOV) AND ") +
                     QStringLiteral("(NSEQITMMOV = :NSEQITMMOV) AND (TIPOMOVCOMPRAS = :TIPOMOVCOMPRAS)"),
                 {coligada, idMov, nseq, 2});
  if (!irmaos) {
    itens->Delete();
    return;
  }
  // Read before the loop, while the selected item is still there to identify the origin.
  const QVariant origem = ExecSQLValor(relacao, {coligada, idMov, nseq}, QVariant());
  bool aviso = false;
  itens->DisableControls();
  try {
    itens->First();
    while (!itens->Eof()) {
      const QVariant col = DevValor(itens, "CODCOLIGADA");
      if (ExistsSQL(QStringLiteral("SELECT IDMOVORIGEM FROM TITMMOVRELAC (NOLOCK) WHERE (CODCOLORIGEM = "
                                   ":CODCOLORIGEM) AND (IDMOVORIGEM = :IDMOVORIGEM) AND (CODCOLDESTINO = "
                                   ":CODCOLDESTINO) AND (IDMOVDESTINO = :IDMOVDESTINO) AND (NSEQITMMOVDESTINO = "
                                   ":NSEQITMMOV)"),
                    {col, origem, col, DevValor(itens, "IDMOV"), DevValor(itens, "NSEQITMMOV")})) {
        // Asked before the delete, while the record can still give its bookmark.
        if (!Selecao.contains(itens->GetBookmark()))
          aviso = true;
        // Delete already leaves the cursor on the following record; calling Next here as well
        // would skip one.
        itens->Delete();
      } else
        itens->Next();
    }
  } catch (...) {
    itens->First();
    itens->EnableControls();
    throw;
  }
  itens->First();
  itens->EnableControls();
  // Raised as a notice after the deletions are done. Nothing is undone, so a caller must not read
  // this exception as a failed delete.
  if (aviso)
    throw Exception(QStringLiteral("Atenção: Foram também excluídos itens que vieram do mesmo movimento de origem "));
}

// Removes the items tied to the related movement that is current in mcqRelMovDevolucao, together
// with their relation rows. The flag set here is on for the whole run, so other code can tell
// these deletions from a user's.
void TMovimentoServ::RemoveItensMovRelacionado()
{
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* rel = DataSet(mcqRelItmMovDevolucao);
  TDataSet* movRel = DataSet(mcqRelMovDevolucao);
  const bool filtrado = rel->Filtered();
  const QString filtro = rel->Filter();
  itens->DisableControls();
  SetRemovendoItensMovRelacionado(true);
  // Filtering is switched off before the text is changed and gets its former state last. Both
  // exits call this, so the dataset never keeps the temporary filter.
  auto restaura = [&] {
    rel->SetFiltered(false);
    rel->SetFilter(filtro);
    rel->SetFiltered(filtrado);
    itens->EnableControls();
    SetRemovendoItensMovRelacionado(false);
  };
  try {
    rel->SetFilter(QStringLiteral("IDMOVDESTINO = %1").arg(DevValor(movRel, "IDMOVDESTINO").toInt()));
    rel->SetFiltered(true);
    rel->First();
    // The relation row goes even when its item was not found; otherwise the filtered set would
    // never become empty and the loop would not end.
    while (!rel->IsEmpty()) {
      if (itens->Locate(QStringLiteral("NSEQITMMOV"), DevValor(rel, "NSEQITMMOVORIGEM")))
        itens->Delete();
      rel->First();
      rel->Delete();
    }
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
}

// Does nothing when the relation dataset is closed or has no such pair, so it can be called for
// items that were never related.
void TMovimentoServ::ExcluiRelacaoItem(int IdMovOrigem, int NSeqItmMovOrigem)
{
  TDataSet* rel = DataSet(mcqRelItmMovDevolucao);
  if (rel && rel->Active() &&
      rel->Locate(QStringLiteral("IDMOVORIGEM;NSEQITMMOVORIGEM"), QVariantList{IdMovOrigem, NSeqItmMovOrigem}))
    rel->Delete();
}

// The current movement is looked up as the destination, the side a returned movement takes in the
// relation.
bool MovimentoTemDevolucao(TMovimentoServ* Servico)
{
  TDataSet* cab = Servico->DataSet(mcTMov);
  return ExistsSQL(
      QStringLiteral("SELECT * FROM TMOVRELAC WHERE CODCOLDESTINO=:1 AND IDMOVDESTINO=:2 AND TIPORELAC=:3"),
      {Servico->GetCodColigada(), cab->FieldByName(QStringLiteral("IDMOV"))->AsVariant(), QStringLiteral("V")});
}
