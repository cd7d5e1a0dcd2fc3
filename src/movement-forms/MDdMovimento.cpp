#include "MDdMovimento.h"
#include "MDdPaginaControles.h"
#include "db/LinksNotification.h"
#include "MDPermissao.h"
#include "MDuBuscaMov.h"
#include "MddPesqItem.h"
#include "MDdDescontoItem.h"
#include "MDdInsItemCodBar.h"
#include "MDdInsItmMov.h"
#include "MDDMOVDOC.h"
#include "MDDFatPed.h"
#include "MDvLanctosAbertos.h"
#include "MDCacheTMV.h"
#include "MDMovLookupCalcServices.h"
#include "MDClasses.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDRequisicoesMovimento.h"
#include "MDdItemMovimento.h"
#include "EdicaoAnexos.h"
#include "MDdMovimentoObservacoes.h"
#include "MDdMovimentoPedras.h"
#include "MDdMovimentoRateios.h"
#include "MDdHistMov.h"
#include "MDdMovimentoTransporte.h"
#include "MDdMovimentoIntegracoes.h"
#include "MDdNFTerceiros.h"
#include "MDdResumoSubEmpreitada.h"
#include "MDServicosFiscais.h"
#include "MDuDragDropList.h"
#include "MDdPagamentoMov.h"
#include "MDvContabMovNovo.h"
#include "SeleEndereco.h"
#include "MDdmLookMov.h"
#include "MDdmMedulonLk.h"
#include "MDmMovimento.h"
#include "MDuUtil.h"
#include "Main.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSBotao.h"
#include "QXSCodeEdit.h"
#include "MDFinanceiro.h"
#include "MDLookup.h"
#include "PEuParam.h"
#include "TBExercicioNatureza.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSForm.h"
#include "QXSGeneralForms.h"
#include "QXSLookupSearch.h"
#include "QXSTabBar.h"
#include "QXSUserSetup.h"
#include "UserAutz.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QItemSelectionModel>
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

TfdMDMovimento* fdMDMovimento = nullptr;

namespace {

const QString kMsgDialogAberta =
    QStringLiteral("Há uma dialog de movimento aberta, fechê-a antes de tentar abrir outra!");
// The item grid's columns, each added when the item dataset has its field.
const char* const kColunasItensMov[] = {"NUMEROSEQUENCIAL",     "CODIGOPRD",      "CODIGOAUXILIAR", "CODIGOREDUZIDO",
                                        "NUMNOFABRIC",          "VALORCODIGOPRD", "DESCPRD",        "DESCPRDCOMPOSTO",
                                        "QUANTIDADE",           "CODUND",         "PRECOUNITARIO",  "VALORDESC",
                                        "PERCENTUALDESC",       "VALORDESP",      "PERCENTUALDESP", "VALORTOTALITEM",
                                        "DATAENTREGA",          "LOOKCODNAT",     "PRATELEIRA",     "COMISSAOREPRES",
                                        "CALCSTATUSPROGRAMACAO"};

// The header fields of the "Tabelas" page by its groups: the financial tables, the stock
// tables and the cost centre.
const char* const kCamposTabelas[3][6] = {{"CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN", nullptr},
                                          {"CODTB1FAT", "CODTB2FAT", "CODTB3FAT", "CODTB4FAT", "CODTB5FAT", nullptr},
                                          {"CODCCUSTO", nullptr}};

// The header fields of the "Cabeçalho" page by its groups: the header, the dates and the
// safety devices.
const char* const kCamposCabecalho[3][7] = {{"NORDEM", "CODFILIALENTREGA", "CODLOCENTREGA", "CODDEPARTAMENTO", "CODTDO",
                                             "IDNAT2", nullptr},
                                            {"DATAENTREGA", "DATALANCAMENTO", nullptr},
                                            {"IDAIDF", nullptr}};

// The header fields of the "Observações" page.
const char* const kCamposObservacoes[] = {"CODMEN",      "CODMEN2",     "OBSERVACAO", "CAMPOLIVRE1",
                                          "CAMPOLIVRE2", "CAMPOLIVRE3", nullptr};

// A page scrolled when the window is smaller than it, in no page control yet.
QWidget* MovRolagem(const char* Nome)
{
  auto* rolagem = new QScrollArea;
  rolagem->setObjectName(QString::fromLatin1(Nome) + QStringLiteral("Rolagem"));
  rolagem->setWidgetResizable(true);
  rolagem->setFrameShape(QFrame::NoFrame);
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(Nome));
  rolagem->setWidget(p);
  return p;
}

// A page of the form's page control, scrolled when the window is smaller than it.
QWidget* MovPagina(QTabWidget* Abas, const char* Nome, const QString& Titulo)
{
  QWidget* p = MovRolagem(Nome);
  Abas->addTab(p->parentWidget()->parentWidget(), Titulo);
  return p;
}

QGroupBox* MovGrupo(QWidget* Pai, const char* Nome, const QString& Titulo)
{
  auto* g = new QGroupBox(Titulo, Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  new QGridLayout(g);
  return g;
}

QWidget* MovPainel(QWidget* Pai, const char* Nome)
{
  auto* p = new QWidget(Pai);
  p->setObjectName(QString::fromLatin1(Nome));
  auto* g = new QGridLayout(p);
  g->setContentsMargins(0, 0, 0, 0);
  return p;
}

QGridLayout* MovGrade(QWidget* W) { return static_cast<QGridLayout*>(W->layout()); }

// The label of a control: it follows the control's visible and enabled state.
TQXSLabel* MovRotulo(QWidget* Pai, const QString& Texto, QWidget* Controle)
{
  return pagina::Rotulo(Pai, Texto, Controle);
}

// A row of the grid of Pai: the label, then the control spanning Colunas columns.
template <class T> T* MovLinha(QWidget* Pai, int L, int C, const QString& Texto, T* Controle, int Colunas = 1)
{
  QGridLayout* g = MovGrade(Pai);
  g->addWidget(MovRotulo(Pai, Texto, Controle), L, C);
  g->addWidget(Controle, L, C + 1, 1, Colunas);
  return Controle;
}

TQXSDBEdit* MovEdit(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, int Largura = 0)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  if (Largura > 0)
    e->setMaximumWidth(Largura);
  return e;
}

TQXSDBEditDate* MovData(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo)
{
  auto* e = new TQXSDBEditDate(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  e->setMaxLength(10);
  e->setMaximumWidth(110);
  return e;
}

TQXSLookupSearchKey* MovBusca(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, const char* Tabela,
                              const char* Chave, const char* Lista, const char* Dica = "NOME")
{
  TQXSLookupSearchKey* k = NovaBuscaMov(Pai, Nome, Tabela, Chave, Lista);
  k->HintField = QString::fromLatin1(Dica);
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campo));
  k->setMinimumWidth(120);
  return k;
}

// A lookup whose typed code follows a hierarchical code mask.
TQXSLookupMaskSearchKey* MovBuscaMascara(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                         const char* Tabela, const char* Chave, const char* Lista,
                                         const char* Dica = "NOME")
{
  TQXSLookupMaskSearchKey* k = pagina::BuscaMascara(Pai, Nome, Fonte, Campo, Tabela, Chave, Lista);
  k->HintField = QString::fromLatin1(Dica);
  k->setMinimumWidth(120);
  return k;
}

// The control (and its label) as its field is: visible when the field is, enabled unless
// it is read-only.
void EspelhaCampo(TField* Campo, QWidget* Controle, QWidget* Rotulo = nullptr)
{
  Controle->setVisible(Campo && Campo->Visible);
  Controle->setEnabled(Campo && !Campo->ReadOnly);
  if (Rotulo) {
    Rotulo->setVisible(!Controle->isHidden());
    Rotulo->setEnabled(Controle->isEnabled());
  }
}

// The first value of Coluna in Tabela for the key columns' values, bound as parameters.
QVariant ValorLookup(const QString& Coluna, const QString& Tabela, const QStringList& Chaves,
                     const QVariantList& Valores)
{
  QStringList condicao;
  for (const QString& c : Chaves)
    condicao << c + QStringLiteral(" = :") + c;
  return ExecSQLValor(QStringLiteral("SELECT %1 FROM %2").arg(Coluna, Tabela) + QStringLiteral(" WHERE ") +
                          condicao.join(QStringLiteral(" AND ")),
                      Valores, QVariant());
}

}  // namespace

// The data controls (grids aside) and labels under a root, with the field names each control
// named when last adjusted; Filhos is the root's widget list they were found in.
struct TMovControlesPorCampos {
  struct TControle {
    QWidget* W;
    IQXSDataAware* Dados;
    TQXSLookupControl* Busca;
    QString Campo;
    QStringList Nomes;
  };
  QList<QWidget*> Filhos;
  QSet<QWidget*> Conjunto;
  QList<QPointer<QWidget>> Vivos;
  QList<TControle> Controles;
  QList<TQXSLabel*> Rotulos;

  // The same widgets, none deleted since (a new one could take a deleted one's address), in
  // any order: a scroll area raises its bars over its viewport when first laid out.
  bool Valida(const QList<QWidget*>& Atuais) const
  {
    if (Atuais.size() != Filhos.size())
      return false;
    if (Atuais != Filhos)
      for (QWidget* w : Atuais)
        if (!Conjunto.contains(w))
          return false;
    for (const QPointer<QWidget>& v : Vivos)
      if (v.isNull())
        return false;
    return true;
  }

  void Monta(QList<QWidget*> Atuais, bool Guarda)
  {
    // a widget still alive keeps what it was found to be, its control with its field names
    QHash<QWidget*, qsizetype> vistos;  // the index of its control, or -1
    QList<TControle> antes = std::move(Controles);
    for (qsizetype i = 0, c = 0; i < Vivos.size(); ++i) {
      const bool controle = c < antes.size() && antes[c].W == Filhos[i];
      if (!Vivos[i].isNull())
        vistos.insert(Filhos[i], controle ? c : -1);
      if (controle)
        ++c;
    }
    Controles.clear();
    Rotulos.clear();
    Vivos.clear();
    for (QWidget* w : Atuais) {
      if (Guarda)
        Vivos << QPointer<QWidget>(w);
      if (auto* r = qobject_cast<TQXSLabel*>(w))
        Rotulos << r;
      if (const auto visto = vistos.constFind(w); visto != vistos.cend()) {
        if (*visto >= 0)
          Controles << antes[*visto];
        continue;
      }
      auto* dados = dynamic_cast<IQXSDataAware*>(w);
      auto* busca = qobject_cast<TQXSLookupControl*>(w);
      if ((dados || busca) && !qobject_cast<TQXSDBGrid*>(w))
        Controles << TControle{w, dados, busca, QString(), QStringList()};
    }
    Conjunto = QSet<QWidget*>(Atuais.cbegin(), Atuais.cend());
    Filhos = std::move(Atuais);
  }
};

namespace {

// Every data control visible as its fields are and enabled unless one is read-only; a
// label follows its control. Lookups follow the fields of the header source Cabecalho,
// except those of the page Fora, whose own rules they keep. Oculto stays hidden.
void MovAjustaControlesPorCampos(TMovControlesPorCampos& C, TDataSource* Cabecalho, QWidget* Fora,
                                 QWidget* Oculto = nullptr)
{
  for (TMovControlesPorCampos::TControle& e : C.Controles) {
    if (!e.Dados && (e.Busca->DataSource() != Cabecalho || (Fora && Fora->isAncestorOf(e.Busca))))
      continue;
    const QString campo = e.Dados ? e.Dados->DataField() : e.Busca->DataField();
    TDataSource* fonte = e.Dados ? e.Dados->DataSource() : e.Busca->DataSource();
    TDataSet* ds = fonte ? fonte->DataSet() : nullptr;
    if (campo.isEmpty() || !ds)
      continue;
    if (campo != e.Campo) {
      e.Campo = campo;
      e.Nomes = campo.split(u';', Qt::SkipEmptyParts);
      for (QString& n : e.Nomes)
        n = n.trimmed();
    }
    // hidden when one of its fields is, read-only when one is
    bool visivel = true, somenteLeitura = false;
    for (const QString& n : std::as_const(e.Nomes))
      if (const TField* f = ds->FindField(n)) {
        visivel = visivel && f->Visible;
        somenteLeitura = somenteLeitura || f->ReadOnly;
      }
    pagina::Visivel(e.W, visivel && e.W != Oculto);
    e.W->setEnabled(!somenteLeitura);
  }
  for (TQXSLabel* r : std::as_const(C.Rotulos))
    if (QWidget* c = r->FocusControl()) {
      pagina::Visivel(r, !c->isHidden());
      r->setEnabled(c->isEnabled());
    }
}

void MovAjustaControlesPorCampos(QWidget* Raiz, TDataSource* Cabecalho, QWidget* Fora)
{
  TMovControlesPorCampos c;
  c.Monta(Raiz->findChildren<QWidget*>(), false);
  MovAjustaControlesPorCampos(c, Cabecalho, Fora);
}

// Shows or hides a control with its label.
void MovMostra(QWidget* Controle, bool Visivel)
{
  Controle->setVisible(Visivel);
  for (TQXSLabel* r : Controle->parentWidget()->findChildren<TQXSLabel*>())
    if (r->FocusControl() == Controle)
      r->setVisible(Visivel);
}

// The label MovRotulo made for a control, beside it in its parent.
QLabel* MovRotuloDe(QWidget* Controle)
{
  return Controle->parentWidget()->findChild<QLabel*>(QStringLiteral("l") + Controle->objectName().mid(1),
                                                      Qt::FindDirectChildrenOnly);
}

QString MovTexto(TDataSet* D, const char* Campo)
{
  TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

}  // namespace

TfdMDMovimento::TfdMDMovimento(QWidget* Owner) : TfQXSEdit(Owner)
{
  // the tabs are measured once, after the last page is added
  auto* barra = dynamic_cast<TQXSTabBar*>(PageCtrl->tabBar());
  if (barra)
    barra->SeguraMedidas(true);
  const auto mede = qScopeGuard([barra] {
    if (barra)
      barra->SeguraMedidas(false);
  });
  SetName(QStringLiteral("fdMDMovimento"));
  SetCaption(QStringLiteral("Movimento"));
  ChildCtrl->FormID = QStringLiteral("310502");

  dsItem = new TQXSDataSource(this);
  dsItem->setObjectName(QStringLiteral("dsItem"));
  dsTrbMov = new TQXSDataSource(this);
  dsTrbMov->setObjectName(QStringLiteral("dsTrbMov"));
  dsMovFiscal = new TQXSDataSource(this);
  dsMovFiscal->setObjectName(QStringLiteral("dsMovFiscal"));
  dsHistorico = new TQXSDataSource(this);
  dsHistorico->setObjectName(QStringLiteral("dsHistorico"));
  dsDispSeg = new TQXSDataSource(this);
  dsDispSeg->setObjectName(QStringLiteral("dsDispSeg"));

  // "Identificação"
  tsIdentificacao = MovPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"));
  auto* vId = new QVBoxLayout(tsIdentificacao);
  gbStatus = MovGrupo(tsIdentificacao, "gbStatus", QString());
  cCALCSTATUS = new TQXSDBText(gbStatus);
  cCALCSTATUS->setObjectName(QStringLiteral("cCALCSTATUS"));
  cCALCSTATUS->SetDataSource(dsChild);
  cCALCSTATUS->SetDataField(QStringLiteral("CALCSTATUS"));
  MovLinha(gbStatus, 0, 0, QStringLiteral("Status:"), cCALCSTATUS);
  cCODTMV = new TQXSDBText(gbStatus);
  cCODTMV->setObjectName(QStringLiteral("cCODTMV"));
  cCODTMV->SetDataSource(dsChild);
  cCODTMV->SetDataField(QStringLiteral("CODTMV"));
  MovLinha(gbStatus, 0, 2, QStringLiteral("Tipo do Movtº:"), cCODTMV);
  lFilial = new QLabel(gbStatus);
  lFilial->setObjectName(QStringLiteral("lFilial"));
  MovGrade(gbStatus)->addWidget(new QLabel(QStringLiteral("Filial:"), gbStatus), 0, 4);
  MovGrade(gbStatus)->addWidget(lFilial, 0, 5);
  lTipoItens = new QLabel(QStringLiteral("Tipo dos itens:"), gbStatus);
  lTipoItens->setObjectName(QStringLiteral("lTipoItens"));
  cTipoItens = new QLabel(gbStatus);
  cTipoItens->setObjectName(QStringLiteral("cTipoItens"));
  MovGrade(gbStatus)->addWidget(lTipoItens, 0, 6);
  MovGrade(gbStatus)->addWidget(cTipoItens, 0, 7);
  lReducaoZ = new QLabel(QStringLiteral("ReduçãoZ:"), gbStatus);
  lReducaoZ->setObjectName(QStringLiteral("lReducaoZ"));
  cReducaoZ = new QLabel(gbStatus);
  cReducaoZ->setObjectName(QStringLiteral("cReducaoZ"));
  MovGrade(gbStatus)->addWidget(lReducaoZ, 0, 8);
  MovGrade(gbStatus)->addWidget(cReducaoZ, 0, 9);
  for (QLabel* l : {lTipoItens, cTipoItens, lReducaoZ, cReducaoZ})
    l->hide();
  pnlAviso = new QLabel(gbStatus);
  pnlAviso->setObjectName(QStringLiteral("pnlAviso"));
  // its style sheet comes with its first message (AjustaControles)
  pnlAviso->hide();
  MovGrade(gbStatus)->addWidget(pnlAviso, 1, 0, 1, 6);
  vId->addWidget(gbStatus);

  gbIdentificacao = MovGrupo(tsIdentificacao, "gbIdentificacao", QString());
  cIDMOV = MovLinha(gbIdentificacao, 0, 0, QStringLiteral("Identificador:"),
                    MovEdit(gbIdentificacao, "cIDMOV", dsChild, "IDMOV", 110));
  cIDMOV->SetReadOnly(true);
  cNUMEROMOV = MovLinha(gbIdentificacao, 0, 2, QStringLiteral("Numero:"),
                        MovEdit(gbIdentificacao, "cNUMEROMOV", dsChild, "NUMEROMOV", 160));
  cSERIE = MovLinha(gbIdentificacao, 0, 4, QStringLiteral("Série:"),
                    MovBusca(gbIdentificacao, "cSERIE", dsChild, "SERIE", "TTMVSERIE", "SERIE", "SERIE", ""));
  // the controls of fields few types show are made when their field would first show
  // (CriaAdiados); null until then
  AdiaEdit(cSUBSERIE, gbIdentificacao, 0, 6, QStringLiteral("Subsérie:"), "cSUBSERIE", "SUBSERIE", 80);
  AdiaEdit(cSEGUNDONUMERO, gbIdentificacao, 1, 0, QStringLiteral("2º Número:"), "cSEGUNDONUMERO", "SEGUNDONUMERO", 160);
  cDATAEMISSAO = MovLinha(gbIdentificacao, 1, 2, QStringLiteral("Data de Emissão:"),
                          MovData(gbIdentificacao, "cDATAEMISSAO", dsChild, "DATAEMISSAO"));
  cDATASAIDA = MovLinha(gbIdentificacao, 1, 4, QStringLiteral("Data de Saída:"),
                        MovData(gbIdentificacao, "cDATASAIDA", dsChild, "DATASAIDA"));
  AdiaEdit(cHORASAIDA, gbIdentificacao, 1, 6, QStringLiteral("Horário:"), "cHORASAIDA", "HORASAIDA", 80, 8);
  vId->addWidget(gbIdentificacao);

  // the party panel and the destination-branch panel take the same place
  auto* sobrepostos = new QWidget(tsIdentificacao);
  sobrepostos->setObjectName(QStringLiteral("pnlSobrepostos"));
  auto* vs = new QVBoxLayout(sobrepostos);
  vs->setContentsMargins(0, 0, 0, 0);
  // the party's controls are made when a type shows the panel (CriaCliFor)
  pnlCliFor = MovPainel(sobrepostos, "pnlCliFor");
  vs->addWidget(pnlCliFor);
  pnlFilialDestino = MovPainel(sobrepostos, "pnlFilialDestino");
  // the lookups take their filters before they are linked: each reads its row once
  FAdiados.append({"CODFILIALDESTINO", [this] {
                     cCODFILIALDESTINO =
                         MovLinha(pnlFilialDestino, 0, 0, QStringLiteral("Filial de Destino:"),
                                  MovBusca(pnlFilialDestino, "cCODFILIALDESTINO", nullptr, "CODFILIALDESTINO",
                                           "GFILIAL", "CODFILIAL", "CODFILIAL;NOMEFANTASIA"));
                     cCODFILIALDESTINO->SetFilter(FFiltroFilialDestino);
                     cCODFILIALDESTINO->SetDataSource(dsChild);
                     return static_cast<QWidget*>(cCODFILIALDESTINO);
                   }});
  FAdiados.append({"CODLOCDESTINO", [this] {
                     cCODLOCDESTINO = MovLinha(pnlFilialDestino, 0, 2, QStringLiteral("Local de Destino:"),
                                               MovBusca(pnlFilialDestino, "cCODLOCDESTINO", nullptr, "CODLOCDESTINO",
                                                        "TLOC", "CODLOC", "CODLOC;NOME"));
                     if (FFiltroLocalDestino)
                       cCODLOCDESTINO->SetFilter(*FFiltroLocalDestino);
                     cCODLOCDESTINO->SetDataSource(dsChild);
                     return static_cast<QWidget*>(cCODLOCDESTINO);
                   }});
  vs->addWidget(pnlFilialDestino);
  vId->addWidget(sobrepostos);

  auto* campos = MovPainel(tsIdentificacao, "pnlCampos");
  pnlLocal = MovPainel(campos, "pnlLocal");
  cCODLOC = MovLinha(pnlLocal, 0, 0, QStringLiteral("Local de Estoque:"),
                     MovBusca(pnlLocal, "cCODLOC", dsChild, "CODLOC", "TLOC", "CODLOC", "CODLOC;NOME"));
  MovGrade(campos)->addWidget(pnlLocal, 0, 0, 1, 2);
  cIDNAT = MovLinha(campos, 0, 2, QStringLiteral("Natureza:"),
                    MovBuscaMascara(campos, "cIDNAT", dsChild, "IDNAT", "DNATUREZA", "IDNAT", "CODNAT;NOME"));
  cIDNAT->NotFoundMessage =
      QStringLiteral("Código inexistente ou não é compatível com estado do emitente/destinatário");
  cCODCPG = MovLinha(campos, 1, 0, QStringLiteral("Cond. Pagtº:"),
                     MovBusca(campos, "cCODCPG", dsChild, "CODCPG", "TCPG", "CODCPG", "CODCPG;NOME"));
  cCODVEN1 = MovLinha(campos, 1, 2, QStringLiteral("Vendedor 1:"),
                      MovBusca(campos, "cCODVEN1", dsChild, "CODVEN1", "TVEN", "CODVEN", "CODVEN;NOME"));
  AdiaEdit(cPERCCOMISSAO, campos, 1, 4, QStringLiteral("% Comissão:"), "cPERCCOMISSAO", "PERCCOMISSAO", 90);
  cCODRPR = MovLinha(campos, 2, 0, QStringLiteral("Cód. Repres.:"),
                     MovBusca(campos, "cCODRPR", dsChild, "CODRPR", "TRPR", "CODRPR", "CODRPR;NOME"));
  AdiaEdit(cCOMISSAOREPRES, campos, 2, 2, QStringLiteral("% Comissão:"), "cCOMISSAOREPRES", "COMISSAOREPRES", 90);
  cCODMOEVALORLIQUIDO = MovLinha(campos, 2, 4, QStringLiteral("Moeda:"),
                                 MovBusca(campos, "cCODMOEVALORLIQUIDO", dsChild, "CODMOEVALORLIQUIDO", "GMOEDA",
                                          "SIMBOLO", "SIMBOLO;DESCRICAO", "DESCRICAO"));
  cCODMOEVALORLIQUIDO->NotFoundMessage = QStringLiteral("Moeda não existente");
  vId->addWidget(campos);

  gbItens = MovGrupo(tsIdentificacao, "gbItens", QStringLiteral("Itens do Movimento:"));
  auto* botoesItem = new QHBoxLayout;
  btnNovoItem = new TQXSPushButton(QStringLiteral("Novo"), gbItens);
  btnNovoItem->setObjectName(QStringLiteral("btnNovoItem"));
  btnEditarItem = new TQXSPushButton(QStringLiteral("Editar"), gbItens);
  btnEditarItem->setObjectName(QStringLiteral("btnEditarItem"));
  btnExcluirItem = new TQXSPushButton(QStringLiteral("Excluir"), gbItens);
  btnExcluirItem->setObjectName(QStringLiteral("btnExcluirItem"));
  botoesItem->addWidget(btnNovoItem);
  botoesItem->addWidget(btnEditarItem);
  botoesItem->addWidget(btnExcluirItem);
  botoesItem->addStretch(1);
  LigaInsereItemCodBar(this, botoesItem);
  LigaInsereItensOutroMov(this, botoesItem);
  btnLanctosAbertos = new TQXSPushButton(gbItens);
  btnLanctosAbertos->setObjectName(QStringLiteral("btnLanctosAbertos"));
  btnLanctosAbertos->setIcon(IconeEstilo(style(), QStyle::SP_FileDialogDetailedView));
  btnLanctosAbertos->setToolTip(QStringLiteral("Lançamentos em aberto do cliente."));
  botoesItem->addWidget(btnLanctosAbertos);
  MovGrade(gbItens)->addLayout(botoesItem, 0, 0);
  grdItens = new TQXSDBGrid(gbItens);
  grdItens->setObjectName(QStringLiteral("grdItens"));
  grdItens->SetDataSource(dsItem);
  grdItens->setMinimumHeight(120);
  grdItens->OnComponentID = [this](QObject*, QString& ID) { ID = ChaveGrade(); };
  MovGrade(gbItens)->addWidget(grdItens, 1, 0);
  vId->addWidget(gbItens, 1);
  grdItens->viewport()->installEventFilter(this);
  connect(btnNovoItem, &QPushButton::clicked, this, Guarded([this] { AbreItem(true); }));
  connect(btnEditarItem, &QPushButton::clicked, this, Guarded([this] { AbreItem(false); }));
  connect(btnExcluirItem, &QPushButton::clicked, this, Guarded([this] { acnDelItemExecute(); }));
  connect(btnLanctosAbertos, &QPushButton::clicked, this, Guarded([this] { MostraLanctosAbertos(true); }));
  auto* delItem = new QAction(grdItens);
  delItem->setObjectName(QStringLiteral("acnDelItem"));
  delItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  delItem->setShortcutContext(Qt::WidgetShortcut);
  grdItens->addAction(delItem);
  connect(delItem, &QAction::triggered, this, Guarded([this] {
            if (btnExcluirItem->isEnabled())
              acnDelItemExecute();
          }));

  auto* valores = MovPainel(tsIdentificacao, "pnlValores");
  cVALORBRUTO =
      MovLinha(valores, 0, 0, QStringLiteral("Valor Bruto:"), MovEdit(valores, "cVALORBRUTO", dsChild, "VALORBRUTO"));
  cVALOROUTROS =
      MovLinha(valores, 0, 2, QStringLiteral("SubTotal:"), MovEdit(valores, "cVALOROUTROS", dsChild, "VALOROUTROS"));
  lSubTotal = qobject_cast<QLabel*>(MovGrade(valores)->itemAtPosition(0, 2)->widget());
  cVALORLIQUIDO = MovLinha(valores, 0, 4, QStringLiteral("Valor Líquido:"),
                           MovEdit(valores, "cVALORLIQUIDO", dsChild, "VALORLIQUIDO"));
  for (TQXSDBEdit* e : {cVALORBRUTO, cVALOROUTROS, cVALORLIQUIDO})
    e->SetReadOnly(true);
  btnFinanceiro = new TQXSPushButton(QStringLiteral("Faturamento"), valores);
  btnFinanceiro->setObjectName(QStringLiteral("btnFinanceiro"));
  btnFinanceiro->setVisible(false);
  MovGrade(valores)->addWidget(btnFinanceiro, 0, 6);
  connect(btnFinanceiro, &QPushButton::clicked, this, Guarded([this] { btnFinanceiroClick(); }));
  btnPagamentos = new TQXSPushButton(QStringLiteral("Pagamentos"), valores);
  btnPagamentos->setObjectName(QStringLiteral("btnPagamentos"));
  btnPagamentos->setVisible(false);
  MovGrade(valores)->addWidget(btnPagamentos, 0, 7);
  connect(btnPagamentos, &QPushButton::clicked, this, Guarded([] { EditaPagamentosMovimento(); }));
  btnContabilizacao = new TQXSPushButton(QStringLiteral("Contabilização"), valores);
  btnContabilizacao->setObjectName(QStringLiteral("btnContabilizacao"));
  MovGrade(valores)->addWidget(btnContabilizacao, 0, 8);
  connect(btnContabilizacao, &QPushButton::clicked, this, Guarded([this] { btnContabilizacaoClick(); }));
  vId->addWidget(valores);

  // "Cabeçalho": its controls are made when the page is first shown (CriaCabecalho); until then
  // an empty label holds the page while one of its fields would show
  tsCabecalho = MovPagina(PageCtrl, "tsCabecalho", QStringLiteral("Cabeçalho"));
  auto* vCab = new QVBoxLayout(tsCabecalho);
  FReservaCabecalho = new QLabel(tsCabecalho);
  vCab->addWidget(FReservaCabecalho);
  vCab->addStretch(1);

  // "Tributos"
  tsTributos = MovPagina(PageCtrl, "tsTributos", QStringLiteral("Tributos"));
  auto* vTrb = new QVBoxLayout(tsTributos);
  // the tax list is made when the page is first shown
  btnResumoTributos = new TQXSPushButton(QStringLiteral("Resumo dos Tributos dos Itens"), tsTributos);
  btnResumoTributos->setObjectName(QStringLiteral("btnResumoTributos"));
  vTrb->addWidget(btnResumoTributos, 0, Qt::AlignLeft);
  connect(btnResumoTributos, &QPushButton::clicked, this, Guarded([] { MostraResumoTributos(); }));

  // "Tabelas": its lookups are made when the page is first shown (CriaTabelas); until then an
  // empty label holds the page while one of its fields would show
  tsTabelas = MovPagina(PageCtrl, "tsTabelas", QStringLiteral("Tabelas"));
  auto* vTab = new QVBoxLayout(tsTabelas);
  FReservaTabelas = new QLabel(tsTabelas);
  vTab->addWidget(FReservaTabelas);
  vTab->addStretch(1);

  // "Transferência"
  // its tab goes in for transfer types only; the page and its controls are made when a
  // transfer type is first adjusted (CriaTransferencia)
  ReservaAba(nullptr, QStringLiteral("Transferência"));

  // "Integração Fiscal": the construction-site deductions with their summaries, made when the
  // page is first shown (CriaDeducoes); until then an empty label holds the group while one of
  // its rows would show
  tsIntegracaoFiscal = MovPagina(PageCtrl, "tsIntegracaoFiscal", QStringLiteral("Integração Fiscal"));
  auto* vFis = new QVBoxLayout(tsIntegracaoFiscal);
  gbDeducoes = MovGrupo(tsIntegracaoFiscal, "gbDeducoes", QString());
  FReservaDeducoes = new QLabel(gbDeducoes);
  MovGrade(gbDeducoes)->addWidget(FReservaDeducoes, 0, 0);
  MovGrade(gbDeducoes)->setColumnStretch(3, 1);
  vFis->addWidget(gbDeducoes);
  vFis->addStretch(1);

  // "Observações": its controls are made when the page is first shown (CriaObservacoes); until
  // then an empty label holds the page
  tsObservacoes = MovPagina(PageCtrl, "tsObservacoes", QStringLiteral("Observações"));
  new QGridLayout(tsObservacoes);
  FReservaObservacoes = new QLabel(tsObservacoes);
  MovGrade(tsObservacoes)->addWidget(FReservaObservacoes, 0, 0);

  NFTerceiros = new TMovNFTerceiros(this);
  Anexos = new TMovAnexos(this);
  Rateios = new TMovRateios(this);
  Retencoes = new TMovRetencoes(this);
  Observacoes = new TMovObservacoes(this);
  Pedras = new TMovPedras(this);
  Transporte = new TMovTransporte(this);
  Integracoes = new TMovIntegracoes(this);
  // after the pages' own: the lists made when their page is first shown follow the read-only
  // mode as the form's other controls do
  connect(PageCtrl, &QTabWidget::currentChanged, this, Guarded([this] {
            QWidget* atual = PageCtrl->currentWidget();
            const bool tributos = atual == tsTributos->parentWidget()->parentWidget();
            const bool tabelas = atual == tsTabelas->parentWidget()->parentWidget();
            const bool cabecalho = atual == tsCabecalho->parentWidget()->parentWidget();
            if (atual == tsObservacoes->parentWidget()->parentWidget())
              CriaObservacoes();
            if (atual == tsIntegracaoFiscal->parentWidget()->parentWidget())
              CriaDeducoes();
            if (tributos)
              CriaTributos();
            if (tabelas)
              CriaTabelas();
            if (cabecalho)
              CriaCabecalho();
            if (FSomenteLeitura &&
                (tributos || tabelas || cabecalho || atual == Pedras->tsRevisoes || atual == Transporte->tsTransporte ||
                 atual == Observacoes->tsCamposCompl || atual == tsIntegracaoFiscal->parentWidget()->parentWidget()))
              AplicaSomenteLeitura();
          }));

  actRecalcular = new TAction(this);
  actRecalcular->SetName(QStringLiteral("actRecalcular"));
  actRecalcular->SetCaption(QStringLiteral("Refaz Totalização da Nota"));
  actRecalcular->setShortcut(QKeySequence(Qt::Key_F5));
  actRecalcular->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(actRecalcular);
  connect(actRecalcular, &QAction::triggered, this, Guarded([this] { RecalculaMovimento(); }));
  // the open entries of the movement's party; nothing without a party
  auto* actLanctosAbertos = new QAction(this);
  actLanctosAbertos->setObjectName(QStringLiteral("actLanctosAbertos"));
  actLanctosAbertos->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
  actLanctosAbertos->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(actLanctosAbertos);
  connect(actLanctosAbertos, &QAction::triggered, this, Guarded([this] { MostraLanctosAbertos(false); }));

  btnOK->setText(QStringLiteral("&OK"));
  btnSalvar->setText(QStringLiteral("&Salvar"));
  btnExcluir->setText(QStringLiteral("&Excluir"));
  SetControlOnClick(btnOK, [this] { btnOKMovClick(); });
  SetControlOnClick(btnSalvar, [this] { btnSalvarMovClick(); });
  SetControlOnClick(btnNovo, [this] { btnNovoMovClick(); });
  SetControlOnClick(btnExcluir, [this] { btnExcluirMovClick(); });
  // the item search of the item grid
  LigaDescontoItens(this);
  LigaPesquisaItem(this);
  CriaFerramentasItens(botoesItem);
  resize(1000, 660);
}

TfdMDMovimento::~TfdMDMovimento()
{
  if (fdMDMovimento == this)
    fdMDMovimento = nullptr;
}

TdmMovimento* TfdMDMovimento::Modulo() const
{
  if (!dmMovimentoI)
    throw Exception(QStringLiteral("Módulo de movimentos não criado."));
  return dmMovimentoI;
}

void TfdMDMovimento::AdiaEdit(TQXSDBEdit*& Controle, QWidget* Pai, int L, int C, const QString& Rotulo,
                              const char* Nome, const char* Campo, int Largura, int Tamanho)
{
  FAdiados.append({Campo, [this, &Controle, Pai, L, C, Rotulo, Nome, Campo, Largura, Tamanho] {
                     Controle = MovLinha(Pai, L, C, Rotulo, MovEdit(Pai, Nome, nullptr, Campo, Largura));
                     if (Tamanho > 0)
                       Controle->setMaxLength(Tamanho);
                     Controle->SetDataSource(dsChild);
                     return static_cast<QWidget*>(Controle);
                   }});
}

QList<QWidget*> TfdMDMovimento::CriaCliFor()
{
  // hidden only when both ends of the type are the company itself
  if (cCODCFO)
    return {};
  if (TTMV* t = Modulo()->GetTmv();
      t && TextoTmv(t, "TIPOEMITENTE") == QLatin1String("E") && TextoTmv(t, "TIPODESTIN") == QLatin1String("E"))
    return {};
  // the lookups take their lists, masks and filters before they are linked: each reads its row once
  cCODCFO = MovBuscaMascara(pnlCliFor, "cCODCFO", nullptr, "CODCOLCFO;CODCFO", "FCFO", "CODCOLIGADA;CODCFO",
                            "CODCFO;NOMEFANTASIA;CODETD;CGCCFO", "NOMEFANTASIA");
  MovLinha(pnlCliFor, 0, 0, QStringLiteral("Cli/For.:"), cCODCFO);
  lCliFor = qobject_cast<QLabel*>(MovGrade(pnlCliFor)->itemAtPosition(0, 0)->widget());
  if (!FRotuloCliFor.isEmpty())
    lCliFor->setText(FRotuloCliFor);
  cNOMECFO = MovBusca(pnlCliFor, "cNOMECFO", nullptr, "CODCOLCFO;CODCFO", "FCFO", "CODCOLIGADA;CODCFO",
                      "NOMEFANTASIA;CODCFO;CODETD;CGCCFO", "NOMEFANTASIA");
  cNOMECFO->NotFoundMessage = QStringLiteral("Nome Fantasia não existente");
  MovGrade(pnlCliFor)->addWidget(cNOMECFO, 0, 2);
  MovGrade(pnlCliFor)->setColumnStretch(2, 1);
  cCGCCFO = MovBusca(pnlCliFor, "cCGCCFO", nullptr, "CODCOLCFO;CODCFO", "FCFO", "CODCOLIGADA;CODCFO",
                     "CGCCFO;NOMEFANTASIA;CODCFO", "NOMEFANTASIA");
  cCGCCFO->NotFoundMessage = QStringLiteral("CNPJ não existente");
  MovLinha(pnlCliFor, 0, 3, QStringLiteral("CNPJ / CPF:"), cCGCCFO);
  btnSeleEndereco = new TQXSPushButton(QStringLiteral("Seleção de Endereços"), pnlCliFor);
  btnSeleEndereco->setObjectName(QStringLiteral("btnSeleEndereco"));
  btnSeleEndereco->setVisible(FSeleEndereco);
  MovGrade(pnlCliFor)->addWidget(btnSeleEndereco, 0, 5);
  connect(btnSeleEndereco, &QPushButton::clicked, this, Guarded([] { SelecionaEnderecoEntrega(); }));
  if (FListaCfoAjustada)
    AjustaListaCfo();
  if (FMascarasAjustadas) {
    const TPECXParametros* fin = ParametrosPecuno();
    cCODCFO->SetEditMask(fin ? fin->MascaraCliFor : QString());
  }
  if (FFiltroCfo)
    for (TQXSLookupSearchKey* k : {cCODCFO, cNOMECFO, cCGCCFO})
      k->SetFilter(FFiltroCfo->first, FFiltroCfo->second);
  // linked together: the three keys read the party's row once
  {
    const TLinksNotificationScope juntos;
    for (TQXSLookupSearchKey* k : {cCODCFO, cNOMECFO, cCGCCFO})
      k->SetDataSource(dsChild);
  }
  pagina::MostraFilhos(pnlCliFor);
  return {cCODCFO, cNOMECFO, cCGCCFO, btnSeleEndereco};
}

void TfdMDMovimento::CriaAdiados()
{
  QList<QWidget*> feitos = CriaCliFor();
  if (FAdiados.isEmpty() && feitos.isEmpty())
    return;
  TDataSet* cab = dsChild->DataSet();
  for (qsizetype i = 0; i < FAdiados.size();) {
    if (cab && !PropriedadeCampos(cab, QLatin1String(FAdiados[i].Campo), 1)) {
      ++i;
      continue;
    }
    feitos << FAdiados.takeAt(i).Cria();
  }
  if (feitos.isEmpty())
    return;
  // in the page's tab order and among their siblings where they would stand made with the form
  QWidget* const ordem[] = {cIDMOV,
                            cNUMEROMOV,
                            cSERIE,
                            cSUBSERIE,
                            cSEGUNDONUMERO,
                            cDATAEMISSAO,
                            cDATASAIDA,
                            cHORASAIDA,
                            cCODCFO,
                            cNOMECFO,
                            cCGCCFO,
                            btnSeleEndereco,
                            cCODFILIALDESTINO,
                            cCODLOCDESTINO,
                            cCODLOC,
                            cIDNAT,
                            cCODCPG,
                            cCODVEN1,
                            cPERCCOMISSAO,
                            cCODRPR,
                            cCOMISSAOREPRES,
                            cCODMOEVALORLIQUIDO};
  const auto foco = [](QWidget* W) { return W->focusProxy() ? W->focusProxy() : W; };
  const qsizetype n = qsizetype(std::size(ordem));
  for (qsizetype i = 0; i < n; ++i) {
    QWidget* w = ordem[i];
    if (!w || !feitos.contains(w))
      continue;
    for (qsizetype a = i - 1; a >= 0; --a)
      if (ordem[a]) {
        QWidget::setTabOrder(foco(ordem[a]), foco(w));
        break;
      }
    for (qsizetype d = i + 1; d < n; ++d)
      if (ordem[d] && ordem[d]->parentWidget() == w->parentWidget()) {
        QLabel* rotulo = MovRotuloDe(w);
        w->stackUnder(ordem[d]);
        if (rotulo)
          rotulo->stackUnder(ordem[d]);
        break;
      }
  }
  // made after the show: what the show gave the others
  if (FExibida) {
    MarcaCamposObrigatorios(feitos);
    AplicaPreferenciasCampos(feitos);
  }
}

void TfdMDMovimento::CriaDispositivos()
{
  if (grdDispSeg)
    return;
  CriaCabecalho();
  grdDispSeg = new TQXSDBGrid(gbDispositivoSeg);
  grdDispSeg->setObjectName(QStringLiteral("grdDispSeg"));
  grdDispSeg->setMinimumHeight(80);
  // the column before the rows are linked, as a list made with the form
  grdDispSeg->AddColumn(QStringLiteral("NROSEGURANCA"));
  grdDispSeg->SetDataSource(dsDispSeg);
  MovGrade(gbDispositivoSeg)->addWidget(grdDispSeg, 1, 0, 1, 2);
  pagina::AjustaFeitos(this, gbDispositivoSeg);
  pagina::MostraFilhos(gbDispositivoSeg);
}

void TfdMDMovimento::CriaTributos()
{
  if (grdTributos)
    return;
  grdTributos = new TQXSDBGrid(tsTributos);
  grdTributos->setObjectName(QStringLiteral("grdTributos"));
  // the movement taxes by their columns, the optional ones shown by the type; the columns
  // before the rows are linked, as a list made with the form
  QList<std::pair<QString, QString>> colunas;
  for (const char* c : {"CODTRB", "BASEDECALCULO", "ALIQUOTA", "VALOR", "FATORREDUCAO", "CODTRBBASE",
                        "NOMERECOLHIMENTO", "CODRETENCAO", "SITTRIBUTARIA"})
    colunas.append({QString::fromLatin1(c), QString()});
  grdTributos->AddColumns(colunas);
  grdTributos->SetDataSource(dsTrbMov);
  static_cast<QBoxLayout*>(tsTributos->layout())->insertWidget(0, grdTributos, 1);
  // a page that held nothing shown may have been hidden by the panel rules
  if (tsTributos->isHidden())
    tsTributos->show();
  AjustaGradeTributos();
  Retencoes->AjustaColunasTributos();
  Retencoes->Cria();
  pagina::AjustaFeitos(this, tsTributos);
  pagina::MostraFilhos(tsTributos);
}

void TfdMDMovimento::CriaCabecalho()
{
  if (CabecalhoCriado())
    return;
  delete FReservaCabecalho;
  FReservaCabecalho = nullptr;
  auto* vCab = static_cast<QBoxLayout*>(tsCabecalho->layout());
  // the lookups take what the adjustments gave them before they are linked: each reads its
  // row once
  auto* gbCab = MovGrupo(tsCabecalho, "gbCabecalho", QStringLiteral("Cabeçalho"));
  cNORDEM = MovLinha(gbCab, 0, 0, QStringLiteral("Nº no Cliente:"), MovEdit(gbCab, "cNORDEM", dsChild, "NORDEM", 200));
  lNORDEM = qobject_cast<QLabel*>(MovGrade(gbCab)->itemAtPosition(0, 0)->widget());
  cCODFILIALENTREGA = MovLinha(gbCab, 1, 0, QStringLiteral("Filial de Saída:"),
                               MovBusca(gbCab, "cCODFILIALENTREGA", nullptr, "CODFILIALENTREGA", "GFILIAL", "CODFILIAL",
                                        "CODFILIAL;NOMEFANTASIA"));
  lCODFILIALENTREGA = qobject_cast<QLabel*>(MovGrade(gbCab)->itemAtPosition(1, 0)->widget());
  cCODLOCENTREGA =
      MovLinha(gbCab, 1, 2, QStringLiteral("Local de Saída:"),
               MovBusca(gbCab, "cCODLOCENTREGA", nullptr, "CODLOCENTREGA", "TLOC", "CODLOC", "CODLOC;NOME"));
  cCODDEPARTAMENTO = MovLinha(gbCab, 2, 0, QStringLiteral("Departamento:"),
                              MovBusca(gbCab, "cCODDEPARTAMENTO", nullptr, "CODDEPARTAMENTO", "GDEPTO",
                                       "CODDEPARTAMENTO", "CODDEPARTAMENTO;NOME"));
  cCODTDO = MovLinha(gbCab, 2, 2, QStringLiteral("Tipo de Documento:"),
                     MovBusca(gbCab, "cCODTDO", nullptr, "CODTDO", "FTDO", "CODTDO", "CODTDO;DESCRICAO", "DESCRICAO"));
  cIDNAT2 = MovLinha(gbCab, 3, 0, QStringLiteral("2º Natureza:"),
                     MovBuscaMascara(gbCab, "cIDNAT2", nullptr, "IDNAT2", "DNATUREZA", "IDNAT", "CODNAT;NOME"));
  cIDNAT2->NotFoundMessage = QStringLiteral("Código inexistente ou não é compatível com estado do cliente");
  vCab->insertWidget(0, gbCab);
  auto* gbDatas = MovGrupo(tsCabecalho, "gbDatas", QStringLiteral("Datas do Movimento:"));
  cDATAENTREGA = MovLinha(gbDatas, 0, 0, QStringLiteral("Data de Entrega:"),
                          MovData(gbDatas, "cDATAENTREGA", dsChild, "DATAENTREGA"));
  cDATALANCAMENTO = MovLinha(gbDatas, 0, 2, QStringLiteral("Data Lançamento:"),
                             MovData(gbDatas, "cDATALANCAMENTO", dsChild, "DATALANCAMENTO"));
  vCab->insertWidget(1, gbDatas);
  gbDispositivoSeg = MovGrupo(tsCabecalho, "gbDispositivoSeg", QStringLiteral("Dispositivo de Segurança:"));
  MovLinha(gbDispositivoSeg, 0, 0, QStringLiteral("AIDF:"),
           MovEdit(gbDispositivoSeg, "cIDAIDF", dsChild, "IDAIDF", 110));
  // the devices' list is made when a type that controls them is first adjusted
  vCab->insertWidget(2, gbDispositivoSeg);
  // the filters, masks and captions the adjustments gave them, in the order given
  const QList<std::pair<QByteArray, std::function<void()>>> ajustes = std::move(FAjustesCabecalho);
  FAjustesCabecalho.clear();
  for (const auto& a : ajustes)
    a.second();
  for (TQXSLookupSearchKey* k :
       {cCODFILIALENTREGA, cCODLOCENTREGA, cCODDEPARTAMENTO, cCODTDO, static_cast<TQXSLookupSearchKey*>(cIDNAT2)})
    k->SetDataSource(dsChild);
  // the groups the adjustments found empty before stay hidden, as the page's own panels do
  QWidget* grupos[] = {gbCab, gbDatas, gbDispositivoSeg};
  for (int g = 0; g < 3; ++g)
    if (FCabecalhoVazio[g])
      grupos[g]->hide();
  AjustaControlesFeitos({tsCabecalho});
  AjustaPaineisFormulario(tsCabecalho);
  pagina::MostraFilhos(tsCabecalho);
  if (FSomenteLeitura)
    AplicaSomenteLeitura();
}

void TfdMDMovimento::NoCabecalho(const char* Chave, std::function<void()> Ajuste)
{
  if (CabecalhoCriado()) {
    Ajuste();
    return;
  }
  // a later adjustment of the same kind replaces the one kept
  for (auto& a : FAjustesCabecalho)
    if (a.first == Chave) {
      a.second = std::move(Ajuste);
      return;
    }
  FAjustesCabecalho.append({QByteArray(Chave), std::move(Ajuste)});
}

void TfdMDMovimento::AjustaReservaCabecalho()
{
  if (CabecalhoCriado())
    return;
  // as the controls and their groups would be left by the fields' rules: a group found empty
  // stays hidden, and the page is held while one of the others would show
  TDataSet* cab = dsChild->DataSet();
  bool algum = false;
  for (int g = 0; g < 3; ++g) {
    // the devices' group also holds their list, shown for types that control them
    bool visivel = g == 2 && InteiroTmv(Modulo()->GetTmv(), "CONTROLARDISPOSITIVOSEG") != 0;
    for (const char* const* c = kCamposCabecalho[g]; *c; ++c)
      visivel = visivel || !cab || PropriedadeCampos(cab, QLatin1String(*c), 1);
    FCabecalhoVazio[g] = FCabecalhoVazio[g] || !visivel;
    algum = algum || !FCabecalhoVazio[g];
  }
  pagina::Visivel(FReservaCabecalho, algum);
}

void TfdMDMovimento::CriaTabelas()
{
  if (TabelasCriadas())
    return;
  delete FReservaTabelas;
  FReservaTabelas = nullptr;
  auto* vTab = static_cast<QBoxLayout*>(tsTabelas->layout());
  // the optional tables and the cost centre take their filters and masks before they are
  // linked: each reads its row once
  auto* gbFaturamento = MovGrupo(tsTabelas, "gbTabelasFaturamento", QStringLiteral("Tabelas de Faturamento"));
  auto* gbClassificacao = MovGrupo(tsTabelas, "gbTabelasClassificacao", QStringLiteral("Tabelas de Classificação"));
  for (int n = 1; n <= 5; ++n) {
    const QByteArray pcn = QStringLiteral("CODTB%1PCN").arg(n).toLatin1();
    const QByteArray fat = QStringLiteral("CODTB%1FAT").arg(n).toLatin1();
    cCODTBPCN[n - 1] = MovLinha(gbFaturamento, n - 1, 0, QStringLiteral("Tabela %1:").arg(n),
                                MovBuscaMascara(gbFaturamento, ("c" + pcn).constData(), nullptr, pcn.constData(),
                                                QStringLiteral("FTB%1").arg(n).toLatin1().constData(), pcn.constData(),
                                                (pcn + ";DESCRICAO").constData(), "DESCRICAO"));
    cCODTBFAT[n - 1] = MovLinha(gbClassificacao, n - 1, 0, QStringLiteral("Tabela %1:").arg(n),
                                MovBuscaMascara(gbClassificacao, ("c" + fat).constData(), nullptr, fat.constData(),
                                                QStringLiteral("TTB%1").arg(n).toLatin1().constData(), fat.constData(),
                                                (fat + ";DESCRICAO").constData(), "DESCRICAO"));
  }
  auto* tabelas = new QHBoxLayout;
  tabelas->addWidget(gbFaturamento);
  tabelas->addWidget(gbClassificacao);
  vTab->insertLayout(0, tabelas);
  auto* pTab = MovPainel(tsTabelas, "pnlTabelas");
  cCODCCUSTO =
      MovLinha(pTab, 0, 0, QStringLiteral("C. Custo:"),
               MovBuscaMascara(pTab, "cCODCCUSTO", nullptr, "CODCCUSTO", "GCCUSTO", "CODCCUSTO", "CODCCUSTO;NOME"));
  vTab->insertWidget(1, pTab);
  AjustaFiltrosTabelas();
  TTMV* t = Modulo()->GetTmv();
  AjustaMascarasTabelas();
  MascaraCCusto(cCODCCUSTO, t);
  for (TQXSLookupSearchKey* k : std::as_const(cCODTBPCN))
    k->SetDataSource(dsChild);
  for (TQXSLookupSearchKey* k : std::as_const(cCODTBFAT))
    k->SetDataSource(dsChild);
  cCODCCUSTO->SetDataSource(dsChild);
  // the groups the adjustments found empty before stay hidden, as the page's own panels do
  QWidget* grupos[] = {gbFaturamento, gbClassificacao, pTab};
  for (int g = 0; g < 3; ++g)
    if (FTabelasVazias[g])
      grupos[g]->hide();
  AjustaControlesFeitos({tsTabelas});
  AjustaPaineisFormulario(tsTabelas);
  pagina::MostraFilhos(tsTabelas);
}

void TfdMDMovimento::AjustaReservaTabelas()
{
  if (TabelasCriadas())
    return;
  // as the lookups and their groups would be left by the fields' rules: a group found empty
  // stays hidden, and the page is held while one of the others would show
  TDataSet* cab = dsChild->DataSet();
  bool algum = false;
  for (int g = 0; g < 3; ++g) {
    bool visivel = false;
    for (const char* const* c = kCamposTabelas[g]; *c; ++c)
      visivel = visivel || !cab || PropriedadeCampos(cab, QLatin1String(*c), 1);
    FTabelasVazias[g] = FTabelasVazias[g] || !visivel;
    algum = algum || !FTabelasVazias[g];
  }
  pagina::Visivel(FReservaTabelas, algum);
}

void TfdMDMovimento::CriaObservacoes()
{
  if (ObservacoesCriadas())
    return;
  delete FReservaObservacoes;
  FReservaObservacoes = nullptr;
  // made on the page held hidden: a control its field hides stays hidden when the page shows
  const bool mostrada = !tsObservacoes->isHidden();
  tsObservacoes->hide();
  // the message lookups take their filters before they are linked: each reads its row once
  auto* pObs = tsObservacoes;
  cCODMEN = MovLinha(pObs, 0, 0, QStringLiteral("Mensagem:"),
                     MovBusca(pObs, "cCODMEN", nullptr, "CODMEN", "TMEN", "CODMEN", "CODMEN;DESCRICAO", "DESCRICAO"));
  cCODMEN2 =
      MovLinha(pObs, 0, 2, QStringLiteral("Mensagem 2:"),
               MovBusca(pObs, "cCODMEN2", nullptr, "CODMEN2", "TMEN", "CODMEN", "CODMEN;DESCRICAO", "DESCRICAO"));
  cOBSERVACAO =
      MovLinha(pObs, 1, 0, QStringLiteral("Observação:"), MovEdit(pObs, "cOBSERVACAO", dsChild, "OBSERVACAO"), 3);
  cCAMPOLIVRE1 =
      MovLinha(pObs, 2, 0, QStringLiteral("Campo Livre 1:"), MovEdit(pObs, "cCAMPOLIVRE1", dsChild, "CAMPOLIVRE1"), 3);
  cCAMPOLIVRE2 =
      MovLinha(pObs, 3, 0, QStringLiteral("Campo Livre 2:"), MovEdit(pObs, "cCAMPOLIVRE2", dsChild, "CAMPOLIVRE2"), 3);
  cCAMPOLIVRE3 =
      MovLinha(pObs, 4, 0, QStringLiteral("Campo Livre 3:"), MovEdit(pObs, "cCAMPOLIVRE3", dsChild, "CAMPOLIVRE3"), 3);
  cHISTORICO = new TQXSDBMemo(pObs);
  cHISTORICO->setObjectName(QStringLiteral("cHISTORICO"));
  cHISTORICO->SetDataSource(dsHistorico);
  cHISTORICO->SetDataField(QStringLiteral("HISTORICO"));
  MovLinha(pObs, 5, 0, QStringLiteral("Histórico:"), cHISTORICO, 3);
  MovGrade(pObs)->setRowStretch(5, 1);
  auto* botoesObs = new QHBoxLayout;
  btnMensagens = new TQXSPushButton(QStringLiteral("Mensagens"), pObs);
  btnMensagens->setObjectName(QStringLiteral("btnMensagens"));
  btnHistorico = new TQXSPushButton(QStringLiteral("Histórico"), pObs);
  btnHistorico->setObjectName(QStringLiteral("btnHistorico"));
  btnHistorico->setVisible(false);
  btnCopiaHistorico = new TQXSPushButton(QStringLiteral("Copiar Histórico de outro Movimento"), pObs);
  btnCopiaHistorico->setObjectName(QStringLiteral("btnCopiaHistorico"));
  botoesObs->addWidget(btnMensagens);
  botoesObs->addWidget(btnHistorico);
  botoesObs->addWidget(btnCopiaHistorico);
  botoesObs->addStretch(1);
  MovGrade(pObs)->addLayout(botoesObs, 6, 1, 1, 3);
  // the history of another movement of the type: its number and branch
  pnlCopiaHistorico = new QWidget(pObs);
  pnlCopiaHistorico->setObjectName(QStringLiteral("pnlCopiaHistorico"));
  auto* copia = new QHBoxLayout(pnlCopiaHistorico);
  copia->setContentsMargins(0, 0, 0, 0);
  eNumeroMovCopia = new QLineEdit(pnlCopiaHistorico);
  eNumeroMovCopia->setObjectName(QStringLiteral("eNumeroMovCopia"));
  eNumeroMovCopia->setMaxLength(35);
  eFilialCopia = new QLineEdit(pnlCopiaHistorico);
  eFilialCopia->setObjectName(QStringLiteral("eFilialCopia"));
  eFilialCopia->setMaximumWidth(80);
  btnCopiar = new TQXSPushButton(QStringLiteral("Copiar"), pnlCopiaHistorico);
  btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
  btnFecharCopia = new TQXSPushButton(QStringLiteral("Fechar"), pnlCopiaHistorico);
  btnFecharCopia->setObjectName(QStringLiteral("btnFecharCopia"));
  copia->addWidget(new QLabel(QStringLiteral("Número do Movimento:"), pnlCopiaHistorico));
  copia->addWidget(eNumeroMovCopia);
  copia->addWidget(new QLabel(QStringLiteral("Filial:"), pnlCopiaHistorico));
  copia->addWidget(eFilialCopia);
  copia->addWidget(btnCopiar);
  copia->addWidget(btnFecharCopia);
  copia->addStretch(1);
  pnlCopiaHistorico->hide();
  MovGrade(pObs)->addWidget(pnlCopiaHistorico, 7, 1, 1, 3);
  connect(btnCopiaHistorico, &QPushButton::clicked, this, Guarded([this] {
            eFilialCopia->setText(
                QString::number(Modulo()->TMov()->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger()));
            pnlCopiaHistorico->show();
            eNumeroMovCopia->setFocus();
          }));
  connect(btnCopiar, &QPushButton::clicked, this, Guarded([this] {
            Modulo()->CopiaHistoricoMov(eNumeroMovCopia->text(), eFilialCopia->text());
            pnlCopiaHistorico->hide();
          }));
  connect(btnFecharCopia, &QPushButton::clicked, this, Guarded([this] { pnlCopiaHistorico->hide(); }));
  connect(btnMensagens, &QPushButton::clicked, this, Guarded([this] { MostraMensagens(); }));
  connect(btnHistorico, &QPushButton::clicked, this, Guarded([this] { MostraHistoricoMovimento(cHISTORICO); }));

  Observacoes->CriaPagina();
  Pedras->CriaBotoesHistorico();
  AjustaObservacoes();
  for (TQXSLookupSearchKey* k : {cCODMEN, cCODMEN2})
    k->SetDataSource(dsChild);
  AjustaControlesFeitos({tsObservacoes});
  Observacoes->AjustaPagina();
  AjustaPaineisFormulario(tsObservacoes);
  tsObservacoes->setVisible(mostrada);
  if (FSomenteLeitura)
    AplicaSomenteLeitura();
}

void TfdMDMovimento::AjustaObservacoes()
{
  if (!ObservacoesCriadas())
    return;
  TTMV* t = Modulo()->GetTmv();
  const QString coligada = FiltroCodColigada(CurrentCodColigada());
  for (TQXSLookupSearchKey* k : {cCODMEN, cCODMEN2})
    k->SetFilter(coligada);
  if (!t)
    return;
  QWidget* const livres[] = {cCAMPOLIVRE1, cCAMPOLIVRE2, cCAMPOLIVRE3};
  for (int n = 1; n <= 3; ++n)
    if (const QString s = TextoTmv(t, QStringLiteral("NOMECAMPOLIVMOV%1").arg(n).toLatin1().constData()); !s.isEmpty())
      if (QLabel* l = MovRotuloDe(livres[n - 1]))
        l->setText(s);
  // the history whole, or 255 characters
  cHISTORICO->MaxLength = InteiroTmv(t, "TIPOHISTORICO") != 0 ? 0 : 255;
  btnHistorico->setVisible(InteiroTmv(t, "TIPOHISTORICO") == 1);
}

void TfdMDMovimento::AjustaGradeTributos()
{
  TTMV* t = Modulo()->GetTmv();
  const bool editavel = FTributosEditaveis && !FSomenteLeitura;
  grdTributos->setEditTriggers(editavel ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                        : QAbstractItemView::NoEditTriggers);
  if (!t)
    return;
  // the base, rate and value columns as the type lets them be typed; the tax code never
  const bool base = InteiroTmv(t, "EDITABCTRBMOV") != 0, valor = InteiroTmv(t, "EDITATRBMOV") != 0;
  const bool editaveis[] = {false, base, valor, valor, base || valor};
  for (int i = 0; i < grdTributos->ColumnCount(); ++i)
    grdTributos->Columns(i)->ReadOnly = !FTributosEditaveis || (i < 5 && !editaveis[i]);
}

void TfdMDMovimento::CriaDeducoes()
{
  if (DeducoesCriadas())
    return;
  delete FReservaDeducoes;
  FReservaDeducoes = nullptr;
  cVLRDEDUCAOMATERIAL = MovLinha(gbDeducoes, 0, 0, QStringLiteral("Valor do Material"),
                                 MovEdit(gbDeducoes, "cVLRDEDUCAOMATERIAL", dsMovFiscal, "VLRDEDUCAOMATERIAL", 140));
  btnResumoMaterial = new TQXSPushButton(QStringLiteral("..."), gbDeducoes);
  btnResumoMaterial->setObjectName(QStringLiteral("btnResumoMaterial"));
  btnResumoMaterial->setToolTip(QStringLiteral("Resumo Materiais"));
  MovGrade(gbDeducoes)->addWidget(btnResumoMaterial, 0, 2);
  cVLRDEDCAOSUBEMPREITADA =
      MovLinha(gbDeducoes, 1, 0, QStringLiteral("Valor da Subempreitada"),
               MovEdit(gbDeducoes, "cVLRDEDCAOSUBEMPREITADA", dsMovFiscal, "VLRDEDCAOSUBEMPREITADA", 140));
  btnResumoSubEmpreitada = new TQXSPushButton(QStringLiteral("..."), gbDeducoes);
  btnResumoSubEmpreitada->setObjectName(QStringLiteral("btnResumoSubEmpreitada"));
  btnResumoSubEmpreitada->setToolTip(QStringLiteral("Resumo Subempreitada"));
  MovGrade(gbDeducoes)->addWidget(btnResumoSubEmpreitada, 1, 2);
  connect(btnResumoMaterial, &QPushButton::clicked, this,
          Guarded([this] { MostraResumoDeducao<TfdResumoMaterial>(btnResumoMaterial); }));
  connect(btnResumoSubEmpreitada, &QPushButton::clicked, this,
          Guarded([this] { MostraResumoDeducao<TfdResumoSubEmpreitada>(btnResumoSubEmpreitada); }));
  AjustaControlesFeitos({gbDeducoes});
  // the rows as the last adjustment left them, after the fields' rules
  if (FDeducoesAjustadas)
    MostraDeducoes();
  pagina::MostraFilhos(gbDeducoes);
}

void TfdMDMovimento::MostraDeducoes()
{
  for (QWidget* w : {static_cast<QWidget*>(cVLRDEDUCAOMATERIAL), static_cast<QWidget*>(btnResumoMaterial),
                     MovGrade(gbDeducoes)->itemAtPosition(0, 0)->widget()})
    w->setVisible(FDeducoes[0]);
  for (QWidget* w : {static_cast<QWidget*>(cVLRDEDCAOSUBEMPREITADA), static_cast<QWidget*>(btnResumoSubEmpreitada),
                     MovGrade(gbDeducoes)->itemAtPosition(1, 0)->widget()})
    w->setVisible(FDeducoes[1]);
}

void TfdMDMovimento::AjustaDeducoes()
{
  TDataSet* cab = Modulo()->TMov();
  const int coligada = cab->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  const int filial = cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  const bool venda = cab->FieldByName(QStringLiteral("CODTMV"))->AsString().startsWith(QLatin1String("2.2"));
  const bool material = DeduzMateriais(coligada, filial, venda);
  const bool subempreitada = DeduzSubempreitada(coligada, filial, venda);
  FDeducoes[0] = material;
  FDeducoes[1] = subempreitada;
  FDeducoesAjustadas = true;
  if (DeducoesCriadas())
    MostraDeducoes();
  else
    pagina::Visivel(FReservaDeducoes, material || subempreitada);
  MostraAbaPagina(PageCtrl, PageCtrl->indexOf(tsIntegracaoFiscal->parentWidget()->parentWidget()),
                  material || subempreitada);
}

QWidget* TfdMDMovimento::PaginaTransferencia()
{
  if (tsTransferencia)
    return tsTransferencia;
  tsTransferencia = MovRolagem("tsTransferencia");
  (new QVBoxLayout(tsTransferencia))->addStretch(1);
  QWidget* rolagem = tsTransferencia->parentWidget()->parentWidget();
  for (TAbaReservada& r : FAbasReservadas)
    if (!r.Pagina && r.Titulo == QStringLiteral("Transferência"))
      r.Pagina = rolagem;
  rolagem->setParent(PageCtrl);
  rolagem->hide();
  return tsTransferencia;
}

void TfdMDMovimento::CriaTransferencia()
{
  if (cCODDEPTODESTINO)
    return;
  PaginaTransferencia();
  auto* vTrf = static_cast<QBoxLayout*>(tsTransferencia->layout());
  lTransferencia = new QLabel(QStringLiteral("Transferência"), tsTransferencia);
  lTransferencia->setObjectName(QStringLiteral("lTransferencia"));
  vTrf->insertWidget(0, lTransferencia);
  auto* gbDestino = MovGrupo(tsTransferencia, "gbDestino", QStringLiteral("Destino (A Receber):"));
  cCODDEPTODESTINO = MovLinha(gbDestino, 0, 0, QStringLiteral("Cód. Depto Destino"),
                              MovBusca(gbDestino, "cCODDEPTODESTINO", dsChild, "CODDEPTODESTINO", "GDEPTO",
                                       "CODDEPARTAMENTO", "CODDEPARTAMENTO;NOME"));
  vTrf->insertWidget(1, gbDestino);
  pagina::MostraFilhos(tsTransferencia);
}

template <class T> void TfdMDMovimento::MostraResumoDeducao(QPushButton* Botao)
{
  TDataSet* cab = Modulo()->TMov();
  const QString tmv = cab->FieldByName(QStringLiteral("CODTMV"))->AsString();
  const QDate data =
      cab->FieldByName(tmv.startsWith(u'1') ? QStringLiteral("DATASAIDA") : QStringLiteral("DATAEMISSAO"))
          ->AsDateTime()
          .date();
  auto* f = new T(nullptr);
  Botao->setEnabled(false);
  const auto libera = qScopeGuard([f, Botao] {
    Botao->setEnabled(true);
    f->Release();
  });
  f->Prepara(cab->FieldByName(QStringLiteral("IDPRJ"))->AsInteger(),
             cab->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
             cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), data);
  f->ShowModal();
}

void TfdMDMovimento::MostraMensagens()
{
  TDataSet* hst = Modulo()->cdsHSTMOV();
  // the history is saved with the movement
  TfuDragDropList::MostraMensagens(this, qMensagens, cHISTORICO, hst->FieldByName(QStringLiteral("HISTORICO")), [hst] {
    if (dmMovimentoI)
      dmMovimentoI->MarcaMovAlterado();
    if (hst->State() != dsEdit && hst->State() != dsInsert)
      hst->Edit();
    hst->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(true);
  });
}

void MostraResumoTributos()
{
  if (!dmMovimentoI)
    return;
  QString texto;
  dmMovimentoI->ResumoTributosItens(texto);
  MessageDlg(texto, mtInformation, {mbOK});
}

void TfdMDMovimento::MostraLanctosAbertos(bool Avisa)
{
  TDataSet* d = GetDataSet();
  if (!d || !d->Active() || d->FieldByName(QStringLiteral("CODCFO"))->AsString().trimmed().isEmpty()) {
    if (Avisa)
      ShowMessage(QStringLiteral("Escolha o cliente/fornecedor!"));
    return;
  }
  const int classe = d->FieldByName(QStringLiteral("CODTMV"))->AsString().startsWith(u'1') ? 2 : 1;
  TfvLanctosAbertos::Mostra(this, d->FieldByName(QStringLiteral("CODCFO"))->AsString(),
                            d->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(), classe);
}

QString TfdMDMovimento::ChaveGrade() const
{
  if (!dmMovimentoI)
    return QString();
  const QString id = Name() + u'.' + grdItens->objectName();
  const QString chave = id + u'-' + dmMovimentoI->GetCodTmv();
  TQXSUserSetup* setup = QXSUserSetup();
  const QString grids = QStringLiteral("Grids");
  // a type's first use starts from the layout kept under the key without the type
  if (setup && setup->ReadValue(grids, chave, QString()).toString().isEmpty()) {
    const QString antigo = setup->ReadValue(grids, id, QString()).toString();
    if (!antigo.isEmpty())
      setup->WriteValue(grids, chave, antigo);
  }
  return chave;
}

void TfdMDMovimento::FormCreate()
{
  FLeituraDireitos = std::make_shared<TPermissao::TLeituraUnica>();
  struct TLeiturasAbertura {
    TLeituraUnicaSupervisor Supervisor;
    TQXSUserSetup::TLeituraUnica Preferencias;
  };
  FLeiturasAbertura = std::make_shared<TLeiturasAbertura>();
  QTimer::singleShot(0, this, [this] { FLeiturasAbertura.reset(); });
  fdMDMovimento = this;
  TdmMovimento* m = Modulo();
  // the header lookups take their filters before they are linked: each reads its row once
  AjustaFiltrosLookups();
  // the items' saved order before they open; the type's field rules before the controls are
  // linked, so that no control reads its row again when the rules give the controls back
  CarregaOrdemItens();
  LigouModoProcessamento = !m->GetModoProcessamento();
  if (LigouModoProcessamento)
    m->SetModoProcessamento(true);
  dsChild->SetDataSet(m->TMov());
  // the item columns go in before the items are linked: the grid makes no column of every
  // item field first
  FColunasAntes = m->TItmMov()->Active() && !FColunasItens;
  if (FColunasAntes)
    AjustaColunasItens();
  dsItem->SetDataSet(m->TItmMov());
  dsTrbMov->SetDataSet(m->DataSetPorNome(QStringLiteral("TTrbMov")));
  dsMovFiscal->SetDataSet(m->DataSetPorNome(QStringLiteral("TMovFiscal")));
  dsHistorico->SetDataSet(m->cdsHSTMOV());
  dsDispSeg->SetDataSet(m->DataSetPorNome(QStringLiteral("TMovDispSeg")));
  SetMainDataSource(dsChild);
  // the list view opened the header and keeps it
  ShareMainDataSet = false;
  // the party panel lies over the destination-branch panel
  pnlCliFor->raise();
  pnlFilialDestino->show();
  TfQXSEdit::FormCreate();
  EmFaturamento = false;
  ImprimeAposSalvar = true;
  MarcaItensFaturamento = false;
  AlwaysConfirmOK = true;
  AbreLookupsTipo();
  Rateios->Liga();
  FRolagemAnterior = m->TMov()->AfterScroll;
  m->TMov()->AfterScroll = [this](TDataSet* D) { AposRolarCabecalho(D); };
  m->SetCallbackMensagem([](const QString& Texto) { MessageDlg(Texto, mtInformation, mbOK); });
  m->SetCallbackEscolha([this](QVariant& Escolha) { EscolhaDoServico(Escolha); });
  // the service's party checks and budget warnings answer through this form
  m->ConectaConsistencias();
  m->SetEdicaoInterativa(true);
  PreparaTela();
}

// A choice the movement service hands over: its rows in "TfdEscolha", the modal result back.
void TfdMDMovimento::EscolhaDoServico(QVariant& Escolha)
{
  if (Escolha.isNull())
    return;
  const QVariantMap e = Escolha.toMap();
  Escolha =
      TfdEscolha::Mostra(e.value(QStringLiteral("Titulo")).toString(), e.value(QStringLiteral("Instrucao")).toString(),
                         e.value(QStringLiteral("Alarga")).toBool(),
                         qobject_cast<TDataSet*>(e.value(QStringLiteral("DataSet")).value<QObject*>()), this);
}

void TfdMDMovimento::AbreLookupsTipo()
{
  TdmMovimento* m = Modulo();
  TTMV* t = m->GetTmv();
  auto inteiro = [t](const char* Nome) { return InteiroTmv(t, Nome); };
  QList<TDataSet*> lista;
  TdmLookMov* look = dmLookMov();
  auto daLista = [look](const char* Nome) -> TDataSet* { return look ? look->Lista(QLatin1String(Nome)) : nullptr; };
  if (inteiro("USARCTRC") == 3)
    lista << daLista("cdsLookMovCTRC");
  if (inteiro("EDICAONUMPEDIDO") != 0)
    lista << m->LookTMovRelac();
  if (inteiro("EDITADADOSCOLETA") == 1)
    lista << daLista("cdsLookUnidadeCalcFrete") << daLista("cdsLookFormaCalcFrete");
  lista << daLista("cdsLookModalidadeTransp");
  for (const char* q : {"qLookTipoUtilizacao", "qLookGrupoTensao", "qLookTipoLigacao"}) {
    TDataSet* d = look ? look->QueryPrincipal(QLatin1String(q)) : nullptr;
    // a list no other form holds opens on the rows it read last, where they still hold
    if (d && SharedDataSetCount(d) == 0)
      look->AbreValores(d);
    lista << d;
  }
  lista.removeAll(nullptr);
  ActivateDataSets(lista);
  for (TDataSet* d : lista)
    FLookupsTipo << d;
}

void TfdMDMovimento::FechaLookupsTipo()
{
  QList<TDataSet*> lista;
  for (const QPointer<TDataSet>& d : std::as_const(FLookupsTipo))
    if (d)
      lista << d.data();
  FLookupsTipo.clear();
  DeactivateDataSets(lista);
}

void TfdMDMovimento::PreparaTela()
{
  PageCtrl->setCurrentIndex(0);
  AjustaColunasItens();
  // the items show no row selected nor current yet, as when the columns replace those of
  // every field here
  if (FColunasAntes) {
    FColunasAntes = false;
    grdItens->selectionModel()->reset();
  }
  AjustaRotulos();
  AjustaControles();
}

void TfdMDMovimento::AjustaColunasItens()
{
  // decided once: a column the type removes is never added to the grid
  if (FColunasItens)
    return;
  FColunasItens = true;
  TDataSet* itens = Modulo()->TItmMov();
  TTMV* t = Modulo()->GetTmv();
  auto texto = [t](const char* Nome) { return TextoTmv(t, Nome); };
  auto inteiro = [&texto](const char* Nome) { return texto(Nome).toInt(); };
  QString codigo = QStringLiteral("CODIGOPRD");
  if (t)
    Modulo()->CodigoProdutoPorTipo(codigo);
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString desc = texto("TIPODESCIT"), desp = texto("TIPODESPIT");
  auto ambosOu = [](const QString& Tipo, char Letra) {
    return Tipo == QLatin1String("A") || Tipo == QString(QLatin1Char(Letra));
  };
  const QList<QPair<const char*, bool>> removidas{{"DATAENTREGA", inteiro("EDITADTENTREGAIT") == 0},
                                                  {"VALORTOTALITEM", inteiro("EDITAPRECOTOTIT") == 0},
                                                  {"LOOKCODNAT", texto("EDICAONATUREZA") == QLatin1String("N") ||
                                                                     inteiro("EDITANATIT") != 2},
                                                  {"PRATELEIRA", inteiro("USAPRATELEIRAIT") == 0},
                                                  {"CODIGOPRD", codigo != QLatin1String("CODIGOPRD")},
                                                  {"CODIGOAUXILIAR", codigo != QLatin1String("CODIGOAUXILIAR")},
                                                  {"CODIGOREDUZIDO", codigo != QLatin1String("CODIGOREDUZIDO")},
                                                  {"NUMNOFABRIC", codigo != QLatin1String("NUMNOFABRIC")},
                                                  {"VALORCODIGOPRD", codigo != QLatin1String("VALORCODIGOPRD")},
                                                  {"DESCPRDCOMPOSTO",
                                                   !p || !p->UsaPrdComposto() || inteiro("HABILITAPRDCOMPOSTO") == 0},
                                                  {"PRECOUNITARIO", texto("EDICAOPRECO") == QLatin1String("N")},
                                                  {"VALORDESC", !ambosOu(desc, 'V')},
                                                  {"PERCENTUALDESC", !ambosOu(desc, 'P')},
                                                  {"VALORDESP", !ambosOu(desp, 'V')},
                                                  {"PERCENTUALDESP", !ambosOu(desp, 'P')},
                                                  {"CALCSTATUSPROGRAMACAO", inteiro("INTEGRADOFABRIX") == 0},
                                                  {"COMISSAOREPRES", texto("EDICAOCOMISREPRIT") == QLatin1String("N")}};
  QStringList fora;
  for (const auto& r : removidas)
    if (r.second)
      fora << QString::fromLatin1(r.first);
  // the titles are the fields' labels; an item dataset not open yet gives them when it opens
  QList<std::pair<QString, QString>> colunas;
  for (const char* c : kColunasItensMov) {
    const QString nome = QString::fromLatin1(c);
    if (TField* f = itens->FindField(nome); f && !fora.contains(nome))
      colunas.append({nome, itens->Active() ? f->DisplayName() : QString()});
  }
  grdItens->AddColumns(colunas);
  // the item total typed only where the price is; the unit price editable when kept
  for (int i = 0; i < grdItens->ColumnCount(); ++i) {
    TColumn* c = grdItens->Columns(i);
    if (c->FieldName == QLatin1String("VALORTOTALITEM"))
      c->ReadOnly = texto("EDICAOPRECO") == QLatin1String("N");
    else if (c->FieldName == QLatin1String("PRECOUNITARIO"))
      c->ReadOnly = false;
  }
}

void TfdMDMovimento::CarregaOrdemItens()
{
  TDataSet* itens = Modulo()->TItmMov();
  if (!QXSUserSetup()->GetSalvaOrdenacao() || itens->Active())
    return;
  const QString ordem = QXSUserSetup()->ReadValue(QStringLiteral("OrdenacaoVisao"), ChaveGrade(), QString()).toString();
  if (ordem.isEmpty())
    return;
  const QString anterior = DataSetOrder(itens);
  try {
    SetDataSetOrder(itens, ordem);
  } catch (const Exception&) {
    SetDataSetOrder(itens, anterior);
  }
}

QVariant TfdMDMovimento::LeituraAbertura(const QString& Chave, const std::function<QVariant()>& Le)
{
  if (!FLeituraDireitos)
    return Le();
  if (const auto i = FLidosNaAbertura.constFind(Chave); i != FLidosNaAbertura.cend())
    return *i;
  return FLidosNaAbertura[Chave] = Le();
}

void TfdMDMovimento::ReservaAba(QWidget* Pagina, const QString& Titulo)
{
  int inseridas = 0;
  for (const TAbaReservada& r : std::as_const(FAbasReservadas))
    inseridas += PageCtrl->indexOf(r.Pagina) >= 0 ? 1 : 0;
  FAbasReservadas.append({Pagina, Titulo, PageCtrl->count() - inseridas});
  // held by the page control, out of its pages
  if (!Pagina)
    return;
  Pagina->setParent(PageCtrl);
  Pagina->hide();
}

int TfdMDMovimento::InsereAba(QWidget* Pagina)
{
  if (const int aba = PageCtrl->indexOf(Pagina); aba >= 0)
    return aba;
  // after the other tabs before it and the reserved ones before it already in
  int reservadas = 0;
  for (const TAbaReservada& r : std::as_const(FAbasReservadas)) {
    if (r.Pagina == Pagina) {
      const int aba = PageCtrl->insertTab(r.Antes + reservadas, Pagina, r.Titulo);
      // among the pages' widgets where the tab added with the others would stand
      if (aba > 0)
        Pagina->stackUnder(PageCtrl->widget(aba - 1));
      return aba;
    }
    reservadas += PageCtrl->indexOf(r.Pagina) >= 0 ? 1 : 0;
  }
  return -1;
}

void TfdMDMovimento::MostraAba(QWidget* Pagina, bool Visivel)
{
  const int aba = Visivel ? InsereAba(Pagina) : PageCtrl->indexOf(Pagina);
  if (aba >= 0)
    MostraAbaPagina(PageCtrl, aba, Visivel);
}

bool TfdMDMovimento::TemTributosGravados(int IdMov, bool Itens)
{
  const QVariantList lidos =
      LeituraAbertura(QStringLiteral("TTRBMOV;%1").arg(IdMov), [&] {
        const int coligada = Modulo()->GetCodColigada();
        auto q = OpenSQLQuery(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM TTRBMOV WHERE CODCOLIGADA = "
                                             ":1 AND IDMOV = :2 AND NSEQITMMOV = 0) THEN 1 ELSE 0 END AS MOV, "
                                             "CASE WHEN EXISTS (SELECT 1 FROM TTRBMOV WHERE CODCOLIGADA = :3 AND "
                                             "IDMOV = :4 AND NSEQITMMOV > 0) THEN 1 ELSE 0 END AS ITENS"),
                              {coligada, IdMov, coligada, IdMov});
        return QVariant(QVariantList{q->Fields(0)->AsInteger(), q->Fields(1)->AsInteger()});
      }).toList();
  return lidos.value(Itens ? 1 : 0).toInt() != 0;
}

void TfdMDMovimento::AposRolarCabecalho(TDataSet* D)
{
  if (FRolagemAnterior)
    FRolagemAnterior(D);
  AjustaControles();
}

void TfdMDMovimento::FormShow()
{
  // later checks read the rights again
  const auto fimLeitura = qScopeGuard([this] {
    FLeituraDireitos.reset();
    FLidosNaAbertura.clear();
    FLeiturasAbertura.reset();
  });
  const bool novo = btnNovo->isEnabled(), exclui = btnExcluir->isEnabled();
  TfQXSEdit::FormShow();
  FExibida = true;
  // the search bar offers the header fields of the header, tables, transfer, transport,
  // integrations, tributes and notes pages before their controls are made
  if ((!Transporte->IdentificacaoCriada() || !Integracoes->Criada() || !Retencoes->Criada() || !TabelasCriadas() ||
       !CabecalhoCriado() || !ObservacoesCriadas() || !cCODDEPTODESTINO || !FAdiados.isEmpty() || !cCODCFO) &&
      !ToolbarLocate->isHidden() && GetDataSet()) {
    if (!CabecalhoCriado())
      for (const char* const* grupo : kCamposCabecalho)
        for (const char* const* c = grupo; *c; ++c)
          AddSearchField(GetDataSet()->FindField(QLatin1String(*c)));
    if (!TabelasCriadas())
      for (const char* const* grupo : kCamposTabelas)
        for (const char* const* c = grupo; *c; ++c)
          AddSearchField(GetDataSet()->FindField(QLatin1String(*c)));
    if (!cCODDEPTODESTINO)
      AddSearchField(GetDataSet()->FindField(QStringLiteral("CODDEPTODESTINO")));
    for (const TControleAdiado& a : std::as_const(FAdiados))
      AddSearchField(GetDataSet()->FindField(QLatin1String(a.Campo)));
    // the party lookups' last field
    if (!cCODCFO)
      AddSearchField(GetDataSet()->FindField(QStringLiteral("CODCFO")));
    if (!ObservacoesCriadas())
      for (const char* const* c = kCamposObservacoes; *c; ++c)
        AddSearchField(GetDataSet()->FindField(QLatin1String(*c)));
    if (!Retencoes->Criada())
      for (const char* c : TMovRetencoes::kCamposCabecalho)
        AddSearchField(GetDataSet()->FindField(QLatin1String(c)));
    if (!Transporte->IdentificacaoCriada())
      for (const char* c : TMovTransporte::kCamposCabecalho)
        AddSearchField(GetDataSet()->FindField(QLatin1String(c)));
    if (!Integracoes->Criada())
      for (const char* c : TMovIntegracoes::kCamposCabecalho)
        AddSearchField(GetDataSet()->FindField(QLatin1String(c)));
    RefreshSearchBar();
  }
  TituloNovo();
  if (EmFaturamento && FContexto && FContexto->Mensagem.isEmpty()) {
    TTMV* t = Modulo()->GetTmv();
    const TTMVItem* i = t ? t->ProcuraCampo(QStringLiteral("CALCULOFINALFAT")) : nullptr;
    if (!i || i->Nulo() || i->GetAsInteger() == 0)
      RecalculaMovimento();
  }
  btnNovo->setEnabled(novo && btnNovo->isEnabled());
  btnExcluir->setEnabled(exclui && btnExcluir->isEnabled());
  {
    // the rights were read at creation a moment ago: the controls follow them again (the
    // base's show may have changed the fields' flags) without reading them once more
    FReusaDireitos = true;
    const auto volta = qScopeGuard([this] { FReusaDireitos = false; });
    AjustaControles();
  }
  CarregaConfigGrid(grdItens);
  PageCtrl->setCurrentWidget(tsIdentificacao->parentWidget()->parentWidget());
}

void TfdMDMovimento::TituloNovo()
{
  TDataSet* cab = Modulo()->TMov();
  if (cab->State() != dsInsert)
    return;
  const QString titulo = MovTexto(cab, "NUMEROMOV") + QStringLiteral(" - ") + MovTexto(cab, "CODTMV");
  SetCaption(QStringLiteral("Movimento: <novo> ") + titulo);
}

void TfdMDMovimento::AjustaRotulos()
{
  TTMV* t = Modulo()->GetTmv();
  if (!t)
    return;
  const QString familia = Modulo()->GetCodTmv().left(1);
  auto texto = [t](const char* Nome) { return TextoTmv(t, Nome); };
  // captions the type or the module's parameters name
  auto rotulo = [](QWidget* Controle, const QString& Texto) {
    if (QLabel* l = MovRotuloDe(Controle); l && !Texto.isEmpty())
      l->setText(Texto);
  };
  if (const QString s = texto("NOMEDATASAIDA"); !s.isEmpty())
    rotulo(cDATASAIDA, s + u':');
  NoCabecalho("rotulos", [this, rotulo, local = texto("NOMELOCALSAIDA"), lancamento = texto("NOMEDATALANCAMENTO"),
                          numCf = texto("LABELNUMPEDCF"), familia] {
    rotulo(cCODLOCENTREGA, local);
    rotulo(cDATALANCAMENTO, lancamento);
    lNORDEM->setText(numCf.isEmpty() ? QStringLiteral("Nº no Cliente") : numCf);
    lCODFILIALENTREGA->setText(familia == u'1' ? QStringLiteral("Filial de Entrega")
                                               : QStringLiteral("Filial de Saída"));
  });
  if (ObservacoesCriadas()) {
    QWidget* const livres[] = {cCAMPOLIVRE1, cCAMPOLIVRE2, cCAMPOLIVRE3};
    for (int n = 1; n <= 3; ++n)
      rotulo(livres[n - 1], texto(QStringLiteral("NOMECAMPOLIVMOV%1").arg(n).toLatin1().constData()));
  }
  if (const TCacheParItemGerais* p = ParametrosGeraisAtuais()) {
    rotulo(cIDNAT, p->NomeNatureza());
    rotulo(cCODLOC, p->NomeLocal());
    const QString ven = texto("NOMEVEN1");
    rotulo(cCODVEN1, ven.isEmpty() ? p->NomeFuncionario() + QStringLiteral(" 1") : ven);
    rotulo(cCODRPR, p->NomeTabRepres());
  }
  if (const QString s = texto("NOMESUBTOTAL"); !s.isEmpty())
    lSubTotal->setText(s);
  if (t->ExigeCfo()) {
    FRotuloCliFor = t->GetTipoCfo() == u'F' ? QStringLiteral("Fornecedor:") : QStringLiteral("Cliente:");
    if (lCliFor)
      lCliFor->setText(FRotuloCliFor);
  }
  AjustaRotulosTransporte();
  // the number as long as its mask, typed through it
  const QString mascara = texto("MASCARANUMEROMOV");
  cNUMEROMOV->MaxLength = int(mascara.size());
  cNUMEROMOV->EditMask = mascara;
  AjustaMascaras(t);
  if (t->GetPrefixoCodigo() == QLatin1String("3.2")) {
    static const char* const kTransf[] = {"", "Transferência de faturamento entre Filiais",
                                          "Transferência de faturamento entre Centros de Custo",
                                          "Transferência de faturamento entre Filiais e Centros de Custo"};
    const int n = texto("TIPOTRANSFFAT").toInt();
    if (n >= 1 && n <= 3 && lTransferencia)
      lTransferencia->setText(QString::fromUtf8(kTransf[n]));
  }
  AjustaListaCfo();
}

void TfdMDMovimento::AjustaRotulosTransporte()
{
  TTMV* t = Modulo()->GetTmv();
  TMovTransporte* tr = Transporte;
  if (!t || !tr->IdentificacaoCriada())
    return;
  const auto rotulo = [](QWidget* K, const QString& Texto) {
    for (TQXSLabel* r : K->parentWidget()->findChildren<TQXSLabel*>())
      if (r->FocusControl() == K)
        r->setText(Texto);
  };
  // the transporters, numbered
  if (const TCacheParItemGerais* p = ParametrosGeraisAtuais()) {
    rotulo(tr->cCODTRA, p->NomeTabelaTra() + QLatin1String(" 1:"));
    rotulo(tr->cCODTRA2, p->NomeTabelaTra() + QLatin1String(" 2:"));
  }
  // the transport nature's party as the header's, by the parameters' mask
  if (t->ExigeCfo())
    rotulo(tr->cCODCFONATUREZA, t->GetTipoCfo() == u'F' ? QStringLiteral("Fornecedor:") : QStringLiteral("Cliente:"));
  const TPECXParametros* fin = ParametrosPecuno();
  tr->cCODCFONATUREZA->SetEditMask(fin ? fin->MascaraCliFor : QString());
}

void TfdMDMovimento::AjustaMascaras(TTMV* T)
{
  TdmMovimento* m = Modulo();
  const TPECXParametros* fin = ParametrosPecuno();
  // a transfer's origin and destination take their masks with the others
  if (T && T->GetPrefixoCodigo() == QLatin1String("3.2"))
    Transporte->CriaTransferencia();
  // the party codes (header, transfer origin; the transport nature's with its captions) by the
  // parameters' mask
  FMascarasAjustadas = true;
  for (TQXSLookupSearchKey* k : {cCODCFO, Transporte->cCODCFOORIGEM})
    if (k)
      k->SetEditMask(fin ? fin->MascaraCliFor : QString());
  // the natures by the mask of the fiscal year of the branch
  TItemExercicioNatureza* exercicio =
      ExercicioNatureza() ? ExercicioNatureza()->GetExercicio(m->GetCodFilial(), false) : nullptr;
  const QString natureza = exercicio ? GetMascaraNatureza(exercicio) : QString();
  const QString estado = m->GetCodTmv().startsWith(u'1') ? QStringLiteral("fornecedor") : QStringLiteral("cliente");
  const QString inexistente = QStringLiteral("Código não existe ou é incompatível com estado do %1!").arg(estado);
  cIDNAT->SetEditMask(natureza);
  cIDNAT->NotFoundMessage = inexistente;
  NoCabecalho("natureza", [this, natureza, inexistente] {
    cIDNAT2->SetEditMask(natureza);
    cIDNAT2->NotFoundMessage = inexistente;
  });
  // cost centres (header, transfer origin and destination, apportionment): the global mask
  // at any level, or the type's reduced-code mask and the last level only
  for (TQXSLookupSearchKey* k : {cCODCCUSTO, Transporte->cCODCCUSTOORIGEM, Transporte->cCODCCUSTODESTINO})
    MascaraCCusto(k, T);
  AjustaMascarasRateio();
  // the received value looks editable where the type edits payment forms
  Integracoes->AjustaRecebido(T && T->EditaFormaPagamento());
  AjustaMascarasTabelas();
  // the history whole, or 255 characters
  if (ObservacoesCriadas())
    cHISTORICO->MaxLength = InteiroTmv(T, "TIPOHISTORICO") != 0 ? 0 : 255;
}

void TfdMDMovimento::AjustaMascarasTabelas()
{
  if (!TabelasCriadas())
    return;
  // the optional tables: names and masks of the stock and financial parameters
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const TPECXParametros* fin = ParametrosPecuno();
  const QString estoque[5][2] = {{p ? p->NomeTabEstoque1() : QString(), p ? p->MascTabEstoque1() : QString()},
                                 {p ? p->NomeTabEstoque2() : QString(), p ? p->MascTabEstoque2() : QString()},
                                 {p ? p->NomeTabEstoque3() : QString(), p ? p->MascTabEstoque3() : QString()},
                                 {p ? p->NomeTabEstoque4() : QString(), p ? p->MascTabEstoque4() : QString()},
                                 {p ? p->NomeTabEstoque5() : QString(), p ? p->MascTabEstoque5() : QString()}};
  const QString financeiro[5] = {fin ? fin->MascaraTB1 : QString(), fin ? fin->MascaraTB2 : QString(),
                                 fin ? fin->MascaraTB3 : QString(), fin ? fin->MascaraTB4 : QString(),
                                 fin ? fin->MascaraTB5 : QString()};
  const auto rotulo = [](TQXSLookupSearchKey* K, const QString& Texto) {
    if (QLabel* l = MovRotuloDe(K); l && !Texto.isEmpty())
      l->setText(Texto);
  };
  for (int n = 0; n < 5; ++n) {
    cCODTBFAT[n]->SetEditMask(estoque[n][1]);
    rotulo(cCODTBFAT[n], estoque[n][0]);
    cCODTBPCN[n]->SetEditMask(financeiro[n]);
    rotulo(cCODTBPCN[n], ParametrosFinanceiros().NomeTabelaOpcional(n + 1));
  }
}

void TfdMDMovimento::MascaraCCusto(TQXSLookupSearchKey* K, TTMV* T)
{
  auto* cc = qobject_cast<TQXSLookupMaskSearchKey*>(K);
  if (!cc)
    return;
  const QString reduzido = TextoTmv(T, "USAMASCCCUSTOREDUZIDO");
  cc->VerificaSeUltimoNivel = !reduzido.isEmpty();
  cc->SetEditMask(reduzido.isEmpty() ? ColigadaAtual.MascaraCC : reduzido);
  cc->SetListField(reduzido.isEmpty() ? QStringLiteral("CODCCUSTO;NOME") : QStringLiteral("CODREDUZIDO;NOME"));
  // a cost centre refused for its level is not kept
  cc->OnErrorUltimoNivel = [cc](QObject*) {
    QApplication::beep();
    TDataSet* d = cc->DataSource() ? cc->DataSource()->DataSet() : nullptr;
    TField* f = d && d->Active() ? d->FindField(cc->DataField()) : nullptr;
    if (f && !f->IsNull() && (d->State() == dsEdit || d->State() == dsInsert))
      f->Clear();
  };
}

void TfdMDMovimento::AjustaMascarasRateio()
{
  TTMV* t = Modulo()->GetTmv();
  MascaraCCusto(Rateios->cCODCCUSTORat, t);
  const QString reduzido = TextoTmv(t, "USAMASCCCUSTOREDUZIDO");
  if (Rateios->cNOMECCUSTORat)
    Rateios->cNOMECCUSTORat->SetListField(reduzido.isEmpty() ? QStringLiteral("NOME;CODCCUSTO")
                                                             : QStringLiteral("NOME;CODREDUZIDO"));
}

void TfdMDMovimento::AjustaDescricoes()
{
  TdmMovimento* m = Modulo();
  TDataSet* cab = m->TMov();
  if (!cab->Active())
    return;
  // the branch's name, by the column the parameters describe branches with
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString coluna =
      p && p->CampoDescreveFilial() == QLatin1String("N") ? QStringLiteral("NOME") : QStringLiteral("NOMEFANTASIA");
  TField* filial = cab->FieldByName(QStringLiteral("CODFILIAL"));
  const int coligada = cab->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  // the module's branch was read by the same rule when it was chosen
  const bool doModulo = coligada == m->GetCodColigada() && filial->AsInteger() == m->GetCodFilial();
  const QString nome =
      filial->IsNull() ? QString()
      : doModulo
          ? m->GetNomeFilial()
          : LeituraAbertura(QStringLiteral("GFILIAL;%1;%2;%3").arg(coluna).arg(coligada).arg(filial->AsInteger()), [&] {
              return ValorLookup(coluna, QStringLiteral("GFILIAL"),
                                 {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODFILIAL")},
                                 {coligada, filial->AsInteger()});
            }).toString();
  lFilial->setText(filial->AsString() + QStringLiteral(" - ") + nome);
  // the item kind as its text
  TField* tipo = cab->FindField(QStringLiteral("TIPO"));
  cTipoItens->setText(tipo ? TMovLookupCalcServices::TipoProdutoTexto(tipo->AsString().trimmed()) : QString());
  EspelhaCampo(tipo, cTipoItens, lTipoItens);
  // the Z reduction's number
  TField* reducao = cab->FindField(QStringLiteral("IDREDUCAOZ"));
  cReducaoZ->setText(
      reducao && !reducao->IsNull()
          ? ValorLookup(QStringLiteral("NUMEROREDUCAO"), QStringLiteral("TREDUCAOZ"),
                        {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDREDUCAOZ")},
                        {cab->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), reducao->AsInteger()})
                .toString()
          : QString());
  EspelhaCampo(reducao, cReducaoZ, lReducaoZ);
}

bool TfdMDMovimento::SerieDoTipo()
{
  TDataSet* cab = Modulo()->TMov();
  const QString serie = cab->Active() ? MovTexto(cab, "SERIE") : QString();
  // the type's series, kept with its other settings
  const TTMV* t = Modulo()->GetTmv();
  return serie.isEmpty() || (t && std::any_of(t->Series().cbegin(), t->Series().cend(),
                                              [&serie](const auto& S) { return S.first == serie; }));
}

void TfdMDMovimento::AjustaSerie()
{
  if (!SerieDoTipo())
    MovMostra(cSERIE, false);
}

void TfdMDMovimento::AjustaTributos(bool Editavel)
{
  TdmMovimento* m = Modulo();
  FTributosEditaveis = Editavel;
  if (grdTributos)
    AjustaGradeTributos();
  TTMV* t = m->GetTmv();
  if (!t)
    return;
  // the page: withholdings, taxes the movement already has, or movement taxes of the type
  TDataSet* trb = dsTrbMov->DataSet();
  TDataSet* cab = m->TMov();
  const int idMov = cab->Active() ? cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger() : 0;
  const bool temTributos = (trb && trb->Active() && !trb->IsEmpty()) ||
                           (cab->Active() && cab->State() != dsInsert && TemTributosGravados(idMov, false));
  const bool doTipo = InteiroTmv(t, "USATRBMOV") != 0 &&
                      LeituraAbertura(QStringLiteral("TTRBTMV;%1").arg(m->GetCodTmv()), [&] {
                        return ExistsSQL(QStringLiteral("SELECT 1 FROM TTRBTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2 "
                                                        "AND ITEMOUMOVIMENTO = 'M'"),
                                         {m->GetCodColigada(), m->GetCodTmv()});
                      }).toBool();
  const int aba = PageCtrl->indexOf(tsTributos->parentWidget()->parentWidget());
  MostraAbaPagina(PageCtrl, aba, Retencoes->Mostrada() || temTributos || doTipo);
}

void TfdMDMovimento::AjustaListaCfo()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString coluna =
      p && p->CampoDescreveCFO() == QLatin1String("R") ? QStringLiteral("NOME") : QStringLiteral("NOMEFANTASIA");
  FListaCfoAjustada = true;
  if (!cCODCFO)
    return;
  cCODCFO->SetListField(QStringLiteral("CODCFO;") + coluna + QStringLiteral(";CODETD;CGCCFO"));
  cNOMECFO->SetListField(coluna + QStringLiteral(";CODCFO;CODETD;CGCCFO"));
  cCGCCFO->SetListField(QStringLiteral("CGCCFO;") + coluna + QStringLiteral(";CODCFO"));
}

void TfdMDMovimento::AjustaFiltrosLookups()
{
  const int n = CurrentCodColigada();
  const QString coligada = FiltroCodColigada(n);
  for (TQXSLookupSearchKey* k : {cCODVEN1, cCODRPR, cCODMEN, cCODMEN2})
    if (k)
      k->SetFilter(coligada);
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const int filial = Modulo()->GetCodFilial();
  NoCabecalho("departamento", [this, f = FiltroCodColigadaFilial(n, filial)] { cCODDEPARTAMENTO->SetFilter(f); });
  cCODLOC->SetFilter(FiltroLocalEstoque(n, filial, p ? p->MascLocal() : QString()));
  QString cfo;
  QVariantMap parametros;
  Modulo()->FiltroClientesFornecedores(cfo, parametros);
  if (cCODCFO)
    for (TQXSLookupSearchKey* k : {cCODCFO, cNOMECFO, cCGCCFO})
      k->SetFilter(cfo, parametros);
  FFiltroCfo.emplace(cfo, parametros);
  // branches that have stock locations
  const QString filiais = coligada + QStringLiteral(
                                         " AND (CODFILIAL IN (SELECT DISTINCT(B.CODFILIAL) FROM TLOC B "
                                         "(NOLOCK) WHERE B.CODCOLIGADA = CODCOLIGADA))");
  FFiltroFilialDestino = filiais;
  if (cCODFILIALDESTINO)
    cCODFILIALDESTINO->SetFilter(filiais);
  NoCabecalho("filialentrega", [this, filiais] { cCODFILIALENTREGA->SetFilter(filiais); });
  AjustaFiltrosTabelas();
  FiltraCondicaoPagamento();
  AjustaFiltroTipoDocumento();
  cSERIE->SetFilter(coligada + QStringLiteral(" AND (CODTMV = :FSERIETMV)"),
                    {{QStringLiteral("FSERIETMV"), Modulo()->GetCodTmv()}});
}

void TfdMDMovimento::AjustaFiltrosTabelas()
{
  if (!TabelasCriadas())
    return;
  const int n = CurrentCodColigada();
  const QString coligada = FiltroCodColigada(n);
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // cost centres that take no postings are not offered unless the parameters show them all
  cCODCCUSTO->SetFilter(p && p->VisualizarLookupsTodosCCU() ? coligada : FiltroCodColigadaPermiteLanc(n));
  // the optional tables: by their masks where the parameters say so
  const TPECXParametros* fin = ParametrosPecuno();
  const QString financeiro[5] = {fin ? fin->MascaraTB1 : QString(), fin ? fin->MascaraTB2 : QString(),
                                 fin ? fin->MascaraTB3 : QString(), fin ? fin->MascaraTB4 : QString(),
                                 fin ? fin->MascaraTB5 : QString()};
  const QString estoque[5] = {p ? p->MascTabEstoque1() : QString(), p ? p->MascTabEstoque2() : QString(),
                              p ? p->MascTabEstoque3() : QString(), p ? p->MascTabEstoque4() : QString(),
                              p ? p->MascTabEstoque5() : QString()};
  for (int i = 0; i < 5; ++i) {
    const QString pcn = QStringLiteral("CODTB%1PCN").arg(i + 1), fat = QStringLiteral("CODTB%1FAT").arg(i + 1);
    cCODTBPCN[i]->SetFilter(p && p->IntegradoQxPecuno() ? FiltroMascaraPermiteLanc(financeiro[i], pcn) : coligada);
    cCODTBFAT[i]->SetFilter(p && p->UsarMascaraTabOpcional() ? FiltroMascara(estoque[i], fat) : coligada);
  }
}

void TfdMDMovimento::FiltraCondicaoPagamento()
{
  const int n = CurrentCodColigada();
  TTMV* t = Modulo()->GetTmv();
  const TTMVItem* i = t ? t->ProcuraCampo(QStringLiteral("IDMOTIVOREF")) : nullptr;
  const int motivo = i && !i->Nulo() ? i->GetAsInteger() : 0;
  const QString familia = Modulo()->GetCodTmv().left(1);
  const QString compra = QStringLiteral("(CODCOLIGADA = %1 AND PLANOCOMPRA='1')").arg(n);
  const QString venda = QStringLiteral("(CODCOLIGADA = %1 AND PLANOVENDA='1')").arg(n);
  if (motivo == 4)
    cCODCPG->SetFilter(compra);
  else if (motivo == 5)
    cCODCPG->SetFilter(venda);
  else if (familia == u'1')
    cCODCPG->SetFilter(compra);
  else if (familia == u'2')
    cCODCPG->SetFilter(venda);
  else
    cCODCPG->SetFilter(QStringLiteral("CODCOLIGADA = %1").arg(n));
}

void TfdMDMovimento::FiltraLocalPorFilial(TQXSLookupSearchKey* Lookup, const char* CampoFilial, const char*)
{
  Lookup->SetFilter(FiltroLocalPorFilial(CampoFilial));
}

QString TfdMDMovimento::FiltroLocalPorFilial(const char* CampoFilial)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  TField* f = Modulo()->TMov()->FindField(QLatin1String(CampoFilial));
  const int filial = f && !f->IsNull() ? f->AsInteger() : 0;
  return FiltroLocalEstoque(CurrentCodColigada(), filial, p ? p->MascLocal() : QString());
}

void TfdMDMovimento::AjustaFiltroTipoDocumento()
{
  const int n = CurrentCodColigada();
  const QString tmv = Modulo()->GetCodTmv();
  QString filtro = FiltroCodColigada(n);
  QVariantMap params;
  if (tmv.startsWith(u'1')) {
    filtro += QStringLiteral(
                  " AND ((CODTDO IN (SELECT CODTDO FROM TTMVTIPODOC (NOLOCK) WHERE "
                  " TTMVTIPODOC.CODTMV = :FTDOTMV1 AND  TTMVTIPODOC.CODCOLIGADA = %1)) OR "
                  " (CODTDO IN (SELECT CODTDO FROM TTMVEXT (NOLOCK) WHERE "
                  " TTMVEXT.CODTMV = :FTDOTMV2 AND  TTMVEXT.CODCOLIGADA = %1 ))")
                  .arg(n);
    params.insert(QStringLiteral("FTDOTMV1"), tmv);
    params.insert(QStringLiteral("FTDOTMV2"), tmv);
    TDataSet* cab = Modulo()->TMov();
    const QString cfo = cab->Active() ? MovTexto(cab, "CODCFO") : QString();
    if (!cfo.isEmpty()) {
      filtro += QStringLiteral(
          " OR (CODTDO IN (SELECT CODTDO FROM FCFODEF (NOLOCK) "
          " WHERE CODCOLIGADA = :FTDOCOLCFO AND CODCFO = :FTDOCFO ))");
      params.insert(QStringLiteral("FTDOCOLCFO"), cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger());
      params.insert(QStringLiteral("FTDOCFO"), cfo);
    }
    filtro += u')';
  }
  NoCabecalho("tipodocumento", [this, filtro, params] { cCODTDO->SetFilter(filtro, params); });
}

void TfdMDMovimento::AjustaControles()
{
  // the pages' rules below show and hide some tabs more than once: the tabs are laid out once
  const TAjusteAbas abas(PageCtrl);
  TdmMovimento* m = Modulo();
  // a transfer type's page, in before the adjustments that rule its tab
  if (TTMV* tipo = m->GetTmv(); tipo && tipo->GetPrefixoCodigo() == QLatin1String("3.2"))
    InsereAba(PaginaTransferencia()->parentWidget()->parentWidget());
  if (!FReusaDireitos)
    m->VerificaPermissoesMov();
  const bool editavel = m->PermiteAlterar();
  pnlAviso->setText(m->MensagemPermissao());
  if (!m->MensagemPermissao().isEmpty() && pnlAviso->styleSheet().isEmpty())
    pnlAviso->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
  pnlAviso->setVisible(!m->MensagemPermissao().isEmpty());
  if (TTMV* tipo = m->GetTmv()) {
    // the entries of a type that bills: kept by the movement, or generated for it
    TDataSet* cab = m->TMov();
    const auto inteiro = [tipo](const char* Nome) { return tipo->Campo(QLatin1String(Nome))->GetAsInteger(); };
    const TCacheParItemGerais* par = ParametrosGeraisAtuais();
    bool financeiro = false;
    if (inteiro("FATURA") != 0)
      financeiro = inteiro("FATURAMANUTENCAO") != 0
                       ? (par && par->IntegradoQxPecuno()) || m->GetCodTmv().startsWith(u'2')
                       : cab->FieldByName(QStringLiteral("IDMOVLCTPECUNO"))->AsInteger() != 0;
    if (financeiro && inteiro("EDITARFORMAPAGAMENTO") != 0)
      financeiro = m->TemPagamentos();
    btnFinanceiro->setText(m->GetCodTmv().startsWith(u'1') ? QStringLiteral("Contas a Pagar")
                                                           : QStringLiteral("Faturamento"));
    btnFinanceiro->setVisible(financeiro);
    const QString status = cab->FieldByName(QStringLiteral("STATUS"))->AsString().trimmed();
    btnFinanceiro->setEnabled(status != QLatin1String("C") && status != QLatin1String("D") &&
                              status != QLatin1String("I"));
    btnPagamentos->setVisible(inteiro("EDITARFORMAPAGAMENTO") != 0);
    btnPagamentos->setEnabled(btnFinanceiro->isEnabled());
    btnContabilizacao->setEnabled(btnFinanceiro->isEnabled());
    FSeleEndereco = m->GetCodTmv().startsWith(u'2');
    if (btnSeleEndereco)
      btnSeleEndereco->setVisible(FSeleEndereco);
    if (ObservacoesCriadas())
      btnHistorico->setVisible(inteiro("TIPOHISTORICO") == 1);
    NFTerceiros->Ajusta();
    Anexos->Ajusta();
    Transporte->Ajusta(editavel && !FSomenteLeitura);
  }
  if (!FSomenteLeitura) {
    btnOK->setEnabled(editavel);
    btnNovo->setEnabled(m->PermiteIncluir());
    btnExcluir->setEnabled(m->PermiteExcluir());
    btnNovoItem->setEnabled(editavel);
    btnExcluirItem->setEnabled(editavel);
  }
  actRecalcular->setEnabled(editavel && !FSomenteLeitura);
  grdItens->setEditTriggers(editavel && !FSomenteLeitura
                                ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                : QAbstractItemView::NoEditTriggers);
  lFilial->setText(QString::number(m->GetCodFilial()) + QStringLiteral(" - ") + m->GetNomeFilial());
  {
    if (!FControlesPorCampos)
      FControlesPorCampos = std::make_unique<TMovControlesPorCampos>();
    CriaAdiados();
    QList<QWidget*> filhos = PageCtrl->findChildren<QWidget*>();
    if (!FControlesPorCampos->Valida(filhos))
      FControlesPorCampos->Monta(std::move(filhos), true);
    // a series the type does not have stays hidden (AjustaSerie)
    MovAjustaControlesPorCampos(*FControlesPorCampos, dsChild, tsTransferencia, SerieDoTipo() ? nullptr : cSERIE);
  }
  AjustaReservaTabelas();
  AjustaReservaCabecalho();
  if (m->TMov()->State() == dsInsert)
    MovMostra(cIDMOV, false);
  TTMV* t = m->GetTmv();
  AjustaRegrasTipo(t);
  AjustaDescricoes();
  AjustaSerie();
  // the currency typed only by types that edit it
  cCODMOEVALORLIQUIDO->SetReadOnly(!editavel || FSomenteLeitura || InteiroTmv(t, "EDITAMOEDAMOV") != 1);
  // the safety devices of types that control them
  const bool dispositivos = InteiroTmv(t, "CONTROLARDISPOSITIVOSEG") != 0;
  if (dispositivos)
    CriaDispositivos();
  if (grdDispSeg) {
    grdDispSeg->setVisible(dispositivos);
    grdDispSeg->setEditTriggers(editavel && !FSomenteLeitura
                                    ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
  }
  if (t)
    Transporte->MostraGruposPorCampos();
  Retencoes->MostraGruposPorCampos();
  AjustaPaineisFormulario(PageCtrl);
  if (t) {
    // after the field rules, which would show the deductions again
    AjustaDeducoes();
    Transporte->AjustaAposCampos();
    Integracoes->Ajusta(editavel && !FSomenteLeitura);
  }
  const bool transferencia = t && t->GetPrefixoCodigo() == QLatin1String("3.2");
  if (const int aba = tsTransferencia ? PageCtrl->indexOf(tsTransferencia->parentWidget()->parentWidget()) : -1;
      aba >= 0)
    MostraAbaPagina(PageCtrl, aba, transferencia && PageCtrl->isTabVisible(aba));
  AjustaFerramentasItens();
  const bool alteravel = editavel && !FSomenteLeitura;
  Rateios->Ajusta(alteravel);
  Retencoes->Ajusta(alteravel);
  AjustaTributos(alteravel);
  Observacoes->Ajusta(alteravel);
  Pedras->Ajusta(alteravel);
  if (FSomenteLeitura)
    AplicaSomenteLeitura();
}

// Whether the header's entries or accounting may open: not while the header is being
// changed, nor while billing (Indisponivel says why).
static bool PodeAbrirDoCabecalho(TdmMovimento* M, const QString& Indisponivel)
{
  const TDataSetState estado = M->TMov()->State();
  if (estado == dsEdit || estado == dsInsert) {
    ShowMessage(QStringLiteral("Salve o Movimento Antes !"));
    return false;
  }
  if (M->GetModoOperacao() >= 3 && M->GetModoOperacao() <= 6) {
    MessageDlg(Indisponivel, mtInformation, mbOK);
    return false;
  }
  return true;
}

void TfdMDMovimento::btnFinanceiroClick()
{
  TdmMovimento* m = Modulo();
  if (!PodeAbrirDoCabecalho(m, QStringLiteral("Os lançamentos financeiros estão indisponíveis durante o "
                                              "faturamento!\r\nProssiga o faturamento do movimento e depois de "
                                              "concluído, \r\nos lançamentos financeiros estarão disponíveis para "
                                              "atualização!")))
    return;
  if (!IsModuleServiceRegistered(QStringLiteral("MostraFinanceiroMovimento")))
    throw Exception(QStringLiteral("Lançamentos financeiros não disponíveis."));
  // the value the entries must add up to, as their generation computed it
  m->Serv()->CalculaValorBaseFinanceiro(false);
  CallModuleService(QStringLiteral("MostraFinanceiroMovimento"),
                    {QVariant::fromValue(m->GetValorBaseFinanceiro()),
                     m->TMov()->FieldByName(QStringLiteral("IDMOV"))->AsInteger()});
}

void TfdMDMovimento::btnContabilizacaoClick()
{
  if (!PodeAbrirDoCabecalho(Modulo(), QStringLiteral("Contabilidade está indisponível durante o faturamento!\r\n"
                                                     "Prossiga o faturamento do movimento e depois de concluído, "
                                                     "\r\na contabilidade estará disponível para atualização!")))
    return;
  MostraContabilizacaoMovimento();
}

void TfdMDMovimento::AjustaRegrasTipo(TTMV* T)
{
  if (!T)
    return;
  auto texto = [T](const char* Nome) { return TextoTmv(T, Nome); };
  // the party by CNPJ only, by any of the three, or by none
  const QString destino = texto("EDICAODESTIN");
  const bool podeAlterar = Modulo()->PermiteAlterar();
  if (cCODCFO && destino == QLatin1String("C")) {
    cCGCCFO->SetReadOnly(!podeAlterar);
    cCODCFO->SetReadOnly(true);
    cNOMECFO->SetReadOnly(true);
  } else if (cCODCFO && (destino == QLatin1String("E") || destino == QLatin1String("M"))) {
    for (TQXSLookupSearchKey* k : {cCODCFO, cNOMECFO, cCGCCFO})
      k->SetReadOnly(destino == QLatin1String("M") || !podeAlterar);
  }
  // hidden only when both ends are the company itself; shown again for any other type, unless
  // it holds nothing shown: the panels' rule of AjustaControles would hide it again
  const bool cliFor = texto("TIPOEMITENTE") != QLatin1String("E") || texto("TIPODESTIN") != QLatin1String("E");
  if (!cliFor || !pnlCliFor->isHidden() || PainelTemVisivel(pnlCliFor))
    pnlCliFor->setVisible(cliFor);
  // the stock location by item, kept with the type's other settings
  pnlLocal->setVisible(InteiroTmv(T, "LOCALESTOQUEPORITEM") != 1);
}

void TfdMDMovimento::RecalculaMovimento()
{
  TdmMovimento* m = Modulo();
  TDataSet* itens = m->TItmMov();
  const bool temItens = itens->Active() && !itens->IsEmpty();
  const TBookmark volta = temItens ? itens->GetBookmark() : TBookmark();
  if (itens->State() == dsEdit || itens->State() == dsInsert)
    itens->Post();
  m->CalculaMovimento();
  TituloNovo();
  if (temItens && itens->BookmarkValid(volta))
    itens->GotoBookmark(volta);
}

void TfdMDMovimento::Commit()
{
  if (EmFaturamento) {
    SetModalResult(mrOk);
    return;
  }
  TdmMovimento* m = Modulo();
  if (TDataSet* h = m->cdsHSTMOV(); h && (h->State() == dsEdit || h->State() == dsInsert))
    h->Post();
  // a change that asks for new totals is totalled before the save, as F5 does: a movement
  // is never stored with stale values and entries
  if (m->Serv() && m->Serv()->RecalculoPendente())
    RecalculaMovimento();
  Pedras->GuardaLotesAnteriores();
  m->Salvar();
  Pedras->GravaLotesAnteriores();
  if (ImprimeAposSalvar)
    ImprimeDocumentosInstantaneos(m->TMov(), m->GetTmv(), this);
  SetCaption(QStringLiteral("Movimento"));
  RefreshRecordCaption();
  AjustaControles();
}

void TfdMDMovimento::Rollback()
{
  if (EmFaturamento) {
    SetModalResult(mrCancel);
    return;
  }
  Modulo()->Cancelar();
}

void TfdMDMovimento::btnOKMovClick()
{
  pnlButtons->setFocus();
  NoCabecalho("tipodocumento", [this] { cCODTDO->SetFilter(QString()); });
  btnOKClick();
}

void TfdMDMovimento::btnSalvarMovClick()
{
  pnlButtons->setFocus();
  btnSalvarClick();
}

void TfdMDMovimento::btnNovoMovClick()
{
  TDataSet* cab = Modulo()->TMov();
  if (HasPendingUpdates() || cab->State() == dsEdit || cab->State() == dsInsert) {
    if (MessageDlg(QStringLiteral("Confirma alteração?"), mtConfirmation, mbYes | mbNo) == mrYes)
      Commit();
    else
      Rollback();
  }
  btnNovoClick();
}

void TfdMDMovimento::acnDelItemExecute()
{
  TDataSet* itens = Modulo()->TItmMov();
  if (!itens->Active() || itens->IsEmpty())
    return;
  QList<int> linhas = grdItens->SelectedRows();
  if (linhas.isEmpty())
    linhas << itens->RecNo() - 1;
  if (MessageDlg(QStringLiteral("Confirma Exclusão ?"), mtConfirmation, mbOK | mbCancel) != mrOk)
    return;
  QList<TBookmark> selecao;
  for (int linha : linhas) {
    itens->SetRecNo(linha + 1);
    selecao << itens->GetBookmark();
  }
  // the last first, so that the rows still to go keep their places
  for (int i = int(selecao.size()) - 1; i >= 0; --i)
    Modulo()->ExcluiItemSelecionado(selecao, i);
  grdItens->clearSelection();
}

void TfdMDMovimento::btnExcluirMovClick()
{
  TDataSet* cab = Modulo()->TMov();
  if (cab->State() == dsInsert) {
    Modulo()->Cancelar();
    return;
  }
  if (MessageDlg(QStringLiteral("Confirma exclusão?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  TSelectionList& selecao = SelecaoMovimentos();
  selecao.Limpa();
  selecao.AddSelecao(cab->FieldByName(QStringLiteral("IDMOV"))->AsString());
  struct TLimpa {
    TSelectionList& S;
    ~TLimpa() { S.Limpa(); }
  } limpa{selecao};
  Modulo()->ExcluiMovimentosWS();
  if (auto* q = qobject_cast<TQXSQuery*>(cab))
    ReopenDataSet(q);
}

void TfdMDMovimento::FormCloseQuery()
{
  // the item form edits this movement's items: it closes first, and the header stays while it does
  if (fdItemMovimento) {
    fdItemMovimento->Close();
    if (fdItemMovimento && fdItemMovimento->isVisible())
      Abort();
  }
  if (EmFaturamento)
    return;
  TDataSet* cab = Modulo()->TMov();
  const bool editando = cab->State() == dsEdit || cab->State() == dsInsert;
  if (ModalResult() == 0 && (HasPendingUpdates() || cab->Modified() || editando)) {
    if (MessageDlg(SConfirmRollback, mtConfirmation, mbYes | mbNo) != mrYes)
      Abort();
  }
  if (HasPendingUpdates() || cab->Modified() || cab->State() == dsEdit || cab->State() == dsInsert)
    Rollback();
  if (cab->State() == dsEdit || cab->State() == dsInsert)
    cab->Cancel();
}

void TfdMDMovimento::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  if (!dmMovimentoI)
    return;
  dmMovimentoI->SetEdicaoInterativa(false);
  dmMovimentoI->SetPermiteAlterarItens(true);
  if (QXSUserSetup()->GetSalvaOrdenacao())
    QXSUserSetup()->WriteValue(QStringLiteral("OrdenacaoVisao"), ChaveGrade(), DataSetOrder(dmMovimentoI->TItmMov()));
  SalvaConfigGrid(grdItens);
}

void TfdMDMovimento::FormDestroy()
{
  if (fdMDMovimento == this)
    fdMDMovimento = nullptr;
  FechaLookupsTipo();
  Rateios->Desliga();
  if (dmMovimentoI) {
    dmMovimentoI->TMov()->AfterScroll = FRolagemAnterior;
    dmMovimentoI->SetCallbackMensagem(nullptr);
    dmMovimentoI->SetCallbackEscolha(nullptr);
    if (LigouModoProcessamento)
      dmMovimentoI->SetModoProcessamento(false);
    dmMovimentoI->DesconectaConsistencias();
  }
  TfQXSEdit::FormDestroy();
}

void TfdMDMovimento::DoStateChange()
{
  const bool ok = btnOK->isEnabled(), novo = btnNovo->isEnabled(), exclui = btnExcluir->isEnabled();
  TfQXSEdit::DoStateChange();
  btnOK->setEnabled(ok && btnOK->isEnabled());
  btnNovo->setEnabled(novo && btnNovo->isEnabled());
  btnExcluir->setEnabled(exclui && btnExcluir->isEnabled());
  if (dmMovimentoI) {
    const TDataSetState estado = dmMovimentoI->TMov()->State();
    MovMostra(cIDMOV, estado != dsInsert);
    // the items sort by their titles only while nothing of the header waits to be stored
    grdItens->SetSortColumns(!HasPendingUpdates() && estado != dsEdit && estado != dsInsert);
  }
}

void TfdMDMovimento::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  TfQXSEdit::dsChildDataChange(Sender, Field);
  if (!Field)
    return;
  const QString nome = Field->FieldName;
  if (nome == QLatin1String("NUMEROMOV"))
    TituloNovo();
  else if (nome == QLatin1String("CODCFO"))
    AjustaFiltroTipoDocumento();
  else if (nome == QLatin1String("CODFILIALDESTINO")) {
    if (cCODLOCDESTINO)
      FiltraLocalPorFilial(cCODLOCDESTINO, "CODFILIALDESTINO", "CODLOCDESTINO");
    else
      FFiltroLocalDestino = FiltroLocalPorFilial("CODFILIALDESTINO");
  } else if (nome == QLatin1String("CODFILIALENTREGA"))
    NoCabecalho("localentrega",
                [this, filtro = FiltroLocalPorFilial("CODFILIALENTREGA")] { cCODLOCENTREGA->SetFilter(filtro); });
}

void TfdMDMovimento::SetContexto(TFaturamentoContexto* Contexto)
{
  FContexto = Contexto;
  if (!Contexto)
    return;
  if (Contexto->Modo != QLatin1String("M")) {
    EmFaturamento = true;
    OcultaBotoesEdicao();
  } else {
    ImprimeAposSalvar = false;
  }
  if (Contexto->Modo == QLatin1String("F") && Contexto->TipoMovOrigem) {
    const TTMVItem* i = Contexto->TipoMovOrigem->ProcuraCampo(QStringLiteral("MARCARITENSFATPED"));
    MarcaItensFaturamento = i && !i->Nulo() && i->GetAsInteger() != 0;
  }
  if (!Contexto->Mensagem.isEmpty())
    MessageDlg(Contexto->Mensagem, mtError, mbOK);
}

void TfdMDMovimento::OcultaBotoesEdicao()
{
  for (QPushButton* b : {btnNovo, btnSalvar, btnExcluir, btnDesfazer})
    b->hide();
}

void TfdMDMovimento::ModoSomenteLeitura()
{
  FSomenteLeitura = true;
  for (QPushButton* b : {btnNovo, btnSalvar, btnExcluir, btnDesfazer, btnOK})
    b->hide();
  grdItens->setContextMenuPolicy(Qt::NoContextMenu);
  AplicaSomenteLeitura();
}

void TfdMDMovimento::AbreItem(bool Novo)
{
  if (!Novo && Modulo()->TItmMov()->IsEmpty())
    return;
  // over a modal header the item form must be modal too
  AbreItemMovimento(Novo, Modal());
}

bool TfdMDMovimento::eventFilter(QObject* Watched, QEvent* Event)
{
  // a double click on an item row is Editar
  if (Event->type() == QEvent::MouseButtonDblClick && grdItens && Watched == grdItens->viewport()) {
    const QModelIndex linha = grdItens->indexAt(static_cast<QMouseEvent*>(Event)->position().toPoint());
    if (linha.isValid() && btnEditarItem->isEnabled()) {
      grdItens->setCurrentIndex(linha);
      RunGuarded([this] { AbreItem(false); });
    }
    return true;
  }
  return TfQXSEdit::eventFilter(Watched, Event);
}

void TfdMDMovimento::AplicaSomenteLeitura()
{
  for (QWidget* w : PageCtrl->findChildren<QWidget*>()) {
    // grids stay scrollable and pages can still be changed
    if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabWidget*>(w) || qobject_cast<QGroupBox*>(w) ||
        qobject_cast<QLabel*>(w) || qobject_cast<QStackedWidget*>(w) || qobject_cast<QTabBar*>(w) ||
        qobject_cast<QScrollArea*>(w) || qobject_cast<TQXSDBGrid*>(w) ||
        QByteArray(w->metaObject()->className()) == "QWidget")
      continue;
    if (qobject_cast<QAbstractScrollArea*>(w->parentWidget()))
      continue;
    w->setEnabled(false);
  }
  for (TQXSDBGrid* g : PageCtrl->findChildren<TQXSDBGrid*>())
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (QPushButton* b : {btnNovoItem, btnEditarItem, btnExcluirItem, btnPagamentos, btnSeleEndereco})
    if (b)
      b->setEnabled(false);
  actRecalcular->setEnabled(false);
}

void TfdMDMovimento::AjustaControlesFeitos(const QList<QWidget*>& Raizes)
{
  // the user's column rights, applied at the show, restrict none of these: the module's
  // datasets name no table for their fields
  QList<QWidget*> controles;
  for (QWidget* r : Raizes) {
    MovAjustaControlesPorCampos(r, dsChild, tsTransferencia);
    for (QWidget* w : r->findChildren<QWidget*>())
      if (dynamic_cast<IQXSDataAware*>(w) && ControlField(w))
        controles << w;
  }
  MarcaCamposObrigatorios(controles);
  AplicaPreferenciasCampos(controles);
}

// ---------------------------------------------------------------------------

int TExibirMovimento::Exibe(bool SomenteLeitura)
{
  if (fdMDMovimento)
    throw Exception(kMsgDialogAberta);
  auto* f = CreateForm<TfdMDMovimento>(nullptr);
  struct TLibera {
    TfdMDMovimento* F;
    ~TLibera() { F->Release(); }
  } libera{f};
  if (SomenteLeitura)
    f->ModoSomenteLeitura();
  else
    f->OcultaBotoesEdicao();
  return f->ShowModal();
}

int ExibeMovimento(bool SomenteLeitura) { return TExibirMovimento::Exibe(SomenteLeitura); }
