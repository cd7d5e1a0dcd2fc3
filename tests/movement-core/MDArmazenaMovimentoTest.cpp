#include "ModuloMovimentoFixture.h"
#include "os/OsInfo.h"
#include <QtCore/QFileInfo>
#include <cmath>

namespace {

class ArmazenaModulo : public ModuloMovimentoSession {
protected:
  // A new sale of two items with a movement tax and a payment, not saved yet.
  void NovaVenda()
  {
    Modulo->TMov()->Insert();
    Cab("NUMEROMOV")->SetAsString(QStringLiteral("000777"));
    Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
    Cab("CODCOLCFO")->SetAsInteger(1);
    NovoItem(10, 2, 10);
    NovoItem(11, 1, 5);
    TDataSet* trb = Ds("TTrbMov");
    trb->Append();
    trb->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    trb->FieldByName(QStringLiteral("IDMOV"))->SetValue(Cab("IDMOV")->Value());
    trb->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(0);
    trb->FieldByName(QStringLiteral("CODTRB"))->SetAsString(QStringLiteral("ICMS"));
    trb->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(4.5);
    trb->Post();
    TDataSet* pg = Ds("TPagamento");
    pg->Append();
    pg->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    pg->FieldByName(QStringLiteral("IDSEQPAGTO"))->SetAsInteger(950);
    pg->FieldByName(QStringLiteral("IDFORMAPAGTO"))->SetAsInteger(3);
    pg->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(25);
    pg->Post();
  }

  // The value of one column of one row, as the database holds it.
  QVariant Valor(const QString& Tabela, const QString& Coluna, const QString& Onde, int IdMov)
  {
    return ExecSQLValorDB(Db,
                          QStringLiteral("SELECT %1 FROM %2 WHERE CODCOLIGADA = 1 AND %3").arg(Coluna, Tabela, Onde),
                          {IdMov}, QVariant());
  }

  // The store as the hosted form: it runs, and its result file can never be written.
  static void ArmazemSemResultado()
  {
    RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovEC"),
                          [](const THostedCall& C) -> QVariant {
                            ArmazenaMovimento(C.Params, C.CodUsuario);
                            throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"retorno.xml\"."));
                          });
  }
};

struct TColunaMov {
  const char* Tabela;
  const char* Coluna;
  const char* Onde;  // the row, :1 being the movement
  const char* DataSet;
  QVariant Valor;
};

const QString kItem1 = QStringLiteral("IDMOV = :1 AND NSEQITMMOV = 1");
const QString kTrb = QStringLiteral("IDMOV = :1 AND CODTRB = 'ICMS'");
const QString kPagto =
    QStringLiteral("IDSEQPAGTO = 950 AND EXISTS (SELECT 1 FROM TMOVPAGTO M WHERE M.IDSEQPAGTO = 950 AND M.IDMOV = :1)");

// Columns typed into the movement before its first save.
const TColunaMov kDigitadas[] = {
    {"TITMMOV", "PERCENTCOMISSAO", "", "TItmMov", 2.5},
    {"TITMMOV", "PRECOTABELA", "", "TItmMov", 11.25},
    {"TITMMOV", "CODDEPARTAMENTO", "", "TItmMov", QStringLiteral("DEP1")},
    {"TITMMOV", "IDPRJ", "", "TItmMov", 31},
    {"TITMMOV", "CODVEN1", "", "TItmMov", QStringLiteral("V01")},
    {"TITMMOV", "QTDUNDPEDIDO", "", "TItmMov", 6},
    {"TITMMOV", "VALORBEM", "", "TItmMov", 99.5},
    {"TTRBMOV", "CODRETENCAO", "", "TTrbMov", QStringLiteral("R1")},
    {"TTRBMOV", "SITTRIBUTARIA", "", "TTrbMov", QStringLiteral("00")},
    {"TTRBMOV", "PERCDIFERIMENTOPARCIALICMS", "", "TTrbMov", 33.3333},
    {"TTRBMOV", "CODTRBBASE", "", "TTrbMov", QStringLiteral("IPI")},
    {"TTRBMOV", "TIPORECOLHIMENTO", "", "TTrbMov", QStringLiteral("1")},
    {"TTRBMOV", "MODALIDADEBC", "", "TTrbMov", 3},
    {"TPAGTO", "TIPOPAGAMENTO", "", "TPagamento", 2},
    {"TPAGTO", "TAXAADM", "", "TPagamento", 1.75},
    {"TPAGTO", "CODCOLCXA", "", "TPagamento", 1},
    {"TPAGTO", "CODCXA", "", "TPagamento", QStringLiteral("CX01")},
};

// Columns written to the stored item by others (a contract, the weights, the calculator).
const TColunaMov kGravadas[] = {
    {"TITMMOV", "IDCNT", "", "", 70},
    {"TITMMOV", "NSEQITMCNT", "", "", 2},
    {"TITMMOV", "PESOLIQUIDO", "", "", 120.5},
    {"TITMMOV", "PESOBRUTO", "", "", 130.75},
    {"TITMMOV", "RATEIOSEGURO", "", "", 1.1},
    {"TITMMOV", "RATEIOEXTRA1", "", "", 1.2},
    {"TITMMOV", "RATEIOEXTRA2", "", "", 1.3},
    {"TITMMOV", "RATEIODEDMAT", "", "", 1.4},
    {"TITMMOV", "RATEIODEDSUB", "", "", 1.5},
    {"TITMMOV", "RATEIODEDOUT", "", "", 1.6},
    {"TITMMOV", "VALOROPFRM1", "", "", 2.1},
    {"TITMMOV", "VALOROPFRM2", "", "", 2.2},
    {"TITMMOV", "VALORDESCCONDICONALITM", "", "", 2.3},
    {"TITMMOV", "VALORESCRITURACAO", "", "", 2.4},
    {"TITMMOV", "VALORFINANCEIRO", "", "", 2.5},
    {"TITMMOV", "VALORUNITARIO", "", "", 9.75},
    {"TITMMOV", "STATUS", "", "", QStringLiteral("A")},
};

QString Onde(const TColunaMov& C)
{
  const QString t = QLatin1String(C.Tabela);
  return t == u"TTRBMOV" ? kTrb : t == u"TPAGTO" ? kPagto : kItem1;
}

// True when the stored value is the expected one: texts as they are, numbers by value.
bool Igual(const QVariant& Gravado, const QVariant& Esperado)
{
  if (Gravado.isNull())
    return false;
  if (Esperado.typeId() == QMetaType::QString)
    return Gravado.toString() == Esperado.toString();
  return std::abs(Gravado.toDouble() - Esperado.toDouble()) < 1e-9;
}

// Every column of the movement survives: the typed ones reach the first save, and neither
// a header-only edit nor an edit that removes an item loses a column of a row it keeps;
// the reopened movement shows them all.
TEST_P(ArmazenaModulo, EveryColumnSurvivesFirstSaveHeaderEditAndReopen)
{
  NovaVenda();
  for (const TColunaMov& c : kDigitadas) {
    TDataSet* d = Ds(c.DataSet);
    d->SetFiltered(false);
    d->First();
    d->Edit();
    d->FieldByName(QLatin1String(c.Coluna))->SetValue(c.Valor);
    d->Post();
  }
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  ASSERT_GT(id, 0);
  for (const TColunaMov& c : kDigitadas)
    EXPECT_TRUE(Igual(Valor(QLatin1String(c.Tabela), QLatin1String(c.Coluna), Onde(c), id), c.Valor))
        << "primeira gravação: " << c.Tabela << '.' << c.Coluna;

  for (const TColunaMov& c : kGravadas)
    Exec(QStringLiteral("UPDATE TITMMOV SET %1 = :1 WHERE CODCOLIGADA = 1 AND IDMOV = :2 AND NSEQITMMOV = 1")
             .arg(QLatin1String(c.Coluna)),
         {c.Valor, id});
  RecriaModulo();
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  Modulo->TMov()->Edit();
  Cab("OBSERVACAO")->SetAsString(QStringLiteral("só o cabeçalho"));
  Modulo->Salvar();
  EXPECT_EQ(Modulo->IdMovGravado(), id);
  EXPECT_EQ(Valor(QStringLiteral("TMOV"), QStringLiteral("OBSERVACAO"), QStringLiteral("IDMOV = :1"), id).toString(),
            QStringLiteral("só o cabeçalho"));
  for (const auto* lista : {&kDigitadas, &kGravadas})
    for (const TColunaMov& c : *lista)
      EXPECT_TRUE(Igual(Valor(QLatin1String(c.Tabela), QLatin1String(c.Coluna), Onde(c), id), c.Valor))
          << "edição do cabeçalho: " << c.Tabela << '.' << c.Coluna;

  // the second item removed: only its row goes
  RecriaModulo();
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  Modulo->TMov()->Edit();
  Modulo->TItmMov()->Last();
  Modulo->TItmMov()->Delete();
  Modulo->Salvar();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1", {id}), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPAGTO"), 1);
  for (const auto* lista : {&kDigitadas, &kGravadas})
    for (const TColunaMov& c : *lista)
      EXPECT_TRUE(Igual(Valor(QLatin1String(c.Tabela), QLatin1String(c.Coluna), Onde(c), id), c.Valor))
          << "item excluído: " << c.Tabela << '.' << c.Coluna;

  RecriaModulo();
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  Modulo->TItmMov()->First();
  EXPECT_EQ(Item("IDCNT")->AsInteger(), 70);
  EXPECT_DOUBLE_EQ(Item("PESOBRUTO")->AsFloat(), 130.75);
  EXPECT_EQ(Item("CODVEN1")->AsString(), QStringLiteral("V01"));
  EXPECT_EQ(Ds("TPagamento")->FieldByName(QStringLiteral("CODCXA"))->AsString(), QStringLiteral("CX01"));
  EXPECT_EQ(Ds("TTrbMov")->FieldByName(QStringLiteral("CODRETENCAO"))->AsString(), QStringLiteral("R1"));
}

// A column the header clears is cleared in the store; one it never held stays empty.
TEST_P(ArmazenaModulo, ClearedHeaderColumnIsClearedByTheStore)
{
  NovaVenda();
  Cab("OBSERVACAO")->SetAsString(QStringLiteral("provisória"));
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  Modulo->TMov()->Edit();
  Cab("OBSERVACAO")->Clear();
  Modulo->Salvar();
  EXPECT_TRUE(Valor(QStringLiteral("TMOV"), QStringLiteral("OBSERVACAO"), QStringLiteral("IDMOV = :1"), id).isNull());
}

// The store and the deletion act on the session's company only: a request naming another
// company is refused and nothing of that company changes.
TEST_P(ArmazenaModulo, RequestOfAnotherCompanyIsRefused)
{
  Exec("INSERT INTO TTMV (CODCOLIGADA, CODTMV) VALUES (2, '2.2.01')");
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, OBSERVACAO) VALUES (2, 555, '2.2.01', 'da coligada 2')");
  const auto requisicao = [](const char* Contexto, const char* Coligada, const char* IdMov) {
    return QStringLiteral(
               "<MovMovimento><Context><CodColigada>%1</CodColigada><CodUsuario>ANA</CodUsuario>"
               "<CodSistema>T</CodSistema></Context><TMOV><IDMOV>%3</IDMOV><CODCOLIGADA>%2</CODCOLIGADA>"
               "<CODTMV>2.2.01</CODTMV><OBSERVACAO>reescrita</OBSERVACAO></TMOV></MovMovimento>")
        .arg(QLatin1String(Contexto), QLatin1String(Coligada), QLatin1String(IdMov));
  };
  struct {
    const char* Contexto;
    const char* Coligada;
    const char* IdMov;
  } casos[] = {{"2", "2", "555"}, {"1", "2", "555"}, {"2", "1", "555"}, {"2", "2", "-1"}};
  for (const auto& c : casos) {
    const QString r = ArmazenaMovimento(requisicao(c.Contexto, c.Coligada, c.IdMov), QStringLiteral("ANA"));
    EXPECT_EQ(r,
              QStringLiteral("Movimento não gravado: A requisição é da coligada 2, mas a sessão está na coligada 1."))
        << c.Contexto << '/' << c.Coligada << '/' << c.IdMov;
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = 2 AND OBSERVACAO = 'da coligada 2'"), 1);

  EXPECT_EQ(ExcluiMovimento(RequisicaoExclusaoMovimento(2, QStringLiteral("ANA"), QStringLiteral("555"))),
            QStringLiteral("A requisição é da coligada 2, mas a sessão está na coligada 1."));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = 2"), 1);
}

// Saved means saved: the result file lives in the installation's temporary folder; when
// the result cannot be written or the boxes fail after the store committed, the save is
// reported as done with what failed, and saving again never makes a second movement.
TEST_P(ArmazenaModulo, FailureAfterTheStoreIsReportedAsSaved)
{
  const QString arquivo = ArquivoRetornoMovimento(QStringLiteral("ANA"));
  EXPECT_EQ(QFileInfo(arquivo).absolutePath() + u'/', QxTempDir());

  ArmazemSemResultado();
  NovaVenda();
  try {
    Modulo->Salvar();
    ADD_FAILURE() << "a falha depois da gravação não foi informada";
  } catch (const Exception& e) {
    EXPECT_TRUE(
        e.Message().startsWith(QStringLiteral("O movimento foi salvo, mas o resultado da gravação não pôde ser "
                                              "lido: ")))
        << qPrintable(e.Message());
  }
  const int id = Conta("SELECT IDMOV FROM TMOV");
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV"), 1);
  EXPECT_NE(Modulo->TMov()->State(), dsInsert);
  EXPECT_EQ(Cab("IDMOV")->AsInteger(), id);

  // the boxes fail after the commit
  UnregisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovEC"));
  RegistraArmazenamentoMovimento();
  Modulo->TMov()->Edit();
  Cab("OBSERVACAO")->SetAsString(QStringLiteral("com caixas"));
  NovaCaixa(1, 601, QStringLiteral("CX1"));
  // the pieces' table lost a column the boxes mark
  Exec("DROP TABLE ZLOTEPRDAUX");
  Exec("CREATE TABLE ZLOTEPRDAUX (CODCOLIGADA SMALLINT, IDLOTE INTEGER, NUMBOX VARCHAR(20), IDMOV INTEGER)");
  try {
    Modulo->Salvar();
    ADD_FAILURE() << "a falha das caixas não foi informada";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("O movimento foi salvo, mas a gravação das caixas falhou: ")))
        << qPrintable(e.Message());
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE OBSERVACAO = 'com caixas'"), 1);
  EXPECT_EQ(Modulo->TMov()->State(), dsBrowse);
}

// A new movement's request sent twice stores one movement; a short foreign result never
// reads as a successful edit.
TEST_P(ArmazenaModulo, RetriedRequestAndForeignResultNeverStoreTwice)
{
  NovaVenda();
  const QString req = Modulo->MontaRequisicao();
  const QString primeiro = ArmazenaMovimento(req, QStringLiteral("ANA"));
  const QString segundo = ArmazenaMovimento(req, QStringLiteral("ANA"));
  EXPECT_GT(primeiro.toInt(), 0) << qPrintable(primeiro);
  EXPECT_EQ(segundo, primeiro);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPAGTO"), 1);
  Modulo->Cancelar();

  RecriaModulo();
  ASSERT_TRUE(Modulo->AbreMovimento(primeiro.toInt()));
  for (const char* resultado : {"Falhou", "", "12a", "-1"}) {
    RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovEC"),
                          [resultado](const THostedCall& C) {
                            WriteHostedResult(ArquivoRetornoMovimento(C.CodUsuario), QLatin1String(resultado));
                            return QVariant();
                          });
    Modulo->TMov()->Edit();
    Cab("OBSERVACAO")->SetAsString(QStringLiteral("não gravada"));
    try {
      Modulo->Salvar();
      ADD_FAILURE() << "o resultado \"" << resultado << "\" foi lido como sucesso";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Erro Webservice: ") + QLatin1String(resultado));
    }
    EXPECT_EQ(Modulo->TMov()->State(), dsEdit);
    Modulo->Cancelar();
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE OBSERVACAO = 'não gravada'"), 0);
}

// A counter left behind the stored movements never gives a new movement the identifier of a
// stored one: the new sale is stored beside the first, which stays as it was.
TEST_P(ArmazenaModulo, ACounterLeftBehindNeverOverwritesAStoredMovement)
{
  NovaVenda();
  const int primeiro = ArmazenaMovimento(Modulo->MontaRequisicao(), QStringLiteral("ANA")).toInt();
  ASSERT_GT(primeiro, 0);
  Modulo->Cancelar();
  Exec("UPDATE GAUTOINC SET VALAUTOINC = :1 WHERE CODAUTOINC = 'IDMOV'", {primeiro - 1});
  RecriaModulo();
  NovaVenda();
  Cab("NUMEROMOV")->SetAsString(QStringLiteral("000888"));
  Ds("TPagamento")->Delete();
  const QString r = ArmazenaMovimento(Modulo->MontaRequisicao(), QStringLiteral("ANA"));
  const int segundo = r.toInt();
  EXPECT_GT(segundo, 0) << qPrintable(r);
  EXPECT_GT(segundo, primeiro);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV"), 4);
  EXPECT_EQ(
      Valor(QStringLiteral("TMOV"), QStringLiteral("NUMEROMOV"), QStringLiteral("IDMOV = :1"), primeiro).toString(),
      QStringLiteral("000777"));
  EXPECT_EQ(Valor(QStringLiteral("TMOV"), QStringLiteral("NUMEROMOV"), QStringLiteral("IDMOV = :1"), segundo).toString(),
            QStringLiteral("000888"));
}

// A refusal inside a caller's open transaction undoes the store's own rows, whatever the
// caller then does; the caller's rows stay.
TEST_P(ArmazenaModulo, RefusalInsideCallerTransactionUndoesItsOwnRows)
{
  NovaVenda();
  QString req = Modulo->MontaRequisicao();
  // the last item holds a quantity the store refuses, after the header and first item
  const int ultimo = req.lastIndexOf(QStringLiteral("<QUANTIDADE>1</QUANTIDADE>"));
  ASSERT_GT(ultimo, 0);
  req.replace(ultimo, 26, QStringLiteral("<QUANTIDADE>um</QUANTIDADE>"));
  Db->StartTransaction();
  Exec("INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, DESCFORMAPAGTO) VALUES (1, 4, 'Cheque')");
  const QString r = ArmazenaMovimento(req, QStringLiteral("ANA"));
  EXPECT_TRUE(r.startsWith(QStringLiteral("Movimento não gravado: "))) << qPrintable(r);
  Db->Commit();
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TTRBMOV"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TFORMAPAGTO WHERE IDFORMAPAGTO = 4"), 1);
}

// Texts go byte for byte (line ends and blanks as typed); a character a request cannot
// carry is refused naming its field, and nothing is written.
TEST_P(ArmazenaModulo, TextsRoundTripAndUncarriableCharactersAreRefused)
{
  NovaVenda();
  const QString observacao = QStringLiteral("linha 1\r\nlinha 2\rlinha 3\n\ttab  ");
  Cab("OBSERVACAO")->SetAsString(observacao);
  Modulo->TItmMov()->First();
  Modulo->TItmMov()->Edit();
  Item("CAMPOLIVRE")->SetAsString(QStringLiteral("   "));
  Modulo->TItmMov()->Post();
  Modulo->Salvar();
  const int id = Modulo->IdMovGravado();
  EXPECT_EQ(
      ExecSQLValorDB(Db, QStringLiteral("SELECT OBSERVACAO FROM TMOV WHERE IDMOV = :1"), {id}, QVariant()).toString(),
      observacao);
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT CAMPOLIVRE FROM TITMMOV WHERE IDMOV = :1 AND NSEQITMMOV = 1"),
                           {id}, QVariant())
                .toString(),
            QStringLiteral("   "));

  for (const QString& ruim :
       {QStringLiteral("a\x01z"), QString(QChar(0)) + QStringLiteral("z"), QStringLiteral("a\x1bz")}) {
    Modulo->TMov()->Edit();
    Cab("OBSERVACAO")->SetAsString(ruim);
    try {
      Modulo->Salvar();
      ADD_FAILURE() << "o caractere foi aceito";
    } catch (const Exception& e) {
      EXPECT_TRUE(
          e.Message().startsWith(QStringLiteral("O campo OBSERVACAO contém um caractere que não pode ser "
                                                "gravado")))
          << qPrintable(e.Message());
    }
    Modulo->Cancelar();
  }
  EXPECT_EQ(
      ExecSQLValorDB(Db, QStringLiteral("SELECT OBSERVACAO FROM TMOV WHERE IDMOV = :1"), {id}, QVariant()).toString(),
      observacao);
}

// An invoice of another issuer that belongs to another movement is never taken over: the
// request naming it is refused and neither movement changes.
TEST_P(ArmazenaModulo, AnotherMovementsInvoiceOfOtherIssuersIsNotTakenOver)
{
  Exec("INSERT INTO TMOV (CODCOLIGADA, IDMOV, CODTMV, CODFILIAL) VALUES (1, 555, '2.2.01', 1)");
  Exec("INSERT INTO TNFTERCEIROS (CODCOLIGADA, IDNFTERCEIROS, IDMOV, VALORTOTAL) VALUES (1, 77, 555, 40)");
  NovaVenda();
  QString req = Modulo->MontaRequisicao();
  const qsizetype fim = req.lastIndexOf(QStringLiteral("</MovMovimento>"));
  ASSERT_GT(fim, 0);
  req.insert(fim, QStringLiteral("<TNFTERCEIROS><CODCOLIGADA>1</CODCOLIGADA><IDMOV>-1</IDMOV><IDNFTERCEIROS>77</"
                                 "IDNFTERCEIROS><VALORTOTAL>99</VALORTOTAL></TNFTERCEIROS>"));
  EXPECT_EQ(ArmazenaMovimento(req, QStringLiteral("ANA")),
            QStringLiteral("Movimento não gravado: A nota fiscal de terceiros 77 pertence ao movimento 555."));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TNFTERCEIROS WHERE IDNFTERCEIROS = 77 AND IDMOV = 555 AND VALORTOTAL = 40"), 1);
}

QX_INSTANTIATE_DB_TEST(ArmazenaModulo);

}  // namespace
