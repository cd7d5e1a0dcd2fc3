#pragma once
// The installation country Portugal for one test.
#include "PlenorbQX.h"
#include "QXSBDE.h"

namespace {

// The installation country Portugal for one test, with district LX, the municipalities of
// Lisbon and Cascais and a parish of each.
class TPortugal {
public:
  explicit TPortugal(TDatabase* Db)
  {
    PlenorbQX()->SetPais(QStringLiteral("PTG"));
    for (const char* sql : {"INSERT INTO GPAIS (IDPAIS, CODPAIS, DESCRICAO) VALUES (351, 'PT', 'Portugal')",
                            "INSERT INTO GETD (CODETD, NOME, IDPAIS) VALUES ('LX', 'Lisboa', 351)",
                            "INSERT INTO GMUNICIPIO VALUES ('1106', 'LX', 'Lisboa')",
                            "INSERT INTO GMUNICIPIO VALUES ('1105', 'LX', 'Cascais')",
                            "INSERT INTO GFREGUESIAPT VALUES ('F01', 'Alvalade', '1106', 'LX')",
                            "INSERT INTO GFREGUESIAPT VALUES ('F02', 'Estoril', '1105', 'LX')"})
      ExecSQLCommandDB(Db, QString::fromLatin1(sql), {});
  }
  ~TPortugal() { PlenorbQX()->SetPais(QString()); }
  TPortugal(const TPortugal&) = delete;
  TPortugal& operator=(const TPortugal&) = delete;
};

}  // namespace
