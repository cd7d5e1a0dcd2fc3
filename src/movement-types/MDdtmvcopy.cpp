/*
 * Runs the dialog that duplicates a movement type under a new code within the current coligada.
 * Leaving the source field checks that the type can be copied, and leaving the new-code field
 * checks its parent level and proposes a name. That name enables the copy button, whose handler
 * repeats the format checks before starting the database work. The copy goes table by table inside
 * one transaction, so a failure leaves no partial type when this code opened it. The copied flag
 * survives until the dialog closes and decides its modal result.
 */
#include "MDdtmvcopy.h"
#include "MDLookup.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "QXSLookup.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The tables of a type, in the order they are copied.
const char* const kTmvCopiaTabelas[] = {"TTMV",    "TITMTMV",           "TTMVEXT",         "TTMVSERIE",
                                        "TTRBTMV", "TSTATUSLOTEPRDTMV", "TTMVFATURAMENTO", "TTMVTIPODOC"};

// Yields an empty mask when no parameters are loaded. btnCopiarClick then compares codes with a
// length of 0, so every non-empty code is refused.
QString TmvCopiaMascara()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return par ? par->MascCodTipoMov() : QString();
}

}  // namespace

// The base class handles the exit first, so the callback reads the field after that processing. An
// unset OnExit is simply skipped.
void TTmvEditCodigo::DoExit()
{
  TQXSDBEditMask::DoExit();
  if (OnExit)
    OnExit();
}

TfdTMvCopy::TfdTMvCopy(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdTMvCopy"));
  SetCaption(QStringLiteral("Cópia de um Tipo de Movimento"));
  Position = poScreenCenter;
  SetFormID(QStringLiteral("310773"));
  auto* v = new QVBoxLayout(this);
  GBOrigem = new QGroupBox(QStringLiteral("Tipo de Movimento Origem"), this);
  GBOrigem->setObjectName(QStringLiteral("GBOrigem"));
  auto* fo = new QFormLayout(GBOrigem);
  EOrigemTMv = new TTmvEditCodigo(GBOrigem);
  EOrigemTMv->setObjectName(QStringLiteral("EOrigemTMv"));
  // Both flags are off because the form does its own lookup: ConfereOrigem queries the source when
  // the field loses focus.
  EOrigemTMv->VerificaExistencia = false;
  EOrigemTMv->VerificaNivelSuperior = false;
  fo->addRow(QStringLiteral("Tipo de Movimento"), EOrigemTMv);
  lblTMvOrigem = new QLabel(QStringLiteral("Nome do Tipo de Movimento"), GBOrigem);
  lblTMvOrigem->setObjectName(QStringLiteral("lblTMvOrigem"));
  fo->addRow(QString(), lblTMvOrigem);
  cCODCOLIGADA = new TQXSDBLookupComboBox(GBOrigem);
  cCODCOLIGADA->setObjectName(QStringLiteral("cCODCOLIGADA"));
  cCODCOLIGADA->SetKeyField(QStringLiteral("CODCOLIGADA"));
  cCODCOLIGADA->SetListField(QStringLiteral("NOMEFANTASIA"));
  cCODCOLIGADA->hide();
  cCODCOLIGADA->setEnabled(false);
  v->addWidget(GBOrigem);
  GBDestino = new QGroupBox(QStringLiteral("Novo Tipo de Movimento"), this);
  GBDestino->setObjectName(QStringLiteral("GBDestino"));
  auto* fd = new QFormLayout(GBDestino);
  ENovoTMv = new TTmvEditCodigo(GBDestino);
  ENovoTMv->setObjectName(QStringLiteral("ENovoTMv"));
  // Here the new code must not exist yet; ConfereNovo looks up its parent level and btnCopiarClick
  // rejects a duplicate.
  ENovoTMv->VerificaExistencia = false;
  ENovoTMv->VerificaNivelSuperior = false;
  fd->addRow(QStringLiteral("Tipo de Movimento"), ENovoTMv);
  ENovoNome = new QLineEdit(GBDestino);
  ENovoNome->setObjectName(QStringLiteral("ENovoNome"));
  ENovoNome->setMaxLength(60);
  fd->addRow(QStringLiteral("Nome"), ENovoNome);
  v->addWidget(GBDestino);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  btnCopiar = new QPushButton(QStringLiteral("&Copiar"), this);
  btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
  btnCopiar->setEnabled(false);
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  btnFechar->setObjectName(QStringLiteral("btnFechar"));
  botoes->addWidget(btnCopiar);
  botoes->addWidget(btnFechar);
  v->addLayout(botoes);
  // One successful copy is enough for mrOk, even if later attempts in the same dialog fail or are
  // abandoned.
  connect(btnFechar, &QPushButton::clicked, this, [this] { SetModalResult(FCopiou ? mrOk : mrCancel); });
  // An empty source is allowed on exit, so the user can move to other fields or close the dialog
  // without being held here.
  EOrigemTMv->OnExit = [this] {
    if (!EOrigemTMv->text().isEmpty() && !ConfereOrigem())
      EOrigemTMv->setFocus(Qt::OtherFocusReason);
  };
  ENovoTMv->OnExit = [this] { ConfereNovo(); };
  // Also fires for text set by code, so the name proposed by ConfereNovo enables the button
  // without any typing.
  connect(ENovoNome, &QLineEdit::textChanged, this, [this](const QString& t) { btnCopiar->setEnabled(!t.isEmpty()); });
  connect(btnCopiar, &QPushButton::clicked, this, Guarded([this] { btnCopiarClick(); }));
  resize(420, 250);
}

TfdTMvCopy::~TfdTMvCopy() = default;

void TfdTMvCopy::FormShow()
{
  TfQXSChild::FormShow();
  EOrigemTMv->clear();
  ENovoTMv->clear();
  lblTMvOrigem->clear();
  // A preset source goes through the same check as a typed one; if it is rejected, ConfereOrigem
  // leaves the field empty.
  if (!FOrigem.isEmpty()) {
    EOrigemTMv->setText(FOrigem);
    ConfereOrigem();
  }
  EOrigemTMv->SetMascara(TmvCopiaMascara());
  ENovoTMv->SetMascara(TmvCopiaMascara());
  ENovoTMv->setFocus(Qt::OtherFocusReason);
}

// Returns false after telling the user why and clearing the field; returning the focus is left to
// the exit callback.
bool TfdTMvCopy::ConfereOrigem()
{
  const QString cod = EOrigemTMv->text();
  // The inner join needs a row in both tables, so a type present only in ttmv is also reported as
  // nonexistent.
  auto q = OpenSQLQuery(QStringLiteral("SELECT NOME, AJUSTARCUSTOMEDIOFILIAL FROM ttmv t, ttmvext e WHERE "
                                       "t.codcoligada = e.codcoligada AND t.codtmv = e.codtmv AND t.codcoligada = :1 "
                                       "AND t.codtmv = :2"),
                        {CurrentCodColigada(), cod});
  if (q->Eof()) {
    MessageDlg(QStringLiteral("Tipo de movimento: ") + cod + QStringLiteral(" não existe!"), mtInformation, mbOK);
    EOrigemTMv->clear();
    return false;
  }
  TField* ajuste = q->FieldByName(QStringLiteral("AJUSTARCUSTOMEDIOFILIAL"));
  // NULL, blank and "0" all mean the option is off. With "1", the copy would carry the option
  // along, so the limit below applies.
  if (!ajuste->IsNull() && ajuste->AsString().trimmed() != u"0" && !ajuste->AsString().trimmed().isEmpty()) {
    auto n = OpenSQLQuery(QStringLiteral(
                              "SELECT COUNT(*) FROM TTMVEXT WHERE CODCOLIGADA=:1 AND AJUSTARCUSTOMEDIOFILIAL<>:2 "),
                          {CurrentCodColigada(), QStringLiteral("0")});
    // The count includes the source itself. A count of 1 leaves room for the copy; with 2 the
    // source is refused.
    if (n->Fields(0)->AsInteger() >= 2) {
      MessageDlg(QStringLiteral("Já existem dois tipos de movimento para ajuste de custo médio por filial!"),
                 mtInformation, mbOK);
      EOrigemTMv->clear();
      return false;
    }
    return true;
  }
  lblTMvOrigem->setText(q->FieldByName(QStringLiteral("NOME"))->AsString());
  return true;
}

bool TfdTMvCopy::ConfereNovo()
{
  const QString cod = ENovoTMv->text();
  QString pai;
  // The parent is found by code length: "1.2.05" has 6 characters and needs "1.2", "1.2" needs
  // "1", and "1" has no parent to look up.
  if (cod.size() > 3)
    pai = cod.left(3);
  else if (cod.size() > 1)
    pai = cod.left(1);
  if (!pai.isEmpty() &&
      BuscaValor(QStringLiteral("SELECT CODTMV FROM TTMV WHERE CODCOLIGADA=:CODCOLIGADA AND CODTMV=:CODTMV"),
                 QStringLiteral("CODTMV"), {CurrentCodColigada(), pai})
          .isNull()) {
    MessageDlg(QStringLiteral("Não existe tipo de movimento de nível sintético (%1).").arg(pai), mtError, mbYes);
    ENovoTMv->clear();
    ENovoTMv->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // Overwrites any name already typed whenever the field is left with both codes filled in.
  if (!EOrigemTMv->text().isEmpty() && !ENovoTMv->text().isEmpty())
    ENovoNome->setText(QStringLiteral("NOVO TIPO DE MOVIMENTO ") + ENovoTMv->text());
  return true;
}

void TfdTMvCopy::btnCopiarClick()
{
  const QString origem = EOrigemTMv->text().trimmed();
  const QString novo = ENovoTMv->text().trimmed();
  // The mask length is the length of a last-level code: with a 6-character mask, "1.2.05" passes
  // and "1.2" is refused.
  const int nivel = int(TmvCopiaMascara().size());
  const auto erro = [](const QString& Msg) { MessageDlg(Msg, mtError, mbOK); };
  if (origem.isEmpty())
    return erro(QStringLiteral("Informe um Código para o Tipo de Movimento de Origem!"));
  if (novo.isEmpty())
    return erro(QStringLiteral("Informe um Código para o Novo Tipo de Movimento!"));
  if (origem.size() != nivel)
    return erro(QStringLiteral("Código do Tipo de Movimento de Origem Deve Ser de Último Nível!"));
  if (novo.size() != nivel)
    return erro(QStringLiteral("Código para o Novo Tipo de Movimento Deve Ser de Último Nível!"));
  // Reading the first characters relies on the empty checks above. "1.2.01" may become "1.3.01"
  // but not "2.2.01".
  if (origem.at(0) != novo.at(0)) {
    MessageDlg(QStringLiteral("O Código do Novo Tipo de Movimento Deve Ser do Grupo: ") + origem.left(1), mtInformation,
               mbOK);
    return;
  }
  if (ExistsSQL(QStringLiteral("SELECT codtmv FROM ttmv WHERE codcoligada = :1 and codtmv = :2"),
                {CurrentCodColigada(), novo}))
    return erro(QStringLiteral("Novo código de Tipo de Movimento informado já existe."));
  // An exception here skips everything below, so the flag stays unchanged and the typed values
  // remain for another attempt.
  CopiaTipoMovimento(origem, novo, ENovoNome->text());
  FCopiou = true;
  ShowMessage(QStringLiteral("Cópia Gerada com Sucesso!"));
  EOrigemTMv->clear();
  ENovoTMv->clear();
  lblTMvOrigem->clear();
  ENovoNome->clear();
  btnCopiar->setEnabled(false);
  EOrigemTMv->setFocus(Qt::OtherFocusReason);
}

void TfdTMvCopy::CopiaTipoMovimento(const QString& Origem, const QString& Novo, const QString& Nome)
{
  const int coligada = CurrentCodColigada();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  Screen->SetCursor(crHourGlass);
  // Restores the cursor and progress display on every way out, including a rethrown exception.
  const auto fim = qScopeGuard([] {
    Screen->SetCursor(crDefault);
    QXSApplication()->SetProgressMax(0);
    QXSApplication()->SetStatusText(QString());
  });
  QXSApplication()->SetProgressMax(6);
  // When a transaction is already open, the copy joins it and leaves commit and rollback to
  // whoever started it.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    for (const char* tabela : kTmvCopiaTabelas) {
      const QString t = QString::fromLatin1(tabela);
      // Copied only if the first three characters match: "1.2.01" to "1.2.05" includes this table,
      // "1.2.01" to "1.3.01" leaves it out.
      if (t == u"TTMVFATURAMENTO" && Novo.left(3) != Origem.left(3))
        continue;
      // Depends on the new code alone, whatever group the source belongs to.
      if (t == u"TTMVTIPODOC" && !Novo.startsWith(QStringLiteral("1.2")))
        continue;
      auto origem =
          OpenSQLQuery(QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE codcoligada = :1 AND codtmv = :2"),
                       {coligada, Origem});
      // The condition is never true, so this opens with no rows and serves only to receive the
      // inserts.
      auto destino = OpenSQLQuery(QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE 0 = 1 "), {}, true);
      for (; !origem->Eof(); origem->Next()) {
        destino->Insert();
        // The whole record is copied first; the key fields and name must be set afterwards, or the
        // source's values would overwrite them.
        CopyRecordFields(origem.get(), destino.get(), false);
        destino->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
        destino->FieldByName(QStringLiteral("CODTMV"))->SetAsString(Novo);
        if (t == u"TTMV") {
          destino->FieldByName(QStringLiteral("NOME"))->SetAsString(Nome);
          // For new codes in these two groups GERAMOVPED is emptied instead of inherited from the
          // source.
          if (Novo.startsWith(QStringLiteral("1.2")) || Novo.startsWith(QStringLiteral("2.2")))
            destino->FieldByName(QStringLiteral("GERAMOVPED"))->Clear();
        }
        destino->Post();
      }
      QXSApplication()->StepProgress();
    }
    if (propria)
      db->Commit();
  } catch (const Exception& e) {
    // The second test avoids rolling back when the transaction is no longer active, for example
    // after a failure during commit.
    if (propria && db->InTransaction())
      db->Rollback();
    throw Exception(e.Message());
  } catch (...) {
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
  QXSApplication()->StepProgress();
}
