// The copy of a movement type: the dialog's checks as a user meets them, which tables a
// copy takes, and a copy that fails halfway leaving nothing behind.
#include "MDdtmvcopy.h"
#include "TipoMovFormFixture.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

class TMvCopy : public TipoMovForm {
protected:
  void SetUp() override
  {
    TipoMovForm::SetUp();
    TiposBasicos();
    Dlg.reset(CreateForm<TfdTMvCopy>(nullptr));
    Dlg->SetOrigem(QStringLiteral("1.2.01"));
    Dlg->Show();
  }
  void TearDown() override
  {
    Dlg.reset();
    TipoMovForm::TearDown();
  }
  std::unique_ptr<TfdTMvCopy> Dlg;
};

TEST_P(TMvCopy, RefusalsShowTheirMessageAndCopyNothing)
{
  EXPECT_EQ(Dlg->EOrigemTMv->text(), QStringLiteral("1.2.01"));
  EXPECT_EQ(Dlg->lblTMvOrigem->text(), QStringLiteral("Compra de blocos"));
  EXPECT_FALSE(Dlg->btnCopiar->isEnabled());
  struct Caso {
    const char* Origem;
    const char* Novo;
    const char* Mensagem;
  } casos[] = {
      {"1.2.09", nullptr, "Tipo de movimento: 1.2.09 não existe!"},
      {"1.2.01", "1.5.01", "Não existe tipo de movimento de nível sintético (1.5)."},
      {"1.2.01", "2.2.05", "O Código do Novo Tipo de Movimento Deve Ser do Grupo: 1"},
      {"1.2.01", "1.2.01", "Novo código de Tipo de Movimento informado já existe."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Mensagem);
    Dialogos->Answer(mrOk, QString::fromUtf8(c.Mensagem));
    DigitaCodigo(Dlg->EOrigemTMv, QString::fromLatin1(c.Origem));
    if (c.Novo) {
      DigitaCodigo(Dlg->ENovoTMv, QString::fromLatin1(c.Novo));
      Digita(Dlg->ENovoNome, QStringLiteral("Copia"), false);
      if (Dialogos->Pending() > 0)
        Dlg->btnCopiar->click();
    }
    EXPECT_EQ(Dialogos->Pending(), 0);
  }
  EXPECT_EQ(Conta("TTMV", QStringLiteral("1.5.01")) + Conta("TTMV", QStringLiteral("2.2.05")), 0);

  // a second type that adjusts the average cost by branch makes such an origin refused
  AtualizaTipo(QStringLiteral("AJUSTARCUSTOMEDIOFILIAL = '1'"), QStringLiteral("1.2.01"));
  EXPECT_TRUE(Dlg->ConfereOrigem());
  AtualizaTipo(QStringLiteral("AJUSTARCUSTOMEDIOFILIAL = '2'"), QStringLiteral("2.2.01"));
  Dialogos->Answer(mrOk, QStringLiteral("Já existem dois tipos de movimento para ajuste de custo médio por filial!"));
  DigitaCodigo(Dlg->EOrigemTMv, QStringLiteral("1.2.01"));
  EXPECT_TRUE(Dlg->EOrigemTMv->text().isEmpty());
}

TEST_P(TMvCopy, ACopyTakesTheTablesOfItsFamilyInOneTransaction)
{
  struct Caso {
    const char* Novo;
    int Faturamento;
    int TipoDoc;
  } casos[] = {
      {"1.2.09", 1, 1},  // same prefix and "1.2": all eight tables
      {"1.1.07", 0, 0},  // another prefix: neither billing types nor document types
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Novo);
    const QString novo = QString::fromLatin1(c.Novo);
    DigitaCodigo(Dlg->EOrigemTMv, QStringLiteral("1.2.01"));
    DigitaCodigo(Dlg->ENovoTMv, novo);
    EXPECT_EQ(Dlg->ENovoNome->text(), QStringLiteral("NOVO TIPO DE MOVIMENTO ") + novo);
    ASSERT_TRUE(Dlg->btnCopiar->isEnabled());
    Dialogos->Answer(mrOk, QStringLiteral("Cópia Gerada com Sucesso!"));
    Dlg->btnCopiar->click();
    for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT", "TTMVSERIE", "TSTATUSLOTEPRDTMV"})
      EXPECT_EQ(Conta(t, novo), 1) << t;
    EXPECT_EQ(Conta("TTRBTMV", novo), 2);
    EXPECT_EQ(Conta("TTMVFATURAMENTO", novo), c.Faturamento);
    EXPECT_EQ(Conta("TTMVTIPODOC", novo), c.TipoDoc);
    EXPECT_EQ(Conta("TUSRTMV", novo), 0);  // rights are not copied
    EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM TTMV WHERE CODCOLIGADA = 1 AND CODTMV = :1"), {novo}).toString(),
              QStringLiteral("NOVO TIPO DE MOVIMENTO ") + novo);
    EXPECT_TRUE(
        Valor(QStringLiteral("SELECT GERAMOVPED FROM TTMV WHERE CODCOLIGADA = 1 AND CODTMV = :1"), {novo}).isNull() ==
        (novo.startsWith(QStringLiteral("1.2"))));
    EXPECT_FALSE(Dlg->btnCopiar->isEnabled());
  }
  // the dialog closes with OK after a copy
  Dlg->btnFechar->click();
  EXPECT_EQ(Dlg->ModalResult(), mrOk);
}

TEST_P(TMvCopy, AFailureInTheSixthTableLeavesNoCopiedRow)
{
  // a stray lot-status row of the new code makes the sixth table's insert fail
  Exec(QStringLiteral("INSERT INTO TSTATUSLOTEPRDTMV (CODCOLIGADA, IDSTATUS, CODTMV) VALUES (1, 4, '1.2.09')"));
  DigitaCodigo(Dlg->ENovoTMv, QStringLiteral("1.2.09"));
  Dialogos->Answer(mrOk);  // the database's message
  Dlg->btnCopiar->click();
  ASSERT_EQ(Dialogos->Shown().size(), 1);
  for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT", "TTMVSERIE", "TTRBTMV", "TTMVFATURAMENTO", "TTMVTIPODOC"})
    EXPECT_EQ(Conta(t, QStringLiteral("1.2.09")), 0) << t;
  EXPECT_EQ(Conta("TSTATUSLOTEPRDTMV", QStringLiteral("1.2.09")), 1);
  EXPECT_EQ(QXSApplication()->GetProgressPosition(), 0);
}

QX_INSTANTIATE_DB_TEST(TMvCopy);

}  // namespace
