/*
 * Builds the shared data module: its datasets, the handlers that tie them to the session, and the
 * helpers for versions, transactions and numbering. The constructor only configures objects; the
 * statements run when a dataset is opened, and the BeforeOpen handlers then read the current
 * company, system and user, so a dataset must be reopened to follow a change of session. Handlers
 * before a post or a delete encrypt, validate or tidy dependent rows ahead of the write. Deletions
 * that touch several tables go through EmTransacao, which the appointment writes use as well.
 */
#include "PLmPlenorb.h"
#include "QXSADO.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSCrypto.h"
#include "QXSGeneral.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"

TdmPlenorb* dmPlenorb = nullptr;

const QString VersaoMinimaMDAC = QStringLiteral("2.70.0.0");
const QString VersaoAcessoDados = QStringLiteral("2.81.0.0");

namespace {

const QString kChaveMDAC = QStringLiteral("\\SOFTWARE\\Microsoft\\DataAccess");

// Major and minor number of a version text ("2.70.0.0" -> 2, 70); missing parts
// are 0.
std::pair<int, int> MaiorMenor(const QString& Versao)
{
  // Text that is not a number also counts as 0, so an empty version becomes (0, 0) and falls below
  // any real minimum.
  const QStringList p = Versao.trimmed().split(u'.');
  return {p.value(0).toInt(), p.value(1).toInt()};
}

// Returns null for a column the dataset does not have. Rotulo and the AfterOpen handlers test for
// that; handlers that use the result directly depend on the column being in their SELECT or table.
TField* CampoOpcional(TDataSet* DataSet, const char* Nome) { return DataSet->FindField(QString::fromLatin1(Nome)); }

// A missing column is skipped, so a label may name a column that the opened result does not
// contain.
void Rotulo(TDataSet* DataSet, const char* Nome, const char* Texto)
{
  if (TField* f = CampoOpcional(DataSet, Nome))
    f->DisplayLabel = QString::fromUtf8(Texto);
}

TField* NovoCampo(TDataSet* DataSet, TField* F, const char* Nome, TFieldKind Kind, int Size, const char* Rotulo)
{
  F->FieldName = QString::fromLatin1(Nome);
  F->FieldKind = Kind;
  F->Size = Size;
  if (Rotulo)
    F->DisplayLabel = QString::fromUtf8(Rotulo);
  // The field joins the dataset last, once its name, kind, size and label are in place.
  F->SetDataSet(DataSet);
  return F;
}

// A name without a matching marker changes nothing and raises no error. Names match without regard
// to case. The permission listing has :CODUSUARIO in both halves of its UNION, and one call fills
// both.
void SetParam(TQuery* Query, const QString& Name, const QVariant& Value)
{
  // every marker of that name (a statement may repeat one)
  TParams* params = Query->Params();
  for (int i = 0; i < params->Count(); ++i)
    if (params->Items(i)->Name.compare(Name, Qt::CaseInsensitive) == 0)
      params->Items(i)->SetValue(Value);
}

}  // namespace

bool VersaoMDACSuficiente(const QString& Versao, const QString& Minima)
{
  // Pairs compare the major number first and the minor only on a tie: 2.81 passes against 2.70
  // because 81 >= 70, 3.0 passes because 3 > 2, and 2.9 fails because 9 < 70. The third and fourth
  // numbers play no part.
  return MaiorMenor(Versao) >= MaiorMenor(Minima);
}

void RegistraVersaoAcessoDados()
{
  // Both values must be empty before anything is written, so a version already recorded under
  // either name is never replaced. The version written, 2.81, satisfies the 2.70 minimum.
  if (ReadRegistryString(kChaveMDAC, QStringLiteral("FullInstallVer"), HKEY_LOCAL_MACHINE).isEmpty() &&
      ReadRegistryString(kChaveMDAC, QStringLiteral("Version"), HKEY_LOCAL_MACHINE).isEmpty())
    WriteRegistryString(kChaveMDAC, QStringLiteral("FullInstallVer"), VersaoAcessoDados, HKEY_LOCAL_MACHINE);
}

void EmTransacao(TDatabase* Database, const std::function<void()>& Trabalho)
{
  // Only the call that started the transaction commits or rolls back. A nested call just runs the
  // work, and its exception travels up to the outer call, which undoes everything together.
  if (Database->InTransaction()) {
    Trabalho();
    return;
  }
  Database->StartTransaction();
  try {
    Trabalho();
    Database->Commit();
  } catch (...) {
    // A failing rollback is swallowed here so that the throw below still raises the error that
    // stopped the work, not the one from the rollback.
    try {
      Database->Rollback();
    } catch (...) {
    }
    throw;
  }
}

// ---------------------------------------------------------------------------------------

TdmPlenorb* TdmPlenorb::Cria(QObject* Owner)
{
  // The check comes before the module is built, so no connection or dataset is created ahead of
  // it.
  if (!VersaoMDACSuficiente(GetMDACVersion()))
    QXSApplication()->FatalError(QStringLiteral("Os sistemas do Quarrodex necessitam da versão %1 ou "
                                                "superior do cliente do banco de dados.\rInstale os "
                                                "componentes de acesso a dados que acompanham o "
                                                "programa de instalação do Quarrodex EC\rou peça-os ao "
                                                "Departamento de Suporte.")
                                     .arg(VersaoMinimaMDAC));
  return new TdmPlenorb(Owner);
}

// Creates every dataset as a child of the module and attaches its handlers; nothing is opened
// here. Order matters in places: a master or lookup dataset must exist before the one that refers
// to it, and Compromisso must exist before LigaCompromisso attaches its handlers.
TdmPlenorb::TdmPlenorb(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmPlenorb"));

  ADOUnion = new TQXSADOConnection(this);
  ADOUnion->setObjectName(QStringLiteral("ADOUnion"));
  ADOUnion->LoginPrompt = false;
  // the provider comes with the string the login sets; no translation, security
  // kept
  ADOUnion->ConnectionString = QStringLiteral("Persist Security Info=True;Auto Translate=False");
  ADOUnion->AfterConnect = [this](TQXSADOConnection*) { ADOUnionAfterConnect(); };
  ADOUnion->AfterDisconnect = [this](TQXSADOConnection*) { ADOUnionAfterDisconnect(); };

  // the permission listing for supervisors
  qPermisUsr = NewQuery("qPermisUsr", {SQLPermisUsr(false)}, false);
  // The kind of database is asked for at open time, so the statement given at creation is only a
  // placeholder. The text is replaced first and the parameter set afterwards, because the
  // parameters belong to the statement.
  qPermisUsr->BeforeOpen = [this](TDataSet*) {
    qPermisUsr->SetSQLText(SQLPermisUsr(IsOracleDatabase(qPermisUsr->Database())));
    SetParam(qPermisUsr, QStringLiteral("CODUSUARIO"), UsuarioAtual.CodUsuario);
  };
  pvPermisUsr = new TQXSDataSetProvider(this);
  pvPermisUsr->SetName(QStringLiteral("pvPermisUsr"));
  pvPermisUsr->SetDataSet(qPermisUsr);
  cdsPermisUsr = new TQXSClientDataSet(this);
  cdsPermisUsr->SetName(QStringLiteral("cdsPermisUsr"));
  cdsPermisUsr->SetProvider(pvPermisUsr);

  // mail parameters of the current company and the shared ones
  MailParams =
      NewQuery("MailParams", {QStringLiteral("SELECT * FROM GMAILPARAMS WHERE CODCOLIGADA = :CODCOLIGADA")}, true);
  MailParams->BeforeOpen = [this](TDataSet*) {
    // Once SetColigada has given the query a master, the company comes from the master's row and
    // must not be overwritten here. Without a master, the session's company is used.
    if (!MailParams->GetDataSource())
      SetParam(MailParams, QStringLiteral("CODCOLIGADA"), CurrentCodColigada());
  };
  MailParams->OnNewRecord = [](TDataSet* D) { CampoOpcional(D, "CODCOLIGADA")->SetValue(CurrentCodColigada()); };
  MailParams->BeforePost = [this](TDataSet* D) { MailParamsBeforePost(D); };
  MailParamsGlobal =
      NewQuery("MailParamsGlobal",
               {QStringLiteral("SELECT * FROM GMAILPARAMS"), QStringLiteral("WHERE CODCOLIGADA = 0")}, true);
  // New rows take company 0, the same value the WHERE clause selects, so a row added here is still
  // in the result after a reopen.
  MailParamsGlobal->OnNewRecord = [](TDataSet* D) { CampoOpcional(D, "CODCOLIGADA")->SetValue(0); };
  MailParamsGlobal->BeforePost = [this](TDataSet* D) { MailParamsBeforePost(D); };

  // the mail queue; grids show copies of the address memos
  FilaMail = NewQuery("FilaMail",
                      {QStringLiteral("SELECT * "), QStringLiteral("FROM GMAILFILA"),
                       QStringLiteral("WHERE CODSISTEMA = :CODSISTEMA"), QStringLiteral("ORDER BY REQUESTTIME")},
                      false);
  NovoCampo(FilaMail, new TStringField(FilaMail), "CALCTOADDR", fkCalculated, 255, nullptr);
  NovoCampo(FilaMail, new TStringField(FilaMail), "CALCCCADDR", fkCalculated, 255, nullptr);
  FilaMail->BeforeOpen = [this](TDataSet*) { SetParam(FilaMail, QStringLiteral("CODSISTEMA"), ::CodSistema); };
  // The copies are cut to 255 characters, the size given to the two calculated fields above. The
  // full addresses stay in TOADDR and CCADDR.
  FilaMail->OnCalcFields = [](TDataSet* D) {
    CampoOpcional(D, "CALCTOADDR")->SetAsString(CampoOpcional(D, "TOADDR")->AsString().left(255));
    CampoOpcional(D, "CALCCCADDR")->SetAsString(CampoOpcional(D, "CCADDR")->AsString().left(255));
  };

  // sent mails and their attachments
  SendMail = NewQuery("SendMail", {QStringLiteral("SELECT * FROM GMAILSEND WHERE CODSISTEMA = :CODSISTEMA")}, true);
  NovoCampo(SendMail, new TMemoField(SendMail), "CALCPARA", fkCalculated, 0, "Para");
  SendMail->BeforeOpen = [this](TDataSet* D) { SendMailBeforeOpen(D); };
  SendMail->AfterOpen = [](TDataSet* D) {
    Rotulo(D, "CODSISTEMA", "Sistema");
    Rotulo(D, "CODUSUARIO", "Usúario");
    Rotulo(D, "SENDER", "De");
    Rotulo(D, "SENDERADDR", "Sender mail");
    Rotulo(D, "TOADDR", "Para");
    Rotulo(D, "CCADDR", "Cc");
    Rotulo(D, "BCCADDR", "Cco");
    Rotulo(D, "SUBJECT", "Assunto");
    Rotulo(D, "BODY", "Corpo");
    Rotulo(D, "MSGTYPE", "Tipo");
    Rotulo(D, "SENDTIME", "Hora de envio");
    // Only the displayed text changes: "a;b" is shown as "a,b", while the stored value keeps its
    // semicolons. CALCPARA copies the stored value and so keeps them too.
    if (TField* to = CampoOpcional(D, "TOADDR"))
      to->OnGetText = [](TField* F, QString& Text, bool) { Text = F->AsString().replace(u';', u','); };
  };
  SendMail->OnCalcFields = [](TDataSet* D) {
    CampoOpcional(D, "CALCPARA")->SetValue(CampoOpcional(D, "TOADDR")->Value());
  };
  SendMail->BeforeDelete = [this](TDataSet* D) { SendMailBeforeDelete(D); };
  SendMailAttach =
      NewQuery("SendMailAttach", {QStringLiteral("SELECT * FROM GMAILSENDATTACH WHERE IDENVIO = :IDENVIO")}, true);
  // IDENVIO is filled from the current sent mail, so the attachment list follows the row selected
  // in SendMail.
  SendMailAttach->SetMasterDataSet(SendMail);
  SendMailAttach->AfterOpen = [](TDataSet* D) {
    Rotulo(D, "ID", "Id");
    Rotulo(D, "FILEATTACHMENT", "Arquivo anexo");
    Rotulo(D, "ATTACHMENT", "Anexo");
  };

  // the job kinds and the job queue
  TiposProcessos =
      NewQuery("TiposProcessos",
               {QStringLiteral("SELECT * FROM GJOB "), QStringLiteral("WHERE CODSISTEMA = :CODSISTEMA")}, false);
  TiposProcessos->BeforeOpen = [this](TDataSet*) {
    SetParam(TiposProcessos, QStringLiteral("CODSISTEMA"), ::CodSistema);
  };
  FilaProcessos = NewQuery("FilaProcessos",
                           {QStringLiteral("SELECT * FROM GJOBQUEUE WHERE CODSISTEMA = :CODSISTEMA "),
                            QStringLiteral("ORDER BY PRIORIDADE DESC, "), QStringLiteral("DATAHORAAGENDADO ASC")},
                           true);
  // The lookup takes IDPROCESSO of the queue row, finds the job kind with that ID and shows its
  // NOME. It is not a column of GJOBQUEUE.
  TField* processo =
      NovoCampo(FilaProcessos, new TStringField(FilaProcessos), "LOOKPROCESSO", fkLookup, 60, "Processo");
  processo->LookupDataSet = TiposProcessos;
  processo->KeyFields = QStringLiteral("IDPROCESSO");
  processo->LookupKeyFields = QStringLiteral("ID");
  processo->LookupResultField = QStringLiteral("NOME");
  FilaProcessos->BeforeOpen = [this](TDataSet*) {
    SetParam(FilaProcessos, QStringLiteral("CODSISTEMA"), ::CodSistema);
    // the kind names of the lookup
    if (!TiposProcessos->Active())
      TiposProcessos->Open();
  };
  FilaProcessos->AfterOpen = [](TDataSet* D) {
    Rotulo(D, "IDQUEUE", "Id. Fila");
    Rotulo(D, "CODSISTEMA", "Cód. Sistema");
    Rotulo(D, "IDPROCESSO", "Id. Processo");
    Rotulo(D, "CODCOLIGADA", "Cód. Coligada");
    Rotulo(D, "CODUSUARIO", "Usuário");
    Rotulo(D, "DATACRIACAO", "Data Criação");
    Rotulo(D, "DATAFIM", "Data Fim");
    Rotulo(D, "PARAMS", "Parâmetros");
    Rotulo(D, "STATUS", "Status");
    Rotulo(D, "SERVIDOR", "Servidor");
    Rotulo(D, "MENSAGEMSTATUS", "Mensagem");
    Rotulo(D, "DATAHORAAGENDADO", "Hora Agendado");
    Rotulo(D, "PRIORIDADE", "Prioridade");
    // The numeric status stays in the field; only its displayed text is replaced.
    if (TField* status = CampoOpcional(D, "STATUS"))
      status->OnGetText = [](TField* F, QString& Text, bool) { Text = TextoStatusJob(F->Value()); };
  };

  // report and spreadsheet groups
  GrupoRel = new TQXSTable(this);
  GrupoRel->SetName(QStringLiteral("GrupoRel"));
  GrupoRel->DatabaseName = DefaultDatabaseName;
  GrupoRel->TableName = QStringLiteral("RGRUPO");
  GrupoRel->SetIndexFieldNames(QStringLiteral("GRUPORELAT"));
  GrupoRel->AfterOpen = [](TDataSet* D) {
    if (TField* id = CampoOpcional(D, "GRUPORELAT")) {
      id->DisplayLabel = QStringLiteral("Id. Grupo");
      id->Required = true;
    }
    Rotulo(D, "DESCRICAO", "Descrição");
  };
  GrupoRel->OnNewRecord = [this](TDataSet* D) {
    CampoOpcional(D, "GRUPORELAT")->SetValue(ProximoGrupoRel(GrupoRel->Database()));
  };
  // Zero is refused because GrupoRelBeforeDelete uses group 0 as the place for reports whose group
  // was removed; a real group with that id would absorb them.
  GrupoRel->BeforePost = [](TDataSet* D) {
    if (CampoOpcional(D, "GRUPORELAT")->AsInteger() <= 0)
      throw Exception(
          QStringLiteral("O Identificador do grupo de Relatórios / Planilhas "
                         "não pode assumir valor menor ou igual a zero."));
  };
  GrupoRel->BeforeDelete = [this](TDataSet* D) { GrupoRelBeforeDelete(D); };

  // appointments: the user's own and the global ones of the system, and their
  // dates
  Compromisso = NovaTabelaCompromisso(this);
  Compromisso->SetName(QStringLiteral("Compromisso"));
  Compromisso->DatabaseName = DefaultDatabaseName;
  Compromisso->TableName = QStringLiteral("GCOMPROMISSO");
  Compromisso->SetIndexFieldNames(QStringLiteral("DATAINICIAL;ID"));
  Compromisso->BeforeOpen = [this](TDataSet*) {
    // Quotes are doubled because the values go into the filter as literals: D'AVILA becomes
    // 'D''AVILA'. Both values are inserted by a single arg call, so a "%2" inside the first would
    // not be taken for a placeholder.
    auto texto = [](QString S) { return S.replace(u'\'', QStringLiteral("''")); };
    Compromisso->SetFilter(QStringLiteral("CODSISTEMA = '%1' AND (CODUSUARIO = '%2' OR GLOBAL = 'T')")
                               .arg(texto(::CodSistema), texto(UsuarioAtual.CodUsuario)));
    Compromisso->SetFiltered(true);
  };
  AgendaData = NewQuery("AgendaData",
                        {QStringLiteral("Select "
                                        "Distinct(a.Data),a.CodColigada,a.CodSistema,a."
                                        "CodUsuario,a.CompromissoID,c.HoraInicial"),
                         QStringLiteral("From GAgenda a, GCompromisso c"),
                         QStringLiteral("Where a.CodColigada = c.CodColigada And a.CodSistema = "
                                        "c.CodSistema"),
                         QStringLiteral("And a.CompromissoID = c.ID And a.CodUsuario = c.CodUsuario"),
                         QStringLiteral("And a.CodColigada = :Coligada And a.CodSistema = :Sistema"),
                         QStringLiteral("And (c.CodUsuario = :Usuario Or c.Global = 'T')"),
                         QStringLiteral("Order by Data Desc, HoraInicial Asc")},
                        false);
  AgendaData->BeforeOpen = [this](TDataSet*) {
    SetParam(AgendaData, QStringLiteral("Coligada"), CurrentCodColigada());
    SetParam(AgendaData, QStringLiteral("Sistema"), ::CodSistema);
    SetParam(AgendaData, QStringLiteral("Usuario"), UsuarioAtual.CodUsuario);
  };
  CompData = NewQuery("CompData",
                      {QStringLiteral("Select c.Id, c.Descricao, c.CodColigada, c.CodSistema, "
                                      "c.CodUsuario, c.HoraInicial,"),
                       QStringLiteral("c.HoraFinal, c.Global, a.Executado, a.Data"),
                       QStringLiteral("From GCompromisso c, GAgenda a"),
                       QStringLiteral("Where c.CodColigada = :CODCOLIGADA And c.CodSistema = :CODSISTEMA"),
                       QStringLiteral("And c.CodUsuario = :CODUSUARIO And c.Id = :COMPROMISSOID"),
                       QStringLiteral("And a.CodColigada = c.CodColigada And a.CodSistema = c.CodSistema"),
                       QStringLiteral("And a.CodUsuario = c.CodUsuario And a.CompromissoID = "
                                      "c.Id And a.Data = :DATA"),
                       QStringLiteral("Order by c.HoraInicial")},
                      false);
  // No BeforeOpen is needed: the five parameters of CompData carry the names of columns in
  // AgendaData and are taken from its current row. CODUSUARIO is therefore the appointment's
  // owner, not the session's user, which lets a global appointment of someone else be found.
  CompData->SetMasterDataSet(AgendaData);
  CompData->AfterOpen = [](TDataSet* D) {
    // The column shows no text at all, while the value itself can still be read from the field.
    if (TField* f = CampoOpcional(D, "EXECUTADO"))
      f->OnGetText = [](TField*, QString& Text, bool) { Text.clear(); };
  };
  DadosComp = new TDadosComp;
  LigaCompromisso();

  // The first module created becomes the global one; later instances leave the pointer alone, and
  // the destructor clears it only for the instance it points to.
  if (!dmPlenorb)
    dmPlenorb = this;
}

TdmPlenorb::~TdmPlenorb()
{
  if (dmPlenorb == this)
    dmPlenorb = nullptr;
  // The connection is a child and is destroyed after this body has run. Its handlers capture this,
  // so they are detached first; otherwise a disconnect during its destruction would call into a
  // module already being torn down.
  ADOUnion->AfterConnect = nullptr;
  ADOUnion->AfterDisconnect = nullptr;
  // TDadosComp is not a QObject and has no parent to free it, unlike the datasets.
  delete DadosComp;
}

// The query is a child of the module, so callers never delete it. Live marks the queries whose
// rows are meant to be edited through the dataset.
TQXSQuery* TdmPlenorb::NewQuery(const char* Name, const QStringList& SQL, bool Live)
{
  auto* q = new TQXSQuery(this);
  q->SetName(QString::fromLatin1(Name));
  q->DatabaseName = DefaultDatabaseName;
  q->SQL = SQL;
  q->RequestLive = Live;
  // a row just inserted holds no column defaults: it is found again by what
  // changed
  q->UpdateMode = upWhereChanged;
  return q;
}

void TdmPlenorb::SetColigada(TDataSet* Coligada) { MailParams->SetMasterDataSet(Coligada); }

void TdmPlenorb::SetConexaoSecundaria(TQXSADOConnection* Conexao) { FSecundaria = Conexao; }

// Only the settings are handed over; the second connection is not opened here. A connection
// registered while ADOUnion is already connected receives the string at the next connect.
void TdmPlenorb::ADOUnionAfterConnect()
{
  if (!FSecundaria)
    return;
  FSecundaria->ConnectionString = ADOUnion->ConnectionString;
  FSecundaria->LoginPrompt = false;
}

void TdmPlenorb::ADOUnionAfterDisconnect()
{
  if (FSecundaria)
    FSecundaria->Close();
}

// UP is a profile assignment and PM the permission row of the user who holds it, while S is the
// permission row of the user asking. S limits both halves to the companies and systems where that
// user is supervisor.
QString TdmPlenorb::SQLPermisUsr(bool Oracle)
{
  // the user's profile assignments with the user's permission row of the
  // company and system, then the profiles nobody holds there; only where the
  // user is supervisor
  const QString datas = Oracle ? QStringLiteral(
                                     "TO_CHAR(U.DATAINICIO, 'DD/MM/YYYY HH24:MI') DATAINICIO, "
                                     "TO_CHAR(U.DATAEXPIRACAO, 'DD/MM/YYYY HH24:MI') "
                                     "DATAEXPIRACAO, ")
                               : QStringLiteral("U.DATAINICIO, U.DATAEXPIRACAO, ");
  const QString perfil = Oracle ? QStringLiteral(
                                      "P.CODSISTEMA || P.CODPERFIL NOT IN (SELECT UP.CODSISTEMA "
                                      "|| UP.CODPERFIL "
                                      "FROM GUSRPERFIL UP WHERE UP.CODCOLIGADA = S.CODCOLIGADA)")
                                : QStringLiteral(
                                      "NOT EXISTS (SELECT 1 FROM GUSRPERFIL UP WHERE "
                                      "UP.CODCOLIGADA = S.CODCOLIGADA "
                                      "AND UP.CODSISTEMA = P.CODSISTEMA AND "
                                      "UP.CODPERFIL = P.CODPERFIL)");
  // The halves of the UNION ALL must keep the same number and order of columns, twelve each.
  // Unassigned profiles have no user or dates, so NULL fills those four places and 0 the two
  // flags. Sorting goes by position: company, company name, system, then profile code in place 5.
  return QStringLiteral(
             "SELECT UP.CODCOLIGADA, C.NOMEFANTASIA NOMECOLIGADA, "
             "UP.CODSISTEMA, G.NOMESISTEMA, "
             "UP.CODPERFIL, P.NOME NOMEPERFIL, UP.CODUSUARIO, U.NOME "
             "NOMEUSUARIO, %1"
             "PM.SUPERVISOR, PM.CRIARELAT "
             "FROM GUSRPERFIL UP, GPERMIS PM, GUSUARIO U, GPERFIL P, GCOLIGADA "
             "C, GSISTEMA G, GPERMIS S "
             "WHERE PM.CODCOLIGADA = UP.CODCOLIGADA AND PM.CODSISTEMA = "
             "UP.CODSISTEMA "
             "AND PM.CODUSUARIO = UP.CODUSUARIO AND U.CODUSUARIO = "
             "UP.CODUSUARIO "
             "AND P.CODSISTEMA = UP.CODSISTEMA AND P.CODPERFIL = UP.CODPERFIL "
             "AND C.CODCOLIGADA = UP.CODCOLIGADA AND G.CODSISTEMA = "
             "UP.CODSISTEMA "
             "AND S.CODCOLIGADA = UP.CODCOLIGADA AND S.CODSISTEMA = "
             "UP.CODSISTEMA "
             "AND S.CODUSUARIO = :CODUSUARIO AND S.SUPERVISOR = 1 "
             "UNION ALL "
             "SELECT S.CODCOLIGADA, C.NOMEFANTASIA, P.CODSISTEMA, "
             "G.NOMESISTEMA, P.CODPERFIL, P.NOME, "
             "NULL, NULL, NULL, NULL, 0, 0 "
             "FROM GPERFIL P, GPERMIS S, GCOLIGADA C, GSISTEMA G "
             "WHERE S.CODSISTEMA = P.CODSISTEMA AND S.CODUSUARIO = :CODUSUARIO "
             "AND S.SUPERVISOR = 1 "
             "AND C.CODCOLIGADA = S.CODCOLIGADA AND G.CODSISTEMA = "
             "P.CODSISTEMA AND %2 "
             "ORDER BY 1, 2, 3, 5")
      .arg(datas, perfil);
}

QString TdmPlenorb::TextoStatusJob(const QVariant& Status)
{
  // A null or blank status means the job has not been picked up yet and reads the same as 0.
  if (Status.isNull() || Status.toString().trimmed().isEmpty())
    return QStringLiteral("Aguardando Execução");
  switch (Status.toInt()) {
  case 0: return QStringLiteral("Aguardando Execução");
  case 1: return QStringLiteral("Executando...");
  case -1: return QStringLiteral("Cancelado");
  default: return QString();
  }
}

int TdmPlenorb::ProximoGrupoRel(TDatabase* Database)
{
  // a counter, so that two users adding groups at once get different ids; kept
  // above the ids already in the table
  const QString sistema = QStringLiteral("G"), codigo = QStringLiteral("RGRUPO");
  // On an empty table MAX yields null, which becomes 0, so any id from 1 up is accepted.
  const int maior = ExecSQLValorDB(Database, QStringLiteral("SELECT MAX(GRUPORELAT) FROM RGRUPO"), {}, 0).toInt();
  int id = QXSAutoInc()->NextGlobalValueSistema(codigo, sistema);
  // The counter can lag behind when ids entered the table without it. With 40 as the largest id
  // and 12 drawn, the counter is set to 41 and a second number is drawn from there.
  if (id <= maior) {
    QXSAutoInc()->SetValue(codigo, sistema, maior + 1);
    id = QXSAutoInc()->NextGlobalValueSistema(codigo, sistema);
  }
  return id;
}

void TdmPlenorb::MailParamsBeforePost(TDataSet* DataSet)
{
  TField* senha = CampoOpcional(DataSet, "SENHA");
  // An unchanged password is already encrypted in the row, and encrypting it again would make it
  // unreadable with a single decryption. A new row has no stored value to compare with, so its
  // password always goes on to the steps below.
  if (DataSet->State() != dsInsert && senha->Value() == senha->OldValue())
    return;
  // An empty password is stored as null instead of as an encrypted empty text.
  if (senha->AsString().isEmpty())
    senha->Clear();
  else
    senha->SetAsString(EncriptaTextoPadrao(senha->AsString()));
}

// The statement is chosen again at each open, so a change of user or of supervisor rights takes
// effect on reopening. The text must be set before the parameters, as only the second form has a
// CODUSUARIO marker.
void TdmPlenorb::SendMailBeforeOpen(TDataSet*)
{
  // a supervisor of the company sees every mail of the system, anyone else
  // their own
  if (UsuarioAtual.Supervisor) {
    SendMail->SetSQLText(QStringLiteral("SELECT * FROM GMAILSEND WHERE CODSISTEMA = :CODSISTEMA"));
  } else {
    SendMail->SetSQLText(
        QStringLiteral("SELECT * FROM GMAILSEND WHERE CODSISTEMA = :CODSISTEMA "
                       "AND CODUSUARIO = :CODUSUARIO"));
    SetParam(SendMail, QStringLiteral("CODUSUARIO"), UsuarioAtual.CodUsuario);
  }
  SetParam(SendMail, QStringLiteral("CODSISTEMA"), ::CodSistema);
}

void TdmPlenorb::SendMailBeforeDelete(TDataSet* DataSet)
{
  // Runs while the sent mail is still the current row, so its keys can be read, and removes the
  // attachments before the mail they belong to.
  ExecSQLCommandDB(SendMail->Database(),
                   QStringLiteral("DELETE FROM GMAILSENDATTACH WHERE CODSISTEMA = :1 AND IDENVIO = :2"),
                   {CampoOpcional(DataSet, "CODSISTEMA")->Value(), CampoOpcional(DataSet, "IDENVIO")->Value()});
}

void TdmPlenorb::GrupoRelBeforeDelete(TDataSet* DataSet)
{
  // spreadsheets leave the group, its reports fall back to group 0 and its
  // report permissions go, all or nothing
  TDatabase* db = GrupoRel->Database();
  // The id is taken once, before any statement runs, and all three statements use this same value.
  const QVariant id = CampoOpcional(DataSet, "GRUPORELAT")->Value();
  // Either table may be absent from a database, in which case its update is skipped. RPERMIS is
  // expected to exist.
  const bool planilhas = ExisteTabela(db, QStringLiteral("GPLAN"));
  const bool relatorios = ExisteTabela(db, QStringLiteral("RRELAT"));
  // An exception here leaves BeforeDelete and stops the deletion of the group, so the group stays
  // when its dependents could not be detached.
  EmTransacao(db, [&] {
    if (planilhas)
      ExecSQLCommandDB(db, QStringLiteral("UPDATE GPLAN SET IDGRUPO = NULL WHERE IDGRUPO = :1"), {id});
    if (relatorios)
      ExecSQLCommandDB(db, QStringLiteral("UPDATE RRELAT SET GRUPORELAT = 0 WHERE GRUPORELAT = :1"), {id});
    ExecSQLCommandDB(db, QStringLiteral("DELETE FROM RPERMIS WHERE GRUPORELAT = :1"), {id});
  });
}
