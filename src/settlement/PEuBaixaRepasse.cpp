// Transfer entries of a settled receivable.
#include "MDPlugins.h"
#include "PEDadosApp.h"
#include "PEuBaixa.h"
#include "PEuBaixaCampos.h"
#include "PEuParam.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace bc = BaixaCampos;

namespace {

// Writes the column through its read-only flag and puts the flag back.
void AtribuiSomenteLeitura(TDataSet* D, const char* Nome, const QVariant& Valor)
{
  TField* f = bc::Campo(D, Nome);
  const bool leitura = f->ReadOnly;
  f->ReadOnly = false;
  // A value the field rejects must not leave the column writable, so the flag goes back before the
  // exception travels on.
  try {
    f->SetValue(Valor);
  } catch (...) {
    f->ReadOnly = leitura;
    throw;
  }
  f->ReadOnly = leitura;
}

void AtribuiValorSomenteLeitura(TDataSet* D, const char* Nome, Currency Valor)
{
  AtribuiSomenteLeitura(D, Nome, Valor.ToDouble());
}

// n >= 0: n days later; -k (k 1 Sunday .. 7 Saturday): the next such weekday after Data.
// Policies below -7 leave the date as it is.
QDate AplicaPoliticaData(int Politica, const QDate& Data)
{
  if (Politica >= 0)
    return Data.addDays(Politica);
  // An invalid date has to leave here: its dayOfWeek() is 0, so for a target other than 1 the loop
  // below would never end.
  if (Politica < -7 || !Data.isValid())
    return Data;
  const int alvo = -Politica;  // 1 Sunday .. 7 Saturday
  QDate d = Data;
  // Qt counts Monday 1 to Sunday 7, and % 7 + 1 turns that into Sunday 1 to Saturday 7. The date
  // moves before it is tested, so one already on the target weekday goes a full week on: policy -2
  // takes a Monday to the Monday after, and a Wednesday five days ahead.
  do
    d = d.addDays(1);
  while (d.dayOfWeek() % 7 + 1 != alvo);
  return d;
}

bool ExisteDocumentoRepasse(TDataSet* Lan)
{
  const auto valor = [Lan](const char* Nome) { return bc::Campo(Lan, Nome)->Value(); };
  return ExecSQLValor(QStringLiteral("SELECT COUNT(IDLAN) FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND CODFILIAL = :2 "
                                     "AND CODCOLCFO = :3 AND CODCFO = :4 AND CODTDO = :5 AND NUMERODOCUMENTO = :6 AND "
                                     "SERIEDOCUMENTO = :7 AND REUTILIZACAO = :8"),
                      {CodColigadaAtual(), valor("CODFILIAL"), valor("CODCOLCFO"), valor("CODCFO"), valor("CODTDO"),
                       valor("NUMERODOCUMENTO"), valor("SERIEDOCUMENTO"), valor("REUTILIZACAO")},
                      0)
             .toInt() != 0;
}

}  // namespace

// Passes the settlement of the current entry on to the transfer entries linked to it in FREPASSE,
// and adds their ids to the caller's list. Both the entry's columns and the links are read before
// the first transfer entry is changed.
void TBaixa::AjustaVlrRepasse(QStringList& IdsRepasse)
{
  TDataSet* l = Lan();
  if (bc::Inteiro(l, "PAGREC") != 1 || bc::Inteiro(l, "STATUSLAN") != 1)
    return;
  // the claim of the entry found no transfer share
  if (FReivindicado.IdLan == bc::Inteiro(l, "IDLAN") && !FReivindicado.Repasses)
    return;
  const Currency vb = bc::Valor(l, "VALORBAIXADO");
  const Currency vo = bc::Valor(l, "VALORORIGINAL");
  const QDate db = bc::Data(l, "DATABAIXA");
  const QDate dv = bc::Data(l, "DATAVENCIMENTO");
  const int coligada = CodColigadaAtual();
  try {
    const auto repasses = OpenSQLQuery(QStringLiteral("SELECT * FROM FREPASSE WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                                       {coligada, bc::Inteiro(l, "IDLAN")});
    for (; !repasses->Eof(); repasses->Next()) {
      const int idRepasse = bc::Inteiro(repasses.get(), "IDLANREPASSE");
      const auto r =
          OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :CODCOLIGADA AND IDLAN = :IDLAN"),
                       {coligada, idRepasse}, true);
      if (r->IsEmpty())
        throw Exception(QStringLiteral("Lançamento de repasse ref. \"%1\" não encontrado.").arg(idRepasse));
      r->Edit();
      const Currency percentual = bc::Valor(repasses.get(), "PERCENTUAL");
      const Currency p = percentual / Currency(100);
      // The share is added, not assigned, so what the transfer entry already holds is kept.
      bc::SomaValor(r.get(), "VALORREPASSE", Arredonda(percentual * vb / Currency(100)));
      // The transfer entry was valued on the original amount, so that share is taken out and the
      // share of the settled amount put in. With vo 1000, vb 900 and 10 percent, VALORREPASSE
      // grows by 90 and VALORORIGINAL changes by -100 + 90 = -10.
      if (vb != vo) {
        AtribuiValorSomenteLeitura(r.get(), "VALORORIGINAL",
                                   bc::Valor(r.get(), "VALORORIGINAL") - Arredonda(vo * p) + Arredonda(vb * p));
        // The command runs while the row is still in edit, so what a plugin writes to it is seen
        // by the comparison below and stored by the same Post.
        if (QXSPlugin() && QXSPlugin()->Commands()->IsRegistered(QStringLiteral("ccOnAfterAjustaVlrRepasse"))) {
          TPlgGenerico plg;
          plg.DataSet = r.get();
          QXSPlugin()->Commands()->Execute(QStringLiteral("ccOnAfterAjustaVlrRepasse"), false, &plg);
        }
      }
      // Compared after both amounts are updated: with an amount of 100, a first share of 60
      // changes nothing here, and a further 40 sets the 2.
      if (bc::Valor(r.get(), "VALORREPASSE") == bc::Valor(r.get(), "VALORORIGINAL"))
        bc::Campo(r.get(), "BAIXAAUTORIZADA")->SetAsInteger(2);
      const QDate d = DataVencimentoRepasse(repasses.get(), db, dv);
      // The due date is only ever moved later; an earlier or invalid result leaves it alone.
      if (d.isValid() && bc::Data(r.get(), "DATAVENCIMENTO") < d)
        AtribuiSomenteLeitura(r.get(), "DATAVENCIMENTO", d.startOfDay());
      bc::Campo(r.get(), "DATACRIACAO")->SetAsDateTime(PEDadosApp()->GetDataBase().startOfDay());
      bc::Campo(r.get(), "USUARIOCRIACAO")->SetAsString(PEDadosApp()->GetCodUsuario());
      r->Post();
      const QString id = QString::number(idRepasse);
      if (!IdsRepasse.contains(id))
        IdsRepasse << id;
    }
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro na atualização do repasse. (%1)").arg(e.Message()));
  }
}

// A late settlement counts from the settlement date, any other from the due date. Due on the 10th
// with both policies 2: settled on the 13th gives the 15th, settled on the 8th gives the 12th.
QDate TBaixa::DataVencimentoRepasse(TDataSet* Repasse, const QDate& DataBaixa, const QDate& DataVencimento)
{
  if (DataBaixa > DataVencimento)
    return AplicaPoliticaData(bc::Inteiro(Repasse, "POLITICAREPATRASO"), DataBaixa);
  return AplicaPoliticaData(bc::Inteiro(Repasse, "POLITICAREPEMDIA"), DataVencimento);
}

// Rewrites the current row as a transfer entry with zero amounts. It calls neither Edit nor Post,
// so both are left to the caller.
void TBaixa::PreparaLancamentoRepasse()
{
  TDataSet* l = Lan();
  bc::Campo(l, "PAGREC")->SetAsInteger(2);
  bc::Campo(l, "BAIXAAUTORIZADA")->SetAsInteger(0);
  AtribuiSomenteLeitura(l, "DATAPREVBAIXA", bc::Campo(l, "DATAVENCIMENTO")->Value());
  AtribuiValorSomenteLeitura(l, "VALORORIGINAL", Currency());
  AtribuiValorSomenteLeitura(l, "VALORREPASSE", Currency());
  bc::Campo(l, "TIPOCONTABILLAN")->SetAsInteger(0);
  // each step moves one more "R" in; a number that is all "R" maps onto itself and is kept
  TField* numero = bc::Campo(l, "NUMERODOCUMENTO");
  // The length stays the same while the number changes: "123" becomes "23R", then "3RR", then
  // "RRR", stopping at the first one that is free. An empty number becomes "R".
  while (ExisteDocumentoRepasse(l)) {
    const QString atual = numero->AsString();
    const QString novo = atual.mid(1) + u'R';
    if (novo == atual)
      break;
    numero->SetAsString(novo);
  }
}
