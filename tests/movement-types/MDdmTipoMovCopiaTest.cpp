// Copying movement types into another company: a type refused alone, the others copied,
// a replaced type equal to its source and the target's own companion rows gone.
#include "MDdTipoMov.h"
#include "TipoMovFormFixture.h"
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// Company 1 is the source and company 2 the target. Nature 1.102 exists in the source alone, while
// 5.102 exists in both under different ids, which gives one type that must be refused and one that
// can be copied.
class TipoMovCopiaColigada : public TipoMovForm {
protected:
  void SetUp() override
  {
    TipoMovForm::SetUp();
    TiposBasicos();
    // The target needs its basic types before a copy is accepted. Nothing is inserted here for
    // company 3, which the first test uses for that refusal.
    InsereTipo(2, QStringLiteral("1"), {{QStringLiteral("NOME"), QStringLiteral("Compras")}});
    for (int c : {1, 2})
      Exec(QStringLiteral("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO) VALUES (:1, 1)"), {c});
    Exec(
        QStringLiteral("INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, "
                       "ORIGEMDESTINO) VALUES (1, 10, '1.102', 1, 'E', 'D')"));
    Exec(
        QStringLiteral("INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, "
                       "ORIGEMDESTINO) VALUES (1, 11, '5.102', 1, 'S', 'D')"));
    // The same code as nature 11 of company 1 but with id 31: a copy that carried the id across
    // unchanged would store 11 and fail the check.
    Exec(
        QStringLiteral("INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, "
                       "ORIGEMDESTINO) VALUES (2, 31, '5.102', 1, 'S', 'D')"));
    Dm->TTMV->Open();
  }
  // Counts rows of the target company. The table name is put into the text because a table cannot
  // be a bound parameter.
  int Conta2(const char* Tabela, const char* CodTmv)
  {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODCOLIGADA = 2 AND CODTMV = :1")
                     .arg(QLatin1String(Tabela)),
                 {QLatin1String(CodTmv)})
        .toInt();
  }
  // The header row of a type, column by column, without its company.
  QMap<QString, QString> Cabecalho(int Coligada, const char* CodTmv)
  {
    QMap<QString, QString> out;
    // All columns are read, so one added to TTMV later enters the comparison without a change
    // here.
    auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM TTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2"),
                            {Coligada, QLatin1String(CodTmv)});
    // The company is left out as it must differ between the two rows. A null becomes a marker of
    // its own, so null against empty text counts as a difference.
    for (int i = 0; i < q->FieldCount(); ++i)
      if (q->Fields(i)->FieldName.toUpper() != u"CODCOLIGADA")
        out.insert(q->Fields(i)->FieldName.toUpper(),
                   q->Fields(i)->IsNull() ? QStringLiteral("<nulo>") : q->Fields(i)->AsString());
    return out;
  }
};

TEST_P(TipoMovCopiaColigada, ATypeWithANatureMissingInTheTargetIsRefusedAndTheNextIsCopied)
{
  AtualizaTipo(QStringLiteral("IDNAT = 10"), QStringLiteral("1.2.01"));
  AtualizaTipo(QStringLiteral("IDNAT = 11"), QStringLiteral("2.2.01"));
  // The exception is caught to let the checks on the tables follow. If nothing is thrown the text
  // is empty and the comparison below fails.
  const QString erro = [&] {
    try {
      Dm->CopiaRegistros(1, 2, true, false);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }();
  EXPECT_EQ(erro, QStringLiteral("1.2.01: Natureza de Operação 1.102 inexistente na coligada 2"));
  // The refused type may leave no partial copy: header, item, extension, series, taxes and users
  // are looked at one by one.
  for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT", "TTMVSERIE", "TTRBTMV", "TUSRTMV"})
    EXPECT_EQ(Conta2(t, "1.2.01"), 0) << t;
  EXPECT_EQ(Conta2("TTMV", "2.2.01"), 1);
  // The nature was found again by its code: 11 in the source, 5.102, became 31 in the target.
  EXPECT_EQ(Valor(QStringLiteral("SELECT IDNAT FROM TTMV WHERE CODCOLIGADA = 2 AND CODTMV = '2.2.01'")).toInt(), 31);
  // only last-level types are copied
  EXPECT_EQ(Conta2("TTMV", "2.2"), 0);

  const struct {
    int De;
    int Para;
    const char* Mensagem;
  } recusas[] = {
      {2, 1, "Só poderão ser copiados registros da coligada corrente!"},
      {1, 3,
       "Só poderão ser copiados registros se os tipos de movimento básicos forem criados na coligada de destino!"},
  };
  // The first pair copies from company 2 while company 1 is current; the second goes to a company
  // without basic types. A call that returns normally is itself a failure.
  for (const auto& r : recusas) {
    try {
      Dm->CopiaRegistros(r.De, r.Para, true, true);
      ADD_FAILURE() << r.Mensagem;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(r.Mensagem));
    }
  }
}

TEST_P(TipoMovCopiaColigada, AReplacedTypeEqualsItsSourceAndLosesItsOwnLotStatusesAndDocumentTypes)
{
  // The target's type starts with a name and a MARCAVOL of its own, so that an overwrite which
  // skipped columns would show in the header comparison.
  InsereTipo(2, QStringLiteral("1.2.01"),
             {{QStringLiteral("NOME"), QStringLiteral("Antigo")}, {QStringLiteral("MARCAVOL"), QStringLiteral("X")}});
  for (const char* l : {"INSERT INTO TSTATUSLOTEPRDTMV (CODCOLIGADA, IDSTATUS, CODTMV) VALUES (2, 3, '1.2.01')",
                        "INSERT INTO TTMVTIPODOC (CODCOLIGADA, CODTMV, CODTDO) VALUES (2, '1.2.01', 'NFE')",
                        "INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (2, '1.2.01', 'Z', 0)"})
    Exec(QString::fromLatin1(l));
  // The copies in this test pass false as third argument and work on the type under the cursor,
  // hence the Locate; the first test passes true and has several types handled in one call.
  ASSERT_TRUE(Dm->TTMV->Locate(QStringLiteral("CODTMV"), QStringLiteral("1.2.01")));
  // without overwrite the target keeps its type
  Dm->CopiaRegistros(1, 2, false, false);
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM TTMV WHERE CODCOLIGADA = 2 AND CODTMV = '1.2.01'")).toString(),
            QStringLiteral("Antigo"));
  // The same call with the last argument true now replaces the type that the call before left
  // alone.
  Dm->CopiaRegistros(1, 2, false, true);
  EXPECT_EQ(Cabecalho(2, "1.2.01"), Cabecalho(1, "1.2.01"));
  EXPECT_EQ(Conta2("TSTATUSLOTEPRDTMV", "1.2.01"), 0);
  EXPECT_EQ(Conta2("TTMVTIPODOC", "1.2.01"), 0);
  EXPECT_EQ(Conta2("TTMVFATURAMENTO", "1.2.01"), 0);
  // Series Z belonged to the target and must give way to series 1 of the source, not stay beside
  // it.
  EXPECT_EQ(Valor(QStringLiteral("SELECT SERIE FROM TTMVSERIE WHERE CODCOLIGADA = 2 AND CODTMV = '1.2.01'")).toString(),
            QStringLiteral("1"));
  EXPECT_EQ(Conta2("TTRBTMV", "1.2.01"), 2);
  EXPECT_EQ(Conta2("TUSRTMV", "1.2.01"), 1);
  EXPECT_EQ(Conta2("TITMTMV", "1.2.01"), 1);
}

TEST_P(TipoMovCopiaColigada, TheEditFormOffersTheCopyCommand)
{
  // The check uses isHidden, which tells whether the button itself was hidden and does not depend
  // on its parents being on screen.
  std::unique_ptr<TfdTipoMov> form(CreateForm<TfdTipoMov>(nullptr));
  form->Show();
  EXPECT_FALSE(form->btnCopiarRegistros->isHidden());
}

QX_INSTANTIATE_DB_TEST(TipoMovCopiaColigada);

}  // namespace
