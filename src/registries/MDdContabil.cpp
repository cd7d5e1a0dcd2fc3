#include "MDdContabil.h"
#include "MDdContab.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

QWidget* ContabilMetade(QWidget* Pai, const char* Sufixo, QLabel*& Rotulo, TQXSViewPanel*& Painel, TQXSDBGrid*& Grade,
                        TQXSDataSource* Fonte)
{
  auto* w = new QWidget(Pai);
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  Rotulo = new QLabel(w);
  Rotulo->setObjectName(QStringLiteral("lblCaption") + QString::fromLatin1(Sufixo));
  Painel = new TQXSViewPanel(w);
  Painel->setObjectName(QStringLiteral("pnl") + QString::fromLatin1(Sufixo));
  Painel->AutoCommit = false;
  Painel->ModalLinkForm = true;
  Grade = new TQXSDBGrid(w);
  Grade->setObjectName(QStringLiteral("grid") + QString::fromLatin1(Sufixo));
  Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grade->SetDataSource(Fonte);
  Painel->SetDBGrid(Grade);
  v->addWidget(Rotulo);
  v->addWidget(Painel);
  v->addWidget(Grade, 1);
  return w;
}

}  // namespace

TfdContabil::TfdContabil(QWidget* Owner) : TfQXSEdit(Owner)
{
  dsDebitos = new TQXSDataSource(this);
  dsDebitos->setObjectName(QStringLiteral("dsDebitos"));
  dsCreditos = new TQXSDataSource(this);
  dsCreditos->setObjectName(QStringLiteral("dsCreditos"));
  dsRateio = new TQXSDataSource(this);
  dsRateio->setObjectName(QStringLiteral("dsRateio"));

  tsContabilidade = new QWidget;
  tsContabilidade->setObjectName(QStringLiteral("tsContabilidade"));
  PageCtrl->addTab(tsContabilidade, QStringLiteral("Contabilidade"));
  auto* v = new QVBoxLayout(tsContabilidade);
  splContabil = new QSplitter(Qt::Vertical, tsContabilidade);
  splContabil->setObjectName(QStringLiteral("splContabil"));
  splContabil->addWidget(ContabilMetade(splContabil, "Debito", lblCaptionDebito, pnlDebito, gridDebito, dsDebitos));
  splContabil->addWidget(
      ContabilMetade(splContabil, "Credito", lblCaptionCredito, pnlCredito, gridCredito, dsCreditos));
  v->addWidget(splContabil);
  pnlDebito->OnLinkForm = [this](QObject* S, TFormReference& R, TFormClass& C) { pnlDebitoLinkForm(S, R, C); };
  pnlCredito->OnLinkForm = [this](QObject* S, TFormReference& R, TFormClass& C) { pnlCreditoLinkForm(S, R, C); };
}

TfdContabil::~TfdContabil() = default;

bool TfdContabil::MostraContabilidade()
{
  if (CodSistema != QLatin1String("D"))
    return true;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!ExisteTabela(db, QStringLiteral("DPARAMETROS")))
    return false;
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT UTILIZACONTABILIZACAO FROM DPARAMETROS WHERE CODCOLIGADA = :CODCOLIGADA"),
                   {CurrentCodColigada()});
  return !q->Eof() && q->Fields(0)->AsInteger() == 1;
}

void TfdContabil::FormShow()
{
  TfQXSEdit::FormShow();
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsContabilidade), MostraContabilidade());
}

void TfdContabil::PageCtrlChange()
{
  TfQXSEdit::PageCtrlChange();
  TDataSet* principal = GetDataSet();
  const bool inserindo = principal && principal->State() == dsInsert;
  if (PageCtrl->currentWidget() == tsContabilidade && inserindo) {
    tsContabilidade->setEnabled(false);
    ShowMessage(QStringLiteral("Salve o registro antes de informar a contabilidade"));
    return;
  }
  tsContabilidade->setEnabled(true);
}

void TfdContabil::PreparaDialogo(TQXSDataSource* Contas, TFormClass& FormClass)
{
  TfdContDlg* d = DialogoContabil();
  d->Prepara(Contas->GetDataSet(), dsRateio->GetDataSet(), true, true, CampoIdContabil(), false, QStringLiteral("TIPO"),
             CurrentCodColigada());
  FormClass = FormClassOf<TfdContDlg>();
}

void TfdContabil::pnlDebitoLinkForm(QObject*, TFormReference&, TFormClass& FormClass)
{
  PreparaDialogo(dsDebitos, FormClass);
}

void TfdContabil::pnlCreditoLinkForm(QObject*, TFormReference&, TFormClass& FormClass)
{
  PreparaDialogo(dsCreditos, FormClass);
}
