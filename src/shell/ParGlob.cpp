/*
 * Builds the global parameters form and carries its edits into five tables shared through
 * dmQXSData and dmPlenorb. The constructor lays out controls on data sources that have no table
 * yet; FormCreate opens the tables, attaches them and hangs mask validation on two fields. OK
 * posts what is pending and Cancel drops it; both then reach Fecha, which removes the validation,
 * closes the tables and reloads the mail and mask settings. FAberto records that the tables are
 * held, so Fecha works once per opening. Both data modules must exist before FormCreate runs.
 */
#include "ParGlob.h"
#include "CadastrosShell.h"
#include "PLMailForms.h"
#include "PLMailMgr.h"
#include "PLmPlenorb.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSCrypto.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// The lines are parted by \r; each use replaces it with \n on a copy, so the constant itself stays
// unchanged.
const QString kPgDicaMascara = QStringLiteral(
    "Caracteres válidos : \r#  Somente números \rl    Somente letras \rL   Somente letras \ra   Letras e "
    "números \rA   Letras e números, converte pra maiúscula quando letra \rQ   Qualquer caracter, exceto "
    "os separadores abaixo \rSeparadores : . , - : /");

// An edit that accepts only the characters Aceita lets through.
class TPgEditFiltrado : public TQXSDBEdit {
public:
  // Aceita is a plain function pointer, so free functions and static members fit but a capturing
  // lambda does not.
  TPgEditFiltrado(QWidget* Parent, bool (*Aceita)(QChar)) : TQXSDBEdit(Parent), FAceita(Aceita) {}

protected:
  // Narrows the inherited filter instead of replacing it: a character must pass Aceita and, where
  // the base class supplies a filter, that one too. The returned function holds this, so it must
  // not outlive the edit.
  std::function<bool(QChar)> CharFilter() override
  {
    auto base = TQXSDBEdit::CharFilter();
    return [base, this](QChar C) { return FAceita(C) && (!base || base(C)); };
  }

private:
  bool (*FAceita)(QChar);
};

bool PgDigito(QChar C) { return C.isDigit(); }

// Creates one bound edit and adds it as a labelled row. Without Aceita a plain TQXSDBEdit is made,
// with no extra filter. An & in Rotulo becomes the shortcut that moves the focus to the edit,
// since the form layout makes the label its buddy.
TQXSDBEdit* PgEdit(QWidget* Parent, QFormLayout* L, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                   const char* Campo, bool (*Aceita)(QChar) = nullptr)
{
  TQXSDBEdit* e = Aceita ? new TPgEditFiltrado(Parent, Aceita) : new TQXSDBEdit(Parent);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  L->addRow(Rotulo, e);
  return e;
}

// Sim and Nao are the texts stored in the column for checked and unchecked. They default to T and
// F; a column with another convention must pass its own pair, as UNIFIEDLOGON does with 1 and 0.
TQXSDBCheckBox* PgCheck(QWidget* Parent, QFormLayout* L, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                        const char* Campo, const char* Sim = "T", const char* Nao = "F")
{
  auto* c = new TQXSDBCheckBox(Parent);
  c->setObjectName(QString::fromLatin1(Nome));
  c->ValueChecked = QString::fromLatin1(Sim);
  c->ValueUnchecked = QString::fromLatin1(Nao);
  c->SetCaption(Rotulo);
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  L->addRow(c);
  return c;
}

// The seven mail controls of one block.
QGroupBox* PgBlocoMail(QWidget* Parent, const QString& Titulo, const char* Sufixo, TDataSource* Fonte,
                       QPushButton*& Teste)
{
  auto* g = new QGroupBox(Titulo, Parent);
  g->setObjectName(QStringLiteral("gbMail") + QString::fromLatin1(Sufixo));
  auto* f = new QFormLayout(g);
  f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  // Keeps object names distinct between the two blocks: cUSUARIO with the suffix Global gives
  // cUSUARIOGlobal. The QByteArray is a temporary, so its constData is valid just for the call it
  // is passed to; PgEdit and PgCheck copy the name at once.
  const auto nome = [Sufixo](const char* N) { return QByteArray(N) + Sufixo; };
  PgEdit(g, f, nome("cSERVIDORSMTP").constData(), QStringLiteral("Servidor SMTP (para envio de e-mails):"), Fonte,
         "SERVIDORSMTP");
  PgEdit(g, f, nome("cINTERVALO").constData(), QStringLiteral("Intervalo:"), Fonte, "INTERVALO", &PgDigito);
  PgEdit(g, f, nome("cUSUARIO").constData(), QStringLiteral("Usuário:"), Fonte, "USUARIO");
  PgEdit(g, f, nome("cNUMEROMAILS").constData(), QStringLiteral("Número de e-mails:"), Fonte, "NUMEROMAILS", &PgDigito);
  PgEdit(g, f, nome("cSENHA").constData(), QStringLiteral("Senha:"), Fonte, "SENHA")->setEchoMode(QLineEdit::Password);
  PgCheck(g, f, nome("chkAUTENTICACAO").constData(), QStringLiteral("Exige autenticação do servidor de e-mails"), Fonte,
          "AUTENTICACAO");
  PgEdit(g, f, nome("cDOMINIO").constData(), QStringLiteral("Domínio:"), Fonte, "DOMINIO");
  // Handed back through the reference parameter, because the caller connects the click itself and
  // each block tests different parameters.
  Teste = new QPushButton(QStringLiteral("Testar"), g);
  Teste->setObjectName(QStringLiteral("btnTestMail") + QString::fromLatin1(Sufixo));
  f->addRow(Teste);
  return g;
}

bool PgEditando(TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// Positions the company's row of a parameter table, or starts it (its code is set
// when it is saved).
void PgLinhaDaColigada(TDataSet* D, int Coligada)
{
  // A row that is found leaves the table browsing; a missing one leaves it in dsInsert with
  // nothing typed. btnOKClick relies on that difference to tell a real change from a row that was
  // merely started.
  if (!D->Locate(QStringLiteral("CODCOLIGADA"), Coligada))
    D->Insert();
}

}  // namespace

// Also lets the backspace character (8) through, since this function serves as the key filter of
// the mask edits. ValidaMascara refuses that character again, so it cannot become part of a mask.
bool TfdParGlob::CaracterMascara(QChar C) { return QStringLiteral("#lLaAQ (),-./:").contains(C) || C == QChar(8); }

// Raises for the first character outside the mask set, then for a mask made of separators alone.
// "##.##" passes, "9.99" fails at the 9, and "-.-" fails because it has no position.
void TfdParGlob::ValidaMascara(const QString& Mascara)
{
  const QString m = Mascara.trimmed();
  if (m.isEmpty())
    return;
  bool posicao = false;
  for (QChar c : m) {
    if (!CaracterMascara(c) || c == QChar(8))
      throw Exception(QStringLiteral("Máscara inválida: \"%1\" não é um caractere de máscara.\n\n%2")
                          .arg(c, QString(kPgDicaMascara).replace(u'\r', u'\n')));
    // Stays true once one position character has been met; separators, spaces and parentheses do
    // not count.
    posicao = posicao || QStringLiteral("#lLaAQ").contains(c);
  }
  if (!posicao)
    throw Exception(
        QStringLiteral("Máscara inválida: informe ao menos uma posição do código (#, l, L, a, A ou Q).\n\n%1")
            .arg(QString(kPgDicaMascara).replace(u'\r', u'\n')));
}

TfdParGlob::TfdParGlob(QWidget* Owner) : TfQXSParam(Owner)
{
  SetName(QStringLiteral("fdParGlob"));
  SetCaption(QStringLiteral("Parâmetros Globais"));
  HelpContext = 30128;
  // The data sources come first because each edit below is bound to one as it is created. They get
  // their tables in FormCreate, so building the form reads no data.
  dsDepPar = new TQXSDataSource(this);
  dsDepPar->setObjectName(QStringLiteral("dsDepPar"));
  dsCCuPar = new TQXSDataSource(this);
  dsCCuPar->setObjectName(QStringLiteral("dsCCuPar"));
  dsMail = new TQXSDataSource(this);
  dsMail->setObjectName(QStringLiteral("dsMail"));
  dsMailGlobal = new TQXSDataSource(this);
  dsMailGlobal->setObjectName(QStringLiteral("dsMailGlobal"));

  tsGerais = qxcad::Pagina(PageCtrl, "tsGerais", QStringLiteral("Gerais"), 30129);
  auto* g = new QFormLayout(tsGerais);
  dbedtMascaraDep = PgEdit(tsGerais, g, "dbedtMascaraDep", QStringLiteral("Máscara do &Departamento:"), dsDepPar,
                           "MASCARADEP", &TfdParGlob::CaracterMascara);
  dbedtMascaraCC = PgEdit(tsGerais, g, "dbedtMascaraCC", QStringLiteral("Máscara do &Centro de Custo:"), dsCCuPar,
                          "MASCARACC", &TfdParGlob::CaracterMascara);
  chkLookupTodos =
      PgCheck(tsGerais, g, "chkLookupTodos", QStringLiteral("Exibir Centros de Custos que não permitem lançamentos"),
              dsCCuPar, "LOOKUPTODOS");
  PgEdit(tsGerais, g, "cPORTOMSG", QStringLiteral("Porta para envio de mensagens:"), dsParam, "PORTOMSG", &PgDigito);
  gbLogin = new QGroupBox(QStringLiteral("Opções de Login"), tsGerais);
  gbLogin->setObjectName(QStringLiteral("gbLogin"));
  auto* l = new QFormLayout(gbLogin);
  PgEdit(gbLogin, l, "cNUMTENTLOGIN", QStringLiteral("Número de tentativas de login:"), dsParam, "NUMTENTLOGIN",
         &PgDigito);
  PgEdit(gbLogin, l, "cTEMPOUSRBLOQ", QStringLiteral("Tempo de bloqueio do usuário:"), dsParam, "TEMPOUSRBLOQ",
         &PgDigito);
  PgCheck(gbLogin, l, "chkUNIFIEDLOGON", QStringLiteral("Ativa Logon Unificado"), dsParam, "UNIFIEDLOGON", "1", "0");
  PgCheck(gbLogin, l, "chkUSAULTIMACOLIGADA", QStringLiteral("Utiliza Última Coligada"), dsParam, "USAULTIMACOLIGADA");
  g->addRow(gbLogin);

  tsEmails = qxcad::Pagina(PageCtrl, "tsEmails", QStringLiteral("Envio de e-Mails"), 30130);
  auto* m = new QHBoxLayout(tsEmails);
  gbMail = PgBlocoMail(tsEmails, QStringLiteral("Parâmetros da Coligada Atual"), "", dsMail, btnTestMail);
  gbMailGlobal = PgBlocoMail(tsEmails, QStringLiteral("Parâmetros Default"), "Global", dsMailGlobal, btnTestMailGlobal);
  m->addWidget(gbMail);
  m->addWidget(gbMailGlobal);

  tsGerador = new QWidget;
  tsGerador->setObjectName(QStringLiteral("tsGerador"));
  PageCtrl->addTab(tsGerador, QStringLiteral("Gerador de Relatórios"));
  auto* r = new QFormLayout(tsGerador);
  chkSegurancaGerador = PgCheck(tsGerador, r, "chkSegurancaGerador",
                                QStringLiteral("Utilizar controle de segurança de campos no Gerador de Relatórios"),
                                dsParam, "SEGURANCAGERADOR");
  auto* dias = new QWidget(tsGerador);
  auto* dl = new QHBoxLayout(dias);
  dl->setContentsMargins(0, 0, 0, 0);
  dl->addWidget(new QLabel(QStringLiteral("Manter LOG de execução de relatórios referente aos últimos"), dias));
  cNUMDIASLOGREL = new TPgEditFiltrado(dias, &PgDigito);
  cNUMDIASLOGREL->setObjectName(QStringLiteral("cNUMDIASLOGREL"));
  cNUMDIASLOGREL->SetDataSource(dsParam);
  cNUMDIASLOGREL->SetDataField(QStringLiteral("NUMDIASLOGREL"));
  cNUMDIASLOGREL->setMaximumWidth(60);
  dl->addWidget(cNUMDIASLOGREL);
  dl->addWidget(new QLabel(QStringLiteral("dias"), dias));
  dl->addStretch();
  r->addRow(dias);

  // Both buttons must exist by now: PgBlocoMail assigned them while building the mail page. The
  // flag selects the table that btnTestMailClick reads.
  connect(btnTestMail, &QPushButton::clicked, this, Guarded([this] { btnTestMailClick(false); }));
  connect(btnTestMailGlobal, &QPushButton::clicked, this, Guarded([this] { btnTestMailClick(true); }));
}

// Covers a form destroyed without OK or Cancel: pending edits are dropped and the tables released,
// with no reload. After either button has run Fecha, this call returns at once.
TfdParGlob::~TfdParGlob() { Fecha(false); }

// The single list used to open, cancel and close, so a table added here is also released. Its
// order has no bearing on the order in which btnOKClick posts.
QList<TDataSet*> TfdParGlob::Tabelas() const
{
  return {dmQXSData->tCCuPar, dmQXSData->tDepPar, dmQXSData->Params, dmPlenorb->MailParams,
          dmPlenorb->MailParamsGlobal};
}

void TfdParGlob::FormCreate()
{
  TfQXSParam::FormCreate();
  const int coligada = QXSApplication()->GetCodColigada();
  // the masks change only while nothing is coded under them
  dbedtMascaraDep->setEnabled(
      ExecSQLValor(QStringLiteral("SELECT CODCOLIGADA FROM GDEPTO WHERE CODCOLIGADA = :1"), {coligada}, {}).isNull());
  // A null result means that the company has no cost centre yet, so the mask may still change; one
  // existing row is enough to lock the edit.
  dbedtMascaraCC->setEnabled(
      ExecSQLValor(QStringLiteral("SELECT CODCOLIGADA FROM GCCUSTO WHERE CODCOLIGADA = :1"), {coligada}, {}).isNull());
  // The tables are opened before they are attached and before PgLinhaDaColigada searches them.
  // FAberto is set after this succeeds, so a failed opening leaves Fecha with nothing to do.
  ActivateDataSets(Tabelas());
  FAberto = true;
  dsDepPar->SetDataSet(dmQXSData->tDepPar);
  dsCCuPar->SetDataSet(dmQXSData->tCCuPar);
  dsParam->SetDataSet(dmQXSData->Params);
  dsMail->SetDataSet(dmPlenorb->MailParams);
  dsMailGlobal->SetDataSet(dmPlenorb->MailParamsGlobal);
  PgLinhaDaColigada(dmQXSData->tDepPar, coligada);
  PgLinhaDaColigada(dmQXSData->tCCuPar, coligada);
  PageCtrl->setCurrentWidget(tsGerais);
  const bool supervisor = QXSApplication()->IsSupervisor();
  chkSegurancaGerador->setEnabled(supervisor);
  cNUMDIASLOGREL->setEnabled(supervisor);
  // the hint shows one character per line
  dbedtMascaraDep->setToolTip(QString(kPgDicaMascara).replace(u'\r', u'\n'));
  dbedtMascaraCC->setToolTip(QString(kPgDicaMascara).replace(u'\r', u'\n'));
  // a mask is judged when it is typed: leaving the edit with a bad one says why
  for (auto [d, campo] : {std::pair<TDataSet*, const char*>{dmQXSData->tDepPar, "MASCARADEP"},
                          std::pair<TDataSet*, const char*>{dmQXSData->tCCuPar, "MASCARACC"}})
    if (TField* f = d->FindField(QString::fromLatin1(campo)))
      f->OnValidate = [](TField* F) { ValidaMascara(F->AsString()); };
  // Comes last, after the enabling rules for masks and supervisor above have been applied. Without
  // a permission object the form keeps those rules alone.
  if (UserAutz())
    UserAutz()->AplicaPermissoesCampos(this);
}

void TfdParGlob::btnOKClick()
{
  // The mail rows are posted before the masks are judged, so they stay saved even if a mask is
  // refused below.
  for (TDataSet* d :
       {static_cast<TDataSet*>(dmPlenorb->MailParams), static_cast<TDataSet*>(dmPlenorb->MailParamsGlobal)})
    if (PgEditando(d))
      d->Post();
  const int coligada = QXSApplication()->GetCodColigada();
  bool falhaDep = false;
  bool falhaCC = false;
  TDataSet* dep = dmQXSData->tDepPar;
  // A disabled edit means departments already exist, and the mask row is then left alone. An
  // untouched existing row is in browse state and is skipped as well.
  if (dbedtMascaraDep->isEnabled() && PgEditando(dep)) {
    try {
      if (!dep->FieldByName(QStringLiteral("MASCARADEP"))->AsString().trimmed().isEmpty()) {
        dep->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
        dep->Post();
      } else {
        // An emptied department mask is allowed and means no row at all. The edit is cancelled
        // before the row is deleted by SQL, Refresh makes the table notice, and the company's row
        // is started again for the controls; Fecha cancels that new row if nothing is typed.
        dep->Cancel();
        ExecSQLCommand(QStringLiteral("DELETE FROM GDEPPAR WHERE CODCOLIGADA = :coligada"), {coligada});
        dep->Refresh();
        PgLinhaDaColigada(dep, coligada);
      }
    } catch (const Exception&) {
      falhaDep = true;
    }
  }
  TDataSet* cc = dmQXSData->tCCuPar;
  // a row started here and left untouched is no change
  if (cc->State() == dsInsert && !cc->Modified())
    cc->Cancel();
  // Unlike the department mask, this one may not be emptied once its row has been touched. The
  // exception without text merely jumps to the handler; the message the user sees is chosen below.
  if (PgEditando(cc)) {
    try {
      if (cc->FieldByName(QStringLiteral("MASCARACC"))->AsString().trimmed().isEmpty())
        throw Exception(QString());
      cc->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
      cc->Post();
    } catch (const Exception&) {
      falhaCC = true;
    }
  }
  // Judged after both tables were tried, so one message can name both masks. Raising here skips
  // the inherited OK and Fecha, which leaves the tables open for a correction.
  if (falhaDep && falhaCC)
    throw Exception(QStringLiteral("As máscaras de Departamento e Centro de Custo não podem ser nulas."));
  if (falhaDep)
    throw Exception(QStringLiteral("A máscara de Departamento não pode ser nula."));
  if (falhaCC) {
    // The row is positioned or started again just when the table has fallen back to browsing; a
    // row still being edited keeps what was typed.
    if (cc->State() == dsBrowse)
      PgLinhaDaColigada(cc, coligada);
    throw Exception(QStringLiteral("A máscara de Centro de Custo não pode ser nula."));
  }
  // Must precede Fecha, which cancels whatever is still in edit. This method itself posts nothing
  // to Params, so the inherited handler needs it still open.
  TfQXSParam::btnOKClick();
  Fecha(true);
}

// Reloads through Fecha(true) although the edits are dropped, because a mail test may already have
// posted new mail parameters.
void TfdParGlob::btnCancelarClick()
{
  for (TDataSet* d : Tabelas())
    if (PgEditando(d))
      d->Cancel();
  TfQXSParam::btnCancelarClick();
  Fecha(true);
}

void TfdParGlob::Fecha(bool Recarrega)
{
  if (!FAberto)
    return;
  // Cleared before the work, so a second call returns early even if a step below raises.
  FAberto = false;
  // The fields belong to shared tables that outlive the form, so the validation has to be taken
  // off them. This happens before DeactivateDataSets, while the fields can still be found; an
  // inactive table is skipped.
  for (auto [d, campo] : {std::pair<TDataSet*, const char*>{dmQXSData->tDepPar, "MASCARADEP"},
                          std::pair<TDataSet*, const char*>{dmQXSData->tCCuPar, "MASCARACC"}})
    if (TField* f = d->Active() ? d->FindField(QString::fromLatin1(campo)) : nullptr)
      f->OnValidate = nullptr;
  for (TDataSet* d : Tabelas())
    if (PgEditando(d))
      d->Cancel();
  DeactivateDataSets(Tabelas());
  // new values take effect at once
  if (Recarrega) {
    PLMail()->CarregaParametros();
    CarregaMascarasDeptoCCusto();
  }
}

void TfdParGlob::btnTestMailClick(bool Global)
{
  // Posts both mail rows so that the test reads what was just typed. Those rows are then no longer
  // in edit, and a later Cancel does not take them back.
  for (TDataSet* d :
       {static_cast<TDataSet*>(dmPlenorb->MailParams), static_cast<TDataSet*>(dmPlenorb->MailParamsGlobal)})
    if (PgEditando(d))
      d->Post();
  TDataSet* d = Global ? dmPlenorb->MailParamsGlobal : dmPlenorb->MailParams;
  // Gives an empty string for a closed table, an empty table or a missing column, so the reads
  // below need no checks of their own.
  const auto valor = [d](const char* Campo) {
    TField* f = d->Active() && !d->IsEmpty() ? d->FindField(QString::fromLatin1(Campo)) : nullptr;
    return f ? f->AsString() : QString();
  };
  const QString servidor = valor("SERVIDORSMTP");
  QString senha = valor("SENHA");
  // SenhaCorrompida is the result that marks a text that could not be decrypted; in that case the
  // stored text is used as it stands.
  const QString decifrada = DecriptaTextoPadrao(senha);
  if (decifrada != SenhaCorrompida)
    senha = decifrada;
  if (servidor.trimmed().isEmpty())
    throw Exception(QStringLiteral("É necessário informar o usuário e a senha para conexão com o servidor SMTP."));
  if (TfdMailTest::Execute(servidor, valor("USUARIO"), senha, valor("AUTENTICACAO") == QLatin1String("T")))
    MessageDlg(QStringLiteral("Uma mensagem de teste foi enviada de acordo com os parâmetros especificados.\rContudo, "
                              "é possível que a mensagem não seja apresentada imediatamente na Caixa de Entrada do "
                              "destinatário. Aguarde alguns instantes e verifique se o e-mail foi recebido "
                              "corretamente."),
               mtInformation, mbOK);
}
