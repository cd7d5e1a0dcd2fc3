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
  // The logged-in user's menu right for a right code and a right index. A service that
  // cannot answer denies.
  virtual bool TemPermissaoMenu(int Code, int Index);
  // The logged-in user's rights on a column: may view, may change. A service that cannot
  // answer denies both.
  virtual void PermissaoCampo(const QString& Tabela, const QString& Coluna, bool& PodeConsultar, bool& PodeAlterar);
};

// The service as it runs here: it keeps the session it was told and answers report
// levels, menu rights and column rights through the readers that the security module
// installs; a question without its reader is denied.
class TLocalPermission : public IPermission {
public:
  using TLevelReader = std::function<void(const QString& CodUsuario, const QString& CodSistema, int CodColigada,
                                          int GrupoRelat, int& Nivel1, int& Nivel2)>;

  using TMenuReader =
      std::function<bool(const QString& CodUsuario, const QString& CodSistema, int CodColigada, int Code, int Index)>;
  using TFieldReader =
      std::function<void(const QString& CodUsuario, const QString& CodSistema, int CodColigada, const QString& Tabela,
                         const QString& Coluna, bool& PodeConsultar, bool& PodeAlterar)>;

  void NivelGrupoRelatorio(int GrupoRelat, int& Nivel1, int& Nivel2) override;
  void NotifySession(const QString& CodUsuario, const QString& CodSistema, int CodColigada) override;
  bool TemPermissaoMenu(int Code, int Index) override;
  void PermissaoCampo(const QString& Tabela, const QString& Coluna, bool& PodeConsultar, bool& PodeAlterar) override;

  void SetLevelReader(TLevelReader Reader) { FLevelReader = std::move(Reader); }
  void SetMenuReader(TMenuReader Reader) { FMenuReader = std::move(Reader); }
  void SetFieldReader(TFieldReader Reader) { FFieldReader = std::move(Reader); }
  QString CodUsuario() const { return FCodUsuario; }
  QString CodSistema() const { return FCodSistema; }
  int CodColigada() const { return FCodColigada; }

private:
  void CheckUser() const;
  TLevelReader FLevelReader;
  TMenuReader FMenuReader;
  TFieldReader FFieldReader;
  QString FCodUsuario;
  QString FCodSistema;
  int FCodColigada = 0;
};

// Creates the service the frame holds for the run ("DIDerovad.Permission").
std::shared_ptr<IPermission> CreatePermissionService();
