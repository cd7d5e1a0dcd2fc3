/*
 * Drives a wizard that asks for the sender, a report and the recipients' addresses, then hands
 * everything to TSendEmail. Destinatarios and Chaves are the working result, two lists kept in
 * step by index, while NomesClientes and ChavesClientes remember what each row of the client list
 * stands for. FormCreate prepares the sender and the reports, BeforeNext checks the page being
 * left and fills the client list after the report page, and Finaliza sends from the last page.
 * Ticking an address goes through MarcaEMail, which alone in this class changes the working lists.
 */
#include "PEdSendEMail.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSSendEmail.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The page always gets a QVBoxLayout; the constructor depends on that when it casts the layouts of
// Step2 and Step3 to add more rows.
QWidget* PaginaEnvio(QWidget* Pai, const char* Nome, const QString& Titulo, const QString& Texto)
{
  auto* p = new QWidget(Pai);
  p->setObjectName(QString::fromLatin1(Nome));
  auto* v = new QVBoxLayout(p);
  auto* t = new QLabel(Titulo, p);
  QFont f = t->font();
  f.setBold(true);
  t->setFont(f);
  v->addWidget(t);
  auto* s = new QLabel(Texto, p);
  s->setWordWrap(true);
  v->addWidget(s);
  return p;
}

// T needs a constructor that takes just the parent widget. The object name is set in the same
// step, so no control made here goes without one.
template <class T> T* Controle(QWidget* Pai, const char* Nome)
{
  auto* c = new T(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  return c;
}

}  // namespace

TPEdSendEMailwz::TPEdSendEMailwz(QWidget* Owner) : TfQXSWizard(Owner)
{
  SetName(QStringLiteral("PEdSendEMailwz"));
  SetCaption(QStringLiteral("Assistente de Envio de e-mail"));
  lblStep0Title->setText(QStringLiteral("Bem Vindo ao Assistente de Envio de e-mail"));
  chkLog = Controle<QCheckBox>(Step0, "chkLog");
  chkLog->setText(QStringLiteral("Exibir Log na Finalização do Processo"));
  chkLog->setChecked(true);
  Step0->layout()->addWidget(chkLog);

  lblStep1Title->setText(QStringLiteral("Informações sobre o Remetente/E-mail"));
  lblStep1SubTitle->setText(QStringLiteral("Digite o nome do remetente e o e-mail a ser usado no envio."));
  auto* f1 = new QFormLayout;
  edtRemetente = Controle<QLineEdit>(Step1, "edtRemetente");
  edtEMail = Controle<QLineEdit>(Step1, "edtEMail");
  f1->addRow(QStringLiteral("Nome do Remetente:"), edtRemetente);
  f1->addRow(QStringLiteral("E-Mail:"), edtEMail);
  // The cast is unchecked and needed because QLayout itself has no addLayout or addStretch; the
  // layout of Step1 therefore has to be a QVBoxLayout.
  static_cast<QVBoxLayout*>(Step1->layout())->addLayout(f1);
  static_cast<QVBoxLayout*>(Step1->layout())->addStretch();

  Step2 = PaginaEnvio(PageControl, "Step2", QStringLiteral("Relatório a ser enviado"),
                      QStringLiteral("Informe o relatório que será utilizado para o envio e o assunto do e-mail."));
  cbTipoSaida = Controle<QCheckBox>(Step2, "cbTipoSaida");
  cbTipoSaida->setText(QStringLiteral("Gerar relatório no formato PDF e enviar como anexo"));
  lkpRelatorio = Controle<QComboBox>(Step2, "lkpRelatorio");
  lkpRelatorio->setToolTip(QStringLiteral("Escolha um relatório criado pelo Gerador de Relatórios."));
  lkpRelatorio->setMinimumWidth(300);
  edtAssunto = Controle<QLineEdit>(Step2, "edtAssunto");
  auto* f2 = new QFormLayout;
  f2->addRow(cbTipoSaida);
  f2->addRow(QStringLiteral("Relatório"), lkpRelatorio);
  f2->addRow(QStringLiteral("Assunto:"), edtAssunto);
  static_cast<QVBoxLayout*>(Step2->layout())->addLayout(f2);
  static_cast<QVBoxLayout*>(Step2->layout())->addStretch();
  AddPage(Step2, QString());

  Step3 =
      PaginaEnvio(PageControl, "Step3", QStringLiteral("Lista de E-Mail de Destino"),
                  QStringLiteral("Seleção de E-Mails por Cliente, podem ser adicionados novos e-mails para envio."));
  auto* v3 = static_cast<QVBoxLayout*>(Step3->layout());
  v3->addWidget(new QLabel(QStringLiteral("Lista de Clientes:"), Step3));
  lstClientes = Controle<QListWidget>(Step3, "lstClientes");
  v3->addWidget(lstClientes);
  v3->addWidget(new QLabel(QStringLiteral("E-Mail Adicional:"), Step3));
  auto* h3 = new QHBoxLayout;
  edtEMailAdd = Controle<QLineEdit>(Step3, "edtEMailAdd");
  sbtnAdicionaEMail = Controle<QToolButton>(Step3, "sbtnAdicionaEMail");
  sbtnAdicionaEMail->setText(QStringLiteral("+"));
  sbtnAdicionaEMail->setToolTip(QStringLiteral("Adiciona E-Mail à Lista"));
  h3->addWidget(edtEMailAdd, 1);
  h3->addWidget(sbtnAdicionaEMail);
  v3->addLayout(h3);
  lblEMails = Controle<QLabel>(Step3, "lblEMails");
  lblEMails->setText(QStringLiteral("Selecione os E-Mails do Cliente:"));
  v3->addWidget(lblEMails);
  clbEMails = Controle<QListWidget>(Step3, "clbEMails");
  v3->addWidget(clbEMails);
  AddPage(Step3, QString());

  lblStepNTitle->setText(QStringLiteral("Assistente de Envio de e-mail"));
  resize(560, 440);

  // Handlers such as the one for the add button throw Exception to report bad input, and Qt
  // doesn't support exceptions leaving a slot, so each handler is wrapped in Guarded.
  connect(cbTipoSaida, &QCheckBox::clicked, this, Guarded([this] { cbTipoSaidaClick(); }));
  connect(lstClientes, &QListWidget::itemClicked, this, Guarded([this] { lstClientesClick(); }));
  connect(sbtnAdicionaEMail, &QToolButton::clicked, this, Guarded([this] { sbtnAdicionaEMailClick(); }));
  connect(edtEMailAdd, &QLineEdit::textChanged, this, Guarded([this] { AtualizaBotaoAdicionar(); }));
  // itemChanged also fires when code sets a check state. FCarregando marks those moments, so that
  // only the user's own ticks reach clbEMailsClickCheck this way.
  connect(clbEMails, &QListWidget::itemChanged, this, Guarded([this](QListWidgetItem* I) {
            if (!FCarregando)
              clbEMailsClickCheck(clbEMails->row(I));
          }));
}

// Defined here, where TSendEmail and TQXSQuery are complete types; the header only declares them,
// and unique_ptr needs the full type to delete its object.
TPEdSendEMailwz::~TPEdSendEMailwz() = default;

// The reports are opened here and not in the constructor because AbreRelatorios is pure virtual,
// and a base constructor can't reach the subclass's version.
void TPEdSendEMailwz::FormCreate()
{
  TfQXSWizard::FormCreate();
  EMail = std::make_unique<TSendEmail>();
  EMail->Caption = Caption();
  // The callback goes through the virtual MontaFiltro, so a subclass decides the filter. Capturing
  // this is possible because the wizard owns EMail.
  EMail->SetParamsCallback([this](TSendEmail* S, QStringList& F) { MontaFiltro(S, F); });
  const QString usuario = QXSApplication()->GetCodUsuario();
  // Both sender fields are only suggestions taken from the logged-in user: the user code as name
  // and the stored address. They can be edited on Step1.
  edtRemetente->setText(usuario);
  edtEMail->setText(ExecSQLValor(QStringLiteral("SELECT EMAIL FROM GUSUARIO(nolock) WHERE CODUSUARIO = :CODUSUARIO"),
                                 {usuario}, QString())
                        .toString());
  AbreRelatorios();
  AtualizaBotaoAdicionar();
}

// Tests run in order and only the first missing part is returned: "ana" yields the at sign, even
// though the dot is missing too. The returned text is worded to fit the %1 in the message of
// ExigeEMailValido.
QString TPEdSendEMailwz::ValidaEMail(const QString& Endereco)
{
  if (!Endereco.contains(u'@'))
    return QStringLiteral("\"@\"");
  if (!Endereco.contains(u'.'))
    return QStringLiteral("\".\"");
  if (Endereco.startsWith(u'@'))
    return QStringLiteral("\"NOME\" a ser usado no e-mail");
  return QString();
}

namespace {
void ExigeEMailValido(const QString& Endereco)
{
  const QString falta = TPEdSendEMailwz::ValidaEMail(Endereco);
  if (!falta.isEmpty())
    throw Exception(
        QStringLiteral("Este e-mail não é válido, está faltando digitar o %1.\rFavor verificar os dados.").arg(falta));
}
}  // namespace

// Checks belong to the page being left. A throw skips the rest, so neither PreencheClientes nor
// Finaliza runs with incomplete input.
void TPEdSendEMailwz::BeforeNext()
{
  QWidget* pagina = GetActivePage();
  if (pagina == Step1) {
    if (edtRemetente->text().trimmed().isEmpty() || edtEMail->text().trimmed().isEmpty())
      throw Exception(QStringLiteral("Você deve preencher os campos:\r  * Nome do Remetente \r  * E-mail"));
    ExigeEMailValido(edtEMail->text().trimmed());
  } else if (pagina == Step2) {
    int col = 0, id = 0;
    if (!RelatorioEscolhido(col, id))
      throw Exception(QStringLiteral("Favor escolher um relatório para continuar o processo de envio de e-mail."));
    // PDF output needs the Executar hook and the other output needs Gravar; just the one that will
    // be used has to be set.
    if (!(cbTipoSaida->isChecked() ? bool(ReportMailGenerator.Executar) : bool(ReportMailGenerator.Gravar)))
      throw Exception(QStringLiteral("O Gerador de Relatórios não foi carregado."));
    PreencheClientes();
  }
  // CurrentPage counts from 0: with six pages the last one is 5, and 6 == 5 + 1 starts the
  // sending.
  if (PageCount() == CurrentPage + 1)
    Finaliza();
}

void TPEdSendEMailwz::Finaliza()
{
  hide();
  // Must come before DefineRemetente, which replaces the subject with the report's name when the
  // user left it empty. In the other order the empty text would win.
  EMail->Subject = edtAssunto->text();
  EMail->ShowLog = chkLog->isChecked();
  DefineRemetente();
  int col = 0, id = 0;
  RelatorioEscolhido(col, id);
  // The output code, 4 for PDF and 2 otherwise, has to match the one used to list the reports.
  // Both lists are passed by address, so they must stay alive and in step during the call.
  EMail->Execute(QString::number(col), id, lkpRelatorio->currentText(), cbTipoSaida->isChecked() ? 4 : 2,
                 &Destinatarios, &Chaves);
}

void TPEdSendEMailwz::DefineRemetente()
{
  EMail->SenderName = edtRemetente->text().trimmed();
  EMail->SenderEMail = edtEMail->text().trimmed();
  if (edtAssunto->text().isEmpty() && lkpRelatorio->currentIndex() >= 0)
    EMail->Subject = lkpRelatorio->currentText();
}

// By default no filter is added; a subclass overrides this to narrow the report to the current
// recipient.
void TPEdSendEMailwz::MontaFiltro(TSendEmail*, QStringList&) {}

// Takes the part before the first semicolon; an index out of range gives an empty name.
QString TPEdSendEMailwz::NomeDestinatario(int Indice) const { return Destinatarios.value(Indice).section(u';', 0, 0); }

// The item data is a pair of texts, company then id. When nothing valid is chosen the result is
// false and the output arguments keep the caller's values.
bool TPEdSendEMailwz::RelatorioEscolhido(int& CodColigada, int& Id) const
{
  const QStringList chave = lkpRelatorio->currentData().toStringList();
  if (lkpRelatorio->currentIndex() < 0 || chave.size() != 2)
    return false;
  CodColigada = chave.at(0).toInt();
  Id = chave.at(1).toInt();
  return true;
}

void TPEdSendEMailwz::CarregaRelatorios()
{
  lkpRelatorio->clear();
  for (Relatorios->First(); !Relatorios->Eof(); Relatorios->Next())
    lkpRelatorio->addItem(Relatorios->FieldByName(QStringLiteral("DESCRELATORIO"))->AsString(),
                          QStringList{Relatorios->FieldByName(QStringLiteral("CODCOLIGADA"))->AsString(),
                                      Relatorios->FieldByName(QStringLiteral("ID"))->AsString()});
  // addItem on an empty combo selects the first entry, so the selection is cleared to make the
  // user choose. Switching the output type reloads the list and so drops the earlier choice as
  // well.
  lkpRelatorio->setCurrentIndex(-1);
}

// The list depends on the output type, so it is read again on every click.
void TPEdSendEMailwz::cbTipoSaidaClick() { AbreRelatorios(); }

// Copies name and key for each row. Ticking addresses later adds and removes entries in
// Destinatarios and Chaves, so their indexes stop matching the rows; these copies keep matching.
void TPEdSendEMailwz::PreencheClientes()
{
  lstClientes->clear();
  NomesClientes.clear();
  ChavesClientes.clear();
  for (int i = 0; i < Destinatarios.size(); ++i) {
    const QString nome = NomeDestinatario(i);
    lstClientes->addItem(nome);
    NomesClientes << nome;
    ChavesClientes << Chaves.value(i);
  }
  clbEMails->clear();
  AtualizaBotaoAdicionar();
}

void TPEdSendEMailwz::AtualizaBotaoAdicionar()
{
  // A client must be selected because MarcaEMail ignores a tick that has no current client.
  sbtnAdicionaEMail->setEnabled(lstClientes->currentRow() >= 0 && !edtEMailAdd->text().isEmpty());
}

void TPEdSendEMailwz::AdicionaLinha(const QString& Endereco, bool Marcado)
{
  const QString e = Endereco.trimmed();
  // Blank addresses and ones already listed are skipped, ignoring case. The blank test also drops
  // the entry that stands for a client without an address.
  if (e.isEmpty() || !clbEMails->findItems(e, Qt::MatchFixedString).isEmpty())
    return;
  auto* item = new QListWidgetItem(e);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  FCarregando = true;
  clbEMails->addItem(item);
  item->setCheckState(Marcado ? Qt::Checked : Qt::Unchecked);
  FCarregando = false;
  // The handler was silenced while the item was set up, so a ticked address is recorded explicitly
  // here. The new item is the last row.
  if (Marcado)
    MarcaEMail(clbEMails->count() - 1);
}

void TPEdSendEMailwz::lstClientesClick()
{
  const int atual = lstClientes->currentRow();
  if (atual < 0)
    return;
  FCarregando = true;
  clbEMails->clear();
  FCarregando = false;
  const QString chave = ChavesClientes.value(atual);
  // Works on copies because AdicionaLinha can end in MarcaEMail, which changes both members during
  // the loop.
  const QStringList destinatarios = Destinatarios;
  const QStringList chaves = Chaves;
  // Chosen addresses go in first, ticked. When the database returns the same address below,
  // AdicionaLinha skips it and the tick survives.
  for (int i = 0; i < destinatarios.size(); ++i)
    if (chaves.value(i) == chave)
      AdicionaLinha(destinatarios.at(i).section(u';', 1), true);
  int col = 0;
  QString codigo;
  ChaveDestinatario(atual, col, codigo);
  // The query is built on first use and kept. Company and code are passed four times, once for
  // each part of the UNION, as every placeholder has its own number.
  if (!FqEMail)
    FqEMail =
        CreateSQLQuery(QStringLiteral("SELECT EMAIL FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2\n"
                                      "UNION SELECT EMAILENTREGA AS EMAIL FROM FCFO WHERE CODCOLIGADA = :3 AND "
                                      "CODCFO = :4\n"
                                      "UNION SELECT EMAILPGTO AS EMAIL FROM FCFO WHERE CODCOLIGADA = :5 AND "
                                      "CODCFO = :6\n"
                                      "UNION SELECT EMAIL FROM FCFOCONTATO WHERE CODCOLIGADA = :7 AND CODCFO = :8"),
                       {col, codigo, col, codigo, col, codigo, col, codigo});
  else
    FqEMail->Close();
  ReopenSQLQuery(FqEMail.get(), {col, codigo, col, codigo, col, codigo, col, codigo});
  QStringList enderecos;
  for (FqEMail->First(); !FqEMail->Eof(); FqEMail->Next())
    enderecos << FqEMail->Fields(0)->AsString();
  FqEMail->Close();
  enderecos.sort();
  for (const QString& e : enderecos)
    AdicionaLinha(e, false);
  AtualizaBotaoAdicionar();
  lblEMails->setText(QStringLiteral("Selecione os E-Mails do Cliente %1:").arg(codigo));
}

// The duplicate is tested here as well because AdicionaLinha would skip it without a word.
// Clearing the edit fires textChanged, which disables the button again.
void TPEdSendEMailwz::sbtnAdicionaEMailClick()
{
  const QString e = edtEMailAdd->text().trimmed();
  ExigeEMailValido(e);
  if (!clbEMails->findItems(e, Qt::MatchFixedString).isEmpty())
    throw Exception(QStringLiteral("E-Mail já cadastrado para envio."));
  AdicionaLinha(e, true);
  edtEMailAdd->clear();
}

void TPEdSendEMailwz::clbEMailsClickCheck(int Linha) { MarcaEMail(Linha); }

// Keeps at least one entry for the client. From "Loja;" ticking address A adds "Loja;A" and
// removes "Loja;"; unticking A removes "Loja;A" and, if no other address is ticked, puts "Loja;"
// back.
void TPEdSendEMailwz::MarcaEMail(int Linha)
{
  const int atual = lstClientes->currentRow();
  QListWidgetItem* item = clbEMails->item(Linha);
  if (atual < 0 || !item)
    return;
  const QString nome = NomesClientes.value(atual);
  const QString chave = ChavesClientes.value(atual);
  // Compares text and key together, since two clients may share a name and an address.
  auto posicao = [this, &chave](const QString& Texto) {
    for (int i = 0; i < Destinatarios.size(); ++i)
      if (Destinatarios.at(i) == Texto && Chaves.value(i) == chave)
        return i;
    return -1;
  };
  auto remove = [&](const QString& Texto) {
    if (const int i = posicao(Texto); i >= 0) {
      // Both lists lose the same index; removing from just one would give later recipients the
      // wrong key.
      Destinatarios.removeAt(i);
      Chaves.removeAt(i);
    }
  };
  auto adiciona = [&](const QString& Texto) {
    if (posicao(Texto) < 0) {
      Destinatarios << Texto;
      Chaves << chave;
    }
  };
  const QString entrada = nome + u';' + item->text();
  const bool marcado = item->checkState() == Qt::Checked;
  if (marcado) {
    adiciona(entrada);
    remove(nome + u';');
  } else {
    remove(entrada);
    bool algum = false;
    for (int i = 0; i < clbEMails->count(); ++i)
      algum = algum || clbEMails->item(i)->checkState() == Qt::Checked;
    if (!algum)
      adiciona(nome + u';');
  }
}
