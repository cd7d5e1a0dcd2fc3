// The fiscal years of the operation natures as a user drives them from Opções > Parâmetros >
// "Exercício Fiscal": their dates, the branch scope, the nature-code mask and its recoding,
// and deletion.
#include "CadastrosMenuFixture.h"
#include "MDdExercicio.h"
#include "MDvExercicio.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookup.h"
#include "QXSProgress.h"
#include "TBExercicioNatureza.h"
#include "TBmExercicio.h"
#include "UiScript.h"
#include <QtCore/QTimer>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

class ExercicioMenu : public CadastrosMenu {
protected:
  void SetUp() override
  {
    CadastrosMenu::SetUp();
    Exec(
        QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA) VALUES (1, 1, 'Matriz', "
                       "'Matriz'), (1, 2, 'Paulista', 'Paulista')"));
    Global(1);
    Exercicio(10, QVariant(), QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"));
    ExercicioNatureza()->Limpa();
  }
  void TearDown() override
  {
    ExercicioNatureza()->Limpa();
    CadastrosMenu::TearDown();
  }
  void Global(int Valor)
  {
    Exec(QStringLiteral("DELETE FROM DPARAMETROS"));
    ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO DPARAMETROS (CODCOLIGADA, NATUREZAGLOBAL) VALUES (1, :1)"),
                     {Valor});
  }
  void Exercicio(int Id, const QVariant& Filial, const QString& Inicio, const QString& Fim)
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, CODFILIAL, DATAINICIAL, "
                         "DATAFINAL, DESCRICAO, MASCARATABELANAT) VALUES (1, :1, :2, :3, :4, :5, '#.###.##')"),
                     {Id, Filial.isNull() ? QVariant(QMetaType(QMetaType::Int)) : Filial,
                      QDateTime(QDate::fromString(Inicio, Qt::ISODate), QTime(0, 0)),
                      QDateTime(QDate::fromString(Fim, Qt::ISODate), QTime(0, 0)),
                      QStringLiteral("Exercício %1").arg(Id)});
  }
  void Natureza(int IdNat, const QString& CodNat, int IdExercicio)
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, NOME, ID_EXERCICIO, TIPOMOVIMENTO, "
                         "ORIGEMDESTINO) VALUES (1, :1, :2, :3, :4, 'E', 'D')"),
                     {IdNat, CodNat, QStringLiteral("Natureza ") + CodNat, IdExercicio});
  }
  // A movement dated 05/05/2025 under a nature of year 11, of a type that edits the nature
  // and has a fiscal document, not yet in the fiscal books.
  void MovimentoNoExercicio11()
  {
    Natureza(105, QStringLiteral("1.102.01"), 11);
    Exec(
        QStringLiteral("INSERT INTO TTMV (CODCOLIGADA, CODTMV, NOME, EDICAONATUREZA) VALUES (1, '1.2.01', 'Compra', "
                       "'E')"));
    Exec(QStringLiteral("INSERT INTO TTMVEXT (CODCOLIGADA, CODTMV, CODTDO) VALUES (1, '1.2.01', 'NF')"));
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, IDNAT, DATAMOVIMENTO) VALUES (1, 1, "
                                    "'1.2.01', 105, :1)"),
                     {QDateTime(QDate(2025, 5, 5), QTime(0, 0))});
  }
  QString Naturezas(int IdExercicio)
  {
    QStringList r;
    auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT CODNAT FROM DNATUREZA WHERE ID_EXERCICIO = :1 ORDER BY CODNAT"),
                            {IdExercicio});
    for (; !q->Eof(); q->Next())
      r << q->Fields(0)->AsString();
    return r.join(u' ');
  }
  QString Mascara(int IdExercicio)
  {
    return ExecSQLValorDB(Db, QStringLiteral("SELECT MASCARATABELANAT FROM DEXERCICIONATUREZA WHERE ID_EXERCICIO = :1"),
                          {IdExercicio}, QVariant())
        .toString();
  }
  TfvMDExercicio* AbreLista() { return Abre<TfvMDExercicio>("mnuExercicio"); }
  TfdMDExercicio* Novo(TfvMDExercicio* Lista)
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Certifique-se da real necessidade de se incluir um novo Exercício!"));
    return Clica<TfdMDExercicio>(Lista, "btnNovo");
  }
  TfdMDExercicio* Edita(TfvMDExercicio* Lista, int IdExercicio)
  {
    EXPECT_TRUE(dmExercicio->QExercicio->Locate(QStringLiteral("ID_EXERCICIO"), IdExercicio));
    return Clica<TfdMDExercicio>(Lista, "btnEditar");
  }
  // A date typed, or cleared when empty.
  static void Data(QWidget* Controle, const QString& Texto)
  {
    QApplication::setActiveWindow(Controle->window());
    Controle->setFocus(Qt::MouseFocusReason);
    static_cast<QLineEdit*>(Controle)->selectAll();
    QTest::keyClick(Controle, Qt::Key_Backspace);
    QTest::keyClicks(Controle, Texto);
    QTest::keyClick(Controle, Qt::Key_Tab);
  }
  // Save, with the messages it is to show (none: it saves).
  static void Salva(TfdMDExercicio* F, const QStringList& Mensagens = {})
  {
    qxui::Script s;
    for (const QString& m : Mensagens)
      s.Answer(mrOk, m);
    F->btnSalvar->click();
    QCoreApplication::processEvents();
  }
  static void Desfaz(TfdMDExercicio* F)
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Confirma o cancelamento ?"));
    F->btnDesfazer->click();
  }
  // The progress window of the recoding runs its work in its own loop; with Cancela the
  // cancel is pressed as it opens. The shell's hook is back when the object goes.
  class TProgresso {
  public:
    explicit TProgresso(bool Cancela)
    {
      FAnterior = SetModalFormHook([this, Cancela](TForm* F) {
        if (auto* p = qobject_cast<TfQXSProgress*>(F)) {
          if (Cancela)
            p->RequestCancel();
          return;
        }
        if (FAnterior)
          FAnterior(F);
      });
    }
    ~TProgresso() { SetModalFormHook(FAnterior); }

  private:
    TModalFormHook FAnterior;
  };
  // Save of a changed mask: no backup, automatic adjustment, then what follows.
  static void SalvaMascara(TfdMDExercicio* F, const std::function<void(qxui::Script&)>& Depois)
  {
    qxui::Script s;
    s.Answer(mrNo, QStringLiteral("Deseja fazer um BACKUP antes de efetuar essa alteração ?"));
    s.Answer(mrYes, QStringLiteral("DESEJA QUE O SISTEMA AJUSTE O CADASTRO DA NATUREZA DE OPERAÇÃO AUTOMATICAMENTE?"));
    if (Depois)
      Depois(s);
    F->btnSalvar->click();
    QCoreApplication::processEvents();
  }
};

// Null and reversed dates and a range meeting another year are refused; equal dates are
// accepted; a mask over 18 characters is refused.
TEST_P(ExercicioMenu, DatesAndMaskAreCheckedBeforeAYearIsSaved)
{
  TfvMDExercicio* lista = AbreLista();
  ASSERT_NE(lista, nullptr);
  EXPECT_EQ(dmExercicio->QExercicio->RecordCount(), 1);  // natures global: the company's years
  TfdMDExercicio* f = Novo(lista);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(dmExercicio->QExercicio->FieldByName(QStringLiteral("MASCARATABELANAT"))->AsString(),
            QStringLiteral("#.###.##"));
  EXPECT_TRUE(dmExercicio->QExercicio->FieldByName(QStringLiteral("CODFILIAL"))->IsNull());
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("\"18\" é o tamanho máximo permitido para a máscara da Natureza de Operação!"));
    Digita(f->cMASCARATABELANAT, QStringLiteral("#.###.###.###.###.#"));
    EXPECT_EQ(dmExercicio->QExercicio->FieldByName(QStringLiteral("MASCARATABELANAT"))->AsString(),
              QStringLiteral("#.###.##"));
    // 18 characters are taken
    Digita(f->cMASCARATABELANAT, QStringLiteral("#.###.###.###.###."));
    EXPECT_EQ(dmExercicio->QExercicio->FieldByName(QStringLiteral("MASCARATABELANAT"))->AsString(),
              QStringLiteral("#.###.###.###.###."));
    Digita(f->cMASCARATABELANAT, QStringLiteral("#.###.##"));
  }
  Digita(f->cDESCRICAO, QStringLiteral("Ano 2027"));
  const struct {
    const char* Inicio;
    const char* Fim;
    const char* Mensagem;
  } casos[] = {
      {"", "31/12/2027", "Data Inicial Nula Inválida!"},
      {"01/01/2027", "", "Data Final Nula Inválida!"},
      {"02/01/2027", "01/01/2027", "Data Inicial deve ser inferior da Data Final!"},
      {"31/12/2026", "31/12/2027", "Intervalo de Datas dentro do Intervalo de Datas de Outro Exercício!"},
      {"01/01/2027", "01/01/2027", ""},
  };
  for (const auto& c : casos) {
    Data(f->cDATAINICIAL, QString::fromLatin1(c.Inicio));
    Data(f->cDATAFINAL, QString::fromLatin1(c.Fim));
    const QString m = QString::fromUtf8(c.Mensagem);
    Salva(f, m.isEmpty() ? QStringList() : QStringList{m});
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DEXERCICIONATUREZA")).toInt(), m.isEmpty() ? 2 : 1)
        << c.Inicio << " " << c.Fim;
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT MASCARATABELANAT FROM DEXERCICIONATUREZA WHERE ID_EXERCICIO <> 10")).toString(),
            QStringLiteral("#.###.##"));
}

// With natures per branch the list shows the years of the branch picked; a year that meets
// another branch's year is accepted, one that meets its own branch's is refused.
TEST_P(ExercicioMenu, PerBranchNaturesKeepTheYearsOfEachBranch)
{
  Global(0);
  Exec(QStringLiteral("DELETE FROM DEXERCICIONATUREZA"));
  Exercicio(20, 1, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"));
  TfvMDExercicio* lista = AbreLista();
  ASSERT_NE(lista, nullptr);
  EXPECT_EQ(dmExercicio->QExercicio->RecordCount(), 0);  // no branch picked yet
  QApplication::setActiveWindow(lista);
  lista->cFilial->setFocus();
  QTest::keyClicks(lista->cFilial, QStringLiteral("Paulista"));
  ASSERT_EQ(dmExercicio->FilialSelecionada(), 2);
  EXPECT_EQ(dmExercicio->QExercicio->RecordCount(), 0);
  TfdMDExercicio* f = Novo(lista);
  ASSERT_NE(f, nullptr);
  Data(f->cDATAINICIAL, QStringLiteral("01/03/2026"));
  Data(f->cDATAFINAL, QStringLiteral("31/12/2026"));
  Salva(f);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DEXERCICIONATUREZA WHERE CODFILIAL = 2")).toInt(), 1);
  f->Close();
  QCoreApplication::processEvents();

  // the branch before it by name
  lista->cFilial->setFocus();
  QTest::keyClick(lista->cFilial, Qt::Key_Up);
  ASSERT_EQ(dmExercicio->FilialSelecionada(), 1);
  EXPECT_EQ(dmExercicio->QExercicio->RecordCount(), 1);
  TfdMDExercicio* g = Novo(lista);
  ASSERT_NE(g, nullptr);
  Data(g->cDATAINICIAL, QStringLiteral("01/12/2026"));
  Data(g->cDATAFINAL, QStringLiteral("31/12/2027"));
  Salva(g, {QStringLiteral("Intervalo de Datas dentro do Intervalo de Datas de Outro Exercício!")});
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DEXERCICIONATUREZA WHERE CODFILIAL = 1")).toInt(), 1);
}

// A wider mask recodes the natures of the year and creates the missing synthetic level, in
// the save of the mask.
TEST_P(ExercicioMenu, AMaskChangeRecodesTheNaturesOfTheYear)
{
  Natureza(101, QStringLiteral("1"), 10);
  Natureza(102, QStringLiteral("1.102"), 10);
  Natureza(103, QStringLiteral("1.102.01"), 10);
  Natureza(104, QStringLiteral("5.405.02"), 10);
  TfvMDExercicio* lista = AbreLista();
  ASSERT_NE(lista, nullptr);
  TfdMDExercicio* f = Edita(lista, 10);
  ASSERT_NE(f, nullptr);
  // a description alone asks nothing
  Digita(f->cDESCRICAO, QStringLiteral("Ano corrente"));
  Salva(f);
  Digita(f->cMASCARATABELANAT, QStringLiteral("#.###.###"));
  {
    TProgresso progresso(false);
    SalvaMascara(f, nullptr);
  }
  EXPECT_EQ(Mascara(10), QStringLiteral("#.###.###"));
  EXPECT_EQ(Naturezas(10), QStringLiteral("1 1.102 1.102.001 5.405 5.405.002"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM DNATUREZA WHERE CODNAT = '5.405'")).toString(),
            QStringLiteral("Natureza incluída pela alteração da Máscara"));
  // narrower, with natures present: refused
  Digita(f->cMASCARATABELANAT, QStringLiteral("#.##.##"));
  Salva(f, {QStringLiteral("Tamanho da máscara da Natureza menor que o tamanho da máscara anterior.")});
  EXPECT_EQ(Mascara(10), QStringLiteral("#.###.###"));
  Desfaz(f);
}

// Two natures that would take the same code, or a cancelled progress window, leave the mask
// and every nature as they were.
TEST_P(ExercicioMenu, ACollisionOrACancelLeavesMaskAndNaturesAsTheyWere)
{
  Natureza(101, QStringLiteral("1.102"), 10);
  Natureza(102, QStringLiteral("1.102.01"), 10);
  Natureza(103, QStringLiteral("1.1020.1"), 10);
  const QString antes = Naturezas(10);
  TfvMDExercicio* lista = AbreLista();
  ASSERT_NE(lista, nullptr);
  TfdMDExercicio* f = Edita(lista, 10);
  ASSERT_NE(f, nullptr);
  Digita(f->cMASCARATABELANAT, QStringLiteral("#.####.#"));
  SalvaMascara(f, [](qxui::Script& s) {
    s.Answer(mrOk, QStringLiteral("As Naturezas de Operação 1.102.01 e 1.1020.1 ficariam com o mesmo código 1.1020.1"));
  });
  EXPECT_EQ(Mascara(10), QStringLiteral("#.###.##"));
  EXPECT_EQ(Naturezas(10), antes);
  Desfaz(f);

  Exec(QStringLiteral("DELETE FROM DNATUREZA WHERE IDNAT = 103"));
  const QString semColisao = Naturezas(10);
  TfdMDExercicio* g = Edita(lista, 10);
  ASSERT_NE(g, nullptr);
  Digita(g->cMASCARATABELANAT, QStringLiteral("#.###.###"));
  {
    TProgresso cancelado(true);
    SalvaMascara(g, [](qxui::Script& s) {
      s.Answer(mrYes, QStringLiteral("Confirma o cancelamento do processo?"));
      s.Answer(mrOk, QStringLiteral("Processo interrompido pelo usuário"));
    });
  }
  EXPECT_EQ(Mascara(10), QStringLiteral("#.###.##"));
  EXPECT_EQ(Naturezas(10), semColisao);
  Desfaz(g);
}

// The current year and a year with a movement not yet in the fiscal books cannot be
// deleted; any other can.
TEST_P(ExercicioMenu, DeletionIsRefusedForTheCurrentYearAndAYearWithMovements)
{
  Exercicio(11, QVariant(), QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31"));
  Exercicio(12, QVariant(), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
  MovimentoNoExercicio11();
  ExercicioNatureza()->CarregaExercicio(10);
  TfvMDExercicio* lista = AbreLista();
  ASSERT_NE(lista, nullptr);
  const struct {
    int Id;
    const char* Mensagem;
    int Restam;
  } casos[] = {
      {10, " O Exercício Corrente não pode ser excluído !  ", 3},
      {11, " Existem Lançamentos / Períodos / Movimento QX MEDULON neste Exercício.", 3},
      {12, "", 2},
  };
  for (const auto& c : casos) {
    ASSERT_TRUE(dmExercicio->QExercicio->Locate(QStringLiteral("ID_EXERCICIO"), c.Id));
    {
      qxui::Script s;
      s.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
      if (*c.Mensagem)
        s.Answer(mrOk, QString::fromUtf8(c.Mensagem));
      lista->btnExcluir->click();
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DEXERCICIONATUREZA")).toInt(), c.Restam) << c.Id;
  }
}

// Moving the start later or the end earlier over a movement is refused and the old date
// comes back; a movement on the new date itself does not block it.
TEST_P(ExercicioMenu, MovingADateOverAMovementIsRefused)
{
  Exercicio(11, QVariant(), QStringLiteral("2025-01-01"), QStringLiteral("2025-12-31"));
  MovimentoNoExercicio11();
  TfvMDExercicio* lista = AbreLista();
  ASSERT_NE(lista, nullptr);
  TfdMDExercicio* f = Edita(lista, 11);
  ASSERT_NE(f, nullptr);
  TDataSet* d = dmExercicio->QExercicio;
  const struct {
    bool Inicio;
    const char* Data;
    const char* Mensagem;
    const char* Fica;
  } casos[] = {
      {false, "04/05/2025", " Data Final do Exercício não pode ser alterada. \r Movimentos já efetuados ! ",
       "2025-12-31"},
      {false, "05/05/2025", "", "2025-05-05"},
      {true, "06/05/2025",
       " Data Inicial do Exercício não pode ser alterada. \r Movimentos já efetuados no QX Medulon! ", "2025-01-01"},
      {true, "05/05/2025", "", "2025-05-05"},
  };
  for (const auto& c : casos) {
    {
      qxui::Script s;
      if (*c.Mensagem)
        s.Answer(mrOk, QString::fromUtf8(c.Mensagem));
      Data(c.Inicio ? f->cDATAINICIAL : f->cDATAFINAL, QString::fromLatin1(c.Data));
    }
    EXPECT_EQ(
        d->FieldByName(c.Inicio ? QStringLiteral("DATAINICIAL") : QStringLiteral("DATAFINAL"))->AsDateTime().date(),
        QDate::fromString(QString::fromLatin1(c.Fica), Qt::ISODate))
        << c.Data;
  }
  Salva(f);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM DEXERCICIONATUREZA WHERE ID_EXERCICIO = 11 AND DATAINICIAL = "
                                 "DATAFINAL"))
                .toInt(),
            1);
}

QX_INSTANTIATE_DB_TEST(ExercicioMenu);

}  // namespace
