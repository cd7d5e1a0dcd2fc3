#pragma once
#include "ui/Forms.h"
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>

class TDataSet;
class TQXSQuery;
class TQXSUpdateSQL;
class TQXSWorkTable;

// The data module behind the user and profile registries: users, access profiles
// with their report-group levels and field restrictions, the users' restriction
// filters, and the registry of data sets that describe the tables a restriction
// filter may name. One instance lives from the first login to the end of the run.
class TdmSecurity : public TDataModule {
  Q_OBJECT
public:
  explicit TdmSecurity(QObject* Owner = nullptr);
  ~TdmSecurity() override;

  TQXSQuery* Perfil;
  TQXSUpdateSQL* updPerfil;
  TQXSQuery* PermissRel;
  TQXSUpdateSQL* updPermissRel;
  TQXSQuery* LookGrupoRel;
  TQXSQuery* RestricoesCampos;
  TQXSQuery* Usuario;
  TQXSUpdateSQL* updUsuario;
  TQXSQuery* LookAcesso;
  TQXSQuery* FiltroUsr;
  TQXSUpdateSQL* updFiltroUsr;
  TQXSQuery* LookFiltro;
  TQXSQuery* LookFiltroPorTab;
  TQXSWorkTable* LookTabFiltro;
  TQXSQuery* LookColigada;

  // The new password typed for the current user row; cleared after a post, a cancel
  // and every scroll.
  QString NovaSenha;

  // Data sets registered by table name (letter case ignored); the first registration
  // of a name stays. Removing a name that is not registered raises.
  TDataSet* FindDataSet(const QString& Tabela) const;
  void AddDataSet(const QString& Tabela, TDataSet* DataSet);
  void RemoveDataSet(const QString& Tabela);
  QStringList Tabelas() const;

  // The users' and profiles' statements narrowed by a list filter's condition (empty:
  // every row); the sort order is kept and the data set reopened.
  void FiltraUsuarios(const QString& Condicao);
  void FiltraPerfis(const QString& Condicao);

  // Writes the pending changes of Perfil and, in the same transaction, the work of
  // Junto (the profile's rights); a failure leaves the database and the pending
  // changes as they were.
  void GravaPerfil(const std::function<void()>& Junto = {});
  // Writes the pending changes of Usuario (after its post) and of its restriction
  // filters with the work of Junto in one transaction.
  void GravaUsuario(const std::function<void()>& Junto = {});
  // Drops the user's restriction-filter changes that were not written.
  void DesfazUsuario();

private:
  void InstalaRegras();
  void UsuarioBeforePost();
  void ExcluiUsuario();
  void ExcluiPerfil();
  void FiltroUsrBeforeOpen();
  void AbreTabFiltro();
  void Grava(TQXSQuery* DataSet, const std::function<void()>& Junto);

  QList<QPair<QString, QPointer<TDataSet>>> FDataSets;
  QString FTextoFiltroUsr;
  QString FTextoUsuario;
  // e-mails of posted users that their person records take when the users are written
  QList<QVariantList> FEmailsPessoa;
};

// The module's instance (nullptr until the session creates it).
extern TdmSecurity* dmSecurity;
// Creates the instance, owned by the application, when there is none yet.
TdmSecurity* CriaDmSecurity();
