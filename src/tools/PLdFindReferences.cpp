/*
 * Finds where a formula or a saved SQL query is used and shows the result as a plain text listing.
 * ShowReferences builds a TObjReference, whose constructor runs the searches straight away and
 * gathers the hits in string lists, which BuildListing then turns into the lines of Listing. The
 * form only displays those lines; its buttons hand the work back to the same object, which copies,
 * saves or prints them. ReadTitle must run before the searches, as two of them depend on the
 * Shadowed flag it sets, and BuildListing must run last.
 */
#include "PLdFindReferences.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Forms.h"
#include <QtCore/QFile>
#include <algorithm>
#include <QtCore/QRegularExpression>
#include <QtGui/QClipboard>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Blanks, tabs and line breaks (every character below 33) taken out, upper-cased.
QString SemBrancos(const QString& Texto)
{
  // Quotes and brackets stay, so a call can be found by plain substring however it was spaced: for
  // ( "f01" ) becomes FOR("F01").
  QString r;
  r.reserve(Texto.size());
  for (QChar c : Texto)
    if (c.unicode() >= 33)
      r += c;
  return r.toUpper();
}

bool CaractereDeNome(QChar C) { return C.isLetterOrNumber() || C == u'_'; }

// The text names the parameter ":FRM_" + Codigo (upper-cased text and code): the name
// ends where a character that cannot be part of a name follows.
bool UsaParametro(const QString& Texto, const QString& Nome)
{
  const QString marca = u':' + Nome;
  // A hit inside a longer name does not end the search, since the exact name may follow. With
  // FRM_A in ":FRM_A1 :FRM_A", the hit at 0 is followed by "1" and is skipped; the one at 8 ends
  // the text and counts.
  for (qsizetype p = Texto.indexOf(marca); p >= 0; p = Texto.indexOf(marca, p + 1)) {
    const qsizetype fim = p + marca.size();
    if (fim >= Texto.size() || !CaractereDeNome(Texto[fim]))
      return true;
  }
  return false;
}

// The report tables belong to the report generator: a database without them has no
// report to list.
bool TabelasExistem(const QStringList& Tabelas)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // Stops at the first missing table. The callers then return with their list empty, which the
  // listing shows as a section without references.
  return std::all_of(Tabelas.cbegin(), Tabelas.cend(), [db](const QString& T) { return ExisteTabela(db, T); });
}

// Builds the "code - title" line shared by most lists, each part trimmed: "F01 " and "Total" give
// "F01 - Total". The two names are columns of the current record of D, so a query has to select
// both.
QString Entrada(TDataSet* D, const char* Codigo, const char* Titulo)
{
  return D->FieldByName(QString::fromLatin1(Codigo))->AsString().trimmed() + QStringLiteral(" - ") +
         D->FieldByName(QString::fromLatin1(Titulo))->AsString().trimmed();
}

}  // namespace

// ---------------------------------------------------------------------------
// TObjReference

TObjReference::TObjReference(int Kind, const QString& Code, const QString& Application, int Company)
    : Kind(Kind), Code(Code), Application(Application), Company(Company)
{
  // The order matters: the title step also sets Shadowed, read by the next two searches, and the
  // listing needs every list filled.
  ReadTitle();
  FindFormulas();
  FindReports();
  // A formula can be named by parameters of SQL queries, while an SQL query can be the operand of
  // IN conditions in filters, so each kind has its own further searches.
  if (Kind == 0) {
    FindSentences();
  } else {
    FindFilters();
    FindReportFilters();
  }
  BuildListing();
}

QString TObjReference::KindName() const
{
  // Kind is expected to be 0 or 1. Here anything but 0 counts as an SQL query, whereas ReadTitle
  // takes anything but 1 as a formula, so another value would mix the two.
  return Kind == 0 ? QStringLiteral("Fórmula") : QStringLiteral("Consulta SQL");
}

void TObjReference::ReadTitle()
{
  // The %1 stands for the selected column, so one statement serves both to read the title and to
  // test whether a record exists.
  const QString sql = Kind == 1 ? QStringLiteral(
                                      "SELECT %1 FROM GCONSSQL WHERE CODCOLIGADA = :1 AND \rAPLICACAO = :2 "
                                      "AND CODSENTENCA = :3")
                                : QStringLiteral(
                                      "SELECT %1 FROM GFORMULA WHERE CODCOLIGADA = :1 AND \rAPLICACAO = :2 "
                                      "AND CODIGO = :3");
  Title = ExecSQLValor(sql.arg(QStringLiteral("TITULO")), {Company, Application, Code}, QString()).toString();
  // Shadowed means that the same code also exists on the other level: for a company's own object
  // the global one (company 0) is looked up, for a global object the one of the current company.
  // With company 3 the test asks for company 0; with company 0 and current company 1 it asks for
  // 1.
  Shadowed =
      ExistsSQL(sql.arg(QStringLiteral("CODCOLIGADA")), {Company != 0 ? 0 : CurrentCodColigada(), Application, Code});
}

void TObjReference::FindFormulas()
{
  // When the current company has its own object with this code, calls in that company's formulas
  // are not counted for the global one.
  if (Company == 0 && Shadowed)
    return;
  const QString cod = Code.toUpper();
  QStringList padroes;
  // The patterns are compared with text already stripped of blanks and upper-cased, hence no
  // blanks in them and the upper-cased code. Both quote styles are covered, and the closing quote
  // keeps F1 from matching F10.
  if (Kind == 0)
    padroes << QStringLiteral("FOR(\"%1\")").arg(cod) << QStringLiteral("FOR('%1')").arg(cod);
  else
    padroes << QStringLiteral("EXECSQL(\"%1\")").arg(cod) << QStringLiteral("EXECSQL('%1')").arg(cod)
            << QStringLiteral("RESULTSQL(\"%1\")").arg(cod) << QStringLiteral("RESULTSQL('%1')").arg(cod);
  ForEachSQLRecord(QStringLiteral("SELECT * FROM GFORMULA WHERE CODCOLIGADA = :1 AND APLICACAO = :2"),
                   {Company != 0 ? Company : CurrentCodColigada(), Application}, [&](TDataSet* D) {
                     const QString texto = SemBrancos(D->FieldByName(QStringLiteral("TEXTO"))->AsString());
                     for (const QString& p : padroes)
                       if (texto.contains(p)) {
                         Formulas << Entrada(D, "CODIGO", "TITULO");
                         // One entry per formula, even when its text calls the object in several
                         // ways.
                         break;
                       }
                   });
}

void TObjReference::FindReports()
{
  if (!TabelasExistem({QStringLiteral("RCAMREL"), QStringLiteral("RRELAT")}))
    return;
  // For a formula, or a query found on one level only, reports of both the global and the current
  // company are searched. A shadowed query is searched only in reports of its own level: company 3
  // gives R.CODCOLIGADA = 3.
  const QString coligada = (Kind == 0 || !Shadowed)
                               ? QStringLiteral("(R.CODCOLIGADA = 0 OR R.CODCOLIGADA = %1)").arg(CurrentCodColigada())
                               : QStringLiteral("R.CODCOLIGADA = %1").arg(Company);
  const QString sql =
      QStringLiteral(
          "SELECT DISTINCT R.CODRELATORIO, R.CODCOLIGADA, R.DESCRELATORIO, C.DESCCAMPO, C.TIPOCAMPO \r"
          "FROM RCAMREL C, RRELAT R \r"
          "WHERE C.CODCOLIGADA = R.CODCOLIGADA AND C.IDRELATORIO = R.ID AND\r") +
      coligada +
      QStringLiteral(" AND R.CODAPLIC = :1 AND C.TIPOCAMPO = :2 AND \rC.DESCCAMPO LIKE :3 ORDER BY R.CODRELATORIO");
  // LIKE only narrows the rows, as it also finds the code in the middle of other text; the exact
  // comparison is made on each record below.
  ForEachSQLRecord(sql, {Application, Kind == 0 ? 5 : 11, u'%' + Code + u'%'}, [&](TDataSet* D) {
    const QString campo = D->FieldByName(QStringLiteral("DESCCAMPO"))->AsString();
    // The code is cut out of the field description: the first 8 characters for a formula, the part
    // before the first "-" for a query. "FAT01 - Vendas" gives FAT01, so a search for FAT0 passes
    // the LIKE but is dropped here.
    const QString lido = Kind == 0 ? campo.left(8).trimmed() : campo.section(u'-', 0, 0).trimmed();
    if (lido.compare(Code.trimmed(), Qt::CaseInsensitive) != 0)
      return;
    QString e = Entrada(D, "CODRELATORIO", "DESCRELATORIO");
    if (D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() == 0)
      e += QStringLiteral(" (") + QStringLiteral("Global") + u')';
    Reports << e;
  });
}

void TObjReference::FindSentences()
{
  // a parameter named after the formula, also with a type suffix (FRM_CODE_V is the
  // formula CODE when no formula CODE_V exists)
  const QString nome = QStringLiteral("FRM_") + Code.toUpper();
  ForEachSQLRecord(QStringLiteral("SELECT * FROM GCONSSQL WHERE CODCOLIGADA = :1 AND APLICACAO = :2"),
                   {Company, Application}, [&](TDataSet* D) {
                     const QString texto = D->FieldByName(QStringLiteral("SENTENCA"))->AsString().toUpper();
                     // The plain name is tried first. It does not match :FRM_CODE_V, because "_"
                     // continues the name, so the suffixed forms need their own test.
                     bool usa = UsaParametro(texto, nome);
                     for (const char* sufixo : {"_N", "_V", "_D", "_S"}) {
                       if (usa)
                         break;
                       // The database is asked only when the suffixed marker really occurs in the
                       // text. If a formula with the suffix in its code exists, the marker belongs
                       // to that formula and is not a use of this one.
                       if (UsaParametro(texto, nome + QLatin1String(sufixo)))
                         usa = !ExistsSQL(QStringLiteral("SELECT CODIGO FROM GFORMULA WHERE CODCOLIGADA = :1 AND "
                                                         "APLICACAO = :2 AND CODIGO = :3"),
                                          {CurrentCodColigada(), Application, Code + QLatin1String(sufixo)});
                     }
                     if (usa)
                       Sentences << Entrada(D, "CODSENTENCA", "TITULO");
                   });
}

void TObjReference::FindFilters()
{
  // DISTINCT keeps a filter with several conditions on the same query down to one entry.
  const QString sql = QStringLiteral(
      "SELECT DISTINCT(F.DESCRICAO), F.ID, F.TABELA FROM GFILTROS F,GCONDICAO C WHERE F.CODCOLIGADA = "
      "C.CODCOLIGADA AND F.ID          = C.IDFILTRO AND F.CODCOLIGADA  = :1 AND F.CODAPLICACAO = :2 AND "
      "C.OPERADOR     = 'IN' AND C.VALOR = :3");
  auto busca = [&](int Coligada) {
    ForEachSQLRecord(sql, {Coligada, Application, Code}, [&](TDataSet* D) {
      Filters << D->FieldByName(QStringLiteral("TABELA"))->AsString().trimmed() + QStringLiteral(" - ") +
                     D->FieldByName(QStringLiteral("ID"))->AsString() + QStringLiteral(" - ") +
                     D->FieldByName(QStringLiteral("DESCRICAO"))->AsString().trimmed();
    });
  };
  busca(Company);
  // A global query is also looked for in the filters of the current company, not just in the
  // global ones.
  if (Company == 0)
    busca(CurrentCodColigada());
}

void TObjReference::FindReportFilters()
{
  if (!TabelasExistem({QStringLiteral("RRELAT"), QStringLiteral("RSELREL")}))
    return;
  // SQLite and PostgreSQL take the SQL Server form, as the dialect layer knows it
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const TDatabaseKind k = GetDatabaseKind(db);
  const bool charIndex = IsSQLServerDatabase() || k == dkSQLite || k == dkPostgreSQL;
  // CHARINDEX takes the searched text first and INSTR takes it second; both give 0 when nothing is
  // found, so the two forms select the same rows.
  const QString sql =
      QStringLiteral(
          "SELECT DISTINCT R.CODRELATORIO RELATORIO, R.DESCRELATORIO DESCRICAO FROM RRELAT R, RSELREL S "
          "WHERE R.ID = S.IDRELATORIO AND R.CODCOLIGADA = S.CODCOLIGADA AND ") +
      (charIndex ? QStringLiteral("CHARINDEX('IN',S.OPERADOR) <> 0 AND ")
                 : QStringLiteral("INSTR(S.OPERADOR,'IN') <> 0 AND ")) +
      QStringLiteral("S.CODCOLIGADA = :1 AND (S.INICIO = :2 OR S.FIM = :2)");
  auto busca = [&](int Coligada) {
    // The list holds one value for each marker in the statement, so Code stands twice for the
    // repeated :2.
    ForEachSQLRecord(sql, {Coligada, Code, Code},
                     [&](TDataSet* D) { ReportFilters << Entrada(D, "RELATORIO", "DESCRICAO"); });
  };
  busca(Company);
  if (Company == 0)
    busca(CurrentCodColigada());
}

void TObjReference::BuildListing()
{
  // Starts from an empty listing, so a repeated call does not append to the former lines. The
  // layout is a heading, the object with its system and company, then one section per list.
  Listing.clear();
  Listing << QStringLiteral("--------------------") << QStringLiteral("Lista de referências")
          << QStringLiteral("--------------------") << QString();
  // The three texts are filled in by a single arg call, so a "%1" inside a code or title is left
  // as it is.
  Listing << QStringLiteral("%1: %2 - %3").arg(KindName(), Code, Title);
  const QString sistema =
      ExecSQLValor(QStringLiteral("SELECT NOMESISTEMA FROM GSISTEMA WHERE CODSISTEMA = :1"), {Application}, QString())
          .toString()
          .trimmed();
  Listing << QStringLiteral("Sistema: %1").arg(sistema);
  const QString nome =
      ExecSQLValor(QStringLiteral("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = :1"), {Company}, QString())
          .toString()
          .trimmed();
  Listing << QStringLiteral("Coligada: %1").arg(QString::number(Company) + QStringLiteral(" - ") + nome);
  Listing << QString();
  auto secao = [this](const QString& Titulo, const QStringList& Entradas) {
    // The underline is as long as the title: "Filtros:" gets 8 dashes. An empty list still prints
    // its section, with a line saying there is no reference.
    Listing << QString() << Titulo << QString(Titulo.size(), u'-');
    if (Entradas.isEmpty())
      Listing << QStringLiteral("  <") + QStringLiteral("Nenhuma referência") + u'>';
    for (const QString& e : Entradas)
      Listing << QStringLiteral("  ") + e;
  };
  secao(QStringLiteral("Relatórios:"), Reports);
  secao(QStringLiteral("Fórmulas:"), Formulas);
  if (Kind == 0) {
    secao(QStringLiteral("Consultas SQL:"), Sentences);
  } else {
    secao(QStringLiteral("Filtros:"), Filters);
    secao(QStringLiteral("Filtros do Gerador de Relatórios:"), ReportFilters);
  }
  TQXSApplication* app = QXSApplication();
  // An application handler can add references of its own; it returns them as one text in texto,
  // which becomes a last section named after the system.
  if (app && app->OnGetReferences) {
    QString texto;
    app->OnGetReferences(Company, Application, texto, Code);
    // "\r\n" comes first in the pattern so that such a break is not split twice. An empty text
    // still yields one empty line; dropping the last empty line turns it into an empty list, and
    // it also removes the effect of a closing line break.
    QStringList linhas = texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!linhas.isEmpty() && linhas.back().isEmpty())
      linhas.removeLast();
    secao(sistema + u':', linhas);
  }
}

void TObjReference::CopyToClipboard() const { QGuiApplication::clipboard()->setText(Listing.join(u'\n')); }

void TObjReference::SaveToFile(const QString& FileName) const
{
  QFile f(FileName);
  QByteArray dados = Listing.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
  // Writing is buffered, so a full disk may show up only at the flush; the byte count and the
  // flush are both checked before the file counts as saved. An existing file is truncated on
  // opening, so a failure does not keep its old content.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dados) != dados.size() || !f.flush())
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(FileName));
}

void TObjReference::PrintListing(QPrinter* Printer) const
{
  QPainter p;
  if (!p.begin(Printer))
    throw Exception(QStringLiteral("Não foi possível imprimir."));
  QFont fonte(QStringLiteral("Courier New"));
  fonte.setPointSize(10);
  p.setFont(fonte);
  // The metrics are taken for the printer, not the screen, so that line heights fit its
  // resolution.
  const QFontMetrics fm(fonte, Printer);
  const QRect area = Printer->pageLayout().paintRectPixels(Printer->resolution());
  const int altura = fm.lineSpacing();
  // drawText places the baseline at y, so the first line starts one ascent down to be fully
  // visible.
  int y = fm.ascent();
  for (const QString& linha : Listing) {
    // The break comes before a line whose descent would pass the page end. With height 1000,
    // ascent 30, descent 10 and spacing 42, the baseline 954 still fits, while 996 + 10 exceeds
    // 1000 and goes to a new page. Long lines are not wrapped.
    if (y + fm.descent() > area.height()) {
      Printer->newPage();
      y = fm.ascent();
    }
    p.drawText(0, y, linha);
    y += altura;
  }
  p.end();
}

// ---------------------------------------------------------------------------
// TfdFindReference

std::function<QString(QWidget*, const QString&)> TfdFindReference::SaveDialog = [](QWidget* Parent,
                                                                                   const QString& Proposed) {
  // An empty result means cancelled, and btnSaveClick then writes nothing. Being a replaceable
  // function object, the dialog can be swapped without touching the form.
  QFileDialog d(Parent, QString(), Proposed, QStringLiteral("Arquivo Texto (*.txt)"));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setDefaultSuffix(QStringLiteral("txt"));
  d.selectFile(Proposed);
  return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
};

std::function<bool(QWidget*, QPrinter*)> TfdFindReference::PrintDialog = [](QWidget* Parent, QPrinter* Printer) {
  QPrintDialog d(Printer, Parent);
  return d.exec() == QDialog::Accepted;
};

// Builds the window and connects its buttons; it holds no data until SetReference is called, and
// copy, save and print do nothing while Reference is null.
TfdFindReference::TfdFindReference(QWidget* Owner) : TfQXSForm(Owner)
{
  setObjectName(QStringLiteral("fdFindReference"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  SetCaption(QStringLiteral("Referências encontradas:"));
  auto* lay = new QVBoxLayout(this);
  lblCodigo = new QLabel(this);
  lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
  QFont negrito = lblCodigo->font();
  negrito.setBold(true);
  lblCodigo->setFont(negrito);
  lay->addWidget(lblCodigo);
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont fixa(QStringLiteral("Courier New"));
  fixa.setStyleHint(QFont::Monospace);
  Memo->setFont(fixa);
  lay->addWidget(Memo, 1);
  auto* botoes = new QHBoxLayout;
  // Takes the member pointer by reference, so creating the button also sets the field. Buttons
  // appear in the order of the calls; the stretch before the last pushes "Fechar" to the right.
  auto botao = [&](QPushButton*& B, const char* Nome, const char* Texto) {
    B = new QPushButton(QString::fromUtf8(Texto), this);
    B->setObjectName(QString::fromLatin1(Nome));
    botoes->addWidget(B);
  };
  botao(btnSave, "btnSave", "Gravar");
  botao(btnClipboard, "btnClipboard", "Copiar");
  botao(btnPrint, "btnPrint", "Imprimir");
  botoes->addStretch(1);
  botao(btnClose, "btnClose", "Fechar");
  lay->addLayout(botoes);
  connect(btnClose, &QPushButton::clicked, this, Guarded([this] { btnCloseClick(); }));
  connect(btnSave, &QPushButton::clicked, this, Guarded([this] { btnSaveClick(); }));
  connect(btnClipboard, &QPushButton::clicked, this, Guarded([this] { btnClipboardClick(); }));
  connect(btnPrint, &QPushButton::clicked, this, Guarded([this] { btnPrintClick(); }));
  resize(560, 440);
}

TfdFindReference::~TfdFindReference() = default;

void TfdFindReference::FormCreate()
{
  TfQXSForm::FormCreate();
  SetFormID(QStringLiteral("108009"));
}

void TfdFindReference::SetReference(TObjReference* Value)
{
  // The pointer is kept without taking ownership, so the object must outlive its use by the form.
  // Null detaches it but leaves the caption and text as they were.
  Reference = Value;
  if (!Value)
    return;
  SetCaption(QStringLiteral("Referências encontradas da %1:").arg(Value->KindName()));
  lblCodigo->setText(Value->Code + QStringLiteral(" - ") + Value->Title);
  Memo->setPlainText(Value->Listing.join(u'\n'));
}

void TfdFindReference::btnCloseClick() { Close(); }

void TfdFindReference::btnClipboardClick()
{
  if (Reference)
    Reference->CopyToClipboard();
}

void TfdFindReference::btnSaveClick()
{
  if (!Reference)
    return;
  // The code goes into the proposed name: F01 gives RefF01.txt.
  const QString nome = SaveDialog(this, QStringLiteral("Ref") + Reference->Code.trimmed() + QStringLiteral(".txt"));
  if (!nome.isEmpty())
    Reference->SaveToFile(nome);
}

void TfdFindReference::btnPrintClick()
{
  if (!Reference)
    return;
  QPrinter printer;
  if (PrintDialog(this, &printer))
    Reference->PrintListing(&printer);
}

void ShowReferences(int Kind, int CodColigada, const QString& Aplicacao, const QString& Codigo)
{
  // All searches are finished here, before the window exists. The object lives on the stack, which
  // is enough because ShowModal returns only after the window is closed.
  TObjReference ref(Kind, Codigo, Aplicacao, CodColigada);
  std::unique_ptr<TfdFindReference> f(CreateForm<TfdFindReference>(nullptr));
  f->SetReference(&ref);
  f->ShowModal();
  // Detaches the form from the local object before both are destroyed at the end of the function.
  f->Reference = nullptr;
}
