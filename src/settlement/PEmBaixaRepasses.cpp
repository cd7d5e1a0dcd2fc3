// Splitting the transfer entries touched by a settlement: the sources still open move to a
// new transfer entry, the old one keeps what was already transferred.
#include "PEmBaixa.h"
#include "PEuBaixaCampos.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"

namespace bc = BaixaCampos;

namespace {

// Writes the column through its read-only flag and puts the flag back.
void AtribuiProtegido(TDataSet* D, const char* Nome, const QVariant& Valor)
{
  TField* f = bc::Campo(D, Nome);
  const bool leitura = f->ReadOnly;
  f->ReadOnly = false;
  try {
    f->SetValue(Valor);
  } catch (...) {
    // The flag goes back before the rethrow, so a value the field refuses does not leave the
    // column open to writing.
    f->ReadOnly = leitura;
    throw;
  }
  f->ReadOnly = leitura;
}

// A live, cached and empty view of FREPASSE: the false condition fetches no row but brings the
// columns, so rows can be appended and wait in memory until ApplyUpdates.
std::unique_ptr<TQXSQuery> BufferRepasses()
{
  auto q = std::make_unique<TQXSQuery>();
  q->DatabaseName = DefaultDatabaseName;
  q->RequestLive = true;
  q->UpdateMode = upWhereKeyOnly;
  q->SetCachedUpdates(true);
  PrepareSQLDataSet(q.get(), QStringLiteral("SELECT * FROM FREPASSE WHERE 0 = 1"), {});
  q->Open();
  return q;
}

}  // namespace

// Each identifier in Repasses is handled in its own transaction unless one is already open, so
// when a later one fails the earlier ones stay committed. An empty list changes nothing.
void TfPEmBaixa::RegeraRepasses()
{
  if (Repasses.isEmpty())
    return;
  try {
    const int coligada = CodColigadaAtual();
    const auto novos = BufferRepasses();
    for (const QString& texto : Repasses) {
      const int idRepasse = texto.toInt();
      TDatabase* db = nullptr;
      bool propria = false;
      try {
        const auto fontes =
            OpenSQLQuery(QStringLiteral(
                             "SELECT * FROM FREPASSE WHERE CODCOLIGADA = :1 AND IDLANREPASSE = :IDLANREPASSE"),
                         {coligada, idRepasse});
        AbreLancamento(coligada, idRepasse);
        if (qLan->IsEmpty())
          throw Exception(QStringLiteral("Lançamento ref. \"%1\" não encontrado.").arg(idRepasse));
        PreparaReproducao(false, false, true);
        // The copy has to be taken while qLan still stands on the old entry, because Append moves
        // it to a new record.
        CopiaLancamentoAtual();
        qLan->Append();
        ReproduzLancamentos(false, false);
        FBaixa->PreparaLancamentoRepasse();
        const int idNovo = bc::Inteiro(qLan, "IDLAN");
        QList<int> movidos;
        for (; !fontes->Eof(); fontes->Next()) {
          const int idFonte = bc::Inteiro(fontes.get(), "IDLAN");
          const auto fonte =
              OpenSQLQuery(QStringLiteral("SELECT IDLAN, DATABAIXA, DATAVENCIMENTO, VALORORIGINAL FROM FLAN WHERE "
                                          "CODCOLIGADA = :1 AND STATUSLAN = :2 AND IDLAN = :IDLAN"),
                           {coligada, 0, idFonte});
          // A source whose STATUSLAN is no longer 0 brings no row here, and its FREPASSE row goes
          // on pointing at the old entry.
          if (fonte->IsEmpty())
            continue;
          novos->Append();
          for (const char* c : {"CODCOLIGADA", "IDLAN", "PERCENTUAL", "POLITICAREPEMDIA", "POLITICAREPATRASO"})
            bc::Campo(novos.get(), c)->SetValue(bc::Campo(fontes.get(), c)->Value());
          bc::Campo(novos.get(), "IDLANREPASSE")->SetAsInteger(idNovo);
          novos->Post();
          movidos << idFonte;
          const QDate d = FBaixa->DataVencimentoRepasse(fontes.get(), bc::Data(fonte.get(), "DATABAIXA"),
                                                        bc::Data(fonte.get(), "DATAVENCIMENTO"));
          // The due date only moves forward. With 10 March on the new entry, sources giving 5
          // March and 20 March leave it at 20 March; an invalid date is passed over.
          if (d.isValid() && d > bc::Data(qLan, "DATAVENCIMENTO"))
            AtribuiProtegido(qLan, "DATAVENCIMENTO", d.startOfDay());
          // Each share is rounded to two places before it is added: 250.00 with PERCENTUAL 12 adds
          // 30.00 to what the new entry already holds.
          const Currency parte = ArredondaValor(bc::Valor(fonte.get(), "VALORORIGINAL") *
                                                    bc::Valor(fontes.get(), "PERCENTUAL") / Currency(100),
                                                2, false);
          AtribuiProtegido(qLan, "VALORORIGINAL", (bc::Valor(qLan, "VALORORIGINAL") + parte).ToDouble());
        }
        ResolveDatabase(db);
        // Only a transaction begun here is committed or rolled back here; one opened by the caller
        // stays in the caller's hands.
        propria = !db->InTransaction();
        if (propria)
          db->StartTransaction();
        if (!movidos.isEmpty()) {
          qLan->Post();
          // the old rows leave in the same transaction as the new ones arrive
          for (int idFonte : movidos)
            ExecSQLCommand(QStringLiteral(
                               "DELETE FROM FREPASSE WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND IDLANREPASSE = :3"),
                           {coligada, idFonte, idRepasse});
          GravaLancamentos(false);
          novos->ApplyUpdates();
        } else
          qLan->Cancel();
        // qLan turns from the new entry to the old one, which is set to VALORREPASSE only while
        // its STATUSLAN is 0. This runs even when no source was moved.
        AbreLancamento(coligada, idRepasse);
        if (!qLan->IsEmpty() && bc::Inteiro(qLan, "STATUSLAN") == 0) {
          qLan->Edit();
          AtribuiProtegido(qLan, "VALORORIGINAL", bc::Campo(qLan, "VALORREPASSE")->Value());
          AtribuiProtegido(qLan, "BAIXAAUTORIZADA", 2);
          qLan->Post();
          GravaLancamentos(true);
        }
        if (propria)
          db->Commit();
        // The cache is cleared only after the commit, since a commit that fails still has to find
        // the rows pending to cancel them.
        novos->CommitUpdates();
      } catch (...) {
        if (bc::EmEdicao(qLan))
          qLan->Cancel();
        CancelaAtualizacoes();
        novos->CancelUpdates();
        if (propria && db->InTransaction())
          db->Rollback();
        throw;
      }
    }
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro na atualização do repasse. (%1)").arg(e.Message()));
  }
}
