#include "PEuBxLan.h"
#include "PEmBaixa.h"
#include "PEuContab.h"
#include "QXSGeneralForms.h"

TDadosBaixa::TDadosBaixa() { Inicializa(); }

void TDadosBaixa::Inicializa()
{
  CodBaixa = 2;
  CodCxa.clear();
  CodColCxa = 0;
  IdLan = 0;
  CodEventoBaixa = 0;
  CompensaExtrato = true;
  IdXCx = 0;
  CodColXCx = 0;
  ValorBaixa = DescontoInformado = JurosInformado = MultaInformada = Currency();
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
  if (TBaixa* b = BaixaAtual())
    b->FDataBaixa = Data;
}

TBxLan::TBxLan()
{
  GetDataModuleRef(FModulo);
  AbriuConexaoContabil = AbreConexaoContabil();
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

void TBxLan::Baixar(int IdLan)
{
  FDados.IdLan = IdLan;
  FModulo->PreparaBaixa();
  FModulo->ExecutaBaixa(&FDados);
  FModulo->RegeraRepasses();
}

void TBxLan::CancelaBaixa(int IdLan)
{
  FModulo->CancelaBaixa(IdLan, false, 0, 0, nullptr, -1, QString(), false, QDate());
}

void TBxLan::CompletaDados(TDadosBaixa&) {}
