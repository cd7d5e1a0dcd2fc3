/*
 * Sends real messages to a test SMTP server and checks what arrives, what the log says about each
 * addressee and which files are left behind. The server's host is stored in the mail parameters
 * before Execute is called. Execute then goes through the items, asks the callback for each one's
 * parameters, has the global ReportMailGenerator make the report, and mails it. Two tests put
 * lambdas in that generator, while the last one installs the real one over stored report fields.
 * The fixture restores the generator and the QX_ROOT variable, both of which are shared by the
 * whole process.
 */
#include "DbFixture.h"
#include "PlenorbQX.h"
#include "QXSADO.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSReportMail.h"
#include "QXSSendEmail.h"
#include "QXSTextEditor.h"
#include "SchemaFiles.h"
#include "SessionGlobals.h"
#include "SmtpServer.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/SchemaRunner.h"
#include "os/OsInfo.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

namespace {

using qxtest::SmtpServer;

// Puts the report generator back as it was.
struct ReportMailGeneratorGuard {
  // Copied when the guard is created, so the guard must be declared before a generator is
  // installed.
  TReportMailGenerator Saved = ReportMailGenerator;
  ~ReportMailGeneratorGuard() { ReportMailGenerator = Saved; }
};

class SendEmail : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    qxui::App();
    FOldRoot = qgetenv("QX_ROOT");
    // Set before the database set-up and everything after it, so that code reading the variable
    // finds the temporary folder.
    qputenv("QX_ROOT", FRoot.path().toUtf8());
    DbTest::SetUp();
    RunSchema(*Db, SchemaFiles());
    ExecSQLCommandDB(Db,
                     "INSERT INTO GUSUARIO (CODUSUARIO, NOME, DATAINICIO, EMAIL) VALUES "
                     "('ANA', 'Ana', :1, 'ana@pedraazul.com.br')",
                     {QDateTime(QDate(2024, 3, 1), QTime())});
    TPlenorbContext c;
    // The context points to the test's own database, so a connection opened from it sees the rows
    // inserted here.
    c.SetConnectionString(BuildADOConnectionString(Db));
    c.SetCodUsuario("ANA");
    c.SetCodColigada(1);
    c.SetCodSistema("T");
    // The global context is rebuilt from the text of the local one, so the settings above must be
    // made before this line.
    PlenorbContext = std::make_shared<TPlenorbContext>(c.GetText());
    PlenorbQX()->CodSistema = "T";
    FGenerator = ReportMailGenerator;
  }
  void TearDown() override
  {
    // Generators assigned in a test may refer to locals of its body, which are already gone here,
    // so they are dropped first.
    ReportMailGenerator = FGenerator;
    DbTest::TearDown();
    // A null value means the variable did not exist; it is then removed again, not left defined
    // and empty.
    if (FOldRoot.isNull())
      qunsetenv("QX_ROOT");
    else
      qputenv("QX_ROOT", FOldRoot);
  }
  void Server(const QString& Host)
  {
    // The row is stored for company 0 while the tests send for company 1, so these parameters
    // serve other companies too.
    ExecSQLCommandDB(Db, "INSERT INTO GMAILPARAMS (CODCOLIGADA, SERVIDORSMTP) VALUES (0, :1)", {Host});
  }
  // Creates an empty file; the temporary QFile closes it at the end of the statement.
  static void Touch(const QString& Name) { QFile(QxProgramDir() + Name).open(QIODevice::WriteOnly); }

  qxtest::SessionGlobals Saved;
  QTemporaryDir FRoot;

private:
  QByteArray FOldRoot;
  TReportMailGenerator FGenerator;
};

TEST_P(SendEmail, OneReportPerAddresseeAndEveryOutcomeLogged)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Server(smtp.Host());
  QStringList written;
  ReportMailGenerator.Executar = [&](const QString& Company, int ReportId, const QStringList& Params,
                                     const QString& FileName) {
    // The third addressee's report fails before a file is written, to show that the error is
    // logged for that item and does not leave Execute.
    if (Params.contains("CODCFO=3"))
      throw Exception("Relatório sem dados");
    EXPECT_EQ(Company, "1");
    EXPECT_EQ(ReportId, 77);
    QFile f(FileName + ".pdf");
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("relatorio " + Params.join(",")).toUtf8());
    written << FileName + ".pdf";
    return FileName + ".pdf";
  };
  TSendEmail send;
  send.Subject = "Extrato do mês";
  send.ShowLog = false;
  QStringList seen;
  // Runs once for each item, including the one without an address, and records the item and data
  // it sees. CurrentItem and CurrentItemData are at the same position, so the parameter matches
  // the addressee.
  send.SetParamsCallback([&](TSendEmail* S, QStringList& Params) {
    seen << S->CurrentItem() + "|" + S->CurrentItemData();
    Params << "CODCFO=" + S->CurrentItemData();
  });
  const QStringList items{"Ana;ana@cliente.com", "Sem;SEM EMAIL", "Bia;bia@cliente.com"};
  const QStringList data{"1", "2", "3"};
  // The slash in the title cannot stay in a file name; it becomes a blank in the attachment,
  // Extrato 03 2024.pdf.
  send.Execute("1", 77, "Extrato 03/2024", 0, &items, &data);

  EXPECT_EQ(seen, (QStringList{"Ana;ana@cliente.com|1", "Sem;SEM EMAIL|2", "Bia;bia@cliente.com|3"}));
  const auto got = smtp.WaitFor(1);
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0]["subject"].toString(), "Extrato do mês");
  const QJsonArray parts = got[0]["parts"].toArray();
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(QString::fromUtf8(SmtpServer::PartData(parts[0].toObject())),
            "\r\nInformações contidas no anexo: Extrato 03 2024.pdf");
  EXPECT_EQ(parts[1]["filename"].toString(), "Extrato 03 2024.pdf");
  EXPECT_EQ(SmtpServer::PartData(parts[1].toObject()), QByteArray("relatorio CODCFO=1"));
  // the generated file is deleted after sending
  ASSERT_EQ(written.size(), 1);
  EXPECT_EQ(written[0], QxProgramDir() + "Extrato 03 2024.pdf");
  EXPECT_FALSE(QFile::exists(written[0]));

  const QString log = send.Log().join("\n");
  EXPECT_EQ(send.Log().mid(0, 1), QStringList{"Log do envio de e-mails "});
  // The total counts the items, not the mails sent: one success and two errors still give 3.
  EXPECT_TRUE(send.Log().contains("Total: 3"));
  // Entries are numbered from zero, and the separator line comes before the number.
  EXPECT_TRUE(
      log.contains(QString(60, u'-') + "\n>> 0  - Email: ana@cliente.com\nSUCESSO - Email enviado com sucessso."));
  EXPECT_TRUE(log.contains(">> 1  - Email: SEM EMAIL\nERRO - Não tem email cadastrado\n"));
  EXPECT_TRUE(
      log.contains(">> 2  - Email: bia@cliente.com\nERRO - Não foi possível o envio.\r\nMensagem de erro: "
                   "\r\nRelatório sem dados\n"));
  // Once Execute has returned there is no current item, and asking for one raises an exception.
  try {
    send.CurrentItem();
    ADD_FAILURE() << "sem falha";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Registro usado fora do Loop ");
  }
}

TEST_P(SendEmail, ReportAsTheBodyAndTheLogShownAtTheEnd)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Server(smtp.Host());
  // Fills the lines of the body directly, so no file is made; the lines arrive joined by a
  // carriage return and line feed.
  ReportMailGenerator.Gravar = [](const QString&, int, const QStringList&, QStringList& Body) {
    Body << "Saldo: 1.200,00"
         << "Vencimento: 10/04/2024";
  };
  QStringList shown;
  // ShowLog keeps its default here, and the log opens in a text editor form. The hook notes its
  // caption and closes it with mrOk, so Execute can return.
  const TModalFormHook previous = SetModalFormHook([&](TForm* F) {
    if (auto* e = qobject_cast<TfQXSTextEditor*>(F)) {
      shown << e->Caption();
      e->SetModalResult(mrOk);
    }
  });
  TSendEmail send;
  send.Subject = "Saldo";
  const QStringList items{"Ana;ana@cliente.com"};
  send.Execute("1", 5, "x", 2, &items, nullptr);
  // Put back before the first ASSERT, which could leave the test early with a hook that refers to
  // the local list.
  SetModalFormHook(previous);
  const auto got = smtp.WaitFor(1);
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0]["content_type"].toString(), "text/plain");
  EXPECT_EQ(QString::fromUtf8(SmtpServer::PartData(got[0]["parts"].toArray()[0].toObject())),
            "Saldo: 1.200,00\r\nVencimento: 10/04/2024");
  EXPECT_EQ(shown, QStringList{"Log de e-mails enviados "});
}

TEST_P(SendEmail, AttachmentNamesAvoidTheFilesOfTheProgramFolder)
{
  // The slash and the colon each become a blank, and the name comes back without an extension.
  EXPECT_EQ(TSendEmail::AttachmentFileName("Nota/Fiscal:1"), QxProgramDir() + "Nota Fiscal 1");
  // A name is taken whatever the extension of the file that has it. The .txt file pushes the
  // result to the suffix 1, giving 11 at the end; then the .pdf file and the one without an
  // extension take suffixes 1 and 2, which leaves 3.
  Touch("Nota Fiscal 1.txt");
  EXPECT_EQ(TSendEmail::AttachmentFileName("Nota/Fiscal:1"), QxProgramDir() + "Nota Fiscal 11");
  Touch("Nota Fiscal 11.pdf");
  Touch("Nota Fiscal 12");
  EXPECT_EQ(TSendEmail::AttachmentFileName("Nota/Fiscal:1"), QxProgramDir() + "Nota Fiscal 13");
  Touch("Cheio.txt");
  // With the plain name and the suffixes 1 to 255 all taken, the search gives up with an exception
  // instead of returning a name in use.
  for (int i = 1; i <= 255; ++i)
    Touch(QStringLiteral("Cheio%1.txt").arg(i));
  try {
    TSendEmail::AttachmentFileName("Cheio");
    ADD_FAILURE() << "sem falha";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Não foi possível gerar o arquivo Cheio para ser anexado ao e-mail");
  }
}

// A stored report's fields make the lines of each mail: the heading text, the columns at
// their widths and alignments, only the rows of the addressee's filter; as a PDF too. A
// filter on a field of another table is refused and logged, and the next item still goes.
TEST_P(SendEmail, StoredReportFilteredToEachAddressee)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Server(smtp.Host());
  // Code C01 exists in companies 1 and 2, so a filter on the code alone would bring two rows; the
  // tests filter on both fields.
  ExecSQLCommandDB(Db,
                   "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR) VALUES "
                   "(1, 'C01', 'Mármores Tijuca', 1, 1, 'J'), (1, 'C02', 'Granitos Serra', 2, 1, 'J'), "
                   "(2, 'C01', 'Outra Empresa', 1, 1, 'J')",
                   {});
  // The widths 3, 6 and 20 with alignments 1, 2 and 0 give a right-aligned company, a centred code
  // and a left-aligned name. PAGREC has VISIVEL 0 and must not be printed.
  ExecSQLCommandDB(Db,
                   "INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO, TEXTOCAMPO, "
                   "MAXCOLUNAS, ALINHAMENTO, TIPOCAMPO, VISIVEL) VALUES "
                   "(1, 7, 0, NULL, 'Titulo', 'Posição do cliente', 0, 0, 0, 1), "
                   "(1, 7, 1, 2, 'FCFO.CODCOLIGADA', NULL, 3, 1, 1, 1), "
                   "(1, 7, 2, 2, 'FCFO.CODCFO', NULL, 6, 2, 1, 1), "
                   "(1, 7, 3, 2, 'FCFO.NOMEFANTASIA', NULL, 20, 0, 1, 1), "
                   "(1, 7, 4, 2, 'FCFO.PAGREC', NULL, 2, 0, 1, 0)",
                   {});
  const ReportMailGeneratorGuard guard;
  InstallReportMailGenerator();
  const auto filtro = [](const char* Col, const char* Cod) {
    return QStringList{QStringLiteral("2;(;;FCFO.CODCOLIGADA;=;%1;;;);E;").arg(QLatin1String(Col)),
                       QStringLiteral("2;(;;FCFO.CODCFO;=;%1;;;);E;").arg(QLatin1String(Cod))};
  };
  // The row is built from "  1", " C01  " and the name, with one blank between columns; the name's
  // padding is not kept at the end of the line.
  EXPECT_EQ(ReportMailLines("1", 7, filtro("1", "C01")),
            (QStringList{"Posição do cliente", "  1  C01   Mármores Tijuca"}));
  // Without filters the heading is followed by the three customers of both companies.
  EXPECT_EQ(ReportMailLines("1", 7, {}).size(), 4);
  // Three refusals: a table the report does not use, an operator with more text after it, and a
  // field name with more text after it.
  for (const char* ruim :
       {"2;(;;TPRD.CODCFO;=;1;;;);E;", "2;(;;FCFO.CODCFO;= 1 OR 1;1;;;);E;", "2;(;;FCFO.CODCFO OR 1=1;=;1;;;);E;"})
    EXPECT_THROW(ReportMailLines("1", 7, {QString::fromLatin1(ruim)}), Exception) << ruim;

  TSendEmail send;
  send.Subject = "Posição";
  send.SenderName = "Vendas";
  send.SenderEMail = "vendas@pedreira.com.br";
  send.ShowLog = false;
  send.SetParamsCallback([&](TSendEmail* S, QStringList& Params) {
    // Item X gets a filter on a table outside the report, so its mail fails while the next one is
    // still sent.
    if (S->CurrentItemData() == "X")
      Params << "2;(;;TPRD.CODIGOPRD;=;1;;;);E;";
    else
      Params << filtro("1", S->CurrentItemData().toLatin1().constData());
  });
  const QStringList items{"Erro;erro@cliente.com", "Serra;serra@cliente.com"};
  const QStringList data{"X", "C02"};
  send.Execute("1", 7, "Posição Serra", 4, &items, &data);
  const auto got = smtp.WaitFor(1);
  ASSERT_EQ(got.size(), 1);
  EXPECT_TRUE(got[0]["from"].toString().contains("vendas@pedreira.com.br")) << got[0]["from"].toString().toStdString();
  const QJsonArray parts = got[0]["parts"].toArray();
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[1]["filename"].toString(), "Posição Serra.pdf");
  QTemporaryDir dir;
  QFile pdf(dir.filePath("a.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  pdf.write(SmtpServer::PartData(parts[1].toObject()));
  // Closing writes out what is buffered, so that pdftotext, a separate process, reads the complete
  // file.
  pdf.close();
  QProcess texto;
  texto.start("pdftotext", {"-layout", pdf.fileName(), "-"});
  ASSERT_TRUE(texto.waitForFinished(10000));
  const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
  EXPECT_TRUE(lido.contains("Posição do cliente")) << lido.toStdString();
  // The number of blanks between columns depends on how pdftotext lays out the page, so the
  // pattern accepts one or more.
  EXPECT_TRUE(lido.contains(QRegularExpression("1 +C02 +Granitos Serra"))) << lido.toStdString();
  EXPECT_FALSE(lido.contains("Mármores") || lido.contains("Outra")) << lido.toStdString();
  const QString log = send.Log().join("\n");
  EXPECT_TRUE(log.contains(">> 0  - Email: erro@cliente.com\nERRO - Não foi possível o envio.")) << log.toStdString();
  EXPECT_TRUE(log.contains(">> 1  - Email: serra@cliente.com\nSUCESSO")) << log.toStdString();
  // Neither the refused item nor the sent one may leave a file in the program folder.
  EXPECT_TRUE(QDir(QxProgramDir()).entryList({"Posição*"}).isEmpty());
}

QX_INSTANTIATE_DB_TEST(SendEmail);

}  // namespace
