// A commercial registry's windows under test: the registry's registration for the test, the
// database read back as text, a second company, a row the database refuses and the copy
// dialog answered as a user answers it.
#pragma once
#include "RegistryWindowsFixture.h"
#include "RowsText.h"
#include "MDParametros.h"
#include "QXSEdit.h"
#include "QXSParam.h"
#include <QtWidgets/QRadioButton>

namespace {

class CadastroComercial : public RegistryWindows {
protected:
  CadastroComercial(void (*Registra)(), const char* Alvo) : FRegistra(Registra), FAlvo(QString::fromLatin1(Alvo)) {}
  void SetUp() override
  {
    FRegistra();
    RegistryWindows::SetUp();
  }
  void TearDown() override
  {
    RegistryWindows::TearDown();
    UnregisterMenuTarget(FAlvo);
    UnregisterFormPair(FAlvo);
    LimpaParametrosGerais();
  }
  void Exec(const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(Db, Sql, Valores); }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql); }
  // Company 2, where the user may copy to, with a parameters row of its own.
  void ColigadaDestino()
  {
    SegundaColigada(true);
    if (Linhas(QStringLiteral("SELECT COUNT(*) FROM zPAR WHERE CODCOLIGADA = 2")) == QLatin1String("0"))
      Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA) VALUES (2)"));
  }
  // A trigger that refuses to insert the row of Tabela whose Coluna is Codigo.
  void RecusaInclusao(const char* Tabela, const char* Coluna, const char* Codigo)
  {
    const QString t = QString::fromLatin1(Tabela), c = QString::fromLatin1(Coluna), v = QString::fromLatin1(Codigo);
    if (IsPostgreSQL()) {
      Exec(QStringLiteral("CREATE FUNCTION QX_RECUSA() RETURNS trigger AS $$ BEGIN IF NEW.%1 = '%2' THEN RAISE "
                          "EXCEPTION 'recusado'; END IF; RETURN NEW; END; $$ LANGUAGE plpgsql")
               .arg(c, v));
      Exec(QStringLiteral("CREATE TRIGGER QX_RECUSA BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION QX_RECUSA()")
               .arg(t));
    } else {
      Exec(QStringLiteral("CREATE TRIGGER QX_RECUSA BEFORE INSERT ON %1 WHEN NEW.%2 = '%3' BEGIN SELECT "
                          "RAISE(ABORT, 'recusado'); END")
               .arg(t, c, v));
    }
  }
  // The edit form's copy to company 2 of all rows or the current one, overwriting or not,
  // with Mensagens messages expected: the texts shown besides the question.
  QStringList Copia(TfQXSEdit* Form, bool Todos, bool Sobrescreve, int Mensagens)
  {
    QStringList textos;
    When<TfQXSCopy>([&textos, Todos, Sobrescreve, Mensagens](TfQXSCopy* D) {
      qxui::Script s;
      s.Answer(mrYes, QStringLiteral("Confirma a cópia do(s) registro(s)?"));
      for (int i = 0; i < Mensagens; ++i)
        s.Answer(mrOk);
      D->btnMarcarTodas->click();
      D->eCopiar->findChildren<QRadioButton*>().at(Todos ? 1 : 0)->click();
      D->eSeExistir->findChildren<QRadioButton*>().at(Sobrescreve ? 1 : 0)->click();
      D->btnOK->click();
      // a refused copy leaves the dialog open: the user cancels it
      if (D->ModalResult() == mrNone)
        D->SetModalResult(mrCancel);
      for (qsizetype i = 1; i < s.Shown().size(); ++i)
        textos << s.Shown().at(i).Text;
    });
    Form->btnCopiarRegistros->click();
    QCoreApplication::processEvents();
    return textos;
  }

private:
  void (*FRegistra)();
  QString FAlvo;
};

}  // namespace
