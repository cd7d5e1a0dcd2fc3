/*
 * Links movements to the selected lots and spreads each movement's value over its lots as
 * production cost. The links are rows of ZCOMPOSICAOCUSTO; the button handlers insert or delete
 * them and then call CompoeCusto, which reaches VmCompoeCusto through the routine name registered
 * at the end. That routine works only on lots still linked to the movement, so lots that lose a
 * link are updated separately. The lots are taken from the lot module's selection when the form is
 * built and do not change afterwards.
 */
#include "VincMov.h"
#include "DlgFiltro.h"
#include "MDMovimentoServ.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/StoredProcRegistry.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "mLotesCustom.h"
#include "ui/Dialogs.h"
#include <QtGui/QPalette>
#include <QtCore/QDateTime>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QSet>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <cmath>

namespace {

// Ends inside the WHERE clause, so that further conditions can be appended with AND, as the
// constructor and the filter do.
const QString kSqlMovimentos = QStringLiteral(
    "SELECT CODTMV, IDMOV, DATAEMISSAO, VALORLIQUIDO, NUMEROMOV, NOMEFANTASIA FROM TMOVR(NOLOCK) WHERE "
    "CODCOLIGADA=:COLIGADA");

QList<QVariantList> VmLinhas(TDatabase& Db, const QString& Sql, const QList<TSqlValue>& Valores)
{
  QList<QVariantList> linhas;
  auto c = Db.OpenCursor(Sql, Valores);
  // The body is empty because Fetch itself hands the rows to the list, up to 256 at a time, until
  // it returns false.
  while (c->Fetch(256, linhas)) {
  }
  return linhas;
}

// SP_COMPOECUSTO coligada, movimento: the movement's value shared among its linked lots by
// their net quantity, in cents, the rounding left on the last lot; then their costs.
void VmCompoeCusto(TDatabase& Db, const QString&, QList<TSqlValue>& Params)
{
  if (Params.size() < 2)
    throw EDatabaseError(QStringLiteral("SP_COMPOECUSTO espera 2 argumentos"));
  const TSqlValue coligada{Params.at(0).Value, ftInteger}, mov{Params.at(1).Value, ftInteger};
  // The left join keeps a lot without a complement row, with quantity 0. The order by lot fixes
  // which lot comes last and takes the rounding, so repeated runs give the same shares.
  const QList<QVariantList> lotes =
      VmLinhas(Db,
               QStringLiteral("SELECT C.IDLOTE, C.VALORMOV, ISNULL(Z.QUANTIDADELIQUIDA, 0) FROM ZCOMPOSICAOCUSTO C "
                              "LEFT JOIN ZLOTEPRDCOMPL Z ON Z.CODCOLIGADA = C.CODCOLIGADA AND Z.IDLOTE = C.IDLOTE "
                              "WHERE C.CODCOLIGADA = ? AND C.IDMOV = ? ORDER BY C.IDLOTE"),
               {coligada, mov});
  // With no link left there is nothing to share, and no lot's cost is touched.
  if (lotes.isEmpty())
    return;
  // Negative quantities count as zero, here and in the weight below, so the weights add up to 1.
  double total = 0;
  for (const QVariantList& l : lotes)
    total += std::max(l.at(2).toDouble(), 0.0);
  // The value is read from the first link, on the premise that a movement's links all carry the
  // same VALORMOV. Whole cents keep the shares exact.
  const qint64 centavos = std::llround(lotes.first().at(1).toDouble() * 100);
  qint64 repartido = 0;
  for (int i = 0; i < lotes.size(); ++i) {
    const QVariantList& l = lotes.at(i);
    // When no lot has a positive quantity, the value is split evenly.
    const double peso = total > 0 ? std::max(l.at(2).toDouble(), 0.0) / total : 1.0 / lotes.size();
    // The last lot gets what remains, so the shares add up to the whole: 100.00 over three equal
    // lots is 10000 cents, split into 3333, 3333 and 3334.
    const qint64 parte = i == lotes.size() - 1 ? centavos - repartido : std::llround(centavos * peso);
    repartido += parte;
    Db.Execute(QStringLiteral("UPDATE ZCOMPOSICAOCUSTO SET VALORRATEIO = ? WHERE CODCOLIGADA = ? AND IDMOV = ? AND "
                              "IDLOTE = ?"),
               {TSqlValue{double(parte) / 100, ftFloat}, coligada, mov, TSqlValue{l.at(0), ftInteger}});
  }
  // A lot's cost is the sum of its shares from all its movements, not just this one, so it is
  // computed after the new shares are stored.
  Db.Execute(QStringLiteral("UPDATE ZLOTEPRDCOMPL SET CUSTOPRODUCAO = (SELECT ISNULL(SUM(C.VALORRATEIO), 0) FROM "
                            "ZCOMPOSICAOCUSTO C WHERE C.CODCOLIGADA = ZLOTEPRDCOMPL.CODCOLIGADA AND C.IDLOTE = "
                            "ZLOTEPRDCOMPL.IDLOTE) WHERE CODCOLIGADA = ? AND IDLOTE IN (SELECT IDLOTE FROM "
                            "ZCOMPOSICAOCUSTO WHERE CODCOLIGADA = ? AND IDMOV = ?)"),
             {coligada, coligada, mov});
}

}  // namespace

void CompoeCusto(int CodColigada, int IdMov)
{
  ExecSQLCommand(QStringLiteral("EXEC DBO.SP_COMPOECUSTO :codcoligada, :idmov "), {CodColigada, IdMov});
}

// For lots that VmCompoeCusto no longer reaches because their link is gone. A lot without links
// gets 0 through ISNULL. Company and lot are passed twice, once for the subquery and once for the
// row to update.
void AtualizaCustoLote(int CodColigada, int IdLote)
{
  ExecSQLCommand(QStringLiteral("UPDATE ZLOTEPRDCOMPL SET CUSTOPRODUCAO=(SELECT ISNULL(SUM(VALORRATEIO),0) FROM "
                                "ZCOMPOSICAOCUSTO(NOLOCK) WHERE CODCOLIGADA=:A AND IDLOTE=:B) WHERE CODCOLIGADA=:C "
                                "AND IDLOTE=:D"),
                 {CodColigada, IdLote, CodColigada, IdLote});
}

TfVincMov::TfVincMov(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fVincMov"));
  SetCaption(QStringLiteral("Composição de Custos - Vínculos de Movimentos"));
  FCodColigada = CurrentCodColigada();
  auto* layout = new QVBoxLayout(this);
  auto* botoes = new QHBoxLayout;
  layout->addLayout(botoes);
  const auto botao = [&](const char* Nome, const QString& Texto) {
    auto* b = new QPushButton(Texto, this);
    b->setObjectName(QString::fromLatin1(Nome));
    botoes->addWidget(b);
    return b;
  };
  btnFiltro = botao("btnFiltro", QStringLiteral("Filtro"));
  btnVincular = botao("btnVincular", QStringLiteral("Vincular"));
  btnDesvincular = botao("btnDesvincular", QStringLiteral("Desvincular Movimentos Selecionados"));
  btnDesvincularTodos =
      botao("btnDesvincularTodos", QStringLiteral("Desvincular todos os Movimentos dos lotes selecionados"));
  botoes->addStretch();
  btnFechar = botao("btnFechar", QStringLiteral("Fechar"));

  qMov = new TQXSQuery(this);
  qMov->setObjectName(QStringLiteral("qMov"));
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  qMov->DatabaseName = db->DatabaseName;
  qMov->SetSQLText(kSqlMovimentos);
  dsMov = new TQXSDataSource(this);
  dsMov->SetDataSet(qMov);
  Grid = new TQXSDBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->MultiSelect = true;
  Grid->NewMultiSelect = true;
  Grid->ReadOnly = true;
  const char* colunas[][2] = {{"CODTMV", "Tipo Mov"},       {"IDMOV", "Id. Mov."},   {"DATAEMISSAO", "Data Emissão"},
                              {"VALORLIQUIDO", "Vlr Mov."}, {"NUMEROMOV", "Número"}, {"NOMEFANTASIA", "Fornecedor"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  Grid->SetSortColumns(true);
  // every second row light blue with black text; marked rows highlighted with white text
  Grid->setAlternatingRowColors(true);
  QPalette cores = Grid->palette();
  cores.setColor(QPalette::AlternateBase, QColor(230, 242, 255));
  cores.setColor(QPalette::Text, Qt::black);
  cores.setColor(QPalette::HighlightedText, Qt::white);
  Grid->setPalette(cores);
  Grid->SetDataSource(dsMov);
  layout->addWidget(Grid, 1);

  DlgFiltro = new TDlgFiltro(this);
  DlgFiltro->SetName(QStringLiteral("DlgFiltro"));
  DlgFiltro->Caption = QStringLiteral("Filtro");
  DlgFiltro->CodAplicacao = QStringLiteral("T");
  DlgFiltro->Dateformat = QStringLiteral("mm/dd/yyyy");
  DlgFiltro->TableInSelect = QStringLiteral("TMOVR");
  DlgFiltro->DialogStyle = dsModal;
  DlgFiltro->UserMode = umGlobal;
  DlgFiltro->CodColigada = QString::number(FCodColigada);
  DlgFiltro->DataSource = dsMov;
  // empty until the first filter, its fields already typed for the filter's conditions
  qMov->SetSQLText(kSqlMovimentos + QStringLiteral(" AND 1=0"));
  qMov->ParamByName(QStringLiteral("COLIGADA"))->SetAsInteger(FCodColigada);
  qMov->Open();

  connect(btnFiltro, &QPushButton::clicked, this, Guarded([this] { btnFiltroClick(); }));
  connect(btnVincular, &QPushButton::clicked, this, Guarded([this] { btnVincularClick(); }));
  connect(btnDesvincular, &QPushButton::clicked, this, Guarded([this] { btnDesvincularClick(); }));
  connect(btnDesvincularTodos, &QPushButton::clicked, this, Guarded([this] { btnDesvincularTodosClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
  resize(900, 480);

  // Without the lot module the list stays empty, and the loops over lots in the handlers do
  // nothing.
  if (dmLotesCustom) {
    TClientDataSet* s = dmLotesCustom->cdsSelecao;
    for (s->First(); !s->Eof(); s->Next())
      FLotes << s->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
  }
}

TfVincMov::~TfVincMov() = default;

void TfVincMov::btnFiltroClick()
{
  // The user is set before each run and not once in the constructor. A cancelled dialog or an
  // empty condition leaves the present rows in place.
  DlgFiltro->User = QXSApplication()->GetCodUsuario();
  if (!DlgFiltro->Execute())
    return;
  const QString condicao = DlgFiltro->Clausula.trimmed();
  if (condicao.isEmpty())
    return;
  qMov->Close();
  qMov->SetSQLText(kSqlMovimentos + QStringLiteral(" AND ") + condicao);
  qMov->ParamByName(QStringLiteral("COLIGADA"))->SetAsInteger(FCodColigada);
  qMov->Open();
}

// Turns the grid's marked positions into movement numbers. It throws when nothing is marked, so
// the handlers get a non-empty list and end before asking for confirmation.
QList<int> TfVincMov::MovimentosMarcados()
{
  const QList<int> marcadas = Grid->SelectedRows();
  if (marcadas.isEmpty() || !qMov->Active())
    throw Exception(QStringLiteral("Selecione ao menos um tipo de movimento !"));
  QList<int> movs;
  // The walk moves the dataset's cursor, so the current record is noted here and restored
  // afterwards; an empty dataset has none to restore.
  const int atual = qMov->RecNo();
  int i = 0;
  for (qMov->First(); !qMov->Eof(); qMov->Next(), ++i)
    if (marcadas.contains(i))
      movs << qMov->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  if (atual > 0)
    qMov->SetRecNo(atual);
  // the walk rebuilt the rows: the marks stay as the user left them
  for (int r : marcadas)
    Grid->selectionModel()->select(Grid->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  return movs;
}

void TfVincMov::btnVincularClick()
{
  const QList<int> movs = MovimentosMarcados();
  if (Application->MessageBox(QStringLiteral("Confirma o vínculo destes movimentos a estes lotes ?"),
                              QStringLiteral("Confirmação"), MB_OKCANCEL) != IDOK)
    return;
  const QString usuario = QXSApplication()->GetCodUsuario();
  EmTransacaoMov([&] {
    for (int mov : movs) {
      // Value and type are read once per movement and stored in each new link, so the links of one
      // run carry the same amount.
      const QVariant valor =
          ExecSQLValor(QStringLiteral("SELECT VALORLIQUIDO FROM TMOV(NOLOCK) WHERE CODCOLIGADA=:A AND IDMOV=:B"),
                       {FCodColigada, mov}, QVariant());
      const QVariant tipo =
          ExecSQLValor(QStringLiteral("SELECT CODTMV FROM TMOV(NOLOCK) WHERE CODCOLIGADA=:A AND IDMOV=:B"),
                       {FCodColigada, mov}, QVariant());
      for (int lote : FLotes) {
        // a link that exists already is kept as it is
        if (ExistsSQL(QStringLiteral("SELECT 1 FROM ZCOMPOSICAOCUSTO WHERE CODCOLIGADA=:A AND IDMOV=:B AND "
                                     "IDLOTE=:C"),
                      {FCodColigada, mov, lote}))
          continue;
        ExecSQLCommand(QStringLiteral(
                           "INSERT INTO  ZCOMPOSICAOCUSTO (CODCOLIGADA, IDMOV, "
                           "IDLOTE,VALORMOV,CODTMV,USUARIOVINCULO,DATAVINCULO) VALUES(:A,:B,:C,:D,:E,:F,:G)  "),
                       {FCodColigada, mov, lote, valor, tipo, usuario, QDateTime::currentDateTime()});
      }
      // Runs after the loop over the lots, because each share depends on the full set of linked
      // lots.
      CompoeCusto(FCodColigada, mov);
    }
  });
}

void TfVincMov::btnDesvincularClick()
{
  const QList<int> movs = MovimentosMarcados();
  if (Application->MessageBox(QStringLiteral("Confirma o DESVÍNCULO destes movimentos a estes lotes ?"),
                              QStringLiteral("Confirmação"), MB_OKCANCEL) != IDOK)
    return;
  EmTransacaoMov([&] {
    for (int mov : movs) {
      // The deletion covers every pair of marked movement and selected lot; a pair that was never
      // linked deletes nothing.
      for (int lote : FLotes)
        ExecSQLCommand(QStringLiteral("DELETE FROM  ZCOMPOSICAOCUSTO WHERE IDLOTE=:IDLOTE AND IDMOV=:IDMOV AND "
                                      "CODCOLIGADA=:COLIGADA  "),
                       {lote, mov, FCodColigada});
      // The lots that stay linked now divide the whole value. If two lots had 50.00 each and one
      // is unlinked, the other gets 100.00.
      CompoeCusto(FCodColigada, mov);
    }
    // the lots left by the movements keep the shares of their other links
    for (int lote : FLotes)
      AtualizaCustoLote(FCodColigada, lote);
  });
}

// Needs no marked rows: it starts from the lots and finds their movements itself.
void TfVincMov::btnDesvincularTodosClick()
{
  if (Application->MessageBox(
          QStringLiteral(" Este botão retira o vínculo de todos os movimentos atrelados aos lotes selecionados.") +
              u'\n' + QStringLiteral(" Confirma esta operação ?"),
          QStringLiteral("Confirmação"), MB_OKCANCEL | MB_ICONERROR) != IDOK)
    return;
  Screen->SetCursor(crHourGlass);
  // The destructor puts the normal cursor back on leaving the method, also when an exception
  // passes through.
  struct TVoltaCursor {
    ~TVoltaCursor() { Screen->SetCursor(crDefault); }
  } volta;
  EmTransacaoMov([&] {
    // The movements are collected before the links are deleted, since afterwards they could not be
    // found. The set keeps a movement shared by several lots from being recomputed twice.
    QSet<int> movs;
    for (int lote : FLotes) {
      auto q =
          OpenSQLQuery(QStringLiteral("SELECT IDMOV FROM ZCOMPOSICAOCUSTO(NOLOCK) WHERE IDLOTE=:A AND CODCOLIGADA=:B"),
                       {lote, FCodColigada});
      for (; !q->Eof(); q->Next())
        movs.insert(q->Fields(0)->AsInteger());
    }
    for (int lote : FLotes) {
      ExecSQLCommand(QStringLiteral("DELETE FROM  ZCOMPOSICAOCUSTO WHERE IDLOTE=:IDLOTE AND CODCOLIGADA=:COLIGADA  "),
                     {lote, FCodColigada});
      // With all its links gone a lot has no shares to sum, so its cost is set to 0 directly.
      ExecSQLCommand(QStringLiteral("UPDATE ZLOTEPRDCOMPL SET CUSTOPRODUCAO=0 WHERE IDLOTE=:IDLOTE AND "
                                    "CODCOLIGADA=:COLIGADA  "),
                     {lote, FCodColigada});
    }
    // the other lots of those movements take their whole value again
    for (int mov : movs)
      CompoeCusto(FCodColigada, mov);
  });
}

void RegistraVincMov()
{
  // The name must match the one in CompoeCusto's EXEC.
  RegisterStoredProc(QStringLiteral("SP_COMPOECUSTO"), VmCompoeCusto);
  RegisterMenuTarget(QStringLiteral("TfVincMov"), [] {
    TfVincMov f(QApplication::activeWindow());
    f.ShowModal();
  });
}
