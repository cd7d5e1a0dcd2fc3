/*
 * Settles one entry at a time from code: the setters store a request, and Baixar completes a copy
 * of it from the entry's row and takes the settlement module through check, preparation, execution
 * and the RegeraRepasses step. The settlement date is kept apart, in the module's engine and not
 * in the request. The object holds a module reference from construction to destruction, and with
 * it the accounting connection if it opened one.
 */
#include "PEuBxLan.h"
#include "QXSLeituras.h"
#include "PEmBaixa.h"
#include "PEuContab.h"
#include "QXSGeneralForms.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"

TDadosBaixa::TDadosBaixa() { Inicializa(); }

// The settlement date is not reset here because it belongs to the engine. CompensaExtrato follows
// a parameter, so the default in the class declaration does not outlast construction.
void TDadosBaixa::Inicializa()
{
  CodBaixa = 2;
  CodCxa.clear();
  CodColCxa = 0;
  IdLan = 0;
  CodEventoBaixa = 0;
  CompensaExtrato = !ParametrosPecuno()->DesvinculaBxComp;
  IdXCx = 0;
  CodColXCx = 0;
  ValorBaixa = DescontoInformado = JurosInformado = MultaInformada = Currency();
  ValoresInformadosFixos = false;
  NumContabilBx.clear();
  DataContabilizBx = QDate();
  DestinoExcesso = -1;
  DestinoFalta = -1;
  VencimentoParcela = QDate();
  TipoDocParcela.clear();
  NumeroDocParcela.clear();
  NumeroCheque.clear();
  for (Currency& v : ValorOpInformado)
    v = Currency();
  Historico.clear();
  Acordo = false;
  DiferencaAcordo = Currency();
  AjustaDataDiaUtil = false;
}

QDate TDadosBaixa::GetDataBaixa() const
{
  TBaixa* b = BaixaAtual();
  return b ? b->FDataBaixa : QDate();
}

void TDadosBaixa::SetDataBaixa(const QDate& Data)
{
  // With no current engine the date is dropped without an error, and GetDataBaixa then answers a
  // null date.
  if (TBaixa* b = BaixaAtual())
    b->FDataBaixa = Data;
}

TBxLan::TBxLan()
{
  GetDataModuleRef(FModulo);
  // The destructor does not run for an object whose constructor throws, so the module reference
  // has to be given back here.
  try {
    AbriuConexaoContabil = AbreConexaoContabil();
  } catch (...) {
    ReleaseDataModuleRef(FModulo);
    throw;
  }
}

TBxLan::~TBxLan()
{
  ReleaseDataModuleRef(FModulo);
  if (AbriuConexaoContabil)
    FechaConexaoContabil();
}

void TBxLan::SetCodCxa(const QString& Valor) { FDados.CodCxa = Valor; }
void TBxLan::SetCodColCxa(int Valor) { FDados.CodColCxa = Valor; }
void TBxLan::SetEventoBaixa(int Valor) { FDados.CodEventoBaixa = Valor; }
void TBxLan::SetDataBaixa(const QDate& Data) { FModulo->SetDataBaixa(Data); }
void TBxLan::SetModoBaixa(int Valor) { FDados.CodBaixa = Valor; }
void TBxLan::SetValorBaixa(Currency Valor) { FDados.ValorBaixa = Valor; }
void TBxLan::SetDesconto(Currency Valor) { FDados.DescontoInformado = Valor; }
void TBxLan::SetJuros(Currency Valor) { FDados.JurosInformado = Valor; }
void TBxLan::SetVencimentoParcela(const QDate& Data) { FDados.VencimentoParcela = Data; }
void TBxLan::SetTipoDocParcela(const QString& Valor) { FDados.TipoDocParcela = Valor; }
void TBxLan::SetNumeroDocParcela(const QString& Valor) { FDados.NumeroDocParcela = Valor; }

// Each call starts from what the caller set: the defaults taken from one entry (cash account,
// date) are filled into a copy and do not carry over to the next entry.
void TBxLan::Baixar(int IdLan)
{
  // the reference rows the settlement reads again are read once for it
  TLeiturasOperacao leituras;
  TBaixa* motor = FModulo->Baixa();
  const QDate dataInformada = motor->FDataBaixa;
  TDadosBaixa dados = FDados;
  dados.IdLan = IdLan;
  // the date is the caller's again, and the relations read for this entry are forgotten
  struct TRestauraData {
    TBaixa* Motor;
    QDate Data;
    // Done in a destructor so that the engine is also restored when one of the calls below throws.
    ~TRestauraData()
    {
      Motor->FDataBaixa = Data;
      Motor->FVinculosLidos = {};
    }
  } restaura{motor, dataInformada};
  if (!FModulo->wtValores->IsEmpty())
    FModulo->wtValores->EmptyDataSet();
  FModulo->VerificaLancamento(IdLan);
  CompletaDados(dados);
  // Only a positive ValorBaixa turns this on; the default of zero leaves it off.
  FModulo->SetGeraParcela(dados.ValorBaixa > Currency());
  FModulo->PreparaBaixa();
  FModulo->ExecutaBaixa(&dados);
  FModulo->RegeraRepasses();
}

void TBxLan::CancelaBaixa(int IdLan)
{
  TLeiturasOperacao leituras;
  FModulo->CancelaBaixa(IdLan, false, 0, 0, nullptr, -1, QString(), false, QDate());
}

void TBxLan::CompletaDados(TDadosBaixa& Dados)
{
  TBaixa* motor = FModulo->Baixa();
  TDataSet* lan = FModulo->qLan;
  if (!motor->FDataBaixa.isValid())
    motor->FDataBaixa = motor->DataBaixaPadrao(lan, Dados.AjustaDataDiaUtil);
  // Tested before CodCxa is filled, because the company code is taken from the entry only together
  // with the account. A caller's account "001" with CodColCxa 0 keeps that 0.
  if (Dados.CodColCxa == 0 && Dados.CodCxa.isEmpty())
    Dados.CodColCxa = lan->FieldByName(QStringLiteral("CODCOLCXA"))->AsInteger();
  if (Dados.CodCxa.isEmpty())
    Dados.CodCxa = lan->FieldByName(QStringLiteral("CODCXA"))->AsString();
}
