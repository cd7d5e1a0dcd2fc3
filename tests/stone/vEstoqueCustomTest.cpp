// "Estoque de Blocos/Chapas/Recortados" as a user drives it from Estoque: the stored filter
// first, rows marked with the keyboard and totalled in the status bar, the stock reports and
// the yellow and white labels written to the label file.
#include "CadastrosMenuFixture.h"
#include "../products-parties/NovoCampoCompl.h"
#include "DlgGFiltros.h"
#include "FiltroServices.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "QXSGerador.h"
#include "RelEstoque.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "mLotesCustom.h"
#include "os/OsInfo.h"
#include "vEstoqueCustom.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <limits>

namespace {

// The report generator, each print written down; Falha makes the print raise.
class GeradorDoTeste : public IGerador {
public:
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
    Chamadas << Coligada + u'|' + Id + u'|' + Filtros.join(u'#');
  }
  void Processar(const QString&, const QString&, const QStringList&, QString&, int, quint8, const TGeradorCallback&,
                 const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                 const QVariant&, const QVariant&, const QVariant&, const QVariant&, int) override
  {}
  void Gravar(const QString&, const QString&, const QStringList&, QString&, int, QStringList&, quint8) override {}
  void Executar(const QString&, const QString&, const QStringList&, QString&, int, QString&, quint8, quint8) override {}
  void Reservado14() override {}
  void Reservado15() override {}
  void Reservado16() override {}
  void RegistraTipoRelatorio(TGeradorTipoRelatorio) override {}
  QStringList Chamadas;
  bool Falha = false;
};

// Lots of company 1: 4518 (two balance rows, listed twice), 4519 (numbered only with zeros)
// and 4520; another company's lot; the letter as the company's complementary field.
class EstoqueCustom : public CadastrosMenu {
protected:
  void SetUp() override
  {
    FHost = FilterDialogHost();
    FServicos = QueryServices();
    RegistraFiltros();
    CadastrosMenu::SetUp();
    for (const char* s : {
             "INSERT INTO GCOLIGADA (CODCOLIGADA, NOMEFANTASIA, CGC, NOME) VALUES (2, 'Sul', '2', 'Sul')",
             "INSERT INTO TSTATUSLOTEPRD (IDSTATUS, DESCRICAO, BLOQUEADO) VALUES (1, 'Disponível', 0)",
             "INSERT INTO TTB4 (CODCOLIGADA, CODTB4FAT, DESCRICAO) VALUES (1, 'PL', 'POLIDO'), (2, 'PL', 'POLIDO')",
             "INSERT INTO TPRD (CODCOLIGADA, IDPRD, CODIGOPRD, NOMEFANTASIA, CODTB4FAT, ESPESSURA) VALUES (1, 11, "
             "'01.002', 'Chapa Azul', 'PL', 0.02), (2, 11, '01.002', 'Outra', 'PL', 0.02)",
             "INSERT INTO ZLOCALIZACAO (CODCOLIGADA, CODLOCALIZACAO, DESCRICAO, ATIVO) VALUES (1, 'P1', 'Pátio 1', 1)",
             "INSERT INTO ZCLASSIFICACAO (CODCLASSIFICACAO, DESCRICAO) VALUES ('A', 'Extra')",
             "INSERT INTO ZPARAMETROS (CODCOLIGADA, DIGITOSLOTE, PERMITEBOTAOTODOS) VALUES (1, 3, 1)",
             "INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) VALUES "
             "(1, 80, 'Z', 'ZLOTEPRDCOMPL', 'Lote 4519', 'mestre', 'W32')",
             "INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, OPERADORLOGICO) VALUES "
             "(1, 80, 1, 1, 'IDLOTE', '=', '4519', 'E')",
         })
      Exec(QString::fromUtf8(s));
    NovoCampoCompl(QStringLiteral("T"), QStringLiteral("TLOTEPRDCOMPL"),
                   {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLOTE")}, QStringLiteral("LETRA"),
                   QStringLiteral("Letra"), tcAlfanumerico, 2);
    const struct {
      int Coligada, Id;
      const char *Rg, *Descricao;
      double Comp, Alt, Qtd, QtdBruta, PesoBruto;
      int Apontamento;
    } lotes[] = {
        {1, 4518, "004518-7", "CHAPA QUARTIZITO AZUL BAHIA", 2.85, 1.9, 5.415, 5.6, 310.5, 5},
        {1, 4519, "0000", "CHAPA AZUL", 3, 2, 6, 6.2, 0, 12345},
        {1, 4520, "004520-2", "CHAPA AZUL", 1.5, 1, 1.5, 1.7, 100.25, 7},
        {2, 4518, "009999-1", "OUTRA", 1, 1, 1, 1, 1, 1},
    };
    for (const auto& l : lotes) {
      const QVariantList chave{l.Coligada, l.Id};
      Exec(QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD, DATAENTRADA) VALUES "
                          "(:1, :2, 'N', 1, 11, :3)"),
           {l.Coligada, l.Id, QDateTime(QDate(2026, 3, 2), QTime(8, 0))});
      Exec(QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, DESCRICAOLOTE, IDPRD, NUMBLORIGEM, "
                          "CODCLASSIFICACAO, COMPRIMENTOLIQUIDO, ALTURALIQUIDA, QUANTIDADELIQUIDA, QUANTIDADEBRUTA, "
                          "PESOBRUTO, CODLOCALIZACAO, CODCAVALETE, IDAPONTAPRODUCAO) VALUES (:1, :2, :3, :4, 11, "
                          "'00731', 'A', :5, :6, :7, :8, :9, 'P1', 'CV1', :10)"),
           {l.Coligada, l.Id, QString::fromLatin1(l.Rg), QString::fromLatin1(l.Descricao), l.Comp, l.Alt, l.Qtd,
            l.QtdBruta, l.PesoBruto == 0 ? QVariant() : QVariant(l.PesoBruto), l.Apontamento});
      Exec(QStringLiteral("INSERT INTO TLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, LETRA) VALUES (:1, :2, 'B')"), chave);
      Exec(QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) "
                          "VALUES (:1, 11, 1, '01', :2, 1)"),
           chave);
    }
    Exec(
        QStringLiteral("INSERT INTO TLOTEPRDLOC (CODCOLIGADA, IDPRD, CODFILIAL, CODLOC, IDLOTE, SALDOFISICO2) "
                       "VALUES (1, 11, 1, '02', 4518, 2)"));
    FGerador = Gerador;
    Gerador = &FGeradorTeste;
  }
  void TearDown() override
  {
    Gerador = FGerador;
    CadastrosMenu::TearDown();
    SetFilterDialogHost(FHost);
    SetQueryServices(FServicos);
  }
  void Exec(const QString& Sql, const QVariantList& Valores = {}) { ExecSQLCommandDB(Db, Sql, Valores); }

  // Opens the view from Estoque, the filter answered with the stored filter Filtro ("Todos":
  // every lot; empty: the dialog closed).
  TfvEstoqueCustom* AbreEstoque(const QString& Filtro = QStringLiteral("Todos"))
  {
    Filtra(Filtro);
    auto* v = Abre<TfvEstoqueCustom>("Geral1");
    EXPECT_TRUE(Steps.empty());
    return v;
  }
  void Filtra(const QString& Filtro)
  {
    When<TDlgGFiltros>([Filtro](TDlgGFiltros* D) {
      if (Filtro == QLatin1String("Todos")) {
        ASSERT_TRUE(D->findChild<QPushButton*>(QStringLiteral("btnTodos"))->isVisible());
        D->findChild<QPushButton*>(QStringLiteral("btnTodos"))->click();
      } else if (Filtro.isEmpty() || !D->SelectFilter(Filtro)) {
        D->findChild<QPushButton*>(QStringLiteral("btnFechar"))->click();
      } else {
        D->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
      }
    });
  }
  static QString Lotes(TfvEstoqueCustom* V)
  {
    QStringList r;
    TDataSet* d = V->q;
    if (!d->Active())
      return QStringLiteral("(fechada)");
    const int atual = d->RecNo();
    for (d->First(); !d->Eof(); d->Next())
      r << d->FieldByName(QStringLiteral("RGLOTE"))->AsString();
    d->SetRecNo(atual);
    return r.join(u',');
  }
  // A click on the grid's column title Titulo, scrolled into view first.
  static void ClicaTitulo(TfvEstoqueCustom* V, const QString& Titulo)
  {
    int c = 0;
    while (c < V->Grid->ColumnCount() && V->Grid->Columns(c)->Title.Caption != Titulo)
      ++c;
    ASSERT_LT(c, V->Grid->ColumnCount()) << qPrintable(Titulo);
    V->Grid->scrollTo(V->Grid->model()->index(0, c));
    QHeaderView* h = V->Grid->horizontalHeader();
    const QPoint centro(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    ASSERT_TRUE(h->viewport()->rect().contains(centro)) << qPrintable(Titulo);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro);
  }
  static QString Totais(TfvEstoqueCustom* V)
  {
    QStringList r;
    for (int i = 0; i < 5; ++i)
      r << V->Paineis.at(i)->text();
    return r.join(u'|');
  }
  // Keys into the grid: Space marks, arrows move.
  static void Tecla(TfvEstoqueCustom* V, Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier)
  {
    QApplication::setActiveWindow(V->window());
    V->Grid->setFocus();
    QTest::keyClick(V->Grid, Key, Mods);
  }
  // Marks the rows (list order) with Space, moving down with the arrow key.
  static void Marca(TfvEstoqueCustom* V, const QList<int>& Linhas)
  {
    V->q->First();
    int atual = 0;
    for (int l : Linhas) {
      for (; atual < l; ++atual)
        Tecla(V, Qt::Key_Down);
      Tecla(V, Qt::Key_Space);
    }
  }
  QString ArquivoEtiquetas() const { return QDir(QString::fromUtf8(qgetenv("QX_ROOT"))).filePath("LPT1"); }
  QByteArray Etiquetas() const
  {
    QFile f(ArquivoEtiquetas());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString Relatorio(const QString& Usuario)
  {
    QStringList r;
    ForEachSQLRecordDB(Db,
                       QStringLiteral("SELECT IDLOTE FROM ZRELESTOQUE WHERE CODCOLIGADA = 1 AND CODUSUARIO = :1 ORDER "
                                      "BY IDLOTE"),
                       {Usuario}, [&](TDataSet* D) { r << D->Fields(0)->AsString(); });
    return r.join(u',');
  }

  GeradorDoTeste FGeradorTeste;

private:
  IGerador* FGerador = nullptr;
  TFilterDialogHost* FHost = nullptr;
  TQueryServices* FServicos = nullptr;
};

QByteArray Amarela(const char* Calor, const char* Numero, const char* Barras)
{
  return QByteArray("\x02m\r\ne\r\nF\r\n\x02L\r\nH") + Calor + "\r\nPA\r\nD11\r\n1E0008000000040" + Barras +
         "\r\n123300300450430 " + Numero + " B\r\n121100400050430 POLIDO 2.0CM\r\n+10\r\nQ0001\r\n\x02J\r\nE\r\nQ\r\n";
}

QByteArray Branca(const char* Calor)
{
  return QByteArray("\x02m\r\ne\r\nF\r\n\x02L\r\nH") + Calor +
         "\r\nPA\r\nD11\r\n"
         "422200002600115\r\n"
         "412200002100100  AZUL BAHIA - A\r\n"
         "412200002100157  Bloco...: 731B -N.Chapa: 005          Bloco...: 731B -N.Chapa: 005\r\n"
         "412200002600240Medida..: 2,85 x 1,9 = 5,415 m2\r\n"
         "412200007500460Qld.: A\r\n"
         "412200002700300\r\n412200002700375\r\n412200002700450\r\n"
         "1X1100002600250B220450005005\r\n1X1100003700250L220005\r\n1X1100004800250L220005\r\n"
         "1X1100005900250L220005\r\n1X1100002600320L005450\r\n1X1100002600390L005450\r\n"
         "+10\r\n1E00120005001000045187\r\n+10\r\n"
         "422200011500115\r\n"
         "412200016400460Qld.: A\r\n"
         "412200011600300\r\n412200011600375\r\n412200011600450\r\n"
         "1X1100011500250B220450005005\r\n1X1100012600250L220005\r\n1X1100013700250L220005\r\n"
         "1X1100014800250L220005\r\n1X1100011500320L005450\r\n1X1100011500390L005450\r\n"
         "+10\r\n1E00120205001000045187\r\n+10\r\n"
         "Q0001\r\n\x02J\r\nE\r\n";
}

// The yellow and the white label of lot 004518-7, with the heat of the settings file or its
// defaults, byte for byte in the label file; a refused question prints nothing.
TEST_P(EstoqueCustom, LabelsAreWrittenByteForByte)
{
  TfvEstoqueCustom* v = AbreEstoque();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Lotes(v), QStringLiteral("004518-7,004518-7,0000,004520-2"));
  Marca(v, {0});
  const QString amarela = QStringLiteral("Confirma a Impressão das Etiquetas AMARELAS (Chapas Brutas) ? ");
  const QString branca = QStringLiteral("Confirma a Impressão das Etiquetas BRANCAS (Chapas Polidas) ? ");
  Base->Answer(mrCancel, amarela);
  QTest::mouseClick(v->SpeedButton2, Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(ArquivoEtiquetas()));

  const QString ini = QxProgramDir() + QStringLiteral("trivax.ini");
  struct Caso {
    const char* Ini;  // nullptr: no file
    bool Branca;
    QByteArray Esperado;
  };
  const Caso casos[] = {
      {nullptr, false, Amarela("12", "4518-7", "0045187")},
      {nullptr, true, Branca("14")},
      {"x\r\n9\r\n11\r\n", false, Amarela("9", "4518-7", "0045187")},
      {"x\r\n9\r\n11\r\n", true, Branca("11")},
      // one line only: the defaults
      {"x\r\n", true, Branca("14")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Ini ? c.Ini : "sem arquivo") + (c.Branca ? " branca" : " amarela"));
    QFile::remove(ArquivoEtiquetas());
    QFile::remove(ini);
    if (c.Ini) {
      QFile f(ini);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.Ini);
    }
    Base->Answer(mrOk, c.Branca ? branca : amarela);
    QTest::mouseClick(c.Branca ? v->SpeedButton3 : v->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(Etiquetas(), c.Esperado);
  }

  // without a marked row: the message, nothing printed
  QFile::remove(ArquivoEtiquetas());
  Tecla(v, Qt::Key_Escape);
  Base->Answer(mrOk, amarela);
  Base->Answer(mrOk, QStringLiteral("Selecione ao menos um registro !"));
  QTest::mouseClick(v->SpeedButton2, Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(ArquivoEtiquetas()));
}

// Every marked lot's label is tried: the lot numbered only with zeros is not printed and is
// named at the end, the lots before and after it are printed.
TEST_P(EstoqueCustom, AFailingLotIsNamedAndTheOthersPrinted)
{
  TfvEstoqueCustom* v = AbreEstoque();
  ASSERT_NE(v, nullptr);
  Marca(v, {1, 2, 3});
  Base->Answer(mrOk, QStringLiteral("AMARELAS"));
  Base->Answer(mrOk, QStringLiteral("Etiquetas não impressas:\n0000 (4519): O lote não tem número."));
  QTest::mouseClick(v->SpeedButton2, Qt::LeftButton);
  EXPECT_EQ(Etiquetas(), Amarela("12", "4518-7", "0045187") + Amarela("12", "4520-2", "0045202"));
}

// The marked rows' totals follow Space, Shift with the arrows (Ctrl does not mark), the
// pop-up's "Selecionar Todos" (the lot with two balance rows counts twice) and Escape.
TEST_P(EstoqueCustom, SelectionTotals)
{
  TfvEstoqueCustom* v = AbreEstoque();
  ASSERT_NE(v, nullptr);
  const QString zero =
      QStringLiteral("Total Med Líquida: 0|Total Med Bruta: 0|Total Unidades: 0|Total Peso Bruto: 0|Total Peso Líq: 0");
  EXPECT_EQ(Totais(v), zero);
  v->q->First();
  Tecla(v, Qt::Key_Space);
  EXPECT_EQ(Totais(v), QStringLiteral("Total Med Líquida: 5,415|Total Med Bruta: 5,6|Total Unidades: 1|Total Peso "
                                      "Bruto: 310,5|Total Peso Líq: 0"));
  Tecla(v, Qt::Key_Down);
  Tecla(v, Qt::Key_Down, Qt::ShiftModifier);  // marks row 2, moves to row 3
  Tecla(v, Qt::Key_Up, Qt::ControlModifier);  // moves back, marks nothing
  EXPECT_EQ(Totais(v), QStringLiteral("Total Med Líquida: 10,83|Total Med Bruta: 11,2|Total Unidades: 2|Total Peso "
                                      "Bruto: 621|Total Peso Líq: 0"));
  Tecla(v, Qt::Key_Escape);
  EXPECT_EQ(Totais(v), zero);
  v->SelecionarTodos->trigger();
  EXPECT_EQ(Totais(v), QStringLiteral("Total Med Líquida: 18,33|Total Med Bruta: 19,1|Total Unidades: 4|Total Peso "
                                      "Bruto: 721,25|Total Peso Líq: 0"));
  v->DesmarcarTodos->trigger();
  EXPECT_EQ(Totais(v), zero);
}

// A title click orders the whole list by that column, rows not read yet included: ascending,
// then descending on the next click of any title; the column goes into "Procurar Por" with the
// search text selected; the marks and their totals go; a new filter keeps the order; a closed
// list ignores the click.
TEST_P(EstoqueCustom, TitleClickSortsTheWholeList)
{
  // seventy lots of lower numbers first: the fixture's lots lie past the rows read at opening
  for (int i = 1; i <= 70; ++i) {
    Exec(QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD) VALUES (1, :1, 'N', 1, "
                        "11)"),
         {i});
    Exec(QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, IDPRD, QUANTIDADELIQUIDA) VALUES (1, "
                        ":1, :2, 11, :3)"),
         {i, QStringLiteral("9%1").arg(i, 3, 10, QChar(u'0')), 10 + i});
  }
  TfvEstoqueCustom* v = AbreEstoque();
  ASSERT_NE(v, nullptr);
  // the numbers the grid shows on its first five rows
  const auto primeiros = [v] {
    QStringList r;
    for (int l = 0; l < 5; ++l)
      r << v->Grid->model()->index(l, 1).data().toString();
    return r.join(u',');
  };
  EXPECT_EQ(primeiros(), QStringLiteral("9001,9002,9003,9004,9005"));
  ASSERT_LT(v->q->LoadedRecordCount(), 74);
  const QString zero =
      QStringLiteral("Total Med Líquida: 0|Total Med Bruta: 0|Total Unidades: 0|Total Peso Bruto: 0|Total Peso Líq: 0");
  Marca(v, {0});
  ASSERT_NE(Totais(v), zero);
  QTest::keyClicks(v->eProcurar, QStringLiteral("00"));

  struct Caso {
    const char* Titulo;
    const char* Primeiros;
  };
  const Caso casos[] = {
      {"Número", "0000,004518-7,004518-7,004520-2,9001"},  // ascending
      {"ID Lote", "004520-2,0000,004518-7,004518-7,9070"},  // descending
      {"Qtd Liq", "004520-2,004518-7,004518-7,0000,9001"},  // ascending again
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Titulo);
    ClicaTitulo(v, QString::fromUtf8(c.Titulo));
    EXPECT_EQ(primeiros(), QString::fromUtf8(c.Primeiros));
    EXPECT_LT(v->q->LoadedRecordCount(), 74);
    EXPECT_EQ(v->eProcurarPor->currentText(), QString::fromUtf8(c.Titulo));
    EXPECT_EQ(v->eProcurar->selectedText(), v->eProcurar->text());
    EXPECT_TRUE(v->Grid->SelectedRows().isEmpty());
    EXPECT_EQ(Totais(v), zero);
  }
  EXPECT_EQ(v->eProcurar->text(), QStringLiteral("00"));

  // the next filter keeps the order the user chose
  Filtra(QStringLiteral("Todos"));
  QTest::mouseClick(v->btnFiltrar, Qt::LeftButton);
  EXPECT_EQ(primeiros(), QStringLiteral("004520-2,004518-7,004518-7,0000,9001"));

  // the dialog closed: a closed list, and a title click does nothing
  Filtra(QString());
  QTest::mouseClick(v->btnFiltrar, Qt::LeftButton);
  ClicaTitulo(v, QStringLiteral("Número"));
  EXPECT_EQ(Lotes(v), QStringLiteral("(fechada)"));
  EXPECT_TRUE(Steps.empty());
}

// The list reads a first page and counts the rest for its title once the page is shown (one
// count); End reads the rest as the grid asks, each row once and in order, also when a lot
// written after the page moved every row; a list read whole is counted without the database.
TEST_P(EstoqueCustom, FirstPageThenTheRestAsTheGridAsks)
{
  const int novos = kPaginaEstoque + 20;
  // a stored filter that every lot meets
  Exec(
      QStringLiteral("INSERT INTO GFILTROS (CODCOLIGADA, ID, CODAPLICACAO, TABELA, DESCRICAO, CODUSUARIO, CONVERTIDO) "
                     "VALUES (1, 81, 'Z', 'ZLOTEPRDCOMPL', 'Status um', 'mestre', 'W32')"));
  Exec(
      QStringLiteral("INSERT INTO GCONDICAO (CODCOLIGADA, IDFILTRO, ID, ORDEM, CAMPO, OPERADOR, VALOR, "
                     "OPERADORLOGICO) VALUES (1, 81, 1, 1, 'IDSTATUS', '=', '1', 'E')"));
  // the lowest key a lot can have is listed first
  Exec(QStringLiteral(
           "INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD) VALUES (1, :1, 'N', 1, 11)"),
       {std::numeric_limits<int>::min()});
  Exec(QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, IDPRD) VALUES (1, :1, '8001', 11)"),
       {std::numeric_limits<int>::min()});
  QStringList esperado{QStringLiteral("8001")};
  for (int i = 1; i < novos; ++i) {
    const QString rg = QStringLiteral("9%1").arg(i, 3, 10, QChar(u'0'));
    Exec(QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD) VALUES (1, :1, 'N', 1, "
                        "11)"),
         {i});
    Exec(QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, IDPRD, QUANTIDADELIQUIDA) VALUES (1, "
                        ":1, :2, 11, 1)"),
         {i, rg});
    esperado << rg;
  }
  esperado << QStringLiteral("004518-7") << QStringLiteral("004518-7") << QStringLiteral("0000")
           << QStringLiteral("004520-2");
  const QString total = QStringLiteral(" (%1)").arg(esperado.size());

  TfvEstoqueCustom* v = AbreEstoque();
  ASSERT_NE(v, nullptr);
  EXPECT_LE(v->q->LoadedRecordCount(), kPaginaEstoque);
  QCoreApplication::processEvents();
  EXPECT_TRUE(v->Caption().endsWith(total)) << qPrintable(v->Caption());
  EXPECT_EQ(v->ContagensFeitas, 1);
  // the stored filter: the same count, made with the filter's condition
  Filtra(QStringLiteral("Status um"));
  QTest::mouseClick(v->btnFiltrar, Qt::LeftButton);
  EXPECT_LE(v->q->LoadedRecordCount(), kPaginaEstoque);
  QCoreApplication::processEvents();
  EXPECT_TRUE(v->Caption().endsWith(QStringLiteral("Status um") + total)) << qPrintable(v->Caption());
  EXPECT_EQ(v->ContagensFeitas, 2);

  struct Caso {
    const char* Nome;
    bool LoteNovo;  // a lot ahead of every row written once the first page is read
  };
  for (const Caso& c : {Caso{"lista parada", false}, Caso{"lote novo no meio", true}}) {
    SCOPED_TRACE(c.Nome);
    Filtra(QStringLiteral("Todos"));
    QTest::mouseClick(v->btnFiltrar, Qt::LeftButton);
    ASSERT_LE(v->q->LoadedRecordCount(), kPaginaEstoque);
    if (c.LoteNovo) {
      Exec(
          QStringLiteral("INSERT INTO TLOTEPRD (CODCOLIGADA, IDLOTE, NUMLOTE, IDSTATUS, IDPRD) VALUES (1, 0, 'N', 1, "
                         "11)"));
      Exec(QStringLiteral("INSERT INTO ZLOTEPRDCOMPL (CODCOLIGADA, IDLOTE, RGLOTE, IDPRD) VALUES (1, 0, '8000', 11)"));
    }
    Tecla(v, Qt::Key_End);
    EXPECT_TRUE(v->q->AllRecordsLoaded());
    EXPECT_EQ(v->Grid->model()->rowCount(), esperado.size());
    EXPECT_EQ(v->q->RecNo(), esperado.size());
    EXPECT_EQ(Lotes(v), esperado.join(u','));
    v->SelecionarTodos->trigger();
    EXPECT_TRUE(Totais(v).contains(QStringLiteral("Total Unidades: %1|").arg(esperado.size())))
        << qPrintable(Totais(v));
  }

  const int contagens = v->ContagensFeitas;
  Filtra(QStringLiteral("Lote 4519"));
  QTest::mouseClick(v->btnFiltrar, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(v->Caption().endsWith(QStringLiteral(" (1)"))) << qPrintable(v->Caption());
  EXPECT_EQ(v->ContagensFeitas, contagens);
}

// The stored filter on the lot number narrows the list (its bare column qualified); closing
// the dialog leaves the list closed and empty.
TEST_P(EstoqueCustom, TheStoredFilterNarrowsTheList)
{
  TfvEstoqueCustom* v = AbreEstoque(QStringLiteral("Lote 4519"));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Lotes(v), QStringLiteral("0000"));
  EXPECT_TRUE(v->Caption().startsWith(QStringLiteral("Estoque de Blocos/Chapas/Recortados - Filtro: Lote 4519")))
      << qPrintable(v->Caption());
  Filtra(QString());
  QTest::mouseClick(v->btnFiltrar, Qt::LeftButton);
  EXPECT_EQ(Lotes(v), QStringLiteral("(fechada)"));
}

// The report: the user's lots are in ZRELESTOQUE while the dialog is open (another user's rows
// untouched) and gone after it; no report chosen is said so; the chosen report is printed
// with the filter line of the double-clicked lot; a generator failure is reported.
TEST_P(EstoqueCustom, StockReportOfTheMarkedLots)
{
  Exec(
      QStringLiteral("INSERT INTO RRELAT (CODCOLIGADA, ID, CODAPLIC, CODRELATORIO, DESCRELATORIO, IDTIPORELATORIO) "
                     "VALUES (1, 31, 'T', 'EST01', 'Estoque de Chapas', 20), (1, 32, 'T', 'MOV01', 'Outro', 5)"));
  Exec(QStringLiteral("INSERT INTO ZRELESTOQUE VALUES (1, 'OUTRO', 4520)"));
  TfvEstoqueCustom* v = AbreEstoque();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(dmLotesCustom, nullptr);
  // the lot of the double-clicked row is the report's lot
  const QRect celula = v->Grid->visualRect(v->Grid->model()->index(0, 1));
  QTest::mouseClick(v->Grid->viewport(), Qt::LeftButton, {}, celula.center());
  QTest::mouseDClick(v->Grid->viewport(), Qt::LeftButton, {}, celula.center());
  QCoreApplication::processEvents();
  Marca(v, {2, 3});
  Base->Answer(mrOk, QStringLiteral("Selecione um relatório !"));
  Base->Answer(mrOk, QStringLiteral("Erro ao gerar relatório !  \r\nVerifique se o mesmo está configurado "
                                    "corretamente."));
  When<TfRelEstoque>([this](TfRelEstoque* D) {
    EXPECT_EQ(Relatorio(QStringLiteral("mestre")), QStringLiteral("4519,4520"));
    EXPECT_EQ(D->cbRelatorio->count(), 1);
    D->btnVisualizar->click();
    EXPECT_TRUE(FGeradorTeste.Chamadas.isEmpty());
    D->cbRelatorio->setFocus();
    QTest::keyClick(D->cbRelatorio, Qt::Key_Down);
    EXPECT_EQ(D->cbRelatorio->currentText(), QStringLiteral("EST01 - Estoque de Chapas"));
    D->btnVisualizar->click();
    FGeradorTeste.Falha = true;
    D->btnVisualizar->click();
    EXPECT_EQ(Relatorio(QStringLiteral("mestre")), QStringLiteral("4519,4520"));
    D->btnImprimir->click();
  });
  QTest::mouseClick(v->btnImprimirDocs, Qt::LeftButton);
  EXPECT_TRUE(Steps.empty());
  EXPECT_EQ(FGeradorTeste.Chamadas, QStringList{QStringLiteral("1|31|2;(;;ZLOTEPRDCOMPL.IDLOTE;=;4518;;;);E;")});
  EXPECT_EQ(Relatorio(QStringLiteral("mestre")), QString());
  EXPECT_EQ(Relatorio(QStringLiteral("OUTRO")), QStringLiteral("4520"));

  // nothing marked: the message, no rows written
  Tecla(v, Qt::Key_Escape);
  Base->Answer(mrOk, QStringLiteral("Selecione ao menos um registro."));
  QTest::mouseClick(v->btnImprimirDocs, Qt::LeftButton);
  EXPECT_EQ(Relatorio(QStringLiteral("mestre")), QString());
}

// The remittance asks first; the procedure refuses with its message until its movement type
// is settled, and nothing is written.
TEST_P(EstoqueCustom, RemittanceRefusedForNow)
{
  TfvEstoqueCustom* v = AbreEstoque();
  ASSERT_NE(v, nullptr);
  Marca(v, {0});
  const QString pergunta = QStringLiteral("Confirmar gerar movimentos de remessa para os blocos selecionados ?");
  Base->Answer(mrCancel, pergunta);
  QTest::mouseClick(v->SpeedButton5, Qt::LeftButton);
  Base->Answer(mrOk, pergunta);
  Base->Answer(mrOk, QStringLiteral("A geração de simples remessa de blocos não está disponível nesta instalação."));
  QTest::mouseClick(v->SpeedButton5, Qt::LeftButton);
  EXPECT_EQ(ExecSQLValorDB(Db, QStringLiteral("SELECT COUNT(*) FROM TMOV"), {}, 0).toInt(), 0);
}

// Bare column names are qualified, whole names outside quoted texts only: the first IDLOTE,
// every IDSTATUS, the first of the others.
TEST(QualificaFiltroEstoque, WholeBareNamesOnly)
{
  const std::pair<const char*, const char*> casos[] = {
      {"((IDLOTE = 4518))", "((ZLOTEPRDCOMPL.IDLOTE = 4518))"},
      {"IDLOTE = 1 OR IDLOTE = 2", "ZLOTEPRDCOMPL.IDLOTE = 1 OR IDLOTE = 2"},
      {"IDLOTEORIGEM = 3 AND IDLOTE = 4", "IDLOTEORIGEM = 3 AND ZLOTEPRDCOMPL.IDLOTE = 4"},
      {"IDSTATUS = 1 OR IDSTATUS = 2", "TLOTEPRD.IDSTATUS = 1 OR TLOTEPRD.IDSTATUS = 2"},
      {"TLOTEPRD.IDSTATUS = 1 AND IDSTATUS_1 = 2", "TLOTEPRD.IDSTATUS = 1 AND IDSTATUS_1 = 2"},
      {"NOMEFANTASIA LIKE 'NOMEFANTASIA%' AND FCFO.NOMEFANTASIA = 'X'",
       "TPRD.NOMEFANTASIA LIKE 'NOMEFANTASIA%' AND FCFO.NOMEFANTASIA = 'X'"},
      {"CODLOCALIZACAO = 'P1' AND DESLOCALIZACAO = 'Pátio ''IDLOTE'''",
       "ZLOTEPRDCOMPL.CODLOCALIZACAO = 'P1' AND ZLOCALIZACAO.DESCRICAO = 'Pátio ''IDLOTE'''"},
      {"idlote = 1", "idlote = 1"},
      {"", ""},
  };
  for (const auto& [entrada, saida] : casos)
    EXPECT_EQ(QualificaFiltroEstoque(QString::fromUtf8(entrada)), QString::fromUtf8(saida)) << entrada;
}

}  // namespace

QX_INSTANTIATE_DB_TEST(EstoqueCustom);
