#pragma once
#include "QXSTreeTimer.h"
#include "ui/Forms.h"
#include <QtCore/QString>
#include <memory>

class TDataSet;
class TField;
class TQXSQuery;
class TUpdateSQL;

// The payment conditions of the current company (TCPG) with the fixed grace days of each
// of their five instalment groups (TCPGDIASFIXOS, one query per group, held as cached
// changes). A condition and its grace days are saved together, in one transaction.
class TdmCondPagto : public TDataModule {
  Q_OBJECT
public:
  explicit TdmCondPagto(QObject* Owner = nullptr);
  ~TdmCondPagto() override;

  TQXSQuery* TCpg = nullptr;
  TQXSQuery* LookFormula = nullptr;
  TQXSQuery* qCarencia[5] = {};
  TUpdateSQL* uCarencia[5] = {};

  // The condition's rows and the grace days of its groups.
  void Abre();
  void Fecha();
  // The grace query of group N (1 to 5).
  TQXSQuery* Carencia(int N) const { return qCarencia[N - 1]; }

  void TCpgNewRecord(TDataSet* DataSet);
  void TCpgBeforePost(TDataSet* DataSet);
  void TCpgAfterPost(TDataSet* DataSet);
  void TCpgBeforeDelete(TDataSet* DataSet);
  void TCpgAfterDelete(TDataSet* DataSet);
  void TCpgAfterScroll(TDataSet* DataSet);
  void TCpgBeforeOpen(TDataSet* DataSet);
  void TCpgARREDDEZOUCENTChange(TField* Field);
  void LookFormulaBeforeOpen(TDataSet* DataSet);
  void qCarenciaNewRecord(TDataSet* DataSet);
  void qCarenciaBeforePost(TDataSet* DataSet);
  void qCarenciaBeforeEdit(TDataSet* DataSet);
  void qCarenciaBeforeOpen(TDataSet* DataSet);

  // Copy to another company: IniciaCopiaCPG, then CopiaTodasCPG or CopiaCPG and
  // TerminaCopiaCPG. Each condition goes with its grace days, all or nothing; a failing
  // one is counted and written to the log and the copy goes on; with Sobrepoe an existing
  // condition is overwritten, else it is left as it is. The warning and the log come at the end.
  void IniciaCopiaCPG(int Origem, int Destino, bool Sobrepoe);
  void CopiaTodasCPG();
  void CopiaCPG(const QString& CodCpg);
  void TerminaCopiaCPG();
  int ErrosCopia() const { return FErros; }
  // The copy's log file, under the program folder.
  static QString ArquivoLogCopia();

private:
  void AbreCarencias();
  void ValidaCondicao(TDataSet* D);
  void GravaCondicao();
  bool FPropagando = false;
  QString FCodExcluido;
  int FOrigem = 0;
  int FDestino = 0;
  bool FSobrepoe = false;
  int FErros = 0;
  std::unique_ptr<TCustomLog> FLog;
};

extern TdmCondPagto* dmCondPagto;
