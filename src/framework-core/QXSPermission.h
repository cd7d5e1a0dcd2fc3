#pragma once
#include <QtCore/QString>
#include <functional>
#include <memory>

// The permission service of the connection library: asked about the logged-in
// user's rights. Calls that fail raise an exception in the caller.
class IPermission {
public:
  virtual ~IPermission();
  // The logged-in user's two levels for a report group.
  virtual void NivelGrupoRelatorio(int GrupoRelat, int& Nivel1, int& Nivel2) = 0;
  // Told at the end of every login and at every company selection (company 0 too).
  virtual void NotifySession(const QString& CodUsuario, const QString& CodSistema, int CodColigada) = 0;
};

// The service as it runs here: it keeps the session it was told and answers report
// levels through a reader that the security module installs.
class TLocalPermission : public IPermission {
public:
  using TLevelReader = std::function<void(const QString& CodUsuario, const QString& CodSistema,
                                          int CodColigada, int GrupoRelat, int& Nivel1, int& Nivel2)>;

  void NivelGrupoRelatorio(int GrupoRelat, int& Nivel1, int& Nivel2) override;
  void NotifySession(const QString& CodUsuario, const QString& CodSistema, int CodColigada) override;

  void SetLevelReader(TLevelReader Reader) { FLevelReader = std::move(Reader); }
  QString CodUsuario() const { return FCodUsuario; }
  QString CodSistema() const { return FCodSistema; }
  int CodColigada() const { return FCodColigada; }

private:
  TLevelReader FLevelReader;
  QString FCodUsuario;
  QString FCodSistema;
  int FCodColigada = 0;
};

// Creates the service the frame holds for the run ("DIDerovad.Permission").
std::shared_ptr<IPermission> CreatePermissionService();
