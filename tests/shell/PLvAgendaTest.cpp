/*
 * Drives the agenda list and its edit dialog through their widgets against a database, then
 * compares what they show with the rows in GCOMPROMISSO (the appointment) and GAGENDA (the days on
 * which it occurs). A test that needs appointments writes them, through the data module or by SQL,
 * before it opens the list. Edit forms are handled by a hook that is set before the click that
 * opens them, and answers to message boxes are queued in a script before the action that raises
 * them. The hook captures locals of the test, so it is put back once the click returns.
 */
#include "../framework-forms/MdiFixture.h"
#include "PLdAgenda.h"
#include "AgendaFixture.h"
#include "PLmPlenorb.h"
#include "PLvAgenda.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "UiScript.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <gtest/gtest.h>

namespace {

const QDate kDia(2025, 3, 10);  // a Monday

// Company 1, users ANA, BETO and CAIO; ANA is logged in; the agenda list is open on kDia.
class AgendaForms : public AgendaDbTest {
protected:
  void SetUp() override
  {
    // The order matters: the application comes before anything with a widget, and the session with
    // its company and users comes before the data module that works on them.
    qxui::App();
    SessionDbTest::SetUp();
    EmpresaAgenda({"ANA", "BETO", "CAIO"});
    Dm = std::make_unique<TdmPlenorb>();
    Janela = std::make_unique<qxforms::TMainWindow>(1000, 700);
  }
  void TearDown() override
  {
    // View is null here when a test never opened the list or when the form is already gone.
    if (View)
      View->Release();
    // Runs while the window and the data module still exist, so a form waiting to be deleted does
    // not outlive what it uses.
    qxforms::FlushDeletes();
    Janela.reset();
    Dm.reset();
    SessionDbTest::TearDown();
  }

  // An appointment written as the data module writes it (occurrences included).
  int Novo(const QString& Descricao, const QDate& Inicial, const QDate& Final, int Periodicidade, int Incremento,
           const QTime& Hora = QTime())
  {
    // The data module's datasets are used between AtivaAgenda and DesativaAgenda. The occurrence
    // rows in GAGENDA come from this Post, which is why tests count them without inserting any.
    Dm->AtivaAgenda();
    TDataSet* c = Dm->Compromisso;
    c->Append();
    c->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(Descricao);
    c->FieldByName(QStringLiteral("DATAINICIAL"))->SetAsDateTime(QDateTime(Inicial, QTime(0, 0)));
    c->FieldByName(QStringLiteral("DATAFINAL"))->SetAsDateTime(QDateTime(Final, QTime(0, 0)));
    c->FieldByName(QStringLiteral("PERIODICIDADE"))->SetAsInteger(Periodicidade);
    c->FieldByName(QStringLiteral("INCREMENTO"))->SetAsInteger(Incremento);
    // A default QTime() is invalid and leaves HORAINICIAL unset, which puts the appointment in the
    // slot without hour. A given hour is stored on 30/12/1899, day zero of a TDateTime, so the
    // value carries a time and no real date.
    if (Hora.isValid())
      c->FieldByName(QStringLiteral("HORAINICIAL"))->SetAsDateTime(QDateTime(QDate(1899, 12, 30), Hora));
    c->Post();
    // Read after Post and before the datasets are closed, while the new record is still the
    // current one.
    const int id = c->FieldByName(QStringLiteral("ID"))->AsInteger();
    Dm->DesativaAgenda();
    return id;
  }
  // BETO's global appointment on kDia at 9:00.
  void GlobalDoBeto()
  {
    // Goes round the data module because the appointment has to belong to BETO while ANA is the
    // logged user.
    const QDateTime dia(kDia, QTime(0, 0));
    Exec(QStringLiteral("INSERT INTO GCOMPROMISSO (CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID, DESCRICAO, PERIODICIDADE, "
                        "INCREMENTO, DIA, DATAINICIAL, DATAFINAL, HORAINICIAL, GLOBAL) "
                        "VALUES (1, 'T', 'BETO', 1, 'Reunião geral', 0, 0, 1, :1, :2, :3, 'T')"),
         {dia, dia, QDateTime(QDate(1899, 12, 30), QTime(9, 0))});
    // The appointment shows on a day through its GAGENDA row, so this second insert is needed. It
    // points back with COMPROMISSOID 1, the ID given above.
    Exec(QStringLiteral("INSERT INTO GAGENDA (CODCOLIGADA, CODSISTEMA, CODUSUARIO, COMPROMISSOID, ID, DATA, EXECUTADO) "
                        "VALUES (1, 'T', 'BETO', 1, 900, :1, 0)"),
         {dia});
  }
  void Abre()
  {
    // ShowChildForm fills fvAgenda through the reference it receives. The test keeps its own
    // guarded pointer to the same form.
    TfQXSChild::ShowChildForm(TFormReference(fvAgenda), FormClassOf<TfvAgenda>(), false);
    View = fvAgenda;
    ASSERT_FALSE(View.isNull());
    // Fixes the day, so that the results do not depend on the date on which the tests run.
    View->Calendario->setSelectedDate(kDia);
  }
  QStringList Arvore() const
  {
    // Flattens the tree into lines that can be compared in one go. Slots without appointments are
    // left out, and an appointment is indented by two spaces under its slot, as in "09:00
    // Compromissos (1)" followed by "  09:00 - Reunião geral".
    QStringList out;
    for (int i = 0; i < View->trvCompromisso->topLevelItemCount(); ++i) {
      QTreeWidgetItem* t = View->trvCompromisso->topLevelItem(i);
      if (t->childCount() == 0)
        continue;
      out << t->text(0);
      for (int j = 0; j < t->childCount(); ++j)
        out << QStringLiteral("  ") + t->child(j)->text(0);
    }
    return out;
  }
  QTreeWidgetItem* No(const QString& Inicio) const
  {
    // Returns the first node whose text starts with Inicio, testing a slot before its children. So
    // "10:00" gives the slot, while "10:00 - " passes over it and gives the appointment inside.
    // The result is null when nothing matches, which a test can use to show that an appointment
    // has left the tree.
    for (int i = 0; i < View->trvCompromisso->topLevelItemCount(); ++i) {
      QTreeWidgetItem* t = View->trvCompromisso->topLevelItem(i);
      if (t->text(0).startsWith(Inicio))
        return t;
      for (int j = 0; j < t->childCount(); ++j)
        if (t->child(j)->text(0).startsWith(Inicio))
          return t->child(j);
    }
    return nullptr;
  }
  int Conta(const QString& SQL) { return Valor(SQL).toInt(); }

  std::unique_ptr<TdmPlenorb> Dm;
  std::unique_ptr<qxforms::TMainWindow> Janela;
  // Does not own the form. It turns null by itself when the form is destroyed, so TearDown can
  // test it.
  QPointer<TfvAgenda> View;
};

// The day's tree: hour slots from 6 to 20 plus the slot without hour; an appointment at
// 21:30 makes a slot of its own after 20:00; another user's global appointment is blue and
// cannot be deleted.
TEST_P(AgendaForms, ListaMostraDiasEArvoreDeHoras)
{
  Novo(QStringLiteral("Serrar bloco"), kDia, kDia, 0, 0, QTime(21, 30));
  Novo(QStringLiteral("Ligar para cliente"), kDia, kDia, 0, 0);
  Novo(QStringLiteral("Outro dia"), kDia.addDays(2), kDia.addDays(2), 0, 0, QTime(8, 0));
  GlobalDoBeto();
  Abre();
  EXPECT_EQ(View->Caption(), QStringLiteral("Agenda"));
  // Three appointments fall on kDia and one two days later, which makes two distinct days, not
  // four.
  EXPECT_TRUE(View->Datas().contains(kDia));
  EXPECT_TRUE(View->Datas().contains(kDia.addDays(2)));
  EXPECT_EQ(View->Datas().size(), 2);
  EXPECT_EQ(View->Calendario->dateTextFormat(kDia).fontWeight(), QFont::Bold);
  // The slot without hour, fifteen slots from 06:00 to 20:00 and the additional 21:00 slot: 1 + 15
  // + 1 = 17.
  EXPECT_EQ(View->trvCompromisso->topLevelItemCount(), 17);
  EXPECT_EQ(Arvore(),
            QStringList({QStringLiteral("***** Compromissos (1)"), QStringLiteral("  ***** - Ligar para cliente"),
                         QStringLiteral("09:00 Compromissos (1)"), QStringLiteral("  09:00 - Reunião geral"),
                         QStringLiteral("21:00 Compromissos (1)"), QStringLiteral("  21:30 - Serrar bloco")}));
  // Index 0 is the slot without hour and index 1 is 06:00, so index 15 is 20:00. An empty slot
  // shows its hour followed by 52 dots instead of a count.
  EXPECT_EQ(View->trvCompromisso->topLevelItem(15)->text(0), QStringLiteral("20:00") + QString(52, u'.'));
  EXPECT_EQ(No(QStringLiteral("09:00 - "))->foreground(0).color(), QColor(Qt::blue));
  EXPECT_EQ(No(QStringLiteral("09:00 Compromissos"))->foreground(0).color(), QColor(0, 0, 128));

  // another day
  View->Calendario->setSelectedDate(kDia.addDays(2));
  EXPECT_EQ(Arvore(), QStringList({QStringLiteral("08:00 Compromissos (1)"), QStringLiteral("  08:00 - Outro dia")}));
  View->mnuRetrocederAno->trigger();
  // From 12/03/2025 a year back is 12/03/2024. No 29 February lies between the two dates, so the
  // distance is 365 days.
  EXPECT_EQ(View->Calendario->selectedDate(), kDia.addDays(2 - 365));
  EXPECT_TRUE(Arvore().isEmpty());
  View->mnuAvancarAno->trigger();
  View->Calendario->setSelectedDate(kDia);

  qxui::Script script;
  View->trvCompromisso->setCurrentItem(No(QStringLiteral("09:00 Compromissos")));
  // Queued before the click, because the message appears while the click is still being handled. A
  // slot node is not an appointment, so there is nothing to delete.
  script.Answer(mrOk, QStringLiteral("É necessário selecionar um compromisso!"));
  View->btnExcluir->click();
  View->trvCompromisso->setCurrentItem(No(QStringLiteral("09:00 - ")));
  script.Answer(mrOk, QStringLiteral("Impossivel excluir!\rCompromisso não pertence a este usuário!"));
  View->btnExcluir->click();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCOMPROMISSO WHERE CODUSUARIO = 'BETO'")), 1);
}

// "Atual" takes one day of a recurring appointment, or the appointment when it has one
// day left; "Todos" takes the appointment with all its days; "Cancelar" nothing.
TEST_P(AgendaForms, ExcluiOcorrenciaOuCompromisso)
{
  // Daily with an increment of 1 from the 10th to the 12th: three GAGENDA rows under one
  // GCOMPROMISSO row.
  const int diario = Novo(QStringLiteral("Inspeção"), kDia, kDia.addDays(2), 1, 1, QTime(7, 0));
  const int unico = Novo(QStringLiteral("Entrega"), kDia, kDia, 0, 0, QTime(10, 0));
  Abre();
  const QString pergunta =
      QStringLiteral("Deseja excluir apenas compromisso atual ou também todas as suas ocorrências?");
  qxui::Script script;
  View->trvCompromisso->setCurrentItem(No(QStringLiteral("07:00 - ")));
  script.Answer(mrCancel, pergunta);
  View->btnExcluir->click();
  // Three days of the daily appointment plus the single one. Cancelling has removed none of them.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GAGENDA")), 4);

  View->trvCompromisso->setCurrentItem(No(QStringLiteral("07:00 - ")));
  script.Answer(100, pergunta);  // Atual
  View->btnExcluir->click();
  // Of the three days, the selected one is gone and two remain. The appointment itself has to
  // survive, as the next check shows.
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GAGENDA WHERE COMPROMISSOID = %1").arg(diario)), 2);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCOMPROMISSO WHERE ID = %1").arg(diario)), 1);
  EXPECT_EQ(No(QStringLiteral("07:00 - ")), nullptr);
  EXPECT_FALSE(View->Datas().contains(kDia.addDays(-1)));

  View->trvCompromisso->setCurrentItem(No(QStringLiteral("10:00 - ")));
  script.Answer(100, pergunta);  // its only day: the appointment goes
  View->btnExcluir->click();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCOMPROMISSO WHERE ID = %1").arg(unico)), 0);
  // Both appointments have now left kDia, so the day is no longer among those with something on
  // them.
  EXPECT_FALSE(View->Datas().contains(kDia));

  // The daily appointment is no longer on kDia, so it has to be picked from one of its remaining
  // days.
  View->Calendario->setSelectedDate(kDia.addDays(1));
  View->trvCompromisso->setCurrentItem(No(QStringLiteral("07:00 - ")));
  script.Answer(101, pergunta);  // Todos
  View->btnExcluir->click();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCOMPROMISSO")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GAGENDA")), 0);
  EXPECT_TRUE(View->Datas().isEmpty());
}

// New on the 10 o'clock slot: the hour comes preset; a weekly recurrence and a reminder to
// every user are written back on OK (choosing all users turns into "Todos usuários").
TEST_P(AgendaForms, NovoCompromissoPeloFormulario)
{
  Abre();
  View->trvCompromisso->setCurrentItem(No(QStringLiteral("10:00")));
  bool viu = false;
  qxui::Script script;
  // SetModalFormHook returns the hook that was in place, which is kept and restored later. The new
  // one runs inside btnNovo->click(), so an ASSERT in it ends only the lambda. The flag viu,
  // checked after the click, proves that the form was reached.
  auto gancho = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfdAgenda*>(F);
    ASSERT_NE(d, nullptr);
    viu = true;
    EXPECT_EQ(d->Caption(), QStringLiteral("Compromisso"));
    EXPECT_EQ(d->PageCtrl->tabText(1), QStringLiteral("Periodicidade"));
    EXPECT_EQ(d->eHoraInicial->text(), QStringLiteral("10:00"));
    EXPECT_TRUE(d->rbDeterminarHora->isChecked());
    EXPECT_EQ(d->lbDisponiveis->count(), 3);
    EXPECT_EQ(d->lbDisponiveis->item(0)->text(), QStringLiteral("ANA"));
    // The user list is already filled, but it stays disabled until the reminder is on and a group
    // of users is chosen.
    EXPECT_FALSE(d->lbDisponiveis->isEnabled());
    TDataSet* c = d->GetDataSet();
    // Written to the dataset rather than typed. The edit box must then show the same text, which
    // checks the binding between them.
    c->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Visita"));
    c->FieldByName(QStringLiteral("DATAFINAL"))->SetAsDateTime(QDateTime(kDia.addDays(6), QTime(0, 0)));
    EXPECT_EQ(d->eDescricao->text(), QStringLiteral("Visita"));
    d->rgPeriodicidade->Button(2)->click();
    // isHidden looks at the panel's own flag. isVisible would also be false merely because the
    // panel's tab page is not the current one.
    EXPECT_FALSE(d->pnlSemanal->isHidden());
    EXPECT_TRUE(d->pnlMensal->isHidden());
    d->cbDiaSemana[0]->setChecked(true);  // Monday
    d->cbDiaSemana[4]->setChecked(true);  // Friday
    d->cbAvisar->click();
    d->rgAvisarUsuarios->Button(2)->click();
    EXPECT_TRUE(d->lbDisponiveis->isEnabled());
    d->lbDisponiveis->selectAll();
    d->btnAdiciona->click();
    EXPECT_EQ(d->lbEnviar->count(), 3);
    // The message comes up during the save, so its answer must be waiting before btnOK is clicked.
    script.Answer(mrOk, QStringLiteral("Você selecionou todos os usuários.\rAssim sendo, sua opção de \"Enviar "
                                       "lembrete\" foi alterada para:\rTodos os usuários do sistema!"));
    d->btnOK->click();
  });
  View->btnNovo->click();
  SetModalFormHook(gancho);
  EXPECT_TRUE(viu);
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM GCOMPROMISSO"), {});
  ASSERT_FALSE(q->Eof());
  EXPECT_EQ(q->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Visita"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("PERIODICIDADE"))->AsInteger(), 2);
  EXPECT_EQ(q->FieldByName(QStringLiteral("INCREMENTO"))->AsInteger(), 1);
  // One position for a day of the week, starting on Monday: the asterisks at positions 1 and 5 are
  // the two boxes checked.
  EXPECT_EQ(q->FieldByName(QStringLiteral("DIASSEMANA"))->AsString(), QStringLiteral("*...*.."));
  EXPECT_EQ(q->FieldByName(QStringLiteral("DIA"))->AsInteger(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("AVISAR"))->AsInteger(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("TIPOAVISO"))->AsInteger(), 1);
  // The option clicked was 2, a group. With all three users chosen it is stored as 1, and the list
  // of codes in ENVIARPARA stays empty.
  EXPECT_EQ(q->FieldByName(QStringLiteral("AVISARUSUARIOS"))->AsInteger(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("ENVIARPARA"))->AsString(), QString());
  EXPECT_EQ(q->FieldByName(QStringLiteral("HORAINICIAL"))->AsDateTime().time(), QTime(10, 0));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GAGENDA")), 2);  // Monday 10, Friday 14
  EXPECT_EQ(Arvore(), QStringList({QStringLiteral("10:00 Compromissos (1)"), QStringLiteral("  10:00 - Visita")}));
}

// Editing from the tree: a group of users is stored as their codes; another user's global
// appointment opens with its pages and Delete disabled.
TEST_P(AgendaForms, EditaCompromissoDaArvore)
{
  Novo(QStringLiteral("Orçamento"), kDia, kDia, 0, 0, QTime(11, 0));
  GlobalDoBeto();
  Abre();
  View->trvCompromisso->setCurrentItem(No(QStringLiteral("11:00 - ")));
  // Tells the two openings apart: the first is ANA's own appointment, the second is BETO's.
  int vezes = 0;
  auto gancho = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfdAgenda*>(F);
    ASSERT_NE(d, nullptr);
    ++vezes;
    if (vezes == 1) {
      EXPECT_TRUE(d->PageCtrl->widget(0)->isEnabled());
      EXPECT_EQ(d->eDescricao->text(), QStringLiteral("Orçamento"));
      d->cbAvisar->click();
      EXPECT_EQ(d->GetDataSet()->FieldByName(QStringLiteral("AVISAR"))->AsInteger(), 1);
      EXPECT_TRUE(d->rgAvisarUsuarios->isEnabled());
      d->rgAvisarUsuarios->Button(2)->click();
      // The list holds ANA, BETO and CAIO in that order, so index 1 is BETO.
      d->lbDisponiveis->item(1)->setSelected(true);  // BETO
      d->btnAdiciona->click();
      EXPECT_EQ(d->lbEnviar->count(), 1);
      // Moving a user between the lists must leave the record in edit, or OK would have nothing to
      // save.
      EXPECT_EQ(d->GetDataSet()->State(), dsEdit);
      EXPECT_EQ(d->GetDataSet()->FieldByName(QStringLiteral("AVISARUSUARIOS"))->AsInteger(), 2);
      d->btnOK->click();
    } else {
      EXPECT_FALSE(d->PageCtrl->widget(0)->isEnabled());
      EXPECT_FALSE(d->PageCtrl->widget(2)->isEnabled());
      EXPECT_FALSE(d->btnExcluir->isEnabled());
      EXPECT_EQ(d->eDescricao->text(), QStringLiteral("Reunião geral"));
      d->btnCancelar->click();
    }
  });
  View->btnEditar->click();
  // A comma follows the code even when there is just one, so a list of codes always ends in a
  // comma.
  EXPECT_EQ(Valor(QStringLiteral("SELECT ENVIARPARA FROM GCOMPROMISSO WHERE CODUSUARIO = 'ANA'")).toString(),
            QStringLiteral("BETO,"));
  // After the edit the list still has the same appointment selected.
  EXPECT_EQ(View->trvCompromisso->currentItem()->text(0), QStringLiteral("11:00 - Orçamento"));
  View->trvCompromisso->setCurrentItem(No(QStringLiteral("09:00 - ")));
  View->btnEditar->click();
  SetModalFormHook(gancho);
  EXPECT_EQ(vezes, 2);
}

// Chosen users whose codes pass 255 characters: the codes are cut after the last whole
// one, the user is told, and those that did not fit go back to the available list.
TEST_P(AgendaForms, GrupoDeUsuariosAcimaDoLimite)
{
  // A code has 18 fixed characters and two digits, 21 with its comma. Twelve take 252 characters
  // and a thirteenth would need 273, beyond the limit of 255. The names start with "zz" so that
  // these users are listed after the first three.
  for (int i = 1; i <= 13; ++i)
    Exec(QStringLiteral("INSERT INTO GUSUARIO (CODUSUARIO, NOME, STATUS, DATAINICIO) VALUES (:1, :2, 1, :3)"),
         {QStringLiteral("USUARIO_COM_CODIGO%1").arg(i, 2, 10, QLatin1Char('0')),
          QStringLiteral("zz%1").arg(i, 2, 10, QLatin1Char('0')), QDateTime(QDate(2024, 1, 2), QTime(8, 0))});
  Novo(QStringLiteral("Inventário"), kDia, kDia, 0, 0, QTime(15, 0));
  Abre();
  View->trvCompromisso->setCurrentItem(No(QStringLiteral("15:00 - ")));
  qxui::Script script;
  auto gancho = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfdAgenda*>(F);
    ASSERT_NE(d, nullptr);
    d->cbAvisar->click();
    d->rgAvisarUsuarios->Button(2)->click();
    // Skips ANA, BETO and CAIO at indexes 0 to 2 and takes the thirteen new users.
    for (int i = 3; i < d->lbDisponiveis->count(); ++i)
      d->lbDisponiveis->item(i)->setSelected(true);
    d->btnAdiciona->click();
    EXPECT_EQ(d->lbEnviar->count(), 13);
    script.Answer(mrOk, QStringLiteral("Não foi possível registrar todos usuários selecionados.\rO limite máximo foi "
                                       "superado!"));
    d->btnOK->click();
    EXPECT_EQ(d->lbEnviar->count(), 12);
    // The three users never chosen plus the one whose code did not fit.
    EXPECT_EQ(d->lbDisponiveis->count(), 4);
  });
  View->btnEditar->click();
  SetModalFormHook(gancho);
  const QString enviar =
      Valor(QStringLiteral("SELECT ENVIARPARA FROM GCOMPROMISSO WHERE DESCRICAO = :1"), {QStringLiteral("Inventário")})
          .toString();
  EXPECT_EQ(enviar.size(), 252);
  EXPECT_TRUE(enviar.startsWith(QStringLiteral("USUARIO_COM_CODIGO01,USUARIO_COM_CODIGO02,")));
  EXPECT_TRUE(enviar.endsWith(QStringLiteral("USUARIO_COM_CODIGO12,")));
}

// Delete on the edit form removes the appointment with its days and closes the form.
TEST_P(AgendaForms, ExcluirNoFormularioFechaEle)
{
  Novo(QStringLiteral("Descarregar"), kDia, kDia.addDays(1), 1, 1, QTime(16, 0));
  Abre();
  View->trvCompromisso->setCurrentItem(No(QStringLiteral("16:00 - ")));
  qxui::Script script;
  // Starts as mrNone, so the check below fails if the hook never runs.
  int resultado = mrNone;
  auto gancho = SetModalFormHook([&](TForm* F) {
    auto* d = qobject_cast<TfdAgenda*>(F);
    ASSERT_NE(d, nullptr);
    script.Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    d->btnExcluir->click();
    // Read inside the hook, while the form certainly still exists.
    resultado = d->ModalResult();
  });
  View->btnEditar->click();
  SetModalFormHook(gancho);
  EXPECT_EQ(resultado, mrOk);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GCOMPROMISSO")), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM GAGENDA")), 0);
  EXPECT_TRUE(Arvore().isEmpty());
}

// The TEST_P bodies run for the parameters supplied here. The line stays inside the unnamed
// namespace because the fixture class is declared there.
QX_INSTANTIATE_DB_TEST(AgendaForms);

}  // namespace
