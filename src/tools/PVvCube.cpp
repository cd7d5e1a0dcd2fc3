#include "PVvCube.h"
#include "DCube.h"
#include "PVdCube.h"
#include "PVdCubeData.h"
#include "PVdmCube.h"
#include "PVuCubeUtils.h"
#include "PVwEditorCubos.h"
#include "PVwGeradorCubos.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"
#include "QXSMidas.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Actions.h"
#include "ui/ComponentTag.h"
#include "ui/Dialogs.h"
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QList<QPointer<TfvCube>>& CubeLists()
{
  static QList<QPointer<TfvCube>> l;
  return l;
}

QString ContextoSessao() { return PlenorbContext ? PlenorbContext->GetText() : QString(); }

QToolButton* BotaoCubo(TfvCube* F, const char* Nome, const char* Dica, int Tag, QToolButton* Depois)
{
  auto* b = new QToolButton(F->ToolbarAction);
  b->setObjectName(QLatin1String(Nome));
  b->setText(QString::fromUtf8(Dica));
  b->setToolTip(b->text());
  b->setAutoRaise(true);
  SetComponentTag(b, Tag);
  auto* l = static_cast<QBoxLayout*>(F->ToolbarAction->layout());
  l->insertWidget(l->indexOf(Depois) + 1, b);
  return b;
}

const char* const SCuboAberto = "Este cubo está aberto e sendo visualizado!\rFeche a visualização do cubo antes de %1.";

// Red text for the data date of a cube whose data is overdue.
class TCubeDateDelegate : public QStyledItemDelegate {
public:
  TCubeDateDelegate(TfvCube* View) : QStyledItemDelegate(View), FView(View) {}
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
  {
    QStyledItemDelegate::initStyleOption(Option, Index);
    TDataSet* d = FView->GetDataSet();
    if (!d || !d->Active() || d->IsEmpty())
      return;
    const int atual = d->RecNo();
    bool atrasado = false;
    RunGuarded([&] {
      d->SetRecNo(Index.row() + 1);
      TField* data = d->FieldByName(QStringLiteral("DATAATUALIZACAO"));
      atrasado = TfvCube::IsOverdue(data->IsNull() ? QDateTime() : data->AsVariant().toDateTime(),
                                    d->FieldByName(QStringLiteral("DIASATUALIZACAO"))->AsVariant().toInt(),
                                    QDateTime::currentDateTime());
      d->SetRecNo(atual);
    });
    if (atrasado)
      Option->palette.setColor(QPalette::Text, Qt::red);
  }

private:
  TfvCube* FView;
};

}  // namespace

// ---------------------------------------------------------------------------

TdmData::TdmData(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmData"));
  const QString base = QXSApplication()->Database() ? QXSApplication()->Database()->DatabaseName : QString();
  VariaveisCubo = new TQXSQuery(this);
  VariaveisCubo->SetName(QStringLiteral("VariaveisCubo"));
  VariaveisCubo->DatabaseName = base;
  VariaveisCubo->RequestLive = true;
  VariaveisCubo->SetSQLText(QStringLiteral("SELECT *\nFROM QCUBOUSRVAR WHERE IDCUBO = :IDCUBO"));
  VariaveisCubo->ParamByName(QStringLiteral("IDCUBO"))->DataType = ftInteger;
  VariaveisCubo->BeforeInsert = [this](TDataSet*) {
    if (InsertGuard)
      Abort();
  };
  VariaveisCubo->AfterOpen = [](TDataSet* D) {
    if (TField* f = D->FindField(QStringLiteral("VARIAVEL")))
      f->DisplayLabel = QStringLiteral("Variável");
    if (TField* f = D->FindField(QStringLiteral("VALOR")))
      f->DisplayLabel = QStringLiteral("Valor");
  };
  Usuarios = new TQXSQuery(this);
  Usuarios->SetName(QStringLiteral("Usuarios"));
  Usuarios->DatabaseName = base;
  Usuarios->SetSQLText(
      QStringLiteral("SELECT CODUSUARIO, NOME\nFROM GUSUARIO\nWHERE CODUSUARIO NOT IN \n(SELECT DISTINCT CODUSUARIO "
                     "\nFROM QCUBOUSRVAR WHERE IDCUBO = :IDCUBO)\nORDER BY NOME"));
  Usuarios->ParamByName(QStringLiteral("IDCUBO"))->DataType = ftInteger;
}

TdmData::~TdmData() = default;

// ---------------------------------------------------------------------------

std::function<QStringList(QWidget*, const QString&)> TfvCube::OpenFilesDialog = [](QWidget* Parent,
                                                                                   const QString& Filter) {
  const QStringList p = Filter.split(u'|');
  QStringList f;
  for (int i = 0; i + 1 < p.size(); i += 2)
    f << QStringLiteral("%1 (%2)").arg(p[i], p[i + 1]);
  return QFileDialog::getOpenFileNames(Parent, QString(), QString(), f.join(QLatin1String(";;")));
};

std::function<void(QWidget*)> TfvCube::RunCreationWizard = [](QWidget* Parent) { ExecuteGeradorCubos(Parent); };
std::function<bool(QWidget*, int)> TfvCube::RunEditorWizard = [](QWidget* Parent, int IdCubo) {
  TfwEditorCubos w(Parent);
  return w.EditCube(IdCubo);
};

TfvCube::TfvCube(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvCube"));
  SetCaption(QStringLiteral("Cubos de Decisão"));
  HelpContext = 120005;
  // Novo starts the creation wizard; "Abrir Cubo" opens the selected cube
  btnNovo->setToolTip(QStringLiteral("Novo Cubo"));
  SetComponentTag(btnExcluir, 1);
  btnExcluir->setToolTip(QStringLiteral("Excluir Cubo"));
  SetComponentTag(btnEditar, 2);
  btnEditar->setToolTip(QStringLiteral("Alterar informações do cubo"));
  btnOpenCube = BotaoCubo(this, "btnOpenCube", "Abrir Cubo", 0, btnNovo);
  btnEditCube = BotaoCubo(this, "btnEditCube", "Alterar Cubo", 2, btnEditar);
  btnImport = BotaoCubo(this, "btnImport", "Importar Cubo", 4, btnEditCube);
  btnCopyCube = BotaoCubo(this, "btnCopyCube", "Criar Cópia do Cubo", 11, btnImport);
  btnAssocVar = BotaoCubo(this, "btnAssocVar", "Associar variáveis do cubo a usuários", 12, btnCopyCube);

  struct Coluna {
    const char* Campo;
    const char* Titulo;
  } colunas[] = {{"LOOKTIPO", "Tipo"},
                 {"NOME", "Nome"},
                 {"DATAATUALIZACAO", "Atualizado em"},
                 {"CALCTEMPO", "Tempo"},
                 {"CALCTAMANHO", "Tamanho"},
                 {"CALCPROTEGIDO", "Protegido"},
                 {"ULTALTER", "Última Alteração"}};
  for (const Coluna& c : colunas)
    Grid->AddColumn(QLatin1String(c.Campo), QString::fromUtf8(c.Titulo));
  Grid->setItemDelegateForColumn(2, new TCubeDateDelegate(this));
  Grid->OnMouseOverCell = [this](QObject*, TField* Field) {
    QString dica;
    const QString n = Field ? Field->FieldName : QString();
    if (n == QLatin1String("CALCTEMPO"))
      dica = QStringLiteral("Tempo gasto na última atualização do cubo");
    else if (n == QLatin1String("CALCPROTEGIDO"))
      dica = QStringLiteral("Indica se o cubo é protegido por senha");
    else if (n == QLatin1String("DATAATUALIZACAO"))
      dica = QStringLiteral("Data/Hora em que o cubo foi atualizado pela última vez");
    Grid->setToolTip(dica);
  };

  SetControlOnClick(btnExcluir, [this] { btnExcluirCuboClick(); });
  SetControlOnClick(btnEditar, [this] { btnEditarCuboClick(); });
  SetControlOnClick(btnNovo, [this] { btnNovoCuboClick(); });
  connect(btnOpenCube, &QToolButton::clicked, this, Guarded([this] { btnOpenCubeClick(); }));
  connect(btnEditCube, &QToolButton::clicked, this, Guarded([this] { btnEditCubeClick(); }));
  connect(btnImport, &QToolButton::clicked, this, Guarded([this] { btnImportClick(); }));
  connect(btnCopyCube, &QToolButton::clicked, this, Guarded([this] { btnCopyCubeClick(); }));
  connect(btnAssocVar, &QToolButton::clicked, this, Guarded([this] { btnAssocVarClick(); }));
  disconnect(Grid, &QAbstractItemView::doubleClicked, this, nullptr);
  connect(Grid, &QAbstractItemView::doubleClicked, this, Guarded([this] { GridDblClickCube(); }));
  CubeLists() << this;
}

TfvCube::~TfvCube() { CubeLists().removeAll(this); }

void TfvCube::FormCreate()
{
  TfQXSView::FormCreate();
  CubeModule = new TdmCube(this);
  dsChild->SetDataSet(CubeModule->Cubos);
  SetMainDataSource(dsChild);
  SetFormID(QStringLiteral("450005"));
  RegisterSecurityControls({btnExcluir, btnEditar, btnImport, btnEditCube, btnCopyCube, btnAssocVar});
  if (!IsForeignSystem())
    if (TColumn* c = GetColumnByFieldName(Grid, QStringLiteral("LOOKTIPO")))
      c->SetVisible(false);
  Grid->OnTitleClick = [this](TColumn* Column) {
    if (Column && Column->FieldName == QLatin1String("LOOKTIPO"))
      RunGuarded([this] {
        Grid->MostraOrdenacao(false);
        CubeModule->Cubos->SetIndexFieldNames(QStringLiteral("IDTIPOCUBO;NOME"));
        Grid->MostraOrdenacao(true);
      });
  };
}

void TfvCube::OpenCubes()
{
  TQXSClientDataSet* c = CubeModule->Cubos;
  if (c->Active())
    return;
  TQXSApplication* s = QXSApplication();
  if (TParam* p = c->Params()->FindParam(QStringLiteral("IDTIPOCUBO")))
    p->SetValue(CubeType);
  if (TParam* p = c->Params()->FindParam(QStringLiteral("CODSISTEMA")))
    p->SetValue(s->GetCodSistema());
  c->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(s->GetCodColigada());
  c->Open();
}

void TfvCube::FormShow()
{
  OpenCubes();
  TfQXSView::FormShow();
  if (TField* f = CubeModule->Cubos->FindField(QStringLiteral("DATAATUALIZACAO"))) {
    f->DisplayLabel = QStringLiteral("Atualizado em");
    f->DisplayFormat = QStringLiteral("dd/mm/yyyy  hh:nn");
    const int i = eProcurarPor->findText(f->DisplayLabel);
    if (i >= 0)
      eProcurarPor->removeItem(i);
  }
  if (TField* f = CubeModule->Cubos->FindField(QStringLiteral("CALCTAMANHO")))
    f->Alignment = taRightJustify;
  DoDataChange(nullptr);
}

void TfvCube::FormDestroy() { TfQXSView::FormDestroy(); }

TfvCube* TfvCube::FindList(int CubeType)
{
  for (const QPointer<TfvCube>& f : CubeLists())
    if (f && f->CubeType == CubeType)
      return f;
  return nullptr;
}

TfdCube* TfvCube::FindOpenCube(int IdCubo) { return TfdCube::FindWindow(IdCubo); }

int TfvCube::CurrentCubeId() const
{
  TDataSet* d = CubeModule ? CubeModule->Cubos : nullptr;
  if (!d || !d->Active() || d->IsEmpty())
    return 0;
  return d->FieldByName(QStringLiteral("IDCUBO"))->AsVariant().toInt();
}

QString TfvCube::CurrentCubeName() const
{
  return CurrentCubeId() ? CubeModule->Cubos->FieldByName(QStringLiteral("NOME"))->AsString() : QString();
}

bool TfvCube::IsOverdue(const QDateTime& DataDate, int Days, const QDateTime& Now)
{
  if (!DataDate.isValid())
    return true;
  return Now > DataDate.addDays(Days);
}

void TfvCube::DoStateChange()
{
  TfQXSView::DoStateChange();
  // the wizard makes the cube: no edit form is needed for Novo
  SetButtonEnabled(btnNovo, CanInsert && CubeModule && CubeModule->Cubos->Active());
}

void TfvCube::DoDataChange(TField* Field)
{
  TfQXSView::DoDataChange(Field);
  SetButtonEnabled(btnNovo, CanInsert && CubeModule && CubeModule->Cubos->Active());
  if (Field || !CubeModule || !CubeModule->Cubos->Active())
    return;
  const bool tem = CurrentCubeId() != 0;
  for (QToolButton* b : {btnExcluir, btnEditar, btnEditCube, btnCopyCube, btnAssocVar})
    b->setEnabled(tem && (!b->defaultAction() || b->defaultAction()->isEnabled()));
  btnImport->setEnabled(!btnImport->defaultAction() || btnImport->defaultAction()->isEnabled());
}

void TfvCube::GridDblClickCube()
{
  if (const int id = CurrentCubeId())
    ShowCube(id);
}

void TfvCube::btnNovoCuboClick()
{
  if (RunCreationWizard)
    RunCreationWizard(this);
  btnRefreshClick();
}

void TfvCube::btnOpenCubeClick()
{
  if (const int id = CurrentCubeId())
    ShowCube(id);
  else
    btnNovoCuboClick();
}

void TfvCube::btnEditCubeClick()
{
  const int id = CurrentCubeId();
  if (FindOpenCube(id))
    throw Exception(QString::fromUtf8(SCuboAberto).arg(QStringLiteral("editar")));
  if (RunEditorWizard && RunEditorWizard(this, id))
    btnRefreshClick();
}

void TfvCube::btnEditarCuboClick()
{
  const int id = CurrentCubeId();
  if (FindOpenCube(id))
    throw Exception(QString::fromUtf8(SCuboAberto).arg(QStringLiteral("editar")));
  ExecuteCubeData(CubeModule->Cubos, CubeModule->Sistemas);
}

void TfvCube::btnExcluirCuboClick()
{
  const int id = CurrentCubeId();
  if (FindOpenCube(id))
    throw Exception(QString::fromUtf8(SCuboAberto).arg(QStringLiteral("excluir")));
  btnExcluirClick();
  Commit();
}

int TfvCube::ImportOne(const QString& FileName)
{
  TDCube cubo;
  LoadCubeFile(&cubo, FileName);
  const QString arquivo = QFileInfo(FileName).fileName();
  int tipo = CubeType;
  if (tipo <= 0) {
    const qsizetype p = arquivo.indexOf(u'_');
    tipo = p < 0 ? -1
                 : ExecSQLValor(QStringLiteral("SELECT IDTIPOCUBO FROM QTIPOCUBO WHERE PREFIXO = :1"),
                                {arquivo.left(p).trimmed()}, -1)
                       .toInt();
    if (tipo <= 0)
      tipo = 6;
  }
  QString nome = arquivo.left(arquivo.size() - 4);
  if (const qsizetype p = nome.indexOf(u'_'); p >= 0)
    nome = nome.mid(p + 1);
  if (nome.trimmed().isEmpty())
    nome = QStringLiteral("-");
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly))
    throw Exception(f.errorString());
  const QByteArray conteudo = f.readAll();
  TQXSClientDataSet* c = CubeModule->CuboPorId;
  c->Close();
  c->Params()->ParamByName(QStringLiteral("IDCUBO"))->SetValue(-1);
  c->Open();
  c->Append();
  c->FieldByName(QStringLiteral("IDCUBO"))->SetAsVariant(0);
  c->FieldByName(QStringLiteral("IDTIPOCUBO"))->SetAsVariant(tipo);
  c->FieldByName(QStringLiteral("NOME"))->SetAsString(nome);
  c->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsVariant(0);
  // listed by the session's system outside system "G"
  c->FieldByName(QStringLiteral("CODSISTEMA"))->SetAsString(QXSApplication()->GetCodSistema());
  c->FieldByName(QStringLiteral("TAMANHO"))->SetAsVariant(int(FileSizeOf(FileName)));
  c->FieldByName(QStringLiteral("CUBO"))->SetAsVariant(conteudo);
  c->Post();
  if (c->ApplyUpdates(0) > 0)
    throw Exception(QStringLiteral("Erro ao gravar o cubo."));
  c->Close();
  return tipo;
}

void TfvCube::ImportFiles(const QStringList& Files)
{
  TQXSClientDataSet* cubos = CubeModule->Cubos;
  for (const QString& arquivo : Files) {
    try {
      ImportOne(arquivo);
    } catch (const EAbort&) {
      throw;
    } catch (const Exception& E) {
      CubeModule->CuboPorId->Close();
      cubos->CancelUpdates();
      throw Exception(QStringLiteral("Erro na importação do arquivo \"%1\"!\r\r%2").arg(arquivo, E.Message()));
    }
    if (cubos->ApplyUpdates(0) > 0)
      cubos->CancelUpdates();
    SetRecordCount(cubos->RecordCount());
  }
  btnRefreshClick();
}

void TfvCube::btnImportClick()
{
  const QStringList arquivos = OpenFilesDialog(this, OpenFilter);
  if (arquivos.isEmpty())
    return;
  repaint();
  ImportFiles(arquivos);
}

void TfvCube::MoveToCube(int IdCubo)
{
  TDataSet* d = CubeModule->Cubos;
  for (d->First(); !d->Eof(); d->Next())
    if (d->FieldByName(QStringLiteral("IDCUBO"))->AsVariant().toInt() == IdCubo)
      return;
}

void TfvCube::btnCopyCubeClick()
{
  const int id = CurrentCubeId();
  if (!id)
    return;
  const QString nome = CurrentCubeName();
  QString novo = QStringLiteral("Cópia de %1").arg(nome);
  for (;;) {
    if (!InputQuery(QStringLiteral("Criar cópia do cubo %1").arg(nome), QStringLiteral("Informe o nome para o cubo:"),
                    novo))
      return;
    if (!novo.isEmpty())
      break;
    MessageDlg(QStringLiteral("É necessário informar um nome para o cubo!"), mtError, mbOK);
  }
  int novoId = 0;
  bool copiou = false;
  ShowStatusMessage(QStringLiteral("Aguarde. Salvando Cubo..."));
  try {
    TSrvCubeDB srv(ContextoSessao());
    copiou = srv.CopyCube(id, novo, novoId);
  } catch (...) {
    ShowStatusMessage(QString());
    throw;
  }
  ShowStatusMessage(QString());
  if (!copiou)
    throw Exception(QStringLiteral("Não foi possível criar a cópia do cubo %1.").arg(nome));
  btnRefreshClick();
  MoveToCube(novoId);
}

void TfvCube::btnAssocVarClick() { ExecuteAssocVariavel(CurrentCubeId(), CurrentCubeName()); }

// ---------------------------------------------------------------------------

void ShowCubeList(int CubeType, int Tag, const QString& Prefix, const QString& Caption)
{
  if (TfvCube* f = TfvCube::FindList(CubeType)) {
    if (QMdiSubWindow* w = f->MdiSubWindow())
      w->mdiArea()->setActiveSubWindow(w);
    f->raise();
    return;
  }
  auto* f = new TfvCube(Application->MainForm());
  try {
    f->SetCaption(Caption);
    f->Tag = Tag;
    f->CubeType = CubeType;
    if (CubeType > 0)
      f->OpenFilter = QStringLiteral("%1|%2_*.cub|Todos os Cubos|*.cub").arg(Caption, Prefix);
    f->AfterConstruction();
    f->ShowChild();
  } catch (...) {
    delete f;
    throw;
  }
}

void RegistraCubos()
{
  RegisterMenuTarget(QStringLiteral("TfvCube"),
                     [] { ShowCubeList(-1, 100068, QStringLiteral("*"), QStringLiteral("Cubos")); });
}

// ---------------------------------------------------------------------------

TfdSelecaoUsuario::TfdSelecaoUsuario(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdSelecaoUsuario"));
  SetCaption(QStringLiteral("Selecionar usuário"));
  auto* l = new QVBoxLayout(this);
  cLkpUsuario = new QListWidget(this);
  cLkpUsuario->setObjectName(QStringLiteral("cLkpUsuario"));
  l->addWidget(cLkpUsuario);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnOK = AddButton(this, b, "btnOK", QStringLiteral("OK"));
  btnCancelar = AddButton(this, b, "btnCancelar", QStringLiteral("Cancelar"));
  l->addLayout(b);
  btnOK->setDefault(true);
  btnOK->setEnabled(false);
  BindModalResult(btnOK, mrOk);
  BindModalResult(btnCancelar, mrCancel);
  connect(cLkpUsuario, &QListWidget::currentRowChanged, this, [this](int Row) {
    if (Row >= 0 && !cLkpUsuario->item(Row)->text().isEmpty())
      btnOK->setEnabled(true);
  });
}

TfdSelecaoUsuario::~TfdSelecaoUsuario() = default;

void TfdSelecaoUsuario::Fill(TQXSQuery* Usuarios)
{
  cLkpUsuario->clear();
  for (Usuarios->First(); !Usuarios->Eof(); Usuarios->Next()) {
    auto* i = new QListWidgetItem(Usuarios->FieldByName(QStringLiteral("NOME"))->AsString(), cLkpUsuario);
    i->setData(Qt::UserRole, Usuarios->FieldByName(QStringLiteral("CODUSUARIO"))->AsString());
  }
}

bool ExecuteSelecaoUsuario(int IdCubo, QString& CodUsuario, QString& Nome)
{
  TdmData dm;
  dm.Usuarios->ParamByName(QStringLiteral("IDCUBO"))->SetValue(IdCubo);
  dm.Usuarios->Open();
  TfdSelecaoUsuario d;
  d.Fill(dm.Usuarios);
  const bool ok = d.ShowModal() == mrOk && d.cLkpUsuario->currentItem();
  if (ok) {
    CodUsuario = d.cLkpUsuario->currentItem()->data(Qt::UserRole).toString();
    Nome = d.cLkpUsuario->currentItem()->text();
  }
  dm.Usuarios->Close();
  return ok;
}

// ---------------------------------------------------------------------------

TfdAssocVariavel::TfdAssocVariavel(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdAssocVariavel"));
  HelpContext = 120024;
  auto* l = new QVBoxLayout(this);
  auto* meio = new QHBoxLayout;
  GridUsuarios = new QTableWidget(0, 1, this);
  GridUsuarios->setObjectName(QStringLiteral("GridUsuarios"));
  GridUsuarios->setHorizontalHeaderLabels({QStringLiteral("Usuário")});
  GridUsuarios->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridUsuarios->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridUsuarios->setSelectionMode(QAbstractItemView::SingleSelection);
  GridUsuarios->horizontalHeader()->setStretchLastSection(true);
  meio->addWidget(GridUsuarios);
  auto* direita = new QVBoxLayout;
  lVariaveis = new QLabel(this);
  lVariaveis->setObjectName(QStringLiteral("lVariaveis"));
  direita->addWidget(lVariaveis);
  GridVariaveis = new QTableWidget(0, 2, this);
  GridVariaveis->setObjectName(QStringLiteral("GridVariaveis"));
  GridVariaveis->setHorizontalHeaderLabels({QStringLiteral("Variável"), QStringLiteral("Valor")});
  GridVariaveis->horizontalHeader()->setStretchLastSection(true);
  direita->addWidget(GridVariaveis);
  meio->addLayout(direita);
  l->addLayout(meio);
  auto* b = new QHBoxLayout;
  btnIncluir = AddButton(this, b, "btnIncluir", QStringLiteral("Incluir Associação"));
  btnExcluir = AddButton(this, b, "btnExcluir", QStringLiteral("Excluir Associação"));
  b->addStretch();
  btnFechar = AddButton(this, b, "btnFechar", QStringLiteral("Fechar"));
  l->addLayout(b);
  BindModalResult(btnFechar, mrCancel);
  connect(btnIncluir, &QPushButton::clicked, this, Guarded([this] { btnIncluirClick(); }));
  connect(btnExcluir, &QPushButton::clicked, this, Guarded([this] { btnExcluirClick(); }));
  connect(GridUsuarios, &QTableWidget::currentCellChanged, this, Guarded([this] { UserChanged(); }));
  connect(GridVariaveis, &QTableWidget::cellChanged, this, [this](int Row, int) {
    if (!FFilling)
      RunGuarded([&] { ValueEdited(Row); });
  });
  resize(560, 320);
}

TfdAssocVariavel::~TfdAssocVariavel() = default;

QString TfdAssocVariavel::CurrentUser() const
{
  const int r = GridUsuarios->currentRow();
  return r < 0 ? QString() : GridUsuarios->item(r, 0)->data(Qt::UserRole).toString();
}

void TfdAssocVariavel::LoadUsers()
{
  GridUsuarios->setRowCount(0);
  auto q = OpenSQLQuery(QStringLiteral("SELECT CODUSUARIO, NOME FROM GUSUARIO WHERE CODUSUARIO IN (SELECT DISTINCT "
                                       "CODUSUARIO FROM QCUBOUSRVAR WHERE IDCUBO = :IDCUBO) ORDER BY NOME"),
                        {IdCubo});
  for (; !q->Eof(); q->Next()) {
    const int r = GridUsuarios->rowCount();
    GridUsuarios->insertRow(r);
    auto* i = new QTableWidgetItem(q->FieldByName(QStringLiteral("NOME"))->AsString());
    i->setData(Qt::UserRole, q->FieldByName(QStringLiteral("CODUSUARIO"))->AsString());
    GridUsuarios->setItem(r, 0, i);
  }
  if (GridUsuarios->rowCount() > 0)
    GridUsuarios->setCurrentCell(0, 0);
  UserChanged();
}

void TfdAssocVariavel::UserChanged()
{
  const int r = GridUsuarios->currentRow();
  if (r < 0) {
    Data->VariaveisCubo->SetFiltered(false);
    FillVariables();
    return;
  }
  // the user code goes in as a quoted literal of the filter parser
  QString codigo = CurrentUser();
  codigo.replace(u'\'', QLatin1String("''"));
  Data->VariaveisCubo->SetFilter(QStringLiteral("CODUSUARIO = '%1'").arg(codigo));
  Data->VariaveisCubo->SetFiltered(true);
  lVariaveis->setText(QStringLiteral("Valores para %1:").arg(GridUsuarios->item(r, 0)->text()));
  FillVariables();
}

void TfdAssocVariavel::FillVariables()
{
  FFilling = true;
  GridVariaveis->setRowCount(0);
  TDataSet* v = Data->VariaveisCubo;
  if (GridUsuarios->currentRow() >= 0)
    for (v->First(); !v->Eof(); v->Next()) {
      const int r = GridVariaveis->rowCount();
      GridVariaveis->insertRow(r);
      auto* n = new QTableWidgetItem(v->FieldByName(QStringLiteral("VARIAVEL"))->AsString());
      n->setFlags(n->flags() & ~Qt::ItemIsEditable);
      n->setBackground(QColor(Qt::lightGray));
      GridVariaveis->setItem(r, 0, n);
      GridVariaveis->setItem(r, 1, new QTableWidgetItem(v->FieldByName(QStringLiteral("VALOR"))->AsString()));
    }
  FFilling = false;
}

void TfdAssocVariavel::ValueEdited(int Row)
{
  TDataSet* v = Data->VariaveisCubo;
  const QString nome = GridVariaveis->item(Row, 0)->text();
  for (v->First(); !v->Eof(); v->Next())
    if (v->FieldByName(QStringLiteral("VARIAVEL"))->AsString() == nome) {
      v->Edit();
      v->FieldByName(QStringLiteral("VALOR"))->SetAsString(GridVariaveis->item(Row, 1)->text());
      v->Post();
      return;
    }
}

void TfdAssocVariavel::btnIncluirClick()
{
  QString codigo, nome;
  if (!ExecuteSelecaoUsuario(IdCubo, codigo, nome))
    return;
  TQXSQuery* v = Data->VariaveisCubo;
  Data->InsertGuard = false;
  try {
    for (const QString& linha : Variaveis) {
      v->Append();
      v->FieldByName(QStringLiteral("IDCUBO"))->SetAsVariant(IdCubo);
      v->FieldByName(QStringLiteral("CODUSUARIO"))->SetAsString(codigo);
      v->FieldByName(QStringLiteral("VARIAVEL"))->SetAsString(linha.section(u'=', 0, 0));
      v->Post();
    }
  } catch (...) {
    if (v->State() == dsInsert)
      v->Cancel();
    Data->InsertGuard = true;
    throw;
  }
  Data->InsertGuard = true;
  v->Close();
  v->ParamByName(QStringLiteral("IDCUBO"))->SetValue(IdCubo);
  v->Open();
  const int r = GridUsuarios->rowCount();
  GridUsuarios->insertRow(r);
  auto* i = new QTableWidgetItem(nome);
  i->setData(Qt::UserRole, codigo);
  GridUsuarios->setItem(r, 0, i);
  GridUsuarios->setCurrentCell(r, 0);
  UserChanged();
  GridVariaveis->setFocus();
}

void TfdAssocVariavel::btnExcluirClick()
{
  const int r = GridUsuarios->currentRow();
  if (r < 0)
    return;
  if (MessageDlg(QStringLiteral("Confirma exclusão da associação de variáveis para o usuário \r%1?")
                     .arg(GridUsuarios->item(r, 0)->text().toUpper()),
                 mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  TDataSet* v = Data->VariaveisCubo;
  v->First();
  while (!v->IsEmpty())
    v->Delete();
  GridUsuarios->removeRow(r);
  UserChanged();
}

void ExecuteAssocVariavel(int IdCubo, const QString& Nome)
{
  TdmData dm;
  TfdAssocVariavel d;
  d.Data = &dm;
  d.SetCaption(QStringLiteral("Associação de Variáveis - %1").arg(Nome));
  d.IdCubo = IdCubo;
  {
    TSrvCubeDB srv(ContextoSessao());
    for (const auto& [n, v] : CubeParamLines(srv.GetVariables(IdCubo, QString(), false, true)))
      d.Variaveis << n + u'=';
  }
  if (d.Variaveis.isEmpty()) {
    MessageDlg(QStringLiteral("O cubo %1 não possui variáveis em sua sentença SQL.").arg(Nome), mtInformation, mbOK);
    return;
  }
  dm.VariaveisCubo->ParamByName(QStringLiteral("IDCUBO"))->SetValue(IdCubo);
  dm.VariaveisCubo->Open();
  d.LoadUsers();
  d.ShowModal();
  if (dm.VariaveisCubo->State() == dsEdit || dm.VariaveisCubo->State() == dsInsert)
    dm.VariaveisCubo->Post();
  dm.VariaveisCubo->Close();
}
