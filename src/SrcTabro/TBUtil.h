#pragma once
#include <QtCore/QChar>
#include <QtCore/QDate>
#include <QtCore/QString>
#include "db/DbTypes.h"

// Routines the fiscal-books units share: codes of CFOPs and dataset states, levels of
// nature codes, required fields, existence checks and fixed code lists.

class TClientDataSet;
class TDataSet;
class TField;

// A blank for an empty (or all-blank) text, else the text's first character.
QChar PrimeiroCaractere(const QString& Texto);
// The text, or "1" when it is empty after trimming.
QString ValorOuUm(const QString& Texto);
// "1" insert, "2" edit or key entry, a blank otherwise.
QString CodigoModoEdicao(TDataSetState Estado);
// "S" for a code beginning with 5 to 7, else "E"; character 0 for an empty code.
QChar TipoMovimentoCfop(const QString& Cfop);
// "F" for 2 and 6, "E" for 3 and 7, else "D"; character 0 for an empty code.
QChar OrigemDestinoCfop(const QString& Cfop);
// The code up to its Niveis-th level.
QString CodigoAteNivel(int Niveis, const QString& Codigo);
// The characters of level Nivel (from 1), empty past NiveisDisponiveis.
QString SegmentoCodigo(const QString& Codigo, int NiveisDisponiveis, int Nivel);
// A character a nature-code mask may hold (and backspace).
bool EhCaractereMascara(QChar C);

// Raises "<label> nulo(a) Inválido !" (focusing the field) for a NULL or blank field.
void ValidaCampoObrigatorio(TField* Campo);
[[noreturn]] void RaiseErroMsg(const QString& Mensagem);
// Filters Destino by the TIPO and the field Campo of Origem's current record.
void FiltraTipoCampo(TDataSet* Origem, const QString& Campo, TDataSet* Destino);

// The fiscal-book parameters of a company (DPARAMETROS); the defaults without a row.
struct TParamQXTabro {
  int NATUREZAGLOBAL = 1;
  static TParamQXTabro Le(int CodColigada);
};
// NATUREZAGLOBAL not 0; true for a company without parameters.
bool NaturezaGlobal(int CodColigada);
// The mask of a fiscal year of natures (the global one when Global is 1); empty when none.
QString MascaraNaturezaExercicio(int CodColigada, int CodFilial, int IdExercicio, int Global);
// Another fiscal year of the same scope whose period meets the given one.
bool ExisteSobreposicaoExercicio(int CodColigada, int CodFilial, int IdExercicio, const QDate& DataInicial,
                                 const QDate& DataFinal);
bool ExisteNaturezaExercicio(int CodColigada, int CodFilial, int IdExercicio, const QString& CodNat);
bool ExisteNaturezaGlobalExercicio(int CodColigada, int IdExercicio, const QString& CodNat);
bool TributoTemLancamentos(int CodColigada, const QString& CodTrb);
bool ExisteLafMovimento(int CodColigada, int IdMov);
// The latest printing authorisation covering the number for the series, not cancelled by
// the emission date; IdAidf 0 when none.
bool LocalizaAIDF(int CodColigada, int CodFilial, const QString& NumeroDoc, const QDate& DataEmissao,
                  const QString& Serie, int& IdAidf);
bool LocalizaAIDFTipoDoc(int CodColigada, int CodFilial, const QString& NumeroDoc, const QDate& DataEmissao,
                         const QString& Serie, const QString& CodTdo, int& IdAidf);

// Code lists into a dataset with the fields CODIGO and DESCRICAO.
void PreencheSituacoesISS(TClientDataSet* DataSet);
void PreencheRegimesISS(TClientDataSet* DataSet, QChar Flag);
void PreencheTiposAgenteCombustivel(TClientDataSet* DataSet);
