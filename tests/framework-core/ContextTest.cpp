/*
 * Tests the context, a list of Name=Value lines with typed getters and setters over it. GetText
 * carries the whole list to another object, while GetDelimitedText returns it on one line and, as
 * a side effect, writes a reduced copy to disk. The fixture points QX_ROOT at a temporary folder,
 * so tests that read that copy must call GetDelimitedText first.
 */
#include "QXSContext.h"
#include "QXSCrypto.h"
#include "core/Exception.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Context : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The previous value is kept for TearDown, since the environment is shared by all tests in the
    // process.
    FOldRoot = qgetenv("QX_ROOT");
    qputenv("QX_ROOT", FRoot.path().toUtf8());
  }
  void TearDown() override { qputenv("QX_ROOT", FOldRoot); }
  QTemporaryDir FRoot;
  QByteArray FOldRoot;
};

TEST_F(Context, TypedValuesAndTheirDefaults)
{
  TPlenorbContext c;
  // These values have no default, so reading them unset raises an error, while those below fall
  // back to 0, -1, true or an empty text.
  EXPECT_THROW(c.GetCodColigada(), EConvertError);
  EXPECT_THROW(c.GetTesting(), EConvertError);
  EXPECT_THROW(c.GetDCCodTipoCurso(), EConvertError);
  EXPECT_EQ(c.GetCodFilial(), 0);
  EXPECT_EQ(c.GetProjectId(), -1);
  EXPECT_EQ(c.GetCodUnidadeBib(), -1);
  EXPECT_TRUE(c.GetChapaInterna());
  EXPECT_EQ(c.GetConnectionString(), QString());

  c.SetCodColigada(0);  // login without company
  c.SetCodUsuario(QStringLiteral("mestre"));
  c.SetTesting(true);
  c.SetChapaInterna(false);
  c.SetProjectId(12);
  // Zero is written out as a value, so it differs from a company that was never set.
  EXPECT_TRUE(c.GetText().contains(QStringLiteral("Global.CodColigada=0\n")));
  EXPECT_EQ(c.GetCodColigada(), 0);
  EXPECT_TRUE(c.GetTesting());
  EXPECT_FALSE(c.GetChapaInterna());
  // Names are looked up without regard to case.
  EXPECT_EQ(c.GetValue(QStringLiteral("global.codusuario")).toString(), QStringLiteral("mestre"));

  c.SetCodColigada(3);
  // Setting a value again replaces its line and adds no second one.
  EXPECT_EQ(c.Values.filter(QStringLiteral("CodColigada")).size(), 1);
  // An empty text counts as unset, so the default returns.
  c.SetValue(QStringLiteral("Terro.ProjectId"), QString());
  EXPECT_EQ(c.GetProjectId(), -1);
  c.SetValue(QStringLiteral("Global.CodColigada"), QStringLiteral("abc"));
  EXPECT_THROW(c.GetCodColigada(), EConvertError);
}

TEST_F(Context, ConnectionStringTravelsEnciphered)
{
  const QString conn = QStringLiteral("Provider=SQLOLEDB;User ID=sa;Password=s3nh@;Data Source=srv\\inst");
  TPlenorbContext c;
  c.SetConnectionString(conn);
  c.SetCodSistema(QStringLiteral("T"));
  // The list holds the enciphered text, so the password does not show in anything built from it.
  EXPECT_FALSE(c.GetText().contains(QStringLiteral("s3nh@")));
  EXPECT_EQ(DecriptaTextoPadrao(c.GetValue(QStringLiteral("Global.ConnectionString")).toString()), conn);

  TValuesList copy(c.GetText());
  EXPECT_EQ(copy.GetValue(QStringLiteral("Global.ConnectionString")),
            c.GetValue(QStringLiteral("Global.ConnectionString")));
  // The text alone is enough to rebuild the context and decipher the connection string.
  TPlenorbContext rebuilt(c.GetText());
  EXPECT_EQ(rebuilt.GetConnectionString(), conn);
  EXPECT_EQ(rebuilt.GetCodSistema(), QStringLiteral("T"));
}

TEST_F(Context, DelimitedTextQuotesAndLeavesACopyUnderTheInstallationRoot)
{
  TValuesList v;
  v.SetValue(QStringLiteral("A"), QStringLiteral("x;y"));
  v.SetValue(QStringLiteral("B"), QStringLiteral("dois"));
  v.SetValue(QStringLiteral("C"), QStringLiteral("com \"aspas\""));
  // An item containing the separator or a quote is quoted as a whole, name included, and its inner
  // quotes are doubled; B needs neither and stays bare.
  EXPECT_EQ(v.GetDelimitedText(), QStringLiteral("\"A=x;y\";B=dois;\"C=com \"\"aspas\"\"\""));
  EXPECT_TRUE(ContextCopyFile().startsWith(FRoot.path()));
  QFile f(ContextCopyFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The copy holds the plain lines, not the delimited form that the call returned.
  EXPECT_EQ(QString::fromUtf8(f.readAll()), v.GetText());

  // an unwritable copy does not matter
  qputenv("QX_ROOT", QByteArray("/proc/nao-existe"));
  EXPECT_EQ(v.GetDelimitedText().left(7), QStringLiteral("\"A=x;y\""));
}

TEST_F(Context, TheCopyKeepsNoSecretAndOnlyItsOwnerReadsIt)
{
  TPlenorbContext c;
  c.SetCodUsuario(QStringLiteral("mestre"));
  c.SetConnectionString(QStringLiteral("Host=db;Password=segredo"));
  c.SetValue(QStringLiteral("Mail.SenhaSMTP"), QStringLiteral("x1"));
  c.SetValue(QStringLiteral("Ws.Password"), QStringLiteral("x2"));
  // an older copy, readable by all, is replaced
  QFile old(ContextCopyFile());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("Global.ConnectionString=antigo\n");
  old.close();
  // Opens the old file to group and others, so the check on permissions fails if the file is
  // merely rewritten with its old rights.
  old.setPermissions(old.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup);

  const QString text = c.GetDelimitedText();
  EXPECT_TRUE(text.contains(QStringLiteral("Global.ConnectionString="))) << "the callers still get it";
  QFile f(ContextCopyFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // One line is left of four: the connection string and both password values are dropped, while
  // the returned text keeps them.
  EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Global.CodUsuario=mestre\n"));
  EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
            QFileDevice::Permissions());
}

// A value whose name says nothing of a password but that carries one (a connection text,
// a URL with its user's password) stays out of the copy; the others are kept.
TEST_F(Context, TheCopyLeavesOutValuesThatCarryAPassword)
{
  // The last two are the counterexamples: a URL without a user part and a list without a password
  // key must be kept, so being a URL or a list is not enough to be left out.
  const struct {
    const char* Nome;
    const char* Valor;
    bool Copiado;
  } casos[] = {
      {"Fin.Conexao", "Provider=PG;Host=db;User ID=fin;Password=x3", false},
      {"Ext.Banco", "Server=db;Uid=u;PWD=x4", false},
      {"Ext.Url", "postgresql://u:x5@db:5432/base", false},
      {"Ext.Aliases", "DRIVER=POSTGRESQL\rSERVER NAME=db\rPASSWORD=x6", false},
      {"Ext.Site", "https://db.example.local/base", true},
      {"Ext.Nota", "Servidor=db;Base=quarrodex", true},
  };
  TPlenorbContext c;
  c.SetCodUsuario(QStringLiteral("mestre"));
  for (const auto& k : casos)
    c.SetValue(QString::fromLatin1(k.Nome), QString::fromLatin1(k.Valor));
  // This call writes the copy, so it has to come before the file is read.
  const QString text = c.GetDelimitedText();
  QFile f(ContextCopyFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString copia = QString::fromUtf8(f.readAll());
  for (const auto& k : casos) {
    // The name is searched with its equals sign, so the check is on the line itself and not on a
    // mention of the name.
    EXPECT_EQ(copia.contains(QString::fromLatin1(k.Nome) + u'='), k.Copiado) << k.Nome;
    EXPECT_TRUE(text.contains(QString::fromLatin1(k.Nome) + u'=')) << "the callers still get " << k.Nome;
  }
  EXPECT_TRUE(copia.contains(QStringLiteral("Global.CodUsuario=mestre")));
}

}  // namespace
