// The rules of the security tables: users, profiles, the profiles of a user, permission
// rows, access codes and movement-type rights.
#include "PLmPlenorb.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "QXSCrypto.h"
#include "QXSData.h"
#include "QXSDataLkp.h"
#include "QXSGeneralForms.h"
#include "QXSLoginControl.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QTreeWidgetItemIterator>

using qxdata::Campo;
using qxdata::Editando;

namespace {

// One statement of a cascade: the table it needs and how many times the code is bound.
struct TPasso {
  const char* Tabela;
  const char* SQL;
  int Vezes;
};

// Every row that refers to a user, children first.
const TPasso kDependenciasUsuario[] = {
    {"MPDO",
     "UPDATE MPDO SET QUEMLIBMEDICAO = NULL, QUEMLIBRJTDEFINITIVO = NULL, QUEMLIBDIFREALINHAMENTO = NULL "
     "WHERE (QUEMLIBMEDICAO = :1) OR (QUEMLIBRJTDEFINITIVO = :2) OR (QUEMLIBDIFREALINHAMENTO = :3)",
     3},
    {"MPRJUSR", "DELETE FROM MPRJUSR WHERE CODUSUARIO = :1", 1},
    {"MLOGUSR", "DELETE FROM MLOGUSR WHERE CODUSUARIO = :1", 1},
    {"PDADQUIOSQUE", "DELETE FROM PDADQUIOSQUE WHERE CODUSUAPROV = :1", 1},
    {"PPESSOA", "UPDATE PPESSOA SET CODUSUARIO = NULL WHERE CODUSUARIO = :1", 1},
    {"TLOT", "UPDATE TLOT SET CODUSUARIO = NULL WHERE CODUSUARIO = :1", 1},
    {"BEXECBATPROVA", "DELETE FROM BEXECBATPROVA WHERE CODUSUARIO = :1", 1},
    {"SUSUARIOFILIAL", "DELETE FROM SUSUARIOFILIAL WHERE CODUSUARIO = :1", 1},
    {"SUSUARIO", "DELETE FROM SUSUARIO WHERE CODUSUARIO = :1", 1},
    {"GUSRPAR", "DELETE FROM GUSRPAR WHERE CODUSUARIO = :1", 1},
    {"GAGENDA", "DELETE FROM GAGENDA WHERE CODUSUARIO = :1", 1},
    {"GCOMPROMISSO", "DELETE FROM GCOMPROMISSO WHERE CODUSUARIO = :1", 1},
    {"GUSRPERFIL", "DELETE FROM GUSRPERFIL WHERE CODUSUARIO = :1", 1},
    {"GPERMIS", "DELETE FROM GPERMIS WHERE CODUSUARIO = :1", 1},
    {"GFILTROUSUARIO", "DELETE FROM GFILTROUSUARIO WHERE CODUSUARIO = :1", 1},
    {"TUSRTMV", "DELETE FROM TUSRTMV WHERE CODUSUARIO = :1", 1},
    {"QCUBOUSRVAR", "DELETE FROM QCUBOUSRVAR WHERE CODUSUARIO = :1", 1},
    {"EUSUARIOS", "DELETE FROM EUSUARIOS WHERE CODUSUARIO = :1", 1},
    {"APARAMUSUARIO", "DELETE FROM APARAMUSUARIO WHERE CODUSUARIO = :1", 1},
    {"GPARSTATUS", "DELETE FROM GPARSTATUS WHERE USUARIOALTERACAO = :1 OR USUARIOINCLUSAO = :2", 2},
    {"GULTIMOCONTEXTOUSUARIO", "DELETE FROM GULTIMOCONTEXTOUSUARIO WHERE CODUSUARIO = :1", 1},
};

// The steps whose tables exist in the database (a table a module has not created yet
// holds no rows to remove); asked before the transaction starts.
QList<const TPasso*> PassosPresentes(TDatabase* Db, const TPasso* Inicio, const TPasso* Fim)
{
  QList<const TPasso*> out;
  for (const TPasso* p = Inicio; p != Fim; ++p)
    if (ExisteTabela(Db, QString::fromLatin1(p->Tabela)))
      out << p;
  return out;
}

void Executa(TDatabase* Db, const TPasso* P, const QVariant& Valor)
{
  QVariantList v;
  for (int i = 0; i < P->Vezes; ++i)
    v << Valor;
  ExecSQLCommandDB(Db, QString::fromLatin1(P->SQL), v);
}

// Recomputes CONTROLE of each row of the statement (opened live) and posts it.
void RecalculaControle(TDatabase* Db, const QString& SQL, const QVariantList& Valores,
                       std::int16_t (*Controle)(TDataSet*))
{
  auto q = OpenSQLQueryDB(Db, SQL, Valores, true);
  for (q->First(); !q->Eof(); q->Next()) {
    q->Edit();
    Campo(q.get(), "CONTROLE")->SetAsInteger(Controle(q.get()));
    q->Post();
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Rules on the database, shared by the data modules over the security tables

void ConfereUnicoSupervisor(TDatabase* Db, const QString& CodUsuario)
{
  auto q = OpenSQLQueryDB(Db,
                          QStringLiteral("SELECT P.CODCOLIGADA, P.CODSISTEMA FROM GPERMIS P "
                                         "WHERE P.SUPERVISOR = 1 AND P.CODUSUARIO = :1 AND NOT EXISTS ("
                                         "SELECT 1 FROM GPERMIS O WHERE O.SUPERVISOR = 1 AND O.CODUSUARIO <> :2 "
                                         "AND O.CODCOLIGADA = P.CODCOLIGADA AND O.CODSISTEMA = P.CODSISTEMA)"),
                          {CodUsuario, CodUsuario});
  if (!q->IsEmpty())
    throw Exception(
        QStringLiteral("Não é possível excluir este usuário porque ele é o único supervisor em algumas "
                       "licenças (coligada/sistema) da base de dados."));
}

void ExcluiDependenciasUsuario(TDatabase* Db, const QString& CodUsuario, bool ExcluiUsuario)
{
  const QList<const TPasso*> passos =
      PassosPresentes(Db, std::begin(kDependenciasUsuario), std::end(kDependenciasUsuario));
  EmTransacao(Db, [&] {
    for (const TPasso* p : passos)
      Executa(Db, p, CodUsuario);
    if (ExcluiUsuario)
      ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM GUSUARIO WHERE CODUSUARIO = :1"), {CodUsuario});
  });
}

QVariant ExpiracaoSenha(const QVariant& Dias, const QVariant& DiasAnteriores, const QVariant& Expiracao,
                        const QDate& Hoje)
{
  if (Dias.isNull())
    return QVariant();
  const int dias = Dias.toInt();
  if (Expiracao.isNull())
    return QVariant(QDateTime(Hoje.addDays(dias), QTime(0, 0)));
  // a change of the number of days moves the expiry by the difference
  return QVariant(Expiracao.toDateTime().addDays(qint64(dias) - DiasAnteriores.toInt()));
}

void AtualizaControleUsuario(TDatabase* Db, const QString& CodUsuario)
{
  RecalculaControle(Db, QStringLiteral("SELECT * FROM GUSUARIO WHERE CODUSUARIO = :1"), {CodUsuario}, &ControleUsuario);
}

void RenumeraPerfisUsuario(TDatabase* Db, const QString& CodUsuario)
{
  auto q = OpenSQLQueryDB(Db,
                          QStringLiteral("SELECT * FROM GUSRPERFIL WHERE CODUSUARIO = :1 "
                                         "ORDER BY INDICE, CODCOLIGADA, CODSISTEMA, CODPERFIL"),
                          {CodUsuario}, true);
  int indice = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    ++indice;
    if (Campo(q.get(), "INDICE")->AsInteger() == indice && !Campo(q.get(), "CONTROLE")->IsNull() &&
        Campo(q.get(), "CONTROLE")->AsInteger() == ControleUsrPerfil(q.get()))
      continue;
    q->Edit();
    Campo(q.get(), "INDICE")->SetAsInteger(indice);
    Campo(q.get(), "CONTROLE")->SetAsInteger(ControleUsrPerfil(q.get()));
    q->Post();
  }
}

void ExcluiDependenciasPerfil(TDatabase* Db, const QString& CodSistema, const QString& CodPerfil)
{
  static const TPasso passos[] = {
      {"TPERFILPROCESSO", "DELETE FROM TPERFILPROCESSO WHERE CODSISTEMA = :1 AND CODPERFIL = :2", 0},
      {"TTMVPERFILPROCESSO", "DELETE FROM TTMVPERFILPROCESSO WHERE CODSISTEMA = :1 AND CODPERFIL = :2", 0},
      {"PFILTROPERFIL", "DELETE FROM PFILTROPERFIL WHERE CODSISTEMA = :1 AND CODPERFIL = :2", 0},
      {"GAUTZTAB", "DELETE FROM GAUTZTAB WHERE CODSISTEMA = :1 AND CODPERFIL = :2", 0},
      {"GAUTZMENU", "DELETE FROM GAUTZMENU WHERE CODSISTEMA = :1 AND CODPERFIL = :2", 0},
      {"RPERMIS", "DELETE FROM RPERMIS WHERE CODSISTEMA = :1 AND CODPERFIL = :2", 0},
  };
  const QList<const TPasso*> presentes = PassosPresentes(Db, std::begin(passos), std::end(passos));
  EmTransacao(Db, [&] {
    for (const TPasso* p : presentes)
      ExecSQLCommandDB(Db, QString::fromLatin1(p->SQL), {CodSistema, CodPerfil});
    // the holders of the profile lose it; their other profiles close ranks
    QStringList usuarios;
    ForEachSQLRecordDB(Db,
                       QStringLiteral(
                           "SELECT DISTINCT CODUSUARIO FROM GUSRPERFIL WHERE CODSISTEMA = :1 AND CODPERFIL = :2"),
                       {CodSistema, CodPerfil}, [&](TDataSet* D) { usuarios << Campo(D, "CODUSUARIO")->AsString(); });
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM GUSRPERFIL WHERE CODSISTEMA = :1 AND CODPERFIL = :2"),
                     {CodSistema, CodPerfil});
    for (const QString& u : usuarios) {
      RenumeraPerfisUsuario(Db, u);
      AtualizaControleUsuario(Db, u);
    }
  });
}

void ExcluiDependenciasPermis(TDatabase* Db, int CodColigada, const QString& CodSistema, const QString& CodUsuario)
{
  EmTransacao(Db, [&] {
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "DELETE FROM GUSRPERFIL WHERE CODUSUARIO = :1 AND CODSISTEMA = :2 AND CODCOLIGADA = :3"),
                     {CodUsuario, CodSistema, CodColigada});
    RenumeraPerfisUsuario(Db, CodUsuario);
    AtualizaControleUsuario(Db, CodUsuario);
    // the user's appointments of that company and system, with their dates
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "DELETE FROM GAGENDA WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 AND CODUSUARIO = :3"),
                     {CodColigada, CodSistema, CodUsuario});
    ExecSQLCommandDB(Db,
                     QStringLiteral(
                         "DELETE FROM GCOMPROMISSO WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 AND CODUSUARIO = :3"),
                     {CodColigada, CodSistema, CodUsuario});
  });
}

void RenomeiaUsuario(TDatabase* Db, const QString& Antigo, const QString& Novo)
{
  const bool filtros = ExisteTabela(Db, QStringLiteral("GFILTROUSUARIO"));
  const bool tiposMov = ExisteTabela(Db, QStringLiteral("TUSRTMV"));
  EmTransacao(Db, [&] {
    auto u = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GUSUARIO WHERE CODUSUARIO = :1"), {Antigo});
    if (u->IsEmpty())
      throw Exception(QStringLiteral("Usuário \"%1\" não encontrado.").arg(Antigo));
    // the copy keeps a row already there: a code in use is refused before it
    if (ExistsSQLDB(Db, QStringLiteral("SELECT 1 FROM GUSUARIO WHERE CODUSUARIO = :1"), {Novo}))
      throw Exception(QStringLiteral("Usuário \"%1\" já existe.").arg(Novo));
    TQXSCopyRecord(u.get(), QStringLiteral("CODUSUARIO"), QStringLiteral("GUSUARIO"), Db)
        .CopyRecord(QStringLiteral("CODUSUARIO"), {Novo}, false);
    auto p = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM GPERMIS WHERE CODUSUARIO = :1"), {Antigo});
    if (!p->IsEmpty()) {
      TQXSCopyRecord copia(p.get(), QStringLiteral("CODCOLIGADA;CODSISTEMA;CODUSUARIO"), QStringLiteral("GPERMIS"), Db);
      for (p->First(); !p->Eof(); p->Next())
        copia.CopyRecord(QStringLiteral("CODUSUARIO"), {Novo}, false);
    }
    QStringList tabelas = {QStringLiteral("GUSRPERFIL"), QStringLiteral("GUSRPAR")};
    if (filtros)
      tabelas << QStringLiteral("GFILTROUSUARIO");
    if (tiposMov)
      tabelas << QStringLiteral("TUSRTMV");
    for (const QString& t : tabelas)
      ExecSQLCommandDB(Db, QStringLiteral("UPDATE %1 SET CODUSUARIO = :1 WHERE CODUSUARIO = :2").arg(t),
                       {Novo, Antigo});
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM GPERMIS WHERE CODUSUARIO = :1"), {Antigo});
    ExecSQLCommandDB(Db, QStringLiteral("DELETE FROM GUSUARIO WHERE CODUSUARIO = :1"), {Antigo});
    RecalculaControle(Db, QStringLiteral("SELECT * FROM GUSUARIO WHERE CODUSUARIO = :1"), {Novo}, &ControleUsuario);
    RecalculaControle(Db, QStringLiteral("SELECT * FROM GPERMIS WHERE CODUSUARIO = :1"), {Novo}, &ControlePermis);
    RecalculaControle(Db, QStringLiteral("SELECT * FROM GUSRPERFIL WHERE CODUSUARIO = :1"), {Novo}, &ControleUsrPerfil);
  });
}

// ---------------------------------------------------------------------------------------
// The handlers of the global data module

namespace {

QString Aspas(QString S) { return S.replace(u'\'', QStringLiteral("''")); }

}  // namespace

void TdmQXSData::InstalaRegrasSeguranca()
{
  // --- users
  Usuario->AfterOpen = [this](TDataSet* D) {
    if (TField* senha = D->FindField(QStringLiteral("SENHA")))
      senha->OnChange = [this](TField*) { FSenhaAlterada = true; };
    if (TField* inicio = D->FindField(QStringLiteral("DATAINICIO"))) {
      inicio->Required = true;
      inicio->DisplayFormat = QStringLiteral("dd/mm/yyyy hh:nn");
      inicio->EditMask = QStringLiteral("00/00/0000 00:00;1;_");
    }
  };
  Usuario->OnNewRecord = [this](TDataSet* D) {
    Campo(D, "DATAINICIO")->SetValue(QDateTime(GetServerDate(Usuario->Database()), QTime(0, 0)));
    Campo(D, "DATAEXPIRACAO")->Clear();
    Campo(D, "CONFIRMABTNOK")->SetAsInteger(1);
    Campo(D, "STATUS")->SetAsInteger(1);
    Campo(D, "OBRIGAALTERARSENHA")->SetAsString(QStringLiteral("F"));
    Campo(D, "NUMLOGININVALIDO")->SetAsInteger(0);
    FUsuarioNovo = true;
    FSenhaAlterada = false;
    SenhaDigitada.clear();
  };
  Usuario->BeforeEdit = [this](TDataSet* D) {
    FCodUsuarioEdicao = Campo(D, "CODUSUARIO")->AsString();
    FDiasExpSenhaEdicao = Campo(D, "DIASEXPSENHA")->Value();
  };
  Usuario->AfterEdit = [this](TDataSet*) { SenhaDigitada.clear(); };
  Usuario->BeforePost = [this](TDataSet*) { UsuarioBeforePost(); };
  Usuario->AfterPost = [this](TDataSet*) { UsuarioAfterPost(); };
  Usuario->AfterCancel = [this](TDataSet*) {
    if (tTmvPermis->Active() && Editando(tTmvPermis))
      tTmvPermis->Cancel();
    FUsuarioNovo = FSenhaAlterada = false;
    FNovoCodUsuario.clear();
  };
  Usuario->AfterScroll = [this](TDataSet* D) {
    if (!tTmvPermis->Active())
      return;
    tTmvPermis->SetFilter(QStringLiteral("CODCOLIGADA = %1 AND CODUSUARIO='%2'")
                              .arg(CurrentCodColigada())
                              .arg(Aspas(Campo(D, "CODUSUARIO")->AsString())));
    tTmvPermis->SetFiltered(true);
  };
  Usuario->BeforeDelete = [this](TDataSet*) { UsuarioBeforeDelete(); };

  // --- profiles
  auto* ativo = new TStringField(Perfil);
  ativo->FieldName = QStringLiteral("Ativo");
  ativo->FieldKind = fkCalculated;
  ativo->Size = 4;
  ativo->SetDataSet(Perfil);
  Perfil->OnCalcFields = [](TDataSet* D) {
    Campo(D, "Ativo")->SetAsString(Campo(D, "STATUS")->AsInteger() != 0 ? QStringLiteral("Sim") : QStringLiteral("Não"));
  };
  Perfil->BeforeOpen = [this](TDataSet*) { Perfil->ParamByName(QStringLiteral("CODSISTEMA"))->SetValue(::CodSistema); };
  Perfil->OnNewRecord = [](TDataSet* D) {
    Campo(D, "STATUS")->SetAsInteger(1);
    Campo(D, "CODSISTEMA")->SetAsString(::CodSistema);
  };
  Perfil->BeforePost = [](TDataSet* D) { Campo(D, "CONTROLE")->SetAsInteger(ControlePerfil(D)); };
  Perfil->AfterPost = [this](TDataSet*) { PerfilAfterPost(); };
  // the profile's rights and holders go first; a failure stops the deletion
  Perfil->BeforeDelete = [this](TDataSet* D) {
    ExcluiDependenciasPerfil(Perfil->Database(), Campo(D, "CODSISTEMA")->AsString(), Campo(D, "CODPERFIL")->AsString());
  };

  // --- profiles of a user
  UsrPerfil->BeforePost = [this](TDataSet*) { UsrPerfilBeforePost(); };
  UsrPerfil->BeforeDelete = [this](TDataSet* D) {
    FUsrPerfilIndice = Campo(D, "INDICE")->AsInteger();
    FUsrPerfilUsuario = Campo(D, "CODUSUARIO")->AsString();
    if (!(Usuario->Active() && Campo(Usuario, "CODUSUARIO")->AsString() == FUsrPerfilUsuario))
      AtualizaControleUsuario(UsrPerfil->Database(), FUsrPerfilUsuario);
  };
  UsrPerfil->AfterDelete = [this](TDataSet*) {
    // the user's other profiles close ranks: 1..n without gaps
    if (FUsrPerfilIndice > 0)
      RenumeraPerfisUsuario(UsrPerfil->Database(), FUsrPerfilUsuario);
    FUsrPerfilIndice = 0;
    FUsrPerfilUsuario.clear();
  };

  // --- permission rows
  Permis->OnNewRecord = [](TDataSet* D) {
    Campo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    Campo(D, "CODSISTEMA")->SetAsString(::CodSistema);
    Campo(D, "SUPERVISOR")->SetAsInteger(0);
    Campo(D, "CRIARELAT")->SetAsInteger(0);
  };
  Permis->BeforePost = [](TDataSet* D) { Campo(D, "CONTROLE")->SetAsInteger(ControlePermis(D)); };
  // in the transaction of the row's deletion
  Permis->AntesExcluir = [this](TDataSet* D) {
    ExcluiDependenciasPermis(Permis->Database(), Campo(D, "CODCOLIGADA")->AsInteger(),
                             Campo(D, "CODSISTEMA")->AsString(), Campo(D, "CODUSUARIO")->AsString());
  };

  // --- report-group levels of a profile
  auto* grupo = new TStringField(PermissRel);
  grupo->FieldName = QStringLiteral("DescricaoGrupoRel");
  grupo->FieldKind = fkLookup;
  grupo->Size = 60;
  grupo->KeyFields = QStringLiteral("GRUPORELAT");
  grupo->LookupKeyFields = QStringLiteral("GRUPORELAT");
  grupo->LookupResultField = QStringLiteral("DESCRICAO");
  grupo->SetDataSet(PermissRel);
  PermissRel->BeforeOpen = [this, grupo](TDataSet*) {
    PermissRel->SetFilter(QStringLiteral("(CODSISTEMA='%1')").arg(Aspas(::CodSistema)));
    PermissRel->SetFiltered(true);
    if (dmQXSDataLkp) {
      ActivateDataSets({dmQXSDataLkp->LookGrupoRel});
      grupo->LookupDataSet = dmQXSDataLkp->LookGrupoRel;
    }
  };
  PermissRel->AfterClose = [](TDataSet*) {
    if (dmQXSDataLkp && SharedDataSetCount(dmQXSDataLkp->LookGrupoRel) > 0)
      DeactivateDataSets({dmQXSDataLkp->LookGrupoRel});
  };
  PermissRel->OnNewRecord = [this](TDataSet* D) {
    Campo(D, "CODPERFIL")->SetValue(Campo(Perfil, "CODPERFIL")->Value());
    Campo(D, "CODSISTEMA")->SetAsString(::CodSistema);
  };
  PermissRel->BeforePost = [](TDataSet* D) { Campo(D, "CONTROLE")->SetAsInteger(ControlePermisRel(D)); };

  // --- database access codes: the login is kept enciphered
  Acesso->AfterOpen = [](TDataSet* D) {
    TField* usuario = Campo(D, "DBUSERNAME");
    usuario->Required = true;
    Campo(D, "DBPASSWORD")->Required = true;
    Campo(D, "CODACESSO")->Required = true;
    usuario->OnGetText = [](TField* F, QString& Text, bool) {
      if (F->IsNull())
        Text.clear();
      else
        DecriptaLogin(F->AsString(), Text);
    };
    usuario->OnSetText = [](TField* F, const QString& Text) {
      QString cifrado;
      CriptaLogin(Text, cifrado);
      F->SetAsString(cifrado);
    };
    if (TField* dono = D->FindField(QStringLiteral("DONOTABELA")))
      dono->DisplayLabel = QStringLiteral("Usuário dono das tabelas");
  };
  Acesso->OnNewRecord = [](TDataSet* D) { Campo(D, "DONOTABELA")->SetAsInteger(0); };
  Acesso->BeforePost = [this](TDataSet*) { AcessoBeforePost(); };
  Acesso->BeforeDelete = [this](TDataSet*) { AcessoBeforeDelete(); };

  // --- movement-type rights of a user
  tTmvPermis->OnNewRecord = [](TDataSet* D) {
    for (const char* f :
         {"CONSULTAR", "INCLUIR", "EXCLUIR", "ALTERAR", "ATIVAR", "IMPRIMIR", "REABRIR", "ALTERARDEPOISIMP", "LANCAR",
          "FATURAR", "COPIAR", "CANCELAR", "CONTABILIZAR", "ESTORNARCONTAB"})
      Campo(D, f)->SetAsInteger(0);
  };
  tTmvPermis->BeforeEdit = [this](TDataSet*) { TmvPermisBeforeEdit(); };
  tTmvPermis->AfterEdit = [this](TDataSet*) {
    // the user's post saves the rights
    if (Usuario->Active() && !Editando(Usuario))
      Usuario->Edit();
  };
}

void TdmQXSData::UsuarioBeforePost()
{
  TDataSet* u = Usuario;
  TField* inicio = Campo(u, "DATAINICIO");
  TField* expiracao = Campo(u, "DATAEXPIRACAO");
  if (!expiracao->IsNull() && inicio->AsDateTime() > expiracao->AsDateTime())
    throw Exception(
        QStringLiteral("Período de acesso definido para o usuário inválido !\rData de início deve ser menor "
                       "ou igual a data de expiração"));
  TField* dias = Campo(u, "DIASEXPSENHA");
  if (!dias->IsNull() && dias->AsInteger() < 0)
    throw Exception(QStringLiteral("Quantidade de dias para troca de senha,\rnão pode ser negativa!"));

  if (u->State() == dsInsert || FSenhaAlterada) {
    if (SenhaDigitada.isEmpty())
      throw Exception(QStringLiteral("Deve-se informar o campo Senha para o usuário."));
    const QString senha = QXSApplication()->IsUpcaseLogin() ? SenhaDigitada.toUpper() : SenhaDigitada;
    // the strong hash only: the old transform is never written again
    Campo(u, "SENHAHASH")->SetAsString(GeraHashSenha(senha));
    Campo(u, "SENHA")->Clear();
  }

  TField* dtaExp = Campo(u, "DTAEXPSENHA");
  dtaExp->SetValue(ExpiracaoSenha(dias->Value(), u->State() == dsInsert ? QVariant() : FDiasExpSenhaEdicao,
                                  dtaExp->Value(), GetServerDate(Usuario->Database())));

  FNovoCodUsuario.clear();
  if (u->State() == dsEdit) {
    const QString codigo = Campo(u, "CODUSUARIO")->AsString();
    if (codigo != FCodUsuarioEdicao) {
      // the post changes the old row; the rename follows it
      FNovoCodUsuario = codigo;
      Campo(u, "CODUSUARIO")->SetAsString(FCodUsuarioEdicao);
    }
  }
  AtuQtdePerfisUsuario();
}

void TdmQXSData::UsuarioAfterPost()
{
  if (tTmvPermis->Active() && Editando(tTmvPermis))
    tTmvPermis->Post();
  QString resultado = Campo(Usuario, "CODUSUARIO")->AsString();
  const QString novo = FNovoCodUsuario;
  FNovoCodUsuario.clear();
  FUsuarioNovo = FSenhaAlterada = false;
  if (novo.isEmpty())
    return;
  const QString antigo = FCodUsuarioEdicao;
  FCodUsuarioEdicao.clear();
  if (antigo.compare(UsuarioAtual.CodUsuario, Qt::CaseInsensitive) == 0) {
    MessageDlg(QStringLiteral("Este é o usuário que está acessando o sistema.\rO usuário não pode alterar seu código."),
               mtInformation, mbOK);
    return;
  }
  TDatabase* db = Usuario->Database();
  try {
    // the row's other changes are written under the old code first, in the rename's
    // transaction: a failure leaves them pending in the data set
    EmTransacao(db, [&] {
      Usuario->ApplyUpdates();
      RenomeiaUsuario(db, antigo, novo);
    });
    Usuario->CommitUpdates();
    resultado = novo;
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    MessageDlg(QStringLiteral("Não foi possível alterar o código do usuário\rdevido a outros registros relacionados!"),
               mtError, mbOK);
    return;
  }
  Usuario->Close();
  Usuario->Open();
  Usuario->Locate(QStringLiteral("CODUSUARIO"), resultado);
}

void TdmQXSData::UsuarioBeforeDelete()
{
  const QString codigo = Campo(Usuario, "CODUSUARIO")->AsString();
  if (codigo.compare(UsuarioAtual.CodUsuario, Qt::CaseInsensitive) == 0)
    throw Exception(
        QStringLiteral("Este é o usuário que está acessando o sistema e não pode ser excluído.\rO usuário "
                       "não pode excluir ele mesmo."));
  TDatabase* db = Usuario->Database();
  ConfereUnicoSupervisor(db, codigo);
  // the user's row itself goes when the data set's changes are applied
  ExcluiDependenciasUsuario(db, codigo, false);
}

void TdmQXSData::AtuQtdePerfisUsuario()
{
  if (Editando(Usuario)) {
    Campo(Usuario, "CONTROLE")->SetAsInteger(ControleUsuario(Usuario));
    return;
  }
  AtualizaControleUsuario(Usuario->Database(), Campo(Usuario, "CODUSUARIO")->AsString());
}

void TdmQXSData::PerfilAfterPost()
{
  GravaPermissoesCampos();
  GravaPermissoesMenu();
  PostPermis();
  const QVariant chave = Perfil->FieldValues(QStringLiteral("CODSISTEMA;CODPERFIL"));
  Perfil->Close();
  Perfil->Open();
  Perfil->Locate(QStringLiteral("CODSISTEMA;CODPERFIL"), chave);
}

void TdmQXSData::PostPermis()
{
  if (Permis->Active() && Editando(Permis))
    Permis->Post();
}

void TdmQXSData::GravaPermissoesMenu()
{
  if (PermissoesMenu.isEmpty())
    return;
  TDatabase* db = Perfil->Database();
  const QString perfil = Campo(Perfil, "CODPERFIL")->AsString();
  try {
    EmTransacao(db, [&] {
      auto t = OpenSQLQueryDB(db, QStringLiteral("SELECT * FROM GAUTZMENU WHERE CODSISTEMA = :1 AND CODPERFIL = :2"),
                              {::CodSistema, perfil}, true);
      t->UpdateMode = upWhereKeyOnly;
      for (TStrPermissoes& item : PermissoesMenu) {
        if (!item.Alterado)
          continue;
        if (t->Locate(QStringLiteral("CODPERFIL;CODSISTEMA;TAGMENU"),
                      QVariantList{perfil, ::CodSistema, item.TagMenu})) {
          t->Edit();
        } else {
          t->Append();
          Campo(t.get(), "CODPERFIL")->SetAsString(perfil);
          Campo(t.get(), "CODSISTEMA")->SetAsString(::CodSistema);
          Campo(t.get(), "TAGMENU")->SetAsInteger(item.TagMenu);
        }
        Campo(t.get(), "PERMISSOES")->SetAsString(item.Permissoes);
        Campo(t.get(), "CONTROLE")->SetAsInteger(ControleAutzMenu(t.get()));
        t->Post();
        if (item.Permissoes.trimmed().isEmpty())
          t->Delete();
      }
    });
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Erro ao Atualizar Registro de Permissões p/ Menu"));
  }
  for (TStrPermissoes& item : PermissoesMenu)
    item.Alterado = false;
}

void TdmQXSData::GravaPermissoesCampos()
{
  if (!ArvoreCampos)
    return;
  TDatabase* db = Perfil->Database();
  const QString perfil = Campo(Perfil, "CODPERFIL")->AsString();
  QList<QTreeWidgetItem*> gravados;
  try {
    EmTransacao(db, [&] {
      for (QTreeWidgetItemIterator it(ArvoreCampos); *it; ++it) {
        const QVariant dado = (*it)->data(0, Qt::UserRole);
        if (!dado.canConvert<TCampoPermissao>())
          continue;
        const TCampoPermissao campo = dado.value<TCampoPermissao>();
        if (!campo.Alterado)
          continue;
        const QVariantList chave = {::CodSistema, perfil, campo.Tabela, campo.Coluna};
        const bool existe =
            ExistsSQLDB(db,
                        QStringLiteral("SELECT 1 FROM GAUTZTAB WHERE CODSISTEMA = :1 AND CODPERFIL = :2 "
                                       "AND TABELA = :3 AND COLUNA = :4"),
                        chave);
        const QString consultar = campo.PodeConsultar ? QStringLiteral("T") : QStringLiteral("F");
        const QString alterar = campo.PodeAlterar ? QStringLiteral("T") : QStringLiteral("F");
        if (existe)
          ExecSQLCommandDB(db,
                           QStringLiteral("UPDATE GAUTZTAB SET INDPODECONSULTAR = :1, INDPODEALTERAR = :2 "
                                          "WHERE CODSISTEMA = :3 AND CODPERFIL = :4 AND TABELA = :5 AND COLUNA = :6"),
                           QVariantList{consultar, alterar} + chave);
        else
          ExecSQLCommandDB(db,
                           QStringLiteral("INSERT INTO GAUTZTAB (CODSISTEMA, CODPERFIL, TABELA, COLUNA, "
                                          "INDPODECONSULTAR, INDPODEALTERAR) VALUES (:1, :2, :3, :4, :5, :6)"),
                           chave + QVariantList{consultar, alterar});
        gravados << *it;
      }
    });
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Erro ao Atualizar Registro de Permissões p/ Campos."));
  }
  for (QTreeWidgetItem* item : gravados) {
    TCampoPermissao campo = item->data(0, Qt::UserRole).value<TCampoPermissao>();
    campo.Alterado = false;
    item->setData(0, Qt::UserRole, QVariant::fromValue(campo));
  }
  ArvoreCampos->viewport()->update();
}

void TdmQXSData::UsrPerfilBeforePost()
{
  TDataSet* d = UsrPerfil;
  const QString usuario = Campo(d, "CODUSUARIO")->AsString();
  if (d->State() == dsInsert && Campo(d, "INDICE")->AsInteger() == -1) {
    TDatabase* db = UsrPerfil->Database();
    // the new profile goes last
    if (ExistsSQLDB(db, QStringLiteral("SELECT 1 FROM GUSUARIO WHERE CODUSUARIO = :1"), {usuario})) {
      const int total =
          ExecSQLValorDB(db, QStringLiteral("SELECT COUNT(*) TOTAL FROM GUSRPERFIL WHERE CODUSUARIO = :1"), {usuario},
                         0)
              .toInt();
      Campo(d, "INDICE")->SetAsInteger(total + 1);
      if (!(Usuario->Active() && Campo(Usuario, "CODUSUARIO")->AsString() == usuario))
        AtualizaControleUsuario(db, usuario);
    }
  }
  Campo(d, "CONTROLE")->SetAsInteger(ControleUsrPerfil(d));
}

void TdmQXSData::AcessoBeforePost()
{
  TDataSet* a = Acesso;
  TField* usuario = Campo(a, "DBUSERNAME");
  QString claro;
  if (!usuario->IsNull())
    DecriptaLogin(usuario->AsString(), claro);
  // a blank login is left to the required-field check
  if (claro.trimmed().isEmpty())
    usuario->Clear();
  TField* senha = Campo(a, "DBPASSWORD");
  if (!senha->IsNull() && (a->State() == dsInsert || senha->Value() != senha->OldValue())) {
    QString cifrada;
    CriptaLogin(senha->AsString(), cifrada);
    senha->SetAsString(cifrada);
  }
  Campo(a, "CONTROLE")->SetAsInteger(ControleAcesso(a));
}

void TdmQXSData::AcessoBeforeDelete()
{
  const int usuarios =
      ExecSQLValorDB(Acesso->Database(),
                     QStringLiteral("SELECT COUNT(CODUSUARIO) NROUSERS FROM GUSUARIO WHERE CODACESSO = :1"),
                     {Campo(Acesso, "CODACESSO")->Value()}, 0)
          .toInt();
  if (usuarios > 0) {
    MessageDlg(QStringLiteral("Remoção não permitida : existem usuários do Quarrodex que utilizam este acesso."),
               mtError, mbOK);
    Abort();
  }
}

void TdmQXSData::TmvPermisBeforeEdit()
{
  if (!Usuario->Active())
    return;
  const QString usuario = Campo(Usuario, "CODUSUARIO")->AsString();
  const int coligada = CurrentCodColigada();
  TDataSet* t = tTmvPermis;
  if (Campo(t, "CODUSUARIO")->AsString() == usuario && Campo(t, "CODCOLIGADA")->AsInteger() == coligada &&
      Campo(t, "CODTMV")->AsString() == CodTmvAtual)
    return;
  t->Locate(QStringLiteral("CODUSUARIO;CODCOLIGADA;CODTMV"), QVariantList{usuario, coligada, CodTmvAtual});
}
