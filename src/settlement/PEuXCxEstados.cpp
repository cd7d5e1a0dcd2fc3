// State changes of saved statement lines: compensation, cancellation, reversal, and the
// cheque rows of entries.
#include "PEDadosApp.h"
#include "PEuContab.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuXCx.h"
#include "XCxCampos.h"
#include "PLPluginMan.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSPermission.h"
#include "QXSRound.h"
#include "db/TDataSet.h"
#include "db/TField.h"

// Pairs a kind of movement with the kind of its reversal: 5 gives 9, for example. The pairing runs
// one way only, so 9 itself gives 0, and 0 tells GeraEstorno to leave the new line's kind as the
// insertion set it.
int TXCx::TipoEstorno(int Tipo)
{
  switch (Tipo) {
  case 5: return 9;
  case 6: return 8;
  case 7: return 10;
  case 11: return 14;
  case 12: return 13;
  default: return 0;
  }
}

// Compensation and reconciliation are separate steps, each skipped when already done, so a line
// compensated earlier can be reconciled by a later call with Concilia on. Only COMPENSADO 0 moves
// to 1; a cancelled line (2) is not turned back into a compensated one.
void TXCx::MarcaCompensado(TDataSet* D, bool Concilia, const QDate& Data)
{
  xcx::Libera(D, {"COMPENSADO", "DATACOMPENSACAO", "DATACONTABILIZ", "RECONCILIADO", "DATARECONCILIACAO"});
  if (xcx::Int(D, "COMPENSADO") == 0) {
    xcx::Edita(D);
    xcx::C(D, "COMPENSADO")->SetAsInteger(1);
    if (Data.isValid())
      xcx::SetDt(D, "DATACOMPENSACAO", Data);
    // The accounting date follows compensation only for an accounted line not yet exported, and
    // only under parameter value 13. It is read back from DATACOMPENSACAO, so this must come after
    // that column is set.
    if (xcx::Int(D, "CONTABIL") == 1 && xcx::Int(D, "STATUSEXPORTACAO") == 0 && ParametrosPecuno()->DataContabXCx == 13)
      xcx::SetDt(D, "DATACONTABILIZ", xcx::Dt(D, "DATACOMPENSACAO"));
    // The command runs while the row is still being edited, so it sees the new state before the
    // row is written at the end.
    QXSPlugin()->Commands()->Execute(QStringLiteral("ccOnEditCompensaExtrato"), false, D);
  }
  if (Concilia && xcx::Int(D, "RECONCILIADO") != 1) {
    xcx::Edita(D);
    xcx::C(D, "RECONCILIADO")->SetAsInteger(1);
    xcx::SetDt(D, "DATARECONCILIACAO", xcx::Hoje());
  }
  xcx::Grava(D);
}

// Changes nothing: it returns or throws. DesmarcaCompensado does not call it, so a caller that
// needs the check has to run it first. Without a permission service the user counts as having no
// permission, and an exported line is refused.
void TXCx::ConsisteDescompensacaoExportada(TDataSet* D)
{
  if (xcx::Int(D, "STATUSEXPORTACAO") != 1)
    return;
  const auto& servico = PlenorbQX()->Permission;
  if (servico && servico->TemPermissaoMenu(12014, 0))
    return;
  throw Exception(QStringLiteral("Extrato ref. \"%1\" não pode ter a compensação cancelada.\rContabilidade está "
                                 "exportada e usuário não possui permissão para estornar.")
                      .arg(xcx::Int(D, "IDXCX")));
}

// Works only from COMPENSADO 1; open (0) and cancelled (2) lines return without a post.
// Reconciliation is dropped along with compensation, so no line stays reconciled after losing its
// compensation here.
void TXCx::DesmarcaCompensado(TDataSet* D)
{
  if (xcx::Int(D, "COMPENSADO") != 1)
    return;
  xcx::Libera(D, {"COMPENSADO", "DATACOMPENSACAO", "RECONCILIADO", "DATARECONCILIACAO"});
  xcx::Edita(D);
  xcx::C(D, "COMPENSADO")->SetAsInteger(0);
  xcx::C(D, "DATACOMPENSACAO")->Clear();
  xcx::C(D, "RECONCILIADO")->SetAsInteger(0);
  xcx::C(D, "DATARECONCILIACAO")->Clear();
  D->Post();
}

// Both conditions are needed: the line is accounted (CONTABIL 1) and its export status is not 0.
// It therefore has to run before CONTABIL is changed, or it would return without writing the
// batch.
void TXCx::EstornaExportacaoContabil(TDataSet* XCx, TDataSet* ContDeb, const QDate& DataLote, bool,
                                     const QString& TextoLote, int& NumLote, TDataSet* ContCred)
{
  if (xcx::Int(XCx, "STATUSEXPORTACAO") == 0 || xcx::Int(XCx, "CONTABIL") != 1)
    return;
  GravaLoteContabilFinanceiro(XCx, ContDeb, 0, 207, DataLote, NumLote, TextoLote, ContCred, false);
  xcx::Libera(XCx, {"STATUSEXPORTACAO"});
  xcx::Edita(XCx);
  xcx::C(XCx, "STATUSEXPORTACAO")->SetAsInteger(0);
  XCx->Post();
}

// The order matters: the reversing batch is given ContDeb and ContCred, so it is written while
// their rows still exist, and it needs CONTABIL at 1. Only then does CONTABIL go to 3 and are the
// rows deleted.
void TXCx::DesfazContabilizacao(TDataSet* XCx, TDataSet* ContDeb, const QDate& DataLote, bool FlagLote,
                                const QString& TextoLote, int& NumLote, TDataSet* ContCred)
{
  EstornaExportacaoContabil(XCx, ContDeb, DataLote, FlagLote, TextoLote, NumLote, ContCred);
  if (xcx::Int(XCx, "CONTABIL") == 1) {
    TField* f = xcx::C(XCx, "CONTABIL");
    const bool ro = f->ReadOnly;
    f->ReadOnly = false;
    xcx::Edita(XCx);
    f->SetAsInteger(3);
    XCx->Post();
    f->ReadOnly = ro;
  }
  for (TDataSet* Linhas : {ContDeb, ContCred}) {
    if (!Linhas || !Linhas->Active())
      continue;
    Linhas->First();
    // Testing for emptiness rather than for the end of the data means the loop stops only when no
    // row is left, wherever the cursor lands after a delete.
    while (!Linhas->IsEmpty())
      Linhas->Delete();
  }
}

// Accounting is undone first, and that step may post D itself, so the row is put in edit again
// afterwards. NumLote is a copy here: a batch number changed further down does not reach the
// caller.
void TXCx::MarcaCancelado(TDataSet* D, TDataSet* ContDeb, const QDate& DataLote, bool FlagLote,
                          const QString& TextoLote, int NumLote, TDataSet* ContCred)
{
  DesfazContabilizacao(D, ContDeb, DataLote, FlagLote, TextoLote, NumLote, ContCred);
  xcx::Libera(D, {"COMPENSADO", "DATACANCELAMENTO", "IDLAN", "IDXCXTRANSF", "IDCPMF", "IDAPLFIN"});
  xcx::Edita(D);
  xcx::C(D, "COMPENSADO")->SetAsInteger(2);
  xcx::SetDt(D, "DATACANCELAMENTO", xcx::Hoje());
  // A cancelled line lets go of its entry, transfer, CPMF and application, so none of them can be
  // reached from it any more.
  for (const char* c : {"IDLAN", "IDXCXTRANSF", "IDCPMF", "IDAPLFIN"})
    xcx::C(D, c)->Clear();
  D->Post();
}

// Writes the opposite line in E, then marks D as reversed and points it to E. E is posted first
// because a line with a provisional number gets its own only on writing, and D must store the
// final IDXCX.
void TXCx::GeraEstorno(TDataSet* D, TDataSet* E, const QString& Historico, const QDate& Data)
{
  // The new line must belong to the company of the original. The setting is shared by the whole
  // object, so it returns to 0 on success and on failure alike; otherwise the next insertion would
  // inherit this company.
  ColigadaProximaInclusao = xcx::Int(D, "CODCOLIGADA");
  try {
    E->Append();
  } catch (...) {
    ColigadaProximaInclusao = 0;
    throw;
  }
  ColigadaProximaInclusao = 0;
  // COMPENSADO is copied too: the reversal of a compensated line is born compensated, with the
  // reversal date as its compensation date.
  for (const char* c :
       {"NUMERODOCUMENTO", "COMPENSADO", "CODCXA", "CODCOLCXA", "CODCCUSTO", "CODFILIAL", "CODDEPARTAMENTO",
        "CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN", "COTACAOINCLUSAO"})
    xcx::C(E, c)->SetValue(xcx::C(D, c)->Value());
  // The sign flips so that both lines add up to zero: a withdrawal of -150.00 is reversed by
  // 150.00.
  xcx::C(E, "VALOR")->SetAsCurrency(-xcx::Val(D, "VALOR"));
  xcx::SetDt(E, "DATA", Data);
  if (xcx::Int(E, "COMPENSADO") == 1)
    xcx::SetDt(E, "DATACOMPENSACAO", Data);
  xcx::C(E, "ESTORNADO")->SetAsInteger(0);
  xcx::C(E, "CONTABIL")->SetAsInteger(0);
  xcx::C(E, "IDLAN")->Clear();
  if (!Historico.trimmed().isEmpty())
    xcx::C(E, "HISTORICO")->SetAsString(Historico);
  else
    xcx::C(E, "HISTORICO")
        ->SetAsString(QStringLiteral("Referente a estorno de %1 ref. \"%2\".")
                          .arg(DescricaoTipoXCx(xcx::Int(D, "TIPO")))
                          .arg(xcx::Int(D, "IDXCX")));
  if (const int t = TipoEstorno(xcx::Int(D, "TIPO")))
    xcx::C(E, "TIPO")->SetAsInteger(t);
  // no cash session is ever open here
  xcx::C(E, "IDSESSAO")->Clear();
  xcx::C(E, "IDOPERACAO")->Clear();
  E->Post();
  xcx::Libera(D, {"DATAESTORNO", "ESTORNADO", "CODCOLXCXTRANSF", "IDXCXTRANSF", "IDLAN"});
  xcx::Edita(D);
  xcx::SetDt(D, "DATAESTORNO", Data);
  xcx::C(D, "ESTORNADO")->SetAsInteger(1);
  // The transfer columns serve here as the link from the reversed line to its reversal.
  xcx::C(D, "CODCOLXCXTRANSF")->SetAsInteger(xcx::Int(E, "CODCOLIGADA"));
  xcx::C(D, "IDXCXTRANSF")->SetAsInteger(xcx::Int(E, "IDXCX"));
  xcx::C(D, "IDLAN")->Clear();
  D->Post();
}

// Only validates; the cursor of Lan ends on the row where it started. Inconsistent data raises
// EEstornoCheque, which a caller can tell apart from the plain Exception of the other refusals.
void TXCx::ConsisteCancelamentoCheque(TDataSet* Lan, TDataSet* D, bool ConfereTotais, const QDate& Data)
{
  if (xcx::Int(Lan, "STATUSLAN") == 1)
    throw Exception(QStringLiteral("Lançamento ref. \"%1\" está baixado. Antes de cancelar o cheque, a baixa do "
                                   "lançamento deve ser cancelada.")
                        .arg(xcx::Int(Lan, "IDLAN")));
  const TBookmark atual = Lan->GetBookmark();
  Currency soma;
  int parcialUltimo = 0;
  for (Lan->First(); !Lan->Eof(); Lan->Next()) {
    if (xcx::Int(Lan, "STATUSLAN") != 0) {
      // The cursor is put back before throwing, so a refusal does not leave the caller on another
      // entry.
      Lan->GotoBookmark(atual);
      throw Exception(QStringLiteral("Todos os lançamentos do cheque devem estar em aberto."));
    }
    soma += xcx::Val(Lan, "VALORCHEQUE");
    parcialUltimo = xcx::Int(Lan, "TEMCHEQUEPARCIAL");
  }
  Lan->GotoBookmark(atual);
  if (ConfereTotais && parcialUltimo == 0) {
    // The line may hold the cheque as a negative value, hence the absolute value: -100.00 matches
    // entries of 60.00 and 40.00. Both sides are rounded to the same decimals before comparing.
    if (ArredondaValor(xcx::Abs(xcx::Val(D, "VALOR")), xcx::Decimais(), false) !=
        ArredondaValor(soma, xcx::Decimais(), false))
      throw EEstornoCheque(QStringLiteral("ATENÇÃO : Inconsistência nos dados. Cheque ref. \"%1\" não pode ser "
                                          "cancelado. O valor do cheque não está conferindo com os lançamentos.")
                               .arg(xcx::Int(D, "IDXCX")));
    if (xcx::Int(D, "COMPENSADO") == 2)
      throw EEstornoCheque(QStringLiteral("ATENÇÃO : Inconsistência nos dados. Cheque ref. \"%1\" não pode ser "
                                          "cancelado. O extrato já está cancelado.")
                               .arg(xcx::Int(D, "IDXCX")));
  }
  if (xcx::Int(D, "COMPENSADO") == 1)
    throw Exception(QStringLiteral("Cheques compensados não podem ser cancelados. Cancele a compensação do cheque."));
  // Checked only when both dates are valid; cancelling on the day of issue is accepted.
  if (xcx::Dt(D, "DATA").isValid() && Data.isValid() && xcx::Dt(D, "DATA") > Data)
    throw Exception(QStringLiteral("Data de cancelamento não pode ser menor que a data de emissão do cheque."));
}

// Fills a row that the caller has already opened for insertion or editing, and leaves the post to
// the caller. Kind 10 is the one TipoEstorno gives for kind 7.
void TXCx::PreencheDepositoCancCheque(TDataSet* D, TDataSet* Lan)
{
  xcx::C(D, "CODFILIAL")->SetValue(xcx::C(Lan, "CODFILIAL")->Value());
  xcx::C(D, "CONTABIL")->SetAsInteger(0);
  xcx::C(D, "TIPO")->SetAsInteger(10);
  xcx::C(D, "HISTORICO")
      ->SetAsString(QStringLiteral("Estorno referente ao cancelamento do cheque para o lançamento Ref. \"%1\".")
                        .arg(xcx::Int(Lan, "IDLAN")));
  xcx::C(D, "VALOR")->SetAsCurrency(xcx::Val(Lan, "VALORCHEQUE"));
  xcx::SetDt(D, "DATA", xcx::Hoje());
  xcx::C(D, "NUMERODOCUMENTO")->SetValue(xcx::C(Lan, "NUMEROCHEQUE")->Value());
  for (const char* c : {"CODCXA", "CODCOLCXA", "CODDEPARTAMENTO", "CODCCUSTO"})
    xcx::C(D, c)->SetValue(xcx::C(Lan, c)->Value());
}

void TXCx::DesvinculaChequeLancamento(TDataSet* Lan)
{
  xcx::Libera(Lan, {"NUMEROCHEQUE", "DATACHEQUE", "VALORCHEQUE", "STATUSEXTRATO", "IDXCX", "CODCOLXCX", "USUARIO",
                    "DATAALTERACAO", "TEMCHEQUEPARCIAL"});
  xcx::Edita(Lan);
  // Runs before the cheque columns are cleared, while the entry still holds its cheque value and
  // link.
  ConverteValoresMoedaVinculo(Lan);
  xcx::C(Lan, "NUMEROCHEQUE")->Clear();
  xcx::C(Lan, "DATACHEQUE")->Clear();
  xcx::C(Lan, "VALORCHEQUE")->SetAsCurrency(Currency());
  xcx::C(Lan, "STATUSEXTRATO")->SetAsInteger(0);
  xcx::C(Lan, "IDXCX")->Clear();
  xcx::C(Lan, "CODCOLXCX")->Clear();
  xcx::C(Lan, "USUARIO")->SetAsString(PEDadosApp()->GetCodUsuario());
  xcx::SetDt(Lan, "DATAALTERACAO", xcx::Hoje());
  xcx::C(Lan, "TEMCHEQUEPARCIAL")->SetAsInteger(0);
  Lan->Post();
}

// Unlike PreencheDepositoCancCheque, this appends and posts the row itself. PAGREC decides kind
// and sign: with Valor 200.00, 1 gives kind 9 and -200.00, while 2 gives kind 8 and 200.00.
void TXCx::IncluiEstornoBaixa(TDataSet* D, TDataSet* Lan, Currency Valor)
{
  D->Append();
  xcx::C(D, "CODFILIAL")->SetValue(xcx::C(Lan, "CODFILIAL")->Value());
  xcx::C(D, "CONTABIL")->SetAsInteger(0);
  xcx::C(D, "HISTORICO")
      ->SetAsString(QStringLiteral("Estorno referente ao cancelamento da baixa do Lançamento ref. \"%1\".")
                        .arg(xcx::Int(Lan, "IDLAN")));
  switch (xcx::Int(Lan, "PAGREC")) {
  case 1:
    xcx::C(D, "TIPO")->SetAsInteger(9);
    xcx::C(D, "VALOR")->SetAsCurrency(-Valor);
    break;
  case 2:
    xcx::C(D, "TIPO")->SetAsInteger(8);
    xcx::C(D, "VALOR")->SetAsCurrency(Valor);
    break;
  default:
    xcx::C(D, "TIPO")->SetAsInteger(0);
    xcx::C(D, "VALOR")->SetAsCurrency(Valor);
    break;
  }
  xcx::SetDt(D, "DATA", xcx::Hoje());
  xcx::C(D, "NUMERODOCUMENTO")->SetValue(xcx::C(Lan, "NUMERODOCUMENTO")->Value());
  for (const char* c : {"CODCXA", "CODCOLCXA", "CODDEPARTAMENTO", "CODCCUSTO"})
    xcx::C(D, c)->SetValue(xcx::C(Lan, c)->Value());
  D->Post();
}
