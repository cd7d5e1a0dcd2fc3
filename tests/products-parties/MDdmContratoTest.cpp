// The contract data module's registries as a user drives them: product billing types with
// their rate per branch and tribute, and the contract types, statuses and cancellation
// motives, each list opened by its registered target.
#include "CadastrosMenuFixture.h"
#include "RowsText.h"
#include "MDdMCaCnt.h"
#include "MDdStaCnt.h"
#include "MDdTcn.h"
#include "MDdTipo.h"
#include "MDdTipoFil.h"
#include "MDdmContrato.h"
#include "MDdmMedulonLk.h"
#include "MDvMcaCnt.h"
#include "MDvStaCnt.h"
#include "MDvTcn.h"
#include "MDvTipo.h"
#include "MDvTipoFil.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "UiScript.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

class Contratos : public CadastrosMenu {
protected:
  // The list a registered target opens.
  template <class T> T* AbreAlvo(const char* Classe)
  {
    EXPECT_TRUE(IsMenuTargetRegistered(QString::fromLatin1(Classe))) << Classe;
    TfQXSMDI::RunTarget(QString::fromLatin1(Classe));
    QCoreApplication::processEvents();
    QMdiSubWindow* s = Frame->MdiClient->activeSubWindow();
    return s ? qobject_cast<T*>(s->widget()) : nullptr;
  }
  void Salva(TfQXSEdit* F, const QStringList& Mensagens = {})
  {
    qxui::Script s;
    for (const QString& m : Mensagens)
      s.Answer(mrOk, m);
    F->btnSalvar->click();
    QCoreApplication::processEvents();
  }
  static void Fecha(QWidget* F)
  {
    if (auto* f = qobject_cast<TForm*>(F))
      f->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql); }
};

// A billing type starts with no serial-number inclusion, is refused without description and
// saved with it; its rate is typed per branch and tribute through the names of the three,
// and the lookups the per-branch windows share are released when both close.
TEST_P(Contratos, ABillingTypeWithItsRatePerBranchAndTribute)
{
  Exec(
      QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOMEFANTASIA, NOME) VALUES (1, 7, 'Serraria', "
                     "'Serraria Norte')"));
  Exec(QStringLiteral(
      "INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, DESCRICAO) VALUES (1, 'ISS', 'Imposto sobre servicos')"));
  auto* tipos = AbreAlvo<TfvTipo>("TfvTipo");
  ASSERT_NE(tipos, nullptr);
  EXPECT_EQ(tipos->Caption(), QStringLiteral("Tipos de Produto p/ Faturamento (0)"));
  auto* f = Clica<TfdTipo>(tipos, "btnNovo");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->cCODCOLIGADA->text(), QStringLiteral("1"));
  EXPECT_FALSE(f->cINCNUMEROSERIE->isChecked());
  Digita(f->cCODTIP, QStringLiteral("MANUT"));
  Salva(f, {QStringLiteral("O campo 'Descrição' deve ter um valor")});
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TTIP")), QStringLiteral("0"));
  Digita(f->cDESCRICAO, QStringLiteral("Manutencao de pisos"));
  Digita(f->cCOMISSAO, QStringLiteral("2,5"));
  Salva(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODTIP, DESCRICAO, CAST(COMISSAO * 10 AS INTEGER), "
                                  "INCNUMEROSERIE FROM TTIP")),
            QStringLiteral("1,MANUT,Manutencao de pisos,25,0"));
  EXPECT_EQ(f->Caption(), QStringLiteral("Tipos de Produto p/ Faturamento: MANUT - Manutencao de pisos"));
  Fecha(f);
  Fecha(tipos);

  TdmMedulonLk* lk = dmMedulonLk();
  ASSERT_TRUE(lk);
  TDataSet* tributos = lk->Query(QStringLiteral("LookTrb"));
  auto* lista = AbreAlvo<TfvTipoFil>("TfvTipoFil");
  ASSERT_NE(lista, nullptr);
  auto* g = Clica<TfdTipoFil>(lista, "btnNovo");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(SharedDataSetCount(tributos), 2);
  Digita(g->cNOMETIP, QStringLiteral("Manutencao de pisos"));
  Digita(g->cNOMEFILIAL, QStringLiteral("Serraria Norte"));
  Digita(g->cNOMETRB, QStringLiteral("Imposto sobre servicos"));
  Digita(g->cALIQUOTA, QStringLiteral("5"));
  Salva(g);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODTIP, CODFILIAL, CODTRB, CAST(ALIQUOTA AS INTEGER) FROM "
                                  "TTIPFIL")),
            QStringLiteral("1,MANUT,7,ISS,5"));
  EXPECT_EQ(g->Caption(), QStringLiteral("Tipo de Produto por Filial: MANUT - Manutencao de pisos"));
  TDataSet* d = lista->GetDataSet();
  EXPECT_EQ(d->FieldByName(QStringLiteral("NOMEFILIAL"))->AsString(), QStringLiteral("Serraria Norte"));
  EXPECT_EQ(d->FieldByName(QStringLiteral("NOMETRB"))->AsString(), QStringLiteral("Imposto sobre servicos"));
  Fecha(g);
  EXPECT_EQ(SharedDataSetCount(tributos), 1);
  Fecha(lista);
  EXPECT_EQ(SharedDataSetCount(tributos), 0);
  EXPECT_FALSE(tributos->Active());
}

// The serial-number fields of a type follow the company's contract parameters: a mask with
// a letter anywhere keeps the prefix, digits only disable it; without sequential numbering
// the counter and both inclusion boxes are off. The counter and prefix are typed in the
// list's window, read only when the form runs modally.
TEST_P(Contratos, SerialNumberFieldsFollowTheContractParameters)
{
  const struct {
    const char* UsaNumeroSerie;
    const char* Mascara;
    const char* Sequencial;
    bool Sigla;
    bool Contador;
  } casos[] = {
      {"1", "'999999'", "1", false, true}, {"1", "'99A999'", "1", true, true}, {"1", "'99999z'", "0", true, false},
      {"0", "'999999'", "1", true, true},  {"1", "NULL", "1", false, true},    {nullptr, nullptr, nullptr, true, false},
  };
  auto* tipos = AbreAlvo<TfvTipo>("TfvTipo");
  ASSERT_NE(tipos, nullptr);
  for (const auto& c : casos) {
    Exec(QStringLiteral("DELETE FROM TCNTPAR"));
    if (c.UsaNumeroSerie)
      Exec(QStringLiteral("INSERT INTO TCNTPAR (CODCOLIGADA, USANUMEROSERIE, MASCNUMEROSERIE, USANUMSERIESEQ) VALUES "
                          "(1, %1, %2, %3)")
               .arg(QLatin1String(c.UsaNumeroSerie), QLatin1String(c.Mascara), QLatin1String(c.Sequencial)));
    const std::string caso = c.Mascara ? c.Mascara : "sem parâmetros";
    auto* f = Clica<TfdTipo>(tipos, "btnNovo");
    ASSERT_NE(f, nullptr) << caso;
    EXPECT_EQ(f->cSIGLASERIE->isEnabled(), c.Sigla) << caso;
    for (QWidget* w : std::initializer_list<QWidget*>{f->cCONTNUMEROSERIE, f->cINCNUMEROSERIE, f->cINCCOLIGADA})
      EXPECT_EQ(w->isEnabled(), c.Contador) << caso << ' ' << w->objectName().toStdString();
    EXPECT_FALSE(f->cCONTNUMEROSERIE->isReadOnly()) << caso;
    EXPECT_FALSE(f->cSIGLASERIE->isReadOnly()) << caso;
    f->GetDataSet()->Cancel();
    Fecha(f);
  }

  // modally the counter and the prefix are shown only
  Exec(QStringLiteral(
      "INSERT INTO TTIP (CODCOLIGADA, CODTIP, DESCRICAO, CONTNUMEROSERIE) VALUES (1, 'T1', 'Tipo', 40)"));
  tipos->btnRefresh->click();
  bool somenteLeitura = false;
  When<TfdTipo>([&](TfdTipo* F) {
    somenteLeitura = F->cCONTNUMEROSERIE->isReadOnly() && F->cSIGLASERIE->isReadOnly() &&
                     F->cCONTNUMEROSERIE->text() == QLatin1String("40");
    F->SetModalResult(mrCancel);
  });
  TfQXSChild::ShowChildForm(TFormReference(fdTipo), FormClassOf<TfdTipo>(), true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(somenteLeitura);
}

// The three contract registries: each new row takes the company, a new status bills and
// does not cancel; a record's caption is its code and description; the billing list the
// status windows share is released when the last of them closes.
TEST_P(Contratos, ContractTypesStatusesAndCancellationMotives)
{
  Exec(QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME) VALUES (1, '030', 'Trinta dias')"));
  TdmMedulonLk* lk = dmMedulonLk();
  ASSERT_TRUE(lk);
  lk->Query(QStringLiteral("LookCpg"))->Close();

  // contract type: validity date through its mask, payment condition by its name
  auto* tipos = AbreAlvo<TfvTCon>("TfvTCon");
  ASSERT_NE(tipos, nullptr);
  EXPECT_EQ(tipos->Caption(), QStringLiteral("Tipo de Contrato (0)"));
  auto* t = Clica<TfdTcon>(tipos, "btnNovo");
  ASSERT_NE(t, nullptr);
  Digita(t->cCODTCN, QStringLiteral("ANUAL"));
  Digita(t->cDESCRICAO, QStringLiteral("Contrato anual"));
  Digita(t->cDATAVALIDADE, QStringLiteral("31122027"));
  Digita(t->cNOMECPG, QStringLiteral("Trinta dias"));
  Salva(t);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODTCN, DESCRICAO, CODCPG FROM TTCN")),
            QStringLiteral("1,ANUAL,Contrato anual,030"));
  EXPECT_EQ(t->GetDataSet()->FieldByName(QStringLiteral("DATAVALIDADE"))->AsDateTime().date(), QDate(2027, 12, 31));
  EXPECT_EQ(t->Caption(), QStringLiteral("Tipo de Contrato: ANUAL - Contrato anual"));
  Fecha(t);
  Fecha(tipos);

  // status: billed and not cancelling until changed
  auto* status = AbreAlvo<TfvStatCnt>("TfvStatCnt");
  ASSERT_NE(status, nullptr);
  TClientDataSet* faturar = dmContrato->LookFatCnt;
  EXPECT_EQ(SharedDataSetCount(faturar), 1);
  auto* s = Clica<TfdStatCnt>(status, "btnNovo");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SharedDataSetCount(faturar), 2);
  EXPECT_EQ(s->cLOOKFATURAR->Text(), QStringLiteral("Faturar"));
  EXPECT_FALSE(s->cECANCELAMENTO->isChecked());
  Digita(s->cCODSTACNT, QStringLiteral("ATV"));
  Digita(s->cDESCRICAO, QStringLiteral("Ativo"));
  Salva(s);
  s->GetDataSet()->Append();
  Digita(s->cCODSTACNT, QStringLiteral("CAN"));
  Digita(s->cDESCRICAO, QStringLiteral("Cancelado"));
  // the first letter finds "Não-Faturar"
  Digita(s->cLOOKFATURAR, QStringLiteral("N"));
  s->cECANCELAMENTO->click();
  Salva(s);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODSTACNT, DESCRICAO, FATURAROUNAO, ECANCELAMENTO FROM TSTACNT "
                                  "ORDER BY CODSTACNT")),
            QStringLiteral("1,ATV,Ativo,1,0;1,CAN,Cancelado,0,1"));
  EXPECT_EQ(s->Caption(), QStringLiteral("Status de Contratos: CAN - Cancelado"));
  Fecha(s);
  EXPECT_EQ(SharedDataSetCount(faturar), 1);
  EXPECT_TRUE(faturar->Active());
  Fecha(status);
  EXPECT_EQ(SharedDataSetCount(faturar), 0);
  EXPECT_FALSE(faturar->Active());

  // cancellation motive: saved, then deleted from the list
  auto* motivos = AbreAlvo<TfvMCanCnt>("TfvMCanCnt");
  ASSERT_NE(motivos, nullptr);
  auto* m = Clica<TfdMCanCnt>(motivos, "btnNovo");
  ASSERT_NE(m, nullptr);
  Digita(m->cCODMCACNT, QStringLiteral("INAD"));
  Digita(m->cDESCRICAO, QStringLiteral("Inadimplencia"));
  Salva(m);
  EXPECT_EQ(m->Caption(), QStringLiteral("Motivo para Cancelamento de Contratos: INAD - Inadimplencia"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODMCACNT, DESCRICAO FROM TMCACNT")),
            QStringLiteral("1,INAD,Inadimplencia"));
  Fecha(m);
  {
    qxui::Script sc;
    sc.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    motivos->btnExcluir->click();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM TMCACNT")), QStringLiteral("0"));
}

QX_INSTANTIATE_DB_TEST(Contratos);

}  // namespace
