/*
 * Tests copying a query into a client dataset and recording the edits made there as commands by
 * key. The fixture fills SMTESTE, installs a local permission service that hides SEGREDO, and
 * prepares Fonte as the source query. A test opens Fonte, moves it to a record and copies it,
 * directly or through Setup; with a smart dataset it then edits s.DataSet() and reads the commands
 * recorded. Linhas and Comandos flatten rows and commands into short strings so that a whole state
 * fits in one comparison.
 */
#include "QXSSmartDataSet.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSPermission.h"
#include "SessionFixture.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

// SMTESTE: company 1 with three rows; the user may not see column SEGREDO.
class SmartDataSet : public qxtest::SessionDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    Exec(
        QStringLiteral("CREATE TABLE SMTESTE (CODCOLIGADA SMALLINT NOT NULL, ID INTEGER NOT NULL, NOME VARCHAR(10), "
                       "OBS VARCHAR(40), SEGREDO VARCHAR(10), PRIMARY KEY (CODCOLIGADA, ID))"));
    for (const auto& [id, nome] : {std::pair{1, "Ana"}, {2, "Beto"}, {3, "Caio"}})
      Exec(QStringLiteral("INSERT INTO SMTESTE (CODCOLIGADA, ID, NOME, OBS, SEGREDO) VALUES (1, :1, :2, 'obs', 'x')"),
           {id, QString::fromLatin1(nome)});
    // The permission service is shared by the whole application, so the previous one is kept for
    // TearDown to put back.
    FSaved = QXSApplication()->Permission;
    auto service = std::make_shared<TLocalPermission>();
    // Answers both questions at once: a column is either visible and changeable or neither, and
    // only SEGREDO is neither.
    service->SetFieldReader([](const QString&, const QString&, int, const QString&, const QString& Coluna, bool& Ver,
                               bool& Alterar) { Ver = Alterar = Coluna != QStringLiteral("SEGREDO"); });
    // 'T' is the same code the tests pass to Setup.
    service->NotifySession(QStringLiteral("ANA"), QStringLiteral("T"), 1);
    QXSApplication()->Permission = service;
    Fonte.DatabaseName = Main->DatabaseName;
    Fonte.SQL << QStringLiteral("SELECT CODCOLIGADA, ID, NOME, OBS, SEGREDO FROM SMTESTE ORDER BY ID");
  }
  void TearDown() override
  {
    // Fonte is a member and outlives TearDown, so it is closed here, before the base class tears
    // down the session it reads from.
    Fonte.Close();
    QXSApplication()->Permission = FSaved;
    SessionDbTest::TearDown();
  }

  // Walks the dataset from the first record and leaves it at the end, so a caller that goes on
  // editing must reposition it. Null fields appear as empty text between the bars.
  static QStringList Linhas(TDataSet* D)
  {
    QStringList out;
    for (D->First(); !D->Eof(); D->Next()) {
      QStringList v;
      for (int i = 0; i < D->FieldCount(); ++i)
        v << D->Fields(i)->AsString();
      out << v.join(u'|');
    }
    return out;
  }
  // Writes each command as key=first state, latest state, with the character 1 between key parts
  // shown as a slash. The tests below show 1 for an insert, 2 for a delete and 3 for a change. The
  // key is copied first because replace works in place.
  static QString Comandos(const TSmartDataSet& S)
  {
    QStringList out;
    for (int i = 0; i < S.CommandCount(); ++i)
      out << QString(S.CommandKey(i)).replace(QChar(1), u'/') + u'=' + QString::number(S.Command(i)->FirstState) +
                 QString::number(S.Command(i)->CurrentState);
    return out.join(u' ');
  }

  TQXSQuery Fonte;
  std::shared_ptr<IPermission> FSaved;
};

// Only data fields are copied, in their order; mode 0 copies the structure, 1 the current
// record (an empty one from an empty source), anything else every record.
TEST_P(SmartDataSet, CopiaSoCamposDeDadosEmOrdem)
{
  for (const char* n : {"CODCOLIGADA", "ID"})
    CreateFieldOfType(ftInteger, &Fonte)->FieldName = QString::fromLatin1(n);
  // The calculated field sits between ID and NOME, so the expected name list shows both that it is
  // skipped and that the others keep their order.
  TField* calc = CreateFieldOfType(ftString, &Fonte);
  calc->FieldName = QStringLiteral("CALC");
  calc->FieldKind = fkCalculated;
  for (const char* n : {"NOME", "OBS", "SEGREDO"})
    CreateFieldOfType(ftString, &Fonte)->FieldName = QString::fromLatin1(n);
  Fonte.OnCalcFields = [](TDataSet* D) { D->FieldByName(QStringLiteral("CALC"))->SetAsString(QStringLiteral("calc")); };
  Fonte.Open();
  // Moves to Beto, the record that mode 1 has to copy.
  Fonte.Next();

  TClientDataSet copia;
  CopiaParaClientDataSet(&copia, &Fonte, 0);
  QStringList nomes;
  copia.GetFieldNames(nomes);
  EXPECT_EQ(nomes.join(u';'), QStringLiteral("CODCOLIGADA;ID;NOME;OBS;SEGREDO"));
  EXPECT_TRUE(copia.IsEmpty());

  CopiaParaClientDataSet(&copia, &Fonte, 1);
  EXPECT_EQ(Linhas(&copia), QStringList({QStringLiteral("1|2|Beto|obs|x")}));

  // The same target is filled again: three records, not four, show that the earlier copy was
  // replaced. It ends on the first record although the source stands on the second.
  CopiaParaClientDataSet(&copia, &Fonte, 2);
  EXPECT_EQ(copia.RecordCount(), 3);
  EXPECT_EQ(copia.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Ana"));

  Fonte.Close();
  Fonte.SQL.clear();
  Fonte.SQL << QStringLiteral("SELECT CODCOLIGADA, ID, NOME, OBS, SEGREDO FROM SMTESTE WHERE ID < 0");
  Fonte.Open();
  CopiaParaClientDataSet(&copia, &Fonte, 1);
  // Five empty fields give four bars: there is one blank record, not zero records.
  EXPECT_EQ(Linhas(&copia), QStringList({QStringLiteral("||||")}));
}

// Inserts, changes and deletes are recorded by key: the first state stays, the latest
// follows; a cancelled insert records nothing.
TEST_P(SmartDataSet, RegistraMudancasPorChave)
{
  Fonte.Open();
  Fonte.Next();
  TSmartDataSet s;
  // The blank after the semicolon is accepted; KeyNames further down holds plain "ID".
  s.Setup(QStringLiteral("SMTESTE"), QStringLiteral("CODCOLIGADA; ID"), QStringLiteral("T"), false, &Fonte);
  EXPECT_EQ(Fonte.FieldByName(QStringLiteral("ID"))->AsInteger(), 2);  // the source stays where it was
  TClientDataSet* d = s.DataSet();
  EXPECT_EQ(d->RecordCount(), 3);
  // Key fields are locked outside an insert, since commands are found by key.
  EXPECT_TRUE(d->FieldByName(QStringLiteral("ID"))->ReadOnly);
  EXPECT_FALSE(d->FieldByName(QStringLiteral("NOME"))->ReadOnly);

  d->Append();
  EXPECT_EQ(s.State(), TSmartDataSet::stInserting);
  // A new record needs its key typed in, so the lock is lifted until Post or Cancel.
  EXPECT_FALSE(d->FieldByName(QStringLiteral("ID"))->ReadOnly);
  d->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  d->FieldByName(QStringLiteral("ID"))->SetAsInteger(9);
  d->Post();
  EXPECT_TRUE(d->FieldByName(QStringLiteral("ID"))->ReadOnly);
  d->Edit();
  d->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Nove"));
  d->Post();
  // Stops the test if the row is missing, since the edit below would otherwise hit another record.
  ASSERT_TRUE(d->Locate(QStringLiteral("ID"), 2));
  d->Edit();
  d->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Bento"));
  d->Post();
  ASSERT_TRUE(d->Locate(QStringLiteral("ID"), 3));
  d->Delete();
  d->Append();
  d->Cancel();
  EXPECT_EQ(s.State(), TSmartDataSet::stNone);
  EXPECT_TRUE(d->FieldByName(QStringLiteral("ID"))->ReadOnly);
  // Row 9 was inserted and then changed, hence 13; row 2 was only changed, 33; row 3 was only
  // deleted, 22. The cancelled append left no entry.
  EXPECT_EQ(Comandos(s), QStringLiteral("1/9=13 1/2=33 1/3=22"));
  // The lookup key joins the values in KeyNames order with character 1, so KeyValues index 1 is
  // ID.
  ASSERT_NE(s.FindCommand(QStringLiteral("1") + QChar(1) + QStringLiteral("9")), nullptr);
  EXPECT_EQ(s.FindCommand(QStringLiteral("1") + QChar(1) + QStringLiteral("9"))->KeyValues.value(1).toInt(), 9);

  // with changes pending a new set-up loads nothing and keeps the key names; a key list
  // ending in ";" never replaces them
  s.Setup(QStringLiteral("SMTESTE"), QStringLiteral("ID"), QStringLiteral("T"), false, &Fonte);
  EXPECT_FALSE(d->Active());
  EXPECT_EQ(s.KeyNames(), QStringList({QStringLiteral("CODCOLIGADA"), QStringLiteral("ID")}));
  // Without pending commands the next Setup loads the rows again.
  s.ClearCommands();
  s.Setup(QStringLiteral("SMTESTE"), QStringLiteral("ID;"), QStringLiteral("T"), false, &Fonte);
  EXPECT_EQ(s.KeyNames(), QStringList({QStringLiteral("CODCOLIGADA"), QStringLiteral("ID")}));
  EXPECT_EQ(d->RecordCount(), 3);
  EXPECT_EQ(s.CommandCount(), 0);
}

// The vertical copy: one row per field the user may see, keys left out; two changed fields
// make one command of the source record; insert and delete are refused silently; a value
// longer than its column is refused with the message.
TEST_P(SmartDataSet, VerticalUmaLinhaPorCampo)
{
  Fonte.Open();
  Fonte.Next();
  TSmartDataSet s;
  s.Setup(QStringLiteral("SMTESTE"), QStringLiteral("CODCOLIGADA;ID"), QStringLiteral("T"), true, &Fonte);
  TClientDataSet* d = s.DataSet();
  // Of five fields, two are keys and SEGREDO is hidden, which leaves two rows. Each holds the
  // field name, the value as text and the number of the source field's data type.
  EXPECT_EQ(Linhas(d), QStringList({QStringLiteral("NOME|Beto|%1").arg(int(Fonte.FieldByName("NOME")->DataType)),
                                    QStringLiteral("OBS|obs|%1").arg(int(Fonte.FieldByName("OBS")->DataType))}));
  EXPECT_EQ(d->FieldByName(QStringLiteral("FIELDNAME"))->DisplayLabel, QStringLiteral("Identificação"));
  EXPECT_EQ(d->FieldByName(QStringLiteral("VALUE"))->DisplayLabel, QStringLiteral("Valor"));
  EXPECT_FALSE(d->FieldByName(QStringLiteral("DATATYPE"))->Visible);
  EXPECT_TRUE(d->FieldByName(QStringLiteral("FIELDNAME"))->ReadOnly);

  // Needed because Linhas left the dataset at its end.
  d->First();
  d->Edit();
  d->FieldByName(QStringLiteral("VALUE"))->SetAsString(QStringLiteral("Roberto"));
  d->Post();
  d->Next();
  d->Edit();
  // One character more than OBS VARCHAR(40) holds; the limit comes from the source column, not
  // from VALUE.
  d->FieldByName(QStringLiteral("VALUE"))->SetAsString(QString(41, u'o'));
  try {
    d->Post();
    ADD_FAILURE() << "valor longo aceito";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("O tamanho deste campo não pode exceder 40 caracteres!\rCaracteres digitados: 41"));
  }
  // The refused Post leaves the record in edit, so the value can be corrected and posted without
  // another Edit.
  EXPECT_EQ(d->State(), dsEdit);
  d->FieldByName(QStringLiteral("VALUE"))->SetAsString(QStringLiteral("nova"));
  d->Post();
  // Both rows belong to source record 1/2, so the second change updates the existing command
  // instead of adding one.
  EXPECT_EQ(Comandos(s), QStringLiteral("1/2=33"));

  // EAbort is the exception that VCL-style code treats as silent, so the user sees no message.
  EXPECT_THROW(d->Append(), EAbort);
  EXPECT_THROW(d->Delete(), EAbort);
  EXPECT_EQ(d->RecordCount(), 2);
}

// The complementary copy: the description of GDEFCOMPL in the second column; fields
// without one are left out.
TEST_P(SmartDataSet, ComplementaresComDescricao)
{
  // Matches the CODCOLIGADA of the descriptions inserted below.
  ColigadaAtual.CodColigada = 1;  // put back by the fixture
  Exec(
      QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO) "
                     "VALUES (1, 'T', 'SMTESTE', 'OBS', 'Observação')"));
  // Stored under application 'F' while Setup passes 'T', so NOME counts as having no description
  // and only OBS remains.
  Exec(
      QStringLiteral("INSERT INTO GDEFCOMPL (CODCOLIGADA, APLICACAO, TABDADOS, NOMECOLUNA, DESCRICAO) "
                     "VALUES (1, 'F', 'SMTESTE', 'NOME', 'Outra aplicação')"));
  Fonte.Open();
  TComplSmartDataSet s;
  s.Setup(QStringLiteral("SMTESTE"), QStringLiteral("CODCOLIGADA;ID"), QStringLiteral("T"), true, &Fonte);
  TClientDataSet* d = s.DataSet();
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(d->FieldByName(QStringLiteral("FIELDNAME"))->AsString(), QStringLiteral("OBS"));
  TField* longo = d->FieldByName(QStringLiteral("FIELDNAMELONG"));
  EXPECT_EQ(longo->AsString(), QStringLiteral("Observação"));
  // Index counts from zero, so this is the second column.
  EXPECT_EQ(longo->Index(), 1);
  EXPECT_EQ(longo->DisplayLabel, QStringLiteral("Descrição"));
  EXPECT_TRUE(longo->ReadOnly);
}

QX_INSTANTIATE_DB_TEST(SmartDataSet);

}  // namespace
