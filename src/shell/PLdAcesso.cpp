// The database logins of the users.
#include "PLdAcesso.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSFormRegistry.h"
#include "Senha.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

TfvAcesso* fvAcesso = nullptr;
TfdAcesso* fdAcesso = nullptr;

namespace {

// Callers get a data set or an exception, so none of them tests for null before using the result.
TDataSet* AcDataSet()
{
  if (!dmQXSData)
    throw Exception(QStringLiteral("Módulo de dados global não criado."));
  return dmQXSData->Acesso;
}

}  // namespace

TfvAcesso::TfvAcesso(QWidget* Owner) : TfQXSView(Owner)
{
  // The static initialiser runs on the first construction only, so building the list again does
  // not register the pair twice. The comma operator supplies the bool value.
  static const bool registrado = (FormRegistry->RegisterPair(fvAcesso, fdAcesso), true);
  Q_UNUSED(registrado);
  SetName(QStringLiteral("fvAcesso"));
  SetCaption(QStringLiteral("Logins de acesso ao banco de dados"));
  Tag = 100059;
  HelpContext = 30076;
  Grid->AddColumn(QStringLiteral("CODACESSO"), QStringLiteral("Código"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
}

TfvAcesso::~TfvAcesso() = default;

void TfvAcesso::FormCreate()
{
  TfQXSView::FormCreate();
  TDataSet* a = AcDataSet();
  dsChild->SetDataSet(a);
  SetMainDataSource(dsChild);
  // The data set belongs to the global data module and outlives this list, so it may already be
  // open; it is opened only when it is not.
  if (!a->Active())
    a->Open();
}

TfdAcesso::TfdAcesso(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdAcesso"));
  SetCaption(QStringLiteral("Login de acesso ao Banco de Dados"));
  Tag = 100059;
  HelpContext = 30077;
  resize(520, 320);
  auto* page = new QWidget;
  PageCtrl->addTab(page, QStringLiteral("Identificação"));
  auto* lay = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  // Builds one bound editor and stores it in the member passed by reference. dsChild has no data
  // set yet at this point; FormCreate attaches it.
  auto campo = [&](TQXSDBEdit*& E, const char* Nome, const char* Campo, QWidget* Pai, QFormLayout* F,
                   const QString& Rotulo) {
    E = new TQXSDBEdit(Pai);
    E->setObjectName(QString::fromLatin1(Nome));
    E->SetDataSource(dsChild);
    E->SetDataField(QString::fromLatin1(Campo));
    F->addRow(Rotulo, E);
  };
  campo(eCODACESSO, "eCODACESSO", "CODACESSO", page, form, QStringLiteral("Código:"));
  campo(eDESCRICAO, "eDESCRICAO", "DESCRICAO", page, form, QStringLiteral("Descrição:"));
  lay->addLayout(form);
  auto* banco = new QGroupBox(QStringLiteral("Acesso ao banco de dados"), page);
  auto* bf = new QFormLayout(banco);
  campo(eDBUSERNAME, "eDBUSERNAME", "DBUSERNAME", banco, bf, QStringLiteral("Usuário:"));
  auto* senha = new QHBoxLayout;
  eSenha = new QLineEdit(banco);
  eSenha->setObjectName(QStringLiteral("eSenha"));
  eSenha->setEchoMode(QLineEdit::Password);
  eSenha->setEnabled(false);
  // Fixed text in a disabled box, not the stored password. Nothing reads it back; a new password
  // comes in through btnTrocaSenhaClick.
  eSenha->setText(QStringLiteral("********"));
  btnTrocaSenha = new QPushButton(QStringLiteral("..."), banco);
  btnTrocaSenha->setObjectName(QStringLiteral("btnTrocaSenha"));
  btnTrocaSenha->setToolTip(QStringLiteral("Trocar/Cadastrar Senha"));
  senha->addWidget(eSenha, 1);
  senha->addWidget(btnTrocaSenha);
  bf->addRow(QStringLiteral("Senha:"), senha);
  lay->addWidget(banco);
  lay->addStretch();
  connect(btnTrocaSenha, &QPushButton::clicked, this, Guarded([this] { btnTrocaSenhaClick(); }));
}

TfdAcesso::~TfdAcesso() = default;

void TfdAcesso::FormCreate()
{
  TfQXSEdit::FormCreate();
  dsChild->SetDataSet(AcDataSet());
  SetMainDataSource(dsChild);
}

void TfdAcesso::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  // Tests the module itself instead of calling AcDataSet, which would throw in the middle of a
  // state change.
  TDataSet* a = dmQXSData ? static_cast<TDataSet*>(dmQXSData->Acesso) : nullptr;
  // The code can be typed only while a record is being inserted. Without a data module the editor
  // is read-only as well.
  eCODACESSO->SetReadOnly(!a || a->State() != dsInsert);
}

void TfdAcesso::btnTrocaSenhaClick()
{
  QString senha;
  // Leaving the dialog without a password returns before the record is touched, so it is not put
  // into edit for nothing.
  if (!TfdSenha::PedeNovaSenha(senha, 0))
    return;
  TDataSet* a = AcDataSet();
  // An insert or edit already under way is kept; from another state the record enters edit before
  // the field is assigned. Nothing is posted here.
  if (a->State() != dsEdit && a->State() != dsInsert)
    a->Edit();
  a->FieldByName(QStringLiteral("DBPASSWORD"))->SetAsString(senha);
}
