/*
 * Lists the branches and edits one of them, with a second set of controls and tables for Portugal.
 * TfdFilial works on dmQXSData->Filial; under Portugal it acquires TdmPortugal, which keeps a
 * GFILIALPT extension row beside the branch, and adds a TfdFilialPT page to edit it. The two rows
 * move together: editing the extension puts the branch in edit, saving the branch posts the
 * extension, and AcompanhaFilial realigns the extension when the branch's state or row changes.
 * Closing must undo this in order, page and frame before the module.
 */
#include "Filial.h"
#include "QXSApplication.h"
#include "CadastrosShell.h"
#include "PLFrameCEP.h"
#include "PLFrameMorada.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSDataLkp.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSBusiness.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

TdmPortugal* dmPortugal = nullptr;
TfvFilial* fvFilial = nullptr;
TfdFilial* fdFilial = nullptr;

namespace {
constexpr int kFilialTag = 100008;

// The query comes back closed and belongs to Owner. Live is true for the tables edited through the
// query and false for the two code lists.
TQXSQuery* FilConsulta(QObject* Owner, const char* Name, const QString& SQL, bool Live)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Name));
  q->SetSQLText(SQL);
  q->RequestLive = Live;
  q->DatabaseName = DefaultDatabaseName;
  return q;
}

bool FilEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// A code typed in an edit or chosen from a list (the list is shown when its data set is
// given at creation of the form).
TQXSDBEdit* FilListaOuCodigo(QWidget* Pai, QFormLayout* L, const char* NomeEdit, const char* NomeLista,
                             const QString& Rotulo, TDataSource* Fonte, const char* Campo, const char* Chave,
                             const char* Campos, TQXSDBLookupComboBox*& Lista)
{
  // Edit and list share one row of the form, with the list hidden and not bound to Campo. Unless
  // FilUsaLista is called later, the edit stays the way to enter the code.
  auto* w = new QWidget(Pai);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  auto* e = new TQXSDBEdit(w);
  e->setObjectName(QString::fromLatin1(NomeEdit));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  Lista = new TQXSDBLookupComboBox(w);
  Lista->setObjectName(QString::fromLatin1(NomeLista));
  Lista->SetKeyField(QString::fromLatin1(Chave));
  Lista->SetListField(QString::fromLatin1(Campos));
  Lista->setVisible(false);
  h->addWidget(e, 1);
  h->addWidget(Lista, 1);
  L->addRow(Rotulo, w);
  return e;
}

// Shows the list instead of the edit when the lookup data set is there.
void FilUsaLista(TQXSDBEdit* Edit, TQXSDBLookupComboBox* Lista, TDataSet* Dados)
{
  if (!Dados)
    return;
  // This activation belongs to the form, whose FormDestroy must deactivate the same data set.
  ActivateDataSets({Dados});
  Lista->SetListDataSet(Dados);
  Lista->SetDataSource(Edit->DataSource());
  Lista->SetDataField(Edit->DataField());
  Lista->setVisible(true);
  Edit->setVisible(false);
}

// The label and edit mask of the branch's number, from the company's number.
void FilMascaraCGC(TField* Campo, QLabel* Rotulo, const QString& CGCColigada)
{
  // The first kind that accepts the company's number wins, in the order CPF, CNPJ, CEI. A company
  // registered by CPF, for example, gives its branches the label CPF: and a mask of 11 digits.
  if (ValidaCPF(CGCColigada)) {
    Rotulo->setText(QStringLiteral("CPF:"));
    Campo->EditMask = QStringLiteral("999.999.999-99;1; ");
  } else if (ValidaCNPJ(CGCColigada)) {
    Rotulo->setText(QStringLiteral("CNPJ:"));
    Campo->EditMask = QStringLiteral("99.999.999/9999-99;1; ");
  } else if (ValidaDocumento12(CGCColigada)) {
    Rotulo->setText(QStringLiteral("CEI:"));
    Campo->EditMask = QStringLiteral("99-999-99.999/99;1; ");
  } else {
    // a company without a valid number: the branch's own CNPJ
    Rotulo->setText(QStringLiteral("CNPJ:"));
    Campo->EditMask = QStringLiteral("99.999.999/9999-99;1; ");
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Portuguese registries

TdmPortugal::TdmPortugal(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmPortugal"));
  Freguesia = FilConsulta(this, "Freguesia", QStringLiteral("SELECT * FROM GFREGUESIAPT ORDER BY CODIGO "), true);
  CodigoPostal =
      FilConsulta(this, "CodigoPostal", QStringLiteral("SELECT * FROM GCODIGOPOSTALPT ORDER BY CODIGO"), true);
  FilialPT = FilConsulta(this, "FilialPT",
                         QStringLiteral("SELECT * FROM GFILIALPT  WHERE CODCOLIGADA = :CODCOLIGADA AND       "
                                        "         CODFILIAL = :CODFILIAL"),
                         true);
  LookNatJuridica =
      FilConsulta(this, "LookNatJuridica", QStringLiteral("SELECT CODCLIENTE, DESCRICAO FROM GNATJURIDICAPT"), false);
  LookCodAtividade =
      FilConsulta(this, "LookCodAtividade", QStringLiteral("SELECT CODCLIENTE, DESCRICAO FROM GCODATIVIDADEPT"), false);

  // The handlers below hold this pointer, so the branch data set has to outlive FilialPT.
  TDataSet* filial = dmQXSData->Filial;
  FilialPT->BeforeOpen = [filial](TDataSet* D) {
    auto* q = static_cast<TQXSQuery*>(D);
    // Without a current branch both keys become -1, so the query still opens with its parameters
    // set.
    const bool ativo = filial->Active() && !filial->IsEmpty();
    q->ParamByName(QStringLiteral("CODCOLIGADA"))
        ->SetValue(ativo ? filial->FieldByName(QStringLiteral("CODCOLIGADA"))->Value() : QVariant(-1));
    q->ParamByName(QStringLiteral("CODFILIAL"))
        ->SetValue(ativo ? filial->FieldByName(QStringLiteral("CODFILIAL"))->Value() : QVariant(-1));
  };
  // A new extension row starts with the keys of the current branch; AposGravar sets them again at
  // saving, when a new branch's code may be a different one.
  FilialPT->OnNewRecord = [filial](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetValue(filial->FieldByName(QStringLiteral("CODCOLIGADA"))->Value());
    D->FieldByName(QStringLiteral("CODFILIAL"))->SetValue(filial->FieldByName(QStringLiteral("CODFILIAL"))->Value());
  };
  // a change of the extension row is a change of the branch
  const auto marcaFilial = [filial](TDataSet*) {
    // The state test keeps a branch already in insertion or edit as it is. AcompanhaFilial relies
    // on this when it inserts the extension row itself.
    if (filial->Active() && !FilEditando(filial))
      filial->Edit();
  };
  FilialPT->AfterInsert = marcaFilial;
  FilialPT->AfterEdit = marcaFilial;
  FilialPT->AfterDelete = marcaFilial;
  for (TDataSet* d : {static_cast<TDataSet*>(Freguesia), static_cast<TDataSet*>(CodigoPostal)}) {
    const auto reabre = [this](TDataSet* D) { Reabre(D); };
    d->AfterPost = reabre;
    d->AfterCancel = reabre;
    d->AfterDelete = reabre;
  }
  // the extension row is written with the branch, in its transaction
  dmQXSData->Filial->AposGravar = [this](TDataSet* D) {
    // A closed extension, as when the page is not connected, or one without a pending change
    // leaves the branch's save alone.
    if (!FilialPT->Active() || !FilEditando(FilialPT))
      return;
    // The keys come from the branch just written, so the extension cannot keep a code typed
    // earlier and changed before saving.
    FilialPT->FieldByName(QStringLiteral("CODCOLIGADA"))
        ->SetValue(D->FieldByName(QStringLiteral("CODCOLIGADA"))->Value());
    FilialPT->FieldByName(QStringLiteral("CODFILIAL"))->SetValue(D->FieldByName(QStringLiteral("CODFILIAL"))->Value());
    FilialPT->Post();
  };
}

TdmPortugal::~TdmPortugal()
{
  // AposGravar captures this module, so it must be detached before the module goes. dmQXSData is
  // tested because it may already be gone.
  if (dmQXSData)
    dmQXSData->Filial->AposGravar = nullptr;
  // The global is cleared just when it points here, so another instance's pointer survives.
  if (dmPortugal == this)
    dmPortugal = nullptr;
}

void TdmPortugal::Reabre(TDataSet* DataSet)
{
  // The code is read before Close, while the row is still there. After a deletion it is the code
  // of the row the cursor landed on; a null code leaves the cursor where Open puts it.
  TField* f = DataSet->FindField(QStringLiteral("CODIGO"));
  const QVariant codigo = f ? f->Value() : QVariant();
  // the controls see the close and the open: the fields of the reopened table are new
  DataSet->Close();
  DataSet->Open();
  if (!codigo.isNull())
    DataSet->Locate(QStringLiteral("CODIGO"), codigo);
}

// ---------------------------------------------------------------------------------------
// List

TfvFilial::TfvFilial(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvFilial"));
  SetCaption(QStringLiteral("Filiais"));
  Tag = kFilialTag;
  HelpContext = 30037;
  ChildCtrl->FormID = QStringLiteral("101020");
}

void TfvFilial::FormCreate()
{
  dsChild->SetDataSet(dmQXSData->Filial);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  for (const char* c : {"CODFILIAL", "NOMEFANTASIA", "CGC", "NOME", "INSCRICAOESTADUAL", "TELEFONE", "FAX", "EMAIL",
                        "RUA", "NUMERO", "COMPLEMENTO", "BAIRRO", "CIDADE", "ESTADO", "PAIS", "CEP", "CONTATO"}) {
    // Under Portugal the state registration is not used, so its column is left out, just as the
    // edit form hides its edit.
    if (PlenorbQX()->IsPortugal() && qstrcmp(c, "INSCRICAOESTADUAL") == 0)
      continue;
    TColumn* coluna = Grid->AddColumn(QString::fromLatin1(c));
    // the number whole, in its mask
    if (qstrcmp(c, "CGC") == 0)
      coluna->SetWidth(Grid->fontMetrics().horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 16);
  }
}

void TfvFilial::FormShow()
{
  TfQXSView::FormShow();
  TDataSet* ds = GetDataSet();
  TField* cgc = ds && ds->Active() ? ds->FindField(QStringLiteral("CGC")) : nullptr;
  if (!cgc)
    return;
  if (PlenorbQX()->IsPortugal()) {
    cgc->EditMask.clear();
    return;
  }
  for (int i = 0; i < Grid->ColumnCount(); ++i) {
    TColumn* col = Grid->Columns(i);
    if (col->FieldName != QLatin1String("CGC"))
      continue;
    // Keeps up to four characters of the title from its fifth on. A title of four characters or
    // fewer leaves nothing, and trimmed then drops the blank after the kind.
    const QString resto = col->Title.Caption.mid(4, 4);
    // without a branch number (no branch yet) the company's number tells the kind
    const QString numero = cgc->AsString().trimmed();
    TField* coligada = dmQXSData->Coligada->Active() ? dmQXSData->Coligada->FindField(QStringLiteral("CGC")) : nullptr;
    // The length counts the punctuation: 000.000.000-00 has 14 characters and is taken as a CPF,
    // 00.000.000/0000-00 has 18 and is taken as a CNPJ. With no branch number, a company number
    // that is a valid CPF gives CPF, otherwise CNPJ.
    const bool cnpj =
        numero.isEmpty() ? !ValidaCPF(SomenteDigitos(coligada ? coligada->AsString() : QString())) : numero.size() > 14;
    if (cnpj) {
      cgc->EditMask = QStringLiteral("99.999.999/9999-99;1; ");
      col->Title.Caption = (QStringLiteral("CNPJ ") + resto).trimmed();
    } else {
      cgc->EditMask = QStringLiteral("999.999.999-99;1; ");
      col->Title.Caption = (QStringLiteral("CPF ") + resto).trimmed();
    }
  }
}

// ---------------------------------------------------------------------------------------
// Edit form

TfdFilial::TfdFilial(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdFilial"));
  SetCaption(QStringLiteral("Filial"));
  Tag = kFilialTag;
  ChildCtrl->FormID = QStringLiteral("101021");
  ChildCtrl->OnChangeCaption = [](QObject*, QString& Caption) { Caption = dmQXSData->TituloFilial(); };

  tsIdentificacao = qxcad::Pagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), 30039);
  auto* id = new QFormLayout(tsIdentificacao);
  cCODFILIAL = qxcad::Edit(tsIdentificacao, id, "cCODFILIAL", QStringLiteral("Código:"), dsChild, "CODFILIAL");
  qxcad::Edit(tsIdentificacao, id, "cNOMEFANTASIA", QStringLiteral("Nome Fantasia:"), dsChild, "NOMEFANTASIA");
  qxcad::Edit(tsIdentificacao, id, "cNOME", QStringLiteral("Nome:"), dsChild, "NOME");
  // The label is kept because FormCreate rewrites it: NIF: for Portugal, else the kind found by
  // FilMascaraCGC.
  cCGC = qxcad::Edit(tsIdentificacao, id, "cCGC", QStringLiteral("CNPJ:"), dsChild, "CGC", &lCGC);
  cINSCRICAOESTADUAL = qxcad::Edit(tsIdentificacao, id, "cINSCRICAOESTADUAL", QStringLiteral("Inscrição Estadual:"),
                                   dsChild, "INSCRICAOESTADUAL", &lInscricaoEstadual);
  qxcad::Edit(tsIdentificacao, id, "cCONTATO", QStringLiteral("Contato:"), dsChild, "CONTATO");
  qxcad::Edit(tsIdentificacao, id, "cTELEFONE", QStringLiteral("Telefone:"), dsChild, "TELEFONE");
  qxcad::Edit(tsIdentificacao, id, "cFAX", QStringLiteral("Fax:"), dsChild, "FAX");
  qxcad::Edit(tsIdentificacao, id, "cEMAIL", QStringLiteral("E-mail:"), dsChild, "EMAIL");
  cCODCALENDARIO =
      FilListaOuCodigo(tsIdentificacao, id, "cCODCALENDARIO", "cLookupCalendario", QStringLiteral("Calendário:"),
                       dsChild, "CODCALENDARIO", "CODIGO", "CODIGO;NOME", cLookupCalendario);
  chkProdutorRural =
      qxcad::Check(tsIdentificacao, id, "chkProdutorRural", QStringLiteral("Produtor Rural"), dsChild, "PRODUTORRURAL");

  Logo = new qxcad::TLogoBox(
      tsIdentificacao, QStringLiteral("Alterar Logo"), "GFILIAL", []() -> TDataSet* { return dmQXSData->LogoFilial; },
      []() -> TDataSet* { return dmQXSData->Filial; });
  id->addRow(Logo);
  imgLogo = Logo->Imagem;
  btnAlterarLogo = Logo->Alterar;
  btnExcluirLogo = Logo->Excluir;
  chkStretch = Logo->Ajustar;

  tsEndereco = qxcad::Pagina(PageCtrl, "tsEndereco", QStringLiteral("Endereço"), 30040);
  auto* te = new QVBoxLayout(tsEndereco);
  // Two address layouts share the page: this frame for Portugal, pnlEndereco otherwise. FormCreate
  // shows the frame and hides the panel when Portugal is set.
  FrmMorada = new TFrmMorada(tsEndereco);
  FrmMorada->setVisible(false);
  te->addWidget(FrmMorada);
  pnlEndereco = new QWidget(tsEndereco);
  pnlEndereco->setObjectName(QStringLiteral("pnlEndereco"));
  te->addWidget(pnlEndereco);
  te->addStretch();
  auto* en = new QFormLayout(pnlEndereco);
  FrmCEP = new TFrmCEP(pnlEndereco);
  FrmCEP->SetDataSource(dsChild);
  FrmCEP->SetDataField(QStringLiteral("CEP"));
  en->addRow(FrmCEP);
  qxcad::EditsEndereco(pnlEndereco, en, dsChild);
  qxcad::Edit(pnlEndereco, en, "cPAIS", QStringLiteral("País:"), dsChild, "PAIS");
  // the state from its list when the lookup module is there, else typed
  cESTADO = FilListaOuCodigo(pnlEndereco, en, "cESTADO", "cLookupEstado", QStringLiteral("Estado:"), dsChild, "ESTADO",
                             "CODETD", "CODETD;NOME", cLookupEstado);
  cLookupEstado->OnCloseUp = [this](QObject*) { RunGuarded([this] { cLookupEstadoCloseUp(); }); };
  // the municipality by code or by name, among the state's
  auto* municipio = new QWidget(pnlEndereco);
  auto* mh = new QHBoxLayout(municipio);
  mh->setContentsMargins(0, 0, 0, 0);
  // Both keys write CODMUNICIPIO and differ in the column they list first. The layout's count
  // tells the passes apart: 0 in the first, named cCODMUNICIPIO, 1 in the second, named
  // cNOMEMUNICIPIO.
  for (const char* lista : {"CODMUNICIPIO;NOMEMUNICIPIO", "NOMEMUNICIPIO;CODMUNICIPIO"}) {
    auto* k = new TQXSLookupSearchKey(municipio);
    k->setObjectName(mh->count() ? QStringLiteral("cNOMEMUNICIPIO") : QStringLiteral("cCODMUNICIPIO"));
    k->SetListTableName(QStringLiteral("GMUNICIPIO"));
    k->SetKeyField(QStringLiteral("CODMUNICIPIO"));
    k->SetListField(QString::fromLatin1(lista));
    k->SetDataSource(dsChild);
    k->SetDataField(QStringLiteral("CODMUNICIPIO"));
    if (mh->count() == 0)
      k->setMinimumWidth(110);
    // The count is taken before the widget is added, so the stretch is 0 for the code and 1 for
    // the name, which gets the spare width.
    mh->addWidget(k, mh->count());
  }
  cCODMUNICIPIO = static_cast<TQXSLookupSearchKey*>(mh->itemAt(0)->widget());
  cNOMEMUNICIPIO = static_cast<TQXSLookupSearchKey*>(mh->itemAt(1)->widget());
  en->addRow(QStringLiteral("Município:"), municipio);

  tsDadosRegionais = new QWidget;
  tsDadosRegionais->setObjectName(QStringLiteral("tsDadosRegionais"));
  new QVBoxLayout(tsDadosRegionais);
  PageCtrl->addTab(tsDadosRegionais, QStringLiteral("Dados Regionais"));
}

void TfdFilial::FormCreate()
{
  dsChild->SetDataSet(dmQXSData->Filial);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  ActivateDataSets({dmQXSData->LogoFilial});
  // the state and calendar lists of the lookup module, shared through their use counts
  if (dmQXSDataLkp) {
    FListaEstado = dmQXSDataLkp->LookGEtd;
    FListaCalendario = dmQXSDataLkp->LookGCalendario;
  }
  // The calendar list is set whatever the country, unlike the state list, which is set further
  // down outside Portugal.
  FilUsaLista(cCODCALENDARIO, cLookupCalendario, FListaCalendario);
  FrmCEP->SetCampos(QStringLiteral("RUA"), QStringLiteral("ESTADO"), QStringLiteral("CIDADE"), QStringLiteral("BAIRRO"),
                    QStringLiteral("COMPLEMENTO"));
  FrmCEP->setWindowIcon(windowIcon());
  PageCtrl->setCurrentIndex(0);
  FPortugal = PlenorbQX()->IsPortugal();
  // removeTab takes the page out of sight without deleting it, so tsDadosRegionais stays a valid
  // pointer.
  if (PlenorbQX()->IsBrasil())
    PageCtrl->removeTab(PageCtrl->indexOf(tsDadosRegionais));
  TField* cgc = dmQXSData->Filial->Active() ? dmQXSData->Filial->FindField(QStringLiteral("CGC")) : nullptr;
  if (FPortugal) {
    // Comes first: the lines below and the TfdFilialPT constructor read dmPortugal. FormDestroy
    // releases it.
    AcquireDataModule(dmPortugal);
    FrmMorada->SetCampoDistrito(QStringLiteral("ESTADO"));
    FrmMorada->dsEndereco->SetDataSet(dmQXSData->Filial);
    FrmMorada->dsEnderecoPT->SetDataSet(dmPortugal->FilialPT);
    FrmMorada->setVisible(true);
    FrmMorada->raise();
    FrmMorada->Conecta();
    pnlEndereco->setVisible(false);
    FilialPT = new TfdFilialPT(tsDadosRegionais);
    tsDadosRegionais->layout()->addWidget(FilialPT);
    if (cgc)
      cgc->EditMask.clear();
    lCGC->setText(QStringLiteral("NIF:"));
    chkProdutorRural->setVisible(false);
    lInscricaoEstadual->setVisible(false);
    cINSCRICAOESTADUAL->setVisible(false);
  } else {
    FilUsaLista(cESTADO, cLookupEstado, FListaEstado);
    TField* coligada = dmQXSData->Coligada->Active() ? dmQXSData->Coligada->FindField(QStringLiteral("CGC")) : nullptr;
    if (cgc)
      FilMascaraCGC(cgc, lCGC, coligada ? coligada->AsString() : QString());
  }
  // Under Portugal FilUsaLista was not called for the state list. Dropping the pointer keeps
  // FormDestroy from deactivating a list that this form did not activate.
  if (FPortugal)
    FListaEstado = nullptr;  // the address frame has its own
}

void TfdFilial::FormDestroy()
{
  DeactivateDataSets({dmQXSData->LogoFilial});
  for (TDataSet* d : {FListaCalendario, FListaEstado})
    if (d)
      DeactivateDataSets({d});
  TfQXSEdit::FormDestroy();
  // The order matters: Desliga works through dmPortugal and the frame's source points at its
  // FilialPT, so the module is released last. When the page itself is destroyed later, its
  // destructor's Desliga finds nothing left to do.
  if (FilialPT) {
    FilialPT->Desliga();
    FrmMorada->Desconecta();
    ReleaseDataModule(dmPortugal);
  }
}

void TfdFilial::FormShow()
{
  TfQXSEdit::FormShow();
  Logo->AplicaDireitos();
  Logo->Mostra();
}

void TfdFilial::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  TDataSet* ds = GetDataSet();
  const bool inserindo = ds && ds->State() == dsInsert;
  // the field, not the control's link: the link would miss the insert that follows
  if (TField* codigo = ds && ds->Active() ? ds->FindField(QStringLiteral("CODFILIAL")) : nullptr)
    codigo->ReadOnly = !inserindo;
  // The control itself stays open, since the lock sits in the field. The background set next shows
  // it: the button colour when locked, the normal base colour during insertion.
  cCODFILIAL->SetReadOnly(false);
  QPalette p = cCODFILIAL->palette();
  p.setColor(QPalette::Base, inserindo ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
  cCODFILIAL->setPalette(p);
  if (FilialPT)
    FilialPT->AcompanhaFilial();
}

void TfdFilial::filtroMun()
{
  TDataSet* ds = GetDataSet();
  TField* estado = ds && ds->Active() ? ds->FindField(QStringLiteral("ESTADO")) : nullptr;
  const QString uf = estado ? estado->AsString().trimmed() : QString();
  // For the state SP this gives CODETDMUNICIPIO='SP'. A quote inside the value is doubled so it
  // cannot end the literal early.
  const QString filtro = QStringLiteral("CODETDMUNICIPIO=") + QLatin1Char('\'') +
                         QString(uf).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
  cCODMUNICIPIO->SetFilter(filtro);
  cNOMEMUNICIPIO->SetFilter(filtro);
}

void TfdFilial::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // The municipality lists depend on the state, so they are filtered again when the row changes or
  // ESTADO does.
  if (!Field || Field->FieldName == QLatin1String("ESTADO"))
    filtroMun();
  if (!Field) {
    Logo->Mostra();
    // Moving to another branch does not have to change the data set's state, so the extension is
    // realigned from here too.
    if (FilialPT)
      FilialPT->AcompanhaFilial();
  }
}

// ---------------------------------------------------------------------------------------
// Portuguese page

TfdFilialPT::TfdFilialPT(QWidget* Owner) : QWidget(Owner)
{
  setObjectName(QStringLiteral("fdFilialPT"));
  dsFilialPT = new TQXSDataSource(this);
  dsFilialPT->setObjectName(QStringLiteral("dsFilialPT"));
  dsFilialPT->SetDataSet(dmPortugal->FilialPT);
  dsNatJuridica = new TQXSDataSource(this);
  dsNatJuridica->setObjectName(QStringLiteral("dsNatJuridica"));
  dsNatJuridica->SetDataSet(dmPortugal->LookNatJuridica);
  dsCodAtividade = new TQXSDataSource(this);
  dsCodAtividade->setObjectName(QStringLiteral("dsCodAtividade"));
  dsCodAtividade->SetDataSet(dmPortugal->LookCodAtividade);
  dsChild = new TQXSDataSource(this);
  dsChild->setObjectName(QStringLiteral("dsChild"));
  dsChild->SetDataSet(dmQXSData->Filial);
  auto* f = new QFormLayout(this);
  // the codes are chosen in the look-up combo boxes (code and description); the plain
  // code edits stay hidden
  const auto lista = [this, f](const char* Nome, const QString& Rotulo, TDataSource* Lista, const char* Campo) {
    // qxcad::Edit creates a label along with the edit; it is fetched here so both can be hidden.
    // The edit stays bound to the same column as the combo boxes.
    QLabel* rotulo = nullptr;
    TQXSDBEdit* codigo = qxcad::Edit(this, f, Nome, Rotulo, dsFilialPT, Campo, &rotulo);
    codigo->setVisible(false);
    rotulo->setVisible(false);
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (const char* campos : {"CODCLIENTE;DESCRICAO", "DESCRICAO;CODCLIENTE"}) {
      auto* c = new TQXSDBLookupComboBox(w);
      // For cCODATIVIDADE the names come out as cCODATIVIDADECod, listing the code first, and
      // cCODATIVIDADELookup, listing the description first.
      c->setObjectName(QString::fromLatin1(Nome) + (h->count() ? QStringLiteral("Lookup") : QStringLiteral("Cod")));
      c->SetListSource(Lista);
      c->SetKeyField(QStringLiteral("CODCLIENTE"));
      c->SetListField(QString::fromLatin1(campos));
      c->SetDataSource(dsFilialPT);
      c->SetDataField(QString::fromLatin1(Campo));
      if (h->count() == 0)
        c->setMinimumWidth(90);
      h->addWidget(c, h->count());
    }
    f->addRow(Rotulo, w);
  };
  lista("cCODATIVIDADE", QStringLiteral("Código de Atividade:"), dsCodAtividade, "CODATIVIDADE");
  lista("cCODNATJURIDICA", QStringLiteral("Natureza Jurídica:"), dsNatJuridica, "CODNATJURIDICA");
  qxcad::Edit(this, f, "cANOCONSTITUICAO", QStringLiteral("Ano de Constituição:"), dsFilialPT, "ANOCONSTITUICAO");
  ActivateDataSets({dmPortugal->FilialPT, dmPortugal->LookNatJuridica, dmPortugal->LookCodAtividade});
  // AcompanhaFilial returns at once while this is false, so it is set before the call.
  FLigado = true;
  AcompanhaFilial();
}

TfdFilialPT::~TfdFilialPT() { Desliga(); }

void TfdFilialPT::AcompanhaFilial()
{
  if (!FLigado)
    return;
  TDataSet* filial = dmQXSData->Filial;
  TDataSet* pt = dmPortugal->FilialPT;
  // Closing and opening makes BeforeOpen take the keys of the current branch. Moving from branch 1
  // to branch 2 cancels a pending extension change, then reads the row of branch 2.
  if (filial->State() == dsBrowse) {
    // a branch saved wrote its row; one cancelled leaves it
    if (FilEditando(pt))
      pt->Cancel();
    pt->Close();
    pt->Open();
  } else if (filial->State() == dsInsert && pt->State() != dsInsert) {
    // The dsInsert test above keeps a second notice of the same insertion from discarding what was
    // typed in the extension.
    if (pt->State() == dsEdit)
      pt->Cancel();
    pt->Close();
    pt->Open();
    // The insert runs OnNewRecord for the keys and AfterInsert, which finds the branch already in
    // insertion.
    pt->Insert();
  } else if (filial->State() == dsEdit && pt->Active() && pt->IsEmpty() && pt->State() == dsBrowse) {
    // a branch without its row yet gets one with this change
    pt->Insert();
  }
}

// Called from FormDestroy and again from the destructor; FLigado lets the second call pass without
// a second deactivation.
void TfdFilialPT::Desliga()
{
  if (!FLigado)
    return;
  FLigado = false;
  // Tested because the module may already be released. A pending extension row is given up, not
  // posted.
  if (dmPortugal) {
    if (FilEditando(dmPortugal->FilialPT))
      dmPortugal->FilialPT->Cancel();
    DeactivateDataSets({dmPortugal->FilialPT, dmPortugal->LookNatJuridica, dmPortugal->LookCodAtividade});
  }
}

// Filters again when the state list closes, from the ESTADO value the row holds at that moment.
void TfdFilial::cLookupEstadoCloseUp() { filtroMun(); }
