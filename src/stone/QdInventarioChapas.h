#pragma once
#include "ui/Forms.h"
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

class TQXSProgress;
class TQXSQuery;
class TUpdateSQL;

// One slab of an adjustment item: its lot and quantity.
struct TChapaInventario {
  int IdLote = 0;
  double Quantidade = 0;
};
// One item of an adjustment movement: a product with its slabs.
struct TItemInventario {
  int NSeqItmMov = 0;
  int IdPrd = 0;
  QList<TChapaInventario> Chapas;
  double Quantidade() const;
};

// The adjustment movement request ("MovMovimento") of a slab count: the header, then every
// item, then every slab; the entry's items cost 0, the exit's 1. Values escaped.
QString RequisicaoInventario(int CodColigada, const QString& CodUsuario, const QString& CodTmv, int CodFilial,
                             const QString& CodLoc, const QList<TItemInventario>& Itens, bool Saida, const QDate& Hoje);

// The stock list of a count: the newest lot of each slab number with a balance at the
// branch and location. Parameters CODCOLIGADA, FILIAL, CODLOC.
QString SqlEstoqueInventario();

// The closing of one count: the slabs read without balance enter, the slabs with balance
// not read leave; both movements and the closing mark are stored together or not at all.
class TEncerramentoInventario {
public:
  TEncerramentoInventario(int CodColigada, const QString& CodInventario, const QString& CodUsuario);

  int CodColigada;
  QString CodInventario, CodUsuario;
  int CodFilial = 0;
  QString CodLoc;
  QString TipoEntrada, TipoSaida;
  QList<TItemInventario> Entradas, Saidas;
  QString LogEntradas, LogSaidas;
  QString IdMovEntrada, IdMovSaida;

  // The adjustment types of the company; both are required.
  void LeTipos();
  // The items of each movement, the progress (may be null) advanced per product.
  void ApuraEntradas(TQXSProgress* Progresso);
  void ApuraSaidas(TQXSProgress* Progresso);
  // Stores the movements and closes the count in one transaction; a refusal raises "Ws" +
  // the store's answer and leaves nothing written.
  void Grava();
  // Writes both logs in the program's folder and opens them in the text viewer.
  void GravaLogs() const;

private:
  double Saldo(int IdLote) const;
};

// "Inventário de Chapas": the counts of the company (cached updates applied at each post and
// delete), the items of the current count, its reads and the stock of its branch and location.
class TdmInventarioChapas : public TDataModule {
  Q_OBJECT
public:
  explicit TdmInventarioChapas(QObject* Owner = nullptr);
  ~TdmInventarioChapas() override;

  TQXSQuery* qInventario = nullptr;
  TUpdateSQL* updInventario = nullptr;
  TQXSQuery* qItens = nullptr;
  TQXSQuery* qLidas = nullptr;
  TQXSQuery* qEstoque = nullptr;

  void Abre();
  // Reopen the reads and the stock of the current count.
  void AtualizaLidas();
  void AtualizaEstoque();
};

extern TdmInventarioChapas* dmInventarioChapas;
// The shared data module, made when absent (owned by Owner).
TdmInventarioChapas* GaranteInventarioChapas(QObject* Owner);
