/*
 * Edits one service record and manages its attachments, both through queries owned by dmCRM. The
 * constructor builds the controls without data; FormCreate then binds the two data sources and the
 * lookup lists, and FormDestroy undoes this because the module's queries are not the form's to
 * keep. Attachments are read when their page is opened or a new one is added. Adding and editing
 * go on in the separate attachment form, which works on the same current row of qAnexo, while
 * deletion is carried through here.
 */
#include "QDdAtendimentos.h"
#include "MDCamposAux.h"
#include "QDdAnexos.h"
#include "QDmCRM.h"
#include "QXSGeneralForms.h"
#include "db/TDatabase.h"
#include "ui/Dialogs.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSLookup.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdAtendimentos* fdAtendimentos = nullptr;

TfdAtendimentos::TfdAtendimentos(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdAtendimentos"));
  SetCaption(QStringLiteral("Atendimento"));
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cIDATENDIMENTO =
      AdicionaEditDB(tsIdentificacao, f, "cIDATENDIMENTO", QStringLiteral("Número:"), dsChild, "IDATENDIMENTO");
  cUSUARIO = AdicionaEditDB(tsIdentificacao, f, "cUSUARIO", QStringLiteral("Usuário:"), dsChild, "USUARIO");
  cDATAHORA = AdicionaEditDB(tsIdentificacao, f, "cDATAHORA", QStringLiteral("Data/Hora:"), dsChild, "DATAHORA");
  // Number, user and time are set by the data module when the record is begun, and the user
  // decides who may change it later.
  for (TQXSDBEdit* e : {cIDATENDIMENTO, cUSUARIO, cDATAHORA})
    e->SetReadOnly(true);
  cCODCFO = new TQXSDBLookupComboBox(tsIdentificacao);
  cCODCFO->setObjectName(QStringLiteral("cCODCFO"));
  cCODCFO->SetKeyField(QStringLiteral("CODCFO"));
  // The list shows code and trade name side by side, but the key field alone is stored in the
  // record.
  cCODCFO->SetListField(QStringLiteral("CODCFO;NOMEFANTASIA"));
  cCODCFO->SetDataSource(dsChild);
  cCODCFO->SetDataField(QStringLiteral("CODCFO"));
  f->addRow(QStringLiteral("Cód. Cliente:"), cCODCFO);
  cTIPOATENDIMENTO = new TQXSDBLookupComboBox(tsIdentificacao);
  cTIPOATENDIMENTO->setObjectName(QStringLiteral("cTIPOATENDIMENTO"));
  cTIPOATENDIMENTO->SetKeyField(QStringLiteral("CODIGO"));
  cTIPOATENDIMENTO->SetListField(QStringLiteral("DESCRICAO"));
  cTIPOATENDIMENTO->SetDataSource(dsChild);
  cTIPOATENDIMENTO->SetDataField(QStringLiteral("TIPOATENDIMENTO"));
  f->addRow(QStringLiteral("Tipo de Atendimento"), cTIPOATENDIMENTO);
  cASSUNTO = AdicionaEditDB(tsIdentificacao, f, "cASSUNTO", QStringLiteral("Assunto:"), dsChild, "ASSUNTO");
  cSTATUS = new TQXSDBComboBox(tsIdentificacao);
  cSTATUS->setObjectName(QStringLiteral("cSTATUS"));
  cSTATUS->SetStyle(TQXSDBComboBox::csDropDownList);
  // The text itself is stored in STATUS. New records start as "Aberto" in the data module, so that
  // word must stay the same in both places.
  cSTATUS->SetItems({QStringLiteral("Aberto"), QStringLiteral("Encerrado")});
  cSTATUS->SetDataSource(dsChild);
  cSTATUS->SetDataField(QStringLiteral("STATUS"));
  f->addRow(QStringLiteral("Status"), cSTATUS);
  cCONTEUDO = new TQXSDBMemo(tsIdentificacao);
  cCONTEUDO->setObjectName(QStringLiteral("cCONTEUDO"));
  // Lets Tab type a tab character in the long text instead of moving to the next control.
  cCONTEUDO->setTabChangesFocus(false);
  cCONTEUDO->SetDataSource(dsChild);
  cCONTEUDO->SetDataField(QStringLiteral("CONTEUDO"));
  f->addRow(QStringLiteral("Detalhamento:"), cCONTEUDO);

  tsAnexo = new QWidget;
  tsAnexo->setObjectName(QStringLiteral("tsAnexo"));
  PageCtrl->addTab(tsAnexo, QStringLiteral("Anexo"));
  auto* v = new QVBoxLayout(tsAnexo);
  dsAnexo = new TDataSource(this);
  dsAnexo->setObjectName(QStringLiteral("dsAnexo"));
  grdAnexo = new TQXSDBGrid(tsAnexo);
  grdAnexo->setObjectName(QStringLiteral("grdAnexo"));
  grdAnexo->AddColumn(QStringLiteral("ID"), QStringLiteral("ID"));
  grdAnexo->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data/Hora"));
  grdAnexo->AddColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"));
  grdAnexo->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"))->SetWidth(240);
  grdAnexo->SetDataSource(dsAnexo);
  v->addWidget(grdAnexo);
  auto* botoes = new QHBoxLayout;
  // Builds one button and ties it to a member function. The click handler captures Clique by value
  // because the parameter is gone once this helper returns, long before a click.
  const auto botao = [&](const char* Nome, const QString& Texto, void (TfdAtendimentos::*Clique)()) {
    auto* b = new QPushButton(Texto, tsAnexo);
    b->setObjectName(QString::fromLatin1(Nome));
    connect(b, &QPushButton::clicked, this, [this, Clique] { RunGuarded([this, Clique] { (this->*Clique)(); }); });
    botoes->addWidget(b);
    return b;
  };
  btnNovoAnexo = botao("btnNovoAnexo", QStringLiteral("Novo"), &TfdAtendimentos::btnNovoAnexoClick);
  btnEditarAnexo = botao("btnEditarAnexo", QStringLiteral("Editar"), &TfdAtendimentos::btnEditarAnexoClick);
  btnExcluirAnexo = botao("btnExcluirAnexo", QStringLiteral("Excluir"), &TfdAtendimentos::btnExcluirAnexoClick);
  botoes->addStretch();
  v->addLayout(botoes);
  resize(640, 460);
}

TfdAtendimentos::~TfdAtendimentos()
{
  if (fdAtendimentos == this)
    fdAtendimentos = nullptr;
}

void TfdAtendimentos::FormCreate()
{
  if (!dmCRM)
    throw Exception(QStringLiteral("Nenhuma coligada selecionada."));
  // A query that is already open is left alone, so a filter applied to the list and the current
  // record both survive opening this form.
  if (!dmCRM->qAtendimento->Active())
    dmCRM->qAtendimento->Open();
  dsChild->SetDataSet(dmCRM->qAtendimento);
  // This only binds the query. It is not opened here, which spares reading the pictures until the
  // attachment page is shown.
  dsAnexo->SetDataSet(dmCRM->qAnexo);
  cCODCFO->SetListDataSet(dmCRM->Lookcfo);
  cTIPOATENDIMENTO->SetListDataSet(dmCRM->LookTIPO);
  // The main source is set after its dataset is attached and before the base class does its own
  // creation work.
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
}

void TfdAtendimentos::FormShow()
{
  TfQXSEdit::FormShow();
  // Each showing starts on the record's own page, even if the form was last left on the
  // attachments.
  PageCtrl->setCurrentWidget(tsIdentificacao);
}

void TfdAtendimentos::FormDestroy()
{
  // Base class first, while the data is still bound; after that the lookups and sources drop their
  // pointers to the module's queries.
  TfQXSEdit::FormDestroy();
  cCODCFO->SetListDataSet(nullptr);
  cTIPOATENDIMENTO->SetListDataSet(nullptr);
  dsAnexo->SetDataSet(nullptr);
  dsChild->SetDataSet(nullptr);
}

void TfdAtendimentos::PageCtrlChange()
{
  // Switching to the attachment page rereads the list for the current record; other pages cause no
  // query.
  if (dmCRM && PageCtrl->currentWidget() == tsAnexo)
    dmCRM->ReabreAnexos();
}

void TfdAtendimentos::btnNovoAnexoClick()
{
  if (!dmCRM)
    return;
  // Append needs an open dataset, and the query may still be closed if nothing has read the
  // attachments so far.
  if (!dmCRM->qAnexo->Active())
    dmCRM->ReabreAnexos();
  // Appending fires the module's new-record handler, which fills the company, record number, user,
  // date and ID before the form appears.
  dmCRM->qAnexo->Append();
  ShowFormByClass(fdCRMAnexos, true);
}

void TfdAtendimentos::btnEditarAnexoClick()
{
  // With a closed or empty list there is no row to edit, and the click does nothing.
  if (dmCRM && dmCRM->qAnexo->Active() && !dmCRM->qAnexo->IsEmpty())
    ShowFormByClass(fdCRMAnexos, true);
}

void TfdAtendimentos::btnExcluirAnexoClick()
{
  // These checks come before the question, so the user is not asked to confirm when there is no
  // row.
  if (!dmCRM || !dmCRM->qAnexo->Active() || dmCRM->qAnexo->IsEmpty())
    return;
  if (MessageDlg(QStringLiteral("Confirma a exclusão ?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // qAnexo works with cached updates, so Delete by itself changes only the local cache.
  // ApplyUpdates sends the deletion to the database, and the reread then shows the stored rows.
  dmCRM->qAnexo->Delete();
  dmCRM->qAnexo->Database()->ApplyUpdates({dmCRM->qAnexo});
  dmCRM->ReabreAnexos();
}
