// The movement header form as a user drives it from the purchases list: Novo and Editar,
// the fields typed and their lookups, Salvar, OK, Excluir and the close question.
#include "MovimentoMenuFixture.h"
#include "LookupTyping.h"
#include "MDdItemMovimento.h"
#include "MDdMovimento.h"
#include "MDdMovimentoIntegracoes.h"
#include "MDdMovimentoPedras.h"
#include "MDDMOVDOC.h"
#include "MDDFatPed.h"
#include "MDMovimentoServ.h"
#include "MDServicosOutrosModulos.h"
#include "PEuConsisteCliFor.h"
#include "PEuLiberaBloqueioCliente.h"
#include "PEuParam.h"
#include "QXSLogin.h"
#include "MDmMovimento.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSForm.h"
#include "QXSUserSetup.h"
#include "QXSViewTools.h"
#include "ui/Actions.h"
#include "db/TField.h"
#include "db/sqlite/SqliteBackend.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QTabWidget>
#include <sqlite3.h>
#include <functional>
#include <optional>

namespace {

class MovimentoForm : public MovimentoMenu {
protected:
  void SetUp() override
  {
    MovimentoMenu::SetUp();
    // purchases from a supplier, whose date, payment condition, location and free field are typed
    Exec(
        QStringLiteral("UPDATE TTMV SET TIPODESTIN = 'F', EDICAOCONDPGTO = 'E', EDICAOLOCALESTOQUE = 'E', "
                       "EDICAOSERIE = 'E', EDICAONUMEROMOV = 'E', USACAMPOLIVMOV1 = 1 WHERE CODCOLIGADA = 1 AND "
                       "CODTMV LIKE '1.%'"));
    Exec(QStringLiteral("UPDATE TITMTMV SET EDICAODATAEMISSAO = 'E' WHERE CODCOLIGADA = 1 AND CODTMV LIKE '1.%'"));
    Exec(QStringLiteral("UPDATE TUSRTMV SET INCLUIR = 1, ALTERAR = 1, EXCLUIR = 1 WHERE CODCOLIGADA = 1"));
    Exec(QStringLiteral("INSERT INTO TTMVSERIE (CODCOLIGADA, CODTMV, SERIE, PRINCIPAL) VALUES (1, '1.2.01', 'A', 1)"));
    // the value formulas every last-level type has (the type form requires them)
    for (const auto& [codigo, texto] : {std::pair{"BRUTO", "KQT * KPU"}, std::pair{"ZERO", "0"}})
      ExecV(QStringLiteral(
                "INSERT INTO GFORMULA (CODCOLIGADA, APLICACAO, CODIGO, TITULO, TEXTO) VALUES (1, 'T', :1, :2, :3)"),
            {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::fromLatin1(texto)});
    Exec(
        QStringLiteral("UPDATE TTMV SET CODFRMBRUTO = 'BRUTO', CODFRMSUBTOTAL = 'ZERO', CODFRMLIQUIDO = 'ZERO' "
                       "WHERE CODCOLIGADA = 1"));
    // a supplier, a customer, a supplier whose code holds a quote
    const struct {
      const char* Codigo;
      const char* Nome;
      int PagRec;
    } cfos[] = {{"F001", "Pedreira Norte", 2}, {"C001", "Marmoraria Sul", 1}, {"F'02", "Granitos D'Oeste", 2}};
    for (const auto& c : cfos)
      ExecV(QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC, ATIVO) VALUES (1, :1, "
                           ":2, :3, :4, 1)"),
            {QString::fromUtf8(c.Codigo), QString::fromUtf8(c.Nome), QString::fromUtf8(c.Nome), c.PagRec});
    // payment conditions of purchases and of sales
    Exec(
        QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA) VALUES (1, '001', "
                       "'30 dias', '1', '0')"));
    Exec(
        QStringLiteral("INSERT INTO TCPG (CODCOLIGADA, CODCPG, NOME, PLANOCOMPRA, PLANOVENDA) VALUES (1, '002', "
                       "'À vista', '0', '1')"));
    Exec(QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 1, '01.001', 'Pátio')"));
    Exec(
        QStringLiteral("INSERT INTO TLOC (CODCOLIGADA, CODFILIAL, CODLOC, NOME) VALUES (1, 2, '02.001', 'Pátio Sul')"));
    LimpaCachesDoModulo();
    // party codes of any character (a quote among them), as the financial parameters hold them
    FMascaraCfo.emplace();
    Exec(QStringLiteral("DELETE FROM FPARAM WHERE CODCOLIGADA = 1 AND ID = 1001"));
    Exec(QStringLiteral("INSERT INTO FPARAM (CODCOLIGADA, ID, TEXTO) VALUES (1, 1001, 'QQQQQ')"));
    ParametrosPecuno()->MascaraCliFor = QStringLiteral("QQQQQ");
  }

  struct TMascaraCfo {
    QString Antiga = ParametrosPecuno()->MascaraCliFor;
    ~TMascaraCfo() { ParametrosPecuno()->MascaraCliFor = Antiga; }
  };
  std::optional<TMascaraCfo> FMascaraCfo;

  TfdMDMovimento* Form() const
  {
    for (QMdiSubWindow* s : Frame->MdiClient->subWindowList())
      if (auto* f = qobject_cast<TfdMDMovimento*>(s->widget()))
        return f;
    return nullptr;
  }

  int Conta(const QString& Sql, const QVariantList& Valores = {})
  {
    return ExecSQLValorDB(Db, Sql, Valores, 0).toInt();
  }

  // A product bought by the kilo.
  void Produto()
  {
    Exec(QStringLiteral(
        "INSERT INTO TUND (CODUND, DESCRICAO, CODUNDBASE, FATORCONVERSAO) VALUES ('KG', 'Quilo', 'KG', 1)"));
    Exec(
        QStringLiteral("INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, PRECO1, ULTIMONIVEL, "
                       "CODUNDCONTROLE) VALUES (1, 10, '01.001', 'Chapa Branco Siena', 12.5, 1, 'KG')"));
    LimpaCachesDoModulo();
  }

  // The stored items of a movement: "IDPRD xQUANTIDADE", by sequence.
  QString Itens(int IdMov)
  {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral("SELECT IDPRD, QUANTIDADE FROM TITMMOV WHERE CODCOLIGADA = 1 AND "
                                               "IDMOV = %1 ORDER BY NSEQITMMOV")
                                    .arg(IdMov)))
      r << QStringLiteral("%1 x%2").arg(l.value(0).toInt()).arg(l.value(1).toDouble());
    return r.join(u'|');
  }

  // The new purchase typed field by field.
  void DigitaCompra(TfdMDMovimento* F, const QString& Numero, const QString& Cfo = QStringLiteral("F001"))
  {
    Digita(F->cNUMEROMOV, Numero);
    TypeIntoSearch(F->cSERIE, QStringLiteral("A"));
    Digita(F->cDATAEMISSAO, QStringLiteral("10/06/2024"));
    TypeIntoSearch(F->cCODCFO, Cfo);
    TypeIntoSearch(F->cCODCPG, QStringLiteral("001"));
    TypeIntoSearch(F->cCODLOC, QStringLiteral("01.001"));
  }
  // A new purchase from the list, its type with document types ("NF" its own; "DUP" the own
  // type of supplier F'02; "REC" of neither).
  TfdMDMovimento* NovaCompraComTiposDeDocumento()
  {
    Exec(QStringLiteral("UPDATE TITMTMV SET GERAESCRITURACAO = 1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"));
    for (const char* t : {"NF", "DUP", "REC"})
      ExecV(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO) VALUES (1, :1, :2)"),
            {QString::fromLatin1(t), QString::fromLatin1(t)});
    Exec(QStringLiteral("INSERT INTO TTMVTIPODOC (CODCOLIGADA, CODTMV, CODTDO) VALUES (1, '1.2.01', 'NF')"));
    Exec(QStringLiteral("INSERT INTO FCFODEF (CODCOLIGADA, CODCOLCFO, CODCFO, CODTDO) VALUES (1, 1, 'F''02', 'DUP')"));
    LimpaCachesDoModulo();
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    return v ? Clica<TfdMDMovimento>(v, "btnNovo") : nullptr;
  }
  // A document type typed into its lookup: kept when offered, else refused with its message
  // and erased before going on.
  void DigitaTipoDeDocumento(TfdMDMovimento* F, const char* Codigo, bool Aceito)
  {
    TField* tdo = F->GetDataSet()->FieldByName(QStringLiteral("CODTDO"));
    tdo->Clear();
    if (!Aceito)
      Base->Answer(mrOk, QStringLiteral("Registro nao existente"));
    TypeIntoSearch(F->cCODTDO, QString::fromLatin1(Codigo));
    EXPECT_EQ(tdo->AsString(), Aceito ? QString::fromLatin1(Codigo) : QString());
    EXPECT_EQ(Base->Pending(), 0);
    if (!Aceito) {
      F->cCODTDO->Edit()->selectAll();
      QTest::keyClick(F->cCODTDO->Edit(), Qt::Key_Backspace);
    }
  }
};

// New from the list: typed, stored with Salvar and left open; Editar on its row shows it as
// stored; a change confirmed with OK; Excluir with "Sim" leaves no row.
TEST_P(MovimentoForm, MainRoadNewEditDelete)
{
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Movimento: <novo>"))) << f->windowTitle().toStdString();
  EXPECT_EQ(f->PageCtrl->tabText(f->PageCtrl->currentIndex()), QStringLiteral("Identificação"));
  DigitaCompra(f, QStringLiteral("000777"));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  const int id = Conta(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND NUMEROMOV = '000777'"));
  ASSERT_GT(id, 0);
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT CODTMV, CODFILIAL, SERIE, CODCFO, CODCOLCFO, CODCPG, CODLOC, DATAEMISSAO "
                                  "FROM TMOV WHERE IDMOV = :1"),
                   {id});
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODTMV"))->AsString(), QStringLiteral("1.2.01"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("SERIE"))->AsString(), QStringLiteral("A"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODCFO"))->AsString(), QStringLiteral("F001"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(), 1);
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODCPG"))->AsString(), QStringLiteral("001"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("CODLOC"))->AsString(), QStringLiteral("01.001"));
  EXPECT_EQ(q->FieldByName(QStringLiteral("DATAEMISSAO"))->AsDateTime().date(), QDate(2024, 6, 10));
  // Salvar leaves the form open on the stored movement
  ASSERT_EQ(Form(), f);
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), id);
  f->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(Form());

  // Editar on its row
  TDataSet* cab = v->GetDataSet();
  ASSERT_TRUE(cab->Locate(QStringLiteral("IDMOV"), id, {}));
  f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->cNUMEROMOV->text(), QStringLiteral("000777"));
  EXPECT_EQ(f->cCODCFO->Text(), QStringLiteral("F001"));
  EXPECT_TRUE(f->btnOK->isEnabled());
  EXPECT_TRUE(f->btnExcluir->isEnabled());
  ClicaAba(f, f->tsObservacoes);
  Digita(f->cCAMPOLIVRE1, QStringLiteral("Blocos de Ubatuba"));
  Base->Answer(mrYes, SConfirmEdit);
  QTest::mouseClick(f->btnOK, Qt::LeftButton);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Form());
  EXPECT_EQ(
      ExecSQLValorDB(Db, QStringLiteral("SELECT CAMPOLIVRE1 FROM TMOV WHERE IDMOV = :1"), {id}, QString()).toString(),
      QStringLiteral("Blocos de Ubatuba"));

  // Excluir and "Sim"
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), id, {}));
  f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  Base->Answer(mrNo, QStringLiteral("Confirma exclusão?"));
  QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 1);
  Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
  QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {id}), 0);
  EXPECT_EQ(Base->Pending(), 0);
}

// Salvar opens "Imprimir Documentos:" by the type's instant-print parameters: one group per
// kind that asks, its report choice open for "1" and "4"; no dialog when none asks.
TEST_P(MovimentoForm, InstantPrintingAfterSaveFollowsTheTypeParameters)
{
  Exec(QStringLiteral("UPDATE TUSRTMV SET IMPRIMIR = 1 WHERE CODCOLIGADA = 1"));
  const struct {
    const char* Doc;
    const char* Fat;
    const char* Dup;
    QList<bool> Grupos;  // shown groups; empty: no dialog
    QList<bool> Escolha;  // report choice enabled
  } casos[] = {
      {"1", "0", "", {true, false, false}, {true, false, false}},
      {"0", "2", "4", {false, true, true}, {false, false, true}},
      {"3", "4", "", {}, {}},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(n);
    ExecV(QStringLiteral("UPDATE TTMV SET IMPINSTDOC = :1, IMPINSTFAT = :2, IMPINSTDUP = :3 WHERE CODCOLIGADA = 1 "
                         "AND CODTMV = '1.2.01'"),
          {QString::fromLatin1(c.Doc), QString::fromLatin1(c.Fat), QString::fromLatin1(c.Dup)});
    LimpaCachesDoModulo();
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(v);
    const QString numero = QStringLiteral("00088%1").arg(n++);
    QList<bool> grupos, escolha;
    QString titulo;
    if (!c.Grupos.isEmpty())
      When<TfdMovDoc>([&](TfdMovDoc* D) {
        titulo = D->windowTitle();
        for (const TfdMovDoc::TGrupoDoc& g : D->Grupos) {
          grupos << !g.Grupo->isHidden();
          escolha << g.Relatorio->isEnabled();
        }
        QTest::mouseClick(D->btnFechar, Qt::LeftButton);
      });
    auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
    ASSERT_TRUE(f);
    DigitaCompra(f, numero);
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(grupos, c.Grupos);
    EXPECT_EQ(escolha, c.Escolha);
    if (!c.Grupos.isEmpty()) {
      EXPECT_EQ(titulo, QStringLiteral("Imprimir Documentos: Mov. %1 - Compra de Blocos").arg(numero));
    }
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE NUMEROMOV = :1"), {numero}), 1);
    f->Close();
    v->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A supplier code that does not exist: the message, the focus kept, nothing stored. A
// customer is no party of a purchase, and a code with a quote is found as typed.
TEST_P(MovimentoForm, PartyLookupRefusesAndFindsAsTyped)
{
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  const struct {
    const char* Codigo;
    bool Aceito;
  } casos[] = {{"X999", false}, {"C001", false}, {"F'02", true}, {"F001", true}};
  for (const auto& c : casos) {
    const QString codigo = QString::fromUtf8(c.Codigo);
    if (!c.Aceito)
      Base->Answer(mrOk, QStringLiteral("Registro nao existente"));
    TypeIntoSearch(f->cCODCFO, codigo);
    QCoreApplication::processEvents();
    EXPECT_EQ(Base->Pending(), 0) << c.Codigo;
    TField* cfo = f->GetDataSet()->FieldByName(QStringLiteral("CODCFO"));
    if (c.Aceito) {
      EXPECT_EQ(cfo->AsString(), codigo);
    } else {
      EXPECT_NE(cfo->AsString(), codigo) << c.Codigo;
      EXPECT_TRUE(f->cCODCFO->Edit()->hasFocus()) << c.Codigo;
    }
  }
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE CODTMV = '1.2.01'")), 0);
}

// Closing with changes asks; No keeps the form and what was typed, Yes drops it. Closing an
// unchanged movement asks nothing.
TEST_P(MovimentoForm, CloseAsksOnlyWithChanges)
{
  Movimento(50, "1.2.01", 1, "000050", 100);
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  Digita(f->cNUMEROMOV, QStringLiteral("000901"));
  Base->Answer(mrNo, SConfirmRollback);
  f->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(Form(), f);
  EXPECT_EQ(f->cNUMEROMOV->text(), QStringLiteral("000901"));
  Base->Answer(mrYes, SConfirmRollback);
  f->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Form());
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE NUMEROMOV = '000901'")), 0);

  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 50, {}));
  f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  f->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Form());
  EXPECT_EQ(Base->Pending(), 0);
}

// Payment conditions by the type's family and reference motive: a purchase takes only
// purchase conditions, a sale only sale conditions, and motive 4 purchase ones even in a sale.
TEST_P(MovimentoForm, PaymentConditionsByFamilyAndMotive)
{
  Exec(QStringLiteral("UPDATE TTMV SET EDICAOCONDPGTO = 'E' WHERE CODCOLIGADA = 1"));
  const struct {
    const char* Comando;
    const char* Tipo;
    int Motivo;
    const char* Aceita;
    const char* Recusa;
  } casos[] = {{"mnuCompras", "1.2.01", 0, "001", "002"},
               {"mnuVendas", "2.2.01", 0, "002", "001"},
               {"mnuVendas", "2.2.01", 4, "001", "002"},
               {"mnuCompras", "1.2.01", 5, "002", "001"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Tipo) + " " + std::to_string(c.Motivo));
    ExecV(QStringLiteral("UPDATE TTMVEXT SET IDMOTIVOREF = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2"),
          {c.Motivo ? QVariant(c.Motivo) : QVariant(QMetaType(QMetaType::Int)), QString::fromLatin1(c.Tipo)});
    LimpaCachesDoModulo();
    TfvMovimento* v = AbreVisao(c.Comando, QString::fromLatin1(c.Tipo), QStringLiteral("1"));
    ASSERT_TRUE(v);
    auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
    ASSERT_TRUE(f);
    ASSERT_FALSE(f->cCODCPG->isHidden());
    Base->Answer(mrOk, QStringLiteral("Registro nao existente"));
    TypeIntoSearch(f->cCODCPG, QString::fromLatin1(c.Recusa));
    EXPECT_TRUE(f->GetDataSet()->FieldByName(QStringLiteral("CODCPG"))->IsNull());
    TypeIntoSearch(f->cCODCPG, QString::fromLatin1(c.Aceita));
    EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("CODCPG"))->AsString(), QString::fromLatin1(c.Aceita));
    EXPECT_EQ(Base->Pending(), 0);
    f->GetDataSet()->Cancel();
    f->Close();
    v->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The document types of a purchase: the type's, its extension's and, once chosen, the
// supplier's own; a supplier code with a quote reaches the list's query as a value.
TEST_P(MovimentoForm, DocumentTypesOfTheTypeAndTheSupplier)
{
  auto* f = NovaCompraComTiposDeDocumento();
  ASSERT_TRUE(f);
  ASSERT_TRUE(AbreCabecalho(f));
  const struct {
    const char* Cfo;
    const char* Tdo;
    bool Aceito;
  } casos[] = {
      {"", "NF", true}, {"", "DUP", false}, {"F001", "DUP", false}, {"F'02", "DUP", true}, {"F'02", "REC", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Cfo) + " " + c.Tdo);
    if (*c.Cfo)
      TypeIntoSearch(f->cCODCFO, QString::fromUtf8(c.Cfo));
    DigitaTipoDeDocumento(f, c.Tdo, c.Aceito);
  }
  // the list's text carries no typed code
  EXPECT_FALSE(f->cCODTDO->Filter().contains(QStringLiteral("F'02")));
  EXPECT_FALSE(f->cCODTDO->Filter().contains(QStringLiteral("1.2.01")));
}

// The supplier chosen before "Cabeçalho" is first shown: the document-type lookup made then
// offers the supplier's own types too, and a code it does not offer is refused.
TEST_P(MovimentoForm, DocumentTypesOfASupplierChosenBeforeTheHeaderPageIsMade)
{
  auto* f = NovaCompraComTiposDeDocumento();
  ASSERT_TRUE(f);
  TypeIntoSearch(f->cCODCFO, QStringLiteral("F'02"));
  EXPECT_FALSE(f->CabecalhoCriado());
  ASSERT_TRUE(AbreCabecalho(f));
  for (const auto& [codigo, aceito] : {std::pair{"REC", false}, {"DUP", true}, {"NF", true}}) {
    SCOPED_TRACE(codigo);
    DigitaTipoDeDocumento(f, codigo, aceito);
  }
  EXPECT_FALSE(f->cCODTDO->Filter().contains(QStringLiteral("F'02")));
}

// Shown read-only by the display routine: grids read-only, pages change, only Cancelar and
// Ajuda act; a second one is refused while it is open.
TEST_P(MovimentoForm, ReadOnlyDisplayAndASecondRefused)
{
  Movimento(60, "1.2.01", 1, "000060", 100);
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 60, {}));
  bool visto = false;
  When<TfdMDMovimento>([&](TfdMDMovimento* F) {
    visto = true;
    for (QPushButton* b : {F->btnOK, F->btnSalvar, F->btnNovo, F->btnExcluir, F->btnDesfazer})
      EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_TRUE(F->btnCancelar->isVisible() && F->btnCancelar->isEnabled());
    EXPECT_TRUE(F->btnAjuda->isEnabled());
    EXPECT_FALSE(F->cNUMEROMOV->isEnabled());
    EXPECT_FALSE(F->cCODCFO->isEnabled());
    EXPECT_TRUE(F->grdItens->isEnabled());
    EXPECT_EQ(F->grdItens->editTriggers(), QAbstractItemView::NoEditTriggers);
    F->PageCtrl->setCurrentIndex(1);
    EXPECT_EQ(F->PageCtrl->currentIndex(), 1);
    // the lists made when their page first shows are read-only as well
    F->PageCtrl->setCurrentWidget(F->tsTributos->parentWidget()->parentWidget());
    QCoreApplication::processEvents();
    EXPECT_TRUE(F->grdTributos && F->grdTributos->isEnabled());
    EXPECT_TRUE(F->grdTributos && F->grdTributos->editTriggers() == QAbstractItemView::NoEditTriggers);
    F->PageCtrl->setCurrentWidget(F->Pedras->tsRevisoes);
    QCoreApplication::processEvents();
    EXPECT_TRUE(F->Pedras->pnlRevisao && !F->Pedras->pnlRevisao->isEnabled());
    F->PageCtrl->setCurrentWidget(F->tsIntegracaoFiscal->parentWidget()->parentWidget());
    QCoreApplication::processEvents();
    EXPECT_TRUE(F->Integracoes->cOPERACAOCONSUMIDORFINAL && F->Integracoes->cOPERACAOCONSUMIDORFINAL->isVisible() &&
                !F->Integracoes->cOPERACAOCONSUMIDORFINAL->isEnabled());
    F->PageCtrl->setCurrentWidget(F->tsObservacoes->parentWidget()->parentWidget());
    QCoreApplication::processEvents();
    for (QWidget* w : {static_cast<QWidget*>(F->cCAMPOLIVRE1), static_cast<QWidget*>(F->cCODMEN),
                       static_cast<QWidget*>(F->cHISTORICO)})
      EXPECT_TRUE(w && !w->isEnabled());
    Base->Answer(mrOk, QStringLiteral("Há uma dialog de movimento aberta, fechê-a antes de tentar abrir outra!"));
    RunGuarded([] { ExibeMovimento(false); });
    EXPECT_EQ(Base->Pending(), 0);
    F->btnCancelar->click();
  });
  EXPECT_EQ(ExibeMovimento(true), mrCancel);
  EXPECT_TRUE(visto);
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT NUMEROMOV FROM TMOV WHERE IDMOV = 60"), {}, QString()).toString(),
            QStringLiteral("000060"));
}

// Billing shows the form with its context: "D" and "F" return OK without saving and close
// without asking; "M" saves as an ordinary OK, without the instant printing.
TEST_P(MovimentoForm, BillingContextsSaveOnlyWithM)
{
  Movimento(70, "1.2.01", 1, "000070", 100);
  Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', CODCPG = '001' WHERE IDMOV = 70"));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const struct {
    const char* Modo;
    bool Grava;
  } casos[] = {{"D", false}, {"F", false}, {"M", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Modo);
    ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 70, {}));
    TFaturamentoContexto contexto;
    contexto.Modo = QString::fromLatin1(c.Modo);
    auto* f = CreateForm<TfdMDMovimento>(v);
    f->SetContexto(&contexto);
    EXPECT_EQ(f->EmFaturamento, !c.Grava);
    EXPECT_EQ(f->ImprimeAposSalvar, !c.Grava);
    const QString texto = QStringLiteral("Faturado ") + QString::fromLatin1(c.Modo);
    When<TfdMDMovimento>([&](TfdMDMovimento* F) {
      ClicaAba(F, F->tsObservacoes);
      Digita(F->cCAMPOLIVRE1, texto);
      Base->Answer(mrYes, SConfirmEdit);
      F->btnOK->click();
    });
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(Base->Pending(), 0);
    f->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(
        ExecSQLValorDB(Db, QStringLiteral("SELECT CAMPOLIVRE1 FROM TMOV WHERE IDMOV = 70"), {}, QString()).toString(),
        c.Grava ? texto : QString());
    dmMovimentoI->Cancelar();
  }
}

// The form shaped by the movement type: the party label, the party chosen only by its CNPJ,
// the party panel gone when neither side is a party, the transfer page of "3.2" types, item
// columns the type removes, a page with nothing visible hidden and the header's stock location
// gone for a type that takes it by item.
TEST_P(MovimentoForm, TypeRulesShapeTheForm)
{
  for (const char* t : {"TTMV", "TITMTMV", "TTMVEXT"})
    Exec(QStringLiteral("INSERT INTO %1 (CODCOLIGADA, CODTMV) VALUES (1, '3.2.01')").arg(QLatin1String(t)));
  Exec(
      QStringLiteral("UPDATE TTMV SET NOME = 'Transferência de Faturamento', TIPOTRANSFFAT = 2 WHERE CODTMV = "
                     "'3.2.01'"));
  Exec(
      QStringLiteral("INSERT INTO TUSRTMV (CODCOLIGADA, CODTMV, CODUSUARIO, CONSULTAR, INCLUIR, ALTERAR, EXCLUIR) "
                     "VALUES (1, '3.2.01', 'mestre', 1, 1, 1, 1)"));
  const struct {
    const char* Comando;
    const char* Tipo;
    const char* Ajuste;
    const char* Rotulo;
    bool PorCnpj;
    int Parte;
    bool Transferencia;
    bool Complemento;
    int LocalPorItem;  // TTMVEXT.LOCALESTOQUEPORITEM: 1 hides the header's stock location
  } casos[] = {
      {"mnuCompras", "1.2.01", "UPDATE TTMV SET EDICAODESTIN = 'C' WHERE CODTMV = '1.2.01'", "Fornecedor:", true, true,
       false, false, 0},
      {"mnuVendas", "2.2.01", "UPDATE TTMV SET TIPODESTIN = 'C', EDICAODESTIN = 'E' WHERE CODTMV = '2.2.01'",
       "Cliente:", false, 1, false, false, 0},
      {"mnuTransf", "4.1.01", "UPDATE TTMV SET TIPODESTIN = 'E', TIPOEMITENTE = 'E' WHERE CODTMV = '4.1.01'", "", false,
       0, false, false, 0},
      {"mnuTransf", "3.2.01", "UPDATE TTMV SET USACAMPOLIVMOV1 = 0 WHERE CODTMV = '3.2.01'", "", false, -1, true, false,
       1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    Exec(QString::fromLatin1(c.Ajuste));
    ExecV(QStringLiteral("UPDATE TTMVEXT SET LOCALESTOQUEPORITEM = :1 WHERE CODCOLIGADA = 1 AND CODTMV = :2"),
          {c.LocalPorItem, QString::fromLatin1(c.Tipo)});
    LimpaCachesDoModulo();
    TfvMovimento* v = AbreVisao(c.Comando, QString::fromLatin1(c.Tipo), QStringLiteral("1"));
    ASSERT_TRUE(v);
    auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
    ASSERT_TRUE(f);
    if (*c.Rotulo) {
      EXPECT_EQ(f->lCliFor->text(), QString::fromUtf8(c.Rotulo));
    }
    if (c.Parte >= 0) {
      EXPECT_EQ(!f->pnlCliFor->isHidden(), c.Parte == 1);
    }
    if (c.Parte == 1) {
      EXPECT_EQ(f->cCODCFO->Edit()->isReadOnly() || !f->cCODCFO->isEnabled(), c.PorCnpj);
      EXPECT_EQ(f->cNOMECFO->Edit()->isReadOnly() || !f->cNOMECFO->isEnabled(), c.PorCnpj);
    }
    auto aba = [f](QWidget* Pagina) {
      return f->PageCtrl->isTabVisible(f->PageCtrl->indexOf(Pagina->parentWidget()->parentWidget()));
    };
    // the transfer page is made with a transfer type, or when asked for, its tab staying out
    EXPECT_EQ(f->tsTransferencia != nullptr, c.Transferencia);
    ASSERT_TRUE(f->PaginaTransferencia());
    EXPECT_EQ(aba(f->tsTransferencia), c.Transferencia);
    if (c.Transferencia) {
      EXPECT_EQ(f->lTransferencia->text(), QStringLiteral("Transferência de faturamento entre Centros de Custo"));
    }
    EXPECT_EQ(aba(f->tsIdentificacao), true);
    EXPECT_EQ(f->pnlLocal->isHidden(), c.LocalPorItem == 1);
    // the type edits no item discount and no delivery date: their columns are not shown
    QStringList colunas;
    for (int i = 0; i < f->grdItens->ColumnCount(); ++i)
      if (f->grdItens->Columns(i)->Visible())
        colunas << f->grdItens->Columns(i)->FieldName;
    EXPECT_FALSE(colunas.contains(QStringLiteral("VALORDESC")));
    EXPECT_FALSE(colunas.contains(QStringLiteral("DATAENTREGA")));
    EXPECT_TRUE(colunas.contains(QStringLiteral("QUANTIDADE")));
    Base->Answer(mrYes, SConfirmRollback);
    f->Close();
    v->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Base->Pending(), 0);
  }
}

// Each adjustment shows a data control and its label as its fields are now: a field's flags
// changed since the last one, a control made or renamed since, one deleted meanwhile.
TEST_P(MovimentoForm, ControlsFollowTheirFieldsAtEachAdjustment)
{
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  TDataSet* mov = f->dsChild->DataSet();
  TField* numero = mov->FindField(QStringLiteral("NUMEROMOV"));
  TField* serie = mov->FindField(QStringLiteral("SERIE"));
  ASSERT_TRUE(numero && serie);
  auto* e = new TQXSDBEdit(f->cNUMEROMOV->parentWidget());
  e->SetDataSource(f->dsChild);
  e->SetDataField(QStringLiteral("NUMEROMOV; SERIE"));
  auto* r = new TQXSLabel(e->parentWidget());
  r->SetFocusControl(e);
  const struct {
    const char* Caso;
    const char* Campos;
    bool NumeroVisivel, NumeroSomenteLeitura, SerieVisivel, SerieSomenteLeitura;
    bool Visivel, Habilitado;
  } casos[] = {
      {"both as they are", "NUMEROMOV; SERIE", true, false, true, false, true, true},
      {"one read-only", "NUMEROMOV; SERIE", true, false, true, true, true, false},
      {"one hidden", "NUMEROMOV; SERIE", false, false, true, false, false, true},
      {"back as they were", "NUMEROMOV; SERIE", true, false, true, false, true, true},
      {"renamed to the read-only one", "NUMEROMOV", true, true, true, false, true, false},
      {"renamed away from it", "SERIE", true, true, true, false, true, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    e->SetDataField(QString::fromLatin1(c.Campos));
    numero->Visible = c.NumeroVisivel;
    numero->ReadOnly = c.NumeroSomenteLeitura;
    serie->Visible = c.SerieVisivel;
    serie->ReadOnly = c.SerieSomenteLeitura;
    f->AjustaControles();
    EXPECT_EQ(!e->isHidden(), c.Visivel);
    EXPECT_EQ(e->isEnabled(), c.Habilitado);
    EXPECT_EQ(!r->isHidden(), c.Visivel);
    EXPECT_EQ(r->isEnabled(), c.Habilitado);
  }
  numero->Visible = true;
  numero->ReadOnly = false;
  // one made after a control deleted since the last adjustment
  delete e;
  auto* outro = new TQXSDBEdit(r->parentWidget());
  outro->SetDataSource(f->dsChild);
  outro->SetDataField(QStringLiteral("SERIE"));
  r->SetFocusControl(outro);
  serie->ReadOnly = true;
  f->AjustaControles();
  EXPECT_FALSE(outro->isEnabled());
  EXPECT_FALSE(r->isEnabled());
  serie->ReadOnly = false;
  Base->Answer(mrYes, SConfirmRollback);
  f->Close();
  v->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Base->Pending(), 0);
}

// A required field left empty: the message once, the form open with every typed value,
// nothing stored; then typed, the same save stores it.
TEST_P(MovimentoForm, RefusedSaveKeepsTheTyping)
{
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  // every field but the location
  Digita(f->cNUMEROMOV, QStringLiteral("000888"));
  TypeIntoSearch(f->cSERIE, QStringLiteral("A"));
  Digita(f->cDATAEMISSAO, QStringLiteral("10/06/2024"));
  TypeIntoSearch(f->cCODCFO, QStringLiteral("F001"));
  TypeIntoSearch(f->cCODCPG, QStringLiteral("001"));
  ClicaAba(f, f->tsObservacoes);
  Digita(f->cCAMPOLIVRE1, QStringLiteral("Chapas"));
  Base->Answer(mrOk, QStringLiteral("O campo 'Local de Estoque' deve ter um valor"));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  ASSERT_EQ(Form(), f);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE NUMEROMOV = '000888'")), 0);
  EXPECT_EQ(f->cNUMEROMOV->text(), QStringLiteral("000888"));
  EXPECT_EQ(f->cCODCFO->Text(), QStringLiteral("F001"));
  EXPECT_EQ(f->cCAMPOLIVRE1->text(), QStringLiteral("Chapas"));
  ClicaAba(f, f->tsIdentificacao);
  TypeIntoSearch(f->cCODLOC, QStringLiteral("01.001"));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE NUMEROMOV = '000888' AND CAMPOLIVRE1 = 'Chapas'")),
            1);
  EXPECT_EQ(Base->Pending(), 0);
}

// The form fits the screen at its least size and its labels show no raw column names.
TEST_P(MovimentoForm, FitsTheScreenWithoutColumnNames)
{
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  const QSize m = f->minimumSizeHint();
  EXPECT_LE(m.width(), 1366);
  EXPECT_LE(m.height(), 768);
  for (QLabel* l : f->findChildren<QLabel*>()) {
    const QString t = l->text();
    EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("^[A-Z0-9_]{5,}$")))) << t.toStdString();
  }
  // the new movement's item list shows its columns under their titles
  ASSERT_GT(f->grdItens->ColumnCount(), 0);
  for (int i = 0; i < f->grdItens->ColumnCount(); ++i) {
    TColumn* c = f->grdItens->Columns(i);
    const QString titulo = f->grdItens->model()->headerData(i, Qt::Horizontal).toString();
    if (c->Visible()) {
      EXPECT_FALSE(titulo.trimmed().isEmpty()) << c->FieldName.toStdString();
      EXPECT_NE(titulo, c->FieldName) << titulo.toStdString();
    }
  }
  Base->Answer(mrYes, SConfirmRollback);
  f->Close();
}

// Another user changes a stored purchase: after it was opened, Salvar is refused with the
// message and nothing typed is written; before it was opened, the form shows the message
// with OK and Excluir off.
TEST_P(MovimentoForm, ChangedByAnotherUser)
{
  const QString mensagem = QStringLiteral("Este registro foi alterado por outro usuário.");
  Movimento(90, "1.2.01", 1, "000090", 100);
  Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', CODCPG = '001' WHERE IDMOV = 90"));
  auto outro = NewConnection(QStringLiteral("OUTRO"));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 90, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->pnlAviso->isHidden());
  EXPECT_TRUE(f->btnOK->isEnabled());
  ClicaAba(f, f->tsObservacoes);
  Digita(f->cCAMPOLIVRE1, QStringLiteral("Do primeiro"));
  ExecSQLCommandDB(outro.get(), QStringLiteral("UPDATE TMOV SET OBSERVACAO = 'Do outro' WHERE IDMOV = 90"), {});
  Base->Answer(mrOk, mensagem);
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = 90 AND OBSERVACAO = 'Do outro' AND "
                                 "CAMPOLIVRE1 IS NULL")),
            1);
  Base->Answer(mrYes, SConfirmRollback);
  f->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(Form());
  EXPECT_EQ(Base->Pending(), 0);

  // changed again after the list read it
  v->GetDataSet()->Close();
  v->GetDataSet()->Open();
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 90, {}));
  ExecSQLCommandDB(outro.get(), QStringLiteral("UPDATE TMOV SET OBSERVACAO = 'De novo' WHERE IDMOV = 90"), {});
  f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->pnlAviso->isHidden());
  EXPECT_EQ(f->pnlAviso->text(), mensagem);
  // the warning in bold dark red
  EXPECT_EQ(f->pnlAviso->styleSheet(), QStringLiteral("color: #a00000; font-weight: bold"));
  EXPECT_FALSE(f->btnOK->isEnabled());
  EXPECT_FALSE(f->btnExcluir->isEnabled());
  f->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = 90 AND OBSERVACAO = 'De novo'")), 1);
  EXPECT_EQ(Base->Pending(), 0);
}

// Between the list's read of a stored purchase and Editar, a change of its row is reported
// whoever made it: another connection, another program, the list's own connection, or that
// one inside a transaction it undid after the read; with no change it opens editable.
TEST_P(MovimentoForm, ChangeBetweenTheListReadAndEditar)
{
  const QString mensagem = QStringLiteral("Este registro foi alterado por outro usuário.");
  Movimento(94, "1.2.01", 1, "000094", 100);
  Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', CODCPG = '001' WHERE IDMOV = 94"));
  auto outro = NewConnection(QStringLiteral("OUTRO"));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const QString muda = QStringLiteral("UPDATE TMOV SET OBSERVACAO = :1 WHERE IDMOV = 94");
  // the connection the list reads on
  TDatabase* propria = DefaultConnection();
  const struct {
    const char* Caso;
    std::function<void()> Antes, Depois;  // around the list's read
    bool Alterado;
  } casos[] = {
      {"nada", {}, {}, false},
      {"outra conexão", {}, [&] { ExecSQLCommandDB(outro.get(), muda, {QStringLiteral("Do outro")}); }, true},
      // written as another program writes, past the program's own count of its writes
      {"outro programa",
       {},
       [&] {
         if (auto* sqlite = dynamic_cast<TSqliteBackend*>(outro->Backend()))
           ASSERT_EQ(sqlite3_exec(sqlite->Handle(), "UPDATE TMOV SET OBSERVACAO = 'De fora' WHERE IDMOV = 94", nullptr,
                                  nullptr, nullptr),
                     SQLITE_OK);
         else
           ExecSQLCommandDB(outro.get(), muda, {QStringLiteral("De fora")});
       },
       true},
      {"esta conexão", {}, [&] { ExecSQLCommandDB(propria, muda, {QStringLiteral("Desta")}); }, true},
      {"desfeita",
       [&] {
         propria->StartTransaction();
         ExecSQLCommandDB(propria, muda, {QStringLiteral("Desfeita")});
       },
       [&] { propria->Rollback(); }, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    if (c.Antes)
      c.Antes();
    v->GetDataSet()->Close();
    v->GetDataSet()->Open();
    ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 94, {}));
    if (c.Depois)
      c.Depois();
    auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pnlAviso->isHidden() ? QString() : f->pnlAviso->text(), c.Alterado ? mensagem : QString());
    EXPECT_EQ(f->btnOK->isEnabled(), !c.Alterado);
    EXPECT_EQ(f->btnExcluir->isEnabled(), !c.Alterado);
    f->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Base->Pending(), 0);
  }
}

// The header reads the supplier's state, the cost centre's name and reduced code and the
// description of table 1 from their registries under names TMOV has too. Whether the
// movement's own columns of those names were left empty (as billing leaves them) or hold names
// changed since, Editar shows it editable, OK stores a change and Excluir deletes it. Another
// user's change of a column the header reads from TMOV is still reported; one of those names
// alone, which the header does not show, is not.
TEST_P(MovimentoForm, RegistryNamesAreNoChangeByAnotherUser)
{
  const QString mensagem = QStringLiteral("Este registro foi alterado por outro usuário.");
  Exec(QStringLiteral("UPDATE FCFO SET CODETD = 'ES' WHERE CODCOLIGADA = 1 AND CODCFO = 'C001'"));
  Exec(
      QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '01', 'Serraria', "
                     "'9')"));
  Exec(QStringLiteral("INSERT INTO GCCUSTO (CODCOLIGADA, CODCCUSTO, NOME, CODREDUZIDO) VALUES (1, '02', 'Tear', '8')"));
  Exec(QStringLiteral("INSERT INTO TTB1 (CODCOLIGADA, CODTB1FAT, DESCRICAO) VALUES (1, 'T1', 'Mármore')"));
  const struct {
    int IdMov;
    const char* Guardados;  // the movement's own columns of the registries' names
  } casos[] = {{91, ""},
               {92, ", ETDCFO = 'MG', NOMECCUSTO = 'Serraria Velha', CODREDCCUSTO = '7', DESCRICAOTTB1 = 'Granito'"}};
  for (const auto& c : casos) {
    Movimento(c.IdMov, "1.2.01", 1, qPrintable(QStringLiteral("0000%1").arg(c.IdMov)), 100);
    ExecV(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', CODCPG = '001', CODCCUSTO = '01', CODTB1FAT = 'T1'%1 "
                         "WHERE IDMOV = :1")
              .arg(QLatin1String(c.Guardados)),
          {c.IdMov});
  }
  Movimento(93, "1.2.01", 1, "000093", 100);
  Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', CODCPG = '001', CODCCUSTO = '01' WHERE IDMOV = 93"));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const auto fecha = [](TfdMDMovimento* F) {
    F->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.IdMov);
    ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), c.IdMov, {}));
    auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
    ASSERT_TRUE(f);
    TDataSet* cab = f->GetDataSet();
    EXPECT_EQ(cab->FieldByName(QStringLiteral("ETDCFO"))->AsString(), QStringLiteral("ES"));
    EXPECT_EQ(cab->FieldByName(QStringLiteral("NOMECCUSTO"))->AsString(), QStringLiteral("Serraria"));
    EXPECT_EQ(cab->FieldByName(QStringLiteral("CODREDCCUSTO"))->AsString(), QStringLiteral("9"));
    EXPECT_EQ(cab->FieldByName(QStringLiteral("DESCRICAOTTB1"))->AsString(), QStringLiteral("Mármore"));
    EXPECT_TRUE(f->pnlAviso->isHidden());
    EXPECT_TRUE(f->btnOK->isEnabled());
    EXPECT_TRUE(f->btnExcluir->isEnabled());
    ClicaAba(f, f->tsObservacoes);
    Digita(f->cCAMPOLIVRE1, QStringLiteral("Blocos de Ubatuba"));
    Base->Answer(mrYes, SConfirmEdit);
    QTest::mouseClick(f->btnOK, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_FALSE(Form());
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1 AND CAMPOLIVRE1 = 'Blocos de Ubatuba'"),
                    {c.IdMov}),
              1);

    ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), c.IdMov, {}));
    f = Clica<TfdMDMovimento>(v, "btnEditar");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->pnlAviso->isHidden());
    Base->Answer(mrYes, QStringLiteral("Confirma exclusão?"));
    QTest::mouseClick(f->btnExcluir, Qt::LeftButton);
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = :1"), {c.IdMov}), 0);
    if (Form())
      fecha(Form());
  }

  // another user's change after the list read the movement
  auto outro = NewConnection(QStringLiteral("OUTRO"));
  const struct {
    const char* Mudanca;
    bool Alterado;
  } mudancas[] = {{"NOMECCUSTO = 'Serraria Nova'", false}, {"CODCCUSTO = '02'", true}};
  for (const auto& m : mudancas) {
    SCOPED_TRACE(m.Mudanca);
    v->GetDataSet()->Close();
    v->GetDataSet()->Open();
    ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 93, {}));
    ExecSQLCommandDB(outro.get(), QStringLiteral("UPDATE TMOV SET %1 WHERE IDMOV = 93").arg(QLatin1String(m.Mudanca)),
                     {});
    auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pnlAviso->isHidden(), !m.Alterado);
    EXPECT_EQ(f->pnlAviso->isHidden() ? QString() : f->pnlAviso->text(), m.Alterado ? mensagem : QString());
    EXPECT_EQ(f->btnOK->isEnabled(), !m.Alterado);
    EXPECT_EQ(f->btnExcluir->isEnabled(), !m.Alterado);
    fecha(f);
    EXPECT_EQ(Base->Pending(), 0);
  }
}

// The item titles sort the items only while nothing of the header waits to be stored:
// on when opened, off while a field is typed, on again after Salvar.
TEST_P(MovimentoForm, ItemTitlesSortOnlyWhileNothingWaits)
{
  Movimento(80, "1.2.01", 1, "000080", 0);
  Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', CODCPG = '001' WHERE IDMOV = 80"));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 80, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->grdItens->SortColumns());
  ClicaAba(f, f->tsObservacoes);
  Digita(f->cCAMPOLIVRE1, QStringLiteral("Ordenado"));
  EXPECT_FALSE(f->grdItens->SortColumns());
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = 80 AND CAMPOLIVRE1 = 'Ordenado'")), 1);
  EXPECT_TRUE(f->grdItens->SortColumns());
  f->Close();
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
}

// The items sorted by a click on a title stay sorted after Salvar reloads the movement and
// are sorted so again at the next opening of a movement of the type.
TEST_P(MovimentoForm, ItemSortOrderIsKept)
{
  Produto();
  QXSUserSetup()->SetSalvaOrdenacao(true);
  Movimento(80, "1.2.01", 1, "000080", 0);
  Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', CODCPG = '001' WHERE IDMOV = 80"));
  for (int n : {1, 2, 3})
    ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                         "PRECOUNITARIO, CODUND) VALUES (1, 80, :1, :2, 10, :3, 10, 'KG')"),
          {n, n, n == 2 ? 7 : n});
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const auto abre = [&] {
    EXPECT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 80, {}));
    return Clica<TfdMDMovimento>(v, "btnEditar");
  };
  // the quantities as the rows show them
  const auto linhas = [](TfdMDMovimento* F) {
    QStringList r;
    QAbstractItemModel* m = F->grdItens->model();
    int coluna = -1;
    for (int i = 0; i < F->grdItens->ColumnCount(); ++i)
      if (F->grdItens->Columns(i)->FieldName == QLatin1String("QUANTIDADE"))
        coluna = i;
    for (int l = 0; coluna >= 0 && l < m->rowCount(); ++l)
      r << m->data(m->index(l, coluna)).toString();
    return r.join(u'|');
  };
  TfdMDMovimento* f = abre();
  ASSERT_TRUE(f);
  QCoreApplication::processEvents();
  const QString natural = linhas(f);
  int titulo = -1;
  for (int i = 0; i < f->grdItens->ColumnCount(); ++i)
    if (f->grdItens->Columns(i)->FieldName == QLatin1String("QUANTIDADE"))
      titulo = i;
  ASSERT_GE(titulo, 0);
  QHeaderView* titulos = f->grdItens->horizontalHeader();
  const QPoint ponto(titulos->sectionViewportPosition(titulo) + titulos->sectionSize(titulo) / 2,
                     titulos->height() / 2);
  EXPECT_TRUE(f->grdItens->SortColumns());
  QTest::mouseClick(titulos->viewport(), Qt::LeftButton, {}, ponto);
  QCoreApplication::processEvents();
  const QString crescente = linhas(f);
  EXPECT_EQ(natural, QStringLiteral("1,00|7,00|3,00"));
  EXPECT_EQ(crescente, QStringLiteral("1,00|3,00|7,00"));
  // Salvar reloads the movement; the rows keep their order
  ClicaAba(f, f->tsObservacoes);
  Digita(f->cCAMPOLIVRE1, QStringLiteral("Ordenado"));
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE IDMOV = 80 AND CAMPOLIVRE1 = 'Ordenado'")), 1);
  EXPECT_EQ(linhas(f), crescente);
  f->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(Form());
  // the next opening
  f = abre();
  ASSERT_TRUE(f);
  QCoreApplication::processEvents();
  EXPECT_EQ(linhas(f), crescente);
  f->Close();
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
}

// F5 totals the movement again only when a change asks for it: on a stored purchase as it
// was read nothing moves; after a field that affects the calculation is typed the items are
// totalled, and OK stores the totals.
TEST_P(MovimentoForm, F5TotalsTheItemsAfterAChange)
{
  Produto();
  // the company's parameters, written with their defaults when first read
  ASSERT_TRUE(ParametrosGeraisAtuais());
  Exec(QStringLiteral("UPDATE ZPAR SET CAMPOSAFETAMCALCULOMOV = 'CAMPOLIVRE1' WHERE CODCOLIGADA = 1"));
  ASSERT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM ZPAR WHERE CAMPOSAFETAMCALCULOMOV = 'CAMPOLIVRE1'")), 1);
  LimpaCachesDoModulo();
  Movimento(80, "1.2.01", 1, "000080", 0);
  Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', CODCPG = '001' WHERE IDMOV = 80"));
  Exec(
      QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                     "PRECOUNITARIO, CODUND) VALUES (1, 80, 1, 1, 10, 3, 12.5, 'KG')"));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 80, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  TField* bruto = f->GetDataSet()->FieldByName(QStringLiteral("VALORBRUTO"));
  EXPECT_DOUBLE_EQ(bruto->AsFloat(), 10);
  QApplication::setActiveWindow(Frame);
  ClicaAba(f, f->tsObservacoes);
  f->cCAMPOLIVRE1->setFocus();
  QTest::keyClick(f->cCAMPOLIVRE1, Qt::Key_F5);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(bruto->AsFloat(), 10);
  Digita(f->cCAMPOLIVRE1, QStringLiteral("Recalcula"));
  QTest::keyClick(f->cCAMPOLIVRE1, Qt::Key_F5);
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(bruto->AsFloat(), 37.5);
  Base->Answer(mrYes, SConfirmEdit);
  QTest::mouseClick(f->btnOK, Qt::LeftButton);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Form());
  EXPECT_DOUBLE_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT VALORBRUTO FROM TMOV WHERE IDMOV = 80"), {}, 0).toDouble(),
                   37.5);
  EXPECT_EQ(Base->Pending(), 0);
}

// A new purchase and a stored one show their item list as a user sees it: the list and its
// titles drawn, one title per column the type keeps, and the stored items in rows.
TEST_P(MovimentoForm, ItemListIsDrawnWithItsTitles)
{
  Produto();
  Movimento(80, "1.2.01", 1, "000080", 0);
  Exec(
      QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                     "PRECOUNITARIO, CODUND) VALUES (1, 80, 1, 1, 10, 2, 10, 'KG')"));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  const struct {
    const char* Botao;
    int Linhas;
  } casos[] = {{"btnNovo", 0}, {"btnEditar", 1}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Botao);
    if (c.Linhas) {
      ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 80, {}));
    }
    auto* f = Clica<TfdMDMovimento>(v, c.Botao);
    ASSERT_TRUE(f);
    QCoreApplication::processEvents();
    QHeaderView* titulos = f->grdItens->horizontalHeader();
    EXPECT_TRUE(f->grdItens->isVisible());
    // the rows and the titles are drawn on the views' viewports
    EXPECT_TRUE(f->grdItens->viewport()->isVisible());
    EXPECT_TRUE(titulos->isVisible());
    EXPECT_TRUE(titulos->viewport()->isVisible());
    QStringList vistos;
    for (int i = 0; i < f->grdItens->ColumnCount(); ++i)
      if (!f->grdItens->isColumnHidden(i) && titulos->sectionSize(i) > 0)
        vistos << f->grdItens->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_GE(vistos.size(), 4) << vistos.join(u'|').toStdString();
    EXPECT_EQ(f->grdItens->model()->rowCount(), c.Linhas);
    // the identifier and its label show only once the movement is stored
    auto* rotulo = f->findChild<QLabel*>(QStringLiteral("lIDMOV"));
    ASSERT_TRUE(rotulo);
    EXPECT_EQ(f->cIDMOV->isVisible(), c.Linhas > 0);
    EXPECT_EQ(rotulo->isVisible(), c.Linhas > 0);
    if (c.Linhas) {
      EXPECT_TRUE(f->grdItens->visualRect(f->grdItens->model()->index(0, 0)).isValid());
    }
    // a new movement asks before it is dropped
    if (!c.Linhas)
      Base->Answer(mrYes, SConfirmRollback);
    f->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Form());
    EXPECT_EQ(Base->Pending(), 0);
  }
}

// A stored purchase opened by Editar under the program's style: the second opening draws the
// texts the first shaped without shaping them again, the item grid's cells among them, lays the
// buttons and the grids' titles from the pictures the first kept and fills the pages' pane, and
// with a base style other than Fusion the base draws them; every page, and the list it was
// opened from, looks the same in the three openings.
TEST_P(MovimentoForm, PagesDrawTheTextsShapedAtTheFirstOpening)
{
  Produto();
  Movimento(80, "1.2.01", 1, "000080", 0);
  Exec(
      QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                     "PRECOUNITARIO, CODUND) VALUES (1, 80, 1, 1, 10, 2, 10, 'KG')"));
  struct TEstiloDeVolta {
    QString Nome = QApplication::style()->name();
    ~TEstiloDeVolta() { QApplication::setStyle(QStyleFactory::create(Nome)); }
  } volta;
  InstalaEstiloPrograma();
  auto* programa = dynamic_cast<QProxyStyle*>(QApplication::style());
  ASSERT_TRUE(programa);
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  // each page of the form opened on the movement, and the lines shaped and drawn meanwhile
  struct TAbertura {
    QList<QImage> Paginas;
    QImage Lista;
    int Formados = 0;
    int Desenhados = 0;
    int Celulas = 0;
    int Controles = 0;
    int ControlesFeitos = 0;
    int PaineisDeAbas = 0;
  };
  auto abre = [&](TAbertura& A) {
    ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 80, {}));
    const int formados = TextosFormadosPeloEstilo();
    const int desenhados = TextosDesenhadosPeloEstilo();
    const int celulas = CelulasDesenhadasPeloEstilo();
    const int controles = ControlesDesenhadosPeloEstilo();
    const int controlesFeitos = ControlesFeitosPeloEstilo();
    const int paineis = PaineisDeAbasPreenchidosPeloEstilo();
    auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
    ASSERT_TRUE(f);
    QCoreApplication::processEvents();
    for (int i = 0; i < f->PageCtrl->count(); ++i) {
      f->PageCtrl->setCurrentIndex(i);
      QCoreApplication::processEvents();
      A.Paginas << f->grab().toImage();
    }
    A.Formados = TextosFormadosPeloEstilo() - formados;
    A.Desenhados = TextosDesenhadosPeloEstilo() - desenhados;
    A.Celulas = CelulasDesenhadasPeloEstilo() - celulas;
    A.Controles = ControlesDesenhadosPeloEstilo() - controles;
    A.ControlesFeitos = ControlesFeitosPeloEstilo() - controlesFeitos;
    A.PaineisDeAbas = PaineisDeAbasPreenchidosPeloEstilo() - paineis;
    f->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Form());
    A.Lista = v->grab().toImage();
  };
  TAbertura primeira, segunda, terceira;
  abre(primeira);
  abre(segunda);
  programa->setBaseStyle(new QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  abre(terceira);
  EXPECT_GT(primeira.Formados, 0);
  EXPECT_GE(primeira.Desenhados, primeira.Formados);
  EXPECT_EQ(segunda.Formados, 0);
  EXPECT_GE(segunda.Desenhados, primeira.Formados);
  EXPECT_EQ(terceira.Formados + terceira.Desenhados + terceira.Celulas, 0);
  // the buttons and titles laid from kept pictures, and the pane filled
  EXPECT_GT(segunda.Controles, 0);
  EXPECT_EQ(segunda.ControlesFeitos, 0);
  EXPECT_GT(segunda.PaineisDeAbas, 0);
  EXPECT_EQ(terceira.Controles + terceira.ControlesFeitos + terceira.PaineisDeAbas, 0);
  // the item grid's cells among them
  EXPECT_GT(primeira.Celulas, 0);
  EXPECT_EQ(segunda.Celulas, primeira.Celulas);
  ASSERT_GE(primeira.Paginas.size(), 2);
  EXPECT_EQ(segunda.Paginas.size(), primeira.Paginas.size());
  EXPECT_EQ(terceira.Paginas.size(), primeira.Paginas.size());
  for (int i = 0; i < primeira.Paginas.size(); ++i) {
    EXPECT_EQ(segunda.Paginas.value(i), primeira.Paginas[i]) << i;
    EXPECT_EQ(terceira.Paginas.value(i), primeira.Paginas[i]) << i;
  }
  EXPECT_EQ(segunda.Lista, primeira.Lista);
  EXPECT_EQ(terceira.Lista, primeira.Lista);
}

// Novo over the items list opens the item form on a new item: the product by its code, the
// quantity and OK; the header's Salvar stores the item.
TEST_P(MovimentoForm, ItemAddedThroughTheItemForm)
{
  Produto();
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  DigitaCompra(f, QStringLiteral("000781"));
  EXPECT_TRUE(f->btnNovoItem->toolTip().isEmpty());
  ASSERT_TRUE(f->btnNovoItem->isEnabled());
  QTest::mouseClick(f->btnNovoItem, Qt::LeftButton);
  QCoreApplication::processEvents();
  TfdItemMovimento* item = fdItemMovimento;
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->isVisible());
  ASSERT_EQ(item->GetDataSet()->State(), dsInsert);
  TypeIntoSearch(item->cCODIGOPRD, QStringLiteral("01.001"));
  QCoreApplication::processEvents();
  Digita(item->cQUANTIDADE, QStringLiteral("2"));
  // OK confirms, posts the item and closes
  Base->Answer(mrYes, QStringLiteral("Confirma a inclusão ?"));
  QTest::mouseClick(item->btnOK, Qt::LeftButton);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(fdItemMovimento, nullptr);
  EXPECT_EQ(f->grdItens->model()->rowCount(), 1);
  QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
  QCoreApplication::processEvents();
  const int id = Conta(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND NUMEROMOV = '000781'"));
  ASSERT_GT(id, 0);
  EXPECT_EQ(Itens(id), QStringLiteral("10 x2"));
  EXPECT_EQ(Base->Pending(), 0);
  f->Close();
  QCoreApplication::processEvents();
}

// A stored movement's items are listed; a double click on a row is Editar: the item form on
// that item, its quantity changed, and the header's OK stores it. Excluir stays at hand.
TEST_P(MovimentoForm, ItemRowDoubleClickedIsEdited)
{
  Produto();
  Movimento(80, "1.2.01", 1, "000080", 0);
  Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', CODCPG = '001' WHERE IDMOV = 80"));
  Exec(
      QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                     "PRECOUNITARIO, CODUND) VALUES (1, 80, 1, 1, 10, 2, 10, 'KG')"));
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 80, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  ASSERT_EQ(f->grdItens->model()->rowCount(), 1);
  EXPECT_TRUE(f->btnNovoItem->isEnabled());
  EXPECT_TRUE(f->btnEditarItem->isEnabled());
  EXPECT_TRUE(f->btnExcluirItem->isEnabled());
  const QRect linha = f->grdItens->visualRect(f->grdItens->model()->index(0, 0));
  QTest::mouseDClick(f->grdItens->viewport(), Qt::LeftButton, {}, linha.center());
  QCoreApplication::processEvents();
  TfdItemMovimento* item = fdItemMovimento;
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->isVisible());
  EXPECT_EQ(item->cCODIGOPRD->Text(), QStringLiteral("01.001"));
  Digita(item->cQUANTIDADE, QStringLiteral("3"));
  Base->Answer(mrYes, QStringLiteral("Confirma a alteração ?"));
  QTest::mouseClick(item->btnOK, Qt::LeftButton);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(fdItemMovimento, nullptr);
  Base->Answer(mrYes, SConfirmEdit);
  QTest::mouseClick(f->btnOK, Qt::LeftButton);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Form());
  EXPECT_EQ(Itens(80), QStringLiteral("10 x3"));
  EXPECT_EQ(Base->Pending(), 0);
}

// The item list's Excluir and Ctrl+Delete ask first: Cancel keeps the items; OK deletes the
// selected one, and the header's OK stores what is left.
TEST_P(MovimentoForm, ItemDeleteAsksFirst)
{
  Produto();
  Movimento(80, "1.2.01", 1, "000080", 0);
  Exec(QStringLiteral("UPDATE TMOV SET CODLOC = '01.001', CODCPG = '001' WHERE IDMOV = 80"));
  for (int n : {1, 2})
    ExecV(QStringLiteral("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD, QUANTIDADE, "
                         "PRECOUNITARIO, CODUND) VALUES (1, 80, :1, :2, 10, :3, 10, 'KG')"),
          {n, n, n * 2});
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 80, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  ASSERT_EQ(f->grdItens->model()->rowCount(), 2);
  Base->Answer(mrCancel, QStringLiteral("Confirma Exclusão ?"));
  QTest::mouseClick(f->btnExcluirItem, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(f->grdItens->model()->rowCount(), 2);

  const QRect segunda = f->grdItens->visualRect(f->grdItens->model()->index(1, 0));
  QTest::mouseClick(f->grdItens->viewport(), Qt::LeftButton, {}, segunda.center());
  Base->Answer(mrOk, QStringLiteral("Confirma Exclusão ?"));
  QTest::mouseClick(f->btnExcluirItem, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(f->grdItens->model()->rowCount(), 1);

  QApplication::setActiveWindow(Frame);
  f->grdItens->setFocus();
  Base->Answer(mrCancel, QStringLiteral("Confirma Exclusão ?"));
  QTest::keyClick(f->grdItens, Qt::Key_Delete, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_EQ(Base->Pending(), 0);
  EXPECT_EQ(f->grdItens->model()->rowCount(), 1);

  Base->Answer(mrYes, SConfirmEdit);
  QTest::mouseClick(f->btnOK, Qt::LeftButton);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Form());
  EXPECT_EQ(Itens(80), QStringLiteral("10 x2"));
  EXPECT_EQ(Base->Pending(), 0);
}

// Inside the main window the forms' own Alt keys win over the main menu's "&Sistema": the
// item form opens on the product and its Alt+S posts the item; Alt+S in a field of the
// header stores the movement and leaves it open.
TEST_P(MovimentoForm, FormAltKeysWinInsideTheMainWindow)
{
  Produto();
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  DigitaCompra(f, QStringLiteral("000783"));
  QApplication::setActiveWindow(Frame);
  QTest::mouseClick(f->btnNovoItem, Qt::LeftButton);
  QCoreApplication::processEvents();
  TfdItemMovimento* item = fdItemMovimento;
  ASSERT_TRUE(item);
  QWidget* foco = QApplication::focusWidget();
  EXPECT_TRUE(foco && (foco == item->cCODIGOPRD || item->cCODIGOPRD->isAncestorOf(foco)))
      << (foco ? foco->objectName().toStdString() : std::string("nenhum"));
  TypeIntoSearch(item->cCODIGOPRD, QStringLiteral("01.001"));
  Digita(item->cQUANTIDADE, QStringLiteral("2"));
  const auto altS = [] {
    QWidget* w = QApplication::focusWidget();
    ASSERT_TRUE(w);
    QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
    // a mnemonic clicks its button as a pressed button comes up
    QTest::qWait(150);
    QCoreApplication::processEvents();
  };
  altS();
  EXPECT_EQ(item->GetDataSet()->State(), dsBrowse);
  EXPECT_EQ(f->grdItens->model()->rowCount(), 1);
  item->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(fdItemMovimento, nullptr);

  QApplication::setActiveWindow(Frame);
  QTest::mouseClick(f->cNUMEROMOV, Qt::LeftButton);
  altS();
  const int id = Conta(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = 1 AND NUMEROMOV = '000783'"));
  ASSERT_GT(id, 0);
  EXPECT_EQ(Itens(id), QStringLiteral("10 x2"));
  EXPECT_EQ(Form(), f);
  EXPECT_EQ(Base->Pending(), 0);
  f->Close();
  QCoreApplication::processEvents();
}

// Closing the header over an item being typed closes the item form first: No to its question
// keeps both open; Yes to both closes them and stores nothing.
TEST_P(MovimentoForm, HeaderClosesItsItemFormFirst)
{
  Produto();
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
  ASSERT_TRUE(f);
  DigitaCompra(f, QStringLiteral("000782"));
  QTest::mouseClick(f->btnNovoItem, Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_TRUE(fdItemMovimento);
  TypeIntoSearch(fdItemMovimento->cCODIGOPRD, QStringLiteral("01.001"));
  Base->Answer(mrNo, QStringLiteral("Abandona as alterações ?"));
  f->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(fdItemMovimento);
  EXPECT_TRUE(fdItemMovimento->isVisible());
  EXPECT_EQ(Form(), f);
  Base->Answer(mrYes, QStringLiteral("Abandona as alterações ?"));
  Base->Answer(mrYes, SConfirmRollback);
  f->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(fdItemMovimento, nullptr);
  EXPECT_FALSE(Form());
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE NUMEROMOV = '000782'")), 0);
  EXPECT_EQ(Base->Pending(), 0);
}

// While the form is open the movement service asks through it: its information texts, its
// choices of rows in "TfdEscolha", the party check's warnings (the type's AVICREDITOCLIFOR
// "A" warns and goes on) and the budget warning; closed, the service has no one to ask.
TEST_P(MovimentoForm, ServiceAsksThroughTheOpenForm)
{
  Movimento(50, "1.2.01", 1, "000050", 100);
  Exec(QStringLiteral("UPDATE TTMV SET AVICREDITOCLIFOR = 'A' WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"));
  LimpaCachesDoModulo();
  TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->GetDataSet()->Locate(QStringLiteral("IDMOV"), 50, {}));
  auto* f = Clica<TfdMDMovimento>(v, "btnEditar");
  ASSERT_TRUE(f);
  TMovimentoServ* s = dmMovimentoI->Serv();
  EXPECT_TRUE(s->EdicaoInterativa());

  Base->Answer(mrOk, QStringLiteral("Preços do fornecedor revistos."));
  s->Informa(QStringLiteral("Preços do fornecedor revistos."));
  EXPECT_EQ(Base->Pending(), 0);

  TDataSet* itens = dmMovimentoI->TItmMov();
  for (const int resposta : {mrOk, mrCancel}) {
    QString titulo, instrucao;
    TDataSet* linhas = nullptr;
    When<TfdEscolha>([&](TfdEscolha* D) {
      titulo = D->windowTitle();
      instrucao = D->lblInstrucao->text();
      linhas = D->dsEscolha->DataSet();
      (resposta == mrOk ? D->btnOk : D->btnCancelar)->click();
    });
    EXPECT_EQ(s->Escolhe(QStringLiteral("Itens do pedido"), QStringLiteral("Escolha o item:"), itens), resposta);
    EXPECT_EQ(titulo, QStringLiteral("Itens do pedido"));
    EXPECT_EQ(instrucao, QStringLiteral("Escolha o item:"));
    EXPECT_EQ(linhas, itens);
  }

  TConsisteCliFor* cliente = s->ConsistenciaCliente();
  ASSERT_TRUE(cliente->OnEmAtraso);
  int r = 0;
  Base->Answer(mrOk, QStringLiteral("O cliente possui lançamentos em atraso."));
  cliente->OnEmAtraso(r);
  EXPECT_EQ(r, 7);
  EXPECT_TRUE(s->Financeiro()->OnAvisaOrcamentoAtingido);

  f->Close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(Form());
  EXPECT_FALSE(s->EdicaoInterativa());
  EXPECT_FALSE(cliente->OnEmAtraso);
  EXPECT_FALSE(s->Financeiro()->OnAvisaOrcamentoAtingido);
  EXPECT_EQ(s->Escolhe(QStringLiteral("Itens do pedido"), QString(), itens), 0);
  s->Informa(QStringLiteral("Ninguém para ver."));
  EXPECT_EQ(Base->Pending(), 0);
}

// Before the store the supplier is checked by the type's AVICREDITOCLIFOR: "N" never, "A"
// warns and stores, "B" refuses with the checker's message and stores nothing; a block that
// the parameters let a supervisor release asks for it, and released, the movement is stored.
TEST_P(MovimentoForm, PartyCheckedAtTheSaveByTheType)
{
  const TPECXParametros antes = *ParametrosPecuno();
  const QDate dataBase = QXSApplication()->GetDataBase();
  const auto restaura = qScopeGuard([&] {
    *ParametrosPecuno() = antes;
    QXSApplication()->SetDataBase(dataBase);
  });
  // the session's working date, from which a registration expires
  QXSApplication()->SetDataBase(QDate(2024, 6, 10));
  GravaSenhaUsuario(Db, QStringLiteral("mestre"), QStringLiteral("segredo"), nullptr);
  Exec(QStringLiteral("UPDATE GPERMIS SET SUPERVISOR = 1 WHERE CODUSUARIO = 'mestre'"));
  const QString bloqueado = QStringLiteral("O cliente / fornecedor \"F001\" está bloqueado.");
  const QString vencido = QStringLiteral("O Cli/For \"F001\" está com o cadastro vencido.");
  const struct {
    const char* Modo;
    bool Bloqueado;  // FCFO.CFOIMOB, else a registration last changed long ago
    int Supervisor;  // the supervisor's dialog: mrOk, mrCancel, mrNone (not shown)
    QStringList Mensagens;
    bool Grava;
  } casos[] = {
      {"N", true, mrNone, {}, true},
      {"A", true, mrNone, {QStringLiteral("O cliente está bloqueado.")}, true},
      {"B", true, mrNone, {bloqueado}, false},
      {"B", false, mrOk, {vencido}, true},
      {"B", false, mrCancel, {vencido, vencido}, false},
  };
  int numero = 600;
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Modo << (c.Bloqueado ? " bloqueado" : " vencido") << ' ' << c.Supervisor);
    ExecV(QStringLiteral("UPDATE TTMV SET AVICREDITOCLIFOR = :1 WHERE CODCOLIGADA = 1 AND CODTMV = '1.2.01'"),
          {QString::fromLatin1(c.Modo)});
    ExecV(QStringLiteral("UPDATE FCFO SET CFOIMOB = :1, DATAULTALTERACAO = :2 WHERE CODCFO = 'F001'"),
          {c.Bloqueado ? 1 : 0, QDateTime(QDate(2001, 1, 1), QTime(0, 0))});
    LimpaCachesDoModulo();
    const QString num = QStringLiteral("000%1").arg(++numero);
    TfvMovimento* v = AbreVisao("mnuCompras", QStringLiteral("1.2.01"), QStringLiteral("1"));
    ASSERT_TRUE(v);
    auto* f = Clica<TfdMDMovimento>(v, "btnNovo");
    ASSERT_TRUE(f);
    // the company's financial parameters, as read when the list opened
    ParametrosPecuno()->ControlarCliVencidos = c.Bloqueado ? 0 : 3;
    ParametrosPecuno()->DiasVencidosCliente = 30;
    ParametrosPecuno()->BloquearCliVencidos = true;
    ParametrosPecuno()->LiberaBloqueioClientePorSenha = true;
    DigitaCompra(f, num);
    bool pediu = false;
    if (c.Supervisor != mrNone) {
      Base->Answer(mrYes, vencido + QStringLiteral("Para que o processo continue"));
      When<TfdValidaSupervisor>([&pediu, &c](TfdValidaSupervisor* d) {
        pediu = true;
        EXPECT_EQ(d->edtUsuario->text(), QStringLiteral("mestre"));
        QTest::keyClicks(d->edtSenha, QStringLiteral("segredo"));
        QTest::mouseClick(c.Supervisor == mrOk ? d->btnOK : d->btnCancelar, Qt::LeftButton);
      });
    }
    for (const QString& m : c.Mensagens.mid(c.Supervisor != mrNone ? 1 : 0))
      Base->Answer(mrOk, m);
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Base->Pending(), 0);
    EXPECT_EQ(pediu, c.Supervisor != mrNone);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOV WHERE NUMEROMOV = :1"), {num}), c.Grava ? 1 : 0);
    ASSERT_EQ(Form(), f);
    if (!c.Grava) {
      EXPECT_EQ(f->cNUMEROMOV->text(), num);
      Base->Answer(mrYes, SConfirmRollback);
    }
    f->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Form());
    v->Close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
}  // namespace

QX_INSTANTIATE_DB_TEST(MovimentoForm);
