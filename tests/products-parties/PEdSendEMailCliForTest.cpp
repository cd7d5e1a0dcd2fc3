// The report e-mail to customers/suppliers as a user drives it from the list of Cadastros >
// "Clientes / Fornecedores": rows picked with the mouse, the wizard's pages filled by keys
// and clicks, the mails read back from a local SMTP server.
#include "CadastrosMenuFixture.h"
#include "DlgGFiltros.h"
#include "MDvCFO.h"
#include "PEdSendEMailCliFor.h"
#include "QXSControls.h"
#include "QXSProgress.h"
#include "QXSSendEmail.h"
#include "QXSTextEditor.h"
#include "SmtpServer.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "os/OsInfo.h"
#include <QtCore/QJsonArray>
#include <QtCore/QProcess>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

using qxtest::SmtpServer;

// Seeds one company with three parties and four reports, then drives the wizard through handlers
// registered ahead of the click that opens each window. The tests share the three parties and
// differ in the mail server, the reports' output and the addresses they leave checked.
class SendEMailCliFor : public CadastrosMenu {
protected:
  void SetUp() override
  {
    // One test swaps this global for an empty generator. The copy taken here is put back in
    // TearDown, or the tests run afterwards would find no report generator.
    FGerador = ReportMailGenerator;
    CadastrosMenu::SetUp();
    // The addresses decide the outcomes: A0001 has none, B0002's contains "recusa", the word the
    // first test gives its server to refuse, and C0003's is plain and accepted.
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC, ATIVO, PESSOAFISOUJUR, EMAIL) "
                       "VALUES (1, 'A0001', 'Areias Finas', 1, 1, 'J', ''), "
                       "(1, 'B0002', 'Basaltos Recusa', 1, 1, 'J', 'recusa@basaltos.com.br'), "
                       "(1, 'C0003', 'Calcarios Claros', 3, 1, 'J', 'compras@calcarios.com.br')"));
    Exec(QStringLiteral("INSERT INTO RRELTIP (ID, CODAPLIC, CODTIPO) VALUES (1, 'T', 'CLIFOR'), (2, 'F', 'CLIFOR')"));
    // The reports differ in one respect each, so the wizard's list can be checked: 10 and 11 have
    // different output types, 11 is stored under company 0, 12 has no party code among its fields
    // and 13 belongs to application F.
    Exec(QStringLiteral(
        "INSERT INTO RRELAT (CODCOLIGADA, ID, CODAPLIC, CODRELATORIO, DESCRELATORIO, IDTIPORELATORIO, TIPOSAIDA) "
        "VALUES (1, 10, 'T', 'EXT', 'Extrato', 1, 4), (0, 11, 'T', 'FICHA', 'Ficha', 1, 2), "
        "(1, 12, 'T', 'SEMCFO', 'Sem código', 1, 4), (1, 13, 'F', 'OUTRO', 'Outro sistema', 2, 4)"));
    for (int rel : {10, 11, 12, 13}) {
      // Fields are keyed by company as well as report, so those of report 11 must go under 0 like
      // the report itself.
      const int col = rel == 11 ? 0 : 1;
      Exec(QStringLiteral("INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO, TEXTOCAMPO, "
                          "MAXCOLUNAS, ALINHAMENTO, TIPOCAMPO, VISIVEL) VALUES "
                          "(%1, %2, 0, NULL, 'Titulo', 'Posição do cliente', 0, 0, 0, 1), "
                          "(%1, %2, 1, 3, 'FCFO.CODCOLIGADA', NULL, 3, 1, 1, 1), "
                          "(%1, %2, 3, 3, 'FCFO.NOMEFANTASIA', NULL, 20, 0, 1, 1)")
               .arg(col)
               .arg(rel));
      // Position 2 was left free above for the party code. Report 12 does not get it, which leaves
      // a report that prints a party but has no code field to filter on.
      if (rel != 12)
        Exec(QStringLiteral("INSERT INTO RCAMREL (CODCOLIGADA, IDRELATORIO, ORDEMCAMPO, IDGRP, DESCCAMPO, "
                            "MAXCOLUNAS, ALINHAMENTO, TIPOCAMPO, VISIVEL) VALUES (%1, %2, 2, 4, 'FCFO.CODCFO', 6, 0, "
                            "1, 1)")
                 .arg(col)
                 .arg(rel));
    }
    // With no address of his own the user meets an empty sender field, which the first test checks
    // before typing one.
    Exec(QStringLiteral("UPDATE GUSUARIO SET EMAIL = NULL"));
  }
  void TearDown() override
  {
    CadastrosMenu::TearDown();
    ReportMailGenerator = FGerador;
  }
  // The mail settings go under company 0, while the parties are in company 1. Each test calls this
  // once, before the list is opened.
  void Servidor(const QString& Host)
  {
    Exec(QStringLiteral("INSERT INTO GMAILPARAMS (CODCOLIGADA, SERVIDORSMTP) VALUES (0, '%1')").arg(Host));
  }
  // The list with every row of the company, these codes selected with the mouse.
  TfvMDCFO* ListaSelecionada(const QStringList& Codigos)
  {
    // The list asks for its filter while opening, so the answer has to be registered before Abre.
    // A null list is returned as it is, and callers must check it.
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
    TfvMDCFO* l = Abre<TfvMDCFO>("mnuCfo");
    if (l)
      ClicaLinhas(l->Grid, Codigos);
    return l;
  }
  // A failed ASSERT here returns from this function only; the calling test or handler goes on with
  // whatever is selected. The grid must be open and each code must equal the full text of a cell.
  static void ClicaLinhas(TQXSDBGrid* G, const QStringList& Codigos)
  {
    QAbstractItemModel* m = G->model();
    // Pending events are handled first so that the grid has laid out its rows before their
    // positions are read.
    QCoreApplication::processEvents();
    for (const QString& c : Codigos) {
      // the row whose cell shows the code, read from the grid as the user sees it
      QModelIndex achado;
      // Both loops test achado, since leaving only the inner one would let a later row overwrite
      // the match.
      for (int l = 0; l < m->rowCount() && !achado.isValid(); ++l)
        for (int k = 0; k < m->columnCount() && !achado.isValid(); ++k)
          if (m->index(l, k).data().toString() == c)
            achado = m->index(l, k);
      ASSERT_TRUE(achado.isValid()) << c.toStdString();
      // A row outside the visible area has no point in the viewport to click, so it is scrolled in
      // and the events are processed before its rectangle is taken.
      G->scrollTo(achado);
      QCoreApplication::processEvents();
      // the first click replaces the selection, the others add to it
      QTest::mouseClick(G->viewport(), Qt::LeftButton, c == Codigos.first() ? Qt::NoModifier : Qt::ControlModifier,
                        G->visualRect(achado).center());
    }
    // Catches a click that missed or undid another. The first code is recognised by value: with
    // {"A0001", "A0001"} both clicks are plain ones, one row stays selected and 1 differs from 2.
    ASSERT_EQ(G->SelectedRows().size(), Codigos.size());
  }
  // The same button serves the last page, where it starts the sending. Events are processed so
  // that the caller sees the page reached, or the one kept after a refusal.
  static void Avanca(TPEdSendEMailCliForwz* W)
  {
    QTest::mouseClick(W->btnNext, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Sender and report pages filled; the wizard then stands on the address page.
  void Remetente(TPEdSendEMailCliForwz* W, bool Pdf)
  {
    ASSERT_EQ(W->GetActivePage(), W->Step1);
    // Compared in lower case, so the case in which the login name is kept does not matter.
    EXPECT_EQ(W->edtRemetente->text().toLower(), QStringLiteral("mestre"));
    Digita(W->edtEMail, QStringLiteral("vendas@pedreira.com.br"));
    Avanca(W);
    ASSERT_EQ(W->GetActivePage(), W->Step2);
    // The output type decides which report is offered: with the click the mails come out as
    // "Extrato", without it as "Ficha".
    if (Pdf)
      QTest::mouseClick(W->cbTipoSaida, Qt::LeftButton);
    // The choice is made with the keyboard, so the list needs the focus before the key arrives.
    W->lkpRelatorio->setFocus();
    QTest::keyClick(W->lkpRelatorio, Qt::Key_Down);
    Avanca(W);
    ASSERT_EQ(W->GetActivePage(), W->Step3);
  }
  // The progress of the sending, then the log shown at the end.
  QStringList* LogMostrado()
  {
    // The list is filled long after this method has returned, so it lives on the heap and FLogs
    // owns it until the fixture is destroyed. Growth of the vector moves the owning pointers, not
    // the lists, and the returned pointer stays valid.
    auto* log = new QStringList;
    FLogs.emplace_back(log);
    // the window closes by itself when the sending ends
    When<TfQXSProgress>([](TfQXSProgress* P) { P->SetModalResult(mrOk); });
    // The pointer is captured by value because the local variable is gone when the window appears.
    // Until then the list is empty, so tests read it only after the click that sends.
    When<TfQXSTextEditor>([log](TfQXSTextEditor* E) {
      *log = E->Lines();
      E->SetModalResult(mrOk);
    });
    return log;
  }

private:
  TReportMailGenerator FGerador;
  std::vector<std::unique_ptr<QStringList>> FLogs;
};

// Hands the PDF to the external pdftotext through a temporary file, closed first so that all bytes
// are on disk. "-layout" keeps the columns of a row on one line, as the expression "1 C0003
// +Calcarios Claros" requires, and the last "-" sends the text to standard output. If the program
// cannot run, the result is empty and the checks for expected text fail.
QString TextoPdf(const QByteArray& Pdf)
{
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("a.pdf")));
  f.open(QIODevice::WriteOnly);
  f.write(Pdf);
  f.close();
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), f.fileName(), QStringLiteral("-")});
  p.waitForFinished(10000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Three parties picked on the wizard's own page: one without an address is logged, the
// server refuses the second, the third still gets its PDF, filtered to its company and code.
TEST_P(SendEMailCliFor, PdfPerPartyWithEveryOutcomeLogged)
{
  // The third argument makes the server refuse B0002, the one party whose address contains that
  // word.
  SmtpServer smtp({{}, {}, QStringLiteral("recusa")});
  ASSERT_TRUE(smtp.Ready());
  Servidor(smtp.Host());
  TfvMDCFO* l = ListaSelecionada({"A0001"});
  ASSERT_TRUE(l);
  ASSERT_TRUE(l->btnSendEMail->isVisible() && l->btnSendEMail->isEnabled());
  When<TPEdSendEMailCliForwz>([this](TPEdSendEMailCliForwz* W) {
    // what the list handed over
    EXPECT_EQ(W->Chaves, QStringList{"1;A0001"});
    // An entry is name and address joined by a semicolon, so a party without an address ends in a
    // bare one. Chaves holds company and code in the same way.
    EXPECT_EQ(W->Destinatarios, QStringList{"Areias Finas;"});
    EXPECT_EQ(W->GetActivePage(), W->Step0);
    Avanca(W);
    ASSERT_EQ(W->GetActivePage(), W->StepCliFor);
    ASSERT_TRUE(W->qCFO->Active());
    EXPECT_EQ(W->qCFO->RecordCount(), 3);
    ClicaLinhas(W->GridPreparaCliFor, {"A0001", "B0002", "C0003"});
    Avanca(W);
    // The choice made on the page replaces the one brought from the list: A0001 was in both and
    // appears once.
    EXPECT_EQ(W->Chaves, (QStringList{"1;A0001", "1;B0002", "1;C0003"}));
    // the user has no address of his own
    EXPECT_TRUE(W->edtEMail->text().isEmpty());
    Remetente(W, true);
    // Of the four reports only Extrato remains: Ficha has another output type, SEMCFO lacks the
    // party code and OUTRO is of another application.
    EXPECT_EQ(W->lkpRelatorio->count(), 1);
    EXPECT_EQ(W->lstClientes->count(), 3);
    Avanca(W);
    ASSERT_EQ(W->GetActivePage(), W->StepN);
    Avanca(W);
  });
  // the party page starts the filter by itself
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
  QStringList* log = LogMostrado();
  // The wizard opens from this click, so the handlers for it, the filter, the progress and the log
  // must all be registered by now.
  l->btnSendEMail->click();
  QCoreApplication::processEvents();

  const auto got = smtp.WaitFor(1);
  // Three parties give one mail; the size is asserted because the lines below index the first
  // element.
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0]["rcpt_tos"].toArray().at(0).toString(), "compras@calcarios.com.br");
  EXPECT_EQ(got[0]["subject"].toString(), "Extrato");
  EXPECT_TRUE(got[0]["from"].toString().contains("vendas@pedreira.com.br"));
  const QJsonArray parts = got[0]["parts"].toArray();
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(QString::fromUtf8(SmtpServer::PartData(parts[0].toObject())).trimmed(),
            "Informações contidas no anexo: Extrato.pdf");
  EXPECT_EQ(parts[1]["filename"].toString(), "Extrato.pdf");
  const QString texto = TextoPdf(SmtpServer::PartData(parts[1].toObject()));
  EXPECT_TRUE(texto.contains("Posição do cliente")) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QRegularExpression("1 C0003 +Calcarios Claros"))) << texto.toStdString();
  // The other two parties were chosen as well, so their codes would show up here if the report
  // were not filtered for each mail.
  EXPECT_FALSE(texto.contains("B0002") || texto.contains("A0001")) << texto.toStdString();

  // The log numbers the parties from 0 in list order and its total includes failures: 3 parties, 1
  // mail sent, 2 errors.
  const QString t = log->join('\n');
  EXPECT_TRUE(t.contains("Total: 3")) << t.toStdString();
  EXPECT_TRUE(t.contains(">> 0  - Email: \nERRO - Não tem email cadastrado")) << t.toStdString();
  EXPECT_TRUE(t.contains(">> 1  - Email: recusa@basaltos.com.br\nERRO - Não foi possível o envio.")) << t.toStdString();
  EXPECT_TRUE(t.contains(">> 2  - Email: compras@calcarios.com.br\nSUCESSO - Email enviado com sucessso."))
      << t.toStdString();
  // the attachment is gone
  EXPECT_TRUE(QDir(QxProgramDir()).entryList({"Extrato*"}).isEmpty());
}

// Body mode: the report text goes into the mail; a sender address or an added one that
// lacks a part is refused on its page; an address added for a party goes with its own.
TEST_P(SendEMailCliFor, ReportInTheBodyAndAddressesChecked)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Servidor(smtp.Host());
  Exec(
      QStringLiteral("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME, EMAIL) VALUES "
                     "(1, 'C0003', 1, 'Rita', 'rita@calcarios.com.br')"));
  TfvMDCFO* l = ListaSelecionada({"B0002"});
  ASSERT_TRUE(l);
  // Pairs a faulty address with the part of the message that names what it lacks:
  // "vendas.pedreira" has a dot but no "@", "vendas@pedreira" has no dot, "@pedreira.com" has
  // nothing before the "@".
  struct {
    const char* Endereco;
    const char* Falta;
  } invalidos[] = {{"vendas.pedreira", "\"@\""}, {"vendas@pedreira", "\".\""}, {"@pedreira.com", "\"NOME\" a ser"}};
  // The replies follow the order in which the steps below provoke the messages: no party selected,
  // three faulty senders, then an address added twice.
  Base->Answer(mrOk, QStringLiteral("Selecione pelo menos um Cliente / Fornecedor para envio de e-mail."));
  for (const auto& c : invalidos)
    Base->Answer(mrOk, QStringLiteral("está faltando digitar o %1").arg(QString::fromUtf8(c.Falta)));
  Base->Answer(mrOk, QStringLiteral("E-Mail já cadastrado para envio."));
  When<TPEdSendEMailCliForwz>([&](TPEdSendEMailCliForwz* W) {
    Avanca(W);  // the party page; the filter is cancelled
    ASSERT_EQ(W->GetActivePage(), W->StepCliFor);
    EXPECT_FALSE(W->qCFO->Active());
    // Nothing is selected because the cancelled filter left the query closed, so the wizard shows
    // its message and stays on the page.
    Avanca(W);
    ASSERT_EQ(W->GetActivePage(), W->StepCliFor);
    QTest::mouseClick(W->btnFiltro, Qt::LeftButton);
    ASSERT_TRUE(W->qCFO->Active());
    ClicaLinhas(W->GridPreparaCliFor, {"A0001", "C0003"});
    Avanca(W);
    for (const auto& c : invalidos) {
      Digita(W->edtEMail, QString::fromUtf8(c.Endereco));
      Avanca(W);
      ASSERT_EQ(W->GetActivePage(), W->Step1);
    }
    Remetente(W, false);
    ASSERT_EQ(W->lstClientes->count(), 2);
    // the party's own addresses: the chosen one checked, the contact's offered
    QTest::mouseClick(W->lstClientes->viewport(), Qt::LeftButton, {},
                      W->lstClientes->visualItemRect(W->lstClientes->item(1)).center());
    ASSERT_EQ(W->clbEMails->count(), 2);
    EXPECT_EQ(W->clbEMails->item(0)->text(), "compras@calcarios.com.br");
    EXPECT_EQ(W->clbEMails->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(W->clbEMails->item(1)->checkState(), Qt::Unchecked);
    Digita(W->edtEMailAdd, QStringLiteral("compras@calcarios.com.br"));
    QTest::mouseClick(W->sbtnAdicionaEMail, Qt::LeftButton);
    Digita(W->edtEMailAdd, QStringLiteral("diretoria@calcarios.com.br"));
    QTest::mouseClick(W->sbtnAdicionaEMail, Qt::LeftButton);
    // The party began with two addresses; the repeated one is refused and the new one accepted,
    // which makes 3 and not 4.
    EXPECT_EQ(W->clbEMails->count(), 3);
    // A party takes one entry for each checked address, so C0003 appears twice. The contact's
    // unchecked address is missing, and A0001 keeps its entry with no address.
    EXPECT_EQ(W->Destinatarios, (QStringList{"Areias Finas;", "Calcarios Claros;compras@calcarios.com.br",
                                             "Calcarios Claros;diretoria@calcarios.com.br"}));
    Avanca(W);
    Avanca(W);
  });
  // Two filters open in this test and their handlers are registered in that order: the one the
  // page starts is cancelled, the one opened by the button loads every row.
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->SetModalResult(mrCancel); });
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
  QStringList* log = LogMostrado();
  l->btnSendEMail->click();
  QCoreApplication::processEvents();
  const auto got = smtp.WaitFor(2);
  ASSERT_EQ(got.size(), 2);
  QStringList para;
  for (const auto& m : got) {
    para << m["rcpt_tos"].toArray().at(0).toString();
    EXPECT_EQ(m["subject"].toString(), "Ficha");
    EXPECT_EQ(m["content_type"].toString(), "text/plain");
    const QString corpo = QString::fromUtf8(SmtpServer::PartData(m["parts"].toArray()[0].toObject()));
    // The line follows the field widths seeded in SetUp: company right-aligned in 3 ("  1"), code
    // in 6 ("C0003 "), then the name, with a space between fields.
    EXPECT_EQ(corpo, "Posição do cliente\r\n  1 C0003  Calcarios Claros");
  }
  // Sorted so that the comparison does not depend on which mail arrived first.
  para.sort();
  EXPECT_EQ(para, (QStringList{"compras@calcarios.com.br", "diretoria@calcarios.com.br"}));
  EXPECT_TRUE(log->join('\n').contains(">> 0  - Email: \nERRO - Não tem email cadastrado"));
}

// The party page titles its columns as the customer/supplier record does; without a loaded
// report generator the report page refuses and nothing is sent.
TEST_P(SendEMailCliFor, PartyTitlesAndNoReportGenerator)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Servidor(smtp.Host());
  // Emptied before the list and the wizard exist; TearDown restores the generator.
  ReportMailGenerator = TReportMailGenerator{};
  TfvMDCFO* l = ListaSelecionada({"C0003"});
  ASSERT_TRUE(l);
  Base->Answer(mrOk, QStringLiteral("O Gerador de Relatórios não foi carregado."));
  When<TPEdSendEMailCliForwz>([this](TPEdSendEMailCliForwz* W) {
    const auto titulos = [W] {
      QStringList t;
      const QAbstractItemModel* m = W->GridPreparaCliFor->model();
      for (int k = 0; k < m->columnCount(); ++k)
        t << m->headerData(k, Qt::Horizontal).toString();
      return t;
    };
    // The titles must be the same while the query is still closed, so they cannot depend on an
    // open result.
    const QStringList esperados{"Tipo", "Código", "Nome Fantasia", "Nome", "CNPJ"};
    // before any filter and after it
    Avanca(W);
    ASSERT_EQ(W->GetActivePage(), W->StepCliFor);
    EXPECT_FALSE(W->qCFO->Active());
    EXPECT_EQ(titulos(), esperados);
    QTest::mouseClick(W->btnFiltro, Qt::LeftButton);
    ASSERT_TRUE(W->qCFO->Active());
    EXPECT_EQ(titulos(), esperados);
    ClicaLinhas(W->GridPreparaCliFor, {"C0003"});
    Avanca(W);
    Digita(W->edtEMail, QStringLiteral("vendas@pedreira.com.br"));
    Avanca(W);
    ASSERT_EQ(W->GetActivePage(), W->Step2);
    W->lkpRelatorio->setFocus();
    QTest::keyClick(W->lkpRelatorio, Qt::Key_Down);
    Avanca(W);
    EXPECT_EQ(W->GetActivePage(), W->Step2);
    // The address page was never entered, so its party list is still empty.
    EXPECT_EQ(W->lstClientes->count(), 0);
    // No sending will end this wizard, so the handler closes it itself.
    W->SetModalResult(mrCancel);
  });
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->SetModalResult(mrCancel); });
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
  l->btnSendEMail->click();
  QCoreApplication::processEvents();
  // A reply still waiting would mean that the message about the generator was never shown.
  EXPECT_EQ(Base->Pending(), 0);
  // Waits briefly for a mail that must not come; an empty result is the success.
  EXPECT_TRUE(smtp.WaitFor(1, 300).isEmpty());
}

// A party whose every address is unchecked stays on the list without address: logged as
// having no e-mail, and the other party still gets its mail.
TEST_P(SendEMailCliFor, PartyWithEveryAddressUnchecked)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Servidor(smtp.Host());
  Exec(
      QStringLiteral("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME, EMAIL) VALUES "
                     "(1, 'C0003', 1, 'Rita', 'rita@calcarios.com.br')"));
  TfvMDCFO* l = ListaSelecionada({"B0002", "C0003"});
  ASSERT_TRUE(l);
  When<TPEdSendEMailCliForwz>([this](TPEdSendEMailCliForwz* W) {
    Avanca(W);
    ASSERT_EQ(W->GetActivePage(), W->StepCliFor);
    // B0002 and C0003 become entries 0 and 1, the numbers used for the address page and the log
    // below.
    ClicaLinhas(W->GridPreparaCliFor, {"B0002", "C0003"});
    Avanca(W);
    Remetente(W, false);
    ASSERT_EQ(W->lstClientes->count(), 2);
    QTest::mouseClick(W->lstClientes->viewport(), Qt::LeftButton, {},
                      W->lstClientes->visualItemRect(W->lstClientes->item(1)).center());
    ASSERT_EQ(W->clbEMails->count(), 2);
    EXPECT_EQ(W->clbEMails->item(0)->checkState(), Qt::Checked);
    // the chosen address unchecked with the keyboard, the contact's left unchecked
    W->clbEMails->setFocus();
    // The space key toggles the current row, so the row must be made current first.
    W->clbEMails->setCurrentRow(0);
    QTest::keyClick(W->clbEMails->viewport(), Qt::Key_Space);
    EXPECT_EQ(W->clbEMails->item(0)->checkState(), Qt::Unchecked);
    // Unchecking the last address empties the entry instead of removing it; C0003 therefore still
    // counts and is logged as number 1.
    EXPECT_EQ(W->Destinatarios, (QStringList{"Basaltos Recusa;recusa@basaltos.com.br", "Calcarios Claros;"}));
    Avanca(W);
    Avanca(W);
  });
  When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
  QStringList* log = LogMostrado();
  l->btnSendEMail->click();
  QCoreApplication::processEvents();
  // This server was given no word to refuse, so B0002's mail gets through here.
  const auto got = smtp.WaitFor(1);
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0]["rcpt_tos"].toArray().at(0).toString(), "recusa@basaltos.com.br");
  const QString t = log->join('\n');
  EXPECT_TRUE(t.contains("Total: 2")) << t.toStdString();
  EXPECT_TRUE(t.contains(">> 1  - Email: \nERRO - Não tem email cadastrado")) << t.toStdString();
}

QX_INSTANTIATE_DB_TEST(SendEMailCliFor);

}  // namespace
