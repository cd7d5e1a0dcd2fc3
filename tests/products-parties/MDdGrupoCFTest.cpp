// "Grupos de Clientes/Fornecedores" as a user drives it from the menu: a group with its
// members and product prices, saved and deleted as one.
#include "RegistryWindowsFixture.h"
#include "RowsText.h"
#include "MDParametros.h"
#include "MDdGrupoCF.h"
#include "MDmGrupoCF.h"
#include "MDvGrupoCF.h"
#include "PEuParam.h"
#include "QXSLookup.h"
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabWidget>

namespace {

class GrupoCFJanela : public RegistryWindows {
protected:
  void SetUp() override
  {
    RegistraGrupoCF();
    RegistryWindows::SetUp();
    LookupSearchClock = [this] { return FRelogio; };
    FGlobal = ParametrosPecuno()->AceitaCfoGlobal;
    ParametrosPecuno()->AceitaCfoGlobal = false;
    Exec(
        "INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, 'C1', 'Marmoraria Norte "
        "Ltda', 'Marmoraria Norte', 1), (1, 'C2', 'Granitos Sul Ltda', 'Granitos Sul', 1), (0, 'C9', 'Pedreira "
        "Comum Ltda', 'Pedreira Comum', 3)");
    Exec(
        "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, ULTIMONIVEL) VALUES (1, 10, '01', "
        "'Granitos', 0), (1, 11, '01.001', 'Granito Preto', 1), (1, 12, '01.002', 'Granito Branco', 1)");
  }
  void TearDown() override
  {
    RegistryWindows::TearDown();
    ParametrosPecuno()->AceitaCfoGlobal = FGlobal;
    LookupSearchClock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    UnregisterMenuTarget(QStringLiteral("TfvGrupoCF"));
    UnregisterFormPair(QStringLiteral("TfvGrupoCF"));
    LimpaParametrosGerais();
  }
  void Exec(const char* Sql) { ExecSQLCommandDB(Db, QString::fromUtf8(Sql), {}); }
  QString Linhas(const QString& Sql) { return qxtest::RowsText(Db, Sql); }
  QString Grupo()
  {
    return Linhas(QStringLiteral("SELECT GRUPOCF, DESCRICAO FROM TGRUPOCF ORDER BY GRUPOCF")) + u'|' +
           Linhas(QStringLiteral("SELECT GRUPOCF, CODCOLCFO, CODCFO FROM TCFOGRUPOCF ORDER BY CODCFO")) + u'|' +
           Linhas(QStringLiteral("SELECT GRUPOCF, IDPRD, CAST(PRECOVENDA * 100 AS INTEGER) FROM TPRDGRUPOCF ORDER BY "
                                 "IDPRD"));
  }
  static bool Visivel(TfdGrupoCF* F, QWidget* Pagina)
  {
    return F->PageCtrl->isTabVisible(F->PageCtrl->indexOf(Pagina));
  }
  // A member chosen by its trade name, then a price line of a product typed by its code.
  void Membro(TfdGrupoCF* F, const QString& Nome)
  {
    F->PageCtrl->setCurrentWidget(F->tsCliFor);
    Clica(F->btnIncluirCliFor);
    Pausa();
    Digita(F->cCODCFO, Nome);
  }
  void Preco(TfdGrupoCF* F, const QString& Codigo, const QString& Valor)
  {
    F->PageCtrl->setCurrentWidget(F->tsProduto);
    Clica(F->btnIncluirProduto);
    Pausa();
    Digita(F->cIDPRD, Codigo);
    Digita(F->cPRECOVENDA, Valor);
  }
  // A group already kept, with one member and one price.
  void GrupoGravado()
  {
    Exec("INSERT INTO TGRUPOCF (CODCOLIGADA, GRUPOCF, DESCRICAO) VALUES (1, 'ATAC', 'Atacado')");
    Exec("INSERT INTO TCFOGRUPOCF (CODCOLIGADA, GRUPOCF, CODCOLCFO, CODCFO) VALUES (1, 'ATAC', 1, 'C1')");
    Exec("INSERT INTO TPRDGRUPOCF (CODCOLIGADA, IDPRD, GRUPOCF, PRECOVENDA) VALUES (1, 11, 'ATAC', 80)");
  }
  // A trigger that refuses every deletion from Tabela.
  void RecusaExclusao(const char* Tabela)
  {
    const QString t = QString::fromLatin1(Tabela);
    if (IsPostgreSQL()) {
      ExecSQLCommandDB(Db,
                       QStringLiteral("CREATE FUNCTION QX_RECUSA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                      "'recusado'; END; $$ LANGUAGE plpgsql"),
                       {});
      ExecSQLCommandDB(Db,
                       QStringLiteral(
                           "CREATE TRIGGER QX_RECUSA BEFORE DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION QX_RECUSA()")
                           .arg(t),
                       {});
    } else {
      ExecSQLCommandDB(Db,
                       QStringLiteral(
                           "CREATE TRIGGER QX_RECUSA BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'recusado'); END")
                           .arg(t),
                       {});
    }
  }
  template <class T> T* Janela()
  {
    for (QMdiSubWindow* w : Frame->findChild<QMdiArea*>()->subWindowList())
      if (auto* f = qobject_cast<T*>(w->widget()))
        return f;
    return nullptr;
  }
  // the user pauses before choosing in a list: what was typed before is not searched again
  void Pausa() { FRelogio += 5000; }
  bool FGlobal = false;
  qint64 FRelogio = 0;
};

// Cadastros > Tabelas Auxiliares > Grupo Cliente/Fornecedor: a new group shows only its
// identification until saved; members and prices added afterwards are written only when
// the group is saved, all together.
TEST_P(GrupoCFJanela, ANewGroupThenItsMembersAndPricesSavedWithIt)
{
  Menu("mnuGrupoCF");
  QPointer<TfvGrupoCF> lista = Janela<TfvGrupoCF>();
  ASSERT_TRUE(lista);
  EXPECT_TRUE(lista->Caption().startsWith(QStringLiteral("Grupos de Clientes/Fornecedores")));
  Clica(lista->btnNovo);
  QPointer<TfdGrupoCF> f = fdGrupoCF;
  ASSERT_TRUE(f);
  ASSERT_EQ(f->GetDataSet()->State(), dsInsert);
  EXPECT_TRUE(Visivel(f, f->tsIdentificacao));
  EXPECT_FALSE(Visivel(f, f->tsCliFor));
  EXPECT_FALSE(Visivel(f, f->tsProduto));
  Digita(f->cGRUPOCF, QStringLiteral("ATAC"));
  Digita(f->cDESCRICAO, QStringLiteral("Atacado"));
  Clica(f->btnSalvar);
  EXPECT_EQ(Grupo(), QStringLiteral("ATAC,Atacado||"));
  EXPECT_TRUE(Visivel(f, f->tsCliFor));
  EXPECT_TRUE(Visivel(f, f->tsProduto));
  EXPECT_FALSE(f->cGRUPOCF->isEnabled());

  Membro(f, QStringLiteral("Marmoraria Norte"));
  Membro(f, QStringLiteral("Granitos Sul"));
  Preco(f, QStringLiteral("01.001"), QStringLiteral("125,50"));
  Preco(f, QStringLiteral("01.002"), QStringLiteral("99"));
  // nothing is written before the group is saved
  EXPECT_EQ(Grupo(), QStringLiteral("ATAC,Atacado||"));
  EXPECT_EQ(f->GetDataSet()->State(), dsEdit);
  Clica(f->btnSalvar);
  EXPECT_EQ(Grupo(), QStringLiteral("ATAC,Atacado|ATAC,1,C1;ATAC,1,C2|ATAC,11,12550;ATAC,12,9900"));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
  // the lines show the names of what they name
  EXPECT_EQ(f->Modulo->qPRDGRUPOCF->FieldByName(QStringLiteral("LookNOMEFANTASIA"))->AsString(),
            QStringLiteral("Granito Preto"));
  EXPECT_EQ(f->Modulo->qCFOGRUPOCF->FieldByName(QStringLiteral("LookNOMEFANTASIA"))->AsString(),
            QStringLiteral("Marmoraria Norte"));

  // a member removed goes with the next save; an undo drops the removal
  f->PageCtrl->setCurrentWidget(f->tsCliFor);
  ASSERT_TRUE(f->Modulo->qCFOGRUPOCF->Locate(QStringLiteral("CODCFO"), QStringLiteral("C2")));
  Clica(f->btnExcluirCliFor);
  Base->Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
  Clica(f->btnDesfazer);
  EXPECT_EQ(f->Modulo->qCFOGRUPOCF->RecordCount(), 2);
  ASSERT_TRUE(f->Modulo->qCFOGRUPOCF->Locate(QStringLiteral("CODCFO"), QStringLiteral("C2")));
  Clica(f->btnExcluirCliFor);
  Clica(f->btnSalvar);
  EXPECT_EQ(Grupo(), QStringLiteral("ATAC,Atacado|ATAC,1,C1|ATAC,11,12550;ATAC,12,9900"));
}

// A save the database refuses in its last line writes none of the group's lines: the
// members stay pending in the form, and the group in edit.
TEST_P(GrupoCFJanela, ARefusedPriceLeavesNoMemberWritten)
{
  GrupoGravado();
  Menu("mnuGrupoCF");
  QPointer<TfvGrupoCF> lista = Janela<TfvGrupoCF>();
  ASSERT_TRUE(lista);
  Clica(lista->btnEditar);
  QPointer<TfdGrupoCF> f = fdGrupoCF;
  ASSERT_TRUE(f);
  Membro(f, QStringLiteral("Granitos Sul"));
  // the product already has its price in the group: the key is repeated
  Preco(f, QStringLiteral("01.001"), QStringLiteral("70"));
  Base->Answer(mrOk);
  Clica(f->btnSalvar);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Grupo(), QStringLiteral("ATAC,Atacado|ATAC,1,C1|ATAC,11,8000"));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
  EXPECT_TRUE(f->Modulo->qCFOGRUPOCF->UpdatesPending());
  // the repeated line taken away, the member is saved by the next save
  f->PageCtrl->setCurrentWidget(f->tsProduto);
  f->Modulo->qPRDGRUPOCF->Last();
  EXPECT_EQ(f->Modulo->qPRDGRUPOCF->FieldByName(QStringLiteral("PRECOVENDA"))->AsInteger(), 70);
  Clica(f->btnExcluirProduto);
  Clica(f->btnSalvar);
  EXPECT_EQ(Grupo(), QStringLiteral("ATAC,Atacado|ATAC,1,C1;ATAC,1,C2|ATAC,11,8000"));
  EXPECT_FALSE(f->IsModified());
}

// Deleting a group takes its members and prices with it in one transaction: when the
// group's row is refused, its members and prices are still there.
TEST_P(GrupoCFJanela, DeletingAGroupRemovesItsMembersAndPricesOrNothing)
{
  GrupoGravado();
  Menu("mnuGrupoCF");
  QPointer<TfvGrupoCF> lista = Janela<TfvGrupoCF>();
  ASSERT_TRUE(lista);
  RecusaExclusao("TGRUPOCF");
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  Base->Answer(mrOk);
  Clica(lista->btnExcluir);
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Grupo(), QStringLiteral("ATAC,Atacado|ATAC,1,C1|ATAC,11,8000"));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());

  ExecSQLCommandDB(
      Db, QStringLiteral("DROP TRIGGER QX_RECUSA") + (IsPostgreSQL() ? QStringLiteral(" ON TGRUPOCF") : QString()), {});
  Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
  Clica(lista->btnExcluir);
  EXPECT_EQ(Grupo(), QStringLiteral("||"));
}

// The customers/suppliers offered are the company's own, and shared ones too when the
// financial parameter accepts them; the products, only those of the last level when the
// general parameter limits the choice to it.
TEST_P(GrupoCFJanela, MembersAndProductsOfferedFollowTheParameters)
{
  const struct {
    bool Global;
    int UltimoNivel;
    const char* Clientes;
    const char* Produtos;
  } casos[] = {{false, 0, "C2,C1", "01,01.001,01.002"}, {true, 1, "C2,C1,C9", "01.001,01.002"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Clientes);
    ParametrosPecuno()->AceitaCfoGlobal = c.Global;
    ParametrosGeraisAtuais();
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE zPAR SET MASCHIERARQPROD = :1 WHERE CODCOLIGADA = 1"), {c.UltimoNivel});
    LimpaParametrosGerais();
    GrupoGravado();
    Menu("mnuGrupoCF");
    QPointer<TfvGrupoCF> lista = Janela<TfvGrupoCF>();
    ASSERT_TRUE(lista);
    Clica(lista->btnEditar);
    QPointer<TfdGrupoCF> f = fdGrupoCF;
    ASSERT_TRUE(f);
    const auto codigos = [](TDataSet* D, const char* Campo) {
      QStringList l;
      for (D->First(); !D->Eof(); D->Next())
        l << D->FieldByName(QString::fromLatin1(Campo))->AsString();
      return l.join(u',');
    };
    EXPECT_EQ(codigos(f->Modulo->LookCfo, "CODCFO"), QString::fromLatin1(c.Clientes));
    EXPECT_EQ(codigos(f->Modulo->LookProduto, "CODIGOPRD"), QString::fromLatin1(c.Produtos));
    if (c.Global) {
      // a shared customer/supplier becomes a member under company 0
      Membro(f, QStringLiteral("Pedreira Comum"));
      Clica(f->btnSalvar);
      EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLCFO, CODCFO FROM TCFOGRUPOCF ORDER BY CODCFO")),
                QStringLiteral("1,C1;0,C9"));
      EXPECT_EQ(f->Modulo->qCFOGRUPOCF->RecordCount(), 2);
    }
    Frame->findChild<QMdiArea*>()->closeAllSubWindows();
    Fecha();
    for (const char* t : {"TPRDGRUPOCF", "TCFOGRUPOCF", "TGRUPOCF"})
      ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)), {});
  }
}

QX_INSTANTIATE_DB_TEST(GrupoCFJanela);

}  // namespace
