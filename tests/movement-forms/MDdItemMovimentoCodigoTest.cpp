// The item form's product field under each product-code mode of the type, reached as a user
// does: the purchases list, Novo, the header typed, Novo over its items, the product code
// typed and the item stored.
#include "MovimentoMenuFixture.h"
#include "LookupTyping.h"
#include "MDParametros.h"
#include "MDdItemMovimento.h"
#include "MDdMovimento.h"
#include "QXSControls.h"
#include "db/TField.h"

namespace {

class ItemCodigoProduto : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    Exec(
        QStringLiteral("UPDATE TTMV SET TIPODESTIN = 'F', EDICAOSERIE = 'E', EDICAONUMEROMOV = 'E', "
                       "EDICAOLOCALESTOQUE = 'E' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"));
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '1.2.01', 'A', 1)"));
    Exec(
        QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', "
                       "'ZERO', 'ZERO', '0')"));
    Exec(
        QStringLiteral("UPDATE TTMV SET CODFRMBRUTO = 'ZERO', CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = 'ZERO' WHERE "
                       "CODCOLIGADA = 1"));
    Exec(
        QStringLiteral("UPDATE TITMTMV SET QUALTIPOUNID = 'E', BUSCARPRECOEM = 1, EDICAOPRECO = 'E' WHERE "
                       "CODCOLIGADA = 1 AND CODTMV = '1.2.01'"));
    Exec(
        QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, "
                       "'F001', 'Pedreira Norte', 'Pedreira Norte', 2, 1)"));
    Exec(QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')"));
    Exec(QStringLiteral(
        "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('KG', 'Quilo', 'KG', 1)"));
    for (const char* fab : {"FAB1", "FAB2"})
      ExecV(QStringLiteral("INSERT INTO TFAB (CODCOLIGADA, CODFAB, NOME) VALUES (1, :1, :2)"),
            {QString::fromLatin1(fab), QStringLiteral("Fabricante ") + QLatin1String(fab)});
    // id, code, reduced, auxiliary, manufacturer, number, trade name, description, price
    const struct {
      int Id;
      const char* Codigo;
      const char* Reduzido;
      const char* Auxiliar;
      const char* Fab;
      const char* Numero;
      const char* Fantasia;
      const char* Descricao;
      double Preco;
    } produtos[] = {
        {10, "01.001", "R10", "AUX10", "FAB1", "X-100", "Chapa Branco Siena", "Chapa de mármore branco", 12.5},
        {11, "01.002", "R11", "AUX11", "FAB2", "X-100", "Bloco Preto", "Bloco de granito preto", 40},
        {12, "01.003", "R12", "AUX12", "FAB2", "Y-7", "Ladrilho Rústico", "Ladrilho de ardósia", 2.75},
    };
    for (const auto& p : produtos)
      ExecV(QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, CODIGOREDUZIDO, CODIGOAUXILIAR, CODFAB, "
                           "NUMNOFABRIC, NOMEFANTASIA, DESCRICAO, PRECO1, ULTIMONIVEL, CODUNDCONTROLE) VALUES (1, :1, "
                           ":2, :3, :4, :5, :6, :7, :8, :9, 1, 'KG')"),
            {p.Id, QString::fromLatin1(p.Codigo), QString::fromLatin1(p.Reduzido), QString::fromLatin1(p.Auxiliar),
             QString::fromLatin1(p.Fab), QString::fromLatin1(p.Numero), QString::fromUtf8(p.Fantasia),
             QString::fromUtf8(p.Descricao), p.Preco});
    Exec(QStringLiteral("UPDATE TPRD SET DESCRICAOAUX = 'Auxiliar ' || CODIGOPRD WHERE CODCOLIGADA = 1"));
    LimpaCachesDoModulo();
  }

  void TearDown() override
  {
    if (fdItemMovimento) {
      if (fdItemMovimento->GetDataSet()->State() != dsBrowse)
        fdItemMovimento->GetDataSet()->Cancel();
      fdItemMovimento->OnCloseQuery = nullptr;
      fdItemMovimento->Close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    MovimentoMenu::TearDown();
  }

  void Tipo(std::initializer_list<std::pair<const char*, QVariant>> Colunas)
  {
    for (const auto& [coluna, valor] : Colunas)
      ExecV(QStringLiteral("UPDATE TITMTMV SET %1 = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'")
                .arg(QLatin1String(coluna)),
            {valor});
    LimpaCachesDoModulo();
  }

  // The purchases list's Novo, the header typed, and Novo over its items: the item form.
  TfdItemMovimento* NovoItem(const QString& Numero)
  {
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    if (!v)
      return nullptr;
    FCabecalho = Clica<TfdMDMovimento>(v, "btnNovo");
    if (!FCabecalho)
      return nullptr;
    Digita(FCabecalho->cNUMEROMOV, Numero);
    TypeIntoSearch(FCabecalho->cSERIE, QStringLiteral("A"));
    TypeIntoSearch(FCabecalho->cCODCFO, QStringLiteral("F001"));
    TypeIntoSearch(FCabecalho->cCODLOC, QStringLiteral("01.001"));
    QTest::mouseClick(FCabecalho->btnNovoItem, Qt::LeftButton);
    QCoreApplication::processEvents();
    return fdItemMovimento;
  }

  // The stored movement opened from the list with Editar, its first item double-clicked.
  TfdItemMovimento* EditaItem(const QString& Numero)
  {
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    if (!v || !v->GetDataSet()->Locate(QStringLiteral("NUMEROMOV"), Numero, {}))
      return nullptr;
    FCabecalho = Clica<TfdMDMovimento>(v, "btnEditar");
    if (!FCabecalho)
      return nullptr;
    const QRect linha = FCabecalho->grdItens->visualRect(FCabecalho->grdItens->model()->index(0, 0));
    QTest::mouseDClick(FCabecalho->grdItens->viewport(), Qt::LeftButton, {}, linha.center());
    QCoreApplication::processEvents();
    return fdItemMovimento;
  }

  // Salvar on the item, then on the header: the stored products of the movement.
  QString Grava(TfdItemMovimento* F, const QString& Numero)
  {
    Digita(F->cQUANTIDADE, QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTest::qWait(150);
    QCoreApplication::processEvents();
    F->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(FCabecalho->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral(
                                    "SELECT I.IDPRD FROM TITMMOV I JOIN TMOV M ON M.CODCOLIGADA = I.CODCOLIGADA AND "
                                    "M.IDMOV = I.IDMOV WHERE M.CODCOLIGADA = 1 AND M.NUMEROMOV = '%1' ORDER BY "
                                    "I.NSEQITMMOV")
                                    .arg(Numero)))
      r << l.value(0).toString();
    return r.join(u',');
  }

  // The header and the list closed before the type changes.
  void FechaJanelas()
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* f = qobject_cast<TForm*>(s->widget())) {
        f->OnCloseQuery = nullptr;
        f->Close();
      }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TField* Item(const char* Campo) const { return fdItemMovimento->GetDataSet()->FieldByName(QLatin1String(Campo)); }

  TfdMDMovimento* FCabecalho = nullptr;
};

// Each product-code mode takes the product by the code it names, stored with the movement;
// the description lookup finds it by the description field the parameters name, the
// product's DESCRICAO when the parameter is empty.
TEST_P(ItemCodigoProduto, ProductTypedByTheCodeOfTheTypeMode)
{
  const struct {
    const char* Modo;
    const char* CampoDescricao;  // ZPAR.CAMPODESCPRD, null when empty
    const char* Codigo;  // typed into the code lookup
    const char* Descricao;  // typed into the description lookup
    int IdPrd;
    const char* Mostrada;  // the description the reopened item shows
  } casos[] = {
      {"0", "N", "01.003", "Ladrilho", 12, "Ladrilho Rústico"},
      {"1", "N", "R11", "Bloco Pr", 11, "Bloco Preto"},
      {"5", "N", "AUX10", "Chapa Br", 10, "Chapa Branco Siena"},
      {"3", "N", "Y-7", "Ladrilho", 12, "Ladrilho Rústico"},
      {"3", nullptr, "Y-7", "Ladrilho de", 12, "Ladrilho de ardósia"},
      {"0", nullptr, "01.002", "Bloco de gr", 11, "Bloco de granito preto"},
      {"0", "A", "01.001", "Auxiliar 01.001", 10, "Auxiliar 01.001"},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Modo) + " " + c.Codigo);
    ExecV(QStringLiteral("UPDATE ZPAR SET CAMPODESCPRD = :1 WHERE CODCOLIGADA = 1"),
          {c.CampoDescricao ? QVariant(QString::fromLatin1(c.CampoDescricao))
                            : QVariant(QMetaType(QMetaType::QString))});
    LimpaParametrosGerais();
    Tipo({{"QUALCODIGOIT", QString::fromLatin1(c.Modo)}});
    const QString numero = QStringLiteral("0009%1").arg(n++, 2, 10, QLatin1Char('0'));
    TfdItemMovimento* f = NovoItem(numero);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->GetDataSet()->State(), dsInsert);
    TypeIntoSearch(f->cCODIGOPRD, QString::fromLatin1(c.Codigo));
    QCoreApplication::processEvents();
    EXPECT_EQ(Item("IDPRD")->AsInteger(), c.IdPrd);
    EXPECT_EQ(f->cCODIGOPRD->Edit()->text(), QString::fromLatin1(c.Codigo));
    if (c.Descricao) {
      // the description lookup over the same item finds the same product again
      TypeIntoSearch(f->cIDPRD, QString::fromUtf8(c.Descricao));
      QCoreApplication::processEvents();
      EXPECT_EQ(Item("IDPRD")->AsInteger(), c.IdPrd);
    }
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(Grava(f, numero), QString::number(c.IdPrd));
    FechaJanelas();

    // reopened from the list, the item shows its code and description
    f = EditaItem(numero);
    ASSERT_TRUE(f);
    EXPECT_EQ(Item("IDPRD")->AsInteger(), c.IdPrd);
    EXPECT_EQ(f->cCODIGOPRD->Edit()->text(), QString::fromLatin1(c.Codigo));
    EXPECT_EQ(f->cIDPRD->Edit()->text(), QString::fromUtf8(c.Mostrada));
    EXPECT_EQ(Base->Pending(), 0);
    FechaJanelas();
  }
}

// The same manufacturer's number of two manufacturers: the list drops down with both and
// the row chosen gives its product; a number of no product is refused.
TEST_P(ItemCodigoProduto, ManufacturersNumberToldApartByTheManufacturer)
{
  Tipo({{"QUALCODIGOIT", QStringLiteral("3")}});
  TfdItemMovimento* f = NovoItem(QStringLiteral("000950"));
  ASSERT_TRUE(f);
  Base->Answer(mrOk, QStringLiteral("Produto / Serviço Z-9 não foi cadastrado,está inativo ou não está disponível "
                                    "para movimentações."));
  TypeIntoSearch(f->cCODIGOPRD, QStringLiteral("Z-9"));
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_TRUE(Item("IDPRD")->IsNull());

  TypeIntoSearch(f->cCODIGOPRD, QStringLiteral("X-100"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(f->cCODIGOPRD->ListVisible());
  EXPECT_EQ(f->cCODIGOPRD->Query()->RecordCount(), 2);
  // the rows in list order: Bloco Preto (FAB2), then Chapa Branco Siena (FAB1)
  QLineEdit* e = f->cCODIGOPRD->Edit();
  QTest::keyClick(e, Qt::Key_Home);
  QTest::keyClick(e, Qt::Key_Down);
  QTest::keyClick(e, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  EXPECT_EQ(Item("CODFAB")->AsString(), QStringLiteral("FAB1"));
  EXPECT_EQ(f->cCODIGOPRD->Edit()->text(), QStringLiteral("X-100"));
  EXPECT_EQ(Grava(f, QStringLiteral("000950")), QStringLiteral("10"));
  FechaJanelas();
  f = EditaItem(QStringLiteral("000950"));
  ASSERT_TRUE(f);
  EXPECT_EQ(Item("IDPRD")->AsInteger(), 10);
  EXPECT_EQ(f->cIDPRD->Edit()->text(), QStringLiteral("Chapa Branco Siena"));
  EXPECT_EQ(Base->Pending(), 0);
}

QX_INSTANTIATE_DB_TEST(ItemCodigoProduto);

}  // namespace
