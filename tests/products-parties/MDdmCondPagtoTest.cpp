// The payment conditions' rules and their copy to another company.
#include "TempRoot.h"
#include "CondLocaisFixture.h"
#include "MDCacheAPI.h"
#include "MDdmCondPagto.h"
#include "db/TField.h"

namespace {

class CondPagtoDm : public CondLocais {
protected:
  void SetUp() override
  {
    CondLocais::SetUp();
    Dm = GetDataModuleRef(Dm);
    Dm->Abre();
  }
  void TearDown() override
  {
    if (Dm)
      ReleaseDataModuleRef(Dm);
    CondLocais::TearDown();
  }
  // A new condition with the shares, numbers and intervals of its groups.
  void Nova(const QString& Codigo, const QList<double>& Partes, const QList<int>& Vezes, const QList<int>& Intervalos)
  {
    TDataSet* d = Dm->TCpg;
    d->Append();
    d->FieldByName(QStringLiteral("CODCPG"))->SetAsString(Codigo);
    for (int n = 1; n <= 5; ++n) {
      d->FieldByName(QStringLiteral("VALORPAGAMENTO%1").arg(n))->SetAsFloat(Partes.value(n - 1));
      d->FieldByName(QStringLiteral("QUANTASVEZES%1").arg(n))->SetAsInteger(Vezes.value(n - 1));
      d->FieldByName(QStringLiteral("PERIODOEMDIAS%1").arg(n))->SetAsInteger(Intervalos.value(n - 1));
    }
  }
  TdmCondPagto* Dm = nullptr;
};

// Each rule of the save, in its order: the condition is refused with its message and
// nothing is written; the good ones are written.
TEST_P(CondPagtoDm, TheSaveChecksSharesNumbersAndIntervals)
{
  struct TCaso {
    const char* Nome;
    QList<double> Partes;
    QList<int> Vezes;
    QList<int> Intervalos;
    const char* Mensagem;  // nullptr: saved
  } casos[] = {
      {"três grupos com intervalos", {50, 30, 20}, {1, 2, 3}, {0, 30, 30}, nullptr},
      {"grupo de duas vezes sem intervalo", {50, 30, 20}, {1, 2, 3}, {0, 0, 30}, "Devem ser informados intervalos"},
      {"soma 99,99", {33.33, 33.33, 33.33}, {1, 1, 1}, {}, "Soma dos valores das parcelas diferente de 100%."},
      {"soma 110", {100, 0, 10}, {1, 0, 1}, {}, "Soma dos valores das parcelas diferente de 100%."},
      {"primeira nula", {0, 100}, {0, 1}, {}, "A primeira parcela não pode ser nula."},
      {"terceira sem a segunda", {90, 0, 10}, {1, 0, 1}, {}, "As parcelas após a segunda parcela"},
      {"quarta sem a terceira", {40, 30, 0, 30}, {1, 1, 0, 1}, {}, "As parcelas após a terceira parcela"},
      {"quinta sem a quarta", {25, 25, 25, 0, 25}, {1, 1, 1, 0, 1}, {}, "A quinta parcela não pode participar"},
      {"primeira sem número", {100}, {0}, {}, "O número de vezes da primeira parcela deve ser diferente de zero."},
      {"segunda sem número", {50, 50}, {1, 0}, {}, "O número de vezes da segunda parcela deve ser diferente de zero."},
  };
  int codigo = 0;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nome);
    const QString cod = QStringLiteral("C%1").arg(++codigo);
    Nova(cod, c.Partes, c.Vezes, c.Intervalos);
    QString erro;
    try {
      Dm->TCpg->Post();
    } catch (const Exception& e) {
      erro = e.Message();
    }
    const int gravadas = Valor(QStringLiteral("SELECT COUNT(*) FROM TCPG WHERE CODCPG = '%1'").arg(cod)).toInt();
    if (c.Mensagem) {
      EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.Mensagem))) << erro.toStdString();
      EXPECT_EQ(Dm->TCpg->State(), dsInsert);
      EXPECT_EQ(gravadas, 0);
      Dm->TCpg->Cancel();
    } else {
      EXPECT_EQ(erro, QString());
      EXPECT_EQ(gravadas, 1);
    }
  }
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());
}

// A condition saved as it comes is paid at once in one instalment; a group without share
// keeps no number, interval or term; the cache reads the new row.
TEST_P(CondPagtoDm, ANewConditionAsItComesAndGroupsWithoutShare)
{
  Dm->TCpg->Append();
  Dm->TCpg->FieldByName(QStringLiteral("CODCPG"))->SetAsString(QStringLiteral("AV"));
  Dm->TCpg->FieldByName(QStringLiteral("QUANTASVEZES2"))->SetAsInteger(3);
  Dm->TCpg->FieldByName(QStringLiteral("PRAZO2"))->SetAsInteger(10);
  Dm->TCpg->Post();
  EXPECT_EQ(Linhas(QStringLiteral(
                "SELECT APLICACAOFRM, CAST(VALORPAGAMENTO1 AS INTEGER), QUANTASVEZES1, PRAZO1, TIPO1, CONTAGEMDIAS1, "
                "QUANTASVEZES2, PRAZO2, DIASVENCSEMANA FROM TCPG WHERE CODCOLIGADA = 1 AND CODCPG = 'AV'")),
            QStringLiteral("T,100,1,0,0,C,0,0,0"));
  TCacheCondPagtoItem* c = GetCondPagtoCache(QStringLiteral("AV"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->NumVetCondicoes, 1);
  // a changed condition is read again by the cache
  Dm->TCpg->Edit();
  Dm->TCpg->FieldByName(QStringLiteral("VALORPAGAMENTO1"))->SetAsInteger(60);
  Dm->TCpg->FieldByName(QStringLiteral("VALORPAGAMENTO2"))->SetAsInteger(40);
  Dm->TCpg->FieldByName(QStringLiteral("QUANTASVEZES2"))->SetAsInteger(1);
  Dm->TCpg->Post();
  EXPECT_EQ(GetCondPagtoCache(QStringLiteral("AV"))->NumVetCondicoes, 2);
}

// A grace day outside 1 to 31 stays unposted; a good one is written with its condition,
// and a deleted condition takes its grace days with it.
TEST_P(CondPagtoDm, GraceDaysGoWithTheirCondition)
{
  Nova(QStringLiteral("G"), {50, 50}, {1, 1}, {});
  TDataSet* q = Dm->Carencia(2);
  for (const char* dia : {"0", "32"}) {
    q->Append();
    q->FieldByName(QStringLiteral("DIA"))->SetAsString(QString::fromLatin1(dia));
    EXPECT_THROW(q->Post(), Exception) << dia;
    EXPECT_EQ(q->State(), dsInsert);
    q->Cancel();
  }
  q->Append();
  q->FieldByName(QStringLiteral("DIA"))->SetAsInteger(15);
  q->Post();
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TCPGDIASFIXOS")), QStringLiteral("0"));
  Dm->TCpg->Post();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCPG, NUMPARCELA, DIA FROM TCPGDIASFIXOS")),
            QStringLiteral("1,G,2,15"));
  Dm->TCpg->Delete();
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TCPGDIASFIXOS")), QStringLiteral("0"));
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TCPG")), QStringLiteral("0"));
}

class CondPagtoCopia : public CondPagtoDm {
protected:
  // the copy's log file under a root of its own: the backends' runs go side by side
  qxtest::TempRootScope FRaiz;
  void SetUp() override
  {
    CondPagtoDm::SetUp();
    Exec(
        QStringLiteral("INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME, ATIVO) VALUES (2, 'Sul', '1', "
                       "'Sul', 'T')"));
    Exec(
        QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', 'F1', "
                       "'Preço', '1')"));
    for (const char* c : {"A", "B", "C"})
      Exec(QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, APLICACAOFRM, VALORPAGAMENTO1, QUANTASVEZES1) "
                          "VALUES (1, '%1', 'Origem %1', 'T', 100, 1)")
               .arg(QLatin1String(c)));
    // B names a price formula company 2 does not have
    Exec(QStringLiteral("UPDATE TCPG SET CODFRMPRECO1 = 'F1' WHERE CODCPG = 'B'"));
    Exec(QStringLiteral("INSERT INTO TCPGDIASFIXOS (CODCOLIGADA, CODCPG, NUMPARCELA, DIA) VALUES (1, 'C', 1, 10)"));
    Exec(
        QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, VALORPAGAMENTO1, QUANTASVEZES1) VALUES (2, 'A', "
                       "'Destino A', 100, 1)"));
  }
  QString Log()
  {
    QFile f(TdmCondPagto::ArquivoLogCopia());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

// A copy of every condition: the one that fails on its formula is counted and logged,
// the others arrive with their grace days; an existing one stays without overwrite and
// is overwritten with it.
TEST_P(CondPagtoCopia, EveryRowIsCopiedOrLoggedAndTheCopyGoesOn)
{
  const char* destino = "SELECT CODCPG, NOME, CODFRMPRECO1 FROM TCPG WHERE CODCOLIGADA = 2 ORDER BY CODCPG";
  Base->Answer(mrOk, QStringLiteral(
                         "Ocorreram erros ao copiar a tabela de Condições de Pagamentos.\r\nFavor verificar o arquivo "
                         "CopiaCPG.LOG."));
  Dm->IniciaCopiaCPG(1, 2, false);
  Dm->CopiaTodasCPG();
  EXPECT_EQ(Dm->ErrosCopia(), 1);
  EXPECT_EQ(Linhas(QString::fromLatin1(destino)), QStringLiteral("A,Destino A,;C,Origem C,"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCPG, NUMPARCELA, DIA FROM TCPGDIASFIXOS WHERE CODCOLIGADA = 2")),
            QStringLiteral("C,1,10"));
  EXPECT_EQ(Abertos, QStringList{TdmCondPagto::ArquivoLogCopia()});
  const QString log = Log();
  EXPECT_TRUE(log.startsWith(QStringLiteral("Hora de início do processo: "))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Cópia entre coligadas da tabela de Condições de Pagamento.")));
  EXPECT_TRUE(log.contains(QStringLiteral("Condição de Pagamento B: "))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Condição de Pagamento A"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Hora de finalização do processo: ")));
  EXPECT_FALSE(QXSApplication()->Database()->InTransaction());

  // with the formula there and overwrite on: A is replaced, B arrives, no warning
  Exec(
      QStringLiteral("INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (2, 'T', 'F1', "
                     "'Preço', '1')"));
  Exec(QStringLiteral("INSERT INTO TCPGDIASFIXOS (CODCOLIGADA, CODCPG, NUMPARCELA, DIA) VALUES (2, 'A', 1, 5)"));
  Abertos.clear();
  Dm->IniciaCopiaCPG(1, 2, true);
  Dm->CopiaTodasCPG();
  EXPECT_EQ(Dm->ErrosCopia(), 0);
  EXPECT_TRUE(Abertos.isEmpty());
  EXPECT_EQ(Linhas(QString::fromLatin1(destino)), QStringLiteral("A,Origem A,;B,Origem B,F1;C,Origem C,"));
  EXPECT_EQ(Texto(QStringLiteral("SELECT COUNT(*) FROM TCPGDIASFIXOS WHERE CODCOLIGADA = 2 AND CODCPG = 'A'")),
            QStringLiteral("0"));
  // the source is never touched
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCPG, NOME FROM TCPG WHERE CODCOLIGADA = 1 ORDER BY CODCPG")),
            QStringLiteral("A,Origem A;B,Origem B;C,Origem C"));
}

// The copy of the current condition alone; the code is a value of the statements, never
// part of their text.
TEST_P(CondPagtoCopia, OneConditionWhoseCodeHasAQuote)
{
  Exec(
      QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, VALORPAGAMENTO1, QUANTASVEZES1) VALUES (1, "
                     "'D''X', 'Aspas', 100, 1)"));
  Dm->IniciaCopiaCPG(1, 2, true);
  Dm->CopiaCPG(QStringLiteral("D'X"));
  Dm->TerminaCopiaCPG();
  EXPECT_EQ(Dm->ErrosCopia(), 0);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCPG, NOME FROM TCPG WHERE CODCOLIGADA = 2 ORDER BY CODCPG")),
            QStringLiteral("A,Destino A;D'X,Aspas"));
}

QX_INSTANTIATE_DB_TEST(CondPagtoDm);
QX_INSTANTIATE_DB_TEST(CondPagtoCopia);

}  // namespace
