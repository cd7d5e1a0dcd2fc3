/*
 * Copies movement types from the current company to another one. CopiaRegistros gathers the codes
 * and hands them one at a time to CopiaTipo, which writes the header and then the companion tables
 * through TmvCopiaLinhas. Ids that differ between companies are exchanged on the way by column
 * callbacks, which look up the matching record in the target and throw when there is none.
 * CopiaTipo opens a transaction for the type unless the caller already has one. A refused type is
 * noted and the run goes on, with the refusals thrown together at the end.
 */
#include "MDParametros.h"
#include "MDdmTipoMov.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <functional>

namespace {

// The system code of the movement types' reports and events.
const char kTmvCopiaSistema[] = "T";

using TTmvCopiaTraduz = std::function<void(const QString& Coluna, QVariant& Valor)>;

// Tipo may carry the code besides the kind of record: a nature 1.102 missing in company 2 gives
// "Natureza de Operação 1.102 inexistente na coligada 2".
QString TmvCopiaFalta(const QString& Tipo, int Coligada)
{
  return QStringLiteral("%1 inexistente na coligada %2").arg(Tipo).arg(Coligada);
}

// Null, empty and blank text count as no value; a 0 does not, since its text is "0".
bool TmvCopiaVazio(const QVariant& V) { return V.isNull() || V.toString().trimmed().isEmpty(); }

// The rows of a type in one table of the source company, written into the target company;
// the column names are those the database gives for the table.
void TmvCopiaLinhas(const QString& Tabela, const QString& CodTmv, int De, int Para, const TTmvCopiaTraduz& Traduz,
                    bool Atualiza)
{
  // A bind cannot stand for a table name, so Tabela is put into the text itself and has to be a
  // name fixed in the code.
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :1 AND CODTMV = :2").arg(Tabela), {De, CodTmv});
  for (; !q->Eof(); q->Next()) {
    QStringList colunas;
    QVariantList valores;
    for (int i = 0; i < q->FieldCount(); ++i) {
      // Upper case lets the tests here and in the callbacks compare with upper-case literals,
      // whatever case the database reports.
      const QString coluna = q->Fields(i)->FieldName.toUpper();
      QVariant v = q->Fields(i)->Value();
      // The company is replaced before Traduz is considered, so a callback never sees CODCOLIGADA.
      // An empty Traduz leaves the other columns as read.
      if (coluna == u"CODCOLIGADA")
        v = Para;
      else if (Traduz)
        Traduz(coluna, v);
      colunas << coluna;
      valores << v;
    }
    // The update has no key beyond company and type, so it suits a table with one row per type; a
    // second source row would overwrite the first. CopiaTipo asks for it with TTMV alone.
    if (Atualiza) {
      QStringList sets;
      QVariantList binds;
      for (int i = 0; i < colunas.size(); ++i)
        if (colunas[i] != u"CODCOLIGADA" && colunas[i] != u"CODTMV") {
          // The numbering follows binds and not colunas, because the two key columns are skipped.
          // With three columns kept, they take :1 to :3, and the company and type appended below
          // become binds 4 and 5, which is what size() - 1 and size() give.
          sets << colunas[i] + QStringLiteral(" = :") + QString::number(binds.size() + 1);
          binds << valores[i];
        }
      binds << Para << CodTmv;
      ExecSQLCommand(QStringLiteral("UPDATE %1 SET %2 WHERE CODCOLIGADA = :%3 AND CODTMV = :%4")
                         .arg(Tabela, sets.join(QStringLiteral(", ")))
                         .arg(binds.size() - 1)
                         .arg(binds.size()),
                     binds);
    } else {
      QStringList marcas;
      for (int i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral(":") + QString::number(i + 1);
      ExecSQLCommand(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(Tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                     valores);
    }
  }
}

}  // namespace

void TdmTipoMov::CopiaRegistros(int De, int Para, bool Todos, bool Sobrescreve)
{
  if (De != CurrentCodColigada())
    throw Exception(QStringLiteral("Só poderão ser copiados registros da coligada corrente!"));
  if (ExecSQLValor(QStringLiteral("select count(*) from ttmv where codcoligada = :1"), {Para}, 0).toInt() == 0)
    throw Exception(QStringLiteral(
        "Só poderão ser copiados registros se os tipos de movimento básicos forem criados na coligada de destino!"));
  QStringList codigos;
  if (!Todos) {
    // A single copy takes the current code without the last-level test made for a full copy.
    codigos << CodigoAtual();
  } else {
    auto q = OpenSQLQuery(QStringLiteral("SELECT CODTMV FROM TTMV WHERE CODCOLIGADA = :1 ORDER BY CODTMV"), {De});
    for (; !q->Eof(); q->Next())
      if (UltimoNivel(q->Fields(0)->AsString()))
        codigos << q->Fields(0)->AsString();
  }
  // a type refused is reported; the next ones are still copied
  QStringList falhas;
  for (const QString& cod : codigos) {
    // Types committed earlier in the loop stay copied when a later one fails. EAbort has its own
    // handler ahead of Exception because it must end the whole run instead of being listed as a
    // refusal.
    try {
      CopiaTipo(cod, De, Para, Sobrescreve);
    } catch (const EAbort&) {
      throw;
    } catch (const Exception& e) {
      falhas << cod + QStringLiteral(": ") + e.Message();
    }
  }
  // An exception from here does not mean that nothing was copied: it comes after all the codes
  // were tried and lists, one per line, those that were refused.
  if (!falhas.isEmpty())
    throw Exception(falhas.join(u'\n'));
}

void TdmTipoMov::CopiaTipo(const QString& CodTmv, int De, int Para, bool Sobrescreve)
{
  // Decides whether to go on and how the header is written: an existing header is updated in
  // place, a missing one is inserted. An existing type without Sobrescreve is passed over with no
  // error.
  const bool existe = ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM TTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2"),
                                   {Para, CodTmv}, 0)
                          .toInt() > 0;
  if (existe && !Sobrescreve)
    return;
  TDatabase* db = Banco();
  // Only a transaction started here is committed or rolled back here; under a caller's
  // transaction, the caller has to end it.
  const bool propria = !db->InTransaction();
  // The id belongs to one company, so CODNAT is the bridge: source id to code, then code to target
  // id. If id 57 has code 1.102 in the source, the result is the id that 1.102 has in the target.
  // A code absent there ends the copy of the type.
  const auto natureza = [&](QVariant& Valor) {
    if (TmvCopiaVazio(Valor))
      return;
    const QString codnat =
        ExecSQLValor(QStringLiteral("SELECT CODNAT FROM DNATUREZA WHERE CODCOLIGADA = :1 AND IDNAT = :2"), {De, Valor},
                     QString())
            .toString();
    if (codnat.isEmpty())
      return;
    const int id = ExecSQLValor(QStringLiteral("SELECT IDNAT FROM DNATUREZA WHERE CODCOLIGADA = :1 AND CODNAT = :2"),
                                {Para, codnat}, -1)
                       .toInt();
    if (id == -1)
      throw Exception(TmvCopiaFalta(QStringLiteral("Natureza de Operação ") + codnat, Para));
    Valor = id;
  };
  // A positive company becomes the target whichever it was, while 0 and empty stay. Copying from 1
  // to 2 turns 1 into 2 and leaves 0 as 0.
  const auto coligada = [&](QVariant& Valor) {
    if (!TmvCopiaVazio(Valor) && Valor.toInt() > 0)
      Valor = Para;
  };
  if (propria)
    db->StartTransaction();
  try {
    if (existe) {
      // the target's companion rows go; the source's are written anew
      for (const char* t :
           {"TITMTMV", "TTMVEXT", "TTRBTMV", "TTMVSERIE", "TUSRTMV", "TSTATUSLOTEPRDTMV", "TTMVTIPODOC"})
        ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND CODTMV = :2").arg(QLatin1String(t)),
                       {Para, CodTmv});
    }
    // header: every column, empty ones included, with the company-bound ones translated
    QHash<QString, QVariant> relCol;
    {
      // The callback sees one column at a time, but a report id can only be looked up with the
      // company it belongs to, so the three report companies are read beforehand. The inner block
      // releases the query before the writing starts.
      auto h = OpenSQLQuery(QStringLiteral("SELECT CODCOLRELDUP, CODCOLRELFAT, CODCOLRELMOV FROM TTMV WHERE "
                                           "CODCOLIGADA = :1 AND CODTMV = :2"),
                            {De, CodTmv});
      if (!h->Eof())
        for (const char* c : {"CODCOLRELDUP", "CODCOLRELFAT", "CODCOLRELMOV"})
          relCol.insert(QLatin1String(c), h->FieldByName(QLatin1String(c))->Value());
    }
    TmvCopiaLinhas(
        QStringLiteral("TTMV"), CodTmv, De, Para,
        [&](const QString& Coluna, QVariant& Valor) {
          if (Coluna == u"CODCOLCFOEMISSAO" || Coluna == u"CODCOLCFODESTIN" || Coluna == u"CODCOLCXA") {
            coligada(Valor);
          } else if (Coluna == u"IDRELATDUP" || Coluna == u"IDRELATFAT" || Coluna == u"IDRELATMOV") {
            if (TmvCopiaVazio(Valor))
              return;
            const QString tipo = Coluna == u"IDRELATDUP"   ? QStringLiteral("Relatório Tipo Duplicata")
                                 : Coluna == u"IDRELATFAT" ? QStringLiteral("Relatório Tipo Fatura")
                                                           : QStringLiteral("Relatório do Movimento");
            // The report is matched by CODRELATORIO, in the target company or in company 0. mid(7)
            // drops "IDRELAT", so IDRELATDUP leaves DUP and the key becomes CODCOLRELDUP. Without
            // the RRELAT table id stays -1, and a type that names a report is refused.
            int id = -1;
            if (ExisteTabela(db, QStringLiteral("RRELAT")))
              id = ExecSQLValor(QStringLiteral("select ID from RRELAT where CODAPLIC = :1 and (CODCOLIGADA = :2 or "
                                               "CODCOLIGADA = 0) and CODRELATORIO = (select CODRELATORIO from RRELAT "
                                               "where CODCOLIGADA = :3 and ID = :4)"),
                                {QLatin1String(kTmvCopiaSistema), Para,
                                 relCol.value(QStringLiteral("CODCOLREL") + Coluna.mid(7)), Valor},
                                -1)
                       .toInt();
            if (id < 1)
              throw Exception(TmvCopiaFalta(tipo, Para));
            Valor = id;
          } else if (Coluna == u"CODEVENTO") {
            if (TmvCopiaVazio(Valor))
              return;
            // NUMEVENTO is what the events of the two companies have in common; the CODEVENTO
            // found under it in the target replaces the source's.
            const int ev =
                ExecSQLValor(QStringLiteral("select CODEVENTO from TEVENTOSCONT where CODAPLIC = :1 and CODCOLIGADA = "
                                            ":2 and NUMEVENTO = (select NUMEVENTO from TEVENTOSCONT where CODCOLIGADA "
                                            "= :3 and CODEVENTO = :4)"),
                             {QLatin1String(kTmvCopiaSistema), Para, De, Valor}, -1)
                    .toInt();
            if (ev < 1)
              throw Exception(TmvCopiaFalta(QStringLiteral("Evento Contábil"), Para));
            Valor = ev;
          } else if (Coluna == u"IDNAT" || Coluna == u"IDNAT2") {
            natureza(Valor);
          }
        },
        existe);
    TmvCopiaLinhas(
        QStringLiteral("TITMTMV"), CodTmv, De, Para,
        [&](const QString& Coluna, QVariant& Valor) {
          if (Coluna == u"CODCOLCFOCT")
            coligada(Valor);
        },
        false);
    TmvCopiaLinhas(
        QStringLiteral("TTMVEXT"), CodTmv, De, Para,
        [&](const QString& Coluna, QVariant& Valor) {
          if (Coluna == u"IDNATFORAESTADO" || Coluna == u"IDNATFORAESTADO2")
            natureza(Valor);
        },
        false);
    // With nullptr for Traduz, only CODCOLIGADA changes in these rows.
    for (const char* t : {"TTMVSERIE", "TTRBTMV", "TUSRTMV"})
      TmvCopiaLinhas(QLatin1String(t), CodTmv, De, Para, nullptr, false);
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria)
      db->Rollback();
    // Rethrown so that CopiaRegistros can list the reason next to the code.
    throw;
  }
}
