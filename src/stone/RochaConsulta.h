#pragma once
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtWidgets/QComboBox>
#include <memory>

class QObject;
class TDataSet;
class TDataSource;
class TField;
class TFieldDataLink;
class TQXSQuery;

// A live query of the session's database; with Coligada its parameter CODCOLIGADA takes the
// current company at each opening.
TQXSQuery* RochaConsulta(QObject* Owner, const char* Nome, const QString& SQL, bool Coligada);

// The last character of a classification-table name ("TTB1" ... "TTB5") as its digit, 0 when
// it names none of them.
int DigitoTabela(const QString& Tabela);

// A drop-down of codes and their descriptions: shows the description and, bound to a field,
// stores the code in it.
class TRochaComboLista : public QComboBox {
  Q_OBJECT
public:
  explicit TRochaComboLista(QWidget* Parent = nullptr);
  ~TRochaComboLista() override;
  void SetDataSource(TDataSource* Fonte, const QString& Campo);
  TField* Field() const;
  // The rows of a list: (code, text shown); the field's value is shown again.
  void Carrega(const QList<QPair<QVariant, QString>>& Itens);
  QVariant Codigo() const;

private:
  void DataChange();
  void Escolhido(int Indice);
  std::unique_ptr<TFieldDataLink> FLink;
  bool FSetting = false;
};
