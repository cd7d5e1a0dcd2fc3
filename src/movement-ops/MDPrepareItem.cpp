// Items of a movement created by program, with and without numbered grids.
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDConsisteMov.h"
#include "MDDefaultsMov.h"
#include "MDParametros.h"
#include "MDPrepare.h"
#include "MDTributosDefault.h"
#include "MDuMovUtil.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "QXSCopyRecord.h"
#include "core/Exception.h"
#include "db/DbWrites.h"
#include "db/TDatabase.h"
#include "db/TSqlBackend.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <exception>

using namespace regmov;

namespace {

// Item columns, in statement order.
const char* const kColunasItm =
    "CODCOLIGADA IDMOV NUMEROSEQUENCIAL NSEQITMMOV IDPRD QUANTIDADE QUANTIDADEARECEBER QUANTIDADEORIGINAL "
    "PRECOUNITARIO PRECOTABELA CODUND CODTB1FAT CODTB2FAT CODTB3FAT CODTB4FAT CODTB5FAT CODTB1PCN CODTB2PCN "
    "CODTB3PCN CODTB4PCN CODTB5PCN CODMEN IDCNT NSEQITMCNT DATAEMISSAO CODTIP VALORDESC PERCENTUALDESC VALORDESP "
    "PERCENTUALDESP DATAFATDEC DATAINIFAT DATAFIMFAT IMPRIMEMOV CODCCUSTO ALIQORDENACAO FLAGREFATURAMENTO "
    "NUMEROTRIBUTOS CAMPOLIVRE IDNAT CODCPG DATAENTREGA PRATELEIRA IDPRJ IDTRF FATORCONVUND QTDUNDPEDIDO STATUS "
    "CHAPA VALORTOTALITEM TRIBUTACAOECF CODFILIAL CODDEPARTAMENTO CODRPR COMISSAOREPRES NSEQITMCNTMEDICAO "
    "VALORESCRITURACAO VALOROPFRM1 VALOROPFRM2 IDOBJREPARANA VALORFRETECTRC CODLOCALBN QUANTIDADESEPARADA "
    "VALORFINPEDIDO QTDEVOLUMEUNITARIO CODVEN1 DATAORCAMENTO CODTBORCAMENTO VALORUNTORCAMENTO VALORCODIGOPRD "
    "CODFILIALLOC CODLOC VALSERVICONFE";

QStringList NomesItm(const char* Texto) { return QString::fromLatin1(Texto).split(u' ', Qt::SkipEmptyParts); }

const QStringList& ItmZero()
{
  static const QStringList c = NomesItm("CODCOLIGADA IDMOV NUMEROSEQUENCIAL NSEQITMMOV IMPRIMEMOV FLAGREFATURAMENTO");
  return c;
}
const QStringList& ItmDecimalZero()
{
  static const QStringList c = NomesItm(
      "QUANTIDADE QUANTIDADEARECEBER QUANTIDADEORIGINAL PRECOUNITARIO VALORTOTALITEM PRECOTABELA VALORDESC "
      "PERCENTUALDESC VALORDESP PERCENTUALDESP FATORCONVUND QTDUNDPEDIDO VALOROPFRM1 VALOROPFRM2 VALORFRETECTRC "
      "VALORUNTORCAMENTO");
  return c;
}
const QStringList& ItmInteiras()
{
  static const QStringList c = NomesItm(
      "IDPRD IDCNT NSEQITMCNT CODFILIAL IDNAT NSEQITMCNTMEDICAO NUMEROTRIBUTOS IDPRJ IDTRF IDOBJREPARANA "
      "CODFILIALLOC");
  return c;
}
const QStringList& ItmDecimais()
{
  static const QStringList c = NomesItm(
      "COMISSAOREPRES QUANTIDADESEPARADA VALORFINPEDIDO QTDEVOLUMEUNITARIO ALIQORDENACAO VALORESCRITURACAO "
      "VALSERVICONFE");
  return c;
}
const QStringList& ItmDatas()
{
  static const QStringList c = NomesItm("DATAEMISSAO DATAORCAMENTO DATAFATDEC DATAINIFAT DATAFIMFAT DATAENTREGA");
  return c;
}

// The column kind a value must fit: 'N' number, 'D' date, 'T' text.
QChar TipoColunaItm(const QString& Nome)
{
  if (ItmDatas().contains(Nome))
    return u'D';
  if (ItmZero().contains(Nome) || ItmDecimalZero().contains(Nome) || ItmInteiras().contains(Nome) ||
      ItmDecimais().contains(Nome))
    return u'N';
  return u'T';
}

void GravaHistoricoItem(TTMV* Tipo, int IdMov, int NSeq, const QString& Texto)
{
  const QString coluna = InteiroTipo(Tipo, QStringLiteral("TIPOHISTORICO")) == 1 ? QStringLiteral("HISTORICOLONGO")
                                                                                 : QStringLiteral("HISTORICOCURTO");
  const int coligada = CurrentCodColigada();
  const bool existe =
      ExistsSQL(QStringLiteral(
                    "select * from TITMMOVHISTORICO where CODCOLIGADA = :1 and IDMOV = :2 and NSEQITMMOV = :3"),
                {coligada, IdMov, NSeq});
  if (!existe && !Texto.isEmpty())
    ExecSQLCommand(QStringLiteral("insert into TITMMOVHISTORICO ( CODCOLIGADA, IDMOV, NSEQITMMOV, %1 ) values ( :1, "
                                  ":2, :3, :4 )")
                       .arg(coluna),
                   {coligada, IdMov, NSeq, Texto});
  else if (existe && !Texto.isEmpty())
    ExecSQLCommand(QStringLiteral("update TITMMOVHISTORICO set %1 = :1 where CODCOLIGADA = :2 and IDMOV = :3 and "
                                  "NSEQITMMOV = :4")
                       .arg(coluna),
                   {Texto, coligada, IdMov, NSeq});
  else if (existe)
    ExecSQLCommand(QStringLiteral(
                       "delete from TITMMOVHISTORICO where CODCOLIGADA = :1 and IDMOV = :2 and NSEQITMMOV = :3"),
                   {coligada, IdMov, NSeq});
}

// The item's nature, chosen from the header and the item as one-row records.
void SelecionaNaturezaItemMov(TfdmPrepare* M, TTMV* Tipo, TParams* Cab, TParams* Item)
{
  if (!EditavelTipo(Tipo, QStringLiteral("EDICAONATUREZA")))
    return;
  std::unique_ptr<TClientDataSet> cab =
      ComoDataSet(Cab, QStringLiteral("CODCOLIGADA;CODTMV;CODFILIAL;CODCOLCFO;CODCFO;IDNAT;IDNAT2;CODCOLCFONATUREZA;"
                                      "CODCFONATUREZA;CODFILIALENTREGA;CODFILIALDESTINO;DATAMOVIMENTO"));
  std::unique_ptr<TClientDataSet> itm =
      ComoDataSet(Item, QStringLiteral("IDPRD;NUMEROSEQUENCIAL;IDNAT;CODTB1FAT;CODTB2FAT;CODTB3FAT;CODTB4FAT;CODTB5FAT;"
                                       "TRIBUTACAOECF"));
  M->TMovTransp->Close();
  M->TMovTransp->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  M->TMovTransp->Params()->ParamByName(QStringLiteral("IDMOV"))->SetValue(Valor(Cab, QStringLiteral("IDMOV")));
  M->TMovTransp->Open();
  SelecionaNaturezaItem(Tipo, cab.get(), itm.get(), M->TMovTransp);
  const QVariant nat = itm->FieldByName(QStringLiteral("IDNAT"))->Value();
  Atribui(Item, QStringLiteral("IDNAT"), nat.isNull() || nat.toInt() == 0 ? QVariant() : QVariant(nat.toInt()));
}

}  // namespace

QString SQLInsertItmMov()
{
  const QStringList c = NomesItm(kColunasItm);
  return QStringLiteral("INSERT INTO TITMMOV (%1) VALUES (:%2)")
      .arg(c.join(QStringLiteral(", ")), c.join(QStringLiteral(", :")));
}

namespace {

// How an item parameter starts: 'Z' zero, 'B' decimal zero, else NULL of its kind ('D' date,
// 'I' whole number, 'N' decimal, 'T' text).
char ClasseParamItm(const QString& Nome)
{
  const QString n = Nome.toUpper();
  if (ItmZero().contains(n))
    return 'Z';
  if (ItmDecimalZero().contains(n))
    return 'B';
  return ItmDatas().contains(n) ? 'D' : ItmInteiras().contains(n) ? 'I' : ItmDecimais().contains(n) ? 'N' : 'T';
}

void LimpaParamItm(TParam* P, char Classe)
{
  switch (Classe) {
  case 'Z': P->SetAsInteger(0); return;
  case 'B': P->SetAsBCD(Currency(0)); return;
  case 'D': P->DataType = ftDateTime; break;
  case 'I': P->DataType = ftInteger; break;
  case 'N': P->DataType = ftBCD; break;
  default: P->DataType = ftString; break;
  }
  P->Clear();
}

}  // namespace

void LimpaParamsItmMov(TQXSQuery* Query)
{
  for (TParam* p : *Query->Params())
    LimpaParamItm(p, ClasseParamItm(p->Name));
}

void LimpaParamsItmMovOpcionais(TQXSQuery* Query)
{
  // their NULLs already carry the column's type
  AnulaParamsTextoVazio(Query);
}

void TfdmPrepare::NovoItem(int IdPrd)
{
  // the statement's parameters stay the same: their resets are worked out once
  TParams* p = qInsertItmMov->Params();
  bool mesmas = FLimpezaItm.size() == size_t(p->Count());
  for (int i = 0; mesmas && i < p->Count(); ++i)
    mesmas = FLimpezaItm[size_t(i)].first == p->Items(i);
  if (!mesmas) {
    FLimpezaItm.clear();
    for (TParam* i : *p)
      FLimpezaItm.emplace_back(i, ClasseParamItm(i->Name));
  }
  for (const auto& [i, classe] : FLimpezaItm)
    LimpaParamItm(i, classe);
  p->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  p->ParamByName(QStringLiteral("NUMEROSEQUENCIAL"))->SetAsInteger(FNumeroSequencial++);
  p->ParamByName(QStringLiteral("NSEQITMMOV"))->SetAsInteger(FNSeqItmMov++);
  PreencheDefaultsItem(FTipo, qInsertMov->Params(), IdPrd, p);
  const int idMov = Valor(qInsertMov->Params(), QStringLiteral("IDMOV")).toInt();
  PreencheIrrfInssMovimento(FTipo, idMov, IdPrd, DevolucaoDocumentoItem(idMov));
}

void TfdmPrepare::ConsisteProduto(int IdPrd, int IdMov)
{
  QString campo;
  CampoDescricaoProduto(campo);
  QVariantList q;
  // read once per operation when one is under way
  if (!LeProdutoComDocumento(IdPrd, IdMov, QStringLiteral("P.%1, P.INATIVO, P.ULTIMONIVEL").arg(campo), q))
    q = LinhaDaOperacao(
        QStringLiteral("SELECT %1, INATIVO, ULTIMONIVEL FROM TPRD WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD")
            .arg(campo),
        {CurrentCodColigada(), IdPrd});
  if (q.isEmpty())
    throw Exception(QStringLiteral("Produto inexistente!"));
  const QString descricao = q.at(0).toString();
  if (q.at(1).toInt() == 1 && (!FTipo || InteiroTipo(FTipo, QStringLiteral("EMITECUPOMFISCAL")) != 1))
    throw Exception(QStringLiteral("Produto inativo: %1").arg(descricao));
  if (ParametrosGeraisAtuais()->OpcaoMascProd() == 1 && q.at(2).toInt() != 1)
    throw Exception(QStringLiteral("Produto não é de último nível: %1").arg(descricao));
}

QString TfdmPrepare::CondicaoProdutoAceito() const
{
  QString c = QStringLiteral("EXISTS (SELECT 1 FROM TPRD WHERE CODCOLIGADA = ? AND IDPRD = ?");
  if (!FTipo || InteiroTipo(FTipo, QStringLiteral("EMITECUPOMFISCAL")) != 1)
    c += QStringLiteral(" AND (INATIVO IS NULL OR INATIVO <> 1)");
  if (ParametrosGeraisAtuais()->OpcaoMascProd() == 1)
    c += QStringLiteral(" AND ULTIMONIVEL = 1");
  return c + u')';
}

bool TfdmPrepare::ProdutoNaInclusao(int IdMov)
{
  if (!FTipo || IdMov == 0 || TLeiturasOperacao::Ativa() || !InseridoNaTransacao(IdMov))
    return false;
  TDatabase* db = qInsertItmMov->Database();
  if (!db || !db->Connected() || !db->InTransaction())
    return false;
  if (FDevolucaoIdMov != IdMov || FDevolucaoTransacao != TransactionNumber(qInsertMov->Database()) ||
      FDevolucaoTipo != FTipo->Chave())
    return false;
  TParams* item = qInsertItmMov->Params();
  TParams* cab = qInsertMov->Params();
  return (!Nulo(item, QStringLiteral("IDMOV")) && Valor(item, QStringLiteral("IDMOV")).toInt() == IdMov &&
          Valor(cab, QStringLiteral("IDMOV")).toInt() == IdMov) ||
         CabecalhoInserido(IdMov) || CabecalhoSemEscritas(IdMov);
}

int TfdmPrepare::MaximoItem(const QString& Coluna, int IdMov)
{
  static const QStringList colunas{QStringLiteral("NSEQITMMOV"), QStringLiteral("NUMEROSEQUENCIAL")};
  if (!colunas.contains(Coluna.toUpper()))
    throw Exception(QStringLiteral("O campo %1 não pertence ao item do movimento.").arg(Coluna));
  return ExecSQLValor(QStringLiteral("Select max(%1) as Total From TITMMOV  Where CodColigada = :CodColigada and "
                                     "IdMov = :IdMov ")
                          .arg(Coluna.toUpper()),
                      {CurrentCodColigada(), IdMov}, 0)
      .toInt();
}

void TfdmPrepare::ReiniciaContadores(int IdMov)
{
  // both counters in one read
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT MAX(NSEQITMMOV) AS NSEQ, MAX(NUMEROSEQUENCIAL) AS NUMERO FROM TITMMOV WHERE "
                                  "CODCOLIGADA = :1 AND IDMOV = :2"),
                   {CurrentCodColigada(), IdMov});
  FNSeqItmMov = q->Fields(0)->AsInteger() + 1;
  FNumeroSequencial = q->Fields(1)->AsInteger() + 1;
}

namespace {

// The item statement's text and values.
QList<TSqlValue> ValoresItem(TQXSQuery* Q, QString& Sql)
{
  const qsizetype n = Q->StatementForValues(Sql);
  TParams* p = Q->Params();
  QList<TSqlValue> valores;
  valores.reserve(n + 5);
  for (qsizetype i = 0; i < n; ++i)
    valores << p->Items(int(i))->SqlValue();
  return valores;
}

// The insert Sql ("INSERT ... VALUES (...)") made to write its row only where Condicao holds,
// with Fim after it; empty for a text of another form. The text made last is given again for
// the same parts, the same string each time, so that its adaptation is found without reading it.
QString InsercaoCondicionada(const QString& Sql, const QString& Condicao, const QString& Fim = QString())
{
  struct TFeito {
    QString Sql, Condicao, Fim, Texto;
  };
  thread_local TFeito feito;
  if (feito.Sql == Sql && feito.Condicao == Condicao && feito.Fim == Fim)
    return feito.Texto;
  const QLatin1String valores(") VALUES (");
  const qsizetype v = Sql.lastIndexOf(valores);
  if (v < 0 || !Sql.endsWith(u')'))
    return QString();
  const qsizetype inicio = v + valores.size();
  feito = TFeito{Sql, Condicao, Fim,
                 Sql.left(v + 1) + QStringLiteral(" SELECT ") + Sql.mid(inicio, Sql.size() - 1 - inicio) +
                     QStringLiteral(" WHERE ") + Condicao + Fim};
  return feito.Texto;
}

// Whether the item's complement row can go in its statement: a server whose statement may write
// two tables, the transaction open, the complement's defaults filling nothing.
bool ComplementoNoItem(TfdmPrepare* M, TDatabase* Db, int IdMov)
{
  if (!Db || !Db->Connected() || !Db->InTransaction() || GetDatabaseKind(Db) != dkPostgreSQL)
    return false;
  for (const QString& linha : M->DefaultsComplItem(IdMov)) {
    const qsizetype p = linha.indexOf(u'=');
    if (p >= 0 && p + 1 < linha.size())
      return false;
  }
  return true;
}

// There, the item's insert and its complement's row, which is its key when no default fills it,
// in one statement, whose refusal fails the item's insertion. With IdPrd, both are written only
// where the product passes ConsisteProduto's checks. Answers the items written (-1: nothing
// sent, the backend or the complement's defaults asking more).
int ItemComComplemento(TfdmPrepare* M, TQXSQuery* Q, int IdMov, int NSeqItmMov, int IdPrd = 0)
{
  TDatabase* db = Q->Database();
  if (!ComplementoNoItem(M, db, IdMov))
    return -1;
  QString sql;
  QList<TSqlValue> valores = ValoresItem(Q, sql);
  if (IdPrd != 0) {
    sql = InsercaoCondicionada(QStringLiteral("WITH QX_ITEM AS (") + sql, M->CondicaoProdutoAceito(),
                               QStringLiteral(" RETURNING NSEQITMMOV) INSERT INTO TITMMOVCOMPL (CODCOLIGADA, IDMOV, "
                                              "NSEQITMMOV) SELECT ?, ?, ? FROM QX_ITEM"));
    if (sql.isEmpty())
      return -1;
    for (const int v : {CurrentCodColigada(), IdPrd})
      valores << TParam::SqlValueOf(ftInteger, v);
  } else
    sql = QStringLiteral("WITH QX_ITEM AS (") + sql +
          QStringLiteral(") INSERT INTO TITMMOVCOMPL (CODCOLIGADA, IDMOV, NSEQITMMOV) VALUES (?, ?, ?)");
  for (const int v : {CurrentCodColigada(), IdMov, NSeqItmMov})
    valores << TParam::SqlValueOf(ftInteger, v);
  const quint64 antes = DbWriteCount();
  const int escritos = IdPrd != 0 ? db->Execute(sql, valores) : (db->Execute(sql, valores), 1);
  // the item stands as given, no trigger of its table skipping or changing it: its shares may
  // follow the last one drawn
  if (escritos > 0) {
    const auto traits = db->Backend()->InsertTraits(QStringLiteral("TITMMOV"));
    if (traits && traits->Plain)
      M->ItemGravado(db, IdMov, NSeqItmMov, antes);
  }
  return escritos;
}

// The item's insert alone, written only where its product passes ConsisteProduto's checks, on
// SQLite; answers the items written (-1: nothing sent).
int ItemSeProdutoAceito(TfdmPrepare* M, TQXSQuery* Q, int IdPrd)
{
  TDatabase* db = Q->Database();
  if (!db || !db->Connected() || !db->InTransaction() || GetDatabaseKind(db) != dkSQLite)
    return -1;
  QString sql;
  QList<TSqlValue> valores = ValoresItem(Q, sql);
  sql = InsercaoCondicionada(sql, M->CondicaoProdutoAceito());
  if (sql.isEmpty())
    return -1;
  for (const int v : {CurrentCodColigada(), IdPrd})
    valores << TParam::SqlValueOf(ftInteger, v);
  return db->Execute(sql, valores);
}

// An item whose product its insert found refused: nothing was written.
struct TProdutoRecusado {};

// The item with its rows; with Enviado, the product not checked yet, left to the item's insert,
// which raises TProdutoRecusado when it writes nothing; Enviado tells whether it was sent.
int InsereItem(TfdmPrepare* M, int IdMov, int IdPrd, Currency Quantidade, const QString& Campos,
               const QVariantList& Valores, bool GeraTributos, bool* Enviado)
{
  TfdmPrepare* m = M;
  TTMV* tipo = m->TipoMovimento();
  TQXSQuery* q = m->qInsertItmMov;
  TParams* item = q->Params();
  TParams* cab = m->qInsertMov->Params();

  // the caller's list, checked before anything is set
  QString campos = Campos;
  QVariantList valores = Valores;
  bool temHistorico = false;
  const QString historico = RetiraHistorico(campos, valores, temHistorico);
  QStringList dados;
  QVariantList dadosValores;
  const QStringList lista = campos.split(u';');
  for (qsizetype i = 0; i < lista.size(); ++i) {
    const QString nome = lista.at(i).trimmed().toUpper();
    if (nome.isEmpty())
      continue;
    if (!item->FindParam(nome))
      throw Exception(QStringLiteral("O campo %1 não pertence ao item do movimento.").arg(nome));
    const QVariant v = i < valores.size() ? valores.at(i) : QVariant();
    if (!v.isValid())
      continue;
    if (!v.isNull() && !ValorCabe(TipoColunaItm(nome), v))
      throw Exception(QStringLiteral("Valor inválido para o campo %1 do item do movimento.").arg(nome));
    dados << nome;
    dadosValores << v;
  }

  // the previous item belonged to another movement: its header and counters, unless the
  // header was just inserted and its statement still holds it
  if ((Nulo(item, QStringLiteral("IDMOV")) || Valor(item, QStringLiteral("IDMOV")).toInt() != IdMov ||
       Valor(cab, QStringLiteral("IDMOV")).toInt() != IdMov) &&
      !m->CabecalhoInserido(IdMov) && !m->CabecalhoSemEscritas(IdMov)) {
    m->CarregaMovimento(IdMov);
    m->ReiniciaContadores(IdMov);
  }
  m->NovoItem(IdPrd);
  Atribui(item, QStringLiteral("IDMOV"), IdMov);
  if (!dados.isEmpty())
    SetParamsByName(q, dados.join(u';'), QVariant(dadosValores));
  Atribui(item, QStringLiteral("IDPRD"), IdPrd);
  Atribui(item, QStringLiteral("QUANTIDADE"), QVariant::fromValue(Quantidade));
  if (!Nulo(cab, QStringLiteral("CODFILIAL")) && !Nulo(cab, QStringLiteral("CODLOC"))) {
    Atribui(item, QStringLiteral("CODFILIAL"), Valor(cab, QStringLiteral("CODFILIAL")));
    Atribui(item, QStringLiteral("CODLOC"), Valor(cab, QStringLiteral("CODLOC")));
  }
  PreencheQuantidadesItem(tipo, cab, item);
  SelecionaNaturezaItemMov(m, tipo, cab, item);
  LimpaParamsItmMovOpcionais(q);
  for (const QString& c : {QStringLiteral("DATAEMISSAO"), QStringLiteral("DATAENTREGA")})
    if (!Nulo(item, c))
      Atribui(item, c, QDateTime(Valor(item, c).toDateTime().date(), QTime(0, 0)));
  const int nseq = Valor(item, QStringLiteral("NSEQITMMOV")).toInt();
  // nothing but the complement's row follows: it goes in the item's statement where it can
  const bool soComplemento = !temHistorico && !GeraTributos;
  if (Enviado) {
    // nothing written (or nothing sent, for a text of another form): the product is read
    *Enviado = true;
    const bool servidor = GetDatabaseKind(q->Database()) == dkPostgreSQL;
    const int escritos = servidor ? ItemComComplemento(m, q, IdMov, nseq, IdPrd) : ItemSeProdutoAceito(m, q, IdPrd);
    if (escritos <= 0)
      throw TProdutoRecusado();
    if (servidor)
      return nseq;
  } else if (soComplemento && ItemComComplemento(m, q, IdMov, nseq) > 0)
    return nseq;
  else
    // a statement of the item's follows before anything else can fail
    ExecutaComOProximo(q);
  if (temHistorico)
    GravaHistoricoItem(tipo, IdMov, nseq, historico);
  if (GeraTributos)
    AplicaDefaultsTributosItem(tipo, cab, item, m->qInsertTrbItmMov, IdPrd);
  InsereComplementoItem(tipo, CurrentCodColigada(), IdMov, nseq, m->DefaultsComplItem(IdMov));
  return nseq;
}

}  // namespace

int InsereItemMovimento(const QString& CodTmv, int IdMov, int IdPrd, Currency Quantidade, const QString& Campos,
                        const QVariantList& Valores, bool GeraTributos)
{
  TfdmPrepare* m = dmPrepareExigido();
  const TRotinaPrepare rotina(m);
  m->SetTipoMovimento(CodTmv);
  // the product's check, which comes before anything else, goes in the item's insert where it
  // can: read only when the insert finds it refused, or when something else fails first. On
  // PostgreSQL that insert is the one that writes the complement's row too.
  bool adiado = m->ProdutoNaInclusao(IdMov);
  TDatabase* db = m->qInsertItmMov->Database();
  if (adiado && GetDatabaseKind(db) == dkPostgreSQL) {
    QString campos = Campos;
    QVariantList valores = Valores;
    bool temHistorico = false;
    RetiraHistorico(campos, valores, temHistorico);
    adiado = !temHistorico && !GeraTributos && ComplementoNoItem(m, db, IdMov);
  } else if (adiado)
    adiado = GetDatabaseKind(db) == dkSQLite;
  if (!adiado) {
    m->ConsisteProduto(IdPrd, IdMov);
    return InsereItem(m, IdMov, IdPrd, Quantidade, Campos, Valores, GeraTributos, nullptr);
  }
  const int nseq = m->NSeqItmMov(), numero = m->NumeroSequencial();
  bool enviado = false;
  try {
    return InsereItem(m, IdMov, IdPrd, Quantidade, Campos, Valores, GeraTributos, &enviado);
  } catch (const TProdutoRecusado&) {
    // refused by the insert: read for its message; accepted when read again, written as any other item
    m->RepoeContadores(nseq, numero);
    m->ConsisteProduto(IdPrd, IdMov);
    return InsereItem(m, IdMov, IdPrd, Quantidade, Campos, Valores, GeraTributos, nullptr);
  } catch (...) {
    // the insert sent checked the product: its failure stands (on a server it ends the transaction)
    if (enviado)
      throw;
    const std::exception_ptr erro = std::current_exception();
    const int nseqDepois = m->NSeqItmMov(), numeroDepois = m->NumeroSequencial();
    m->RepoeContadores(nseq, numero);
    m->ConsisteProduto(IdPrd, IdMov);
    m->RepoeContadores(nseqDepois, numeroDepois);
    std::rethrow_exception(erro);
  }
}

int InsereItemMovimentoGrade(const QString& CodTmv, int IdMov, int IdPrd, const QString& Grade, int PosicaoGrade,
                             Currency Quantidade, const QString& Campos, const QVariantList& Valores, bool GeraTributos,
                             int NSeqItmMov)
{
  TfdmPrepare* m = dmPrepareExigido();
  m->SetTipoMovimento(CodTmv);
  TTMV* tipo = m->TipoMovimento();
  const int coligada = CurrentCodColigada();
  const QString grdProduto = ExecSQLValor(QStringLiteral("SELECT CODGRD FROM TPRD WHERE CODCOLIGADA=:1 AND IDPRD=:2"),
                                          {coligada, IdPrd}, QString())
                                 .toString()
                                 .trimmed();
  const bool exige = ParametrosGeraisAtuais()->UsaGradeNumerada() &&
                     InteiroTipo(tipo, QStringLiteral("EDICAOITMMOVGRD")) != 0 && !grdProduto.isEmpty();
  const bool temGrade = !Grade.trimmed().isEmpty() && PosicaoGrade != 0;
  if (exige && !temGrade)
    throw Exception(
        QStringLiteral("Tipo de movimento %1 e produto %2 exigem inclusão da grade numerada.").arg(CodTmv).arg(IdPrd));
  if (!exige && temGrade)
    throw Exception(
        QStringLiteral("Tipo de movimento %1 e produto %2 não permitem uso de grade numerada.").arg(CodTmv).arg(IdPrd));
  int alvo = NSeqItmMov;
  if (alvo == 0 && InteiroTipo(tipo, QStringLiteral("ITEMREPETIDO")) == 0)
    alvo = ExecSQLValor(QStringLiteral("SELECT MIN(NSEQITMMOV) FROM TITMMOV WHERE CODCOLIGADA=:1 AND IDMOV=:2 AND "
                                       "IDPRD=:3"),
                        {coligada, IdMov, IdPrd}, -1)
               .toInt();
  const QVariant qtde = Quantidade.ToDouble();
  const auto insereGrade = [&](int NSeq) {
    ExecSQLCommand(QStringLiteral("INSERT INTO TITMMOVGRD (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPRD, CODGRD, NSEQITMGRD, "
                                  "QUANTIDADE, QUANTIDADEARECEBER) VALUES (:1,:2,:3,:4,:5,:6,:7,:8)"),
                   {coligada, IdMov, NSeq, IdPrd, Grade, PosicaoGrade, qtde, qtde});
  };
  if (alvo < 1) {
    const int nseq = InsereItemMovimento(CodTmv, IdMov, IdPrd, Quantidade, Campos, Valores, GeraTributos);
    if (temGrade)
      insereGrade(nseq);
    return nseq;
  }
  if (temGrade) {
    if (ExistsSQL(QStringLiteral("SELECT NSEQITMMOV FROM TITMMOVGRD WHERE CODCOLIGADA=:1 AND IDMOV=:2 AND "
                                 "NSEQITMMOV=:3 AND CODGRD=:4 AND NSEQITMGRD=:5"),
                  {coligada, IdMov, alvo, Grade, PosicaoGrade}))
      ExecSQLCommand(QStringLiteral("UPDATE TITMMOVGRD SET QUANTIDADE=QUANTIDADE+:1,QUANTIDADEARECEBER="
                                    "QUANTIDADEARECEBER+:2 WHERE CODCOLIGADA=:3 AND IDMOV=:4 AND NSEQITMMOV=:5 AND "
                                    "CODGRD=:6 AND NSEQITMGRD=:7"),
                     {qtde, qtde, coligada, IdMov, alvo, Grade, PosicaoGrade});
    else
      insereGrade(alvo);
  }
  ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET QUANTIDADE=QUANTIDADE+:1, QUANTIDADEARECEBER=QUANTIDADEARECEBER+:2 "
                                "WHERE CODCOLIGADA=:3 AND IDMOV=:4 AND NSEQITMMOV=:5"),
                 {qtde, qtde, coligada, IdMov, alvo});
  return alvo;
}
