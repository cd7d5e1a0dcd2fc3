/*
 * Builds and drives the dialog that edits a product's stock data. The constructor creates two
 * lookup queries, still closed, and binds the controls to dsDetalhe. LigaPrdLocInfo keeps one
 * shared instance and calls Vincula, which reads the stock-data level, shows or hides the key
 * panels, attaches the product's dataset and opens the lookups. From then on a change to CODFILIAL
 * re-runs the location query through CODFILIALChange, so FNivel must be set before that method
 * runs.
 */
#include "MDdPrdLocInfo.h"
#include "MDParametros.h"
#include "MDdmProduto.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSForm.h"
#include "QXSLookup.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

// Shared instance: LigaPrdLocInfo fills it on first use and the destructor empties it.
TfdPrdLocInfo* fdPrdLocInfo = nullptr;

TfdPrdLocInfo::TfdPrdLocInfo(QWidget* Owner) : TfdPrdDetalhe(Owner)
{
  SetName(QStringLiteral("fdPrdLocInfo"));
  SetCaption(QStringLiteral("Informações do Estoque"));
  HelpContext = 5167;
  // Creates a query and the data source that exposes it, both owned by the form. The query stays
  // closed here because its parameters, the company among them, are only known when Vincula runs.
  const auto consulta = [this](const char* Nome, const QString& SQL, TDataSource*& Fonte) {
    auto* q = new TQXSQuery(this);
    q->setObjectName(QString::fromLatin1(Nome));
    q->DatabaseName = DefaultDatabaseName;
    q->SetSQLText(SQL);
    Fonte = new TDataSource(this);
    Fonte->SetDataSet(q);
    return q;
  };
  LookFilial = consulta("LookFilial",
                        QStringLiteral("SELECT CODFILIAL, NOMEFANTASIA FROM GFILIAL WHERE CODCOLIGADA = :CODCOLIGADA "
                                       "ORDER BY CODFILIAL"),
                        dsFilial);
  // -1: every branch of the company
  LookLocal = consulta("LookLocal",
                       QStringLiteral("SELECT CODFILIAL, CODLOC, NOME FROM TLOC WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                      "(CODFILIAL = :CODFILIAL OR :TODAS = 1) ORDER BY CODLOC"),
                       dsLocal);
  const auto lista = [this](const char* Nome, const char* Campo, TDataSource* Fonte, const char* Chave,
                            const char* Campos) { return ListaDetalhe(this, Nome, Campo, Fonte, Chave, Campos); };
  const auto edit = [this](QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, const char* Campo) {
    return EditDetalhe(Pai, L, Nome, Rotulo, Campo);
  };
  // Moves the code and description controls into a panel of their own, so that Vincula can hide a
  // whole key, label included, with one call. Painel is a reference, so the new panel lands
  // directly in the member passed in.
  const auto chave = [this](QWidget*& Painel, const char* Nome, const QString& Rotulo, QWidget* Codigo,
                            QWidget* Descricao) {
    Painel = new QWidget(this);
    Painel->setObjectName(QString::fromLatin1(Nome));
    auto* h = new QHBoxLayout(Painel);
    h->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(Rotulo, Painel);
    l->setBuddy(Codigo);
    l->setMinimumWidth(120);
    h->addWidget(l);
    Codigo->setParent(Painel);
    Descricao->setParent(Painel);
    h->addWidget(Codigo, 1);
    h->addWidget(Descricao, 2);
    Corpo->addWidget(Painel);
  };
  // Both combos edit the same CODFILIAL field and differ only in the order of the listed columns,
  // so choosing by code or by name stores the same key. The location pair below works the same way
  // on CODLOC.
  cCODFILIAL = lista("cCODFILIAL", "CODFILIAL", dsFilial, "CODFILIAL", "CODFILIAL;NOMEFANTASIA");
  cNOMEFILIAL = lista("cNOMEFILIAL", "CODFILIAL", dsFilial, "CODFILIAL", "NOMEFANTASIA;CODFILIAL");
  chave(pnlFilial, "pnlFilial", QStringLiteral("&Filial:"), cCODFILIAL, cNOMEFILIAL);
  cCODLOC = lista("cCODLOC", "CODLOC", dsLocal, "CODLOC", "CODLOC;NOME");
  cNOMELOC = lista("cNOMELOC", "CODLOC", dsLocal, "CODLOC", "NOME;CODLOC");
  chave(pnlLocal, "pnlLocal", QStringLiteral("&Local de Estoque:"), cCODLOC, cNOMELOC);

  auto* f = new QFormLayout;
  cCONSTEORICO = edit(this, f, "cCONSTEORICO", QStringLiteral("&Consumo Médio Teórico:"), "CONSTEORICO");
  cCONSDIAPRATICO = edit(this, f, "cCONSDIAPRATICO", QStringLiteral("&Consumo  Médio Prático:"), "CONSDIAPRATICO");
  cCONSDIAPRATICO->SetReadOnly(true);
  cCLASSEABC = edit(this, f, "cCLASSEABC", QStringLiteral("C&lasse ABC:"), "CLASSEABC");
  Corpo->addLayout(f);
  auto* grupos = new QHBoxLayout;
  gbEstoque = new QGroupBox(QStringLiteral("&Estoque"), this);
  gbEstoque->setObjectName(QStringLiteral("gbEstoque"));
  auto* fe = new QFormLayout(gbEstoque);
  cSALDFISMIN = edit(gbEstoque, fe, "cSALDFISMIN", QStringLiteral("&Estoque Mínimo:"), "SALDFISMIN");
  cSALDOFISMAX = edit(gbEstoque, fe, "cSALDOFISMAX", QStringLiteral("Estoque Máximo:"), "SALDOFISMAX");
  cPONTOREPOSICAO = edit(gbEstoque, fe, "cPONTOREPOSICAO", QStringLiteral("Ponto de &Reposição:"), "PONTOREPOSICAO");
  cLOTEECONCOMPRAS =
      edit(gbEstoque, fe, "cLOTEECONCOMPRAS", QStringLiteral("Lote Ecônomico de Compras:"), "LOTEECONCOMPRAS");
  grupos->addWidget(gbEstoque);
  gbPrazo = new QGroupBox(QStringLiteral("&Prazo em Dias"), this);
  gbPrazo->setObjectName(QStringLiteral("gbPrazo"));
  auto* fp = new QFormLayout(gbPrazo);
  cTEMPOESTQMIN = edit(gbPrazo, fp, "cTEMPOESTQMIN", QStringLiteral("Estoque Mínimo:"), "TEMPOESTQMIN");
  cTEMPOCOMPRA = edit(gbPrazo, fp, "cTEMPOCOMPRA", QStringLiteral("Compra:"), "TEMPOCOMPRA");
  cTEMPOFORNEC = edit(gbPrazo, fp, "cTEMPOFORNEC", QStringLiteral("Fornecimento:"), "TEMPOFORNEC");
  cTEMPOREPOSICAO = edit(gbPrazo, fp, "cTEMPOREPOSICAO", QStringLiteral("Reposição:"), "TEMPOREPOSICAO");
  cTEMPOESTQMAX = edit(gbPrazo, fp, "cTEMPOESTQMAX", QStringLiteral("Estoque Máximo:"), "TEMPOESTQMAX");
  grupos->addWidget(gbPrazo);
  Corpo->addLayout(grupos);
  pnlPolo = new QWidget(this);
  pnlPolo->setObjectName(QStringLiteral("pnlPolo"));
  auto* vp = new QVBoxLayout(pnlPolo);
  vp->setContentsMargins(0, 0, 0, 0);
  auto* fb = new QFormLayout;
  cBASEPOLO = edit(pnlPolo, fb, "cBASEPOLO", QStringLiteral("Base Pólo"), "BASEPOLO");
  vp->addLayout(fb);
  cTIPOACEITAMOVIMENTO = new TQXSDBRadioGroup(pnlPolo);
  cTIPOACEITAMOVIMENTO->setObjectName(QStringLiteral("cTIPOACEITAMOVIMENTO"));
  cTIPOACEITAMOVIMENTO->setTitle(QStringLiteral("&Aceita Movimento"));
  // Values runs parallel to the item captions: choosing the second caption, "Transferência",
  // stores "1". Both lists must keep the same order and length.
  cTIPOACEITAMOVIMENTO->Values = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
  cTIPOACEITAMOVIMENTO->SetItems(
      {QStringLiteral("Nenhum"), QStringLiteral("Transferência"), QStringLiteral("Ordem Fornecimento")});
  cTIPOACEITAMOVIMENTO->SetDataSource(dsDetalhe);
  cTIPOACEITAMOVIMENTO->SetDataField(QStringLiteral("TIPOACEITAMOVIMENTO"));
  vp->addWidget(cTIPOACEITAMOVIMENTO);
  Corpo->addWidget(pnlPolo);
  // Reacts only when a named field changed and that field is CODFILIAL, whatever its letter case.
  // A null Campo is ignored, which is why Vincula calls CODFILIALChange itself.
  dsDetalhe->OnDataChange = [this](TDataSource*, TField* Campo) {
    if (Campo && Campo->FieldName.compare(QLatin1String("CODFILIAL"), Qt::CaseInsensitive) == 0)
      CODFILIALChange();
  };
  resize(620, 460);
}

TfdPrdLocInfo::~TfdPrdLocInfo()
{
  // Without this, a later LigaPrdLocInfo would reuse a pointer to a destroyed form, for instance
  // after the owner widget deleted its children.
  if (fdPrdLocInfo == this)
    fdPrdLocInfo = nullptr;
}

void TfdPrdLocInfo::Vincula(TdmProduto* Produto)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Without parameters the level is 0, which hides neither key panel but hides pnlPolo. Level 1
  // hides both keys, level 2 leaves the branch, and only level 2 can show pnlPolo, provided
  // UsaGestaoPolo() is 1.
  FNivel = par ? par->NivelLocInfo() : 0;
  pnlFilial->setVisible(FNivel != 1);
  pnlLocal->setVisible(FNivel != 1 && FNivel != 2);
  pnlPolo->setVisible(FNivel == 2 && par && par->UsaGestaoPolo() == 1);
  // Has to come before CODFILIALChange, which reads the branch from the dataset attached here.
  VinculaDetalhe(Produto, Produto->qPrdLocInfo);
  LookFilial->Close();
  LookFilial->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
  LookFilial->Open();
  CODFILIALChange();
}

void TfdPrdLocInfo::CODFILIALChange()
{
  TDataSet* d = Detalhe();
  TField* filial = d && d->Active() ? d->FindField(QStringLiteral("CODFILIAL")) : nullptr;
  const bool porFilial = FNivel == 3;
  LookLocal->Close();
  LookLocal->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
  // At level 3 with branch 2 the parameters are CODFILIAL = 2 and TODAS = 0, so only that branch's
  // locations are listed. At level 3 with no branch yet, -1 and TODAS = 0 match only rows whose
  // branch is -1. At the other levels TODAS = 1 makes the branch irrelevant.
  LookLocal->ParamByName(QStringLiteral("CODFILIAL"))
      ->SetValue(porFilial && filial && !filial->IsNull() ? filial->AsInteger() : -1);
  LookLocal->ParamByName(QStringLiteral("TODAS"))->SetValue(porFilial ? 0 : 1);
  LookLocal->Open();
}

TfdPrdLocInfo* LigaPrdLocInfo(QWidget* Dono, TdmProduto* Produto, TFormReference& Reference, TFormClass& FormClass)
{
  // Dono matters only on the first call; later calls keep the existing form and its owner, and
  // Vincula below binds it again to the product given.
  if (!fdPrdLocInfo)
    fdPrdLocInfo = new TfdPrdLocInfo(Dono);
  fdPrdLocInfo->Vincula(Produto);
  FormClass = FormClassOf<TfdPrdLocInfo>();
  if (!Reference.IsNull())
    Reference.Assign(fdPrdLocInfo);
  return fdPrdLocInfo;
}
