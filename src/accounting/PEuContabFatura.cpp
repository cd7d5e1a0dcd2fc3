// Defaults of the financial generator that come from other documents: the settlement
// lines of an invoice's invoiced entries (for the settlement of an instalment) and the
// cash-account defaults split by the entry's cash movements.
#include "PEDadosApp.h"
#include "PEuContab.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "QXSSmartDataSet.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <memory>

namespace {

// The calling thread's buffers of the invoice-settlement defaults, created on first use and
// freed with the thread.
struct TFaturaBuffers {
  // Three separate datasets: lines of the two sides in Debito and Credito, and their apportionment
  // in Rateio. Each thread has its own set, so PreparaDefaultBaixaFatura and the methods that read
  // the lines must run on the same thread.
  std::unique_ptr<TClientDataSet> Debito, Credito, Rateio;
};
thread_local TFaturaBuffers FaturaBuffers;

TClientDataSet* FaturaBuffer(std::unique_ptr<TClientDataSet>& B, const char* Tabela)
{
  // The condition 0=1 brings no row, so the new buffer takes the table's columns and starts empty.
  // Later calls return the same object. The pointer is only lent and dies when the buffers are
  // replaced or the thread ends.
  if (!B) {
    B = std::make_unique<TClientDataSet>();
    auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE 0=1").arg(QLatin1String(Tabela)), {});
    CopiaParaClientDataSet(B.get(), q.get(), 0);
  }
  return B.get();
}

void FaturaFiltra(TDataSet* D, int Coligada, int IdLan)
{
  // For company 1 and entry 250 the filter reads CODCOLIGADA=1 AND IDLAN=250. It stays on the
  // dataset until it is replaced or switched off.
  D->SetFilter(QStringLiteral("%1=%2 AND %3=%4")
                   .arg(QStringLiteral("CODCOLIGADA"))
                   .arg(Coligada)
                   .arg(QStringLiteral("IDLAN"))
                   .arg(IdLan));
  D->SetFiltered(true);
}

// Adds every source row to the target by key: a row of the same key grows by VALOR, any
// other is copied field by field.
void FaturaJunta(TDataSet* Fonte, TDataSet* Destino, const QString& Chave)
{
  // Chave serves twice: split into names to read the key values of the source row, and whole for
  // Locate, so both follow the same field order.
  const QStringList campos = Chave.split(u';');
  for (Fonte->First(); !Fonte->Eof(); Fonte->Next()) {
    QVariantList valores;
    for (const QString& c : campos)
      valores << Fonte->FieldByName(c)->Value();
    // Two source rows of one key with 100.00 and 50.00 leave one target row of 150.00. Its other
    // fields stay those of the row that came first.
    if (Destino->Locate(Chave, QVariant(valores))) {
      Destino->Edit();
      TField* v = Destino->FieldByName(QStringLiteral("VALOR"));
      v->SetAsCurrency(v->AsCurrency() + Fonte->FieldByName(QStringLiteral("VALOR"))->AsCurrency());
    } else {
      Destino->Append();
      for (int i = 0; i < Fonte->FieldCount(); ++i)
        if (TField* f = Destino->FindField(Fonte->Fields(i)->FieldName))
          f->SetValue(Fonte->Fields(i)->Value());
    }
    Destino->Post();
  }
}

// A query of cached rows the generator may change without writing them.
void FaturaPrepara(TQXSQuery* Query, const QString& Sql, const QVariantList& Valores)
{
  Query->Close();
  PrepareSQLDataSet(Query, Sql, Valores);
  Query->SetCachedUpdates(true);
  Query->Open();
}

}  // namespace

// Debit and credit share the columns of ZLANCONT. A number other than 1 or 2 gives the
// apportionment buffer.
TClientDataSet* BufferDefaultBaixaFatura(int Qual)
{
  switch (Qual) {
  case 1: return FaturaBuffer(FaturaBuffers.Debito, "ZLANCONT");
  case 2: return FaturaBuffer(FaturaBuffers.Credito, "ZLANCONT");
  default: return FaturaBuffer(FaturaBuffers.Rateio, "FLANRAT");
  }
}

// Gathers the settlement lines of the whole invoice IdFat. Each of its entries with NFOUDUP 1 goes
// through the event generator, which works on the three buffers; ValidaDefaultBaixa and
// ObtemDefaultRateio read them afterwards, so this has to run first.
void PreparaDefaultBaixaFatura(int IdFat)
{
  // Assigning a new struct frees the lines of the invoice prepared before. Pointers taken earlier
  // from BufferDefaultBaixaFatura are invalid from here on, which is why they are fetched again
  // below.
  FaturaBuffers = TFaturaBuffers();
  TClientDataSet* debito = BufferDefaultBaixaFatura(1);
  TClientDataSet* credito = BufferDefaultBaixaFatura(2);
  TClientDataSet* rateio = BufferDefaultBaixaFatura(3);
  const int coligada = PEDadosApp()->GetCodColigada();
  auto fonte = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA=:1 AND IDFAT=:2 AND NFOUDUP=1"),
                            {coligada, IdFat});
  // the invoiced entries are edited in memory only
  TClientDataSet lancamentos;
  CopiaParaClientDataSet(&lancamentos, fonte.get(), 2);
  TClientDataSet ccusto;
  for (lancamentos.First(); !lancamentos.Eof(); lancamentos.Next()) {
    const int idLan = lancamentos.FieldByName(QStringLiteral("IDLAN"))->AsInteger();
    // Narrows the buffers to the current entry, so that the lines of entries already done stay out
    // of view while this one's are built.
    for (TDataSet* d :
         {static_cast<TDataSet*>(debito), static_cast<TDataSet*>(credito), static_cast<TDataSet*>(rateio)})
      FaturaFiltra(d, coligada, idLan);
    QString evento;
    EventoTabelaOpcional(ColunaEventoLan(&lancamentos, opBaixaLan), &lancamentos, evento);
    // The optional table's event replaces CODEVENTOBAIXA only when it gives one; otherwise the
    // entry keeps the code it was read with.
    if (!evento.trimmed().isEmpty()) {
      lancamentos.Edit();
      lancamentos.FieldByName(QStringLiteral("CODEVENTOBAIXA"))->SetAsInteger(evento.trimmed().toInt());
      lancamentos.Post();
    }
    auto cc =
        OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE %2=:1 and %3=:2")
                         .arg(QStringLiteral("FLANRATCCU"), QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLAN")),
                     {coligada, idLan});
    TDataSetsContabilLan d;
    d.Lancamento = &lancamentos;
    d.Debito = debito;
    d.Credito = credito;
    d.Rateio = rateio;
    d.RatCCusto = cc.get();
    // the generated lines are the settlement's
    auto incOuBx = [](TDataSet* D) {
      if (TField* f = D->FindField(QStringLiteral("INCOUBX")))
        f->SetAsInteger(opBaixaLan);
    };
    debito->OnNewRecord = incOuBx;
    credito->OnNewRecord = incOuBx;
    BuscaEventosContabeis(GetContabilFinanceiro(okLancamento), d, opBaixaLan, false);
    // The buffers outlive this loop, so the handlers are taken off again: rows added later must
    // not be stamped as settlement lines.
    debito->OnNewRecord = nullptr;
    credito->OnNewRecord = nullptr;
  }
  // With the filters off the lines of all the entries are visible again, and FaturaJunta can sum
  // over the whole invoice.
  for (TDataSet* d : {static_cast<TDataSet*>(debito), static_cast<TDataSet*>(credito), static_cast<TDataSet*>(rateio)})
    d->SetFiltered(false);
}

void TPEContabil::ValidaDefaultBaixa(TDataSet* Cabecalho, TQXSQuery* Query, int Tipo)
{
  if (!UsaDefaultBaixaFatura(Cabecalho)) {
    TContabil::ValidaDefaultBaixa(Cabecalho, Query, Tipo);
    return;
  }
  FaturaPrepara(Query, QStringLiteral("SELECT * FROM ZLANCONT WHERE 0=1"), {});
  // Lines that agree in all seven key fields become one with the summed VALOR; a different
  // CODCCUSTO alone keeps them apart. Tipo 1 takes the debit side, any other value the credit
  // side.
  FaturaJunta(BufferDefaultBaixaFatura(Tipo == 1 ? 1 : 2), Query,
              QStringLiteral("TIPO;CODFILIAL;CODDEPARTAMENTO;CODCCUSTO;CODHISTP;CODCOLCONTA;CODCONTA"));
}

void TPEContabil::ObtemDefaultRateio(TQXSQuery* Query, const QVariant& IdDefault)
{
  if (Item("DEFAULTCONTA").toInt() != 37) {
    TContabil::ObtemDefaultRateio(Query, IdDefault);
    return;
  }
  FaturaPrepara(Query, QStringLiteral("SELECT * FROM FLANRAT WHERE 0=1"), {});
  // FaturaJunta walks the buffer as it is filtered, so a filter left by FiltraRateioFatura limits
  // the rows that are merged here.
  FaturaJunta(BufferDefaultBaixaFatura(3), Query,
              QStringLiteral("TIPO;CODCOLCONTA;CODCONTA;CODCOLCONTAGER;CODCONTAGER"));
}

// Applies the apportionment buffer's filter for a line of an item with DEFAULTCONTA 37.
void FiltraRateioFatura(TDataSet* Linha)
{
  TDataSet* r = BufferDefaultBaixaFatura(3);
  // A quote inside the account code is doubled, as it would otherwise end the text literal early
  // and break the filter expression.
  r->SetFilter(
      QStringLiteral("%1=%2 AND %3=%4 AND %5='%6'")
          .arg(QStringLiteral("TIPO"))
          .arg(Linha->FieldByName(QStringLiteral("TIPO"))->AsInteger())
          .arg(QStringLiteral("CODCOLCONTA"))
          .arg(Linha->FieldByName(QStringLiteral("CODCOLCONTA"))->AsInteger())
          .arg(QStringLiteral("CODCONTA"),
               Linha->FieldByName(QStringLiteral("CODCONTA"))->AsString().replace(u'\'', QStringLiteral("''"))));
  r->SetFiltered(true);
}

void TPEContabil::ObtemDefaultCaixa(TDataSet* Cabecalho, TQXSQuery* Query, const QString& FiltroClasse)
{
  TField* idLan = Cabecalho->FindField(QStringLiteral("IDLAN"));
  TField* sessao = Cabecalho->FindField(QStringLiteral("IDSESSAO"));
  const int coligada = Cabecalho->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  // The cash movements are used only for an entry with an IDLAN, outside a session and with rows
  // in FXCX. The test for a missing IDLAN comes before the query that reads the field.
  if (!ParametrosPecuno()->BuscarCxaChequeParcial || !idLan || (sessao && sessao->AsInteger() >= 1) ||
      !ExistsSQL(QStringLiteral("SELECT 1 FROM FXCX WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                 {coligada, idLan->AsInteger()})) {
    TContabil::ObtemDefaultCaixa(Cabecalho, Query, FiltroClasse);
    return;
  }
  QVariantList valores{coligada, idLan->AsInteger(), Item("ORIGEMDEFAULT").toInt()};
  // A class filter adds a condition with its own value to the statement, so the fourth value goes
  // along only when that filter is there.
  if (!FiltroClasse.isEmpty())
    valores << ValorClasse;
  FaturaPrepara(Query,
                QStringLiteral(" SELECT C.*, X.VALOR FROM FCXACONT C (NOLOCK),FXCX X (NOLOCK) WHERE     "
                               "C.CODCOLCXA=X.CODCOLCXA AND C.CODCXA=X.CODCXA AND C.CODCOLIGADA=:1 AND X.IDLAN=:2 AND "
                               "C.TIPO=:3 AND C.MUTUO=0 ") +
                    FiltroClasse,
                valores);
  if (Query->IsEmpty())
    return;
  // Set only once rows were found. GetPercentualItem reads it to know that PERCENTUAL holds the
  // scaled figures computed below.
  DefaultsCaixa = true;
  for (Query->First(); !Query->Eof(); Query->Next()) {
    // The share is measured against the header value when the active event works by percentage,
    // and otherwise against the result of the item's formula.
    Currency base;
    if (FEvento && FEvento->Active() && Evento("USAPERCENTUAL") == 1)
      base = ValorCabecalho();
    else
      ObtemValorFormula(Item("CODFRM").toString(), 4, base, Cabecalho);
    TField* p = Query->FieldByName(QStringLiteral("PERCENTUAL"));
    const Currency movimento = Query->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
    const double absoluto = movimento < Currency() ? -movimento.ToDouble() : movimento.ToDouble();
    Query->Edit();
    // The movement counts without its sign. With PERCENTUAL 100, a movement of -250.00 and a base
    // of 1000.00 the result is 100 * 250 / 1000 * 10000 = 250000, which GetPercentualItem turns
    // into 25. A base of zero or less gives 0 and avoids the division.
    p->SetAsFloat(base > Currency()
                      ? ArredondaPara(Currency(p->AsFloat() * absoluto / base.ToDouble() * 10000.0), 4).ToDouble()
                      : 0.0);
    Query->Post();
  }
  Query->First();
}

double TPEContabil::GetPercentualItem(TDataSet* DataSet)
{
  // All three conditions must hold before the factor of 10000 is taken out; dividing an ordinary
  // percentage would make it far too small.
  if (Item("DEFAULTCONTA").toInt() == 17 && ParametrosPecuno()->BuscarCxaChequeParcial && DefaultsCaixa)
    return DataSet->FieldByName(QStringLiteral("PERCENTUAL"))->AsFloat() / 10000.0;
  return TContabil::GetPercentualItem(DataSet);
}
