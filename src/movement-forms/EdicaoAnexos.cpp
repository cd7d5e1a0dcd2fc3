#include "EdicaoAnexos.h"
#include "MDdPaginaControles.h"
#include "MDCacheTMV.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSGeneral.h"
#include "QXSViewTools.h"
#include "os/OsInfo.h"
#include "ui/Dialogs.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

TfdAnexos* fdAnexos = nullptr;

}  // namespace

std::function<QString(QWidget*, const QString&)> TfdAnexos::DialogoAbrir = [](QWidget* Parent, const QString& Titulo) {
  return QFileDialog::getOpenFileName(Parent, Titulo, QString(), QString(), nullptr, QFileDialog::DontUseNativeDialog);
};

std::function<bool(const QString&)> TMovAnexos::AbreComPrograma = [](const QString& Arquivo) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(Arquivo));
};

std::function<QString(QWidget*, const QString&, const QString&)> TMovAnexos::DialogoSalvar =
    [](QWidget* Parent, const QString& Nome, const QString& Extensao) {
      QFileDialog d(Parent, QStringLiteral("Salvar Arquivo"));
      d.setOption(QFileDialog::DontUseNativeDialog);
      d.setAcceptMode(QFileDialog::AcceptSave);
      d.setDefaultSuffix(Extensao);
      d.selectFile(Nome);
      return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().constFirst() : QString();
    };

TfdAnexos::TfdAnexos(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdAnexos"));
  SetCaption(QStringLiteral("Anexo do Movimento"));
  auto* pagina = new QWidget;
  pagina->setObjectName(QStringLiteral("tsPrincipal"));
  PageCtrl->addTab(pagina, QStringLiteral("Principal"));
  auto* f = new QFormLayout(pagina);
  cID = AdicionaEditDB(pagina, f, "cID", QStringLiteral("ID"), dsChild, "ID");
  cUSUARIO = AdicionaEditDB(pagina, f, "cUSUARIO", QStringLiteral("Usuário"), dsChild, "USUARIO");
  cDATA = AdicionaEditDB(pagina, f, "cDATA", QStringLiteral("Data/Hora"), dsChild, "DATA");
  for (TQXSDBEdit* e : {cID, cUSUARIO, cDATA}) {
    e->SetReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  cDESCRICAO = AdicionaEditDB(pagina, f, "cDESCRICAO", QStringLiteral("Descrição"), dsChild, "DESCRICAO");
  cDESCRICAO->setMaxLength(200);
  btnArquivo = new QPushButton(QStringLiteral("Arquivo"), pagina);
  btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
  connect(btnArquivo, &QPushButton::clicked, this, Guarded([this] { btnArquivoClick(); }));
  f->addRow(QString(), btnArquivo);
  resize(520, 300);
}

TfdAnexos::~TfdAnexos()
{
  if (fdAnexos == this)
    fdAnexos = nullptr;
}

void TfdAnexos::Vincula(TQXSQuery* Anexos)
{
  dsChild->SetDataSet(Anexos);
  dsChild->AutoEdit = true;
  SetMainDataSource(dsChild);
  UpdateToolbar();
}

void TfdAnexos::btnArquivoClick()
{
  TDataSet* anexos = dsChild->GetDataSet();
  if (!anexos || !dmMovimentoI)
    return;
  const QString arquivo = DialogoAbrir(this, QStringLiteral("TRIVAX - Seleção de Arquivos"));
  if (!arquivo.isEmpty()) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
      throw Exception(QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(arquivo));
    const QByteArray conteudo = f.readAll();
    TDataSet* cab = dmMovimentoI->TMov();
    ExecSQLCommand(QStringLiteral("INSERT INTO ZANEXOS (CODCOLIGADA, IDMOV, ID, IMAGEM, USUARIO, DATA, DESCRICAO, "
                                  "NSEQITMMOV) VALUES (:A,:B,:C,:D,:E,:F,:G,:H) "),
                   {QXSApplication()->GetCodColigada(), cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger(),
                    QXSAutoInc()->NextGlobalValueSistema(QStringLiteral("GIMAGEM"), QStringLiteral("QX")), conteudo,
                    QXSApplication()->GetCodUsuario(), QDateTime::currentDateTime(), QFileInfo(arquivo).fileName(), 0});
  }
  // a row the dialog started goes: only the stored file remains
  if (anexos->State() == dsEdit || anexos->State() == dsInsert)
    anexos->Cancel();
  anexos->Close();
  anexos->Open();
}

void TfdAnexos::FormDestroy()
{
  TDataSet* anexos = dsChild->GetDataSet();
  TfQXSEdit::FormDestroy();
  // the page's list reopened, as stored
  if (anexos) {
    if (anexos->Active() && (anexos->State() == dsEdit || anexos->State() == dsInsert))
      anexos->Cancel();
    anexos->Close();
    anexos->Open();
  }
}

TMovAnexos::TMovAnexos(TfdMDMovimento* Form) : QObject(Form), FForm(Form)
{
  setObjectName(QStringLiteral("Anexos"));
  qAnexo = new TQXSQuery(this);
  qAnexo->setObjectName(QStringLiteral("qAnexo"));
  qAnexo->DatabaseName = DefaultDatabaseName;
  qAnexo->SetSQLText(
      QStringLiteral("SELECT * FROM ZANEXOS WHERE IDMOV = :A AND NSEQITMMOV = 0 AND CODCOLIGADA = :B ORDER BY ID"));
  qAnexo->SetCachedUpdates(true);
  qAnexo->BeforeOpen = [](TDataSet* D) {
    auto* q = static_cast<TQXSQuery*>(D);
    TDataSet* cab = dmMovimentoI ? dmMovimentoI->TMov() : nullptr;
    const bool ativo = cab && cab->Active();
    q->ParamByName(QStringLiteral("A"))
        ->SetAsInteger(ativo ? cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger() : 0);
    q->ParamByName(QStringLiteral("B"))
        ->SetAsInteger(ativo ? cab->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() : 0);
  };
  qAnexo->OnNewRecord = [](TDataSet* D) {
    TDataSet* cab = dmMovimentoI->TMov();
    D->FieldByName(QStringLiteral("CODCOLIGADA"))
        ->SetAsInteger(cab->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger());
    D->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
    D->FieldByName(QStringLiteral("USUARIO"))->SetAsString(QXSApplication()->GetCodUsuario());
    D->FieldByName(QStringLiteral("DATA"))->SetAsDateTime(QDateTime::currentDateTime());
    D->FieldByName(QStringLiteral("ID"))
        ->SetAsInteger(QXSAutoInc()->NextGlobalValueSistema(QStringLiteral("GIMAGEM"), QStringLiteral("QX")));
    D->FieldByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(0);
  };
  // a description typed later is stored by the row's key
  usAnexo = new TUpdateSQL(this);
  usAnexo->setObjectName(QStringLiteral("usAnexo"));
  const QString onde = QStringLiteral(
      " WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = :OLD_IDMOV AND ID = :OLD_ID "
      "AND NSEQITMMOV = :OLD_NSEQITMMOV");
  usAnexo->ModifySQL = QStringList{QStringLiteral("UPDATE ZANEXOS SET DESCRICAO = :DESCRICAO") + onde};
  usAnexo->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO ZANEXOS (CODCOLIGADA, IDMOV, ID, IMAGEM, USUARIO, DATA, DESCRICAO, NSEQITMMOV) VALUES "
      "(:CODCOLIGADA, :IDMOV, :ID, :IMAGEM, :USUARIO, :DATA, :DESCRICAO, :NSEQITMMOV)")};
  usAnexo->DeleteSQL = QStringList{QStringLiteral("DELETE FROM ZANEXOS") + onde};
  qAnexo->SetUpdateObject(usAnexo);
  dsAnexo = new TQXSDataSource(this);
  dsAnexo->SetDataSet(qAnexo);

  tsAnexos = new QWidget;
  tsAnexos->setObjectName(QStringLiteral("tsAnexos"));
  Form->ReservaAba(tsAnexos, QStringLiteral("Anexos"));
  connect(Form->PageCtrl, &QTabWidget::currentChanged, this, Guarded([this] {
            if (FForm->PageCtrl->currentWidget() == tsAnexos)
              Reabre();
          }));
}

void TMovAnexos::Cria()
{
  if (grdAnexos)
    return;
  auto* v = new QVBoxLayout(tsAnexos);
  fanexos = new TQXSViewPanel(tsAnexos);
  fanexos->setObjectName(QStringLiteral("fanexos"));
  fanexos->ModalLinkForm = true;
  fanexos->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    if (!fdAnexos)
      fdAnexos = CreateForm<TfdAnexos>(FForm);
    fdAnexos->Vincula(qAnexo);
    C = FormClassOf<TfdAnexos>();
    if (!R.IsNull())
      R.Assign(fdAnexos);
  };
  grdAnexos = new TQXSDBGrid(tsAnexos);
  grdAnexos->setObjectName(QStringLiteral("grdAnexos"));
  grdAnexos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdAnexos->SetDataSource(dsAnexo);
  for (const auto& [campo, titulo, largura] :
       {std::tuple{"ID", "ID", 70}, std::tuple{"DESCRICAO", "Descrição", 360}, std::tuple{"DATA", "Data/Hora", 150},
        std::tuple{"USUARIO", "Usuário", 120}})
    grdAnexos->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo))->SetWidth(largura);
  fanexos->SetDBGrid(grdAnexos);
  grdAnexos->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* abrir = new QAction(QStringLiteral("Abrir Arquivo"), grdAnexos);
  abrir->setObjectName(QStringLiteral("mnuAbrirArquivo"));
  auto* salvar = new QAction(QStringLiteral("Salvar Arquivo "), grdAnexos);
  salvar->setObjectName(QStringLiteral("mnuSalvarArquivo"));
  grdAnexos->addAction(abrir);
  grdAnexos->addAction(salvar);
  connect(abrir, &QAction::triggered, this, Guarded([this] { AbrirArquivo(); }));
  connect(salvar, &QAction::triggered, this, Guarded([this] { SalvarArquivo(); }));
  v->addWidget(fanexos);
  v->addWidget(grdAnexos, 1);
  pagina::AjustaFeitos(FForm, tsAnexos);
  pagina::MostraFilhos(tsAnexos);
}

void TMovAnexos::Ajusta()
{
  // the header's flag (the items' flag of the same name is another one), kept with the type
  const bool permite = dmMovimentoI && InteiroTmv(dmMovimentoI->GetTmv(), "ZPERMITEANEXOMOV") == 1;
  // the list is made when a type that allows attachments first shows the page
  if (permite)
    Cria();
  FForm->MostraAba(tsAnexos, permite);
}

void TMovAnexos::Reabre()
{
  if (qAnexo->State() == dsEdit || qAnexo->State() == dsInsert)
    return;
  qAnexo->Close();
  qAnexo->Open();
}

QString TMovAnexos::NomeSeguro(const QString& Descricao)
{
  // no folder parts, nothing a file system refuses
  QString nome = QFileInfo(QString(Descricao).replace(u'\\', u'/')).fileName().trimmed();
  static const QString proibidos = QStringLiteral("<>:\"/\\|?*");
  for (QChar& c : nome)
    if (proibidos.contains(c) || c.unicode() < 32)
      c = u'_';
  while (nome.startsWith(u'.'))
    nome.remove(0, 1);
  return nome.isEmpty() ? QStringLiteral("anexo") : nome;
}

QString TMovAnexos::ExtensaoPadrao(const QString& Descricao)
{
  const qsizetype ponto = Descricao.indexOf(u'.');
  if (ponto < 0)
    return QString();
  return Descricao.mid(ponto + 1, 4).remove(u'.');
}

void TMovAnexos::AbrirArquivo()
{
  if (!qAnexo->Active() || qAnexo->IsEmpty())
    return;
  const QByteArray conteudo = qAnexo->FieldByName(QStringLiteral("IMAGEM"))->Value().toByteArray();
  const QString descricao = qAnexo->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
  // each attachment in a folder of its own under the installation's temporary folder
  const QString pasta =
      QDir(QxTempDir())
          .filePath(QStringLiteral("anexos/%1").arg(qAnexo->FieldByName(QStringLiteral("ID"))->AsInteger()));
  if (!QDir().mkpath(pasta))
    throw Exception(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(pasta));
  const QString arquivo = QDir(pasta).filePath(NomeSeguro(descricao));
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size() || !f.flush())
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
  f.close();
  if (!AbreComPrograma(arquivo))
    throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(arquivo));
}

void TMovAnexos::SalvarArquivo()
{
  if (!qAnexo->Active() || qAnexo->IsEmpty())
    return;
  const QString descricao = qAnexo->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
  const QString nome = NomeSeguro(descricao);
  const QString arquivo = DialogoSalvar(FForm, nome, ExtensaoPadrao(nome));
  if (arquivo.isEmpty())
    return;
  const QByteArray conteudo = qAnexo->FieldByName(QStringLiteral("IMAGEM"))->Value().toByteArray();
  QFile f(arquivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size() || !f.flush())
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(arquivo));
  f.close();
  ShowMessage(QStringLiteral("Arquivo salvo com sucesso !"));
}
