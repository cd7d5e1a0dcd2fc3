#pragma once
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

class TQXSQuery;

// The module's tables on which a user's record restriction may be defined. Each is
// registered with the security data module under its name as an empty data set whose
// fields describe the table's columns; freeing the module takes the names out again.
// A table the database does not have is not offered; columns of a joined table the
// database does not have are left out.
class TdmFiltroUsr : public TDataModule {
  Q_OBJECT
public:
  explicit TdmFiltroUsr(QObject* Owner = nullptr);
  ~TdmFiltroUsr() override;

  // The eleven names, in registration order.
  static QStringList Nomes();
  // The query registered under the name; nullptr when the table is not offered.
  TQXSQuery* Query(const QString& Nome) const;

private:
  void Desregistra();
  QHash<QString, TQXSQuery*> FQueries;
};
