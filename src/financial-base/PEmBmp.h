#pragma once
#include "ui/Forms.h"
#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QPixmap>

class TDataSet;

// The pictures of the financial module's lists and trees: entry states, sides and
// accounting states, customers, suppliers, cash accounts, statements, optional tables
// and filters. A never-shown form of the current company, made at every company
// selection; each picture is a child image named as the picture.
class TPecunoBitmaps : public TForm {
  Q_OBJECT
public:
  explicit TPecunoBitmaps(QWidget* Owner = nullptr);
  ~TPecunoBitmaps() override;

  // Every picture name, in declaration order.
  static const QStringList& Nomes();
  // The picture of that name; nullptr when none has it.
  const QPixmap* Imagem(const QString& Nome) const;

private:
  QHash<QString, QPixmap> FImagens;
};

// The form of the current company; nullptr when none exists.
TPecunoBitmaps* PecunoBitmaps();

// The picture name of the dataset's current entry row for the grid column "Status" or
// "Icone" on the day Hoje; empty for none.
QString NomeBitmapLancamento(const QString& Coluna, TDataSet* DataSet, const QDate& Hoje);
// The picture of that row (today is the connection context's working date); nullptr for
// none or when the form does not exist.
const QPixmap* BitmapLancamento(const QString& Coluna, TDataSet* DataSet);
// The picture drawn for a name: a coloured tile marked by the name's state and kind.
QPixmap DesenhaBitmapPecuno(const QString& Nome);
