#pragma once
#include "QXSView.h"
#include <QtCore/QPointer>

class QAction;
class QToolButton;
class TdmTipoMov;

// "Tipos de Movimento": the company's movement types; New and Edit open TfdTipoMov, a
// type is copied under a new code, and a company without types receives the standard
// group types.
class TfvTipoMov : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvTipoMov(QWidget* Owner = nullptr);
  ~TfvTipoMov() override;

  QToolButton* btnCopy = nullptr;
  QToolButton* sbPreview = nullptr;
  QToolButton* BtnCustom = nullptr;
  // Handed over by the main window while the view is open; on closing each is enabled
  // again as it was when the view opened (a command the profile had switched off stays off).
  QPointer<QAction> MenuMovimento;
  QPointer<QAction> BtnMovCompras;
  QPointer<QAction> BtnMovVendas;
  QPointer<QAction> BtnMovTransf;

  void btnEditarClick() override;
  void btnCopyClick();
  // Deletes the selected types through the type's own deletion (companion rows included).
  void btnExcluirTipoClick();
  void BtnCustomClick() {}
  // The company filter; a company without types receives the standard group types.
  void FiltraColigada();
  // The twelve group types of a new company, all or none.
  static void CriaGruposPadrao(TdmTipoMov* Dm);

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;
  void FormDestroy() override;

private:
  QList<bool> FMovimentoLigado;
  QPointer<TDataSet> FTipos;  // the types, held while the list is open
};

extern TfvTipoMov* fvTipoMov;
