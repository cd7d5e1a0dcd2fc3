// Apportionment of entry lines by management account, and the completion of their branch,
// department and cost centre.
#include "MDContabil.h"
#include "PEDadosApp.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TField.h"

namespace {

// Runs F on every row of the dataset and puts it back where it was.
template <typename F> void ContabilRateioPercorre(TDataSet* DataSet, F&& Funcao)
{
  // A null, closed or empty dataset means the callback doesn't run and the cursor isn't touched,
  // so callers can pass an unbound dataset directly.
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty())
    return;
  const TBookmark marca = DataSet->GetBookmark();
  DataSet->DisableControls();
  try {
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next())
      Funcao();
  } catch (...) {
    // ConfereMedidas raises from inside the callback, so the controls must be re-enabled here
    // before the exception goes on; otherwise DisableControls would be left unmatched.
    DataSet->EnableControls();
    throw;
  }
  // The bookmark is tested first because the callback may have changed the dataset, and going to a
  // stale bookmark would fail.
  if (DataSet->BookmarkValid(marca))
    DataSet->GotoBookmark(marca);
  DataSet->EnableControls();
}

// The current row's values by field name.
QVariantMap ContabilRateioCopia(TDataSet* DataSet)
{
  QVariantMap m;
  QStringList nomes;
  DataSet->GetFieldNames(nomes);
  // Keys are stored in upper case and QVariantMap lookups are case-sensitive, so code reading
  // these maps must use upper-case names. That is why CampoIdLinha() and CampoSeqItem() go through
  // toUpper() before a lookup.
  for (const QString& n : nomes)
    m.insert(n.toUpper(), DataSet->FieldByName(n)->Value());
  return m;
}

// Takes a snapshot of all rows, so callers can loop over it, index its last element and write to
// other datasets without depending on the source cursor. Unusable or empty sources give an empty
// list.
QList<QVariantMap> ContabilRateioLinhas(TDataSet* DataSet)
{
  QList<QVariantMap> r;
  ContabilRateioPercorre(DataSet, [&] { r << ContabilRateioCopia(DataSet); });
  return r;
}

bool ContabilRateioTemLinhas(TDataSet* DataSet) { return DataSet && DataSet->Active() && !DataSet->IsEmpty(); }

QVariant ContabilRateioCampo(TDataSet* DataSet, const QString& Campo)
{
  // A null or closed dataset, a missing field and a null value all come back as the same invalid
  // QVariant, so one isNull() test covers the four cases.
  TField* f = DataSet && DataSet->Active() ? DataSet->FindField(Campo) : nullptr;
  return f && !f->IsNull() ? f->Value() : QVariant();
}

Currency ContabilRateioMoeda(const QVariant& Valor) { return Valor.isNull() ? Currency() : Currency(Valor.toDouble()); }

}  // namespace

// Runs the generated-account rows of the current event item, in NSEQINTERNO order, against one
// entry line. The current row of FGerados is implicit input to GeraRateioItemGerado,
// GeraRateioGerencial, ObtemContaGerencial and GeraRateioPorDefault, so none of them may move or
// close that query while this loop runs.
void TContabil::ProcessaItensGerados(TDataSet* Linhas, TDataSet* Rateio, Currency ValorLinha, const QVariant& IdDefault)
{
  // The query object and its text are built once and kept; later calls only bind new parameters
  // and reopen it.
  if (!FGerados) {
    QString hint;
    SQLNoLock(hint);
    FGerados = std::make_unique<TQXSQuery>();
    FGerados->SetSQLText(QStringLiteral("SELECT * FROM TITMEVCGER ") + hint +
                         QStringLiteral(" WHERE CODCOLIGADA=:CodColigada AND CODEVENTO = :CodEvento AND "
                                        "NUMEROITMEVC = :NumeroItmEvC ORDER BY NSEQINTERNO"));
  }
  PrepareSQLDataSet(FGerados.get(), FGerados->SQLText(), {FCodColigada, Item("CODEVENTO"), Item("NUMEROINTERNO")});
  FGerados->Open();
  if (!FGerados->IsEmpty()) {
    Currency acumulado;
    const int n = FGerados->RecordCount();
    int k = 0;
    for (FGerados->First(); !FGerados->Eof(); FGerados->Next()) {
      // k counts rows so that the last one is known in advance: it may have to absorb the rounding
      // difference held in acumulado.
      ++k;
      GeraRateioItemGerado(k == n, acumulado, Linhas, Rateio, ValorLinha, IdDefault);
    }
  }
  FGerados->Close();
}

// Chooses how one generated row becomes apportionment. ORIGEMCONTA 1 or 2 resolves a single
// account through GeraRateioGerencial; other values spread the line over several accounts through
// GeraRateioPorDefault.
void TContabil::GeraRateioItemGerado(bool Ultimo, Currency& Acumulado, TDataSet* Linhas, TDataSet* Rateio,
                                     Currency ValorLinha, const QVariant& IdDefault)
{
  const int origem = FGerados->FieldByName(QStringLiteral("ORIGEMCONTA"))->AsInteger();
  if (origem != 1 && origem != 2) {
    GeraRateioPorDefault(Acumulado, Linhas, Rateio, ValorLinha, IdDefault);
    return;
  }
  const QString incGer = FGerados->FieldByName(QStringLiteral("INCIDENCIA"))->AsString().trimmed().toUpper();
  const QString inc = Incidencia();
  // Repeats the generated row for each row of a source. It keeps its own running total, and "last"
  // here means the last source row, so the shared Acumulado is left unchanged on this path. The
  // cursor of the source matters, since the account and formula are resolved from its current row.
  auto porLinha = [&](TDataSet* Fonte) {
    if (!ContabilRateioTemLinhas(Fonte))
      return;
    Currency proprio;
    const int n = Fonte->RecordCount();
    int k = 0;
    ContabilRateioPercorre(Fonte, [&] { GeraRateioGerencial(++k == n, proprio, Linhas, Rateio); });
  };
  // The items are walked only when the generated row works by item and the event item does not. If
  // both work by item, the current item is already positioned and one call is enough. The same
  // reasoning separates the last two branches for the financial entries.
  if (incGer == u"I" && inc != u"I")
    porLinha(FDS.Itens);
  else if (incGer == u"I" || incGer == u"M" || incGer == u"R" || incGer == u"D" || incGer == u"T" || incGer == u"A")
    GeraRateioGerencial(Ultimo, Acumulado, Linhas, Rateio);
  else if (inc == u"L")
    GeraRateioGerencial(Ultimo, Acumulado, Linhas, Rateio);
  else
    porLinha(FDS.Lancamentos);
}

// Finds or creates the apportionment row for this line and account, and leaves the dataset in edit
// or insert state. The caller must finish with Post or Cancel.
void TContabil::PosicionaRateio(TDataSet* Rateio, TDataSet* Linhas, const QVariant& CodColContaGer,
                                const QString& CodContaGer)
{
  // Locate has to see all rows; with a filter on, an existing row could be missed and the account
  // duplicated. The filter stays off on return.
  Rateio->SetFiltered(false);
  const QString id = CampoIdLinha();
  const QVariant idLinha = Linhas->FieldByName(id)->Value();
  if (Rateio->Locate(QStringLiteral("CODCOLIGADA;%1;CODCOLCONTAGER;CODCONTAGER").arg(id),
                     QVariantList{FCodColigada, idLinha, CodColContaGer.toInt(), CodContaGer})) {
    Rateio->Edit();
    return;
  }
  Rateio->Append();
  Rateio->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(FCodColigada);
  Rateio->FieldByName(id)->SetValue(idLinha);
  // These columns are copied from the line only where both datasets have them; an empty name from
  // CampoIdDocumento or CampoOrigem is skipped.
  for (const QString& c : {CampoIdDocumento(), QStringLiteral("TIPO"), QStringLiteral("CODCOLCONTA"),
                           QStringLiteral("CODCONTA"), CampoOrigem(poChaveExtra)})
    if (TField* f = c.isEmpty() ? nullptr : Rateio->FindField(c))
      if (TField* l = Linhas->FindField(c))
        f->SetValue(l->Value());
  Rateio->FieldByName(QStringLiteral("CODCOLCONTAGER"))->SetAsInteger(CodColContaGer.toInt());
  Rateio->FieldByName(QStringLiteral("CODCONTAGER"))->SetAsString(CodContaGer);
  // A new row starts at zero because GeraRateioGerencial and GeraRateioCentroCusto add to the
  // amount already in it.
  Rateio->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(Currency());
}

// Computes the amount of one generated row and adds it to the row of its account. A blank account
// produces nothing and leaves Acumulado as it was.
void TContabil::GeraRateioGerencial(bool Ultimo, Currency& Acumulado, TDataSet* Linhas, TDataSet* Rateio)
{
  QVariant col;
  QString conta;
  ObtemContaGerencial(col, conta);
  if (conta.trimmed().isEmpty())
    return;
  PosicionaRateio(Rateio, Linhas, col, conta);
  Currency q;
  const Currency valorLinha = Linhas->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
  // With FECHARCOMVALORCONTABIL the last row takes what is left instead of its own percentage. For
  // a line of 200.00 with 30, 30 and 39 percent, the first two get 60.00 each and the last gets
  // 200.00 - 120.00 = 80.00, not 78.00.
  if (Evento("USAPERCENTUAL") == 1) {
    if (Ultimo && Evento("FECHARCOMVALORCONTABIL") == 1)
      q = Arredonda(valorLinha) - Acumulado;
    else
      q = Currency(valorLinha.ToDouble() * FGerados->FieldByName(QStringLiteral("PERCENTUAL"))->AsFloat() / 100.0);
  } else {
    // Without percentages the amount comes from the row's formula, evaluated over the dataset that
    // matches its incidence.
    const QString incGer = FGerados->FieldByName(QStringLiteral("INCIDENCIA"))->AsString().trimmed().toUpper();
    ObtemValorFormula(FGerados->FieldByName(QStringLiteral("CODFRM"))->AsString(), 2, q, FonteIncidencia(incGer));
  }
  // The amount is added, not assigned, so two generated rows that resolve to the same account
  // share one apportionment row. A refused amount is cancelled: a new row disappears, an existing
  // one keeps its value, and the total is not advanced.
  if (ValorAceito(q)) {
    TField* v = Rateio->FieldByName(QStringLiteral("VALOR"));
    v->SetAsCurrency(v->AsCurrency() + q);
    Rateio->Post();
    Acumulado += q;
  } else {
    Rateio->Cancel();
  }
}

// Resolves the management account of the current FGerados row. ORIGEMCONTA 2 takes the account
// written in the row itself; otherwise DEFAULTCONTA selects a table and key, and the account is
// read from the record found there. The outputs are cleared first, so an unlisted origin or a
// missing record returns an empty account, which GeraRateioGerencial skips.
void TContabil::ObtemContaGerencial(QVariant& CodColContaGer, QString& CodContaGer)
{
  CodColContaGer = QVariant();
  CodContaGer.clear();
  if (FGerados->FieldByName(QStringLiteral("ORIGEMCONTA"))->AsInteger() == 2) {
    CodColContaGer = FGerados->FieldByName(QStringLiteral("CODCOLCONTAGER"))->Value();
    CodContaGer = FGerados->FieldByName(QStringLiteral("CODCONTAGER"))->AsString();
    return;
  }
  const QString incGer = FGerados->FieldByName(QStringLiteral("INCIDENCIA"))->AsString().trimmed().toUpper();
  // The incidence decides which dataset supplies the cost centre, department, contract and table
  // codes below; anything unlisted falls back to the header.
  TDataSet* fonte = incGer == u"I"   ? FDS.Itens
                    : incGer == u"R" ? FDS.RatCCustoMov
                    : incGer == u"D" ? FDS.RatDeptoMov
                    : incGer == u"T" ? FDS.T
                                     : FDS.Cabecalho;
  QString hint;
  SQLNoLock(hint);
  QString tabela, condicao;
  QVariantList valores;
  const int origem = FGerados->FieldByName(QStringLiteral("DEFAULTCONTA"))->AsInteger();
  // Reads one column of the current item's product, used when the key has to come from the product
  // record and not from the movement.
  auto produto = [&](const QString& Campo) {
    return ExecSQLValor(QStringLiteral("SELECT %1 FROM TPRD (NOLOCK) WHERE CODCOLIGADA = :CodColigada AND IDPRD = "
                                       ":IdPrd")
                            .arg(Campo),
                        {FCodColigada, ValorPosicao(FDS.Itens, poIdPrd)}, QVariant());
  };
  if (origem == 1) {
    tabela = QStringLiteral("FCFO");
    condicao = QStringLiteral("CODCOLIGADA = :1 AND CODCFO = :2");
    valores = {ValorPosicao(FDS.Cabecalho, poCodColCfo), ValorPosicao(FDS.Cabecalho, poCodCfo)};
  } else if (origem == 5) {
    tabela = QStringLiteral("TPRD");
    condicao = QStringLiteral("CODCOLIGADA = :1 AND IDPRD = :2");
    valores = {FCodColigada, ValorPosicao(FDS.Itens, poIdPrd)};
  } else if (origem >= 7 && origem <= 11) {
    // Origins 7 to 11 map to tables 1 to 5: origin 8 gives CODTB2FAT, read from the product and
    // looked up in TTB2.
    const QString campo = QStringLiteral("CODTB%1FAT").arg(origem - 6);
    tabela = QStringLiteral("TTB%1").arg(origem - 6);
    condicao = QStringLiteral("CODCOLIGADA = :1 AND %1 = :2").arg(campo);
    valores = {FCodColigada, produto(campo)};
  } else if (origem == 12) {
    tabela = QStringLiteral("GCCUSTO");
    condicao = QStringLiteral("CODCOLIGADA = :1 AND CODCCUSTO = :2");
    valores = {FCodColigada, ValorPosicao(fonte, poCCusto)};
  } else if (origem == 13) {
    QVariant depto = ValorPosicao(fonte, poDepartamento);
    // An item without a department inherits the header's. The branch in the key comes from the
    // header in either case.
    if (fonte == FDS.Itens && depto.isNull())
      depto = ValorPosicao(FDS.Cabecalho, poDepartamento);
    tabela = QStringLiteral("GDEPTO");
    condicao = QStringLiteral("CODCOLIGADA = :1 AND CODFILIAL = :2 AND CODDEPARTAMENTO = :3");
    valores = {FCodColigada, ValorPosicao(FDS.Cabecalho, poFilial), depto};
  } else if (origem == 20) {
    tabela = QStringLiteral("TCNT");
    condicao = QStringLiteral("CODCOLIGADA = :1 AND IDCNT = :2");
    valores = {FCodColigada, ValorPosicao(fonte, poContrato)};
  } else if (origem >= 27 && origem <= 31) {
    // Origins 27 to 31 also map to tables 1 to 5, but the code comes from the movement dataset:
    // origin 29 gives n = 2, so TTB3, CODTB3FAT and position poTabEstoque1 + 2. This relies on the
    // five poTabEstoque positions being consecutive.
    const int n = origem - 27;
    tabela = QStringLiteral("TTB%1").arg(n + 1);
    condicao = QStringLiteral("CODCOLIGADA = :1 AND CODTB%1FAT = :2").arg(n + 1);
    valores = {FCodColigada, ValorPosicao(fonte, poTabEstoque1 + n)};
  } else {
    return;
  }
  // Only table and column names built in this method are placed in the text; the key values go as
  // parameters, in the order of :1, :2 and :3.
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT CODCOLCONTAGER, CODCONTAGER FROM %1%2 WHERE %3").arg(tabela, hint, condicao),
                   valores);
  if (!q->Eof()) {
    CodColContaGer = q->Fields(0)->Value();
    CodContaGer = q->Fields(1)->AsString();
  }
}

// Spreads the line over several accounts. Origins 5 and 7 go by cost centre and 6 and 8 by
// department, the lower of each pair using the movement's apportionment and the higher the item's.
// Origin 3 uses the percentages registered for the line's accounting account, and the rest use the
// rows from ObtemDefaultRateio.
void TContabil::GeraRateioPorDefault(Currency& Acumulado, TDataSet* Linhas, TDataSet* Rateio, Currency ValorLinha,
                                     const QVariant& IdDefault)
{
  const int origem = FGerados->FieldByName(QStringLiteral("ORIGEMCONTA"))->AsInteger();
  const QString inc = Incidencia();
  // The mapped value position is tried first and the plain VALOR column second; if both are null
  // the base is zero.
  auto valorDe = [&](TDataSet* D) {
    QVariant v = ValorPosicao(D, poValor);
    if (v.isNull())
      v = ContabilRateioCampo(D, QStringLiteral("VALOR"));
    return ContabilRateioMoeda(v);
  };
  auto baseCabecalho = [&](bool CCusto) {
    if (inc == u"R")
      return valorDe(FDS.RatCCustoMov);
    if (inc == u"D")
      return valorDe(FDS.RatDeptoMov);
    (void)CCusto;
    return valorDe(FDS.Cabecalho);
  };
  // Sums amounts, with the percentage standing in where a row has no amount. GeraRateioCentroCusto
  // only compares the base with zero, so mixing the two units does not affect the shares.
  auto baseItem = [&](TDataSet* Fonte) {
    Currency b;
    ContabilRateioPercorre(Fonte, [&] {
      const QVariant v = ContabilRateioCampo(Fonte, QStringLiteral("VALOR"));
      b += ContabilRateioMoeda(v.isNull() ? ContabilRateioCampo(Fonte, QStringLiteral("PERCENTUAL")) : v);
    });
    return b;
  };
  switch (origem) {
  case 7: GeraRateioCentroCusto(Rateio, Linhas, ValorLinha, 7, baseItem(FDS.RatCCustoItm), FDS.RatCCustoItm); return;
  case 5: GeraRateioCentroCusto(Rateio, Linhas, ValorLinha, 5, baseCabecalho(true), FDS.RatCCustoMov); return;
  case 8: GeraRateioCentroCusto(Rateio, Linhas, ValorLinha, 8, baseItem(FDS.RatDeptoItm), FDS.RatDeptoItm); return;
  case 6: GeraRateioCentroCusto(Rateio, Linhas, ValorLinha, 6, baseCabecalho(false), FDS.RatDeptoMov); return;
  // CRATEIOPC names its account columns differently from the other default source, which is why
  // DistribuiRateioDefault accepts both spellings.
  case 3: {
    QString hint;
    SQLNoLock(hint);
    TQXSQuery q;
    PrepareSQLDataSet(&q,
                      QStringLiteral("SELECT CODCOLGERENCIAL,CODGERENCIAL,PERCENTUAL FROM  CRATEIOPC") + hint +
                          QStringLiteral(" WHERE CODCOLIGADA = :CodColConta AND CODCONTA = :CodConta"),
                      {Linhas->FieldByName(QStringLiteral("CODCOLCONTA"))->Value(),
                       Linhas->FieldByName(QStringLiteral("CODCONTA"))->AsString()});
    q.Open();
    DistribuiRateioDefault(&q, Acumulado, Linhas, Rateio, ValorLinha);
    return;
  }
  default: {
    TQXSQuery q;
    ObtemDefaultRateio(&q, IdDefault);
    DistribuiRateioDefault(&q, Acumulado, Linhas, Rateio, ValorLinha);
    return;
  }
  }
}

// Gives each source row its share of ValorLinha by percentage or, when the event item's
// DEFAULTCONTA is 37, by the row's own VALOR. The last row receives the remainder, so a line of
// 100.00 with three rows of 33.33 percent becomes 33.33, 33.33 and 33.34.
void TContabil::DistribuiRateioDefault(TDataSet* Fonte, Currency& Acumulado, TDataSet* Linhas, TDataSet* Rateio,
                                       Currency ValorLinha)
{
  const QList<QVariantMap> linhas = ContabilRateioLinhas(Fonte);
  const bool porValor = Item("DEFAULTCONTA").toInt() == 37;
  for (int i = 0; i < linhas.size(); ++i) {
    const QVariantMap& r = linhas.at(i);
    // The presence of the column is tested, not its content, so a null CODCOLCONTAGER does not
    // fall back to the other name.
    const QVariant col = r.contains(QStringLiteral("CODCOLCONTAGER")) ? r.value(QStringLiteral("CODCOLCONTAGER"))
                                                                      : r.value(QStringLiteral("CODCOLGERENCIAL"));
    const QString conta = (r.contains(QStringLiteral("CODCONTAGER")) ? r.value(QStringLiteral("CODCONTAGER"))
                                                                     : r.value(QStringLiteral("CODGERENCIAL")))
                              .toString();
    PosicionaRateio(Rateio, Linhas, col, conta);
    Currency v;
    if (i == linhas.size() - 1)
      v = Arredonda(ValorLinha) - Acumulado;
    else if (porValor)
      v = Arredonda(ContabilRateioMoeda(r.value(QStringLiteral("VALOR"))));
    else
      v = Arredonda(Currency(r.value(QStringLiteral("PERCENTUAL")).toDouble() / 100.0 * ValorLinha.ToDouble()));
    TField* valor = Rateio->FieldByName(QStringLiteral("VALOR"));
    valor->SetAsCurrency(v);
    if (Acumulado + v > ValorLinha)
      valor->SetAsCurrency(Arredonda(ValorLinha - Acumulado));
    if (ValorAceito(valor->AsCurrency()))
      Rateio->Post();
    else
      Rateio->Cancel();
    Acumulado += v;
  }
}

// Works in two passes: first it collects the source rows whose cost centre or department has a
// management account, then it divides the line among those alone. A zero base or a source without
// rows generates nothing.
void TContabil::GeraRateioCentroCusto(TDataSet* Rateio, TDataSet* Linhas, Currency ValorLinha, int Tipo, Currency Base,
                                      TDataSet* Fonte)
{
  if (!ContabilRateioTemLinhas(Fonte) || Base == Currency())
    return;
  QString hint;
  SQLNoLock(hint);
  // Types 5 and 7 look accounts up in GCCUSTO, the others in GDEPTO.
  const bool porCCusto = Tipo == 5 || Tipo == 7;
  const QString classifica = Item("CODCLASSIFICA").toString();
  struct TConta {
    QVariant Col;
    QString Conta;
    QVariantMap Linha;
  };
  QList<TConta> contas;
  // The source row is copied along with its account, because the second pass runs after the cursor
  // has gone back. Rows with no record or a blank account are left out here and so do not weigh in
  // the totals below.
  ContabilRateioPercorre(Fonte, [&] {
    std::unique_ptr<TQXSQuery> q;
    if (porCCusto && !classifica.isEmpty())
      q = OpenSQLQuery(QStringLiteral("select CODCOLCONTAGER, CODCONTAGER from GCCUSTO ") + hint +
                           QStringLiteral(" where CODCOLIGADA = :1 and CODCCUSTO = :2 and CODCLASSIFICA = :3"),
                       {ContabilRateioCampo(Fonte, QStringLiteral("CODCOLIGADA")),
                        ContabilRateioCampo(Fonte, QStringLiteral("CODCCUSTO")), classifica});
    else if (porCCusto)
      q = OpenSQLQuery(QStringLiteral("select CODCOLCONTAGER, CODCONTAGER from GCCUSTO ") + hint +
                           QStringLiteral(" where CODCOLIGADA = :1 and CODCCUSTO = :2"),
                       {ContabilRateioCampo(Fonte, QStringLiteral("CODCOLIGADA")),
                        ContabilRateioCampo(Fonte, QStringLiteral("CODCCUSTO"))});
    else
      q = OpenSQLQuery(QStringLiteral("select CODCOLCONTAGER, CODCONTAGER from GDEPTO ") + hint +
                           QStringLiteral(" where CODCOLIGADA = :1 and CODFILIAL = :2 and CODDEPARTAMENTO = :3"),
                       {ContabilRateioCampo(Fonte, QStringLiteral("CODCOLIGADA")),
                        ContabilRateioCampo(Fonte, QStringLiteral("CODFILIAL")),
                        ContabilRateioCampo(Fonte, QStringLiteral("CODDEPARTAMENTO"))});
    if (!q->Eof() && !q->Fields(1)->AsString().trimmed().isEmpty())
      contas << TConta{q->Fields(0)->Value(), q->Fields(1)->AsString(), ContabilRateioCopia(Fonte)};
  });
  // The totals cover only the rows kept, which makes the shares relative to them. With percentages
  // 30 and 20 kept and a third row of 50 without account, somaPerc is 50 and a line of 100.00
  // splits into 60.00 and 40.00.
  double somaPerc = 0;
  Currency somaValor;
  for (const TConta& c : contas) {
    if (c.Linha.value(QStringLiteral("VALOR")).isNull())
      somaPerc += c.Linha.value(QStringLiteral("PERCENTUAL")).toDouble();
    else
      somaValor += ContabilRateioMoeda(c.Linha.value(QStringLiteral("VALOR")));
  }
  Currency distribuido;
  int i = 0;
  for (const TConta& c : contas) {
    PosicionaRateio(Rateio, Linhas, c.Col, c.Conta);
    const QVariant valorFonte = c.Linha.value(QStringLiteral("VALOR"));
    Currency parte;
    // Each row is measured by its VALOR when it has one and by PERCENTUAL otherwise. A zero total
    // gives a zero share instead of a division by zero.
    if (valorFonte.isNull())
      parte = somaPerc == 0 ? Currency()
                            : Arredonda(Currency(ValorLinha.ToDouble() *
                                                 c.Linha.value(QStringLiteral("PERCENTUAL")).toDouble() / somaPerc));
    else
      parte = somaValor == Currency()
                  ? Currency()
                  : Arredonda(Currency(valorFonte.toDouble() / somaValor.ToDouble() * ValorLinha.ToDouble()));
    if (ValorAceito(parte)) {
      // i counts accepted shares, so the closing difference goes to the final account when none
      // before it was refused.
      ++i;
      TField* v = Rateio->FieldByName(QStringLiteral("VALOR"));
      v->SetAsCurrency(v->AsCurrency() + (i == contas.size() ? Arredonda(ValorLinha) - distribuido : parte));
      distribuido += parte;
      Rateio->Post();
    } else {
      Rateio->Cancel();
    }
  }
}

// ---------------------------------------------------------------------------
// Completion of branch, department and cost centre.

QString TContabil::Prioridade(int Digitos)
{
  // Turns the configured number into the order in which the four origins are tried. Digits given
  // keep their order and the missing ones are appended: 0 gives "0123", 21 gives "0213" and 201
  // gives "2013".
  QString s = Digitos > 0 ? QString::number(Digitos) : QString();
  // An integer cannot carry a leading zero, so a number without the digit 0 is read as having it
  // in front.
  if (!s.contains(QLatin1Char('0')))
    s.prepend(QLatin1Char('0'));
  for (QChar c : {QLatin1Char('1'), QLatin1Char('2'), QLatin1Char('3')})
    if (!s.contains(c))
      s += c;
  return s;
}

// Completes the current line in memory and then rewrites it. The line and its apportionment rows
// are copied into FPartes, BuscaValorOrigem fills or splits those parts, and the resulting parts
// are appended in place of the deleted line. Branch and department are settled before the cost
// centre, so a cost centre split applies to each part a department split has already made.
void TContabil::CompletaFilialCCusto(TDataSet* Linhas, TDataSet* Rateio, TDataSet* Default)
{
  // FiltraRateio changes the filter, so the caller's filter is kept here and put back at the end.
  const QString filtroAntes = Rateio ? Rateio->Filter() : QString();
  const bool filtradoAntes = Rateio && Rateio->Filtered();
  TParteLinha parte;
  parte.Linha = ContabilRateioCopia(Linhas);
  if (Rateio) {
    FiltraRateio(Linhas, Rateio);
    // Rows are taken only while the filter is on; unfiltered, the dataset would also deliver the
    // rows of other lines.
    if (Rateio->Filtered())
      parte.Rateios = ContabilRateioLinhas(Rateio);
  }
  FPartes = {parte};
  FLinhasCompletando = Linhas;

  const QString inc = Incidencia();
  if (inc != u"D") {
    for (QChar d : Prioridade(Evento("BUSCARFILIALEM"))) {
      // The branch decides whether an origin serves. Once it is found, the department is sought in
      // that same origin, and failing to find one does not resume the search.
      if (BuscaValorOrigem(d, 0, Default)) {
        BuscaValorOrigem(d, 1, Default);
        break;
      }
      // Without the priority option only the first origin is tried.
      if (Evento("USARPRIORIDADEFILIAL") == 0)
        break;
    }
  } else if (parte.Linha.value(QStringLiteral("CODDEPARTAMENTO")).isNull()) {
    // With incidence D the line belongs to one row of the department apportionment, so branch and
    // department are taken together from that row, and only if the line has no department yet.
    for (TParteLinha& p : FPartes) {
      p.Linha[QStringLiteral("CODFILIAL")] = ContabilRateioCampo(FDS.RatDeptoMov, QStringLiteral("CODFILIAL"));
      p.Linha[QStringLiteral("CODDEPARTAMENTO")] =
          ContabilRateioCampo(FDS.RatDeptoMov, QStringLiteral("CODDEPARTAMENTO"));
    }
  }
  const int lado = Item("TIPOLANCAMENTO").toInt();
  const int aplicar = Evento("APLICARCCUSTOEM");
  // The event may restrict the cost centre to one side: APLICARCCUSTOEM 0 serves TIPOLANCAMENTO 1,
  // 1 serves TIPOLANCAMENTO 2, and 2 serves both. Lines of another type receive it regardless.
  const bool recebe = lado == 1 ? aplicar == 0 || aplicar == 2 : lado == 2 ? aplicar == 1 || aplicar == 2 : true;
  if (recebe)
    for (QChar d : Prioridade(Evento("BUSCARCCUSTOEM"))) {
      if (BuscaValorOrigem(d, 2, Default) || Evento("USARPRIORIDADECCUSTO") == 0)
        break;
    }

  // the line and its rows go, and the completed parts take their place
  Linhas->Delete();
  // Resets FReinserindo on leaving the method, including when an Append or Post raises, so the
  // flag cannot remain set for later lines.
  struct TReinsere {
    bool& F;
    ~TReinsere() { F = false; }
  } guarda{FReinserindo};
  FReinserindo = true;
  // The loop runs over a copy, so a change to FPartes while rows are being posted cannot
  // invalidate the iteration.
  const QList<TParteLinha> partes = FPartes;
  for (const TParteLinha& p : partes) {
    Linhas->Append();
    // Columns are matched by name, and a key without a field in the dataset is ignored.
    for (auto it = p.Linha.cbegin(); it != p.Linha.cend(); ++it)
      if (TField* f = Linhas->FindField(it.key()))
        f->SetValue(it.value());
    Linhas->Post();
    if (!Rateio)
      continue;
    for (const QVariantMap& r : p.Rateios) {
      Rateio->Append();
      for (auto it = r.cbegin(); it != r.cend(); ++it)
        if (TField* f = Rateio->FindField(it.key()))
          f->SetValue(it.value());
      Rateio->Post();
    }
  }
  FPartes.clear();
  FLinhasCompletando = nullptr;
  if (Rateio) {
    Rateio->SetFilter(filtroAntes);
    Rateio->SetFiltered(filtradoAntes);
  }
}

// Tries one origin for one column and returns whether the search may stop. Papel indexes both
// arrays: 0 is the branch, 1 the department and 2 the cost centre. Most origins write a single
// value into all parts, but digit 3 may replace the parts with a larger set.
bool TContabil::BuscaValorOrigem(QChar Digito, int Papel, TDataSet* Default)
{
  static const char* const campos[] = {"CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO"};
  static const int posicoes[] = {poFilial, poDepartamento, poCCusto};
  const QString campo = QString::fromLatin1(campos[Papel]);
  const QString inc = Incidencia();
  auto escreve = [&](const QVariant& Valor) {
    if (Valor.isNull() || !Valor.isValid())
      return false;
    for (TParteLinha& p : FPartes)
      p.Linha[campo] = Valor;
    return true;
  };
  switch (Digito.unicode()) {
  case '0':
    // For item incidence the item's own value wins, and the header is used when the item has none.
    if (inc == u"I" && escreve(ValorPosicao(FDS.Itens, posicoes[Papel])))
      return true;
    return escreve(ValorPosicao(FDS.Cabecalho, posicoes[Papel]));
  case '1': return Default && escreve(ContabilRateioCampo(Default, campo));
  case '2': return escreve(Item(campos[Papel]));
  case '3':
    // With incidence D or R the line already stands for one apportionment row, so the value is
    // copied from the current row and no split is made.
    if (inc == u"D" && Papel <= 1)
      return escreve(ContabilRateioCampo(FDS.RatDeptoMov, campo));
    if (inc == u"R" && Papel == 2)
      return escreve(ContabilRateioCampo(FDS.RatCCustoMov, campo));
    // Here the line is divided among the cost centres, by the current item's rows if that
    // apportionment has any and by the movement's otherwise. The result is true even if the
    // distribution left the parts unchanged, which ends the search.
    if (Papel == 2 && ContabilRateioTemLinhas(FDS.RatCCustoMov)) {
      if (inc == u"I" && ContabilRateioTemLinhas(FDS.RatCCustoItm))
        DistribuiPorRateioItem(FDS.RatCCustoItm, true);
      else
        DistribuiPorRateio(FDS.RatCCustoMov, true);
      return true;
    }
    // A department split is started by the branch role and writes branch and department together.
    // The following call for the department therefore returns false for this digit without
    // splitting again.
    if (Papel == 0 && inc != u"D" && ContabilRateioTemLinhas(FDS.RatDeptoMov)) {
      if (inc == u"I" && ContabilRateioTemLinhas(FDS.RatDeptoItm))
        DistribuiPorRateioItem(FDS.RatDeptoItm, false);
      else
        DistribuiPorRateio(FDS.RatDeptoMov, false);
      return true;
    }
    return false;
  default: return false;
  }
}

// Stops the generation with a message naming the first row whose measure is missing or zero. The
// measure is the percentage or the amount, according to the same setting that Distribui uses for
// its ratio.
void TContabil::ConfereMedidas(TDataSet* Fonte, bool PorCCusto)
{
  const bool porPercentual = PorCCusto ? CCustoPorPercentual : DeptoPorPercentual;
  const QString medida = porPercentual ? QStringLiteral("PERCENTUAL") : QStringLiteral("VALOR");
  ContabilRateioPercorre(Fonte, [&] {
    if (ContabilRateioMoeda(ContabilRateioCampo(Fonte, medida)) != Currency())
      return;
    const QString nome = porPercentual ? QStringLiteral("Percentual") : QStringLiteral("Valor");
    if (PorCCusto)
      throw Exception(QStringLiteral("O Centro de Custo \"%1\"\r não possui o \"%2\" informado para a distribuição "
                                     "contábil.")
                          .arg(ContabilRateioCampo(Fonte, QStringLiteral("CODCCUSTO")).toString(), nome));
    throw Exception(QStringLiteral("O Departamento \"%1\"\r não possui o \"%2\" informado para a distribuição "
                                   "contábil.")
                        .arg(ContabilRateioCampo(Fonte, QStringLiteral("CODDEPARTAMENTO")).toString(), nome));
  });
}

void TContabil::DistribuiPorRateio(TDataSet* Fonte, bool PorCCusto)
{
  const QList<QVariantMap> linhas = ContabilRateioLinhas(Fonte);
  if (linhas.isEmpty())
    return;
  if (PEDadosApp()->GetCodSistema() == u"F") {
    Currency soma;
    for (const QVariantMap& r : linhas) {
      soma += ContabilRateioMoeda(r.value(QStringLiteral("VALOR")));
      if (soma >= Currency())
        break;
    }
    // In system F a sum that ends at zero leaves the parts untouched; returning here comes before
    // ConfereMedidas, which would raise for a row with no measure.
    if (soma == Currency())
      return;
  }
  ConfereMedidas(Fonte, PorCCusto);
  Distribui(linhas, PorCCusto);
}

void TContabil::DistribuiPorRateioItem(TDataSet* Fonte, bool PorCCusto)
{
  // All rows of the source are checked, including those of other items, before the current item's
  // rows are selected.
  ConfereMedidas(Fonte, PorCCusto);
  const QString seq = CampoSeqItem();
  const QVariant atual = ValorPosicao(FDS.Itens, poSeqItem);
  QList<QVariantMap> linhas;
  // Without a current item sequence no row matches, and the parts stay as they are.
  for (const QVariantMap& r : ContabilRateioLinhas(Fonte))
    if (!atual.isNull() && r.value(seq.toUpper()).toInt() == atual.toInt())
      linhas << r;
  if (!linhas.isEmpty())
    Distribui(linhas, PorCCusto);
}

// Replaces each part of FPartes with one part per source row, dividing its amount and its
// apportionment rows in the same ratio. Successive calls multiply: a split over 2 departments
// followed by one over 3 cost centres gives up to 6 parts.
void TContabil::Distribui(const QList<QVariantMap>& Linhas, bool PorCCusto)
{
  const bool porPercentual = PorCCusto ? CCustoPorPercentual : DeptoPorPercentual;
  const QString valorCampo = QStringLiteral("VALOR");
  const QString idCampo = CampoIdLinha().toUpper();
  double total = 0;
  for (const QVariantMap& r : Linhas)
    total += r.value(valorCampo).toDouble();
  QList<TParteLinha> novas;
  for (const TParteLinha& p : FPartes) {
    const Currency valorLinha = ContabilRateioMoeda(p.Linha.value(valorCampo));
    Currency restante = valorLinha;
    QVariant id = p.Linha.value(idCampo);
    for (int j = 0; j < Linhas.size(); ++j) {
      const QVariantMap& r = Linhas.at(j);
      const bool ultimo = j == Linhas.size() - 1;
      // By amount, the ratio is relative to the total of the given rows: amounts of 100 and 300
      // turn a line of 50.00 into 12.50 and 37.50. By percentage it is taken as it stands, with no
      // scaling to 100.
      const double razao = porPercentual ? r.value(QStringLiteral("PERCENTUAL")).toDouble() / 100.0
                           : total != 0  ? r.value(valorCampo).toDouble() / total
                                         : 0.0;
      TParteLinha q = p;
      q.Linha[idCampo] = id;
      // The last row takes whatever remains of the part, so rounding differences do not change the
      // total.
      const Currency v = ultimo ? Arredonda(restante) : Arredonda(Currency(valorLinha.ToDouble() * razao));
      if (!ultimo)
        restante -= v;
      q.Linha[valorCampo] = QVariant::fromValue(v.ToDouble());
      if (PorCCusto) {
        q.Linha[QStringLiteral("CODCCUSTO")] = r.value(QStringLiteral("CODCCUSTO"));
      } else {
        q.Linha[QStringLiteral("CODDEPARTAMENTO")] = r.value(QStringLiteral("CODDEPARTAMENTO"));
        q.Linha[QStringLiteral("CODFILIAL")] = r.value(QStringLiteral("CODFILIAL"));
      }
      // A refused amount drops the part together with its apportionment rows.
      if (ValorAceito(v)) {
        q.Rateios.clear();
        Currency distribuido;
        for (int k = 0; k < p.Rateios.size(); ++k) {
          QVariantMap rr = p.Rateios.at(k);
          Currency rv = Arredonda(Currency(rr.value(valorCampo).toDouble() * razao));
          // The last apportionment row closes the part while something positive is left. In the
          // 12.50 part above, rows of 30.00 and 20.00 become 7.50 and 12.50 - 7.50 = 5.00.
          if (k == p.Rateios.size() - 1 && v - distribuido > Currency())
            rv = Arredonda(v - distribuido);
          distribuido += rv;
          // The copied rows must carry the new part's id, since that id is what links them to
          // their line.
          rr[idCampo] = id;
          rr[valorCampo] = QVariant::fromValue(rv.ToDouble());
          if (ValorAceito(rv))
            q.Rateios << rr;
        }
        novas << q;
      }
      // The first part keeps the original line's id and each later one gets a new id, so none is
      // requested after the last row.
      if (!ultimo)
        id = ProximoId(CampoIdLinha());
    }
  }
  FPartes = novas;
}
