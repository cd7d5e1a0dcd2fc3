// Numbering of stored movements from the series counters, the second number, the plug-in's
// say on the number and the documents of the movement's accounting-lot entries.
#include "MDNumeraMovimento.h"
#include "MDPlugins.h"
#include "LinhasConsulta.h"
#include "MovServiceFixture.h"
#include "PLPluginMan.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "RastroSqlite.h"

namespace {

// Removes the plug-in command it registered.
struct NumComando {
  NumComando(const QString& Evento, const TNotifyEvent& Acao)
  {
    QXSPlugin()->Commands()->LoadingOwner = this;
    QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), Evento, 0, 0, Acao);
    QXSPlugin()->Commands()->LoadingOwner = nullptr;
  }
  ~NumComando() { QXSPlugin()->Commands()->RemoveOwner(this); }
};

class NumeraMovimentoDb : public MovServiceSession {
protected:
  // A type with the numbering columns given and a stored, unnumbered movement of it at
  // branch 3, series "1".
  void Movimento(int IdMov, const QString& CodTmv, const QMap<QString, QVariant>& Tipo,
                 const QMap<QString, QVariant>& Mov = {})
  {
    InsereTipo(1, CodTmv, Tipo);
    QMap<QString, QVariant> m{{"CODFILIAL", 3},
                              {"SERIE", QStringLiteral("1")},
                              {"NUMEROMOV", QStringLiteral("PROVISORIO")},
                              {"NAONUMERADO", QStringLiteral("S")}};
    for (auto it = Mov.cbegin(); it != Mov.cend(); ++it)
      m.insert(it.key(), it.value());
    InsereMovimento(IdMov, CodTmv, m);
  }
  void Contador(const QString& Chave, int Valor)
  {
    Exec("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES (1, 'T', :1, :2)",
         {Chave, Valor});
  }
  int ValorContador(const QString& Chave)
  {
    return Valor("SELECT VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T' AND CODAUTOINC = :1",
                 {Chave})
        .toInt();
  }
  QStringList Linhas(const QString& Sql, const QVariantList& Valores = {}) { return LinhasConsulta(Db, Sql, Valores); }
  // NUMEROMOV | SEGUNDONUMERO | NAONUMERADO of the movement.
  QString Numeros(int IdMov)
  {
    return Linhas(QStringLiteral("SELECT NUMEROMOV, SEGUNDONUMERO, NAONUMERADO FROM TMOV WHERE CODCOLIGADA = 1 AND "
                                 "IDMOV = :1"),
                  {IdMov})
        .value(0);
  }
};

// The mask's length pads the counter's next value; "F" takes the branch's counter, anything
// else the company's; the second number is the plain next value of its counter; a type
// without generated numbering keeps its number; every movement leaves the unnumbered state.
TEST_P(NumeraMovimentoDb, NumberFromTheSeriesCounterAsTheTypeAsks)
{
  const struct {
    const char* Tipo;
    const char* Edicao;
    const char* Buscar;
    const char* Mascara;
    const char* SegNum;
    const char* Chave;
    int Contador;
    const char* Segundo;
    int ContadorSegundo;
    const char* Esperado;
  } casos[] = {
      {"2.2.01", "M", "G", "########", "N", "1  000000", 41, nullptr, 0, "00000042 | <nulo> | <nulo>"},
      {"2.2.02", "M", "F", "######", "E", "1  000003", 9, nullptr, 0, "000010 | <nulo> | <nulo>"},
      // a number longer than the mask is written whole
      {"2.2.03", "M", "G", "##", nullptr, "1  000000", 122, nullptr, 0, "123 | <nulo> | <nulo>"},
      {"2.2.04", "M", "F", "####", "F", "1  000003", 0, "%SN000003", 7, "0001 | 8 | <nulo>"},
      {"2.2.05", "E", "G", "######", "G", nullptr, 0, "%SN000000", 99, "PROVISORIO | 100 | <nulo>"},
      {"2.2.06", "E", "F", "######", "N", nullptr, 0, nullptr, 0, "PROVISORIO | <nulo> | <nulo>"},
  };
  int id = 100;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    Exec("DELETE FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T'");
    // the other scope's counter is there and stays
    Contador(QStringLiteral("1  000000"), 500);
    Contador(QStringLiteral("1  000003"), 300);
    if (c.Chave)
      Exec("UPDATE GAUTOINC SET VALAUTOINC = :1 WHERE CODAUTOINC = :2", {c.Contador, QString::fromLatin1(c.Chave)});
    if (c.Segundo)
      Contador(QString::fromLatin1(c.Segundo), c.ContadorSegundo);
    Movimento(id, QString::fromLatin1(c.Tipo),
              {{"EDICAONUMEROMOV", QString::fromLatin1(c.Edicao)},
               {"BUSCARNUMEROMOV", QString::fromLatin1(c.Buscar)},
               {"MASCARANUMEROMOV", QString::fromLatin1(c.Mascara)},
               {"SEGNUMSEQUENCIAL", c.SegNum ? QVariant(QString::fromLatin1(c.SegNum)) : QVariant()}});
    NumeraMovimentoGravado(id, false, true);
    EXPECT_EQ(Numeros(id), QString::fromLatin1(c.Esperado));
    const QString chave = QString::fromLatin1(c.Chave ? c.Chave : "");
    for (const char* k : {"1  000000", "1  000003"}) {
      const QString outra = QString::fromLatin1(k);
      if (outra != chave) {
        EXPECT_EQ(ValorContador(outra), outra.endsWith(u'3') ? 300 : 500) << k;
      }
    }
    if (c.Chave) {
      EXPECT_EQ(ValorContador(chave), c.Contador + 1);
    }
    ++id;
  }

  // a number only read moves no counter
  EXPECT_EQ(ProximoNumeroMov(false, QStringLiteral("######"), QStringLiteral("1  000003"), nullptr, nullptr),
            QStringLiteral("000301"));
  EXPECT_EQ(ValorContador(QStringLiteral("1  000003")), 300);
}

// A missing counter stops the numbering with the message that names its scope and series;
// inside the caller's transaction its rollback gives back the number already taken.
TEST_P(NumeraMovimentoDb, MissingCounterStopsAndTheRollbackGivesTheNumberBack)
{
  const QString fim =
      QStringLiteral(" não está inicializado. Utilize a opção de Parâmetros Gerais/Tabelas para fazê-lo.");
  const struct {
    const char* Tipo;
    const char* Buscar;
    const char* SegNum;
    bool ContadorPrincipal;
    QString Mensagem;
  } casos[] = {
      {"2.2.01", "F", "N", false, QStringLiteral("O contador sequencial desta filial da série 1") + fim},
      {"2.2.02", "G", "N", false, QStringLiteral("O contador sequencial geral da série 1") + fim},
      {"2.2.03", "G", "F", true, QStringLiteral("O contador sequencial desta filial da série %SN") + fim},
      {"2.2.04", "F", "G", true, QStringLiteral("O contador sequencial geral da série %SN") + fim},
  };
  int id = 200;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    Exec("DELETE FROM GAUTOINC WHERE CODCOLIGADA = 1 AND CODSISTEMA = 'T'");
    const QString chave = QString::fromLatin1(*c.Buscar == 'F' ? "1  000003" : "1  000000");
    if (c.ContadorPrincipal)
      Contador(chave, 10);
    Movimento(id, QString::fromLatin1(c.Tipo),
              {{"EDICAONUMEROMOV", QStringLiteral("M")},
               {"BUSCARNUMEROMOV", QString::fromLatin1(c.Buscar)},
               {"MASCARANUMEROMOV", QStringLiteral("######")},
               {"SEGNUMSEQUENCIAL", QString::fromLatin1(c.SegNum)}});
    Main->StartTransaction();
    EXPECT_EQ(Erro([&] { NumeraMovimentoGravado(id, true, true); }), c.Mensagem);
    Main->Rollback();
    EXPECT_EQ(Numeros(id), QStringLiteral("PROVISORIO | <nulo> | S"));
    if (c.ContadorPrincipal) {
      EXPECT_EQ(ValorContador(chave), 10);
    }
    ++id;
  }
}

// Counters that are set up give the number and the second number each in one statement
// that draws it: no read of the counter before (SQLite traces the statements).
TEST_P(NumeraMovimentoDb, CountersSetUpAreDrawnWithoutAReadBefore)
{
  Contador(QStringLiteral("1  000003"), 20);
  Contador(QStringLiteral("%SN000000"), 7);
  Movimento(400, QStringLiteral("2.2.01"),
            {{"EDICAONUMEROMOV", QStringLiteral("M")},
             {"BUSCARNUMEROMOV", QStringLiteral("F")},
             {"MASCARANUMEROMOV", QStringLiteral("######")},
             {"SEGNUMSEQUENCIAL", QStringLiteral("G")}});
  std::vector<QString> contadores;
  bool rastreado = false;
  {
    qxtest::TRastroSqlite rastro(DefaultConnection());
    Main->StartTransaction();
    NumeraMovimentoGravado(400, false, true);
    Main->Commit();
    rastreado = rastro.Ativo();
    for (const QString& c : rastro.Comandos())
      if (c.contains(QLatin1String("GAUTOINC"), Qt::CaseInsensitive))
        contadores.push_back(c.section(u' ', 0, 0).toUpper());
  }
  EXPECT_EQ(Numeros(400), QStringLiteral("000021 | 8 | <nulo>"));
  EXPECT_EQ(ValorContador(QStringLiteral("1  000003")), 21);
  EXPECT_EQ(ValorContador(QStringLiteral("%SN000000")), 8);
  if (rastreado) {
    EXPECT_EQ(contadores, (std::vector<QString>{QStringLiteral("UPDATE"), QStringLiteral("UPDATE")}));
  }
}

// A command of "ccGerarNumeroMov" gets the taken flag, the formatted number and the
// movement, and its text is the stored number.
TEST_P(NumeraMovimentoDb, PluginCommandReplacesTheNumber)
{
  Contador(QStringLiteral("1  000000"), 41);
  Movimento(300, QStringLiteral("2.2.01"),
            {{"EDICAONUMEROMOV", QStringLiteral("M")},
             {"BUSCARNUMEROMOV", QStringLiteral("G")},
             {"MASCARANUMEROMOV", QStringLiteral("######")}});
  QStringList vistos;
  NumComando comando(QStringLiteral("ccGerarNumeroMov"), [&vistos](QObject* O) {
    auto* p = static_cast<TPlgGenerico*>(O);
    vistos << QStringLiteral("%1 %2 %3")
                  .arg(p->Valor.toString())
                  .arg(p->Resultado.toString())
                  .arg(p->DataSet ? p->DataSet->FieldByName(QStringLiteral("IDMOV"))->AsInteger() : 0);
    p->Resultado = QStringLiteral("NF-") + p->Resultado.toString();
  });
  NumeraMovimentoGravado(300, false, true);
  EXPECT_EQ(vistos, QStringList{QStringLiteral("true 000042 300")});
  EXPECT_EQ(Numeros(300), QStringLiteral("NF-000042 | <nulo> | <nulo>"));
}

// The accounting-lot entries of the movement's accounting copies take the number into
// their complement in place of the movement's placeholder, and as their document the
// second number when the type associates it, else the movement number.
TEST_P(NumeraMovimentoDb, LotEntriesTakeTheNumberAndTheDocument)
{
  EXPECT_EQ(MontaMarcadorTexto(123456), QStringLiteral("?456?!"));
  Contador(QStringLiteral("1  000000"), 41);
  Contador(QStringLiteral("%SN000000"), 7);
  Exec("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, DESCRICAO) VALUES (1, 5, 'Vendas')");
  const struct {
    int IdMov;
    const char* Tipo;
    const char* SegNum;
    const char* Documento;
  } casos[] = {{123456, "2.2.01", "G", "8"}, {124456, "2.2.02", "N", "000043"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    Movimento(c.IdMov, QString::fromLatin1(c.Tipo),
              {{"EDICAONUMEROMOV", QStringLiteral("M")},
               {"BUSCARNUMEROMOV", QStringLiteral("G")},
               {"MASCARANUMEROMOV", QStringLiteral("######")},
               {"SEGNUMSEQUENCIAL", QString::fromLatin1(c.SegNum)},
               {"ASSOCIASEGNUMEROCONT", 1}},
              {{"CODLOTE", QStringLiteral("5")}});
    const int base = c.IdMov / 1000 * 10;
    for (int n : {1, 2, 3}) {
      Exec("INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, LCTREF) VALUES (1, :1, :2, :3)",
           {c.IdMov, base + n, base + n});
      Exec("INSERT INTO CLCTLOTE (CODCOLIGADA, LCTREF, CODLOTE, COMPLEMENTO, DOCUMENTO) VALUES (1, :1, 5, :2, 'X')",
           {base + n, n == 1   ? QVariant(QStringLiteral("Venda ?456?! de ?456?! (?457?!)"))
                      : n == 2 ? QVariant(QStringLiteral("Sem marcador"))
                               : QVariant()});
    }
    // an entry of the lot that is not the movement's stays as it is
    Exec(
        "INSERT INTO CLCTLOTE (CODCOLIGADA, LCTREF, CODLOTE, COMPLEMENTO, DOCUMENTO) VALUES (1, :1, 5, "
        "'Outro ?456?!', 'X')",
        {base + 9});
    NumeraMovimentoGravado(c.IdMov, true, true);
    const QString numero = Valor("SELECT NUMEROMOV FROM TMOV WHERE IDMOV = :1", {c.IdMov}).toString();
    QStringList linhas;
    for (const QString& l : Linhas(QStringLiteral("SELECT LCTREF - :1, COMPLEMENTO, DOCUMENTO FROM CLCTLOTE WHERE "
                                                  "LCTREF > :2 AND LCTREF <= :3 ORDER BY LCTREF"),
                                   {base, base, base + 9}))
      linhas << l;
    const QString doc = QString::fromLatin1(c.Documento);
    EXPECT_EQ(linhas,
              (QStringList{QStringLiteral("1 | Venda %1 de %1 (?457?!) | %2").arg(numero, doc),
                           QStringLiteral("2 | Sem marcador | %1").arg(doc), QStringLiteral("3 | <nulo> | %1").arg(doc),
                           QStringLiteral("9 | Outro ?456?! | X")}));
  }
}

QX_INSTANTIATE_DB_TEST(NumeraMovimentoDb);

}  // namespace
