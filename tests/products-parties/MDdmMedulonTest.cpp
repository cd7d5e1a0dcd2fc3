#include "MDdmMedulon.h"
#include "ModuleSession.h"
#include "QXSTreeTimer.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MedulonDb : public ModuleSession {
protected:
  void SetUp() override
  {
    ModuleSession::SetUp();
    ASSERT_TRUE(FRaiz.isValid());
    FRaizAntiga = qgetenv("QX_ROOT");
    qputenv("QX_ROOT", FRaiz.path().toUtf8());
    FAbreAntigo = OpenTextFileProc;
    OpenTextFileProc = [this](const QString& Arquivo) {
      Abertos << Arquivo;
      return true;
    };
    FBancoAntigo = DefaultDatabaseName;
    DefaultDatabaseName = QStringLiteral("QXSMAIN");
    Dm = std::make_unique<TdmMedulon>();
  }
  void TearDown() override
  {
    Dm.reset();
    DefaultDatabaseName = FBancoAntigo;
    OpenTextFileProc = FAbreAntigo;
    if (FRaizAntiga.isNull())
      qunsetenv("QX_ROOT");
    else
      qputenv("QX_ROOT", FRaizAntiga);
    ModuleSession::TearDown();
  }
  void Mensagem(int Coligada, const char* Codigo, const char* Texto)
  {
    Exec("INSERT INTO TMEN (CODCOLIGADA, CODMEN, DESCRICAO, DESCRICAOMEMO) VALUES (:1, :2, :3, :4)",
         {Coligada, Codigo, Texto, Texto});
  }
  QStringList Mensagens(int Coligada)
  {
    QStringList r;
    ForEachSQLRecordDB(Db, "SELECT CODMEN, DESCRICAO FROM TMEN WHERE CODCOLIGADA = :1 ORDER BY CODMEN", {Coligada},
                       [&r](TDataSet* D) { r << D->Fields(0)->AsString() + u'=' + D->Fields(1)->AsString(); });
    return r;
  }
  std::unique_ptr<TdmMedulon> Dm;
  QStringList Abertos;

private:
  QTemporaryDir FRaiz;
  QByteArray FRaizAntiga;
  QString FBancoAntigo;
  std::function<bool(const QString&)> FAbreAntigo;
};

// A message saved with its text only is named by the text's first 15 characters; a name
// typed by the user is kept.
TEST_P(MedulonDb, AMessageIsNamedFromItsText)
{
  TDataSet* m = Dm->TMen;
  m->Open();
  m->Append();
  m->FieldByName("CODMEN")->SetAsString("01");
  m->FieldByName("DESCRICAOMEMO")->SetAsString("Mercadoria isenta de ICMS conforme convênio");
  m->Post();
  m->Append();
  m->FieldByName("CODMEN")->SetAsString("02");
  m->FieldByName("DESCRICAO")->SetAsString("Suspensão do IPI nas saídas");
  m->FieldByName("DESCRICAOMEMO")->SetAsString("Outro texto");
  m->Post();
  EXPECT_EQ(Mensagens(1), (QStringList{"01=Mercadoria isen", "02=Suspensão do IPI nas saídas"}));
}

// A manufacturer's tax number: a valid CPF or CNPJ is stored formatted, an invalid one
// refused with the message and nothing stored.
TEST_P(MedulonDb, AManufacturersTaxNumberIsCheckedAndFormatted)
{
  struct Caso {
    const char* Cgc;
    const char* Gravado;  // nullptr: refused
  } casos[] = {{"11222333000181", "11.222.333/0001-81"},
               {"52998224725", "529.982.247-25"},
               {"11222333000182", nullptr},
               {"11111111111", nullptr},
               {"1234", nullptr}};
  TDataSet* f = Dm->TFab;
  f->Open();
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Cgc);
    const QString codigo = QString::number(++n);
    f->Append();
    EXPECT_EQ(f->FieldByName("COMISSAOPERCENT")->AsFloat(), 0.0);
    f->FieldByName("CODFAB")->SetAsString(codigo);
    f->FieldByName("NOME")->SetAsString("Marmi Carrara");
    f->FieldByName("CGC")->SetAsString(QString::fromLatin1(c.Cgc));
    if (c.Gravado) {
      f->Post();
      EXPECT_EQ(Valor("SELECT CGC FROM TFAB WHERE CODCOLIGADA = 1 AND CODFAB = :1", {codigo}).toString(), c.Gravado);
    } else {
      qxui::Script s;
      s.Answer(mrOk, "Valor inválido de CNPJ/CPF");
      EXPECT_THROW(f->Post(), EAbort);
      f->Cancel();
      EXPECT_EQ(Valor("SELECT COUNT(*) FROM TFAB WHERE CODFAB = :1", {codigo}).toInt(), 0);
    }
  }
}

// A write-off lot takes its number from the counter and the user; once executed it cannot
// be deleted, before that it can.
TEST_P(MedulonDb, AnExecutedWriteOffLotIsNotDeletable)
{
  Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')");
  TDataSet* l = Dm->TLoteProcBaixaAuto;
  l->Open();
  for (int i = 0; i < 2; ++i) {
    l->Append();
    l->FieldByName("DATAFILTRO")->SetAsDateTime(QDateTime(QDate(2026, 3, 31), QTime()));
    l->FieldByName("CODFILIAL")->SetAsInteger(1);
    l->FieldByName("CODLOC")->SetAsString("01");
    l->FieldByName("STATUS")->SetAsString("L");
    l->Post();
  }
  EXPECT_EQ(l->FieldByName("TIPOPROCESSO")->AsString(), "Baixa Est. Giro");
  EXPECT_EQ(l->FieldByName("CODUSUARIOINCLUSAO")->AsString(), "ANA");
  EXPECT_EQ(l->FieldByName("STATUSCALC")->AsString(), "Liberado");
  const int executado = l->FieldByName("IDLOTEPROCESSO")->AsInteger();
  Exec("UPDATE TLOTEPROCESSO SET HORARIOEXECUCAO = :1, CODUSUARIOEXECUCAO = 'ANA' WHERE IDLOTEPROCESSO = :2",
       {QDateTime(QDate(2026, 4, 1), QTime(6, 0)), executado});
  l->Close();
  l->Open();
  ASSERT_EQ(l->RecordCount(), 2);
  ASSERT_TRUE(l->Locate("IDLOTEPROCESSO", executado));
  {
    qxui::Script s;
    s.Answer(mrOk, "A baixa do Estoque de Giro já foi executada para este lote.\rImpossível excluir.");
    EXPECT_THROW(l->Delete(), EAbort);
  }
  ASSERT_TRUE(l->Locate("IDLOTEPROCESSO", executado == 1 ? 2 : 1));
  l->Delete();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TLOTEPROCESSO").toInt(), 1);
  EXPECT_EQ(Valor("SELECT IDLOTEPROCESSO FROM TLOTEPROCESSO").toInt(), executado);
}

// Messages copied into a company that holds some of the codes: with overwrite those are
// updated and the others inserted; without it only the missing ones arrive. The code is
// bound, so a quote in it does no harm.
TEST_P(MedulonDb, MessagesAreCopiedWithAndWithoutOverwrite)
{
  Mensagem(1, "01", "Isenta");
  Mensagem(1, "02", "Suspensa");
  Mensagem(1, "O'K", "Apóstrofo");
  for (bool sobrescreve : {false, true}) {
    SCOPED_TRACE(sobrescreve);
    Exec("DELETE FROM TMEN WHERE CODCOLIGADA = 2");
    Mensagem(2, "02", "Antiga");
    Dm->IniciaCopiaMen(1, 2, sobrescreve);
    Dm->CopiaTodasMen();
    EXPECT_EQ(Mensagens(2), (QStringList{"01=Isenta", sobrescreve ? "02=Suspensa" : "02=Antiga", "O'K=Apóstrofo"}));
    EXPECT_TRUE(Abertos.isEmpty());
  }
  EXPECT_EQ(Mensagens(1).size(), 3);
}

// A copy whose rows fail goes on to the end: every failing row is counted and written in the
// log, which is shown after the warning; nothing half-written stays.
TEST_P(MedulonDb, ACopyCountsAndLogsItsFailingRowsAndGoesOn)
{
  Mensagem(1, "01", "Isenta");
  Mensagem(1, "02", "Suspensa");
  Exec("INSERT INTO TMOTIVO (CODCOLIGADA, CODMOTIVO, DSCMOTIVO) VALUES (1, 'AVARIA', 'Avaria no transporte')");
  {
    qxui::Script s;
    s.Answer(mrOk, "Ocorreram erros ao copiar a tabela de Mensagens.\r\nFavor verificar o arquivo CopiaMen.LOG.");
    Dm->IniciaCopiaMen(1, 7, false);  // a company that does not exist
    Dm->CopiaTodasMen();
  }
  EXPECT_EQ(Dm->ErrosCopia(), 2);
  ASSERT_EQ(Abertos.size(), 1);
  EXPECT_TRUE(Abertos.first().endsWith("CopiaMen.LOG"));
  QFile f(Abertos.first());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString log = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(log.contains("Cópia entre coligadas da tabela de Mensagens."));
  EXPECT_TRUE(
      log.contains("Erro ao copiar registro nº  01  na tabela TMEN. \rCódigo incorreto para a informação "
                   "Coligadas."));
  EXPECT_TRUE(log.contains("Erro ao copiar registro nº  02  na tabela TMEN."));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM TMEN WHERE CODCOLIGADA = 7").toInt(), 0);

  // the motives: the engine's message, with the row's code
  {
    qxui::Script s;
    s.Answer(mrOk, "Ocorreram erros ao copiar a tabela de Motivos.\r\nFavor verificar o arquivo CopiaMotivo.LOG.");
    Dm->IniciaCopiaMotivo(1, 7, true);
    Dm->CopiaTodosMotivos();
  }
  EXPECT_EQ(Dm->ErrosCopia(), 1);
  ASSERT_EQ(Abertos.size(), 2);
  QFile m(Abertos.last());
  ASSERT_TRUE(m.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(m.readAll()).contains("Registro nº AVARIA: "));
  // a good copy after it
  Dm->IniciaCopiaMotivo(1, 2, false);
  Dm->CopiaTodosMotivos();
  EXPECT_EQ(Valor("SELECT DSCMOTIVO FROM TMOTIVO WHERE CODCOLIGADA = 2").toString(), "Avaria no transporte");
}

QX_INSTANTIATE_DB_TEST(MedulonDb);

}  // namespace
