// The payment lines of a movement as a user drives them from the header form's
// "Pagamentos": lines typed in "Pagamento", OK with its change line, Cancel, "Gerar".
#include "MovimentoMenuFixture.h"
#include "MDPlugins.h"
#include "MDdMovimento.h"
#include "MDdPagamento.h"
#include "MDdPagamentoMov.h"
#include "MDmMovimento.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "db/TField.h"
#include "ui/ScriptedDialogs.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <tuple>

namespace {

const QString kInferior = QStringLiteral("Valor do Pagamento inferior ao Valor Líquido do Movimento");
const QString kSemTroco = QStringLiteral(
    "O valor do pagamento não pode ultrapassar o valor do movimento.\r\nO tipo de movimento não permite troco.");
const QString kSemDinheiro = QStringLiteral("Não foi possível associar o troco a uma parcela em dinheiro.");

// Keeps a due date of today that falls on a weekend or holiday as it is (the tests run on
// any day); every other dialog, a question about another date too, goes to the script.
class MantemDataDePrevisao : public TDialogService {
public:
  explicit MantemDataDePrevisao(TDialogService* Resto) : FResto(Resto) {}
  TDialogAnswer Execute(const TDialogRequest& Request) override
  {
    const QString hoje = u'"' + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + u'"';
    if (Request.Text.contains(QStringLiteral("Deseja alterar a data de previsão")) &&
        Request.Text.startsWith(QStringLiteral("O dia  ") + hoje))
      return {mrNo, {}};
    return FResto->Execute(Request);
  }

private:
  TDialogService* FResto;
};

class PagamentoMov : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    FPrevisao = std::make_unique<MantemDataDePrevisao>(DialogService());
    FPrevisaoEscopo = std::make_unique<TDialogServiceScope>(FPrevisao.get());
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    Exec(QStringLiteral("UPDATE TITMTMV SET EDITARFORMAPAGAMENTO = 1 WHERE CODCOLIGADA = 1"));
    Exec(QStringLiteral("UPDATE TTMV SET TIPODESTIN = 'F', EDICAOCONDPGTO = 'E' WHERE CODCOLIGADA = 1"));
    // id, code, description, kind (0 cash, 1 cheque, 2 card); 5 is inactive
    const struct {
      int Id;
      const char* Codigo;
      const char* Descricao;
      int Tipo;
      int Inativo;
    } formas[] = {{1, "01", "Dinheiro", 0, 0},
                  {2, "02", "Cartão", 2, 0},
                  {3, "03", "Cheque", 1, 0},
                  {4, "04", "Espécie Caixa 2", 0, 0},
                  {5, "05", "Antigo", 0, 1}};
    for (const auto& f : formas)
      ExecV(QStringLiteral("INSERT INTO TFORMAPAGTO (CODCOLIGADA, IDFORMAPAGTO, CODFORMAPAGTO, DESCFORMAPAGTO, "
                           "TIPOFORMAPAGTO, INATIVO) VALUES (1, :1, :2, :3, :4, :5)"),
            {f.Id, QString::fromLatin1(f.Codigo), QString::fromUtf8(f.Descricao), f.Tipo, f.Inativo});
    LimpaCachesDoModulo();
  }

  void Troco(int Permite)
  {
    ExecV(QStringLiteral("UPDATE TTMV SET EDITATROCO = :1 WHERE CODCOLIGADA = 1"), {Permite});
    LimpaCachesDoModulo();
  }

  // A stored payment line of the movement.
  void Linha(int IdMov, int Seq, int Forma, const char* DC, double Valor)
  {
    ExecV(QStringLiteral("INSERT INTO TPAGTO (CODCOLIGADA, IDSEQPAGTO, IDFORMAPAGTO, DEBITOCREDITO, VALOR, "
                         "DATAVENCIMENTO, TIPOPAGAMENTO) VALUES (1, :1, :2, :3, :4, :5, :6)"),
          {Seq, Forma, QString::fromLatin1(DC), Valor, QDateTime(QDate(2024, 6, 10), QTime(0, 0)),
           QString::fromLatin1(DC) == QLatin1String("D") ? 2 : 1});
    ExecV(QStringLiteral("INSERT INTO TMOVPAGTO (CODCOLIGADA, IDMOV, IDSEQPAGTO) VALUES (1, :1, :2)"), {IdMov, Seq});
  }

  // The header form of the movement, from the purchases list.
  TfdMDMovimento* AbreMovimento(int IdMov)
  {
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    EXPECT_TRUE(v);
    if (!v)
      return nullptr;
    EXPECT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), IdMov, {}));
    auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
    EXPECT_TRUE(f && f->btnPagamentos->isVisible() && f->btnPagamentos->isEnabled());
    return f;
  }

  void Fecha()
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* f = qobject_cast<TForm*>(s->widget())) {
        if (auto* db = qobject_cast<TfQXSDBChild*>(f); db && db->IsEditing())
          db->GetDataSet()->Cancel();
        f->OnCloseQuery = nullptr;
        f->Close();
      }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // "Pagamentos" clicked; Passo drives the dialog.
  void Pagamentos(TfdMDMovimento* F, std::function<void(TfdPagamentoMov*)> Passo)
  {
    When<TfdPagamentoMov>(std::move(Passo));
    QTest::mouseClick(F->btnPagamentos, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // A new line typed in "Pagamento" and confirmed.
  void NovaLinha(TfdPagamentoMov* D, const QString& Forma, const QString& Valor)
  {
    When<TfdPagamento>([this, Forma, Valor](TfdPagamento* P) {
      Digita(P->cIDFORMAPAGTO, Forma);
      Digita(P->cVALOR, Valor);
      // OK confirms as the user's settings ask
      if (UsuarioAtual.ConfirmaBtnOk)
        Base->Answer(mrYes, SConfirmInsert);
      QTest::mouseClick(P->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(D->btnNovo, Qt::LeftButton);
  }

  // The line of the grid's row opened by a double click and its value typed.
  void AlteraValor(TfdPagamentoMov* D, int Indice, const QString& Valor)
  {
    When<TfdPagamento>([this, Valor](TfdPagamento* P) {
      Digita(P->cVALOR, Valor);
      if (UsuarioAtual.ConfirmaBtnOk)
        Base->Answer(mrYes, SConfirmEdit);
      QTest::mouseClick(P->btnOK, Qt::LeftButton);
    });
    QAbstractItemView* g = D->grdPagamentos;
    const QPoint p = g->visualRect(g->model()->index(Indice, 0)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
  }

  // The lines of the movement's cached payments: "method:DC:value".
  static QStringList Linhas(TDataSet* P)
  {
    QStringList r;
    for (P->First(); !P->Eof(); P->Next())
      r << QStringLiteral("%1:%2:%3")
               .arg(P->FieldByName(QStringLiteral("IDFORMAPAGTO"))->AsInteger())
               .arg(P->FieldByName(QStringLiteral("DEBITOCREDITO"))->AsString())
               .arg(P->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToDouble());
    return r;
  }
  QStringList LinhasModulo() { return Linhas(dmMovimentoI->DataSet(mcTPagamento)); }

  // The stored lines of the movement, in the same text.
  QStringList LinhasGravadas(int IdMov)
  {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db,
                           QStringLiteral(
                               "SELECT P.IDFORMAPAGTO, P.DEBITOCREDITO, P.VALOR FROM TPAGTO P JOIN TMOVPAGTO M ON "
                               "M.CODCOLIGADA = P.CODCOLIGADA AND M.IDSEQPAGTO = P.IDSEQPAGTO WHERE M.CODCOLIGADA = 1 "
                               "AND M.IDMOV = %1 ORDER BY P.IDSEQPAGTO")
                               .arg(IdMov)))
      r << QStringLiteral("%1:%2:%3").arg(l.value(0).toInt()).arg(l.value(1).toString()).arg(l.value(2).toDouble());
    return r;
  }

  void Salva(TfdMDMovimento* F)
  {
    QTest::mouseClick(F->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  void TearDown() override
  {
    FPrevisaoEscopo.reset();
    MovimentoMenu::TearDown();
  }

private:
  std::unique_ptr<MantemDataDePrevisao> FPrevisao;
  std::unique_ptr<TDialogServiceScope> FPrevisaoEscopo;
};

// OK as a table of lines typed on a movement of net value 100: the change line it records,
// or the message it refuses with (the dialog stays open and is cancelled then).
TEST_P(PagamentoMov, OkRecordsTheChangeLineOrRefuses)
{
  struct TLinha {
    const char* Forma;
    const char* Valor;
  };
  const struct {
    const char* Caso;
    double Liquido;
    int PermiteTroco;
    QList<TLinha> Digitadas;
    QString Mensagem;
    QStringList Esperadas;
    const char* Troco;  // the "Troco" label before OK; empty: hidden
  } casos[] = {
      {"exato", 100, 1, {{"Din", "100"}}, {}, {"1:C:100"}, "0,00"},
      {"abaixo", 100, 1, {{"Din", "60"}, {"Che", "30"}}, kInferior, {}, ""},
      {"troco", 100, 1, {{"Din", "60"}, {"Car", "50"}}, {}, {"1:C:60", "2:C:50", "1:D:10"}, "10,00"},
      {"sem troco", 100, 0, {{"Din", "60"}, {"Car", "50"}}, kSemTroco, {}, "10,00"},
      {"cobre",
       100,
       1,
       {{"Din", "5"}, {"Esp", "20"}, {"Car", "85"}},
       {},
       {"1:C:5", "4:C:20", "2:C:85", "4:D:10"},
       "10,00"},
      {"ultima",
       100,
       1,
       {{"Esp", "30"}, {"Din", "20"}, {"Car", "60"}},
       {},
       {"4:C:30", "1:C:20", "2:C:60", "1:D:10"},
       "10,00"},
      {"sem dinheiro", 100, 1, {{"Din", "5"}, {"Car", "105"}}, kSemDinheiro, {}, "10,00"},
      {"zero", 0, 1, {}, {}, {}, "0,00"},
  };
  int id = 20;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    ++id;
    Troco(c.PermiteTroco);
    Movimento(id, "1.2.01", 1, QStringLiteral("%1").arg(id).toLatin1().constData(), c.Liquido);
    NoPatio(id);
    TfdMDMovimento* f = AbreMovimento(id);
    ASSERT_TRUE(f);
    bool fechou = false;
    QString troco;
    Pagamentos(f, [&](TfdPagamentoMov* D) {
      EXPECT_EQ(D->windowTitle(), QStringLiteral("Pagamentos do Movimento"));
      for (const TLinha& l : c.Digitadas)
        NovaLinha(D, QString::fromUtf8(l.Forma), QString::fromLatin1(l.Valor));
      troco = D->lValorTroco->isVisible() ? D->lValorTroco->text() : QString();
      if (!c.Mensagem.isEmpty())
        Base->Answer(mrOk, c.Mensagem);
      QTest::mouseClick(D->btnOK, Qt::LeftButton);
      fechou = D->ModalResult() == mrOk;
      if (!fechou)
        QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(troco, QString::fromLatin1(c.Troco));
    EXPECT_EQ(fechou, c.Mensagem.isEmpty());
    EXPECT_EQ(LinhasModulo(), c.Esperadas);
    if (fechou) {
      // stored with the movement only at Salvar, with the total received
      EXPECT_EQ(LinhasGravadas(id), QStringList());
      Salva(f);
      EXPECT_EQ(Base->Pending(), 0);
      EXPECT_EQ(LinhasGravadas(id), c.Esperadas);
      double recebido = 0;
      for (const auto& l : c.Digitadas)
        recebido += QString::fromLatin1(l.Valor).toDouble();
      EXPECT_DOUBLE_EQ(
          ExecSQLValorDB(Db, QStringLiteral("SELECT VALORRECEBIDO FROM TMOV WHERE IDMOV = :1"), {id}, 0).toDouble(),
          recebido);
    }
    Fecha();
  }
}

// A change line already stored is adjusted on reopening: the card line changed to 45 makes
// it 5, to 40 makes it 0; no line is added.
TEST_P(PagamentoMov, StoredChangeLineIsAdjusted)
{
  Troco(1);
  Movimento(30, "1.2.01", 1, "000030", 100);
  NoPatio(30);
  Linha(30, 901, 1, "C", 60);
  Linha(30, 902, 2, "C", 50);
  Linha(30, 903, 1, "D", 10);
  for (const auto& [valor, esperadas] : {std::pair{"45", QStringList{"1:C:60", "2:C:45", "1:D:5"}},
                                         std::pair{"40", QStringList{"1:C:60", "2:C:40", "1:D:0"}}}) {
    SCOPED_TRACE(valor);
    TfdMDMovimento* f = AbreMovimento(30);
    ASSERT_TRUE(f);
    Pagamentos(f, [&](TfdPagamentoMov* D) {
      AlteraValor(D, 1, QString::fromLatin1(valor));
      QTest::mouseClick(D->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(LinhasModulo(), esperadas);
    EXPECT_TRUE(dmMovimentoI->property("PagamentosAlterados").toBool());
    Salva(f);
    EXPECT_EQ(LinhasGravadas(30), esperadas);
    Fecha();
  }
}

// Cancel after lines were added, changed and deleted, also after a refused OK: the lines
// are those of the opening, and nothing reaches the database.
TEST_P(PagamentoMov, CancelPutsBackTheLinesOfTheOpening)
{
  Troco(0);
  Movimento(40, "1.2.01", 1, "000040", 100);
  Linha(40, 911, 1, "C", 70);
  Linha(40, 912, 3, "C", 30);
  TfdMDMovimento* f = AbreMovimento(40);
  ASSERT_TRUE(f);
  const QStringList abertura{"1:C:70", "3:C:30"};
  QStringList antesDoOk, depoisDoOk;
  Pagamentos(f, [&](TfdPagamentoMov* D) {
    AlteraValor(D, 0, QStringLiteral("90"));
    NovaLinha(D, QStringLiteral("Car"), QStringLiteral("15"));
    antesDoOk = LinhasModulo();
    // 135 over 100 on a type without change
    Base->Answer(mrOk, kSemTroco);
    QTest::mouseClick(D->btnOK, Qt::LeftButton);
    depoisDoOk = LinhasModulo();
    // the cheque line deleted
    D->GetDataSet()->Locate(QStringLiteral("IDFORMAPAGTO"), 3, {});
    Base->Answer(mrYes, QStringLiteral("Confirma a exclusão ?"));
    QTest::mouseClick(D->btnExcluir, Qt::LeftButton);
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  EXPECT_EQ(antesDoOk, (QStringList{"1:C:90", "3:C:30", "2:C:15"}));
  EXPECT_EQ(depoisDoOk, antesDoOk);
  EXPECT_EQ(LinhasModulo(), abertura);
  // the lines of the opening are stored as they were
  TDataSet* p = dmMovimentoI->DataSet(mcTPagamento);
  EXPECT_FALSE(p->UpdatesPending());
  EXPECT_EQ(LinhasGravadas(40), abertura);
  EXPECT_EQ(Base->Pending(), 0);
  Fecha();
}

// "Gerar": one line per instalment of the movement's condition over the net value; a
// purchase type with editable item delivery dates gives one line per item and keeps the
// condition lookups off; no method or no condition: the messages.
TEST_P(PagamentoMov, GenerateByConditionOrByDeliveryDate)
{
  Exec(
      QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, ARREDPRIMOUULT, ARREDDEZOUCENT, VALORPAGAMENTO1, "
                     "QUANTASVEZES1, PRAZO1, PERIODOEMDIAS1, CONTAGEMDIAS1, TIPO1) VALUES (1, '03X', '3 vezes', 'U', "
                     "'N', 100, 3, 10, 30, 'P', '0')"));
  Exec(QStringLiteral("UPDATE TTMV SET DATABASEVENCLAN = 'E' WHERE CODCOLIGADA = 1"));
  Movimento(50, "1.2.01", 1, "000050", 300);
  NoPatio(50);
  Exec(QStringLiteral("UPDATE TMOV SET CODCPG = '03X' WHERE IDMOV = 50"));
  Movimento(51, "1.2.01", 1, "000051", 300);
  NoPatio(51);
  LimpaCachesDoModulo();

  TfdMDMovimento* f = AbreMovimento(50);
  ASSERT_TRUE(f);
  Pagamentos(f, [&](TfdPagamentoMov* D) {
    EXPECT_TRUE(D->cCODCPG->isEnabled());
    Base->Answer(mrOk, QStringLiteral("Meio de pagamento default inválido!"));
    QTest::mouseClick(D->btnGerar, Qt::LeftButton);
    Digita(D->cFormaPagtoDefault, QStringLiteral("02"));
    // the second due date falls on a Saturday: kept where the condition puts it
    Base->Answer(mrNo, QStringLiteral("O dia  \"20/07/2024\"  é Sábado. Deseja alterar a data de previsão para  "
                                      "\"22/07/2024\" ?"));
    QTest::mouseClick(D->btnGerar, Qt::LeftButton);
    // lines of value: no second generation
    EXPECT_FALSE(D->gbGeracao->isEnabled());
    QTest::mouseClick(D->btnOK, Qt::LeftButton);
  });
  EXPECT_EQ(LinhasModulo(), (QStringList{"2:C:100", "2:C:100", "2:C:100"}));
  Salva(f);
  EXPECT_EQ(LinhasGravadas(50), (QStringList{"2:C:100", "2:C:100", "2:C:100"}));
  Fecha();

  f = AbreMovimento(51);
  ASSERT_TRUE(f);
  Pagamentos(f, [&](TfdPagamentoMov* D) {
    Digita(D->cFormaPagtoDefault, QStringLiteral("01"));
    Base->Answer(mrOk, QStringLiteral("Condição de pagamento inválida!"));
    QTest::mouseClick(D->btnGerar, Qt::LeftButton);
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  EXPECT_EQ(LinhasModulo(), QStringList());
  Fecha();

  // by the items' delivery dates
  Exec(QStringLiteral("UPDATE TITMTMV SET EDITADTENTREGAIT = 1 WHERE CODCOLIGADA = 1"));
  Exec(QStringLiteral(
      "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('KG', 'Quilo', 'KG', 1)"));
  Exec(
      QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, ULTIMONIVEL, CODUNDCONTROLE) "
                     "VALUES (1, 10, '01.001', 'Chapa Branco Siena', 1, 'KG')"));
  for (const auto& [seq, entrega, qtd] : {std::tuple{1, QDate(2024, 7, 1), 2}, std::tuple{2, QDate(2024, 8, 1), 1}})
    ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                         "PRECOUNITARIO, CODUND, DATAENTREGA) VALUES (1, 51, :1, :2, 10, :3, 150, 'KG', :4)"),
          {seq, seq, qtd, QDateTime(entrega, QTime(0, 0))});
  LimpaCachesDoModulo();
  f = AbreMovimento(51);
  ASSERT_TRUE(f);
  QList<QDate> vencimentos;
  Pagamentos(f, [&](TfdPagamentoMov* D) {
    EXPECT_FALSE(D->cCODCPG->isEnabled());
    EXPECT_FALSE(D->CondicaoHabilitada());
    Digita(D->cFormaPagtoDefault, QStringLiteral("03"));
    QTest::mouseClick(D->btnGerar, Qt::LeftButton);
    TDataSet* p = D->GetDataSet();
    for (p->First(); !p->Eof(); p->Next())
      vencimentos << p->FieldByName(QStringLiteral("DATAVENCIMENTO"))->AsDateTime().date();
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  EXPECT_EQ(vencimentos, (QList<QDate>{QDate(2024, 7, 1), QDate(2024, 8, 1)}));
  EXPECT_EQ(LinhasModulo(), QStringList());
  Fecha();
}

// A plug-in registered for the cash link decides the change line: its method and period, or
// the refusal when it links none.
TEST_P(PagamentoMov, PluginDecidesTheCashLink)
{
  Troco(1);
  struct TRestaura {
    ~TRestaura() { QXSPlugin()->Commands()->RemoveOwner(this); }
  } restaura;
  bool vincula = false;
  QString periodoRecebido;
  QXSPlugin()->Commands()->LoadingOwner = &restaura;
  QXSPlugin()->Commands()->Add(QStringLiteral("Teste"), QStringLiteral("ccOnConsisteVinculoDinheiro"), 0, 0,
                               [&](QObject* Param) {
                                 auto* v = qobject_cast<TPlgConsisteVinculoDinheiro*>(Param);
                                 ASSERT_TRUE(v);
                                 periodoRecebido = v->property("CodPeriodo").toString();
                                 v->setProperty("IdFormaPagto", 3);
                                 v->setProperty("CodPeriodo", QStringLiteral("P07"));
                                 v->setProperty("Vinculado", vincula);
                               });
  QXSPlugin()->Commands()->LoadingOwner = nullptr;
  for (const bool v : {false, true}) {
    SCOPED_TRACE(v);
    vincula = v;
    const int id = v ? 61 : 60;
    Movimento(id, "1.2.01", 1, QByteArray::number(id).constData(), 100);
    TfdMDMovimento* f = AbreMovimento(id);
    ASSERT_TRUE(f);
    Pagamentos(f, [&](TfdPagamentoMov* D) {
      NovaLinha(D, QStringLiteral("Din"), QStringLiteral("110"));
      if (!v)
        Base->Answer(mrOk, kSemDinheiro);
      QTest::mouseClick(D->btnOK, Qt::LeftButton);
      if (!v)
        QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
    });
    EXPECT_EQ(LinhasModulo(), (v ? QStringList{"1:C:110", "3:D:10"} : QStringList()));
    if (v) {
      TDataSet* p = dmMovimentoI->DataSet(mcTPagamento);
      p->Last();
      EXPECT_EQ(p->FieldByName(QStringLiteral("CODPERIODO"))->AsString(), QStringLiteral("P07"));
      EXPECT_EQ(p->FieldByName(QStringLiteral("TIPOPAGAMENTO"))->AsInteger(), 2);
      // the period of the current line went to the plug-in
      EXPECT_EQ(periodoRecebido, QString());
    }
    Fecha();
  }
}

// The line form shows the group of the chosen method's kind; the inactive method is not
// offered.
TEST_P(PagamentoMov, LineFormGroupsFollowTheMethodKind)
{
  Movimento(70, "1.2.01", 1, "000070", 100);
  TfdMDMovimento* f = AbreMovimento(70);
  ASSERT_TRUE(f);
  QList<QList<bool>> grupos;
  QStringList oferecidos;
  Pagamentos(f, [&](TfdPagamentoMov* D) {
    for (const char* forma : {"Che", "Car", "Din"}) {
      When<TfdPagamento>([&, forma](TfdPagamento* P) {
        if (oferecidos.isEmpty()) {
          TDataSet* formas = P->cIDFORMAPAGTO->ListDataSet();
          for (formas->First(); !formas->Eof(); formas->Next())
            oferecidos << formas->FieldByName(QStringLiteral("DESCFORMAPAGTO"))->AsString();
        }
        Digita(P->cIDFORMAPAGTO, QString::fromUtf8(forma));
        grupos << QList<bool>{!P->gbCheque->isHidden(), !P->gbCartao->isHidden(), !P->gbOrdemPagamento->isHidden()};
        QTest::mouseClick(P->btnCancelar, Qt::LeftButton);
      });
      QTest::mouseClick(D->btnNovo, Qt::LeftButton);
    }
    EXPECT_TRUE(D->GetDataSet()->IsEmpty());
    QTest::mouseClick(D->btnCancelar, Qt::LeftButton);
  });
  EXPECT_EQ(oferecidos, (QStringList{"Cartão", "Cheque", "Dinheiro", "Espécie Caixa 2"}));
  EXPECT_EQ(grupos, (QList<QList<bool>>{{true, false, false}, {false, true, false}, {false, false, false}}));
  Fecha();
}

}  // namespace

QX_INSTANTIATE_DB_TEST(PagamentoMov);
