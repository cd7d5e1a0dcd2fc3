/*
 * Books the exchange variation of marked export invoices between their exit and shipping dates. A
 * run is one TVariacaoCambial: Executa asks for confirmation, reads the setup and hands the
 * invoices one by one to Nota. Nota compares two quotations; a fall goes to Negativa, which
 * creates and settles a financial entry, a rise to Positiva, which creates a complementary
 * invoice. Both send an XML request through ExecutaForma, whose result text decides success.
 * Messages gather in FLinhas and reach the user's log file only when the run gets to its end.
 */
#include "MDuNFComplementar.h"
#include "MDArmazenaMovimento.h"
#include "MDDadosApp.h"
#include "MDvMovimento.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSControls.h"
#include "QXSInterop.h"
#include "QXSTreeTimer.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "interop/HostedObjects.h"
#include "os/OsInfo.h"
#include "ui/Dialogs.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <algorithm>
#include <cmath>
#include <memory>

// named: the folder builds as one unit
namespace varcambial {

// These names are the keys for both IsHostedHandlerRegistered and ExecuteZ, so they must match the
// names the handlers are registered under.
const QString kAssembly = QStringLiteral("Trivax.Ws");
const QString kFormaInclusao = QStringLiteral("Trivax.Ws.frmFinInclusao");
const QString kFormaBaixa = QStringLiteral("Trivax.Ws.frmFin");
const QString kFormaMovimento = QStringLiteral("Trivax.Ws.frmMovEC");
// The financial forms must write their results under these names in HostedWorkFolder, where
// ExecutaForma looks. The movement form's file name depends on the user and comes from
// ArquivoRetornoMovimento.
const QString kRetornoInclusao = QStringLiteral("retfinlaninc.xml");
const QString kRetornoBaixa = QStringLiteral("retfinlanbaixa.xml");
// The symbols are compared with SIMBOLO and SIMBOLOREF in GCOTACAO, so they must be spelled as in
// that table.
const QString kMoedaNF = QStringLiteral("US$");
const QString kMoedaLocal = QStringLiteral("R$");
const QString kFimLinha = QStringLiteral("\r\n");

// The company's setup of the run.
struct TConfigCambio {
  QString CodTmvNFCompl;
  // The product of the complementary invoice's single item.
  int IdPrdNFCompl = 0;
  QString CodTdoVarNeg;
  QString CodCxaVarCambial;
};

// One marked export invoice.
struct TNFExportacao {
  int IdMov = 0;
  int CodColigada = 0;
  int CodFilial = 0;
  QString CodLoc;
  QString CodCfo;
  int CodColCfo = 0;
  QString NumeroMov;
  QString Status;
  QString CodTmv;
  QDate DataSaida;
  QDate DataEmissao;
  // In R$: Nota divides it by a quotation in R$ to get the foreign amount.
  double ValorLiquido = 0;
  QDate DataEmbarque;
  // The currency symbol set in the movement's type, used for the quotation on the shipping date.
  // Empty counts as having no quotation.
  QString Indexador;
};

// Builds one XML element, so El("CODFILIAL", 2) gives <CODFILIAL>2</CODFILIAL>. The value is
// escaped, so a customer code or number with "&" or "<" keeps the request well formed; the name is
// not and must be a valid tag.
QString El(const QString& Nome, const QString& Valor)
{
  return u'<' + Nome + u'>' + Valor.toHtmlEscaped() + QStringLiteral("</") + Nome + u'>';
}
QString El(const char* Nome, const QString& Valor) { return El(QString::fromLatin1(Nome), Valor); }
QString El(const char* Nome, int Valor) { return El(QString::fromLatin1(Nome), QString::number(Valor)); }

QString Iso(const QDate& D) { return D.toString(QStringLiteral("yyyy-MM-dd")); }
QString DataCurta(const QDate& D)
{
  return DbConvert::FormatDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime(D, QTime(0, 0)));
}
QString Numero(double V) { return DbConvert::FloatToStr(V); }
QString Agora()
{
  const QDateTime a = QDateTime::currentDateTime();
  return DataCurta(a.date()) + u' ' + a.time().toString(QStringLiteral("HH:mm:ss"));
}

// A missing field, a null and any date before 1901 come back as an invalid QDate, which callers
// test with isValid.
QDate DataCampo(TDataSet* D, const char* Nome)
{
  const TField* f = D->FindField(QLatin1String(Nome));
  if (!f || f->IsNull())
    return QDate();
  const QDate d = f->AsDateTime().date();
  // a zero date is no date
  return d.isValid() && d.year() > 1900 ? d : QDate();
}

// Trimmed because the results are compared exactly, as the status "C" is, and go into requests and
// searches. A missing field reads as empty, just like a null.
QString TextoCampo(TDataSet* D, const char* Nome)
{
  const TField* f = D->FindField(QLatin1String(Nome));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

int InteiroCampo(TDataSet* D, const char* Nome)
{
  const TField* f = D->FindField(QLatin1String(Nome));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Midnight of the day as a query parameter: "DATA <=" then includes a quotation of that same day
// when its DATA carries no time.
QDateTime Dia(const QDate& D) { return QDateTime(D, QTime(0, 0)); }

// Raises an exception when the company has no setup row or a complementary field is missing, so
// the run stops before the first invoice. The missing fields are gathered first and named in one
// message.
TConfigCambio LeConfiguracao(int Coligada)
{
  TConfigCambio c;
  bool achou = false;
  ForEachSQLRecord(QStringLiteral("SELECT CODTMVNFCOMPL, IDPRDNFCOPMPL, CODTDOVARNEG, CODCXAVARCAMBIAL FROM "
                                  "ZTIPOCNTCAMBIO WHERE CODCOLIGADA = :1"),
                   {Coligada}, [&](TDataSet* D) {
                     achou = true;
                     c.CodTmvNFCompl = TextoCampo(D, "CODTMVNFCOMPL");
                     // The column is spelled IDPRDNFCOPMPL in the SELECT as well; if the two
                     // differed, InteiroCampo would quietly return 0.
                     c.IdPrdNFCompl = InteiroCampo(D, "IDPRDNFCOPMPL");
                     c.CodTdoVarNeg = TextoCampo(D, "CODTDOVARNEG");
                     c.CodCxaVarCambial = TextoCampo(D, "CODCXAVARCAMBIAL");
                   });
  if (!achou)
    throw Exception(
        QStringLiteral("A variação cambial de exportação não está configurada para a coligada %1.").arg(Coligada));
  // the shipping date and the complementary invoice's origin are complementary fields of
  // the movement that the company creates
  QStringList faltam;
  for (const char* campo : {"ZSDATAEMBARQUE", "NFCOMPL", "DATACOMPL"})
    if (!CampoExisteNaTabela(QStringLiteral("TMOVCOMPL"), QLatin1String(campo)))
      faltam << QLatin1String(campo);
  if (!faltam.isEmpty())
    throw Exception(QStringLiteral("A variação cambial de exportação precisa dos campos complementares de movimento "
                                   "ZSDATAEMBARQUE (data do embarque), NFCOMPL e DATACOMPL; não existe(m): %1.")
                        .arg(faltam.join(QStringLiteral(", "))));
  return c;
}

// Reads the movement, its shipping date from TMOVCOMPL and its type's currency. Whatever is not
// found stays empty, zero or an invalid date, and Nota decides what to do about it.
TNFExportacao LeNota(int Coligada, int IdMov)
{
  TNFExportacao n;
  n.IdMov = IdMov;
  ForEachSQLRecord(QStringLiteral(
                       "SELECT CODCOLIGADA, CODFILIAL, CODLOC, CODCFO, CODCOLCFO, NUMEROMOV, STATUS, CODTMV, "
                       "DATASAIDA, DATAEMISSAO, VALORLIQUIDO FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                   {Coligada, IdMov}, [&](TDataSet* D) {
                     n.CodColigada = InteiroCampo(D, "CODCOLIGADA");
                     n.CodFilial = InteiroCampo(D, "CODFILIAL");
                     n.CodLoc = TextoCampo(D, "CODLOC");
                     n.CodCfo = TextoCampo(D, "CODCFO");
                     n.CodColCfo = InteiroCampo(D, "CODCOLCFO");
                     n.NumeroMov = TextoCampo(D, "NUMEROMOV");
                     n.Status = TextoCampo(D, "STATUS");
                     n.CodTmv = TextoCampo(D, "CODTMV");
                     n.DataSaida = DataCampo(D, "DATASAIDA");
                     n.DataEmissao = DataCampo(D, "DATAEMISSAO");
                     const TField* v = D->FindField(QStringLiteral("VALORLIQUIDO"));
                     n.ValorLiquido = v && !v->IsNull() ? v->AsFloat() : 0;
                   });
  ForEachSQLRecord(QStringLiteral("SELECT ZSDATAEMBARQUE FROM TMOVCOMPL WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                   {Coligada, IdMov}, [&](TDataSet* D) { n.DataEmbarque = DataCampo(D, "ZSDATAEMBARQUE"); });
  // Needs CodTmv from the first query, so it cannot come earlier.
  n.Indexador = ExecSQLValor(QStringLiteral("SELECT CODINDEXADORLAN FROM TTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2"),
                             {Coligada, n.CodTmv}, QString())
                    .toString()
                    .trimmed();
  return n;
}

// The latest quotation in "R$" of the currency on or before the date; 0 when there is none.
double Cotacao(const QString& Moeda, const QDate& Data)
{
  // The 0 is what Nota takes as a missing quotation.
  if (!Data.isValid() || Moeda.isEmpty())
    return 0;
  // The subquery finds the latest day with a quotation, so a weekend takes the rate of the last
  // day before it that has one. Currency and reference are passed twice because both levels must
  // filter on the same pair.
  const QVariant fator =
      ExecSQLValor(QStringLiteral("SELECT FATOR FROM GCOTACAO WHERE SIMBOLO = :1 AND SIMBOLOREF = :2 AND DATA = "
                                  "(SELECT MAX(DATA) FROM GCOTACAO WHERE SIMBOLO = :3 AND SIMBOLOREF = :4 AND DATA <= "
                                  ":5)"),
                   {Moeda, kMoedaLocal, Moeda, kMoedaLocal, Dia(Data)}, QVariant());
  // FATOR holds the rate times 10000: 52000 is a rate of 5.2.
  return fator.isNull() ? 0 : fator.toDouble() / 10000;
}

// This text is also a search key: Negativa finds an entry already generated by its exact
// HISTORICO. With another wording, entries made earlier would no longer be recognised and would be
// generated again.
QString Historico(const TNFExportacao& N)
{
  return QStringLiteral("Variação Cambial Negativa em Embarque - NF ") + N.NumeroMov;
}

// Issue and due date are both the shipping date. The idlan element stays empty because the number
// comes back in the form's result. PAGREC, CODTDO, the document number, the customer and the
// history must agree with the search in Negativa.
QString RequisicaoLancamento(int Coligada, const QString& Usuario, const TNFExportacao& N, const TConfigCambio& C,
                             Currency B)
{
  return QStringLiteral("<NewDataSet><FLAN>") + QStringLiteral("<idlan></idlan>") + El("CodColigada", Coligada) +
         El("Usuario", Usuario) + El("Dataemissao", Iso(N.DataEmbarque)) + El("Datavencimento", Iso(N.DataEmbarque)) +
         El("CODMOEVALORORIGINAL", kMoedaLocal) + El("Historico", Historico(N)) + El("CLASSIFICACAO", 0) +
         El("pagrec", 2) + El("CODTDO", C.CodTdoVarNeg) + El("CODFILIAL", N.CodFilial) +
         El("NUMERODOCUMENTO", N.NumeroMov) + El("VALORORIGINAL", B.ToString()) + El("CODCFO", N.CodCfo) +
         El("CODCOLCFO", N.CodColCfo) + El("TIPOCONTABILLAN", 2) + El("NFOUDUP", 0) +
         QStringLiteral("</FLAN></NewDataSet>");
}

// Settles the one entry IdLan for its full value B on the shipping date, the day the entry itself
// is dated and due, so nothing stays open.
QString RequisicaoBaixa(int Coligada, const QString& Usuario, const TNFExportacao& N, const TConfigCambio& C,
                        Currency B, int IdLan)
{
  return QStringLiteral("<FinLanBaixaTBCParamsProc>") + El("CodColigada", Coligada) + El("CodUsuario", Usuario) +
         El("DataBaixa", Iso(N.DataEmbarque)) + El("DataSistema", Iso(N.DataEmbarque)) + El("CodMoeda", kMoedaLocal) +
         El("HistoricoBaixa", Historico(N)) + QStringLiteral("<CotacaoBaixa></CotacaoBaixa>") +
         El("UsarDataVencimentoBaixa", QStringLiteral("false")) +
         El("TipoGeracaoExtrato", QStringLiteral("ExtratoParaCadaLancamento")) +
         El("ContabilizarPosBaixa", QStringLiteral("false")) +
         QStringLiteral("<Pagamentos><FinPagamentoBaixaTBCParamsProc><ListIdLan>") + El("int", IdLan) +
         QStringLiteral("</ListIdLan><MeioPagamento><Cheque></Cheque>") + El("CodColigada", Coligada) +
         El("IdFormaPagto", 1) + El("Valor", B.ToString()) + El("CodColCxa", Coligada) +
         El("CodCxa", C.CodCxaVarCambial) +
         QStringLiteral("</MeioPagamento></FinPagamentoBaixaTBCParamsProc></Pagamentos></FinLanBaixaTBCParamsProc>");
}

// Describes a movement with one item: quantity 1 at price B, so the item adds up to the header's
// gross and net values. NFCOMPL holds the export invoice's number, by which Positiva later finds
// that the work is done.
QString RequisicaoNFComplementar(int Coligada, const QString& Usuario, const TNFExportacao& N, const TConfigCambio& C,
                                 Currency B)
{
  // Read once, so that header and item carry the same date even if midnight passes meanwhile.
  const QString hoje = Iso(QDate::currentDate());
  const QString valor = B.ToString();
  QString tmov =
      El("CODCOLIGADA", N.CodColigada) + El("IDMOV", -1) + El("CODFILIAL", N.CodFilial) + El("CODLOC", N.CodLoc) +
      El("CODCFO", N.CodCfo) + El("CODTMV", C.CodTmvNFCompl) + El("MOVIMPRESSO", 0) + El("DOCIMPRESSO", 0) +
      El("FATIMPRESSA", 0) + El("DATAEMISSAO", hoje) + El("DATASAIDA", hoje) +
      El("OBSERVACAO", QStringLiteral("NF COMPL  - VARIAÇÃO CAMBIAL POSITIVA NO EMBARQUE ")) + El("VALORBRUTO", valor) +
      El("VALORLIQUIDO", valor) + El("CODMOEVALORLIQUIDO", kMoedaLocal) + El("NUMEROLCTGERADO", 1) +
      El("GEROUFATURA", 0) + El("NUMEROLCTABERTO", 1) + El("VALORFRETE", 0) + El("CODCOLCFO", N.CodColCfo);
  // the flags every new movement of this kind carries
  static const struct {
    const char* Nome;
    const char* Valor;
  } kFixos[] = {{"FRETECIFOUFOB", "0"},
                {"CODCOLCFONATUREZA", "1"},
                {"FLAGAGRUPADOPECUNO", "0"},
                {"GERADOPORLOTE", "0"},
                {"STATUSEXPORTCONT", "0"},
                {"GEROUCONTATRABALHO", "0"},
                {"GERADOPORCONTATRABALHO", "0"},
                {"INDUSOOBJ", "0.00"},
                {"CONTABILIZADOPORTOTAL", "0"},
                {"INTEGRADOHAVRO", "0"},
                {"FLAGPROCESSADO", "0"},
                {"STSEMAIL", "0"},
                {"VRBASEINSSOUTRAEMPRESA", "0.0000"},
                {"CONTORCAMENTOANTIGO", "1"},
                {"INTEGRADOAUTOMACAO", "0"},
                {"INTEGRAAPLICACAO", "T"},
                {"EXTENPORANEO", "0"},
                {"USARATEIOVALORFIN", "0"},
                {"FLAGCONCLUSAO", "0"}};
  // STATUSPARADIGMA is a number in TMOV: left to its default
  for (const auto& f : kFixos)
    tmov += El(f.Nome, QString::fromLatin1(f.Valor));
  // TMOV, TITMMOV and TMOVCOMPL carry the same IDMOV of -1, so a change must be made in all three.
  // DATACOMPL is the export invoice's issue date, while the new movement is dated today.
  return QStringLiteral("<MovMovimento><Context>") + El("CodColigada", Coligada) + El("CodUsuario", Usuario) +
         El("CodSistema", QStringLiteral("T")) + QStringLiteral("</Context><TMOV>") + tmov +
         QStringLiteral("</TMOV><TITMMOV>") + El("CODCOLIGADA", Coligada) + El("IDMOV", -1) + El("NSEQITMMOV", 1) +
         El("CODFILIAL", N.CodFilial) + El("CODLOC", N.CodLoc) + El("DATAEMISSAO", hoje) + El("NUMEROSEQUENCIAL", 1) +
         El("IDPRD", C.IdPrdNFCompl) + El("QUANTIDADE", 1) + El("PRECOUNITARIO", valor) +
         QStringLiteral("<CODUND></CODUND></TITMMOV><TMOVCOMPL>") + El("CODCOLIGADA", Coligada) + El("IDMOV", -1) +
         El("DATACOMPL", Iso(N.DataEmissao)) + El("NFCOMPL", N.NumeroMov) +
         QStringLiteral("</TMOVCOMPL></MovMovimento>");
}

// The hosted form run on the request; its result text, read from a file it wrote in this
// call (an earlier call's file never reads as this one's).
QString ExecutaForma(const QString& Forma, const QString& Requisicao, const QString& Retorno)
{
  const QString arquivo = QDir(HostedWorkFolder()).filePath(Retorno);
  QFile::remove(arquivo);
  static std::unique_ptr<TQXSInteropX> host;
  // The global pointer moves to the new host before the assignment to the static one destroys the
  // previous host, so it never points at a deleted object. The last host stays alive until the
  // next call.
  auto novo = std::make_unique<TQXSInteropX>();
  QXSInteropX = novo.get();
  host = std::move(novo);
  host->ExecuteZ(Forma, Requisicao, kAssembly, false);
  // A form that ends without writing its file counts as failed, and the callers log the message.
  if (!QFile::exists(arquivo))
    throw Exception(QStringLiteral("O resultado de \"%1\" não foi encontrado.").arg(Forma));
  const QString r = ReadHostedResult(arquivo);
  QFile::remove(arquivo);
  // Callers compare the result exactly, with "1" for instance, so surrounding blanks must go.
  return r.trimmed();
}

// Serves a single run: company and user are taken at construction, and the log lines only
// accumulate. Nota, Negativa and Positiva depend on FConfig, which Executa must load first.
class TVariacaoCambial {
public:
  TVariacaoCambial(TfvMovimento* V)
      : FVisao(V), FColigada(CurrentCodColigada()), FUsuario(MdDadosApp()->GetCodUsuario())
  {}

  void Executa()
  {
    Log(QStringLiteral("Iniciando Rotina de NF Complementar/ Exportação ") + Agora() + kFimLinha);
    // Cancelling leaves before anything is read or saved, so the log file of an earlier run stays
    // as it was.
    if (Application->MessageBox(QStringLiteral(
                                    "Confirma Gerar NF Complementar para o(s) Movimento(s) Selecionado(s) ?"),
                                QStringLiteral("Confirma"), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
      return;
    QList<int> linhas = FVisao->Grid->SelectedRows();
    if (linhas.isEmpty())
      throw Exception(QStringLiteral("Selecione o(s) Movimento(s) de Origem da NF Complementar !"));
    FConfig = LeConfiguracao(FColigada);
    // Invoices are handled and logged in grid order, whatever order they were marked in.
    std::sort(linhas.begin(), linhas.end());
    TDataSet* cab = FVisao->GetDataSet();
    QList<int> ids;
    cab->DisableControls();
    {
      // Runs on exceptions too, so the view never stays with its controls disabled. The cursor
      // goes back to the first row before the controls are enabled again.
      const auto volta = qScopeGuard([cab] {
        cab->First();
        cab->EnableControls();
      });
      for (int l : linhas) {
        // Grid rows count from 0 and record numbers from 1: row 4 is record 5.
        cab->SetRecNo(l + 1);
        ids << InteiroCampo(cab, "IDMOV");
      }
      // Works from the gathered identifiers, no longer from the dataset's cursor. The try stands
      // inside the loop so that an invoice that fails is logged and the next ones still run.
      for (int id : ids)
        try {
          Nota(LeNota(FColigada, id));
        } catch (const Exception& e) {
          Log(e.Message() + kFimLinha);
        }
    }
    Log(QStringLiteral("**** ROTINA FINALIZADA ") + Agora() + QStringLiteral(" ****"));
    Salva();
  }

private:
  // Salva joins the texts with a line end, so a text that already ends in one leaves an empty line
  // after it.
  void Log(const QString& Texto) { FLinhas << Texto; }

  void Salva()
  {
    const QString nome = ArquivoLogNFComplementar(FUsuario);
    QFile f(nome);
    // One file per user, overwritten each time: it holds only the last run that got this far.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw Exception(QStringLiteral("Não foi possível salvar o arquivo \"%1\"!").arg(nome));
    f.write(FLinhas.join(kFimLinha).toUtf8());
    f.close();
    WriteLogLine(nome, false);
  }

  // Checks in order: cancelled, no shipping date, no quotation, no difference. Each of these logs
  // its reason and leaves the invoice untouched, so it can be marked again in a later run.
  void Nota(const TNFExportacao& N)
  {
    Log(QStringLiteral("****  Verificando NF Exportação ") + N.NumeroMov + QStringLiteral(" ****") + kFimLinha);
    if (N.Status == QLatin1String("C")) {
      Log(QStringLiteral("NF Cancelada.\r\n"));
      return;
    }
    // Tested before the quotations; otherwise Cotacao would return 0 for the invalid date and the
    // log would blame a missing rate.
    if (!N.DataEmbarque.isValid()) {
      Log(QStringLiteral("Data do Embarque não informada para a NF ") + N.NumeroMov + kFimLinha);
      return;
    }
    // The first rate is the US$ on the exit date, the second the type's currency on the shipping
    // date.
    const double t = Cotacao(kMoedaNF, N.DataSaida);
    const double u = Cotacao(N.Indexador, N.DataEmbarque);
    // without a rate there is nothing to compare
    if (t <= 0 || u <= 0) {
      // When both rates are missing, only the invoice's one is named.
      const bool nf = t <= 0;
      Log(QStringLiteral("Cotação de %1 em %2 não encontrada para a NF %3. Nenhuma operação será realizada\r\n")
              .arg(nf ? kMoedaNF : N.Indexador, nf ? DataCurta(N.DataSaida) : DataCurta(N.DataEmbarque), N.NumeroMov));
      return;
    }
    // Exact comparison works here because equal FATOR values go through the same division and give
    // equal doubles.
    if (u == t) {
      Log(
          QStringLiteral("A cotação da emissão da Nota Fiscal de Exportação é a mesma da Data de  Embarque. Nenhuma "
                         "operação será realizada\r\n"));
      return;
    }
    // The net value in R$ becomes the foreign amount, then the rate difference is applied to it.
    // With 50000.00 at 5.00, w is 10000; shipping at 5.20 gives 2000.00 for Positiva, at 4.90 it
    // gives 1000.00 for Negativa. B is always positive, so the direction shows only in which
    // method is called.
    const double w = N.ValorLiquido / t;
    const Currency B(std::fabs(u - t) * w);
    if (u < t)
      Negativa(N, t, u, w, B);
    else
      Positiva(N, t, u, w, B);
  }

  // The entry created and settled in one transaction: both or neither.
  void Negativa(const TNFExportacao& N, double t, double u, double w, Currency B)
  {
    // Keeps a second run from generating the same variation twice. Entries with STATUSLAN 2 do not
    // count, so a new one can be generated in their place.
    const QVariant feito =
        ExecSQLValor(QStringLiteral("SELECT MIN(IDLAN) FROM FLAN WHERE CODCOLIGADA = :1 AND PAGREC = 2 AND CODTDO = :2 "
                                    "AND NUMERODOCUMENTO = :3 AND CODCFO = :4 AND CODCOLCFO = :5 AND HISTORICO = :6 "
                                    "AND STATUSLAN <> 2"),
                     {FColigada, FConfig.CodTdoVarNeg, N.NumeroMov, N.CodCfo, N.CodColCfo, Historico(N)}, QVariant());
    if (!feito.isNull()) {
      Log(QStringLiteral("Variação Cambial Negativa já gerada para esta NF Exportação - Ref. Lcto.: ") +
          QString::number(feito.toInt()) + kFimLinha);
      return;
    }
    // Both forms are checked before the transaction starts, so no entry is created that could not
    // be settled afterwards.
    for (const QString& forma : {kFormaInclusao, kFormaBaixa})
      if (!IsHostedHandlerRegistered(kAssembly, forma)) {
        Log(QStringLiteral(
                "A variação cambial negativa não está disponível nesta instalação (\"%1\"). Nenhuma operação "
                "será realizada\r\n")
                .arg(forma));
        return;
      }
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    // The forms' writes must go through this same connection, or the rollback would not undo them.
    db->StartTransaction();
    try {
      const QString inc =
          ExecutaForma(kFormaInclusao, RequisicaoLancamento(FColigada, FUsuario, N, FConfig, B), kRetornoInclusao);
      // A result of "1;12345" means success and gives entry 12345. Anything else is taken as the
      // form's error text and thrown, so the handler below rolls back and logs it.
      static const QRegularExpression sucesso(QStringLiteral("^1;(\\d+)$"));
      const QRegularExpressionMatch m = sucesso.match(inc);
      if (!m.hasMatch())
        throw Exception(inc);
      const int idLan = m.captured(1).toInt();
      const QString baixa =
          ExecutaForma(kFormaBaixa, RequisicaoBaixa(FColigada, FUsuario, N, FConfig, B, idLan), kRetornoBaixa);
      if (baixa != QLatin1String("1"))
        throw Exception(baixa);
      db->Commit();
      Log(QStringLiteral("Variação Cambial Negativa Gerada com Sucesso. Ref. Lcto.: ") + QString::number(idLan) +
          QStringLiteral("\r\n\r\n"));
    } catch (const Exception& e) {
      // Rolls back only while a transaction is still open, since the failure may come after it has
      // ended. The return then leaves out the calculation lines, which here describe successful
      // entries only.
      if (db->InTransaction())
        db->Rollback();
      Log(e.Message() + kFimLinha);
      return;
    }
    Log(QStringLiteral("Moeda NF: ") + kMoedaNF + QStringLiteral(" |Data NF: ") + DataCurta(N.DataSaida) +
        QStringLiteral(" Cotação NF: R$ ") + Numero(t) + QStringLiteral(" Valor NF: R$ ") + Numero(w) +
        QStringLiteral("|Moeda Embarque: ") + N.Indexador + QStringLiteral(" Data Embarque: ") +
        DataCurta(N.DataEmbarque) + QStringLiteral(" Cotação Embarque: R$ ") + Numero(u) + u'|' + kFimLinha +
        QStringLiteral("Valor Variação Negativa((cotação embarque - cotação nf)* Valor NF): R$ ") +
        Numero(B.ToDouble()) + kFimLinha);
  }

  void Positiva(const TNFExportacao& N, double t, double u, double w, Currency B)
  {
    // Looks for a movement of the configured type whose NFCOMPL holds this invoice's number. MIN
    // returns null when there is none, so one row comes back either way.
    const QVariant feita =
        ExecSQLValor(QStringLiteral(
                         "SELECT MIN(A.IDMOV) FROM TMOVCOMPL A, TMOV B WHERE A.IDMOV = B.IDMOV AND A.CODCOLIGADA = "
                         "B.CODCOLIGADA AND A.CODCOLIGADA = :1 AND B.CODTMV = :2 AND A.NFCOMPL = :3"),
                     {FColigada, FConfig.CodTmvNFCompl, N.NumeroMov}, QVariant());
    if (!feita.isNull()) {
      Log(QStringLiteral("NF Complementar já gerada para esta NF Exportação - Identificador:") +
          QString::number(feita.toInt()) + kFimLinha);
      return;
    }
    if (!IsHostedHandlerRegistered(kAssembly, kFormaMovimento)) {
      Log(QStringLiteral("A NF Complementar não está disponível nesta instalação (\"%1\"). Nenhuma operação será "
                         "realizada\r\n")
              .arg(kFormaMovimento));
      return;
    }
    try {
      // A single form call creates the invoice, so unlike Negativa this method opens no
      // transaction of its own.
      const QString r = ExecutaForma(kFormaMovimento, RequisicaoNFComplementar(FColigada, FUsuario, N, FConfig, B),
                                     ArquivoRetornoMovimento(FUsuario));
      static const QRegularExpression sucesso(QStringLiteral("^\\d+$"));
      // Only digits mean success; any other text is logged as the form returned it.
      if (sucesso.match(r).hasMatch())
        Log(QStringLiteral("NF Complementar gerada para a NF Exportação ") + N.NumeroMov + kFimLinha);
      else
        Log(r + QStringLiteral("\r\n\r\n"));
    } catch (const Exception& e) {
      Log(e.Message() + QStringLiteral("\r\n\r\n"));
    }
    // Written after a failure as well, so the log shows the rates and the value that were tried.
    Log(QStringLiteral("Moeda: ") + kMoedaNF + QStringLiteral(" |Data NF: ") + DataCurta(N.DataSaida) +
        QStringLiteral(" Cotação NF: R$ ") + Numero(t) + QStringLiteral(" Valor NF: R$ ") + Numero(w) +
        QStringLiteral("|Data Embarque: ") + DataCurta(N.DataEmbarque) + QStringLiteral(" Cotação Embarque: R$ ") +
        Numero(u) + u'|' + kFimLinha +
        QStringLiteral("Valor NF Compl((cotação embarque - cotação nf)* Valor NF): R$ ") + Numero(B.ToDouble()) +
        kFimLinha);
  }

  TfvMovimento* FVisao;
  int FColigada;
  QString FUsuario;
  TConfigCambio FConfig;
  QStringList FLinhas;
};

}  // namespace varcambial

QString ArquivoLogNFComplementar(const QString& CodUsuario)
{
  // Joined without a separator, so QxProgramDir must end in one.
  return QxProgramDir() + QStringLiteral("SLogNFCompl_") + CodUsuario + QStringLiteral(".TXT");
}

void GeraNFComplementarExportacao(TfvMovimento* Visao)
{
  varcambial::TVariacaoCambial run(Visao);
  run.Executa();
}

// Must run before the command is used; the name has to be the one the movement view uses for it.
void RegistraNFComplementarExportacao()
{
  RegistraComandoMovimento(QStringLiteral("mnuNFComplementar"), GeraNFComplementarExportacao);
}
