#include "MDdmFiltroUsr.h"
#include "ModuleSession.h"
#include "PLmSecurity.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

class FiltroUsrDb : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    Main->DatabaseName = QStringLiteral("ZOVIZER");
    Seguranca = std::make_unique<TdmSecurity>();
  }
  void TearDown() override
  {
    Seguranca.reset();
    ModuleSession::TearDown();
  }
  // The registered names among the module's eleven.
  static QStringList Registrados()
  {
    QStringList r;
    for (const QString& n : TdmFiltroUsr::Nomes())
      if (dmSecurity->Tabelas().contains(n, Qt::CaseInsensitive))
        r << n;
    return r;
  }
  std::unique_ptr<TdmSecurity> Seguranca;
};

// The tables the database has are offered once each while the module lives, and none
// after it is freed; the next company's module offers them again with its own data sets.
TEST_P(FiltroUsrDb, RegistersItsTablesWhileItLives)
{
  const QStringList presentes = {QStringLiteral("TMOV"),         QStringLiteral("TITMMOV"),
                                 QStringLiteral("TPRD"),         QStringLiteral("TMOVRATCCU"),
                                 QStringLiteral("TMOVRATDEP"),   QStringLiteral("TITMMOVRATDEP"),
                                 QStringLiteral("TITMMOVRATCCU")};
  auto modulo = std::make_unique<TdmFiltroUsr>();
  EXPECT_EQ(Registrados(), presentes);
  EXPECT_EQ(dmSecurity->Tabelas().size(), presentes.size());
  TDataSet* mov = dmSecurity->FindDataSet(QStringLiteral("tmov"));
  ASSERT_EQ(mov, static_cast<TDataSet*>(modulo->Query(QStringLiteral("TMOV"))));
  EXPECT_TRUE(mov->Active());
  EXPECT_TRUE(mov->IsEmpty());

  modulo.reset();
  EXPECT_TRUE(Registrados().isEmpty());
  EXPECT_TRUE(dmSecurity->Tabelas().isEmpty());

  modulo = std::make_unique<TdmFiltroUsr>();
  EXPECT_EQ(Registrados(), presentes);
  EXPECT_EQ(dmSecurity->FindDataSet(QStringLiteral("TMOV")),
            static_cast<TDataSet*>(modulo->Query(QStringLiteral("TMOV"))));
}

// Each field names the column a condition on it reads; hidden fields are not offered and
// joined columns carry their labels.
TEST_P(FiltroUsrDb, FieldsDescribeTheColumns)
{
  TdmFiltroUsr modulo;
  const struct {
    const char* Tabela;
    const char* Campo;
    const char* Origem;
    const char* Rotulo;  // null: not checked
    bool Visivel;
  } casos[] = {
      {"TMOV", "NOMEFANTASIA", "FCFO.NOMEFANTASIA", "Nome Cli/For", true},
      {"TMOV", "ETDCFO", "FCFO.CODETD", "UF CliFor", true},
      {"TMOV", "NOMERPR", "TRPR.NOME", "Nome Representante", true},
      {"TMOV", "IDMOV", "TMOV.IDMOV", nullptr, true},
      {"TMOVRATCCU", "CODCOLIGADA", "TMOVRATCCU.CODCOLIGADA", nullptr, false},
      {"TMOVRATCCU", "IDMOV", "TMOVRATCCU.IDMOV", nullptr, false},
      {"TMOVRATCCU", "CODCCUSTO", "TMOVRATCCU.CODCCUSTO", nullptr, true},
      {"TITMMOVRATCCU", "PERCENTUAL", "TITMMOVRATCCU.PERCENTUAL", nullptr, false},
      {"TMOVRATDEP", "CODFILIAL", "TMOVRATDEP.CODFILIAL", nullptr, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Tabela) + "." + c.Campo);
    TDataSet* d = dmSecurity->FindDataSet(QString::fromLatin1(c.Tabela));
    ASSERT_NE(d, nullptr);
    TField* f = d->FindField(QString::fromLatin1(c.Campo));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Origin, QString::fromLatin1(c.Origem));
    EXPECT_EQ(f->Visible, c.Visivel);
    if (c.Rotulo) {
      EXPECT_EQ(f->DisplayName(), QString::fromUtf8(c.Rotulo));
    }
  }
}

QX_INSTANTIATE_DB_TEST(FiltroUsrDb);

}  // namespace
