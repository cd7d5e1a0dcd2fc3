#pragma once
#include <QtCore/QString>
#include <memory>

class TDataSet;
class TMovService;
class TTMV;
class TdmMovimentoI;

// The movement service of a movement data module: its operation mode and flags, and the
// header and item rules it runs on the module's datasets. The movement core derives from
// it and fills the hooks with its own rules.
class TMovimentoServico {
public:
  // Operation modes.
  enum : quint8 {
    moNormal = 0,
    moProcessamento = 1,
    moReaberturaPedido = 2,
    moFaturamento = 3,
    moFaturamentoPedidos = 4,
    moDesdobramento = 5,
    moDesdobramentoPedido = 6,
    moCopiaReferencia = 7,
    moInterno = 9
  };

  explicit TMovimentoServico(TdmMovimentoI* Modulo);
  virtual ~TMovimentoServico();
  TMovimentoServico(const TMovimentoServico&) = delete;
  TMovimentoServico& operator=(const TMovimentoServico&) = delete;

  TdmMovimentoI* Modulo() const { return FModulo; }
  TMovService* MovService() const { return FMovService.get(); }

  quint8 GetModoOperacao() const { return FModoOperacao; }
  void SetModoOperacao(quint8 Modo) { FModoOperacao = Modo; }
  // Off: a type change skips the location, advance and item edit and visibility rules.
  bool Ativo() const { return FAtivo; }
  void SetAtivo(bool Valor) { FAtivo = Valor; }
  // Off: adding an item raises "Não é permitido inserir ou excluir item de movimento!".
  bool PermiteInserirItem() const { return FPermiteInserirItem; }
  void SetPermiteInserirItem(bool Valor) { FPermiteInserirItem = Valor; }
  // Where a service is rendered: 0 the header's project, 1 the customer/supplier, 2 the branch.
  int TipoLocalPrestacao() const;

  // Installs the service's handlers on the module's header and item datasets.
  void LigaEventos();

  // The header's type or branch set: the rules of the type on both datasets.
  void DefineTipoMovimento(const QString& CodTmv, int CodFilial);
  // A new header: the insert check, then (on the new record) identifier and defaults.
  void AntesIncluirCabecalho();
  void NovoCabecalho();
  // A new item: the checks, then (on the new record) its defaults.
  void AntesIncluirItem();
  void NovoItem();
  // Before an item is posted.
  void AntesGravarItem();
  // The item's product chosen.
  void ProdutoEscolhido();
  // The header's nature set.
  void NaturezaAlterada();
  // Start of the movement's recalculation.
  void IniciaRecalculo();
  // After an item is deleted (installed) or on the renumber command.
  void RenumeraItens();

protected:
  // Hooks of the movement core, empty here.
  // Between the type's change and its rules: the header dataset reopened for the type.
  virtual void ReabreCabecalho(TDataSet* /*Header*/) {}
  // After the header's visibility rules: delivery and destination branch, calculated fields.
  virtual void DefineCamposServico(TDataSet* /*Header*/) {}
  // After the item read-only rules: the unit's edit rule.
  virtual void DefineCamposItemServico(TDataSet* /*Items*/) {}
  // The service's own defaults of a new header.
  virtual void DefaultsServico(TDataSet* /*Header*/) {}
  // After an item is posted: the header's tax data from the item's product, under the
  // service's own conditions.
  virtual void AposGravarItem(TDataSet* /*Header*/, TDataSet* /*Items*/) {}
  // Numbers a new item (NUMEROSEQUENCIAL, NSEQITMMOV, NSEQORIGEM).
  virtual void NumeraItem(TDataSet* /*Items*/) {}
  // The service's rule of the place of a service rendered when the header has no project.
  virtual int RegraLocalPrestacao() const;

private:
  TdmMovimentoI* FModulo;
  std::unique_ptr<TMovService> FMovService;
  quint8 FModoOperacao = moNormal;
  bool FAtivo = true;
  bool FPermiteInserirItem = true;
};

// The movement data module: the header dataset (TMOV columns), the item dataset (TITMMOV
// columns) and its movement service. The movement core implements it.
class TdmMovimentoI {
public:
  virtual ~TdmMovimentoI() = default;

  virtual TDataSet* TMov() const = 0;
  virtual TDataSet* TItmMov() const = 0;
  // Items of numbered grids; none by default.
  virtual TDataSet* TItmMovGrade() const { return nullptr; }
  virtual TMovimentoServico* Servico() const = 0;

  quint8 GetModoOperacao() const;
  void SetModoOperacao(quint8 Modo);
  QString GetCodTmv() const;
  TTMV* GetTmv() const;
};
