// The return-link dialog of the movement list's "Vincular Devolução...": the customer's
// return movements ticked and unticked by clicks, written in one confirmation.
#include "FinanceiroMovFixture.h"
#include "MDdVinculaMov.h"
#include "Main.h"
#include "QXSControls.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "ui/Forms.h"
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

class VinculaMov : public FinanceiroMovDb {
protected:
  void SetUp() override
  {
    qxui::App();
    FinanceiroMovDb::SetUp();
    Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'DUP', 3, 0)");
    Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, PAGREC, EDEVOLUCAO) VALUES (1, 'DEV', 3, 1)");
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, ATIVO) VALUES (1, 'C02', 'Dois', "
        "'Dois', 1, 1)");
    TipoComDireitos(QStringLiteral("2.2.01"), {{"CODTDOLANDUP", "DUP"}});
    TipoComDireitos(QStringLiteral("1.2.01"), {{"CODTDOLANDUP", "DEV"}});
    const auto mov = [this](int Id, const char* Tmv, const char* Cfo, const char* Status, const QVariant& Relac) {
      InsereMovimento(Id, QString::fromLatin1(Tmv),
                      {{"CODCOLCFO", 1},
                       {"CODCFO", QString::fromLatin1(Cfo)},
                       {"STATUS", QString::fromLatin1(Status)},
                       {"VALORLIQUIDO", 100 * Id},
                       {"IDMOVRELAC", Relac},
                       {"CODFILIAL", 1}});
    };
    const QVariant nulo(QMetaType(QMetaType::Int));
    mov(10, "2.2.01", "C01", "F", nulo);  // the sale
    mov(11, "1.2.01", "C01", "F", nulo);  // a free return
    mov(12, "1.2.01", "C01", "F", 10);  // a return tied to the sale
    mov(13, "1.2.01", "C01", "F", 99);  // tied to another movement: not offered
    mov(14, "1.2.01", "C02", "F", nulo);  // another customer's: not offered
    mov(15, "1.2.01", "C01", "C", nulo);  // cancelled: not offered
    mov(20, "2.2.01", "C01", "A", nulo);  // a sale still open
    for (int lan : {501, 502})
      Exec(
          "INSERT INTO FLAN (CODCOLIGADA, IDLAN, IDMOV, PAGREC, CODTDO, VALORORIGINAL, STATUSLAN) VALUES (1, :1, "
          "10, 1, 'DUP', 500, 0)",
          {lan});
    FHook = SetModalFormHook(nullptr);
  }
  void TearDown() override
  {
    SetModalFormHook(FHook);
    TfdVinculaMov::InstalaFormularioVinculo(nullptr);
    FinanceiroMovDb::TearDown();
  }
  QString Relacoes()
  {
    QStringList out;
    for (int id : {11, 12, 13, 14, 15})
      out << ExecSQLValor(QStringLiteral("SELECT IDMOVRELAC FROM TMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1"), {id},
                          QVariant())
                 .toString();
    return out.join(u',');
  }
  // Opens the dialog through the list's service; Acao drives it.
  QString Abre(int IdMov, const std::function<void(TfdVinculaMov*)>& Acao)
  {
    bool aberto = false;
    SetModalFormHook([&](TForm* F) {
      auto* d = qobject_cast<TfdVinculaMov*>(F);
      ASSERT_NE(d, nullptr);
      aberto = true;
      Acao(d);
      if (d->ModalResult() == mrNone)
        d->SetModalResult(mrCancel);
    });
    QString erro;
    try {
      CallModuleService(QStringLiteral("VinculaDevolucao"), {1, IdMov});
    } catch (const Exception& e) {
      erro = e.Message();
    }
    EXPECT_TRUE(aberto);
    return erro;
  }
  static void Clica(TfdVinculaMov* D, int Linha)
  {
    TQXSDBGrid* g = D->grdMovDevolucao;
    const QRect r = g->visualRect(g->model()->index(Linha, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
  }
  static QStringList Linhas(TfdVinculaMov* D)
  {
    QStringList out;
    TDataSet* c = D->cdsMovDevolucao;
    for (c->First(); !c->Eof(); c->Next())
      out << c->FieldByName(QStringLiteral("IDMOV"))->AsString() +
                 (c->FieldByName(QStringLiteral("VINCULADO"))->AsBoolean() ? u'*' : u' ');
    return out;
  }
  TModalFormHook FHook;
};

TEST_P(VinculaMov, DevolucoesMarcadasEDesmarcadas)
{
  QList<QPair<int, QString>> formularios;
  TfdVinculaMov::InstalaFormularioVinculo([&formularios](int Tipo, int IdLan, const QString& Condicao) {
    EXPECT_EQ(Tipo, 1);
    formularios << qMakePair(IdLan, Condicao);
  });
  // the free and the tied returns of the customer are offered; nothing changed writes nothing
  EXPECT_EQ(Abre(10,
                 [](TfdVinculaMov* D) {
                   EXPECT_EQ(D->lblNumeroMov->text(), QStringLiteral("000010"));
                   EXPECT_EQ(Linhas(D), (QStringList{QStringLiteral("11 "), QStringLiteral("12*")}));
                   EXPECT_TRUE(D->ckVincLan->isVisible());
                   D->ckVincLan->click();
                   D->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Relacoes(), QStringLiteral(",10,99,,"));
  EXPECT_TRUE(formularios.isEmpty());

  // a click ties the free one, another unties the tied one; the entries of the sale then
  // have the link form, restricted to the movements changed
  EXPECT_EQ(Abre(10,
                 [](TfdVinculaMov* D) {
                   Clica(D, 0);
                   Clica(D, 1);
                   EXPECT_EQ(Linhas(D), (QStringList{QStringLiteral("11*"), QStringLiteral("12 ")}));
                   D->ckVincLan->click();
                   D->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Relacoes(), QStringLiteral("10,,99,,"));
  const QString condicao = QStringLiteral(" AND IDMOV IN (11,12)");
  EXPECT_EQ(formularios, (QList<QPair<int, QString>>{{501, condicao}, {502, condicao}}));

  // without the financial step no link form opens
  formularios.clear();
  EXPECT_EQ(Abre(10,
                 [](TfdVinculaMov* D) {
                   Clica(D, 1);
                   D->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Relacoes(), QStringLiteral("10,10,99,,"));
  EXPECT_TRUE(formularios.isEmpty());
}

// A movement still open offers no financial step; without the link form the box is disabled.
TEST_P(VinculaMov, PassoFinanceiro)
{
  TfdVinculaMov::InstalaFormularioVinculo(nullptr);
  EXPECT_EQ(Abre(20, [](TfdVinculaMov* D) { EXPECT_FALSE(D->ckVincLan->isVisible()); }), QString());
  EXPECT_EQ(Abre(10,
                 [](TfdVinculaMov* D) {
                   EXPECT_TRUE(D->ckVincLan->isVisible());
                   EXPECT_FALSE(D->ckVincLan->isEnabled());
                 }),
            QString());
}

// A tie the database refuses undoes every tie of the confirmation; the dialog stays open and
// a second OK, the refusal gone, writes them all.
TEST_P(VinculaMov, FalhaNaoVinculaNada)
{
  if (IsPostgreSQL()) {
    Exec(
        "CREATE FUNCTION QX_RECUSA_VINCULO() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'vínculo recusado'; END; "
        "$$ LANGUAGE plpgsql");
    Exec(
        "CREATE TRIGGER QX_RECUSA_VINCULO BEFORE UPDATE ON TMOV FOR EACH ROW WHEN (NEW.IDMOV = 12) EXECUTE "
        "FUNCTION QX_RECUSA_VINCULO()");
  } else
    Exec(
        "CREATE TRIGGER QX_RECUSA_VINCULO BEFORE UPDATE ON TMOV WHEN NEW.IDMOV = 12 BEGIN SELECT RAISE(ABORT, "
        "'vínculo recusado'); END");
  const QString antes = Relacoes();
  EXPECT_EQ(Abre(10,
                 [&](TfdVinculaMov* D) {
                   Clica(D, 0);
                   Clica(D, 1);
                   {
                     qxui::Script s;
                     s.Answer(mrOk, QStringLiteral("Erro durante vínculo de movimentos.\r\n"));
                     D->btnOK->click();
                   }
                   EXPECT_EQ(D->ModalResult(), mrNone);
                   EXPECT_EQ(Relacoes(), antes);
                   Exec("DROP TRIGGER QX_RECUSA_VINCULO" + QString(IsPostgreSQL() ? " ON TMOV" : ""));
                   D->btnOK->click();
                 }),
            QString());
  EXPECT_EQ(Relacoes(), QStringLiteral("10,,99,,"));
}

QX_INSTANTIATE_DB_TEST(VinculaMov);
