// Display fields of the movement data module: the header's production, separation and
// change texts, the items' composite product and production status, the item approval
// listing, the grid items lookup, and the plug-in's say on the related-movement lookup.
#include "MDMovLookupCalcServices.h"
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "MovimentoServFixture.h"
#include "PLPluginMan.h"
#include "MDPlugins.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

// Removes the plug-in command it registered.
struct ExibComando {
  ExibComando(const QString& Evento, const TNotifyEvent& Acao)
  {
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), Evento, 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  ~ExibComando() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

class ExibicaoMov : public MovimentoServSession {
protected:
  void SetUp() override
  {
    MovimentoServSession::SetUp();
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, DESCRICAO, NOMEFANTASIA, CODGRD) VALUES "
        "(1, 10, '01.001', 'Chapa de granito', 'Chapa', 'G1'), (1, 11, '02.001', 'Mesa de granito', 'Mesa', NULL)");
    // the production module answers by movement and by item
    InstalaStatusProducao([](int, int IdMov) { return QStringLiteral("Programado %1").arg(IdMov); },
                          [](int, int IdMov, int NSeq, int IdPrd) {
                            return QStringLiteral("Item %1/%2/%3").arg(IdMov).arg(NSeq).arg(IdPrd);
                          });
  }
  void TearDown() override
  {
    Modulo.reset();
    InstalaStatusProducao(nullptr, nullptr);
    MovimentoServSession::TearDown();
  }

  void Abre(const QMap<QString, QVariant>& Opcoes)
  {
    Modulo.reset();
    CodTmv = QStringLiteral("2.2.%1").arg(++FTipos, 2, 10, QChar(u'0'));
    Tipo(CodTmv, Opcoes);
    TodosDireitos(CodTmv);
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(CodTmv, 1);
    Modulo->AbreMovimentos(CodTmv, 1);
    static_cast<TMovimentoServ*>(Modulo->Servico())->SetCodTmv(CodTmv);
  }
  void Item(int IdMov, int NSeq, int IdPrd, const QVariant& Composto = QVariant())
  {
    Exec(
        "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
        "IDPRDCOMPOSTO) VALUES (1, :1, :2, :3, :4, 2, 7.5, :5)",
        {IdMov, NSeq, NSeq, IdPrd, Composto});
  }
  TField* Cab(const char* Nome) const { return Modulo->TMov()->FieldByName(QLatin1String(Nome)); }
  TField* Itm(const char* Nome) const { return Modulo->TItmMov()->FieldByName(QLatin1String(Nome)); }

  std::unique_ptr<TdmMovimento> Modulo;
  QString CodTmv;

private:
  int FTipos = 0;
};

// Production status only for types integrated with production, separation status only for
// types that separate, and the change handed back only when something was received.
TEST_P(ExibicaoMov, HeaderProductionSeparationAndChange)
{
  const struct {
    int Fabrix;
    int Separacao;
    QVariant Status;
    QVariant Recebido;
    QVariant Liquido;
    const char* Programacao;
    const char* StatusSeparacao;
    QVariant Troco;
  } casos[] = {
      {1, 1, QVariant(), 100.0, 80.5, "Programado 31", "Não Separado", 19.5},
      {0, 0, "S", QVariant(), 80.0, "", "", QVariant()},
      {1, 0, QVariant(), 0.0, 80.0, "Programado 31", "", QVariant()},
      {0, 1, "N", 50.0, 50.0, "", "Não Separado", 0.0},
      {0, 1, "E", QVariant(), 50.0, "", "Em Separação", QVariant()},
      {0, 1, "S", QVariant(), 50.0, "", "Separado", QVariant()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("fabrix %1, separacao %2").arg(c.Fabrix).arg(c.Separacao).toStdString());
    Abre({{"INTEGRADOFABRIX", c.Fabrix}, {"SEPARACAO", c.Separacao}});
    Exec("DELETE FROM TMOV WHERE IDMOV = 31");
    InsereMovimento(
        31, CodTmv,
        {{"CODFILIAL", 1}, {"STATUSSEPARACAO", c.Status}, {"VALORRECEBIDO", c.Recebido}, {"VALORLIQUIDO", c.Liquido}});
    ASSERT_TRUE(Modulo->AbreMovimento(31));
    EXPECT_EQ(Cab("CALCSTATUSPROGRAMACAO")->AsString(), QString::fromUtf8(c.Programacao));
    EXPECT_EQ(Cab("CALCSTATUSSEPARACAO")->AsString(), QString::fromUtf8(c.StatusSeparacao));
    EXPECT_EQ(Cab("CALCTROCO")->IsNull(), c.Troco.isNull());
    if (!c.Troco.isNull()) {
      EXPECT_DOUBLE_EQ(Cab("CALCTROCO")->AsFloat(), c.Troco.toDouble());
    }
  }
}

// The change follows the received value while the header is edited.
TEST_P(ExibicaoMov, ChangeFollowsTheReceivedValue)
{
  Abre({});
  InsereMovimento(32, CodTmv, {{"CODFILIAL", 1}, {"VALORLIQUIDO", 80.0}});
  ASSERT_TRUE(Modulo->AbreMovimento(32));
  EXPECT_TRUE(Cab("CALCTROCO")->IsNull());
  Modulo->TMov()->Edit();
  Cab("VALORRECEBIDO")->SetAsFloat(100);
  EXPECT_DOUBLE_EQ(Cab("CALCTROCO")->AsFloat(), 20.0);
}

// Items show the composite product they came from and, on production types, their own
// production status; the gross value stays the stored column.
TEST_P(ExibicaoMov, ItemCompositeProductAndProductionStatus)
{
  for (const int fabrix : {1, 0}) {
    SCOPED_TRACE(fabrix);
    Abre({{"INTEGRADOFABRIX", fabrix}});
    Exec("DELETE FROM TITMMOV WHERE IDMOV = 41");
    Exec("DELETE FROM TMOV WHERE IDMOV = 41");
    InsereMovimento(41, CodTmv, {{"CODFILIAL", 1}});
    Item(41, 1, 10, 11);
    Item(41, 2, 10);
    ASSERT_TRUE(Modulo->AbreMovimento(41));
    TDataSet* itens = Modulo->TItmMov();
    ASSERT_TRUE(itens->Active());
    itens->First();
    EXPECT_EQ(Itm("DESCPRDCOMPOSTO")->AsString(), QStringLiteral("02.001 - Mesa de granito"));
    EXPECT_EQ(Itm("CALCSTATUSPROGRAMACAO")->AsString(), fabrix ? QStringLiteral("Item 41/1/10") : QString());
    EXPECT_EQ(Itm("VALORBRUTOITEM")->FieldKind, fkData);
    itens->Next();
    EXPECT_EQ(Itm("DESCPRDCOMPOSTO")->AsString(), QString());
    EXPECT_EQ(Itm("CALCSTATUSPROGRAMACAO")->AsString(), fabrix ? QStringLiteral("Item 41/2/10") : QString());
  }
  // the composite product of a new item shows as soon as it is set
  Modulo->TItmMov()->Append();
  Itm("IDPRD")->SetAsInteger(10);
  Itm("IDPRDCOMPOSTO")->SetAsInteger(11);
  EXPECT_EQ(Itm("DESCPRDCOMPOSTO")->AsString(), QStringLiteral("02.001 - Mesa de granito"));
  Itm("IDPRDCOMPOSTO")->Clear();
  EXPECT_EQ(Itm("DESCPRDCOMPOSTO")->AsString(), QString());
}

// The approval listing: the items of one movement with their product; an item without a
// status reads "Não Aprovado", one the approval marked reads its status.
TEST_P(ExibicaoMov, ItemApprovalListing)
{
  Abre({});
  InsereMovimento(51, CodTmv, {{"CODFILIAL", 1}});
  InsereMovimento(52, CodTmv, {{"CODFILIAL", 1}});
  Item(51, 1, 10);
  Item(51, 2, 11);
  Item(52, 1, 10);
  auto* aprova = static_cast<TQXSQuery*>(Modulo->DataSetPorNome(QStringLiteral("qAprovaItem")));
  ASSERT_TRUE(aprova);
  aprova->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(1);
  aprova->Params()->ParamByName(QStringLiteral("IDMOV"))->SetValue(51);
  aprova->Open();
  EXPECT_EQ(aprova->RecordCount(), 2);
  TField* status = aprova->FieldByName(QStringLiteral("STATUSAPROVACAO"));
  EXPECT_EQ(aprova->FieldByName(QStringLiteral("CODIGOPRD"))->AsString(), QStringLiteral("01.001"));
  EXPECT_EQ(aprova->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString(), QStringLiteral("Chapa"));
  EXPECT_EQ(status->DisplayText(), QStringLiteral("Não Aprovado"));
  aprova->Edit();
  status->SetAsString(QStringLiteral("Aprovado"));
  aprova->Post();
  EXPECT_EQ(status->DisplayText(), QStringLiteral("Aprovado"));
  aprova->Next();
  EXPECT_EQ(aprova->FieldByName(QStringLiteral("CODIGOPRD"))->AsString(), QStringLiteral("02.001"));
  EXPECT_EQ(status->DisplayText(), QStringLiteral("Não Aprovado"));
}

// An item whose product is no longer registered is still listed for approval.
TEST_P(ExibicaoMov, ItemApprovalListingKeepsAnItemWithoutProduct)
{
  Abre({});
  InsereMovimento(51, CodTmv, {{"CODFILIAL", 1}});
  Item(51, 1, 10);
  Item(51, 2, 99);
  auto* aprova = static_cast<TQXSQuery*>(Modulo->DataSetPorNome(QStringLiteral("qAprovaItem")));
  ASSERT_TRUE(aprova);
  aprova->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(1);
  aprova->Params()->ParamByName(QStringLiteral("IDMOV"))->SetValue(51);
  aprova->Open();
  QStringList linhas;
  for (aprova->First(); !aprova->Eof(); aprova->Next())
    linhas << aprova->FieldByName(QStringLiteral("IDPRD"))->AsString() + u' ' +
                  aprova->FieldByName(QStringLiteral("CODIGOPRD"))->AsString();
  EXPECT_EQ(linhas, (QStringList{QStringLiteral("10 01.001"), QStringLiteral("99 ")}));
}

// The grid items lookup lists the active items of the current item's product grid.
TEST_P(ExibicaoMov, GridItemsLookupOfTheItemsProduct)
{
  GaranteTabelaMovimento(Db, QStringLiteral("TITMGRD"),
                         {"CODCOLIGADA SMALLINT NOT NULL", "CODGRD VARCHAR(10) NOT NULL", "NSEQITMGRD INTEGER NOT NULL",
                          "CODITMGRD VARCHAR(20)", "INATIVO SMALLINT"},
                         QStringLiteral("CODCOLIGADA, CODGRD, NSEQITMGRD"));
  // the grids the items belong to
  Exec("INSERT INTO TGRD (CODCOLIGADA, CODGRD) VALUES (1, 'G1'), (1, 'G2'), (2, 'G1')");
  Exec(
      "INSERT INTO TITMGRD (CODCOLIGADA, CODGRD, NSEQITMGRD, CODITMGRD, INATIVO) VALUES (1, 'G1', 1, 'AZ', 0), "
      "(1, 'G1', 2, 'VM', 1), (1, 'G1', 4, 'BR', NULL), (1, 'G2', 3, 'PT', 0), (2, 'G1', 5, 'XX', 0)");
  Abre({});
  InsereMovimento(61, CodTmv, {{"CODFILIAL", 1}});
  Item(61, 1, 10);
  Item(61, 2, 11);
  ASSERT_TRUE(Modulo->AbreMovimento(61));
  TDataSet* grade = Modulo->DataSetPorNome(QStringLiteral("LookTItmGrd"));
  ASSERT_TRUE(grade);
  Modulo->TItmMov()->First();
  grade->Open();
  QStringList codigos;
  for (grade->First(); !grade->Eof(); grade->Next())
    codigos << grade->FieldByName(QStringLiteral("CODITMGRD"))->AsString();
  EXPECT_EQ(codigos, (QStringList{QStringLiteral("AZ"), QStringLiteral("BR")}));
  grade->Close();
  // a product without a grid lists nothing
  Modulo->TItmMov()->Next();
  grade->Open();
  EXPECT_TRUE(grade->IsEmpty());
}

// A plug-in gets the related-movement lookup after it is built, with the header's keys, and
// what it changes holds when the lookup opens.
TEST_P(ExibicaoMov, PluginAdjustsTheRelatedMovementLookup)
{
  Abre({});
  InsereMovimento(71, CodTmv, {{"CODFILIAL", 1}, {"CODCFO", "C001"}, {"CODCOLCFO", 1}});
  InsereMovimento(72, CodTmv, {{"CODFILIAL", 1}, {"CODCFO", "C002"}, {"CODCOLCFO", 1}});
  Modulo->TMov()->Insert();
  Cab("CODFILIAL")->SetAsInteger(1);
  Cab("CODCOLCFO")->SetAsInteger(1);
  Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
  TQXSQuery* relac = Modulo->LookTMovRelac();
  relac->Close();
  int chamadas = 0;
  TPlgParamsLookTMovRelac recebido;
  {
    ExibComando comando(QStringLiteral("ccOnMontaQueryLookTMovRelac"), [&](QObject* P) {
      auto* plg = qobject_cast<TPlgParamsLookTMovRelac*>(P);
      ASSERT_TRUE(plg);
      ++chamadas;
      recebido.Query = plg->Query;
      recebido.IdMov = plg->IdMov;
      recebido.CodFilial = plg->CodFilial;
      recebido.CodTmv = plg->CodTmv;
      static_cast<TQXSQuery*>(plg->Query)
          ->Params()
          ->ParamByName(QStringLiteral("CODCFO"))
          ->SetValue(QStringLiteral("C002"));
    });
    relac->Open();
    EXPECT_EQ(chamadas, 1);
    EXPECT_EQ(recebido.Query, relac);
    EXPECT_EQ(recebido.IdMov, Cab("IDMOV")->AsInteger());
    EXPECT_EQ(recebido.CodFilial, 1);
    EXPECT_EQ(recebido.CodTmv, CodTmv);
    EXPECT_TRUE(relac->Locate(QStringLiteral("IDMOV"), 72));
    EXPECT_FALSE(relac->Locate(QStringLiteral("IDMOV"), 71));
  }
  // without the plug-in the lookup keeps the header's party
  relac->Close();
  relac->Open();
  EXPECT_EQ(chamadas, 1);
  EXPECT_TRUE(relac->Locate(QStringLiteral("IDMOV"), 71));
  EXPECT_FALSE(relac->Locate(QStringLiteral("IDMOV"), 72));
}

}  // namespace

QX_INSTANTIATE_DB_TEST(ExibicaoMov);
