/*
 * Mails one report for each movement marked in the movement list to its customer or supplier, then
 * marks the ones that went out. TfdEnviaOC asks once for the report and the options, and that
 * choice serves the whole selection. EnviaEmailMarcados then gathers one TEmailMovimento per
 * movement, asks for contacts through TfdContatosEmail where the movement type wants them, and
 * hands everything to TSendEmail. The vector of movements, the item list and the data list given
 * to the sender share one order, so an index reported by the sender leads back to its movement.
 */
#include "MDdEnviaOC.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "MDvMovimento.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSGeneralForms.h"
#include "QXSSendEmail.h"
#include "QXSSpecial.h"
#include "QXSTextEditor.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace {

// A null dataset, a field that is not there and a null value all come back as an empty string, so
// callers can test isEmpty() alone, and a toInt() on the result gives 0.
QString TextoEmail(TDataSet* D, const char* Nome)
{
  const TField* f = D ? D->FindField(QLatin1String(Nome)) : nullptr;
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// One movement to be mailed, with everything its mail needs.
struct TEmailMovimento {
  int IdMov = 0;
  QString NumeroMov;
  QString Destinatario;
  // Addresses joined with semicolons. It may still be empty after the first pass and gain the
  // chosen contacts in the second.
  QString Enderecos;
  // Not empty for an entry that reaches the send list, because a movement without a sender stops
  // the whole command first.
  QString Remetente;
  QString CodTmv;
  QString CodColCfo;
  QString CodCfo;
};

// The party's contacts that have an address, in their id order.
std::vector<TfdContatosEmail::TContato> ContatosComEmail(const QString& CodColCfo, const QString& CodCfo)
{
  std::vector<TfdContatosEmail::TContato> r;
  // A movement without a party has no contacts, so the query is not run.
  if (CodCfo.isEmpty())
    return r;
  ForEachSQLRecord(QStringLiteral("SELECT NOME, EMAIL FROM FCFOCONTATO WHERE CODCOLIGADA = :1 AND CODCFO = :2 AND "
                                  "EMAIL IS NOT NULL ORDER BY IDCONTATO"),
                   {CodColCfo.toInt(), CodCfo}, [&](TDataSet* D) {
                     const QString email = TextoEmail(D, "EMAIL");
                     // The query drops only null addresses; one made of spaces is trimmed to empty
                     // and left out here.
                     if (!email.isEmpty())
                       r.push_back({TextoEmail(D, "NOME"), email});
                   });
  return r;
}

// The sender of the movement: its first seller's, the user's or the company's address
// as the general parameter says; empty when none is filled.
QString RemetenteMovimento(TDataSet* Mov, const QString& EmailColigada)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // "R" takes the address of the person linked to the seller in CODVEN1, "U" that of the current
  // user. Without parameters, or with another value, both branches are passed over.
  const QString modo = par ? par->RemetenteEmail().trimmed() : QString();
  QString email;
  if (modo == QLatin1String("R"))
    email = ExecSQLValor(QStringLiteral("SELECT P.EMAIL FROM TVEN T, PPESSOA P      WHERE T.CODCOLIGADA  =:1 AND "
                                        "T.CODPESSOA = P.CODIGO AND T.CODVEN = :2"),
                         {CurrentCodColigada(), TextoEmail(Mov, "CODVEN1")}, QString())
                .toString()
                .trimmed();
  else if (modo == QLatin1String("U"))
    email = EmailUsuario(UsuarioAtual.CodUsuario).trimmed();
  // The company's address also stands in when the seller or user was looked up but has no address,
  // so the result is empty only if the company's is empty too.
  return email.isEmpty() ? EmailColigada : email;
}

}  // namespace

// ---------------------------------------------------------------------------
// TfdEnviaOC

TfdEnviaOC::TfdEnviaOC(QWidget* Owner, const QString& CodTmv, const QString& Assunto) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdEnviaOC"));
  SetCaption(QStringLiteral("E-mail Cliente/Fornecedor"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  cmbRelatorio = new QComboBox(this);
  cmbRelatorio->setObjectName(QStringLiteral("cmbRelatorio"));
  auto* lblRelatorio = new QLabel(QStringLiteral("&Relatório:"), this);
  lblRelatorio->setBuddy(cmbRelatorio);
  campos->addRow(lblRelatorio, cmbRelatorio);
  lay->addLayout(campos);
  auto* envio = new QGroupBox(QStringLiteral("Envio do relatório"), this);
  auto* layEnvio = new QVBoxLayout(envio);
  rbAnexado = new QRadioButton(QStringLiteral("Anexado ao e-mail "), envio);
  rbAnexado->setObjectName(QStringLiteral("rbAnexado"));
  rbAnexado->setChecked(true);
  rbCorpo = new QRadioButton(QStringLiteral("No corpo do e-mail (Apenas relatórios em Formato TEXTO)"), envio);
  rbCorpo->setObjectName(QStringLiteral("rbCorpo"));
  layEnvio->addWidget(rbAnexado);
  layEnvio->addWidget(rbCorpo);
  lay->addWidget(envio);
  auto* outros = new QFormLayout;
  edtAssunto = new QLineEdit(Assunto, this);
  edtAssunto->setObjectName(QStringLiteral("edtAssunto"));
  auto* lblAssunto = new QLabel(QStringLiteral("&Assunto:"), this);
  lblAssunto->setBuddy(edtAssunto);
  outros->addRow(lblAssunto, edtAssunto);
  edtArquivo = new QLineEdit(this);
  edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
  auto* lblArquivo = new QLabel(QStringLiteral("Nome do &arquivo:"), this);
  lblArquivo->setBuddy(edtArquivo);
  outros->addRow(lblArquivo, edtArquivo);
  edtEmails = new QLineEdit(this);
  edtEmails->setObjectName(QStringLiteral("edtEmails"));
  auto* lblEmails = new QLabel(QStringLiteral("&Outros e-mails:"), this);
  lblEmails->setBuddy(edtEmails);
  outros->addRow(lblEmails, edtEmails);
  lay->addLayout(outros);
  chkRepresentante = new QCheckBox(QStringLiteral("Cópia de e-mail para Representante "), this);
  chkRepresentante->setObjectName(QStringLiteral("chkRepresentante"));
  lay->addWidget(chkRepresentante);
  lay->addStretch();
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOK = AddButton(this, botoes, "btnOK", QStringLiteral("OK"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("Cancelar"));
  lay->addLayout(botoes);
  BindModalResult(btnCancelar, mrCancel);
  // OK is not bound to a modal result as Cancelar is: btnOKClick checks the report first and sets
  // mrOk itself, so a missing choice does not close the dialog as accepted.
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  resize(460, 300);

  // the reports that can filter movements, those of a group the user has no level for left out
  TTMV* tmv = CacheTMV() ? CacheTMV()->GetTMV(CodTmv) : nullptr;
  // The type's default report is a pair of company and id. Text that is empty converts to 0, which
  // is read further down as having no default.
  const int padrao = TextoTmv(tmv, "IDRELATMOV").toInt();
  const int colPadrao = TextoTmv(tmv, "CODCOLRELMOV").toInt();
  // Offers reports of the current company and of company 0, but only those with at least one TMOV
  // field among their fields, since the mail later filters the report by TMOV.IDMOV.
  ForEachSQLRecord(
      QStringLiteral("SELECT R.CODCOLIGADA, R.ID, R.CODRELATORIO, R.DESCRELATORIO, R.GRUPORELAT, R.NIVEL FROM RRELAT R "
                     "WHERE (R.CODCOLIGADA = :1 OR R.CODCOLIGADA = 0) AND R.CODAPLIC = :2 AND EXISTS (SELECT 1 FROM "
                     "RCAMREL C WHERE C.CODCOLIGADA = R.CODCOLIGADA AND C.IDRELATORIO = R.ID AND C.DESCCAMPO LIKE "
                     "'TMOV.%') ORDER BY R.CODRELATORIO, R.DESCRELATORIO"),
      {CurrentCodColigada(), QStringLiteral("T")}, [&](TDataSet* D) {
        // Returning here skips this record only. Nothing has been added yet, so the combo box and
        // Relatorios stay the same length.
        if (!AcessoGrupoRelatorio(TextoEmail(D, "GRUPORELAT").toInt(), TextoEmail(D, "NIVEL").toInt(), 0))
          return;
        const TRelatorioEmail r{TextoEmail(D, "CODCOLIGADA").toInt(), TextoEmail(D, "ID").toInt()};
        cmbRelatorio->addItem(TextoEmail(D, "CODRELATORIO") + QStringLiteral(" - ") + TextoEmail(D, "DESCRELATORIO"));
        // Relatorios does not hold this report yet, so its size is the index of the item just
        // added: with two reports listed, the third is item 2. Moving the push_back above this
        // test would select the wrong row. Both parts are compared because an id is looked up
        // together with its company.
        if (r.Id == padrao && r.CodColigada == colPadrao)
          cmbRelatorio->setCurrentIndex(int(Relatorios.size()));
        Relatorios.push_back(r);
      });
  // Qt selects the first item added to an empty combo box. Without a default report that selection
  // is cleared, so the user has to choose one.
  if (padrao == 0)
    cmbRelatorio->setCurrentIndex(-1);
}

void TfdEnviaOC::btnOKClick()
{
  const int i = cmbRelatorio->currentIndex();
  // The index is -1 when nothing is selected. The throw comes before Escolha is filled and before
  // the modal result is set.
  if (i < 0 || i >= int(Relatorios.size()))
    throw Exception(QStringLiteral("Escolha o relatório desejado."));
  Escolha.CodColigada = Relatorios[size_t(i)].CodColigada;
  Escolha.IdRelatorio = Relatorios[size_t(i)].Id;
  Escolha.Anexado = rbAnexado->isChecked();
  Escolha.Assunto = edtAssunto->text().trimmed();
  Escolha.Arquivo = edtArquivo->text().trimmed();
  Escolha.Emails = edtEmails->text().trimmed();
  Escolha.CopiaRepresentante = chkRepresentante->isChecked();
  SetModalResult(mrOk);
}

int TfdEnviaOC::Executa(const QString& CodTmv, const QString& Assunto, TEscolhaEmail& Escolha, QWidget* Owner)
{
  std::unique_ptr<TfdEnviaOC> d(new TfdEnviaOC(Owner, CodTmv, Assunto));
  const int r = d->ShowModal();
  // The caller's structure is written only on OK; after a cancel it keeps what it held before.
  if (r == mrOk)
    Escolha = d->Escolha;
  return r;
}

// ---------------------------------------------------------------------------
// TfdContatosEmail

TfdContatosEmail::TfdContatosEmail(QWidget* Owner, const QString& Titulo, const std::vector<TContato>& Contatos)
    : TfQXSForm(Owner), FContatos(Contatos)
{
  SetName(QStringLiteral("fdContatosEmail"));
  SetCaption(QStringLiteral("Seleção de contatos de fornecedores"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  auto* lblTitulo = new QLabel(Titulo, this);
  lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
  lay->addWidget(lblTitulo);
  auto* area = new QScrollArea(this);
  area->setWidgetResizable(true);
  auto* lista = new QWidget(area);
  auto* layLista = new QVBoxLayout(lista);
  for (const TContato& c : FContatos) {
    // A contact without a name is shown by its address alone, otherwise as the name followed by
    // the address in angle brackets.
    auto* chk = new QCheckBox(c.Nome.isEmpty() ? c.Email : c.Nome + QStringLiteral(" <") + c.Email + u'>', lista);
    chk->setObjectName(QStringLiteral("chkContato%1").arg(chkContatos.size()));
    layLista->addWidget(chk);
    // Check boxes are added in the order of FContatos, one for each contact, because Escolhidos
    // pairs the two vectors by index.
    chkContatos.push_back(chk);
  }
  layLista->addStretch();
  area->setWidget(lista);
  lay->addWidget(area);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOK = AddButton(this, botoes, "btnOK", QStringLiteral("OK"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("Cancelar"));
  lay->addLayout(botoes);
  BindModalResult(btnOK, mrOk);
  BindModalResult(btnCancelar, mrCancel);
  resize(400, 260);
}

QStringList TfdContatosEmail::Escolhidos() const
{
  QStringList r;
  for (size_t i = 0; i < chkContatos.size(); ++i)
    if (chkContatos[i]->isChecked())
      r << FContatos[i].Email;
  return r;
}

QStringList TfdContatosEmail::Executa(const QString& Titulo, const std::vector<TContato>& Contatos, QWidget* Owner)
{
  std::unique_ptr<TfdContatosEmail> d(new TfdContatosEmail(Owner, Titulo, Contatos));
  // Cancelling and pressing OK with nothing checked both give an empty list; the caller treats
  // them alike and keeps the addresses it already had.
  return d->ShowModal() == mrOk ? d->Escolhidos() : QStringList();
}

// ---------------------------------------------------------------------------

void EnviaEmailMarcados(TfvMovimento* V)
{
  if (V->Grid->SelectedRows().isEmpty())
    throw Exception(QStringLiteral("Nenhum movimento está selecionado!"));
  // Stops without a message of its own if the view reports a movement being edited.
  if (V->MovimentoEmEdicao())
    return;
  TDataSet* cab = V->GetDataSet();
  // The marked ids are read from Selecao after this call and copied, so the loops below work on a
  // list of their own while dialogs are shown over the view.
  V->MontaSelecao(false);
  QStringList ids;
  for (int i = 0; i < V->Selecao->Count(); ++i)
    ids << V->Selecao->Strings(i);
  // With a single movement the subject is proposed with its number. With two or more it starts
  // empty, and if left empty each mail gets its own number in the callback below.
  const QString assunto = ids.size() < 2 ? QStringLiteral("Movimento Nº ") + TextoEmail(cab, "NUMEROMOV") : QString();
  TEscolhaEmail escolha;
  // The type of the view's current record decides which report is preselected, even when the
  // marked movements are of several types.
  if (TfdEnviaOC::Executa(TextoEmail(cab, "CODTMV"), assunto, escolha, V) != mrOk)
    return;
  int grupo = -1;
  // The group number found here becomes the first part of each mail's filter row. A report with no
  // group for TMOV could not be limited to one movement, so the command stops before anything is
  // prepared.
  if (!GetGrupoCampoRelatorio(escolha.IdRelatorio, escolha.CodColigada, QStringLiteral("TMOV"), grupo))
    throw Exception(
        QStringLiteral("O relatório escolhido não possui campos da tabela de Movimentos, não podendo ser filtrado !"));
  auto coligada = OpenSQLQuery(QStringLiteral("SELECT NOMEFANTASIA,EMAIL FROM GCOLIGADA WHERE CODCOLIGADA =:1"),
                               {CurrentCodColigada()});
  const QString nomeColigada = TextoEmail(coligada.get(), "NOMEFANTASIA");
  const QString emailColigada = TextoEmail(coligada.get(), "EMAIL");
  coligada.reset();

  // every movement asked about and given its sender before any mail goes
  std::vector<TEmailMovimento> envios;
  for (const QString& id : ids) {
    // The LEFT JOIN keeps a movement that has no party; its name and address then read as empty.
    auto mov =
        OpenSQLQuery(QStringLiteral(
                         "SELECT TMOV.IDMOV, TMOV.NUMEROMOV, TMOV.CODTMV, TMOV.CODCOLCFO, TMOV.CODCFO, TMOV.CODVEN1, "
                         "TMOV.CODRPR, TMOV.STSEMAIL, "
                         "FCFO.NOMEFANTASIA, FCFO.EMAIL FROM TMOV LEFT JOIN FCFO ON FCFO.CODCOLIGADA = TMOV.CODCOLCFO "
                         "AND FCFO.CODCFO = TMOV.CODCFO WHERE TMOV.CODCOLIGADA = :1 AND TMOV.IDMOV = :2"),
                     {CurrentCodColigada(), id.toInt()});
    // An id whose movement is no longer in the table is passed over in silence.
    if (mov->IsEmpty())
      continue;
    TEmailMovimento e;
    e.IdMov = id.toInt();
    e.NumeroMov = TextoEmail(mov.get(), "NUMEROMOV");
    e.Destinatario = TextoEmail(mov.get(), "NOMEFANTASIA");
    e.CodTmv = TextoEmail(mov.get(), "CODTMV");
    e.CodColCfo = TextoEmail(mov.get(), "CODCOLCFO");
    e.CodCfo = TextoEmail(mov.get(), "CODCFO");
    // Only movements already marked as mailed are asked about. Answering No drops that one and
    // goes on with the next.
    if (TextoEmail(mov.get(), "STSEMAIL") == QLatin1String("1") &&
        MessageDlg(QStringLiteral("Email do movimento de nº ") + e.NumeroMov +
                       QStringLiteral(" já foi enviado para o ") + QStringLiteral("\r") +
                       QStringLiteral("Fornecedor.: [") + TextoEmail(mov.get(), "CODCFO") + QStringLiteral("] - [") +
                       e.Destinatario + QStringLiteral("] ou para um de seus contatos.") + QStringLiteral("\r") +
                       QStringLiteral("Deseja enviar novamente?"),
                   mtConfirmation, mbYes | mbNo) != mrYes)
      continue;
    e.Remetente = RemetenteMovimento(mov.get(), emailColigada);
    // One movement without a sender ends the command for the whole selection. As no mail has gone
    // yet, the user can fill in the address and start again without sending duplicates.
    if (e.Remetente.isEmpty())
      throw Exception(QStringLiteral("O Funcionário responsável pelo movimento ") + e.NumeroMov + QStringLiteral("\r") +
                      QStringLiteral("não tem um e-mail definido. Favor preencher o campo de e-mail."));
    QStringList enderecos;
    const QString emailCfo = TextoEmail(mov.get(), "EMAIL");
    if (!emailCfo.isEmpty())
      enderecos << emailCfo;
    // The text typed in the dialog is added as one piece, so it may itself hold several addresses
    // separated by semicolons, the same separator used in the join below.
    if (!escolha.Emails.isEmpty())
      enderecos << escolha.Emails;
    if (escolha.CopiaRepresentante && !TextoEmail(mov.get(), "CODRPR").isEmpty()) {
      const QString rpr = ExecSQLValor(QStringLiteral("SELECT EMAIL FROM TRPR WHERE CODCOLIGADA = :1 AND CODRPR = :2"),
                                       {CurrentCodColigada(), TextoEmail(mov.get(), "CODRPR")}, QString())
                              .toString()
                              .trimmed();
      if (!rpr.isEmpty())
        enderecos << rpr;
    }
    e.Enderecos = enderecos.join(u';');
    envios.push_back(e);
  }
  // Reached when each movement was either not found or declined.
  if (envios.empty())
    return;
  // the party's contacts chosen, for the types that mail them, once every sender is known
  for (TEmailMovimento& e : envios) {
    TTMV* tmv = CacheTMV() ? CacheTMV()->GetTMV(e.CodTmv) : nullptr;
    // Types without this setting keep the addresses gathered above and show no contact dialog.
    if (TextoTmv(tmv, "USACONTATOFORNECEMAIL") != QLatin1String("1"))
      continue;
    const auto contatos = ContatosComEmail(e.CodColCfo, e.CodCfo);
    if (contatos.empty())
      continue;
    QStringList enderecos = TfdContatosEmail::Executa(QStringLiteral("Movimento Nº ") + e.NumeroMov +
                                                          QStringLiteral(" - ") + e.Destinatario,
                                                      contatos, V);
    if (enderecos.isEmpty())
      continue;
    // The earlier addresses go in front as a single element. With "A;B" gathered before and C and
    // D checked, the join gives "A;B;C;D".
    if (!e.Enderecos.isEmpty())
      enderecos.prepend(e.Enderecos);
    e.Enderecos = enderecos.join(u';');
  }

  ShowStatusMessage(QStringLiteral("Aguarde!!! Enviando e-mails para clientes/fornecedores"));
  // Clears the status message however the function ends, by return or by exception. The guard must
  // stay a named variable, since a temporary would clear the message at once.
  const auto fim = qScopeGuard([] { ShowStatusMessage(QString()); });
  TSendEmail email;
  email.ShowLog = false;
  email.SenderName = nomeColigada;
  QStringList itens, dados;
  // Both lists follow the order of envios. From here on envios must not be reordered or shortened,
  // because the callback and SentItems use positions in it.
  for (const TEmailMovimento& e : envios) {
    itens << e.Destinatario + u';' + e.Enderecos;
    dados << QString::number(e.IdMov);
  }
  // each movement's own subject, sender and filter row
  email.SetParamsCallback([&](TSendEmail* S, QStringList& Params) {
    const TEmailMovimento& e = envios.at(size_t(S->CurrentIndex()));
    // A subject typed in the dialog goes to all the mails; an empty one is replaced by the
    // movement's own number.
    S->Subject = escolha.Assunto.isEmpty() ? QStringLiteral("MOVIMENTO Nº ") + e.NumeroMov : escolha.Assunto;
    S->SenderEMail = e.Remetente;
    // Limits the report to this movement. With group 2 and movement 57 the row is
    // "2;(;;TMOV.IDMOV;=;57;;;);E;".
    Params << QString::number(grupo) + QStringLiteral(";(;;TMOV.IDMOV;=;") + QString::number(e.IdMov) +
                  QStringLiteral(";;;);E;");
  });
  // The callback holds references to locals of this function, so the sending has to take place
  // while they exist. An empty file name becomes "Movimento", and the last number passed is 4 for
  // an attached report and 2 for one in the body.
  email.Execute(QString::number(escolha.CodColigada), escolha.IdRelatorio,
                escolha.Arquivo.isEmpty() ? QStringLiteral("Movimento") : escolha.Arquivo, escolha.Anexado ? 4 : 2,
                &itens, &dados);
  // the movements whose mail went out are marked as mailed; the failures listed from the log,
  // each with its address line before it
  for (int n : email.SentItems())
    ExecSQLCommand(QStringLiteral("UPDATE TMOV SET STSEMAIL = 1 WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                   {CurrentCodColigada(), envios.at(size_t(n)).IdMov});
  QStringList falhas;
  const QStringList& log = email.Log();
  // Starts at 1 because each error line is listed with the line before it. The empty string added
  // after each pair separates the failures in the list shown.
  for (qsizetype i = 1; i < log.size(); ++i)
    if (log.at(i).startsWith(QLatin1String("ERRO")))
      falhas << log.at(i - 1) << log.at(i) << QString();
  // Success is judged from the log, not from SentItems: the message appears when no line from the
  // second on starts with "ERRO".
  if (falhas.isEmpty())
    MessageDlg(QStringLiteral("E-mails enviados com sucesso."), mtInformation, mbOK);
  else
    EditTextDialog(falhas, true, QStringLiteral("Lista de e-mails não enviados "), true);
}

// Ties the function to the name "btnEnviaOC"; the command is connected only once this has been
// called.
void RegistraEnvioEmailMovimento() { RegistraComandoMovimento(QStringLiteral("btnEnviaOC"), EnviaEmailMarcados); }
