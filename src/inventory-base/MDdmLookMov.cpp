/*
 * Builds the named lookup lists and hands them out by name from hashes. A lookup is a chain of
 * query, provider and client dataset: opening the client dataset sets the current company, and for
 * three lists a provider hook rewrites the statement before the rows are fetched. Fixed code lists
 * are filled from literals and refill themselves when closed. Field-value lists query the main
 * database and can reopen on rows they kept, as long as the table's write count, the statement,
 * the key and the connection are unchanged. The constructor connects first, then builds the lists,
 * and publishes the module through dmLookMov() last.
 */
#include "MDdmLookMov.h"
#include "MDCache.h"
#include "MDCacheTMV.h"
#include "MDMovLookupCalcServices.h"
#include "MDPlugins.h"
#include "MDuMovUtil.h"
#include "PLPluginMan.h"
#include "QXSADO.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "db/DbWrites.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

// Returns a reference, so the constructor and destructor can assign the current module through the
// same function that dmLookMov() reads.
TdmLookMov*& LookMovAtual()
{
  static TdmLookMov* atual = nullptr;
  return atual;
}

// The lookups fed from the data module's connection: name, statement, parameters the
// client sends ("CODCOLIGADA" set at every open).
struct TLookMovLookup {
  // Starts with "cds"; NovaLookup replaces that prefix to name the query and the provider.
  const char* Nome;
  const char* SQL;
  // Separated by semicolons. An empty text creates no parameter, because empty parts are skipped
  // when it is split.
  const char* Parametros;
};

// A condition of 0 = 1 yields the columns with no rows. The statements of cdsLookMovCTRC,
// cdsLookProjeto and cdsLookTMovRelac are only starting texts: the constructor hooks their
// providers to put another in place before each fetch. A parameter used in a statement must also
// be named in the third column, since the client dataset's parameters are created from that column
// alone.
const TLookMovLookup kLookMovLookups[] = {
    {"cdsLookFilial", "SELECT CODFILIAL, NOME, NOMEFANTASIA, ESTADO FROM GFILIAL\nWHERE CODCOLIGADA = :CODCOLIGADA",
     "CODCOLIGADA"},
    {"cdsLookTmv",
     "SELECT TTMV.CODCOLIGADA, TTMV.CODTMV, TTMV.CODTMV || ' - ' || TTMV.NOME AS NOME, EDICAOLOCALESTOQUE, "
     "CODFILIAL\nFROM TTMV(NOLOCK), TUSRTMV(NOLOCK)\nWHERE\nTTMV.CODCOLIGADA = TUSRTMV.CODCOLIGADA AND\nTTMV.CODTMV "
     "= TUSRTMV.CODTMV AND\nTTMV.CODCOLIGADA = :CODCOLIGADA AND\nTTMV.CODTMV > :TIPOMINIMO AND\nTTMV.CODTMV LIKE "
     ":TIPO AND\nTUSRTMV.CODUSUARIO = :USUARIO AND\nTUSRTMV.CONSULTAR = 1     AND\n(ZMOVINTEGRA IS NULL OR "
     "ZMOVINTEGRA='0')\n\nORDER BY TTMV.CODTMV",
     "CODCOLIGADA;TIPOMINIMO;TIPO;USUARIO"},
    {"cdsLookCCusto",
     "SELECT CODCCUSTO, NOME, CODREDUZIDO FROM GCCUSTO WHERE CODCOLIGADA = :CODCOLIGADA AND ATIVO = 'T' AND "
     "PERMITELANC = 'T'",
     "CODCOLIGADA"},
    {"cdsLookLote", "SELECT IDLOTE, NUMLOTE FROM TLOTEPRD WHERE CODCOLIGADA = :CODCOLIGADA", "CODCOLIGADA"},
    {"cdsLookTipoMovNome",
     "SELECT CODCOLIGADA, CODTMV, NOME, INTEGRADOFABRIX, CODTMV || ' - ' || NOME AS CODTMV_NOME FROM TTMV WHERE "
     "CODCOLIGADA = :CODCOLIGADA AND CODTMV LIKE '_._.__'",
     "CODCOLIGADA"},
    {"cdsLookTMovCoberto",
     "SELECT CODCOLIGADA, IDMOV, NUMEROMOV, VALORLIQUIDO, DATASAIDA, DATAEMISSAO, CODCFO, CODTMV, VALORFRETECTRC "
     "FROM TMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV <> :IDMOV",
     "CODCOLIGADA;IDMOV"},
    {"cdsLookRatDep", "SELECT CODDEPARTAMENTO, NOME FROM GDEPTO WHERE 0 = 1", ""},
    {"cdsLookRatCCu", "SELECT CODCCUSTO, NOME FROM GCCUSTO WHERE 0 = 1", ""},
    {"cdsLookTrb", "SELECT CODCOLIGADA, CODTRB, DESCRICAO FROM DTRIBUTO WHERE CODCOLIGADA = :CODCOLIGADA",
     "CODCOLIGADA"},
    {"cdsLookNat",
     "SELECT CODNAT, NOME, IDNAT, CODNAT || ' - ' || NOME AS CODNAT_NOME FROM DNATUREZA WHERE CODCOLIGADA = "
     ":CODCOLIGADA ORDER BY CODNAT",
     "CODCOLIGADA"},
    {"cdsLookObjetoOficina",
     "SELECT O.IDOBJRN, M.MODELO, S.DESCRICAO FROM RNOBJOFICINA O, RNMODELO M, RNSUBMODELO S WHERE O.CODCOLIGADA = "
     ":CODCOLIGADA AND M.CODCOLIGADA = O.CODCOLIGADA AND M.IDMODELO = O.IDMODELO AND S.CODCOLIGADA = "
     "O.CODCOLIGADA AND S.IDSUBMODELO = O.IDSUBMODELO",
     "CODCOLIGADA"},
    {"cdsLookTrbECF",
     "SELECT T.CODCOLIGADA, T.TRIBUTACAOECF FROM TTRIBUTACAOECF T, DTRIBUTO D, TPRD P WHERE T.CODCOLIGADA = "
     ":CODCOLIGADA AND P.CODCOLIGADA = T.CODCOLIGADA AND P.IDPRD = :IDPRD AND D.CODCOLIGADA = T.CODCOLIGADA AND "
     "D.CODTRB = T.CODTRB AND ((P.TIPO = 'P' AND D.TIPOTRIBFISC IN ('1', '4')) OR (P.TIPO = 'S' AND D.TIPOTRIBFISC "
     "= '3')) ORDER BY T.TRIBUTACAOECF",
     "CODCOLIGADA;IDPRD"},
    {"cdsLookMovCTRC", "SELECT CT.IDMOV FROM TCTRCMOV CT WHERE CT.CODCOLIGADA = :CODCOLIGADA", "CODCOLIGADA"},
    {"cdsLookItemContrato",
     "SELECT I.IDCNT, C.CODIGOCONTRATO, I.NSEQITMCNT, P.CODIGOPRD, I.QUANTIDADE, I.PRECOFATURAMENTO FROM TITMCNT I, "
     "TCNT C, TPRD P WHERE I.CODCOLIGADA = :CODCOLIGADA AND C.CODCOLIGADA = I.CODCOLIGADA AND C.IDCNT = I.IDCNT AND "
     "P.CODCOLIGADA = I.CODCOLIGADA AND P.IDPRD = I.IDPRD AND C.CODFILIAL = :CODFILIAL1",
     "CODCOLIGADA;CODFILIAL1"},
    {"cdsLookTMovRelac", "SELECT IDMOV FROM TMOV WHERE 0 = 1",
     "CODCOLIGADA;CODCOLCFO;CODCFO;STATUS;IDMOV;IDMOVRELAC;CODFILIAL;CODTMV"},
    {"cdsLookBem", "Select CODBEM, Patrimonio from ibem WHERE CODCOLIGADA = :CODCOLIGADA", "CODCOLIGADA"},
    {"cdsLookProjeto", "SELECT IdPrj FROM MPrj WHERE CodColigada = :CodColigada", "CODCOLIGADA"},
    {"cdsLookUnidade", "SELECT CODUND FROM TUND ORDER BY CODUND", "CODCOLIGADA"},
    {"cdsLookNormaReferenciada",
     "SELECT IDNORMAREFERENCIADA, DESCRICAO, CODIGONORMA FROM DNORMAREFERENCIADA WHERE ATIVO = 1 ORDER BY DESCRICAO",
     "CODCOLIGADA"},
    {"cdsLookDValorCampos",
     "SELECT CODIGO, DESCRICAO, IDVALORCAMPOS FROM DVALORCAMPOS WHERE IDCAMPOS = 1 AND ATIVO = '1' ORDER BY CODIGO",
     "CODCOLIGADA"},
};

struct TLookMovFixa {
  const char* Nome;
  // UTF-8 text of code=description pairs separated by '|'. Neither a code nor a description may
  // contain '|', and a code may not contain '='.
  const char* Linhas;
};

// Order matters for the first three rows: the constructor takes them by position to build a second
// copy of each under a "cds" name. A row inserted above them would change which lists get that
// copy.
const TLookMovFixa kLookMovFixas[] = {
    {"wtLookModalidadeTransp",
     "1=Rodoviário|2=Ferroviário|3=Rodo - Ferroviário|4=Aquaviário|5=Dutoviário|6=Aéreo|7="
     "Outro"},
    {"wtLookUnidadeCalcFrete", "1=Em Peso (Kg)|2=Em Litro (l)|3=Em Volume (m3)"},
    {"wtLookFormaCalcFrete",
     "1=Calculado pelo peso das mercadorias|2=Calculado pelo valor das mercadorias|3="
     "Calculado pelo peso e valor das mercadorias|4=Outras formas de cálculo"},
    {"LookTrbEditado", "0=Calculado|1=Editado"},
    {"wtlookGrupoTensao",
     "01=A1  - Alta Tensão (230KV ou mais)|02=A2  - Alta Tensão (88KV a 138KV)|03=A3  - Alta Tensão (69KV)|04=A3a - "
     "Alta Tensão (30KV a 44KV)|05=A4  - Alta Tensão (2,3KV a 25KV)|06=AS  - Alta Tensão Subterrâneo|07=B1  - "
     "Residencial|08=B1  - Residencial Baixa Renda|09=B2  - Rural|10=B2  - Cooperativa de Eletrificação Rural|11=B2 "
     " - Serviço Público de Irrigação|12=B3  - Demais Classes|13=B4a - Iluminação Pública - rede de "
     "distribuição|14=B4b - Iluminação Pública - bulbo de lâmpada"},
    {"wtLookFase", "01=Monofásico|02=Bifásico|03=Trifásico"},
    {"wtLookClasseConsumo",
     "01=Comercial|02=Consumo Próprio|03=Iluminação Pública|04=Industrial|05=Poder "
     "Público|06=Residencial|07=Rural|08=Serviço Público"},
    {"wtTipoAssinante",
     "01=Comercial/Industrial|02=Poder Público|03=Residencial/Pessoa Física|04=Público|05=Semi - "
     "Público|06=Outros"},
    {"wtTipoUtilizacao",
     "01=Telefonia|02=Comunicação de Dados|03=TV por Assinatura|04=Provimento de Acesso à "
     "Internet|05=Multimídia|06=Outros"},
    {"wtNaturezaExportacao", "01=Exportação Direta|02=Exportação Indireta"},
    {"LookStatusNFe", "0=Pendente|1=Exportado|2=Integrado|3=Reservado|4=Cancelado"},
    {"LookSituacaoNFe",
     "0=Operação Normal|1=Operação Isenta|2=Outro Município|3=Cancelado|4=Extraviado|5=Suspenso "
     "Decisão Judicial"},
    {"LookTipoRecibo", "0=RPS|1=RPS-M|2=RPS-C"},
};

// The field-value lists read on the program's main database.
const QPair<const char*, int> kLookMovValorCampos[] = {{"qLookTipoLigacao", 2},
                                                       {"qLookGrupoTensao", 3},
                                                       {"qLookClassifItemEnergia", 4},
                                                       {"qLookTipoUtilizacao", 5}};

}  // namespace

// A field-value list that keeps the rows its statement read whole, with their columns, to open
// on them again while they hold: the same statement and key, the same database still connected
// since, and no write through the system since that may have changed the table.
class TListaValores : public TQXSQuery {
public:
  using TQXSQuery::TQXSQuery;

  // Opens on the kept rows when they hold; false, nothing done, otherwise.
  bool AbreGuardadas()
  {
    // An open list is refused, so rows a user is reading are not replaced under it.
    if (Active() || !Guardadas())
      return false;
    // Tells InternalOpen that this opening brings its own rows. Without the flag it would call
    // Esquece() and clear the very rows being served.
    FServindo = true;
    try {
      OpenWithRows(FColunas, FLinhas);
    } catch (...) {
      // Reset on failure too, or the next ordinary opening would be taken for one on kept rows and
      // its rows would not be recorded.
      FServindo = false;
      throw;
    }
    FServindo = false;
    return true;
  }
  // Drops the kept rows and stops watching the database. With FBanco null and FColunas empty,
  // Guardadas() is false until a complete read fills them again.
  void Esquece()
  {
    QObject::disconnect(FDesliga);
    FBanco.clear();
    FColunas.clear();
    FLinhas.clear();
    FLendo = false;
  }

protected:
  void InternalOpen() override
  {
    // A recording left from an earlier opening ends here, before the base class can fetch
    // anything, so rows of two readings never mix.
    FLendo = false;
    // Taken before the statement runs. If the count is 7 here and a write makes it 8 while the
    // rows are being read, the comparison at the end of the fetch fails and the rows are not kept.
    const quint64 escritas = Escritas();
    TQXSQuery::InternalOpen();
    if (FServindo)
      return;
    // the statement ran: its rows are kept as they are fetched
    Esquece();
    // Set after Esquece(), which clears it.
    FLendo = true;
    FEscritas = escritas;
    // The statement and key are noted as they were for this reading. Changing either on the closed
    // list later makes Guardadas() false, so the list reads again.
    FTexto = SQLText();
    FChave = ParamByName(QStringLiteral("IDCAMPOS"))->Value();
  }
  // Copies each fetched batch while FLendo is set, and turns the copy into a usable set only when
  // the base class reports no more rows.
  bool InternalFetch(int Max, QList<QVariantList>& Rows) override
  {
    // Rows may already hold earlier batches. With 20 rows before the call and 25 after it, only
    // indexes 20 to 24 are appended, so no row is kept twice.
    const qsizetype antes = Rows.size();
    const bool mais = TQXSQuery::InternalFetch(Max, Rows);
    if (!FLendo)
      return mais;
    for (qsizetype i = antes; i < Rows.size(); ++i)
      FLinhas.append(Rows.at(i));
    // The end of the data. Only here are FColunas and FBanco filled, so a partly read list cannot
    // pass Guardadas().
    if (!mais) {
      FLendo = false;
      TDatabase* db = HeldDatabase();
      // Without a held database there is nothing to watch for a disconnect, and a changed write
      // count means the rows may already be out of date. Either way the caller still gets its
      // rows; they are just not kept for the next opening.
      if (!db || Escritas() != FEscritas) {
        Esquece();
        return mais;
      }
      for (int i = 0; i < FieldDefs()->Count(); ++i)
        FColunas << FieldDefs()->Items(i).Name;
      FBanco = db;
      // its own watcher: the dataset's release of its database cuts the dataset's connections
      FDesliga = QObject::connect(db, &TDatabase::BeforeDisconnect, &FVigia, [this] { Esquece(); });
    }
    return mais;
  }
  // Closing after a complete read leaves the kept rows alone, which is what lets AbreGuardadas()
  // serve them afterwards. FLendo still being set means the end was not reached.
  void InternalClose() override
  {
    // rows not read to their end are not kept
    if (FLendo)
      Esquece();
    TQXSQuery::InternalClose();
  }

private:
  static quint64 Escritas() { return TableWriteCount(QStringLiteral("DVALORCAMPOS")); }
  // Every condition must hold at the moment of opening. FBanco is tested on its own first:
  // otherwise a null FBanco would equal a null held database.
  bool Guardadas()
  {
    return FBanco && !FColunas.isEmpty() && FEscritas == Escritas() && FBanco == HeldDatabase() &&
           FTexto == SQLText() && FChave == ParamByName(QStringLiteral("IDCAMPOS"))->Value();
  }

  // Becomes null by itself when the database object is destroyed, so the comparison never uses a
  // dangling pointer.
  QPointer<TDatabase> FBanco;
  // Context object of the BeforeDisconnect connection. It is destroyed with the list, which cuts
  // the connection, so the lambda cannot run on a list that is gone.
  QObject FVigia;
  QMetaObject::Connection FDesliga;
  // Write count of the table from just before the kept rows were read.
  quint64 FEscritas = 0;
  QString FTexto;
  QVariant FChave;
  QStringList FColunas;
  QList<QVariantList> FLinhas;
  bool FLendo = false;  // the statement's rows are being fetched and kept
  bool FServindo = false;  // opening on the kept rows
};

// Null until a constructor has run to its end, and null again once the current module is
// destroyed.
TdmLookMov* dmLookMov() { return LookMovAtual(); }

TdmLookMov::TdmLookMov(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmLookMov"));
  // DataModuleCreate: the connection takes the logged-in context, never asking for a login
  FConexao = new TQXSADOConnection(this);
  FConexao->setObjectName(QStringLiteral("conLookMov"));
  FConexao->LoginPrompt = false;
  QString conexao;
  // Without a context the connection text stays empty, which leads to the main database below.
  if (PlenorbContext) {
    FConexao->Context = PlenorbContext->GetText();
    conexao = PlenorbContext->GetConnectionString();
  }
  if (!conexao.isEmpty()) {
    FConexao->ConnectionString = conexao;
    FConexao->Open();
  } else {
    // a session without a connection text: the program's main database
    FConexao->AdoptConnectionObject(TSession::Default()->OpenDatabase(DefaultDatabaseName));
    // Remembered only on this path. A non-null FAdotada tells the destructor that the database was
    // opened through the session and must be given back to it.
    FAdotada = FConexao->ConnectionObject();
  }
  // Created after the connection is settled, because it receives the connection object itself.
  FServicos = std::make_unique<TMovLookupCalcServices>(FConexao->Context, FConexao->ConnectionObject());

  for (const TLookMovLookup& l : kLookMovLookups)
    NovaLookup(QLatin1String(l.Nome), QString::fromUtf8(l.SQL),
               QString::fromLatin1(l.Parametros).split(u';', Qt::SkipEmptyParts));
  // statements replaced before every fetch
  FProvedores.value(QStringLiteral("cdsLookMovCTRC"))->BeforeGetRecords = [this](QObject*, QVariant&) {
    TMovLookupCalcServices s(FConexao->Context, FConexao->ConnectionObject());
    Query(QStringLiteral("cdsLookMovCTRC"))->SetSQLText(s.SQLMovimentosCTRC());
  };
  FProvedores.value(QStringLiteral("cdsLookProjeto"))->BeforeGetRecords = [this](QObject*, QVariant&) {
    Query(QStringLiteral("cdsLookProjeto"))->SetSQLText(TMovLookupCalcServices::SQLProjetos());
  };
  FProvedores.value(QStringLiteral("cdsLookTMovRelac"))->BeforeGetRecords = [this](QObject*, QVariant&) {
    provLookTMovRelacBeforeGetRecords();
  };
  // Repeats the assignment made while the statement was built, since the client's own parameter
  // values may have overwritten it in between.
  Query(QStringLiteral("cdsLookTMovRelac"))->BeforeOpen = [this](TDataSet*) { AtribuiRelac(); };
  // DESCREVISAO is calculated in the client dataset from the revision number. REVISAO is looked up
  // with FindField because the starting statement selects only IdPrj; without that column the
  // description stays empty.
  TClientDataSet* projetos = Lista(QStringLiteral("cdsLookProjeto"));
  auto* revisao = new TStringField(projetos);
  revisao->FieldName = QStringLiteral("DESCREVISAO");
  revisao->FieldKind = fkCalculated;
  revisao->Size = 20;
  projetos->OnCalcFields = [](TDataSet* D) {
    if (TField* r = D->FindField(QStringLiteral("REVISAO")))
      D->FieldByName(QStringLiteral("DESCREVISAO"))
          ->SetAsString(TMovLookupCalcServices::DescricaoRevisao(r->AsInteger()));
  };

  // One statement serves all four lists and only the IDCAMPOS key differs, for example 2 for
  // qLookTipoLigacao. They must be TListaValores objects, or AbreValores() would turn them down.
  for (const auto& v : kLookMovValorCampos) {
    auto* q = new TListaValores(this);
    q->setObjectName(QLatin1String(v.first));
    q->DatabaseName = DefaultDatabaseName;
    q->SetSQLText(
        QStringLiteral("SELECT CODIGO, DESCRICAO, IDVALORCAMPOS FROM DVALORCAMPOS WHERE IDCAMPOS = :IDCAMPOS "
                       "AND ATIVO = '1' ORDER BY CODIGO"));
    q->ParamByName(QStringLiteral("IDCAMPOS"))->SetAsInteger(v.second);
    FQueriesPrincipais.insert(q->objectName(), q);
  }

  for (const TLookMovFixa& f : kLookMovFixas)
    NovaLista(QLatin1String(f.Nome), f.Linhas);
  // the first three are served through client datasets of their own
  for (int i = 0; i < 3; ++i) {
    // Only the "wt" prefix is replaced: wtLookModalidadeTransp gives cdsLookModalidadeTransp. Both
    // lists hold the same lines but open, close and move independently.
    const QString nome = QString::fromLatin1(kLookMovFixas[i].Nome);
    NovaLista(QStringLiteral("cds") + nome.mid(2), kLookMovFixas[i].Linhas);
  }
  // Last step, so an exception earlier in the constructor never leaves a half-built module
  // published. A module created later takes the place of an earlier one.
  LookMovAtual() = this;
}

TdmLookMov::~TdmLookMov()
{
  // An older module destroyed after a newer one was created must not clear the newer one's entry.
  if (LookMovAtual() == this)
    LookMovAtual() = nullptr;
  // DataModuleDestroy
  for (TClientDataSet* l : std::as_const(FListas))
    l->AfterClose = nullptr;
  // Released while the connection it was given is still in place.
  FServicos.reset();
  if (TClientDataSet* n = Lista(QStringLiteral("wtNaturezaExportacao")))
    n->Close();
  // The connection lets go of the adopted database before the session closes it, so it is not left
  // holding a closed one.
  if (FAdotada) {
    FConexao->AdoptConnectionObject(nullptr);
    TSession::Default()->CloseDatabase(FAdotada);
  }
}

TClientDataSet* TdmLookMov::Lista(const QString& Nome) const { return FListas.value(Nome); }
TQXSADOQuery* TdmLookMov::Query(const QString& Nome) const { return FQueries.value(Nome); }
TQXSQuery* TdmLookMov::QueryPrincipal(const QString& Nome) const { return FQueriesPrincipais.value(Nome); }

// Accepts only a list this module created: the dataset must be of the keeping type and be the very
// object stored under its name. Any other dataset, or null, gives false without being touched.
bool TdmLookMov::AbreValores(TDataSet* DataSet)
{
  auto* l = dynamic_cast<TListaValores*>(DataSet);
  return l && FQueriesPrincipais.value(l->objectName()) == l && l->AbreGuardadas();
}

// Creates the three objects of one lookup and stores them under the same key, the client dataset's
// name. For cdsLookFilial the query is named qLookFilial and the provider provLookFilial, yet
// Query() finds the query under "cdsLookFilial".
TClientDataSet* TdmLookMov::NovaLookup(const QString& Nome, const QString& SQL, const QStringList& Parametros)
{
  auto* q = new TQXSADOQuery(this);
  q->setObjectName(QStringLiteral("q") + Nome.mid(3));
  q->SetConnection(FConexao);
  q->SetSQLText(SQL);
  auto* p = new TDataSetProvider(this);
  p->SetName(QStringLiteral("prov") + Nome.mid(3));
  p->SetDataSet(q);
  auto* c = new TClientDataSet(this);
  c->setObjectName(Nome);
  c->SetProvider(p);
  for (const QString& n : Parametros)
    c->Params()->CreateParam(ftUnknown, n);
  // Runs at each opening, so a list reopened after a change of company filters by the new one.
  c->BeforeOpen = [this, c](TDataSet*) { cdsLookupBeforeOpen(c); };
  FQueries.insert(Nome, q);
  FProvedores.insert(Nome, p);
  FListas.insert(Nome, c);
  return c;
}

// Builds an in-memory dataset with CODIGO and DESCRICAO from the packed text and leaves it open on
// its first row.
TClientDataSet* TdmLookMov::NovaLista(const QString& Nome, const char* Linhas)
{
  auto* t = new TClientDataSet(this);
  t->setObjectName(Nome);
  t->FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 10);
  t->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 100);
  t->CreateDataSet();
  for (const QString& l : QString::fromUtf8(Linhas).split(u'|')) {
    // Splits at the first '=' only. "1=Em Peso (Kg)" gives i = 1, hence code "1" and description
    // "Em Peso (Kg)"; a further '=' would stay in the description.
    const int i = l.indexOf(u'=');
    t->AppendRecord({l.left(i), l.mid(i + 1)});
  }
  t->First();
  // a fixed list has no provider to read again: closed by its last user, it takes its lines
  // back, so that the next user finds them
  const TDataPacket linhas = t->Data();
  // The packet is captured by value, so it lasts as long as the handler. The destructor removes
  // this handler from the lists first, or closing them there would load the lines again.
  t->AfterClose = [t, linhas](TDataSet*) { t->SetData(linhas); };
  FListas.insert(Nome, t);
  return t;
}

void TdmLookMov::cdsLookupBeforeOpen(TClientDataSet* DataSet)
{
  // Lists without the parameter, such as cdsLookRatDep, are left alone.
  if (TParam* p = DataSet->Params()->FindParam(QStringLiteral("CODCOLIGADA")))
    p->SetValue(CurrentCodColigada());
}

void TdmLookMov::AbreLookTmv(const QString& TipoMinimo, const QString& Tipo, const QString& Usuario)
{
  TClientDataSet* c = Lista(QStringLiteral("cdsLookTmv"));
  // The parameters take effect only at an opening, so an open list is closed first to be read
  // again with the new values.
  if (c->Active())
    c->Close();
  c->Params()->ParamByName(QStringLiteral("TIPO"))->SetValue(Tipo);
  // The statement compares with '>', so the minimum itself is left out: with 2.1.01 as TipoMinimo,
  // type 2.1.01 is not listed.
  c->Params()->ParamByName(QStringLiteral("TIPOMINIMO"))->SetValue(TipoMinimo);
  c->Params()->ParamByName(QStringLiteral("USUARIO"))->SetValue(Usuario);
  c->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(CurrentCodColigada());
  c->Open();
}

// The related movements of the same customer or supplier, by the type's rules, unless a
// plug-in command builds the query itself.
void TdmLookMov::provLookTMovRelacBeforeGetRecords()
{
  TClientDataSet* c = Lista(QStringLiteral("cdsLookTMovRelac"));
  TQXSADOQuery* q = Query(QStringLiteral("cdsLookTMovRelac"));
  auto valor = [c](const char* Nome) { return c->Params()->ParamByName(QLatin1String(Nome))->Value(); };
  // Read up front from the client dataset, as both the plug-in and the built-in statement need
  // them. The branch is used only by the plug-in.
  const QVariant coligada = valor("CODCOLIGADA"), colCfo = valor("CODCOLCFO"), cfo = valor("CODCFO"),
                 status = valor("STATUS"), idMov = valor("IDMOV"), idMovRelac = valor("IDMOVRELAC"),
                 filial = valor("CODFILIAL"), codTmv = valor("CODTMV");
  const QString evento = QStringLiteral("ccOnLookTMovRelacBeforeOpen");
  TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr;
  if (comandos && comandos->IsRegistered(evento)) {
    TPlgParamsLookTMovRelac plg;
    plg.Query = q;
    plg.CodFilial = filial.toInt();
    plg.IdMov = idMov.toInt();
    plg.CodTmv = codTmv.toString();
    // A true result means the plug-in has prepared the query. The values of the previous request
    // are then dropped, or AtribuiRelac() would write them into the plug-in's query when it opens.
    // A false result goes on to the built-in statement.
    if (comandos->Execute(evento, false, &plg)) {
      FRelacValores.clear();
      return;
    }
  }
  std::unique_ptr<TCacheItem> item =
      TCacheItem::Cria(CacheItemClass<TTMV>(), coligada.toInt(), FConexao->Context, codTmv.toString());
  item->Carrega();
  TTMV& tipo = static_cast<TTMV&>(*item);
  QString sql;
  SQLMovimentosRelacionados(&tipo, sql);
  // The query is closed and its old parameters removed before the new text goes in, so none from
  // the previous statement, or from a plug-in's, remains.
  q->Close();
  q->Params()->Clear();
  q->SetSQLText(sql);
  FRelacValores = {{QStringLiteral("CODCOLIGADA"), coligada}, {QStringLiteral("CODCOLCFO"), colCfo},
                   {QStringLiteral("CODCFO"), cfo},           {QStringLiteral("STATUS"), status},
                   {QStringLiteral("IDMOV"), idMov},          {QStringLiteral("IDMOVRELAC"), idMovRelac}};
  // The field may be missing from the type, and may be empty. In both cases no CODTMV value is
  // recorded.
  const QString relacionado = tipo.ProcuraCampo(QStringLiteral("TMVMOVRELAC"))
                                  ? tipo.Campo(QStringLiteral("TMVMOVRELAC"))->GetAsString()
                                  : QString();
  if (!relacionado.isEmpty())
    FRelacValores.append({QStringLiteral("CODTMV"), relacionado});
  AtribuiRelac();
}

// The values of the related-movement query, again when it opens: the client's own
// parameters reach it on the way.
void TdmLookMov::AtribuiRelac()
{
  TQXSADOQuery* q = Query(QStringLiteral("cdsLookTMovRelac"));
  // Which parameters exist depends on the statement built for the type, so a value whose parameter
  // is absent is skipped.
  for (const auto& v : FRelacValores)
    if (TParam* p = q->Params()->FindParam(v.first))
      p->SetValue(v.second);
}
