/*
 * Tells working days from weekends and holidays, moves dates to a working day, and derives the due
 * dates and default dates of financial entries from that. Holidays, branch calendars and computed
 * next working days sit in one cache shared by the whole program and tied to the version number of
 * the holidays. The due date functions pick a reference date from the entry, find the branch
 * calendar and finish with AjustaDiaUtil. The filling functions write into the entry's dataset and
 * leave posting to the caller.
 */
#include "PEuDatas.h"
#include "PEDadosApp.h"
#include "PEuParam.h"
#include "PEuServLan.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSData.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QHash>

namespace {

// The holidays of one calendar: date → name of the first holiday of that day.
using DatasFeriados = QHash<QDate, QString>;

// The maps are filled on demand and dropped together when the holiday version changes. An empty
// text in filiais is a valid answer, meaning that the branch has no calendar of its own.
struct DatasCache {
  QHash<QString, DatasFeriados> calendarios;
  // GFILIAL.CODCALENDARIO by company and branch
  QHash<QPair<int, int>, QString> filiais;
  // The VersaoFeriados value under which the maps were last cleared.
  quint64 versao = 0;
  // next working day by company, branch and day, for the parameters that chose it
  QHash<quint64, QDate> proximos;
  // This and proximosOficial record the parameters behind proximos; a change in either makes those
  // results useless but leaves the holiday lists valid.
  bool proximosSabado = false;
  QString proximosOficial;
};

DatasCache& DatasCacheGlobal()
{
  static DatasCache cache;
  return cache;
}

// The calendar's holidays, read once and again after a holiday is saved.
const DatasFeriados& DatasDoCalendario(const QString& Calendario)
{
  DatasCache& c = DatasCacheGlobal();
  const quint64 versao = VersaoFeriados();
  // Checked on each access, so a saved holiday takes effect at the next question without anyone
  // calling LimpaCacheFeriados.
  if (versao != c.versao) {
    c.calendarios.clear();
    c.filiais.clear();
    c.proximos.clear();
    c.versao = versao;
  }
  auto it = c.calendarios.constFind(Calendario);
  if (it != c.calendarios.constEnd())
    return *it;
  // Filled apart and stored once complete, so an exception while reading leaves no partial
  // calendar in the cache. A calendar without holidays is stored too and is not queried again.
  DatasFeriados feriados;
  const auto q =
      OpenSQLQuery(QStringLiteral("SELECT DIAFERIADO, NOME FROM GFERIADO WHERE CODCALENDARIO = :1 ORDER BY DIAFERIADO"),
                   {Calendario});
  TField* dia = q->Fields(0);
  TField* nome = q->Fields(1);
  for (q->First(); !q->Eof(); q->Next()) {
    // The time of day is dropped, so rows of one day share a key; the test below keeps a later row
    // from replacing the first name.
    const QDate d = dia->AsDateTime().date();
    if (!feriados.contains(d))
      feriados.insert(d, nome->AsString());
  }
  return *c.calendarios.insert(Calendario, std::move(feriados));
}

// Day of the week with 1 for Sunday.
int DatasDiaSemana(const QDate& D) { return D.dayOfWeek() % 7 + 1; }

// The weekend is tested before the holidays, so a holiday on a Sunday gives the reason Domingo.
// Motivo is written only while MotivoDado is false, which keeps the first reason when a caller
// walks over several days.
bool DatasDiaUtil(const DatasFeriados& Feriados, bool SabadoUtil, QString& Motivo, bool& MotivoDado, const QDate& Data)
{
  QString motivo;
  const int dia = Data.dayOfWeek();
  if (dia == 7)
    motivo = QStringLiteral("Domingo");
  else if (dia == 6 && !SabadoUtil)
    motivo = QStringLiteral("Sábado");
  else {
    auto it = Feriados.constFind(Data);
    if (it == Feriados.constEnd())
      return true;
    motivo = *it;
  }
  if (!MotivoDado) {
    Motivo = motivo;
    MotivoDado = true;
  }
  return false;
}

// A null field becomes a null QDate, which the callers test to fall back to another field.
QDate DatasCampo(TDataSet* D, const char* Nome)
{
  TField* f = D->FieldByName(QString::fromLatin1(Nome));
  return f->IsNull() ? QDate() : f->AsDateTime().date();
}

// The last day of the ten-day period of D (the 10th, the 20th or the month's last day).
QDate DatasFimDecendio(const QDate& D)
{
  if (D.day() <= 10)
    return QDate(D.year(), D.month(), 10);
  if (D.day() <= 20)
    return QDate(D.year(), D.month(), 20);
  return QDate(D.year(), D.month(), D.daysInMonth());
}

QDate DatasUltimoDia(const QDate& D) { return QDate(D.year(), D.month(), D.daysInMonth()); }

// The due date of the income tax withheld with reference date D in the branch.
QDate DatasVencimentoImpostoRetido(int CodFilial, const QDate& D)
{
  QString calendario, motivo;
  // -1 stands for the current company.
  CalendarioFilial(CodFilial, -1, calendario);
  const auto adiante = [&](const QDate& X) { return AjustaDiaUtil(1, calendario, motivo, X); };
  const auto atras = [&](const QDate& X) { return AjustaDiaUtil(2, calendario, motivo, X); };
  // Steps one day before each adjustment, so X itself is not counted. From a Sunday without
  // holidays near it, the result is Wednesday.
  const auto terceiroDiaUtilApos = [&](QDate X) {
    for (int i = 0; i < 3; ++i)
      X = adiante(X.addDays(1));
    return X;
  };
  // The last day of the month plus ten is the 10th of the next month, which DatasFimDecendio
  // leaves unchanged; a non-working 10th moves back.
  const auto dezDoMesSeguinte = [&] { return atras(DatasFimDecendio(DatasUltimoDia(D).addDays(10))); };
  // Goes to the Sunday after D's Sunday-to-Saturday week, then counts three working days. Thursday
  // 10 March 2005 has weekday 5, so 3 days lead to Sunday the 13th and, without holidays, to
  // Wednesday the 16th.
  if (D <= QDate(2005, 12, 31))
    return terceiroDiaUtilApos(D.addDays(8 - DatasDiaSemana(D)));
  // These December days count from the end of their ten-day period instead: 5 December 2006 gives
  // the 10th, a Sunday, and then Wednesday the 13th if no holiday intervenes.
  if ((D >= QDate(2006, 12, 1) && D <= QDate(2006, 12, 20)) || (D >= QDate(2007, 12, 1) && D <= QDate(2007, 12, 10)))
    return terceiroDiaUtilApos(DatasFimDecendio(D));
  return dezDoMesSeguinte();
}

}  // namespace

void LimpaCacheFeriados()
{
  // every other reader keeping holidays reads them again too
  FeriadosAlterados();
  DatasCache& c = DatasCacheGlobal();
  c.calendarios.clear();
  c.filiais.clear();
  c.proximos.clear();
  // Taken after FeriadosAlterados, so that the next access does not see a version change and clear
  // the maps again.
  c.versao = VersaoFeriados();
}

// MotivoDado goes in and out: set it to false before the first day of a series, or Motivo is not
// filled.
bool EhDiaUtil(QString& Motivo, const QString& Calendario, bool& MotivoDado, const QDate& Data)
{
  return DatasDiaUtil(DatasDoCalendario(Calendario), ParametrosPecuno()->ConsiderarSabadoDiaUtil, Motivo, MotivoDado,
                      Data);
}

// Sentido 1 moves forward and 2 back; other values return Data unchanged. A working day is
// returned as it is, with Motivo untouched. With a holiday on Friday 1 May 2020 and Saturdays not
// worked, 1 gives Monday the 4th, 2 gives Thursday 30 April if that is no holiday, and Motivo
// holds the holiday's name.
QDate AjustaDiaUtil(int Sentido, const QString& Calendario, QString& Motivo, const QDate& Data)
{
  if (Sentido != 1 && Sentido != 2)
    return Data;
  // The reference points into the shared cache, so nothing that clears or adds calendars may run
  // while the loop uses it.
  const DatasFeriados& feriados = DatasDoCalendario(Calendario);
  const bool sabadoUtil = ParametrosPecuno()->ConsiderarSabadoDiaUtil;
  const int passo = Sentido == 1 ? 1 : -1;
  bool motivoDado = false;
  QDate d = Data;
  while (!DatasDiaUtil(feriados, sabadoUtil, Motivo, motivoDado, d))
    d = d.addDays(passo);
  return d;
}

void CalendarioFilial(int CodFilial, int Coligada, QString& Calendario)
{
  const int coligada = Coligada == -1 ? PEDadosApp()->GetCodColigada() : Coligada;
  Calendario =
      ExecSQLValor(QStringLiteral("SELECT CODCALENDARIO FROM GFILIAL WHERE CODCOLIGADA = :1 AND CODFILIAL = :2"),
                   {coligada, CodFilial}, QString())
          .toString();
  // A branch that does not exist and one with a blank calendar both end up with the official
  // calendar.
  if (Calendario.isEmpty())
    Calendario = ParametrosPecuno()->CodCalendOficial;
}

// Like CalendarioFilial for the current company, but queries a branch once per cache lifetime.
void CalendarioFilialMemo(int CodFilial, QString& Calendario)
{
  DatasCache& c = DatasCacheGlobal();
  const QPair<int, int> chave(PEDadosApp()->GetCodColigada(), CodFilial);
  auto it = c.filiais.constFind(chave);
  if (it == c.filiais.constEnd())
    it = c.filiais.insert(
        chave,
        ExecSQLValor(QStringLiteral("SELECT CODCALENDARIO FROM GFILIAL WHERE CODCOLIGADA = :1 AND CODFILIAL = :2"),
                     {chave.first, CodFilial}, QString())
            .toString());
  // The fallback is applied on reading and not stored, so a change of the official calendar
  // parameter works at once.
  Calendario = it->isEmpty() ? ParametrosPecuno()->CodCalendOficial : *it;
}

QDate ProximoDiaUtilFilialMemo(int CodFilial, const QDate& Data)
{
  const int coligada = PEDadosApp()->GetCodColigada();
  const auto calcula = [&] {
    QString calendario, motivo;
    CalendarioFilialMemo(CodFilial, calendario);
    return AjustaDiaUtil(1, calendario, motivo, Data);
  };
  // The key below has 16 bits each for company and branch; values outside that range would
  // collide, so they are calculated without the cache.
  if (!Data.isValid() || coligada < 0 || coligada > 0xFFFF || CodFilial < 0 || CodFilial > 0xFFFF)
    return calcula();
  DatasCache& c = DatasCacheGlobal();
  const TPECXParametros* p = ParametrosPecuno();
  // isSharedWith is a cheap test for the same string data; the texts are compared only when it
  // fails.
  if (c.versao != VersaoFeriados() || c.proximosSabado != p->ConsiderarSabadoDiaUtil ||
      (!c.proximosOficial.isSharedWith(p->CodCalendOficial) && c.proximosOficial != p->CodCalendOficial)) {
    // the calendars are read again when the holidays changed
    c.proximos.clear();
    c.proximosSabado = p->ConsiderarSabadoDiaUtil;
    c.proximosOficial = p->CodCalendOficial;
  }
  // Company in the top 16 bits, branch in the next 16 and the Julian day in the low 32.
  const quint64 chave = (quint64(coligada) << 48) | (quint64(CodFilial) << 32) | quint32(Data.toJulianDay());
  auto it = c.proximos.constFind(chave);
  if (it != c.proximos.constEnd())
    return *it;
  const QDate r = calcula();
  // Inserted by key after the calculation, because reading the calendar may have cleared this map
  // in between.
  DatasCacheGlobal().proximos.insert(chave, r);
  return r;
}

QDate GetDataPorTipo(TDataSet* Lancamento, int Tipo, bool PermiteVazia)
{
  QDate d;
  switch (Tipo) {
  case 1: d = PEDadosApp()->GetDataBase(); break;
  case 2: d = DatasCampo(Lancamento, "DATABAIXA"); break;
  case 3: d = DatasCampo(Lancamento, "DATAVENCIMENTO"); break;
  case 4: d = DatasCampo(Lancamento, "DATAEMISSAO"); break;
  case 5: d = DatasCampo(Lancamento, "DATAPREVBAIXA"); break;
  case 6: d = DatasCampo(Lancamento, "DATACHEQUE"); break;
  default: break;
  }
  // An unknown Tipo arrives here with an empty date as well, and gets the base date unless
  // PermiteVazia is set.
  if (d.isNull() && !PermiteVazia)
    d = PEDadosApp()->GetDataBase();
  return d;
}

// The numbering is not that of GetDataPorTipo: the due date is 2 here and 3 there. Nothing falls
// back to the base date, so the result may be null.
QDate DataDeLancamentoPorTipo(TDataSet* Lancamento, int Tipo, const QDate& DataInformada)
{
  switch (Tipo) {
  case 2: return DatasCampo(Lancamento, "DATAVENCIMENTO");
  case 3: {
    const QDate d = DatasCampo(Lancamento, "DATACONTABILIZ");
    return d.isNull() ? DatasCampo(Lancamento, "DATAEMISSAO") : d;
  }
  // The settlement date wins over DataInformada, and the due date is the last resort.
  case 4: {
    const QDate d = DatasCampo(Lancamento, "DATABAIXA");
    if (!d.isNull())
      return d;
    return DataInformada.isNull() ? DatasCampo(Lancamento, "DATAVENCIMENTO") : DataInformada;
  }
  default: return DatasCampo(Lancamento, "DATAEMISSAO");
  }
}

int ParametroPorTipoPessoa(TDataSet* Lancamento)
{
  QString tipo;
  GetPessoaFisOuJur(Lancamento, tipo);
  // Anything but F, including an empty type, takes the DataGeracaoIRRFPJ parameter.
  return tipo == QStringLiteral("F") ? ParametrosPecuno()->DataGeracaoIRRF : ParametrosPecuno()->DataGeracaoIRRFPJ;
}

void PreencheDataOpcional(int N, TDataSet* Lancamento)
{
  // N indexes the five-element arrays below as N - 1, so other values must not get past this
  // point.
  if (N < 1 || N > 5)
    Abort();
  const TPECXParametros* p = ParametrosPecuno();
  const bool usar[] = {p->UsarDataOp1, p->UsarDataOp2, p->UsarDataOp3, p->UsarDataOp4, p->UsarDataOp5};
  const int padrao[] = {p->DefaultDataOp1, p->DefaultDataOp2, p->DefaultDataOp3, p->DefaultDataOp4, p->DefaultDataOp5};
  // DataOpParaRemessa names an optional date as N + 7, so 8 keeps DATAOP1 and 12 keeps DATAOP5
  // from being filled here.
  if (!usar[N - 1] || p->DataOpParaRemessa == N + 7)
    return;
  if (Lancamento->State() != dsEdit && Lancamento->State() != dsInsert)
    Lancamento->Edit();
  TField* alvo = Lancamento->FieldByName(QStringLiteral("DATAOP%1").arg(N));
  const auto copia = [&](const char* Origem) {
    TField* f = Lancamento->FieldByName(QString::fromLatin1(Origem));
    if (f->IsNull())
      alvo->Clear();
    else
      alvo->SetValue(f->Value());
  };
  // 0 empties the field, while a choice outside 0 to 5 leaves its value alone. A null source also
  // empties the target.
  switch (padrao[N - 1]) {
  case 0: alvo->Clear(); break;
  case 1: alvo->SetAsDateTime(QDateTime(PEDadosApp()->GetDataBase(), QTime(0, 0))); break;
  case 2: copia("DATABAIXA"); break;
  case 3: copia("DATAVENCIMENTO"); break;
  case 4: copia("DATAEMISSAO"); break;
  case 5: copia("DATAPREVBAIXA"); break;
  default: break;
  }
}

// CamposInformados is searched as plain text for the field names, and a field found there keeps
// its value. AplicaPrevisao affects DATAPREVBAIXA only.
void PreencheDatasDefault(TDataSet* Lancamento, bool AplicaPrevisao, const QString& CamposInformados)
{
  if (ParametrosPecuno()->UsarDataPrevBx && AplicaPrevisao &&
      !CamposInformados.contains(QStringLiteral("DATAPREVBAIXA"))) {
    if (Lancamento->State() != dsEdit && Lancamento->State() != dsInsert)
      Lancamento->Edit();
    TField* vencimento = Lancamento->FieldByName(QStringLiteral("DATAVENCIMENTO"));
    TField* previsao = Lancamento->FieldByName(QStringLiteral("DATAPREVBAIXA"));
    if (vencimento->IsNull())
      previsao->Clear();
    else
      previsao->SetValue(vencimento->Value());
  }
  // Runs after the forecast date is set, because choice 5 of an optional date copies
  // DATAPREVBAIXA.
  for (int n = 1; n <= 5; ++n)
    if (!CamposInformados.contains(QStringLiteral("DATAOP%1").arg(n)))
      PreencheDataOpcional(n, Lancamento);
}

// The reference date depends on the person type's parameter: 2 and 4 take DataInformada or else
// the due date, 3 the accounting date or else the issue date, and the rest the issue date. Unlike
// in DataDeLancamentoPorTipo, DATABAIXA plays no part.
QDate VencimentoIRRFLancamento(TDataSet* Lancamento, const QDate& DataInformada)
{
  const int k = ParametroPorTipoPessoa(Lancamento);
  QDate referencia;
  if (k == 2 || k == 4)
    referencia = DataInformada.isNull() ? DatasCampo(Lancamento, "DATAVENCIMENTO") : DataInformada;
  else if (k == 3) {
    referencia = DatasCampo(Lancamento, "DATACONTABILIZ");
    if (referencia.isNull())
      referencia = DatasCampo(Lancamento, "DATAEMISSAO");
  } else
    referencia = DatasCampo(Lancamento, "DATAEMISSAO");
  return DatasVencimentoImpostoRetido(Lancamento->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), referencia);
}

QDate VencimentoRetencaoNaBaixa(TDataSet* Lancamento)
{
  return VencimentoRetencaoQuinzenal(Lancamento->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                                     DatasCampo(Lancamento, "DATABAIXA"));
}

QDate VencimentoRetencaoQuinzenal(int CodFilial, const QDate& Data)
{
  QString calendario, motivo;
  CalendarioFilial(CodFilial, -1, calendario);
  QDate d;
  if (Data <= QDate(2005, 12, 31)) {
    // The 15th or the month's last day closes the fortnight. For 10 March 2005 that is the 15th, a
    // week later is Tuesday the 22nd, and its Friday is the 25th.
    d = Data.day() <= 15 ? QDate(Data.year(), Data.month(), 15) : DatasUltimoDia(Data);
    d = d.addDays(7);
    d = d.addDays(6 - DatasDiaSemana(d));  // the Friday of its week
  } else {
    // The first half is due on the last day of the same month, the second on the 15th of the next:
    // 20 March 2008 gives 31 March plus 15 days, 15 April.
    d = Data.day() <= 15 ? DatasUltimoDia(Data) : DatasUltimoDia(Data).addDays(15);
  }
  // Moves back, so the result is never later than the calculated day.
  return AjustaDiaUtil(2, calendario, motivo, d);
}
