/*
 * Drives the company, branch and settings forms as a user would, then checks both the state of the
 * form and what reached the database. The CompanyForms fixture opens a main window over the
 * company data and logs in a user. A test usually selects the company's branches, opens a form
 * with Abre, types with Digita and saves with Salva. Expected messages must be scripted before the
 * action that raises them, because the dialogs are answered while the click is still running.
 * Country, lookup modules and static hooks are global settings that the forms read, so tests set
 * them first and put back the hooks they replace.
 */
#include "../framework-forms/MdiFixture.h"
#include "CadastrosShell.h"
#include "Coligada.h"
#include "CompaniesFixture.h"
#include "Filial.h"
#include "QXSControls.h"
#include "QXSView.h"
#include "QXSPermission.h"
#include "UserAutz.h"
#include "UserPref.h"
#include "PLFrameCEP.h"
#include "PLMailForms.h"
#include "PLFrameMorada.h"
#include "QXSLookupSearch.h"
#include "QXSMidas.h"
#include "PLmPlenorb.h"
#include "QXSDataLkp.h"
#include "QXSDictionary.h"
#include "QXSFormRegistry.h"
#include "QXSMDI.h"
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include "AdoPadrao.h"
#include "ParGlob.h"
#include "QXSUserSetup.h"
#include "VersaoExigida.h"
#include "ui/Actions.h"
#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

// Tail of the message for a CNPJ with a foreign root. It starts with the carriage return that
// splits the two sentences, so it is appended with no separator.
const QString kRaiz = QStringLiteral("\rDigite o valor correto ou pressione <ESC> para abandonar.");

// The company and branch forms over the company fixture, in a main window, with the
// user's rights answered by the authorisation object.
class CompanyForms : public Companies {
protected:
  // Runs the base set-up first, then builds the window and the rights. The global permission
  // service is saved before it is replaced, and the readers of rights are installed on the new one
  // before LoginAs runs.
  void SetUp() override
  {
    Companies::SetUp();
    Main = std::make_unique<qxforms::TMainWindow>(1000, 700);
    FSavedPermission = QXSApplication()->Permission;
    App.Permission = CreatePermissionService();
    QXSApplication()->Permission = App.Permission;
    InstalaLeitoresDireitos(App.Permission);
    InstalaUserAutz(&Autz);
    LoginAs(QStringLiteral("ANA"), 1);
    // The copy is taken after the login and before the flag changes, so TearDown also undoes what
    // a test does to UsuarioAtual, such as switching Supervisor.
    FSavedUser = UsuarioAtual;
    UsuarioAtual.ConfirmaBtnOk = false;
  }
  // Undoes SetUp roughly backwards. The data forms go before the main window that hosts them, and
  // the pointer to Autz is withdrawn while Autz still exists. The base fixture comes last.
  void TearDown() override
  {
    qxforms::ReleaseDataForms();
    Main.reset();
    InstalaUserAutz(nullptr);
    App.Permission.reset();
    QXSApplication()->Permission = FSavedPermission;
    UsuarioAtual = FSavedUser;
    Companies::TearDown();
  }
  // Pending events run before the form is returned, so work queued by showing it is done when the
  // test reads its controls. The caller does not delete the result: TearDown releases it, or the
  // test calls Release and FlushDeletes.
  template <class T> T* Abre()
  {
    auto* f = CreateForm<T>(Main->Form);
    f->ShowChild();
    QCoreApplication::processEvents();
    return f;
  }
  // Types Text into the edit and leaves it: the field takes it or refuses it with a
  // message in the dialog.
  static void Digita(TQXSDBEdit* Edit, const QString& Text)
  {
    // With the old text selected, insert replaces it instead of adding to it, and del empties the
    // edit.
    Edit->selectAll();
    if (Text.isEmpty())
      Edit->del();
    else
      Edit->insert(Text);
    // DoExit is called directly instead of moving the focus, so the field's check runs inside this
    // call. A refusal must already have its answer in a live Script.
    QX_GUARD(Edit->DoExit());
  }
  // The save of the form, answering the message of a refusal (empty: none expected).
  static void Salva(TfQXSEdit* F, const QString& Recusa)
  {
    // The script lives just for this click. A caller with a Script of its own should end it first,
    // as the branch test does with an inner block.
    qxui::Script s;
    if (!Recusa.isEmpty())
      s.Answer(mrOk, Recusa);
    F->btnSalvar->click();
  }
  // Districts LX (of Portugal) and AZ (no country), the municipalities of Lisbon and
  // Cascais and a parish of each.
  void DadosPortugal()
  {
    // a database of Portugal has none of Brazil's states
    for (const char* sql : {"DELETE FROM GETD", "DELETE FROM GPAIS",
                            "INSERT INTO GPAIS (IDPAIS, CODPAIS, DESCRICAO) VALUES (1, 'PT', 'Portugal')",
                            "INSERT INTO GETD (CODETD, NOME, IDPAIS) VALUES ('LX', 'Lisboa', 1)",
                            "INSERT INTO GETD (CODETD, NOME) VALUES ('AZ', 'Açores')",
                            "INSERT INTO GMUNICIPIO VALUES ('1106', 'LX', 'Lisboa')",
                            "INSERT INTO GMUNICIPIO VALUES ('1105', 'LX', 'Cascais')",
                            "INSERT INTO GFREGUESIAPT VALUES ('F01', 'Alvalade', '1106', 'LX')",
                            "INSERT INTO GFREGUESIAPT VALUES ('F02', 'Estoril', '1105', 'LX')"})
      Exec(QString::fromUtf8(sql));
  }
  std::unique_ptr<qxforms::TMainWindow> Main;
  // Installed by address in SetUp, so it has to stay alive until TearDown installs nullptr.
  TUserAutz Autz;

private:
  TUsuarioAtual FSavedUser;
  std::shared_ptr<IPermission> FSavedPermission;
};

// One new row goes through the whole table: each refusal leaves the form inserting, and the last
// case saves that same row.
TEST_P(CompanyForms, CompanyIsCreatedThroughItsFormWithTheRulesMessages)
{
  TfdColig* f = Abre<TfdColig>();
  EXPECT_FALSE(f->btnExcluir->isEnabled());
  f->btnNovo->click();
  TDataSet* ds = f->GetDataSet();
  ASSERT_EQ(ds->State(), dsInsert);
  // The form proposes the next free code: companies 1 and 2 are there, so the new one gets 3.
  EXPECT_EQ(ds->FieldByName("CODCOLIGADA")->AsInteger(), 3);
  EXPECT_TRUE(f->pnlTipoCGC->isVisibleTo(f));
  EXPECT_TRUE(f->rbCNPJ->isChecked());
  EXPECT_EQ(ds->FieldByName("CGC")->EditMask, "00.000.000/0000-00;1;");
  EXPECT_FALSE(f->btnAlterarLogo->isEnabled());  // no row to hang a logo on yet

  // choosing another kind empties the number
  ds->FieldByName("CGC")->SetAsString(kCNPJ);
  // The number is set first so that the null check below proves the click cleared it, and did not
  // just find it empty. The mask changes with the kind.
  f->rbCPF->click();
  EXPECT_TRUE(ds->FieldByName("CGC")->IsNull());
  EXPECT_EQ(ds->FieldByName("CGC")->EditMask, "000.000.000-00;1;");

  // Mensagem belongs to one of two moments. With Salva false it appears on leaving the number's
  // edit and no save is tried; with Salva true it comes from the save, and empty means the save
  // succeeds.
  struct TCaso {
    const char* Regra;
    QRadioButton* Tipo;
    QString CGC;
    QString Fantasia;
    QString Nome;
    QString Mensagem;  // of the number typed, else of the save
    bool Salva;
  } casos[] = {
      {"CNPJ com dígito errado", f->rbCNPJ, "11.222.333/0001-82", "Nova", "Nova Pedreira SA",
       "Informe um número de CNPJ, CPF ou CEI válido", false},
      {"CEI com dígito errado", f->rbCEI, "11-111-11.111/19", "Nova", "Nova Pedreira SA",
       "Informe um número de CNPJ, CPF ou CEI válido", false},
      {"sem nome fantasia", f->rbCPF, kCPF, "", "Nova Pedreira SA", "O campo 'Nome Fantasia' deve ter um valor", true},
      {"sem razão social", f->rbCPF, kCPF, "Nova", "", "O campo 'Razão Social' deve ter um valor", true},
      {"sem número", f->rbCPF, "", "Nova", "Nova Pedreira SA", "O campo 'CNPJ/CPF' deve ter um valor", true},
      {"coligada válida", f->rbCPF, kCPF, "Nova", "Nova Pedreira SA", "", true},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Regra);
    // The click empties the number even when the kind is already chosen. The case without a number
    // depends on that: the case before it typed kCPF under the same button, and that value would
    // otherwise still be there at the save.
    c.Tipo->click();
    ds->FieldByName("NOMEFANTASIA")->SetAsString(c.Fantasia);
    Digita(f->cNOME, c.Nome);
    // An empty number is not typed at all, as the click above has already cleared the field.
    if (!c.CGC.isEmpty()) {
      qxui::Script s;
      if (!c.Salva)
        s.Answer(mrOk, c.Mensagem);
      Digita(f->cCGC, c.CGC);
    }
    if (c.Salva)
      Salva(f, c.Mensagem);
  }
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(Valor("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = 3").toString(), "Nova Pedreira SA");
  EXPECT_EQ(Valor("SELECT CGC FROM GCOLIGADA WHERE CODCOLIGADA = 3").toString(), kCPF);
  // The mask and the choice of kind belong to the new row. Once it is saved both are gone, and the
  // row can take a logo.
  EXPECT_EQ(ds->FieldByName("CGC")->EditMask, QString());
  EXPECT_FALSE(f->pnlTipoCGC->isVisibleTo(f));
  EXPECT_TRUE(f->btnAlterarLogo->isEnabled());
}

TEST_P(CompanyForms, ExternalCodeIsCheckedAndWrittenApart)
{
  Exec("UPDATE GCOLIGADA SET CODEXTERNO = 'X1' WHERE CODCOLIGADA = 2");
  TfdColig* f = Abre<TfdColig>();
  TDataSet* ds = f->GetDataSet();
  ASSERT_TRUE(ds->Locate("CODCOLIGADA", 2));
  QCoreApplication::processEvents();
  // Refreshes the form's actions by hand for the row just located, before their state is read.
  f->DoDataChange(nullptr);
  ASSERT_TRUE(f->acnCodExterno->Enabled());
  {
    qxui::Script s;
    // Eleven letters, one more than the limit of 10, so the code is refused and X1 stays.
    s.AnswerInput(QString(11, 'A'), "Digite o código externo da coligada:");
    s.Answer(mrOk, "O código externo deve conter no máximo 10 caracteres!");
    f->btnCodExterno->click();
  }
  EXPECT_EQ(Valor("SELECT CODEXTERNO FROM GCOLIGADA WHERE CODCOLIGADA = 2").toString(), "X1");
  {
    qxui::Script s;
    // A single blank counts as no code: the stored value is emptied. The comparison uses toString,
    // so it accepts NULL as well as an empty text.
    s.AnswerInput(" ", "Digite o código externo da coligada:");
    f->btnCodExterno->click();
  }
  EXPECT_EQ(Valor("SELECT CODEXTERNO FROM GCOLIGADA WHERE CODCOLIGADA = 2").toString(), "");
  // The code went to the database without a save of the form, so the open dataset must show the
  // new value too.
  EXPECT_EQ(ds->FieldByName("CODEXTERNO")->AsString(), "");
}

TEST_P(CompanyForms, BranchIsCreatedThroughItsFormWithTheRulesMessages)
{
  FiliaisDe(1);
  TfdFilial* f = Abre<TfdFilial>();
  // The regional tab is taken out of the page control, not just disabled, so its index is -1.
  EXPECT_EQ(f->PageCtrl->indexOf(f->tsDadosRegionais), -1);  // Brazil
  EXPECT_EQ(f->lCGC->text(), "CNPJ:");
  f->btnNovo->click();
  TDataSet* ds = f->GetDataSet();
  ASSERT_EQ(ds->State(), dsInsert);
  // The branch code can be typed while the row is new. After the save it is read-only, as checked
  // at the end.
  EXPECT_FALSE(f->cCODFILIAL->isReadOnly());

  // The number has two messages here, one on leaving the edit and one on saving, because a refused
  // text stays in the edit and is checked again. In the case with code 0 the number is good, so
  // just the save complains.
  struct TCaso {
    const char* Regra;
    QString Codigo;
    QString CGC;
    QString Nome;
    QString MensagemCGC;
    QString MensagemSalvar;
  } casos[] = {
      // the refused text stays in the edit: saving refuses it again
      {"outra raiz de CNPJ", "2", kCNPJOutraRaiz, "Serraria", "Início do CNPJ difere do CNPJ da Coligada." + kRaiz,
       "Início do CNPJ difere do CNPJ da Coligada." + kRaiz},
      {"código 0", "0", kCNPJFilial, "Serraria", "", "O código da filial deve possuir valor maior que 0 !"},
      {"nome obrigatório", "2", kCNPJFilial, "", "", "O campo 'Razão Social' deve ter um valor"},
      {"filial válida", "2", kCNPJFilial, "Serraria", "", ""},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Regra);
    Digita(f->cCODFILIAL, c.Codigo);
    ds->FieldByName("NOME")->SetAsString(c.Nome);
    ds->FieldByName("ESTADO")->SetAsString("ES");
    {
      // The inner block ends this script before Salva creates its own.
      qxui::Script s;
      if (!c.MensagemCGC.isEmpty())
        s.Answer(mrOk, c.MensagemCGC);
      Digita(f->cCGC, c.CGC);
    }
    Salva(f, c.MensagemSalvar);
  }
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_TRUE(f->cCODFILIAL->isReadOnly());
  EXPECT_EQ(Valor("SELECT CGC FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 2").toString(), kCNPJFilial);
  // The test never sets this column, so the F comes with the creation of the branch.
  EXPECT_EQ(Valor("SELECT PRODUTORRURAL FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 2").toString(), "F");
}

// In Portugal the extension row is written with the branch, in its transaction: a
// failure of either leaves neither, and is reported.
TEST_P(CompanyForms, PortugueseBranchIsSavedWithItsExtensionRowOrNotAtAll)
{
  // Set before the form opens: the regional tab and the extension dataset depend on the country.
  TPaisTeste portugal("PTG");
  DadosPortugal();
  FiliaisDe(1);
  TfdFilial* f = Abre<TfdFilial>();
  ASSERT_NE(f->FilialPT, nullptr);
  ASSERT_NE(f->PageCtrl->indexOf(f->tsDadosRegionais), -1);
  EXPECT_FALSE(f->cINSCRICAOESTADUAL->isVisibleTo(f));
  TDataSet* pt = dmPortugal->FilialPT;

  f->btnNovo->click();
  TDataSet* ds = f->GetDataSet();
  // New on the branch has also started a row in the extension dataset, without any call on it
  // here.
  ASSERT_EQ(pt->State(), dsInsert);
  ds->FieldByName("CODFILIAL")->SetAsInteger(2);
  ds->FieldByName("NOME")->SetAsString("Pedreira do Norte");
  ds->FieldByName("ESTADO")->SetAsString("LX");
  ds->FieldByName("CODMUNICIPIO")->SetAsString("1106");
  ds->FieldByName("CGC")->SetAsString("123456789");
  pt->FieldByName("CODFREGUESIA")->SetAsString("F01");
  // Makes the extension fail at the moment of its post, to see whether the branch is left behind.
  pt->BeforePost = [](TDataSet*) { throw Exception("Falha ao gravar a extensão."); };
  Salva(f, "Falha ao gravar a extensão.");
  // Both records are undone in the database, where the count of 1 is the branch that was there
  // before. The form keeps the typed row in insert state, so the next save works without typing it
  // again.
  EXPECT_EQ(ds->State(), dsInsert);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1").toInt(), 1);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM GFILIALPT").toInt(), 0);

  pt->BeforePost = nullptr;
  Salva(f, "");
  EXPECT_EQ(ds->State(), dsBrowse);
  EXPECT_EQ(Valor("SELECT CODFREGUESIA FROM GFILIALPT WHERE CODCOLIGADA = 1 AND CODFILIAL = 2").toString(), "F01");
  // Neither text was typed. District LX leads to the country Portugal, and municipality 1106 to
  // the city Lisboa.
  EXPECT_EQ(Valor("SELECT PAIS FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 2").toString(), "Portugal");
  EXPECT_EQ(Valor("SELECT CIDADE FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 2").toString(), "Lisboa");

  // a change of the extension row alone marks the branch and saves both
  pt->Edit();
  // The save belongs to the branch, so the branch has to enter edit state too, or a change made
  // just in the extension would have nothing to save it.
  EXPECT_EQ(ds->State(), dsEdit);
  pt->FieldByName("CODATIVIDADE")->SetAsString("A1");
  Salva(f, "");
  EXPECT_EQ(Valor("SELECT CODATIVIDADE FROM GFILIALPT WHERE CODCOLIGADA = 1 AND CODFILIAL = 2").toString(), "A1");
}

TEST_P(CompanyForms, OlderProgramIsRefusedByTheRequiredVersion)
{
  // %1 is the program's version and %2 the required one, the order in which arg receives them
  // below.
  const QString msg = QStringLiteral(
      "Esta estação usa a versão %1 do sistema, mas a base de dados exige a versão %2 "
      "ou posterior.\rAtualize o programa para acessar a base de dados.");
  struct TCaso {
    const char* Exigida;  // nullptr: none
    const char* Programa;
    bool Aceita;
  } casos[] = {
      {nullptr, "1.0.0.0", true},
      {"12.1.2506.7", "12.1.2506.7", true},
      {"12.1.2506.7", "12.1.2506.10", true},
      {"12.1.2506.7", "12.1.2506.6", false},
      {"12.1.10.0", "12.1.9.99", false},
      {"12.1.2506.7", "13.0.0.0", true},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Programa);
    Exec("UPDATE GSISTEMA SET VERSAOEXIGIDA = :1 WHERE CODSISTEMA = 'T'",
         {c.Exigida ? QVariant(QString::fromLatin1(c.Exigida)) : QVariant()});
    // An accepted version must give an empty text, a refused one the full message with both
    // versions filled in.
    EXPECT_EQ(Falha([&] { ConfereVersaoExigida(Db, "T", QString::fromLatin1(c.Programa)); }),
              c.Aceita ? QString() : msg.arg(QString::fromLatin1(c.Programa), QString::fromLatin1(c.Exigida)));
  }
}

}  // namespace

namespace {

TEST_P(CompanyForms, RequiredVersionFormWritesOnlyWhatWasChanged)
{
  Exec("UPDATE GSISTEMA SET VERSAOMINIMA = '12.1.0.0', VERSAOEXIGIDA = '12.1.2506.7' WHERE CODSISTEMA = 'T'");
  const auto exigida = [this] { return Valor("SELECT VERSAOEXIGIDA FROM GSISTEMA WHERE CODSISTEMA = 'T'"); };
  std::unique_ptr<TfdVersaoExigida> f(CreateForm<TfdVersaoExigida>());
  // The explanation must carry the name of the running application, not a fixed one.
  EXPECT_FALSE(f->lExplicacao->text().contains("QXOpilan"));
  EXPECT_TRUE(f->lExplicacao->text().contains(QXSApplication()->GetApplicationName()));
  EXPECT_EQ(QStringList({f->cMajor->text(), f->cMinor->text(), f->cRelease->text(), f->cBuild->text()}),
            QStringList({"12", "1", "2506", "7"}));
  // The major number is shown but cannot be typed; it comes from the minimum version.
  EXPECT_FALSE(f->cMajor->isEnabled());

  // untouched: nothing is written
  Exec("UPDATE GSISTEMA SET VERSAOEXIGIDA = '12.1.2506.7 ' WHERE CODSISTEMA = 'T'");
  // The blank was added to the stored text after the form had read it. Any write by the form would
  // replace it with the text without the blank, so finding it afterwards proves that OK wrote
  // nothing.
  f->btnOK->click();
  EXPECT_EQ(f->ModalResult(), mrOk);
  EXPECT_EQ(exigida().toString(), "12.1.2506.7 ");

  // half a number is refused; a whole one is stored with the minimum's major and minor
  f = std::unique_ptr<TfdVersaoExigida>(CreateForm<TfdVersaoExigida>());
  f->cBuild->setText("");
  {
    qxui::Script s;
    s.Answer(mrOk, "Todos os campos relativos ao número da versão exigida devem ser preenchidos!");
    f->btnOK->click();
  }
  // mrNone means the dialog stays open, so the same form is corrected and confirmed next.
  EXPECT_EQ(f->ModalResult(), mrNone);
  f->cRelease->setText("30");
  f->cBuild->setText("2");
  f->btnOK->click();
  EXPECT_EQ(exigida().toString(), "12.1.30.2");

  // both emptied: asked first; No keeps the control, Yes removes it
  for (int resposta : {mrNo, mrYes}) {
    // No is answered first, so the stored version is still there for the second round, which
    // answers Yes. Each round reads it into a new form.
    f = std::unique_ptr<TfdVersaoExigida>(CreateForm<TfdVersaoExigida>());
    f->cRelease->setText("");
    f->cBuild->setText("");
    qxui::Script s;
    s.Answer(resposta, "Você está removendo o controle de versão exigida.\rConfirma a operação?");
    f->btnOK->click();
    EXPECT_EQ(f->ModalResult(), resposta == mrYes ? mrOk : mrNone);
    EXPECT_EQ(exigida().isNull(), resposta == mrYes);
  }
}

TEST_P(CompanyForms, UserPreferencesAreWrittenOnlyOnOk)
{
  // The preferences start empty, so a 1 found in them at the end was written by the OK round.
  Exec("INSERT INTO GUSRPAR (CODUSUARIO, CODSISTEMA, PREFERENCIAS) VALUES ('ANA', 'T', '')");
  QXSUserSetup()->SetSalvaOrdenacao(false);
  QXSUserSetup()->SetUsarEnterComoTab(0);
  for (int resultado : {mrCancel, mrOk}) {
    std::unique_ptr<TfdUserPref> f(CreateForm<TfdUserPref>());
    // On the second round this also proves that Cancel kept nothing: the first round had ticked
    // the same box before it was cancelled.
    EXPECT_FALSE(f->chkSalvaOrdenacao->isChecked());
    EXPECT_FALSE(f->gbVisualizar->isVisibleTo(f.get()));
    f->chkSalvaOrdenacao->setChecked(true);
    f->chkUsarEnterComoTab->setChecked(true);
    (resultado == mrOk ? f->btnOK : f->btnCancelar)->click();
    EXPECT_EQ(f->ModalResult(), resultado);
  }
  EXPECT_TRUE(QXSUserSetup()->GetSalvaOrdenacao());
  // The check box is kept as a number here: ticked gives 1.
  EXPECT_EQ(QXSUserSetup()->GetUsarEnterComoTab(), 1);
  EXPECT_TRUE(Valor("SELECT PREFERENCIAS FROM GUSRPAR WHERE CODUSUARIO = 'ANA'").toString().contains("1"));
}

}  // namespace

namespace {

// A plain TEST, because CaracterMascara is static and needs neither a form nor a database.
TEST(GlobalParameters, CodeMasksAcceptOnlyTheirCharacters)
{
  for (QChar c : QStringLiteral("#lLaAQ (),-./:"))
    EXPECT_TRUE(TfdParGlob::CaracterMascara(c)) << QString(c).toStdString();
  // Character 8 is the backspace. It has to pass along with the mask characters, or a key filter
  // using this check would block deleting.
  EXPECT_TRUE(TfdParGlob::CaracterMascara(QChar(8)));
  for (QChar c : QStringLiteral("9xZ;_*"))
    EXPECT_FALSE(TfdParGlob::CaracterMascara(c)) << QString(c).toStdString();
}

// Company 1 has departments (its mask is fixed) and company 2 none; the cost-centre
// masks are free in both.
TEST_P(CompanyForms, GlobalParametersSaveTheMasksOrRefuseEmptyOnes)
{
  // Company 1 gets no cost-centre row, so the form has to start a new one for it. Company 2 has
  // both rows and no department, which leaves both its masks open to change.
  Exec("INSERT INTO GDEPPAR (CODCOLIGADA, MASCARADEP) VALUES (1, '##.##')");
  Exec("INSERT INTO GDEPPAR (CODCOLIGADA, MASCARADEP) VALUES (2, '#.#')");
  Exec("INSERT INTO GCCUPAR (CODCOLIGADA, MASCARACC, LOOKUPTODOS) VALUES (2, '##', 'F')");
  Exec("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME) VALUES (1, 1, '01', 'Serraria')");
  TdmPlenorb plenorb;
  // the mail sender reads its parameters again on the default ADO connection
  TAdoPadrao ado(Db);
  const auto abre = [] { return std::unique_ptr<TfdParGlob>(CreateForm<TfdParGlob>()); };

  // Puts the two global masks back when the test ends, also when an ASSERT leaves it early. The
  // dialog changes them on OK.
  struct TRestauraMascaras {
    TColigadaAtual Antes = ColigadaAtual;
    ~TRestauraMascaras()
    {
      ColigadaAtual.MascaraCC = Antes.MascaraCC;
      ColigadaAtual.MascaraDep = Antes.MascaraDep;
    }
  } restauraMascaras;
  auto f = abre();
  EXPECT_FALSE(f->dbedtMascaraDep->isEnabled());
  EXPECT_TRUE(f->dbedtMascaraCC->isEnabled());
  EXPECT_TRUE(f->dbedtMascaraDep->toolTip().startsWith("Caracteres válidos : \n#  Somente números"));
  // nothing typed: the company's new cost-centre row is not written, the dialog closes
  f->btnOK->click();
  EXPECT_EQ(f->ModalResult(), mrOk);
  // Opening the form prepared a row for company 1, but OK without typing must not store it.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM GCCUPAR WHERE CODCOLIGADA = 1").toInt(), 0);

  // The forms opened from here on work on company 2.
  App.SetCodColigada(2);
  // The two masks have different rules: an empty cost-centre mask is refused, while an empty
  // department mask is accepted and deletes the row.
  struct TCaso {
    const char* Dep;
    const char* CC;
    QString Mensagem;
  } casos[] = {
      {"#.#", "", "A máscara de Centro de Custo não pode ser nula."},
      {"", "###", ""},  // an empty department mask removes the company's row
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.CC);
    // Each case gets a new form, so nothing typed in the refused case is carried into the next
    // one.
    f = abre();
    ASSERT_TRUE(f->dbedtMascaraDep->isEnabled());
    f->dsDepPar->DataSet()->Edit();
    f->dsDepPar->DataSet()->FieldByName("MASCARADEP")->SetAsString(QString::fromLatin1(c.Dep));
    f->dsCCuPar->DataSet()->Edit();
    f->dsCCuPar->DataSet()->FieldByName("MASCARACC")->SetAsString(QString::fromLatin1(c.CC));
    qxui::Script s;
    if (!c.Mensagem.isEmpty())
      s.Answer(mrOk, c.Mensagem);
    f->btnOK->click();
    EXPECT_EQ(f->ModalResult(), c.Mensagem.isEmpty() ? mrOk : mrNone);
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM GDEPPAR WHERE CODCOLIGADA = 2").toInt(), 0);
  EXPECT_EQ(Valor("SELECT MASCARACC FROM GCCUPAR WHERE CODCOLIGADA = 2").toString(), "###");
  // The row of company 1 must survive, as the deletion concerns the current company alone.
  EXPECT_EQ(Valor("SELECT MASCARADEP FROM GDEPPAR WHERE CODCOLIGADA = 1").toString(), "##.##");
  // the masks saved take effect when the dialog closes
  EXPECT_EQ(ColigadaAtual.MascaraCC, "###");
  EXPECT_EQ(ColigadaAtual.MascaraDep, QString());
}

}  // namespace

namespace {

// The postal-code frame of the branch form: the data dictionary sees the postal code's
// field in the frame, its edit and its button; the search fills the address columns.
TEST_P(CompanyForms, PostalCodeFrameGivesItsFieldAndFillsTheAddress)
{
  // the frame's own lookup, without the postal base module's search window
  struct TRestaura {
    // These three are static hooks shared by all instances of the frame. The members copy them on
    // construction and the destructor puts them back, however the test ends.
    decltype(TFrmCEP::PesquisaCEP) Pesquisa = TFrmCEP::PesquisaCEP;
    decltype(TFrmCEP::BaseCarregada) Base = TFrmCEP::BaseCarregada;
    decltype(TFrmCEP::EscolheEndereco) Escolhe = TFrmCEP::EscolheEndereco;
    ~TRestaura()
    {
      TFrmCEP::PesquisaCEP = Pesquisa;
      TFrmCEP::BaseCarregada = Base;
      TFrmCEP::EscolheEndereco = Escolhe;
    }
  } restaura;
  TFrmCEP::BaseCarregada = nullptr;
  TFrmCEP::EscolheEndereco = nullptr;
  FiliaisDe(1);
  TfdFilial* f = Abre<TfdFilial>();
  // The frame, its edit and its button must lead to the same field. The label is not tied to the
  // data and gives nullptr.
  TField* cep = f->GetDataSet()->FieldByName("CEP");
  for (QObject* c : {static_cast<QObject*>(f->FrmCEP), static_cast<QObject*>(f->FrmCEP->edtCEP),
                     static_cast<QObject*>(f->FrmCEP->BtnPesquisarCEP)})
    EXPECT_EQ(GetControlField(c), cep) << c->objectName().toStdString();
  EXPECT_EQ(GetControlField(f->FrmCEP->lblCEP), nullptr);

  // With no search installed, the button must explain itself with a message instead of calling an
  // empty hook.
  TFrmCEP::PesquisaCEP = nullptr;
  {
    qxui::Script s;
    s.Answer(mrOk, "A pesquisa de CEP não está disponível nesta instalação.");
    f->FrmCEP->BtnPesquisarCEP->click();
  }
  QStringList pedidos;
  // Stands in for the search: it notes the code it was asked for and knows a single address.
  // Returning false is what makes the frame say that the code was not found.
  TFrmCEP::PesquisaCEP = [&pedidos](const QString& CEP, TEnderecoCEP& E) {
    pedidos << CEP;
    if (CEP != "29100-000")
      return false;
    // The values are given by position, so their order must follow the members of TEnderecoCEP.
    E = {"29100-000", "Rua", "das Pedras", "Galpão 2", "Centro", "Vila Velha", "ES", "M"};
    return true;
  };
  Digita(f->FrmCEP->edtCEP, "29100-001");
  {
    qxui::Script s;
    s.Answer(mrOk, "CEP não encontrado.");
    f->FrmCEP->BtnPesquisarCEP->click();
  }
  Digita(f->FrmCEP->edtCEP, "29100-000");
  f->FrmCEP->BtnPesquisarCEP->click();
  TDataSet* ds = f->GetDataSet();
  // The search received each code with its hyphen, once per click. The message about the missing
  // search came earlier, before this hook was installed.
  EXPECT_EQ(pedidos, QStringList({"29100-001", "29100-000"}));
  EXPECT_EQ(ds->State(), dsEdit);
  for (const auto& [campo, valor] :
       {std::pair{"RUA", "das Pedras"}, std::pair{"ESTADO", "ES"}, std::pair{"CIDADE", "Vila Velha"},
        std::pair{"BAIRRO", "Centro"}, std::pair{"COMPLEMENTO", "Galpão 2"}})
    EXPECT_EQ(ds->FieldByName(campo)->AsString(), QString::fromUtf8(valor)) << campo;
  Salva(f, "");
  EXPECT_EQ(Valor("SELECT CIDADE FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1").toString(), "Vila Velha");
}

}  // namespace

namespace {

// The Portuguese address frame of the branch form: the parish must belong to the
// municipality and district, the district fills the country and the municipality the
// city; a district change empties the municipality and narrows its list.
TEST_P(CompanyForms, AddressFrameKeepsDistrictMunicipalityAndParishTogether)
{
  TPaisTeste portugal("PTG");
  DadosPortugal();
  // Leaves the branch with a city text but no matching code from this test, the case that the
  // label lCidade is for. It is written before the form loads the row.
  Exec("UPDATE GFILIAL SET ESTADO = 'LX', CIDADE = 'Lisboa antiga' WHERE CODCOLIGADA = 1");
  FiliaisDe(1);
  TfdFilial* f = Abre<TfdFilial>();
  TFrmMorada* m = f->FrmMorada;
  ASSERT_FALSE(m->isHidden());
  EXPECT_TRUE(f->pnlEndereco->isHidden());
  TDataSet* ds = f->GetDataSet();
  TDataSet* pt = dmPortugal->FilialPT;
  // an old city text without a municipality code is shown until a code is typed
  m->AtualizaCidade();
  EXPECT_TRUE(m->lCidade->isVisibleTo(m));
  ds->Edit();
  ds->FieldByName("CODMUNICIPIO")->SetAsString("1106");
  m->AtualizaCidade();
  EXPECT_FALSE(m->lCidade->isVisibleTo(m));

  // Parish F02 belongs to 1105, so with 1106 the save is refused. Municipality 9999 is not in the
  // table: the save passes and the city becomes null, while LX still gives Portugal. District AZ
  // has no country, so PAIS becomes null as well.
  struct TCaso {
    const char* Regra;
    const char* Distrito;
    const char* Municipio;  // nullptr: none
    const char* Freguesia;  // nullptr: none
    QString Mensagem;
    const char* Pais;  // stored after a save (nullptr: null)
    const char* Cidade;
  } casos[] = {
      {"freguesia de outro concelho", "LX", "1106", "F02", "Freguesia incompatível com concelho e distrito informados.",
       nullptr, nullptr},
      {"freguesia do concelho", "LX", "1106", "F01", "", "Portugal", "Lisboa"},
      {"concelho que não existe", "LX", "9999", nullptr, "", "Portugal", nullptr},
      {"distrito sem país, sem freguesia", "AZ", nullptr, nullptr, "", nullptr, nullptr},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Regra);
    // After a refusal both records are still being edited, so Edit is called just when the
    // previous case was saved. The extension record is treated the same way below.
    if (ds->State() == dsBrowse)
      ds->Edit();
    ds->FieldByName("ESTADO")->SetAsString(c.Distrito);
    ds->FieldByName("CODMUNICIPIO")->SetValue(c.Municipio ? QVariant(QString::fromLatin1(c.Municipio)) : QVariant());
    if (pt->State() == dsBrowse)
      pt->Edit();
    pt->FieldByName("CODFREGUESIA")->SetValue(c.Freguesia ? QVariant(QString::fromLatin1(c.Freguesia)) : QVariant());
    Salva(f, c.Mensagem);
    if (!c.Mensagem.isEmpty()) {
      // the wrong parish is emptied; both records stay in edit state
      EXPECT_TRUE(pt->FieldByName("CODFREGUESIA")->IsNull());
      EXPECT_EQ(ds->State(), dsEdit);
      EXPECT_NE(pt->State(), dsBrowse);
      // Nothing was stored in this case, so the checks on the database do not apply to it.
      continue;
    }
    EXPECT_EQ(ds->State(), dsBrowse);
    const QVariant pais = Valor("SELECT PAIS FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1");
    const QVariant cidade = Valor("SELECT CIDADE FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1");
    // The marker text keeps NULL apart from an empty string, which toString alone would not do.
    EXPECT_EQ(pais.isNull() ? QString("<null>") : pais.toString(), c.Pais ? QString::fromUtf8(c.Pais) : "<null>");
    EXPECT_EQ(cidade.isNull() ? QString("<null>") : cidade.toString(),
              c.Cidade ? QString::fromUtf8(c.Cidade) : "<null>");
  }
  EXPECT_TRUE(Valor("SELECT CODFREGUESIA FROM GFILIALPT WHERE CODCOLIGADA = 1 AND CODFILIAL = 1").isNull());

  // leaving the district with another one empties the municipality; its list follows the district
  ds->Edit();
  ds->FieldByName("ESTADO")->SetAsString("LX");
  ds->FieldByName("CODMUNICIPIO")->SetAsString("1105");
  // The enter and exit handlers are called directly, with no focus involved. Exit empties the
  // municipality when the district differs from the one found on entering, here AZ after LX.
  m->cCODETDEnter();
  ds->FieldByName("ESTADO")->SetAsString("AZ");
  m->cCODETDExit();
  EXPECT_TRUE(ds->FieldByName("CODMUNICIPIO")->IsNull());
  m->cCODMUNICIPIOEnter();
  EXPECT_EQ(m->cCODMUNICIPIO->Filter(), "CODETDMUNICIPIO = 'AZ'");
  EXPECT_EQ(m->cCODMUNICIPIOLookup->Filter(), "CODETDMUNICIPIO = 'AZ'");
  // With no municipality chosen, the parish list is narrowed by district instead.
  m->cCODFREGUESIAEnter();
  EXPECT_EQ(m->cCODFREGUESIA->Filter(), "CODETDMUNICIPIO = 'AZ'");
  // Once there is a municipality it takes over the parish filter. The quote inside the code must
  // be doubled, or it would end the text in the filter too early.
  ds->FieldByName("CODMUNICIPIO")->SetAsString("O'Neil");
  m->cCODFREGUESIAEnter();
  EXPECT_EQ(m->cCODFREGUESIA->Filter(), "CODMUNICIPIO = 'O''Neil'");
  // Without a district there is nothing to narrow by, so the filter becomes empty, not a
  // comparison with an empty code.
  ds->FieldByName("ESTADO")->Clear();
  m->cCODMUNICIPIOEnter();
  EXPECT_EQ(m->cCODMUNICIPIO->Filter(), "");
  m->cCODETDEnter();
  m->cCODETDExit();  // the same district: the municipality stays
  EXPECT_EQ(ds->FieldByName("CODMUNICIPIO")->AsString(), "O'Neil");
  {
    qxui::Script s;
    // The row is still being edited, so the cancel asks for confirmation before it is dropped.
    s.Answer(mrYes, "Confirma o cancelamento ?");
    f->btnDesfazer->click();
  }
}

// An owner whose country column is another one (a delivery address) has that column
// filled, not PAIS; the frame gives the main record's handlers back when disconnected.
TEST_P(CompanyForms, AddressFrameFillsTheCountryColumnItIsGiven)
{
  // The frame is used here without the branch form, on two datasets held in memory. Both country
  // columns exist, so a value written to the wrong one would show.
  DadosPortugal();
  TQXSClientDataSet cliente;
  for (const char* n : {"RUA", "NUMERO", "COMPLEMENTO", "LOCALIDADE", "CODETD", "CODMUNICIPIO", "ESTADO", "CIDADE",
                        "PAIS", "PAISENTREGA"})
    cliente.FieldDefs()->Add(QString::fromLatin1(n), ftString, 60);
  cliente.CreateDataSet();
  TQXSClientDataSet extensao;
  for (const char* n : {"CODFREGUESIA", "CODPOSTAL"})
    extensao.FieldDefs()->Add(QString::fromLatin1(n), ftString, 10);
  extensao.CreateDataSet();
  int antes = 0;
  // Set before Conecta, which must chain this handler and not replace it.
  cliente.BeforePost = [&antes](TDataSet*) { ++antes; };
  {
    TFrmMorada m;
    m.dsEndereco->SetDataSet(&cliente);
    m.dsEnderecoPT->SetDataSet(&extensao);
    // Given before Conecta and before the post that fills the column.
    m.CampoPais = "PAISENTREGA";
    m.Conecta();
    cliente.Insert();
    cliente.FieldByName("CODETD")->SetAsString("LX");
    cliente.FieldByName("CODMUNICIPIO")->SetAsString("1105");
    cliente.FieldByName("ESTADO")->SetAsString("LX");
    extensao.Insert();
    extensao.FieldByName("CODFREGUESIA")->SetAsString("F02");
    // One post runs the whole chain: the owner's handler, the filling of country and city from LX
    // and 1105, and then the post of the extension row.
    cliente.Post();
    EXPECT_EQ(antes, 1);  // the owner's own handler ran first
    EXPECT_EQ(cliente.FieldByName("PAISENTREGA")->AsString(), "Portugal");
    EXPECT_TRUE(cliente.FieldByName("PAIS")->IsNull());
    EXPECT_EQ(cliente.FieldByName("CIDADE")->AsString(), "Cascais");
    EXPECT_EQ(extensao.State(), dsBrowse);  // posted after the main record
    // The datasets outlive the frame, so it has to let go of their handlers before this block
    // destroys it.
    m.Desconecta();
  }
  cliente.Edit();
  cliente.Post();
  // The second post, with the frame gone, reaches the owner's handler once, so it was put back as
  // it was.
  EXPECT_EQ(antes, 2);
}

}  // namespace

namespace {

// The branch's municipality is chosen among its state's; its name becomes the city.
TEST_P(CompanyForms, BranchMunicipalityGivesTheCityAndFollowsTheState)
{
  DadosPortugal();
  // Gives the branch's state ES one municipality, beside those of LX that DadosPortugal adds and
  // the filter must leave out.
  Exec("INSERT INTO GMUNICIPIO VALUES ('3205309', 'ES', 'Vitória')");
  FiliaisDe(1);
  TfdFilial* f = Abre<TfdFilial>();
  TDataSet* ds = f->GetDataSet();
  EXPECT_EQ(f->cCODMUNICIPIO->Filter(), "CODETDMUNICIPIO='ES'");
  EXPECT_EQ(f->cNOMEMUNICIPIO->Filter(), "CODETDMUNICIPIO='ES'");
  const struct {
    const char* Municipio;
    const char* Cidade;
  } casos[] = {{"3205309", "Vitória"}, {"9999999", ""}};
  for (const auto& c : casos) {
    ds->Edit();
    // An old text is put in first, so a save that left the city alone would be noticed in both
    // cases: 3205309 must replace it with Vitória, and the unknown 9999999 must empty it.
    ds->FieldByName("CIDADE")->SetAsString("Antiga");
    ds->FieldByName("CODMUNICIPIO")->SetAsString(c.Municipio);
    Salva(f, "");
    EXPECT_EQ(Valor("SELECT CIDADE FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1").toString(),
              QString::fromUtf8(c.Cidade))
        << c.Municipio;
  }
  ds->Edit();
  // The filter follows the state as soon as the field changes, before any save.
  ds->FieldByName("ESTADO")->SetAsString("SP");
  EXPECT_EQ(f->cCODMUNICIPIO->Filter(), "CODETDMUNICIPIO='SP'");
  qxui::Script s;
  s.Answer(mrYes, "Confirma o cancelamento ?");
  f->btnDesfazer->click();
}

}  // namespace

namespace {

// The menu commands open the forms; New of the list opens the edit form on a new row,
// offered to supervisors only.
TEST_P(CompanyForms, MenuTargetsOpenTheListsAndNewOpensTheEditForm)
{
  // The names are the keys of the menu registry and must match those that RegistraCadastrosShell
  // registers.
  const QStringList alvos = {"TfvColig", "TfvFilial", "TfdParGlob", "TfdUserPref", "TfdVersaoExigida"};
  RegistraCadastrosShell();
  // The registry outlives the test, so the targets are removed again on every way out of it.
  struct TDesfaz {
    QStringList Alvos;
    ~TDesfaz()
    {
      for (const QString& a : Alvos)
        UnregisterMenuTarget(a);
    }
  } desfaz{alvos};
  for (const QString& a : alvos)
    EXPECT_TRUE(IsMenuTargetRegistered(a)) << a.toStdString();

  for (bool supervisor : {false, true}) {
    // A direct change of the global user, set before the list opens because the buttons are judged
    // from it. TearDown restores it.
    UsuarioAtual.Supervisor = supervisor;
    TfvColig* v = Abre<TfvColig>();
    EXPECT_EQ(v->btnNovo->isEnabled(), supervisor);
    EXPECT_FALSE(v->btnExcluir->isEnabled());
    if (supervisor) {
      v->btnNovo->click();
      QCoreApplication::processEvents();
      // The global pointer is how the test reaches the edit form, which the list opened by itself.
      ASSERT_NE(fdColig, nullptr);
      EXPECT_EQ(fdColig->GetDataSet()->State(), dsInsert);
      EXPECT_EQ(fdColig->GetDataSet()->FieldByName("CODCOLIGADA")->AsInteger(), 3);
      // Ends the insert, so no unsaved company is left when the forms are released.
      fdColig->GetDataSet()->Cancel();
    }
    v->Release();
    // Carries out the pending deletion now, so the next round opens a new list and does not meet
    // the old one.
    qxforms::FlushDeletes();
  }
}

// A logo chosen on the company form is stored in the database as JPEG; a file that is
// not a picture is reported and changes nothing.
TEST_P(CompanyForms, CompanyLogoIsChangedFromTheForm)
{
  QTemporaryDir dir;
  const QString bmp = dir.filePath("logo.bmp");
  // Width and height differ, so the size check at the end would also catch swapped sides.
  QImage img(16, 8, QImage::Format_RGB32);
  img.fill(Qt::darkGreen);
  ASSERT_TRUE(img.save(bmp, "BMP"));
  // The name says JPEG but the content is plain text, so the refusal has to come from reading the
  // file and not from its extension.
  const QString lixo = dir.filePath("logo.jpg");
  {
    QFile f(lixo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("não é imagem");
  }
  // Static because the hook is a plain function pointer: a lambda stored in it cannot capture, but
  // it can use a static variable.
  static QString escolhido;
  const auto antes = qxcad::EscolheArquivoLogo;
  qxcad::EscolheArquivoLogo = [](QWidget*) { return escolhido; };
  struct TRestaura {
    QString (*Antes)(QWidget*);
    ~TRestaura() { qxcad::EscolheArquivoLogo = Antes; }
  } restaura{antes};

  TfdColig* f = Abre<TfdColig>();
  ASSERT_TRUE(f->GetDataSet()->Locate("CODCOLIGADA", 2));
  f->DoDataChange(nullptr);
  ASSERT_TRUE(f->btnAlterarLogo->isEnabled());
  escolhido = lixo;
  {
    qxui::Script s;
    // No text is given here because just the start of the message is fixed; it is compared below
    // from what the script recorded.
    s.Answer(mrOk);
    f->btnAlterarLogo->click();
    ASSERT_EQ(s.Shown().size(), 1);
    EXPECT_TRUE(s.Shown().at(0).Text.startsWith("Não foi possível carregar a imagem.\r"));
  }
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM GIMAGEM").toInt(), 0);
  escolhido = bmp;
  f->btnAlterarLogo->click();
  const int id = Valor("SELECT IDIMAGEM FROM GCOLIGADA WHERE CODCOLIGADA = 2").toInt();
  // FF D8 are the two bytes that open a JPEG. The file chosen was a BMP, so the picture was
  // converted before it was stored.
  EXPECT_TRUE(Valor("SELECT IMAGEM FROM GIMAGEM WHERE ID = :1", {id}).toByteArray().startsWith("\xFF\xD8"));
  EXPECT_EQ(f->imgLogo->pixmap().size(), QSize(16, 8));
  f->btnExcluirLogo->click();
  // Uses the id read before the removal, so the check does not depend on what the company's column
  // now holds.
  EXPECT_TRUE(Valor("SELECT IMAGEM FROM GIMAGEM WHERE ID = :1", {id}).isNull());
  EXPECT_TRUE(f->imgLogo->pixmap().isNull());
}

}  // namespace

namespace {

// The mail test of the global parameters takes the server and user of its block; an
// empty server is refused before any window opens.
TEST_P(CompanyForms, GlobalParametersMailTestUsesItsBlock)
{
  // Only the row of company 0 is filled, the block that the global button uses. The first button
  // works on the other block, which has no server and is refused.
  Exec(
      "INSERT INTO GMAILPARAMS (CODCOLIGADA, SERVIDORSMTP, USUARIO, SENHA, AUTENTICACAO) "
      "VALUES (0, 'smtp.padrao', 'envio', 'texto-puro', 'T')");
  TdmPlenorb plenorb;
  TAdoPadrao ado(Db);
  std::unique_ptr<TfdParGlob> f(CreateForm<TfdParGlob>());
  {
    qxui::Script s;
    s.Answer(mrOk, "É necessário informar o usuário e a senha para conexão com o servidor SMTP.");
    f->btnTestMail->click();
  }
  QStringList vistos;
  // Replaces the modal windows: it notes the server and user shown by the mail test and closes the
  // form with mrOk, so nobody has to press a button. The previous hook is returned and put back
  // below.
  TModalFormHook antes = SetModalFormHook([&vistos](TForm* F) {
    if (auto* t = qobject_cast<TfdMailTest*>(F))
      vistos << t->lblServidor->text() << t->lblUsuario->text();
    F->SetModalResult(mrOk);
  });
  {
    qxui::Script s;
    s.Answer(mrOk);
    f->btnTestMailGlobal->click();
    ASSERT_EQ(s.Shown().size(), 1);
    EXPECT_TRUE(s.Shown().at(0).Text.startsWith("Uma mensagem de teste foi enviada"));
  }
  SetModalFormHook(antes);
  EXPECT_EQ(vistos, QStringList({"smtp.padrao", "envio"}));
  f->btnCancelar->click();
}

}  // namespace

namespace {

// The logo buttons follow the row's state only within the user's right on the logo
// column: a later state change never enables them for a user without it.
TEST_P(CompanyForms, LogoButtonsKeepTheUsersRightAcrossStateChanges)
{
  // The stored right and the global flag are both lowered before the new login, so the user comes
  // back without the supervisor's rights.
  Exec("UPDATE GPERMIS SET SUPERVISOR = 0 WHERE CODUSUARIO = 'ANA'");
  UsuarioAtual.Supervisor = false;
  LoginAs(QStringLiteral("ANA"), 1);
  // The rest proves nothing if the user could change the logo column, so the test stops here in
  // that case.
  ASSERT_FALSE(Autz.PodeAlterar("GCOLIGADA", "IDIMAGEM"));
  TfdColig* f = Abre<TfdColig>();
  TDataSet* ds = f->GetDataSet();
  ASSERT_TRUE(ds->Locate("CODCOLIGADA", 2));
  // Edit and Cancel make the row change state twice, the moments at which the buttons are set
  // again and could be enabled by mistake.
  ds->Edit();
  ds->Cancel();
  f->DoDataChange(nullptr);
  EXPECT_FALSE(f->btnAlterarLogo->isEnabled());
  EXPECT_FALSE(f->btnExcluirLogo->isEnabled());
  EXPECT_FALSE(f->acnCodExterno->Enabled());
}

}  // namespace

namespace {

// With the lookup module, the branch's state and calendar are chosen from their lists;
// choosing a state narrows the municipality lists to it.
TEST_P(CompanyForms, BranchStateAndCalendarComeFromTheLookupLists)
{
  DadosPortugal();
  // DadosPortugal has just deleted the states, so the two that this test needs are added after it.
  Exec("INSERT INTO GETD (CODETD, NOME) VALUES ('ES', 'Espírito Santo')");
  Exec("INSERT INTO GETD (CODETD, NOME) VALUES ('SP', 'São Paulo')");
  auto zovizer = NewConnection(QStringLiteral("ZOVIZER"));
  // Created before the form, which shows the lookup lists in place of the plain state edit when
  // this module is there.
  TdmQXSDataLkp lkp;
  FiliaisDe(1);
  TfdFilial* f = Abre<TfdFilial>();
  EXPECT_TRUE(f->cESTADO->isHidden());
  EXPECT_FALSE(f->cLookupEstado->isHidden());
  EXPECT_FALSE(f->cLookupCalendario->isHidden());
  EXPECT_TRUE(lkp.LookGEtd->Active());
  EXPECT_EQ(f->cLookupEstado->KeyValue().toString(), "ES");
  TDataSet* ds = f->GetDataSet();
  ds->Edit();
  f->cLookupEstado->SelectKeyValue("SP");
  // The list was never really dropped down, so the handler of its closing is called by hand; the
  // state and the municipality filter are checked after it.
  f->cLookupEstadoCloseUp();
  EXPECT_EQ(ds->FieldByName("ESTADO")->AsString(), "SP");
  EXPECT_EQ(f->cCODMUNICIPIO->Filter(), "CODETDMUNICIPIO='SP'");
  Salva(f, "");
  EXPECT_EQ(Valor("SELECT ESTADO FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1").toString(), "SP");
  f->Release();
  qxforms::FlushDeletes();
  EXPECT_FALSE(lkp.LookGEtd->Active());  // handed back with the form
}

}  // namespace

namespace {

// The branch list names the number's column and masks it after the current branch's
// number; in Portugal the number is unmasked and the state registration not listed.
TEST_P(CompanyForms, BranchListTitlesTheNumberColumnByItsKind)
{
  // Finds a grid column by the field it shows. nullptr means the field is not listed, which is the
  // expected answer for the state registration in Portugal.
  const auto coluna = [](TfvFilial* V, const char* Campo) -> TColumn* {
    for (int i = 0; i < V->Grid->ColumnCount(); ++i)
      if (V->Grid->Columns(i)->FieldName == QLatin1String(Campo))
        return V->Grid->Columns(i);
    return nullptr;
  };
  // The current branch of company 1 has a CNPJ and that of company 2 a CPF, so the same column
  // changes its title and mask between the rounds.
  const struct {
    int Coligada;
    const char* Titulo;
    const char* Mascara;
  } casos[] = {{1, "CNPJ", "99.999.999/9999-99;1; "}, {2, "CPF", "999.999.999-99;1; "}};
  for (const auto& c : casos) {
    FiliaisDe(c.Coligada);
    TfvFilial* v = Abre<TfvFilial>();
    ASSERT_NE(coluna(v, "CGC"), nullptr);
    EXPECT_EQ(coluna(v, "CGC")->Title.Caption, c.Titulo);
    EXPECT_EQ(v->GetDataSet()->FieldByName("CGC")->EditMask, c.Mascara);
    EXPECT_NE(coluna(v, "INSCRICAOESTADUAL"), nullptr);
    v->Release();
    qxforms::FlushDeletes();
  }
  TPaisTeste portugal("PTG");
  // The branches are still those of company 2, whose list had the CPF mask a moment ago, so the
  // empty mask comes from the country.
  TfvFilial* v = Abre<TfvFilial>();
  EXPECT_EQ(coluna(v, "INSCRICAOESTADUAL"), nullptr);
  EXPECT_EQ(v->GetDataSet()->FieldByName("CGC")->EditMask, "");
}

}  // namespace

// Supplies the parameters for the TEST_P bodies; without it they would not run. The plain TEST
// above does not need it.
QX_INSTANTIATE_DB_TEST(CompanyForms);
