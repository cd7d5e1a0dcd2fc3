/*
 * Keeps the ZSUBITEM rows of one movement item and turns their summed area into that item's
 * quantity. The detail form edits the rows through a query with cached updates: BeforePost
 * computes TOTALM2 and Aplica sends what is pending to the database. The copy form marks rows of
 * another item and runs COPIASUBITEM for each, a routine registered here that ends in
 * CopiaSubItem; the detail form then reloads. A movement must be open, with the wanted item
 * current, before the detail form is created.
 */
#include "SubItens.h"
#include "MDmMovimento.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/StoredProcRegistry.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtCore/QAbstractItemModel>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// The order by ITEM is relied on: btnNovoClick takes the last row's number as the highest in use.
// The same columns are listed again in the detail form's constructor and in CopiaSubItem, so a new
// column has to go into all three.
const char* const kSqlSubItens =
    "SELECT CODCOLIGADA, IDMOV, NSEQITMMOV, ITEM, IDPRD, CODCORTE, CODTBFAT, CODMATERIAL, CODPECA, QUANTIDADE, "
    "COMPRIMENTO, ALTURA, ESPESSURA, TOTALM2, CODLEGENDA, CODACABAMENTO FROM ZSUBITEM WHERE IDMOV = :IDMOV AND "
    "NSEQITMMOV = :NSEQ AND CODCOLIGADA = :COL ORDER BY ITEM";

// Keeps four decimals, halves going away from zero: 1.23456 becomes 12345.6, rounds to 12346 and
// gives 1.2346.
double ArredondaSubItem(double V) { return std::round(V * 10000.0) / 10000.0; }

double ValorSubItem(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome))->AsFloat(); }

// The sub-items of an item with their area computed from the stored values.
TQXSQuery* ConsultaSubItens(QObject* Owner)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QStringLiteral("qSubItens"));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(QLatin1String(kSqlSubItens));
  // M2 lives in memory: it is a calculated field, absent from the SQL, that OnCalcFields fills
  // from the row's measures. Its three factors are rounded but the product is not, while the
  // stored TOTALM2 gets one more rounding in BeforePost.
  auto* m2 = new TFloatField(q);
  m2->FieldName = QStringLiteral("M2");
  m2->setObjectName(QStringLiteral("qSubItensM2"));
  m2->FieldKind = fkCalculated;
  m2->DisplayLabel = QStringLiteral("Área/M2");
  m2->SetDataSet(q);
  q->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("M2"))
        ->SetAsFloat(ArredondaSubItem(ValorSubItem(D, "COMPRIMENTO")) * ArredondaSubItem(ValorSubItem(D, "ALTURA")) *
                     ArredondaSubItem(ValorSubItem(D, "QUANTIDADE")));
  };
  return q;
}

TQXSQuery* ListaSubItem(QObject* Owner, const char* Nome, const QString& Sql)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(Sql);
  return q;
}

// Serves as first opening and as reload. The query is closed first because new parameter values
// take effect at the next Open.
void AbreSubItens(TQXSQuery* Q, int CodColigada, const QVariant& IdMov, const QVariant& NSeq)
{
  Q->Close();
  Q->ParamByName(QStringLiteral("IDMOV"))->SetValue(IdMov);
  Q->ParamByName(QStringLiteral("NSEQ"))->SetValue(NSeq);
  Q->ParamByName(QStringLiteral("COL"))->SetAsInteger(CodColigada);
  Q->Open();
}

}  // namespace

void CopiaSubItem(TDatabase* Db, int CodColigada, int IdMov, int Origem, int Destino, int Item)
{
  // A target holding items 1 to 3 gives 4, and an empty one gives 1 through COALESCE. The number
  // is read again at each call, so three copies in a row become 4, 5 and 6.
  const int proximo =
      ExecSQLValorDB(Db,
                     QStringLiteral("SELECT COALESCE(MAX(ITEM), 0) + 1 FROM ZSUBITEM WHERE CODCOLIGADA = "
                                    ":A AND IDMOV = :B AND NSEQITMMOV = :C"),
                     {CodColigada, IdMov, Destino}, 1)
          .toInt();
  // The values follow the placeholders in their order in the text: target item and new number in
  // the select list, then the four that locate the source row. CODCORTE is copied unchanged, so a
  // copied principal can join one the target already has; btnFecharClick then refuses to close
  // until one is left.
  ExecSQLCommandDB(
      Db,
      QStringLiteral(
          "INSERT INTO ZSUBITEM (CODCOLIGADA, IDMOV, NSEQITMMOV, ITEM, IDPRD, CODCORTE, CODTBFAT, CODMATERIAL, "
          "CODPECA, QUANTIDADE, COMPRIMENTO, ALTURA, ESPESSURA, TOTALM2, CODLEGENDA, CODACABAMENTO) SELECT "
          "CODCOLIGADA, IDMOV, :A, :B, IDPRD, CODCORTE, CODTBFAT, CODMATERIAL, CODPECA, QUANTIDADE, "
          "COMPRIMENTO, ALTURA, ESPESSURA, TOTALM2, CODLEGENDA, CODACABAMENTO FROM ZSUBITEM WHERE "
          "CODCOLIGADA = :C AND IDMOV = :D AND NSEQITMMOV = :E AND ITEM = :F"),
      {Destino, proximo, CodColigada, IdMov, Origem, Item});
}

// ---------------------------------------------------------------------------
// Detailing

TfDetalhaItem::TfDetalhaItem(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fDetalhaItem"));
  SetCaption(QStringLiteral("[TRIVAX] Detalhamento de Itens - Marmoraria"));
  TdmMovimento* dm = dmMovimentoI;
  if (!dm)
    throw Exception(QStringLiteral("Nenhum movimento aberto."));
  TDataSet* itm = dm->TItmMov();
  // The keys are read once, from the item current at creation, and stay fixed while the form
  // lives. Later queries and new rows use these copies and not the data module's cursor.
  FCodColigada = CurrentCodColigada();
  FIdMov = itm->FieldByName(QStringLiteral("IDMOV"))->Value();
  FNSeqItmMov = itm->FieldByName(QStringLiteral("NSEQITMMOV"))->Value();
  FIdPrd = itm->FieldByName(QStringLiteral("IDPRD"))->Value();
  FCodTb4Fat = itm->FieldByName(QStringLiteral("CODTB4FAT"))->Value();

  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QHBoxLayout;
  raiz->addLayout(barra);
  btnSalvar = AddButton(this, barra, "btnSalvar", QStringLiteral("Salvar"));
  btnNovo = AddButton(this, barra, "btnNovo", QStringLiteral("Novo Item"));
  btnApagar = AddButton(this, barra, "btnApagar", QStringLiteral("Apagar Item"));
  btnCopia = AddButton(this, barra, "btnCopia", QStringLiteral("Criar subitens a partir de cópia"));
  btnFechar = AddButton(this, barra, "btnFechar", QStringLiteral("Fechar"));
  barra->addStretch();

  qSubItens = ConsultaSubItens(this);
  // Posted rows stay in the cache until Aplica runs, which writes them with the three statements
  // built below.
  qSubItens->SetCachedUpdates(true);
  auto* u = new TQXSUpdateSQL(qSubItens);
  const QString colunas = QStringLiteral(
      "CODCOLIGADA, IDMOV, NSEQITMMOV, ITEM, IDPRD, CODCORTE, CODTBFAT, CODMATERIAL, CODPECA, QUANTIDADE, COMPRIMENTO, "
      "ALTURA, ESPESSURA, TOTALM2, CODLEGENDA, CODACABAMENTO");
  QStringList marcas, sets;
  // From the column ITEM come the marker ":ITEM" for the INSERT and the pair "ITEM = :ITEM" for
  // the UPDATE. The split is on comma plus blank, so the list above must keep that exact
  // separator, also where its string pieces meet.
  for (const QString& c : colunas.split(QStringLiteral(", "))) {
    marcas << u':' + c;
    sets << c + QStringLiteral(" = :") + c;
  }
  // The OLD_ parameters carry the values the row had when read, so a row whose ITEM was edited is
  // still found under its former number.
  const QString chave = QStringLiteral(
      "CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = :OLD_IDMOV AND NSEQITMMOV = :OLD_NSEQITMMOV AND ITEM = :OLD_ITEM");
  u->InsertSQL = {QStringLiteral("INSERT INTO ZSUBITEM (%1) VALUES (%2)").arg(colunas, marcas.join(u','))};
  u->ModifySQL = {QStringLiteral("UPDATE ZSUBITEM SET %1 WHERE %2").arg(sets.join(u','), chave)};
  u->DeleteSQL = {QStringLiteral("DELETE FROM ZSUBITEM WHERE %1").arg(chave)};
  qSubItens->SetUpdateObject(u);
  // Recomputed at each post, so the stored area follows the measures: 1.5 by 0.6 with quantity 2
  // stores 1.8. btnFecharClick adds up this column.
  qSubItens->BeforePost = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("TOTALM2"))
        ->SetAsFloat(ArredondaSubItem(ArredondaSubItem(ValorSubItem(D, "COMPRIMENTO")) *
                                      ArredondaSubItem(ValorSubItem(D, "ALTURA")) *
                                      ArredondaSubItem(ValorSubItem(D, "QUANTIDADE"))));
  };
  // A deletion does not wait for the save button. Both handlers go through Aplica, which also
  // sends other posted rows still in the cache.
  qSubItens->AfterDelete = [this](TDataSet*) { Aplica(); };
  qSubItens->AfterCancel = [this](TDataSet*) { Aplica(); };
  dsSubItens = new TQXSDataSource(this);
  dsSubItens->SetDataSet(qSubItens);

  qTTB4 =
      ListaSubItem(this, "qTTB4", QStringLiteral("SELECT * FROM TTB4(NOLOCK) WHERE CODCOLIGADA=:A ORDER BY DESCRICAO"));
  qPecas = ListaSubItem(this, "qPecas", QStringLiteral("SELECT ID, DESCRICAO FROM ZTIPOPECA ORDER BY DESCRICAO"));
  qAcabamentos = ListaSubItem(this, "qAcabamentos",
                              QStringLiteral("SELECT ID, DESCRICAO FROM ZTIPOACABAMENTO ORDER BY DESCRICAO"));

  Grid = new TQXSDBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  raiz->addWidget(Grid, 1);
  const char* colunasGrade[][2] = {{"CODCORTE", "Principal"},       {"ITEM", "Item"},
                                   {"CODTBFAT", "Material"},        {"CODPECA", "Denominação"},
                                   {"QUANTIDADE", "Qtd. Unidades"}, {"CODLEGENDA", "Legenda"},
                                   {"COMPRIMENTO", "Comprimento"},  {"ALTURA", "Altura"},
                                   {"ESPESSURA", "Espessura"},      {"M2", "M2"},
                                   {"CODACABAMENTO", "Acabamento"}};
  for (const auto& c : colunasGrade)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  // The result is used without a check, so the column has to be added before this line.
  GetColumnByFieldName(Grid, QStringLiteral("CODCORTE"))->SimNao = true;
  Grid->SetDataSource(dsSubItens);

  // the current row's cells
  auto* campos = new QFormLayout;
  raiz->addLayout(campos);
  chkPrincipal = new TQXSDBCheckBox(this);
  chkPrincipal->setObjectName(QStringLiteral("chkPrincipal"));
  chkPrincipal->SetCaption(QStringLiteral("Principal"));
  // These values must agree with the rest of the form: the closing check looks for codcorte='1',
  // and btnNovoClick starts a row with 0.
  chkPrincipal->ValueChecked = QStringLiteral("1");
  chkPrincipal->ValueUnchecked = QStringLiteral("0");
  chkPrincipal->SetDataSource(dsSubItens);
  chkPrincipal->SetDataField(QStringLiteral("CODCORTE"));
  campos->addRow(chkPrincipal);
  // Each combo joins two sources: the list query, which gives the descriptions and the key, and
  // the sub-item row, whose field receives the chosen key. The names of key and field may differ,
  // as with CODTB4FAT and CODTBFAT for the material.
  const auto lista = [&](const char* Nome, const QString& Rotulo, const char* Campo, TQXSQuery* Q, const char* Chave) {
    auto* c = new TQXSDBLookupComboBox(this);
    c->setObjectName(QString::fromLatin1(Nome));
    auto* fonte = new TQXSDataSource(this);
    fonte->SetDataSet(Q);
    c->SetListSource(fonte);
    c->SetKeyField(QString::fromLatin1(Chave));
    c->SetListField(QStringLiteral("DESCRICAO"));
    c->SetDataSource(dsSubItens);
    c->SetDataField(QString::fromLatin1(Campo));
    campos->addRow(Rotulo, c);
    return c;
  };
  const auto edita = [&](const char* Nome, const QString& Rotulo, const char* Campo) {
    auto* e = new TQXSDBEdit(this);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsSubItens);
    e->SetDataField(QString::fromLatin1(Campo));
    campos->addRow(Rotulo, e);
    return e;
  };
  cbMaterial = lista("cbMaterial", QStringLiteral("Material"), "CODTBFAT", qTTB4, "CODTB4FAT");
  cbDenominacao = lista("cbDenominacao", QStringLiteral("Denominação"), "CODPECA", qPecas, "ID");
  edtQuantidade = edita("edtQuantidade", QStringLiteral("Qtd. Unidades"), "QUANTIDADE");
  edtLegenda = edita("edtLegenda", QStringLiteral("Legenda"), "CODLEGENDA");
  edtComprimento = edita("edtComprimento", QStringLiteral("Comprimento"), "COMPRIMENTO");
  edtAltura = edita("edtAltura", QStringLiteral("Altura"), "ALTURA");
  edtEspessura = edita("edtEspessura", QStringLiteral("Espessura"), "ESPESSURA");
  cbAcabamento = lista("cbAcabamento", QStringLiteral("Acabamento"), "CODACABAMENTO", qAcabamentos, "ID");

  connect(btnSalvar, &QPushButton::clicked, this, Guarded([this] { btnSalvarClick(); }));
  connect(btnNovo, &QPushButton::clicked, this, Guarded([this] { btnNovoClick(); }));
  connect(btnApagar, &QPushButton::clicked, this, Guarded([this] { btnApagarClick(); }));
  connect(btnCopia, &QPushButton::clicked, this, Guarded([this] { btnCopiaClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, Guarded([this] { btnFecharClick(); }));
  // The constructor leaves the queries closed; they are opened when the form is shown.
  OnShow = [this](TForm*) { Abre(); };
  resize(1000, 560);
}

TfDetalhaItem::~TfDetalhaItem() = default;

void TfDetalhaItem::Abre()
{
  AbreSubItens(qSubItens, FCodColigada, FIdMov, FNSeqItmMov);
  qTTB4->Close();
  qTTB4->ParamByName(QStringLiteral("A"))->SetAsInteger(FCodColigada);
  qTTB4->Open();
  for (TQXSQuery* q : {qPecas, qAcabamentos}) {
    q->Close();
    q->Open();
  }
}

// Returns at once when nothing is pending, so handlers can call it without testing first.
// CommitUpdates comes after ApplyUpdates and empties the cache; without it the rows just written
// would still count as pending.
void TfDetalhaItem::Aplica()
{
  if (!qSubItens->UpdatesPending())
    return;
  qSubItens->ApplyUpdates();
  qSubItens->CommitUpdates();
}

void TfDetalhaItem::btnSalvarClick()
{
  // A row still being typed is not yet in the cache. Posting it runs BeforePost and puts it there
  // for Aplica; outside these two states there is nothing to post.
  if (qSubItens->State() == dsEdit || qSubItens->State() == dsInsert)
    qSubItens->Post();
  Aplica();
}

void TfDetalhaItem::btnNovoClick()
{
  // Numbers the new row after the last one: with items 1, 2 and 5 it gets 6, and in an empty list
  // 1. Gaps are not filled.
  qSubItens->Last();
  const int ultimo = qSubItens->IsEmpty() ? 0 : qSubItens->FieldByName(QStringLiteral("ITEM"))->AsInteger();
  qSubItens->Append();
  const auto campo = [this](const char* Nome) { return qSubItens->FieldByName(QString::fromLatin1(Nome)); };
  campo("ITEM")->SetAsInteger(ultimo + 1);
  // The key fields have no editor on the form, so they are set here; without them the row would
  // not belong to this item when it is read back.
  campo("IDMOV")->SetValue(FIdMov);
  campo("CODCOLIGADA")->SetAsInteger(FCodColigada);
  campo("NSEQITMMOV")->SetValue(FNSeqItmMov);
  campo("IDPRD")->SetValue(FIdPrd);
  campo("CODTBFAT")->SetValue(FCodTb4Fat);
  campo("CODCORTE")->SetAsInteger(0);
}

void TfDetalhaItem::btnApagarClick()
{
  // A row that was never posted has nothing to delete, so its insertion is cancelled instead.
  if (qSubItens->State() == dsInsert) {
    qSubItens->Cancel();
    return;
  }
  if (!qSubItens->IsEmpty())
    qSubItens->Delete();
}

void TfDetalhaItem::btnCopiaClick()
{
  {
    // The inner block destroys the copy form, with its query and grid, before the list is
    // reloaded. The reload runs whatever the result was, as the copies are written straight to the
    // table.
    TfCopiaSubitem f(FCodColigada, FIdMov, FNSeqItmMov.toInt(), this);
    f.ShowModal();
  }
  Abre();
}

// Closes only with exactly one principal sub-item, then sets the item's quantity to the total
// area. The checks and the sum read the table and not the grid, so they work on what Aplica has
// written. A failed check throws before the item is changed and leaves the form open.
void TfDetalhaItem::btnFecharClick()
{
  const QVariantList chave{FIdMov, FNSeqItmMov, FCodColigada};
  if (ExecSQLValor(QStringLiteral("select 1 from zsubitem(nolock) where idmov=:a and nseqitmmov=:b and "
                                  "codcoligada=:c and codcorte='1' "),
                   chave, 0)
          .toInt() == 0)
    throw Exception(QStringLiteral("Selecione o Sub-Item principal"));
  if (ExecSQLValor(QStringLiteral("select count(codcorte) from zsubitem(nolock) where idmov=:a and nseqitmmov=:b and "
                                  "codcoligada=:c and codcorte='1' "),
                   chave, 0)
          .toInt() > 1)
    throw Exception(QStringLiteral("Selecione apenas um Sub-Item principal"));
  TDataSet* itm = dmMovimentoI->TItmMov();
  // Edit is called just when the item is not yet being edited or inserted, so changes already
  // begun are kept. The item is not posted here; that is left to whoever edits the movement.
  if (itm->State() != dsEdit && itm->State() != dsInsert)
    itm->Edit();
  // Rows with TOTALM2 of 1.8 and 0.45 give a quantity of 2.25.
  itm->FieldByName(QStringLiteral("QUANTIDADE"))
      ->SetAsFloat(ExecSQLValor(QStringLiteral("SELECT SUM(TOTALM2) FROM ZSUBITEM(NOLOCK) WHERE IDMOV=:A AND "
                                               "NSEQITMMOV=:B AND CODCOLIGADA=:C"),
                                chave, 0)
                       .toDouble());
  // The modal result ends a modal run; a form shown without ShowModal has to be closed explicitly.
  SetModalResult(mrOk);
  if (!Modal())
    Close();
}

// ---------------------------------------------------------------------------
// Copy

TfCopiaSubitem::TfCopiaSubitem(int CodColigada, const QVariant& IdMov, int NSeqItmMov, QWidget* Owner)
    : TForm(Owner), FCodColigada(CodColigada), FIdMov(IdMov), FNSeqItmMov(NSeqItmMov)
{
  SetName(QStringLiteral("fCopiaSubitem"));
  SetCaption(QStringLiteral("Cópia de Itens - Marmoraria"));
  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  raiz->addLayout(topo);
  topo->addWidget(new QLabel(QStringLiteral("Item"), this));
  cbItem = new QComboBox(this);
  cbItem->setObjectName(QStringLiteral("cbItem"));
  topo->addWidget(cbItem, 1);
  qSubItens = ConsultaSubItens(this);
  dsSubItens = new TQXSDataSource(this);
  dsSubItens->SetDataSet(qSubItens);
  Grid = new TQXSDBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  // the marked rows are the sub-items to copy
  Grid->MultiSelect = true;
  Grid->NewMultiSelect = true;
  Grid->AddColumn(QStringLiteral("ITEM"), QStringLiteral("Item"));
  Grid->AddColumn(QStringLiteral("CODCORTE"), QStringLiteral("Principal"));
  GetColumnByFieldName(Grid, QStringLiteral("CODCORTE"))->SimNao = true;
  for (const char* c : {"CODTBFAT", "QUANTIDADE", "CODLEGENDA", "COMPRIMENTO", "ALTURA", "ESPESSURA", "M2"})
    Grid->AddColumn(QString::fromLatin1(c));
  Grid->SetDataSource(dsSubItens);
  raiz->addWidget(Grid, 1);
  auto* botoes = new QHBoxLayout;
  raiz->addLayout(botoes);
  botoes->addStretch();
  btnCopiar = AddButton(this, botoes, "btnCopiar", QStringLiteral("Copiar"));
  btnFechar = AddButton(this, botoes, "btnFechar", QStringLiteral("Fechar"));

  // The entries are the numbers from 1 to the count of the movement's items, without the current
  // one: with four items and item 2 current, the list is 1, 3 and 4. With no movement open it
  // stays empty.
  const int itens = dmMovimentoI ? dmMovimentoI->TItmMov()->RecordCount() : 0;
  for (int i = 1; i <= itens; ++i)
    if (i != FNSeqItmMov)
      cbItem->addItem(QString::number(i));
  // Done before the signal is connected, so Escolhe does not run until the user picks an item.
  cbItem->setCurrentIndex(-1);
  connect(cbItem, &QComboBox::currentIndexChanged, this, Guarded([this] { Escolhe(); }));
  connect(btnCopiar, &QPushButton::clicked, this, Guarded([this] { btnCopiarClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, Guarded([this] {
            SetModalResult(mrCancel);
            if (!Modal())
              Close();
          }));
  resize(760, 400);
}

TfCopiaSubitem::~TfCopiaSubitem() = default;

// Loads the chosen item's sub-items and marks the principal ones. Marks are set by row position,
// so the dataset's order and the grid's must be the same.
void TfCopiaSubitem::Escolhe()
{
  if (cbItem->currentIndex() < 0)
    return;
  AbreSubItens(qSubItens, FCodColigada, FIdMov, cbItem->currentText().toInt());
  // the main sub-item starts marked
  QList<int> principais;
  // Counts positions from 0 along with the cursor: if the second row is the principal one, the
  // list holds 1.
  int i = 0;
  for (qSubItens->First(); !qSubItens->Eof(); qSubItens->Next(), ++i)
    if (qSubItens->FieldByName(QStringLiteral("CODCORTE"))->AsInteger() == 1)
      principais << i;
  qSubItens->First();
  // The model may load its rows in portions, and a row not loaded yet has no valid index to
  // select. Fetching until nothing is left makes every position reachable.
  QAbstractItemModel* m = Grid->model();
  while (m->canFetchMore({}))
    m->fetchMore({});
  Grid->clearSelection();
  for (int linha : principais)
    Grid->selectionModel()->select(m->index(linha, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Turns the marked positions into ITEM numbers and runs the copy routine for each. If no item was
// chosen, the query was never opened and the copying is passed over.
void TfCopiaSubitem::btnCopiarClick()
{
  if (qSubItens->Active()) {
    // Read before the walk below, because moving the cursor can disturb the grid's marks. Marked
    // positions 0 and 2 over items 1, 2 and 5 give 1 and 5.
    const QList<int> marcadas = Grid->SelectedRows();
    QList<int> itens;
    int i = 0;
    for (qSubItens->First(); !qSubItens->Eof(); qSubItens->Next(), ++i)
      if (marcadas.contains(i))
        itens << qSubItens->FieldByName(QStringLiteral("ITEM"))->AsInteger();
    const int origem = cbItem->currentText().toInt();
    // The argument order is the one the registered routine unpacks: company, movement, source
    // item, target item, sub-item.
    for (int item : itens)
      ExecSQLCommand(QStringLiteral("EXEC DBO.COPIASUBITEM :A,:B,:C,:D,:E"),
                     {FCodColigada, FIdMov, origem, FNSeqItmMov, item});
  }
  SetModalResult(mrOk);
  if (!Modal())
    Close();
}

void RegistraSubItens()
{
  // The form is built at each call, so it picks up the item that is current at that moment.
  RegisterMenuTarget(QStringLiteral("TfDetalhaItem"), [] {
    TfDetalhaItem f;
    f.ShowModal();
  });
  RegisterStoredProc(QStringLiteral("COPIASUBITEM"), [](TDatabase& Db, const QString&, QList<TSqlValue>& Params) {
    // Keeps the at() calls below within range; arguments beyond the fifth are ignored.
    if (Params.size() < 5)
      throw EDatabaseError(QStringLiteral("COPIASUBITEM espera 5 argumentos"));
    CopiaSubItem(&Db, Params.at(0).Value.toInt(), Params.at(1).Value.toInt(), Params.at(2).Value.toInt(),
                 Params.at(3).Value.toInt(), Params.at(4).Value.toInt());
  });
}
