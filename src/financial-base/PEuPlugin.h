/*
 * Carries values between the financial module's events and the plug-in commands through records
 * derived from QObject with public members and no methods of their own. A record serves one
 * exchange: one side fills the inputs, the other reads them and may write a result into the same
 * object. Because QObject cannot be copied, a record has to be passed by pointer or reference. The
 * dataset, field and list pointers are plain pointers that no record frees, so what they point at
 * must outlive the exchange.
 */
#pragma once
#include "MDPlugins.h"  // TPlgGenerico: one class for every module
#include "core/Currency.h"
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

class TDataSet;
class TFields;
class TStringList;

// The parameter records that the financial module hands to the plug-in commands of its
// events. Plain records: fields only, in the order plug-ins read them. Dates are day
// numbers since 30/12/1899; a new record has every field zero, empty, false or null.

class TPlgDiasCBarra : public QObject {
public:
  int Dia = 0;
  int Dias = 0;
};

class TPlgCalcValOp : public QObject {
public:
  int NumValor = 0;
  Currency Valor;
  Currency ValorOriginal;
  double DataVencimento = 0;
  double DataBaixa = 0;
};

class TPlgCalcValLiq : public QObject {
public:
  Currency ValorOriginal;
  Currency Juros;
  Currency Desconto;
  double DataVencimento = 0;
};

class TPlgCalculaValorLanc : public QObject {
public:
  // Member order is part of the contract with plug-ins: a member inserted here moves the position
  // of each one after it, so both sides have to be built from the same declaration.
  Currency Total;
  Currency SegundoValor;
  Currency Multa;
  Currency Juros;
  double DataVencimento = 0;
  double DataBase = 0;
  int PagRec = 0;
  QString CodTdo;
};

class TPlgValoresRecalcula : public QObject {
public:
  Currency Valor;
  Currency Capitalizacao;
  Currency Desconto;
  Currency Juros;
  Currency Devolucao;
  Currency Adiantamento;
  Currency ValorOp1;
  Currency ValorOp2;
  Currency ValorOp3;
  Currency ValorOp4;
  Currency ValorOp5;
  Currency ValorOp6;
  Currency ValorOp7;
  Currency ValorOp8;
  Currency ValorCalculado;
  Currency ValorAdicional;
  Currency NotaCredito;
  Currency IRRF;
  Currency INSS;
  Currency SestSenat;
  Currency JurosVendor;
  Currency DiferencaBaixaParcial;
  Currency Multa;
  Currency Tributos;
  Currency AjustePlugin;
  Currency ValorAtualizado;
  // No destructor touches this pointer; deleting the record leaves the dataset as it was.
  TDataSet* Lancamento = nullptr;
};

class TPlgRetornaValorTributos : public QObject {
public:
  TDataSet* Lancamento = nullptr;
  Currency Valor;
};

class TPlgAfterGeraContabilidade : public QObject {
public:
  TDataSet* Debitos = nullptr;
  TDataSet* Creditos = nullptr;
  TDataSet* Lancamento = nullptr;
  TDataSet* RateioGerencial = nullptr;
  int TipoContabilizacao = 0;
};

class TPlgHabilitaCamposFLan : public QObject {
public:
  bool Baixado = false, Faturado = false, Fatura = false, FaturaEmGeracao = false, SaqueDeposito = false,
       Exportado = false, Cancelado = false, Vinculado = false, GeradoPeloMovimento = false, BaixaNaoAutorizada = false,
       OrigemD = false;
  TFields* Fields = nullptr;
};

class TPlgParamNossoNumero : public QObject {
public:
  int Tamanho = 0;
  TDataSet* Lancamento = nullptr;
};

class TPlgLancamento : public QObject {
public:
  int CodColigada = 0;
  int IdLan = 0;
  bool Flag = false;
};

class TPlgLanCasado : public QObject {
public:
  TDataSet* Lancamento = nullptr;
};

class TPlgTemAdiantamento : public QObject {
public:
  int CodColCfo = 0;
  int CodColigada = 0;
  int IdLan = 0;
  QString Condicao;
  QString CodCfo;
  // Stays false unless something writes it, so an unanswered question reads as no.
  bool Resposta = false;
};

class TPlgReinicializaValores : public QObject {
public:
  TDataSet* Lancamento = nullptr;
  double DataVencimento = 0;
};

class TPlgOnSalvaDadosLancamento : public QObject {
public:
  TDataSet* Debitos = nullptr;
  TDataSet* Creditos = nullptr;
  TDataSet* Lancamento = nullptr;
};

class TPlgDadosBxParcialAdiant : public QObject {
public:
  TDataSet* Valores = nullptr;
  TDataSet* Lancamento = nullptr;
};

class TDsetTrbLan : public QObject {
public:
  // This points to a dataset pointer, not to a dataset: null here means there is no variable to
  // read, and the variable it points to may itself hold null, so both levels need a check before
  // use.
  TDataSet** TributosLan = nullptr;
};

class TPlgImportaContato : public QObject {
public:
  QString Linha;
};

class TplgOnInicializaDadosFat : public QObject {
public:
  TDataSet* Fatura = nullptr;
  TStringList* Lancamentos = nullptr;
};

class TPlgSelectLanBaseGrupo : public QObject {
public:
  int CodColCfo = 0;
  QString CodCfo;
  QString Condicao;
};
