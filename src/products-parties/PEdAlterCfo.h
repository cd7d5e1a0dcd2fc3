#pragma once
#include "PEdAlterGlobal.h"
#include <memory>

class TDataSource;
class TQXSQuery;
class TdmCFOExt;

// The global change of customers/suppliers: columns of the row (FCFO) and of its
// defaults in the current company (FCFODEF), with their lookup lists.
class TfdAlterCfo : public TfdAlterGlobal {
  Q_OBJECT
public:
  // The module gives the defaults query and the list; the list is reopened on close.
  TfdAlterCfo(QWidget* Owner, TdmCFOExt* Modulo);
  ~TfdAlterCfo() override;

  TDataSource* dsCliFor = nullptr;
  TDataSource* dsCfoDef = nullptr;
  QStringList ChavesCfo;

  void ConfiguraCombo(const QString& Campo) override;
  bool PodeAlterarRegistro(const QString& Campo, TDataSet* DataSet, QString& Mensagem) override;
  void btnAlterarClick() override;
  void btnFecharClick() override;

protected:
  void FormCreate() override;
  void FormShow() override;

private:
  void RegistraCampos();
  QString RotuloDe(const char* Campo) const;
  TdmCFOExt* FModulo;
  bool FCamposRegistrados = false;
  bool FAbriuCfoDef = false;
  struct TFiltroLookup {
    TDataSet* D = nullptr;
    QString Filtro;
    bool Filtrado = false;
  };
  QList<TFiltroLookup> FFiltros;
  std::unique_ptr<TQXSQuery> FLookIRRF;
};
