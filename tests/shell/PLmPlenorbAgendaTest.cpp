#include "AgendaFixture.h"
#include "PLmPlenorb.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

QString TextoDatas(const QList<QDate>& Datas)
{
  QStringList s;
  for (const QDate& d : Datas)
    s << d.toString(QStringLiteral("yyyy-MM-dd"));
  return s.join(u' ');
}

// The days of each recurrence, month ends and leap years included.
TEST(AgendaRecorrencia, DatasPorPeriodicidade)
{
  const struct {
    const char* Caso;
    QDate Inicial, Final;
    int Periodicidade, Incremento;
    const char* DiasSemana;
    int Dia;
    const char* Datas;
  } casos[] = {
      {"uma vez", {2024, 3, 5}, {2024, 3, 9}, 0, 0, "", 1, "2024-03-05"},
      {"diario de 3 em 3", {2024, 2, 27}, {2024, 3, 5}, 1, 3, "", 1, "2024-02-27 2024-03-01 2024-03-04"},
      {"diario passo 0", {2024, 3, 1}, {2024, 3, 9}, 1, 0, "", 1, ""},
      {"diario passo negativo", {2024, 3, 1}, {2024, 3, 9}, 1, -2, "", 1, ""},
      // Wednesday 5th to Sunday 16th, Monday and Friday
      {"semanal segunda e sexta", {2025, 3, 5}, {2025, 3, 16}, 2, 1, "*...*..", 1, "2025-03-07 2025-03-10 2025-03-14"},
      {"semanal atravessa o mes",
       {2024, 1, 29},
       {2024, 2, 9},
       2,
       1,
       "*.*....",
       1,
       "2024-01-29 2024-01-31 2024-02-05 2024-02-07"},
      {"semanal a cada 2 semanas, domingo",
       {2024, 3, 1},
       {2024, 3, 31},
       2,
       2,
       "......*",
       1,
       "2024-03-03 2024-03-17 2024-03-31"},
      {"semanal sem dias", {2024, 3, 1}, {2024, 3, 31}, 2, 1, ".......", 1, ""},
      {"semanal passo 0", {2024, 3, 1}, {2024, 3, 31}, 2, 0, "*******", 1, ""},
      {"mensal dia 31 ano bissexto",
       {2024, 1, 15},
       {2024, 4, 30},
       3,
       1,
       "",
       31,
       "2024-01-31 2024-02-29 2024-03-31 2024-04-30"},
      {"mensal dia 31 ano comum", {2023, 1, 15}, {2023, 3, 31}, 3, 1, "", 31, "2023-01-31 2023-02-28 2023-03-31"},
      {"mensal dia 10 comecando no 15", {2024, 1, 15}, {2024, 3, 9}, 3, 1, "", 10, "2024-02-10"},
      {"mensal virada de ano", {2024, 11, 30}, {2025, 6, 1}, 3, 3, "", 30, "2024-11-30 2025-02-28 2025-05-30"},
      {"mensal dezembro para janeiro", {2024, 12, 20}, {2025, 1, 31}, 3, 1, "", 5, "2025-01-05"},
      {"mensal dia 0 conta como 1", {2024, 1, 15}, {2024, 3, 1}, 3, 1, "", 0, "2024-02-01 2024-03-01"},
      {"mensal passo 0", {2024, 1, 1}, {2024, 12, 31}, 3, 0, "", 5, ""},
      {"periodicidade desconhecida", {2024, 1, 1}, {2024, 12, 31}, 7, 1, "", 5, ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TextoDatas(DatasAgenda(c.Inicial, c.Final, c.Periodicidade, c.Incremento,
                                     QString::fromLatin1(c.DiasSemana), c.Dia)),
              QString::fromLatin1(c.Datas))
        << c.Caso;
    // the check of a save stops at the first day
    const QList<QDate> primeira =
        DatasAgenda(c.Inicial, c.Final, c.Periodicidade, c.Incremento, QString::fromLatin1(c.DiasSemana), c.Dia, true);
    EXPECT_EQ(primeira.size(), *c.Datas ? 1 : 0) << c.Caso;
  }
}

// Company 1, users ANA and BETO, system T.
class Agenda : public AgendaDbTest {
protected:
  void SetUp() override
  {
    SessionDbTest::SetUp();
    EmpresaAgenda({"ANA", "BETO"});
    Dm = std::make_unique<TdmPlenorb>();
    Dm->AtivaAgenda();
  }
  void TearDown() override
  {
    if (Dm)
      Dm->DesativaAgenda();
    Dm.reset();
    SessionDbTest::TearDown();
  }

  TField* F(const char* Nome) { return Dm->Compromisso->FieldByName(QString::fromLatin1(Nome)); }
  void Data(const char* Nome, const QDate& D) { F(Nome)->SetAsDateTime(QDateTime(D, QTime(0, 0))); }
  QString Ocorrencias(int Id)
  {
    auto q = OpenSQLQuery(QStringLiteral("SELECT DATA FROM GAGENDA WHERE COMPROMISSOID = :1 ORDER BY DATA"), {Id});
    QStringList s;
    for (; !q->Eof(); q->Next())
      s << q->FieldByName(QStringLiteral("DATA"))->AsDateTime().date().toString(QStringLiteral("MM-dd"));
    return s.join(u' ');
  }
  // Posts, expecting the message; the row stays in edit.
  void Recusa(const QString& Mensagem)
  {
    try {
      Dm->Compromisso->Post();
      ADD_FAILURE() << "aceito: " << Mensagem.toStdString();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), Mensagem);
    }
    EXPECT_NE(Dm->Compromisso->State(), dsBrowse);
  }

  std::unique_ptr<TdmPlenorb> Dm;
};

// A new appointment takes its defaults and a number of the user's counter; a save is
// refused with each rule's message, and once accepted writes one occurrence per day.
TEST_P(Agenda, NovoCompromissoValidaEGeraOcorrencias)
{
  TQXSTable* c = Dm->Compromisso;
  c->Append();
  EXPECT_EQ(F("CODCOLIGADA")->AsInteger(), 1);
  EXPECT_EQ(F("CODSISTEMA")->AsString(), QStringLiteral("T"));
  EXPECT_EQ(F("CODUSUARIO")->AsString(), QStringLiteral("ANA"));
  EXPECT_EQ(F("ID")->AsInteger(), 1);
  EXPECT_EQ(F("GLOBAL")->AsString(), QStringLiteral("F"));
  EXPECT_EQ(F("DIA")->AsInteger(), 1);
  EXPECT_EQ(F("DATAINICIAL")->AsDateTime().date(), QDate::currentDate());
  F("DESCRICAO")->SetAsString(QStringLiteral("Visita à pedreira"));

  F("DATAINICIAL")->Clear();
  Recusa(QStringLiteral("Digite uma data inicial para o compromisso!"));
  Data("DATAINICIAL", {2024, 1, 15});
  F("DATAFINAL")->Clear();
  Recusa(QStringLiteral("Digite uma data final para o compromisso!"));
  Data("DATAFINAL", {2024, 1, 14});
  Recusa(QStringLiteral("Data inicial não deve ser superior a data final!"));
  Data("DATAFINAL", {2024, 4, 10});
  F("AVISARUSUARIOS")->SetAsInteger(2);
  Recusa(QStringLiteral("Selecione os usuários a enviar!"));
  F("AVISARUSUARIOS")->SetAsInteger(0);
  F("PERIODICIDADE")->SetAsInteger(1);
  F("INCREMENTO")->SetAsInteger(0);
  Recusa(QStringLiteral("Não existe agenda a incluir para o período selecionado!"));
  F("PERIODICIDADE")->SetAsInteger(3);
  F("INCREMENTO")->SetAsInteger(1);
  F("DIA")->SetAsInteger(31);
  F("DIASANTECAVISO")->SetAsInteger(-1);
  Recusa(QStringLiteral("Dias de antecedência do aviso não pode ser negativo!"));
  F("DIASANTECAVISO")->SetAsInteger(0);
  F("HORAFINAL")->SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(10, 0)));
  Recusa(QStringLiteral("Hora incial é necessária!"));
  F("HORAINICIAL")->SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(10, 30)));
  Recusa(QStringLiteral("Hora final deve ser superior a inicial!"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GCOMPROMISSO")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GAGENDA")).toInt(), 0);

  F("HORAINICIAL")->SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(9, 0)));
  c->Post();
  EXPECT_EQ(Ocorrencias(1), QStringLiteral("01-31 02-29 03-31"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT ID) FROM GAGENDA")).toInt(), 3);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GAGENDA WHERE EXECUTADO = 0 AND CODUSUARIO = 'ANA'")).toInt(),
            3);
  // the days list follows, positioned on the appointment
  EXPECT_EQ(Dm->AgendaData->RecordCount(), 3);
  EXPECT_EQ(Dm->AgendaData->FieldByName(QStringLiteral("COMPROMISSOID"))->AsInteger(), 1);
  EXPECT_EQ(Dm->CompData->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Visita à pedreira"));

  c->Append();
  EXPECT_EQ(F("ID")->AsInteger(), 2);
  c->Cancel();
}

// Changing the description keeps the occurrences (also one deleted alone); changing the
// recurrence writes them again; deleting takes them with the appointment.
TEST_P(Agenda, AlteracaoRefazOcorrenciasSoQuandoARecorrenciaMuda)
{
  TQXSTable* c = Dm->Compromisso;
  c->Append();
  F("DESCRICAO")->SetAsString(QStringLiteral("Serragem"));
  Data("DATAINICIAL", {2025, 3, 5});
  Data("DATAFINAL", {2025, 3, 16});
  F("PERIODICIDADE")->SetAsInteger(2);
  F("INCREMENTO")->SetAsInteger(1);
  F("DIASSEMANA")->SetAsString(QStringLiteral("*...*.."));
  c->Post();
  const int id = F("ID")->AsInteger();
  EXPECT_EQ(Ocorrencias(id), QStringLiteral("03-07 03-10 03-14"));
  Exec(QStringLiteral("DELETE FROM GAGENDA WHERE DATA = :1"), {QDateTime(QDate(2025, 3, 10), QTime(0, 0))});

  c->Edit();
  F("DESCRICAO")->SetAsString(QStringLiteral("Outra"));
  c->Post();
  EXPECT_EQ(Ocorrencias(id), QStringLiteral("03-07 03-14"));

  c->Edit();
  F("DIASSEMANA")->SetAsString(QStringLiteral(".*....."));
  c->Post();
  EXPECT_EQ(Ocorrencias(id), QStringLiteral("03-11"));

  // an occurrence that cannot be written: neither the row nor its occurrences change
  Exec(QStringLiteral("INSERT INTO GCOMPROMISSO (CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID) VALUES (1, 'T', 'ANA', 99)"));
  Exec(QStringLiteral("INSERT INTO GAGENDA (CODCOLIGADA, CODSISTEMA, CODUSUARIO, COMPROMISSOID, ID) "
                      "VALUES (1, 'T', 'ANA', 99, :1)"),
       {Valor(QStringLiteral("SELECT MAX(ID) FROM GAGENDA")).toInt() + 1});
  c->Edit();
  Data("DATAFINAL", {2025, 3, 31});
  EXPECT_THROW(c->Post(), Exception);
  c->Cancel();
  EXPECT_EQ(Ocorrencias(id), QStringLiteral("03-11"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATAFINAL FROM GCOMPROMISSO WHERE ID = :1"), {id}).toDateTime().date(),
            QDate(2025, 3, 16));
  Exec(QStringLiteral("DELETE FROM GAGENDA WHERE COMPROMISSOID = 99"));

  c->Delete();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GCOMPROMISSO WHERE ID = :1"), {id}).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GAGENDA")).toInt(), 0);
}

// An appointment of company 2 edited while company 1 is current keeps its occurrences in
// its own company.
TEST_P(Agenda, OcorrenciasFicamNaColigadaDoCompromisso)
{
  Exec(QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Sul', '2', 'Sul SA')"));
  Exec(QStringLiteral("INSERT INTO GCOMPROMISSO (CODCOLIGADA, CODSISTEMA, CODUSUARIO, ID, PERIODICIDADE, INCREMENTO, "
                      "DIA, DATAINICIAL, DATAFINAL, GLOBAL, DESCRICAO) VALUES (2, 'T', 'ANA', 7, 1, 1, 1, :1, :2, 'F', "
                      "'Entrega')"),
       {QDateTime(QDate(2024, 6, 3), QTime(0, 0)), QDateTime(QDate(2024, 6, 3), QTime(0, 0))});
  Dm->Compromisso->Close();
  Dm->Compromisso->Open();
  ASSERT_TRUE(Dm->Compromisso->Locate(QStringLiteral("ID"), 7));
  Dm->Compromisso->Edit();
  Data("DATAFINAL", {2024, 6, 4});
  Dm->Compromisso->Post();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GAGENDA WHERE CODCOLIGADA = 2 AND COMPROMISSOID = 7")).toInt(),
            2);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM GAGENDA WHERE CODCOLIGADA = 1")).toInt(), 0);
}

QX_INSTANTIATE_DB_TEST(Agenda);

}  // namespace
