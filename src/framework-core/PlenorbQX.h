#pragma once
#include <QtCore/QDate>
#include <QtCore/QString>
#include <memory>

class TDatabase;
class IPermission;

// The connection context: current database, company, user, system, working date
// and installation country, read by module code.
class TPlenorbQX {
public:
  virtual ~TPlenorbQX();

  QString CodUsuario;
  int CodColigada = 0;
  TDatabase* Database = nullptr;
  QString CodSistema;
  std::shared_ptr<IPermission> Permission;

  // "Database ainda não definido" when no database is set.
  void GetDatabaseName(QString& Name) const;
  void SetContextDate(const QDate& Date) { FContextDate = Date; }
  QDate GetContextDate() const { return FContextDate; }

  // 0 Brazil, 1 Portugal, 2 Mexico, 3 Angola; read once from GPARAMS.PAIS.
  virtual int GetPais();
  bool IsBrasil() { return GetPais() == 0; }
  bool IsPortugal() { return GetPais() == 1; }
  bool IsMexico() { return GetPais() == 2; }
  // The country code as GPARAMS.PAIS holds it; empty reads it again.
  void SetPais(const QString& Pais) { FPais = Pais; }

private:
  QDate FContextDate;
  QString FPais;
};

// The one instance of the process.
TPlenorbQX* PlenorbQX();
