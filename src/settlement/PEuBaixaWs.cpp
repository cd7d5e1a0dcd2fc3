/*
 * Reads an XML settlement request, checks and converts it completely, and only then opens the
 * transaction and settles the entries one by one through TBxLan. Parsing and settling share one
 * try block, so a malformed request and a refused entry end the same way, as message text returned
 * to the caller. The hosted handler at the end passes its parameters in and writes that text to
 * the result file.
 */
#include "PEuBaixaWs.h"
#include "PEuBxLan.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "interop/HostedObjects.h"
#include <QtXml/QDomDocument>

namespace {

const QString kWsArquivoRetorno = QStringLiteral("retfinlanbaixa.xml");

struct TPagamentoWs {
  QList<int> IdLans;
  int CodColCxa = 0;
  QString CodCxa;
  Currency Valor;
};

QDomElement WsFilho(const QDomElement& Pai, const char* Nome)
{
  // firstChildElement gives a null element when the name is absent, and its text is empty, so a
  // missing element and an empty one look the same to the readers below.
  return Pai.firstChildElement(QString::fromLatin1(Nome));
}

QString WsTexto(const QDomElement& Pai, const char* Nome) { return WsFilho(Pai, Nome).text().trimmed(); }

int WsInteiro(const QString& Texto, const char* Elemento)
{
  bool ok = false;
  const int v = Texto.toInt(&ok);
  if (!ok)
    throw Exception(QStringLiteral("Valor inválido em \"%1\": \"%2\".").arg(QString::fromLatin1(Elemento), Texto));
  return v;
}

// An amount written with the system's decimal separator (or a point).
Currency WsValor(const QString& Texto)
{
  if (Texto.isEmpty())
    return Currency();
  QString t = Texto;
  // With a comma present the points are taken as thousands marks: "1.234,56" becomes "1234,56".
  // Without one, "1234.56" keeps its point.
  if (t.contains(u','))
    t.remove(u'.');
  Currency v;
  if (!Currency::TryParse(t, v) || v < Currency())
    throw Exception(QStringLiteral("Valor inválido em \"Valor\": \"%1\".").arg(Texto));
  return v;
}

QDate WsData(const QString& Texto)
{
  QDate d = QDate::fromString(Texto, QStringLiteral("dd/MM/yyyy"));
  // left(10) drops a time part, so "2024-03-05T00:00:00" is read as 5 March 2024.
  if (!d.isValid())
    d = QDate::fromString(Texto.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid())
    throw Exception(QStringLiteral("Data da baixa inválida: \"%1\".").arg(Texto));
  return d;
}

}  // namespace

QString BaixaLancamentosWs(const QString& Requisicao)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // A transaction that is already open belongs to the caller: it is neither committed nor rolled
  // back here, so that caller must look at the returned text to decide.
  const bool propria = !db->InTransaction();
  try {
    QDomDocument doc;
    QString erro;
    if (!doc.setContent(Requisicao, &erro))
      throw Exception(QStringLiteral("Requisição de baixa inválida: %1").arg(erro));
    const QDomElement raiz = doc.documentElement();
    if (raiz.tagName() != u"FinLanBaixaTBCParamsProc")
      throw Exception(QStringLiteral("Requisição de baixa inválida: \"%1\".").arg(raiz.tagName()));
    const QString coligada = WsTexto(raiz, "CodColigada");
    // The comparison applies only when CodColigada is given; an empty one is accepted as the
    // current coligada.
    if (!coligada.isEmpty() && WsInteiro(coligada, "CodColigada") != CodColigadaAtual())
      throw Exception(QStringLiteral("A coligada %1 da requisição não é a coligada corrente (%2).")
                          .arg(coligada)
                          .arg(CodColigadaAtual()));
    const QDate data = WsData(WsTexto(raiz, "DataBaixa"));
    const QString historico = WsFilho(raiz, "HistoricoBaixa").text();
    QList<TPagamentoWs> pagamentos;
    const QDomElement lista = WsFilho(raiz, "Pagamentos");
    for (QDomElement p = lista.firstChildElement(QStringLiteral("FinPagamentoBaixaTBCParamsProc")); !p.isNull();
         p = p.nextSiblingElement(QStringLiteral("FinPagamentoBaixaTBCParamsProc"))) {
      TPagamentoWs pg;
      const QDomElement ids = WsFilho(p, "ListIdLan");
      for (QDomElement i = ids.firstChildElement(QStringLiteral("int")); !i.isNull();
           i = i.nextSiblingElement(QStringLiteral("int")))
        pg.IdLans << WsInteiro(i.text().trimmed(), "ListIdLan");
      const QDomElement meio = WsFilho(p, "MeioPagamento");
      const QString colCxa = WsTexto(meio, "CodColCxa");
      pg.CodColCxa = colCxa.isEmpty() ? 0 : WsInteiro(colCxa, "CodColCxa");
      pg.CodCxa = WsTexto(meio, "CodCxa");
      pg.Valor = WsValor(WsTexto(meio, "Valor"));
      pagamentos << pg;
    }
    if (pagamentos.isEmpty() || pagamentos.first().IdLans.isEmpty())
      throw Exception(QStringLiteral("Nenhum lançamento informado para a baixa."));

    // the whole request is settled, or nothing
    if (propria)
      db->StartTransaction();
    for (const TPagamentoWs& pg : pagamentos)
      for (int idLan : pg.IdLans) {
        TBxLan bx;
        bx.SetDataBaixa(data);
        // The cash account is set as a pair and only when CodCxa is given; a CodColCxa sent alone
        // is ignored.
        if (!pg.CodCxa.isEmpty()) {
          bx.SetCodColCxa(pg.CodColCxa);
          bx.SetCodCxa(pg.CodCxa);
        }
        // the payment's amount is one entry's only when it pays one entry
        if (pg.IdLans.size() == 1)
          bx.SetValorBaixa(pg.Valor);
        bx.Dados()->Historico = historico;
        bx.Baixar(idLan);
      }
    if (propria)
      db->Commit();
    return QStringLiteral("1");
  } catch (const Exception& e) {
    // The failure may come from parsing, before StartTransaction ran, and then there is nothing to
    // roll back.
    if (propria && db->InTransaction())
      db->Rollback();
    return e.Message();
  }
}

void RegistraBaixaWs()
{
  RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QStringLiteral("Trivax.Ws.frmFin"), [](const THostedCall& C) {
    WriteHostedResult(kWsArquivoRetorno, BaixaLancamentosWs(C.Params));
    return QVariant();
  });
}
