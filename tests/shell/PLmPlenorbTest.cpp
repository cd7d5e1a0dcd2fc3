#include "PLmPlenorb.h"
#include "QXSADO.h"
#include "QXSCrypto.h"
#include "QXSData.h"
#include "QXSGeneral.h"
#include "QXSGeneralForms.h"
#include "QXSMidas.h"
#include "SessionFixture.h"
#include "TempRoot.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

// The data-access version check: numeric per part, up to the minor number.
TEST(PlenorbVersaoMDAC, ComparaMaiorEMenor)
{
  const struct {
    const char* Versao;
    bool Aceita;
  } casos[] = {{"2.70.0.0", true},     {"2.80.1022.0", true},    {"2.8.0.0", false}, {"0.0.0.0", false},
               {"2.69.9999.0", false}, {"6.1.7601.17514", true}, {"3.0", true},      {"", false}};
  for (const auto& c : casos)
    EXPECT_EQ(VersaoMDACSuficiente(QString::fromLatin1(c.Versao)), c.Aceita) << c.Versao;
}

class PlenorbCriacao : public qxtest::TempRootTest {};

// A machine that names no data-access version gets the program's own; an old
// one stops the program with the message, and no module is made.
TEST_F(PlenorbCriacao, VersaoAntigaEncerraOPrograma)
{
  const QString chave = QStringLiteral("\\SOFTWARE\\Microsoft\\DataAccess");
  RegistraVersaoAcessoDados();
  EXPECT_EQ(GetMDACVersion(), VersaoAcessoDados);
  std::unique_ptr<TdmPlenorb> dm(TdmPlenorb::Cria(nullptr));
  EXPECT_EQ(dmPlenorb, dm.get());
  EXPECT_EQ(dm->ADOUnion->objectName(), QStringLiteral("ADOUnion"));
  dm.reset();
  EXPECT_EQ(dmPlenorb, nullptr);

  WriteRegistryString(chave, QStringLiteral("FullInstallVer"), QStringLiteral("2.8.0.0"), HKEY_LOCAL_MACHINE);
  RegistraVersaoAcessoDados();  // a version already named stays
  EXPECT_EQ(GetMDACVersion(), QStringLiteral("2.8.0.0"));
  qxui::Script script;
  script.Answer(mrOk, QStringLiteral("Os sistemas do Quarrodex necessitam da "
                                     "versão 2.70.0.0 ou superior do cliente do banco de dados"));
  EXPECT_THROW(TdmPlenorb::Cria(nullptr), EAbort);
  EXPECT_EQ(dmPlenorb, nullptr);
}

// Three companies, two systems, three users; ANA is supervisor in company 1
// (system T) and company 3 (system F) only.
class Plenorb : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    Main->DatabaseName = QStringLiteral("ZOVIZER");
    for (const char* s : {
             "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) "
             "VALUES (1, 'Pedra Azul', '1', 'Pedra Azul SA')",
             "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) "
             "VALUES (2, 'Mármore Sul', '2', 'Mármore SA')",
             "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) "
             "VALUES (3, 'Granito Norte', '3', 'Granito SA')",
             "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('T', "
             "'Rochas')",
             "INSERT INTO GSISTEMA (CODSISTEMA, NOMESISTEMA) VALUES ('F', "
             "'Financeiro')",
             "INSERT INTO GPARAMS (UPCASELOGIN, PAIS) VALUES ('F', 'BRA')",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES "
             "('T', 'ADM', 'Administração', 1)",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES "
             "('T', 'VEND', 'Vendas', 1)",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES "
             "('T', 'LIVRE', 'Sem usuários', 1)",
             "INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS) VALUES "
             "('F', 'FIN', 'Finanças', 1)",
         })
      Exec(QString::fromUtf8(s));
    for (const char* u : {"ANA", "BETO", "CAIO"})
      Exec(QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, "
                          "DATAINICIO, CONFIRMABTNOK) "
                          "VALUES (:1, :2, 1, :3, 0)"),
           {QString::fromLatin1(u), QString::fromLatin1(u).toLower(), QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
    const struct {
      int Coligada;
      const char *Sistema, *Usuario;
      int Supervisor, CriaRelat;
    } permis[] = {{1, "T", "ANA", 1, 0},  {2, "T", "ANA", 0, 0},  {3, "F", "ANA", 1, 0},
                  {1, "T", "BETO", 0, 1}, {2, "T", "BETO", 1, 0}, {3, "F", "CAIO", 0, 0}};
    for (const auto& p : permis)
      Exec(QStringLiteral("INSERT INTO GPERMIS (CODCOLIGADA, CODSISTEMA, "
                          "CODUSUARIO, SUPERVISOR, CRIARELAT) "
                          "VALUES (:1, :2, :3, :4, :5)"),
           {p.Coligada, QString::fromLatin1(p.Sistema), QString::fromLatin1(p.Usuario), p.Supervisor, p.CriaRelat});
    const struct {
      int Coligada;
      const char *Usuario, *Sistema, *Perfil;
    } perfis[] = {{1, "ANA", "T", "ADM"}, {1, "BETO", "T", "VEND"}, {2, "BETO", "T", "ADM"}, {3, "CAIO", "F", "FIN"}};
    for (const auto& p : perfis)
      Exec(QStringLiteral("INSERT INTO GUSRPERFIL (CODCOLIGADA, CODUSUARIO, "
                          "CODSISTEMA, CODPERFIL, INDICE) "
                          "VALUES (:1, :2, :3, :4, 1)"),
           {p.Coligada, QString::fromLatin1(p.Usuario), QString::fromLatin1(p.Sistema), QString::fromLatin1(p.Perfil)});
    Dm = std::make_unique<TdmPlenorb>();
  }
  void TearDown() override
  {
    Dm.reset();
    SessionDbTest::TearDown();
  }

  static QString Linha(TDataSet* D, const QStringList& Campos)
  {
    QStringList v;
    for (const QString& c : Campos)
      v << (D->FieldByName(c)->IsNull() ? QStringLiteral("-") : D->FieldByName(c)->AsString());
    return v.join(u'|');
  }
  static QStringList Linhas(TDataSet* D, const QStringList& Campos)
  {
    QStringList out;
    for (D->First(); !D->Eof(); D->Next())
      out << Linha(D, Campos);
    return out;
  }

  std::unique_ptr<TdmPlenorb> Dm;
};

// One row per user-profile with the user's permission flags, then the profiles
// nobody holds, only in the companies and systems where the logged-in user is
// supervisor.
TEST_P(Plenorb, PermissoesListaSoEmpresasSupervisionadas)
{
  LoginAs(QStringLiteral("ANA"), 1);
  Dm->cdsPermisUsr->Open();
  EXPECT_EQ(Linhas(Dm->cdsPermisUsr,
                   {QStringLiteral("CODCOLIGADA"), QStringLiteral("NOMECOLIGADA"), QStringLiteral("CODSISTEMA"),
                    QStringLiteral("NOMESISTEMA"), QStringLiteral("CODPERFIL"), QStringLiteral("NOMEPERFIL"),
                    QStringLiteral("CODUSUARIO"), QStringLiteral("NOMEUSUARIO"), QStringLiteral("SUPERVISOR"),
                    QStringLiteral("CRIARELAT")}),
            QStringList({QStringLiteral("1|Pedra Azul|T|Rochas|ADM|Administração|ANA|ana|1|0"),
                         QStringLiteral("1|Pedra Azul|T|Rochas|LIVRE|Sem usuários|-|-|0|0"),
                         QStringLiteral("1|Pedra Azul|T|Rochas|VEND|Vendas|BETO|beto|0|1"),
                         QStringLiteral("3|Granito Norte|F|Financeiro|FIN|Finanças|CAIO|caio|0|0")}));
  Dm->cdsPermisUsr->First();
  EXPECT_EQ(Dm->cdsPermisUsr->FieldByName(QStringLiteral("DATAINICIO"))->AsDateTime(),
            QDateTime(QDate(2024, 1, 2), QTime(8, 0)));
  Dm->cdsPermisUsr->Close();

  // BETO supervises company 2 only, where the two free profiles of T show as
  // unheld
  LoginAs(QStringLiteral("BETO"), 2);
  Dm->cdsPermisUsr->Open();
  EXPECT_EQ(Linhas(Dm->cdsPermisUsr,
                   {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODPERFIL"), QStringLiteral("CODUSUARIO")}),
            QStringList({QStringLiteral("2|ADM|BETO"), QStringLiteral("2|LIVRE|-"), QStringLiteral("2|VEND|-")}));
}

// New rows take the company (0 for the shared row); the password is stored
// enciphered, only when new or changed, and a cleared one is stored as null.
TEST_P(Plenorb, ParametrosDeEmailCifraASenha)
{
  LoginAs(QStringLiteral("ANA"), 1);
  auto senha = [this](int Coligada) {
    return Valor(QStringLiteral("SELECT SENHA FROM GMAILPARAMS WHERE CODCOLIGADA = :1"), {Coligada});
  };
  TQXSQuery* mp = Dm->MailParams;
  mp->Open();
  mp->Append();
  EXPECT_EQ(mp->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
  mp->FieldByName(QStringLiteral("SERVIDORSMTP"))->SetAsString(QStringLiteral("smtp.pedra.com"));
  mp->FieldByName(QStringLiteral("SENHA"))->SetAsString(QStringLiteral("segredo"));
  mp->Post();
  const QString gravada = senha(1).toString();
  EXPECT_NE(gravada, QStringLiteral("segredo"));
  EXPECT_EQ(DecriptaTextoPadrao(gravada), QStringLiteral("segredo"));

  mp->Edit();  // another column changes: the stored password is not enciphered
      // again
  mp->FieldByName(QStringLiteral("INTERVALO"))->SetAsInteger(5);
  mp->Post();
  EXPECT_EQ(senha(1).toString(), gravada);

  mp->Edit();
  mp->FieldByName(QStringLiteral("SENHA"))->SetAsString(QStringLiteral("outra"));
  mp->Post();
  EXPECT_EQ(DecriptaTextoPadrao(senha(1).toString()), QStringLiteral("outra"));

  mp->Edit();
  mp->FieldByName(QStringLiteral("SENHA"))->SetAsString(QString());
  mp->Post();
  EXPECT_TRUE(senha(1).isNull());

  TQXSQuery* global = Dm->MailParamsGlobal;
  global->Open();
  global->Append();
  EXPECT_EQ(global->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 0);
  global->FieldByName(QStringLiteral("SENHA"))->SetAsString(QString());
  global->Post();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GMAILPARAMS WHERE CODCOLIGADA = 0")).toInt(), 1);
  EXPECT_TRUE(senha(0).isNull());

  // reopened after a company change, the company's own row is read
  LoginAs(QStringLiteral("ANA"), 2);
  mp->Close();
  mp->Open();
  EXPECT_TRUE(mp->IsEmpty());
}

// A supervisor sees every mail of the system, anyone else only their own;
// deleting a mail takes its attachments.
TEST_P(Plenorb, EmailsEnviadosPorUsuarioEAnexos)
{
  for (const auto& [sis, id, usr] : {std::tuple{"T", 1, "ANA"}, {"T", 2, "BETO"}, {"F", 3, "ANA"}})
    Exec(QStringLiteral("INSERT INTO GMAILSEND (CODSISTEMA, IDENVIO, "
                        "CODUSUARIO, TOADDR) VALUES (:1, :2, :3, :4)"),
         {QString::fromLatin1(sis), id, QString::fromLatin1(usr), QStringLiteral("a@x.com;b@y.com")});
  for (const auto& [id, n] : {std::pair{1, 1}, {1, 2}, {2, 1}})
    Exec(QStringLiteral("INSERT INTO GMAILSENDATTACH (CODSISTEMA, IDENVIO, ID, "
                        "FILEATTACHMENT) VALUES ('T', :1, :2, 'f')"),
         {id, n});
  const QStringList campos = {QStringLiteral("CODSISTEMA"), QStringLiteral("IDENVIO")};

  LoginAs(QStringLiteral("ANA"), 2);  // not supervisor here
  Dm->SendMail->Open();
  EXPECT_EQ(Linhas(Dm->SendMail, campos), QStringList({QStringLiteral("T|1")}));
  TField* para = Dm->SendMail->FieldByName(QStringLiteral("TOADDR"));
  EXPECT_EQ(para->DisplayText(), QStringLiteral("a@x.com,b@y.com"));
  EXPECT_EQ(para->DisplayLabel, QStringLiteral("Para"));
  EXPECT_EQ(Dm->SendMail->FieldByName(QStringLiteral("CALCPARA"))->AsString(), QStringLiteral("a@x.com;b@y.com"));
  Dm->SendMail->Close();

  LoginAs(QStringLiteral("ANA"), 1);  // supervisor
  Dm->SendMail->Open();
  EXPECT_EQ(Linhas(Dm->SendMail, campos), QStringList({QStringLiteral("T|1"), QStringLiteral("T|2")}));
  ASSERT_TRUE(Dm->SendMail->Locate(QStringLiteral("IDENVIO"), 1));
  Dm->SendMailAttach->Open();
  EXPECT_EQ(Dm->SendMailAttach->RecordCount(), 2);
  Dm->SendMail->Delete();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GMAILSEND WHERE IDENVIO = 1")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GMAILSENDATTACH WHERE IDENVIO = 1")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GMAILSENDATTACH WHERE IDENVIO = 2")).toInt(), 1);
}

// The mail queue, job kinds and job queue of the running system only; queue
// rows show the kind's name and the status text.
TEST_P(Plenorb, FilasDoSistema)
{
  Exec(QStringLiteral("INSERT INTO GMAILFILA (CODSISTEMA, IDEVENTO, TOADDR, "
                      "CCADDR, REQUESTTIME) "
                      "VALUES ('T', 'E1', 'a@x.com', 'c@x.com', :1)"),
       {QDateTime(QDate(2024, 5, 1), QTime(9, 0))});
  Exec(QStringLiteral("INSERT INTO GMAILFILA (CODSISTEMA, IDEVENTO, TOADDR, "
                      "REQUESTTIME) VALUES ('F', 'E2', 'z', :1)"),
       {QDateTime(QDate(2024, 5, 1), QTime(8, 0))});
  Exec(QStringLiteral("INSERT INTO GJOB (ID, CODSISTEMA, NOME) VALUES (4, 'T', 'Scheduler')"));
  Exec(
      QStringLiteral("INSERT INTO GJOB (ID, CODSISTEMA, NOME) VALUES (4, 'F', "
                     "'Outro sistema')"));
  const struct {
    int Id;
    const char* Sistema;
    QVariant Status;
    int Prioridade;
  } fila[] = {{1, "T", 0, 1}, {2, "T", 1, 5}, {3, "T", -1, 1}, {4, "T", 7, 0}, {5, "T", QVariant(), 1}, {6, "F", 0, 9}};
  for (const auto& f : fila)
    Exec(QStringLiteral("INSERT INTO GJOBQUEUE (IDQUEUE, CODSISTEMA, "
                        "IDPROCESSO, STATUS, PRIORIDADE, DATAHORAAGENDADO) "
                        "VALUES (:1, :2, 4, :3, :4, :5)"),
         {f.Id, QString::fromLatin1(f.Sistema), f.Status, f.Prioridade,
          QDateTime(QDate(2024, 5, 1), QTime(10, 0)).addSecs(-60 * f.Id)});
  LoginAs(QStringLiteral("ANA"), 1);

  Dm->FilaMail->Open();
  EXPECT_EQ(Dm->FilaMail->RecordCount(), 1);
  EXPECT_EQ(Dm->FilaMail->FieldByName(QStringLiteral("CALCTOADDR"))->AsString(), QStringLiteral("a@x.com"));
  EXPECT_EQ(Dm->FilaMail->FieldByName(QStringLiteral("CALCCCADDR"))->AsString(), QStringLiteral("c@x.com"));

  Dm->FilaProcessos->Open();
  EXPECT_EQ(Dm->TiposProcessos->RecordCount(), 1);
  EXPECT_EQ(Linhas(Dm->FilaProcessos, {QStringLiteral("IDQUEUE"), QStringLiteral("LOOKPROCESSO")}),
            QStringList({QStringLiteral("2|Scheduler"), QStringLiteral("5|Scheduler"), QStringLiteral("3|Scheduler"),
                         QStringLiteral("1|Scheduler"), QStringLiteral("4|Scheduler")}));
  QStringList status;
  for (Dm->FilaProcessos->First(); !Dm->FilaProcessos->Eof(); Dm->FilaProcessos->Next())
    status << Dm->FilaProcessos->FieldByName(QStringLiteral("STATUS"))->DisplayText();
  EXPECT_EQ(status, QStringList({QStringLiteral("Executando..."), QStringLiteral("Aguardando Execução"),
                                 QStringLiteral("Cancelado"), QStringLiteral("Aguardando Execução"), QString()}));
  EXPECT_EQ(Dm->FilaProcessos->FieldByName(QStringLiteral("IDQUEUE"))->DisplayLabel, QStringLiteral("Id. Fila"));
}

// Report groups: ids from 1 in an empty table and above the largest, never
// repeated; an id of zero or less is refused; deleting a group moves its
// reports to group 0, takes its spreadsheets out of it and removes its report
// permissions.
TEST_P(Plenorb, GruposDeRelatorios)
{
  LoginAs(QStringLiteral("ANA"), 1);
  TQXSTable* g = Dm->GrupoRel;
  g->Open();
  g->Append();
  EXPECT_EQ(g->FieldByName(QStringLiteral("GRUPORELAT"))->AsInteger(), 1);
  g->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Vendas"));
  g->Post();
  g->Append();
  EXPECT_EQ(g->FieldByName(QStringLiteral("GRUPORELAT"))->AsInteger(), 2);
  g->Cancel();
  Exec(QStringLiteral("INSERT INTO RGRUPO (GRUPORELAT, DESCRICAO) VALUES (10, 'Importado')"));
  g->Append();
  EXPECT_EQ(g->FieldByName(QStringLiteral("GRUPORELAT"))->AsInteger(), 11);
  for (int id : {0, -3}) {
    g->FieldByName(QStringLiteral("GRUPORELAT"))->SetAsInteger(id);
    try {
      g->Post();
      ADD_FAILURE() << "id " << id << " aceito";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("O Identificador do grupo de Relatórios / "
                                            "Planilhas não pode assumir "
                                            "valor menor ou igual a zero."));
    }
    EXPECT_EQ(g->State(), dsInsert);
  }
  g->FieldByName(QStringLiteral("GRUPORELAT"))->SetAsInteger(11);
  g->Post();

  // the groups' reports and spreadsheets, where those tables are not made yet
  if (!ExisteTabela(Db, QStringLiteral("RRELAT")))
    Exec(
        QStringLiteral("CREATE TABLE RRELAT (ID INTEGER NOT NULL PRIMARY KEY, "
                       "GRUPORELAT SMALLINT)"));
  if (!ExisteTabela(Db, QStringLiteral("GPLAN")))
    Exec(
        QStringLiteral("CREATE TABLE GPLAN (ID INTEGER NOT NULL PRIMARY KEY, "
                       "IDGRUPO SMALLINT)"));
  Exec(QStringLiteral("INSERT INTO RRELAT (ID, GRUPORELAT) VALUES (1, 11)"));
  Exec(QStringLiteral("INSERT INTO RRELAT (ID, GRUPORELAT) VALUES (2, 1)"));
  Exec(QStringLiteral("INSERT INTO GPLAN (ID, IDGRUPO) VALUES (1, 11)"));
  Exec(
      QStringLiteral("INSERT INTO RPERMIS (CODSISTEMA, CODPERFIL, GRUPORELAT, "
                     "NIVELEMISSAO) VALUES ('T', 'ADM', 11, 1)"));
  Exec(
      QStringLiteral("INSERT INTO RPERMIS (CODSISTEMA, CODPERFIL, GRUPORELAT, "
                     "NIVELEMISSAO) VALUES ('T', 'ADM', 1, 1)"));
  g->Refresh();
  ASSERT_TRUE(g->Locate(QStringLiteral("GRUPORELAT"), 11));
  g->Delete();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM RGRUPO WHERE GRUPORELAT = 11")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT GRUPORELAT FROM RRELAT WHERE ID = 1")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT GRUPORELAT FROM RRELAT WHERE ID = 2")).toInt(), 1);
  EXPECT_TRUE(Valor(QStringLiteral("SELECT IDGRUPO FROM GPLAN WHERE ID = 1")).isNull());
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM RPERMIS WHERE GRUPORELAT = 11")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM RPERMIS WHERE GRUPORELAT = 1")).toInt(), 1);
}

// The second connection follows ADOUnion: its string when ADOUnion connects,
// closed when ADOUnion disconnects.
TEST_P(Plenorb, ConexaoSecundariaSegueADOUnion)
{
  TQXSADOConnection segunda;
  Dm->SetConexaoSecundaria(&segunda);
  Dm->ADOUnion->ConnectionString = BuildADOConnectionString(Db);
  Dm->ADOUnion->Open();
  EXPECT_EQ(segunda.ConnectionString, Dm->ADOUnion->ConnectionString);
  EXPECT_FALSE(segunda.LoginPrompt);
  segunda.Open();
  EXPECT_EQ(ExecSQLValorADO(QStringLiteral("SELECT COUNT(*) FROM GUSUARIO"), {}, 0, &segunda).toInt(), 3);
  Dm->ADOUnion->Close();
  EXPECT_FALSE(segunda.Connected());
}

// Made after the service module, the global data module makes its company dataset the
// master of the company's mail parameters.
TEST_P(Plenorb, ParametrosDeEmailSeguemAColigada)
{
  Exec(QStringLiteral("INSERT INTO GMAILPARAMS (CODCOLIGADA, SERVIDORSMTP) VALUES (1, 'smtp.azul')"));
  Exec(QStringLiteral("INSERT INTO GMAILPARAMS (CODCOLIGADA, SERVIDORSMTP) VALUES (2, 'smtp.sul')"));
  auto dados = std::make_unique<TdmQXSData>();
  App.CompanyQuery = dados->Coligada;
  LoginAs(QStringLiteral("ANA"), 1);
  if (!dados->Coligada->Active())
    dados->Coligada->Open();
  ASSERT_TRUE(dados->Coligada->Locate(QStringLiteral("CODCOLIGADA"), 1));
  Dm->MailParams->Open();
  EXPECT_EQ(Dm->MailParams->FieldByName(QStringLiteral("SERVIDORSMTP"))->AsString(), QStringLiteral("smtp.azul"));
  ASSERT_TRUE(dados->Coligada->Locate(QStringLiteral("CODCOLIGADA"), 2));
  EXPECT_EQ(Dm->MailParams->FieldByName(QStringLiteral("SERVIDORSMTP"))->AsString(), QStringLiteral("smtp.sul"));
  Dm->MailParams->Close();
  App.CompanyQuery = nullptr;
  CloseSharedDataSets();
  dados.reset();
}

QX_INSTANTIATE_DB_TEST(Plenorb);

}  // namespace
