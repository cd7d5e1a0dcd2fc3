#pragma once
// The agenda tests' company: company 1, system T and its users, the first one logged in.
#include "SessionFixture.h"
#include <initializer_list>

namespace {

class AgendaDbTest : public qxtest::SessionDbTest {
protected:
  // Company 1 with system T; each user is supervisor there; the first is logged in.
  void EmpresaAgenda(std::initializer_list<const char*> Usuarios)
  {
    Main->DatabaseName = QStringLiteral("ZOVIZER");
    Exec(
        QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (1, 'Pedra Azul', '1', "
                       "'Pedra Azul SA')"));
    Exec(QStringLiteral("INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', 'Rochas')"));
    for (const char* u : Usuarios) {
      Exec(QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO, CONFIRMABTNOK) "
                          "VALUES (:1, :2, 1, :3, 0)"),
           {QString::fromLatin1(u), QString::fromLatin1(u).toLower(), QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
      Exec(QStringLiteral(
               "INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, CODUSUARIO, SUPERVISOR) VALUES (1, 'T', :1, 1)"),
           {QString::fromLatin1(u)});
    }
    LoginAs(QString::fromLatin1(*Usuarios.begin()), 1);
  }
};

}  // namespace
