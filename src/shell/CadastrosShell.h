#pragma once
#include <QtCore/QString>
#include <functional>

class QCheckBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QWidget;
class TDataSet;
class TDataSource;
class TQXSDBCheckBox;
class TQXSDBEdit;

// The company, branch and administration forms of the shell: their menu targets and
// form pairs.
void RegistraCadastrosShell();

namespace qxcad {
// A labelled edit on Field of Source in a form layout.
TQXSDBEdit* Edit(QWidget* Parent, QFormLayout* Layout, const char* Name, const QString& Caption, TDataSource* Source,
                 const char* Field, QLabel** Label = nullptr);
// A "T"/"F" check box on Field of Source.
TQXSDBCheckBox* Check(QWidget* Parent, QFormLayout* Layout, const char* Name, const QString& Caption,
                      TDataSource* Source, const char* Field);
// The field rights of the logged-in user (denied when no authorisation is installed).
bool PodeAlterar(const QString& Tabela, const QString& Coluna);
bool PodeConsultar(const QString& Tabela, const QString& Coluna);
// The picture file of a logo, chosen by the user (empty: none). Replaceable for tests.
extern QString (*EscolheArquivoLogo)(QWidget* Parent);

// The "Logotipo" box of a company form as a row of Layout: the picture, the change and
// delete buttons and the stretch check, each wired to its handler.
struct TLogoBox {
  QLabel* Imagem = nullptr;
  QPushButton* Alterar = nullptr;
  QPushButton* Excluir = nullptr;
  QCheckBox* Ajustar = nullptr;
};
TLogoBox LogoBox(QWidget* Parent, QFormLayout* Layout, const QString& AlterarCaption, std::function<void()> OnAlterar,
                 std::function<void()> OnExcluir, std::function<void()> OnAjustar);
// Shows the logo held by Logo (none while it is closed), stretched when Ajustar is checked.
void MostraLogo(TDataSet* Logo, QLabel* Imagem, QCheckBox* Ajustar);
// Stores a picture file the user picks as the logo of Dono's row; a failure is shown.
void AlteraLogo(QWidget* Parent, TDataSet* Logo, TDataSet* Dono);
}  // namespace qxcad
