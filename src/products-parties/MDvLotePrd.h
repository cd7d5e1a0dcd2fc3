#pragma once
#include "QXSView.h"
#include <functional>
#include <memory>

class QToolButton;
class TDlgFiltro;

// The lot data module as the lot list uses it: its lot list, and the list opened again
// with a condition appended.
class ILotePrd {
public:
  virtual ~ILotePrd() = default;
  virtual TDataSet* Lotes() = 0;
  // Closes the list, restores its base statement, appends " AND " and the condition
  // when it is not blank, and opens it.
  virtual void Filtra(const QString& Condicao) = 0;
};

// One user more of the lot data module; destroying the answer is one user less.
using TAdquireLotePrd = std::function<std::unique_ptr<ILotePrd>()>;

// The lots of the company's products, after the filter "Filtro de Lotes".
class TfvLotePrd : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvLotePrd(QWidget* Owner = nullptr);
  ~TfvLotePrd() override;

  QToolButton* btnFiltrar = nullptr;
  QToolButton* btnComplementos = nullptr;
  TDlgFiltro* DlgFiltroLote = nullptr;
  ILotePrd* Modulo() const { return FModulo.get(); }

  void btnFiltrarClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

private:
  std::unique_ptr<ILotePrd> FModulo;
};

extern TfvLotePrd* fvLotePrd;

// The condition with every bare CODIGOPRD written TPRD.CODIGOPRD.
QString QualificaCodigoPrd(const QString& Condicao);

// Installs the lot data module (the stock folder has it) and switches the lot list's
// commands on: its menu target and the named action "CstLOTEPRDCOMPLAction".
void RegistraLotePrd(TAdquireLotePrd Adquire);
// Takes them away again.
void RemoveLotePrd();
