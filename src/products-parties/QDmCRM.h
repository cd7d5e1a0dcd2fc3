#pragma once
#include "ui/Forms.h"

class TDataSet;
class TDataSource;
class TQXSQuery;
class TUpdateSQL;

// Customer service records of the current company (ZATENDIMENTOS), the customers and
// service types they name, and the picture attachments of the current record (ZCRMANEXO).
// Only the user who created a record may change or delete it. Created at every company
// selection.
class TdmCRM : public TDataModule {
  Q_OBJECT
public:
  explicit TdmCRM(QObject* Owner = nullptr);
  ~TdmCRM() override;

  TQXSQuery* qAtendimento = nullptr;
  TUpdateSQL* updAtendimento = nullptr;
  TDataSource* dsAtendimento = nullptr;
  TQXSQuery* Lookcfo = nullptr;
  TQXSQuery* LookTIPO = nullptr;
  TQXSQuery* qAnexo = nullptr;
  TUpdateSQL* updAnexo = nullptr;

  // The base statement of the records' list.
  static QString SQLBase();
  // The records again under the base statement followed by Condicao (" AND ...", or empty).
  void FiltraAtendimentos(const QString& Condicao);
  // The attachments of the current record, read again.
  void ReabreAnexos();

private:
  void AtendimentoNovo(TDataSet* D);
  void AtendimentoAntesDeGravar(TDataSet* D);
  void AtendimentoAntesDeExcluir(TDataSet* D);
  void AnexoNovo(TDataSet* D);
};

extern TdmCRM* dmCRM;
