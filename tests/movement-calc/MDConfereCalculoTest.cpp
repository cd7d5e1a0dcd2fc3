/*
 * Checks the test for circular references between the value formulas of a movement type, against
 * rows written to the session's database. The fixture stores a type, its taxes and its formula
 * texts; ConfereCalculoTipo then checks one type and ConfereCalculoTipos the types of a query.
 * Erro turns a raised exception into its text, so an empty string means the type passed. A formula
 * text can also be handed over with the call, which tries it without storing it.
 */
#include "../inventory-base/ModuleSession.h"
#include "MDConfereCalculo.h"
#include "MDRegistroCalculo.h"
#include "Main.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace {

class ConfereCalculo : public ModuleSession {
protected:
  // A type of company 1 with its item-type row; Colunas are more "COL = value" of TTMV.
  void Tipo(const QString& CodTmv, const QString& Bruto, const QString& Colunas = QString())
  {
    // CODFRMBRUTO takes the code of a GFORMULA row, not the formula text.
    Exec(QStringLiteral("INSERT INTO TTMV (CODCOLIGADA, CODTMV, CODFRMBRUTO) VALUES (1, :1, :2)"), {CodTmv, Bruto});
    // Colunas holds whole assignments, which cannot be bound as a value, so it is spliced in at
    // %1; the :1 stays for the bound type code.
    if (!Colunas.isEmpty())
      Exec(QStringLiteral("UPDATE TTMV SET %1 WHERE CODTMV = :1").arg(Colunas), {CodTmv});
    Exec(QStringLiteral("INSERT INTO TITMTMV (CODCOLIGADA, CODTMV) VALUES (1, :1)"), {CodTmv});
  }
  // Nivel is "I" for an item tax or "M" for a movement tax. Seq also makes the tax code, so 1
  // gives T1, and Formula is the code of the base formula.
  void Tributo(const QString& CodTmv, const char* Nivel, int Seq, const QString& Formula)
  {
    Exec(QStringLiteral("INSERT INTO TTRBTMV (CODCOLIGADA, CODTMV, ITEMOUMOVIMENTO, NUMEROSEQUENCIAL, CODTRB, "
                        "CODFRMBCTRIBUTO) VALUES (1, :1, :2, :3, :4, :5)"),
         {CodTmv, QLatin1String(Nivel), Seq, QStringLiteral("T%1").arg(Seq), Formula});
  }
  void Formula(const QString& Codigo, const QString& Texto)
  {
    Exec(QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', :1, "
                        "'Teste', :2)"),
         {Codigo, Texto});
  }
};

// Every formula is checked at the step of the calculation that uses it; a type is refused
// only when its formulas fit neither order of the item taxes.
TEST_P(ConfereCalculo, TypesPassOrFailByTheStepOfEveryValueTheyRead)
{
  struct Caso {
    const char* Nome;
    const char* Bruto;  // text of the gross-value formula
    const char* TributoItem;  // text of an item-tax base formula, when any
    const char* TributoMov;  // text of a movement-tax base formula, when any
    bool Fixos;  // the movement's discount edited as a value (else as a percentage)
    bool Recusa;
  } casos[] = {
      {"liquido no bruto", "MVL*2", nullptr, nullptr, false, true},
      {"liquido no bruto em minusculas", "mvl", nullptr, nullptr, false, true},
      {"bruto no tributo do item", "KPU", "MVB*0.1", nullptr, false, false},
      {"bruto no tributo do item em minusculas", "KPU", "mvb", nullptr, false, false},
      {"tributo do item no bruto e bruto no tributo do item", "LVL", "MVB", nullptr, false, true},
      {"desconto no tributo do movimento", "KPU", nullptr, "TABMOV('VALORDESC','N')", false, false},
      {"desconto fixo no tributo do movimento", "KPU", nullptr, "TABMOV('VALORDESC','N')", true, false},
      {"desconto no bruto", "TABMOV('VALORDESC','N')*2", nullptr, nullptr, false, true},
      {"desconto fixo no bruto", "TABMOV('VALORDESC','N')*2", nullptr, nullptr, true, false},
      {"formula chamada pelo bruto", "FOR(FLIQ)+1", nullptr, nullptr, false, true},
      {"chamada em minusculas", "for(FLIQ)+1", nullptr, nullptr, false, true},
      {"leitura de tabela em minusculas", "tabmov('VALORLIQUIDO','N')", nullptr, nullptr, false, true},
      {"chamada de si mesma", "FOR(FCIC)", nullptr, nullptr, false, false},
      {"texto citado", "\"MVL\"", nullptr, nullptr, false, true},
  };
  // The cases call these two by code through FOR. FCIC calls itself, so the check must stop at a
  // formula it is already visiting; it reads only KPU besides, hence its case is accepted.
  Formula(QStringLiteral("FLIQ"), QStringLiteral("MVL"));
  Formula(QStringLiteral("FCIC"), QStringLiteral("KPU+FOR(FCIC)"));
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Rows of earlier cases stay in the database, so each case needs its own codes: the first uses
    // 2.2.01 with B1, the tenth 2.2.10 with B10.
    const QString cod = QStringLiteral("2.2.%1").arg(++n, 2, 10, QLatin1Char('0'));
    const QString bruto = QStringLiteral("B%1").arg(n);
    Formula(bruto, QString::fromUtf8(c.Bruto));
    Tipo(cod, bruto, QStringLiteral("EDICAODESCMOV = '1', TIPODESCMOV = '%1'").arg(QLatin1String(c.Fixos ? "V" : "P")));
    // A null text means no tax row at all, not a tax with an empty formula.
    if (c.TributoItem) {
      Formula(QStringLiteral("I%1").arg(n), QString::fromUtf8(c.TributoItem));
      Tributo(cod, "I", 1, QStringLiteral("I%1").arg(n));
    }
    if (c.TributoMov) {
      Formula(QStringLiteral("M%1").arg(n), QString::fromUtf8(c.TributoMov));
      Tributo(cod, "M", 1, QStringLiteral("M%1").arg(n));
    }
    const QString erro = Erro([&] { ConfereCalculoTipo(cod); });
    // Only the prefix is compared here; the next test checks the full text.
    EXPECT_EQ(erro.startsWith(QStringLiteral("Referência circular nas fórmulas: \r\n")), c.Recusa)
        << erro.toStdString();
  }
}

// The refusal lists every formula the second order visited, called ones included; the
// override text stands for the stored one.
TEST_P(ConfereCalculo, RefusalListsTheSecondOrderAndOverrideTextIsUsed)
{
  // With the stored texts the gross value needs KPU and 2, and the item tax then reads the
  // finished gross value, so the type passes. Replacing FX by MVL makes the gross value depend on
  // the net value through FB.
  Formula(QStringLiteral("FB"), QStringLiteral("KPU*FOR(FX)"));
  Formula(QStringLiteral("FX"), QStringLiteral("2"));
  Formula(QStringLiteral("FT"), QStringLiteral("MVB"));
  Tipo(QStringLiteral("2.2.01"), QStringLiteral("FB"));
  Tributo(QStringLiteral("2.2.01"), "I", 1, QStringLiteral("FT"));
  Tributo(QStringLiteral("2.2.01"), "M", 1, QString());
  EXPECT_EQ(Erro([] { ConfereCalculoTipo(QStringLiteral("2.2.01")); }), QString());
  const QString erro =
      Erro([] { ConfereCalculoTipo(QStringLiteral("2.2.01"), QStringLiteral("FX"), QStringLiteral("MVL")); });
  // FX follows the formula that calls it and shows the override text. Steps without a formula code
  // still get their line, with both sides of the dash blank.
  EXPECT_EQ(erro, QStringLiteral("Referência circular nas fórmulas: \r\n"
                                 "Tipo Movimento: 2.2.01 - Valor Bruto: FB - KPU*FOR(FX)\r\n"
                                 "Tipo Movimento: 2.2.01 - Valor Bruto: FX - MVL\r\n"
                                 "Tipo Movimento: 2.2.01 - Tributos dos Itens: FT - MVB\r\n"
                                 "Tipo Movimento: 2.2.01 - Tributos do Movimento:  - \r\n"
                                 "Tipo Movimento: 2.2.01 - Valor Outros:  - \r\n"
                                 "Tipo Movimento: 2.2.01 - Valor Líquido:  - \r\n"));
  // the formula registry's service checks one type with the text being saved
  RegistraCalculoMovimento();
  EXPECT_EQ(Erro([] {
              CallModuleService(ServicoModulo::VerificaOrdemCalculo,
                                {QStringLiteral("2.2.01"), QStringLiteral("FX"), QStringLiteral("MVL")});
            }),
            erro);
  // A constant in place of MVL removes the cycle, so the service returns without raising.
  EXPECT_EQ(Erro([] {
              CallModuleService(ServicoModulo::VerificaOrdemCalculo,
                                {QStringLiteral("2.2.01"), QStringLiteral("FX"), QStringLiteral("3")});
            }),
            QString());
}

// The report of several types holds its three header lines and one line per failing type,
// and is written to the log when asked.
TEST_P(ConfereCalculo, ReportOfSeveralTypesAndItsLog)
{
  // Both types pass as stored: a gross formula that reads MVB itself is not refused, as the empty
  // report below shows.
  Formula(QStringLiteral("FB"), QStringLiteral("MVB"));
  Formula(QStringLiteral("FK"), QStringLiteral("KPU"));
  Tipo(QStringLiteral("2.2.01"), QStringLiteral("FB"));
  Tipo(QStringLiteral("2.2.02"), QStringLiteral("FK"));
  QTemporaryDir dir;
  const QString antes = QDir::currentPath();
  // The log is looked up by a bare file name, so the current directory decides where it lies.
  QDir::setCurrent(dir.path());
  auto tipos = OpenSQLQuery(QStringLiteral("SELECT CODTMV FROM TTMV WHERE CODCOLIGADA = 1 ORDER BY CODTMV"), {});
  // Old text in the variable proves that a run without failures clears it.
  QString relatorio = QStringLiteral("antigo");
  ConfereCalculoTipos(tipos.get(), false, QString(), relatorio);
  EXPECT_EQ(relatorio, QString());
  EXPECT_FALSE(QFile::exists(QStringLiteral("LogMDCalculo.txt")));

  // The same query object is used again, so the walk must cover its rows wherever the first call
  // left it. Only 2.2.02 uses FK, so the override makes that type alone fail.
  ConfereCalculoTipos(tipos.get(), true, QStringLiteral("FK"), relatorio, QStringLiteral("MVL"));
  const QString falha =
      Erro([] { ConfereCalculoTipo(QStringLiteral("2.2.02"), QStringLiteral("FK"), QStringLiteral("MVL")); });
  ASSERT_FALSE(falha.isEmpty());
  const QStringList linhas = relatorio.split(QStringLiteral("\r\n"));
  EXPECT_EQ(linhas.mid(0, 3), (QStringList{QStringLiteral("Tipos de Movimento cujas Fórmulas precisam ser revistas:"),
                                           QStringLiteral("OBS: Os valores financeiros (frete, desconto, etc) são "
                                                          "calculados após o valor bruto."),
                                           QString()}));
  // The first blank line ends the header, and 4 skips its two line breaks. The refusal already
  // ends in a line break, so the one added leaves a blank line after the type.
  EXPECT_EQ(relatorio.mid(relatorio.indexOf(QStringLiteral("\r\n\r\n")) + 4), falha + QStringLiteral("\r\n"));
  QFile log(QStringLiteral("LogMDCalculo.txt"));
  // Text mode turns each \r\n into \n on reading, which is why the header below is compared with
  // \n alone.
  ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
  const QString texto = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(texto.startsWith(QStringLiteral("Tipos de Movimento cujas Fórmulas precisam ser revistas:\n")));
  EXPECT_TRUE(texto.contains(QStringLiteral("Tipo Movimento: 2.2.02 - Valor Bruto: FK - MVL")));
  log.close();
  // Leaves the temporary folder before QTemporaryDir removes it at the end of the scope; some
  // platforms refuse to delete a current directory.
  QDir::setCurrent(antes);
}

// TEST_P bodies run only once their suite is instantiated.
QX_INSTANTIATE_DB_TEST(ConfereCalculo);

}  // namespace
