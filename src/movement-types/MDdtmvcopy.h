#pragma once
#include "QXSChild.h"
#include "QXSCodeEdit.h"
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TQXSDBLookupComboBox;

// A movement-type code edit that runs OnExit after leaving has written its text.
class TTmvEditCodigo : public TQXSDBEditMask {
  Q_OBJECT
public:
  using TQXSDBEditMask::TQXSDBEditMask;
  std::function<void()> OnExit;
  void DoExit() override;
};

// "Cópia de um Tipo de Movimento": a new last-level type copied from another with all its
// tables, in one transaction.
class TfdTMvCopy : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdTMvCopy(QWidget* Owner = nullptr);
  ~TfdTMvCopy() override;

  QGroupBox* GBOrigem = nullptr;
  TTmvEditCodigo* EOrigemTMv = nullptr;
  QLabel* lblTMvOrigem = nullptr;
  TQXSDBLookupComboBox* cCODCOLIGADA = nullptr;
  QGroupBox* GBDestino = nullptr;
  TTmvEditCodigo* ENovoTMv = nullptr;
  QLineEdit* ENovoNome = nullptr;
  QPushButton* btnFechar = nullptr;
  QPushButton* btnCopiar = nullptr;

  void SetOrigem(const QString& CodTmv) { FOrigem = CodTmv; }
  // True when the origin may be copied; otherwise its message was shown and it is cleared.
  bool ConfereOrigem();
  // False (the message shown, the code cleared) when the new code's upper level is missing.
  bool ConfereNovo();
  void btnCopiarClick();
  // Copies every table of the origin type under the new code and name, in one transaction.
  static void CopiaTipoMovimento(const QString& Origem, const QString& Novo, const QString& Nome);

protected:
  void FormShow() override;

private:
  QString FOrigem;
  bool FCopiou = false;
};
