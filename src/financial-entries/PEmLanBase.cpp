#include "PEmLanBase.h"
#include "PEuLanCancel.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "PEuUtil.h"
#include "QXSMidas.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSError.h"
#include "QXSLeituras.h"
#include "PlenorbQX.h"
#include "core/Exception.h"
#include "db/DbWrites.h"
#include "db/RecordSavepoints.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TSqlBackend.h"
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The FLAN columns this module writes, in statement order.
const char* const kColunasLan =
    "CODCOLIGADA, IDLAN, NUMERODOCUMENTO, CODIGOBARRA, IPTE, CNABNOSSONUMERO, NFOUDUP, CLASSIFICACAO, "
    "PAGREC, STATUSLAN, CODAPLICACAO, CODCOLXCX, IDXCX, IDFAT, IDMOV, IDSESSAO, IDPGTO, CODCCUSTO, "
    "HISTORICO, DATACRIACAO, DATAVENCIMENTO, DATAEMISSAO, DATABAIXA, DATAPREVBAIXA, DATACONTABILIZ, "
    "DATACANCELAMENTO, DATACANCELBAIXA, DATAESTORNOLAN, DATACHEQUE, DATACONTABILIZBX, "
    "DATAVENCIMENTOANTECIP, DATAOP1, DATAOP2, DATAOP3, DATAOP4, DATAOP5, DATAPAG, MESDECOMPETENCIA, "
    "VALORORIGINAL, VALORBAIXADO, VALORCAP, VALORJUROS, VALORDESCONTO, VALORCHEQUE, VALOROP1, VALOROP2, "
    "VALOROP3, VALOROP4, VALOROP5, VALOROP6, VALOROP7, VALOROP8, VALORMULTA, VALORAUXILIAR, "
    "VALORBASEIRRF, VALORIRRF, VALORREPASSE, VALORVENCIMENTOANTECIP, VALORNOTACREDITO, VALORADIANTAMENTO, "
    "VALORDEVOLUCAO, JUROSDIA, CAPMENSAL, DESCONTOCOMERCIAL, TAXASVENDOR, JUROSVENDOR, CODCOLCFO, CODCFO, "
    "CODCOLCXA, CODCXA, CODTDO, CODFILIAL, CODDEPARTAMENTO, NUMEROCHEQUE, SERIEDOCUMENTO, IDADIANTAMENTO, "
    "IDNOTACREDITO, IDLANREPASSE, IDDEVOLUCAO, IDBAIXAPARCIAL, IDIRRF, IDCNT, CODTB1PCN, CODTB2PCN, "
    "CODTB3PCN, CODTB4PCN, CODTB5PCN, TIPOCONTABILLAN, CODMOEVALORORIGINAL, CODINDEXADOR, FILIALCONTABIL, "
    "NUMEROCONTABIL, SEGUNDONUMERO, LIBAUTORIZADA, STATUSEXPORTACAO, NUMLOTECONTABIL, STATUSEXTRATO, "
    "CAMPOALFAOP1, CAMPOALFAOP2, CAMPOALFAOP3, CANCELADOFAT, FATURADOFAT, CNABCARTEIRA, CNABCOMANDO, "
    "CNABACEITE, CNABINSTRUCAOCOD1, CNABINSTRUCAOCOD2, CNABSTATUS, CNABBANCO, REEMBOLSAVEL, CODVEN, "
    "TIPOSAC, PERLETIVO, PARCELA, COTA, CODBAIXA, MENSBAIXA, LOCPAG, LOTE, NUMRECIBO, VRDEP, SERVEXTRA, "
    "DTALT, HRALT, USUARIO, CODRPR, BAIXAAUTORIZADA, TEMCHEQUEPARCIAL, JAIMPRIMIU, EMITIDO, NUMBLOQUEIOS, "
    "CODUSUDESBLOQUEIO1, CODUSUDESBLOQUEIO2, NUMCONTABILBX, CODEVENTO, CODEVENTOBAIXA, CHAPA, "
    "COTACAOINCLUSAO, COTACAOBAIXA, CARENCIAJUROS, TIPOJUROSDIA, USUARIOCRIACAO, DATAALTERACAO, "
    "ALTERACAOBLOQUEADA, MULTADIA, IDFORMAPAGTO, VALOROPERACAODESCONTO, DESCONTADO, VALORINSS, "
    "VALORDEDUCAO, NUMLOTECONTABILBX, CNABAUTENTICACAO, APLICFORMULA, FORMULAJUROS, FORMULADESCONTO, "
    "FORMULAMULTA, FORMULACAPITALIZACAO, FORMULAVALOROP1, FORMULAVALOROP2, FORMULAVALOROP3, "
    "FORMULAVALOROP4, FORMULAVALOROP5, FORMULAVALOROP6, FORMULAVALOROP7, FORMULAVALOROP8, "
    "INSSEMOUTRAEMPRESA, PERCENTBASEINSS, OCAUTONOMO, CODDIARIO, SEQDIARIO, CODDIARIOBAIXA, "
    "SEQDIARIOBAIXA, SEQDIARIOESTORNOBAIXA, SEQDIARIOESTORNO, NSEQITMCNT, DATAFATCNT, NUMSEQRECIBO, "
    "DATARECIBO, CODRECEITA, ALIQUOTA, IDGUIA, PERCBASEINSSEMPREGADO, IMPOSTOEDITADO, REUTILIZACAO, "
    "IDBOLETO, CATEGORIAAUTONOMO, VALORSESTSENAT, CONVENIO, DIGCONVENIO, CNABCODRETORNO, CODCOLCFOORIGEM, "
    "CODCFOORIGEM, VALORSERVICO ";

// The pieces of a Latin-1 text between separators, each without the blanks about it.
QStringList Pedacos(const char* Texto, char Separador)
{
  QStringList out;
  const char* p = Texto;
  for (;;) {
    const char* fim = strchr(p, Separador);
    out << QString(QLatin1StringView(p, fim ? fim : p + strlen(p)).trimmed());
    if (!fim)
      return out;
    p = fim + 1;
  }
}

QStringList ColunasLan() { return Pedacos(kColunasLan, ','); }

// The columns joined by Separador, each written as Antes + column + Meio + column (Meio null:
// the column once), in one string.
QString Junta(const QStringList& Colunas, QStringView Separador, QStringView Antes, QStringView Meio = {})
{
  if (Colunas.isEmpty())
    return QString();
  qsizetype tamanho = (Colunas.size() - 1) * Separador.size();
  for (const QString& c : Colunas)
    tamanho += Antes.size() + (Meio.isNull() ? c.size() : 2 * c.size() + Meio.size());
  // written in place: the size is known
  QString out(tamanho, Qt::Uninitialized);
  QChar* d = out.data();
  const auto poe = [&d](QStringView v) {
    memcpy(static_cast<void*>(d), v.data(), size_t(v.size()) * sizeof(QChar));
    d += v.size();
  };
  for (const QString& c : Colunas) {
    if (&c != &Colunas.first())
      poe(Separador);
    poe(Antes);
    poe(c);
    if (!Meio.isNull()) {
      poe(Meio);
      poe(c);
    }
  }
  return out;
}

QString Marcas(const QStringList& Colunas) { return Junta(Colunas, u", ", u":"); }

QString Atribuicoes(const QStringList& Colunas) { return Junta(Colunas, u", ", u"", u" = :"); }

QString Onde(const QStringList& Chave) { return Junta(Chave, u" AND ", u"", u" = :OLD_"); }

// The statements of an update object over Tabela: insert of Insere, modify setting Altera,
// modify and delete by Chave (no modify statement when Altera is empty).
struct TTextosAtualizacao {
  QStringList Insere, Altera, Exclui;
};

TTextosAtualizacao Textos(const QString& Tabela, const QStringList& Chave, const QStringList& Insere,
                          const QStringList& Altera)
{
  TTextosAtualizacao t;
  const QString onde = Onde(Chave);
  const auto texto = [](std::initializer_list<QStringView> Partes) {
    qsizetype n = 0;
    for (QStringView p : Partes)
      n += p.size();
    QString out;
    out.reserve(n);
    for (QStringView p : Partes)
      out += p;
    return out;
  };
  t.Insere = {texto({u"INSERT INTO ", Tabela, u" (", Junta(Insere, u", ", u""), u") VALUES (", Marcas(Insere), u")"})};
  if (!Altera.isEmpty())
    t.Altera = {texto({u"UPDATE ", Tabela, u" SET ", Atribuicoes(Altera), u" WHERE ", onde})};
  t.Exclui = {texto({u"DELETE FROM ", Tabela, u" WHERE ", onde})};
  return t;
}

void Define(TQXSUpdateSQL* U, const TTextosAtualizacao& T)
{
  U->InsertSQL = T.Insere;
  U->ModifySQL = T.Altera;
  U->DeleteSQL = T.Exclui;
}

QStringList Lista(const char* Texto) { return Pedacos(Texto, ','); }

QStringList Menos(QStringList Colunas, const QStringList& Tirar)
{
  for (const QString& c : Tirar)
    Colunas.removeAll(c);
  return Colunas;
}

// The statements of the module's update objects over fixed columns, the same for every
// module: made once.
struct TTextosModulo {
  TTextosAtualizacao Lan, Cont, RatCont, RatCCu, RatDep, RelLan, TrbLan, ValorINSS;
};

const TTextosModulo& TextosModulo()
{
  static const TTextosModulo textos = [] {
    TTextosModulo t;
    const QStringList lan = ColunasLan();
    t.Lan = Textos(QStringLiteral("FLAN"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLAN")}, lan, lan.mid(2));
    const QStringList cols = Lista(
        "CODCOLIGADA, IDLANCONT, IDLAN, TIPO, INCOUBX, VALOR, CODFILIAL, CODDEPARTAMENTO, "
        "CODCCUSTO, CODHISTP, COMPLHISTORICO, CODCOLCONTA, CODCONTA, NUMLOTECONTABIL, ATIVO");
    const QStringList chaveCont{QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLANCONT")};
    t.Cont = Textos(QStringLiteral("ZLANCONT"), chaveCont, cols, Menos(cols, chaveCont));
    t.RatCont = Textos(QStringLiteral("FLANRAT"), Lista("CODCOLIGADA, IDLANCONT, CODCOLCONTAGER, CODCONTAGER"),
                       Lista("CODCOLIGADA, IDLANCONT, IDLAN, TIPO, INCOUBX, CODCOLCONTA, CODCONTA, CODCOLCONTAGER, "
                             "CODCONTAGER, VALOR"),
                       Lista("IDLAN, TIPO, INCOUBX, CODCOLCONTA, CODCONTA, VALOR"));
    t.RatCCu = Textos(QStringLiteral("FLANRATCCU"), Lista("CODCOLIGADA, IDLAN, CODCCUSTO"),
                      Lista("CODCOLIGADA, IDLAN, IDRATCCU, CODCCUSTO, VALOR, HISTORICO"), Lista("VALOR, HISTORICO"));
    t.RatDep = Textos(QStringLiteral("FLANRATDEP"), Lista("CODCOLIGADA, IDLAN, CODFILIAL, CODDEPARTAMENTO"),
                      Lista("CODCOLIGADA, IDLAN, CODFILIAL, CODDEPARTAMENTO, VALOR"), Lista("VALOR"));
    t.RelLan = Textos(QStringLiteral("FRELLAN"), Lista("CODCOLIGADA, IDLAN, IDLANREL, TIPOREL"),
                      Lista("CODCOLIGADA, IDLAN, IDLANREL, TIPOREL"), {});
    const QStringList trb = Lista("CODCOLIGADA, IDTRBLAN, IDLAN, CODTRB, BASEDECALCULO, ALIQUOTA, VALOR, CODRETENCAO");
    t.TrbLan = Textos(QStringLiteral("FTRBLAN"), Lista("CODCOLIGADA, IDTRBLAN"), trb,
                      Menos(trb, Lista("CODCOLIGADA, IDTRBLAN")));
    t.ValorINSS = Textos(QStringLiteral("FVALORINSS"), Lista("CODCOLIGADA, IDLAN"),
                         Lista("CODCOLIGADA, CODCOLCFO, CODCFO, IDLAN, IDLANINSS, VALOR"),
                         Lista("CODCOLCFO, CODCFO, IDLANINSS, VALOR"));
    return t;
  }();
  return textos;
}

void CancelaDataSet(TDataSet* D)
{
  if (!D->Active())
    return;
  if (D->State() == dsEdit || D->State() == dsInsert)
    D->Cancel();
  D->CancelUpdates();
  D->Resync();
}

// The relations dataset holds only the rows a change adds: opened with this text it reads none.
const QString kRelLanVazio = QStringLiteral("SELECT * FROM FRELLAN WHERE 0=1");

// Reopening would read nothing new: the text reads no rows, and none was added or is pending.
bool VazioComoAberto(TQXSQuery* Q)
{
  if (!Q->Active() || Q->State() != dsBrowse || !Q->IsEmpty() || Q->UpdatesPending())
    return false;
  // a text of another length is told apart without joining its lines
  qsizetype tamanho = Q->SQL.isEmpty() ? 0 : Q->SQL.size() - 1;
  for (const QString& linha : Q->SQL)
    tamanho += linha.size();
  return tamanho == kRelLanVazio.size() && Q->SQLText() == kRelLanVazio;
}

// The pass after the deletions: a dataset whose deletion pass met only deletions (written
// then) has nothing left to do.
void AplicaAlteracoesSeAberto(TDataSet* D, const QSet<const TDataSet*>& PassaramExclusoes,
                              const QSet<const TDataSet*>& ComAlteracoes)
{
  if (D->Active() && (!PassaramExclusoes.contains(D) || ComAlteracoes.contains(D)))
    D->ApplyUpdates();
}

// The deletion pass: a dataset with no deletion and no row being edited has nothing to do.
void AplicaExclusoesSeAberto(TDataSet* D, QSet<const TDataSet*>& Passaram)
{
  if (D->Active() && (D->State() != dsBrowse || D->DeletionsPending())) {
    D->ApplyUpdates();
    Passaram.insert(D);
  }
}

}  // namespace

TfPEmLanBase::TfPEmLanBase(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("fPEmLanBase"));
  const auto consulta = [this](const char* Nome, const QString& Sql) {
    auto* q = new TQXSQuery(this);
    q->SetName(QString::fromLatin1(Nome));
    q->DatabaseName = DefaultDatabaseName;
    q->SetSQLText(Sql);
    q->SetCachedUpdates(true);
    return q;
  };
  const auto atualiza = [this](const char* Nome, TQXSQuery* Q) {
    auto* u = new TQXSUpdateSQL(this);
    u->setObjectName(QString::fromLatin1(Nome));
    Q->SetUpdateObject(u);
    return u;
  };
  qLan = consulta("qLan", QStringLiteral("SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL FROM "
                                         "FLAN LEFT JOIN FCFO ON FCFO.CODCOLIGADA = FLAN.CODCOLCFO AND FCFO.CODCFO = "
                                         "FLAN.CODCFO WHERE 0=1"));
  qLanCompl = consulta("qLanCompl", QStringLiteral("SELECT * FROM FLANCOMPL WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                                   "IDLAN=:IDLAN"));
  const QString cont = QStringLiteral(
      "SELECT ZLANCONT.*, CCONTA.REDUZIDO, CCONTA.DESCRICAO FROM ZLANCONT LEFT JOIN "
      "CCONTA ON CCONTA.CODCOLIGADA = ZLANCONT.CODCOLCONTA AND CCONTA.CODCONTA = "
      "ZLANCONT.CODCONTA WHERE ZLANCONT.CODCOLIGADA=:CODCOLIGADA AND "
      "ZLANCONT.IDLAN=:IDLAN AND ZLANCONT.TIPO=%1");
  qLanContDeb = consulta("qLanContDeb", cont.arg(1));
  qLanContCred = consulta("qLanContCred", cont.arg(2));
  qLanRat = consulta("qLanRat", QStringLiteral("SELECT FLANRAT.*, CGERENCIA.REDUZIDO FROM FLANRAT LEFT JOIN "
                                               "CGERENCIA ON CGERENCIA.CODCOLIGADA = FLANRAT.CODCOLCONTAGER AND "
                                               "CGERENCIA.CODCONTA = FLANRAT.CODCONTAGER WHERE "
                                               "FLANRAT.CODCOLIGADA=:CODCOLIGADA AND FLANRAT.IDLAN=:IDLAN"));
  qLanRatCCu = consulta("qLanRatCCu",
                        QStringLiteral("SELECT * FROM FLANRATCCU WHERE CODCOLIGADA=:CODCOLIGADA AND IDLAN=:IDLAN"));
  qLanRatDep = consulta("qLanRatDep",
                        QStringLiteral("SELECT * FROM FLANRATDEP WHERE CODCOLIGADA=:CODCOLIGADA AND IDLAN=:IDLAN"));
  qRelLan = consulta("qRelLan", kRelLanVazio);
  qTrbLan =
      consulta("qTrbLan", QStringLiteral("SELECT * FROM FTRBLAN WHERE CODCOLIGADA=:CODCOLIGADA AND IDLAN=:IDLAN"));
  qValorINSS = consulta("qValorINSS", QStringLiteral("SELECT * FROM FVALORINSS WHERE 0 = 1"));

  const TTextosModulo& textos = TextosModulo();
  usLan = atualiza("usLan", qLan);
  Define(usLan, textos.Lan);
  // most of an entry's many columns are empty: an insert writes only those it fills
  usLan->InsertLeavesNullsOut = true;
  usLanCompl = atualiza("usLanCompl", qLanCompl);
  usLanContDeb = atualiza("usLanContDeb", qLanContDeb);
  usLanContCred = atualiza("usLanContCred", qLanContCred);
  for (TQXSUpdateSQL* u : {usLanContDeb, usLanContCred})
    Define(u, textos.Cont);
  usLanRatCont = atualiza("usLanRatCont", qLanRat);
  Define(usLanRatCont, textos.RatCont);
  usLanRatCCu = atualiza("usLanRatCCu", qLanRatCCu);
  Define(usLanRatCCu, textos.RatCCu);
  usLanRatDep = atualiza("usLanRatDep", qLanRatDep);
  Define(usLanRatDep, textos.RatDep);
  usRellan = atualiza("usRellan", qRelLan);
  Define(usRellan, textos.RelLan);
  usTrbLan = atualiza("usTrbLan", qTrbLan);
  Define(usTrbLan, textos.TrbLan);
  usValorINSS = atualiza("usValorINSS", qValorINSS);
  Define(usValorINSS, textos.ValorINSS);

  qLan->OnNewRecord = [this](TDataSet* D) { qLanNewRecord(D); };
  qLan->BeforeEdit = [this](TDataSet* D) { qLanBeforeEdit(D); };
  qLan->BeforePost = [this](TDataSet* D) { qLanBeforePost(D); };
  qLan->AfterCancel = [this](TDataSet* D) { qLanAfterCancel(D); };
  qLan->BeforeDelete = [this](TDataSet* D) { qLanBeforeDelete(D); };
  qLan->BeforeScroll = [this](TDataSet* D) { qLanBeforeScroll(D); };
  qLan->AfterScroll = [this](TDataSet* D) { qLanAfterScroll(D); };
  // whatever closes the entries ends a pass over a set
  qLan->AfterClose = [this](TDataSet*) {
    FPassada = false;
    FMarcaPassada = 0;
    FGuardadas = false;
  };
  qLan->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { qLanUpdateRecord(D, K, A); };
  qLan->OnUpdateError = [this](TDataSet* D, EDatabaseError& E, TUpdateKind K, TUpdateAction& A) {
    qLanUpdateError(D, E, K, A);
  };
  qLanCompl->AfterOpen = [this](TDataSet* D) { qLanComplAfterOpen(D); };
  qLanCompl->OnNewRecord = [this](TDataSet* D) { qLanComplNewRecord(D); };
  qLanCompl->BeforePost = [this](TDataSet* D) { qLanComplBeforePost(D); };
  for (TQXSQuery* q :
       {qLanCompl, qLanContDeb, qLanContCred, qLanRat, qLanRatCCu, qLanRatDep, qRelLan, qTrbLan, qValorINSS}) {
    if (q != qRelLan && q != qValorINSS)
      q->BeforeOpen = [this](TDataSet* D) { ParametrosDetalhe(D); };
    q->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { qLanContDebUpdateRecord(D, K, A); };
    q->OnUpdateError = [this](TDataSet* D, EDatabaseError& E, TUpdateKind K, TUpdateAction& A) {
      qLanRatUpdateError(D, E, K, A);
    };
  }
  qLan->AfterOpen = [this](TDataSet* D) {
    FLanAbertoEm = DbWriteCount();
    TLancamento::ConfiguraCamposOpcionais(D);
    TLancamento::ConfiguraCamposParametros(D);
    if (FLancamento)
      FLancamento->EsqueceCamposConfigurados();
    FormataCamposValor(D, ParametrosPecuno()->NumCasasDecimais);
  };
  LigaEventosDetalhes();
  // every new entry opens its entry query and details again on the same columns: their fields
  // are made once, and each opening gives them back writable as new fields are
  for (TQXSQuery* q : {qLan, qLanContDeb, qLanContCred, qLanRat, qLanCompl, qLanRatCCu, qLanRatDep, qRelLan, qTrbLan}) {
    q->KeepDefaultFields = true;
    const TDataSetNotifyEvent aberto = q->AfterOpen;
    q->AfterOpen = [aberto](TDataSet* D) {
      for (TField* f : *D->Fields())
        if (f->FieldKind == fkData)
          f->ReadOnly = false;
      if (aberto)
        aberto(D);
    };
  }
  CriaComplemento();
  FCancel = std::make_unique<TCancel>();
  FCancel->EhPortugal = PlenorbQX()->IsPortugal();
  CriaOrcamento();
}

TfPEmLanBase::~TfPEmLanBase() = default;

void TfPEmLanBase::Inicializa()
{
  FDataSets = std::make_unique<TDataSetsLanMembros>();
  GetDataSets(FDataSets.get());
  FLancamento = std::make_unique<TLancamento>(qLan);
  FLancamento->DataSets = FDataSets.get();
  QString t1, t2;
  GetTextoExtra1(t1);
  GetTextoExtra2(t2);
  qLan->SQL = QStringList{t1, t2};
}

void TfPEmLanBase::GetDataSets(TDataSetsLanMembros* DataSets)
{
  DataSets->Lan = qLan;
  DataSets->RelLan = qRelLan;
  DataSets->LanContDeb = qLanContDeb;
  DataSets->LanContCred = qLanContCred;
  DataSets->LanRat = qLanRat;
  DataSets->LanRatCCu = qLanRatCCu;
  DataSets->LanRatDep = qLanRatDep;
  DataSets->LanCompl = qLanCompl;
  DataSets->TrbLan = qTrbLan;
  DataSets->ValorINSS = qValorINSS;
  // the grants stay out while there is no school module
}

// The complement carries user-defined columns: its statements follow the live table.
void TfPEmLanBase::CriaComplemento()
{
  const auto q = CreateSQLQuery(QStringLiteral("SELECT * FROM FLANCOMPL WHERE 0 = 1"), {});
  q->OpenEmpty();
  QStringList colunas, sets;
  for (int i = 0; i < q->FieldCount(); ++i)
    colunas << q->Fields(i)->FieldName.toUpper();
  for (const QString& c : colunas)
    if (c != u"CODCOLIGADA" && c != u"IDLAN")
      sets << QStringLiteral("%1 = :%1").arg(c);
  const QString tabela = QStringLiteral("FLANCOMPL");
  const QString co = QStringLiteral("CODCOLIGADA"), id = QStringLiteral("IDLAN");
  usLanCompl->ModifySQL.clear();
  if (!sets.isEmpty())
    usLanCompl->ModifySQL = {QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :OLD_%4 AND       %5 = :OLD_%6")
                                 .arg(tabela, sets.join(QStringLiteral(", ")), co, co, id, id)};
  usLanCompl->InsertSQL = {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(tabela, colunas.join(QStringLiteral(", ")), Marcas(colunas))};
  usLanCompl->DeleteSQL = {
      QStringLiteral("DELETE FROM %1 WHERE %2 = :OLD_%3 AND       %4 = :OLD_%5").arg(tabela, co, co, id, id)};
}

namespace {

// The entry's key columns, which name the parameters of its details.
const char* const kChaveLan[] = {"CODCOLIGADA", "IDLAN"};

const QString& NomeChaveLan(int I)
{
  static const QString nomes[] = {QString::fromLatin1(kChaveLan[0]), QString::fromLatin1(kChaveLan[1])};
  return nomes[I];
}

// Every marker of the key P (P and those after it of its name) holds the whole number Valor
// as binding it would leave it: binding it again would change nothing.
bool ChaveJaLigada(TQXSQuery* Q, const TParam* P, const QVariant& Valor)
{
  if (Valor.typeId() != QMetaType::Int)
    return false;
  const int n = *static_cast<const int*>(Valor.constData());
  const auto ligada = [n](const TParam* T) {
    const QVariant v = T->Value();
    return T->Bound && T->DataType == ftInteger && v.typeId() == QMetaType::Int &&
           *static_cast<const int*>(v.constData()) == n;
  };
  if (!ligada(P))
    return false;
  TParams* params = Q->Params();
  bool depois = false;
  for (int i = 0; i < params->Count(); ++i) {
    const TParam* t = params->Items(i);
    if (depois && t->Name.compare(P->Name, Qt::CaseInsensitive) == 0 && !ligada(t))
      return false;
    depois = depois || t == P;
  }
  return true;
}

}  // namespace

void TfPEmLanBase::ParametrosDetalhe(TDataSet* D)
{
  auto* q = static_cast<TQXSQuery*>(D);
  const TParams* params = q->Params();
  // the key's parameters of a detail, found by name once for each generation of its parameters
  const quint64 geracao = params->Generation();
  const auto achadas = std::find_if(FChavesDetalhe.cbegin(), FChavesDetalhe.cend(), [&](const TChavesDetalhe& C) {
    return C.Params == params && C.Geracao == geracao;
  });
  TChavesDetalhe chaves;
  if (achadas != FChavesDetalhe.cend())
    chaves = *achadas;
  else {
    chaves = {params, geracao, {params->FindParam(NomeChaveLan(0)), params->FindParam(NomeChaveLan(1))}};
    FChavesDetalhe.removeIf([params](const TChavesDetalhe& C) { return C.Params == params; });
    if (FChavesDetalhe.size() >= 16)
      FChavesDetalhe.removeFirst();
    FChavesDetalhe.append(chaves);
  }
  for (int i = 0; i < 2; ++i)
    if (TParam* p = chaves.Chave[i]) {
      const QVariant valor = qLan->Active() ? FLancamento->CampoLan(kChaveLan[i])->Value() : QVariant();
      if (!ChaveJaLigada(q, p, valor))
        q->SetParamValue(p, valor);
    }
}

bool TfPEmLanBase::AberturaSemLinhas(TQXSQuery* D) const
{
  if (D == qRelLan)
    return D->SQLText() == kRelLanVazio;
  // the keys the opening binds are the entry's fields, null while it has no row
  if (D == qLan || D == qValorINSS || !D->BeforeOpen || !qLan->Active() || qLan->State() != dsBrowse ||
      !qLan->IsEmpty())
    return false;
  return D->Params()->FindParam(NomeChaveLan(1)) != nullptr;
}

void TfPEmLanBase::MontaSQLLancamento(bool PorId)
{
  qLan->Close();
  if (PorId) {
    qLan->SQL = SQLLancamentoPorId();
    return;
  }
  QString t1;
  GetTextoExtra1(t1);
  qLan->SQL = QStringList{t1, QStringLiteral(" WHERE 0=1 ")};
}

QStringList TfPEmLanBase::SQLLancamentoPorId()
{
  QString t1, t2;
  GetTextoExtra1(t1);
  GetTextoExtra2(t2);
  return {t1, t2 + QStringLiteral(" AND FLAN.CODCOLIGADA=:CODCOLIGADA AND FLAN.IDLAN=:IDLAN")};
}

void TfPEmLanBase::AbreLancamentoColigadaAtual(int IdLan) { AbreLancamento(CodColigadaAtual(), IdLan); }

void TfPEmLanBase::AbreLancamento(int Coligada, int IdLan)
{
  qLan->Close();
  qLan->SetParamValue(qLan->ParamByName(QStringLiteral("CODCOLIGADA")), Coligada);
  qLan->SetParamValue(qLan->ParamByName(QStringLiteral("IDLAN")), IdLan);
  qLan->Open();
}

void TfPEmLanBase::ReabreQuery(TDataSet* Query)
{
  if (!Query->Active())
    return;
  Query->Close();
  Query->Open();
}

void TfPEmLanBase::GravaComplemento()
{
  if (qLanCompl->State() == dsEdit || qLanCompl->State() == dsInsert)
    qLanCompl->Post();
}

void TfPEmLanBase::DisparaPlugin(const QString& Evento, TDataSet* D)
{
  TQXSPlugin* plugins = QXSPlugin();
  if (plugins && plugins->Commands()->IsRegistered(Evento))
    plugins->Commands()->Execute(Evento, false, D);
}

// The entry's relations: its advance links (types 2 and 22) as origin and as related entry,
// its income-tax entry (type 1) and whether it is the related entry of a type-11 relation.
void TfPEmLanBase::RelacoesLancamento()
{
  FLancamento->LeRelacoes(qLan->FieldByName(QStringLiteral("IDLAN"))->AsInteger());
}

void TfPEmLanBase::EsqueceConsultasLinhas()
{
  if (!FMantemTextosConta)
    EsqueceTextosConta();
  FCliForTributos.clear();
  if (FLancamento)
    FLancamento->TributosCliForDe.clear();
}

void TfPEmLanBase::qLanAfterScroll(TDataSet* D)
{
  EsqueceConsultasLinhas();
  ZeraTotais(TTotaisInclusao);
  ZeraTotais(TTotaisBaixa);
  // the lines' totals not summed yet are zero now, as a sum would have been zeroed
  FTotalPendente[0] = FTotalPendente[1] = false;
  FLancamento->ValorOriginalCarregado = D->FieldByName(QStringLiteral("VALORORIGINAL"))->AsCurrency();
  RelacoesLancamento();
  const quint64 relacoesLidasEm = DbWriteCount();
  if (!D->IsEmpty() && D->State() == dsBrowse) {
    struct TRegras {
      TLancamento* L;
      ~TRegras() { L->RelacoesAtuais = false; }
    } regras{FLancamento.get()};
    FLancamento->RelacoesAtuais = true;
    AplicaRegrasCampos();
  }
  FCancel->QtdVinculosOrigem = FLancamento->RelacaoOrigem != 0 ? 1 : 0;
  FCancel->QtdVinculosRelacionado = FLancamento->RelacaoDestino != 0 ? 1 : 0;
  FCancel->IdLanVinculos = FLancamento->RelacoesLidasDe;
  if (FLancamento->RelacoesLidasDe > 0 && !D->IsEmpty() && D->State() == dsBrowse &&
      D->FieldByNameLatin1("IDLAN")->AsInteger() == FLancamento->RelacoesLidasDe)
    FCancel->RelacoesLidas(FLancamento->RelacoesLidasDe, D->FieldByNameLatin1("CODCOLIGADA")->AsInteger(),
                           FLancamento->RelacionadoTipo11, relacoesLidasEm);
  // the scroll of a deletion keeps the deleted entry's cached detail changes
  if (FExcluindo) {
    FExcluindo = false;
    return;
  }
  if (FModoRelacionados) {
    FiltraRelacionados();
    return;
  }
  // a scroll that stays on the entry (a move past its end) keeps the changes made to its
  // details; a new entry has no stored rows: its details open empty again without a query,
  // their fields kept bound, on the columns of their last opening (read again once a table
  // changed, as a complementary field does); so do the details the caller found empty for
  // this entry
  const bool novo = D->State() == dsInsert;
  const bool vazios = !novo && DetalhesVazios.IdLan != 0 && !D->IsEmpty() &&
                      D->FieldByName(QStringLiteral("IDLAN"))->AsInteger() == DetalhesVazios.IdLan;
  bool lidos = !novo && !D->IsEmpty();
  for (TQXSQuery* q : {qLanContDeb, qLanContCred, qLanRat, qLanCompl, qLanRatCCu, qLanRatDep, qRelLan, qTrbLan})
    if (!(q->Active() && q->UpdatesPending() && DetalheDoLancamentoAtual(q)) && !VazioComoAberto(q)) {
      if (novo && ContinuaVazio(q, true)) {
        // the rows of the entry before are dropped in place; nothing to read: the events of
        // an opening bind the new entry's keys and set up the fields and rows as they would
        if (q->RecordCount() != 0)
          q->DropRows();
        if (q->BeforeOpen)
          q->BeforeOpen(q);
        if (q->AfterOpen)
          q->AfterOpen(q);
      } else if ((novo || (vazios && DetalhesVazios.DataSets.contains(q))) && q->Active()) {
        // one the run kept open empty for this entry needs only the opening's events
        if (!novo && ReabreMantidoNoLugar(q))
          continue;
        q->ReopenEmpty();
        if (novo)
          FVazioNoEsquema.insert(q, TAberturaVazia{TSqlBackend::SchemaGeneration(), q->SQL});
        else
          AbertoVazio(q);
      } else
        ReabreQuery(q);
    } else if (q->UpdatesPending())
      lidos = false;
  FDetalhesLidosEm = lidos ? DbWriteCount() : kNuncaLido;
}

bool TfPEmLanBase::ContinuaVazio(TQXSQuery* Q, bool ComLinhas) const
{
  if (!Q->Active() || Q->State() != dsBrowse || Q->UpdatesPending() || Q->Filtered() ||
      (!ComLinhas && Q->RecordCount() != 0))
    return false;
  const auto it = FVazioNoEsquema.constFind(Q);
  return it != FVazioNoEsquema.cend() && it->Esquema == TSqlBackend::SchemaGeneration() && it->Sql == Q->SQL;
}

bool TfPEmLanBase::LancamentoLidoIntacto(int Coligada, int IdLan) const
{
  const quint64 escritas = DbWriteCount();
  if (FDetalhesLidosEm != escritas || FModoRelacionados)
    return false;
  if (!qLan->Active() || qLan->State() != dsBrowse || qLan->UpdatesPending())
    return false;
  // the entry alone, opened since the last write; or a pass's set, its rows read before the
  // pass's first cancellation, which writes no other entry's row
  if (FPassada ? qLan->IsEmpty() : (FLanAbertoEm != escritas || qLan->RecordCount() != 1))
    return false;
  if (qLan->FieldByNameLatin1("IDLAN")->AsInteger() != IdLan ||
      qLan->FieldByNameLatin1("CODCOLIGADA")->AsInteger() != Coligada)
    return false;
  for (TQXSQuery* q : {qLanContDeb, qLanContCred, qLanRat, qLanCompl, qLanRatCCu, qLanRatDep, qRelLan, qTrbLan})
    if (!q->Active() || q->State() != dsBrowse || q->UpdatesPending() ||
        !(DetalheDoLancamentoAtual(q) || VazioComoAberto(q)))
      return false;
  return true;
}

void TfPEmLanBase::qLanBeforeScroll(TDataSet* D)
{
  // Leaving a saved entry inside the caller's transaction: the changes made to its details
  // are written now, as the scroll reopens the details on the next entry. The details of a
  // new entry wait for it; the related entries' details hold every entry and are filtered.
  if (FExcluindo || FModoRelacionados || !D->Active() || D->IsEmpty() || D->UpdateStatus() == usInserted ||
      !qLan->Database()->InTransaction())
    return;
  QList<TQXSQuery*> pendentes;
  for (TQXSQuery* q : {qLanContDeb, qLanContCred, qLanRat, qLanCompl, qLanRatCCu, qLanRatDep, qRelLan, qTrbLan}) {
    // a detail with nothing being typed nor waiting has nothing to write, whoever it belongs to
    const bool editando = q->State() == dsEdit || q->State() == dsInsert;
    if (!q->Active() || (!editando && !q->UpdatesPending()) || !DetalheSoDoLancamentoAtual(q))
      continue;
    if (editando)
      q->Post();
    if (q->UpdatesPending())
      pendentes << q;
  }
  if (pendentes.isEmpty())
    return;
  // deletions first, then insertions and changes, as AplicaAtualizacoes writes them
  try {
    FPassoExclusao = true;
    for (TQXSQuery* q : pendentes)
      q->ApplyUpdates();
    FPassoExclusao = false;
    for (TQXSQuery* q : pendentes)
      q->ApplyUpdates();
  } catch (...) {
    FPassoExclusao = false;
    throw;
  }
  for (TQXSQuery* q : pendentes)
    q->CommitUpdates();
}

bool TfPEmLanBase::DetalheSoDoLancamentoAtual(TQXSQuery* Detalhe) const
{
  const TParam* p = Detalhe->Params()->FindParam(QStringLiteral("IDLAN"));
  return p && DetalheDoLancamentoAtual(Detalhe);
}

bool TfPEmLanBase::DetalheDoLancamentoAtual(TQXSQuery* Detalhe) const
{
  if (!qLan->Active() || qLan->IsEmpty())
    return false;
  bool algum = false;
  const TParams* params = Detalhe->Params();
  for (int i = 0; i < 2; ++i) {
    const TParam* p = params->FindParam(NomeChaveLan(i));
    if (!p)
      continue;
    if (p->IsNull() || p->AsInteger() != FLancamento->CampoLan(kChaveLan[i])->AsInteger())
      return false;
    algum = true;
  }
  return algum;
}

void TfPEmLanBase::qLanNewRecord(TDataSet* D)
{
  FLancamento->CamposNaoCopiadosLan();
  // in a run, the defaults its first new entry worked out are given whole to the next ones
  const bool guardados = FLancamento->AplicaDefaultsGuardados();
  if (!guardados) {
    FLancamento->InicioDefaults();
    FLancamento->NovoLancamento();
  }
  FLancamento->ConfiguraCamposNovoLancamento();
  if (TTotaisInclusao->State() == dsEdit)
    TTotaisInclusao->Cancel();
  if (guardados)
    return;
  TDataSet::TUnwatchedValues valores(D);
  for (const char* c : {"JAIMPRIMIU", "TAXASVENDOR", "JUROSVENDOR", "NUMLOTECONTABIL", "STATUSDDA", "ID",
                        "VRPERDAFINANCEIRA", "VALORSESTSENAT", "DESCONTADO"})
    if (TField* f = D->FindFieldLatin1(c))
      valores.Set(f, 0);
  FLancamento->GuardaDefaults();
}

void TfPEmLanBase::qLanBeforeEdit(TDataSet* D)
{
  FLancamento->ValorOriginalCarregado = D->FieldByName(QStringLiteral("VALORORIGINAL"))->AsCurrency();
}

void TfPEmLanBase::qLanBeforePost(TDataSet* D)
{
  DisparaPlugin(QStringLiteral("TOnBeforePostLancamento"), D);
  // the completion and the checks read the entry's reference rows once, together; a caller's
  // operation has its own reads
  std::optional<TLeiturasOperacao> leituras;
  if (!TLeiturasOperacao::Ativa()) {
    leituras.emplace();
    FLancamento->LeReferenciasGravacao();
  }
  FLancamento->PreparaGravacao();
  if (D->State() == dsInsert)
    FLancamento->ComplementaInclusao(false);
  FLancamento->ConsisteLancamento();
}

void TfPEmLanBase::qLanAfterCancel(TDataSet*) { CancelaAtualizacoes(); }

// The complement goes with the entry; its movement link goes when the deletion is applied.
void TfPEmLanBase::qLanBeforeDelete(TDataSet*)
{
  if (qLanCompl->Active()) {
    qLanCompl->First();
    while (!qLanCompl->IsEmpty())
      qLanCompl->Delete();
  }
  FExcluindo = true;
}

void TfPEmLanBase::CancelaAtualizacoes()
{
  EsqueceConsultasLinhas();
  CancelaDataSet(qLan);
  if (qLanCompl->Active() && (qLanCompl->State() == dsEdit || qLanCompl->State() == dsInsert))
    qLanCompl->Cancel();
  SalvaDesligaFiltros();
  for (TDataSet* d : {qLanContDeb, qLanContCred, qLanRat, qLanCompl})
    CancelaDataSet(d);
  RestauraFiltros();
  // the tax lines are thrown away with the rest
  for (TDataSet* d : {qLanRatCCu, qLanRatDep, qRelLan, qTrbLan, qValorINSS, qLanCompl})
    CancelaDataSet(d);
}

void TfPEmLanBase::SalvaDesligaFiltros()
{
  TDataSet* d[] = {qLanContDeb, qLanContCred, qLanRat, qLanCompl};
  for (int i = 0; i < 4; ++i) {
    FFiltros[i] = d[i]->Filtered();
    d[i]->SetFiltered(false);
  }
}

void TfPEmLanBase::RestauraFiltros()
{
  TDataSet* d[] = {qLanContDeb, qLanContCred, qLanRat, qLanCompl};
  for (int i = 0; i < 4; ++i)
    d[i]->SetFiltered(FFiltros[i]);
}

void TfPEmLanBase::qLanComplAfterOpen(TDataSet* D)
{
  if (qLan->State() != dsInsert)
    return;
  // a company without defaults gets no complement row: none is begun
  const QList<QVariantList> padroes = FLancamento->DefaultsComplemento();
  if (padroes.isEmpty())
    return;
  D->Append();
  FLancamento->AplicaDefaultsComplemento(D, padroes);
  D->Post();
}

void TfPEmLanBase::qLanComplNewRecord(TDataSet* D) { FLancamento->PreencheComplemento(D); }

void TfPEmLanBase::qLanComplBeforePost(TDataSet* D) { DisparaPlugin(QStringLiteral("ccOnBeforePostLanCompl"), D); }

void TfPEmLanBase::qLanUpdateRecord(TDataSet* D, TUpdateKind K, TUpdateAction& A)
{
  if (FExcluindoConjunto)
    FIdAplicado = D->FieldByNameLatin1("IDLAN")->OldValue().toInt();
  if (FPassoExclusao) {
    if (K != ukDelete) {
      FComAlteracoes.insert(D);
      A = uaSkip;
      return;
    }
    // a set of entries deleted together had its movement links deleted at once
    if (!FExcluindoConjunto)
      ExecSQLCommand(QStringLiteral("DELETE FROM TMOVLAN WHERE IDLAN=:IDLAN AND CODCOLIGADA=:COLIGADA"),
                     {D->FieldByName(QStringLiteral("IDLAN"))->OldValue(), CodColigadaAtual()});
    else if (NoLoteDoConjunto(D)) {
      A = uaApplied;
      return;
    }
    usLan->Apply(K);
    A = uaApplied;
    return;
  }
  if (K != ukDelete) {
    // in a pass, a row of the set that nothing wrote since it was read is found by its key;
    // while the set's rows so written (alone or kept to go together) changed nothing else, the
    // rows not reached yet stay as read
    TSqlBackend* escritas = FPassada && FMarcaPassada && K == ukModify ? qLan->Database()->Backend() : nullptr;
    if (escritas)
      EscritasEnviadas(escritas);
    const bool comoLido = escritas && escritas->UnwrittenSince(QStringLiteral("FLAN"), FMarcaPassada);
    const quint64 antes = comoLido ? escritas->WriteMark() : 0;
    if (comoLido) {
      // kept by the connection, it goes with the set's next rows
      usLan->NextRowAsRead();
      usLan->NextWriteMayWait();
    } else if (FPassada && K == ukModify && TransacaoDesfeitaInteira && qLan->Database()->Backend()->WriteMark() == 0) {
      // a connection that gives no marks (a server's, where other writers go on) compares the
      // row as read; the run undone whole on a failure, its write goes with the next statement
      usLan->NextWriteGoesWithNext();
    }
    usLan->Apply(K);
    if (comoLido) {
      // the rows kept before, sent by this one's keeping
      EscritasEnviadas(escritas);
      if (escritas->KeyWritesKept()) {
        if (!std::exchange(FGuardadas, true))
          FGuardadasEm = escritas->WriteMark();
      } else
        FMarcaPassada =
            escritas->LastWriteChangedOneRow() && escritas->WriteMark() == antes + 1 ? escritas->WriteMark() : 0;
    }
    OrcamentoLancamento(K);
    OrcamentoRateioStatus(K);
    OrcamentoRateioChaves(K);
    AposGravar(K);
  }
  A = uaApplied;
}

void TfPEmLanBase::EscritasEnviadas(TSqlBackend* Escritas)
{
  // only the pass's rows are kept: a statement that sent some after the first was kept sent them
  if (!FGuardadas || Escritas->KeyWritesSentAt() <= FGuardadasEm)
    return;
  if (Escritas->KeyWritesSentAt() == FGuardadasEm + 1 && Escritas->KeyWritesSentAlone())
    FMarcaPassada = FGuardadasEm + 1;
  FGuardadas = false;
}

void TfPEmLanBase::qLanContDebUpdateRecord(TDataSet* D, TUpdateKind K, TUpdateAction& A)
{
  if (FExcluindoConjunto)
    if (const TField* f = D->FindFieldLatin1("IDLAN"))
      FIdAplicado = f->OldValue().toInt();
  if (FPassoExclusao != (K == ukDelete)) {
    if (FPassoExclusao)
      FComAlteracoes.insert(D);
    A = FPassoExclusao ? uaSkip : uaApplied;
    return;
  }
  D->UpdateObject()->Apply(K);
  if (D == qLanRatCCu)
    OrcamentoRateioCCusto(K);
  else if (D == qLanRatDep)
    OrcamentoRateioDepto(K);
  A = uaApplied;
}

void TfPEmLanBase::qLanUpdateError(TDataSet* D, EDatabaseError& E, TUpdateKind, TUpdateAction&)
{
  QString msg;
  const int codigo = BDEErrorCode(E, msg);
  const auto valor = [D](const char* Nome) { return D->FieldByNameLatin1(Nome)->AsString(); };
  if (codigo == DbiErr::KeyViol)
    throw Exception(QStringLiteral("Já existe um lançamento com o número \"%1\", do tipo \"%2\", para o cli/for "
                                   "\"%3\", na filial \"%4\", \"%5\".")
                        .arg(valor("NUMERODOCUMENTO"), valor("CODTDO"), valor("CODCFO"), valor("CODFILIAL"),
                             D->FieldByName(QStringLiteral("PAGREC"))->AsInteger() == 2 ? QStringLiteral("A Pagar")
                                                                                        : QStringLiteral("A Receber")));
  if ((codigo == DbiErr::ForeignKey || codigo == DbiErr::DetailRecordsExist) &&
      E.Message().contains(QStringLiteral("FKFLAN_GMOEDA"), Qt::CaseInsensitive))
    throw Exception(QStringLiteral("Moeda não cadastrada. - ") + E.Message());
  throw Exception(QStringLiteral("Erro ao atualizar lançamento. (%1)").arg(E.Message()));
}

void TfPEmLanBase::qLanRatUpdateError(TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction&)
{
  throw Exception(E.Message());
}

void TfPEmLanBase::AposGravar(TUpdateKind UpdateKind)
{
  if (UpdateKind != ukInsert)
    return;
  if (AtualizaUltimoMovimento)
    FLancamento->AtualizaUltimoMovimentoCliFor();
  GravaComplemento();
}

// Deletions children first, then insertions and changes parents first; the caller holds
// the transaction. One savepoint holds both passes: a failure undoes every row they wrote
// and the caches are committed only when both went through. It is the one a written record
// takes, which the server connection sends with the first row and releases with the next
// statement (or the commit).
void TfPEmLanBase::AplicaAtualizacoes()
{
  SalvaDesligaFiltros();
  TDatabase* db = qLan->Database();
  const bool marca = db->InTransaction() && RecordSavepoints(db);
  // a transaction undone whole on failure needs no mark to go back to
  const bool savepoint = marca && !TransacaoDesfeitaInteira;
  if (savepoint)
    db->Execute(QStringLiteral("SAVEPOINT QXRECORD"), {});
  TRecordSavepointsOff guarda(db, marca);
  QSet<const TDataSet*> passaram;
  FComAlteracoes.clear();
  try {
    FPassoExclusao = true;
    for (TDataSet* d :
         {qLanRat, qLanContDeb, qLanContCred, qLanRatCCu, qLanRatDep, qTrbLan, qRelLan, qValorINSS, qLanCompl, qLan})
      AplicaExclusoesSeAberto(d, passaram);
    ExcluiLoteDoConjunto();
    FPassoExclusao = false;
    // the pending INSS rows go with the entries that gave them
    const QList<TDataSet*> ordem{qLan,       qLanContDeb, qLanContCred, qLanRat,    qLanRatCCu,
                                 qLanRatDep, qTrbLan,     qRelLan,      qValorINSS, qLanCompl};
    for (TDataSet* d : ordem)
      AplicaAlteracoesSeAberto(d, passaram, FComAlteracoes);
    if (guarda.Off()) {
      guarda.Restore();
      if (savepoint)
        db->Execute(QStringLiteral("RELEASE SAVEPOINT QXRECORD"), {});
    }
    for (TDataSet* d : ordem)
      if (d->Active())
        d->CommitUpdates();
    EsqueceConsultasLinhas();
  } catch (const Exception& e) {
    FPassoExclusao = false;
    if (guarda.Off() && savepoint && db->InTransaction()) {
      guarda.Restore();
      try {
        db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXRECORD"), {});
        db->Execute(QStringLiteral("RELEASE SAVEPOINT QXRECORD"), {});
      } catch (const Exception&) {
      }
    }
    RestauraFiltros();
    throw Exception(e.Message());
  }
  RestauraFiltros();
}

void TfPEmLanBase::LiberaMemoriaLote()
{
  ++FContadorLote;
  if (FTamanhoLote == 0 || FContadorLote % FTamanhoLote != 0)
    return;
  const QList<QPair<TDataSet*, QString>> conjuntos{{qLan, QStringLiteral("IDLAN")},
                                                   {qLanContDeb, QStringLiteral("IDLANCONT")},
                                                   {qLanContCred, QStringLiteral("IDLANCONT")},
                                                   {qLanRat, QStringLiteral("IDLANCONT")},
                                                   {qLanRatCCu, QStringLiteral("IDLAN")},
                                                   {qLanRatDep, QStringLiteral("IDLAN")},
                                                   {qLanCompl, QStringLiteral("IDLAN")},
                                                   {qTrbLan, QStringLiteral("IDTRBLAN")}};
  for (const auto& [d, chave] : conjuntos) {
    if (!d->Active() || d->State() != dsBrowse || d->UpdatesPending())
      continue;
    const QVariant valor = d->IsEmpty() ? QVariant() : d->FieldByName(chave)->Value();
    d->Close();
    d->Open();
    if (!valor.isNull())
      d->Locate(chave, valor);
  }
}

void TfPEmLanBase::ValidaLoteLancamentos(int& Lote)
{
  if (Lote != -1)
    return;
  const int estorno = ParametrosPecuno()->NumLoteEstorno;
  Lote = estorno > 0 ? estorno : 0;
}

QList<TQXSQuery*> TfPEmLanBase::ConjuntosModulo() const
{
  return {qLan, qLanCompl, qLanContDeb, qLanContCred, qLanRat, qLanRatCCu, qLanRatDep, qRelLan, qTrbLan, qValorINSS};
}

void TfPEmLanBase::GuardaTextosIniciais()
{
  FTextosIniciais.clear();
  FMarcadoresIniciais.clear();
  for (const TQXSQuery* q : ConjuntosModulo())
    FTextosIniciais << q->SQLText();
}

bool TfPEmLanBase::Reinicia()
{
  const QList<TQXSQuery*> conjuntos = ConjuntosModulo();
  if (FTextosIniciais.size() != conjuntos.size())
    return false;
  for (qsizetype i = 0; i < conjuntos.size(); ++i) {
    const TQXSQuery* q = conjuntos.at(i);
    if (q->Active() && (q->State() != dsBrowse || q->UpdatesPending()))
      return false;
    if (q->Filtered() || !q->Filter().isEmpty() || q->OnFilterRecord || q->SQLText() != FTextosIniciais.at(i))
      return false;
  }
  if (FRecargaAdiada || FRecargaPendente || FRelLanAdiado || FModoRelacionados || FPassoExclusao ||
      FExcluindoConjunto || FExcluindo || !FLidos.isEmpty() || FMantemTextosConta || FAdiaTotais)
    return false;
  const bool marcados = FMarcadoresIniciais.size() == conjuntos.size();
  for (qsizetype i = 0; i < conjuntos.size(); ++i) {
    TQXSQuery* q = conjuntos.at(i);
    q->Close();
    // the markers as the text gives them, unbound, as a new module's are; those the last start
    // over made, the same since (their generation), are unbound in place
    TParams* params = q->Params();
    if (marcados && params->Generation() == FMarcadoresIniciais.at(i))
      for (TParam* p : *params) {
        p->DataType = ftUnknown;
        p->ParamType = ptInput;
        p->Bound = false;
        p->Size = 0;
        p->Clear();
      }
    else {
      TParams marcadores;
      marcadores.ParseSQL(q->SQLText(), true);
      params->Assign(marcadores);
    }
  }
  FMarcadoresIniciais.clear();
  for (TQXSQuery* q : conjuntos)
    FMarcadoresIniciais << q->Params()->Generation();
  FRecargaDispensada = false;
  FLanAbertoEm = FDetalhesLidosEm = kNuncaLido;
  FVazioNoEsquema.clear();
  FSqlSalvo.clear();
  FVaziosDoConjunto.clear();
  FVaziosMantidos.clear();
  FAbertosVazios.clear();
  FTextoRelLanAdiado.clear();
  FIdRecarga = FIdAplicado = FContadorLote = 0;
  FTamanhoLote = 25;
  FComAlteracoes.clear();
  std::fill(std::begin(FFiltros), std::end(FFiltros), false);
  EsqueceTextosConta();
  FChavesDetalhe.clear();
  FTotalPendente[0] = FTotalPendente[1] = false;
  FCliForTributos.clear();
  FCamposCopia.clear();
  FCopia.clear();
  FComplementoOrigem.clear();
  FCopiaCCusto.clear();
  FCopiaDepto.clear();
  FColunasLidas.clear();
  FTextoLido.clear();
  DetalhesVazios = {};
  ValorLinhaDado = false;
  TransacaoDesfeitaInteira = false;
  AtualizaUltimoMovimento = true;
  ConsisteOrcamento = true;
  LadoContabil = 1;
  IncOuBxNovaLinha = 4;
  ZeraTotais(TTotaisInclusao);
  ZeraTotais(TTotaisBaixa);
  // the entry, cancellation and budget objects read the session when made: made again
  FLancamento = std::make_unique<TLancamento>(qLan);
  FLancamento->DataSets = FDataSets.get();
  FCancel = std::make_unique<TCancel>();
  FCancel->EhPortugal = PlenorbQX()->IsPortugal();
  FOrcamento.reset();
  CriaOrcamento();
  return true;
}
