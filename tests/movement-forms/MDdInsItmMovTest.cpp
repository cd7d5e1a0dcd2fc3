// "Inserir Itens de Movimento" opened from the header form's button over a stored purchase
// that takes its items from purchase orders: the origin types by CODTMVPED, the open orders,
// prices typed into the item grid, applied twice, then Salvar or the edit dropped.
#include "MovimentoMenuFixture.h"
#include "MDdInsItmMov.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "db/TField.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

class InsereItensOutroMov : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    for (const char* sql : {
             "UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1",
             "UPDATE TTMV SET CODLOC = '01.001', CODFRMBRUTO = 'ZERO', CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = "
             "'ZERO' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'",
             "UPDATE TITMTMV SET TIPOMOVCOMPRAS = 2, ACEITAPRECOZERO = 0, EDICAOPRECO = 'E' WHERE CODCOLIGADA = 1 "
             "AND CODTMV = '1.2.01'",
             // the orders become the purchase; a sale naming it is no purchase type, a restricted
             // type is not consulted by mestre
             "UPDATE TTMV SET CODTMVPED = '1.2.01' WHERE CODCOLIGADA = 1 AND CODTMV IN ('1.1.01', '1.2.02', "
             "'2.2.01')",
             "UPDATE TITMTMV SET TIPOMOVCOMPRAS = 1 WHERE CODCOLIGADA = 1 AND CODTMV IN ('1.1.01', '1.2.02')",
             "INSERT INTO ZPAR (CODCOLIGADA) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM ZPAR WHERE CODCOLIGADA = 1)",
             "UPDATE ZPAR SET NUMDECVALORES = 2, ARREDOUTRUNCA = 'A' WHERE CODCOLIGADA = 1",
             "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'ZERO', 'ZERO', "
             "'0')",
             "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, 'C001', "
             "'Pedreira Norte', 'Pedreira Norte', 2, 1)",
             "INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('M2', 'Metro Quadrado', "
             "'M2', 1)",
             "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('CX', 'Caixa', 'M2', 2)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, ULTIMONIVEL, "
             "CODUNDCONTROLE) VALUES (1, 10, '01.001', 'Chapa Preta', 'Chapa de granito preto', 1, 'M2')",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, DESCRICAO, ULTIMONIVEL, "
             "CODUNDCONTROLE) VALUES (1, 11, '01.002', 'Ladrilho', 'Ladrilho rústico', 1, 'M2')",
         })
      Exec(QString::fromUtf8(sql));
    // the purchase under edit, open orders 100 and 101, an order already billed (102) and
    // one already taken by purchasing (103)
    Movimento(95, "1.2.01", 1, "000095", 0);
    Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', STSCOMPRAS = 'G' WHERE IDMOV = 95"));
    for (const auto& [id, numero, status] :
         {std::tuple{100, "000100", "A"}, {101, "000101", "A"}, {102, "000102", "F"}, {103, "000103", "A"}}) {
      Movimento(id, "1.1.01", 1, numero, 0, QString::fromLatin1(status));
      for (const auto& [seq, prd, qtd, und, preco] :
           {std::tuple{1, 10, 3.5, "M2", 11.0}, std::tuple{2, 11, 2.0, "CX", 0.0}})
        ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, "
                             "QUANTIDADE, PRECOUNITARIO, CODUND, CODLOC) VALUES (1, :1, :2, :3, :4, :5, :6, :7, "
                             "'01.001')"),
              {id, seq, seq, prd, qtd, preco, QString::fromLatin1(und)});
    }
    Exec(QStringLiteral("UPDATE TMOV SET STSCOMPRAS = 'G' WHERE IDMOV = 103"));
    LimpaCachesDoModulo();
    LimpaParametrosGerais();
  }

  static QWidget* Alvo(TQXSDBGrid* G) { return G->CellEditor() ? G->CellEditor() : static_cast<QWidget*>(G); }

  // The price typed into a row of the items grid, left with the arrow down.
  static void DigitaPreco(TfdInsItmMov* D, int Linha, const QString& Preco)
  {
    TQXSDBGrid* g = D->grdItmMov;
    g->setFocus();
    D->cdsItmMov->SetRecNo(Linha);
    g->SetSelectedIndex(GetColumnByFieldName(g, QStringLiteral("PRECOUNITARIO"))->Index());
    for (QChar c : Preco)
      QTest::keyClicks(Alvo(g), QString(c));
    QTest::keyClick(Alvo(g), Qt::Key_Return);
    QCoreApplication::processEvents();
  }

  // The movement chosen from the list shown by the "..." button, by a click on its row.
  static void EscolheMovimento(TfdInsItmMov* D, const QString& Numero)
  {
    QTest::mouseClick(D->btnMovimento, Qt::LeftButton);
    ASSERT_TRUE(D->grdMov->isVisible());
    ASSERT_TRUE(D->qMov->Locate(QStringLiteral("NUMEROMOV"), Numero, {}));
    const QModelIndex i = D->grdMov->model()->index(D->qMov->RecNo() - 1, 0);
    D->grdMov->scrollTo(i);
    QTest::mouseClick(D->grdMov->viewport(), Qt::LeftButton, {}, D->grdMov->visualRect(i).center());
    QCoreApplication::processEvents();
  }

  static QStringList Oferecidos(TfdInsItmMov* D)
  {
    QStringList r;
    if (!D->qMov->Active())
      return r;
    for (D->qMov->First(); !D->qMov->Eof(); D->qMov->Next())
      r << D->qMov->FieldByName(QStringLiteral("NUMEROMOV"))->AsString();
    return r;
  }

  void AbreDialogo(TfdMDMovimento* F)
  {
    auto* b = F->findChild<QPushButton*>(QStringLiteral("btnInsItmMov"));
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isVisible() && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // The rows of a statement, columns joined by "|" and rows by a line break; numbers plain.
  QString Linhas(const char* Sql)
  {
    QStringList r;
    for (const QVariantList& l : qxtest::SelectAll(*Db, QString::fromLatin1(Sql))) {
      QStringList c;
      for (const QVariant& v : l) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        c << (ok ? QString::number(d) : v.toString());
      }
      r << c.join(u'|');
    }
    return r.join(u'\n');
  }
};

// Order 100 applied with its prices reviewed (a zero price refused first), then Salvar:
// the items and their relations are stored. Order 101 applied and the edit dropped: no
// item, no relation.
TEST_P(InsereItensOutroMov, AppliesAnOrderAndStoresItsRelationOnlyWithTheSave)
{
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 95, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  When<TfdInsItmMov>([this](TfdInsItmMov* D) {
    EXPECT_EQ(D->lblMovDestino->text(), QStringLiteral("000095"));
    EXPECT_EQ(D->lblTipoMovDestino->text(), QStringLiteral("1.2.01"));
    // the one origin type is chosen at once
    ASSERT_EQ(D->cbTipoMovOrigem->count(), 1);
    EXPECT_EQ(D->cbTipoMovOrigem->currentText(), QStringLiteral("1.1.01 - Pedido de Compra"));
    EXPECT_EQ(Oferecidos(D), (QStringList{QStringLiteral("000100"), QStringLiteral("000101")}));
    EXPECT_FALSE(D->btnOK->isEnabled());
    EscolheMovimento(D, QStringLiteral("000100"));
    EXPECT_FALSE(D->grdMov->isVisible());
    EXPECT_EQ(D->lblNumero->text(), QStringLiteral("000100"));
    EXPECT_EQ(D->cdsItmMov->RecordCount(), 2);
    ASSERT_TRUE(D->btnOK->isEnabled());
    // a price of 12,34567; the second left at zero is refused and nothing is inserted
    DigitaPreco(D, 1, QStringLiteral("12,34567"));
    EXPECT_EQ(D->cdsItmMov->RecordCount(), 2);
    Base->Answer(mrOk, QStringLiteral("O Preço Unitário deve ser informado."));
    QTest::mouseClick(D->btnOK, Qt::LeftButton);
    EXPECT_EQ(dmMovimentoI->TItmMov()->RecordCount(), 0);
    DigitaPreco(D, 2, QStringLiteral("5"));
    EXPECT_EQ(D->cdsItmMov->RecordCount(), 2);
    QTest::mouseClick(D->btnOK, Qt::LeftButton);
    EXPECT_EQ(D->ModalResult(), mrNone);
    EXPECT_EQ(dmMovimentoI->TItmMov()->RecordCount(), 2);
    // the order used is no longer offered
    EXPECT_EQ(Oferecidos(D), QStringList{QStringLiteral("000101")});
    EXPECT_TRUE(D->lblNumero->text().isEmpty());
    EXPECT_FALSE(D->btnOK->isEnabled());
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  AbreDialogo(f);
  EXPECT_EQ(Base->Pending(), 0);
  Clica<TfdMDMovimento>(f, "btnSalvar");
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas("SELECT IDPRD, QUANTIDADE, CODUND, PRECOUNITARIO FROM TITMMOV WHERE IDMOV = 95 ORDER BY "
                   "NSEQITMMOV"),
            QStringLiteral("10|3.5|M2|12.35\n11|2|CX|5"));
  EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, NSEQITMMOVORIGEM, IDMOVDESTINO, NSEQITMMOVDESTINO, QUANTIDADE, CODUND FROM "
                   "TITMMOVRELAC ORDER BY NSEQITMMOVORIGEM"),
            QStringLiteral("100|1|95|1|3.5|M2\n100|2|95|2|2|CX"));
  EXPECT_EQ(Linhas("SELECT IDMOVORIGEM, IDMOVDESTINO FROM TMOVRELAC"), QStringLiteral("100|95"));

  // the next order applied, then the edit dropped
  When<TfdInsItmMov>([](TfdInsItmMov* D) {
    EscolheMovimento(D, QStringLiteral("000101"));
    DigitaPreco(D, 2, QStringLiteral("7"));
    QTest::mouseClick(D->btnOK, Qt::LeftButton);
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  AbreDialogo(f);
  EXPECT_EQ(dmMovimentoI->TItmMov()->RecordCount(), 4);
  Base->Answer(mrYes, QStringLiteral("Abandona as alterações ?"));
  f->Close();
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = 95"), QStringLiteral("2"));
  EXPECT_EQ(Linhas("SELECT COUNT(*) FROM TITMMOVRELAC WHERE IDMOVORIGEM = 101"), QStringLiteral("0"));
}

}  // namespace

QX_INSTANTIATE_DB_TEST(InsereItensOutroMov);
