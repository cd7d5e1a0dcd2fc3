// Budget bookings of the entries and apportionment rows that the entry module writes.
#include "PEmLanBase.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

// The entry values one booking reads: the new ones or the old ones.
struct ValoresOrc {
  // Antigos fixes the age for a whole booking: the same field names then read either the old or
  // the new values, so a reversal is made under the key the entry had before the change.
  TDataSet* D;
  bool Antigos;
  QVariant operator()(const QString& Nome) const
  {
    TField* f = D->FieldByName(Nome);
    return Antigos ? f->OldValue() : f->Value();
  }
  QVariant operator()(const char* Nome) const { return (*this)(QString::fromLatin1(Nome)); }
  int Int(const char* Nome) const { return (*this)(Nome).toInt(); }
  QString Str(const char* Nome) const { return (*this)(Nome).toString(); }
};

// ControlarOrcBxInc selects when an amount counts as realised. At 1 an entry counts from its
// inclusion, with original value and due date; at 0 it counts on settlement, with settled value
// and settlement date. The booking methods test for these two numbers, so any other setting books
// nothing.
bool OrcPorInclusao() { return ParametrosPecuno()->ControlarOrcBxInc == 1; }
const char* OrcColunaValor() { return OrcPorInclusao() ? "VALORORIGINAL" : "VALORBAIXADO"; }
const char* OrcColunaData() { return OrcPorInclusao() ? "DATAVENCIMENTO" : "DATABAIXA"; }
bool OrcPorDepto() { return ParametrosPecuno()->TabNivel1Orcamento == 106; }
// Without automatic realised values the budget object books nothing.
bool OrcAtivo() { return ParametrosPecuno()->AtualizarValorOrcAutomatico; }

Currency DinheiroOrc(const QVariant& V) { return Currency(V.toDouble()); }

}  // namespace

TEventoOrcamento TfPEmLanBase::GetOnAvisaOrcamentoAtingido() const
{
  return FOrcamento ? FOrcamento->OnAvisaOrcamentoAtingido : TEventoOrcamento();
}

void TfPEmLanBase::SetOnAvisaOrcamentoAtingido(TEventoOrcamento Evento)
{
  CriaOrcamento();
  FOrcamento->OnAvisaOrcamentoAtingido = std::move(Evento);
}

TEventoOrcamento TfPEmLanBase::GetOnLiberaOrcamentoPorSenha() const
{
  return FOrcamento ? FOrcamento->OnLiberaOrcamentoPorSenha : TEventoOrcamento();
}

void TfPEmLanBase::SetOnLiberaOrcamentoPorSenha(TEventoOrcamento Evento)
{
  CriaOrcamento();
  FOrcamento->OnLiberaOrcamentoPorSenha = std::move(Evento);
}

void TfPEmLanBase::CriaOrcamento() { FOrcamento = TOrcamento::Cria(std::move(FOrcamento)); }

// Books the entry itself when apportionment is left out of the budget; with
// ConsiderarRatNoOrcamento on, the OrcamentoRateio methods book the rows instead, so an amount is
// not counted twice. A change becomes two movements, the old amount negated under the old key and
// the new one under the new key: 100 raised to 150 gives -100 and +150, a net +50.
void TfPEmLanBase::OrcamentoLancamento(TUpdateKind Kind)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (p->ConsiderarRatNoOrcamento || !OrcAtivo())
    return;
  CriaOrcamento();
  const QString linha = TOrcamento::CampoTabelaOrcamento();
  const auto lanca = [&](bool Antigos) {
    const ValoresOrc v{qLan, Antigos};
    TChaveOrcamento chave;
    chave.CodCCusto = v.Str("CODCCUSTO");
    chave.CodDepto = v.Str("CODDEPARTAMENTO");
    chave.CodFilial = v.Int("CODFILIAL");
    const Currency valor = DinheiroOrc(v(OrcColunaValor()));
    FOrcamento->AtualizaRealizado(v.Int("CODCOLIGADA"), chave, v(linha).toString(), v.Int("PAGREC"), v.Str("CODTDO"),
                                  v(OrcColunaData()).toDate(), Antigos ? -valor : valor,
                                  Antigos ? false : ConsisteOrcamento);
  };
  const ValoresOrc novo{qLan, false}, velho{qLan, true};
  const int statusNovo = novo.Int("STATUSLAN"), statusVelho = velho.Int("STATUSLAN");
  if (OrcPorInclusao()) {
    if (Kind == ukInsert) {
      lanca(false);
      return;
    }
    if (Kind != ukModify)
      return;
    // Moving to status 2 takes the old amount back and books nothing new. The comparison with the
    // old status keeps a later save of an entry already at 2 from reversing it again here.
    if (statusNovo == 2 && statusNovo != statusVelho) {
      lanca(true);
      return;
    }
    bool mudou = false;
    for (const QString& c :
         {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCCUSTO"), QStringLiteral("CODFILIAL"),
          QStringLiteral("CODDEPARTAMENTO"), linha, QStringLiteral("PAGREC"), QStringLiteral("CODTDO"),
          QString::fromLatin1(OrcColunaData()), QString::fromLatin1(OrcColunaValor())})
      mudou = mudou || novo(c) != velho(c);
    if (mudou) {
      lanca(true);
      lanca(false);
    }
    return;
  }
  if (p->ControlarOrcBxInc != 0 || Kind != ukModify)
    return;
  // Settling (0 to 1) books the new values. Reopening (1 to 0) takes back the old ones, since the
  // new values may no longer hold the settled amount. An entry that was at 1 and does not return
  // to 0 is rebooked: 80 corrected to 90 gives -80 and +90. Other changes, such as 0 to 3, book
  // nothing.
  if (statusVelho == 0 && statusNovo == 1)
    lanca(false);
  else if (statusVelho == 1 && statusNovo == 0)
    lanca(true);
  else if (statusVelho == 1) {
    lanca(true);
    lanca(false);
  }
}

// Books the current row of Rateio: its new values, or its old ones taken back, with the
// entry's values of the same age and its due date.
void TfPEmLanBase::OrcamentoRateio(TUpdateKind Kind, TDataSet* Rateio, bool PorDepartamento)
{
  const TPECXParametros* p = ParametrosPecuno();
  // The budget is kept either by department or by cost centre, so of the two callers only the one
  // matching OrcPorDepto gets past this test, and an entry is not booked in both splits.
  if (!p->ConsiderarRatNoOrcamento || !OrcAtivo() || OrcPorDepto() != PorDepartamento || qLan->IsEmpty())
    return;
  const ValoresOrc entradaVelha{qLan, true}, entradaNova{qLan, false};
  if (p->ControlarOrcBxInc == 0) {
    const int status = PorDepartamento ? entradaNova.Int("STATUSLAN") : entradaVelha.Int("STATUSLAN");
    if (status != 1)
      return;
  } else if (p->ControlarOrcBxInc != 1)
    return;
  CriaOrcamento();
  const QString linha = TOrcamento::CampoTabelaOrcamento();
  const auto lanca = [&](bool Antigos) {
    // Row and entry are read at the same age. If a save changes both the row's VALOR from 40 to 60
    // and the entry's due date, -40 lands on the old date and +60 on the new one.
    const ValoresOrc r{Rateio, Antigos};
    const ValoresOrc e = Antigos ? entradaVelha : entradaNova;
    TChaveOrcamento chave;
    if (PorDepartamento) {
      chave.CodFilial = r.Int("CODFILIAL");
      chave.CodDepto = r.Str("CODDEPARTAMENTO");
    } else
      chave.CodCCusto = r.Str("CODCCUSTO");
    const Currency valor = DinheiroOrc(r("VALOR"));
    FOrcamento->AtualizaRealizado(r.Int("CODCOLIGADA"), chave, e(linha).toString(), e.Int("PAGREC"), e.Str("CODTDO"),
                                  e("DATAVENCIMENTO").toDate(), Antigos ? -valor : valor,
                                  Antigos ? false : ConsisteOrcamento);
  };
  if (Kind == ukInsert)
    lanca(false);
  else if (Kind == ukDelete)
    lanca(true);
  else {
    lanca(true);
    lanca(false);
  }
}

void TfPEmLanBase::OrcamentoRateioCCusto(TUpdateKind Kind) { OrcamentoRateio(Kind, qLanRatCCu, false); }

void TfPEmLanBase::OrcamentoRateioDepto(TUpdateKind Kind) { OrcamentoRateio(Kind, qLanRatDep, true); }

// Books the entry's rows when the entry itself is settled or reopened under settlement control: 0
// to 1 adds their amounts, 1 to 0 takes them back. Other status changes return before the budget
// object is created.
void TfPEmLanBase::OrcamentoRateioStatus(TUpdateKind Kind)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (!p->ConsiderarRatNoOrcamento || !OrcAtivo() || p->ControlarOrcBxInc != 0 || Kind != ukModify)
    return;
  const ValoresOrc novo{qLan, false}, velho{qLan, true};
  const int statusNovo = novo.Int("STATUSLAN"), statusVelho = velho.Int("STATUSLAN");
  bool antigos;
  if (statusVelho == 0 && statusNovo == 1)
    antigos = false;
  else if (statusVelho == 1 && statusNovo == 0)
    antigos = true;
  else
    return;
  CriaOrcamento();
  const bool depto = OrcPorDepto();
  const ValoresOrc e = antigos ? velho : novo;
  const QString linha = TOrcamento::CampoTabelaOrcamento();
  const int idLan = e.Int("IDLAN");
  TDataSet* modulo = depto ? static_cast<TDataSet*>(qLanRatDep) : static_cast<TDataSet*>(qLanRatCCu);
  std::unique_ptr<TQXSQuery> lidos;
  TDataSet* linhas = modulo;
  // The module's rows serve only while they are open and the entry's current IDLAN is the one
  // being booked; otherwise they are read from the database by the entry's keys. lidos owns that
  // query and must outlive the loop, because linhas merely points at it.
  if (!modulo->Active() || idLan != qLan->FieldByName(QStringLiteral("IDLAN"))->AsInteger()) {
    lidos = OpenSQLQuery(depto ? QStringLiteral("SELECT CODCOLIGADA, IDLAN, CODFILIAL, CODDEPARTAMENTO, VALOR FROM "
                                                "FLANRATDEP (NOLOCK) WHERE CODCOLIGADA =:1 AND       IDLAN       =:2")
                               : QStringLiteral("SELECT CODCOLIGADA, IDLAN, CODCCUSTO, VALOR FROM FLANRATCCU (NOLOCK) "
                                                "WHERE CODCOLIGADA =:1 AND       IDLAN       =:2"),
                         {e.Int("CODCOLIGADA"), idLan});
    linhas = lidos.get();
  }
  const auto campo = [&linhas](const char* Nome) { return linhas->FieldByNameLatin1(Nome); };
  for (linhas->First(); !linhas->Eof(); linhas->Next()) {
    if (campo("IDLAN")->AsInteger() != idLan)
      continue;
    TChaveOrcamento chave;
    if (depto) {
      chave.CodFilial = campo("CODFILIAL")->AsInteger();
      chave.CodDepto = campo("CODDEPARTAMENTO")->AsString();
    } else
      chave.CodCCusto = campo("CODCCUSTO")->AsString();
    const Currency valor = campo("VALOR")->AsCurrency();
    // On reopening, e holds the old values, so the reversal uses the DATABAIXA the entry had while
    // settled, even when the save clears it.
    FOrcamento->AtualizaRealizado(campo("CODCOLIGADA")->AsInteger(), chave, e(linha).toString(), e.Int("PAGREC"),
                                  e.Str("CODTDO"), e("DATABAIXA").toDate(), antigos ? -valor : valor,
                                  antigos ? false : ConsisteOrcamento);
  }
}

void TfPEmLanBase::OrcamentoRateioChaves(TUpdateKind Kind)
{
  const TPECXParametros* p = ParametrosPecuno();
  if (!p->ConsiderarRatNoOrcamento || !OrcAtivo() || p->ControlarOrcBxInc != 1 || Kind != ukModify)
    return;
  const ValoresOrc novo{qLan, false}, velho{qLan, true};
  if (novo("PAGREC") == velho("PAGREC") && novo("CODTDO") == velho("CODTDO") &&
      novo("DATAVENCIMENTO") == velho("DATAVENCIMENTO"))
    return;
  CriaOrcamento();
  const bool depto = OrcPorDepto();
  TDataSet* linhas = depto ? static_cast<TDataSet*>(qLanRatDep) : static_cast<TDataSet*>(qLanRatCCu);
  if (!linhas->Active() || linhas->UpdatesPending())
    return;
  const QString linha = TOrcamento::CampoTabelaOrcamento();
  const int idLan = novo.Int("IDLAN");
  const auto campo = [linhas](const char* Nome) { return linhas->FieldByNameLatin1(Nome); };
  // The row amounts are the same in both passes; what moves is the entry data they are booked
  // under. The first pass takes the entry's rows out under the old values and the second puts them
  // back under the new: a row of 70 whose due date goes from March to April gives -70 in March and
  // +70 in April.
  for (bool antigos : {true, false}) {
    const ValoresOrc e = antigos ? velho : novo;
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
      if (campo("IDLAN")->AsInteger() != idLan)
        continue;
      TChaveOrcamento chave;
      if (depto) {
        chave.CodFilial = campo("CODFILIAL")->AsInteger();
        chave.CodDepto = campo("CODDEPARTAMENTO")->AsString();
      } else
        chave.CodCCusto = campo("CODCCUSTO")->AsString();
      const Currency valor = campo("VALOR")->AsCurrency();
      FOrcamento->AtualizaRealizado(campo("CODCOLIGADA")->AsInteger(), chave, e(linha).toString(), e.Int("PAGREC"),
                                    e.Str("CODTDO"), e("DATAVENCIMENTO").toDate(), antigos ? -valor : valor,
                                    antigos ? false : ConsisteOrcamento);
    }
  }
}
