#pragma once
#include <QtCore/QString>
#include <QtWidgets/QGroupBox>
#include <initializer_list>

class QCheckBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QTabWidget;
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
// Labelled edits in a form layout, one per field.
struct TCampo {
  const char* Nome;
  const char* Rotulo;  // UTF-8
  const char* Campo;
};
void Edits(QWidget* Parent, QFormLayout* Layout, TDataSource* Source, std::initializer_list<TCampo> Campos);
// The street, number, complement, district and city edits of an address.
void EditsEndereco(QWidget* Parent, QFormLayout* Layout, TDataSource* Source);
// A "T"/"F" check box on Field of Source.
TQXSDBCheckBox* Check(QWidget* Parent, QFormLayout* Layout, const char* Name, const QString& Caption,
                      TDataSource* Source, const char* Field);
// A new page named Name of Pages with its caption and help context.
QWidget* Pagina(QTabWidget* Pages, const char* Name, const QString& Caption, int HelpContext);
// The field rights of the logged-in user (denied when no authorisation is installed).
bool PodeAlterar(const QString& Tabela, const QString& Coluna);
bool PodeConsultar(const QString& Tabela, const QString& Coluna);
// The picture file of a logo, chosen by the user (empty: none). Replaceable for tests.
extern QString (*EscolheArquivoLogo)(QWidget* Parent);

// The "Logotipo" box of a company form: the picture held by the logo data set for the
// owner's current row, the change and delete buttons and the stretch check.
class TLogoBox : public QGroupBox {
public:
  using TDataSetFn = TDataSet* (*)();
  // Tabela names the owner's table for the rights on its IDIMAGEM column.
  TLogoBox(QWidget* Parent, const QString& AlterarCaption, const char* Tabela, TDataSetFn Logo, TDataSetFn Dono);

  // Shows the logo (none while the logo data set is closed).
  void Mostra();
  // Shows the picture when the user may see it; the buttons follow PodeAlterar.
  void AplicaDireitos();
  // Whether the user may change the logo.
  bool PodeAlterar() const;
  void HabilitaBotoes(bool Habilita);

  QLabel* Imagem;
  QPushButton* Alterar;
  QPushButton* Excluir;
  QCheckBox* Ajustar;

private:
  void AlterarClick();
  void ExcluirClick();
  QString FTabela;
  TDataSetFn FLogo;
  TDataSetFn FDono;
};
}  // namespace qxcad
