/*
 * Evaluates the base formula of each tax a movement type lists, then turns those bases into tax
 * values on the tax rows. CalculaBase stores a base under a key made of item number and tax code,
 * and AplicaTributo finds it again through Base, so bases must be stored before the tax is
 * applied. The two free functions at the end drive this one tax at a time, which lets the formula
 * of a later tax read rows already written for an earlier one. Item taxes are also totalled per
 * tax code in a summary dataset.
 */
#include "MDCalculoTributo.h"
#include "MDCacheTMV.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "QXSDataSetState.h"

namespace {

int TributoDecimais()
{
  // Without loaded parameters, taxes are rounded to 2 decimals.
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return par ? par->NumDecTributos() : 2;
}

void TributoEdita(TDataSet* D)
{
  // A row already being edited or inserted is left in that state, so several fields can be set
  // before a single Post.
  if (D->State() != dsEdit && D->State() != dsInsert)
    D->Edit();
}

}  // namespace

// TipoMov is dereferenced without a check, so it must not be null; IdMov is stamped on appended
// summary rows.
TCalculoTributo::TCalculoTributo(const QString& Tipo, TTMV* TipoMov, int IdMov)
    : FTipo(Tipo), FTipoMov(TipoMov), FIdMov(IdMov)
{}

int TCalculoTributo::NumTributos() const
{
  return ItemTributo() ? FTipoMov->NumTributosItem() : FTipoMov->NumTributosMov();
}

// Indice runs from 0 to NumTributos() - 1, in the same list that NumTributos counts.
TTributoTMV* TCalculoTributo::Tributo(int Indice) const
{
  return ItemTributo() ? FTipoMov->GetTributoItem(Indice) : FTipoMov->GetTributoMov(Indice);
}

void TCalculoTributo::CalculaBase(TDataSet* DataSet, int NSeqItmMov, int Indice)
{
  const TTributoTMV* trb = Tributo(Indice);
  int erro = 0;
  const Currency base = AvaliaFormulaMovimento(erro, trb->CodFrmBcTributo, DataSet, TributoDecimais());
  const QString chave = Chave(NSeqItmMov, trb->CodTrb);
  const QString maiuscula = chave.toUpper();
  // The index keeps the first base stored for a key, ignoring case. A later duplicate is still
  // appended to FBases, but Base goes on answering the first one.
  if (!FPrimeira.contains(maiuscula))
    FPrimeira.insert(maiuscula, FBases.size());
  FBases.emplace_back(chave, TValorTrb(base));
}

// Answers false and leaves Valor untouched when no base was stored for the key.
bool TCalculoTributo::Base(int NSeqItmMov, const QString& CodTrb, Currency& Valor) const
{
  const auto it = FPrimeira.constFind(Chave(NSeqItmMov, CodTrb).toUpper());
  if (it == FPrimeira.cend())
    return false;
  Valor = FBases[it.value()].second.Valor;
  return true;
}

void TCalculoTributo::AplicaTributo(int Indice, TDataSet* Tributos, TDataSet* Resumo)
{
  const TTributoTMV* trb = Tributo(Indice);
  const int decimais = TributoDecimais();
  TField* fCodTrb = Tributos->FieldByName(QStringLiteral("CODTRB"));
  TField* fSeq = Tributos->FieldByName(QStringLiteral("NSEQITMMOV"));
  TField* fValor = Tributos->FieldByName(QStringLiteral("VALOR"));
  TField* fCalculada = Tributos->FieldByName(QStringLiteral("BASEDECALCULOCALCULADA"));
  TField* fEditado = Tributos->FieldByName(QStringLiteral("EDITADO"));
  TField* fBase = Tributos->FieldByName(QStringLiteral("BASEDECALCULO"));
  TField* fAliquota = Tributos->FieldByName(QStringLiteral("ALIQUOTA"));
  TField* fDiferimento = Tributos->FieldByName(QStringLiteral("PERCDIFERIMENTOPARCIALICMS"));
  Currency total;
  Tributos->First();
  while (!Tributos->Eof()) {
    if (fCodTrb->AsString() != trb->CodTrb) {
      Tributos->Next();
      continue;
    }
    Currency base;
    if (Base(fSeq->AsInteger(), trb->CodTrb, base)) {
      // the row is edited only when one of its values changes
      const auto poe = [&](TField* Campo, Currency Valor) {
        // The null test matters for zero: a NULL field may read as 0, yet a computed 0 must still
        // be written.
        if (Campo->IsNull() || Campo->AsCurrency() != Valor) {
          TributoEdita(Tributos);
          Campo->SetAsCurrency(Valor);
        }
      };
      poe(fCalculada, base);
      // An edited row keeps its own base and value; only the calculated base is refreshed.
      if (fEditado->AsInteger() == 0) {
        poe(fBase, base);
        if (!fAliquota->IsNull()) {
          // Base 200 at rate 18 gives 36; a deferral of 25 percent takes off 9, leaving 27. Tax
          // and deferral are rounded separately, before the subtraction. A NULL rate leaves VALOR
          // as it was.
          const Currency valor =
              ArredondaValorParametro(decimais, fAliquota->AsCurrency().ToDouble() / 100.0 * base.ToDouble());
          const Currency perc = fDiferimento->AsCurrency();
          const Currency diferido = perc > Currency()
                                        ? ArredondaValorParametro(decimais, perc.ToDouble() / 100.0 * valor.ToDouble())
                                        : Currency();
          poe(fValor, valor - diferido);
        }
      }
      if (Tributos->State() == dsEdit)
        Tributos->Post();
    }
    // Edited rows and rows without a stored base count too, with the value they already hold.
    total += fValor->AsCurrency();
    Tributos->Next();
  }
  if (!ItemTributo() || !Resumo)
    return;
  // The summary holds one row per tax code, updated if found; a tax with no matching rows still
  // gets one, with total zero.
  if (Resumo->Locate(QStringLiteral("CODTRB"), trb->CodTrb)) {
    TributoEdita(Resumo);
    Resumo->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(total);
  } else {
    Resumo->Append();
    Resumo->FieldByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
    Resumo->FieldByName(QStringLiteral("IDMOV"))->SetValue(FIdMov);
    Resumo->FieldByName(QStringLiteral("CODTRB"))->SetValue(trb->CodTrb);
    Resumo->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(total);
  }
  Resumo->Post();
  if (!IsCachedDataSet(Resumo)) {
    Resumo->Close();
    Resumo->Open();
  }
}

void CalculaTributosItens(TTMV* TipoMov, TDataSet* Cabecalho, TDataSet* Itens, TDataSet* TributosItem, TDataSet* Resumo)
{
  if (TipoMov->Campo(QStringLiteral("USATRBIT"))->GetAsInteger() == 0)
    return;
  TCalculoTributo calculo(QStringLiteral("I"), TipoMov, Cabecalho->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
  TField* fSeq = Itens->FieldByName(QStringLiteral("NSEQITMMOV"));
  // For each tax, the bases of all items are gathered before any of its rows is written.
  for (int k = 0; k < calculo.NumTributos(); ++k) {
    Itens->First();
    while (!Itens->Eof()) {
      const int posicao = Itens->RecNo();
      const int seq = fSeq->AsInteger();
      calculo.CalculaBase(Itens, seq, k);
      // a formula that moved the items goes back to the item it ran for
      if (fSeq->AsInteger() != seq)
        Itens->SetRecNo(posicao);
      Itens->Next();
    }
    calculo.AplicaTributo(k, TributosItem, Resumo);
  }
}

void CalculaTributosMovimento(TTMV* TipoMov, TDataSet* Cabecalho, TDataSet* Itens, TDataSet* TributosMovimento)
{
  if (TipoMov->Campo(QStringLiteral("USATRBMOV"))->GetAsInteger() == 0)
    return;
  TCalculoTributo calculo(QStringLiteral("M"), TipoMov, Cabecalho->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
  // If the first tax's formula reads the second tax's value, the first pass sees the old value and
  // the second pass the fresh one.
  for (int vez = 0; vez < 2; ++vez) {
    // the second run sees what the first one wrote, so it works out its own bases
    calculo.LimpaBases();
    for (int j = 0; j < calculo.NumTributos(); ++j) {
      // Item number 0 is passed because the base belongs to the whole movement.
      calculo.CalculaBase(Itens, 0, j);
      calculo.AplicaTributo(j, TributosMovimento, nullptr);
    }
  }
}
