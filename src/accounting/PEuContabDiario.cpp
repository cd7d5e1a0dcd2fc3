// Journals and journal sequences of financial entries, settlements and cash movements
// (Portuguese edition).
#include "PEDadosApp.h"
#include "PEuContab.h"
#include "MDDiarioPTG.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"

// Finds the journal code and the journal sequence for financial entries and cash movements, and
// checks whether a set of entries may share one sequence. Both lookups go through two replaceable
// function objects, which start out pointing at the TDiarioPTG wrappers below. A caller asks for
// the journal first and then passes its code to the sequence method. Each of these methods applies
// its own test to the record and leaves its output untouched when the record does not qualify; for
// one that does, an empty answer becomes an exception.
std::function<QString(int, int, const QVariant&, const QString&)> ObtemDiarioPTG = DiarioPTGPadrao;
// Callers test this function before calling it and treat an empty one like an empty sequence,
// which ends in their exception. The reversal batches draw their sequences through it too.
std::function<QString(int, const QString&, int, const QString&, const QString&, int, const QDate&)>
    GeraSequencialDiarioPTG = SequencialDiarioPTGPadrao;

QString DiarioPTGPadrao(int CodColigada, int CodEvento, const QVariant& CodColCxa, const QString& Codigo)
{
  TDiarioPTG diario;
  QString codigo;
  // A null cash company becomes 0 through toInt before the lookup.
  diario.ObtemDiario(CodColigada, CodEvento, codigo, CodColCxa.toInt(), Codigo);
  return codigo;
}

QString SequencialDiarioPTGPadrao(int CodColigada, const QString& CodDiario, int IdProcesso, const QString& Processo,
                                  const QString& CodSistema, int CodFilial, const QDate& Data)
{
  TDiarioPTG diario;
  QString sequencial;
  // The output string is the third argument here, between the journal and the process number.
  diario.GeraSequencial(CodColigada, CodDiario, sequencial, IdProcesso, Processo, CodSistema, CodFilial, Data);
  return sequencial;
}

namespace {

// A missing column and a null one both give an invalid QVariant, so toInt yields 0 and toString an
// empty text; callers cannot tell these from a stored 0 or blank.
QVariant DiarioCampo(TDataSet* D, const char* Campo)
{
  TField* f = D->FindField(QString::fromLatin1(Campo));
  return f && !f->IsNull() ? f->Value() : QVariant();
}

int DiarioInteiro(TDataSet* D, const char* Campo) { return DiarioCampo(D, Campo).toInt(); }

// The accounting-date option of an entry's settlement.
int DiarioOpcaoBaixa(TDataSet* Lancamento)
{
  // PAGREC 2 reads one parameter; any other value, null included, reads the other.
  return DiarioInteiro(Lancamento, "PAGREC") == 2 ? ParametrosPecuno()->DataContabBx
                                                  : ParametrosPecuno()->DataContabBxRec;
}

// The date an option gives an entry for the comparison; none for options whose date is
// not a column of the entry.
QDate DiarioDataReferencia(TDataSet* Lancamento, int Opcao)
{
  // The invalid date is what switches off the date comparison in Confere.
  if (Opcao == 1 || Opcao == 2 || Opcao == 6 || Opcao == 13)
    return QDate();
  return DataContabilizacaoLan(Lancamento, Opcao, 3, QDate());
}

}  // namespace

TPEDiarioPTG::TPEDiarioPTG()
{
  const QString pais =
      ExecSQLValor(QStringLiteral("SELECT PAIS FROM GPARAMS (NOLOCK) "), {}, QString()).toString().trimmed();
  // For another country the company parameter is not read and FPorFilial keeps its initial value.
  if (pais == u"PTG")
    FPorFilial = ExecSQLValor(QStringLiteral("SELECT INTEIRO FROM CPARAM WHERE CODCOLIGADA = :1 AND ID = 106"),
                              {PEDadosApp()->GetCodColigada()}, 0)
                     .toInt() != 0;
}

// Shared gate of the two entry methods. An entry with TIPOCONTABILLAN 2 is refused on inclusion
// but accepted on settlement, provided its STATUSLAN is 1 or 3 and neither parameter-driven
// exclusion below applies.
bool TPEDiarioPTG::DiarioAplicavel(TDataSet* Lancamento, int Operacao)
{
  const int tipo = DiarioInteiro(Lancamento, "TIPOCONTABILLAN");
  if (Operacao == opInclusaoLan)
    return tipo == 1;
  if (Operacao != opBaixaLan)
    return false;
  if (ParametrosPecuno()->TipoContabilizDevol == 1 && DiarioInteiro(Lancamento, "IDDEVOLUCAO") != 0)
    return false;
  const int status = DiarioInteiro(Lancamento, "STATUSLAN");
  if (status != 1 && status != 3)
    return false;
  if (ParametrosPecuno()->NaoContBxZero &&
      Lancamento->FieldByName(QStringLiteral("VALORBAIXADO"))->AsCurrency() == Currency())
    return false;
  return tipo == 1 || tipo == 2;
}

void TPEDiarioPTG::GeraDiarioLan(TDataSet* Lancamento, int Operacao, QString& Diario, int CodEvento)
{
  if (!DiarioAplicavel(Lancamento, Operacao))
    return;
  const int idLan = DiarioInteiro(Lancamento, "IDLAN");
  // Tested after the gate, so an entry that needs no journal may come without an event.
  if (CodEvento == 0)
    throw Exception(QStringLiteral("Não foi possível gerar o diário para o lançamento: %1").arg(idLan) + u'\r' +
                    QStringLiteral("O evento contábil não está preenchido."));
  Diario = ObtemDiarioPTG
               ? ObtemDiarioPTG(DiarioInteiro(Lancamento, "CODCOLIGADA"), CodEvento,
                                DiarioCampo(Lancamento, "CODCOLCXA"), DiarioCampo(Lancamento, "CODCXA").toString())
               : QString();
  if (Diario.isEmpty())
    throw Exception(QStringLiteral("Não foi possível gerar o diário para o lançamento: %1").arg(idLan));
}

// Diario is used as given and not looked up here, so GeraDiarioLan has to run first for the same
// entry and operation.
void TPEDiarioPTG::GeraSeqDiarioLan(TDataSet* Lancamento, int Operacao, QString& Sequencial, const QDate& Data,
                                    const QString& Diario)
{
  if (!DiarioAplicavel(Lancamento, Operacao))
    return;
  const int idLan = DiarioInteiro(Lancamento, "IDLAN");
  const QString processo = Operacao == opBaixaLan ? QStringLiteral("Contabilização da Baixa de lançamentos financeiros")
                                                  : QStringLiteral("Contabilização de lançamentos financeiros");
  Sequencial = GeraSequencialDiarioPTG
                   ? GeraSequencialDiarioPTG(DiarioInteiro(Lancamento, "CODCOLIGADA"), Diario, idLan, processo,
                                             QStringLiteral("F"), DiarioInteiro(Lancamento, "CODFILIAL"), Data)
                   : QString();
  if (Sequencial.isEmpty())
    throw Exception(QStringLiteral("Não foi possível gerar seqüencial de diário para o lançamento: %1").arg(idLan));
}

void TPEDiarioPTG::GeraDiarioExtrato(TDataSet* Extrato, int CodEvento, QString& Diario)
{
  // A null CONTABIL reads as 0, so the movement is skipped without an error.
  if (DiarioInteiro(Extrato, "CONTABIL") != 1)
    return;
  Diario = ObtemDiarioPTG ? ObtemDiarioPTG(DiarioInteiro(Extrato, "CODCOLIGADA"), CodEvento,
                                           DiarioCampo(Extrato, "CODCOLCXA"), DiarioCampo(Extrato, "CODCXA").toString())
                          : QString();
  if (Diario.isEmpty())
    throw Exception(
        QStringLiteral("Não foi possível gerar o diário para o extrato: %1").arg(DiarioInteiro(Extrato, "IDXCX")));
}

void TPEDiarioPTG::GeraSeqDiarioExtrato(TDataSet* Extrato, const QString& Diario, QString& Sequencial,
                                        const QDate& Data)
{
  // Same test as in GeraDiarioExtrato, so both methods agree on which movements carry a journal.
  if (DiarioInteiro(Extrato, "CONTABIL") != 1)
    return;
  const int idXCx = DiarioInteiro(Extrato, "IDXCX");
  Sequencial = GeraSequencialDiarioPTG
                   ? GeraSequencialDiarioPTG(DiarioInteiro(Extrato, "CODCOLIGADA"), Diario, idXCx,
                                             QStringLiteral("Contabilização do Extrato"), QStringLiteral("F"),
                                             DiarioInteiro(Extrato, "CODFILIAL"), Data)
                   : QString();
  if (Sequencial.isEmpty())
    throw Exception(QStringLiteral("Não foi possível gerar seqüencial de diário para o extrato: %1").arg(idXCx));
}

void TPEDiarioPTG::ConfereSequencialUnico(TDataSet* Lancamentos) { Confere(Lancamentos, nullptr); }

void TPEDiarioPTG::ConfereSequencialUnicoLista(TDataSet* Lancamentos, const QStringList& IdLans)
{
  Confere(Lancamentos, &IdLans);
}

// Compares the visited rows with the first one and throws at the first difference, so a single
// entry passes. The visit moves the dataset's cursor, which is put back on both the normal and the
// failing way out.
void TPEDiarioPTG::Confere(TDataSet* Lancamentos, const QStringList* IdLans)
{
  if (!Lancamentos || Lancamentos->IsEmpty())
    return;
  const TBookmark marca = Lancamentos->GetBookmark();
  // Funcao reads the current row of Lancamentos, so visiting means moving the cursor. With a list,
  // an id that is not found is skipped without an error.
  auto visita = [&](auto&& Funcao) {
    if (IdLans) {
      for (const QString& id : *IdLans)
        if (Lancamentos->Locate(QStringLiteral("IDLAN"), id.trimmed().toInt()))
          Funcao();
    } else {
      for (Lancamentos->First(); !Lancamentos->Eof(); Lancamentos->Next())
        Funcao();
    }
  };
  bool primeiro = true;
  int filial = 0, opcao = 0;
  QDate data;
  try {
    visita([&] {
      if (primeiro) {
        primeiro = false;
        filial = FPorFilial ? DiarioInteiro(Lancamentos, "CODFILIAL") : 0;
        // The option comes from the first row and is applied to the later rows as well, so all
        // dates compared follow the same option.
        opcao = DiarioOpcaoBaixa(Lancamentos);
        data = DiarioDataReferencia(Lancamentos, opcao);
        return;
      }
      // The first row gave neither a branch nor a date to hold the others to, so they pass.
      if (filial == 0 && !data.isValid())
        return;
      if (FPorFilial && DiarioInteiro(Lancamentos, "CODFILIAL") != filial)
        throw Exception(
            QStringLiteral("Não é possível gerar seqüencial único, pois existem lançamentos em filiais diferentes."));
      // An invalid date differs from a valid one, so a later row that lacks the date is refused
      // too.
      if (data.isValid() && DiarioDataReferencia(Lancamentos, opcao) != data)
        throw Exception(QStringLiteral(
            "Não é possível gerar seqüencial único, pois existem lançamentos com datas de contabilização diferentes."));
    });
  } catch (...) {
    // A bookmark that is no longer valid is left alone, and the original exception goes on to the
    // caller.
    if (Lancamentos->BookmarkValid(marca))
      Lancamentos->GotoBookmark(marca);
    throw;
  }
  if (Lancamentos->BookmarkValid(marca))
    Lancamentos->GotoBookmark(marca);
}
