/*
 * Edits movements through a TdmMovimento, taking each change as a field list: names joined by ";"
 * and a parallel list of values. InsereMovimento or AlteraMovimento opens the edit and raises
 * FEmEdicao, the row operations that call VerificaEdicao depend on that flag, and GravaMovimento
 * saves and lowers it. The insert and change operations run inside Executa, where an error cancels
 * the whole movement edit and is thrown again. Their overloads without a list use FCampos and
 * FValores, gathered by AdicionaCampo; with no names gathered they do nothing, and those that
 * return a number return -1.
 */
#include "InsMov.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDMovHistorico.h"
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "MDuMovContexto.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <utility>

namespace {

const QString kItem = QStringLiteral("Item");

// The table names ValorCampoTabela answers, with their datasets.
const std::pair<const char*, TMovContextoDataSet> kTabelas[] = {
    {"TMOV", mcTMov},
    {"TITMMOV", mcTItmMov},
    {"TITMMOVGRD", mcTItmMovGrd},
    {"TITMLOTEPRD", mcTItmLotePrd},
    {"TTRBMOV", mcTTrbMov},
    {"TTRBITMMOV", mcTTrbItmMov},
    {"TMOVCOMPL", mcTMovCompl},
    {"TITMMOVCOMPL", mcTItmMovCompl},
    {"TPAGAMENTO", mcTPagamento},
    {"TMOVRATCCU", mcTMovRatCCu},
    {"TMOVRATDEP", mcTMovRatDep},
    {"TMOVHISTORICO", mccdsHSTMOV},
    {"TITMMOVHISTORICO", mccdsHSTITEM},
    {"TITMMOVRATCCU", mcTItmMovRatCCu},
    {"TITMMOVRATDEP", mcTItmMovRatDep},
};

// The names of a field list: split at ";", blanks round a name dropped.
QStringList Nomes(const QString& Campos)
{
  // Empty parts are kept, so name i still belongs to value i: "CODTMV; CODFILIAL" gives "CODTMV"
  // and "CODFILIAL", and "A;;B" gives three names.
  QStringList r;
  for (const QString& n : Campos.split(u';'))
    r << n.trimmed();
  return r;
}

// The value of a name in a field list (any case); NULL when absent.
QVariant ValorNaLista(const QString& Campos, const QVariantList& Valores, const QString& Nome)
{
  // The first of two equal names wins, and a name beyond the end of Valores yields an invalid
  // QVariant, which callers see as null.
  const QStringList nomes = Nomes(Campos);
  for (int i = 0; i < nomes.size(); ++i)
    if (nomes[i].compare(Nome, Qt::CaseInsensitive) == 0)
      return Valores.value(i);
  return QVariant();
}

bool EmEdicaoOuInsercao(TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// A switch of the type: an integer (or a number in text) other than 0.
bool RegraTipo(const TTMV* Tipo, const char* Campo)
{
  // A missing type, a missing field and a null value all count as switched off. The text "-1" is
  // on and "0" is off; text that is no integer is left to GetAsBoolean.
  const TTMVItem* i = Tipo ? Tipo->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  if (!i || i->Nulo())
    return false;
  bool ok = false;
  const int v = i->GetAsString().trimmed().toInt(&ok);
  return ok ? v != 0 : i->GetAsBoolean();
}

// Whether the type uses the table of the dataset; the module opens its satellites with
// every header, the type's switches say which of them it takes.
bool TipoUsa(const TTMV* Tipo, TMovContextoDataSet Indice)
{
  // Datasets without a case here depend on no switch and count as used. For the listed ones a
  // missing type means not used.
  switch (Indice) {
  case mcTItmLotePrd: return Tipo && Tipo->ControlaLote();
  case mcTItmMovGrd: return Tipo && Tipo->EditaItemGrade();
  case mcTItmNumSerie: return RegraTipo(Tipo, "ACEITANUMSERIE");
  case mcTMovRatCCu: return RegraTipo(Tipo, "USARRATCCU");
  case mcTMovRatDep: return RegraTipo(Tipo, "USARRATDEP");
  case mcTItmMovRatCCu: return RegraTipo(Tipo, "USARRATCCUIT");
  case mcTItmMovRatDep: return RegraTipo(Tipo, "USARRATDEPIT");
  case mcTPagamento: return RegraTipo(Tipo, "EDITARFORMAPAGAMENTO");
  default: return true;
  }
}

}  // namespace

TInsMov::TInsMov(bool UsaModuloGlobal) : FUsaModuloGlobal(UsaModuloGlobal)
{
  // With the global module the object works on data that others may also hold, so it must already
  // exist; otherwise the object owns a module of its own.
  if (FUsaModuloGlobal) {
    if (!dmMovimentoI)
      throw Exception(QStringLiteral("API não está posicionada para execução de processos."));
    FModulo = dmMovimentoI;
  } else {
    // a new module takes the global's place: the global one stays the global
    TdmMovimento* global = dmMovimentoI;
    FProprio = std::make_unique<TdmMovimento>();
    dmMovimentoI = global;
    FModulo = FProprio.get();
  }
  // The mode stays on for the life of the object, on the global module too, and the destructor
  // turns it off.
  FModulo->SetModoProcessamento(true);
}

TInsMov::~TInsMov()
{
  try {
    // An edit not closed by GravaMovimento is discarded here, never saved. It is cancelled before
    // the mode is turned off and the header closed.
    if (FEmEdicao)
      FModulo->Cancelar();
    FModulo->SetModoProcessamento(false);
    // The header is closed only when this object found it closed; a header that was already open
    // on the global module stays open.
    if (FAbriuCabecalho)
      TMov()->Close();
  } catch (...) {
    // nothing escapes a destructor
  }
  // FModulo points to this same module when it is an own one, so it is released only after the
  // last use above.
  FProprio.reset();
}

TDataSet* TInsMov::DataSet(int Indice) const { return FModulo->DataSet(TMovContextoDataSet(Indice)); }
TDataSet* TInsMov::TMov() const { return FModulo->TMov(); }
TDataSet* TInsMov::TItmMov() const { return FModulo->TItmMov(); }

void TInsMov::AdicionaCampo(const QString& Nome, const QVariant& Valor)
{
  // Both lists are tested so that an empty first name still gets its separator, which keeps names
  // and values equal in number. A name must not contain ";", as it would later be split in two.
  if (!FCampos.isEmpty() || !FValores.isEmpty())
    FCampos += u';';
  FCampos += Nome;
  FValores << Valor;
}

void TInsMov::LimpaCampos()
{
  // No operation empties these lists itself. Without this call between two operations, the second
  // also receives the fields of the first.
  FCampos.clear();
  FValores.clear();
}

QVariant TInsMov::ValorCampo(const QString& Nome) const { return ValorNaLista(FCampos, FValores, Nome); }

void TInsMov::ValorCampoTabela(const QString& Tabela, const QString& Campo, QVariant& Valor) const
{
  // A table name that is not in kTabelas leaves Valor as the caller passed it, while a known table
  // without a dataset sets it to null.
  for (const auto& [nome, indice] : kTabelas)
    if (Tabela.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) {
      TDataSet* d = DataSet(indice);
      Valor = d ? d->FieldByName(Campo)->Value() : QVariant();
      return;
    }
}

void TInsMov::AtribuiCampos(TDataSet* D, const QString& Campos, const QVariantList& Valores)
{
  // The read-only flags of all fields are lifted, not just those in the list, since a change event
  // may write to other fields. Each field's own flag is remembered and put back, on error too.
  QList<std::pair<TField*, bool>> leitura;
  for (int i = 0; i < D->FieldCount(); ++i) {
    TField* f = D->Fields(i);
    leitura << std::make_pair(f, f->ReadOnly);
    f->ReadOnly = false;
  }
  const auto restaura = [&] {
    for (const auto& [f, ro] : leitura)
      f->ReadOnly = ro;
  };
  try {
    const QStringList nomes = Nomes(Campos);
    // Fields are assigned in the order of the list, so the change events of an earlier field run
    // before a later value is set. When a name is unknown, the values before it are already in the
    // row, and the caller's cancel has to drop them.
    for (int i = 0; i < nomes.size(); ++i) {
      TField* f = D->FindField(nomes[i]);
      if (!f)
        throw Exception(QStringLiteral("Tabela ") + D->Name() + QStringLiteral(" | Campo ") + nomes[i] +
                        QStringLiteral(" não encontrado!"));
      // a field the module keeps hidden is emptied first, so its change events run
      if (!f->Visible)
        f->Clear();
      // A name without a value receives null; values beyond the last name are ignored.
      f->SetValue(Valores.value(i));
    }
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
}

void TInsMov::VerificaEdicao(TDataSet* D, const QString& Rotulo) const
{
  // The callers pass a dataset, but TipoUsa needs its index, so the module's datasets are searched
  // for the same pointer.
  int indice = -1;
  for (int i = 0; i < mcNumDataSets && indice < 0; ++i)
    if (D && DataSet(i) == D)
      indice = i;
  if (!FEmEdicao)
    throw Exception(QStringLiteral("Para se incluir ") + Rotulo +
                    QStringLiteral(" deve existir um movimento em edição."));
  // Three cases share this message: no dataset, a closed one, and one that is open although the
  // type's switches leave it out.
  if (!D || !D->Active() || !TipoUsa(FModulo->GetTmv(), TMovContextoDataSet(indice)))
    throw Exception(Rotulo + QStringLiteral(" não está habilitado para o tipo de movimento ") + FModulo->GetCodTmv());
}

void TInsMov::Falha()
{
  // The flag is lowered before Cancelar, so that even when the cancel fails later row operations
  // are refused and the destructor does not cancel a second time.
  FEmEdicao = false;
  try {
    FModulo->Cancelar();
  } catch (...) {
    // the first error is the one reported
  }
}

template <class F> auto TInsMov::Executa(F Operacao) -> decltype(Operacao())
{
  // Operations may nest, as InsereLoteNoItem calls InsereLoteItem. An error then passes through
  // Falha at each level, so Cancelar is also called on an edit already cancelled. Callers must not
  // count on pending changes after an exception.
  try {
    return Operacao();
  } catch (...) {
    Falha();
    throw;
  }
}

void TInsMov::VerificaModoProcessamento() const
{
  // The constructor turned the mode on, but code that shares the global module can have turned it
  // off since.
  if (!FModulo->GetModoProcessamento())
    throw Exception(QStringLiteral("API não está posicionada para execução de processos."));
}

void TInsMov::ReiniciaProcessamento()
{
  // Turning the mode off and on again makes the module set up its satellites for the type now in
  // force.
  FModulo->SetModoProcessamento(false);
  FModulo->SetModoProcessamento(true);
}

// Opening, saving and switches.

void TInsMov::AbreMovimentos(const QString& CodTmv, int CodFilial, bool Forcar, const QString& Filtro)
{
  // The type is read before the call because opening may change it; the comparison below needs the
  // former one.
  const QString anterior = FModulo->GetCodTmv();
  // Noted before the opening, so the destructor closes the header even when the opening raises
  // halfway.
  if (!TMov()->Active())
    FAbriuCabecalho = true;
  FModulo->AbreMovimentos(CodTmv, CodFilial, Forcar, Filtro);
  if (anterior != CodTmv)
    ReiniciaProcessamento();
}

// Leaves the movement positioned or raises. As a movement under edit is left alone,
// AlteraMovimento can be called again for the same IDMOV without losing the values still pending
// in its header.
void TInsMov::AbreMovimento(int IdMov)
{
  // the movement under edit (a new one too) is the one positioned
  if (EmEdicaoOuInsercao(TMov()) && TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger() == IdMov)
    return;
  if (!TMov()->Active())
    FAbriuCabecalho = true;
  const QString anterior = FModulo->GetCodTmv();
  if (!FModulo->AbreMovimento(IdMov))
    throw Exception(QStringLiteral("Movimento Id. %1 não encontrado!").arg(IdMov));
  // the satellites of another type are those the processing mode opens for it
  if (anterior != FModulo->GetCodTmv() || !TItmMov()->Active())
    ReiniciaProcessamento();
}

void TInsMov::AbreMovimentoRenumera(int IdMov)
{
  // For the movement already under edit nothing is reopened, and its current items are renumbered.
  AbreMovimento(IdMov);
  FModulo->RenumerarItens();
}

void TInsMov::GravaMovimento()
{
  // The flag is taken and lowered in one step. Without an open edit the call cancels instead of
  // saving, and a failed save is cancelled by Falha and then reported with its own error.
  const bool edicao = std::exchange(FEmEdicao, false);
  try {
    if (edicao)
      FModulo->Salvar();
    else
      FModulo->Cancelar();
  } catch (...) {
    Falha();
    throw;
  }
}

void TInsMov::CancelaMovimento()
{
  // Unlike Falha, this lets an error of Cancelar reach the caller, in which case AtualizaMov is
  // not run.
  FEmEdicao = false;
  FModulo->Cancelar();
  FModulo->AtualizaMov();
}

void TInsMov::PostaPendentes(bool IncluiCabecalho) { FModulo->Contexto()->PostaDataSets(IncluiCabecalho); }

void TInsMov::AtualizaValorRecebido()
{
  // Only credit rows count: payments C 100, D 20 and C 50 give 150. With the payment dataset
  // closed, the total keeps its initial value and is written all the same.
  Currency total;
  if (TDataSet* pg = DataSet(mcTPagamento); pg && pg->Active()) {
    // The loop leaves the dataset at its end, so the caller's current payment is marked here and
    // restored afterwards.
    const TBookmark marca = pg->GetBookmark();
    for (pg->First(); !pg->Eof(); pg->Next())
      if (pg->FieldByName(QStringLiteral("DEBITOCREDITO"))->AsString() == QLatin1String("C"))
        total += pg->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
    if (pg->BookmarkValid(marca))
      pg->GotoBookmark(marca);
  }
  // The header may have been posted in the meantime; the assignment needs it in edit or insert
  // state.
  if (!EmEdicaoOuInsercao(TMov()))
    TMov()->Edit();
  TMov()->FieldByName(QStringLiteral("VALORRECEBIDO"))->SetAsCurrency(total);
}

void TInsMov::PreparaFiltrosNatureza()
{
  QString filtro;
  FModulo->GetFiltroNatureza(QStringLiteral("IDNAT"), QString(), filtro);
  FModulo->GetFiltroNatureza(QStringLiteral("IDNAT2"), QString(), filtro);
}

TMovimentoContexto* TInsMov::GetContexto() const { return FModulo->Contexto(); }
quint8 TInsMov::GetModoOperacao() const { return FModulo->GetModoOperacao(); }
void TInsMov::SetModoOperacao(quint8 Modo) { FModulo->SetModoOperacao(Modo); }
bool TInsMov::GetPermiteAlterarItens() const { return FModulo->GetPermiteAlterarItens(); }
void TInsMov::SetPermiteAlterarItens(bool Valor) { FModulo->SetPermiteAlterarItens(Valor); }
QString TInsMov::GetFiltroMov() const { return FModulo->GetFiltroMov(); }
Currency TInsMov::GetValorBaseFinanceiro() const { return FModulo->GetValorBaseFinanceiro(); }
void TInsMov::SetForcaRateioItens(bool Valor) { FModulo->SetForcaRateioItens(Valor); }

// Locates.

bool TInsMov::LocalizaItem(int IdMov, int NSeqItmMov) const
{
  // The mode is checked before each locate, so that a mode turned off is reported as such and not
  // mistaken for a row that does not exist.
  VerificaModoProcessamento();
  return FModulo->LocalizaItem(IdMov, NSeqItmMov);
}

bool TInsMov::LocalizaItemProduto(int IdMov, int IdPrd) const
{
  VerificaModoProcessamento();
  return FModulo->LocalizaItemProduto(IdMov, IdPrd);
}

bool TInsMov::LocalizaLoteItem(int IdMov, int NSeqItmMov, int IdLote) const
{
  VerificaModoProcessamento();
  return FModulo->LocalizaLoteItem(IdMov, NSeqItmMov, IdLote);
}

void TInsMov::LocalizaTributoMov(int IdMov, const QString& CodTrb) const
{
  VerificaModoProcessamento();
  FModulo->LocalizaTributoMov(IdMov, CodTrb);
}

void TInsMov::LocalizaTributoItem(int IdMov, int NSeqItmMov, const QString& CodTrb) const
{
  VerificaModoProcessamento();
  FModulo->LocalizaTributoItem(IdMov, NSeqItmMov, CodTrb);
}

void TInsMov::LocalizaRateioCCustoMov(int IdMov, const QString& CodCCusto) const
{
  VerificaModoProcessamento();
  FModulo->LocalizaRateioCCustoMov(IdMov, CodCCusto);
}

void TInsMov::LocalizaRateioDepMov(int IdMov, int CodFilial, const QString& CodDepartamento) const
{
  VerificaModoProcessamento();
  FModulo->LocalizaRateioDeptoMov(IdMov, CodFilial, CodDepartamento);
}

void TInsMov::LocalizaRateioCCustoItem(int IdMov, int NSeqItmMov, const QString& CodCCusto) const
{
  VerificaModoProcessamento();
  FModulo->LocalizaRateioCCustoItem(IdMov, NSeqItmMov, CodCCusto);
}

void TInsMov::LocalizaRateioDepItem(int IdMov, int NSeqItmMov, int CodFilial, const QString& CodDepartamento) const
{
  VerificaModoProcessamento();
  FModulo->LocalizaRateioDeptoItem(IdMov, NSeqItmMov, CodFilial, CodDepartamento);
}

// Turns a missed locate into an error. Row operations call it before they touch a satellite,
// because they then work on whatever item is current.
void TInsMov::LocalizaItemOuFalha(int IdMov, int NSeqItmMov) const
{
  if (!LocalizaItem(IdMov, NSeqItmMov))
    throw Exception(QStringLiteral("Item No%1 do movimento com ID: %2 não localizado!").arg(NSeqItmMov).arg(IdMov));
}

// Header.

void TInsMov::DefineTipoFilial(const QString& CodTmv, int CodFilial)
{
  const QString anterior = FModulo->GetCodTmv();
  FModulo->DefineTipoFilial(CodTmv, CodFilial);
  // The satellites depend on the type, so a new type restarts the mode. The same type does so too
  // while the items are closed, as on a module just opened.
  if (anterior != CodTmv || !TItmMov()->Active())
    ReiniciaProcessamento();
}

// Puts the header in insert or edit state and assigns the list, but does not post it; the row
// stays pending until the movement is saved. An edit already in progress goes on, with its earlier
// values kept.
void TInsMov::EditaCabecalho(const QString& Campos, const QVariantList& Valores, bool Novo)
{
  TDataSet* cab = TMov();
  // Brings back the required flags that the loop below clears. It runs after success and after
  // failure, and its own errors are swallowed.
  const auto regras = [this] {
    try {
      FModulo->AtualizaObrigatoriedades();
    } catch (...) {
      // the operation's own error is the one reported
    }
  };
  try {
    // The flags are cleared so that a list may give the values in parts and in its own order.
    for (int i = 0; i < cab->FieldCount(); ++i)
      cab->Fields(i)->Required = false;
    if (Novo)
      cab->Insert();
    else if (!EmEdicaoOuInsercao(cab))
      cab->Edit();
    AtribuiCampos(cab, Campos, Valores);
  } catch (...) {
    regras();
    throw;
  }
  regras();
}

int TInsMov::InsereMovimento(const QString& Campos, const QVariantList& Valores)
{
  return Executa([&] {
    // The refusal is raised inside Executa, so it also cancels the earlier movement that was still
    // in edit.
    if (FEmEdicao)
      throw Exception(QStringLiteral("A inclusão do movimento anterior deve ser finalizada."));
    // Type and branch are taken from the list before any row is inserted, since DefineTipoFilial
    // has to prepare the module for them first. A blank text counts as missing.
    const QVariant tmv = ValorNaLista(Campos, Valores, QStringLiteral("CODTMV"));
    if (tmv.isNull() || tmv.toString().trimmed().isEmpty())
      throw Exception(QStringLiteral("Tipo de movimento não informado!"));
    const QVariant filial = ValorNaLista(Campos, Valores, QStringLiteral("CODFILIAL"));
    if (filial.isNull() || filial.toString().trimmed().isEmpty())
      throw Exception(QStringLiteral("Código da filial não informado!"));
    if (!TMov()->Active())
      FAbriuCabecalho = true;
    DefineTipoFilial(tmv.toString(), filial.toInt());
    FEmEdicao = true;
    EditaCabecalho(Campos, Valores, true);
    // Read back from the inserted header, so the caller gets the number that stands there and can
    // pass it to the row operations.
    return TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  });
}

// -1 means that nothing was tried: there is no exception and an open edit is not cancelled.
int TInsMov::InsereMovimento() { return FCampos.isEmpty() ? -1 : InsereMovimento(FCampos, FValores); }

int TInsMov::AlteraMovimento(int IdMov, const QString& Campos, const QVariantList& Valores)
{
  return Executa([&] {
    AbreMovimento(IdMov);
    // Both checks concern the movement that AbreMovimento has just positioned, so they must follow
    // it. They come before the flag is raised and the header is touched.
    FModulo->VerificaPermissoesMov();
    if (!FModulo->PermiteAlterar())
      throw Exception(QStringLiteral("Movimento com ID %1 não pode ser alterado.").arg(IdMov));
    FEmEdicao = true;
    EditaCabecalho(Campos, Valores, false);
    return IdMov;
  });
}

int TInsMov::AlteraMovimento(int IdMov) { return FCampos.isEmpty() ? -1 : AlteraMovimento(IdMov, FCampos, FValores); }

// Rows.

void TInsMov::GravaLinha(TDataSet* D, bool Editar, const QString& Campos, const QVariantList& Valores)
{
  // A row already being edited is continued, because a caller such as InsereItemGrade may have
  // opened it; a new row is appended at the end.
  if (Editar) {
    if (!EmEdicaoOuInsercao(D))
      D->Edit();
  } else
    D->Append();
  AtribuiCampos(D, Campos, Valores);
  // Rows are posted to their dataset at once, unlike the header. When AtribuiCampos raises, this
  // line is not reached and the cancel in Executa deals with the pending row.
  D->Post();
}

void TInsMov::AplicaRegrasItens()
{
  try {
    // Without a service object there are no item rules to bring back, and the call does nothing.
    if (auto* s = FModulo->Serv())
      s->AtualizaObrigatoriedadesItem();
  } catch (...) {
    // the operation's own error is the one reported
  }
}

namespace {
// Runs Operacao on the items with their required flags cleared; the type's rules come back
// afterwards, on error too.
template <class F> auto SemObrigatorios(TDataSet* Itens, F Operacao, const std::function<void()>& Regras)
    -> decltype(Operacao())
{
  // A partial list could not be posted while other fields are still required. Regras must not
  // throw, as its exception would replace the one being handled below.
  for (int i = 0; i < Itens->FieldCount(); ++i)
    Itens->Fields(i)->Required = false;
  try {
    // A void result cannot be held in a variable, hence the two branches. In the other one the
    // result is kept until the rules are back in force.
    if constexpr (std::is_void_v<decltype(Operacao())>) {
      Operacao();
      Regras();
    } else {
      auto r = Operacao();
      Regras();
      return r;
    }
  } catch (...) {
    Regras();
    throw;
  }
}
}  // namespace

int TInsMov::InsereItem(const QString& Campos, const QVariantList& Valores)
{
  return Executa([&] {
    VerificaEdicao(TItmMov(), kItem);
    return SemObrigatorios(
        TItmMov(),
        [&] {
          // After the post the new item stays current, so its sequence can be read on the next
          // line and the operations on the current item, such as AlteraComplementoItem, can follow
          // directly.
          GravaLinha(TItmMov(), false, Campos, Valores);
          return TItmMov()->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger();
        },
        [this] { AplicaRegrasItens(); });
  });
}

int TInsMov::InsereItem() { return FCampos.isEmpty() ? -1 : InsereItem(FCampos, FValores); }

int TInsMov::AlteraItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores)
{
  return Executa([&] {
    VerificaEdicao(TItmMov(), kItem);
    return SemObrigatorios(
        TItmMov(),
        [&] {
          // The item must be located before GravaLinha, which edits the current row. A missing
          // item is refused, so no other item is changed in its place.
          LocalizaItemOuFalha(IdMov, NSeqItmMov);
          GravaLinha(TItmMov(), true, Campos, Valores);
          // The list may change NSEQITMMOV itself. The sequence is therefore read back after the
          // post and located again: item 3 changed to 7 leaves item 7 current and returns 7.
          const int seq = TItmMov()->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger();
          LocalizaItem(IdMov, seq);
          return seq;
        },
        [this] { AplicaRegrasItens(); });
  });
}

int TInsMov::AlteraItem(int IdMov, int NSeqItmMov)
{
  return FCampos.isEmpty() ? -1 : AlteraItem(IdMov, NSeqItmMov, FCampos, FValores);
}

int TInsMov::ExcluiItem(int IdMov, int NSeqItmMov)
{
  return Executa([&] {
    VerificaEdicao(TItmMov(), kItem);
    // Delete acts on the current row, so a failed locate has to stop the operation here.
    LocalizaItemOuFalha(IdMov, NSeqItmMov);
    TItmMov()->Delete();
    // The result is 0 on success; failures are reported only by exception.
    return 0;
  });
}

void TInsMov::InsereItemGrade(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* grade = DataSet(mcTItmMovGrd);
    VerificaEdicao(grade, QStringLiteral("Item de Grade"));
    // The required flags are those of the items, not of the grid, because the item itself is
    // posted again here.
    SemObrigatorios(
        TItmMov(),
        [&] {
          LocalizaItemOuFalha(IdMov, NSeqItmMov);
          // The item is put in edit before the grid row is written and posted after it, so item
          // values changed by the grid row are stored with the item.
          if (!EmEdicaoOuInsercao(TItmMov()))
            TItmMov()->Edit();
          GravaLinha(grade, false, Campos, Valores);
          TItmMov()->Post();
        },
        [this] { AplicaRegrasItens(); });
  });
}

void TInsMov::InsereItemGrade(int IdMov, int NSeqItmMov)
{
  if (!FCampos.isEmpty())
    InsereItemGrade(IdMov, NSeqItmMov, FCampos, FValores);
}

void TInsMov::InsereNumeroSerie(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTItmNumSerie);
    VerificaEdicao(d, QStringLiteral("Item de Número de Série"));
    // The new row carries only the fields of the list, so the item it belongs to is made current
    // first.
    LocalizaItemOuFalha(IdMov, NSeqItmMov);
    GravaLinha(d, false, Campos, Valores);
  });
}

void TInsMov::InsereNumeroSerie(int IdMov, int NSeqItmMov)
{
  if (!FCampos.isEmpty())
    InsereNumeroSerie(IdMov, NSeqItmMov, FCampos, FValores);
}

void TInsMov::InsereLoteItem(const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTItmLotePrd);
    VerificaEdicao(d, QStringLiteral("Item de Lote"));
    // No item is located here: the row goes in with the item that is current. InsereLoteNoItem is
    // the variant that chooses the item first.
    GravaLinha(d, false, Campos, Valores);
  });
}

void TInsMov::InsereLoteItem()
{
  if (!FCampos.isEmpty())
    InsereLoteItem(FCampos, FValores);
}

void TInsMov::InsereLoteNoItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    // The lot table is checked before the item is searched, so a type without lots is reported as
    // such. The inner call repeats the check and runs in an Executa of its own.
    VerificaEdicao(DataSet(mcTItmLotePrd), QStringLiteral("Item de Lote"));
    LocalizaItemOuFalha(IdMov, NSeqItmMov);
    InsereLoteItem(Campos, Valores);
  });
}

void TInsMov::InsereLoteNoItem(int IdMov, int NSeqItmMov)
{
  if (!FCampos.isEmpty())
    InsereLoteNoItem(IdMov, NSeqItmMov, FCampos, FValores);
}

void TInsMov::AlteraLoteItem(int IdMov, int NSeqItmMov, int IdLote, const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTItmLotePrd);
    VerificaEdicao(d, QStringLiteral("Item de Lote"));
    // a lot the item lacks is refused, never the row that happens to be current
    if (!LocalizaLoteItem(IdMov, NSeqItmMov, IdLote))
      throw Exception(QStringLiteral("Lote %1 do Item %2 do movimento Id. %3 não encontrado!")
                          .arg(IdLote)
                          .arg(NSeqItmMov)
                          .arg(IdMov));
    // Edits the lot row that the locate above made current.
    GravaLinha(d, true, Campos, Valores);
    LocalizaLoteItem(IdMov, NSeqItmMov, IdLote);
  });
}

void TInsMov::AlteraLoteItem(int IdMov, int NSeqItmMov, int IdLote)
{
  if (!FCampos.isEmpty())
    AlteraLoteItem(IdMov, NSeqItmMov, IdLote, FCampos, FValores);
}

void TInsMov::AlteraTributoMov(int IdMov, const QString& CodTrb, const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTTrbMov);
    VerificaEdicao(d, QStringLiteral("Tributo do Movimento"));
    LocalizaTributoMov(IdMov, CodTrb);
    GravaLinha(d, true, Campos, Valores);
    // The tax code is read from the row after the post because the list may have changed it: a row
    // found as "A" and changed to "B" is located as "B".
    LocalizaTributoMov(IdMov, d->FieldByName(QStringLiteral("CODTRB"))->AsString());
  });
}

void TInsMov::AlteraTributoMov(int IdMov, const QString& CodTrb)
{
  if (!FCampos.isEmpty())
    AlteraTributoMov(IdMov, CodTrb, FCampos, FValores);
}

void TInsMov::AlteraTributoItem(int IdMov, int NSeqItmMov, const QString& CodTrb, const QString& Campos,
                                const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTTrbItmMov);
    VerificaEdicao(d, QStringLiteral("Tributo do Item de Movimento"));
    // The key has three parts here: movement, item and tax code. Only the tax code is read back
    // below; the movement and the item stay those the caller gave.
    LocalizaTributoItem(IdMov, NSeqItmMov, CodTrb);
    GravaLinha(d, true, Campos, Valores);
    LocalizaTributoItem(IdMov, NSeqItmMov, d->FieldByName(QStringLiteral("CODTRB"))->AsString());
  });
}

void TInsMov::AlteraTributoItem(int IdMov, int NSeqItmMov, const QString& CodTrb)
{
  if (!FCampos.isEmpty())
    AlteraTributoItem(IdMov, NSeqItmMov, CodTrb, FCampos, FValores);
}

void TInsMov::InsereRateioCCustoMov(const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTMovRatCCu);
    VerificaEdicao(d, QStringLiteral("Rateio de C. Custo"));
    // This row belongs to the movement as a whole, so no item is located beforehand.
    GravaLinha(d, false, Campos, Valores);
  });
}

void TInsMov::InsereRateioCCustoMov()
{
  if (!FCampos.isEmpty())
    InsereRateioCCustoMov(FCampos, FValores);
}

void TInsMov::AlteraRateioCCustoMov(int IdMov, const QString& CodCCusto, const QString& Campos,
                                    const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTMovRatCCu);
    VerificaEdicao(d, QStringLiteral("Rateio do movimento por centro de custo"));
    // Positions the row to edit. It follows VerificaEdicao, so a closed dataset or one the type
    // does not use is refused before any search.
    LocalizaRateioCCustoMov(IdMov, CodCCusto);
    GravaLinha(d, true, Campos, Valores);
    // Uses the cost centre now in the row, which the list may have replaced.
    LocalizaRateioCCustoMov(IdMov, d->FieldByName(QStringLiteral("CODCCUSTO"))->AsString());
  });
}

void TInsMov::AlteraRateioCCustoMov(int IdMov, const QString& CodCCusto)
{
  if (!FCampos.isEmpty())
    AlteraRateioCCustoMov(IdMov, CodCCusto, FCampos, FValores);
}

void TInsMov::InsereRateioDepMov(const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTMovRatDep);
    VerificaEdicao(d, QStringLiteral("Rateio de Departamento"));
    GravaLinha(d, false, Campos, Valores);
  });
}

void TInsMov::InsereRateioDepMov()
{
  if (!FCampos.isEmpty())
    InsereRateioDepMov(FCampos, FValores);
}

void TInsMov::AlteraRateioDepMov(int IdMov, int CodFilial, const QString& CodDepartamento, const QString& Campos,
                                 const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTMovRatDep);
    VerificaEdicao(d, QStringLiteral("Rateio de Departamento"));
    LocalizaRateioDepMov(IdMov, CodFilial, CodDepartamento);
    GravaLinha(d, true, Campos, Valores);
    // A department is identified together with its branch, so both are read back; a list that
    // changes just one of them still leads to the right row.
    LocalizaRateioDepMov(IdMov, d->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                         d->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString());
  });
}

void TInsMov::AlteraRateioDepMov(int IdMov, int CodFilial, const QString& CodDepartamento)
{
  if (!FCampos.isEmpty())
    AlteraRateioDepMov(IdMov, CodFilial, CodDepartamento, FCampos, FValores);
}

void TInsMov::InsereRateioCCustoItem(const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTItmMovRatCCu);
    VerificaEdicao(d, QStringLiteral("Rateio de C. Custo por Item"));
    // The share goes to the current item, which InsereRateioCCustoNoItem locates for callers that
    // name one.
    GravaLinha(d, false, Campos, Valores);
  });
}

void TInsMov::InsereRateioCCustoItem()
{
  if (!FCampos.isEmpty())
    InsereRateioCCustoItem(FCampos, FValores);
}

void TInsMov::InsereRateioCCustoNoItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    VerificaEdicao(DataSet(mcTItmMovRatCCu), QStringLiteral("Rateio de C. Custo por Item"));
    // Has to come before the insert, which itself does not choose an item.
    LocalizaItemOuFalha(IdMov, NSeqItmMov);
    InsereRateioCCustoItem(Campos, Valores);
  });
}

void TInsMov::InsereRateioCCustoNoItem(int IdMov, int NSeqItmMov)
{
  if (!FCampos.isEmpty())
    InsereRateioCCustoNoItem(IdMov, NSeqItmMov, FCampos, FValores);
}

void TInsMov::AlteraRateioCCustoItem(int IdMov, int NSeqItmMov, const QString& CodCCusto, const QString& Campos,
                                     const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTItmMovRatCCu);
    VerificaEdicao(d, QStringLiteral("Rateio de C. Custo por Item"));
    LocalizaRateioCCustoItem(IdMov, NSeqItmMov, CodCCusto);
    GravaLinha(d, true, Campos, Valores);
    // Movement and item are taken as given; only the cost centre is read again after the change.
    LocalizaRateioCCustoItem(IdMov, NSeqItmMov, d->FieldByName(QStringLiteral("CODCCUSTO"))->AsString());
  });
}

void TInsMov::AlteraRateioCCustoItem(int IdMov, int NSeqItmMov, const QString& CodCCusto)
{
  if (!FCampos.isEmpty())
    AlteraRateioCCustoItem(IdMov, NSeqItmMov, CodCCusto, FCampos, FValores);
}

namespace {
// Deletes every row of the item in the dataset.
void ExcluiLinhasItem(TDataSet* D, int IdMov, int NSeqItmMov)
{
  // Each round searches afresh instead of stepping on, because Delete moves the current row and a
  // Next could pass over one. The loop ends when no row of the item is left, so an item without
  // rows is simply left as it is.
  while (D->Locate(QStringLiteral("IDMOV;NSEQITMMOV"), QVariantList{IdMov, NSeqItmMov}))
    D->Delete();
}
}  // namespace

// Clears the item's cost centre shares, for example before new ones are inserted. It runs outside
// Executa, so an error here reaches the caller without cancelling the movement.
void TInsMov::ExcluiRateiosCCustoItem(int IdMov, int NSeqItmMov)
{
  TDataSet* d = DataSet(mcTItmMovRatCCu);
  VerificaEdicao(d, QStringLiteral("Rateio de C. Custo por Item"));
  LocalizaItemOuFalha(IdMov, NSeqItmMov);
  ExcluiLinhasItem(d, IdMov, NSeqItmMov);
}

void TInsMov::InsereRateioDepItem(const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTItmMovRatDep);
    VerificaEdicao(d, QStringLiteral("Rateio de Departamento por Item"));
    GravaLinha(d, false, Campos, Valores);
  });
}

void TInsMov::InsereRateioDepItem()
{
  if (!FCampos.isEmpty())
    InsereRateioDepItem(FCampos, FValores);
}

void TInsMov::InsereRateioDepNoItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    VerificaEdicao(DataSet(mcTItmMovRatDep), QStringLiteral("Rateio de Departamento por Item"));
    LocalizaItemOuFalha(IdMov, NSeqItmMov);
    // The inner call appends to the item just located and checks the dataset again.
    InsereRateioDepItem(Campos, Valores);
  });
}

void TInsMov::InsereRateioDepNoItem(int IdMov, int NSeqItmMov)
{
  if (!FCampos.isEmpty())
    InsereRateioDepNoItem(IdMov, NSeqItmMov, FCampos, FValores);
}

void TInsMov::AlteraRateioDepItem(int IdMov, int NSeqItmMov, int CodFilial, const QString& CodDepartamento,
                                  const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTItmMovRatDep);
    VerificaEdicao(d, QStringLiteral("Rateio de Departamento por Item"));
    LocalizaRateioDepItem(IdMov, NSeqItmMov, CodFilial, CodDepartamento);
    GravaLinha(d, true, Campos, Valores);
    // Branch and department are both taken from the posted row, since either may have been in the
    // list.
    LocalizaRateioDepItem(IdMov, NSeqItmMov, d->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                          d->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString());
  });
}

void TInsMov::AlteraRateioDepItem(int IdMov, int NSeqItmMov, int CodFilial, const QString& CodDepartamento)
{
  if (!FCampos.isEmpty())
    AlteraRateioDepItem(IdMov, NSeqItmMov, CodFilial, CodDepartamento, FCampos, FValores);
}

// The counterpart of ExcluiRateiosCCustoItem for departments, likewise outside Executa: an error
// leaves the movement in edit.
void TInsMov::ExcluiRateiosDepItem(int IdMov, int NSeqItmMov)
{
  TDataSet* d = DataSet(mcTItmMovRatDep);
  VerificaEdicao(d, QStringLiteral("Rateio de Departamento por Item"));
  LocalizaItemOuFalha(IdMov, NSeqItmMov);
  ExcluiLinhasItem(d, IdMov, NSeqItmMov);
}

void TInsMov::AlteraComplementoMov(const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTMovCompl);
    VerificaEdicao(d, QStringLiteral("Campo compl. de movimento"));
    // The movement's complement is a single row, so an existing one is edited and only an empty
    // dataset gets a new one.
    GravaLinha(d, !d->IsEmpty(), Campos, Valores);
  });
}

void TInsMov::AlteraComplementoMov()
{
  if (!FCampos.isEmpty())
    AlteraComplementoMov(FCampos, FValores);
}

// The current item's row of an item satellite edited (a new one when it has none).
void TInsMov::EditaLinhaDoItem(TDataSet* D, const QString& Rotulo, const QString& Coluna, const QString& Campos,
                               const QVariantList& Valores, bool Historico)
{
  VerificaEdicao(D, Rotulo);
  // The row is tied to the item by sequence alone, so the right item must be current on entry; the
  // variants that take an item number locate it first.
  const QVariant seq = TItmMov()->FieldByName(QStringLiteral("NSEQITMMOV"))->Value();
  // Coluna names the column that holds the item's sequence, which differs by table: NSEQITMMOV in
  // the complement, SEQUENCIAL in the history.
  const bool achou = D->Locate(Coluna, seq);
  if (achou)
    D->Edit();
  else {
    D->Append();
    // FindField is used because a satellite may lack IDMOV, in which case it is left out. The
    // sequence column, in contrast, has to exist.
    if (TField* id = D->FindField(QStringLiteral("IDMOV")))
      id->SetValue(TMov()->FieldByName(QStringLiteral("IDMOV"))->Value());
    D->FieldByName(Coluna)->SetValue(seq);
  }
  AtribuiCampos(D, Campos, Valores);
  // Only the history has this column. It is set after the list, so a value given there cannot
  // leave the change unmarked.
  if (Historico)
    D->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(true);
  D->Post();
}

void TInsMov::AlteraComplementoItem(const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    EditaLinhaDoItem(DataSet(mcTItmMovCompl), QStringLiteral("Campo compl. de item de movimento"),
                     QStringLiteral("NSEQITMMOV"), Campos, Valores, false);
  });
}

void TInsMov::AlteraComplementoItem()
{
  if (!FCampos.isEmpty())
    AlteraComplementoItem(FCampos, FValores);
}

void TInsMov::AlteraComplementoNoItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    VerificaEdicao(DataSet(mcTItmMovCompl), QStringLiteral("Campo compl. de item de movimento"));
    // Makes the wanted item current, because AlteraComplementoItem takes its sequence from the
    // current row.
    LocalizaItemOuFalha(IdMov, NSeqItmMov);
    AlteraComplementoItem(Campos, Valores);
  });
}

void TInsMov::AlteraComplementoNoItem(int IdMov, int NSeqItmMov)
{
  if (!FCampos.isEmpty())
    AlteraComplementoNoItem(IdMov, NSeqItmMov, FCampos, FValores);
}

void TInsMov::AlteraHistoricoMov(const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mccdsHSTMOV);
    VerificaEdicao(d, QStringLiteral("Histórico do Movimento"));
    // The movement has one history text, so an existing first row is edited rather than a second
    // one added.
    if (d->IsEmpty())
      d->Append();
    else {
      d->First();
      d->Edit();
    }
    AtribuiCampos(d, Campos, Valores);
    // Marks the row as changed, after the list so that the mark prevails.
    d->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(true);
    d->Post();
  });
}

void TInsMov::AlteraHistoricoMov()
{
  if (!FCampos.isEmpty())
    AlteraHistoricoMov(FCampos, FValores);
}

void TInsMov::AlteraHistoricoItem(const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    // The last argument asks for the MODIFICADO mark, and the row is searched by SEQUENCIAL
    // instead of NSEQITMMOV.
    EditaLinhaDoItem(DataSet(mccdsHSTITEM), QStringLiteral("Histórico do Movimento"), QStringLiteral("SEQUENCIAL"),
                     Campos, Valores, true);
  });
}

void TInsMov::AlteraHistoricoItem()
{
  if (!FCampos.isEmpty())
    AlteraHistoricoItem(FCampos, FValores);
}

void TInsMov::AlteraHistoricoNoItem(int IdMov, int NSeqItmMov, const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    VerificaEdicao(DataSet(mccdsHSTITEM), QStringLiteral("Histórico do Movimento"));
    // The history row is chosen by the current item, so the item is located before the change.
    LocalizaItemOuFalha(IdMov, NSeqItmMov);
    AlteraHistoricoItem(Campos, Valores);
  });
}

void TInsMov::AlteraHistoricoNoItem(int IdMov, int NSeqItmMov)
{
  if (!FCampos.isEmpty())
    AlteraHistoricoNoItem(IdMov, NSeqItmMov, FCampos, FValores);
}

void TInsMov::InserePagamento(const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    TDataSet* d = DataSet(mcTPagamento);
    VerificaEdicao(d, QStringLiteral("Pagamento"));
    // Adds the payment row only; a caller that wants VALORRECEBIDO to include it calls
    // AtualizaValorRecebido afterwards.
    GravaLinha(d, false, Campos, Valores);
  });
}

void TInsMov::InserePagamento()
{
  if (!FCampos.isEmpty())
    InserePagamento(FCampos, FValores);
}

namespace {

// The values of a relation row by column name; a name the table lacks, or a company other
// than the session's, raises.
QHash<QString, QVariant> InsRelacaoValores(const QString& Tabela, const QStringList& Colunas, const QString& Campos,
                                           const QVariantList& Valores)
{
  QHash<QString, QVariant> r;
  const QStringList nomes = Campos.split(u';');
  for (int i = 0; i < nomes.size(); ++i) {
    // Names are put in upper case, so the callers can look them up in one spelling. When a name is
    // repeated the last value stays, the opposite of ValorNaLista.
    const QString n = nomes[i].trimmed().toUpper();
    if (!Colunas.contains(n))
      throw Exception(QStringLiteral("Tabela ") + Tabela + QStringLiteral(" | Campo ") + nomes[i].trimmed() +
                      QStringLiteral(" não encontrado!"));
    r.insert(n, Valores.value(i));
  }
  // A company that is absent or null is accepted, as the relation is then made for the session's
  // company; only a different number is refused.
  const int coligada = MdDadosApp()->GetCodColigada();
  for (const char* c : {"CODCOLORIGEM", "CODCOLDESTINO"})
    if (r.contains(QLatin1String(c)) && !r.value(QLatin1String(c)).isNull() &&
        r.value(QLatin1String(c)).toInt() != coligada)
      throw Exception(QStringLiteral("Tabela ") + Tabela + QStringLiteral(" | Campo ") + QLatin1String(c) +
                      QStringLiteral(": a relação deve ser da coligada %1.").arg(coligada));
  return r;
}

}  // namespace

void TInsMov::InsereRelacaoMov(const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    const auto v = InsRelacaoValores(QStringLiteral("TMOVRELAC"),
                                     {QStringLiteral("CODCOLORIGEM"), QStringLiteral("IDMOVORIGEM"),
                                      QStringLiteral("CODCOLDESTINO"), QStringLiteral("IDMOVDESTINO"),
                                      QStringLiteral("TIPORELAC"), QStringLiteral("IDPROCESSO")},
                                     Campos, Valores);
    // Names missing from the list arrive as 0 or as an empty text. There is no VerificaEdicao, so
    // a relation can be made without a movement in edit, but an error still cancels one that is.
    InsereRelacMov(v.value(QStringLiteral("IDMOVORIGEM")).toInt(), v.value(QStringLiteral("IDMOVDESTINO")).toInt(),
                   v.value(QStringLiteral("TIPORELAC")).toString(), v.value(QStringLiteral("IDPROCESSO")).toInt());
  });
}

void TInsMov::InsereRelacaoMov()
{
  if (!FCampos.isEmpty())
    InsereRelacaoMov(FCampos, FValores);
}

void TInsMov::InsereRelacaoItem(const QString& Campos, const QVariantList& Valores)
{
  Executa([&] {
    const auto v = InsRelacaoValores(QStringLiteral("TITMMOVRELAC"),
                                     {QStringLiteral("CODCOLORIGEM"), QStringLiteral("IDMOVORIGEM"),
                                      QStringLiteral("NSEQITMMOVORIGEM"), QStringLiteral("CODCOLDESTINO"),
                                      QStringLiteral("IDMOVDESTINO"), QStringLiteral("NSEQITMMOVDESTINO"),
                                      QStringLiteral("QUANTIDADE"), QStringLiteral("CODUND")},
                                     Campos, Valores);
    const int coligada = MdDadosApp()->GetCodColigada();
    const int origem = v.value(QStringLiteral("IDMOVORIGEM")).toInt();
    const int seqOrigem = v.value(QStringLiteral("NSEQITMMOVORIGEM")).toInt();
    const int destino = v.value(QStringLiteral("IDMOVDESTINO")).toInt();
    const int seqDestino = v.value(QStringLiteral("NSEQITMMOVDESTINO")).toInt();
    // Creates the row first with both ends in the session's company; the updates below find it
    // again by this same key.
    InsereRelacItmMov(origem, seqOrigem, coligada, destino, seqDestino, coligada);
    // Quantity and unit are optional and only overwritten when the list names them, each by an
    // UPDATE of its own. A listed null is written as null. The column name comes from this fixed
    // pair, and the values go as parameters.
    for (const char* c : {"QUANTIDADE", "CODUND"})
      if (v.contains(QLatin1String(c)))
        ExecSQLCommand(QStringLiteral("UPDATE TITMMOVRELAC SET %1 = :1 WHERE CODCOLORIGEM = :2 AND IDMOVORIGEM = :3 "
                                      "AND NSEQITMMOVORIGEM = :4 AND CODCOLDESTINO = :5 AND IDMOVDESTINO = :6 AND "
                                      "NSEQITMMOVDESTINO = :7")
                           .arg(QLatin1String(c)),
                       {v.value(QLatin1String(c)), coligada, origem, seqOrigem, coligada, destino, seqDestino});
  });
}

void TInsMov::InsereRelacaoItem()
{
  if (!FCampos.isEmpty())
    InsereRelacaoItem(FCampos, FValores);
}

void TInsMov::InsereNotaTerceiros(const QString& Campos, const QVariantList& Valores)
{
  // Does not pass through VerificaEdicao: the row is appended without asking for a movement in
  // edit or for a switch of the type.
  Executa([&] { GravaLinha(DataSet(mcTNFTerceiros), false, Campos, Valores); });
}

void TInsMov::InsereNotaTerceiros()
{
  if (!FCampos.isEmpty())
    InsereNotaTerceiros(FCampos, FValores);
}

void TInsMov::InsereTransporte(const QString& Campos, const QVariantList& Valores)
{
  // As with InsereNotaTerceiros, only GravaLinha stands between the list and the dataset; an error
  // cancels the movement through Executa.
  Executa([&] { GravaLinha(DataSet(mcTMovTransp), false, Campos, Valores); });
}

void TInsMov::InsereTransporte()
{
  if (!FCampos.isEmpty())
    InsereTransporte(FCampos, FValores);
}
