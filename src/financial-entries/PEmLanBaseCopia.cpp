/*
 * Copies a financial entry in two halves, reading the source into memory and later writing it over
 * the entry in qLan. PreparaReproducao comes first, because CopiaLancamento takes just the columns
 * it put in FCamposCopia. The entry's values wait in FCopia, its complement in FComplementoOrigem,
 * and the apportionment lines in FCopiaCCusto and FCopiaDepto. ReproduzLancamentos then fills qLan
 * and qLanCompl, and ReproduzRateios runs after it, since it scales the lines to the amount qLan
 * holds by then.
 */
#include "PEmLanBase.h"
#include "PEuHistorico.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

// Columns a copy never takes, and those it takes only when the state is kept.
const QStringList CopiaSempreFora{
    "CODDIARIO",        "SEQDIARIO",    "CODDIARIOBAIXA", "SEQDIARIOBAIXA", "SEQDIARIOESTORNOBAIXA",
    "SEQDIARIOESTORNO", "NUMSEQRECIBO", "DATARECIBO"};
// Names are compared with the upper-cased field name, so they must be written in capitals.
// INSSEMOUTRAEMPRESA, DATACRIACAO and USUARIOCRIACAO are not copied even when the state is kept,
// because ReproduzLancamentos skips them as well.
const QStringList CopiaEstado{"IDBAIXAPARCIAL",
                              "TEMCHEQUEPARCIAL",
                              "DATABAIXA",
                              "DATACANCELBAIXA",
                              "VALORBAIXADO",
                              "IDFAT",
                              "LIBAUTORIZADA",
                              "IDXCX",
                              "NUMEROCHEQUE",
                              "DATACHEQUE",
                              "VALORCHEQUE",
                              "NUMLOTECONTABIL",
                              "STATUSLAN",
                              "NFOUDUP",
                              "STATUSEXTRATO",
                              "STATUSEXPORTACAO",
                              "IDNOTACREDITO",
                              "IDDEVOLUCAO",
                              "VALORDEVOLUCAO",
                              "VALORADIANTAMENTO",
                              "VALORNOTACREDITO",
                              "SERIEDOCUMENTO",
                              "IDMOV",
                              "COTACAOBAIXA",
                              "BAIXAAUTORIZADA",
                              "CNABSTATUS",
                              "NUMBLOQUEIOS",
                              "VALORIRRF",
                              "ALTERACAOBLOQUEADA",
                              "CNABNOSSONUMERO",
                              "CODEVENTOBAIXA",
                              "NUMCONTABILBX",
                              "DATACONTABILIZBX",
                              "DESCONTADO",
                              "CODUSUDESBLOQUEIO1",
                              "CODUSUDESBLOQUEIO2",
                              "USUARIOCRIACAO",
                              "DATACRIACAO",
                              "CLASSIFICACAO",
                              "VALORINSS",
                              "NUMLOTECONTABILBX",
                              "DATACANCELAMENTO",
                              "OCAUTONOMO",
                              "INSSEMOUTRAEMPRESA",
                              "REUTILIZACAO",
                              "MOEDAVINCULO",
                              "CODIGOBARRA",
                              "IPTE",
                              "CODCOLCFOORIGEM",
                              "CODCFOORIGEM"};

}  // namespace

// Chooses the columns by walking the fields of qLan. Without MantemEstado a settled entry's
// STATUSLAN and DATABAIXA, for example, stay behind; without MantemAplicacao so does CODAPLICACAO.
// An earlier copy is dropped, as it was made with another list.
void TfPEmLanBase::PreparaReproducao(bool MantemEstado, bool, bool MantemAplicacao)
{
  // the grant column belongs to the school module, which is not part of this program
  FCopia.clear();
  FCamposCopia.clear();
  const bool abriu = !qLan->Active();
  if (abriu)
    qLan->Open();
  for (int i = 0; i < qLan->FieldCount(); ++i) {
    TField* f = qLan->Fields(i);
    const QString nome = f->FieldName.toUpper();
    // Calculated and lookup fields have no column to write to, and IDLAN would give the copy its
    // source's key.
    if (f->FieldKind != fkData || nome == u"IDLAN" || CopiaSempreFora.contains(nome) ||
        (!MantemEstado && CopiaEstado.contains(nome)) || (!MantemAplicacao && nome == u"CODAPLICACAO"))
      continue;
    FCamposCopia << nome;
  }
  if (abriu)
    qLan->Close();
}

void TfPEmLanBase::CopiaLancamentoAtual() { CopiaLancamento(qLan); }

void TfPEmLanBase::CopiaLancamentoPorId(int IdLan)
{
  const auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                              {CodColigadaAtual(), IdLan});
  CopiaLancamento(q.get());
}

void TfPEmLanBase::CopiaLancamento(TDataSet* Origem)
{
  FCopia.clear();
  for (const QString& c : FCamposCopia)
    if (TField* f = Origem->FindField(c))
      FCopia.insert(c, f->Value());
  // Emptied before the early returns below, or an entry without a complement would hand on that of
  // the entry copied before it.
  FComplementoOrigem.clear();
  QString sql;
  SelectCamposComplementares(QStringLiteral("FLANCOMPL"), QString(), -1, sql);
  if (sql.isEmpty())
    return;
  // The condition is added with AND, so the statement in sql must already end in a WHERE clause.
  const auto q =
      OpenSQLQuery(sql + QStringLiteral(" AND IDLAN = :1"), {Origem->FieldByName(QStringLiteral("IDLAN"))->Value()});
  if (q->IsEmpty())
    return;
  for (int i = 0; i < q->FieldCount(); ++i)
    FComplementoOrigem.insert(q->Fields(i)->FieldName.toUpper(), q->Fields(i)->Value());
}

// Writes the stored columns over the current row of qLan, which the caller must already have put
// in edit or insert; only qLanCompl is put in insert here.
void TfPEmLanBase::ReproduzLancamentos(bool Copia, bool NovoNumero)
{
  const TPECXParametros* p = ParametrosPecuno();
  TField* tdo = qLan->FieldByName(QStringLiteral("CODTDO"));
  // Assigning CODTDO would run its validation in the middle of the copy, with other columns still
  // unfilled. The handler is taken off and put back on both ways out, normal and by exception.
  const auto validacao = tdo->OnValidate;
  tdo->OnValidate = nullptr;
  try {
    QStringList nunca{"DATACONTABILIZ",  "NUMEROCONTABIL", "INSSEMOUTRAEMPRESA",
                      "COTACAOINCLUSAO", "DATACRIACAO",    "USUARIOCRIACAO"};
    if (p->CopiaRefParaDoc || p->UsarNumDocSequencial)
      nunca << QStringLiteral("NUMERODOCUMENTO");
    for (auto it = FCopia.cbegin(); it != FCopia.cend(); ++it) {
      TField* f = qLan->FindField(it.key());
      if (!f || f->ReadOnly || nunca.contains(it.key()))
        continue;
      // a value the column cannot take leaves it empty
      try {
        f->SetValue(it.value());
      } catch (const Exception&) {
        f->Clear();
      }
    }
    Lancamento()->Copia = Copia;
    // Comes after the loop, where a copied NUMERODOCUMENTO would overwrite the generated one.
    if (NovoNumero)
      Lancamento()->GeraNumeroDocumento(p->UsarNumDocSequencial);
    // A complement already being edited is filled as it stands; otherwise changes still waiting
    // are dropped before the new row is appended.
    if (qLanCompl->State() != dsEdit && qLanCompl->State() != dsInsert) {
      if (qLanCompl->UpdatesPending())
        qLanCompl->CancelUpdates();
      qLanCompl->Append();
    }
    for (auto it = FComplementoOrigem.cbegin(); it != FComplementoOrigem.cend(); ++it)
      if (it.key() != u"CODCOLIGADA" && it.key() != u"IDLAN")
        if (TField* f = qLanCompl->FindField(it.key()))
          f->SetValue(it.value());
    qLanCompl->Post();
  } catch (...) {
    tdo->OnValidate = validacao;
    throw;
  }
  tdo->OnValidate = validacao;
}

// Keeps each line as two keys and an amount. The keys are stored by position, and AplicaRateio
// names them in the same order, so both must change together. A closed source gives an empty list,
// which AplicaRateio ignores.
void TfPEmLanBase::GuardaRateio(TDataSet* Origem, QList<TLinhaCopiaRateio>& Copia, bool Depto)
{
  Copia.clear();
  if (!Origem->Active())
    return;
  for (Origem->First(); !Origem->Eof(); Origem->Next()) {
    TLinhaCopiaRateio l;
    if (Depto)
      l.chaves = {Origem->FieldByName(QStringLiteral("CODFILIAL"))->Value(),
                  Origem->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->Value()};
    else
      l.chaves = {Origem->FieldByName(QStringLiteral("CODCCUSTO"))->Value(),
                  Origem->FieldByName(QStringLiteral("HISTORICO"))->Value()};
    l.valor = Origem->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
    Copia << l;
  }
}

void TfPEmLanBase::CopiaRateioCCusto()
{
  const TPECXParametros* p = ParametrosPecuno();
  // The value 4 skips this kind of apportionment. Its list then keeps what it held, but
  // ReproduzRateios makes the same test and leaves it unused.
  if (p->ObrigUsarRatCCu != 4)
    GuardaRateio(qLanRatCCu, FCopiaCCusto, false);
  if (p->ObrigUsarRatDep != 4)
    GuardaRateio(qLanRatDep, FCopiaDepto, true);
}

void TfPEmLanBase::CopiaRateioPorId(int IdLan)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (p->ObrigUsarRatCCu == 4 && p->ObrigUsarRatDep == 4)
    return;
  const auto ccu = OpenSQLQuery(QStringLiteral("SELECT * FROM FLANRATCCU WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                                {CodColigadaAtual(), IdLan});
  const auto dep = OpenSQLQuery(QStringLiteral("SELECT * FROM FLANRATDEP WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                                {CodColigadaAtual(), IdLan});
  if (p->ObrigUsarRatCCu != 4)
    GuardaRateio(ccu.get(), FCopiaCCusto, false);
  if (p->ObrigUsarRatDep != 4)
    GuardaRateio(dep.get(), FCopiaDepto, true);
}

// Spreads the new entry's amount in the proportions of the copied lines. For 25, 25 and 50 copied
// onto an entry of 10.01 with two decimals, the first two get 2.50 each and the last gets 10.01 -
// 5.00 = 5.01.
void TfPEmLanBase::AplicaRateio(const QList<TLinhaCopiaRateio>& Copia, TDataSet* Destino, bool Depto)
{
  if (!Destino->Active())
    Destino->Open();
  if (!Destino->IsEmpty() || Copia.isEmpty())
    return;
  Currency total;
  for (const TLinhaCopiaRateio& l : Copia)
    total += l.valor;
  const Currency valorLan = qLan->FieldByName(QStringLiteral("VALORORIGINAL"))->AsCurrency();
  const int casas = ParametrosPecuno()->NumCasasDecimais;
  Currency escrito;
  for (int i = 0; i < Copia.size(); ++i) {
    const TLinhaCopiaRateio& l = Copia[i];
    // Stays zero when the entry or the copied total is zero or their signs differ, which also
    // avoids dividing by zero; the last line then carries the whole amount.
    Currency valor;
    // The last line takes the remainder, so the lines add up to the entry whatever the rounding
    // did.
    if (i + 1 == Copia.size())
      valor = valorLan - escrito;
    else if (valorLan * total > Currency())
      valor = ArredondaValor(valorLan * (l.valor / total), casas, false);
    Destino->Append();
    const QStringList chaves = Depto ? QStringList{QStringLiteral("CODFILIAL"), QStringLiteral("CODDEPARTAMENTO")}
                                     : QStringList{QStringLiteral("CODCCUSTO"), QStringLiteral("HISTORICO")};
    for (int c = 0; c < chaves.size(); ++c)
      if (TField* f = Destino->FindField(chaves[c]))
        f->SetValue(l.chaves.value(c));
    Destino->FieldByName(QStringLiteral("VALOR"))->SetAsCurrency(valor);
    escrito += valor;
    Destino->Post();
  }
}

void TfPEmLanBase::ReproduzRateios()
{
  const TPECXParametros* p = ParametrosPecuno();
  if (p->ObrigUsarRatCCu != 4)
    AplicaRateio(FCopiaCCusto, qLanRatCCu, false);
  if (p->ObrigUsarRatDep != 4)
    AplicaRateio(FCopiaDepto, qLanRatDep, true);
}
