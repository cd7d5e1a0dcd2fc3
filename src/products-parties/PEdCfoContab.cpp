/*
 * Builds the accounting tab of the customer/supplier form and keeps the percentage totals of four
 * link datasets: debits and credits, for the customer side and for the supplier side. The
 * constructor creates the widgets and empty data sources; Liga later attaches the module's
 * datasets, opens them and wraps their post and delete handlers so the totals follow each change.
 * Side 0 is the customer and side 1 the supplier, and source, dataset and handler arrays share the
 * index side * 2 + kind, with debit as 0. Totals are stored per side first and then copied to the
 * read-only edits. ConfereContabilidade recomputes them and asks the user about sides that do not
 * balance.
 */
#include "PEdCfoContab.h"
#include "MDdContab.h"
#include "PEdCfoExt.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "QXSViewTools.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

QString ContabTexto(Currency Valor) { return DbConvert::FormatFloat(QStringLiteral("#,##0.00"), Valor.ToDouble()); }

// Adds a label and a display-only edit to Linha and returns the edit for the caller to keep.
// Without a focus policy the edit is skipped by Tab and by clicks, so it cannot take focus from
// data controls.
QLineEdit* ContabTotal(QWidget* Pai, QHBoxLayout* Linha, const char* Nome, const QString& Rotulo)
{
  auto* e = new QLineEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  e->setAlignment(Qt::AlignRight);
  e->setMaximumWidth(120);
  auto* l = new QLabel(Rotulo, Pai);
  l->setBuddy(e);
  Linha->addWidget(l);
  Linha->addWidget(e);
  return e;
}

}  // namespace

// No dataset is touched here: FModulo stays null until Liga runs, and the handlers connected below
// return early while it is null.
TCfoContabilidade::TCfoContabilidade(TfdCliForExt* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Contabilidade"));
  tsContabilidade = new QWidget;
  tsContabilidade->setObjectName(QStringLiteral("tsContabilidade"));
  // Inserting at the index of tsParametros puts this page just before it; were that page not in
  // the control, indexOf would give -1 and insertTab would append.
  Form->PageCtrl->insertTab(Form->PageCtrl->indexOf(Form->tsParametros), tsContabilidade,
                            QStringLiteral("Contabilidade"));
  auto* v = new QVBoxLayout(tsContabilidade);
  auto* ger = new QFormLayout;
  cGERCODCONTA = TfdCliForExt::NovaBusca(tsContabilidade, "cGERCODCONTA", Form->dsChild, "CODCOLCONTAGER;CODCONTAGER",
                                         "CGERENCIA", "CODCOLIGADA;CODCONTA", "CODCONTA;DESCRICAO");
  auto* lGer = new QLabel(QStringLiteral("Conta Gerencial Default:"), tsContabilidade);
  lGer->setBuddy(TfdCliForExt::EditDe(cGERCODCONTA));
  ger->addRow(lGer, cGERCODCONTA);
  v->addLayout(ger);
  PageCtrlContab = new QTabWidget(tsContabilidade);
  PageCtrlContab->setObjectName(QStringLiteral("PageCtrlContab"));
  tsCliente = new QWidget;
  tsCliente->setObjectName(QStringLiteral("tsCliente"));
  PageCtrlContab->addTab(tsCliente, QStringLiteral("&Cliente"));
  tsFornecedor = new QWidget;
  tsFornecedor->setObjectName(QStringLiteral("tsFornecedor"));
  PageCtrlContab->addTab(tsFornecedor, QStringLiteral("&Fornecedor"));
  v->addWidget(PageCtrlContab, 1);
  // The sources must exist before CriaLado runs, since it binds each grid to one of them. Their
  // order has to match the links arrays in Liga and InstalaGanchos.
  for (int i = 0; i < 4; ++i) {
    FFontes[i] = new TQXSDataSource(this);
    FFontes[i]->setObjectName(
        QStringList{"dsCfoContDebCli", "dsCfoContCredCli", "dsCfoContDebFor", "dsCfoContCredFor"}[i]);
  }
  CriaLado(tsCliente, 0);
  CriaLado(tsFornecedor, 1);
  connect(PageCtrlContab, &QTabWidget::currentChanged, this,
          [this](int) { AtualizaTotais(PageCtrlContab->currentWidget() == tsFornecedor ? 1 : 0); });
  // Entering the page re-reads PAGREC, which may have been edited on another page since the last
  // visit.
  connect(Form->PageCtrl, &QTabWidget::currentChanged, this, [this](int) {
    if (FForm->PageCtrl->currentWidget() != tsContabilidade)
      return;
    AjustaPaginasContabeis();
  });
}

TCfoContabilidade::~TCfoContabilidade() { DevolveGanchos(); }

QWidget* TCfoContabilidade::CriaLado(QWidget* Pagina, int Lado)
{
  auto* v = new QVBoxLayout(Pagina);
  const char* const sufixos[2][2] = {{"CfoDeb", "CfoCred"}, {"CfoDebFor", "CfoCredFor"}};
  // Addresses of the member pointers, so one loop can fill the four panels and grids by side and
  // kind.
  TQXSViewPanel** paineis[2][2] = {{&pnlCfoDeb, &pnlCfoCred}, {&pnlCfoDebFor, &pnlCfoCredFor}};
  TQXSDBGrid** grades[2][2] = {{&dbgCfoDeb, &dbgCfoCred}, {&dbgCfoDebFor, &dbgCfoCredFor}};
  for (int k = 0; k < 2; ++k) {
    const bool debito = k == 0;
    auto* g = new QGroupBox(debito ? QStringLiteral("Débitos") : QStringLiteral("Créditos"), Pagina);
    g->setObjectName(QStringLiteral("grp") + QString::fromLatin1(sufixos[Lado][k]));
    auto* gv = new QVBoxLayout(g);
    auto* painel = new TQXSViewPanel(g);
    painel->setObjectName(QStringLiteral("pnl") + QString::fromLatin1(sufixos[Lado][k]));
    painel->AutoCommit = false;
    painel->ModalLinkForm = true;
    auto* grade = new TQXSDBGrid(g);
    grade->setObjectName(QStringLiteral("dbg") + QString::fromLatin1(sufixos[Lado][k]));
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->SetDataSource(FFontes[Lado * 2 + k]);
    for (const auto& [campo, titulo] :
         {std::pair{"CODCONTA", "Conta Contábil"}, std::pair{"LOOK2CODCONTA", "Reduzido"},
          std::pair{"LOOK3CODCONTA", "Descrição da Conta"}, std::pair{"PERCENTUAL", "Percentual"},
          std::pair{"CODFILIAL", "Filial"}, std::pair{"CODDEPARTAMENTO", "Departamento"},
          std::pair{"CODCCUSTO", "Centro de Custo"}, std::pair{"CODHISTP", "Histórico Padrão"},
          std::pair{"COMPLHISTORICO", "Complemento do Histórico"}, std::pair{"TIPO", "Tipo"}})
      grade->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    painel->SetDBGrid(grade);
    // Captured by value for the callback: supplier credits give 1 * 2 + 1 = 3.
    const int indice = Lado * 2 + k;
    // The dataset is looked up when the callback runs, because at construction the source has none
    // yet.
    painel->OnLinkForm = [this, indice, Lado](QObject*, TFormReference&, TFormClass& C) {
      TdmCFOExt* dm = FModulo;
      TDataSet* links = FFontes[indice]->GetDataSet();
      if (!dm || !links)
        return;
      // the apportionment rows take the side of the link
      dm->CfoRateio->Tag = Lado + 1;
      TfdContDlg* d = DialogoContabil();
      d->Prepara(links, dm->CfoRateio, true, true, QStringLiteral("IDCFOCONT"), false, QStringLiteral("TIPO"),
                 CurrentCodColigada());
      C = FormClassOf<TfdContDlg>();
    };
    gv->addWidget(painel);
    gv->addWidget(grade, 1);
    auto* totais = new QHBoxLayout;
    totais->addStretch(1);
    const QByteArray lado = Lado == 0 ? QByteArray() : QByteArray("For");
    // The difference is a single figure per side, so only the credit group carries it, beside its
    // own total.
    if (debito)
      eTotDeb[Lado] = ContabTotal(g, totais, (QByteArray("eTotDeb") + lado).constData(), QStringLiteral("Total:"));
    else {
      eDiferenca[Lado] =
          ContabTotal(g, totais, (QByteArray("eDiferenca") + lado).constData(), QStringLiteral("Diferença:"));
      eTotCred[Lado] = ContabTotal(g, totais, (QByteArray("eTotCred") + lado).constData(), QStringLiteral("Total:"));
    }
    gv->addLayout(totais);
    v->addWidget(g, 1);
    *paineis[Lado][k] = painel;
    *grades[Lado][k] = grade;
  }
  return Pagina;
}

bool TCfoContabilidade::Visivel() const { return ParametrosPecuno()->IntegracaoQXRatium; }

// Tab visibility is set even without a module. Binding and opening come before the handlers and
// the first totals, because a closed dataset sums to zero.
void TCfoContabilidade::Liga()
{
  FModulo = FForm->ModuloExt();
  TdmCFOExt* dm = FModulo;
  FForm->PageCtrl->setTabVisible(FForm->PageCtrl->indexOf(tsContabilidade), Visivel());
  if (!dm || !Visivel())
    return;
  TDataSet* links[4] = {dm->CfoContDebCli, dm->CfoContCredCli, dm->CfoContDebFor, dm->CfoContCredFor};
  for (int i = 0; i < 4; ++i) {
    FFontes[i]->SetDataSet(links[i]);
    if (!links[i]->Active())
      links[i]->Open();
  }
  if (!dm->CfoRateio->Active())
    dm->CfoRateio->Open();
  InstalaGanchos();
  AjustaPaginasContabeis();
}

// The flag keeps a second call from saving the wrappers as the previous handlers, which would make
// each wrapper call itself endlessly.
void TCfoContabilidade::InstalaGanchos()
{
  TdmCFOExt* dm = FModulo;
  if (FGanchosInstalados || !dm)
    return;
  TDataSet* links[4] = {dm->CfoContDebCli, dm->CfoContCredCli, dm->CfoContDebFor, dm->CfoContCredFor};
  for (int i = 0; i < 4; ++i) {
    TGancho& g = FGanchos[i];
    g.Links = links[i];
    g.AfterPost = links[i]->AfterPost;
    g.AfterDelete = links[i]->AfterDelete;
    // For example, i = 2 gives side 1 and debit: the supplier debits.
    const int lado = i / 2;
    const bool debito = i % 2 == 0;
    // the module's handler first, then the total of that side and kind
    links[i]->AfterPost = [this, i, lado, debito](TDataSet* D) {
      if (FGanchos[i].AfterPost)
        FGanchos[i].AfterPost(D);
      AtualizaTotaisContabilidade(D, lado == 0 ? TParams : TParamsFornec, debito);
      MostraTotais(lado);
    };
    links[i]->AfterDelete = [this, i, lado, debito](TDataSet* D) {
      if (FGanchos[i].AfterDelete)
        FGanchos[i].AfterDelete(D);
      AtualizaTotaisContabilidade(D, lado == 0 ? TParams : TParamsFornec, debito);
      MostraTotais(lado);
    };
  }
  FGanchosInstalados = true;
}

// Puts the module's own handlers back, since the wrappers capture this object and the module may
// outlive it. If the module is already destroyed, FModulo is null and the stored dataset pointers
// are not followed.
void TCfoContabilidade::DevolveGanchos()
{
  if (!FGanchosInstalados)
    return;
  FGanchosInstalados = false;
  if (!FModulo)
    return;
  for (TGancho& g : FGanchos) {
    g.Links->AfterPost = g.AfterPost;
    g.Links->AfterDelete = g.AfterDelete;
  }
}

void TCfoContabilidade::AjustaPaginasContabeis()
{
  TdmCFOExt* dm = FModulo;
  if (!dm || !Visivel() || !dm->CliFor->Active())
    return;
  // 1 shows the customer page, 2 the supplier page and 3 both; other values hide both.
  const int pagrec = dm->CliFor->FieldByName(QStringLiteral("PAGREC"))->AsInteger();
  PageCtrlContab->setTabVisible(PageCtrlContab->indexOf(tsCliente), pagrec == 1 || pagrec == 3);
  PageCtrlContab->setTabVisible(PageCtrlContab->indexOf(tsFornecedor), pagrec == 2 || pagrec == 3);
  // Comes after the visibility changes because hiding the current tab can make the other one
  // current.
  AtualizaTotais(PageCtrlContab->currentWidget() == tsFornecedor ? 1 : 0);
}

// Sums PERCENTUAL over the whole dataset and overwrites only the total chosen by Debito. A null or
// closed dataset gives zero.
void TCfoContabilidade::AtualizaTotaisContabilidade(TDataSet* Links, TTotais& Totais, bool Debito)
{
  Currency soma;
  if (Links && Links->Active()) {
    // The scan moves the cursor, so bound controls are frozen meanwhile and the bookmark returns
    // to the user's row.
    Links->DisableControls();
    const auto marca = Links->GetBookmark();
    for (Links->First(); !Links->Eof(); Links->Next())
      soma += Currency(Links->FieldByName(QStringLiteral("PERCENTUAL"))->AsFloat());
    Links->GotoBookmark(marca);
    Links->EnableControls();
  }
  (Debito ? Totais.TotDeb : Totais.TotCred) = soma;
}

void TCfoContabilidade::AtualizaTotais(int Lado)
{
  TdmCFOExt* dm = FModulo;
  if (!dm)
    return;
  TTotais& t = Lado == 0 ? TParams : TParamsFornec;
  AtualizaTotaisContabilidade(Lado == 0 ? dm->CfoContDebCli : dm->CfoContDebFor, t, true);
  AtualizaTotaisContabilidade(Lado == 0 ? dm->CfoContCredCli : dm->CfoContCredFor, t, false);
  MostraTotais(Lado);
}

// Shows the stored sums without recomputing them, so callers must update them first.
void TCfoContabilidade::MostraTotais(int Lado)
{
  const TTotais& t = Lado == 0 ? TParams : TParamsFornec;
  eTotDeb[Lado]->setText(ContabTexto(t.TotDeb));
  eTotCred[Lado]->setText(ContabTexto(t.TotCred));
  eDiferenca[Lado]->setText(ContabTexto(t.Diferenca()));
}

// A No on the customer side does not stop the loop: the supplier side is still checked, and one No
// is enough to return false.
bool TCfoContabilidade::ConfereContabilidade()
{
  TdmCFOExt* dm = FModulo;
  if (!dm || !FForm->PageCtrl->isTabVisible(FForm->PageCtrl->indexOf(tsContabilidade)))
    return true;
  bool aceito = true;
  QWidget* paginas[2] = {tsCliente, tsFornecedor};
  for (int lado = 0; lado < 2; ++lado) {
    // Asks for the tab's own flag; the page widget's isVisible would also be false when it is
    // merely not the current tab.
    if (!PageCtrlContab->isTabVisible(PageCtrlContab->indexOf(paginas[lado])))
      continue;
    // Recomputed because the stored totals of a side not yet displayed may be out of date.
    AtualizaTotais(lado);
    const TTotais& t = lado == 0 ? TParams : TParamsFornec;
    // Debits and credits must match and be either 100 or 0. So 100/100 and 0/0 pass, while 100/60
    // fails on the difference and 50/50 fails on the total.
    const bool confere = t.Diferenca() == Currency() && (t.TotDeb == Currency(100) || t.TotDeb == Currency());
    if (confere)
      continue;
    // Brings the disagreeing side to the front so its figures are on screen behind the question.
    FForm->PageCtrl->setCurrentWidget(tsContabilidade);
    PageCtrlContab->setCurrentWidget(paginas[lado]);
    if (MessageDlg(QStringLiteral("Os percentuais da contabilidade não estão conferindo. Confirma contabilização?"),
                   mtWarning, mbYes | mbNo) != mrYes)
      aceito = false;
  }
  return aceito;
}
