/*
 * Draws a movement's numbers from the series counters and carries them to the saved movement, its
 * financial entries and its accounting lot entries. One form of NumeraMovimentoGravado reads the
 * header from the database and hands it to the other, which draws and writes. Series keys come
 * from ChaveContadorSerie, so checking, drawing and announcing a counter agree on the same key. A
 * caller may draw the series value beforehand, using the key given by ContadorNumeroMov; it is
 * accepted only if that key still fits the header. The caller should hold a transaction around the
 * numbering, as draws and updates are separate statements.
 */
#include "MDNumeraMovimento.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDMovService.h"
#include "MDPlugins.h"
#include "MDServicosOutrosModulos.h"
#include "MDuUtil.h"
#include "PLPluginMan.h"
#include "PlenorbQX.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"

namespace {

// The system code under which these counters are kept. VerificaContadorSerie has the same 'T'
// written in its SQL, so the two must change together.
const QString kNumSistema = QStringLiteral("T");

int NumColigada() { return MdDadosApp()->GetCodColigada(); }

QString NumTexto(TDataSet* D, const char* Campo)
{
  // The text is returned as stored, spaces included; code that needs it without them, such as
  // NumSemSegundo or the reading of the lot, trims it itself. A missing field reads like a null
  // one.
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() ? f->AsString() : QString();
}

// A counter kind that asks for no counter: none, "N" or "E".
bool NumSemSegundo(const QString& Tipo)
{
  // Spaces around the kind do not count but case does: " N " asks for no counter, while "n" would
  // ask for one.
  const QString t = Tipo.trimmed();
  return t.isEmpty() || t == QLatin1String("N") || t == QLatin1String("E");
}

}  // namespace

namespace {

// The numbering service keeps its keys upper-cased.
QString ChaveContadorSerie(int CodFilial, const QString& TipoContador, const QString& Serie)
{
  // Only kinds beginning with a capital F have a counter per branch. Other kinds, the empty one
  // included, pass 0 for the branch, so all branches draw from one general counter of the series.
  return ChaveContador(Serie, TipoContador.startsWith(u'F') ? CodFilial : 0).toUpper();
}

}  // namespace

// Returns the counter's key once the counter is known to exist, and raises a message for the user
// otherwise. It draws nothing.
QString VerificaContadorSerie(int CodFilial, const QString& TipoContador, const QString& Serie)
{
  // Used only to word the message; the key makes its own test of the kind.
  const bool filial = TipoContador.startsWith(u'F');
  const QString chave = ChaveContadorSerie(CodFilial, TipoContador, Serie);
  // a counter is set up apart from the operations that draw from it: within one, whether it
  // exists is asked once
  const QString sql =
      QStringLiteral("SELECT * FROM GAUTOINC WHERE CODCOLIGADA = :1 AND CODSISTEMA = 'T' AND CODAUTOINC = :2");
  const QVariantList valores{NumColigada(), chave};
  if (TLeiturasOperacao::Ativa() ? LinhaDaOperacao(sql, valores).isEmpty() : !ExistsSQL(sql, valores))
    throw EExceptionMov(QStringLiteral("O contador sequencial") +
                        (filial ? QStringLiteral(" desta filial ") : QStringLiteral(" geral ")) +
                        QStringLiteral("da série ") + Serie +
                        QStringLiteral(" não está inicializado. Utilize a opção de ") +
                        QStringLiteral("Parâmetros Gerais/Tabelas para fazê-lo."));
  return chave;
}

namespace {

// The counter's value written with zeros to the mask's length, or as the plug-in command
// of "ccGerarNumeroMov" gives it.
QString TextoNumeroMov(qint64 Valor, bool Proximo, const QString& Mascara, TDataSet* Movimento)
{
  // Only the length of the mask matters here. With a mask of 6 characters, 123 becomes 000123,
  // while 1234567 keeps its 7 digits, since padding never cuts. An empty mask leaves the plain
  // number.
  QString numero = QString::number(Valor).rightJustified(Mascara.size(), u'0');
  const QString evento = QStringLiteral("ccGerarNumeroMov");
  if (TQXSPlugin* plugins = QXSPlugin(); plugins && plugins->Commands()->IsRegistered(evento)) {
    TPlgGenerico plg;
    plg.Valor = Proximo;
    // The padded number goes in as the starting result, so a command that leaves Resultado alone
    // keeps it. What comes back is used as it is, without padding it again.
    plg.Resultado = numero;
    plg.DataSet = Movimento;
    plugins->Commands()->Execute(evento, false, &plg);
    numero = plg.Resultado.toString();
  }
  return numero;
}

// The next value of the series counter: an existing counter whose key the service keeps as
// it is drawn in one statement; else it is checked as set up first, then drawn.
qint64 ProximoValorSerie(TQXSAutoInc* Numeracao, int CodFilial, const QString& TipoContador, const QString& Serie)
{
  const QString chave = ChaveContadorSerie(CodFilial, TipoContador, Serie);
  int valor = 0;
  // A key with spaces at either end does not take the short way, because the service may keep it
  // in another form. When the short way finds no counter, valor is ignored and the check below
  // raises the message for one that is not set up.
  if (chave == chave.trimmed() && Numeracao->NextExistingValue(NumColigada(), kNumSistema, chave, valor))
    return valor;
  const QString contador = VerificaContadorSerie(CodFilial, TipoContador, Serie);
  return Numeracao->NextValueColigada(NumColigada(), contador, kNumSistema);
}

}  // namespace

QString ContadorNumeroMov(const TCabecalhoNumeracao& Cabecalho)
{
  // Only types with "M" draw the number from a series counter. An empty answer tells the caller
  // that there is no value to draw ahead, either for this reason or because the key has outer
  // spaces.
  if (Cabecalho.EdicaoNumeroMov != QLatin1String("M"))
    return QString();
  const QString chave = ChaveContadorSerie(Cabecalho.CodFilial, Cabecalho.BuscarNumeroMov, Cabecalho.Serie);
  return chave == chave.trimmed() ? chave : QString();
}

QString ProximoNumeroMov(bool Proximo, const QString& Mascara, const QString& Contador, TQXSAutoInc* AutoInc,
                         TDataSet* Movimento)
{
  TQXSAutoInc* numeracao = AutoInc ? AutoInc : QXSAutoInc();
  const int coligada = NumColigada();
  // With Proximo the counter is advanced and the number is taken. Without it the current value is
  // only read and one added, so a counter at 41 shows 42 without reserving it, and another draw
  // may take that number first.
  const qint64 valor = Proximo ? numeracao->NextValueColigada(coligada, Contador, kNumSistema)
                               : qint64(numeracao->CurrentValueEx(coligada, kNumSistema, Contador)) + 1;
  return TextoNumeroMov(valor, Proximo, Mascara, Movimento);
}

// Builds the mark that stands for the number in accounting texts until the movement is numbered.
// The remainder is not padded: movement 12345 gives "?345?!" and 12005 gives "?5?!". Movements
// whose ids differ by a multiple of 1000 share a mark, so it must be replaced only within one
// movement's own entries.
QString MontaMarcadorTexto(int IdMov) { return u'?' + QString::number(IdMov % 1000) + QStringLiteral("?!"); }

QString SeriePrincipalTmv(const TTMV* Tmv) { return Tmv ? Tmv->SeriePrincipal() : QString(); }

bool NumeraMovimentoGravado(int IdMov, bool AtualizaDocumentos, bool BancoConexao, const QString& StatusProcessado,
                            const QString& ContadorSerie, const QVariant& ValorSerie)
{
  const int coligada = NumColigada();
  // The type is an inner join, so a movement whose type has no row is reported as not found too.
  // TITMTMV is a left join: a type without item settings is still numbered, with the second number
  // not tied to the accounting document.
  std::unique_ptr<TQXSQuery> mov = OpenSQLQuery(
      QStringLiteral(
          "SELECT TMOV.CODFILIAL, TMOV.SERIE, TTMV.BUSCARNUMEROMOV,  TTMV.EDICAONUMEROMOV, "
          "TTMV.SEGNUMSEQUENCIAL, TMOV.NAONUMERADO, TMOV.CODLOC,  TMOV.IDMOV, TMOV.CODTMV, "
          "TTMV.MASCARANUMEROMOV, TMOV.CODLOTE, TMOV.NUMEROMOV,  TMOV.IDMOVRELAC, TMOV.SEGUNDONUMERO, "
          "TITMTMV.ASSOCIASEGNUMEROCONT, TMOV.DATAEMISSAO  FROM TMOV (NOLOCK) JOIN TTMV (NOLOCK) ON TTMV.CODCOLIGADA = "
          "TMOV.CODCOLIGADA AND TTMV.CODTMV = TMOV.CODTMV LEFT JOIN TITMTMV (NOLOCK) ON "
          "TITMTMV.CODCOLIGADA = TMOV.CODCOLIGADA AND TITMTMV.CODTMV = TMOV.CODTMV WHERE "
          "TMOV.CODCOLIGADA = :1 AND TMOV.IDMOV = :2"),
      {coligada, IdMov});
  if (mov->IsEmpty())
    throw EExceptionMov(QStringLiteral("Movimento %1 não encontrado para numeração.").arg(IdMov));
  TCabecalhoNumeracao c;
  // The header only borrows the query. It must stay open until the numbering returns, because the
  // plug-in command receives it as its dataset.
  c.Movimento = mov.get();
  c.CodFilial = mov->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  c.CodTmv = NumTexto(mov.get(), "CODTMV");
  c.Serie = NumTexto(mov.get(), "SERIE");
  c.NumeroMov = NumTexto(mov.get(), "NUMEROMOV");
  // Kept as a variant so that a null second number stays distinct from an empty one on its way to
  // the financial entries.
  c.SegundoNumero = mov->FieldByName(QStringLiteral("SEGUNDONUMERO"))->Value();
  c.CodLote = NumTexto(mov.get(), "CODLOTE");
  const TField* emissao = mov->FieldByName(QStringLiteral("DATAEMISSAO"));
  c.DataEmissao = emissao->IsNull() ? QVariant() : QVariant(emissao->AsDateTime());
  c.EdicaoNumeroMov = NumTexto(mov.get(), "EDICAONUMEROMOV");
  c.BuscarNumeroMov = NumTexto(mov.get(), "BUSCARNUMEROMOV");
  c.SegNumSequencial = NumTexto(mov.get(), "SEGNUMSEQUENCIAL");
  c.MascaraNumeroMov = NumTexto(mov.get(), "MASCARANUMEROMOV");
  c.AssociaSegNumeroCont = mov->FieldByName(QStringLiteral("ASSOCIASEGNUMEROCONT"))->AsInteger() == 1;
  c.ContadorSerie = ContadorSerie;
  c.ValorSerie = ValorSerie;
  return NumeraMovimentoGravado(IdMov, c, AtualizaDocumentos, BancoConexao, StatusProcessado);
}

// The result tells whether the processing marks were written together with the number, so that the
// caller knows if they are still to be written. False is not a failure: the numbers may have been
// written all the same, and errors come as exceptions.
bool NumeraMovimentoGravado(int IdMov, const TCabecalhoNumeracao& Cabecalho, bool AtualizaDocumentos, bool BancoConexao,
                            const QString& StatusProcessado)
{
  // no transaction of its own: the draws belong to the caller's
  TQXSAutoInc numeracao;
  // The database chosen here serves the counter draws only; the updates below go through the
  // general SQL routines.
  numeracao.SetDatabase(BancoConexao ? PlenorbQX()->Database : QXSAutoInc()->Database, true);
  std::unique_ptr<TFinanceiro> financeiro = CriaFinanceiro();
  const int coligada = NumColigada();
  const QVariantList chave{coligada, IdMov};
  const int filial = Cabecalho.CodFilial;
  // Starts from the number the movement already has, so a type that draws none still passes its
  // existing number on to the entries.
  QString numero = Cabecalho.NumeroMov;
  QString segundo = Cabecalho.SegundoNumero.isNull() ? QString() : Cabecalho.SegundoNumero.toString();

  const QString tipoSegundo = Cabecalho.SegNumSequencial;
  const bool temSegundo = !NumSemSegundo(tipoSegundo);
  bool numerado = false, processado = false;
  if (Cabecalho.EdicaoNumeroMov == QLatin1String("M")) {
    // a value drawn ahead of the counter it would draw from
    const bool sorteado = !Cabecalho.ValorSerie.isNull() && !Cabecalho.ContadorSerie.isEmpty() &&
                          Cabecalho.ContadorSerie == ContadorNumeroMov(Cabecalho);
    // Only one side is evaluated, so a value drawn ahead does not use up a second one. If 57 was
    // drawn for one series and the header now points to another, the keys differ and a new value
    // is drawn from the right counter.
    numero =
        TextoNumeroMov(sorteado ? Cabecalho.ValorSerie.toLongLong()
                                : ProximoValorSerie(&numeracao, filial, Cabecalho.BuscarNumeroMov, Cabecalho.Serie),
                       true, Cabecalho.MascaraNumeroMov, Cabecalho.Movimento);
    // without a second number the mark of a movement not numbered goes in the same statement
    numerado = !temSegundo;
    if (!StatusProcessado.isEmpty()) {
      // and the processing's marks, with the stock sequence it holds
      const bool sequencia = !Cabecalho.SequencialEstoque.isNull();
      // The values follow the order of the parameters in the statement: number, status, the
      // optional stock sequence, then the key.
      QVariantList valores{numero, StatusProcessado};
      if (sequencia)
        valores << Cabecalho.SequencialEstoque;
      valores << coligada << IdMov;
      // The status changes only if it is 'R', while the processed flag is set in either case. The
      // key's parameter numbers depend on the list: with a stock sequence there are 5 values and
      // the key takes :4 and :5, without it 4 values and :3 and :4.
      const QString sql =
          QStringLiteral(
              "UPDATE TMOV SET NUMEROMOV = :1, %1FLAGPROCESSADO = 1, STATUS = CASE WHEN STATUS = 'R' THEN "
              ":2 ELSE STATUS END%2 WHERE CODCOLIGADA = :%3 AND IDMOV = :%4")
              .arg(numerado ? QStringLiteral("NAONUMERADO = NULL, ") : QString(),
                   sequencia ? QStringLiteral(", SEQUENCIALESTOQUE = :3") : QString())
              .arg(valores.size() - 1)
              .arg(valores.size());
      // a statement of the numbering follows (the second number, the mark or the entries' read):
      // the write goes with it, which raises its failure
      if (temSegundo || !numerado || AtualizaDocumentos)
        ExecSQLCommandWithNextDB(nullptr, sql, valores);
      else
        ExecSQLCommand(sql, valores);
      // Set only on this path, as the plain update below writes neither the flag nor the status.
      processado = true;
    } else
      ExecSQLCommand(numerado
                         ? QStringLiteral("UPDATE TMOV SET NUMEROMOV = :NUMEROMOV, NAONUMERADO = NULL WHERE "
                                          "CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV")
                         : QStringLiteral("UPDATE TMOV SET NUMEROMOV = :NUMEROMOV WHERE CODCOLIGADA = :CODCOLIGADA  "
                                          "AND IDMOV = :IDMOV"),
                     {numero, coligada, IdMov});
  }
  if (temSegundo) {
    // The second number has a counter of its own, under the fixed series "%SN", per branch or
    // general according to its kind. It is written as a plain number: neither the mask nor the
    // plug-in command applies to it.
    segundo = QString::number(ProximoValorSerie(&numeracao, filial, tipoSegundo, QStringLiteral("%SN")));
    ExecSQLCommand(QStringLiteral("UPDATE TMOV SET SEGUNDONUMERO = :SEGUNDONUMERO WHERE CODCOLIGADA = :CODCOLIGADA "
                                  "AND IDMOV = :IDMOV"),
                   {segundo, coligada, IdMov});
  }
  // Reached when a second number was drawn or the type draws no number. The mark is cleared only
  // after the numbers are written, so a failure before this point does not leave the movement
  // marked as numbered.
  if (!numerado)
    ExecSQLCommand(QStringLiteral("UPDATE TMOV SET NAONUMERADO = NULL WHERE CODCOLIGADA = :CODCOLIGADA  AND IDMOV = "
                                  ":IDMOV"),
                   chave);
  if (!AtualizaDocumentos)
    return processado;

  // the entries take the number just written, the header not read again
  TFinanceiro::TCabecalhoNumerado cabecalho;
  cabecalho.CodTmv = Cabecalho.CodTmv;
  cabecalho.NumeroMov = numero;
  cabecalho.Serie = Cabecalho.Serie;
  // Without a new second number the original variant is passed on, so a null stays null and does
  // not turn into empty text.
  cabecalho.SegundoNumero = temSegundo ? QVariant(segundo) : Cabecalho.SegundoNumero;
  cabecalho.DataEmissao = Cabecalho.DataEmissao;
  financeiro->AtualizaDocumentoLancamentosNumerado(IdMov, cabecalho);
  // the lot entries of the movement's accounting copies; a movement without a lot has none
  bool temLote = false;
  // The conversion fails for a blank lot and also for one that is not a whole number; in both
  // cases the accounting entries are left alone.
  const int lote = Cabecalho.CodLote.trimmed().toInt(&temLote);
  if (!temLote)
    return processado;
  // With number 000123 and second number 45, the document is 45 if the type ties it to the second
  // number, and 000123 otherwise. An empty second number falls back to the main one.
  const QString documento = Cabecalho.AssociaSegNumeroCont && !segundo.isEmpty() ? segundo : numero;
  const QString marcador = MontaMarcadorTexto(IdMov);
  QList<QVariantList> lancamentos;
  // The rows are gathered first and updated afterwards, so CLCTLOTE is not changed while it is
  // being read. The company is passed twice because the subquery has a parameter of its own for
  // it.
  ForEachSQLRecord(QStringLiteral("SELECT CODLOTE, LCTREF, COMPLEMENTO FROM CLCTLOTE (NOLOCK)  WHERE "
                                  "CODCOLIGADA=:CODCOLIGADA AND CODLOTE=:CODLOTE AND  LCTREF IN (SELECT LCTREF FROM "
                                  "ZMOVCONT WHERE CODCOLIGADA=:CODCOLIGADA2 AND IDMOV=:IDMOV)"),
                   {coligada, lote, coligada, IdMov}, [&lancamentos](TDataSet* D) {
                     lancamentos << QVariantList{D->Fields(0)->Value(), D->Fields(1)->Value(), D->Fields(2)->Value()};
                   });
  for (const QVariantList& l : lancamentos) {
    // The mark gives way to the main number even when DOCUMENTO takes the second one. For movement
    // 12345 numbered 000123, "NF ?345?!" becomes "NF 000123". Text without the mark is written
    // back unchanged, and a null stays null.
    const QVariant complemento = l.at(2).isNull() ? QVariant() : QVariant(l.at(2).toString().replace(marcador, numero));
    ExecSQLCommand(QStringLiteral("UPDATE CLCTLOTE SET DOCUMENTO = :DOCUMENTO, COMPLEMENTO=:COMPLEMENTO  WHERE "
                                  "CODCOLIGADA=:CODCOLIGADA AND CODLOTE=:CODLOTE AND LCTREF=:LCTREF"),
                   {documento, complemento, coligada, l.at(0), l.at(1)});
  }
  return processado;
}
