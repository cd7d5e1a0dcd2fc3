#pragma once
#include "PEuXCx.h"
#include "core/Currency.h"
#include "ui/Forms.h"
#include <QtCore/QByteArray>
#include <QtCore/QPair>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TQXSQuery;

// A condition of the statement query with the values of its markers.
struct TFiltroExtrato {
  QString Condicao;
  QVariantList Valores;
};

// The cash-statement data module: the lines of FXCX being worked on (qExtrato, cached)
// and the lines the system derives from them (qExtratoAux). Salva checks and completes
// every changed line, prepares the derived lines and the accounting, then writes lines,
// accounting and account balances in one transaction.
class TfPEmXCx : public TDataModule {
  Q_OBJECT
public:
  explicit TfPEmXCx(QObject* Owner = nullptr);
  ~TfPEmXCx() override;

  TQXSQuery* qExtrato = nullptr;
  TQXSQuery* qExtratoAux = nullptr;
  // The complement rows (FXCXCOMPL) of the lines of qExtrato, opened with it and written with
  // them; a new row takes the keys of the current line.
  TQXSQuery* qExtratoCompl = nullptr;
  // Puts qExtratoCompl on the row of the current line of XCx; false when it has none.
  bool LocalizaComplemento(TDataSet* XCx);
  TXCx* XCx() const { return FXCx.get(); }

  // Opens the statement on the lines of the condition (" 0 = 1" none; empty: the current
  // company's lines); the values are bound to its markers.
  void SetFiltroExtrato(const TFiltroExtrato& Filtro);
  TFiltroExtrato FiltroExtrato() const { return FFiltro; }
  // Opens one line, handing back the filter it replaces; RestauraExtrato puts it back.
  void AbreExtrato(int Coligada, int IdXCx, TFiltroExtrato& Anterior);
  void RestauraExtrato(const TFiltroExtrato& Filtro);
  // The lines of an account in a period.
  void AbreExtratoConta(int ColCxa, const QString& CodCxa, const QDate& Inicio, const QDate& Fim);

  // Writes the pending changes of qExtrato; on failure nothing is written and the
  // changes stay pending.
  void Salva();
  void Cancela();
  // A failed accounting is offered to OnErroContabilizacao: it sets the value to 2 to
  // give up, anything else to try again; the same failure twice ends the save.
  void TrataErroContabilizacao(const QString& Mensagem, bool ErroGeracao);
  std::function<void(QVariant& Valor)> OnErroContabilizacao;
  bool FalhaContabil() const { return FFalhaContabil; }

  // Debit and credit lines written for a line (read from the database).
  static int ContaLinhasContabeis(int Coligada, int IdXCx, int Tipo);
  // Whether the installation gives defaults to the lines' complement, as a column of a read
  // that asks other things too (its company bound at marker Marca); the operation under way
  // then takes the answer given to DefaultsComplementoLidos as read.
  static QString DefaultsComplementoExistem(int Marca);
  static void DefaultsComplementoLidos(bool Existem);

  // The operations other modules call. Each runs in a transaction it starts only when none
  // is open, and reports a failure with its own prefix followed by the cause.
  // Asked to confirm an inconsistency it may pass over; unassigned: no question.
  std::function<bool(const QString& Mensagem)> OnConfirmacao;
  // Entries (FLAN) paid or received by the cheque being worked on.
  TQXSQuery* qLan = nullptr;
  // Off: the changed lines are written without the validation pass.
  bool PassoValidacao = true;

  // Lancamento: the settled entry, whose accounting type then decides the line's
  void IncluiExtratoDataSet(TDataSet* DataSet, int TipoContabil, int& CodColigada, int& IdXCx,
                            TDataSet* Lancamento = nullptr);
  void IncluiExtrato(int TipoContabil, const TValoresCampos& Valores, TDataSet* Lancamento = nullptr);
  void CompensaExtrato(int CodColigada, int IdXCx, bool Concilia, const QDate& Data);
  void DescompensaExtrato(int CodColigada, int IdXCx);
  void CancelaExtrato(TDataSet* DataSet, const QString& Historico, const QDate& Data, bool Verifica, int NumLote,
                      const QString& TextoLote, bool FlagLote, const QDate& DataLote);
  void EstornaExtrato(const QString& Historico, const QDate& Data);
  void EstornaCheque(int IdLan, int CodColigada, const QString& Historico, const QDate& Data, int IdXCx);
  void EstornaChequeExtrato(int IdLan, int CodColigada, bool Forcar, const QString& Historico, const QDate& Data,
                            int IdXCx);
  void EstornaBaixaSemExtrato(int IdLan, Currency Valor);
  void GeraExtratoLancamentos(int PagRec, const QStringList& Lancamentos, bool Verificar, bool DataVenc, bool Parcial,
                              const TValoresCampos& ValoresCompl, const TValoresCampos& Valores);
  // Issues the cheque typed in cdsXCxAux, with the complement typed in cdsChequeCompl, for the
  // selected entries of Lancamentos (the caller's entry list, read again at the end); Gerados
  // receives "company;IDXCX" of every line written not compensated.
  void EmiteChequesLancamentos(int PagRec, int Modo, QStringList& Gerados, bool DataVenc, bool Parcial,
                               TDataSet* Lancamentos, const QStringList& Selecionados);

  // The cheque edit form's buffers: the typed cheque (a row of FXCX) and its complement.
  // Created on first use; the module never writes them.
  TQXSQuery* cdsXCxAux = nullptr;
  TQXSQuery* cdsChequeCompl = nullptr;
  TQXSQuery* ChequeAux();
  TQXSQuery* ChequeComplAux();

  // Small services of the cheque edit form, on the cash utilities with cdsXCxAux as the
  // cheque where the routine takes one.
  void AtribuiNumeroCheque(TDataSet* Cheque);
  void FormataNumeroDocumento(TDataSet* Cheque);
  void ValidaValorCheque(TDataSet* Lancamentos, bool Parcial, bool DataVenc, int Tipo);
  void VerificaChequeExistente(const QString& Numero, const QString& CodCxa, int CodColCxa, int Classe);
  void InicializaChequeLista(const QStringList& Lista, TDataSet* Lancamentos, int Modo, int Tipo);
  void PreencheEmitenteCheque(TDataSet* Cheque, TDataSet* Lancamentos, int Tipo);
  Currency ValorChequeLancamentos(const QStringList& Lista, TDataSet* Lancamentos, int Modo, bool DataVenc);
  // Mode 30 values only the listed entries of the current entry's customer/supplier.
  void AtribuiValorCheque(const QStringList& Lista, TDataSet* Lancamentos, int Modo, bool DataVenc, bool Parcial);
  void CopiaClassificacaoCheque(TDataSet* Lancamentos, int Modo, const QStringList& Lista);
  void DefineVencimentoPreDatado(TDataSet* Lancamentos);
  void MontaHistoricoCheque(const QString& Texto, TDataSet* Lancamentos, QString& Resultado);
  int ColigadaDoExtrato(int ColCxa, const QString& CodCxa, int Modo);
  // The working day the date becomes for the branch of cdsXCxAux.
  QDate DiaUtilCheque(QString& Motivo, const QDate& Data);
  void AtualizaCotacaoInclusao(const QString& Moeda, TDataSet* DataSet);
  void ConsisteMoedaContaCheque(TDataSet* Cheque);
  void IncluiComplementoDefault(TDataSet* Compl);

private:
  struct TContabilidade;
  struct TMovimento;
  void NovoRegistro(TDataSet* D);
  void Abre();
  void SalvaUmaVez();
  void PreparaLinha(TDataSet* D, bool Inserida, bool DoUsuario);
  std::unique_ptr<TContabilidade> NovaContabilidade(int Coligada, int IdXCx);
  void CancelaPendentes();
  // Writes the new lines of Q (completed and checked as lines the system makes) and
  // moves their balances, in the open transaction.
  void GravaLinhasGeradas(TQXSQuery* Q);
  void CancelaLinhaDoPar(int Coligada, int IdXCx, const QString& Historico, const QDate& Data, int NumLote,
                         const QString& TextoLote, bool FlagLote, const QDate& DataLote);
  void CancelaCPMF(int Coligada, int IdCPMF, const QString& Historico, const QDate& Data, int NumLote,
                   const QString& TextoLote, bool FlagLote, const QDate& DataLote);
  void MarcaCanceladoAtual(int NumLote, const QString& TextoLote, bool FlagLote, const QDate& DataLote);
  void EstornaAtual(const QString& Historico, const QDate& Data);
  void CarregaLancamentos(const QString& Condicao, const QVariantList& Valores);
  struct TLinhaGerada {
    int Coligada = 0, IdXCx = 0, Compensado = 0;
  } FUltimoGerado;

  // A new line of qExtrato holds a provisional number (negative) until its save draws the
  // numbers of all new lines in one block per company, inside the save's transaction.
  int FProvisorio = 0;
  struct TNumeracao {
    QByteArray Linha;
    int Coligada = 0, Provisorio = 0, Definitivo = 0;
  };
  void NumeraInseridas(std::vector<TNumeracao>& Numeros);
  // Gives the lines, and the complement rows and entries that took their numbers, the
  // definitive (or again the provisional) numbers.
  void Renumera(const std::vector<TNumeracao>& Numeros, bool Definitivos);

  // The complement rows of the lines the system derives.
  TQXSQuery* qExtratoAuxCompl = nullptr;
  void AbreComplementos();
  // Validation of the deleted lines: only cancelled ones go, with their accounting lines.
  std::vector<QPair<int, int>> ConsisteExclusoes();
  void IncluiComplementosDefault(const std::vector<QByteArray>& Inseridas);

  std::unique_ptr<TXCx> FXCx;
  TFiltroExtrato FFiltro{QStringLiteral(" 0 = 1"), {}};
  std::vector<std::unique_ptr<TContabilidade>> FContabilidades;
  bool FFalhaContabil = false;
};

// The shared module, counted by its users.
TfPEmXCx* GetPEmXCx();
void ReleasePEmXCx();
