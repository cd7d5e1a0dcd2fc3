/*
 * Builds the extended customer/supplier form on top of TfdCliFor and runs its save. The
 * constructor creates the extra pages and fields, FormCreate attaches their data sets and links
 * the page helpers, and FormShow and DoDataChange fit visibility, captions and search filters to
 * the parameters and the current row. Controls work on the main row through dsChild, on the
 * defaults row through dsFCFODef, or on a detail's own source. New, scroll, search, save and OK
 * first go through GravaPendencias and stop when it returns false. The representatives stand
 * apart: qRep writes its rows as soon as they are posted.
 */
#include "PEdCfoExt.h"
#include "AnexoClifor.h"
#include "CliforEndereco.h"
#include "PEdCfoContab.h"
#include "PEdCfoContato.h"
#include "PEdCfoCredito.h"
#include "PEdCfoImpostos.h"
#include "PEdCfoRateio.h"
#include "PEdDadosPgto.h"
#include "QXSViewTools.h"
#include "mEndereco.h"
#include "PEmActions.h"
#include "PEmCfoExt.h"
#include "PEuFormatos.h"
#include "PEuParam.h"
#include "PLFrameCEP.h"
#include "PLFrameMorada.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TfdCliForExt* fdCliForExt = nullptr;

namespace {

// A null or closed data set counts as not being edited, so callers can pass an optional detail
// without testing it first.
bool ExtEmEdicao(const TDataSet* D)
{
  return D && D->Active() && (D->State() == dsEdit || D->State() == dsInsert || D->State() == dsSetKey);
}

// Sees posted rows waiting in the cache, which is a different thing from a row still being typed.
// GravaPendencias therefore asks both this and ExtEmEdicao before it decides that nothing has
// changed.
bool ExtPendente(TDataSet* D) { return D && D->Active() && D->CachedUpdates() && D->UpdatesPending(); }

// The combo gets its field and key names here but no list. FormCreate supplies the rows with
// SetListDataSet, because the module that holds the lists is not assumed to exist while the
// controls are built.
TQXSDBLookupComboBox* ExtLista(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, const char* Chave,
                               const char* Lista)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetKeyField(QString::fromLatin1(Chave));
  c->SetListField(QString::fromLatin1(Lista));
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  return c;
}

QLabel* ExtRotulo(QWidget* Pai, const QString& Texto, QWidget* Controle);

// The query is returned closed. Its parameters have to be filled before the open, which for the
// representatives happens in qRep's BeforeOpen.
TQXSQuery* ExtConsulta(QObject* Dono, const char* Nome, const QString& Sql)
{
  auto* q = new TQXSQuery(Dono);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(Sql);
  return q;
}

// A text looked up in Origem by the key fields.
void ExtLookup(TDataSet* D, const char* Nome, TDataSet* Origem, const char* Chave, const char* ChaveOrigem,
               const char* Resultado, const QString& Rotulo)
{
  // The field stores nothing in the table: for DESCREP, the CODRPR of the row is searched in
  // lookrep and its NOMEFANTASIA is shown. It joins D last, once its name, kind and lookup keys
  // are set.
  auto* f = new TStringField(D);
  f->FieldName = QString::fromLatin1(Nome);
  f->setObjectName(f->FieldName);
  f->FieldKind = fkLookup;
  f->Size = 100;
  f->DisplayLabel = Rotulo;
  f->LookupDataSet = Origem;
  f->KeyFields = QString::fromLatin1(Chave);
  f->LookupKeyFields = QString::fromLatin1(ChaveOrigem);
  f->LookupResultField = QString::fromLatin1(Resultado);
  f->SetDataSet(D);
}

// The label's name comes from the control's by swapping the first letter, so cESTADOCIVIL gives
// lESTADOCIVIL. The control must therefore have its object name before this call. The buddy link
// makes an & shortcut in the text move the focus to the control.
QLabel* ExtRotulo(QWidget* Pai, const QString& Texto, QWidget* Controle)
{
  auto* l = new QLabel(Texto, Pai);
  l->setObjectName(QStringLiteral("l") + Controle->objectName().mid(1));
  l->setBuddy(Controle);
  return l;
}

}  // namespace

// Apart from the representatives' query, no data set is attached here: the sources created below
// stay empty until FormCreate. Code that may run before then has to allow for missing data, as
// DoDataChange does with FCriado.
TfdCliForExt::TfdCliForExt(QWidget* Owner) : TfdCliFor(Owner)
{
  SetName(QStringLiteral("fdCliForExt"));
  ChildCtrl->FormID = QStringLiteral("300212");
  ChildCtrl->OnCopyRecords = [this](QObject*, int De, int Para, bool Todos, bool Sobrepoe) {
    ChildCtrlCopyRecords(De, Para, Todos, Sobrepoe);
  };
  lNOME->setText(QStringLiteral("Razão Social:"));
  dsFCFODef = new TQXSDataSource(this);
  dsFCFODef->setObjectName(QStringLiteral("dsFCFODef"));

  // Identificação
  QWidget* id = tsIdentificacao;
  cCODTCF = NovaBusca(id, "cCODTCF", dsChild, "CODCOLTCF;CODTCF", "FTCF", "CODCOLIGADA;CODTCF", "CODTCF;DESCRICAO");
  lCODTCF = ExtRotulo(id, QStringLiteral("Tipo:"), EditDe(cCODTCF));
  // Index 4 counts the rows that the base form has already put in this layout, so a row added or
  // removed there moves the type field.
  LayoutIdEsquerda->insertRow(4, lCODTCF, cCODTCF);
  cCONTRIBUINTE = NovaMarca(id, "cCONTRIBUINTE", QStringLiteral("Contribuinte ICMS"), dsChild, "CONTRIBUINTE");
  LayoutIdDireita->addRow(cCONTRIBUINTE);
  cSUFRAMA =
      NovoEdit(id, LayoutIdDireita, "cSUFRAMA", QStringLiteral("Inscrição SUFRAMA:"), dsChild, "SUFRAMA", &lSUFRAMA);
  cTIPOOPCOMBUSTIVEL = ExtLista(id, "cTIPOOPCOMBUSTIVEL", dsChild, "TIPOOPCOMBUSTIVEL", "CODIGO", "DESCRICAO");
  lTIPOOPCOMBUSTIVEL = ExtRotulo(id, QStringLiteral("Tipo Operação Combustível:"), cTIPOOPCOMBUSTIVEL);
  LayoutIdDireita->addRow(lTIPOOPCOMBUSTIVEL, cTIPOOPCOMBUSTIVEL);
  cDTNASCIMENTO = NovoEdit(id, LayoutIdDireita, "cDTNASCIMENTO", QStringLiteral("Data de Nascimento:"), dsChild,
                           "DTNASCIMENTO", &lDTNASCIMENTO);
  cESTADOCIVIL = ExtLista(id, "cESTADOCIVIL", dsChild, "ESTADOCIVIL", "CODCLIENTE", "DESCRICAO");
  lESTADOCIVIL = ExtRotulo(id, QStringLiteral("Estado Civil:"), cESTADOCIVIL);
  LayoutIdDireita->addRow(lESTADOCIVIL, cESTADOCIVIL);

  // Endereço: the main address gets its street and district types, city and repeat button
  EndPrincipal.Pagina = tsPrincipal;
  EndPrincipal.CEP = frameCEP;
  EndPrincipal.Rua = cRUA;
  EndPrincipal.Numero = cNUMERO;
  EndPrincipal.Complemento = cCOMPLEMENTO;
  EndPrincipal.Bairro = cBAIRRO;
  EndPrincipal.Estado = cLOOKCODETD;
  EndPrincipal.Municipio = cMunicipio;
  EndPrincipal.CaixaPostal = cCAIXAPOSTAL;
  EndPrincipal.Pais = cPAIS;
  // Key and data field change together, so that what the search finds is also what is stored: the
  // IDPAIS of the country.
  cPAIS->SetKeyField(QStringLiteral("IDPAIS"));
  cPAIS->SetDataField(QStringLiteral("IDPAIS"));
  QWidget* pe = pnlEnderecoPrincipal;
  EndPrincipal.TipoRua = ExtLista(pe, "cTIPORUA", dsChild, "TIPORUA", "CODIGO", "DESCRICAO");
  LayoutEndereco->insertRow(1, ExtRotulo(pe, QStringLiteral("Tipo Rua:"), EndPrincipal.TipoRua), EndPrincipal.TipoRua);
  EndPrincipal.TipoBairro = ExtLista(pe, "cTIPOBAIRRO", dsChild, "TIPOBAIRRO", "CODIGO", "DESCRICAO");
  // Position 5 already counts the street type row inserted at 1 just above. Swapping the two
  // inserts would put the district type in another place.
  LayoutEndereco->insertRow(5, ExtRotulo(pe, QStringLiteral("Tipo Bairro:"), EndPrincipal.TipoBairro),
                            EndPrincipal.TipoBairro);
  // Label and edit share a panel so that AjustaCidades can hide or show the free-text city with
  // one call.
  EndPrincipal.pnlCidade = new QWidget(pe);
  EndPrincipal.pnlCidade->setObjectName(QStringLiteral("pnlCidade"));
  auto* cid = new QFormLayout(EndPrincipal.pnlCidade);
  cid->setContentsMargins(0, 0, 0, 0);
  EndPrincipal.Cidade = NovoEdit(EndPrincipal.pnlCidade, cid, "cCIDADE", QStringLiteral("Cidade:"), dsChild, "CIDADE");
  LayoutEndereco->addRow(EndPrincipal.pnlCidade);
  cCEPCAIXAPOSTAL =
      NovoEdit(pe, LayoutEndereco, "cCEPCAIXAPOSTAL", QStringLiteral("CEP Caixa Pos&tal:"), dsChild, "CEPCAIXAPOSTAL");
  EndPrincipal.Telefone = cTELEFONE;
  EndPrincipal.Fax = cFAX;
  EndPrincipal.Email = cEMAIL;
  EndPrincipal.Contato = cCONTATO;
  btnRepetir = new QPushButton(QStringLiteral("Repetir Endereço p&/ Entrega e Pagamento"), tsPrincipal);
  btnRepetir->setObjectName(QStringLiteral("btnRepetir"));
  connect(btnRepetir, &QPushButton::clicked, this, Guarded([this] { btnRepetirClick(); }));
  LayoutEndereco2->addRow(btnRepetir);

  tsPagamento = new QWidget;
  tsPagamento->setObjectName(QStringLiteral("tsPagamento"));
  PageCtrlEndereco->addTab(tsPagamento, QStringLiteral("Pagamento"));
  // The suffix selects the columns of the address, for example RUAPGTO here and RUAENTREGA for the
  // delivery page below.
  EndPagamento = CriaEndereco(tsPagamento, QStringLiteral("PGTO"));
  tsEntrega = new QWidget;
  tsEntrega->setObjectName(QStringLiteral("tsEntrega"));
  PageCtrlEndereco->addTab(tsEntrega, QStringLiteral("Entrega"));
  EndEntrega = CriaEndereco(tsEntrega, QStringLiteral("ENTREGA"));
  FrmMoradaPgto = EndPagamento.Morada;
  FrmMoradaEntrega = EndEntrega.Morada;
  // Coming to the address page from another one shows the main address first, whichever address
  // was open before.
  connect(PageCtrl, &QTabWidget::currentChanged, this, [this](int I) {
    if (PageCtrl->widget(I) == tsEndereco)
      PageCtrlEndereco->setCurrentWidget(tsPrincipal);
  });
  // Both objects are needed: mouse and wheel events arrive at the tab bar, while the keys that
  // change page arrive at the tab widget. eventFilter tells them apart by Watched.
  PageCtrlEndereco->tabBar()->installEventFilter(this);
  PageCtrlEndereco->installEventFilter(this);

  // Endereços Entrega: further delivery addresses, written by their own dialog
  tsEnderecosEntrega = new QWidget;
  tsEnderecosEntrega->setObjectName(QStringLiteral("tsEnderecosEntrega"));
  // Inserting at the index of tsCompl puts the page just before it. This is done three times, so
  // the order of creation is the order on screen: Endereços Entrega, Repr/Prd, Opcionais, and then
  // tsCompl.
  PageCtrl->insertTab(PageCtrl->indexOf(tsCompl), tsEnderecosEntrega, QStringLiteral("Endereços Entrega"));
  dsEndereco = new TQXSDataSource(this);
  dsEndereco->setObjectName(QStringLiteral("dsEndereco"));
  auto* ee = new QVBoxLayout(tsEnderecosEntrega);
  pnlEndereco = new TQXSViewPanel(tsEnderecosEntrega);
  pnlEndereco->setObjectName(QStringLiteral("pnlEndereco"));
  pnlEndereco->ModalLinkForm = true;
  pnlEndereco->OnLinkForm = [](QObject*, TFormReference& R, TFormClass& C) { LigaEnderecosEntrega(R, C); };
  dbgEndereco = new TQXSDBGrid(tsEnderecosEntrega);
  dbgEndereco->setObjectName(QStringLiteral("dbgEndereco"));
  dbgEndereco->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgEndereco->SetDataSource(dsEndereco);
  for (const auto& [campo, titulo] :
       {std::pair{"IDENDERECO", "Código"}, std::pair{"RUA", "Rua"}, std::pair{"BAIRRO", "Bairro"},
        std::pair{"CIDADE", "Cidade"}, std::pair{"ESTADO", "UF"}})
    dbgEndereco->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
  pnlEndereco->SetDBGrid(dbgEndereco);
  ee->addWidget(pnlEndereco);
  ee->addWidget(dbgEndereco, 1);

  // Repr/Prd: representatives per product type, written as each row is posted
  CriaRepresentantes();

  // Opcionais
  tsOpcionais = new QWidget;
  tsOpcionais->setObjectName(QStringLiteral("tsOpcionais"));
  PageCtrl->insertTab(PageCtrl->indexOf(tsCompl), tsOpcionais, QStringLiteral("Opcionais"));
  auto* op = new QFormLayout(tsOpcionais);
  // The position in this list is the index shared by cOpcional and lOpcional, on which
  // AjustaOpcionais relies. The captions given here are provisional: once the main data set is
  // open, the DisplayLabel of the bound field replaces them.
  const char* const opcionais[10] = {"CAMPOALFAOP1", "CAMPOALFAOP2", "CAMPOALFAOP3", "VALOROP1", "VALOROP2",
                                     "VALOROP3",     "DATAOP1",      "DATAOP2",      "DATAOP3",  "CAMPOLIVRE"};
  for (int i = 0; i < 10; ++i) {
    const QByteArray nome = QByteArray("c") + opcionais[i];
    cOpcional[i] = NovoEdit(tsOpcionais, op, nome.constData(),
                            i == 9 ? QStringLiteral("Campo Livre:") : QString::fromLatin1(opcionais[i]), dsChild,
                            opcionais[i], &lOpcional[i]);
  }

  // Defaults
  tsDefaults = new QWidget;
  tsDefaults->setObjectName(QStringLiteral("tsDefaults"));
  PageCtrl->addTab(tsDefaults, QStringLiteral("Defaults"));
  auto* df = new QFormLayout(tsDefaults);
  for (int n = 1; n <= 5; ++n) {
    // The number runs from 1 to 5 and the arrays from 0 to 4. For n = 2 the field is CODTB2PCN,
    // the table FTB2, the list CODTB2PCN;DESCRICAO and the array position 1.
    const QByteArray campo = QStringLiteral("CODTB%1PCN").arg(n).toLatin1();
    const QByteArray tabela = QStringLiteral("FTB%1").arg(n).toLatin1();
    const QByteArray lista = campo + ";DESCRICAO";
    cCODTBPCN[n - 1] = NovaBusca(tsDefaults, (QByteArray("c") + campo).constData(), dsFCFODef, campo.constData(),
                                 tabela.constData(), campo.constData(), lista.constData());
    lCODTBPCN[n - 1] = ExtRotulo(tsDefaults, QStringLiteral("Tabela %1 :").arg(n), EditDe(cCODTBPCN[n - 1]));
    df->addRow(lCODTBPCN[n - 1], cCODTBPCN[n - 1]);
  }
  cLOOKCODFILIAL =
      NovaBusca(tsDefaults, "cLOOKCODFILIAL", dsFCFODef, "CODFILIAL", "GFILIAL", "CODFILIAL", "CODFILIAL;NOMEFANTASIA");
  df->addRow(ExtRotulo(tsDefaults, QStringLiteral("Filial:"), EditDe(cLOOKCODFILIAL)), cLOOKCODFILIAL);
  cLOOKCODDEPARTAMENTO = NovaBusca(tsDefaults, "cLOOKCODDEPARTAMENTO", dsFCFODef, "CODDEPARTAMENTO", "GDEPTO",
                                   "CODDEPARTAMENTO", "CODDEPARTAMENTO;NOME");
  df->addRow(ExtRotulo(tsDefaults, QStringLiteral("Departamento:"), EditDe(cLOOKCODDEPARTAMENTO)),
             cLOOKCODDEPARTAMENTO);
  // The department list depends on the branch. It is filtered on leaving the branch and again on
  // entering the department, which also catches a branch changed by something other than typing.
  AoEntrar(cLOOKCODDEPARTAMENTO, [this] { FiltraDepartamento(); });
  AoSair(cLOOKCODFILIAL, [this] { FiltraDepartamento(); });
  cLOOKCODCCUSTO =
      NovaBusca(tsDefaults, "cLOOKCODCCUSTO", dsFCFODef, "CODCCUSTO", "GCCUSTO", "CODCCUSTO", "CODCCUSTO;NOME");
  df->addRow(ExtRotulo(tsDefaults, QStringLiteral("C. Custo:"), EditDe(cLOOKCODCCUSTO)), cLOOKCODCCUSTO);
  // A cash account is identified by company and code, so the search fills CODCOLCXA and CODCXA
  // together, matched in order with CODCOLIGADA and CODCXA of FCXA.
  cLOOKCODCXA = NovaBusca(tsDefaults, "cLOOKCODCXA", dsFCFODef, "CODCOLCXA;CODCXA", "FCXA", "CODCOLIGADA;CODCXA",
                          "CODCXA;DESCRICAO");
  df->addRow(ExtRotulo(tsDefaults, QStringLiteral("Conta Caixa : "), EditDe(cLOOKCODCXA)), cLOOKCODCXA);
  cTIPOCONTABILLAN =
      NovoEdit(tsDefaults, df, "cTIPOCONTABILLAN", QStringLiteral("Contábil:"), dsFCFODef, "TIPOCONTABILLAN");
  cIDPGTO = NovoEdit(tsDefaults, df, "cIDPGTO", QStringLiteral("Dados Bancários:"), dsFCFODef, "IDPGTO", &lIDPGTO);
  grpCobranca = new QGroupBox(QStringLiteral("Cobrança:"), tsDefaults);
  grpCobranca->setObjectName(QStringLiteral("grpCobranca"));
  auto* cob = new QFormLayout(grpCobranca);
  cCODBANCOCOBRANCA =
      NovoEdit(grpCobranca, cob, "cCODBANCOCOBRANCA", QStringLiteral("Banco:"), dsFCFODef, "CODBANCOCOBRANCA");
  cCNABCARTEIRA = NovoEdit(grpCobranca, cob, "cCNABCARTEIRA", QStringLiteral("Carteira:"), dsFCFODef, "CNABCARTEIRA");
  df->addRow(grpCobranca);

  // Parâmetros
  tsParametros = new QWidget;
  tsParametros->setObjectName(QStringLiteral("tsParametros"));
  PageCtrl->addTab(tsParametros, QStringLiteral("Parâmetros"));
  auto* pa = new QFormLayout(tsParametros);
  cDATACRIACAO = NovoEdit(tsParametros, pa, "cDATACRIACAO", QStringLiteral("Data de Criação:"), dsChild, "DATACRIACAO");
  cDATAULTMOVIMENTO = NovoEdit(tsParametros, pa, "cDATAULTMOVIMENTO", QStringLiteral("Data do Último Movimento:"),
                               dsChild, "DATAULTMOVIMENTO");
  cDATAULTALTERACAO = NovoEdit(tsParametros, pa, "cDATAULTALTERACAO", QStringLiteral("Data da Última Alteração:"),
                               dsChild, "DATAULTALTERACAO");
  // These dates are for display: the user can neither type in them nor reach them with Tab or the
  // mouse.
  for (TQXSDBEdit* e : {cDATACRIACAO, cDATAULTMOVIMENTO, cDATAULTALTERACAO}) {
    e->SetReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }

  // Contatos: edited in their dialog, written with the record
  tsContatos = new QWidget;
  tsContatos->setObjectName(QStringLiteral("tsContatos"));
  PageCtrl->addTab(tsContatos, QStringLiteral("Contatos"));
  dsFcfoContato = new TQXSDataSource(this);
  dsFcfoContato->setObjectName(QStringLiteral("dsFcfoContato"));
  auto* ct = new QVBoxLayout(tsContatos);
  pnlFcfoContato = new TQXSViewPanel(tsContatos);
  pnlFcfoContato->setObjectName(QStringLiteral("pnlFcfoContato"));
  // Contact changes have to stay in the cache. GravaPendencias finds them there as pending updates
  // of Contato and writes them together with the party.
  pnlFcfoContato->AutoCommit = false;
  pnlFcfoContato->ModalLinkForm = true;
  pnlFcfoContato->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    // what the dialog posts waits in the record's cached contacts for the record's save
    LigaContatosCliFor(this, ModuloExt()->Contato, R, C)->ControlUpdates = false;
  };
  dbgContato = new TQXSDBGrid(tsContatos);
  dbgContato->setObjectName(QStringLiteral("dbgContato"));
  dbgContato->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dbgContato->SetDataSource(dsFcfoContato);
  pnlFcfoContato->SetDBGrid(dbgContato);
  ct->addWidget(pnlFcfoContato);
  ct->addWidget(dbgContato, 1);

  // Outros Dados
  tsOutrosDados = new QWidget;
  tsOutrosDados->setObjectName(QStringLiteral("tsOutrosDados"));
  PageCtrl->addTab(tsOutrosDados, QStringLiteral("Outros Dados"));
  auto* od = new QFormLayout(tsOutrosDados);
  cLOOKCODTRA = NovaBusca(tsOutrosDados, "cLOOKCODTRA", dsChild, "CODTRA", "TTRA", "CODTRA", "CODTRA;NOME");
  od->addRow(ExtRotulo(tsOutrosDados, QStringLiteral("Transportadora:"), EditDe(cLOOKCODTRA)), cLOOKCODTRA);
  cLOOKCODVEN = NovaBusca(tsOutrosDados, "cLOOKCODVEN", dsFCFODef, "CODVEN", "TVEN", "CODVEN", "CODVEN;NOME");
  od->addRow(ExtRotulo(tsOutrosDados, QStringLiteral("Vend/Compra:"), EditDe(cLOOKCODVEN)), cLOOKCODVEN);
  cDTINICATIVIDADES = NovoEdit(tsOutrosDados, od, "cDTINICATIVIDADES", QStringLiteral("Data de início das atividades:"),
                               dsChild, "DTINICATIVIDADES");
  cPATRIMONIO = NovoEdit(tsOutrosDados, od, "cPATRIMONIO", QStringLiteral("Patrimônio:"), dsChild, "PATRIMONIO");
  cNUMFUNCIONARIOS = NovoEdit(tsOutrosDados, od, "cNUMFUNCIONARIOS", QStringLiteral("Nº de funcionários:"), dsChild,
                              "NUMFUNCIONARIOS");
  cLOOKCODRPR = NovaBusca(tsOutrosDados, "cLOOKCODRPR", dsFCFODef, "CODRPR", "TRPR", "CODRPR", "CODRPR;NOME");
  od->addRow(ExtRotulo(tsOutrosDados, QStringLiteral("Representante:"), EditDe(cLOOKCODRPR)), cLOOKCODRPR);
  grpCondPagto = new QGroupBox(QStringLiteral("Condição de Pagamento: "), tsOutrosDados);
  grpCondPagto->setObjectName(QStringLiteral("grpCondPagto"));
  auto* cp = new QFormLayout(grpCondPagto);
  // Customer and supplier terms come from the same table TCPG but go to different fields,
  // CODCPGVENDA and CODCPG. AjustaCondicoesPagamento shows the pair that suits the party, or both.
  cLOOKCODCPGVENDA =
      NovaBusca(grpCondPagto, "cLOOKCODCPGVENDA", dsFCFODef, "CODCPGVENDA", "TCPG", "CODCPG", "CODCPG;NOME");
  lCODCPGVENDA = ExtRotulo(grpCondPagto, QStringLiteral("Cliente:"), EditDe(cLOOKCODCPGVENDA));
  cp->addRow(lCODCPGVENDA, cLOOKCODCPGVENDA);
  cLOOKCODCPG = NovaBusca(grpCondPagto, "cLOOKCODCPG", dsFCFODef, "CODCPG", "TCPG", "CODCPG", "CODCPG;NOME");
  lCODCPG = ExtRotulo(grpCondPagto, QStringLiteral("Fornecedor:"), EditDe(cLOOKCODCPG));
  cp->addRow(lCODCPG, cLOOKCODCPG);
  od->addRow(grpCondPagto);
  // The helpers receive the form, so they are created after its pages, and a helper that puts its
  // controls on one of them finds it ready. They are linked to the data later, through Liga in
  // FormCreate.
  Contabilidade = new TCfoContabilidade(this);
  Credito = new TCfoCredito(this);
  Rateios = new TCfoRateios(this);
  DadosBancarios = new TCfoDadosBancarios(this);
  Anexos = new TCfoAnexos(this);
  Impostos = new TCfoImpostos(this);
  resize(960, 600);
}

void TfdCliForExt::CriaRepresentantes()
{
  // With NOLOCK the query does not wait for other users' locks and may read rows they have not
  // committed yet.
  qRep = ExtConsulta(this, "qRep", QStringLiteral("SELECT * FROM ZREPPRD (NOLOCK) WHERE CODCFO = :CODCFO"));
  // Posting puts the row in the cache. The statements below reach the database when aplica,
  // further down, applies that cache.
  qRep->SetCachedUpdates(true);
  auto* atualiza = new TUpdateSQL(this);
  atualiza->setObjectName(QStringLiteral("usRep"));
  // The OLD_ parameters carry the values from before the change. When a row goes from
  // representative 5 to 7, the condition still looks for 5 while the SET writes 7; with the new
  // value the UPDATE would not find the row.
  const QString onde =
      QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODCFO = :OLD_CODCFO AND CODRPR = :OLD_CODRPR");
  atualiza->InsertSQL =
      QStringList{QStringLiteral("INSERT INTO ZREPPRD (CODCOLIGADA, CODCFO, CODRPR, CODTBFAT) "
                                 "VALUES (:CODCOLIGADA, :CODCFO, :CODRPR, :CODTBFAT)")};
  atualiza->ModifySQL = QStringList{
      QStringLiteral("UPDATE ZREPPRD SET CODCOLIGADA = :CODCOLIGADA, CODCFO = :CODCFO, CODRPR = :CODRPR, CODTBFAT = "
                     ":CODTBFAT") +
      onde};
  atualiza->DeleteSQL = QStringList{QStringLiteral("DELETE FROM ZREPPRD") + onde};
  qRep->SetUpdateObject(atualiza);
  lookrep = ExtConsulta(this, "lookrep",
                        QStringLiteral("SELECT CODRPR, NOMEFANTASIA FROM TRPR WHERE CODCOLIGADA = :CODCOLIGADA"));
  qTipoPrd = ExtConsulta(this, "qTipoPrd",
                         QStringLiteral("SELECT CODTB3FAT, DESCRICAO FROM TTB3 WHERE CODCOLIGADA = :CODCOLIGADA"));
  ExtLookup(qRep, "DESCREP", lookrep, "CODRPR", "CODRPR", "NOMEFANTASIA", QStringLiteral("Representante"));
  ExtLookup(qRep, "TIPOPRD", qTipoPrd, "CODTBFAT", "CODTB3FAT", "DESCRICAO", QStringLiteral("Tipo de Produto"));
  // The two lists are reopened for the current company before qRep itself opens, because the
  // lookup fields DESCREP and TIPOPRD take their texts from them.
  qRep->BeforeOpen = [this](TDataSet*) {
    for (TQXSQuery* l : {lookrep, qTipoPrd}) {
      l->Close();
      l->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
      l->Open();
    }
    const bool aberto = Modulo && Modulo->CliFor->Active();
    // The parameter does double duty: it selects the party's rows and records whose rows are
    // loaded, which ReabreRepresentantes compares with the current party. With no open party the
    // code is an empty value.
    qRep->ParamByName(QStringLiteral("CODCFO"))
        ->SetAsString(aberto ? Modulo->CliFor->FieldByName(QStringLiteral("CODCFO"))->AsString() : QString());
  };
  qRep->AfterClose = [this](TDataSet*) {
    lookrep->Close();
    qTipoPrd->Close();
  };
  // Company and party have no control on this page, so a new row gets them here. The insert
  // statement takes both from the row.
  qRep->OnNewRecord = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    D->FieldByName(QStringLiteral("CODCFO"))
        ->SetAsString(Modulo->CliFor->FieldByName(QStringLiteral("CODCFO"))->AsString());
  };
  // Editing an existing representative also puts the party in edit, so GravaPendencias later
  // treats the record as altered and runs its checks. Nothing happens when the party's data set is
  // closed, empty or already being edited.
  qRep->BeforeEdit = [this](TDataSet*) {
    TDataSet* c = Modulo->CliFor;
    if (c->Active() && !c->IsEmpty() && !ExtEmEdicao(c))
      c->Edit();
  };
  // each change of a row is written at once
  const auto aplica = [this](TDataSet*) {
    // If ApplyUpdates throws, CommitUpdates is skipped and the change stays pending. That is why
    // the routine also follows a cancel: a change left over from an earlier failed write gets
    // another attempt.
    if (qRep->UpdatesPending()) {
      qRep->Database()->ApplyUpdates({qRep});
      qRep->CommitUpdates();
    }
  };
  qRep->AfterPost = aplica;
  qRep->AfterCancel = aplica;
  qRep->AfterDelete = aplica;
  dsRep = new TQXSDataSource(this);
  dsRep->setObjectName(QStringLiteral("dsRep"));
  // This source is connected at once, since its query belongs to the form and not to the data
  // module.
  dsRep->SetDataSet(qRep);

  tsRepPrd = new QWidget;
  tsRepPrd->setObjectName(QStringLiteral("tsRepPrd"));
  PageCtrl->insertTab(PageCtrl->indexOf(tsCompl), tsRepPrd, QStringLiteral("Repr/Prd"));
  auto* rp = new QVBoxLayout(tsRepPrd);
  auto* botoes = new QHBoxLayout;
  SpeedButton1 = new QToolButton(tsRepPrd);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("Gravar"));
  SpeedButton1->setToolTip(QStringLiteral("Gravar"));
  SpeedButton2 = new QToolButton(tsRepPrd);
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  SpeedButton2->setText(QStringLiteral("Excluir"));
  SpeedButton2->setToolTip(QStringLiteral("Excluir"));
  // Posting is enough to save: AfterPost applies the row to the database. With no row being edited
  // the button does nothing.
  connect(SpeedButton1, &QToolButton::clicked, this, Guarded([this] {
            if (ExtEmEdicao(qRep))
              qRep->Post();
          }));
  connect(SpeedButton2, &QToolButton::clicked, this, Guarded([this] {
            // A closed or empty list has nothing to delete, and a row still being typed must first
            // be saved or cancelled. After the confirmation the row leaves the database through
            // AfterDelete, without waiting for the party to be saved, so cancelling the party does
            // not bring it back.
            if (!qRep->Active() || qRep->IsEmpty() || ExtEmEdicao(qRep))
              return;
            TDialogRequest pergunta;
            pergunta.Text = QStringLiteral("Confirma apagar o registro ?");
            pergunta.Caption = QStringLiteral("Confirma");
            pergunta.Type = mtConfirmation;
            pergunta.Buttons = mbOK | mbCancel;
            if (DialogService()->Execute(pergunta).ModalResult == mrOk)
              qRep->Delete();
          }));
  btnIncluirRep = new QToolButton(tsRepPrd);
  btnIncluirRep->setObjectName(QStringLiteral("btnIncluirRep"));
  btnIncluirRep->setText(QStringLiteral("Incluir"));
  btnIncluirRep->setToolTip(QStringLiteral("Incluir"));
  connect(btnIncluirRep, &QToolButton::clicked, this, Guarded([this] {
            if (!qRep->Active())
              return;
            // The row being typed is posted, and so written, before the new one begins. If that
            // post throws, Append is not reached and the typed row stays in place.
            if (ExtEmEdicao(qRep))
              qRep->Post();
            qRep->Append();
            cCODRPR->setFocus();
          }));
  botoes->addWidget(btnIncluirRep);
  botoes->addWidget(SpeedButton1);
  botoes->addWidget(SpeedButton2);
  botoes->addStretch();
  rp->addLayout(botoes);
  dbgRep = new TQXSDBGrid(tsRepPrd);
  dbgRep->setObjectName(QStringLiteral("dbgRep"));
  dbgRep->SetDataSource(dsRep);
  dbgRep->AddColumn(QStringLiteral("CODRPR"), QStringLiteral("Cód. Rep"));
  dbgRep->AddColumn(QStringLiteral("DESCREP"), QStringLiteral("Representante"));
  dbgRep->AddColumn(QStringLiteral("CODTBFAT"), QStringLiteral("Tipo de Produto"));
  dbgRep->AddColumn(QStringLiteral("TIPOPRD"), QStringLiteral("Descrição"));
  rp->addWidget(dbgRep, 1);
  // the row under the cursor is typed here
  auto* linha = new QFormLayout;
  // Typing goes through these two searches, bound to the same source as the grid, so they follow
  // its cursor. The product type is stored in CODTBFAT but searched in TTB3 by CODTB3FAT.
  cCODRPR = NovaBusca(tsRepPrd, "cCODRPR", dsRep, "CODRPR", "TRPR", "CODRPR", "CODRPR;NOMEFANTASIA");
  linha->addRow(ExtRotulo(tsRepPrd, QStringLiteral("Representante:"), EditDe(cCODRPR)), cCODRPR);
  cCODTBFAT = NovaBusca(tsRepPrd, "cCODTBFAT", dsRep, "CODTBFAT", "TTB3", "CODTB3FAT", "CODTB3FAT;DESCRICAO");
  linha->addRow(ExtRotulo(tsRepPrd, QStringLiteral("Tipo de Produto:"), EditDe(cCODTBFAT)), cCODTBFAT);
  rp->addLayout(linha);
}

// Loads the rows of the current party. It is called whenever the main row is shown again in browse
// state, so it first makes sure that the party really changed.
void TfdCliForExt::ReabreRepresentantes()
{
  if (!qRep || !Modulo || !Modulo->CliFor->Active())
    return;
  const QString codigo = Modulo->CliFor->FieldByName(QStringLiteral("CODCFO"))->AsString();
  // The same party again leaves the query alone, which keeps the cursor and any row being typed. A
  // refresh of party 00010 while its rows are loaded ends here; moving to 00011 goes on.
  if (qRep->Active() && qRep->ParamByName(QStringLiteral("CODCFO"))->AsString() == codigo)
    return;
  // A half-typed row belongs to the party being left. It is cancelled so that closing does not
  // have to deal with it and it cannot turn up under the next party.
  if (ExtEmEdicao(qRep))
    qRep->Cancel();
  qRep->Close();
  qRep->Open();
}

TfdCliForExt::~TfdCliForExt()
{
  // The global is cleared when it refers to this very object, so destroying another instance does
  // not lose the pointer to the one in use.
  if (fdCliForExt == this)
    fdCliForExt = nullptr;
}

namespace {

// A click on another tab of the address pages.
bool ExtCliqueOutraPagina(QTabBar* Abas, QEvent* Event)
{
  if (Event->type() != QEvent::MouseButtonPress)
    return false;
  // The press counts when it would really change the page: left button, on a tab, not the current
  // one, and enabled. tabAt gives -1 beside the tabs, which the test i >= 0 rejects.
  const auto* m = static_cast<QMouseEvent*>(Event);
  const int i = Abas->tabAt(m->position().toPoint());
  return m->button() == Qt::LeftButton && i >= 0 && i != Abas->currentIndex() && Abas->isTabEnabled(i);
}

// Ctrl+Tab, Ctrl+PgUp or Ctrl+PgDn inside the address pages, or the wheel over their tabs.
bool ExtTeclaOutraPagina(QTabWidget* Paginas, QObject* Alvo, QEvent* Event)
{
  // On the tab bar just the wheel is of interest here, since clicks are handled separately by
  // ExtCliqueOutraPagina.
  if (Alvo == Paginas->tabBar())
    return Event->type() == QEvent::Wheel;
  if (Alvo != Paginas || Event->type() != QEvent::KeyPress)
    return false;
  // Qt reports Shift+Tab as Key_Backtab, so Ctrl+Shift+Tab needs that key in the list as well.
  const auto* k = static_cast<QKeyEvent*>(Event);
  const int tecla = k->key();
  return (k->modifiers() & Qt::ControlModifier) &&
         (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab || tecla == Qt::Key_PageUp || tecla == Qt::Key_PageDown);
}

// The focus is on a control of the page (not on the page itself).
bool ExtFocoDentro(QWidget* Pagina)
{
  // There is no focus widget when the application is inactive, hence the null test. The page
  // itself is excluded because PageCtrlEnderecoChanging parks the focus there once the control has
  // let go of it.
  QWidget* atual = QApplication::focusWidget();
  return Pagina && atual && atual != Pagina && Pagina->isAncestorOf(atual);
}

// The exit check of the control of the page that holds the focus refused what was typed.
bool ExtSaidaRecusada(QWidget* Pagina)
{
  // ExtFocoDentro comes first because it guarantees that atual is not null. A control without the
  // ExitRefused property yields an invalid variant, which reads as false, so it counts as
  // accepted.
  QWidget* atual = QApplication::focusWidget();
  return ExtFocoDentro(Pagina) && atual->property("ExitRefused").toBool();
}

}  // namespace

bool TfdCliForExt::eventFilter(QObject* Watched, QEvent* Event)
{
  if (PageCtrlEndereco && Watched == PageCtrlEndereco->tabBar() &&
      ExtCliqueOutraPagina(PageCtrlEndereco->tabBar(), Event)) {
    // the click has already taken the focus from the control being edited and run its exit
    // check; when the check refused, the page stays so that hiding it does not check again
    if (ExtSaidaRecusada(PageCtrlEndereco->currentWidget()))
      return true;
  } else if (PageCtrlEndereco && ExtTeclaOutraPagina(PageCtrlEndereco, Watched, Event)) {
    // A key or the wheel, unlike a click, has not yet moved the focus, so the exit check must be
    // provoked before the page changes. When it refuses, returning true swallows the event and the
    // page stays.
    bool segue = true;
    QX_GUARD(segue = PageCtrlEnderecoChanging());
    if (!segue)
      return true;
  }
  return TfdCliFor::eventFilter(Watched, Event);
}

// Tells whether the address page may be left. Outside Portugal, or with no control of the page
// holding the focus, there is nothing to check.
bool TfdCliForExt::PageCtrlEnderecoChanging()
{
  QWidget* pagina = PageCtrlEndereco->currentWidget();
  if (!EhPortugal() || !ExtFocoDentro(pagina))
    return true;
  // Taking the focus to the page makes the edited control run its exit check now. If the focus is
  // afterwards still on a control marked ExitRefused, the typed value was not accepted and the
  // change is denied.
  pagina->setFocus(Qt::OtherFocusReason);
  return !ExtSaidaRecusada(pagina);
}

// Gives null when there is no module or it is of another class. FormCreate turns that case into an
// exception, which is why most methods that run after it use the result without a test.
TdmCFOExt* TfdCliForExt::ModuloExt() const { return qobject_cast<TdmCFOExt*>(Modulo); }

// Builds one complete address page whose object and field names end in Sufixo: with PGTO, the edit
// cRUAPGTO works on RUAPGTO. The struct is returned by value and merely points to the controls,
// which belong to their Qt parents.
TfdCliForExt::TEndereco TfdCliForExt::CriaEndereco(QWidget* Pagina, const QString& Sufixo)
{
  TEndereco e;
  e.Pagina = Pagina;
  e.Sufixo = Sufixo;
  const auto nome = [&Sufixo](const char* Base) { return (QByteArray(Base) + Sufixo.toLatin1()); };
  // the address (Brazilian panel or, in Portugal, the frame) on the left, phones and mail on the right
  auto* grade = new QGridLayout(Pagina);
  e.Painel = new QWidget(Pagina);
  e.Painel->setObjectName(QString::fromLatin1(nome("pnlEndereco")));
  auto* f = new QFormLayout(e.Painel);
  f->setContentsMargins(0, 0, 0, 0);
  auto* f2 = new QFormLayout;
  grade->addWidget(e.Painel, 0, 0);
  // Panel and frame share the first column and are alternatives: the frame starts hidden, and
  // ConectaMoradaEndereco swaps them in Portugal. Phones and mail sit in a second column across
  // both rows, so they stay visible either way.
  e.Morada = new TFrmMorada(Pagina);
  e.Morada->setObjectName(QString::fromLatin1(Sufixo == QLatin1String("PGTO") ? "FrmMoradaPgto" : "FrmMoradaEntrega"));
  e.Morada->setVisible(false);
  grade->addWidget(e.Morada, 1, 0);
  grade->addLayout(f2, 0, 1, 2, 1);
  grade->setRowStretch(2, 1);
  QWidget* const Painel = e.Painel;
  e.CEP = new TFrmCEP(Painel);
  e.CEP->setObjectName(QString::fromLatin1(nome("frameCEP")));
  e.CEP->lblCEP->setText(QStringLiteral("CEP:"));
  e.CEP->SetDataSource(dsChild);
  e.CEP->SetDataField(QString::fromLatin1(nome("CEP")));
  f->addRow(e.CEP);
  e.TipoRua =
      ExtLista(Painel, nome("cTIPORUA").constData(), dsChild, nome("TIPORUA").constData(), "CODIGO", "DESCRICAO");
  f->addRow(ExtRotulo(Painel, QStringLiteral("Tipo Rua:"), e.TipoRua), e.TipoRua);
  e.Rua = NovoEdit(Painel, f, nome("cRUA").constData(), QStringLiteral("Rua:"), dsChild, nome("RUA").constData());
  e.Numero =
      NovoEdit(Painel, f, nome("cNUMERO").constData(), QStringLiteral("Número:"), dsChild, nome("NUMERO").constData());
  // The delivery column does not follow the pattern: it is COMPLEMENTREGA, where the rule would
  // give COMPLEMENTOENTREGA. Payment is regular, COMPLEMENTOPGTO. ConectaMoradaEndereco and
  // ConfiguraFrameCEP have to use the same names.
  const QByteArray complemento =
      Sufixo == QLatin1String("ENTREGA") ? QByteArray("COMPLEMENTREGA") : QByteArray("COMPLEMENTO") + Sufixo.toLatin1();
  e.Complemento = NovoEdit(Painel, f, ("c" + complemento).constData(), QStringLiteral("Complemento:"), dsChild,
                           complemento.constData());
  e.TipoBairro =
      ExtLista(Painel, nome("cTIPOBAIRRO").constData(), dsChild, nome("TIPOBAIRRO").constData(), "CODIGO", "DESCRICAO");
  f->addRow(ExtRotulo(Painel, QStringLiteral("Tipo Bairro:"), e.TipoBairro), e.TipoBairro);
  e.Bairro =
      NovoEdit(Painel, f, nome("cBAIRRO").constData(), QStringLiteral("Bairro:"), dsChild, nome("BAIRRO").constData());
  e.Estado = NovaBusca(Painel, nome("cCODETD").constData(), dsChild, nome("CODETD").constData(), "GETD", "CODETD",
                       "CODETD;NOME");
  f->addRow(ExtRotulo(Painel, QStringLiteral("UF:"), EditDe(e.Estado)), e.Estado);
  e.Municipio = NovaBusca(Painel, nome("cCODMUNICIPIO").constData(), dsChild, nome("CODMUNICIPIO").constData(),
                          "GMUNICIPIO", "CODMUNICIPIO", "CODMUNICIPIO;NOMEMUNICIPIO;CODETDMUNICIPIO");
  e.Municipio->NotFoundMessage = QStringLiteral("Registro não existente.");
  f->addRow(ExtRotulo(Painel, QStringLiteral("Código Município:"), EditDe(e.Municipio)), e.Municipio);
  // The pointers are copied because e is a local that ends with this function; a lambda holding a
  // reference to it would be left dangling. The state's text is read at each entry and exit, so
  // the municipality list follows a state changed meanwhile.
  TQXSLookupSearchKey* estado = e.Estado;
  TQXSLookupSearchKey* municipio = e.Municipio;
  const auto filtra = [estado, municipio] { municipio->SetFilter(FiltroMunicipioEstado(estado->Text().trimmed())); };
  AoEntrar(municipio, filtra);
  AoSair(municipio, filtra);
  e.pnlCidade = new QWidget(Painel);
  e.pnlCidade->setObjectName(QString::fromLatin1(nome("pnlCidade")));
  auto* cid = new QFormLayout(e.pnlCidade);
  cid->setContentsMargins(0, 0, 0, 0);
  e.Cidade = NovoEdit(e.pnlCidade, cid, nome("cCIDADE").constData(), QStringLiteral("Cidade:"), dsChild,
                      nome("CIDADE").constData());
  f->addRow(e.pnlCidade);
  // Another irregular name: payment uses CAIXAPOSTALPAGAMENTO, while delivery follows the rule
  // with CAIXAPOSTALENTREGA.
  const QByteArray caixa = Sufixo == QLatin1String("PGTO") ? QByteArray("CAIXAPOSTALPAGAMENTO") : nome("CAIXAPOSTAL");
  e.CaixaPostal =
      NovoEdit(Painel, f, ("c" + caixa).constData(), QStringLiteral("Caixa Postal:"), dsChild, caixa.constData());
  e.Pais = NovaBusca(Painel, nome("cIDPAIS").constData(), dsChild, nome("IDPAIS").constData(), "GPAIS", "IDPAIS",
                     "DESCRICAO");
  e.Pais->NotFoundMessage = QStringLiteral("Registro não existe.");
  f->addRow(ExtRotulo(Painel, QStringLiteral("País:"), EditDe(e.Pais)), e.Pais);
  e.Telefone = NovoEdit(Pagina, f2, nome("cTELEFONE").constData(), QStringLiteral("Telefone:"), dsChild,
                        nome("TELEFONE").constData());
  e.Fax = NovoEdit(Pagina, f2, nome("cFAX").constData(), QStringLiteral("Fax:"), dsChild, nome("FAX").constData());
  e.Email =
      NovoEdit(Pagina, f2, nome("cEMAIL").constData(), QStringLiteral("E-Mail:"), dsChild, nome("EMAIL").constData());
  e.Contato = NovoEdit(Pagina, f2, nome("cCONTATO").constData(), QStringLiteral("Contato:"), dsChild,
                       nome("CONTATO").constData());
  return e;
}

// Extends the base form's list with the data sets that the extra pages need open. The base entries
// stay in front, so the party comes before the details added here.
QList<TDataSet*> TfdCliForExt::DataSetsAbertos() const
{
  QList<TDataSet*> l = TfdCliFor::DataSetsAbertos();
  TdmCFOExt* dm = ModuloExt();
  l << dm->CfoDef << dm->LookTcf << dm->Contato;
  // in Portugal the contacts' parishes stay open for the contact dialog's frame
  if (EhPortugal())
    l << dm->ContatoPT;
  // lists of registries that a database may not hold yet
  const struct {
    TQXSQuery* Lista;
    const char* Tabela;
  } listas[] = {{dm->LookTipoRua, "DTIPORUA"},
                {dm->LookTipoBairro, "DTIPOBAIRRO"},
                {dm->LookEstadoCivil, "PCODESTCIVIL"}};
  // A query on a table that does not exist would fail when opened, so its list is left out and the
  // matching combo stays without rows.
  for (const auto& x : listas)
    if (ExisteTabela(dm->CliFor->Database(), QString::fromLatin1(x.Tabela)))
      l << x.Lista;
  return l;
}

// ---------------------------------------------------------------------------
// Creation, showing and closing

void TfdCliForExt::FormCreate()
{
  // A module supplied before creation is kept; the shared one is taken when there is none.
  if (!Modulo)
    Modulo = dmCFOExt();
  TdmCFOExt* dm = ModuloExt();
  if (!dm)
    throw Exception(QStringLiteral("Módulo de clientes/fornecedores não criado."));
  if (!dsChild->DataSet())
    dsChild->SetDataSet(dm->CliFor);
  dsFCFODef->SetDataSet(dm->CfoDef);
  dsFcfoContato->SetDataSet(dm->Contato);
  dsEndereco->SetDataSet(ModuloEndereco()->qEndereco);
  dm->ConfiguraCampos();
  // The variant works in both directions: it brings the text of the question and takes back the
  // button pressed. This lets the module ask without knowing the form. FormDestroy removes the
  // handler.
  dm->OnPergunta = [](QObject*, QVariant& Resposta) {
    Resposta = MessageDlg(Resposta.toString(), mtConfirmation, mbYes | mbNo);
  };
  TfdCliFor::FormCreate();
  // From here on DoDataChange of this class reacts. Notifications sent while the base form was
  // being created are passed to the base alone.
  FCriado = true;
  cTIPOOPCOMBUSTIVEL->SetListDataSet(dm->cTipoOpCombustivel);
  if (!dm->cTipoOpCombustivel->Active())
    dm->cTipoOpCombustivel->Open();
  cESTADOCIVIL->SetListDataSet(dm->LookEstadoCivil);
  // The three addresses share the same two lists of types, so one open query of each serves them
  // all.
  for (const TEndereco* e : {&EndPrincipal, &EndPagamento, &EndEntrega}) {
    e->TipoRua->SetListDataSet(dm->LookTipoRua);
    e->TipoBairro->SetListDataSet(dm->LookTipoBairro);
  }
  const TPECXParametros* par = ParametrosPecuno();
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsOpcionais), par->UsarOpCliFor);
  AjustaCondicoesPagamento();
  Contabilidade->Liga();
  Credito->Liga();
  Rateios->Liga();
  DadosBancarios->Liga();
  Anexos->Liga();
  Impostos->Liga();
  // Payment is connected before delivery, and DesconectaMoradas relies on that order. The country
  // columns are passed in because they do not follow the suffix: payment has the suffix PGTO but
  // the column PAISPAGTO.
  if (EhPortugal()) {
    ConectaMoradaEndereco(EndPagamento, QStringLiteral("PAISPAGTO"));
    ConectaMoradaEndereco(EndEntrega, QStringLiteral("PAISENTREGA"));
  }
}

// Points the Portuguese frame at the columns of one address and shows it in place of the Brazilian
// panel. Conecta comes last, when the fields and both data sets are already set.
void TfdCliForExt::ConectaMoradaEndereco(const TEndereco& E, const QString& CampoPais)
{
  TFrmMorada* m = E.Morada;
  const QString s = E.Sufixo;
  const QString complemento =
      s == QLatin1String("ENTREGA") ? QStringLiteral("COMPLEMENTREGA") : QStringLiteral("COMPLEMENTO") + s;
  m->cRUA->SetDataField(QStringLiteral("RUA") + s);
  m->cNUMERO->SetDataField(QStringLiteral("NUMERO") + s);
  m->cCOMPLEMENTO->SetDataField(complemento);
  m->cLOCALIDADE->SetDataField(QStringLiteral("LOCALIDADE") + s);
  m->SetCampoDistrito(QStringLiteral("CODETD") + s);
  // Both %1 marks receive the suffix, so payment gives CODMUNICIPIOPGTO;CODETDPGTO. The
  // municipality is keyed together with its district, and the code search and the name search are
  // bound to the same pair.
  for (TQXSLookupSearchKey* k : {m->cCODMUNICIPIO, m->cCODMUNICIPIOLookup})
    k->SetDataField(QStringLiteral("CODMUNICIPIO%1;CODETD%1").arg(s));
  for (TQXSLookupSearchKey* k : {m->cCODFREGUESIA, m->cCODFREGUESIALookup})
    k->SetDataField(QStringLiteral("CODFREGUESIA") + s);
  for (TQXSLookupSearchKey* k : {m->cCODPOSTAL, m->cCODPOSTALLookup})
    k->SetDataField(QStringLiteral("CODPOSTAL") + s);
  m->cCIDADE->SetDataField(QStringLiteral("CIDADE") + s);
  m->CampoPais = CampoPais;
  // One frame works on two data sets: CliFor for the party's row and CliForPT for the Portuguese
  // data.
  m->dsEndereco->SetDataSet(Modulo->CliFor);
  m->dsEnderecoPT->SetDataSet(Modulo->CliForPT);
  E.Painel->setVisible(false);
  m->setVisible(true);
  m->raise();
  m->Conecta();
}

// In the reverse order of their connection: each frame puts back the events it found.
void TfdCliForExt::DesconectaMoradas()
{
  // This runs on closing and again on destruction, and outside Portugal it runs on frames that
  // were never connected. Desconecta therefore has to put up with both cases.
  for (TFrmMorada* m : {FrmMoradaEntrega, FrmMoradaPgto})
    if (m)
      m->Desconecta();
}

void TfdCliForExt::FormClose(TCloseAction& Action)
{
  DesconectaMoradas();
  TfdCliFor::FormClose(Action);
}

// Repeats for each showing what depends on the current company, the rights and the row. The
// optional fields get their captions and visibility before the base form is shown; the filters and
// the other adjustments follow it.
void TfdCliForExt::FormShow()
{
  AjustaOpcionais();
  TfdCliFor::FormShow();
  AplicaFiltrosBusca();
  AjustaCobranca();
  AtualizaTiposCliFor();
  Rateios->AjustaDireitos();
  Impostos->AjustaDireitos();
  Impostos->AjustaImpostos();
  Impostos->FiltraReceitasIRRF();
  ReabreRepresentantes();
  AjustaCidades();
}

void TfdCliForExt::FormDestroy()
{
  DesconectaMoradas();
  TdmCFOExt* dm = ModuloExt();
  // FCriado tells that FormCreate got as far as installing the handler. Without that, the one
  // found in the module is not this form's to remove.
  if (FCriado && dm)
    dm->OnPergunta = nullptr;
  if (qRep)
    qRep->Close();
  // Cleared before the base form is taken down, so that data changes raised meanwhile no longer
  // reach the pages and helpers of this class.
  FCriado = false;
  TfdCliFor::FormDestroy();
}

void TfdCliForExt::AplicaFiltrosBusca()
{
  const QString coligada = QStringLiteral("CODCOLIGADA = %1").arg(CurrentCodColigada());
  cLOOKCODFILIAL->SetFilter(coligada);
  FiltraDepartamento();
  // Without the right to see every cost centre, the list keeps those marked 'T' in PERMITELANC.
  // The tables below store the same idea as a number, hence the different comparison.
  cLOOKCODCCUSTO->SetFilter(UsaLookupTodosCCusto() ? coligada : coligada + QStringLiteral(" AND PERMITELANC = 'T'"));
  // For company 1 the complete filter asks for CODCOLIGADA = 1, ATIVO=1 and PERMITELANC = 1 or
  // null; a null counts as allowed. The brackets are needed: without them the OR would let in rows
  // of other companies and inactive ones.
  QString tabelas = coligada + QStringLiteral(" AND  ATIVO=1");
  if (!ParametrosPecuno()->MostrarTbOpQNPermiteLan)
    tabelas += QStringLiteral(" AND (PERMITELANC = 1 OR PERMITELANC IS NULL)");
  for (TQXSLookupSearchKey* k : cCODTBPCN)
    k->SetFilter(tabelas);
  for (TQXSLookupSearchKey* k :
       {cLOOKCODVEN, cLOOKCODTRA, cLOOKCODCPG, cLOOKCODCPGVENDA, cLOOKCODRPR, cLOOKCODCXA, cCODRPR, cCODTBFAT})
    k->SetFilter(coligada);
}

void TfdCliForExt::FiltraDepartamento()
{
  TdmCFOExt* dm = ModuloExt();
  QString filtro = QStringLiteral("CODCOLIGADA = %1").arg(CurrentCodColigada());
  // The branch is read from the defaults row, not from the control. A closed data set or a missing
  // field is treated like a branch not filled in.
  TField* filial = dm && dm->CfoDef->Active() ? dm->CfoDef->FindField(QStringLiteral("CODFILIAL")) : nullptr;
  if (filial && !filial->IsNull())
    filtro += QStringLiteral(" AND CODFILIAL = %1").arg(filial->AsInteger());
  else
    filtro += QStringLiteral(" AND CODFILIAL = NULL");
  cLOOKCODDEPARTAMENTO->SetFilter(filtro);
}

// ---------------------------------------------------------------------------
// Adjustments from the parameters and the row

void TfdCliForExt::AjustaCondicoesPagamento()
{
  // PAGREC is 1 for a customer, 2 for a supplier and 3 for both. With no open row it becomes 0,
  // which hides both payment terms; 3 shows the two together.
  const int pagrec = Modulo->CliFor->Active() ? Modulo->CliFor->FieldByName(QStringLiteral("PAGREC"))->AsInteger() : 0;
  const bool cliente = pagrec == 1 || pagrec == 3;
  lCODCPGVENDA->setVisible(cliente);
  cLOOKCODCPGVENDA->setVisible(cliente);
  const bool fornecedor = pagrec == 2 || pagrec == 3;
  lCODCPG->setVisible(fornecedor);
  cLOOKCODCPG->setVisible(fornecedor);
  const bool pagEletronico = ParametrosPecuno()->UsarPagEletronico;
  lIDPGTO->setVisible(pagEletronico);
  cIDPGTO->setVisible(pagEletronico);
}

void TfdCliForExt::AjustaCobranca()
{
  // The test is for "not purely a supplier", so 1 and 3 show the group, and so does the 0 of a
  // closed data set, provided the CNAB parameter is on.
  const int pagrec = Modulo->CliFor->Active() ? Modulo->CliFor->FieldByName(QStringLiteral("PAGREC"))->AsInteger() : 0;
  grpCobranca->setVisible(ParametrosPecuno()->UsarCNAB && pagrec != 2);
}

// Captions and visibility come from the data set fields, so they are decided where the fields are
// configured and simply copied here. An optional control with no bound field is skipped and keeps
// the look it was built with.
void TfdCliForExt::AjustaOpcionais()
{
  TDataSet* c = Modulo->CliFor;
  if (c->Active()) {
    for (int i = 0; i < 10; ++i) {
      TField* f = cOpcional[i]->Field();
      if (!f)
        continue;
      cOpcional[i]->setVisible(f->Visible);
      lOpcional[i]->setVisible(f->Visible);
      lOpcional[i]->setText(f->DisplayLabel + QStringLiteral(":"));
    }
    if (TField* tipo = c->FindField(QStringLiteral("CODTCF"))) {
      cCODTCF->setVisible(tipo->Visible);
      lCODTCF->setVisible(tipo->Visible);
    }
  }
  TDataSet* d = ModuloExt()->CfoDef;
  if (!d->Active())
    return;
  for (int n = 1; n <= 5; ++n) {
    TField* f = d->FieldByName(QStringLiteral("CODTB%1PCN").arg(n));
    cCODTBPCN[n - 1]->setVisible(f->Visible);
    lCODTBPCN[n - 1]->setVisible(f->Visible);
    lCODTBPCN[n - 1]->setText(f->DisplayLabel + QStringLiteral(" :"));
  }
}

// Chooses, for each address, between the municipality code and the free-text city. A state marked
// NACIONAL = 'S' hides the city; an empty state, or one without that mark, shows it. The empty
// case is settled first and saves a query.
void TfdCliForExt::AjustaCidades()
{
  TDataSet* c = Modulo->CliFor;
  if (!c->Active())
    return;
  for (const TEndereco* e : {&EndPrincipal, &EndPagamento, &EndEntrega}) {
    const QString estado = c->FieldByName(QStringLiteral("CODETD") + e->Sufixo)->AsString();
    const bool nacional =
        !estado.isEmpty() &&
        ExecSQLValor(QStringLiteral("SELECT NACIONAL FROM GETD(NOLOCK) WHERE CODETD=:A"), {estado}, QString())
                .toString() == QLatin1String("S");
    e->pnlCidade->setVisible(!nacional);
  }
  // isVisibleTo asks whether the panel would show if its page did. isVisible would be false
  // whenever another tab is in front, and the municipality would then be given the focus wrongly.
  const bool livre = EndPrincipal.pnlCidade->isVisibleTo(EndPrincipal.Pagina);
  cMunicipio->setFocusPolicy(livre ? Qt::NoFocus : Qt::StrongFocus);
}

// Keeps the party's type consistent with the company it belongs to. With cCODCOLIGADA checked,
// only types of company 0 apply; otherwise those of the current company, plus 0 when the parameter
// accepts global parties. For company 2 that gives CODCOLIGADA=2 OR CODCOLIGADA=0.
void TfdCliForExt::AtualizaTiposCliFor()
{
  TdmCFOExt* dm = ModuloExt();
  TQXSQuery* tipos = dm->LookTcf;
  QString filtro;
  if (cCODCOLIGADA->isChecked())
    filtro = QStringLiteral("CODCOLIGADA=0");
  else {
    filtro = QStringLiteral("CODCOLIGADA=%1").arg(CurrentCodColigada());
    if (ParametrosPecuno()->AceitaCfoGlobal)
      filtro += QStringLiteral(" OR CODCOLIGADA=0");
  }
  cCODTCF->SetFilter(filtro);
  tipos->SetFilter(filtro);
  tipos->SetFiltered(true);
  TDataSet* c = dm->CliFor;
  if (!tipos->Active() || !c->Active())
    return;
  TField* codigo = c->FieldByName(QStringLiteral("CODTCF"));
  TField* coligada = c->FieldByName(QStringLiteral("CODCOLTCF"));
  if (codigo->AsString().isEmpty())
    return;
  bool achou = false;
  // A type code without its company is completed from the first match in the filtered list, and
  // cleared if there is none. This needs a row being edited; in browse the row is left as it is.
  if (coligada->IsNull()) {
    if (ExtEmEdicao(c)) {
      if (tipos->Locate(QStringLiteral("CODTCF"), codigo->AsString())) {
        coligada->SetAsInteger(tipos->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger());
        achou = true;
      } else
        codigo->Clear();
    }
  } else
    achou =
        tipos->Locate(QStringLiteral("CODCOLIGADA;CODTCF"), QVariantList{coligada->AsInteger(), codigo->AsString()});
  // Covers the change to a global party: a type of company 2 is no longer in the list filtered to
  // company 0, so code and company are cleared together rather than keeping half a key.
  if (cCODCOLIGADA->isChecked() && ExtEmEdicao(c) && !codigo->AsString().isEmpty() &&
      (!achou || tipos->FieldByName(QStringLiteral("CODTCF"))->AsString() != codigo->AsString())) {
    codigo->Clear();
    coligada->Clear();
  }
}

void TfdCliForExt::AjustaCategoria()
{
  TfdCliFor::AjustaCategoria();
  TDataSet* c = Modulo ? Modulo->CliFor : nullptr;
  // The method may be called while controls and helpers do not exist yet, so the row, cSUFRAMA and
  // Impostos are tested before use.
  if (!c || !c->Active() || !cSUFRAMA)
    return;
  // the receipt codes follow a typed category when the field is left
  if (Impostos)
    Impostos->AjustaImpostos();
  const bool fisica = c->FieldByName(QStringLiteral("PESSOAFISOUJUR"))->AsString() == QLatin1String("F");
  for (QWidget* w : QList<QWidget*>{lSUFRAMA, cSUFRAMA, lTIPOOPCOMBUSTIVEL, cTIPOOPCOMBUSTIVEL})
    w->setEnabled(!fisica);
  for (QWidget* w : QList<QWidget*>{lDTNASCIMENTO, cDTNASCIMENTO, lESTADOCIVIL, cESTADOCIVIL})
    w->setEnabled(fisica);
  // Enabling controls suits any state, but clearing fields writes to the row and so is limited to
  // one already being edited. Merely browsing records does not alter them.
  if (!ExtEmEdicao(c))
    return;
  const auto limpa = [c](const char* Nome) {
    TField* f = c->FieldByName(QString::fromLatin1(Nome));
    if (!f->IsNull())
      f->Clear();
  };
  // Values that no longer fit the category go: changing a company into an individual empties
  // SUFRAMA and the fuel operation, and the opposite change empties birth date and marital status.
  // Fields already null are not touched.
  if (fisica) {
    limpa("SUFRAMA");
    limpa("TIPOOPCOMBUSTIVEL");
  } else {
    limpa("DTNASCIMENTO");
    limpa("ESTADOCIVIL");
  }
}

void TfdCliForExt::cPESSOAFISOUJURExit()
{
  TfdCliFor::cPESSOAFISOUJURExit();
  if (Impostos)
    Impostos->FiltraReceitasIRRF();
}

// A null Field means the whole row may have changed, so the adjustments below all apply; otherwise
// just those tied to the changed field run.
void TfdCliForExt::DoDataChange(TField* Field)
{
  TfdCliFor::DoDataChange(Field);
  if (!FCriado)
    return;
  // The prefix covers the state of the three addresses: CODETD, CODETDPGTO and CODETDENTREGA.
  if (!Field || Field->FieldName.startsWith(QLatin1String("CODETD")))
    AjustaCidades();
  if (!Field && Impostos)
    Impostos->FiltraReceitasIRRF();
  // Details are reloaded when the row is at rest. During an edit or insert they stay as they are,
  // so a refresh does not discard what is being worked on.
  if (!Field && Modulo->CliFor->State() == dsBrowse) {
    ReabreRepresentantes();
    Anexos->Reabre();
  }
  if (!Field || Field->FieldName == QLatin1String("PAGREC")) {
    AjustaCondicoesPagamento();
    AjustaCobranca();
    Contabilidade->AjustaPaginasContabeis();
  }
}

// ---------------------------------------------------------------------------
// The save of the record and its details

bool TfdCliForExt::GravaPendencias(bool Confirma)
{
  // Returns true when the record is saved or had nothing to save, and false when the caller must
  // stay on it. Confirma adds the accounting check before the save and AtualizaCliFor after it.
  // This first validation is outside the try, so what it throws goes on to the caller.
  ValidaCampoAtual();
  if (Confirma && !Contabilidade->ConfereContabilidade())
    return false;
  TdmCFOExt* dm = ModuloExt();
  TDataSet* c = dm->CliFor;
  if (!c->Active())
    return true;
  const bool alterado =
      ExtEmEdicao(c) || ExtEmEdicao(dm->CfoDef) || ExtEmEdicao(dm->CliForCompl) || ExtEmEdicao(dm->qInscST);
  bool pendente = false;
  // A change made just in one of these details is enough to start the save. A further detail with
  // cached updates has to join this list, or its changes alone would be taken for nothing to do.
  // qRep is absent because it writes its own rows.
  for (TDataSet* d : QList<TDataSet*>{c, dm->Contato, dm->CfoContDebCli, dm->CfoContCredCli, dm->CfoContDebFor,
                                      dm->CfoContCredFor, dm->qTrbCfo, dm->CfoRateio, dm->qRatCcu, dm->qRatDep,
                                      dm->qInscST, dm->CfoDef, dm->CliForCompl, dm->DadosPgto})
    pendente = pendente || ExtPendente(d);
  if (!alterado && !pendente) {
    AtualizaUltimosCodigos();
    return true;
  }
  try {
    // The party goes into edit even when just a detail changed, so the assignments below can be
    // made and the same checks run in every save.
    if (!ExtEmEdicao(c))
      c->Edit();
    // The company for the foreign keys is the current one. A global party, with CODCOLIGADA 0,
    // loses it again just below, along with the carrier and CHAPA, which leaves those three
    // columns null.
    c->FieldByName(QStringLiteral("CODCOLCHAVESESTRANG"))->SetAsInteger(CurrentCodColigada());
    if (c->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() == 0)
      for (const char* n : {"CODCOLCHAVESESTRANG", "CODTRA", "CHAPA"})
        c->FieldByName(QString::fromLatin1(n))->Clear();
    dm->ConsisteEstado();
    // The handlers are called directly so that the rules are checked at save time too, even for
    // values the user did not touch. A field without a handler is skipped.
    for (TField* f : {c->FieldByName(QStringLiteral("CODTCF")), c->FieldByName(QStringLiteral("CGCCFO"))})
      if (f->OnValidate)
        f->OnValidate(f);
    TDataSet* d = dm->CfoDef;
    if (d->Active() && !d->IsEmpty()) {
      for (const char* n : {"CODBANCOCOBRANCA", "CNABCARTEIRA"})
        if (TField* f = d->FindField(QString::fromLatin1(n)); f && f->OnValidate)
          f->OnValidate(f);
      ConsisteTabelaPermiteLanc(d, QStringLiteral("GCCUSTO"), QStringLiteral("CODCCUSTO"));
      // Table and field go in pairs: for n = 3, CODTB3PCN is checked against FTB3.
      for (int n = 1; n <= 5; ++n)
        ConsisteTabelaPermiteLanc(d, QStringLiteral("FTB%1").arg(n), QStringLiteral("CODTB%1PCN").arg(n));
    }
    dm->ConsisteCodReceita(c, c->FieldByName(QStringLiteral("CODRECEITA"))->AsString());
    // The one-row details are posted before the party, so GravaCliFor does not meet them still
    // being edited.
    for (TDataSet* detalhe : {static_cast<TDataSet*>(dm->CfoDef), static_cast<TDataSet*>(dm->CliForCompl)})
      if (ExtEmEdicao(detalhe))
        detalhe->Post();
    // The post is handed over as a callback for SalvaComInscricaoMunicipal to run at its own
    // moment. The state is tested inside it, so a row posted in the meantime is not posted twice.
    SalvaComInscricaoMunicipal([c] {
      if (ExtEmEdicao(c))
        c->Post();
    });
    dm->GravaCliFor();
  } catch (const EAbort&) {
    // the check has already said why
    AtualizaUltimosCodigos();
    return false;
  } catch (const Exception& e) {
    // The message is shown here and false is returned instead of throwing. Nothing is cancelled,
    // so what was typed remains for the user to correct. The EAbort handler must stay ahead of
    // this one, since the first matching handler is used and an abort should not show a second
    // message.
    MessageDlg(e.Message(), mtWarning, mbOK);
    AtualizaUltimosCodigos();
    return false;
  }
  if (Confirma)
    dm->AtualizaCliFor();
  AtualizaUltimosCodigos();
  return true;
}

void TfdCliForExt::btnNovoClick()
{
  // The pending record is settled before the base handler leaves it. On false the user stays where
  // they were, with the data still on screen.
  if (!GravaPendencias(true))
    return;
  TfdCliFor::btnNovoClick();
  AtualizaTiposCliFor();
}

void TfdCliForExt::btnScrollClick(TAction* Sender)
{
  if (!GravaPendencias(true))
    return;
  TfdCliFor::btnScrollClick(Sender);
  // The new row may have another company, type and PAGREC, so what depends on them is worked out
  // again.
  AtualizaTiposCliFor();
  AjustaCobranca();
  AjustaCondicoesPagamento();
}

void TfdCliForExt::btnProcurarClick()
{
  if (!GravaPendencias(true))
    return;
  TfdCliFor::btnProcurarClick();
  AtualizaTiposCliFor();
  AjustaCobranca();
}

void TfdCliForExt::btnSalvarClick()
{
  ValidaCampoAtual();
  if (!GravaPendencias(true))
    return;
  TfdCliFor::btnSalvarClick();
  // A representative still being typed is not part of GravaPendencias. Posting it here is what
  // writes it, through AfterPost.
  if (ExtEmEdicao(qRep))
    qRep->Post();
}

void TfdCliForExt::btnOKClick()
{
  if (!GravaPendencias(true))
    return;
  // Done before the base handler takes over: FormDestroy closes qRep without posting, so a row
  // left in edit would otherwise not be written.
  if (ExtEmEdicao(qRep))
    qRep->Post();
  TfdCliFor::btnOKClick();
}

void TfdCliForExt::cPAGRECExit()
{
  TdmCFOExt* dm = ModuloExt();
  // Only a record in dsEdit goes through AlteraPagRec. For one being inserted, leaving the field
  // just updates what is shown.
  if (dm->CliFor->State() == dsEdit)
    dm->AlteraPagRec();
  AjustaCobranca();
  AjustaCondicoesPagamento();
}

void TfdCliForExt::cCODCOLIGADAClick()
{
  TfdCliFor::cCODCOLIGADAClick();
  AtualizaTiposCliFor();
}

void TfdCliForExt::btnRepetirClick()
{
  // Any answer other than Yes leaves the payment and delivery addresses untouched.
  if (MessageDlg(QStringLiteral("Deseja copiar endereço para entrega e pagamento? Os dados existentes serão "
                                "sobrepostos."),
                 mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  ModuloExt()->CopiaEndereco(EndPrincipal.TipoRua->Text(), EndPrincipal.TipoBairro->Text());
}

// Gives a new party its defaults row when a page bound to it is first opened, so that the controls
// on dsFCFODef have a row to write to. It does nothing for an existing party or when the defaults
// are already being edited.
void TfdCliForExt::InsereDefaults()
{
  TdmCFOExt* dm = ModuloExt();
  TDataSet* d = dm->CfoDef;
  if (dm->CliFor->State() != dsInsert || ExtEmEdicao(d))
    return;
  try {
    if (!d->Active())
      d->Open();
    if (d->IsEmpty())
      d->Insert();
  } catch (...) {
    // If the row cannot be opened or inserted, the user is taken back to the first page instead of
    // facing controls without data. The bare throw passes on the same exception with its type
    // intact.
    PageCtrl->setCurrentWidget(tsIdentificacao);
    throw;
  }
}

void TfdCliForExt::PageCtrlChange()
{
  TfdCliFor::PageCtrlChange();
  QWidget* pagina = PageCtrl->currentWidget();
  if (pagina == tsEnderecosEntrega)
    ModuloEndereco()->Reabre();
  // These are the two pages with controls on the defaults row, so it must exist before the user
  // types there.
  if (pagina == tsDefaults || pagina == tsOutrosDados) {
    InsereDefaults();
    AjustaCobranca();
  }
}

// ---------------------------------------------------------------------------
// Postal code

void TfdCliForExt::ConfiguraFrameCEP()
{
  TfdCliFor::ConfiguraFrameCEP();
  // The fields are named in the order street, state, city, district, complement. For delivery the
  // last one is again the irregular COMPLEMENTREGA.
  EndPagamento.CEP->SetCampos(QStringLiteral("RUAPGTO"), QStringLiteral("CODETDPGTO"), QStringLiteral("CIDADEPGTO"),
                              QStringLiteral("BAIRROPGTO"), QStringLiteral("COMPLEMENTOPGTO"));
  EndEntrega.CEP->SetCampos(QStringLiteral("RUAENTREGA"), QStringLiteral("CODETDENTREGA"),
                            QStringLiteral("CIDADEENTREGA"), QStringLiteral("BAIRROENTREGA"),
                            QStringLiteral("COMPLEMENTREGA"));
}

// Complements the postal code search of the main address with the street type. It needs the type
// combo on show, a row being edited, a search routine installed and the table of types in the
// database.
void TfdCliForExt::CEPPesquisado()
{
  TDataSet* c = Modulo->CliFor;
  if (!EndPrincipal.TipoRua->isVisibleTo(this) || !ExtEmEdicao(c) || !TFrmCEP::PesquisaCEP ||
      !ExisteTabela(Modulo->CliFor->Database(), QStringLiteral("DTIPORUA")))
    return;
  // The search takes the code without its hyphen: 12345-678 becomes 12345678. An empty code, or
  // one the search does not find, leaves type and street alone.
  const QString cep = c->FieldByName(QStringLiteral("CEP"))->AsString().remove(u'-');
  TEnderecoCEP e;
  if (cep.trimmed().isEmpty() || !TFrmCEP::PesquisaCEP(cep, e))
    return;
  // The type is matched by description in capitals on both sides, so "Rua" finds RUA. The value -1
  // stands for no match.
  const QVariant tipo = ExecSQLValor(QStringLiteral("SELECT CODIGO FROM DTIPORUA (NOLOCK) WHERE UPPER(DESCRICAO) =:1"),
                                     {e.TipoLogradouro.toUpper()}, -1);
  if (tipo.toInt() == -1) {
    c->FieldByName(QStringLiteral("TIPORUA"))->Clear();
    return;
  }
  // With the type in its own field, RUA receives the street name from Logradouro. When no type
  // matched, the code above clears TIPORUA and leaves RUA as it was.
  c->FieldByName(QStringLiteral("TIPORUA"))->SetAsInteger(tipo.toInt());
  c->FieldByName(QStringLiteral("RUA"))->SetAsString(e.Logradouro);
}

// What a row already in the target company gets is fixed per table, whatever the choice.
void TfdCliForExt::ChildCtrlCopyRecords(int FromColigada, int ToColigada, bool CopyAll, bool Overwrite)
{
  Q_UNUSED(FromColigada);
  Q_UNUSED(Overwrite);
  ModuloExt()->CopiaCliForColigada(ToColigada, CopyAll);
}
