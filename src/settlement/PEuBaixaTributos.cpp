#include "PEmLanBase.h"
#include "PEuBaixa.h"
#include "PEuBaixaCampos.h"
#include "db/TDataSet.h"
#include "db/TField.h"

// The taxes of an entry settled in part: each tax row keeps the share of its base that the
// value settled pays, and the rest goes to the remainder's tax rows.

namespace bc = BaixaCampos;

namespace {

// Whether the row of the tax dataset belongs to the entry (a set of entries shares it).
bool TributoDoLancamento(TDataSet* Tributos, int IdLan)
{
  TField* id = Tributos->FindField(QStringLiteral("IDLAN"));
  return !id || id->IsNull() || id->AsInteger() == IdLan;
}

}  // namespace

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
  if (tributos->BookmarkValid(marca))
    tributos->GotoBookmark(marca);
}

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
    while (n < FBasesTributo.size() && FBasesTributo.at(n).first != codigo)
      ++n;
    if (n == FBasesTributo.size())
      continue;
    const Currency base = FBasesTributo.at(n).second;
    const Currency baseBaixada = liquidoAntes > Currency() ? Arredonda(baixado * base / liquidoAntes) : Currency();
    if (baseBaixada < Currency())
      continue;
    const Currency aliquota = bc::Valor(tributos, "ALIQUOTA");
    const Currency valorAntes = bc::Valor(tributos, "VALOR");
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
