#pragma once
#include <QtCore/QObject>

class QFormLayout;
class QLabel;
class QWidget;
class TDataSource;
class TField;
class TQXSDBLookupComboMask;
class TQXSQuery;

// The default management account of a department or cost centre (CODCOLCONTAGER +
// CODCONTAGER): a code lookup under the management-account mask over the analytic
// accounts of CGERENCIA (the company's, and company 0's when those serve every company),
// with the account's description beside it.
class TContaGerPadrao : public QObject {
  Q_OBJECT
public:
  TContaGerPadrao(QWidget* Pagina, QFormLayout* Layout, TDataSource* Fonte);

  // Reopens the list for the current company (empty while CGERENCIA does not exist).
  void Prepara();
  void SetVisible(bool Valor);
  // A change of the record's field: CODCONTAGER writes its company; null clears it.
  void CampoMudou(TField* Campo);

  QLabel* lContaGer = nullptr;
  TQXSDBLookupComboMask* cCODCONTAGER = nullptr;
  QLabel* lDescContaGer = nullptr;
  TQXSQuery* qContaGer = nullptr;

private:
  void AtualizaDescricao();
  TDataSource* FFonte;
  bool FMascarando = false;
};
