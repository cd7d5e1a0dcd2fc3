#pragma once
#include "MDDadosApp.h"
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class TCacheParGerais;
class TCacheParItemGerais;
class TCacheProduto;
class TCacheTMV;
class TClientDataSet;
class TDataSet;
class TDatabase;
class TTMV;

// Opens one row of a table by its key.
class TLookupServices : public TMdDBTempServices {
public:
  using TMdDBTempServices::TMdDBTempServices;
  // The open row (the caller owns it), or nullptr without key fields. Tabela and
  // CamposChave ("A;B") must be known names; the values are bound by position.
  std::unique_ptr<TDataSet> AbreRegistro(const QString& Tabela, const QString& CamposChave,
                                         const QVariantList& Valores);
  // The statement AbreRegistro runs; empty without key fields.
  static QString SQLRegistro(const QString& Tabela, const QString& CamposChave);
};

// The rows of one table already looked up, by key; they stay until the object is freed.
class TLookupCacheServices : public TObject {
public:
  TLookupCacheServices(const QString& Contexto, const QString& CamposChave, const QString& Tabela,
                       TDatabase* Connection = nullptr);
  ~TLookupCacheServices() override;

  // A different table empties the rows, clears the key fields and rebuilds the structure.
  void DefineTabela(const QString& Tabela);
  void SetCamposChave(const QString& CamposChave);
  const QString& Tabela() const { return FTabela; }
  const QString& CamposChave() const { return FCamposChave; }
  TClientDataSet* Linhas() const { return FLinhas.get(); }
  // The field of the row with that key; an invalid value when there is no such row
  // (nothing kept, so the next request asks again).
  QVariant Valor(const QString& Campo, const QVariantList& Chave);
  // Keeps at once the rows of the table that meet Condicao (a condition on its columns with
  // markers for Valores), as many requests for their keys would; rows kept stay as they are.
  void Carrega(const QString& Condicao, const QVariantList& Valores);
  // The same answer, the key given as its parts: a row already kept is found without
  // building a list of values.
  template <class... T> QVariant ValorDe(const QString& Campo, const T&... Partes)
  {
    if (FTabela.isEmpty() || FCamposChave.isEmpty())
      return QVariant();
    FChave.resize(0);  // keeps the buffer
    (AnexaChave(FChave, Partes), ...);
    const auto it = FIndice.constFind(FChave);
    if (it == FIndice.constEnd())
      return Valor(Campo, QVariantList{QVariant(Partes)...});
    return ValorLinha(Campo, *it);
  }

private:
  static void ChaveTexto(const QVariantList& Chave, QString& Texto);
  static void AnexaChave(QString& Texto, int Valor);
  static void AnexaChave(QString& Texto, const QString& Valor);
  QVariant ValorLinha(const QString& Campo, int Linha);
  // Keeps the current row of Q (the table's columns) under the key text Chave.
  void Guarda(TDataSet* Q, const QString& Chave);
  // Linhas open with the table's columns as Q has them.
  void Estrutura(TDataSet* Q);
  void Reindexa();

  std::unique_ptr<TLookupServices> FServicos;
  std::unique_ptr<TClientDataSet> FLinhas;
  QString FTabela;
  QString FCamposChave;
  // the rows of Linhas as values, their columns by name and their positions by key
  QList<QVariantList> FValores;
  QHash<QString, int> FColunas;
  QHash<QString, int> FIndice;
  QString FChave;  // the key text of the request, its buffer kept
  QString FSQL;  // the statement of a row, built once per table and key fields
  // the last field asked for and its column
  QString FUltimoCampo;
  int FUltimaColuna = -1;
};

// The production module's status texts of a movement and of an item of one company.
using TStatusProducaoMovimentoFn = std::function<QString(int CodColigada, int IdMov)>;
using TStatusProducaoItemFn = std::function<QString(int CodColigada, int IdMov, int NSeqItmMov, int IdPrd)>;
// Installed by the production link; until then the texts are empty.
void InstalaStatusProducao(TStatusProducaoMovimentoFn Movimento, TStatusProducaoItemFn Item);

// Texts of the calculated fields of movements: descriptions of codes and status letters,
// with caches of its own so that it also serves a data module on its own connection.
class TMovLookupCalcServices : public TMdDBTempServices {
public:
  explicit TMovLookupCalcServices(const QString& Contexto, TDatabase* Connection = nullptr);
  ~TMovLookupCalcServices() override;

  TTMV* TipoMovimento(const QString& CodTmv);
  static QString TipoProdutoTexto(const QString& Codigo);
  static QString MovImpressoTexto(const QString& Codigo);
  static QString StatusComprasTexto(const QString& Codigo);
  QString StatusSeparacaoTexto(const QString& StatusSeparacao, const QString& CodTmv);
  static QString SimNaoTexto(qint16 Flag);
  QString StatusTexto(const QString& Status, const QString& CodTmv, bool TemObjetoRN, int FlagAgrupadoPecuno,
                      int IdMovLctPecuno, int IdMovPedDesdobrado, int IdMov);
  QString StatusProducaoTexto(int IdMov, const QString& CodTmv);
  QString StatusProducaoItemTexto(int IdMov, int NSeqItmMov, const QString& CodTmv, int IdPrd);
  // A code that is not a number raises the conversion error.
  static QString SituacaoRecolhimentoTexto(const QString& Codigo);
  QVariant ContaContabil(int CodColConta, const QString& CodConta, const QString& Campo, const QVariant& Padrao);
  QVariant ContaGerencial(int CodColContaGer, const QString& CodContaGer, const QString& Campo, const QVariant& Padrao);
  QVariant LoteProduto(int CodColigada, int IdLote, const QString& Campo, const QVariant& Padrao);
  QVariant ItemGrade(int CodColigada, const QString& CodGrd, int NSeqItmGrd, const QString& Campo,
                     const QVariant& Padrao);
  QVariant FormaPagamento(int CodColigada, int IdFormaPagto, const QString& Campo, const QVariant& Padrao);
  QString ProdutoCompostoTexto(int IdPrd);
  double ValorTotalItem(TDataSet* Itens, const QString& CodTmv);
  QString SQLMovimentosCTRC();
  QString FiltroFilialComLocal();
  QString CampoDescricaoFilial();
  static QString DescricaoRevisao(int Revisao);
  static QString SQLProjetos();

  TLookupCacheServices* CacheConta() const { return FCacheConta.get(); }
  TLookupCacheServices* CacheLote() const { return FCacheLote.get(); }

private:
  template <class... T> static QVariant ValorCache(TLookupCacheServices* Cache, const QString& Campo,
                                                   const QVariant& Padrao, const T&... Chave)
  {
    QVariant v = Cache->ValorDe(Campo, Chave...);
    if (v.isValid())
      return v;
    return Padrao;
  }
  TCacheParItemGerais* ParametrosGerais();
  int Coligada();

  std::unique_ptr<TLookupCacheServices> FCacheConta, FCacheContaGerencial, FCacheLote, FCacheItemGrade,
      FCacheFormaPagto;
  std::unique_ptr<TCacheTMV> FCacheTiposMov;
  std::unique_ptr<TCacheProduto> FCacheProdutos;
  std::unique_ptr<TCacheParGerais> FParametrosGerais;
};
