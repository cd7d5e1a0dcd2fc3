#pragma once
#include "PEmLanFin.h"
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class TQXSQuery;
class TQXSUpdateSQL;
class TQXSClientDataSet;
class TField;

// The invoice data module: groups open entries of one customer/supplier into an invoice
// (FFAT) and replaces them by instalment entries carrying its IDFAT. A builder drives it:
// AbreParametros, PreparaFatura, InsereParametros, AjustaNumeroBase, ConfereNumeroFatura,
// ValidaLancamentos, SomaTributos, PreencheCabecalho, InicializaParametros, its own
// choices, CalculaRateios, PreencheDatasPadrao, the customer/supplier checks, GeraParcelas
// and GravaFatura; DescartaParcelas after any failure.
class TfPEmFat : public TfPEmLanFin {
  Q_OBJECT
public:
  explicit TfPEmFat(QObject* Owner = nullptr);
  ~TfPEmFat() override;

  void GetTextoExtra1(QString& Texto) override;
  void GetTextoExtra2(QString& Texto) override;
  void GravaCacheDataSets() override;
  void RegistraDataSetsSeguranca() override {}

  TQXSQuery* qFat = nullptr;
  TQXSUpdateSQL* usFat = nullptr;
  TQXSQuery* qLanFat = nullptr;
  TQXSClientDataSet* CDSFatura = nullptr;
  // Summed taxes of the selection; cost-centre and department splits of the selection.
  TQXSClientDataSet *CDSTrbLan = nullptr, *CDCCusto = nullptr, *CDDepto = nullptr;

  // Answers in the variant: 6 confirms; no handler answers 7.
  std::function<void(QVariant& Resposta)> OnConfirmaRefaturamento;
  std::function<void(QVariant& Resposta)> OnConfirmaRedistribuicao;
  std::function<void()> OnProgresso, OnProgressoGravacao;

  // Builder steps.
  void AbreParametros();
  void FechaParametros();
  void PreparaFatura(const QStringList& IdLans);
  void CriaCabecalho(int CodColCfo, const QString& CodCfo, const QVariant& CodFilial);
  // The next invoice number of the customer/supplier ("" for none).
  QString GeraNumeroFatura();
  void InsereParametros();
  void AjustaNumeroBase();
  void ConfereNumeroFatura();
  void ValidaLancamentos();
  void SomaTributos();
  void SomaLancamentos();
  void PreencheCabecalho(bool Padrao);
  void PadraoClienteFornecedor();
  void AplicaValoresComuns();
  void InicializaParametros(bool MantemFilialEmissao);
  void CalculaRateios();
  // Count 0: instalments of the fixed value and one more for the remainder.
  void GeraParcelas(int Quantidade, int Intervalo, Currency ValorFixo, bool Mensal);
  void GravaFatura();
  void DescartaParcelas();
  void TotalizaParcelas();
  void AcertaParcela();
  void RedistribuiParcelas();

  // Rules the steps share.
  static bool EhClassificacaoTributaria(int Classificacao);
  static bool ClassificacoesCompativeis(int A, int B);
  // Months forward, the day kept where the month has it, else its last day.
  static QDate SomaMeses(const QDate& Data, int Meses);
  // Width of the instalment suffix with its separator.
  static int LarguraSufixo(int Quantidade, const QString& Separador);
  QString NumeroDocumentoParcela(int Sufixo) const;
  QDate VencimentoParcela(int Indice) const;
  QDate PrevisaoParcela(int Indice) const;

  const QStringList& Lancamentos() const { return FLancamentos; }
  Currency TotalMulta() const { return FTotalMulta; }
  int NumeroParcelas() const { return FN; }

private:
  struct TComparativo {
    int PagRec = 0;
    int TipoContabil = 0;
    int Classificacao = 0;
    QString Moeda;
    bool ClasseIR = false;
    QString Pessoa;
    QString CodReceita;
    int ModoIR = 0;
  };
  struct TValorComum {
    bool Igual = false;
    QVariant Valor;
    QVariant Coligada;
  };
  // The fields of a block of selected entries that the checks read, found once a block.
  struct TCamposLan {
    TField* PagRec = nullptr;
    TField* TipoContabil = nullptr;
    TField* Classificacao = nullptr;
    TField* Moeda = nullptr;
    TField* CodColCfo = nullptr;
    TField* CodCfo = nullptr;
    TField* CodReceita = nullptr;
    TField* CodAplicacao = nullptr;
    TField* IdFat = nullptr;
    TField* CodTdo = nullptr;
    TField* NumBloqueios = nullptr;
    TField* CodColCxa = nullptr;
    TField* CodCxa = nullptr;
    TField* CodFilial = nullptr;
    TField* CodDepto = nullptr;
    TField* CodCCusto = nullptr;
    TField* Tabelas[5] = {};
    void Encontra(TDataSet* Lan);
  };
  TComparativo Comparativo(const TCamposLan& Lan);
  bool IRCompativel(const TComparativo& A, const TComparativo& B);
  void ComparaComuns(const TCamposLan& Lan, bool Primeiro);
  void ConfiguraDetalhes();
  void qLanAfterScrollFat(TDataSet* D);
  void qLanBeforePostFat(TDataSet* D);
  void qLanAfterPostFat(TDataSet* D);
  void qLanBeforeDeleteFat(TDataSet* D);
  void qLanNewRecordFat(TDataSet* D);
  void CopiaParametros(TDataSet* D);
  void InsereParcela(Currency Valor, int Indice);
  void RateiosParcela(bool Ultimo);
  void AcertaRateiosParcela();
  void ComplementoParcela();
  void TributosParcela(bool Ultimo, bool Primeiro);
  void CobrancaParcela();
  void FinalizaParcelas();
  void AtualizaLancamentosFaturados();
  void AtualizaOrcamento(int IdLan, bool Adiciona);
  void SomaRateios(const QString& Tabela, TQXSClientDataSet* Destino, bool PorDepto, Currency& Total);
  Currency Parte(Currency Valor) const;
  QString NumeroComZeros(const QString& Numero) const;
  void Progresso();
  void PluginFatura(const QString& Evento);

  QStringList FLancamentos;
  int FN = 0;
  Currency FRazao;
  Currency FResto;
  bool FPorQuantidade = true;
  int FIntervalo = 30;
  bool FMensal = false;
  Currency FTotalMulta, FTotalBruto, FTotalCCusto, FTotalDepto;
  bool FRateiaCCusto = false, FRateiaDepto = false;
  bool FCalculaIR = false, FModoIR = false;
  bool FRedistribui = true, FValorAlterado = false, FSemCopia = false, FCancelaDetalhes = true;
  int FMaxBloqueios = 0;
  int FRegistrosFatura = 0;
  TValorComum FCaixa, FFilial, FDepto, FCCusto, FTabelas[5];
  QVariantMap FComplemento;
  QHash<QString, QString> FPessoas;
  TDataSetNotifyEvent FAntesGravarFat, FAntesExcluirBase, FNovoBase;
};
