/*
 * Runs the modal dialog that lists, adds, removes and generates the payment lines of the movement
 * under edit, working directly on the module's cached dataset rather than on a copy.
 * EditaPagamentosMovimento is the entry: it takes a snapshot through GuardaPagamentos, shows the
 * form and, on OK, hands the total to the module. AtualizaTotais sums the credit lines into
 * FValorPagamento, and the check made on OK relies on that sum. Undo rests on
 * TPagamentosGuardados, which holds the lines with their cached status: the snapshot from the
 * opening serves Cancel and close, another taken on OK serves a refused OK.
 */
#include "MDdPagamentoMov.h"
#include "MDCacheTMV.h"
#include "MDPlugins.h"
#include "MDdPagamento.h"
#include "MDmMovimento.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSFormat.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSMidas.h"
#include "QXSBDE.h"
#include "QXSForm.h"
#include "core/Exception.h"
#include "ui/Actions.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtCore/QSet>
#include <functional>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// A null type, an unknown field and a null value all give an empty string, so callers need no
// checks of their own.
QString PmTextoTipo(TTMV* T, const char* Campo)
{
  const TTMVItem* i = T ? T->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i && !i->Nulo() ? i->GetAsString().trimmed() : QString();
}

// Empty or non-numeric text gives 0, so a parameter that is not there reads as switched off.
int PmInteiroTipo(TTMV* T, const char* Campo) { return PmTextoTipo(T, Campo).toInt(); }

// An absent field gives an empty string, which lets the comparisons below treat it as a plain
// mismatch.
QString PmTexto(TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f ? f->AsString() : QString();
}

// The sequence number is what matches a kept line with its row in the cache, so it must be unique
// among the lines.
const QString kIdSeq = QStringLiteral("IDSEQPAGTO");
const QString kIdForma = QStringLiteral("IDFORMAPAGTO");

// Values of the stored fields only, in field order. PmAtribui filters by the same fkData test and
// matches by position, so the two must change together.
QVariantList PmValores(TDataSet* D)
{
  QVariantList v;
  for (int i = 0; i < D->FieldCount(); ++i)
    if (D->Fields(i)->FieldKind == fkData)
      v << D->Fields(i)->Value();
  return v;
}

// The current row takes the values kept: the method first, as its change fills other fields.
void PmAtribui(TDataSet* D, const QVariantList& Valores)
{
  QList<TField*> campos;
  for (int i = 0; i < D->FieldCount(); ++i)
    if (D->Fields(i)->FieldKind == fkData)
      campos << D->Fields(i);
  // Values.value(i) pairs the i-th stored field with the i-th kept value; a list that is too short
  // gives a null value instead of failing.
  for (int i = 0; i < campos.size(); ++i)
    if (campos[i]->FieldName.compare(kIdForma, Qt::CaseInsensitive) == 0)
      campos[i]->SetValue(Valores.value(i));
  // The comparison is made after the method's change has had its effect, so a field it overwrote
  // differs from the kept value and is written back, while fields already right are left
  // untouched.
  for (int i = 0; i < campos.size(); ++i)
    if (campos[i]->FieldName.compare(kIdForma, Qt::CaseInsensitive) != 0 && campos[i]->Value() != Valores.value(i))
      campos[i]->SetValue(Valores.value(i));
}

}  // namespace

// The payment lines as they were at a moment, deleted ones included: their values and
// their cached status.
struct TPagamentosGuardados {
  struct TLinha {
    QVariantList Valores;
    TUpdateStatus Status;
    int Seq;
  };
  QList<TLinha> Linhas;

  // Every row, deleted ones too, is visited with the controls off; Passo returns false when
  // it moved the cursor itself.
  static void Percorre(TDataSet* D, const std::function<bool()>& Passo)
  {
    // The record types in force are remembered because the walk widens them; leaving deleted rows
    // visible would put them in the grid and in the sums.
    const TUpdateRecordTypes tipos = D->UpdateRecordTypes();
    D->DisableControls();
    // Runs on an exception too. The types go back before First, so the cursor lands on a row that
    // is normally visible, and the controls wake up last.
    const auto fim = qScopeGuard([D, tipos] {
      D->SetUpdateRecordTypes(tipos);
      D->First();
      D->EnableControls();
    });
    D->SetUpdateRecordTypes(rtModified | rtInserted | rtUnmodified | rtDeleted);
    D->First();
    // After a step that deleted its row the cursor already stands on the following one; calling
    // Next as well would skip a line.
    while (!D->Eof())
      if (Passo())
        D->Next();
  }

  // Expects no pending edit, as the walk moves the cursor; both callers post first. The dataset is
  // left on its first row.
  static std::shared_ptr<TPagamentosGuardados> Guarda(TDataSet* D)
  {
    auto g = std::make_shared<TPagamentosGuardados>();
    Percorre(D, [&] {
      g->Linhas << TLinha{PmValores(D), D->UpdateStatus(), D->FieldByName(kIdSeq)->AsInteger()};
      return true;
    });
    return g;
  }

  // Back to the lines kept: lines added since go, changed and deleted ones return to what
  // was kept, through the state they were read in.
  void Restaura(TDataSet* D) const
  {
    // A half-typed line is not part of any snapshot and would get in the way of the walks below.
    if (D->State() == dsEdit || D->State() == dsInsert)
      D->Cancel();
    // The pointers refer to elements of Linhas, which stays unchanged for the whole of this
    // method.
    QHash<int, const TLinha*> porSeq;
    for (const TLinha& l : Linhas)
      porSeq.insert(l.Seq, &l);
    // lines added since the opening
    Percorre(D, [&] {
      if (D->UpdateStatus() == usInserted && !porSeq.contains(D->FieldByName(kIdSeq)->AsInteger())) {
        D->Delete();
        return false;
      }
      return true;
    });
    // Collects the kept lines still present in the cache, deleted ones included; what is missing
    // from it is handled by the last loop.
    QSet<int> vistos;
    Percorre(D, [&] {
      const int seq = D->FieldByName(kIdSeq)->AsInteger();
      const TLinha* l = porSeq.value(seq);
      if (!l)
        return true;
      vistos.insert(seq);
      // Both status and values must match. This makes a second restore over the same snapshot
      // leave the matching rows alone.
      if (D->UpdateStatus() == l->Status && PmValores(D) == l->Valores)
        return true;
      // Reverting brings a changed or deleted row back to the values it was read with. An inserted
      // row has no such values, and reverting it would remove it, so it is edited in place
      // instead.
      if (D->UpdateStatus() != usInserted)
        D->RevertRecord();
      // The line was already deleted when the snapshot was taken; the revert above brought it
      // back, so it is deleted again.
      if (l->Status == usDeleted) {
        D->Delete();
      } else if (l->Status != usUnmodified || PmValores(D) != l->Valores) {
        // Reached for lines kept as modified or inserted, and for unmodified ones whose values
        // still differ after the revert. For example, a line read with 50, kept as modified with
        // 80 and now at 90 is reverted to 50 and then posted with 80, which leaves it modified
        // again.
        D->Edit();
        PmAtribui(D, l->Valores);
        D->Post();
      }
      return true;
    });
    // lines added before the opening and deleted since come back at the end
    for (const TLinha& l : Linhas)
      if (l.Status == usInserted && !vistos.contains(l.Seq)) {
        // Deleting an inserted row removes it from the cache altogether, so there is nothing to
        // revert and the line has to be built anew from its values.
        D->Append();
        PmAtribui(D, l.Valores);
        D->Post();
      }
    D->First();
  }
};

TfdPagamentoMov::TfdPagamentoMov(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdPagamentoMov"));
  SetCaption(QStringLiteral("Pagamentos do Movimento"));
  HelpContext = 5043;
  dsMov = new TQXSDataSource(this);
  dsMov->setObjectName(QStringLiteral("dsMov"));
  dsFormaPagtoDefault = new TQXSDataSource(this);
  dsFormaPagtoDefault->setObjectName(QStringLiteral("dsFormaPagtoDefault"));
  dsFormaPagamentoDef = new TQXSDataSource(this);
  dsFormaPagamentoDef->setObjectName(QStringLiteral("dsFormaPagamentoDef"));
  // A one-row dataset in memory, tied to no table. It gives the data-bound combo a record to write
  // the chosen method into, and btnGerarClick reads it from there.
  cdsFormaPagtoDefault = new TQXSClientDataSet(this);
  cdsFormaPagtoDefault->SetName(QStringLiteral("cdsFormaPagtoDefault"));
  cdsFormaPagtoDefault->FieldDefs()->Add(QStringLiteral("IDFORMAPAGTO"), ftInteger);
  cdsFormaPagtoDefault->CreateDataSet();
  cdsFormaPagtoDefault->Append();
  cdsFormaPagtoDefault->Post();
  dsFormaPagtoDefault->SetDataSet(cdsFormaPagtoDefault);

  tsPagamentos = new QWidget;
  tsPagamentos->setObjectName(QStringLiteral("tsPagamentos"));
  PageCtrl->addTab(tsPagamentos, QStringLiteral("Pagamentos"));
  auto* v = new QVBoxLayout(tsPagamentos);
  grdPagamentos = new TQXSDBGrid(tsPagamentos);
  grdPagamentos->setObjectName(QStringLiteral("grdPagamentos"));
  grdPagamentos->SetDataSource(dsChild);
  // Lines are not typed in the grid; they are edited through the form AbrePagamento opens.
  grdPagamentos->ReadOnly = true;
  grdPagamentos->RowSelect = true;
  grdPagamentos->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdPagamentos->AddColumn(QStringLiteral("DESCFORMAPAGTO"), QStringLiteral("Meio de Pagamento"));
  grdPagamentos->AddColumn(QStringLiteral("DEBITOCREDITO"), QStringLiteral("DC"));
  grdPagamentos->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor Pagamento"));
  grdPagamentos->AddColumn(QStringLiteral("DATAVENCIMENTO"), QStringLiteral("Vencimento"));
  grdPagamentos->setMinimumHeight(140);
  v->addWidget(grdPagamentos, 1);
  connect(grdPagamentos, &QAbstractItemView::doubleClicked, this, Guarded([this] {
            if (GetDataSet() && !GetDataSet()->IsEmpty())
              AbrePagamento(false);
          }));

  gbGeracao = new QGroupBox(QStringLiteral(" Geração de Pagamentos Automático "), tsPagamentos);
  gbGeracao->setObjectName(QStringLiteral("gbGeracao"));
  auto* gg = new QGridLayout(gbGeracao);
  lFormaPagtoDefault = new QLabel(QStringLiteral("Meio de Pagamento"), gbGeracao);
  lFormaPagtoDefault->setObjectName(QStringLiteral("lFormaPagtoDefault"));
  cFormaPagtoDefault = new TQXSDBLookupComboBox(gbGeracao);
  cFormaPagtoDefault->setObjectName(QStringLiteral("cFormaPagtoDefault"));
  cFormaPagtoDefault->SetDataSource(dsFormaPagtoDefault);
  cFormaPagtoDefault->SetDataField(QStringLiteral("IDFORMAPAGTO"));
  cFormaPagtoDefault->SetListSource(dsFormaPagamentoDef);
  cFormaPagtoDefault->SetKeyField(QStringLiteral("IDFORMAPAGTO"));
  cFormaPagtoDefault->SetListField(QStringLiteral("CODFORMAPAGTO;DESCFORMAPAGTO"));
  cFormaPagtoDefault->setMinimumWidth(220);
  lFormaPagtoDefault->setBuddy(cFormaPagtoDefault);
  gg->addWidget(lFormaPagtoDefault, 0, 0);
  gg->addWidget(cFormaPagtoDefault, 0, 1, 1, 2);
  lCondicao = new QLabel(QStringLiteral("Condição de Pagamento"), gbGeracao);
  lCondicao->setObjectName(QStringLiteral("lCondicao"));
  // Builds the two lookups of the same condition, one by code and one by name. Both are bound to
  // CODCPG of the movement itself, so a choice in either goes into the movement's record and not
  // into a local one.
  const auto condicao = [&](const char* Nome, const char* Lista) {
    auto* k = new TQXSLookupSearchKey(gbGeracao);
    k->setObjectName(QString::fromLatin1(Nome));
    k->SetListTableName(QStringLiteral("TCPG"));
    k->SetKeyField(QStringLiteral("CODCPG"));
    k->SetListField(QString::fromLatin1(Lista));
    k->HintField = QStringLiteral("NOME");
    k->NotFoundMessage = QStringLiteral("Registro nao existente");
    k->SetDataSource(dsMov);
    k->SetDataField(QStringLiteral("CODCPG"));
    k->setMinimumWidth(100);
    return k;
  };
  cCODCPG = condicao("cCODCPG", "CODCPG;NOME");
  cNOMECPG = condicao("cNOMECPG", "NOME");
  lCondicao->setBuddy(cCODCPG);
  gg->addWidget(lCondicao, 1, 0);
  gg->addWidget(cCODCPG, 1, 1);
  gg->addWidget(cNOMECPG, 1, 2);
  btnGerar = new QPushButton(QStringLiteral("Gerar"), gbGeracao);
  btnGerar->setObjectName(QStringLiteral("btnGerar"));
  gg->addWidget(btnGerar, 0, 3, 2, 1);
  gg->setColumnStretch(2, 1);
  connect(btnGerar, &QPushButton::clicked, this, Guarded([this] { btnGerarClick(); }));
  v->addWidget(gbGeracao);

  auto* totais = new QWidget(tsPagamentos);
  auto* gt = new QGridLayout(totais);
  gt->setContentsMargins(0, 0, 0, 0);
  const auto valor = [&](const char* Nome) {
    auto* l = new QLabel(totais);
    l->setObjectName(QString::fromLatin1(Nome));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
  };
  lValorLiquido = valor("lValorLiquido");
  lTotalPagamentos = valor("lTotalPagamentos");
  lValorTroco = valor("lValorTroco");
  lTroco = new QLabel(QStringLiteral("Troco"), totais);
  lTroco->setObjectName(QStringLiteral("lTroco"));
  gt->addWidget(new QLabel(QStringLiteral("Valor Líquido"), totais), 0, 0);
  gt->addWidget(lValorLiquido, 0, 1);
  gt->addWidget(new QLabel(QStringLiteral("Total de Pagamentos"), totais), 0, 2);
  gt->addWidget(lTotalPagamentos, 0, 3);
  gt->addWidget(lTroco, 0, 4);
  gt->addWidget(lValorTroco, 0, 5);
  gt->setColumnStretch(6, 1);
  v->addWidget(totais);

  btnNovo->setText(QStringLiteral("&Novo"));
  btnExcluir->setText(QStringLiteral("&Excluir"));
  btnOK->setText(QStringLiteral("&OK"));
  btnCancelar->setText(QStringLiteral("&Cancelar"));
  SetControlOnClick(btnNovo, [this] { AbrePagamento(true); });
  // Replaces the plain delete so that an empty list does nothing and the totals follow the
  // deletion; removing the last credit line enables the generation group again.
  SetControlOnClick(btnExcluir, [this] {
    TDataSet* d = GetDataSet();
    if (!d || d->IsEmpty())
      return;
    btnExcluirClick();
    AtualizaTotais();
  });
  SetControlOnClick(btnOK, [this] { btnOKPagtoClick(); });
  SetControlOnClick(btnCancelar, [this] { btnCancelarPagtoClick(); });
  setMinimumSize(620, 420);
  resize(700, 480);
}

TfdPagamentoMov::~TfdPagamentoMov() = default;

// Never returns null: it throws when no movement is open, so callers use the result directly.
TdmMovimento* TfdPagamentoMov::Modulo() const
{
  if (!dmMovimentoI)
    throw Exception(QStringLiteral("O movimento não está aberto para edição."));
  return dmMovimentoI;
}

// The same dataset dsChild shows in the grid, so code that walks it moves the user's current row
// unless the controls are disabled.
TDataSet* TfdPagamentoMov::Pagamentos() const { return Modulo()->DataSet(mcTPagamento); }

void TfdPagamentoMov::FormCreate()
{
  TdmMovimento* m = Modulo();
  dsChild->SetDataSet(m->DataSet(mcTPagamento));
  dsMov->SetDataSet(m->TMov());
  dsFormaPagamentoDef->SetDataSet(m->TFormaPagamentoDef());
  SetMainDataSource(dsChild);
  ShareMainDataSet = false;
  TfQXSEdit::FormCreate();
  btnNovo->setEnabled(true);
  btnExcluir->setEnabled(true);
  for (QPushButton* b : {btnSalvar, btnDesfazer})
    b->hide();
  // the lines are stored or dropped with the movement
  CommitOnPost = false;
  ControlUpdates = false;
  FValorPagamento = Currency();
  // Set only after the data sources are linked and the total is cleared; state changes that arrive
  // earlier are ignored by DoStateChange.
  FCriado = true;
  AtualizaTotais();
  HabilitaCondicao();
  // Limits both lookups to the conditions of the current CODCOLIGADA; for a value of 1 the filter
  // is CODCOLIGADA=1.
  const QString filtro = QStringLiteral("CODCOLIGADA=%1").arg(QXSApplication()->GetCodColigada());
  cCODCPG->SetFilter(filtro);
  cNOMECPG->SetFilter(filtro);
}

void TfdPagamentoMov::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  if (FCriado)
    AtualizaTotais();
}

// Adds the credit lines only. Credits of 70 and 50 with a debit of 20 give 120, not 100. A closed
// dataset leaves zero, and an open one ends on its first row.
void TfdPagamentoMov::SomaPagamentos()
{
  TDataSet* d = Pagamentos();
  FValorPagamento = Currency();
  if (!d->Active())
    return;
  d->DisableControls();
  const auto fim = qScopeGuard([d] { d->EnableControls(); });
  for (d->First(); !d->Eof(); d->Next())
    if (PmTexto(d, "DEBITOCREDITO") == QLatin1String("C"))
      FValorPagamento += d->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
  d->First();
}

void TfdPagamentoMov::AtualizaTotais()
{
  // Summing moves the cursor, which must not happen in the middle of an edit or insert, nor while
  // Restaura is walking the same rows.
  if (!FTotais || !Pagamentos()->Active() || Pagamentos()->State() != dsBrowse)
    return;
  const Currency liquido = Modulo()->TMov()->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsCurrency();
  SomaPagamentos();
  lValorLiquido->setText(FormatValueMask(11, 2, liquido.ToDouble()).trimmed());
  lTotalPagamentos->setText(FormatValueMask(11, 2, FValorPagamento.ToDouble()).trimmed());
  // Automatic generation is offered only while the credits add up to zero, so it is not run on top
  // of payments already entered.
  const bool gera = FValorPagamento == Currency();
  gbGeracao->setEnabled(gera);
  lFormaPagtoDefault->setEnabled(gera);
  btnGerar->setEnabled(gera);
  lCondicao->setEnabled(gera && FCondicao);
  // Equal amounts count as change too and show a zero. With a net value of 100, credits of 120
  // show 20 and credits of 80 hide both labels.
  const bool troco = !(FValorPagamento < liquido);
  lTroco->setVisible(troco);
  lValorTroco->setVisible(troco);
  if (troco)
    lValorTroco->setText(FormatValueMask(11, 2, (FValorPagamento - liquido).ToDouble()).trimmed());
}

// The condition is left out when the lines are generated by delivery: a type code starting with 1
// and EDITADTENTREGAIT above zero. btnGerarClick repeats this test, so both must agree, or the
// user could be asked for a condition that cannot be entered.
void TfdPagamentoMov::HabilitaCondicao()
{
  TdmMovimento* m = Modulo();
  const bool porEntrega = m->GetCodTmv().startsWith(u'1') && PmInteiroTipo(m->GetTmv(), "EDITADTENTREGAIT") > 0;
  FCondicao = !porEntrega;
  for (QWidget* w : {static_cast<QWidget*>(lCondicao), static_cast<QWidget*>(cCODCPG), static_cast<QWidget*>(cNOMECPG)})
    w->setEnabled(FCondicao);
  m->AbreFormaPagamentoDef();
}

void TfdPagamentoMov::btnGerarClick()
{
  TdmMovimento* m = Modulo();
  const int forma = cdsFormaPagtoDefault->FieldByName(QStringLiteral("IDFORMAPAGTO"))->AsInteger();
  // The blank row created in the constructor reads as 0, so this also covers a method not yet
  // chosen.
  if (forma == 0)
    throw Exception(QStringLiteral("Meio de pagamento default inválido!"));
  // Generation by delivery comes first because it does not need a condition; only the other route
  // insists on CODCPG.
  if (m->GetCodTmv().startsWith(u'1') && PmInteiroTipo(m->GetTmv(), "EDITADTENTREGAIT") > 0)
    m->GeraPagamentosPorEntrega(forma);
  else if (m->TMov()->FieldByName(QStringLiteral("CODCPG"))->AsString().trimmed().isEmpty())
    throw Exception(QStringLiteral("Condição de pagamento inválida!"));
  else
    m->GeraPagamentosCondicao(forma);
  AtualizaTotais();
}

// Brings the debit line into step with the change, throwing when the total is too low or the
// change is not allowed or cannot be placed. It uses FValorPagamento as last summed, so the totals
// must be current when it is called. It may already have posted a row when a later step fails;
// btnOKPagtoClick undoes that.
void TfdPagamentoMov::ConsisteTroco()
{
  TdmMovimento* m = Modulo();
  TDataSet* d = Pagamentos();
  const Currency liquido = m->TMov()->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsCurrency();
  const Currency troco = FValorPagamento - liquido;
  if (FValorPagamento < liquido)
    throw Exception(QStringLiteral("Valor do Pagamento inferior ao Valor Líquido do Movimento"));
  // Any value other than 1, a missing parameter included, refuses a total above the net value; an
  // exact total passes.
  if (PmInteiroTipo(m->GetTmv(), "EDITATROCO") != 1 && troco > Currency())
    throw Exception(
        QStringLiteral("O valor do pagamento não pode ultrapassar o valor do movimento.\r\n"
                       "O tipo de movimento não permite troco."));
  {
    // The inner block ends the disabling of controls before the search for a credit line starts.
    // The early return inside the loop is covered by the same guard.
    d->DisableControls();
    const auto fim = qScopeGuard([d] { d->EnableControls(); });
    for (d->First(); !d->Eof(); d->Next())
      if (PmTexto(d, "DEBITOCREDITO") == QLatin1String("D")) {
        // The first debit line found is reused, so pressing OK again does not add a second one.
        // This comes before the test for zero change on purpose: if credits fall from 120 to 100
        // against a net value of 100, the old line of 20 must go down to 0.
        d->Edit();
        d->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(troco);
        d->Post();
        return;
      }
  }
  if (troco == Currency())
    return;
  QString periodo;
  QDateTime emissao(QDate::currentDate(), QTime(0, 0));
  int forma = 0;
  bool achou = false;
  TQXSPlugin* plugins = QXSPlugin();
  // When the command is registered, the plug-in alone decides which method and period the change
  // takes; the search in the other branch is then not made.
  if (plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnConsisteVinculoDinheiro"))) {
    // the plug-in object carries CodPeriodo, DataEmissao, IdFormaPagto and Vinculado as properties
    TPlgConsisteVinculoDinheiro vinculo;
    vinculo.setProperty("CodPeriodo", PmTexto(d, "CODPERIODO"));
    if (const TField* f = d->FindField(QStringLiteral("DATAEMISSAO")); f && !f->IsNull())
      vinculo.setProperty("DataEmissao", f->AsDateTime());
    vinculo.setProperty("IdFormaPagto", 0);
    vinculo.setProperty("Vinculado", false);
    plugins->Commands()->Execute(QStringLiteral("ccOnConsisteVinculoDinheiro"), false, &vinculo);
    periodo = vinculo.property("CodPeriodo").toString();
    emissao = vinculo.property("DataEmissao").toDateTime();
    forma = vinculo.property("IdFormaPagto").toInt();
    achou = vinculo.property("Vinculado").toBool();
  } else {
    d->DisableControls();
    const auto fim = qScopeGuard([d] { d->EnableControls(); });
    for (d->First(); !d->Eof(); d->Next()) {
      const TField* tipo = d->FindField(QStringLiteral("TIPOFORMAPAGTO"));
      // A candidate is a credit line of kind 0, with null not taken as 0, whose value covers the
      // change. For a change of 20, a line of 15 is passed over and one of 20 qualifies. The loop
      // does not stop at a match, so the last candidate wins.
      if (PmTexto(d, "DEBITOCREDITO") == QLatin1String("C") && tipo && !tipo->IsNull() && tipo->AsInteger() == 0 &&
          !(d->FieldByName(QStringLiteral("VALOR"))->AsCurrency() < troco)) {
        periodo = PmTexto(d, "CODPERIODO");
        const TField* e = d->FindField(QStringLiteral("DATAEMISSAO"));
        emissao = e && !e->IsNull() ? e->AsDateTime() : QDateTime();
        forma = d->FieldByName(QStringLiteral("IDFORMAPAGTO"))->AsInteger();
        achou = true;
      }
    }
  }
  // Nothing has been appended yet at this point, so the refusal leaves no partial line behind.
  if (!achou)
    throw Exception(QStringLiteral("Não foi possível associar o troco a uma parcela em dinheiro."));
  d->Append();
  try {
    // The method goes first because its change fills other fields; the values set after it then
    // prevail.
    d->FieldByName(QStringLiteral("IDFORMAPAGTO"))->SetAsInteger(forma);
    if (TField* f = d->FindField(QStringLiteral("CODPERIODO")))
      f->SetValue(periodo.isEmpty() ? QVariant() : QVariant(periodo));
    d->FieldByName(QStringLiteral("DEBITOCREDITO"))->SetAsString(QStringLiteral("D"));
    d->FieldByName(QStringLiteral("TIPOPAGAMENTO"))->SetAsInteger(2);
    d->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(troco);
    if (TField* f = d->FindField(QStringLiteral("DATAEMISSAO")))
      f->SetValue(emissao.isValid() ? QVariant(emissao) : QVariant());
    d->Post();
  } catch (...) {
    // A line that failed to post is still being inserted and is dropped before the error goes on
    // to the caller.
    if (d->State() == dsInsert)
      d->Cancel();
    throw;
  }
}

void TfdPagamentoMov::btnOKPagtoClick()
{
  TDataSet* d = Pagamentos();
  if (!d->Active())
    throw Exception(QStringLiteral("Os pagamentos do movimento não estão abertos."));
  // A pending line is posted first, so that it counts in the check and is part of the snapshot
  // taken next.
  if (d->State() == dsEdit || d->State() == dsInsert)
    d->Post();
  // a refused OK leaves the lines as they were before it
  const auto antes = TPagamentosGuardados::Guarda(d);
  try {
    // The change line is settled before the base OK runs. If either of them throws, the lines
    // return to the snapshot and the dialog does not get mrOk.
    ConsisteTroco();
    btnOKClick();
  } catch (...) {
    Restaura(*antes);
    throw;
  }
  // Set last, since FormClose takes mrOk as the sign to keep the lines.
  SetModalResult(mrOk);
}

void TfdPagamentoMov::Restaura(const TPagamentosGuardados& Linhas)
{
  // Each post and delete of the restore could otherwise trigger AtualizaTotais, whose own walk
  // would move the cursor under the restore.
  FTotais = false;
  const auto fim = qScopeGuard([this] { FTotais = true; });
  Linhas.Restaura(Pagamentos());
  // Needed before the call below, which returns at once while the flag is off; the guard above
  // covers only the case of an exception.
  FTotais = true;
  AtualizaTotais();
}

void TfdPagamentoMov::btnCancelarPagtoClick()
{
  TDataSet* d = Pagamentos();
  if (d->State() == dsEdit || d->State() == dsInsert)
    d->Cancel();
  // FAbertura is null when the lines were closed at the opening, and then there is nothing to put
  // back.
  if (FAbertura && d->Active())
    Restaura(*FAbertura);
  btnCancelarClick();
}

void TfdPagamentoMov::FormClose(TCloseAction& Action)
{
  // closed without OK: the lines as they were at the opening
  if (ModalResult() != mrOk && FAbertura)
    RunGuarded([this] {
      TDataSet* d = Pagamentos();
      if (d->Active())
        Restaura(*FAbertura);
    });
  TfQXSEdit::FormClose(Action);
}

// Shows the line form modally on a new line or on the current row. Both forms share the module's
// dataset, so what is posted there appears here without any copying.
void TfdPagamentoMov::AbrePagamento(bool Novo)
{
  auto* f = CreateForm<TfdPagamento>(nullptr);
  const auto libera = qScopeGuard([f] { f->Release(); });
  if (Novo)
    f->NewRecord(true);
  else
    f->ShowRecord(true);
  TDataSet* d = Pagamentos();
  // Whatever the line form left unposted is dropped; AtualizaTotais would otherwise return early,
  // as the dataset would not be in browse state.
  if (d->State() == dsEdit || d->State() == dsInsert)
    d->Cancel();
  AtualizaTotais();
}

// One string for all visible lines, each field led by a colon and each line closed by a bar: lines
// (1, 10) and (2, 5) give :1:10|:2:5|. Deleted lines are not visited, so a deletion shows as a
// shorter text. The order of lines counts as well.
QString TfdPagamentoMov::TextoPagamentos()
{
  TDataSet* d = Pagamentos();
  QString texto;
  if (!d->Active())
    return texto;
  d->DisableControls();
  const auto fim = qScopeGuard([d] { d->EnableControls(); });
  for (d->First(); !d->Eof(); d->Next()) {
    for (int i = 0; i < d->FieldCount(); ++i)
      texto += u':' + d->Fields(i)->AsString();
    texto += u'|';
  }
  d->First();
  return texto;
}

// Must run before the dialog is shown: both PagamentosAlterados and the undo of Cancel depend on
// it. A pending edit is posted, so it belongs to the opening state.
void TfdPagamentoMov::GuardaPagamentos()
{
  TDataSet* d = Pagamentos();
  if (d->State() == dsEdit || d->State() == dsInsert)
    d->Post();
  FGuardados = TextoPagamentos();
  if (d->Active())
    FAbertura = TPagamentosGuardados::Guarda(d);
}

bool TfdPagamentoMov::PagamentosAlterados() { return TextoPagamentos() != FGuardados; }

int EditaPagamentosMovimento()
{
  TdmMovimento* m = dmMovimentoI;
  if (!m)
    throw Exception(QStringLiteral("O movimento não está aberto para edição."));
  auto* f = CreateForm<TfdPagamentoMov>(nullptr);
  // Releases the form on every way out, but only after the results below have been read from it.
  const auto libera = qScopeGuard([f] { f->Release(); });
  f->GuardaPagamentos();
  const int r = f->ShowModal();
  // The flag is only ever raised here: an OK without changes does not clear a true left by an
  // earlier visit.
  if (r == mrOk) {
    // the movement's payments-changed flag
    m->setProperty("PagamentosAlterados", m->property("PagamentosAlterados").toBool() || f->PagamentosAlterados());
    // The total received includes the part given back: with a net value of 100 and credits of 120
    // it is 120.
    m->SetValorRecebido(f->ValorPagamento());
  }
  return r;
}
