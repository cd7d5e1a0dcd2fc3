// The movement service: header defaults from the customer, representative, seller,
// project and messages, and the tax questions of the header and its tax rows.
#include "MDAliquotaTributo.h"
#include "MDCacheTMV.h"
#include "MDItmMovService.h"
#include "MDMovRegras.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDNaturezaTributo.h"
#include "MDServicosFiscais.h"
#include "MDParametros.h"
#include "QXSBDE.h"
#include "TBSelFiltroNat.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QDateTime>
#include <cmath>

namespace {

bool PadCabEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// A row already in edit or insert is left as it is, so callers can use this before every write
// without checking the state first.
void PadCabEdita(TDataSet* D)
{
  if (!PadCabEditando(D))
    D->Edit();
}

bool PadCabAberto(const TDataSet* D) { return D && D->Active(); }

// A field the dataset lacks counts as null, the same as an empty one, so callers must not take
// false for "missing". The dataset itself has to exist.
bool PadCabNulo(TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return !f || f->IsNull();
}

// The withholding kind of the type's entry document type (FTDO.EDEVOLUCAO); 0 without one.
int PadCabRetencaoTipoDoc(TTMV* Tmv, int CodColigada)
{
  // Without a type, without the field or with a blank code the answer is 0 and no query runs.
  const TTMVItem* tdo = Tmv ? Tmv->ProcuraCampo(QStringLiteral("CODTDOLANDUP")) : nullptr;
  if (!tdo || tdo->Nulo() || tdo->GetAsString().trimmed().isEmpty())
    return 0;
  return ExecSQLValor(QStringLiteral("SELECT EDEVOLUCAO FROM FTDO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODTDO = :2"),
                      {CodColigada, tdo->GetAsString()}, 0)
      .toInt();
}

// Any row of the dataset, filtered rows too, with a partial ICMS deferral above 0.
bool PadCabTemDiferimento(TDataSet* D)
{
  // A closed dataset, or one without the column, simply has no deferral.
  if (!PadCabAberto(D) || !D->FindField(QStringLiteral("PERCDIFERIMENTOPARCIALICMS")))
    return false;
  const TControlesDesligados controles(D);
  const TBookmark b = D->GetBookmark();
  const bool filtrado = D->Filtered();
  // The filter is lifted so that hidden rows count as well; the loop stops at the first row above
  // 0.
  D->SetFiltered(false);
  bool tem = false;
  for (D->First(); !D->Eof() && !tem; D->Next())
    tem = D->FieldByName(QStringLiteral("PERCDIFERIMENTOPARCIALICMS"))->AsFloat() > 0;
  // The filter goes back before the position, so that a cursor move caused by the filter change is
  // undone by the bookmark.
  D->SetFiltered(filtrado);
  if (D->BookmarkValid(b))
    D->GotoBookmark(b);
  return tem;
}

}  // namespace

// Kind 10 answers true here and in RetemIrrf, 9 only here and 5 only there. A change to what 10
// means has to be made in both. The kind is queried again on each call.
bool TMovimentoServ::RetemInss() const
{
  const int tipo = PadCabRetencaoTipoDoc(FTmv, GetCodColigada());
  return tipo == 9 || tipo == 10;
}

bool TMovimentoServ::RetemIrrf() const
{
  // A type without this formula code never withholds, whatever its document type says, and the
  // query is spared.
  if (TextoTmv("CODFRMVALORIRLAN").trimmed().isEmpty())
    return false;
  const int tipo = PadCabRetencaoTipoDoc(FTmv, GetCodColigada());
  return tipo == 5 || tipo == 10;
}

// Fills only the header fields that are still null, so a value already entered survives repeated
// calls. Both datasets must be open and the type loaded; otherwise nothing runs,
// DefineMunicipioServico included.
void TMovimentoServ::AplicaPadroesRetencao()
{
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!PadCabAberto(cab) || !PadCabAberto(itens) || !FTmv)
    return;
  TItmMovService* regras = MovService()->ItmMovService();
  ExecutaQuieto(mcdsMov, [&] {
    // The null test stands first because RetemIrrf and RetemInss may run a query, which is not
    // needed when the field is already filled.
    if (PadCabNulo(cab, "CODIGOIRRF") && RetemIrrf())
      regras->PreencheIrrf(cab, itens);
    if (PadCabNulo(cab, "PERCENTBASEINSS") && RetemInss())
      regras->PreenchePercentualInss(cab, itens);
    if (PadCabNulo(cab, "PERCBASEINSSEMPREGADO") && RetemInss())
      regras->PreenchePercentualInssEmpregado(cab, itens);
  });
  // The history row is posted only if it is in edit or insert at this point.
  if (TDataSet* h = DataSet(mccdsHSTITEM); PadCabAberto(h) && PadCabEditando(h))
    h->Post();
  DefineMunicipioServico();
}

// Runs the two nature steps on each item row the dataset shows. Both work on the current item, so
// the loop has to stand on the row and have it in edit before calling them.
void TMovimentoServ::ReaplicaNaturezaItens()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!PadCabAberto(itens))
    return;
  const TControlesDesligados controles(itens);
  for (itens->First(); !itens->Eof(); itens->Next()) {
    const TBookmark b = itens->GetBookmark();
    PadCabEdita(itens);
    NaturezaItemPadrao();
    NaturezaItemAlterada();
    // The state is tested again because the calls above may have left edit mode already.
    if (PadCabEditando(itens))
      itens->Post();
    // Back to the row just handled, so that Next goes on from it even if the calls or the post
    // moved the cursor.
    if (itens->BookmarkValid(b))
      itens->GotoBookmark(b);
  }
}

// Takes the header's nature down to the current item. A header nature that is null or 0 leaves the
// item's own nature untouched; any other replaces or clears it.
void TMovimentoServ::NaturezaItemPadrao()
{
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!PadCabAberto(cab) || !PadCabAberto(itens))
    return;
  const TField* natCab = cab->FieldByName(QStringLiteral("IDNAT"));
  TField* natItem = itens->FieldByName(QStringLiteral("IDNAT"));
  if (!natCab->IsNull() && natCab->AsInteger() != 0) {
    // an analytic nature goes down to the item; a synthetic one leaves the item without
    const QString codigo = FSelecFiltroNat->CodigoNatureza(natCab->AsInteger());
    PadCabEdita(itens);
    if (FSelecFiltroNat->CodigoNoUltimoNivel(codigo)) {
      AtribuiQuieto(mcdsItem, natItem, natCab->AsInteger());
      // NaturezaItemValida takes no nature as argument, so the value is written to the item first
      // and taken back to null if it is refused.
      if (!FSelecFiltroNat->NaturezaItemValida())
        AtribuiQuieto(mcdsItem, natItem, QVariant());
    } else
      AtribuiQuieto(mcdsItem, natItem, QVariant());
  }
  QString filtro;
  // This runs with or without a header nature. The filter text it hands back is not used here.
  SelecionaNaturezaItem(filtro);
}

// Fills the representative first and the commission second, each only when null. The commission is
// looked up by the representative in the header, so the order matters.
void TMovimentoServ::AplicaPadroesRepresentante()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!PadCabAberto(cab) || !FTmv || !EditavelTmv("EDICAOREPR"))
    return;
  TField* rpr = cab->FieldByName(QStringLiteral("CODRPR"));
  if (rpr->IsNull()) {
    const QVariant v =
        ExecSQLValor(QStringLiteral("SELECT  CODRPR FROM FCFODEF (NOLOCK) WHERE CODCOLIGADA = "
                                    ":CODCOLIGADA  AND CODCFO = :CODCFO"),
                     {GetCodColigada(), cab->FieldByName(QStringLiteral("CODCFO"))->AsString()}, QVariant());
    // A customer without a default representative leaves the field null and the header out of
    // edit.
    if (!v.isNull() && !v.toString().trimmed().isEmpty()) {
      PadCabEdita(cab);
      AtribuiQuieto(mcdsMov, rpr, v);
    }
  }
  TField* comissao = cab->FieldByName(QStringLiteral("COMISSAOREPRES"));
  // The commission is also filled when the representative was there before. A commission of 0 is a
  // value, not null, and stays.
  if (!EditavelTmv("EDICAOCOMISREPR") || !comissao->IsNull())
    return;
  // the representative's percentage keeps its decimals
  const QVariant v = ExecSQLValor(QStringLiteral(" SELECT PERCENTCOMISSAO FROM TRPR (NOLOCK) WHERE CODCOLIGADA = "
                                                 ":CODCOLIGADA  AND CODRPR =:CODRPR"),
                                  {GetCodColigada(), rpr->AsString()}, 0);
  PadCabEdita(cab);
  // Without a percentage 0.0 is written rather than null, so the next call finds the field filled
  // and returns before the query.
  AtribuiQuieto(mcdsMov, comissao, v.isNull() ? 0.0 : v.toDouble());
}

// Unlike the representative's commission, this one replaces a percentage already in the header, so
// calling it again discards a manual change.
void TMovimentoServ::AplicaComissaoVendedor2()
{
  TDataSet* cab = DataSet(mcTMov);
  const quint8 modo = GetModoOperacao();
  if (!PadCabAberto(cab) || modo == moDesdobramento || modo == moDesdobramentoPedido)
    return;
  const auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM TVEN ") + QStringLiteral(" (NOLOCK) ") +
                       QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA AND ") + QStringLiteral(" CODVEN = :CODVEN2"),
                   {GetCodColigada(), cab->FieldByName(QStringLiteral("CODVEN2"))->AsString()});
  if (q->IsEmpty())
    return;
  const double comissao = q->FieldByName(QStringLiteral("COMISSAO1"))->AsFloat();
  // Only a positive commission is copied: 2.5 replaces the header's percentage, while 0 leaves the
  // one that is there.
  if (comissao <= 0)
    return;
  PadCabEdita(cab);
  AtribuiQuieto(mcdsMov, cab->FieldByName(QStringLiteral("PERCCOMISSAOVEN2")), comissao);
}

void TMovimentoServ::AdicionaMensagensNatureza()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Both the general parameter and the type's rule must be on; without loaded parameters no
  // message is added.
  if (p && p->VinculaNatMen() && RegraTmv("USARELACNATMEN"))
    AdicionaMensagensHistorico();
}

// Hands the message texts to AcrescentaHistorico in a fixed order: the two header messages, then
// freight, expense and discount. Changing the order of the calls changes the order in which the
// texts are added.
void TMovimentoServ::AdicionaMensagensHistorico()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!PadCabAberto(cab) || !FTmv)
    return;
  const auto mensagem = [&](const char* Campo) {
    const TField* f = cab->FindField(QLatin1String(Campo));
    if (!f || f->IsNull() || f->AsString().trimmed().isEmpty())
      return;
    AcrescentaHistorico(ExecSQLValor(QStringLiteral("SELECT DESCRICAOMEMO FROM TMEN (NOLOCK) WHERE CODCOLIGADA = :1 "
                                                    "AND CODMEN = :2"),
                                     {GetCodColigada(), f->AsString()}, QString())
                            .toString());
  };
  // The first two settings are numbers, and any value but 0 turns the message on; the other three
  // are plain rules of the type.
  if (InteiroTmv("USAMENSAGEMMOV1") != 0)
    mensagem("CODMEN");
  if (InteiroTmv("USAMENSAGEMMOV2") != 0)
    mensagem("CODMEN2");
  if (RegraTmv("EDICAOFRETE"))
    mensagem("CODMENFRETE");
  if (RegraTmv("EDICAODESPMOV"))
    mensagem("CODMENDESPESA");
  if (RegraTmv("EDICAODESCMOV"))
    mensagem("CODMENDESCONTO");
}

// VERPRJTRF decides whose project limits the tasks: 1 and 2 the header's, 3 and 4 the current
// item's. Any other value leaves Texto as the caller passed it. Company 1 with project 12 gives "
// CODCOLIGADA = 1 AND IDPRJ =  12".
void TMovimentoServ::FiltroTarefaProjeto(QString& Texto)
{
  const int ver = InteiroTmv("VERPRJTRF");
  const auto condicao = [this](TDataSet* D) {
    const TField* f = D ? D->FindField(QStringLiteral("IDPRJ")) : nullptr;
    // without a project no task is offered
    const QString prj = f && !f->IsNull() ? QString::number(f->AsInteger()) : QStringLiteral("NULL");
    return QStringLiteral(" CODCOLIGADA = ") + QString::number(GetCodColigada()) + QStringLiteral(" AND IDPRJ =  ") +
           prj;
  };
  if (ver == 1 || ver == 2)
    Texto = condicao(DataSet(mcTMov));
  if (ver == 3 || ver == 4)
    Texto = condicao(DataSet(mcTItmMov));
}

// Clears the project of the current item only. VERPRJTRF 2 is one of the values for which
// FiltroTarefaProjeto reads the header's project, so with none there the item keeps none either.
void TMovimentoServ::LimpaProjetoItem()
{
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!PadCabAberto(cab) || !PadCabAberto(itens))
    return;
  if (cab->FieldByName(QStringLiteral("INTEGRAAPLICACAO"))->AsString() != QLatin1String("M") ||
      InteiroTmv("VERPRJTRF") != 2 || !cab->FieldByName(QStringLiteral("IDPRJ"))->IsNull())
    return;
  PadCabEdita(itens);
  AtribuiQuieto(mcdsItem, itens->FieldByName(QStringLiteral("IDPRJ")), QVariant());
}

// The header part and the item part are independent: a header without project, or a type without
// header taxes, does not stop the item's rates from being adjusted.
void TMovimentoServ::AtualizaTributosProjeto()
{
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* itens = DataSet(mcTItmMov);
  if (!PadCabAberto(cab) || !FTmv)
    return;
  if (TDataSet* trb = DataSet(mcTTrbMov); PadCabAberto(trb) && !PadCabNulo(cab, "IDPRJ") && RegraTmv("USATRBMOV"))
    AjustaAliquotaProjeto(FTmv, QStringLiteral("M"), trb, cab);
  TDataSet* trbItem = DataSet(mcTTrbItmMov);
  if (!PadCabAberto(itens) || !PadCabAberto(trbItem) || PadCabNulo(itens, "IDPRJ") || !RegraTmv("USATRBIT"))
    return;
  // The item's position is kept because the adjustment may move it; it is given back on the error
  // path too, before the exception goes on.
  const TBookmark b = itens->GetBookmark();
  const TControlesDesligados controles(itens);
  try {
    AjustaAliquotaProjeto(FTmv, QStringLiteral("I"), trbItem, itens);
  } catch (...) {
    if (itens->BookmarkValid(b))
      itens->GotoBookmark(b);
    throw;
  }
  if (itens->BookmarkValid(b))
    itens->GotoBookmark(b);
}

void TMovimentoServ::CalculaPrazoEntrega()
{
  TDataSet* cab = DataSet(mcTMov);
  const quint8 modo = GetModoOperacao();
  // The range test relies on the order of the mode constants: a mode added between moFaturamento
  // and moCopiaReferencia is skipped here as well.
  if (!PadCabAberto(cab) || !FTmv || modo == moProcessamento || (modo >= moFaturamento && modo <= moCopiaReferencia))
    return;
  if (InteiroTmv("EDICAOPRAZOENTREGA") != 1 || TextoTmv("EDICAOENTREGA") != QLatin1String("E"))
    return;
  const TField* entrega = cab->FieldByName(QStringLiteral("DATAENTREGA"));
  const TField* emissao = cab->FieldByName(QStringLiteral("DATAEMISSAO"));
  if (entrega->IsNull() || emissao->IsNull())
    return;
  // 86400000 is the milliseconds in a day. Only whole days count: from the 10th at 08:00 to the
  // 13th at 06:00 is about 2.9 days and gives 2. Truncation goes towards zero, so a delivery 1.5
  // days before the issue gives -1.
  const double dias = emissao->AsDateTime().msecsTo(entrega->AsDateTime()) / 86400000.0;
  PadCabEdita(cab);
  AtribuiQuieto(mcdsMov, cab->FieldByName(QStringLiteral("PRAZOENTREGA")), int(std::trunc(dias)));
}

bool TMovimentoServ::DeduzMateriaisConstrucao()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!PadCabAberto(cab))
    return false;
  // The last argument tells whether the type code starts with "2.2": "2.2.05" gives true, "2.1.10"
  // false.
  return ::DeduzMateriais(cab->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                          cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                          cab->FieldByName(QStringLiteral("CODTMV"))->AsString().startsWith(QLatin1String("2.2")));
}

bool TMovimentoServ::DeduzSubempreitada()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!PadCabAberto(cab))
    return false;
  // The leading :: is needed: without it the name would resolve to this method, which takes no
  // arguments, and not to the free function.
  return ::DeduzSubempreitada(cab->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                              cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                              cab->FieldByName(QStringLiteral("CODTMV"))->AsString().startsWith(QLatin1String("2.2")));
}

void TMovimentoServ::DefineSituacaoTributaria(int Opcao)
{
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* itens = DataSet(mcTItmMov);
  if (PadCabAberto(cab) && PadCabAberto(itens))
    ExecutaQuieto(mcdsItem, [&] { DefineSituacaoTributariaItem(cab, itens, Opcao); });
}

// Works out the nature and the kind of operation for one tax row and passes them to
// ValidaDiferimento. Rows without a positive deferral are not checked.
void TMovimentoServ::ValidaDiferimentoTributo(TDataSet* Tributos)
{
  const TField* diferimento = Tributos->FindField(QStringLiteral("PERCDIFERIMENTOPARCIALICMS"));
  if (!diferimento || diferimento->IsNull() || diferimento->AsFloat() <= 0)
    return;
  TDataSet* cab = DataSet(mcTMov);
  TDataSet* itens = DataSet(mcTItmMov);
  // -1 stands for no nature, when neither the item nor the header has one.
  int natureza = -1;
  const TField* seq = Tributos->FindField(QStringLiteral("NSEQITMMOV"));
  const TField* natItem = PadCabAberto(itens) ? itens->FindField(QStringLiteral("IDNAT")) : nullptr;
  // A tax row with a sequence other than 0 belongs to an item and uses that item's nature, read
  // from the current item row, so the items must stand on it. Header rows, and items without
  // nature, fall back to the header.
  if (natItem && !natItem->IsNull() && seq && seq->AsInteger() != 0)
    natureza = natItem->AsInteger();
  else if (!PadCabNulo(cab, "IDNAT"))
    natureza = cab->FieldByName(QStringLiteral("IDNAT"))->AsInteger();
  TDataSet* fiscal = DataSet(mcTMovFiscal);
  // A fiscal dataset that is closed or empty counts as not being a final consumer operation.
  const bool consumidor = PadCabAberto(fiscal) && !fiscal->IsEmpty() &&
                          fiscal->FieldByName(QStringLiteral("OPERACAOCONSUMIDORFINAL"))->AsInteger() == 1;
  ValidaDiferimento(Tributos->FieldByName(QStringLiteral("CODTRB"))->AsString(), natureza,
                    InteiroTmv("EMITECUPOMFISCAL") == 1, consumidor);
}

bool TMovimentoServ::TemDiferimentoIcms()
{
  // The item tax rows are searched only when the header's have no deferral.
  return PadCabTemDiferimento(DataSet(mcTTrbMov)) || PadCabTemDiferimento(DataSet(mcTTrbItmMov));
}

void TMovimentoServ::AplicaDescontoProduto()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (PadCabAberto(itens) && FTmv)
    ExecutaQuieto(mcdsItem, [&] { MovService()->ItmMovService()->CopiaDescontoProduto(itens); });
}
