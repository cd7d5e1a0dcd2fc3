/*
 * Lists stone lots whose remaining balance in a location is above zero but below the lot's net
 * quantity, and writes them off through stock movements. The form's query starts with no rows, and
 * the filter dialog's condition is qualified and appended to the base statement to fill the grid.
 * Processing runs that same query again, asks for confirmation, copies the rows to memory and
 * sends one XML request per lot. A lot that fails is logged and the next one still runs. The
 * request builder is a free function with an optional customer or supplier, so it also serves
 * other lot movements.
 */
#include "BaixaResiduo.h"
#include "DlgFiltro.h"
#include "MDArmazenaMovimento.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "QXSProgress.h"
#include "QXSTreeTimer.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "os/OsInfo.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

// The one open form or null: set by the menu target, cleared by the form's destructor.
TfrmBaixaResiduo* frmBaixaResiduo = nullptr;

namespace {

// Rounds to four decimals, then drops trailing zeros and a point left bare: 12.5 gives "12.5000"
// and then "12.5", 10 gives "10.0000" and then "10". The fixed decimals protect the zeros of whole
// numbers, because the pattern must reach the end of the text and cannot cross the point from the
// left.
QString BrNumero(double V) { return QString::number(V, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); }

// The two-argument arg() replaces both markers in one pass, so a value that itself contains "%1"
// is not expanded again. The value is escaped but the name is not, so names must be plain element
// names.
QString BrEl(const QString& Nome, const QString& Valor)
{
  return QStringLiteral("<%1>%2</%1>").arg(Nome, Valor.toHtmlEscaped());
}

// The inventory exit movement type of the company's module parameters; empty when none.
QString BrTipoSaida(int CodColigada)
{
  // The value is trimmed, so a type made of blanks counts as not defined for the caller's
  // isEmpty() test.
  return ExecSQLValor(QStringLiteral("SELECT TMVSAIDAINVENTARIO FROM zPAR(nolock) WHERE CODCOLIGADA=:coligada"),
                      {CodColigada}, QString())
      .toString()
      .trimmed();
}

}  // namespace

// With a net quantity of 10, a balance of 0.4 is listed, while 10 (untouched) and 0 (used up) are
// not. The text must end inside the WHERE clause, since callers append " AND ..." to it, and
// COLIGADA must be set before opening.
QString SqlBaixaResiduo()
{
  return QStringLiteral(
      "SELECT A.CODFILIAL, A.CODLOC, A.IDLOTE, RGLOTE, A.IDPRD, DESCRICAOLOTE, SALDOFISICO2 QTD FROM "
      "TLOTEPRDLOC A(NOLOCK) JOIN ZLOTEPRDCOMPL B(NOLOCK) ON A.IDLOTE = B.IDLOTE AND A.CODCOLIGADA=B.CODCOLIGADA "
      "WHERE SALDOFISICO2 > 0 AND SALDOFISICO2 < B.QUANTIDADELIQUIDA AND A.CODCOLIGADA =:COLIGADA");
}

// IDLOTE exists in both joined tables, so a bare name in the condition would be ambiguous to the
// server. The text is walked in alternating pieces, outside and inside quotes, and names are
// replaced in the outside pieces: CODLOC = 'IDLOTE' becomes A.CODLOC = 'IDLOTE'.
QString QualificaFiltroResiduo(const QString& Condicao)
{
  // The lookbehind refuses a preceding dot or word character, so A.IDLOTE is not prefixed twice,
  // and the lookahead keeps longer names such as CODLOCAL whole. Matching is case-sensitive.
  static const QRegularExpression nome(QStringLiteral("(?<![\\w.])(CODLOC|IDLOTE|IDPRD|CODFILIAL)(?![\\w])"));
  QString r;
  qsizetype i = 0;
  while (i < Condicao.size()) {
    const qsizetype aspa = Condicao.indexOf(u'\'', i);
    // With no quote left, the length of -1 takes the rest of the text, and the loop ends after
    // this piece.
    const QString fora = Condicao.mid(i, aspa < 0 ? -1 : aspa - i);
    r += QString(fora).replace(nome, QStringLiteral("A.\\1"));
    if (aspa < 0)
      break;
    // a quoted text, doubled quotes included, stays as typed
    qsizetype fim = aspa + 1;
    // Finds the closing quote, stepping over doubled ones: in 'D''A' the pair at positions 2 and 3
    // is skipped and the quote at 5 ends the text. Without a closing quote, fim stops at the end
    // of the condition and the rest is copied unchanged.
    while (fim < Condicao.size()) {
      if (Condicao.at(fim) == u'\'') {
        if (fim + 1 < Condicao.size() && Condicao.at(fim + 1) == u'\'') {
          fim += 2;
          continue;
        }
        break;
      }
      ++fim;
    }
    r += Condicao.mid(aspa, fim - aspa + 1);
    i = fim + 1;
  }
  return r;
}

QString RequisicaoBaixaResiduo(int CodColigada, const QString& CodUsuario, const QString& CodTmv, const TResiduoLote& R,
                               const QDate& Hoje)
{
  // The empty CodCfo leaves the customer or supplier elements out, so the 0 passed for its company
  // is never written.
  return RequisicaoMovimentoLote(CodColigada, CodUsuario, CodTmv, R, Hoje, QString(), 0);
}

// Builds the XML by plain concatenation: the context, the TMOV header, one TITMMOV item and one
// TITMLOTEPRD lot entry. The three records repeat the same company and IDMOV, and the item and lot
// entry share NSEQITMMOV 1.
QString RequisicaoMovimentoLote(int CodColigada, const QString& CodUsuario, const QString& CodTmv,
                                const TResiduoLote& R, const QDate& Hoje, const QString& CodCfo, int CodColCfo)
{
  // The quantity is formatted once, so the item's QUANTIDADE and the lot's QUANTIDADE2 carry
  // identical text.
  const QString col = QString::number(CodColigada), filial = QString::number(R.CodFilial),
                hoje = Hoje.toString(QStringLiteral("yyyy-MM-dd")), qtd = BrNumero(R.Quantidade);
  QString s = QStringLiteral("<MovMovimento><Context>") + BrEl(QStringLiteral("CodColigada"), col) +
              BrEl(QStringLiteral("CodUsuario"), CodUsuario) + BrEl(QStringLiteral("CodSistema"), QStringLiteral("T")) +
              QStringLiteral("</Context><TMOV>");
  // The elements are written in the order of this table, so moving a row changes the request.
  const std::pair<const char*, QString> cab[] = {{"CODCOLIGADA", col},
                                                 {"IDMOV", QStringLiteral("-1")},
                                                 {"CODFILIAL", filial},
                                                 {"CODLOC", R.CodLoc},
                                                 {"CODTMV", CodTmv},
                                                 {"TIPO", QStringLiteral("P")},
                                                 {"STATUS", QStringLiteral("A")},
                                                 {"MOVIMPRESSO", QStringLiteral("0")},
                                                 {"DOCIMPRESSO", QStringLiteral("0")},
                                                 {"FATIMPRESSA", QStringLiteral("0")},
                                                 {"DATAEMISSAO", hoje},
                                                 {"DATASAIDA", hoje},
                                                 {"COMISSAOREPRES", QStringLiteral("0.0000")},
                                                 {"OBSERVACAO", QStringLiteral("AJUSTE AUTOMATICO DE ESTOQUE")},
                                                 {"VALORBRUTO", QStringLiteral("0")},
                                                 {"VALORLIQUIDO", QStringLiteral("0")},
                                                 {"VALOROUTROS", QStringLiteral("0")},
                                                 {"VALORSEGURO", QStringLiteral("0")},
                                                 {"CODMOEVALORLIQUIDO", QStringLiteral("R$")},
                                                 {"NUMEROLCTGERADO", QStringLiteral("1")},
                                                 {"GEROUFATURA", QStringLiteral("0")},
                                                 {"NUMEROLCTABERTO", QStringLiteral("1")},
                                                 {"VINCULADOESTOQUEFL", QStringLiteral("0")},
                                                 {"VRBASEINSSOUTRAEMPRESA", QStringLiteral("0.0000")},
                                                 {"CONTORCAMENTOANTIGO", QStringLiteral("1")},
                                                 {"INTEGRADOAUTOMACAO", QStringLiteral("0")},
                                                 {"INTEGRAAPLICACAO", QStringLiteral("T")},
                                                 {"EXTENPORANEO", QStringLiteral("0")},
                                                 {"USARATEIOVALORFIN", QStringLiteral("0")},
                                                 {"FLAGCONCLUSAO", QStringLiteral("0")}};
  for (const auto& [n, v] : cab) {
    s += BrEl(QString::fromLatin1(n), v);
    // Compares the characters of the name, since == on const char* would compare addresses. The
    // pair goes in right after CODTMV, and both elements appear together or not at all.
    if (!CodCfo.isEmpty() && qstrcmp(n, "CODTMV") == 0)
      s += BrEl(QStringLiteral("CODCFO"), CodCfo) + BrEl(QStringLiteral("CODCOLCFO"), QString::number(CodColCfo));
  }
  s += QStringLiteral("</TMOV><TITMMOV>");
  const std::pair<const char*, QString> item[] = {{"CODCOLIGADA", col},
                                                  {"IDMOV", QStringLiteral("-1")},
                                                  {"CODFILIAL", filial},
                                                  {"CODLOC", R.CodLoc},
                                                  {"IDPRD", QString::number(R.IdPrd)},
                                                  {"QUANTIDADE", qtd},
                                                  {"NSEQITMMOV", QStringLiteral("1")},
                                                  {"NUMEROSEQUENCIAL", QStringLiteral("1")},
                                                  {"DATAEMISSAO", hoje}};
  for (const auto& [n, v] : item)
    s += BrEl(QString::fromLatin1(n), v);
  s += QStringLiteral("</TITMMOV><TITMLOTEPRD>");
  const std::pair<const char*, QString> lote[] = {{"CODCOLIGADA", col},
                                                  {"IDMOV", QStringLiteral("-1")},
                                                  {"IDLOTE", QString::number(R.IdLote)},
                                                  {"QUANTIDADE2", qtd},
                                                  {"NSEQITMMOV", QStringLiteral("1")}};
  for (const auto& [n, v] : lote)
    s += BrEl(QString::fromLatin1(n), v);
  return s + QStringLiteral("</TITMLOTEPRD></MovMovimento>");
}

// Builds the controls, then the query and its data source, which the grid and the filter dialog
// share. The query is opened before the signals are connected, so the handlers find an existing
// dataset.
TfrmBaixaResiduo::TfrmBaixaResiduo(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("frmBaixaResiduo"));
  SetCaption(QStringLiteral("Baixa de Resíduos de Lotes (Rochas Ornamentais)"));
  Position = poScreenCenter;
  auto* layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setPlainText(
      QStringLiteral("Este recurso tem por finalidade baixar o saldo de lotes que tiveram saída do estoque com medida "
                     "inferior à medida de \nentrada no estoque. \n\nÉ obrigatório que uma regeração de estoque tenha "
                     "sido feita para garantir a integridade  dos dados.\n\nEste ajuste será feito através de  "
                     "movimento tipo 4. Será gerado um movimento para cada lote a ser ajustado."));
  Memo1->setMaximumHeight(110);
  layout->addWidget(Memo1);
  qResiduo = new TQXSQuery(this);
  qResiduo->setObjectName(QStringLiteral("qResiduo"));
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  qResiduo->DatabaseName = db->DatabaseName;
  qResiduo->SetSQLText(SqlBaixaResiduo());
  dsResiduo = new TQXSDataSource(this);
  dsResiduo->SetDataSet(qResiduo);
  Grid = new TQXSDBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->ReadOnly = true;
  // The titles hold accented letters and are read as UTF-8, while the field names are plain ASCII.
  // IDPRD is selected by the query but not shown; processing still needs it for the request.
  const char* colunas[][2] = {
      {"IDLOTE", "Identificador do Lote"}, {"RGLOTE", "Número"},    {"DESCRICAOLOTE", "Descrição"},
      {"QTD", "Saldo Residual"},           {"CODFILIAL", "Filial"}, {"CODLOC", "Local de Estoque"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  Grid->SetDataSource(dsResiduo);
  layout->addWidget(Grid, 1);
  auto* botoes = new QHBoxLayout;
  layout->addLayout(botoes);
  // Buttons enter the row in the order of the calls, so the stretch added between btnProcessar and
  // btnFechar pushes the latter to the right edge.
  const auto botao = [&](const char* Nome, const QString& Texto) {
    auto* b = new QPushButton(Texto, this);
    b->setObjectName(QString::fromLatin1(Nome));
    botoes->addWidget(b);
    return b;
  };
  btnFiltrar = botao("btnFiltrar", QStringLiteral("Filtrar"));
  btnProcessar = botao("btnProcessar", QStringLiteral("Processar"));
  botoes->addStretch();
  btnFechar = botao("btnFechar", QStringLiteral("Fechar"));

  DlgFiltro = new TDlgFiltro(this);
  DlgFiltro->SetName(QStringLiteral("DlgFiltro"));
  DlgFiltro->Caption = QStringLiteral("Filtro Baixa Resíduos");
  DlgFiltro->CodAplicacao = QStringLiteral("Z");
  DlgFiltro->Dateformat = QStringLiteral("mm/dd/yyyy");
  DlgFiltro->TableInSelect = QStringLiteral("ZBAIXARESIDUO");
  DlgFiltro->DialogStyle = dsModal;
  DlgFiltro->UserMode = umGlobal;
  DlgFiltro->OriginBased = true;
  DlgFiltro->ShowBtnTodos = false;
  DlgFiltro->DataSource = dsResiduo;
  // empty until the first filter, its fields already typed for the filter's conditions
  qResiduo->SetSQLText(SqlBaixaResiduo() + QStringLiteral(" AND 1=0"));
  // Set after the SQL text, as btnFiltrarClick also does, because the parameter belongs to that
  // statement.
  qResiduo->ParamByName(QStringLiteral("COLIGADA"))->SetAsInteger(CurrentCodColigada());
  qResiduo->Open();

  // The handlers can throw, for example when there is nothing to process, and Qt does not support
  // exceptions leaving a slot, so they are connected through Guarded.
  connect(btnFiltrar, &QPushButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));
  connect(btnProcessar, &QPushButton::clicked, this, Guarded([this] { btnProcessarClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, Guarded([this] { Close(); }));
  resize(760, 480);
}

TfrmBaixaResiduo::~TfrmBaixaResiduo()
{
  // The test keeps the destruction of a second instance from clearing the pointer to the
  // registered one.
  if (frmBaixaResiduo == this)
    frmBaixaResiduo = nullptr;
}

void TfrmBaixaResiduo::btnFiltrarClick()
{
  // Read once per click, so the dialog's filters and the reopened list use the same company.
  // Cancelling the dialog returns before the query is touched and leaves the current list as it
  // was.
  const int coligada = CurrentCodColigada();
  DlgFiltro->CodColigada = QString::number(coligada);
  DlgFiltro->User = QXSApplication()->GetCodUsuario();
  if (!DlgFiltro->Execute())
    return;
  // An empty clause is accepted and lists every residue of the company, with no " AND " appended.
  const QString condicao = DlgFiltro->Clausula.trimmed();
  qResiduo->Close();
  qResiduo->SetSQLText(SqlBaixaResiduo() +
                       (condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + QualificaFiltroResiduo(condicao)));
  qResiduo->ParamByName(QStringLiteral("COLIGADA"))->SetAsInteger(coligada);
  qResiduo->Open();
}

// Runs in a fixed order: refresh, confirm, check the exit type, copy the rows, send, write the
// log. Nothing is stored before the user confirms and the type is known.
void TfrmBaixaResiduo::btnProcessarClick()
{
  if (!qResiduo->Active() || qResiduo->IsEmpty())
    throw Exception(QStringLiteral("Nenhum Item para Ser Ajustado !"));
  SetCaption(QStringLiteral("Aguarde enquanto os lotes são listados ..."));
  // Reopening keeps the last filter's text and parameter but reads the balances again, so the
  // quantities sent are not those of an older listing.
  qResiduo->Close();
  qResiduo->Open();
  SetCaption(QStringLiteral("Lotes com Saldo Residual: ") + QString::number(qResiduo->RecordCount()));
  if (Application->MessageBox(QStringLiteral("Confirma Baixar o Saldo Residual dos Lotes ?"),
                              QStringLiteral("Confirma"), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return;
  const int coligada = CurrentCodColigada();
  const QString usuario = QXSApplication()->GetCodUsuario();
  // without the exit type no request is sent at all
  const QString tipo = BrTipoSaida(coligada);
  if (tipo.isEmpty())
    throw Exception(
        QStringLiteral("O tipo de movimento de saída de inventário não está definido nos parâmetros do "
                       "estoque !"));
  // RgLote serves the log alone; the request identifies the lot by IdLote.
  struct TLinha {
    TResiduoLote Residuo;
    QString RgLote;
  };
  QList<TLinha> linhas;
  // The rows are copied before the first movement is stored, so the run does not depend on the
  // dataset's cursor and the total is known for the progress bar. The initializers must follow the
  // member order of TResiduoLote: branch, location, lot, product, quantity.
  for (qResiduo->First(); !qResiduo->Eof(); qResiduo->Next())
    linhas << TLinha{{qResiduo->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                      qResiduo->FieldByName(QStringLiteral("CODLOC"))->AsString(),
                      qResiduo->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(),
                      qResiduo->FieldByName(QStringLiteral("IDPRD"))->AsInteger(),
                      qResiduo->FieldByName(QStringLiteral("QTD"))->AsFloat()},
                     qResiduo->FieldByName(QStringLiteral("RGLOTE"))->AsString()};
  const auto agora = [] {
    // Date and time come from a single reading, so they cannot disagree when midnight falls
    // between the two.
    const QDateTime d = QDateTime::currentDateTime();
    return d.toString(QStringLiteral("dd/MM/yyyy")) + u' ' + d.toString(QStringLiteral("HH:mm:ss"));
  };
  QString log = QStringLiteral("Iniciando Rotina de Baixa de Resíduos de Lotes  ") + agora() + u'\n';
  TQXSProgress progresso;
  progresso.CanCancel = true;
  progresso.SetCaption(QStringLiteral("Baixa de Resíduos de Chapas"));
  // Captures the local variables by reference, which holds because progresso is itself local and
  // Execute is called further down in this method.
  progresso.OnExecute = [&](QObject*) {
    progresso.SetMax(linhas.size());
    for (const TLinha& l : linhas) {
      log += QStringLiteral("Ajustando Lote  ") + l.RgLote + QStringLiteral("  \n");
      // The try block is inside the loop so that one lot's error ends that lot and not the run.
      try {
        const QString r =
            ArmazenaMovimento(RequisicaoBaixaResiduo(coligada, usuario, tipo, l.Residuo, QDate::currentDate()),
                              usuario);
        // An answer of up to 11 characters is logged as the movement's ID, for example "48213". A
        // longer one is taken as an error text, prefixed with "Ws" and thrown to the handler
        // below, which logs it under this lot.
        if (r.size() > 11)
          throw Exception(QStringLiteral("Ws") + r);
        log += QStringLiteral("Movimento Gerado ID:  ") + r + u'\n';
      } catch (const EAbort&) {
        // Must stay ahead of the Exception handler, as handlers are tried in order: an abort has
        // to leave the loop instead of being logged as a lot's error.
        throw;
      } catch (const Exception& e) {
        log += QStringLiteral("Erro: ") + e.Message() + QStringLiteral("\n\n");
      }
      // Reached for failed lots too, since their error was already absorbed above.
      progresso.SetPosition(1);
    }
  };
  // a cancelled run keeps the movements already stored and saves no log
  if (!progresso.Execute())
    return;
  log += QStringLiteral("\nFinalizada Rotina de Baixa de Resíduos de Chapas  ") + agora();
  // One file per user in the program's folder; Truncate makes each completed run replace that
  // user's previous log.
  const QString arquivo = QxProgramDir() + QStringLiteral("LogBaixaResiduoChapas_") + usuario + QStringLiteral(".TXT");
  QFile f(arquivo);
  // The temporary stream is destroyed at the end of the statement, which flushes the text before
  // the file is closed.
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    QTextStream(&f) << log;
  f.close();
  WriteLogLine(arquivo, false);
  Close();
}

void RegistraBaixaResiduo()
{
  // The form is created on first use and shown again while it exists. After its destructor has
  // cleared the pointer, the next call creates a new one.
  RegisterMenuTarget(QStringLiteral("TfrmBaixaResiduo"), [] {
    if (!frmBaixaResiduo)
      frmBaixaResiduo = new TfrmBaixaResiduo(Application->MainForm());
    frmBaixaResiduo->Show();
  });
}
