/*
 * Extends the base fixture's database with tax tables and builds four client datasets that live in
 * memory only. A test fills the database side through Tributo and the memory side through
 * Cabecalho, Item and Linha, then reads columns back with Valor and Texto. Header, items and tax
 * rows belong together through IDMOV, which the helpers set to 1; items and tax rows also share
 * NSEQITMMOV. The dataset pointers are null until SetUp has run, so the helpers that touch them
 * cannot be used earlier.
 */
#pragma once
#include "../inventory-base/ReferenciaFixture.h"
#include "NaturezaFixture.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <memory>

// The tables behind the tax rates and situations of a movement, and in-memory header,
// item, tax-row and fiscal datasets as the movement service hands them over.
class TributoSession : public NaturezaSession {
protected:
  void SetUp() override
  {
    // Runs first, so that the base fixture is complete before more tables are requested.
    NaturezaSession::SetUp();
    // Each entry holds a table name, its column definitions in one string and its key columns, in
    // the order the loop below passes them to GaranteTabela.
    const char* tabelas[][3] = {
        {"FCFO", "CODRECEITA VARCHAR(10)", ""},
        {"DTRBNATUREZA", "SITTRIBUTARIA VARCHAR(3)", ""},
        {"FCFODEF",
         "CODCOLIGADA SMALLINT NOT NULL,CODCOLCFO SMALLINT NOT NULL,CODCFO VARCHAR(25) NOT NULL,CODIGOINSS "
         "VARCHAR(10)",
         "CODCOLIGADA, CODCOLCFO, CODCFO"},
        {"TPRDFISCAL",
         "CODCOLIGADA SMALLINT NOT NULL,IDPRD INTEGER NOT NULL,SITTRIBUTARIAPIS "
         "VARCHAR(3),SITTRIBUTARIACOFINS VARCHAR(3)",
         "CODCOLIGADA, IDPRD"},
        {"DPERIODO",
         "CODCOLIGADA SMALLINT NOT NULL,IDPER INTEGER NOT NULL,CODFILIAL SMALLINT,CODTRB "
         "VARCHAR(10),CODPER TIMESTAMP",
         "CODCOLIGADA, IDPER"},
        {"DPERPRJ",
         "CODCOLIGADA SMALLINT NOT NULL,IDPER INTEGER NOT NULL,IDPRJ INTEGER NOT NULL,SALDOMATERIAIS "
         "NUMERIC(15,4),SALDOSUBEMPREITADA NUMERIC(15,4),SALDOTRBATUAL NUMERIC(15,4)",
         "CODCOLIGADA, IDPER, IDPRJ"},
        {"DPARAMETROSEMPRESA",
         "CODCOLIGADA SMALLINT NOT NULL,CODFILIAL SMALLINT NOT NULL,EMITELIVROCONSTCIVIL "
         "SMALLINT,DEDUZMATERIAIS SMALLINT,DEDUZSUBEMPREITADA SMALLINT",
         "CODCOLIGADA, CODFILIAL"},
        {"DGUIAPERIODO",
         "CODCOLIGADA SMALLINT NOT NULL,IDGUIA INTEGER NOT NULL,VALORMULTA NUMERIC(15,4),VALORJUROS "
         "NUMERIC(15,4),VALORDEDUCAO NUMERIC(15,4),VALORPAGO NUMERIC(15,4)",
         "CODCOLIGADA, IDGUIA"},
        {"RTTMV", "CODCOLIGADA SMALLINT NOT NULL,CODTMV VARCHAR(10) NOT NULL,USAAPURACAO SMALLINT",
         "CODCOLIGADA, CODTMV"},
        {"RTTMVAPUR", "CODCOLIGADA SMALLINT NOT NULL,CODTMV VARCHAR(10) NOT NULL,USATPAPUR SMALLINT",
         "CODCOLIGADA, CODTMV"},
    };
    for (const auto& t : tabelas)
      GaranteTabela(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]).split(u','), QString::fromLatin1(t[2]));

    // Cabecalho looks columns up by name, so a header column that a test wants to set has to be
    // listed here.
    Movimento = Memoria({{"CODCOLIGADA", ftInteger},
                         {"IDMOV", ftInteger},
                         {"CODFILIAL", ftInteger},
                         {"CODCOLCFO", ftInteger},
                         {"CODCFO", ftString},
                         {"CODFILIALDESTINO", ftInteger},
                         {"CODTMV", ftString},
                         {"IDNAT", ftInteger},
                         {"IDPRJ", ftInteger},
                         {"CODETDMUNSERV", ftString},
                         {"CODMUNSERVICO", ftString},
                         {"CODIGOSERVICO", ftString}});
    Itens = Memoria({{"IDMOV", ftInteger},
                     {"NSEQITMMOV", ftInteger},
                     {"IDPRD", ftInteger},
                     {"IDNAT", ftInteger},
                     {"CST", ftString}});
    // Linha fills six of these thirteen columns; a test that needs a reduction factor, a base
    // tribute or a tax situation sets it on the row itself.
    Tributos = Memoria({{"IDMOV", ftInteger},
                        {"NSEQITMMOV", ftInteger},
                        {"CODTRB", ftString},
                        {"BASEDECALCULO", ftBCD},
                        {"ALIQUOTA", ftBCD},
                        {"FATORREDUCAO", ftBCD},
                        {"FATORSUBSTTRIB", ftBCD},
                        {"CODRETENCAO", ftString},
                        {"CODTRBBASE", ftString},
                        {"TIPORECOLHIMENTO", ftString},
                        {"MODALIDADEBC", ftInteger},
                        {"SITTRIBUTARIA", ftString},
                        {"PERCDIFERIMENTOPARCIALICMS", ftBCD}});
    // Starts without a row and has no helper to add one, so a test that needs the final-consumer
    // flag appends the row itself.
    Fiscal = Memoria({{"OPERACAOCONSUMIDORFINAL", ftInteger}});
  }

  // A tribute of company 1.
  void Tributo(const char* CodTrb, const char* Letra, double Aliquota, const char* TipoFiscal)
  {
    // The company is a literal, so :1 is CODTRB and not the first column of the list.
    Exec(QStringLiteral("INSERT INTO DTRIBUTO (CODCOLIGADA, CODTRB, ACHARALIQUOTA, ALIQUOTA, TIPOTRIBFISC) VALUES "
                        "(1, :1, :2, :3, :4)"),
         {QString::fromLatin1(CodTrb), QString::fromLatin1(Letra), Aliquota, QString::fromLatin1(TipoFiscal)});
  }

  // A header of company 1 from branch 1; Valores sets more columns.
  void Cabecalho(const QMap<QString, QVariant>& Valores)
  {
    Movimento->Append();
    Movimento->FieldByName(QStringLiteral("CODCOLIGADA"))->SetValue(1);
    Movimento->FieldByName(QStringLiteral("IDMOV"))->SetValue(1);
    Movimento->FieldByName(QStringLiteral("CODFILIAL"))->SetValue(1);
    // Applied after the defaults, so an entry wins over them: CODFILIAL 2 replaces the 1 set
    // above. Changing IDMOV this way would detach the header from the items and tax rows, which
    // still get 1.
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it)
      Movimento->FieldByName(it.key())->SetValue(it.value());
    Movimento->Post();
  }
  void Item(int Seq, int IdPrd, const QVariant& IdNat = {})
  {
    Itens->Append();
    Itens->FieldByName(QStringLiteral("IDMOV"))->SetValue(1);
    Itens->FieldByName(QStringLiteral("NSEQITMMOV"))->SetValue(Seq);
    Itens->FieldByName(QStringLiteral("IDPRD"))->SetValue(IdPrd);
    // Without the argument the column is not assigned at all. A 0 is not a null QVariant, so it
    // would be written as a value.
    if (!IdNat.isNull())
      Itens->FieldByName(QStringLiteral("IDNAT"))->SetValue(IdNat);
    Itens->Post();
  }
  void Linha(int Seq, const char* CodTrb, double Aliquota, double Base = 0, const char* Recolhimento = "")
  {
    // The rate comes before the base in the arguments: Linha(1, "ICMS", 18, 200) stores ALIQUOTA
    // 18 and BASEDECALCULO 200 for item 1. Nothing checks that Item(1, ...) was called.
    Tributos->Append();
    Tributos->FieldByName(QStringLiteral("IDMOV"))->SetValue(1);
    Tributos->FieldByName(QStringLiteral("NSEQITMMOV"))->SetValue(Seq);
    Tributos->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QString::fromLatin1(CodTrb));
    Tributos->FieldByName(QStringLiteral("ALIQUOTA"))->SetAsFloat(Aliquota);
    Tributos->FieldByName(QStringLiteral("BASEDECALCULO"))->SetAsFloat(Base);
    Tributos->FieldByName(QStringLiteral("TIPORECOLHIMENTO"))->SetAsString(QString::fromLatin1(Recolhimento));
    Tributos->Post();
  }
  // Reads the row the cursor is on, so with several rows the test has to position the dataset
  // first.
  double Valor(TDataSet* D, const char* Campo) { return D->FieldByName(QString::fromLatin1(Campo))->AsFloat(); }
  QString Texto(TDataSet* D, const char* Campo) { return D->FieldByName(QString::fromLatin1(Campo))->AsString(); }

  // Owned by the fixture. GoogleTest creates a new fixture object for each test, so rows do not
  // carry over from one test to the next.
  std::unique_ptr<TClientDataSet> Movimento, Itens, Tributos, Fiscal;

private:
  static std::unique_ptr<TClientDataSet> Memoria(std::initializer_list<std::pair<const char*, TFieldType>> Campos)
  {
    auto d = std::make_unique<TClientDataSet>();
    // Text columns get a size of 25 and the other types 0. The definitions must be complete before
    // CreateDataSet, which builds the fields from them.
    for (const auto& c : Campos)
      d->FieldDefs()->Add(QString::fromLatin1(c.first), c.second, c.second == ftString ? 25 : 0);
    d->CreateDataSet();
    return d;
  }
};
