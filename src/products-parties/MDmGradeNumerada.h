#pragma once
#include "ui/Forms.h"
#include <QtCore/QString>
#include <QtCore/QVariant>

class TClientDataSet;
class TDataSet;
class TDataSource;
class TDatabase;
class TField;
class TQXSQuery;

// The numbered grids of the company's base products (TGRADE) with their rows (TLINHA) and
// columns (TCOLUNA), the products made from the current grid, and the wizard's work table.
// Rows go straight through the live queries: a row or column is saved with its sequence
// and the inactivation of its products in one transaction, and a grid is deleted with its
// rows and columns, its products turning into plain products, in one transaction.
class TdmGradeNumerada : public TDataModule {
  Q_OBJECT
public:
  explicit TdmGradeNumerada(QObject* Owner = nullptr);
  ~TdmGradeNumerada() override;

  TQXSQuery* qGRADE = nullptr;
  TQXSQuery* qLINHA = nullptr;
  TQXSQuery* qCOLUNA = nullptr;
  TQXSQuery* qPRDGRADE = nullptr;
  TQXSQuery* qPRD = nullptr;
  TQXSQuery* LookGrade = nullptr;
  TQXSQuery* LookPrdBase = nullptr;
  TClientDataSet* qWizard = nullptr;
  TDataSource* dsGRADE = nullptr;

  void AbreGrades();
  void AbreDetalhes();
  void FechaDetalhes();
  // Empties the wizard's work table.
  void ReabreWizard();

private:
  TDatabase* Banco();
  void IniciaTransacao();
  void Confirma();
  void Desfaz();
  void GradeAntesDeGravar(TDataSet* D);
  void GradeGravada(TDataSet* D);
  void GradeAntesDeExcluir(TDataSet* D);
  void GradeCalcula(TDataSet* D);
  void ItemNovo(TDataSet* D);
  void ItemAntesDeGravar(TDataSet* D, const QString& Tabela);
  void ItemGravado(TDataSet* D, const char* Coluna);
  void ItemInativo(TField* F, bool Linha);
  void ReabreGrade(const QVariant& IdGrd);
  bool FTransacao = false;
};

extern TdmGradeNumerada* dmGradeNumerada;
