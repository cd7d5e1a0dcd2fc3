/*
 * Lists the current company's financial entries in a filterable grid and opens a single entry in a
 * read-only window. Filtering rebuilds the grid together with two parallel lists, Ids and Status,
 * and row actions look the entry up there by row index, so the three must change together. Extra
 * commands live in a shared registry: the list's constructor turns the commands registered so far
 * into buttons, and each click looks its command up again by name. A double click and the hosted
 * action both reach the entry window through MostraLancamentoFinanceiro, which loads the entry
 * before showing it.
 */
#include "PEvLanFin.h"
#include "PEmBmp.h"
#include "PEuCalc.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "interop/HostedObjects.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

TfvLanFin* fvLanFin = nullptr;

namespace {

// The entry window opened last. Each opening creates another window, so earlier ones can still be
// open without being referenced here.
TfdLanFin* fdLanFin = nullptr;

// The list is a function-local static, built on the first call, so a command can be registered at
// any point of start-up without depending on initialization order.
QList<TComandoLanFin>& ComandosLanFin()
{
  static QList<TComandoLanFin> comandos;
  return comandos;
}

// The position is the STATUSLAN code, and the status filter is filled in this same order, so a
// text inserted in the middle would change the meaning of both.
const char* const kVlStatus[] = {"Em Aberto", "Baixado", "Cancelado", "Baixado por Acordo", "Baixado Parcialmente"};

// A code outside 0 to 4 is shown as its number: 1 gives "Baixado", 7 gives "7".
QString VlTextoStatus(int Status)
{
  return Status >= 0 && Status <= 4 ? QString::fromUtf8(kVlStatus[Status]) : QString::number(Status);
}

// Only code 2 is payable; any other value is shown as receivable.
QString VlTextoPagRec(int PagRec) { return PagRec == 2 ? QStringLiteral("A Pagar") : QStringLiteral("A Receber"); }

QString VlTextoValor(Currency Valor)
{
  // Brazilian format with two decimals: 1234.5 becomes "1.234,50". The conversion to double serves
  // the display only.
  return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(Valor.ToDouble(), 'f', 2);
}

QString VlTextoData(const QVariant& Valor)
{
  return Valor.isNull() ? QString() : Valor.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

// A typed date (dd/mm/aaaa); an empty text is no date.
QDate VlLeData(const QString& Texto)
{
  const QString t = Texto.trimmed();
  // "/  /" is what trimming leaves of an empty date mask, so it counts as no date too.
  if (t.isEmpty() || t == u"/  /")
    return QDate();
  // An impossible date such as 31/02/2024 comes back invalid and is reported, not treated as an
  // absent one.
  const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid())
    throw Exception(QStringLiteral("\"%1\" não é uma data válida.").arg(t));
  return d;
}

QTableWidget* VlTabela(QWidget* Owner, const char* Nome, const QStringList& Titulos)
{
  auto* t = new QTableWidget(0, int(Titulos.size()), Owner);
  t->setObjectName(QString::fromLatin1(Nome));
  t->setHorizontalHeaderLabels(Titulos);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->verticalHeader()->hide();
  t->horizontalHeader()->setStretchLastSection(true);
  return t;
}

void VlCelula(QTableWidget* T, int Linha, int Coluna, const QString& Texto)
{
  // The table takes ownership of the item and deletes it when the row is removed or the cell is
  // replaced.
  T->setItem(Linha, Coluna, new QTableWidgetItem(Texto));
}

}  // namespace

TfvLanFin::TfvLanFin(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fvLanFin"));
  SetCaption(QStringLiteral("Lançamentos Financeiros"));
  auto* layout = new QVBoxLayout(this);
  auto* filtro = new QHBoxLayout();
  // Captures by reference are enough here because the lambda is called only while the constructor
  // runs.
  const auto rotulo = [&](const char* Texto, QWidget* Controle) {
    auto* l = new QLabel(QString::fromUtf8(Texto), this);
    l->setBuddy(Controle);
    filtro->addWidget(l);
    filtro->addWidget(Controle);
  };
  cCODCFO = new QLineEdit(this);
  cCODCFO->setObjectName(QStringLiteral("cCODCFO"));
  rotulo("Cliente/Fornecedor", cCODCFO);
  cPAGREC = new QComboBox(this);
  cPAGREC->setObjectName(QStringLiteral("cPAGREC"));
  // The order matters: indexes 1 and 2 are passed unchanged to the query as PAGREC codes, and 0
  // means no filter.
  cPAGREC->addItems({QStringLiteral("Todos"), QStringLiteral("A Receber"), QStringLiteral("A Pagar")});
  rotulo("Pagar/Receber", cPAGREC);
  cSTATUSLAN = new QComboBox(this);
  cSTATUSLAN->setObjectName(QStringLiteral("cSTATUSLAN"));
  cSTATUSLAN->addItem(QStringLiteral("Todos"));
  for (const char* s : kVlStatus)
    cSTATUSLAN->addItem(QString::fromUtf8(s));
  rotulo("Status", cSTATUSLAN);
  cVENCINICIAL = new QLineEdit(this);
  cVENCINICIAL->setObjectName(QStringLiteral("cVENCINICIAL"));
  rotulo("Vencimento de", cVENCINICIAL);
  cVENCFINAL = new QLineEdit(this);
  cVENCFINAL->setObjectName(QStringLiteral("cVENCFINAL"));
  rotulo("até", cVENCFINAL);
  btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
  btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
  filtro->addWidget(btnFiltrar);
  layout->addLayout(filtro);
  Grid =
      VlTabela(this, "Grid",
               {QStringLiteral("Status"), QStringLiteral("Ref."), QStringLiteral("Número do Documento"),
                QStringLiteral("Cliente/Fornecedor"), QStringLiteral("Nome Fantasia"), QStringLiteral("Pagar/Receber"),
                QStringLiteral("Vencimento"), QStringLiteral("Valor Original"), QStringLiteral("Situação")});
  layout->addWidget(Grid, 1);
  auto* rodape = new QHBoxLayout();
  lblTotal = new QLabel(this);
  lblTotal->setObjectName(QStringLiteral("lblTotal"));
  rodape->addWidget(lblTotal, 1);
  // A command registered after this loop gets no button in this window. The buttons start disabled
  // because no row is chosen yet.
  for (const TComandoLanFin& c : ComandosLanFin()) {
    auto* b = new QPushButton(c.Caption, this);
    b->setObjectName(c.Nome);
    rodape->addWidget(b);
    b->setEnabled(false);
    Comandos << b;
    // The name is captured by value and the registry is searched at click time, so a command
    // replaced while the window is open runs in its new form, though under the old caption.
    const QString nome = c.Nome;
    connect(b, &QPushButton::clicked, this, Guarded([this, nome] {
              // Taken as a copy before Executa, since the reload afterwards empties Ids and Status
              // and the entry's id is still needed to find its row.
              const TLanFinAtual lan = LancamentoAtual();
              for (const TComandoLanFin& c : ComandosLanFin())
                if (c.Nome == nome && lan.IdLan > 0 && (!c.Habilitado || c.Habilitado(lan))) {
                  c.Executa(lan);
                  btnFiltrarClick();
                  // The command may have changed the entry so that it no longer passes the filter
                  // or sits on another row. It is searched by id, and when it is gone (-1) no row
                  // is chosen.
                  const int linha = int(Ids.indexOf(lan.IdLan));
                  if (linha >= 0)
                    Grid->setCurrentCell(linha, 2);
                  break;
                }
            }));
  }
  layout->addLayout(rodape);
  connect(btnFiltrar, &QPushButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));
  connect(cCODCFO, &QLineEdit::returnPressed, this, Guarded([this] { btnFiltrarClick(); }));
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int Linha, int) { QX_GUARD(GridDblClick(Linha)); });
  // Any move of the current cell, including its loss when the grid is emptied, re-evaluates the
  // buttons.
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] { HabilitaComandos(); });
  resize(900, 480);
}

TfvLanFin::~TfvLanFin()
{
  // The global is cleared only when it refers to this window, so destroying another instance
  // leaves it intact.
  if (fvLanFin == this)
    fvLanFin = nullptr;
}

void TfvLanFin::btnFiltrarClick()
{
  // Both dates are read before anything is cleared: an invalid one throws here and the list on
  // screen stays as it was.
  const QDate inicio = VlLeData(cVENCINICIAL->text());
  const QDate fim = VlLeData(cVENCFINAL->text());
  QString sql = QStringLiteral(
      "SELECT FLAN.*, FCFO.NOMEFANTASIA FROM FLAN LEFT JOIN FCFO ON FCFO.CODCOLIGADA = FLAN.CODCOLCFO AND "
      "FCFO.CODCFO = FLAN.CODCFO WHERE FLAN.CODCOLIGADA = :1");
  // Values are bound by position, and the company is always :1.
  QVariantList valores{QXSApplication()->GetCodColigada()};
  // The value is appended first, so the list's new size is its placeholder number: with only the
  // company present, the first condition gets :2.
  const auto condicao = [&](const QString& Texto, const QVariant& Valor) {
    valores << Valor;
    sql += QStringLiteral(" AND ") + Texto.arg(valores.size());
  };
  const QString cfo = cCODCFO->text().trimmed();
  if (!cfo.isEmpty()) {
    // One typed text becomes two values: "abc" is compared with the code as "ABC" and searched
    // inside the trade name as "%ABC%". The parentheses keep the OR from escaping the other
    // conditions.
    valores << cfo.toUpper();
    sql += QStringLiteral(" AND (UPPER(FLAN.CODCFO) = :%1").arg(valores.size());
    valores << u'%' + cfo.toUpper() + u'%';
    sql += QStringLiteral(" OR UPPER(FCFO.NOMEFANTASIA) LIKE :%1)").arg(valores.size());
  }
  if (cPAGREC->currentIndex() > 0)
    condicao(QStringLiteral("FLAN.PAGREC = :%1"), cPAGREC->currentIndex());
  if (cSTATUSLAN->currentIndex() > 0)
    condicao(QStringLiteral("FLAN.STATUSLAN = :%1"), cSTATUSLAN->currentIndex() - 1);
  if (inicio.isValid())
    condicao(QStringLiteral("FLAN.DATAVENCIMENTO >= :%1"), QDateTime(inicio, QTime(0, 0)));
  // The limit is the start of the following day, exclusive, so entries with a time on the last day
  // are included: up to 31/01/2024 becomes earlier than 01/02/2024 00:00.
  if (fim.isValid())
    condicao(QStringLiteral("FLAN.DATAVENCIMENTO < :%1"), QDateTime(fim.addDays(1), QTime(0, 0)));
  sql += QStringLiteral(" ORDER BY FLAN.DATAVENCIMENTO, FLAN.IDLAN");
  Grid->setRowCount(0);
  Ids.clear();
  Status.clear();
  ForEachSQLRecord(sql, valores, [this](TDataSet* D) {
    const int linha = Grid->rowCount();
    Grid->insertRow(linha);
    // The first cell has only a picture; when BitmapLancamento returns null it stays empty, and
    // the text in the last column still tells the status.
    auto* status = new QTableWidgetItem();
    if (const QPixmap* p = BitmapLancamento(QStringLiteral("Status"), D))
      status->setIcon(QIcon(*p));
    Grid->setItem(linha, 0, status);
    const auto campo = [D](const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); };
    // One id and one status are appended per inserted row, in grid order, which keeps index and
    // row equal.
    Ids << campo("IDLAN")->AsInteger();
    Status << campo("STATUSLAN")->AsInteger();
    VlCelula(Grid, linha, 1, campo("IDLAN")->AsString());
    VlCelula(Grid, linha, 2, campo("NUMERODOCUMENTO")->AsString());
    VlCelula(Grid, linha, 3, campo("CODCFO")->AsString());
    VlCelula(Grid, linha, 4, campo("NOMEFANTASIA")->AsString());
    VlCelula(Grid, linha, 5, VlTextoPagRec(campo("PAGREC")->AsInteger()));
    VlCelula(Grid, linha, 6, VlTextoData(campo("DATAVENCIMENTO")->Value()));
    VlCelula(Grid, linha, 7, VlTextoValor(campo("VALORORIGINAL")->AsCurrency()));
    VlCelula(Grid, linha, 8, VlTextoStatus(campo("STATUSLAN")->AsInteger()));
  });
  lblTotal->setText(QStringLiteral("%1 lançamento(s)").arg(Ids.size()));
  // Refreshed explicitly because filling the grid does not choose a current cell, so no cell
  // change can be relied on to do it.
  HabilitaComandos();
}

// With no current row, or a row beyond Ids, the default entry is returned; callers recognize it by
// IdLan 0.
TLanFinAtual TfvLanFin::LancamentoAtual() const
{
  TLanFinAtual lan;
  const int linha = Grid->currentRow();
  if (linha < 0 || linha >= Ids.size())
    return lan;
  lan.Coligada = QXSApplication()->GetCodColigada();
  lan.IdLan = Ids.at(linha);
  lan.StatusLan = Status.at(linha);
  return lan;
}

// Buttons are matched to commands by object name. Without a chosen entry all are disabled; with
// one, a command that has no Habilitado function is enabled for whatever entry it is.
void TfvLanFin::HabilitaComandos()
{
  const TLanFinAtual lan = LancamentoAtual();
  for (QPushButton* b : Comandos) {
    bool habilita = false;
    for (const TComandoLanFin& c : ComandosLanFin())
      if (c.Nome == b->objectName())
        habilita = lan.IdLan > 0 && (!c.Habilitado || c.Habilitado(lan));
    b->setEnabled(habilita);
  }
}

void TfvLanFin::GridDblClick(int Linha)
{
  if (Linha >= 0 && Linha < Ids.size())
    MostraLancamentoFinanceiro(QXSApplication()->GetCodColigada(), Ids.at(Linha));
}

TfdLanFin::TfdLanFin(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdLanFin"));
  SetCaption(QStringLiteral("Lançamento Financeiro"));
  auto* layout = new QVBoxLayout(this);
  Campos = VlTabela(this, "Campos", {QStringLiteral("Campo"), QStringLiteral("Valor")});
  layout->addWidget(Campos, 2);
  auto* valor = new QHBoxLayout();
  auto* rotulo = new QLabel(QStringLiteral("Valor líquido em"), this);
  cDATABASE = new QLineEdit(this);
  cDATABASE->setObjectName(QStringLiteral("cDATABASE"));
  rotulo->setBuddy(cDATABASE);
  lblValorLiquido = new QLabel(this);
  lblValorLiquido->setObjectName(QStringLiteral("lblValorLiquido"));
  valor->addWidget(rotulo);
  valor->addWidget(cDATABASE);
  valor->addWidget(lblValorLiquido, 1);
  layout->addLayout(valor);
  mmComposicao = new QPlainTextEdit(this);
  mmComposicao->setObjectName(QStringLiteral("mmComposicao"));
  mmComposicao->setReadOnly(true);
  layout->addWidget(mmComposicao, 1);
  Detalhes =
      VlTabela(this, "Detalhes",
               {QStringLiteral("Detalhe"), QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Valor")});
  layout->addWidget(Detalhes, 1);
  // editingFinished comes with Enter and with loss of focus, so the value is recalculated without
  // a button.
  connect(cDATABASE, &QLineEdit::editingFinished, this, Guarded([this] { cDATABASEExit(); }));
  resize(640, 560);
}

TfdLanFin::~TfdLanFin()
{
  if (fdLanFin == this)
    fdLanFin = nullptr;
}

bool TfdLanFin::Carrega(int CodColigada, int Id)
{
  // The existence check comes before any change, so on false the window's fields and tables are
  // untouched.
  const auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"), {CodColigada, Id});
  if (q->IsEmpty())
    return false;
  // Stored before the details are read, because the queries below and cDATABASEExit take the key
  // from these members.
  Coligada = CodColigada;
  IdLan = Id;
  SetCaption(QStringLiteral("Lançamento Financeiro - Ref. %1").arg(Id));
  Campos->setRowCount(0);
  for (int i = 0; i < q->FieldCount(); ++i) {
    TField* f = q->Fields(i);
    // Empty columns are left out, so the number of rows varies from entry to entry.
    if (f->IsNull())
      continue;
    const int linha = Campos->rowCount();
    Campos->insertRow(linha);
    VlCelula(Campos, linha, 0, f->DisplayName());
    QString texto = f->AsString();
    // These two columns hold codes and are shown as the list shows them; the others keep the
    // field's own text.
    if (f->FieldName == u"STATUSLAN")
      texto = VlTextoStatus(f->AsInteger());
    else if (f->FieldName == u"PAGREC")
      texto = VlTextoPagRec(f->AsInteger());
    VlCelula(Campos, linha, 1, texto);
  }
  Detalhes->setRowCount(0);
  // Each query passed here must take company and entry as :1 and :2 and return code, name and
  // value in that order, since the columns are read by position.
  const auto detalhe = [this](const QString& Tipo, const QString& Sql) {
    ForEachSQLRecord(Sql, {Coligada, IdLan}, [&](TDataSet* D) {
      const int linha = Detalhes->rowCount();
      Detalhes->insertRow(linha);
      VlCelula(Detalhes, linha, 0, Tipo);
      VlCelula(Detalhes, linha, 1, D->Fields(0)->AsString());
      VlCelula(Detalhes, linha, 2, D->Fields(1)->AsString());
      VlCelula(Detalhes, linha, 3, VlTextoValor(D->Fields(2)->AsCurrency()));
    });
  };
  detalhe(QStringLiteral("Centro de Custo"),
          QStringLiteral("SELECT R.CODCCUSTO, C.NOME, R.VALOR FROM FLANRATCCU R LEFT JOIN GCCUSTO C ON C.CODCOLIGADA = "
                         "R.CODCOLIGADA AND C.CODCCUSTO = R.CODCCUSTO WHERE R.CODCOLIGADA = :1 AND R.IDLAN = :2 "
                         "ORDER BY R.CODCCUSTO"));
  // Departments are matched by branch as well as by company and code; a missing department leaves
  // the name empty but keeps the row.
  detalhe(QStringLiteral("Departamento"),
          QStringLiteral("SELECT R.CODDEPARTAMENTO, D.NOME, R.VALOR FROM FLANRATDEP R LEFT JOIN GDEPTO D ON "
                         "D.CODCOLIGADA = R.CODCOLIGADA AND D.CODFILIAL = R.CODFILIAL AND D.CODDEPARTAMENTO = "
                         "R.CODDEPARTAMENTO WHERE R.CODCOLIGADA = :1 AND R.IDLAN = :2 ORDER BY R.CODDEPARTAMENTO"));
  detalhe(QStringLiteral("Contabilização"),
          QStringLiteral("SELECT CODCONTA, CASE WHEN TIPO = 1 THEN 'Débito' ELSE 'Crédito' END, VALOR FROM ZLANCONT "
                         "WHERE CODCOLIGADA = :1 AND IDLAN = :2 ORDER BY TIPO, IDLANCONT"));
  // entries related to this one either way (remainder, tax entries, links)
  for (const char* ligacao : {"L.IDLAN = R.IDLANREL WHERE R.CODCOLIGADA = :1 AND R.IDLAN = :2",
                              "L.IDLAN = R.IDLAN WHERE R.CODCOLIGADA = :1 AND R.IDLANREL = :2"})
    detalhe(QStringLiteral("Lançamento Relacionado"),
            QStringLiteral("SELECT L.IDLAN, L.NUMERODOCUMENTO, L.VALORORIGINAL FROM FRELLAN R JOIN FLAN L ON "
                           "L.CODCOLIGADA = R.CODCOLIGADA AND %1 ORDER BY L.IDLAN")
                .arg(QLatin1String(ligacao)));
  detalhe(QStringLiteral("Tributo"), QStringLiteral("SELECT CODTRB, CODRETENCAO, VALOR FROM FTRBLAN WHERE "
                                                    "CODCOLIGADA = :1 AND IDLAN = :2 ORDER BY IDTRBLAN"));
  // setText does not raise editingFinished, so the first calculation has to be called explicitly
  // below.
  cDATABASE->setText(QXSApplication()->GetDataBase().toString(QStringLiteral("dd/MM/yyyy")));
  // an entry whose value cannot be computed is still shown
  try {
    cDATABASEExit();
  } catch (const Exception& e) {
    // The old value is cleared so that the error text does not stand beside a figure from an
    // earlier calculation.
    lblValorLiquido->clear();
    mmComposicao->setPlainText(e.Message());
  }
  return true;
}

// The net value of the entry at the typed date, with what makes it.
void TfdLanFin::cDATABASEExit()
{
  // An empty field means the application's base date. An invalid date throws before either result
  // is changed.
  QDate data = VlLeData(cDATABASE->text());
  if (!data.isValid())
    data = QXSApplication()->GetDataBase();
  // The entry is read again on each calculation, so the value follows changes made while the
  // window is open. If the entry has disappeared, the last result stays.
  const auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"), {Coligada, IdLan});
  if (q->IsEmpty())
    return;
  QString composicao;
  const Currency valor = CalculaValorLiquido(q.get(), nullptr, true, data, &composicao);
  lblValorLiquido->setText(VlTextoValor(valor));
  mmComposicao->setPlainText(composicao);
}

void MostraLancamentoFinanceiro(int Coligada, int IdLan)
{
  auto* f = CreateForm<TfdLanFin>(Application->MainForm());
  // The window is loaded while still unshown. If the entry does not exist it is deleted before the
  // message, and fdLanFin keeps its previous value.
  if (!f->Carrega(Coligada, IdLan)) {
    delete f;
    ShowMessage(QStringLiteral("Lançamento ref. \"%1\" não encontrado.").arg(IdLan));
    return;
  }
  fdLanFin = f;
  f->ShowChild();
}

void RegistraComandoLanFin(const TComandoLanFin& Comando)
{
  // A command with a known name is replaced in place, which keeps its position among the buttons;
  // a new name goes to the end.
  for (TComandoLanFin& c : ComandosLanFin())
    if (c.Nome == Comando.Nome) {
      c = Comando;
      return;
    }
  ComandosLanFin() << Comando;
}

void RegistraLanFin()
{
  RegisterMenuTarget(QStringLiteral("TfvLanFin"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvLanFin), FormClassOf<TfvLanFin>(), false); });
  // Financeiro > "Lançamentos Financeiros"; with "coligada;IDLAN" that entry alone
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("FinLanAction"), [](const THostedCall& C) {
    const QStringList partes = C.Params.split(u';');
    // "1;250" opens entry 250 of company 1, while "1", "1;" or an empty text opens the list. A
    // part that is not a number, as in "x;250", throws; parts after the second are ignored.
    if (partes.size() >= 2 && !partes.at(1).trimmed().isEmpty()) {
      bool ok1 = false, ok2 = false;
      const int coligada = partes.at(0).trimmed().toInt(&ok1);
      const int id = partes.at(1).trimmed().toInt(&ok2);
      if (!ok1 || !ok2)
        throw Exception(QStringLiteral("Parâmetro inválido: \"%1\".").arg(C.Params));
      MostraLancamentoFinanceiro(coligada, id);
    } else
      TfQXSMDI::RunTarget(QStringLiteral("TfvLanFin"));
    return QVariant();
  });
}
