#pragma once
#include <QtCore/QString>

class TForm;

// The user's table-column rights, served by the security subsystem, which installs its
// service at start-up. Without one no column may be changed (and controls stay as they are);
// a column without a table restricts nothing.
class TFieldRightsService {
public:
  virtual ~TFieldRightsService() = default;
  // The logged-in user may change the column of the table.
  virtual bool PodeAlterar(const QString& Table, const QString& Column) = 0;
  // Hides or makes read-only the data-aware controls and grid columns of the form that
  // the user's column rights deny.
  virtual void AplicaPermissoesCampos(TForm* Form) = 0;
};

TFieldRightsService* FieldRightsService();
TFieldRightsService* SetFieldRightsService(TFieldRightsService* Service);

bool UserPodeAlterar(const QString& Table, const QString& Column);
void AplicaPermissoesCampos(TForm* Form);
