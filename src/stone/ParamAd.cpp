/*
 * Builds the additional-parameters form, whose tabs save in two different ways. The main tab and
 * the webservice flag edit one cached ZPARAMETROS row per company, which reaches the database only
 * when btnOKClick posts and applies it. The tabs for product kinds, complementary fields and
 * fields for alteration run their INSERT and DELETE at the click and then reopen their list, so
 * cancelling the form does not undo them. FDigito, taken from the saved row, picks the
 * classification table, and FClassificacao feeds the pickers built from it, so the row must be
 * open before the tabs are built.
 */
#include "ParamAd.h"
#include "MDCamposAux.h"
#include "ParamTmv.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSMDI.h"
#include "RochaConsulta.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// The columns of ZPARAMETROS the form edits.
const char* const kColunasParamAd[] = {"CODTABTIPOPRD",       "DIGITOSLOTE",        "SALDORESERVA",
                                       "SALDODISPONIVEL",     "IDSTATUSEXTERIOR",   "PERMITEBOTAOTODOS",
                                       "OBRIGACLASSIFICACAO", "OBRIGAFRENTE",       "OBRIGAPARECER",
                                       "LOCDEFBLOCO",         "LOCDEFCHAPA",        "LOCDEFRECORTADO",
                                       "CAMPOEXT4M2",         "CAMPOEXT4M3",        "PRAZORRECORTADOS",
                                       "PATHVERSAO",          "ULTIMAVERSAO",       "CONTROLAVENDAPORSTATUS",
                                       "SEPARADORCHAPA",      "PERMITEMEDIDAMAIOR", "COPIARMEDIDASDEFAULT",
                                       "IDRELATETIQUETA",     "USAWSMOVIMENTOSPROD"};

// The kinds' lists: caption, page.
const struct {
  // UTF-8 text, hence fromUtf8 where the label is made.
  const char* Rotulo;
  // Index into the four sub-tabs, so it must stay within 0 to 3. An entry's position matters too:
  // position plus one is stored as TIPOPRD, so "Chapas Beneficiadas:" at index 2 is kind 3 on page
  // 1. Reordering the entries would give stored rows another meaning; a new kind belongs at the
  // end, with NumTipos raised.
  int Pagina;
} kTiposParamAd[TfParamAd::NumTipos] = {{"Blocos", 0},
                                        {"Chapas Brutas:", 1},
                                        {"Chapas Beneficiadas:", 1},
                                        {"Recortados  - Medidas Padronizadas", 2},
                                        {"Recortados - Medidas Personalizadas", 2},
                                        {"Sub-Produtos", 3},
                                        {"Insumos", 3}};

const QString kMsgSaldos = QStringLiteral("O saldo reserva não pode ser igual ao saldo disponível !");
const QString kMsgDuplicado =
    QStringLiteral("Erro ao inserir classificação. Verifique se não está inserindo um registro duplicado ! ");
const QString kMsgComplDuplicado = QStringLiteral(
    "Erro ao inserir campos complementares para o lote. Verifique se não está inserindo um registro duplicado ! ");

// Makes a closed list whose item texts are themselves the stored values, with no separate key as
// in ListaParamAd. The style keeps the user from typing a value outside Itens.
TQXSDBComboBox* EscolhaParamAd(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo,
                               TDataSource* Fonte, const char* Campo, const QStringList& Itens)
{
  auto* c = new TQXSDBComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetStyle(TQXSDBComboBox::csDropDownList);
  c->SetItems(Itens);
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  L->addRow(Rotulo, c);
  return c;
}

// Makes a lookup list from a query: the first column is the key kept in the field, the second the
// text shown, so the SELECT must name them in that order. The entries are loaded before the field
// is bound, so the choices are already there when its value arrives.
TRochaComboLista* ListaParamAd(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo,
                               TDataSource* Fonte, const char* Campo, const QString& SQL, const QVariantList& Valores)
{
  auto* c = new TRochaComboLista(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  QList<QPair<QVariant, QString>> itens;
  ForEachSQLRecord(SQL, Valores,
                   [&](TDataSet* D) { itens << qMakePair(D->Fields(0)->Value(), D->Fields(1)->AsString()); });
  c->Carrega(itens);
  c->SetDataSource(Fonte, QString::fromLatin1(Campo));
  L->addRow(Rotulo, c);
  return c;
}

}  // namespace

TfParamAd::TfParamAd(QWidget* Owner) : TfQXSParam(Owner)
{
  SetName(QStringLiteral("fParamAd"));
  SetCaption(QStringLiteral("Parâmetros Adicionais"));
  btnOK->setText(QStringLiteral("&OK"));
  btnCancelar->setText(QStringLiteral("&Cancelar"));

  qParametros = RochaConsulta(this, "qParametros",
                              QStringLiteral("SELECT * FROM ZPARAMETROS WHERE CODCOLIGADA = :CODCOLIGADA"), true);
  // With cached updates, Post only keeps the change in memory; the database sees it at
  // ApplyUpdates in btnOKClick, and CancelUpdates can still drop it.
  qParametros->SetCachedUpdates(true);
  // Gives an appended row its company. CODCOLIGADA is not among the edited columns and no control
  // shows it, so without this the INSERT would carry no company.
  qParametros->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  qParametros->BeforePost = [this](TDataSet* D) { qParametrosBeforePost(D); };
  QStringList sets, colunas, valores;
  // One column list feeds both statements, so they cannot drift apart. DIGITOSLOTE, for instance,
  // yields "DIGITOSLOTE = :DIGITOSLOTE" for the UPDATE, and "DIGITOSLOTE" with ":DIGITOSLOTE" for
  // the INSERT. A control bound to a column missing from the list would accept input that never
  // gets saved.
  for (const char* c : kColunasParamAd) {
    const QString n = QString::fromLatin1(c);
    sets << n + QStringLiteral(" = :") + n;
    colunas << n;
    valores << u':' + n;
  }
  updParametros = new TUpdateSQL(this);
  updParametros->setObjectName(QStringLiteral("updParametros"));
  // The OLD_ prefix asks for the value the row had when it was read, so the UPDATE finds the row
  // by its original key.
  updParametros->ModifySQL = QStringList{QStringLiteral("UPDATE ZPARAMETROS SET ") + sets.join(QStringLiteral(", ")) +
                                         QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA")};
  updParametros->InsertSQL =
      QStringList{QStringLiteral("INSERT INTO ZPARAMETROS (CODCOLIGADA, ") + colunas.join(QStringLiteral(", ")) +
                  QStringLiteral(") VALUES (:CODCOLIGADA, ") + valores.join(QStringLiteral(", ")) + u')'};
  qParametros->SetUpdateObject(updParametros);
  dsParam->SetDataSet(qParametros);
  resize(840, 600);
}

TfParamAd::~TfParamAd() = default;

// The order of steps matters: the row is opened first, FDigito is read from it, the classification
// list is loaded with that digit, and only then are the pickers and column titles made from both.
// The Append for a company without a row comes last, after the steps that test IsEmpty.
void TfParamAd::FormCreate()
{
  TfQXSParam::FormCreate();
  const int coligada = CurrentCodColigada();
  qParametros->Open();
  // The digit follows the saved table, not a choice still pending in the combo: the lists on the
  // other tabs keep the table that was stored when the form was built. Zero is treated below as no
  // table chosen.
  FDigito = DigitoTabela(
      qParametros->IsEmpty() ? QString() : qParametros->FieldByName(QStringLiteral("CODTABTIPOPRD"))->AsString());
  AbreClassificacao();

  // Principal
  auto* principal = new QWidget;
  principal->setObjectName(QStringLiteral("tsPrincipal"));
  // the page scrolls on small screens
  auto* rolagem = new QScrollArea;
  // Without this flag the page would keep its own preferred size and not stretch with the tab.
  rolagem->setWidgetResizable(true);
  rolagem->setWidget(principal);
  PageCtrl->addTab(rolagem, QStringLiteral("Principal"));
  auto* f = new QFormLayout(principal);
  cCODTABTIPOPRD =
      EscolhaParamAd(principal, f, "cCODTABTIPOPRD", QStringLiteral("Tabela de Classificação de Produtos:"), dsParam,
                     "CODTABTIPOPRD", {"TTB1", "TTB2", "TTB3", "TTB4", "TTB5"});
  cDIGITOSLOTE = EscolhaParamAd(principal, f, "cDIGITOSLOTE", QStringLiteral("Quantidade de Dígitos das Chapas:"),
                                dsParam, "DIGITOSLOTE", {"1", "2", "3"});
  // Gives the texts "3" to "10", both ends included. The two balance combos share them, so the
  // user can pick the same number twice; qParametrosBeforePost refuses that.
  QStringList saldos;
  for (int i = 3; i <= 10; ++i)
    saldos << QString::number(i);
  cSALDORESERVA =
      EscolhaParamAd(principal, f, "cSALDORESERVA", QStringLiteral("Saldo Reserva:"), dsParam, "SALDORESERVA", saldos);
  cSALDODISPONIVEL = EscolhaParamAd(principal, f, "cSALDODISPONIVEL", QStringLiteral("Saldo Disponível:"), dsParam,
                                    "SALDODISPONIVEL", saldos);
  cIDSTATUSEXTERIOR =
      ListaParamAd(principal, f, "cIDSTATUSEXTERIOR", QStringLiteral("Status Padrão para Inclusão de Lotes:"), dsParam,
                   "IDSTATUSEXTERIOR",
                   QStringLiteral("SELECT IDSTATUS, DESCRICAO FROM TSTATUSLOTEPRD ORDER BY DESCRICAO"), {});
  AdicionaCheckDB(principal, f, "cPERMITEBOTAOTODOS", QStringLiteral("Permite Botão Todos no Filtro de Estoque"),
                  dsParam, "PERMITEBOTAOTODOS");
  AdicionaCheckDB(principal, f, "cOBRIGACLASSIFICACAO", QStringLiteral("Classificação de Material Obrigatória"),
                  dsParam, "OBRIGACLASSIFICACAO");
  AdicionaCheckDB(principal, f, "cOBRIGAFRENTE", QStringLiteral("Frente de Extração Obrigatória"), dsParam,
                  "OBRIGAFRENTE");
  AdicionaCheckDB(principal, f, "cOBRIGAPARECER", QStringLiteral("Parecer Técnico Obrigatório"), dsParam,
                  "OBRIGAPARECER");
  auto* grupoLoc = new QGroupBox(QStringLiteral("Localização Padrão "), principal);
  auto* fl = new QFormLayout(grupoLoc);
  // One statement serves the three default-location lists; each call runs it again with the
  // company bound to :1.
  const QString locais = QStringLiteral(
      "SELECT CODLOCALIZACAO, DESCRICAO FROM ZLOCALIZACAO WHERE CODCOLIGADA = :1 ORDER BY CODLOCALIZACAO");
  cLOCDEFBLOCO =
      ListaParamAd(grupoLoc, fl, "cLOCDEFBLOCO", QStringLiteral("Blocos"), dsParam, "LOCDEFBLOCO", locais, {coligada});
  cLOCDEFCHAPA =
      ListaParamAd(grupoLoc, fl, "cLOCDEFCHAPA", QStringLiteral("Chapas"), dsParam, "LOCDEFCHAPA", locais, {coligada});
  cLOCDEFRECORTADO = ListaParamAd(grupoLoc, fl, "cLOCDEFRECORTADO", QStringLiteral("Recortados"), dsParam,
                                  "LOCDEFRECORTADO", locais, {coligada});
  f->addRow(grupoLoc);
  auto* grupoLimite = new QGroupBox(QStringLiteral("Trava de Limite de Medidas "), principal);
  auto* fm = new QFormLayout(grupoLimite);
  // The column names do not tell what these three fields hold: CAMPOEXT4M2 keeps the limit for
  // blocks, CAMPOEXT4M3 the one for slabs and PRAZORRECORTADOS the one for cut pieces. Go by the
  // captions when reading these columns elsewhere.
  cCAMPOEXT4M2 = AdicionaEditDB(grupoLimite, fm, "cCAMPOEXT4M2", QStringLiteral("Blocos:"), dsParam, "CAMPOEXT4M2");
  cCAMPOEXT4M3 = AdicionaEditDB(grupoLimite, fm, "cCAMPOEXT4M3", QStringLiteral("Chapas:"), dsParam, "CAMPOEXT4M3");
  cPRAZORRECORTADOS =
      AdicionaEditDB(grupoLimite, fm, "cPRAZORRECORTADOS", QStringLiteral("Recortados"), dsParam, "PRAZORRECORTADOS");
  f->addRow(grupoLimite);
  cPATHVERSAO = AdicionaEditDB(principal, f, "cPATHVERSAO", QStringLiteral("Caminho do Servidor de Versão:"), dsParam,
                               "PATHVERSAO");
  cULTIMAVERSAO =
      AdicionaEditDB(principal, f, "cULTIMAVERSAO", QStringLiteral("Última Versão:"), dsParam, "ULTIMAVERSAO");
  AdicionaCheckDB(principal, f, "cCONTROLAVENDAPORSTATUS", QStringLiteral("Controla Reserva por Status do Lote"),
                  dsParam, "CONTROLAVENDAPORSTATUS");
  cSEPARADORCHAPA = EscolhaParamAd(principal, f, "cSEPARADORCHAPA", QStringLiteral("Separador"), dsParam,
                                   "SEPARADORCHAPA", {".", "/", "-"});
  AdicionaCheckDB(principal, f, "cPERMITEMEDIDAMAIOR", QStringLiteral("Permite Medida Bruta Maior que Medida Líquida"),
                  dsParam, "PERMITEMEDIDAMAIOR");
  AdicionaCheckDB(principal, f, "cCOPIARMEDIDASDEFAULT",
                  QStringLiteral("Copiar Med. Liq. Para Med. Bruta (Criação Lotes)"), dsParam, "COPIARMEDIDASDEFAULT");
  // Here too the caption counts, not the column name: IDRELATETIQUETA is stored as the yes/no
  // choice for random block codes.
  AdicionaCheckDB(principal, f, "cIDRELATETIQUETA", QStringLiteral("Gerar Código Aleatório para os Blocos"), dsParam,
                  "IDRELATETIQUETA");

  // Tipos de Produto: one list per kind, each with its picker and buttons
  auto* tipos = new QTabWidget;
  tipos->setObjectName(QStringLiteral("pgTipos"));
  PageCtrl->addTab(tipos, QStringLiteral("Tipos de Produto"));
  QVBoxLayout* paginas[4];
  const char* titulos[4] = {"Blocos", "Chapas", "Recortados", "Sub-Produtos/Insumos"};
  for (int p = 0; p < 4; ++p) {
    auto* w = new QWidget;
    tipos->addTab(w, QString::fromUtf8(titulos[p]));
    paginas[p] = new QVBoxLayout(w);
  }
  for (int i = 0; i < NumTipos; ++i) {
    // The arrays count from 0 while TIPOPRD, the object names and the click handlers count from 1;
    // the handlers subtract one again to reach the arrays.
    const int tipo = i + 1;
    QVBoxLayout* l = paginas[kTiposParamAd[i].Pagina];
    l->addWidget(new QLabel(QString::fromUtf8(kTiposParamAd[i].Rotulo)));
    auto* linha = new QHBoxLayout;
    cbClass[i] = new QComboBox;
    cbClass[i]->setObjectName(QStringLiteral("cbClass%1").arg(tipo));
    cbClass[i]->setToolTip(QStringLiteral("Classificação (TTB%1)").arg(FDigito));
    // The item shows code and description, but its data is the code alone. A code "01" described
    // as "Granito" reads "01-Granito" and gives "01" back to btnAddTipoClick, so a hyphen inside a
    // code does no harm.
    for (const auto& c : FClassificacao)
      cbClass[i]->addItem(c.first + u'-' + c.second, c.first);
    btnAddTipo[i] = new QPushButton(QStringLiteral("Incluir"));
    btnAddTipo[i]->setObjectName(QStringLiteral("btnAddTipo%1").arg(tipo));
    btnRemTipo[i] = new QPushButton(QStringLiteral("Excluir"));
    btnRemTipo[i]->setObjectName(QStringLiteral("btnRemTipo%1").arg(tipo));
    // tipo is captured by value because the click comes long after this pass of the loop has
    // ended; a reference would dangle.
    connect(btnAddTipo[i], &QPushButton::clicked, this, Guarded([this, tipo] { btnAddTipoClick(tipo); }));
    connect(btnRemTipo[i], &QPushButton::clicked, this, Guarded([this, tipo] { btnRemTipoClick(tipo); }));
    linha->addWidget(cbClass[i], 1);
    linha->addWidget(btnAddTipo[i]);
    linha->addWidget(btnRemTipo[i]);
    l->addLayout(linha);
    qTipo[i] = RochaConsulta(this, "qTipo",
                             QStringLiteral("SELECT CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO FROM ZPARAMTIPOPRD WHERE "
                                            "CODCOLIGADA = :CODCOLIGADA AND TIPOPRD = :TIPOPRD ORDER BY CODTBFAT"),
                             false);
    // The queries are all created under the same name, so the kind's number is added here to tell
    // them apart.
    qTipo[i]->setObjectName(QStringLiteral("qTipo%1").arg(tipo));
    qTipo[i]->RequestLive = false;
    // Runs before each open, so every reopen from AbreListas binds the company and kind afresh.
    // The query pointer is copied into the lambda, which keeps it independent of the loop index.
    qTipo[i]->BeforeOpen = [q = qTipo[i], tipo](TDataSet*) {
      q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
      q->ParamByName(QStringLiteral("TIPOPRD"))->SetAsInteger(tipo);
    };
    dsTipo[i] = new TQXSDataSource(this);
    dsTipo[i]->SetDataSet(qTipo[i]);
    grdTipo[i] = new TQXSDBGrid;
    grdTipo[i]->setObjectName(QStringLiteral("grdTipo%1").arg(tipo));
    grdTipo[i]->AddColumn(QStringLiteral("CODTBFAT"), QStringLiteral("Classificação (TTB%1)").arg(FDigito));
    grdTipo[i]->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    grdTipo[i]->SetDataSource(dsTipo[i]);
    l->addWidget(grdTipo[i], 1);
  }
  // Opens the lists only now that all the queries, sources and grids exist.
  AbreListas();

  // Movimentos Autorizados
  auto* movimentos = new QWidget;
  movimentos->setObjectName(QStringLiteral("tsMovimentos"));
  PageCtrl->addTab(movimentos, QStringLiteral("Movimentos Autorizados"));
  auto* lm = new QVBoxLayout(movimentos);
  auto* botoes = new QHBoxLayout;
  btnNovoTmv = new QPushButton(QStringLiteral("Novo"));
  btnNovoTmv->setObjectName(QStringLiteral("btnNovoTmv"));
  btnEditarTmv = new QPushButton(QStringLiteral("Editar"));
  btnEditarTmv->setObjectName(QStringLiteral("btnEditarTmv"));
  connect(btnNovoTmv, &QPushButton::clicked, this, Guarded([this] { btnNovoTmvClick(); }));
  connect(btnEditarTmv, &QPushButton::clicked, this, Guarded([this] { btnEditarTmvClick(); }));
  botoes->addWidget(btnNovoTmv);
  botoes->addWidget(btnEditarTmv);
  botoes->addStretch();
  lm->addLayout(botoes);
  TdmParamTmv* m = ModuloParamTmv();
  m->Reabre();
  dsParamTmv = new TQXSDataSource(this);
  // The dataset belongs to the shared module, not to this form; the form adds only its own data
  // source. That is why the buttons on this tab refresh through the module's Reabre.
  dsParamTmv->SetDataSet(m->qParamTmv);
  grdParamTmv = new TQXSDBGrid;
  grdParamTmv->setObjectName(QStringLiteral("grdParamTmv"));
  grdParamTmv->AddColumn(QStringLiteral("CODTMV"), QStringLiteral("Cód. Tipo Mov."));
  grdParamTmv->AddColumn(QStringLiteral("NOVOSLOTES"), QStringLiteral("Permite Novos Lotes"));
  grdParamTmv->AddColumn(QStringLiteral("EDITALOTECALC"), QStringLiteral("Edita Lote"));
  grdParamTmv->SetDataSource(dsParamTmv);
  lm->addWidget(grdParamTmv, 1);

  // Campos Compl
  auto* compl_ = new QWidget;
  compl_->setObjectName(QStringLiteral("tsCamposCompl"));
  PageCtrl->addTab(compl_, QStringLiteral("Campos Compl"));
  auto* lc = new QVBoxLayout(compl_);
  auto* fc = new QFormLayout;
  cbCampoCompl = new QComboBox;
  cbCampoCompl->setObjectName(QStringLiteral("cbCampoCompl"));
  // The description is shown and the column name is kept as item data, the reverse of the SELECT
  // order. btnAddComplClick stores the column name.
  ForEachSQLRecord(QStringLiteral("SELECT NOMECOLUNA, DESCRICAO FROM GDEFCOMPL WHERE CODCOLIGADA = :1 AND "
                                  "TABDADOS = 'TLOTEPRDCOMPL' ORDER BY DESCRICAO"),
                   {coligada},
                   [&](TDataSet* D) { cbCampoCompl->addItem(D->Fields(1)->AsString(), D->Fields(0)->AsString()); });
  fc->addRow(QStringLiteral("Campo Complementar:"), cbCampoCompl);
  cbClassCompl = new QComboBox;
  cbClassCompl->setObjectName(QStringLiteral("cbClassCompl"));
  for (const auto& c : FClassificacao)
    cbClassCompl->addItem(c.first + u'-' + c.second, c.first);
  fc->addRow(QStringLiteral("Classificação (TTB%1):").arg(FDigito), cbClassCompl);
  chkObrigatorio = new QCheckBox(QStringLiteral("Obrigatório"));
  chkObrigatorio->setObjectName(QStringLiteral("chkObrigatorio"));
  fc->addRow(chkObrigatorio);
  lc->addLayout(fc);
  auto* bc = new QHBoxLayout;
  btnAddCompl = new QPushButton(QStringLiteral("Incluir"));
  btnAddCompl->setObjectName(QStringLiteral("btnAddCompl"));
  btnRemCompl = new QPushButton(QStringLiteral("Excluir"));
  btnRemCompl->setObjectName(QStringLiteral("btnRemCompl"));
  connect(btnAddCompl, &QPushButton::clicked, this, Guarded([this] { btnAddComplClick(); }));
  connect(btnRemCompl, &QPushButton::clicked, this, Guarded([this] { btnRemComplClick(); }));
  bc->addWidget(btnAddCompl);
  bc->addWidget(btnRemCompl);
  bc->addStretch();
  lc->addLayout(bc);
  // the description comes from the chosen classification table, when there is one
  QString sqlCompl = FDigito
                         ? QStringLiteral(
                               "SELECT Z.NOMECOLUNA, Z.CODTBFAT, T.DESCRICAO, CASE WHEN Z.OBRIGATORIO = 1 THEN 'Sim' "
                               "ELSE 'Não' END OBRIGATORIOCALC FROM ZLOTEPRDCOMPLTIPOPRD Z LEFT JOIN TTB? T ON "
                               "T.CODCOLIGADA = Z.CODCOLIGADA AND T.CODTB?FAT = Z.CODTBFAT WHERE Z.CODCOLIGADA = "
                               ":CODCOLIGADA ORDER BY Z.NOMECOLUNA, Z.CODTBFAT")
                         : QStringLiteral(
                               "SELECT Z.NOMECOLUNA, Z.CODTBFAT, CAST(NULL AS VARCHAR(40)) DESCRICAO, CASE WHEN "
                               "Z.OBRIGATORIO = 1 THEN 'Sim' ELSE 'Não' END OBRIGATORIOCALC FROM "
                               "ZLOTEPRDCOMPLTIPOPRD Z WHERE Z.CODCOLIGADA = :CODCOLIGADA ORDER BY Z.NOMECOLUNA, "
                               "Z.CODTBFAT");
  // Puts the digit in place of each question mark: with 3, "TTB?" becomes TTB3 and "CODTB?FAT"
  // becomes CODTB3FAT. The statement must therefore hold no other question mark. The variant
  // without a table has none, and its NULL column named DESCRICAO keeps the grid's description
  // column supplied. The LEFT JOIN keeps rows whose code is not in the classification table.
  sqlCompl.replace(u'?', QString::number(FDigito));
  qCamposCompl = RochaConsulta(this, "qCamposCompl", sqlCompl, true);
  qCamposCompl->RequestLive = false;
  dsCamposCompl = new TQXSDataSource(this);
  dsCamposCompl->SetDataSet(qCamposCompl);
  grdCamposCompl = new TQXSDBGrid;
  grdCamposCompl->setObjectName(QStringLiteral("grdCamposCompl"));
  grdCamposCompl->AddColumn(QStringLiteral("NOMECOLUNA"), QStringLiteral("Campo Complementar"));
  grdCamposCompl->AddColumn(QStringLiteral("CODTBFAT"), QStringLiteral("Classificação (TTB%1)").arg(FDigito));
  grdCamposCompl->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  grdCamposCompl->AddColumn(QStringLiteral("OBRIGATORIOCALC"), QStringLiteral("Obrigatório"));
  grdCamposCompl->SetDataSource(dsCamposCompl);
  lc->addWidget(grdCamposCompl, 1);
  qCamposCompl->Open();

  // Campos para Alteração
  auto* alt = new QWidget;
  alt->setObjectName(QStringLiteral("tsCamposAlteracao"));
  PageCtrl->addTab(alt, QStringLiteral("Campos para Alteração"));
  auto* la = new QVBoxLayout(alt);
  auto* ba = new QHBoxLayout;
  cbCampoAlteracao = new QComboBox;
  cbCampoAlteracao->setObjectName(QStringLiteral("cbCampoAlteracao"));
  const char* camposAlteracao[] = {"Peso Líquido",        "Peso Bruto",    "Localização",
                                   "Cavalete Exportação", "Classificação", "Frente"};
  // The position plus one is the number stored in CAMPO, so the first entry reads "1 - Peso
  // Líquido" with data 1. New fields go at the end, and the bound of 6 must grow with the array;
  // reordering would change what the stored numbers mean.
  for (int i = 0; i < 6; ++i)
    cbCampoAlteracao->addItem(QStringLiteral("%1 - %2").arg(i + 1).arg(QString::fromUtf8(camposAlteracao[i])), i + 1);
  auto* lblCampo = new QLabel(QStringLiteral("Campo:"));
  lblCampo->setBuddy(cbCampoAlteracao);
  btnAddAlteracao = new QPushButton(QStringLiteral("Incluir"));
  btnAddAlteracao->setObjectName(QStringLiteral("btnAddAlteracao"));
  btnRemAlteracao = new QPushButton(QStringLiteral("Excluir"));
  btnRemAlteracao->setObjectName(QStringLiteral("btnRemAlteracao"));
  connect(btnAddAlteracao, &QPushButton::clicked, this, Guarded([this] { btnAddAlteracaoClick(); }));
  connect(btnRemAlteracao, &QPushButton::clicked, this, Guarded([this] { btnRemAlteracaoClick(); }));
  ba->addWidget(lblCampo);
  ba->addWidget(cbCampoAlteracao, 1);
  ba->addWidget(btnAddAlteracao);
  ba->addWidget(btnRemAlteracao);
  la->addLayout(ba);
  qCamposAlteracao = RochaConsulta(
      this, "qCamposAlteracao",
      QStringLiteral("SELECT CAMPO, DESCRICAO FROM ZALTERAPRD WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CAMPO"), true);
  qCamposAlteracao->RequestLive = false;
  dsCamposAlteracao = new TQXSDataSource(this);
  dsCamposAlteracao->SetDataSet(qCamposAlteracao);
  grdCamposAlteracao = new TQXSDBGrid;
  grdCamposAlteracao->setObjectName(QStringLiteral("grdCamposAlteracao"));
  grdCamposAlteracao->AddColumn(QStringLiteral("CAMPO"), QStringLiteral("Campo"));
  grdCamposAlteracao->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  grdCamposAlteracao->SetDataSource(dsCamposAlteracao);
  la->addWidget(grdCamposAlteracao, 1);
  qCamposAlteracao->Open();

  // Webservices
  auto* ws = new QWidget;
  ws->setObjectName(QStringLiteral("tsWebservices"));
  PageCtrl->addTab(ws, QStringLiteral("Webservices"));
  auto* lw = new QVBoxLayout(ws);
  chkWebservice = new QCheckBox(QStringLiteral("Efetuar Integração Varno usando webservices"), ws);
  chkWebservice->setObjectName(QStringLiteral("chkWebservice"));
  // This box is not bound to the dataset: it is filled here once and written back by btnOKClick.
  // The IsEmpty test comes first, so a company without a row starts unchecked and the field is not
  // read.
  chkWebservice->setChecked(!qParametros->IsEmpty() &&
                            qParametros->FieldByName(QStringLiteral("USAWSMOVIMENTOSPROD"))->AsInteger() != 0);
  lw->addWidget(chkWebservice);
  lw->addStretch();

  // a company without its row gets one at the first edit
  if (qParametros->IsEmpty())
    qParametros->Append();
}

void TfParamAd::AbreClassificacao()
{
  // Cleared first so that a repeated call replaces the list and does not double it. Without a
  // digit it stays empty, the pickers built from it have no current item, and the add handlers
  // then return at their index test.
  FClassificacao.clear();
  if (!FDigito)
    return;
  // the digit comes from the choice TTB1 to TTB5, never from typed text
  const QString d = QString::number(FDigito);
  // A table or column name cannot be a bound parameter, so the digit is placed in the text: 2
  // gives CODTB2FAT from TTB2. The company is bound as :1, which arg() leaves alone since it
  // replaces only %1.
  ForEachSQLRecord(
      QStringLiteral("SELECT CODTB%1FAT, DESCRICAO FROM TTB%1 WHERE CODCOLIGADA = :1 ORDER BY CODTB%1FAT").arg(d),
      {CurrentCodColigada()},
      [&](TDataSet* D) { FClassificacao << qMakePair(D->Fields(0)->AsString(), D->Fields(1)->AsString()); });
}

// Closing before opening forces a fresh read, because the rows are changed by direct SQL that the
// open datasets know nothing of. The lists of all kinds are reread even when one has changed.
void TfParamAd::AbreListas()
{
  for (TQXSQuery* q : qTipo)
    if (q) {
      q->Close();
      q->Open();
    }
}

void TfParamAd::btnAddTipoClick(int Tipo)
{
  // Tipo is the stored kind number from 1 up, so kind 1 uses the picker at index 0.
  QComboBox* cb = cbClass[Tipo - 1];
  if (cb->currentIndex() < 0)
    return;
  const QString codigo = cb->currentData().toString();
  // The description is looked up by code in the loaded list and not cut out of the item text,
  // where a hyphen could also belong to the code or the description.
  QString descricao;
  for (const auto& c : FClassificacao)
    if (c.first == codigo)
      descricao = c.second;
  // The INSERT names no columns, so the four values must keep the table's own column order:
  // company, kind, code, description. Adding a column to ZPARAMTIPOPRD means changing this
  // statement.
  try {
    // the description is kept as far as the column holds
    ExecSQLCommand(QStringLiteral("INSERT INTO ZPARAMTIPOPRD VALUES (:A,:B,:C,:D)"),
                   {CurrentCodColigada(), Tipo, codigo, descricao.left(40)});
  } catch (const EAbort&) {
    // An abort is passed on before the general handler can take it, so a deliberate silent stop is
    // not shown as a duplicate record.
    throw;
  } catch (const Exception&) {
    MessageDlg(kMsgDuplicado, mtError, mbOK);
  }
  // Also reached after a reported error, so the grids show what the table really holds.
  AbreListas();
}

// Acts on the row under the cursor of that kind's grid, found by company, kind and code. With an
// empty or closed list nothing is deleted and the lists are just reread.
void TfParamAd::btnRemTipoClick(int Tipo)
{
  TQXSQuery* q = qTipo[Tipo - 1];
  if (q->Active() && !q->IsEmpty()) {
    try {
      ExecSQLCommand(QStringLiteral("DELETE FROM ZPARAMTIPOPRD WHERE CODCOLIGADA=:A AND TIPOPRD=:B AND CODTBFAT=:C"),
                     {CurrentCodColigada(), Tipo, q->FieldByName(QStringLiteral("CODTBFAT"))->AsString()});
    } catch (const Exception&) {
    }
  }
  AbreListas();
}

void TfParamAd::btnAddComplClick()
{
  // Both choices are needed because the row ties one complementary field to one classification; an
  // empty picker has index -1 and ends the call quietly.
  if (cbCampoCompl->currentIndex() < 0 || cbClassCompl->currentIndex() < 0)
    return;
  try {
    // As in btnAddTipoClick, the values go by column position. 'TLOTEPRDCOMPL' is the same table
    // name that filtered the field picker, and the checkbox is stored as 1 or 0, which the grid's
    // query turns into "Sim" or "Não".
    ExecSQLCommand(QStringLiteral("INSERT INTO ZLOTEPRDCOMPLTIPOPRD VALUES (:A,'T','TLOTEPRDCOMPL',:B,:C,:D)"),
                   {CurrentCodColigada(), cbCampoCompl->currentData().toString(),
                    cbClassCompl->currentData().toString(), chkObrigatorio->isChecked() ? 1 : 0});
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    MessageDlg(kMsgComplDuplicado, mtError, mbOK);
  }
  // The row was written past the dataset, so only a reopen makes it appear in the grid.
  qCamposCompl->Close();
  qCamposCompl->Open();
}

// The row to delete is the one under the grid's cursor, so an empty or closed list ends the call
// before the question is asked.
void TfParamAd::btnRemComplClick()
{
  if (!qCamposCompl->Active() || qCamposCompl->IsEmpty())
    return;
  // Anything other than OK, closing the box included, leaves the row alone.
  if (Application->MessageBox(QStringLiteral("Confirma excluir este registro ? "), QStringLiteral("Excluir"),
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  try {
    ExecSQLCommand(QStringLiteral("DELETE FROM ZLOTEPRDCOMPLTIPOPRD WHERE CODCOLIGADA=:A AND NOMECOLUNA=:B AND "
                                  "CODTBFAT=:C"),
                   {CurrentCodColigada(), qCamposCompl->FieldByName(QStringLiteral("NOMECOLUNA"))->AsString(),
                    qCamposCompl->FieldByName(QStringLiteral("CODTBFAT"))->AsString()});
  } catch (const Exception&) {
  }
  qCamposCompl->Close();
  qCamposCompl->Open();
}

// The rows are written at once, like those of "Campos Compl"; a field is listed once.
void TfParamAd::btnAddAlteracaoClick()
{
  if (cbCampoAlteracao->currentIndex() < 0)
    return;
  const int campo = cbCampoAlteracao->currentData().toInt();
  // The duplicate is looked for beforehand, so this handler needs no catch of its own: an error
  // from the INSERT goes on to the Guarded wrapper of the click.
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM ZALTERAPRD WHERE CODCOLIGADA=:A AND CAMPO=:B"),
                {CurrentCodColigada(), campo})) {
    MessageDlg(QStringLiteral("Este campo já está na lista !"), mtError, mbOK);
    return;
  }
  // Takes everything after the first " - " of the item text as description: "4 - Cavalete
  // Exportação" is stored as number 4 and "Cavalete Exportação". The separator here must match the
  // one used when the picker is filled.
  ExecSQLCommand(QStringLiteral("INSERT INTO ZALTERAPRD (CODCOLIGADA, CAMPO, DESCRICAO) VALUES (:A,:B,:C)"),
                 {CurrentCodColigada(), campo, cbCampoAlteracao->currentText().section(QStringLiteral(" - "), 1)});
  qCamposAlteracao->Close();
  qCamposAlteracao->Open();
}

void TfParamAd::btnRemAlteracaoClick()
{
  if (!qCamposAlteracao->Active() || qCamposAlteracao->IsEmpty())
    return;
  if (Application->MessageBox(QStringLiteral("Confirma excluir este registro ? "), QStringLiteral("Excluir"),
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // The key is company and field number; the description plays no part, so rewording a caption
  // does not stop older rows from being deleted. An error here leaves the method before the list
  // is reopened.
  ExecSQLCommand(QStringLiteral("DELETE FROM ZALTERAPRD WHERE CODCOLIGADA=:A AND CAMPO=:B"),
                 {CurrentCodColigada(), qCamposAlteracao->FieldByName(QStringLiteral("CAMPO"))->AsInteger()});
  qCamposAlteracao->Close();
  qCamposAlteracao->Open();
}

void TfParamAd::btnNovoTmvClick()
{
  {
    // The inner block ends the dialog's life before the list is reread, so Reabre runs only after
    // the form has been destroyed.
    std::unique_ptr<TfdParamTmv> f(CreateForm<TfdParamTmv>(nullptr));
    f->NewRecord(true);
  }
  ModuloParamTmv()->Reabre();
}

void TfParamAd::btnEditarTmvClick()
{
  TdmParamTmv* m = ModuloParamTmv();
  // The module's query is shared and may be closed at this point, and IsEmpty needs it open. With
  // no row there is nothing to edit, so no dialog is created.
  if (!m->qParamTmv->Active())
    m->qParamTmv->Open();
  if (m->qParamTmv->IsEmpty())
    return;
  {
    std::unique_ptr<TfdParamTmv> f(CreateForm<TfdParamTmv>(nullptr));
    f->ShowRecord(true);
  }
  m->Reabre();
}

// Runs inside Post. Two equal balances, say 5 and 5, bring the warning, and Abort then raises a
// silent exception that stops the Post; btnOKClick never reaches ApplyUpdates and the form stays
// open for a correction. A balance left empty passes, since the comparison is made only when both
// are filled.
void TfParamAd::qParametrosBeforePost(TDataSet* D)
{
  TField* reserva = D->FieldByName(QStringLiteral("SALDORESERVA"));
  TField* disponivel = D->FieldByName(QStringLiteral("SALDODISPONIVEL"));
  if (!reserva->IsNull() && !disponivel->IsNull() && reserva->AsInteger() == disponivel->AsInteger()) {
    MessageDlg(kMsgSaldos, mtWarning, mbOK);
    Abort();
  }
}

void TfParamAd::btnOKClick()
{
  // The row may already be in edit, through a bound control, or in insert, through the Append in
  // FormCreate. Only a row at rest needs Edit, without which setting the flag's field would fail.
  if (qParametros->State() == dsBrowse)
    qParametros->Edit();
  // the webservice flag is written with the row, in the same transaction
  qParametros->FieldByName(QStringLiteral("USAWSMOVIMENTOSPROD"))->SetAsInteger(chkWebservice->isChecked() ? 1 : 0);
  // Post must come before ApplyUpdates: it runs the balance check and moves the edit into the
  // cache, which is what ApplyUpdates writes.
  qParametros->Post();
  qParametros->Database()->ApplyUpdates({qParametros});
  // Reached only when both calls succeed; an exception from either one skips it, so the form does
  // not close as if the data were saved.
  SetModalResult(mrOk);
}

// Drops the pending edit or appended row first, then whatever was posted to the cache, such as a
// row left there by an OK whose ApplyUpdates failed. The rows added or deleted on the other tabs
// are already in the database and remain as they are.
void TfParamAd::btnCancelarClick()
{
  if (qParametros->State() != dsBrowse)
    qParametros->Cancel();
  qParametros->CancelUpdates();
  SetModalResult(mrCancel);
}
