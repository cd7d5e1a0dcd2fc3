/*
 * Builds the labelled, data-bound controls shared by the company and branch forms, and registers
 * those forms with the shell. The builders name, bind and lay out each control in one call.
 * TLogoBox adds a picture box that fetches its data sets through functions, asks for the rights on
 * IDIMAGEM and repaints after a change or a deletion. RegistraCadastrosShell ties menu targets to
 * the windows and must run before a menu asks for them.
 */
#include "CadastrosShell.h"
#include "Coligada.h"
#include "Filial.h"
#include "QXSControls.h"
#include "QXSFormRegistry.h"
#include "QXSHelp.h"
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
#include <QtWidgets/QTabWidget>

namespace qxcad {

TQXSDBEdit* Edit(QWidget* Parent, QFormLayout* Layout, const char* Name, const QString& Caption, TDataSource* Source,
                 const char* Field, QLabel** Label)
{
  auto* e = new TQXSDBEdit(Parent);
  e->setObjectName(QString::fromLatin1(Name));
  e->SetDataSource(Source);
  e->SetDataField(QString::fromLatin1(Field));
  auto* l = new QLabel(Caption, Parent);
  // The label takes the edit's name with its first letter changed to l: cRUA gives lRUA.
  l->setObjectName(QStringLiteral("l") + QString::fromLatin1(Name).mid(1));
  l->setBuddy(e);
  Layout->addRow(l, e);
  if (Label)
    *Label = l;
  return e;
}

void Edits(QWidget* Parent, QFormLayout* Layout, TDataSource* Source, std::initializer_list<TCampo> Campos)
{
  // Captions go through fromUtf8 because they hold accents, as in Número; the names and columns
  // passed are plain ASCII.
  for (const TCampo& c : Campos)
    Edit(Parent, Layout, c.Nome, QString::fromUtf8(c.Rotulo), Source, c.Campo);
}

void EditsEndereco(QWidget* Parent, QFormLayout* Layout, TDataSource* Source)
{
  // State, country and postal code are left to the callers: TfdColig adds plain edits for them,
  // TfdFilial a state list and a postal code frame.
  Edits(Parent, Layout, Source,
        {{"cRUA", "Rua:", "RUA"},
         {"cNUMERO", "Número:", "NUMERO"},
         {"cCOMPLEMENTO", "Complemento:", "COMPLEMENTO"},
         {"cBAIRRO", "Bairro:", "BAIRRO"},
         {"cCIDADE", "Cidade:", "CIDADE"}});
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

QWidget* Pagina(QTabWidget* Pages, const char* Name, const QString& Caption, int HelpContext)
{
  // Created without a parent: addTab hands the page to the tab widget, which then owns it.
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(Name));
  SetComponentHelpContext(p, HelpContext);
  Pages->addTab(p, Caption);
  return p;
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
  // A cancelled dialog gives an empty name, which AlterarClick takes as no change.
  return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first() : QString();
}
}  // namespace

QString (*EscolheArquivoLogo)(QWidget* Parent) = &EscolheArquivoLogoPadrao;

// Logo and Dono are kept as functions and called at each use, so the box can be built without
// touching the data sets.
TLogoBox::TLogoBox(QWidget* Parent, const QString& AlterarCaption, const char* Tabela, TDataSetFn Logo, TDataSetFn Dono)
    : QGroupBox(QStringLiteral("Logotipo"), Parent), FTabela(QString::fromLatin1(Tabela)), FLogo(Logo), FDono(Dono)
{
  setObjectName(QStringLiteral("gbLogo"));
  auto* lg = new QHBoxLayout(this);
  Imagem = new QLabel(this);
  Imagem->setObjectName(QStringLiteral("imgLogo"));
  Imagem->setMinimumSize(120, 60);
  Imagem->setFrameShape(QFrame::StyledPanel);
  lg->addWidget(Imagem, 1);
  auto* lb = new QVBoxLayout;
  Alterar = AddButton(this, lb, "btnAlterarLogo", AlterarCaption);
  Excluir = AddButton(this, lb, "btnExcluirLogo", QStringLiteral("Excluir Logo"));
  Ajustar = new QCheckBox(QStringLiteral("Ajustar Tamanho"), this);
  Ajustar->setObjectName(QStringLiteral("chkStretch"));
  lb->addWidget(Ajustar);
  lb->addStretch();
  lg->addLayout(lb);
  connect(Alterar, &QPushButton::clicked, this, Guarded([this] { AlterarClick(); }));
  connect(Excluir, &QPushButton::clicked, this, Guarded([this] { ExcluirClick(); }));
  connect(Ajustar, &QCheckBox::clicked, this, Guarded([this] { Imagem->setScaledContents(Ajustar->isChecked()); }));
}

void TLogoBox::Mostra()
{
  TDataSet* logo = FLogo();
  const QImage img = logo->Active() ? TdmQXSData::LeLogo(logo) : QImage();
  // setChecked does not emit clicked, so a check set in code reaches the picture here.
  Imagem->setScaledContents(Ajustar->isChecked());
  Imagem->setPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img));
}

// The qualified name is needed: inside the class, PodeAlterar means this method, which takes no
// arguments.
bool TLogoBox::PodeAlterar() const { return qxcad::PodeAlterar(FTabela, QStringLiteral("IDIMAGEM")); }

void TLogoBox::HabilitaBotoes(bool Habilita)
{
  Alterar->setEnabled(Habilita);
  Excluir->setEnabled(Habilita);
}

// Sets the buttons from the right alone; a form with further conditions must call HabilitaBotoes
// after it, as TfdColig does.
void TLogoBox::AplicaDireitos()
{
  HabilitaBotoes(PodeAlterar());
  Imagem->setVisible(PodeConsultar(FTabela, QStringLiteral("IDIMAGEM")));
}

void TLogoBox::AlterarClick()
{
  const QString arquivo = EscolheArquivoLogo(this);
  if (arquivo.isEmpty())
    return;
  // A failed change is reported here, and the picture is drawn again from what the data set holds.
  // An exception from ExcluiLogo instead leaves ExcluirClick before Mostra and reaches the Guarded
  // wrapper.
  try {
    dmQXSData->AlteraLogoArquivo(FLogo(), FDono(), arquivo);
  } catch (const Exception& e) {
    ErrorDlg(e.Message());
  }
  Mostra();
}

void TLogoBox::ExcluirClick()
{
  dmQXSData->ExcluiLogo(FLogo(), FDono());
  Mostra();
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
  // The dialog lives for one run: the unique_ptr destroys it after ShowModal returns or throws.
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
