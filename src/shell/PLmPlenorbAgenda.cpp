// Appointments of TdmPlenorb: new-row defaults, the checks of a save, and the occurrence
// rows (GAGENDA) written with the appointment in one transaction.
#include "PLmPlenorb.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"

#include <algorithm>

namespace {

// Writes the appointment row through the module, which adds its occurrence rows in the
// same transaction.
class TTabelaCompromisso : public TQXSTable {
public:
  explicit TTabelaCompromisso(QObject* Owner) : TQXSTable(Owner) {}
  // Receives the update kind and a function that performs the plain row write. The receiver must
  // call that function, or the row is never written.
  std::function<void(int, const std::function<void()>&)> Gravacao;

protected:
  // The inherited write is wrapped, not run, so that CompromissoGrava can start the transaction
  // first and choose whether the occurrences go before or after it. Without a Gravacao the table
  // writes like any other.
  void ApplyRecordUpdate(TUpdateKind UpdateKind) override
  {
    auto escrita = [this, UpdateKind] { TQXSTable::ApplyRecordUpdate(UpdateKind); };
    if (Gravacao)
      Gravacao(int(UpdateKind), escrita);
    else
      escrita();
  }
};

TField* CampoAgenda(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

QDate DataCampo(TDataSet* D, const char* Nome)
{
  // A null column gives an invalid date, which CompromissoBeforePost reports as missing and
  // DatasAgenda answers with an empty list. The time of day is dropped.
  TField* f = CampoAgenda(D, Nome);
  return f->IsNull() ? QDate() : f->AsDateTime().date();
}

// All four columns are needed: appointment ids are numbered separately per company, system and
// user, so the same COMPROMISSOID can belong to several owners.
const QString kExcluiAgenda = QStringLiteral(
    "DELETE FROM GAGENDA WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 AND\rCODUSUARIO = :3 AND COMPROMISSOID = :4");

}  // namespace

QList<QDate> DatasAgenda(const QDate& Inicial, const QDate& Final, int Periodicidade, int Incremento,
                         const QString& DiasSemana, int Dia, bool Primeira)
{
  QList<QDate> datas;
  if (!Inicial.isValid() || !Final.isValid())
    return datas;
  auto adiciona = [&](const QDate& D) {
    datas.append(D);
    return Primeira;  // stop
  };
  switch (Periodicidade) {
  // Final is not compared here; a single appointment yields its first day only.
  case 0: datas.append(Inicial); break;
  case 1:
    // A step of 0 or less would never pass Final, so it yields no days. From the 1st to the 10th
    // with step 3 the days are 1, 4, 7 and 10.
    if (Incremento > 0)
      for (QDate d = Inicial; d <= Final; d = d.addDays(Incremento))
        if (adiciona(d))
          return datas;
    break;
  case 2:
    // Each round covers the seven days from semana on, not a calendar week. Starting on Wednesday
    // the 10th with Monday and Wednesday marked, Monday gives (1 - 3 + 7) % 7 = 5, the 15th, and
    // Wednesday gives 0, the 10th. With Incremento 2 the next round starts on the 24th.
    if (Incremento >= 1)
      for (QDate semana = Inicial; semana <= Final; semana = semana.addDays(7 * qint64(Incremento)))
        for (int pos = 1; pos <= 7; ++pos) {
          // Past the end of a short DiasSemana the piece is empty, so the missing weekdays count
          // as unmarked.
          if (DiasSemana.mid(pos - 1, 1) != QStringLiteral("*"))
            continue;
          // the week's day on that weekday (Monday 1 ... Sunday 7)
          const QDate d = semana.addDays((pos - semana.dayOfWeek() + 7) % 7);
          // The round may start before Final and still reach beyond it, so each day is checked on
          // its own.
          if (d <= Final && adiciona(d))
            return datas;
        }
    break;
  case 3: {
    if (Incremento <= 0)
      break;
    // the day is taken again from Dia every month, so that a short month does not pull
    // the following ones back
    const int dia = std::clamp(Dia, 1, 31);
    int ano = Inicial.year(), mes = Inicial.month();
    // The day has already passed in the first month, so the series starts in the next: from the
    // 15th with Dia 10, the first day is the 10th of the following month.
    if (dia < Inicial.day()) {
      if (++mes > 12) {
        mes = 1;
        ++ano;
      }
    }
    auto data = [&] { return QDate(ano, mes, std::min(dia, QDate(ano, mes, 1).daysInMonth())); };
    for (QDate d = data(); d <= Final; d = data()) {
      if (adiciona(d))
        return datas;
      // Months are carried into years from a zero base: November plus 3 gives 14, so the year
      // grows by 13 / 12 = 1 and the month becomes 13 % 12 + 1 = 2. December stays 12 in the same
      // year.
      mes += Incremento;
      ano += (mes - 1) / 12;
      mes = (mes - 1) % 12 + 1;
    }
    break;
  }
  default: break;
  }
  // Weekly rounds add days in weekday order, so the 15th may precede the 10th until this sort.
  std::sort(datas.begin(), datas.end());
  return datas;
}

TQXSTable* TdmPlenorb::NovaTabelaCompromisso(TdmPlenorb* Dm)
{
  auto* t = new TTabelaCompromisso(Dm);
  t->Gravacao = [Dm](int Kind, const std::function<void()>& Escrita) { Dm->CompromissoGrava(Kind, Escrita); };
  return t;
}

// An edit runs through BeforeEdit, BeforePost, CompromissoGrava and AfterPost in that order; they
// share DadosComp and FGerouAgenda. The id of a deleted row is saved beforehand, since afterwards
// the cursor no longer stands on it.
void TdmPlenorb::LigaCompromisso()
{
  Compromisso->OnNewRecord = [this](TDataSet* D) { CompromissoNewRecord(D); };
  Compromisso->BeforeEdit = [this](TDataSet* D) { CompromissoBeforeEdit(D); };
  Compromisso->BeforePost = [this](TDataSet* D) { CompromissoBeforePost(D); };
  Compromisso->AfterPost = [this](TDataSet* D) { CompromissoAfterPost(D); };
  Compromisso->BeforeDelete = [this](TDataSet* D) { FIdExcluido = CampoAgenda(D, "ID")->AsInteger(); };
  Compromisso->AfterDelete = [this](TDataSet* D) { CompromissoAfterDelete(D); };
}

// CompData depends on the current row of AgendaData, so it is opened after it and closed before
// it.
void TdmPlenorb::AtivaAgenda() { ActivateDataSets({Compromisso, AgendaData, CompData}); }

void TdmPlenorb::DesativaAgenda() { DeactivateDataSets({CompData, AgendaData, Compromisso}); }

void TdmPlenorb::CompromissoNewRecord(TDataSet* D)
{
  const int coligada = CurrentCodColigada();
  CampoAgenda(D, "CODCOLIGADA")->SetAsInteger(coligada);
  CampoAgenda(D, "CODSISTEMA")->SetAsString(::CodSistema);
  CampoAgenda(D, "CODUSUARIO")->SetAsString(UsuarioAtual.CodUsuario);
  // The counter's name joins company, system and user, which gives each user a separate numbering
  // in every company and system.
  CampoAgenda(D, "ID")->SetAsInteger(QXSAutoInc()->NextValue(
      QStringLiteral("GCompromisso") + QString::number(coligada) + ::CodSistema + UsuarioAtual.CodUsuario));
  // With periodicity 0 and both dates set to today, the new row describes one occurrence. Choosing
  // a repetition also requires an increment above 0, or the save is refused.
  for (const char* c :
       {"AVISAR", "AVISARUSUARIOS", "AVISARINDCOLIGADA", "TIPOAVISO", "PERIODICIDADE", "INCREMENTO", "SEMANA"})
    CampoAgenda(D, c)->SetAsInteger(0);
  CampoAgenda(D, "DIA")->SetAsInteger(1);
  CampoAgenda(D, "MES")->SetAsInteger(1);
  const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
  CampoAgenda(D, "DATAINICIAL")->SetAsDateTime(hoje);
  CampoAgenda(D, "DATAFINAL")->SetAsDateTime(hoje);
  CampoAgenda(D, "GLOBAL")->SetAsString(QStringLiteral("F"));
}

// Keeps the recurrence for the comparison in CompromissoGrava. A column that influences
// DatasAgenda must appear in both places, or changing it would leave the old occurrences standing.
void TdmPlenorb::CompromissoBeforeEdit(TDataSet* D)
{
  DadosComp->DataInicial = CampoAgenda(D, "DATAINICIAL")->AsDateTime();
  DadosComp->DataFinal = CampoAgenda(D, "DATAFINAL")->AsDateTime();
  DadosComp->Periodicidade = CampoAgenda(D, "PERIODICIDADE")->AsInteger();
  DadosComp->Incremento = CampoAgenda(D, "INCREMENTO")->AsInteger();
  DadosComp->DiasSemana = CampoAgenda(D, "DIASSEMANA")->AsString();
  DadosComp->Dia = CampoAgenda(D, "DIA")->AsInteger();
}

void TdmPlenorb::CompromissoBeforePost(TDataSet* D)
{
  if (CampoAgenda(D, "DESCRICAO")->AsString().trimmed().isEmpty())
    throw Exception(QStringLiteral("O campo 'Descrição' deve ter um valor"));
  const QDate inicial = DataCampo(D, "DATAINICIAL"), final = DataCampo(D, "DATAFINAL");
  if (!inicial.isValid())
    throw Exception(QStringLiteral("Digite uma data inicial para o compromisso!"));
  if (!final.isValid())
    throw Exception(QStringLiteral("Digite uma data final para o compromisso!"));
  if (final < inicial)
    throw Exception(QStringLiteral("Data inicial não deve ser superior a data final!"));
  if (CampoAgenda(D, "AVISARUSUARIOS")->AsInteger() == 2 && CampoAgenda(D, "ENVIARPARA")->AsString().isEmpty())
    throw Exception(QStringLiteral("Selecione os usuários a enviar!"));
  // One day is enough to prove the period is not empty, so Primeira ends the search early. This
  // catches a missing increment, no marked weekday or an unknown periodicity.
  if (DatasAgenda(inicial, final, CampoAgenda(D, "PERIODICIDADE")->AsInteger(),
                  CampoAgenda(D, "INCREMENTO")->AsInteger(), CampoAgenda(D, "DIASSEMANA")->AsString(),
                  CampoAgenda(D, "DIA")->AsInteger(), true)
          .isEmpty())
    throw Exception(QStringLiteral("Não existe agenda a incluir para o período selecionado!"));
  if (CampoAgenda(D, "DIASANTECAVISO")->AsInteger() < 0)
    throw Exception(QStringLiteral("Dias de antecedência do aviso não pode ser negativo!"));
  TField* horaFinal = CampoAgenda(D, "HORAFINAL");
  TField* horaInicial = CampoAgenda(D, "HORAINICIAL");
  // The end time is optional, but giving one makes the start time mandatory.
  if (!horaFinal->IsNull()) {
    if (horaInicial->IsNull())
      throw Exception(QStringLiteral("Hora incial é necessária!"));
    if (horaInicial->AsDateTime().time() > horaFinal->AsDateTime().time())
      throw Exception(QStringLiteral("Hora final deve ser superior a inicial!"));
  }
  // Cleared before each write so that AfterPost sees only what this save generated.
  FGerouAgenda = false;
}

void TdmPlenorb::CompromissoGrava(int Kind, const std::function<void()>& Escrita)
{
  TDatabase* db = Compromisso->Database();
  switch (TUpdateKind(Kind)) {
  case ukInsert:
    EmTransacao(db, [&] {
      Escrita();
      GravaOcorrencias();
    });
    // Set after the transaction has ended without an exception, so a failed write never claims new
    // occurrences.
    FGerouAgenda = true;
    break;
  case ukModify: {
    TDataSet* d = Compromisso;
    const bool mudou = CampoAgenda(d, "DATAINICIAL")->AsDateTime() != DadosComp->DataInicial ||
                       CampoAgenda(d, "DATAFINAL")->AsDateTime() != DadosComp->DataFinal ||
                       CampoAgenda(d, "PERIODICIDADE")->AsInteger() != DadosComp->Periodicidade ||
                       CampoAgenda(d, "INCREMENTO")->AsInteger() != DadosComp->Incremento ||
                       CampoAgenda(d, "DIASSEMANA")->AsString() != DadosComp->DiasSemana ||
                       CampoAgenda(d, "DIA")->AsInteger() != DadosComp->Dia;
    EmTransacao(db, [&] {
      Escrita();
      // Rewriting creates every occurrence with EXECUTADO 0. Leaving the rows alone when only,
      // say, the description changed preserves the marks they already have.
      if (mudou) {
        ExcluiOcorrencias();
        GravaOcorrencias();
      }
    });
    FGerouAgenda = mudou;
    break;
  }
  case ukDelete:
    EmTransacao(db, [&] {
      // The occurrences go first, while the appointment's keys can still be read. The replacement
      // exception is thrown inside the transaction, so it is rolled back and the appointment
      // stays.
      try {
        ExcluiOcorrencias();
      } catch (const Exception&) {
        throw Exception(QStringLiteral("Não foi possível excluir a agenda!"));
      }
      Escrita();
    });
    break;
  }
}

void TdmPlenorb::ExcluiOcorrencias()
{
  // The keys come from the table's current row, so this must run while that row is the appointment
  // being written.
  TDataSet* d = Compromisso;
  ExecSQLCommand(kExcluiAgenda, {CampoAgenda(d, "CODCOLIGADA")->AsInteger(), CampoAgenda(d, "CODSISTEMA")->AsString(),
                                 CampoAgenda(d, "CODUSUARIO")->AsString(), CampoAgenda(d, "ID")->AsInteger()});
}

void TdmPlenorb::GravaOcorrencias()
{
  // the rows belong to the appointment's own company, system and owner, whatever company
  // is current: an appointment is listed in every company
  TDataSet* d = Compromisso;
  const int coligada = CampoAgenda(d, "CODCOLIGADA")->AsInteger();
  const QString sistema = CampoAgenda(d, "CODSISTEMA")->AsString();
  const QString usuario = CampoAgenda(d, "CODUSUARIO")->AsString();
  const int id = CampoAgenda(d, "ID")->AsInteger();
  const QList<QDate> datas =
      DatasAgenda(DataCampo(d, "DATAINICIAL"), DataCampo(d, "DATAFINAL"), CampoAgenda(d, "PERIODICIDADE")->AsInteger(),
                  CampoAgenda(d, "INCREMENTO")->AsInteger(), CampoAgenda(d, "DIASSEMANA")->AsString(),
                  CampoAgenda(d, "DIA")->AsInteger());
  TQXSAutoInc contador;
  contador.SetDatabase(Compromisso->Database(), true);
  // Every occurrence draws its own ID from the GAGENDA counter of the appointment's company and
  // system, and is stored at midnight as not executed.
  for (const QDate& data : datas)
    ExecSQLCommand(QStringLiteral("INSERT INTO GAGENDA (CODCOLIGADA, CODSISTEMA, CODUSUARIO, COMPROMISSOID, ID, "
                                  "DATA, EXECUTADO) VALUES (:Coligada, :Sistema, :Usuario, :ComprID, :ID, :Data, "
                                  ":Executado)"),
                   {coligada, sistema, usuario, id, contador.NextValueFor(coligada, sistema, QStringLiteral("GAGENDA")),
                    QDateTime(data, QTime(0, 0)), 0});
}

void TdmPlenorb::PosicionaAgenda(int Id, bool Reabre)
{
  if (!AgendaData->Active())
    return;
  // Reopening is needed only when occurrence rows were replaced; otherwise moving to the
  // appointment is enough. CompData is then reopened to read its row for the new position.
  if (Reabre) {
    AgendaData->Close();
    AgendaData->Open();
  }
  AgendaData->Locate(QStringLiteral("COMPROMISSOID"), Id);
  if (CompData->Active()) {
    CompData->Close();
    CompData->Open();
  }
}

void TdmPlenorb::CompromissoAfterPost(TDataSet* D)
{
  // The flag is copied and cleared before the datasets are touched, so an error while reopening
  // does not leave it set.
  const bool gerou = FGerouAgenda;
  FGerouAgenda = false;
  PosicionaAgenda(CampoAgenda(D, "ID")->AsInteger(), gerou);
}

// A deletion always removes occurrences, so the list is reopened without consulting the flag.
void TdmPlenorb::CompromissoAfterDelete(TDataSet*) { PosicionaAgenda(FIdExcluido, true); }
