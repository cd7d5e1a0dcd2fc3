/*
 * Keeps the racks that carry slabs: a cached dataset with validation, a filtered list, an edit
 * form with slabs and photos, and a dialog that puts free slabs on a rack. The list and the edit
 * form share the one data module that GaranteDmCavalete creates on demand, so the rack current in
 * one is current in the other. Rack rows go through cached updates, while slab moves, site flags
 * and new photos are written by direct SQL and the affected datasets are read again where the edit
 * form shows them. The slab dialog is reached through a hosted call registered at the end.
 */
#include "Cavaletes.h"
#include "CriaCavalete.h"
#include "DlgFiltro.h"
#include "Imagem.h"
#include "MDCamposAux.h"
#include "MDMovimentoServ.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSChild.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSFormRegistry.h"
#include "QXSFrameView.h"
#include "QXSInterop.h"
#include "QXSMDI.h"
#include "QXSViewTools.h"
#include "RelVisao.h"
#include "RochaConsulta.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "interop/HostedObjects.h"
#include "os/OsInfo.h"
#include "trexcel.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QImageReader>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <QtXml/QDomDocument>

// Set by the module's own constructor and cleared by its destructor. The two form pointers below
// are cleared by their forms in the same way.
TdmCavalete* dmCavalete = nullptr;
TfvCavaletes* fvCavaletes = nullptr;
TfdCavalete* fdCavalete = nullptr;

namespace {

const QString kSelecioneCavalete = QStringLiteral("Selecione ao menos um cavalete !");

TField* Campo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// Adds a calculated column that isn't in the table. Size 3 is just enough for "Sim" and "Não", the
// texts SimNao returns, so a longer text would need a larger size.
void CampoTexto(TQXSQuery* Q, const char* Nome)
{
  auto* f = new TStringField(Q);
  f->FieldName = QString::fromLatin1(Nome);
  f->setObjectName(QString::fromLatin1(Nome));
  f->FieldKind = fkCalculated;
  f->Size = 3;
  f->SetDataSet(Q);
}

QString SimNao(TDataSet* D, const char* Nome)
{
  // Only the value 1 counts as yes; any other number shows "Não".
  return Campo(D, Nome)->AsInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// A marker of a validation sentence, with the single quotes around it when it stands quoted.
QString Marcador(const char* Nome)
{
  // The optional quotes belong to the match, so ':VAR_CODCAVALETE' is replaced with its quotes. If
  // they stayed, the parameter put in its place would be plain text inside a literal.
  return QStringLiteral("'?%1'?").arg(QRegularExpression::escape(QString::fromLatin1(Nome)));
}

TQXSDBGrid* NovaGrade(QWidget* Pai, const char* Nome)
{
  auto* g = new TQXSDBGrid(Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  return g;
}

// A list frame of the rack form: its own buttons hidden, the grid multi-select.
TQXSFrameView* NovoFrame(QWidget* Pai, const char* Nome)
{
  // Both the slab list and the photo list start from this frame; the photo page later shows the
  // spare buttons it needs.
  auto* f = new TQXSFrameView(Pai);
  f->setObjectName(QString::fromLatin1(Nome));
  for (QToolButton* b : {f->btnNovo, f->btnEditar, f->btnExcluir, f->btnConfigurar, f->btnRefresh})
    b->hide();
  f->Grid->MultiSelect = true;
  f->Grid->NewMultiSelect = true;
  return f;
}

void LogCavalete(const QString& Cavalete, int IdLote, const QString& Anterior, const QString& Atual)
{
  const int coligada = CurrentCodColigada();
  // The log number is drawn from the company's counter before the insert, as the row needs it as
  // its key value.
  const int id = QXSAutoInc()->NextValueFor(coligada, QStringLiteral("Z"), QStringLiteral("IDLOG"));
  // The insert names no columns, so the ten values must stay in the order of the table's columns.
  // Anterior and Atual are the values of CODCAVALETE before and after the change.
  ExecSQLCommand(QStringLiteral("INSERT INTO ZLOGLOTEPRD VALUES(:a,:b,:c,:d,:e,:f,:g,:h,:j,:l)"),
                 {coligada, id, IdLote, QXSApplication()->GetCodUsuario(), GetServerNow(), QVariant(),
                  QStringLiteral("ZLOTEPRDCOMPL"), QStringLiteral("CODCAVALETE"), Anterior, Atual});
  Q_UNUSED(Cavalete);
}

void AtualizaCavalete(const QString& Cavalete)
{
  // Callers run this after their slab changes and inside the same transaction, so the procedure
  // works on the new slab rows and is undone with them on an error.
  ExecSQLCommand(QStringLiteral("EXEC DBO.SP_ATUALIZACAVALETES :CODCOLIGADA,  :CAVALETE"),
                 {CurrentCodColigada(), Cavalete});
}

}  // namespace

// ---------------------------------------------------------------------------

TdmCavalete::TdmCavalete(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmCavalete"));
  qCavalete = RochaConsulta(this, "qCavalete", SqlCavaletes(), true);
  // Edits stay in memory until Aplica sends them with the three statements of updCavalete.
  qCavalete->SetCachedUpdates(true);
  CampoTexto(qCavalete, "DSLIDER");
  CampoTexto(qCavalete, "DATIVO");
  CampoTexto(qCavalete, "DNOSITE");
  // Fills the text columns the list shows in place of the 0/1 flags, each time a record is
  // calculated.
  qCavalete->OnCalcFields = [](TDataSet* D) {
    Campo(D, "DSLIDER")->SetAsString(SimNao(D, "RAMDOMLISTSITE"));
    Campo(D, "DATIVO")->SetAsString(SimNao(D, "ATIVO"));
    Campo(D, "DNOSITE")->SetAsString(SimNao(D, "UPSITE"));
  };
  // A new rack starts available, off the site and with zero totals. Its creation date is today's
  // by this computer's clock, with the time set to midnight.
  qCavalete->OnNewRecord = [](TDataSet* D) {
    Campo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    Campo(D, "ATIVO")->SetAsInteger(1);
    Campo(D, "DATACRIACAO")->SetAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    Campo(D, "USUARIOCRIACAO")->SetAsString(QXSApplication()->GetCodUsuario());
    for (const char* c : {"QTDEMAXLOTES", "PESOBRUTO", "PESOLIQUIDO", "TOTALM2", "UPSITE", "RAMDOMLISTSITE"})
      Campo(D, c)->SetAsInteger(0);
  };
  // Throwing here stops the post, so a rack that fails the checks never becomes a pending update.
  qCavalete->BeforePost = [this](TDataSet* D) { ValidaCavalete(D); };
  updCavalete = new TUpdateSQL(this);
  updCavalete->setObjectName(QStringLiteral("updCavalete"));
  updCavalete->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO ZCAVALETE (CODCOLIGADA, CODCAVALETE, DESCRICAO, QTDEMAXLOTES, ATIVO, DATACRIACAO, USUARIOCRIACAO, "
      "PESOREAL, TOTALM2, PESOBRUTO, PESOLIQUIDO, RAMDOMLISTSITE, UPSITE, PRICE, OBSERVACAO) VALUES (:CODCOLIGADA, "
      ":CODCAVALETE, :DESCRICAO, :QTDEMAXLOTES, :ATIVO, :DATACRIACAO, :USUARIOCRIACAO, :PESOREAL, :TOTALM2, "
      ":PESOBRUTO, :PESOLIQUIDO, :RAMDOMLISTSITE, :UPSITE, :PRICE, :OBSERVACAO)")};
  // CODCAVALETE is missing from the SET part, so an edit cannot rename a rack; the edit form
  // matches this by unlocking the code only for a new one. The OLD_ parameters find the row by the
  // key values it had when read.
  updCavalete->ModifySQL = QStringList{QStringLiteral(
      "UPDATE ZCAVALETE SET DESCRICAO = :DESCRICAO, QTDEMAXLOTES = :QTDEMAXLOTES, ATIVO = :ATIVO, DATACRIACAO = "
      ":DATACRIACAO, USUARIOCRIACAO = :USUARIOCRIACAO, PESOREAL = :PESOREAL, TOTALM2 = :TOTALM2, PESOBRUTO = "
      ":PESOBRUTO, PESOLIQUIDO = :PESOLIQUIDO, RAMDOMLISTSITE = :RAMDOMLISTSITE, UPSITE = :UPSITE, PRICE = :PRICE, "
      "OBSERVACAO = :OBSERVACAO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODCAVALETE = :OLD_CODCAVALETE")};
  updCavalete->DeleteSQL = QStringList{
      QStringLiteral("DELETE FROM ZCAVALETE WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODCAVALETE = :OLD_CODCAVALETE")};
  qCavalete->SetUpdateObject(updCavalete);

  qFotos = RochaConsulta(this, "qFotos",
                         QStringLiteral("SELECT * FROM ZFOTOCAVALETE WHERE CODCAVALETE = :CODCAVALETE AND "
                                        "CODCOLIGADA = :CODCOLIGADA ORDER BY ID"),
                         false);
  qFotos->SetCachedUpdates(true);
  // The parameters are filled at each opening, so closing and opening the query is enough to
  // follow the current rack. AbreFotos relies on this.
  qFotos->BeforeOpen = [this](TDataSet*) {
    qFotos->ParamByName(QStringLiteral("CODCAVALETE"))->SetAsString(CavaleteAtual());
    qFotos->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  qFotos->OnNewRecord = [this](TDataSet* D) {
    Campo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    Campo(D, "USUARIO")->SetAsString(QXSApplication()->GetCodUsuario());
    Campo(D, "DATAHORA")->SetAsDateTime(GetServerNow());
    Campo(D, "CODCAVALETE")->SetAsString(CavaleteAtual());
  };
  updFotos = new TUpdateSQL(this);
  updFotos->setObjectName(QStringLiteral("updFotos"));
  // Only deletion has a statement, because a new photo is inserted directly by AdicionaFoto and
  // photos aren't edited here.
  updFotos->DeleteSQL = QStringList{QStringLiteral(
      "DELETE FROM ZFOTOCAVALETE WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID = :OLD_ID AND CODCAVALETE = "
      ":OLD_CODCAVALETE")};
  qFotos->SetUpdateObject(updFotos);
  // The constructor publishes the module itself, so GaranteDmCavalete can create it without
  // keeping the result of new.
  dmCavalete = this;
}

TdmCavalete::~TdmCavalete()
{
  if (dmCavalete == this)
    dmCavalete = nullptr;
}

QString TdmCavalete::SqlCavaletes(const QString& Condicao)
{
  // A blank condition adds nothing. The limit applies after sorting, so a company with 1500 racks
  // lists the first 1000 by code, and a filter is needed to reach the others.
  return QStringLiteral("SELECT TOP 1000 ZCAVALETE.* FROM ZCAVALETE WHERE ZCAVALETE.CODCOLIGADA = :CODCOLIGADA") +
         (Condicao.trimmed().isEmpty() ? QString() : QStringLiteral(" AND ") + Condicao) +
         QStringLiteral(" ORDER BY ZCAVALETE.CODCAVALETE");
}

void TdmCavalete::Filtra(const QString& Condicao)
{
  // The query must be closed before its text is changed; opening it again reads the first page of
  // the new selection.
  qCavalete->Close();
  qCavalete->SetSQLText(SqlCavaletes(Condicao));
  qCavalete->Open();
}

void TdmCavalete::Abre()
{
  // Does nothing when the list has already opened the query, so the user's filter and current rack
  // survive the opening of the edit form.
  if (!qCavalete->Active())
    qCavalete->Open();
}

QString TdmCavalete::CavaleteAtual() const
{
  // Gives an empty text when the query is closed or has no rows; callers take that as "no rack".
  return qCavalete->Active() && !qCavalete->IsEmpty() ? Campo(qCavalete, "CODCAVALETE")->AsString() : QString();
}

void TdmCavalete::AbreFotos()
{
  qFotos->Close();
  qFotos->Open();
}

void TdmCavalete::ValidaCavalete(TDataSet* D)
{
  const int coligada = CurrentCodColigada();
  const QString codigo = Campo(D, "CODCAVALETE")->AsString();
  if (codigo.trimmed().isEmpty())
    throw Exception(QStringLiteral("Informe o código do cavalete !"));
  // The duplicate test is made only for a new row: an existing one would find itself, and its code
  // cannot be changed anyway.
  if (D->State() == dsInsert &&
      ExistsSQL(QStringLiteral("SELECT 1 FROM ZCAVALETE(NOLOCK) WHERE CODCOLIGADA=:A AND CODCAVALETE=:B"),
                {coligada, codigo}))
    throw Exception(QStringLiteral("Este cavalete já existe !"));
  struct TSentenca {
    QString Codigo, Texto, Titulo;
  };
  // The sentences are copied to a list first, so their query has ended before the sentences
  // themselves are run.
  QList<TSentenca> sentencas;
  ForEachSQLRecord(QStringLiteral(
                       "SELECT CODSENTENCA, SENTENCA, TITULO FROM GCONSSQL B(NOLOCK) WHERE DISPONIVEL=7 AND  "
                       "CODCOLIGADA=:COL"),
                   {coligada}, [&](TDataSet* S) {
                     sentencas.append({S->Fields(0)->AsString(), S->Fields(1)->AsString(), S->Fields(2)->AsString()});
                   });
  const QString usuario = QXSApplication()->GetCodUsuario();
  for (const TSentenca& s : sentencas) {
    // the rack's values reach the sentence as parameters, never as pasted text
    static const QRegularExpression marcas(QStringLiteral("%1|%2|%3")
                                               .arg(Marcador(":VAR_CODCAVALETE"), Marcador(":VAR_CODCOLIGADA"),
                                                    Marcador(":VAR_CODUSUARIO")),
                                           QRegularExpression::CaseInsensitiveOption);
    // Rebuilds the sentence piece by piece: i is the end of the last marker copied and n numbers
    // the parameters. "X = ':VAR_CODCAVALETE' AND Y = :VAR_CODCOLIGADA" becomes "X = :VALIDA0 AND
    // Y = :VALIDA1", with the code and the company in valores. A marker used twice gets two
    // parameters and two values, so names and values stay in step.
    QString sql;
    QVariantList valores;
    int i = 0, n = 0;
    for (auto it = marcas.globalMatch(s.Texto); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      sql += s.Texto.mid(i, m.capturedStart() - i);
      // The match ignores case and may include quotes, so both differences are removed before the
      // name is compared.
      const QString nome = m.captured().remove(u'\'').toUpper();
      sql += QStringLiteral(":VALIDA%1").arg(n++);
      if (nome == u":VAR_CODCAVALETE")
        valores << codigo;
      else if (nome == u":VAR_CODCOLIGADA")
        valores << coligada;
      else
        valores << usuario;
      i = int(m.capturedEnd());
    }
    sql += s.Texto.mid(i);
    // A sentence passes only with a first value other than zero. No row gives the default 0, and a
    // null, a zero or a text that isn't a number also fails. The first failure stops the save and
    // names the sentence by code and title.
    const QVariant v = ExecSQLValor(sql, valores, 0);
    if (v.isNull() || v.toDouble() == 0)
      throw Exception(QStringLiteral("Retorno de Validação (%1): \r\n%2").arg(s.Codigo, s.Titulo));
  }
}

void TdmCavalete::Aplica()
{
  // With nothing pending the database isn't asked at all.
  if (qCavalete->UpdatesPending())
    qCavalete->Database()->ApplyUpdates({qCavalete});
}

TdmCavalete* GaranteDmCavalete()
{
  // the main form owns it, so it goes with the session's windows
  if (!dmCavalete)
    new TdmCavalete(Application->MainForm() ? static_cast<QObject*>(Application->MainForm())
                                            : QCoreApplication::instance());
  return dmCavalete;
}

// ---------------------------------------------------------------------------

TfvCavaletes::TfvCavaletes(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvCavaletes"));
  SetCaption(QStringLiteral("Cavaletes "));
  Tag = 131177656;
  HasEditForm = true;
  // Three of these columns, DNOSITE, DATIVO and DSLIDER, are the calculated texts of the data
  // module, not columns of ZCAVALETE.
  const char* colunas[][2] = {{"CODCAVALETE", "Código"},       {"DESCRICAO", "Descrição"},
                              {"QTDEMAXLOTES", "Qtd. Chapas"}, {"PESOBRUTO", "Peso Bruto"},
                              {"PESOLIQUIDO", "Peso Líquido"}, {"TOTALM2", "M2"},
                              {"DNOSITE", "Mostrar na Loja"},  {"DATIVO", "Disponível"},
                              {"PRICE", "Preço US$"},          {"DSLIDER", "Slider"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  Grid->MultiSelect = true;
  Grid->NewMultiSelect = true;
  Grid->RowSelect = true;
  // the user's saved layout comes back after every sort, as after showing and filtering
  Grid->AfterSort = [this, base = Grid->AfterSort](QObject* Sender) {
    if (base)
      base(Sender);
    RunGuarded([this] { CarregaConfigGrid(Grid); });
  };

  const auto botao = [this](QToolButton*& B, const char* Nome, const QString& Texto, const QString& Dica) {
    B = new QToolButton(ToolbarAction);
    B->setObjectName(QString::fromLatin1(Nome));
    B->setText(Texto);
    B->setToolTip(Dica);
    B->setAutoRaise(true);
    ToolbarAction->layout()->addWidget(B);
  };
  botao(btnReservas, "btnReservas", QStringLiteral("Reservas"), QStringLiteral("Visualizar Reservas para o Cavalete"));
  // The pressed state is the switch for the reservations: dsChildDataChange reads them only while
  // the button is down.
  btnReservas->setCheckable(true);
  botao(btnRelatorios, "btnRelatorios", QStringLiteral("Relatórios"),
        QStringLiteral("Emissão de Relatórios de Cavaletes"));
  botao(btnFiltrar, "btnFiltrar", QStringLiteral("Filtrar"), QStringLiteral("Filtrar"));
  botao(btnExcel, "btnExcel", QStringLiteral("Excel"), QStringLiteral("Exportar para o Excel"));
  connect(btnReservas, &QToolButton::clicked, this, Guarded([this] { btnReservasClick(); }));
  connect(btnRelatorios, &QToolButton::clicked, this, Guarded([this] { btnRelatoriosClick(); }));
  connect(btnFiltrar, &QToolButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));
  connect(btnExcel, &QToolButton::clicked, this, Guarded([this] { btnExcelClick(); }));

  const auto acao = [this](QAction*& A, const char* Nome, const QString& Texto) {
    A = new QAction(Texto, Grid);
    A->setObjectName(QString::fromLatin1(Nome));
    Grid->addAction(A);
  };
  acao(SelecionarTodos, "SelecionarTodos1", QStringLiteral("Selecionar Todos"));
  acao(DesmarcarTodos, "DesmarcarTodos1", QStringLiteral("Desmarcar Todos"));
  acao(LiberarSite, "LiberarCavaletesparaSite1", QStringLiteral("Liberar Cavaletes para Site"));
  acao(BloquearSite, "BloquearCavaletesparaSite1", QStringLiteral("Bloquear Cavaletes para Site"));
  // With this policy Qt builds the grid's popup menu from the actions added to it, in the order
  // they were added.
  Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(SelecionarTodos, &QAction::triggered, this, Guarded([this] { SelecionarTodosClick(); }));
  connect(DesmarcarTodos, &QAction::triggered, this, Guarded([this] { DesmarcarTodosClick(); }));
  connect(LiberarSite, &QAction::triggered, this, Guarded([this] { LiberarSiteClick(); }));
  connect(BloquearSite, &QAction::triggered, this, Guarded([this] { BloquearSiteClick(); }));

  // the reservations of the current rack at the grid's right, shown by the toggle
  qReservas = new TQXSQuery(this);
  qReservas->setObjectName(QStringLiteral("qReservas"));
  qReservas->DatabaseName = DefaultDatabaseName;
  // The left join keeps a reservation in the list even when its customer has no row in FCFO; the
  // name is then blank.
  qReservas->SetSQLText(QStringLiteral(
      "SELECT ZRESERVACAVALETE.CODCFO, FCFO.NOMEFANTASIA, ZRESERVACAVALETE.DATAHORA, ZRESERVACAVALETE.USUARIO, "
      "ZRESERVACAVALETE.VALIDADE FROM ZRESERVACAVALETE(NOLOCK) LEFT JOIN FCFO(NOLOCK) ON FCFO.CODCFO = "
      "ZRESERVACAVALETE.CODCFO AND FCFO.CODCOLIGADA = ZRESERVACAVALETE.CODCOLIGADA WHERE "
      "ZRESERVACAVALETE.CODCOLIGADA = :A AND ZRESERVACAVALETE.CODCAVALETE = :B ORDER BY ZRESERVACAVALETE.DATAHORA"));
  dsReservas = new TDataSource(this);
  dsReservas->SetDataSet(qReservas);
  GridReservas = NovaGrade(ClientArea, "GridReservas");
  const char* reservas[][2] = {{"CODCFO", "Cód. Cliente"},
                               {"NOMEFANTASIA", "Cliente"},
                               {"DATAHORA", "Data/Hora"},
                               {"USUARIO", "Usuário"},
                               {"VALIDADE", "Validade"}};
  for (const auto& c : reservas)
    GridReservas->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  GridReservas->SetDataSource(dsReservas);
  GridReservas->setVisible(false);
  // the list and the reservations side by side
  if (auto* l = ClientArea->layout()) {
    // The grid's place is noted before it is taken out, so that the new row goes in at the same
    // position. Grid and reservations share the width 3 to 2. If the area has no box layout
    // holding the grid, nothing is moved.
    const int i = l->indexOf(Grid);
    if (auto* caixa = qobject_cast<QBoxLayout*>(l); caixa && i >= 0) {
      auto* lado = new QHBoxLayout;
      l->removeWidget(Grid);
      lado->addWidget(Grid, 3);
      lado->addWidget(GridReservas, 2);
      caixa->insertLayout(i, lado, 1);
    }
  }

  DlgFiltro = new TDlgFiltro(this);
  DlgFiltro->SetName(QStringLiteral("DlgFiltro"));
  DlgFiltro->Caption = QStringLiteral("Filtro de Cavaletes");
  DlgFiltro->CodAplicacao = QStringLiteral("T");
  DlgFiltro->Dateformat = QStringLiteral("dd/mm/yyyy");
  DlgFiltro->TableInSelect = QStringLiteral("ZCAVALETE");
  DlgFiltro->DialogStyle = dsModal;
  DlgFiltro->UserMode = umGlobal;
  resize(980, 520);
}

TfvCavaletes::~TfvCavaletes()
{
  if (fvCavaletes == this)
    fvCavaletes = nullptr;
}

void TfvCavaletes::FormCreate()
{
  // The module may not exist yet when the list is the first rack window opened, so it is created
  // here before being bound.
  TdmCavalete* dm = GaranteDmCavalete();
  dsChild->SetDataSet(dm->qCavalete);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  if (btnExecSQL)
    btnExecSQL->setVisible(false);
  DlgFiltro->CodColigada = QString::number(CurrentCodColigada());
  DlgFiltro->DataSource = dsChild;
}

void TfvCavaletes::FormShow()
{
  TfQXSView::FormShow();
  btnFiltrarClick();
  // Needed even though btnFiltrarClick loads the layout too: that method returns early when the
  // dialog is cancelled, and the saved layout would then not be applied.
  CarregaConfigGrid(Grid);
}

void TfvCavaletes::FormClose(TCloseAction& Action)
{
  // Saved before the base class handles the close, while the grid still has the widths and order
  // the user left. CarregaConfigGrid brings them back at the next showing.
  SalvaConfigGrid(Grid);
  TfQXSView::FormClose(Action);
}

void TfvCavaletes::FormDestroy()
{
  TfQXSView::FormDestroy();
  dsChild->SetDataSet(nullptr);
}

void TfvCavaletes::btnFiltrarClick()
{
  // Company and user are set again at each run, so the dialog follows a change made since the form
  // was created.
  DlgFiltro->CodColigada = QString::number(CurrentCodColigada());
  DlgFiltro->User = QXSApplication()->GetCodUsuario();
  if (!DlgFiltro->Execute())
    return;
  GaranteDmCavalete()->Filtra(DlgFiltro->Clausula.trimmed());
  ViewCaption = QStringLiteral("Cavaletes ") +
                (DlgFiltro->FilterName.isEmpty() ? QString() : QStringLiteral(" - Filtro: ") + DlgFiltro->FilterName);
  // The query was opened with a new text, so what depends on its rows is brought up to date by
  // hand: search fields, actions, state and current record. The null field in dsChildDataChange
  // stands for a change of the whole record and also renews the reservations.
  FillSearchFields();
  Actions->UpdateActions();
  DoStateChange();
  dsChildDataChange(dsChild, nullptr);
  CarregaConfigGrid(Grid);
}

void TfvCavaletes::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  TfQXSView::dsChildDataChange(Sender, Field);
  // A null field means that the cursor moved or the data was read again. A change to a single
  // field leaves the rack the same, so no query is run for it.
  if (!Field && btnReservas && btnReservas->isChecked())
    LeReservas();
}

void TfvCavaletes::LeReservas()
{
  const QString atual = dmCavalete ? dmCavalete->CavaleteAtual() : QString();
  // Data changes arrive more often than the rack changes, so an open query for the same rack is
  // kept. To force a new read the query has to be closed first, as btnReservasClick does when the
  // button comes up.
  if (qReservas->Active() && atual == FReservasDe)
    return;
  FReservasDe = atual;
  qReservas->Close();
  qReservas->ParamByName(QStringLiteral("A"))->SetAsInteger(CurrentCodColigada());
  qReservas->ParamByName(QStringLiteral("B"))->SetAsString(atual);
  qReservas->Open();
}

void TfvCavaletes::btnReservasClick()
{
  GridReservas->setVisible(btnReservas->isChecked());
  if (btnReservas->isChecked())
    LeReservas();
  else
    qReservas->Close();
}

QStringList TfvCavaletes::Marcados()
{
  QStringList codigos;
  TDataSet* d = GetDataSet();
  const QList<int> linhas = Grid->SelectedRows();
  // An empty result covers no data as well as no marks; the callers turn it into their "select at
  // least one" message.
  if (!d || !d->Active() || d->IsEmpty() || linhas.isEmpty())
    return codigos;
  // The current row is kept and the controls are disabled, because the walk below moves the cursor
  // of the shared dataset. Without this the windows bound to it would follow each step.
  const int atual = d->RecNo();
  d->DisableControls();
  try {
    for (int i : linhas) {
      // Grid rows count from 0 and record numbers from 1, so marked row 0 is record 1 and row 4 is
      // record 5.
      d->SetRecNo(i + 1);
      codigos << Campo(d, "CODCAVALETE")->AsString();
    }
  } catch (...) {
    // On an error the cursor and the controls are restored before it is passed on; controls left
    // disabled would freeze each window bound to the dataset.
    d->SetRecNo(atual);
    d->EnableControls();
    throw;
  }
  d->SetRecNo(atual);
  d->EnableControls();
  // the grid reads its rows again when the controls come back: the marks are put back
  QItemSelection s;
  // One cell for each marked row is enough, since the Rows flag widens it to the whole row. The
  // user thus keeps the same marks after a report or a site change.
  for (int i : linhas)
    s.select(Grid->model()->index(i, 0), Grid->model()->index(i, 0));
  Grid->selectionModel()->select(s, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  return codigos;
}

void TfvCavaletes::SelecionarTodosClick()
{
  TDataSet* d = GetDataSet();
  if (!d || !d->Active() || d->IsEmpty())
    return;
  const int atual = d->RecNo();
  d->Last();  // every row read, so that every row can be marked
  // Last moved the cursor only to make the dataset read on, so the user's row is made current
  // again before marking.
  d->SetRecNo(atual);
  Grid->selectAll();
}

void TfvCavaletes::DesmarcarTodosClick() { Grid->clearSelection(); }

void TfvCavaletes::MudaSite(bool Liberar)
{
  const QString pergunta = Liberar ? QStringLiteral("Confirma Liberar os Cavaletes Selecionados para o Site ? ")
                                   : QStringLiteral("Confirma Bloquear os Cavaletes Selecionados para o Site ? ");
  if (Application->MessageBox(pergunta, QStringLiteral("Confirma"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // The marks are turned into rack codes before the transaction starts, so an empty choice is
  // refused without opening one.
  const QStringList codigos = Marcados();
  if (codigos.isEmpty())
    throw Exception(kSelecioneCavalete);
  const int coligada = CurrentCodColigada();
  const QString usuario = QXSApplication()->GetCodUsuario();
  // every marked rack or none
  EmTransacaoMov([&] {
    for (const QString& c : codigos) {
      ExecSQLCommand(Liberar ? QStringLiteral("UPDATE ZCAVALETE SET UPSITE=1 WHERE CODCAVALETE=:A AND CODCOLIGADA=:B ")
                             : QStringLiteral("UPDATE ZCAVALETE SET UPSITE=0 WHERE CODCAVALETE=:A AND CODCOLIGADA=:B "),
                     {c, coligada});
      // Each rack gets its own log line in the same transaction, so the log never tells of a
      // change that was undone. The time is the database server's.
      ExecSQLCommand(QStringLiteral("INSERT INTO  ZLOGCAVALETE(codcoligada, CODCAVALETE, DATAHORA,USUARIO,EVENTO) "
                                    "VALUES(:CODCOLIGADA, :CODCAVALETE,GETDATE(),:USU,:EVENTO) "),
                     {coligada, c, usuario,
                      Liberar ? QStringLiteral("LIBERADO SITE") : QStringLiteral("BLOQUEADO SITE")});
    }
  });
}

void TfvCavaletes::btnExcelClick()
{
  ExportaGridExcel(Grid, QStringLiteral("Exportar dados para Planilha"), Caption());
}

void TfvCavaletes::btnRelatoriosClick()
{
  const QStringList codigos = Marcados();
  if (codigos.isEmpty())
    throw Exception(kSelecioneCavalete);
  TdmCavalete* dm = GaranteDmCavalete();
  TDataSet* d = dm->qCavalete;
  const QString usuario = QXSApplication()->GetCodUsuario();
  const QString apaga = QStringLiteral("DELETE FROM ZRELCAVALETES WHERE CODUSUARIO=:A");
  // The scroll handler is put aside because Locate moves the cursor once for each marked rack;
  // restaura puts it back.
  const auto rolagem = d->AfterScroll;
  d->AfterScroll = nullptr;
  d->DisableControls();
  // Run once on either way out, after the dialog or after an error: it removes the user's rows and
  // gives the dataset its handler and controls back.
  const auto restaura = [&] {
    ExecSQLCommand(apaga, {usuario});
    d->AfterScroll = rolagem;
    d->EnableControls();
  };
  try {
    // rows left by a run that did not end are not taken for this one
    ExecSQLCommand(apaga, {usuario});
    for (const QString& c : codigos) {
      // The choice is stored under the user's code, so two users working at once don't mix their
      // racks.
      ExecSQLCommand(QStringLiteral("INSERT INTO ZRELCAVALETES VALUES (:A,:B)"), {usuario, c});
      dm->Selecao.append({c, usuario});
      d->Locate(QStringLiteral("CODCAVALETE"), c);
    }
    std::unique_ptr<TfRelVisao> dlg(CreateForm<TfRelVisao>(this));
    // The modal call returns only when the dialog is closed, so the stored rows are there as long
    // as it is open.
    dlg->ShowModal();
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
}

// ---------------------------------------------------------------------------

TfdCavalete::TfdCavalete(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCavalete"));
  SetCaption(QStringLiteral("Cavalete (Exportação)"));
  Tag = 131177656;
  // The module must exist before the page's controls and queries are used, as the handlers below
  // work through dmCavalete.
  GaranteDmCavalete();

  QFormLayout* f = AdicionaPagina(PageCtrl, "tsPrincipal", QStringLiteral("Principal"), &tsPrincipal);
  auto* colunas = new QHBoxLayout;
  auto* esquerda = new QFormLayout;
  auto* direita = new QFormLayout;
  colunas->addLayout(esquerda, 1);
  colunas->addLayout(direita, 1);
  f->addRow(colunas);
  cCODCAVALETE =
      AdicionaEditDB(tsPrincipal, esquerda, "cCODCAVALETE", QStringLiteral("Código:"), dsChild, "CODCAVALETE");
  cDESCRICAO = AdicionaEditDB(tsPrincipal, esquerda, "cDESCRICAO", QStringLiteral("Material:"), dsChild, "DESCRICAO");
  cATIVO = AdicionaCheckDB(tsPrincipal, esquerda, "cATIVO", QStringLiteral("Disponível"), dsChild, "ATIVO");
  cQTDEMAXLOTES =
      AdicionaEditDB(tsPrincipal, esquerda, "cQTDEMAXLOTES", QStringLiteral("Qtd. Chapas:"), dsChild, "QTDEMAXLOTES");
  // Locked together with the total area and the block, so the user can read these three but not
  // type over them.
  cQTDEMAXLOTES->SetReadOnly(true);
  cTOTALM2 = AdicionaEditDB(tsPrincipal, esquerda, "cTOTALM2", QStringLiteral("Total M2:"), dsChild, "TOTALM2");
  cTOTALM2->SetReadOnly(true);
  cPESOBRUTO =
      AdicionaEditDB(tsPrincipal, esquerda, "cPESOBRUTO", QStringLiteral("Peso Bruto (Kg):"), dsChild, "PESOBRUTO");
  cPESOLIQUIDO = AdicionaEditDB(tsPrincipal, esquerda, "cPESOLIQUIDO", QStringLiteral("Peso Líquido (Kg):"), dsChild,
                                "PESOLIQUIDO");
  cUPSITE = AdicionaCheckDB(tsPrincipal, direita, "cUPSITE", QStringLiteral("Site"), dsChild, "UPSITE");
  cRAMDOMLISTSITE =
      AdicionaCheckDB(tsPrincipal, direita, "cRAMDOMLISTSITE", QStringLiteral("Slider"), dsChild, "RAMDOMLISTSITE");
  cBLOCO = AdicionaEditDB(tsPrincipal, direita, "cBLOCO", QStringLiteral("Bloco:"), dsChild, "BLOCO");
  cBLOCO->SetReadOnly(true);
  cPRICE = AdicionaEditDB(tsPrincipal, direita, "cPRICE", QStringLiteral("Preço Site (US$):"), dsChild, "PRICE");
  cOBSERVACAO = new TQXSDBMemo(tsPrincipal);
  cOBSERVACAO->setObjectName(QStringLiteral("cOBSERVACAO"));
  cOBSERVACAO->SetDataSource(dsChild);
  cOBSERVACAO->SetDataField(QStringLiteral("OBSERVACAO"));
  cOBSERVACAO->setMaximumHeight(60);
  direita->addRow(QStringLiteral("Observação:"), cOBSERVACAO);
  btnPB = AddButton(tsPrincipal, direita, "btnPB", QStringLiteral("PB"));
  btnPB->setToolTip(QStringLiteral("Peso bruto: o peso líquido mais o peso do cavalete"));
  // Stays hidden until FormShow finds the file with the rack's weight.
  btnPB->setVisible(false);
  connect(btnPB, &QPushButton::clicked, this, Guarded([this] { btnPBClick(); }));
  // leaving the net weight runs "PB" once the typed value reached the field
  cPESOLIQUIDO->installEventFilter(this);

  qChapas = new TQXSQuery(this);
  qChapas->setObjectName(QStringLiteral("qChapas"));
  qChapas->DatabaseName = DefaultDatabaseName;
  qChapas->SetSQLText(
      QStringLiteral("SELECT IDLOTE, RGLOTE, DESCRICAOLOTE, COMPRIMENTOLIQUIDO, ALTURALIQUIDA, QUANTIDADELIQUIDA FROM "
                     "ZLOTEPRDCOMPL(NOLOCK) WHERE CODCAVALETE = :A AND CODCOLIGADA = :B ORDER BY RGLOTE"));
  f->addRow(new QLabel(QStringLiteral("Chapas  do Cavalete"), tsPrincipal));
  frChapas = NovoFrame(tsPrincipal, "frChapas");
  // The source and grid belong to the frame; these members are only short names for them.
  dsChapas = frChapas->dsFrame;
  GridChapas = frChapas->Grid;
  const char* chapas[][2] = {{"RGLOTE", "Número"},
                             {"DESCRICAOLOTE", "Material"},
                             {"COMPRIMENTOLIQUIDO", "Comp"},
                             {"ALTURALIQUIDA", "Altura"},
                             {"QUANTIDADELIQUIDA", "M2"}};
  for (const auto& c : chapas)
    GridChapas->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  GridChapas->setMinimumHeight(160);
  f->addRow(frChapas);
  RetirarChapas = new QAction(QStringLiteral("Retirar Chapas do Cavalete"), GridChapas);
  RetirarChapas->setObjectName(QStringLiteral("RetirarChapasdoCavalete1"));
  InserirChapas = new QAction(QStringLiteral("Inserir Chapas no Cavalete"), GridChapas);
  InserirChapas->setObjectName(QStringLiteral("InserirChapasnoCavalete1"));
  GridChapas->addAction(RetirarChapas);
  GridChapas->addAction(InserirChapas);
  // Removing and inserting slabs have no buttons: they are reached through the grid's popup menu,
  // built from these two actions.
  GridChapas->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(RetirarChapas, &QAction::triggered, this, Guarded([this] { RetirarChapasClick(); }));
  connect(InserirChapas, &QAction::triggered, this, Guarded([this] { InserirChapasClick(); }));

  // photos: a list frame whose first three spare buttons choose the rack, add and delete
  tsFotos = new QWidget(PageCtrl);
  tsFotos->setObjectName(QStringLiteral("tsFotos"));
  PageCtrl->addTab(tsFotos, QStringLiteral("Fotos"));
  auto* lf = new QVBoxLayout(tsFotos);
  lf->setContentsMargins(0, 0, 0, 0);
  frFotos = NovoFrame(tsFotos, "frFotos");
  lf->addWidget(frFotos);
  const char* botoes[] = {"Escolher Cavalete", "Adicionar Foto", "Apagar Foto"};
  // Shows three of the frame's spare buttons. Their order fixes which handler each one gets, as
  // the named pointers below are taken by the same index.
  for (int i = 0; i < 3; ++i) {
    frFotos->btnUser[i]->setText(QString::fromUtf8(botoes[i]));
    frFotos->btnUser[i]->setToolTip(frFotos->btnUser[i]->text());
    frFotos->btnUser[i]->show();
  }
  btnEscolher = frFotos->btnUser[0];
  btnAdicionarFoto = frFotos->btnUser[1];
  btnApagarFoto = frFotos->btnUser[2];
  GridFotos = frFotos->Grid;
  const char* fotos[][2] = {{"ID", "Id"},
                            {"DESCRICAO", "Descrição"},
                            {"USUARIO", "Usuário"},
                            {"DATAHORA", "Data/Hora de Inclusão"}};
  for (const auto& c : fotos) {
    TColumn* k = GridFotos->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
    if (qstrcmp(c[0], "DESCRICAO") == 0)
      k->SetWidth(360);
  }
  // Mouse events of an item view reach its viewport, not the view itself, so the filter for the
  // double click sits there.
  GridFotos->viewport()->installEventFilter(this);
  connect(btnEscolher, &QToolButton::clicked, this, Guarded([this] { btnEscolherClick(); }));
  connect(btnAdicionarFoto, &QToolButton::clicked, this, Guarded([this] { btnAdicionarFotoClick(); }));
  connect(btnApagarFoto, &QToolButton::clicked, this, Guarded([this] { btnApagarFotoClick(); }));
  // Photos are read when their page comes to the front, and again each time it does, so a rack
  // opened only for its data doesn't load pictures.
  connect(PageCtrl, &QTabWidget::currentChanged, this, Guarded([this](int) {
            if (PageCtrl->currentWidget() == tsFotos && dmCavalete)
              dmCavalete->AbreFotos();
          }));
  resize(760, 600);
}

TfdCavalete::~TfdCavalete()
{
  if (fdCavalete == this)
    fdCavalete = nullptr;
}

void TfdCavalete::FormCreate()
{
  TdmCavalete* dm = GaranteDmCavalete();
  // Opened first, so that the edit form also works when the list was never shown.
  dm->Abre();
  dsChild->SetDataSet(dm->qCavalete);
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  frFotos->dsFrame->SetDataSet(dm->qFotos);
  // Loaded is called on each frame only after its dataset has been set.
  frFotos->Loaded();
  dsChapas->SetDataSet(qChapas);
  frChapas->Loaded();
  // Until here LeChapas did nothing, because binding the rack dataset already reports data changes
  // while the slab list isn't ready. The first read is therefore made by hand.
  FLeChapas = true;
  LeChapas();
}

void TfdCavalete::FormShow()
{
  TfQXSEdit::FormShow();
  PageCtrl->setCurrentWidget(tsPrincipal);
  // Tested at each showing, so a weight file added or removed since then counts without a restart.
  btnPB->setVisible(QFile::exists(ArquivoParamsCavalete()));
}

void TfdCavalete::FormDestroy()
{
  // Turned off first, since taking the dataset away reports data changes that would otherwise run
  // the slab query on a form being closed.
  FLeChapas = false;
  TfQXSEdit::FormDestroy();
  dsChild->SetDataSet(nullptr);
}

void TfdCavalete::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  TDataSet* d = GetDataSet();
  // The code can be typed only for a new rack. Slabs, photos and log rows refer to it, and the
  // update statement wouldn't write a new one.
  cCODCAVALETE->SetReadOnly(!d || d->State() != dsInsert);
}

void TfdCavalete::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // Runs for a change of record only, not for each field the user edits.
  if (!Field)
    LeChapas();
}

void TfdCavalete::LeChapas()
{
  if (!FLeChapas || !dmCavalete)
    return;
  TDataSet* d = GetDataSet();
  // While a rack is being inserted its code isn't taken, so typing the code of another rack
  // doesn't bring up that rack's slabs.
  const QString atual = d && d->Active() && d->State() != dsInsert ? dmCavalete->CavaleteAtual() : QString();
  // Skips the query when the open list already belongs to this rack. Callers that changed slabs
  // close qChapas first, or they would keep seeing the old rows.
  if (qChapas->Active() && atual == FChapasDe)
    return;
  // Remembered for this test and also used by RetirarChapasClick as the rack the listed slabs
  // belong to.
  FChapasDe = atual;
  qChapas->Close();
  qChapas->ParamByName(QStringLiteral("A"))->SetAsString(atual);
  qChapas->ParamByName(QStringLiteral("B"))->SetAsInteger(CurrentCodColigada());
  qChapas->Open();
}

bool TfdCavalete::eventFilter(QObject* Watched, QEvent* Event)
{
  // The zero timer waits until the focus change has been handled and the edit has passed its text
  // to the field; run at once, the rule would add to the old net weight. Having the form as
  // context cancels the timer if the form is destroyed first.
  if (cPESOLIQUIDO && Watched == cPESOLIQUIDO && Event->type() == QEvent::FocusOut &&
      QFile::exists(ArquivoParamsCavalete()))
    QTimer::singleShot(0, this, [this] {
      try {
        btnPBClick();
      } catch (...) {
        // leaving the field never stops on the weight rule
      }
    });
  if (GridFotos && Watched == GridFotos->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
    const auto* m = static_cast<QMouseEvent*>(Event);
    const QModelIndex i = GridFotos->indexAt(m->position().toPoint());
    // Only a left double click on a real row counts; one on the empty part of the grid goes on to
    // the base class.
    if (m->button() == Qt::LeftButton && i.isValid() && dmCavalete && dmCavalete->qFotos->Active()) {
      RunGuarded([&] {
        // The clicked row is made current first, because GridFotosDblClick shows the current
        // photo. Row 2 of the grid is record 3.
        dmCavalete->qFotos->SetRecNo(i.row() + 1);
        GridFotosDblClick();
      });
      return true;
    }
  }
  return TfQXSEdit::eventFilter(Watched, Event);
}

void TfdCavalete::btnPBClick()
{
  PageCtrl->setCurrentWidget(tsPrincipal);
  QFile arquivo(ArquivoParamsCavalete());
  // A file that is missing or isn't valid XML leaves the weights as they are, without a message.
  if (!arquivo.open(QIODevice::ReadOnly))
    return;
  QDomDocument doc;
  if (!doc.setContent(&arquivo))
    return;
  TDataSet* d = GetDataSet();
  if (!d || !d->Active())
    return;
  // each node in turn; one that cannot be read is passed over, so the last readable one decides
  for (QDomElement p = doc.documentElement().firstChildElement(QStringLiteral("Params")); !p.isNull();
       p = p.nextSiblingElement(QStringLiteral("Params")))
    for (QDomElement n = p.firstChildElement(QStringLiteral("PesoCavalete")); !n.isNull();
         n = n.nextSiblingElement(QStringLiteral("PesoCavalete"))) {
      // Each node starts from the net weight, not from the last result. With a net weight of 850
      // and nodes of 45 and 60 the gross weight ends at 910, not 955; a node reading "abc" changes
      // nothing.
      double peso = 0;
      if (!DbConvert::TryStrToFloat(n.text().trimmed(), peso))
        continue;
      // Editing starts only once a readable weight is found, so a file without one doesn't leave
      // the rack in edit state.
      if (d->State() != dsEdit && d->State() != dsInsert)
        d->Edit();
      Campo(d, "PESOBRUTO")->SetAsFloat(Campo(d, "PESOLIQUIDO")->AsFloat() + peso);
    }
}

void TfdCavalete::RetirarChapasClick()
{
  const QList<int> linhas = GridChapas->SelectedRows();
  if (linhas.isEmpty() || !qChapas->Active() || qChapas->IsEmpty())
    throw Exception(QStringLiteral("Selecione as chapas que serão retiradas do cavalete !"));
  // The lot numbers are gathered before the transaction, as the rows are reached by moving the
  // cursor of the list: row 0 is record 1.
  QList<int> lotes;
  for (int i : linhas) {
    qChapas->SetRecNo(i + 1);
    lotes << Campo(qChapas, "IDLOTE")->AsInteger();
  }
  const QString cavalete = FChapasDe;
  const int coligada = CurrentCodColigada();
  // Freeing the slabs, logging each one and running the rack procedure succeed or fail together.
  // The procedure comes last, when all the slabs are off the rack.
  EmTransacaoMov([&] {
    for (int lote : lotes) {
      ExecSQLCommand(QStringLiteral("update zloteprdcompl set codcavalete=null where idlote=:a and codcoligada=:b"),
                     {lote, coligada});
      LogCavalete(cavalete, lote, cavalete, QStringLiteral("Liberação de Chapa"));
    }
    AtualizaCavalete(cavalete);
  });
  GridChapas->clearSelection();
  // Closing makes LeChapas read again, as the rack is still the same and an open list would be
  // kept. The rack row is then refreshed to show what the procedure stored.
  qChapas->Close();
  LeChapas();
  GetDataSet()->Refresh();
}

void TfdCavalete::InserirChapasClick()
{
  TDataSet* d = GetDataSet();
  // Pending updates are refused as well as an open edit: the slabs are written straight to the
  // database, so the rack must already be there, and the Refresh at the end reads its row again.
  if (!d || d->State() == dsEdit || d->State() == dsInsert || d->UpdatesPending())
    throw Exception(QStringLiteral("Salve o cavalete antes de incluir chapas !"));
  const QString cavalete = dmCavalete->CavaleteAtual();
  // The call goes out by form and assembly name and comes back to the handler set in
  // RegistraCavaletes, with the rack code as its parameter. A shared host is used when there is
  // one; otherwise one is made for this call only.
  if (QXSInteropX)
    QXSInteropX->ExecuteZ(QString::fromLatin1(kFormSelChapaCavalete), cavalete, QString::fromLatin1(kAssemblyInventory),
                          false);
  else {
    TQXSInteropX host;
    host.ExecuteZ(QString::fromLatin1(kFormSelChapaCavalete), cavalete, QString::fromLatin1(kAssemblyInventory), false);
  }
  qChapas->Close();
  LeChapas();
  d->Refresh();
}

void TfdCavalete::btnEscolherClick()
{
  CodigoNovoCavalete = dmCavalete->CavaleteAtual();
  if (GridFotos->SelectedRows().size() >= 2)
    Application->MessageBox(QStringLiteral("Selecione apenas um Cavalete !"), QStringLiteral("Aviso"),
                            MB_OK | MB_ICONWARNING);
}

void TfdCavalete::btnAdicionarFotoClick()
{
  QFileDialog dlg(this, QStringLiteral("QUARRODEX - Seleção de Imagem"));
  dlg.setObjectName(QStringLiteral("OpenPictureDialog1"));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setFileMode(QFileDialog::ExistingFile);
  // The second filter lets any file be chosen, so AdicionaFoto has to find out for itself whether
  // it is a picture.
  dlg.setNameFilter(QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif);;Todos (*)"));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
    return;
  AdicionaFoto(dlg.selectedFiles().first());
}

void TfdCavalete::AdicionaFoto(const QString& Arquivo)
{
  TDataSet* d = GetDataSet();
  // A photo row carries the rack's code, so a rack still being inserted or an empty list is
  // refused.
  if (!d || d->State() == dsInsert || dmCavalete->CavaleteAtual().isEmpty())
    throw Exception(QStringLiteral("Salve o cavalete antes de incluir fotos !"));
  // the picture is stored as JPEG; a file Qt cannot read as a picture is refused
  QImageReader leitor(Arquivo);
  const QByteArray formato = leitor.format();
  const QImage imagem = leitor.read();
  if (imagem.isNull())
    throw Exception(QStringLiteral("O arquivo \"%1\" não é uma imagem válida.").arg(QFileInfo(Arquivo).fileName()));
  QByteArray jpeg;
  // A JPEG file is stored byte for byte, which avoids a second loss of quality. Other formats are
  // encoded at quality 90, and so is a JPEG whose file couldn't be opened again, as jpeg is still
  // empty then.
  if (formato == "jpeg" || formato == "jpg") {
    QFile f(Arquivo);
    if (f.open(QIODevice::ReadOnly))
      jpeg = f.readAll();
  }
  if (jpeg.isEmpty()) {
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    imagem.save(&b, "JPG", 90);
  }
  const int coligada = CurrentCodColigada();
  const int id = QXSAutoInc()->NextValueFor(coligada, QStringLiteral("Z"), QStringLiteral("IDFOTO"));
  // The insert names no columns, so the eight values must keep the table's order. The file's path
  // goes in as chosen, and the last value is the size of the stored bytes, not of the source file.
  ExecSQLCommand(QStringLiteral("INSERT INTO ZFOTOCAVALETE VALUES (:A,:B,:C,:D,:E,:F,:G,:H) "),
                 {coligada, id, dmCavalete->CavaleteAtual(), Arquivo, jpeg, QXSApplication()->GetCodUsuario(),
                  GetServerNow(), int(jpeg.size())});
  // The row was written outside the dataset, so the photos are read again and the cursor is put on
  // the new one by its number.
  dmCavalete->AbreFotos();
  dmCavalete->qFotos->Locate(QStringLiteral("ID"), id);
}

void TfdCavalete::btnApagarFotoClick()
{
  TQXSQuery* f = dmCavalete->qFotos;
  if (!f->Active() || f->IsEmpty())
    return;
  if (Application->MessageBox(QStringLiteral("Confirma apagar a foto ?"), QStringLiteral("Confirma"),
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // Delete only marks the row in the cached dataset; ApplyUpdates sends the statement of updFotos
  // right away, so the deletion doesn't wait for the rack to be saved.
  f->Delete();
  f->Database()->ApplyUpdates({f});
  dmCavalete->AbreFotos();
}

void TfdCavalete::GridFotosDblClick()
{
  TDataSet* f = dmCavalete->qFotos;
  if (!f->Active() || f->IsEmpty())
    return;
  // The pointer destroys the window when the method ends, also when showing it throws.
  std::unique_ptr<TfImagem> dlg(CreateForm<TfImagem>(this));
  dlg->Mostra(f);
  dlg->ShowModal();
}

// ---------------------------------------------------------------------------

TfSelChapaCavalete::TfSelChapaCavalete(QWidget* Owner, const QString& Cavalete) : TForm(Owner), FCavalete(Cavalete)
{
  SetName(QStringLiteral("frmSelChapaCavalete"));
  SetCaption(QStringLiteral("Inserir Chapas no Cavalete %1").arg(Cavalete));
  auto* l = new QVBoxLayout(this);
  l->addWidget(new QLabel(QStringLiteral("Marque as chapas que serão colocadas no cavalete:"), this));
  qChapas = new TQXSQuery(this);
  qChapas->setObjectName(QStringLiteral("qChapas"));
  qChapas->DatabaseName = DefaultDatabaseName;
  // Offers lots of product type 2 that have no rack, whether the code is null or empty, and a
  // positive SALDOFISICO2 somewhere. EXISTS is used for the stock, so a slab with stock in two
  // places is still listed once.
  qChapas->SetSQLText(QStringLiteral(
      "SELECT C.IDLOTE, C.RGLOTE, C.DESCRICAOLOTE, C.COMPRIMENTOLIQUIDO, C.ALTURALIQUIDA, C.QUANTIDADELIQUIDA, "
      "C.PESOLIQUIDO FROM ZLOTEPRDCOMPL C(NOLOCK) JOIN VW_TIPOPRD2 K ON K.CODCOLIGADA = C.CODCOLIGADA AND K.IDLOTE = "
      "C.IDLOTE WHERE C.CODCOLIGADA = :A AND K.TIPOPRD = 2 AND (C.CODCAVALETE IS NULL OR C.CODCAVALETE = '') AND "
      "EXISTS (SELECT 1 FROM TLOTEPRDLOC T WHERE T.CODCOLIGADA = C.CODCOLIGADA AND T.IDLOTE = C.IDLOTE AND "
      "T.SALDOFISICO2 > 0) ORDER BY C.RGLOTE"));
  dsChapas = new TDataSource(this);
  dsChapas->SetDataSet(qChapas);
  Grid = NovaGrade(this, "GridChapas");
  Grid->MultiSelect = true;
  Grid->NewMultiSelect = true;
  Grid->RowSelect = true;
  const char* colunas[][2] = {
      {"RGLOTE", "Chapa"},         {"DESCRICAOLOTE", "Material"}, {"COMPRIMENTOLIQUIDO", "Comp"},
      {"ALTURALIQUIDA", "Altura"}, {"QUANTIDADELIQUIDA", "M2"},   {"PESOLIQUIDO", "Peso Líquido"}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  Grid->SetDataSource(dsChapas);
  l->addWidget(Grid, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  l->addLayout(botoes);
  btnConfirmar = AddButton(this, botoes, "btnConfirmar", QStringLiteral("Confirmar"));
  btnFechar = AddButton(this, botoes, "btnFechar", QStringLiteral("Fechar"));
  connect(btnConfirmar, &QPushButton::clicked, this, Guarded([this] { btnConfirmarClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
  // The list is read once, when the dialog is built; btnConfirmarClick therefore tests each slab
  // again as it writes.
  qChapas->ParamByName(QStringLiteral("A"))->SetAsInteger(CurrentCodColigada());
  qChapas->Open();
  resize(720, 440);
}

TfSelChapaCavalete::~TfSelChapaCavalete() = default;

void TfSelChapaCavalete::btnConfirmarClick()
{
  const QList<int> linhas = Grid->SelectedRows();
  if (linhas.isEmpty() || qChapas->IsEmpty())
    throw Exception(QStringLiteral("Selecione as chapas que serão colocadas no cavalete !"));
  // Lot numbers are collected first by moving through the marked rows, so the transaction works on
  // a fixed list and not on the cursor.
  QList<int> lotes;
  for (int i : linhas) {
    qChapas->SetRecNo(i + 1);
    lotes << Campo(qChapas, "IDLOTE")->AsInteger();
  }
  const int coligada = CurrentCodColigada();
  EmTransacaoMov([&] {
    for (int lote : lotes) {
      // a slab another user put on a rack meanwhile is not taken from it
      if (ExecSQLCommand(QStringLiteral("UPDATE ZLOTEPRDCOMPL SET CODCAVALETE=:A WHERE IDLOTE=:B AND "
                                        "CODCOLIGADA=:C AND (CODCAVALETE IS NULL OR CODCAVALETE = '')"),
                         {FCavalete, lote, coligada}) == 0)
        throw Exception(QStringLiteral("A chapa %1 já está em outro cavalete !")
                            .arg(ExecSQLValor(QStringLiteral("SELECT RGLOTE FROM ZLOTEPRDCOMPL WHERE IDLOTE=:A AND "
                                                             "CODCOLIGADA=:B"),
                                              {lote, coligada}, lote)
                                     .toString()));
      // The former value is empty, as only a slab without a rack gets this far.
      LogCavalete(FCavalete, lote, QString(), FCavalete);
    }
    AtualizaCavalete(FCavalete);
  });
  SetModalResult(mrOk);
}

// ---------------------------------------------------------------------------

void RegistraCavaletes()
{
  // Makes the list and the edit form known as a pair, so that the list can open its edit form.
  FormRegistry->RegisterPair(fvCavaletes, fdCavalete);
  RegisterMenuTarget(QStringLiteral("TfvCavaletes"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fvCavaletes), FormClassOf<TfvCavaletes>(), false);
  });
  RegisterHostedHandler(QString::fromLatin1(kAssemblyInventory), QString::fromLatin1(kFormSelChapaCavalete),
                        [](const THostedCall& C) {
                          TfSelChapaCavalete dlg(nullptr, C.Params);
                          // Any ending other than a confirmed choice is reported to the hosted
                          // call as an abort; a confirmed one returns an empty value, since the
                          // slabs are already stored by then.
                          if (dlg.ShowModal() != mrOk)
                            throw EHostedAbort();
                          return QVariant();
                        });
}
