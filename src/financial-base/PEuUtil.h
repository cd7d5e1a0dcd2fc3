#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <initializer_list>

class QPixmap;
class TDataSet;
class TField;
class TQuery;
struct TRegistroOperacao;

// Small routines the financial module's forms, data modules and services share.

// Display and edit masks of the float and decimal fields: rate fields with
// NumCasasDecimaisPerc decimals, the others with Decimais.
void FormataCamposValor(TDataSet* DataSet, int Decimais);
// Copies the defaults of the entry's customer/supplier (Origem 0) or cash account (1;
// -1 takes OrigemDefaultTabOp) into the entry row.
void PreencheDefaultsContaCaixa(int Origem, TDataSet* Lancamento, bool MantemFilial, bool Sobrescreve,
                                bool IgnoraVazios);
// Keeps for the operation under way the party's autonomous category that those defaults read,
// found by a read that asked it together with other columns (empty: no party).
void GuardaCategoriaAutonomo(int CodColCfo, const QString& CodCfo, const QVariantList& Linha);
// Keeps for the operation under way the party's defaults row those defaults read (Origem 0),
// found by a wider read (empty: no defaults row).
void GuardaDefaultsCliFor(int CodColCfo, const QString& CodCfo, const TRegistroOperacao& Registro);
// Clears the settlement and link fields of an entry copied from another.
void LimpaCamposBaixaCopia(TDataSet* Lancamento);
// The optional dates whose default is the settlement take Data.
void AtribuiDatasOpcionaisBaixa(TDataSet* Lancamento, const QDate& Data);
// Records Numero as the last number of the document type when it is greater (numbers
// compare as numbers; other texts as texts, a different length counting as greater).
void AtualizaUltimoNumeroTipoDoc(const QString& CodTdo, const QString& Numero);
// The greatest numeric invoice number of the customer/supplier plus one; without a
// numeric one, the greatest text as it stands ("" without invoices).
QString ProximoNumeroFatura(int Coligada, const QString& CodCfo);
// Raises when the customer/supplier may not have taxes registered (simplified-tax
// option first, then a natural person).
void LeTipoPessoaSimplesCliFor(int Coligada, const QString& CodCfo);
// The same check on the party's OPTANTEPELOSIMPLES and PESSOAFISOUJUR as read (an empty row,
// of a party not found, passes).
void ConsisteTipoPessoaSimplesCliFor(const QVariantList& Linha);
// Keeps for the operation under way the two columns that check reads, found by a read that
// asked them together with others (empty: no party).
void GuardaTipoPessoaSimplesCliFor(int Coligada, const QString& CodCfo, const QVariantList& Linha);
int ParametroInteiroPagRec(int PagRec);
bool UsaRateioCCusto();
bool UsaRateioDepto();
bool ExisteLanAbertoComNotaCredito();
bool LanTemNotaCredito(TDataSet* Lancamento);
// 1 system date, 3 DATAVENCIMENTO, 4 DATA; any other kind and a null field a null date.
QDate DataPorTipoExtrato(int Tipo, TDataSet* DataSet);
int SinalTipoValor(int Tipo, int PagRec, Currency Valor);

// Filters and sub-selects (values are numbers of the program, never user text).
void FiltroColigadaCliFor(QString& Filtro);
void FiltroEventosContabeis(int Coligada, bool NaBaixa, QString& Filtro);
QString FiltroSemRelacaoLan(int TipoRel, int TipoRel2);
QString SqlLanRelacionados(int IdLan, int TipoRel, int TipoRel2);
QString SqlLanOrigem(int IdLan, int TipoRel, int TipoRel2);

// Reopens Query on the rows of the current company whose Coluna takes one of Valores
// (bound; a value quoted as '...' is taken without its quotes). Tabela, Coluna and Ordem
// must be plain names. A database error rolls back the open transaction and is raised.
void AbreConsultaPorLista(TQuery* Query, const QStringList& Valores, const QString& Tabela, const QString& Coluna,
                          const QString& Ordem);
// Filters DataSet on the branch (no branch: rows without one), active rows only when
// SomenteAtivos, after FiltroBase.
void FiltraAtivosFilial(TDataSet* DataSet, const QString& CodFilial, bool SomenteAtivos, const QString& FiltroBase);
// Creates a field of the type code (1 string ... 17 graphic); nullptr for other codes.
TField* CriaCampoDataSet(TDataSet* DataSet, const QString& Nome, const QString& Rotulo, int Tipo, int Tamanho,
                         int Natureza, int Tag, TDataSet* LookupDataSet = nullptr, const QString& KeyFields = {},
                         const QString& LookupKeyFields = {}, const QString& LookupResultField = {});
// Closes and opens the query and goes back to the record with the same key.
void ReabreMantendoPosicao(TDataSet* Query, const QString& CampoChave);
void EditaSeNecessario(TDataSet* DataSet);
void AdicionaVariantes(QVariantList& Lista, std::initializer_list<QVariant> Valores);
// The code without its last level ("1.02.003" gives "1.02", "ABC" gives "").
void CodigoNivelSuperior(QString& Codigo);

namespace PEuUtil {
void ErroCamposObrigatorios(const QString& Lista, int Quantidade);
void ValorDataPorTipo(int Tipo, TDataSet* Lancamento, QString& Texto);
Currency SomaCampo(TDataSet* DataSet, const QString& Campo);
void AplicaCancelamentos(const QList<TDataSet*>& Queries);

const QPixmap* BitmapLancamento(const QString& Coluna, TDataSet* Lancamento);
void FiltroColigada(QString& Filtro);
QDate AjustaDiaUtil(int Sentido, const QString& Calendario, QString& Motivo, const QDate& Data);
void GetCalendarioFilial(int CodFilial, int Coligada, QString& Calendario);
void AplicaAtualizacoes(const QList<TDataSet*>& Queries, int UltimoIndice, bool EmTransacao);
Currency CalculaValorEmAberto(int CodColCfo, const QString& CodCfo);
void ArredondaCamposValor(TDataSet* DataSet, int Decimais);
void InformaCotacaoLancamento(TDataSet* Lancamento, bool NaBaixa);
double ValorDeUnidadesMoeda(int Decimais, qint64 Unidades);
int CasasDecimaisMoeda(const QString& Moeda);
QString GetMoedaContaCaixa(int Coligada, const QString& CodCxa);
bool UsaMoedaEstrangeira(const QString& Moeda);
void CompletaZerosEsquerda(int Tamanho, const QString& Texto, QString& Resultado);
void MontaHistoricoLancamento(const QString& Template, TDataSet* Lancamento, int IdLan, QString& Historico);
void AtualizaLancamentos(TDataSet* Lancamento);
void ConcatenaValorCampo(TDataSet* DataSet, const QString& Campo, QString& Lista, int& Quantidade);
void NormalizaNumeroDocumento(const QString& Texto, QString& Resultado);
void ConsisteTabelaPermiteLanc(TDataSet* DataSet, const QString& Campo, const QString& Tabela);
bool ExisteRelacaoLan(int IdLan, int IdLanRel, int TipoRel1, int TipoRel2);
void AtualizaStatusMovimentoLan(int IdMov, bool Inclui);
bool LanTemRelacaoTipo7ou8(int IdLan);
}  // namespace PEuUtil
