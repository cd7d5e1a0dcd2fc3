/*
 * Settles financial entries: an entry and its details are opened in datasets, a TBaixa object
 * applies the settlement rules to them, and the module saves the result. ExecutaBaixa sends an
 * entry straight to GravaBaixa or, if a cheque pays it, through BaixaPorCheque, which can widen
 * qLan to the whole set of entries of one statement line. FConjunto marks that state, and
 * RecarregaLancamentos must end it by restoring the single-entry statements. The hooks on qLan
 * make each post of a settled row pass TBaixa's checks. After a failure the pending changes are
 * dropped, so that the next opening reads again.
 */
#include "PEmBaixa.h"
#include "PEuBaixaCampos.h"
#include "PEuBxLan.h"
#include "PEmXCx.h"
#include "PEuDatas.h"
#include "PEuLanCancel.h"
#include "PEuLancamento.h"
#include "QXSApplication.h"
#include "QXSGeneralForms.h"
#include "QXSMidas.h"
#include "QXSLeituras.h"
#include "PEuParam.h"
#include "PEuRelacoes.h"
#include "PEuUtil.h"
#include "FiltroUsuario.h"
#include "PEuMoeda.h"
#include "PEuServLan.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QScopeGuard>

namespace bc = BaixaCampos;

namespace {

// Points to the rules object of the module created last and does not own it. It is null before the
// first module is built and after that module is destroyed.
TBaixa* GBaixa = nullptr;

TQXSQuery* Consulta(QObject* Dono, const char* Nome, const QString& Sql)
{
  auto* q = new TQXSQuery(Dono);
  q->SetName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(Sql);
  q->SetCachedUpdates(true);
  return q;
}

// Does nothing when the statement lacks the marker. AbreLancamentosVinculados relies on this to
// offer the same four values to statements that use different subsets of them.
void Parametro(TQXSQuery* Q, const char* Nome, const QVariant& Valor)
{
  if (TParam* p = Q->Params()->FindParam(QString::fromLatin1(Nome)))
    Q->SetParamValue(p, Valor);
}

// Opens with the BeforeOpen handler detached, so that it cannot act on a statement prepared for a
// set of entries. The handler is put back on failure too; otherwise one failed opening would leave
// the dataset without it.
void AbreSemEventos(TDataSet* D)
{
  const TDataSetNotifyEvent antes = D->BeforeOpen;
  D->BeforeOpen = nullptr;
  try {
    D->Open();
  } catch (...) {
    D->BeforeOpen = antes;
    throw;
  }
  D->BeforeOpen = antes;
}

// The value 4 means that the apportionment is not used; any other value keeps its dataset in play.
bool UsaRateio(int Parametro) { return Parametro != 4; }

}  // namespace

TBaixa* BaixaAtual() { return GBaixa; }

TfPEmBaixa::TfPEmBaixa(QObject* Owner) : TfPEmLanBase(Owner)
{
  SetName(QStringLiteral("fPEmBaixa"));
  FXCx = GetPEmXCx();
  FMarcaDetalhes = new TQXSQuery(this);
  FMarcaDetalhes->SetName(QStringLiteral("qMarcaDetalhes"));
  FMarcaDetalhes->KeepDefaultFields = true;
  // The condition is never true: the query gives the table's columns without any row, ready to
  // receive new ones.
  cdsXCx = Consulta(this, "cdsXCx", QStringLiteral("SELECT * FROM FXCX WHERE 0 = 1"));
  CDSTrbLan = Consulta(this, "CDSTrbLan", QStringLiteral("SELECT * FROM FTRBLAN WHERE 0 = 1"));
  wtValores = CriaWtValores(this);
  Inicializa();
  DataSetsLan()->XCx = cdsXCx;
  DataSetsLan()->TrbLan = qTrbLan;
  // TBaixa receives the dataset record here, so XCx and TrbLan are filled in just before. It must
  // also exist before the qLan hooks and AtivaDataSets below, since the hooks call it.
  FBaixa = std::make_unique<TBaixa>(DataSetsLan(), CDSTrbLan, wtValores);
  GBaixa = FBaixa.get();
  Cancel()->EhPortugal = PlenorbQX()->IsPortugal();
  // every settlement opens the entry and its details again with the same columns: their fields
  // are made once (each opening makes every field of the entry writable again)
  for (TDataSet* d : QList<TDataSet*>{qLan, qLanCompl, qLanRatCCu, qLanRatDep, qTrbLan, qRelLan})
    d->KeepDefaultFields = true;
  // Keeps each detail's statement as it stands now. MarcaDetalhesVazios compares against this text
  // to tell a detail in its normal form from one rewritten for a set.
  for (const auto& [q, tabela] : {std::pair<TQXSQuery*, const char*>{qLanCompl, "FLANCOMPL"},
                                  {qLanRatCCu, "FLANRATCCU"},
                                  {qLanRatDep, "FLANRATDEP"},
                                  {qTrbLan, "FTRBLAN"}})
    FDetalhes << TDetalhe{q, QString::fromLatin1(tabela), q->SQLText()};

  // The handler already present is kept and runs first; the settlement checks then see whatever it
  // changed in the row.
  const TDataSetNotifyEvent antesGravar = qLan->BeforePost;
  qLan->BeforePost = [this, antesGravar](TDataSet* D) {
    if (antesGravar)
      antesGravar(D);
    qLanBeforePostBaixa(D);
  };
  FRolagemBase = qLan->AfterScroll;
  qLan->AfterScroll = [this](TDataSet* D) { qLanAfterScrollBaixa(D); };
  AtivaDataSets();
  // These callbacks let TBaixa open and save entries through the module. Capturing this is sound
  // because the module owns the TBaixa object that holds them.
  FBaixa->FAbreLancamento = [this](int IdLan) { AbreLancamentoColigadaAtual(IdLan); };
  FBaixa->FGravaLancamento = [this](bool Flag) { GravaLancamentos(Flag); };
  FBaixa->FIncOuBxNovaLinha = &IncOuBxNovaLinha;
}

TfPEmBaixa::~TfPEmBaixa()
{
  ReleasePEmXCx();
  // Another module may have been created since, and its rules object must stay reachable, so the
  // pointer is cleared only when it is this module's own.
  if (GBaixa == FBaixa.get())
    GBaixa = nullptr;
  // what creation took is given back once, whatever the reversals took and gave back
  DesativaDataSets();
  // Closes whatever is still open after the shared counts are given back. A row in edit is
  // cancelled before its dataset closes, and qLan comes last, after its details.
  for (TDataSet* d : QList<TDataSet*>{qLanContDeb, qLanContCred, qLanRat, qLanRatCCu, qLanRatDep, qLanCompl, qRelLan,
                                      qTrbLan, cdsXCx, CDSTrbLan, qLan})
    if (d->Active()) {
      if (bc::EmEdicao(d))
        d->Cancel();
      d->Close();
    }
}

// The datasets the module takes as used: opened by their first user, closed by their last, so
// that a reversal giving back what it took leaves them open for the next settlement.
QList<TDataSet*> TfPEmBaixa::DataSetsUsados() const
{
  const TPECXParametros* p = ParametrosPecuno();
  QList<TDataSet*> conjuntos{qRelLan, qLanCompl, cdsXCx, qTrbLan, CDSTrbLan};
  if (p->IntegracaoQXRatium)
    conjuntos << qLanContDeb << qLanContCred << qLanRat;
  if (UsaRateio(p->ObrigUsarRatCCu))
    conjuntos << qLanRatCCu;
  if (UsaRateio(p->ObrigUsarRatDep))
    conjuntos << qLanRatDep;
  return conjuntos;
}

void TfPEmBaixa::AtivaDataSets()
{
  // The id -1 stands for no entry, as in RecarregaLancamentos when nothing is loaded. It leaves
  // the entry's dataset prepared without choosing one.
  AbreLancamentoColigadaAtual(-1);
  // The list depends on parameters, so it is stored: DesativaDataSets must give back exactly the
  // datasets taken here, even if a parameter changes in between.
  FUsados = DataSetsUsados();
  ActivateDataSets(FUsados);
}

void TfPEmBaixa::DesativaDataSets()
{
  // A pending edit is cancelled only when this module is the last user. With a count of 2 the
  // dataset remains open for the other user, whose edit must survive.
  for (TDataSet* d : FUsados)
    if (SharedDataSetCount(d) <= 1 && d->Active() && bc::EmEdicao(d))
      d->Cancel();
  DeactivateDataSets(FUsados);
}

// ---------------------------------------------------------------------------
// Base module slots

void TfPEmBaixa::AposGravar(TUpdateKind UpdateKind)
{
  TfPEmLanBase::AposGravar(UpdateKind);
  if (SemPosGravacao)
    return;
  // A new entry updates the status of the movement it came from, if it names one, and goes no
  // further. The invoice step below is for the other kinds of save, on an entry with status 1 for
  // which PermiteBaixa answers false.
  if (UpdateKind == ukInsert) {
    const int idMov = bc::Inteiro(qLan, "IDMOV");
    if (!bc::Nulo(qLan, "IDMOV") && idMov > 0)
      PEuUtil::AtualizaStatusMovimentoLan(idMov, true);
    return;
  }
  if (bc::Inteiro(qLan, "STATUSLAN") == 1 && !FBaixa->PermiteBaixa(false, true)) {
    FBaixa->AtualizaFatura();
    FBaixa->AtualizaMovimentosFatura();
  }
}

void TfPEmBaixa::GetTextoExtra1(QString& Texto) { Texto = QStringLiteral("SELECT * FROM FLAN "); }

// Second half of the single-entry statement. RecarregaLancamentos joins it to the text of
// GetTextoExtra1 to bring qLan back from a set.
void TfPEmBaixa::GetTextoExtra2(QString& Texto)
{
  Texto = QStringLiteral(" WHERE FLAN.CODCOLIGADA=:CODCOLIGADA AND FLAN.IDLAN=:IDLAN ");
}

void TfPEmBaixa::AbreLancamento(int Coligada, int IdLan)
{
  // Asking for the entry already loaded keeps the rows in memory, including unsaved changes. Code
  // that needs the current database values must close qLan first, as VerificaLancamento and
  // DescartaFalha do.
  if (qLan->Active() && !qLan->IsEmpty() && bc::Inteiro(qLan, "CODCOLIGADA") == Coligada &&
      bc::Inteiro(qLan, "IDLAN") == IdLan)
    return;
  TfPEmLanBase::AbreLancamento(Coligada, IdLan);
}

void TfPEmBaixa::CopiaLancamentoAtual()
{
  TfPEmLanBase::CopiaLancamentoAtual();
  IdLanCopiado = bc::Inteiro(qLan, "IDLAN");
}

void TfPEmBaixa::CopiaLancamentoPorId(int IdLan)
{
  TfPEmLanBase::CopiaLancamentoPorId(IdLan);
  IdLanCopiado = IdLan;
}

// ---------------------------------------------------------------------------
// Handlers

void TfPEmBaixa::qLanBeforePostBaixa(TDataSet* D)
{
  const int status = bc::Inteiro(D, "STATUSLAN");
  if (status == 1 || status == 3) {
    FBaixa->AntesGravarBaixa();
    FBaixa->ConsisteCamposBaixa();
    // The accounting runs when the row is new or its status has just changed. Going from 0 to 1
    // runs it; posting a row that was already 1, for instance after a correction of its history,
    // repeats the checks but not the accounting.
    if (D->State() == dsInsert || bc::Campo(D, "STATUSLAN")->OldValue().toInt() != status)
      FBaixa->ContabilizaBaixa();
  }
}

void TfPEmBaixa::qLanAfterScrollBaixa(TDataSet* D)
{
  // Within a set the details of all its entries are already loaded, so moving to another row just
  // filters them. The handler that was there before the hook serves the single-entry state.
  if (FConjunto)
    FiltraLancamentoAtual();
  else if (FRolagemBase)
    FRolagemBase(D);
  if (D->Active() && !D->IsEmpty())
    FBaixa->DesbloqueiaCamposLancamento();
}

// ---------------------------------------------------------------------------
// Sets of entries

void TfPEmBaixa::AbreLancamentosVinculados(int IdLan, bool NotaCredito, bool ComDevolucoes)
{
  const TPECXParametros* p = ParametrosPecuno();
  const QString vinculo = NotaCredito ? QStringLiteral("IDNOTACREDITO") : QStringLiteral("IDDEVOLUCAO");
  // the entries of the set, as a condition over FLAN with bound markers
  QString conjunto;
  // With an id the set is that entry plus those linked to it. For a credit note with id 50 the
  // condition matches IDLAN = 50 or IDNOTACREDITO = 50. With 0 the set comes from the statement
  // line held in FCodColXCx and FIdXCx, which the caller must have filled.
  if (IdLan != 0)
    conjunto = QStringLiteral("(IDLAN = :IDLANSET OR %1 = :IDLANSET)").arg(vinculo);
  else {
    conjunto = QStringLiteral("(CODCOLXCX = :CODCOLXCX AND IDXCX = :IDXCX)");
    // Returns linked to an entry of the line need not carry the line's key themselves, so they are
    // reached through IDDEVOLUCAO.
    if (ComDevolucoes)
      conjunto = QStringLiteral(
                     "(%1 OR IDDEVOLUCAO IN (SELECT D.IDLAN FROM FLAN D WHERE D.CODCOLIGADA = "
                     ":CODCOLIGADA AND D.CODCOLXCX = :CODCOLXCX AND D.IDXCX = :IDXCX))")
                     .arg(conjunto);
  }
  // Repeats the set's condition as a subquery, so that the details are loaded for the same entries
  // that qLan holds.
  const QString ids = QStringLiteral("(SELECT IDLAN FROM FLAN WHERE CODCOLIGADA = :CODCOLIGADA AND %1)").arg(conjunto);
  const auto parametros = [&](TQXSQuery* Q) {
    Parametro(Q, "CODCOLIGADA", CodColigadaAtual());
    Parametro(Q, "IDLANSET", IdLan);
    Parametro(Q, "CODCOLXCX", FBaixa->FCodColXCx);
    Parametro(Q, "IDXCX", FBaixa->FIdXCx);
  };
  // The statements are saved only on entering the set state. A second call in that state would
  // save the set's statements as if they were the originals. The order of this list must match
  // that of detalhes in RecarregaLancamentos, which restores by position.
  if (!FConjunto) {
    FSqlDetalhes.clear();
    for (TQXSQuery* q : {qLanContDeb, qLanContCred, qLanRat, qLanRatCCu, qLanRatDep, qTrbLan})
      FSqlDetalhes << q->SQLText();
  }
  // Set before qLan opens, so that a scroll event during the opening already takes the filtering
  // path.
  FConjunto = true;
  qLan->Close();
  qLan->SetSQLText(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :CODCOLIGADA AND %1").arg(conjunto));
  parametros(qLan);
  QList<TQXSQuery*> detalhes;
  const auto troca = [&](TQXSQuery* Q, const QString& Sql) {
    Q->Close();
    Q->SetSQLText(Sql);
    parametros(Q);
    detalhes << Q;
  };
  if (p->IntegracaoQXRatium) {
    const QString cont = QStringLiteral(
        "SELECT ZLANCONT.*, CCONTA.REDUZIDO, CCONTA.DESCRICAO FROM ZLANCONT LEFT JOIN CCONTA ON CCONTA.CODCOLIGADA = "
        "ZLANCONT.CODCOLCONTA AND CCONTA.CODCONTA = ZLANCONT.CODCONTA WHERE ZLANCONT.CODCOLIGADA = :CODCOLIGADA AND "
        "ZLANCONT.TIPO = %1 AND ZLANCONT.IDLAN IN %2");
    troca(qLanContDeb, cont.arg(1).arg(ids));
    troca(qLanContCred, cont.arg(2).arg(ids));
    troca(qLanRat,
          QStringLiteral("SELECT FLANRAT.*, CGERENCIA.REDUZIDO FROM FLANRAT LEFT JOIN CGERENCIA ON "
                         "CGERENCIA.CODCOLIGADA = FLANRAT.CODCOLCONTAGER AND CGERENCIA.CODCONTA = "
                         "FLANRAT.CODCONTAGER WHERE FLANRAT.CODCOLIGADA = :CODCOLIGADA AND FLANRAT.IDLAN IN %1")
              .arg(ids));
  }
  // Without this parameter the two apportionments keep their single-entry statements, and
  // FiltraLancamentoAtual reopens them for each row.
  if (p->ConsisteRatPorValorBx) {
    if (UsaRateio(p->ObrigUsarRatCCu))
      troca(qLanRatCCu,
            QStringLiteral("SELECT * FROM FLANRATCCU WHERE CODCOLIGADA = :CODCOLIGADA AND IDLAN IN %1").arg(ids));
    if (UsaRateio(p->ObrigUsarRatDep))
      troca(qLanRatDep, QStringLiteral("SELECT FLANRATDEP.*, GDEPTO.NOME FROM FLANRATDEP LEFT JOIN GDEPTO ON "
                                       "GDEPTO.CODCOLIGADA = FLANRATDEP.CODCOLIGADA AND GDEPTO.CODFILIAL = "
                                       "FLANRATDEP.CODFILIAL AND GDEPTO.CODDEPARTAMENTO = FLANRATDEP.CODDEPARTAMENTO "
                                       "WHERE FLANRATDEP.CODCOLIGADA = :CODCOLIGADA AND FLANRATDEP.IDLAN IN %1")
                            .arg(ids));
  }
  troca(qTrbLan, QStringLiteral("SELECT * FROM FTRBLAN WHERE CODCOLIGADA = :CODCOLIGADA AND IDLAN IN %1").arg(ids));
  AbreSemEventos(qLan);
  for (TQXSQuery* q : detalhes)
    AbreSemEventos(q);
  ZeraTotais(TTotaisBaixa);
  // A scroll event may have come before the details were open; filtering again here makes them
  // match the first entry.
  FiltraLancamentoAtual();
}

void TfPEmBaixa::FiltraLancamentoAtual()
{
  if (!qLan->Active() || qLan->IsEmpty())
    return;
  const TPECXParametros* p = ParametrosPecuno();
  const int id = bc::Inteiro(qLan, "IDLAN");
  const QString porId = QStringLiteral("IDLAN = ") + QString::number(id);
  // For entry 120 the accounting rows are filtered by "INCOUBX = 3 AND IDLAN = 120" and the other
  // details by "IDLAN = 120". An entry whose id is zero or negative has its accounting rows
  // selected by INCOUBX alone.
  QString filtro = QStringLiteral("INCOUBX = 3");
  if (id > 0)
    filtro += QStringLiteral(" AND ") + porId;
  if (p->IntegracaoQXRatium)
    for (TQXSQuery* q : {qLanContDeb, qLanContCred}) {
      q->SetFilter(filtro);
      q->SetFiltered(true);
    }
  QList<TQXSQuery*> filtrados{qTrbLan};
  if (p->ConsisteRatPorValorBx) {
    if (UsaRateio(p->ObrigUsarRatCCu))
      filtrados << qLanRatCCu;
    if (UsaRateio(p->ObrigUsarRatDep))
      filtrados << qLanRatDep;
  } else
    for (TQXSQuery* q : {qLanRatCCu, qLanRatDep})
      ReabreQuery(q);
  for (TQXSQuery* q : filtrados) {
    q->SetFilter(porId);
    q->SetFiltered(true);
  }
  // The complement and the relations are not part of the set's loading, so they are read again for
  // each entry.
  ReabreQuery(qLanCompl);
  ReabreQuery(qRelLan);
}

void TfPEmBaixa::RecarregaLancamentos()
{
  // Outside a set there is nothing to restore, so callers may end with this call whether or not
  // they opened one.
  if (!FConjunto)
    return;
  // The current id is taken before qLan closes, because the entry is opened again by it at the
  // end.
  const int id = qLan->Active() && !qLan->IsEmpty() ? bc::Inteiro(qLan, "IDLAN") : -1;
  // Cleared before the reopening, so that the scroll events it causes go to the earlier handler
  // and not to the set's filter.
  FConjunto = false;
  QString t1, t2;
  GetTextoExtra1(t1);
  GetTextoExtra2(t2);
  qLan->Close();
  qLan->SetSQLText(t1 + u' ' + t2);
  const QList<TQXSQuery*> detalhes{qLanContDeb, qLanContCred, qLanRat, qLanRatCCu, qLanRatDep, qTrbLan};
  // Remembers which details were open. Those still closed after the entry is opened again are
  // opened at the end, and the ones that were closed before are left to the opening itself.
  QList<TQXSQuery*> abertos;
  for (int i = 0; i < detalhes.size(); ++i) {
    TQXSQuery* q = detalhes.at(i);
    if (q->Active())
      abertos << q;
    q->Close();
    // The filter belongs to one entry of the set; left in place it would hide the rows of the next
    // entry opened.
    q->SetFilter(QString());
    q->SetFiltered(false);
    if (i < FSqlDetalhes.size())
      q->SetSQLText(FSqlDetalhes.at(i));
  }
  FSqlDetalhes.clear();
  TfPEmLanBase::AbreLancamento(CodColigadaAtual(), id);
  for (TQXSQuery* q : abertos)
    if (!q->Active())
      q->Open();
}

// ---------------------------------------------------------------------------
// Settlement

void TfPEmBaixa::CopiaDadosBaixa(TDadosBaixa* Dados)
{
  // Each value of the request goes over, so nothing stays from the previous settlement. A field
  // added to TDadosBaixa needs its line here, or TBaixa would go on with its old value.
  // BaixaPorCheque later replaces the statement key in TBaixa, and the request itself stays
  // unchanged.
  TBaixa* b = FBaixa.get();
  b->FCodBaixa = Dados->CodBaixa;
  b->FCodCxa = Dados->CodCxa;
  b->FCodColCxa = Dados->CodColCxa;
  b->FCodEventoBaixa = Dados->CodEventoBaixa;
  b->FCompensaExtrato = Dados->CompensaExtrato;
  b->FIdXCx = Dados->IdXCx;
  b->FCodColXCx = Dados->CodColXCx;
  b->FValorBaixa = Dados->ValorBaixa;
  b->FDescontoInformado = Dados->DescontoInformado;
  b->FJurosInformado = Dados->JurosInformado;
  b->FMultaInformada = Dados->MultaInformada;
  b->FValoresInformadosFixos = Dados->ValoresInformadosFixos;
  b->FNumContabilBx = Dados->NumContabilBx;
  b->FDataContabilizBx = Dados->DataContabilizBx;
  b->FDestinoExcesso = Dados->DestinoExcesso;
  b->FDestinoFalta = Dados->DestinoFalta;
  b->FVencimentoParcela = Dados->VencimentoParcela;
  b->FTipoDocParcela = Dados->TipoDocParcela;
  b->FNumeroDocParcela = Dados->NumeroDocParcela;
  b->FNumeroCheque = Dados->NumeroCheque;
  for (int n = 0; n < 8; ++n)
    b->FValorOpInformado[n] = Dados->ValorOpInformado[n];
  b->FHistoricoPadrao = Dados->Historico;
  b->FDiferencaAcordo = Dados->DiferencaAcordo;
}

void TfPEmBaixa::VerificaLancamento(int IdLan)
{
  // a fresh read: the entry may have changed since it was last open here
  if (qLan->Active() && !qLan->UpdatesPending() && !bc::EmEdicao(qLan))
    qLan->Close();
  // Forgets the entry whose relations were read last. The comparison further down then holds only
  // if the opening in this call has read them.
  Lancamento()->RelacoesLidasDe = 0;
  FBaixa->FLidoNaAbertura = {};
  if (!qLan->Active())
    MarcaDetalhesVazios(IdLan);
  // The marks describe the database at this moment and serve this one opening. The destructor
  // clears them even when the opening throws, so a later opening cannot take a detail for empty on
  // old information.
  struct TEsquece {
    TDetalhesVazios& D;
    ~TEsquece() { D = {}; }
  } esquece{DetalhesVazios};
  AbreLancamentoColigadaAtual(IdLan);
  DetalhesVazios = {};
  if (qLan->IsEmpty())
    throw Exception(QStringLiteral("Lançamento ref. \"%1\" não encontrado.").arg(IdLan));
  // the relations the opening has just read serve the checks of this settlement (the caller
  // forgets them when it ends)
  FBaixa->FVinculosLidos = {};
  // If the relations were not read for this entry, FVinculosLidos stays blank and carries no
  // answer from another one.
  if (Lancamento()->RelacoesLidasDe == IdLan)
    FBaixa->FVinculosLidos = {IdLan, Lancamento()->RelacaoDestino != 0 ? 1 : 0, Lancamento()->LancamentoIRRF,
                              Lancamento()->RelacaoOrigem == 0};
  FBaixa->TestaSeLanPodeSerBaixado(qLan, true, false);
  RecusaNaoDisponivel();
}

// The details opened again with the entry, by the statement they were made with, are asked in
// one read whether they hold any row of it; those that hold none open empty without a read.
// Within an operation the same read asks what the settlement reads of the installation and the
// user anyway (the country, the user's restrictions, the defaults of the lines' complement) and
// whether any relation names the entry, so that none of these takes a read of its own.
void TfPEmBaixa::MarcaDetalhesVazios(int IdLan)
{
  DetalhesVazios = {};
  QList<const TDetalhe*> detalhes;
  // A closed detail is left out, and so is one whose statement was changed for a set, since its
  // rows are not those of a single entry.
  for (const TDetalhe& d : FDetalhes)
    if (d.DataSet->Active() && d.DataSet->SQLText() == d.Texto)
      detalhes << &d;
  const bool operacao = TLeiturasOperacao::Numero() != 0;
  // a server that gives its date by a statement gives it with this read
  const TDatabaseKind tipo = GetDatabaseKind(DefaultConnection());
  const bool data = operacao && (tipo == dkPostgreSQL || tipo == dkMSSQL);
  if (detalhes.isEmpty() && !operacao)
    return;
  const int coligada = CodColigadaAtual();
  QStringList colunas;
  QVariantList valores;
  // Adds a value and returns its position counted from 1, which becomes the marker's name. The
  // first value is therefore :1, and the text and the list stay in step as long as each marker is
  // made through this function or counted by hand as below.
  const auto marca = [&valores](const QVariant& V) {
    valores << V;
    return QString::number(valores.size());
  };
  if (data)
    colunas << QStringLiteral("GETDATE() AS AGORA");
  QVariantList restricoes;
  if (operacao) {
    colunas << QStringLiteral("(SELECT MAX(PAIS) FROM GPARAMS) AS PAIS");
    restricoes = RestrictionOwner();
    const QString usuario = marca(restricoes.value(0));
    colunas << RestrictionsExistColumn(u':' + usuario, u':' + marca(restricoes.value(1))) +
                   QStringLiteral(" AS RESTRICOES");
    // This column receives the position of its marker before the value is added, so the company
    // must be appended directly after it. With the two restriction values already in the list, the
    // marker is :3.
    colunas << TfPEmXCx::DefaultsComplementoExistem(int(valores.size()) + 1) + QStringLiteral(" AS DEFAULTSCOMPL");
    valores << coligada;
    // The positions are taken in separate variables because C++ does not fix the order in which
    // function arguments are evaluated; two calls of marca within one arg could swap the company
    // and the entry.
    const QString c = marca(coligada), a = marca(IdLan);
    colunas << QStringLiteral(
                   "CASE WHEN EXISTS (SELECT 1 FROM FRELLAN WHERE CODCOLIGADA = :%1 AND (IDLAN = :%2 OR "
                   "IDLANREL = :%3)) THEN 1 ELSE 0 END AS RELACOES")
                   .arg(c, a, marca(IdLan));
    // and, for its claim, whether returns point to it and whether it has transfer shares
    const QString cd = marca(coligada), ad = marca(IdLan);
    colunas << QStringLiteral(
                   "CASE WHEN EXISTS (SELECT 1 FROM FLAN D WHERE D.CODCOLIGADA = :%1 AND D.IDDEVOLUCAO = :%2) THEN "
                   "1 ELSE 0 END AS DEVOLUCOES")
                   .arg(cd, ad);
    const QString cr = marca(coligada), ar = marca(IdLan);
    colunas << QStringLiteral(
                   "CASE WHEN EXISTS (SELECT 1 FROM FREPASSE R WHERE R.CODCOLIGADA = :%1 AND R.IDLAN = :%2) THEN 1 "
                   "ELSE 0 END AS REPASSES")
                   .arg(cr, ar);
  }
  // Up to here each item of colunas gives one column, so the item count is also the column index:
  // 6 within an operation, or 7 when the server's date is asked too. The reference lists added
  // later hold several columns for each item.
  const int primeiroDetalhe = int(colunas.size());
  // Within an operation ten values are already bound, so the first detail uses :11 and :12 and the
  // next :13 and :14.
  for (const TDetalhe* d : detalhes) {
    const QString c = marca(coligada);
    colunas << QStringLiteral(
                   "CASE WHEN EXISTS (SELECT 1 FROM %1 WHERE CODCOLIGADA = :%2 AND IDLAN = :%3) THEN 1 "
                   "ELSE 0 END AS %1")
                   .arg(d->Tabela, c, marca(IdLan));
  }
  // within an operation the entry's document type, party and cash account come with it, each
  // with a column that says whether it was found
  const int primeiraReferencia = int(colunas.size());
  QString origem;
  // how many columns each reference's list gives
  const auto quantas = [](const QString& Lista) { return int(Lista.count(u',')) + 1; };
  QString colunasTdo, colunasCfo, colunasCxa;
  if (operacao) {
    // These lists are measured by their commas: "T.A, T.B" counts as 2. A column expression with a
    // comma inside, such as COALESCE(T.A, 0), would count as 2 as well and shift the indexes of
    // what follows.
    colunasTdo = ColunasTipoDocumento(QStringLiteral("T"));
    colunasCfo = ColunasCliFor(QStringLiteral("F"));
    colunasCxa = ColunasContaCaixa();
    colunas << QStringLiteral(
                   "L.CODTDO AS L_CODTDO, L.CODCOLCFO AS L_CODCOLCFO, L.CODCFO AS L_CODCFO, L.CODCOLCXA AS "
                   "L_CODCOLCXA, L.CODCXA AS L_CODCXA")
            << QStringLiteral("T.CODTDO AS T_ACHADO") << colunasTdo << QStringLiteral("F.CODCFO AS F_ACHADO")
            << colunasCfo << QStringLiteral("FCXA.CODCXA AS X_ACHADA") << colunasCxa;
    const QString c = marca(coligada);
    // The outer joins keep the entry's row when a reference is missing, and the null key column
    // then says so. If the entry itself does not exist, the query gives no row and nothing is
    // marked.
    origem = QStringLiteral(
                 " FROM FLAN L LEFT JOIN FTDO T ON T.CODCOLIGADA = L.CODCOLIGADA AND T.CODTDO = L.CODTDO LEFT JOIN "
                 "FCFO F ON F.CODCOLIGADA = L.CODCOLCFO AND F.CODCFO = L.CODCFO LEFT JOIN FCXA ON FCXA.CODCOLIGADA = "
                 "L.CODCOLCXA AND FCXA.CODCXA = L.CODCXA %1 WHERE L.CODCOLIGADA = :%2 AND L.IDLAN = :%3")
                 .arg(JuncaoContaBancaria(), c, marca(IdLan));
  }
  // one query for every settlement: its fields are made once while its statement stays the same
  TQXSQuery* linha = FMarcaDetalhes;
  linha->Close();
  PrepareSQLDataSet(linha, QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + origem, valores);
  linha->Open();
  // Closes the query on each way out, including the early return and an exception.
  const auto fecha = qScopeGuard([linha] { linha->Close(); });
  if (linha->IsEmpty())
    return;
  if (operacao) {
    const int r = primeiraReferencia;
    const auto valor = [&](int N) { return linha->Fields(N)->Value(); };
    const auto texto = [&](int N) { return linha->Fields(N)->AsString(); };
    // Gives the values that follow a reference's key column, or an empty list when that key is
    // null, which is how the three calls below pass on a reference that was not found.
    const auto linhaDe = [&](int Achado, int Quantas) {
      QVariantList l;
      if (!linha->Fields(Achado)->IsNull())
        for (int i = Achado + 1; i <= Achado + Quantas; ++i)
          l << valor(i);
      return l;
    };
    const int nTdo = quantas(colunasTdo), nCfo = quantas(colunasCfo), nCxa = quantas(colunasCxa);
    // Five columns of the entry come first, then each reference as one key column followed by its
    // list. If r is 10, nTdo 3 and nCfo 4, then tdo is 15, cfo 19 and cxa 24.
    const int tdo = r + 5, cfo = tdo + 1 + nTdo, cxa = cfo + 1 + nCfo;
    GuardaTipoDocumento(coligada, texto(r), linhaDe(tdo, nTdo));
    GuardaCliFor(valor(r + 1), texto(r + 2), linhaDe(cfo, nCfo));
    GuardaContaCaixa(linha->Fields(r + 3)->AsInteger(), texto(r + 4), linhaDe(cxa, nCxa));
  }
  // Walks the leading columns in the order they were added above, under the same conditions. A
  // column inserted there must be read at the same place here, or the later answers change
  // meaning.
  int coluna = 0;
  if (data)
    FBaixa->FDataServidor = {TLeiturasOperacao::Numero(), linha->Fields(coluna++)->AsDateTime().date()};
  if (operacao) {
    // the country as a read of the parameters' row gives it: none without a row
    const QVariant pais = linha->Fields(coluna++)->Value();
    GuardaLinhaDaOperacao(QStringLiteral("SELECT PAIS FROM GPARAMS"), {},
                          pais.isNull() ? QVariantList() : QVariantList{pais});
    if (linha->Fields(coluna++)->AsInteger() == 0)
      NoRestrictionsInOperation();
    TfPEmXCx::DefaultsComplementoLidos(linha->Fields(coluna++)->AsInteger() != 0);
    if (linha->Fields(coluna++)->AsInteger() == 0)
      Lancamento()->SemRelacoes(IdLan);
    const bool devolucoes = linha->Fields(coluna++)->AsInteger() != 0;
    FBaixa->FLidoNaAbertura = {TLeiturasOperacao::Numero(), IdLan, devolucoes,
                               linha->Fields(coluna++)->AsInteger() != 0};
  }
  // Filled only once the row has been read. On the earlier returns the marks stay blank, so no
  // detail is taken for empty.
  DetalhesVazios.IdLan = IdLan;
  for (int i = 0; i < detalhes.size(); ++i)
    if (linha->Fields(primeiroDetalhe + i)->AsInteger() == 0)
      DetalhesVazios.DataSets << detalhes.at(i)->DataSet;
}

// The income-tax entry at settlement is not generated by this module yet: an entry that needs
// it is refused before anything is written.
void TfPEmBaixa::RecusaNaoDisponivel()
{
  const int idLan = bc::Inteiro(qLan, "IDLAN");
  // An entry that already has the relation asked for here passes. The check is made when the entry
  // is verified and again on both settlement paths, since the entry may be reached without
  // VerificaLancamento.
  if (ParametroPorTipoPessoa(qLan) == 4 && !PEuUtil::ExisteRelacaoLan(idLan, 0, 1, 0))
    throw Exception(QStringLiteral("O lançamento ref. \"%1\" retém o imposto de renda na baixa, e a geração do "
                                   "lançamento de IRRF na baixa não está disponível.")
                        .arg(idLan));
}

void TfPEmBaixa::PreparaBaixa() { Repasses.clear(); }

void TfPEmBaixa::SetGeraParcela(bool Valor) { FBaixa->FGeraParcela = Valor; }

void TfPEmBaixa::CancelaAtualizacoes()
{
  TfPEmLanBase::CancelaAtualizacoes();
  // A row in edit is cancelled first; for cdsXCx the changes already posted to its cache are
  // dropped after that.
  if (bc::EmEdicao(wtValores))
    wtValores->Cancel();
  if (cdsXCx->Active()) {
    if (bc::EmEdicao(cdsXCx))
      cdsXCx->Cancel();
    cdsXCx->CancelUpdates();
  }
}

// After a failure the cached rows may no longer match the database: the next opening reads
// the entry again.
void TfPEmBaixa::DescartaFalha()
{
  CancelaAtualizacoes();
  // A set is left open because RecarregaLancamentos still needs its current row and has to restore
  // the statements. Outside a set, closing defeats the shortcut in AbreLancamento that would keep
  // the failed rows.
  if (!FConjunto)
    qLan->Close();
}

void TfPEmBaixa::ExecutaBaixa(TDadosBaixa* Dados)
{
  AbreLancamentoColigadaAtual(Dados->IdLan);
  // An entry that is not found or whose status is not 0 is passed over without an error, so a
  // normal return does not prove that something was settled.
  if (qLan->IsEmpty() || bc::Inteiro(qLan, "STATUSLAN") != 0)
    return;
  try {
    CopiaRateioCCusto();
    CopiaDadosBaixa(Dados);
    FBaixa->FTipoBaixaParcialVinculo = 0;
    RecusaNaoDisponivel();
    // The cheque path does its own saving. A true answer from TemChequeParcial makes it settle
    // this entry alone instead of those sharing the statement line.
    if (FBaixa->PagoPorCheque(qLan)) {
      BaixaPorCheque(Dados, FBaixa->TemChequeParcial());
      return;
    }
    FBaixa->BaixaLancamentoSemCheque(!Dados->Acordo, Dados->Acordo);
    GravaBaixa(false, false, !Dados->Acordo);
  } catch (...) {
    DescartaFalha();
    throw;
  }
}

void TfPEmBaixa::BaixaPorCheque(TDadosBaixa* Dados, bool Unico)
{
  Repasses.clear();
  AbreLancamentoColigadaAtual(Dados->IdLan);
  CopiaDadosBaixa(Dados);
  const int coligada = CodColigadaAtual();
  // Regenerates the transfer shares on each way out, after the handlers below have restored the
  // datasets. On a normal exit its exception may reach the caller, hence noexcept(false). While
  // another exception is unwinding, a second one leaving the destructor would end the program, so
  // it is swallowed and the first one is kept.
  struct TRegera {
    TfPEmBaixa* M;
    ~TRegera() noexcept(false)
    {
      if (std::uncaught_exceptions() == 0) {
        M->RegeraRepasses();
        return;
      }
      try {
        M->RegeraRepasses();
      } catch (...) {
      }
    }
  } regera{this};
  try {
    if (Unico) {
      // Looks for the statement line of type 7 or 12 that names this entry. If there is none, the
      // key copied from the request stays in use.
      const auto q = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, IDXCX FROM FXCX (NOLOCK) WHERE CODCOLIGADA = :1 "
                                                 "AND IDLAN = :2 AND (TIPO = :3 OR TIPO = :4)"),
                                  {coligada, Dados->IdLan, 7, 12});
      if (!q->IsEmpty()) {
        FBaixa->FCodColXCx = q->Fields(0)->AsInteger();
        FBaixa->FIdXCx = q->Fields(1)->AsInteger();
      }
      FBaixa->CompensaChequeParcial();
      // The budget check may be suspended for this save alone. Its former state is put back on
      // success and on failure, or later saves would go unchecked.
      const bool orcamento = ConsisteOrcamento;
      if (ParametrosPecuno()->ControlarOrcBxInc == 1)
        ConsisteOrcamento = false;
      try {
        GravaBaixa(true, false, true);
      } catch (...) {
        ConsisteOrcamento = orcamento;
        throw;
      }
      ConsisteOrcamento = orcamento;
      return;
    }
    // Noted before FIdXCx is filled in below, since the test further down needs to know whether
    // the request itself named the line. Without one, the entry's own key is tried first, then a
    // line that names the entry.
    const bool tinhaExtrato = FBaixa->FIdXCx > 0;
    if (!tinhaExtrato) {
      if (!bc::Nulo(qLan, "IDXCX")) {
        FBaixa->FCodColXCx = bc::Inteiro(qLan, "CODCOLXCX");
        FBaixa->FIdXCx = bc::Inteiro(qLan, "IDXCX");
      } else {
        const auto q = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, IDXCX FROM FXCX WHERE CODCOLIGADA = "
                                                   ":CODCOLIGADA   AND IDLAN       = :IDLAN "),
                                    {coligada, Dados->IdLan});
        if (!q->IsEmpty()) {
          FBaixa->FCodColXCx = q->Fields(0)->AsInteger();
          FBaixa->FIdXCx = q->Fields(1)->AsInteger();
        }
      }
    }
    const QVariantList linha{FBaixa->FCodColXCx, FBaixa->FIdXCx};
    const auto lancamentos =
        OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, IDLAN FROM FLAN (NOLOCK) WHERE CODCOLXCX = :1 AND IDXCX = :2"),
                     linha);
    const bool varios = lancamentos->RecordCount() > 1;
    // the linked returns and advances of a set are settled before it is written: one
    // transaction holds both
    TDatabase* db = DefaultConnection();
    // A transaction is started only when several entries are involved and none is open. If the
    // caller already holds one, committing or rolling back remains the caller's task.
    const bool inicio = varios && !db->InTransaction();
    if (inicio)
      db->StartTransaction();
    try {
      if (varios) {
        const bool devolucoes =
            ExecSQLValor(QStringLiteral("SELECT SUM(VALORDEVOLUCAO) FROM FLAN (NOLOCK) WHERE CODCOLXCX = :1 AND IDXCX "
                                        "= :2"),
                         linha, 0)
                .toDouble() > 0;
        AbreLancamentosVinculados(0, false, devolucoes);
        // Tests each open entry of the set before the first is settled, so that one refusal stops
        // them all with nothing written. Linked returns and entries whose status is not 0 are
        // passed over.
        for (qLan->First(); !qLan->Eof(); qLan->Next())
          if (bc::Inteiro(qLan, "STATUSLAN") == 0 && !FBaixa->EhDevolucaoVinculada(qLan))
            FBaixa->TestaSeLanPodeSerBaixado(qLan, false, false);
        // The loop leaves qLan past its last row; the settlement must start from the first.
        qLan->First();
      } else {
        // The line given in the request may pay an entry other than the one loaded, possibly of
        // another company, so the entry found by the line is opened with its own company.
        if (tinhaExtrato && !lancamentos->IsEmpty())
          AbreLancamento(lancamentos->Fields(0)->AsInteger(), lancamentos->Fields(1)->AsInteger());
        FBaixa->TestaSeLanPodeSerBaixado(qLan, false, false);
      }
      RecusaNaoDisponivel();
      FBaixa->BaixaLancamentosCheque(!varios);
      GravaBaixa(true, varios, true);
      if (inicio)
        db->Commit();
    } catch (...) {
      // The rollback comes before the reload, so that the entry is read as it stood before the
      // settlement. The second test avoids a rollback when the failure has already ended the
      // transaction.
      if (inicio && db->InTransaction())
        db->Rollback();
      CancelaAtualizacoes();
      RecarregaLancamentos();
      throw;
    }
    // Returns to the single-entry statements after a set; with just one entry it changes nothing.
    RecarregaLancamentos();
  } catch (...) {
    DescartaFalha();
    throw;
  }
}

void TfPEmBaixa::SetValorVinculo(Currency Valor)
{
  // The module and TBaixa each keep the link's value. Assigning through the setter keeps the two
  // equal, as SetMoedaVinculo does for the currency.
  FValorVinculo = Valor;
  FBaixa->FValorVinculo = Valor;
}

void TfPEmBaixa::SetMoedaVinculo(const QString& Moeda)
{
  FMoedaVinculo = Moeda;
  FBaixa->FMoedaVinculo = Moeda;
}
void TfPEmBaixa::SetDataBaixa(const QDate& Data) { FBaixa->FDataBaixa = Data; }
void TfPEmBaixa::SetDataCompensacao(const QDate& Data) { FBaixa->FDataCompensacao = Data; }
TSetNotifyEvents* TfPEmBaixa::GetEventos() const { return FBaixa->Eventos(); }

void TfPEmBaixa::SetEventos(TSetNotifyEvents* Eventos)
{
  TSetNotifyEvents* e = FBaixa->Eventos();
  // A null argument leaves the present handlers as they are, and passing back the pointer obtained
  // from GetEventos needs no copying.
  if (!Eventos || Eventos == e)
    return;
  // The handlers are copied into the set TBaixa already uses, so the pointer given by GetEventos
  // stays valid and the caller keeps its own object. An unassigned handler in the source also
  // clears the one here. A new event takes effect only with a line of its own in this list.
  e->OnConfirmaBaixa = Eventos->OnConfirmaBaixa;
  e->OnDadosBaixaParcial = Eventos->OnDadosBaixaParcial;
  e->OnPerguntaCompensacao = Eventos->OnPerguntaCompensacao;
  e->OnPerguntaBaixaParcial = Eventos->OnPerguntaBaixaParcial;
  e->OnIniciaBaixaCheque = Eventos->OnIniciaBaixaCheque;
  e->OnBaixaLancamentoCheque = Eventos->OnBaixaLancamentoCheque;
  e->OnFinalizaBaixaCheque = Eventos->OnFinalizaBaixaCheque;
  e->OnTemAdiantamento = Eventos->OnTemAdiantamento;
  e->OnPreencheDadosBxParcialAdiant = Eventos->OnPreencheDadosBxParcialAdiant;
  e->OnGeraBaixaParcial = Eventos->OnGeraBaixaParcial;
  e->OnPergunta = Eventos->OnPergunta;
}
