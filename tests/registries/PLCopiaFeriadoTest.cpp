#include "GlobaisFixture.h"
#include "PLCopiaFeriado.h"
#include "db/TField.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

// Calendar NACIONAL with four holidays of 2024, and SP with Christmas 2025 already there.
class CopiaFeriado : public GlobaisSession {
protected:
  void SetUp() override
  {
    GlobaisSession::SetUp();
    Exec(QStringLiteral("INSERT INTO GCALEND (CODIGO, NOME) VALUES ('NACIONAL', 'Nacional')"));
    Exec(QStringLiteral("INSERT INTO GCALEND (CODIGO, NOME) VALUES ('SP', 'São Paulo')"));
    const struct {
      const char* Calendario;
      QDate Dia;
      const char* Nome;
    } feriados[] = {{"NACIONAL", QDate(2024, 12, 25), "Natal"},
                    {"NACIONAL", QDate(2024, 3, 10), "Dez de março"},
                    {"NACIONAL", QDate(2024, 3, 1), "Um de março"},
                    {"NACIONAL", QDate(2024, 2, 29), "Bissexto"},
                    {"SP", QDate(2025, 12, 25), "Natal antigo"}};
    for (const auto& h : feriados)
      Exec(QStringLiteral("INSERT INTO GFERIADO (CODCALENDARIO, DIAFERIADO, NOME, HORAINICIO, HORAFINAL, FERIADO) "
                          "VALUES (:1, :2, :3, 0, 1440, 'T')"),
           {QString::fromLatin1(h.Calendario), QDateTime(h.Dia, QTime(0, 0)), QString::fromUtf8(h.Nome)});
    ActivateDataSets({Dados->Calendario});
  }
  // The window over the calendar NACIONAL.
  TfdCopiaFeriado* Abre()
  {
    Dados->Calendario->Locate(QStringLiteral("CODIGO"), QStringLiteral("NACIONAL"));
    auto* f = CreateForm<TfdCopiaFeriado>(nullptr);
    f->show();
    QCoreApplication::processEvents();
    return f;
  }
  // Selects the line that begins with Inicio and moves it with the single-move button.
  static void Move(QListWidget* De, QToolButton* Botao, const char* Inicio)
  {
    De->clearSelection();
    for (int i = 0; i < De->count(); ++i)
      if (De->item(i)->text().startsWith(QString::fromLatin1(Inicio)))
        De->item(i)->setSelected(true);
    ASSERT_TRUE(Botao->isEnabled()) << Inicio;
    Botao->click();
  }
  static void Marca(TfdCopiaFeriado* F, const QString& Codigo)
  {
    for (int i = 0; i < F->clbCalendarios->count(); ++i)
      if (F->clbCalendarios->item(i)->text() == Codigo)
        F->clbCalendarios->item(i)->setCheckState(Qt::Checked);
  }
  static QStringList Linhas(QListWidget* L)
  {
    QStringList out;
    for (int i = 0; i < L->count(); ++i)
      out << L->item(i)->text();
    return out;
  }
  QString Nome(const char* Calendario, const QDate& Dia)
  {
    return Valor(QStringLiteral("SELECT NOME FROM GFERIADO WHERE CODCALENDARIO = :1 AND DIAFERIADO = :2"),
                 {QString::fromLatin1(Calendario), QDateTime(Dia, QTime(0, 0))})
        .toString();
  }
  int Conta(const char* SQL) { return Valor(QString::fromLatin1(SQL)).toInt(); }
};

// The window offers the source's holidays by date and the year of the first; moved lines
// keep date order whatever the order they are moved in.
TEST_P(CopiaFeriado, ListsKeepDateOrder)
{
  TfdCopiaFeriado* f = Abre();
  EXPECT_EQ(f->lTitulo->text(), "Feriados do calendário: NACIONAL");
  EXPECT_EQ(f->eAno->text(), "2024");
  EXPECT_EQ(Linhas(f->clbCalendarios), QStringList({"NACIONAL", "SP"}));
  EXPECT_FALSE(f->btnCopiar->isEnabled());
  Move(f->lbDisponiveis, f->btnAdicionar, "10/03");
  Move(f->lbDisponiveis, f->btnAdicionar, "01/03");
  EXPECT_EQ(Linhas(f->lbCopiar), QStringList({"01/03/2024 - Um de março", "10/03/2024 - Dez de março"}));
  EXPECT_TRUE(f->btnCopiar->isEnabled());
  f->btnRemoverTodos->click();
  EXPECT_EQ(Linhas(f->lbDisponiveis).size(), 4);
  EXPECT_TRUE(Linhas(f->lbDisponiveis).first().startsWith("29/02/2024"));
  EXPECT_TRUE(f->lbCopiar->count() == 0);
  f->close();
}

// The target calendars stand in four columns of equal width, filled top to bottom.
TEST_P(CopiaFeriado, TargetsStandInFourColumns)
{
  for (char c = 'A'; c <= 'L'; ++c)
    Exec(QStringLiteral("INSERT INTO GCALEND (CODIGO, NOME) VALUES (:1, 'Outro')"), {QStringLiteral("CAL") + QChar(c)});
  TfdCopiaFeriado* f = Abre();
  QListWidget* l = f->clbCalendarios;
  ASSERT_EQ(l->count(), 14);
  const int largura = l->viewport()->width() / 4;
  QSet<int> colunas;
  for (int i = 0; i < l->count(); ++i) {
    const QRect r = l->visualItemRect(l->item(i));
    EXPECT_EQ(r.width(), largura);
    colunas << (r.x() + l->horizontalScrollBar()->value()) / largura;
  }
  EXPECT_GE(colunas.size(), 2);
  EXPECT_LE(colunas.size(), 4);
  // the second item is under the first, in the same column
  EXPECT_EQ(l->visualItemRect(l->item(1)).x(), l->visualItemRect(l->item(0)).x());
  EXPECT_GT(l->visualItemRect(l->item(1)).y(), l->visualItemRect(l->item(0)).y());
  f->close();
}

// Christmas 2024 copied into 2025 of a calendar that has that day keeps the existing
// holiday unless overwriting is asked.
TEST_P(CopiaFeriado, ExistingHolidayStaysUnlessOverwritten)
{
  const struct {
    bool Sobrescreve;
    const char* Nome;
  } casos[] = {{false, "Natal antigo"}, {true, "Natal"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Sobrescreve);
    QPointer<TfdCopiaFeriado> f = Abre();
    Move(f->lbDisponiveis, f->btnAdicionar, "25/12");
    f->eAno->setText(QStringLiteral("2025"));
    f->chkSobrescrever->setChecked(c.Sobrescreve);
    Marca(f, QStringLiteral("SP"));
    {
      qxui::Script s;
      s.Answer(mrOk, QStringLiteral("Feriado(s) copiado(s) com sucesso!"));
      f->btnCopiar->click();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!f || !f->isVisible());
    EXPECT_EQ(Nome("SP", QDate(2025, 12, 25)), QString::fromUtf8(c.Nome));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM GFERIADO WHERE CODCALENDARIO = 'SP'"), 1);
  }
}

// A code typed into the list that no calendar has is created when the user agrees, with
// the code as its name, and receives the holidays.
TEST_P(CopiaFeriado, UnknownCalendarAnsweredYesIsCreated)
{
  TfdCopiaFeriado* f = Abre();
  {
    qxui::Script s;
    s.AnswerInput(QStringLiteral("Rio"));
    f->btnAdicionarLista->click();
    s.AnswerInput(QStringLiteral("Rio"));
    s.Answer(mrOk, QStringLiteral("Calendário já existe!"));
    f->btnAdicionarLista->click();
  }
  Move(f->lbDisponiveis, f->btnAdicionar, "25/12");
  f->eAno->setText(QStringLiteral("2025"));
  Marca(f, QStringLiteral("Rio"));
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Calendario Rio não existe!\rDeseja incluir?"));
    s.Answer(mrOk, QStringLiteral("Feriado(s) copiado(s) com sucesso!"));
    f->btnCopiar->click();
  }
  EXPECT_EQ(Valor(QStringLiteral("SELECT NOME FROM GCALEND WHERE CODIGO = 'Rio'")).toString(), "Rio");
  EXPECT_EQ(Nome("Rio", QDate(2025, 12, 25)), "Natal");
}

// A 29 February copied into a year without one fails the whole copy: nothing is written,
// not even the other holidays or a new calendar, and the window stays open. Checking no
// calendar copies nothing either.
TEST_P(CopiaFeriado, FailedCopyWritesNothing)
{
  TfdCopiaFeriado* f = Abre();
  Move(f->lbDisponiveis, f->btnAdicionar, "25/12");
  Move(f->lbDisponiveis, f->btnAdicionar, "29/02");
  f->eAno->setText(QStringLiteral("2025"));
  {
    qxui::Script s;
    s.Answer(mrOk, QStringLiteral("Não existe(m) calendário(s) selecionado(s) para cópia!"));
    f->btnCopiar->click();
  }
  {
    qxui::Script s;
    s.AnswerInput(QStringLiteral("NOVO"));
    f->btnAdicionarLista->click();
  }
  Marca(f, QStringLiteral("NOVO"));
  Marca(f, QStringLiteral("SP"));
  f->chkSobrescrever->setChecked(true);
  {
    qxui::Script s;
    s.Answer(mrYes, QStringLiteral("Deseja incluir?"));
    s.Answer(mrOk, QStringLiteral("Erro na cópia de feriados!"));
    f->btnCopiar->click();
  }
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM GCALEND WHERE CODIGO = 'NOVO'"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM GFERIADO WHERE CODCALENDARIO <> 'NACIONAL'"), 1);
  EXPECT_EQ(Nome("SP", QDate(2025, 12, 25)), "Natal antigo");
  f->close();
}

QX_INSTANTIATE_DB_TEST(CopiaFeriado);

}  // namespace
