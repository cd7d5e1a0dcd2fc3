// The security data module: users, profiles, report-group levels, field
// restrictions and restriction filters of users.
#include "PLmSecurity.h"
#include "FiltroUsuario.h"
#include "PLmPlenorb.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "QXSData.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>

using qxdata::Campo;
using qxdata::Editando;

TdmSecurity* dmSecurity = nullptr;

namespace {

// the finder that stood before the module took the restriction fields over
TRestrictionDataSetFinder& FinderAnterior()
{
  static TRestrictionDataSetFinder f;
  return f;
}

template <class T> T* SegNovo(QObject* Owner, const char* Name)
{
  auto* d = new T(Owner);
  d->setObjectName(QString::fromLatin1(Name));
  if constexpr (std::is_base_of_v<TQXSQuery, T>)
    d->DatabaseName = DefaultDatabaseName;
  return d;
}

TQXSQuery* SegConsulta(QObject* Owner, const char* Name, const QString& SQL)
{
  auto* q = SegNovo<TQXSQuery>(Owner, Name);
  q->SetSQLText(SQL);
  return q;
}

TQXSUpdateSQL* SegAtualizacao(QObject* Owner, const char* Name, const QString& Modify, const QString& Insert,
                              const QString& Delete)
{
  auto* u = new TQXSUpdateSQL(Owner);
  u->setObjectName(QString::fromLatin1(Name));
  u->ModifySQL << Modify;
  u->InsertSQL << Insert;
  u->DeleteSQL << Delete;
  return u;
}

TField* SegCalculado(TDataSet* D, const char* Nome, int Tamanho)
{
  auto* f = new TStringField(D);
  f->FieldName = QString::fromLatin1(Nome);
  f->FieldKind = fkCalculated;
  f->Size = Tamanho;
  f->SetDataSet(D);
  return f;
}

TField* SegLookup(TDataSet* D, const char* Nome, TDataSet* Origem, const char* Chaves, const char* ChavesOrigem,
                  const char* Resultado)
{
  auto* f = new TStringField(D);
  f->FieldName = QString::fromLatin1(Nome);
  f->FieldKind = fkLookup;
  f->Size = 60;
  f->KeyFields = QString::fromLatin1(Chaves);
  f->LookupDataSet = Origem;
  f->LookupKeyFields = QString::fromLatin1(ChavesOrigem);
  f->LookupResultField = QString::fromLatin1(Resultado);
  f->SetDataSet(D);
  return f;
}

// The user columns the module reads and writes (the last access date stays out).
const char* const kColunasUsuario[] = {"CODUSUARIO",
                                       "NOME",
                                       "STATUS",
                                       "DATAINICIO",
                                       "DATAEXPIRACAO",
                                       "CONFIRMABTNOK",
                                       "SENHA",
                                       "SENHAHASH",
                                       "CONTROLE",
                                       "ULTIMACOLIGADA",
                                       "CODACESSO",
                                       "DTAEXPSENHA",
                                       "DIASEXPSENHA",
                                       "OBRIGAALTERARSENHA",
                                       "NUMLOGININVALIDO",
                                       "DATALOGININVALIDO",
                                       "EMAIL",
                                       "ACESSONET",
                                       "USERID",
                                       "USUARIOTWITTER"};

// The columns of a user row that only a supervisor changes, of any user (his own too).
const char* const kColunasSupervisor[] = {
    "CODUSUARIO", "NOME",          "EMAIL",     "CODACESSO",      "STATUS",           "CONFIRMABTNOK",
    "DATAINICIO", "DATAEXPIRACAO", "ACESSONET", "ULTIMACOLIGADA", "NUMLOGININVALIDO", "DATALOGININVALIDO"};

// A user who supervises nothing here includes no user, changes no other user's row and, in
// his own, none of the columns of access, validity, identity and login counts.
void ConfereAlteracaoUsuario(TDataSet* U)
{
  if (QXSApplication()->IsSupervisor())
    return;
  if (U->State() == dsInsert)
    throw Exception(QStringLiteral("Somente um supervisor pode incluir usuários."));
  const QString proprio = QXSApplication()->GetCodUsuario();
  if (Campo(U, "CODUSUARIO")->OldValue().toString().compare(proprio, Qt::CaseInsensitive) != 0)
    throw Exception(QStringLiteral("Somente um supervisor pode alterar outro usuário."));
  for (const char* c : kColunasSupervisor) {
    TField* f = U->FindField(QString::fromLatin1(c));
    if (f && f->Value() != f->OldValue())
      throw Exception(
          QStringLiteral("Somente um supervisor pode alterar o campo \"%1\" de um usuário.").arg(f->DisplayName()));
  }
}

bool EmailValido(const QString& Email)
{
  for (QChar c : Email) {
    const char16_t u = c.unicode();
    const bool ok = u == u'-' || u == u'.' || u == u'@' || u == u'_' || (u >= u'0' && u <= u'9') ||
                    (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    if (!ok)
      return false;
  }
  return true;
}

}  // namespace

TdmSecurity* CriaDmSecurity()
{
  if (!dmSecurity)
    new TdmSecurity(QCoreApplication::instance());
  return dmSecurity;
}

TdmSecurity::TdmSecurity(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmSecurity"));

  // --- profiles
  Perfil = SegConsulta(this, "Perfil", QStringLiteral("SELECT * FROM GPERFIL WHERE CODSISTEMA = :CODSISTEMA"));
  Perfil->SetCachedUpdates(true);
  // a row changed by someone else since it was read is not touched
  const QString perfilAntigo = QStringLiteral(
      "CODSISTEMA = :OLD_CODSISTEMA AND CODPERFIL = :OLD_CODPERFIL AND COALESCE(NOME, '') = COALESCE(:OLD_NOME, '') "
      "AND COALESCE(STATUS, -1) = COALESCE(:OLD_STATUS, -1) AND COALESCE(CONTROLE, -1) = COALESCE(:OLD_CONTROLE, -1)");
  updPerfil = SegAtualizacao(this, "updPerfil",
                             QStringLiteral(
                                 "UPDATE GPERFIL SET CODSISTEMA = :CODSISTEMA, CODPERFIL = :CODPERFIL, NOME = :NOME, "
                                 "STATUS = :STATUS, CONTROLE = :CONTROLE WHERE ") +
                                 perfilAntigo,
                             QStringLiteral("INSERT INTO GPERFIL (CODSISTEMA, CODPERFIL, NOME, STATUS, CONTROLE) "
                                            "VALUES (:CODSISTEMA, :CODPERFIL, :NOME, :STATUS, :CONTROLE)"),
                             QStringLiteral("DELETE FROM GPERFIL WHERE ") + perfilAntigo);
  Perfil->SetUpdateObject(updPerfil);

  // --- report-group levels of the profile
  LookGrupoRel = SegConsulta(this, "LookGrupoRel", QStringLiteral("SELECT * FROM RGRUPO"));
  PermissRel = SegConsulta(this, "PermissRel",
                           QStringLiteral("SELECT * FROM RPERMIS(NOLOCK) WHERE CODPERFIL=:AD AND CODSISTEMA=:SISTEMA"));
  PermissRel->SetCachedUpdates(true);
  const QString relAntigo = QStringLiteral(
      " WHERE CODSISTEMA = :OLD_CODSISTEMA AND CODPERFIL = :OLD_CODPERFIL AND GRUPORELAT = :OLD_GRUPORELAT");
  updPermissRel = SegAtualizacao(
      this, "updPermissRel",
      QStringLiteral("UPDATE RPERMIS SET CODSISTEMA = :CODSISTEMA, CODPERFIL = :CODPERFIL, GRUPORELAT = :GRUPORELAT, "
                     "NIVELEMISSAO = :NIVELEMISSAO, NIVELALTERACAO = :NIVELALTERACAO, CONTROLE = :CONTROLE") +
          relAntigo,
      QStringLiteral("INSERT INTO RPERMIS (CODSISTEMA, CODPERFIL, GRUPORELAT, NIVELEMISSAO, NIVELALTERACAO, CONTROLE) "
                     "VALUES (:CODSISTEMA, :CODPERFIL, :GRUPORELAT, :NIVELEMISSAO, :NIVELALTERACAO, :CONTROLE)"),
      QStringLiteral("DELETE FROM RPERMIS") + relAntigo);
  PermissRel->SetUpdateObject(updPermissRel);
  SegLookup(PermissRel, "LOOKGRUPO", LookGrupoRel, "GRUPORELAT", "GRUPORELAT", "DESCRICAO");

  // --- field restrictions of the profile
  RestricoesCampos = SegConsulta(this, "RestricoesCampos",
                                 QStringLiteral("SELECT \n    A.TABELA, A.COLUNA, A.INDPODECONSULTAR, \n"
                                                "    A.INDPODEALTERAR, C.DESCRICAO \nFROM \n"
                                                "    GAUTZTAB A(NOLOCK), GCAMPOS C(NOLOCK) \nWHERE \n"
                                                "    A.CODSISTEMA = :CODSISTEMA AND \n"
                                                "    A.CODPERFIL = :CODPERFIL AND \n"
                                                "    (INDPODECONSULTAR <> 'T' OR INDPODEALTERAR <> 'T') AND \n"
                                                "    A.TABELA = C.TABELA AND A.COLUNA = C.COLUNA"));
  RestricoesCampos->SetMasterDataSet(Perfil);
  SegCalculado(RestricoesCampos, "CALCCONSULTAR", 3);
  SegCalculado(RestricoesCampos, "CALCALTERAR", 3);

  // --- users
  QStringList colunas;
  for (const char* c : kColunasUsuario)
    colunas << QString::fromLatin1(c);
  FTextoUsuario = QStringLiteral("Select %1 From GUSUARIO(NOLOCK)").arg(colunas.join(u','));
  Usuario = SegConsulta(this, "Usuario", FTextoUsuario);
  Usuario->SetCachedUpdates(true);
  QStringList atribui, valores;
  for (const QString& c : colunas) {
    valores << u':' + c;
    if (c == QLatin1String("SENHA") || c == QLatin1String("SENHAHASH"))
      // written only by an edit that set a password: a password changed meanwhile
      // elsewhere is not put back
      atribui << QStringLiteral(
                     "%1 = CASE WHEN COALESCE(:SENHAHASH, '') = COALESCE(:OLD_SENHAHASH, '') THEN %1 ELSE :%1 END")
                     .arg(c);
    else if (c != QLatin1String("USERID"))
      atribui << QStringLiteral("%1 = :%1").arg(c);
  }
  updUsuario =
      SegAtualizacao(this, "updUsuario",
                     QStringLiteral("UPDATE GUSUARIO SET %1 WHERE CODUSUARIO = :OLD_CODUSUARIO")
                         .arg(atribui.join(QStringLiteral(", "))),
                     QStringLiteral("INSERT INTO GUSUARIO (%1) VALUES (%2)").arg(colunas.join(u','), valores.join(u',')),
                     QStringLiteral("DELETE FROM GUSUARIO WHERE CODUSUARIO = :OLD_CODUSUARIO"));
  Usuario->SetUpdateObject(updUsuario);
  LookAcesso = SegConsulta(this, "LookAcesso", QStringLiteral("SELECT CODACESSO, DESCRICAO FROM GACESSO"));

  // --- restriction filters of the user
  LookColigada =
      SegConsulta(this, "LookColigada",
                  QStringLiteral("SELECT CODCOLIGADA, NOMEFANTASIA\nFROM GCOLIGADA (NOLOCK)\nORDER BY NOMEFANTASIA"));
  LookFiltro = SegConsulta(this, "LookFiltro", QStringLiteral("SELECT * FROM GFILTROS\nWHERE CODUSUARIO = :RESTRICAO"));
  LookFiltroPorTab =
      SegConsulta(this, "LookFiltroPorTab",
                  QStringLiteral("SELECT * FROM GFILTROS (NOLOCK) \nWHERE \n    CODCOLIGADA = :CODCOLIGADA "
                                 "AND\n    TABELA = :TABELA AND \n    CODUSUARIO = :RESTRICAO\n"
                                 "ORDER BY DESCRICAO"));
  LookTabFiltro = new TQXSWorkTable(this);
  LookTabFiltro->SetName(QStringLiteral("LookTabFiltro"));
  LookTabFiltro->FieldDefs()->Add(QStringLiteral("TABELA"), ftString, 100);
  FTextoFiltroUsr = QStringLiteral("SELECT * FROM GFILTROUSUARIO(NOLOCK)\nWHERE \n    CODUSUARIO = :CODUSUARIO");
  FiltroUsr = SegConsulta(this, "FiltroUsr", FTextoFiltroUsr);
  // the associations are written with the user, and dropped with the user's changes
  FiltroUsr->SetCachedUpdates(true);
  const QString filtroAntigo =
      QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODUSUARIO = :OLD_CODUSUARIO AND TABELA = :OLD_TABELA");
  updFiltroUsr =
      SegAtualizacao(this, "updFiltroUsr",
                     QStringLiteral("UPDATE GFILTROUSUARIO SET CODCOLIGADA = :CODCOLIGADA, CODUSUARIO = :CODUSUARIO, "
                                    "TABELA = :TABELA, IDFILTRO = :IDFILTRO") +
                         filtroAntigo,
                     QStringLiteral("INSERT INTO GFILTROUSUARIO (CODCOLIGADA, CODUSUARIO, TABELA, IDFILTRO) "
                                    "VALUES (:CODCOLIGADA, :CODUSUARIO, :TABELA, :IDFILTRO)"),
                     QStringLiteral("DELETE FROM GFILTROUSUARIO") + filtroAntigo);
  FiltroUsr->SetUpdateObject(updFiltroUsr);
  FiltroUsr->SetMasterDataSet(Usuario);
  SegLookup(FiltroUsr, "LOOKCOLIGADA", LookColigada, "CODCOLIGADA", "CODCOLIGADA", "NOMEFANTASIA");
  SegLookup(FiltroUsr, "LOOKFILTROGRID", LookFiltro, "CODCOLIGADA;IDFILTRO", "CODCOLIGADA;ID", "DESCRICAO");
  SegLookup(FiltroUsr, "LOOKFILTRO", LookFiltroPorTab, "IDFILTRO", "ID", "DESCRICAO");
  SegLookup(FiltroUsr, "LOOKTABELA", LookTabFiltro, "TABELA", "TABELA", "TABELA");

  InstalaRegras();
  if (!dmSecurity) {
    dmSecurity = this;
    // the restriction filters take their fields from the data sets registered here
    FinderAnterior() = SetRestrictionDataSetFinder(
        [](const QString& Tabela) -> TDataSet* { return dmSecurity ? dmSecurity->FindDataSet(Tabela) : nullptr; });
  }
}

TdmSecurity::~TdmSecurity()
{
  if (dmSecurity == this) {
    dmSecurity = nullptr;
    SetRestrictionDataSetFinder(std::move(FinderAnterior()));
    FinderAnterior() = nullptr;
  }
}

// ---------------------------------------------------------------------------------------
// Registry of data sets by table name

TDataSet* TdmSecurity::FindDataSet(const QString& Tabela) const
{
  for (const auto& p : FDataSets)
    if (p.first.compare(Tabela, Qt::CaseInsensitive) == 0)
      return p.second.data();
  return nullptr;
}

void TdmSecurity::AddDataSet(const QString& Tabela, TDataSet* DataSet)
{
  for (const auto& p : FDataSets)
    if (p.first.compare(Tabela, Qt::CaseInsensitive) == 0)
      return;
  // kept sorted by name
  int i = 0;
  while (i < FDataSets.size() && FDataSets[i].first.compare(Tabela, Qt::CaseInsensitive) < 0)
    ++i;
  FDataSets.insert(i, {Tabela, DataSet});
  if (LookTabFiltro->Active())
    AbreTabFiltro();
}

void TdmSecurity::RemoveDataSet(const QString& Tabela)
{
  for (int i = 0; i < FDataSets.size(); ++i)
    if (FDataSets[i].first.compare(Tabela, Qt::CaseInsensitive) == 0) {
      FDataSets.removeAt(i);
      if (LookTabFiltro->Active())
        AbreTabFiltro();
      return;
    }
  throw Exception(QStringLiteral("List index out of bounds (-1)"));
}

void TdmSecurity::AbreTabFiltro()
{
  // one row per registered name; the work table forgets its fields when it closes
  LookTabFiltro->Close();
  if (LookTabFiltro->FieldDefs()->Count() == 0)
    LookTabFiltro->FieldDefs()->Add(QStringLiteral("TABELA"), ftString, 100);
  LookTabFiltro->SetRecords(Tabelas());
  LookTabFiltro->Open();
}

void TdmSecurity::FiltraUsuarios(const QString& Condicao)
{
  QString ordem;
  GetSQLOrderBy(Usuario, ordem);
  Usuario->Close();
  Usuario->SetSQLText(FTextoUsuario +
                      (Condicao.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + Condicao));
  if (!ordem.isEmpty())
    SetSQLOrderBy(Usuario, ordem);
  Usuario->Open();
}

void TdmSecurity::FiltraPerfis(const QString& Condicao)
{
  QString ordem;
  GetSQLOrderBy(Perfil, ordem);
  Perfil->Close();
  Perfil->SetSQLText(QStringLiteral("SELECT * FROM GPERFIL WHERE CODSISTEMA = :CODSISTEMA ") +
                     (Condicao.trimmed().isEmpty() ? QString() : QStringLiteral("\nAND (") + Condicao + u')'));
  if (!ordem.isEmpty())
    SetSQLOrderBy(Perfil, ordem);
  Perfil->Open();
}

QStringList TdmSecurity::Tabelas() const
{
  QStringList out;
  for (const auto& p : FDataSets)
    out << p.first;
  return out;
}

// ---------------------------------------------------------------------------------------
// Writing

void TdmSecurity::Grava(TQXSQuery* DataSet, const std::function<void()>& Junto)
{
  if (Editando(DataSet))
    DataSet->Post();
  EmTransacao(DataSet->Database(), [&] {
    if (DataSet->UpdatesPending())
      DataSet->ApplyUpdates();
    if (Junto)
      Junto();
  });
  DataSet->CommitUpdates();
}

void TdmSecurity::GravaPerfil(const std::function<void()>& Junto) { Grava(Perfil, Junto); }

void TdmSecurity::GravaUsuario(const std::function<void()>& Junto)
{
  const QList<QVariantList> emails = FEmailsPessoa;
  TDataSet* f = FiltroUsr;
  if (f->State() == dsEdit || f->State() == dsInsert)
    f->Post();
  Grava(Usuario, [&] {
    if (f->Active() && f->UpdatesPending())
      f->ApplyUpdates();
    // the person record of a user follows the user's e-mail
    TDatabase* db = Usuario->Database();
    if (!emails.isEmpty() && ExisteTabela(db, QStringLiteral("PPESSOA")))
      for (const QVariantList& e : emails)
        ExecSQLCommandDB(db, QStringLiteral("UPDATE PPESSOA SET EMAIL = :1 WHERE CODUSUARIO = :2"), e);
    if (Junto)
      Junto();
  });
  FEmailsPessoa.clear();
  if (f->Active()) {
    f->CommitUpdates();
    f->Close();
    f->Open();
  }
}

void TdmSecurity::DesfazUsuario()
{
  TDataSet* f = FiltroUsr;
  if (f->State() == dsEdit || f->State() == dsInsert)
    f->Cancel();
  if (f->Active() && f->UpdatesPending())
    f->CancelUpdates();
  FEmailsPessoa.clear();
}

// ---------------------------------------------------------------------------------------
// Rules

void TdmSecurity::InstalaRegras()
{
  // --- profiles
  Perfil->BeforeOpen = [this](TDataSet*) {
    Perfil->ParamByName(QStringLiteral("CODSISTEMA"))->SetValue(QXSApplication()->GetCodSistema());
  };
  Perfil->OnNewRecord = [](TDataSet* D) {
    Campo(D, "CODSISTEMA")->SetAsString(QXSApplication()->GetCodSistema());
    Campo(D, "STATUS")->SetAsInteger(1);
  };
  Perfil->BeforePost = [](TDataSet* D) { Campo(D, "CONTROLE")->SetAsInteger(ControlePerfil(D)); };
  Perfil->BeforeDelete = [this](TDataSet*) { ExcluiPerfil(); };

  // --- report-group levels
  PermissRel->BeforeOpen = [this](TDataSet*) {
    const bool perfil = Perfil->Active() && !Perfil->IsEmpty();
    PermissRel->ParamByName(QStringLiteral("AD"))->SetValue(perfil ? Campo(Perfil, "CODPERFIL")->Value() : QVariant());
    PermissRel->ParamByName(QStringLiteral("SISTEMA"))
        ->SetValue(perfil ? Campo(Perfil, "CODSISTEMA")->Value() : QVariant(QXSApplication()->GetCodSistema()));
    if (!LookGrupoRel->Active())
      LookGrupoRel->Open();
  };
  PermissRel->OnNewRecord = [this](TDataSet* D) {
    Campo(D, "CODSISTEMA")->SetAsString(QXSApplication()->GetCodSistema());
    Campo(D, "CODPERFIL")->SetValue(Campo(Perfil, "CODPERFIL")->Value());
  };
  PermissRel->BeforePost = [](TDataSet* D) {
    const int emissao = Campo(D, "NIVELEMISSAO")->AsInteger();
    if (emissao > 0 && emissao < Campo(D, "NIVELALTERACAO")->AsInteger())
      throw Exception(QStringLiteral("O Nível de Emissão deve ser maior ou igual ao Nível de Alteração!"));
    Campo(D, "CONTROLE")->SetAsInteger(ControlePermisRel(D));
  };
  // each change is written at once
  auto aplica = [this](TDataSet*) {
    PermissRel->ApplyUpdates();
    PermissRel->CommitUpdates();
  };
  PermissRel->AfterPost = aplica;
  PermissRel->AfterDelete = aplica;

  // --- field restrictions
  RestricoesCampos->OnCalcFields = [](TDataSet* D) {
    auto sim = [D](const char* Origem) {
      return Campo(D, Origem)->AsString() == QLatin1String("F") ? QStringLiteral("Não") : QStringLiteral("Sim");
    };
    Campo(D, "CALCCONSULTAR")->SetAsString(sim("INDPODECONSULTAR"));
    Campo(D, "CALCALTERAR")->SetAsString(sim("INDPODEALTERAR"));
  };

  // --- users
  Usuario->OnNewRecord = [this](TDataSet* D) {
    Campo(D, "DATAEXPIRACAO")->Clear();
    Campo(D, "DATAINICIO")->SetValue(QDateTime(GetServerDate(Usuario->Database()), QTime(0, 0)));
    Campo(D, "OBRIGAALTERARSENHA")->SetAsString(QStringLiteral("F"));
    Campo(D, "CONFIRMABTNOK")->SetAsInteger(1);
    Campo(D, "STATUS")->SetAsInteger(1);
    Campo(D, "ACESSONET")->SetAsString(QStringLiteral("F"));
    Campo(D, "NUMLOGININVALIDO")->SetAsInteger(0);
    NovaSenha.clear();
  };
  Usuario->AfterOpen = [](TDataSet* D) {
    // validity dates shown and typed with day, month, year, hour and minute
    for (const char* nome : {"DATAINICIO", "DATAEXPIRACAO"})
      if (TField* f = D->FindField(QString::fromLatin1(nome))) {
        f->DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
        f->EditMask = QStringLiteral("00/00/0000 00:00;1;_");
      }
  };
  Usuario->BeforePost = [this](TDataSet*) { UsuarioBeforePost(); };
  auto limpaSenha = [this](TDataSet*) { NovaSenha.clear(); };
  Usuario->AfterPost = limpaSenha;
  Usuario->AfterCancel = limpaSenha;
  Usuario->AfterScroll = limpaSenha;
  Usuario->BeforeDelete = [this](TDataSet*) { ExcluiUsuario(); };

  // --- restriction filters of a user
  FiltroUsr->BeforeOpen = [this](TDataSet*) { FiltroUsrBeforeOpen(); };
  FiltroUsr->BeforePost = [this](TDataSet* D) {
    Campo(D, "CODUSUARIO")->SetValue(Campo(Usuario, "CODUSUARIO")->Value());
  };
  FiltroUsr->AfterScroll = [this](TDataSet* D) {
    LookFiltroPorTab->Close();
    LookFiltroPorTab->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(Campo(D, "CODCOLIGADA")->Value());
    LookFiltroPorTab->ParamByName(QStringLiteral("TABELA"))->SetValue(Campo(D, "TABELA")->Value());
    LookFiltroPorTab->ParamByName(QStringLiteral("RESTRICAO"))->SetValue(QStringLiteral("<restricao>"));
    LookFiltroPorTab->Open();
  };
  LookFiltro->BeforeOpen = [this](TDataSet*) {
    LookFiltro->ParamByName(QStringLiteral("RESTRICAO"))->SetValue(QStringLiteral("<restricao>"));
  };
}

void TdmSecurity::FiltroUsrBeforeOpen()
{
  // the lookups of the rows read from these
  for (TDataSet* d : {static_cast<TDataSet*>(LookColigada), static_cast<TDataSet*>(LookFiltro)})
    if (!d->Active())
      d->Open();
  if (!LookTabFiltro->Active())
    AbreTabFiltro();
  // only filters of tables that some module registered; the names go in as values
  QString texto = FTextoFiltroUsr;
  if (!FDataSets.isEmpty()) {
    QStringList nomes;
    for (int i = 0; i < FDataSets.size(); ++i)
      nomes << QStringLiteral("TABELA = :TABELA%1").arg(i);
    texto = QStringLiteral("SELECT * FROM GFILTROUSUARIO WHERE CODUSUARIO = :CODUSUARIO \nAND (%1)")
                .arg(nomes.join(QStringLiteral(" OR ")));
  }
  if (FiltroUsr->SQLText() != texto)
    FiltroUsr->SetSQLText(texto);
  for (int i = 0; i < FDataSets.size(); ++i)
    FiltroUsr->ParamByName(QStringLiteral("TABELA%1").arg(i))->SetValue(FDataSets[i].first);
}

void TdmSecurity::UsuarioBeforePost()
{
  TDataSet* u = Usuario;
  ConfereAlteracaoUsuario(u);
  const bool novo = u->State() == dsInsert;
  TField* inicio = Campo(u, "DATAINICIO");
  TField* expiracao = Campo(u, "DATAEXPIRACAO");
  if (!expiracao->IsNull() && expiracao->AsDateTime() < inicio->AsDateTime())
    throw Exception(QStringLiteral("O Fim da Validade deve ser maior que o Início da Validade!"));
  if (!EmailValido(Campo(u, "EMAIL")->AsString()))
    throw Exception(
        QStringLiteral("O e-mail do usuário só pode conter letras, números e os caracteres '-', '.' e '_'!"));
  if (novo || !NovaSenha.isEmpty()) {
    if (NovaSenha.isEmpty())
      throw Exception(QStringLiteral("Deve-se informar o campo Senha para o usuário."));
    const QString senha = QXSApplication()->IsUpcaseLogin() ? NovaSenha.toUpper() : NovaSenha;
    // the strong hash only: the old transform is never written again
    Campo(u, "SENHAHASH")->SetAsString(GeraHashSenha(senha));
    Campo(u, "SENHA")->Clear();
  }
  TField* dias = Campo(u, "DIASEXPSENHA");
  if (!dias->IsNull() && dias->AsInteger() < 1)
    throw Exception(QStringLiteral("O número de dias de expiração de senha deve ser maior que 0!"));
  TField* email = Campo(u, "EMAIL");
  if (!novo && email->Value() != email->OldValue()) {
    // the user's person record follows, in the transaction that writes the user
    FEmailsPessoa << QVariantList{email->Value(), Campo(u, "CODUSUARIO")->Value()};
  }
  TField* dtaExp = Campo(u, "DTAEXPSENHA");
  if (dias->IsNull())
    dtaExp->Clear();
  else if (novo || dias->Value() != dias->OldValue())
    dtaExp->SetValue(QDateTime(GetServerDate(Usuario->Database()).addDays(dias->AsInteger()), QTime(0, 0)));
  Campo(u, "CONTROLE")->SetAsInteger(ControleUsuario(u));
  Campo(u, "USERID")->SetValue(Campo(u, "CODUSUARIO")->Value());
}

void TdmSecurity::ExcluiUsuario()
{
  if (!QXSApplication()->IsSupervisor())
    throw Exception(QStringLiteral("Somente um supervisor pode excluir usuários."));
  TDatabase* db = Usuario->Database();
  const QString codigo = Campo(Usuario, "CODUSUARIO")->AsString();
  ConfereUnicoSupervisor(db, codigo);
  ExcluiDependenciasUsuario(db, codigo, true);
  // the row is gone from the database; the caller refreshes its view
  Abort();
}

void TdmSecurity::ExcluiPerfil()
{
  TDatabase* db = Perfil->Database();
  const QString sistema = Campo(Perfil, "CODSISTEMA")->AsString();
  const QString perfil = Campo(Perfil, "CODPERFIL")->AsString();
  if (ExistsSQLDB(db, QStringLiteral("SELECT 1 FROM GUSRPERFIL(NOLOCK) WHERE CODSISTEMA = :1 AND CODPERFIL = :2"),
                  {sistema, perfil}) &&
      MessageDlg(QStringLiteral("Existem usuários utilizando este perfil . Tem certeza que deseja deletá-lo ?"),
                 mtWarning, mbYes | mbNo) != mrYes)
    throw Exception(QStringLiteral("Deleção cancelada ."));
  // the rights, the holders and the profile itself go together or not at all
  EmTransacao(db, [&] {
    ExcluiDependenciasPerfil(db, sistema, perfil);
    ExecSQLCommandDB(db, QStringLiteral("DELETE FROM GPERFIL WHERE CODSISTEMA = :1 AND CODPERFIL = :2"),
                     {sistema, perfil});
  });
  Abort();
}
