#pragma once
#include "QXSChild.h"
#include <QtCore/QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSQuery;

// "Seleção de Contexto": the execution context of formula tests, a row of the engine's
// context query or of a stored sentence. Kept hidden between uses.
class TfdTFormul : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdTFormul(QWidget* Owner = nullptr);
  ~TfdTFormul() override;

  QTreeWidget* lvSentencas = nullptr;
  QPushButton* btnExecutarSentenca = nullptr;
  TQXSDBGrid* gDados = nullptr;
  QComboBox* cbProcurarPor = nullptr;
  QLineEdit* eProcurar = nullptr;
  QPushButton* btnLocalizar = nullptr;
  QPushButton* btnOK = nullptr;
  TQXSDataSource* dsContexto = nullptr;

  // The context dataset (its current row is the context of a test).
  QPointer<TQXSQuery> Contexto;
  void SetContexto(TQXSQuery* Query);

  // Lists the sentences and opens the engine's context query when the dataset is closed.
  void Prepara();
  // "Executar sentença" with the sentence of the code.
  void ExecutaSentenca(const QString& Codigo);
  // "Localizar": true when a row was found.
  bool btnLocalizarClick();

protected:
  void FormShow() override;
  void FormClose(TCloseAction& Action) override;

private:
  void AbreContexto(const QString& SQL);
  void AtualizaCampos();
};
