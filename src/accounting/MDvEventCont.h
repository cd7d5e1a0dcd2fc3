/*
 * Declares the event list as an abstract form plus the concrete form that supplies its data
 * module.
 */
#pragma once
#include "QXSView.h"

class QToolButton;
class TdmEventCont;

// "Eventos Contábeis": the list of the company's accounting events.
class TfvEventCont : public TfQXSView {
  Q_OBJECT
public:
  explicit TfvEventCont(QWidget* Owner = nullptr);
  ~TfvEventCont() override;

  TdmEventCont* Dm = nullptr;
  QToolButton* btnCopiar = nullptr;

  void Commit() override;
  void Rollback() override;
  void btnCopiarClick();

protected:
  void FormCreate() override;
  void FormDestroy() override;
  // FormCreate calls this and uses the result without a null test, so an implementation must
  // return a module.
  virtual TdmEventCont* ObtemModulo() = 0;
  virtual void LiberaModulo() {}
};

class TfvEventContExt : public TfvEventCont {
  Q_OBJECT
public:
  explicit TfvEventContExt(QWidget* Owner = nullptr);
  ~TfvEventContExt() override;

protected:
  TdmEventCont* ObtemModulo() override;
  void LiberaModulo() override;
};

extern TfvEventContExt* fvEventContExt;
