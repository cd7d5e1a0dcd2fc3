/*
 * Keeps the customer/supplier table FCFO as a master query, with its complement, Portuguese
 * address data and attachments as detail queries. Prepara sets the real query text, since the
 * module starts with one that returns no rows, and opening it then builds the update statements
 * and attaches the field checks. Inserting fills defaults and may number the code, BeforePost runs
 * the checks across fields, and AfterPost saves the details and reloads the list. Scrolling
 * reopens the details for the new row and notes its PAGREC, against which a later change of class
 * is judged. With cached updates on, posted rows stay pending and the list isn't reloaded.
 */
#include "PEmCfo.h"
#include "FiltroUsuario.h"
#include "PEmActions.h"
#include "PEuCliFor.h"
#include "PEuParam.h"
#include "PEuRelacoes.h"
#include "PLmSecurity.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSData.h"
#include "QXSDataLkp.h"
#include "QXSMask.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"

namespace {

// The dependent tables of a customer/supplier and the company column each names it by.
const char* const kCfoDependentes[][2] = {{"FTRBCFO", "CODCOLCFO"},          {"FCFOPT", "CODCOLIGADA"},
                                          {"FCFOCONTATOPT", "CODCOLIGADA"},  {"FCFOCONTATOCOMPL", "CODCOLIGADA"},
                                          {"FCFOCONTATO", "CODCOLIGADA"},    {"FDADOSPGTO", "CODCOLIGADA"},
                                          {"FCFORAT", "CODCOLCFO"},          {"FCFOCONT", "CODCOLCFO"},
                                          {"FCFORATCCU", "CODCOLCFO"},       {"FCFORATDEP", "CODCOLCFO"},
                                          {"FCFODEF", "CODCOLCFO"},          {"FCFOCOMPL", "CODCOLIGADA"},
                                          {"TDIASFIXOSVENCFO", "CODCOLCFO"}, {"FCFOINSCST", "CODCOLIGADA"},
                                          {"ZCFOANEXOS", "CODCOLCFO"}};

// The query belongs to Owner and is left closed. Its text may be replaced later, as Prepara does
// for CliFor.
TQXSQuery* CfoConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  return q;
}

TField* CfoCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

QString CfoTexto(TDataSet* D, const char* Nome) { return CfoCampo(D, Nome)->AsString(); }

bool CfoEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// A field the query doesn't bring is skipped silently, unlike in CfoCampo, which expects it to
// exist.
void CfoSomenteLeitura(TDataSet* D, const char* Nome, bool Valor)
{
  if (TField* f = D->FindField(QString::fromLatin1(Nome)))
    f->ReadOnly = Valor;
}

// Pads with zeros on the left and never cuts: with Tamanho 6, "42" becomes "000042" while
// "1234567" stays whole.
QString CfoFormataCodigo(const QString& Numero, int Tamanho)
{
  const QString n = Numero.trimmed();
  return n.size() >= Tamanho ? n : QString(Tamanho - n.size(), u'0') + n;
}

}  // namespace

QString FormataCEP(const QString& Texto, const QString& Pais)
{
  // A blank country counts as Brazil, so the text is formatted unless another country is given.
  const QString pais = Pais.trimmed().toUpper();
  if (!pais.isEmpty() && pais != QLatin1String("BRASIL"))
    return Texto;
  // Only plain digits get the hyphen: "01310100" becomes "01310-100". Text that already has it
  // isn't a number and comes back unchanged, so formatting twice does no harm, and five characters
  // or fewer are left as typed.
  bool numero = false;
  Texto.trimmed().toLongLong(&numero);
  if (!numero || Texto.size() <= 5)
    return Texto;
  return Texto.left(5) + u'-' + Texto.mid(5);
}

TdmCFO::TdmCFO(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmCFO"));
  CliFor = CfoConsulta(this, "CliFor", QStringLiteral("SELECT FCFO.* FROM FCFO(NOLOCK) WHERE 0=1"));
  CliFor->RequestLive = true;
  UpdateCliFor = new TUpdateSQL(this);
  UpdateCliFor->setObjectName(QStringLiteral("UpdateCliFor"));
  CliFor->SetUpdateObject(UpdateCliFor);
  {
    // A calculated field, filled by OnCalcFields with a copy of PAGREC and never written to the
    // table.
    auto* icone = new TSmallintField(CliFor);
    icone->FieldName = QStringLiteral("ICONE_TIPO");
    icone->setObjectName(icone->FieldName);
    icone->FieldKind = fkCalculated;
    icone->Visible = false;
    icone->SetDataSet(CliFor);
    // The lookup fields are created only if the shared modules already exist when this one is
    // constructed. Creating those modules later doesn't add them.
    if (dmQXSData && dmQXSData->LookEstado)
      for (const char* n : {"LOOKCODETD", "LOOKCI_UF"}) {
        auto* f = new TStringField(CliFor);
        f->FieldName = QString::fromLatin1(n);
        f->setObjectName(f->FieldName);
        f->FieldKind = fkLookup;
        f->Size = 40;
        f->LookupDataSet = dmQXSData->LookEstado;
        // Dropping the first four letters gives the column to look up: LOOKCODETD reads CODETD and
        // LOOKCI_UF reads CI_UF.
        f->KeyFields = QString::fromLatin1(n).mid(4);
        f->LookupKeyFields = QStringLiteral("CODETD");
        f->LookupResultField = QStringLiteral("NOME");
        f->SetDataSet(CliFor);
      }
    if (dmQXSDataLkp && dmQXSDataLkp->LookPCodVinculo) {
      auto* f = new TStringField(CliFor);
      f->FieldName = QStringLiteral("LOOKCODVINCULO");
      f->setObjectName(f->FieldName);
      f->FieldKind = fkLookup;
      f->Size = 40;
      f->LookupDataSet = dmQXSDataLkp->LookPCodVinculo;
      f->KeyFields = QStringLiteral("CODVINCULO");
      f->LookupKeyFields = QStringLiteral("CODCLIENTE");
      f->LookupResultField = QStringLiteral("DESCRICAO");
      f->SetDataSet(CliFor);
    }
  }
  CliFor->BeforeOpen = [this](TDataSet*) {
    // FindParam is used because the starting text has no parameter; the text from GetSQLCliFor has
    // one, which takes the current company at each opening.
    if (TParam* p = CliFor->Params()->FindParam(QStringLiteral("CODCOLIGADA")))
      p->SetAsInteger(CurrentCodColigada());
  };
  // Both steps need the fields of the result, which are known once the query is open, so they run
  // again at every opening.
  CliFor->AfterOpen = [this](TDataSet*) {
    MontaUpdateCliFor(ColunasJuntadas());
    ConfiguraCamposCliFor();
  };
  CliFor->OnCalcFields = [](TDataSet* D) {
    CfoCampo(D, "ICONE_TIPO")->SetAsInteger(CfoCampo(D, "PAGREC")->AsInteger());
  };
  CliFor->OnNewRecord = [this](TDataSet* D) { CliForNewRecord(D); };
  CliFor->BeforeInsert = [this](TDataSet* D) { CliForBeforeInsert(D); };
  CliFor->BeforeEdit = [this](TDataSet* D) { CliForBeforeEdit(D); };
  CliFor->BeforePost = [this](TDataSet* D) { CliForBeforePost(D); };
  CliFor->AfterPost = [this](TDataSet* D) { CliForAfterPost(D); };
  CliFor->AfterCancel = [this](TDataSet* D) { CliForAfterCancel(D); };
  CliFor->AfterScroll = [this](TDataSet* D) { CliForAfterScroll(D); };
  CliFor->OnDeleteError = [this](TDataSet* D, EDatabaseError&, TDataAction& A) { CliForDeleteError(D, A); };

  CliForCompl =
      CfoConsulta(this, "CliForCompl",
                  QStringLiteral("SELECT * FROM FCFOCOMPL WHERE CODCOLIGADA = :CODCOLIGADA AND CODCFO = :CODCFO"));
  CliForCompl->RequestLive = true;
  CliForCompl->BeforeOpen = [this](TDataSet*) {
    CliForCompl->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CfoCampo(CliFor, "CODCOLIGADA")->AsInteger());
    CliForCompl->ParamByName(QStringLiteral("CODCFO"))->SetAsString(CfoTexto(CliFor, "CODCFO"));
  };
  CliForCompl->AfterOpen = [this](TDataSet*) { InsereCompl(); };
  // The key is copied from the master again just before saving, because its code may have been
  // typed or changed after this row was started.
  CliForCompl->BeforePost = [this](TDataSet* D) {
    CfoCampo(D, "CODCOLIGADA")->SetAsInteger(CfoCampo(CliFor, "CODCOLIGADA")->AsInteger());
    CfoCampo(D, "CODCFO")->SetAsString(CfoTexto(CliFor, "CODCFO"));
  };

  CliForPT = CfoConsulta(this, "CliForPT",
                         QStringLiteral("SELECT * FROM FCFOPT WHERE CODCOLIGADA = :CODCOLIGADA AND CODCFO = :CODCFO"));
  CliForPT->RequestLive = true;
  UpdateCliForPT = new TUpdateSQL(this);
  UpdateCliForPT->setObjectName(QStringLiteral("UpdateCliForPT"));
  // The OLD_ parameters carry the key as it was read, so the statement finds the stored row.
  const QString ondePT = QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODCFO = :OLD_CODCFO");
  UpdateCliForPT->ModifySQL = QStringList{
      QStringLiteral("UPDATE FCFOPT SET CODFREGUESIA = :CODFREGUESIA, CODFREGUESIAPGTO = :CODFREGUESIAPGTO, "
                     "CODFREGUESIAENTREGA = :CODFREGUESIAENTREGA, CODPOSTAL = :CODPOSTAL, CODPOSTALPGTO = "
                     ":CODPOSTALPGTO, CODPOSTALENTREGA = :CODPOSTALENTREGA") +
      ondePT};
  UpdateCliForPT->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO FCFOPT (CODCOLIGADA, CODCFO, CODFREGUESIA, CODFREGUESIAPGTO, CODFREGUESIAENTREGA, CODPOSTAL, "
      "CODPOSTALPGTO, CODPOSTALENTREGA) VALUES (:CODCOLIGADA, :CODCFO, :CODFREGUESIA, :CODFREGUESIAPGTO, "
      ":CODFREGUESIAENTREGA, :CODPOSTAL, :CODPOSTALPGTO, :CODPOSTALENTREGA)")};
  UpdateCliForPT->DeleteSQL = QStringList{QStringLiteral("DELETE FROM FCFOPT") + ondePT};
  CliForPT->SetUpdateObject(UpdateCliForPT);
  CliForPT->BeforeOpen = [this](TDataSet*) {
    CliForPT->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CfoCampo(CliFor, "CODCOLIGADA")->AsInteger());
    CliForPT->ParamByName(QStringLiteral("CODCFO"))->SetAsString(CfoTexto(CliFor, "CODCFO"));
  };
  CliForPT->OnNewRecord = [this](TDataSet* D) {
    CfoCampo(D, "CODCOLIGADA")->SetAsInteger(CfoCampo(CliFor, "CODCOLIGADA")->AsInteger());
    CfoCampo(D, "CODCFO")->SetAsString(CfoTexto(CliFor, "CODCFO"));
  };
  // a change of the address data makes the master row post with it
  const TDataSetNotifyEvent mestre = [this](TDataSet*) {
    if (!CfoEditando(CliFor)) {
      CliFor->Edit();
      TField* nome = CfoCampo(CliFor, "NOME");
      nome->SetAsVariant(nome->AsVariant());
    }
  };
  CliForPT->AfterInsert = mestre;
  CliForPT->AfterEdit = mestre;
  CliForPT->AfterDelete = mestre;

  qAnexos = CfoConsulta(this, "qAnexos",
                        QStringLiteral("SELECT * FROM ZCFOANEXOS(NOLOCK) WHERE CODCFO=:A AND CODCOLIGADA=:B"));
  // Attachment changes are held in memory until the updates are applied.
  qAnexos->SetCachedUpdates(true);
  QXSUpdateSQL1 = new TUpdateSQL(this);
  QXSUpdateSQL1->setObjectName(QStringLiteral("QXSUpdateSQL1"));
  qAnexos->SetUpdateObject(QXSUpdateSQL1);
  qAnexos->BeforeOpen = [this](TDataSet*) {
    qAnexos->ParamByName(QStringLiteral("A"))->SetAsString(CfoTexto(CliFor, "CODCFO"));
    qAnexos->ParamByName(QStringLiteral("B"))->SetAsInteger(CurrentCodColigada());
  };

  EndPrinc = CfoConsulta(this, "EndPrinc", QStringLiteral("SELECT * FROM GENDERECO WHERE IDENDERECO = -1"));
  EndPgto = CfoConsulta(this, "EndPgto", QStringLiteral("SELECT * FROM GENDERECO WHERE IDENDERECO = -1"));
  EndEntrega = CfoConsulta(this, "EndEntrega", QStringLiteral("SELECT * FROM GENDERECO WHERE IDENDERECO = -1"));
}

TdmCFO::~TdmCFO()
{
  // Another instance may have registered its own query under FCFO since then, so the entry is
  // removed only when it is still this one's.
  if (dmSecurity && dmSecurity->FindDataSet(QStringLiteral("FCFO")) == CliFor)
    dmSecurity->RemoveDataSet(QStringLiteral("FCFO"));
}

// ---------------------------------------------------------------------------
// Text of the query, company selection

void TdmCFO::RegistraSeguranca()
{
  if (!dmSecurity)
    return;
  // The name FCFO holds one dataset at a time: the previous one is removed first, and the module
  // prepared last is the one registered.
  if (dmSecurity->FindDataSet(QStringLiteral("FCFO")))
    dmSecurity->RemoveDataSet(QStringLiteral("FCFO"));
  dmSecurity->AddDataSet(QStringLiteral("FCFO"), CliFor);
}

QString TdmCFO::RestricaoCliFor() const
{
  QString condicao;
  GetFiltroRestricaoUsuario(QStringLiteral("FCFO"), false, QStringLiteral("mm/dd/yyyy"), condicao);
  return condicao;
}

// Company 0 holds the global parties. They are left out only when RespeitaCfoGlobal is set and the
// parameters don't accept them; in every other case the list has the current company plus company
// 0. Besides returning the text, the method refreshes MascaraCodigo, which ValidaCodigo uses.
QString TdmCFO::GetSQLCliFor()
{
  QString sql = QStringLiteral("SELECT * FROM FCFO(nolock)  ");
  if (!RespeitaCfoGlobal || ParametrosPecuno()->AceitaCfoGlobal)
    sql += QStringLiteral("WHERE (FCFO.CODCOLIGADA = 0 OR FCFO.CODCOLIGADA = :CODCOLIGADA)");
  else
    sql += QStringLiteral("WHERE FCFO.CODCOLIGADA = :CODCOLIGADA");
  const QString restricao = RestricaoCliFor();
  // An empty restriction adds nothing, as a trailing AND would make the statement invalid.
  if (!restricao.isEmpty())
    sql += QStringLiteral(" AND ") + restricao;
  MascaraCodigo = ParametrosPecuno()->MascaraCliFor.left(25);
  return sql;
}

// Leaves the query closed with its new text, and the caller opens it. Any pending edit should be
// finished first, because the query is closed here.
void TdmCFO::Prepara()
{
  RegistraSeguranca();
  MascaraCodigo = ParametrosPecuno()->MascaraCliFor.left(25);
  CliFor->Close();
  CliFor->SetSQLText(GetSQLCliFor());
}

void TdmCFO::AtualizaCliFor()
{
  CliFor->DisableControls();
  try {
    // The key is read before closing, since the current row is lost with the close. The query must
    // therefore be open on a row. If that row no longer comes in the result, Locate doesn't find
    // it and the cursor isn't put back.
    const int coligada = CfoCampo(CliFor, "CODCOLIGADA")->AsInteger();
    const QString codigo = CfoTexto(CliFor, "CODCFO");
    CliFor->Close();
    CliFor->Open();
    CliFor->Locate(QStringLiteral("CODCOLIGADA;CODCFO"), QVariantList{coligada, codigo});
  } catch (...) {
    // Controls are enabled again on failure too, otherwise the screen would stay frozen after the
    // error.
    CliFor->EnableControls();
    throw;
  }
  CliFor->EnableControls();
}

// Every stored column of the table as the query reads it.
void TdmCFO::MontaUpdateCliFor(const QStringList& Juntadas)
{
  QStringList colunas;
  // Calculated and lookup fields are left out, and so are the columns named in Juntadas, since
  // none of them should be written to FCFO. The comparison ignores case. For CODCFO and NOME the
  // update gets "CODCFO = :CODCFO, NOME = :NOME".
  for (int i = 0; i < CliFor->FieldCount(); ++i)
    if (TField* f = CliFor->Fields(i); f->FieldKind == fkData && !Juntadas.contains(f->FieldName, Qt::CaseInsensitive))
      colunas << f->FieldName;
  QStringList atribui, parametros;
  for (const QString& c : colunas) {
    atribui << c + QStringLiteral(" = :") + c;
    parametros << u':' + c;
  }
  const QString onde = QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODCFO = :OLD_CODCFO");
  UpdateCliFor->ModifySQL = QStringList{QStringLiteral("UPDATE FCFO SET ") + atribui.join(QStringLiteral(", ")) + onde};
  UpdateCliFor->InsertSQL = QStringList{QStringLiteral("INSERT INTO FCFO (") + colunas.join(QStringLiteral(", ")) +
                                        QStringLiteral(") VALUES (") + parametros.join(QStringLiteral(", ")) + u')'};
  UpdateCliFor->DeleteSQL = QStringList{QStringLiteral("DELETE FROM FCFO") + onde};
}

void TdmCFO::ConfiguraCamposCliFor()
{
  CfoCampo(CliFor, "CODCFO")->OnValidate = [this](TField* F) { ValidaCodigo(F); };
  // A code that is free in one company may be taken in another, so changing the company checks the
  // code again.
  CfoCampo(CliFor, "CODCOLIGADA")->OnValidate = [this](TField*) { ValidaCodigo(CfoCampo(CliFor, "CODCFO")); };
  CfoCampo(CliFor, "CGCCFO")->OnValidate = [this](TField* F) { ValidaCgc(F); };
  CfoCampo(CliFor, "CEI")->OnValidate = [this](TField* F) { ValidaCei(F); };
  // The two names fill each other only when the other is empty, which also stops the chain: typing
  // NOME fills NOMEFANTASIA, whose own handler then finds NOME filled and does nothing. A fantasy
  // name already typed is never overwritten.
  CfoCampo(CliFor, "NOME")->OnChange = [this](TField* F) {
    TField* fantasia = CfoCampo(CliFor, "NOMEFANTASIA");
    if (fantasia->AsString().isEmpty() && !F->AsString().isEmpty())
      fantasia->SetAsString(F->AsString());
  };
  CfoCampo(CliFor, "NOMEFANTASIA")->OnChange = [this](TField* F) {
    TField* nome = CfoCampo(CliFor, "NOME");
    if (nome->AsString().isEmpty())
      nome->SetAsString(F->AsString());
  };
  // The three addresses share one routine, each with its own state and city columns. The state has
  // to be filled in before the municipality, as the search uses both.
  CfoCampo(CliFor, "CODMUNICIPIO")->OnChange = [this](TField* F) { MunicipioChange(F, "CODETD", "CIDADE"); };
  CfoCampo(CliFor, "CODMUNICIPIOPGTO")->OnChange = [this](TField* F) {
    MunicipioChange(F, "CODETDPGTO", "CIDADEPGTO");
  };
  CfoCampo(CliFor, "CODMUNICIPIOENTREGA")->OnChange = [this](TField* F) {
    MunicipioChange(F, "CODETDENTREGA", "CIDADEENTREGA");
  };
  CfoCampo(CliFor, "CEP")->OnSetText = [this](TField* F, const QString& T) { CepSetText(F, T, "PAIS"); };
  CfoCampo(CliFor, "CEPPGTO")->OnSetText = [this](TField* F, const QString& T) { CepSetText(F, T, "PAISPAGTO"); };
  CfoCampo(CliFor, "CEPENTREGA")->OnSetText = [this](TField* F, const QString& T) { CepSetText(F, T, "PAISENTREGA"); };
}

// ---------------------------------------------------------------------------
// New row, insert and edit

void TdmCFO::CliForBeforeInsert(TDataSet* D)
{
  // Earlier edits and inserts leave these fields read-only. They are released here, before
  // CliForNewRecord writes its defaults into them.
  for (const char* n : {"CODCOLIGADA", "CODCFO", "IDCFO", "TIPOOPCOMBUSTIVEL"})
    CfoSomenteLeitura(D, n, false);
}

void TdmCFO::CliForBeforeEdit(TDataSet* D)
{
  // The key of a stored row can't be changed, because dependent tables refer to it. A row still
  // waiting in the cache isn't in the database yet, so its key stays open.
  const bool bloqueia = !InsercaoPendente();
  CfoSomenteLeitura(D, "CODCOLIGADA", bloqueia);
  CfoSomenteLeitura(D, "CODCFO", bloqueia);
}

// True for a row already posted to the cache but not yet sent to the database. Its State is no
// longer dsInsert, so the State test alone would take it for a stored one.
bool TdmCFO::InsercaoPendente() const { return CliFor->CachedUpdates() && CliFor->UpdateStatus() == usInserted; }

void TdmCFO::CliForNewRecord(TDataSet* D)
{
  const TPECXParametros* par = ParametrosPecuno();
  TField* coligada = CfoCampo(D, "CODCOLIGADA");
  // The value is written before the lock below, as a read-only field would refuse it.
  coligada->SetAsInteger(par->DefaultCfoGlobal ? 0 : CurrentCodColigada());
  if (RespeitaCfoGlobal)
    coligada->ReadOnly = !par->AceitaCfoGlobal;
  CfoCampo(D, "ATIVO")->SetAsInteger(1);
  CfoCampo(D, "CFOIMOB")->SetAsInteger(0);
  CfoCampo(D, "LIMITECREDITO")->SetAsFloat(0);
  CfoCampo(D, "VALORULTIMOLAN")->SetAsFloat(0);
  // The date is the application's working date at midnight, not the clock of the machine.
  const QDateTime hoje(QXSApplication()->GetDataBase(), QTime(0, 0));
  CfoCampo(D, "DATACRIACAO")->SetAsDateTime(hoje);
  CfoCampo(D, "DATAULTALTERACAO")->SetAsDateTime(hoje);
  CfoCampo(D, "IDENTPORCNPJ")->SetAsInteger(0);
  CfoCampo(D, "PESSOAFISOUJUR")->SetAsString(QStringLiteral("J"));
  // PAGREC is preset only when the user may handle just one class: 1 for customers, 2 for
  // suppliers. With both or neither allowed it stays null, and BeforePost refuses the row until a
  // choice is made.
  if (QXSApplication()->GetCodSistema() == QLatin1String("F") && dmPeActions()) {
    const bool cliente = dmPeActions()->PermiteCliente();
    const bool fornecedor = dmPeActions()->PermiteFornecedor();
    if (cliente && !fornecedor)
      CfoCampo(D, "PAGREC")->SetAsInteger(1);
    else if (fornecedor && !cliente)
      CfoCampo(D, "PAGREC")->SetAsInteger(2);
  }
  // Has to come after the company is set, since writing the code triggers ValidaCodigo, which
  // looks for duplicates in that company.
  ProximoCodigoSequencial();
  TField* id = CfoCampo(D, "IDCFO");
  // The counter is always asked for under system "F", so all systems draw IDCFO from the same
  // sequence. The field is locked once written.
  id->SetAsInteger(QXSAutoInc()->NextGlobalValueSistema(QStringLiteral("IDCFO"), QStringLiteral("F")));
  id->ReadOnly = true;
  CfoCampo(D, "VROUTRASDEDUCOESIRRF")->SetAsFloat(0);
  for (const char* n : {"ORGAOPUBLICO", "OPTANTEPELOSIMPLES", "CONTRIBUINTE", "RETENCAOISS", "FAXDEDICADO", "RAMOATIV",
                        "TIPOCONTRIBUINTEINSS", "NACIONALIDADE"})
    CfoCampo(D, n)->SetAsInteger(0);
  CfoCampo(D, "PRODUTORRURAL")->SetAsString(QStringLiteral("F"));
}

// A mask of "#" only numbers the codes from the shared counter.
void TdmCFO::ProximoCodigoSequencial()
{
  const TPECXParametros* par = ParametrosPecuno();
  const QString mascara = par->MascaraCliFor;
  // "######" qualifies, as its count of # equals its length; "##.###" doesn't, because of the dot.
  // An empty mask is refused separately, since zero would equal zero.
  if (!par->UsarCodCFOSequencial || mascara.isEmpty() || mascara.count(u'#') != mascara.size())
    return;
  try {
    AtribuiCodigoSequencial();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception&) {
    // the counter fell behind the codes in use
    if (!DefineProximoCodCfo())
      Abort();
    AtribuiCodigoSequencial();
  }
  TField* coligada = CfoCampo(CliFor, "CODCOLIGADA");
  // A lock already put on the company by CliForNewRecord is kept; this line can add one but never
  // remove it.
  coligada->ReadOnly = coligada->ReadOnly || par->BloquearCodCfo;
  CfoCampo(CliFor, "CODCFO")->ReadOnly = par->BloquearCodCfo;
}

void TdmCFO::AtribuiCodigoSequencial()
{
  const int numero = QXSAutoInc()->NextGlobalValueSistema(QStringLiteral("CODCFO"), QStringLiteral("F"));
  TField* codigo = CfoCampo(CliFor, "CODCFO");
  // The field may still be locked from an earlier numbering. The assignment runs ValidaCodigo, and
  // a code already in use raises the exception that ProximoCodigoSequencial catches.
  codigo->ReadOnly = false;
  codigo->SetAsString(CfoFormataCodigo(QString::number(numero), ParametrosPecuno()->MascaraCliFor.size()));
}

// ---------------------------------------------------------------------------
// Checks of the fields

void TdmCFO::ValidaCodigo(TField* Campo)
{
  // Only rows not yet in the database are checked. A stored row would otherwise find itself and be
  // reported as a duplicate.
  if (!(CliFor->State() == dsInsert || InsercaoPendente()))
    return;
  const QString codigo = Campo->AsString();
  if (codigo.isEmpty())
    return;
  if (!CodigoCompativelMascara(codigo, MascaraCodigo, false))
    throw Exception(QStringLiteral("Código do cliente/fornecedor inválido.") +
                    QStringLiteral(" Verifique a máscara definida nos parâmetros."));
  const int coligada = CfoCampo(CliFor, "CODCOLIGADA")->AsInteger();
  QString sql = QStringLiteral("SELECT CODCOLIGADA,CODCFO FROM FCFO WHERE CODCFO = :1");
  QVariantList valores{codigo};
  // A company's code is compared with its own rows and the global ones. For a global party,
  // company 0, the code is searched in every company.
  if (coligada != 0) {
    sql += QStringLiteral("\n AND (CODCOLIGADA = :2 OR CODCOLIGADA = 0)");
    valores << coligada;
  }
  // the row of the same company counts wherever it comes among those found
  bool mesma = false;
  // Starts at -1 because 0 is a real company here. The first other company found is the one named
  // in the warning.
  int outra = -1;
  ForEachSQLRecord(sql, valores, [&](TDataSet* D) {
    const int c = D->Fields(0)->AsInteger();
    if (c == coligada)
      mesma = true;
    else if (outra < 0)
      outra = c;
  });
  // A repeat in the same company is refused, while one in another company only warns. For company
  // 2, a code found in company 0 gives the warning and the user may go on.
  if (mesma)
    throw Exception(QStringLiteral("O código do cliente/fornecedor já está cadastrado."));
  if (outra >= 0)
    MessageDlg(QStringLiteral("Código do cliente/fornecedor já cadastrado na coligada %1.").arg(outra), mtWarning,
               mbOK);
}

bool TdmCFO::PaisBrasil(const QString& Pais) const
{
  const QString p = Pais.trimmed().toUpper();
  return p.isEmpty() || p == QLatin1String("BRASIL");
}

void TdmCFO::ValidaCgcPreenchido(const QString& Cgc)
{
  const QString pais = CfoTexto(CliFor, "PAIS").trimmed().toUpper();
  // For Brazil or a blank country the number must pass as CNPJ, CPF or CEI. The one exception is a
  // blank country in a Portuguese installation, where a valid NIF is accepted instead.
  if (PaisBrasil(pais) && !ValidaCNPJ(Cgc) && !ValidaCPF(Cgc) && !ValidaDocumento12(Cgc)) {
    if (EhPortugal() && pais.isEmpty()) {
      if (!ValidaNIF(Cgc))
        throw Exception(QStringLiteral("Número do contribuinte inválido."));
    } else
      throw Exception(QStringLiteral("Valor inválido de CNPJ / CPF / CEI."));
  }
  // Where Portugal applies, by name or by a blank country in a Portuguese installation, the NIF is
  // required even if the number passed one of the Brazilian checks above.
  if ((pais == QLatin1String("PORTUGAL") || (pais.isEmpty() && EhPortugal())) && !ValidaNIF(Cgc))
    throw Exception(QStringLiteral("Número do contribuinte inválido."));
  // This check runs for every country: a number that passes as CEI needs the parameter's
  // permission, and then brings only a warning.
  if (ValidaDocumento12(Cgc)) {
    if (!ParametrosPecuno()->PermiteCEIParaCLiFor)
      throw Exception(QStringLiteral("Não é permitida a inclusão de CEI para Cliente/Fornecedor"));
    MessageDlg(QStringLiteral("Em versões futuras, não será possível editar um cliente/fornecedor com CEI cadastrado "
                              "no campo CNPJ/CPF."),
               mtWarning, mbOK);
  }
}

void TdmCFO::ValidaCgc(TField* Campo)
{
  const QString cgc = Campo->AsString();
  if (!cgc.trimmed().isEmpty())
    ValidaCgcPreenchido(cgc);
}

void TdmCFO::ValidaCei(TField* Campo)
{
  const QString cei = Campo->AsString();
  if (cei.trimmed().isEmpty())
    return;
  // The permission is tested before the country, so a filled CEI is refused without it even for a
  // foreign party. The number itself is checked only for Brazil.
  if (!ParametrosPecuno()->PermiteCEIParaCLiFor)
    throw Exception(QStringLiteral("Não é permitida a inclusão de CEI para Cliente/Fornecedor"));
  if (!PaisBrasil(CfoTexto(CliFor, "PAIS")))
    return;
  if (!ValidaDocumento12(cei))
    throw Exception(QStringLiteral("Valor inválido de CEI"));
}

void TdmCFO::ConsisteCategoria()
{
  const QString pessoa = CfoTexto(CliFor, "PESSOAFISOUJUR");
  // The check goes by text length alone: a formatted CNPJ such as "12.345.678/0001-95" has 18
  // characters and a formatted CPF such as "123.456.789-09" has 14. Other lengths, an empty number
  // included, pass.
  const int tamanho = CfoTexto(CliFor, "CGCCFO").size();
  if ((pessoa == QLatin1String("F") && tamanho == 18) || (pessoa == QLatin1String("J") && tamanho == 14))
    throw Exception(
        QStringLiteral("A categoria de Cliente/Fornecedor selecionada não esta coerente com o CNPJ/CPF informado."));
}

void TdmCFO::ConsisteMunicipio()
{
  const QString municipio = CfoTexto(CliFor, "CODMUNICIPIO");
  if (municipio.isEmpty())
    return;
  // The municipality code is searched together with the state because it identifies a municipality
  // only within one. A blank municipality is accepted.
  if (!ExistsSQL(QStringLiteral("SELECT CODETDMUNICIPIO FROM GMUNICIPIO (NOLOCK) WHERE CODETDMUNICIPIO = :CODETD "
                                "AND CODMUNICIPIO = :CODMUNICIPIO"),
                 {CfoTexto(CliFor, "CODETD"), municipio}))
    throw Exception(QStringLiteral("Estado do Cliente/Fornecedor incompatível com o Município informado."));
}

void TdmCFO::ConsistePagRec()
{
  TField* pagrec = CfoCampo(CliFor, "PAGREC");
  const int novo = pagrec->AsInteger();
  if (PermiteMudarClasseCliFor(CfoCampo(CliFor, "CODCOLIGADA")->AsInteger(), novo, PagRecAnterior,
                               CfoTexto(CliFor, "CODCFO")))
    return;
  // The previous class goes back into the field before the exception, so the row isn't left with
  // the refused value. The message names the opposite side: changing to 1, customer, is stopped by
  // entries to be paid.
  pagrec->SetAsInteger(PagRecAnterior);
  throw Exception(QStringLiteral("A definição do Cliente/Fornecedor não pode ser alterada, pois já existem "
                                 "lançamentos %1 cadastrados para esse Cliente/Fornecedor.")
                      .arg(novo == 1 ? QStringLiteral("A Pagar") : QStringLiteral("A Receber")));
}

void TdmCFO::MunicipioChange(TField* Campo, const char* Estado, const char* Cidade)
{
  const auto q =
      OpenSQLQuery(QStringLiteral("SELECT CODETDMUNICIPIO, NOMEMUNICIPIO FROM GMUNICIPIO (NOLOCK) WHERE CODMUNICIPIO = "
                                  ":1 AND CODETDMUNICIPIO=:2"),
                   {Campo->AsString(), CfoTexto(CliFor, Estado)});
  // A municipality not found in the chosen state leaves the city as it was, so a name typed by
  // hand isn't erased.
  if (!q->IsEmpty())
    CfoCampo(CliFor, Cidade)->SetAsString(q->FieldByName(QStringLiteral("NOMEMUNICIPIO"))->AsString());
}

void TdmCFO::CepSetText(TField* Campo, const QString& Texto, const char* Pais)
{
  // Empty text becomes null instead of being formatted and stored as an empty string.
  if (Texto.isEmpty())
    Campo->Clear();
  else
    Campo->SetAsString(FormataCEP(Texto, CfoTexto(CliFor, Pais)));
}

// The digit mask holds up to 18 positions and applies while the country is Brazil or blank. Other
// countries get no mask, as their documents may contain letters. It has to be called again after
// the country changes.
void TdmCFO::AjustaMascaraDocumento(const QString& Campo)
{
  CliFor->FieldByName(Campo)->EditMask =
      PaisBrasil(CfoTexto(CliFor, "PAIS")) ? QStringLiteral("999999999999999999") : QString();
}

void TdmCFO::LimpaMascara(const QString& Campo) { CliFor->FieldByName(Campo)->EditMask.clear(); }

// ---------------------------------------------------------------------------
// Post

void TdmCFO::CliForBeforePost(TDataSet* D)
{
  const TPECXParametros* par = ParametrosPecuno();
  const int coligada = CfoCampo(D, "CODCOLIGADA")->AsInteger();
  const QString codigo = CfoTexto(D, "CODCFO");
  const QString cgc = CfoTexto(D, "CGCCFO");
  // An employee belongs to one company, so a party valid for all of them can't be tied to one.
  if (coligada == 0 && !CfoTexto(D, "CHAPA").isEmpty())
    throw Exception(QStringLiteral("Cliente/Fornecedor global não pode aceitar Funcionário"));
  // Asked only of companies marked as taxpayers with no state registration. Answering no aborts
  // the post silently and the row stays in edit.
  if (CfoCampo(D, "CONTRIBUINTE")->AsInteger() == 1 && CfoTexto(D, "PESSOAFISOUJUR") == QLatin1String("J") &&
      CfoTexto(D, "INSCRESTADUAL").isEmpty() &&
      MessageDlg(QStringLiteral("A Inscrição Estadual não foi preenchida.\rDeseja salvar assim mesmo ?"),
                 mtConfirmation, mbYes | mbNo) == mrNo)
    Abort();
  if (par->ConsisteCategoriaCliFor)
    ConsisteCategoria();
  // For rural producers, when the parameter allows it, the duplicate check also receives the state
  // registration, so that it can tell apart rows with the same document.
  if (CfoTexto(D, "PRODUTORRURAL") == QLatin1String("T") && par->PermiteCPFRepetDifIEProdRural)
    ConsisteCgcDuplicadoRural(coligada, codigo, cgc, CfoTexto(D, "INSCRESTADUAL"), RespeitaCfoGlobal, true);
  else
    ConsisteCgcDuplicado(coligada, codigo, cgc, RespeitaCfoGlobal, false);
  if (!par->PermiteCNPJCliForGlobRepColDist && coligada == 0) {
    if (CgcFormatado.isEmpty())
      CgcFormatado = cgc;
    if (ExistsSQL(QStringLiteral("SELECT 1 FROM FCFO (NOLOCK) WHERE CGCCFO = :CGCCFO AND (CODCOLIGADA <> :CODCOLIGADA "
                                 "OR CODCFO <> :CODCFO)"),
                  {CgcFormatado, coligada, codigo}))
      throw Exception(
          QStringLiteral("Este Cliente/Fornecedor já está incluído em outra coligada. \\rDevido a "
                         "parametrização do sistema o mesmo não poderá ser cadastrado."));
  }
  // The first ten characters of a formatted CNPJ are its eight-digit root with two dots:
  // "12.345.678/0001-95" gives "12.345.678".
  ConsisteCNPJOitoDigitosCliFor(coligada, codigo, cgc.left(10), RespeitaCfoGlobal, true);
  if (CfoCampo(D, "PAGREC")->IsNull())
    throw Exception(QStringLiteral("O campo Cliente/Fornecedor é obrigatório."));
  if (CfoCampo(D, "TPTOMADOR")->IsNull())
    CfoCampo(D, "TPTOMADOR")->SetAsInteger(0);
  CfoCampo(D, "DATAULTALTERACAO")->SetAsDateTime(QDateTime(QXSApplication()->GetDataBase(), QTime(0, 0)));
  const QString usuario = QXSApplication()->GetCodUsuario();
  CfoCampo(D, "USUARIOALTERACAO")->SetAsString(usuario);
  // Covers rows changed again while still pending in the cache, so the creation user is whoever
  // last saved the row before it reached the database.
  const bool inclui = D->State() == dsInsert || InsercaoPendente();
  if (inclui)
    CfoCampo(D, "USUARIOCRIACAO")->SetAsString(usuario);
  ConsisteMunicipio();
  if (CfoTexto(D, "PESSOAFISOUJUR") == QLatin1String("J"))
    ConsisteCgcCeiDuplicado(coligada, codigo, cgc, CfoTexto(D, "CEI"), RespeitaCfoGlobal);
  ValidaFiltroUsuario(QStringLiteral("FCFO"), D);
  // Recorded here because the dataset has left dsInsert by the time AfterPost runs, where this
  // value decides whether the row is noted as the last one included.
  Incluindo = D->State() == dsInsert;
}

void TdmCFO::PostCompl()
{
  if (CliForCompl->Active() && CfoEditando(CliForCompl))
    CliForCompl->Post();
}

void TdmCFO::CliForAfterPost(TDataSet* D)
{
  // The details are saved after the master, so the row they refer to is already there.
  if (CliForPT->Active() && CfoEditando(CliForPT))
    CliForPT->Post();
  // Reloading would close the query and drop the pending rows, so with cached updates the work
  // ends once the details are posted.
  if (D->CachedUpdates()) {
    PostCompl();
    return;
  }
  if (Incluindo)
    GravaUltimoCliForDoDataSet(D);
  // The complement has to be saved before the reload: reopening moves the cursor, and
  // CliForAfterScroll then closes and reopens the details, losing an unsaved edit.
  PostCompl();
  AtualizaCliFor();
}

void TdmCFO::CliForAfterScroll(TDataSet* D)
{
  // Only details already open are reopened, since their BeforeOpen reads the key of the new
  // current row. Closed ones cost no query while the user moves through the list.
  for (TQXSQuery* q : {CliForCompl, CliForPT})
    if (q->Active()) {
      q->Close();
      q->Open();
    }
  // Keeps the class as stored, for ConsistePagRec to compare with and restore.
  PagRecAnterior = CfoCampo(D, "PAGREC")->AsInteger();
  CgcFormatado.clear();
}

void TdmCFO::CliForAfterCancel(TDataSet*)
{
  DescartaAlteracoes(CliForCompl);
  DescartaAlteracoes(CliForPT);
}

void TdmCFO::DescartaAlteracoes(TQXSQuery* Detalhe)
{
  if (!Detalhe->Active())
    return;
  // The row being edited is cancelled first, and then the changes already in the cache are undone
  // until none is pending.
  if (CfoEditando(Detalhe))
    Detalhe->Cancel();
  if (Detalhe->CachedUpdates())
    while (Detalhe->UpdatesPending())
      Detalhe->CancelUpdates();
}

// ---------------------------------------------------------------------------
// Complementary fields

void TdmCFO::InsereCompl()
{
  // Opening the complement for a stored row shows what it has. Only a new master row gets a new
  // complement row.
  if (CliFor->State() != dsInsert)
    return;
  CliForCompl->Insert();
  // Without any default to apply the started row is cancelled, so no empty complement is saved.
  if (!CarregaDefaultsCompl())
    CliForCompl->Cancel();
}

bool TdmCFO::CarregaDefaultsCompl()
{
  bool algum = false;
  ForEachSQLRecord(QStringLiteral("SELECT NOMECOLUNA, VALORDEFAULT FROM GDEFCOMPL (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                  "APLICACAO = 'F' AND TABDADOS = 'FCFOCOMPL'"),
                   {CurrentCodColigada()}, [&](TDataSet* D) {
                     const QString valor = D->Fields(1)->AsString();
                     if (valor.isEmpty())
                       return;
                     algum = true;
                     // A default whose column isn't in the complement table is ignored.
                     if (TField* f = CliForCompl->FindField(D->Fields(0)->AsString().trimmed()))
                       f->SetAsString(valor);
                   });
  return algum;
}

// ---------------------------------------------------------------------------
// Deletion and update errors

void TdmCFO::ExcluiDependentes(int CodColigada, const QString& CodCfo)
{
  // The table and column names come from the fixed list above, and the key travels as parameters.
  // The commands run on the database of CliFor so that they join the transaction opened by
  // CliForDeleteError. A new dependent table has to be added to that list to be cleared here.
  for (const auto& d : kCfoDependentes)
    ExecSQLCommandDB(
        CliFor->Database(),
        QStringLiteral("DELETE FROM %1 WHERE %2 = :1 AND CODCFO = :2").arg(QLatin1String(d[0]), QLatin1String(d[1])),
        {CodColigada, CodCfo});
}

// The database refused the deletion: the dependent rows go with the row in one
// transaction, or nothing does.
void TdmCFO::CliForDeleteError(TDataSet* D, TDataAction& Action)
{
  // The handler is taken off while the deletion is redone, so an error in between can't call it
  // again. The local object puts it back on every way out, exceptions included.
  const TDataSetErrorEvent handler = D->OnDeleteError;
  D->OnDeleteError = nullptr;
  struct TRestaura {
    TDataSet* D;
    TDataSetErrorEvent H;
    ~TRestaura() { D->OnDeleteError = H; }
  } restaura{D, handler};
  // The key is copied first, since the row is gone from the table by the time the list is
  // reloaded.
  const int coligada = CfoCampo(D, "CODCOLIGADA")->AsInteger();
  const QString codigo = CfoTexto(D, "CODCFO");
  TDatabase* db = CliFor->Database();
  db->StartTransaction();
  try {
    ExcluiDependentes(coligada, codigo);
    ExecSQLCommandDB(db, QStringLiteral("DELETE FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2"), {coligada, codigo});
    db->Commit();
  } catch (...) {
    // The failure may come from the commit itself, so the rollback is made only if a transaction
    // is still open. The exception then goes on to the caller and Action isn't changed.
    if (db->InTransaction())
      db->Rollback();
    throw;
  }
  // the row is gone: the list follows, and the failed deletion ends silently
  if (!D->CachedUpdates())
    AtualizaCliFor();
  // Tells the dataset to give up its own deletion without an error message, since the row was
  // already deleted by the commands above.
  Action = daAbort;
}
