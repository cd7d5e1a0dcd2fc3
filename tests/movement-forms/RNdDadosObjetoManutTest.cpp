// "Dados do Objeto de manutenção": without the maintenance module's tables it says so; with
// them, the object and its root with the indicators each uses, named by the module's
// parameters, read at the last collection on or before the movement's date.
#include "CadastrosMenuFixture.h"
#include "RNdDadosObjetoManut.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

// Runs the maintenance object dialog against a database first without and then with the module's
// tables. The first half expects a message and no dialog; CriaTabelasManutencao then creates the
// tables, and the test fills in a truck, CAM-02, whose parent is FROTA, with three readings for
// each. ObjetoRnRaiz is checked directly, also on a looping hierarchy. Finally both objects are
// shown for the same date, and a handler turns each dialog into strings that are compared in one
// list, so the order of the calls is part of the expected result.
class DadosObjetoManut : public CadastrosMenu {
protected:
  // The maintenance module's tables as the module keeps them, made where the database lacks them.
  void CriaTabelasManutencao()
  {
    // Pairs of table name and CREATE statement. The name is what ExisteTabela checks, so it has to
    // match the one in the statement; a table that already exists is left as it is.
    const char* tabelas[][2] = {
        {"RNOBJOFICINA",
         "CREATE TABLE RNOBJOFICINA (CODCOLIGADA SMALLINT NOT NULL, IDOBJOF VARCHAR(20) NOT NULL, IDOBJOF2 "
         "VARCHAR(20), IDTIPOOBJ INTEGER, CODMODELO VARCHAR(10), CODSUBMODELO VARCHAR(10), IDOBJOFPAI VARCHAR(20), "
         "USAINDICADORUSO1 SMALLINT, USAINDICADORUSO2 SMALLINT, USAINDICADORUSO3 SMALLINT, USAINDICADORUSO4 SMALLINT, "
         "USAINDICADORUSO5 SMALLINT, PRIMARY KEY (CODCOLIGADA, IDOBJOF))"},
        {"RNTIPOOBJ",
         "CREATE TABLE RNTIPOOBJ (CODCOLIGADA SMALLINT NOT NULL, IDTIPOOBJ INTEGER NOT NULL, DESCRICAO VARCHAR(60), "
         "DESCIDOBJOF VARCHAR(30), DESCIDOBJOF2 VARCHAR(30), PRIMARY KEY (CODCOLIGADA, IDTIPOOBJ))"},
        {"RNMODELO",
         "CREATE TABLE RNMODELO (CODCOLIGADA SMALLINT NOT NULL, CODMODELO VARCHAR(10) NOT NULL, MODELO VARCHAR(60), "
         "PRIMARY KEY (CODCOLIGADA, CODMODELO))"},
        {"RNSUBMODELO",
         "CREATE TABLE RNSUBMODELO (CODCOLIGADA SMALLINT NOT NULL, CODSUBMODELO VARCHAR(10) NOT NULL, DESCRICAO "
         "VARCHAR(60), PRIMARY KEY (CODCOLIGADA, CODSUBMODELO))"},
        {"RNHISTINDICADOR",
         "CREATE TABLE RNHISTINDICADOR (CODCOLIGADA SMALLINT NOT NULL, IDOBJOF VARCHAR(20) NOT NULL, DATACOLETA "
         "TIMESTAMP NOT NULL, VALORMEDIDOR1 NUMERIC(15,4), VALORMEDIDOR2 NUMERIC(15,4), VALORMEDIDOR3 NUMERIC(15,4), "
         "VALORMEDIDOR4 NUMERIC(15,4), VALORMEDIDOR5 NUMERIC(15,4), VALORACUMULADO1 NUMERIC(15,4), VALORACUMULADO2 "
         "NUMERIC(15,4), VALORACUMULADO3 NUMERIC(15,4), VALORACUMULADO4 NUMERIC(15,4), VALORACUMULADO5 NUMERIC(15,4), "
         "PRIMARY KEY (CODCOLIGADA, IDOBJOF, DATACOLETA))"},
        {"RNPARAMSGERAIS",
         "CREATE TABLE RNPARAMSGERAIS (CODCOLIGADA SMALLINT NOT NULL, NOMEINDICADORUSO1 VARCHAR(30), "
         "NOMEINDICADORUSO2 VARCHAR(30), NOMEINDICADORUSO3 VARCHAR(30), NOMEINDICADORUSO4 VARCHAR(30), "
         "NOMEINDICADORUSO5 VARCHAR(30), PRIMARY KEY (CODCOLIGADA))"}};
    for (const auto& t : tabelas)
      if (!ExisteTabela(Db, QString::fromLatin1(t[0])))
        Exec(QString::fromLatin1(t[1]));
  }
};

TEST_P(DadosObjetoManut, ObjectAndRootWithTheIndicatorsTheyUse)
{
  // no maintenance module: the message, no dialog
  ASSERT_FALSE(ModuloManutencaoInstalado());
  // This half has to run before the tables are created, since the module then counts as installed
  // and the message no longer comes.
  Base->Answer(mrOk,
               QStringLiteral("Os dados do objeto de manutenção não estão disponíveis: o módulo de manutenção não "
                              "está instalado neste banco de dados."));
  MostraDadosObjetoManut(1, QStringLiteral("CAM-02"), QDate(2024, 6, 10));
  EXPECT_EQ(Base->Pending(), 0);

  CriaTabelasManutencao();
  // CAM-02 uses indicators 1 and 3, FROTA uses 1 and has neither a second identifier nor a
  // submodel. Indicator 2 is named "Horímetro" but used by neither object, so it must not appear.
  for (const char* sql : {
           "INSERT INTO RNTIPOOBJ (CODCOLIGADA, IDTIPOOBJ, DESCRICAO, DESCIDOBJOF, DESCIDOBJOF2) VALUES (1, 1, "
           "'Caminhão', 'Placa:', 'Chassi:')",
           "INSERT INTO RNMODELO (CODCOLIGADA, CODMODELO, MODELO) VALUES (1, 'M1', 'Atego 2426')",
           "INSERT INTO RNSUBMODELO (CODCOLIGADA, CODSUBMODELO, DESCRICAO) VALUES (1, 'S1', 'Basculante')",
           "INSERT INTO RNPARAMSGERAIS (CODCOLIGADA, NOMEINDICADORUSO1, NOMEINDICADORUSO2, NOMEINDICADORUSO3) VALUES "
           "(1, 'Hodômetro', 'Horímetro', 'Litros')",
           "INSERT INTO RNOBJOFICINA (CODCOLIGADA, IDOBJOF, IDOBJOF2, IDTIPOOBJ, CODMODELO, CODSUBMODELO, IDOBJOFPAI, "
           "USAINDICADORUSO1, USAINDICADORUSO3) VALUES (1, 'FROTA', NULL, 1, 'M1', NULL, NULL, 1, 0), (1, 'CAM-02', "
           "'9BM123', 1, 'M1', 'S1', 'FROTA', 1, 1)",
       })
    Exec(QString::fromUtf8(sql));
  // day, odometer, its total, litres, their total
  const struct {
    int Dia;
    // The dialog is asked for June 10, so the middle reading is expected: 1200 and 5200, 50 and
    // 450. It was taken at 09:30 while the date passed has no time, so a collection later on the
    // same day still counts; the one of day 20 does not.
    int Medidor1, Acumulado1, Medidor3, Acumulado3;
  } leituras[] = {{1, 1000, 5000, 40, 400}, {10, 1200, 5200, 50, 450}, {20, 1500, 5500, 60, 510}};
  // Both objects get litres readings. FROTA has USAINDICADORUSO3 at 0, so its litres must stay
  // hidden although values exist.
  for (const char* obj : {"CAM-02", "FROTA"})
    for (const auto& l : leituras)
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO RNHISTINDICADOR (CODCOLIGADA, IDOBJOF, DATACOLETA, VALORMEDIDOR1, "
                                      "VALORACUMULADO1, VALORMEDIDOR3, VALORACUMULADO3) VALUES (1, :1, :2, :3, :4, "
                                      ":5, :6)"),
                       {QString::fromLatin1(obj), QDateTime(QDate(2024, 6, l.Dia), QTime(9, 30)), l.Medidor1,
                        l.Acumulado1, l.Medidor3, l.Acumulado3});
  ASSERT_TRUE(ModuloManutencaoInstalado());
  // The climb ends at FROTA because its IDOBJOFPAI is null.
  EXPECT_EQ(ObjetoRnRaiz(1, QStringLiteral("CAM-02")), QStringLiteral("FROTA"));
  // a hierarchy whose parents loop ends instead of running forever
  Exec(
      QStringLiteral("INSERT INTO RNOBJOFICINA (CODCOLIGADA, IDOBJOF, IDOBJOFPAI) VALUES (1, 'A', 'B'), (1, 'B', "
                     "'A')"));
  // From A the parent is B, and B's parent is A again, so the climb stops at B.
  EXPECT_EQ(ObjetoRnRaiz(1, QStringLiteral("A")), QStringLiteral("B"));

  // object, root shown, the object's identifier captions, readings and the indicators' titles
  const auto grupo = [](const TfdDadoObjetoManut::TGrupoObjeto& G) {
    // Empty texts keep their place between the bars: FROTA, with no second identifier and no
    // submodel, gives "Placa:|FROTA||Atego 2426||" before its indicator.
    QStringList r{G.lblIdObjOf->text(), G.IdObjOf->text(), G.IdObjOf2->text(), G.DscModelo->text(),
                  G.DscSubModelo->text()};
    // There are five indicator slots, and the unused ones are hidden. isHidden tells whether the
    // widget itself was hidden, whereas isVisible would also depend on its parents being shown.
    for (int i = 0; i < 5; ++i)
      if (!G.Indicador[i]->isHidden())
        r << G.Indicador[i]->title() + G.ValorMedidor[i]->text() + u'/' + G.ValorAcumulado[i]->text();
    return r.join(u'|');
  };
  QStringList vistos;
  int alturaComRaiz = 0;
  // The order matters: CAM-02 has a root and sets alturaComRaiz, then FROTA, itself the root, must
  // give a lower dialog. The other way round, the height would be compared with 0.
  for (const char* obj : {"CAM-02", "FROTA"}) {
    When<TfdDadoObjetoManut>([&](TfdDadoObjetoManut* D) {
      // Adds four entries per dialog: window title, description, root group and object group. The
      // two dialogs make the eight strings expected below.
      vistos << D->windowTitle() << D->lblRegistro->text() << (D->Raiz.Grupo->isHidden() ? "sem raiz" : grupo(D->Raiz))
             << grupo(D->Objeto);
      if (!D->Raiz.Grupo->isHidden())
        alturaComRaiz = D->height();
      else
        EXPECT_LT(D->height(), alturaComRaiz);
      D->Close();
    });
    MostraDadosObjetoManut(1, QString::fromLatin1(obj), QDate(2024, 6, 10));
    QCoreApplication::processEvents();
  }
  // Values show two decimals and a comma although the columns keep four places. FROTA's
  // description ends in a space, since the submodel after it is empty.
  EXPECT_EQ(vistos, (QStringList{QStringLiteral("Dados do Objeto de manutenção"),
                                 QStringLiteral("Caminhão Atego 2426 Basculante"),
                                 QStringLiteral("Placa:|FROTA||Atego 2426||Hodômetro:1200,00/5200,00"),
                                 QStringLiteral("Placa:|CAM-02|9BM123|Atego 2426|Basculante|Hodômetro:1200,00/5200,00|"
                                                "Litros:50,00/450,00"),
                                 QStringLiteral("Dados do Objeto de manutenção"),
                                 QStringLiteral("Caminhão Atego 2426 "), QStringLiteral("sem raiz"),
                                 QStringLiteral("Placa:|FROTA||Atego 2426||Hodômetro:1200,00/5200,00")}));
  EXPECT_EQ(Base->Pending(), 0);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(DadosObjetoManut);
