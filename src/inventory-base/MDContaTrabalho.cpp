/*
 * Turns the items of a movement into TCTT rows, one for an item whose product has TIPOCONTA "T" in
 * TPRD. GeraLinhasContaTrabalho settles who owns the transaction and passes both datasets to
 * ContaTrabalhoInsereLinhas, which asks ProdutoContaTrabalho about each item before inserting. Mov
 * must already stand on the movement's header record, while the walk moves Itens and leaves it at
 * its end.
 */
#include "MDContaTrabalho.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"

bool ProdutoContaTrabalho(int IdPrd)
{
  QString hint;
  GetNoLockHint(hint);
  // The compare is exact, so a null or empty TIPOCONTA gives false and the item is passed over.
  return ExecSQLValor(QStringLiteral("SELECT TIPOCONTA FROM TPRD ") + hint +
                          QStringLiteral(" WHERE CODCOLIGADA = :1 AND IDPRD = :2"),
                      {PlenorbQX()->CodColigada, IdPrd}, QString())
             .toString() == QStringLiteral("T");
}

namespace {

void ContaTrabalhoInsereLinhas(TDataSet* Mov, TDataSet* Itens, int CodColCfo, int Modo, const QString& CodCfo)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const int decPeso = par ? par->NumDecPeso() : 2;
  const int decValores = par ? par->NumDecValores() : 2;
  const QVariant filial = Mov->FieldByName(QStringLiteral("CODFILIAL"))->AsVariant();
  const QVariant data = Mov->FieldByName(QStringLiteral("DATAEMISSAO"))->AsVariant();
  const QVariant serie = Mov->FieldByName(QStringLiteral("SERIE"))->AsVariant();
  const QVariant numero = Mov->FieldByName(QStringLiteral("NUMEROMOV"))->AsVariant();
  for (Itens->First(); !Itens->Eof(); Itens->Next()) {
    const int idPrd = Itens->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
    if (!ProdutoContaTrabalho(idPrd))
      continue;
    const double quantidade = Itens->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat();
    const double pedido = Itens->FieldByName(QStringLiteral("QTDUNDPEDIDO"))->AsFloat();
    Currency entrada = ArredondaValorParametro(decPeso, quantidade);
    Currency producao;
    // With QUANTIDADE 10 and QTDUNDPEDIDO 4, Modo 2 stores entry 10 and production 4, Modo 1 entry
    // 4 and production 10, and another value entry 10 with production left at its initial zero.
    if (Modo == 2)
      producao = ArredondaValorParametro(decPeso, pedido);
    else if (Modo == 1) {
      entrada = ArredondaValorParametro(decPeso, pedido);
      producao = ArredondaValorParametro(decPeso, quantidade);
    }
    const Currency valor =
        ArredondaValorParametro(decValores, Itens->FieldByName(QStringLiteral("PRECOUNITARIO"))->AsFloat());
    // The list of values is positional: its 18 entries must keep the order of the placeholders.
    // VALORENTRADA takes the rounded unit price, not price times quantity.
    ExecSQLCommand(
        QStringLiteral(
            "INSERT INTO TCTT (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, CODFILIAL, DATAMOVIMENTO, IDMOVORI, "
            "NSEQITMMOVORI, SEQUENCIAL, SERIEMOVORI, NUMEROMOVORI, QUANTIDADEENTRADA, VALORENTRADA, FLAGORIGINAL, "
            "CODUSUARIO, QUANTIDADEPRODUCAO, QUANTIDADEPRODBX, TEMSOBRAQTDEPROD) VALUES (:CODCOLIGADA, :IDPRD, "
            ":CODCOLCFO, :CODCFO,:CODFILIAL, :DATAMOVIMENTO, :IDMOVORI, :NSEQITMMOVORI, :SEQUENCIAL, :SERIEMOVORI, "
            ":NUMEROMOVORI, :QUANTIDADEENTRADA, :VALORENTRADA, :FLAGORIGINAL, :CODUSUARIO, :QUANTIDADEPRODUCAO, "
            ":QUANTIDADEPRODBX, :TEMSOBRAQTDEPROD)"),
        {PlenorbQX()->CodColigada, idPrd, CodColCfo, CodCfo, filial, data,
         Itens->FieldByName(QStringLiteral("IDMOV"))->AsInteger(),
         Itens->FieldByName(QStringLiteral("NSEQITMMOV"))->AsInteger(), 1, serie, numero, QVariant::fromValue(entrada),
         QVariant::fromValue(valor), 1, PlenorbQX()->CodUsuario, QVariant::fromValue(producao),
         QVariant::fromValue(Currency()), 0});
  }
}

}  // namespace

void GeraLinhasContaTrabalho(TDataSet* Mov, TDataSet* Itens, int CodColCfo, int Modo, const QString& CodCfo)
{
  TDatabase* db = DefaultConnection();
  if (!db || db->InTransaction()) {
    // the caller's transaction takes the rows back on failure
    ContaTrabalhoInsereLinhas(Mov, Itens, CodColCfo, Modo, CodCfo);
    return;
  }
  // No transaction is open here, so this method opens its own; a failing insert undoes the earlier
  // rows, and the rethrow lets the caller know.
  db->StartTransaction();
  try {
    ContaTrabalhoInsereLinhas(Mov, Itens, CodColCfo, Modo, CodCfo);
    db->Commit();
  } catch (...) {
    db->Rollback();
    throw;
  }
}
