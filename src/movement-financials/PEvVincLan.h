#pragma once
#include "QXSChild.h"
#include "QXSForm.h"
#include "core/Currency.h"
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class TClientDataSet;
class TDataSet;
class TField;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSDBEditDate;
class TQXSLookupSearchKey;
class TQXSQuery;
class TdmVinculo;
class TfPEmBaixa;

// A statement with its values in the order of their "?" marks (values bind by position).
struct TSqlVinculo {
  QString Texto;
  QVariantList Valores;
  TSqlVinculo& Add(const QString& Peca, const QVariantList& V = {});
  TSqlVinculo& Add(const TSqlVinculo& Outra);
  // The text with numbered parameters.
  QString Final() const;
};

// "Vinculação de Lançamentos ": links one entry (the origin) to returns (type 1), to
// advances it consumes (2), from a settled advance to the entries it pays (22) or from a
// credit note to the entries it covers (3). The lists change in memory; OK writes the
// links and the totals they change in one transaction.
class TfvVincLan : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfvVincLan(QWidget* Owner = nullptr);
  ~TfvVincLan() override;

  // Link types.
  static constexpr int tvDevolucao = 1;
  static constexpr int tvAdiantamento = 2;
  static constexpr int tvAdiantamentoLan = 22;
  static constexpr int tvNotaCredito = 3;

  QLabel* panValLan;
  QWidget* Panel3;
  QWidget* pnlVincParcial;
  TQXSDBEdit* cValorVinculado;
  TQXSDBEdit* cPercentual;
  QLabel* panTotal;
  QLabel* panLiquido;
  TQXSDBGrid* dbgVinc;
  QGroupBox* grpVencimento;
  TQXSDBEditDate* dtVencInicio;
  TQXSDBEditDate* dtVencFim;
  QLabel* lblFilial;
  TQXSDBEdit* cCodFilial;
  QLabel* cDescFilial;
  QPushButton* btnAplicFiltro;
  QWidget* PnlLanNaoVinculados;
  QToolButton *sbtnVinc, *sbtnDesvinc, *sbtnVincAll, *sbtnDesvincAll;
  QWidget* pnlCliFor;
  TQXSLookupSearchKey* LskCodCFo;
  TQXSLookupSearchKey* LskNomeCFo;
  QPushButton* btnLocaliza;
  QLabel* panTotSel;
  TQXSDBGrid* dbgNaoVinc;
  QPushButton *btnOK, *btnCancelar, *btnAjuda;

  // The linked entries (for types 1 and 3 every row the link may reach, shown filtered
  // to those whose relation column holds the origin), the candidates and the work tables.
  TClientDataSet* Vinculados;
  TClientDataSet* wtVincParcial;
  TClientDataSet* wtFilial;
  TClientDataSet* wtCliFor;
  TQXSDataSource *dsVinculados, *dsNaoVinculados, *dsVincParcial, *dsFilial, *dsCliFor;
  std::unique_ptr<TQXSQuery> qLanVinculo;

  // Prepares the form (the caller shows it modally and frees it).
  void AbreVinculo(int Tipo, int IdLan, const QString& CondicaoExtra, bool RepassaBaixa);

  void FormShow();
  bool FormCloseQuery();
  void btnOKClick();
  virtual void btnAjudaClick();
  void sbtnVincClick();
  void sbtnDesvincClick();
  void sbtnVincAllClick();
  void sbtnDesvincAllClick();
  void btnAplicFiltroClick();
  void btnLocalizaClick();
  void dbgNaoVincCellClick();

  int Tipo() const { return FTipo; }
  Currency TotalVinculado() const { return FTotal; }
  // Links or relations not yet written.
  bool AlteracoesPendentes() const;

  bool CloseQuery() override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  TField* V(const char* Campo) const;
  TField* O(const char* Campo) const;
  TField* N(const char* Campo) const;
  TDataSet* NaoVinc() const;
  QString Dinheiro(Currency Valor, int Decimais = 2) const;
  int TipoDocumento(const QString& CodTdo) const;
  void ChecaOrigem(int Especie);
  void MontaConsultas();
  TSqlVinculo CondicaoCliFor(int CodColCfo, const QString& CodCfo) const;
  void LeLista(const TSqlVinculo& Sql, const std::function<void(TDataSet*)>& Linha);
  void AbreVinculados();
  void CarregaNaoVinculados(int CodColCfo, const QString& CodCfo);
  void CopiaLinha(TDataSet* De, TDataSet* Para, bool SemRelacao);
  QList<int> Selecionados(TQXSDBGrid* Grid, TDataSet* Lista) const;
  void VinculaIds(const QList<int>& Ids);
  void VinculaLancamento(int IdLan);
  void VinculaAdiantamento();
  void DesvinculaIds(const QList<int>& Ids);
  void AtualizaTotais();
  Currency ValorNaMoedaVinculo(TDataSet* Linha, Currency Valor) const;
  Currency ValorMaximoParcial() const;
  void ValidaValorParcial(Currency Lembrado);
  void VinculadosAfterScroll();
  void wtVincParcialPercentualSetText(const QString& Texto);
  void ValorVinculadoSetText(const QString& Texto);
  void VerificaValorDevolucao();
  void VerificaValorLiquido();
  void GravaValoresVinculo();
  void GravaRelacoes();
  void EntregaBaixa();

  int FTipo = 0;
  int FIdLan = 0;
  bool FRepassaBaixa = false;
  Currency FValorParcialAntes;
  QString FMoedaCaixa;
  Currency FTotal;
  QString FCampoRelacao;
  QString FCondicaoExtra;
  int FPagRec = 0;
  int FCodColCfo = 0;
  QString FCodCfo;
  QString FMoedaTotal;
  bool FAjustando = false;
  bool FSemEventos = false;
  TSqlVinculo FVinculadosSql, FNaoAntes, FNaoDepois;
  bool FComPlugin = false;
  QString FCondicaoPlugin;
  TdmVinculo* FVinculo = nullptr;
  TfPEmBaixa* FBaixa = nullptr;
};

// The inventory module's link form: only its help button differs.
class TfvMDVincLan : public TfvVincLan {
  Q_OBJECT
public:
  explicit TfvMDVincLan(QWidget* Owner = nullptr);
  void btnAjudaClick() override;
};

// "Moeda do Vínculo": which currency an advance link is counted in.
class TfPEdMoedaVinculo : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfPEdMoedaVinculo(QWidget* Owner = nullptr);
  QComboBox* cMoedaVinculo;
  QPushButton *btnOK, *btnCancelar;
  // The modal result; Moeda is the entry's currency when the second line was confirmed.
  static int Escolhe(const QString& MoedaLancamento, const QString& MoedaCaixa, QString& Moeda);
};

// Opens the inventory link form for one entry (type, IDLAN, extra condition) as the
// return-link dialog's financial step does.
void AbreVinculoLancamentoMD(int Tipo, int IdLan, const QString& Condicao);
