#pragma once
#include "ui/Forms.h"
#include <QtCore/QSet>
#include <QtCore/QString>

class TDataSet;
class TDatabase;
class TQXSQuery;
class TUpdateSQL;

// The products of the current company (TPRD) with the rows kept with a product: the
// stock data per branch and location, the history text and the complementary row, and
// the product's composition (its structure of type "N" in KESTRUTURA and the components
// in KCOMPONENTE). A product is saved or cancelled as a whole: its row, and for a new one
// its history and complementary rows, are written in one transaction; a deletion removes
// the product, every row of its satellite tables and its composition in one transaction,
// and is refused while other tables use the product.
class TdmProduto : public TDataModule {
  Q_OBJECT
public:
  explicit TdmProduto(QObject* Owner = nullptr);
  ~TdmProduto() override;

  TQXSQuery* qPrd = nullptr;
  TQXSQuery* qPrdLocInfo = nullptr;
  TQXSQuery* qHistorico = nullptr;
  TQXSQuery* TPrdCompl = nullptr;
  TQXSQuery* Estrutura = nullptr;
  TQXSQuery* Componente = nullptr;

  // The products of the current company; Where, when given, narrows them (a condition
  // of the list view's filter, built with parameters).
  void AbreProdutos(const QString& Where = QString(), const QVariantList& Valores = {});
  // Opens the rows kept with the current product.
  void AbreDetalhes();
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
  TUpdateSQL* uPrd = nullptr;
  TUpdateSQL* upLocinfo = nullptr;
};

extern TdmProduto* dmProduto;

// The module is made again at every company selection.
void RegistraDmProduto();
