// The item form's "Lote" page and its stone buttons: the available lots of the product, the
// lots of the item and the difference between them. Everything goes through the movement
// data module's cached datasets; the movement's save stores it.
#include "MDCacheTMV.h"
#include "MDMovimentoServ.h"
#include "MDdItemMovimento.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "QXSUserSetup.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include "vInsercaoLotes.h"
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// The object name carries the control's field name, so the box can be found by that name as well
// as through its member pointer. The parent owns the box.
QLineEdit* LoteCaixa(QWidget* Pai, const char* Nome)
{
  auto* e = new QLineEdit(Pai);
  e->setObjectName(QLatin1String(Nome));
  return e;
}

QPushButton* LoteBotao(QWidget* Pai, const char* Nome, const QString& Texto)
{
  auto* b = new QPushButton(Texto, Pai);
  b->setObjectName(QLatin1String(Nome));
  return b;
}

// Reads a number without raising: a null dataset, a field the dataset does not hold and a null
// value all give 0. Callers therefore cannot tell a missing quantity from a stored zero.
double LoteNumero(const TDataSet* D, const char* Campo)
{
  const TField* f = D ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Gives 0 when there is no current lot: no dataset, a closed or empty one, or a null IDLOTE. The
// include and exclude buttons pass that 0 on to the module without testing it themselves.
int LoteId(const TDataSet* D)
{
  const TField* f = D && D->Active() && !D->IsEmpty() ? D->FindField(QStringLiteral("IDLOTE")) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The dataset must not be null here, unlike in the two helpers above; callers test the pointer
// first where it may be missing.
bool LoteEmEdicao(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// Suspends a dataset's controls for a block, resumed however the block ends.
class LoteSemTela {
public:
  // A null dataset is accepted and makes the guard do nothing, so callers need no test of their
  // own.
  explicit LoteSemTela(TDataSet* D) : FDataSet(D)
  {
    if (FDataSet)
      FDataSet->DisableControls();
  }
  ~LoteSemTela()
  {
    if (FDataSet)
      FDataSet->EnableControls();
  }
  // Copying is refused because a second object would enable the controls again for a single
  // disable.
  LoteSemTela(const LoteSemTela&) = delete;
  LoteSemTela& operator=(const LoteSemTela&) = delete;

private:
  // Borrowed, not owned: the dataset has to outlive the block that the guard covers.
  TDataSet* FDataSet;
};

}  // namespace

// Builds the page once, with its grids, boxes and handlers. Other methods of the form test tsLote
// to know whether the page exists yet, and the handlers reach the datasets through the two data
// sources created here.
void TfdItemMovimento::CriaPaginaLote()
{
  tsLote = new QWidget;
  tsLote->setObjectName(QStringLiteral("tsLote"));
  PageCtrl->addTab(tsLote, QStringLiteral("Lote"));
  // The tab starts hidden; AtualizaBotoesLote shows it when both the movement type and the product
  // control lots.
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsLote), false);
  auto* v = new QVBoxLayout(tsLote);

  // Both sources start without a dataset. That is why the methods that read them, such as
  // LocalizaLote and cQUANTIDADE2Exit, test DataSet() before using it.
  dsLotePrd = new TDataSource(this);
  dsLotePrd->setObjectName(QStringLiteral("dsLotePrd"));
  dsItmLotePrd = new TDataSource(this);
  dsItmLotePrd->setObjectName(QStringLiteral("dsItmLotePrd"));

  auto* titulo1 = new QLabel(QStringLiteral("Lotes Disponíveis"), tsLote);
  v->addWidget(titulo1);
  grdLotesDisponiveis = new TQXSDBGrid(tsLote);
  grdLotesDisponiveis->setObjectName(QStringLiteral("grdLotesDisponiveis"));
  // The available lots are just a list to pick from. The current row supplies the lot that
  // btnIncluirLoteClick adds and the balance that LoteDisponivelAlterado offers.
  grdLotesDisponiveis->ReadOnly = true;
  for (const char* c :
       {"NUMLOTE",      "CODFILIAL",         "CODLOC",         "SALDOFISICO2", "DATAVALIDADE", "CODCFO",
        "NOMEFANTASIA", "NUMLOTEFABRICANTE", "DATAFABRICACAO", "DATAENTRADA",  "CODFAB",       "NOME",
        "CAMPOLIVRE1",  "SALDOFISICO1",      "SALDOFISICO3",   "SALDOFISICO4", "SALDOFISICO5", "SALDOFISICO6",
        "SALDOFISICO7", "SALDOFISICO8",      "SALDOFISICO9",   "SALDOFISICO10"})
    grdLotesDisponiveis->AddColumn(QLatin1String(c));
  grdLotesDisponiveis->SetDataSource(dsLotePrd);
  // The grid asks for its identity through this event, so the answer follows the movement type
  // current at that moment and each type can keep its own column layout.
  grdLotesDisponiveis->OnComponentID = [this](QObject*, QString& ID) { ID = ChaveGradeLotes(); };
  v->addWidget(grdLotesDisponiveis, 1);

  auto* g = new QGridLayout;
  v->addLayout(g);
  edQuantidadeLote = LoteCaixa(tsLote, "edQuantidadeLote");
  edLocalizaLote = LoteCaixa(tsLote, "edLocalizaLote");
  edDiferenca = LoteCaixa(tsLote, "edDiferenca");
  // The difference is calculated by AtualizaDiferencaLote and read back by btnIncluirLoteClick as
  // the upper limit of a new lot, so the user may not type in it.
  edDiferenca->setReadOnly(true);
  edQtdPecas = LoteCaixa(tsLote, "edQtdPecas");
  const auto rotulo = [this](const QString& Texto, QWidget* Controle) {
    auto* l = new QLabel(Texto, tsLote);
    l->setBuddy(Controle);
    return l;
  };
  btnIncluirLote = LoteBotao(tsLote, "btnIncluirLote", QStringLiteral("Incluir"));
  btnExcluirLote = LoteBotao(tsLote, "btnExcluirLote", QStringLiteral("Excluir"));
  btnLocalizaLote = LoteBotao(tsLote, "btnLocalizaLote", QStringLiteral("Localizar lote"));
  btnAplicar = LoteBotao(tsLote, "btnAplicar", QStringLiteral("Aplicar"));
  btnConfigLotes = LoteBotao(tsLote, "btnConfigLotes", QStringLiteral("Configurar Colunas de Lotes Disponíveis"));
  g->addWidget(rotulo(QStringLiteral("Quantidade:"), edQuantidadeLote), 0, 0);
  g->addWidget(edQuantidadeLote, 0, 1);
  g->addWidget(btnIncluirLote, 0, 2);
  g->addWidget(btnExcluirLote, 0, 3);
  g->addWidget(rotulo(QStringLiteral("Localizar Lote:"), edLocalizaLote), 1, 0);
  g->addWidget(edLocalizaLote, 1, 1);
  g->addWidget(btnLocalizaLote, 1, 2);
  g->addWidget(btnConfigLotes, 1, 3);
  g->addWidget(rotulo(QStringLiteral("Diferença:"), edDiferenca), 2, 0);
  g->addWidget(edDiferenca, 2, 1);
  g->addWidget(rotulo(QStringLiteral("Qtd. Peças:"), edQtdPecas), 2, 2);
  g->addWidget(edQtdPecas, 2, 3);
  g->addWidget(btnAplicar, 2, 4);

  auto* titulo2 = new QLabel(QStringLiteral("Lotes Selecionados "), tsLote);
  v->addWidget(titulo2);
  grdLotesSelecionados = new TQXSDBGrid(tsLote);
  grdLotesSelecionados->setObjectName(QStringLiteral("grdLotesSelecionados"));
  grdLotesSelecionados->ReadOnly = true;
  // Several rows can be marked because btnAplicarClick works on the whole selection. Excluding a
  // lot, in contrast, uses the current record and ignores the other marked rows.
  grdLotesSelecionados->MultiSelect = true;
  grdLotesSelecionados->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grdLotesSelecionados->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdLotesSelecionados->AddColumn(QStringLiteral("IDLOTE"), QStringLiteral("ID Lote"));
  for (const char* c : {"NUMLOTE", "QUANTIDADE2", "COMPRIMENTOLIQUIDO", "ALTURALIQUIDA", "QUANTIDADELIQUIDA"})
    grdLotesSelecionados->AddColumn(QLatin1String(c));
  grdLotesSelecionados->SetDataSource(dsItmLotePrd);
  v->addWidget(grdLotesSelecionados, 1);
  auto* h = new QHBoxLayout;
  // The grid is read-only, so this box is where the quantity of the current selected lot is typed.
  // Its change is posted by cQUANTIDADE2Exit once the module has accepted it.
  cQUANTIDADE2 = new TQXSDBEdit(tsLote);
  cQUANTIDADE2->setObjectName(QStringLiteral("cQUANTIDADE2"));
  cQUANTIDADE2->SetDataSource(dsItmLotePrd);
  cQUANTIDADE2->SetDataField(QStringLiteral("QUANTIDADE2"));
  h->addWidget(rotulo(QStringLiteral("Quantidade do lote:"), cQUANTIDADE2));
  h->addWidget(cQUANTIDADE2);
  h->addStretch();
  v->addLayout(h);

  // The click methods raise exceptions to refuse input. They run through RunGuarded because an
  // exception must not leave a Qt slot and travel into the event loop.
  connect(btnIncluirLote, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnIncluirLoteClick(); }); });
  connect(btnExcluirLote, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnExcluirLoteClick(); }); });
  connect(btnAplicar, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAplicarClick(); }); });
  connect(btnLocalizaLote, &QPushButton::clicked, this, [this] { RunGuarded([this] { LocalizaLote(); }); });
  // Enter in the finder finds (the form's Enter would move on)
  edLocalizaLote->installEventFilter(this);
  connect(btnConfigLotes, &QPushButton::clicked, this,
          [this] { RunGuarded([this] { DBGridConfig(grdLotesDisponiveis); }); });
  // leaving the lot's quantity checks it
  connect(cQUANTIDADE2, &QLineEdit::editingFinished, this, [this] { RunGuarded([this] { cQUANTIDADE2Exit(); }); });
  // A null field means that the record as a whole changed, for instance on moving to another lot.
  // A change to a single field is skipped, so a quantity already typed is not replaced because of
  // it.
  dsLotePrd->OnDataChange = [this](TDataSource*, TField* Field) {
    if (!Field)
      RunGuarded([this] { LoteDisponivelAlterado(); });
  };
}

// Three conditions have to hold: a movement type is loaded, that type controls lots and the
// current product controls them too. A missing module or type counts as no.
bool TfdItemMovimento::PaginaLoteVisivel()
{
  TdmMovimento* m = Modulo();
  TTMV* t = m ? m->GetTmv() : nullptr;
  return t && t->ControlaLote() && m->ProdutoControlaLote();
}

// Brings the tab and the lot buttons in line with the current item and type. It does nothing until
// both the module and the page exist, so an early call is harmless.
void TfdItemMovimento::AtualizaBotoesLote()
{
  TdmMovimento* m = Modulo();
  if (!m || !tsLote)
    return;
  const bool lote = PaginaLoteVisivel();
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsLote), lote);
  // The custom buttons need the lot condition as well as the custom routine. With no lot control
  // the routine is not even asked about.
  const bool custom = lote && MostraRotinaCustomizada(m);
  btnCustom->setVisible(custom);
  btnAtualizaQtdLotes->setVisible(custom);
  btnCaixas->setVisible(lote);
  btnAtualizaMetragem->setVisible(lote);
  // The query is reached only when lots are controlled, since the && stops before it otherwise.
  // Items without lots therefore cost no database call here.
  btnSelLotesRef->setVisible(
      lote && ExistsSQL(QStringLiteral("select 1 from ttmvext(nolock) where codtmv=:a and codcoligada=:b and "
                                       "idmotivoref is not null"),
                        {m->GetCodTmv(), m->GetCodColigada()}));
  btnDetalhaItem->setVisible(true);
  // Only the controls that change lots follow the edit permission; the search box, the column
  // setup button and the grids stay usable for consulting.
  for (QWidget* w : std::initializer_list<QWidget*>{btnIncluirLote, btnExcluirLote, btnAplicar, cQUANTIDADE2})
    w->setEnabled(FPodeEditar);
  // The difference needs a sum over the item's lots, so it is worked out here only while the page
  // is in front. On entering the page PaginaAlterada does it.
  if (lote && PageCtrl->currentWidget() == tsLote)
    AtualizaDiferencaLote();
}

// Prepares the lot page when it comes to the front: the item's pending edit is settled, the
// quantity is checked, the lots are filtered and then the boxes are filled. Other pages, and
// changes made before FLigado is set, are ignored.
void TfdItemMovimento::PaginaAlterada(int Indice)
{
  if (!FLigado || PageCtrl->widget(Indice) != tsLote)
    return;
  // This has to come before the quantity is read, so that a value still being edited on the
  // identification page takes part in the test below.
  UpdateRecordIfEditing();
  const TField* q = GetDataSet()->FindField(QStringLiteral("QUANTIDADE"));
  // A missing field, a null and a zero are treated alike: without a quantity there is nothing for
  // the lots to add up to. The form goes back to the identification page, where the quantity is
  // typed.
  if (!q || q->IsNull() || q->AsFloat() == 0) {
    PageCtrl->setCurrentWidget(tsIdentificacao);
    MessageDlg(QStringLiteral("Preencher o campo quantidade!"), mtError, mbOK);
    return;
  }
  // The filter runs first because the two calls after it read the current available lot and the
  // sum of the item's lots.
  Modulo()->FiltraLotesItem();
  LoteDisponivelAlterado();
  AtualizaDiferencaLote();
}

// Difference is the item's quantity minus the sum of its lots: an item of 10 with lots adding up
// to 7.5 shows 2.5. A type that increases the balance also gets this as the proposed quantity of
// the next lot. It needs the module to be present.
void TfdItemMovimento::AtualizaDiferencaLote()
{
  TdmMovimento* m = Modulo();
  const double quantidade = LoteNumero(GetDataSet(), "QUANTIDADE");
  // Subtracting doubles can leave a tail: 10 - 9.7 gives about 0.3000000000000007. Multiplied by
  // 10000 and rounded it becomes 3000, and dividing again shows 0.3.
  const double diferenca = quantidade - m->SomaQuantidadeLotes().ToDouble();
  // four decimals as the lots keep them, without the noise of the subtraction
  const QString texto = DbConvert::FloatToStr(std::round(diferenca * 10000.0) / 10000.0);
  edDiferenca->setText(texto);
  if (m->TmvAumentaSaldo())
    edQuantidadeLote->setText(texto);
}

// Proposes the whole balance of the available lot under the cursor. Types that increase the
// balance are left out, because for them the box holds the remaining difference written by
// AtualizaDiferencaLote.
void TfdItemMovimento::LoteDisponivelAlterado()
{
  TdmMovimento* m = Modulo();
  TDataSet* d = dsLotePrd->DataSet();
  if (!m || !d || !d->Active() || d->IsEmpty() || m->TmvAumentaSaldo())
    return;
  edQuantidadeLote->setText(DbConvert::FloatToStr(LoteNumero(d, "SALDOFISICO2")));
}

// Includes the current available lot with the typed quantity, cut down to what the item still
// lacks. With 5 typed and a difference of 3, the module gets 3 for a type that increases the
// balance and -3 for one that does not.
void TfdItemMovimento::btnIncluirLoteClick()
{
  TdmMovimento* m = Modulo();
  double quantidade = 0;
  // Unreadable text and values of zero or less are refused before any limit is applied, so the
  // user hears about the typed value and not about the reduced one.
  if (!DbConvert::TryStrToFloat(edQuantidadeLote->text(), quantidade))
    throw Exception(QStringLiteral("Quantidade inválida."));
  if (quantidade <= 0)
    throw Exception(QStringLiteral("Quantidade deve ser maior que zero."));
  double diferenca = 0;
  // The limit comes from the displayed difference. If its text cannot be read as a number, the
  // typed quantity goes through without a limit.
  if (DbConvert::TryStrToFloat(edDiferenca->text(), diferenca) && diferenca < quantidade)
    quantidade = diferenca;
  // nothing left to cover includes nothing: the module refuses a zero quantity
  if (quantidade < 0)
    quantidade = 0;
  // The sign is set last, after the limit and the zero floor, because both of them compare
  // positive amounts.
  if (!m->TmvAumentaSaldo())
    quantidade = -quantidade;
  m->AdicionaLote(LoteId(dsLotePrd->DataSet()), Currency(quantidade));
  // Runs after the lot is in, so the next inclusion is limited by what is left. The focus then
  // goes to the finder, ready for the next lot.
  AtualizaDiferencaLote();
  edLocalizaLote->setFocus();
}

void TfdItemMovimento::btnExcluirLoteClick()
{
  TdmMovimento* m = Modulo();
  m->ExcluiLote(LoteId(dsItmLotePrd->DataSet()));
  AtualizaDiferencaLote();
  edLocalizaLote->setFocus();
}

// Settles the edit of a selected lot when its quantity box is left. If the dataset is not editing
// there is nothing to post, so merely passing through the box has no effect.
void TfdItemMovimento::cQUANTIDADE2Exit()
{
  TDataSet* lotes = dsItmLotePrd->DataSet();
  if (!lotes || !LoteEmEdicao(lotes))
    return;
  // The order matters: the box finishes its own exit handling, the module validates, and only then
  // is the row posted. A refused quantity never reaches the Post.
  cQUANTIDADE2->DoExit();
  try {
    Modulo()->ValidaQuantidadeLote();
  } catch (...) {
    // On refusal the lot stays in edit so that the user can correct it. The difference is
    // refreshed and the error goes on to the caller.
    AtualizaDiferencaLote();
    throw;
  }
  lotes->Post();
  AtualizaDiferencaLote();
}

// Finds by the start of the number and without regard to case, so typing ab1 can stop at AB100. A
// match becomes the current available lot, the one that Incluir uses; a miss clears the box and
// raises.
void TfdItemMovimento::LocalizaLote()
{
  const QString numero = edLocalizaLote->text();
  if (numero.isEmpty())
    return;
  TDataSet* d = dsLotePrd->DataSet();
  if (!d || !d->Active() ||
      !d->Locate(QStringLiteral("NUMLOTE"), numero, TLocateOptions(loCaseInsensitive) | loPartialKey)) {
    edLocalizaLote->clear();
    throw Exception(QStringLiteral("Lote número %1 inexistente ou não disponível.").arg(numero));
  }
}

// Recalculates the marked lots as area times pieces and writes the total to the item. It works in
// two passes, first calculating and then writing, so a failed query leaves the data untouched and
// a failed write can be undone from the saved values.
void TfdItemMovimento::btnAplicarClick()
{
  TdmMovimento* m = Modulo();
  TDataSet* itens = GetDataSet();
  TDataSet* lotes = dsItmLotePrd->DataSet();
  const int coligada = m->GetCodColigada();
  const int tipo = ExecSQLValor(QStringLiteral("SELECT TIPOPRD FROM VW_TIPOPRD4(NOLOCK) WHERE IDPRD= :A AND "
                                               "CODCOLIGADA=:B"),
                                {itens->FieldByName(QStringLiteral("IDPRD"))->AsVariant(), coligada}, 0)
                       .toInt();
  if (tipo < 4 || !lotes || !lotes->Active())
    return;
  double pecas = 0;
  if (!DbConvert::TryStrToFloat(edQtdPecas->text(), pecas))
    throw Exception(QStringLiteral("Quantidade inválida."));
  // The grid counts rows from 0 while the walk below counts records from 1, hence the + 1: marking
  // the first and third rows gives 1 and 3. With nothing marked, the current record is taken.
  QList<int> selecionadas;
  for (int r : grdLotesSelecionados->SelectedRows())
    selecionadas << r + 1;
  if (selecionadas.isEmpty() && lotes->RecNo() > 0)
    selecionadas << lotes->RecNo();

  // every new quantity is worked out before anything changes
  struct TAplicacao {
    TBookmark Marca;
    QVariant Anterior;
    double Nova;
  };
  QList<TAplicacao> aplicacoes;
  double totalSelecionados = 0, totalOutros = 0, contaPecas = 0;
  {
    // The walk moves the dataset's cursor; with the controls suspended the grid and the quantity
    // box do not follow each step.
    LoteSemTela semTela(lotes);
    const TBookmark atual = lotes->GetBookmark();
    int n = 0;
    for (lotes->First(); !lotes->Eof(); lotes->Next()) {
      ++n;
      if (selecionadas.contains(n)) {
        // The area is rounded to three decimals before the pieces multiply it. A height of 2.55
        // and a length of 1.333 give 3.399, and 4 pieces then give 13.596. A lot without a
        // complementary record counts as 0.
        const double area = ExecSQLValor(QStringLiteral("SELECT ROUND(ALTURABRUTA * COMPRIMENTOBRUTO,3) FROM "
                                                        "ZLOTEPRDCOMPL(NOLOCK)  WHERE IDLOTE= :A AND CODCOLIGADA=:B"),
                                         {LoteId(lotes), coligada}, 0)
                                .toDouble();
        const double nova = area * pecas;
        // The bookmark and the old quantity are kept together, because the rollback has to find
        // the same row again and put back exactly what it held.
        aplicacoes << TAplicacao{lotes->GetBookmark(), lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->Value(),
                                 nova};
        // The typed pieces apply to each marked lot, not to the selection as a whole: 4 pieces on
        // two lots count as 8.
        contaPecas += pecas;
        totalSelecionados += nova;
      } else
        totalOutros += std::fabs(LoteNumero(lotes, "QUANTIDADE2"));
    }
    // The cursor goes back to the user's lot, provided that its bookmark is still valid.
    if (lotes->BookmarkValid(atual))
      lotes->GotoBookmark(atual);
  }
  TField* quantidade = itens->FieldByName(QStringLiteral("QUANTIDADE"));
  TField* campoLivre = itens->FieldByName(QStringLiteral("CAMPOLIVRE"));
  // These are taken before the first write, so the catch block can put the item's two fields back.
  const QVariant quantidadeAnterior = quantidade->Value();
  const QVariant campoLivreAnterior = campoLivre->Value();
  const bool itemEditando = LoteEmEdicao(itens);
  // Counts the rows already posted. It rises after Post, so if the third row fails it holds 2:
  // that row is cancelled and the first two are restored.
  int aplicadas = 0;
  try {
    LoteSemTela semTela(lotes);
    for (const TAplicacao& a : aplicacoes) {
      lotes->GotoBookmark(a.Marca);
      lotes->Edit();
      lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->SetAsCurrency(Currency(a.Nova));
      lotes->Post();
      ++aplicadas;
    }
    if (!itemEditando)
      itens->Edit();
    // Lots that were not marked keep their quantity and still count. One marked lot of 13.596
    // beside an unmarked one of 10 makes the item 23.596, and CAMPOLIVRE receives the pieces.
    quantidade->SetAsFloat(totalSelecionados + totalOutros);
    campoLivre->SetAsString(DbConvert::FloatToStr(contaPecas));
  } catch (...) {
    // all the lots and the item, or none: the rows already changed get their quantity back
    if (LoteEmEdicao(lotes))
      lotes->Cancel();
    for (int i = 0; i < aplicadas; ++i) {
      lotes->GotoBookmark(aplicacoes.at(i).Marca);
      lotes->Edit();
      lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->SetValue(aplicacoes.at(i).Anterior);
      lotes->Post();
    }
    // The two fields are put back one by one instead of cancelling the item, since a cancel would
    // also discard other changes that the user had pending in it.
    if (LoteEmEdicao(itens)) {
      quantidade->SetValue(quantidadeAnterior);
      campoLivre->SetValue(campoLivreAnterior);
    }
    AtualizaDiferencaLote();
    throw;
  }
  AtualizaDiferencaLote();
}

// Makes the item follow its lots: the quantity becomes the sum given by the module, and CAMPOLIVRE
// becomes the number of lots. The item is left in edit, not posted.
void TfdItemMovimento::AtualizaQuantidadeLotes()
{
  TdmMovimento* m = Modulo();
  TDataSet* itens = GetDataSet();
  TDataSet* lotes = dsItmLotePrd->DataSet();
  int conta = 0;
  if (lotes && lotes->Active()) {
    // The rows are counted by walking them, so the position is saved and restored around the loop.
    const TBookmark marca = lotes->GetBookmark();
    for (lotes->First(); !lotes->Eof(); lotes->Next())
      ++conta;
    if (lotes->BookmarkValid(marca))
      lotes->GotoBookmark(marca);
  }
  const double soma = m->SomaQuantidadeLotes().ToDouble();
  if (!LoteEmEdicao(itens))
    itens->Edit();
  itens->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(soma);
  itens->FieldByName(QStringLiteral("CAMPOLIVRE"))->SetAsString(QString::number(conta));
  if (PageCtrl->currentWidget() == tsLote)
    AtualizaDiferencaLote();
}

// Sets the item's quantity from the measures of its lots, multiplied by the pieces in CAMPOLIVRE.
// With 2 pieces and lots of 3 and 4.5 the total is 2 × 3 + 2 × 4.5 = 15. The item is left in edit.
void TfdItemMovimento::AtualizaMetragemItem()
{
  TdmMovimento* m = Modulo();
  TDataSet* itens = GetDataSet();
  TDataSet* lotes = dsItmLotePrd->DataSet();
  const int coligada = m->GetCodColigada();
  // The unit's factor picks the measure: above 1 the net length alone, otherwise net length times
  // net height. A unit that is not found falls back to 1 and so uses the area.
  const double fator = ExecSQLValor(QStringLiteral("SELECT FATORCONVERSAO FROM TUND(NOLOCK) WHERE CODUND=:A"),
                                    {itens->FieldByName(QStringLiteral("CODUND"))->AsString()}, 1)
                           .toDouble();
  double pecas = 0;
  DbConvert::TryStrToFloat(itens->FieldByName(QStringLiteral("CAMPOLIVRE"))->AsString(), pecas);
  const QString sql = fator > 1 ? QStringLiteral(
                                      "SELECT COMPRIMENTOLIQUIDO FROM ZLOTEPRDCOMPL(NOLOCK) WHERE "
                                      "IDLOTE=:A AND CODCOLIGADA=:B")
                                : QStringLiteral(
                                      "SELECT (COMPRIMENTOLIQUIDO*ALTURALIQUIDA) FROM ZLOTEPRDCOMPL(NOLOCK) "
                                      "WHERE IDLOTE=:A AND CODCOLIGADA=:B");
  double total = 0;
  if (lotes && lotes->Active()) {
    const TBookmark marca = lotes->GetBookmark();
    for (lotes->First(); !lotes->Eof(); lotes->Next())
      total += pecas * ExecSQLValor(sql, {LoteId(lotes), coligada}, 0).toDouble();
    if (lotes->BookmarkValid(marca))
      lotes->GotoBookmark(marca);
  }
  if (!LoteEmEdicao(itens))
    itens->Edit();
  itens->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(total);
  if (PageCtrl->currentWidget() == tsLote)
    AtualizaDiferencaLote();
}

void TfdItemMovimento::SelecaoLotesReferencia()
{
  TdmMovimento* m = Modulo();
  // Leaves silently unless the type's code starts with 1 and the type has a row in ZPARAMTMV. The
  // code is tested first, so other types do not reach the database.
  if (!m->GetCodTmv().startsWith(u'1') ||
      !ExistsSQL(QStringLiteral("SELECT 1 FROM ZPARAMTMV(NOLOCK) WHERE CODCOLIGADA=:A AND CODTMV=:B"),
                 {m->GetCodColigada(), m->GetCodTmv()}))
    return;
  TfQXSMDI::RunTarget(QStringLiteral("TfLotesCustom"));
}

// Builds the key for the grid's saved layout as form name, grid name and movement type, for
// instance ending in grdLotesDisponiveis-1.2.01. Though const, it may write a setting, because an
// older layout is copied to the new key on first use.
QString TfdItemMovimento::ChaveGradeLotes() const
{
  const QString id = Name() + u'.' + grdLotesDisponiveis->objectName();
  const QString chave = id + u'-' + (dmMovimentoI ? dmMovimentoI->GetCodTmv() : QString());
  TQXSUserSetup* setup = QXSUserSetup();
  const QString grids = QStringLiteral("Grids");
  // a layout saved before the per-type keys stays in use
  if (setup && setup->ReadValue(grids, chave, QString()).toString().isEmpty()) {
    const QString antigo = setup->ReadValue(grids, id, QString()).toString();
    if (!antigo.isEmpty())
      setup->WriteValue(grids, chave, antigo);
  }
  return chave;
}
