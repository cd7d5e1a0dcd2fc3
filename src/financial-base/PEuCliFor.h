#pragma once
#include "PEuDatas.h"
#include "PEuFormatos.h"
#include "PEuHistorico.h"
#include "PEuMoeda.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

class TDataSet;
class QWidget;

// Taxpayer numbers of customers/suppliers (CNPJ or CPF, CEI, state registration):
// duplicate checks of one record and of the whole table, numbering of new codes, the
// last codes used, and small services of the module. The common services used with
// these (zero padding, working days, amounts) come with this header.

// Checks of one record before it is posted. Each does nothing for an empty number;
// PropriaColigada searches the current company only (unless AceitaCfoGlobal is on),
// else it and the shared company 0. A repetition the parameters forbid raises;
// otherwise, with Avisa, it is shown as a warning.
void ConsisteCgcDuplicado(int CodColigada, const QString& CodCfo, const QString& Cgc, bool PropriaColigada, bool Avisa);
void ConsisteCgcDuplicadoRural(int CodColigada, const QString& CodCfo, const QString& Cgc, const QString& InscrEstadual,
                               bool PropriaColigada, bool Avisa);
// Raiz: the first ten characters of the formatted CNPJ (its eight root digits).
void ConsisteCNPJOitoDigitosCliFor(int CodColigada, const QString& CodCfo, const QString& Raiz, bool PropriaColigada,
                                   bool Avisa);
inline void ConsisteCgcRaizDuplicada(int CodColigada, const QString& CodCfo, const QString& Raiz, bool PropriaColigada,
                                     bool Avisa)
{
  ConsisteCNPJOitoDigitosCliFor(CodColigada, CodCfo, Raiz, PropriaColigada, Avisa);
}
// Under CNPJIgualSeCEIDiferente: the number and CEI belong to this record only.
void ConsisteCgcCeiDuplicado(int CodColigada, const QString& CodCfo, const QString& Cgc, const QString& Cei,
                             bool PropriaColigada);
inline void LocalizaCliForPorCgc(int CodColigada, const QString& CodCfo, const QString& Cgc, bool PropriaColigada,
                                 const QString& Cei)
{
  ConsisteCgcCeiDuplicado(CodColigada, CodCfo, Cgc, Cei, PropriaColigada);
}
// Whether the row may be posted as it is: with a number, from abroad, or as the
// "CNPJ/CPF required" parameters allow.
bool IdentificacaoEstrangeira(const QString& Cgc, const QString& Cei, const QString& PessoaFisOuJur,
                              const QString& Pais);

// The question of a whole-table check; answers mrYes / mrNo.
using TPerguntaCliFor = std::function<int(const QString& Pergunta)>;
// Whole-table checks, run before a uniqueness option is switched on: true when nothing
// repeats; otherwise, when Pergunta answers yes, the repeated codes are written to a log
// file under the installation root and shown. IncluiGlobal searches company 0 too.
bool ConsisteCNPJOitoDigitos(bool IncluiGlobal, const TPerguntaCliFor& Pergunta);
bool ConsisteCgcCpfDuplicados(const QString& PessoaFisOuJur, bool IncluiGlobal, bool IgnoraProdutorRural,
                              const TPerguntaCliFor& Pergunta);
bool ConsisteCNPJCEIRepetidos(bool IncluiGlobal, const TPerguntaCliFor& Pergunta);
// The log files of the whole-table checks.
QString ArquivoLogCliFor(const QString& Nome);

// Sets the counter of new customer/supplier codes to one more than the highest code in
// use (as a number). False, with the counter unchanged, when no number is obtained.
bool DefineProximoCodCfo();
inline bool RessincronizaCodCfo() { return DefineProximoCodCfo(); }
// Stores the code as the last customer (Tipo 1), supplier (2) or both (3); company 0
// stores the shared parameters.
void GravaUltimoCliFor(int CodColigada, int Tipo, const QString& CodCfo);
void GravaUltimoCliForDoDataSet(TDataSet* DataSet);
inline void GravaUltimoCodCfo(TDataSet* DataSet) { GravaUltimoCliForDoDataSet(DataSet); }
// Applies the cached updates of every open query, in one transaction when asked;
// Confirma marks them applied afterwards.
void AplicaAtualizacoesQueries(const QList<TDataSet*>& Queries, bool UsaTransacao, bool Confirma);
// Enables or disables the controls; fields take the disabled colour, or when enabled the
// required colour (light yellow) or the window colour.
void HabilitaControles(bool Habilita, const QList<QWidget*>& Controles, const QList<QWidget*>& Obrigatorios);
