#pragma once
#include <QtCore/QString>
#include <QtCore/QtGlobal>

class TDataSet;

// Text formats and field checks of the financial module's forms and entry objects.

// A taxpayer number with its separators by the length of its text without "-", "."
// and "/": 11 "999.999.999-99", 14 "99.999.999/9999-99", 12 "99-999-99.999/99"; any
// other length comes back as given.
void FormataCgcCpf(const QString& Numero, QString& Formatado);
// Texto filled on the left with "0" to Tamanho (a longer one cut to its first Tamanho
// characters) when the parameter of the kind of number asks for it (PreencheZerosEsq,
// or PreencheNumCheqZerosEsq for cheque and statement numbers); else, and for a
// Tamanho of 0 or less, Texto.
void CompletaZerosEsquerda(int Tamanho, const QString& Texto, bool NumeroCheque, QString& Resultado);
// The digits of Texto, completed to Texto's length as a document number; Texto when it
// has none.
void NumeroDocumentoSoDigitos(const QString& Texto, QString& Resultado);
// A null or blank field adds ", " and its label to Lista and one to Quantidade.
void ConcatenaValorCampo(TDataSet* DataSet, const QString& Campo, QString& Lista, int& Quantidade);
// Raises the required-fields message for the list gathered by ConcatenaValorCampo.
void ErroCamposObrigatorios(const QString& Lista, int Quantidade);
// The code of the field Campo of the current record must accept entries and be active
// in the registry Tabela: GCCUSTO, GDEPTO or FTB1 to FTB5.
void ConsisteTabelaPermiteLanc(TDataSet* DataSet, const QString& Tabela, const QString& Campo);
// That check; true when the code now stands accepted for the operation under way, so that the
// same code of the same company passes again while MarcaCodigosAceitos gives the same mark.
bool ConsisteTabelaPermiteLancAceita(TDataSet* DataSet, const QString& Tabela, const QString& Campo);
// A mark of the codes that check keeps as accepted: it changes whenever they are dropped (another
// operation, a registry row kept anew); 0 without an operation.
quint64 MarcaCodigosAceitos();
// What that check reads of code Codigo of Tabela in company Coligada (its PERMITELANC and
// ATIVO; empty: no such code), known already from a read of the operation under way.
void GuardaTabelaPermiteLanc(const QString& Tabela, const QVariant& Coligada, const QString& Codigo,
                             const QVariantList& Linha);
// The company filter of customer/supplier lookups and registers.
void CondicaoColigadaCliFor(QString& Filtro);
// Names and texts of the filled fields of the current record but CODCOLIGADA, as comma
// texts.
void ListaCamposPreenchidos(TDataSet* DataSet, QString& Campos, QString& Valores);
// Opens the text file in the program's text window.
void MostraNoBlocoDeNotas(const QString& Arquivo);
