// The accounting-links base form: the page stays closed for a record not yet saved, and
// each panel opens the one links dialog on its own links.
#include "CCustoFixture.h"
#include "MDdContab.h"
#include "MDdContabil.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSMidas.h"
#include "QXSViewTools.h"
#include "db/TField.h"
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <functional>

namespace {

template <class T> void ContabilQuandoModal(std::function<void(T*)> Acao, int Tentativas = 200)
{
  QTimer::singleShot(5, [Acao, Tentativas] {
    if (auto* f = qobject_cast<T*>(QApplication::activeModalWidget()))
      Acao(f);
    else if (Tentativas > 0)
      ContabilQuandoModal<T>(Acao, Tentativas - 1);
    else
      ADD_FAILURE() << "diálogo modal não apareceu";
  });
}

// A registry of codes whose links are numbered by IDXCONT.
class TfdContabilTeste : public TfdContabil {
public:
  explicit TfdContabilTeste(TDataSet* Registro, TDataSet* Deb, TDataSet* Cred, TDataSet* Rat)
  {
    dsChild->SetDataSet(Registro);
    dsDebitos->SetDataSet(Deb);
    dsCreditos->SetDataSet(Cred);
    dsRateio->SetDataSet(Rat);
    auto* p = new QWidget;
    p->setObjectName(QStringLiteral("tsIdentificacao"));
    auto* e = new TQXSDBEdit(p);
    e->setObjectName(QStringLiteral("cCODIGO"));
    e->SetDataSource(dsChild);
    e->SetDataField(QStringLiteral("CODIGO"));
    PageCtrl->insertTab(0, p, QStringLiteral("Identificação"));
    PageCtrl->setCurrentIndex(0);
  }
  QString CampoChaveRateio() const override { return QStringLiteral("IDXCONT"); }
};

std::unique_ptr<TQXSClientDataSet> ContabilLinhas(bool Rateio)
{
  auto d = std::make_unique<TQXSClientDataSet>();
  for (const char* n : {"IDXCONT", "TIPO", "CODCOLIGADA", "CODCOLCONTA", "CODFILIAL"})
    d->FieldDefs()->Add(QString::fromLatin1(n), ftInteger);
  for (const char* n : {"CODCONTA", "CODDEPARTAMENTO", "CODCCUSTO", "CODHISTP", "COMPLHISTORICO", "CLASSCONTA"})
    d->FieldDefs()->Add(QString::fromLatin1(n), ftString, 40);
  if (Rateio) {
    d->FieldDefs()->Add(QStringLiteral("CODCOLCONTAGER"), ftInteger);
    d->FieldDefs()->Add(QStringLiteral("CODCONTAGER"), ftString, 40);
  }
  d->FieldDefs()->Add(QStringLiteral("PERCENTUAL"), ftFloat);
  d->CreateDataSet();
  return d;
}

class ContabilForm : public CCustoSession {
protected:
  void SetUp() override
  {
    CCustoSession::SetUp();
    FConfirma = UsuarioAtual.ConfirmaBtnOk;
    UsuarioAtual.ConfirmaBtnOk = false;
    FGancho = SetModalFormHook(nullptr);
  }
  void TearDown() override
  {
    UsuarioAtual.ConfirmaBtnOk = FConfirma;
    SetModalFormHook(FGancho);
    CCustoSession::TearDown();
  }
  bool FConfirma = false;
  TModalFormHook FGancho;
};

TEST_P(ContabilForm, EachPanelOpensTheLinksDialogOnItsLinksAndANewRecordKeepsThePageClosed)
{
  PlanoDeContas();
  TQXSClientDataSet registro;
  registro.FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 10);
  registro.CreateDataSet();
  registro.AppendRecord({QStringLiteral("A")});
  auto deb = ContabilLinhas(false), cred = ContabilLinhas(false), rat = ContabilLinhas(true);
  int proximo = 0;
  deb->OnNewRecord = [&](TDataSet* D) {
    D->FieldByName(QStringLiteral("IDXCONT"))->SetAsInteger(++proximo);
    D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(1);
  };
  cred->OnNewRecord = [&](TDataSet* D) {
    D->FieldByName(QStringLiteral("IDXCONT"))->SetAsInteger(++proximo);
    D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(2);
  };
  // the registry keeps its links open through the shared use count, as its form's show does
  ActivateDataSets({deb.get(), cred.get(), rat.get()});
  auto* f = new TfdContabilTeste(&registro, deb.get(), cred.get(), rat.get());
  f->show();
  ASSERT_TRUE(f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(f->tsContabilidade)));
  f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  EXPECT_TRUE(f->tsContabilidade->isEnabled());

  // the user types a debit link in the dialog the panel opens
  ContabilQuandoModal<TfdContDlg>([&](TfdContDlg* d) {
    EXPECT_EQ(d->Contas(), deb.get());
    EXPECT_EQ(d->Rateio(), rat.get());
    EXPECT_EQ(d->CampoId(), QStringLiteral("IDXCONT"));
    EXPECT_TRUE(d->Percentual());
    EXPECT_FALSE(d->FilialObrigatoria());
    QTest::keyClicks(d->cCODCONTA, QStringLiteral("1.1.02"));
    QTest::keyClicks(d->cCOMPLHISTORICO, QStringLiteral("frete"));
    d->btnOK->click();
  });
  f->pnlDebito->ButtonNew->Button()->click();
  ASSERT_EQ(deb->RecordCount(), 1);
  EXPECT_EQ(deb->FieldByName(QStringLiteral("CODCONTA"))->AsString(), QStringLiteral("1.1.02"));
  EXPECT_EQ(deb->FieldByName(QStringLiteral("COMPLHISTORICO"))->AsString(), QStringLiteral("frete"));
  EXPECT_EQ(deb->FieldByName(QStringLiteral("CODCOLCONTA"))->AsInteger(), 1);
  EXPECT_EQ(cred->RecordCount(), 0);

  // the credit panel opens the dialog prepared on the credits (the closed one is gone
  // once the event loop has run)
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  bool aberto = false;
  ContabilQuandoModal<TfdContDlg>([&](TfdContDlg* d) {
    aberto = true;
    EXPECT_EQ(d->Contas(), cred.get());
    QTest::keyClicks(d->cCODCONTA, QStringLiteral("1.1.02"));
    d->btnOK->click();
  });
  f->pnlCredito->ButtonNew->Button()->click();
  ASSERT_TRUE(aberto);
  ASSERT_EQ(cred->RecordCount(), 1);
  EXPECT_EQ(cred->FieldByName(QStringLiteral("TIPO"))->AsInteger(), 2);
  EXPECT_EQ(deb->RecordCount(), 1);

  // a record being inserted: the page tells to save first and stays closed
  f->PageCtrl->setCurrentIndex(0);
  f->btnNovo->click();
  ASSERT_EQ(registro.State(), dsInsert);
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Salve o registro antes de informar a contabilidade"));
    f->PageCtrl->setCurrentWidget(f->tsContabilidade);
  }
  EXPECT_FALSE(f->tsContabilidade->isEnabled());
  f->PageCtrl->setCurrentIndex(0);
  EXPECT_TRUE(f->tsContabilidade->isEnabled());
  registro.Cancel();
  delete f;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  DeactivateDataSets({deb.get(), cred.get(), rat.get()});
}

QX_INSTANTIATE_DB_TEST(ContabilForm);

}  // namespace
