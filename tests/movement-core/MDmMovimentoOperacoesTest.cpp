#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDServicosOutrosModulos.h"
#include "MDdmLookMov.h"
#include "MDmMovimento.h"
#include "MovServiceFixture.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "ReferenciaFixture.h"
#include "UiScript.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

// A movement data module over sales of type 2.2.01, branch 1: movements 10, 11 and 12,
// and movement 20 with three items of product 10 and two of product 11.
class MovimentoOperacoes : public MovServiceSession {
protected:
  void SetUp() override
  {
    MovServiceSession::SetUp();
    // a working day: a new payment falls due on it without asking
    QXSApplication()->SetDataBase(QDate(2024, 6, 11));
    Tipo(QStringLiteral("2.2.01"), {{"CODLOC", "01"}, {"USARAPROVACAO", 1}});
    TodosDireitos(QStringLiteral("2.2.01"));
    for (int p : {10, 11})
      Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD) VALUES (1, :1)", {p});
    for (int id : {10, 11, 12, 20})
      InsereMovimento(id, QStringLiteral("2.2.01"), {{"CODFILIAL", 1}, {"CODLOC", "01"}});
    const struct {
      int Seq, IdPrd;
      double Quantidade, Preco;
    } itens[] = {{1, 10, 1, 5}, {2, 10, 2, 5}, {3, 10, 3, 5}, {4, 11, 1, 5}, {5, 11, 1, 6}};
    for (const auto& i : itens)
      Exec(
          "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
          "CODUND) VALUES (1, 20, :1, :2, :3, :4, :5, 'M2')",
          {i.Seq, i.Seq, i.IdPrd, i.Quantidade, i.Preco});
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  }
  void TearDown() override
  {
    Modulo.reset();
    CloseSharedDataSets();
    LimpaCachesModulo();
    MovServiceSession::TearDown();
  }

  TField* Cab(const char* Nome) const { return Modulo->TMov()->FieldByName(QLatin1String(Nome)); }
  TDataSet* Ds(const char* Nome) const { return Modulo->DataSetPorNome(QLatin1String(Nome)); }
  // The IDMOVs of the open header, in order.
  QList<int> Abertos() const
  {
    QList<int> r;
    TDataSet* cab = Modulo->TMov();
    for (cab->First(); !cab->Eof(); cab->Next())
      r << Cab("IDMOV")->AsInteger();
    return r;
  }
  // Every item of the movement: NSEQITMMOV and quantity.
  QString Itens() const
  {
    QStringList r;
    TDataSet* i = Modulo->TItmMov();
    for (i->First(); !i->Eof(); i->Next())
      r << QStringLiteral("%1:%2")
               .arg(i->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger())
               .arg(i->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat());
    return r.join(u' ');
  }
  int Conta(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, 0).toInt();
  }

  std::unique_ptr<TdmMovimento> Modulo;
};

// The approval filter narrows the list on the condition saved by its first call; a second
// call keeps that condition, and restoring returns to the list as it was.
TEST_P(MovimentoOperacoes, ApprovalFilterKeepsTheFirstSavedCondition)
{
  Exec("INSERT INTO TMOVAPROVA (CODCOLIGADA, IDMOV) VALUES (1, 11)");
  Exec("INSERT INTO TMOVAPROVA (CODCOLIGADA, IDMOV) VALUES (1, 10)");
  Exec("INSERT INTO TMOVATEND (CODCOLIGADA, IDMOV, CODATENDIMENTO) VALUES (1, 12, 5)");
  Exec("INSERT INTO HATENDIMENTOEXT (CODCOLIGADA, CODATENDIMENTO, CODSTATUS) VALUES (1, 5, 'A')");
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, true, QStringLiteral("TMOV.IDMOV >= 11"));
  EXPECT_EQ(Abertos(), (QList<int>{11, 12, 20}));
  const struct {
    int Tipo;
    QList<int> Ids;
  } casos[] = {{1, {11}}, {0, {12, 20}}, {2, {12}}, {7, {11, 12, 20}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    Modulo->FiltraAprovacao(c.Tipo);
    EXPECT_EQ(Abertos(), c.Ids);
  }
  Modulo->RestauraFiltro();
  EXPECT_EQ(Abertos(), (QList<int>{11, 12, 20}));
  EXPECT_EQ(Modulo->GetFiltroMov(), QStringLiteral("TMOV.IDMOV >= 11"));
  // after the restore a new approval filter saves the condition again
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, true, QStringLiteral("TMOV.IDMOV <= 11"));
  Modulo->FiltraAprovacao(0);
  EXPECT_EQ(Abertos(), QList<int>{});
  Modulo->RestauraFiltro();
  EXPECT_EQ(Abertos(), (QList<int>{10, 11}));
}

// Without a condition the list holds every movement of the type and branch.
TEST_P(MovimentoOperacoes, OpeningWithoutConditionListsTheTypeAndBranch)
{
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, true, QString());
  EXPECT_EQ(Abertos(), (QList<int>{10, 11, 12, 20}));
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, true, QStringLiteral("  "));
  EXPECT_EQ(Abertos().size(), 4);
}

// The TMOV columns of the ORDER BY; an ordering equal to the current one reopens nothing;
// one the query refuses leaves the old one.
TEST_P(MovimentoOperacoes, OrderingOfTheHeader)
{
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, true, QStringLiteral("TMOV.IDMOV >= 11"));
  TDataSet* cab = Modulo->TMov();
  int aberturas = 0;
  const TDataSetNotifyEvent aberto = cab->AfterOpen;
  cab->AfterOpen = [&, aberto](TDataSet* D) {
    ++aberturas;
    aberto(D);
  };
  Modulo->SetOrdenacao(cab, QStringLiteral("TMOV.NUMEROMOV DESC;TMOV.IDMOV"));
  EXPECT_EQ(aberturas, 1);
  EXPECT_EQ(Abertos(), (QList<int>{20, 12, 11}));
  QString ordem;
  Modulo->GetOrdenacao(cab, ordem);
  EXPECT_EQ(ordem, QStringLiteral("TMOV.NUMEROMOV DESC;TMOV.IDMOV"));
  Modulo->SetOrdenacao(cab, QStringLiteral("TMOV.NUMEROMOV DESC;TMOV.IDMOV"));
  EXPECT_EQ(aberturas, 1);
  // a column the statement does not know: the old ordering stays, silently
  Modulo->SetOrdenacao(cab, QStringLiteral("FCFOX.NOME"));
  EXPECT_TRUE(cab->Active());
  EXPECT_EQ(Abertos(), (QList<int>{20, 12, 11}));
  Modulo->GetOrdenacao(cab, ordem);
  EXPECT_EQ(ordem, QStringLiteral("TMOV.NUMEROMOV DESC;TMOV.IDMOV"));

  cab->Close();
  const struct {
    const char* Ordem;
    const char* Campos;
  } casos[] = {{"TMOV.NUMEROMOV;FCFO.NOME;TMOV.DATAEMISSAO", "TMOV.NUMEROMOV,TMOV.DATAEMISSAO"},
               {"FCFO.NOME", ""},
               {"TMOV.IDMOV", "TMOV.IDMOV"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Ordem);
    SetSQLOrderBy(cab, QString::fromLatin1(c.Ordem));
    QString campos = QStringLiteral("x");
    Modulo->ListaCamposTMov(campos);
    EXPECT_EQ(campos, QString::fromLatin1(c.Campos));
  }
}

// The list's filter row opens the movements of its type and branch with the condition;
// reopening stays on the movement; the messages of the header come from their codes.
TEST_P(MovimentoOperacoes, FilterRowReopenAndMessages)
{
  Exec("INSERT INTO TMEN (CODCOLIGADA, CODMEN, DESCRICAOMEMO) VALUES (1, 'M1', 'Mercadoria sujeita a conferência')");
  Exec("UPDATE TMOV SET CODMEN = 'M1', CODMEN2 = 'M9' WHERE IDMOV = 12");
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, true, QStringLiteral("TMOV.IDMOV >= 11"));
  Modulo->IniciaFiltro();
  EXPECT_EQ(Modulo->cdsFiltroMovimento()->FieldByName(QStringLiteral("CODTMV"))->AsString(), QStringLiteral("2.2.01"));
  EXPECT_EQ(Modulo->cdsFiltroMovimento()->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 1);
  Modulo->FiltraPorCodigo(QStringLiteral("TMOV.IDMOV IN (12, 20)"));
  Modulo->CancelaFiltro();
  EXPECT_EQ(Abertos(), (QList<int>{12, 20}));
  ASSERT_TRUE(Modulo->TMov()->Locate(QStringLiteral("IDMOV"), 12));
  Exec("UPDATE TMOV SET OBSERVACAO = 'alterado' WHERE IDMOV = 12");
  Modulo->AtualizaMov();
  EXPECT_EQ(Cab("IDMOV")->AsInteger(), 12);
  EXPECT_EQ(Cab("OBSERVACAO")->AsString(), QStringLiteral("alterado"));
  EXPECT_EQ(Abertos().size(), 2);
  Modulo->TMov()->Locate(QStringLiteral("IDMOV"), 12);
  QString texto;
  Modulo->DescricaoMensagem(texto);
  EXPECT_EQ(texto, QStringLiteral("Mercadoria sujeita a conferência"));
  Modulo->DescricaoMensagem2(texto);
  EXPECT_EQ(texto, QString());
  EXPECT_FALSE(Modulo->TemPagamentos());
  Modulo->TipoProdutoTexto(QStringLiteral("S"), texto);
  EXPECT_EQ(texto, QStringLiteral("Serviço"));
}

// Merging repeated products: the first item of each group takes the group's quantity;
// an item that came from an order leaves the kept item related to that order's item,
// written with the save, so that a cancelled edit leaves no relation.
TEST_P(MovimentoOperacoes, MergedItemsKeepTheirOriginOnlyWhenSaved)
{
  Exec(
      "INSERT INTO TITMMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, "
      "NSEQITMMOVDESTINO) VALUES (1, 90, 4, 1, 20, 2)");
  const QString relacao = QStringLiteral(
      "SELECT COUNT(*) FROM TITMMOVRELAC WHERE IDMOVORIGEM = 90 AND NSEQITMMOVORIGEM = 4 AND IDMOVDESTINO = 20 AND "
      "NSEQITMMOVDESTINO = 1 AND CODCOLDESTINO = 1 AND CODCOLORIGEM = 1");
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, true, QStringLiteral("TMOV.IDMOV = 20"));
  Modulo->SetModoOperacao(TMovimentoServico::moInterno);
  Modulo->AgrupaItensRepetidos();
  EXPECT_EQ(Itens(), QStringLiteral("1:6 4:2"));
  EXPECT_EQ(Conta(relacao), 0);
  Modulo->Cancelar();
  EXPECT_EQ(Conta(relacao), 0);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM TITMMOV WHERE IDMOV = 20"), 5);

  Modulo->AgrupaItensRepetidos();
  Modulo->Salvar();
  EXPECT_EQ(Conta(relacao), 1);
  EXPECT_EQ(qxtest::SelectAll(*Db, QStringLiteral("SELECT NSEQITMMOV, QUANTIDADE FROM TITMMOV WHERE IDMOV = 20 ORDER "
                                                  "BY NSEQITMMOV")),
            (QList<QVariantList>{{1, 6}, {4, 2}}));

  // with ITEMREPETIDO the price keeps items apart
  Exec("DELETE FROM TITMMOV WHERE IDMOV = 20 AND NSEQITMMOV = 4");
  Exec(
      "INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, PRECOUNITARIO, "
      "CODUND) VALUES (1, 20, 4, 2, 11, 1, 5, 'M2'), (1, 20, 5, 3, 11, 1, 6, 'M2'), (1, 20, 6, 4, 11, 2, 5, 'M2')");
  AtualizaTipo(QStringLiteral("ITEMREPETIDO = 1"), QStringLiteral("2.2.01"));
  Modulo.reset();
  LimpaCachesModulo();
  Modulo = std::make_unique<TdmMovimento>();
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, true, QStringLiteral("TMOV.IDMOV = 20"));
  Modulo->AgrupaItensRepetidos();
  EXPECT_EQ(Itens(), QStringLiteral("1:6 4:3 5:1"));
}

QX_INSTANTIATE_DB_TEST(MovimentoOperacoes);

// The satellites of movement 20 opened by the module.
class MovimentoSatelites : public MovimentoOperacoes {
protected:
  void SetUp() override
  {
    MovimentoOperacoes::SetUp();
    ASSERT_TRUE(Modulo->AbreMovimento(20));
  }
  // Posts the dataset; the message of the refusal, if any, with the row cancelled.
  static QString Grava(TDataSet* D)
  {
    const QString erro = Erro([&] { D->Post(); });
    if (D->State() != dsBrowse)
      D->Cancel();
    return erro;
  }
};

// Attachments of the header and of an item draw their ids from one counter of every
// company; the picture goes in and out of the database byte for byte.
TEST_P(MovimentoSatelites, AttachmentsShareOneCounter)
{
  const QByteArray imagem("\xff\xd8\x00\x01jpeg\x00\xff\xd9", 12);
  TDataSet* anexo = Ds("qAnexo");
  anexo->Append();
  anexo->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Bloco na pedreira"));
  anexo->FieldByName(QStringLiteral("IMAGEM"))->SetValue(imagem);
  anexo->Post();
  ASSERT_TRUE(Modulo->LocalizaItem(20, 3));
  TDataSet* itmAnexo = Ds("qItmAnexo");
  itmAnexo->Append();
  itmAnexo->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("Chapa polida"));
  itmAnexo->Post();
  anexo->ApplyUpdates();
  itmAnexo->ApplyUpdates();
  const QList<QVariantList> linhas =
      qxtest::SelectAll(*Db,
                        QStringLiteral("SELECT ID, NSEQITMMOV, CODCOLIGADA, IDMOV, USUARIO FROM ZANEXOS ORDER BY ID"));
  ASSERT_EQ(linhas.size(), 2);
  EXPECT_EQ(linhas[1].value(0).toInt(), linhas[0].value(0).toInt() + 1);
  EXPECT_EQ(linhas[0].mid(1), (QVariantList{0, 1, 20, "ANA"}));
  EXPECT_EQ(linhas[1].mid(1), (QVariantList{3, 1, 20, "ANA"}));
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT IMAGEM FROM ZANEXOS WHERE NSEQITMMOV = 0"), {}, QVariant())
                .toByteArray(),
            imagem);
}

// A fiscal record keeps its export fields only for exits abroad and its import fields
// only for entries from abroad.
TEST_P(MovimentoSatelites, FiscalRecordKeepsForeignTradeFieldsByNature)
{
  const struct {
    int IdNat;
    const char* CodNat;
    bool Exportacao, Importacao;
  } casos[] = {{1, "5.102", false, false}, {2, "7.101", true, false}, {3, "3.101", false, true}};
  Exec("INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO) VALUES (1, 1)");
  for (const auto& c : casos)
    Exec(
        "INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, ID_EXERCICIO, TIPOMOVIMENTO, ORIGEMDESTINO) VALUES "
        "(1, :1, :2, 1, 'S', 'D')",
        {c.IdNat, QString::fromLatin1(c.CodNat)});
  TDataSet* fiscal = Ds("TMovFiscal");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.CodNat);
    Modulo->TMov()->Edit();
    Cab("IDNAT")->SetAsInteger(c.IdNat);
    fiscal->Append();
    EXPECT_EQ(fiscal->FieldByName(QStringLiteral("OPERACAOPRESENCIAL"))->AsInteger(), 0);
    fiscal->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    fiscal->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(20);
    fiscal->FieldByName(QStringLiteral("DECLARACAOEXPORTACAO"))->SetAsString(QStringLiteral("DE-1"));
    fiscal->FieldByName(QStringLiteral("DATAAVERBACAO"))->SetAsDateTime(QDateTime(QDate(2024, 6, 1), QTime()));
    fiscal->FieldByName(QStringLiteral("DECLARACAOIMPORTACAO"))->SetAsString(QStringLiteral("DI-1"));
    fiscal->FieldByName(QStringLiteral("DATADI"))->SetAsDateTime(QDateTime(QDate(2024, 6, 2), QTime()));
    fiscal->Post();
    EXPECT_EQ(!fiscal->FieldByName(QStringLiteral("DECLARACAOEXPORTACAO"))->IsNull(), c.Exportacao);
    EXPECT_EQ(!fiscal->FieldByName(QStringLiteral("DATAAVERBACAO"))->IsNull(), c.Exportacao);
    EXPECT_EQ(!fiscal->FieldByName(QStringLiteral("DECLARACAOIMPORTACAO"))->IsNull(), c.Importacao);
    EXPECT_EQ(!fiscal->FieldByName(QStringLiteral("DATADI"))->IsNull(), c.Importacao);
    Modulo->Cancelar();
  }
}

// Taxpayer numbers of other parties' invoices and of the transport: valid company and
// person numbers pass (formatted), wrong check digits are refused.
TEST_P(MovimentoSatelites, TaxpayerNumbersAreChecked)
{
  TDataSet* nf = Ds("TNFTerceiros");
  const struct {
    const char* Numero;
    const char* Erro;
  } casos[] = {{"11222333000181", ""},
               {"11.222.333/0001-82", "CGC/CEI/CPF inválido."},
               {"52998224725", ""},
               {"529.982.247-24", "CGC/CEI/CPF inválido."},
               {"", "CGC/CEI/CPF inválido."}};
  int id = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Numero);
    nf->Append();
    EXPECT_GT(nf->FieldByName(QStringLiteral("IDNFTERCEIROS"))->AsInteger(), id);
    id = nf->FieldByName(QStringLiteral("IDNFTERCEIROS"))->AsInteger();
    EXPECT_EQ(nf->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 20);
    nf->FieldByName(QStringLiteral("CNPJCPFCEI"))->SetAsString(QString::fromLatin1(c.Numero));
    EXPECT_EQ(Grava(nf), QString::fromUtf8(c.Erro));
  }
  nf->First();
  EXPECT_EQ(nf->FieldByName(QStringLiteral("CNPJCPFCEI"))->AsString(), QStringLiteral("11.222.333/0001-81"));

  TDataSet* transp = Ds("TMovTransp");
  transp->Append();
  transp->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  transp->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(20);
  EXPECT_EQ(Erro([&] {
              transp->FieldByName(QStringLiteral("CNPJCPFCOLETA"))->SetAsString(QStringLiteral("11222333000182"));
            }),
            QStringLiteral("CGC/CPF de Coleta inválido."));
  EXPECT_EQ(Erro([&] {
              transp->FieldByName(QStringLiteral("CNPJCPFENTREGA"))->SetAsString(QStringLiteral("52998224724"));
            }),
            QStringLiteral("CGC/CPF de Entrega inválido."));
  transp->FieldByName(QStringLiteral("CNPJCPFCOLETA"))->SetAsString(QStringLiteral("11.222.333/0001-81"));
  transp->FieldByName(QStringLiteral("CNPJCPFENTREGA"))->SetAsString(QStringLiteral("529.982.247-25"));
  EXPECT_EQ(Grava(transp), QString());
}

// Accounting lines: no negative value, no cost centre that takes no postings; a line
// without a cost centre is accepted.
TEST_P(MovimentoSatelites, AccountingLineChecks)
{
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, PERMITELANC) VALUES (1, '1.001', '1', 'F')");
  Exec("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, CODREDUZIDO, PERMITELANC) VALUES (1, '1.002', '2', 'T')");
  const struct {
    const char* Conjunto;
    double Valor;
    const char* CCusto;
    const char* Erro;
  } casos[] = {{"TMovContDeb", -0.01, nullptr, "Valor do lançamento contábil não pode ser menor do que zero."},
               {"TMovContDeb", 0, nullptr, ""},
               {"TMovContCred", 10, "1.001", "Centro de Custo selecionado não permite lançamentos!"},
               {"TMovContCred", 10, "1.002", ""}};
  int id = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Valor);
    TDataSet* d = Ds(c.Conjunto);
    d->Append();
    d->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    d->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(20);
    d->FieldByName(QStringLiteral("IDMOVCONT"))->SetAsInteger(++id);
    d->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(c.Valor);
    if (c.CCusto)
      d->FieldByName(QStringLiteral("CODCCUSTO"))->SetAsString(QString::fromLatin1(c.CCusto));
    EXPECT_EQ(Grava(d), QString::fromUtf8(c.Erro));
  }
}

// Reversed (inactive) accounting lines are neither listed nor touched by the movement's
// save; a line added to either side is stored active on its side and listed again.
TEST_P(MovimentoSatelites, InactiveAccountingLinesStayOutOfTheMovement)
{
  Exec(
      "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, ATIVO) VALUES "
      "(1, 20, 1, 1, 1, '1.1', 10, 1), (1, 20, 2, 1, 1, '1.1', 30, 0), (1, 20, 3, 2, 1, '2.1', 10, 1), "
      "(1, 20, 4, 2, 1, '2.1', 30, 0)");
  Exec(
      "INSERT INTO ZMOVRAT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTAGER, CODCONTAGER, VALOR) VALUES "
      "(1, 20, 1, 1, 1, '01.01', 10), (1, 20, 2, 1, 1, '01.01', 30)");
  ASSERT_TRUE(Modulo->AbreMovimento(20));
  const auto ids = [this](const char* Conjunto) {
    QList<int> r;
    TDataSet* d = Ds(Conjunto);
    for (d->First(); !d->Eof(); d->Next())
      r << d->FieldByName(QStringLiteral("IDMOVCONT"))->AsInteger();
    return r;
  };
  EXPECT_EQ(ids("TMovContDeb"), QList<int>{1});
  EXPECT_EQ(ids("TMovContCred"), QList<int>{3});
  EXPECT_EQ(ids("TMovContRat"), QList<int>{1});

  // outside ordinary entry the lines are stored with the movement
  Modulo->SetModoOperacao(TMovimentoServico::moProcessamento);
  Modulo->TMov()->Edit();
  TDataSet* deb = Ds("TMovContDeb");
  deb->First();
  deb->Edit();
  deb->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(12);
  deb->Post();
  const struct {
    const char* Conjunto;
    int Id;
  } novas[] = {{"TMovContDeb", 5}, {"TMovContCred", 6}};
  for (const auto& n : novas) {
    TDataSet* d = Ds(n.Conjunto);
    d->Append();
    d->FieldByName(QStringLiteral("IDMOVCONT"))->SetAsInteger(n.Id);
    d->FieldByName(QStringLiteral("CODCOLCONTA"))->SetAsInteger(1);
    d->FieldByName(QStringLiteral("CODCONTA"))->SetAsString(QStringLiteral("3.1"));
    d->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(2);
    d->Post();
  }
  TDataSet* cred = Ds("TMovContCred");
  ASSERT_TRUE(cred->Locate(QStringLiteral("IDMOVCONT"), 3));
  cred->Delete();
  Modulo->Salvar();
  EXPECT_EQ(qxtest::SelectAll(*Db, QStringLiteral("SELECT IDMOVCONT, IDMOV, TIPO, VALOR, ATIVO FROM ZMOVCONT WHERE "
                                                  "CODCOLIGADA = 1 ORDER BY IDMOVCONT")),
            (QList<QVariantList>{
                {1, 20, 1, 12, 1}, {2, 20, 1, 30, 0}, {4, 20, 2, 30, 0}, {5, 20, 1, 2, 1}, {6, 20, 2, 2, 1}}));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM ZMOVRAT WHERE IDMOVCONT = 2"), 1);

  ASSERT_TRUE(Modulo->AbreMovimento(20));
  EXPECT_EQ(ids("TMovContDeb"), (QList<int>{1, 5}));
  EXPECT_EQ(ids("TMovContCred"), QList<int>{6});
  EXPECT_EQ(ids("TMovContRat"), QList<int>{1});
}

// Revisions are written at once, outside the movement's save, under an identity the
// database gives; a cancelled movement keeps them, a deleted revision goes at once.
TEST_P(MovimentoSatelites, RevisionsAreWrittenAtOnce)
{
  TDataSet* rev = Ds("qRevisao");
  for (const char* r : {"A", "B"}) {
    rev->Append();
    rev->FieldByName(QStringLiteral("REVISAO"))->SetAsString(QString::fromLatin1(r));
    rev->Post();
  }
  Modulo->Cancelar();
  EXPECT_EQ(qxtest::SelectAll(*Db, QStringLiteral("SELECT REVISAO, USUARIO, IDMOV FROM ZMOVREVISAO ORDER BY ID")),
            (QList<QVariantList>{{"A", "ANA", 20}, {"B", "ANA", 20}}));
  ASSERT_TRUE(rev->Locate(QStringLiteral("REVISAO"), QStringLiteral("A")));
  EXPECT_FALSE(rev->FieldByName(QStringLiteral("ID"))->IsNull());
  rev->Delete();
  EXPECT_EQ(qxtest::SelectAll(*Db, QStringLiteral("SELECT REVISAO FROM ZMOVREVISAO")), (QList<QVariantList>{{"B"}}));
}

// New satellite rows take the keys of the header or of the current item.
TEST_P(MovimentoSatelites, NewRowsTakeTheirKeys)
{
  ASSERT_TRUE(Modulo->LocalizaItem(20, 3));
  const struct {
    const char* Conjunto;
    QMap<QString, QVariant> Valores;
  } casos[] = {
      {"TMovCompl", {{"CODCOLIGADA", 1}, {"IDMOV", 20}}},
      {"TItmMovCompl", {{"CODCOLIGADA", 1}, {"IDMOV", 20}, {"NSEQITMMOV", 3}}},
      {"TitmmovFiscal", {{"CODCOLIGADA", 1}, {"IDMOV", 20}, {"NSEQITMMOV", 3}}},
      {"TItmLotePrd", {{"CODCOLIGADA", 1}, {"IDMOV", 20}, {"NSEQITMMOV", 3}, {"QUANTIDADE2", 0}}},
      {"TNFE", {{"CODCOLIGADA", 1}, {"IDMOV", 20}}},
      {"qCaixaLote", {{"CODCOLIGADA", 1}, {"IDMOV", 20}, {"NSEQITMMOV", 3}}},
      {"qNfeCampoLivre", {{"CODCOLIGADA", 1}, {"IDMOV", 20}, {"IDITEM", 3}, {"IDCAMPO", 1}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Conjunto);
    TDataSet* d = Ds(c.Conjunto);
    d->Append();
    for (auto it = c.Valores.cbegin(); it != c.Valores.cend(); ++it)
      EXPECT_EQ(d->FieldByName(it.key())->AsInteger(), it.value().toInt()) << qPrintable(it.key());
    d->Cancel();
  }
}

// A due date on a day that is not a working day offers the next working day; a working
// day asks nothing.
TEST_P(MovimentoSatelites, DueDateOffersTheNextWorkingDay)
{
  TDataSet* pg = Ds("TPagamento");
  pg->Append();
  pg->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
  pg->FieldByName(QStringLiteral("IDSEQPAGTO"))->SetAsInteger(900);
  TField* vencimento = pg->FieldByName(QStringLiteral("DATAVENCIMENTO"));
  {
    qxui::Script script;
    script.Answer(mrYes, QStringLiteral("Deseja alterar a data de previsão para  \"10/06/2024\" ?"));
    vencimento->SetAsDateTime(QDateTime(QDate(2024, 6, 9), QTime(0, 0)));
    ASSERT_EQ(script.Shown().size(), 1);
    EXPECT_TRUE(script.Shown().at(0).Text.startsWith(QStringLiteral("O dia  \"09/06/2024\"  é ")));
  }
  EXPECT_EQ(vencimento->AsDateTime().date(), QDate(2024, 6, 10));
  {
    qxui::Script script;
    script.Answer(mrNo);
    vencimento->SetAsDateTime(QDateTime(QDate(2024, 6, 8), QTime(0, 0)));
  }
  EXPECT_EQ(vencimento->AsDateTime().date(), QDate(2024, 6, 8));
  {
    const qxui::Script script;
    vencimento->SetAsDateTime(QDateTime(QDate(2024, 6, 11), QTime(0, 0)));
    EXPECT_TRUE(script.Shown().isEmpty());
  }
  pg->Cancel();
}

// A new payment takes its keys from the service; on posting it keeps the description of
// its payment method, which the row also shows.
TEST_P(MovimentoSatelites, PaymentKeepsItsMethodDescription)
{
  Exec(
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, DESCFORMAPAGTO, TIPOFORMAPAGTO) VALUES (1, 3, 'Dinheiro', "
      "1)");
  Exec(
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, DESCFORMAPAGTO, TIPOFORMAPAGTO) VALUES (1, 4, 'Boleto', 1)");
  TDataSet* pg = Ds("TPagamento");
  pg->Append();
  EXPECT_EQ(pg->FieldByName(QStringLiteral("DATAVENCIMENTO"))->AsDateTime().date(), QDate(2024, 6, 11));
  EXPECT_EQ(pg->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), 1);
  EXPECT_GT(pg->FieldByName(QStringLiteral("IDSEQPAGTO"))->AsInteger(), 0);
  EXPECT_EQ(pg->FieldByName(QStringLiteral("DEBITOCREDITO"))->AsString(), QStringLiteral("C"));
  pg->FieldByName(QStringLiteral("IDFORMAPAGTO"))->SetAsInteger(3);
  pg->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QStringLiteral("digitado"));
  pg->FieldByName(QStringLiteral("IDFORMAPAGTO"))->SetAsInteger(4);
  EXPECT_EQ(Grava(pg), QString());
  EXPECT_EQ(pg->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QStringLiteral("Boleto"));
  EXPECT_EQ(pg->FieldByName(QStringLiteral("DESCFORMAPAGTO"))->AsString(), QStringLiteral("Boleto"));
  pg->Edit();
  pg->FieldByName(QStringLiteral("IDFORMAPAGTO"))->SetAsInteger(9);
  EXPECT_EQ(Grava(pg), QString());
  EXPECT_EQ(pg->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), QString());
  EXPECT_EQ(pg->FieldByName(QStringLiteral("DESCFORMAPAGTO"))->AsString(), QString());
}

// Apportionment rows show the names of their cost centres and departments: read with the
// rows, filled when the code changes, cleared with it.
TEST_P(MovimentoSatelites, ApportionmentRowsShowTheirNames)
{
  Exec(
      "INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO, PERMITELANC) VALUES (1, '1.001', 'Lavra', "
      "'1', 'T')");
  if (Conta("SELECT COUNT(*) FROM GFILIAL WHERE CODCOLIGADA = 1 AND CODFILIAL = 1") == 0)
    Exec("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME) VALUES (1, 1, 'Matriz')");
  Exec("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME) VALUES (1, 1, 'D1', 'Serraria')");
  Exec("INSERT INTO TMOVRATCCU (CODCOLIGADA, IDMOV, IDMOVRATCCU, CODCCUSTO, VALOR) VALUES (1, 20, 1, '1.001', 5)");
  Exec("INSERT INTO TMOVRATDEP (CODCOLIGADA, IDMOV, CODFILIAL, CODDEPARTAMENTO, VALOR) VALUES (1, 20, 1, 'D1', 5)");
  Modulo->AtualizaMov();
  ASSERT_TRUE(Modulo->AbreMovimento(20));
  const struct {
    const char* Conjunto;
    const char* Campo;
    const char* Lido;
    const char* Codigo;
    const char* Nome;
  } casos[] = {{"TMovRatCCu", "CODCCUSTO", "Lavra", "1.009", ""},
               {"TMovRatCCu", "CODCCUSTO", "Lavra", "1.001", "Lavra"},
               {"TMovRatDep", "CODDEPARTAMENTO", "Serraria", "D9", ""},
               {"TMovRatDep", "CODDEPARTAMENTO", "Serraria", "D1", "Serraria"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Codigo);
    TDataSet* d = Ds(c.Conjunto);
    ASSERT_EQ(d->RecordCount(), 1);
    d->First();
    EXPECT_EQ(d->FieldByName(QStringLiteral("NOME"))->AsString(), QString::fromUtf8(c.Lido));
    d->Edit();
    d->FieldByName(QLatin1String(c.Campo))->SetAsString(QString::fromLatin1(c.Codigo));
    EXPECT_EQ(d->FieldByName(QStringLiteral("NOME"))->AsString(), QString::fromUtf8(c.Nome));
    d->FieldByName(QLatin1String(c.Campo))->SetAsString(QString());
    EXPECT_TRUE(d->FieldByName(QStringLiteral("NOME"))->IsNull());
    d->Cancel();
  }
}

// Display fields of the satellites: accounts of the accounting lines and batch numbers of
// the items' batches; a code without a row shows nothing.
TEST_P(MovimentoSatelites, SatellitesShowTheirDescriptions)
{
  Exec("INSERT INTO CCONTA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO) VALUES (1, '1.1.01', 'Caixa geral', '101')");
  Exec(
      "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR) VALUES "
      "(1, 20, 1, 1, 1, '1.1.01', 10), (1, 20, 2, 1, 1, '9.9', 10), (1, 20, 3, 2, 1, '1.1.01', 20)");
  GaranteTabelaMovimento(Db, QStringLiteral("TLOTEPRD"),
                         {"CODCOLIGADA SMALLINT NOT NULL", "IDLOTE INTEGER", "IDPRD INTEGER", "NUMLOTE VARCHAR(30)"});
  Exec("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, IDPRD, NUMLOTE) VALUES (1, 7, 10, 'BL-0007')");
  Exec(
      "INSERT INTO TITMLOTEPRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDLOTE, QUANTIDADE2) VALUES (1, 20, 1, 7, 1), "
      "(1, 20, 2, 8, 1)");
  Modulo->AtualizaMov();
  ASSERT_TRUE(Modulo->AbreMovimento(20));
  const auto coluna = [this](const char* Conjunto, const char* Campo) {
    QStringList r;
    TDataSet* d = Ds(Conjunto);
    const bool filtrado = d->Filtered();
    d->SetFiltered(false);
    for (d->First(); !d->Eof(); d->Next())
      r << d->FieldByName(QLatin1String(Campo))->AsString();
    d->SetFiltered(filtrado);
    return r;
  };
  EXPECT_EQ(coluna("TMovContDeb", "DESCCONTA"), (QStringList{"Caixa geral", ""}));
  EXPECT_EQ(coluna("TMovContDeb", "REDUZIDO"), (QStringList{"101", ""}));
  EXPECT_EQ(coluna("TMovContCred", "DESCCONTA"), (QStringList{"Caixa geral"}));
  EXPECT_EQ(coluna("TItmLotePrd", "NUMLOTE"), (QStringList{"BL-0007", ""}));
}

// A final-consumer fiscal record is refused while a tax row of the movement defers ICMS,
// and keeps its edit; without the deferral it posts.
TEST_P(MovimentoSatelites, FinalConsumerRefusesTaxDeferral)
{
  Exec(
      "INSERT INTO TTRBMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODTRB, PERCDIFERIMENTOPARCIALICMS) VALUES "
      "(1, 20, 0, 'ICMS', 33.33)");
  Modulo->AtualizaMov();
  ASSERT_TRUE(Modulo->AbreMovimento(20));
  TDataSet* fiscal = Ds("TMovFiscal");
  const struct {
    int Consumidor;
    const char* Erro;
  } casos[] = {{1, "Não é permitido Diferimento em operação para Consumidor Final."}, {0, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Consumidor);
    fiscal->Append();
    fiscal->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(1);
    fiscal->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(20);
    fiscal->FieldByName(QStringLiteral("OPERACAOCONSUMIDORFINAL"))->SetAsInteger(c.Consumidor);
    EXPECT_EQ(Erro([&] { fiscal->Post(); }), QString::fromUtf8(c.Erro));
    EXPECT_EQ(fiscal->State() == dsInsert, *c.Erro != 0);
    if (fiscal->State() != dsBrowse)
      fiscal->Cancel();
  }
  Ds("TTrbMov")->First();
  Ds("TTrbMov")->Edit();
  Ds("TTrbMov")->FieldByName(QStringLiteral("PERCDIFERIMENTOPARCIALICMS"))->SetAsFloat(0);
  Ds("TTrbMov")->Post();
  fiscal->Append();
  fiscal->FieldByName(QStringLiteral("OPERACAOCONSUMIDORFINAL"))->SetAsInteger(1);
  EXPECT_EQ(Grava(fiscal), QString());
}

// The switches and callbacks the forms hand over reach the service; a forgotten type is
// loaded again by the next opening, even of the same type, branch and condition.
TEST_P(MovimentoOperacoes, SwitchesCallbacksAndForgottenType)
{
  TMovimentoServ* s = Modulo->Serv();
  Modulo->SetValorLiquidoInformado(Currency(123.45));
  EXPECT_EQ(s->ValorLiquidoInformado(), Currency(123.45));
  Modulo->SetConsisteSaldoEstoque(true);
  Modulo->SetRateioAlterado(true);
  EXPECT_TRUE(s->ConsisteSaldoEstoque());
  EXPECT_TRUE(s->RateioAlterado());
  int erros = 0;
  Modulo->SetEventoLista([&](TMovimentoServ*, const Exception&, int&) { ++erros; });
  ASSERT_TRUE(s->OnErroContabilizacao);
  int acao = 0;
  s->OnErroContabilizacao(s, Exception(QStringLiteral("x")), acao);
  EXPECT_EQ(erros, 1);
  Modulo->SetEventoLista(nullptr);
  EXPECT_FALSE(s->OnErroContabilizacao);
  Modulo->SetEventoItem2([](int, QVariant&) {});
  EXPECT_TRUE(s->OnItemContratoAssociado);
  Modulo->SetEventoCalculo([](int, QVariant&) {});
  EXPECT_TRUE(s->OnEventoCalculo);

  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, true, QStringLiteral("TMOV.IDMOV >= 11"));
  int aberturas = 0;
  s->OnMovimentosAbertos = [&](int, QVariant&) { ++aberturas; };
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, false, QStringLiteral("TMOV.IDMOV >= 11"));
  EXPECT_EQ(aberturas, 0);
  Modulo->LimpaTipoMovimento();
  EXPECT_FALSE(s->TipoCarregado());
  EXPECT_FALSE(s->OnMovimentosAbertos);
  Exec("DELETE FROM TMOV WHERE IDMOV = 12");
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, false, QStringLiteral("TMOV.IDMOV >= 11"));
  EXPECT_TRUE(s->TipoCarregado());
  EXPECT_EQ(Abertos(), (QList<int>{11, 20}));
}

// Default payment methods of the company, active ones only, by description.
TEST_P(MovimentoOperacoes, DefaultPaymentMethodsOfTheCompany)
{
  Exec(
      "INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, DESCFORMAPAGTO, INATIVO) VALUES (1, 3, 'Dinheiro', 0), "
      "(1, 4, 'Boleto', NULL), (1, 5, 'Cheque', 1), (2, 6, 'Outra', 0)");
  Modulo->AbreFormaPagamentoDef();
  QStringList formas;
  TDataSet* d = Modulo->TFormaPagamentoDef();
  for (d->First(); !d->Eof(); d->Next())
    formas << d->FieldByName(QStringLiteral("DESCFORMAPAGTO"))->AsString();
  EXPECT_EQ(formas, (QStringList{"Boleto", "Dinheiro"}));
}

// The production module's answers about the current item: a scheduled item or a movement
// with production stock may not be changed; its data come as eight texts.
TEST_P(MovimentoSatelites, ProductionChecksOfTheCurrentItem)
{
  struct Restaura {
    ~Restaura() { InstalaServicosProducao({}); }
  } restaura;
  QList<int> programados, comEstoque;
  TServicosProducao p;
  p.ItemProducaoIndefinido = [&](int, int, int Seq, int) { return !programados.contains(Seq); };
  p.MovimentoTemEstoqueProducao = [&](int, int IdMov) { return comEstoque.contains(IdMov); };
  p.ProducaoDadosItem = [](int, int IdMov, int Seq, int, int IdPrd, double& Quantidade, QStringList& Textos) {
    Quantidade = Seq * 1.5;
    Textos[0] = QStringLiteral("OP-%1-%2").arg(IdMov).arg(IdPrd);
  };
  InstalaServicosProducao(p);
  AtualizaTipo(QStringLiteral("INTEGRADOFABRIX = 1, TIPOINTEGRACAOFABRIX = 2"), QStringLiteral("2.2.01"));
  Modulo.reset();
  LimpaCachesModulo();
  Modulo = std::make_unique<TdmMovimento>();
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, true, QStringLiteral("TMOV.IDMOV = 20"));
  const struct {
    int Seq;
    bool Programado, Estoque;
    const char* Erro;
  } casos[] = {{3, false, false, ""},
               {3, true, false,
                "Item 3 (Id Mov 20) já programado no módulo de Produção, portanto não pode ser alterado."},
               {4, false, true, "Movimento gerado pelo módulo de Produção, Itens não podem ser alterados."}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Seq);
    programados = c.Programado ? QList<int>{c.Seq} : QList<int>{};
    comEstoque = c.Estoque ? QList<int>{20} : QList<int>{};
    ASSERT_TRUE(Modulo->LocalizaItem(20, c.Seq));
    EXPECT_EQ(Erro([&] { Modulo->VerificaItemProducao(); }), QString::fromUtf8(c.Erro));
  }
  double quantidade = 0;
  QStringList dados{QStringLiteral("velho")};
  Modulo->DadosProducaoItem(quantidade, dados);
  EXPECT_DOUBLE_EQ(quantidade, 6);
  ASSERT_EQ(dados.size(), 8);
  EXPECT_EQ(dados.at(0), QStringLiteral("OP-20-11"));
  EXPECT_EQ(dados.at(7), QString());
}

// Changing an item of a purchase movement while it is in a quotation, or an item that
// production holds, is refused as the edit starts: the row keeps its values and no edit
// stays open. Other items, and a quotation row of a type that is not a purchase, edit.
TEST_P(MovimentoSatelites, ItemEditRefusedInQuotationOrProduction)
{
  struct Restaura {
    ~Restaura() { InstalaServicosProducao({}); }
  } restaura;
  GaranteTabelaMovimento(Db, QStringLiteral("TCCOTACAOITMMOV"),
                         {"CODCOLIGADA SMALLINT NOT NULL", "IDMOV INTEGER", "NSEQITMMOV INTEGER",
                          "CODCOTACAO VARCHAR(15)", "TIPOMOVCOMPRAS SMALLINT"});
  Exec(
      "INSERT INTO TCCOTACAOITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, CODCOTACAO, TIPOMOVCOMPRAS) VALUES "
      "(1, 20, 2, 'Q1', 1), (1, 20, 4, 'Q2', 2)");
  TServicosProducao p;
  p.ItemProducaoIndefinido = [](int, int, int Seq, int) { return Seq != 3; };
  InstalaServicosProducao(p);
  const char* cotacao = "Esse item de movimento não pode ser editado pois está em cotação";
  const struct {
    const char* Tipo;
    int Seq;
    const char* Erro;
  } casos[] = {
      {"TIPOMOVCOMPRAS = 0, INTEGRADOFABRIX = 0", 2, ""},
      {"TIPOMOVCOMPRAS = 1, INTEGRADOFABRIX = 0", 2, cotacao},
      {"TIPOMOVCOMPRAS = 1, INTEGRADOFABRIX = 0", 1, ""},
      // a quotation row of another kind does not lock the item
      {"TIPOMOVCOMPRAS = 1, INTEGRADOFABRIX = 0", 4, ""},
      {"TIPOMOVCOMPRAS = 0, INTEGRADOFABRIX = 1", 3,
       "Item 3 (Id Mov 20) já programado no módulo de Produção, portanto não pode ser alterado."},
      {"TIPOMOVCOMPRAS = 0, INTEGRADOFABRIX = 1", 5, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1, item %2").arg(QLatin1String(c.Tipo)).arg(c.Seq).toStdString());
    AtualizaTipo(QLatin1String(c.Tipo), QStringLiteral("2.2.01"));
    Modulo.reset();
    LimpaCachesModulo();
    Modulo = std::make_unique<TdmMovimento>();
    Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, true, QStringLiteral("TMOV.IDMOV = 20"));
    ASSERT_TRUE(Modulo->LocalizaItem(20, c.Seq));
    TDataSet* itens = Modulo->TItmMov();
    TField* quantidade = itens->FieldByName(QStringLiteral("QUANTIDADE"));
    const double antes = quantidade->AsFloat();
    const QString erro = Erro([&] {
      itens->Edit();
      quantidade->SetAsFloat(antes + 10);
      itens->Post();
    });
    EXPECT_EQ(erro, QString::fromUtf8(c.Erro));
    EXPECT_EQ(itens->State(), dsBrowse);
    EXPECT_EQ(itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(), c.Seq);
    EXPECT_DOUBLE_EQ(quantidade->AsFloat(), *c.Erro ? antes : antes + 10);
  }
}

// The customer/supplier's own code for the current item's product comes from the
// product's customer/supplier rows of the company; without a row, or without a
// customer/supplier on the header, the code is empty.
TEST_P(MovimentoSatelites, ProductCodeOfTheCustomerOrSupplier)
{
  Exec("INSERT INTO TPRD (CODCOLIGADA, IDPRD) VALUES (2, 10)");
  Exec(
      "INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, CODNOFORN) VALUES (2, 10, 1, 'C001', 'OUTRA'), "
      "(1, 10, 1, 'C001', 'MARM-77'), (1, 11, 1, 'C002', 'GRAN-12'), (1, 10, 2, 'C002', 'OUTRA-COL')");
  const struct {
    const char* CodCfo;
    int Seq;
    const char* Codigo;
  } casos[] = {{"C001", 1, "MARM-77"}, {"C001", 4, ""}, {"C002", 4, "GRAN-12"}, {"C002", 1, ""}, {nullptr, 1, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1, item %2").arg(QLatin1String(c.CodCfo)).arg(c.Seq).toStdString());
    Exec("UPDATE TMOV SET CODCOLCFO = 1, CODCFO = :1 WHERE IDMOV = 20",
         {c.CodCfo ? QVariant(QString::fromLatin1(c.CodCfo)) : QVariant()});
    ASSERT_TRUE(Modulo->AbreMovimento(20));
    ASSERT_TRUE(Modulo->LocalizaItem(20, c.Seq));
    QString codigo = QStringLiteral("velho");
    Modulo->CodigoProdutoCliFor(codigo);
    EXPECT_EQ(codigo, QString::fromLatin1(c.Codigo));
  }
  QString campo;
  Modulo->CodigoProdutoPorTipo(campo);
  EXPECT_EQ(campo, QStringLiteral("CODIGOPRD"));
}

// The accounting apportionment opens with the movement: the rows of its active lines only,
// each with the reduced code of its management account (empty when the account is not
// registered). The equipment history opens once the equipment tables are in the
// database, with each unit's invalid flag (0 for a unit without a row). Changes to both
// are stored by a batch-mode save.
TEST_P(MovimentoSatelites, ApportionmentAndEquipmentHistoryOpenWithTheMovement)
{
  EXPECT_FALSE(Ds("VHistEPI")->Active());
  Exec("INSERT INTO CGERENCIA (CODCOLIGADA, CODCONTA, DESCRICAO, REDUZIDO) VALUES (1, '01.01', 'Vendas', '201')");
  Exec(
      "INSERT INTO ZMOVCONT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTA, CODCONTA, VALOR, ATIVO) VALUES "
      "(1, 20, 1, 1, 1, '1.1', 10, 1), (1, 20, 2, 1, 1, '1.1', 10, 0), (1, 10, 3, 1, 1, '1.1', 7, 1)");
  Exec(
      "INSERT INTO ZMOVRAT (CODCOLIGADA, IDMOV, IDMOVCONT, TIPO, CODCOLCONTAGER, CODCONTAGER, VALOR) VALUES "
      "(1, 20, 1, 1, 1, '01.01', 6), (1, 20, 1, 1, 1, '09.99', 4), (1, 20, 2, 1, 1, '01.01', 10), "
      "(1, 10, 3, 1, 1, '01.01', 7)");
  GaranteTabelaMovimento(Db, QStringLiteral("VHISTMOVEPI"),
                         {"CODCOLIGADA SMALLINT NOT NULL", "CODHISTMOVEPI INTEGER NOT NULL", "CODEPI VARCHAR(10)",
                          "CODIDENTEPI VARCHAR(30)", "SEQUENCIAL INTEGER", "IDMOV INTEGER", "NSEQITMMOV INTEGER"},
                         QStringLiteral("CODCOLIGADA, CODHISTMOVEPI"));
  GaranteTabelaMovimento(Db, QStringLiteral("VEPI"),
                         {"CODCOLIGADA SMALLINT NOT NULL", "CODEPI VARCHAR(10) NOT NULL",
                          "CODIDENTEPI VARCHAR(30) NOT NULL", "INVALIDO SMALLINT"},
                         QStringLiteral("CODCOLIGADA, CODEPI, CODIDENTEPI"));
  Exec(
      "INSERT INTO VHISTMOVEPI (CODCOLIGADA, CODHISTMOVEPI, CODEPI, CODIDENTEPI, IDMOV, NSEQITMMOV) VALUES "
      "(1, 1, 'LUVA', 'LUV - 001', 20, 1), (1, 2, 'LUVA', 'LUV - 002', 20, 1), (1, 3, 'LUVA', 'LUV - 003', 10, 1)");
  Exec("INSERT INTO VEPI (CODCOLIGADA, CODEPI, CODIDENTEPI, INVALIDO) VALUES (1, 'LUVA', 'LUV - 001', 1)");
  Modulo.reset();
  LimpaCachesModulo();
  Modulo = std::make_unique<TdmMovimento>();
  Modulo->Servico()->DefineTipoMovimento(QStringLiteral("2.2.01"), 1);
  ASSERT_TRUE(Modulo->AbreMovimento(20));
  const auto linhas = [this](const char* Conjunto, std::initializer_list<const char*> Campos) {
    QStringList r;
    TDataSet* d = Ds(Conjunto);
    EXPECT_TRUE(d->Active()) << Conjunto;
    for (d->First(); !d->Eof(); d->Next()) {
      QStringList l;
      for (const char* c : Campos)
        l << d->FieldByName(QLatin1String(c))->AsString();
      r << l.join(u'|');
    }
    return r;
  };
  EXPECT_EQ(linhas("TMovContRat", {"IDMOVCONT", "CODCONTAGER", "REDUZIDO"}), (QStringList{"1|01.01|201", "1|09.99|"}));
  EXPECT_EQ(linhas("VHistEPI", {"CODHISTMOVEPI", "CODIDENTEPI", "INVALIDO"}),
            (QStringList{"1|LUV - 001|1", "2|LUV - 002|0"}));

  // outside ordinary entry their changes are stored with the movement
  Modulo->SetModoOperacao(TMovimentoServico::moProcessamento);
  Modulo->TMov()->Edit();
  TDataSet* rateio = Ds("TMovContRat");
  rateio->First();
  rateio->Edit();
  rateio->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(5.5);
  rateio->Post();
  Ds("VHistEPI")->Last();
  Ds("VHistEPI")->Delete();
  Modulo->Salvar();
  EXPECT_EQ(
      qxtest::SelectAll(*Db, QStringLiteral("SELECT IDMOV, IDMOVCONT, CODCONTAGER, VALOR FROM ZMOVRAT ORDER BY "
                                            "IDMOVCONT, CODCONTAGER")),
      (QList<QVariantList>{{20, 1, "01.01", 5.5}, {20, 1, "09.99", 4}, {20, 2, "01.01", 10}, {10, 3, "01.01", 7}}));
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM VHISTMOVEPI WHERE IDMOV = 20"), 1);
  EXPECT_EQ(Conta("SELECT COUNT(*) FROM VHISTMOVEPI WHERE CODHISTMOVEPI = 2"), 0);
}

// The apportionment lookups open in edit for the kinds of apportionment the type uses and
// are released again; the freight-document lookup only for a type that records them.
TEST_P(MovimentoOperacoes, LookupsFollowTheType)
{
  const QString banco = DefaultDatabaseName;
  DefaultDatabaseName = QStringLiteral("QXSMAIN");
  struct Restaura {
    QString Banco;
    ~Restaura() { DefaultDatabaseName = Banco; }
  } restaura{banco};
  AtualizaTipo(QStringLiteral("USARRATCCU = 1, USARRATDEP = 0, USARCTRC = 3"), QStringLiteral("2.2.01"));
  GaranteTabelaMovimento(Db, QStringLiteral("TCTRCMOV"),
                         {"CODCOLIGADA SMALLINT", "IDMOV INTEGER", "QUANTIDADERATEADAS INTEGER",
                          "QUANTIDADENOTAS INTEGER"});
  Modulo.reset();
  LimpaCachesModulo();
  Modulo = std::make_unique<TdmMovimento>();
  Modulo->AbreMovimentos(QStringLiteral("2.2.01"), 1, true, QStringLiteral("TMOV.IDMOV = 20"));
  TdmLookMov look;
  TClientDataSet* ccusto = look.Lista(QStringLiteral("cdsLookRatCCu"));
  TClientDataSet* depto = look.Lista(QStringLiteral("cdsLookRatDep"));
  TClientDataSet* ctrc = look.Lista(QStringLiteral("cdsLookMovCTRC"));
  Modulo->AbreLookupsRateio();
  EXPECT_TRUE(ccusto->Active());
  // an empty record goes into edit as an insertion
  EXPECT_TRUE(ccusto->State() == dsEdit || ccusto->State() == dsInsert);
  EXPECT_FALSE(depto->Active());
  Modulo->FechaLookupsRateio();
  EXPECT_FALSE(ccusto->Active());
  Modulo->AbreLookupsCTRC();
  EXPECT_TRUE(ctrc->Active());
  DeactivateDataSets({ctrc});
}

// Deleting the relation of a return first removes the items it brought and their item
// relations; items of another relation stay.
TEST_P(MovimentoSatelites, DeletedReturnRelationTakesItsItems)
{
  Exec(
      "INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, TIPORELAC) VALUES "
      "(1, 20, 1, 90, 'V'), (1, 20, 1, 91, 'V')");
  Exec(
      "INSERT INTO TITMMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLDESTINO, IDMOVDESTINO, "
      "NSEQITMMOVDESTINO) VALUES (1, 20, 4, 1, 90, 1), (1, 20, 5, 1, 90, 2), (1, 20, 2, 1, 91, 1)");
  const struct {
    const char* Nome;
    const char* SQL;
  } relacoes[] = {{"qRelMovDevolucao",
                   "SELECT * FROM TMOVRELAC WHERE CODCOLORIGEM = :CODCOLIGADA AND IDMOVORIGEM = "
                   ":IDMOV ORDER BY IDMOVDESTINO"},
                  {"qRelItmMovDevolucao",
                   "SELECT * FROM TITMMOVRELAC WHERE CODCOLORIGEM = :CODCOLIGADA AND IDMOVORIGEM = :IDMOV"}};
  for (const auto& r : relacoes) {
    auto* q = static_cast<TQXSQuery*>(Ds(r.Nome));
    q->SetSQLText(QString::fromLatin1(r.SQL));
    q->SetCachedUpdates(true);
    q->BeforeOpen = [](TDataSet* D) {
      static_cast<TQXSQuery*>(D)->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(1);
      static_cast<TQXSQuery*>(D)->Params()->ParamByName(QStringLiteral("IDMOV"))->SetValue(20);
    };
  }
  Modulo->AtualizaMov();
  ASSERT_TRUE(Modulo->AbreMovimento(20));
  TDataSet* rel = Ds("qRelMovDevolucao");
  ASSERT_EQ(rel->RecordCount(), 2);
  rel->First();
  rel->Delete();
  EXPECT_EQ(Itens(), QStringLiteral("1:1 2:2 3:3"));
  TDataSet* itm = Ds("qRelItmMovDevolucao");
  itm->SetFiltered(false);
  EXPECT_EQ(itm->RecordCount(), 1);
  EXPECT_EQ(rel->RecordCount(), 1);
  EXPECT_EQ(rel->FieldByName(QStringLiteral("IDMOVDESTINO"))->AsInteger(), 91);
}

QX_INSTANTIATE_DB_TEST(MovimentoSatelites);

}  // namespace
