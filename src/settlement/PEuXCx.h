#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>

class TDataSet;
class TDatabase;

// A column name with the text to assign to it.
using TValoresCampos = QList<QPair<QString, QString>>;

// The rules of the cash-statement lines (FXCX): defaults, normalisation, validation, the
// lines the system derives from a saved line (transfer deposit, CPMF) and their
// accounting. It owns no dataset: each operation works on the current record of the
// dataset it is given.
class TXCx {
public:
  using TEventoVariant = std::function<void(void* Sender, QVariant& Valor)>;

  TXCx();
  ~TXCx();

  // Asked whether a transfer withdrawal carries CPMF; the value enters as true.
  TEventoVariant OnConfirmaCPMFTransferencia;
  // Company of the next inserted line (0: the current company).
  int ColigadaProximaInclusao = 0;
  // Branch of transfer deposits, taken from the first transfer this object makes.
  int FilialMemorizada = 0;
  // Exchange variation of the last inserted line prepared.
  Currency VariacaoCambial;
  QStringList CamposProtegidos;

  // New lines. A line given a provisional number (negative) takes its own number when it is
  // written; otherwise it draws it now.
  void InicializaXCx(TDataSet* D, int NumeroProvisorio = 0);
  void LiberaCamposInclusao(TDataSet* D);
  void LiberaCamposInclusaoLista(TDataSet* D);
  void LiberaCamposLinhaContabil(TDataSet* D);
  void DefineCamposProtegidos(const QStringList& Campos) { CamposProtegidos = Campos; }
  void AtribuiValoresCampos(TDataSet* D, const TValoresCampos& Valores);
  void AtribuiValorCampo(TDataSet* D, const QString& Campo, const QString& Valor);

  // Column setup and read-only state.
  void ConfiguraCamposXCx(TDataSet* D);
  void ConfiguraTabelasOpcionais(TDataSet* D);
  void ConfiguraCampo(TDataSet* D, const QString& Campo, const QString& Rotulo, bool Visivel);
  void ProtegeCamposXCx(TDataSet* D);

  // Saving.
  void NormalizaXCx(TDataSet* D);
  void PreparaInclusaoXCx(TDataSet* D);
  void ConsisteXCx(TDataSet* D, bool ConsisteDonoCPMF);
  void CalculaValoresMoedaNacional(TDataSet* D, Currency& Variacao);
  Currency ValorContabilPeloSaldo(int ColCxa, const QString& CodCxa, Currency Valor);
  void AtualizaCotacaoInclusao(const QString& Moeda, TDataSet* D);
  void ArredondaValoresXCx(TDataSet* D);
  void FormataNumeroDocumento(QString& Numero);
  void LimpaDimensoes(TDataSet* D);

  // Complement rows.
  void InicializaComplemento(TDataSet* XCx, TDataSet* Compl);
  bool AplicaDefaultsComplemento(TDataSet* Compl);
  void IncluiComplementoDefault(TDataSet* Compl);
  void CopiaComplemento(TDataSet* XCx, TDataSet* Origem, TDataSet* Destino);

  static bool EhTransferencia(TDataSet* D);
  static bool EhTipoCancelamento(TDataSet* D);
  static bool EhExtratoEstornado(TDataSet* D);
  // Kinds written through the cash utilities (cheques).
  static bool EhCheque(TDataSet* D);
  bool PaisEhPortugal();

  // Transfers and CPMF.
  int ColigadaDoExtrato(int ColCxa, const QString& CodCxa, int Modo);
  void IncluiDepositoTransferencia(TDataSet* XCx, TDataSet* Aux);
  void LocalizaTransferencia(TDataSet* D, int& Coligada, int& IdXCx, bool AceitaCompensado);
  bool GeraCPMF(TDataSet* D);
  bool UsaCPMFAutomatico(int Coligada, const QString& CodCxa);
  void IncluiCPMF(TDataSet* XCx, TDataSet* Aux);

  // Accounting.
  bool DeveContabilizar(TDataSet* D);
  bool PodeContabilizar(TDataSet* D);
  QDate DataContabilizacao(TDataSet* D);
  void PreencheDadosContabeis(TDataSet* D);
  void DefineEventoPadrao(TDataSet* D);
  void ContabilizaXCx(bool Novo, TDataSet* XCx, TDataSet* Compl, TDataSet* RatCred, TDataSet* RatDeb,
                      TDataSet* ContCred, TDataSet* ContDeb);
  void GeraContabilidadeXCx(TDataSet* XCx, TDataSet* ContDeb, Currency Variacao, TDataSet* Compl, TDataSet* RatCred,
                            TDataSet* RatDeb, TDataSet* ContCred);
  void GeraContabilidadeAux(TDataSet* XCx, TDataSet* ContDeb, TDataSet* Compl, TDataSet* RatCred, TDataSet* RatDeb,
                            TDataSet* ContCred);
  void GeraLinhasContaCaixa(TDataSet* XCx, TDataSet* Linhas, TDataSet* Rateios, int Tipo, bool Mutuo, bool Destino,
                            Currency Variacao);
  void GeraLinhasCPMF(TDataSet* XCx, TDataSet* Linhas, TDataSet* Rateios, int Tipo);
  void GeraLinhasAplicacao(int IdAplFin, TDataSet* XCx, TDataSet* Linhas, TDataSet* Rateios, int Tipo);
  void ContabilizaPorEvento(TDataSet* XCx, TDataSet* ContDeb, TDataSet* Compl, TDataSet* RatCred, TDataSet* RatDeb,
                            TDataSet* ContCred);
  void GeraPeloEvento(TDataSet* XCx, TDataSet* ContDeb, TDataSet* Compl, TDataSet* RatCred, TDataSet* RatDeb,
                      TDataSet* ContCred);
  void ConsisteContabilidadeXCx(TDataSet* XCx, TDataSet* ContDeb, TDataSet* ContCred, TDataSet* RatDeb);
  // Journal code and sequence of an accounted line (Portuguese edition only).
  void GeraDiarioXCx(TDataSet* XCx);
  // A settlement's line: its value (unless Parcial) from the entries' cheque values, then its
  // accounting flag and company by the first entry's accounting type.
  void PreparaExtratoBaixa(TDataSet* Lancamentos, TDataSet* XCx, bool DataVenc, bool Parcial);
  void DefineContabilBaixa(TDataSet* XCx, int Modo);
  void InicializaLinhaContabil(TDataSet* XCx, TDataSet* Linha, int Tipo);
  void InicializaRateioContabil(TDataSet* Linha, TDataSet* Rateio);
  void ConsisteLinhaContabil(TDataSet* Linhas);
  void ConsisteRateioContabil(TDataSet* Rateios);
  // Undoes a line's accounting: the reversing batch of an exported line, CONTABIL 1 to 3,
  // then every debit and credit line deleted.
  void EstornaExportacaoContabil(TDataSet* XCx, TDataSet* ContDeb, const QDate& DataLote, bool FlagLote,
                                 const QString& TextoLote, int& NumLote, TDataSet* ContCred);
  void DesfazContabilizacao(TDataSet* XCx, TDataSet* ContDeb, const QDate& DataLote, bool FlagLote,
                            const QString& TextoLote, int& NumLote, TDataSet* ContCred);

  // State changes of a saved line; each posts the rows it changes.
  void MarcaCompensado(TDataSet* D, bool Concilia, const QDate& Data);
  void ConsisteDescompensacaoExportada(TDataSet* D);
  void DesmarcaCompensado(TDataSet* D);
  void MarcaCancelado(TDataSet* D, TDataSet* ContDeb, const QDate& DataLote, bool FlagLote, const QString& TextoLote,
                      int NumLote, TDataSet* ContCred);
  void GeraEstorno(TDataSet* D, TDataSet* Estorno, const QString& Historico, const QDate& Data);
  static int TipoEstorno(int Tipo);

  // Cheques of entries.
  void ConsisteCancelamentoCheque(TDataSet* Lan, TDataSet* D, bool ConfereTotais, const QDate& Data);
  void PreencheDepositoCancCheque(TDataSet* D, TDataSet* Lan);
  void DesvinculaChequeLancamento(TDataSet* Lan);
  void IncluiEstornoBaixa(TDataSet* D, TDataSet* Lan, Currency Valor);

private:
  // A registry column of a cash account (never its balances), read once while an operation
  // keeps its reads (TLeiturasOperacao, as a save does).
  QVariant ValorContaXCx(int ColCxa, const QString& CodCxa, const QString& Coluna, const QVariant& Padrao);
  // One line per default row of Sql (values bound), VALOR := percentage of Base (or Base
  // itself when PorPercentual is off), with apportionments from SqlRateio.
  void GeraLinhas(TDataSet* XCx, TDataSet* Linhas, TDataSet* Rateios, int Tipo, const QString& Sql,
                  const QVariantList& Valores, Currency Base, bool PorPercentual, bool ComComplemento,
                  const std::function<QVariantList(TDataSet* Padrao)>& ChaveRateio, const QString& SqlRateio);
  QString FPais;
};

// Balances of the cash accounts (FCXA), moved by additive updates in the caller's
// transaction (on Database, nullptr the default connection); the update holds the account
// row until that transaction ends.
void AtualizaSaldoCaixa(int ColCxa, const QString& CodCxa, int Compensado, Currency Valor,
                        TDatabase* Database = nullptr);
void ConsisteLimiteInferior(int ColCxa, const QString& CodCxa, TDatabase* Database = nullptr);

// The balance movements of one save, in order, written per account and column as one additive
// update each; the lower limit is checked as each movement that lowers the instant balance
// would have met it, from the balance the update leaves (the row is held by then).
class TSaldosCaixa {
public:
  void Move(int ColCxa, const QString& CodCxa, int Compensado, Currency Valor);
  void Transfere(int ColCxa, const QString& CodCxa, int CompensadoAnterior, Currency Valor);
  void Aplica(TDatabase* Database = nullptr);

private:
  struct TConta {
    int ColCxa = 0;
    QString CodCxa;
    bool Pendente = false, Instantaneo = false;
    Currency SomaPendente, SomaInstantaneo;
    QList<Currency> Instantaneos;  // the instant movements in order
    bool Baixa = false;  // one of them lowers the balance
  };
  QList<TConta> FContas;
};
void AtualizaUltimoCheque(int ColCxa, const QString& CodCxa, const QString& NumeroDocumento, int Tipo);

// The description of a kind of movement (1 to 17); empty for any other.
QString DescricaoTipoXCx(int Tipo);
