#pragma once
#include "ui/Forms.h"
#include <QtCore/QStringList>

class TQXSQuery;
class TUpdateSQL;
class TClientDataSet;
class TDataSet;

// Piece kinds of a stone product (TIPOPRD); 0 stands for no kind.
enum TTipoPrd {
  tpNenhum = 0,
  tpBloco = 1,
  tpChapaBruta = 2,
  tpChapaBeneficiada = 3,
  tpRecortadoPadrao = 4,
  tpRecortadoPersonalizado = 5,
  tpSubProduto = 6,
  tpInsumo = 7
};

// The piece kind of a product (PorLote false: Id is IDPRD) or of a lot's product (Id is
// IDLOTE) in a company; 0 when none is assigned. Reads the kind views when the database has
// them, otherwise the mapping of the product's classification code.
int LeTipoPrd(int CodColigada, int Id, bool PorLote);

// A stone quantity rounded to three decimals on the exact decimal value: a fourth decimal
// 5 is dropped, any other rounds to the nearest. The sign is kept. Decimais is not used:
// stone quantities always have three decimals.
double ArredondaPorDecimal(int Decimais, double Valor);

// The quantity of one measure set of a lot of the kind: length x height x third dimension
// for a block, length x height for any other kind; a lot of cut pieces (kinds 4 and 5)
// created for QtdUnd pieces is that many times length x height. Exact, rounded as above.
double QuantidadeLote(int TipoPrd, double Comprimento, double Altura, double Espessura, int QtdUnd = 1);

// The photo folder of a lot under the installation root, ending with a separator.
QString RetPathFoto5(int IdLote);

// The one stone lot data module: loads one lot with what hangs on it, saves it with its
// checks, validation sentences and change log in one transaction, and deletes it.
class TdmLotesCustom : public TDataModule {
  Q_OBJECT
public:
  explicit TdmLotesCustom(QObject* Owner = nullptr);
  ~TdmLotesCustom() override;

  TQXSQuery* qLotes = nullptr;
  TUpdateSQL* updLotes = nullptr;
  TQXSQuery* qLotePrd = nullptr;
  TUpdateSQL* updLotePrd = nullptr;
  TQXSQuery* qCompl = nullptr;
  TUpdateSQL* updCompl = nullptr;
  TQXSQuery* Movimentacao = nullptr;
  TQXSQuery* qMovimentacao = nullptr;
  TQXSQuery* qLog = nullptr;
  TQXSQuery* qFoto = nullptr;
  TUpdateSQL* updFoto = nullptr;
  TQXSQuery* qCusto = nullptr;
  TUpdateSQL* updCusto = nullptr;
  TQXSQuery* qAuxLote = nullptr;
  TUpdateSQL* updAuxLote = nullptr;
  TClientDataSet* cdsSelecao = nullptr;

  // The after-scroll handler of qLotes as made here.
  std::function<void(TDataSet*)> qLotesAfterScrollProprio;

  // Loads lot IdLote of company CodColigada.
  void CarregaLote(int CodColigada, int IdLote);

  // Rack totals from its lots: net square metres and number of lots.
  void atualizacavalete(const QString& CodCavalete);
  // The same with the total rounded to three decimals; nothing for an empty code.
  void AtualizaCavaletes(const QString& CodCavalete);
  double ArredondaPorDecimal(int Decimais, double Valor) const { return ::ArredondaPorDecimal(Decimais, Valor); }

  // The statements of qCompl for its current columns.
  QString MontaSQLExclusaoCompl() const;
  QString MontaSQLAlteracaoCompl() const;
  QString MontaSQLInclusaoCompl() const;

private:
  void qLotesAfterScroll(TDataSet* D);
  void qLotesCalcFields(TDataSet* D);
  void qLotesBeforePost(TDataSet* D);
  void qLotesAfterPost(TDataSet* D);
  void qLotesAfterCancel(TDataSet* D);
  void qLotesBeforeDelete(TDataSet* D);
  void qLotesAfterDelete(TDataSet* D);
  void qComplBeforePost(TDataSet* D);
  void qLotePrdBeforePost(TDataSet* D);
  void qAuxLoteCalcFields(TDataSet* D);
  void qAuxLoteBeforePost(TDataSet* D);
  void qAuxLoteAfterPost(TDataSet* D);
  void qAuxLoteBeforeDelete(TDataSet* D);
  void qAuxLoteAfterDelete(TDataSet* D);
  void GravaEmTransacao(const std::function<void()>& Gravacao);
  void EditaLote();
  void GravaLog(const QString& Tabela, const QString& Campo, const QVariant& Anterior, const QVariant& Atual);
  void ValidaSentencas(int IdLote);
  int LoteAtual() const;

  QString FSqlLotes;
  struct TLogPendente {
    QString Campo;
    QVariant Anterior, Atual;
  };
  QList<TLogPendente> FLogCaixa;
  int FTipoLote = 0;
  int FIdLoteExcluido = 0;
  QString FCavaleteExcluido;
  bool FTransacaoExclusao = false;
};

extern TdmLotesCustom* dmLotesCustom;
