/*
 * Ties boxes to a movement item, lists the company's boxes under a filter, and recomputes item
 * quantities from their boxes in the database. The picking dialog reads free boxes with its own
 * query and keeps the picked ones in the movement module's box dataset, which it borrows and
 * narrows with a filter while shown. Confirming rebuilds the item's lot rows, quantity and box
 * count in the module's datasets; AcertaQtdLoteRecorte does similar sums with SQL on the stored
 * rows. The dialog needs an open movement standing on the item, as it takes the item's keys when
 * built.
 */
#include "CaixasRecortados.h"
#include "DlgFiltro.h"
#include "LotesCustom.h"
#include "MDmMovimento.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/StoredProcRegistry.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtCore/QRegularExpression>
#include <algorithm>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Boxes of the company's lots of one product that no movement holds.
const char* const kSqlDisponiveis =
    "SELECT Z.IDLOTE, C.RGLOTE, C.DESCRICAOLOTE, Z.NUMBOX, Z.QUANTIDADE, ROUND(Z.M2, 3) AS M2 "
    "FROM ZLOTEPRDAUX Z JOIN TLOTEPRD A ON A.CODCOLIGADA = Z.CODCOLIGADA AND A.IDLOTE = Z.IDLOTE "
    "JOIN ZLOTEPRDCOMPL C ON C.CODCOLIGADA = Z.CODCOLIGADA AND C.IDLOTE = Z.IDLOTE "
    "WHERE Z.CODCOLIGADA = :COLIGADA AND C.IDPRD = :IDPRD AND NOT EXISTS (SELECT 1 FROM ZITMCAIXAMOV M WHERE "
    "M.CODCOLIGADA = Z.CODCOLIGADA AND M.IDLOTE = Z.IDLOTE AND M.CAIXA = Z.NUMBOX)";

QString TextoCaixa(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome))->AsString(); }

// The rows of a grid's dataset that are marked (all with Todos), as lot and box.
QList<QPair<int, QString>> CaixasMarcadas(TQXSDBGrid* Grid, bool Todos)
{
  // Lot and box are copied out before a caller changes anything, because appending or deleting
  // records shifts the row numbers the marks stand for. A missing or closed dataset gives an empty
  // list.
  QList<QPair<int, QString>> r;
  TDataSet* d = Grid->DataSet();
  if (!d || !d->Active())
    return r;
  const QList<int> marcadas = Grid->SelectedRows();
  int i = 0;
  // The counter i is the record's zero-based place in dataset order, which is matched with the
  // grid's row numbers: with rows 0 and 2 marked, the first and third records are taken.
  for (d->First(); !d->Eof(); d->Next(), ++i)
    if (Todos || marcadas.contains(i))
      r.append({d->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(), TextoCaixa(d, "NUMBOX")});
  Grid->clearSelection();
  return r;
}

}  // namespace

QString QualificaFiltroCaixas(const QString& Clausula)
{
  // The quoted-text branch comes first and has no capture group, so a literal is consumed whole
  // and a name inside it is never captured. The lookbehind refuses a name after a letter, digit,
  // underscore or dot, and the lookahead one that goes on: M2 in "ZLOTEPRDAUX.M2" and IDLOTE in
  // "IDLOTE2" stay as they are.
  static const QRegularExpression nome(
      QStringLiteral("'[^']*'|(?<![\\w.])(CODCOLIGADA|IDLOTE|IDCAIXA|NUMBOX|QUANTIDADE|M2|PESOLIQUIDO|PESOBRUTO|IDMOV|"
                     "NUMEROMOV|CODCFO|DATAINCLUSAO|USUARIOINC|DATAUPDATE|USUARIOUPDATE|DESLOCALIZACAO)(?![\\w])"),
      QRegularExpression::CaseInsensitiveOption);
  // "NUMBOX = 'M2'" becomes "ZLOTEPRDAUX.NUMBOX = 'M2'", while DESLOCALIZACAO turns into a column
  // of the location table. That table must therefore stay joined in the query built by
  // AplicaCondicao.
  return QualificaNomesClausula(Clausula, nome, [](const QString& Coluna) {
    return Coluna.compare(QLatin1String("DESLOCALIZACAO"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("ZLOCALIZACAO.DESCRICAO")
               : QStringLiteral("ZLOTEPRDAUX.") + Coluna;
  });
}

// ---------------------------------------------------------------------------
// Box selection

TfdSelCaixaLote::TfdSelCaixaLote(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdSelCaixaLote"));
  SetCaption(QStringLiteral("Seleção de Caixas/Cavalete (Recortados)"));
  // Checked before anything is built, since the rest of the constructor reads the current item
  // through this module.
  TdmMovimento* dm = dmMovimentoI;
  if (!dm)
    throw Exception(QStringLiteral("Nenhum movimento aberto."));
  TDataSet* itm = dm->TItmMov();
  // The item's keys are copied once here. Confirma later writes the quantity to whatever item is
  // current in the module, so the module must stay on this item while the dialog is open.
  FCodColigada = CurrentCodColigada();
  FIdMov = itm->FieldByName(QStringLiteral("IDMOV"))->Value();
  FNSeqItmMov = itm->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger();
  FIdPrd = itm->FieldByName(QStringLiteral("IDPRD"))->Value();
  // Borrowed from the movement module, not owned: what this form hangs on it has to be taken off
  // again in FormClose.
  FCaixas = dm->qCaixaLote();

  auto* raiz = new QVBoxLayout(this);
  auto* corpo = new QHBoxLayout;
  raiz->addLayout(corpo, 1);
  const auto grade = [this](const char* Nome) {
    auto* g = new TQXSDBGrid(this);
    g->setObjectName(QString::fromLatin1(Nome));
    g->MultiSelect = true;
    g->NewMultiSelect = true;
    return g;
  };
  // Builds one side of the dialog and hands the new widgets back through the reference parameters.
  // Each call adds its column to the same horizontal layout, so the order of the calls sets the
  // order on screen: free boxes, buttons, picked boxes.
  const auto lista = [&](const QString& Titulo, TQXSDBGrid*& Grade, const char* NomeGrade, QLineEdit*& Pesquisa,
                         const char* NomePesquisa, QPushButton*& Buscar, const char* NomeBuscar) {
    auto* l = new QVBoxLayout;
    corpo->addLayout(l, 1);
    l->addWidget(new QLabel(Titulo, this));
    auto* barra = new QHBoxLayout;
    l->addLayout(barra);
    barra->addWidget(new QLabel(QStringLiteral("Pesquisa por Caixa:"), this));
    Pesquisa = new QLineEdit(this);
    Pesquisa->setObjectName(QString::fromLatin1(NomePesquisa));
    barra->addWidget(Pesquisa, 1);
    Buscar = AddButton(this, barra, NomeBuscar, QStringLiteral("Buscar"));
    Grade = grade(NomeGrade);
    l->addWidget(Grade, 1);
  };
  lista(QStringLiteral("Disponíveis"), gridcaixasdisp, "gridcaixasdisp", edtPesquisaDisp, "edtPesquisaDisp",
        btnBuscarDisp, "btnBuscarDisp");
  auto* meio = new QVBoxLayout;
  corpo->addLayout(meio);
  meio->addStretch();
  const auto botao = [&](const char* Nome, const QString& Texto, const QString& Dica) {
    QPushButton* b = AddButton(this, meio, Nome, Texto);
    b->setToolTip(Dica);
    return b;
  };
  SpeedButton6 = botao("SpeedButton6", QStringLiteral(">"), QStringLiteral("Selecionar Registro "));
  SpeedButton5 = botao("SpeedButton5", QStringLiteral(">>"), QStringLiteral("Selecionar Todos"));
  SpeedButton3 = botao("SpeedButton3", QStringLiteral("<"), QStringLiteral("Retornar Registro"));
  SpeedButton4 = botao("SpeedButton4", QStringLiteral("<<"), QStringLiteral("Retornar Todos"));
  meio->addStretch();
  lista(QStringLiteral("Selecionados"), GridSel, "GridSel", edtPesquisaSel, "edtPesquisaSel", btnBuscarSel,
        "btnBuscarSel");
  auto* rodape = new QHBoxLayout;
  raiz->addLayout(rodape);
  rodape->addStretch();
  btnConf = AddButton(this, rodape, "btnConf", QStringLiteral("Confirmar"));
  btnCancel = AddButton(this, rodape, "btnCancel", QStringLiteral("Cancelar"));

  qCaixas = new TQXSQuery(this);
  qCaixas->setObjectName(QStringLiteral("qCaixas"));
  qCaixas->DatabaseName = DefaultDatabaseName;
  dsCaixas = new TQXSDataSource(this);
  dsCaixas->SetDataSet(qCaixas);
  dsSel = new TQXSDataSource(this);
  dsSel->SetDataSet(FCaixas);
  gridcaixasdisp->AddColumn(QStringLiteral("RGLOTE"), QStringLiteral("Lote"));
  gridcaixasdisp->AddColumn(QStringLiteral("NUMBOX"), QStringLiteral("Caixa/Cavalete"));
  gridcaixasdisp->AddColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Unidades"));
  gridcaixasdisp->AddColumn(QStringLiteral("M2"), QStringLiteral("M2"));
  // The picked boxes keep their square metres in TOTAL, the free ones in M2; Seleciona copies one
  // into the other.
  GridSel->AddColumn(QStringLiteral("IDLOTE"), QStringLiteral("Lote"));
  GridSel->AddColumn(QStringLiteral("NUMBOX"), QStringLiteral("Caixa/Cavalete"));
  GridSel->AddColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Unidades"));
  GridSel->AddColumn(QStringLiteral("TOTAL"), QStringLiteral("M2"));
  gridcaixasdisp->SetDataSource(dsCaixas);
  GridSel->SetDataSource(dsSel);

  connect(SpeedButton6, &QPushButton::clicked, this, Guarded([this] { Seleciona(false); }));
  connect(SpeedButton5, &QPushButton::clicked, this, Guarded([this] { Seleciona(true); }));
  connect(SpeedButton3, &QPushButton::clicked, this, Guarded([this] { Retorna(false); }));
  connect(SpeedButton4, &QPushButton::clicked, this, Guarded([this] { Retorna(true); }));
  connect(btnBuscarDisp, &QPushButton::clicked, this, Guarded([this] { Busca(qCaixas, edtPesquisaDisp->text()); }));
  connect(btnBuscarSel, &QPushButton::clicked, this, Guarded([this] { Busca(FCaixas, edtPesquisaSel->text()); }));
  connect(btnConf, &QPushButton::clicked, this, Guarded([this] { btnConfClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { btnCancelClick(); }));
  // Closing and hiding both lead to FormClose, so the shared dataset is released whichever way the
  // dialog goes away; FFechado makes the second call do nothing.
  OnShow = [this](TForm*) { FormShow(); };
  OnClose = [this](TForm*, TCloseAction&) { FormClose(); };
  OnHide = [this](TForm*) { FormClose(); };
  resize(900, 480);
}

// The box dataset outlives the form, so the filter must be gone before the form is. A dialog that
// was never shown has FFechado still true and changes nothing here.
TfdSelCaixaLote::~TfdSelCaixaLote() { FormClose(); }

void TfdSelCaixaLote::FormShow()
{
  FFechado = false;
  if (!FCaixas->Active())
    FCaixas->Open();
  // the Selected list shows the boxes of the current item
  FFiltradoAntes = FCaixas->Filtered();
  // The filter captures the item number by value and not the form, so it needs nothing of the
  // dialog while the dataset calls it.
  const int seq = FNSeqItmMov;
  FCaixas->OnFilterRecord = [seq](TDataSet* D, bool& Aceita) {
    Aceita = D->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger() == seq;
  };
  // Switched off and on again so that the new filter function is applied even when the dataset was
  // already filtered.
  FCaixas->SetFiltered(false);
  FCaixas->SetFiltered(true);
  FCaixas->First();
  AbreDisponiveis();
}

void TfdSelCaixaLote::FormClose()
{
  if (FFechado)
    return;
  FFechado = true;
  qCaixas->Close();
  // A half-entered row is dropped before the filter is touched, so that it isn't left behind in
  // the movement's dataset.
  if (FCaixas->State() == dsEdit || FCaixas->State() == dsInsert)
    FCaixas->Cancel();
  // The dataset goes back with no filter function, and with Filtered on only if FormShow had found
  // it on.
  FCaixas->SetFiltered(false);
  FCaixas->OnFilterRecord = nullptr;
  if (FFiltradoAntes)
    FCaixas->SetFiltered(true);
}

void TfdSelCaixaLote::AbreDisponiveis()
{
  // the boxes already picked in this movement, for any item, are left out as lot and box
  QList<QPair<int, QString>> picadas;
  // The item filter is lifted for this walk, because a box picked for another item of the movement
  // is taken as well. It is put back before the query runs, so the right-hand list again shows one
  // item.
  FCaixas->SetFiltered(false);
  for (FCaixas->First(); !FCaixas->Eof(); FCaixas->Next())
    picadas.append({FCaixas->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(), TextoCaixa(FCaixas, "NUMBOX")});
  FCaixas->SetFiltered(true);
  FCaixas->First();
  QString sql = QLatin1String(kSqlDisponiveis);
  // The NOT EXISTS test sees only boxes stored in ZITMCAIXAMOV, so those in the dataset are
  // excluded one by one. Two picked boxes add the pairs :L0/:B0 and :L1/:B1. Lot and box are
  // tested together, since the same box number may occur in another lot.
  for (int i = 0; i < picadas.size(); ++i)
    sql += QStringLiteral(" AND NOT (Z.IDLOTE = :L%1 AND Z.NUMBOX = :B%1)").arg(i);
  sql += QStringLiteral(" ORDER BY Z.NUMBOX, A.NUMLOTE");
  qCaixas->Close();
  qCaixas->SetSQLText(sql);
  qCaixas->ParamByName(QStringLiteral("COLIGADA"))->SetAsInteger(FCodColigada);
  qCaixas->ParamByName(QStringLiteral("IDPRD"))->SetValue(FIdPrd);
  // The same index i names the parameters here and in the text above, so both loops must run over
  // the same unchanged list.
  for (int i = 0; i < picadas.size(); ++i) {
    qCaixas->ParamByName(QStringLiteral("L%1").arg(i))->SetAsInteger(picadas.at(i).first);
    qCaixas->ParamByName(QStringLiteral("B%1").arg(i))->SetAsString(picadas.at(i).second);
  }
  qCaixas->Open();
}

void TfdSelCaixaLote::Seleciona(bool Todos)
{
  const QList<QPair<int, QString>> caixas = CaixasMarcadas(gridcaixasdisp, Todos);
  for (const auto& [lote, caixa] : caixas) {
    // Locate puts the free list on the box, because its area and quantity are read from that row
    // below. A box that is no longer found is passed over.
    if (!qCaixas->Locate(QStringLiteral("IDLOTE;NUMBOX"), QVariantList{lote, caixa}))
      continue;
    FCaixas->Append();
    FCaixas->FieldByName(QStringLiteral("IDLOTE"))->SetAsInteger(lote);
    // The area arrives already rounded to three decimals by the query, and Confirma sums these
    // rounded figures.
    FCaixas->FieldByName(QStringLiteral("TOTAL"))->SetValue(qCaixas->FieldByName(QStringLiteral("M2"))->Value());
    FCaixas->FieldByName(QStringLiteral("NUMBOX"))->SetAsString(caixa);
    FCaixas->FieldByName(QStringLiteral("QUANTIDADE"))
        ->SetValue(qCaixas->FieldByName(QStringLiteral("QUANTIDADE"))->Value());
    FCaixas->FieldByName(QStringLiteral("IDPRD"))->SetValue(FIdPrd);
    FCaixas->Post();
  }
  // Read again once, after all the boxes are added: the new rows are now among the exclusions and
  // leave the free list.
  AbreDisponiveis();
}

void TfdSelCaixaLote::Retorna(bool Todos)
{
  // Boxes are found again by lot and text, not by row, since each deletion moves the rows after
  // it. The inner search starts from the first record for each box and stops after one deletion.
  // Box numbers are compared as text, so "007" and "7" are different boxes.
  const QList<QPair<int, QString>> caixas = CaixasMarcadas(GridSel, Todos);
  for (const auto& [lote, caixa] : caixas)
    for (FCaixas->First(); !FCaixas->Eof(); FCaixas->Next())
      if (FCaixas->FieldByName(QStringLiteral("IDLOTE"))->AsInteger() == lote &&
          TextoCaixa(FCaixas, "NUMBOX") == caixa) {
        FCaixas->Delete();
        break;
      }
  AbreDisponiveis();
}

void TfdSelCaixaLote::Busca(TDataSet* D, const QString& Texto)
{
  // Leaves the cursor on the first box whose number starts with the text, ignoring case: "12"
  // finds "120" if that row comes first. An empty text matches the first row. A closed, empty or
  // unmatched list ends in the message below.
  if (D->Active())
    for (D->First(); !D->Eof(); D->Next())
      if (TextoCaixa(D, "NUMBOX").startsWith(Texto, Qt::CaseInsensitive))
        return;
  throw Exception(QStringLiteral("Nenhum registro encontrado !"));
}

void TfdSelCaixaLote::btnConfClick()
{
  if (Application->MessageBox(QStringLiteral("Confirma a seleção ? "), QStringLiteral("Confirma"), MB_OKCANCEL) != IDOK)
    return;
  Confirma();
}

void TfdSelCaixaLote::btnCancelClick()
{
  if (Application->MessageBox(QStringLiteral("Confirma Cancelar ? "), QStringLiteral("Confirma"), MB_OKCANCEL) != IDOK)
    return;
  if (FCaixas->State() == dsEdit || FCaixas->State() == dsInsert)
    FCaixas->Cancel();
  Confirma();
}

// The item's lot rows, quantity and box count from the boxes it holds.
void TfdSelCaixaLote::Confirma()
{
  TDataSet* itm = dmMovimentoI->TItmMov();
  TDataSet* lotes = dmMovimentoI->DataSetPorNome(QStringLiteral("TItmLotePrd"));
  lotes->First();
  // Deleting brings the following record under the cursor, so Next is called only when the row is
  // kept; calling it in both cases would skip a row.
  while (!lotes->Eof()) {
    if (lotes->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger() == FNSeqItmMov)
      lotes->Delete();
    else
      lotes->Next();
  }
  // Gathers one total for each lot, in the order the lots first appear, and counts the boxes.
  // Boxes of 1.5 and 2.0 in lot 10 and 4.0 in lot 11 give totals of 3.5 and 4.0 and a count of 3.
  // The filter set in FormShow must still be on, or boxes of other items would be added.
  QList<QPair<int, double>> porLote;
  int conta = 0;
  for (FCaixas->First(); !FCaixas->Eof(); FCaixas->Next(), ++conta) {
    const int id = FCaixas->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
    const double total = FCaixas->FieldByName(QStringLiteral("TOTAL"))->AsFloat();
    auto it = std::find_if(porLote.begin(), porLote.end(), [id](const auto& L) { return L.first == id; });
    if (it == porLote.end())
      porLote.append({id, total});
    else
      it->second += total;
  }
  double soma = 0;
  for (const auto& [id, total] : porLote) {
    soma += total;
    lotes->Append();
    lotes->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(FCodColigada);
    lotes->FieldByName(QStringLiteral("IDMOV"))->SetValue(FIdMov);
    lotes->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(FNSeqItmMov);
    lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->SetAsFloat(total);
    lotes->FieldByName(QStringLiteral("QUANTIDADEARECEBER"))->SetAsFloat(total);
    lotes->FieldByName(QStringLiteral("IDLOTE"))->SetAsInteger(id);
    lotes->Post();
  }
  // The item may already be open for editing or be a new row; Edit is called only when it is
  // neither. With the boxes above it receives 7.5 as quantity and "3" as box count; with no boxes,
  // 0 and "0".
  if (itm->State() != dsEdit && itm->State() != dsInsert)
    itm->Edit();
  itm->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(soma);
  itm->FieldByName(QStringLiteral("CAMPOLIVRE"))->SetAsString(QString::number(conta));
  itm->Post();
  // The modal result ends a modal run; a dialog shown without one has to be closed by hand.
  SetModalResult(mrOk);
  if (!Modal())
    Close();
}

// ---------------------------------------------------------------------------
// Box list

TfvCaixas* fvCaixas = nullptr;

TfvCaixas::TfvCaixas(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvCaixas"));
  ViewCaption = QStringLiteral("Caixas/Cavaletes (Recortados)");
  SetCaption(ViewCaption);
  const char* colunas[][2] = {{"IDLOTE", "ID Lote"},
                              {"RGLOTE", "Lote"},
                              {"NUMBOX", "Caixa"},
                              {"DESCRICAOLOTE", "Material"},
                              {"QUANTIDADE", "Qtd."},
                              {"M2", "M2"},
                              {"PESOBRUTO", "P. Bruto"},
                              {"PESOLIQUIDO", "P. Liq."},
                              {"CODCFO", "Cod. Cliente"},
                              {"NUMEROMOV", "Pedido"},
                              {"DATAINCLUSAO", "Data Criação"},
                              {"DATAUPDATE", "Data Ult. Atualização"},
                              {"USUARIOINC", "Usuário Inclusão"}};
  // Field names are plain ASCII, but the titles carry accents and must be read as UTF-8.
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  // The list only shows boxes: it has no edit form, and adding and deleting rows are turned off.
  HasEditForm = false;
  CanInsert = false;
  CanDelete = false;
  btnFiltrar = new QToolButton(ToolbarAction);
  btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
  btnFiltrar->setText(QStringLiteral("Filtrar"));
  btnFiltrar->setToolTip(QStringLiteral("Filtrar"));
  btnFiltrar->setAutoRaise(true);
  ToolbarAction->layout()->addWidget(btnFiltrar);
  connect(btnFiltrar, &QToolButton::clicked, this, Guarded([this] { Filtra(); }));
  DlgFiltro = new TDlgFiltro(this);
  DlgFiltro->SetName(QStringLiteral("DlgFiltro"));
  DlgFiltro->Caption = QStringLiteral("Filtro de Caixas (Recortados)");
  DlgFiltro->TableInSelect = QStringLiteral("ZLOTEPRDAUX");
  DlgFiltro->CodAplicacao = QStringLiteral("T");
  DlgFiltro->Dateformat = QStringLiteral("mm/dd/yyyy");
  DlgFiltro->DialogStyle = dsModal;
  DlgFiltro->FiltraPorGlobais = true;
  qCaixas = new TQXSQuery(this);
  qCaixas->setObjectName(QStringLiteral("qCaixas"));
  qCaixas->DatabaseName = DefaultDatabaseName;
  resize(980, 420);
}

TfvCaixas::~TfvCaixas()
{
  // Cleared only when it points to this form, so destroying a second instance leaves the global
  // one reachable.
  if (fvCaixas == this)
    fvCaixas = nullptr;
}

void TfvCaixas::FormCreate()
{
  // Opens the query with no condition, so the list holds the company's boxes before the user is
  // asked for a filter.
  AplicaCondicao(QString());
  dsChild->SetDataSet(qCaixas);
  SetMainDataSource(dsChild);
  DlgFiltro->DataSource = dsChild;
  TfQXSView::FormCreate();
  for (QToolButton* b : {btnNovo, btnEditar, btnExcluir, btnMultiUpdate, btnExecSQL})
    if (b)
      b->setVisible(false);
}

void TfvCaixas::FormShow()
{
  TfQXSView::FormShow();
  // Asks for the filter through the button, so its guarded handler deals with an error just as it
  // does when the user clicks.
  btnFiltrar->click();
}

void TfvCaixas::FormDestroy()
{
  TfQXSView::FormDestroy();
  // The base class finishes with the dataset first; only then is the source detached from it.
  dsChild->SetDataSet(nullptr);
}

void TfvCaixas::Filtra()
{
  // Read again at each run, so the dialog works with the company that is current now.
  DlgFiltro->CodColigada = QString::number(CurrentCodColigada());
  if (!DlgFiltro->Execute())
    return;
  AplicaCondicao(DlgFiltro->Clausula);
}

void TfvCaixas::AplicaCondicao(const QString& Condicao)
{
  QString sql = QStringLiteral(
      "SELECT ZLOTEPRDAUX.IDCAIXA, ZLOTEPRDAUX.IDLOTE, ZLOTEPRDCOMPL.RGLOTE, ZLOTEPRDAUX.NUMBOX, "
      "ZLOTEPRDCOMPL.DESCRICAOLOTE, ZLOTEPRDAUX.QUANTIDADE, ZLOTEPRDAUX.M2, ZLOTEPRDAUX.PESOBRUTO, "
      "ZLOTEPRDAUX.PESOLIQUIDO, ZLOTEPRDAUX.IDMOV, ZLOTEPRDAUX.CODCFO, ZLOTEPRDAUX.NUMEROMOV, "
      "ZLOTEPRDAUX.DATAINCLUSAO, ZLOTEPRDAUX.DATAUPDATE, ZLOTEPRDAUX.USUARIOINC "
      "FROM ZLOTEPRDAUX LEFT JOIN ZLOTEPRDCOMPL ON ZLOTEPRDCOMPL.CODCOLIGADA = ZLOTEPRDAUX.CODCOLIGADA AND "
      "ZLOTEPRDCOMPL.IDLOTE = ZLOTEPRDAUX.IDLOTE "
      "LEFT JOIN ZLOCALIZACAO ON ZLOCALIZACAO.CODCOLIGADA = ZLOTEPRDCOMPL.CODCOLIGADA AND "
      "ZLOCALIZACAO.CODLOCALIZACAO = ZLOTEPRDCOMPL.CODLOCALIZACAO "
      "WHERE ZLOTEPRDAUX.CODCOLIGADA = :CODCOLIGADA");
  // The brackets keep an OR inside the company's rows: "M2 > 5 OR NUMBOX = '7'" is added as "AND
  // (ZLOTEPRDAUX.M2 > 5 OR ZLOTEPRDAUX.NUMBOX = '7')". Without them the second half would also
  // bring in other companies' boxes. Names are qualified because the joined tables share columns
  // such as IDLOTE.
  if (!Condicao.trimmed().isEmpty())
    sql += QStringLiteral(" AND (") + QualificaFiltroCaixas(Condicao) + u')';
  sql += QStringLiteral(" ORDER BY ZLOTEPRDAUX.NUMBOX, ZLOTEPRDAUX.IDLOTE");
  qCaixas->Close();
  qCaixas->SetSQLText(sql);
  qCaixas->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  qCaixas->Open();
}

// ---------------------------------------------------------------------------
// Quantities of boxed items

void AcertaQtdLoteRecorte(TDatabase* Db, int IdMov, int CodColigada)
{
  const QVariantList mov{IdMov, CodColigada};
  // The item numbers are gathered first, so the reading query has ended before the updates start.
  // Only items with at least one stored box are touched; an item without boxes keeps its quantity
  // and lot rows.
  QList<int> itens;
  ForEachSQLRecordDB(Db,
                     QStringLiteral(
                         "SELECT DISTINCT NSEQITMMOV FROM ZITMCAIXAMOV WHERE IDMOV = :A AND CODCOLIGADA = :B "
                         "AND NSEQITMMOV IS NOT NULL"),
                     mov, [&](TDataSet* D) { itens << D->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(); });
  for (int seq : itens) {
    const QVariantList item{IdMov, CodColigada, seq};
    // Removes lot rows whose lot no longer has a box in the item. The IS NOT NULL test is needed:
    // in SQL a single null inside NOT IN makes the test unknown, and nothing would be deleted. The
    // six parameters are the item's three keys given twice.
    ExecSQLCommandDB(Db,
                     QStringLiteral("DELETE FROM TITMLOTEPRD WHERE IDMOV = :A AND CODCOLIGADA = :B AND NSEQITMMOV = :C "
                                    "AND IDLOTE NOT IN (SELECT IDLOTE FROM ZITMCAIXAMOV WHERE IDMOV = :D AND "
                                    "CODCOLIGADA = :E AND NSEQITMMOV = :F AND IDLOTE IS NOT NULL)"),
                     item + item);
    QList<QPair<int, double>> lotes;
    ForEachSQLRecordDB(
        Db,
        QStringLiteral("SELECT IDLOTE, SUM(TOTAL) AS TOTAL FROM ZITMCAIXAMOV WHERE IDMOV = :A AND CODCOLIGADA = :B AND "
                       "NSEQITMMOV = :C AND IDLOTE IS NOT NULL GROUP BY IDLOTE"),
        item, [&](TDataSet* D) {
          lotes.append({D->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(),
                        D->FieldByName(QStringLiteral("TOTAL"))->AsFloat()});
        });
    // The item's quantity is the sum of its lot totals: lots with 3.5 and 4.0 give 7.5. Boxes
    // without a lot were left out above, so an item with only such boxes ends at 0 and without lot
    // rows.
    double soma = 0;
    for (const auto& [lote, total] : lotes) {
      soma += total;
      const QVariantList linha{total, total, IdMov, CodColigada, seq, lote};
      // Updates first and inserts only when no row was changed, so a lot row that exists keeps its
      // other columns and none is doubled.
      if (ExecSQLCommandDB(Db,
                           QStringLiteral(
                               "UPDATE TITMLOTEPRD SET QUANTIDADE2 = :A, QUANTIDADEARECEBER = :B WHERE IDMOV = "
                               ":C AND CODCOLIGADA = :D AND NSEQITMMOV = :E AND IDLOTE = :F"),
                           linha) == 0)
        ExecSQLCommandDB(Db,
                         QStringLiteral("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2, "
                                        "QUANTIDADEARECEBER) VALUES (:A, :B, :C, :D, :E, :F)"),
                         {CodColigada, IdMov, seq, lote, total, total});
    }
    ExecSQLCommandDB(
        Db,
        QStringLiteral("UPDATE TITMMOV SET QUANTIDADE = :A WHERE IDMOV = :B AND CODCOLIGADA = :C AND NSEQITMMOV = :D"),
        {soma, IdMov, CodColigada, seq});
  }
}

void RegistraCaixasRecortados()
{
  RegisterMenuTarget(QStringLiteral("TfvCaixas"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvCaixas), FormClassOf<TfvCaixas>(), false); });
  RegisterMenuTarget(QStringLiteral("TfdSelCaixaLote"), [] {
    if (!dmMovimentoI)
      throw Exception(QStringLiteral("Nenhum movimento aberto."));
    const int tipo =
        ExecSQLValor(QStringLiteral("SELECT TIPOPRD FROM VW_TIPOPRD4(NOLOCK) WHERE IDPRD= :A AND CODCOLIGADA=:B"),
                     {dmMovimentoI->TItmMov()->FieldByName(QStringLiteral("IDPRD"))->Value(), CurrentCodColigada()}, 0)
            .toInt();
    // A product the view doesn't know gives the default 0 and is turned away with the same warning
    // as the other kinds.
    if (tipo != 4) {
      Application->MessageBox(QStringLiteral("Somente Recortados Padronizados fazem vínculo de Caixas ! "),
                              QStringLiteral("Aviso"), MB_OK | MB_ICONWARNING);
      return;
    }
    TfdSelCaixaLote f;
    f.ShowModal();
  });
  RegisterStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE"),
                     [](TDatabase& Db, const QString&, QList<TSqlValue>& Params) {
                       // Takes the movement first and the company second, by position; the
                       // parameter names aren't looked at. The work runs on the database handed in
                       // by the caller.
                       if (Params.size() < 2)
                         throw EDatabaseError(QStringLiteral("SP_ACERTAQTDLOTERECORTE espera 2 argumentos"));
                       AcertaQtdLoteRecorte(&Db, Params.at(0).Value.toInt(), Params.at(1).Value.toInt());
                     });
}
