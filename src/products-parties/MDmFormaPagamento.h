#pragma once
#include "db/DbTypes.h"
#include "ui/Forms.h"
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

class TDataSet;
class TQXSQuery;
class TUpdateSQL;

// The payment means of the current company (TFORMAPAGTO), kept in cached updates and
// written by the edit form's save; their default debit and credit lines (TFORMAPAGTOCONT)
// and the apportionment of those lines (TFORMAPAGTORAT), written as they are posted. A
// payment means is deleted with its lines and their apportionment in one transaction.
class TdmFormaPagamento : public TDataModule {
  Q_OBJECT
public:
  explicit TdmFormaPagamento(QObject* Owner = nullptr);
  ~TdmFormaPagamento() override;

  TQXSQuery* qFORMAPAGAMENTO = nullptr;
  TUpdateSQL* updFORMAPAGAMENTO = nullptr;
  TQXSQuery* qFormaPagtoContDeb = nullptr;
  TQXSQuery* qFormaPagtoContCred = nullptr;
  TQXSQuery* qFormaPagtoRat = nullptr;
  TQXSQuery* qREDECARTAO = nullptr;
  TQXSQuery* qCFO = nullptr;

  // The primitive types, code and text, in code order.
  static const QList<QPair<int, QString>>& TiposFormaPagamento();
  static QString NomeTipoFormaPagamento(int Tipo);

  // Opens the payment means of the current company.
  void Abre();
  // Reopens the lines and apportionment of the current payment means.
  void ReabreDetalhes();

private:
  void FormaPagamentoBeforePost(TDataSet* D);
  void FormaPagamentoUpdateRecord(TDataSet* D, TUpdateKind UpdateKind, TUpdateAction& UpdateAction);
  void FormaPagamentoAfterDelete();
  void LinhaNewRecord(TDataSet* D, int Tipo);
  void LinhaBeforeDelete(TDataSet* D);
  void ParametrosDetalhe(TQXSQuery* Q);
  int FExcluido = 0;
};

extern TdmFormaPagamento* dmFormaPagamento;
