#include "MDdFilial.h"
#include "MDParametros.h"
#include "MDdContab.h"
#include "MDmFilial.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSViewTools.h"
#include "db/TField.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdMDFilial* fdMDFilial = nullptr;

namespace {

QWidget* FilialMetade(QWidget* Pai, const char* Sufixo, const QString& Titulo, QLabel*& Rotulo, TQXSViewPanel*& Painel,
                      TQXSDBGrid*& Grade, TQXSDataSource* Fonte)
{
  auto* w = new QWidget(Pai);
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  Rotulo = new QLabel(Titulo, w);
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
  const char* colunas[][2] = {{"CODCONTA", "Conta Contábil"},   {"DESCRICAO", "Descrição"},
                              {"PERCENTUAL", "Percentual"},     {"CODDEPARTAMENTO", "Depto."},
                              {"CODCCUSTO", "Centro de Custo"}, {"CODHISTP", "Histórico"}};
  for (const auto& c : colunas)
    Grade->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  v->addWidget(Rotulo);
  v->addWidget(Painel);
  v->addWidget(Grade, 1);
  return w;
}

}  // namespace

TfdMDFilial::TfdMDFilial(QWidget* Owner) : TfdFilial(Owner)
{
  SetName(QStringLiteral("fdMDFilial"));
  dsDebitos = new TQXSDataSource(this);
  dsCreditos = new TQXSDataSource(this);
  dsRateio = new TQXSDataSource(this);
  tsContabilidade = new QWidget;
  tsContabilidade->setObjectName(QStringLiteral("tsContabilidade"));
  PageCtrl->addTab(tsContabilidade, QStringLiteral("Contabilidade"));
  auto* v = new QVBoxLayout(tsContabilidade);
  auto* divisor = new QSplitter(Qt::Vertical, tsContabilidade);
  divisor->addWidget(FilialMetade(divisor, "Debito", QStringLiteral("Débitos Default "), lblCaptionDebito, pnlDebito,
                                  gridDebito, dsDebitos));
  divisor->addWidget(FilialMetade(divisor, "Credito", QStringLiteral("Créditos Default"), lblCaptionCredito, pnlCredito,
                                  gridCredito, dsCreditos));
  v->addWidget(divisor);
  pnlDebito->OnLinkForm = [this](QObject*, TFormReference&, TFormClass& C) { PreparaLinks(dsDebitos, C); };
  pnlCredito->OnLinkForm = [this](QObject*, TFormReference&, TFormClass& C) { PreparaLinks(dsCreditos, C); };
}

TfdMDFilial::~TfdMDFilial()
{
  if (fdMDFilial == this)
    fdMDFilial = nullptr;
}

bool TfdMDFilial::UsaContabilidade()
{
  return IntegracoesColigada && IntegracoesColigada(CurrentCodColigada()).IntegradoQXRatium;
}

void TfdMDFilial::FormCreate()
{
  TfdFilial::FormCreate();
  Modulo = AcquireDataModule(dmFilial);
  dsDebitos->SetDataSet(Modulo->qFilContDeb);
  dsCreditos->SetDataSet(Modulo->qFilContCred);
  dsRateio->SetDataSet(Modulo->qFilRat);
}

void TfdMDFilial::FormShow()
{
  TfdFilial::FormShow();
  const bool contabil = UsaContabilidade();
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsContabilidade), contabil);
  if (contabil && !FAberto) {
    ActivateDataSets({Modulo->qFilContDeb, Modulo->qFilContCred, Modulo->qFilRat});
    FAberto = true;
  }
  PageCtrl->setCurrentWidget(tsIdentificacao);
}

void TfdMDFilial::FormDestroy()
{
  if (FAberto)
    DeactivateDataSets({Modulo->qFilContDeb, Modulo->qFilContCred, Modulo->qFilRat});
  FAberto = false;
  for (TQXSDataSource* s : {dsDebitos, dsCreditos, dsRateio})
    s->SetDataSet(nullptr);
  TfdFilial::FormDestroy();
  if (Modulo) {
    Modulo->ContaAtual = nullptr;
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

void TfdMDFilial::DoDataChange(TField* Field)
{
  TfdFilial::DoDataChange(Field);
  // the accounts follow the branch shown
  TDataSet* ds = GetDataSet();
  if (Field || !FAberto || !Modulo || !ds || ds->State() == dsInsert)
    return;
  const int filial = ds->IsEmpty() ? 0 : ds->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  if (filial != FFilial) {
    FFilial = filial;
    Modulo->Reabre();
  }
}

void TfdMDFilial::PreparaLinks(TQXSDataSource* Contas, TFormClass& FormClass)
{
  Modulo->ContaAtual = static_cast<TQXSQuery*>(Contas->GetDataSet());
  DialogoContabil()->Prepara(Contas->GetDataSet(), dsRateio->GetDataSet(), true, true, QStringLiteral("IDFILCONT"),
                             false, QStringLiteral("TIPO"), CurrentCodColigada());
  FormClass = FormClassOf<TfdContDlg>();
}
