/*
 * Answers yes-or-no questions about entries by querying FRELLAN, FREPASSE, FEMPRESTIMOREL and
 * FLAN, and reads the settings of document types from FTDO. Document type reads go through
 * LinhaTipoDocumento, which shares one SQL text with GuardaTipoDocumento, so a row already found
 * by a joined read can serve a later lookup. Settings that a type may override are resolved
 * against the record of ParametrosPecuno(), which must be loaded beforehand. The relation tests
 * use the current company of the application object, read again at each call.
 */
#include "PEuRelacoes.h"
#include "QXSLeituras.h"
#include "PEDadosApp.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"

namespace {

int RelacoesColigada() { return QXSApplication()->GetCodColigada(); }

// The type's own setting compared with 1, unless it follows the general parameters.
bool RelacoesParametroTipoDoc(const QString& CodTdo, QVariant TLinhaTipoDocumento::*Coluna, bool Geral)
{
  const TLinhaTipoDocumento tipo = LinhaTipoDocumento(RelacoesColigada(), CodTdo);
  // A missing type and an empty flag both count as following the general parameters. With the flag
  // at 0 the type's column decides alone: 1 gives true, while 0 or null gives false whatever Geral
  // says.
  if (!tipo.Existe || tipo.UsarParametrosGerais.isNull() || tipo.UsarParametrosGerais.toInt() == 1)
    return Geral;
  return (tipo.*Coluna).toInt() == 1;
}

bool RelacoesTipo7ou8(const char* Coluna, int IdLan)
{
  if (!PlenorbQX()->IsPortugal())
    return false;
  // The column name is put into the text because a placeholder can only stand for a value; Coluna
  // therefore has to be a fixed name from the code, never user input.
  return ExistsSQL(QStringLiteral("SELECT 1 FROM FRELLAN WHERE CODCOLIGADA = :1 AND %1 = :2 AND TIPOREL IN (7, 8)")
                       .arg(QLatin1String(Coluna)),
                   {RelacoesColigada(), IdLan});
}

}  // namespace

bool ExisteRelacaoLan(int IdLan, int IdLanRel, int TipoRel1, int TipoRel2)
{
  if (IdLan < 1 && IdLanRel < 1)
    return false;
  QString sql = QStringLiteral("SELECT COUNT(*) FROM FRELLAN WHERE CODCOLIGADA = :1");
  QVariantList valores{RelacoesColigada()};
  // The value is appended before the text is built, so the list's new size is the number of its
  // placeholder. With the company at :1, IdLan 7, no IdLanRel and types 2 and 22, the conditions
  // become IDLAN = :2 AND (TIPOREL = :3 OR TIPOREL = :4).
  const auto condicao = [&](const QString& Texto, const QVariant& Valor) {
    valores << Valor;
    sql += Texto.arg(valores.size());
  };
  if (IdLan >= 1)
    condicao(QStringLiteral(" AND IDLAN = :%1"), IdLan);
  if (IdLanRel >= 1)
    condicao(QStringLiteral(" AND IDLANREL = :%1"), IdLanRel);
  // The bracket opens in one piece and closes in the next; without it the OR would let rows of the
  // second type through for other companies and entries.
  if (TipoRel2 != 0) {
    condicao(QStringLiteral(" AND (TIPOREL = :%1"), TipoRel1);
    condicao(QStringLiteral(" OR TIPOREL = :%1)"), TipoRel2);
  } else {
    condicao(QStringLiteral(" AND TIPOREL = :%1"), TipoRel1);
  }
  return ExecSQLValor(sql, valores, 0).toInt() > 0;
}

bool ExisteRelacaoLanEmQualquerLado(int IdLan, int TipoRel1, int TipoRel2)
{
  if (IdLan < 1)
    return false;
  // The entry is bound twice because each side has its own numbered placeholder. Unlike in
  // ExisteRelacaoLan, a TipoRel2 of 0 is not skipped here but compared as a type.
  return ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FRELLAN WHERE CODCOLIGADA = :1 AND (IDLAN = :2 OR IDLANREL "
                                     "= :3) AND (TIPOREL = :4 OR TIPOREL = :5)"),
                      {RelacoesColigada(), IdLan, IdLan, TipoRel1, TipoRel2}, 0)
             .toInt() > 0;
}

bool LanTemRelacaoTipo11(int IdLan) { return ExisteRelacaoLan(0, IdLan, 11, 0); }

bool LanPermiteBaixa(bool ComoOrigem, bool ComoRelacionado, int IdLan, int QtdComoOrigem, int QtdComoRelacionado)
{
  // One unknown count is enough to send both sides to the database; the count that is known is
  // then ignored, so the two sides come from the same source.
  if (QtdComoOrigem == -1 || QtdComoRelacionado == -1) {
    const bool r = ComoOrigem && ExisteRelacaoLan(IdLan, 0, 2, 22);
    return ComoRelacionado ? r || ExisteRelacaoLan(0, IdLan, 2, 22) : r;
  }
  const bool r = ComoOrigem && QtdComoOrigem > 0;
  return ComoRelacionado ? r || QtdComoRelacionado > 0 : r;
}

bool LanTemRelacaoTipo7ou8(int IdLan) { return RelacoesTipo7ou8("IDLAN", IdLan); }

bool LanRelacionadoTipo7ou8(int IdLan) { return RelacoesTipo7ou8("IDLANREL", IdLan); }

bool LanTemRepasse(TDataSet* Lancamento)
{
  return ExecSQLValor(QStringLiteral("SELECT IDLANREPASSE FROM FREPASSE WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                      {RelacoesColigada(), Lancamento->FieldByName(QStringLiteral("IDLAN"))->AsInteger()}, 0)
             .toInt() != 0;
}

bool LanTemEmprestimo(int Coligada, int IdLan)
{
  return ExecSQLValor(QStringLiteral("SELECT IDEMPRESTIMO FROM FEMPRESTIMOREL WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                      {Coligada, IdLan}, 0)
             .toInt() != 0;
}

namespace {
// This order is a contract: LinhaTipoDocumento reads the values by position, and rows handed to
// GuardaTipoDocumento must follow it. A new column needs a member in TLinhaTipoDocumento, its
// position and the size check changed together.
const char* const kColunasTipoDocumento[] = {"EDEVOLUCAO", "USARPARAMETROSGERAIS", "PAGREC",           "CODCOLCFO",
                                             "CODCFO",     "GERAREXTCOMPNABAIXA",  "NAOCONTABILIZABX0"};
// the document type's own read, over the same columns a joined read gives
const QString kLinhaTipoDocumento = [] {
  QStringList c;
  for (const char* n : kColunasTipoDocumento)
    c << QLatin1String(n);
  return QStringLiteral("SELECT %1 FROM FTDO WHERE CODCOLIGADA = :1 AND CODTDO = :2").arg(c.join(QStringLiteral(", ")));
}();
}  // namespace

QString ColunasTipoDocumento(const QString& Alias)
{
  QStringList c;
  // Alias T gives T.PAGREC AS T_PAGREC, which keeps these names apart from the same columns of the
  // other joined tables.
  for (const char* n : kColunasTipoDocumento)
    c << QStringLiteral("%1.%2 AS %1_%2").arg(Alias, QLatin1String(n));
  return c.join(QStringLiteral(", "));
}

void GuardaTipoDocumento(int Coligada, const QString& CodTdo, const QVariantList& Linha)
{
  // The SQL text and the values, in the same types, must match those LinhaTipoDocumento passes, so
  // that the stored row answers its read.
  GuardaLinhaDaOperacao(kLinhaTipoDocumento, {QVariant(Coligada), QVariant(CodTdo)}, Linha);
}

TLinhaTipoDocumento LinhaTipoDocumento(int Coligada, const QString& CodTdo)
{
  const QVariantList linha = LinhaDaOperacao(kLinhaTipoDocumento, {QVariant(Coligada), QVariant(CodTdo)});
  TLinhaTipoDocumento t;
  // An empty row means the type was not found; the default record goes back with Existe false and
  // null values.
  if (linha.size() < 7)
    return t;
  t.Existe = true;
  t.EDevolucao = linha.at(0);
  t.UsarParametrosGerais = linha.at(1);
  t.PagRec = linha.at(2);
  t.CodColCfo = linha.at(3);
  t.CodCfo = linha.at(4);
  t.GerarExtCompNaBaixa = linha.at(5);
  t.NaoContabilizaBx0 = linha.at(6);
  return t;
}

void DadosTipoDocumento(const QString& CodTdo, TClientDataSet* Cache, int& EDevolucao, int& Zero,
                        bool& UsaParametrosGerais)
{
  // The results are cleared first, so the early return for an unknown type leaves 0 and false
  // rather than what the caller had in them.
  EDevolucao = 0;
  Zero = 0;
  UsaParametrosGerais = false;
  // The search goes by CODTDO alone, so the copy has to belong to the company in question. Locate
  // also moves the copy's current row when it finds the type.
  if (Cache && Cache->Active() && Cache->Locate(QStringLiteral("CODTDO"), CodTdo)) {
    EDevolucao = Cache->FieldByName(QStringLiteral("EDEVOLUCAO"))->AsInteger();
    UsaParametrosGerais = Cache->FieldByName(QStringLiteral("USARPARAMETROSGERAIS"))->AsInteger() != 0;
    return;
  }
  const TLinhaTipoDocumento tipo = LinhaTipoDocumento(RelacoesColigada(), CodTdo);
  if (!tipo.Existe)
    return;
  EDevolucao = tipo.EDevolucao.toInt();
  // A null flag becomes false here, whereas RelacoesParametroTipoDoc takes null as following the
  // general parameters.
  UsaParametrosGerais = tipo.UsarParametrosGerais.toInt() != 0;
}

int TipoDocEDevolucao(const QString& CodTdo, TClientDataSet* Cache)
{
  int eDevolucao = 0, zero = 0;
  bool gerais = false;
  DadosTipoDocumento(CodTdo, Cache, eDevolucao, zero, gerais);
  return eDevolucao;
}

bool GeraExtratoCompensadoNaBaixa(const QString& CodTdo)
{
  return RelacoesParametroTipoDoc(CodTdo, &TLinhaTipoDocumento::GerarExtCompNaBaixa,
                                  ParametrosPecuno()->GerarBxCompExt);
}

bool NaoContabilizaBaixaZero(const QString& CodTdo)
{
  return RelacoesParametroTipoDoc(CodTdo, &TLinhaTipoDocumento::NaoContabilizaBx0, ParametrosPecuno()->NaoContBxZero);
}

bool ParametroPagRec(int PagRec)
{
  // Any value other than 1 takes the payables setting, 0 included.
  return PagRec == 1 ? ParametrosPecuno()->DesvinculaBxCompReceber : ParametrosPecuno()->DesvinculaBxComp;
}

bool ParametroPagRecNegado(int PagRec) { return !ParametroPagRec(PagRec); }

// Moving from 3 to 1 looks for one entry with PAGREC 2 and refuses if it exists; moving to 2 looks
// for PAGREC 1. The search covers the entries of every company, since it filters only by the
// customer/supplier's own key.
bool PermiteMudarClasseCliFor(int CodColCfo, int NovaClasse, int ClasseAtual, const QString& CodCfo)
{
  // Keeping the class, widening it to 3 or giving a value outside 1 to 3 cannot strand entries of
  // the other side by this rule, so these cases pass without a query.
  if (NovaClasse == ClasseAtual || NovaClasse == 3 || (NovaClasse != 1 && NovaClasse != 2))
    return true;
  TDatabase* db = PlenorbQX()->Database;
  ResolveDatabase(db);
  if (!ExisteTabela(db, QStringLiteral("FLAN")))
    return true;
  // a customer may have no payables, a supplier no receivables
  return !ExistsSQL(QStringLiteral("SELECT 1 FROM FLAN WHERE CODCOLCFO = :1 AND CODCFO = :2 AND PAGREC = :3"),
                    {CodColCfo, CodCfo, NovaClasse == 1 ? 2 : 1});
}
