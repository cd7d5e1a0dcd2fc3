/*
 * Writes the cash-statement line of a settlement and settles entries that belong to a statement
 * line already there. GeraExtratoBaixa collects account, dates and value from the entry, and
 * InsereExtratoBaixa turns them into a row of FLan->XCx. On the cheque path,
 * BaixaLancamentosCheque and CompensaChequeParcial may first have ConsisteExtrato check the
 * statement row named by FCodColXCx and FIdXCx, so both must be set beforehand. They then run
 * links, amounts, apportionment and accounting on the current entry, which stays in edit state
 * until the end.
 */
#include "FiltroUsuario.h"
#include "PEDadosApp.h"
#include "PEmLanBase.h"
#include "PEuBaixa.h"
#include "PEuBaixaCampos.h"
#include "PEuFormatos.h"
#include "PEuHistorico.h"
#include "PEuParam.h"
#include "PEuRelacoes.h"
#include "PEuUtil.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "db/TDataSet.h"
#include "db/TField.h"

// The cash-statement line of a settlement and the settlement of entries paid by cheque.

namespace bc = BaixaCampos;

namespace {

void CopiaCampo(TDataSet* Origem, TDataSet* Destino, const char* Nome)
{
  bc::Campo(Destino, Nome)->SetValue(bc::Campo(Origem, Nome)->Value());
}

}  // namespace

void TBaixa::GeraExtratoBaixa()
{
  TDataSet* l = Lan();
  if (bc::Inteiro(l, "DESCONTADO") != 0)
    return;
  TDadosExtrato dados;
  dados.CodColCxa = bc::Inteiro(l, "CODCOLCXA");
  dados.CodCxa = bc::Texto(l, "CODCXA");
  dados.Data = bc::Data(l, "DATABAIXA");
  // The clearing date given for the settlement wins; without a valid one the settlement date is
  // used.
  dados.DataCompensacao = FDataCompensacao.isValid() ? FDataCompensacao : FDataBaixa;
  dados.Valor = bc::Valor(l, "VALORBAIXADO");
  InsereExtratoBaixa(dados);
}

void TBaixa::InsereExtratoBaixa(const TDadosExtrato& Dados)
{
  TDataSet* l = Lan();
  // Entries that need no statement line leave without an error, including a value that rounds to
  // zero. This comes before the dataset check, so a missing statement dataset matters only when a
  // line is really due.
  if (Arredonda(Dados.Valor) <= Currency() || !bc::Campo(l, "IDNOTACREDITO")->IsNull() || EhNotaCredito(l) ||
      bc::Inteiro(l, "DESCONTADO") != 0)
    return;
  TDataSet* x = FLan->XCx;
  if (!x)
    throw Exception(QStringLiteral("Erro na inserção do extrato da baixa.  - Extrato não informado."));
  try {
    x->Append();
    for (const char* c : {"CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO"})
      CopiaCampo(l, x, c);
    bc::Campo(x, "CODCOLCXA")->SetAsInteger(Dados.CodColCxa);
    bc::Campo(x, "CODCXA")->SetAsString(Dados.CodCxa);
    bc::Campo(x, "DATA")->SetAsDateTime(Dados.Data.startOfDay());
    // The settlement's quotation becomes the inclusion quotation of the line, since the line comes
    // into being with the settlement.
    bc::Campo(x, "COTACAOINCLUSAO")->SetValue(bc::Campo(l, "COTACAOBAIXA")->Value());
    // These columns are optional in both tables, so each is copied only where both sides have it.
    if (ParametrosPecuno()->LevarTabelasOpcionaisAoExtrato)
      for (const char* c : {"CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN"})
        if (x->FindField(QString::fromLatin1(c)) && l->FindField(QString::fromLatin1(c)))
          CopiaCampo(l, x, c);
    if (!FHistoricoPadrao.trimmed().isEmpty()) {
      QString historico;
      MontaHistoricoLancamento(FHistoricoPadrao, l, 0, historico);
      // Cut to 255 characters, because the text built from the pattern has no fixed length.
      bc::Campo(x, "HISTORICO")->SetAsString(historico.left(255));
    }
    // The sign of the value carries the direction of the money: 150 is stored as 150 for PAGREC 1
    // and as -150 otherwise. ConsisteExtrato and the accounting of partial cheques rely on this.
    if (bc::Inteiro(l, "PAGREC") == 1) {
      bc::Campo(x, "TIPO")->SetAsInteger(5);
      bc::Campo(x, "VALOR")->SetAsCurrency(Dados.Valor);
    } else {
      bc::Campo(x, "TIPO")->SetAsInteger(6);
      bc::Campo(x, "VALOR")->SetAsCurrency(-Dados.Valor);
    }
    bc::Campo(x, "NUMERODOCUMENTO")->SetAsString(NumeroDocumentoExtrato());
    const bool compensado = GeraExtratoCompensadoNaBaixa(bc::Texto(l, "CODTDO"));
    bc::Campo(x, "COMPENSADO")->SetAsInteger(compensado ? 1 : 0);
    if (compensado) {
      // A line marked as cleared needs a clearing date, so the application's base date stands in
      // when none was supplied.
      const QDate dia = Dados.DataCompensacao.isValid() ? Dados.DataCompensacao : PEDadosApp()->GetDataBase();
      bc::Campo(x, "DATACOMPENSACAO")->SetAsDateTime(dia.startOfDay());
    }
    bc::Campo(x, "CONTABIL")->SetAsInteger(0);
    bc::Campo(x, "STATUSEXPORTACAO")->SetAsInteger(0);
    // This link lets GeraPartidasBaixa find the statement rows of an entry with partial cheques.
    if (bc::Inteiro(l, "TEMCHEQUEPARCIAL") == 1)
      bc::Campo(x, "IDLAN")->SetAsInteger(bc::Inteiro(l, "IDLAN"));
    // Checked once all columns are filled and before the Post, so a refusal can still be undone by
    // the Cancel below.
    ValidaFiltroUsuario(QStringLiteral("FXCX"), x);
    x->Post();
  } catch (const Exception& e) {
    // A failure may come before Append took effect or after the Post, when there is nothing to
    // cancel. The half-filled row must not stay in insert state.
    if (bc::EmEdicao(x))
      x->Cancel();
    throw Exception(QStringLiteral("Erro na inserção do extrato da baixa. ") + QStringLiteral(" - ") + e.Message());
  }
}

QString TBaixa::NumeroDocumentoExtrato()
{
  TDataSet* l = Lan();
  const QString documento = bc::Texto(l, "NUMERODOCUMENTO");
  try {
    const QString cheque = bc::Texto(l, "NUMEROCHEQUE").trimmed();
    bool soZeros = true;
    // A number made only of zeros counts as no cheque: 000000 leads to the document number, 000123
    // is returned with its zeros.
    for (QChar c : cheque)
      soZeros = soZeros && c == u'0';
    if (!cheque.isEmpty() && !soZeros)
      return cheque;
    if (!ParametrosPecuno()->CopiarNumContSemAlfa)
      return documento;
    QString digitos;
    NumeroDocumentoSoDigitos(documento, digitos);
    return digitos;
  } catch (const Exception&) {
    // A failure in choosing the number does not stop the statement line; the document number is
    // used as it stands.
    return documento;
  }
}

// Returns normally when the settlement may go on and throws otherwise. With a question handler it
// also leaves the decision in FCompensaExtrato.
void TBaixa::ConsisteExtrato()
{
  const TPECXParametros* p = ParametrosPecuno();
  if (FIdXCx == 0)
    throw Exception(QStringLiteral("Extrato não encontrado para baixa de lançamento."));
  const QVariantList chave{FCodColXCx, FIdXCx};
  // The default of 0 means a row that isn't found passes as not cleared.
  if (ExecSQLValor(QStringLiteral("SELECT COMPENSADO FROM FXCX (NOLOCK) WHERE CODCOLIGADA = :1 AND IDXCX = :2"), chave,
                   0)
          .toInt() != 0)
    throw Exception(QStringLiteral("Extrato já compensado."));
  if (!FEventos->OnPerguntaCompensacao)
    return;
  // The handler receives four positions, but only the first two, answer and clearing date, are
  // read back. If it changes nothing, the previous values stay.
  QVariant pergunta = QVariantList{FRespostaCompensacao, FDataCompensacao.startOfDay(), FIdXCx, FCodColXCx};
  FEventos->OnPerguntaCompensacao(this, pergunta);
  const QVariantList resposta = pergunta.toList();
  if (!resposta.isEmpty())
    FRespostaCompensacao = resposta.value(0).toInt();
  if (resposta.size() > 1)
    FDataCompensacao = resposta.value(1).toDateTime().date();
  // These two answers accept the clearing; others go on to the parameters below.
  if (FRespostaCompensacao == 6 || FRespostaCompensacao == 10) {
    FCompensaExtrato = true;
    return;
  }
  const Currency valor = Currency(
      ExecSQLValor(QStringLiteral("SELECT VALOR FROM FXCX (NOLOCK) WHERE CODCOLIGADA = :1 AND IDXCX = :2"), chave, 0)
          .toDouble());
  // The stored sign tells which parameter applies; zero counts as a receipt.
  const bool receber = valor >= Currency();
  // Where the parameter separates settlement from clearing, a refusal only leaves the statement
  // uncleared. Otherwise it stops the settlement.
  if (receber ? p->DesvinculaBxCompReceber : p->DesvinculaBxComp)
    FCompensaExtrato = false;
  else
    throw Exception(QStringLiteral("Compensação não foi efetuada."));
}

void TBaixa::BaixaLancamentosCheque(bool Unico)
{
  TDataSet* l = Lan();
  // Checked once, before any entry is changed, because all the entries share the same statement
  // row.
  if (!ParametroPagRec(bc::Inteiro(l, "PAGREC")))
    ConsisteExtrato();
  // Settles just the current row, without the progress events, the link processing or the
  // notification of the loop below.
  if (Unico) {
    BaixaLancamentoCheque();
    return;
  }
  QVariant valor = l->RecordCount();
  if (FEventos->OnIniciaBaixaCheque)
    FEventos->OnIniciaBaixaCheque(this, valor);
  try {
    l->First();
    while (!l->Eof()) {
      QVariant nada;
      if (FEventos->OnBaixaLancamentoCheque)
        FEventos->OnBaixaLancamentoCheque(this, nada);
      // Settling and processing links can move the cursor, so the position is kept and restored
      // before Next(). Otherwise entries could be skipped or visited twice.
      const int linha = l->RecNo();
      // Only open entries are settled here. Linked returns and advances are passed over, and
      // ProcessaVinculos runs after each entry that is settled.
      if (bc::Inteiro(l, "STATUSLAN") == 0 && !EhDevolucaoVinculada(l) && !EhAdiantamentoVinculado(l)) {
        BaixaLancamentoCheque();
        ProcessaVinculos(true);
        NotificaBaixaLancamento();
      }
      l->SetRecNo(linha);
      l->Next();
    }
  } catch (...) {
    // The closing event also runs when an entry fails, so whatever the opening event began can be
    // ended before the error goes on.
    QVariant nada;
    if (FEventos->OnFinalizaBaixaCheque)
      FEventos->OnFinalizaBaixaCheque(this, nada);
    throw;
  }
  QVariant nada;
  if (FEventos->OnFinalizaBaixaCheque)
    FEventos->OnFinalizaBaixaCheque(this, nada);
}

void TBaixa::BaixaLancamentoCheque()
{
  TDataSet* l = Lan();
  bc::EditaSeParado(l);
  bc::EditaSeParado(FValores);
  // Starts with empty link state, or the links of the previous entry would carry over into this
  // one.
  FVinculos = TEstadoVinculos();
  VerificaDevolucao(false);
  VerificaAdiantamentos();
  bool ajustados = true;
  AtribuiCamposBaixa(ajustados, true, false, false);
  RedistribuiRateios();
  // GeraContabilBaixa takes its amounts from FValoresLan, so they are read again after the fields
  // and links have changed the row.
  LeValoresLancamento(l, FValoresLan);
  GeraContabilBaixa(true);
  // The row is posted last because the accounting step still writes its number, date and possibly
  // the event into it.
  bc::PostaSeEditando(l);
  bc::PostaSeEditando(FValores);
}

void TBaixa::CompensaChequeParcial()
{
  TDataSet* l = Lan();
  if (!ParametroPagRec(bc::Inteiro(l, "PAGREC")))
    ConsisteExtrato();
  bc::EditaSeParado(l);
  bc::EditaSeParado(FValores);
  FVinculos = TEstadoVinculos();
  VerificaDevolucao(false);
  VerificaAdiantamentos();
  bool parcial = false;
  // The amounts are calculated for the date of the statement row and not for today.
  const QDate dia = ExecSQLValor(QStringLiteral("SELECT DATA FROM FXCX (NOLOCK) WHERE CODCOLIGADA = :1 AND IDXCX = :2"),
                                 {FCodColXCx, FIdXCx}, QVariant())
                        .toDateTime()
                        .date();
  const Currency liquido = CalculaValorLiquido(l, FLan->TrbLan, false, dia);
  FValoresLan.ValorAtualizado = liquido;
  CalculaValorAtualizado(l, FValoresLan, true, dia, false, true, true, TributosDoLancamento());
  AtribuiValoresLancamento(l, FValoresLan);
  bool ajustados = true;
  const Currency cheque = bc::Valor(l, "VALORCHEQUE");
  if (cheque < liquido) {
    // 7 is the answer when no handler is set, so the difference becomes a discount unless
    // FGeraParcela asks for a remainder.
    QVariant resposta = 7;
    if (FEventos->OnPerguntaBaixaParcial)
      FEventos->OnPerguntaBaixaParcial(this, resposta);
    if (resposta.toInt() == 6 || FGeraParcela) {
      // With 100 due and a cheque of 80, the partial path settles 80 and leaves 20 as the
      // difference. The other path adds 20 to the discount, so the entry is settled in full.
      FValoresLan.DiferencaBaixaParcial = liquido - cheque;
      FValoresLan.Valor = cheque;
      CarregaValoresBaixa();
      parcial = true;
    } else {
      bc::Campo(l, "VALORDESCONTO")->SetAsCurrency(bc::Valor(l, "VALORDESCONTO") + liquido - cheque);
    }
  }
  AtribuiCamposBaixa(ajustados, true, false, false);
  if (parcial)
    CalculaDifBxParcial(false);
  GeraContabilBaixa(ajustados);
  bc::Campo(l, "CODBAIXA")->SetAsInteger(5);
  if (parcial) {
    FTipoBaixaParcialVinculo = 0;
    if (FEventos->OnDadosBaixaParcial) {
      QString vencimento;
      PEuUtil::ValorDataPorTipo(ParametrosPecuno()->DataVencParcela, l, vencimento);
      QDateTime dataVencimento;
      // An empty or unreadable date leaves the field as it was, for the handler to deal with.
      if (!vencimento.isEmpty() && DbConvert::TryStrToDateTime(vencimento, dataVencimento))
        bc::Campo(FValores, "DataVencimento")->SetAsDateTime(dataVencimento);
      bc::Campo(FValores, "NumeroDocumento")->SetAsString(bc::Texto(l, "NUMERODOCUMENTO"));
      bc::Campo(FValores, "TipoDoc")->SetAsString(bc::Texto(l, "CODTDO"));
      bc::Campo(FValores, "PagRec")->SetAsInteger(bc::Inteiro(l, "PAGREC"));
      QVariant resposta;
      FEventos->OnDadosBaixaParcial(this, resposta);
      // The exception leaves before the rows are posted, so both remain in edit state for the
      // caller to undo.
      if (resposta.toInt() == 2)
        throw Exception(QStringLiteral("Baixa não foi efetuada."));
    }
  }
  RedistribuiRateios();
  bc::PostaSeEditando(l);
  bc::PostaSeEditando(FValores);
}
