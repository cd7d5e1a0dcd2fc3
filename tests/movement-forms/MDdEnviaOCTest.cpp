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
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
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

}  // namespace

QX_INSTANTIATE_DB_TEST(EnviaEmailMov);
