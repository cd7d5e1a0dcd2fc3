/*
 * Builds a tab page that lists a party's payment rows in a read-only grid, and a dialog that edits
 * one of those rows. Both bind to the DadosPgto dataset of the form's extension module, so an edit
 * in the dialog reaches the same rows the grid shows. Liga binds and opens that dataset; when the
 * panel asks for its form, the page creates the dialog if there is none and Vincula attaches it.
 * The dialog's constructor only ties controls to field names, so Vincula has to run before there
 * is data to edit.
 */
#include "PEdDadosPgto.h"
#include "PEdCfoExt.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBusiness.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSLookup.h"
#include "QXSMidas.h"
#include "QXSViewTools.h"
#include "db/TField.h"
#include <QtCore/QEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

// Shared by the whole program: created when the page's panel first asks for the dialog, reused
// afterwards and set back to null by the destructor, so a later request creates a new one.
TfdDadosPgto* fdDadosPgto = nullptr;

namespace {

// A null dataset counts as not editing, so callers can pass GetDataSet() unchecked.
bool DadosPgtoEditando(TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// Stores the list's Codigo in the field Campo while showing Codigo and Descricao, so a dataset put
// behind Lista must have both of those columns.
TQXSDBLookupComboBox* DadosPgtoLista(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                     TDataSource* Lista)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  c->SetListSource(Lista);
  c->SetKeyField(QStringLiteral("Codigo"));
  c->SetListField(QStringLiteral("Codigo;Descricao"));
  c->setMinimumWidth(260);
  return c;
}

// Returns the label because a form row is hidden piece by piece: the label and its control each
// need their own setVisible call.
QLabel* DadosPgtoRotulo(QWidget* Pai, QFormLayout* L, const QString& Texto, QWidget* Controle)
{
  auto* l = new QLabel(Texto, Pai);
  l->setBuddy(Controle);
  L->addRow(l, Controle);
  return l;
}

}  // namespace

TfdDadosPgto::TfdDadosPgto(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdDadosPgto"));
  SetCaption(QStringLiteral("Dados Bancários"));
  ChildCtrl->FormID = QStringLiteral("300883");
  // the customer/supplier module opened the rows and writes them with the record
  ShareMainDataSet = false;
  ControlUpdates = false;
  // The two list sources stay without a dataset here; Vincula supplies them, since the lists
  // belong to the customer/supplier module.
  dsFormaPagto = new TQXSDataSource(this);
  dsFormaPagto->setObjectName(QStringLiteral("dsFormaPagto"));
  dsTipoConta = new TQXSDataSource(this);
  dsTipoConta->setObjectName(QStringLiteral("dsTipoConta"));

  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("tsPrincipal"));
  PageCtrl->addTab(pagina, QStringLiteral("Principal"));
  auto* v = new QVBoxLayout(pagina);
  auto* topo = new QFormLayout;
  cIDPGTO = AdicionaEditDB(pagina, topo, "cIDPGTO", QStringLiteral("Identificador:"), dsChild, "IDPGTO");
  cDESCRICAO = AdicionaEditDB(pagina, topo, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  cFORMAPAGAMENTOLookup = DadosPgtoLista(pagina, "cFORMAPAGAMENTOLookup", dsChild, "FORMAPAGAMENTO", dsFormaPagto);
  lFORMAPAGAMENTO = DadosPgtoRotulo(pagina, topo, QStringLiteral("Forma de Pagamento/Débito:"), cFORMAPAGAMENTOLookup);
  // Focus changes of this combo, and of cCGCFAVORECIDO below, are handled in eventFilter.
  cFORMAPAGAMENTOLookup->installEventFilter(this);
  cATIVO = new TQXSDBCheckBox(pagina);
  cATIVO->setObjectName(QStringLiteral("cATIVO"));
  cATIVO->SetCaption(QStringLiteral("Ativo"));
  cATIVO->ValueChecked = QStringLiteral("1");
  cATIVO->ValueUnchecked = QStringLiteral("0");
  cATIVO->SetDataSource(dsChild);
  cATIVO->SetDataField(QStringLiteral("ATIVO"));
  topo->addRow(QString(), cATIVO);
  v->addLayout(topo);

  grpBancarios = new QGroupBox(QStringLiteral("Dados Bancários"), pagina);
  grpBancarios->setObjectName(QStringLiteral("grpBancarios"));
  auto* b = new QFormLayout(grpBancarios);
  QWidget* g = grpBancarios;
  cNUMEROBANCO = AdicionaEditDB(g, b, "cNUMEROBANCO", QStringLiteral("Número Banco:"), dsChild, "NUMEROBANCO");
  cCODIGOAGENCIA = AdicionaEditDB(g, b, "cCODIGOAGENCIA", QStringLiteral("Código Agência:"), dsChild, "CODIGOAGENCIA");
  cDIGITOAGENCIA = AdicionaEditDB(g, b, "cDIGITOAGENCIA", QStringLiteral("Dígito:"), dsChild, "DIGITOAGENCIA");
  // AdicionaEditDB returns just the edit, so its label is fetched back from the layout. The cast
  // gives null if the row has no QLabel, which is why the hiding loop at the end tests each
  // pointer.
  lDIGITOAGENCIA = qobject_cast<QLabel*>(b->labelForField(cDIGITOAGENCIA));
  cNOMEAGENCIA = AdicionaEditDB(g, b, "cNOMEAGENCIA", QStringLiteral("Nome da Agência:"), dsChild, "NOMEAGENCIA");
  cCONTACORRENTE = AdicionaEditDB(g, b, "cCONTACORRENTE", QStringLiteral("Conta:"), dsChild, "CONTACORRENTE");
  cDIGITOCONTA = AdicionaEditDB(g, b, "cDIGITOCONTA", QStringLiteral("Dígito:"), dsChild, "DIGITOCONTA");
  lDIGITOCONTA = qobject_cast<QLabel*>(b->labelForField(cDIGITOCONTA));
  cCAMARACOMPENSACAO =
      AdicionaEditDB(g, b, "cCAMARACOMPENSACAO", QStringLiteral("Câmara Comp.:"), dsChild, "CAMARACOMPENSACAO");
  cTIPOCONTA = DadosPgtoLista(g, "cTIPOCONTA", dsChild, "TIPOCONTA", dsTipoConta);
  lTIPOCONTA = DadosPgtoRotulo(g, b, QStringLiteral("Tipo da Conta:"), cTIPOCONTA);
  cFAVORECIDO = AdicionaEditDB(g, b, "cFAVORECIDO", QStringLiteral("Favorecido : "), dsChild, "FAVORECIDO");
  cCGCFAVORECIDO =
      AdicionaEditDB(g, b, "cCGCFAVORECIDO", QStringLiteral("CNPJ/CGC/CPF do Favorecido :"), dsChild, "CGCFAVORECIDO");
  lCGCFAVORECIDO = qobject_cast<QLabel*>(b->labelForField(cCGCFAVORECIDO));
  cCGCFAVORECIDO->installEventFilter(this);
  v->addWidget(grpBancarios);

  grpComplementares = new QGroupBox(QStringLiteral(" Dados Complementares: "), pagina);
  grpComplementares->setObjectName(QStringLiteral("grpComplementares"));
  auto* c = new QFormLayout(grpComplementares);
  cTIPODOC = new TQXSDBRadioGroup(grpComplementares);
  cTIPODOC->setObjectName(QStringLiteral("cTIPODOC"));
  cTIPODOC->SetItems({QStringLiteral("Tipo C"), QStringLiteral("Tipo D")});
  // Values and items pair up by position: choosing "Tipo D", the second item, stores "D" in
  // TIPODOC.
  cTIPODOC->Values = QStringList{QStringLiteral("C"), QStringLiteral("D")};
  cTIPODOC->SetDataSource(dsChild);
  cTIPODOC->SetDataField(QStringLiteral("TIPODOC"));
  c->addRow(cTIPODOC);
  cCODFINALIDADE = AdicionaEditDB(grpComplementares, c, "cCODFINALIDADE", QStringLiteral("Cód. Finalidade:"), dsChild,
                                  "CODFINALIDADE");
  v->addWidget(grpComplementares);
  v->addStretch(1);

  // The controls are hidden rather than left out, so the other methods can go on using cTIPODOC,
  // cCGCFAVORECIDO and grpComplementares without testing for the country.
  if (PlenorbQX()->IsPortugal()) {
    for (QWidget* w :
         QList<QWidget*>{grpComplementares, lFORMAPAGAMENTO, cFORMAPAGAMENTOLookup, lDIGITOAGENCIA, cDIGITOAGENCIA,
                         lDIGITOCONTA, cDIGITOCONTA, lTIPOCONTA, cTIPOCONTA, lCGCFAVORECIDO, cCGCFAVORECIDO})
      if (w)
        w->setVisible(false);
  }
}

TfdDadosPgto::~TfdDadosPgto()
{
  // Clears the shared pointer only if it refers to this instance; destroying another dialog of the
  // class must not detach the one in use.
  if (fdDadosPgto == this)
    fdDadosPgto = nullptr;
}

// Can be called again for a dialog that already exists: every source is pointed at the datasets
// passed in, which replaces the earlier binding. The page does this on each link request.
void TfdDadosPgto::Vincula(TDataSet* DadosPgto, TDataSet* FormasPagto, TDataSet* TiposConta)
{
  dsChild->SetDataSet(DadosPgto);
  dsChild->AutoEdit = true;
  ControlUpdates = false;
  SetMainDataSource(dsChild);
  dsFormaPagto->SetDataSet(FormasPagto);
  dsTipoConta->SetDataSet(TiposConta);
  // A null list is skipped, and one that is already open is left alone instead of being read
  // again.
  for (TDataSet* l : {FormasPagto, TiposConta})
    if (l && !l->Active())
      l->Open();
  CanInsert = true;
  CanEdit = true;
  CanDelete = true;
  // Comes after the three Can flags so that the toolbar is refreshed with their new values.
  UpdateToolbar();
  AjustaTipoDoc();
}

// The choice is by the first letter of the trimmed code, in upper case: "D1" and an empty code
// enable cTIPODOC, while "B1" disables it. Only the control changes; a value already stored in
// TIPODOC stays. Without an open dataset the control keeps its state.
void TfdDadosPgto::AjustaTipoDoc()
{
  TDataSet* d = GetDataSet();
  if (!d || !d->Active())
    return;
  const QString forma = d->FieldByName(QStringLiteral("FORMAPAGAMENTO"))->AsString().trimmed();
  cTIPODOC->setEnabled(forma.isEmpty() || forma.startsWith(u'D') || forma.startsWith(u'Y') || forma.startsWith(u'Z'));
}

void TfdDadosPgto::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // A null Field means the change is not tied to a single field, as when another row becomes
  // current, so the rule is applied again then too. Edits of other fields can't affect it.
  if (!Field || Field->FieldName == QLatin1String("FORMAPAGAMENTO"))
    AjustaTipoDoc();
}

// Reformats the payee's tax number when the user leaves the edit. Nothing happens while the row is
// merely being viewed or when the edit is blank.
void TfdDadosPgto::cCGCFAVORECIDOExit()
{
  TDataSet* d = GetDataSet();
  if (!DadosPgtoEditando(d) || cCGCFAVORECIDO->text().trimmed().isEmpty())
    return;
  // the typed text reaches the field first
  cCGCFAVORECIDO->DoExit();
  TField* f = d->FieldByName(QStringLiteral("CGCFAVORECIDO"));
  const QString formatado = FormataCPFCNPJ(f->AsString());
  // The field is written only when formatting changes it, so leaving an edit whose number is
  // already formatted doesn't touch the row again.
  if (formatado != f->AsString())
    f->SetAsString(formatado);
}

bool TfdDadosPgto::eventFilter(QObject* Watched, QEvent* Event)
{
  // The base class sees the event first and its answer is returned as it is; the work below is an
  // addition and never swallows the event.
  const bool r = TfQXSEdit::eventFilter(Watched, Event);
  if (Watched == cCGCFAVORECIDO && Event->type() == QEvent::FocusOut)
    RunGuarded([this] { cCGCFAVORECIDOExit(); });
  else if (Watched == cFORMAPAGAMENTOLookup && Event->type() == QEvent::FocusIn)
    grpComplementares->setEnabled(true);
  return r;
}

// ---------------------------------------------------------------------------
// The page of the customer/supplier form

TCfoDadosBancarios::TCfoDadosBancarios(TfdCliForExt* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("DadosBancarios"));
  // Created without a parent because addTab hands the widget over to the tab control.
  tsDadosBancarios = new QWidget;
  tsDadosBancarios->setObjectName(QStringLiteral("tsDadosBancarios"));
  Form->PageCtrl->addTab(tsDadosBancarios, QStringLiteral("Dados Bancários"));
  dsDadosPgto = new TQXSDataSource(this);
  dsDadosPgto->setObjectName(QStringLiteral("dsDadosPgto"));
  auto* v = new QVBoxLayout(tsDadosBancarios);
  pnlDadosPgto = new TQXSViewPanel(tsDadosBancarios);
  pnlDadosPgto->setObjectName(QStringLiteral("pnlDadosPgto"));
  pnlDadosPgto->AutoCommit = false;
  pnlDadosPgto->ModalLinkForm = true;
  // Runs each time the panel needs the form. The dialog is created once with the customer/supplier
  // form as owner, but bound every time, so it follows the module's present datasets.
  pnlDadosPgto->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    TdmCFOExt* dm = FForm->ModuloExt();
    if (!fdDadosPgto)
      fdDadosPgto = CreateForm<TfdDadosPgto>(FForm);
    fdDadosPgto->Vincula(dm->DadosPgto, dm->wtFormaPag, dm->wtTipoConta);
    C = FormClassOf<TfdDadosPgto>();
    // The class is always reported; the instance is assigned only when the caller passed a
    // reference to receive it.
    if (!R.IsNull())
      R.Assign(fdDadosPgto);
  };
  dbgDadosPgto = new TQXSDBGrid(tsDadosBancarios);
  dbgDadosPgto->setObjectName(QStringLiteral("dbgDadosPgto"));
  // Cells can't be edited in place, so changes go through the dialog and its rules.
  dbgDadosPgto->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgDadosPgto->SetDataSource(dsDadosPgto);
  // Field names are plain ASCII, but titles such as "Descrição" hold accents and must be read as
  // UTF-8, hence the two conversions in the loop.
  for (const auto& [campo, titulo] : {std::pair{"IDPGTO", "Identificador"}, std::pair{"DESCRICAO", "Descrição"},
                                      std::pair{"FORMAPAGAMENTO", "Forma de Pagamento"},
                                      std::pair{"NUMEROBANCO", "Banco"}, std::pair{"CODIGOAGENCIA", "Agência"},
                                      std::pair{"CONTACORRENTE", "Conta"}, std::pair{"FAVORECIDO", "Favorecido"}})
    dbgDadosPgto->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
  pnlDadosPgto->SetDBGrid(dbgDadosPgto);
  v->addWidget(pnlDadosPgto);
  v->addWidget(dbgDadosPgto, 1);
}

// Tab visibility is settled before the early return, so the page is hidden even when there is no
// module. With the parameter off, the rows are neither bound nor opened here.
void TCfoDadosBancarios::Liga()
{
  TdmCFOExt* dm = FForm->ModuloExt();
  const bool visivel = ParametrosPecuno()->UsarPagEletronico;
  // The index is looked up on each call, since it depends on which tabs come before this one.
  FForm->PageCtrl->setTabVisible(FForm->PageCtrl->indexOf(tsDadosBancarios), visivel);
  if (!dm || !visivel)
    return;
  dsDadosPgto->SetDataSet(dm->DadosPgto);
  // An open dataset keeps the rows it holds; opening is needed only the first time or after a
  // close.
  if (!dm->DadosPgto->Active())
    dm->DadosPgto->Open();
}
