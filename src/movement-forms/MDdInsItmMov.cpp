/*
 * Copies items from another open movement into the movement under edit, which is reached through
 * dmMovimentoI. Control runs in steps: showing the dialog loads the origin types, choosing a type
 * opens qMov, choosing a movement fills the in-memory cdsItmMov, and applying passes each row's
 * key and reviewed price to InsereItemOutroMov. Nothing reaches the destination before that last
 * step. Afterwards qMov is reopened, so that its filter can drop the movement just used, and the
 * dialog stays open for another one.
 */
#include "MDdInsItmMov.h"
#include "MDCacheTMV.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSBotao.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TParams.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <memory>

namespace {

// CarregaTipos passes the values as a plain list, so the parameters must keep this order: company,
// destination type, user. A type qualifies when its CODTMVPED is the destination type and the user
// has CONSULTAR = 1 on it.
const QString kSqlTiposOrigem = QStringLiteral(
    "SELECT TTMV.CODTMV, TTMV.NOME FROM TTMV (NOLOCK), TITMTMV (NOLOCK), TUSRTMV (NOLOCK) WHERE (TTMV.CODCOLIGADA = "
    "TITMTMV.CODCOLIGADA) AND (TTMV.CODTMV = TITMTMV.CODTMV) AND (TTMV.CODCOLIGADA = TUSRTMV.CODCOLIGADA) AND "
    "(TTMV.CODTMV = TUSRTMV.CODTMV) AND (TTMV.CODCOLIGADA = :CODCOLIGADA) AND (TTMV.CODTMVPED = :CODTMVDESTINO) AND "
    "(TITMTMV.TIPOMOVCOMPRAS = 1) AND (TUSRTMV.CODUSUARIO = :USUARIO) AND (TUSRTMV.CONSULTAR = 1) ORDER BY "
    "TTMV.CODTMV");

// A movement without CODVEN1 is offered whatever the destination holds. When the destination's own
// CODVEN1 is null, the equality is never true in SQL, so just the movements without one remain.
const QString kSqlMovimentos = QStringLiteral(
    "SELECT CODCOLIGADA, IDMOV, NUMEROMOV, SERIE, CODCFO, CODMOEVALORLIQUIDO FROM TMOV (NOLOCK) WHERE (CODCOLIGADA = "
    ":CODCOLIGADA) AND (CODTMV = :CODTMV) AND (STATUS = :STATUS) AND (STSCOMPRAS IS NULL) AND (CODVEN1 = "
    ":CODCOMPRADOR OR CODVEN1 IS NULL) ORDER BY NUMEROMOV");

// CarregaItens copies by column name, so each name in kCamposItens must also be selected here.
const QString kSqlItens = QStringLiteral(
    "SELECT TITMMOV.IDMOV, TITMMOV.NUMEROSEQUENCIAL, TPRD.CODIGOPRD, TPRD.DESCRICAO, TITMMOV.QUANTIDADE, "
    "TITMMOV.PRECOUNITARIO, TITMMOV.IDPRD, TITMMOV.NSEQITMMOV, TITMMOV.CODUND FROM TITMMOV (NOLOCK), TPRD (NOLOCK) "
    "WHERE (TITMMOV.CODCOLIGADA = TPRD.CODCOLIGADA) AND (TITMMOV.IDPRD = TPRD.IDPRD) AND (TITMMOV.CODCOLIGADA = "
    ":CODCOLIGADA) AND (TITMMOV.IDMOV = :IDMOV) ORDER BY TITMMOV.NUMEROSEQUENCIAL");

// Tamanho is the length of a string field and the number of decimals of a BCD one. A null Rotulo
// marks a field that is carried along without a grid column.
struct TCampoItem {
  const char* Nome;
  TFieldType Tipo;
  int Tamanho;
  const char* Rotulo;
};

// This one list drives the field definitions, the grid columns, the labels and the copy from the
// query. IDMOV and NSEQITMMOV stay out of the grid but identify the source item when it is
// applied.
const TCampoItem kCamposItens[] = {{"NUMEROSEQUENCIAL", ftSmallint, 0, "Nº Sequencial"},
                                   {"CODIGOPRD", ftString, 30, "Código do Produto"},
                                   {"DESCRICAO", ftString, 240, "Descrição do Produto"},
                                   {"QUANTIDADE", ftBCD, 4, "Quantidade"},
                                   {"PRECOUNITARIO", ftBCD, 4, "Preço Unitário"},
                                   {"IDPRD", ftInteger, 0, nullptr},
                                   {"NSEQITMMOV", ftInteger, 0, nullptr},
                                   {"CODUND", ftString, 5, "Unidade"},
                                   {"IDMOV", ftInteger, 0, nullptr}};

// Turns a missing module into an exception with a readable message, so callers can use the result
// without testing it.
TdmMovimento* ModuloInsItm()
{
  if (!dmMovimentoI)
    throw Exception(QStringLiteral("Módulo de movimentos não criado."));
  return dmMovimentoI;
}

}  // namespace

TfdInsItmMov::TfdInsItmMov(QWidget* Owner) : TfQXSParam(Owner)
{
  SetName(QStringLiteral("fdInsItmMov"));
  SetCaption(QStringLiteral("Inserir Itens de Movimento"));
  HelpContext = 5098;
  btnOK->setText(QStringLiteral("&Aplicar"));
  btnCancelar->setText(QStringLiteral("&Fechar"));

  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("tsItens"));
  PageCtrl->addTab(pagina, QStringLiteral("Itens"));
  auto* g = new QGridLayout(pagina);
  g->addWidget(new QLabel(QStringLiteral("Mov. Destino:"), pagina), 0, 0);
  lblMovDestino = new QLabel(pagina);
  lblMovDestino->setObjectName(QStringLiteral("lblMovDestino"));
  g->addWidget(lblMovDestino, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Tipo Mov. Destino:"), pagina), 0, 2);
  lblTipoMovDestino = new QLabel(pagina);
  lblTipoMovDestino->setObjectName(QStringLiteral("lblTipoMovDestino"));
  g->addWidget(lblTipoMovDestino, 0, 3);
  g->addWidget(new QLabel(QStringLiteral("Tipo Mov. Origem:"), pagina), 1, 0);
  cbTipoMovOrigem = new QComboBox(pagina);
  cbTipoMovOrigem->setObjectName(QStringLiteral("cbTipoMovOrigem"));
  cbTipoMovOrigem->setMinimumWidth(260);
  g->addWidget(cbTipoMovOrigem, 1, 1, 1, 3);

  // "Movimento:": a click on the panel or on its button lists the movements of the type
  pnlMovimento = new QWidget(pagina);
  pnlMovimento->setObjectName(QStringLiteral("pnlMovimento"));
  auto* hm = new QHBoxLayout(pnlMovimento);
  hm->setContentsMargins(0, 0, 0, 0);
  hm->addWidget(new QLabel(QStringLiteral("Movimento:"), pnlMovimento));
  hm->addWidget(new QLabel(QStringLiteral("Número:"), pnlMovimento));
  lblNumero = new QLabel(pnlMovimento);
  lblNumero->setObjectName(QStringLiteral("lblNumero"));
  lblNumero->setMinimumWidth(90);
  hm->addWidget(lblNumero);
  hm->addWidget(new QLabel(QStringLiteral("Série:"), pnlMovimento));
  lblSerie = new QLabel(pnlMovimento);
  lblSerie->setObjectName(QStringLiteral("lblSerie"));
  lblSerie->setMinimumWidth(50);
  hm->addWidget(lblSerie);
  btnMovimento = new TQXSPushButton(QStringLiteral("..."), pnlMovimento);
  btnMovimento->setObjectName(QStringLiteral("btnMovimento"));
  btnMovimento->setMaximumWidth(30);
  hm->addWidget(btnMovimento);
  hm->addStretch(1);
  g->addWidget(pnlMovimento, 2, 0, 1, 4);
  // A plain widget has no clicked signal, so eventFilter watches for the mouse release. The labels
  // inside leave mouse events unhandled, so a click on them reaches the panel too.
  pnlMovimento->installEventFilter(this);

  qMov = new TQXSQuery(this);
  qMov->setObjectName(QStringLiteral("qMov"));
  qMov->DatabaseName = DefaultDatabaseName;
  qMov->SetSQLText(kSqlMovimentos);
  dsMov = new TQXSDataSource(this);
  dsMov->setObjectName(QStringLiteral("dsMov"));
  dsMov->SetDataSet(qMov);
  grdMov = new TQXSDBGrid(pagina);
  grdMov->setObjectName(QStringLiteral("grdMov"));
  grdMov->ReadOnly = true;
  grdMov->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdMov->SetDataSource(dsMov);
  grdMov->AddColumn(QStringLiteral("NUMEROMOV"), QStringLiteral("Número do Movimento"));
  grdMov->AddColumn(QStringLiteral("SERIE"), QStringLiteral("Série"));
  grdMov->AddColumn(QStringLiteral("CODCFO"), QStringLiteral("Código do Cliente/Fornecedor"))->SetVisible(false);
  g->addWidget(grdMov, 3, 0, 1, 4);
  grdMov->installEventFilter(this);

  cdsItmMov = new TClientDataSet(this);
  cdsItmMov->setObjectName(QStringLiteral("cdsItmMov"));
  dsItmMov = new TQXSDataSource(this);
  dsItmMov->setObjectName(QStringLiteral("dsItmMov"));
  dsItmMov->SetDataSet(cdsItmMov);
  grdItmMov = new TQXSDBGrid(pagina);
  grdItmMov->setObjectName(QStringLiteral("grdItmMov"));
  grdItmMov->SetDataSource(dsItmMov);
  grdItmMov->Editing = true;
  // ReadOnly comes out of a string comparison: QUANTIDADE differs from PRECOUNITARIO and is
  // locked, while PRECOUNITARIO compares as 0 and remains the one column open to typing.
  for (const TCampoItem& c : kCamposItens)
    if (c.Rotulo)
      grdItmMov->AddColumn(QString::fromLatin1(c.Nome), QString::fromUtf8(c.Rotulo))->ReadOnly =
          qstrcmp(c.Nome, "PRECOUNITARIO") != 0;
  g->addWidget(grdItmMov, 4, 0, 1, 4);
  g->setRowStretch(4, 1);
  // a new row is never typed into the items
  cdsItmMov->BeforeInsert = [this](TDataSet*) {
    // The test of the focus limits this to the user's own inserts, such as moving below the last
    // row; Abort cancels them.
    if (grdItmMov->hasFocus())
      Abort();
  };

  connect(cbTipoMovOrigem, &QComboBox::currentIndexChanged, this, Guarded([this] { cbTipoMovOrigemChange(); }));
  connect(btnMovimento, &QPushButton::clicked, this, Guarded([this] { MostraMovimentos(); }));
  connect(grdMov, &QAbstractItemView::clicked, this, Guarded([this] { EscolheMovimento(); }));

  // step 1: the movements of the type, less those already taken during this edit
  qMov->OnFilterRecord = [](TDataSet* D, bool& Aceita) {
    // The null test comes first, so the module is not touched once it is gone; the row is then
    // accepted.
    Aceita =
        !dmMovimentoI || !dmMovimentoI->MovimentoOutroInserido(D->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
  };
  qMov->SetFiltered(true);
  grdMov->hide();
  Reseta();
  resize(640, 420);
}

// Returns to the state with no movement chosen. The closed cdsItmMov makes btnOKClick return
// early, and the next CarregaItens creates it again. The origin type and qMov are left alone.
void TfdInsItmMov::Reseta()
{
  lblNumero->clear();
  lblSerie->clear();
  cdsItmMov->Close();
  btnOK->setEnabled(false);
}

void TfdInsItmMov::DoShow()
{
  TfQXSParam::DoShow();
  RunGuarded([this] { CarregaTipos(); });
}

void TfdInsItmMov::CarregaTipos()
{
  TdmMovimento* m = ModuloInsItm();
  TDataSet* cab = m->TMov();
  lblMovDestino->setText(cab->FieldByName(QStringLiteral("NUMEROMOV"))->AsString());
  lblTipoMovDestino->setText(cab->FieldByName(QStringLiteral("CODTMV"))->AsString());
  // Filling an empty combo selects its first entry, which would open qMov in the middle of the
  // load. The blocker lasts until the method ends, so the single-type case below has to call the
  // handler itself.
  const QSignalBlocker bloqueio(cbTipoMovOrigem);
  cbTipoMovOrigem->clear();
  ForEachSQLRecord(kSqlTiposOrigem,
                   {m->GetCodColigada(), cab->FieldByName(QStringLiteral("CODTMV"))->AsString(),
                    UsuarioAtual.CodUsuario},
                   [this](TDataSet* D) {
                     cbTipoMovOrigem->addItem(D->FieldByName(QStringLiteral("CODTMV"))->AsString() +
                                              QStringLiteral(" - ") +
                                              D->FieldByName(QStringLiteral("NOME"))->AsString());
                   });
  // With several types none is preselected, and the user must pick one before any movement is
  // listed.
  cbTipoMovOrigem->setCurrentIndex(-1);
  if (cbTipoMovOrigem->count() == 1) {
    cbTipoMovOrigem->setCurrentIndex(0);
    cbTipoMovOrigemChange();
  }
}

void TfdInsItmMov::cbTipoMovOrigemChange()
{
  const QString texto = cbTipoMovOrigem->currentText();
  if (texto.isEmpty()) {
    Reseta();
    qMov->Close();
    return;
  }
  // Lets pending events, such as the repaint after the list closes, run before the query holds the
  // thread.
  QCoreApplication::processEvents();
  TDataSet* cab = ModuloInsItm()->TMov();
  // Closed before the parameters change, so that Open runs the query with the new values.
  qMov->Close();
  qMov->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(ModuloInsItm()->GetCodColigada());
  // Takes the code back out of the caption built in CarregaTipos: "2.1.05 - Pedido" gives
  // "2.1.05". This relies on a code without spaces.
  qMov->ParamByName(QStringLiteral("CODTMV"))->SetValue(texto.section(u' ', 0, 0));
  qMov->ParamByName(QStringLiteral("STATUS"))->SetValue(QStringLiteral("A"));
  qMov->ParamByName(QStringLiteral("CODCOMPRADOR"))->SetValue(cab->FieldByName(QStringLiteral("CODVEN1"))->AsVariant());
  qMov->Open();
}

void TfdInsItmMov::MostraMovimentos()
{
  grdMov->show();
  grdMov->raise();
  // The grid needs the focus, because Escape and the loss of focus, which hide it again, are
  // watched on the grid itself.
  grdMov->setFocus();
}

void TfdInsItmMov::EscolheMovimento()
{
  // A click on a grid with no open query or no rows chooses nothing.
  if (!qMov->Active() || qMov->IsEmpty())
    return;
  lblNumero->setText(qMov->FieldByName(QStringLiteral("NUMEROMOV"))->AsString());
  lblSerie->setText(qMov->FieldByName(QStringLiteral("SERIE"))->AsString());
  CarregaItens(qMov->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
  // Enabled after the load, so a load that fails from the reset state leaves the button off.
  btnOK->setEnabled(true);
  grdMov->hide();
}

void TfdInsItmMov::CarregaItens(int IdMov)
{
  // The definitions are added once; the count keeps a second choice from adding them again.
  if (cdsItmMov->FieldDefs()->Count() == 0) {
    for (const TCampoItem& c : kCamposItens)
      cdsItmMov->FieldDefs()->Add(QString::fromLatin1(c.Nome), c.Tipo, c.Tamanho);
  }
  if (!cdsItmMov->Active()) {
    cdsItmMov->CreateDataSet();
    // The fields exist only once the dataset is created, so their labels are set again after a
    // close.
    for (const TCampoItem& c : kCamposItens)
      if (c.Rotulo)
        cdsItmMov->FieldByName(QString::fromLatin1(c.Nome))->DisplayLabel = QString::fromUtf8(c.Rotulo);
  } else
    cdsItmMov->EmptyDataSet();
  const auto inserir = cdsItmMov->BeforeInsert;
  // Append fires BeforeInsert, which would abort the load if the items grid had the focus, so the
  // handler is taken off meanwhile.
  cdsItmMov->BeforeInsert = nullptr;
  // Puts the handler back on leaving the method, also when the query or a Post throws.
  struct TVolta {
    TClientDataSet* D;
    TDataSetNotifyEvent E;
    ~TVolta() { D->BeforeInsert = E; }
  } volta{cdsItmMov, inserir};
  ForEachSQLRecord(kSqlItens, {ModuloInsItm()->GetCodColigada(), IdMov}, [this](TDataSet* Q) {
    cdsItmMov->Append();
    for (const TCampoItem& c : kCamposItens)
      cdsItmMov->FieldByName(QString::fromLatin1(c.Nome))
          ->SetValue(Q->FieldByName(QString::fromLatin1(c.Nome))->AsVariant());
    cdsItmMov->Post();
  });
  cdsItmMov->First();
}

void TfdInsItmMov::btnOKClick()
{
  TfQXSParam::btnOKClick();
  // Clears any result left by the base call, so the dialog stays open for the next movement.
  SetModalResult(mrNone);
  if (!cdsItmMov->Active())
    return;
  // A price still being edited is posted first, so that the passes below read it.
  if (cdsItmMov->State() == dsEdit || cdsItmMov->State() == dsInsert)
    cdsItmMov->Post();
  TdmMovimento* m = ModuloInsItm();
  TTMV* tipo = CacheTMV()->GetTMV(m->GetCodTmv());
  const TTMVItem* zero = tipo ? tipo->ProcuraCampo(QStringLiteral("ACEITAPRECOZERO")) : nullptr;
  // A missing or null column counts as "no", so a zero price is refused unless the type plainly
  // accepts it.
  const bool aceitaZero = zero && !zero->Nulo() && zero->GetAsInteger() != 0;
  // Checks the whole list before anything is inserted: a zero price in the third row stops the
  // command with no item appended. The cursor stays on the row to be corrected.
  if (!aceitaZero)
    for (cdsItmMov->First(); !cdsItmMov->Eof(); cdsItmMov->Next())
      if (cdsItmMov->FieldByName(QStringLiteral("PRECOUNITARIO"))->AsCurrency() == Currency())
        throw Exception(QStringLiteral("O Preço Unitário deve ser informado."));
  // The source key and the price are passed; the quantity shown is not.
  for (cdsItmMov->First(); !cdsItmMov->Eof(); cdsItmMov->Next())
    m->InsereItemOutroMov(cdsItmMov->FieldByName(QStringLiteral("IDMOV"))->AsInteger(),
                          cdsItmMov->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(),
                          cdsItmMov->FieldByName(QStringLiteral("PRECOUNITARIO"))->AsFloat());
  // Reopening runs the filter again with the same parameters.
  qMov->Close();
  qMov->Open();
  Reseta();
}

bool TfdInsItmMov::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == pnlMovimento && Event->type() == QEvent::MouseButtonRelease) {
    RunGuarded([this] { MostraMovimentos(); });
    return true;
  }
  if (Watched == grdMov) {
    if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
      grdMov->hide();
      return true;
    }
    // Focus moving to a child of the grid keeps the list open; moving anywhere else hides it.
    if (Event->type() == QEvent::FocusOut && grdMov->isVisible() && !grdMov->isAncestorOf(QApplication::focusWidget()))
      grdMov->hide();
  }
  return TfQXSParam::eventFilter(Watched, Event);
}

void LigaInsereItensOutroMov(TfdMDMovimento* Form, QBoxLayout* Botoes)
{
  auto* b = new TQXSPushButton(QStringLiteral("Outro Mov."), Botoes->parentWidget());
  b->setObjectName(QStringLiteral("btnInsItmMov"));
  b->setToolTip(QStringLiteral("Inserir itens de outro movimento"));
  // Positions count from zero, so the buttons already in the layout decide where this one lands.
  Botoes->insertWidget(3, b);
  // Form is the connection's context, so the connection ends with the form that the lambda
  // captures.
  QObject::connect(b, &QPushButton::clicked, Form, [Form] {
    RunGuarded([Form] {
      if (!dmMovimentoI)
        return;
      // The dialog is destroyed after each use, so the next opening starts with nothing chosen.
      std::unique_ptr<TfdInsItmMov> d(CreateForm<TfdInsItmMov>(Form));
      d->ShowModal();
      // Repaints the header form's grid, where the appended items appear.
      Form->grdItens->viewport()->update();
    });
  });
}
