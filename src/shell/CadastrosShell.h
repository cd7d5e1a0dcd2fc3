#pragma once
#include <QtCore/QString>

class QFormLayout;
class QLabel;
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
}  // namespace qxcad
