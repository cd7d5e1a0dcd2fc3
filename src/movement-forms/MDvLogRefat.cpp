/*
 * Lists the re-billing batches kept in the module's tLoteProcRefat dataset and deletes the
 * invoices of the chosen one. FormCreate filters and opens that dataset before the base view is
 * set up on it. ExcluiRefaturamento checks the right and the registered service, builds its
 * question from TMOV and then hands over the batch number, so the deletion itself runs in that
 * service. MostraLogRefaturamento runs the view modally for the movement list and refreshes the
 * list when it closes. It also sets fvLogRefat, which both FormClose and the destructor clear.
 */
#include "MDvLogRefat.h"
#include "MDPermissTMvUsr.h"
#include "MDdmMedulon.h"
#include "MDmMovimento.h"
#include "MDvMovimento.h"
#include "Main.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>
#include <memory>

TfvLogRefat* fvLogRefat = nullptr;

TfvLogRefat::TfvLogRefat(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvLogRefat"));
  SetCaption(QStringLiteral("Log de Refaturamento"));
  const char* colunas[][2] = {{"IDLOTEPROCESSO", "Lote"},        {"DATAFILTRO", "Data Inicial"},
                              {"DATAFILTROFIM", "Data Final"},   {"CODCFO", "Cliente/Fornecedor"},
                              {"CODTMV", "Tipo de Movimento"},   {"OBSERVACAOSTR", "Observação"},
                              {"CODUSUARIOEXECUCAO", "Usuário"}, {"HORARIOEXECUCAO", "Execução"},
                              {"CODCOLCFO", "Coligada Cli/For"}, {"STATUSCALC", "Status"}};
  // Field names are plain ASCII and read as Latin-1; the titles carry accents ("Observação") and
  // must be read as UTF-8.
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  btnExcluirRefat = new QToolButton(ToolbarAction);
  btnExcluirRefat->setObjectName(QStringLiteral("btnExcluirRefat"));
  btnExcluirRefat->setText(QStringLiteral("Excluir Refaturamento"));
  btnExcluirRefat->setToolTip(btnExcluirRefat->text());
  if (ToolbarAction->layout())
    ToolbarAction->layout()->addWidget(btnExcluirRefat);
  connect(btnExcluirRefat, &QToolButton::clicked, this, Guarded([this] { ExcluiRefaturamento(); }));
  resize(800, 400);
}

TfvLogRefat::~TfvLogRefat()
{
  BeforeDestruction();
  if (fvLogRefat == this)
    fvLogRefat = nullptr;
}

void TfvLogRefat::FormCreate()
{
  TdmMedulon* m = dmMedulon();
  if (!m)
    throw Exception(QStringLiteral("Módulo de cadastros não criado."));
  TDataSet* d = m->tLoteProcRefat;
  // The dataset belongs to the module, so it may be open from an earlier use; it is closed first
  // so that the filter applies to a new opening.
  d->Close();
  d->SetFilter(QStringLiteral("TIPOPROCESSO = 'Refaturamento'"));
  d->SetFiltered(true);
  d->Open();
  dsChild->SetDataSet(d);
  SetMainDataSource(dsChild);
  // the runs are neither added, deleted nor edited here
  for (QToolButton* b : {btnNovo, btnExcluir, btnEditar})
    b->setEnabled(false);
  TfQXSView::FormCreate();
  // Repeated after the base FormCreate, so the three buttons end up disabled whatever that call
  // did to them.
  for (QToolButton* b : {btnNovo, btnExcluir, btnEditar})
    b->setEnabled(false);
}

void TfvLogRefat::FormClose(TCloseAction& Action)
{
  // The comparison keeps a closing view from clearing the pointer of another instance.
  if (fvLogRefat == this)
    fvLogRefat = nullptr;
  TfQXSView::FormClose(Action);
}

void TfvLogRefat::ExcluiRefaturamento()
{
  TDataSet* d = GetDataSet();
  if (!d || !d->Active() || d->IsEmpty())
    return;
  const QString codTmv = d->FieldByName(QStringLiteral("CODTMV"))->AsString().trimmed();
  // The right is tested for the movement type of the selected batch, so one user may delete some
  // batches and be refused on others.
  if (!TPermissTMvUsr::TemPermissao(QStringLiteral("excluir"), codTmv, 0, 0))
    throw Exception(QStringLiteral("Usuário não possui permissão para %1 movimentos do tipo %2.")
                        .arg(QStringLiteral("excluir"), codTmv));
  // without the re-billing module nothing is asked nor deleted
  if (!IsModuleServiceRegistered(QStringLiteral("ExcluiRefaturamento")))
    throw Exception(QStringLiteral("A exclusão de refaturamento não está disponível nesta instalação."));
  const int lote = d->FieldByName(QStringLiteral("IDLOTEPROCESSO"))->AsInteger();
  QString pergunta;
  {
    // The inner block frees the query before the question is shown, so no cursor stays open while
    // the user decides.
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral(
                         "SELECT MIN(NUMEROMOV) AS NUMEROINI, MAX(NUMEROMOV) AS NUMEROFIM, MAX(CODTMV) AS CODTMV, "
                         "COUNT(*) AS QUANTASNOTAS, DATAEMISSAO, SERIE FROM TMOV WHERE CODCOLIGADA = :1 AND "
                         "IDLOTEPROCESSOREFAT = :2 GROUP BY DATAEMISSAO, SERIE ORDER BY DATAEMISSAO, SERIE"),
                     {CurrentCodColigada(), lote});
    const auto t = [&q](const char* C) { return q->FieldByName(QLatin1String(C))->AsString().trimmed(); };
    // With GROUP BY, a batch without movements returns no row at all; the question then shows 0
    // invoices and blank numbers, series and date.
    const QString emissao =
        q->Eof()
            ? QString()
            : q->FieldByName(QStringLiteral("DATAEMISSAO"))->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    pergunta = QStringLiteral("Confirma exclusão de ") + (q->Eof() ? QStringLiteral("0") : t("QUANTASNOTAS")) +
               QStringLiteral(" notas geradas pelo refaturamento ") + QString::number(lote) + QStringLiteral(" ( ") +
               (q->Eof() ? QString() : t("NUMEROINI")) + QStringLiteral(" a ") +
               (q->Eof() ? QString() : t("NUMEROFIM")) + QStringLiteral(" série ") +
               (q->Eof() ? QString() : t("SERIE")) + QStringLiteral(" de ") + emissao + QStringLiteral(" ) ?");
  }
  if (MessageDlg(pergunta, mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  CallModuleService(QStringLiteral("ExcluiRefaturamento"), {lote});
}

void MostraLogRefaturamento(TfvMovimento* V)
{
  if (V->MovimentoEmEdicao())
    return;
  // The QPointer turns null if the view is destroyed while it is shown, and the guard below then
  // skips Release.
  QPointer<TfvLogRefat> f = CreateForm<TfvLogRefat>(nullptr);
  fvLogRefat = f;
  {
    // freed once shown, also on failure
    const auto libera = qScopeGuard([f] {
      if (f)
        f->Release();
    });
    f->ShowModal();
  }
  V->Modulo()->AtualizaMov();
}
