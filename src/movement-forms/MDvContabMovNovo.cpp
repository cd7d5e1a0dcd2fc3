/*
 * Shows a movement's debit and credit postings in a modal window, fed by the datasets of the
 * TdmMovimento module that is already open for editing. The constructor builds the controls,
 * FormCreate binds them to the module's datasets, and ShowModal may fill in the journal code
 * before it runs the window. Between Ativa and Desativa the post and delete events of both posting
 * datasets are hooked, so that CalculaTotais refreshes the three totals after a change. The
 * datasets come from the module and can outlive the window, so the hooks must come off before it
 * is destroyed.
 */
#include "MDvContabMovNovo.h"
#include "MDCacheTMV.h"
#include "MDContabilMov.h"
#include "MDDiarioPTG.h"
#include "MDParametros.h"
#include "MDmMovimento.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSLookupSearch.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// The postings' columns with their captions.
const struct {
  const char* Campo;
  // Holds accented UTF-8 text, so FormCreate decodes it with fromUtf8; the field names are plain
  // ASCII and go through QLatin1String.
  const char* Titulo;
} kColunasContab[] = {{"CODCONTA", "Conta Contábil"},  {"DESCCONTA", "Descrição"},
                      {"REDUZIDO", "Reduzido"},        {"VALOR", "Valor"},
                      {"CODFILIAL", "Filial"},         {"CODDEPARTAMENTO", "Depto"},
                      {"CODHISTP", "Hist. Padrão"},    {"COMPLHISTORICO", "Compl. Histórico"},
                      {"CODCCUSTO", "Centro de Custo"}};

// QString::number ignores the locale and writes a point, so the comma is put in by hand and no
// thousands separator appears: 1234.5 gives 1234,50.
QString CmTotal(Currency Valor) { return QString::number(Valor.ToDouble(), 'f', 2).replace(u'.', u','); }

// Adds up VALOR over the whole dataset; a null or closed one counts as zero. Origem is the dataset
// whose event is running: it gets its current row back, because the handler called next works on
// that row. Another dataset is left after its last row.
Currency CmSoma(TDataSet* D, TDataSet* Origem)
{
  Currency total;
  if (!D || !D->Active())
    return total;
  const TBookmark marca = D == Origem ? D->GetBookmark() : TBookmark();
  D->DisableControls();
  // Runs on an exception too, so a failed field read can't leave the bound grids without updates.
  const auto fim = qScopeGuard([D] { D->EnableControls(); });
  for (D->First(); !D->Eof(); D->Next())
    total += D->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
  if (!marca.isEmpty() && D->BookmarkValid(marca))
    D->GotoBookmark(marca);
  return total;
}

}  // namespace

TfvContabMovNovo::TfvContabMovNovo(QWidget* Owner) : TfQXSParam(Owner)
{
  setObjectName(QStringLiteral("fvContabMovNovo"));
  SetCaption(QStringLiteral("Contabilização do Movimento"));
  dsMov = new TQXSDataSource(this);
  dsDebitos = new TQXSDataSource(this);
  dsCreditos = new TQXSDataSource(this);

  tsLancamentos = new QWidget;
  tsLancamentos->setObjectName(QStringLiteral("tsLancamentos"));
  PageCtrl->addTab(tsLancamentos, QStringLiteral("Lançamentos"));
  auto* v = new QVBoxLayout(tsLancamentos);
  const auto painel = [&](QGroupBox*& G, TQXSDBGrid*& Grade, const char* Nome, const QString& Titulo,
                          TQXSDataSource* Fonte) {
    G = new QGroupBox(Titulo, tsLancamentos);
    G->setObjectName(QString::fromLatin1(Nome));
    auto* l = new QVBoxLayout(G);
    Grade = new TQXSDBGrid(G);
    // Drops the "gb" prefix to name the grid after its box: gbDebitos gives grdDebitos.
    Grade->setObjectName(QStringLiteral("grd") + QString::fromLatin1(Nome).mid(2));
    Grade->SetDataSource(Fonte);
    Grade->ReadOnly = true;
    Grade->setMinimumHeight(110);
    l->addWidget(Grade);
    v->addWidget(G, 1);
  };
  painel(gbDebitos, grdDebitos, "gbDebitos", QStringLiteral("Debitos na Nota"), dsDebitos);
  painel(gbCreditos, grdCreditos, "gbCreditos", QStringLiteral("Créditos na Nota"), dsCreditos);

  pnlRodape = new QWidget(tsLancamentos);
  pnlRodape->setObjectName(QStringLiteral("pnlRodape"));
  auto* g = new QGridLayout(pnlRodape);
  g->setContentsMargins(0, 0, 0, 0);
  // Both event boxes are bound to the same CODEVENTO field and so follow one event; they differ in
  // which column comes first, the number or the name, and the other column serves as the hint.
  const auto evento = [&](const char* Nome, const char* Lista, const char* Dica) {
    auto* k = new TQXSLookupSearchKey(pnlRodape);
    k->setObjectName(QString::fromLatin1(Nome));
    k->SetListTableName(QStringLiteral("TEVENTOSCONT"));
    k->SetKeyField(QStringLiteral("CODEVENTO"));
    k->SetListField(QString::fromLatin1(Lista));
    k->HintField = QString::fromLatin1(Dica);
    k->SetDataSource(dsMov);
    k->SetDataField(QStringLiteral("CODEVENTO"));
    k->setMinimumWidth(100);
    return k;
  };
  cNUMEVENTO = evento("cNUMEVENTO", "NUMEVENTO;NOME", "NOME");
  cNOMEEVENTO = evento("cNOMEEVENTO", "NOME;NUMEVENTO", "NUMEVENTO");
  g->addWidget(new QLabel(QStringLiteral("Evento:"), pnlRodape), 0, 0);
  g->addWidget(cNUMEVENTO, 0, 1);
  g->addWidget(cNOMEEVENTO, 0, 2, 1, 3);
  lDiario = new QLabel(QStringLiteral("Diário:"), pnlRodape);
  lDiario->setObjectName(QStringLiteral("lDiario"));
  cCODDIARIO = new TQXSDBText(pnlRodape);
  cCODDIARIO->setObjectName(QStringLiteral("cCODDIARIO"));
  cCODDIARIO->SetDataSource(dsMov);
  cCODDIARIO->SetDataField(QStringLiteral("CODDIARIO"));
  cDIARIO = new TQXSLookupSearchKey(pnlRodape);
  cDIARIO->setObjectName(QStringLiteral("cDIARIO"));
  cDIARIO->SetListTableName(QStringLiteral("CPDIARIOPTG"));
  cDIARIO->SetKeyField(QStringLiteral("CODDIARIO"));
  cDIARIO->SetListField(QStringLiteral("CODDIARIO;DESCDIARIO"));
  cDIARIO->SetDataSource(dsMov);
  cDIARIO->SetDataField(QStringLiteral("CODDIARIO"));
  g->addWidget(lDiario, 1, 0);
  g->addWidget(cCODDIARIO, 1, 1);
  g->addWidget(cDIARIO, 1, 2);
  cDATACONTABILIZACAO = new TQXSDBEdit(pnlRodape);
  cDATACONTABILIZACAO->setObjectName(QStringLiteral("cDATACONTABILIZACAO"));
  cDATACONTABILIZACAO->SetDataSource(dsMov);
  cDATACONTABILIZACAO->SetDataField(QStringLiteral("DATACONTABILIZACAO"));
  cDATACONTABILIZACAO->setMaximumWidth(110);
  g->addWidget(new QLabel(QStringLiteral("Data Contabilização:"), pnlRodape), 1, 3);
  g->addWidget(cDATACONTABILIZACAO, 1, 4);
  auto* refaz = new QPushButton(QStringLiteral("Refaz Contabilização"), pnlRodape);
  refaz->setObjectName(QStringLiteral("btnRefazContabilizacao"));
  g->addWidget(refaz, 0, 5);
  // the postings are shown, never edited here
  for (QWidget* w :
       {static_cast<QWidget*>(cNUMEVENTO), static_cast<QWidget*>(cNOMEEVENTO), static_cast<QWidget*>(cDIARIO),
        static_cast<QWidget*>(cDATACONTABILIZACAO), static_cast<QWidget*>(refaz)})
    w->setEnabled(false);
  // Puts the caption in the given grid column and the value in the next, so the three calls with
  // 0, 2 and 4 fill columns 0 to 5 of row 2.
  const auto total = [&](int Coluna, const QString& Rotulo, const char* Nome) {
    auto* l = new QLabel(pnlRodape);
    l->setObjectName(QString::fromLatin1(Nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    g->addWidget(new QLabel(Rotulo, pnlRodape), 2, Coluna);
    g->addWidget(l, 2, Coluna + 1);
    return l;
  };
  lDebitos = total(0, QStringLiteral("Debitos:"), "lDebitos");
  lCreditos = total(2, QStringLiteral("Créditos:"), "lCreditos");
  lDiferenca = total(4, QStringLiteral("Diferença:"), "lDiferenca");
  g->setColumnStretch(2, 1);
  v->addWidget(pnlRodape);
  setMinimumSize(700, 460);
  resize(860, 560);
}

// The hooked handlers capture this window, so they are taken off here as well, in case ShowModal's
// own guard has not done it.
TfvContabMovNovo::~TfvContabMovNovo() { Desativa(); }

// Gives the module of the movement under edit or throws, so callers use the result without a null
// test.
TdmMovimento* TfvContabMovNovo::Modulo() const
{
  if (!dmMovimentoI)
    throw Exception(QStringLiteral("O movimento não está aberto para edição."));
  return dmMovimentoI;
}

// Needs a movement under edit. The sources get their datasets first, since the choice of columns
// below looks at the fields of those datasets.
void TfvContabMovNovo::FormCreate()
{
  TfQXSParam::FormCreate();
  TdmMovimento* m = Modulo();
  dsMov->SetDataSet(m->TMov());
  dsDebitos->SetDataSet(m->DataSet(mcTMovContDeb));
  dsCreditos->SetDataSet(m->DataSet(mcTMovContCred));
  // the columns the postings have
  for (TQXSDBGrid* grade : {grdDebitos, grdCreditos}) {
    TDataSet* d = grade == grdDebitos ? dsDebitos->DataSet() : dsCreditos->DataSet();
    // An open dataset gets just the columns whose field it has; with a closed one the fields can't
    // be checked, so the full list goes in.
    for (const auto& c : kColunasContab)
      if (!d || !d->Active() || d->FindField(QLatin1String(c.Campo)))
        grade->AddColumn(QLatin1String(c.Campo), QString::fromUtf8(c.Titulo));
  }
  const int coligada = m->GetCodColigada();
  const QString eventos = QStringLiteral("(CODCOLIGADA = %1) AND (CODAPLIC = 'T')").arg(coligada);
  cNUMEVENTO->SetFilter(eventos);
  cNOMEEVENTO->SetFilter(eventos);
  cDIARIO->SetFilter(QStringLiteral("(CODCOLIGADA = %1)").arg(coligada));
  // Set last: until the sources have their datasets, CalculaTotais returns at once.
  FPermiteTotais = true;
}

// Saves the module's four handlers and puts wrappers in their place. The FAtivo test matters: a
// second run would save the wrappers as if they were the module's own, and Desativa would then put
// back handlers that point to this window.
void TfvContabMovNovo::Ativa()
{
  if (FAtivo)
    return;
  TDataSet* deb = dsDebitos->DataSet();
  TDataSet* cred = dsCreditos->DataSet();
  if (!deb || !cred)
    return;
  FDebPost = deb->AfterPost;
  FDebDelete = deb->AfterDelete;
  FCredPost = cred->AfterPost;
  FCredDelete = cred->AfterDelete;
  // Salvo is copied into the wrapper, which refreshes the totals first and then passes the event
  // on to the module's handler, if it had one.
  const auto troca = [this](TDataSetNotifyEvent& Evento, const TDataSetNotifyEvent& Salvo) {
    Evento = [this, Salvo](TDataSet* D) {
      CalculaTotais(D);
      if (Salvo)
        Salvo(D);
    };
  };
  troca(deb->AfterPost, FDebPost);
  troca(deb->AfterDelete, FDebDelete);
  troca(cred->AfterPost, FCredPost);
  troca(cred->AfterDelete, FCredDelete);
  FAtivo = true;
}

// Puts the saved handlers back. Does nothing when not hooked, so the guard in ShowModal and the
// destructor may both call it.
void TfvContabMovNovo::Desativa()
{
  if (!FAtivo)
    return;
  FAtivo = false;
  if (TDataSet* deb = dsDebitos->DataSet()) {
    deb->AfterPost = FDebPost;
    deb->AfterDelete = FDebDelete;
  }
  if (TDataSet* cred = dsCreditos->DataSet()) {
    cred->AfterPost = FCredPost;
    cred->AfterDelete = FCredDelete;
  }
}

// Origem is the dataset that raised the event, or null when called directly. The difference is
// debits minus credits: 100 against 150 shows -50,00.
void TfvContabMovNovo::CalculaTotais(TDataSet* Origem)
{
  if (!FPermiteTotais)
    return;
  const Currency debitos = CmSoma(dsDebitos->DataSet(), Origem);
  const Currency creditos = CmSoma(dsCreditos->DataSet(), Origem);
  lDebitos->setText(CmTotal(debitos));
  lCreditos->setText(CmTotal(creditos));
  lDiferenca->setText(CmTotal(debitos - creditos));
}

// Sets the journal, hooks the events, shows the totals and then runs the window. An exception
// while the journal is set leaves before anything is hooked.
int TfvContabMovNovo::ShowModal()
{
  TdmMovimento* m = Modulo();
  btnCancelar->setEnabled(true);
  const bool portugal = EhPortugal();
  for (QWidget* w : {static_cast<QWidget*>(lDiario), static_cast<QWidget*>(cCODDIARIO), static_cast<QWidget*>(cDIARIO)})
    w->setVisible(portugal);
  if (portugal && m->EmInclusao()) {
    const TCacheParItemGerais* p = ParametrosGeraisAtuais();
    const TTMVItem* edita = m->GetTmv() ? m->GetTmv()->ProcuraCampo(QStringLiteral("EDITAEVENTOCONT")) : nullptr;
    // A journal is obtained here just for a new movement in Portugal, when accounting is not
    // offline and the movement type has EDITAEVENTOCONT equal to "E".
    if (!(p && p->ContabilizarOffLine()) && edita && !edita->Nulo() &&
        edita->GetAsString().trimmed() == QLatin1String("E")) {
      TDataSet* cab = m->TMov();
      // The header must be in edit or insert state before CODDIARIO can be written; one already in
      // such a state is left as it is.
      if (cab->State() != dsEdit && cab->State() != dsInsert)
        cab->Edit();
      QString diario, sequencial;
      ObtemDiarioMovimento(cab, diario, sequencial);
      if (diario.isEmpty())
        throw Exception(QStringLiteral("Não foi possível gerar seqüencial de diário para o movimento %1.")
                            .arg(cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger()));
      cab->FieldByName(QStringLiteral("CODDIARIO"))->SetAsString(diario);
    }
  }
  Ativa();
  CalculaTotais();
  // Unhooks when the modal run ends, by a normal close or by an exception.
  const auto fim = qScopeGuard([this] { Desativa(); });
  return TfQXSParam::ShowModal();
}

// Without a TMDContabil there is no status to update and OK goes straight to the base class.
void TfvContabMovNovo::btnOKClick()
{
  TdmMovimento* m = Modulo();
  // a refused status keeps the dialog open with the message
  if (TMDContabil* c = m->GetContabil())
    c->AtualizaStatusExportCont(m->TMov());
  TfQXSParam::btnOKClick();
}

int MostraContabilizacaoMovimento()
{
  auto* f = CreateForm<TfvContabMovNovo>(nullptr);
  // Releases the form after its result has been read, and also when ShowModal throws, as it does
  // when no journal can be obtained.
  const auto libera = qScopeGuard([f] { f->Release(); });
  return f->ShowModal();
}
