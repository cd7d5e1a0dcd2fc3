#include "MovimentoServFixture.h"
#include "MDMovService.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"

namespace {

using movservfixture::TdmMovimentoServTeste;

// A sale type "2.1.01" that edits the representative and its commission, movement 10 of
// branch 1 with one item of product 7, and the registries the header defaults read.
class MovimentoServPadroesCabDb : public MovimentoServSession {
protected:
  void SetUp() override
  {
    MovimentoServSession::SetUp();
    GaranteTabelaMovimento(Db, QStringLiteral("TPRD"), {"PERCENTBASEINSS NUMERIC(15,4)"});
    Exec(
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz', "
        "'Matriz', 'ES')");
    Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD, PERCENTBASEINSS) VALUES (1, 7, 20)");
    Tipo(QStringLiteral("2.1.01"), {{"EDICAOREPR", "E"}, {"EDICAOCOMISREPR", "E"}});
    TodosDireitos(QStringLiteral("2.1.01"));
    Modulo = std::make_unique<TdmMovimentoServTeste>();
  }
  void TearDown() override
  {
    Modulo.reset();
    CloseSharedDataSets();
    MovimentoServSession::TearDown();
  }
  TMovimentoServ* S() const { return Modulo->Serv(); }
  TField* Cab(const char* Nome) const { return Modulo->Cab(Nome); }

  // Movement IdMov of the type, open with its items and its header in edit.
  void Edita(const QString& CodTmv, int IdMov, const QMap<QString, QVariant>& Colunas = {})
  {
    QMap<QString, QVariant> c{{"CODFILIAL", 1}};
    for (auto it = Colunas.cbegin(); it != Colunas.cend(); ++it)
      c.insert(it.key(), it.value());
    InsereMovimento(IdMov, CodTmv, c);
    Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD) VALUES (1, :1, 1, 1, 7)",
         {IdMov});
    S()->AbreMovimentos(CodTmv, 1, true, QStringLiteral("TMOV.IDMOV = %1").arg(IdMov));
    Modulo->TItmMov()->Close();
    Modulo->TItmMov()->Open();
    Modulo->TMov()->Edit();
  }
  std::unique_ptr<TdmMovimentoServTeste> Modulo;
};

// The customer's representative and the representative's commission, decimals kept; a
// representative or commission already typed stays; a type that does not edit the
// representative takes nothing.
TEST_P(MovimentoServPadroesCabDb, RepresentativeAndCommissionDefaults)
{
  Exec("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODRPR) VALUES (1, 1, 'C001', 'R1')");
  Exec("INSERT INTO TRPR (CODCOLIGADA, CODRPR, PERCENTCOMISSAO) VALUES (1, 'R1', 2.75)");
  Exec("INSERT INTO TRPR (CODCOLIGADA, CODRPR, PERCENTCOMISSAO) VALUES (1, 'R2', 4)");
  Tipo(QStringLiteral("2.1.02"), {{"EDICAOREPR", "N"}, {"EDICAOCOMISREPR", "E"}});
  TodosDireitos(QStringLiteral("2.1.02"));
  const struct {
    const char* Tipo;
    QVariant Rpr, Comissao;
    const char* RprEsperado;
    double ComissaoEsperada;
    bool ComissaoNula;
  } casos[] = {
      {"2.1.01", QVariant(), QVariant(), "R1", 2.75, false},
      {"2.1.01", QStringLiteral("R2"), QVariant(), "R2", 4, false},
      {"2.1.01", QStringLiteral("R9"), QVariant(), "R9", 0, false},
      {"2.1.01", QVariant(), 1.5, "R1", 1.5, false},
      {"2.1.02", QVariant(), QVariant(), "", 0, true},
  };
  int id = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(id);
    QMap<QString, QVariant> colunas{{"CODCFO", QStringLiteral("C001")}, {"CODCOLCFO", 1}};
    if (!c.Rpr.isNull())
      colunas.insert(QStringLiteral("CODRPR"), c.Rpr);
    if (!c.Comissao.isNull())
      colunas.insert(QStringLiteral("COMISSAOREPRES"), c.Comissao);
    Edita(QString::fromLatin1(c.Tipo), id++, colunas);
    S()->AplicaPadroesRepresentante();
    EXPECT_EQ(Cab("CODRPR")->AsString(), QLatin1String(c.RprEsperado));
    EXPECT_EQ(Cab("COMISSAOREPRES")->IsNull(), c.ComissaoNula);
    EXPECT_NEAR(Cab("COMISSAOREPRES")->AsFloat(), c.ComissaoEsperada, 1e-9);
    Modulo->TMov()->Cancel();
  }
}

// The second seller's commission comes from the seller when above 0, except while
// splitting.
TEST_P(MovimentoServPadroesCabDb, SecondSellerCommission)
{
  Exec("INSERT INTO TVEN (CODCOLIGADA, CODVEN, COMISSAO1) VALUES (1, 'V2', 3.5)");
  Exec("INSERT INTO TVEN (CODCOLIGADA, CODVEN, COMISSAO1) VALUES (1, 'V3', 0)");
  const struct {
    const char* Vendedor;
    quint8 Modo;
    double Esperada;
  } casos[] = {{"V2", TMovimentoServico::moNormal, 3.5},
               {"V3", TMovimentoServico::moNormal, 1},
               {"V9", TMovimentoServico::moNormal, 1},
               {"V2", TMovimentoServico::moDesdobramento, 1},
               {"V2", TMovimentoServico::moDesdobramentoPedido, 1}};
  int id = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(id);
    Edita(QStringLiteral("2.1.01"), id++, {{"CODVEN2", QString::fromLatin1(c.Vendedor)}, {"PERCCOMISSAOVEN2", 1}});
    S()->SetModoOperacao(c.Modo);
    S()->AplicaComissaoVendedor2();
    EXPECT_DOUBLE_EQ(Cab("PERCCOMISSAOVEN2")->AsFloat(), c.Esperada);
    Modulo->TMov()->Cancel();
  }
  S()->SetModoOperacao(TMovimentoServico::moNormal);
}

// The standard messages the type uses go into the history in their order; the nature's
// messages only when the module and the type link them.
TEST_P(MovimentoServPadroesCabDb, StandardMessagesIntoTheHistory)
{
  for (const char* c : {"M1", "M2", "MF", "MD"})
    Exec("INSERT INTO TMEN (CODCOLIGADA, CODMEN, DESCRICAOMEMO) VALUES (1, :1, :2)",
         {QString::fromLatin1(c), QStringLiteral("Texto ") + QLatin1String(c)});
  Tipo(QStringLiteral("2.1.03"), {{"USAMENSAGEMMOV1", 0},
                                  {"USAMENSAGEMMOV2", 1},
                                  {"EDICAOFRETE", 1},
                                  {"EDICAODESCMOV", 0},
                                  {"EDICAODESPMOV", 1},
                                  {"USARELACNATMEN", 1}});
  TodosDireitos(QStringLiteral("2.1.03"));
  Edita(QStringLiteral("2.1.03"), 10,
        {{"CODMEN", "M1"}, {"CODMEN2", "M2"}, {"CODMENFRETE", "MF"}, {"CODMENDESCONTO", "MD"}});
  TDataSet* h = Modulo->DataSet(mccdsHSTMOV);
  // the module does not link messages to natures
  S()->AdicionaMensagensNatureza();
  EXPECT_TRUE(h->IsEmpty());
  Parametros(QStringLiteral("USARELACNATMEN = 1"));
  S()->AdicionaMensagensNatureza();
  EXPECT_EQ(h->FieldByName(QStringLiteral("HISTORICO"))->AsString(), QStringLiteral("Texto M2\r\nTexto MF"));
  EXPECT_TRUE(h->FieldByName(QStringLiteral("MODIFICADO"))->AsBoolean());
}

// Delivery lead time in days from emission to delivery, by the type's rules and outside
// the billing and copy modes.
TEST_P(MovimentoServPadroesCabDb, DeliveryLeadTime)
{
  Tipo(QStringLiteral("2.1.04"), {{"EDICAOPRAZOENTREGA", 1}, {"EDICAOENTREGA", "E"}});
  Tipo(QStringLiteral("2.1.05"), {{"EDICAOPRAZOENTREGA", 1}, {"EDICAOENTREGA", "N"}});
  for (const char* t : {"2.1.04", "2.1.05"})
    TodosDireitos(QString::fromLatin1(t));
  const struct {
    const char* Tipo;
    quint8 Modo;
    int Prazo;
  } casos[] = {{"2.1.04", TMovimentoServico::moNormal, 15},
               {"2.1.04", TMovimentoServico::moReaberturaPedido, 15},
               {"2.1.04", TMovimentoServico::moFaturamento, 3},
               {"2.1.04", TMovimentoServico::moProcessamento, 3},
               {"2.1.05", TMovimentoServico::moNormal, 3}};
  int id = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(id);
    Edita(QString::fromLatin1(c.Tipo), id++,
          {{"DATAEMISSAO", QDateTime(QDate(2024, 6, 10), QTime(0, 0))},
           {"DATAENTREGA", QDateTime(QDate(2024, 6, 25), QTime(0, 0))},
           {"PRAZOENTREGA", 3}});
    S()->SetModoOperacao(c.Modo);
    S()->CalculaPrazoEntrega();
    EXPECT_EQ(Cab("PRAZOENTREGA")->AsInteger(), c.Prazo);
    Modulo->TMov()->Cancel();
  }
  S()->SetModoOperacao(TMovimentoServico::moNormal);
}

// Withholding by the withholding kind of the type's entry document type; the header's
// empty INSS base percentage comes from the product, a typed one stays.
TEST_P(MovimentoServPadroesCabDb, WithholdingDefaults)
{
  for (const auto& d : {std::pair{"D5", 5}, std::pair{"D9", 9}, std::pair{"D10", 10}})
    Exec("INSERT INTO FTDO (CODCOLIGADA, CODTDO, EDEVOLUCAO) VALUES (1, :1, :2)",
         {QString::fromLatin1(d.first), d.second});
  const struct {
    const char* Tipo;
    const char* Tdo;
    const char* Formula;
    bool Inss, Irrf;
  } casos[] = {{"2.1.11", "D5", "IR", false, true},
               {"2.1.12", "D9", "IR", true, false},
               {"2.1.13", "D10", "IR", true, true},
               {"2.1.14", "D10", "", true, false},
               {"2.1.15", "", "IR", false, false}};
  int id = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    QMap<QString, QVariant> v{{"CODTDOLANDUP", QString::fromLatin1(c.Tdo)}};
    if (*c.Formula)
      v.insert(QStringLiteral("CODFRMVALORIRLAN"), QString::fromLatin1(c.Formula));
    Tipo(QString::fromLatin1(c.Tipo), v);
    TodosDireitos(QString::fromLatin1(c.Tipo));
    Edita(QString::fromLatin1(c.Tipo), id++);
    EXPECT_EQ(S()->RetemInss(), c.Inss);
    EXPECT_EQ(S()->RetemIrrf(), c.Irrf);
    if (c.Inss) {
      S()->AplicaPadroesRetencao();
      EXPECT_DOUBLE_EQ(Cab("PERCENTBASEINSS")->AsFloat(), 20);
      Cab("PERCENTBASEINSS")->SetAsFloat(11);
      S()->AplicaPadroesRetencao();
      EXPECT_DOUBLE_EQ(Cab("PERCENTBASEINSS")->AsFloat(), 11);
    }
    Modulo->TMov()->Cancel();
  }
}

// Civil-construction deductions answer only for types "2.2" and by the branch's book and
// deduction flags; the project filter of tasks follows VERPRJTRF.
TEST_P(MovimentoServPadroesCabDb, ConstructionDeductionsAndProjectFilter)
{
  Exec(
      "INSERT INTO DPARAMETROSEMPRESA (CODCOLIGADA, CODFILIAL, EMITELIVROCONSTCIVIL, DEDUZMATERIAIS, "
      "DEDUZSUBEMPREITADA) VALUES (1, 1, 1, 1, 0)");
  Tipo(QStringLiteral("2.2.01"), {{"VERPRJTRF", 1}});
  Tipo(QStringLiteral("2.1.21"), {{"VERPRJTRF", 3}});
  TodosDireitos(QStringLiteral("2.2.01"));
  TodosDireitos(QStringLiteral("2.1.21"));
  Edita(QStringLiteral("2.2.01"), 10, {{"IDPRJ", 5}});
  EXPECT_TRUE(S()->DeduzMateriaisConstrucao());
  EXPECT_FALSE(S()->DeduzSubempreitada());
  QString filtro = QStringLiteral("antes");
  S()->FiltroTarefaProjeto(filtro);
  EXPECT_EQ(filtro, QStringLiteral(" CODCOLIGADA = 1 AND IDPRJ =  5"));
  // without a project the condition still reads and matches no task
  Cab("IDPRJ")->Clear();
  S()->FiltroTarefaProjeto(filtro);
  EXPECT_EQ(filtro, QStringLiteral(" CODCOLIGADA = 1 AND IDPRJ =  NULL"));
  Modulo->TMov()->Cancel();
  Exec("UPDATE DPARAMETROSEMPRESA SET EMITELIVROCONSTCIVIL = 0");
  EXPECT_FALSE(S()->DeduzMateriaisConstrucao());

  Exec("UPDATE DPARAMETROSEMPRESA SET EMITELIVROCONSTCIVIL = 1");
  Edita(QStringLiteral("2.1.21"), 11, {{"IDPRJ", 5}});
  EXPECT_FALSE(S()->DeduzMateriaisConstrucao());
  Modulo->TItmMov()->Edit();
  Modulo->Item("IDPRJ")->SetAsInteger(12);
  S()->FiltroTarefaProjeto(filtro);
  EXPECT_EQ(filtro, QStringLiteral(" CODCOLIGADA = 1 AND IDPRJ =  12"));
}

// The item's project goes only when the header, integrated by movement ("M"), has none and
// the type keeps the project on the header (VERPRJTRF 2); the product's sale discount
// reaches the item when the type copies it.
TEST_P(MovimentoServPadroesCabDb, ItemProjectAndProductDiscount)
{
  GaranteTabelaMovimento(Db, QStringLiteral("TPRD"), {"DESCONTOVENDA FLOAT", "DESCONTOCOMPRA FLOAT"});
  Exec("UPDATE TPRD SET DESCONTOVENDA = 7.5, DESCONTOCOMPRA = 3 WHERE IDPRD = 7");
  Tipo(QStringLiteral("2.1.31"), {{"VERPRJTRF", 2}, {"COPIAPERCENTDESCPRD", 1}});
  Tipo(QStringLiteral("2.1.32"), {{"VERPRJTRF", 3}});
  TodosDireitos(QStringLiteral("2.1.31"));
  TodosDireitos(QStringLiteral("2.1.32"));
  const struct {
    const char* Tipo;
    const char* Integra;
    int PrjCab;
    bool Limpa;
  } casos[] = {{"2.1.31", "M", 0, true},
               {"2.1.31", "M", 5, false},
               {"2.1.31", "P", 0, false},
               {"2.1.32", "M", 0, false}};
  int id = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(id);
    QMap<QString, QVariant> colunas{{"INTEGRAAPLICACAO", QString::fromLatin1(c.Integra)}};
    if (c.PrjCab)
      colunas.insert(QStringLiteral("IDPRJ"), c.PrjCab);
    Edita(QString::fromLatin1(c.Tipo), id++, colunas);
    Modulo->TItmMov()->Edit();
    Modulo->Item("IDPRJ")->SetAsInteger(12);
    S()->LimpaProjetoItem();
    EXPECT_EQ(Modulo->Item("IDPRJ")->IsNull(), c.Limpa);
    S()->AplicaDescontoProduto();
    EXPECT_DOUBLE_EQ(Modulo->Item("PERCENTUALDESC")->AsFloat(), c.Tipo == QByteArray("2.1.31") ? 7.5 : 0);
    Modulo->TItmMov()->Cancel();
    Modulo->TMov()->Cancel();
  }
}

QX_INSTANTIATE_DB_TEST(MovimentoServPadroesCabDb);

}  // namespace
