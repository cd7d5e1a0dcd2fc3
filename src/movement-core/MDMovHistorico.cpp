#include "MDMovHistorico.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDLookup.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"

namespace {

const QString kHistLongo = QStringLiteral("HISTORICOLONGO");
const QString kHistCurto = QStringLiteral("HISTORICOCURTO");

int HistColigada() { return MdDadosApp()->GetCodColigada(); }

QString HistCorta(bool Longo, const QString& Texto) { return !Longo && Texto.size() >= 256 ? Texto.left(255) : Texto; }

// Writes a field the dataset has, also one read-only to the user.
void HistAtribui(TDataSet* D, const char* Campo, const QVariant& Valor)
{
  TField* f = D->FindField(QLatin1String(Campo));
  if (!f)
    return;
  const bool leitura = f->ReadOnly;
  f->ReadOnly = false;
  try {
    f->SetValue(Valor);
  } catch (...) {
    f->ReadOnly = leitura;
    throw;
  }
  f->ReadOnly = leitura;
}

}  // namespace

void InsereRelacMov(int IdMovOrigem, int IdMovDestino, const QString& TipoRelac, int IdProcesso)
{
  const int coligada = HistColigada();
  ExecSQLCommand(QStringLiteral("INSERT INTO TMOVRELAC (IDMOVORIGEM, CODCOLORIGEM, IDMOVDESTINO, CODCOLDESTINO, "
                                "TIPORELAC, IDPROCESSO) VALUES (:IDMOVORIGEM, :CODCOLORIGEM, :IDMOVDESTINO, "
                                ":CODCOLDESTINO, :TIPORELAC, :IDPROCESSO)"),
                 {IdMovOrigem, coligada, IdMovDestino, coligada, TipoRelac, IdProcesso});
}

void InsereRelacItmMov(int IdMovOrigem, int NSeqItmMovOrigem, int CodColOrigem, int IdMovDestino, int NSeqItmMovDestino,
                       int CodColDestino)
{
  ExecSQLCommand(QStringLiteral("INSERT INTO TITMMOVRELAC (IDMOVORIGEM,NSEQITMMOVORIGEM,CODCOLORIGEM,IDMOVDESTINO,"
                                "NSEQITMMOVDESTINO,CODCOLDESTINO) VALUES (:IDMOVORIGEM,:NSEQITMMOVORIGEM,:CODCOLORIGEM,"
                                ":IDMOVDESTINO,:NSEQITMMOVDESTINO,:CODCOLDESTINO)"),
                 {IdMovOrigem, NSeqItmMovOrigem, CodColOrigem, IdMovDestino, NSeqItmMovDestino, CodColDestino});
}

void AtualizaQuantidadeAReceber(int CodColigada, int IdMov, int NSeqItmMov, double Quantidade)
{
  ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET QUANTIDADEARECEBER = :Qtd WHERE (CODCOLIGADA = :CODCOLIGADA) AND "
                                "(IDMOV = :IDMOV) AND (NSEQITMMOV = :NSEQITMMOV)"),
                 {Quantidade, CodColigada, IdMov, NSeqItmMov});
}

void InicializaFlagRefaturamento(TDataSet* Itens)
{
  HistAtribui(Itens, "CODCOLIGADA", HistColigada());
  HistAtribui(Itens, "FLAGREFATURAMENTO", 0);
}

QString CampoHistoricoTmv(const TTMV* Tmv)
{
  const TTMVItem* tipo = Tmv ? Tmv->ProcuraCampo(QStringLiteral("TIPOHISTORICO")) : nullptr;
  return tipo && !tipo->Nulo() && tipo->GetAsInteger() == 1 ? kHistLongo : kHistCurto;
}

bool HistoricoLongoMov(int IdMov)
{
  const QVariant tipo = ExecSQLValor(QStringLiteral("SELECT T.TIPOHISTORICO FROM TTMV T (NOLOCK) , TMOV M (NOLOCK) "
                                                    " WHERE (T.CODTMV = M.CODTMV) AND (T.CODCOLIGADA = M.CODCOLIGADA) "
                                                    "AND  (M.CODCOLIGADA = :CODCOLIGADA) AND (M.IDMOV = :IDMOV)"),
                                     {HistColigada(), IdMov}, QVariant());
  return !tipo.isNull() && tipo.toInt() == 1;
}

QString CampoHistoricoMov(int IdMov) { return HistoricoLongoMov(IdMov) ? kHistLongo : kHistCurto; }

QString LeHistoricoMov(int IdMov)
{
  const QVariant v =
      BuscaValor(QStringLiteral("SELECT * FROM TMOVHISTORICO (NOLOCK)  WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = "
                                ":IDMOV"),
                 CampoHistoricoMov(IdMov), {HistColigada(), IdMov});
  return v.isNull() ? QString() : v.toString();
}

QString AjustaTamanhoHistorico(int IdMov, const QString& Texto)
{
  // the type is read only when the text is too long for the short column
  return Texto.size() >= 256 ? HistCorta(HistoricoLongoMov(IdMov), Texto) : Texto;
}

QString AjustaTamanhoHistorico(const TTMV* Tmv, const QString& Texto)
{
  return HistCorta(CampoHistoricoTmv(Tmv) == kHistLongo, Texto);
}

void GravaTextoHistoricoMov(int CodColigada, int IdMov, const QString& Coluna, const QString& Texto)
{
  // the column is one of the two names, never a caller's text
  if (Coluna != kHistLongo && Coluna != kHistCurto)
    throw Exception(QStringLiteral("Coluna de histórico inválida: \"%1\".").arg(Coluna));
  const QVariantList chave{CodColigada, IdMov};
  const bool existe =
      !BuscaValor(QStringLiteral("SELECT IDMOV FROM TMOVHISTORICO (NOLOCK)  WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                 "IDMOV=:IDMOV"),
                  QStringLiteral("IDMOV"), chave)
           .isNull();
  const bool vazio = Texto.trimmed().isEmpty();
  if (existe && !vazio)
    ExecSQLCommand(QStringLiteral("UPDATE TMOVHISTORICO SET ") + Coluna +
                       QStringLiteral(" = :HISTORICO WHERE CODCOLIGADA=:CODCOLIGADA AND IDMOV=:IDMOV"),
                   {Texto, CodColigada, IdMov});
  else if (existe)
    ExecSQLCommand(QStringLiteral("DELETE FROM TMOVHISTORICO WHERE CODCOLIGADA=:CODCOLIGADA AND IDMOV=:IDMOV"), chave);
  else if (!vazio)
    ExecSQLCommand(QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, ") + Coluna +
                       QStringLiteral(") VALUES (:CODCOLIGADA, :IDMOV, :HISTORICO)"),
                   {CodColigada, IdMov, Texto});
}

bool GravaHistoricoMov(int CodColigada, int IdMov, const QString& Historico, const QString& Motivo)
{
  bool gravou = true;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // inside a transaction the failed history is undone alone, so that the transaction
  // goes on
  const bool marca = db->InTransaction();
  if (marca)
    db->Execute(QStringLiteral("SAVEPOINT QXHISTORICOMOV"), {});
  try {
    const QString texto = AjustaTamanhoHistorico(IdMov, Historico);
    GravaTextoHistoricoMov(CodColigada, IdMov, CampoHistoricoMov(IdMov), texto);
    if (marca)
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXHISTORICOMOV"), {});
  } catch (const Exception&) {
    gravou = false;
    if (marca && db->InTransaction()) {
      db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXHISTORICOMOV"), {});
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXHISTORICOMOV"), {});
    }
  }
  const QVariantList chave{CodColigada, IdMov};
  if (ExistsSQL(QStringLiteral("SELECT * FROM TMOVFISCAL (NOLOCK)  WHERE CODCOLIGADA = :CODCOLIGADA AND  IDMOV = "
                               ":IDMOV"),
                chave))
    ExecSQLCommand(QStringLiteral("UPDATE TMOVFISCAL SET MOTIVOCANCELAMENTO = :HISTORICO WHERE "
                                  "CODCOLIGADA=:CODCOLIGADA AND IDMOV=:IDMOV"),
                   {Motivo, CodColigada, IdMov});
  else
    ExecSQLCommand(QStringLiteral("INSERT INTO TMOVFISCAL (CODCOLIGADA, IDMOV, MOTIVOCANCELAMENTO) VALUES "
                                  "(:CODCOLIGADA, :IDMOV, :HISTORICO)"),
                   {CodColigada, IdMov, Motivo});
  return gravou;
}
