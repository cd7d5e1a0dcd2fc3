// The header form shaped by its movement type, opened from the sales list as a user opens it:
// the lookups the type needs opened while the form lives and released when it closes, and
// the captions the type and the module's parameters name.
#include "MovimentoMenuFixture.h"
#include "MDdMovimento.h"
#include "MDdmLookMov.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QLabel>

namespace {

class TipoMovimento : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    Movimento(10, "2.2.01", 1, "000010", 100);
    // voltage groups: one active, one not
    Exec(
        QStringLiteral("INSERT INTO DVALORCAMPOS (IDVALORCAMPOS, IDCAMPOS, CODIGO, DESCRICAO, ATIVO) VALUES (1, 3, "
                       "'01', 'A1 - Alta Tensão', '1'), (2, 3, '02', 'A2 - Alta Tensão', '0')"));
    LimpaCachesDoModulo();
  }

  // The stored sale opened by Editar on its row.
  TfdMDMovimento* Edita()
  {
    FVisao = AbreVisao("mnuVendas", QStringLiteral("2.2.01"), QStringLiteral("1"));
    if (!FVisao || !FVisao->GetDataSet()->Locate(QStringLiteral("IDMOV"), 10, {}))
      return nullptr;
    return Clica<TfdMDMovimento>(FVisao, "btnEditar");
  }

  void Fecha(TfdMDMovimento* F)
  {
    F->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FVisao->Close();
    FVisao = nullptr;
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QString Rotulo(TfdMDMovimento* F, const char* Nome)
  {
    auto* l = F->findChild<QLabel*>(QLatin1String(Nome));
    return l ? l->text() : QStringLiteral("<sem rótulo>");
  }

  TfvMovimento* FVisao = nullptr;
};

// Each switch of the type opens its lookups with the form (the transport modes and the energy
// and telecom value lists always); closing the form releases them, and a fixed list keeps its
// lines for the next form.
TEST_P(TipoMovimento, LookupsOfTheTypeLiveWithTheForm)
{
  const struct {
    const char* Ajuste;
    bool Ctrc, Relac, Coleta, Rateio;
  } casos[] = {
      {"UPDATE TITMTMV SET USARCTRC = 0, USARRATCCU = 0 WHERE CODTMV = '2.2.01'", false, false, false, false},
      {"UPDATE TITMTMV SET USARCTRC = 3 WHERE CODTMV = '2.2.01'", true, false, false, false},
      {"UPDATE TTMV SET EDICAONUMPEDIDO = 1 WHERE CODTMV = '2.2.01'", true, true, false, false},
      {"UPDATE TTMVEXT SET EDITADADOSCOLETA = 1 WHERE CODTMV = '2.2.01'", true, true, true, false},
      {"UPDATE TITMTMV SET USARRATCCU = 1 WHERE CODTMV = '2.2.01'", true, true, true, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Ajuste);
    Exec(QString::fromLatin1(c.Ajuste));
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    TdmLookMov* look = dmLookMov();
    ASSERT_TRUE(look);
    TDataSet* relac = dmMovimentoI->LookTMovRelac();
    const struct {
      TDataSet* D;
      bool Aberto;
    } lookups[] = {
        {look->Lista(QStringLiteral("cdsLookMovCTRC")), c.Ctrc},
        {relac, c.Relac},
        {look->Lista(QStringLiteral("cdsLookUnidadeCalcFrete")), c.Coleta},
        {look->Lista(QStringLiteral("cdsLookFormaCalcFrete")), c.Coleta},
        {look->Lista(QStringLiteral("cdsLookModalidadeTransp")), true},
        {look->QueryPrincipal(QStringLiteral("qLookTipoUtilizacao")), true},
        {look->QueryPrincipal(QStringLiteral("qLookGrupoTensao")), true},
        {look->QueryPrincipal(QStringLiteral("qLookTipoLigacao")), true},
        {look->Lista(QStringLiteral("cdsLookRatCCu")), c.Rateio},
    };
    EXPECT_EQ(look->QueryPrincipal(QStringLiteral("qLookGrupoTensao"))->RecordCount(), 1);
    for (const auto& l : lookups) {
      ASSERT_TRUE(l.D);
      SCOPED_TRACE(l.D->objectName().toStdString());
      EXPECT_EQ(SharedDataSetCount(l.D), l.Aberto ? 1 : 0);
      if (l.Aberto) {
        EXPECT_TRUE(l.D->Active());
      }
    }
    Fecha(f);
    for (const auto& l : lookups) {
      SCOPED_TRACE(l.D->objectName().toStdString());
      EXPECT_EQ(SharedDataSetCount(l.D), 0);
    }
    EXPECT_FALSE(relac->Active());
    EXPECT_FALSE(look->QueryPrincipal(QStringLiteral("qLookGrupoTensao"))->Active());
    // the fixed lists are there for the next user, with every line
    const QPair<const char*, int> fixas[] = {{"cdsLookModalidadeTransp", 7},
                                             {"cdsLookUnidadeCalcFrete", 3},
                                             {"cdsLookFormaCalcFrete", 4}};
    for (const auto& [n, linhas] : fixas) {
      TClientDataSet* d = look->Lista(QLatin1String(n));
      ASSERT_TRUE(d->Active()) << n;
      EXPECT_EQ(d->RecordCount(), linhas) << n;
      d->First();
      EXPECT_EQ(d->FieldByName(QStringLiteral("CODIGO"))->AsString(), QStringLiteral("1")) << n;
    }
  }
}

// Captions named by the type, or by the module's parameters where the type names none; a
// reload of the header keeps them.
TEST_P(TipoMovimento, CaptionsNamedByTheTypeAndTheParameters)
{
  const struct {
    const char* Ajuste;
    const char* DataSaida;
    const char* LocalSaida;
    const char* Lancamento;
    const char* CampoLivre1;
    const char* Vendedor;
    const char* NumCliente;
  } casos[] = {
      {"UPDATE TTMV SET LABELNUMPEDCF = '   ' WHERE CODTMV = '2.2.01'",
       "Data de Saída:", "Local de Saída:", "Data Lançamento:", "Campo Livre 1:", "Funcionários 1", "Nº no Cliente"},
      {"UPDATE TTMV SET NOMEDATASAIDA = 'Embarque', NOMELOCALSAIDA = 'Pátio de Carga', NOMECAMPOLIVMOV1 = 'Bloco', "
       "LABELNUMPEDCF = 'Pedido do Cliente' WHERE CODTMV = '2.2.01'",
       "Embarque:", "Pátio de Carga", "Registro", "Bloco", "Comprador", "Pedido do Cliente"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Ajuste);
    Exec(QString::fromUtf8(c.Ajuste));
    if (&c != casos) {
      Exec(QStringLiteral("UPDATE TTMVEXT SET NOMEDATALANCAMENTO = 'Registro' WHERE CODTMV = '2.2.01'"));
      Exec(QStringLiteral("UPDATE TITMTMV SET NOMEVEN1 = 'Comprador' WHERE CODTMV = '2.2.01'"));
    }
    LimpaCachesDoModulo();
    TfdMDMovimento* f = Edita();
    ASSERT_TRUE(f);
    for (int vez = 0; vez < 2; ++vez) {
      SCOPED_TRACE(vez == 0 ? "aberto" : "recarregado");
      EXPECT_EQ(Rotulo(f, "lDATASAIDA"), QString::fromUtf8(c.DataSaida));
      EXPECT_EQ(Rotulo(f, "lCODLOCENTREGA"), QString::fromUtf8(c.LocalSaida));
      EXPECT_EQ(Rotulo(f, "lDATALANCAMENTO"), QString::fromUtf8(c.Lancamento));
      EXPECT_EQ(Rotulo(f, "lCAMPOLIVRE1"), QString::fromUtf8(c.CampoLivre1));
      EXPECT_EQ(Rotulo(f, "lCODVEN1"), QString::fromUtf8(c.Vendedor));
      EXPECT_EQ(Rotulo(f, "lCODLOC"), QStringLiteral("Local de Estoque"));
      EXPECT_EQ(Rotulo(f, "lCODRPR"), QStringLiteral("Representantes"));
      EXPECT_EQ(f->lNORDEM->text(), QString::fromUtf8(c.NumCliente));
      // the header read again: the after-scroll adjustments run once more
      dmMovimentoI->TMov()->Refresh();
      QCoreApplication::processEvents();
    }
    Fecha(f);
  }
}

}  // namespace

QX_INSTANTIATE_DB_TEST(TipoMovimento);
