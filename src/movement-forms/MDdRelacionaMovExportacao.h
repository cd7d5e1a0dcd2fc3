#pragma once
#include "ui/Forms.h"
#include <QtCore/QList>
#include <memory>

class QPushButton;
class TClientDataSet;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSQuery;

// The parameters of the export relation dialog.
struct TAssociaMov {
  int IdMov = 0;
  int CodFilial = 0;
  bool PermiteEdicao = false;
};

// "Relacionamento de Itens de Exportação": each item of the export movement tied to the
// entry items that supplied it, as movement relations of kind "E". Additions and deletions
// are written together by "&Salvar" (or "&OK"), all or nothing.
class TfdRelacionaMovExportacao : public TForm {
  Q_OBJECT
public:
  explicit TfdRelacionaMovExportacao(QWidget* Owner = nullptr);
  ~TfdRelacionaMovExportacao() override;

  TQXSDBGrid* grdItens = nullptr;
  TQXSDBGrid* grdMovRelac = nullptr;
  TQXSDBGrid* grdCopiaMovRelac = nullptr;
  QPushButton* btnRelacionar = nullptr;
  QPushButton* btnExcluir = nullptr;
  QPushButton* btnSalvar = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnAjuda = nullptr;
  TQXSQuery* qItensRelac = nullptr;
  TClientDataSet* cdsMovRelac = nullptr;
  TClientDataSet* cdsCopiaMovRelac = nullptr;

  void Configura(int IdMov, int CodFilial, bool PermiteEdicao);
  // The candidate entry items of the current export item.
  void CarregaCandidatos();
  void btnRelacionarClick();
  void btnExcluirClick();
  void btnSalvarClick();
  void btnOKClick();

protected:
  void DoShow() override;

private:
  void CarregaRelacionados();
  std::unique_ptr<TAssociaMov> FAssociaMov;
  // Item relations read from the database and deleted in the dialog, written by the save.
  struct TExcluida {
    int IdMovOrigem, NSeqOrigem, IdMovDestino, NSeqDestino;
  };
  QList<TExcluida> FExcluidas;
  TQXSDataSource* dsItensRelac = nullptr;
  TQXSDataSource* dsMovRelac = nullptr;
  TQXSDataSource* dsCopiaMovRelac = nullptr;
};
