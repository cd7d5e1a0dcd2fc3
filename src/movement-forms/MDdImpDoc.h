#pragma once
#include "QXSForm.h"
#include "core/Exception.h"
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataSet;
class TSelectionList;
class TTMV;
class TQXSQuery;

// A refusal to print, with its message.
class EImprimeError : public Exception {
public:
  using Exception::Exception;
};

// A print cancelled by the user's answer: ends the request without a message.
class ECancelaImpressao : public Exception {
public:
  ECancelaImpressao() : Exception(QString()) {}
};

// A report offered for the chosen kind of document.
struct TRelatorioImpressao {
  int CodColigada = 0;
  int Id = 0;
  QString CodRelatorio;
  QString DescRelatorio;
  int TipoSaida = 0;
  int IdTipoRelatorio = 0;
};

// The user's choice in the print dialog.
struct TEscolhaImpressao {
  QVariant CodColigada;
  QVariant Id;  // null until a report is chosen
  QString Serie;
  QString Numero;
  QDateTime DataEmissao;
};

// One request to print the documents of movements: the kinds and reports offered, the
// filter rows handed to the generator and what is written back after a confirmed print.
class TCustomImpDoc {
public:
  TCustomImpDoc();
  TCustomImpDoc(TTMV* Tmv, TDataSet* Documentos);
  virtual ~TCustomImpDoc();
  TCustomImpDoc(const TCustomImpDoc&) = delete;
  TCustomImpDoc& operator=(const TCustomImpDoc&) = delete;

  // Shows the print dialog modally for this job.
  void Executa(QWidget* Owner = nullptr);

  virtual int GetCodFilial();
  virtual void CarregaTiposDocumento();
  virtual void CarregaSerie();
  virtual void Prepara();
  virtual void ValidaEscolha();
  virtual void ConfirmaReimpressao() = 0;
  virtual void MontaFiltro() = 0;
  virtual void Imprime();
  virtual void ConfirmaImpressao();
  virtual void MarcaImpresso() = 0;
  virtual void AtualizaStatus() = 0;
  virtual void PreparaImpressao() {}
  // Renumbering at print (the type's RENUMERARIMPRESSAO: 1 to the chosen series, 2 within
  // the current one): the choice checked, then the documents renumbered.
  virtual void RenumeraDocumentos();
  virtual void RenumeraSelecionados(qlonglong& Numero);
  // The current document, its entries and invoice take the next number in one
  // transaction; a failure leaves them all as they were.
  virtual void Renumera(qlonglong& Numero);
  // The series counter's next number (taken when Toma) for the chosen series, or the
  // current one in mode 2; it becomes Escolha.Numero and ProximoNumero.
  QString ProximoNumeroSugerido(bool Toma);
  // The series of the type.
  const QStringList& Series() const { return FSeries; }

  // The kind chosen: its reports are loaded and its default report chosen.
  void SelecionaTipoDocumento(const QString& Tipo);
  void VerificaCamposRelatorio();
  // The report type code of a kind ("NOTA FISCAL" for "Movimento" ...).
  static QString CodigoTipoRelatorio(const QString& Tipo);
  // The TMOV printed flag written after printing a kind; empty when none.
  static QString CampoImpresso(const QString& Tipo);
  // One filter row: group;bracket;;column;=;value;;;bracket;connector;
  static QString LinhaFiltro(int Grupo, const QString& Abre, const QString& Coluna, const QString& Valor,
                             const QString& Fecha, const QString& Conector);
  // The reports offered for the chosen kind.
  const std::vector<TRelatorioImpressao>& Relatorios() const { return FRelatorios; }
  const TRelatorioImpressao* RelatorioEscolhido() const;

  TTMV* Tmv = nullptr;
  bool RenumeraNaImpressao = false;
  QStringList TiposDocumento;
  QString SerieAtual;
  TDataSet* Documentos = nullptr;
  QString TipoDocumentoPadrao = QStringLiteral("Movimento");
  TEscolhaImpressao Escolha;
  QString TipoDocumento;
  int GrupoRelatorio = -1;
  QString Tabela = QStringLiteral("TMOV");
  QString DescricaoTabela = QStringLiteral("Movimentos");
  QStringList Filtros;
  bool Renumerado = false;
  bool Imprimindo = false;
  bool Impresso = false;
  bool Reimpressao = false;
  bool PermiteRenumerar = true;
  qlonglong ProximoNumero = 0;
  QString ContadorSerie;

  // Text and integer parameters of the type (empty and 0 when absent).
  QString TextoTmv(const char* Nome) const;
  int InteiroTmv(const char* Nome) const;

protected:
  void CarregaRelatorios(int IdTipo);
  void SelecionaRelatorioPadrao();

private:
  std::vector<TRelatorioImpressao> FRelatorios;
  QStringList FSeries;
};

// The job of the movements selected in a list.
class TImpMov : public TCustomImpDoc {
public:
  TImpMov(TTMV* Tmv, TDataSet* Documentos, TSelectionList* Selecao);

  void CarregaSerie() override;
  // Each selected movement in the order of the selection.
  void RenumeraSelecionados(qlonglong& Numero) override;
  void ConfirmaReimpressao() override;
  // The type's GERARNCM 1: the NCM indices of every selected movement's items, in order.
  void PreparaImpressao() override;
  void MontaFiltro() override;
  void MarcaImpresso() override;
  // Status "Y" becomes "E"; movements whose update failed are named at the end.
  void AtualizaStatus() override;

  TSelectionList* Selecao = nullptr;

private:
  bool LocalizaDocumento(const QString& IdMov);
  void VerificaOrdemSelecao();
  void VerificaOrdemImpressao();
};

// The job of a billing lot's documents: the whole lot, or only its current movement
// (MovimentoAvulso). Lote is the caller's dataset on the lot (IDLOT, DESCRICAO, SERIEFAT,
// CODFILIALFAT, IMPRIMEMOV, MOVIMPRESSO, FATIMPRESSA, DOCIMPRESSO); Documentos are the
// lot's movements. It never renumbers.
class TImpLote : public TCustomImpDoc {
public:
  TImpLote(TTMV* Tmv, bool MovimentoAvulso, TDataSet* Lote, TDataSet* Documentos);

  int GetCodFilial() override;
  void CarregaSerie() override;
  void ConfirmaReimpressao() override;
  void MontaFiltro() override;
  // The lot's flag and those of its movements; only the current movement's note flag for a
  // single movement of a lot that does not print its movements.
  void MarcaImpresso() override;
  void AtualizaStatus() override {}

  TDataSet* Lote = nullptr;
  bool MovimentoAvulso = false;

private:
  int InteiroLote(const char* Nome) const;
};

// "Imprimir Documento": kind and report of a print job, printed or previewed.
class TfdImprimeDoc : public TfQXSForm {
  Q_OBJECT
public:
  TfdImprimeDoc(QWidget* Owner, TCustomImpDoc* Job);

  QComboBox* cmbTiposRel = nullptr;
  QComboBox* lRelatorio = nullptr;
  QCheckBox* chkImprimePArq = nullptr;
  QPushButton* btnImprimir = nullptr;
  QPushButton* btnVisualizar = nullptr;
  QPushButton* btnCancelar = nullptr;
  QGroupBox* grpbxRenumerar = nullptr;
  QCheckBox* chkbxRenumerar = nullptr;
  QLineEdit* edtSerieAtual = nullptr;
  QLabel* lblSerie = nullptr;
  QComboBox* dblkCmbSerie = nullptr;
  QLineEdit* edtNumero = nullptr;
  QDateEdit* dbedtdtDataEmissao = nullptr;
  QPushButton* btnRenumerar = nullptr;

  void cmbTiposRelChange();
  void lRelatorioChange();
  void chkbxRenumerarClick();
  void btnRenumerarClick();
  // The renumbering group shown only for a job that renumbers at print.
  void AjustaRenumeracao();
  void btnImprimirClick();
  void btnVisualizarClick();
  // Runs one print (Imprime) or preview request; false when it ended in a cancellation.
  bool TratarImpressao(bool Imprime);

protected:
  void DoShow() override;

private:
  void PreencheRelatorios();
  void HabilitaRelatorio();
  bool SenhaConfirmada();
  void HabilitaRenumeracao(bool Habilita);
  void SugereNumero();
  TCustomImpDoc* FJob;
  bool FPreenchendo = false;
};

// The module service that computes a movement's bank-collection data (argument: IDMOV)
// before a type that prints its bank slip prints; without it such prints are refused.
extern const QString ServicoCalculoCobrancaMovimento;

class TPlgListaMovimento;
// Runs the print plug-in event's commands (the user choosing the process when asked);
// true when one ran.
bool ExecutaEventoImpressao(const QString& Evento, bool PerguntaProcesso, TPlgListaMovimento* Parametro);

// Prints the selected movements of the type over the caller's TMOV dataset; without one,
// the selection must hold one movement, which is read.
void ImprimeMovimentos(const QString& CodTmv, TDataSet* Documentos, TSelectionList* Selecao, QWidget* Owner = nullptr);
// The same for movements given by IDMOV (in that order), read together.
void ImprimeMovimentosIds(const QString& CodTmv, const QList<int>& IdMovs, QWidget* Owner = nullptr);
