/*
 * Exercises TdmPeActions: the rights it answers for, the actions it adds to the central security
 * list, the hints it builds from the parameters and the releases it asks a permission service
 * about. While an instance lives, dmPeActions() returns it, and freeing it clears that pointer and
 * withdraws its actions. The answers depend on process-wide state, namely UserRightProc,
 * CodSistema, the permission creator and the installed authorisation, which tests replace and
 * TearDown resets.
 */
#include "ModuleSession.h"
#include "PEmActions.h"
#include "PEuParam.h"
#include "ParametrosFinanceirosGuard.h"
#include "UserAutz.h"
#include "ui/Actions.h"

namespace {

// The rights procedure, the system code and the authorisation put back when a test ends.
class AcoesPecunoDb : public ModuleSession {
protected:
  void SetUp() override
  {
    qxui::App();  // actions need the application
    ModuleSession::SetUp();
    FDireitos = UserRightProc;
    FSistema = CodSistema;
    // The parameters are loaded before a test builds TdmPeActions, because its hints take the
    // table names from them.
    PEuParam::CarregaParametrosPecuno();
  }
  void TearDown() override
  {
    UserRightProc = FDireitos;
    CodSistema = FSistema;
    // The creator and the authorisation set by a test refer to locals of its body, which are gone
    // by now, so both are cleared before anything else could use them.
    TCltPermissions::SetCreator(nullptr);
    InstalaUserAutz(nullptr);
    ModuleSession::TearDown();
  }
  // Grants exactly the (code, index) pairs given.
  void Concede(QList<QPair<int, int>> Direitos)
  {
    // The lambda holds its own copy of the list, so callers may pass a temporary.
    UserRightProc = [Direitos](int Code, int Index) { return Direitos.contains({Code, Index}); };
  }

private:
  ParametrosFinanceirosGuard FRecord;
  TUserRightProc FDireitos;
  QString FSistema;
};

TEST_P(AcoesPecunoDb, RightsFollowTheUsersRightsInTheFinancialSystem)
{
  TdmPeActions dm;
  EXPECT_EQ(dmPeActions(), &dm);
  // Code 810001000 with index 11 belongs to actLanBxAPagar, which is why PermiteBaixarAPagar is
  // true below while PermiteBaixarAReceber, lacking its pair, is false.
  Concede({{810001000, 11}, {810004000, 6}, {810004000, 3}});
  struct TCaso {
    const char* Nome;
    bool (TdmPeActions::*Direito)();
    bool Financeiro;  // granted in system "F"
  };
  // Member pointers let one loop call all the methods, and the second loop also uses them to
  // single out the exception.
  const TCaso casos[] = {
      {"PermiteBaixarAPagar", &TdmPeActions::PermiteBaixarAPagar, true},
      {"PermiteBaixarAReceber", &TdmPeActions::PermiteBaixarAReceber, false},
      {"PermiteExcluirAPagar", &TdmPeActions::PermiteExcluirAPagar, false},
      {"PermiteExcluirAReceber", &TdmPeActions::PermiteExcluirAReceber, false},
      {"PermiteCliente", &TdmPeActions::PermiteCliente, true},
      {"PermiteFornecedor", &TdmPeActions::PermiteFornecedor, false},
      {"PermiteCancelarBaixaAPagar", &TdmPeActions::PermiteCancelarBaixaAPagar, false},
      {"PermiteCancelarBaixaAReceber", &TdmPeActions::PermiteCancelarBaixaAReceber, false},
      {"PermiteIncluirAPagar", &TdmPeActions::PermiteIncluirAPagar, false},
      {"PermiteIncluirAReceber", &TdmPeActions::PermiteIncluirAReceber, false},
      {"PermiteEditarCliFor", &TdmPeActions::PermiteEditarCliFor, true},
  };
  CodSistema = QStringLiteral("F");
  for (const TCaso& c : casos)
    EXPECT_EQ((dm.*c.Direito)(), c.Financeiro) << c.Nome;
  // in another system they are granted without asking, but the edit of customers/suppliers
  CodSistema = QStringLiteral("T");
  // With nothing granted, a true answer can only come from the system not being "F".
  // PermiteEditarCliFor still asks for the right and so turns false.
  Concede({});
  for (const TCaso& c : casos)
    EXPECT_EQ((dm.*c.Direito)(), c.Direito != &TdmPeActions::PermiteEditarCliFor) << c.Nome;
}

TEST_P(AcoesPecunoDb, ActionsJoinTheFormSecurityWithTheirCodes)
{
  // Held by pointer so that the test can free the module midway and then inspect the central list.
  auto dm = std::make_unique<TdmPeActions>();
  const struct {
    int Codigo;
    int Indice;
    const char* Nome;
    const char* Dica;
  } acoes[] = {{810001000, 11, "actLanBxAPagar", "Baixar Lançamentos a Pagar"},
               {10014, 5, "actReexportar", "Reexportar para o QXRatium"},
               {810002000, 26, "actExtratoTransferirCheque", "Transferir Cheque"},
               {812000281, 4, "actValoresFixosCopiarRegistros", "ValFixo:Copiar registros entre coligadas"},
               {2021, 3, "actOrcamentoEditar", "Editar Orçamento"}};
  for (const auto& a : acoes) {
    // The list must return the very object the module owns, not an equal one, hence the pointer
    // comparison further down. The assertion stops the test before a null action is used.
    TAction* central = QXSFormSecurity()->FindAction(a.Codigo, a.Indice);
    ASSERT_NE(central, nullptr) << a.Nome;
    EXPECT_EQ(central, dm->Acao(QLatin1String(a.Nome)));
    EXPECT_EQ(central->Hint(), QString::fromUtf8(a.Dica));
  }
  // freed at the company change, its actions leave the central list
  dm.reset();
  // An action left in the list would be a pointer to a freed object.
  EXPECT_EQ(QXSFormSecurity()->FindAction(810001000, 11), nullptr);
  EXPECT_EQ(dmPeActions(), nullptr);
}

TEST_P(AcoesPecunoDb, OptionalTableHintsNameTheTables)
{
  // The names are set before the module is constructed, so that they are in place when its hints
  // are made.
  ParametrosPecuno()->NomeTabOp2 = QStringLiteral("Obras");
  ParametrosPecuno()->NomeTabOp3 = QString();
  TdmPeActions dm;
  EXPECT_EQ(dm.Acao(QStringLiteral("actTabOpc1Inserir"))->Hint(), QStringLiteral("Inserir Portador"));
  EXPECT_EQ(dm.Acao(QStringLiteral("actTabOpc2Remover"))->Hint(), QStringLiteral("Excluir Obras"));
  EXPECT_EQ(dm.Acao(QStringLiteral("actTabOpc2Editar"))->Hint(), QStringLiteral("Editar Obras"));
  // An empty name leaves the verb and its trailing space.
  EXPECT_EQ(dm.Acao(QStringLiteral("actTabOpc3Remover"))->Hint(), QStringLiteral("Excluir "));
}

TEST_P(AcoesPecunoDb, ReleasesAskThePermissionServiceForTheUser)
{
  TdmPeActions dm;
  EXPECT_FALSE(dm.UsuarioPodeAutorizarOrcamento(QStringLiteral("BIA")));  // no authorisation: denied
  TUserAutz autz;
  InstalaUserAutz(&autz);
  // Notes each request and grants index 23 alone, so of the three releases asked below, with
  // indexes 22, 23 and 24, only the second succeeds.
  struct TServico : IObjPermission {
    QStringList* Pedidos;
    explicit TServico(QStringList* P) : Pedidos(P) {}
    bool VerificaPermissaoObjeto(const QString&, const QString& CodSistema, const QString& Objeto, int CodColigada,
                                 int Codigo, int Indice) override
    {
      *Pedidos << QStringLiteral("%1|%2|%3|%4|%5").arg(CodSistema, Objeto).arg(CodColigada).arg(Codigo).arg(Indice);
      return Indice == 23;
    }
  };
  QStringList pedidos;
  // The creator may build a new service for each question, so the requests are gathered in a list
  // outside it.
  TCltPermissions::SetCreator([&pedidos] { return std::make_unique<TServico>(&pedidos); });
  EXPECT_FALSE(dm.UsuarioPodeDesbloquearCliente(QStringLiteral("BIA")));
  EXPECT_TRUE(dm.UsuarioPodeAutorizarOrcamento(QStringLiteral("BIA")));
  EXPECT_FALSE(dm.UsuarioPodeAutorizarStatusCNAB(QStringLiteral("BIA")));
  // Each text holds system, user, company, code and index. Comparing the whole list also shows
  // that every question makes one request, in the order asked.
  EXPECT_EQ(pedidos, QStringList({QStringLiteral("F|BIA|1|810001000|22"), QStringLiteral("F|BIA|1|810001000|23"),
                                  QStringLiteral("F|BIA|1|810001000|24")}));
}

QX_INSTANTIATE_DB_TEST(AcoesPecunoDb);

}  // namespace
