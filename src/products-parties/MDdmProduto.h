#pragma once
#include "db/DbTypes.h"
#include "ui/Forms.h"
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <memory>

class TCampoComplementarCalc;
class TClientDataSet;
class TComplSmartDataSet;
class TDataSet;
class TDatabase;
class TField;
class TQXSQuery;
class TUpdateSQL;

// The products of the current company (TPRD) with the rows kept with a product: the
// stock data per branch and location, the history text and the complementary row, and
// the product's composition (its structure of type "N" in KESTRUTURA and the components
// in KCOMPONENTE). A product is saved or cancelled as a whole: its row, and for a new one
// its history and complementary rows, are written in one transaction; a deletion removes
// the product, every row of its satellite tables and its composition in one transaction,
// and is refused while other tables use the product. The detail rows of the product under
// edit (taxes, accounts, sellers, similar products, suppliers and their prices, bar codes,
// units, families, municipal taxes) are kept in cached updates and written with the
// product's save, in the same transaction.
class TdmProduto : public TDataModule {
  Q_OBJECT
public:
  explicit TdmProduto(QObject* Owner = nullptr);
  ~TdmProduto() override;

  TQXSQuery* qPrd = nullptr;
  TQXSQuery* qPrdLocInfo = nullptr;
  TQXSQuery* qHistorico = nullptr;
  TQXSQuery* TPrdCompl = nullptr;
  TQXSQuery* qPrdCfoCompl = nullptr;
  TQXSQuery* Estrutura = nullptr;
  TQXSQuery* Componente = nullptr;

  // Details of the current product, written with it.
  TQXSQuery* TTrbPrd = nullptr;
  TQXSQuery* TPrdHst = nullptr;
  TQXSQuery* TPrdDeb = nullptr;
  TQXSQuery* TPrdCred = nullptr;
  TQXSQuery* TPrdRat = nullptr;
  TQXSQuery* qPrdVen = nullptr;
  TQXSQuery* qPRDSimilar = nullptr;
  TQXSQuery* qPrdCfo = nullptr;
  TQXSQuery* qPrdCfoHist = nullptr;
  TQXSQuery* qCodigoEAN = nullptr;
  TQXSQuery* qUnidadeMedida = nullptr;
  TQXSQuery* TPRDFamilia = nullptr;
  TQXSQuery* TTrbMun = nullptr;
  TQXSQuery* qIRRF = nullptr;
  TQXSQuery* qPar = nullptr;

  // Lookups of the edit form.
  TQXSQuery* LookTFab = nullptr;
  TQXSQuery* LookMoeda = nullptr;
  TQXSQuery* LookUnidade = nullptr;
  TQXSQuery* LookUnidadeBase = nullptr;
  TQXSQuery* LookCpg = nullptr;
  TQXSQuery* LookTTB[5] = {};
  TQXSQuery* LookTrb = nullptr;
  TQXSQuery* LookChistp = nullptr;
  TQXSQuery* LookCCusto = nullptr;
  TQXSQuery* LookFilial = nullptr;
  TQXSQuery* LookDepto = nullptr;
  TQXSQuery* LookNomeFantasia = nullptr;
  TQXSQuery* LookMunicipio = nullptr;
  TClientDataSet* LookTipoContaPrd = nullptr;
  TClientDataSet* LookSimNao = nullptr;
  TClientDataSet* LookPrdInativo = nullptr;
  TClientDataSet* LookTipoFaturamentoCnt = nullptr;
  TClientDataSet* LookTipoCalculoCusto = nullptr;
  TClientDataSet* LookPrecosPrd = nullptr;
  TClientDataSet* LookPrdComp = nullptr;

  // The products of the current company; Where, when given, narrows them (a condition
  // of the list view's filter, built with parameters).
  void AbreProdutos(const QString& Where = QString(), const QVariantList& Valores = {});
  // Opens the rows kept with the current product; a dataset another user opened is only
  // counted. FechaDetalhes gives them back.
  void AbreDetalhes();
  void FechaDetalhes();
  // The complementary fields of the current product, one row per field.
  TComplSmartDataSet* Complementos() const { return FComplementos.get(); }
  void LimpaComplementos();
  // The complementary fields of the current supplier of the product, one row per field.
  // Values confirmed in the supplier's dialog are kept and written with the product's save.
  TComplSmartDataSet* ComplementosCfo() const { return FCfoComplementos.get(); }
  void AbreComplementosCfo();
  void GuardaComplementosCfo();
  void FechaComplementosCfo();
  // The supplier's price and validity as last read.
  double ValorCfoLido() const { return FValorCfoLido; }
  QDateTime ValidadeCfoLida() const { return FValidadeCfoLida; }
  // The text of a write error of the products or their sellers (engine codes 9729, 9733,
  // 9734 have their own).
  static QString MensagemErroGravacao(const std::exception& E, bool Vendedores);
  // The kind of a seller (VENDECOMPRA) and of a similar product (TIPOSIMILAR) as shown.
  static QString TipoVendedor(const QVariant& VendeCompra);
  static QString TipoSimilar(int TipoSimilar);
  // The text shown for the current component: code - name (quantity).
  QString DescricaoComponente();

  void qPrdBeforeOpen(TDataSet* DataSet);
  void qPrdAfterOpen(TDataSet* DataSet);
  void qPrdAfterScroll(TDataSet* DataSet);
  void qPrdNewRecord(TDataSet* DataSet);
  void qPrdBeforePost(TDataSet* DataSet);
  void qPrdAfterPost(TDataSet* DataSet);
  void qPrdAfterCancel(TDataSet* DataSet);
  void qPrdBeforeDelete(TDataSet* DataSet);
  void qPrdAfterDelete(TDataSet* DataSet);
  void qPrdLocInfoBeforeOpen(TDataSet* DataSet);
  void qPrdLocInfoNewRecord(TDataSet* DataSet);
  void qPrdLocInfoBeforePost(TDataSet* DataSet);
  void qPrdLocInfoAfterPostDelete(TDataSet* DataSet);
  void qPrdLocInfoAfterCancel(TDataSet* DataSet);
  void EstruturaNewRecord(TDataSet* DataSet);
  void ComponenteBeforeInsert(TDataSet* DataSet);
  void ComponenteNewRecord(TDataSet* DataSet);
  void ComponenteBeforePost(TDataSet* DataSet);
  void ComponenteAfterDelete(TDataSet* DataSet);
  void TTrbPrdBeforeInsert(TDataSet* DataSet);
  void TPrdCredDebNewRecord(TDataSet* DataSet, int Tipo);
  void TPrdCredDebBeforeDelete(TDataSet* DataSet);
  void qPrdVenCODVENValidate(TField* Sender);
  void qPRDSimilarCODIGOPRDValidate(TField* Sender);
  void qPRDSimilarBeforePost(TDataSet* DataSet);
  void qPrdCfoAfterOpen(TDataSet* DataSet);
  void qPrdCfoAfterScroll(TDataSet* DataSet);
  void qPrdCfoNewRecord(TDataSet* DataSet);
  void qPrdCfoBeforeDelete(TDataSet* DataSet);
  void qPrdCfoHistBeforeInsert(TDataSet* DataSet);
  void qPrdCfoHistNewRecord(TDataSet* DataSet);
  void qCodigoEANNewRecord(TDataSet* DataSet);
  void qCodigoEANBeforeDelete(TDataSet* DataSet);
  void LookPrecosPrdAfterOpen();
  void LookTipoCalculoCustoBeforeOpen();

  // Whether another product of the company has a code under Codigo (compared byte-wise:
  // the codes after Codigo up to Codigo followed by "ZZZ").
  static bool ExistemSubordinados(int CodColigada, const QString& Codigo);
  // Raises when Componente would make a cycle in the composition of the product that owns
  // CodEstrutura: the component is the product itself, or a structure holding the product
  // (at any depth, through every structure that holds it) belongs to the component.
  static void VerificaCicloComposicao(int CodColigada, const QString& CodEstrutura, int Componente);
  // The LIKE pattern of the codes a billing classification lookup offers under Mascara.
  static QString PadraoCodigoTabela(const QString& Mascara);

private:
  void CriaDetalhes();
  void CriaConsultas();
  QList<TQXSQuery*> Detalhes() const;
  // The cached details in the order their deletions are written, and in the order the
  // rest is written.
  QList<TQXSQuery*> DetalhesExclusao() const;
  QList<TQXSQuery*> DetalhesInclusao() const;
  void ReabreDetalhes();
  void CarregaComplementos();
  void GravaComplementos(TDatabase* Db, int CodColigada, int IdPrd);
  void GravaComplementosCfo(TDatabase* Db, int CodColigada, int IdPrd);
  void AplicaNaFase(TDataSet* D, TUpdateKind UpdateKind, TUpdateAction& UpdateAction);
  void RegistraConsultaProduto();
  void RemoveConsultaProduto();
  void VerificaTributosPorTipo(TDataSet* D);
  void VerificaCodigoAuxiliarUnico(TDataSet* D);
  void MontaAtualizacaoProduto();
  void GravaProduto(bool Novo, int CodColigada, int IdPrd);
  void ExcluiSatelites(TDatabase* Db, int CodColigada, int IdPrd);
  void ExcluiEstruturaProduto(TDatabase* Db, int CodColigada, int IdPrd);
  QString FSQLOriginal;
  QString FReduzidoPrevisto;
  QSet<int> FNovos;
  bool FExcluindo = false;
  bool FAtualizacaoMontada = false;  // uPrd's statements fit the open dataset's fields
  bool FFaseExclusao = false;
  QString FUltimoErro;
  // suppliers removed from the product: their price history and complementary rows go
  // with them when the product is saved
  QList<QVariantList> FCfoExcluidos;
  int FProximoHist = 1;
  double FValorCfoLido = 0;
  QDateTime FValidadeCfoLida;
  std::unique_ptr<TComplSmartDataSet> FComplementos;
  std::unique_ptr<TComplSmartDataSet> FCfoComplementos;
  // complementary values of suppliers confirmed and not saved yet
  struct TComplCfoPendente {
    int CodColCfo = 0;
    QString CodCfo;
    QList<QPair<QString, QString>> Valores;
  };
  QList<TComplCfoPendente> FCfoComplPendentes;
  std::unique_ptr<TCampoComplementarCalc> FCalcComplementar;
  TUpdateSQL* uPrd = nullptr;
  TUpdateSQL* upLocinfo = nullptr;
};

extern TdmProduto* dmProduto;

// The module is made again at every company selection.
void RegistraDmProduto();
