// The item tools of the header form as a user reaches them: the item grid's menu entries
// answered through their input boxes, the price source chosen in "Selecionar Preço", and
// items deleted with and without a selection.
#include "MovimentoMenuFixture.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "MDdSaldoPrd.h"
#include "Main.h"
#include "MddSelPrecoItmMov.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSPermission.h"
#include "QXSControls.h"
#include "db/TField.h"
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

namespace {

// The installed rights, less the one to the balance dialog.
class TSemSaldos : public IPermission {
public:
  explicit TSemSaldos(std::shared_ptr<IPermission> Base) : FBase(std::move(Base)) {}
  void NivelGrupoRelatorio(int GrupoRelat, int& Nivel1, int& Nivel2) override
  {
    FBase->NivelGrupoRelatorio(GrupoRelat, Nivel1, Nivel2);
  }
  void NotifySession(const QString& U, const QString& S, int C) override { FBase->NotifySession(U, S, C); }
  bool TemPermissaoMenu(int Code, int Index) override
  {
    // The code is compared first, so 809002010 is refused for any Index without asking FBase;
    // every other code gets the answer FBase gives.
    return Code != 809002010 && FBase->TemPermissaoMenu(Code, Index);
  }
  void PermissaoCampo(const QString& Tabela, const QString& Coluna, bool& PodeConsultar, bool& PodeAlterar) override
  {
    FBase->PermissaoCampo(Tabela, Coluna, PodeConsultar, PodeAlterar);
  }

private:
  // Shared ownership keeps the wrapped permissions alive while the application's own pointer
  // refers to this object instead.
  std::shared_ptr<IPermission> FBase;
};

// Fixture of the item tool tests: SetUp stores two movements with the same items, Edita opens one
// from the list, and Descarta drops the changes so that one test can open the form several times.
class FerramentasItens : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    // The order matters for ZPAR: the INSERT adds a row for CODCOLIGADA 1 just where none exists,
    // so the UPDATE after it has a row to write the price names to.
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "UPDATE TITMTMV SET EDICAOPRECO = 'E', BUSCARPRECOEM = 3 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
             "INSERT INTO ZPAR (CODCOLIGADA) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM ZPAR WHERE CODCOLIGADA = 1)",
             "UPDATE ZPAR SET USAPRECOPROD1 = 1, NOMEDOPRECOPROD1 = 'Tabela A', USAPRECOPROD2 = 1, "
             "NOMEDOPRECOPROD2 = 'Tabela B', NUMDECVALORES = 2 WHERE CODCOLIGADA = 1",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Pedreira Norte', 'Pedreira Norte', 2, 1)",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', "
             "'M2', 1)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, ULTIMONIVEL, CODUNDCONTROLE, "
             "PRECO1, PRECO2) VALUES (1, 10, '01.001', 'Chapa Preta', 'P', 1, 'M2', 12, 13)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, ULTIMONIVEL, CODUNDCONTROLE, "
             "PRECO1, PRECO2) VALUES (1, 11, '01.002', 'Chapa Branca', 'P', 1, 'M2', 60, 70)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, TIPO, ULTIMONIVEL, CODUNDCONTROLE, "
             "PRECO1, PRECO2) VALUES (1, 12, '01.003', 'Chapa Verde', 'P', 1, 'M2', 80, 90)",
         })
      Exec(QString::fromUtf8(sql));
    // a pending purchase and an invoiced one, each with three items: 2 x 10, 4 x 50, 1 x 100
    for (const auto& [id, numero, status] : {std::tuple{96, "000096", "A"}, {97, "000097", "F"}}) {
      Movimento(id, "1.2.01", 1, numero, 0, QString::fromLatin1(status));
      ExecV(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001' WHERE IDMOV = :1"), {id});
      // The stored prices 10, 50 and 100 differ from both prices of their products (12 and 13, 60
      // and 70, 80 and 90), so an expected value tells whether an item kept its price or took one
      // from the product, and which one.
      for (const auto& [seq, prd, qtd, preco] : {std::tuple{1, 10, 2, 10}, {2, 11, 4, 50}, {3, 12, 1, 100}})
        ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, "
                             "QUANTIDADE, PRECOUNITARIO, CODUND, CODLOC) VALUES (1, :1, :2, :3, :4, :5, :6, 'M2', "
                             "'01.001')"),
              {id, seq, seq, prd, qtd, preco});
    }
    // Both calls come after the direct writes above; anything cached before them could still hold
    // the old parameters or type settings.
    LimpaCachesDoModulo();
    LimpaParametrosGerais();
  }

  // Returns null when the movement is not in the list, so callers assert the result before using
  // it. The button acts on the list's current row, hence the Locate first.
  TfdMDMovimento* Edita(TfvMovimento* V, int IdMov)
  {
    if (!V->GetDataSet()->Locate(QStringLiteral("IDMOV"), IdMov, {}))
      return nullptr;
    return Clica<TfdMDMovimento>(V, "btnEditar");
  }

  // The edit dropped and the form closed: the next case starts from the stored items.
  void Descarta(TfdMDMovimento* F)
  {
    TDataSet* cab = dmMovimentoI->TMov();
    // The answer is queued only if there is something to abandon: an answer to a question that
    // never comes would stay queued and be counted by a later Pending() check.
    if (F->HasPendingUpdates() || cab->Modified() || cab->State() == dsEdit || cab->State() == dsInsert)
      Base->Answer(mrYes, QStringLiteral("Abandona as alterações ?"));
    F->Close();
    QCoreApplication::processEvents();
    // processEvents by itself may leave deferred deletions waiting, so they are delivered here,
    // before another form is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A column of the cached items, "a|b|c".
  static QString Coluna(const char* Campo)
  {
    QStringList r;
    TDataSet* d = dmMovimentoI->TItmMov();
    // The loop moves the cursor of the module's own dataset and leaves it past the last item, so
    // the column is read after a tool has run, not between choosing a row and using it.
    for (d->First(); !d->Eof(); d->Next()) {
      TField* f = d->FieldByName(QLatin1String(Campo));
      r << (f->DataType == ftDateTime || f->DataType == ftDate ? f->AsDateTime().date().toString(Qt::ISODate)
                                                               : DbConvert::FloatToStr(f->AsFloat()));
    }
    return r.join(u'|');
  }

  // A failed ASSERT in here leaves just this helper, not the calling test, which goes on to its
  // own checks.
  static void Menu(TfdMDMovimento* F, const char* Entrada)
  {
    auto* a = F->findChild<QAction*>(QString::fromLatin1(Entrada));
    ASSERT_TRUE(a) << Entrada;
    ASSERT_TRUE(F->grdItens->actions().contains(a)) << Entrada;
    // trigger() runs the connected slots before it returns, so the answers for the boxes they open
    // have to be queued before Menu is called.
    a->trigger();
    QCoreApplication::processEvents();
  }

  // Rows of the item grid selected as a user does with Ctrl and the mouse.
  static void Seleciona(TfdMDMovimento* F, std::initializer_list<int> Linhas)
  {
    // Ctrl adds each row to the ones clicked before it; with plain clicks the last row alone would
    // stay selected.
    for (int l : Linhas) {
      const QModelIndex i = F->grdItens->model()->index(l, 0);
      QTest::mouseClick(F->grdItens->viewport(), Qt::LeftButton, Qt::ControlModifier,
                        F->grdItens->visualRect(i).center());
    }
  }
};

// Each menu entry with its answer on a pending or an invoiced movement: the message shown,
// then the cached prices, quantities or delivery dates.
TEST_P(FerramentasItens, WholeMovementToolsAsATable)
{
  // Every case starts from the stored items. The two percentages work differently: 10 on the
  // prices is an increase, from 10 to 11, while 200 on the quantities is a share of the old value,
  // 2 x 200 / 100 = 4, where an increase would give 6.
  const struct {
    const char* Entrada;
    int IdMov;
    const char* Resposta;  // nullptr: no input box
    const char* Mensagem;  // nullptr: none
    const char* Campo;
    const char* Esperado;
  } casos[] = {
      {"mnuReajustarPrecos", 96, "10", nullptr, "PRECOUNITARIO", "11|55|110"},
      {"mnuReajustarPrecos", 96, "0", nullptr, "PRECOUNITARIO", "10|50|100"},
      {"mnuReajustarPrecos", 96, "dez", "Percentual Inválido", "PRECOUNITARIO", "10|50|100"},
      {"mnuReajustarPrecos", 97, nullptr, "Reajuste de preços só é permitido para movimentos pendentes.",
       "PRECOUNITARIO", "10|50|100"},
      {"mnuPercentualQuantidade", 96, "-5", "Percentual a ser aplicado deve ser maior que zero.", "QUANTIDADE",
       "2|4|1"},
      // the quantities keep the decimals of their unit
      {"mnuPercentualQuantidade", 96, "200", nullptr, "QUANTIDADE", "4|8|2"},
      {"mnuDescontoItens", 97, nullptr, "Desconto em itens só é permitido para movimentos pendentes.", "VALORDESC",
       "0|0|0"},
      {"mnuDataEntrega", 97, nullptr, "Alterar Data Entrega dos Itens só é permitido para movimentos pendentes.",
       "QUANTIDADE", "2|4|1"},
      {"mnuDataEntrega", 96, "31/02/2024", "Data inválida!", "QUANTIDADE", "2|4|1"},
      {"mnuDataEntrega", 96, "15/07/2024", nullptr, "DATAENTREGA", "2024-07-15|2024-07-15|2024-07-15"},
  };
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Entrada) + " " + (c.Resposta ? c.Resposta : "-"));
    auto* f = Edita(v, c.IdMov);
    ASSERT_TRUE(f);
    if (c.Resposta)
      Base->AnswerInput(QString::fromLatin1(c.Resposta));
    if (c.Mensagem)
      Base->Answer(mrOk, QString::fromUtf8(c.Mensagem));
    Menu(f, c.Entrada);
    // Zero means that each queued answer was used, so the expected input box and message did
    // appear.
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(Coluna(c.Campo), QString::fromUtf8(c.Esperado));
    EXPECT_EQ(dmMovimentoI->TMov()->FieldByName(QStringLiteral("STATUS"))->AsString(),
              c.IdMov == 96 ? QStringLiteral("A") : QStringLiteral("F"));
    Descarta(f);
  }
}

// "Selecionar Preço" lists the sources of the type's mask; OK without a choice is refused;
// the second price goes to the two selected items only, after the question.
TEST_P(FerramentasItens, PriceSourceGoesToTheSelectedItems)
{
  // mask, entries
  const struct {
    // The masks are sums of bits: 3 lists both named prices, 2 + 32 + 65536 has the bit of Tabela
    // B but not that of Tabela A, and 4 + 2048 has bits set yet yields no source.
    qint64 Mascara;
    QStringList Fontes;
  } listas[] = {{0, {}},
                {3, {QStringLiteral("Tabela A"), QStringLiteral("Tabela B")}},
                {2 | 32 | 65536,
                 {QStringLiteral("Tabela B"), QStringLiteral("Custo Médio Local"),
                  QStringLiteral("Preço por cliente/fornecedor")}},
                {4 | 2048, {}}};
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  for (const auto& l : listas)
    EXPECT_EQ(TfdSelPrecoItmMov::Fontes(l.Mascara), l.Fontes) << l.Mascara;

  auto* f = Edita(v, 96);
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->btnAtribuiPreco->isVisible());
  When<TfdSelPrecoItmMov>([this](TfdSelPrecoItmMov* D) {
    EXPECT_EQ(D->cmbPrecoUnitario->count(), 2);
    Base->Answer(mrOk, QStringLiteral("Preço inválido."));
    QTest::mouseClick(D->btnOk, Qt::LeftButton);
    // mrNone shows that the refusal did not end the dialog, so the same handler can go on and make
    // a choice.
    EXPECT_EQ(D->ModalResult(), mrNone);
    D->cmbPrecoUnitario->setFocus();
    // The combo starts with nothing chosen: the first Down reaches Tabela A, the second Tabela B.
    QTest::keyClick(D->cmbPrecoUnitario, Qt::Key_Down);
    QTest::keyClick(D->cmbPrecoUnitario, Qt::Key_Down);
    EXPECT_EQ(D->cmbPrecoUnitario->currentText(), QStringLiteral("Tabela B"));
    Base->Answer(mrYes, QStringLiteral("Confirma atribuição de preço aos itens selecionados?"));
    QTest::mouseClick(D->btnOk, Qt::LeftButton);
  });
  Seleciona(f, {0, 2});
  QTest::mouseClick(f->btnAtribuiPreco, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  // Rows 0 and 2 take PRECO2 of their products, 13 and 90; the row between keeps its 50 instead of
  // taking 70.
  EXPECT_EQ(Coluna("PRECOUNITARIO"), QStringLiteral("13|50|90"));
  Descarta(f);
}

// "Saldos" over the items opens "Saldos e Custos" for the product of the item under the
// cursor, while the user holds the right to it.
TEST_P(FerramentasItens, BalancesOfTheCurrentItemsProduct)
{
  RegistraSaldoPrd();
  // The guard removes the service however the test ends, including at a failed ASSERT, which
  // returns early.
  const auto volta = qScopeGuard([] { UnregisterModuleService(QStringLiteral("TfdSaldoPrd.MostraSaldoPrd")); });
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  {
    // without the right the button stays off
    const std::shared_ptr<IPermission> anterior = QXSApplication()->Permission;
    // Made before the swap and bound to this block, so the former rights are back before the form
    // is opened again below.
    const auto devolve = qScopeGuard([anterior] { QXSApplication()->Permission = anterior; });
    QXSApplication()->Permission = std::make_shared<TSemSaldos>(anterior);
    auto* f = Edita(v, 96);
    ASSERT_TRUE(f);
    auto* saldos = f->findChild<QPushButton*>(QStringLiteral("btnSaldosItem"));
    ASSERT_TRUE(saldos);
    EXPECT_FALSE(saldos->isEnabled());
    Descarta(f);
  }
  auto* f = Edita(v, 96);
  ASSERT_TRUE(f);
  auto* saldos = f->findChild<QPushButton*>(QStringLiteral("btnSaldosItem"));
  ASSERT_TRUE(saldos);
  ASSERT_TRUE(saldos->isEnabled());
  QString titulo;
  // The handler writes to titulo by reference while the click on the button is being handled, then
  // closes the dialog so that the test can go on.
  When<TfdSaldoPrd>([&](TfdSaldoPrd* D) {
    titulo = D->windowTitle();
    D->Close();
  });
  // Row 1 holds product 11, so the title must be that of the second item; a button that ignored
  // the cursor and took the first one would show 01.001.
  const QModelIndex i = f->grdItens->model()->index(1, 0);
  QTest::mouseClick(f->grdItens->viewport(), Qt::LeftButton, {}, f->grdItens->visualRect(i).center());
  QTest::mouseClick(saldos, Qt::LeftButton);
  QCoreApplication::processEvents();
  // titulo stays empty if the dialog never opens, so this comparison also proves that it did.
  EXPECT_EQ(titulo, QStringLiteral("01.002 - Chapa Branca"));
  Descarta(f);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(FerramentasItens);
