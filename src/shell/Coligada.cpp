/*
 * Lists the companies and edits one of them on the data set dmQXSData->Colig, which both forms
 * share. The edit form reacts to that data set: DoStateChange and DoDataChange recompute the panel
 * for the kind of number, the logo and the buttons, so these follow the row and its state.
 * Ordinary fields are saved through the base form, while the external code is written straight to
 * the table by its own action. FormCreate activates the logo data set and FormDestroy has to give
 * it up.
 */
#include "Coligada.h"
#include "CadastrosShell.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

TfvColig* fvColig = nullptr;
TfdColig* fdColig = nullptr;

namespace {
// Shared by the list and the edit form, so both carry the same Tag.
constexpr int kColigTag = 100007;
// why Excluir stays off
const QString kSemExclusao =
    QStringLiteral("Coligadas não são excluídas: para deixar de usar uma coligada, desmarque \"Ativo\".");
const char* const kColigColunas[] = {"CODCOLIGADA", "NOMEFANTASIA", "CGC",  "NOME",   "INSCRICAOESTADUAL", "TELEFONE",
                                     "FAX",         "EMAIL",        "RUA",  "NUMERO", "COMPLEMENTO",       "BAIRRO",
                                     "CIDADE",      "ESTADO",       "PAIS", "CEP"};
}  // namespace

// ---------------------------------------------------------------------------------------
// List

TfvColig::TfvColig(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvColig"));
  SetCaption(QStringLiteral("Coligadas"));
  Tag = kColigTag;
  HelpContext = 30032;
  ChildCtrl->FormID = QStringLiteral("101010");
  btnExcluir->setEnabled(false);
  btnExcluir->setToolTip(kSemExclusao);
  for (const char* c : kColigColunas) {
    // the labels the companies' data set gives its columns
    const QString titulo = qstrcmp(c, "CODCOLIGADA") == 0    ? QStringLiteral("Código")
                           : qstrcmp(c, "NOMEFANTASIA") == 0 ? QStringLiteral("Nome Fantasia")
                           : qstrcmp(c, "CGC") == 0          ? QStringLiteral("CNPJ/CPF")
                                                             : QString();
    TColumn* col = Grid->AddColumn(QString::fromLatin1(c), titulo);
    if (qstrcmp(c, "CODCOLIGADA") == 0)
      col->Width = 75;
    else if (qstrcmp(c, "INSCRICAOESTADUAL") == 0)
      col->Width = 170;
  }
}

void TfvColig::FormCreate()
{
  // The source gets its data set before the base FormCreate runs, so the base starts with a filled
  // source.
  dsChild->SetDataSet(dmQXSData->Colig);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
}

void TfvColig::FormShow()
{
  TfQXSView::FormShow();
  // Set after the base FormShow, so that this value is the one left standing: new companies are
  // for a supervisor.
  btnNovo->setEnabled(QXSApplication()->IsSupervisor());
}

// ---------------------------------------------------------------------------------------
// Edit form

TfdColig::TfdColig(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdColig"));
  SetCaption(QStringLiteral("Coligada"));
  Tag = kColigTag;
  HelpContext = 30033;
  ChildCtrl->FormID = QStringLiteral("101011");
  btnExcluir->setEnabled(false);
  btnExcluir->setToolTip(kSemExclusao);
  ChildCtrl->OnChangeCaption = [](QObject*, QString& Caption) { Caption = dmQXSData->TituloColigada(); };

  tsIdentificacao = qxcad::Pagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), 30034);
  auto* id = new QFormLayout(tsIdentificacao);
  cCODCOLIGADA = qxcad::Edit(tsIdentificacao, id, "cCODCOLIGADA", QStringLiteral("Código:"), dsChild, "CODCOLIGADA");
  // the code is drawn when the company is written: it takes no keys
  cCODCOLIGADA->SetReadOnly(true);
  // ClickFocus keeps the field out of the Tab order while a click can still enter it, for instance
  // to copy the code.
  cCODCOLIGADA->setFocusPolicy(Qt::ClickFocus);
  cNOMEFANTASIA =
      qxcad::Edit(tsIdentificacao, id, "cNOMEFANTASIA", QStringLiteral("Nome Fantasia:"), dsChild, "NOMEFANTASIA");
  cNOME = qxcad::Edit(tsIdentificacao, id, "cNOME", QStringLiteral("Nome:"), dsChild, "NOME");

  pnlTipoCGC = new QWidget(tsIdentificacao);
  pnlTipoCGC->setObjectName(QStringLiteral("pnlTipoCGC"));
  auto* tipos = new QHBoxLayout(pnlTipoCGC);
  tipos->setContentsMargins(0, 0, 0, 0);
  rbCNPJ = new QRadioButton(QStringLiteral("CNPJ"), pnlTipoCGC);
  rbCNPJ->setObjectName(QStringLiteral("rbCNPJ"));
  rbCPF = new QRadioButton(QStringLiteral("CPF"), pnlTipoCGC);
  rbCPF->setObjectName(QStringLiteral("rbCPF"));
  rbCEI = new QRadioButton(QStringLiteral("CEI"), pnlTipoCGC);
  rbCEI->setObjectName(QStringLiteral("rbCEI"));
  // The kinds share one handler, which reads the checked button itself. It hangs on clicked, which
  // a setChecked in code does not emit, so AtualizaTipoCGC has to call AplicaMascaraCGC on its
  // own.
  for (QRadioButton* r : {rbCNPJ, rbCPF, rbCEI}) {
    tipos->addWidget(r);
    connect(r, &QRadioButton::clicked, this, Guarded([this] { AplicaMascaraCGC(); }));
  }
  tipos->addStretch();
  id->addRow(pnlTipoCGC);
  cCGC = qxcad::Edit(tsIdentificacao, id, "cCGC", QStringLiteral("CNPJ / CPF / CEI:"), dsChild, "CGC", &lCGC);
  cINSCRICAOESTADUAL = qxcad::Edit(tsIdentificacao, id, "cINSCRICAOESTADUAL", QStringLiteral("Inscrição Estadual:"),
                                   dsChild, "INSCRICAOESTADUAL", &lInscricaoEstadual);
  chkProdutorRural =
      qxcad::Check(tsIdentificacao, id, "chkProdutorRural", QStringLiteral("Produtor Rural"), dsChild, "PRODUTORRURAL");
  chkAtivo = qxcad::Check(tsIdentificacao, id, "chkAtivo", QStringLiteral("Ativo"), dsChild, "ATIVO");

  auto* externo = new QWidget(tsIdentificacao);
  auto* ext = new QHBoxLayout(externo);
  ext->setContentsMargins(0, 0, 0, 0);
  cCODEXTERNO = new TQXSDBEdit(externo);
  cCODEXTERNO->setObjectName(QStringLiteral("cCODEXTERNO"));
  cCODEXTERNO->SetDataSource(dsChild);
  cCODEXTERNO->SetDataField(QStringLiteral("CODEXTERNO"));
  // Read-only because the code is changed through acnCodExterno, outside the row's normal edit and
  // save.
  cCODEXTERNO->SetReadOnly(true);
  acnCodExterno = new TAction(this);
  acnCodExterno->SetName(QStringLiteral("acnCodExterno"));
  acnCodExterno->SetCaption(QStringLiteral("..."));
  acnCodExterno->SetHint(QStringLiteral("Alterar código externo de coligada"));
  acnCodExterno->OnExecute = [this](TAction*) { acnCodExternoExecute(); };
  btnCodExterno = new QPushButton(QStringLiteral("..."), externo);
  btnCodExterno->setObjectName(QStringLiteral("btnCodExterno"));
  btnCodExterno->setToolTip(acnCodExterno->Hint());
  // The button is not attached to the action: it runs the action on a click, and AtualizaBotoes
  // copies the enabled state over.
  connect(btnCodExterno, &QPushButton::clicked, this, Guarded([this] { acnCodExterno->Execute(); }));
  ext->addWidget(cCODEXTERNO);
  ext->addWidget(btnCodExterno);
  id->addRow(QStringLiteral("Código Externo:"), externo);

  // The lambdas capture nothing, so they convert to plain function pointers; the stated return
  // type makes them fit TDataSetFn whatever class the member has.
  Logo = new qxcad::TLogoBox(
      tsIdentificacao, QStringLiteral("Alterar &Logo..."), "GCOLIGADA",
      []() -> TDataSet* { return dmQXSData->LogotipoColigada; }, []() -> TDataSet* { return dmQXSData->Colig; });
  id->addRow(Logo);
  imgLogo = Logo->Imagem;
  btnAlterarLogo = Logo->Alterar;
  btnExcluirLogo = Logo->Excluir;
  chkStretch = Logo->Ajustar;

  tsEndereco = qxcad::Pagina(PageCtrl, "tsEndereco", QStringLiteral("Endereço"), 30035);
  auto* en = new QFormLayout(tsEndereco);
  qxcad::EditsEndereco(tsEndereco, en, dsChild);
  qxcad::Edits(tsEndereco, en, dsChild,
               {{"cESTADO", "Estado:", "ESTADO"},
                {"cPAIS", "País:", "PAIS"},
                {"cCEP", "CEP:", "CEP"},
                {"cTELEFONE", "Telefone:", "TELEFONE"},
                {"cFAX", "Fax:", "FAX"},
                {"cEMAIL", "E-mail:", "EMAIL"}});
  SetControlOnClick(btnSalvar, [this] { btnSalvarClick(); });
}

void TfdColig::FormCreate()
{
  dsChild->SetDataSet(dmQXSData->Colig);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  ActivateDataSets({dmQXSData->LogotipoColigada});
  if (PlenorbQX()->IsPortugal()) {
    chkProdutorRural->setVisible(false);
    lInscricaoEstadual->setVisible(false);
    cINSCRICAOESTADUAL->setVisible(false);
  }
  AtualizaTipoCGC();
}

void TfdColig::FormDestroy()
{
  DeactivateDataSets({dmQXSData->LogotipoColigada});
  TfQXSEdit::FormDestroy();
}

void TfdColig::FormShow()
{
  TfQXSEdit::FormShow();
  Logo->AplicaDireitos();
  btnCodExterno->setVisible(qxcad::PodeConsultar(QStringLiteral("GCOLIGADA"), QStringLiteral("CODEXTERNO")));
  Logo->Mostra();
  // Must follow AplicaDireitos, which looks at the right alone and would switch the logo buttons
  // back on during an insertion.
  AtualizaBotoes();
}

void TfdColig::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  AtualizaTipoCGC();
  AtualizaBotoes();
}

void TfdColig::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // A null Field stands for a change of the whole row, so the picture is reloaded then and not at
  // each changed value. The buttons depend on IsModified and are recomputed either way.
  if (!Field)
    Logo->Mostra();
  AtualizaBotoes();
}

void TfdColig::AtualizaTipoCGC()
{
  TDataSet* ds = GetDataSet();
  const bool inserindo = ds && ds->State() == dsInsert;
  const bool mostra = inserindo && !PlenorbQX()->IsPortugal();
  // isHidden reads the panel's own flag. isVisible would also be false while another tab covers
  // the page, and the next state change would then count as a first showing and empty the number.
  const bool antes = !pnlTipoCGC->isHidden();
  pnlTipoCGC->setVisible(mostra);
  lCGC->setVisible(!mostra);
  // Acts on the passage from hidden to shown: AplicaMascaraCGC clears CGC, so repeating it would
  // wipe a number already typed.
  if (mostra && !antes) {
    rbCNPJ->setChecked(true);
    AplicaMascaraCGC();
  }
}

void TfdColig::AplicaMascaraCGC()
{
  TDataSet* ds = GetDataSet();
  // Clearing the field needs a row in insertion or edit; in other states the call leaves mask and
  // value alone.
  if (!ds || (ds->State() != dsInsert && ds->State() != dsEdit))
    return;
  TField* cgc = ds->FieldByName(QStringLiteral("CGC"));
  // the mask first: the edit takes it as the emptied field shows
  if (rbCPF->isChecked())
    cgc->EditMask = QStringLiteral("000.000.000-00;1;");
  else if (rbCEI->isChecked())
    cgc->EditMask = QStringLiteral("00-000-00.000/00;1;");
  else
    cgc->EditMask = QStringLiteral("00.000.000/0000-00;1;");
  cgc->Clear();
}

void TfdColig::AtualizaBotoes()
{
  TDataSet* ds = GetDataSet();
  const bool inserindo = ds && ds->State() == dsInsert;
  Logo->HabilitaBotoes(Logo->PodeAlterar() && !inserindo);
  // The external code goes to the table by key, followed by a Refresh, so it takes a stored row
  // with nothing pending: right granted, browse state, not empty.
  acnCodExterno->SetEnabled(qxcad::PodeAlterar(QStringLiteral("GCOLIGADA"), QStringLiteral("CODEXTERNO")) &&
                            !IsModified() && ds && ds->State() == dsBrowse && !ds->IsEmpty());
  btnCodExterno->setEnabled(acnCodExterno->Enabled());
}

void TfdColig::acnCodExternoExecute()
{
  TDataSet* ds = GetDataSet();
  TField* campo = ds->FieldByName(QStringLiteral("CODEXTERNO"));
  const QString antigo = campo->AsString();
  QString valor = antigo;
  if (!InputQuery(QStringLiteral("Código externo"), QStringLiteral("Digite o código externo da coligada:"), valor))
    return;
  valor = valor.trimmed();
  // Without a size in the field the limit is 10. The test runs after the trim, so ten letters with
  // a blank on each side, 12 characters typed, pass.
  const int largura = campo->Size > 0 ? campo->Size : 10;
  if (valor.size() > largura)
    throw Exception(QStringLiteral("O código externo deve conter no máximo %1 caracteres!").arg(largura));
  // Nothing before and nothing now needs no write; blanking an existing code does go on to the
  // UPDATE.
  if (antigo.isEmpty() && valor.isEmpty())
    return;
  ExecSQLCommand(QStringLiteral("UPDATE GCOLIGADA SET CODEXTERNO = :1 WHERE CODCOLIGADA = :2"),
                 {valor, ds->FieldByName(QStringLiteral("CODCOLIGADA"))->Value()});
  // The UPDATE bypasses the data set, so the row is read again for the edit to show the new code.
  ds->Refresh();
}

void TfdColig::btnSalvarClick()
{
  TfQXSEdit::btnSalvarClick();
  // Replays a row change after saving, which redraws the logo and recomputes the buttons.
  DoDataChange(nullptr);
}
