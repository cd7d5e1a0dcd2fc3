#include "CadastrosMenuFixture.h"
#include "CliforEndereco.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "QXSControls.h"
#include "QXSViewTools.h"
#include "UiScript.h"
#include "mEndereco.h"
#include "db/TField.h"
#include <QtWidgets/QPushButton>

namespace {

// The program logged in on company 1, the customer/supplier module on a party and the
// address panel of its form, whose New opens the dialog.
class EnderecoCliFor : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    FGlobal = ParametrosPecuno()->AceitaCfoGlobal;
    ParametrosPecuno()->AceitaCfoGlobal = true;
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'END01', 'Local', 1), "
                       "(0, 'GLB01', 'Compartilhado', 1)"));
    Exec(
        QStringLiteral("INSERT INTO ZENDERECO (CODCOLIGADA, IDENDERECO, CODCFO, RUA) VALUES (2, 1, 'END01', "
                       "'Rua da Outra Coligada')"));
    Dm = dmCFOExt();
    ASSERT_NE(Dm, nullptr);
    // the shared parties are listed with the company's
    Dm->Prepara();
    ASSERT_NE(dmEndereco, nullptr);
    Painel = new TQXSViewPanel(Frame);
    auto* grade = new TQXSDBGrid(Painel);
    auto* fonte = new TDataSource(Painel);
    fonte->SetDataSet(dmEndereco->qEndereco);
    grade->SetDataSource(fonte);
    Painel->SetDBGrid(grade);
    Painel->OnLinkForm = [](QObject*, TFormReference& R, TFormClass& C) { LigaEnderecosEntrega(R, C); };
  }
  void TearDown() override
  {
    if (fdCliForEndereco) {
      if (fdCliForEndereco->IsEditing())
        fdCliForEndereco->GetDataSet()->Cancel();
      fdCliForEndereco->Close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    delete Painel;
    ParametrosPecuno()->AceitaCfoGlobal = FGlobal;
    CadastrosMenu::TearDown();
  }
  // The party held by the module, and its addresses listed again (entering the page).
  void Posiciona(const char* Codigo)
  {
    Dm->CliFor->Open();
    ASSERT_TRUE(Dm->CliFor->Locate(QStringLiteral("CODCFO"), QString::fromLatin1(Codigo)));
    dmEndereco->Reabre();
  }
  TfdCliForEndereco* Novo()
  {
    Painel->NewClick();
    QCoreApplication::processEvents();
    EXPECT_NE(fdCliForEndereco, nullptr);
    return fdCliForEndereco;
  }
  QStringList Lista()
  {
    QStringList r;
    TDataSet* q = dmEndereco->qEndereco;
    for (q->First(); !q->Eof(); q->Next())
      r << q->FieldByName(QStringLiteral("IDENDERECO"))->AsString() + u'=' +
               q->FieldByName(QStringLiteral("RUA"))->AsString();
    return r;
  }
  TdmCFOExt* Dm = nullptr;
  TQXSViewPanel* Painel = nullptr;

private:
  bool FGlobal = false;
};

// An address typed in the dialog is written by the dialog's own save with the next number
// of the company's counter and the current company, also for a shared party of company 0;
// the list shows only the current company's addresses of the party held.
TEST_P(EnderecoCliFor, AnAddressIsWrittenByTheDialogsSave)
{
  const struct {
    const char* Codigo;
    const char* Rua;
    int Id;
  } casos[] = {{"END01", "Rua das Pedras", 1}, {"GLB01", "Avenida do Granito", 2}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.Codigo);
    Posiciona(k.Codigo);
    EXPECT_EQ(Lista(), QStringList());
    TfdCliForEndereco* d = Novo();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().left(8), "Endereço");
    Digita(d->cRUA, QString::fromLatin1(k.Rua));
    Digita(d->cNUMERO, QStringLiteral("120"));
    Digita(d->cBAIRRO, QStringLiteral("Centro"));
    Digita(d->cCIDADE, QStringLiteral("Cachoeiro"));
    Digita(d->cESTADO, QStringLiteral("ES"));
    Digita(d->cCEP, QStringLiteral("29300000"));
    d->btnSalvar->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(
        Valor(QStringLiteral(
                  "SELECT CODCOLIGADA || '/' || RUA || '/' || NUMERO || '/' || BAIRRO || '/' || "
                  "CIDADE || '/' || ESTADO FROM ZENDERECO WHERE CODCOLIGADA = 1 AND CODCFO = '%1' AND IDENDERECO = %2")
                  .arg(QLatin1String(k.Codigo))
                  .arg(k.Id))
            .toString(),
        QStringLiteral("1/%1/120/Centro/Cachoeiro/ES").arg(QString::fromLatin1(k.Rua)));
    d->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(Lista(), QStringList{QStringLiteral("%1=%2").arg(k.Id).arg(QString::fromLatin1(k.Rua))});
  }
  // the party of another company's address keeps its own
  EXPECT_EQ(Valor(QStringLiteral("SELECT RUA FROM ZENDERECO WHERE CODCOLIGADA = 2")).toString(),
            "Rua da Outra Coligada");
}

// New opens the list when its page has not; Desfazer drops the address being typed: nothing
// is written.
TEST_P(EnderecoCliFor, UndoLeavesNothing)
{
  Posiciona("END01");
  dmEndereco->qEndereco->Close();
  TfdCliForEndereco* d = Novo();
  ASSERT_NE(d, nullptr);
  Digita(d->cRUA, QStringLiteral("Rua Desfeita"));
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
    d->btnDesfazer->click();
  }
  d->btnSalvar->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ZENDERECO WHERE CODCOLIGADA = 1")).toInt(), 0);
  EXPECT_EQ(Lista(), QStringList());
}

QX_INSTANTIATE_DB_TEST(EnderecoCliFor);

}  // namespace
