/*
 * Checks the rules that the data module applies to companies and branches: document numbers,
 * codes, read-only fields, check values and logos. The tests act on the module's datasets as a
 * form would, catch the refusal text with Falha, and then read the tables by SQL to see what was
 * really written. Country and logged user are shared settings that change the rules, so a test
 * sets them before the step that depends on them. The check of the Portuguese number is also
 * tested alone, without a database.
 */
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSCrypto.h"
#include "QXSData.h"
#include "CompaniesFixture.h"
#include "SessionFixture.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Runs a table of actions, each with the message it must give. An empty message means that the
// action is accepted. The cases share one database and run in order, so an accepted change is
// still there for the cases after it.
TEST_P(Companies, CompanyRulesRefuseWithTheirMessages)
{
  Dm->Colig->Open();
  const QString documento = QStringLiteral("Informe um número de CNPJ, CPF ou CEI válido");
  struct TCaso {
    const char* Regra;
    std::function<void()> Acao;
    QString Mensagem;
  };
  // The actions are lambdas so that they run later, inside Falha, which turns an exception into
  // its message text.
  const TCaso casos[] = {
      {"CNPJ com dígito errado", [&] { NovaColigada(QStringLiteral("11.222.333/0001-82")); }, documento},
      {"texto que não é documento", [&] { NovaColigada(QStringLiteral("12345")); }, documento},
      {"CPF válido", [&] { NovaColigada(kCPF); }, QString()},
      {"CEI válido", [&] { NovaColigada(kCEI); }, QString()},
      {"desativar a coligada em uso", [&] { EditaColigada(1, "ATIVO", QStringLiteral("F")); },
       QStringLiteral("Impossível desativar a coligada em uso!")},
      {"desativar outra coligada", [&] { EditaColigada(2, "ATIVO", QStringLiteral("F")); }, QString()},
      {"inscrição sem estado", [&] { EditaColigada(2, "INSCRICAOESTADUAL", QStringLiteral("123")); },
       QStringLiteral("Ao preencher a inscrição estadual, você deve preencher "
                      "o campo Estado.")},
      {"inscrição inválida para o estado",
       [&] {
         // State and registration are set in the same edit. With the state filled in, the rule
         // about a missing state no longer applies and the format for SP is what refuses "12AB".
         ASSERT_TRUE(Dm->Colig->Locate(QStringLiteral("CODCOLIGADA"), 2));
         Dm->Colig->Edit();
         F(Dm->Colig, "ESTADO")->SetAsString(QStringLiteral("SP"));
         F(Dm->Colig, "INSCRICAOESTADUAL")->SetAsString(QStringLiteral("12AB"));
         Dm->Colig->Post();
       },
       QStringLiteral("Inscrição Estadual inválida para SP!")},
  };
  for (const TCaso& c : casos)
    EXPECT_EQ(Falha(c.Acao), c.Mensagem) << c.Regra;
  // The refused change left company 1 active, while the accepted one reached the table for company
  // 2.
  EXPECT_EQ(Valor(QStringLiteral("SELECT ATIVO FROM GCOLIGADA WHERE CODCOLIGADA = 1")).toString(), "T");
  EXPECT_EQ(Valor(QStringLiteral("SELECT ATIVO FROM GCOLIGADA WHERE CODCOLIGADA = 2")).toString(), "F");
  // Neither of the two refused registrations was saved.
  EXPECT_TRUE(Valor(QStringLiteral("SELECT INSCRICAOESTADUAL FROM GCOLIGADA WHERE CODCOLIGADA = 2")).isNull());

  // in Portugal the number is a NIF
  TPaisTeste portugal("PTG");
  EXPECT_EQ(Falha([&] { NovaColigada(QStringLiteral("123456788")); }),
            QStringLiteral("Número do contribuinte inválido!."));
  // A valid CNPJ is refused as well: the country decides which kind of number is accepted.
  EXPECT_EQ(Falha([&] { NovaColigada(kCNPJ); }), QStringLiteral("Número do contribuinte inválido!."));
  EXPECT_EQ(Falha([&] { NovaColigada(QStringLiteral("123456789")); }), QString());
}

// The taxpayer number of Portugal: nine digits, the last the check digit of the others
// (weights 9 to 2, modulus 11, remainders 0 and 1 give 0); anything but digits is ignored.
// Outside Portugal every text passes.
TEST(ValidaNIFTest, CheckDigitOfNineDigitsInPortugalOnly)
{
  struct TCaso {
    const char* Numero;
    bool Valido;
  };
  // For 123456789 the weighted sum of the first eight digits is 9+16+21+24+25+24+21+16 = 156. The
  // remainder by 11 is 2, and 11 - 2 gives the final 9. Eight or ten digits fail by length alone,
  // and "PT 123.456.789" passes because nine digits are left once the rest is dropped. Nine zeros
  // pass too: the sum is 0, so the check digit is 0.
  const TCaso casos[] = {
      {"123456789", true}, {"123456788", false},  {"123 456 789", true}, {"PT 123.456.789", true},
      {"12345678", false}, {"1234567890", false}, {"", false},           {"000000000", true},
      {"100000010", true}, {"100000011", false},  {"500000000", true},   {"500000001", false},
  };
  {
    // The enclosing block ends this object's life before the Brazilian one is created, so the two
    // country settings never overlap.
    TPaisTeste portugal("PTG");
    for (const TCaso& c : casos)
      EXPECT_EQ(ValidaNIF(QString::fromLatin1(c.Numero)), c.Valido) << c.Numero;
  }
  // weighted sums with remainder 0 (100000010: 9 + 2) and 1 (500000000: 45) need 0
  EXPECT_EQ(DigitoNIF("12345678"), QChar(u'9'));
  EXPECT_EQ(DigitoNIF("10000001"), QChar(u'0'));
  TPaisTeste brasil("BRA");
  for (const char* n : {"", "123456788", "abc"})
    EXPECT_TRUE(ValidaNIF(QString::fromLatin1(n))) << n;
}

// Follows the code of a new company from Insert to the saved row, then does the same for an empty
// table.
TEST_P(Companies, NewCompanyTakesTheNextCodeItsDefaultsAndItsCheckValues)
{
  Exec(
      QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, "
                     "NOME) VALUES (5, 'Cinco', '5', "
                     "'Cinco')"));
  Dm->Colig->Open();
  Dm->Colig->Insert();
  // With 5 as the highest code the next is 6. The unused codes 3 and 4 are not filled in.
  EXPECT_EQ(F(Dm->Colig, "CODCOLIGADA")->AsInteger(), 6);
  EXPECT_TRUE(F(Dm->Colig, "CODCOLIGADA")->ReadOnly);
  // Joins three flags into one text, in the order PRODUTORRURAL, ATIVO, IMPORTADA: a new company
  // starts active, and the other two are off.
  EXPECT_EQ(F(Dm->Colig, "PRODUTORRURAL")->AsString() + F(Dm->Colig, "ATIVO")->AsString() +
                F(Dm->Colig, "IMPORTADA")->AsString(),
            QStringLiteral("FTF"));
  Dm->Colig->Cancel();
  // a row given up takes no code: the next new company is offered the same
  NovaColigada(kCNPJ);
  EXPECT_EQ(F(Dm->Colig, "CODCOLIGADA")->AsInteger(), 6);
  ASSERT_TRUE(Dm->Colig->Locate(QStringLiteral("CODCOLIGADA"), 6));
  // Calculated from the current record, so the Locate before it must have succeeded. The values
  // are then compared with the three columns stored by the save.
  const TControleColigada c = ControleColigada(Dm->Colig);
  const QStringList gravados = {Valor("SELECT CONTROLE1 FROM GCOLIGADA WHERE CODCOLIGADA = 6").toString(),
                                Valor("SELECT CONTROLE2 FROM GCOLIGADA WHERE CODCOLIGADA = 6").toString(),
                                Valor("SELECT CONTROLE3 FROM GCOLIGADA WHERE CODCOLIGADA = 6").toString()};
  EXPECT_EQ(gravados,
            (QStringList{QString::number(c.Controle1), QString::number(c.Controle2), QString::number(c.Controle3)}));
  EXPECT_EQ(Valor("SELECT IMPORTADA FROM GCOLIGADA WHERE CODCOLIGADA = 6").toString(), "F");

  // an empty table starts at 1
  Dm->Colig->Close();
  // The rows that belong to a company go before the company itself. GAUTOINC is emptied too, so
  // that the result does not rest on anything left there.
  Exec(QStringLiteral("DELETE FROM GPERMIS"));
  Exec(QStringLiteral("DELETE FROM GFILIAL"));
  Exec(QStringLiteral("DELETE FROM GCOLIGADA"));
  Exec(QStringLiteral("DELETE FROM GAUTOINC"));
  EXPECT_EQ(NovoCodigoColigada(Db), 1);
}

// The code stays locked for both kinds of user, while the document number opens for a supervisor.
// Cancelling must also remove the edit mask.
TEST_P(Companies, CodeAndNumberAreReadOnlyInEditUnlessSupervisor)
{
  Dm->Colig->Open();
  for (bool supervisor : {true, false}) {
    // Set before Edit, since the read-only state is checked as it stands once the edit has begun.
    // The last pass leaves the shared user without supervisor rights.
    UsuarioAtual.Supervisor = supervisor;
    ASSERT_TRUE(Dm->Colig->Locate(QStringLiteral("CODCOLIGADA"), 2));
    Dm->Colig->Edit();
    EXPECT_TRUE(F(Dm->Colig, "CODCOLIGADA")->ReadOnly);
    EXPECT_EQ(F(Dm->Colig, "CGC")->ReadOnly, !supervisor) << supervisor;
    // Puts a mask on the field by hand, so that the empty mask found after Cancel shows that it
    // was really cleared.
    F(Dm->Colig, "CGC")->EditMask = QStringLiteral("000.000.000-00;1;");
    Dm->Colig->Cancel();
    EXPECT_EQ(F(Dm->Colig, "CGC")->EditMask, QString());
  }
}

// A code is drawn by the save that writes the company: drawn without one, it is drawn
// again; a second connection drawing while the first has not saved waits for it and
// gets the next.
TEST_P(Companies, CompaniesCreatedAtOnceGetDifferentCodes)
{
  auto outra = NewConnection(QStringLiteral("QXSOUTRA"));
  const int a = NovoCodigoColigada(Db);
  const int b = NovoCodigoColigada(outra.get());
  // Companies 1 and 2 exist, so 3 is next. Drawing it twice, on two connections, uses nothing up
  // because no company was written.
  EXPECT_EQ(QList<int>({a, b, ProximoCodigoColigada(Db)}), QList<int>({3, 3, 3}));

  // the first holds its draw in an open transaction: the second waits for it
  Db->StartTransaction();
  // Drawn and inserted on the same connection inside the open transaction, so the code stays held
  // until the Commit further down.
  const int d = NovoCodigoColigada(Db);
  ExecSQLCommandDB(Db,
                   QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, "
                                  "NOMEFANTASIA, CGC, NOME) VALUES (:1, 'A', "
                                  "'1', 'A')"),
                   {d});
  // Atomic because the main thread reads it while the other may be writing: 0 means no answer yet,
  // -1 an error, anything else the code drawn. The text in falha is plain, and so it is read only
  // after join.
  std::atomic<int> e{0};
  QString falha;
  std::thread t([&] {
    try {
      // The thread opens a connection of its own, since Db is busy with the open transaction.
      // Exceptions are caught inside the thread because one that left it would end the whole
      // program.
      auto propria = NewConnection(QStringLiteral("QXSTERCEIRA"));
      e = NovoCodigoColigada(propria.get());
    } catch (const Exception& x) {
      falha = x.Message();
      e = -1;
    }
  });
  // Gives the thread time to reach its draw. Had it not been held back, it would have stored a
  // code by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(e.load(), 0);  // still waiting
  // Must come before join: the thread is waiting for this transaction, so joining first would
  // leave both waiting for ever.
  Db->Commit();
  t.join();
  EXPECT_EQ(falha, QString());
  EXPECT_EQ(d, 3);
  EXPECT_EQ(e.load(), 4);

  // a new company offered a code another connection wrote meanwhile is saved with the next
  Dm->Colig->Open();
  Dm->Colig->Insert();
  // The thread drew 4 but saved no company with it, so 4 is offered again.
  EXPECT_EQ(F(Dm->Colig, "CODCOLIGADA")->AsInteger(), 4);
  ExecSQLCommandDB(outra.get(),
                   QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) "
                                  "VALUES (4, 'B', '1', 'B')"),
                   {});
  F(Dm->Colig, "NOMEFANTASIA")->SetAsString(QStringLiteral("Nova"));
  F(Dm->Colig, "NOME")->SetAsString(QStringLiteral("Nova Pedreira SA"));
  F(Dm->Colig, "CGC")->SetAsString(kCNPJ);
  Dm->Colig->Post();
  // Code 4 was taken between Insert and Post, so the save moved on to 5 instead of failing on a
  // duplicate.
  EXPECT_EQ(F(Dm->Colig, "CODCOLIGADA")->AsInteger(), 5);
  EXPECT_EQ(Valor("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = 5").toString(), "Nova Pedreira SA");
  // its check values are those of the code written
  EXPECT_EQ(Valor("SELECT CONTROLE1 FROM GCOLIGADA WHERE CODCOLIGADA = 5").toInt(),
            ControleColigada(Dm->Colig).Controle1);
}

// Compares a branch's document with that of its company. Company 1 is identified by a CNPJ and
// company 2 by a CPF, so the same branch number can be right under one and wrong under the other.
TEST_P(Companies, BranchRulesRefuseWithTheirMessages)
{
  const QString abandona = QStringLiteral("\rDigite o valor correto ou pressione <ESC> para abandonar.");
  struct TCaso {
    const char* Regra;
    int Coligada;
    std::function<void()> Acao;
    QString Mensagem;
  };
  const TCaso casos[] = {
      {"código 0", 1, [&] { NovaFilial(0, kCNPJFilial); },
       QStringLiteral("O código da filial deve possuir valor maior que 0 !")},
      {"mesma raiz de CNPJ", 1, [&] { NovaFilial(2, kCNPJFilial); }, QString()},
      {"outra raiz de CNPJ", 1, [&] { NovaFilial(3, kCNPJOutraRaiz); },
       QStringLiteral("Início do CNPJ difere do CNPJ da Coligada.") + abandona},
      {"documento inválido", 1, [&] { NovaFilial(3, QStringLiteral("123")); },
       QStringLiteral("Informe um número de CNPJ, CPF ou CEI válido")},
      {"CEI numa coligada de CNPJ", 1, [&] { NovaFilial(3, kCEI); },
       QStringLiteral("CEI difere do CEI da Coligada.") + abandona},
      {"inscrição sem estado", 1, [&] { NovaFilial(3, kCNPJFilial, "", QStringLiteral("1")); },
       QStringLiteral("Ao preencher a inscrição estadual, você deve preencher "
                      "o campo Estado.")},
      {"mesmo CPF", 2, [&] { NovaFilial(2, kCPF); }, QString()},
      {"outro CPF", 2, [&] { NovaFilial(3, QStringLiteral("111.444.777-35")); },
       QStringLiteral("CPF difere do CPF da Coligada.") + abandona},
  };
  for (const TCaso& c : casos) {
    // Selects the company before the action, because the rules compare the new branch with the
    // company that is current. The refused cases can all use code 3, as none of them gets saved.
    FiliaisDe(c.Coligada);
    EXPECT_EQ(Falha(c.Acao), c.Mensagem) << c.Regra;
  }
  // Only the two cases with an empty message add a branch. The refused ones leave no row behind.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GFILIAL")).toInt(), 4);
  EXPECT_EQ(Valor(QStringLiteral("SELECT PRODUTORRURAL FROM GFILIAL WHERE "
                                 "CODCOLIGADA = 2 AND CODFILIAL = 2"))
                .toString(),
            "F");

  // a company without a valid number: the branch's own number is typed, optional, and
  // checked by itself
  Exec(QStringLiteral("UPDATE GCOLIGADA SET CGC = '11' WHERE CODCOLIGADA = 2"));
  // The number was changed by SQL, behind the dataset's back. Closing it makes FiliaisDe read the
  // company again instead of working with the old CGC.
  Dm->Coligada->Close();
  FiliaisDe(2);
  EXPECT_FALSE(F(Dm->Filial, "CGC")->ReadOnly);
  EXPECT_FALSE(F(Dm->Filial, "CGC")->Required);
  Dm->Filial->Insert();
  // Refused at the assignment, before any Post.
  EXPECT_THROW(F(Dm->Filial, "CGC")->SetAsString(QStringLiteral("11.222.333/0001-82")), Exception);
  // Accepted although its root matches no company: there is no valid company number to compare it
  // with.
  F(Dm->Filial, "CGC")->SetAsString(kCNPJOutraRaiz);
  Dm->Filial->Cancel();
  FiliaisDe(1);
  EXPECT_FALSE(F(Dm->Filial, "CGC")->ReadOnly);
  // Back on a company with a valid CNPJ, the number is required again, so the relaxed state does
  // not stick to the field.
  EXPECT_TRUE(F(Dm->Filial, "CGC")->Required);
}

// Takes a branch through refusal, creation and deletion under the Portuguese rules. Deleting it
// must also remove its row in GFILIALPT.
TEST_P(Companies, PortugueseBranchIsCheckedAndDeletedWithItsExtensionRow)
{
  TPaisTeste portugal("PTG");
  FiliaisDe(1);
  EXPECT_EQ(Falha([&] { NovaFilial(2, QStringLiteral("123456788")); }),
            QStringLiteral("Número do contribuinte inválido!."));
  // Spaces around the number do no harm, since they are not digits.
  EXPECT_EQ(Falha([&] { NovaFilial(2, QStringLiteral(" 123456789 ")); }), QString());
  Exec(
      QStringLiteral("INSERT INTO GFILIALPT (CODCOLIGADA, CODFILIAL, "
                     "CODFREGUESIA) VALUES (1, 2, 'F01')"));
  ASSERT_TRUE(Dm->Filial->Locate(QStringLiteral("CODFILIAL"), 2));
  Dm->Filial->Delete();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GFILIALPT")).toInt(), 0);
  // Only branch 2 was deleted. The company's first branch is still there.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1")).toInt(), 1);
}

// Follows a logo through its whole life: stored, read back, replaced, cleared. The picture lives
// in GIMAGEM, and the company or branch holds just its ID in IDIMAGEM.
TEST_P(Companies, LogoIsStoredAsJpegInTheDatabaseAndCleared)
{
  Dm->Colig->Open();
  ASSERT_TRUE(Dm->Colig->Locate(QStringLiteral("CODCOLIGADA"), 2));
  UsuarioAtual.Supervisor = false;  // the link does not touch the read-only state
  QImage imagem(40, 20, QImage::Format_RGB32);
  imagem.fill(QColor(200, 30, 30));
  Dm->AlteraLogo(Dm->LogotipoColigada, Dm->Colig, imagem);
  const int id = Valor(QStringLiteral("SELECT IDIMAGEM FROM GCOLIGADA WHERE CODCOLIGADA = 2")).toInt();
  EXPECT_GT(id, 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT CODSISTEMA FROM GIMAGEM WHERE ID = :1"), {id}).toString(), "G");
  const QByteArray gravado = Valor(QStringLiteral("SELECT IMAGEM FROM GIMAGEM WHERE ID = :1"), {id}).toByteArray();
  // FF D8 are the two bytes with which a JPEG stream begins.
  EXPECT_TRUE(gravado.startsWith("\xFF\xD8")) << "JPEG";
  EXPECT_FALSE(F(Dm->Colig, "CGC")->ReadOnly);

  // read back through a fresh module, as another machine would
  TdmQXSData outro;
  outro.Colig->Open();
  ASSERT_TRUE(outro.Colig->Locate(QStringLiteral("CODCOLIGADA"), 2));
  outro.LogotipoColigada->Open();
  const QImage lido = TdmQXSData::LeLogo(outro.LogotipoColigada);
  ASSERT_EQ(lido.size(), QSize(40, 20));
  const QColor cor = lido.pixelColor(20, 10);
  // JPEG loses some precision, so the colour is compared within 8 levels, at a pixel in the middle
  // of the picture.
  EXPECT_NEAR(cor.red(), 200, 8);
  EXPECT_NEAR(cor.green(), 30, 8);

  // a bitmap file replaces the picture in the same row, as JPEG
  QTemporaryDir dir;
  const QString bmp = dir.filePath(QStringLiteral("logo.bmp"));
  QImage azul(8, 8, QImage::Format_RGB32);
  azul.fill(Qt::blue);
  ASSERT_TRUE(azul.save(bmp, "BMP"));
  Dm->AlteraLogoArquivo(Dm->LogotipoColigada, Dm->Colig, bmp);
  // Still one row, and the query that follows finds the new picture under the old ID: a
  // replacement does not leave the former picture behind.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GIMAGEM")).toInt(), 1);
  EXPECT_TRUE(
      Valor(QStringLiteral("SELECT IMAGEM FROM GIMAGEM WHERE ID = :1"), {id}).toByteArray().startsWith("\xFF\xD8"));
  EXPECT_EQ(TdmQXSData::LeLogo(Dm->LogotipoColigada).size(), QSize(8, 8));

  // The file does not exist. Only the beginning of the message is compared, and the full text is
  // printed if the check fails.
  const QString falha =
      Falha([&] { Dm->AlteraLogoArquivo(Dm->LogotipoColigada, Dm->Colig, dir.filePath(QStringLiteral("nada.jpg"))); });
  EXPECT_TRUE(falha.startsWith(QStringLiteral("Não foi possível carregar a imagem.\r"))) << falha.toStdString();

  // deleting clears the picture; the row and the link stay
  Dm->ExcluiLogo(Dm->LogotipoColigada, Dm->Colig);
  EXPECT_TRUE(Valor(QStringLiteral("SELECT IMAGEM FROM GIMAGEM WHERE ID = :1"), {id}).isNull());
  EXPECT_EQ(Valor(QStringLiteral("SELECT IDIMAGEM FROM GCOLIGADA WHERE CODCOLIGADA = 2")).toInt(), id);
  EXPECT_TRUE(TdmQXSData::LeLogo(Dm->LogotipoColigada).isNull());

  // a branch logo takes a row of its own
  FiliaisDe(1);
  Dm->AlteraLogo(Dm->LogoFilial, Dm->Filial, imagem);
  // The cleared company row still counts, so the branch's picture makes two.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GIMAGEM")).toInt(), 2);
  EXPECT_GT(Valor(QStringLiteral("SELECT IDIMAGEM FROM GFILIAL WHERE "
                                 "CODCOLIGADA = 1 AND CODFILIAL = 1"))
                .toInt(),
            id);
}

}  // namespace

// Supplies the parameters for the TEST_P bodies of Companies. ValidaNIFTest is a plain TEST and
// runs without them.
QX_INSTANTIATE_DB_TEST(Companies);
