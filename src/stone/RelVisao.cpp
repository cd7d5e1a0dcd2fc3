/*
 * Previews a stored rack report for the current rack, or mails it as a PDF with the racks' photos.
 * The report list is read once, when the form is built, and the Email box switches the form
 * between a low layout with the report buttons and a tall one with the mail fields. Sending runs
 * in a fixed order: confirm, check the fields, write the photos and the report into a temporary
 * folder, then mail them. That folder lives as long as the send handler, so the attachments exist
 * only until it returns. The preview filters by one rack, while the photos follow the racks listed
 * for the user in ZRELCAVALETES.
 */
#include "RelVisao.h"
#include "Cavaletes.h"
#include "MDuUtil.h"
#include "PLMailMgr.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSGerador.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "os/OsInfo.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Form heights with the mail fields hidden and shown; ckEmailClick also uses the taller one as the
// minimum height.
constexpr int kAlturaFechada = 142;
constexpr int kAlturaAberta = 578;

// A file name of its own in Pasta for Nome (folders dropped; a taken name gets a number).
QString NomeLivre(const QDir& Pasta, const QString& Nome)
{
  // Backslashes become slashes first, so fileName drops Windows folders on any platform:
  // "C:\fotos\a:b.jpg" gives "a:b.jpg", and the loop below turns that into "a_b.jpg".
  QString base = QFileInfo(QString(Nome).replace(u'\\', u'/')).fileName();
  static const QString proibidos = QStringLiteral("\\/:*?\"<>|");
  for (QChar& c : base)
    if (proibidos.contains(c) || c.unicode() < 32)
      c = u'_';
  // A name that ends in a slash, or is blank, leaves nothing to write under.
  if (base.trimmed().isEmpty())
    base = QStringLiteral("foto.jpg");
  // The number goes before the last extension: with "a.b.jpg" taken, the next tries are "a.b
  // (1).jpg" and "a.b (2).jpg". The name is only tested, not reserved, so the caller must create
  // the file before asking for another.
  QString nome = base;
  const QFileInfo i(base);
  for (int n = 1; QFile::exists(Pasta.filePath(nome)); ++n)
    nome = QStringLiteral("%1 (%2)%3")
               .arg(i.completeBaseName())
               .arg(n)
               .arg(i.suffix().isEmpty() ? QString() : u'.' + i.suffix());
  return Pasta.filePath(nome);
}

}  // namespace

// One filter line for the report generator, its fields told apart by position, so the empty ones
// must stay. Rack C1 gives "2;(;;ZCAVALETE.CODCAVALETE;=;C1;;;);E;".
QString LinhaFiltroCavalete(const QString& Cavalete)
{
  return QStringList{QStringLiteral("2"),
                     QStringLiteral("("),
                     QString(),
                     QStringLiteral("ZCAVALETE.CODCAVALETE"),
                     QStringLiteral("="),
                     Cavalete,
                     QString(),
                     QString(),
                     QStringLiteral(")"),
                     QStringLiteral("E"),
                     QString()}
      .join(u';');
}

TfRelVisao::TfRelVisao(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fRelVisao"));
  SetCaption(QStringLiteral("Relatórios - Cavaletes (Exportação)"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Selecione o Relatório a Ser Impresso:"), this));
  cbRelatorio = new QComboBox(this);
  cbRelatorio->setObjectName(QStringLiteral("cbRelatorio"));
  l->addWidget(cbRelatorio);
  auto* botoes = new QHBoxLayout;
  l->addLayout(botoes);
  ckEmail = new QCheckBox(QStringLiteral("Email"), this);
  ckEmail->setObjectName(QStringLiteral("ckEmail"));
  botoes->addWidget(ckEmail);
  botoes->addStretch(1);
  btnVisualizar = AddButton(this, botoes, "btnVisualizar", QStringLiteral("Visualizar"));
  btnImprimir = AddButton(this, botoes, "btnImprimir", QStringLiteral("Imprimir"));

  gbEmail = new QGroupBox(QStringLiteral("Email"), this);
  gbEmail->setObjectName(QStringLiteral("gbEmail"));
  auto* f = new QFormLayout(gbEmail);
  ckEmailUsuario = new QCheckBox(QStringLiteral("Enviar com o  Email do Usuário Corrente"), gbEmail);
  ckEmailUsuario->setObjectName(QStringLiteral("ckEmailUsuario"));
  ckEmailUsuario->setChecked(true);
  f->addRow(ckEmailUsuario);
  edSenha = new QLineEdit(gbEmail);
  edSenha->setObjectName(QStringLiteral("edSenha"));
  edSenha->setEchoMode(QLineEdit::Password);
  f->addRow(QStringLiteral("Informe sua senha do email"), edSenha);
  ckFotos = new QCheckBox(QStringLiteral("Enviar Fotos em Anexo"), gbEmail);
  ckFotos->setObjectName(QStringLiteral("ckFotos"));
  ckFotos->setChecked(true);
  f->addRow(ckFotos);
  edDestinatario = new QLineEdit(gbEmail);
  edDestinatario->setObjectName(QStringLiteral("edDestinatario"));
  f->addRow(QStringLiteral("Email Destinatário:"), edDestinatario);
  edAssunto = new QLineEdit(gbEmail);
  edAssunto->setObjectName(QStringLiteral("edAssunto"));
  f->addRow(QStringLiteral("Assunto:"), edAssunto);
  mmCorpo = new QPlainTextEdit(gbEmail);
  mmCorpo->setObjectName(QStringLiteral("mmCorpo"));
  f->addRow(QStringLiteral("Corpo do Email:"), mmCorpo);
  auto* enviar = new QHBoxLayout;
  enviar->addStretch(1);
  btnEnviar = AddButton(gbEmail, enviar, "btnEnviar", QStringLiteral("Enviar"));
  f->addRow(enviar);
  l->addWidget(gbEmail, 100);
  // the choice stays at the top while the mail fields are hidden
  l->addStretch(1);
  gbEmail->setVisible(false);

  // Connected after the boxes got their starting state, so building the form runs no handler; the
  // password field starts enabled, which matches ckEmailUsuario being checked.
  connect(btnVisualizar, &QPushButton::clicked, this, Guarded([this] { btnVisualizarClick(); }));
  connect(btnImprimir, &QPushButton::clicked, this, Guarded([this] { btnImprimirClick(); }));
  connect(btnEnviar, &QPushButton::clicked, this, Guarded([this] { btnEnviarClick(); }));
  connect(ckEmail, &QCheckBox::toggled, this, Guarded([this] { ckEmailClick(); }));
  connect(ckEmailUsuario, &QCheckBox::toggled, this, Guarded([this] { ckEmailUsuarioClick(); }));

  ForEachSQLRecord(QStringLiteral("SELECT RRELAT.ID, RRELAT.CODRELATORIO + ' - ' + RRELAT.DESCRELATORIO AS MONTADO "
                                  "FROM RRELAT WHERE CODCOLIGADA=:A AND CODAPLIC='T' AND IDTIPORELATORIO IN "
                                  "(20003, 169) ORDER BY RRELAT.CODRELATORIO"),
                   {CurrentCodColigada()}, [this](TDataSet* D) {
                     cbRelatorio->addItem(D->FieldByName(QStringLiteral("MONTADO"))->AsString(),
                                          D->FieldByName(QStringLiteral("ID"))->AsInteger());
                   });
  // A combo selects its first item by itself when filled; -1 undoes that, and the click handlers
  // rely on it to tell that no report was chosen.
  cbRelatorio->setCurrentIndex(-1);
  resize(520, kAlturaFechada);
}

TfRelVisao::~TfRelVisao() = default;

void TfRelVisao::DoShow()
{
  TForm::DoShow();
  // Asks for the low height at each show. If Email is still ticked from an earlier show, the
  // minimum height set by ckEmailClick holds the form at 578.
  resize(width(), kAlturaFechada);
}

void TfRelVisao::ckEmailClick()
{
  const bool email = ckEmail->isChecked();
  gbEmail->setVisible(email);
  btnImprimir->setEnabled(!email);
  btnVisualizar->setEnabled(!email);
  // The minimum must change before the resize: while it is still 578, a resize to 142 would stop
  // at 578. The move to 35 leaves room below for the taller form.
  setMinimumHeight(email ? kAlturaAberta : 0);
  move(x(), email ? 35 : 200);
  resize(width(), email ? kAlturaAberta : kAlturaFechada);
}

// The password serves only the user's own mail account; btnEnviarClick requires it under the same
// condition.
void TfRelVisao::ckEmailUsuarioClick() { edSenha->setEnabled(ckEmailUsuario->isChecked()); }

void TfRelVisao::btnVisualizarClick()
{
  if (cbRelatorio->currentIndex() < 0) {
    Application->MessageBox(QStringLiteral("Selecione um relatório !"), QStringLiteral("Aviso"),
                            MB_OK | MB_ICONWARNING);
    return;
  }
  // Without the rack data module the filter line is still sent, with an empty rack code.
  const QStringList filtros{LinhaFiltroCavalete(dmCavalete ? dmCavalete->CavaleteAtual() : QString())};
  QString saida;
  try {
    GeradorImprimir(QString::number(CurrentCodColigada()), cbRelatorio->currentData().toString(), filtros, saida, 0, 0,
                    nullptr);
  } catch (const Exception&) {
    throw Exception(
        QStringLiteral("Erro ao gerar relatório !  \r\nVerifique se o mesmo está configurado corretamente."));
  }
}

void TfRelVisao::btnImprimirClick() { SetModalResult(mrCancel); }

void TfRelVisao::btnEnviarClick()
{
  if (Application->MessageBox(QStringLiteral("Confirma envio de email ?"), QStringLiteral("Confirma"),
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  if (cbRelatorio->currentIndex() < 0)
    throw Exception(QStringLiteral("Selecione o relatório para ser anexado ao email !"));
  // Read once, so the password check and the sending route further down follow the same choice.
  const bool proprio = ckEmailUsuario->isChecked();
  if (proprio && edSenha->text().isEmpty())
    throw Exception(QStringLiteral("Informe a senha do email !"));
  if (edDestinatario->text().trimmed().isEmpty())
    throw Exception(QStringLiteral("Informe o destinatário do email !"));

  const int coligada = CurrentCodColigada();
  const QString usuario = QXSApplication()->GetCodUsuario();
  // the attachments are written into a folder of this run only, under their file names
  QTemporaryDir pasta(QDir(QxTempDir()).filePath(QStringLiteral("cavaletes-XXXXXX")));
  if (!pasta.isValid())
    throw Exception(QStringLiteral("Não foi possível criar a pasta temporária dos anexos."));
  const QDir dir(pasta.path());
  QStringList anexos;
  if (ckFotos->isChecked())
    ForEachSQLRecord(QStringLiteral("SELECT IMAGEM, DESCRICAO, CODCAVALETE FROM ZFOTOCAVALETE(NOLOCK) WHERE  "
                                    "CODCOLIGADA=:CODCOLCFO AND  CODCAVALETE IN (SELECT CODCAVALETE FROM "
                                    "ZRELCAVALETES(NOLOCK) WHERE CODUSUARIO=:USU) ORDER BY CODCAVALETE, ID"),
                     {coligada, usuario}, [&](TDataSet* D) {
                       const QByteArray dados = D->FieldByName(QStringLiteral("IMAGEM"))->Value().toByteArray();
                       // Leaves only this record's callback; a photo row without image data is
                       // skipped and the next one is read.
                       if (dados.isEmpty())
                         return;
                       const QString arquivo = NomeLivre(dir, D->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
                       // f closes at the end of each callback, so the photo is on disk before the
                       // next NomeLivre call and a second "frente.jpg" becomes "frente (1).jpg". A
                       // short write stops the whole send.
                       QFile f(arquivo);
                       if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size())
                         throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
                       anexos << arquivo;
                     });
  const QString descricao =
      ExecSQLValor(QStringLiteral("SELECT DESCRELATORIO FROM RRELAT WHERE ID=:A AND CODCOLIGADA IN (:B, 0)"),
                   {cbRelatorio->currentData(), coligada}, QString())
          .toString();
  // A path without the PDF extension: for the description "Romaneio" the file looked for
  // afterwards is "Romaneio.pdf" in the temporary folder. It is attached only if found there.
  QString relatorio = NomeLivre(dir, descricao.isEmpty() ? QStringLiteral("Relatorio") : descricao);
  QString saida;
  GeradorExecutar(QString::number(coligada), cbRelatorio->currentData().toString(), {}, saida, 0, relatorio);
  if (QFile::exists(relatorio + QStringLiteral(".pdf")))
    anexos << relatorio + QStringLiteral(".pdf");

  const QStringList corpo = mmCorpo->toPlainText().split(u'\n');
  // Override cursors stack, so each path must restore exactly once: the outer catch does it for
  // whatever is thrown, then rethrows, and the line after the try does it on success.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    TSrvMail mail(PlenorbContext ? PlenorbContext->GetText() : QString());
    const QString sistema = PlenorbQX()->CodSistema;
    // EMailNaoGravado is caught ahead of Exception because the mail has already gone by then;
    // reporting a failure would lead the user to send it twice. Errors from the server and sender
    // lookups also end in the general message.
    try {
      if (proprio) {
        auto p =
            OpenSQLQuery(QStringLiteral("SELECT * FROM GMAILPARAMS(NOLOCK) WHERE CODCOLIGADA=:COLIGADA"), {coligada});
        QString servidor = p->FieldByName(QStringLiteral("SERVIDORSMTP"))->AsString();
        // A company with a blank SMTP server uses the one stored under company 0.
        if (servidor.trimmed().isEmpty())
          servidor =
              ExecSQLValor(QStringLiteral("SELECT SERVIDORSMTP FROM GMAILPARAMS WHERE CODCOLIGADA=0"), {}, QString())
                  .toString();
        mail.SendMailVia(mskUsuario, sistema, servidor, EmailUsuario(usuario), edSenha->text(), true,
                         edDestinatario->text(), QString(), QString(), edAssunto->text(), &corpo, false, &anexos);
      } else {
        // Without the user's account, the company's stored USUARIO fills both sender arguments and
        // no password is passed.
        const QString remetente =
            ExecSQLValor(QStringLiteral("SELECT USUARIO FROM GMAILPARAMS WHERE CODCOLIGADA=:A"), {coligada}, QString())
                .toString();
        mail.SendMail(sistema, remetente, remetente, edDestinatario->text(), QString(), QString(), edAssunto->text(),
                      &corpo, false, &anexos);
      }
    } catch (const EMailNaoGravado&) {
      // sent; only the record of the sent mail failed
    } catch (const Exception&) {
      throw Exception(
          QStringLiteral("  Erro ao enviar email. Possíveis causas: \r\n\r\n  Conexão com a Internet\r\n"
                         "  Senha do email incorreta"));
    }
  } catch (...) {
    QApplication::restoreOverrideCursor();
    throw;
  }
  QApplication::restoreOverrideCursor();
  // Also reached when only the record of the sent mail failed.
  Application->MessageBox(QStringLiteral("Email enviado com sucesso !"), QStringLiteral("Informação"),
                          MB_OK | MB_ICONINFORMATION);
}
