#include "MDMovRotinas.h"
#include "MDDadosApp.h"
#include "MDParametros.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

int MovRotinasColigada() { return MdDadosApp()->GetCodColigada(); }

bool MovRotinasIntegrado(bool (TCacheParItemGerais::*Flag)() const)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return par && (par->*Flag)();
}

// The status flag of the movement's production orders; -1 when it has none.
int MovRotinasFlagProducao(int IdMov)
{
  return ExecSQLValor(QStringLiteral("SELECT FLAG FROM KITMMOVITEMORDEM E (NOLOCK), KORDEM O (NOLOCK), KSTATUS S "
                                     "(NOLOCK) WHERE  E.CODCOLIGADA = :1 AND E.IDMOV = :2 AND  E.CODCOLIGADA = "
                                     "S.CODCOLIGADA AND S.CODSTATUS = O.STATUS AND  O.CODCOLIGADA = E.CODCOLIGADA "
                                     "AND O.CODFILIAL = E.CODFILIAL AND O.CODORDEM = E.CODORDEM"),
                      {MovRotinasColigada(), IdMov}, -1)
      .toInt();
}

}  // namespace

std::function<bool(int Flag, int IdMov)> ProducaoStatusPermiteFaturar;

bool MovContabilidadeExportada(int IdMov)
{
  if (!MovRotinasIntegrado(&TCacheParItemGerais::IntegradoQXRatium))
    return false;
  return ExecSQLValor(QStringLiteral("SELECT LCTREFINT FROM ZMOVCONT (NOLOCK) WHERE CODCOLIGADA = :1 AND IDMOV=:2 AND "
                                     "ATIVO = 1"),
                      {MovRotinasColigada(), IdMov}, -1)
             .toInt() != -1;
}

bool MovEscrituracaoCancelada(int IdMov)
{
  return ExecSQLValor(QStringLiteral(" SELECT IDLAF FROM DLAF (NOLOCK) WHERE  CODCOLIGADA = :CODCOLIGADA AND    IDMOV "
                                     "      = :IDMOV  AND    PARCELA     <= 1      AND    STATUSLF    = :STATUS"),
                      {MovRotinasColigada(), IdMov, QStringLiteral("C")}, 0)
             .toInt() > 0;
}

bool MovGeradoPelaProducao(int IdMov)
{
  return ExistsSQL(QStringLiteral("SELECT 0 FROM KMOVESTOQUE WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                   {MovRotinasColigada(), IdMov});
}

bool MovimentoLancamentosAgrupados(int IdMov, int IdMovLctPecuno, int FlagAgrupadoPecuno)
{
  return FlagAgrupadoPecuno == 1 || (IdMovLctPecuno > 0 && IdMovLctPecuno != IdMov);
}

bool MovItensCotados(int IdMov)
{
  return ExistsSQL(QStringLiteral("SELECT * FROM TCCOTACAOITMMOV  (NOLOCK)  WHERE CODCOLIGADA = :CODCOLIGADA AND  "
                                  "IDMOV = :IDMOV"),
                   {MovRotinasColigada(), IdMov});
}

bool MovPedidoDesdobrado(int IdMov)
{
  return ExistsSQL(QStringLiteral("SELECT IDMOV FROM TMOV  (NOLOCK)  WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                  "IDMOVPEDDESDOBRADO=:IDMOV"),
                   {MovRotinasColigada(), IdMov});
}

bool MovProducaoPermiteFaturar(int IdMov)
{
  const int flag = MovRotinasFlagProducao(IdMov);
  if (flag == -1)
    return true;
  // The production module judges its own status; without it, orders hold the billing.
  return ProducaoStatusPermiteFaturar && ProducaoStatusPermiteFaturar(flag, IdMov);
}

bool MovProducaoPermiteExcluir(int IdMov)
{
  const int flag = MovRotinasFlagProducao(IdMov);
  return flag == -1 || flag == 0 || flag == 6;
}

bool MovProducaoPermiteCancelar(int IdMov) { return MovProducaoPermiteExcluir(IdMov); }

bool MovRefaturado(int IdMov, int& IdMovRefat)
{
  const QVariant id =
      ExecSQLValor(QStringLiteral(
                       "SELECT TMOV.IDMOV FROM TITMMOV (NOLOCK) ,TMOV (NOLOCK)  WHERE TMOV.CODCOLIGADA = "
                       "TITMMOV.CODCOLIGADA AND        TMOV.IDMOVRELAC = TITMMOV.IDMOV AND TITMMOV.CODCOLIGADA = :1 "
                       "AND TITMMOV.IDMOV = :2       AND TITMMOV.FLAGREFATURAMENTO = 1 AND        "
                       "TMOV.IDLOTEPROCESSOREFAT  IS NOT NULL"),
                   {MovRotinasColigada(), IdMov}, QVariant());
  if (id.isNull())
    return false;
  IdMovRefat = id.toInt();
  return true;
}

bool MovRefaturado(int IdMov)
{
  int id = 0;
  return MovRefaturado(IdMov, id);
}

QString MovStatusProducao(int IdMov)
{
  const int coligada = MovRotinasColigada();
  const int itens = ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                                 {coligada, IdMov}, 0)
                        .toInt();
  const int programados =
      ExecSQLValor(QStringLiteral("SELECT COUNT(DISTINCT NSEQITMMOV) FROM KITMMOVITEMORDEM WHERE CODCOLIGADA = :1 AND "
                                  "IDMOV = :2"),
                   {coligada, IdMov}, 0)
          .toInt();
  // Finished: every order of the item carries the finished flag.
  const int finalizados =
      ExecSQLValor(QStringLiteral("SELECT COUNT(DISTINCT E.NSEQITMMOV) FROM KITMMOVITEMORDEM E, KORDEM O, KSTATUS S "
                                  "WHERE E.CODCOLIGADA = :1 AND E.IDMOV = :2 AND O.CODCOLIGADA = E.CODCOLIGADA AND "
                                  "O.CODFILIAL = E.CODFILIAL AND O.CODORDEM = E.CODORDEM AND S.CODCOLIGADA = "
                                  "E.CODCOLIGADA AND S.CODSTATUS = O.STATUS AND S.FLAG = :3"),
                   {coligada, IdMov, 5}, 0)
          .toInt();
  if (programados == 0)
    return QStringLiteral("À PROGRAMAR");
  if (itens > 0 && finalizados >= itens)
    return QStringLiteral("FINALIZADO");
  if (finalizados > 0)
    return QStringLiteral("PARCIALMENTE FINALIZADO");
  if (programados < itens)
    return QStringLiteral("PARCIALMENTE PROGRAMADO");
  return QStringLiteral("PROGRAMADO");
}

bool MovTemBoletoEmitido(int IdMov)
{
  return ExistsSQL(QStringLiteral("SELECT CNABNOSSONUMERO FROM FLAN WHERE CODCOLIGADA=:1 AND IDMOV=:2 AND "
                                  "(NOT(CNABNOSSONUMERO IS NULL) OR (CNABSTATUS <> :3))"),
                   {MovRotinasColigada(), IdMov, 0});
}

bool MovTemCopiaPorReferencia(int CodColigada, int IdMov)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM TMOVRELAC R, TMOV M  WHERE R.CODCOLDESTINO = :CodColigada AND "
                                  "R.IDMOVDESTINO = :IdMov    AND R.TIPORELAC = :TipoRelac AND R.CODCOLORIGEM = "
                                  "M.CODCOLIGADA    AND R.IDMOVORIGEM = M.IDMOV AND M.STATUS <> :Status"),
                   {CodColigada, IdMov, QStringLiteral("V"), QStringLiteral("C")});
}

bool MovTemFaturaOutraOrigem(int IdMov)
{
  const int coligada = MovRotinasColigada();
  const int propria =
      ExecSQLValor(QStringLiteral("SELECT IDFAT FROM FFAT  (NOLOCK)  WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                   {coligada, IdMov}, 0)
          .toInt();
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT DISTINCT IDFAT FROM FLAN  (NOLOCK)  WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                   {coligada, IdMov});
  int linhas = 0;
  int primeira = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    if (linhas == 0)
      primeira = q->Fields(0)->AsInteger();
    ++linhas;
  }
  return linhas > 1 || primeira != propria;
}

bool MovTemLanExtrato(int IdMov)
{
  const int coligada = MovRotinasColigada();
  return ExistsSQL(QStringLiteral(
                       "SELECT 1 FROM FLAN WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV =:IDMOV AND CODCOLXCX = "
                       ":CODCOLXCX AND STATUSEXTRATO IN (:SAQUE,:DEP)"),
                   {coligada, IdMov, coligada, 7, 12});
}

bool MovTemNotasRateadasCTRC(int IdMov)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM TCTRCMOV (NOLOCK) WHERE CODCOLIGADA = :CodColigada AND IDMOV = :IdMov "
                                  "AND QUANTIDADERATEADAS >= 1 "),
                   {MovRotinasColigada(), IdMov});
}

bool UsaObjetoManutencao(const QString& IdObjRN)
{
  return MovRotinasIntegrado(&TCacheParItemGerais::IntegradoQxReparana) && !IdObjRN.isEmpty();
}

bool VerificaBaixaContaTrabalho(const QString& CodTmv, int IdMov, QString& Mensagem)
{
  const int coligada = MovRotinasColigada();
  QChar letra(u' ');
  try {
    const QString v = ExecSQLValor(QStringLiteral("SELECT USACONTATRABALHO FROM TITMTMV WHERE CODCOLIGADA = :1 AND "
                                                  "CODTMV = :2"),
                                   {coligada, CodTmv}, QString())
                          .toString();
    if (!v.isEmpty())
      letra = v.at(0);
  } catch (const Exception&) {
    letra = u' ';
  }
  auto existe = [&](const QString& Condicao) {
    return ExistsSQL(QStringLiteral("SELECT 1 FROM TCTT WHERE CODCOLIGADA = :1 AND ") + Condicao, {coligada, IdMov});
  };
  bool recusa = false;
  switch (letra.unicode()) {
  case u'A':
    recusa = existe(QStringLiteral("IDMOVORI = :2 AND FLAGORIGINAL = 1 AND IDMOVFAT IS NOT NULL"));
    Mensagem = QStringLiteral("Este movimento já foi baixado ( total ou parcialmente ) na ficha de Conta Trabalho");
    break;
  case u'B':
    recusa = existe(QStringLiteral("IDMOVORI = :2"));
    Mensagem = QStringLiteral(
        "Movimentos gerados para entrada de conta trabalho por devolução de produto acabado "
        "não podem ser alterados");
    break;
  case u'D':
  case u'E':
  case u'M':
  case u'R':
  case u'S':
    recusa = existe(QStringLiteral("IDMOVFAT = :2"));
    Mensagem = QStringLiteral("Este movimento já foi lançado na ficha de Conta Trabalho");
    break;
  case u'F':
  case u'G':
  case u'P':
  case u'V':
    recusa = existe(QStringLiteral("IDMOVSR = :2"));
    Mensagem = QStringLiteral("Movimentos gerados para devolução de conta trabalho não podem ser alterados");
    break;
  default: break;
  }
  if (!recusa)
    Mensagem.clear();
  return !recusa;
}

bool MovimentoContabilizado(int IdMov)
{
  return ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM ZMOVCONT (NOLOCK) WHERE CODCOLIGADA = :1 AND IDMOV=:2 AND "
                                     "ATIVO=1"),
                      {MovRotinasColigada(), IdMov}, 0)
             .toInt() > 0;
}

QDateTime DataFechamentoContabil(int CodColigada)
{
  const QString texto = ExecSQLValor(QStringLiteral("SELECT TEXTO FROM CPARAM WHERE CODCOLIGADA=:1 AND ID=:ID"),
                                     {CodColigada, IdParamFechamentoContabil}, QString())
                            .toString()
                            .trimmed();
  if (texto.isEmpty())
    return QDateTime();
  const QDate d = QDate::fromString(texto.left(10), QStringLiteral("dd/MM/yyyy"));
  return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

bool UsarMultiplasMoedas(int CodColigada)
{
  const QVariant v = ExecSQLValor(QStringLiteral("SELECT INTEIRO FROM CPARAM WHERE CODCOLIGADA=:1 AND ID=:ID"),
                                  {CodColigada, IdParamMultiplasMoedas}, QVariant());
  return !v.isNull() && v.toInt() != 0;
}
