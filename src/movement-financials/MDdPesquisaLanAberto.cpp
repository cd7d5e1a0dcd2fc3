/*
 * Lets the user find one customer or supplier in several ways and opens the list of its open
 * entries. All the search boxes are bound to the same two fields of a one-record in-memory
 * dataset, so they share a single choice whichever box made it. The constructor leaves that record
 * in insert state, btnOkClick reads the company and code from it, and the destructor cancels it.
 * ConsultaLancamentosAbertos runs the dialog modally.
 */
#include "MDdPesquisaLanAberto.h"
#include "MDvLanctosAbertos.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLookupSearch.h"
#include "QXSParam.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

TfdPesquisaLanAberto::TfdPesquisaLanAberto(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdPesquisaLanAberto"));
  SetCaption(QStringLiteral("Consultar lançamentos em aberto"));
  Position = poScreenCenter;
  cdsCliFor = new TClientDataSet(this);
  cdsCliFor->setObjectName(QStringLiteral("cdsCliFor"));
  cdsCliFor->FieldDefs()->Add(QStringLiteral("CODCOLIGADA"), ftSmallint, 0);
  cdsCliFor->FieldDefs()->Add(QStringLiteral("CODCFO"), ftString, 25);
  // The dataset has to exist with its fields before the lookups are bound to it and before Append
  // below.
  cdsCliFor->CreateDataSet();
  dsCliFor = new TDataSource(this);
  dsCliFor->SetDataSet(cdsCliFor);

  auto* v = new QVBoxLayout(this);
  gbCliFor = new QGroupBox(this);
  gbCliFor->setObjectName(QStringLiteral("gbCliFor"));
  auto* f = new QFormLayout(gbCliFor);
  // customers/suppliers of the company, and of the shared company 0 when the parameters accept them
  QString filtro = QStringLiteral("CODCOLIGADA = %1").arg(CodColigadaAtual());
  // For company 5 the filter reads "CODCOLIGADA = 5", and with shared records accepted
  // "CODCOLIGADA = 5 OR CODCOLIGADA=0".
  if (ParametrosPecuno()->AceitaCfoGlobal)
    filtro += QStringLiteral(" OR CODCOLIGADA=0");
  // Builds one search box over FCFO. The boxes differ in the list fields, whose first name is the
  // one the row is labelled for, in the not-found message and in whether the filter applies.
  const auto busca = [&](const char* Nome, const QString& Rotulo, const QString& Lista, const QString& NaoExiste,
                         bool Filtrada) {
    auto* k = new TQXSLookupSearchKey(gbCliFor);
    k->setObjectName(QString::fromLatin1(Nome));
    k->AlternateDBName = DefaultDatabaseName;
    k->SetListTableName(QStringLiteral("FCFO"));
    k->SetKeyField(QStringLiteral("CODCOLIGADA;CODCFO"));
    k->SetListField(Lista);
    k->NotFoundMessage = NaoExiste;
    if (Filtrada)
      k->SetFilter(filtro);
    k->SetDataSource(dsCliFor);
    // Same fields in the same order as the key above: company and code travel together, since a
    // code alone does not tell the current company's record from one of company 0.
    k->SetDataField(QStringLiteral("CODCOLIGADA;CODCFO"));
    f->addRow(Rotulo, k);
    return k;
  };
  LookCODCFO = busca("LookCODCFO", QStringLiteral("Cli./For.:"), QStringLiteral("CODCFO;NOMEFANTASIA"),
                     QStringLiteral("Código nao existente"), true);
  LookNOMEFANTASIA = busca("LookNOMEFANTASIA", QStringLiteral("Nome Fantasia:"), QStringLiteral("NOMEFANTASIA;CODCFO"),
                           QStringLiteral("Nome Fantasia nao existente"), true);
  LookCNPJ = busca("LookCNPJ", QStringLiteral("CNPJ:"), QStringLiteral("CGCCFO;CODCFO"),
                   QStringLiteral("CNPJ nao existente"), true);
  lookInscEstadual =
      busca("lookInscEstadual", QStringLiteral("Inscrição Estadual:"), QStringLiteral("INSCRESTADUAL;CGCCFO;CODCFO"),
            QStringLiteral("Inscrição Estadual nao existente"), false);
  lookNome = busca("lookNome", QStringLiteral("Nome:"), QStringLiteral("NOME;CODCFO"),
                   QStringLiteral("Nome nao existente"), true);
  v->addWidget(gbCliFor);
  rgTipoLan = new TQXSRadioGroup(QStringLiteral("Tipos de Lançamentos:"),
                                 {QStringLiteral("A Pagar"), QStringLiteral("A Receber")}, this);
  rgTipoLan->setObjectName(QStringLiteral("rgTipoLan"));
  rgTipoLan->hide();
  v->addWidget(rgTipoLan);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnOk = AddButton(this, b, "btnOk", QStringLiteral("OK"));
  btnCancelar = AddButton(this, b, "btnCancelar", QStringLiteral("Cancelar"));
  BindModalResult(btnCancelar, mrCancel);
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  v->addLayout(b);
  // The lookups need a record to write their choice into. It is not posted in this class; it only
  // carries the selection.
  cdsCliFor->Append();
  resize(460, 230);
}

TfdPesquisaLanAberto::~TfdPesquisaLanAberto()
{
  // Drops the pending record while the dataset still exists: child objects are deleted later, by
  // the QObject destructor.
  if (cdsCliFor->State() == dsInsert || cdsCliFor->State() == dsEdit)
    cdsCliFor->Cancel();
}

void TfdPesquisaLanAberto::btnOkClick()
{
  // A code made only of blanks counts as no choice. The message then returns to the dialog instead
  // of opening an empty list.
  const QString codigo = cdsCliFor->FieldByName(QStringLiteral("CODCFO"))->AsString().trimmed();
  if (codigo.isEmpty()) {
    ShowMessage(QStringLiteral("Cliente/Fornecedor Inexistente!!!!!"));
    return;
  }
  // the dialog stays open for another search
  TfvLanctosAbertos::Mostra(this, codigo, cdsCliFor->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 0);
}

void ConsultaLancamentosAbertos()
{
  // The dialog has no owner, so the unique_ptr frees it, also when ShowModal leaves by an
  // exception.
  std::unique_ptr<TfdPesquisaLanAberto> f(CreateForm<TfdPesquisaLanAberto>(nullptr));
  f->ShowModal();
}
