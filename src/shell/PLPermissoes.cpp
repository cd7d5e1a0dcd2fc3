// The editable tree of a user's permissions, and the copies of profiles and users.
#include "PLPermissoes.h"
#include "PLmPlenorb.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "QXSCrypto.h"
#include "QXSData.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

namespace {

// Loads and saves which systems, companies and profiles a user may use, and copies such rights
// between profiles or users. The tree runs from user to system to company to profile codes; the
// root reads its systems when built, while a system needs its own Carrega before its companies
// exist, and a company reads its profiles when first asked. What appears is bounded by what the
// session user supervises, and the flags shown belong to the edited user. Edits mark a company
// changed, and its Grava rewrites the access row and profile rows together. The copier pours rows
// table by table, replacing the owner's code, and then recalculates CONTROLE on the tables that
// have a check value.
TDatabase* PermBanco(TDatabase* Db)
{
  ResolveDatabase(Db);
  return Db;
}

QString PermTexto(TDataSet* D, const char* Campo) { return D->FieldByName(QString::fromLatin1(Campo))->AsString(); }

// Splits on runs of line breaks and trims each piece, so blank lines never become codes: "A", an
// empty line and " B " on three lines give A and B. Repeated codes are kept.
QStringList PermLinhas(const QString& Texto)
{
  QStringList out;
  for (const QString& l : Texto.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
    if (!l.trimmed().isEmpty())
      out << l.trimmed();
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TPermisList

TPermisList::TPermisList(TDatabase* Db) : FDb(PermBanco(Db)) {}

TPermisList::~TPermisList() = default;

// Subclasses call this before reading their children, so a reload starts from an empty list and
// drops unsaved edits below this node. Carregado is left for the subclass to set once its query
// has finished.
void TPermisList::Carrega()
{
  Limpa();
  Alterado = false;
}

// Looks at direct children only, and a mark is not passed up to the parent: saving from the root
// reaches a changed company only if its system is marked too. Children that are a bare name, such
// as profile codes, hold no object and are skipped.
void TPermisList::Grava()
{
  for (auto& f : FFilhos)
    if (f.second && f.second->Alterado)
      f.second->Grava();
}

// Destroys the child objects with their whole subtrees, so pointers obtained earlier from Busca or
// Item must not be used afterwards.
void TPermisList::Limpa() { FFilhos.clear(); }

// Linear search with exact, case-sensitive comparison; with duplicate names the first one added
// wins. A null result can also mean that the name exists but has no object, as with the profiles
// of a company.
TPermisList* TPermisList::Busca(const QString& Nome) const
{
  for (const auto& f : FFilhos)
    if (f.first == Nome)
      return f.second.get();
  return nullptr;
}

// A negative index turns into a huge size_t, so at() throws std::out_of_range for it just as for
// one past the end.
TPermisList* TPermisList::Item(int Indice) const { return FFilhos.at(size_t(Indice)).second.get(); }

QString TPermisList::Nome(int Indice) const { return FFilhos.at(size_t(Indice)).first; }

// Takes ownership of the object and does not look for an existing child of that name. Without an
// object the entry is only a name, which is how profile codes are held.
void TPermisList::Adiciona(const QString& Nome, std::unique_ptr<TPermisList> Objeto)
{
  FFilhos.emplace_back(Nome, std::move(Objeto));
}

// ---------------------------------------------------------------------------------------
// The user, its systems and companies

TPermisUsuario::TPermisUsuario(TDatabase* Db, const QString& CodUsuario) : TPermisList(Db), FCodUsuario(CodUsuario)
{
  // Inside a constructor the virtual call resolves to this class's own Carrega, so a class derived
  // from this one would not have its override run here.
  Carrega();
}

// The query is bound to the session user, while FCodUsuario, the user being edited, is merely
// handed down to the systems. The join leaves out permissions whose system has no GSISTEMA row.
void TPermisUsuario::Carrega()
{
  TPermisList::Carrega();
  // the systems in which the session user supervises some company
  ForEachSQLRecordDB(FDb,
                     QStringLiteral("SELECT DISTINCT P.CODSISTEMA, S.NOMESISTEMA FROM GPERMIS P, GSISTEMA S "
                                    "WHERE P.CODUSUARIO = :1 AND P.SUPERVISOR = 1 AND S.CODSISTEMA = P.CODSISTEMA "
                                    "ORDER BY S.NOMESISTEMA"),
                     {QXSApplication()->GetCodUsuario()}, [&](TDataSet* D) {
                       const QString sistema = PermTexto(D, "CODSISTEMA");
                       Adiciona(sistema, std::make_unique<TPermisSistema>(FDb, FCodUsuario, sistema,
                                                                          PermTexto(D, "NOMESISTEMA")));
                     });
  Carregado = true;
}

TPermisSistema::TPermisSistema(TDatabase* Db, const QString& CodUsuario, const QString& CodSistema,
                               const QString& NomeSistema)
    : TPermisList(Db), FCodUsuario(CodUsuario), FCodSistema(CodSistema), FNomeSistema(NomeSistema)
{}

// Merges two queries: the edited user's flags by company, and the companies the session user
// supervises. If the edited user has rows for companies 1 and 2 and the session user supervises 1
// and 3, the children are "1" with its flags and "3" without access; 2 does not appear.
void TPermisSistema::Carrega()
{
  TPermisList::Carrega();
  struct TLinha {
    bool Supervisor, CriaRelat;
  };
  // Read up front and keyed by company code, so that the second query finds the flags in memory
  // instead of asking the database once per company.
  QHash<int, TLinha> doUsuario;
  ForEachSQLRecordDB(FDb,
                     QStringLiteral("SELECT CODCOLIGADA, SUPERVISOR, CRIARELAT FROM GPERMIS WHERE CODUSUARIO = :1 AND "
                                    "CODSISTEMA = :2"),
                     {FCodUsuario, FCodSistema}, [&](TDataSet* D) {
                       doUsuario.insert(D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                                        {D->FieldByName(QStringLiteral("SUPERVISOR"))->AsInteger() == 1,
                                         D->FieldByName(QStringLiteral("CRIARELAT"))->AsInteger() == 1});
                     });
  // only the companies the session user supervises in this system
  ForEachSQLRecordDB(FDb,
                     QStringLiteral("SELECT P.CODCOLIGADA, C.NOMEFANTASIA FROM GPERMIS P, GCOLIGADA C "
                                    "WHERE P.CODUSUARIO = :1 AND P.CODSISTEMA = :2 AND P.SUPERVISOR = 1 "
                                    "AND C.CODCOLIGADA = P.CODCOLIGADA ORDER BY P.CODCOLIGADA"),
                     {QXSApplication()->GetCodUsuario(), FCodSistema}, [&](TDataSet* D) {
                       const int coligada = D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
                       const auto l = doUsuario.constFind(coligada);
                       // A missing row means no access to the company. It also guards the
                       // iterator: l is dereferenced only after tem has been found true.
                       const bool tem = l != doUsuario.constEnd();
                       Adiciona(QString::number(coligada),
                                std::make_unique<TPermisColigada>(FDb, coligada, FCodUsuario, FCodSistema,
                                                                  PermTexto(D, "NOMEFANTASIA"), tem,
                                                                  tem && l->CriaRelat, tem && l->Supervisor));
                     });
  Carregado = true;
}

TPermisColigada::TPermisColigada(TDatabase* Db, int CodColigada, const QString& CodUsuario, const QString& CodSistema,
                                 const QString& NomeColigada, bool Permitido, bool CriaRelat, bool Supervisor)
    : TPermisList(Db), FCodColigada(CodColigada), FCodUsuario(CodUsuario), FCodSistema(CodSistema),
      FNomeColigada(NomeColigada), FPermitido(Permitido), FCriaRelat(CriaRelat), FSupervisor(Supervisor)
{}

// The mark is only ever raised here: switching the value and then switching it back leaves the
// company marked, and it will be written on saving. The other two flag setters work the same way.
void TPermisColigada::SetPermitido(bool Value)
{
  if (Value != FPermitido)
    Alterado = true;
  FPermitido = Value;
}

void TPermisColigada::SetCriaRelat(bool Value)
{
  if (Value != FCriaRelat)
    Alterado = true;
  FCriaRelat = Value;
}

void TPermisColigada::SetSupervisor(bool Value)
{
  if (Value != FSupervisor)
    Alterado = true;
  FSupervisor = Value;
}

// Reads the profile codes only; the three flags keep the values given by the constructor or the
// setters. INDICE decides the order, which Perfis returns and Grava writes back.
void TPermisColigada::Carrega()
{
  TPermisList::Carrega();
  ForEachSQLRecordDB(FDb,
                     QStringLiteral("SELECT * FROM GUSRPERFIL WHERE CODUSUARIO = :1 AND CODSISTEMA = :2 AND "
                                    "CODCOLIGADA = :3 ORDER BY INDICE"),
                     {FCodUsuario, FCodSistema, FCodColigada},
                     [&](TDataSet* D) { Adiciona(PermTexto(D, "CODPERFIL")); });
  Carregado = true;
}

QStringList TPermisColigada::Perfis()
{
  if (!Carregado) {
    // Carrega clears Alterado, so the mark is put aside and restored. Otherwise changing a flag
    // and then merely reading the profiles would make the parent's Grava skip this company.
    const bool alterado = Alterado;
    Carrega();
    Alterado = alterado;
  }
  QStringList out;
  for (int i = 0; i < Count(); ++i)
    out << Nome(i);
  return out;
}

// Replaces the whole list and keeps the given order, which becomes INDICE on saving. The company
// is marked changed even when the new list equals the old one.
void TPermisColigada::SetPerfis(const QStringList& Perfis)
{
  Limpa();
  for (const QString& p : Perfis)
    Adiciona(p);
  // Without this, the next call of Perfis would load from the database and discard the list just
  // set.
  Carregado = true;
  Alterado = true;
}

// Deletes the profile rows and writes them again, then inserts, updates or deletes the access row
// according to FPermitido. With access withdrawn the profiles are not rewritten, even if the list
// still holds codes.
void TPermisColigada::Grava()
{
  // Must come before the DELETE: if the profiles were not loaded yet, this reads them from the
  // very rows about to be removed. A company where only a flag was changed would otherwise lose
  // its profiles.
  const QStringList perfis = Perfis();
  EmTransacao(FDb, [&] {
    const QVariantList chave = {FCodSistema, FCodColigada, FCodUsuario};
    ExecSQLCommandDB(FDb,
                     QStringLiteral("DELETE FROM GUSRPERFIL WHERE CODSISTEMA = :1 AND CODCOLIGADA = :2 AND "
                                    "CODUSUARIO = :3"),
                     chave);
    auto p = OpenSQLQueryDB(FDb,
                            QStringLiteral("SELECT * FROM GPERMIS(NOLOCK) WHERE CODSISTEMA = :1 AND CODCOLIGADA = :2 "
                                           "AND CODUSUARIO = :3"),
                            chave, true);
    if (FPermitido) {
      // An existing row is edited rather than replaced, so columns not set here keep their values.
      if (p->IsEmpty()) {
        p->Append();
        p->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(FCodColigada);
        p->FieldByName(QStringLiteral("CODUSUARIO"))->SetAsString(FCodUsuario);
        p->FieldByName(QStringLiteral("CODSISTEMA"))->SetAsString(FCodSistema);
      } else {
        p->Edit();
      }
      p->FieldByName(QStringLiteral("SUPERVISOR"))->SetAsInteger(FSupervisor ? 1 : 0);
      p->FieldByName(QStringLiteral("CRIARELAT"))->SetAsInteger(FCriaRelat ? 1 : 0);
      // The check value function receives the dataset itself, so this goes after the other fields
      // are set and before Post; a field changed later would not be reflected in it.
      p->FieldByName(QStringLiteral("CONTROLE"))->SetAsInteger(ControlePermis(p.get()));
      p->Post();
      // The condition that is never true gives an empty dataset with the table's columns, used
      // just to append rows.
      auto u = OpenSQLQueryDB(FDb, QStringLiteral("SELECT * FROM GUSRPERFIL WHERE 1 = 0"), {}, true);
      for (int i = 0; i < perfis.size(); ++i) {
        u->Append();
        u->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(FCodColigada);
        u->FieldByName(QStringLiteral("CODUSUARIO"))->SetAsString(FCodUsuario);
        u->FieldByName(QStringLiteral("CODSISTEMA"))->SetAsString(FCodSistema);
        u->FieldByName(QStringLiteral("CODPERFIL"))->SetAsString(perfis[i]);
        // A provisional number that keeps the order within this company: three profiles get 0, 1
        // and 2. The renumbering at the end of the transaction sets the final values.
        u->FieldByName(QStringLiteral("INDICE"))->SetAsInteger(i);
        u->FieldByName(QStringLiteral("CONTROLE"))->SetAsInteger(ControleUsrPerfil(u.get()));
        u->Post();
      }
    } else if (!p->IsEmpty()) {
      // The agenda and appointment rows of the same system, company and user go before the access
      // row. The profile rows are already gone through the DELETE above.
      for (const char* t : {"GAGENDA", "GCOMPROMISSO", "GPERMIS"})
        ExecSQLCommandDB(FDb,
                         QStringLiteral("DELETE FROM %1 WHERE CODSISTEMA = :1 AND CODCOLIGADA = :2 AND CODUSUARIO = :3")
                             .arg(QLatin1String(t)),
                         chave);
    }
    // a user's profiles are numbered 1..n across companies and systems
    RenumeraPerfisUsuario(FDb, FCodUsuario);
  });
  // Reached only when the transaction returns normally; if it throws, the company stays marked and
  // can be saved again.
  Alterado = false;
}

// ---------------------------------------------------------------------------------------
// Copies

TCopyPermissions::TCopyPermissions(TDatabase* Db) : FDb(PermBanco(Db)) {}

// SQL picks the source rows and Tabela receives the copies. Campos and Valores pair up by
// position: each listed field takes the given value instead of the source's. No source rows means
// nothing is done and no error is raised. CONTROLE is not recalculated here, so callers follow
// with RecalculaControle where the table has a check value.
void TCopyPermissions::CopiaRegistros(const QString& Tabela, const QString& Chaves, const QVariantList& Valores,
                                      const QString& Campos, const QString& SQL, const QVariantList& Parametros)
{
  auto q = OpenSQLQueryDB(FDb, SQL, Parametros);
  if (q->IsEmpty())
    return;
  TQXSCopyRecord copia(q.get(), Chaves, Tabela, FDb);
  for (q->First(); !q->Eof(); q->Next())
    copia.CopyRecord(Campos, Valores, true);
}

// Rewrites CONTROLE row by row from the stored contents. The query must return the columns the
// check function reads, which is why callers select whole rows.
void TCopyPermissions::RecalculaControle(int Tipo, const QString& SQL, const QVariantList& Valores)
{
  // Indexed by Tipo - 1, so the order is part of the contract: Tipo 5 takes index 4,
  // ControleAutzMenu. A new kind needs both an entry here and a higher upper limit below; a number
  // outside the range returns without touching any row.
  static std::int16_t (*const kControles[])(TDataSet*) = {&ControleUsuario, &ControlePermis,   &ControleUsrPerfil,
                                                          &ControlePerfil,  &ControleAutzMenu, &ControlePermisRel};
  if (Tipo < 1 || Tipo > 6)
    return;
  auto q = OpenSQLQueryDB(FDb, SQL, Valores, true);
  for (q->First(); !q->Eof(); q->Next()) {
    q->Edit();
    q->FieldByName(QStringLiteral("CONTROLE"))->SetAsInteger(kControles[Tipo - 1](q.get()));
    q->Post();
  }
}

// Covers the current system only and opens no transaction, since both callers already run inside
// one. GAUTZTAB has no kind in RecalculaControle, so just the menu and report rows are
// recalculated, selected by the target's code after their copy.
void TCopyPermissions::CopiaDireitosPerfil(const QString& Origem, const QString& Destino)
{
  const QString sistema = QXSApplication()->GetCodSistema();
  const QVariantList origem = {sistema, Origem};
  const QVariantList destino = {sistema, Destino};
  CopiaRegistros(QStringLiteral("GAUTZTAB"), QStringLiteral("CODSISTEMA;CODPERFIL;TABELA;COLUNA"), {Destino},
                 QStringLiteral("CODPERFIL"),
                 QStringLiteral("SELECT * FROM GAUTZTAB(NOLOCK) WHERE CODSISTEMA = :1 AND CODPERFIL = :2"), origem);
  CopiaRegistros(QStringLiteral("GAUTZMENU"), QStringLiteral("CODPERFIL;CODSISTEMA;TAGMENU"), {Destino},
                 QStringLiteral("CODPERFIL"),
                 QStringLiteral("SELECT * FROM GAUTZMENU(NOLOCK) WHERE CODSISTEMA = :1 AND CODPERFIL = :2"), origem);
  RecalculaControle(5, QStringLiteral("SELECT * FROM GAUTZMENU WHERE CODSISTEMA = :1 AND CODPERFIL = :2"), destino);
  CopiaRegistros(QStringLiteral("RPERMIS"), QStringLiteral("CODSISTEMA;CODPERFIL;GRUPORELAT"), {Destino},
                 QStringLiteral("CODPERFIL"),
                 QStringLiteral("SELECT * FROM RPERMIS(NOLOCK) WHERE CODSISTEMA = :1 AND CODPERFIL = :2"), origem);
  RecalculaControle(6, QStringLiteral("SELECT * FROM RPERMIS WHERE CODSISTEMA = :1 AND CODPERFIL = :2"), destino);
}

// Creates the profile row with the new code and name, then gives it the source's rights, in one
// transaction. Notifica is optional and runs inside that transaction, so an exception it throws
// interrupts the copy.
void TCopyPermissions::CopiaPerfil(const QString& Origem, const QString& Novo, const TNotificaCopia& Notifica,
                                   const QString& Nome)
{
  const QString sistema = QXSApplication()->GetCodSistema();
  try {
    EmTransacao(FDb, [&] {
      // a profile of that code is never overwritten
      if (ExistsSQLDB(FDb, QStringLiteral("SELECT 1 FROM GPERFIL WHERE CODSISTEMA = :1 AND CODPERFIL = :2"),
                      {sistema, Novo}))
        throw Exception(QStringLiteral("Perfil \"%1\" já existe.").arg(Novo));
      CopiaRegistros(QStringLiteral("GPERFIL"), QStringLiteral("CODSISTEMA;CODPERFIL"), {Novo, Nome},
                     QStringLiteral("CODPERFIL;NOME"),
                     QStringLiteral("SELECT * FROM GPERFIL(NOLOCK) WHERE CODSISTEMA = :1 AND CODPERFIL = :2"),
                     {sistema, Origem});
      RecalculaControle(4, QStringLiteral("SELECT * FROM GPERFIL WHERE CODSISTEMA = :1 AND CODPERFIL = :2"),
                        {sistema, Novo});
      CopiaDireitosPerfil(Origem, Novo);
      if (Notifica)
        Notifica(Origem, Novo);
    });
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Erro na criação do perfil!"));
  }
}

// Removes the rights but keeps the GPERFIL row, so the profile itself survives. It opens no
// transaction of its own; table names come from the fixed list, and the codes are bound as
// parameters.
void TCopyPermissions::LimpaPermissoesPerfil(const QString& Perfil)
{
  const QVariantList chave = {QXSApplication()->GetCodSistema(), Perfil};
  for (const char* t : {"GAUTZTAB", "GAUTZMENU", "RPERMIS"})
    ExecSQLCommandDB(FDb,
                     QStringLiteral("DELETE FROM %1 WHERE CODSISTEMA = :1 AND CODPERFIL = :2").arg(QLatin1String(t)),
                     chave);
}

// The targets share one transaction and each is emptied before it is filled, so its former rights
// are replaced, not merged. Origem must not be among Destinos, because a target's rights are
// deleted before the source's are read. A target listed twice is simply done twice, with two
// notifications.
void TCopyPermissions::CopiaPermissoesPerfil(const QString& Origem, const QString& Destinos,
                                             const TNotificaCopia& Notifica)
{
  try {
    EmTransacao(FDb, [&] {
      for (const QString& destino : PermLinhas(Destinos)) {
        LimpaPermissoesPerfil(destino);
        CopiaDireitosPerfil(Origem, destino);
        if (Notifica)
          Notifica(Origem, destino);
      }
    });
  } catch (const EAbort&) {
    // An abort travels on as it is instead of becoming an error message.
    throw;
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Erro na criação do perfil!"));
  }
}

void TCopyPermissions::LimpaPermissoesUsuario(const QString& Usuario, bool SoSistemaAtual)
{
  // appointments go before their dates' parents; with the current system only, the
  // rows of the other systems stay
  const QString condicao = SoSistemaAtual ? QStringLiteral(" AND CODSISTEMA = :2") : QString();
  // Must match the placeholders in condicao: one value without the system filter, two with it, in
  // the order user, system.
  QVariantList valores = {Usuario};
  if (SoSistemaAtual)
    valores << QXSApplication()->GetCodSistema();
  // These filters are copied under a key of company, user and table, with no system in it, so they
  // are removed whichever mode is chosen.
  ExecSQLCommandDB(FDb, QStringLiteral("DELETE FROM GFILTROUSUARIO WHERE CODUSUARIO = :1"), {Usuario});
  for (const char* t : {"GUSRPERFIL", "GAGENDA", "GCOMPROMISSO", "GPERMIS"})
    ExecSQLCommandDB(FDb, QStringLiteral("DELETE FROM %1 WHERE CODUSUARIO = :1%2").arg(QLatin1String(t), condicao),
                     valores);
}

// Senha: the new user's password hash (GeraHashSenha).
void TCopyPermissions::CopiaUsuario(const QString& Origem, const QString& Novo, const TNotificaCopia& Notifica,
                                    bool SoSistemaAtual, const QString& Senha, const QString& Email,
                                    const QString& Nome)
{
  const QString condicao = SoSistemaAtual ? QStringLiteral(" AND CODSISTEMA = :CODSISTEMA") : QString();
  QVariantList porSistema = {Origem};
  if (SoSistemaAtual)
    porSistema << QXSApplication()->GetCodSistema();
  // Same parameters with the user swapped: for source A, target B and system S, the copies read
  // with {A, S} and the recalculations select with {B, S}.
  QVariantList novoPorSistema = porSistema;
  novoPorSistema[0] = Novo;
  try {
    EmTransacao(FDb, [&] {
      // a user of that code is never overwritten
      if (ExistsSQLDB(FDb, QStringLiteral("SELECT 1 FROM GUSUARIO WHERE CODUSUARIO = :1"), {Novo}))
        throw Exception(QStringLiteral("Usuário \"%1\" já existe.").arg(Novo));
      // the copy signs in with its own password, kept as its hash only: the source's
      // password stays behind
      CopiaRegistros(QStringLiteral("GUSUARIO"), QStringLiteral("CODUSUARIO"),
                     {Novo, Nome, Email, QVariant(), Senha, Novo},
                     QStringLiteral("CODUSUARIO;NOME;EMAIL;SENHA;SENHAHASH;USERID"),
                     QStringLiteral("SELECT * FROM GUSUARIO(NOLOCK) WHERE CODUSUARIO = :1"), {Origem});
      // Permissions, profiles and parameters follow SoSistemaAtual; the user row and the filters
      // are copied regardless of system.
      CopiaRegistros(QStringLiteral("GPERMIS"), QStringLiteral("CODCOLIGADA;CODSISTEMA;CODUSUARIO"), {Novo},
                     QStringLiteral("CODUSUARIO"),
                     QStringLiteral("SELECT * FROM GPERMIS(NOLOCK) WHERE CODUSUARIO = :1") + condicao, porSistema);
      RecalculaControle(2, QStringLiteral("SELECT * FROM GPERMIS(NOLOCK) WHERE CODUSUARIO = :1") + condicao,
                        novoPorSistema);
      CopiaRegistros(QStringLiteral("GUSRPERFIL"), QStringLiteral("CODCOLIGADA;CODUSUARIO;CODSISTEMA;CODPERFIL"),
                     {Novo}, QStringLiteral("CODUSUARIO"),
                     QStringLiteral("SELECT * FROM GUSRPERFIL(NOLOCK) WHERE CODUSUARIO = :1") + condicao, porSistema);
      RecalculaControle(3, QStringLiteral("SELECT * FROM GUSRPERFIL(NOLOCK) WHERE CODUSUARIO = :1") + condicao,
                        novoPorSistema);
      // A copy limited to one system can bring over numbers with gaps, so the new user's profiles
      // are renumbered once they are in place.
      RenumeraPerfisUsuario(FDb, Novo);
      CopiaRegistros(QStringLiteral("GFILTROUSUARIO"), QStringLiteral("CODCOLIGADA;CODUSUARIO;TABELA"), {Novo},
                     QStringLiteral("CODUSUARIO"),
                     QStringLiteral("SELECT * FROM GFILTROUSUARIO(NOLOCK) WHERE CODUSUARIO = :1"), {Origem});
      CopiaRegistros(QStringLiteral("GUSRPAR"), QStringLiteral("CODUSUARIO;CODSISTEMA"), {Novo},
                     QStringLiteral("CODUSUARIO"),
                     QStringLiteral("SELECT * FROM GUSRPAR(NOLOCK) WHERE CODUSUARIO = :1") + condicao, porSistema);
      RecalculaControle(1, QStringLiteral("SELECT * FROM GUSUARIO(NOLOCK) WHERE CODUSUARIO = :1"), {Novo});
      if (Notifica)
        Notifica(Origem, Novo);
    });
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Erro na criação do usuário!"));
  }
}

// Pours permissions, profiles and filters into users without touching their GUSUARIO or GUSRPAR
// rows. The targets share one transaction. Without Adiciona a target is emptied first, so Origem
// must not be listed among Destinos in that mode.
void TCopyPermissions::CopiaPermissoesUsuario(const QString& Origem, const QString& Destinos,
                                              const TNotificaCopia& Notifica, bool Adiciona, bool SoSistemaAtual)
{
  const QString condicao = SoSistemaAtual ? QStringLiteral(" AND CODSISTEMA = :CODSISTEMA") : QString();
  QVariantList porSistema = {Origem};
  if (SoSistemaAtual)
    porSistema << QXSApplication()->GetCodSistema();
  try {
    EmTransacao(FDb, [&] {
      for (const QString& destino : PermLinhas(Destinos)) {
        // A fresh copy for each target with the user replaced, leaving porSistema pointing at the
        // source for the next round.
        QVariantList doDestino = porSistema;
        doDestino[0] = destino;
        if (!Adiciona)
          LimpaPermissoesUsuario(destino, SoSistemaAtual);
        CopiaRegistros(QStringLiteral("GPERMIS"), QStringLiteral("CODCOLIGADA;CODSISTEMA;CODUSUARIO"), {destino},
                       QStringLiteral("CODUSUARIO"),
                       QStringLiteral("SELECT * FROM GPERMIS WHERE CODUSUARIO = :1") + condicao, porSistema);
        // Selects by target, not by copied row, so with Adiciona the permissions the user already
        // had in that scope are recalculated as well.
        RecalculaControle(2, QStringLiteral("SELECT * FROM GPERMIS WHERE CODUSUARIO = :1") + condicao, doDestino);
        CopiaRegistros(QStringLiteral("GUSRPERFIL"), QStringLiteral("CODCOLIGADA;CODUSUARIO;CODSISTEMA;CODPERFIL"),
                       {destino}, QStringLiteral("CODUSUARIO"),
                       QStringLiteral("SELECT * FROM GUSRPERFIL WHERE CODUSUARIO = :1") + condicao, porSistema);
        RecalculaControle(3, QStringLiteral("SELECT * FROM GUSRPERFIL WHERE CODUSUARIO = :1") + condicao, doDestino);
        // With Adiciona the copied profiles join those already there, each with its own numbering,
        // and this brings them into a single sequence.
        RenumeraPerfisUsuario(FDb, destino);
        CopiaRegistros(QStringLiteral("GFILTROUSUARIO"), QStringLiteral("CODCOLIGADA;CODUSUARIO;TABELA"), {destino},
                       QStringLiteral("CODUSUARIO"),
                       QStringLiteral("SELECT * FROM GFILTROUSUARIO WHERE CODUSUARIO = :1"), {Origem});
        if (Notifica)
          Notifica(Origem, destino);
      }
    });
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Erro na criação do usuário!"));
  }
}
