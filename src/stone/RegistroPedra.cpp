#include "RegistroPedra.h"
#include "Cavaletes.h"
#include "QXSBDE.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/StoredProcRegistry.h"
#include "CaixasRecortados.h"
#include "InsereCustom.h"
#include "Revisao.h"
#include "SubItens.h"
#include "LotesCustom.h"
#include "LotesDesvinculados.h"
#include "mLotesCustom.h"
#include "vEstoqueCustom.h"
#include "MultiplosReg.h"
#include "VincMov.h"
#include "BaixaResiduo.h"
#include "BlocosApp.h"
#include "BlocosRastreabilidade.h"
#include "vInventarioChapas.h"
#include "dLotesCustom.h"
#include "MudaProduto.h"

namespace {

QVariant Argumento(const QList<TSqlValue>& Params, int Indice)
{
  return Indice < Params.size() ? Params.at(Indice).Value : QVariant();
}

// sp_atualizamedidas lote, coligada, nova líquida, bruta e líquida gravadas: a corrected
// measure moves no stock; the residue write-off settles the difference.
void AtualizaMedidas(TDatabase&, const QString&, QList<TSqlValue>& Params)
{
  if (Params.size() != 5)
    throw EDatabaseError(QStringLiteral("sp_atualizamedidas espera 5 argumentos"));
}

// SP_ATUALIZACAVALETES coligada, cavalete: the rack's count, square metres and weights from
// its slabs.
void AtualizaCavaletes(TDatabase& Db, const QString&, QList<TSqlValue>& Params)
{
  const QVariant coligada = Argumento(Params, 0), cavalete = Argumento(Params, 1);
  if (cavalete.toString().trimmed().isEmpty())
    return;
  const QString soma = QStringLiteral("(SELECT %1 FROM ZLOTEPRDCOMPL WHERE CODCOLIGADA = ? AND CODCAVALETE = ?)");
  const QString sql = QStringLiteral(
                          "UPDATE ZCAVALETE SET QTDEMAXLOTES = %1, TOTALM2 = %2, PESOBRUTO = %3, "
                          "PESOLIQUIDO = %4 WHERE CODCOLIGADA = ? AND CODCAVALETE = ?")
                          .arg(soma.arg(QStringLiteral("COUNT(IDLOTE)")),
                               soma.arg(QStringLiteral("ISNULL(ROUND(SUM(QUANTIDADELIQUIDA), 3), 0)")),
                               soma.arg(QStringLiteral("ISNULL(SUM(PESOBRUTO), 0)")),
                               soma.arg(QStringLiteral("ISNULL(SUM(PESOLIQUIDO), 0)")));
  QList<TSqlValue> valores;
  for (int i = 0; i < 5; ++i)
    valores << TSqlValue{coligada, ftInteger} << TSqlValue{cavalete, ftString};
  Db.Execute(sql, valores);
}

// RetPathFoto5 lote [, pasta]: the lot's photo folder in the second argument.
void PathFoto(TDatabase&, const QString&, QList<TSqlValue>& Params)
{
  const QString pasta = RetPathFoto5(Argumento(Params, 0).toInt());
  while (Params.size() < 2)
    Params << TSqlValue{};
  Params[1] = TSqlValue{pasta, ftString};
}

// RETNUMBLOCO número no fornecedor, coligada, material, @NUMERO: the lot number in the
// fourth argument.
void NumeroBloco(TDatabase&, const QString&, QList<TSqlValue>& Params)
{
  const QString numero =
      RetNumBloco(Argumento(Params, 0).toString(), Argumento(Params, 1).toInt(), Argumento(Params, 2).toString());
  while (Params.size() < 4)
    Params << TSqlValue{};
  Params[3] = TSqlValue{numero, ftString};
}

// sp_apagalotes coligada, lote: the lot with every row that hangs on it; its log rows stay.
void ApagaLotes(TDatabase& Db, const QString&, QList<TSqlValue>& Params)
{
  const QVariant coligada = Argumento(Params, 0), lote = Argumento(Params, 1);
  QStringList tabelas{QStringLiteral("TLOTEPRDCOMPL"), QStringLiteral("TLOTEPRDLOC")};
  if (ExisteTabela(&Db, QStringLiteral("TRELSLDLOTE")))
    tabelas << QStringLiteral("TRELSLDLOTE");
  tabelas << QStringLiteral("ZTEMPLOTE") << QStringLiteral("ZLOTEPRDCOMPL") << QStringLiteral("ZFOTOLOTEPRD")
          << QStringLiteral("ZDEFEITOS") << QStringLiteral("ZLOTEPRDAUX") << QStringLiteral("ZCOMPOSICAOCUSTO")
          << QStringLiteral("TLOTEPRD");
  for (const QString& t : tabelas)
    Db.Execute(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = ? AND IDLOTE = ?").arg(t),
               {TSqlValue{coligada, ftInteger}, TSqlValue{lote, ftInteger}});
}

// SP_GERAREMESSA coligada, usuário, lote: the remittance of a block waits for its movement
// type; until then it refuses and writes nothing.
void GeraRemessa(TDatabase&, const QString&, QList<TSqlValue>&)
{
  throw Exception(QStringLiteral("A geração de simples remessa de blocos não está disponível nesta instalação."));
}

}  // namespace

void RegistraPedra()
{
  RegisterModuleCreator(QStringLiteral("TdmLotesCustom"), [](QObject* Owner) { return new TdmLotesCustom(Owner); });
  RegisterStoredProc(QStringLiteral("sp_atualizamedidas"), AtualizaMedidas);
  RegisterStoredProc(QStringLiteral("SP_ATUALIZACAVALETES"), AtualizaCavaletes);
  RegisterStoredProc(QStringLiteral("RetPathFoto5"), PathFoto);
  RegisterStoredProc(QStringLiteral("RETNUMBLOCO"), NumeroBloco);
  RegisterStoredProc(QStringLiteral("sp_apagalotes"), ApagaLotes);
  RegisterStoredProc(QStringLiteral("SP_GERAREMESSA"), GeraRemessa);
  RegistraLotesCustom();
  RegistraLotesDesvinculados();
  RegistraCaixasRecortados();
  RegistraSubItens();
  RegistraRevisao();
  RegistraEstoqueCustom();
  RegistraCavaletes();
  RegistraDetalheLotes();
  RegistraMudaProduto();
  RegistraMultiplosReg();
  RegistraVincMov();
  RegistraBaixaResiduo();
  RegistraBlocosApp();
  RegistraInventarioChapas();
  RegistraRastreabilidade();
}
