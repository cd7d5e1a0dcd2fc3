// The movement service object: state, accessors, satellite datasets, save and cancel, and
// the opening and locating of movements.
#include "MDMovimentoServ.h"
#include "MDCacheTMV.h"
#include "MDCalculoMovimento.h"
#include "MDContabilMov.h"
#include "MDDadosApp.h"
#include "MDMovRegras.h"
#include "MDMovService.h"
#include "MDParametros.h"
#include "MDServicosOutrosModulos.h"
#include "MDuMovUtil.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "QXSSQLUtils.h"
#include "TBSelFiltroNat.h"
#include "core/Exception.h"
#include "db/StoredProcRegistry.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <utility>

// The context may be null; DataSet then gives null for every index.
TMovimentoServ::TMovimentoServ(TdmMovimentoI* Modulo, TMovimentoContexto* Contexto)
    : TMovimentoServico(Modulo), FContexto(Contexto)
{
  InicializaEstado();
  // The callback holds this object. When an item is deleted, its effects are applied first and its
  // relations are removed afterwards.
  if (FContexto)
    FContexto->SetOnItemExcluido([this](TDataSet* Itens) {
      ItemExcluidoAplicado(Itens);
      ExcluiRelacoesItem(Itens);
    });
  FFinanceiro = CriaFinanceiro();
  FContabil = std::make_unique<TMDContabil>(CamposContabilizacao(), -1);
  FConsultaItemContrato = CreateSQLQuery(QString(), {});
  FConsultaContratoItem = CreateSQLQuery(QString(), {});
  // The statement of this query is prepared at each opening, so it follows the data current then;
  // its columns are configured once the fields exist.
  FConsultaContratoItem->BeforeOpen = [this](TDataSet*) { PreparaQueryItemContrato(); };
  FConsultaContratoItem->AfterOpen = [this](TDataSet*) { ConfiguraColunasItemContrato(); };
  FListaItensOutrosMov = std::make_unique<TClientDataSet>();
  // Gives the new client dataset its structure. Cancelar calls the same method again for some
  // types.
  CriaListaItensOutrosMov();
  FSelecFiltroNat = std::make_unique<TSelecFiltroNat>(DataSet(mcTMov), DataSet(mcTItmMov), DataSet(mcTMovTransp));
}

TMovimentoServ::~TMovimentoServ()
{
  // only the datasets still alive that this service opened
  QList<TDataSet*> lista;
  // The guarded pointers turn null when a dataset is destroyed, so only living ones reach the
  // list. The exchange leaves the member empty.
  for (const QPointer<TDataSet>& d : std::exchange(FAtivados, {}))
    if (d)
      lista << d.data();
  // An exception leaving a destructor would end the program, so a failure to close is swallowed.
  try {
    DeactivateDataSets(lista);
  } catch (...) {
  }
}

void TMovimentoServ::InicializaEstado()
{
  FCodFilial = 0;
  FCodTmv.clear();
  // Asks for movements without a company, so the header opens with no movement of the current
  // company until a real filter arrives.
  FFiltroMov = QStringLiteral("(CODCOLIGADA IS NULL)");
}

TDataSet* TMovimentoServ::DataSet(TMovContextoDataSet Indice) const
{
  // Callers have to expect null, both without a context and possibly for one index.
  return FContexto ? FContexto->DataSet(Indice) : nullptr;
}

int TMovimentoServ::GetCodColigada() const { return MdDadosApp()->GetCodColigada(); }

QString TMovimentoServ::GetCodUsuario()
{
  FCodUsuario = MdDadosApp()->GetCodUsuario();
  return FCodUsuario;
}

void TMovimentoServ::SetContextoLista(const QString& Classe, const QString& Mascara, const QString& Mensagem)
{
  FClasseMov = Classe;
  FMascaraTmv = Mascara;
  FMensagemSemTipos = Mensagem;
}

void TMovimentoServ::SetCodFilial(int Codigo)
{
  FCodFilial = Codigo;
  MovService()->SetFilial(Codigo);
  QString sql = QStringLiteral("select NOME, ESTADO, NOMEFANTASIA from GFILIAL");
  sql += QStringLiteral(" (NOLOCK) ");
  sql += QStringLiteral(" where CODCOLIGADA = :CODCOLIGADA  and CODFILIAL = :CODFILIAL");
  // Cleared before the query, so an unknown branch leaves both texts empty instead of showing
  // those of the previous branch.
  FNomeFilial.clear();
  FEstadoFilial.clear();
  const auto q = OpenSQLQuery(sql, {GetCodColigada(), Codigo});
  if (q->IsEmpty())
    return;
  FEstadoFilial = q->FieldByName(QStringLiteral("ESTADO"))->AsString();
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Only the parameter value "N" picks NOME. Any other value, or no parameters at all, picks
  // NOMEFANTASIA.
  const bool nome = p && p->CampoDescreveFilial() == QLatin1String("N");
  FNomeFilial = q->FieldByName(nome ? QStringLiteral("NOME") : QStringLiteral("NOMEFANTASIA"))->AsString();
}

void TMovimentoServ::SetCodTmv(const QString& Codigo)
{
  // The shared service must switch type first, because Tmv() is read from it two lines below. A
  // null result leaves the type's name empty.
  MovService()->SetTipoMovimento(Codigo);
  FCodTmv = Codigo;
  FTmv = MovService()->Tmv();
  FNomeTmv = FTmv ? FTmv->Campo(QStringLiteral("NOME"))->GetAsString() : QString();
}

bool TMovimentoServ::UsaVersao3() const { return FTmv && FTmv->UsaVersao3(); }

void TMovimentoServ::SetModoProcessamento(bool Ligado)
{
  // Set before anything is opened, since AbreMovimentos reads this flag to decide whether to
  // activate the satellites.
  FModoProcessamento = Ligado;
  if (!Ligado)
    DesativaDataSets();
  else if (!SelecionaPrimeiroTipo()) {
    // Reached only when a type was already chosen. Otherwise SelecionaPrimeiroTipo went through
    // AbreMovimentos, which has activated the datasets and applied the header rules itself.
    AtivaDataSets();
    AplicaRegrasCabecalho();
  }
  FValorLiquidoInformado = Currency();
  FValorBaseFinanceiro = Currency();
}

bool TMovimentoServ::SelecionaPrimeiroTipo()
{
  // False tells the caller that a type is in place and nothing was opened.
  if (!FCodTmv.isEmpty())
    return false;
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString mascara = p ? p->MascCodTipoMov() : QString();
  // One underscore per mask character, so LIKE accepts codes of exactly the mask's length: a mask
  // of six characters gives "______", which fits 3.2.01.
  const QString padrao(mascara.size(), u'_');
  const QVariant tipo =
      ExecSQLValor(QStringLiteral(
                       "SELECT MIN(TTMV.CODTMV) FROM TTMV(NOLOCK), TUSRTMV(NOLOCK) WHERE TTMV.CODCOLIGADA=:1 AND "
                       "TUSRTMV.CONSULTAR = 1 AND TTMV.CODCOLIGADA= TUSRTMV.CODCOLIGADA AND TUSRTMV.CODUSUARIO = :2 "
                       "AND TTMV.CODTMV = TUSRTMV.CODTMV AND TTMV.CODTMV LIKE :3"),
                   {GetCodColigada(), GetCodUsuario(), padrao}, QVariant());
  // MIN over no rows still returns one row holding null, so a user without any permitted type is
  // recognised here.
  if (tipo.isNull() || tipo.toString().isEmpty())
    throw EExceptionMov(QStringLiteral("Não existe tipo de movimento válido para esta coligada!"));
  AbreMovimentos(tipo.toString(), FCodFilial, false, QStringLiteral("(CODCOLIGADA IS NULL)"));
  return true;
}

// Reads a yes/no rule of the type. No type, an unknown field and a null one all count as no.
bool TMovimentoServ::RegraTmv(const char* Campo) const
{
  const TTMV* tmv = TipoRegras();
  if (!tmv)
    return false;
  const TTMVItem* i = tmv->ProcuraCampo(QLatin1String(Campo));
  if (!i || i->Nulo())
    return false;
  // Text fields are read as numbers: "1" or " 2 " is yes, while "0", an empty text or a letter is
  // no.
  if (dynamic_cast<const TTMVItemString*>(i)) {
    bool ok = false;
    const int v = i->GetAsString().trimmed().toInt(&ok);
    return ok && v != 0;
  }
  return i->GetAsBoolean();
}

// Like RegraTmv, but with 0 for anything missing, null or not numeric; callers therefore cannot
// tell a stored 0 from an absent rule.
int TMovimentoServ::InteiroTmv(const char* Campo) const
{
  const TTMV* tmv = TipoRegras();
  if (!tmv)
    return 0;
  const TTMVItem* i = tmv->ProcuraCampo(QLatin1String(Campo));
  if (!i || i->Nulo())
    return 0;
  if (dynamic_cast<const TTMVItemString*>(i))
    return i->GetAsString().trimmed().toInt();
  return i->GetAsInteger();
}

QString TMovimentoServ::TextoTmv(const char* Campo) const
{
  const TTMV* tmv = TipoRegras();
  if (!tmv)
    return QString();
  const TTMVItem* i = tmv->ProcuraCampo(QLatin1String(Campo));
  return i && !i->Nulo() ? i->GetAsString() : QString();
}

// The field must be known to the type before its editability is asked for.
bool TMovimentoServ::EditavelTmv(const char* Campo) const
{
  const TTMV* tmv = TipoRegras();
  return tmv && tmv->ProcuraCampo(QLatin1String(Campo)) && tmv->CampoEditavel(QLatin1String(Campo));
}

// Falls back to the shared service's type, so rules can be read before SetCodTmv has stored one
// here.
TTMV* TMovimentoServ::TipoRegras() const { return FTmv ? FTmv : MovService()->Tmv(); }

bool TMovimentoServ::TipoDevolveComConsistencia() const
{
  return InteiroTmv("USARCOPIA") == 1 && ConsisteQtdeItensMotivo(InteiroTmv("IDMOTIVOREF"));
}

void TMovimentoServ::AtivaDataSet(TDataSet* DataSet, bool Condicao)
{
  // a query the data module left without a statement is one it does not use
  if (auto* q = dynamic_cast<TQuery*>(DataSet); q && q->SQLText().trimmed().isEmpty())
    return;
  // A dataset already recorded is not activated again. It is recorded after activation, so one
  // that fails to open is not listed for closing.
  if (DataSet && Condicao && !FAtivados.contains(QPointer<TDataSet>(DataSet))) {
    ActivateDataSets({DataSet});
    FAtivados << DataSet;
  }
}

void TMovimentoServ::AtivaDataSets()
{
  // The header is opened directly and not recorded in FAtivados, so DesativaDataSets leaves it
  // open.
  TDataSet* cab = DataSet(mcTMov);
  if (cab && !cab->Active())
    cab->Open();
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // USARCTRC steers three datasets below: 1 opens TMovTransp, 2 opens TMovTransp and TCTRCMOV, 3
  // opens TCTRCInfEntrada. TCTRC itself does not depend on it.
  const int ctrc = InteiroTmv("USARCTRC");
  for (TMovContextoDataSet i : {mcTItmMov, mcTMovFiscal, mcTNFE, mcTMovNormaReferenciada, mcTComponenteCarga})
    AtivaDataSet(DataSet(i), true);
  if (TDataSet* plugin = DataSet(mcTPlugin); plugin) {
    auto* q = dynamic_cast<TQuery*>(plugin);
    AtivaDataSet(plugin, q && !q->SQLText().trimmed().isEmpty());
  }
  for (TMovContextoDataSet i : {mcTTrbMov, mcTResumoTrbIt, mcTCTRC, mcTTrbItmMov})
    AtivaDataSet(DataSet(i), true);
  AtivaDataSet(DataSet(mcTMovTransp), ctrc == 1 || ctrc == 2);
  AtivaDataSet(DataSet(mcTCTRCMOV), ctrc == 2);
  AtivaDataSet(DataSet(mcTCTRCInfEntrada), ctrc == 3);
  AtivaDataSet(DataSet(mcTMovDispSeg), RegraTmv("CONTROLARDISPOSITIVOSEG"));
  AtivaDataSet(DataSet(mcTMovRatCCu), RegraTmv("USARRATCCU"));
  AtivaDataSet(DataSet(mcTItmMovRatCCu), RegraTmv("USARRATCCUIT"));
  AtivaDataSet(DataSet(mcTMovRatDep), RegraTmv("USARRATDEP"));
  AtivaDataSet(DataSet(mcTItmMovRatDep), RegraTmv("USARRATDEPIT"));
  AtivaDataSet(DataSet(mcTItemMovBEM), FTmv && FTmv->UsaDadosOpcionais());
  AtivaDataSet(DataSet(mcTMovCompl), true);
  AtivaDataSet(DataSet(mcTItmMovCompl), true);
  if (UsaEventoContabil())
    InicializaContabilMov(FTmv, cab, DataSet(mcTItmMov), FContabil.get(), DataSet(mcTPagamento),
                          DataSet(mcTMovHistorico), DataSet(mcTItmMovRatDep), DataSet(mcTItmMovRatCCu),
                          DataSet(mcTMovRatDep), DataSet(mcTMovRatCCu), DataSet(mcTMovContRat), DataSet(mcTMovContCred),
                          DataSet(mcTMovContDeb));
  AtivaDataSet(DataSet(mcTItmMovGrd), FTmv && FTmv->EditaItemGrade());
  // Decided by the type's code and not by a rule: 3.2.01 opens it, 3.1.01 does not.
  AtivaDataSet(DataSet(mcTMovTransfFat), FCodTmv.startsWith(QLatin1String("3.2")));
  AtivaDataSet(DataSet(mcTItmLotePrd), FTmv && FTmv->ControlaLote());
  // This one follows the general parameters, not the movement type; without parameters it stays
  // closed.
  AtivaDataSet(DataSet(mcTItmLotePepsUeps), p && p->UsarCalculoCustoProduto());
  AtivaDataSet(DataSet(mcTItmNumSerie), RegraTmv("ACEITANUMSERIE"));
  CarregaHistoricoMov();
  CarregaHistoricoItens();
  const bool pagamentos = RegraTmv("EDITARFORMAPAGAMENTO");
  AtivaDataSet(DataSet(mcTPagamento), pagamentos);
  AtivaDataSet(DataSet(mcTFormaPagamento), pagamentos);
  // Any one condition is enough. With a reason of 6 and no purchase setting, both return datasets
  // open; with a reason of 5, one of the first two conditions must hold.
  const int motivo = InteiroTmv("IDMOTIVOREF");
  const bool devolucao =
      TipoDevolveComConsistencia() || InteiroTmv("TIPOMOVCOMPRAS") == 1 || motivo == 6 || motivo == 7;
  AtivaDataSet(DataSet(mcqRelMovDevolucao), devolucao);
  AtivaDataSet(DataSet(mcqRelItmMovDevolucao), devolucao);
  AtivaDataSet(DataSet(mcTNFTerceiros), InteiroTmv("REGISTRARNFTERCEIROS") == 1);
  const bool epi = p && p->IntegradoQXSanio() && InteiroTmv("MOVGERACONTROLEEPI") > 0;
  AtivaDataSet(DataSet(mcVHistEPI), epi);
  AtivaDataSet(DataSet(mcVEPI), epi);
  AtivaDataSet(DataSet(mcTItemCupom), InteiroTmv("EMITECUPOMFISCAL") == 1);
}

void TMovimentoServ::DesativaDataSets()
{
  QList<TDataSet*> lista;
  // The list is emptied before the datasets are closed, so the next activation starts from nothing
  // even if closing fails.
  for (const QPointer<TDataSet>& d : std::exchange(FAtivados, {}))
    if (d)
      lista << d.data();
  // AtivaDataSets does not open these two, so they are added when some other code has; the
  // contains test avoids closing one twice.
  for (TMovContextoDataSet i : {mcTLotePrd, mcTNumSerieDisp})
    if (TDataSet* d = DataSet(i); d && d->Active() && !lista.contains(d))
      lista << d;
  DeactivateDataSets(lista);
  // The accounting object is set up only for types with accounting events, so it is finished only
  // when its nesting count shows it in use.
  if (FContabil->Aninhamento() > 0)
    FContabil->Finaliza();
}

void TMovimentoServ::Salvar()
{
  TDataSet* cab = DataSet(mcTMov);
  // Posting is done only from edit or insert, so saving an untouched movement goes straight to the
  // steps below.
  if (cab->State() == dsEdit || cab->State() == dsInsert)
    cab->Post();
  // the batch-quantity routine runs when installed; its failure is reported once the save
  // has finished, since the movement is already stored
  QString falha;
  if (FindStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE")))
    try {
      ExecSQLCommand(QStringLiteral("EXEC DBO.SP_ACERTAQTDLOTERECORTE :idmov, :coligada"),
                     {cab->FieldByName(QStringLiteral("IDMOV"))->AsVariant(), GetCodColigada()});
    } catch (const Exception& e) {
      falha = e.Message();
    }
  // Changes still cached on the header at this point are discarded, not written.
  if (cab->CachedUpdates() && cab->UpdatesPending())
    cab->CancelUpdates();
  // Marking is switched off while the batch filter is lifted, so that this does not flag the saved
  // movement as changed.
  SetPermiteMarcarAlterado(false);
  if (TDataSet* lotes = DataSet(mcTItmLotePrd))
    lotes->SetFiltered(false);
  SetPermiteMarcarAlterado(true);
  FIncluindo = false;
  // Thrown after the state has been reset. A caller catching this must not conclude that the
  // movement was not saved.
  if (!falha.isEmpty())
    throw Exception(falha);
}

void TMovimentoServ::Cancelar()
{
  FRelacoesAgrupadas.clear();
  try {
    if (FContexto)
      FContexto->CancelaAtualizacoes();
  } catch (...) {
    // The list of items from other movements is rebuilt on failure as well as on success, then the
    // error goes on. In that case the inclusion flag and the financial data are left as they were.
    if (InteiroTmv("TIPOMOVCOMPRAS") == 2)
      CriaListaItensOutrosMov();
    throw;
  }
  if (InteiroTmv("TIPOMOVCOMPRAS") == 2)
    CriaListaItensOutrosMov();
  FIncluindo = false;
  FFinanceiro->Limpa();
}

void TMovimentoServ::AtualizaDataSetsContexto(bool IncluiCabecalho)
{
  if (!FContexto)
    return;
  // Details are posted before the header, which is posted only on request.
  FContexto->PostaDataSets(false);
  if (IncluiCabecalho) {
    TDataSet* cab = DataSet(mcTMov);
    // Holds the header's controls disabled for this block and gives them back when it goes out of
    // scope, also if the post throws.
    const TControlesDesligados controles(cab);
    if (cab->State() == dsEdit || cab->State() == dsInsert)
      cab->Post();
  }
}

void TMovimentoServ::NotificaMovimentosAbertos()
{
  if (!OnMovimentosAbertos)
    return;
  // The event's signature needs a result variable; its content is not used here.
  QVariant resultado;
  OnMovimentosAbertos(0, resultado);
}

// Opening and locating.

void TMovimentoServ::AbreMovimentos(const QString& CodTmv, int CodFilial, bool Forcar, const QString& Filtro)
{
  // Both comparisons come before any change, because the setters below overwrite the values they
  // compare with.
  const bool filial = FilialDiferente(CodFilial);
  const bool filtro = FiltroDiferente(Filtro);
  // Opening the same type, branch and filter again does nothing unless Forcar is set or no type is
  // loaded yet.
  if (!(filial || filtro || TipoDiferente(CodTmv) || Forcar || !TipoCarregado()))
    return;
  TDataSet* cab = DataSet(mcTMov);
  cab->Close();
  // The satellites are closed while the old type is still loaded; AtivaDataSets later opens the
  // set the new type calls for.
  if (FModoProcessamento && TipoCarregado())
    DesativaDataSets();
  SetCodTmv(CodTmv);
  if (filial)
    SetCodFilial(CodFilial);
  if (filtro)
    SetFiltroMov(Filtro);
  // Opened only after type, branch and filter are in place, and before the satellites.
  cab->Open();
  if (FModoProcessamento)
    AtivaDataSets();
  // These steps depend on the new type, so they come after SetCodTmv. Listeners are told before
  // the header rules are applied and the nature selection is reset.
  CarregaConsultaProduto();
  MontaCamposAfetamLancamento();
  AtualizaObrigatoriedades();
  AtualizaObrigatoriedadesItem();
  PreparaConsultaItemContrato();
  NotificaMovimentosAbertos();
  AplicaRegrasCabecalho();
  ReinicializaSelecaoNatureza();
}

void TMovimentoServ::AbreMovimentosTipoFilial(const QString& CodTmv, int CodFilial)
{
  // The current filter is passed back, so only a new type or branch, or no type loaded yet, causes
  // a reopening.
  AbreMovimentos(CodTmv, CodFilial, false, FFiltroMov);
}

void TMovimentoServ::AbreMovimento(int IdMov)
{
  // A movement already in the open header is just moved to, with no query and no reopening.
  if (LocalizaMovimento(IdMov))
    return;
  QString sql = QStringLiteral(" SELECT CODTMV, CODFILIAL FROM TMOV ");
  sql += QStringLiteral(" (NOLOCK) ");
  sql += QStringLiteral(" WHERE CODCOLIGADA=:1 AND IDMOV=:2");
  const auto q = OpenSQLQuery(sql, {GetCodColigada(), IdMov});
  if (q->IsEmpty())
    throw EExceptionMov(QStringLiteral("Movimento Id. %1 não encontrado!").arg(IdMov));
  // The movement's own type and branch are adopted and the filter narrows to it: id 1234 gives
  // "TMOV.IDMOV = 1234".
  AbreMovimentos(q->FieldByName(QStringLiteral("CODTMV"))->AsString(),
                 q->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), false,
                 QStringLiteral("TMOV.IDMOV = %1").arg(IdMov));
}

bool TMovimentoServ::LocalizaMovimento(int IdMov) const
{
  TDataSet* cab = DataSet(mcTMov);
  if (!cab || !cab->Active())
    return false;
  const TField* id = cab->FieldByName(QStringLiteral("IDMOV"));
  // Tested first so that a header already on the movement is not moved. Otherwise Locate changes
  // the current row, although the method is const.
  if (!cab->IsEmpty() && !id->IsNull() && id->AsInteger() == IdMov)
    return true;
  return cab->Locate(QStringLiteral("IDMOV"), IdMov);
}

bool TMovimentoServ::LocalizaItem(int IdMov, int NSeqItmMov) const
{
  TDataSet* d = DataSet(mcTItmMov);
  // The values must follow the order of the names in the key. A closed or missing dataset answers
  // false instead of failing.
  return d && d->Active() && d->Locate(QStringLiteral("IDMOV;NSEQITMMOV"), QVariantList{IdMov, NSeqItmMov});
}

bool TMovimentoServ::LocalizaItemProduto(int IdMov, int IdPrd) const
{
  TDataSet* d = DataSet(mcTItmMov);
  return d && d->Active() && d->Locate(QStringLiteral("IDMOV;IDPRD"), QVariantList{IdMov, IdPrd});
}

bool TMovimentoServ::LocalizaLoteItem(int IdMov, int NSeqItmMov, int IdLote) const
{
  TDataSet* d = DataSet(mcTItmLotePrd);
  return d && d->Active() &&
         d->Locate(QStringLiteral("IDMOV;NSEQITMMOV;IDLOTE"), QVariantList{IdMov, NSeqItmMov, IdLote});
}

void TMovimentoServ::LocalizaTributoMov(int IdMov, const QString& CodTrb) const
{
  TDataSet* d = DataSet(mcTTrbMov);
  // Taxes of the movement as a whole are kept with item number 0. Unlike the bool methods above,
  // not finding the row is an error here.
  if (!d || !d->Active() || !d->Locate(QStringLiteral("IDMOV;NSEQITMMOV;CODTRB"), QVariantList{IdMov, 0, CodTrb}))
    throw EExceptionMov(QStringLiteral("Tributo %1 do movimento Id. %2 não encontrado!").arg(CodTrb).arg(IdMov));
}

void TMovimentoServ::LocalizaTributoItem(int IdMov, int NSeqItmMov, const QString& CodTrb) const
{
  TDataSet* d = DataSet(mcTTrbItmMov);
  // Item taxes are searched in their own dataset, under the item's sequence number.
  if (!d || !d->Active() ||
      !d->Locate(QStringLiteral("IDMOV;NSEQITMMOV;CODTRB"), QVariantList{IdMov, NSeqItmMov, CodTrb}))
    throw EExceptionMov(QStringLiteral("Tributo %1 do Item %2 do movimento Id. %3 não encontrado!")
                            .arg(CodTrb)
                            .arg(NSeqItmMov)
                            .arg(IdMov));
}

void TMovimentoServ::CarregaConsultaProduto()
{
  // Cleared first, so without a type no product query of the previous type remains.
  FConsultaProduto.clear();
  if (FTmv)
    SQLProdutoPorCodigo(FTmv, FConsultaProduto);
}
