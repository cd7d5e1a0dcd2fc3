#pragma once
#include "QXSForm.h"
#include <QtCore/QVariant>
#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TRAdmCCusto;

// "Cópia de Centro de Custo": copies every cost centre below an origin to the same place
// below a destination of the same level, with a log of what it did.
class TfdCopiaNivelCC : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdCopiaNivelCC(QWidget* Owner = nullptr);
  ~TfdCopiaNivelCC() override;

  QComboBox* LookCCOrigem = nullptr;
  QLabel* lOrigem = nullptr;
  QComboBox* LookCCDestino = nullptr;
  QLabel* lDestino = nullptr;
  QProgressBar* BarraProgresso = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QToolButton* SpBtnSalvar = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnAjuda = nullptr;
  TRAdmCCusto* Modulo = nullptr;

  // False when no origin is chosen; true when it has lower levels; raises otherwise.
  bool ValidaOrigem();
  void FiltraDestinos();
  static QString MascaraNivel(const QString& Codigo);
  static QString TrocaPrefixo(const QString& Origem, const QString& Destino, const QString& Codigo);
  void CopiaNiveis();
  void MostraDescricaoOrigem();
  void MostraDescricaoDestino();
  // Chooses the origin or destination by code (as the user picks it from the list).
  bool EscolheOrigem(const QString& Codigo);
  bool EscolheDestino(const QString& Codigo);
  QString CodigoOrigem() const;
  QString CodigoDestino() const;

  void btnOKClick();
  void SpBtnSalvarClick();

  // The file the log is saved into (empty: none); the save dialog unless replaced.
  static std::function<QString(QWidget* Parent)> EscolheArquivoLog;

protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void PreencheLista(QComboBox* Lista, TDataSet* Linhas);
  void SaiOrigem();
  int FColigadaOrigem = 0;
};
