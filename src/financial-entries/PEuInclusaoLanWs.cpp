/*
 * Turns an XML request into one financial entry and answers with a text. The elements found are
 * converted by the type given in a table and handed to TInsLan as a list of column names with a
 * parallel list of values; its InsereComValores and Grava must run in that order. The request is
 * parsed and converted before a transaction or savepoint opens, so a malformed one touches no
 * data. An Exception raised on the way becomes the refusal text instead of reaching the caller.
 */
#include "PEuInclusaoLanWs.h"
#include "PEuInsLan.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "interop/HostedObjects.h"
#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtXml/QDomDocument>

namespace {

const QString kArquivoRetorno = QStringLiteral("retfinlaninc.xml");

enum TTipoWs { twTexto, twInteiro, twData, twValor };

// The request's elements and the entry's columns they fill.
const struct {
  // Matched with case, as XML names are: "dataemissao" would not be found, and an element not
  // listed here is ignored without an error.
  const char* Elemento;
  const char* Campo;
  TTipoWs Tipo;
} kCampos[] = {{"pagrec", "PAGREC", twInteiro},
               {"CODFILIAL", "CODFILIAL", twInteiro},
               {"CODCFO", "CODCFO", twTexto},
               {"CODCOLCFO", "CODCOLCFO", twInteiro},
               {"CODTDO", "CODTDO", twTexto},
               {"NUMERODOCUMENTO", "NUMERODOCUMENTO", twTexto},
               {"VALORORIGINAL", "VALORORIGINAL", twValor},
               {"Dataemissao", "DATAEMISSAO", twData},
               {"Datavencimento", "DATAVENCIMENTO", twData},
               {"CODMOEVALORORIGINAL", "CODMOEVALORORIGINAL", twTexto},
               {"Historico", "HISTORICO", twTexto},
               {"CLASSIFICACAO", "CLASSIFICACAO", twInteiro},
               {"TIPOCONTABILLAN", "TIPOCONTABILLAN", twInteiro},
               {"NFOUDUP", "NFOUDUP", twInteiro}};

// A blank text gives a null QVariant, which the caller takes as "not given"; a text that does not
// convert raises, naming the element.
QVariant ValorWs(const QString& Texto, TTipoWs Tipo, const char* Elemento)
{
  const QString t = Texto.trimmed();
  if (t.isEmpty())
    return QVariant();
  bool ok = true;
  QVariant v;
  switch (Tipo) {
  // Returned as received, with its outer spaces; only the blank test uses the trimmed copy.
  case twTexto: return Texto;
  case twInteiro: v = t.toInt(&ok); break;
  case twValor: {
    // a point, or the system's decimal separator without thousands
    QString n = t;
    // "1.234,56" goes on as "1234,56", while "1234.56", having no comma, keeps its point.
    if (n.contains(u','))
      n.remove(u'.');
    Currency c;
    ok = Currency::TryParse(n, c);
    v = c.ToDouble();
    break;
  }
  case twData: {
    // Only the first ten characters count here, so "2024-03-05T10:30:00" gives 2024-03-05 and the
    // time is dropped. The dd/MM/yyyy form below must match the whole text.
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
      d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    ok = d.isValid();
    v = QDateTime(d, QTime(0, 0));
    break;
  }
  }
  if (!ok)
    throw Exception(QStringLiteral("Valor inválido em \"%1\": \"%2\".").arg(QString::fromLatin1(Elemento), Texto));
  return v;
}

}  // namespace

QString IncluiLancamentoWs(const QString& Requisicao)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const bool propria = !db->InTransaction();
  // inside a caller's transaction the entry undoes its own rows on a refusal
  bool marca = false;
  try {
    QDomDocument doc;
    QString erro;
    if (!doc.setContent(Requisicao, &erro))
      throw Exception(QStringLiteral("Requisição de lançamento inválida: %1").arg(erro));
    const QDomElement raiz = doc.documentElement();
    const QDomElement lan = raiz.firstChildElement(QStringLiteral("FLAN"));
    if (raiz.tagName() != u"NewDataSet" || lan.isNull())
      throw Exception(QStringLiteral("Requisição de lançamento inválida: \"%1\".").arg(raiz.tagName()));
    const QString coligada = lan.firstChildElement(QStringLiteral("CodColigada")).text().trimmed();
    if (!coligada.isEmpty() && coligada.toInt() != CodColigadaAtual())
      throw Exception(QStringLiteral("A coligada %1 da requisição não é a coligada corrente (%2).")
                          .arg(coligada)
                          .arg(CodColigadaAtual()));
    QStringList campos;
    QVariantList valores;
    for (const auto& c : kCampos) {
      const QDomElement e = lan.firstChildElement(QString::fromLatin1(c.Elemento));
      if (e.isNull())
        continue;
      const QVariant v = ValorWs(e.text(), c.Tipo, c.Elemento);
      // An empty element counts as an absent one: its column is left out of both lists, which
      // keeps names and values paired by position.
      if (v.isNull())
        continue;
      campos << QString::fromLatin1(c.Campo);
      valores << v;
    }
    if (propria)
      db->StartTransaction();
    else {
      db->Execute(QStringLiteral("SAVEPOINT QXINCLUILANWS"), {});
      // Set only once the savepoint exists, so the handler below does not go back to one that was
      // never made.
      marca = true;
    }
    TInsLan ins;
    ins.InsereComValores(campos.join(u';'), valores);
    ins.Grava();
    if (ins.IdLan <= 0)
      throw Exception(QStringLiteral("O lançamento não foi incluído."));
    if (propria)
      db->Commit();
    else
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXINCLUILANWS"), {});
    return QStringLiteral("1;") + QString::number(ins.IdLan);
  } catch (const Exception& e) {
    // A failure before StartTransaction, such as a malformed request, leaves nothing to roll back.
    if (propria && db->InTransaction())
      db->Rollback();
    else if (marca && db->InTransaction()) {
      db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXINCLUILANWS"), {});
      // Going back to a savepoint leaves it defined, so it is released too and the caller's
      // transaction continues without it.
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXINCLUILANWS"), {});
    }
    return QStringLiteral("Lançamento não incluído: ") + e.Message();
  }
}

int IdLanInclusaoWs(const QString& Resultado)
{
  // The whole text must match: "1;57" gives 57, and a refusal, which starts with words, gives 0.
  static const QRegularExpression sucesso(QStringLiteral("^1;(\\d+)$"));
  const QRegularExpressionMatch m = sucesso.match(Resultado.trimmed());
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void RegistraInclusaoLanWs()
{
  RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmFinInclusao"),
                        [](const THostedCall& C) {
                          WriteHostedResult(kArquivoRetorno, IncluiLancamentoWs(C.Params));
                          return QVariant();
                        });
}
