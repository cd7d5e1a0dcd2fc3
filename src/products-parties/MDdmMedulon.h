#pragma once
#include "ui/Forms.h"
#include <memory>

class TCustomLog;
class TDataSet;
class TQXSQuery;
class TUpdateSQL;

// The datasets of the module's small registries and logs: manufacturers, document messages,
// processing lots, the work-account invoice log, segments and motives; and the copy of
// messages and motives between companies. Created again at every company selection.
class TdmMedulon : public TDataModule {
  Q_OBJECT
public:
  explicit TdmMedulon(QObject* Owner = nullptr);
  ~TdmMedulon() override;

  TQXSQuery* TFab = nullptr;
  TQXSQuery* TMen = nullptr;
  TQXSQuery* TLoteProcBaixaAuto = nullptr;
  TQXSQuery* tLoteProcRefat = nullptr;
  TQXSQuery* TCttLog = nullptr;
  TQXSQuery* TSegm = nullptr;
  TQXSQuery* qMotivos = nullptr;
  TUpdateSQL* updMotivos = nullptr;

  // Copies between companies: each row goes whole or not at all; a row that fails is
  // counted and written in the table's log, and the copy goes on. The end warns when rows
  // failed and shows the log.
  void IniciaCopiaMen(int Origem, int Destino, bool Sobrescreve);
  void CopiaMen(const QString& CodMen);
  void CopiaTodasMen();
  void FinalizaCopiaMen();
  void IniciaCopiaMotivo(int Origem, int Destino, bool Sobrescreve);
  void CopiaMotivo(const QString& CodMotivo);
  void CopiaTodosMotivos();
  void FinalizaCopiaMotivo();
  // Rows that failed in the running copy.
  int ErrosCopia() const { return FErros; }

private:
  void TFabNewRecord(TDataSet* D);
  void TFabBeforePost(TDataSet* D);
  void TMenBeforePost(TDataSet* D);
  void TLoteProcNewRecord(TDataSet* D);
  void TLoteProcBeforeDelete(TDataSet* D);
  void IniciaCopia(int Origem, int Destino, bool Sobrescreve, const QString& Arquivo, const QString& Titulo);
  void CopiaLinha(const QString& Tabela, const QString& Chave, const QString& Codigo);
  void FinalizaCopia(const QString& Aviso);

  int FOrigem = 0;
  int FDestino = 0;
  bool FSobrescreve = false;
  int FErros = 0;
  std::unique_ptr<TCustomLog> FLog;
};

// The module of the current company; nullptr when none exists.
TdmMedulon* dmMedulon();
