// The stock locations of a product as the product form shows them: the tree, the dialog
// "Local" typed as a user does, the one base location and the plug-in command before the post.
#include "MDfrmPrdLocBase.h"
#include "LookupTyping.h"
#include "MDParametros.h"
#include "MDdPrdLocBase.h"
#include "ModuleSession.h"
#include "PLPluginMan.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <deque>
#include <gtest/gtest.h>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

class PrdLocBaseDb : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    FBanco = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    Base = std::make_unique<qxui::Script>();
    FGancho = SetModalFormHook([this](TForm* F) {
      auto* d = qobject_cast<TfdPrdLocBase*>(F);
      if (!d || Passos.empty()) {
        ADD_FAILURE() << "janela sem passo: " << F->Caption().toStdString();
        F->SetModalResult(mrCancel);
        return;
      }
      auto passo = std::move(Passos.front());
      Passos.pop_front();
      passo(d);
      if (F->ModalResult() == mrNone) {
        ADD_FAILURE() << "o passo deixou a janela aberta";
        F->SetModalResult(mrCancel);
      }
    });
    for (const auto& [filial, nome] : {std::pair{1, "Norte"}, {2, "Centro"}, {3, "Sul"}})
      Exec(U("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, :1, :2, :3)"),
           {filial, U(nome), U(nome)});
    const struct {
      int Filial;
      const char* Codigo;
      const char* Nome;
    } locais[] = {{1, "01", "Pátio"},     {1, "02", "Galpão"}, {3, "01", "Depósito Sul"},
                  {3, "02", "Pátio Sul"}, {3, "002", "Fundo"}, {2, "02", "Centro"}};
    for (const auto& l : locais)
      Exec(U("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, :1, :2, :3)"),
           {l.Filial, U(l.Codigo), U(l.Nome)});
    for (int id : {10, 11})
      Exec(U("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA) VALUES (1, :1, :2, 'Granito')"),
           {id, QString::number(id)});
    Parametro("MASCLOCAL", U("##"));
    Frame = std::make_unique<TfrmPrdLocBase>();
    Frame->resize(400, 300);
    Frame->show();
  }
  void TearDown() override
  {
    Frame.reset();
    SetModalFormHook(FGancho);
    EXPECT_TRUE(Passos.empty()) << "passos não usados";
    Base.reset();
    LimpaParametrosGerais();
    DefaultDatabaseName = FBanco;
    ModuleSession::TearDown();
  }
  void Parametro(const char* Coluna, const QVariant& V)
  {
    ParametrosGeraisAtuais();
    Exec(U("UPDATE zPAR SET %1 = :1 WHERE CODCOLIGADA = 1").arg(QLatin1String(Coluna)), {V});
    LimpaParametrosGerais();
  }
  void Local(int Produto, int Filial, const char* Codigo, int Nivel, const char* Alocacao = "")
  {
    Exec(U("INSERT INTO TPRDLOCBASE (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, NIVEL, ALOCACAO) VALUES "
           "(1, :1, :2, :3, :4, :5)"),
         {Produto, Filial, U(Codigo), Nivel, U(Alocacao)});
  }
  // The product's rows, "branch/location=level" in key order.
  QString Niveis(int Produto)
  {
    QStringList l;
    ForEachSQLRecordDB(
        Db,
        U("SELECT CODFILIAL, CODLOC, NIVEL, ALOCACAO FROM TPRDLOCBASE WHERE CODCOLIGADA = 1 AND IDPRD "
          "= :1 ORDER BY CODFILIAL, CODLOC"),
        {Produto}, [&](TDataSet* D) {
          l << U("%1/%2=%3").arg(D->Fields(0)->AsString(), D->Fields(1)->AsString(), D->Fields(2)->AsString());
        });
    return l.join(u' ');
  }
  // The tree as text: a node, then its children in braces; "*" marks the base location.
  static QString Arvore(const QTreeWidgetItem* No)
  {
    QString t = No->data(0, TfrmPrdLocBase::kTipoRole).toInt() == TfrmPrdLocBase::tnLocalBase ? U("*") : QString();
    t += No->text(0);
    QStringList filhos;
    for (int i = 0; i < No->childCount(); ++i)
      filhos << Arvore(No->child(i));
    return filhos.isEmpty() ? t : t + u'{' + filhos.join(u',') + u'}';
  }
  QString Arvore() const
  {
    return Frame->tvLocais->topLevelItemCount() ? Arvore(Frame->tvLocais->topLevelItem(0)) : QString();
  }
  QTreeWidgetItem* No(const QString& Texto) const
  {
    const auto achados = Frame->tvLocais->findItems(Texto, Qt::MatchStartsWith | Qt::MatchRecursive);
    return achados.isEmpty() ? nullptr : achados.first();
  }
  void Seleciona(const QString& Texto)
  {
    QTreeWidgetItem* no = No(Texto);
    ASSERT_NE(no, nullptr) << Texto.toStdString();
    Frame->tvLocais->setCurrentItem(no);
  }
  static void Clica(QAbstractButton* B)
  {
    ASSERT_TRUE(B->isEnabled()) << B->objectName().toStdString();
    QTest::mouseClick(B, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // The dialog's branch, location, allocation and level typed, then "Ok".
  static void Preenche(TfdPrdLocBase* D, const char* Filial, const char* Local, const char* Alocacao, int Nivel)
  {
    if (*Filial) {
      QApplication::setActiveWindow(D);
      D->cCODFILIAL->setFocus(Qt::MouseFocusReason);
      QTest::keyClicks(D->cCODFILIAL, QString::fromLatin1(Filial));
      QTest::keyClick(D->cCODFILIAL, Qt::Key_Tab);
    }
    if (*Local)
      TypeIntoSearch(D->cCODLOC, QString::fromLatin1(Local));
    if (*Alocacao)
      TypeIntoEdit(D->cALOCACAO, U(Alocacao));
    if (Nivel >= 0)
      // on the button's circle: its wide row is not all clickable
      QTest::mouseClick(D->rgNIVEL->Button(Nivel), Qt::LeftButton, {},
                        QPoint(6, D->rgNIVEL->Button(Nivel)->height() / 2));
    QTest::mouseClick(D->btnOk, Qt::LeftButton);
  }
  std::unique_ptr<qxui::Script> Base;
  std::unique_ptr<TfrmPrdLocBase> Frame;
  std::deque<std::function<void(TfdPrdLocBase*)>> Passos;

private:
  TModalFormHook FGancho;
  QString FBanco;
};

// Under control by branch every branch of the company is a node and the locations hang
// from their branch; otherwise they hang from the root with their branch in the text.
// The base location comes first; another product shows its own locations.
TEST_P(PrdLocBaseDb, TheTreeShowsTheLocationsByProductAndByBranch)
{
  Local(10, 1, "02", 0, "B-2");
  Local(10, 1, "01", 1, "A-1");
  Local(10, 3, "01", 0);
  Local(11, 1, "02", 1, "X");
  const struct {
    int Tipo;
    const char* Arvore;
  } casos[] = {
      {2,
       "Local Base{1 - Norte{*01 - Pátio{Alocação: A-1},02 - Galpão{Alocação: B-2}},2 - Centro,"
       "3 - Sul{01 - Depósito Sul{Alocação: }}}"},
      {0,
       "Local Base{*Filial: 1 - 01 - Pátio{Alocação: A-1},Filial: 1 - 02 - Galpão{Alocação: B-2},"
       "Filial: 3 - 01 - Depósito Sul{Alocação: }}"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    Parametro("TIPOCTRLLOCBASE", c.Tipo);
    Frame->SetAtivo(false);
    EXPECT_EQ(Arvore(), QString());
    Frame->SetProduto(10);
    Frame->SetAtivo(true);
    EXPECT_EQ(Arvore(), U(c.Arvore));
    EXPECT_TRUE(Frame->btnNovo->isEnabled());
    EXPECT_FALSE(Frame->btnEditar->isEnabled());
    Seleciona(U(c.Tipo == 2 ? "02 - Galpão" : "Filial: 1 - 02"));
    EXPECT_TRUE(Frame->btnEditar->isEnabled());
    EXPECT_TRUE(Frame->btnExcluir->isEnabled());
    Frame->SetProduto(11);
    EXPECT_TRUE(Arvore().contains(U("*%1").arg(c.Tipo == 2 ? "" : "Filial: 1 - ") + U("02 - Galpão{Alocação: X}")))
        << Arvore().toStdString();
    EXPECT_FALSE(Arvore().contains(U("Pátio")));
    Frame->SetProduto(10);
  }
  // a location of a branch the company no longer has
  Parametro("TIPOCTRLLOCBASE", 2);
  Exec(U("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 4, 'Oeste')"));
  Exec(U("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 4, '01', 'Oeste')"));
  Local(10, 4, "01", 0);
  Frame->SetAtivo(false);
  Exec(U("DELETE FROM GFILIAL WHERE CODFILIAL = 4"));
  try {
    Frame->SetAtivo(true);
    ADD_FAILURE() << "sem erro";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), U("Filial não existe."));
  }
}

// A new base location makes the product's former base normal: across branches without
// control by branch, only in its own branch with it. A plug-in command sees the row
// before it is written, and "Normal" leaves the base where it is.
TEST_P(PrdLocBaseDb, ANewBaseLocationMakesTheFormerOneNormal)
{
  struct Comando {
    explicit Comando(const TNotifyEvent& Acao)
    {
      QXSPlugin()->Commands()->LoadingOwner = this;
      QXSPlugin()->Commands()->Add(U("Local"), U("ccOnBeforePostPrdLocBase"), 0, 0, Acao);
      QXSPlugin()->Commands()->LoadingOwner = nullptr;
    }
    ~Comando() { QXSPlugin()->Commands()->RemoveOwner(this); }
  };
  const struct {
    int Tipo;
    const char* Depois;
    const char* DepoisNormal;
  } casos[] = {
      {0, "1/01=0 1/02=0 3/01=0 3/02=1", "1/01=0 1/02=0 2/02=0 3/01=0 3/02=1"},
      {2, "1/01=1 1/02=0 3/01=0 3/02=1", "1/01=1 1/02=0 2/02=0 3/01=0 3/02=1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    Exec(U("DELETE FROM TPRDLOCBASE"));
    Local(10, 1, "01", 1);
    Local(10, 1, "02", 0);
    Local(10, 3, "01", 1);
    Parametro("TIPOCTRLLOCBASE", c.Tipo);
    Frame->SetAtivo(false);
    Frame->SetProduto(10);
    Frame->SetAtivo(true);
    QStringList vistos;
    Comando comando([&](QObject* P) {
      auto* d = qobject_cast<TDataSet*>(P);
      ASSERT_NE(d, nullptr);
      // the row is not stored yet
      vistos << U("%1/%2:%3")
                    .arg(d->FieldByName(U("CODFILIAL"))->AsString(), d->FieldByName(U("CODLOC"))->AsString())
                    .arg(Valor(U("SELECT COUNT(*) FROM TPRDLOCBASE WHERE CODFILIAL = :1 AND CODLOC = :2"),
                               {d->FieldByName(U("CODFILIAL"))->AsInteger(), d->FieldByName(U("CODLOC"))->AsString()})
                             .toInt());
      d->FieldByName(U("ALOCACAO"))->SetAsString(d->FieldByName(U("ALOCACAO"))->AsString() + U("+"));
    });
    if (c.Tipo == 2)
      Seleciona(U("3 - Sul"));
    Passos.push_back([&](TfdPrdLocBase* D) {
      EXPECT_EQ(D->Caption(), U("Local"));
      EXPECT_TRUE(D->cCODFILIAL->isEnabled());
      // under control by branch the selected branch is preset
      Preenche(D, c.Tipo == 2 ? "" : "3", "02", "Rua 4", 1);
    });
    Clica(Frame->btnNovo);
    EXPECT_EQ(Niveis(10), U(c.Depois));
    EXPECT_EQ(vistos, QStringList{U("3/02:0")});
    EXPECT_EQ(Valor(U("SELECT ALOCACAO FROM TPRDLOCBASE WHERE CODFILIAL = 3 AND CODLOC = '02'")).toString(),
              U("Rua 4+"));
    EXPECT_TRUE(
        Arvore().contains(U("*%1").arg(c.Tipo == 2 ? "" : "Filial: 3 - ") + U("02 - Pátio Sul{Alocação: Rua 4+}")))
        << Arvore().toStdString();

    // a normal location changes no level
    Frame->tvLocais->setCurrentItem(nullptr);
    Passos.push_back([&](TfdPrdLocBase* D) { Preenche(D, "2", "02", "", 0); });
    Clica(Frame->btnNovo);
    EXPECT_EQ(Niveis(10), U(c.DepoisNormal));
    EXPECT_EQ(vistos, (QStringList{U("3/02:0"), U("2/02:0")}));
  }
}

// A stored location keeps its branch and code; turning it into the base one and deleting
// it. The list of locations offers only codes of the mask's length.
TEST_P(PrdLocBaseDb, EditingAndDeletingALocation)
{
  Parametro("TIPOCTRLLOCBASE", 0);
  Local(10, 1, "01", 1);
  Local(10, 3, "01", 0, "C");
  Frame->SetProduto(10);
  Frame->SetAtivo(true);
  Seleciona(U("Filial: 3 - 01"));
  Passos.push_back([&](TfdPrdLocBase* D) {
    EXPECT_FALSE(D->cCODFILIAL->isEnabled());
    EXPECT_FALSE(D->cCODLOC->isEnabled());
    EXPECT_EQ(D->cALOCACAO->text(), U("C"));
    Preenche(D, "", "", "", 1);
  });
  Clica(Frame->btnEditar);
  EXPECT_EQ(Niveis(10), U("1/01=0 3/01=1"));

  // a code of another length is not offered
  Passos.push_back([&](TfdPrdLocBase* D) {
    // told when the code is left, and again when the focus leaves it for "Cancelar"
    Base->Answer(mrOk, U("Registro não existente"));
    Base->Answer(mrOk, U("Registro não existente"));
    D->cCODFILIAL->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(D->cCODFILIAL, QStringLiteral("3"));
    TypeIntoSearch(D->cCODLOC, QStringLiteral("002"));
    EXPECT_EQ(D->dsPrdLocBase->DataSet()->FieldByName(U("CODLOC"))->AsString(), QString());
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  Clica(Frame->btnNovo);
  EXPECT_EQ(Niveis(10), U("1/01=0 3/01=1"));

  // "Ok" without a branch or a location is refused with the field's name and the dialog stays
  Passos.push_back([&](TfdPrdLocBase* D) {
    Base->Answer(mrOk, U("O campo 'Filial' deve ter um valor"));
    QTest::mouseClick(D->btnOk, Qt::LeftButton);
    EXPECT_EQ(D->ModalResult(), mrNone);
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  Clica(Frame->btnNovo);
  EXPECT_EQ(Niveis(10), U("1/01=0 3/01=1"));

  // deleting asks first; deleting the base leaves none
  Seleciona(U("Filial: 3 - 01"));
  Base->Answer(mrCancel, U("Confirma a exclusão ?"));
  Clica(Frame->btnExcluir);
  EXPECT_EQ(Niveis(10), U("1/01=0 3/01=1"));
  Base->Answer(mrYes, U("Confirma a exclusão ?"));
  Clica(Frame->btnExcluir);
  EXPECT_EQ(Niveis(10), U("1/01=0"));
  EXPECT_EQ(Arvore(), U("Local Base{Filial: 1 - 01 - Pátio{Alocação: }}"));
  EXPECT_FALSE(Frame->btnExcluir->isEnabled());
}

QX_INSTANTIATE_DB_TEST(PrdLocBaseDb);

}  // namespace
