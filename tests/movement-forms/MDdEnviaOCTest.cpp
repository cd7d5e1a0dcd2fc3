// Mailing movements from the sales list as a user does: rows marked, the e-mail button
// pressed, "E-mail Cliente/Fornecedor" answered, then the mails a local SMTP server got.
#include "MovimentoMenuFixture.h"
#include "MDdEnviaOC.h"
#include "QXSControls.h"
#include "QXSProgress.h"
#include "QXSTextEditor.h"
#include "SmtpServer.h"
#include "UiScript.h"
#include "ui/Dialogs.h"
#include <QtCore/QJsonArray>
#include <algorithm>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace {

using qxtest::SmtpServer;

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

// Sales 61 (Marmoraria Central, with an address) and 62 (Granitos do Sul, without) of a
// type that mails its movements; mestre may mail them; the company mails from its address.
class EnviaEmailMov : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    for (const char* s : {
             "UPDATE TITMTMV SET ENVIAEMAIL = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'",
             "UPDATE TUSRTMV SET EMAIL = 1 WHERE CODCOLIGADA = 1",
             "UPDATE GCOLIGADA SET EMAIL = 'vendas@modelo.com.br' WHERE CODCOLIGADA = 1",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO, EMAIL) VALUES (1, 'C001', "
             "'Marmoraria Central Ltda', 'Marmoraria Central', 1, 1, 'compras@central.com.br')",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C002', "
             "'Granitos do Sul Ltda', 'Granitos do Sul', 1, 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA) VALUES (1, 1, '01.001', 'Chapa Branco "
             "Siena')",
         })
      Exec(QString::fromUtf8(s));
    Movimento(61, "2.2.01", 1, "000061", 100);
    Movimento(62, "2.2.01", 1, "000062", 100);
    Exec(QStringLiteral("UPDATE TMOV SET CODCFO = 'C002' WHERE IDMOV = 62"));
    for (int id : {61, 62})
      ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE, PRECOUNITARIO, "
                           "VALORTOTALITEM) VALUES (1, :1, 1, 1, 3, 10, 30)"),
            {id});
    LimpaCachesDoModulo();
  }
  void Servidor(const QString& Host)
  {
    Exec(QStringLiteral("INSERT INTO GMAILPARAMS (CODCOLIGADA, SERVIDORSMTP) VALUES (0, '%1')").arg(Host));
  }
  // The sales list with both sales marked by Ctrl and a click.
  TfvMovimento* ListaMarcada()
  {
    TfvMovimento* v = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    if (!v)
      return nullptr;
    TQXSDBGrid* g = v->Grid;
    g->resize(900, 400);
    const QStringList numeros = Numeros(v);
    for (const char* n : {"000061", "000062"}) {
      const QModelIndex i = g->model()->index(int(numeros.indexOf(QString::fromLatin1(n))), 3);
      g->scrollTo(i);
      QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, g->visualRect(i).center());
    }
    return v;
  }
  // The dialog answered: the program's note picked with the keyboard, then OK.
  void Dialogo(QStringList& Relatorios, QString& Assunto)
  {
    When<TfdEnviaOC>([&](TfdEnviaOC* D) {
      for (int i = 0; i < D->cmbRelatorio->count(); ++i)
        Relatorios << D->cmbRelatorio->itemText(i);
      Assunto = D->edtAssunto->text();
      EscolheNota(D);
      QTest::mouseClick(D->btnOK, Qt::LeftButton);
    });
  }
  // The program's note picked in the report list with the keyboard.
  static void EscolheNota(TfdEnviaOC* D)
  {
    D->cmbRelatorio->setFocus();
    const int alvo = D->cmbRelatorio->findText(QStringLiteral("QXNOTA - Nota do movimento"));
    for (int guarda = 0; D->cmbRelatorio->currentIndex() != alvo && guarda < 20; ++guarda)
      QTest::keyClick(D->cmbRelatorio, D->cmbRelatorio->currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(D->cmbRelatorio->currentText(), QStringLiteral("QXNOTA - Nota do movimento"));
  }
};

// Both marked sales mailed: the party without an address is named in the list of mails not
// sent; the other gets its note as a PDF holding its number and item, from the company.
TEST_P(EnviaEmailMov, EachSaleMailedWithItsNoteAndTheUnaddressedOneListed)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Servidor(smtp.Host());
  TfvMovimento* v = ListaMarcada();
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->btnEnviaOC->isVisibleTo(v));
  QStringList relatorios;
  QString assunto = QStringLiteral("?");
  Dialogo(relatorios, assunto);
  When<TfQXSProgress>([](TfQXSProgress* P) { P->SetModalResult(mrOk); });
  QStringList falhas;
  QString titulo;
  When<TfQXSTextEditor>([&](TfQXSTextEditor* E) {
    falhas = E->Lines();
    titulo = E->Caption();
    E->SetModalResult(mrOk);
  });
  QTest::mouseClick(v->btnEnviaOC, Qt::LeftButton);
  QCoreApplication::processEvents();

  EXPECT_TRUE(relatorios.contains(QStringLiteral("QXNOTA - Nota do movimento"))) << relatorios.join(u'|').toStdString();
  // two marked: no subject offered
  EXPECT_TRUE(assunto.isEmpty());
  EXPECT_EQ(titulo, QStringLiteral("Lista de e-mails não enviados "));
  const QString f = falhas.join(u'\n');
  EXPECT_TRUE(f.contains(QStringLiteral("ERRO - Não tem email cadastrado"))) << f.toStdString();
  EXPECT_FALSE(f.contains(QStringLiteral("compras@central.com.br"))) << f.toStdString();
  const auto got = smtp.WaitFor(1);
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0]["rcpt_tos"].toArray().at(0).toString(), QStringLiteral("compras@central.com.br"));
  EXPECT_EQ(got[0]["subject"].toString(), QStringLiteral("MOVIMENTO Nº 000061"));
  EXPECT_TRUE(got[0]["from"].toString().contains(QStringLiteral("vendas@modelo.com.br")));
  const QJsonArray parts = got[0]["parts"].toArray();
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[1]["filename"].toString(), QStringLiteral("Movimento.pdf"));
  const QString texto = TextoPdf(SmtpServer::PartData(parts[1].toObject()));
  EXPECT_TRUE(texto.contains(QStringLiteral("000061")) && texto.contains(QStringLiteral("Chapa Branco Siena")))
      << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("000062"))) << texto.toStdString();
}

// Senders from the movements' sellers: the second sale's seller has no address and the
// company none either, so the command stops naming it before the first sale is mailed.
TEST_P(EnviaEmailMov, AMissingSenderStopsBeforeAnyMailGoes)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Servidor(smtp.Host());
  for (const char* s : {
           "UPDATE GCOLIGADA SET EMAIL = NULL WHERE CODCOLIGADA = 1",
           "INSERT INTO ZPAR (CODCOLIGADA) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM ZPAR WHERE CODCOLIGADA = 1)",
           "UPDATE ZPAR SET REMETENTEEMAIL = 'R' WHERE CODCOLIGADA = 1",
           "INSERT INTO PPESSOA (CODIGO, NOME, EMAIL) VALUES (1, 'Ana Souza', 'ana@modelo.com.br'), (2, 'Rui Lima', "
           "NULL)",
           "INSERT INTO TVEN (CODCOLIGADA, CODVEN, NOME, CODPESSOA) VALUES (1, 'V1', 'Ana', 1), (1, 'V2', 'Rui', 2)",
           "UPDATE TMOV SET CODVEN1 = 'V1' WHERE IDMOV = 61",
           "UPDATE TMOV SET CODVEN1 = 'V2' WHERE IDMOV = 62",
       })
    Exec(QString::fromUtf8(s));
  LimpaCachesDoModulo();
  TfvMovimento* v = ListaMarcada();
  ASSERT_TRUE(v);
  QStringList relatorios;
  QString assunto;
  Dialogo(relatorios, assunto);
  Base->Answer(mrOk, QStringLiteral("O Funcionário responsável pelo movimento 000062\rnão tem um e-mail definido. "
                                    "Favor preencher o campo de e-mail."));
  QTest::mouseClick(v->btnEnviaOC, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  QTest::qWait(300);
  EXPECT_TRUE(smtp.Messages().isEmpty());
}

// A sale mailed before is asked about: answered No it is left out, the other one goes
// with the subject typed and the extra address, and the command reports success.
TEST_P(EnviaEmailMov, ASaleMailedBeforeIsAskedAboutAndLeftOut)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Servidor(smtp.Host());
  Exec(QStringLiteral("UPDATE TMOV SET STSEMAIL = 1, CODCFO = 'C001' WHERE IDMOV = 62"));
  TfvMovimento* v = ListaMarcada();
  ASSERT_TRUE(v);
  When<TfdEnviaOC>([](TfdEnviaOC* D) {
    EscolheNota(D);
    D->edtAssunto->setFocus();
    QTest::keyClicks(D->edtAssunto, QStringLiteral("Notas de junho"));
    D->edtEmails->setFocus();
    QTest::keyClicks(D->edtEmails, QStringLiteral("obra@central.com.br"));
    QTest::mouseClick(D->btnOK, Qt::LeftButton);
  });
  Base->Answer(mrNo, QStringLiteral("Email do movimento de nº 000062 já foi enviado para o \rFornecedor.: [C001] - "
                                    "[Marmoraria Central] ou para um de seus contatos.\rDeseja enviar novamente?"));
  When<TfQXSProgress>([](TfQXSProgress* P) { P->SetModalResult(mrOk); });
  Base->Answer(mrOk, QStringLiteral("E-mails enviados com sucesso."));
  QTest::mouseClick(v->btnEnviaOC, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  const auto got = smtp.WaitFor(1);
  ASSERT_EQ(got.size(), 1);
  QStringList para;
  for (const QJsonValue& a : got[0]["rcpt_tos"].toArray())
    para << a.toString();
  EXPECT_EQ(para, (QStringList{QStringLiteral("compras@central.com.br"), QStringLiteral("obra@central.com.br")}));
  EXPECT_EQ(got[0]["subject"].toString(), QStringLiteral("Notas de junho"));
  const QString texto = TextoPdf(SmtpServer::PartData(got[0]["parts"].toArray()[1].toObject()));
  EXPECT_TRUE(texto.contains(QStringLiteral("000061"))) << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("000062"))) << texto.toStdString();
}

// The addresses a received mail went to.
QStringList Para(const QJsonObject& Mail)
{
  QStringList r;
  for (const QJsonValue& a : Mail["rcpt_tos"].toArray())
    r << a.toString();
  return r;
}

// A type that mails the party's contacts: Marmoraria Central's two contacts with an address
// are offered (the one without is not), the second is chosen by a click and gets the mail
// with the party; Granitos do Sul has no contacts, so no choice is asked for it.
TEST_P(EnviaEmailMov, TheContactsChosenGetTheMailWithTheParty)
{
  SmtpServer smtp;
  ASSERT_TRUE(smtp.Ready());
  Servidor(smtp.Host());
  for (const char* s : {
           "UPDATE TTMVEXT SET USACONTATOFORNECEMAIL = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'",
           "INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME, EMAIL) VALUES (1, 'C001', 1, 'Carla "
           "Mendes', "
           "'carla@central.com.br'), (1, 'C001', 2, 'Paulo Dias', NULL), (1, 'C001', 3, 'Joana Reis', "
           "'joana@central.com.br')",
       })
    Exec(QString::fromUtf8(s));
  LimpaCachesDoModulo();
  TfvMovimento* v = ListaMarcada();
  ASSERT_TRUE(v);
  QStringList relatorios;
  QString assunto;
  Dialogo(relatorios, assunto);
  QString caption, titulo;
  QStringList oferecidos;
  When<TfdContatosEmail>([&](TfdContatosEmail* D) {
    caption = D->Caption();
    titulo = D->findChild<QLabel*>(QStringLiteral("lblTitulo"))->text();
    for (QCheckBox* c : D->chkContatos)
      oferecidos << c->text() + (c->isChecked() ? QStringLiteral(" [x]") : QString());
    QTest::mouseClick(D->chkContatos.at(1), Qt::LeftButton);
    QTest::mouseClick(D->btnOK, Qt::LeftButton);
  });
  When<TfQXSProgress>([](TfQXSProgress* P) { P->SetModalResult(mrOk); });
  When<TfQXSTextEditor>([](TfQXSTextEditor* E) { E->SetModalResult(mrOk); });
  QTest::mouseClick(v->btnEnviaOC, Qt::LeftButton);
  QCoreApplication::processEvents();

  EXPECT_EQ(caption, QStringLiteral("Seleção de contatos de fornecedores"));
  EXPECT_EQ(titulo, QStringLiteral("Movimento Nº 000061 - Marmoraria Central"));
  EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("Carla Mendes <carla@central.com.br>"),
                                     QStringLiteral("Joana Reis <joana@central.com.br>")}));
  const auto got = smtp.WaitFor(1);
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(Para(got[0]),
            (QStringList{QStringLiteral("compras@central.com.br"), QStringLiteral("joana@central.com.br")}));
  // the sale mailed is marked as such, the other not
  EXPECT_EQ(Valor(QStringLiteral("SELECT STSEMAIL FROM TMOV WHERE IDMOV = 61")).toInt(), 1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT STSEMAIL FROM TMOV WHERE IDMOV = 62")).toInt(), 0);
}

// When the choice is not asked or is cancelled, only the party's own address gets the mail;
// a party without an address whose contact is chosen is mailed through that contact.
TEST_P(EnviaEmailMov, ContactsOnlyWhenTheTypeSaysAndChosen)
{
  struct Caso {
    const char* Nome;
    bool Flag;
    int Resposta;  // mrOk with the first contact checked, mrCancel, or 0: no dialog expected
    bool ContatoDoSegundo;  // Granitos do Sul (no address) has a contact too
    QStringList Para61;
    QStringList Para62;  // empty: not mailed
  };
  const QString central = QStringLiteral("compras@central.com.br");
  const QString carla = QStringLiteral("carla@central.com.br");
  const QString davi = QStringLiteral("davi@sul.com.br");
  const std::vector<Caso> casos = {
      {"sem a marca do tipo", false, 0, true, {central}, {}},
      {"escolha cancelada", true, mrCancel, false, {central}, {}},
      {"contato do segundo escolhido", true, mrOk, true, {central, carla}, {davi}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    SmtpServer smtp;
    ASSERT_TRUE(smtp.Ready());
    Exec(QStringLiteral("DELETE FROM GMAILPARAMS"));
    Servidor(smtp.Host());
    Exec(QStringLiteral("DELETE FROM FCFOCONTATO"));
    Exec(QStringLiteral("UPDATE TMOV SET STSEMAIL = NULL"));
    ExecV(QStringLiteral("UPDATE TTMVEXT SET USACONTATOFORNECEMAIL = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'"),
          {c.Flag ? 1 : 0});
    Exec(
        QStringLiteral("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME, EMAIL) VALUES (1, 'C001', 1, "
                       "'Carla Mendes', 'carla@central.com.br')"));
    if (c.ContatoDoSegundo)
      Exec(
          QStringLiteral("INSERT INTO FCFOCONTATO (CODCOLIGADA, CODCFO, IDCONTATO, NOME, EMAIL) VALUES (1, 'C002', 1, "
                         "'Davi Rocha', 'davi@sul.com.br')"));
    LimpaCachesDoModulo();
    TfvMovimento* v = ListaMarcada();
    ASSERT_TRUE(v);
    QStringList relatorios;
    QString assunto;
    Dialogo(relatorios, assunto);
    const int dialogos = c.Resposta == 0 ? 0 : (c.ContatoDoSegundo ? 2 : 1);
    for (int i = 0; i < dialogos; ++i)
      When<TfdContatosEmail>([&c](TfdContatosEmail* D) {
        if (c.Resposta == mrOk) {
          QTest::mouseClick(D->chkContatos.at(0), Qt::LeftButton);
          QTest::mouseClick(D->btnOK, Qt::LeftButton);
        } else {
          QTest::mouseClick(D->chkContatos.at(0), Qt::LeftButton);
          QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
        }
      });
    When<TfQXSProgress>([](TfQXSProgress* P) { P->SetModalResult(mrOk); });
    if (c.Para62.isEmpty())
      When<TfQXSTextEditor>([](TfQXSTextEditor* E) { E->SetModalResult(mrOk); });
    else
      Base->Answer(mrOk, QStringLiteral("E-mails enviados com sucesso."));
    QTest::mouseClick(v->btnEnviaOC, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Base->Pending(), 0);
    const int esperadas = c.Para62.isEmpty() ? 1 : 2;
    auto got = smtp.WaitFor(esperadas);
    ASSERT_EQ(got.size(), esperadas);
    QTest::qWait(100);
    EXPECT_EQ(smtp.Messages().size(), esperadas);
    std::sort(got.begin(), got.end(), [](const QJsonObject& a, const QJsonObject& b) {
      return a["subject"].toString() < b["subject"].toString();
    });
    EXPECT_EQ(Para(got[0]), c.Para61);
    if (esperadas == 2) {
      EXPECT_EQ(Para(got[1]), c.Para62);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT STSEMAIL FROM TMOV WHERE IDMOV = 62")).toInt(), esperadas == 2 ? 1 : 0);
    v->close();
    QCoreApplication::processEvents();
  }
}

}  // namespace

QX_INSTANTIATE_DB_TEST(EnviaEmailMov);
