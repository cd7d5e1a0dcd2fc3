// The racks as a user drives them from Estoque > "Cavaletes (Exportação)": the list, the web
// shop release, the edit form with its validation, "PB", slabs and photos, the photo viewer,
// and the rack report mailed to a local SMTP server.
#include "CadastrosMenuFixture.h"
#include "Cavaletes.h"
#include "CriaCavalete.h"
#include "DlgGFiltros.h"
#include "FiltroServices.h"
#include "Imagem.h"
#include "MDParametros.h"
#include "QXSControls.h"
#include "QXSFrameView.h"
#include "QXSGerador.h"
#include "RelVisao.h"
#include "SmtpServer.h"
#include "TBExercicioNatureza.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "os/OsInfo.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

namespace {

// The report generator: each preview written down; Executar writes "<file>.pdf".
class GeradorCavaletes : public IGerador {
public:
  // The reference count is a dummy: FGeradorTeste is a plain member of the fixture, so Release
  // must not destroy it and AddRef and Release both report 1. The overrides with empty bodies let
  // the screens call the generator without effect, and only Imprimir and Executar leave traces a
  // test can check.
  long QueryInterface(const void*, void**) override { return -1; }
  unsigned long AddRef() override { return 1; }
  unsigned long Release() override { return 1; }
  void Reservado3() override {}
  void RegistraFiltroRestricao(TGeradorFiltroRestricao) override {}
  void DefineContexto(TPlenorbEXE*) override {}
  void Finaliza() override {}
  void Reservado7() override {}
  void AbreDesigner(const QString&, const QString&) override {}
  void Inicializa(QString&) override {}
  void Imprimir(const QString& Coligada, const QString& Id, const QStringList& Filtros, QString&, int, quint8,
                const TGeradorCallback&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                const QVariant&, const QVariant&, const QVariant&, const QVariant&) override
  {
    if (Falha)
      throw Exception(QStringLiteral("relatório sem fonte"));
    // One entry per preview: company, report id and the filters joined by '#'. A preview of report
    // 31 for company 1 with a single filter gives "1|31|" followed by that filter, without any
    // '#'.
    Chamadas << Coligada + u'|' + Id + u'|' + Filtros.join(u'#');
  }
  void Processar(const QString&, const QString&, const QStringList&, QString&, int, quint8, const TGeradorCallback&,
                 const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                 const QVariant&, const QVariant&, const QVariant&, const QVariant&, int) override
  {}
  void Gravar(const QString&, const QString&, const QStringList&, QString&, int, QStringList&, quint8) override {}
  void Executar(const QString& Coligada, const QString& Id, const QStringList&, QString&, int, QString& Arquivo, quint8,
                quint8) override
  {
    // The "pdf|" prefix tells a file export from a preview in the same list.
    Chamadas << QStringLiteral("pdf|") + Coligada + u'|' + Id;
    // Arquivo is taken as a path without extension. The fixed text written here is what the mail
    // test later expects to find inside the PDF attachment.
    QFile f(Arquivo + QStringLiteral(".pdf"));
    if (f.open(QIODevice::WriteOnly))
      f.write("%PDF-1.4 cavaletes");
  }
  void Reservado14() override {}
  void Reservado15() override {}
  void Reservado16() override {}
  void RegistraTipoRelatorio(TGeradorTipoRelatorio) override {}
  // Calls in the order they came in, previews and exports together; a test compares the whole
  // list, so an extra call fails it too.
  QStringList Chamadas;
  bool Falha = false;
};

// Racks R1 (slab C-201) and R2 (slab C-204) of company 1, another company's R1; slab C-202
// free with a balance, C-203 free without one, block B-205 free with a balance.
class CavaletesExportacao : public CadastrosMenu {
protected:
  // The filter host and the query services are read before RegistraFiltros and the base SetUp run,
  // so that TearDown can put back what was in force before this test.
  void SetUp() override
  {
    FHost = FilterDialogHost();
    FServicos = QueryServices();
    RegistraFiltros();
    CadastrosMenu::SetUp();
    // QTDEMAXLOTES and TOTALM2 agree with the slabs inserted below: R1 holds one slab of 2 x 1.5 =
    // 3, R2 one of 1 x 2 = 2. Changing a slab's size means changing these totals too. The two
    // racks differ in UPSITE, RAMDOMLISTSITE, ATIVO and PRICE so that each column can be told
    // apart in the list.
    for (const char* s : {
             "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Sul', '2', 'Sul')",
             "INSERT INTO ZPARAMETROS (CODCOLIGADA, CODTABTIPOPRD, DIGITOSLOTE) VALUES (1, 'TTB1', 3)",
             "INSERT INTO ZPARAMTIPOPRD (CODCOLIGADA, TIPOPRD, CODTBFAT, DESCRICAO) VALUES (1, 1, '01', 'Blocos'), "
             "(1, 2, '02', 'Chapas')",
             "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Disponível', 0)",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODTB1FAT) VALUES (1, 10, '01.001', "
             "'BLOCO AZUL', '01'), (1, 11, '01.002', 'CHAPA AZUL', '02')",
             "INSERT INTO ZCAVALETE (CODCOLIGADA, CODCAVALETE, DESCRICAO, QTDEMAXLOTES, TOTALM2, ATIVO, UPSITE, "
             "RAMDOMLISTSITE, PRICE) VALUES (1, 'R1', 'Azul Bahia', 1, 3, 1, 0, 1, '120'), (1, 'R2', 'Branco', 1, "
             "2, 0, 1, 0, NULL), (2, 'R1', 'Outra coligada', 0, 0, 1, 0, 0, NULL)",
         })
      Exec(QString::fromUtf8(s));
    // Each lot stands for one case of the slab picker: 201 and 204 are already on a rack, 203 has
    // balance 0, 205 belongs to product 10 whose type code is '01', and only 202 is left to be
    // offered.
    const struct {
      int Id, Prd;
      const char *Rg, *Cavalete;
      double C, A, Saldo;
    } lotes[] = {{201, 11, "C-201", "R1", 2, 1.5, 1},
                 {202, 11, "C-202", nullptr, 2, 2, 1},
                 {203, 11, "C-203", nullptr, 1, 1, 0},
                 {204, 11, "C-204", "R2", 1, 2, 1},
                 {205, 10, "B-205", nullptr, 3, 2, 1}};
    // Every lot needs three rows: the lot itself, its complement with measures, weights and rack,
    // and its balance at location '01'.
    for (const auto& l : lotes) {
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD) VALUES "
                                      "(1, :1, :2, 1, :3)"),
                       {l.Id, QString::fromLatin1(l.Rg), l.Prd});
      // Area and weights are derived from the two sides: lot 201 gets 2 x 1.5 = 3, gross weight 3
      // x 60 = 180 and net weight 3 x 55 = 165. A null Cavalete is passed as an empty QVariant,
      // which leaves the lot without a rack.
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, DESCRICAOLOTE, IDPRD, "
                                      "COMPRIMENTOLIQUIDO, ALTURALIQUIDA, QUANTIDADELIQUIDA, PESOBRUTO, PESOLIQUIDO, "
                                      "CODCAVALETE) VALUES (1, :1, :2, 'AZUL BAHIA', :3, :4, :5, :6, :7, :8, :9)"),
                       {l.Id, QString::fromLatin1(l.Rg), l.Prd, l.C, l.A, l.C * l.A, l.C * l.A * 60, l.C * l.A * 55,
                        l.Cavalete ? QVariant(QString::fromLatin1(l.Cavalete)) : QVariant()});
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, "
                                      "SALDOFISICO2) VALUES (1, :1, 1, '01', :2, :3)"),
                       {l.Prd, l.Id, l.Saldo});
    }
    // Gerador is a global that outlives the test, while FGeradorTeste dies with the fixture. The
    // old pointer is kept so that the global never points at a destroyed object once TearDown has
    // run.
    FGerador = Gerador;
    Gerador = &FGeradorTeste;
  }
  // The generator goes back first; the filter host and the query services follow only after the
  // base class has torn down its part.
  void TearDown() override
  {
    Gerador = FGerador;
    CadastrosMenu::TearDown();
    SetFilterDialogHost(FHost);
    SetQueryServices(FServicos);
  }

  // The list from its menu command, every rack of the company asked of the filter.
  TfvCavaletes* AbreLista()
  {
    // The handler is queued before the menu command because the filter dialog comes up while the
    // list is being opened. The check on Steps afterwards proves that the dialog really appeared
    // and used up the handler.
    When<TDlgGFiltros>([](TDlgGFiltros* D) { D->findChild<QPushButton*>(QStringLiteral("btnTodos"))->click(); });
    auto* v = Abre<TfvCavaletes>("CavaletesExportao1");
    EXPECT_TRUE(Steps.empty());
    return v;
  }
  // The edit form of a rack, opened from the list.
  TfdCavalete* AbreCavalete(TfvCavaletes* V, const QString& Codigo)
  {
    // btnEditar works on the list's current record, so the rack has to be located first.
    EXPECT_TRUE(V->GetDataSet()->Locate(QStringLiteral("CODCAVALETE"), Codigo));
    return Clica<TfdCavalete>(V, "btnEditar");
  }
  // Joins one field of all records with commas, in the dataset's own order. The walk moves the
  // current record, so RecNo is put back at the end; otherwise a mere check would change which
  // rack or slab the next step works on.
  static QString Codigos(TDataSet* D, const char* Campo = "CODCAVALETE")
  {
    QStringList r;
    const int atual = D->RecNo();
    for (D->First(); !D->Eof(); D->Next())
      r << D->FieldByName(QString::fromLatin1(Campo))->AsString();
    D->SetRecNo(atual);
    return r.join(u',');
  }
  // Turns a query result into one text, fields separated by ',' and records by ';'. A NULL leaves
  // nothing between the separators: lot 201 without a rack reads "201,". With more than one row,
  // the SQL needs an ORDER BY that settles the order, or the comparison depends on the database.
  QString Linhas(const QString& Sql, const QVariantList& Valores = {})
  {
    QStringList l;
    ForEachSQLRecordDB(Db, Sql, Valores, [&](TDataSet* D) {
      QStringList c;
      for (int i = 0; i < D->FieldCount(); ++i)
        c << D->Fields(i)->AsString();
      l << c.join(u',');
    });
    return l.join(u';');
  }
  // Space on each of these list rows (in list order), as a user marks them.
  static void Marca(TfvCavaletes* V, const QStringList& Codigos)
  {
    // Focus only takes hold in the active window, so the list's window is activated before the
    // grid is focused.
    QApplication::setActiveWindow(V->window());
    V->Grid->setFocus();
    TDataSet* d = V->GetDataSet();
    d->First();
    // The Down key is what moves the dataset from row to row, so marks are made exactly as with
    // the keyboard.
    for (; !d->Eof(); QTest::keyClick(V->Grid, Qt::Key_Down)) {
      if (Codigos.contains(d->FieldByName(QStringLiteral("CODCAVALETE"))->AsString()))
        QTest::keyClick(V->Grid, Qt::Key_Space);
      // The loop ends on the last record by its number, before another Down is sent, since Down on
      // the last row leads to no further record. The Eof test in the loop head covers an empty
      // list.
      if (d->RecNo() == d->RecordCount())
        break;
    }
  }
  // Ctrl+clicks on the rows of a grid whose first cell shows the texts.
  static void ClicaLinhas(TQXSDBGrid* G, const QStringList& Textos)
  {
    // Ctrl adds each row to the selection instead of replacing it, so a row that is already
    // selected would be switched off again. Pending events are processed first because the click
    // position comes from the laid-out cells.
    QAbstractItemModel* m = G->model();
    QCoreApplication::processEvents();
    for (const QString& t : Textos) {
      QModelIndex achado;
      for (int l = 0; l < m->rowCount() && !achado.isValid(); ++l)
        if (m->index(l, 0).data().toString() == t)
          achado = m->index(l, 0);
      // ASSERT leaves only this helper, not the calling test, which is also why the helper returns
      // void.
      ASSERT_TRUE(achado.isValid()) << t.toStdString();
      QTest::mouseClick(G->viewport(), Qt::LeftButton, Qt::ControlModifier, G->visualRect(achado).center());
    }
    // Comparing the counts catches rows left selected by an earlier step as well as a click that
    // did not select.
    ASSERT_EQ(G->SelectedRows().size(), Textos.size());
  }
  // The displayed texts of one row joined by '|', hidden columns included. Callers cut out the
  // columns they care about with section().
  static QString Linha(QAbstractItemModel* M, int Linha)
  {
    QStringList r;
    for (int k = 0; k < M->columnCount(); ++k)
      r << M->index(Linha, k).data().toString();
    return r.join(u'|');
  }
  // The open-picture dialog answered with Arquivo as soon as it shows.
  static void EscolheArquivo(const QString& Arquivo)
  {
    // Must be called before the click that opens the dialog: the timer fires inside the dialog's
    // own event loop, while the click is still waiting for it to close. The path is captured by
    // copy because this function has returned by then.
    QTimer::singleShot(0, [Arquivo] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->windowTitle(), QStringLiteral("QUARRODEX - Seleção de Imagem"));
      d->selectFile(Arquivo);
      // QFileDialog::accept is protected; called through QDialog it is public and still reaches
      // the file dialog's own version.
      static_cast<QDialog*>(d)->accept();
    });
  }
  QString Arquivo(const QString& Nome) const { return QDir(QString::fromUtf8(qgetenv("QX_ROOT"))).filePath(Nome); }
  // A picture file of the given size (PNG or JPEG by the name).
  QString Imagem(const QString& Nome, int Largura, int Altura, Qt::GlobalColor Cor)
  {
    // The file format follows from the extension in Nome, and the full path is returned for use in
    // the file dialog.
    QImage i(Largura, Altura, QImage::Format_RGB32);
    i.fill(Cor);
    const QString a = Arquivo(Nome);
    EXPECT_TRUE(i.save(a));
    return a;
  }
  // Writes the photo row directly, past the form and its conversion to JPEG, so Dados may be any
  // bytes. An open photo query does not notice the new row until it is read again.
  void Foto(const QString& Cavalete, int Id, const QString& Nome, const QByteArray& Dados)
  {
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO ZFOTOCAVALETE (CODCOLIGADA, ID, CODCAVALETE, DESCRICAO, IMAGEM, "
                                    "USUARIO, TAMANHO) VALUES (1, :1, :2, :3, :4, 'mestre', :5)"),
                     {Id, Cavalete, Nome, Dados, int(Dados.size())});
  }

  GeradorCavaletes FGeradorTeste;

private:
  // The global values found at SetUp, kept only to be restored in TearDown.
  IGerador* FGerador = nullptr;
  TFilterDialogHost* FHost = nullptr;
  TQueryServices* FServicos = nullptr;
};

// The company's racks with their flags as "Sim"/"Não"; releasing asks first and refuses
// with nothing marked; the marked racks are released and blocked, each with its log row.
TEST_P(CavaletesExportacao, ListAndWebShopRelease)
{
  auto* v = AbreLista();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->Caption().startsWith(QStringLiteral("Cavaletes")));
  EXPECT_EQ(Codigos(v->GetDataSet()), QStringLiteral("R1,R2"));
  QAbstractItemModel* m = v->Grid->model();
  // The texts from the seventh column on are, for R1, UPSITE 0, RAMDOMLISTSITE 1, PRICE 120 and
  // ATIVO 1. R2 has the opposite flags and a NULL price, which shows as empty text between two
  // bars.
  EXPECT_EQ(Linha(m, 0).section(u'|', 6), QStringLiteral("Não|Sim|120|Sim"));
  EXPECT_EQ(Linha(m, 1).section(u'|', 6), QStringLiteral("Sim|Não||Não"));

  // Answers are queued before the action, in the order the messages come: the question is asked
  // first, and only after it is accepted is the missing selection reported.
  Base->Answer(mrOk, QStringLiteral("Confirma Liberar os Cavaletes Selecionados para o Site ?"));
  Base->Answer(mrOk, QStringLiteral("Selecione ao menos um cavalete !"));
  v->LiberarSite->trigger();
  // Part of the question is enough for Answer. Refusing it with both racks marked must leave
  // UPSITE as it was, 0 for R1 and 1 for R2.
  Base->Answer(mrCancel, QStringLiteral("Confirma Liberar"));
  Marca(v, {QStringLiteral("R1"), QStringLiteral("R2")});
  v->LiberarSite->trigger();
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCAVALETE, UPSITE FROM ZCAVALETE WHERE CODCOLIGADA = 1 ORDER BY 1")),
            QStringLiteral("R1,0;R2,1"));

  // Two seconds of slack, so that a log time stored with less precision than the server's clock
  // does not count as earlier.
  const QDateTime antes = GetServerNow().addSecs(-2);
  Base->Answer(mrOk, QStringLiteral("Confirma Liberar"));
  // The marks made before the refused question are still there, so R1 and R2 are released without
  // being marked again.
  v->LiberarSite->trigger();
  // Without clearing the marks, R1 would be blocked together with R2.
  v->DesmarcarTodos->trigger();
  Marca(v, {QStringLiteral("R2")});
  Base->Answer(mrOk, QStringLiteral("Confirma Bloquear"));
  v->BloquearSite->trigger();
  // The other company's R1 stays at 0, which shows that the update goes by company as well as by
  // rack code.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCAVALETE, UPSITE FROM ZCAVALETE ORDER BY 1, 2")),
            QStringLiteral("1,R1,1;1,R2,0;2,R1,0"));
  // Release and block may be logged at the same time. EVENTO in descending order then puts
  // LIBERADO before BLOQUEADO, so the expected text holds either way.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCAVALETE, USUARIO, EVENTO FROM ZLOGCAVALETE ORDER BY "
                                  "DATAHORA, EVENTO DESC, CODCAVALETE")),
            QStringLiteral("1,R1,mestre,LIBERADO SITE;1,R2,mestre,LIBERADO SITE;1,R2,mestre,BLOQUEADO SITE"));
  EXPECT_GE(Valor(QStringLiteral("SELECT MIN(DATAHORA) FROM ZLOGCAVALETE")).toDateTime(), antes);

  v->SelecionarTodos->trigger();
  EXPECT_EQ(v->Marcados(), (QStringList{"R1", "R2"}));
}

// The reservations toggle: the current rack's reservations with the customer's name, read
// again as the current rack changes; released, the grid is hidden and its query closed.
TEST_P(CavaletesExportacao, RackReservations)
{
  Exec(
      QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOMEFANTASIA, PAGREC) VALUES (1, 'C01', 'Marmoraria "
                     "Sul', 1), (1, 'C02', 'Granitos Norte', 1)"));
  // The third reservation has the same rack code but belongs to company 2; it would show up as a
  // second row for R1 if the query ignored the company.
  Exec(
      QStringLiteral("INSERT INTO ZRESERVACAVALETE (CODCOLIGADA, CODCAVALETE, CODCFO, DATAHORA, USUARIO, VALIDADE) "
                     "VALUES (1, 'R1', 'C01', '2026-12-01 09:00:00', 'ana', '2026-12-31 00:00:00'), (1, 'R2', 'C02', "
                     "'2026-12-02 10:00:00', 'rui', '2027-01-15 00:00:00'), (2, 'R1', 'C02', '2026-12-03 "
                     "10:00:00', 'rui', NULL)"));
  auto* v = AbreLista();
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->GridReservas->isVisibleTo(v));
  EXPECT_EQ(v->btnReservas->toolTip(), QStringLiteral("Visualizar Reservas para o Cavalete"));
  v->GetDataSet()->First();
  QTest::mouseClick(v->btnReservas, Qt::LeftButton);
  EXPECT_TRUE(v->GridReservas->isVisibleTo(v));
  QAbstractItemModel* m = v->GridReservas->model();
  ASSERT_EQ(m->rowCount(), 1);
  // Columns 0, 1 and 3 are compared; column 2 is left out of the check.
  EXPECT_EQ(Linha(m, 0).section(u'|', 0, 1) + u'|' + Linha(m, 0).section(u'|', 3, 3),
            QStringLiteral("C01|Marmoraria Sul|ana"));
  QApplication::setActiveWindow(v->window());
  v->Grid->setFocus();
  // Moving the list down to R2 must refill the reservations by itself, in the same model, without
  // another click on the button.
  QTest::keyClick(v->Grid, Qt::Key_Down);
  ASSERT_EQ(m->rowCount(), 1);
  EXPECT_EQ(Linha(m, 0).section(u'|', 0, 1), QStringLiteral("C02|Granitos Norte"));
  QTest::mouseClick(v->btnReservas, Qt::LeftButton);
  EXPECT_FALSE(v->GridReservas->isVisibleTo(v));
  EXPECT_FALSE(v->qReservas->Active());
}

// At most 1000 racks of the company are listed.
TEST_P(CavaletesExportacao, ListsAtMostAThousandRacks)
{
  // With the seeded R1 and R2 the company has 1002 racks, two more than the list may show.
  for (int i = 0; i < 1000; ++i)
    ExecSQLCommandDB(Db, QStringLiteral("INSERT INTO ZCAVALETE (CODCOLIGADA, CODCAVALETE) VALUES (1, :1)"),
                     {QStringLiteral("X%1").arg(i, 4, 10, QLatin1Char('0'))});
  auto* v = AbreLista();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->GetDataSet()->RecordCount(), 1000);
}

// The columns as the user left them (moved and sized) are saved when the list closes and
// come back when it opens; a title click sorts the list and puts the saved layout back over
// a width changed since.
TEST_P(CavaletesExportacao, SavedLayoutAfterASort)
{
  auto* v = AbreLista();
  ASSERT_NE(v, nullptr);
  // Describes the first three visible columns from left to right as field:width. The loop runs
  // over screen positions, and logicalIndex turns each into the column number that Columns and
  // sectionSize expect.
  const auto disposicao = [](TfvCavaletes* V) {
    QHeaderView* h = V->Grid->horizontalHeader();
    QStringList r;
    for (int i = 0; i < h->count(); ++i) {
      const int c = h->logicalIndex(i);
      if (!h->isSectionHidden(c))
        r << QStringLiteral("%1:%2").arg(V->Grid->Columns(c)->FieldName).arg(h->sectionSize(c));
    }
    return r.mid(0, 3).join(u' ');
  };
  QHeaderView* h = v->Grid->horizontalHeader();
  // moveSection takes screen positions, while resizeSection below takes the column number, which
  // does not change when columns are moved.
  h->moveSection(h->visualIndex(1), 0);  // "Descrição" dragged before "Código"
  h->resizeSection(2, 140);  // "Qtd. Chapas" widened
  const QString salva =
      QStringLiteral("DESCRICAO:%1 CODCAVALETE:%2 QTDEMAXLOTES:140").arg(h->sectionSize(1)).arg(h->sectionSize(0));
  ASSERT_EQ(disposicao(v), salva);
  v->Close();
  // processEvents alone does not carry out deferred deletions, so they are delivered explicitly
  // before the list is opened again. The old pointer must not be used from here on.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();

  v = AbreLista();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(disposicao(v), salva);
  h = v->Grid->horizontalHeader();
  // The position is worked out after the columns were moved. It stays valid when column 2 is
  // narrowed, because that column lies to the right of the code column.
  const QPoint codigo(h->sectionViewportPosition(0) + 5, h->height() / 2);
  for (const char* ordem : {"R1,R2", "R2,R1"}) {
    SCOPED_TRACE(ordem);
    // The width is spoilt before each click, so finding 140 again proves that the sort restored
    // the saved layout. The first click sorts ascending, the second descending.
    h->resizeSection(2, 60);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, codigo);
    EXPECT_EQ(Codigos(v->GetDataSet()), QString::fromLatin1(ordem));
    EXPECT_EQ(disposicao(v), salva);
  }
}

// A new rack typed into the form: its defaults, "PB" from the last readable node of the
// settings file when the net weight is left, the company's validation sentences (values as
// parameters: a quote in the code is no SQL), and a code that exists refused.
TEST_P(CavaletesExportacao, NewRackValidatedAndWeighed)
{
  QDir().mkpath(QFileInfo(ArquivoParamsCavalete()).path());
  {
    QFile f(ArquivoParamsCavalete());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The last node is no number and the one before it holds 60, so 60 is the weight to be added,
    // not 40.
    f.write(
        "<?xml version=\"1.0\"?><Config><Params><PesoCavalete>40</PesoCavalete><PesoCavalete>60</PesoCavalete>"
        "<PesoCavalete>pesado</PesoCavalete></Params></Config>");
  }
  // VAL1 returns a row only for codes that start with PB; getting no row is what refuses the code.
  // Its parameters are written in mixed case and one stands inside quotes, and all must be filled
  // in for PBR1 to pass. VAL2 is another company's and VAL3 has another DISPONIVEL, so neither may
  // produce a message.
  Exec(QStringLiteral(
      "INSERT INTO GCONSSQL (CODCOLIGADA, APLICACAO, CODSENTENCA, TITULO, SENTENCA, DISPONIVEL) VALUES (1, 'T', "
      "'VAL1', 'O código do cavalete começa com PB', 'SELECT 1 FROM GUSUARIO WHERE CODUSUARIO = :var_codusuario AND "
      "'':VAR_CODCAVALETE'' LIKE ''PB%'' AND :VAR_CODCOLIGADA = 1', 7), (2, 'T', 'VAL2', 'De outra coligada', "
      "'SELECT 0', 7), (1, 'T', 'VAL3', 'Outro uso', 'SELECT 0', 1)"));
  auto* v = AbreLista();
  ASSERT_NE(v, nullptr);
  auto* f = Clica<TfdCavalete>(v, "btnNovo");
  ASSERT_NE(f, nullptr);
  // The 21 characters are exactly the length of the expected text; whatever follows it in the
  // caption is not checked.
  EXPECT_EQ(f->Caption().left(21), QStringLiteral("Cavalete (Exportação)"));
  EXPECT_EQ(f->PageCtrl->currentWidget(), f->tsPrincipal);
  EXPECT_TRUE(f->btnPB->isVisible());
  EXPECT_TRUE(f->cATIVO->isChecked());
  EXPECT_FALSE(f->cUPSITE->isChecked());
  // Slab count, area and block cannot be typed. The code can, but only until the rack is saved, as
  // the check after the save shows.
  EXPECT_TRUE(f->cQTDEMAXLOTES->isReadOnly() && f->cTOTALM2->isReadOnly() && f->cBLOCO->isReadOnly());
  EXPECT_FALSE(f->cCODCAVALETE->isReadOnly());
  Digita(f->cDESCRICAO, QStringLiteral("Azul Bahia"));
  Digita(f->cPESOLIQUIDO, QStringLiteral("950"));
  QCoreApplication::processEvents();
  // Net weight 950 plus the rack's own 60 gives 1010, without "PB" being clicked.
  EXPECT_EQ(f->GetDataSet()->FieldByName(QStringLiteral("PESOBRUTO"))->AsFloat(), 1010.0);

  // A null Mensagem marks the code that must be accepted. The company starts with two racks, so
  // the count stays at 2 after each refusal and becomes 3 with PBR1.
  const struct {
    const char* Codigo;
    const char* Mensagem;
  } recusas[] = {{"X1", "Retorno de Validação (VAL1): \r\nO código do cavalete começa com PB"},
                 {"X'1", "Retorno de Validação (VAL1): \r\nO código do cavalete começa com PB"},
                 {"PBR1", nullptr}};
  for (const auto& r : recusas) {
    Digita(f->cCODCAVALETE, QString::fromLatin1(r.Codigo));
    // An answer is queued only where a refusal is expected.
    if (r.Mensagem)
      Base->Answer(mrOk, QString::fromUtf8(r.Mensagem));
    f->btnSalvar->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ZCAVALETE WHERE CODCOLIGADA = 1")).toInt(), r.Mensagem ? 2 : 3)
        << r.Codigo;
  }
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCAVALETE, DESCRICAO, ATIVO, USUARIOCRIACAO, QTDEMAXLOTES, TOTALM2, "
                                  "PESOLIQUIDO, PESOBRUTO, UPSITE, RAMDOMLISTSITE FROM ZCAVALETE WHERE CODCAVALETE = "
                                  "'PBR1'")),
            QStringLiteral("PBR1,Azul Bahia,1,mestre,0,0,950,1010,0,0"));
  // The creation date is stored without a time, hence the comparison with midnight of the current
  // day.
  EXPECT_EQ(Valor(QStringLiteral("SELECT DATACRIACAO FROM ZCAVALETE WHERE CODCAVALETE = 'PBR1'")).toDateTime(),
            QDateTime(QDate::currentDate(), QTime(0, 0)));
  EXPECT_TRUE(f->cCODCAVALETE->isReadOnly());

  // a code the company has already
  f->btnNovo->click();
  QCoreApplication::processEvents();
  Digita(f->cCODCAVALETE, QStringLiteral("PBR1"));
  Base->Answer(mrOk, QStringLiteral("Este cavalete já existe !"));
  f->btnSalvar->click();
  QCoreApplication::processEvents();
  // A refused save leaves the new record open for correction, so it has to be cancelled before the
  // test ends.
  EXPECT_EQ(f->GetDataSet()->State(), dsInsert);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ZCAVALETE WHERE CODCAVALETE = 'PBR1'")).toInt(), 1);
  f->GetDataSet()->Cancel();
}

// Slabs put on a rack through the picker (only free slabs with a balance are offered) and
// taken off again: each one logged, the rack's totals recomputed, the grid read again.
TEST_P(CavaletesExportacao, SlabsOnAndOffTheRack)
{
  auto* v = AbreLista();
  ASSERT_NE(v, nullptr);
  auto* f = AbreCavalete(v, QStringLiteral("R1"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Codigos(f->qChapas, "RGLOTE"), QStringLiteral("C-201"));

  // unsaved changes first
  Digita(f->cDESCRICAO, QStringLiteral("Azul"));
  Base->Answer(mrOk, QStringLiteral("Salve o cavalete antes de incluir chapas !"));
  f->InserirChapas->trigger();
  // Dropping the typed description leaves the rack without pending changes, which is what lets the
  // second attempt reach the picker.
  f->GetDataSet()->Cancel();

  When<TfSelChapaCavalete>([this](TfSelChapaCavalete* D) {
    EXPECT_EQ(Codigos(D->qChapas, "RGLOTE"), QStringLiteral("C-202"));
    Base->Answer(mrOk, QStringLiteral("Selecione as chapas que serão colocadas no cavalete !"));
    QTest::mouseClick(D->btnConfirmar, Qt::LeftButton);
    // Confirming without a selection shows the message and keeps the picker open, so a slab can
    // still be chosen in the same dialog.
    EXPECT_EQ(D->ModalResult(), mrNone);
    ClicaLinhas(D->Grid, {QStringLiteral("C-202")});
    QTest::mouseClick(D->btnConfirmar, Qt::LeftButton);
  });
  f->InserirChapas->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(Codigos(f->qChapas, "RGLOTE"), QStringLiteral("C-201,C-202"));
  // C-202 adds 2 x 2 = 4 to the 3 of C-201, giving two slabs and 7.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT QTDEMAXLOTES, TOTALM2 FROM ZCAVALETE WHERE CODCOLIGADA = 1 AND "
                                  "CODCAVALETE = 'R1'")),
            QStringLiteral("2,7"));
  // The open form shows the new count as well, without being reopened.
  EXPECT_EQ(f->cQTDEMAXLOTES->text(), QStringLiteral("2"));
  // the slabs' list frame finds a slab by the start of its number, as typed
  TQXSFrameView* lista = f->frChapas;
  QStringList entradas;
  for (int i = 0; i < lista->eProcurarPor->count(); ++i)
    entradas << lista->eProcurarPor->itemText(i);
  EXPECT_EQ(entradas, QStringList({"Altura", "Comp", "M2", "Material", "Número"}));
  lista->eProcurarPor->setCurrentIndex(lista->eProcurarPor->findText(QStringLiteral("Número")));
  lista->eProcurar->setFocus();
  // Typed in lower case on purpose: the search has to find C-202 regardless of case.
  QTest::keyClicks(lista->eProcurar, QStringLiteral("c-202"));
  QTest::keyClick(lista->eProcurar, Qt::Key_Return);
  EXPECT_EQ(f->qChapas->FieldByName(QStringLiteral("RGLOTE"))->AsString(), QStringLiteral("C-202"));

  // The removal needs selected rows; the current record, here C-202, is not taken in their place.
  Base->Answer(mrOk, QStringLiteral("Selecione as chapas que serão retiradas do cavalete !"));
  f->RetirarChapas->trigger();
  ClicaLinhas(f->GridChapas, {QStringLiteral("C-201")});
  f->RetirarChapas->trigger();
  EXPECT_EQ(Codigos(f->qChapas, "RGLOTE"), QStringLiteral("C-202"));
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDLOTE, CODCAVALETE FROM ZLOTEPRDCOMPL WHERE IDLOTE IN (201, 202) ORDER BY "
                                  "1")),
            QStringLiteral("201,;202,R1"));
  // Taking off C-201 leaves one slab and 7 - 3 = 4.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT QTDEMAXLOTES, TOTALM2 FROM ZCAVALETE WHERE CODCOLIGADA = 1 AND "
                                  "CODCAVALETE = 'R1'")),
            QStringLiteral("1,4"));
  // Exactly two rows: the refused attempts are not logged. Putting a slab on logs an empty old
  // value and the rack as the new one; taking it off logs the rack as the old value and a fixed
  // text as the new one.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT IDLOTE, USUARIO, TABELA, CAMPO, VALORANTERIOR, VALORATUAL FROM ZLOGLOTEPRD "
                                  "ORDER BY IDLOG")),
            QStringLiteral("202,mestre,ZLOTEPRDCOMPL,CODCAVALETE,,R1;201,mestre,ZLOTEPRDCOMPL,CODCAVALETE,R1,"
                           "Liberação de Chapa"));
}

// Photos: a picture linked (stored as JPEG with its size), a file that is no picture
// refused with nothing linked, the photo viewed full size and fitted to the window, saved
// to a file, and deleted after the question.
TEST_P(CavaletesExportacao, RackPhotos)
{
  auto* v = AbreLista();
  ASSERT_NE(v, nullptr);
  auto* f = AbreCavalete(v, QStringLiteral("R1"));
  ASSERT_NE(f, nullptr);
  f->PageCtrl->setCurrentWidget(f->tsFotos);
  QCoreApplication::processEvents();
  EXPECT_EQ(dmCavalete->qFotos->RecordCount(), 0);

  const QString png = Imagem(QStringLiteral("frente.png"), 64, 48, Qt::blue);
  EscolheArquivo(png);
  QTest::mouseClick(f->btnAdicionarFoto, Qt::LeftButton);
  // The name ends in .jpg but the content is plain text, so the refusal has to come from reading
  // the picture and not from the extension.
  QFile texto(Arquivo(QStringLiteral("nota.jpg")));
  ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
  texto.write("isto não é uma foto");
  // Closed before the form reads it, so that the text is really on disk.
  texto.close();
  EscolheArquivo(texto.fileName());
  Base->Answer(mrOk, QStringLiteral("\"nota.jpg\" não é uma imagem válida"));
  QTest::mouseClick(f->btnAdicionarFoto, Qt::LeftButton);

  // The description holds the full path of the chosen file, and the single row shows that the
  // refused file added nothing.
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, CODCAVALETE, DESCRICAO, USUARIO FROM ZFOTOCAVALETE")),
            QStringLiteral("1,R1,%1,mestre").arg(png));
  const QByteArray dados = Valor(QStringLiteral("SELECT IMAGEM FROM ZFOTOCAVALETE")).toByteArray();
  // FF D8 is how a JPEG file begins, so the PNG was converted on its way into the table.
  EXPECT_TRUE(dados.startsWith("\xFF\xD8")) << "JPEG";
  EXPECT_EQ(Valor(QStringLiteral("SELECT TAMANHO FROM ZFOTOCAVALETE")).toInt(), dados.size());
  EXPECT_EQ(Codigos(dmCavalete->qFotos, "DESCRICAO"), png);

  const QString copia = Arquivo(QStringLiteral("copia.jpg"));
  When<TfImagem>([&](TfImagem* D) {
    EXPECT_EQ(D->Caption(), QStringLiteral("TRIVAX - Imagens"));
    EXPECT_EQ(D->WindowState(), wsMaximized);
    EXPECT_EQ(D->Imagem().size(), QSize(64, 48));
    EXPECT_TRUE(D->ArquivoTemporario().startsWith(QxTempDir()));
    EXPECT_FALSE(D->Ajustada());
    D->AjustarImagem->trigger();
    EXPECT_TRUE(D->Ajustada());
    // The viewer's save dialog is modal too, so its answer is scheduled before GravarFoto opens
    // it. The references captured here are still valid, as the timer fires while trigger() is
    // running.
    QTimer::singleShot(0, [&] {
      auto* s = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(s, nullptr);
      s->selectFile(copia);
      static_cast<QDialog*>(s)->accept();
    });
    D->GravarFoto->trigger();
    D->SetModalResult(mrOk);
  });
  const QModelIndex i = f->GridFotos->model()->index(0, 0);
  QTest::mouseDClick(f->GridFotos->viewport(), Qt::LeftButton, Qt::NoModifier, f->GridFotos->visualRect(i).center());
  QFile salvo(copia);
  ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
  // The saved copy equals the stored bytes, so the viewer writes the photo without encoding it
  // again.
  EXPECT_EQ(salvo.readAll(), dados);

  // the rack chosen for the callers of the rack creation; two marked photos are warned of
  const auto volta = qScopeGuard([antes = CodigoNovoCavalete] { CodigoNovoCavalete = antes; });
  // Emptied first, so that R1 can only come from the click below.
  CodigoNovoCavalete.clear();
  QTest::mouseClick(f->btnEscolher, Qt::LeftButton);
  EXPECT_EQ(CodigoNovoCavalete, QStringLiteral("R1"));
  Foto(QStringLiteral("R1"), 90, QStringLiteral("fundo.jpg"), dados);
  // The second photo went straight into the table, so the query is opened again for the grid to
  // show it.
  dmCavalete->AbreFotos();
  ClicaLinhas(f->GridFotos, {QStringLiteral("1"), QStringLiteral("90")});
  Base->Answer(mrOk, QStringLiteral("Selecione apenas um Cavalete !"));
  QTest::mouseClick(f->btnEscolher, Qt::LeftButton);
  // With the selection gone and the first record current, the deletion below is aimed at photo 1
  // and photo 90 must survive.
  f->GridFotos->clearSelection();
  dmCavalete->qFotos->First();

  Base->Answer(mrCancel, QStringLiteral("Confirma apagar a foto ?"));
  QTest::mouseClick(f->btnApagarFoto, Qt::LeftButton);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ZFOTOCAVALETE")).toInt(), 2);
  Base->Answer(mrOk, QStringLiteral("Confirma apagar a foto ?"));
  QTest::mouseClick(f->btnApagarFoto, Qt::LeftButton);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT ID FROM ZFOTOCAVALETE")), QStringLiteral("90"));
  EXPECT_EQ(Codigos(dmCavalete->qFotos, "ID"), QStringLiteral("90"));
}

// The report of the marked racks: ZRELCAVALETES holds the user's racks while the dialog is
// open and none afterwards; the preview filters on the last marked rack; the e-mail goes
// with the PDF and the photos of this user's racks only, under their file names.
TEST_P(CavaletesExportacao, RackReportAndMail)
{
  qxtest::SmtpServer::Options login;
  login.User = QStringLiteral("vendas@pedreira.com.br");
  login.Password = QStringLiteral("s3nha");
  qxtest::SmtpServer smtp(login);
  ASSERT_TRUE(smtp.Ready());
  Exec(QStringLiteral("INSERT INTO GMAILPARAMS (CODCOLIGADA, SERVIDORSMTP) VALUES (1, '%1')").arg(smtp.Host()));
  Exec(QStringLiteral("UPDATE GUSUARIO SET EMAIL = 'vendas@pedreira.com.br' WHERE CODUSUARIO = 'mestre'"));
  // R9 and its report row belong to another user. They must neither reach the mail nor be removed
  // when the dialog closes.
  Exec(QStringLiteral("INSERT INTO ZCAVALETE (CODCOLIGADA, CODCAVALETE, DESCRICAO) VALUES (1, 'R9', 'De outro')"));
  Exec(QStringLiteral("INSERT INTO ZRELCAVALETES VALUES ('outro', 'R9')"));
  // Two reports that differ in IDTIPORELATORIO; only the first may appear in the dialog's list.
  Exec(
      QStringLiteral("INSERT INTO RRELAT (CODCOLIGADA, ID, CODAPLIC, CODRELATORIO, DESCRELATORIO, IDTIPORELATORIO) "
                     "VALUES (1, 31, 'T', 'CAV', 'Romaneio de Cavaletes', 20003), (1, 32, 'T', 'EST', 'Estoque', 20)"));
  // The description is a full Windows path, from which the attachment must keep only "r1
  // frente.jpg". The contents are short texts, so each attachment can be recognised by its rack.
  Foto(QStringLiteral("R1"), 1, QStringLiteral("C:\\fotos\\r1 frente.jpg"), "JPEG-R1");
  Foto(QStringLiteral("R2"), 2, QStringLiteral("r2.jpg"), "JPEG-R2");
  Foto(QStringLiteral("R9"), 3, QStringLiteral("r9.jpg"), "JPEG-R9");

  auto* v = AbreLista();
  ASSERT_NE(v, nullptr);
  Base->Answer(mrOk, QStringLiteral("Selecione ao menos um cavalete !"));
  QTest::mouseClick(v->btnRelatorios, Qt::LeftButton);
  Marca(v, {QStringLiteral("R1"), QStringLiteral("R2")});
  When<TfRelVisao>([&](TfRelVisao* D) {
    // The rows are checked from inside the dialog because they exist only as long as it is open.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT CODUSUARIO, CODCAVALETE FROM ZRELCAVALETES ORDER BY 1, 2")),
              QStringLiteral("mestre,R1;mestre,R2;outro,R9"));
    EXPECT_EQ(D->height(), 142);
    EXPECT_EQ(D->cbRelatorio->count(), 1);
    // The report list starts with nothing chosen, although it has just one entry.
    Base->Answer(mrOk, QStringLiteral("Selecione um relatório !"));
    QTest::mouseClick(D->btnVisualizar, Qt::LeftButton);
    D->cbRelatorio->setCurrentIndex(0);
    EXPECT_EQ(D->cbRelatorio->currentText(), QStringLiteral("CAV - Romaneio de Cavaletes"));
    QTest::mouseClick(D->btnVisualizar, Qt::LeftButton);
    // A single entry also shows that the first click, without a report chosen, never reached the
    // generator.
    EXPECT_EQ(FGeradorTeste.Chamadas, (QStringList{"1|31|2;(;;ZCAVALETE.CODCAVALETE;=;R2;;;);E;"}));

    QTest::mouseClick(D->ckEmail, Qt::LeftButton);
    EXPECT_EQ(D->height(), 578);
    EXPECT_FALSE(D->btnImprimir->isEnabled() || D->btnVisualizar->isEnabled());
    EXPECT_TRUE(D->ckEmailUsuario->isChecked() && D->ckFotos->isChecked() && D->edSenha->isEnabled());
    // The semicolon separates two recipients; the server is later expected to have received both.
    QTest::keyClicks(D->edDestinatario, QStringLiteral("compras@cliente.com; importacao@cliente.com"));
    QTest::keyClicks(D->edAssunto, QStringLiteral("Cavaletes em estoque"));
    QTest::keyClicks(D->mmCorpo, QStringLiteral("Segue o romaneio."));
    // the password is asked; a wrong one fails with the system's message
    Base->Answer(mrOk, QStringLiteral("Confirma envio de email ?"));
    // The send question comes first and the missing password is reported after it, so two answers
    // are needed for one click.
    Base->Answer(mrOk, QStringLiteral("Informe a senha do email !"));
    QTest::mouseClick(D->btnEnviar, Qt::LeftButton);
    QTest::keyClicks(D->edSenha, QStringLiteral("errada"));
    Base->Answer(mrOk, QStringLiteral("Confirma envio de email ?"));
    Base->Answer(mrOk, QStringLiteral("Erro ao enviar email. Possíveis causas:"));
    QTest::mouseClick(D->btnEnviar, Qt::LeftButton);
    // Typing adds to what is in the field, so the wrong password has to be removed first.
    D->edSenha->clear();
    QTest::keyClicks(D->edSenha, QStringLiteral("s3nha"));
    Base->Answer(mrOk, QStringLiteral("Confirma envio de email ?"));
    Base->Answer(mrOk, QStringLiteral("Email enviado com sucesso !"));
    QTest::mouseClick(D->btnEnviar, Qt::LeftButton);
    QTest::mouseClick(D->btnImprimir, Qt::LeftButton);
    EXPECT_EQ(D->ModalResult(), mrNone);  // disabled while "Email" is checked
    D->SetModalResult(mrCancel);
  });
  // The handler above runs during this click, which returns only once the dialog has closed.
  QTest::mouseClick(v->btnRelatorios, Qt::LeftButton);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODUSUARIO, CODCAVALETE FROM ZRELCAVALETES")), QStringLiteral("outro,R9"));

  // Three sends were tried, but just one message may arrive: those with a missing or wrong
  // password deliver nothing.
  const QList<QJsonObject> mensagens = smtp.WaitFor(1);
  ASSERT_EQ(mensagens.size(), 1);
  const QJsonObject m = mensagens.first();
  EXPECT_EQ(m.value(QStringLiteral("login")).toString(), QStringLiteral("vendas@pedreira.com.br"));
  EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), QStringLiteral("Cavaletes em estoque"));
  EXPECT_EQ(m.value(QStringLiteral("rcpt_tos")).toArray().size(), 2);
  QStringList anexos;
  // Parts without a file name, such as the body text, are skipped.
  for (const QJsonValue p : m.value(QStringLiteral("parts")).toArray())
    if (!p.toObject().value(QStringLiteral("filename")).toString().isEmpty())
      anexos << p.toObject().value(QStringLiteral("filename")).toString() + u'=' +
                    QString::fromLatin1(qxtest::SmtpServer::PartData(p.toObject()));
  // Photos come first and the PDF last. The PDF is named after the report's description and
  // carries the text that GeradorCavaletes::Executar wrote.
  EXPECT_EQ(anexos,
            (QStringList{"r1 frente.jpg=JPEG-R1", "r2.jpg=JPEG-R2", "Romaneio de Cavaletes.pdf=%PDF-1.4 cavaletes"}));
  // nothing was left in the program's folder
  EXPECT_FALSE(QFile::exists(QDir(QxProgramDir()).filePath(QStringLiteral("Romaneio de Cavaletes.pdf"))));
}

// Tests written with TEST_P run only once their suite is instantiated, so without this line none
// of the tests above would be executed.
QX_INSTANTIATE_DB_TEST(CavaletesExportacao);

}  // namespace
