/*
 * Prepares products, price sources and a sale type in the database, then a movement data module on
 * top of them, for tests that fill in an item and look at what the service puts in its fields. A
 * test calls NovoMovimento to get a header and an item in insert state, sets item fields, which
 * the item source passes to the service, and ends with Cancela. The tables must be complete before
 * the module is created, and the module must be gone before the session is taken down.
 */
#pragma once
#include "MDFORMUL.h"
#include "MovimentoServFixture.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include <initializer_list>
#include <utility>

namespace produtoitemfixture {

using movservfixture::TdmMovimentoServTeste;

inline QDateTime PrcDia(int Ano, int Mes, int Dia) { return QDateTime(QDate(Ano, Mes, Dia), QTime(0, 0)); }

// Products 10 and 11 with their codes, prices, costs and units; the registries the price
// sources read; a sale type 2.1.01 and a movement data module whose item source reports
// changed fields to the service.
class ProdutoItemDb : public MovimentoServSession {
protected:
  void SetUp() override
  {
    MovimentoServSession::SetUp();
    const QString col = QStringLiteral("CODCOLIGADA SMALLINT NOT NULL");
    GaranteTabelaMovimento(Db, QStringLiteral("TPRD"),
                           {"PERCENTCOMISSAO NUMERIC(15,4)", "PERCENTCOMISSAO2 NUMERIC(15,4)",
                            "PERCENTCOMISSAO3 NUMERIC(15,4)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TPRDCFO"),
                           {"VALOR NUMERIC(15,4)", "DESCONTO NUMERIC(15,4)", "CODMOEDAPRECO VARCHAR(10)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TPRDLOC"),
                           {col, "CODFILIAL SMALLINT", "CODLOC VARCHAR(15)", "IDPRD INTEGER",
                            "CUSTOMEDIO NUMERIC(15,4)", "CUSTOREPOSICAO NUMERIC(15,4)", "CUSTOREPOSICAOB NUMERIC(15,4)",
                            "CUSTOUNITARIO NUMERIC(15,4)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TVENVAL"),
                           {col, "CODVEN VARCHAR(16)", "CODFILIAL SMALLINT", "CODCCUSTO VARCHAR(25)",
                            "VALOR NUMERIC(15,4)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TPRDCUSTOFILIAL"),
                           {col, "CODFILIAL SMALLINT", "IDPRD INTEGER", "CUSTOMEDIO NUMERIC(15,4)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TPRDCODIGO"),
                           {col, "IDPRD INTEGER", "CODIGO VARCHAR(30)", "TIPO VARCHAR(1)", "CODUND VARCHAR(5)",
                            "PRECOVENDA INTEGER", "INATIVO SMALLINT"});
    GaranteTabelaMovimento(Db, QStringLiteral("TTIPFIL"),
                           {col, "CODTIP VARCHAR(10)", "CODFILIAL SMALLINT", "CODTRB VARCHAR(10)",
                            "ALIQUOTA NUMERIC(15,4)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TTRBPRD"),
                           {col, "IDPRD INTEGER", "CODTRB VARCHAR(10)", "ALIQUOTA NUMERIC(15,4)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TITMMOVGRD"), {"IDPRD INTEGER", "CODGRD VARCHAR(10)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TPRDVEN"),
                           {col, "IDPRD INTEGER", "CODVEN VARCHAR(16)", "COMISSAO NUMERIC(15,4)"});
    Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz', 'M', 'ES')");
    Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 2, 'Serra', 'S', 'ES')");
    // The prices and costs of product 10 all differ, so a value found in an item tells which
    // column it came from. PRECO1 is 1.116 and values have two decimals, which tells rounding
    // (1.12) from cutting (1.11).
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODIGOREDUZIDO, CODIGOAUXILIAR, NUMNOFABRIC, "
        "CODFAB, PRECO1, PRECO2, PRECO3, PRECO4, PRECO5, CODMOEPRECO2, CUSTOREPOSICAO, CUSTOREPOSICAOB, CUSTOMEDIO, "
        "CODUNDCONTROLE, CODUNDCOMPRA, CODUNDVENDA, QTDEVOLUME, CODTIP, CODTBORCAMENTO, CODTB1FAT, CODTB4FAT, "
        "PERCENTCOMISSAO, INATIVO) VALUES (1, 10, '01.001', 'Chapa Branco Siena', 'BS', 'AUX-10', 'F-77', 'FAB1', "
        "1.116, 10, 3.33, 4.44, 5.55, 'US$', 10.1234, 11.5, 12.5, 'KG', 'CX', 'M2', 0, 'MP', 'ORC1', 'P1', 'P4', 3, "
        "0)");
    // Product 11 has a volume quantity of 6 where product 10 has 0, and no costs or further codes,
    // so those columns are null.
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, CODUNDVENDA, QTDEVOLUME, CODTIP, "
        "PERCENTCOMISSAO, INATIVO) VALUES (1, 11, '01.002', 'Bloco Preto', 40, 'M3', 6, 'MP', 7, 0)");
    // Product 12 leaves even type, volume quantity and commission null.
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, CODUNDVENDA, INATIVO) VALUES (1, 12, "
        "'01.003', 'Ladrilho', 2.5, 'M2', 0)");
    // the products are of the last level, as typed codes must be
    Exec("UPDATE TPRD SET ULTIMONIVEL = 1");
    // Updates the existing parameter row of company 1, so it has to come after the base set-up.
    Parametros(QStringLiteral("NUMDECVALORES = 2, NUMDECCUSTO = 3, ARREDOUTRUNCA = 'A', USANUMDECPROD = 0"));
    Tipo(QStringLiteral("2.1.01"),
         {{"QUALCODIGOIT", "0"}, {"BUSCARPRECOEM", 1}, {"QUALTIPOUNID", "V"}, {"DATABASEMOV", "0"}});
    TodosDireitos(QStringLiteral("2.1.01"));
    // The constructor reads the columns of TITMMOV to build the item's write statements; a column
    // added to the table later would not be written.
    Modulo = std::make_unique<TdmMovimentoServTeste>();
    Modulo->LigaAlteracoesItem();
  }
  void TearDown() override
  {
    // The module's destructor still works on its data sets, so it runs before the shared ones are
    // closed and the session ends.
    Modulo.reset();
    Motor.reset();
    CloseSharedDataSets();
    MovimentoServSession::TearDown();
  }

  TMovimentoServ* S() const { return Modulo->Serv(); }
  TField* Item(const char* Nome) const { return Modulo->Item(Nome); }

  // A new movement of the type on branch 1, with one new item in insert state unless ComItem is off.
  void NovoMovimento(const QString& CodTmv = QStringLiteral("2.1.01"), bool ComItem = true)
  {
    // The header statement takes its branch from the service when it opens, so the branch is set
    // first. The filter on IDMOV = 0 is there to start without existing movements.
    S()->SetCodFilial(1);
    // forced: the type is read again after the caches were emptied
    S()->AbreMovimentos(CodTmv, 1, true, QStringLiteral("TMOV.IDMOV = 0"));
    S()->SetModoProcessamento(true);
    // Insert fires the new-record event, in which the service initialises the movement. Branch and
    // issue date are set afterwards so that this cannot overwrite them.
    Modulo->TMov()->Insert();
    Modulo->Cab("CODFILIAL")->SetAsInteger(1);
    Modulo->Cab("DATAEMISSAO")->SetAsDateTime(PrcDia(2024, 6, 10));
    if (ComItem)
      Modulo->TItmMov()->Append();
  }
  void Cancela()
  {
    // Undone in the reverse order of NovoMovimento: the item, the header it belongs to, then the
    // service.
    Modulo->TItmMov()->Cancel();
    Modulo->TMov()->Cancel();
    S()->Cancelar();
  }
  QVariant Preco() const
  {
    // AsFloat gives 0 for a null field, so null is returned as an empty variant to tell "no price"
    // from a price of 0.
    return Item("PRECOUNITARIO")->IsNull() ? QVariant() : QVariant(Item("PRECOUNITARIO")->AsFloat());
  }

  std::unique_ptr<TdmMovimentoServTeste> Modulo;
  // Left empty by SetUp, for tests that need a formula engine; TearDown frees it after the module.
  std::unique_ptr<tTFormula> Motor;
};

}  // namespace produtoitemfixture
