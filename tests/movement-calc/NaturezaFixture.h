/*
 * Prepares the tables and parameters that the nature rules read, and offers builders that insert
 * fiscal years and natures. SetUp creates or widens the tables before it fills them, because some
 * columns used later may be absent from the schema. It leaves no fiscal year and no nature behind,
 * so a test adds them with Exercicio and Natureza and links them by the year's id. Parametros can
 * be called again during a test to switch between branch and global natures.
 */
#pragma once
#include "../inventory-base/TipoMovimentoFixture.h"
#include "MDParametros.h"
#include "PlenorbQX.h"
#include "TBExercicioNatureza.h"
#include <QtCore/QDate>
#include <QtCore/QMap>

// Company 1 works with the fiscal books: natures per branch (NaturezaGlobal false) or
// global, branch 1 in ES and branch 2 in SP, the working date 15/06/2026, and the tables
// of registries the nature rules read (customers/suppliers, regions, municipality groups,
// products, transport rows, fiscal-coupon natures).
class NaturezaSession : public TipoMovimentoSession {
protected:
  void SetUp() override
  {
    TipoMovimentoSession::SetUp();
    // The company number is ignored, so every company reports the same integration.
    IntegracoesColigada = [](int) {
      TIntegracoesColigada i;
      i.IntegradoQxTabro = true;
      return i;
    };
    // The date is read before it is replaced, so that TearDown can restore it. With a fixed date
    // the results do not depend on the day the tests run.
    FDataAnterior = PlenorbQX()->GetContextDate();
    PlenorbQX()->SetContextDate(QDate(2026, 6, 15));
    // created where the schema lacks them; a table the schema has gets the columns it lacks
    const char* tabelas[][3] = {
        {"DREGIAO",
         "CODCOLIGADA SMALLINT NOT NULL,IDREGIAO SMALLINT NOT NULL,CODREGIAO VARCHAR(2),DESCRICAO VARCHAR(40)",
         "CODCOLIGADA, IDREGIAO"},
        {"DETDREGIAO", "CODCOLIGADA SMALLINT NOT NULL,IDREGIAO SMALLINT NOT NULL,CODETD VARCHAR(2) NOT NULL",
         "CODCOLIGADA, IDREGIAO, CODETD"},
        {"DGRUPOMUNICIPIO",
         "CODCOLIGADA SMALLINT NOT NULL,IDGRUPO SMALLINT NOT NULL,CODGRUPO VARCHAR(10),DESCRICAO VARCHAR(40)",
         "CODCOLIGADA, IDGRUPO"},
        {"DITMGRUPOMUNICIPIO",
         "CODCOLIGADA SMALLINT NOT NULL,IDGRUPO SMALLINT NOT NULL,CODETDMUNICIPIO VARCHAR(2) NOT NULL,CODMUNICIPIO "
         "VARCHAR(20) NOT NULL",
         "CODCOLIGADA, IDGRUPO, CODETDMUNICIPIO, CODMUNICIPIO"},
        {"TPRD", "CODCOLIGADA SMALLINT NOT NULL,IDPRD INTEGER NOT NULL,CODTB1FAT VARCHAR(10),CODTB2FAT VARCHAR(10)",
         "CODCOLIGADA, IDPRD"},
        {"TMOVTRANSP",
         "CODCOLIGADA SMALLINT NOT NULL,IDMOV INTEGER NOT NULL,TIPODESTINATARIO VARCHAR(1),DESTINATARIOCODCFO "
         "VARCHAR(25),DESTINATARIOCODCOLCFO SMALLINT,DESTINATARIOFILIAL SMALLINT,CODETDCOLETA VARCHAR(2),CODETDENTREGA "
         "VARCHAR(2),CODMUNICIPIOENTREGA VARCHAR(20)",
         "CODCOLIGADA, IDMOV"},
        {"TTRIBUTACAOECFNAT", "CODCOLIGADA SMALLINT NOT NULL,TRIBUTACAOECF VARCHAR(40) NOT NULL,IDNAT INTEGER NOT NULL",
         "CODCOLIGADA, TRIBUTACAOECF, IDNAT"},
        {"zPAR", "SELECNATUREZA SMALLINT", ""},
        {"TTMV",
         "EDITANATIT SMALLINT,EDICAONATUREZA VARCHAR(1),EDICAONATUREZA2 VARCHAR(1),TIPONATUREZANOTA "
         "VARCHAR(1),EDITACFOORIGEMDESTINO SMALLINT,USARCTRC SMALLINT,EMITECUPOMFISCAL SMALLINT,"
         "EDICAOLOCALSAIDA VARCHAR(1)",
         ""},
    };
    // The column list is cut at each comma, so no type in it may contain one: NUMERIC(15,4) would
    // break into two pieces. The entries with an empty key, zPAR and TTMV, must already exist,
    // since a table cannot be created with an empty primary key.
    for (const auto& t : tabelas)
      GaranteTabela(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]).split(u','), QString::fromLatin1(t[2]));
    // This has to leave one row in zPAR, because Parametros only updates SELECNATUREZA and inserts
    // nothing there.
    Exec(QStringLiteral("DELETE FROM zPAR"));
    Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES) VALUES (1, 2)"));
    Exec(QStringLiteral("INSERT INTO GETD (CODETD, NOME, NACIONAL) VALUES ('EX', 'Exterior', 'N')"));
    // Only branch 1 has a municipality; in branch 2 the column stays null.
    Exec(
        QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, ESTADO, CODMUNICIPIO) VALUES (1, 1, "
                       "'Matriz', 'ES', '03200')"));
    Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, ESTADO) VALUES (1, 2, 'Paulista', 'SP')"));
    Parametros(0);
    // Drops fiscal years remembered from an earlier test, whose rows are no longer the current
    // ones.
    ExercicioNatureza()->Limpa();
  }
  void TearDown() override
  {
    ExercicioNatureza()->Limpa();
    PlenorbQX()->SetContextDate(FDataAnterior);
    TipoMovimentoSession::TearDown();
  }
  // NATUREZAGLOBAL of company 1 (0: natures per branch), the product-type table and the
  // selection mode (0: the module does not use the advanced selection).
  void Parametros(int Global, const QVariant& TabelaTipoPrd = {}, int Modo = 0)
  {
    // The row is replaced, not updated, so repeated calls leave just one.
    Exec(QStringLiteral("DELETE FROM DPARAMETROS"));
    // Missing values are bound as nulls that still carry a type. Modo 0 is stored as null here and
    // as 0 in SELECNATUREZA; Modo 2 is stored as 2 here and as 1 there.
    Exec(QStringLiteral("INSERT INTO DPARAMETROS (CODCOLIGADA, NATUREZAGLOBAL, NUMTABELATIPOPRD, SELECNATAVANC) "
                        "VALUES (1, :1, :2, :3)"),
         {Global, TabelaTipoPrd.isNull() ? QVariant(QMetaType(QMetaType::QString)) : TabelaTipoPrd,
          Modo ? QVariant(Modo) : QVariant(QMetaType(QMetaType::Int))});
    Exec(QStringLiteral("UPDATE zPAR SET SELECNATUREZA = :1"), {Modo ? 1 : 0});
    // This comes last, so that the next read of the parameters finds the new rows.
    LimpaCachesModulo();
  }
  // A fiscal year of company 1; Filial null for global natures.
  void Exercicio(int Id, const QVariant& Filial, const QDate& Inicio, const QDate& Fim,
                 const QVariant& Mascara = QStringLiteral("#.###.##"), const QString& Descricao = QString())
  {
    // Both dates are stored at midnight. Without a description, year 1 is called "Exercício 1". A
    // null Mascara is stored as null, while leaving the argument out gives the default mask.
    Exec(QStringLiteral("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, CODFILIAL, DATAINICIAL, "
                        "DATAFINAL, DESCRICAO, MASCARATABELANAT) VALUES (1, :1, :2, :3, :4, :5, :6)"),
         {Id, Filial.isNull() ? QVariant(QMetaType(QMetaType::Int)) : Filial, QDateTime(Inicio, QTime(0, 0)),
          QDateTime(Fim, QTime(0, 0)), Descricao.isEmpty() ? QStringLiteral("Exercício %1").arg(Id) : Descricao,
          Mascara.isNull() ? QVariant(QMetaType(QMetaType::QString)) : Mascara});
  }
  // A nature of company 1; kind and origin follow the code's first digit; Extra holds
  // more columns.
  void Natureza(int IdNat, const QString& CodNat, const QVariant& Filial, int Exercicio,
                const QMap<QString, QVariant>& Extra = {})
  {
    // CodNat must not be empty. "6.102" gives TIPOMOVIMENTO S and ORIGEMDESTINO F, "3.101" gives E
    // and E, and "5.101" gives S and D.
    const QChar d = CodNat.at(0);
    QMap<QString, QVariant> v{{QStringLiteral("CODCOLIGADA"), 1},
                              {QStringLiteral("IDNAT"), IdNat},
                              {QStringLiteral("CODNAT"), CodNat},
                              {QStringLiteral("NOME"), QStringLiteral("Natureza ") + CodNat},
                              {QStringLiteral("ID_EXERCICIO"), Exercicio},
                              {QStringLiteral("CODFILIAL"),
                               Filial.isNull() ? QVariant(QMetaType(QMetaType::Int)) : Filial},
                              {QStringLiteral("ATIVO"), 1},
                              {QStringLiteral("TIPOMOVIMENTO"), d >= u'5' ? QStringLiteral("S") : QStringLiteral("E")},
                              {QStringLiteral("ORIGEMDESTINO"), d == u'2' || d == u'6'   ? QStringLiteral("F")
                                                                : d == u'3' || d == u'7' ? QStringLiteral("E")
                                                                                         : QStringLiteral("D")},
                              {QStringLiteral("FLAGEST"), QStringLiteral("N")},
                              {QStringLiteral("FLAGCF"), QStringLiteral("N")},
                              {QStringLiteral("FLAGPRD"), QStringLiteral("N")}};
    // Insert overwrites an existing key, so Extra can replace a default such as ATIVO as well as
    // add columns.
    for (auto it = Extra.cbegin(); it != Extra.cend(); ++it)
      v.insert(it.key(), it.value());
    QStringList marcas;
    QVariantList valores;
    // QMap iterates in key order, the same order that keys() returns, so marker :1 belongs to the
    // first column name, :2 to the second, and so on.
    for (const QVariant& x : v) {
      valores << x;
      marcas << QStringLiteral(":%1").arg(valores.size());
    }
    Exec(QStringLiteral("INSERT INTO DNATUREZA (%1) VALUES (%2)").arg(v.keys().join(u','), marcas.join(u',')), valores);
  }

  // Creates the table with its key when it is absent; otherwise it adds only the columns that are
  // lacking, and the key is not used.
  void GaranteTabela(const QString& Tabela, const QStringList& Colunas, const QString& Chave)
  {
    if (!ExisteTabela(Db, Tabela)) {
      Exec(QStringLiteral("CREATE TABLE %1 (%2, PRIMARY KEY (%3))").arg(Tabela, Colunas.join(u','), Chave));
      return;
    }
    // the type's options may stand in any of its three tables
    const QStringList onde =
        Tabela == QLatin1String("TTMV")
            ? QStringList{QStringLiteral("TTMV"), QStringLiteral("TITMTMV"), QStringLiteral("TTMVEXT")}
            : QStringList{Tabela};
    QStringList existentes;
    for (const QString& t : onde) {
      QStringList nomes;
      // The condition is false for every row, so the query returns just the column names.
      OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t), {})->GetFieldNames(nomes);
      existentes << nomes;
    }
    // The text before the first space is the name: "IDNAT INTEGER NOT NULL" gives IDNAT. Case is
    // ignored because databases differ in how they report names. For TTMV, a column found in any
    // of the three tables counts as present, and a lacking one is added to TTMV itself.
    for (const QString& c : Colunas)
      if (!existentes.contains(c.section(u' ', 0, 0), Qt::CaseInsensitive) &&
          FixturePodeAcrescentar(Tabela, c.section(u' ', 0, 0)))
        Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Tabela, c));
  }

private:
  QDate FDataAnterior;
};
