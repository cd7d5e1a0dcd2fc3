// The movement service: operation natures of the header and the items, their filters and
// automatic choices, and the quiet assignment of the rules.
#include "MDAliquotaTributo.h"
#include "MDCacheTMV.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDNaturezaTributo.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "TBSelFiltroNat.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <utility>

namespace {

bool NatServEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

void NatServEdita(TDataSet* D)
{
  // A row being inserted must stay in insert state, so only a browsing dataset is switched to
  // edit.
  if (!NatServEditando(D))
    D->Edit();
}

bool NatServAberto(const TDataSet* D) { return D && D->Active(); }

// A field of the dataset's current row that holds a non-blank value.
bool NatServPreenchido(TDataSet* D, const char* Campo)
{
  // A dataset can count as empty while its first row is still being inserted; that row's values
  // are valid, so insert state passes the test.
  if (!NatServAberto(D) || (D->IsEmpty() && D->State() != dsInsert))
    return false;
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() && !f->AsString().trimmed().isEmpty();
}

// The base modality of the current item's tax rows from its product's fiscal data; a
// failure to read it leaves the rows as they are.
void NatServModalidadeBC(TDataSet* Tributos, TDataSet* Itens, int CodColigada)
{
  QVariant modalidade;
  try {
    modalidade = ExecSQLValor(QStringLiteral("SELECT MODALIDADEBCICMS FROM TPRDCODFISCAL (NOLOCK) WHERE CODCOLIGADA = "
                                             ":1 AND IDPRD = :2"),
                              {CodColigada, Itens->FieldByName(QStringLiteral("IDPRD"))->AsInteger()}, 0);
  } catch (const Exception&) {
    return;
  }
  TField* campo = Tributos->FindField(QStringLiteral("MODALIDADEBC"));
  if (!campo)
    return;
  const int seq = Itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger();
  // A product without fiscal data, or with a null modality, counts as 0.
  const int valor = modalidade.isNull() ? 0 : modalidade.toInt();
  const TBookmark b = Tributos->GetBookmark();
  for (Tributos->First(); !Tributos->Eof(); Tributos->Next()) {
    // Rows that already hold the value are skipped, so they are not posted again. With modality 3,
    // a row holding 3 stays untouched and one holding 0 is rewritten; a null is written even when
    // the value is 0.
    if (Tributos->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger() != seq ||
        (!campo->IsNull() && campo->AsInteger() == valor))
      continue;
    NatServEdita(Tributos);
    campo->SetAsInteger(valor);
    Tributos->Post();
  }
  // The walk moved the cursor, so the caller's row is restored if it can still be found.
  if (Tributos->BookmarkValid(b))
    Tributos->GotoBookmark(b);
}

}  // namespace

// Runs the action while the data source's change handler is detached, so assignments in it do not
// set off the rules hung on that handler. Calls may nest: the inner one finds an empty handler and
// puts the empty one back, and the outermost restores the real one.
void TMovimentoServ::ExecutaQuieto(TMovContextoDataSource Fonte, const std::function<void()>& Acao)
{
  TDataSource* fonte = FContexto ? FContexto->DataSource(Fonte) : nullptr;
  // Without a context or a source there is no handler to silence, but the action must still run.
  if (!fonte) {
    Acao();
    return;
  }
  auto evento = std::exchange(fonte->OnDataChange, {});
  try {
    Acao();
  } catch (...) {
    // The handler goes back before the exception travels on; otherwise one failed assignment would
    // leave the source silent for good.
    fonte->OnDataChange = std::move(evento);
    throw;
  }
  fonte->OnDataChange = std::move(evento);
}

void TMovimentoServ::AtribuiQuieto(TMovContextoDataSource Fonte, TField* Campo, const QVariant& Valor)
{
  // Valor can be captured by reference because the action finishes before this call returns.
  ExecutaQuieto(Fonte, [Campo, &Valor] { Campo->SetValue(Valor); });
}

// Reapplies what depends on the nature of the current item: its tax rows first, then the
// recontabilization mark and the item's tax situation, and last the ICMS deferral. It acts only
// when the type has EDITANATIT at 2 and the item has a nature.
void TMovimentoServ::NaturezaItemAlterada()
{
  TDataSet* itens = DataSet(mcTItmMov);
  const TField* nat = NatServAberto(itens) ? itens->FindField(QStringLiteral("IDNAT")) : nullptr;
  if (!nat || nat->IsNull() || !FTmv || InteiroTmv("EDITANATIT") != 2)
    return;
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* trb = DataSet(mcTTrbItmMov);
  const int idNat = nat->AsInteger();
  if (NatServAberto(trb)) {
    DefineSituacaoPisCofins(FTmv, idNat, trb, itens);
    AjustaAliquotaInterestadual(FTmv, QStringLiteral("I"), trb, cab, itens);
    NatServModalidadeBC(trb, itens, GetCodColigada());
  }
  MarcaRecontabilizacao();
  DefineSituacaoTributariaItem(cab, itens, -1);
  // The mark and the item's tax situation are settled even with the tax rows closed; only the
  // deferral needs them.
  if (!NatServAberto(trb))
    return;
  QString situacao = ExecSQLValor(QStringLiteral("SELECT SITTRIBUTARIA FROM DNATUREZA WHERE IDNAT=:ID AND "
                                                 "CODCOLIGADA=:COL"),
                                  {idNat, GetCodColigada()}, QStringLiteral("00"))
                         .toString()
                         .trimmed();
  // A nature without a row already yields 00 from the query default; this covers a row whose
  // situation is null or blank.
  if (situacao.isEmpty())
    situacao = QStringLiteral("00");
  // only the rows of this item: the deferral follows its product and nature
  const int seq = itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger();
  const TBookmark b = trb->GetBookmark();
  for (trb->First(); !trb->Eof(); trb->Next()) {
    if (trb->FieldByName(QStringLiteral("CODTRB"))->AsString() != QLatin1String("ICMS") ||
        trb->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger() != seq)
      continue;
    // Only situation 51 has its deferral worked out. Any other, such as 00, gets 0 per cent, which
    // clears a percentage left by the previous nature.
    if (situacao == QLatin1String("51"))
      DefinePercDiferimentoItem(cab, itens, trb, DataSet(mcTMovFiscal), FTmv);
    else {
      NatServEdita(trb);
      trb->FieldByName(QStringLiteral("PERCDIFERIMENTOPARCIALICMS"))->SetAsFloat(0);
    }
  }
  if (trb->BookmarkValid(b))
    trb->GotoBookmark(b);
}

// Spreads the header's nature over the header, the items and both sets of tax rows. The item
// scroll handler and the tax filter are suspended meanwhile and come back on both the normal and
// the failing path.
void TMovimentoServ::NaturezaMovAlterada()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!NatServAberto(cab) || !FTmv || cab->FieldByName(QStringLiteral("IDNAT"))->IsNull() ||
      GetModoOperacao() == moProcessamento)
    return;
  TDataSet* itens = DataSet(mcTItmMov);
  TDataSet* trbMov = DataSet(mcTTrbMov);
  TDataSet* trbItem = DataSet(mcTTrbItmMov);
  // the tax rows of every item, not only those of the current one: the item filter stays
  // off while the items are walked
  TDataSetNotifyEvent rolar = NatServAberto(itens) ? std::exchange(itens->AfterScroll, nullptr) : nullptr;
  const bool filtrado = NatServAberto(trbItem) && trbItem->Filtered();
  // The filter is switched on again before the scroll handler returns. FiltraDetalhesItem then
  // brings the details in line with the item the cursor now stands on, since the scrolls during
  // the walk went unheard.
  const auto restaura = [&] {
    if (filtrado)
      trbItem->SetFiltered(true);
    if (rolar) {
      itens->AfterScroll = std::move(rolar);
      FiltraDetalhesItem();
    }
  };
  try {
    if (filtrado)
      trbItem->SetFiltered(false);
    AplicaNaturezaMovimento(FTmv, cab, itens, trbMov, trbItem, DataSet(mcTMovFiscal));
    if (NatServAberto(trbMov))
      AjustaAliquotaInterestadual(FTmv, QStringLiteral("M"), trbMov, cab, itens);
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Messages follow the nature only when both the general parameter and the type's own rule ask
  // for it. This runs after the restore, so the filters are already back in place.
  if (p && p->VinculaNatMen() && RegraTmv("USARELACNATMEN"))
    AplicaMensagensNatureza();
}

void TMovimentoServ::AplicaMensagensNatureza()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!NatServAberto(cab) || !FTmv)
    return;
  const TField* nat = cab->FieldByName(QStringLiteral("IDNAT"));
  // A header without a nature is passed on as 0 rather than skipped, so the service is still
  // called after the nature is cleared.
  ExecutaQuieto(mcdsMov, [&] { MovService()->PreencheMensagensNatureza(cab, nat->IsNull() ? 0 : nat->AsInteger()); });
}

void TMovimentoServ::FiltroNaturezaMov(const QString& FieldName, QString& Filtro)
{
  TDataSet* cab = DataSet(mcTMov);
  // Narrows the lookup to the nature already on the header: company 1 and nature 45 give
  // CODCOLIGADA=1 AND IDNAT=45 AND ATIVO=1.
  Filtro = QStringLiteral("CODCOLIGADA=%1 AND IDNAT=%2 AND ATIVO=1")
               .arg(GetCodColigada())
               .arg(cab->FieldByName(FieldName)->AsInteger());
}

// Either opens the nature selection or, while the data it depends on is missing, restricts the
// lookup to the present nature. Filtro comes back empty when the header is closed, no type is set
// or the type's edit rule does not allow the field.
void TMovimentoServ::GetFiltroNaturezaOper(const QString& FieldName, const QString& Extra, QString& Filtro)
{
  Filtro.clear();
  TDataSet* cab = DataSet(mcTMov);
  if (!NatServAberto(cab) || !FTmv)
    return;
  const bool primeira = FieldName.toUpper() == QLatin1String("IDNAT");
  if (!TipoEdicaoValido(TextoTmv(primeira ? "EDICAONATUREZA" : "EDICAONATUREZA2")))
    return;
  TDataSet* transp = DataSet(mcTMovTransp);
  const int ctrc = InteiroTmv("USARCTRC");
  bool escolhe = false;
  // With USARCTRC at 1 the delivery municipality is enough, with 2 the collection one. If that is
  // blank, or for other values, the choice depends on the client or supplier, or on the
  // destination branch for types that do not require one.
  if ((ctrc == 1 && NatServPreenchido(transp, "CODMUNICIPIOENTREGA")) ||
      (ctrc == 2 && NatServPreenchido(transp, "CODMUNICIPIOCOLETA")))
    escolhe = true;
  else if (FTmv->ExigeCfo())
    escolhe = NatServPreenchido(cab, "CODCFO");
  else
    escolhe = NatServPreenchido(cab, "CODFILIALDESTINO");
  if (!escolhe) {
    FiltroNaturezaMov(FieldName, Filtro);
    return;
  }
  Filtro = FSelecFiltroNat->SelecionaNatureza(primeira ? 2 : 3, Extra);
  // The header enters edit state only when natures were found. The assignment is quiet, so the
  // source's change handler does not react to it.
  if (FSelecFiltroNat->EncontrouNaturezas()) {
    NatServEdita(cab);
    AtribuiQuieto(mcdsMov, cab->FieldByName(FieldName), FSelecFiltroNat->IdNatSelecionada);
  }
}

void TMovimentoServ::FiltroNaturezaItem(QString& Filtro)
{
  TDataSet* itens = DataSet(mcTItmMov);
  Filtro = QStringLiteral("CODCOLIGADA=%1 AND IDNAT=%2")
               .arg(GetCodColigada())
               .arg(itens->FieldByName(QStringLiteral("IDNAT"))->AsInteger());
  // An existing item may carry a nature that has since been deactivated and must still find it;
  // only an item being inserted is limited to active ones.
  if (itens->State() == dsInsert)
    Filtro += QStringLiteral(" AND ATIVO=1");
}

void TMovimentoServ::SelecionaNaturezaItem(QString& Filtro)
{
  Filtro.clear();
  TDataSet* itens = DataSet(mcTItmMov);
  if (!NatServAberto(itens) || !FTmv || !TipoEdicaoValido(TextoTmv("EDICAONATUREZA")) || InteiroTmv("EDITANATIT") != 2)
    return;
  const TField* prd = itens->FieldByName(QStringLiteral("IDPRD"));
  // Without a product the selection is not opened, and the filter just keeps the item's present
  // nature.
  if (prd->IsNull()) {
    FiltroNaturezaItem(Filtro);
    return;
  }
  Filtro = FSelecFiltroNat->SelecionaNatureza(1, QString());
  if (FSelecFiltroNat->EncontrouNaturezas()) {
    NatServEdita(itens);
    AtribuiQuieto(mcdsItem, itens->FieldByName(QStringLiteral("IDNAT")), FSelecFiltroNat->IdNatSelecionada);
  }
}

void TMovimentoServ::ReinicializaSelecaoNatureza()
{
  // natures are kept by the fiscal books: a company without them has no fiscal year
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // On this return the selection object is not touched, so any earlier setup of it stays in force.
  if (!FTmv || FCodFilial == 0 || !p || !p->IntegradoQxTabro())
    return;
  FSelecFiltroNat->Inicializa(FCodFilial, FTmv->ExigeCfo(), FTmv, FEstadoFilial);
}
