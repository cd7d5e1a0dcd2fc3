#pragma once
#include "core/Currency.h"
#include "core/StringList.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>

class TField;
class TQXSClientDataSet;

// Rows of one table fetched by key and kept: a key asked again is served from memory.
class TLookupCache : public TObject {
public:
  // No selected fields: every column.
  TLookupCache(const QString& Tabela, const QStringList& CamposChave, const QStringList& CamposSelecionados = {},
               const QString& Condicao = QString());
  ~TLookupCache() override;

  // True when a row of these key values (in key order) is kept or could be fetched; the
  // cache is then on it. Any empty key value gives False without a query.
  bool Busca(const QVariantList& Valores);
  // The field of that row; nullptr when there is none.
  TField* Campo(const QVariantList& Valores, const QString& Nome);
  const QString& SQLBusca() const { return FSQLBusca; }

private:
  bool RegistroAtual(const QVariantList& Valores) const;

  QString FTabela;
  QString FCondicao;
  QString FSQLBusca;
  QStringList FCamposChave;
  QVariantList FValoresChave;
  QStringList FCamposSelecionados;
  std::unique_ptr<TQXSClientDataSet> FCache;
};

// "Select " and the fields joined with ",".
QString MontaSelect(const QStringList& Campos);
QString MontaSelect(const QString& Campos);
// The first row's value of the field (or values of the fields), Null without a row; the
// values are bound by position.
QVariant BuscaValor(const QString& SQL, const QString& Campo, const QVariantList& Valores);
QVariantList BuscaValor(const QString& SQL, const QStringList& Campos, const QVariantList& Valores);
// The default for Null; an empty text is no Null.
QVariant ValorPadraoSeNulo(const QVariant& Valor, const QVariant& Padrao);

// One row of a registry, read at every call, of the session's company unless a company
// is given. Each takes one field (a value) or several (their values).
QVariant BuscaCampoProduto(int IdPrd, const QString& Campo);
QVariantList BuscaCampoProduto(int IdPrd, const QStringList& Campos);
QString CodigoProduto(int IdPrd, const QString& Padrao);
// By the general parameters: trade name, description or auxiliary description; the trade
// name when that is empty.
QString DescricaoProduto(int IdPrd, const QString& Padrao);
QVariant BuscaCampoCfo(int CodColigada, const QString& CodCfo, const QString& Campo);
// The corporate name when the parameters say "R", else the trade name.
QString NomeCfo(int CodColigada, const QString& CodCfo, const QString& Padrao);
QVariant BuscaCampoVendedor(const QString& CodVen, const QString& Campo);
QString NomeVendedor(const QString& CodVen, const QString& Padrao);
QVariant BuscaCampoFilial(int CodFilial, const QString& Campo);
QString NomeFantasiaFilial(int CodFilial, const QString& Padrao);
QVariant BuscaCampoCondPagto(const QString& CodCpg, const QString& Campo);
QString NomeCondPagto(const QString& CodCpg, const QString& Padrao);
QVariant BuscaCampoUnidade(const QString& CodUnd, const QString& Campo);
QVariantList BuscaCampoUnidade(const QString& CodUnd, const QStringList& Campos);
QString DescricaoUnidade(const QString& CodUnd, const QString& Padrao);
QString BuscaUnidadeBase(const QString& CodUnd, const QString& Padrao);
QVariant BuscaCampoFabricante(const QString& CodFab, const QString& Campo);
QVariant BuscaCampoDepartamento(int CodFilial, const QString& CodDepartamento, const QString& Campo);
QVariant BuscaCampoLocal(int CodFilial, const QString& CodLoc, const QString& Campo);
QVariant BuscaCampoTransportadora(const QString& CodTra, const QString& Campo);
QString NomeTransportadora(const QString& CodTra, const QString& Padrao);
QVariant BuscaCampoCotacao(const QString& CodCotacao, const QString& Campo);
QVariant BuscaCampoMovimento(int IdMov, const QString& Campo);
QVariantList BuscaCampoMovimento(int IdMov, const QStringList& Campos);
QString DescricaoMotivo(const QString& CodMotivo, const QString& Padrao);
QVariant BuscaCampoParametro(const QString& Campo);
QVariantList BuscaCampoParametro(const QStringList& Campos);
QVariant BuscaCampoTipoMovimento(const QString& CodTmv, const QString& Campo);
QString NomeTipoMovimento(const QString& CodTmv, const QString& Padrao);
double AliquotaInterestadual(const QString& EstadoOrigem, const QString& EstadoDestino);
QVariant BuscaCampoColigada(int CodColigada, const QString& Campo);
QVariantList BuscaCampoColigada(int CodColigada, const QStringList& Campos);
QVariant BuscaCampoVendedorUsuario(const QString& Campo);
QString BuscaVendedorUsuario(const QString& Padrao);
QVariant BuscaCampoParametroNatureza(const QString& Campo);
QVariant BuscaCampoProdutoLocal(int CodFilial, const QString& CodLoc, int IdPrd, const QString& Campo);
Currency ValorProdutoLocal(int CodFilial, const QString& CodLoc, int IdPrd, Currency Padrao, const QString& Campo);
QVariant BuscaCampoCustoFilial(int IdPrd, int CodFilial, const QString& Campo);
double BuscaCustoMedio(int IdPrd, int CodFilial);
QVariant BuscaCampoNatureza(int IdNat, const QString& Campo);
QString CodigoNatureza(int IdNat, const QString& Padrao);
QVariant BuscaCampoProdutoCfo(int IdPrd, int CodColCfo, const QString& CodCfo, const QString& Campo);
bool CentroCustoPermiteLancamento(const QString& CodCCusto);
QVariant BuscaCampoCentroCusto(int CodColigada, const QString& CodCCusto, const QString& Campo);
QString CodigoFabricanteProduto(int IdPrd);

// Conditions of lookups of masked codes (at most 255 characters). A mask of nothing but
// "Q" (or empty) restricts nothing but the company.
QString FiltroMascara(const QString& Mascara, const QString& Campo);
QString FiltroMascaraPermiteLanc(const QString& Mascara, const QString& Campo);
QString FiltroMascaraFilial(const QString& Mascara, const QString& Campo, int CodFilial);
// Sellers of the mask and branch (0: any) that serve the party kinds of a movement type.
QString FiltroVendedor(const QString& Mascara, const QString& TipoA, const QString& TipoB, int CodFilial,
                       const QString& Classe);
