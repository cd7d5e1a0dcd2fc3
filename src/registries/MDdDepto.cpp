#include "MDdDepto.h"
#include "MDContaGerPadrao.h"
#include "MDdContab.h"
#include "MDmDepto.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdDeptoMD* fdDeptoMD = nullptr;
TfvDeptoMD* fvDeptoMD = nullptr;

TfdDeptoMD::TfdDeptoMD(QWidget* Owner) : TfdDepto(Owner)
{
  SetName(QStringLiteral("fdDeptoMD"));
  auto* f = static_cast<QFormLayout*>(tsIdentificacao->layout());
  ContaGer = new TContaGerPadrao(tsIdentificacao, f, dsChild);
  tsContabilidade = new QWidget;
  tsContabilidade->setObjectName(QStringLiteral("tsContabilidade"));
  PageCtrl->addTab(tsContabilidade, QStringLiteral("Contabilidade"));
  auto* v = new QVBoxLayout(tsContabilidade);
  Debito = CriaPainelContabil(tsContabilidade, QStringLiteral("Débito"), "Debito");
  Credito = CriaPainelContabil(tsContabilidade, QStringLiteral("Crédito"), "Credito");
  v->addWidget(Debito.Grupo);
  v->addWidget(Credito.Grupo);
  for (const TPainelContabil* p : {&Debito, &Credito}) {
    const TPainelContabil painel = *p;
    connect(painel.btnNovo, &QPushButton::clicked, this, Guarded([this, painel] { AbreConta(painel, true); }));
    connect(painel.btnEditar, &QPushButton::clicked, this, Guarded([this, painel] { AbreConta(painel, false); }));
    connect(painel.btnExcluir, &QPushButton::clicked, this, Guarded([this, painel] {
              TDataSet* d = painel.Fonte->DataSet();
              if (d && d->Active() && !d->IsEmpty())
                d->Delete();
              MarcaAlterado();
            }));
  }
  resize(640, 480);
}

TfdDeptoMD::~TfdDeptoMD()
{
  BeforeDestruction();
  if (fdDeptoMD == this)
    fdDeptoMD = nullptr;
}

void TfdDeptoMD::FormCreate()
{
  TfdDepto::FormCreate();
  Contabil = new TfMDmDepto(this);
  Debito.Fonte->SetDataSet(Contabil->qDepDeb);
  Credito.Fonte->SetDataSet(Contabil->qDepCred);
}

void TfdDeptoMD::FormDestroy()
{
  TfdDepto::FormDestroy();
  delete Contabil;
  Contabil = nullptr;
}

void TfdDeptoMD::FormShow()
{
  TfdDepto::FormShow();
  const bool integrado = IntegradoContabilidade();
  ContaGer->SetVisible(integrado);
  if (integrado)
    ContaGer->Prepara();
  PageCtrl->setCurrentWidget(tsIdentificacao);
}

void TfdDeptoMD::DoDataChange(TField* Field)
{
  TfdDepto::DoDataChange(Field);
  if (ContaGer)
    ContaGer->CampoMudou(Field);
  if (Field || !Contabil || !dmQXSData)
    return;
  TDataSet* d = dmQXSData->Depto;
  if (d->State() != dsBrowse || d->IsEmpty())
    return;
  const QVariantList chave{d->FieldByName(QStringLiteral("CODFILIAL"))->Value(),
                           d->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->Value()};
  if (chave != FChave && !Contabil->AlteracoesPendentes()) {
    FChave = chave;
    Contabil->CarregaDepartamento();
  }
}

bool TfdDeptoMD::GravaContabilidade()
{
  try {
    TDataSet* d = dmQXSData->Depto;
    if (d->State() == dsEdit || d->State() == dsInsert) {
      d->UpdateRecord();
      TfdDepto::Commit();
    }
    Contabil->GravaAlteracoes();
  } catch (const EAbort&) {
    return false;
  } catch (const Exception& e) {
    WarningDlg(QStringLiteral("Erro ao gravar departamento. - ") + e.Message());
    return false;
  }
  return true;
}

void TfdDeptoMD::Commit()
{
  if (!GravaContabilidade())
    Abort();
}

void TfdDeptoMD::NewRecord(bool Modal)
{
  if (!GravaContabilidade())
    Abort();
  TfdDepto::NewRecord(Modal);
}

void TfdDeptoMD::btnScrollClick(TAction* Sender)
{
  if (!GravaContabilidade())
    return;
  TfdDepto::btnScrollClick(Sender);
}

void TfdDeptoMD::AbreConta(const TPainelContabil& Painel, bool Novo)
{
  TDataSet* contas = Painel.Fonte->DataSet();
  if (!contas || !contas->Active() || (!Novo && contas->IsEmpty()))
    return;
  TfdContDlg* d = DialogoContabil();
  d->Prepara(contas, Contabil->qDepRat, true, true, QStringLiteral("IDDEPCONT"), true, QStringLiteral("TIPO"), 0);
  if (Novo)
    contas->Append();
  d->ShowModal();
  if (contas->State() == dsInsert || contas->State() == dsEdit)
    contas->Cancel();
  delete d;
  Contabil->qDepRat->SetFiltered(false);
  MarcaAlterado();
}

void TfdDeptoMD::MarcaAlterado()
{
  // pending links make the department a record to save
  TDataSet* d = dmQXSData->Depto;
  if (Contabil->AlteracoesPendentes() && d->State() == dsBrowse && !d->IsEmpty())
    d->Edit();
  UpdateToolbar();
}

// ---------------------------------------------------------------------------

TfvDeptoMD::TfvDeptoMD(QWidget* Owner) : TfvDepto(Owner) { SetName(QStringLiteral("fvDeptoMD")); }

TfvDeptoMD::~TfvDeptoMD()
{
  if (fvDeptoMD == this)
    fvDeptoMD = nullptr;
}

void TfvDeptoMD::AbreEdicao()
{
  std::unique_ptr<TfdDeptoMD> f(CreateForm<TfdDeptoMD>(this));
  fdDeptoMD = f.get();
  f->ShowModal();
  fdDeptoMD = nullptr;
}
