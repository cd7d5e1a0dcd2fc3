#pragma once
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class TDataSet;
class TSelectionList;

// The objects the module's plug-in events hand to their commands, one class per event; the
// code that raises an event fills what its class carries.

class TPlgFormataAtendimentoWF : public QObject {
  Q_OBJECT

public:
  explicit TPlgFormataAtendimentoWF(QObject* Parent = nullptr) : QObject(Parent) {}
  int IdMov = 0;
  QVariant Texto;  // the request text; unset when created
};

class TPlgFatLot : public QObject {
  Q_OBJECT

public:
  explicit TPlgFatLot(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgGenerico : public QObject {
  Q_OBJECT

public:
  explicit TPlgGenerico(QObject* Parent = nullptr) : QObject(Parent) {}
  QVariant Valor;  // what the event hands over
  QVariant Resultado;  // the command's answer
  TDataSet* DataSet = nullptr;  // a dataset of the moment
  QStringList Lista;  // lines "NAME=value", where the event hands them over
};

class TPlgCodigoBarra : public QObject {
  Q_OBJECT

public:
  explicit TPlgCodigoBarra(QObject* Parent = nullptr) : QObject(Parent) {}
  QString Codigo;  // the code read
  TDataSet* DataSet = nullptr;  // the work table of the reads (not owned)
  QString CodTmv;  // the movement's type
};

class TPlgListaMovimento : public QObject {
  Q_OBJECT

public:
  explicit TPlgListaMovimento(QObject* Parent = nullptr) : QObject(Parent) {}
  QString CodTmv;  // the movements' type
  TSelectionList* Selecao = nullptr;  // their IDMOVs (not owned)
};

class TPlgBeforePrintMovimento : public TPlgListaMovimento {
  Q_OBJECT

public:
  explicit TPlgBeforePrintMovimento(QObject* Parent = nullptr) : TPlgListaMovimento(Parent) {}
  bool Imprime = false;  // false: a preview
  QVariant IdRelatorio;  // the chosen report
};

class TPlgMovimento : public QObject {
  Q_OBJECT

public:
  explicit TPlgMovimento(QObject* Parent = nullptr) : QObject(Parent) {}
  QVariant IdMov;  // the movement
};

class TPlgReabreMovimentoOrigem : public TPlgMovimento {
  Q_OBJECT

public:
  explicit TPlgReabreMovimentoOrigem(QObject* Parent = nullptr) : TPlgMovimento(Parent) {}
  bool Reabre = true;  // false: the origins are not reopened
};

class TPlgDSMovimento : public QObject {
  Q_OBJECT

public:
  explicit TPlgDSMovimento(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgCotacaoMovimento : public QObject {
  Q_OBJECT

public:
  explicit TPlgCotacaoMovimento(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgMovContrato : public TPlgMovimento {
  Q_OBJECT

public:
  explicit TPlgMovContrato(QObject* Parent = nullptr) : TPlgMovimento(Parent) {}
};

class TPlgCustoPRC : public QObject {
  Q_OBJECT

public:
  explicit TPlgCustoPRC(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TMDPlgImprimeCupomFiscal : public TPlgListaMovimento {
  Q_OBJECT

public:
  explicit TMDPlgImprimeCupomFiscal(QObject* Parent = nullptr) : TPlgListaMovimento(Parent) {}
};

class TPlgLocalizaDadosMov : public QObject {
  Q_OBJECT

public:
  explicit TPlgLocalizaDadosMov(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgCancelMov : public QObject {
  Q_OBJECT

public:
  explicit TPlgCancelMov(QObject* Parent = nullptr) : QObject(Parent) {}
  int IdMov = 0;
  QDateTime DataCancelamento;
  QString CodTmv;
  QString Motivo;
};

class TPlgParamsLookTMovRelac : public QObject {
  Q_OBJECT

public:
  explicit TPlgParamsLookTMovRelac(QObject* Parent = nullptr) : QObject(Parent) {}
  TDataSet* Query = nullptr;  // the query of related movements
  int CodFilial = 0;
  int IdMov = 0;
  QString CodTmv;
};

class TPlgHabilitaFaturamento : public QObject {
  Q_OBJECT

public:
  explicit TPlgHabilitaFaturamento(QObject* Parent = nullptr) : QObject(Parent) {}
};

// The pending changes of a movement about to be saved: table name and dataset, in order.
class TPlgLogMov : public QObject {
  Q_OBJECT

public:
  explicit TPlgLogMov(QObject* Parent = nullptr) : QObject(Parent) {}
  int IdMov = 0;
  QList<QPair<QString, TDataSet*>> Tabelas;
};

class TPlgItem : public QObject {
  Q_OBJECT

public:
  explicit TPlgItem(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgCotacaoItemMovimento : public TPlgItem {
  Q_OBJECT

public:
  explicit TPlgCotacaoItemMovimento(QObject* Parent = nullptr) : TPlgItem(Parent) {}
};

class TPlgEventoContabil : public QObject {
  Q_OBJECT

public:
  explicit TPlgEventoContabil(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgOnBeforeExcluiMovimento : public QObject {
  Q_OBJECT

public:
  explicit TPlgOnBeforeExcluiMovimento(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgCreateDmMov : public QObject {
  Q_OBJECT

public:
  explicit TPlgCreateDmMov(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgOrcamentoCotacao : public QObject {
  Q_OBJECT

public:
  explicit TPlgOrcamentoCotacao(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgUltimoPrecoCotacao : public QObject {
  Q_OBJECT

public:
  explicit TPlgUltimoPrecoCotacao(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgNumeroSerie : public QObject {
  Q_OBJECT

public:
  explicit TPlgNumeroSerie(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgRateioContrato : public QObject {
  Q_OBJECT

public:
  explicit TPlgRateioContrato(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgSelecionaMov : public QObject {
  Q_OBJECT

public:
  explicit TPlgSelecionaMov(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgConsisteVinculoDinheiro : public QObject {
  Q_OBJECT

public:
  explicit TPlgConsisteVinculoDinheiro(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgSetCampoNaoCopiar : public QObject {
  Q_OBJECT

public:
  explicit TPlgSetCampoNaoCopiar(QObject* Parent = nullptr) : QObject(Parent) {}
};

class TPlgBaixaSaldoOrcamentario : public QObject {
  Q_OBJECT

public:
  explicit TPlgBaixaSaldoOrcamentario(QObject* Parent = nullptr) : QObject(Parent) {}
  int IdMov = 0;
  int NSeqItmMov = 0;
  double Valor = 0;  // the item's budget value
  double NovoValor = 0;  // the command's value, 0 when it sets none
};
