#pragma once
#include "core/Currency.h"
#include "core/StringList.h"
#include "db/TDataSet.h"
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>
#include <functional>
#include <memory>

class TField;
class TQXSQuery;

// The datasets of one document bound to the generator; any but the header may be absent.
struct TDataSetsContabil {
  TDataSet* Cabecalho = nullptr;
  TDataSet* Itens = nullptr;
  TDataSet* Lancamentos = nullptr;  // financial entries of the document
  TDataSet* Debito = nullptr;
  TDataSet* Credito = nullptr;
  TDataSet* RateioDebito = nullptr;
  TDataSet* RateioCredito = nullptr;  // absent: the debit apportionment serves both sides
  TDataSet* RatCCustoMov = nullptr;
  TDataSet* RatDeptoMov = nullptr;
  TDataSet* RatCCustoItm = nullptr;
  TDataSet* RatDeptoItm = nullptr;
  TDataSet* Pagamentos = nullptr;
  TDataSet* T = nullptr;
  TDataSet* B = nullptr;
};

// The base accounting generator: turns one bound document into debit and credit entry
// lines, with their apportionment by management account, as an accounting event
// (TEVENTOSCONT, TITMEVC, TITMEVCGER) rules. It never writes to the database: it edits
// the bound datasets, which the caller applies.
class TContabil : public TObject {
public:
  // Positions of the origin field list (1-based).
  enum {
    poData = 1,
    poCodColCfo = 2,
    poCodCfo = 3,
    poIdNat = 4,
    poIdPrd = 5,
    poCodTrb = 6,
    poCodRpr = 7,
    poFilial = 8,
    poFilialDestino = 9,
    poDepartamento = 10,
    poCCusto = 11,
    poTabEstoque1 = 12,
    poTabFin2 = 17,
    poIdDocumento = 18,
    poIdLinha = 19,
    poValor = 20,
    poPorTotal = 21,
    poCodCxa = 22,
    poCodColCxa = 23,
    poChaveExtra = 24,
    poContrato = 25,
    poTipoDoc = 26,
    poTabFin1 = 27,
    poColCxaTransf = 31,
    poCxaTransf = 32,
    poSeqItem = 34
  };

  // CamposOrigem: the ";"-separated origin field list; CodColigada -1: the current company.
  TContabil(const QString& CamposOrigem, int CodColigada = -1);
  ~TContabil() override;
  TContabil(const TContabil&) = delete;
  TContabil& operator=(const TContabil&) = delete;

  // Binds the document's datasets (only the outermost call binds and intercepts their
  // events); every call counts and sets the company.
  virtual void Inicializa(bool LadoCliente, int CodColigada, const TDataSetsContabil& DataSets);
  // The call matching the outermost Inicializa gives every handler back and unbinds.
  virtual void Finaliza();

  // Generates the lines of the bound document from an event.
  void GeraContabilidadeNF(int CodEvento, const QString& CodMoeda, const QDate& DataContabil);
  // Checks the generated lines: 1 when both sides have lines, 2 when a side is empty;
  // raises on a mismatch.
  int ConfereLancamentos();

  // Two decimals, half away from zero (or towards zero with Trunca).
  Currency Arredonda(Currency Valor) const;
  // Positive values; zero only when the event allows it.
  bool ValorAceito(Currency Valor) const;
  // The table hint, whatever the database (the dialect layer drops it where it has none).
  static void SQLNoLock(QString& Texto);

  // The field name at a position of the origin field list; empty when the role is absent.
  QString CampoOrigem(int Posicao) const;
  int CodColigada() const { return FCodColigada; }
  int Aninhamento() const { return FAninhamento; }
  const TDataSetsContabil& DataSets() const { return FDS; }

  bool Trunca = false;
  bool ContabilizadoPorTotal = true;
  int LoteContabil = -1;
  bool CCustoPorPercentual = false;
  bool DeptoPorPercentual = false;
  int FilialDestinoDebito = 0;
  int FilialDestinoCredito = 0;

protected:
  virtual Currency CalculaValorLancamento(bool Fecha, int Tipo, TDataSet* DataSet, Currency Valor);
  virtual void ProcessaItensGerados(TDataSet* Linhas, TDataSet* Rateio, Currency ValorLinha, const QVariant& IdDefault);
  virtual void ObtemDefaultContabilidade(TQXSQuery* Query, QString& CampoId);
  virtual void ObtemDefaultRateio(TQXSQuery* Query, const QVariant& IdDefault);
  virtual void GetCampoNumero(QString& Campo) = 0;
  virtual void ObtemValorCampo(const QString& Campo, QString& Valor) = 0;
  virtual void ObtemValorFormula(const QString& CodFrm, int Tipo, Currency& Valor, TDataSet* DataSet) = 0;
  virtual void SelecionaCampoValor(TDataSet* Itens) = 0;
  virtual int ProximoId(const QString& Campo);
  virtual bool ValidaGeracao() { return true; }
  virtual void GeraRateioCentroCusto(TDataSet* Rateio, TDataSet* Linhas, Currency ValorLinha, int Tipo, Currency Base,
                                     TDataSet* Fonte);
  virtual bool TestaOrigemConta57();
  virtual bool TestaOrigemConta68();
  virtual void AbreEvento();
  virtual void AbreItensEvento();
  virtual void ObtemDefaultCaixa(TDataSet* Cabecalho, TQXSQuery* Query, const QString& FiltroClasse);
  virtual void ValidaDefaultBaixa(TDataSet* Cabecalho, TQXSQuery* Query, int Tipo);
  virtual void AbreFQEvC();
  virtual void AbreItensGerados();
  virtual void FiltraFQEvc(int CodEvento);
  virtual void FiltraFQItmEvC(int CodEvento);
  virtual double GetPercentualItem(TDataSet* DataSet);
  virtual double GetPercentualRateio(TDataSet* DataSet);
  virtual void AposRateio(TQXSQuery*) {}

  // Binds (or unbinds) the document's financial entries.
  void SetLancamentos(TDataSet* Lancamentos) { FDS.Lancamentos = Lancamentos; }
  // The value field of the current item (position 20 until SelecionaCampoValor names another).
  QString CampoValor;
  // The event and its items, read for the company and narrowed by filters.
  TQXSQuery* FQEvC() const { return FEvento.get(); }
  TQXSQuery* FQItmEvC() const { return FItens.get(); }
  TQXSQuery* FQItmEvCGer() const { return FGerados.get(); }
  std::unique_ptr<TQXSQuery> FEvento, FItens, FGerados;
  // The class filter of default rows: its condition (bound to ":CLASSCONTA") and value.
  QString FiltroClasse;
  QString ValorClasse;
  QDate DataContabil;
  QString Moeda;
  bool LadoCliente = false;

  // Helpers of the event and its items.
  int Evento(const char* Campo) const;
  QVariant Item(const char* Campo) const;
  QString Incidencia() const;
  // The bound dataset of an incidence letter.
  TDataSet* FonteIncidencia(const QString& Letra) const;
  // The value of the field at a position on a dataset (null when absent).
  QVariant ValorPosicao(TDataSet* DataSet, int Posicao) const;
  QString CampoIdLinha() const { return CampoOrigem(poIdLinha); }
  QString CampoIdDocumento() const { return CampoOrigem(poIdDocumento); }
  QString CampoSeqItem() const;
  Currency ValorCabecalho() const;
  Currency Converte(Currency Valor) const;
  // The apportionment dataset of a line dataset's side.
  TDataSet* RateioDoLado(TDataSet* Linhas) const;
  // Filters the side's apportionment to the line's rows.
  void FiltraRateio(TDataSet* Linhas, TDataSet* Rateio);
  bool ContaExigeRateio(const QVariant& CodColConta, const QString& CodConta) const;

private:
  struct TEventos {
    TDataSetNotifyEvent AfterScroll, BeforeDelete, BeforeEdit, BeforeInsert, AfterPost, BeforePost, OnNewRecord;
    std::function<void(TField*)> ValorValidate;
    QPointer<TField> Valor;
    QPointer<TDataSet> DataSet;
  };
  // One part of a line being completed: the line's values and those of its apportionment rows.
  struct TParteLinha {
    QVariantMap Linha;
    QList<QVariantMap> Rateios;
  };

  void Intercepta(TDataSet* DataSet, bool Rateio, TEventos& Salvo);
  void Restaura(TEventos& Salvo);
  const TEventos* SalvoDoLado(TDataSet* DataSet, bool Rateio) const;
  void ChamaSalvo(TDataSet* DataSet, bool Rateio, TDataSetNotifyEvent TEventos::*Evento);
  void LinhaNewRecord(TDataSet* DataSet);
  void LinhaBeforePost(TDataSet* DataSet);
  void RateioNewRecord(TDataSet* DataSet);
  void RateioBeforePost(TDataSet* DataSet);
  void ApagaRateiosDaLinha(TDataSet* Linhas);

  // Generation (entry lines).
  void VerificaParametrosGeracao();
  void SetaFilialTransferencia();
  void ExcluiLancamentosContGerados();
  void GeraUmLancamentoCont(TDataSet* Linhas, TDataSet* Rateio);
  void GeraLancamentosCont(TDataSet* Linhas, TDataSet* Rateio);
  void GeraDefaultLanCont(TDataSet* Linhas, TDataSet* Rateio, const QString& Letra);
  void AgrupaLancamentos(TDataSet* Linhas, TDataSet* Rateio);
  QString DescricaoHistorico(const QString& CodHistP) const;
  bool PosicionaItem(const QVariant& Seq);

  // Apportionment and completion of lines.
  void GeraRateioItemGerado(bool Ultimo, Currency& Acumulado, TDataSet* Linhas, TDataSet* Rateio, Currency ValorLinha,
                            const QVariant& IdDefault);
  void GeraRateioGerencial(bool Ultimo, Currency& Acumulado, TDataSet* Linhas, TDataSet* Rateio);
  void ObtemContaGerencial(QVariant& CodColContaGer, QString& CodContaGer);
  void GeraRateioPorDefault(Currency& Acumulado, TDataSet* Linhas, TDataSet* Rateio, Currency ValorLinha,
                            const QVariant& IdDefault);
  void DistribuiRateioDefault(TDataSet* Fonte, Currency& Acumulado, TDataSet* Linhas, TDataSet* Rateio,
                              Currency ValorLinha);
  // Edits the apportionment row of the line and management account, or inserts it.
  void PosicionaRateio(TDataSet* Rateio, TDataSet* Linhas, const QVariant& CodColContaGer, const QString& CodContaGer);
  void CompletaFilialCCusto(TDataSet* Linhas, TDataSet* Rateio, TDataSet* Default);
  bool BuscaValorOrigem(QChar Digito, int Papel, TDataSet* Default);
  void DistribuiPorRateio(TDataSet* Fonte, bool PorCCusto);
  void DistribuiPorRateioItem(TDataSet* Fonte, bool PorCCusto);
  void Distribui(const QList<QVariantMap>& Linhas, bool PorCCusto);
  void ConfereMedidas(TDataSet* Fonte, bool PorCCusto);
  static QString Prioridade(int Digitos);

  int FCodColigada = 0;
  int FAninhamento = 0;
  QStringList FCamposOrigem;
  QString FCampoNumero;
  TDataSetsContabil FDS;
  TEventos FSalvoDebito, FSalvoCredito, FSalvoRatDebito, FSalvoRatCredito;
  Currency FTotalDebito, FTotalCredito, FValorBase;
  bool FFecha = false;
  // false while a source's rows before its last are generated: they do not close
  bool FUltimaLinhaFonte = true;
  template <typename F> void PercorreFonte(TDataSet* Fonte, F&& Funcao);
  bool FReinserindo = false;
  // The line being completed (CompletaFilialCCusto) and its parts.
  QList<TParteLinha> FPartes;
  TDataSet* FLinhasCompletando = nullptr;
};
