/*
 * Runs the dialog that edits one contact of a customer or supplier, on datasets owned by the
 * caller. LigaContatosCliFor creates or reuses the dialog kept in fdCliForContato, and Vincula
 * then points dsChild at the contacts and dsContatoCompl at their complementary row. That row is
 * reached in two ways: ComplView is bound to it directly, while a grid shows a copy with a row per
 * field that CarregaValoresCompl rebuilds. An edit made through either one also puts the contact
 * into edit state, because the outer save looks at the contact. The lookup lists are opened in
 * FormCreate and closed in FormDestroy.
 */
#include "PEdCfoContato.h"
#include "PEmActions.h"
#include "PEmCfoExt.h"
#include "PLFrameCEP.h"
#include "PLFrameMorada.h"
#include "PLdValCompl.h"
#include "PLRecordView.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSEditLinha.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSSmartDataSet.h"
#include "db/TField.h"
#include <QtCore/QEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

// Set by LigaContatosCliFor and cleared by the destructor, so null means that the next call has to
// create the dialog.
TfdCliForContato* fdCliForContato = nullptr;

namespace {

// A null dataset counts as not editing, so callers can pass the result of DataSet() without
// testing it first. The key search state (dsSetKey) counts as editing here.
bool ContatoEditando(TDataSet* D)
{
  return D && (D->State() == dsEdit || D->State() == dsInsert || D->State() == dsSetKey);
}

// Fonte and Campo name the field that receives the choice; Lista, Chave and Campos describe where
// the choices come from. For the user field, CODUSUARIO is stored while the list shows CODUSUARIO
// and NOME.
TQXSDBLookupComboBox* ContatoLista(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                   TDataSource* Lista, const QString& Chave, const QString& Campos)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  c->SetListSource(Lista);
  c->SetKeyField(Chave);
  c->SetListField(Campos);
  c->setMinimumWidth(220);
  return c;
}

// The buddy link is what makes an ampersand in Rotulo work as a keyboard shortcut that moves the
// focus to Controle.
void ContatoLinha(QWidget* Pai, QFormLayout* L, const QString& Rotulo, QWidget* Controle)
{
  auto* l = new QLabel(Rotulo, Pai);
  l->setBuddy(Controle);
  L->addRow(l, Controle);
}

}  // namespace

// Controls are tied to dsChild and dsContatoCompl here, before those sources are given the
// contact's datasets; Vincula supplies them, so a new binding needs no change to the controls.
TfdCliForContato::TfdCliForContato(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCliForContato"));
  SetCaption(QStringLiteral("Contato"));
  ChildCtrl->FormID = QStringLiteral("300443");
  // the customer/supplier module opened the contacts and keeps them
  ShareMainDataSet = false;

  tUsuarios = new TQXSQuery(this);
  tUsuarios->setObjectName(QStringLiteral("tUsuarios"));
  tUsuarios->DatabaseName = DefaultDatabaseName;
  // The constructor only gives the two list queries their text. They are opened in FormCreate.
  tUsuarios->SetSQLText(QStringLiteral("Select * From GUSUARIO(nolock)"));
  dsUsuarios = new TDataSource(this);
  dsUsuarios->SetDataSet(tUsuarios);
  tEstados = new TQXSQuery(this);
  tEstados->setObjectName(QStringLiteral("tEstados"));
  tEstados->DatabaseName = DefaultDatabaseName;
  tEstados->SetSQLText(QStringLiteral("SELECT CODETD, NOME FROM GETD ORDER BY CODETD"));
  dsEstados = new TDataSource(this);
  dsEstados->SetDataSet(tEstados);
  dsContatoCompl = new TQXSDataSource(this);
  dsContatoCompl->setObjectName(QStringLiteral("dsContatoCompl"));

  // "Identificação"
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* fi = new QFormLayout(tsIdentificacao);
  const auto edit = [this](QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, const char* Campo) {
    return AdicionaEditDB(Pai, L, Nome, Rotulo, dsChild, Campo);
  };
  cIDCONTATO = edit(tsIdentificacao, fi, "cIDCONTATO", QStringLiteral("&Identificador:"), "IDCONTATO");
  cNOME = edit(tsIdentificacao, fi, "cNOME", QStringLiteral("No&me:"), "NOME");
  cTELEFONE = edit(tsIdentificacao, fi, "cTELEFONE", QStringLiteral("&Telefone:"), "TELEFONE");
  cFUNCAO = new TQXSDBComboBox(tsIdentificacao);
  cFUNCAO->setObjectName(QStringLiteral("cFUNCAO"));
  cFUNCAO->SetStyle(TQXSDBComboBox::csDropDown);
  cFUNCAO->SetDataSource(dsChild);
  cFUNCAO->SetDataField(QStringLiteral("FUNCAO"));
  // The list of functions is not filled here: eventFilter watches for the focus to arrive and
  // loads it then, which spares the query when the field is not visited.
  cFUNCAO->installEventFilter(this);
  ContatoLinha(tsIdentificacao, fi, QStringLiteral("Função:"), cFUNCAO);
  cRAMAL = edit(tsIdentificacao, fi, "cRAMAL", QStringLiteral("&Ramal:"), "RAMAL");
  cFAX = edit(tsIdentificacao, fi, "cFAX", QStringLiteral("Fa&x:"), "FAX");
  cEMAIL = edit(tsIdentificacao, fi, "cEMAIL", QStringLiteral("E-Mai&l:"), "EMAIL");
  cOBSERVACAO = new TQXSDBMemo(tsIdentificacao);
  cOBSERVACAO->setObjectName(QStringLiteral("cOBSERVACAO"));
  cOBSERVACAO->SetDataSource(dsChild);
  cOBSERVACAO->SetDataField(QStringLiteral("OBSERVACAO"));
  cOBSERVACAO->setMaximumHeight(70);
  ContatoLinha(tsIdentificacao, fi, QStringLiteral("O&bservações:"), cOBSERVACAO);
  cCODUSUARIO = ContatoLista(tsIdentificacao, "cCODUSUARIO", dsChild, "CODUSUARIO", dsUsuarios,
                             QStringLiteral("CODUSUARIO"), QStringLiteral("CODUSUARIO;NOME"));
  ContatoLinha(tsIdentificacao, fi, QStringLiteral("&Usuário:"), cCODUSUARIO);
  cATIVO = new TQXSDBCheckBox(tsIdentificacao);
  cATIVO->setObjectName(QStringLiteral("cATIVO"));
  cATIVO->SetCaption(QStringLiteral("Ati&vo"));
  cATIVO->ValueChecked = QStringLiteral("1");
  cATIVO->ValueUnchecked = QStringLiteral("0");
  cATIVO->SetDataSource(dsChild);
  cATIVO->SetDataField(QStringLiteral("ATIVO"));
  fi->addRow(QString(), cATIVO);
  cDATANASCIMENTO = new TQXSDBEditDate(tsIdentificacao);
  cDATANASCIMENTO->setObjectName(QStringLiteral("cDATANASCIMENTO"));
  cDATANASCIMENTO->SetDataSource(dsChild);
  cDATANASCIMENTO->SetDataField(QStringLiteral("DATANASCIMENTO"));
  ContatoLinha(tsIdentificacao, fi, QStringLiteral("Data de Nasc&imento:"), cDATANASCIMENTO);

  // "Endereço"
  tsEndereco = new QWidget;
  tsEndereco->setObjectName(QStringLiteral("tsEndereco"));
  PageCtrl->addTab(tsEndereco, QStringLiteral("Endereço"));
  auto* ve = new QVBoxLayout(tsEndereco);
  // pnlEndereco and FrmMorada are two alternative editors for the same address. The plain panel is
  // the default, and Vincula swaps them for Portugal.
  pnlEndereco = new QWidget(tsEndereco);
  pnlEndereco->setObjectName(QStringLiteral("pnlEndereco"));
  ve->addWidget(pnlEndereco);
  FrmMorada = new TFrmMorada(tsEndereco);
  FrmMorada->setVisible(false);
  ve->addWidget(FrmMorada);
  ve->addStretch();
  auto* fe = new QFormLayout(pnlEndereco);
  cRUA = edit(pnlEndereco, fe, "cRUA", QStringLiteral("&Rua:"), "RUA");
  cNUMERO = edit(pnlEndereco, fe, "cNUMERO", QStringLiteral("Nú&mero:"), "NUMERO");
  cCOMPLEMENTO = edit(pnlEndereco, fe, "cCOMPLEMENTO", QStringLiteral("Comple&mento:"), "COMPLEMENTO");
  cBAIRRO = edit(pnlEndereco, fe, "cBAIRRO", QStringLiteral("&Bairro:"), "BAIRRO");
  cCIDADE = edit(pnlEndereco, fe, "cCIDADE", QStringLiteral("Ci&dade:"), "CIDADE");
  cCODETD = ContatoLista(pnlEndereco, "cCODETD", dsChild, "CODETD", dsEstados, QStringLiteral("CODETD"),
                         QStringLiteral("CODETD;NOME"));
  ContatoLinha(pnlEndereco, fe, QStringLiteral("&UF:"), cCODETD);
  cPAIS = edit(pnlEndereco, fe, "cPAIS", QStringLiteral("&País:"), "PAIS");
  FrameCEP = new TFrmCEP(pnlEndereco);
  FrameCEP->setObjectName(QStringLiteral("FrameCEP"));
  FrameCEP->SetDataSource(dsChild);
  FrameCEP->SetDataField(QStringLiteral("CEP"));
  // the address found for the postal code fills the contact's columns
  FrameCEP->SetCampos(QStringLiteral("RUA"), QStringLiteral("CODETD"), QStringLiteral("CIDADE"),
                      QStringLiteral("BAIRRO"), QStringLiteral("COMPLEMENTO"));
  fe->addRow(FrameCEP);

  // "Campos Complementares"
  tsComplementares = new QWidget;
  tsComplementares->setObjectName(QStringLiteral("tsComplementares"));
  PageCtrl->addTab(tsComplementares, QStringLiteral("Campos Complementares"));
  auto* vc = new QVBoxLayout(tsComplementares);
  ComplView = new TPLCampoComplView(tsComplementares);
  ComplView->setObjectName(QStringLiteral("ComplView"));
  ComplView->TableName = QStringLiteral("FCFOCONTATOCOMPL");
  ComplView->SetDataSource(dsContatoCompl);
  vc->addWidget(ComplView);
  FValoresCompl = std::make_unique<TSmartDataSet>();
  dsValoresCompl = new TQXSDataSource(this);
  dsValoresCompl->setObjectName(QStringLiteral("dsValoresCompl"));
  // Together with NoEditTriggers below, this keeps the grid from being edited in place. Its rows
  // are a copy, so a value typed there would not reach the complementary row;
  // dbgContatoComplDblClick does that transfer.
  dsValoresCompl->AutoEdit = false;
  dbgContatoCompl = new TQXSDBGrid(tsComplementares);
  dbgContatoCompl->setObjectName(QStringLiteral("dbgContatoCompl"));
  dbgContatoCompl->SetDataSource(dsValoresCompl);
  dbgContatoCompl->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgContatoCompl->setMinimumHeight(90);
  vc->addWidget(dbgContatoCompl);
  connect(dbgContatoCompl, &QAbstractItemView::doubleClicked, this, Guarded([this] { dbgContatoComplDblClick(); }));
  dsContatoCompl->OnStateChange = [this](TDataSource*) { dsContatoComplStateChange(); };
  // ComplView can change the complementary row without touching the grid's copy, so the copy is
  // rebuilt when the user comes back to this tab.
  connect(PageCtrl, &QTabWidget::currentChanged, this, Guarded([this] {
            if (PageCtrl->currentWidget() == tsComplementares)
              CarregaValoresCompl();
          }));

  resize(560, 460);
}

// The comparison matters if a second instance is ever created: destroying it must not clear the
// pointer to the shared one.
TfdCliForContato::~TfdCliForContato()
{
  if (fdCliForContato == this)
    fdCliForContato = nullptr;
}

void TfdCliForContato::FormCreate()
{
  TfQXSEdit::FormCreate();
  // posts stay in the cached contacts: the customer/supplier's save writes them
  ControlUpdates = false;
  ActivateDataSets({tUsuarios, tEstados});
  // Set after the activation, so that if opening the lists throws, FormDestroy does not deactivate
  // lists that were not fully activated.
  FListasAbertas = true;
  PageCtrl->setCurrentWidget(tsIdentificacao);
}

void TfdCliForContato::FormShow()
{
  SetCopyPasteSources({dsChild}, {cIDCONTATO});
  TfQXSEdit::FormShow();
  // Runs after the base handler so that the permission has the last word on CanDelete when the
  // form appears.
  AjustaExcluir();
}

void TfdCliForContato::FormClose(TCloseAction& Action)
{
  // FormDestroy disconnects the frame as well, so Desconecta must tolerate being called twice in a
  // row.
  FrmMorada->Desconecta();
  TfQXSEdit::FormClose(Action);
}

void TfdCliForContato::FormDestroy()
{
  FrmMorada->Desconecta();
  if (FListasAbertas) {
    // Cleared before the lists are released, so a second pass through here cannot deactivate them
    // again.
    FListasAbertas = false;
    DeactivateDataSets({tUsuarios, tEstados});
  }
  TfQXSEdit::FormDestroy();
}

// Deleting a contact follows the permission to edit the customer or supplier. Without an actions
// module there is nobody to ask, and deletion is refused.
void TfdCliForContato::AjustaExcluir()
{
  TdmPeActions* acoes = dmPeActions();
  const bool pode = acoes && acoes->PermiteEditarCliFor();
  CanDelete = pode;
  UpdateToolbar();
}

// The base call moves to another record first. The delete permission and the grid's copy are then
// renewed, since the copy would otherwise still show the previous contact's values.
void TfdCliForContato::btnScrollClick(TAction* Sender)
{
  TfQXSEdit::btnScrollClick(Sender);
  AjustaExcluir();
  CarregaValoresCompl();
}

// May run many times on the same dialog, once for each dataset it is bound to, so it replaces what
// an earlier call left in the sources.
void TfdCliForContato::Vincula(TDataSet* Contatos)
{
  dsChild->SetDataSet(Contatos);
  dsChild->AutoEdit = true;
  SetMainDataSource(dsChild);
  CanInsert = true;
  CanEdit = true;
  // The module is found through the dataset's parent, so the dialog works with the module that
  // really holds these contacts. dmCFOExt() is the fallback when the parent is something else or
  // Contatos is null.
  TdmCFOExt* m = Contatos ? qobject_cast<TdmCFOExt*>(Contatos->parent()) : nullptr;
  if (!m)
    m = dmCFOExt();
  // The complementary row is used only if Contatos is the very dataset the module calls Contato.
  // With another dataset the source gets null, and the grid is emptied below.
  TDataSet* complemento = m && Contatos && m->Contato == Contatos ? m->ContatoCompl : nullptr;
  dsContatoCompl->SetDataSet(complemento);
  if (complemento && !complemento->Active())
    complemento->Open();
  if (complemento)
    ComplView->CarregaCampos(QStringLiteral("F"), CurrentCodColigada(), QStringLiteral("CODCOLIGADA;CODCFO;IDCONTATO"));
  CarregaValoresCompl();
  if (EhPortugal() && m && m->Contato == Contatos) {
    // The frame is disconnected before its fields and datasets are exchanged and connected again
    // only once they are all in place, so it does not react to a half-changed binding.
    FrmMorada->Desconecta();
    // the contact keeps the district in CODETD
    FrmMorada->cCODMUNICIPIO->SetDataField(QStringLiteral("CODMUNICIPIO;CODETD"));
    FrmMorada->cCODMUNICIPIOLookup->SetDataField(QStringLiteral("CODMUNICIPIO;CODETD"));
    FrmMorada->dsEndereco->SetDataSet(Contatos);
    FrmMorada->dsEnderecoPT->SetDataSet(m->ContatoPT);
    FrmMorada->setVisible(true);
    pnlEndereco->setVisible(false);
    FrmMorada->raise();
    FrmMorada->Conecta();
  }
  AjustaExcluir();
  UpdateToolbar();
}

// The base commit goes first and the complementary row follows, and only if it is still being
// edited: Post on a dataset that is merely browsing would be an error.
void TfdCliForContato::Commit()
{
  TfQXSEdit::Commit();
  if (TDataSet* complemento = dsContatoCompl->DataSet(); ContatoEditando(complemento))
    complemento->Post();
}

// Carries an edit begun in ComplView over to the contact. When the contact is already editing
// nothing happens, which is the case in dbgContatoComplDblClick, where the contact is put into
// edit first.
void TfdCliForContato::dsContatoComplStateChange()
{
  TDataSet* complemento = dsContatoCompl->DataSet();
  TDataSet* contato = dsChild->DataSet();
  if (ContatoEditando(complemento) && contato && contato->Active() && !ContatoEditando(contato))
    contato->Edit();
}

void TfdCliForContato::CarregaValoresCompl()
{
  TDataSet* complemento = dsContatoCompl->DataSet();
  if (!complemento || !complemento->Active()) {
    // Detaching the source empties the grid, so rows of an earlier contact do not linger.
    dsValoresCompl->SetDataSet(nullptr);
    return;
  }
  // The same FValoresCompl object serves each reload, so its earlier setup is cleared before the
  // new one.
  FValoresCompl->ClearCommands();
  FValoresCompl->Setup(QStringLiteral("FCFOCONTATOCOMPL"), QStringLiteral("CODCOLIGADA;CODCFO;IDCONTATO"),
                       QStringLiteral("F"), true, complemento);
  dsValoresCompl->SetDataSet(FValoresCompl->DataSet());
}

void TfdCliForContato::dbgContatoComplDblClick()
{
  TDataSet* valores = dsValoresCompl->DataSet();
  TDataSet* complemento = dsContatoCompl->DataSet();
  TDataSet* contato = dsChild->DataSet();
  if (!valores || !valores->Active() || valores->IsEmpty() || !complemento || !contato || !contato->Active())
    return;
  const QString campo = valores->FieldByName(QStringLiteral("FIELDNAME"))->AsString();
  // FIELDNAME in the grid's row holds the name of a column in the complementary row. A name
  // without such a column ends the operation before the editor opens.
  TField* destino = campo.isEmpty() ? nullptr : complemento->FindField(campo);
  if (!destino)
    return;
  TField* valor = valores->FieldByName(QStringLiteral("VALUE"));
  EditaValorComplementar(CurrentCodColigada(), QStringLiteral("FCFOCONTATOCOMPL"), campo, QStringLiteral("F"), valor,
                         valores->FieldByName(QStringLiteral("DATATYPE"))->AsInteger(), valores, false);
  if (ContatoEditando(valores))
    valores->Cancel();  // the editor left without confirming
  // After a cancel VALUE has its earlier text again, so an unconfirmed edit compares equal below
  // and touches neither the contact nor its complementary row.
  const QString novo = valor->AsString();
  if (novo == destino->Text())
    return;
  // the contact counts as changed, so that the customer/supplier's save writes the value
  if (!ContatoEditando(contato)) {
    // Edit by itself writes no field. Assigning NOME its own value gives the contact a field write
    // while leaving its data as it was.
    contato->Edit();
    TField* nome = contato->FieldByName(QStringLiteral("NOME"));
    nome->SetAsVariant(nome->AsVariant());
  }
  if (!ContatoEditando(complemento)) {
    // A contact that has no complementary row yet gets one on its first value; otherwise the
    // existing row is edited.
    if (complemento->IsEmpty())
      complemento->Insert();
    else
      complemento->Edit();
  }
  // An emptied value is stored as null, which also avoids converting an empty text for number or
  // date columns.
  if (novo.isEmpty())
    destino->Clear();
  else
    destino->SetText(novo);
}

void TfdCliForContato::cFuncaoEnter()
{
  if (FFuncoesCarregadas)
    return;
  // Set before the query runs, so a failing query is not repeated at each focus. The list is read
  // once per dialog, and functions added later appear only in a new one.
  FFuncoesCarregadas = true;
  QStringList funcoes;
  auto q = OpenSQLQuery(
      QStringLiteral("SELECT DISTINCT(FUNCAO) FROM FCFOCONTATO (NOLOCK) WHERE FUNCAO IS NOT NULL ORDER BY FUNCAO"), {});
  for (; !q->Eof(); q->Next())
    funcoes << q->Fields(0)->AsString();
  // Replacing the items can disturb the text in the box, so it is saved and put back. This keeps a
  // function that is not in the list.
  const QString atual = cFUNCAO->currentText();
  cFUNCAO->SetItems(funcoes);
  cFUNCAO->setEditText(atual);
}

// The load goes through RunGuarded because Qt does not support exceptions leaving an event
// handler. The event is then passed on, so the combo box still receives its focus.
bool TfdCliForContato::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == cFUNCAO && Event->type() == QEvent::FocusIn)
    RunGuarded([this] { cFuncaoEnter(); });
  return TfQXSEdit::eventFilter(Watched, Event);
}

// Dono matters only when the dialog is created; later calls keep the first owner and just bind the
// new contacts. Reference is assigned only if the caller's reference is not null, while FormClass
// is set in either case.
TfdCliForContato* LigaContatosCliFor(QWidget* Dono, TDataSet* Contatos, TFormReference& Reference,
                                     TFormClass& FormClass)
{
  if (!fdCliForContato)
    fdCliForContato = CreateForm<TfdCliForContato>(Dono);
  fdCliForContato->Vincula(Contatos);
  FormClass = FormClassOf<TfdCliForContato>();
  if (!Reference.IsNull())
    Reference.Assign(fdCliForContato);
  return fdCliForContato;
}
