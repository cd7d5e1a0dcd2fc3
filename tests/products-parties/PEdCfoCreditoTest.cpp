// The credit and entries of the customer/supplier form opened from Cadastros > Clientes /
// Fornecedores: the right that shows them, the user's restriction on the entries, the days
// late and the columns; and the column rights of the allocation and tribute grids, for a
// user who is no supervisor and works under a profile.
#include "CadastrosMenuFixture.h"
#include "DlgGFiltros.h"
#include "MDParametros.h"
#include "MDdCFO.h"
#include "MDmCFO.h"
#include "MDvCFO.h"
#include "PEdCfoCredito.h"
#include "PEdCfoImpostos.h"
#include "PEdCfoRateio.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "QXSControls.h"
#include "QXSViewTools.h"
#include "PEmBmp.h"
#include "db/TField.h"
#include <QtCore/QDate>
#include <QtGui/QImage>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <gtest/gtest.h>

namespace {

// Cadastros > Clientes / Fornecedores for mestre, who is supervisor unless the test says not.
class CfoCredito : public CadastrosMenu {
protected:
  virtual bool Supervisor() const { return true; }
  void SetUp() override
  {
    FParametros = *ParametrosPecuno();
    if (Supervisor()) {
      CadastrosMenu::SetUp();
      return;
    }
    // logged in under the profile "Geral" alone
    TelaDeUsuario(FTela);
    Shell::SetUp();
    SemTroca();
    PreparaPrograma();
    Exec(QStringLiteral("UPDATE GPERMIS SET SUPERVISOR = 0"));
    When<TfQXSLogin>([](TfQXSLogin* D) { Shell::Entra(D, QStringLiteral("mestre"), QStringLiteral("mestre")); });
    Frame->ConectaBanco();
    ASSERT_EQ(QXSApplication()->GetCodColigada(), 1);
    ASSERT_FALSE(QXSApplication()->IsSupervisor());
    Frame->Show();
    QCoreApplication::processEvents();
  }
  void TearDown() override
  {
    CadastrosMenu::TearDown();
    TdmMDCFO::RetiraAlteracaoCliFor();
    *ParametrosPecuno() = FParametros;
    LimpaParametrosGerais();
  }
  void Parte(const char* Codigo)
  {
    Exec(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, NOME, PAGREC, PESSOAFISOUJUR, ATIVO) "
                        "VALUES (1, '%1', 'Pedreira %1', 'Pedreira %1', 3, 'J', 1)")
             .arg(QLatin1String(Codigo)));
  }
  TfdMDCFO* Edita(const char* Codigo)
  {
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->btnTodos->click(); });
    TfvMDCFO* l = Abre<TfvMDCFO>("mnuCfo");
    if (!l)
      return nullptr;
    EXPECT_TRUE(l->GetDataSet()->Locate(QStringLiteral("CODCFO"), QString::fromLatin1(Codigo)));
    return Clica<TfdMDCFO>(l, "btnEditar");
  }
  void FechaJanelas()
  {
    Processa();
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      s->widget()->close();
    Processa();
  }
  static void Processa()
  {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // Entries of the party in company 1: id, branch, status, due date, settlement date.
  void Lancamento(int Id, int Filial, int Status, const QDate& Vencimento, const QDate& Baixa = QDate())
  {
    if (!ExisteTabela(Db, QStringLiteral("FLAN")))
      Exec(QStringLiteral(
          "CREATE TABLE FLAN (CODCOLIGADA SMALLINT NOT NULL, IDLAN INTEGER NOT NULL, CODFILIAL SMALLINT, PAGREC "
          "SMALLINT, CODCOLCFO SMALLINT, CODCFO VARCHAR(25), CODTDO VARCHAR(10), NUMERODOCUMENTO VARCHAR(40), "
          "STATUSLAN SMALLINT, NFOUDUP SMALLINT, CODMOEVALORORIGINAL VARCHAR(10), VALORORIGINAL NUMERIC(15,4), "
          "VALORBAIXADO NUMERIC(15,4), DATAEMISSAO TIMESTAMP, DATAVENCIMENTO TIMESTAMP, DATABAIXA TIMESTAMP, "
          "HISTORICO VARCHAR(250), STATUSEXTRATO SMALLINT, LIBAUTORIZADA SMALLINT, TEMCHEQUEPARCIAL SMALLINT, "
          "STATUSEXPORTACAO SMALLINT, PRIMARY KEY (CODCOLIGADA, IDLAN))"));
    // the entries' currency is a registered one
    if (!ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = 'R$'"), {}))
      Exec(QStringLiteral("INSERT INTO GMOEDA (SIMBOLO, DESCRICAO) VALUES ('R$', 'Real')"));
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO FLAN (CODCOLIGADA, IDLAN, CODFILIAL, PAGREC, CODCOLCFO, CODCFO, "
                                    "CODTDO, STATUSLAN, NFOUDUP, CODMOEVALORORIGINAL, VALORORIGINAL, VALORBAIXADO, "
                                    "DATAVENCIMENTO, DATABAIXA) VALUES (1, :1, :2, 1, 1, 'C0001', 'NF', :3, 0, 'R$', "
                                    "100, :4, :5, :6)"),
                     {Id, Filial, Status, Status == 0 ? 0 : 100, QDateTime(Vencimento, QTime()),
                      Baixa.isValid() ? QVariant(QDateTime(Baixa, QTime())) : QVariant()});
  }
  // The values of a column over the entries listed.
  static QString Coluna(TDataSet* D, const char* Campo)
  {
    QStringList l;
    for (D->First(); !D->Eof(); D->Next())
      l << D->FieldByName(QString::fromLatin1(Campo))->AsString();
    return l.join(u',');
  }
  static TColumn* ColunaDe(TQXSDBGrid* Grade, const char* Campo)
  {
    for (int i = 0; i < Grade->ColumnCount(); ++i)
      if (Grade->Columns(i)->FieldName == QLatin1String(Campo))
        return Grade->Columns(i);
    ADD_FAILURE() << Campo;
    return nullptr;
  }

private:
  TPECXParametros FParametros;
  QTemporaryDir FTela;
};

// Open entries list only those the user's restriction lets through (unless the parameter
// shows every entry), with the days late of each; settled ones count the days to their
// settlement. The optional columns follow the parameters and "Configurar Colunas" shows
// a hidden column.
TEST_P(CfoCredito, EntriesFollowTheUserRestrictionAndShowTheDaysLate)
{
  ParametrosPecuno()->UsarValorOp1 = true;
  ParametrosPecuno()->NomeValorOp1 = QStringLiteral("Frete");
  GravaParametrosPecuno();
  Parte("C0001");
  const QDate hoje = QDate::currentDate();
  Exec(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, EDEVOLUCAO) VALUES (1, 'NF', 0)"));
  Lancamento(1, 1, 0, hoje.addDays(-10));
  Lancamento(2, 2, 0, hoje.addDays(-5));
  Lancamento(3, 1, 1, QDate(2026, 1, 10), QDate(2026, 1, 15));
  Lancamento(4, 1, 0, hoje.addDays(3));
  Exec(
      QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, "
                     "CONVERTIDO) VALUES (1, 70, 'T', 'FLAN', 'Filial 1', '<restricao>', 'W32')"));
  Exec(
      QStringLiteral("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, "
                     "OPERADORLOGICO) VALUES (1, 70, 1, 1, 'CODFILIAL', '=', '1', 'E')"));
  Exec(
      QStringLiteral("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) VALUES (1, 'mestre', "
                     "'FLAN', 70)"));
  TfdMDCFO* f = Edita("C0001");
  ASSERT_TRUE(f);
  TCfoCredito* p = f->Credito;
  f->PageCtrl->setCurrentWidget(f->tsParametros);
  Processa();
  EXPECT_FALSE(p->btnConfigurar->isVisible());
  TColumn* frete = ColunaDe(p->dbgLanAberto, "VALOROP1");
  ASSERT_TRUE(frete);
  EXPECT_TRUE(frete->Visible());
  EXPECT_EQ(frete->Title.Caption, QStringLiteral("Frete"));
  EXPECT_FALSE(ColunaDe(p->dbgLanAberto, "VALOROP2")->Visible());

  p->btnLanAberto->click();
  Processa();
  EXPECT_EQ(Coluna(p->LanAberto, "IDLAN"), QStringLiteral("1,4"));
  EXPECT_EQ(Coluna(p->LanAberto, "DIASATRASO"), QStringLiteral("10,-3"));
  p->btnLanBaixados->click();
  Processa();
  EXPECT_EQ(Coluna(p->LanAberto, "IDLAN"), QStringLiteral("3"));
  EXPECT_EQ(Coluna(p->LanAberto, "DIASATRASO"), QStringLiteral("5"));
  Exec(QStringLiteral("UPDATE FLAN SET STATUSLAN = 2 WHERE IDLAN = 3"));
  p->btnLanBaixados->click();
  Processa();
  EXPECT_TRUE(p->LanAberto->IsEmpty());

  ParametrosPecuno()->PermiteVisDadosFiltroUsu = true;
  p->btnLanAberto->click();
  Processa();
  EXPECT_EQ(Coluna(p->LanAberto, "IDLAN"), QStringLiteral("1,2,4"));

  TColumn* atraso = ColunaDe(p->dbgLanAberto, "DIASATRASO");
  ASSERT_TRUE(atraso);
  EXPECT_FALSE(atraso->Visible());
  ASSERT_TRUE(p->btnConfigurar->isVisible());
  When<TfQXSViewConfig>([](TfQXSViewConfig* D) {
    const QList<QListWidgetItem*> itens = D->eAllColumns->findItems(QStringLiteral("Dias em Atraso"), Qt::MatchExactly);
    ASSERT_EQ(itens.size(), 1);
    D->eAllColumns->clearSelection();
    itens.first()->setSelected(true);
    D->btnInsert->click();
    D->btnOK->click();
  });
  p->btnConfigurar->click();
  Processa();
  EXPECT_TRUE(atraso->Visible());
}

// The first two columns of the entries show each entry's pictures: the receivable's and
// the overdue one; an open entry due later has no status picture.
TEST_P(CfoCredito, EntriesShowTheirStatusPictures)
{
  Parte("C0001");
  Exec(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, EDEVOLUCAO) VALUES (1, 'NF', 0)"));
  const QDate hoje = QDate::currentDate();
  Lancamento(1, 1, 0, hoje.addDays(-10));
  Lancamento(4, 1, 0, hoje.addDays(3));
  TfdMDCFO* f = Edita("C0001");
  ASSERT_TRUE(f);
  TCfoCredito* p = f->Credito;
  f->PageCtrl->setCurrentWidget(f->tsParametros);
  Processa();
  p->btnLanAberto->click();
  Processa();
  ASSERT_EQ(Coluna(p->LanAberto, "IDLAN"), QStringLiteral("1,4"));
  TQXSDBGrid* g = p->dbgLanAberto;
  ASSERT_GE(g->ColumnCount(), 2);
  EXPECT_EQ(g->Columns(0)->FieldName, QStringLiteral("Icone"));
  EXPECT_EQ(g->Columns(1)->FieldName, QStringLiteral("Status"));
  ASSERT_TRUE(PecunoBitmaps());
  const QImage tela = g->viewport()->grab().toImage();
  // every opaque pixel of the picture stands two pixels right of and below the cell's corner
  const auto mostra = [&](int Linha, int Coluna, const char* Nome) {
    const QPixmap* figura = PecunoBitmaps()->Imagem(QString::fromLatin1(Nome));
    if (!figura)
      return false;
    const QImage img = figura->toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect r = g->visualRect(g->model()->index(Linha, Coluna));
    const qreal escala = tela.devicePixelRatio();
    int opacos = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qAlpha(img.pixel(x, y)) == 255) {
          ++opacos;
          const QPoint ponto((r.x() + 2 + x) * escala, (r.y() + 2 + y) * escala);
          if (!tela.rect().contains(ponto) || (tela.pixel(ponto) & 0xFFFFFF) != (img.pixel(x, y) & 0xFFFFFF))
            return false;
        }
    return opacos > 0;
  };
  EXPECT_TRUE(mostra(0, 0, "bmpRec"));
  EXPECT_TRUE(mostra(0, 1, "bmpVencido"));
  EXPECT_TRUE(mostra(1, 0, "bmpRec"));
  EXPECT_FALSE(mostra(1, 1, "bmpVencido"));
}

// A non-supervisor sees the credit and entries only with right 962 (its first index).
class CfoCreditoPerfil : public CfoCredito {
protected:
  bool Supervisor() const override { return false; }
};

TEST_P(CfoCreditoPerfil, CreditAndEntriesNeedRight962)
{
  Parte("C0001");
  const struct {
    const char* Permissoes;  // nullptr: no row for the right
    bool Visivel;
  } casos[] = {{nullptr, false}, {" *", false}, {"*", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Permissoes ? c.Permissoes : "(nenhuma)");
    Exec(QStringLiteral("DELETE FROM GAUTZMENU WHERE TAGMENU = 962"));
    if (c.Permissoes)
      Exec(QStringLiteral("INSERT INTO GAUTZMENU (CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES, CONTROLE) VALUES "
                          "('T', 'Geral', 962, '%1', 0)")
               .arg(QLatin1String(c.Permissoes)));
    TfdMDCFO* f = Edita("C0001");
    ASSERT_TRUE(f);
    f->PageCtrl->setCurrentWidget(f->tsParametros);
    Processa();
    EXPECT_EQ(f->Credito->grpCredito->isVisible(), c.Visivel);
    EXPECT_EQ(f->Credito->grpLancamentos->isVisible(), c.Visivel);
    FechaJanelas();
  }
}

// Column rights: a cost centre the profile may not read loses the name column and may not be
// included; the tributes lose their description, rate and receipt columns and may not be
// inserted; the departments, unrestricted, keep both.
TEST_P(CfoCreditoPerfil, AllocationAndTributeGridsFollowTheColumnRights)
{
  Parte("C0001");
  for (const auto& [tabela, coluna, consultar, alterar] :
       {std::tuple{"FCFORATCCU", "CODCCUSTO", "F", "F"}, std::tuple{"FTRBCFO", "CODCFO", "F", "F"},
        std::tuple{"FTRBCFO", "CODTRB", "T", "F"}})
    Exec(QStringLiteral("INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, INDPODECONSULTAR, "
                        "INDPODEALTERAR) VALUES ('T', 'Geral', '%1', '%2', '%3', '%4')")
             .arg(QLatin1String(tabela), QLatin1String(coluna), QLatin1String(consultar), QLatin1String(alterar)));
  TfdMDCFO* f = Edita("C0001");
  ASSERT_TRUE(f);
  TCfoRateios* r = f->Rateios;
  EXPECT_FALSE(ColunaDe(r->GridRateioCCusto, "NOME")->Visible());
  EXPECT_TRUE(ColunaDe(r->GridRateioDepto, "NOME")->Visible());
  EXPECT_FALSE(r->btnIncluirRateioCCu->isEnabled());
  EXPECT_TRUE(r->btnIncluirRateioDep->isEnabled());
  EXPECT_TRUE(r->btnExcluirRateioCCu->isEnabled());
  TCfoImpostos* i = f->Impostos;
  for (const char* c : {"DESCRICAO", "ALIQUOTA", "CODRECEITA"})
    EXPECT_FALSE(ColunaDe(i->dbgTrbCfo, c)->Visible()) << c;
  EXPECT_TRUE(ColunaDe(i->dbgTrbCfo, "CODTRB")->Visible());
  EXPECT_FALSE(i->spInsereTrb->isEnabled());
  EXPECT_TRUE(i->btnIncluirInsc->isEnabled());
}

QX_INSTANTIATE_DB_TEST(CfoCredito);
QX_INSTANTIATE_DB_TEST(CfoCreditoPerfil);

}  // namespace
