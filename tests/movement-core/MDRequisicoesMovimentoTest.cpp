/*
 * Tests that drive the movement module through the requests it sends for deletion and billing, and
 * check both the request text and the rows left in the database. The hosted forms that would
 * answer those requests are replaced by lambdas registered under the form names: the deletion
 * lambda runs the real ExcluiMovimento on the text it was sent, and the billing ones write a
 * result for the module to read back. The module takes its work from the shared selection list,
 * the datasets under edit and a few globals such as CodTmvOrigemFat, so these are filled before
 * the call under test. Handlers and stored procedures must be registered before that call too,
 * since they run inside it.
 */
#include "ModuloMovimentoFixture.h"

namespace {

// Adds nothing to the session fixture; it gives these tests a suite name of their own, which the
// instantiation at the end refers to.
class RequisicoesModulo : public ModuloMovimentoSession {};

// The main road's end: a stored sale deleted through the list's request leaves no row in
// any table and frees the pieces of its boxes; the pieces of another movement stay.
TEST_P(RequisicoesModulo, DeletionRemovesEveryRowAndFreesTheBoxes)
{
  const int id = VendaGravada(501);
  ASSERT_GT(id, 0);
  // found again whole, and allowed to go
  ASSERT_TRUE(Modulo->AbreMovimento(id));
  EXPECT_EQ(Modulo->TItmMov()->RecordCount(), 3);
  Modulo->VerificaPermissoesMov();
  EXPECT_TRUE(Modulo->PermiteExcluir());
  // These two pieces each match the sale in one half of the key: batch 501 but in box CX9, then
  // box CX1 but of batch 777. Freeing by batch alone or by box alone would take one of them from
  // movement 4242.
  Exec("INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, QUANTIDADE, NUMBOX, IDMOV) VALUES (1, 501, 1, 'CX9', 4242)");
  Exec("INSERT INTO ZLOTEPRDAUX (CODCOLIGADA, IDLOTE, QUANTIDADE, NUMBOX, IDMOV) VALUES (1, 777, 1, 'CX1', 4242)");
  // Makes the sale the destination of a relation, so the deletion is tried on a movement that
  // another one points to.
  Exec(
      "INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC) VALUES (1, 4242, 1, "
      ":1, 'P')",
      {id});
  // The counts before the deletion give the later zeros a meaning: without rows here, those checks
  // would pass even if nothing were deleted.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE IDMOV = :1", {id}), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZITMCAIXAMOV WHERE IDMOV = :1", {id}), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMLOTEPRD WHERE IDMOV = :1", {id}), 2);

  QStringList pedidos;
  // The handler feeds the text it received straight into ExcluiMovimento, so the request is proved
  // readable by the code that deletes, not just equal to the expected string. An empty return
  // stands for success.
  RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovExclui"),
                        [&](const THostedCall& C) {
                          pedidos << C.Params;
                          EXPECT_EQ(ExcluiMovimento(C.Params), QString());
                          return QVariant();
                        });
  SelecaoMovimentos().AddSelecao(QString::number(id));
  Modulo->ExcluiMovimentosWS();
  // Must stop the test on failure, because first() on an empty list is not valid.
  ASSERT_EQ(pedidos.size(), 1);
  EXPECT_EQ(pedidos.first(),
            QStringLiteral("<MovExcluirMovProcParams><Context><CodColigada>1</CodColigada><CodUsuario>ANA</"
                           "CodUsuario><CodSistema>T</CodSistema></Context><MovimentosAExcluir><MovimentosExcluir>"
                           "<CodColigada>1</CodColigada><IdMov>%1</IdMov><CodUsuarioLogado>ANA</CodUsuarioLogado>"
                           "<CodSistemaLogado>T</CodSistemaLogado></MovimentosExcluir></MovimentosAExcluir></"
                           "MovExcluirMovProcParams>")
                .arg(id));
  EXPECT_EQ(LinhasDoMovimento(id), 0);
  // The payment row is looked up by its own key, not by IDMOV, so it needs a check apart from the
  // movement's rows.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TPAGTO WHERE IDSEQPAGTO = 1401"), 0);
  // only the pieces in the deleted movement's boxes (batch and box together) are freed
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE IDMOV = 4242"), 2);
  // Freed means that the piece's row stays and its IDMOV becomes null: the two pieces counted for
  // the sale before are the two found here.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE IDMOV IS NULL"), 2);
  EXPECT_NE(QXSInteropX, nullptr);
}

// Two selected movements, the second of a type whose delete right the user lacks: the
// first is gone with its boxes, the second stays whole with its boxes, and the pass
// reports it with the reason.
TEST_P(RequisicoesModulo, RefusedDeletionKeepsTheMovementAndIsReported)
{
  const int primeiro = VendaGravada(501);
  Tipo(QStringLiteral("2.2.02"), {{"CODLOC", "01"}});
  // Rights to insert and change are given and no delete right is, so this type can be stored below
  // and is refused only on deletion.
  InsereDireitos(QStringLiteral("2.2.02"), {{"INCLUIR", 1}, {"ALTERAR", 1}});
  Exec("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '2.2.02', 'A', 1)");
  // The old module is destroyed before the new one is built. Assigning make_unique directly would
  // construct the second while the first still existed.
  Modulo.reset();
  Modulo = std::make_unique<TdmMovimento>();
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.02"), 1);
  Modulo->AbreMovimentos(QStringLiteral("2.2.02"), 1);
  // Uses another batch than the first sale, so the check on batch 501 further down sees the first
  // sale's pieces alone.
  const int segundo = VendaGravada(601);
  ASSERT_NE(primeiro, segundo);
  // Sums the movement's rows in six dependent tables. The header in TMOV is not part of the sum
  // and is checked separately.
  const auto linhas = [&](int Id) {
    return Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = :1", {Id}) +
           Conta("SELECT COUNT(*) FROM TTRBMOV WHERE IDMOV = :1", {Id}) +
           Conta("SELECT COUNT(*) FROM TMOVPAGTO WHERE IDMOV = :1", {Id}) +
           Conta("SELECT COUNT(*) FROM TITMLOTEPRD WHERE IDMOV = :1", {Id}) +
           Conta("SELECT COUNT(*) FROM ZITMCAIXAMOV WHERE IDMOV = :1", {Id}) +
           Conta("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE IDMOV = :1", {Id});
  };
  const int antes = linhas(segundo);
  // Items, taxes, payment, batches, boxes and pieces, in the order of the sum above: 11 rows in
  // all.
  EXPECT_EQ(antes, 3 + 1 + 1 + 2 + 2 + 2);

  // The deletable movement comes first, so the checks also show that the refusal raised for the
  // second does not undo the first deletion.
  SelecaoMovimentos().AddSelecao(QString::number(primeiro));
  SelecaoMovimentos().AddSelecao(QString::number(segundo));
  try {
    Modulo->ExcluiMovimentosWS();
    // ADD_FAILURE records the failure without leaving the test, so the database checks below still
    // run when no exception comes.
    ADD_FAILURE() << "a recusa não foi informada";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Movimento com ID %1 não foi excluído.").arg(segundo)))
        << qPrintable(e.Message());
    EXPECT_TRUE(e.Message().contains(QStringLiteral("excluir"))) << qPrintable(e.Message());
    EXPECT_FALSE(e.Message().contains(QString::number(primeiro) + QStringLiteral(" não"))) << qPrintable(e.Message());
  }
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1", {primeiro}), 0);
  // Pieces of batch 501 may remain, but none may still belong to a movement.
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZLOTEPRDAUX WHERE IDLOTE = 501 AND IDMOV IS NOT NULL"), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1", {segundo}), 1);
  EXPECT_EQ(linhas(segundo), antes);
}

// The billing request of three orders for the invoice under edit, against its text: the
// fiscal year of the invoice's date, the orders in selection order, the items' marks of
// the order type, a batch the order holds and one it does not, an item without batches,
// the invoice number by the invoice type's edit rule. After the billing form answers,
// the invoice's boxes replace those it had, the batch-quantity routine runs for it, and
// only then the success message is shown.
TEST_P(RequisicoesModulo, BillingSendsTheOrdersAndWritesTheInvoiceBoxes)
{
  // With rule 'E' the number typed in the header is sent in numeroMov; the 'M' case further down
  // sends the element empty.
  Exec("UPDATE TTMV SET EDICAONUMEROMOV = 'E' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  Tipo(QStringLiteral("2.1.01"));
  // The mark setting is read from the order type, not the invoice type. With it on, Checked
  // follows the item's FLAG: 0 gives 0, 1 gives 1 and null gives 0.
  Exec("UPDATE TTMV SET MARCARITENSFATPED = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '2.1.01'");
  Exec("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, DATAINICIAL, DATAFINAL) VALUES (1, 6, :1, :2)",
       {QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 12, 31), QTime(0, 0))});
  for (int pedido : {501, 502, 503})
    InsereMovimento(pedido, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, QUANTIDADE) VALUES (1, 501, 1, 10, 5)");
  // Order 501 holds batch 7001 and not 7002. In the request 7001 therefore carries IdMov 501,
  // while 7002 carries -1.
  Exec("INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 501, 1, 7001, 3)");

  Modulo->SetModoOperacao(TMovimentoServico::moFaturamentoPedidos);
  CodTmvOrigemFat = QStringLiteral("2.1.01");
  // Deliberately not in numeric order: the ids must reach the request as 502, 501, 503, and 502 is
  // the order the invoice is later related to.
  for (const char* s : {"502", "501", "503"})
    SelecaoMovimentos().AddSelecao(QString::fromLatin1(s));
  Modulo->TMov()->Insert();
  Cab("NUMEROMOV")->SetAsString(QStringLiteral("000777"));
  Cab("SERIE")->SetAsString(QStringLiteral("A"));
  Cab("DATAEMISSAO")->SetAsDateTime(QDateTime(QDate(2024, 7, 1), QTime(0, 0)));
  // DATAEXTRA2 is left unset, and the request then carries 1899-12-30, the zero date of TDateTime.
  Cab("DATAEXTRA1")->SetAsDateTime(QDateTime(QDate(2024, 7, 5), QTime(0, 0)));
  Cab("CODTDO")->SetAsString(QStringLiteral("NF"));
  Cab("CHAVEACESSONFE")->SetAsString(QStringLiteral("32240700000000000000550010000007771000007770"));
  Cab("CODCPG")->SetAsString(QStringLiteral("001"));
  Modulo->cdsHSTMOV()->First();
  Modulo->cdsHSTMOV()->Edit();
  // The angle brackets check that free text is escaped: they must arrive as &lt; and &gt; or the
  // request would not be well-formed XML.
  Modulo->cdsHSTMOV()->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(QStringLiteral("Pedidos <julho>"));
  Modulo->cdsHSTMOV()->Post();
  struct TItemFat {
    int Pedido, Origem;
    double Quantidade;
    QVariant Flag;
  };
  // Pedido and Origem name the order and the item within it that the invoice item comes from; the
  // request sends these as IdMov and NSeqItmMov, not the invoice item's own sequence.
  for (const TItemFat& i : {TItemFat{502, 3, 4, 0}, TItemFat{501, 1, 2.5, 1}, TItemFat{503, 2, 1, QVariant()}}) {
    NovoItem(10, i.Quantidade, 10);
    // Edit works on the current record, so this relies on NovoItem leaving the cursor on the item
    // it has just added.
    Modulo->TItmMov()->Edit();
    Item("IDINTEGRACAO")->SetAsInteger(i.Pedido);
    Item("NSEQORIGEM")->SetAsInteger(i.Origem);
    Item("FLAG")->SetValue(i.Flag);
    Modulo->TItmMov()->Post();
  }
  // Sequence 2 is the invoice item taken from order 501, item 1, so its batches go out with
  // NSeqItmMov 1. Their quantities, 1.5 and 1, add up to the item's 2.5.
  const int seqComLotes = 2;
  NovoLote(seqComLotes, 7001, 1.5);
  NovoLote(seqComLotes, 7002, 1);
  NovaCaixa(seqComLotes, 7001, QStringLiteral("CX1"));
  NovaCaixa(seqComLotes, 7002, QStringLiteral("CX2"));

  // The whole text is compared, so element order counts as well. Items without batches have no
  // listaItemLote element, and dataBase is the current day, filled in at run time.
  const QString esperado =
      QStringLiteral(
          "<MovFaturamentoProcParams><Context><CodColigada>1</CodColigada><CodUsuario>ANA</CodUsuario><CodSistema>T</"
          "CodSistema></Context><AutorizaGeracaoFinanceiro>true</AutorizaGeracaoFinanceiro>"
          "<AutorizaGeracaoFinanceiroBloqueado>true</AutorizaGeracaoFinanceiroBloqueado><movCopiaFatPar>"
          "<CodColigada>1</CodColigada><CodSistema>T</CodSistema><CodTmvDestino>2.2.01</CodTmvDestino>"
          "<CodTmvOrigem>2.1.01</CodTmvOrigem><CodUsuario>ANA</CodUsuario><GrupoFaturamento />"
          "<IdExercicioFiscal>6</IdExercicioFiscal><IdMov "
          "xmlns:a=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\"><a:int>502</a:int><a:int>501</"
          "a:int><a:int>503</a:int></IdMov><Serie>A</Serie><DataExtra1>2024-07-05</DataExtra1>"
          "<DataExtra2>1899-12-30</DataExtra2><CodTipoDocumento>NF</CodTipoDocumento>"
          "<ChaveAcessoNFe>32240700000000000000550010000007771000007770</ChaveAcessoNFe>"
          "<CodCondicaoPagamento>001</CodCondicaoPagamento><Historico>Pedidos &lt;julho&gt;</Historico>"
          "<TipoFaturamento>1</TipoFaturamento><dataBase>%1</dataBase>"
          "<efeitoPedidoFatAutomatico>2</efeitoPedidoFatAutomatico><listaMovItemFatAutomatico>"
          "<MovItemFatAutomatico><Checked>0</Checked><CodColigada>1</CodColigada><IdMov>502</IdMov>"
          "<NSeqItmMov>3</NSeqItmMov><Quantidade>4</Quantidade></MovItemFatAutomatico>"
          "<MovItemFatAutomatico><Checked>1</Checked><CodColigada>1</CodColigada><IdMov>501</IdMov>"
          "<NSeqItmMov>1</NSeqItmMov><Quantidade>2.5</Quantidade><listaItemLote><MovItemLoteFatAutomatico>"
          "<CodColigada>1</CodColigada><IdLote>7001</IdLote><IdMov>501</IdMov><NSeqItmMov>1</NSeqItmMov>"
          "<Quantidade>1.5</Quantidade></MovItemLoteFatAutomatico><MovItemLoteFatAutomatico>"
          "<CodColigada>1</CodColigada><IdLote>7002</IdLote><IdMov>-1</IdMov><NSeqItmMov>1</NSeqItmMov>"
          "<Quantidade>1</Quantidade></MovItemLoteFatAutomatico></listaItemLote></MovItemFatAutomatico>"
          "<MovItemFatAutomatico><Checked>0</Checked><CodColigada>1</CodColigada><IdMov>503</IdMov>"
          "<NSeqItmMov>2</NSeqItmMov><Quantidade>1</Quantidade></MovItemFatAutomatico>"
          "</listaMovItemFatAutomatico><numeroMov>000777</numeroMov><realizaBaixaPedido>true</realizaBaixaPedido>"
          "</movCopiaFatPar></MovFaturamentoProcParams>")
          .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  EXPECT_EQ(Modulo->MontaRequisicaoFaturamento(SelecaoMovimentos()), esperado);

  // another invoice type numbers by itself: no number is sent
  Exec("UPDATE TTMV SET EDICAONUMEROMOV = 'M' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");
  EXPECT_TRUE(
      Modulo->MontaRequisicaoFaturamento(SelecaoMovimentos()).contains(QStringLiteral("<numeroMov></numeroMov>")));
  // The rule is put back because the request sent by Salvar below is compared with the same
  // expected text, number included.
  Exec("UPDATE TTMV SET EDICAONUMEROMOV = 'E' WHERE CODCOLIGADA = 1 AND CODTMV = '2.2.01'");

  // the billing form makes invoice 900 from the first order, with a box of its own
  QString recebido;
  RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovFatura"),
                        [&](const THostedCall& C) {
                          recebido = C.Params;
                          InsereMovimento(900, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}});
                          Exec(
                              "INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, "
                              "TIPORELAC) VALUES (1, 502, 1, 900, 'P')");
                          // This box has the same batch and number as one in the invoice under
                          // edit. If the module added its boxes without removing this one, the
                          // later counts would be 3 and 2 instead of 2 and 1.
                          Exec(
                              "INSERT INTO ZITMCAIXAMOV (CODCOLIGADA, IDMOV, IDLOTE, CAIXA) VALUES (1, 900, 7001, "
                              "'CX1')");
                          // The outcome travels through a result named after the user, not through
                          // the handler's return value, which stays empty.
                          WriteHostedResult(ArquivoRetornoFaturamento(C.CodUsuario), QStringLiteral("900"));
                          return QVariant();
                        });
  qxui::Script dialogos;
  // Starts at -1 so that the expected 0 proves two things: the routine ran, and no message had
  // been shown by then.
  int mensagensNoAcerto = -1;
  RegisterStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE"), [&](TDatabase&, const QString&, QList<TSqlValue>& P) {
    EXPECT_EQ(P.value(0).Value.toInt(), 900);
    mensagensNoAcerto = dialogos.Shown().size();
    // The routine fails on purpose. Salvar must still finish, keep the boxes and show the success
    // message.
    throw Exception(QStringLiteral("lote bloqueado"));
  });
  dialogos.Answer(mrOk, QStringLiteral("Movimento(s) Faturado(s) com Sucesso !"));
  Modulo->Salvar();
  EXPECT_EQ(recebido, esperado);
  EXPECT_EQ(IdMovFaturado, 900);
  EXPECT_EQ(mensagensNoAcerto, 0);
  EXPECT_EQ(dialogos.Shown().size(), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZITMCAIXAMOV WHERE IDMOV = 900"), 2);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZITMCAIXAMOV WHERE IDMOV = 900 AND IDLOTE = 7001 AND CAIXA = 'CX1'"), 1);
  // The box was added with batch and number only; the product id 10 comes from the invoice item it
  // belongs to.
  EXPECT_EQ(Conta("SELECT IDPRD FROM ZITMCAIXAMOV WHERE IDMOV = 900 AND CAIXA = 'CX2'"), 10);
  // the invoice itself comes from the billing form, not from the cached header
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TMOV WHERE CODTMV = '2.2.01'"), 1);
  // After billing, the module must take over the id made by the form, both as the stored id and in
  // the open header.
  EXPECT_EQ(Modulo->IdMovGravado(), 900);
  EXPECT_EQ(Cab("IDMOV")->AsInteger(), 900);
}

// Billing failures raise, write no boxes, keep the last invoice and show no success: an
// outcome longer than 11 characters, a form that writes no result, and an invoice that
// no order relation points to.
TEST_P(RequisicoesModulo, FailedBillingWritesNothingAndSaysWhy)
{
  Tipo(QStringLiteral("2.1.01"));
  Exec("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, DATAINICIAL, DATAFINAL) VALUES (1, 6, :1, :2)",
       {QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2024, 12, 31), QTime(0, 0))});
  InsereMovimento(501, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}});
  CodTmvOrigemFat = QStringLiteral("2.1.01");
  SelecaoMovimentos().AddSelecao(QStringLiteral("501"));
  struct Caso {
    const char* Resultado;  // nullptr: no result file
    const char* Mensagem;
  };
  // The second case follows one that wrote a result, so its message also shows that an earlier
  // outcome is not read again. In the third, "900" passes the length check but no relation leads
  // from order 501 to an invoice.
  for (const Caso& c :
       {Caso{"123456789012", "Erro Webservice: 123456789012"},
        Caso{nullptr, "Erro Webservice: o resultado do faturamento não foi encontrado."},
        Caso{"900", "Faturamento: o movimento gerado a partir do movimento com ID 501 não foi encontrado."}}) {
    // Set again in each round, so a changed value can be told from the last invoice being kept.
    IdMovFaturado = 77;
    RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovFatura"),
                          [&](const THostedCall& C) {
                            if (c.Resultado)
                              WriteHostedResult(ArquivoRetornoFaturamento(C.CodUsuario),
                                                QString::fromUtf8(c.Resultado));
                            return QVariant();
                          });
    bool acerto = false;
    RegisterStoredProc(QStringLiteral("SP_ACERTAQTDLOTERECORTE"),
                       [&](TDatabase&, const QString&, QList<TSqlValue>&) { acerto = true; });
    qxui::Script dialogos;
    Modulo->TMov()->Insert();
    Cab("DATAEMISSAO")->SetAsDateTime(QDateTime(QDate(2024, 7, 1), QTime(0, 0)));
    NovoItem(10, 1, 10);
    // A box waits in the invoice under edit; without it, finding no stored boxes afterwards would
    // prove nothing.
    NovaCaixa(1, 7001, QStringLiteral("CX1"));
    try {
      Modulo->FaturaMovimentosWS(SelecaoMovimentos());
      ADD_FAILURE() << "o faturamento foi aceito: " << c.Mensagem;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(c.Mensagem));
    }
    EXPECT_EQ(dialogos.Shown().size(), 0);
    EXPECT_FALSE(acerto);
    EXPECT_EQ(IdMovFaturado, 77);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZITMCAIXAMOV"), 0);
    // Drops the unsaved header with its item and box, so the next round's Insert starts from a new
    // invoice.
    Modulo->Cancelar();
  }
  // an invoice date outside every fiscal year sends nothing
  bool enviado = false;
  // Also takes the place of the last round's handler, which refers to variables that ended with
  // the loop.
  RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmMovFatura"), [&](const THostedCall&) {
    enviado = true;
    return QVariant();
  });
  Modulo->TMov()->Insert();
  // The one fiscal year stored ends on 2024-12-31, so no year covers this date.
  Cab("DATAEMISSAO")->SetAsDateTime(QDateTime(QDate(2025, 7, 1), QTime(0, 0)));
  try {
    Modulo->FaturaMovimentosWS(SelecaoMovimentos());
    ADD_FAILURE() << "sem exercício";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Exercício fiscal não encontrado."));
  }
  // The fiscal year must be looked up before the form is called: the error alone would not show
  // that nothing was sent.
  EXPECT_FALSE(enviado);
  Modulo->Cancelar();
}

// TEST_P bodies run only through an instantiation of their suite, so removing this would leave the
// tests above unrun.
QX_INSTANTIATE_DB_TEST(RequisicoesModulo);

}  // namespace
