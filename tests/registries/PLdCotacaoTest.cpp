#include "GlobaisFixture.h"
#include "PLdCotacao.h"
#include "PLvCotacao.h"
#include "QXSBusiness.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookupSearch.h"
#include "db/TField.h"
#include "pldmcotacao.h"
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Currencies of four and two decimal places, with the quotation module of the company.
class CotacaoForm : public GlobaisSession {
protected:
  void SetUp() override
  {
    GlobaisSession::SetUp();
    for (const char* sql : {"INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('R$', 'Real', 2)",
                            "INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('US$', 'Dólar', 4)",
                            "INSERT INTO GMOEDA (SIMBOLO, DESCRICAO, NUMCASASDECIMAIS) VALUES ('EUR', 'Euro', 2)"})
      Exec(QString::fromUtf8(sql));
    Modulo = std::make_unique<Tdmcotamoeda>();
  }
  void TearDown() override
  {
    GlobaisSession::TearDown();
    Modulo.reset();
  }
  // The stored FATOR of the currency's quotation.
  double Fator(const QString& Simbolo)
  {
    auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT FATOR FROM GCOTACAO WHERE SIMBOLO = :1"), {Simbolo});
    return q->IsEmpty() ? -1 : q->Fields(0)->AsFloat();
  }
  std::unique_ptr<Tdmcotamoeda> Modulo;
};

// A quotation typed into the form is stored times 10 to its currency's decimal places and
// shown again with those places; the financial reader gives back what was typed.
TEST_P(CotacaoForm, TypedQuotationKeepsOneScaleWithTheReader)
{
  qxui::Script dialogos;
  TfQXSMDI::RunTarget(QStringLiteral("TfvCotaMoeda"));
  ASSERT_NE(fvCotaMoeda, nullptr);
  ASSERT_TRUE(Modulo->qcotacao->Active());
  std::unique_ptr<TfdCotaMoeda> f(CreateForm<TfdCotaMoeda>(nullptr));
  f->show();
  const struct {
    const char* Simbolo;
    const char* Dia;
    qint64 Fator;
    const char* Mostrado;
  } casos[] = {{"US$", "02/01/2025", 52500, "5,2500"}, {"EUR", "03/01/2025", 525, "5,25"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Simbolo);
    f->btnNovo->click();
    ASSERT_EQ(Modulo->qcotacao->State(), dsInsert);
    EXPECT_TRUE(f->cSIMBOLO->isEnabled());
    Digita(f->cDATA, QString::fromLatin1(c.Dia));
    Digita(f->cSIMBOLO->Edit(), QString::fromUtf8(c.Simbolo));
    Digita(f->cFATOR, QStringLiteral("5,25"));
    Digita(f->cSIMBOLOREF->Edit(), QStringLiteral("R$"));
    f->btnSalvar->click();
    ASSERT_EQ(Modulo->qcotacao->State(), dsBrowse);
    EXPECT_EQ(Fator(QString::fromUtf8(c.Simbolo)), double(c.Fator));
    EXPECT_EQ(f->cFATOR->text(), QString::fromLatin1(c.Mostrado));
    // an existing quotation keeps its currencies
    EXPECT_FALSE(f->cSIMBOLO->isEnabled());
    EXPECT_FALSE(f->cSIMBOLOREF->isEnabled());
    EXPECT_DOUBLE_EQ(double(CotacaoMoeda(QString::fromUtf8(c.Simbolo), QStringLiteral("R$"), 0, false,
                                         QDate::fromString(QString::fromLatin1(c.Dia), QStringLiteral("dd/MM/yyyy")))),
                     5.25);
  }
  // the same currency on the same date and reference is refused by the database
  f->btnNovo->click();
  Digita(f->cDATA, QStringLiteral("02/01/2025"));
  Digita(f->cSIMBOLO->Edit(), QStringLiteral("US$"));
  Digita(f->cFATOR, QStringLiteral("6"));
  Digita(f->cSIMBOLOREF->Edit(), QStringLiteral("R$"));
  {
    qxui::Script s;
    s.Answer(mrOk);
    f->btnSalvar->click();
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GCOTACAO")).toInt(), 2);
}

// A symbol left empty is named by its caption before the database sees the row; typed, the
// quotation is saved.
TEST_P(CotacaoForm, EmptySymbolIsNamedBeforeSaving)
{
  qxui::Script dialogos;
  TfQXSMDI::RunTarget(QStringLiteral("TfvCotaMoeda"));
  ASSERT_NE(fvCotaMoeda, nullptr);
  std::unique_ptr<TfdCotaMoeda> f(CreateForm<TfdCotaMoeda>(nullptr));
  f->show();
  f->btnNovo->click();
  Digita(f->cDATA, QStringLiteral("02/01/2025"));
  Digita(f->cFATOR, QStringLiteral("5,25"));
  Digita(f->cSIMBOLOREF->Edit(), QStringLiteral("R$"));
  dialogos.Answer(mrOk, QStringLiteral("O campo 'Símbolo' deve ter um valor"));
  f->btnSalvar->click();
  EXPECT_EQ(dialogos.Pending(), 0);
  EXPECT_EQ(dialogos.Shown().size(), 1);
  EXPECT_EQ(Modulo->qcotacao->State(), dsInsert);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GCOTACAO")).toInt(), 0);
  Digita(f->cSIMBOLO->Edit(), QStringLiteral("US$"));
  f->btnSalvar->click();
  EXPECT_EQ(dialogos.Shown().size(), 1);
  EXPECT_EQ(Modulo->qcotacao->State(), dsBrowse);
  EXPECT_EQ(Fator(QStringLiteral("US$")), 52500.0);
}

// The arrows of both symbols list the currencies before anything is typed; Enter takes the
// one chosen.
TEST_P(CotacaoForm, SymbolArrowsListTheCurrencies)
{
  qxui::Script dialogos;
  TfQXSMDI::RunTarget(QStringLiteral("TfvCotaMoeda"));
  std::unique_ptr<TfdCotaMoeda> f(CreateForm<TfdCotaMoeda>(nullptr));
  f->show();
  f->btnNovo->click();
  for (TQXSLookupSearchKey* k : {f->cSIMBOLO, f->cSIMBOLOREF}) {
    SCOPED_TRACE(k->objectName().toStdString());
    QApplication::setActiveWindow(f.get());
    QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(k->width() - 4, k->height() / 2));
    ASSERT_TRUE(k->ListVisible());
    EXPECT_EQ(k->Query()->RecordCount(), 3);
    QTest::keyClick(k->Edit(), Qt::Key_Down);
    QTest::keyClick(k->Edit(), Qt::Key_Return);
    EXPECT_FALSE(k->ListVisible());
    EXPECT_FALSE(k->Edit()->text().isEmpty());
  }
  EXPECT_FALSE(Modulo->qcotacao->FieldByName(QStringLiteral("SIMBOLO"))->IsNull());
  EXPECT_FALSE(Modulo->qcotacao->FieldByName(QStringLiteral("SIMBOLOREF"))->IsNull());
  EXPECT_TRUE(dialogos.Shown().isEmpty());
}

// The filter's condition chooses the rows; none keeps the whole table.
TEST_P(CotacaoForm, FilterConditionChoosesTheRows)
{
  for (const char* sql :
       {"INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('US$', 'R$', '2025-01-02', 52500)",
        "INSERT INTO GCOTACAO (SIMBOLO, SIMBOLOREF, DATA, FATOR) VALUES ('EUR', 'R$', '2025-01-02', 610)"})
    Exec(QString::fromUtf8(sql));
  const struct {
    const char* Condicao;
    int Linhas;
  } casos[] = {{"SIMBOLO = 'EUR'", 1}, {"", 2}};
  for (const auto& c : casos) {
    Modulo->Filtra(QString::fromUtf8(c.Condicao));
    EXPECT_EQ(Modulo->qcotacao->RecordCount(), c.Linhas) << c.Condicao;
  }
  ASSERT_TRUE(Modulo->qcotacao->Locate(QStringLiteral("SIMBOLO"), QStringLiteral("EUR")));
  EXPECT_EQ(Modulo->qcotacao->FieldByName(QStringLiteral("FATOR"))->DisplayText(), "6,10");
}

QX_INSTANTIATE_DB_TEST(CotacaoForm);

}  // namespace
