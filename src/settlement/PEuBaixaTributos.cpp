/*
 * Splits the taxes of a partly settled entry, turns an entry row into the payment entry of a
 * withheld tax with its apportionments, moves the due date of the linked income-tax entry and
 * records the settlement journal. The methods share the current row of Lan() and the detail
 * datasets of FLan. GuardaBasesTributo has to run before RateiaTributosBaixaParcial, which splits
 * only the taxes whose bases were kept in FBasesTributo. PreencheLancamentoTributo sets party,
 * branch and amount before it apportions, because the apportionment methods read them back from
 * the row.
 */
#include "PEmLanBase.h"
#include "PEuBaixa.h"
#include "PEuBaixaCampos.h"
#include "PEuContab.h"
#include "PEuDatas.h"
#include "PEuFormatos.h"
#include "PEuParam.h"
#include "PEuServLan.h"
#include "PEuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

// The taxes of an entry settled in part: each tax row keeps the share of its base that the
// value settled pays, and the rest goes to the remainder's tax rows.

namespace bc = BaixaCampos;

namespace {

// Whether the row of the tax dataset belongs to the entry (a set of entries shares it).
bool TributoDoLancamento(TDataSet* Tributos, int IdLan)
{
  // Without an IDLAN column, or with a null in it, the row counts as the entry's own.
  TField* id = Tributos->FindField(QStringLiteral("IDLAN"));
  return !id || id->IsNull() || id->AsInteger() == IdLan;
}

}  // namespace

// Keeps code and base of each tax row of the entry, as RateiaTributosBaixaParcial later overwrites
// BASEDECALCULO and needs the full base to work from.
void TBaixa::GuardaBasesTributo()
{
  TDataSet* tributos = FLan->TrbLan;
  if (!tributos || !tributos->Active())
    return;
  FBasesTributo.clear();
  const int idLan = bc::Inteiro(Lan(), "IDLAN");
  const TBookmark marca = tributos->GetBookmark();
  for (tributos->First(); !tributos->Eof(); tributos->Next())
    if (TributoDoLancamento(tributos, idLan))
      FBasesTributo << qMakePair(bc::Texto(tributos, "CODTRB"), bc::Valor(tributos, "BASEDECALCULO"));
  // The scan ends past the last row, so the row that was current before is restored if its
  // bookmark still holds.
  if (tributos->BookmarkValid(marca))
    tributos->GotoBookmark(marca);
}

// Splits each tax row in the proportion settled / net before settlement. With net 800, settled
// 200, base 1000, rate 10 and tax 100, the row keeps base 200 * 1000 / 800 = 250 and tax 25, and
// the remainder gets 750 and 75. TotalTributos adds up only the kept taxes, here 25; it is zeroed
// first, so the early returns hand back zero.
void TBaixa::RateiaTributosBaixaParcial(Currency& TotalTributos)
{
  TotalTributos = Currency();
  TDataSet* tributos = FLan->TrbLan;
  TDataSet* resto = FCDSTrbLan;
  if (!resto)
    return;
  // the remainder's table starts empty
  resto->Close();
  resto->Open();
  if (!tributos || !tributos->Active() || tributos->IsEmpty())
    return;
  TDataSet* l = Lan();
  const int idLan = bc::Inteiro(l, "IDLAN");
  const Currency baixado = bc::Valor(l, "VALORBAIXADO");
  const Currency liquidoAntes = FValorLiquidoAntes;
  // Puts the BeforePost handler back when the method ends, also through an exception. The handler
  // is read into the struct before the next statement clears it; the other order would lose it.
  struct TAntesGravar {
    TDataSet* D;
    TDataSetNotifyEvent Evento;
    ~TAntesGravar() { D->BeforePost = Evento; }
  } desligado{tributos, tributos->BeforePost};
  tributos->BeforePost = nullptr;
  for (tributos->First(); !tributos->Eof(); tributos->Next()) {
    if (!TributoDoLancamento(tributos, idLan))
      continue;
    const QString codigo = bc::Texto(tributos, "CODTRB");
    int n = 0;
    // Looks the tax up by code, and the first match counts. A code that was not kept has no known
    // full base, so its row stays whole and gives nothing to the remainder.
    while (n < FBasesTributo.size() && FBasesTributo.at(n).first != codigo)
      ++n;
    if (n == FBasesTributo.size())
      continue;
    const Currency base = FBasesTributo.at(n).second;
    // A net value of zero or less cannot be a divisor. The settled base is then 0, so the row
    // drops to zero and the remainder receives the whole base and tax.
    const Currency baseBaixada = liquidoAntes > Currency() ? Arredonda(baixado * base / liquidoAntes) : Currency();
    if (baseBaixada < Currency())
      continue;
    const Currency aliquota = bc::Valor(tributos, "ALIQUOTA");
    // Read before the Edit below overwrites VALOR, because the remainder's tax is this amount less
    // the new one.
    const Currency valorAntes = bc::Valor(tributos, "VALOR");
    // The tax is worked out anew from the rounded base and the rate, not prorated from the old
    // tax; any rounding difference falls to the remainder through the subtraction.
    const Currency valor = Arredonda(aliquota * baseBaixada / Currency(100));
    for (const char* c : {"BASEDECALCULO", "VALOR"})
      bc::Campo(tributos, c)->ReadOnly = false;
    tributos->Edit();
    bc::SetValor(tributos, "BASEDECALCULO", baseBaixada);
    bc::SetValor(tributos, "VALOR", valor);
    tributos->Post();
    TotalTributos += valor;
    // the remainder takes what is left, so that both parts add up to the row as it was
    resto->Append();
    bc::Campo(resto, "CODCOLIGADA")->SetValue(bc::Campo(tributos, "CODCOLIGADA")->Value());
    bc::Campo(resto, "CODTRB")->SetAsString(codigo);
    bc::SetValor(resto, "BASEDECALCULO", base - baseBaixada);
    bc::Campo(resto, "ALIQUOTA")->SetAsCurrency(aliquota);
    bc::SetValor(resto, "VALOR", valorAntes - valor);
    bc::Campo(resto, "CODRETENCAO")->SetValue(bc::Campo(tributos, "CODRETENCAO")->Value());
    resto->Post();
  }
}

// ---------------------------------------------------------------------------
// Payment entries of the taxes withheld at settlement

namespace {

// Empties the column and leaves it writable. A column the dataset lacks is passed over, so fixed
// lists of names can be used on it.
void LimpaSeHouver(TDataSet* D, const char* Nome)
{
  if (TField* f = D->FindField(QString::fromLatin1(Nome))) {
    f->ReadOnly = false;
    f->Clear();
  }
}

// As tolerant of a missing column as LimpaSeHouver, but the column ends at 0 instead of null.
void ZeraSeHouver(TDataSet* D, const char* Nome)
{
  if (TField* f = D->FindField(QString::fromLatin1(Nome))) {
    f->ReadOnly = false;
    f->SetValue(0);
  }
}

// A source that is null or only blanks does not wipe the destination, which then keeps the value
// it had.
void CopiaSePreenchido(TDataSet* Destino, TDataSet* Origem, const char* Nome, bool Usa)
{
  TField* o = Origem->FindField(QString::fromLatin1(Nome));
  TField* d = Destino->FindField(QString::fromLatin1(Nome));
  if (Usa && o && d && !o->IsNull() && !o->AsString().trimmed().isEmpty())
    d->SetValue(o->Value());
}

// A dataset that is already open is not reopened, so its rows and position stay as they are.
void Abre(TDataSet* D)
{
  if (!D->Active())
    D->Open();
}

// Removes the rows of entry IdLan (the dataset may hold other entries' rows).
void Esvazia(TDataSet* D, int IdLan)
{
  Abre(D);
  D->First();
  // Delete brings the following row into place, so Next is called only for rows that stay; calling
  // it after a Delete would skip a row. Where there is no IDLAN column, every row goes.
  while (!D->Eof()) {
    TField* id = D->FindField(QStringLiteral("IDLAN"));
    if (!id || id->AsInteger() == IdLan)
      D->Delete();
    else
      D->Next();
  }
}

}  // namespace

// Turns the current row of Lan() into the payment entry of tax CodTrb. Origem is the settled entry
// and supplies the dates, the branch and, where the parameters ask for it, the apportionment to
// imitate. The row itself is not posted here, though the apportionment rows are.
void TBaixa::PreencheLancamentoTributo(TDataSet* Origem, const QString& CodTrb, int, const QString& Historico,
                                       Currency Valor)
{
  TDataSet* l = Lan();
  const TPECXParametros* p = ParametrosPecuno();
  DesbloqueiaCamposLancamento();
  // an open entry, without the settled entry's settlement, charges and formulas
  LimpaCamposBaixaCopia(l);
  for (const char* c : {"STATUSLAN", "VALORBAIXADO", "VALORCHEQUE", "STATUSEXTRATO"})
    ZeraSeHouver(l, c);
  for (const char* c : {"DATABAIXA", "DATAPAG", "CODBAIXA", "DATACHEQUE", "CODCOLXCX", "IDXCX", "CODEVENTO", "IDPGTO",
                        "FORMULAJUROS", "FORMULADESCONTO", "FORMULAMULTA", "FORMULACAPITALIZACAO", "IDBAIXAPARCIAL",
                        "IDSESSAO", "CODDIARIOBAIXA", "SEQDIARIOBAIXA", "NUMCONTABILBX", "DATACONTABILIZBX"})
    LimpaSeHouver(l, c);
  // The temporary byte array lives until the end of the full statement, so the pointer stays good
  // during the call but must not be kept beyond it.
  for (int n = 1; n <= 8; ++n)
    LimpaSeHouver(l, QStringLiteral("FORMULAVALOROP%1").arg(n).toLatin1().constData());
  for (const char* c : bc::kCamposValoresOp)
    ZeraSeHouver(l, c);
  for (const char* c : {"VALORJUROS", "JUROSDIA", "CARENCIAJUROS", "VALORCAP", "CAPMENSAL", "VALORMULTA", "MULTADIA",
                        "VALORDESCONTO", "VALORDEVOLUCAO", "VALORADIANTAMENTO", "VALORNOTACREDITO"})
    ZeraSeHouver(l, c);

  // The tax entry is issued on the day of the settlement that caused it; its due date is worked
  // out from the settled entry and also serves as the planned settlement date.
  bc::SetData(l, "DATAEMISSAO", bc::Data(Origem, "DATABAIXA"));
  const QDate vencimento = VencimentoRetencaoNaBaixa(Origem);
  bc::SetData(l, "DATAVENCIMENTO", vencimento);
  bc::SetData(l, "DATAPREVBAIXA", vencimento);

  bc::Campo(l, "CODTDO")->SetAsString(p->CodTdoTributo);
  // From here on the row names the tax's own party from the parameters, so the default
  // apportionments further down are looked up for that party and not for the settled entry's.
  bc::Campo(l, "CODCOLCFO")->SetAsInteger(p->CodColCfoTributos);
  bc::Campo(l, "CODCFO")->SetAsString(p->CodCfoTributos);
  bc::Campo(l, "PAGREC")->SetAsInteger(2);
  bc::SetValor(l, "VALORORIGINAL", Arredonda(Valor));
  if (!Historico.isEmpty())
    bc::Campo(l, "HISTORICO")->SetAsString(Historico);
  // The class comes from the tax's own record, TIPOTRIBFISC in DTRIBUTO, with 0 as the fallback.
  bc::Campo(l, "CLASSIFICACAO")
      ->SetAsInteger(ExecSQLValor(QStringLiteral("SELECT TIPOTRIBFISC FROM DTRIBUTO (NOLOCK) WHERE CODCOLIGADA=:1 AND "
                                                 "CODTRB=:2"),
                                  {CodColigadaAtual(), CodTrb}, 0)
                         .toInt());
  if (p->UsarContabilOuNao && bc::Inteiro(l, "TIPOCONTABILLAN") == 1)
    bc::Campo(l, "TIPOCONTABILLAN")->SetAsInteger(2);
  QString numero;
  // The number is built from IDLAN unless sequential numbering is on and CopiaRefParaDoc is off;
  // with both on, IDLAN still wins.
  if (!p->GerarNumDocTributoSequencial || p->CopiaRefParaDoc)
    CompletaZerosEsquerda(p->TamNumeroDoc, QString::number(bc::Inteiro(l, "IDLAN")), false, numero);
  else
    ProximoNumeroAutoIncTipoDoc(p->CodTdoTributo, numero);
  bc::Campo(l, "NUMERODOCUMENTO")->SetAsString(numero);

  // branch, department, cost centre and optional tables
  const bool copia = p->BuscarOpcTrbLanSeCfoVazio;
  // Option 2 copies the branch and the filled-in codes from the settled entry, and
  // BuscarOpcTrbLanSeCfoVazio does so under any option. The branch is copied as it stands; the
  // other codes only when their parameter is on.
  if (p->OrigemDefOpcTributo == 2 || copia) {
    bc::Campo(l, "CODFILIAL")->SetValue(bc::Campo(Origem, "CODFILIAL")->Value());
    CopiaSePreenchido(l, Origem, "CODCCUSTO", p->UsarCCusto);
    CopiaSePreenchido(l, Origem, "CODDEPARTAMENTO", p->UsarDepartamento);
    // Flags and column names are paired by position, so the two arrays must keep the same order.
    const bool tabOp[5] = {p->UsarTabOp1, p->UsarTabOp2, p->UsarTabOp3, p->UsarTabOp4, p->UsarTabOp5};
    const char* const tabelas[5] = {"CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN"};
    for (int n = 0; n < 5; ++n)
      CopiaSePreenchido(l, Origem, tabelas[n], tabOp[n]);
  }
  // With BuscarOpcTrbLanSeCfoVazio on, this runs after the copy above, on a row that already holds
  // the copied codes. A branch still null afterwards is taken from the settled entry, since the
  // department row needs one.
  if (p->OrigemDefOpcTributo == 1) {
    PreencheDefaultsContaCaixa(0, l, false, true, true);
    if (bc::Nulo(l, "CODFILIAL"))
      bc::Campo(l, "CODFILIAL")->SetValue(bc::Campo(Origem, "CODFILIAL")->Value());
  }

  // apportionment of the new entry
  const Currency valor = bc::Valor(l, "VALORORIGINAL");
  const int coligada = bc::Inteiro(Origem, "CODCOLIGADA");
  const int idOrigem = bc::Inteiro(Origem, "IDLAN");
  // Repeats the settled entry's apportionment on the scale of the new amount: source rows of 600
  // and 400 with a new amount of 50 give 30 and 20. Two passes are needed, as the total must be
  // known before the first share.
  const auto proporcional = [&](TDataSet* Destino, const QString& Sql, QList<const char*> Chaves) {
    const auto q = OpenSQLQuery(Sql, {coligada, idOrigem});
    Currency total;
    for (q->First(); !q->Eof(); q->Next())
      total += bc::Valor(q.get(), "VALOR");
    // No rows, or rows that cancel out, would mean a division by zero. Returning here also leaves
    // the dataset empty, which lets the single-row fallback take its turn.
    if (total == Currency())
      return;
    Currency soma;
    for (q->First(); !q->Eof(); q->Next()) {
      Destino->Append();
      for (const char* c : Chaves)
        bc::Campo(Destino, c)->SetValue(bc::Campo(q.get(), c)->Value());
      bc::SetValor(Destino, "VALOR", Arredonda(valor * bc::Valor(q.get(), "VALOR") / total));
      Destino->Post();
      // Adds the amount read back from the row, not the computed one, so the correction that
      // follows rests on what the column really holds.
      soma += bc::Valor(Destino, "VALOR");
    }
    AjustaDiferencaRateio(Destino, soma);
  };
  // Three sources are tried in order, each only while the dataset is still empty: the party's
  // defaults, the settled entry's own split if copying is on, then one row for the department of
  // the entry. Parameter value 4 skips them all.
  if (p->ObrigUsarRatDep != 4 && FLan->LanRatDep) {
    TDataSet* d = FLan->LanRatDep;
    Abre(d);
    RateioDeptoCliFor(l, d);
    if (d->IsEmpty() && copia)
      proporcional(d,
                   QStringLiteral("SELECT CODFILIAL, CODDEPARTAMENTO, VALOR FROM  FLANRATDEP (NOLOCK)  WHERE "
                                  "CODCOLIGADA = :CODCOLIGADA   AND IDLAN       = :IDLAN"),
                   {"CODFILIAL", "CODDEPARTAMENTO"});
    if (d->IsEmpty() && !bc::Texto(l, "CODDEPARTAMENTO").trimmed().isEmpty())
      RateioDeptoUnico(bc::Texto(l, "CODDEPARTAMENTO"), valor);
  }
  // Same order of sources as for departments, with the cost centre of the entry as the last one.
  if (p->ObrigUsarRatCCu != 4 && FLan->LanRatCCu) {
    TDataSet* d = FLan->LanRatCCu;
    Abre(d);
    RateioCCustoCliFor(l, d);
    if (d->IsEmpty() && copia)
      proporcional(d,
                   QStringLiteral("SELECT CODCCUSTO, VALOR FROM  FLANRATCCU (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA "
                                  "  AND IDLAN       = :IDLAN"),
                   {"CODCCUSTO"});
    if (d->IsEmpty() && !bc::Texto(l, "CODCCUSTO").trimmed().isEmpty())
      RateioCCustoUnico(bc::Texto(l, "CODCCUSTO"), valor);
  }
}

namespace {

// One row per default of the entry's customer/supplier; the last takes the rounding when
// the percentages make exactly 100.
void RateioPorPadrao(TDataSet* Lancamento, TDataSet* Destino, const QString& Sql, QList<const char*> Chaves)
{
  const Currency valor = bc::Valor(Lancamento, "VALORORIGINAL");
  const auto q = OpenSQLQuery(Sql, {bc::Campo(Lancamento, "CODCOLIGADA")->Value(),
                                    bc::Campo(Lancamento, "CODCOLCFO")->Value(), bc::Texto(Lancamento, "CODCFO")});
  Currency soma, percentuais;
  for (q->First(); !q->Eof(); q->Next()) {
    const Currency percentual = bc::Valor(q.get(), "PERCENTUAL");
    Destino->Append();
    // A key the destination has no column for is skipped, but the query must return every key
    // listed.
    for (const char* c : Chaves)
      if (TField* f = Destino->FindField(QString::fromLatin1(c)))
        f->SetValue(bc::Campo(q.get(), c)->Value());
    bc::SetValor(Destino, "VALOR", ArredondaValor(valor * percentual / Currency(100), 2, false));
    Destino->Post();
    soma += bc::Valor(Destino, "VALOR");
    percentuais += percentual;
  }
  // An amount of 10 at 33.33, 33.33 and 33.34 percent gives three rows of 3.33, so the last takes
  // the missing 0.01 and becomes 3.34. Percentages of 60 and 30 leave a tenth unassigned on
  // purpose of this test. With no defaults the sum is 0, so Last and Edit are not reached.
  if (percentuais == Currency(100) && soma != valor) {
    Destino->Last();
    Destino->Edit();
    bc::SomaValor(Destino, "VALOR", valor - soma);
    Destino->Post();
  }
}

}  // namespace

// The inner join supplies the name and drops defaults whose cost centre is not in GCCUSTO. The
// ORDER BY settles which row comes last and so takes the rounding.
void TBaixa::RateioCCustoCliFor(TDataSet* Lancamento, TDataSet* Destino)
{
  RateioPorPadrao(Lancamento, Destino,
                  QStringLiteral(
                      "SELECT R.CODCCUSTO, C.NOME, R.PERCENTUAL FROM FCFORATCCU R (NOLOCK) INNER JOIN GCCUSTO "
                      "C (NOLOCK) ON C.CODCOLIGADA = R.CODCOLIGADA AND C.CODCCUSTO = R.CODCCUSTO WHERE "
                      "R.CODCOLIGADA = :1 AND R.CODCOLCFO = :2 AND R.CODCFO = :3 ORDER BY R.IDCFORATCCU"),
                  {"CODCCUSTO", "NOME"});
}

// Here too the ORDER BY decides which row takes the rounding.
void TBaixa::RateioDeptoCliFor(TDataSet* Lancamento, TDataSet* Destino)
{
  RateioPorPadrao(Lancamento, Destino,
                  QStringLiteral(
                      "SELECT * FROM FCFORATDEP (NOLOCK) WHERE CODCOLIGADA=:1 AND CODCOLCFO=:2 AND CODCFO=:3 "
                      "ORDER BY IDCFORATDEP"),
                  {"CODFILIAL", "CODDEPARTAMENTO"});
}

void TBaixa::AjustaDiferencaRateio(TDataSet* Destino, Currency Soma)
{
  const Currency valor = bc::Valor(Lan(), "VALORORIGINAL");
  if (Destino->IsEmpty() || valor == Soma)
    return;
  Destino->Last();
  Destino->Edit();
  bc::SomaValor(Destino, "VALOR", valor - Soma);
  Destino->Post();
}

// Replaces the entry's department rows with a single one for the full amount. The old rows go even
// when Valor is zero or negative, and then none is added.
void TBaixa::RateioDeptoUnico(const QString& CodDepartamento, Currency Valor)
{
  TDataSet* d = FLan->LanRatDep;
  Esvazia(d, bc::Inteiro(Lan(), "IDLAN"));
  if (Valor <= Currency())
    return;
  d->Append();
  // The branch is read from the entry row, so it has to be filled in before this call.
  bc::Campo(d, "CODFILIAL")->SetValue(bc::Campo(Lan(), "CODFILIAL")->Value());
  bc::Campo(d, "CODDEPARTAMENTO")->SetAsString(CodDepartamento);
  bc::SetValor(d, "VALOR", Valor);
  d->Post();
}

// Counterpart of RateioDeptoUnico for cost centres, whose row carries no branch.
void TBaixa::RateioCCustoUnico(const QString& CodCCusto, Currency Valor)
{
  TDataSet* d = FLan->LanRatCCu;
  Esvazia(d, bc::Inteiro(Lan(), "IDLAN"));
  if (Valor <= Currency())
    return;
  d->Append();
  bc::Campo(d, "CODCCUSTO")->SetAsString(CodCCusto);
  bc::SetValor(d, "VALOR", Valor);
  d->Post();
}

// ---------------------------------------------------------------------------
// The income-tax entry follows the settlement date

void TBaixa::AtualizaVencimentoIRRF()
{
  TDataSet* l = Lan();
  const int coligada = bc::Inteiro(l, "CODCOLIGADA");
  const int idLan = bc::Inteiro(l, "IDLAN");
  // Links already read for this same entry save the query; for another entry they would name the
  // wrong tax entry. An id of 0 means that there is none.
  const int idTributo =
      idLan == FVinculosLidos.IdLan
          ? FVinculosLidos.LancamentoIRRF
          : ExecSQLValor(QStringLiteral(
                             "SELECT FRELLAN.IDLANREL FROM FLAN,FRELLAN WHERE (FLAN.IDLAN=FRELLAN.IDLAN) AND "
                             "(FLAN.CODCOLIGADA=FRELLAN.CODCOLIGADA) AND (FLAN.IDLAN=:IDLAN) AND "
                             "(FLAN.CODCOLIGADA=:CODCOLIGADA) AND (TIPOREL = :TIPOREL)"),
                         {idLan, coligada, 1}, 0)
                .toInt();
  // Settled on its due date, the entry gives no reason to move the tax's date.
  if (idTributo == 0 || bc::Nulo(l, "DATABAIXA") || bc::Data(l, "DATAVENCIMENTO") == bc::Data(l, "DATABAIXA"))
    return;
  // Only a tax entry still at status 0 may be moved. The fallback of -1 makes an entry that is not
  // found fail the same test.
  if (ExecSQLValor(QStringLiteral("SELECT STATUSLAN FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                   {coligada, idTributo}, -1)
          .toInt() != 0)
    return;
  const auto regra =
      OpenSQLQuery(QStringLiteral(
                       "SELECT USARPARAMETROSGERAIS, DATAGERACAOIRRF FROM FTDO (NOLOCK) WHERE CODCOLIGADA=:P1 "
                       "AND CODTDO=:P2 "),
                   {CodColigadaAtual(), bc::Texto(l, "CODTDO")});
  if (regra->IsEmpty())
    return;
  // The document type decides whether its own option counts or the general one, which differs
  // between natural persons ("F") and others. Fields(0) and Fields(1) follow the column order of
  // the SELECT above, so the two must change together.
  int opcao = 0;
  if (regra->Fields(0)->AsInteger() == 1) {
    QString pessoa;
    GetPessoaFisOuJur(l, pessoa);
    const TPECXParametros* p = ParametrosPecuno();
    opcao = pessoa == u"F" ? p->DataGeracaoIRRF : p->DataGeracaoIRRFPJ;
  } else
    opcao = regra->Fields(1)->AsInteger();
  if (opcao != 2 && opcao != 4)
    return;
  const QDate vencimento = VencimentoIRRFLancamento(l, bc::Data(l, "DATABAIXA"));
  if (!vencimento.isValid())
    return;
  // Written straight to the table, so no dataset event runs, and a dataset that already holds the
  // tax entry shows the old date until it is read again.
  ExecSQLCommand(QStringLiteral("UPDATE FLAN SET DATAVENCIMENTO =:DATAVENCIMENTO WHERE CODCOLIGADA = :Coligada AND "
                                "IDLAN = :IdLan"),
                 {vencimento.startOfDay(), CodColigadaAtual(), idTributo});
}

// ---------------------------------------------------------------------------
// Journal of the settlement (Portuguese edition)

void TBaixa::GeraDiarioBaixa(QString& Diario, QString& Sequencia)
{
  // Outside the Portuguese edition both strings come back as they were given.
  if (!EhPortugal())
    return;
  TDataSet* l = Lan();
  // The entry's BeforePost handler is off for the Post below and returns on every way out,
  // exceptions included.
  struct TAntesGravar {
    TDataSet* D;
    TDataSetNotifyEvent Evento;
    ~TAntesGravar() { D->BeforePost = Evento; }
  } desligado{l, l->BeforePost};
  l->BeforePost = nullptr;
  // Both strings are input and output. An empty Sequencia asks for a new pair, which the caller
  // gets back; a filled one is written as given, so a caller can put the same pair on several
  // entries. The journal is generated first because the sequence call takes it.
  if (Sequencia.isEmpty()) {
    TPEDiarioPTG diario;
    diario.GeraDiarioLan(l, opBaixaLan, Diario, bc::Inteiro(l, "CODEVENTOBAIXA"));
    diario.GeraSeqDiarioLan(l, opBaixaLan, Sequencia, bc::Data(l, "DATACONTABILIZBX"), Diario);
  }
  bc::EditaSeParado(l);
  bc::Campo(l, "CODDIARIOBAIXA")->SetAsString(Diario);
  bc::Campo(l, "SEQDIARIOBAIXA")->SetAsString(Sequencia);
  l->Post();
}

// Copies the journal pair of the first entry in Lista to the others, so that first entry must
// already have its pair. A list of one has nothing to share.
void TBaixa::CompartilhaDiarioBaixa(TDataSet* Lancamentos, const QStringList& Lista)
{
  if (!EhPortugal() || !Lancamentos || Lista.size() < 2)
    return;
  if (!Lancamentos->Locate(QStringLiteral("IDLAN"), Lista.first().toInt()))
    return;
  // Taken before the loop, since each Locate moves the dataset off the first entry.
  const QVariant diario = bc::Campo(Lancamentos, "CODDIARIOBAIXA")->Value();
  const QVariant sequencia = bc::Campo(Lancamentos, "SEQDIARIOBAIXA")->Value();
  for (int i = 1; i < Lista.size(); ++i)
    if (Lancamentos->Locate(QStringLiteral("IDLAN"), Lista.at(i).toInt())) {
      bc::EditaSeParado(Lancamentos);
      bc::Campo(Lancamentos, "CODDIARIOBAIXA")->SetValue(diario);
      bc::Campo(Lancamentos, "SEQDIARIOBAIXA")->SetValue(sequencia);
      Lancamentos->Post();
    }
  // Leaves the dataset on the first entry again, whichever was visited last.
  Lancamentos->Locate(QStringLiteral("IDLAN"), Lista.first().toInt());
}
