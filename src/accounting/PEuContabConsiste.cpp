// Checks of a financial document's accounting lines before it is saved, and their
// on-line posting into the accounting module's entry service.
#include "MDContabParam.h"
#include "MDContabilizaMov.h"
#include "MDRAContDataSets.h"
#include "PEDadosApp.h"
#include "PEuContab.h"
#include "PEuFormatos.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PLPluginMan.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSContext.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtCore/QSet>

namespace {

// The process's on-line posting connection: open while an owner holds it.
// the on-line posting connection of the process (AbreConexaoContabil)
std::unique_ptr<TUseLancamento> ConsisteCliente;

// One line ready for the entry service: the entry and its apportionment rows.
struct TConsisteLancamento {
  // Both members hold copied field values, so the lines can be sent after the dataset cursors and
  // filters have moved on.
  QVariantMap Lancamento;
  QList<QVariantMap> Rateios;
};

// A null dataset, a missing field and a null value all give an invalid QVariant, which later reads
// as 0 through toInt and as an empty text through toString. Callers therefore need no test of
// their own for optional columns.
QVariant ConsisteCampo(TDataSet* D, const char* Campo)
{
  TField* f = D ? D->FindField(QString::fromLatin1(Campo)) : nullptr;
  return f && !f->IsNull() ? f->Value() : QVariant();
}

int ConsisteInteiro(TDataSet* D, const char* Campo) { return ConsisteCampo(D, Campo).toInt(); }

// An empty field comes back as an invalid QDate, so callers test isValid before comparing dates.
QDate ConsisteData(TDataSet* D, const char* Campo)
{
  TField* f = D ? D->FindField(QString::fromLatin1(Campo)) : nullptr;
  return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}

// The tests run in this order because Active needs a dataset and IsEmpty is asked only of an open
// one.
bool ConsisteVazio(TDataSet* D) { return !D || !D->Active() || D->IsEmpty(); }

// Adds VALOR over the rows the dataset currently shows, so a filter set beforehand decides what is
// summed. A missing, closed or empty dataset gives zero. The total is rounded to 2 decimals, which
// lets the callers compare debit and credit totals with a plain equality.
Currency ConsisteSoma(TDataSet* D)
{
  Currency s;
  if (ConsisteVazio(D))
    return s;
  // The loop ends at Eof, so the bookmark is what brings the caller's current row back, and the
  // disabled controls keep bound views from following the scan.
  const TBookmark marca = D->GetBookmark();
  D->DisableControls();
  for (D->First(); !D->Eof(); D->Next())
    s += D->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
  if (D->BookmarkValid(marca))
    D->GotoBookmark(marca);
  D->EnableControls();
  return ArredondaPara(s, 2);
}

// Shows the apportionment rows of the current line (by IDLANCONT, or IDXCXCONT of a cash movement).
void ConsisteFiltraRateio(TDataSet* Linha, TDataSet* Rateio)
{
  // Without an apportionment dataset there is nothing to filter; ConsisteSoma then returns zero
  // for it.
  if (!Rateio)
    return;
  // IDLANCONT is used only when both datasets have it; otherwise both are expected to carry
  // IDXCXCONT.
  const QString id = Linha->FindField(QStringLiteral("IDLANCONT")) && Rateio->FindField(QStringLiteral("IDLANCONT"))
                         ? QStringLiteral("IDLANCONT")
                         : QStringLiteral("IDXCXCONT");
  // A line with IDLANCONT 12 gives the filter "IDLANCONT=12". It stays set after the return,
  // because both the sum check and the building of the posted rows read through it.
  Rateio->SetFilter(QStringLiteral("%1=%2").arg(id).arg(Linha->FieldByName(id)->AsInteger()));
  Rateio->SetFiltered(true);
}

// The filial of every line must be the document's (Portuguese edition, accounting parameter 106).
void ConsisteFilialDiario(TDataSet* Documento, TDataSet* Debito, TDataSet* Credito)
{
  if (!EhPortugal() || !ParametrosContabeis().FilialDoDocumento)
    return;
  const QVariant filial = ConsisteCampo(Documento, "CODFILIAL");
  // Either side may be empty here, and an empty one is skipped instead of failing.
  for (TDataSet* d : {Debito, Credito}) {
    if (ConsisteVazio(d))
      continue;
    const TBookmark marca = d->GetBookmark();
    // The scan stops at the first line that differs, and the error is raised only after the cursor
    // is back on its row. A null CODFILIAL compares as 0, so it differs from any document with a
    // nonzero one.
    bool difere = false;
    for (d->First(); !d->Eof() && !difere; d->Next())
      difere = ConsisteCampo(d, "CODFILIAL").toInt() != filial.toInt();
    if (d->BookmarkValid(marca))
      d->GotoBookmark(marca);
    if (difere)
      throw EContabInclusaoLan(
          QStringLiteral("A filial contábil deve ser igual à filial do lançamento financeiro / extrato, pois é "
                         "utilizada na geração do seqüencial do diário"));
  }
}

// The entry of one line, as the entry service receives it.
TConsisteLancamento ConsisteMontaLancamento(TDataSet* Linha, TDataSet* Rateio, bool Debito, const QDate& Data,
                                            const QString& Numero)
{
  // The line fills only one side: a debit line gets DEBITO and CODCOLDEBITO, and the CREDITO keys
  // are never inserted, and the reverse for a credit line. ConsisteRateiosFiliais relies on that
  // absence to tell the side of the entry when it posts.
  TConsisteLancamento r;
  QVariantMap& l = r.Lancamento;
  l[QStringLiteral("CODCOLIGADA")] = ConsisteCampo(Linha, "CODCOLIGADA");
  l[QStringLiteral("LCTREF")] = -1;
  l[QStringLiteral("CODFILIAL")] = ConsisteCampo(Linha, "CODFILIAL");
  l[QStringLiteral("CODLOTE")] = -1;
  l[Debito ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO")] = ConsisteCampo(Linha, "CODCONTA");
  l[Debito ? QStringLiteral("CODCOLDEBITO") : QStringLiteral("CODCOLCREDITO")] = ConsisteCampo(Linha, "CODCOLCONTA");
  l[QStringLiteral("DATA")] = QDateTime(Data, QTime());
  l[QStringLiteral("PARTIDA")] = QVariant();
  l[QStringLiteral("VALOR")] = Linha->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToDouble();
  l[QStringLiteral("CODHISTP")] = ConsisteCampo(Linha, "CODHISTP");
  l[QStringLiteral("COMPLEMENTO")] = ConsisteCampo(Linha, "COMPLHISTORICO");
  l[QStringLiteral("VALOR2")] = 0.0;
  l[QStringLiteral("INTEGRAAPLICACAO")] = PEDadosApp()->GetCodSistema();
  l[QStringLiteral("INTEGRACHAVE")] = QVariant();
  l[QStringLiteral("CODCOLPARTIDA")] = QVariant();
  l[QStringLiteral("CODCCUSTO")] = ConsisteCampo(Linha, "CODCCUSTO");
  l[QStringLiteral("CODDEPARTAMENTO")] = ConsisteCampo(Linha, "CODDEPARTAMENTO");
  l[QStringLiteral("DOCUMENTO")] = Numero;
  l[QStringLiteral("DATA2")] = QDateTime(Data, QTime());
  // The rows copied are those left visible by ConsisteFiltraRateio, so the filter must already be
  // on this line. The scan leaves the apportionment cursor at its end.
  if (Rateio && Rateio->Active()) {
    for (Rateio->First(); !Rateio->Eof(); Rateio->Next()) {
      QVariantMap a;
      a[QStringLiteral("CODLOTE")] = -1;
      // The company of an apportionment row is the application's current one, whereas the entry
      // above takes the company of the line itself.
      a[QStringLiteral("CODCOLIGADA")] = PEDadosApp()->GetCodColigada();
      a[QStringLiteral("LCTREF")] = -1;
      a[QStringLiteral("CODCONTA")] = ConsisteCampo(Linha, "CODCONTA");
      a[QStringLiteral("CODCOLCONTA")] = ConsisteCampo(Linha, "CODCOLCONTA");
      a[QStringLiteral("CODGERENCIAL")] = ConsisteCampo(Rateio, "CODCONTAGER");
      a[QStringLiteral("CODCOLGERENCIAL")] = ConsisteCampo(Rateio, "CODCOLCONTAGER");
      a[Debito ? QStringLiteral("VLRDEBITO") : QStringLiteral("VLRCREDITO")] =
          Rateio->FieldByName(QStringLiteral("VALOR"))->AsCurrency().ToDouble();
      r.Rateios << a;
    }
  }
  return r;
}

// Apportionments, branch balance and on-line posting of the lines. The lines reach the
// entry service only once every check of the document has passed.
void ConsisteRateiosFiliais(TDataSet* Debito, TDataSet* Credito, TDataSet* RateioDebito, const QDate& Data,
                            const QString& Numero, TDataSet* RateioCredito)
{
  // Two stages: the lado passes check every line and only collect what is to be posted, then the
  // branch balance is tested, and the service is called last. Moving a call to the service into
  // the first stage would post lines of a document that a later check rejects.
  const TPECXParametros* par = ParametrosPecuno();
  const bool online = par->VerificarParRatium;
  // Branch totals are kept only when posting on-line; otherwise filiais stays empty and the
  // balance loop below has nothing to compare.
  const bool porFilial = online && !ParametrosContabeis().SemSaldoPorFilial;
  struct TFilial {
    int CodFilial;
    Currency Debito, Credito;
  };
  QList<TFilial> filiais;
  // Adds a value to the debit or credit total of its branch, creating the branch at zero on first
  // use. The list keeps the order of appearance, so the error names the first unbalanced branch
  // met.
  auto soma = [&](int Filial, Currency Valor, bool Deb) {
    int i = 0;
    while (i < filiais.size() && filiais.at(i).CodFilial != Filial)
      ++i;
    if (i == filiais.size())
      filiais.append({Filial, Currency(), Currency()});
    (Deb ? filiais[i].Debito : filiais[i].Credito) += Valor;
  };
  // Filled by the debit pass and looked up by the credit pass. The key joins company and account,
  // as in "1;1.01", so equal account codes of different companies do not clash.
  QSet<QString> contasDebito;
  QList<TConsisteLancamento> postar;
  TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr;
  auto lado = [&](TDataSet* Linhas, TDataSet* Rateio, bool Deb) {
    if (ConsisteVazio(Linhas))
      return;
    for (Linhas->First(); !Linhas->Eof(); Linhas->Next()) {
      // The plug-in command runs for each line before that line's own checks, with the dataset
      // standing on the line.
      if (comandos)
        comandos->Execute(QStringLiteral("TccOnConsisteCCustoContabil"), false, Linhas);
      const QString conta = ConsisteCampo(Linhas, "CODCONTA").toString();
      const QString chave = ConsisteCampo(Linhas, "CODCOLCONTA").toString() + u';' + conta;
      if (Deb)
        contasDebito.insert(chave);
      else if (contasDebito.contains(chave) && !par->PermiteDebIgualCred)
        throw EContabInclusaoLan(QStringLiteral("A conta \"%1\" está informada a débito e a crédito.").arg(conta));
      const Currency valor = Linhas->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
      // Has to come before both the sum and ConsisteMontaLancamento, since each of them reads
      // whatever rows the apportionment shows.
      ConsisteFiltraRateio(Linhas, Rateio);
      if (ContaExigeRateio(Linhas) && ConsisteSoma(Rateio) != valor)
        throw EContabInclusaoLan(QStringLiteral("A soma dos rateios da conta \"%1\" não está fechando.").arg(conta));
      if (porFilial)
        soma(ConsisteInteiro(Linhas, "CODFILIAL"), valor, Deb);
      // With PermiteContabZero on, lines of zero value are accepted but not sent. With it off
      // every line is sent, because ConsisteLinhasContabeis has already refused values of zero or
      // less.
      if (online && (valor > Currency() || !par->PermiteContabZero))
        postar << ConsisteMontaLancamento(Linhas, Rateio, Deb, Data, Numero);
    }
  };
  // The debit side must go first: the credit pass looks its accounts up in contasDebito.
  lado(Debito, RateioDebito, true);
  // When both sides share one apportionment dataset, the filter by line id still separates their
  // rows.
  lado(Credito, RateioCredito ? RateioCredito : RateioDebito, false);
  // Totals can agree for the document and still fail here. With a debit of 100 in branch 1 and
  // credits of 60 in branch 1 and 40 in branch 2, both sides sum 100, but branch 1 has 100 against
  // 60 and is the one reported.
  for (const TFilial& f : filiais)
    if (f.Debito != f.Credito)
      throw EContabInclusaoLan(
          QStringLiteral("Existe diferença entre filiais. Filial da diferença : %1").arg(f.CodFilial));
  for (const TConsisteLancamento& l : postar) {
    try {
      // Used only when no shared connection is open; it lives for one turn of the loop, so each
      // line then gets a client of its own. Holding the connection through AbreConexaoContabil
      // avoids that.
      std::unique_ptr<TUseLancamento> proprio;
      TUseLancamento* cliente = ConsisteCliente.get();
      if (!cliente) {
        proprio = std::make_unique<TUseLancamento>();
        cliente = proprio.get();
      }
      TValuesList contexto{QString()};
      // The apportionment goes to the list of the entry's own side, and the other list stays
      // empty. A missing DEBITO key reads as null and marks a credit entry.
      TLinhasContabeis complementos, rateiosCredito, rateiosDebito;
      (l.Lancamento.value(QStringLiteral("DEBITO")).isNull() ? rateiosCredito : rateiosDebito) = l.Rateios;
      // 1 when the line belongs to the application's current company, 0 otherwise.
      const int consisteColigada =
          l.Lancamento.value(QStringLiteral("CODCOLIGADA")).toInt() == PEDadosApp()->GetCodColigada() ? 1 : 0;
      cliente->ProcessaLancamentos(QStringLiteral("C"), -1, consisteColigada, contexto, complementos, rateiosCredito,
                                   rateiosDebito, {l.Lancamento});
    } catch (const Exception& e) {
      // The service's message is kept behind a prefix and raised as the same type as the other
      // checks. The lines after the failing one are not sent.
      throw EContabInclusaoLan(QStringLiteral("Inconsistência na Contabilização : %1").arg(e.Message()));
    }
  }
}

// The posting date of an entry's operation against the accounting closing date.
void ConsisteFechamento(TDataSet* Lan, int Operacao, int TipoDevolucao)
{
  // Compares the entry's posting dates with the closing date. Every condition that can fail
  // requires IntegracaoQXRatium, so with it off nothing is raised.
  const QDate fechamento = ParametrosContabeis().DataFechamento;
  const bool integrado = ParametrosPecuno()->IntegracaoQXRatium;
  const int tipoContabil = ConsisteInteiro(Lan, "TIPOCONTABILLAN");
  // True when the date is not after the closing. With a closing of 31/01, a date of 31/01 fails
  // and 01/02 passes; an empty date fails too. Without a closing date nothing fails.
  auto naoPosterior = [&](const char* Campo) {
    const QDate d = ConsisteData(Lan, Campo);
    return fechamento.isValid() && (!d.isValid() || d <= fechamento);
  };
  bool falha = false;
  // The inclusion date matters only for entries with TIPOCONTABILLAN 1 whose STATUSEXPORTACAO is
  // not 1.
  if (Operacao != opBaixaLan)
    falha = integrado && tipoContabil == 1 && ConsisteInteiro(Lan, "STATUSEXPORTACAO") != 1 &&
            naoPosterior("DATACONTABILIZ");
  // This test is not limited to the settlement operation: an inclusion check of an entry with
  // STATUSLAN 1 also looks at its settlement date. TipoDevolucao 3 is exempt, and NFOUDUP 1
  // exempts only entries with TIPOCONTABILLAN 1.
  if (!falha && BaixaContabilizavel(Lan, TipoDevolucao == 1) && TipoDevolucao != 3 &&
      ConsisteInteiro(Lan, "STATUSLAN") == 1 && naoPosterior("DATACONTABILIZBX") &&
      ((tipoContabil == 2 && integrado) || (tipoContabil == 1 && integrado && ConsisteInteiro(Lan, "NFOUDUP") != 1)))
    falha = true;
  if (falha)
    throw EContabInclusaoLan(QStringLiteral("Data de contabilização anterior ao fechamento."));
}

// The accounting of an entry (or of a cash movement of its bundle) against its value.
void ConsisteContabilidade(TDataSet* Documento, bool Extrato, int Operacao, int TipoDevolucao, TDataSet* Debito,
                           TDataSet* Credito, TDataSet* Rateio, const QString& Rotulo, Currency Valor,
                           TDataSet* RateioCredito)
{
  // The steps go from the lines themselves to the totals, then to the closing date, and end with
  // ConsisteRateiosFiliais, which may post. Any new check belongs before that last call.
  const TPECXParametros* par = ParametrosPecuno();
  if (ConsisteVazio(Debito) || ConsisteVazio(Credito))
    throw EContabInclusaoLan(QStringLiteral("A contabilidade do lançamento ref. \"%1\" deve ser preenchida.")
                                 .arg(ConsisteInteiro(Documento, "IDLAN")));
  ConsisteLinhasContabeis(Debito);
  ConsisteLinhasContabeis(Credito);
  ConsisteFilialDiario(Documento, Debito, Credito);
  // Equal dates pass, and the comparison is skipped when either date is empty. The operation is
  // not tested, so it applies to settlements as well.
  if (!Extrato && !par->PermiteDtIncContAntDtEmissLan && ConsisteInteiro(Documento, "TIPOCONTABILLAN") == 1) {
    const QDate contab = ConsisteData(Documento, "DATACONTABILIZ"), emissao = ConsisteData(Documento, "DATAEMISSAO");
    if (contab.isValid() && emissao.isValid() && contab < emissao)
      throw EContabInclusaoLan(QStringLiteral(
          "A Data de Contabilização da Inclusão não pode ser menor que a Data de Emissão do lançamento."));
  }
  // Both sums see only the visible lines, so with SoLinhasOperacao they cover a single operation.
  const Currency debito = ConsisteSoma(Debito), credito = ConsisteSoma(Credito);
  if (debito != credito)
    throw EContabInclusaoLan(QStringLiteral("Os totais da contabilidade não estão conferindo."));
  Currency valor = ArredondaPara(Valor, 2);
  // With a credit note the value to reach becomes zero, so the minimum test below cannot fail for
  // positive totals; debit and credit must still agree.
  if (ConsisteInteiro(Documento, "IDNOTACREDITO") > 0)
    valor = Currency();
  // Only a shortfall is refused. For a value of 150.00, lines of 120.00 on each side raise unless
  // ContabVlrMenorOriginal is on, while lines of 200.00 pass.
  if ((valor > debito || valor > credito) && !par->ContabVlrMenorOriginal)
    throw EContabInclusaoLan(QStringLiteral("Os totais da contabilidade não podem ser menores que o valor %1 (%2) ")
                                 .arg(Rotulo, DbConvert::FormatFloat(QStringLiteral("#,##0.00"), valor.ToDouble())));
  // The number and date sent with the lines come from different columns for a cash movement, an
  // inclusion and a settlement.
  QString numero;
  QDate data;
  if (Extrato) {
    numero = ConsisteCampo(Documento, "NUMCONTABIL").toString();
    data = ConsisteData(Documento, "DATACONTABILIZ");
  } else if (Operacao == opInclusaoLan) {
    numero = ConsisteCampo(Documento, "NUMEROCONTABIL").toString();
    data = ConsisteData(Documento, "DATACONTABILIZ");
  } else {
    numero = ConsisteCampo(Documento, "NUMCONTABILBX").toString();
    data = ConsisteData(Documento, "DATACONTABILIZBX");
  }
  if (!Extrato)
    ConsisteFechamento(Documento, Operacao, TipoDevolucao);
  ConsisteRateiosFiliais(Debito, Credito, Rateio, data, numero, RateioCredito);
}

// Puts the saved filters of the line datasets back.
class TConsisteFiltros {
public:
  // Remembers the filter text and state of each dataset given; null ones are skipped, which lets
  // the caller pass null when it will not filter. Only pointers are kept, so the datasets must
  // outlive this object.
  TConsisteFiltros(TDataSet* A, TDataSet* B)
  {
    for (TDataSet* d : {A, B})
      if (d)
        FSalvos.append({d, d->Filter(), d->Filtered()});
  }
  // Runs also when a check raises, so the caller's datasets get their filters back on every way
  // out.
  ~TConsisteFiltros()
  {
    for (const TSalvo& s : FSalvos) {
      s.D->SetFilter(s.Filtro);
      s.D->SetFiltered(s.Filtrado);
    }
  }
  // Not copyable, as a second copy would write the saved filters back again at its own end.
  TConsisteFiltros(const TConsisteFiltros&) = delete;
  TConsisteFiltros& operator=(const TConsisteFiltros&) = delete;

private:
  struct TSalvo {
    TDataSet* D;
    QString Filtro;
    bool Filtrado;
  };
  QList<TSalvo> FSalvos;
};

}  // namespace

bool AbreConexaoContabil()
{
  // False also means that another owner already holds the connection. A caller that gets false
  // must leave it open, or it would close it under that owner.
  if (!ParametrosPecuno()->VerificarParRatium || ConsisteCliente)
    return false;
  ConsisteCliente = std::make_unique<TUseLancamento>();  // connects, or raises
  return true;
}

// Drops the connection whoever opened it, so it is meant for the caller that got true from
// AbreConexaoContabil. Calling it with none open does nothing.
void FechaConexaoContabil()
{
  if (ParametrosPecuno()->VerificarParRatium)
    ConsisteCliente.reset();
}

bool ExtratoContabilizavel(TDataSet* Extrato)
{
  // A null or missing CONTABIL reads as 0 and so leaves the movement out.
  return ParametrosPecuno()->IntegracaoQXRatium && ConsisteInteiro(Extrato, "CONTABIL") == 1;
}

void ConsisteLinhasContabeis(TDataSet* Linhas)
{
  // The value test covers all visible lines, while the required fields below are read from the row
  // that was current on entry.
  if (!ParametrosPecuno()->PermiteContabZero && !ConsisteVazio(Linhas)) {
    const TBookmark marca = Linhas->GetBookmark();
    Linhas->DisableControls();
    // The result is kept until the cursor and the controls are restored, and only then raised, so
    // a refusal does not leave the dataset with its controls disabled. Negative values are refused
    // along with zero.
    bool zero = false;
    for (Linhas->First(); !Linhas->Eof() && !zero; Linhas->Next())
      zero = Linhas->FieldByName(QStringLiteral("VALOR"))->AsCurrency() <= Currency();
    if (Linhas->BookmarkValid(marca))
      Linhas->GotoBookmark(marca);
    Linhas->EnableControls();
    if (zero)
      throw EContabInclusaoLan(QStringLiteral("O valor contábil deve ser maior que zero."));
  }
  QString lista;
  int quantidade = 0;
  // The four fields share one list and one count, which are judged together after the loop.
  for (const char* c : {"CODFILIAL", "VALOR", "CODCONTA", "CODCOLCONTA"})
    ConcatenaValorCampo(Linhas, QString::fromLatin1(c), lista, quantidade);
  ErroCamposObrigatorios(lista, quantidade);
}

void ConsisteContabilidadeLan(const TDataSetsConsisteLan& D, int Operacao, int TipoDevolucao, bool Extrato,
                              bool SoLinhasOperacao, bool ExtratoAlternativo)
{
  // For a cash movement the entry itself is not read, and the function ends here whether or not
  // the movement is accounted. The null last argument makes the credit side use the same
  // apportionment as the debit side.
  if (Extrato) {
    TDataSet* extrato = ExtratoAlternativo ? D.ExtratoAlternativo : D.Extrato;
    if (extrato && ExtratoContabilizavel(extrato))
      ConsisteContabilidade(extrato, true, Operacao, TipoDevolucao, D.DebitoExtrato, D.CreditoExtrato, D.RateioExtrato,
                            QStringLiteral("do extrato"), extrato->FieldByName(QStringLiteral("VALOR"))->AsCurrency(),
                            nullptr);
    return;
  }
  TDataSet* lan = D.Lancamento;
  if (!LancamentoContabilizavel(lan))
    return;
  // A settlement is checked only with STATUSLAN 1 or 3 and NFOUDUP other than 1; anything else
  // returns without an error. The link to a return is read from IDDEVOLUCAO here, not from
  // TipoDevolucao.
  if (Operacao == opBaixaLan) {
    const int status = ConsisteInteiro(lan, "STATUSLAN");
    if (!BaixaContabilizavel(lan, ConsisteInteiro(lan, "IDDEVOLUCAO") != 0) || (status != 1 && status != 3) ||
        ConsisteInteiro(lan, "NFOUDUP") == 1)
      return;
  } else if (ConsisteInteiro(lan, "TIPOCONTABILLAN") != 1) {
    return;
  }
  // Must be created before the filters below are changed, and lives to the end of the function so
  // that the whole check runs on the filtered lines.
  TConsisteFiltros filtros(SoLinhasOperacao ? D.Debito : nullptr, SoLinhasOperacao ? D.Credito : nullptr);
  if (SoLinhasOperacao)
    for (TDataSet* d : {D.Debito, D.Credito}) {
      // For a settlement this gives "INCOUBX=3" and for an inclusion "INCOUBX=4". Both line
      // datasets must be present when SoLinhasOperacao is set.
      const QString f = QStringLiteral("%1=%2").arg(QStringLiteral("INCOUBX")).arg(Operacao);
      if (d->Filter() != f)
        d->SetFilter(f);
      d->SetFiltered(true);
    }
  const bool inclusao = Operacao == opInclusaoLan;
  // The lines are measured against VALORORIGINAL for an inclusion and VALORBAIXADO for a
  // settlement; the label only completes the error text.
  ConsisteContabilidade(
      lan, false, Operacao, TipoDevolucao, D.Debito, D.Credito, D.Rateio,
      inclusao ? QStringLiteral("original") : QStringLiteral("baixado"),
      lan->FieldByName(inclusao ? QStringLiteral("VALORORIGINAL") : QStringLiteral("VALORBAIXADO"))->AsCurrency(),
      D.RateioCredito ? D.RateioCredito : D.Rateio);
}

void ConsisteContabilidadeBaixa(const TDataSetsConsisteLan& D, int Operacao, int TipoDevolucao, bool Extrato,
                                bool SoLinhasOperacao, bool ExtratoAlternativo)
{
  ConsisteContabilidadeLan(D, Operacao, TipoDevolucao, Extrato, SoLinhasOperacao, ExtratoAlternativo);
}

void ConsisteContabilidadeExtrato(TDataSet* Extrato, TDataSet* Debito, TDataSet* Credito, TDataSet* Rateio)
{
  // Declared outside the try so that the handler knows whether this call opened the connection and
  // has to close it.
  bool abriu = false;
  try {
    // Inside the try, so a failure to connect also reaches the caller as EContabilidadeXCx.
    abriu = AbreConexaoContabil();
    if (ExtratoContabilizavel(Extrato)) {
      if (ConsisteVazio(Debito) || ConsisteVazio(Credito))
        throw Exception(QStringLiteral("A contabilidade do extrato ref. \"%1\" deve ser preenchida.")
                            .arg(ConsisteInteiro(Extrato, "IDXCX")));
      // A movement of TIPO 15 tied to another movement and to no entry. It skips the closing date
      // test and the posting, but its lines and totals are still checked.
      const bool transferencia = ConsisteInteiro(Extrato, "TIPO") == 15 &&
                                 ConsisteInteiro(Extrato, "IDXCXTRANSF") != 0 &&
                                 ConsisteCampo(Extrato, "IDLAN").toInt() == 0;
      const QDate data = ConsisteData(Extrato, "DATACONTABILIZ");
      const QDate fechamento = ParametrosContabeis().DataFechamento;
      // As for entries, a date equal to the closing or an empty one is refused, and no closing
      // date means no limit.
      if (!transferencia && fechamento.isValid() && (!data.isValid() || data <= fechamento))
        throw Exception(QStringLiteral("A data de contabilização deve ser posterior à data de fechamento (%1).")
                            .arg(fechamento.toString(QStringLiteral("dd/MM/yyyy"))));
      ConsisteLinhasContabeis(Debito);
      ConsisteLinhasContabeis(Credito);
      ConsisteFilialDiario(Extrato, Debito, Credito);
      // The movement is in the currency of its cash account, so it is converted to the national
      // currency at the accounting date before it is compared with the lines.
      QString moeda;
      GetMoedaContaCaixa(ConsisteInteiro(Extrato, "CODCOLCXA"), ConsisteCampo(Extrato, "CODCXA").toString(), moeda);
      Currency valor = ArredondaPara(
          ConverteParaMoedaNacional(moeda, data, Extrato->FieldByName(QStringLiteral("VALOR"))->AsCurrency()), 2);
      // Line totals are compared without sign: a movement of -50.00 needs 50.00 of debit and 50.00
      // of credit.
      if (valor < Currency())
        valor = -valor;
      const Currency debito = ConsisteSoma(Debito), credito = ConsisteSoma(Credito);
      if (debito != credito)
        throw Exception(QStringLiteral("Os totais da contabilidade não estão conferindo."));
      // For a movement of 100.00, lines of 120.00 on each side pass only with ValContMaiorValExt
      // on, and lines of 80.00 fail either way.
      if (valor != debito || valor != credito) {
        if (!ParametrosPecuno()->ValContMaiorValExt)
          throw Exception(QStringLiteral("Os totais da contabilidade devem ser iguais ao valor do extrato."));
        if (valor > debito || valor > credito)
          throw Exception(QStringLiteral("Os totais da contabilidade não podem ser inferiores ao valor do extrato."));
      }
      // Last step, since it may post; the null makes both sides share Rateio.
      if (!transferencia)
        ConsisteRateiosFiliais(Debito, Credito, Rateio, data, ConsisteCampo(Extrato, "NUMCONTABIL").toString(),
                               nullptr);
    }
  } catch (const Exception& e) {
    // Closes the connection before raising again, as the normal exit below is not reached. Only
    // the message survives the change of exception type.
    if (abriu)
      FechaConexaoContabil();
    throw EContabilidadeXCx(e.Message());
  }
  if (abriu)
    FechaConexaoContabil();
}
