#pragma once
#include "core/Currency.h"
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <optional>

class TDataSet;
class TTMV;

// Movement utilities shared by the movement service, forms and rule services. They keep no
// state: each call reads the type, the general parameters and the database afresh, in the
// session's company.

// Condition of the customer/supplier lookup of a header. Values it compares are left as
// named parameters in Parametros.
void FiltroCfoMovimento(TDataSet* Cabecalho, TTMV* Tmv, quint8 ModoOperacao, QString& Filtro, QVariantMap& Parametros);
bool DescricaoFiltro(int IdFiltro, QString& Descricao);
// Finds a product id from a typed code; the caller binds :CODCOLIGADA, :CODIGO (and :CODFAB).
void SQLProdutoPorCodigo(TTMV* Tmv, QString& SQL);
bool UsaLocalEstoque(TTMV* Tmv);
void SQLMovimentosRelacionados(TTMV* Tmv, QString& SQL);
// Condition of the items' product lookup; the customer/supplier is bound through Parametros.
void FiltroProdutosItem(TTMV* Tmv, int CodColCfo, const QString& CodCfo, QString& Filtro, QVariantMap& Parametros);
void CodigoProdutoPorTipo(TTMV* Tmv, QString& Campo);
void CampoDescricaoProduto(QString& Campo);
QString ListaCamposVirgula(const QString& Campos);
// Tabela is checked against the complement tables.
void SQLCamposComplemento(const QString& Tabela, const QString& Campos, QString& SQL);
bool ConsisteQtdeItensMotivo(int IdMotivoRef);
int PermiteIncItemMotivo(int IdMotivoRef);
bool LancamentoEmRemessa(int IdMov);
// Items billed from one contract item; binds :iIdContrato and :iNumSequencial.
void SQLItensContrato(QString& SQL);
bool PeriodoEstoqueFechado(TTMV* Tmv, const QDateTime& Data);
// The same question asked for many movements: each closing date is read once, when first needed.
class TFechamentoEstoque {
public:
  bool Fechado(TTMV* Tmv, const QDateTime& Data);

private:
  QDateTime Data(int N);  // 0: the company's; 1 to 10: per balance
  std::optional<QDateTime> FDatas[11];
};
void ValoresOpcionaisItem(TDataSet* Itens, TTMV* Tmv, double& Valor1, double& Valor2);
Currency CalculaPrecoItem(TDataSet* Itens, TTMV* Tmv);
Currency CalculaValorTotalItem(TDataSet* Itens);
Currency SomaValorItens(TDataSet* Itens);
void TipoRateioTexto(TTMV* Tmv, QString& Texto);
bool MovimentosDeVariosCfo(const QStringList& IdsMov);
bool AumentaSaldoA(TTMV* Tmv);
bool LoteBloqueado(int IdLote);
// The next identifier of a new movement of the company that no stored movement holds as
// its identifier or integration id: a counter left behind never hands one out again.
int NovoIdMovLivre(int CodColigada);
bool TributoPorMunicipio(TTMV* Tmv);
bool TemTributoItemTipo(TTMV* Tmv, const QString& TipoTribFisc);
bool TemTributoMunicipioTipo(TTMV* Tmv, const QString& TipoTribFisc);
bool TemTributoMovTipo(TTMV* Tmv, const QString& TipoTribFisc);
// Tipo 0: the project's place; 1: the customer/supplier's; other: the branch's.
void MunicipioEstadoPrestacao(int Tipo, int CodColCfo, int CodFilial, QString& Estado, QString& Municipio,
                              const QString& CodCfo, int IdPrj);
void DescricaoMovimento(TDataSet* Movimento, QString& Descricao);
void DescricaoMovimentoPorId(int IdMov, QString& Descricao);
void ListaIdMov(TDataSet* Query, QString& Lista);
QString StatusMovimentoTexto(const QString& Status, const QString& CodTmv, int IdMov, int IdMovPedDesdobrado,
                             int IdMovLctPecuno, int FlagAgrupadoPecuno, bool ObjetoManutencao);
bool MovimentoTemAtendimento(int IdMov);
bool AtendimentoFinalizado(int IdMov);
// Renumbers NUMEROSEQUENCIAL 1, 2, 3 ... over every record, filter lifted; answers the
// number after the last.
int RenumeraSequencial(TDataSet* DataSet);
void ModeloDocumento(const QString& CodTDO, QString& CodModDoc);
