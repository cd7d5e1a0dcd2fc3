#pragma once
#include <QtCore/QString>
#include <QtCore/QVariant>

class TDataSet;
class TClientDataSet;

// Relations between entries (FRELLAN), transfers and loans of an entry, the settings a
// document type may hold apart from the general parameters, and the classification
// change of a customer/supplier.

// Whether the current company has a relation with origin IdLan (when 1 or more), related
// entry IdLanRel (when 1 or more) and type TipoRel1 (or TipoRel2 when not 0); false
// without a query when neither entry is given.
bool ExisteRelacaoLan(int IdLan, int IdLanRel, int TipoRel1, int TipoRel2);
// Whether the entry takes part in a relation of either type, as origin or as related entry.
bool ExisteRelacaoLanEmQualquerLado(int IdLan, int TipoRel1, int TipoRel2);
// The entry is the related entry of a type-11 relation.
bool LanTemRelacaoTipo11(int IdLan);
// Whether the entry takes part in a relation of type 2 or 22, as origin and, with
// ComoRelacionado, as related entry. The counts are those kept by an entry object, -1
// when not known (the database is asked then).
bool LanPermiteBaixa(bool ComoOrigem, bool ComoRelacionado, int IdLan, int QtdComoOrigem, int QtdComoRelacionado);
// Relations of type 7 or 8 with the entry as origin / as related entry; false without a
// query outside Portugal.
bool LanTemRelacaoTipo7ou8(int IdLan);
bool LanRelacionadoTipo7ou8(int IdLan);
// The entry of the dataset is carried on by a transfer.
bool LanTemRepasse(TDataSet* Lancamento);
// The entry belongs to a loan.
bool LanTemEmprestimo(int Coligada, int IdLan);
// The columns of a document type that entries and settlements check, in one read kept for
// the operation under way (QXSLeituras.h); Existe is false when the company has no such type.
struct TLinhaTipoDocumento {
  bool Existe = false;
  QVariant EDevolucao, UsarParametrosGerais, PagRec, CodColCfo, CodCfo, GerarExtCompNaBaixa, NaoContabilizaBx0;
};
TLinhaTipoDocumento LinhaTipoDocumento(int Coligada, const QString& CodTdo);
// The columns LinhaTipoDocumento reads, of the document type joined as Alias, in its order (each named
// Alias_COLUMN);
// GuardaTipoDocumento keeps for the operation under way what a read of them found (empty when
// the type was not found).
QString ColunasTipoDocumento(const QString& Alias);
void GuardaTipoDocumento(int Coligada, const QString& CodTdo, const QVariantList& Linha);
// EDEVOLUCAO and USARPARAMETROSGERAIS of a document type, from Cache (a copy of FTDO)
// when it holds the type, else from FTDO of the current company; 0/false when the type
// does not exist. Zero is always 0.
void DadosTipoDocumento(const QString& CodTdo, TClientDataSet* Cache, int& EDevolucao, int& Zero,
                        bool& UsaParametrosGerais);
int TipoDocEDevolucao(const QString& CodTdo, TClientDataSet* Cache);
// Whether a settlement of the document type makes a compensated statement entry /
// is left out of accounting when its value is 0: the type's own setting unless it follows
// the general parameters (or does not exist).
bool GeraExtratoCompensadoNaBaixa(const QString& CodTdo);
bool NaoContabilizaBaixaZero(const QString& CodTdo);
// Whether a settlement is unlinked from its cheque's compensation: for receivables
// (PagRec 1) or payables.
bool ParametroPagRec(int PagRec);
bool ParametroPagRecNegado(int PagRec);
// Whether the customer/supplier may change its classification (1 customer, 2 supplier,
// 3 both) from ClasseAtual to NovaClasse: not to one side while it has entries of the
// other.
// Without the entries' table nothing stops the change.
bool PermiteMudarClasseCliFor(int CodColCfo, int NovaClasse, int ClasseAtual, const QString& CodCfo);
inline bool PermiteAlterarPagRec(int CodColCfo, int NovoPagRec, int PagRecAnterior, const QString& CodCfo)
{
  return PermiteMudarClasseCliFor(CodColCfo, NovoPagRec, PagRecAnterior, CodCfo);
}
