/*
 * Reads and writes the database rows that accompany a movement: relations, an item's quantity to
 * receive, the history text and the cancellation motive. The movement's type decides which of two
 * history columns holds the text. Both GravaHistoricoMov overloads meet in HistGravaComMotivo,
 * which writes the history first and the motive second. One overload looks up the column and the
 * existing rows as it goes; the other takes them from LeHistoricoParaGravar, which must therefore
 * run before it. The type and the stored text are read for the session's current company, while
 * the history and motive rows are written for the company passed in.
 */
#include "MDMovHistorico.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDLookup.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "QXSLeituras.h"
#include "db/DbValues.h"
#include <functional>
#include <optional>

namespace {

// HistValidaColuna compares against these two names, and the SQL is built by joining one of them
// into the statement.
const QString kHistLongo = QStringLiteral("HISTORICOLONGO");
const QString kHistCurto = QStringLiteral("HISTORICOCURTO");

int HistColigada() { return MdDadosApp()->GetCodColigada(); }

// The cut starts at 256 characters: a text of 255 passes whole, one of 256 loses its last
// character, and a long column takes any length.
QString HistCorta(bool Longo, const QString& Texto) { return !Longo && Texto.size() >= 256 ? Texto.left(255) : Texto; }

// Writes a field the dataset has, also one read-only to the user.
void HistAtribui(TDataSet* D, const char* Campo, const QVariant& Valor)
{
  TField* f = D->FindField(QLatin1String(Campo));
  if (!f)
    return;
  // The read-only flag is lifted just for this assignment and put back on both paths, so a value
  // the field rejects does not leave it editable.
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
  // Both values go through HistAtribui, so a dataset lacking one of the fields is accepted and the
  // other is still set.
  HistAtribui(Itens, "CODCOLIGADA", HistColigada());
  HistAtribui(Itens, "FLAGREFATURAMENTO", 0);
}

QString CampoHistoricoTmv(const TTMV* Tmv)
{
  // A missing type, a missing field, a null value and any number other than 1 all lead to the
  // short column.
  const TTMVItem* tipo = Tmv ? Tmv->ProcuraCampo(QStringLiteral("TIPOHISTORICO")) : nullptr;
  return tipo && !tipo->Nulo() && tipo->GetAsInteger() == 1 ? kHistLongo : kHistCurto;
}

bool HistoricoLongoMov(int IdMov)
{
  // The type is reached through the movement's own CODTMV. Without such a movement the default is
  // a null value, which the test below reads as not long.
  const QVariant tipo = ExecSQLValor(QStringLiteral("SELECT T.TIPOHISTORICO FROM TTMV T (NOLOCK) , TMOV M (NOLOCK) "
                                                    " WHERE (T.CODTMV = M.CODTMV) AND (T.CODCOLIGADA = M.CODCOLIGADA) "
                                                    "AND  (M.CODCOLIGADA = :CODCOLIGADA) AND (M.IDMOV = :IDMOV)"),
                                     {HistColigada(), IdMov}, QVariant());
  return !tipo.isNull() && tipo.toInt() == 1;
}

QString CampoHistoricoMov(int IdMov) { return HistoricoLongoMov(IdMov) ? kHistLongo : kHistCurto; }

QString LeHistoricoMov(int IdMov)
{
  // The whole row is selected because the column to take from it depends on the type, which
  // CampoHistoricoMov reads with a query of its own.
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
  // The type is already in memory here, so it is consulted whatever the length of the text, unlike
  // in the overload by movement id.
  return HistCorta(CampoHistoricoTmv(Tmv) == kHistLongo, Texto);
}

namespace {

// The history text written into Coluna; Existe: whether the movement has a history row.
void HistGrava(int CodColigada, int IdMov, const QString& Coluna, const QString& Texto, bool Existe)
{
  const QVariantList chave{CodColigada, IdMov};
  const bool vazio = Texto.trimmed().isEmpty();
  // Four cases: row and text update, row and blank text delete, no row and text insert, no row and
  // blank text do nothing. The update touches only Coluna and leaves the other history column as
  // it is, while the delete takes the whole row with both. A text of spaces counts as blank, but a
  // text that is kept is written untrimmed.
  if (Existe && !vazio)
    ExecSQLCommand(QStringLiteral("UPDATE TMOVHISTORICO SET ") + Coluna +
                       QStringLiteral(" = :HISTORICO WHERE CODCOLIGADA=:CODCOLIGADA AND IDMOV=:IDMOV"),
                   {Texto, CodColigada, IdMov});
  else if (Existe)
    ExecSQLCommand(QStringLiteral("DELETE FROM TMOVHISTORICO WHERE CODCOLIGADA=:CODCOLIGADA AND IDMOV=:IDMOV"), chave);
  else if (!vazio)
    ExecSQLCommand(QStringLiteral("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, ") + Coluna +
                       QStringLiteral(") VALUES (:CODCOLIGADA, :IDMOV, :HISTORICO)"),
                   {CodColigada, IdMov, Texto});
}

// Must run before HistGrava, which joins the column name into its SQL, where a bound parameter
// cannot stand for a column.
void HistValidaColuna(const QString& Coluna)
{
  // the column is one of the two names, never a caller's text
  if (Coluna != kHistLongo && Coluna != kHistCurto)
    throw Exception(QStringLiteral("Coluna de histórico inválida: \"%1\".").arg(Coluna));
}

bool HistExiste(int CodColigada, int IdMov)
{
  // IDMOV is part of the search key, so a row that is found gives a value that is not null; null
  // can only mean no row.
  return !BuscaValor(QStringLiteral("SELECT IDMOV FROM TMOVHISTORICO (NOLOCK)  WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                    "IDMOV=:IDMOV"),
                     QStringLiteral("IDMOV"), {CodColigada, IdMov})
              .isNull();
}

// The history written in its own mark inside a transaction (a failure undone alone, answered
// false), then the motive. Texto: the history as its column takes it, made once the mark is set;
// Existe and Fiscal: whether the rows are there, asked at their turn when not known.
bool HistGravaComMotivo(int CodColigada, int IdMov, const std::function<QString()>& Texto, const QString& Coluna,
                        const std::optional<bool>& Existe, const std::optional<bool>& Fiscal, const QString& Motivo)
{
  bool gravou = true;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // inside a transaction the failed history is undone alone, so that the transaction
  // goes on
  const bool marca = db->InTransaction();
  // Without an open transaction there is nothing to mark, and a failed history statement is simply
  // reported through the result.
  if (marca)
    db->Execute(QStringLiteral("SAVEPOINT QXHISTORICOMOV"), {});
  try {
    // The text is made inside the try because making it may query the type; an error there also
    // counts as a failed history and does not stop the motive.
    const QString texto = Texto();
    // A null Coluna means the caller does not know the column, so the type is read now. A string
    // that is empty but not null is taken as given and refused by the validation.
    const QString coluna = Coluna.isNull() ? CampoHistoricoMov(IdMov) : Coluna;
    HistValidaColuna(coluna);
    HistGrava(CodColigada, IdMov, coluna, texto, Existe ? *Existe : HistExiste(CodColigada, IdMov));
    if (marca)
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXHISTORICOMOV"), {});
  } catch (const Exception&) {
    gravou = false;
    // The transaction is asked about again because the failure may have ended it, and the
    // savepoint with it.
    if (marca && db->InTransaction()) {
      // Rolling back to a savepoint leaves the savepoint itself in place, so it is released
      // afterwards to leave none behind in the caller's transaction.
      db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXHISTORICOMOV"), {});
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXHISTORICOMOV"), {});
    }
  }
  const QVariantList chave{CodColigada, IdMov};
  // This runs outside the try, after a good or a failed history alike, so its errors reach the
  // caller. A known Fiscal saves the query.
  const bool fiscal = Fiscal ? *Fiscal
                             : ExistsSQL(QStringLiteral("SELECT * FROM TMOVFISCAL (NOLOCK)  WHERE CODCOLIGADA = "
                                                        ":CODCOLIGADA AND  IDMOV = :IDMOV"),
                                         chave);
  if (fiscal)
    ExecSQLCommand(QStringLiteral("UPDATE TMOVFISCAL SET MOTIVOCANCELAMENTO = :HISTORICO WHERE "
                                  "CODCOLIGADA=:CODCOLIGADA AND IDMOV=:IDMOV"),
                   {Motivo, CodColigada, IdMov});
  else
    ExecSQLCommand(QStringLiteral("INSERT INTO TMOVFISCAL (CODCOLIGADA, IDMOV, MOTIVOCANCELAMENTO) VALUES "
                                  "(:CODCOLIGADA, :IDMOV, :HISTORICO)"),
                   {CodColigada, IdMov, Motivo});
  return gravou;
}

}  // namespace

void GravaTextoHistoricoMov(int CodColigada, int IdMov, const QString& Coluna, const QString& Texto)
{
  HistValidaColuna(Coluna);
  HistGrava(CodColigada, IdMov, Coluna, Texto, HistExiste(CodColigada, IdMov));
}

bool GravaHistoricoMov(int CodColigada, int IdMov, const QString& Historico, const QString& Motivo)
{
  // The null column and the two empty options make HistGravaComMotivo look everything up itself.
  // The lambda captures by reference, which holds because it is called before this function
  // returns.
  return HistGravaComMotivo(
      CodColigada, IdMov, [&] { return AjustaTamanhoHistorico(IdMov, Historico); }, QString(), std::nullopt,
      std::nullopt, Motivo);
}

THistoricoLido LeHistoricoParaGravar(int CodColigada, int IdMov)
{
  // the type and the stored text of the current company's movement, the rows of CodColigada's
  const int coligada = HistColigada();
  // The one-row table U on the left of the join yields a row even when the movement has no
  // history, so the type and the two flags still arrive. The parameters are positional: the
  // current company serves the type and the text, CodColigada the two EXISTS tests.
  const QList<QVariantList> linhas = SelectSQLRowsDB(
      nullptr,
      QStringLiteral("SELECT (SELECT T.TIPOHISTORICO FROM TTMV T, TMOV M WHERE T.CODTMV = M.CODTMV AND T.CODCOLIGADA = "
                     "M.CODCOLIGADA AND M.CODCOLIGADA = :1 AND M.IDMOV = :2) AS TIPOHISTORICO, H.HISTORICOCURTO, "
                     "H.HISTORICOLONGO, CASE WHEN EXISTS (SELECT 1 FROM TMOVHISTORICO E WHERE E.CODCOLIGADA = :3 AND "
                     "E.IDMOV = :4) THEN 1 ELSE 0 END AS EXISTE, CASE WHEN EXISTS (SELECT 1 FROM TMOVFISCAL F WHERE "
                     "F.CODCOLIGADA = :5 AND F.IDMOV = :6) THEN 1 ELSE 0 END AS FISCAL FROM (SELECT 1 AS UM) U LEFT "
                     "JOIN TMOVHISTORICO H ON H.CODCOLIGADA = :7 AND H.IDMOV = :8"),
      {coligada, IdMov, CodColigada, IdMov, CodColigada, IdMov, coligada, IdMov}, 1);
  // Reading with value() instead of an index turns a missing row into null values, which end as
  // the short column, an empty text and false flags.
  const QVariantList l = linhas.value(0);
  const QVariant tipo = l.value(0);
  THistoricoLido r;
  r.Coluna = !qxdb::IsNullV(tipo) && tipo.toInt() == 1 ? kHistLongo : kHistCurto;
  // Positions follow the SELECT: 0 type, 1 short text, 2 long text, 3 history row, 4 fiscal row.
  const QVariant texto = l.value(r.Coluna == kHistLongo ? 2 : 1);
  // A column delivered as bytes is decoded as UTF-8; other values are converted by the variant
  // itself.
  r.Texto = qxdb::IsNullV(texto)                      ? QString()
            : texto.typeId() == QMetaType::QByteArray ? QString::fromUtf8(texto.toByteArray())
                                                      : texto.toString();
  r.Existe = l.value(3).toInt() != 0;
  r.Fiscal = l.value(4).toInt() != 0;
  return r;
}

bool GravaHistoricoMov(int CodColigada, int IdMov, const QString& Historico, const QString& Motivo,
                       const THistoricoLido& Lido)
{
  // The cut follows the column already read, so no query for the type is made. With Lido.Existe
  // out of date, an insert could meet an existing row or an update find none.
  return HistGravaComMotivo(
      CodColigada, IdMov, [&] { return HistCorta(Lido.Coluna == kHistLongo, Historico); }, Lido.Coluna, Lido.Existe,
      Lido.Fiscal, Motivo);
}
