/*
 * Lists the lots entered through the app that no movement item holds yet and generates one entry
 * movement for each row the user marks. FormCreate opens qBlocos and binds it to the grid,
 * FormShow fills the selection combos, and a change of branch reloads the locations. btnGerarClick
 * checks the choices, copies the marked records into a list, calls ArmazenaMovimento block by
 * block and gathers the outcomes in a text log. It then reopens the query, so the blocks that
 * gained a movement item leave the list.
 */
#include "BlocosApp.h"
#include "BaixaResiduo.h"
#include "MDArmazenaMovimento.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "QXSTreeTimer.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "os/OsInfo.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>

TfvApp* fvApp = nullptr;

namespace {

// The query must return the key in column 0 and the text to show in column 1; the key is kept as
// the item's data. The blank first item has an empty key, which is how btnGerarClick recognises
// that nothing was chosen. Filling cbFilial also fires its index signal, so cbLocal is reloaded
// along the way.
void BaPreenche(QComboBox* C, const QString& Sql, const QVariantList& Valores)
{
  C->clear();
  C->addItem(QString(), QString());
  auto q = OpenSQLQuery(Sql, Valores);
  for (; !q->Eof(); q->Next())
    C->addItem(q->Fields(1)->AsString(), q->Fields(0)->AsString());
}

}  // namespace

// The quantity comes twice: as text in M3 for the grid, and as a number in QUANTIDADELIQUIDA for
// the movement. The lot id closes the ORDER BY so that lots with the same entry date keep a fixed
// order, which matters because btnGerarClick finds records by position.
QString SqlBlocosApp()
{
  return QStringLiteral(
      "SELECT RGLOTE, DESCRICAOLOTE, CAST(QUANTIDADELIQUIDA AS VARCHAR) M3, A.DATAENTRADA, USERNAME, "
      "ULTIMAALTERACAO, A.IDPRD, A.IDLOTE, QUANTIDADELIQUIDA FROM TLOTEPRD A(NOLOCK) JOIN ZLOTEPRDCOMPL B(NOLOCK) ON "
      "A.IDLOTE = B.IDLOTE AND A.CODCOLIGADA = B.CODCOLIGADA WHERE A.CODCOLIGADA=:CODCOLIGADA AND "
      "CAMPOLIVRE1='APP' AND A.IDLOTE NOT IN (SELECT IDLOTE FROM TITMLOTEPRD(NOLOCK) WHERE "
      "CODCOLIGADA=A.CODCOLIGADA) ORDER BY DATAENTRADA, A.IDLOTE");
}

TfvApp::TfvApp(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvApp"));
  ViewCaption = QStringLiteral("Geração de Movimentos (Blocara App)");
  SetCaption(ViewCaption);
  // Field names are plain ASCII, but the titles carry accents and have to be read as UTF-8.
  const char* colunas[][2] = {{"RGLOTE", "Bloco"},     {"DESCRICAOLOTE", "Material"},   {"M3", "M3"},
                              {"USERNAME", "Usuário"}, {"DATAENTRADA", "Data Criação"}, {"IDPRD", "IdProduto"},
                              {"IDLOTE", "IdLote"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  Grid->MultiSelect = true;
  Grid->NewMultiSelect = true;
  Grid->RowSelect = true;
  HasEditForm = false;
  CanInsert = false;
  CanDelete = false;
  // Label and combo join the toolbar in the order of the calls below, and ToolbarAction owns both.
  const auto combo = [this](const char* Nome, const QString& Rotulo) {
    ToolbarAction->layout()->addWidget(new QLabel(Rotulo, ToolbarAction));
    auto* c = new QComboBox(ToolbarAction);
    c->setObjectName(QString::fromLatin1(Nome));
    c->setMinimumWidth(140);
    ToolbarAction->layout()->addWidget(c);
    return c;
  };
  cbTipoMov = combo("cbTipoMov", QStringLiteral("Tipo:"));
  cbFilial = combo("cbFilial", QStringLiteral("Filial:"));
  cbLocal = combo("cbLocal", QStringLiteral("Local:"));
  lkClifor = combo("lkClifor", QStringLiteral("Cli/Forn:"));
  btnGerar = new QToolButton(ToolbarAction);
  btnGerar->setObjectName(QStringLiteral("btnGerar"));
  btnGerar->setText(QStringLiteral("Gerar Movimento"));
  btnGerar->setToolTip(QStringLiteral("Configurar Colunas"));
  btnGerar->setAutoRaise(true);
  ToolbarAction->layout()->addWidget(btnGerar);
  connect(btnGerar, &QToolButton::clicked, this, Guarded([this] { btnGerarClick(); }));
  // Connected after the four combos exist, because CarregaLocais writes to cbLocal. The signal
  // also fires while FormShow refills the branches, not just on a user's choice.
  connect(cbFilial, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { CarregaLocais(); }); });
  qBlocos = new TQXSQuery(this);
  qBlocos->setObjectName(QStringLiteral("qBlocos"));
  qBlocos->DatabaseName = DefaultDatabaseName;
  // Runs at every Open, so a reopened list follows the company that is current at that moment. The
  // text is set first because the parameter is named in it.
  qBlocos->BeforeOpen = [this](TDataSet*) {
    qBlocos->SetSQLText(SqlBlocosApp());
    qBlocos->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  resize(1000, 480);
}

TfvApp::~TfvApp()
{
  // Cleared only when the global still points here, so destroying one instance does not drop the
  // reference to another.
  if (fvApp == this)
    fvApp = nullptr;
}

void TfvApp::FormCreate()
{
  qBlocos->Open();
  dsChild->SetDataSet(qBlocos);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  // Done after the base FormCreate so that the disabled state is the last one set; a button the
  // base did not make is skipped.
  for (QToolButton* b : {btnNovo, btnEditar, btnExcluir, btnMultiUpdate, btnExecSQL, btnReport})
    if (b)
      b->setEnabled(false);
  if (acnExecSQL)
    acnExecSQL->SetEnabled(false);
}

void TfvApp::FormShow()
{
  TfQXSView::FormShow();
  const int coligada = CurrentCodColigada();
  // Offers types whose code starts with 1, except those under 1.1, and only if TUSRTMV grants them
  // to the user: 1.2.05 can appear, 1.1.05 cannot.
  BaPreenche(cbTipoMov,
             QStringLiteral("SELECT T.CODTMV, T.CODTMV+' - '+ T.NOME FROM TTMV T(NOLOCK) WHERE T.CODCOLIGADA=:A AND "
                            "LEFT(T.CODTMV,3)<>'1.1' AND LEFT(T.CODTMV,1)='1' AND EXISTS (SELECT 1 FROM TUSRTMV U "
                            "WHERE U.CODCOLIGADA=T.CODCOLIGADA AND U.CODTMV=T.CODTMV AND U.CODUSUARIO=:B) ORDER BY "
                            "T.CODTMV"),
             {coligada, QXSApplication()->GetCodUsuario()});
  BaPreenche(cbFilial,
             QStringLiteral("SELECT CODFILIAL, CAST(CODFILIAL AS VARCHAR)+' - '+NOME FROM GFILIAL(NOLOCK) WHERE "
                            "CODCOLIGADA=:A ORDER BY CODFILIAL"),
             {coligada});
  // Company 0 is searched along with the current one, so a customer or supplier recorded under
  // either can be chosen.
  BaPreenche(lkClifor,
             QStringLiteral("SELECT CODCFO, NOMEFANTASIA + ' - ' + CODCFO FROM FCFO(NOLOCK) WHERE CODCOLIGADA IN "
                            "(0,:A) AND ATIVO=1 ORDER BY NOMEFANTASIA"),
             {coligada});
}

void TfvApp::FormDestroy()
{
  TfQXSView::FormDestroy();
  dsChild->SetDataSet(nullptr);
}

// With no branch chosen the query runs with branch 0.
void TfvApp::CarregaLocais()
{
  const QString filial = cbFilial->currentData().toString();
  BaPreenche(cbLocal,
             QStringLiteral(
                 "SELECT CODLOC, CODLOC AS LOCAL FROM TLOC(NOLOCK) WHERE CODCOLIGADA=:A AND CODFILIAL=:B ORDER BY "
                 "CODLOC"),
             {CurrentCodColigada(), filial.isEmpty() ? 0 : filial.toInt()});
}

// All checks come before the first write, so a missing selection, type or customer stops the run
// with no movement made.
void TfvApp::btnGerarClick()
{
  if (MessageDlg(QStringLiteral("Confirma gerar movimento de entrada para os itens selecionados ?"), mtConfirmation,
                 mbYes | mbNo) != mrYes)
    return;
  const QList<int> marcadas = Grid->SelectedRows();
  if (marcadas.isEmpty())
    throw Exception(QStringLiteral("Nenhum bloco selecionado !"));
  const QString tipo = cbTipoMov->currentData().toString();
  if (tipo.isEmpty())
    throw Exception(QStringLiteral("Selecione o tipo de movimento a ser gerado !"));
  const QString cfo = lkClifor->currentData().toString();
  if (cfo.isEmpty())
    throw Exception(QStringLiteral("Selecione o Cliente/Fornecedor do Movimento !"));
  const int coligada = CurrentCodColigada();
  const QString usuario = QXSApplication()->GetCodUsuario();
  // The same code may exist under company 0 and under the current one, and MAX picks the current
  // one: for company 3, rows 0 and 3 give 3, while a lone row 0 gives 0.
  const int colCfo = ExecSQLValor(QStringLiteral("SELECT MAX(CODCOLIGADA) FROM FCFO(NOLOCK) WHERE CODCFO=:A AND "
                                                 "CODCOLIGADA IN (0,:B)"),
                                  {cfo, coligada}, coligada)
                         .toInt();
  const QString filial = cbFilial->currentData().toString();
  struct TBloco {
    TResiduoLote Lote;
    QString Rg;
  };
  // The walk through qBlocos ends before the first movement is stored, so the loop that writes
  // works on copies and does not depend on the cursor.
  QList<TBloco> blocos;
  int i = 0;
  // i counts records from the first and is compared with grid row numbers: marked rows 0 and 2
  // take the first and third records. This holds only while the grid shows the records in query
  // order.
  for (qBlocos->First(); !qBlocos->Eof(); qBlocos->Next(), ++i)
    if (marcadas.contains(i))
      blocos << TBloco{{filial.toInt(), cbLocal->currentData().toString(),
                        qBlocos->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(),
                        qBlocos->FieldByName(QStringLiteral("IDPRD"))->AsInteger(),
                        qBlocos->FieldByName(QStringLiteral("QUANTIDADELIQUIDA"))->AsFloat()},
                       qBlocos->FieldByName(QStringLiteral("RGLOTE"))->AsString()};
  QString log;
  // The length of r tells the outcome: up to 11 characters it is logged as the movement's number,
  // anything longer as the reason of a failure. An ordinary Exception is confined to its block and
  // the next one is tried, while EAbort ends the whole run.
  for (const TBloco& b : blocos) {
    QString r;
    try {
      r = ArmazenaMovimento(RequisicaoMovimentoLote(coligada, usuario, tipo, b.Lote, QDate::currentDate(), cfo, colCfo),
                            usuario);
    } catch (const EAbort&) {
      throw;
    } catch (const Exception& e) {
      r = e.Message().isEmpty() ? QStringLiteral("Erro desconhecido ao gravar o movimento.") : e.Message();
      // A short message would pass for a movement number, so a 28-character prefix takes it over
      // the limit: "Timeout", 7 characters, becomes 35.
      if (r.size() <= 11)
        r = QStringLiteral("Erro ao gravar o movimento: ") + r;
    }
    if (r.size() <= 11)
      log += QStringLiteral("\nSucesso ao gerar entrada do bloco ") + b.Rg + QStringLiteral(" - Mov (") + r +
             QStringLiteral(")\n");
    else
      log += QStringLiteral("\nErro ao gerar entrada do bloco: ") + b.Rg + QStringLiteral(" - Motivo:") + r.left(200) +
             u'\n';
  }
  // One file per user, truncated at each run, so it holds the last run only. The inner block
  // closes the file before WriteLogLine receives its name.
  const QString arquivo =
      QxProgramDir() + QStringLiteral("LogGeracaoMovimentosBlocos_") + usuario + QStringLiteral(".TXT");
  {
    QFile f(arquivo);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
      QTextStream(&f) << log;
  }
  WriteLogLine(arquivo, false);
  qBlocos->Close();
  qBlocos->Open();
}

void RegistraBlocosApp()
{
  RegisterMenuTarget(QStringLiteral("TfvApp"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvApp), FormClassOf<TfvApp>(), false); });
}
