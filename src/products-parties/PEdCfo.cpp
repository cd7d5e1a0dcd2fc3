/*
 * Builds and runs the edit form for customer and supplier records of FCFO: the constructor creates
 * the pages and binds the controls to dsChild, and FormCreate attaches that source to the datasets
 * of Modulo. Field rules run when the focus leaves a control, either through the TCfoEdit hooks or
 * through the groups that eventFilter follows. Saving, scrolling and adding first call
 * ValidaCampoAtual, which forces those exit rules to run on the control still being edited.
 * AjustaCategoria and HabilitaGlobalPagRec keep the controls in step with the record and its
 * state. FormCreate takes over the AfterPost event of the dataset and opens the tables, and
 * FormDestroy has to undo both.
 */
#include "PEdCfo.h"
#include "DlgFiltro.h"
#include "PEmActions.h"
#include "PEmCfoExt.h"
#include "PEuCliFor.h"
#include "PEuParam.h"
#include "PLFrameCEP.h"
#include "PLFrameMorada.h"
#include "PLRecordView.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSChildCtrl.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSGeneralForms.h"
#include "QXSLookupSearch.h"
#include "QXSUserSetup.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QEvent>
#include <QtCore/QScopedValueRollback>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TfdCliFor* fdCliFor = nullptr;

namespace {

// An edit whose entry and exit run the form's handlers; a refused exit keeps the focus.
class TCfoEdit : public TQXSDBEdit {
public:
  using TQXSDBEdit::TQXSDBEdit;
  // Both hooks may stay empty; the constructor fills them for the tax number fields and the state
  // registration.
  std::function<void()> OnEnter;
  std::function<void()> OnExit;
  void DoExit() override
  {
    // The base exit goes first so that OnExit reads the typed value from the record, not the one
    // from before the edit.
    TQXSDBEdit::DoExit();
    if (!OnExit)
      return;
    try {
      OnExit();
    } catch (...) {
      // A throwing OnExit means the value was refused: the text is selected for retyping, the
      // focus comes back, and the exception goes on to the caller. ValidaCampoAtual relies on this
      // return of the focus to notice the refusal.
      selectAll();
      setFocus(Qt::OtherFocusReason);
      throw;
    }
  }

protected:
  void focusInEvent(QFocusEvent* Event) override
  {
    // Runs before the base takes the focus, so a mask that the hook puts on the field is already
    // there when the edit starts to work with it.
    if (OnEnter)
      QX_GUARD(OnEnter());
    TQXSDBEdit::focusInEvent(Event);
  }
};

// Marcado and Desmarcado are the texts stored in the field for the two states. Most flags here use
// 1 and 0, but PRODUTORRURAL stores T and F, and CODCOLIGADA stores 0 when ticked.
TQXSDBCheckBox* CfoCheck(QWidget* Pai, const char* Nome, const QString& Rotulo, TDataSource* Fonte, const char* Campo,
                         const char* Marcado = "1", const char* Desmarcado = "0")
{
  auto* c = new TQXSDBCheckBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->ValueChecked = QString::fromLatin1(Marcado);
  c->ValueUnchecked = QString::fromLatin1(Desmarcado);
  c->SetCaption(Rotulo);
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  return c;
}

// Chave is the column of Tabela whose value goes into Campo, and Lista holds the columns to show,
// separated by semicolons, as in CODETD;NOME.
TQXSLookupSearchKey* CfoBusca(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, const char* Tabela,
                              const char* Chave, const char* Lista)
{
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campo));
  return k;
}

// Wider than Editando(): it also accepts dsSetKey, the state in which the fields hold search
// values, and it takes a null dataset as not editing.
bool CfoEmEdicao(const TDataSet* D)
{
  return D && (D->State() == dsEdit || D->State() == dsInsert || D->State() == dsSetKey);
}

// An empty country counts as Brazil, so records without one still get their tax numbers formatted.
// For example, " brasil " becomes BRASIL and matches, while Portugal does not.
bool CfoPaisBrasil(const QString& Pais)
{
  const QString p = Pais.trimmed().toUpper();
  return p.isEmpty() || p == QLatin1String("BRASIL");
}

}  // namespace

// A labelled edit of FCFO added to a form layout.
static TQXSDBEdit* CfoEdit(QWidget* Pai, QFormLayout* Layout, const char* Nome, const QString& Rotulo,
                           TDataSource* Fonte, const char* Campo, QLabel** RotuloCriado = nullptr,
                           bool ComEventos = false)
{
  // The plain edit has no hooks. A caller that wants to set OnEnter or OnExit must pass ComEventos
  // as true, since the cast to TCfoEdit is valid for that case alone.
  TQXSDBEdit* e = ComEventos ? new TCfoEdit(Pai) : new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  auto* l = new QLabel(Rotulo, Pai);
  // The label takes the name of the edit with its first letter replaced, so cNOME gets lNOME.
  l->setObjectName(QStringLiteral("l") + QString::fromLatin1(Nome).mid(1));
  l->setBuddy(e);
  // Without a layout the label and the edit are created but not placed; the caller must then ask
  // for the label through RotuloCriado and lay out both, as is done for cFAX.
  if (Layout)
    Layout->addRow(l, e);
  if (RotuloCriado)
    *RotuloCriado = l;
  return e;
}

// Offers the local builder as a method. ComEventos is left at false, so the result is a plain
// TQXSDBEdit that must not be cast to TCfoEdit.
TQXSDBEdit* TfdCliFor::NovoEdit(QWidget* Pai, QFormLayout* Layout, const char* Nome, const QString& Rotulo,
                                TDataSource* Fonte, const char* Campo, QLabel** Rotulo_)
{
  return CfoEdit(Pai, Layout, Nome, Rotulo, Fonte, Campo, Rotulo_);
}

TQXSDBCheckBox* TfdCliFor::NovaMarca(QWidget* Pai, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                                     const char* Campo, const char* Marcado, const char* Desmarcado)
{
  return CfoCheck(Pai, Nome, Rotulo, Fonte, Campo, Marcado, Desmarcado);
}

TQXSLookupSearchKey* TfdCliFor::NovaBusca(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                          const char* Tabela, const char* Chave, const char* Lista)
{
  return CfoBusca(Pai, Nome, Fonte, Campo, Tabela, Chave, Lista);
}

TfdCliFor::TfdCliFor(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCliFor"));
  SetCaption(QStringLiteral("Cliente / Fornecedor"));
  ChildCtrl->FormID = QStringLiteral("300222");
  // Field preferences are checked against the two tables listed here, separated by a semicolon.
  ChildCtrl->UseFieldPreferences = true;
  ChildCtrl->TableCheckPreferences = QStringLiteral("FCFO;FCFODEF");

  // Identificação
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  LayoutIdentificacao = new QGridLayout(tsIdentificacao);
  auto* esq = LayoutIdEsquerda = new QFormLayout;
  auto* dir = LayoutIdDireita = new QFormLayout;
  LayoutIdentificacao->addLayout(esq, 0, 0);
  LayoutIdentificacao->addLayout(dir, 0, 1);
  QWidget* id = tsIdentificacao;

  auto* marcas = new QHBoxLayout;
  cATIVO = CfoCheck(id, "cATIVO", QStringLiteral("Ati&vo"), dsChild, "ATIVO");
  // The values are reversed on purpose: ticked means a global row, stored with CODCOLIGADA 0. The
  // 1 is a placeholder that FormCreate replaces with the current company, so with company 5 an
  // unticked box stores 5.
  cCODCOLIGADA = CfoCheck(id, "cCODCOLIGADA", QStringLiteral("&Global"), dsChild, "CODCOLIGADA", "0", "1");
  cCFOIMOB = CfoCheck(id, "cCFOIMOB", QStringLiteral("&Bloqueado"), dsChild, "CFOIMOB");
  cCFOIMOB->setVisible(false);
  marcas->addWidget(cATIVO);
  marcas->addWidget(cCODCOLIGADA);
  marcas->addWidget(cCFOIMOB);
  marcas->addStretch();
  esq->addRow(marcas);
  cCODCFO = new TQXSDBEditMask(id);
  cCODCFO->setObjectName(QStringLiteral("cCODCFO"));
  cCODCFO->VerificaExistencia = false;
  cCODCFO->SetDataSource(dsChild);
  cCODCFO->SetDataField(QStringLiteral("CODCFO"));
  auto* lCodigo = new QLabel(QStringLiteral("C&ódigo:"), id);
  lCodigo->setBuddy(cCODCFO);
  esq->addRow(lCodigo, cCODCFO);
  cNOMEFANTASIA = CfoEdit(id, esq, "cNOMEFANTASIA", QStringLiteral("Nome &Fantasia:"), dsChild, "NOMEFANTASIA");
  cNOME = CfoEdit(id, esq, "cNOME", QStringLiteral("No&me:"), dsChild, "NOME", &lNOME);

  cPAGREC = new TQXSDBRadioGroup(id);
  cPAGREC->setObjectName(QStringLiteral("cPAGREC"));
  cPAGREC->setTitle(QStringLiteral("Cliente&/Fornecedor"));
  cPAGREC->SetItems({QStringLiteral("Cliente"), QStringLiteral("Fornecedor"), QStringLiteral("Ambos")});
  // Values runs parallel to the items above: Cliente stores 1, Fornecedor 2 and Ambos 3. The
  // permission filter in FormShow is written against these same codes, so they have to change
  // together.
  cPAGREC->Values = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
  cPAGREC->SetDataSource(dsChild);
  cPAGREC->SetDataField(QStringLiteral("PAGREC"));
  esq->addRow(cPAGREC);

  GrpCategoria = new QGroupBox(id);
  GrpCategoria->setObjectName(QStringLiteral("GrpCategoria"));
  auto* cat = new QGridLayout(GrpCategoria);
  cPESSOAFISOUJUR = new TQXSDBRadioGroup(GrpCategoria);
  cPESSOAFISOUJUR->setObjectName(QStringLiteral("cPESSOAFISOUJUR"));
  cPESSOAFISOUJUR->setTitle(QStringLiteral("Ca&tegoria "));
  cPESSOAFISOUJUR->SetItems({QStringLiteral("Pessoa Física"), QStringLiteral("Pessoa Jurídica")});
  // AjustaCategoria compares the field with these two letters to decide which controls apply.
  cPESSOAFISOUJUR->Values = {QStringLiteral("F"), QStringLiteral("J")};
  cPESSOAFISOUJUR->SetDataSource(dsChild);
  cPESSOAFISOUJUR->SetDataField(QStringLiteral("PESSOAFISOUJUR"));
  cat->addWidget(cPESSOAFISOUJUR, 0, 0, 2, 1);
  auto* dep = new QFormLayout;
  cNUMDEPENDENTES = CfoEdit(GrpCategoria, dep, "cNUMDEPENDENTES", QStringLiteral("N. De&pendentes:"), dsChild,
                            "NUMDEPENDENTES", &lNUMDEPENDENTES);
  cat->addLayout(dep, 0, 1);
  cOPTANTEPELOSIMPLES = CfoCheck(GrpCategoria, "cOPTANTEPELOSIMPLES", QStringLiteral("Optante pe&lo Simples Federal"),
                                 dsChild, "OPTANTEPELOSIMPLES");
  cat->addWidget(cOPTANTEPELOSIMPLES, 1, 1);
  esq->addRow(GrpCategoria);

  grpIdentidade = new QGroupBox(QStringLiteral("&Identidade "), id);
  grpIdentidade->setObjectName(QStringLiteral("grpIdentidade"));
  auto* ident = new QFormLayout(grpIdentidade);
  cCIDENTIDADE =
      CfoEdit(grpIdentidade, ident, "cCIDENTIDADE", QStringLiteral("Número&:"), dsChild, "CIDENTIDADE", &lCIDENTIDADE);
  cCI_ORGAO =
      CfoEdit(grpIdentidade, ident, "cCI_ORGAO", QStringLiteral("&Órgão Emissor:"), dsChild, "CI_ORGAO", &lCI_ORGAO);
  cCI_UF = CfoBusca(grpIdentidade, "cCI_UF", dsChild, "CI_UF", "GETD", "CODETD", "CODETD;NOME");
  lCI_UF = new QLabel(QStringLiteral("UF Emiss&ão:"), grpIdentidade);
  lCI_UF->setBuddy(EditDe(cCI_UF));
  ident->addRow(lCI_UF, cCI_UF);
  esq->addRow(grpIdentidade);

  auto* cgc = new QWidget(id);
  auto* cgcLinha = new QHBoxLayout(cgc);
  cgcLinha->setContentsMargins(0, 0, 0, 0);
  // Created by hand rather than through CfoEdit because the edit shares its row with the button
  // that lists other records with the same number.
  auto* cgcEdit = new TCfoEdit(cgc);
  cCGCCFO = cgcEdit;
  cCGCCFO->setObjectName(QStringLiteral("cCGCCFO"));
  cCGCCFO->SetDataSource(dsChild);
  cCGCCFO->SetDataField(QStringLiteral("CGCCFO"));
  cgcEdit->OnEnter = [this] { cCGCCFOEnter(); };
  cgcEdit->OnExit = [this] { cCGCCFOExit(); };
  btnCFOExistente = new QPushButton(QStringLiteral("..."), cgc);
  btnCFOExistente->setObjectName(QStringLiteral("btnCFOExistente"));
  btnCFOExistente->setCheckable(true);
  btnCFOExistente->setToolTip(QStringLiteral("Listagem de outros clientes/fornecedores com este CNPJ/CPF/CEI"));
  // Without a focus policy a click leaves the focus in the tax number, so pressing the button does
  // not set off cCGCCFOExit.
  btnCFOExistente->setFocusPolicy(Qt::NoFocus);
  connect(btnCFOExistente, &QPushButton::clicked, this, Guarded([this] { btnCFOExistenteClick(); }));
  cgcLinha->addWidget(cCGCCFO, 1);
  cgcLinha->addWidget(btnCFOExistente);
  lCGCCFO = new QLabel(QStringLiteral("CNP&J/CPF:"), id);
  lCGCCFO->setObjectName(QStringLiteral("lCGCCFO"));
  lCGCCFO->setBuddy(cCGCCFO);
  dir->addRow(lCGCCFO, cgc);

  qCFOExistente = new TQXSQuery(this);
  qCFOExistente->setObjectName(QStringLiteral("qCFOExistente"));
  qCFOExistente->DatabaseName = DefaultDatabaseName;
  // Finds other records with the same number among the global rows and those of the current
  // company. The last condition drops the record on screen by its full key: for company 1 and code
  // C001, the row 1/C001 is left out, while 0/C001 and 1/C002 are listed.
  qCFOExistente->SQL = QStringList{QStringLiteral("SELECT CODCOLIGADA, CODCFO, NOMEFANTASIA"),
                                   QStringLiteral("FROM FCFO"),
                                   QStringLiteral("WHERE (CODCOLIGADA = 0  OR  CODCOLIGADA = :CODCOLIGADA)"),
                                   QStringLiteral("AND CGCCFO = :CGCCFO"),
                                   QStringLiteral("AND (CODCFO <> :CODCFO OR"),
                                   QStringLiteral("CODCOLIGADA <> :CODCOLCFO)")};
  // The labels are set after opening, once the fields are there to be found. fromUtf8 is needed
  // because the texts hold accented letters.
  qCFOExistente->AfterOpen = [](TDataSet* D) {
    const struct {
      const char* Campo;
      const char* Rotulo;
    } rotulos[] = {{"CODCOLIGADA", "Coligada"}, {"CODCFO", "Código"}, {"NOMEFANTASIA", "Nome Fantasia"}};
    for (const auto& r : rotulos)
      if (TField* f = D->FindField(QString::fromLatin1(r.Campo)))
        f->DisplayLabel = QString::fromUtf8(r.Rotulo);
  };
  dsCFOExistente = new TQXSDataSource(this);
  dsCFOExistente->setObjectName(QStringLiteral("dsCFOExistente"));
  dsCFOExistente->SetDataSet(qCFOExistente);
  pnlCFOExistente = new QWidget(id);
  pnlCFOExistente->setObjectName(QStringLiteral("pnlCFOExistente"));
  auto* pnl = new QVBoxLayout(pnlCFOExistente);
  pnl->setContentsMargins(0, 0, 0, 0);
  grdCFOExistente = new TQXSDBGrid(pnlCFOExistente);
  grdCFOExistente->setObjectName(QStringLiteral("grdCFOExistente"));
  grdCFOExistente->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdCFOExistente->SetDataSource(dsCFOExistente);
  grdCFOExistente->setMaximumHeight(110);
  pnl->addWidget(grdCFOExistente);
  pnlCFOExistente->setVisible(false);
  dir->addRow(pnlCFOExistente);

  cPRODUTORRURAL =
      CfoCheck(id, "cPRODUTORRURAL", QStringLiteral("Produtor &Rural"), dsChild, "PRODUTORRURAL", "T", "F");
  dir->addRow(cPRODUTORRURAL);
  cINSCRESTADUAL = CfoEdit(id, dir, "cINSCRESTADUAL", QStringLiteral("Inscr&. Estadual:"), dsChild, "INSCRESTADUAL",
                           &lINSCRESTADUAL, true);
  // This cast depends on the true passed as the last argument to CfoEdit just above; cCEI below
  // depends on it in the same way.
  static_cast<TCfoEdit*>(cINSCRESTADUAL)->OnExit = [this] { cINSCRESTADUALExit(); };
  cINSCRMUNICIPAL = CfoEdit(id, dir, "cINSCRMUNICIPAL", QStringLiteral("Inscrição M&unicipal:"), dsChild,
                            "INSCRMUNICIPAL", &lINSCRMUNICIPAL);
  cCEI = CfoEdit(id, dir, "cCEI", QStringLiteral("C&EI:"), dsChild, "CEI", &lCEI, true);
  static_cast<TCfoEdit*>(cCEI)->OnEnter = [this] { cCEIEnter(); };
  static_cast<TCfoEdit*>(cCEI)->OnExit = [this] { cCEIExit(); };
  cORGAOPUBLICO = CfoCheck(id, "cORGAOPUBLICO", QStringLiteral("Órgão P&úblico"), dsChild, "ORGAOPUBLICO");
  dir->addRow(cORGAOPUBLICO);
  // The two last-code boxes are plain edits, not bound to the record: AtualizaUltimosCodigos fills
  // them from parameters. They take no focus, so the Tab key passes them by.
  eUltimoCli = new QLineEdit(id);
  eUltimoCli->setObjectName(QStringLiteral("eUltimoCli"));
  eUltimoCli->setReadOnly(true);
  eUltimoCli->setFocusPolicy(Qt::NoFocus);
  lUltimoCli = new QLabel(QStringLiteral("Último Cliente:"), id);
  dir->addRow(lUltimoCli, eUltimoCli);
  eUltimoFor = new QLineEdit(id);
  eUltimoFor->setObjectName(QStringLiteral("eUltimoFor"));
  eUltimoFor->setReadOnly(true);
  eUltimoFor->setFocusPolicy(Qt::NoFocus);
  lUltimoFor = new QLabel(QStringLiteral("Último Fornecedor:"), id);
  dir->addRow(lUltimoFor, eUltimoFor);
  LayoutIdentificacao->setRowStretch(1, 1);

  // Endereço
  tsEndereco = new QWidget;
  tsEndereco->setObjectName(QStringLiteral("tsEndereco"));
  PageCtrl->addTab(tsEndereco, QStringLiteral("Endereço"));
  auto* te = new QVBoxLayout(tsEndereco);
  PageCtrlEndereco = new QTabWidget(tsEndereco);
  PageCtrlEndereco->setObjectName(QStringLiteral("PageCtrlEndereco"));
  PageCtrlEndereco->setTabPosition(QTabWidget::South);
  te->addWidget(PageCtrlEndereco);
  tsPrincipal = new QWidget;
  tsPrincipal->setObjectName(QStringLiteral("tsPrincipal"));
  PageCtrlEndereco->addTab(tsPrincipal, QStringLiteral("Principal"));
  // the address (Brazilian panel or Portuguese frame) on the left, phones and mail on the right
  auto* tp = new QGridLayout(tsPrincipal);
  // Both address variants are built here, one above the other in the same column. FormCreate then
  // hides this panel and shows the frame when the installation is Portuguese.
  pnlEnderecoPrincipal = new QWidget(tsPrincipal);
  pnlEnderecoPrincipal->setObjectName(QStringLiteral("pnlEnderecoPrincipal"));
  tp->addWidget(pnlEnderecoPrincipal, 0, 0);
  FrmMoradaPrincipal = new TFrmMorada(tsPrincipal);
  FrmMoradaPrincipal->setObjectName(QStringLiteral("FrmMoradaPrincipal"));
  FrmMoradaPrincipal->setVisible(false);
  tp->addWidget(FrmMoradaPrincipal, 1, 0);
  tp->setRowStretch(2, 1);
  auto* en = LayoutEndereco = new QFormLayout(pnlEnderecoPrincipal);
  en->setContentsMargins(0, 0, 0, 0);
  auto* en2 = LayoutEndereco2 = new QFormLayout;
  // Spans the rows of both address variants, so phones and mail keep their place whichever one is
  // shown.
  tp->addLayout(en2, 0, 1, 2, 1);
  QWidget* pe = pnlEnderecoPrincipal;
  frameCEP = new TFrmCEP(pe);
  frameCEP->setObjectName(QStringLiteral("frameCEP"));
  frameCEP->lblCEP->setText(QStringLiteral("C&EP:"));
  frameCEP->SetDataSource(dsChild);
  frameCEP->SetDataField(QStringLiteral("CEP"));
  // The postcode edit belongs to no group; eventFilter recognises it by its pointer and runs the
  // search when it loses the focus.
  frameCEP->edtCEP->installEventFilter(this);
  connect(frameCEP->BtnPesquisarCEP, &QToolButton::clicked, this, Guarded([this] { CEPPesquisado(); }));
  en->addRow(frameCEP);
  cRUA = CfoEdit(pe, en, "cRUA", QStringLiteral("&Rua:"), dsChild, "RUA");
  cNUMERO = CfoEdit(pe, en, "cNUMERO", QStringLiteral("N&úmero:"), dsChild, "NUMERO");
  cCOMPLEMENTO = CfoEdit(pe, en, "cCOMPLEMENTO", QStringLiteral("Co&mplemento:"), dsChild, "COMPLEMENTO");
  cBAIRRO = CfoEdit(pe, en, "cBAIRRO", QStringLiteral("&Bairro:"), dsChild, "BAIRRO");
  cLOOKCODETD = CfoBusca(pe, "cLOOKCODETD", dsChild, "CODETD", "GETD", "CODETD", "CODETD;NOME");
  auto* lUF = new QLabel(QStringLiteral("&UF:"), pe);
  lUF->setBuddy(EditDe(cLOOKCODETD));
  en->addRow(lUF, cLOOKCODETD);
  AoEntrar(cLOOKCODETD, [this] { cLOOKCODETDEnter(); });
  AoSair(cLOOKCODETD, [this] { cLOOKCODETDExit(); });
  cMunicipio = CfoBusca(pe, "cMunicipio", dsChild, "CODMUNICIPIO", "GMUNICIPIO", "CODMUNICIPIO",
                        "CODMUNICIPIO;NOMEMUNICIPIO;CODETDMUNICIPIO");
  cMunicipio->NotFoundMessage = QStringLiteral("Registro não existente.");
  auto* lMunicipio = new QLabel(QStringLiteral("Códi&go Município:"), pe);
  lMunicipio->setBuddy(EditDe(cMunicipio));
  en->addRow(lMunicipio, cMunicipio);
  // The filter is set on entry so that the list offers the municipalities of the state chosen at
  // that moment, and set again on leaving.
  AoEntrar(cMunicipio, [this] { FiltraMunicipio(); });
  AoSair(cMunicipio, [this] { FiltraMunicipio(); });
  cCAIXAPOSTAL = CfoEdit(pe, en, "cCAIXAPOSTAL", QStringLiteral("Caixa Pos&tal:"), dsChild, "CAIXAPOSTAL");
  cPAIS = CfoBusca(pe, "cPAIS", dsChild, "PAIS", "GPAIS", "CODPAIS", "DESCRICAO");
  lPAIS = new QLabel(QStringLiteral("Pa&ís:"), pe);
  lPAIS->setBuddy(EditDe(cPAIS));
  en->addRow(lPAIS, cPAIS);

  grpTelefones = new QGroupBox(QStringLiteral("Telefones"), tsPrincipal);
  grpTelefones->setObjectName(QStringLiteral("grpTelefones"));
  auto* tel = new QFormLayout(grpTelefones);
  cTELEFONE = CfoEdit(grpTelefones, tel, "cTELEFONE", QStringLiteral("&Principal:"), dsChild, "TELEFONE");
  cTELEX = CfoEdit(grpTelefones, tel, "cTELEX", QStringLiteral("Ce&lular: "), dsChild, "TELEX");
  auto* fax = new QWidget(grpTelefones);
  auto* faxLinha = new QHBoxLayout(fax);
  faxLinha->setContentsMargins(0, 0, 0, 0);
  QLabel* lFax = nullptr;
  cFAX = CfoEdit(fax, nullptr, "cFAX", QStringLiteral("&Fax:"), dsChild, "FAX", &lFax);
  cFAXDEDICADO = CfoCheck(fax, "cFAXDEDICADO", QStringLiteral("Ded&icado"), dsChild, "FAXDEDICADO");
  faxLinha->addWidget(cFAX, 1);
  faxLinha->addWidget(cFAXDEDICADO);
  // The label was created inside the fax row widget; it moves to the group box, where the form
  // layout places it beside that row.
  lFax->setParent(grpTelefones);
  tel->addRow(lFax, fax);
  cTELEFONECOMERCIAL = CfoEdit(grpTelefones, tel, "cTELEFONECOMERCIAL", QStringLiteral("Comercia&l:"), dsChild,
                               "TELEFONECOMERCIAL", &lTELEFONECOMERCIAL);
  en2->addRow(grpTelefones);
  cEMAIL = CfoEdit(tsPrincipal, en2, "cEMAIL", QStringLiteral("E&-Mail:"), dsChild, "EMAIL");
  cCONTATO = CfoEdit(tsPrincipal, en2, "cCONTATO", QStringLiteral("Contato:"), dsChild, "CONTATO");

  // Campos Complementares
  tsCompl = new QWidget;
  tsCompl->setObjectName(QStringLiteral("tsCompl"));
  PageCtrl->addTab(tsCompl, QStringLiteral("Campos Complementares"));
  auto* tc = new QVBoxLayout(tsCompl);
  dsCfoCompl = new TQXSDataSource(this);
  dsCfoCompl->setObjectName(QStringLiteral("dsCfoCompl"));
  CampoComplView = new TPLCampoComplView(tsCompl);
  CampoComplView->setObjectName(QStringLiteral("CampoComplView"));
  CampoComplView->TableName = QStringLiteral("FCFOCOMPL");
  tc->addWidget(CampoComplView);

  AoSair(cPAGREC, [this] { cPAGRECExit(); });
  AoSair(cPESSOAFISOUJUR, [this] { cPESSOAFISOUJURExit(); });
  connect(cCODCOLIGADA, &QCheckBox::clicked, this, Guarded([this] { cCODCOLIGADAClick(); }));
  // Connected after the pages have been added, because adding the first page to an empty tab
  // widget also emits currentChanged.
  connect(PageCtrl, &QTabWidget::currentChanged, this, Guarded([this](int i) { PageCtrlChanging(i); }));

  SetControlOnClick(btnNovo, [this] { btnNovoClick(); });
  SetControlOnClick(btnSalvar, [this] { btnSalvarClick(); });
  SetControlOnClick(btnOK, [this] { btnOKClick(); });
  SetControlOnClick(btnProcurar, [this] { btnProcurarClick(); });
  btnCopiarRegistros->setEnabled(false);
  btnCopiarRegistros->setVisible(false);
  resize(900, 560);
}

TfdCliFor::~TfdCliFor()
{
  // The global pointer is cleared only when it points to this instance, so destroying a second
  // form leaves the first one reachable.
  if (fdCliFor == this)
    fdCliFor = nullptr;
}

// Used by FormCreate when no module has been set beforehand.
TdmCFO* TfdCliFor::ModuloPadrao() { return dmCFOExt(); }

// Gives the widget that takes the keyboard, for use as a label's buddy; when the search control
// has no inner edit, the control itself serves.
QWidget* TfdCliFor::EditDe(TQXSLookupSearchKey* Busca)
{
  if (QWidget* e = Busca->Edit())
    return e;
  return Busca;
}

// Dereferences Modulo without a test, so the module must be set before the call.
TField* TfdCliFor::Campo(const char* Nome) const { return Modulo->CliFor->FieldByName(QString::fromLatin1(Nome)); }

bool TfdCliFor::Editando() const
{
  return Modulo && (Modulo->CliFor->State() == dsEdit || Modulo->CliFor->State() == dsInsert);
}

// Builds the filter for the municipality search: SP gives CODETDMUNICIPIO = 'SP'. Quotes inside
// the value are doubled to keep the literal closed where it should be, and an empty state gives an
// empty filter, which leaves the list unrestricted.
QString TfdCliFor::FiltroMunicipioEstado(const QString& Estado)
{
  if (Estado.isEmpty())
    return QString();
  return QStringLiteral("CODETDMUNICIPIO = '") + QString(Estado).replace(u'\'', QStringLiteral("''")) +
         QStringLiteral("'");
}

// Shared by FormCreate and FormDestroy, so the datasets activated are the ones later deactivated.
// A dataset added here is covered on both sides; CliFor is handled separately, ahead of these.
QList<TDataSet*> TfdCliFor::DataSetsAbertos() const
{
  QList<TDataSet*> l{Modulo->EndPrinc, Modulo->EndPgto, Modulo->EndEntrega, Modulo->CliForCompl};
  return l;
}

// ---------------------------------------------------------------------------
// Creation, showing and closing

void TfdCliFor::FormCreate()
{
  if (!Modulo)
    Modulo = ModuloPadrao();
  if (!Modulo)
    throw Exception(QStringLiteral("Módulo de clientes/fornecedores não criado."));
  // with a registered view and the user's preference, the rows wait for the filter
  TFormReference vista;
  TFormClass classeVista;
  FormRegistry->FindView(TFormClass::Of(this), vista, classeVista);
  // Three conditions must hold: user settings exist, the user asked for the filter first, and a
  // view is registered for this form.
  FFiltroAntesVisao = QXSUserSetup() && QXSUserSetup()->GetDialogoAntesDaVisao() && classeVista.Meta;
  if (FFiltroAntesVisao && !Modulo->FiltroAplicado) {
    PEuParam::CarregaParametrosPecuno();
    Modulo->SQLBaseCliFor = Modulo->GetSQLCliFor();
    Modulo->CliFor->Close();
    // A condition that is never true opens the table with its fields but no rows. The text is
    // appended with AND, so the SQL from GetSQLCliFor must already contain a WHERE clause.
    Modulo->CliFor->SetSQLText(Modulo->SQLBaseCliFor + QStringLiteral(" AND 1 = 0"));
  }
  // A dataset attached before creation is kept.
  if (!dsChild->DataSet())
    dsChild->SetDataSet(Modulo->CliFor);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  PageCtrl->setCurrentWidget(tsIdentificacao);
  FPaginaAtual = PageCtrl->currentIndex();
  // Needs the company in use, so it cannot be set in the constructor; it must come before a record
  // is shown, or the box would compare the field with the wrong unticked value.
  cCODCOLIGADA->ValueUnchecked = QString::number(CurrentCodColigada());
  ActivateDataSets({Modulo->CliFor});
  ActivateDataSets(DataSetsAbertos());
  FAberto = true;
  dsCfoCompl->SetDataSet(Modulo->CliForCompl);
  if (!Modulo->CliForCompl->Active())
    Modulo->CliForCompl->Open();
  // Typing in the complementary fields puts just their own dataset into edit. This brings the main
  // record along, so the form counts as being edited. An empty or closed CliFor is left alone, as
  // it has no row to edit.
  dsCfoCompl->OnStateChange = [this](TDataSource*) {
    if (CfoEmEdicao(Modulo->CliForCompl) && !Editando() && Modulo->CliFor->Active() && !Modulo->CliFor->IsEmpty())
      Modulo->CliFor->Edit();
  };
  CampoComplView->SetDataSource(dsCfoCompl);
  CampoComplView->CarregaCampos(QStringLiteral("F"), CurrentCodColigada(), QStringLiteral("CODCOLIGADA;CODCFO"));
  const QString mascara = ParametrosPecuno()->MascaraCliFor;
  cCODCFO->SetMascara(mascara);
  cCODCFO->PermiteIncompleto = true;
  // The previous handler is kept so that CliForAfterPost can still call it and FormDestroy can put
  // it back; the new one captures this form and must not outlive it.
  FAfterPostAnterior = Modulo->CliFor->AfterPost;
  Modulo->CliFor->AfterPost = [this](TDataSet* D) { CliForAfterPost(D); };
  ConfiguraFrameCEP();
  FPortugal = EhPortugal();
  if (FPortugal) {
    ConectaMorada(FrmMoradaPrincipal);
    pnlEnderecoPrincipal->setVisible(false);
  }
}

void TfdCliFor::ConectaMorada(TFrmMorada* Frame)
{
  // FCFO keeps the district in CODETD
  Frame->cCODMUNICIPIO->SetDataField(QStringLiteral("CODMUNICIPIO;CODETD"));
  Frame->cCODMUNICIPIOLookup->SetDataField(QStringLiteral("CODMUNICIPIO;CODETD"));
  Frame->dsEndereco->SetDataSet(Modulo->CliFor);
  Frame->dsEnderecoPT->SetDataSet(Modulo->CliForPT);
  Frame->setVisible(true);
  Frame->raise();
  // Field names and datasets are assigned before this call, which starts the frame on them.
  Frame->Conecta();
  // The district can change through any of these four controls, the municipality ones included
  // because they are bound to CODETD as well, so leaving any of them recalculates the country.
  for (QWidget* w : {static_cast<QWidget*>(Frame->cCODETD), static_cast<QWidget*>(Frame->cCODETDLookup),
                     static_cast<QWidget*>(Frame->cCODMUNICIPIO), static_cast<QWidget*>(Frame->cCODMUNICIPIOLookup)})
    AoSair(w, [this] { AtualizaPaisMorada(); });
}

// Hides the fields that do not apply in Portugal. It can run before AjustaCategoria because that
// method merely enables or disables these controls; the one thing it shows or hides is the
// commercial phone, which is not in this list.
void TfdCliFor::AjustaLayoutPortugal()
{
  if (!FPortugal)
    return;
  for (QWidget* w : std::initializer_list<QWidget*>{grpIdentidade, lINSCRESTADUAL, cINSCRESTADUAL, lINSCRMUNICIPAL,
                                                    cINSCRMUNICIPAL, cPRODUTORRURAL, lNUMDEPENDENTES, cNUMDEPENDENTES,
                                                    cOPTANTEPELOSIMPLES, lCEI, cCEI, cORGAOPUBLICO})
    w->setVisible(false);
  lCGCCFO->setText(QStringLiteral("Número do Contribuinte:"));
}

// Derives PAIS from the district on the record, using the DESCRICAO found in the frame's own state
// query. No district, a closed query or no match clears the country. Search state is accepted too,
// so a search by district carries its country.
void TfdCliFor::AtualizaPaisMorada()
{
  if (!FPortugal || !Modulo || !(Editando() || Modulo->CliFor->State() == dsSetKey))
    return;
  const QString distrito = Campo("CODETD")->AsString().trimmed();
  TQXSQuery* estados = FrmMoradaPrincipal->LookEstado;
  QString pais;
  if (!distrito.isEmpty() && estados->Active())
    pais = estados->Lookup(QStringLiteral("CODETD"), distrito, QStringLiteral("DESCRICAO")).toString().trimmed();
  Zera("PAIS", pais.isEmpty() ? QVariant() : QVariant(pais));
}

void TfdCliFor::FormShow()
{
  // Reopens the table empty before the base shows the form, so the rows do not load ahead of the
  // filter chosen below.
  if (FFiltroAntesVisao && !Modulo->FiltroAplicado) {
    Modulo->CliFor->Close();
    Modulo->CliFor->SetSQLText(Modulo->SQLBaseCliFor + QStringLiteral(" AND 1 = 0"));
    Modulo->CliFor->Open();
  }
  TfQXSEdit::FormShow();
  if (FFiltroAntesVisao && !Modulo->FiltroAplicado) {
    TDlgFiltro filtro(this);
    filtro.SetName(QStringLiteral("FiltroCFO"));
    filtro.Caption = QStringLiteral("Filtro de Clientes / Fornecedores");
    filtro.TableInSelect = QStringLiteral("FCFO");
    filtro.CodColigada = QString::number(CurrentCodColigada());
    filtro.CodAplicacao = QXSApplication()->GetCodSistema();
    filtro.FiltraPorGlobais = true;
    filtro.IgnoraLookup = true;
    // Cancelling the filter closes the form, and Abort stops the rest of FormShow, which would
    // otherwise go on with a form being closed.
    if (!filtro.Execute()) {
      Close();
      Abort();
    }
    // Stored in the module, not in the form, so a later form on the same module skips the question
    // and keeps the rows already chosen.
    Modulo->FiltroAplicado = true;
    // The SQL is rebuilt from the base text, which drops the never-true condition. Permissions
    // narrow it by kind: a user without access to customers loses codes 1 and 3, so a record
    // marked as both is hidden as well and suppliers with code 2 remain.
    QStringList sql{Modulo->SQLBaseCliFor};
    TdmPeActions* acoes = dmPeActions();
    if (acoes && !acoes->PermiteCliente())
      sql << QStringLiteral(" AND ( PAGREC <> 1 AND PAGREC <> 3 )");
    if (acoes && !acoes->PermiteFornecedor())
      sql << QStringLiteral(" AND ( PAGREC <> 2 AND PAGREC <> 3 )");
    // The parentheses keep an OR inside the user's clause from reaching past the permission
    // conditions.
    if (!filtro.Clausula.trimmed().isEmpty())
      sql << QStringLiteral(" AND (") + filtro.Clausula + QStringLiteral(")");
    Modulo->CliFor->Close();
    Modulo->CliFor->SetSQLText(sql.join(QLatin1Char('\n')));
    Modulo->CliFor->Open();
  }
  // These calls come last because they read the record, its state and the permissions, which are
  // final once the filtered rows are open.
  AtualizaUltimosCodigos();
  AjustaLayoutPortugal();
  HabilitaGlobalPagRec();
  AjustaCategoria();
}

void TfdCliFor::FormClose(TCloseAction& Action)
{
  if (FPortugal)
    FrmMoradaPrincipal->Desconecta();
  TfQXSEdit::FormClose(Action);
}

void TfdCliFor::FormDestroy()
{
  // FAberto is set in FormCreate after the datasets are activated, so a form whose creation
  // stopped earlier does not release what it never took. Clearing it first keeps the release from
  // running twice and silences DoStateChange while the datasets go down.
  if (FAberto && Modulo) {
    FAberto = false;
    FrmMoradaPrincipal->Desconecta();
    Modulo->CliFor->AfterPost = FAfterPostAnterior;
    DeactivateDataSets({Modulo->CliFor});
    DeactivateDataSets(DataSetsAbertos());
  }
  TfQXSEdit::FormDestroy();
  // The dataset may still be open here, held by another user of the module; its document fields
  // must not keep the mask this form was using.
  if (Modulo && Modulo->CliFor->Active())
    for (const char* n : {"CGCCFO", "CEI"})
      if (TField* f = Modulo->CliFor->FindField(QString::fromLatin1(n)))
        f->EditMask.clear();
}

void TfdCliFor::ConfiguraFrameCEP()
{
  frameCEP->SetCampos(QStringLiteral("RUA"), QStringLiteral("CODETD"), QStringLiteral("CIDADE"),
                      QStringLiteral("BAIRRO"), QStringLiteral("COMPLEMENTO"));
}

void TfdCliFor::CliForAfterPost(TDataSet* D)
{
  // The earlier handler runs first, as it did before the form took over the event.
  if (FAfterPostAnterior)
    FAfterPostAnterior(D);
  // With cached updates a post has not yet reached the database, so there is no new last code to
  // read.
  if (!D->CachedUpdates())
    AtualizaUltimosCodigos();
}

// ---------------------------------------------------------------------------
// Buttons

void TfdCliFor::ValidaCampoAtual()
{
  if (!eProcurarPor || !eProcurarPor->isVisibleTo(this) || !eProcurarPor->isEnabled())
    return;
  // only a control of this form being edited has exit checks to run
  QWidget* atual = QApplication::focusWidget();
  if (!atual || atual == eProcurarPor || !isAncestorOf(atual))
    return;
  eProcurarPor->setFocus(Qt::OtherFocusReason);
  if (QApplication::focusWidget() != eProcurarPor)
    Abort();
}

void TfdCliFor::btnNovoClick()
{
  ValidaCampoAtual();
  TfQXSEdit::btnNovoClick();
  PageCtrl->setCurrentWidget(tsIdentificacao);
}

void TfdCliFor::btnSalvarClick()
{
  ValidaCampoAtual();
  SalvaComInscricaoMunicipal([this] { TfQXSEdit::btnSalvarClick(); });
}

void TfdCliFor::btnOKClick()
{
  ValidaCampoAtual();
  TfQXSEdit::btnOKClick();
}

void TfdCliFor::btnProcurarClick()
{
  // a taxpayer number is searched as it is stored
  if (TField* f = GetSearchField(); f && f->FieldName == QLatin1String("CGCCFO") && !eProcurar->text().isEmpty())
    eProcurar->setText(FormataCPFCNPJ(eProcurar->text()));
  // Calls the ancestor TfQXSDBChild directly rather than TfQXSEdit.
  TfQXSDBChild::btnProcurarClick();
}

void TfdCliFor::btnScrollClick(TAction* Sender)
{
  ValidaCampoAtual();
  TfQXSEdit::btnScrollClick(Sender);
  // The new row may belong to another category, so the controls are matched to it after the move.
  AjustaCategoria();
}

// Runs Salva with the Visible flag of INSCRMUNICIPAL matching whether its edit is enabled, then
// restores the flag on success and on failure alike. A closed dataset or a missing field skips the
// switch, and the save still runs.
void TfdCliFor::SalvaComInscricaoMunicipal(const std::function<void()>& Salva)
{
  TField* inscricao = Modulo->CliFor->Active() ? Modulo->CliFor->FindField(QStringLiteral("INSCRMUNICIPAL")) : nullptr;
  const bool visivel = inscricao && inscricao->Visible;
  if (inscricao)
    inscricao->Visible = cINSCRMUNICIPAL->isEnabled();
  try {
    Salva();
  } catch (...) {
    if (inscricao)
      inscricao->Visible = visivel;
    throw;
  }
  if (inscricao)
    inscricao->Visible = visivel;
}

// Stops the user from leaving the identification page without a code. The signal arrives after the
// page has changed, so FPaginaAtual remembers the page left behind: going from page 0 to 1 with no
// code gives anterior 0 and returns there.
void TfdCliFor::PageCtrlChanging(int Indice)
{
  if (FTrocandoPagina)
    return;
  const int anterior = FPaginaAtual;
  FPaginaAtual = Indice;
  if (PageCtrl->widget(anterior) != tsIdentificacao || Indice == anterior || !Modulo || !Modulo->CliFor->Active())
    return;
  // With no row and no insertion there is no code to demand, so the pages can be browsed freely.
  if (Modulo->CliFor->IsEmpty() && !Editando())
    return;
  // The edit's text is tested too, since a typed code may not have reached the field yet.
  if (Campo("CODCFO")->AsString().trimmed().isEmpty() && cCODCFO->text().trimmed().isEmpty()) {
    {
      // Going back emits the same signal again; the flag makes that nested call return at once,
      // and it is reset when the block ends, before the message appears.
      const QScopedValueRollback trocando(FTrocandoPagina, true);
      PageCtrl->setCurrentIndex(anterior);
      FPaginaAtual = anterior;
    }
    MessageDlg(QStringLiteral("O código do cliente/fornecedor deve ser preenchido."), mtError, mbOK);
    Abort();
  }
}

// ---------------------------------------------------------------------------
// Tax numbers

void TfdCliFor::cCGCCFOEnter()
{
  if (Modulo && Modulo->CliFor->Active())
    Modulo->AjustaMascaraDocumento(QStringLiteral("CGCCFO"));
}

void TfdCliFor::cCGCCFOExit()
{
  // The mask set on entry comes off first, so the text tested below does not contain the mask's
  // own characters.
  Modulo->LimpaMascara(QStringLiteral("CGCCFO"));
  TField* cgc = Campo("CGCCFO");
  const std::function<void(TField*)> validacao = cgc->OnValidate;
  // The field's own validation is suspended while the formatted number is written back, and
  // restored on both ways out.
  cgc->OnValidate = nullptr;
  try {
    if (!cCGCCFO->text().trimmed().isEmpty() && Editando()) {
      const QString valor = cgc->AsString().trimmed();
      // Foreign numbers stay as typed on the record, but CgcFormatado gets the formatted version
      // in either case. It is set before VerificaCategoria so that the module has the current
      // number when the category is checked.
      if (CfoPaisBrasil(Campo("PAIS")->AsString()))
        cgc->SetAsString(FormataCPFCNPJ(valor));
      Modulo->CgcFormatado = FormataCPFCNPJ(valor);
      VerificaCategoria();
      const int coligada = Campo("CODCOLIGADA")->AsInteger();
      const QString codigo = Campo("CODCFO")->AsString();
      const QString numero = cgc->AsString();
      // Rural producers may share a number when the parameter allows it, so for them the state
      // registration joins the comparison and the root check is left out.
      if (cPRODUTORRURAL->isChecked() && ParametrosPecuno()->PermiteCPFRepetDifIEProdRural)
        ConsisteCgcDuplicadoRural(coligada, codigo, numero, Campo("INSCRESTADUAL")->AsString(),
                                  Modulo->RespeitaCfoGlobal, true);
      else {
        ConsisteCgcDuplicado(coligada, codigo, numero, Modulo->RespeitaCfoGlobal, true);
        // The first ten characters are the root of a punctuated CNPJ: 12.345.678/0001-95 gives
        // 12.345.678, shared by the branches of one company.
        ConsisteCgcRaizDuplicada(coligada, codigo, numero.left(10), Modulo->RespeitaCfoGlobal, true);
      }
    }
  } catch (...) {
    cgc->OnValidate = validacao;
    throw;
  }
  cgc->OnValidate = validacao;
}

// Repeats the rural check when the registration changes, since the pair of number and registration
// is what it compares. An exception here keeps the focus in the field, through TCfoEdit.
void TfdCliFor::cINSCRESTADUALExit()
{
  if (!Editando())
    return;
  ConsisteCgcDuplicadoRural(Campo("CODCOLIGADA")->AsInteger(), Campo("CODCFO")->AsString(), Campo("CGCCFO")->AsString(),
                            Campo("INSCRESTADUAL")->AsString(), Modulo->RespeitaCfoGlobal, true);
}

void TfdCliFor::cCEIEnter()
{
  if (Modulo && Modulo->CliFor->Active())
    Modulo->AjustaMascaraDocumento(QStringLiteral("CEI"));
}

// Follows the same steps as cCGCCFOExit, with the mask off first and validation suspended, but
// just formats the number: no category or duplicate check follows.
void TfdCliFor::cCEIExit()
{
  Modulo->LimpaMascara(QStringLiteral("CEI"));
  TField* cei = Campo("CEI");
  const std::function<void(TField*)> validacao = cei->OnValidate;
  cei->OnValidate = nullptr;
  try {
    if (!cCEI->text().trimmed().isEmpty() && Editando() && CfoPaisBrasil(Campo("PAIS")->AsString()))
      cei->SetAsString(FormataCPFCNPJ(cei->AsString().trimmed()));
  } catch (...) {
    cei->OnValidate = validacao;
    throw;
  }
  cei->OnValidate = validacao;
}

// Runs the module's category check, and ConsisteCategoriaCliFor decides how strict it is: when on,
// the error goes up and refuses the exit of the tax number field; when off, it becomes a warning
// and the user may go on.
void TfdCliFor::VerificaCategoria()
{
  try {
    Modulo->ConsisteCategoria();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    if (ParametrosPecuno()->ConsisteCategoriaCliFor)
      throw;
    MessageDlg(e.Message(), mtWarning, mbOK);
  }
}

void TfdCliFor::btnCFOExistenteClick()
{
  if (cCGCCFO->text().trimmed().isEmpty()) {
    // The button is checkable and the click has already pressed it down, so it is released when
    // there is nothing to list.
    btnCFOExistente->setChecked(false);
    ShowMessage(QStringLiteral("Nenhum CNPJ/CPF/CEI foi digitado"));
    return;
  }
  if (btnCFOExistente->isChecked()) {
    pnlCFOExistente->raise();
    pnlCFOExistente->setVisible(true);
    grdCFOExistente->setVisible(true);
    PrepareQuery(qCFOExistente, true);
    // The parameters are read when the query opens. Releasing the button closes it, so the next
    // press searches with the number then on the record.
    if (!qCFOExistente->Active()) {
      qCFOExistente->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
      qCFOExistente->ParamByName(QStringLiteral("CGCCFO"))->SetAsString(Campo("CGCCFO")->AsString());
      qCFOExistente->ParamByName(QStringLiteral("CODCFO"))->SetAsString(Campo("CODCFO")->AsString());
      qCFOExistente->ParamByName(QStringLiteral("CODCOLCFO"))->SetAsInteger(Campo("CODCOLIGADA")->AsInteger());
      qCFOExistente->Open();
    }
  } else {
    pnlCFOExistente->setVisible(false);
    grdCFOExistente->setVisible(false);
    qCFOExistente->Close();
  }
}

// ---------------------------------------------------------------------------
// Category, kind, global rows and last codes

void TfdCliFor::Zera(const char* Nome, const QVariant& Valor)
{
  TField* f = Campo(Nome);
  if (Valor.isNull()) {
    if (!f->IsNull())
      f->Clear();
  } else if (f->IsNull() || f->AsVariant() != Valor)
    f->SetAsVariant(Valor);
}

// Enables controls by category and, while editing, empties the fields that no longer apply. With F
// the identity data stays and OPTANTEPELOSIMPLES and ORGAOPUBLICO go to 0; with J the identity
// data is cleared and both flags are kept. An empty category counts as neither, so the identity
// data and OPTANTEPELOSIMPLES are cleared while ORGAOPUBLICO stays available.
void TfdCliFor::AjustaCategoria()
{
  if (!Modulo || !Modulo->CliFor->Active())
    return;
  const QString categoria = Campo("PESSOAFISOUJUR")->AsString();
  const bool fisica = categoria == QLatin1String("F");
  const bool juridica = categoria == QLatin1String("J");
  const bool edicao = CfoEmEdicao(Modulo->CliFor);
  grpIdentidade->setEnabled(fisica);
  for (QLabel* l : {lCIDENTIDADE, lCI_ORGAO, lCI_UF})
    l->setEnabled(fisica);
  cOPTANTEPELOSIMPLES->setEnabled(juridica);
  lTELEFONECOMERCIAL->setVisible(fisica);
  cTELEFONECOMERCIAL->setVisible(fisica);
  lNUMDEPENDENTES->setEnabled(fisica);
  cNUMDEPENDENTES->setEnabled(fisica);
  cORGAOPUBLICO->setEnabled(!fisica);
  // Browsing must not alter the record; past this point fields are written.
  if (!edicao)
    return;
  if (!fisica) {
    Zera("CIDENTIDADE", QVariant());
    Zera("CI_ORGAO", QVariant());
    Zera("CI_UF", QVariant());
    Zera("NUMDEPENDENTES", 0);
    cNUMDEPENDENTES->update();
  }
  if (!juridica)
    Zera("OPTANTEPELOSIMPLES", 0);
  if (fisica)
    Zera("ORGAOPUBLICO", 0);
}

void TfdCliFor::cPAGRECExit()
{
  if (Editando())
    Modulo->ConsistePagRec();
}

void TfdCliFor::cPESSOAFISOUJURExit()
{
  if (Editando())
    VerificaCategoria();
}

void TfdCliFor::cCODCOLIGADAClick() { AtualizaUltimosCodigos(); }

// The global box is open just while a new record is being inserted, because CODCOLIGADA is part of
// the key, and only where both settings accept global records. The kind can be chosen when no
// actions module exists or the user may handle both customers and suppliers.
void TfdCliFor::HabilitaGlobalPagRec()
{
  if (!Modulo)
    return;
  cCODCOLIGADA->setEnabled(Modulo->RespeitaCfoGlobal && ParametrosPecuno()->AceitaCfoGlobal &&
                           Modulo->CliFor->State() == dsInsert);
  TdmPeActions* acoes = dmPeActions();
  cPAGREC->setEnabled(!acoes || (acoes->PermiteCliente() && acoes->PermiteFornecedor()));
}

void TfdCliFor::AtualizaUltimosCodigos()
{
  const bool global = cCODCOLIGADA->isChecked();
  lUltimoCli->setText(global ? QStringLiteral("Último Cliente Global:") : QStringLiteral("Último Cliente:"));
  lUltimoFor->setText(global ? QStringLiteral("Último Fornecedor Global:") : QStringLiteral("Último Fornecedor:"));
  // Global codes are kept under company 0. The strings start empty, and the boxes show what the
  // two parameters leave in them.
  const int coligada = global ? 0 : CurrentCodColigada();
  QString cliente, fornecedor;
  LeParametro(1022, cliente, coligada);
  LeParametro(1023, fornecedor, coligada);
  eUltimoCli->setText(cliente);
  eUltimoFor->setText(fornecedor);
}

// A null Field stands for a change of the whole record, so both the category and the caption are
// refreshed; a named field matters here only when it is the category itself.
void TfdCliFor::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  TDataSet* d = GetDataSet();
  if (!d || !d->Active())
    return;
  if (!Field || Field->FieldName == QLatin1String("PESSOAFISOUJUR"))
    AjustaCategoria();
  if (!Field && !d->IsEmpty())
    SetCaption(d->FieldByName(QStringLiteral("NOME"))->AsString());
}

void TfdCliFor::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  // State changes also arrive while the form is being created or destroyed, when the module may
  // not be ready.
  if (FAberto)
    HabilitaGlobalPagRec();
}

// ---------------------------------------------------------------------------
// Address

void TfdCliFor::cLOOKCODETDEnter() { FEstadoAnterior = Editando() ? Campo("CODETD")->AsString() : QString(); }

// City and municipality belong to a state, so they are cleared when it changes: going from SP to
// RJ empties both, while leaving with SP still there keeps them. The new state is then remembered,
// so a second exit does not clear what was filled in since.
void TfdCliFor::cLOOKCODETDExit()
{
  if (!Editando() || Campo("CODETD")->AsString() == FEstadoAnterior)
    return;
  Campo("CIDADE")->Clear();
  Campo("CODMUNICIPIO")->Clear();
  FEstadoAnterior = Campo("CODETD")->AsString();
}

void TfdCliFor::FiltraMunicipio() { cMunicipio->SetFilter(FiltroMunicipioEstado(cLOOKCODETD->Text().trimmed())); }

// Leaving the postcode runs the same search as its button, provided the user could have pressed
// it.
void TfdCliFor::frameCEPedtCEPExit()
{
  if (frameCEP->BtnPesquisarCEP->isVisible() && frameCEP->BtnPesquisarCEP->isEnabled())
    CEPPesquisado();
}

// ---------------------------------------------------------------------------
// Focus events

void TfdCliFor::AoSair(QWidget* Grupo, std::function<void()> Acao)
{
  FAoSair.insert(Grupo, std::move(Acao));
  QList<QWidget*> controles = Grupo->findChildren<QWidget*>();
  controles << Grupo;
  for (QWidget* w : controles) {
    FGrupoDe.insert(w, Grupo);
    // Registering the same widget through both AoEntrar and AoSair is harmless: Qt keeps one entry
    // per filter object, so the event is not seen twice.
    w->installEventFilter(this);
  }
}

void TfdCliFor::AoEntrar(QWidget* Controle, std::function<void()> Acao)
{
  FAoEntrar.insert(Controle, std::move(Acao));
  QList<QWidget*> controles = Controle->findChildren<QWidget*>();
  controles << Controle;
  for (QWidget* w : controles) {
    FGrupoDe.insert(w, Controle);
    w->installEventFilter(this);
  }
}

// Turns the focus events of single widgets into entry and exit of a group. FGrupoDe maps a widget
// to its group and FDentro holds the groups that have the focus, so moving between two children of
// one group fires neither action.
bool TfdCliFor::eventFilter(QObject* Watched, QEvent* Event)
{
  const bool entra = Event->type() == QEvent::FocusIn;
  const bool sai = Event->type() == QEvent::FocusOut;
  QWidget* grupo = entra || sai ? FGrupoDe.value(Watched) : nullptr;
  const bool cep = sai && Watched == frameCEP->edtCEP;
  if (!grupo && !cep)
    return TfQXSEdit::eventFilter(Watched, Event);
  if (entra && !FDentro.contains(grupo)) {
    FDentro.insert(grupo);
    if (FAoEntrar.contains(grupo))
      QX_GUARD(FAoEntrar.value(grupo)());
  }
  if (!sai)
    return TfQXSEdit::eventFilter(Watched, Event);
  // the control's own exit (its value reaches the record) runs before the form's
  if (TfQXSEdit::eventFilter(Watched, Event))
    return true;
  // Delivers the event to the control by hand, so that its exit work is finished before the
  // actions below read the record. That is why the method ends by returning true: otherwise Qt
  // would deliver the same event a second time.
  Watched->event(Event);
  if (cep)
    QX_GUARD(frameCEPedtCEPExit());
  // Qt has already updated the focus widget when FocusOut is sent, so this is where the focus
  // went. Null, as when another application comes forward, counts as having left the group.
  QWidget* foco = QApplication::focusWidget();
  if (grupo && FDentro.contains(grupo) && !(foco && (foco == grupo || grupo->isAncestorOf(foco)))) {
    // Removed before the action runs, so a focus change caused by the action, such as a message
    // box, cannot start it again.
    FDentro.remove(grupo);
    if (FAoSair.contains(grupo))
      QX_GUARD(FAoSair.value(grupo)());
  }
  return true;
}
