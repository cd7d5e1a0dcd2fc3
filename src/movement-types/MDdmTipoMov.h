#pragma once
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <functional>

class TDataSet;
class TDatabase;
class TField;
class TQXSQuery;
class TQXSWorkTable;

// The data module of the movement-type registry: the three parameter rows of a type and
// its companion rows, their defaults and required parameters, and the module's choice
// lists. Created again at every company selection.
class TdmTipoMov : public TDataModule {
  Q_OBJECT
public:
  explicit TdmTipoMov(QObject* Owner = nullptr);
  ~TdmTipoMov() override;

  // The parameter rows of the current type.
  TQXSQuery* TTMV = nullptr;
  TQXSQuery* TitmTMV = nullptr;
  TQXSQuery* TTMVEXT = nullptr;
  // Its companion rows.
  TQXSQuery* qTrbTmv = nullptr;
  TQXSQuery* qTrbItmTmv = nullptr;
  TQXSQuery* qSerieTmv = nullptr;
  TQXSQuery* qUsrTMV = nullptr;
  TQXSQuery* qStatusLotePrdTmv = nullptr;
  TQXSQuery* qTtmvTipoDoc = nullptr;
  TQXSQuery* qMovFatDefault = nullptr;
  TQXSQuery* qConsist = nullptr;
  // The specific billing selection of the type: kept with the type's other edits.
  TQXSQuery* qTmvFaturamento = nullptr;
  // Read-only lists and parameters.
  TQXSQuery* qFormulas = nullptr;
  TQXSQuery* qPar = nullptr;
  TQXSQuery* qLote = nullptr;
  TQXSQuery* qLkItmTMv = nullptr;
  TQXSQuery* qTributoBase = nullptr;
  TQXSQuery* LookNatureza = nullptr;
  TQXSQuery* qLookupDiarioPtg = nullptr;
  TQXSQuery* qMotivoRef = nullptr;
  TQXSQuery* qGrupoAtendimento = nullptr;
  TQXSQuery* qTipoAtendimento = nullptr;
  TQXSQuery* qMovDisp = nullptr;

  // Set by the edit form: the history kind of CodTmvHistorico was changed.
  bool HistoricoAlterado = false;
  QString CodTmvHistorico;

  // One of the module's choice lists; nullptr when there is none of that name.
  TQXSWorkTable* Lista(const QString& Nome) const;
  QStringList NomesListas() const;

  // Family defaults of a type being inserted: entry ("1") or any other family. The item
  // row of the type being inserted receives the item defaults of the same family.
  void DefaultsEntrada();
  void DefaultsSaida();
  void NovoItemEntrada(TDataSet* DataSet);
  void NovoItemSaida(TDataSet* DataSet);
  void ZeraEfeitosSaldo();
  void DefaultsGeracaoTransferencia();

  void AtualizaObrigatorios();
  void AtualizaObrigatoriosItem();
  bool AtualizaTipoAtendimentoObrigatorio();

  void PreencheListaHavro();
  void PreencheListaPrecos();
  // The registered numbering routines, once, for the personalised numbering.
  void PreencheListaNumeroMov();

  void IncluiStatusLote(int IdStatus);
  void ExcluiStatusLote(int IdStatus);
  bool TemStatusLote(int IdStatus);
  bool ControlaLote() const;
  void IncluiFaturamento(const QString& CodTmvFat);
  void ExcluiFaturamento(const QString& CodTmvFat);
  bool TemFaturamento(const QString& CodTmvFat);
  int QtdeFaturamento() const;
  void RenumeraTributos();

  // Validation of the type on saving: the header's rules, those of the item and extension
  // rows, and the fiscal-bookkeeping dates checked before the extension row is posted.
  void Valida();
  void ConsisteItens();
  void ConsisteEscrituracao();
  void ConfereGeracaoTransferencia();
  void ConfereLoteContabil(const QString& Codigo, const QString& Descricao, bool Estorno);
  void ConfereTipoDocFaturamento(const QString& CodTdo);
  void ConsisteAjusteCustoFilial();
  void ConsisteDesmarcarAjusteCusto();
  bool AfetaSaldoOuCusto() const;
  bool CentroCustoPermiteLancamento(const QString& CodCCusto) const;
  void LimpaCodigoSeparacao();

  // Saves the type in one transaction (one already open is used and left to its owner):
  // header, item and extension rows, companion rows, history conversion and accounting
  // batches; a refusal or failure writes nothing and keeps the edits. Empties the type cache.
  void Salva();
  // Copies the current type, or every last-level type, of company De into company Para;
  // each type in a transaction of its own. A type refused is reported after the others.
  void CopiaRegistros(int De, int Para, bool Todos, bool Sobrescreve);
  void CopiaTipo(const QString& CodTmv, int De, int Para, bool Sobrescreve);
  // Moves the short histories of CodTmvHistorico's movements into the long ones.
  void ConverteHistoricos();
  // Deletes the current type with every row of its companion tables, in one transaction.
  void Exclui();
  void ConfereExclusao(const QString& CodTmv);
  void ApagaDependentes(const QString& CodTmv);

  // The filter of the header: the families of the active modules.
  static QString FiltroTipos(bool Compras, bool Faturamento, bool Estoque);
  // A code as long as the mask of movement-type codes.
  static bool UltimoNivel(const QString& CodTmv);

private:
  enum class TFamiliaItem { Nenhuma, Entrada, Saida };

  TQXSQuery* NovaQuery(const QString& Nome, const QString& SQL, bool Viva);
  void CriaListas();
  void LigaEventos();
  void LigaCompanheira(TQXSQuery* Q);
  void LigaTributos(TQXSQuery* Q, const QString& Tipo);
  void AbreFilhos();
  void ReabreCompanheiras();
  // The rows of the current type are held through the shared-dataset counter while the
  // header is open, so that a form releasing them never closes what the list still shows.
  void Segura(TDataSet* DataSet);
  void SoltaSegurados();
  void ParametrosFilho(TQXSQuery* Q);
  void PoeCabecalhoEmEdicao();
  void DefaultsFamilia(bool Entrada);
  void DefaultsItem(TDataSet* DataSet, TFamiliaItem Familia);
  void FiltraListaContrato();
  void RefazListasOrcamento();
  void ConfereBuscaAliquota(TDataSet* DataSet);
  void ConfereTributoRepetido(TField* Campo, const QString& Tipo);
  QString CodigoAtual() const;
  TDatabase* Banco() const;
  QList<TQXSQuery*> Companheiras() const;
  void AvisaCasasDecimais();

  QHash<QString, TQXSWorkTable*> FListas;
  QList<QPointer<TDataSet>> FSegurados;
  QHash<const TQXSQuery*, int> FProximoTributo;
  TFamiliaItem FFamiliaItem = TFamiliaItem::Nenhuma;
  bool FCancelando = false;
};

// The module of the current company; nullptr when none exists.
TdmTipoMov* dmTipoMov();

// The calculation-order check of a type being saved, on its type, item-type, movement-tax
// and item-tax rows; set by the movement calculation at start-up (none: no check).
using TConfereCalculoTipoMov = std::function<void(TDataSet*, TDataSet*, TDataSet*, TDataSet*)>;
TConfereCalculoTipoMov& ConfereCalculoTipoMov();
