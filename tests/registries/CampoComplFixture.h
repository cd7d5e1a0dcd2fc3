/*
 * Gives tests a session whose main connection serves as the default database and, on top of it, a
 * complement table with a definitions module. A test posts a field through the module's working
 * list and can then compare the columns the table really has with the rows of GDEFCOMPL. Setup
 * runs from the base class outwards and teardown in reverse.
 */
#pragma once
#include "ModuleSession.h"
#include "PLmCampoCompl.h"
#include "QXSMidas.h"
#include "UiScript.h"
#include "db/TField.h"
#include <memory>

// The logged-in session of system "T" on company 1, whose main connection is the program's
// default database.
class RegistrosSession : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    qxui::App();
    // Main is read next, so the base has to be set up first; the old default name is kept before
    // it is overwritten, for TearDown to put back.
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
  }
  void TearDown() override
  {
    DefaultDatabaseName = FNomeBanco;
    ModuleSession::TearDown();
  }

private:
  QString FNomeBanco;
};

// A complement table of its own (three key columns) and a definitions module over it.
class CampoComplTest : public RegistrosSession {
protected:
  void SetUp() override
  {
    RegistrosSession::SetUp();
    Exec(
        QStringLiteral("CREATE TABLE ZFIXCOMPL (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, NSEQ INTEGER "
                       "NOT NULL, PRIMARY KEY (CODCOLIGADA, IDMOV, NSEQ))"));
    Modulo = NovoModulo();
  }
  void TearDown() override
  {
    // The module is released while the session and its database are still up.
    Modulo.reset();
    RegistrosSession::TearDown();
  }
  static std::unique_ptr<TdmCampoCompl> NovoModulo()
  {
    auto m = std::make_unique<TdmCampoCompl>();
    m->Aplicacao = QStringLiteral("T");
    m->Tabela = QStringLiteral("ZFIXCOMPL");
    m->DefineChaves({QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQ")});
    return m;
  }
  TField* Campo(const char* Nome) const { return Modulo->CamposCompl->FieldByName(QString::fromLatin1(Nome)); }
  // A new field typed into the working list and posted; the success message is answered.
  void NovoCampo(const QString& Nome, int Tipo, int Tamanho = 10, const QString& Padrao = QString(),
                 const QString& Descricao = QString())
  {
    Modulo->CamposCompl->Append();
    Campo("NOMECOLUNA")->SetAsString(Nome);
    Campo("DESCRICAO")->SetAsString(Descricao.isEmpty() ? QStringLiteral("Campo ") + Nome : Descricao);
    Campo("TIPO")->SetAsInteger(Tipo);
    Campo("TAMANHO")->SetAsInteger(Tamanho);
    if (!Padrao.isEmpty())
      Campo("VALORDEFAULT")->SetAsString(Padrao);
    // A refused Post can leave the new row pending; Cancel discards it so the list can be used
    // again, and the rethrow lets the test see the error.
    try {
      Modulo->CamposCompl->Post();
    } catch (...) {
      Modulo->CamposCompl->Cancel();
      throw;
    }
  }
  QStringList Colunas()
  {
    // The false condition returns no rows but still the list of columns.
    auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM ZFIXCOMPL WHERE 0 = 1"), {});
    QStringList nomes;
    for (int i = 0; i < q->FieldCount(); ++i)
      nomes << q->Fields(i)->FieldName.toUpper();
    return nomes;
  }
  int Definicoes(const QString& Coluna)
  {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM GDEFCOMPL WHERE TABDADOS = 'ZFIXCOMPL' AND NOMECOLUNA = :1"),
                 {Coluna})
        .toInt();
  }

  std::unique_ptr<TdmCampoCompl> Modulo;
};
