#include "AnexoClifor.h"
#include "PEdCfoExt.h"
#include "PEmCfoExt.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneral.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

Tfdanexoclifor* fdanexoclifor = nullptr;

std::function<QString(QWidget*, const QString&)> Tfdanexoclifor::DialogoAbrir = [](QWidget* Parent,
                                                                                   const QString& Titulo) {
  return QFileDialog::getOpenFileName(Parent, Titulo, QString(), QString(), nullptr, QFileDialog::DontUseNativeDialog);
};

std::function<QString(QWidget*, const QString&, const QString&)> TCfoAnexos::DialogoSalvar =
    [](QWidget* Parent, const QString& Nome, const QString& Extensao) {
      QFileDialog d(Parent, QStringLiteral("Salvar Arquivo"), QString(), QString());
      d.setOption(QFileDialog::DontUseNativeDialog);
      d.setAcceptMode(QFileDialog::AcceptSave);
      d.setDefaultSuffix(Extensao);
      d.selectFile(Nome);
      return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    };

std::function<bool(const QString&)> TCfoAnexos::AbreComPrograma = [](const QString& Arquivo) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(Arquivo));
};

Tfdanexoclifor::Tfdanexoclifor(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdanexoclifor"));
  SetCaption(QStringLiteral("Seleção de Arquivo"));
  ShareMainDataSet = false;
  ControlUpdates = false;
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("tsPrincipal"));
  PageCtrl->addTab(pagina, QStringLiteral("Principal"));
  auto* f = new QFormLayout(pagina);
  cID = AdicionaEditDB(pagina, f, "cID", QStringLiteral("ID"), dsChild, "ID");
  cUSUARIO = AdicionaEditDB(pagina, f, "cUSUARIO", QStringLiteral("Usuário"), dsChild, "USUARIO");
  cDATAHORA = AdicionaEditDB(pagina, f, "cDATAHORA", QStringLiteral("Data/Hora"), dsChild, "DATAHORA");
  for (TQXSDBEdit* e : {cID, cUSUARIO, cDATAHORA}) {
    e->SetReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  cNOMEARQUIVO = AdicionaEditDB(pagina, f, "cNOMEARQUIVO", QStringLiteral("Descrição"), dsChild, "NOMEARQUIVO");
  btnAlterarLogo = new QPushButton(QStringLiteral("Arquivo"), pagina);
  btnAlterarLogo->setObjectName(QStringLiteral("btnAlterarLogo"));
  connect(btnAlterarLogo, &QPushButton::clicked, this, Guarded([this] { btnAlterarLogoClick(); }));
  f->addRow(QString(), btnAlterarLogo);
}

Tfdanexoclifor::~Tfdanexoclifor()
{
  if (fdanexoclifor == this)
    fdanexoclifor = nullptr;
}

void Tfdanexoclifor::Vincula(TdmCFOExt* Modulo)
{
  FModulo = Modulo;
  dsChild->SetDataSet(Modulo ? Modulo->qAnexos : nullptr);
  dsChild->AutoEdit = true;
  ControlUpdates = false;
  SetMainDataSource(dsChild);
  CanInsert = true;
  CanEdit = true;
  UpdateToolbar();
}

void Tfdanexoclifor::btnAlterarLogoClick()
{
  TdmCFOExt* dm = FModulo;
  TDataSet* anexos = dsChild->GetDataSet();
  if (!dm || !anexos)
    return;
  const QString arquivo = DialogoAbrir(this, QStringLiteral("TRIVAX - Seleção de Arquivos"));
  if (!arquivo.isEmpty()) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
      throw Exception(QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(arquivo));
    const QByteArray conteudo = f.readAll();
    TDataSet* c = dm->CliFor;
    ExecSQLCommand(QStringLiteral("INSERT INTO ZCFOANEXOS (CODCOLIGADA, CODCFO, CODCOLCFO, NOMEARQUIVO, ARQUIVO, "
                                  "TAMANHO, DATAHORA, USUARIO) VALUES (:A,:B,:C,:D,:E,:F,:G,:H) "),
                   {CurrentCodColigada(), c->FieldByName(QStringLiteral("CODCFO"))->AsString(),
                    c->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), QFileInfo(arquivo).fileName(), conteudo,
                    static_cast<qlonglong>(conteudo.size()), QDateTime::currentDateTime(),
                    QXSApplication()->GetCodUsuario()});
  }
  // a row the dialog started goes: only the stored file remains
  anexos->Close();
  anexos->Open();
}

void Tfdanexoclifor::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  if (TDataSet* anexos = dsChild->GetDataSet(); anexos && anexos->Active()) {
    if (anexos->State() == dsEdit || anexos->State() == dsInsert)
      anexos->Cancel();
    anexos->Close();
    anexos->Open();
  }
}

// ---------------------------------------------------------------------------
// The page of the customer/supplier form

TCfoAnexos::TCfoAnexos(TfdCliForExt* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Anexos"));
  tsAnexos = new QWidget;
  tsAnexos->setObjectName(QStringLiteral("tsAnexos"));
  Form->PageCtrl->insertTab(Form->PageCtrl->indexOf(Form->tsEnderecosEntrega), tsAnexos, QStringLiteral("Anexos"));
  dsAnexo = new TQXSDataSource(this);
  dsAnexo->setObjectName(QStringLiteral("dsAnexo"));
  auto* v = new QVBoxLayout(tsAnexos);
  fanexos = new TQXSViewPanel(tsAnexos);
  fanexos->setObjectName(QStringLiteral("fanexos"));
  fanexos->ModalLinkForm = true;
  fanexos->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    if (!fdanexoclifor)
      fdanexoclifor = CreateForm<Tfdanexoclifor>(FForm);
    fdanexoclifor->Vincula(FForm->ModuloExt());
    C = FormClassOf<Tfdanexoclifor>();
    if (!R.IsNull())
      R.Assign(fdanexoclifor);
  };
  GridAnexos = new TQXSDBGrid(tsAnexos);
  GridAnexos->setObjectName(QStringLiteral("GridAnexos"));
  GridAnexos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridAnexos->SetDataSource(dsAnexo);
  for (const auto& [campo, titulo] : {std::pair{"ID", "ID"}, std::pair{"NOMEARQUIVO", "Nome do Arquivo"},
                                      std::pair{"DATAHORA", "Data/Hora"}, std::pair{"USUARIO", "Usuário"}})
    GridAnexos->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
  fanexos->SetDBGrid(GridAnexos);
  PopupAnexos = new QMenu(GridAnexos);
  PopupAnexos->setObjectName(QStringLiteral("PopupAnexos"));
  SalvarArquivo1 = PopupAnexos->addAction(QStringLiteral("Abrir Arquivo"));
  SalvarArquivo1->setObjectName(QStringLiteral("SalvarArquivo1"));
  PopupAnexos->addSeparator();
  SalvarArquivo2 = PopupAnexos->addAction(QStringLiteral("Salvar Arquivo "));
  SalvarArquivo2->setObjectName(QStringLiteral("SalvarArquivo2"));
  connect(SalvarArquivo1, &QAction::triggered, this, Guarded([this] { SalvarArquivo1Click(); }));
  connect(SalvarArquivo2, &QAction::triggered, this, Guarded([this] { SalvarArquivo2Click(); }));
  GridAnexos->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(GridAnexos, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& P) { PopupAnexos->popup(GridAnexos->viewport()->mapToGlobal(P)); });
  connect(GridAnexos, &QAbstractItemView::doubleClicked, this, Guarded([this] {
            TDataSet* a = dsAnexo->GetDataSet();
            if (a && a->Active() && !a->IsEmpty())
              SalvarArquivo1Click();
          }));
  v->addWidget(fanexos);
  v->addWidget(GridAnexos, 1);
}

void TCfoAnexos::Liga()
{
  TdmCFOExt* dm = FForm->ModuloExt();
  if (!dm)
    return;
  dsAnexo->SetDataSet(dm->qAnexos);
  Reabre();
}

void TCfoAnexos::Reabre()
{
  TDataSet* a = dsAnexo->GetDataSet();
  if (!a || !FForm->ModuloExt()->CliFor->Active())
    return;
  if (a->State() == dsEdit || a->State() == dsInsert)
    return;
  a->Close();
  a->Open();
}

QString TCfoAnexos::NomeSeguro(const QString& NomeArquivo)
{
  // names stored by other workstations may carry folders of either kind
  QString nome = NomeArquivo;
  nome.replace(u'\\', u'/');
  nome = nome.section(u'/', -1).trimmed();
  if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
    nome = QStringLiteral("anexo");
  return nome;
}

QString TCfoAnexos::ExtensaoPadrao(const QString& NomeArquivo)
{
  const qsizetype ponto = NomeArquivo.indexOf(u'.');
  return (ponto < 0 ? NomeArquivo.left(5) : NomeArquivo.mid(ponto, 5)).remove(u'.');
}

namespace {

// Writes the attachment's content; a failure gets its message and nothing is reported done.
void AnexoGrava(TDataSet* Anexos, const QString& Arquivo)
{
  QFile f(Arquivo);
  TField* campo = Anexos->FieldByName(QStringLiteral("ARQUIVO"));
  auto* blob = qobject_cast<TBlobField*>(campo);
  const QByteArray conteudo = blob ? blob->AsBytes() : campo->AsVariant().toByteArray();
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size() || !f.flush())
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(Arquivo));
  f.close();
}

}  // namespace

void TCfoAnexos::SalvarArquivo1Click()
{
  TDataSet* a = dsAnexo->GetDataSet();
  if (!a || !a->Active() || a->IsEmpty())
    return;
  QDir(GetTempDir()).mkpath(QStringLiteral("."));
  QTemporaryDir pasta(GetTempDir() + QStringLiteral("anexo-XXXXXX"));
  if (!pasta.isValid())
    throw Exception(QStringLiteral("Não foi possível criar a pasta temporária do anexo."));
  // the file stays for the program that opens it
  pasta.setAutoRemove(false);
  const QString arquivo =
      QDir(pasta.path()).filePath(NomeSeguro(a->FieldByName(QStringLiteral("NOMEARQUIVO"))->AsString()));
  AnexoGrava(a, arquivo);
  if (!AbreComPrograma(arquivo))
    throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(arquivo));
}

void TCfoAnexos::SalvarArquivo2Click()
{
  TDataSet* a = dsAnexo->GetDataSet();
  if (!a || !a->Active() || a->IsEmpty())
    return;
  const QString nome = NomeSeguro(a->FieldByName(QStringLiteral("NOMEARQUIVO"))->AsString());
  const QString arquivo = DialogoSalvar(FForm, nome, ExtensaoPadrao(nome));
  if (arquivo.isEmpty())
    return;
  AnexoGrava(a, arquivo);
  ShowMessage(QStringLiteral("Arquivo salvo com sucesso !"));
}
