#include "TBSelNat.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSMask.h"
#include "TBCacheNatureza.h"
#include "TBUtil.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"

namespace {

QString SelNatTexto(TDataSet* Q, const char* Coluna) { return Q->FieldByName(QString::fromLatin1(Coluna))->AsString(); }
int SelNatInteiro(TDataSet* Q, const char* Coluna) { return Q->FieldByName(QString::fromLatin1(Coluna))->AsInteger(); }
bool SelNatNulo(TDataSet* Q, const char* Coluna) { return Q->FieldByName(QString::fromLatin1(Coluna))->IsNull(); }
QString SelNatChave(const QVariantList& Partes)
{
  QStringList t;
  for (const QVariant& p : Partes)
    t << p.toString();
  return t.join(QChar(1));
}

// The restriction to one nature, or to the natures below a code.
QString SelNatFiltroSuperior(int IdNat, const QString& CodNat, QVariantList& Valores)
{
  if (IdNat != 0) {
    Valores << IdNat;
    return QStringLiteral("(D.IDNAT = :IDNATSUP)");
  }
  if (!CodNat.trimmed().isEmpty()) {
    Valores << CodNat << CodNat + u'%';
    return QStringLiteral("(D.CODNAT > :CODNATSUP AND D.CODNAT LIKE :CODNATINICIO)");
  }
  return QString();
}

}  // namespace

void TListNaturezaRestricao::Adiciona(int Pontos, int IdNat, QChar Modo)
{
  const TNaturezaRestricao n{IdNat, Pontos};
  if (Modo == u'4') {
    for (TNaturezaRestricao& e : FItens)
      if (e.Pontos < Pontos) {
        e = n;
        return;
      }
  }
  FItens.push_back(n);
}

TSelecionaNaturezas::TSelecionaNaturezas(const TContextoSelecaoNatureza& Contexto) : FContexto(Contexto)
{
  const TContextoSelecaoNatureza& c = FContexto;
  QString sql = QStringLiteral(
      "SELECT D.FLAGEST, D.CODETD,D.FLAGCF,D.CODFILIALCFO,D.CODCFO , D.CONTRIBUINTE, D.CODTCFO, D.FLAGPRD, "
      "D.IDPRD, D.TIPOPRD, D.IDREGIAO,  D.IDNAT, D.CODNAT, D.NOME, D.ALIQICMS, D.TIPONATICMS ,  "
      "D.TIPOIPI,D.IDGRUPO  FROM DNATUREZA D(NOLOCK) , DPARAMETROS P(NOLOCK)  WHERE D.CODCOLIGADA = :CODCOLIGADA "
      " AND D.TIPOMOVIMENTO = :TIPOMOVIMENTO AND D.ID_EXERCICIO  = :ID_EXERCICIO");
  QVariantList valores{c.CodColigada, QString(c.EntradaSaida), c.IdExercicio};
  if (c.SomenteAtivas)
    sql += QStringLiteral(" AND D.ATIVO = 1 ");
  if (!PlenorbQX()->IsPortugal()) {
    sql += QStringLiteral(" AND D.ORIGEMDESTINO = :ORIGEMDESTINO");
    valores << QString(c.OrigemDestino);
  }
  sql += QStringLiteral(
      " AND D.CODCOLIGADA = P.CODCOLIGADA  AND ((P.NATUREZAGLOBAL <> 0 AND D.CODFILIAL IS NULL ) OR "
      "  (P.NATUREZAGLOBAL =  0 AND D.CODFILIAL = :CODFILIAL ))");
  valores << c.CodFilial;
  QVariantList superiores;
  const QString f1 = SelNatFiltroSuperior(c.IdNatSuperior1, c.CodNatSuperior1, superiores);
  if (!f1.isEmpty()) {
    const QString f2 = SelNatFiltroSuperior(c.IdNatSuperior2, c.CodNatSuperior2, superiores);
    sql += f2.isEmpty() ? QStringLiteral(" AND ") + f1
                        : QStringLiteral(" AND (") + f1 + QStringLiteral(" OR ") + f2 + u')';
    valores << superiores;
  }
  sql += QStringLiteral(" ORDER BY  D.CODNAT ");
  FConsulta = OpenSQLQuery(sql, valores);
}

TSelecionaNaturezas::~TSelecionaNaturezas() = default;

QString TSelecionaNaturezas::CampoTipoProduto() const { return QStringLiteral("CODTB%1FAT").arg(FNumTabelaTipoPrd); }

void TSelecionaNaturezas::AvaliaNaturezas()
{
  const auto par =
      OpenSQLQuery(QStringLiteral(
                       "SELECT NUMTABELATIPOPRD, NATUREZAGLOBAL FROM DPARAMETROS (NOLOCK) WHERE CODCOLIGADA  = "
                       ":CODCOLIGADA"),
                   {FContexto.CodColigada});
  const QString numTabela = par->IsEmpty() ? QString() : SelNatTexto(par.get(), "NUMTABELATIPOPRD");
  const int global = par->IsEmpty() ? 0 : SelNatInteiro(par.get(), "NATUREZAGLOBAL");
  FMascara = MascaraNaturezaExercicio(FContexto.CodColigada, FContexto.CodFilial, FContexto.IdExercicio, global);
  if (FMascara.isEmpty())
    FMascara = QStringLiteral("#.##.##");
  FNumTabelaExecucao = numTabela.trimmed().isEmpty() ? 1 : numTabela.trimmed().toInt();
  for (; !FConsulta->Eof(); FConsulta->Next())
    if (NaturezaAtende(FConsulta.get()))
      FAceitas.Adiciona(FContexto.Modo == u'4' ? Pontuacao(FConsulta.get()) : 1,
                        SelNatInteiro(FConsulta.get(), "IDNAT"), FContexto.Modo);
}

bool TSelecionaNaturezas::NaturezaAtende(TDataSet* Linha)
{
  if (FContexto.Modo == u'2')
    return true;
  if (ContaNiveisMascara(SelNatTexto(Linha, "CODNAT")) != ContaNiveisMascara(FMascara))
    return false;
  if (SelNatTexto(Linha, "FLAGEST") != QLatin1String("N") &&
      (!SelNatTexto(Linha, "CODETD").isEmpty() || SelNatInteiro(Linha, "IDREGIAO") != 0 ||
       SelNatInteiro(Linha, "IDGRUPO") != 0) &&
      !ValidaEstado(Linha))
    return false;
  if (SelNatTexto(Linha, "FLAGCF") != QLatin1String("N") &&
      (!SelNatTexto(Linha, "CODCFO").isEmpty() || !SelNatTexto(Linha, "CODTCFO").isEmpty() ||
       SelNatInteiro(Linha, "CODFILIALCFO") != 0) &&
      !ValidaCliente(Linha))
    return false;
  if (!ValidaContribuinte(Linha))
    return false;
  if (SelNatTexto(Linha, "FLAGPRD") != QLatin1String("N")) {
    if (SelNatInteiro(Linha, "IDPRD") <= 0 && SelNatTexto(Linha, "TIPOPRD").isEmpty())
      return true;
    if (FNumTabelaTipoPrd == 0)
      FNumTabelaTipoPrd = FNumTabelaExecucao;
    return ValidaProduto(Linha);
  }
  return true;
}

bool TSelecionaNaturezas::RespostaGuardada(QHash<QString, bool>& Cache, const QString& Chave, const QString& SQL,
                                           const QVariantList& Valores)
{
  if (const auto i = Cache.constFind(Chave); i != Cache.constEnd())
    return i.value();
  const bool r = ExecSQLValor(SQL, Valores, 0).toInt() > 0;
  Cache.insert(Chave, r);
  return r;
}

bool TSelecionaNaturezas::ValidaEstado(TDataSet* Linha)
{
  const TContextoSelecaoNatureza& c = FContexto;
  if (c.CodMunicipio.trimmed().isEmpty() && c.Estado.trimmed().isEmpty())
    return true;
  const QString flag = SelNatTexto(Linha, "FLAGEST");
  if (flag == QLatin1String("E"))
    return !c.Estado.trimmed().isEmpty() && SelNatTexto(Linha, "CODETD") == c.Estado;
  if (flag == QLatin1String("R")) {
    const int regiao = SelNatInteiro(Linha, "IDREGIAO");
    return RespostaGuardada(FCacheRegiao, SelNatChave({QStringLiteral("R"), c.CodColigada, regiao, c.Estado}),
                            QStringLiteral("SELECT COUNT(CODCOLIGADA) ACHOU FROM DETDREGIAO WHERE CODCOLIGADA = "
                                           ":CODCOLIGADA AND IDREGIAO    = :REGIAO AND CODETD      = :ESTADO"),
                            {c.CodColigada, regiao, c.Estado});
  }
  if (flag == QLatin1String("U")) {
    const int grupo = SelNatInteiro(Linha, "IDGRUPO");
    return RespostaGuardada(
        FCacheRegiao, SelNatChave({QStringLiteral("U"), c.CodColigada, grupo, c.EstadoMunicipio, c.CodMunicipio}),
        QStringLiteral(" SELECT COUNT(CODCOLIGADA) ACHOU  FROM   DITMGRUPOMUNICIPIO   WHERE  CODCOLIGADA     = "
                       ":CODCOLIGADA  AND    IDGRUPO        = :IDGRUPO     AND    CODETDMUNICIPIO = :CODETDMUNICIPIO "
                       "AND    CODMUNICIPIO    = :CODMUNICIPIO"),
        {c.CodColigada, grupo, c.EstadoMunicipio, c.CodMunicipio});
  }
  return false;
}

bool TSelecionaNaturezas::ValidaCliente(TDataSet* Linha)
{
  const TContextoSelecaoNatureza& c = FContexto;
  const QString tipo = c.TipoCliente.trimmed(), codigo = c.CodCfo.trimmed();
  if (tipo.isEmpty() && codigo.isEmpty())
    return true;
  const QString flag = SelNatTexto(Linha, "FLAGCF");
  const bool contribNulo = SelNatNulo(Linha, "CONTRIBUINTE");
  const QString contrib = SelNatTexto(Linha, "CONTRIBUINTE");
  if (flag == QLatin1String("M"))
    return !codigo.isEmpty() && c.CodCfo == SelNatTexto(Linha, "CODFILIALCFO");
  if (flag == QLatin1String("C"))
    return !codigo.isEmpty() && SelNatTexto(Linha, "CODCFO") == c.CodCfo &&
           (contribNulo || contrib == c.Contribuinte || contrib == QLatin1String("2"));
  if (flag == QLatin1String("T")) {
    if (!tipo.isEmpty()) {
      if (SelNatTexto(Linha, "CODTCFO") != c.TipoCliente)
        return false;
      return contribNulo || contrib == c.Contribuinte || contrib == QLatin1String("2");
    }
    if (codigo.isEmpty())
      return false;
    // the counterpart's own type, read from its registry, against the rule's type
    const QString tipoRegra = SelNatTexto(Linha, "CODTCFO");
    return RespostaGuardada(FCacheTipoCliente, SelNatChave({c.CodColCfo, c.CodCfo, tipoRegra}),
                            QStringLiteral("SELECT COUNT(CODCOLIGADA) ACHOU FROM FCFO WHERE CODCOLIGADA = :CODCOLIGADA "
                                           "AND CODCFO = :CODCFO AND CODTCF = :CODTCF "),
                            {c.CodColCfo, c.CodCfo, tipoRegra});
  }
  return false;
}

bool TSelecionaNaturezas::ValidaContribuinte(TDataSet* Linha)
{
  const TContextoSelecaoNatureza& c = FContexto;
  if (!SelNatNulo(Linha, "FLAGCF") && SelNatTexto(Linha, "FLAGCF") != QLatin1String("N"))
    return true;
  const QString contrib = SelNatTexto(Linha, "CONTRIBUINTE");
  if (contrib != QLatin1String("0") && contrib != QLatin1String("1"))
    return true;
  if (c.CodCfo.isEmpty())
    return true;
  if (RespostaGuardada(FCacheTipoCliente, SelNatChave({QStringLiteral("FCFO"), c.CodColCfo, c.CodCfo}),
                       QStringLiteral(" SELECT COUNT(*) FROM FCFO (NOLOCK)  WHERE CODCOLIGADA = :CODCOLIGADA  AND   "
                                      "CODCFO      = :CODCFO "),
                       {c.CodColCfo, c.CodCfo}) == false)
    return true;
  return contrib == c.Contribuinte;
}

bool TSelecionaNaturezas::ValidaProduto(TDataSet* Linha)
{
  const TContextoSelecaoNatureza& c = FContexto;
  if (c.TipoPrd.trimmed().isEmpty() && c.IdPrd == 0)
    return true;
  const QString flag = SelNatTexto(Linha, "FLAGPRD");
  if (flag == QLatin1String("P"))
    return c.IdPrd > 0 && SelNatInteiro(Linha, "IDPRD") == c.IdPrd;
  if (flag != QLatin1String("T"))
    return false;
  if (!c.TipoPrd.trimmed().isEmpty())
    return SelNatTexto(Linha, "TIPOPRD") == c.TipoPrd;
  if (c.IdPrd <= 0 || FNumTabelaTipoPrd < 1 || FNumTabelaTipoPrd > 5)
    return false;
  return ExecSQLValor(QStringLiteral("SELECT COUNT(IDPRD) ACHOU FROM TPRD WHERE CODCOLIGADA  = :CODCOLIGADA AND "
                                     "IDPRD        = :CODIGOPRD AND ") +
                          CampoTipoProduto() + QStringLiteral("     = :TIPOPRD"),
                      {c.CodColigada, c.IdPrd, SelNatTexto(Linha, "TIPOPRD")}, 0)
             .toInt() > 0;
}

int TSelecionaNaturezas::Pontuacao(TDataSet* Linha) const
{
  const TContextoSelecaoNatureza& c = FContexto;
  int p = 1;
  const QString est = SelNatTexto(Linha, "FLAGEST"), cf = SelNatTexto(Linha, "FLAGCF"),
                prd = SelNatTexto(Linha, "FLAGPRD");
  if (est == QLatin1String("R"))
    p += 10;
  else if (est == QLatin1String("E") && !c.Estado.trimmed().isEmpty())
    p += 100;
  else if (est == QLatin1String("U") && !c.CodMunicipio.isEmpty())
    p += 100;
  if (cf == QLatin1String("T") && !c.TipoCliente.trimmed().isEmpty())
    p += 10;
  else if ((cf == QLatin1String("C") || cf == QLatin1String("M")) && !c.CodCfo.trimmed().isEmpty())
    p += 100;
  if (prd == QLatin1String("T") && !c.TipoPrd.trimmed().isEmpty())
    p += 10;
  else if (prd == QLatin1String("P") && c.IdPrd != 0)
    p += 100;
  return p;
}

QString TSelecionaNaturezas::Seleciona(TDataSet* /*Resultado*/, bool IncluiNiveisSuperiores)
{
  AvaliaNaturezas();
  FSuperioresIncluidos.clear();
  QString condicao;
  int contagem = 0, ultima = 0;
  const bool pontuado = FContexto.Modo == u'4';
  for (int i = 0; i < FAceitas.Count(); ++i) {
    const TNaturezaRestricao& n = FAceitas.Item(i);
    if (n.Pontos == 0 || (pontuado && n.Pontos != FAceitas.Item(0).Pontos))
      continue;
    if (IncluiNiveisSuperiores)
      IncluiNaturezasSuperiores(n.IdNat, contagem, condicao);
    ++contagem;
    ultima = n.IdNat;
    condicao += (pontuado ? QStringLiteral("IDNAT=") : QStringLiteral(" IDNAT=")) + QString::number(n.IdNat) +
                QStringLiteral(" OR ");
  }
  if (contagem == 0)
    return QString();
  condicao = u'(' + condicao.left(condicao.size() - 4) + u')';
  if (IdNatSelecionada == 0 && contagem == 1)
    IdNatSelecionada = ultima;
  return condicao;
}

int TSelecionaNaturezas::NaturezaSuperior(int IdNat)
{
  TCacheNaturezaItem* n = GetCacheNaturezaItem(CacheNatureza(), IdNat);
  if (!n)
    throw Exception(QStringLiteral("Natureza %1 não encontrada (TBSelNat).").arg(IdNat));
  const QString codigo = UltimoNivelMascara(n->CodNat);
  if (codigo.isEmpty() || FSuperioresIncluidos.contains(codigo))
    return 0;
  FSuperioresIncluidos << codigo;
  if (TCacheNaturezaItem* s = LocalizaNaturezaCache(CacheNatureza(), codigo, n->CODFILIAL, FContexto.IdExercicio))
    return s->IDNAT;
  return ExecSQLValor(QStringLiteral(
                          " SELECT N.IDNAT FROM DNATUREZA N (NOLOCK), DPARAMETROS P (NOLOCK)  WHERE N.CODCOLIGADA  = "
                          ":CODCOLIGADA  AND   N.CODNAT       = :CODNAT  AND   N.ID_EXERCICIO = :ID_EXERCICIO AND   "
                          "N.CODCOLIGADA = P.CODCOLIGADA  AND ((P.NATUREZAGLOBAL <> 0 AND  N.CODFILIAL IS NULL ) OR ( "
                          "P.NATUREZAGLOBAL = 0 AND  N.CODFILIAL = :CODFILIAL))"),
                      {FContexto.CodColigada, codigo, FContexto.IdExercicio, n->CODFILIAL}, 0)
      .toInt();
}

void TSelecionaNaturezas::IncluiNaturezasSuperiores(int IdNat, int& Contagem, QString& Condicao)
{
  const int superior = NaturezaSuperior(IdNat);
  if (superior <= 0)
    return;
  // the upper levels first, from the nearest
  ++Contagem;
  Condicao += QStringLiteral("IDNAT=") + QString::number(superior) + QStringLiteral(" OR ");
  IncluiNaturezasSuperiores(superior, Contagem, Condicao);
}
