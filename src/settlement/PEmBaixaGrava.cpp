#include "MDPlugins.h"
#include "PEmBaixa.h"
#include "PEmXCx.h"
#include "PEuBaixaCampos.h"
#include "PEuRelacoes.h"
#include "PEuParam.h"
#include "PEuStatusMov.h"
#include "PEuUtil.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"

// Writing a settlement: the entry with its details, its statement line, the remainder of a
// partial settlement and the compensation of cheque lines, in one transaction.

namespace bc = BaixaCampos;

namespace {

const QString kAlteradoPorOutro =
    QStringLiteral("A baixa não foi efetuada. O lançamento foi alterado por outro usuário.");

void PostaSemAntesGravar(TDataSet* D)
{
  const TDataSetNotifyEvent antes = D->BeforePost;
  D->BeforePost = nullptr;
  try {
    D->Post();
  } catch (...) {
    D->BeforePost = antes;
    throw;
  }
  D->BeforePost = antes;
}

}  // namespace

void TfPEmBaixa::GravaLancamentos(bool SemPos)
{
  SemPosGravacao = SemPos;
  try {
    GravaComplemento();
    AplicaAtualizacoes();
  } catch (const Exception& e) {
    throw Exception(e.Message());
  }
  LiberaMemoriaLote();
}

// Each entry this run settled must still be open in the database. The conditioned update
// locks the row until the transaction ends, so of two stations settling one entry only the
// first goes on; the other finds it no longer open.
void TfPEmBaixa::ReivindicaLancamentos(bool Varios)
{
  const QString sql =
      QStringLiteral("UPDATE FLAN SET STATUSLAN = 0 WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND STATUSLAN = 0");
  QList<int> ids;
  if (!Varios)
    ids << bc::Inteiro(qLan, "IDLAN");
  else {
    const int atual = bc::Inteiro(qLan, "IDLAN");
    for (qLan->First(); !qLan->Eof(); qLan->Next()) {
      TField* status = bc::Campo(qLan, "STATUSLAN");
      if (status->AsInteger() != 0 && status->OldValue().toInt() == 0)
        ids << bc::Inteiro(qLan, "IDLAN");
    }
    qLan->Locate(QStringLiteral("IDLAN"), atual);
  }
  for (int id : ids)
    if (ExecSQLCommand(sql, {CodColigadaAtual(), id}) != 1) {
      qLan->CancelUpdates();
      throw Exception(kAlteradoPorOutro);
    }
}

void TfPEmBaixa::GravaBaixa(bool Cheque, bool Varios, bool GeraExtrato)
{
  TDatabase* db = DefaultConnection();
  const bool inicio = !db->InTransaction();
  if (inicio)
    db->StartTransaction();
  try {
    if (bc::EmEdicao(qLan))
      qLan->Post();
    ReivindicaLancamentos(Cheque && Varios);
    if (Cheque && Varios) {
      const int atual = bc::Inteiro(qLan, "IDLAN");
      for (qLan->First(); !qLan->Eof(); qLan->Next()) {
        FBaixa->AjustaVlrRepasse(Repasses);
        if (qLan->UpdateStatus() == usModified)
          AposGravar(ukModify);
      }
      qLan->Locate(QStringLiteral("IDLAN"), atual);
    }
    if (!Cheque)
      GeraExtratos(GeraExtrato, Varios);
    GravaLancamentos(Cheque && Varios);
    if (Cheque)
      CompensaExtratosCheque();
    if (!(Cheque && Varios))
      FBaixa->AjustaVlrRepasse(Repasses);
    GeraParcelaBaixaParcial();
    if (!(Cheque && Varios))
      FBaixa->ProcessaVinculos(false);
    FBaixa->NotificaBaixaLancamento();
    // the remainder of a linked return settled in part
    GeraParcelaBaixaParcial();
    if (inicio)
      db->Commit();
  } catch (...) {
    if (bc::EmEdicao(wtValores))
      wtValores->Cancel();
    if (inicio && db->InTransaction())
      db->Rollback();
    throw;
  }
}

void TfPEmBaixa::GeraExtratos(bool GeraExtrato, bool)
{
  try {
    if (GeraExtrato && cdsXCx->Active() && !cdsXCx->IsEmpty()) {
      cdsXCx->First();
      int coligada = 0, idXCx = 0;
      FXCx->IncluiExtratoDataSet(cdsXCx, bc::Inteiro(qLan, "TIPOCONTABILLAN"), coligada, idXCx);
      FBaixa->FCodColXCx = coligada;
      FBaixa->FIdXCx = idXCx;
    }
  } catch (...) {
    cdsXCx->CancelUpdates();
    throw;
  }
  cdsXCx->CancelUpdates();
  if (FBaixa->FIdXCx <= 0)
    return;
  bc::EditaSeParado(qLan);
  bc::Campo(qLan, "CODCOLXCX")->SetAsInteger(FBaixa->FCodColXCx);
  bc::Campo(qLan, "IDXCX")->SetAsInteger(FBaixa->FIdXCx);
  PostaSemAntesGravar(qLan);
}

void TfPEmBaixa::CompensaExtratosCheque()
{
  if (ParametroPagRec(bc::Inteiro(qLan, "PAGREC")))
    return;
  const QDate baixa = bc::Data(qLan, "DATABAIXA");
  if (!FBaixa->TemChequeParcial()) {
    if (FBaixa->FIdXCx > 0 && FBaixa->FCompensaExtrato)
      FXCx->CompensaExtrato(FBaixa->FCodColXCx, FBaixa->FIdXCx, false,
                            FBaixa->FDataCompensacao.isValid() ? FBaixa->FDataCompensacao : baixa);
    return;
  }
  const int coligada = CodColigadaAtual();
  QList<QPair<int, int>> linhas;
  const auto q = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, IDXCX FROM FXCX WHERE CODCOLIGADA = :1 AND IDLAN = "
                                             ":2 AND TIPO IN (:3, :4) AND COMPENSADO = :5"),
                              {coligada, bc::Inteiro(qLan, "IDLAN"), 7, 12, 0});
  for (q->First(); !q->Eof(); q->Next())
    linhas << qMakePair(q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger());
  if (!bc::Nulo(qLan, "IDXCX")) {
    const QPair<int, int> propria{bc::Inteiro(qLan, "CODCOLXCX"), bc::Inteiro(qLan, "IDXCX")};
    if (!linhas.contains(propria) &&
        ExistsSQL(QStringLiteral("SELECT 1 FROM FXCX WHERE CODCOLIGADA = :1 AND IDXCX = :2 AND TIPO IN (:3, :4) AND "
                                 "COMPENSADO = :5"),
                  {propria.first, propria.second, 7, 12, 0}))
      linhas << propria;
  }
  for (const auto& [col, id] : linhas)
    FXCx->CompensaExtrato(col, id, false, baixa);
}

void TfPEmBaixa::CopiaTributosParcela(int IdLan)
{
  if (!CDSTrbLan->Active() || CDSTrbLan->IsEmpty())
    return;
  if (!qTrbLan->Active())
    qTrbLan->Open();
  for (CDSTrbLan->First(); !CDSTrbLan->Eof(); CDSTrbLan->Next()) {
    if (bc::Valor(CDSTrbLan, "VALOR") <= Currency())
      continue;
    qTrbLan->Append();
    for (int i = 0; i < CDSTrbLan->FieldCount(); ++i) {
      TField* origem = CDSTrbLan->Fields(i);
      const QString nome = origem->FieldName.toUpper();
      if (nome == u"IDTRBLAN" || nome == u"IDLAN")
        continue;
      if (TField* destino = qTrbLan->FindField(nome))
        destino->SetValue(origem->Value());
    }
    bc::Campo(qTrbLan, "IDLAN")->SetAsInteger(IdLan);
    qTrbLan->Post();
  }
}

// What the request left open about the remainder comes from the copy: its document type, the
// new document number it was given and the due date the parameters choose.
void TfPEmBaixa::CompletaDadosParcela(TDataSet* Origem)
{
  bc::EditaSeParado(wtValores);
  if (bc::Texto(wtValores, "TipoDoc").trimmed().isEmpty())
    bc::Campo(wtValores, "TipoDoc")->SetAsString(bc::Texto(qLan, "CODTDO"));
  if (bc::Texto(wtValores, "NumeroDocumento").trimmed().isEmpty())
    bc::Campo(wtValores, "NumeroDocumento")->SetAsString(bc::Texto(qLan, "NUMERODOCUMENTO"));
  if (bc::Nulo(wtValores, "DataVencimento")) {
    QString texto;
    PEuUtil::ValorDataPorTipo(ParametrosPecuno()->DataVencParcela, Origem, texto);
    QDateTime dia;
    if (texto.isEmpty() || !DbConvert::TryStrToDateTime(texto, dia))
      dia = bc::Campo(Origem, "DATAVENCIMENTO")->AsDateTime();
    bc::Campo(wtValores, "DataVencimento")->SetAsDateTime(dia);
  }
  wtValores->Post();
}

void TfPEmBaixa::GeraParcelaBaixaParcial()
{
  if (wtValores->IsEmpty() || bc::Valor(wtValores, "DifBxParcial") <= Currency())
    return;
  const int idBaixado = bc::Inteiro(qLan, "IDLAN");
  const auto fim = [this, idBaixado] {
    bc::EditaSeParado(wtValores);
    bc::SetValor(wtValores, "DifBxParcial", Currency());
    wtValores->Post();
    if (qLan->Active() && !qLan->IsEmpty() && bc::Inteiro(qLan, "IDLAN") != idBaixado)
      qLan->Locate(QStringLiteral("IDLAN"), idBaixado);
  };
  try {
    PreparaReproducao(true, false, true);
    const int tipo = FBaixa->FTipoBaixaParcialVinculo;
    int idOrigem = idBaixado;
    if (tipo != 1 && tipo != 2) {
      CopiaLancamentoAtual();
      CopiaRateioCCusto();
    } else {
      idOrigem = bc::Inteiro(wtValores, "IdLanVinc");
      CopiaLancamentoPorId(idOrigem);
      CopiaRateioPorId(idOrigem);
    }
    const auto origem = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                                     {CodColigadaAtual(), idOrigem});
    qLan->Append();
    ReproduzLancamentos(true, true);
    CompletaDadosParcela(origem.get());
    FBaixa->PreparaParcelaBaixaParcial(origem.get(), idOrigem);
    ReproduzRateios();
    if (TQXSPlugin* plugins = QXSPlugin())
      if (plugins->Commands()->IsRegistered(QStringLiteral("ccOnGeraBaixaParcial"))) {
        TPlgGenerico evento;
        evento.DataSet = qLan;
        evento.Valor = idBaixado;
        plugins->Commands()->Execute(QStringLiteral("ccOnGeraBaixaParcial"), false, &evento);
      }
    qLan->Post();
    const int novo = bc::Inteiro(qLan, "IDLAN");
    FBaixa->IncluiRelacaoLan(idOrigem, novo, 11);
    if (FBaixa->GeraExtratoParcela())
      GeraExtratos(true, false);
    if (bc::Inteiro(qLan, "STATUSLAN") == 1)
      AtualizaStatusMovimentoBaixa(qLan, false);
    GravaLancamentos(false);
    CopiaTributosParcela(novo);
    GravaLancamentos(false);
  } catch (...) {
    if (bc::EmEdicao(qLan))
      qLan->Cancel();
    try {
      fim();
    } catch (...) {
    }
    throw;
  }
  fim();
}
