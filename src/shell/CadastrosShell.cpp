#include "CadastrosShell.h"
#include "Coligada.h"
#include "Filial.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "ParGlob.h"
#include "QXSMDI.h"
#include "UserAutz.h"
#include "UserPref.h"
#include "VersaoExigida.h"
#include "QXSData.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace qxcad {

TQXSDBEdit* Edit(QWidget* Parent, QFormLayout* Layout, const char* Name, const QString& Caption, TDataSource* Source,
                 const char* Field, QLabel** Label)
{
  auto* e = new TQXSDBEdit(Parent);
  e->setObjectName(QString::fromLatin1(Name));
  e->SetDataSource(Source);
  e->SetDataField(QString::fromLatin1(Field));
  auto* l = new QLabel(Caption, Parent);
  l->setObjectName(QStringLiteral("l") + QString::fromLatin1(Name).mid(1));
  l->setBuddy(e);
  Layout->addRow(l, e);
  if (Label)
    *Label = l;
  return e;
}

TQXSDBCheckBox* Check(QWidget* Parent, QFormLayout* Layout, const char* Name, const QString& Caption,
                      TDataSource* Source, const char* Field)
{
  auto* c = new TQXSDBCheckBox(Parent);
  c->setObjectName(QString::fromLatin1(Name));
  c->ValueChecked = QStringLiteral("T");
  c->ValueUnchecked = QStringLiteral("F");
  c->SetCaption(Caption);
  c->SetDataSource(Source);
  c->SetDataField(QString::fromLatin1(Field));
  Layout->addRow(c);
  return c;
}

bool PodeAlterar(const QString& Tabela, const QString& Coluna)
{
  return UserAutz() && UserAutz()->PodeAlterar(Tabela, Coluna);
}

bool PodeConsultar(const QString& Tabela, const QString& Coluna)
{
  return UserAutz() && UserAutz()->PodeConsultar(Tabela, Coluna);
}

namespace {
QString EscolheArquivoLogoPadrao(QWidget* Parent)
{
  QFileDialog dlg(Parent, QString(), QString(), QStringLiteral("JPEG (*.jpg);;Bitmap (*.bmp)"));
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setDefaultSuffix(QStringLiteral("jpg"));
  return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first() : QString();
}
}  // namespace

QString (*EscolheArquivoLogo)(QWidget* Parent) = &EscolheArquivoLogoPadrao;

TLogoBox LogoBox(QWidget* Parent, QFormLayout* Layout, const QString& AlterarCaption, std::function<void()> OnAlterar,
                 std::function<void()> OnExcluir, std::function<void()> OnAjustar)
{
  TLogoBox b;
  auto* logo = new QGroupBox(QStringLiteral("Logotipo"), Parent);
  logo->setObjectName(QStringLiteral("gbLogo"));
  auto* lg = new QHBoxLayout(logo);
  b.Imagem = new QLabel(logo);
  b.Imagem->setObjectName(QStringLiteral("imgLogo"));
  b.Imagem->setMinimumSize(120, 60);
  b.Imagem->setFrameShape(QFrame::StyledPanel);
  lg->addWidget(b.Imagem, 1);
  auto* lb = new QVBoxLayout;
  b.Alterar = new QPushButton(AlterarCaption, logo);
  b.Alterar->setObjectName(QStringLiteral("btnAlterarLogo"));
  b.Excluir = new QPushButton(QStringLiteral("Excluir Logo"), logo);
  b.Excluir->setObjectName(QStringLiteral("btnExcluirLogo"));
  b.Ajustar = new QCheckBox(QStringLiteral("Ajustar Tamanho"), logo);
  b.Ajustar->setObjectName(QStringLiteral("chkStretch"));
  lb->addWidget(b.Alterar);
  lb->addWidget(b.Excluir);
  lb->addWidget(b.Ajustar);
  lb->addStretch();
  lg->addLayout(lb);
  Layout->addRow(logo);
  QObject::connect(b.Alterar, &QPushButton::clicked, Parent, Guarded(std::move(OnAlterar)));
  QObject::connect(b.Excluir, &QPushButton::clicked, Parent, Guarded(std::move(OnExcluir)));
  QObject::connect(b.Ajustar, &QCheckBox::clicked, Parent, Guarded(std::move(OnAjustar)));
  return b;
}

void MostraLogo(TDataSet* Logo, QLabel* Imagem, QCheckBox* Ajustar)
{
  const QImage img = Logo->Active() ? TdmQXSData::LeLogo(Logo) : QImage();
  Imagem->setScaledContents(Ajustar->isChecked());
  Imagem->setPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img));
}

void AlteraLogo(QWidget* Parent, TDataSet* Logo, TDataSet* Dono)
{
  const QString arquivo = EscolheArquivoLogo(Parent);
  if (arquivo.isEmpty())
    return;
  try {
    dmQXSData->AlteraLogoArquivo(Logo, Dono, arquivo);
  } catch (const Exception& e) {
    ErrorDlg(e.Message());
  }
}

}  // namespace qxcad

void RegistraCadastrosShell()
{
  FormRegistry->RegisterPair(fvColig, fdColig);
  FormRegistry->RegisterPair(fvFilial, fdFilial);
  RegisterMenuTarget(QStringLiteral("TfvColig"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvColig), FormClassOf<TfvColig>(), false); });
  RegisterMenuTarget(QStringLiteral("TfvFilial"),
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvFilial), FormClassOf<TfvFilial>(), false); });
  RegisterMenuTarget(QStringLiteral("TfdParGlob"), [] {
    std::unique_ptr<TfdParGlob> dlg(CreateForm<TfdParGlob>());
    dlg->ShowModal();
  });
  RegisterMenuTarget(QStringLiteral("TfdUserPref"), [] {
    std::unique_ptr<TfdUserPref> dlg(CreateForm<TfdUserPref>());
    dlg->ShowModal();
  });
  RegisterMenuTarget(QStringLiteral("TfdVersaoExigida"), [] {
    std::unique_ptr<TfdVersaoExigida> dlg(CreateForm<TfdVersaoExigida>());
    dlg->ShowModal();
  });
}
