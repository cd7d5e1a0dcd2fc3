#include "TBUtil.h"
#include "QXSBDE.h"
#include "QXSMask.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QDateTime>
#include <QtCore/QStringList>

namespace {

QVariant UtilData(const QDate& Data) { return QDateTime(Data, QTime(0, 0)); }

void UtilLinha(TClientDataSet* DataSet, const QVariant& Codigo, const char* Descricao)
{
  DataSet->Append();
  DataSet->FieldByName(QStringLiteral("CODIGO"))->SetValue(Codigo);
  DataSet->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QString::fromUtf8(Descricao));
  DataSet->Post();
}

bool UtilLocalizaAIDF(const QString& SQL, const QVariantList& Valores, int& IdAidf)
{
  IdAidf = 0;
  const auto q = OpenSQLQuery(SQL, Valores);
  if (q->IsEmpty())
    return false;
  IdAidf = q->FieldByName(QStringLiteral("IDAIDF"))->AsInteger();
  return true;
}

}  // namespace

QChar PrimeiroCaractere(const QString& Texto) { return Texto.trimmed().isEmpty() ? QChar(u' ') : Texto.at(0); }

QString ValorOuUm(const QString& Texto) { return Texto.trimmed().isEmpty() ? QStringLiteral("1") : Texto; }

QString CodigoModoEdicao(TDataSetState Estado)
{
  switch (Estado) {
  case dsInsert: return QStringLiteral("1");
  case dsEdit:
  case dsSetKey: return QStringLiteral("2");
  default: return QStringLiteral(" ");
  }
}

QChar TipoMovimentoCfop(const QString& Cfop)
{
  if (Cfop.isEmpty())
    return QChar();
  const QChar c = Cfop.at(0);
  return c >= u'5' && c <= u'7' ? QChar(u'S') : QChar(u'E');
}

QChar OrigemDestinoCfop(const QString& Cfop)
{
  if (Cfop.isEmpty())
    return QChar();
  const QChar c = Cfop.at(0);
  if (c == u'2' || c == u'6')
    return u'F';
  if (c == u'3' || c == u'7')
    return u'E';
  return u'D';
}

QString CodigoAteNivel(int Niveis, const QString& Codigo)
{
  if (Niveis <= 0 || Codigo.trimmed().isEmpty())
    return QString();
  QString r;
  int completos = 0;
  for (QChar c : Codigo) {
    if (EhSeparadorMascara(c)) {
      if (++completos >= Niveis)
        break;
    }
    r += c;
  }
  return r.trimmed();
}

QString SegmentoCodigo(const QString& Codigo, int NiveisDisponiveis, int Nivel)
{
  if (Nivel < 1 || Nivel > NiveisDisponiveis)
    return QString();
  QString r;
  int nivel = 1;
  for (QChar c : Codigo) {
    if (EhSeparadorMascara(c)) {
      if (++nivel > Nivel)
        break;
    } else if (nivel == Nivel) {
      r += c;
    }
  }
  return r;
}

bool EhCaractereMascara(QChar C)
{
  return C == u'#' || C == u'l' || C == u'L' || C == u'a' || C == u'A' || C == u'Q' || C.unicode() == 8 ||
         EhSeparadorMascara(C);
}

void ValidaCampoObrigatorio(TField* Campo)
{
  if (!Campo->IsNull() && !Campo->AsString().trimmed().isEmpty())
    return;
  Campo->FocusControl();
  throw Exception(Campo->DisplayName() + QStringLiteral(" nulo(a) Inválido !"));
}

void RaiseErroMsg(const QString& Mensagem) { throw Exception(Mensagem); }

void FiltraTipoCampo(TDataSet* Origem, const QString& Campo, TDataSet* Destino)
{
  Destino->SetFilter(QStringLiteral("TIPO = %1 AND %2 = %3")
                         .arg(Origem->FieldByName(QStringLiteral("TIPO"))->AsInteger())
                         .arg(Campo)
                         .arg(Origem->FieldByName(Campo)->AsInteger()));
  Destino->SetFiltered(true);
}

TParamQXTabro TParamQXTabro::Le(int CodColigada)
{
  TParamQXTabro p;
  const auto q = OpenSQLQuery(QStringLiteral("SELECT NATUREZAGLOBAL FROM DPARAMETROS WHERE CODCOLIGADA = :CODCOLIGADA"),
                              {CodColigada});
  if (!q->IsEmpty())
    p.NATUREZAGLOBAL = q->Fields(0)->AsInteger();
  return p;
}

bool NaturezaGlobal(int CodColigada) { return TParamQXTabro::Le(CodColigada).NATUREZAGLOBAL != 0; }

QString MascaraNaturezaExercicio(int CodColigada, int CodFilial, int IdExercicio, int Global)
{
  QString sql = QStringLiteral(" SELECT  MASCARATABELANAT FROM DEXERCICIONATUREZA  WHERE CODCOLIGADA = :CODCOLIGADA ");
  QVariantList valores{CodColigada};
  if (Global == 1) {
    sql += QStringLiteral(" AND CODFILIAL     IS NULL ");
  } else {
    sql += QStringLiteral(" AND CODFILIAL     = :CODFILIAL ");
    valores << CodFilial;
  }
  sql += QStringLiteral(" AND ID_EXERCICIO  = :ID_EXERCICIO");
  valores << IdExercicio;
  return ExecSQLValor(sql, valores, QString()).toString();
}

bool ExisteSobreposicaoExercicio(int CodColigada, int CodFilial, int IdExercicio, const QDate& DataInicial,
                                 const QDate& DataFinal)
{
  const QVariant i = UtilData(DataInicial), f = UtilData(DataFinal);
  return ExecSQLValor(
             QStringLiteral(
                 " SELECT COUNT(*) VALOR FROM DEXERCICIONATUREZA E , DPARAMETROS P  WHERE  E.CODCOLIGADA = "
                 "P.CODCOLIGADA AND    E.CODCOLIGADA = :CODCOLIGADA AND    E.ID_EXERCICIO <> :ID_EXERCICIO AND   "
                 "(((E.DATAINICIAL   >= :DATAINICIAL) AND     (E.DATAFINAL     <= :DATAFINAL))  OR     "
                 "((E.DATAINICIAL   <= :DATAINICIAL) AND     (E.DATAFINAL     >= :DATAINICIAL)) OR     "
                 "((E.DATAINICIAL   <= :DATAFINAL)    AND     (E.DATAFINAL     >= :DATAFINAL))   OR     "
                 "((E.DATAINICIAL   <= :DATAINICIAL)  AND     (E.DATAFINAL     >= :DATAFINAL)))  AND "
                 "((P.NATUREZAGLOBAL <> 0  AND   E.CODFILIAL IS NULL  ) OR   (P.NATUREZAGLOBAL = 0  AND   "
                 "E.CODFILIAL =:CODFILIAL))"),
             {CodColigada, IdExercicio, i, f, i, i, f, f, i, f, CodFilial}, 0)
             .toInt() > 0;
}

bool ExisteNaturezaExercicio(int CodColigada, int CodFilial, int IdExercicio, const QString& CodNat)
{
  return ExistsSQL(QStringLiteral(
                       " SELECT N.IDNAT FROM DNATUREZA N (NOLOCK) , DPARAMETROS P WHERE  N.CODCOLIGADA  = :CODCOLIGADA "
                       "AND    N.ID_EXERCICIO = :ID_EXERCICIO AND    N.CODNAT = :CODNAT AND    N.CODCOLIGADA = "
                       "P.CODCOLIGADA AND (( P.NATUREZAGLOBAL <> 0 AND   N.CODFILIAL IS NULL ) OR  ( "
                       "P.NATUREZAGLOBAL =  0 AND   N.CODFILIAL = :CODFILIAL))"),
                   {CodColigada, IdExercicio, CodNat, CodFilial});
}

bool ExisteNaturezaGlobalExercicio(int CodColigada, int IdExercicio, const QString& CodNat)
{
  return ExistsSQL(QStringLiteral(" SELECT N.IDNAT FROM DNATUREZA N (NOLOCK)  WHERE  N.CODCOLIGADA = :CODCOLIGADA "
                                  "AND    N.ID_EXERCICIO = :ID_EXERCICIO AND    N.CODNAT      = :CODNAT AND    "
                                  "N.CODFILIAL IS NULL "),
                   {CodColigada, IdExercicio, CodNat});
}

bool TributoTemLancamentos(int CodColigada, const QString& CodTrb)
{
  return ExecSQLValor(QStringLiteral(" SELECT COUNT(*) FROM FTRBLAN (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA  AND "
                                     "  CODTRB      = :CODTRB "),
                      {CodColigada, CodTrb}, 0)
             .toInt() > 0;
}

bool ExisteLafMovimento(int CodColigada, int IdMov)
{
  return ExecSQLValor(QStringLiteral(" SELECT IDLAF FROM DLAF (NOLOCK) WHERE  CODCOLIGADA = :CODCOLIGADA AND    "
                                     "IDMOV       = :IDMOV  AND    PARCELA     <= 1      AND    STATUSLF    = "
                                     ":STATUS"),
                      {CodColigada, IdMov, QStringLiteral("C")}, 0)
             .toInt() > 0;
}

bool LocalizaAIDF(int CodColigada, int CodFilial, const QString& NumeroDoc, const QDate& DataEmissao,
                  const QString& Serie, int& IdAidf)
{
  const QVariant d = UtilData(DataEmissao);
  return UtilLocalizaAIDF(
      QStringLiteral(" SELECT D.IDAIDF FROM DAIDF D (NOLOCK), DITMAIDF I (NOLOCK) WHERE D.CODCOLIGADA = :CODCOLIGADA "
                     "AND   D.CODFILIAL   = :CODFILIAL   AND   D.DATAAUTORIZACAO <= :DATAEMISSAO AND   I.NROINICIAL "
                     "<= :DOCINIINI  AND   I.NROFINAL   >= :DOCINIFIN  AND   I.SERIE       = :SERIE   AND   "
                     "I.CODTDO      IS NULL  AND  (I.DATACANCEL  IS NULL      OR    I.DATACANCEL  > :DATAEMISSAO2)  "
                     "AND   D.CODCOLIGADA  = I.CODCOLIGADA AND   D.IDAIDF       = I.IDAIDF  ORDER BY "
                     "DATAAUTORIZACAO DESC "),
      {CodColigada, CodFilial, d, NumeroDoc, NumeroDoc, Serie, d}, IdAidf);
}

bool LocalizaAIDFTipoDoc(int CodColigada, int CodFilial, const QString& NumeroDoc, const QDate& DataEmissao,
                         const QString& Serie, const QString& CodTdo, int& IdAidf)
{
  const QVariant d = UtilData(DataEmissao);
  return UtilLocalizaAIDF(
      QStringLiteral(" SELECT D.IDAIDF FROM DAIDF D (NOLOCK), DITMAIDF I (NOLOCK) WHERE D.CODCOLIGADA = :CODCOLIGADA "
                     "AND   D.CODFILIAL   = :CODFILIAL   AND   D.DATAAUTORIZACAO <= :DATAEMISSAO AND   I.NROINICIAL "
                     "<= :DOCINIINI  AND   I.NROFINAL   >= :DOCINIFIN  AND   I.SERIE       = :SERIE   AND   "
                     "I.CODTDO      = :CODTDO  AND  (I.DATACANCEL  IS NULL      OR    I.DATACANCEL  > :DATAEMISSAO2)  "
                     "AND   D.CODCOLIGADA  = I.CODCOLIGADA AND   D.IDAIDF       = I.IDAIDF  ORDER BY "
                     "DATAAUTORIZACAO DESC "),
      {CodColigada, CodFilial, d, NumeroDoc, NumeroDoc, Serie, CodTdo, d}, IdAidf);
}

void PreencheSituacoesISS(TClientDataSet* DataSet)
{
  UtilLinha(DataSet, QStringLiteral("1"), "ISS Devido");
  UtilLinha(DataSet, QStringLiteral("2"), "ISS Retido Fonte");
  UtilLinha(DataSet, QStringLiteral("4"), "ISS Retido Fonte - Deduzido");
  UtilLinha(DataSet, QStringLiteral("3"), "ISS Depósito Juízo");
  UtilLinha(DataSet, QStringLiteral("5"), "ISS Isento");
}

void PreencheRegimesISS(TClientDataSet* DataSet, QChar Flag)
{
  DataSet->EmptyDataSet();
  UtilLinha(DataSet, QStringLiteral("G"), "Construção Civil");
  UtilLinha(DataSet, QStringLiteral("H"), "Estimativa");
  UtilLinha(DataSet, QStringLiteral("F"), "Imune");
  UtilLinha(DataSet, QStringLiteral("C"), "Isenta ISSQN");
  UtilLinha(DataSet, QStringLiteral("I"), "Sociedade Profissional");
  if (Flag == u'E') {
    UtilLinha(DataSet, QStringLiteral("L"), "Incentivo à Cultura");
    UtilLinha(DataSet, QStringLiteral("J"), "Micro Empresa");
  }
  UtilLinha(DataSet, QStringLiteral("N"), "Não se Aplica");
}

void PreencheTiposAgenteCombustivel(TClientDataSet* DataSet)
{
  DataSet->EmptyDataSet();
  static const struct {
    int Codigo;
    const char* Descricao;
  } tipos[] = {{1, "Distribuidor"},
               {2, "Refinaria"},
               {4, "Armazenador"},
               {5, "Consumidor Final"},
               {6, "Central Petroquímica"},
               {7, "Formulador"},
               {8, "Importador"},
               {9, "Posto Varejista"},
               {10, "Transportador e Revendedor Retalhista"},
               {11, "Usina"},
               {12, "Varejista de GLP"},
               {3, "Não se Aplica"}};
  for (const auto& t : tipos)
    UtilLinha(DataSet, t.Codigo, t.Descricao);
}
