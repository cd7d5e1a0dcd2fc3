/*
 * Lets the user pick a folder of Correios files and imports them into the postal base in seven
 * passes. The button handler checks the folder and then hands the work to a progress window, whose
 * OnExecute creates one importer after another. Each importer reports its file and line count to
 * that window through callbacks, and its log is appended to the form when its pass ends. The
 * choice between overwriting and keeping existing records is passed to every importer.
 */
#include "PLdImpCEP.h"
#include "PLuCorreiosImp.h"
#include "QXSHelp.h"
#include "QXSMDI.h"
#include "QXSProgress.h"
#include "core/Exception.h"
#include "os/OsInfo.h"
#include <QtCore/QDir>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

// Held in a replaceable function object, so another folder chooser can be put in place of the Qt
// dialog without changing btnSelDirClick.
std::function<QString(QWidget*, const QString&, const QString&)> TfdImpCEP::EscolheDiretorio =
    [](QWidget* Parent, const QString& Titulo, const QString& Inicio) {
      return QFileDialog::getExistingDirectory(Parent, Titulo, Inicio);
    };

TfdImpCEP::TfdImpCEP(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdImpCEP"));
  SetCaption(QStringLiteral("Importação do CEP"));
  HelpContext = 30442;
  auto* lay = new QVBoxLayout(this);

  auto* lblPath = new QLabel(QStringLiteral("Localização dos arquivos de importação:"), this);
  lay->addWidget(lblPath);
  auto* linha = new QHBoxLayout;
  edtPath = new QLineEdit(this);
  edtPath->setObjectName(QStringLiteral("edtPath"));
  lblPath->setBuddy(edtPath);
  btnSelDir = new QToolButton(this);
  btnSelDir->setObjectName(QStringLiteral("btnSelDir"));
  btnSelDir->setText(QStringLiteral("..."));
  btnSelDir->setToolTip(QStringLiteral("Procurar"));
  btnImportar = new QPushButton(QStringLiteral("&Importar"), this);
  btnImportar->setObjectName(QStringLiteral("btnImportar"));
  linha->addWidget(edtPath, 1);
  linha->addWidget(btnSelDir);
  linha->addWidget(btnImportar);
  lay->addLayout(linha);

  auto* rgDuplicacaoReg = new QGroupBox(QStringLiteral("Se o registro já existir na base de dados"), this);
  rgDuplicacaoReg->setObjectName(QStringLiteral("rgDuplicacaoReg"));
  auto* rg = new QVBoxLayout(rgDuplicacaoReg);
  rbSobrepoe =
      new QRadioButton(QStringLiteral("Sobrepõe o registro da base de dados com as informações do novo registro"),
                       rgDuplicacaoReg);
  rbSobrepoe->setObjectName(QStringLiteral("rbSobrepoe"));
  rbMantem = new QRadioButton(QStringLiteral("Mantém o registro da base de dados inalterado"), rgDuplicacaoReg);
  rbMantem->setObjectName(QStringLiteral("rbMantem"));
  auto* grupo = new QButtonGroup(rgDuplicacaoReg);
  grupo->addButton(rbSobrepoe, 0);
  grupo->addButton(rbMantem, 1);
  // Overwriting is the default choice; btnImportarClick reads this button directly, so the other
  // one simply means not overwriting.
  rbSobrepoe->setChecked(true);
  rg->addWidget(rbSobrepoe);
  rg->addWidget(rbMantem);
  lay->addWidget(rgDuplicacaoReg);

  auto* lblLog = new QLabel(QStringLiteral("Log de execução da Importação:"), this);
  lay->addWidget(lblLog);
  mmLog = new QPlainTextEdit(this);
  mmLog->setObjectName(QStringLiteral("mmLog"));
  mmLog->setReadOnly(true);
  mmLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  lblLog->setBuddy(mmLog);
  lay->addWidget(mmLog, 1);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnSair = new QPushButton(QStringLiteral("&Sair"), this);
  btnSair->setObjectName(QStringLiteral("btnSair"));
  btnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
  btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
  botoes->addWidget(btnSair);
  botoes->addWidget(btnAjuda);
  lay->addLayout(botoes);
  resize(620, 460);

  edtPath->setText(QDir::toNativeSeparators(QxProgramDir()));
  // The initial state is set by hand because textChanged is connected after the path has been
  // filled in. From then on the signal keeps the button disabled while the path is empty.
  btnImportar->setEnabled(!edtPath->text().isEmpty());
  connect(edtPath, &QLineEdit::textChanged, this,
          [this](const QString& Texto) { btnImportar->setEnabled(!Texto.isEmpty()); });
  connect(btnSelDir, &QToolButton::clicked, this, Guarded([this] { btnSelDirClick(); }));
  connect(btnImportar, &QPushButton::clicked, this, Guarded([this] { btnImportarClick(); }));
  connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));
}

TfdImpCEP::~TfdImpCEP() = default;

void TfdImpCEP::btnSelDirClick()
{
  edtPath->setText(EscolheDiretorio(this,
                                    QStringLiteral("Selecione o diretório que contém os arquivos disponibilizados "
                                                   "pelos Correios contendo a base de dados de CEP."),
                                    edtPath->text()));
}

void TfdImpCEP::btnImportarClick()
{
  const QString pasta = edtPath->text();
  // Refused before the progress window starts and before the log of the previous run is cleared.
  if (!QDir(pasta).exists())
    throw Exception(QStringLiteral("Diretório inexistente!"));
  TQXSProgress progresso;
  progresso.CanCancel = false;
  // The captured locals stay valid because Execute is called below, while both are still in scope.
  progresso.OnExecute = [this, &progresso, &pasta](QObject*) {
    mmLog->clear();
    // Read once at the start, so the seven passes share the same setting.
    const bool sobrepor = rbSobrepoe->isChecked();
    struct TPasso {
      const char* Legenda;
      std::function<std::unique_ptr<TCorreiosImp>()> Cria;
    };
    // The pointer argument is null and is not dereferenced: it only carries the importer class to
    // the generic lambda, which strips the pointer to get T. What comes back is a factory, so no
    // importer is built while the table is being filled.
    const auto cria = [&pasta, sobrepor](auto* Tipo) {
      using T = std::remove_pointer_t<decltype(Tipo)>;
      return [&pasta, sobrepor]() -> std::unique_ptr<TCorreiosImp> {
        return std::make_unique<T>(pasta, QStringLiteral("@"), sobrepor);
      };
    };
    // The order of the table is the order of the run: localities, districts, streets and special
    // codes come first, then the three synonym files.
    const TPasso passos[] = {
        {"Importando o arquivo de Localidades...", cria(static_cast<TCorreiosImpLocalidade*>(nullptr))},
        {"Importando o arquivo de Bairros...", cria(static_cast<TCorreiosImpBairro*>(nullptr))},
        {"Importando o arquivo de Logradouros...", cria(static_cast<TCorreiosImpLogradouro*>(nullptr))},
        {"Importando o arquivo de CEPs Especiais...", cria(static_cast<TCorreiosImpCEPEspecial*>(nullptr))},
        {"Importando o arquivo de Localidade Sinônimo...", cria(static_cast<TCorreiosImpLocalidadeSin*>(nullptr))},
        {"Importando o arquivo de Bairro Sinônimo...", cria(static_cast<TCorreiosImpBairroSin*>(nullptr))},
        {"Importando o arquivo de Logradouro Sinônimo...", cria(static_cast<TCorreiosImpLogradouroSin*>(nullptr))},
    };
    for (const TPasso& p : passos) {
      // Lives for one turn of the loop, so an importer is destroyed before the next one is
      // created.
      std::unique_ptr<TCorreiosImp> imp = p.Cria();
      // The captions are narrow literals with accented letters, hence the explicit UTF-8
      // conversion.
      progresso.SetCaption(QString::fromUtf8(p.Legenda));
      // Both callbacks have to be in place before Importar, which is the call that does the work.
      imp->OnProgresso = [&progresso](TCorreiosImp*) { progresso.SetPosition(1); };
      imp->OnAbreArquivo = [&progresso](const QString& Nome, int Linhas) {
        // Keeps what follows the last backslash: in C:\cep\a.txt it is at index 6, so the text
        // from 7 on is a.txt. Without a backslash the index is -1 and the whole name is kept.
        progresso.SetMessage(Nome.mid(Nome.lastIndexOf(u'\\') + 1));
        progresso.SetMax(Linhas);
      };
      imp->Importar();
      // Reached when Importar returns normally; an exception leaves the loop, with the logs of the
      // earlier passes already shown.
      mmLog->appendPlainText(imp->Log.join(u'\n'));
    }
  };
  progresso.Execute();
}

void RegistraImpCEP()
{
  RegisterMenuTarget(QStringLiteral("TfdImpCEP"), [] {
    // The pointer owns the dialog, which is destroyed when the modal call returns; the command
    // therefore starts with a fresh form each time.
    std::unique_ptr<TfdImpCEP> dlg(CreateForm<TfdImpCEP>());
    dlg->ShowModal();
  });
}
