/*
 * Turns the debit and credit lines of one movement into accounting entries, either one entry per
 * line or one entry shared by a single debit and a single credit. A posting object reads the
 * header, lines and apportionments when it is built, and its one public method then writes
 * entries, apportionments, links back to the lines and batch totals. When posting by total, a line
 * is first added to a matching entry of the same batch, and a new entry is inserted only if none
 * matches. The journal and the running total are shared state that the steps fill along the way,
 * so the order of the steps matters. The free functions at the end hold the date, history and
 * second-currency rules that each posting passes through.
 */
#include "MDContabilizaMov.h"
#include "MDContabParam.h"
#include "MDContabilMov.h"
#include "MDDiarioPTG.h"
#include "MDRAContDataSets.h"
#include "MDParametros.h"
#include "PEDadosApp.h"
#include "PEuMoeda.h"
#include "PLPluginMan.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include <cmath>

namespace {

int ContabilizaColigada() { return PEDadosApp()->GetCodColigada(); }

// A column that the dataset lacks and a column that is null both come back as a null variant, so
// callers need only one test and a missing column raises nothing.
QVariant ContabilizaValor(TDataSet* D, const char* Campo)
{
  TField* f = D->FindField(QString::fromLatin1(Campo));
  return f && !f->IsNull() ? f->AsVariant() : QVariant();
}

QString ContabilizaTexto(TDataSet* D, const char* Campo) { return ContabilizaValor(D, Campo).toString(); }

// The lines of one movement kept in memory (each a row of ZMOVCONT or ZMOVRAT).
QList<QVariantMap> ContabilizaLe(const QString& SQL, const QVariantList& Valores)
{
  // Copying the rows lets the posting go through the lines several times, and look at the other
  // side's lines, without keeping a query open while it runs its own updates.
  QList<QVariantMap> r;
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(SQL, Valores);
  for (; !q->Eof(); q->Next()) {
    QVariantMap m;
    // Keys are stored in upper case because the lookups use upper-case names and QVariantMap is
    // case sensitive. A null column keeps its key with a null value.
    for (TField* f : *q->Fields())
      m.insert(f->FieldName.toUpper(), f->IsNull() ? QVariant() : f->AsVariant());
    r << m;
  }
  return r;
}

// Treats an empty string like a database null, so that a blank code can be filled from the partner
// line and is searched for with IS NULL.
QVariant ContabilizaNulo(const QVariant& V) { return V.isNull() || V.toString().isEmpty() ? QVariant() : V; }

// One posting of one movement.
class TContabilizacaoMov {
public:
  // Loads all the posting needs before anything is written. FColigada is set from the
  // application's current company, and every query here is limited to it.
  TContabilizacaoMov(int IdMov, bool PorTotal, bool SegundoNumero)
      : FPorTotal(PorTotal), FSegundoNumero(SegundoNumero), FColigada(ContabilizaColigada()), FIdMov(IdMov),
        FEspelho(QString())
  {
    FMov = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {FColigada, IdMov});
    // Only active lines are read. The %1 marker is the line type, 1 for debit and 2 for credit,
    // while :1 and :2 stay as bound parameters.
    const QString linhas = QStringLiteral(
        "SELECT ZMOVCONT.* FROM ZMOVCONT WHERE ZMOVCONT.CODCOLIGADA = :1 AND "
        "ZMOVCONT.IDMOV = :2 AND TIPO = %1 AND ZMOVCONT.ATIVO = 1 ORDER BY +IDMOVCONT");
    FDebitos = ContabilizaLe(linhas.arg(1), {FColigada, IdMov});
    FCreditos = ContabilizaLe(linhas.arg(2), {FColigada, IdMov});
    FRateios = ContabilizaLe(QStringLiteral("SELECT * FROM ZMOVRAT WHERE CODCOLIGADA = :1 AND IDMOV = :2 ORDER BY "
                                            "+IDMOVCONT"),
                             {FColigada, IdMov});
    FData = ContabilizaValor(FMov.get(), "DATACONTABILIZACAO").toDateTime();
    // A header without a batch keeps FLote null instead of turning it into batch 0.
    const QVariant lote = ContabilizaValor(FMov.get(), "CODLOTE");
    FLote = lote.isNull() ? QVariant() : QVariant(lote.toInt());
  }

  // Runs the whole posting and returns the sum of the debit lines. The output journal is assigned
  // only at the end, so a posting that throws leaves the caller's two strings as they were on
  // entry.
  Currency Executa(bool AtualizaLote, QString& CodDiario, QString& SeqDiario)
  {
    // Without totals every line becomes a new entry, so the journal must be known before the first
    // insert. With totals the choice waits for AcumulaLancamentoExistente, which may take over the
    // journal of an entry already in the batch and so spare a new sequence number.
    if (!FPorTotal)
      ObtemDiarioMovimento(FMov.get(), FCodDiario, FSeqDiario);
    TCacheParItemGerais* par = ParametrosGeraisAtuais();
    if (FormaPartidaDobrada(par && par->UsarPartidaDobrada()))
      ContabilizaPartidaDobrada();
    else {
      // Each list is passed with the opposite one, which supplies the counterpart account. Only
      // the pass with side 1 adds to the total, so a balanced movement of 100 counts as 100 and
      // not 200.
      ContabilizaLinhas(FDebitos, FCreditos, 1);
      ContabilizaLinhas(FCreditos, FDebitos, 2);
    }
    // This check can only come after the entries, since in total mode the journal is settled while
    // they are being written. An exception here relies on the caller's transaction to undo them.
    VerificaDiarioGerado(FIdMov, FCodDiario, FSeqDiario);
    if (AtualizaLote)
      AtualizaValorLote();
    // The command runs last, when entries, links and batch totals are already written, and is
    // given the movement header.
    if (TQXSPlugin* plugins = QXSPlugin();
        plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnContabilizaMovimento")))
      plugins->Commands()->Execute(QStringLiteral("ccOnContabilizaMovimento"), false, FMov.get());
    CodDiario = FCodDiario;
    SeqDiario = FSeqDiario;
    return FTotal;
  }

private:
  // Decides whether the two sides can share one entry, which has room for one debit and one credit
  // account but only one branch, department, cost centre and history. With several currencies the
  // second currency depends on account and side, while an entry holds a single VALOR2, so the
  // lines stay separate.
  bool FormaPartidaDobrada(bool Dobrada) const
  {
    if (FDebitos.size() != 1 || FCreditos.size() != 1 || !Dobrada || ParametrosContabeis().MultiplasMoedas)
      return false;
    const QVariantMap &d = FDebitos.first(), &c = FCreditos.first();
    // A null on one side is no conflict, because PorPar later takes the other side's value. Cost
    // centre 10 against null can be paired; 10 against 20 cannot.
    for (const char* campo : {"CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO", "CODHISTP"}) {
      const QVariant a = d.value(QLatin1String(campo)), b = c.value(QLatin1String(campo));
      if (!a.isNull() && !b.isNull() && a.toString() != b.toString())
        return false;
    }
    // The accounts must differ in company or in code; the same account on both sides is posted as
    // two entries.
    return d.value(QStringLiteral("CODCOLCONTA")).toString() != c.value(QStringLiteral("CODCOLCONTA")).toString() ||
           d.value(QStringLiteral("CODCONTA")).toString() != c.value(QStringLiteral("CODCONTA")).toString();
  }

  // Writes one entry for both lines. The debit line leads: its value, account and company are used
  // first, and the credit line fills the gaps and the other side.
  void ContabilizaPartidaDobrada()
  {
    VerificaPeriodoContabil(FData.date());
    const QVariantMap &d = FDebitos.first(), &c = FCreditos.first();
    FTotal = FTotal + Currency(d.value(QStringLiteral("VALOR")).toDouble());
    // FEspelho is emptied before each entry so that the validation further down deals with this
    // entry's rows and not with those of the one before.
    Esvazia();
    int lct = 0;
    // The LCTREF number is drawn only when no entry could be added to. Otherwise lct receives the
    // number of the entry found, and the apportionments and links below use it in the same way.
    if (!AcumulaLancamentoExistente(d, true, {c}, lct)) {
      lct = QXSAutoInc()->NextValue(QStringLiteral("LCTREF"));
      InsereLancamentoLote(d, {c}, true, lct);
    }
    // Apportionments of both lines hang on the same entry; their own TIPO decides later whether
    // they fill the debit or the credit column.
    for (const QVariantMap& r : std::as_const(FRateios)) {
      if (r.value(QStringLiteral("IDMOVCONT")) == d.value(QStringLiteral("IDMOVCONT")))
        GravaRateioLancamento(lct, r);
      else if (r.value(QStringLiteral("IDMOVCONT")) == c.value(QStringLiteral("IDMOVCONT")))
        GravaRateioLancamento(lct, r);
    }
    ValidaLancamentos();
    // Both lines receive the same LCTREF, which is how the two of them lead back to the shared
    // entry.
    VinculaLancamentoMov(lct, d);
    VinculaLancamentoMov(lct, c);
  }

  // Posts each line of one side as an entry of its own, with the opposite account column left
  // null. Lado is 1 for debits and 2 for credits.
  void ContabilizaLinhas(const QList<QVariantMap>& Linhas, const QList<QVariantMap>& Outro, int Lado)
  {
    // The period is checked before any line of this side is written and even if the side has no
    // lines.
    VerificaPeriodoContabil(FData.date());
    for (const QVariantMap& l : Linhas) {
      if (Lado == 1)
        FTotal = FTotal + Currency(l.value(QStringLiteral("VALOR")).toDouble());
      Esvazia();
      int lct = 0;
      if (!AcumulaLancamentoExistente(l, false, Outro, lct)) {
        lct = QXSAutoInc()->NextValue(QStringLiteral("LCTREF"));
        InsereLancamentoLote(l, Outro, false, lct);
      }
      // FRateios holds the apportionments of the whole movement, so each line picks its own by
      // IDMOVCONT.
      for (const QVariantMap& r : std::as_const(FRateios))
        if (r.value(QStringLiteral("IDMOVCONT")) == l.value(QStringLiteral("IDMOVCONT")))
          GravaRateioLancamento(lct, r);
      VinculaLancamentoMov(lct, l);
      ValidaLancamentos();
    }
  }

  // The line's value of a column, or in a pair the partner's when the line's is null.
  static QVariant PorPar(const QVariantMap& Linha, const QList<QVariantMap>& Outro, bool Par, const char* Campo)
  {
    // Outside a pair the partner is ignored, even if it has a value, so a single line's blank cost
    // centre stays blank.
    QVariant v = ContabilizaNulo(Linha.value(QLatin1String(Campo)));
    if (v.isNull() && Par && !Outro.isEmpty())
      v = ContabilizaNulo(Outro.first().value(QLatin1String(Campo)));
    return v;
  }

  // Looks in the batch for an entry with the same branch, date, analytic codes and accounts, and
  // adds the line's value to it. Returns true with Lct set when it did; on false the caller must
  // insert, and Lct is unchanged.
  bool AcumulaLancamentoExistente(const QVariantMap& Linha, bool Par, const QList<QVariantMap>& Outro, int& Lct)
  {
    if (!FPorTotal)
      return false;
    QString sql = QStringLiteral(
        "SELECT LCTREF, CODCOLDEBITO, DEBITO, CODCOLCREDITO, CREDITO, CODDIARIO, SEQDIARIO "
        "FROM ZLCTLOTE WHERE CODCOLIGADA = :1 AND CODFILIAL = :2 AND DATA = :3 AND CODLOTE = "
        ":4");
    QVariantList valores{Linha.value(QStringLiteral("CODCOLIGADA")), Linha.value(QStringLiteral("CODFILIAL")), FData,
                         FLote};
    // Each code adds either a bound comparison or IS NULL, because "= NULL" is never true in SQL
    // and entries without a cost centre would never be found. A parameter takes its number from
    // the list's size after the append, so the numbering stays right whichever codes are null.
    for (const char* campo : {"CODCCUSTO", "CODDEPARTAMENTO", "CODHISTP"}) {
      const QVariant v = PorPar(Linha, Outro, Par, campo);
      if (v.isNull())
        sql += QStringLiteral(" AND %1 IS NULL").arg(QLatin1String(campo));
      else {
        valores << v.toString();
        sql += QStringLiteral(" AND %1 = :%2").arg(QLatin1String(campo)).arg(valores.size());
      }
    }
    const bool debito = Linha.value(QStringLiteral("TIPO")).toInt() == 1;
    const QString proprio = debito ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO");
    const QString outro = debito ? QStringLiteral("CREDITO") : QStringLiteral("DEBITO");
    valores << Linha.value(QStringLiteral("CODCONTA")) << Linha.value(QStringLiteral("CODCOLCONTA"));
    // Both %1 markers are replaced by the one argument, giving for instance DEBITO and
    // CODCOLDEBITO. If all three codes above were null, the list now has six values and the
    // markers become :5 and :6.
    sql += QStringLiteral(" AND %1 = :%2 AND CODCOL%1 = :%3").arg(proprio).arg(valores.size() - 1).arg(valores.size());
    if (Par) {
      valores << Outro.first().value(QStringLiteral("CODCONTA")) << Linha.value(QStringLiteral("CODCOLCONTA"));
      sql += QStringLiteral(" AND %1 = :%2 AND CODCOL%1 = :%3").arg(outro).arg(valores.size() - 1).arg(valores.size());
    } else
      sql += QStringLiteral(" AND %1 IS NULL").arg(outro);
    std::unique_ptr<TQXSQuery> q = OpenSQLQuery(sql, valores);
    if (q->IsEmpty()) {
      // The first line without a match obtains the journal, and later lines find it filled, so
      // several new entries of one movement share one sequence number.
      if (FCodDiario.isEmpty() || FSeqDiario.isEmpty())
        ObtemDiarioMovimento(FMov.get(), FCodDiario, FSeqDiario);
      return false;
    }
    // The line joins an existing entry, so the movement takes over that entry's journal too, and
    // Executa hands it back to the caller.
    FCodDiario = q->FieldByName(QStringLiteral("CODDIARIO"))->AsString();
    FSeqDiario = q->FieldByName(QStringLiteral("SEQDIARIO"))->AsString();
    Lct = q->FieldByName(QStringLiteral("LCTREF"))->AsInteger();
    // An entry with no debit account is converted by the credit rule. A paired entry has both
    // accounts and follows the debit one, as it did when it was inserted.
    const bool ladoCredito = q->FieldByName(QStringLiteral("DEBITO"))->IsNull();
    // Converting the amount 1 yields a factor for the new total. It is zero when there is no
    // second currency or no rate, and VALOR2 then becomes zero as well.
    const Currency fator = ladoCredito
                               ? ConverteValorMoedaConta(q->FieldByName(QStringLiteral("CODCOLCREDITO"))->AsInteger(),
                                                         q->FieldByName(QStringLiteral("CREDITO"))->AsString(), 2,
                                                         FData.date(), Currency::FromInt(1))
                               : ConverteValorMoedaConta(q->FieldByName(QStringLiteral("CODCOLDEBITO"))->AsInteger(),
                                                         q->FieldByName(QStringLiteral("DEBITO"))->AsString(), 1,
                                                         FData.date(), Currency::FromInt(1));
    const double valor = Linha.value(QStringLiteral("VALOR")).toDouble();
    // VALOR2 is recomputed from the whole total, not increased. SQL evaluates both right-hand
    // sides with the old VALOR, so the new amount has to be added in each. With VALOR 100, a line
    // of 50 and a factor of 0.2, VALOR becomes 150 and VALOR2 30.
    ExecSQLCommand(QStringLiteral("UPDATE ZLCTLOTE SET VALOR = VALOR + :1, VALOR2 = ((VALOR + :2) * :3), DATA2 = :4, "
                                  "USUARIOALTER = :5, DATAALTER = :6 WHERE CODCOLIGADA = :7 AND LCTREF = :8 AND "
                                  "CODLOTE = :9"),
                   QVariantList{valor, valor, fator.ToDouble(), FData, PlenorbQX()->CodUsuario,
                                QDateTime(GetServerDate(), QTime()), Linha.value(QStringLiteral("CODCOLIGADA")), Lct,
                                FLote});
    return true;
  }

  // Builds the full ZLCTLOTE row as a map whose keys are the column names, mirrors it in FEspelho
  // and inserts it. Lct must be a fresh number drawn by the caller.
  void InsereLancamentoLote(const QVariantMap& Linha, const QList<QVariantMap>& Outro, bool Par, int Lct)
  {
    const auto porPar = [&](const char* Campo) { return PorPar(Linha, Outro, Par, Campo); };
    QVariantMap v;
    v[QStringLiteral("CODCOLIGADA")] = FColigada;
    v[QStringLiteral("LCTREF")] = Lct;
    v[QStringLiteral("CODFILIAL")] = porPar("CODFILIAL");
    v[QStringLiteral("DATA")] = FData;
    v[QStringLiteral("DATA2")] = FData;
    const QVariant colConta = Linha.value(QStringLiteral("CODCOLCONTA"));
    // Both company columns start with the line's own account company, so that the side without an
    // account still has one. The lambda below then overwrites the side that a line really fills.
    v[QStringLiteral("CODCOLDEBITO")] = colConta;
    v[QStringLiteral("CODCOLCREDITO")] = colConta;
    v[QStringLiteral("DEBITO")] = QVariant();
    v[QStringLiteral("CREDITO")] = QVariant();
    // Puts a line's account on the side given by its TIPO. It is called once for a single line and
    // twice for a pair, where the second call fills the side left null by the first.
    const auto lado = [&v](const QVariantMap& L) {
      if (L.value(QStringLiteral("TIPO")).toInt() == 1) {
        v[QStringLiteral("CODCOLDEBITO")] = L.value(QStringLiteral("CODCOLCONTA"));
        v[QStringLiteral("DEBITO")] = L.value(QStringLiteral("CODCONTA"));
      } else {
        v[QStringLiteral("CODCOLCREDITO")] = L.value(QStringLiteral("CODCOLCONTA"));
        v[QStringLiteral("CREDITO")] = L.value(QStringLiteral("CODCONTA"));
      }
    };
    lado(Linha);
    if (Par)
      lado(Outro.first());
    const Currency valor = Currency(Linha.value(QStringLiteral("VALOR")).toDouble());
    v[QStringLiteral("VALOR")] = valor.ToDouble();
    const bool debito = Linha.value(QStringLiteral("TIPO")).toInt() == 1;
    v[QStringLiteral("VALOR2")] =
        ConverteValorMoedaConta(colConta.toInt(), Linha.value(QStringLiteral("CODCONTA")).toString(), debito ? 1 : 2,
                                FData.date(), valor)
            .ToDouble();
    v[QStringLiteral("CODHISTP")] = porPar("CODHISTP");
    QString complemento;
    // COMPLEMENTO stores the expanded text, and the history check below also tests this result,
    // not the text held on the line.
    ExpandeHistoricoMov(FMov.get(), nullptr, porPar("COMPLHISTORICO").toString(), complemento);
    v[QStringLiteral("COMPLEMENTO")] = complemento;
    v[QStringLiteral("INTEGRAAPLICACAO")] = QStringLiteral("T");
    v[QStringLiteral("INTEGRACHAVE")] = ContabilizaValor(FMov.get(), "IDMOV").toString();
    v[QStringLiteral("CODLOTE")] = FLote;
    v[QStringLiteral("CODCCUSTO")] = porPar("CODCCUSTO");
    v[QStringLiteral("CODDEPARTAMENTO")] = porPar("CODDEPARTAMENTO");
    v[QStringLiteral("DOCUMENTO")] = ContabilizaTexto(FMov.get(), FSegundoNumero ? "SEGUNDONUMERO" : "NUMEROMOV");
    // the counterpart: the one line of the other side
    TCacheParItemGerais* par = ParametrosGeraisAtuais();
    v[QStringLiteral("CODCOLPARTIDA")] = colConta;
    v[QStringLiteral("PARTIDA")] = QVariant();
    // A counterpart is named only when the other side has exactly one line. With one debit and
    // three credits, each credit entry names the debit account, while the debit entry keeps
    // PARTIDA null.
    if (par && par->UsarContraPartida() && Outro.size() == 1) {
      v[QStringLiteral("CODCOLPARTIDA")] = Outro.first().value(QStringLiteral("CODCOLCONTA"));
      v[QStringLiteral("PARTIDA")] = Outro.first().value(QStringLiteral("CODCONTA"));
    }
    v[QStringLiteral("USUARIO")] = QXSApplication()->GetCodUsuario();
    v[QStringLiteral("USUARIOALTER")] = QXSApplication()->GetCodUsuario();
    v[QStringLiteral("DATAINCLU")] = QDateTime(QXSApplication()->GetDataBase(), QTime());
    v[QStringLiteral("DATAALTER")] = QDateTime(QXSApplication()->GetDataBase(), QTime());
    // Journal code and sequence are written together or not at all; half a pair is stored as two
    // nulls.
    const bool diario = !FCodDiario.isEmpty() && !FSeqDiario.isEmpty();
    v[QStringLiteral("CODDIARIO")] = diario ? QVariant(FCodDiario) : QVariant();
    v[QStringLiteral("SEQDIARIO")] = diario ? QVariant(FSeqDiario) : QVariant();
    // Checked before the mirror and the insert, so an entry with a refused history is never
    // written.
    VerificaHistoricoContabil(v.value(QStringLiteral("CODHISTP")).toString(), complemento);
    FEspelho.AdicionaLancamento(v);
    Insere(QStringLiteral("ZLCTLOTE"), v, true);
  }

  // Inserts one row from a map. Each key serves as column name and as parameter name, so it must
  // match a column of the table exactly; the values travel as parameters. With Plugin set, the
  // insert goes through ExecutaInsercaoContabil.
  void Insere(const QString& Tabela, const QVariantMap& Valores, bool Plugin)
  {
    QStringList colunas, marcas;
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it) {
      colunas << it.key();
      marcas << u':' + it.key();
    }
    std::unique_ptr<TQXSQuery> q = CreateSQLQuery(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabela, colunas.join(u','), marcas.join(u',')), {});
    for (auto it = Valores.cbegin(); it != Valores.cend(); ++it) {
      TParam* p = q->ParamByName(it.key());
      p->SetValue(it.value());
    }
    if (Plugin)
      ExecutaInsercaoContabil(q.get());
    else
      q->ExecSQL();
  }

  // Writes one apportionment of entry Lct to CRATEIOLC, or in total mode adds it to the row with
  // the same accounts. Only the column of its own side gets the value.
  void GravaRateioLancamento(int Lct, const QVariantMap& Rateio)
  {
    const bool debito = Rateio.value(QStringLiteral("TIPO")).toInt() == 1;
    const QVariant valor = Rateio.value(QStringLiteral("VALOR"));
    QVariantMap v;
    v[QStringLiteral("CODCOLIGADA")] = FColigada;
    v[QStringLiteral("LCTREF")] = Lct;
    v[QStringLiteral("CODCOLCONTA")] = Rateio.value(QStringLiteral("CODCOLCONTA"));
    v[QStringLiteral("CODCONTA")] = Rateio.value(QStringLiteral("CODCONTA"));
    v[QStringLiteral("CODCOLGERENCIAL")] = Rateio.value(QStringLiteral("CODCOLCONTAGER"));
    v[QStringLiteral("CODGERENCIAL")] = Rateio.value(QStringLiteral("CODCONTAGER"));
    v[QStringLiteral("VLRDEBITO")] = debito ? valor : QVariant();
    v[QStringLiteral("VLRCREDITO")] = debito ? QVariant() : valor;
    v[QStringLiteral("CODLOTE")] = FLote;
    const QVariantList chave{FColigada,
                             Lct,
                             FLote,
                             v.value(QStringLiteral("CODCOLCONTA")),
                             v.value(QStringLiteral("CODCONTA")),
                             v.value(QStringLiteral("CODCOLGERENCIAL")),
                             v.value(QStringLiteral("CODGERENCIAL"))};
    const QString onde = QStringLiteral(
        " WHERE CODCOLIGADA = :%1 AND LCTREF = :%2 AND CODLOTE = :%3 AND CODCOLCONTA = "
        ":%4 AND CODCONTA = :%5 AND CODCOLGERENCIAL = :%6 AND CODGERENCIAL = :%7");
    // The default null result means no such row exists. Only a posting by total can meet one,
    // because otherwise Lct is new for this line.
    if (FPorTotal && !ExecSQLValor(QStringLiteral("SELECT LCTREF FROM CRATEIOLC") +
                                       onde.arg(1).arg(2).arg(3).arg(4).arg(5).arg(6).arg(7),
                                   chave, QVariant())
                          .isNull()) {
      Espelha(debito, v);
      // The two amounts come first in the list, so the key markers start at :3 here and at :1 in
      // the search above. COALESCE is needed because the insert leaves the opposite column null,
      // and null plus an amount would stay null. A debit of 40 on a row with 60 gives 100 and adds
      // 0 to the credit.
      ExecSQLCommand(QStringLiteral("UPDATE CRATEIOLC SET VLRDEBITO = COALESCE(VLRDEBITO, 0) + :1, VLRCREDITO = "
                                    "COALESCE(VLRCREDITO, 0) + :2") +
                         onde.arg(3).arg(4).arg(5).arg(6).arg(7).arg(8).arg(9),
                     QVariantList{debito ? valor.toDouble() : 0.0, debito ? 0.0 : valor.toDouble()} + chave);
      return;
    }
    v[QStringLiteral("DATA")] = FData;
    Espelha(debito, v);
    Insere(QStringLiteral("CRATEIOLC"), v, false);
  }

  // Stores entry number and batch on the line and on its apportionments, so the movement can be
  // traced to its entry. Both tables are keyed alike, which lets the two updates share one
  // parameter list.
  void VinculaLancamentoMov(int Lct, const QVariantMap& Linha)
  {
    const QVariantList valores{Lct, FLote, Linha.value(QStringLiteral("CODCOLIGADA")),
                               Linha.value(QStringLiteral("IDMOV")), Linha.value(QStringLiteral("IDMOVCONT"))};
    ExecSQLCommand(QStringLiteral("UPDATE ZMOVCONT SET LCTREF = :1, CODLOTE = :2 WHERE CODCOLIGADA = :3 AND IDMOV = :4 "
                                  "AND IDMOVCONT = :5"),
                   valores);
    ExecSQLCommand(QStringLiteral("UPDATE ZMOVRAT SET LCTREF = :1, CODLOTE = :2 WHERE CODCOLIGADA = :3 AND IDMOV = :4 "
                                  "AND IDMOVCONT = :5"),
                   valores);
  }

  void AtualizaValorLote()
  {
    // With a zero or negative debit total the batch is left untouched, its final date included.
    if (FTotal <= Currency())
      return;
    const QVariant col = ContabilizaValor(FMov.get(), "CODCOLIGADA");
    ExecSQLCommand(QStringLiteral("UPDATE CLOTE SET VALOR = COALESCE(VALOR, 0) + :1 WHERE CODCOLIGADA = :2 AND CODLOTE "
                                  "= :3"),
                   {FTotal.ToDouble(), col, FLote});
    // The final date only moves forward: a batch ending on 20/05 goes to 25/05 for a posting of
    // that day, but stays as it is for one of 10/05.
    ExecSQLCommand(QStringLiteral("UPDATE CLOTE SET DATAFINAL = :1 WHERE CODCOLIGADA = :2 AND CODLOTE = :3 AND "
                                  "((DATAFINAL IS NULL) OR (DATAFINAL < :4))"),
                   {FData, col, FLote, FData});
  }

  void Esvazia() { FEspelho.Esvazia(); }

  void Espelha(bool Debito, const QVariantMap& Rateio)
  {
    if (Debito)
      FEspelho.AdicionaRateioDebito(Rateio);
    else
      FEspelho.AdicionaRateioCredito(Rateio);
  }

  // With the check on, the entry service sees every entry and may refuse it.
  void ValidaLancamentos() { FEspelho.ValidaLancamentos(); }

  bool FPorTotal, FSegundoNumero;
  int FColigada, FIdMov;
  TMDRAContDataSets FEspelho;
  // Empty until the journal is obtained or taken from an existing entry; both stay empty where no
  // journal is kept.
  QString FCodDiario, FSeqDiario;
  std::unique_ptr<TQXSQuery> FMov;
  QList<QVariantMap> FDebitos, FCreditos, FRateios;
  QDateTime FData;
  QVariant FLote;
  // Sum of the debit lines only, used as the return value and as the amount added to the batch.
  Currency FTotal;
};

}  // namespace

Currency ContabilizaMovimento(int, int IdMov, bool PorTotal, bool SegundoNumero, bool AtualizaLote, QString& CodDiario,
                              QString& SeqDiario)
{
  // Cleared first, so that a caller never sees an old journal if the posting throws.
  CodDiario.clear();
  SeqDiario.clear();
  TContabilizacaoMov c(IdMov, PorTotal, SegundoNumero);
  return c.Executa(AtualizaLote, CodDiario, SeqDiario);
}

// The journal can be stored only after the posting, which is what determines it. If storing it
// throws, the entries are already written and their undoing is left to the caller's transaction.
Currency ContabilizaMovGravaDiario(int CodColigada, int IdMov, bool PorTotal, bool SegundoNumero, bool AtualizaLote)
{
  QString diario, sequencia;
  const Currency total =
      ContabilizaMovimento(CodColigada, IdMov, PorTotal, SegundoNumero, AtualizaLote, diario, sequencia);
  GravaDiarioMovimento(CodColigada, IdMov, diario, sequencia);
  return total;
}

void VerificaPeriodoContabil(const QDate& Data)
{
  const TRegParams& par = ParametrosContabeis();
  const auto texto = [](const QDate& D) {
    return QDateTime(D, QTime()).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  };
  // The closing date itself is refused: with a closing on 31/03, 31/03 fails and 01/04 passes. A
  // limit that is not set is skipped, and the period's two ends are both allowed days.
  if (par.DataFechamento.isValid() && Data <= par.DataFechamento)
    throw Exception(QStringLiteral("Lançamento contábil está abaixo ou igual à data de fechamento \"%1\".")
                        .arg(texto(par.DataFechamento)));
  if ((par.InicioPeriodo.isValid() && Data < par.InicioPeriodo) || (par.FimPeriodo.isValid() && Data > par.FimPeriodo))
    throw Exception(QStringLiteral("Lançamento contábil está fora do Período Contábil (\"%1\" a \"%2\").")
                        .arg(texto(par.InicioPeriodo), texto(par.FimPeriodo)));
}

void VerificaHistoricoContabil(const QString& CodHistP, const QString& Complemento)
{
  const TRegParams& par = ParametrosContabeis();
  // Codes and texts made only of spaces count as blank. The first rule demands the code itself;
  // the second is met by either the code or the complement.
  if (par.HistoricoObrigatorio && CodHistP.trimmed().isEmpty())
    throw Exception(QStringLiteral("O histórico padrão da contabilização deve ser preenchido."));
  if (par.HistoricoOuComplementoObrigatorio && Complemento.trimmed().isEmpty() && CodHistP.trimmed().isEmpty())
    throw Exception(QStringLiteral("O histórico padrão ou seu complemento na contabilização deve ser preenchido."));
}

// Divides by the rate of the day. Without a second currency, a currency code or a positive rate
// the result is zero, not an error, so posting goes on.
Currency ConverteValorMoedaConta(int CodColConta, const QString& CodConta, int Natureza, const QDate& Data,
                                 Currency Valor)
{
  const TRegParams& par = ParametrosContabeis();
  if (!par.SegundaMoeda)
    return Currency();
  QString moeda;
  // With a single second currency the account and Natureza play no part. Only with several are
  // they used to find the currency, and a nature other than 1 or 2 then raises an exception.
  if (!par.MultiplasMoedas)
    moeda = par.CodSegundaMoeda;
  else if (Natureza == 1)
    MoedaCompraConta(CodColConta, CodConta, moeda);
  else if (Natureza == 2)
    MoedaVendaConta(CodColConta, CodConta, moeda);
  else
    throw Exception(QStringLiteral("Natureza contábil deve ser especificada."));
  if (moeda.isEmpty())
    return Currency();
  // LeCotacaoMoeda is a replaceable function that may be unset; that counts as a rate of 0, and
  // the test below also keeps the division from running with zero.
  const double cotacao = LeCotacaoMoeda ? LeCotacaoMoeda(moeda, Data, 0) : 0.0;
  if (cotacao <= 0)
    return Currency();
  // Currency holds ten-thousandths, hence the factor and the rounding: 100 at a rate of 3 gives
  // the raw value 333333, which is 33.3333.
  return Currency::FromRaw(std::llround(Valor.ToDouble() / cotacao * 10000.0));
}

void ExecutaInsercaoContabil(TQuery* Query)
{
  // The query arrives with its parameters already bound, so the command sees the values of the
  // entry about to be inserted. Without a plug-in manager or a registered command the insert
  // simply runs.
  if (TQXSPlugin* plugins = QXSPlugin();
      plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnInsereContabilizacao")))
    plugins->Commands()->Execute(QStringLiteral("ccOnInsereContabilizacao"), false, Query);
  Query->ExecSQL();
}
