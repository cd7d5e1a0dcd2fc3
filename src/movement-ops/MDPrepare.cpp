/*
 * Builds and writes the header row of a new movement and keeps, on one shared data module, what
 * later steps of that movement can reuse instead of reading again. InsereMovimento drives the
 * path: it picks the type, resets the parameters of the TMOV insert, lays over them the type's
 * defaults, the caller's values, the party's defaults and the derived values, then writes the
 * header and what depends on it. The insert's own parameter list is the header record throughout,
 * so the order of the steps decides which value wins. Reuse is tied to movement ids, transaction
 * numbers or the count of database writes, and lapses when the one it depends on changes. A
 * TfdmPrepare must exist before InsereMovimento is called.
 */
#include "MDPrepare.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDConsisteMov.h"
#include "MDDefaultsMov.h"
#include "MDGeraFinanceiro.h"
#include "MDNumeraMovimento.h"
#include "MDNumeroMov.h"
#include "MDParametros.h"
#include "MDServicosOutrosModulos.h"
#include "MDTributosDefault.h"
#include "MDuUtil.h"
#include "PEuRelacoes.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBusiness.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "QXSLeituras.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/DbWrites.h"
#include "db/KeptWrites.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QHash>
#include <utility>
#include "db/TParams.h"
#include <QtCore/QHash>

using namespace regmov;

namespace {

// Hands out a reference to the one static pointer, so the constructor and destructor can assign it
// while dmPrepare only reads it. It is null until a module is built.
TfdmPrepare*& PrepareAtual()
{
  static TfdmPrepare* atual = nullptr;
  return atual;
}

// The statement the processing's entries' generation reads the header's party with, as it asks
// it, and its values: for a type whose processing generates entries and a party of the current
// company; no text otherwise.
financeiromov::TFinanceiro::TLeituraCliFor LeituraCliForGeracao(TTMV* Tipo, TParams* Cab)
{
  // The empty result of this test is a signal: InsereMovimento looks at whether Texto is empty to
  // choose between the generation's statement and its own party query.
  const int coligada = QXSApplication()->GetCodColigada();
  if (!LigadoTipo(Tipo, QStringLiteral("FATURA")) || !LigadoTipo(Tipo, QStringLiteral("FATURAMANUTENCAO")) ||
      Nulo(Cab, QStringLiteral("CODCOLCFO")) || Nulo(Cab, QStringLiteral("CODCFO")) ||
      Valor(Cab, QStringLiteral("CODCOLCFO")).toInt() != coligada)
    return {};
  return financeiromov::TFinanceiro::LeituraCliForDaOperacao(coligada, Valor(Cab, QStringLiteral("CODCFO")).toString(),
                                                             TextoTipo(Tipo, QStringLiteral("CODFRMRATEIOLAN")));
}

// Header columns, in statement order.
const char* const kColunasMov =
    "CODCOLIGADA IDMOV DATASAIDA DATAEXTRA1 DATAEXTRA2 DATAMOVIMENTO CODCPG CODCOLCFO CODCFO CODCOLCFONATUREZA "
    "CODCFONATUREZA IDNAT IDNAT2 CODVEN1 PERCCOMISSAO CODVEN2 PERCCOMISSAOVEN2 CODVEN3 CODVEN4 CODRPR COMISSAOREPRES "
    "CODTRA CODTRA2 VIADETRANSPORTE OBSERVACAO CODMEN CODMEN2 MARCA ESPECIE CODTB1FAT CODTB2FAT CODTB3FAT CODTB4FAT "
    "CODTB5FAT CODTB1PCN CODTB2PCN CODTB3PCN CODTB4PCN CODTB5PCN CODCOLCXA CODCXA CAMPOLIVRE1 CAMPOLIVRE2 CAMPOLIVRE3 "
    "CODMENDESCONTO CODMENDESPESA TIPO MOVIMPRESSO DOCIMPRESSO FATIMPRESSA IDLOT CODFILIAL CODLOC CODTMV SERIE "
    "CODCCUSTO CODCCUSTODESTINO CODDEPARTAMENTO DATAEMISSAO CODCFOAUX STATUS NUMEROMOV PERCENTUALDESC VALORDESC "
    "PERCENTUALDESP VALORDESP PESOBRUTO PESOLIQUIDO QUANTIDADE VALORBRUTO VALOROUTROS VALORLIQUIDO GERADOPORLOTE "
    "CODEVENTO GERADOPORCONTATRABALHO GEROUCONTATRABALHO DATAENTREGA CODUSUARIO HORULTIMAALTERACAO CODFILIALDESTINO "
    "CODLOCDESTINO IDLOTEPROCESSO IDMOVRELAC IDLOTEPROCESSOREFAT CODLOCEXP CODMENFRETE FRETECIFOUFOB STSCOMPRAS "
    "IDCLASSMOV CODENTREGA DTHENTREGA CODFAIXAENTREGA VALORFRETE CODFILIALENTREGA CODLOCENTREGA SUBSERIE NORDEM "
    "NUMEROTRIBUTOS PERCENTUALEXTRA1 PERCENTUALEXTRA2 PERCENTUALSEGURO PLACA CODETDPLACA CODMOEVALORLIQUIDO "
    "DATABASEMOV EMITEBOLETA STATUSEXPORTCONT CODLOTE PERCENTUALFRETE VALORRECEBIDO SEGUNDONUMERO "
    "CONTABILIZADOPORTOTAL IDPRJ DATAPROGRAMACAO VALORSEGURO VALOREXTRA1 VALOREXTRA2 NUMEROCAIXA NUMEROCUPOM "
    "CODMOELANCAMENTO IDOBJRN CHAPARESP VALORADIANTAMENTO STATUSCHEQUE TIPOCONSUMO HORARIOEMISSAO DATACRIACAO "
    "USUARIOCRIACAO PONTOVENDA IDCONTATOENTREGA IDCONTATOCOBRANCA DATAPROGRAMACAOANT VALORDESCCONDICIONAL "
    "VALORDESPCONDICIONAL CODETDMUNSERV CODMUNSERVICO VALORFRETECTRC PRAZOENTREGA DATACONTABILIZACAO CODTDO "
    "CODIGOIRRF DEDUCAOIRRF PERCENTBASEINSS PERCBASEINSSEMPREGADO INTEGRAAPLICACAO RECIBONFESTATUS RECIBONFETIPO "
    "RECIBONFENUMERO RECIBONFESITUACAO CRO DATALANCAMENTO";

const char* const kColunasTrb =
    "CODCOLIGADA IDMOV NSEQITMMOV CODTRB ALIQUOTA FATORREDUCAO FATORSUBSTTRIB EDITADO CODRETENCAO CODTRBBASE "
    "TIPORECOLHIMENTO PERCDIFERIMENTOPARCIALICMS";

// Empty parts are skipped, so a doubled or trailing blank where two literals meet does not become
// a nameless column.
QStringList Nomes(const char* Texto) { return QString::fromLatin1(Texto).split(u' ', Qt::SkipEmptyParts); }

// Each column's name is also its parameter's name, which is what lets the rest of the code treat
// the parameters as a record. Table T with columns A and B gives INSERT INTO T (A, B) VALUES (:A,
// :B); the first colon comes from the template, the others from the join.
QString SQLInsert(const QString& Tabela, const QStringList& Colunas)
{
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
      .arg(Tabela, Colunas.join(QStringLiteral(", ")), Colunas.join(QStringLiteral(", :")));
}

// Reset to integer 0, not NULL. IDMOV is among them, so the id reads 0 until it is drawn or given
// by the caller.
const QStringList& ColunasZero()
{
  static const QStringList c = Nomes(
      "CODCOLIGADA IDMOV GERADOPORCONTATRABALHO GEROUCONTATRABALHO CODCOLCXA PERCCOMISSAO PERCCOMISSAOVEN2 "
      "COMISSAOREPRES MOVIMPRESSO DOCIMPRESSO FATIMPRESSA PERCENTUALDESC VALORDESC PERCENTUALDESP VALORDESP "
      "PESOBRUTO PESOLIQUIDO QUANTIDADE VALORBRUTO VALOROUTROS VALORLIQUIDO VALORFRETE VALORRECEBIDO "
      "PRAZOENTREGA");
  return c;
}
// Reset to the empty text. Those still empty when LimpaParamsMovOpcionais runs go to the database
// as NULL.
const QStringList& ColunasTextoVazio()
{
  static const QStringList c =
      Nomes("VIADETRANSPORTE OBSERVACAO MARCA ESPECIE CAMPOLIVRE1 CAMPOLIVRE2 CAMPOLIVRE3 TIPO STATUS NUMEROMOV");
  return c;
}
const QStringList& ColunasDecimalZero()
{
  static const QStringList c = Nomes(
      "VALORSEGURO VALOREXTRA1 VALOREXTRA2 VALORADIANTAMENTO VALORDESCCONDICIONAL "
      "VALORDESPCONDICIONAL VALORFRETECTRC");
  return c;
}
// This list has three uses: the check of a caller's value, the reset to a date-typed NULL, and the
// loop in InsereMovimento that cuts the time of day. A column added here takes part in all three
// unless that loop excludes it by name.
const QStringList& ColunasData()
{
  static const QStringList c = Nomes(
      "DATAEMISSAO DATAMOVIMENTO DATASAIDA DATAEXTRA1 DATAEXTRA2 DATAENTREGA DATALANCAMENTO DATAPROGRAMACAO "
      "DATAPROGRAMACAOANT HORARIOEMISSAO DATACRIACAO DATACONTABILIZACAO");
  return c;
}
const QStringList& ColunasInteiras()
{
  static const QStringList c = Nomes(
      "CODCOLCFO CODCOLCFONATUREZA IDNAT IDNAT2 IDLOT CODFILIAL CODEVENTO CODFILIALDESTINO IDLOTEPROCESSO "
      "IDMOVRELAC IDLOTEPROCESSOREFAT IDCONTATOENTREGA IDCONTATOCOBRANCA IDCLASSMOV RECIBONFENUMERO "
      "RECIBONFESTATUS RECIBONFESITUACAO RECIBONFETIPO CRO IDPRJ");
  return c;
}
const QStringList& ColunasFlutuantes()
{
  static const QStringList c = Nomes("DEDUCAOIRRF PERCENTBASEINSS PERCBASEINSSEMPREGADO");
  return c;
}

// Moves a moment to midnight of its own day: 5 March 14:30 becomes 5 March 00:00.
QDateTime SoDia(const QDateTime& D) { return QDateTime(D.date(), QTime(0, 0)); }

// The column kind a value must fit: 'N' number, 'D' date, 'T' text.
QChar TipoColuna(const QString& Nome)
{
  if (ColunasData().contains(Nome))
    return u'D';
  // The columns compared by name are numbers that no reset list holds. A numeric column missing
  // from both the lists and these names would count as text, and ValorCabe would then accept words
  // for it.
  if (ColunasZero().contains(Nome) || ColunasDecimalZero().contains(Nome) || ColunasInteiras().contains(Nome) ||
      ColunasFlutuantes().contains(Nome) || Nome == QLatin1String("FRETECIFOUFOB") ||
      Nome == QLatin1String("CONTABILIZADOPORTOTAL") || Nome == QLatin1String("STATUSCHEQUE") ||
      Nome == QLatin1String("STATUSEXPORTCONT") || Nome == QLatin1String("GERADOPORLOTE"))
    return u'N';
  return u'T';
}

// The history of a movement just inserted, which has none yet: its text, when given, in one insert.
void GravaHistorico(TTMV* Tipo, int IdMov, const QString& Texto)
{
  // An empty text writes no row at all, even when the caller did name the history.
  if (Texto.isEmpty())
    return;
  // With TIPOHISTORICO 1 the whole text goes to the long column. Otherwise the short column gets
  // at most 255 characters, so a text of 300 loses its last 45.
  const bool longo = InteiroTipo(Tipo, QStringLiteral("TIPOHISTORICO")) == 1;
  ExecSQLCommand(
      longo ? QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOLONGO) VALUES (:1, :2, :3)")
            : QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (:1, :2, :3)"),
      {CurrentCodColigada(), IdMov, longo ? Texto : Texto.left(255)});
}

// The header's parameters that the nature selection reads, as a one-row dataset.
std::unique_ptr<TClientDataSet> RegistroNaturezas(TParams* Cab)
{
  // The dataset is a copy: what the selection writes into it reaches the header only when
  // SelecionaNaturezasMov takes it back.
  auto d = std::make_unique<TClientDataSet>();
  const char* const inteiros[] = {"CODCOLIGADA", "CODFILIAL",         "CODCOLCFO",        "IDNAT",
                                  "IDNAT2",      "CODCOLCFONATUREZA", "CODFILIALENTREGA", "CODFILIALDESTINO"};
  for (const char* c : inteiros)
    d->FieldDefs()->Add(L(c), ftInteger, 0);
  for (const char* c : {"CODTMV", "CODCFO", "CODCFONATUREZA"})
    d->FieldDefs()->Add(L(c), ftString, 25);
  d->FieldDefs()->Add(QStringLiteral("DATAMOVIMENTO"), ftDateTime, 0);
  d->CreateDataSet();
  d->Append();
  // NULL parameters are skipped, which leaves their fields as Append made them instead of setting
  // a null value.
  for (int i = 0; i < d->FieldCount(); ++i) {
    TField* f = d->Fields(i);
    const QVariant v = Valor(Cab, f->FieldName);
    if (!v.isNull())
      f->SetValue(v);
  }
  d->Post();
  return d;
}

// The selection answers through the dataset: the field is cleared, SelecionaNaturezaDefault works
// on the record, and the field is read back into the header. IDNAT goes first and its outcome
// stays in the record, so the choice of IDNAT2 is made with it in view. A nature the type does not
// let be edited keeps the header's value.
void SelecionaNaturezasMov(TfdmPrepare* M, TTMV* Tipo, TParams* Cab)
{
  std::unique_ptr<TClientDataSet> reg = RegistroNaturezas(Cab);
  for (const char* c : {"IDNAT", "IDNAT2"}) {
    const QString campo = L(c);
    if (!EditavelTipo(Tipo, campo == QLatin1String("IDNAT") ? QStringLiteral("EDICAONATUREZA")
                                                            : QStringLiteral("EDICAONATUREZA2")))
      continue;
    // Read from the header before the record's field is cleared, because the selection gets the
    // present nature as an argument of its own. A NULL arrives there as 0.
    const int atual = Valor(Cab, campo).toInt();
    reg->Edit();
    reg->FieldByName(campo)->Clear();
    reg->Post();
    SelecionaNaturezaDefault(campo, reg.get(), M->TMovTransp, false, atual, Tipo);
    const QVariant escolhida = reg->FieldByName(campo)->Value();
    // Both NULL and 0 mean that no nature was chosen; the header then gets NULL, not a key of 0.
    Atribui(Cab, campo, escolhida.isNull() || escolhida.toInt() == 0 ? QVariant() : QVariant(escolhida.toInt()));
  }
}

// Whether the header's last write is kept to go with the read of the type's document row before
// InsereMovimento returns: a server, inside a transaction, outside an operation, a type naming the
// document type of its entries.
bool DocumentoComCabecalho(TTMV* Tipo, TDatabase* Db)
{
  return Tipo && Db && Db->Connected() && Db->InTransaction() && GetDatabaseKind(Db) == dkPostgreSQL &&
         !TLeiturasOperacao::Ativa() && !TextoTipo(Tipo, QStringLiteral("CODTDOLANDUP")).isEmpty();
}

// Inserts the complement row only when at least one field visible for the type has a non-empty
// default. Names are compared trimmed and in upper case on both sides, so case and padding in
// either table do not matter.
void GravaComplementoDefault(TfdmPrepare* M, TTMV* Tipo, int IdMov)
{
  const QString visiveis = M->CamposComplVisiveis(Tipo);
  QStringList nomes;
  for (const QString& n : visiveis.split(u';', Qt::SkipEmptyParts))
    nomes << n.trimmed().toUpper();
  // Without visible fields no default could count, so the read of GDEFCOMPL is spared.
  if (nomes.isEmpty())
    return;
  bool temDefault = false;
  ForEachSQLRecord(QStringLiteral("SELECT NOMECOLUNA, VALORDEFAULT FROM GDEFCOMPL WHERE CODCOLIGADA IN (0, :1) AND "
                                  "APLICACAO = :2 AND TABDADOS = :3"),
                   {CurrentCodColigada(), PlenorbQX()->CodSistema, QStringLiteral("TMOVCOMPL")}, [&](TDataSet* D) {
                     // Definitions of company 0 and of the current company count alike, and a
                     // single match is enough; the values themselves are not taken here.
                     if (nomes.contains(D->FieldByName(QStringLiteral("NOMECOLUNA"))->AsString().trimmed().toUpper()) &&
                         !D->FieldByName(QStringLiteral("VALORDEFAULT"))->AsString().isEmpty())
                       temDefault = true;
                   });
  if (temDefault)
    InsereComplementoMov(Tipo, CurrentCodColigada(), IdMov);
}

}  // namespace

bool ValorCabe(QChar Tipo, const QVariant& V)
{
  // Containers and raw bytes are refused for text columns too, since this test comes before the
  // kind is looked at.
  switch (V.typeId()) {
  case QMetaType::QVariantList:
  case QMetaType::QVariantMap:
  case QMetaType::QStringList:
  case QMetaType::QByteArray: return false;
  default: break;
  }
  if (Tipo == u'N') {
    // These two pass by their type alone, without going through the text conversion below.
    if (V.typeId() == qMetaTypeId<Currency>() || V.typeId() == QMetaType::Bool)
      return true;
    bool ok = false;
    // Numbers given as text are accepted when they read in the C locale: " 12.5 " fits, while
    // "12,5" and the empty text do not.
    V.toString().trimmed().toDouble(&ok);
    return ok;
  }
  // A date must come as a date value. The text "2024-03-05" is refused, although QVariant could
  // convert it.
  if (Tipo == u'D')
    return (V.typeId() == QMetaType::QDate || V.typeId() == QMetaType::QDateTime) && V.toDateTime().isValid();
  return true;
}

// The history text named HISTORICO leaves the list and the array.
QString RetiraHistorico(QString& Campos, QVariantList& Valores, bool& Tem)
{
  // The name and the value at the same position go together, or every later pair would shift.
  // "CODCFO;HISTORICO;SERIE" with three values becomes "CODCFO;SERIE" with the first and the
  // third.
  QStringList nomes = Campos.split(u';');
  Tem = false;
  QString texto;
  for (qsizetype i = 0; i < nomes.size(); ++i) {
    if (nomes.at(i).trimmed().compare(QLatin1String("HISTORICO"), Qt::CaseInsensitive) != 0)
      continue;
    Tem = true;
    // With fewer values than names the history may have none: its name still leaves the list and
    // Tem stays true, with an empty text returned.
    if (i < Valores.size()) {
      texto = Valores.at(i).toString().trimmed();
      Valores.removeAt(i);
    }
    nomes.removeAt(i);
    // Only the first HISTORICO is taken out. A second one stays in the list, and InsereMovimento
    // refuses it as a field that is not the movement's.
    break;
  }
  Campos = nomes.join(u';');
  return texto;
}

namespace {

// How LimpaParamsMov resets a header column: by the lists above, one look-up per column.
enum class TLimpeza : char {
  // Also the class of a column that no list or name test mentions. NovoMovimento stores the class
  // as a plain char and casts it back, so the values must fit one.
  Nulo,
  Zero,
  TextoVazio,
  DecimalZero,
  Data,
  Inteira,
  Flutuante,
  SegundoNumero,
  Usuario,
  HoraAlteracao
};

// The name must be in upper case, as the look-up is exact; the callers convert it. The table is
// built on the first call and shared by the later ones.
TLimpeza Limpeza(const QString& Nome)
{
  static const QHash<QString, TLimpeza> classes = [] {
    QHash<QString, TLimpeza> c;
    // the first list naming a column decides, as the tests in order would
    for (const auto& [lista, classe] :
         {std::pair{&ColunasZero(), TLimpeza::Zero}, std::pair{&ColunasTextoVazio(), TLimpeza::TextoVazio},
          std::pair{&ColunasDecimalZero(), TLimpeza::DecimalZero}, std::pair{&ColunasData(), TLimpeza::Data},
          std::pair{&ColunasInteiras(), TLimpeza::Inteira}, std::pair{&ColunasFlutuantes(), TLimpeza::Flutuante}})
      for (const QString& n : *lista)
        if (!c.contains(n))
          c.insert(n, classe);
    return c;
  }();
  // SEGUNDONUMERO, CODUSUARIO and HORULTIMAALTERACAO are in none of the lists, so the look-up
  // gives Nulo for them and the name tests below decide. If one of them were added to the zero or
  // empty-text list, its special reset would no longer be reached.
  const TLimpeza classe = classes.value(Nome, TLimpeza::Nulo);
  if (classe == TLimpeza::Zero || classe == TLimpeza::TextoVazio)
    return classe;
  if (Nome == QLatin1String("SEGUNDONUMERO"))
    return TLimpeza::SegundoNumero;
  if (classe == TLimpeza::DecimalZero)
    return classe;
  if (Nome == QLatin1String("CODUSUARIO"))
    return TLimpeza::Usuario;
  if (Nome == QLatin1String("HORULTIMAALTERACAO"))
    return TLimpeza::HoraAlteracao;
  return classe;
}

// The cases that return leave a value in the parameter. Those that break only set the type and
// meet at Clear, which leaves a NULL typed for its column; LimpaParamsMovOpcionais relies on that
// type.
void LimpaParam(TParam* P, TLimpeza Classe)
{
  switch (Classe) {
  case TLimpeza::Zero: P->SetAsInteger(0); return;
  case TLimpeza::TextoVazio: P->SetAsString(QString()); return;
  case TLimpeza::SegundoNumero: P->SetAsString(QStringLiteral("0")); return;
  case TLimpeza::DecimalZero: P->SetAsBCD(Currency(0)); return;
  case TLimpeza::Usuario: P->SetAsString(PlenorbQX()->CodUsuario); return;
  case TLimpeza::HoraAlteracao: P->SetAsDateTime(QDateTime::currentDateTime()); return;
  case TLimpeza::Data: P->DataType = ftDateTime; break;
  case TLimpeza::Inteira: P->DataType = ftInteger; break;
  case TLimpeza::Flutuante: P->DataType = ftFloat; break;
  case TLimpeza::Nulo: P->DataType = ftString; break;
  }
  P->Clear();
}

}  // namespace

// Null when no module has been created, so callers that can do without one must test it;
// dmPrepareExigido throws instead.
TfdmPrepare* dmPrepare() { return PrepareAtual(); }

TfdmPrepare* dmPrepareExigido()
{
  TfdmPrepare* m = dmPrepare();
  if (!m)
    throw Exception(
        QStringLiteral("Erro: Data Module dmPrepare não está criado. Favor inicializá-lo numa rotina mais externa."));
  return m;
}

QString SQLInsertItmMov();

TfdmPrepare::TfdmPrepare(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("fdmPrepare"));
  qInsertMov = new TQXSQuery(this);
  qInsertMov->setObjectName(QStringLiteral("qInsertMov"));
  qInsertMov->SetSQLText(SQLInsert(QStringLiteral("TMOV"), Nomes(kColunasMov)));
  qInsertTrbMov = new TQXSQuery(this);
  qInsertTrbMov->setObjectName(QStringLiteral("qInsertTrbMov"));
  qInsertTrbMov->SetSQLText(SQLInsert(QStringLiteral("TTRBMOV"), Nomes(kColunasTrb)));
  qInsertTrbItmMov = new TQXSQuery(this);
  qInsertTrbItmMov->setObjectName(QStringLiteral("qInsertTrbItmMov"));
  // The same statement on a second query, so that the taxes of an item and those of the movement
  // each have their own parameter values.
  qInsertTrbItmMov->SetSQLText(qInsertTrbMov->SQLText());
  qInsertItmMov = new TQXSQuery(this);
  qInsertItmMov->setObjectName(QStringLiteral("qInsertItmMov"));
  qInsertItmMov->SetSQLText(SQLInsertItmMov());
  // The item's parameters start out reset here, while the header's are reset by NovoMovimento for
  // each new movement.
  LimpaParamsItmMov(qInsertItmMov);
  TMovTransp = new TQXSQuery(this);
  TMovTransp->setObjectName(QStringLiteral("TMovTransp"));
  // The outer joins keep a transport row whose delivery or collection municipality is unset or not
  // registered; its name is then NULL.
  TMovTransp->SetSQLText(QStringLiteral(
      "SELECT T.*, GENTREGA.NOMEMUNICIPIO AS MUNICIPIOENTREGA, GCOLETA.NOMEMUNICIPIO AS MUNICIPIOCOLETA "
      "FROM TMOVTRANSP T LEFT OUTER JOIN GMUNICIPIO GENTREGA ON T.CODETDENTREGA = GENTREGA.CODETDMUNICIPIO AND "
      "T.CODMUNICIPIOENTREGA = GENTREGA.CODMUNICIPIO LEFT OUTER JOIN GMUNICIPIO GCOLETA ON T.CODETDCOLETA = "
      "GCOLETA.CODETDMUNICIPIO AND T.CODMUNICIPIOCOLETA = GCOLETA.CODMUNICIPIO WHERE T.CODCOLIGADA = :CODCOLIGADA "
      "AND T.IDMOV = :IDMOV"));
  // every dataset on the current database
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  for (TQXSQuery* q : {qInsertMov, qInsertTrbMov, qInsertTrbItmMov, qInsertItmMov, TMovTransp})
    q->DatabaseName = db->DatabaseName;
  CriaDataSetsMovimento();
  FLeituraCfo = new TQXSQuery(this);
  FLeituraDefaults = new TQXSQuery(this);
  // opened again at every header on the same columns: their fields are made once
  FLeituraCfo->KeepDefaultFields = true;
  FLeituraDefaults->KeepDefaultFields = true;
  FLeituraMov = new TQXSQuery(this);
  FLeituraMov->KeepDefaultFields = true;
  // Done last, so a constructor that throws earlier leaves the former module in place. The module
  // built last is the one dmPrepare returns.
  PrepareAtual() = this;
}

TfdmPrepare::~TfdmPrepare()
{
  // An older module destroyed after a newer one was built must not unregister the newer one.
  if (PrepareAtual() == this)
    PrepareAtual() = nullptr;
}

// Created at the first request and kept by the module, which stays its owner; callers get a plain
// pointer that they must not delete or hold beyond the module.
TFinanceiro* TfdmPrepare::GeradorFinanceiro()
{
  if (!FGerador)
    FGerador = CriaFinanceiro();
  return FGerador.get();
}

// An unknown type ends in EAbort before FTipo is touched, so the former type stays selected.
void TfdmPrepare::SetTipoMovimento(const QString& CodTmv)
{
  TTMV* tipo = CacheTMV()->GetTMV(CodTmv);
  if (!tipo)
    throw EAbort();
  FTipo = tipo;
}

// Starts a new header on the same statement: reset, restart of the counters, company, id and type
// defaults, in that order. Resetting later would wipe the defaults. With Id false the id keeps the
// 0 of the reset, and the caller has to call DaIdMovimento before the insert.
void TfdmPrepare::NovoMovimento(TTMV* Tipo, bool HorarioEmissao, bool Id)
{
  // the statement's parameters stay the same: their resets are worked out once
  TParams* ps = qInsertMov->Params();
  // The stored resets hold only while the statement has the very same parameter objects in the
  // same order; a different count or address makes the list be built again.
  bool mesmas = FLimpezaMov.size() == size_t(ps->Count());
  for (int i = 0; mesmas && i < ps->Count(); ++i)
    mesmas = FLimpezaMov[size_t(i)].first == ps->Items(i);
  if (!mesmas) {
    FLimpezaMov.clear();
    for (TParam* p : *ps)
      FLimpezaMov.emplace_back(p, char(Limpeza(p->Name.toUpper())));
  }
  for (const auto& [p, classe] : FLimpezaMov)
    LimpaParam(p, TLimpeza(classe));
  // Sequences restart at 1. Dropping the two marks makes CabecalhoInserido and
  // CabecalhoSemEscritas answer false until the new header is marked.
  FNSeqItmMov = 1;
  FNumeroSequencial = 1;
  FCabecalhoInserido = 0;
  FCabecalhoGravado = 0;
  TParams* p = qInsertMov->Params();
  p->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  if (Id)
    DaIdMovimento();
  PreencheDefaultsMovimento(Tipo, p, HorarioEmissao);
}

// Leituras are queries to be read along with the counter. InsereMovimento passes its party query
// here, prepared but not yet opened.
void TfdmPrepare::DaIdMovimento(const QList<TQuery*>& Leituras)
{
  qInsertMov->Params()
      ->ParamByName(QStringLiteral("IDMOV"))
      ->SetAsInteger(QXSAutoInc()->NextValueSistemaReading(QStringLiteral("IDMOV"), QStringLiteral("T"), Leituras));
}

QString TfdmPrepare::CamposComplVisiveis(TTMV* Tipo)
{
  // An empty answer is remembered as well, so the test is on the presence of the key and not on
  // the text; a type without visible fields is not asked about again.
  auto it = FComplVisiveis.constFind(Tipo->Chave());
  if (it != FComplVisiveis.constEnd())
    return it.value();
  const QString texto =
      ExecSQLValor(QStringLiteral("SELECT CAMPOSCOMPLMOVVISIVEIS FROM TTMVEXT WHERE CODTMV = :1 AND CODCOLIGADA = :2"),
                   {Tipo->Chave(), CurrentCodColigada()}, QString())
          .toString();
  FComplVisiveis.insert(Tipo->Chave(), texto);
  return texto;
}

// Sets the mark only when the parameters really hold this movement; another id clears it instead.
void TfdmPrepare::MantemCabecalhoInserido(int IdMov)
{
  FCabecalhoInserido = Valor(qInsertMov->Params(), QStringLiteral("IDMOV")).toInt() == IdMov ? IdMov : 0;
}

// The set belongs to one transaction: the first mark under another number empties it. With number
// 0 nothing is recorded, so InseridoNaTransacao stays false.
void TfdmPrepare::MarcaInseridoNaTransacao(int IdMov)
{
  const quint64 transacao = TransactionNumber(qInsertMov->Database());
  if (transacao != FTransacaoInseridos) {
    FInseridos.clear();
    FTransacaoInseridos = transacao;
  }
  if (transacao != 0)
    FInseridos.insert(IdMov);
}

// Most of the reuse in this module rests on this answer. An id marked in transaction 5 is refused
// in transaction 6 even though the set still holds it, since the numbers are compared before the
// id is looked up.
bool TfdmPrepare::InseridoNaTransacao(int IdMov)
{
  const quint64 transacao = TransactionNumber(qInsertMov->Database());
  return transacao != 0 && transacao == FTransacaoInseridos && FInseridos.contains(IdMov);
}

// Routines may nest and only the outermost start checks. If the write count was 40 when the last
// outermost routine ended and is 42 now, something was written in between and the kept party row
// is dropped.
void TfdmPrepare::InicioRotina()
{
  if (FRotinas++ == 0 && DbWriteCount() != FEscritasRotinas)
    FCliForGeracao = TCliForGeracao();
}

// Has to pair with InicioRotina, or the count never returns to 0 and the outermost end is not
// recognised. The count saved here is the one the next outermost start compares.
void TfdmPrepare::FimRotina()
{
  if (--FRotinas == 0)
    FEscritasRotinas = DbWriteCount();
}

// Replaces whatever row was kept before. The transaction number goes with it, because
// GuardaCliForDaGeracao accepts the row only in that same transaction.
void TfdmPrepare::MarcaCliForDaGeracao(int IdMov, const QString& Texto, const QVariantList& Valores,
                                       const QStringList& Nomes, const QVariantList& Linha)
{
  FCliForGeracao = TCliForGeracao{IdMov, TransactionNumber(qInsertMov->Database()), Texto, Valores, Nomes, Linha};
}

void TfdmPrepare::GuardaCliForDaGeracao(int IdMov)
{
  // The row is taken out before the checks, so it serves at most once, and a call for another
  // movement discards it too.
  const TCliForGeracao c = std::exchange(FCliForGeracao, TCliForGeracao());
  if (c.IdMov == 0 || c.IdMov != IdMov || c.Transacao != TransactionNumber(qInsertMov->Database()) ||
      !InseridoNaTransacao(IdMov))
    return;
  TRegistroOperacao r;
  r.Nomes = c.Nomes;
  r.Valores = c.Linha;
  GuardaRegistroDaOperacao(c.Texto, c.Valores, r);
}

// The list is kept for one movement and reused only while that movement was inserted in the open
// transaction; otherwise each call reads again. The reference is to the member itself, so a later
// call for another movement changes what an earlier caller sees.
const QStringList& TfdmPrepare::DefaultsComplItem(int IdMov)
{
  const quint64 transacao = TransactionNumber(qInsertMov->Database());
  const bool mesmos = IdMov != 0 && FDefaultsItemIdMov == IdMov && FDefaultsItemTransacao == transacao;
  if (mesmos && InseridoNaTransacao(IdMov))
    return FDefaultsItem;
  CarregaDefaultsCompl(QStringLiteral("TITMMOVCOMPL"), FDefaultsItem);
  FDefaultsItemIdMov = IdMov;
  FDefaultsItemTransacao = transacao;
  return FDefaultsItem;
}

// Returns the first value of the type's document row, or 0 when there is no row or no type. The
// answer is kept under the movement, the transaction and the type's code, and a change of any of
// the three reads again.
int TfdmPrepare::DevolucaoDocumentoItem(int IdMov)
{
  const quint64 transacao = TransactionNumber(qInsertMov->Database());
  const QString tipo = FTipo ? FTipo->Chave() : QString();
  if (IdMov != 0 && FDevolucaoIdMov == IdMov && FDevolucaoTransacao == transacao && FDevolucaoTipo == tipo &&
      InseridoNaTransacao(IdMov))
    return FDevolucao;
  // Emptied before the read so that, without a type, no row or code of an earlier movement
  // remains; GuardaDocumentoItens takes an empty code as nothing to hand on.
  FLinhaDocumento.clear();
  FCodDocumento.clear();
  // the first item of a movement inserted in the open transaction asks with it whether its
  // complement has defaults, kept then as DefaultsComplItem keeps those it reads
  bool lido = false, temDefaults = false;
  QVariantList linha;
  if (FTipo && IdMov != 0 && !TLeiturasOperacao::Ativa() && InseridoNaTransacao(IdMov))
    linha = LinhaDocumentoTipoComDefaults(FTipo, FColigadaDocumento, FCodDocumento, QStringLiteral("TITMMOVCOMPL"),
                                          lido, temDefaults);
  else if (FTipo)
    linha = LinhaDocumentoTipo(FTipo, FColigadaDocumento, FCodDocumento);
  // When lido is true the complement's answer came too and GuardaDocumentoLido records both.
  // Otherwise only the document's row is kept and DefaultsComplItem does its own read.
  if (lido)
    GuardaDocumentoLido(IdMov, linha, temDefaults);
  else {
    FLinhaDocumento = linha;
    FDevolucao = FLinhaDocumento.value(0).toInt();
    FDevolucaoIdMov = IdMov;
    FDevolucaoTransacao = transacao;
    FDevolucaoTipo = tipo;
  }
  return FDevolucao;
}

void TfdmPrepare::GuardaDocumentoLido(int IdMov, const QVariantList& Linha, bool TemDefaults)
{
  const quint64 transacao = TransactionNumber(qInsertMov->Database());
  FLinhaDocumento = Linha;
  FDevolucao = FLinhaDocumento.value(0).toInt();
  FDevolucaoIdMov = IdMov;
  FDevolucaoTransacao = transacao;
  FDevolucaoTipo = FTipo ? FTipo->Chave() : QString();
  // Only the answer "no defaults" can be stored, as an empty list that spares DefaultsComplItem
  // its read. When there are defaults their names are not known here, so that read still has to
  // happen. A list already loaded for this movement and transaction is left alone.
  const bool guardados = FDefaultsItemIdMov == IdMov && FDefaultsItemTransacao == transacao;
  if (!guardados && !TemDefaults) {
    FDefaultsItem.clear();
    FDefaultsItemIdMov = IdMov;
    FDefaultsItemTransacao = transacao;
  }
}

// False tells the caller to read the product by itself. The joint read is worth making only for
// the first item, as later ones find the document's row kept.
bool TfdmPrepare::LeProdutoComDocumento(int IdPrd, int IdMov, const QString& Colunas, QVariantList& Produto)
{
  if (!FTipo || IdMov == 0 || TLeiturasOperacao::Ativa() || !InseridoNaTransacao(IdMov))
    return false;
  // the items of the movement hold the document's row already
  if (FDevolucaoIdMov == IdMov && FDevolucaoTransacao == TransactionNumber(qInsertMov->Database()) &&
      FDevolucaoTipo == FTipo->Chave())
    return false;
  bool lido = false, temDefaults = false;
  int coligada = 0;
  QString codTdo;
  const QVariantList linha = LinhaDocumentoTipoComDefaults(FTipo, coligada, codTdo, QStringLiteral("TITMMOVCOMPL"),
                                                           lido, temDefaults, Colunas, IdPrd, &Produto);
  if (!lido)
    return false;
  // The company and code were read into locals, so a read that did not take place leaves the
  // members as they were.
  FColigadaDocumento = coligada;
  FCodDocumento = codTdo;
  GuardaDocumentoLido(IdMov, linha, temDefaults);
  return true;
}

// Hands the row on only if it was read for this movement, type and transaction; in other cases it
// does nothing and GuardaTipoDocumento is not called.
void TfdmPrepare::GuardaDocumentoItens(int IdMov)
{
  const QString tipo = FTipo ? FTipo->Chave() : QString();
  if (IdMov == 0 || FDevolucaoIdMov != IdMov || FDevolucaoTipo != tipo || FCodDocumento.isEmpty() ||
      FDevolucaoTransacao != TransactionNumber(qInsertMov->Database()) || !InseridoNaTransacao(IdMov))
    return;
  GuardaTipoDocumento(FColigadaDocumento, FCodDocumento, FLinhaDocumento);
}

// The mark alone is not enough: the parameters may have been given another id since, so it is
// compared as well.
bool TfdmPrepare::CabecalhoInserido(int IdMov) const
{
  return IdMov != 0 && FCabecalhoInserido == IdMov &&
         Valor(qInsertMov->Params(), QStringLiteral("IDMOV")).toInt() == IdMov;
}

// True only while nothing has been written since MarcaCabecalhoGravado. With the mark set at count
// 17, one further write makes it 18 and the answer false, whatever table it touched.
bool TfdmPrepare::CabecalhoSemEscritas(int IdMov)
{
  return IdMov != 0 && FCabecalhoGravado == IdMov && FEscritasCabecalho == DbWriteCount() &&
         Valor(qInsertMov->Params(), QStringLiteral("IDMOV")).toInt() == IdMov && InseridoNaTransacao(IdMov);
}

// Call it after the last write that belongs to the header, since a later one would end the mark at
// once.
void TfdmPrepare::MarcaCabecalhoGravado(int IdMov)
{
  FCabecalhoGravado = IdMov;
  FEscritasCabecalho = DbWriteCount();
}

// Returns 0 when the last value is not known for this item, and the caller must then find it
// another way. The database, company, transaction, item and write count all have to match, so one
// write by other code is enough to void it.
int TfdmPrepare::UltimoRateioItem(TDatabase* Db, int IdMov, int NSeqItmMov) const
{
  const TRateiosItem& r = FRateiosItem;
  if (r.Valor == 0 || !Db || r.Db != Db || r.IdMov != IdMov || r.NSeqItmMov != NSeqItmMov ||
      r.Escritas != DbWriteCount() || r.Coligada != CurrentCodColigada() || !Db->Connected() || !Db->InTransaction() ||
      r.Transacao != TransactionNumber(Db))
    return 0;
  return r.Valor;
}

// To be called right after the share is written, because the present write count is stored as the
// point of reference. A value of 0 or a null database forgets what was kept.
void TfdmPrepare::RateioItemGravado(TDatabase* Db, int IdMov, int NSeqItmMov, int Valor)
{
  FRateiosItem =
      Valor == 0 || !Db
          ? TRateiosItem()
          : TRateiosItem{Db, TransactionNumber(Db), DbWriteCount(), CurrentCodColigada(), IdMov, NSeqItmMov, Valor};
}

// Carries the last share's value over to the next item. If the share left the count at 20, the
// caller passes 20 and the item's insert makes it 21, the value is kept under the new item at 21.
// At 22 something else was written too, and it is dropped.
void TfdmPrepare::ItemGravado(TDatabase* Db, int IdMov, int NSeqItmMov, quint64 EscritasAntes)
{
  TRateiosItem& r = FRateiosItem;
  // the item's statement the one write since the last share
  if (r.Valor == 0 || r.Db != Db || r.Escritas != EscritasAntes || DbWriteCount() != EscritasAntes + 1 ||
      r.Transacao != TransactionNumber(Db)) {
    r = TRateiosItem();
    return;
  }
  r.Escritas = DbWriteCount();
  r.IdMov = IdMov;
  r.NSeqItmMov = NSeqItmMov;
}

// Copies a stored movement into the insert's parameters. When the row is not found they stay as
// they were, although the header marks are already cleared.
void TfdmPrepare::CarregaMovimento(int IdMov)
{
  FCabecalhoInserido = 0;
  FCabecalhoGravado = 0;
  // opened again at every movement on the same columns: its fields are made once
  TQXSQuery* q = FLeituraMov;
  PrepareSQLDataSet(q, QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :CODCOLIGADA AND   IDMOV = :IDMOV"),
                    {CurrentCodColigada(), IdMov});
  q->Open();
  // Closes the query on every way out, including the early return and an exception, as the query
  // object itself stays open to reuse between calls.
  struct TFecha {
    TQXSQuery* Q;
    ~TFecha() { Q->Close(); }
  } fecha{q};
  if (q->IsEmpty())
    return;
  // the header's columns and the statement's parameters are both many: one look-up each
  TParams* ps = qInsertMov->Params();
  // The stored pairing of columns with parameters is valid only for the same parameter objects and
  // the same columns in the same order; otherwise it is rebuilt below.
  bool mesmos = FCargaParams.size() == size_t(ps->Count()) && FCargaColunas.size() == q->FieldCount();
  for (int i = 0; mesmos && i < ps->Count(); ++i)
    mesmos = FCargaParams[size_t(i)] == ps->Items(i);
  for (int i = 0; mesmos && i < q->FieldCount(); ++i)
    mesmos = FCargaColunas.at(i) == q->Fields(i)->FieldName;
  if (!mesmos) {
    QHash<QString, TParam*> porNome;
    FCargaParams.clear();
    for (TParam* p : *ps) {
      FCargaParams.push_back(p);
      const QString nome = p->Name.toUpper();
      // When a name occurs twice among the parameters, the first one receives the column.
      if (!porNome.contains(nome))
        porNome.insert(nome, p);
    }
    FCargaColunas.clear();
    FCargaDestinos.clear();
    for (int i = 0; i < q->FieldCount(); ++i) {
      FCargaColunas << q->Fields(i)->FieldName;
      // A column without a parameter gets a null entry, keeping the two lists aligned by index;
      // the copy loop skips it.
      FCargaDestinos.push_back(porNome.value(q->Fields(i)->FieldName.toUpper()));
    }
  }
  for (int i = 0; i < q->FieldCount(); ++i)
    if (TParam* p = FCargaDestinos[size_t(i)])
      p->SetValue(q->Fields(i)->Value());
}

// The same reset as in NovoMovimento, but with the class looked up for each parameter, so it suits
// queries other than the module's own.
void LimpaParamsMov(TQXSQuery* Query)
{
  for (TParam* p : *Query->Params())
    LimpaParam(p, Limpeza(p->Name.toUpper()));
}

// Covers every column of kColunasTrb. IDMOV is left NULL with an integer type, so the id has to be
// filled before the row is written, and item number 0 stands until an item's number is set.
void LimpaParamsTrb(TQXSQuery* Query)
{
  TParams* p = Query->Params();
  p->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  p->ParamByName(QStringLiteral("IDMOV"))->DataType = ftInteger;
  p->ParamByName(QStringLiteral("IDMOV"))->Clear();
  p->ParamByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(0);
  for (const QString& c : {QStringLiteral("ALIQUOTA"), QStringLiteral("FATORREDUCAO"), QStringLiteral("FATORSUBSTTRIB"),
                           QStringLiteral("PERCDIFERIMENTOPARCIALICMS")})
    p->ParamByName(c)->SetAsBCD(Currency(0));
  p->ParamByName(QStringLiteral("EDITADO"))->SetAsInteger(0);
  for (const QString& c : {QStringLiteral("CODTRB"), QStringLiteral("CODRETENCAO"), QStringLiteral("CODTRBBASE"),
                           QStringLiteral("TIPORECOLHIMENTO")}) {
    TParam* t = p->ParamByName(c);
    t->DataType = ftString;
    t->Clear();
  }
}

// Touches only text and memo parameters whose content is empty. A text made of blanks is kept, and
// a NULL is left as it is.
void AnulaParamsTextoVazio(TQXSQuery* Query)
{
  for (TParam* p : *Query->Params())
    if ((p->DataType == ftString || p->DataType == ftMemo) && !p->IsNull() && p->AsString().isEmpty())
      p->Clear();
}

void LimpaParamsMovOpcionais(TQXSQuery* Query)
{
  // their NULLs already carry the column's type
  AnulaParamsTextoVazio(Query);
}

// True when stock is inactive, when the type's prefix is "3.2", or when all five parameters below
// are NULL; a single one with a value makes it false. If a parameter cannot be read, the exception
// is turned into false, so the type counts as having a location.
bool TipoMovSemLocalEstoque(TTMV* Tipo)
{
  try {
    if (!ParametrosGeraisAtuais()->EstoqueAtivo() || Tipo->GetPrefixoCodigo() == QLatin1String("3.2"))
      return true;
    for (const char* c : {"TIPOEMITENTE", "EDICAOLOCALESTOQUE", "CODFILIAL", "CODLOC", "EDICAOFILIAL"})
      if (!Tipo->Campo(L(c))->Nulo())
        return false;
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Campos is a ";" list matched by position with Valores, and the result is the new movement's id.
// A wrong name or value throws before the header's parameters are reset. It opens no transaction
// of its own, though several shortcuts below work only inside one.
int InsereMovimento(const QString& CodTmv, const QString& Campos, const QVariantList& Valores, bool GeraTributos)
{
  TfdmPrepare* m = dmPrepare();
  if (!m)
    throw Exception(
        QStringLiteral("Erro: Data Module dmPrepare não está criado. Favor inicializá-lo numa rotina mais externa."));
  const TRotinaPrepare rotina(m);
  m->SetTipoMovimento(CodTmv);
  TTMV* tipo = m->TipoMovimento();
  TQXSQuery* q = m->qInsertMov;
  TParams* cab = q->Params();

  // the caller's list, checked before anything is set
  QString campos = Campos;
  QVariantList valores = Valores;
  bool temHistorico = false;
  // The history goes to a table of its own, so it has to leave the list before the names are
  // checked against the header's columns.
  const QString historico = RetiraHistorico(campos, valores, temHistorico);
  QStringList dados, nomes;
  QVariantList dadosValores;
  const QStringList lista = campos.split(u';');
  for (qsizetype i = 0; i < lista.size(); ++i) {
    const QString nome = lista.at(i).trimmed().toUpper();
    // An empty name still uses up its position: in "CODCFO;;SERIE" the value for SERIE is the
    // third.
    if (nome.isEmpty())
      continue;
    if (!cab->FindParam(nome))
      throw Exception(QStringLiteral("O campo %1 não pertence ao movimento.").arg(nome));
    // nomes holds every column named, dados only those that came with a valid value. NUMEROMOV
    // named without a value therefore switches off the numbering below without setting anything,
    // while a typed null is passed on and sets NULL.
    nomes << nome;
    const QVariant v = i < valores.size() ? valores.at(i) : QVariant();
    if (!v.isValid())
      continue;
    if (!v.isNull() && !ValorCabe(TipoColuna(nome), v))
      throw Exception(QStringLiteral("Valor inválido para o campo %1 do movimento.").arg(nome));
    dados << nome;
    dadosValores << v;
  }

  // a server's clock is read with the party's row, outside an operation that holds the row
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const TDatabaseKind banco = GetDatabaseKind(db);
  const bool horarioNaLeitura = !TLeiturasOperacao::Ativa() && (banco == dkPostgreSQL || banco == dkMSSQL);
  // inside a transaction on a server, the header's counter is drawn with the party's read,
  // unless the caller names the movement's id
  const bool idComLeitura = !TLeiturasOperacao::Ativa() && banco == dkPostgreSQL && db->InTransaction() &&
                            !dados.contains(QLatin1String("IDMOV"));
  // What is postponed here is filled in the branch that opens the party's query. That branch is
  // sure to run, since both flags require that no operation is active.
  m->NovoMovimento(tipo, !horarioNaLeitura, !idComLeitura);
  Atribui(cab, QStringLiteral("CODFILIAL"),
          tipo->Campo(QStringLiteral("CODFILIAL"))->Nulo() ? 0 : InteiroTipo(tipo, QStringLiteral("CODFILIAL")));
  Atribui(cab, QStringLiteral("CODLOC"), TextoTipo(tipo, QStringLiteral("CODLOC")));
  Atribui(cab, QStringLiteral("SERIE"), tipo->SeriePrincipal());
  Atribui(cab, QStringLiteral("CODTMV"), tipo->Chave());
  Atribui(cab, QStringLiteral("STATUSEXPORTCONT"), 0);
  Atribui(cab, QStringLiteral("DATACRIACAO"), QDateTime(PlenorbQX()->GetContextDate(), QTime(0, 0)));
  Atribui(cab, QStringLiteral("USUARIOCRIACAO"), PlenorbQX()->CodUsuario);
  // After the type's values, so the caller's win over them, and before the party's defaults, which
  // are applied keeping the columns already filled.
  if (!dados.isEmpty())
    SetParamsByName(q, dados.join(u';'), dadosValores);

  // service municipality of the party, read with the party's default row; for a type whose
  // processing generates entries, with what the generation reads of a party of the company,
  // its read after the first columns
  const QString agora = horarioNaLeitura ? QStringLiteral(", GETDATE() AS AGORA") : QString();
  // Has to wait for the caller's values, because the party it tests is usually among them.
  const financeiromov::TFinanceiro::TLeituraCliFor geracao = LeituraCliForGeracao(tipo, cab);
  // Index of the first column that belongs to the generation: two municipality columns come before
  // it, and AGORA makes three.
  const qsizetype inicioGeracao = agora.isEmpty() ? 2 : 3;
  // mid(7) cuts the leading "SELECT " from the generation's text so that the extra columns can go
  // first. That text must therefore begin with exactly those seven characters and name the party's
  // table C.
  const QString sqlCfo =
      !geracao.Texto.isEmpty()
          ? QStringLiteral("SELECT C.CODMUNICIPIO, C.CODETD%1, ").arg(agora) + geracao.Texto.mid(7)
          : QStringLiteral(
                "SELECT F.CODMUNICIPIO, F.CODETD, D.CODTB1PCN, D.CODTB2PCN, D.CODTB3PCN, D.CODTB4PCN, D.CODTB5PCN, "
                "D.CODDEPARTAMENTO, D.CODCCUSTO, D.CODFILIAL, D.CODVEN, D.CODRPR, D.CODCPG, D.CODCPGVENDA, D.CODTDO, "
                "D.PERCENTUALDESC%1 FROM FCFO F LEFT OUTER JOIN FCFODEF D ON D.CODCOLIGADA = :1 AND D.CODCOLCFO = "
                "F.CODCOLIGADA AND D.CODCFO = F.CODCFO WHERE F.CODCOLIGADA = :2 AND F.CODCFO = :3")
                .arg(agora);
  // The columns put in front add no parameters, so the generation's own values still match its
  // text. For the other statement the order is company, party's company, party.
  const QVariantList valoresCfo = !geracao.Texto.isEmpty()
                                      ? geracao.Valores
                                      : QVariantList{CurrentCodColigada(), Valor(cab, QStringLiteral("CODCOLCFO")),
                                                     Valor(cab, QStringLiteral("CODCFO"))};
  QStringList nomesGeracao;
  QVariantList linhaGeracao;
  // the default row's columns are NULL when the party has none, as if no row had been read;
  // without the party's row its default row is looked for alone
  if (TLeiturasOperacao::Ativa()) {
    // an operation writes none of these columns: the party's row is read once for its headers
    const TRegistroOperacao r = RegistroDaOperacao(sqlCfo, valoresCfo);
    const bool temCfo = !r.Vazio();
    // Names and values are cut at the same index, so they stay paired for GuardaCliForDaGeracao.
    if (temCfo && !geracao.Texto.isEmpty()) {
      nomesGeracao = r.Nomes.mid(inicioGeracao);
      linhaGeracao = r.Valores.mid(inicioGeracao);
    }
    Atribui(cab, QStringLiteral("CODETDMUNSERV"), temCfo ? r.Valor(QStringLiteral("CODETD")).toString() : QString());
    Atribui(cab, QStringLiteral("CODMUNSERVICO"),
            temCfo ? r.Valor(QStringLiteral("CODMUNICIPIO")).toString() : QString());
    if (!temCfo)
      AplicaDefaultsCfoMov(tipo, cab, QStringLiteral("FCFODEF"), m->LeituraDefaults());
    else if (PedeDefaultsCfo(tipo, cab))
      AplicaDefaultsCfo(tipo, cab, true, r);
  } else {
    TQXSQuery* cfo = m->LeituraCfo();
    PrepareSQLDataSet(cfo, sqlCfo, valoresCfo);
    // Between preparing and opening, so that the query can travel with the counter. The id must
    // also be in the header before MarcaCliForDaGeracao reads it below.
    if (idComLeitura)
      m->DaIdMovimento({cfo});
    cfo->Open();
    const bool temCfo = !cfo->IsEmpty();
    if (temCfo && !geracao.Texto.isEmpty())
      for (int i = int(inicioGeracao); i < cfo->FieldCount(); ++i) {
        const TField* f = cfo->Fields(i);
        nomesGeracao << f->FieldName;
        linhaGeracao << f->Value();
      }
    Atribui(cab, QStringLiteral("CODETDMUNSERV"),
            temCfo ? cfo->FieldByName(QStringLiteral("CODETD"))->AsString() : QString());
    Atribui(cab, QStringLiteral("CODMUNSERVICO"),
            temCfo ? cfo->FieldByName(QStringLiteral("CODMUNICIPIO"))->AsString() : QString());
    if (!temCfo)
      AplicaDefaultsCfoMov(tipo, cab, QStringLiteral("FCFODEF"), m->LeituraDefaults());
    else if (PedeDefaultsCfo(tipo, cab))
      AplicaDefaultsCfo(tipo, cab, true, cfo);
    // the server's time as its own read gives it, unless the caller named one
    if (horarioNaLeitura && !dados.contains(QLatin1String("HORARIOEMISSAO"))) {
      // Without a party row, or with a NULL time, the clock is asked for separately.
      const TField* agora = temCfo ? cfo->FindField(QStringLiteral("AGORA")) : nullptr;
      QDateTime horario = agora && !agora->IsNull() ? agora->AsDateTime() : GetServerDateTime();
      // Drops the milliseconds: 10:15:30.250 is stored as 10:15:30.
      horario.setTime(QTime(horario.time().hour(), horario.time().minute(), horario.time().second()));
      Atribui(cab, QStringLiteral("HORARIOEMISSAO"), horario);
    }
    // Only closed now because AplicaDefaultsCfo and the time above read from its current row.
    cfo->Close();
  }
  if (!geracao.Texto.isEmpty())
    m->MarcaCliForDaGeracao(Valor(cab, QStringLiteral("IDMOV")).toInt(), geracao.Texto, geracao.Valores, nomesGeracao,
                            linhaGeracao);
  ComplementaDefaultsMovimento(tipo, cab);
  // With "B" the branch and location are cleared even if the caller gave them, as this comes after
  // the values were set. The destination pair below follows its own setting in the same way.
  if (TextoTipo(tipo, QStringLiteral("EDICAOLOCALESTOQUE")) == QLatin1String("B")) {
    Atribui(cab, QStringLiteral("CODFILIAL"), QVariant());
    Atribui(cab, QStringLiteral("CODLOC"), QVariant());
  }
  if (TextoTipo(tipo, QStringLiteral("EDICAOLOCALESTOQUEDESTINO")) == QLatin1String("B")) {
    Atribui(cab, QStringLiteral("CODFILIALDESTINO"), QVariant());
    Atribui(cab, QStringLiteral("CODLOCDESTINO"), QVariant());
  }
  if (EditavelTipo(tipo, QStringLiteral("EDICAONATUREZA")) || EditavelTipo(tipo, QStringLiteral("EDICAONATUREZA2"))) {
    // Opened again for the new id, so the nature selection does not see the transport row of an
    // earlier movement.
    m->TMovTransp->Close();
    m->TMovTransp->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    m->TMovTransp->Params()->ParamByName(QStringLiteral("IDMOV"))->SetValue(Valor(cab, QStringLiteral("IDMOV")));
    m->TMovTransp->Open();
    SelecionaNaturezasMov(m, tipo, cab);
  }
  LimpaParamsMovOpcionais(q);

  // number
  const QString edNumero = TextoTipo(tipo, QStringLiteral("EDICAONUMEROMOV"));
  // With "E", or when the caller named the column, the number is left as it stands. "P" draws one
  // now, and "M" puts in a marker built from the id, which must already be drawn.
  if (edNumero != QLatin1String("E") && !nomes.contains(QLatin1String("NUMEROMOV"))) {
    if (edNumero == QLatin1String("P")) {
      QString numero;
      const QString classe = TextoTipo(tipo, QStringLiteral("BUSCARNUMEROMOV"));
      if (NumeracaoMov(classe))
        GeraNumeroMov(true, classe, QString(), numero, Valor(cab, QStringLiteral("DATAMOVIMENTO")).toDateTime(),
                      Valor(cab, QStringLiteral("IDCLASSMOV")).toInt(), Valor(cab, QStringLiteral("CODCOLCFO")).toInt(),
                      Valor(cab, QStringLiteral("CODCFO")).toString(), Valor(cab, QStringLiteral("SERIE")).toString());
      // If the class does not number or yields nothing, the column becomes NULL and the check
      // before the insert stops the movement.
      Atribui(cab, QStringLiteral("NUMEROMOV"), numero.isEmpty() ? QVariant() : QVariant(numero));
    } else if (edNumero == QLatin1String("M")) {
      // the processing replaces it
      Atribui(cab, QStringLiteral("NUMEROMOV"), MontaMarcadorTexto(Valor(cab, QStringLiteral("IDMOV")).toInt()));
    }
  }

  // Runs before the entry date and the delivery term are worked out, so both start from dates
  // already cut to midnight. The four columns skipped keep their time of day.
  for (const QString& c : ColunasData()) {
    if (c == QLatin1String("HORARIOEMISSAO") || c == QLatin1String("DATACRIACAO") ||
        c == QLatin1String("DATAPROGRAMACAO") || c == QLatin1String("DATAPROGRAMACAOANT"))
      continue;
    if (!Nulo(cab, c))
      Atribui(cab, c, SoDia(Valor(cab, c).toDateTime()));
  }
  // Only an empty date is filled. The type's setting picks its source: "2", for instance, copies
  // DATAEXTRA1, and if that is NULL the result is NULL too. A setting outside 0 to 3 uses
  // GetDataBase's date.
  if (Nulo(cab, QStringLiteral("DATALANCAMENTO")) && EditavelTipo(tipo, QStringLiteral("EDICAODATALANCAMENTO"))) {
    const QString fonte = TextoTipo(tipo, QStringLiteral("DATALANCAMENTO"));
    const char* origem = fonte == QLatin1String("0")   ? "DATAEMISSAO"
                         : fonte == QLatin1String("1") ? "DATASAIDA"
                         : fonte == QLatin1String("2") ? "DATAEXTRA1"
                         : fonte == QLatin1String("3") ? "DATAEXTRA2"
                                                       : nullptr;
    Atribui(cab, QStringLiteral("DATALANCAMENTO"),
            origem ? Valor(cab, L(origem)) : QVariant(QDateTime(MdDadosApp()->GetDataBase(), QTime(0, 0))));
  }
  // A positive term sets the delivery date, replacing one already there: issue on the 10th and 5
  // days give the 15th. With term 0 a given date stands and the term is worked out from it: issue
  // on the 10th and delivery on the 18th give 8.
  if (InteiroTipo(tipo, QStringLiteral("EDICAOPRAZOENTREGA")) == 1) {
    const QDateTime emissao = Valor(cab, QStringLiteral("DATAEMISSAO")).toDateTime();
    const int prazo = Valor(cab, QStringLiteral("PRAZOENTREGA")).toInt();
    if (prazo > 0 && emissao.isValid())
      Atribui(cab, QStringLiteral("DATAENTREGA"), emissao.addDays(prazo));
    const QDateTime entrega = Valor(cab, QStringLiteral("DATAENTREGA")).toDateTime();
    if (!Nulo(cab, QStringLiteral("DATAENTREGA")) && entrega.isValid() && emissao.isValid())
      Atribui(cab, QStringLiteral("PRAZOENTREGA"), int(emissao.date().daysTo(entrega.date())));
  }
  // Catches both NULL and the empty text, from whichever numbering branch, while the header is
  // still unwritten.
  if (Vazio(cab, QStringLiteral("NUMEROMOV")))
    throw Exception(QStringLiteral("Impossível incluir o movimento, Número do Movimento não informado."));
  Atribui(cab, QStringLiteral("INTEGRAAPLICACAO"),
          m->IntegraAplicacao().isEmpty() ? QStringLiteral("T") : m->IntegraAplicacao());

  // on a server, the document type's row the first item reads goes with the header's last write
  const bool documento = DocumentoComCabecalho(tipo, q->Database()) && !temHistorico;
  // the movement's tax rows follow before anything else is written: the header goes with them
  if ((GeraTributos && !temHistorico && LigadoTipo(tipo, QStringLiteral("USATRBMOV")) && tipo->NumTributosMov() > 0) ||
      documento)
    ExecutaComOProximo(q);
  else
    q->ExecSQL();
  const int idMov = Valor(cab, QStringLiteral("IDMOV")).toInt();
  // Must come before the calls below: DevolucaoDocumentoItem and the items' later reads reuse data
  // only for an id marked here.
  m->MarcaInseridoNaTransacao(idMov);
  if (temHistorico)
    GravaHistorico(tipo, idMov, historico);
  if (GeraTributos)
    AplicaDefaultsTributosMov(tipo, cab, m->qInsertTrbMov, documento);
  GravaComplementoDefault(m, tipo, idMov);
  if (documento) {
    // Called for what it keeps, not for its result: the first item of this movement then finds the
    // document's row without a read.
    m->DevolucaoDocumentoItem(idMov);
    // a write still kept fails here, not in the caller's next statement
    SendKeptWrites(q->Database());
  }
  // Last on purpose: the history, tax and complement writes above would otherwise count as changes
  // made after the header.
  m->MarcaCabecalhoGravado(idMov);
  return idMov;
}

void RegistraPreparacaoMovimento()
{
  // Lets the module be created by its class name; whoever supplies Owner decides its lifetime, and
  // building it also makes it the one dmPrepare returns.
  RegisterModuleCreator(QStringLiteral("TfdmPrepare"), [](QObject* Owner) { return new TfdmPrepare(Owner); });
}
