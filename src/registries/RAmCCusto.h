#pragma once
#include "ui/Forms.h"
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>

class TDataSet;
class TDatabase;
class TQXSCopyRecord;
class TQXSQuery;
class TQXSTabelaTx;
class TQXSTable;

// Separators of the hierarchical codes of cost centres and departments.
bool EhSeparadorCodigo(QChar C);
// The superior level of a code: trailing separators dropped, the code cut before its last
// separator; empty for a first-level code.
QString GrauSuperior(const QString& Codigo);
// A LIKE pattern for the texts that begin with Texto (wildcards escaped with "!").
QString PadraoComecaCom(const QString& Texto);

// The cost-centre registry of the current company (GCCUSTO) with its rules, shared by the
// cost-centre forms through the data-module reference count.
class TRAdmCCusto : public TDataModule {
  Q_OBJECT
public:
  explicit TRAdmCCusto(QObject* Owner = nullptr);
  ~TRAdmCCusto() override;

  TQXSTabelaTx* CCusto = nullptr;
  TQXSQuery* qCCOrigem = nullptr;
  TQXSQuery* qCCDestino = nullptr;
  TQXSTable* ClassificaCC = nullptr;
  TQXSQuery* LookClassificaCC = nullptr;

  // CODCCUSTO + " - " + NOME of the current row.
  QString DescricaoCCusto() const;
  // True when other cost centres of the company begin with the code and a separator.
  bool TemGrauInferior(const QString& Codigo) const;
  // Copies the current cost centre, or all of them, into the target company; a refusal
  // or failure is shown and ends the copy into this target. Answers the rows copied.
  int CopiaParaColigada(int Origem, int Destino, bool Todos, bool Sobrepoe);
  // Copies the current row of the dataset into the target of the copy in progress; true
  // when a row was written.
  bool CopiaRegistro(TDataSet* DataSet);

  // Links and apportionments of a cost centre are removed with it, in its transaction
  // (set by the accounting-links module while it lives; the previous one runs first).
  std::function<void(TDataSet*)> AntesExcluir() const;
  void SetAntesExcluir(std::function<void(TDataSet*)> Value);

private:
  void CCustoBeforePost(TDataSet* DataSet);
  void CCustoBeforeDelete(TDataSet* DataSet);
  void CCustoNewRecord(TDataSet* DataSet);
  void CCustoCODCCUSTOValidate(const QString& Codigo);
  std::unique_ptr<TQXSCopyRecord> FCopia;
  int FColigadaOrigem = 0;
  int FColigadaDestino = 0;
  bool FSobrepoe = false;
};

// The shared module of the run (nullptr while no form holds it).
extern TRAdmCCusto* RAdmCCusto;

// Runs the delete as a trial inside a transaction (a savepoint when one is open) that is
// always rolled back; true when the database would have accepted it.
bool ExclusaoPermitida(TDatabase* Db, const QString& SQL, const QVariantList& Valores);
