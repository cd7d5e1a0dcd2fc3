#pragma once
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QString>

class TDatabase;
class TQXSQuery;
class TQXSUpdateSQL;

// The rights of a user on the movement types of the current company (TUSRTMV), behind
// the user form's "Movimentos" page. Every post or delete of a row is written at once.
// One instance shared by the forms that hold it.
class TdmMdSecurity : public TDataModule {
  Q_OBJECT
public:
  explicit TdmMdSecurity(QObject* Owner = nullptr);
  ~TdmMdSecurity() override;

  TQXSQuery* tTmvPermis;
  TQXSUpdateSQL* updTmvPermis;

  // Reopens the rights of the user in the current company.
  void AbreUsuario(const QString& CodUsuario);
  QString Usuario() const { return FUsuario; }
  // The name of the current company's movement type (empty when unknown).
  QString NomeTipo(const QString& CodTmv) const;

  // The 20 right columns, and the 18 the mark-all button and a copy set.
  static const QStringList& ColunasDireitos();
  static const QStringList& ColunasMarcaTodos();
  static const QStringList& ColunasCopia();

private:
  void LeNomes();
  QString FUsuario;
  QHash<QString, QString> FNomes;
};

// The shared instance: the first holder creates it, the last one frees it.
TdmMdSecurity* AdquireMdSecurity();
void LiberaMdSecurity();
extern TdmMdSecurity* dmMdSecurity;
// The session's main database, where the rights are kept.
TDatabase* BancoSeguranca();
