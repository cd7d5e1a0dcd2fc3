/*
 * Links a customer/supplier to the products whose classification column holds a given value, or
 * removes those links, with set-based SQL over TPRD. Both operations first validate the column
 * name, then check the arguments and the FCFO row, and only then write inside a transaction. Two
 * free functions forward to them with the connection text. IncluiCfoProduto is separate: it adds
 * one link through the data sets of an open product module instead of by SQL.
 */
#include "MDPrdCfoClassif.h"
#include "MDdmProduto.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"

namespace {

// The classification column as the statements name it; anything else is refused.
QString ColunaClassificacao(const QString& Coluna)
{
  // Case and outer spaces are forgiven: " codtb2fat " is returned as "CODTB2FAT", while
  // "CODTB6FAT" raises.
  const QString c = Coluna.trimmed().toUpper();
  for (int n = 1; n <= 5; ++n)
    if (c == QStringLiteral("CODTB%1FAT").arg(n))
      return c;
  throw Exception(QStringLiteral("Coluna de classificação inválida: ") + Coluna);
}

// The checks of both operations; the database of the work.
TDatabase* PreparaCfoClassif(int CodColCfo, const QString& Valor, const QString& CodCfo)
{
  if (CodCfo.trimmed().isEmpty())
    throw Exception(QStringLiteral("Informe o código do Cliente/Fornecedor!"));
  if (Valor.trimmed().isEmpty())
    throw Exception(QStringLiteral("Informe o valor da tabela de classificação!"));
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // The pair of company and code must exist in FCFO, so a code registered under another company is
  // refused.
  if (!ExistsSQLDB(db, QStringLiteral("SELECT 1 FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                   {CodColCfo, CodCfo}))
    throw Exception(QStringLiteral("Cliente/Fornecedor não cadastrado."));
  return db;
}

// Joins a transaction that is already open, leaving its commit or rollback to whoever started it.
// Otherwise it opens its own, commits after Trabalho, and on an error rolls back and raises the
// same error again.
template <class F> void EmTransacaoCfoClassif(TDatabase* Db, F Trabalho)
{
  if (Db->InTransaction()) {
    Trabalho();
    return;
  }
  Db->StartTransaction();
  try {
    Trabalho();
    Db->Commit();
  } catch (...) {
    Db->Rollback();
    throw;
  }
}

}  // namespace

void TPrdCfoClassificacao::AplicarCFOTabelaClassificacao(const QString&, int, int CodColCfo, const QString& Valor,
                                                         const QString& Coluna, const QString& CodCfo)
{
  // A column name cannot be passed as an SQL parameter and goes into the text by arg, so it must
  // come from ColunaClassificacao. The values travel as parameters.
  const QString coluna = ColunaClassificacao(Coluna);
  TDatabase* db = PreparaCfoClassif(CodColCfo, Valor, CodCfo);
  EmTransacaoCfoClassif(db, [&] {
    // NOT EXISTS skips products that already have the link, so repeating the call adds no
    // duplicates. The company and code appear twice in the parameters, for the inserted row (:1,
    // :2) and for this test (:5, :6).
    ExecSQLCommandDB(db,
                     QStringLiteral("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, ATIVO) SELECT "
                                    "P.CODCOLIGADA, P.IDPRD, :1, :2, 1 FROM TPRD P WHERE P.CODCOLIGADA = :3 AND P.%1 "
                                    "= :4 AND NOT EXISTS (SELECT 1 FROM TPRDCFO C WHERE C.CODCOLIGADA = "
                                    "P.CODCOLIGADA AND C.IDPRD = P.IDPRD AND C.CODCOLCFO = :5 AND C.CODCFO = :6)")
                         .arg(coluna),
                     {CodColCfo, CodCfo, CurrentCodColigada(), Valor, CodColCfo, CodCfo});
  });
}

void TPrdCfoClassificacao::ExcluirCFOTabelaClassificacao(const QString&, int, int CodColCfo, const QString& Valor,
                                                         const QString& Coluna, const QString& CodCfo)
{
  const QString coluna = ColunaClassificacao(Coluna);
  TDatabase* db = PreparaCfoClassif(CodColCfo, Valor, CodCfo);
  EmTransacaoCfoClassif(db, [&] {
    // the rows that hang off the customer/supplier row go first
    for (const char* tabela : {"TPRDCFOHIST", "TPRDCFOCOMPL", "TPRDCFO"})
      ExecSQLCommandDB(db,
                       QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND CODCOLCFO = :2 AND CODCFO = :3 AND "
                                      "IDPRD IN (SELECT P.IDPRD FROM TPRD P WHERE P.CODCOLIGADA = :4 AND P.%2 = :5)")
                           .arg(QLatin1String(tabela), coluna),
                       {CurrentCodColigada(), CodColCfo, CodCfo, CurrentCodColigada(), Valor});
  });
}

// The connection text only satisfies the signature: the method ignores it and Flag.
void AplicaCfoTabelaClassificacao(int Flag, int CodColCfo, const QString& Valor, const QString& Coluna,
                                  const QString& CodCfo)
{
  TPrdCfoClassificacao::AplicarCFOTabelaClassificacao(BuildConnectionString(nullptr), Flag, CodColCfo, Valor, Coluna,
                                                      CodCfo);
}

void ExcluiCfoTabelaClassificacao(int Flag, int CodColCfo, const QString& Valor, const QString& Coluna,
                                  const QString& CodCfo)
{
  TPrdCfoClassificacao::ExcluirCFOTabelaClassificacao(BuildConnectionString(nullptr), Flag, CodColCfo, Valor, Coluna,
                                                      CodCfo);
}

void IncluiCfoProduto(TdmProduto* Modulo, int CodColCfo, const QString& CodCfo)
{
  TDataSet* cfo = Modulo->qPrdCfo;
  TDataSet* prd = Modulo->qPrd;
  if (!cfo->Active())
    cfo->Open();
  // A row still being edited is posted first, because Locate and Append both leave the current
  // row.
  if (cfo->State() == dsEdit || cfo->State() == dsInsert)
    cfo->Post();
  // The order must match the field list given to Locate: product 15 of company 1 with supplier
  // "C001" of company 0 gives {1, 0, "C001", 15}.
  const QVariantList chave{prd->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), CodColCfo, CodCfo,
                           prd->FieldByName(QStringLiteral("IDPRD"))->AsInteger()};
  if (cfo->Locate(QStringLiteral("CODCOLIGADA;CODCOLCFO;CODCFO;IDPRD"), QVariant(chave)))
    return;
  cfo->Append();
  cfo->FieldByName(QStringLiteral("CODCOLCFO"))->SetAsInteger(CodColCfo);
  cfo->FieldByName(QStringLiteral("CODCFO"))->SetAsString(CodCfo);
  cfo->Post();
}
