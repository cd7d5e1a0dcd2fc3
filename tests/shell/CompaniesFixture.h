#pragma once
// Companies and branches over a logged-in session: the fixture of the company tests.
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSData.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kCNPJ = QStringLiteral("11.222.333/0001-81");
const QString kCNPJFilial = QStringLiteral("11.222.333/0002-62");
const QString kCNPJOutraRaiz = QStringLiteral("99.888.777/0001-00");
const QString kCPF = QStringLiteral("529.982.247-25");
const QString kCEI = QStringLiteral("11-111-11.111/18");

// The installation country for one test; read from GPARAMS again afterwards.
class TPaisTeste {
public:
  explicit TPaisTeste(const char* Pais) { PlenorbQX()->SetPais(QString::fromLatin1(Pais)); }
  ~TPaisTeste() { PlenorbQX()->SetPais(QString()); }
  TPaisTeste(const TPaisTeste&) = delete;
  TPaisTeste& operator=(const TPaisTeste&) = delete;
};

// Companies 0, 1 (a CNPJ) and 2 (a CPF), each with branch 1; user ANA,
// supervisor of both, works in company 1.
class Companies : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    qxui::App();
    Dialogs = std::make_unique<qxui::Script>();
    FOldDatabaseName = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    Exec(QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, "
                        "DATAINICIO, CONFIRMABTNOK) "
                        "VALUES ('ANA', 'Ana Lima', 1, :1, 1)"),
         {QDateTime(QDate(2024, 3, 1), QTime(8, 0))});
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
    Dm = std::make_unique<TdmQXSData>();
    App.CompanyQuery = Dm->Coligada;
    LoginAs(QStringLiteral("ANA"), 1);
  }
  void TearDown() override
  {
    Falha([] {});
    App.CompanyQuery = nullptr;
    Dm.reset();
    DefaultDatabaseName = FOldDatabaseName;
    Dialogs.reset();
    SessionDbTest::TearDown();
  }

  // The message of what Action raises ("" when nothing); rows left in edit or
  // insert state are cancelled.
  QString Falha(const std::function<void()>& Action)
  {
    QString msg;
    try {
      Action();
    } catch (const Exception& e) {
      msg = e.Message();
    }
    for (TDataSet* d : Dm->findChildren<TDataSet*>())
      if (d->State() == dsEdit || d->State() == dsInsert)
        d->Cancel();
    return msg;
  }
  static TField* F(TDataSet* D, const char* Name) { return D->FieldByName(QString::fromLatin1(Name)); }
  void NovaColigada(const QString& CGC)
  {
    Dm->Colig->Insert();
    F(Dm->Colig, "NOMEFANTASIA")->SetAsString(QStringLiteral("Nova"));
    F(Dm->Colig, "NOME")->SetAsString(QStringLiteral("Nova Pedreira SA"));
    F(Dm->Colig, "CGC")->SetAsString(CGC);
    Dm->Colig->Post();
  }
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
    Dm->Filial->Close();
    App.SetCodColigada(Codigo);
    Dm->Filial->Open();
  }

  std::unique_ptr<qxui::Script> Dialogs;
  std::unique_ptr<TdmQXSData> Dm;

private:
  QString FOldDatabaseName;
};

}  // namespace
