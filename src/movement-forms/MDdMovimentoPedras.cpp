// The header form's revisions and block-invoice pages, the block tools of the observations
// page and the snapshot of the stored lots taken by a save.
#include "MDdMovimentoPedras.h"
#include "MDdmMedulonLk.h"
#include "MDdPaginaControles.h"
#include "MDCacheTMV.h"
#include "MDMovHistorico.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSBotao.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSViewTools.h"
#include "Revisao.h"
#include "core/Exception.h"
#include "db/StoredProcRegistry.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QLocale>
#include <QtGui/QTextCursor>
#include <algorithm>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Serves the header form's stone pages and history tools: it fills the revision and block-invoice
// lists, turns blocks into history text and keeps the lots stored before a save. The constructor
// makes both tabs; Ajusta binds their sources to the movement module's datasets and sets the
// button states, and the lists are built when a tab is first shown. The two text tools call their
// SQL through routines found by name, so these must be registered before a button is clicked.
// GuardaLotesAnteriores and GravaLotesAnteriores form a pair around the save, sharing the list and
// movement id held in members.
bool PedEditando(TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// addTab hands the page to the tab widget, which then owns it; callers keep the raw pointer
// without deleting it.
QWidget* PedPagina(QTabWidget* Abas, const char* Nome, const QString& Titulo)
{
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(Nome));
  Abas->addTab(p, Titulo);
  return p;
}

// Runs Trabalho in a transaction of the default database: all of it or nothing.
void PedTransacao(const std::function<void(TDatabase*)>& Trabalho)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // A transaction already open is joined, not nested: commit and rollback are then left to whoever
  // started it, so a caller can wrap this work in a larger unit.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    Trabalho(db);
    if (propria)
      db->Commit();
  } catch (...) {
    // The state is asked again because the failure may have come from the commit itself or have
    // ended the transaction; rolling back without one open would hide the first error.
    if (propria && db->InTransaction())
      db->Rollback();
    // The error goes on to the caller, so the steps after the transaction are not run on data that
    // was undone.
    throw;
  }
}

// Three decimals with Brazilian separators, whatever the system's locale: 1.5 becomes "1,500" and
// 1234.5 becomes "1.234,500".
QString PedMedida(double Valor) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(Valor, 'f', 3); }

// BLOCOSMENSAGEM company, lot, movement type [, text out]: the block number of the lot (its
// origin block for a slab) and its net measures.
QString PedBlocosMensagem(TDatabase* Db, int CodColigada, int IdLote)
{
  QString texto;
  // A lot without a row leaves the text empty and raises no error. Each row read replaces the
  // text, so the result describes one lot.
  ForEachSQLRecordDB(Db,
                     QStringLiteral("SELECT RGLOTE, NUMBLORIGEM, COMPRIMENTOLIQUIDO, ALTURALIQUIDA, ESPESSURALIQUIDA "
                                    "FROM ZLOTEPRDCOMPL WHERE CODCOLIGADA = :1 AND IDLOTE = :2"),
                     {CodColigada, IdLote}, [&](TDataSet* D) {
                       const auto txt = [D](const char* C) {
                         return D->FieldByName(QLatin1String(C))->AsString().trimmed();
                       };
                       const auto num = [D](const char* C) { return D->FieldByName(QLatin1String(C))->AsFloat(); };
                       // A slab names the block it was cut from, and a lot without an origin names
                       // itself. NUMBLORIGEM "B120" with RGLOTE "B120-07" and measures 2.8, 1.9
                       // and 0.02 gives "Bloco B120 (2,800 x 1,900 x 0,020)".
                       const QString bloco = txt("NUMBLORIGEM").isEmpty() ? txt("RGLOTE") : txt("NUMBLORIGEM");
                       texto = QStringLiteral("Bloco %1 (%2 x %3 x %4)")
                                   .arg(bloco, PedMedida(num("COMPRIMENTOLIQUIDO")), PedMedida(num("ALTURALIQUIDA")),
                                        PedMedida(num("ESPESSURALIQUIDA")));
                     });
  return texto;
}

// SP_MENSAGEMNOTAS company, movement [, text out]: the entry invoices of the blocks of the lots
// in ZMOVNOTA for the movement, one line each, appended to its stored history; with the text
// asked for, the caller appends it to the history it edits and saves.
QString PedMensagemNotas(TDatabase* Db, int CodColigada, int IdMov, bool Grava)
{
  QStringList linhas;
  // DISTINCT works on the block number, chosen by the same rule as in PedBlocosMensagem, so ten
  // slabs of one block give one line. The ORDER BY keeps the lines in the same order from one run
  // to the next.
  ForEachSQLRecordDB(
      Db,
      QStringLiteral("SELECT DISTINCT COALESCE(NULLIF(Z.NUMBLORIGEM, ''), Z.RGLOTE) AS BLOCO FROM ZMOVNOTA N JOIN "
                     "ZLOTEPRDCOMPL Z ON Z.CODCOLIGADA = N.CODCOLIGADA AND Z.IDLOTE = N.IDLOTE WHERE N.CODCOLIGADA "
                     "= :1 AND N.IDMOV = :2 ORDER BY 1"),
      {CodColigada, IdMov}, [&](TDataSet* D) {
        const QString bloco = D->FieldByName(QStringLiteral("BLOCO"))->AsString().trimmed();
        if (bloco.isEmpty())
          return;
        // When a block came in on several invoices, the one with the highest IDMOV is taken.
        const auto q = OpenSQLQueryDB(Db,
                                      QStringLiteral("SELECT TOP 1 NUMEROMOV, CHAVEACESSONFE FROM VWBUSCANFEREFBLOCO "
                                                     "WHERE BLOCO = :1 AND CODCOLIGADA = :2 ORDER BY IDMOV DESC"),
                                      {bloco, CodColigada});
        // A block without an entry invoice adds no line, so the text can name fewer blocks than
        // the movement has.
        if (q->IsEmpty())
          return;
        linhas << QStringLiteral("Bloco %1: NF %2 Chave %3")
                      .arg(bloco, q->FieldByName(QStringLiteral("NUMEROMOV"))->AsString().trimmed(),
                           q->FieldByName(QStringLiteral("CHAVEACESSONFE"))->AsString().trimmed());
      });
  // With no line to add, the method leaves before any write and the stored history stays as it
  // was.
  if (linhas.isEmpty())
    return QString();
  const QString acrescimo = linhas.join(QStringLiteral("\r\n"));
  // The caller that edits the history itself gets the bare addition here, and TMOVHISTORICO is not
  // touched; writing it too would put the same lines in twice.
  if (!Grava)
    return acrescimo;
  // The break goes between the old text and the new lines and is left out when there is no old
  // text: "A" plus "B" is stored as "A\r\nB", an empty history plus "B" as "B". The joined text,
  // not the addition alone, passes through AjustaTamanhoHistorico.
  const QString atual = LeHistoricoMov(IdMov);
  const QString texto =
      AjustaTamanhoHistorico(IdMov, atual.isEmpty() ? acrescimo : atual + QStringLiteral("\r\n") + acrescimo);
  // one of the two history columns, by the movement's type
  const QString coluna = CampoHistoricoMov(IdMov);
  // A movement may have no history row yet, so the row is looked for first. The column name is put
  // into the SQL text because a name cannot be a bound parameter; the values stay bound.
  if (ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM TMOVHISTORICO WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                  {CodColigada, IdMov}))
    ExecSQLCommandDB(
        Db, QStringLiteral("UPDATE TMOVHISTORICO SET %1 = :1 WHERE CODCOLIGADA = :2 AND IDMOV = :3").arg(coluna),
        {texto, CodColigada, IdMov});
  else
    ExecSQLCommandDB(
        Db, QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, %1) VALUES (:1, :2, :3)").arg(coluna),
        {CodColigada, IdMov, texto});
  return acrescimo;
}

}  // namespace

void RegistraRotinasBlocos()
{
  // Arguments are positional: company, lot, movement type and, when wanted, a fourth that receives
  // the text. The list is passed by reference, so the caller reads the answer from its own list
  // after the call.
  RegisterStoredProc(QStringLiteral("BLOCOSMENSAGEM"), [](TDatabase& Db, const QString&, QList<TSqlValue>& Params) {
    if (Params.size() < 3)
      throw EDatabaseError(QStringLiteral("BLOCOSMENSAGEM espera 3 argumentos"));
    const QString texto = PedBlocosMensagem(&Db, Params.at(0).Value.toInt(), Params.at(1).Value.toInt());
    if (Params.size() > 3)
      Params[3].Value = texto;
  });
  RegisterStoredProc(QStringLiteral("SP_MENSAGEMNOTAS"), [](TDatabase& Db, const QString&, QList<TSqlValue>& Params) {
    if (Params.size() < 2)
      throw EDatabaseError(QStringLiteral("SP_MENSAGEMNOTAS espera 2 argumentos"));
    // The number of arguments picks the mode: with two the routine stores the lines in the
    // history, with three it stores nothing and returns them in the third. A caller that adds or
    // drops an argument changes what is written.
    const QString texto =
        PedMensagemNotas(&Db, Params.at(0).Value.toInt(), Params.at(1).Value.toInt(), Params.size() <= 2);
    if (Params.size() > 2)
      Params[2].Value = texto;
  });
}

TMovPedras::TMovPedras(TfdMDMovimento* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Pedras"));
  // The sources start without a dataset; Ajusta binds them once the movement module exists, so
  // code that runs earlier must allow for a null dataset.
  dsRevisao = new TDataSource(this);
  dsRevisao->setObjectName(QStringLiteral("dsRevisao"));
  dsBlocos = new TDataSource(this);
  dsBlocos->setObjectName(QStringLiteral("dsBlocos"));

  // "Revisões"
  tsRevisoes = PedPagina(Form->PageCtrl, "tsRevisoes", QStringLiteral("Revisões"));
  // the panel and the list are made when the page is first shown
  new QVBoxLayout(tsRevisoes);

  // "NF-e Blocos"
  tsNFeBlocos = PedPagina(Form->PageCtrl, "tsNFeBlocos", QStringLiteral("NF-e Blocos"));
  // the list is made when the page is first shown
  auto* vb = new QVBoxLayout(tsNFeBlocos);
  btnReferenciaBlocos =
      new TQXSPushButton(QStringLiteral("Clique para Referenciar as Notas Fiscais de Entrada de Bloco"), tsNFeBlocos);
  btnReferenciaBlocos->setObjectName(QStringLiteral("btnReferenciaBlocos"));
  vb->addWidget(btnReferenciaBlocos, 0, Qt::AlignLeft);
  connect(btnReferenciaBlocos, &QPushButton::clicked, this, Guarded([this] { ReferenciaNotasBlocos(); }));

  // The revisions are read again on every visit, while the invoice list is opened just when it is
  // closed, so references added there and not yet saved are not lost by leaving the page and
  // coming back.
  connect(Form->PageCtrl, &QTabWidget::currentChanged, this, Guarded([this] {
            QWidget* atual = FForm->PageCtrl->currentWidget();
            if (atual == tsRevisoes) {
              CriaRevisoes();
              ReabreRevisoes();
            } else if (atual == tsNFeBlocos) {
              CriaBlocos();
              if (TDataSet* d = dsBlocos->DataSet(); d && !d->Active())
                d->Open();
            }
          }));
}

void TMovPedras::CriaRevisoes()
{
  // The grid's pointer doubles as the "already made" mark; Ajusta tests it too, to choose between
  // closing the revisions and reading them again.
  if (grdRevisao)
    return;
  // The cast relies on the box layout that the constructor gave this page; another kind of layout
  // there would break it.
  auto* vr = static_cast<QBoxLayout*>(tsRevisoes->layout());
  pnlRevisao = new TQXSViewPanel(tsRevisoes);
  pnlRevisao->setObjectName(QStringLiteral("pnlRevisao"));
  pnlRevisao->ModalLinkForm = true;
  // The revision form is made at the first request and used again after that. The class is given
  // in any case, the instance just when the caller passed a reference to receive it.
  pnlRevisao->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    if (!fdRevisao)
      fdRevisao = CreateForm<TfdRevisao>(FForm);
    C = FormClassOf<TfdRevisao>();
    if (!R.IsNull())
      R.Assign(fdRevisao);
  };
  grdRevisao = new TQXSDBGrid(tsRevisoes);
  grdRevisao->setObjectName(QStringLiteral("grdRevisao"));
  grdRevisao->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // the columns before the rows are linked, as a list made with the form
  for (const auto& [campo, titulo, largura] :
       {std::tuple{"REVISAO", "Revisão", 200}, std::tuple{"DATAHORA", "Data/Hora", 150},
        std::tuple{"USUARIO", "Usuário", 120}})
    grdRevisao->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo))->SetWidth(largura);
  grdRevisao->SetDataSource(dsRevisao);
  pnlRevisao->SetDBGrid(grdRevisao);
  vr->addWidget(pnlRevisao);
  vr->addWidget(grdRevisao, 1);
  // Ajusta usually runs before the panel exists, so the state it left in FRevisoesGravado is
  // applied now.
  pnlRevisao->setEnabled(FRevisoesGravado);
  pagina::AjustaFeitos(FForm, tsRevisoes);
  pagina::MostraFilhos(tsRevisoes);
}

void TMovPedras::CriaBlocos()
{
  if (grdBlocos)
    return;
  grdBlocos = new TQXSDBGrid(tsNFeBlocos);
  grdBlocos->setObjectName(QStringLiteral("grdBlocos"));
  grdBlocos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdBlocos->AddColumn(QStringLiteral("CHAVEACESSO"), QStringLiteral("Chave de Acesso NF-e de Origem do Bloco:"))
      ->SetWidth(360);
  grdBlocos->AddColumn(QStringLiteral("IDMOVREF"), QStringLiteral("Movimento de Entrada"))->SetWidth(180);
  // the columns before the rows are linked, as a list made with the form
  grdBlocos->SetDataSource(dsBlocos);
  // Position 0 puts the list above the button the constructor had already placed, and the stretch
  // of 1 gives the list the spare height.
  static_cast<QBoxLayout*>(tsNFeBlocos->layout())->insertWidget(0, grdBlocos, 1);
  pagina::AjustaFeitos(FForm, tsNFeBlocos);
  pagina::MostraFilhos(tsNFeBlocos);
}

void TMovPedras::Ajusta(bool Editavel)
{
  TdmMovimento* m = dmMovimentoI;
  if (!m)
    return;
  // The datasets are bound once and kept; later adjustments just read or close what is bound.
  if (!dsRevisao->DataSet()) {
    dsRevisao->SetDataSet(m->DataSetPorNome(QStringLiteral("qRevisao")));
    dsBlocos->SetDataSet(m->DataSetPorNome(QStringLiteral("nfeBlocos")));
  }
  // a stored movement has revisions; a new one none yet
  FRevisoesGravado = m->TMov()->Active() && m->TMov()->State() != dsInsert;
  if (pnlRevisao)
    pnlRevisao->setEnabled(FRevisoesGravado);
  else
    // its tab stays as the panel rules leave a page with its list
    MostraAbaPagina(FForm->PageCtrl, FForm->PageCtrl->indexOf(tsRevisoes), true);
  // the revisions are read when their page is first shown; the creation's adjustment read
  // them a moment before the show's
  if (!grdRevisao) {
    // Until the list exists, open revisions are closed instead of refreshed, so no query is spent
    // on a page nobody has opened. A row being edited is left alone.
    if (TDataSet* d = dsRevisao->DataSet(); d && d->Active() && !PedEditando(d))
      d->Close();
  } else if (!FForm->ReajusteDaAbertura())
    ReabreRevisoes();
  btnReferenciaBlocos->setEnabled(Editavel);
  // Kept as well as applied, because the two history buttons may be made after this call;
  // CriaBotoesHistorico reads it then.
  FBotoesHistorico = Editavel;
  if (btnBuscarNotas) {
    btnBuscarNotas->setEnabled(Editavel);
    btnInsereBlocos->setEnabled(Editavel);
  }
}

void TMovPedras::CriaBotoesHistorico()
{
  if (btnBuscarNotas)
    return;
  // beside the history buttons
  btnBuscarNotas = new TQXSPushButton(QStringLiteral("Buscar Notas"), FForm->tsObservacoes);
  btnBuscarNotas->setObjectName(QStringLiteral("btnBuscarNotas"));
  btnInsereBlocos = new TQXSPushButton(QStringLiteral("Insere Blocos"), FForm->tsObservacoes);
  btnInsereBlocos->setObjectName(QStringLiteral("btnInsereBlocos"));
  // The buttons join the row at cell (6, 1) of the page's grid. If that cell holds no horizontal
  // layout they still exist and work, but no layout places them.
  if (auto* g = qobject_cast<QGridLayout*>(FForm->tsObservacoes->layout()))
    if (QLayoutItem* i = g->itemAtPosition(6, 1))
      if (auto* botoes = qobject_cast<QHBoxLayout*>(i->layout())) {
        // Inserting at count - 1 keeps the row's last item last. With four items the first button
        // goes to index 3; the count is then five, so the second goes to index 4, right after it.
        botoes->insertWidget(botoes->count() - 1, btnBuscarNotas);
        botoes->insertWidget(botoes->count() - 1, btnInsereBlocos);
      }
  connect(btnBuscarNotas, &QPushButton::clicked, this, Guarded([this] { BuscarNotas(); }));
  connect(btnInsereBlocos, &QPushButton::clicked, this, Guarded([this] { InsereBlocos(); }));
  btnBuscarNotas->setEnabled(FBotoesHistorico);
  btnInsereBlocos->setEnabled(FBotoesHistorico);
}

void TMovPedras::ReabreRevisoes()
{
  TDataSet* d = dsRevisao->DataSet();
  // Closing the dataset would throw away a revision being typed, so an edited one is not
  // refreshed.
  if (!d || PedEditando(d))
    return;
  d->Close();
  d->Open();
}

void TMovPedras::ReferenciaNotasBlocos()
{
  TdmMovimento* m = dmMovimentoI;
  TDataSet* lotes = m->DataSet(mcTItmLotePrd);
  if (!lotes || !lotes->Active() || lotes->IsEmpty())
    throw Exception(QStringLiteral("Nenhuma chapa ou bloco foram incluídos neste movimento !"));
  TDataSet* blocos = dsBlocos->DataSet();
  if (!blocos->Active())
    blocos->Open();
  // A row still being typed is posted before the question, so it is kept even when the user
  // answers no.
  if (PedEditando(blocos))
    blocos->Post();
  if (MessageDlg(QStringLiteral("Confirma Referenciar as Notas Fiscais de Entrada de Bloco ?"), mtConfirmation,
                 mbYes | mbNo) != mrYes)
    return;
  // The header's state is read before this method puts the header in edit further down, because
  // that state chooses the table the lots come from. Moving the Edit call up would make it read
  // ZTEMPLOTE2 for a saved movement.
  TDataSet* cab = m->TMov();
  const int coligada = cab->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  const QVariant idMov = cab->FieldByName(QStringLiteral("IDMOV"))->Value();
  // the saved lots, or those chosen in the exit-lot selection while the header is edited
  const QString origem = PedEditando(cab) ? QStringLiteral("ZTEMPLOTE2") : QStringLiteral("TITMLOTEPRD");
  QStringList numeros;
  ForEachSQLRecord(QStringLiteral("SELECT DISTINCT(NUMBLORIGEM)BLOCO FROM ZLOTEPRDCOMPL A(NOLOCK) WHERE "
                                  "CODCOLIGADA=:A AND IDLOTE IN (SELECT IDLOTE FROM %1(NOLOCK) WHERE IDMOV=:B AND "
                                  "CODCOLIGADA=:C)")
                       .arg(origem),
                   {coligada, idMov, coligada},
                   [&](TDataSet* D) { numeros << D->FieldByName(QStringLiteral("BLOCO"))->AsString(); });
  int idRef = 0;
  for (const QString& bloco : numeros) {
    // Declared inside the loop so that a block without an entry invoice gets null key and
    // movement, not those of the block before it. Its row is added all the same.
    QVariant chave, idMovRef;
    ForEachSQLRecord(QStringLiteral("SELECT TOP 1  CHAVEACESSONFE, IDMOV FROM VWBUSCANFEREFBLOCO WHERE BLOCO=:A AND "
                                    "CODCOLIGADA=:B ORDER BY IDMOV DESC"),
                     {bloco, coligada}, [&](TDataSet* D) {
                       chave = D->FieldByName(QStringLiteral("CHAVEACESSONFE"))->Value();
                       idMovRef = D->FieldByName(QStringLiteral("IDMOV"))->Value();
                     });
    blocos->Append();
    blocos->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
    blocos->FieldByName(QStringLiteral("IDMOV"))->SetValue(idMov);
    blocos->FieldByName(QStringLiteral("CHAVEACESSO"))->SetValue(chave);
    blocos->FieldByName(QStringLiteral("IDMOVREF"))->SetValue(idMovRef);
    // IDREF counts the blocks of this run: three blocks get 1, 2 and 3.
    blocos->FieldByName(QStringLiteral("IDREF"))->SetAsInteger(++idRef);
    blocos->Post();
  }
  // the references are saved with the movement
  if (!PedEditando(cab))
    cab->Edit();
  m->MarcaMovAlterado();
}

void TMovPedras::BuscarNotas()
{
  TdmMovimento* m = dmMovimentoI;
  TDataSet* cab = m->TMov();
  const int coligada = cab->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  const int idMov = cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  TDataSet* itens = m->TItmMov();
  TDataSet* lotes = m->DataSet(mcTItmLotePrd);
  QList<int> idLotes;
  if (itens->Active() && lotes && lotes->Active()) {
    // The walk below moves the item cursor, which the user sees in the grid, so the place is kept
    // and put back. An empty dataset has no row to mark.
    const TBookmark volta = itens->IsEmpty() ? TBookmark() : itens->GetBookmark();
    // The inner loop relies on the lots dataset showing the lots of the current item, so every
    // item is visited to gather the lots of the whole movement.
    for (itens->First(); !itens->Eof(); itens->Next())
      for (lotes->First(); !lotes->Eof(); lotes->Next())
        idLotes << lotes->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
    if (!volta.isEmpty() && itens->BookmarkValid(volta))
      itens->GotoBookmark(volta);
  }
  QString texto;
  PedTransacao([&](TDatabase* Db) {
    // The table is emptied for this movement first, so that it holds the lots of this run and none
    // from an earlier one.
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM ZMOVNOTA WHERE IDMOV=:A AND CODCOLIGADA=:B"), {idMov, coligada});
    // The INSERT names no columns: its three values must stay in the order of the table's own
    // columns.
    for (int lote : idLotes)
      ExecSQLCommandDB(Db, QStringLiteral(" INSERT INTO ZMOVNOTA VALUES (:COLIGADA, :IDMOV, :IDLOTE)"),
                       {coligada, idMov, lote});
    // The lookup stands inside the transaction, so a missing routine also undoes the delete and
    // the inserts above.
    TStoredProcRoutine rotina = FindStoredProc(QStringLiteral("SP_MENSAGEMNOTAS"));
    if (!rotina)
      throw Exception(QStringLiteral("Rotina SP_MENSAGEMNOTAS não disponível."));
    // The third parameter asks the routine for its text. Without it the routine would write the
    // stored history, which the save of the history under edit could then overwrite.
    QList<TSqlValue> params{TSqlValue{coligada, ftInteger}, TSqlValue{idMov, ftInteger},
                            TSqlValue{QString(), ftString}};
    // The routine gets the same connection, so it sees the rows just inserted although they are
    // not committed yet.
    rotina(*Db, QStringLiteral("SP_MENSAGEMNOTAS"), params);
    texto = params.at(2).Value.toString();
  });
  // With nothing found the header is not put in edit, and the user is not asked to save a movement
  // that did not change.
  if (texto.isEmpty())
    return;
  // the history under edit takes the routine's text and is saved with the movement
  TDataSet* hst = m->cdsHSTMOV();
  if (!hst || !hst->Active())
    return;
  if (!PedEditando(cab))
    cab->Edit();
  if (!PedEditando(hst))
    hst->Edit();
  m->MarcaMovAlterado();
  TField* h = hst->FieldByName(QStringLiteral("HISTORICO"));
  const QString atual = h->AsString();
  h->SetAsString(atual.isEmpty() ? texto : atual + QStringLiteral("\r\n") + texto);
  hst->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(true);
}

void TMovPedras::InsereBlocos()
{
  TdmMovimento* m = dmMovimentoI;
  TDataSet* lotes = m->DataSet(mcTItmLotePrd);
  if (!lotes || !lotes->Active() || lotes->IsEmpty())
    return;
  TStoredProcRoutine rotina = FindStoredProc(QStringLiteral("BLOCOSMENSAGEM"));
  if (!rotina)
    throw Exception(QStringLiteral("Rotina BLOCOSMENSAGEM não disponível."));
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const int coligada = QXSApplication()->GetCodColigada();
  const QString tmv = m->GetCodTmv();
  TQXSDBMemo* memo = FForm->cHISTORICO;
  // Text and cursor are taken from the memo together, before any dataset changes. Both count a
  // line break as one character, so the cursor position can index the string directly.
  QString historico = memo->toPlainText();
  QTextCursor cursor = memo->textCursor();
  int posicao = cursor.position();
  for (lotes->First(); !lotes->Eof(); lotes->Next()) {
    QList<TSqlValue> params{TSqlValue{coligada, ftInteger},
                            TSqlValue{lotes->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(), ftInteger},
                            TSqlValue{tmv, ftString}, TSqlValue{QString(), ftString}};
    rotina(*db, QStringLiteral("BLOCOSMENSAGEM"), params);
    // A space on each side keeps the text apart from its neighbours. With the cursor at 5, "Bloco
    // A" becomes 9 characters inserted at 5, and the next lot's text goes in at 14, so the lots
    // keep their order.
    const QString texto = QStringLiteral(" ") + params.at(3).Value.toString() + QStringLiteral(" ");
    historico.insert(posicao, texto);
    posicao += int(texto.size());
  }
  TDataSet* hst = m->cdsHSTMOV();
  TDataSet* cab = m->TMov();
  if (!PedEditando(cab))
    cab->Edit();
  if (!PedEditando(hst))
    hst->Edit();
  m->MarcaMovAlterado();
  // The whole text is set once, after the loop, so a routine that throws halfway leaves the
  // history as it was.
  hst->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(historico);
  hst->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(true);
  cursor = memo->textCursor();
  // Setting the field can reload the memo and move its cursor, so it is placed again after the
  // last text inserted. Qt ignores a position past the end, hence the limit to the memo's present
  // length.
  cursor.setPosition(std::min(posicao, int(memo->toPlainText().size())));
  memo->setTextCursor(cursor);
}

void TMovPedras::GuardaLotesAnteriores()
{
  // Cleared before any test, so a snapshot left by a save that failed cannot be written for the
  // next one.
  FLotesAnteriores.reset();
  TdmMovimento* m = dmMovimentoI;
  TDataSet* lotes = m ? m->DataSet(mcTItmLotePrd) : nullptr;
  if (!lotes || !lotes->Active() || lotes->IsEmpty())
    return;
  TDataSet* cab = m->TMov();
  FIdMovLotes = cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  // Gathered in a local list first: if the query throws, the member stays empty and nothing is
  // written later.
  QList<QVariant> ids;
  ForEachSQLRecord(QStringLiteral(" SELECT * FROM TITMLOTEPRD(NOLOCK) WHERE IDMOV=:A AND CODCOLIGADA=:COL"),
                   {FIdMovLotes, QXSApplication()->GetCodColigada()},
                   [&](TDataSet* D) { ids << D->FieldByName(QStringLiteral("IDLOTE"))->Value(); });
  // An empty list is still a snapshot. A movement whose lots are all new stores one, and
  // GravaLotesAnteriores then clears its old rows; no snapshot at all means the table is left
  // alone.
  FLotesAnteriores = ids;
}

void TMovPedras::GravaLotesAnteriores()
{
  if (!FLotesAnteriores)
    return;
  // The list is copied and the member cleared before the write, so a snapshot is used once even if
  // the transaction fails.
  const QList<QVariant> ids = *FLotesAnteriores;
  FLotesAnteriores.reset();
  const int coligada = QXSApplication()->GetCodColigada();
  const int idMov = FIdMovLotes;
  PedTransacao([&](TDatabase* Db) {
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM  ZTEMPLOTE5 WHERE IDMOV=:ID AND CODCOLIGADA=:COL"),
                     {idMov, coligada});
    // The lot's id is what matters here; item sequence, product and total are written as 0.
    for (const QVariant& lote : ids)
      ExecSQLCommandDB(Db,
                       QStringLiteral(
                           "INSERT INTO ZTEMPLOTE5(CODCOLIGADA, IDLOTE,IDMOV,NSEQITMMOV,IDPRD, TOTAL) VALUES "
                           "(:A,:B,:idmov,0,0,0)"),
                       {coligada, lote, idMov});
  });
}
