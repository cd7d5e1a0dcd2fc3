#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include <vector>

class TDatabase;

// A node of the editable tree of one user's permissions: named children in
// insertion order, loaded on demand and saved when marked changed.
class TPermisList {
public:
  explicit TPermisList(TDatabase* Db = nullptr);
  virtual ~TPermisList();
  TPermisList(const TPermisList&) = delete;
  TPermisList& operator=(const TPermisList&) = delete;

  bool Carregado = false;
  bool Alterado = false;

  // Clears the children and Alterado; subclasses then read their children.
  virtual void Carrega();
  // Saves each child whose Alterado is set.
  virtual void Grava();

  void Limpa();
  // The child under the name, or nullptr.
  TPermisList* Busca(const QString& Nome) const;
  TPermisList* Item(int Indice) const;
  QString Nome(int Indice) const;
  int Count() const { return int(FFilhos.size()); }

protected:
  void Adiciona(const QString& Nome, std::unique_ptr<TPermisList> Objeto = {});
  TDatabase* FDb;

private:
  std::vector<std::pair<QString, std::unique_ptr<TPermisList>>> FFilhos;
};

// A company of a system for the edited user: access, report and supervisor flags and
// the user's profiles there (child names, in order).
class TPermisColigada : public TPermisList {
public:
  TPermisColigada(TDatabase* Db, int CodColigada, const QString& CodUsuario, const QString& CodSistema,
                  const QString& NomeColigada, bool Permitido, bool CriaRelat, bool Supervisor);

  int CodColigada() const { return FCodColigada; }
  const QString& NomeColigada() const { return FNomeColigada; }
  bool Permitido() const { return FPermitido; }
  bool CriaRelat() const { return FCriaRelat; }
  bool Supervisor() const { return FSupervisor; }
  void SetPermitido(bool Value);
  void SetCriaRelat(bool Value);
  void SetSupervisor(bool Value);
  // The profile codes (loaded first when needed); setting them marks the company changed.
  QStringList Perfis();
  void SetPerfis(const QStringList& Perfis);

  void Carrega() override;
  // Writes the company's access row and profiles in one transaction.
  void Grava() override;

private:
  int FCodColigada;
  QString FCodUsuario;
  QString FCodSistema;
  QString FNomeColigada;
  bool FPermitido;
  bool FCriaRelat;
  bool FSupervisor;
};

// A system: the companies the session user supervises in it.
class TPermisSistema : public TPermisList {
public:
  TPermisSistema(TDatabase* Db, const QString& CodUsuario, const QString& CodSistema, const QString& NomeSistema);
  const QString& CodSistema() const { return FCodSistema; }
  const QString& NomeSistema() const { return FNomeSistema; }
  TPermisColigada* Coligada(int Indice) const { return static_cast<TPermisColigada*>(Item(Indice)); }
  void Carrega() override;

private:
  QString FCodUsuario;
  QString FCodSistema;
  QString FNomeSistema;
};

// The user's permissions: one child per system the session user supervises somewhere.
class TPermisUsuario : public TPermisList {
public:
  TPermisUsuario(TDatabase* Db, const QString& CodUsuario);
  const QString& CodUsuario() const { return FCodUsuario; }
  TPermisSistema* Sistema(int Indice) const { return static_cast<TPermisSistema*>(Item(Indice)); }
  void Carrega() override;

private:
  QString FCodUsuario;
};

// Called after each copy with the source code and the target.
using TNotificaCopia = std::function<void(const QString& Origem, const QString& Destino)>;

// Copies and pours profiles and users, with the check values of the rows written.
class TCopyPermissions {
public:
  explicit TCopyPermissions(TDatabase* Db = nullptr);

  void CopiaPerfil(const QString& Origem, const QString& Novo, const TNotificaCopia& Notifica, const QString& Nome);
  // Destinos: one profile code a line.
  void CopiaPermissoesPerfil(const QString& Origem, const QString& Destinos, const TNotificaCopia& Notifica);
  // Senha: the new user's stored password value.
  void CopiaUsuario(const QString& Origem, const QString& Novo, const TNotificaCopia& Notifica, bool SoSistemaAtual,
                    const QString& Senha, const QString& Email, const QString& Nome);
  // Destinos: one user code a line. Without Adiciona the targets' permissions go first:
  // all of them, or with SoSistemaAtual those of the current system.
  void CopiaPermissoesUsuario(const QString& Origem, const QString& Destinos, const TNotificaCopia& Notifica,
                              bool Adiciona, bool SoSistemaAtual);
  void LimpaPermissoesPerfil(const QString& Perfil);
  void LimpaPermissoesUsuario(const QString& Usuario, bool SoSistemaAtual = false);
  // Kind: 1 user, 2 permission, 3 user profile, 4 profile, 5 menu right, 6 report level.
  void RecalculaControle(int Tipo, const QString& SQL, const QVariantList& Valores);
  void CopiaRegistros(const QString& Tabela, const QString& Chaves, const QVariantList& Valores, const QString& Campos,
                      const QString& SQL, const QVariantList& Parametros);

private:
  void CopiaDireitosPerfil(const QString& Origem, const QString& Destino);
  TDatabase* FDb;
};
