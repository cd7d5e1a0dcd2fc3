/*
 * Fills the database with companies, permissions, branches and parameters, then logs ANA in, so
 * that tests can write through the module's data sets Colig and Filial. The rows go in by plain
 * SQL before the login; the helpers afterwards work on Dm, which exists only once Entra has run.
 * Exceptions from Post pass through the helpers, so a test that expects a refusal wraps the call
 * in Falha, which also cancels the pending row.
 */
#pragma once
// Companies and branches over a logged-in session: the fixture of the company tests.
#include "DataModuleFixture.h"
#include "PlenorbQX.h"
#include "db/TDatabase.h"

namespace {

const QString kCNPJ = QStringLiteral("11.222.333/0001-81");
// Shares the root 11.222.333 with kCNPJ but has branch number 0002, which changes the check
// digits: the weighted sums 104 and 119 leave 5 and 9 modulo 11, giving 6 and 2.
const QString kCNPJFilial = QStringLiteral("11.222.333/0002-62");
const QString kCNPJOutraRaiz = QStringLiteral("99.888.777/0001-00");
const QString kCPF = QStringLiteral("529.982.247-25");
const QString kCEI = QStringLiteral("11-111-11.111/18");

// The installation country for one test; read from GPARAMS again afterwards.
class TPaisTeste {
public:
  explicit TPaisTeste(const char* Pais) { PlenorbQX()->SetPais(QString::fromLatin1(Pais)); }
  ~TPaisTeste() { PlenorbQX()->SetPais(QString()); }
  // A copy would run the destructor twice and reset the country while the first object is still in
  // scope.
  TPaisTeste(const TPaisTeste&) = delete;
  TPaisTeste& operator=(const TPaisTeste&) = delete;
};

// Companies 0, 1 (a CNPJ) and 2 (a CPF), each with branch 1; user ANA,
// supervisor of both, works in company 1.
class Companies : public DataModuleTest {
protected:
  void SetUp() override
  {
    DataModuleTest::SetUp();
    Exec(
        QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, "
                       "CGC, NOME) VALUES (0, 'Global', '0', "
                       "'Global')"));
    Exec(QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, "
                        "CGC, NOME) VALUES (1, 'Pedra Azul', :1, "
                        "'Pedra Azul SA')"),
         {kCNPJ});
    Exec(QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, "
                        "CGC, NOME) VALUES (2, 'Mármore Sul', :1, "
                        "'Mármore Sul ME')"),
         {kCPF});
    Exec(
        QStringLiteral("INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES "
                       "('T', 'Rochas')"));
    // Company 0 gets neither a permission nor a branch.
    for (int c : {1, 2}) {
      Exec(QStringLiteral("INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, "
                          "CODUSUARIO, SUPERVISOR) VALUES (:1, 'T', "
                          "'ANA', 1)"),
           {c});
      Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, "
                          "NOMEFANTASIA, ESTADO, CGC) VALUES (:1, 1, "
                          "'Matriz', 'Matriz', 'ES', :2)"),
           {c, c == 1 ? kCNPJ : kCPF});
    }
    Exec(
        QStringLiteral("INSERT INTO GPARAMS (UPCASELOGIN, PAIS, NUMTENTLOGIN, "
                       "TEMPOUSRBLOQ) VALUES ('F', 'BRA', 5, "
                       "15)"));
    Entra();
  }
  void NovaColigada(const QString& CGC)
  {
    Dm->Colig->Insert();
    F(Dm->Colig, "NOMEFANTASIA")->SetAsString(QStringLiteral("Nova"));
    F(Dm->Colig, "NOME")->SetAsString(QStringLiteral("Nova Pedreira SA"));
    F(Dm->Colig, "CGC")->SetAsString(CGC);
    Dm->Colig->Post();
  }
  // A missing company fails the ASSERT, which leaves only this helper; the calling test goes on.
  void EditaColigada(int Codigo, const char* Campo, const QString& Valor)
  {
    ASSERT_TRUE(Dm->Colig->Locate(QStringLiteral("CODCOLIGADA"), Codigo));
    Dm->Colig->Edit();
    F(Dm->Colig, Campo)->SetAsString(Valor);
    Dm->Colig->Post();
  }
  void NovaFilial(int Codigo, const QString& CGC, const char* Estado = "ES", const QString& IE = QString())
  {
    Dm->Filial->Insert();
    F(Dm->Filial, "CODFILIAL")->SetAsInteger(Codigo);
    F(Dm->Filial, "NOME")->SetAsString(QStringLiteral("Serraria"));
    F(Dm->Filial, "CGC")->SetAsString(CGC);
    F(Dm->Filial, "ESTADO")->SetAsString(QString::fromLatin1(Estado));
    F(Dm->Filial, "INSCRICAOESTADUAL")->SetAsString(IE);
    Dm->Filial->Post();
  }
  // The branches of Coligada, opened over company Codigo.
  void FiliaisDe(int Codigo)
  {
    // Closed first so that Open reads the rows again under the new company, which stays set in App
    // afterwards.
    Dm->Filial->Close();
    App.SetCodColigada(Codigo);
    Dm->Filial->Open();
  }
};

}  // namespace
