/*
 * Builds a dialog that lists the stored sentences of GCONSSQL, opens one of them in a dataset
 * handed in from outside and searches its rows. SetContexto has to come first: without a dataset
 * the list still fills, but running and searching do nothing. Showing the form runs Prepara, which
 * reads the list and may open the context query of FormulaCorrente, while the button for a
 * sentence goes through ExecutaSentenca. Both open the dataset through AbreContexto, which ends in
 * AtualizaCampos so that the search box offers the columns of the query now open.
 */
#include "dtqxformula.h"
#include "PlenorbQX.h"
#include "QXFormula.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

TfdTFormul::TfdTFormul(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdTFormul"));
  SetCaption(QStringLiteral("Seleção de Contexto"));
  SetFormID(QStringLiteral("101064"));
  HelpContext = 30054;
  resize(640, 480);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(new QLabel(QStringLiteral("Consultas SQL"), this));
  lvSentencas = new QTreeWidget(this);
  lvSentencas->setObjectName(QStringLiteral("lvSentencas"));
  lvSentencas->setHeaderLabels({QStringLiteral("Código"), QStringLiteral("Título")});
  lvSentencas->setRootIsDecorated(false);
  lay->addWidget(lvSentencas, 1);
  btnExecutarSentenca = new QPushButton(QStringLiteral("Executar sentença"), this);
  btnExecutarSentenca->setObjectName(QStringLiteral("btnExecutarSentenca"));
  lay->addWidget(btnExecutarSentenca, 0, Qt::AlignRight);
  lay->addWidget(new QLabel(QStringLiteral("Dados da Sentença"), this));
  gDados = new TQXSDBGrid(this);
  gDados->setObjectName(QStringLiteral("gDados"));
  lay->addWidget(gDados, 2);
  auto* busca = new QHBoxLayout;
  lay->addLayout(busca);
  busca->addWidget(new QLabel(QStringLiteral("Procurar Por"), this));
  cbProcurarPor = new QComboBox(this);
  cbProcurarPor->setObjectName(QStringLiteral("cbProcurarPor"));
  busca->addWidget(cbProcurarPor);
  eProcurar = new QLineEdit(this);
  eProcurar->setObjectName(QStringLiteral("eProcurar"));
  busca->addWidget(eProcurar, 1);
  btnLocalizar = new QPushButton(QStringLiteral("Localizar"), this);
  btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
  btnLocalizar->setEnabled(false);
  busca->addWidget(btnLocalizar);
  btnOK = new QPushButton(QStringLiteral("&OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  busca->addWidget(btnOK);
  dsContexto = new TQXSDataSource(this);
  gDados->SetDataSource(dsContexto);

  connect(eProcurar, &QLineEdit::textChanged, this,
          [this](const QString& T) { btnLocalizar->setEnabled(!T.isEmpty()); });
  // Enter goes through the button's click, so a search from the keyboard runs under the same
  // Guarded wrapper.
  connect(eProcurar, &QLineEdit::returnPressed, this, [this] {
    if (btnLocalizar->isEnabled())
      btnLocalizar->click();
  });
  connect(btnLocalizar, &QPushButton::clicked, this, Guarded([this] { btnLocalizarClick(); }));
  // Column 0 holds CODSENTENCA as Prepara filled it, the key that ExecutaSentenca looks up; with
  // no current row the click does nothing.
  connect(btnExecutarSentenca, &QPushButton::clicked, this, Guarded([this] {
            if (QTreeWidgetItem* it = lvSentencas->currentItem())
              ExecutaSentenca(it->text(0));
          }));
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (IsModal())
      SetModalResult(mrOk);
    else
      hide();
  });
}

TfdTFormul::~TfdTFormul() = default;

// The combo of search columns is not refreshed here; that waits for Prepara or AbreContexto. The
// QPointer turns null when the dataset is destroyed, so it is tested before use.
void TfdTFormul::SetContexto(TQXSQuery* Query)
{
  Contexto = Query;
  dsContexto->SetDataSet(Query);
}

void TfdTFormul::FormShow()
{
  TfQXSChild::FormShow();
  Prepara();
}

void TfdTFormul::FormClose(TCloseAction& Action)
{
  // kept for the next test
  Action = caHide;
}

void TfdTFormul::Prepara()
{
  lvSentencas->clear();
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT CODSENTENCA, TITULO FROM GCONSSQL WHERE "
                                  "CODCOLIGADA = :1 AND APLICACAO = :2 ORDER BY CODSENTENCA"),
                   {ColigadaAtual.CodColigada, PlenorbQX()->CodSistema});
  for (q->First(); !q->Eof(); q->Next())
    new QTreeWidgetItem(lvSentencas, {q->FieldByName(QStringLiteral("CODSENTENCA"))->AsString(),
                                      q->FieldByName(QStringLiteral("TITULO"))->AsString()});
  // A dataset that is already open is left alone, so the row picked earlier survives a new showing
  // of the form.
  if (Contexto && !Contexto->Active() && FormulaCorrente) {
    const QString sql = FormulaCorrente->BuildContextSQL();
    if (!sql.trimmed().isEmpty())
      AbreContexto(sql);
  }
  AtualizaCampos();
}

// Expects a non-null Contexto, which both callers check. The database is resolved while the name
// is empty, so a dataset that came with its own keeps it. An exception from Open reaches the
// caller with the new SQL already set.
void TfdTFormul::AbreContexto(const QString& SQL)
{
  if (Contexto->DatabaseName.isEmpty()) {
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    Contexto->DatabaseName = db->DatabaseName;
  }
  Contexto->Close();
  Contexto->SetSQLText(SQL);
  Contexto->Open();
  AtualizaCampos();
}

void TfdTFormul::ExecutaSentenca(const QString& Codigo)
{
  if (!Contexto)
    return;
  // Taken before AbreContexto replaces the SQL, because the handler below reopens this text.
  const QString anterior = Contexto->SQLText();
  const QString texto =
      OpenSQLQuery(QStringLiteral("SELECT SENTENCA FROM GCONSSQL WHERE CODCOLIGADA = :1 AND APLICACAO = :2 AND "
                                  "CODSENTENCA = :3"),
                   {ColigadaAtual.CodColigada, PlenorbQX()->CodSistema, Codigo})
          ->FieldByName(QStringLiteral("SENTENCA"))
          ->AsString();
  try {
    AbreContexto(texto);
  } catch (const EAbort&) {
    // EAbort passes on without the message and without reopening the earlier query.
    throw;
  } catch (const Exception&) {
    MessageDlg(QStringLiteral("Não foi possível abrir esta Consulta SQL!"), mtError, mbOK);
    if (!anterior.trimmed().isEmpty())
      AbreContexto(anterior);
  }
}

// Keeps the chosen column when the new query has a field of that name, then tries the
// ContextSearchField of the formula, then takes the first field. MatchFixedString ignores case.
// With a closed dataset the list stays empty and the earlier choice is forgotten.
void TfdTFormul::AtualizaCampos()
{
  const QString anterior = cbProcurarPor->currentText();
  cbProcurarPor->clear();
  if (!Contexto || !Contexto->Active())
    return;
  QStringList nomes;
  Contexto->GetFieldNames(nomes);
  cbProcurarPor->addItems(nomes);
  int k = cbProcurarPor->findText(anterior, Qt::MatchFixedString);
  if (k < 0 && FormulaCorrente)
    k = cbProcurarPor->findText(FormulaCorrente->ContextSearchField, Qt::MatchFixedString);
  cbProcurarPor->setCurrentIndex(qMax(0, k));
}

// Partial and case-insensitive matching lets "mar" find "Maria" in a text field.
bool TfdTFormul::btnLocalizarClick()
{
  if (!Contexto || !Contexto->Active() || cbProcurarPor->currentText().isEmpty())
    return false;
  return Contexto->Locate(cbProcurarPor->currentText(), eProcurar->text(),
                          TLocateOptions(loCaseInsensitive) | loPartialKey);
}
