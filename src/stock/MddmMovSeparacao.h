#pragma once
#include "core/Exception.h"
#include "ui/Forms.h"
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <vector>

class TClientDataSet;
class TDataSet;
class TTMV;

// A refusal of the order picking.
class ESeparacaoError : public Exception {
public:
  using Exception::Exception;
};

// One picking row: a movement item, one lot of it or one grid item of it.
struct TSepItem {
  int IdMov = 0;
  int NSeq = 0;
  int IdPrd = 0;
  QString CodigoPrd;
  QString DescricaoPrd;
  QString Unidade;
  double QtdReceber = 0;
  double QtdSeparada = 0;
  double QtdLote = 0;
  QString CampoLivre1;
  QString NumLote;
  int IdLote = 0;
  QString CodigoGRD;
  int idGrd = 0;
  QString NomeGrade;
  QString NomeItemGrade;
  QString CodigoAuxiliar;
};

// What a code read decoded.
struct TSepLeitura {
  QString Produto;  // the product's name
  QString ItemGrade;  // the grid item code, when the code carried one
  QString Lote;  // the lot number, when the code carried one
};

// Order picking of one movement: the picking rows in cdsItmMovSep, the code reads that add
// to them, and the writes of the quantities picked and of the picking status.
class TdmMovSeparacao : public TDataModule {
  Q_OBJECT
public:
  explicit TdmMovSeparacao(QObject* Owner = nullptr);
  ~TdmMovSeparacao() override;

  TClientDataSet* cdsItmMovSep = nullptr;

  // Keeps the header (current row: the movement) and items, validates and builds the rows.
  void PreparaSeparacao(TDataSet* Cabecalho, TDataSet* Itens);
  TSepLeitura AumentaQtdSeparada(const QString& Codigo, double Quantidade);
  void SalvaSeparacao();
  void FinalizaSeparacao();
  void FechaSeparacao();
  void DesfazSeparacao();

  int IdMov() const { return FIdMov; }
  TTMV* Tmv() const { return FTmv; }
  QString CodTmv() const { return FCodTmv; }
  // The movement's header values shown by the form.
  QString NumeroMov, CliFor, Serie, CodLoc;
  QDateTime DataEmissao;
  int CodFilial = 0;
  // Position and length of the lot and grid item parts of a code (position below 1: none).
  int PosLote = 0, TamLote = 0, PosGrade = 0, TamGrade = 0;
  // Installations that pick by the lot's free field mark it in the machine's registry
  // (Software\TRIVAX\Separacao, value "OrdenaPorCampoLivre" = "1"); the rows then follow
  // that field instead of the product code.
  static bool OrdenaPorCampoLivre();

private:
  void ValidaMovimentoSeparacao(const QString& Status, const QString& StatusSeparacao);
  std::vector<TSepItem> MontaItens();
  void AcrescentaLinha(const TSepItem& Item);
  void Reabre(TDataSet* D);
  TDataSet* FCabecalho = nullptr;
  TDataSet* FItens = nullptr;
  TTMV* FTmv = nullptr;
  QString FCodTmv;
  int FIdMov = 0;
};
