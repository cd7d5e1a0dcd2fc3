#pragma once
#include "QXFormula.h"
#include "core/Currency.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>

// The movement formula engine: the context a running movement formula reads (the datasets
// of one movement and the keys it runs on), its positioning, and the evaluation entry
// points that every caller uses.

class TDataSet;
class TField;
class TTable;
class TQXSQuery;
class TTMV;

// The key vector of one evaluation: ten entries, in this order. The first seven are
// integers (0 = none), the last three texts (a null variant = none).
using TChavesFormula = QVariantList;
enum TChaveFormula {
  cfIDMOV = 0,
  cfNSEQITMMOV,
  cfIDPRD,
  cfIDCNT,
  cfNSEQITMCNT,
  cfIDLAN,
  cfCODFILIAL,
  cfCODLOC,
  cfCODCCUSTO,
  cfCODDEPARTAMENTO,
  cfQuantidadeChaves
};

// The dataset roles of the context, in the order of the running formula's snapshot.
enum TPapelFormula {
  pfTMOV = 0,
  pfTITMMOV,
  pfTTRBMOV,  // taxes of the movement (NSEQITMMOV 0)
  pfTTRBITMMOV,  // taxes of the item
  pfTMOVCOMPL,
  pfTITMMOVCOMPL,
  pfTPRDLOC,
  pfTCNT,
  pfTITMCNT,
  pfFLAN,
  pfPAGAMENTOS,  // TMOVPAGTO joined with TPAGTO and TFORMAPAGTO
  pfZMOVRESUMOTRBIT,
  pfTMOVRATCCU,
  pfTMOVRATDEP,
  pfTITMMOVRATCCU,
  pfTITMMOVRATDEP,
  pfTITMMOVFISCAL,
  pfTMOVFISCAL,
  pfTPRDCUSTOFILIAL,
  pfTPRD,
  pfQuantidadePapeis
};

// The positioning requests of PosicionaDataSets, one bit each, in the order of its flags.
enum TPedidoPosicao : quint32 {
  ppTPRD = 1u << 0,
  ppTMOV = 1u << 1,  // with TMOVFISCAL
  ppTITMMOV = 1u << 2,
  ppTTRBITMMOV = 1u << 3,
  ppTTRBMOV = 1u << 4,
  ppTCNT = 1u << 5,
  ppTITMCNT = 1u << 6,
  ppFLAN = 1u << 7,
  ppTPRDLOCMovimento = 1u << 8,  // at the movement's branch and location
  ppTPRDLOC = 1u << 9,  // at the wanted branch and location
  ppTMOVCOMPL = 1u << 10,
  ppTITMMOVCOMPL = 1u << 11,
  ppTITMMOVFISCAL = 1u << 12,
  ppPAGAMENTOS = 1u << 13,
  ppZMOVRESUMOTRBIT = 1u << 14,
  ppTMOVRATCCU = 1u << 15,  // all rows of the movement
  ppTMOVRATDEP = 1u << 16,  // all rows of the movement
  ppTITMMOVRATCCU = 1u << 17,
  ppTITMMOVRATDEP = 1u << 18,
  ppTMOVRATCCUCentroCusto = 1u << 19,  // rows of the wanted cost centre
  ppTMOVRATDEPDepartamento = 1u << 20,  // rows of the wanted branch and department
  ppTPRDCUSTOFILIALMovimento = 1u << 21,  // at the movement's branch
  ppTPRDCUSTOFILIAL = 1u << 22,  // at the wanted branch
  // the item's own row alone: as ppTITMMOV, but a row the own table read ahead is taken
  // by itself, without the movement's other items
  ppTITMMOVItem = 1u << 23,
};

// The snapshot of one running formula: the role datasets and the keys it runs on. Formula
// functions read these, never the context record.
struct TDadosInstancia {
  TDataSet* DataSets[pfQuantidadePapeis] = {};
  int IDMOV = 0;
  int NSEQITMMOV = 0;
  int IDPRD = 0;
  int IDCNT = 0;
  int NSEQITMCNT = 0;
  int IDLAN = 0;
  int CODFILIAL = 0;
  QString CODLOC;  // at most 15 characters
  QStringList* ListaMovimento = nullptr;
  QString CODCCUSTO;  // at most 25 characters
  QString CODDEPARTAMENTO;  // at most 25 characters

  TDataSet* DataSet(TPapelFormula Papel) const { return DataSets[Papel]; }
};

class tTInstancia : public TInstanceFormula {
public:
  explicit tTInstancia(int DataSize) : TInstanceFormula(DataSize) {}
  // Fills the snapshot from the context's roles and the run's keys.
  void Capture(const TChavesFormula& Chaves, TQXFormula* Engine) override;
  TDadosInstancia Dados;
};

// An own table of the context: filtered by the database when the context filters it.
class TTabelaFormula;

class tTFormula : public TQXFormula {
public:
  // The context record.
  struct TContextoFormula {
    TDataSet* DataSets[pfQuantidadePapeis] = {};
    // wanted keys
    int IDMOV = 0, NSEQITMMOV = 0, IDPRD = 0, IDCNT = 0, NSEQITMCNT = 0, IDLAN = 0, CODFILIAL = 0;
    QString CODLOC, CODCCUSTO, CODDEPARTAMENTO;
    // remembered positions
    struct {
      int Coligada = 0;  // the company the positions were read for
      int MovTMOV = 0, MovTMOVFISCAL = 0, MovTMOVCOMPL = 0;
      int MovTITMMOV = 0, ItmTITMMOV = 0;
      int MovTrbMov = 0;
      int MovTrbItm = 0, ItmTrbItm = 0;
      int MovTITMMOVCOMPL = 0, ItmTITMMOVCOMPL = 0;
      int MovTITMMOVFISCAL = 0, ItmTITMMOVFISCAL = 0;
      int Produto = 0;
      // what TPRDLOC and TPRDCUSTOFILIAL stand on
      int ProdutoSaldo = 0, FilialSaldo = 0;
      QString LocalSaldo;
      int ProdutoCusto = 0, FilialCusto = 0;
      int Contrato = 0;
      int CntTITMCNT = 0, ItmTITMCNT = 0;
      int LanFLAN = 0, MovFLAN = 0;
      int MovPagamentos = 0;
      int MovResumo = 0, MovRatCCu = 0, MovRatDep = 0;
      int MovItmRatCCu = 0, ItmItmRatCCu = 0;
      int MovItmRatDep = 0, ItmItmRatDep = 0;
    } Lembrados;
    // TMOVRATCCU and TMOVRATDEP hold the rows of one cost centre or department
    bool RatCCuParcial = false, RatDepParcial = false;
    std::unique_ptr<QStringList> ListaMovimento;
  };

  // Instance class tTInstancia, ten keys; opens the context.
  tTFormula(const QString& DatabaseName, const QString& Application, int Company);
  ~tTFormula() override;

  // Binds a caller's datasets to the roles (a null TPRDLOC, FLAN or TPRDCUSTOFILIAL keeps
  // its binding) and closes the context's own. Pushes nest: each pop gives back what its
  // push replaced, and the outermost pop binds and closes the own datasets again.
  void EmpilhaDataSets(TDataSet* TMOV, TDataSet* TITMMOV, TDataSet* TributosMovimento, TDataSet* TributosItem,
                       TDataSet* TPRDLOC, TDataSet* FLAN, TDataSet* TMOVCOMPL, TDataSet* TITMMOVCOMPL,
                       TDataSet* Pagamentos, TDataSet* ZMOVRESUMOTRBIT, TDataSet* TMOVRATCCU, TDataSet* TITMMOVRATCCU,
                       TDataSet* TMOVRATDEP, TDataSet* TITMMOVRATDEP, TDataSet* TMOVFISCAL, TDataSet* TPRDCUSTOFILIAL);
  // Undoes the matching push; a pop without a push does nothing.
  void DesempilhaDataSets();
  // Pushes not yet matched by pops.
  int Empilhamentos() const { return FEmpilhamentos; }
  bool SemEmpilhamento() const { return FEmpilhamentos == 0; }

  // The stock recalculation's stock and branch-cost datasets; Origem: the movement's
  // CODFILIAL/CODLOC (true) or CODFILIALDESTINO/CODLOCDESTINO (false).
  void AtribuiDataSetsSaldo(TDataSet* Saldo, TDataSet* CustoFilial, bool Origem);
  void RestauraFiltros();
  bool Origem() const { return FOrigem; }

  // Puts the requested roles on the wanted keys (TPedidoPosicao bits).
  void PosicionaDataSets(quint32 Pedidos);
  void LimpaListaMovimento();
  // The field named by Parametros[1] of the dataset named by Parametros[0] in the running
  // formula's snapshot; nullptr for an unknown table or field.
  TField* CampoDaTabela(const TValorFormula* Parametros);

  const TContextoFormula& Contexto() const { return FContexto; }
  // The dataset bound to a role (the context's own or a caller's).
  TDataSet* Papel(TPapelFormula P) const { return FContexto.DataSets[P]; }
  // The context's own dataset of a role.
  TDataSet* Proprio(TPapelFormula P) const { return FProprios[P]; }
  // The context's own table of a role; nullptr when it has none.
  TTabelaFormula* TabelaPropria(TPapelFormula P) const;

  void SetContext(const TChavesFormula& Chaves) override;
  void OpenContext() override;
  void FreeContext() override;
  void CloseContext() override;
  QString BuildContextSQL() override;
  bool GetContextKeys(int Modo, TDataSet* DataSet, TChavesFormula& Chaves) override;
  bool GetParamDefs(TChavesFormula& Chaves) override;

private:
  void GuardaDataSetsProprios();
  void LiberaProprios();
  // The positions of the roles the requests compare.
  void LePosicoes(quint32 Pedidos);
  void LimpaPosicoes();
  TContextoFormula FContexto;
  TDataSet* FProprios[pfQuantidadePapeis] = {};
  std::vector<std::unique_ptr<TDataSet>> FPosse;
  int FEmpilhamentos = 0;
  // the bindings of each push, so that a pop gives the outer caller its own back
  std::vector<std::vector<TDataSet*>> FPilha;
  bool FOrigem = true;
  QString FFiltroSaldo, FFiltroCusto;
  bool FFiltradoSaldo = false, FFiltradoCusto = false;
};

// The global movement formula engine (nullptr before the first company selection).
tTFormula* FormulaMovimento();
// The snapshot of the innermost running movement formula (nullptr outside a run).
TDadosInstancia* DadosInstancia();
// The company for which the current keys were read.
int ColigadaContexto();
void SetColigadaContexto(int Coligada);

// Registers the functions of movement formulas and creates the global engine, which the
// caller owns (the main window through its module service).
tTFormula* RegistraFuncoesMovimento();
// The catalogue of the movement functions, registered after the built-in ones.
void RegistraCatalogoMovimento(TFuncoesFormula& Catalogo);

// Reads the keys of a dataset's current record; a value that cannot be read raises.
void LeChavesFormula(TDataSet* DataSet, TChavesFormula& Chaves);
// The keys of an evaluation: the context company becomes the session's, and the keys are
// remembered as the last ones read; a value that cannot be read raises.
void LeChavesAvaliacao(TDataSet* DataSet, TChavesFormula& Chaves);

// Evaluation. "GeraExcecao" of the engine is its HostSwitch: on, a failed evaluation raises.
Currency AvaliaFormulaMovimento(int& Erro, const QString& Codigo, TDataSet* DataSet, int Decimais);
double CalculaFormula(const QString& Codigo, TDataSet* DataSet, int Decimais);
void ReiniciaFormulaMovimento();
// Sets the item's PRECOUNITARIO from the price formula of a payment condition (Seletor 1:
// CODFRMPRECO1, else CODFRMPRECO2).
void AtribuiPrecoFormula(TDataSet* Itens, TTMV* TipoMov, const QString& CodCpg, int Seletor);
