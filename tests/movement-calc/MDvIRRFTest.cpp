// The income-tax revenue codes registry: opened from its menu command, a new code's
// defaults, the rate limits and the category rules against the records using a code.
#include "../inventory-base/ModuleSession.h"
#include "MDRegistroCalculo.h"
#include "MDdIRRF.h"
#include "MDvIRRF.h"
#include "PEmIRRF.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "QXSMidas.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

class IRRFForm : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    qxui::App();
    // These globals outlive the fixture, so the old values are kept and put back in TearDown;
    // otherwise later tests would run with this session's database name and rights.
    FNomeBanco = DefaultDatabaseName;
    DefaultDatabaseName = Main->DatabaseName;
    // Customers use 1708 and 32'08, while none uses 0588; the category rules tested below depend
    // on that difference. The doubled quote is SQL escaping, so the stored code holds a single
    // one.
    const char* linhas[] = {
        "INSERT INTO FIRRF (CODRECEITA, DESCRICAO, ALIQUOTA, PESSOAFISOUJUR, CODRECEITAOFICIAL) VALUES ('1708', "
        "'Serviços', 1.5, 'A', '1708')",
        "INSERT INTO FIRRF (CODRECEITA, DESCRICAO, ALIQUOTA, PESSOAFISOUJUR, CODRECEITAOFICIAL) VALUES ('0588', "
        "'Trabalho', 1, 'F', '0588')",
        "INSERT INTO FIRRF (CODRECEITA, DESCRICAO, ALIQUOTA, PESSOAFISOUJUR, CODRECEITAOFICIAL) VALUES ('32''08', "
        "'Aluguéis', 15, 'F', '3208')",
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, CODRECEITA) VALUES (1, 'C1', 'Um', 2, '1708')",
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, CODRECEITA) VALUES (1, 'C2', 'Dois', 2, "
        "'32''08')",
    };
    // Read as UTF-8 because the descriptions have accents.
    for (const char* s : linhas)
      Exec(QString::fromUtf8(s));
    RegistraCalculoMovimento();
    FDireitos = UserRightProc;
    UserRightProc = [](int, int) { return true; };
    FConfirma = UsuarioAtual.ConfirmaBtnOk;
    UsuarioAtual.ConfirmaBtnOk = false;
  }
  void TearDown() override
  {
    // The list goes before the data module: closing the last form frees the module and resets its
    // pointer, and the next delete then does nothing. In the other order the list would still
    // refer to a module already gone. Both go before the session closes its database.
    delete fvIRRF;
    delete fPEmIRRF;
    UserRightProc = FDireitos;
    UsuarioAtual.ConfirmaBtnOk = FConfirma;
    UnregisterMenuTarget(QStringLiteral("TfvIRRF"));
    UnregisterMenuTarget(QStringLiteral("TfvINSSExt"));
    DefaultDatabaseName = FNomeBanco;
    ModuleSession::TearDown();
  }
  static void Digita(QWidget* Controle, const QString& Texto)
  {
    Controle->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Controle, Qt::Key_End);  // what the field shows is erased first
    // Twelve erasures are enough for the fields typed here; a field showing longer text would keep
    // its beginning.
    for (int i = 0; i < 12; ++i)
      QTest::keyClick(Controle, Qt::Key_Backspace);
    QTest::keyClicks(Controle, Texto);
    // Leaving the control hands the typed text over to the field.
    QTest::keyClick(Controle, Qt::Key_Tab);
  }
  // Changes one column of a code and applies it: the message of a refusal, empty when written.
  QString Altera(const char* Codigo, const char* Campo, const QVariant& Valor)
  {
    TDataSet* c = fPEmIRRF->cdsIRRF;
    EXPECT_TRUE(c->Locate(QStringLiteral("CODRECEITA"), QString::fromLatin1(Codigo)));
    c->Edit();
    c->FieldByName(QString::fromLatin1(Campo))->SetValue(Valor);
    c->Post();
    // Post only changes the client copy; the rules answer when the change is applied. With 0
    // errors tolerated, the first refusal ends the call.
    const QString erro = Erro([&] { fPEmIRRF->cdsIRRF->ApplyUpdates(0); });
    // A refused change would stay pending and be sent again by the next call, so it is dropped
    // here.
    if (!erro.isEmpty())
      fPEmIRRF->cdsIRRF->CancelUpdates();
    return erro;
  }
  QString Coluna(const char* Codigo, const char* Campo)
  {
    // Reads the table itself, not the client copy, so it shows what was really written. The code
    // is bound as a parameter, which lets 32'08 pass without escaping; the column name is pasted
    // into the text and must come from the test.
    return OpenSQLQueryDB(Db, QStringLiteral("SELECT %1 FROM FIRRF WHERE CODRECEITA = :1").arg(QLatin1String(Campo)),
                          {QString::fromLatin1(Codigo)})
        ->Fields(0)
        ->AsString();
  }
  decltype(UserRightProc) FDireitos;
  bool FConfirma = false;
  QString FNomeBanco;
};

TEST_P(IRRFForm, TheCategoryOfAUsedCodeCannotBeNarrowedAndTheRateStaysWithin0And100)
{
  // Creates the data module without any form; TearDown deletes it.
  GetDataModuleRef(fPEmIRRF);
  const QString usado = QStringLiteral(
      "A definição da categoria a ser aplicada ao IRRF não pode ser alterada, pois "
      "já existem registros cadastrados para este Código de Receita.");
  // The cases run in order on the same rows: 0588 goes from F to A and then to J, and its rate
  // from 1 to 100. Both limits count as valid, and 100.0001 is already refused.
  struct Caso {
    const char* Codigo;
    const char* Campo;
    QVariant Valor;
    QString Erro;
  } casos[] = {
      {"1708", "PESSOAFISOUJUR", QStringLiteral("F"), usado},  // used by a customer
      {"32'08", "PESSOAFISOUJUR", QStringLiteral("J"), usado},  // a quote in the code is only a value
      {"0588", "PESSOAFISOUJUR", QStringLiteral("A"), {}},  // widening is always allowed
      {"0588", "PESSOAFISOUJUR", QStringLiteral("J"), {}},  // narrowing an unused code
      {"0588", "ALIQUOTA", 100.0, {}},
      {"0588", "ALIQUOTA", 100.0001, QStringLiteral("A alíquota deve estar entre 0 e 100.")},
      {"0588", "ALIQUOTA", -0.5, QStringLiteral("A alíquota deve estar entre 0 e 100.")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                     .arg(QLatin1String(c.Codigo), QLatin1String(c.Campo), c.Valor.toString())
                     .toStdString());
    // Taken before the attempt, so that a refusal can be shown to leave the column unchanged.
    const QString antes = Coluna(c.Codigo, c.Campo);
    EXPECT_EQ(Altera(c.Codigo, c.Campo, c.Valor), c.Erro);
    if (c.Erro.isEmpty())
      EXPECT_EQ(Coluna(c.Codigo, c.Campo).toDouble(), c.Valor.toDouble());
    else
      EXPECT_EQ(Coluna(c.Codigo, c.Campo), antes);
  }
  EXPECT_EQ(Coluna("0588", "PESSOAFISOUJUR"), QStringLiteral("J"));
}

TEST_P(IRRFForm, UserOpensTheListAndTypesANewCode)
{
  TfQXSMDI::RunTarget(QStringLiteral("TfvIRRF"));
  ASSERT_NE(fvIRRF, nullptr);
  EXPECT_TRUE(fvIRRF->isVisible());
  ASSERT_NE(fPEmIRRF, nullptr);
  EXPECT_EQ(fPEmIRRF->cdsIRRF->RecordCount(), 3);

  std::unique_ptr<TfdIRRF> f(CreateForm<TfdIRRF>(nullptr));
  qxui::Script semDialogos;  // an unexpected message fails instead of waiting
  f->show();
  EXPECT_GE(f->width(), f->minimumSizeHint().width());
  // an existing code keeps its key
  EXPECT_FALSE(f->cCODRECEITA->isEnabled());
  f->btnNovo->click();
  EXPECT_TRUE(f->cCODRECEITA->isEnabled());
  EXPECT_TRUE(f->cCODRECEITAOFICIAL->isEnabled());
  // A new code starts with rate 0 and category J. J is not typed below, so finding it in the table
  // after Save shows that the default was stored.
  EXPECT_DOUBLE_EQ(fPEmIRRF->cdsIRRF->FieldByName(QStringLiteral("ALIQUOTA"))->AsFloat(), 0);
  EXPECT_EQ(fPEmIRRF->cdsIRRF->FieldByName(QStringLiteral("PESSOAFISOUJUR"))->AsString(), QStringLiteral("J"));
  Digita(f->cCODRECEITA, QStringLiteral("5952"));
  Digita(f->cDESCRICAO, QStringLiteral("CSRF"));
  Digita(f->cALIQUOTA, QStringLiteral("4,65"));
  Digita(f->cCODRECEITAOFICIAL, QStringLiteral("5952"));
  f->btnSalvar->click();
  EXPECT_EQ(Coluna("5952", "PESSOAFISOUJUR"), QStringLiteral("J"));
  EXPECT_EQ(Coluna("5952", "DESCRICAO"), QStringLiteral("CSRF"));

  // narrowing asks first; No leaves the row as it was
  ASSERT_TRUE(fPEmIRRF->cdsIRRF->Locate(QStringLiteral("CODRECEITA"), QStringLiteral("0588")));
  // SetUp inserted 0588 again with F, so this is a real change of category, on a code no customer
  // uses.
  fPEmIRRF->cdsIRRF->Edit();
  fPEmIRRF->cdsIRRF->FieldByName(QStringLiteral("PESSOAFISOUJUR"))->SetAsString(QStringLiteral("J"));
  const QString pergunta = QStringLiteral(
      "A alteração do campo \"Aplicável em\" provoca a execução de um processo de "
      "validação que poderá demorar.\rConfirma o processamento?");
  {
    qxui::Script s;
    s.Answer(mrNo, pergunta);
    f->btnSalvar->click();
  }
  EXPECT_EQ(Coluna("0588", "PESSOAFISOUJUR"), QStringLiteral("F"));
  {
    // The No above left the edit pending, so pressing Save again asks the same question without
    // the field being set a second time.
    qxui::Script s;
    s.Answer(mrYes, pergunta);
    f->btnSalvar->click();
  }
  EXPECT_EQ(Coluna("0588", "PESSOAFISOUJUR"), QStringLiteral("J"));
  f->close();
  // The edit form and the list both hold the shared module, so its pointer is checked only after
  // both are gone.
  f.reset();
  delete fvIRRF;
  EXPECT_EQ(fPEmIRRF, nullptr);
}

QX_INSTANTIATE_DB_TEST(IRRFForm);

}  // namespace
