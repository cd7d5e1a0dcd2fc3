/*
 * Checks the cube list data module against a real table: which cubes it lists, how lookup and
 * calculated fields read, and how a new cube is stored. The fixture makes its connection the
 * default one and inserts four cubes that differ in type, company, system and optional values.
 * CodSistema is a global that decides which parameters the list query has, so it is set before the
 * module is created.
 */
#include "CubeFixture.h"
#include "PVdmCube.h"
#include "QXSApplication.h"
#include "QXSMidas.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <gtest/gtest.h>

namespace {

QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

class CubeList : public qxtest::CubeDbTest {
protected:
  // The base fixture must run first because it provides the connection. The previous default is
  // remembered, since it is global and TearDown has to restore it.
  void SetUp() override
  {
    CubeDbTest::SetUp();
    FAnterior = DefaultADOConnection();
    SetDefaultADOConnection(Ado.get());
    struct Linha {
      int Id, Tipo, Coligada;
      const char* Nome;
      const char* Sistema;
      // Variants, so that a column can be null; the rows mix null, zero and filled values to reach
      // the different display texts.
      QVariant Tempo, Tamanho, Senha, Usuario, Data;
    } linhas[] = {
        {1, 6, 0, "Vendas", "G", 3725, 2048, QVariant(), S("ANA"), QDateTime(QDate(2026, 5, 4), QTime(9, 7))},
        {2, 1, 1, "Contas", "G", QVariant(), 1023, S("x"), QVariant(), QVariant()},
        {3, 6, 1, "Estoque", "T", 5, 0, QVariant(), QVariant(), QVariant()},
        {4, 6, 2, "Outra coligada", "G", 5, 0, QVariant(), QVariant(), QVariant()},
    };
    for (const Linha& l : linhas)
      Exec(S("INSERT INTO QCUBO (IDCUBO, IDTIPOCUBO, CODCOLIGADA, NOME, CODSISTEMA, TEMPOATUALIZACAO, TAMANHO, SENHA, "
             "USRULTALTER, DATAULTALTER) VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10)"),
           {l.Id, l.Tipo, l.Coligada, S(l.Nome), S(l.Sistema), l.Tempo, l.Tamanho, l.Senha, l.Usuario, l.Data});
  }
  void TearDown() override
  {
    SetDefaultADOConnection(FAnterior);
    CubeDbTest::TearDown();
  }
  // Walks the dataset from the start and joins each record with bar signs. Null or empty fields
  // leave an empty place, so the positions stay fixed.
  static QStringList Lista(TDataSet* D)
  {
    QStringList r;
    for (D->First(); !D->Eof(); D->Next()) {
      QStringList l;
      for (const char* c : {"IDCUBO", "LOOKTIPO", "NOME", "CALCTEMPO", "CALCPROTEGIDO", "CALCTAMANHO", "ULTALTER"})
        l << D->FieldByName(S(c))->AsString();
      r << l.join(u'|');
    }
    return r;
  }

private:
  TQXSADOConnection* FAnterior = nullptr;
};

TEST_P(CubeList, CubesOfTheCompanyByTypeOrBySystem)
{
  CodSistema = S("G");
  {
    TdmCube dm;
    // Type -1 means no filter by type: cubes of types 1 and 6 both come back.
    dm.Cubos->Params()->ParamByName(S("IDTIPOCUBO"))->SetValue(-1);
    dm.Cubos->Params()->ParamByName(S("CODCOLIGADA"))->SetValue(1);
    dm.Cubos->Open();
    EXPECT_TRUE(dm.TiposCubo->Active());
    // Company 1 also sees cube 1, stored under company 0, but not cube 4 of company 2. Rows come
    // by name. The 3725 seconds read 01:02:05 (3600 + 120 + 5), 2048 bytes read 2 KB, 1023 read <
    // 1 KB, and size 0 stays blank.
    EXPECT_EQ(Lista(dm.Cubos),
              QStringList({S("2|Financeiro|Contas||Sim|< 1 KB|"), S("3|Customizado|Estoque|00:00:05|Não||"),
                           S("1|Customizado|Vendas|01:02:05|Não|2 KB|ANA - 04/05/2026 09:07")}));
    dm.Cubos->Close();
    EXPECT_FALSE(dm.TiposCubo->Active());
    dm.Cubos->Params()->ParamByName(S("IDTIPOCUBO"))->SetValue(1);
    dm.Cubos->Open();
    EXPECT_EQ(Lista(dm.Cubos), QStringList({S("2|Financeiro|Contas||Sim|< 1 KB|")}));
  }
  CodSistema = S("T");
  TdmCube dm;
  // For system T the query takes the system in place of the type, so the type parameter does not
  // exist. Of the cubes visible to company 1, only cube 3 has that system.
  EXPECT_EQ(dm.Cubos->Params()->FindParam(S("IDTIPOCUBO")), nullptr);
  dm.Cubos->Params()->ParamByName(S("CODSISTEMA"))->SetValue(S("T"));
  dm.Cubos->Params()->ParamByName(S("CODCOLIGADA"))->SetValue(1);
  dm.Cubos->Open();
  EXPECT_EQ(Lista(dm.Cubos), QStringList({S("3|Customizado|Estoque|00:00:05|Não||")}));
}

TEST_P(CubeList, NewCubeGetsTheNextIdentifierAndAnUnknownProcedureIsRefused)
{
  TdmCube dm;
  // No cube has identifier -1, so the dataset opens empty but with its fields ready for Append.
  dm.CuboPorId->Params()->ParamByName(S("IDCUBO"))->SetValue(-1);
  dm.CuboPorId->Open();
  EXPECT_TRUE(dm.CuboPorId->IsEmpty());
  // The length is given because the content has a zero byte inside: 7 + 1 + 8 = 16. Without it the
  // array would end after the first 7 bytes.
  const QByteArray arquivo("QXDCUBE\0conteudo", 16);
  dm.CuboPorId->Append();
  // Zero is a placeholder; with cubes 1 to 4 in the table the stored record gets 5.
  dm.CuboPorId->FieldByName(S("IDCUBO"))->SetAsVariant(0);
  dm.CuboPorId->FieldByName(S("IDTIPOCUBO"))->SetAsVariant(6);
  dm.CuboPorId->FieldByName(S("NOME"))->SetAsString(S("Novo"));
  dm.CuboPorId->FieldByName(S("CODCOLIGADA"))->SetAsVariant(0);
  dm.CuboPorId->FieldByName(S("TAMANHO"))->SetAsVariant(int(arquivo.size()));
  dm.CuboPorId->FieldByName(S("CUBO"))->SetAsVariant(arquivo);
  dm.CuboPorId->FieldByName(S("STOREDPROC"))->SetAsString(S("SP_NAO_EXISTE"));
  try {
    dm.CuboPorId->Post();
    ADD_FAILURE() << "an unknown procedure was accepted";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), S("A Stored Procedure \"SP_NAO_EXISTE\" não existe!\rVerifique se você digitou o nome da "
                             "Stored Procedure corretamente."));
  }
  // The refused Post leaves the record in editing, so the same record can be corrected and posted.
  // A null procedure passes the check.
  dm.CuboPorId->FieldByName(S("STOREDPROC"))->SetAsVariant(QVariant());
  dm.CuboPorId->Post();
  // Post keeps the record in the client dataset; ApplyUpdates sends it to the database, tolerating
  // no errors, and returns the error count. The queries after it read the table itself.
  EXPECT_EQ(dm.CuboPorId->ApplyUpdates(0), 0);
  EXPECT_EQ(Valor(S("SELECT NOME FROM QCUBO WHERE IDCUBO = 5")).toString(), S("Novo"));
  EXPECT_EQ(Valor(S("SELECT CUBO FROM QCUBO WHERE IDCUBO = 5")).toByteArray(), arquivo);
}

QX_INSTANTIATE_DB_TEST(CubeList);

}  // namespace
