/*
 * Replaces the items of a movement that are composed products by their components, one level or
 * down to the last. ExpandeItensMovimento builds a TExpandeItens on the items dataset and runs
 * Expande, which repeats three steps: Reune reads the components into FNovos, Insere appends an
 * item for each, and Remove deletes the items they came from. The steps are tied by the item
 * sequence NSEQITMMOV, so the order gather, insert, remove must hold. FAscendentes carries the
 * products above each new item, so that a full expansion detects a product that contains itself.
 * If a step raises, Desfaz puts the items back as they were and the exception goes on.
 */
#include "MDExpandeItens.h"
#include "MDCacheAPI.h"
#include "MDDadosApp.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <memory>

namespace {

const QString kSeq = QStringLiteral("NSEQITMMOV");

int ExpColigada() { return MdDadosApp()->GetCodColigada(); }

TField* ExpCampo(TDataSet* D, const char* Nome) { return D->FindField(QLatin1String(Nome)); }

QString ExpTexto(TDataSet* D, const char* Nome)
{
  const TField* f = ExpCampo(D, Nome);
  return f && !f->IsNull() ? f->AsString() : QString();
}

// An absent column and a null one both read as 0, so a quantity multiplied by this value becomes 0
// instead of raising.
double ExpNumero(TDataSet* D, const char* Nome)
{
  const TField* f = ExpCampo(D, Nome);
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Writes a value, lifting the field's read-only flag meanwhile.
void ExpAtribui(TField* Campo, const QVariant& Valor)
{
  if (!Campo)
    return;
  const bool leitura = Campo->ReadOnly;
  Campo->ReadOnly = false;
  try {
    Campo->SetValue(Valor);
  } catch (...) {
    // SetValue may raise, and the field must not stay writable after that.
    Campo->ReadOnly = leitura;
    throw;
  }
  Campo->ReadOnly = leitura;
}

// A column the dataset does not have is skipped without an error, as FindField then gives the
// other overload a null field.
void ExpAtribui(TDataSet* D, const char* Nome, const QVariant& Valor) { ExpAtribui(ExpCampo(D, Nome), Valor); }

// Controls of the dataset disabled while the object lives.
class ExpControles {
public:
  // Tying the pair to the object's life gives the controls back on every way out of a method,
  // exceptions included.
  explicit ExpControles(TDataSet* D) : FD(D) { FD->DisableControls(); }
  ~ExpControles() { FD->EnableControls(); }
  ExpControles(const ExpControles&) = delete;
  ExpControles& operator=(const ExpControles&) = delete;

private:
  TDataSet* FD;
};

bool ExpTabelaExiste(const char* Tabela)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return ExisteTabela(db, QString::fromLatin1(Tabela));
}

// The dataset as one whose changes can be undone step by step; nullptr when it is of another type
// or keeps no change log. Expande and Desfaz both choose their way of restoring by this answer, so
// LogChanges must not change between them.
TClientDataSet* ExpComLog(TDataSet* D)
{
  auto* c = qobject_cast<TClientDataSet*>(D);
  return c && c->LogChanges ? c : nullptr;
}

}  // namespace

// Takes the sequence of the last row as the limit between the existing items and those the
// expansion adds. This relies on the last row having the highest sequence and on new items getting
// higher ones. The cursor stays on the last row.
TExpandeItens::TExpandeItens(TDataSet* Itens, bool Completa, bool UsaComposicao)
    : FItens(Itens), FCompleta(Completa), FUsaComposicao(UsaComposicao)
{
  const ExpControles controles(FItens);
  FItens->Last();
  FSequenciaLimite = Sequencia();
}

TExpandeItens::~TExpandeItens() = default;

int TExpandeItens::Sequencia() const
{
  const TField* f = FItens->FieldByName(kSeq);
  return f->IsNull() ? 0 : f->AsInteger();
}

void TExpandeItens::Expande()
{
  // Posting comes before the state is saved, so an edit that was pending survives when the
  // expansion is undone.
  if (FItens->State() == dsEdit || FItens->State() == dsInsert)
    FItens->Post();
  // what is needed to put every item back, also those that a level removes
  if (TClientDataSet* c = ExpComLog(FItens))
    FAlteracoes = c->ChangeCount();
  else {
    // Without a log the rows are copied by field name, data fields only, since calculated and
    // lookup values cannot be written back.
    const ExpControles controles(FItens);
    FOriginais.clear();
    for (FItens->First(); !FItens->Eof(); FItens->Next()) {
      QHash<QString, QVariant> linha;
      for (int i = 0; i < FItens->FieldCount(); ++i)
        if (TField* f = FItens->Fields(i); f->FieldKind == fkData)
          linha.insert(f->FieldName, f->Value());
      FOriginais << linha;
    }
  }
  try {
    // A full expansion ends when no item has components left. With A made of B and C, and B made
    // of D, the first pass leaves B and C, the second C and D, and the third gathers nothing.
    while (Reune()) {
      Insere();
      Remove();
      if (!FCompleta)
        break;
    }
  } catch (...) {
    FNovos.clear();
    // Undoes all levels, not just the one that failed: an error in the third pass also takes back
    // the first two.
    Desfaz();
    throw;
  }
}

// Only reads the items and fills FNovos; false means that no item has components, which ends the
// loop in Expande.
bool TExpandeItens::Reune()
{
  FNovos.clear();
  const bool estrutura = !FUsaComposicao;
  // Without the structure tables there is nothing to expand, and the items stay as they are.
  if (estrutura && !(ExpTabelaExiste("KESTRUTURA") && ExpTabelaExiste("KCOMPONENTE")))
    return false;
  const QString sql = FUsaComposicao
                          ? QStringLiteral(
                                "SELECT IDPRDCOMPONENTE, IDPRD, QUANTIDADE FROM TPRDCOMPOSTO (NOLOCK) WHERE "
                                "CODCOLIGADA = :1 AND IDPRD = :2 ORDER BY NUMEROSEQUENCIAL")
                          : QStringLiteral(
                                "SELECT KCOMPONENTE.IDPRODUTO AS IDPRDCOMPONENTE, KESTRUTURA.IDPRODUTO AS IDPRD, "
                                "KCOMPONENTE.QTDUSADA FROM "
                                "KCOMPONENTE (NOLOCK), KESTRUTURA (NOLOCK) WHERE KESTRUTURA.CODCOLIGADA = :1 "
                                "AND KESTRUTURA.IDPRODUTO = :2 AND KESTRUTURA.CODCOLIGADA = "
                                "KCOMPONENTE.CODCOLIGADA AND KESTRUTURA.CODESTRUTURA = KCOMPONENTE.CODESTRUTURA "
                                "ORDER BY KCOMPONENTE.IDAUTOINC");
  // structures keep their used quantities in ten-thousandths
  const double divisor = FUsaComposicao ? 1.0 : 10000.0;
  const ExpControles controles(FItens);
  const TBookmark marca = FItens->GetBookmark();
  for (FItens->First(); !FItens->Eof(); FItens->Next()) {
    const TField* prd = FItens->FieldByName(QStringLiteral("IDPRD"));
    if (prd->IsNull())
      continue;
    const int idPrd = prd->AsInteger();
    const auto q = OpenSQLQuery(sql, {ExpColigada(), idPrd});
    if (q->IsEmpty())
      continue;
    const int seq = Sequencia();
    // The products above this item plus its own. If product 1 yields 2, the new item 2 has the
    // chain {1}; here it becomes {1, 2}, and a component 1 under it is refused.
    QSet<int> cadeia = FAscendentes.value(seq);
    cadeia.insert(idPrd);
    for (q->First(); !q->Eof(); q->Next()) {
      NovoPrd n;
      n.IdPrdComponente = q->Fields(0)->AsInteger();
      n.IdPrdComposto = q->Fields(1)->AsInteger();
      // Checked only in a full expansion, where a cycle would never end; a single level stops by
      // itself.
      if (FCompleta && cadeia.contains(n.IdPrdComponente)) {
        const TCacheProdutoItem* p = GetProdutoCache(n.IdPrdComponente);
        const QString codigo = p && !p->CodigoPrd.isEmpty() ? p->CodigoPrd : QString::number(n.IdPrdComponente);
        throw Exception(QStringLiteral("A composição do produto %1 contém o próprio produto. Os itens não foram "
                                       "expandidos.")
                            .arg(codigo));
      }
      // For a structure, a stored 25000 is 2.5 per unit, so an item quantity of 4 gives 10. A null
      // quantity counts as 0.
      const double quantidade = q->Fields(2)->IsNull() ? 0.0 : q->Fields(2)->AsFloat() / divisor;
      n.NSeqOrigem = seq;
      n.Quantidade = quantidade * ExpNumero(FItens, "QUANTIDADE");
      n.QuantidadeSeparada = quantidade * ExpNumero(FItens, "QUANTIDADESEPARADA");
      n.PercentualDesc = ExpNumero(FItens, "PERCENTUALDESC");
      n.PercentualDesp = ExpNumero(FItens, "PERCENTUALDESP");
      if (const TField* f = ExpCampo(FItens, "DATAENTREGA"); f && !f->IsNull())
        n.DataEntrega = f->AsDateTime();
      if (const TField* f = ExpCampo(FItens, "CODFILIAL"))
        n.CodFilial = f->Value();
      n.CodDepartamento = ExpTexto(FItens, "CODDEPARTAMENTO");
      n.CodCCusto = ExpTexto(FItens, "CODCCUSTO");
      FNovos << n;
    }
  }
  if (FItens->BookmarkValid(marca))
    FItens->GotoBookmark(marca);
  return !FNovos.isEmpty();
}

void TExpandeItens::Insere()
{
  const ExpControles controles(FItens);
  static const char* const financeiros[] = {"CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN"};
  static const char* const faturamento[] = {"CODTB1FAT", "CODTB2FAT", "CODTB3FAT", "CODTB4FAT", "CODTB5FAT"};
  int compostoAtual = -1;
  const TCacheProdutoItem* composto = nullptr;
  for (const NovoPrd& n : std::as_const(FNovos)) {
    QString unidade;
    QStringList pcn, fat;
    QSet<int> cadeia;
    // What the new item takes over from its origin is read now, because Append moves the dataset
    // to the new row.
    if (FItens->Locate(kSeq, n.NSeqOrigem)) {
      unidade = ExpTexto(FItens, "CODUND");
      for (const char* c : financeiros)
        pcn << ExpTexto(FItens, c);
      for (const char* c : faturamento)
        fat << ExpTexto(FItens, c);
      cadeia = FAscendentes.value(n.NSeqOrigem);
      cadeia.insert(FItens->FieldByName(QStringLiteral("IDPRD"))->AsInteger());
    }
    FItens->Append();
    ExpAtribui(FItens, "IDPRD", n.IdPrdComponente);
    ExpAtribui(FItens, "IDPRDCOMPOSTO", n.IdPrdComposto);
    ExpAtribui(FItens, "QUANTIDADE", n.Quantidade);
    ExpAtribui(FItens, "QUANTIDADESEPARADA", n.QuantidadeSeparada);
    ExpAtribui(FItens, "PERCENTUALDESC", n.PercentualDesc);
    ExpAtribui(FItens, "PERCENTUALDESP", n.PercentualDesp);
    if (n.DataEntrega.isValid())
      ExpAtribui(FItens, "DATAENTREGA", n.DataEntrega);
    if (TField* f = ExpCampo(FItens, "PRECOUNITARIO"); f && f->IsNull())
      ExpAtribui(f, 0.0);
    if (!n.CodCCusto.isEmpty())
      ExpAtribui(FItens, "CODCCUSTO", n.CodCCusto);
    // The branch is written only along with a department; without one the new item keeps the
    // branch it was given on insertion.
    if (!n.CodDepartamento.isEmpty()) {
      ExpAtribui(FItens, "CODFILIAL", n.CodFilial);
      ExpAtribui(FItens, "CODDEPARTAMENTO", n.CodDepartamento);
    }
    // These codes replace what the new item already holds, while the CODTB*FAT codes below only
    // fill columns still null.
    for (int i = 0; i < pcn.size(); ++i)
      if (!pcn.at(i).isEmpty())
        ExpAtribui(FItens, financeiros[i], pcn.at(i));
    for (int i = 0; i < fat.size(); ++i)
      if (TField* f = ExpCampo(FItens, faturamento[i]); f && f->IsNull() && !fat.at(i).isEmpty())
        ExpAtribui(f, fat.at(i));
    // Consecutive components of the same composed product share one lookup. A product without a
    // code counts as not found, and its components then keep their quantity unconverted.
    if (n.IdPrdComposto != compostoAtual) {
      compostoAtual = n.IdPrdComposto;
      composto = GetProdutoCache(n.IdPrdComposto);
      if (composto && composto->CodigoPrd.isEmpty())
        composto = nullptr;
    }
    if (composto) {
      // The first factor takes the origin's unit to the composed product's control unit, the
      // second the component's unit to that of the new item. With factors 12 and 0.001, a quantity
      // of 500 becomes 6.
      const double fator1 = ConverteUnidade(unidade, composto->CodUndControle);
      QString unidadeComposicao =
          ExecSQLValor(QStringLiteral("SELECT CODUND FROM TPRDCOMPOSTO (NOLOCK) WHERE CODCOLIGADA=:COLIGADA AND "
                                      "IDPRDCOMPONENTE=:IDPRD1 AND IDPRD =:IDPRD2 "),
                       {ExpColigada(), n.IdPrdComponente, n.IdPrdComposto}, QString())
              .toString();
      // a structure's component is counted in its control unit
      if (unidadeComposicao.isEmpty())
        if (const TCacheProdutoItem* c = GetProdutoCache(n.IdPrdComponente))
          unidadeComposicao = c->CodUndControle;
      double fator2 = 1.0;
      const QString unidadeItem = ExpTexto(FItens, "CODUND");
      if (!unidadeItem.isEmpty())
        fator2 = ConverteUnidade(unidadeComposicao, unidadeItem);
      else if (!unidadeComposicao.isEmpty())
        ExpAtribui(FItens, "CODUND", unidadeComposicao);
      ExpAtribui(FItens, "QUANTIDADE", ExpNumero(FItens, "QUANTIDADE") * fator1 * fator2);
    }
    FItens->Post();
    // The sequence is not set in this method, so it is read from the row after Post. The chain
    // stored under it is what the next Reune looks up.
    FAscendentes.insert(Sequencia(), cadeia);
  }
}

void TExpandeItens::Remove()
{
  const ExpControles controles(FItens);
  // Several components may share one origin: the first deletes it, and for the others Locate finds
  // nothing.
  for (const NovoPrd& n : std::as_const(FNovos))
    if (FItens->Locate(kSeq, n.NSeqOrigem))
      FItens->Delete();
  FNovos.clear();
}

void TExpandeItens::Desfaz()
{
  const ExpControles controles(FItens);
  // A row still being inserted or edited when the step failed is dropped first, so that only
  // posted changes remain to be undone.
  if (FItens->State() == dsInsert || FItens->State() == dsEdit)
    FItens->Cancel();
  if (TClientDataSet* c = ExpComLog(FItens); c && FAlteracoes >= 0) {
    // Goes back to the count taken in Expande, keeping the changes logged before it; a failed undo
    // ends the loop, which would otherwise not finish.
    while (c->ChangeCount() > FAlteracoes)
      if (!c->UndoLastChange(false))
        break;
    return;
  }
  // without a change log: the new items go and the removed ones come back
  for (FItens->First(); !FItens->Eof();)
    if (Sequencia() > FSequenciaLimite)
      FItens->Delete();
    else
      FItens->Next();
  for (const QHash<QString, QVariant>& linha : std::as_const(FOriginais)) {
    // Items that were never removed are still there and must not be added twice.
    if (FItens->Locate(kSeq, linha.value(kSeq)))
      continue;
    FItens->Append();
    // The saved sequence is written back with the other columns, so a restored item keeps its key.
    for (auto it = linha.cbegin(); it != linha.cend(); ++it)
      ExpAtribui(FItens->FieldByName(it.key()), it.value());
    FItens->Post();
  }
}

void ExpandeItensMovimento(TDataSet* Itens, bool UsaComposicao, bool Completa)
{
  // The two flags come in the opposite order in the constructor; both are bool, so the compiler
  // would not notice them swapped.
  TExpandeItens expande(Itens, Completa, UsaComposicao);
  expande.Expande();
}
