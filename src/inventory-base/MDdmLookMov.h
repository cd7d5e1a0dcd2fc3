#pragma once
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>

class TClientDataSet;
class TDataSet;
class TDatabase;
class TDataSetProvider;
class TMovLookupCalcServices;
class TQXSADOConnection;
class TQXSADOQuery;
class TQXSQuery;

// The lookup lists of the movement edit and filter forms: client datasets fed through a
// provider from a query on the data module's own connection, fetched whole and kept in
// memory, and fixed code lists.
class TdmLookMov : public TDataModule {
  Q_OBJECT
public:
  explicit TdmLookMov(QObject* Owner = nullptr);
  ~TdmLookMov() override;

  TQXSADOConnection* conLookMov() const { return FConexao; }
  TMovLookupCalcServices* Servicos() const { return FServicos.get(); }
  // The client dataset, query or fixed list of that name; nullptr when none.
  TClientDataSet* Lista(const QString& Nome) const;
  TQXSADOQuery* Query(const QString& Nome) const;
  TQXSQuery* QueryPrincipal(const QString& Nome) const;
  // Opens a field-value list of QueryPrincipal that is closed on the rows it read at its last
  // opening, without reading them again, while those rows hold (the same statement and key on
  // the same database, connected since, and no write through the system since that may have
  // changed their table); false, the list left as it is, otherwise.
  bool AbreValores(TDataSet* DataSet);

  // Types above TipoMinimo whose code is LIKE Tipo and that the user may consult.
  void AbreLookTmv(const QString& TipoMinimo, const QString& Tipo, const QString& Usuario);

private:
  TClientDataSet* NovaLookup(const QString& Nome, const QString& SQL, const QStringList& Parametros);
  TClientDataSet* NovaLista(const QString& Nome, const char* Linhas);
  void cdsLookupBeforeOpen(TClientDataSet* DataSet);
  void provLookTMovRelacBeforeGetRecords();
  void AtribuiRelac();

  TQXSADOConnection* FConexao = nullptr;
  TDatabase* FAdotada = nullptr;  // the main database, when the context has no connection text
  std::unique_ptr<TMovLookupCalcServices> FServicos;
  QHash<QString, TClientDataSet*> FListas;
  QHash<QString, TQXSADOQuery*> FQueries;
  QHash<QString, TQXSQuery*> FQueriesPrincipais;
  QHash<QString, TDataSetProvider*> FProvedores;
  QList<QPair<QString, QVariant>> FRelacValores;
};

// The module of the current company; nullptr when none exists.
TdmLookMov* dmLookMov();
