#include "MDGeradorDocumentos.h"
#include "QXReportSystem.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeradorNativo.h"
#include "MDServicosCobranca.h"
#include "db/TDataSet.h"
#include "db/TField.h"

const QString LayoutNotaMovimento = QStringLiteral("QXNOTA");
const QString LayoutFaturaMovimento = QStringLiteral("QXFATURA");
const QString LayoutDuplicataMovimento = QStringLiteral("QXDUPLICATA");
const QString LayoutBoletoMovimento = QStringLiteral("QXBOLETO");

namespace {

QString TextoDoc(TDataSet* D, const char* Nome)
{
  const TField* f = D->FindField(QLatin1String(Nome));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

QString ValorDoc(TDataSet* D, const char* Nome)
{
  const TField* f = D->FindField(QLatin1String(Nome));
  return QString::number(f && !f->IsNull() ? f->AsFloat() : 0.0, 'f', 2);
}

QString DataDoc(TDataSet* D, const char* Nome)
{
  const TField* f = D->FindField(QLatin1String(Nome));
  return f && !f->IsNull() ? f->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The filter's values followed by the company.
QVariantList ValoresDoc(const TFiltroGerador& F)
{
  QVariantList v = F.Valores;
  v << CurrentCodColigada();
  return v;
}

void LinhaDoc(TQXReportSystem* R, const QString& Texto) { R->ImprimeLinha(Texto); }

void ParcelasDoc(TQXReportSystem* R, int IdMov, const QString& Condicao, const QVariantList& Valores)
{
  QString sql = QStringLiteral(
      "SELECT FLAN.NUMERODOCUMENTO, FLAN.DATAVENCIMENTO, FLAN.VALORORIGINAL FROM FLAN INNER JOIN TMOV ON "
      "TMOV.CODCOLIGADA = FLAN.CODCOLIGADA AND TMOV.IDMOV = FLAN.IDMOV WHERE FLAN.CODCOLIGADA = :C AND FLAN.IDMOV = "
      ":M");
  QVariantList v{CurrentCodColigada(), IdMov};
  if (!Condicao.isEmpty()) {
    sql += QStringLiteral(" AND (") + Condicao + u')';
    v << Valores;
  }
  sql += QStringLiteral(" ORDER BY FLAN.DATAVENCIMENTO, FLAN.IDLAN");
  auto q = OpenSQLQuery(sql, v);
  for (q->First(); !q->Eof(); q->Next())
    LinhaDoc(R, QStringLiteral("  %1  Vencimento %2  Valor %3")
                    .arg(TextoDoc(q.get(), "NUMERODOCUMENTO").leftJustified(20), DataDoc(q.get(), "DATAVENCIMENTO"),
                         ValorDoc(q.get(), "VALORORIGINAL")));
}

void CabecalhoDoc(TQXReportSystem* R, TDataSet* Mov, const QString& Titulo)
{
  R->SetNegrito(true);
  LinhaDoc(R, QStringLiteral("%1 Nº %2  Série %3  Emissão %4")
                  .arg(Titulo, TextoDoc(Mov, "NUMEROMOV"), TextoDoc(Mov, "SERIE"), DataDoc(Mov, "DATAEMISSAO")));
  R->SetNegrito(false);
  const QString emitente =
      ExecSQLValor(QStringLiteral("SELECT NOME FROM GCOLIGADA WHERE CODCOLIGADA = :1"), {CurrentCodColigada()}, {})
          .toString()
          .trimmed();
  auto cfo = OpenSQLQuery(QStringLiteral("SELECT NOME, CGCCFO FROM FCFO WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                          {Mov->FieldByName(QStringLiteral("CODCOLCFO"))->AsInteger(), TextoDoc(Mov, "CODCFO")});
  LinhaDoc(R, QStringLiteral("Emitente: ") + emitente);
  LinhaDoc(R, QStringLiteral("Destinatário: [%1] %2 %3")
                  .arg(TextoDoc(Mov, "CODCFO"), cfo->IsEmpty() ? QString() : TextoDoc(cfo.get(), "NOME"),
                       cfo->IsEmpty() ? QString() : TextoDoc(cfo.get(), "CGCCFO")));
}

std::unique_ptr<TQXSQuery> MovimentosDoc(const TFiltroGerador& F)
{
  return OpenSQLQuery(QStringLiteral("SELECT TMOV.IDMOV, TMOV.NUMEROMOV, TMOV.SERIE, TMOV.DATAEMISSAO, TMOV.CODCFO, "
                                     "TMOV.CODCOLCFO, TMOV.VALORBRUTO, TMOV.VALORLIQUIDO FROM TMOV WHERE (") +
                          F.Condicao + QStringLiteral(") AND TMOV.CODCOLIGADA = :C ORDER BY TMOV.IDMOV"),
                      ValoresDoc(F));
}

void LayoutNota(TQXReportSystem* R, const TFiltroGerador& F)
{
  auto movs = MovimentosDoc(F);
  bool primeiro = true;
  for (movs->First(); !movs->Eof(); movs->Next()) {
    if (!primeiro)
      R->NovaPagina();
    primeiro = false;
    const int idMov = movs->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
    CabecalhoDoc(R, movs.get(), QStringLiteral("NOTA FISCAL"));
    LinhaDoc(R, QString());
    LinhaDoc(R, QStringLiteral(
                    "Item Produto              Descrição                       Quantidade     Preço      Total"));
    auto itens =
        OpenSQLQuery(QStringLiteral("SELECT TITMMOV.NSEQITMMOV, TPRD.CODIGOPRD, TPRD.NOMEFANTASIA, TITMMOV.QUANTIDADE, "
                                    "TITMMOV.PRECOUNITARIO, TITMMOV.VALORTOTALITEM FROM TITMMOV LEFT JOIN TPRD ON "
                                    "TPRD.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TPRD.IDPRD = TITMMOV.IDPRD WHERE "
                                    "TITMMOV.CODCOLIGADA = :1 AND TITMMOV.IDMOV = :2 ORDER BY TITMMOV.NSEQITMMOV"),
                     {CurrentCodColigada(), idMov});
    for (itens->First(); !itens->Eof(); itens->Next())
      LinhaDoc(R, QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(TextoDoc(itens.get(), "NSEQITMMOV").rightJustified(4),
                           TextoDoc(itens.get(), "CODIGOPRD").leftJustified(20, u' ', true),
                           TextoDoc(itens.get(), "NOMEFANTASIA").leftJustified(30, u' ', true),
                           ValorDoc(itens.get(), "QUANTIDADE").rightJustified(12),
                           ValorDoc(itens.get(), "PRECOUNITARIO").rightJustified(10),
                           ValorDoc(itens.get(), "VALORTOTALITEM").rightJustified(10)));
    auto tributos = OpenSQLQuery(QStringLiteral("SELECT CODTRB, SUM(BASEDECALCULO) AS BASE, MAX(ALIQUOTA) AS "
                                                "ALIQUOTA, SUM(VALOR) AS VALOR FROM TTRBMOV WHERE CODCOLIGADA = :1 AND "
                                                "IDMOV = :2 GROUP BY CODTRB ORDER BY CODTRB"),
                                 {CurrentCodColigada(), idMov});
    if (!tributos->IsEmpty()) {
      LinhaDoc(R, QString());
      LinhaDoc(R, QStringLiteral("Tributos"));
      for (tributos->First(); !tributos->Eof(); tributos->Next())
        LinhaDoc(R, QStringLiteral("  %1 Base %2  Alíquota %3  Valor %4")
                        .arg(TextoDoc(tributos.get(), "CODTRB").leftJustified(10), ValorDoc(tributos.get(), "BASE"),
                             ValorDoc(tributos.get(), "ALIQUOTA"), ValorDoc(tributos.get(), "VALOR")));
    }
    LinhaDoc(R, QString());
    LinhaDoc(R, QStringLiteral("Valor bruto: %1   Valor líquido: %2")
                    .arg(ValorDoc(movs.get(), "VALORBRUTO"), ValorDoc(movs.get(), "VALORLIQUIDO")));
    LinhaDoc(R, QStringLiteral("Parcelas"));
    ParcelasDoc(R, idMov, QString(), {});
  }
}

// The movements of the filter, joined to FLAN when the filter reads it.
std::unique_ptr<TQXSQuery> MovimentosLancamentos(const TFiltroGerador& F, bool TemLan)
{
  QString sql = QStringLiteral(
      "SELECT DISTINCT TMOV.IDMOV, TMOV.NUMEROMOV, TMOV.SERIE, TMOV.DATAEMISSAO, TMOV.CODCFO, TMOV.CODCOLCFO, "
      "TMOV.VALORBRUTO, TMOV.VALORLIQUIDO FROM TMOV");
  if (TemLan)
    sql += QStringLiteral(" INNER JOIN FLAN ON FLAN.CODCOLIGADA = TMOV.CODCOLIGADA AND FLAN.IDMOV = TMOV.IDMOV");
  sql += QStringLiteral(" WHERE (") + F.Condicao + QStringLiteral(") AND TMOV.CODCOLIGADA = :C ORDER BY TMOV.IDMOV");
  return OpenSQLQuery(sql, ValoresDoc(F));
}

// Invoice and duplicate: the movement and its entries; the filter's FLAN rows choose them.
void LayoutLancamentos(TQXReportSystem* R, const TFiltroGerador& F, const QString& Titulo)
{
  const bool temLan = F.Condicao.contains(QLatin1String("FLAN."), Qt::CaseInsensitive);
  auto movs = MovimentosLancamentos(F, temLan);
  bool primeiro = true;
  for (movs->First(); !movs->Eof(); movs->Next()) {
    if (!primeiro)
      R->NovaPagina();
    primeiro = false;
    CabecalhoDoc(R, movs.get(), Titulo);
    LinhaDoc(R, QStringLiteral("Valor: %1").arg(ValorDoc(movs.get(), "VALORLIQUIDO")));
    LinhaDoc(R, QString());
    // the entries of the filtered document type
    QString condicao;
    QVariantList valores;
    if (temLan) {
      condicao = F.Condicao;
      valores = F.Valores;
    }
    ParcelasDoc(R, movs->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), condicao, valores);
  }
}

// The bank slips of the movements: one per entry, with the collection number, the typeable
// line in its printed groups and the bar code stored when the documents were printed.
void LayoutBoleto(TQXReportSystem* R, const TFiltroGerador& F)
{
  const bool temLan = F.Condicao.contains(QLatin1String("FLAN."), Qt::CaseInsensitive);
  auto movs = MovimentosLancamentos(F, temLan);
  bool primeiro = true;
  for (movs->First(); !movs->Eof(); movs->Next()) {
    QString sql = QStringLiteral(
        "SELECT FLAN.IDLAN, FLAN.NUMERODOCUMENTO, FLAN.DATAVENCIMENTO, FLAN.VALORORIGINAL, FLAN.CNABBANCO, "
        "FLAN.CNABNOSSONUMERO, FLAN.CODIGOBARRA, FLAN.IPTE FROM FLAN INNER JOIN TMOV ON TMOV.CODCOLIGADA = "
        "FLAN.CODCOLIGADA AND TMOV.IDMOV = FLAN.IDMOV WHERE FLAN.CODCOLIGADA = :C AND FLAN.IDMOV = :M AND "
        "FLAN.PAGREC = 1");
    QVariantList v{CurrentCodColigada(), movs->FieldByName(QStringLiteral("IDMOV"))->AsInteger()};
    if (temLan) {
      sql += QStringLiteral(" AND (") + F.Condicao + u')';
      v << F.Valores;
    }
    sql += QStringLiteral(" ORDER BY FLAN.DATAVENCIMENTO, FLAN.IDLAN");
    auto lans = OpenSQLQuery(sql, v);
    for (lans->First(); !lans->Eof(); lans->Next()) {
      if (!primeiro)
        R->NovaPagina();
      primeiro = false;
      CabecalhoDoc(R, movs.get(), QStringLiteral("BOLETO BANCÁRIO"));
      LinhaDoc(R, QStringLiteral("Documento: %1  Banco: %2")
                      .arg(TextoDoc(lans.get(), "NUMERODOCUMENTO"), TextoDoc(lans.get(), "CNABBANCO")));
      LinhaDoc(R, QStringLiteral("Nosso número: %1").arg(TextoDoc(lans.get(), "CNABNOSSONUMERO")));
      LinhaDoc(R, QStringLiteral("Vencimento: %1  Valor: %2")
                      .arg(DataDoc(lans.get(), "DATAVENCIMENTO"), ValorDoc(lans.get(), "VALORORIGINAL")));
      const QString linha = TextoDoc(lans.get(), "IPTE");
      TServicosCobranca* cobranca = ServicosCobranca();
      LinhaDoc(R, QStringLiteral("Linha digitável: %1")
                      .arg(cobranca && linha.size() == 47 ? cobranca->FormataLinhaDigitavel(linha) : linha));
      LinhaDoc(R, QStringLiteral("Código de barras: %1").arg(TextoDoc(lans.get(), "CODIGOBARRA")));
    }
  }
}

}  // namespace

void RegistraLayoutsDocumentos()
{
  RegistraLayoutGerador(LayoutNotaMovimento, LayoutNota);
  RegistraLayoutGerador(LayoutFaturaMovimento, [](TQXReportSystem* R, const TFiltroGerador& F) {
    LayoutLancamentos(R, F, QStringLiteral("FATURA"));
  });
  RegistraLayoutGerador(LayoutDuplicataMovimento, [](TQXReportSystem* R, const TFiltroGerador& F) {
    LayoutLancamentos(R, F, QStringLiteral("DUPLICATA"));
  });
  RegistraLayoutGerador(LayoutBoletoMovimento, LayoutBoleto);
}
