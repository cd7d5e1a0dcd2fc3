/*
 * Builds the edit form for one third-party invoice and the movement form's page that lists such
 * invoices. TMovNFTerceiros reserves an empty page when constructed; Ajusta later reads the
 * movement type to decide whether the page is filled and shown, and points it at the current data
 * set. List and form work on the same rows: the panel's link callback creates one form on first
 * use, keeps it in a file-level pointer and binds it again through Vincula at each request.
 */
#include "MDdNFTerceiros.h"
#include "MDdPaginaControles.h"
#include "MDuBuscaMov.h"
#include "MDCacheTMV.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSEditLinha.h"
#include "QXSGeneral.h"
#include "QXSLookupSearch.h"
#include "QXSViewTools.h"
#include "db/TDataSet.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Filled by the first link request and reset by the form's destructor, so a form destroyed with
// its owner is created anew at the next request rather than reached through a dangling pointer.
TfdNFTerceiros* fdNFTerceiros = nullptr;

TQXSLookupSearchKey* NfBusca(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, const char* Tabela,
                             const char* Chave, const char* Lista, const char* Dica)
{
  TQXSLookupSearchKey* k = NovaBuscaMov(Pai, Nome, Tabela, Chave, Lista);
  k->HintField = QString::fromLatin1(Dica);
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campo));
  return k;
}

// What is typed shows and is kept in capitals.
void Maiusculas(TQXSDBEdit* E)
{
  // textEdited fires for the user's typing but not for setText, so the setText below does not call
  // this handler again and values loaded from the data set keep their case.
  QObject::connect(E, &QLineEdit::textEdited, E, [E](const QString& Texto) {
    const QString maior = Texto.toUpper();
    if (maior == Texto)
      return;
    // setText sends the cursor to the end. Typing b between A and C gives "AbC" with the cursor at
    // 2; the text becomes "ABC" and the cursor goes back to 2, so typing in the middle can go on.
    const int pos = E->cursorPosition();
    E->setText(maior);
    E->setCursorPosition(pos);
  });
}

}  // namespace

TfdNFTerceiros::TfdNFTerceiros(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdNFTerceiros"));
  SetCaption(QStringLiteral("Notas Fiscais de Terceiros"));
  HelpContext = 5081;
  ControlUpdates = false;
  ShareMainDataSet = false;
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(pagina, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(pagina);
  auto* tdo = new QWidget(pagina);
  auto* h = new QHBoxLayout(tdo);
  h->setContentsMargins(0, 0, 0, 0);
  // Both lookups write the same CODTDO field; one lists the code first, the other the description,
  // so the type can be picked either way.
  cCODTDO = NfBusca(tdo, "cCODTDO", dsChild, "CODTDO", "FTDO", "CODTDO", "CODTDO;DESCRICAO", "DESCRICAO");
  cDESCTDO = NfBusca(tdo, "cDESCTDO", dsChild, "CODTDO", "FTDO", "CODTDO", "DESCRICAO;CODTDO", "DESCRICAO");
  cCODTDO->setMaximumWidth(140);
  h->addWidget(cCODTDO);
  h->addWidget(cDESCTDO, 1);
  f->addRow(QStringLiteral("Tipo de Documento:"), tdo);
  cDOCINI = AdicionaEditDB(pagina, f, "cDOCINI", QStringLiteral("Nº Documento:"), dsChild, "DOCINI");
  cINSCRESTADUAL =
      AdicionaEditDB(pagina, f, "cINSCRESTADUAL", QStringLiteral("Inscrição Estadual:"), dsChild, "INSCRESTADUAL");
  cMOTIVOREF = AdicionaEditDB(pagina, f, "cMOTIVOREF", QStringLiteral("Motivo de Referência:"), dsChild, "MOTIVOREF");
  cSERIEDOC = AdicionaEditDB(pagina, f, "cSERIEDOC", QStringLiteral("Série:"), dsChild, "SERIEDOC");
  cSUBSERIE = AdicionaEditDB(pagina, f, "cSUBSERIE", QStringLiteral("Sub-Série:"), dsChild, "SUBSERIE");
  Maiusculas(cSERIEDOC);
  Maiusculas(cSUBSERIE);
  cDATAEMISSAO = new TQXSDBEditDate(pagina);
  cDATAEMISSAO->setObjectName(QStringLiteral("cDATAEMISSAO"));
  cDATAEMISSAO->SetDataSource(dsChild);
  cDATAEMISSAO->SetDataField(QStringLiteral("DATAEMISSAO"));
  cDATAEMISSAO->setMaximumWidth(120);
  f->addRow(QStringLiteral("Data de Emissão:"), cDATAEMISSAO);
  cVALORTOTAL = AdicionaEditDB(pagina, f, "cVALORTOTAL", QStringLiteral("Valor:"), dsChild, "VALORTOTAL");
  cCNPJCPFCEI = AdicionaEditDB(pagina, f, "cCNPJCPFCEI", QStringLiteral("CNPJ / CPF / CEI:"), dsChild, "CNPJCPFCEI");
  cUF = NfBusca(pagina, "cUF", dsChild, "UF", "GETD", "CODETD", "CODETD;NOME", "NOME");
  cUF->setMaximumWidth(160);
  f->addRow(QStringLiteral("UF:"), cUF);
  cOBSERVACAO = AdicionaEditDB(pagina, f, "cOBSERVACAO", QStringLiteral("Observação:"), dsChild, "OBSERVACAO");
  resize(620, 460);
}

TfdNFTerceiros::~TfdNFTerceiros()
{
  // Another instance going away must not clear the pointer to the one in use.
  if (fdNFTerceiros == this)
    fdNFTerceiros = nullptr;
}

// Runs at each link request, so the company filter and the data set are those current at that
// moment. Only the two document type lookups are filtered; cUF is not limited by company.
void TfdNFTerceiros::Vincula(TDataSet* NFTerceiros)
{
  const QString coligada = FiltroCodColigada(QXSApplication()->GetCodColigada());
  for (TQXSLookupSearchKey* k : {cCODTDO, cDESCTDO})
    k->SetFilter(coligada);
  dsChild->SetDataSet(NFTerceiros);
  dsChild->AutoEdit = true;
  ControlUpdates = false;
  SetMainDataSource(dsChild);
  UpdateToolbar();
}

TMovNFTerceiros::TMovNFTerceiros(TfdMDMovimento* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("NFTerceiros"));
  dsNfTerceiros = new TQXSDataSource(this);
  dsNfTerceiros->setObjectName(QStringLiteral("dsNfTerceiros"));
  // Stays empty until Cria gives it a layout; until then it only holds the tab's place.
  tsNFTerceiros = new QWidget;
  tsNFTerceiros->setObjectName(QStringLiteral("tsNFTerceiros"));
  Form->ReservaAba(tsNFTerceiros, QStringLiteral("NF Terceiros"));
}

void TMovNFTerceiros::Cria()
{
  // The grid pointer doubles as the "already built" mark, since Ajusta may call this many times
  // and a widget takes only one layout.
  if (grdNFTerceiros)
    return;
  auto* v = new QVBoxLayout(tsNFTerceiros);
  fNFTerceiros = new TQXSViewPanel(tsNFTerceiros);
  fNFTerceiros->setObjectName(QStringLiteral("fNFTerceiros"));
  fNFTerceiros->ModalLinkForm = true;
  fNFTerceiros->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    // The form is created and bound even when R is null; in that case the caller gets just the
    // class through C.
    if (!fdNFTerceiros)
      fdNFTerceiros = CreateForm<TfdNFTerceiros>(FForm);
    fdNFTerceiros->Vincula(dsNfTerceiros->DataSet());
    C = FormClassOf<TfdNFTerceiros>();
    if (!R.IsNull())
      R.Assign(fdNFTerceiros);
  };
  grdNFTerceiros = new TQXSDBGrid(tsNFTerceiros);
  grdNFTerceiros->setObjectName(QStringLiteral("grdNFTerceiros"));
  // Cells can't be typed in; rows are changed through the linked form.
  grdNFTerceiros->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdNFTerceiros->SetDataSource(dsNfTerceiros);
  for (const auto& [campo, titulo] :
       {std::pair{"CODTDO", "Tipo de Documento"}, std::pair{"DOCINI", "Nº Documento"}, std::pair{"SERIEDOC", "Série"},
        std::pair{"DATAEMISSAO", "Data de Emissão"}, std::pair{"VALORTOTAL", "Valor"},
        std::pair{"CNPJCPFCEI", "CNPJ / CPF / CEI"}, std::pair{"UF", "UF"}})
    grdNFTerceiros->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
  fNFTerceiros->SetDBGrid(grdNFTerceiros);
  v->addWidget(fNFTerceiros);
  v->addWidget(grdNFTerceiros, 1);
  pagina::AjustaFeitos(FForm, tsNFTerceiros);
  pagina::MostraFilhos(tsNFTerceiros);
}

void TMovNFTerceiros::Ajusta()
{
  TdmMovimento* m = dmMovimentoI;
  TTMV* t = m ? m->GetTmv() : nullptr;
  const TTMVItem* i = t ? t->ProcuraCampo(QStringLiteral("REGISTRARNFTERCEIROS")) : nullptr;
  // A missing module, type or field, a null value and any number other than 1 all count as "does
  // not register", which hides the page.
  const bool registra = i && !i->Nulo() && i->GetAsInteger() == 1;
  // the list is made when a type that registers them first shows the page
  if (registra)
    Cria();
  // Done whether or not the page shows; with no movement module the source is detached, so the
  // grid does not hold on to an old data set.
  dsNfTerceiros->SetDataSet(m ? m->DataSetPorNome(QStringLiteral("TNFTerceiros")) : nullptr);
  FForm->MostraAba(tsNFTerceiros, registra);
}
