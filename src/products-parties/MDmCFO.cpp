/*
 * Extends the customer and supplier module TdmCFOExt with the defaults joined from FCFODEF and the
 * fixed due days of TDIASFIXOSVENCFO. Opening CliFor first completes its text, opens the lookup
 * lists and then binds the parameters. The due days are a cached detail: touching one puts the
 * CliFor row into edit mode, and the overridden lists and AplicaAtualizacoes carry it through the
 * base class's save. The granted rights and the current module are kept in function statics,
 * shared by the whole program.
 */
#include "MDmCFO.h"
#include "MDuUtil.h"
#include "PEmPcn.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSDataLkp.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"

namespace {

// Its condition admits no row, so it only describes the columns; AntesDeAbrirCliFor also compares
// with this exact text to tell that the module was never prepared.
const QString kSQLProjeto = QStringLiteral(
    "SELECT FCFO.*, FCFODEF.CODVEN, FCFODEF.CODTRA CODTRADEF, FCFODEF.CODRPR CODRPRDEF FROM FCFO LEFT OUTER JOIN "
    "FCFODEF ON ( "
    "(FCFO.CODCOLIGADA=FCFODEF.CODCOLCFO) AND (FCFO.CODCFO=FCFODEF.CODCFO) ) WHERE (1 = 0)");

// Columns read with the row but written through the defaults.
const char* const kColunasDefaults[] = {"CODVEN", "CODTRADEF", "CODRPRDEF"};

// The editing rights of the session, granted together by the edit form.
struct TDireitosCliFor {
  bool Alterar = false;
  bool AlterarDefaults = false;
  bool AlterarDetalhes = false;
};

TDireitosCliFor& Direitos()
{
  static TDireitosCliFor d;
  return d;
}

TdmMDCFO*& MDCFOAtual()
{
  static TdmMDCFO* atual = nullptr;
  return atual;
}

TField* MDCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

bool MDEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

void MDLookup(TDataSet* D, const char* Nome, TDataSet* Origem, const char* Chave, const char* ChaveOrigem)
{
  auto* f = new TStringField(D);
  f->FieldName = QString::fromLatin1(Nome);
  f->setObjectName(f->FieldName);
  f->FieldKind = fkLookup;
  f->Size = 40;
  f->LookupDataSet = Origem;
  f->KeyFields = QString::fromLatin1(Chave);
  f->LookupKeyFields = QString::fromLatin1(ChaveOrigem);
  f->LookupResultField = QStringLiteral("NOME");
  f->SetDataSet(D);
}

// A lookup of the company's rows, opened when the row is read.
void AbreLookupColigada(TQXSQuery* Q)
{
  if (!Q || Q->Active())
    return;
  // A list with a master takes its parameters from there; only one without is bound to the current
  // company here.
  if (!Q->MasterDataSet())
    if (TParam* p = Q->Params()->FindParam(QStringLiteral("CODCOLIGADA")))
      p->SetAsInteger(CurrentCodColigada());
  Q->Open();
}

}  // namespace

TdmMDCFO* dmMDCFO() { return MDCFOAtual(); }

TdmMDCFO::TdmMDCFO(QObject* Owner) : TdmCFOExt(Owner)
{
  SetName(QStringLiteral("dmMDCFO"));
  CliFor->SetSQLText(kSQLProjeto);
  // The handler already installed is kept and called after the text is ready. The parameters are
  // bound last, because replacing the text can rebuild their list.
  const TDataSetNotifyEvent antes = CliFor->BeforeOpen;
  CliFor->BeforeOpen = [this, antes](TDataSet* D) {
    AntesDeAbrirCliFor();
    if (antes)
      antes(D);
    // the company is named twice, by the join and by the condition
    for (TParam* p : *CliFor->Params()) {
      if (p->Name.compare(QLatin1String("CODCOLIGADA"), Qt::CaseInsensitive) == 0)
        p->SetAsInteger(CurrentCodColigada());
      else if (p->Name.compare(QLatin1String("CODIGOLOCALIZADO"), Qt::CaseInsensitive) == 0)
        p->SetAsString(FCodigoLocalizado);
    }
  };
  if (dmQXSDataLkp) {
    MDLookup(CliFor, "LOOKVEN", dmQXSDataLkp->LookTVen, "CODVEN", "CODVEN");
    MDLookup(CliFor, "LOOKCODTRADEF", dmQXSDataLkp->LookTTra, "CODTRADEF", "CODTRA");
  }
  // each row's seller and representative come with the row's defaults, not from the
  // current row's
  const auto nomeDe = [this](const char* Campo, TDataSet* Lista, const char* Chave, const char* Codigo) {
    TField* f = MDCampo(CliFor, Campo);
    f->LookupDataSet = Lista;
    f->KeyFields = QString::fromLatin1(Chave);
    f->LookupKeyFields = QString::fromLatin1(Codigo);
    f->LookupResultField = QStringLiteral("NOME");
  };
  if (dmQXSDataLkp)
    nomeDe("VENDEDOR", dmQXSDataLkp->LookTVen, "CODVEN", "CODVEN");
  nomeDe("REPRESENTANTE", LookRPR, "CODRPRDEF", "CODRPR");

  // contacts are written without their application, municipality and locality
  QStringList colunasContato = ColunasContato();
  for (const char* c : {"CODAPLIC", "CODMUNICIPIO", "LOCALIDADE"})
    colunasContato.removeAll(QString::fromLatin1(c));
  // The old update object is deleted only after Contato points to the new one, so that the query
  // never refers to a destroyed object.
  TUpdateSQL* completa = UpdateContato;
  UpdateContato = PcnAtualizacao(this, "UpdateContato", QStringLiteral("FCFOCONTATO"),
                                 {"CODCOLIGADA", "CODCFO", "IDCONTATO"}, colunasContato);
  Contato->SetUpdateObject(UpdateContato);
  delete completa;
  const TDataSetNotifyEvent novoContato = Contato->OnNewRecord;
  Contato->OnNewRecord = [novoContato](TDataSet* D) {
    novoContato(D);
    MDCampo(D, "DEFAUTPARAEMAIL")->SetAsInteger(0);
  };

  // the inventory defaults (CIFFOB, CODTRA2, DIASVENCSEMANA, PERCDESCCOMPRA) are written by
  // the one update of FCFODEF with the others

  // fixed due days of the month
  qCarencia = new TQXSQuery(this);
  qCarencia->setObjectName(QStringLiteral("qCarencia"));
  qCarencia->DatabaseName = DefaultDatabaseName;
  qCarencia->SetSQLText(
      QStringLiteral("SELECT * FROM TDIASFIXOSVENCFO WHERE CODCOLIGADA=:CODCOLIGADA AND "
                     "CODCOLCFO=:CODCOLCFO AND CODCFO=:CODCFO ORDER BY DIA"));
  qCarencia->SetCachedUpdates(true);
  usCarencia = new TUpdateSQL(this);
  usCarencia->setObjectName(QStringLiteral("usCarencia"));
  // The day is part of the key, so the row is found by its old values: changing day 5 to 10
  // updates the row where DIA is still 5.
  const QString ondeCarencia = QStringLiteral(
      " WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODCOLCFO = :OLD_CODCOLCFO "
      "AND CODCFO = :OLD_CODCFO AND DIA = :OLD_DIA");
  usCarencia->ModifySQL =
      QStringList{QStringLiteral("UPDATE TDIASFIXOSVENCFO SET CODCOLIGADA = :CODCOLIGADA, CODCOLCFO = :CODCOLCFO, "
                                 "CODCFO = :CODCFO, DIA = :DIA") +
                  ondeCarencia};
  usCarencia->InsertSQL = QStringList{QStringLiteral(
      "INSERT INTO TDIASFIXOSVENCFO (CODCOLIGADA, CODCOLCFO, CODCFO, DIA) VALUES (:CODCOLIGADA, :CODCOLCFO, :CODCFO, "
      ":DIA)")};
  usCarencia->DeleteSQL = QStringList{QStringLiteral("DELETE FROM TDIASFIXOSVENCFO") + ondeCarencia};
  qCarencia->SetUpdateObject(usCarencia);
  // written in the save's two passes, as the other details
  qCarencia->OnUpdateRecord = CfoDef->OnUpdateRecord;
  // The due days belong to the current company and to the key of the CliFor row. In company 3, a
  // global customer of company 0 gives CODCOLIGADA 3 and CODCOLCFO 0.
  qCarencia->BeforeOpen = [this](TDataSet*) {
    qCarencia->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    qCarencia->ParamByName(QStringLiteral("CODCOLCFO"))->SetAsInteger(MDCampo(CliFor, "CODCOLIGADA")->AsInteger());
    qCarencia->ParamByName(QStringLiteral("CODCFO"))->SetAsString(MDCampo(CliFor, "CODCFO")->AsString());
  };
  qCarencia->BeforeInsert = [this](TDataSet*) {
    if (MDCampo(CliFor, "CODCFO")->AsString().trimmed().isEmpty())
      throw Exception(QStringLiteral("Informe o código do Cliente/Fornecedor antes de incluir suas carências."));
    MarcaCarencia();
  };
  qCarencia->BeforeEdit = [this](TDataSet*) { MarcaCarencia(); };
  qCarencia->BeforeDelete = [this](TDataSet*) { MarcaCarencia(); };
  qCarencia->OnNewRecord = [this](TDataSet* D) {
    MDCampo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    MDCampo(D, "CODCOLCFO")->SetAsInteger(MDCampo(CliFor, "CODCOLIGADA")->AsInteger());
    MDCampo(D, "CODCFO")->SetAsString(MDCampo(CliFor, "CODCFO")->AsString());
  };
  qCarencia->BeforePost = [](TDataSet* D) {
    TField* dia = MDCampo(D, "DIA");
    // Null, 0 and 32 are refused; 31 passes, as no month is considered.
    if (dia->IsNull() || dia->AsInteger() < 1 || dia->AsInteger() > 31)
      throw Exception(QStringLiteral("Dia inválido"));
  };

  RegistraSeguranca();
  CarenciaPendente = false;
  // The last module created becomes the one dmMDCFO answers; the destructor clears it only if it
  // is still this one.
  MDCFOAtual() = this;
}

TdmMDCFO::~TdmMDCFO()
{
  if (MDCFOAtual() == this)
    MDCFOAtual() = nullptr;
}

void TdmMDCFO::ConcedeAlteracaoCliFor()
{
  Direitos().Alterar = true;
  Direitos().AlterarDefaults = true;
  Direitos().AlterarDetalhes = true;
}

void TdmMDCFO::RetiraAlteracaoCliFor() { Direitos() = TDireitosCliFor(); }

bool TdmMDCFO::AlteracaoConcedida() { return Direitos().Alterar && Direitos().AlterarDefaults; }

// ---------------------------------------------------------------------------
// Text of CliFor

QString TdmMDCFO::GetSQLCliFor()
{
  // Rows of company 0 are left out only when RespeitaCfoGlobal is set and the parameter
  // AceitaCfoGlobal is off. The parentheses keep the OR together when a restriction is added with
  // AND.
  const QString condicao = !RespeitaCfoGlobal || ParametrosPecuno()->AceitaCfoGlobal
                               ? QStringLiteral("(FCFO.CODCOLIGADA = 0 OR FCFO.CODCOLIGADA = :CODCOLIGADA)")
                               : QStringLiteral("FCFO.CODCOLIGADA = :CODCOLIGADA");
  // The company of FCFODEF is tested in the join, not in the WHERE, so that a customer without
  // defaults in this company still appears, with those columns null.
  QString sql = QStringLiteral(
                    "SELECT FCFO.*, FCFODEF.CODVEN, FCFODEF.CODTRA CODTRADEF, FCFODEF.CODRPR CODRPRDEF FROM FCFO "
                    "LEFT JOIN FCFODEF ON FCFO.CODCOLIGADA = FCFODEF.CODCOLCFO AND FCFO.CODCFO = FCFODEF.CODCFO AND "
                    "FCFODEF.CODCOLIGADA = :CODCOLIGADA WHERE ") +
                condicao;
  const QString restricao = RestricaoCliFor();
  if (!restricao.isEmpty())
    sql += QStringLiteral(" AND ") + restricao;
  MascaraCodigo = ParametrosPecuno()->MascaraCliFor.left(25);
  return sql;
}

void TdmMDCFO::AntesDeAbrirCliFor()
{
  // a module that was never prepared reads the company's list
  if (CliFor->SQLText() == kSQLProjeto)
    Prepara();
  // the code of filters added to the text stays that of FCFO with the join
  const QString texto = CliFor->SQLText();
  // FCFO and FCFODEF both have CODCFO, so a bare name, such as the one LocalizaCodigo writes,
  // would be ambiguous to the database.
  const QString qualificado = SubstituiNomeCampo(texto, QStringLiteral("CODCFO"), QStringLiteral("FCFO"));
  if (qualificado != texto)
    CliFor->SetSQLText(qualificado);
  if (dmQXSDataLkp) {
    AbreLookupColigada(dmQXSDataLkp->LookTVen);
    AbreLookupColigada(dmQXSDataLkp->LookTTra);
  }
  AbreLookupColigada(LookRPR);
}

void TdmMDCFO::AtualizaNomesVendas()
{
  TdmCFOExt::AtualizaNomesVendas();
  QList<TQXSQuery*> listas{LookRPR};
  if (dmQXSDataLkp)
    listas << dmQXSDataLkp->LookTVen;
  bool lidas = false;
  for (TQXSQuery* q : listas)
    if (q && q->Active()) {
      q->Refresh();
      lidas = true;
    }
  // the rows' names are looked up again
  if (lidas && CliFor->Active() && CliFor->State() == dsBrowse)
    CliFor->Resync();
}

void TdmMDCFO::LocalizaCodigo(const QString& Codigo)
{
  // The list's text is stored on the first search only, so searching A and then B builds both from
  // the list and RestauraSQL still returns to it.
  if (!FLocalizando) {
    FSQLGuardado = CliFor->SQLText();
    FLocalizando = true;
  }
  QString texto = FSQLGuardado;
  // From the first WHERE on, the stored text gives way to the search condition; a text without one
  // gets a space, so that the condition can follow.
  const int onde = texto.indexOf(QLatin1String("WHERE"), 0, Qt::CaseInsensitive);
  if (onde >= 0)
    texto.truncate(onde);
  else
    texto += u' ';
  FCodigoLocalizado = Codigo;
  // the code is bound, never written into the text
  texto += Codigo.isEmpty() ? QStringLiteral("WHERE (1=0) ") : QStringLiteral("WHERE (CODCFO = :CODIGOLOCALIZADO ) ");
  // The query is left closed with the new text; its next opening binds FCodigoLocalizado in
  // BeforeOpen. An empty code yields no rows.
  CliFor->Close();
  CliFor->SetSQLText(texto);
}

void TdmMDCFO::RestauraSQL()
{
  if (!FLocalizando)
    return;
  CliFor->Close();
  CliFor->SetSQLText(FSQLGuardado);
  FLocalizando = false;
  FCodigoLocalizado.clear();
}

// ---------------------------------------------------------------------------
// Row events

QStringList TdmMDCFO::ColunasJuntadas() const
{
  QStringList juntadas;
  for (const char* c : kColunasDefaults)
    juntadas << QString::fromLatin1(c);
  return juntadas;
}

void TdmMDCFO::ConfiguraCamposCliFor()
{
  for (const char* c : kColunasDefaults)
    if (TField* f = CliFor->FindField(QString::fromLatin1(c)))
      f->ReadOnly = true;
  // the representative's code only names the row's representative
  if (TField* f = CliFor->FindField(QStringLiteral("CODRPRDEF"))) {
    f->DisplayLabel = QStringLiteral("Cód. Representante");
    f->Visible = false;
  }
  TdmCFOExt::ConfiguraCamposCliFor();
}

void TdmMDCFO::MarcaCarencia()
{
  // PropagaChave edits the due days during the save, and that must not put CliFor back into edit
  // mode.
  if (FPropagandoCarencia)
    return;
  if (!MDEditando(CliFor)) {
    CliFor->Edit();
    // Writing the name over itself makes the row count as modified without changing it, so that an
    // edit of the due days alone is still saved.
    TField* nome = MDCampo(CliFor, "NOME");
    nome->SetAsVariant(nome->AsVariant());
  }
  CarenciaPendente = true;
}

void TdmMDCFO::ConsisteCarencia()
{
  // A positive DIASVENCSEMANA excludes fixed days: 2 there and one row with DIA 10 are refused. A
  // query that is closed counts as having none.
  if (CfoDef->Active() && !CfoDef->IsEmpty() && MDCampo(CfoDef, "DIASVENCSEMANA")->AsInteger() > 0 &&
      qCarencia->Active() && !qCarencia->IsEmpty())
    throw Exception(QStringLiteral("Somente um dos tipos de carência pode ser usado."));
}

// Rights are asked for changes only: an insertion, or an edit while one is still pending, goes
// through without them.
void TdmMDCFO::CliForBeforePost(TDataSet* D)
{
  TdmCFOExt::CliForBeforePost(D);
  // refused, the edit stays as typed
  if (D->State() == dsEdit && !InsercaoPendente() && !AlteracaoConcedida())
    throw Exception(QStringLiteral("Usuário não possui permissão para alterar Cliente/Fornecedor."));
  ConsisteCarencia();
}

void TdmMDCFO::CliForAfterCancel(TDataSet* D)
{
  TdmCFOExt::CliForAfterCancel(D);
  CarenciaPendente = false;
}

void TdmMDCFO::CliForAfterScroll(TDataSet* D)
{
  TdmCFOExt::CliForAfterScroll(D);
  CarenciaPendente = false;
}

QList<TQXSQuery*> TdmMDCFO::OrdemExclusoes() const
{
  QList<TQXSQuery*> ordem = TdmCFOExt::OrdemExclusoes();
  // The due days carry the customer's key, so they are first in the deletions and, in
  // OrdemGravacao, last in the writing.
  ordem.prepend(qCarencia);
  return ordem;
}

QList<TQXSQuery*> TdmMDCFO::OrdemGravacao() const
{
  QList<TQXSQuery*> ordem = TdmCFOExt::OrdemGravacao();
  ordem << qCarencia;
  return ordem;
}

QList<TQXSQuery*> TdmMDCFO::Detalhes() const
{
  QList<TQXSQuery*> detalhes = TdmCFOExt::Detalhes();
  detalhes << qCarencia;
  return detalhes;
}

// ---------------------------------------------------------------------------
// Save

void TdmMDCFO::PropagaChave()
{
  TdmCFOExt::PropagaChave();
  if (!qCarencia->Active())
    return;
  // A code changed after the due days were entered leaves them with the old key; each such row is
  // moved to the key of CliFor. With C02 there, a row holding C01 is edited and one already
  // holding C02 is skipped.
  const int coligada = MDCampo(CliFor, "CODCOLIGADA")->AsInteger();
  const QString codigo = MDCampo(CliFor, "CODCFO")->AsString();
  FPropagandoCarencia = true;
  try {
    qCarencia->DisableControls();
    for (qCarencia->First(); !qCarencia->Eof(); qCarencia->Next()) {
      if (MDCampo(qCarencia, "CODCOLCFO")->AsInteger() == coligada &&
          MDCampo(qCarencia, "CODCFO")->AsString() == codigo)
        continue;
      // Posted into the cached updates, so nothing reaches the table until the save applies them.
      qCarencia->Edit();
      MDCampo(qCarencia, "CODCOLCFO")->SetAsInteger(coligada);
      MDCampo(qCarencia, "CODCFO")->SetAsString(codigo);
      qCarencia->Post();
    }
    qCarencia->First();
    qCarencia->EnableControls();
  } catch (...) {
    // The failure path undoes the same two settings, or the controls would stay frozen and later
    // changes of due days would go unmarked.
    qCarencia->EnableControls();
    FPropagandoCarencia = false;
    throw;
  }
  FPropagandoCarencia = false;
}

void TdmMDCFO::AplicaAtualizacoes()
{
  // the fixed due days go in the passes of the other details, in the same transaction
  TdmCFOExt::AplicaAtualizacoes();
  // Reached only when the save did not throw; after a failure the due days remain marked as
  // pending.
  CarenciaPendente = false;
}

// ---------------------------------------------------------------------------

void RegistraMDCFO()
{
  RegisterModuleCreator(QStringLiteral("TdmMDCFO"), [](QObject* Owner) { return new TdmMDCFO(Owner); });
}
