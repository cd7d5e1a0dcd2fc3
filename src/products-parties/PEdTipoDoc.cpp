/*
 * Builds the edit form of one document type, whose bound controls read and write the row of
 * fdmPcn->qTdo through dsChild. The constructor creates the controls and an in-memory
 * classification list, FormCreate connects and opens the datasets, and FormShow sets the code mask
 * and the party filters once the form appears. State and data changes then come back through
 * DoStateChange and DoDataChange, which lock the code and renew the caption. FormDestroy closes
 * what FormCreate opened, with FAberto telling it whether the opening was reached. fdmPcn has to
 * exist before the form is created.
 */
#include "PEdTipoDoc.h"
#include "PEmLookup.h"
#include "PEmPcn.h"
#include "PEuFormatos.h"
#include "PEuParam.h"
#include "PEuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

TfdTipoDoc* fdTipoDoc = nullptr;

namespace {

// The last-number edit: leaving it pads the number before it goes to the field.
class TTipoDocNumeroEdit : public TQXSDBEdit {
public:
  using TQXSDBEdit::TQXSDBEdit;
  std::function<void()> AoSair;
  void DoExit() override
  {
    // The hook runs before the inherited exit, so the text is already padded when the base class
    // does its own exit work. An edit with no hook set behaves as a plain TQXSDBEdit.
    if (AoSair)
      AoSair();
    TQXSDBEdit::DoExit();
  }
};

// Campo and Chave may hold several names separated by semicolons, paired by position:
// "CODCOLCFO;CODCFO" goes with "CODCOLIGADA;CODCFO". Both sides need the same number of names in
// the same order.
TQXSLookupSearchKey* TipoDocBusca(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                  const char* Tabela, const char* Chave, const char* Lista, const char* Mensagem)
{
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->NotFoundMessage = QString::fromUtf8(Mensagem);
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campo));
  return k;
}

// Campo is the field of the edited row that keeps the choice, Chave the list field whose value is
// stored there, and Campos the list field shown to the user.
TQXSDBLookupComboBox* TipoDocLista(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                   TDataSource* Lista, const char* Chave, const char* Campos)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  c->SetListSource(Lista);
  c->SetKeyField(QString::fromLatin1(Chave));
  c->SetListField(QString::fromLatin1(Campos));
  return c;
}

// A resource pair "text;value".
QPair<QString, int> TipoDocPar(const QString& Recurso)
{
  // The value is trimmed before conversion because some pairs carry a blank after the semicolon:
  // "Gera INSS; 9" gives 9. Text that isn't a number would give 0, which is the value of "Sem
  // classificação".
  return {Recurso.section(u';', 0, 0), Recurso.section(u';', 1).trimmed().toInt()};
}

}  // namespace

TfdTipoDoc::TfdTipoDoc(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdTipoDoc"));
  SetCaption(QStringLiteral("Tipo de Documento: (Identificador)"));
  ChildCtrl->FormID = QStringLiteral("300232");
  ChildCtrl->UseFieldPreferences = true;
  dsPagRec = new TQXSDataSource(this);
  dsPagRec->setObjectName(QStringLiteral("dsPagRec"));
  dsTipoDoc = new TQXSDataSource(this);
  dsTipoDoc->setObjectName(QStringLiteral("dsTipoDoc"));
  wtTipoDoc = new TClientDataSet(this);
  wtTipoDoc->setObjectName(QStringLiteral("wtTipoDoc"));
  // The two columns have to be defined before CreateDataSet, which builds and opens the table from
  // them. Its rows come later, in FormCreate, when the parameters are read.
  wtTipoDoc->FieldDefs()->Add(QStringLiteral("TEXTO"), ftString, 40);
  wtTipoDoc->FieldDefs()->Add(QStringLiteral("VALOR"), ftInteger);
  wtTipoDoc->CreateDataSet();
  dsTipoDoc->SetDataSet(wtTipoDoc);

  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("&Identificação"));
  LayoutIdentificacao = new QFormLayout(tsIdentificacao);
  QFormLayout* l = LayoutIdentificacao;
  // Names the control and binds it to dsChild. It returns the base pointer so that creation and
  // binding fit in one expression.
  const auto edit = [this](TQXSDBEdit* e, const char* Nome, const char* Campo) {
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsChild);
    e->SetDataField(QString::fromLatin1(Campo));
    return e;
  };
  // The cast back is valid because the object passed in was created as a TQXSDBEditMask on this
  // same line.
  cCODTDO = static_cast<TQXSDBEditMask*>(edit(new TQXSDBEditMask(tsIdentificacao), "cCODTDO", "CODTDO"));
  lCODTDO = new QLabel(QStringLiteral("&Código:"), tsIdentificacao);
  lCODTDO->setBuddy(cCODTDO);
  l->addRow(lCODTDO, cCODTDO);
  cDESCRICAO = edit(new TQXSDBEdit(tsIdentificacao), "cDESCRICAO", "DESCRICAO");
  l->addRow(QStringLiteral("&Descrição:"), cDESCRICAO);
  auto* numero = new TTipoDocNumeroEdit(tsIdentificacao);
  numero->AoSair = [this] { cULTIMONUMEROExit(); };
  cULTIMONUMERO = edit(numero, "cULTIMONUMERO", "ULTIMONUMERO");
  l->addRow(QStringLiteral("&Último Número:"), cULTIMONUMERO);
  cESPECIECNAB = edit(new TQXSDBEdit(tsIdentificacao), "cESPECIECNAB", "ESPECIECNAB");
  l->addRow(QStringLiteral("&Espécie (Cobrança):"), cESPECIECNAB);
  cCODCFO = TipoDocBusca(tsIdentificacao, "cCODCFO", dsChild, "CODCOLCFO;CODCFO", "FCFO", "CODCOLIGADA;CODCFO",
                         "CODCFO;NOMEFANTASIA", "Código não existe");
  l->addRow(QStringLiteral("Cliente/&Fornecedor:"), cCODCFO);
  // Bound to the same pair of fields as cCODCFO, so both controls show one party and a choice in
  // either changes it. They differ in the order of the list fields: this one searches by fantasy
  // name first, the other by code.
  cNOMEFANTASIA = TipoDocBusca(tsIdentificacao, "cNOMEFANTASIA", dsChild, "CODCOLCFO;CODCFO", "FCFO",
                               "CODCOLIGADA;CODCFO", "NOMEFANTASIA;CODCFO", "Nome fantasia não existente");
  l->addRow(QStringLiteral("Nome &Fantasia:"), cNOMEFANTASIA);
  cPAGREC = TipoDocLista(tsIdentificacao, "cPAGREC", dsChild, "PAGREC", dsPagRec, "CODIGO", "DESCRICAO");
  l->addRow(QStringLiteral("&Lançamento:"), cPAGREC);
  cCODMODDOC = edit(new TQXSDBEdit(tsIdentificacao), "cCODMODDOC", "CODMODDOC");
  lCODMODDOC = new QLabel(QStringLiteral("Cod Mod Doc:"), tsIdentificacao);
  l->addRow(lCODMODDOC, cCODMODDOC);
  cEDEVOLUCAO = TipoDocLista(tsIdentificacao, "cEDEVOLUCAO", dsChild, "EDEVOLUCAO", dsTipoDoc, "VALOR", "TEXTO");
  l->addRow(QStringLiteral("Cla&ssificação:"), cEDEVOLUCAO);
  // Takes the member pointers by reference and fills them in, since HabilitaEventoContabil later
  // needs the label as well as the control to hide the whole row.
  const auto evento = [this, l](TQXSLookupSearchKey*& Controle, QLabel*& Rotulo, const char* Nome, const char* Campo,
                                const QString& Texto) {
    Controle = TipoDocBusca(tsIdentificacao, Nome, dsChild, Campo, "TEVENTOSCONT", "CODEVENTO", "NUMEVENTO;NOME",
                            "Evento contábil não existente");
    Rotulo = new QLabel(Texto, tsIdentificacao);
    Rotulo->setBuddy(Controle);
    l->addRow(Rotulo, Controle);
  };
  evento(cCODEVENTO, lCODEVENTO, "cCODEVENTO", "CODEVENTO", QStringLiteral("Evento Contábil na &Inclusão:"));
  evento(cCODEVENTOBX, lCODEVENTOBX, "cCODEVENTOBX", "CODEVENTOBX", QStringLiteral("Evento Contábil na &Baixa:"));
  evento(cCODEVENTOBXCONT, lCODEVENTOBXCONT, "cCODEVENTOBXCONT", "CODEVENTOBXCONT",
         QStringLiteral("Evento Contábil na &Baixa Contábil:"));
  cSERIEDOCUMENTO = edit(new TQXSDBEdit(tsIdentificacao), "cSERIEDOCUMENTO", "SERIEDOCUMENTO");
  l->addRow(QStringLiteral("Série Default:"), cSERIEDOCUMENTO);
  cVENDEDOROBRIG = new TQXSDBCheckBox(tsIdentificacao);
  cVENDEDOROBRIG->setObjectName(QStringLiteral("cVENDEDOROBRIG"));
  cVENDEDOROBRIG->SetCaption(QStringLiteral("Obrigatório &informar funcionário"));
  cVENDEDOROBRIG->ValueChecked = QStringLiteral("1");
  cVENDEDOROBRIG->ValueUnchecked = QStringLiteral("0");
  cVENDEDOROBRIG->SetDataSource(dsChild);
  cVENDEDOROBRIG->SetDataField(QStringLiteral("VENDEDOROBRIG"));
  l->addRow(QString(), cVENDEDOROBRIG);
  resize(560, 470);
}

// The global pointer is cleared only when it refers to this form, so destroying another instance
// leaves it alone.
TfdTipoDoc::~TfdTipoDoc()
{
  if (fdTipoDoc == this)
    fdTipoDoc = nullptr;
}

// Three entries are unconditional and the others depend on the country, the running system and the
// parameters. The numbers are what EDEVOLUCAO stores, so changing one would alter the meaning of
// saved rows. With both UsarIRRF and GerarINSSAutomatico on, the list offers 5, 9 and also the
// combined 10.
QList<QPair<QString, int>> TfdTipoDoc::Classificacoes()
{
  const TPECXParametros* p = ParametrosPecuno();
  QList<QPair<QString, int>> r{{QStringLiteral("Sem classificação"), 0},
                               {QStringLiteral("Nota de crédito"), 3},
                               {QStringLiteral("Previsão"), 4}};
  if (EhPortugal() && QXSApplication()->GetCodSistema() != QLatin1String("D"))
    r << TipoDocPar(QStringLiteral("Letra;%1").arg(7));
  if (p->UsarDevolucao)
    r << TipoDocPar(QStringLiteral("Devolução;1"));
  r << TipoDocPar(QStringLiteral("Adiantamento;2"));
  if (p->UsarIRRF)
    r << TipoDocPar(QStringLiteral("Gera IRRF;5"));
  if (p->TabOpcVendor != 0)
    r << TipoDocPar(QStringLiteral("Vendor;6"));
  if (p->GerarINSSAutomatico)
    r << TipoDocPar(QStringLiteral("Gera INSS; 9"));
  if (p->UsarIRRF && p->GerarINSSAutomatico)
    r << TipoDocPar(QStringLiteral("Gera IRRF e INSS; 10"));
  return r;
}

void TfdTipoDoc::FormCreate()
{
  if (!fdmPcn)
    throw Exception(QStringLiteral("Módulo financeiro não criado."));
  GetDataModuleRef(fPEmLookup);
  fPEmLookup->AbreLookups();
  dsPagRec->SetDataSet(fdmPcn->LookPagRec);
  ActivateDataSets({fdmPcn->LookPagRec});
  // The list is emptied first so that filling it never leaves entries twice. It is a snapshot: a
  // parameter changed while the form is open doesn't reach it.
  wtTipoDoc->EmptyDataSet();
  for (const auto& [texto, valor] : Classificacoes())
    wtTipoDoc->AppendRecord({texto, valor});
  wtTipoDoc->First();
  // dsChild gets its dataset before the inherited FormCreate, and the dataset is activated after
  // it.
  dsChild->SetDataSet(fdmPcn->qTdo);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  ActivateDataSets({fdmPcn->qTdo});
  // Set only after the datasets were activated. An exception before this point leaves it false,
  // and FormDestroy then skips the deactivation.
  FAberto = true;
  const QString sistema = QXSApplication()->GetCodSistema();
  // no financial parameter makes an employee required on entries
  cVENDEDOROBRIG->setVisible(sistema == QLatin1String("D"));
  lCODMODDOC->setVisible(sistema != QLatin1String("F"));
  cCODMODDOC->setVisible(sistema != QLatin1String("F"));
  HabilitaEventoContabil();
  QString filtro;
  // The false call gives the filter of the inclusion event and the true call the one shared by the
  // two settlement events. The same string is reused, so each result has to be handed over before
  // the next call.
  FiltroEventosContabeis(CurrentCodColigada(), false, filtro);
  cCODEVENTO->SetFilter(filtro);
  FiltroEventosContabeis(CurrentCodColigada(), true, filtro);
  cCODEVENTOBX->SetFilter(filtro);
  cCODEVENTOBXCONT->SetFilter(filtro);
  PageCtrl->setCurrentWidget(tsIdentificacao);
  DoStateChange();
}

void TfdTipoDoc::FormShow()
{
  TfQXSEdit::FormShow();
  cCODTDO->SetMascara(ParametrosPecuno()->MascaraTdo.trimmed());
  QString coligadas;
  FiltroColigadaCliFor(coligadas);
  // the company condition is an OR: the active flag applies to all of it
  const QString filtro = QStringLiteral("(%1) AND %2=%3").arg(coligadas.trimmed(), QStringLiteral("ATIVO")).arg(1);
  cCODCFO->SetFilter(filtro);
  cNOMEFANTASIA->SetFilter(filtro);
}

void TfdTipoDoc::FormDestroy()
{
  // The flag is cleared before the datasets are released, so a second call can't release them
  // again. fdmPcn is tested too, as the module may already be gone when the form closes.
  if (FAberto && fdmPcn) {
    FAberto = false;
    DeactivateDataSets({fdmPcn->qTdo, fdmPcn->LookPagRec});
  }
  dsPagRec->SetDataSet(nullptr);
  if (fPEmLookup) {
    fPEmLookup->FechaLookups();
    ReleaseDataModuleRef(fPEmLookup);
  }
  TfQXSEdit::FormDestroy();
}

// Labels and controls are shown or hidden together, for the parameter values 6 and 212 and no
// others. Hidden fields keep whatever the row holds.
void TfdTipoDoc::HabilitaEventoContabil()
{
  const int geracao = ParametrosPecuno()->TblOpDefaultEvc;
  const bool mostra = geracao == 6 || geracao == 212;
  for (QWidget* w : std::initializer_list<QWidget*>{lCODEVENTO, cCODEVENTO, lCODEVENTOBX, cCODEVENTOBX,
                                                    lCODEVENTOBXCONT, cCODEVENTOBXCONT})
    w->setVisible(mostra);
}

void TfdTipoDoc::cULTIMONUMEROExit()
{
  // Outside edit and insert the number is left as it is, so merely passing through the field
  // doesn't alter a row being viewed.
  TDataSet* d = GetDataSet();
  if (!d || (d->State() != dsEdit && d->State() != dsInsert))
    return;
  // the padded text goes to the field as the user's
  QString numero;
  CompletaZerosEsquerda(ParametrosPecuno()->TamNumeroDoc, cULTIMONUMERO->text(), false, numero);
  if (numero != cULTIMONUMERO->text())
    cULTIMONUMERO->setText(numero);
}

void TfdTipoDoc::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  TDataSet* d = GetDataSet();
  if (!cCODTDO || !d)
    return;
  // The code is part of what identifies the type, so it can be typed only while the row is new.
  // The label follows it to look disabled as well.
  const bool novo = d->State() == dsInsert;
  cCODTDO->setEnabled(novo);
  lCODTDO->setEnabled(novo);
}

void TfdTipoDoc::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  TDataSet* d = GetDataSet();
  // A null Field means the whole record changed, not one column. The caption is therefore renewed
  // on moving or refreshing, and not at each field typed, and an empty dataset keeps the previous
  // caption.
  if (!Field && d && d->Active() && !d->IsEmpty())
    ChildCtrlChangeCaption();
}

void TfdTipoDoc::ChildCtrlChangeCaption()
{
  // The dataset isn't tested here: callers must make sure it exists and has a current row, as
  // DoDataChange does.
  TDataSet* d = GetDataSet();
  SetCaption(QStringLiteral("Tipo de Documento : %1 - %2")
                 .arg(d->FieldByName(QStringLiteral("CODTDO"))->AsString(),
                      d->FieldByName(QStringLiteral("DESCRICAO"))->AsString()));
}
