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
    IntegracoesColigada = [](int) {
      TIntegracoesColigada i;
      i.IntegradoQxTabro = true;
      return i;
    };
    FDataAnterior = PlenorbQX()->GetContextDate();
    PlenorbQX()->SetContextDate(QDate(2026, 6, 15));
    const char* ddl[] = {
        "CREATE TABLE FCFO (CODCOLIGADA SMALLINT NOT NULL, CODCFO VARCHAR(25) NOT NULL, CODTCF VARCHAR(25), "
        "CONTRIBUINTE SMALLINT, CODETD VARCHAR(2), CODMUNICIPIO VARCHAR(20), PRIMARY KEY (CODCOLIGADA, CODCFO))",
        "CREATE TABLE DREGIAO (CODCOLIGADA SMALLINT NOT NULL, IDREGIAO SMALLINT NOT NULL, CODREGIAO VARCHAR(2), "
        "DESCRICAO VARCHAR(40), PRIMARY KEY (CODCOLIGADA, IDREGIAO))",
        "CREATE TABLE DETDREGIAO (CODCOLIGADA SMALLINT NOT NULL, IDREGIAO SMALLINT NOT NULL, CODETD VARCHAR(2) NOT "
        "NULL, PRIMARY KEY (CODCOLIGADA, IDREGIAO, CODETD))",
        "CREATE TABLE DGRUPOMUNICIPIO (CODCOLIGADA SMALLINT NOT NULL, IDGRUPO SMALLINT NOT NULL, CODGRUPO "
        "VARCHAR(10), DESCRICAO VARCHAR(40), PRIMARY KEY (CODCOLIGADA, IDGRUPO))",
        "CREATE TABLE DITMGRUPOMUNICIPIO (CODCOLIGADA SMALLINT NOT NULL, IDGRUPO SMALLINT NOT NULL, CODETDMUNICIPIO "
        "VARCHAR(2) NOT NULL, CODMUNICIPIO VARCHAR(20) NOT NULL, PRIMARY KEY (CODCOLIGADA, IDGRUPO, CODETDMUNICIPIO, "
        "CODMUNICIPIO))",
        "CREATE TABLE TPRD (CODCOLIGADA SMALLINT NOT NULL, IDPRD INTEGER NOT NULL, CODTB1FAT VARCHAR(10), CODTB2FAT "
        "VARCHAR(10), PRIMARY KEY (CODCOLIGADA, IDPRD))",
        "CREATE TABLE TMOVTRANSP (CODCOLIGADA SMALLINT NOT NULL, IDMOV INTEGER NOT NULL, TIPODESTINATARIO "
        "VARCHAR(1), DESTINATARIOCODCFO VARCHAR(25), DESTINATARIOCODCOLCFO SMALLINT, DESTINATARIOFILIAL SMALLINT, "
        "CODETDCOLETA VARCHAR(2), CODETDENTREGA VARCHAR(2), CODMUNICIPIOENTREGA VARCHAR(20), PRIMARY KEY "
        "(CODCOLIGADA, IDMOV))",
        "CREATE TABLE TTRIBUTACAOECFNAT (CODCOLIGADA SMALLINT NOT NULL, TRIBUTACAOECF VARCHAR(40) NOT NULL, IDNAT "
        "INTEGER NOT NULL, PRIMARY KEY (CODCOLIGADA, TRIBUTACAOECF, IDNAT))",
    };
    for (const char* s : ddl)
      Exec(QString::fromLatin1(s));
    // the module parameter of the nature selection, where the inventory schema lacks it
    QStringList colunas;
    OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM zPAR WHERE 1 = 0"), {})->GetFieldNames(colunas);
    if (!colunas.contains(QStringLiteral("SELECNATUREZA"), Qt::CaseInsensitive))
      Exec(QStringLiteral("ALTER TABLE zPAR ADD COLUMN SELECNATUREZA SMALLINT"));
    Exec(QStringLiteral("DELETE FROM zPAR"));
    Exec(QStringLiteral("INSERT INTO zPAR (CODCOLIGADA, NUMDECVALORES) VALUES (1, 2)"));
    Exec(QStringLiteral("INSERT INTO GETD (CODETD, NOME, NACIONAL) VALUES ('EX', 'Exterior', 'N')"));
    Exec(
        QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, ESTADO, CODMUNICIPIO) VALUES (1, 1, "
                       "'Matriz', 'ES', '03200')"));
    Exec(QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, ESTADO) VALUES (1, 2, 'Paulista', 'SP')"));
    Parametros(0);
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
    Exec(QStringLiteral("DELETE FROM DPARAMETROS"));
    Exec(QStringLiteral("INSERT INTO DPARAMETROS (CODCOLIGADA, NATUREZAGLOBAL, NUMTABELATIPOPRD, SELECNATAVANC) "
                        "VALUES (1, :1, :2, :3)"),
         {Global, TabelaTipoPrd.isNull() ? QVariant(QMetaType(QMetaType::QString)) : TabelaTipoPrd,
          Modo ? QVariant(Modo) : QVariant(QMetaType(QMetaType::Int))});
    Exec(QStringLiteral("UPDATE zPAR SET SELECNATUREZA = :1"), {Modo ? 1 : 0});
    LimpaCachesModulo();
  }
  // A fiscal year of company 1; Filial null for global natures.
  void Exercicio(int Id, const QVariant& Filial, const QDate& Inicio, const QDate& Fim,
                 const QVariant& Mascara = QStringLiteral("#.###.##"), const QString& Descricao = QString())
  {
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
    for (auto it = Extra.cbegin(); it != Extra.cend(); ++it)
      v.insert(it.key(), it.value());
    QStringList marcas;
    QVariantList valores;
    for (const QVariant& x : v) {
      valores << x;
      marcas << QStringLiteral(":%1").arg(valores.size());
    }
    Exec(QStringLiteral("INSERT INTO DNATUREZA (%1) VALUES (%2)").arg(v.keys().join(u','), marcas.join(u',')), valores);
  }

private:
  QDate FDataAnterior;
};
