/*
 * Runs the checks that decide whether a customer or supplier may be used, and reports a failure as
 * an exception whose class tells which check failed. Consiste stores the party in the object,
 * reads its row once for the two registration checks and then runs the others, which work from the
 * stored party and the module parameters. Credit, overdue and expiry failures go through Resposta,
 * which may ask an event or password handler; the answer 6 raises.
 */
#include "PEuConsisteCliFor.h"
#include "PEDadosApp.h"
#include "PEuParam.h"
#include "PEuServLan.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "QXSBusiness.h"
#include "db/TField.h"
#include <QtCore/QDate>

namespace {

// Callers compare answers with 6 alone, so a handler that leaves any other value lets the party
// through.
constexpr int ConsisteCliForRecusa = 6;
constexpr int ConsisteCliForSegue = 7;

}  // namespace

void TConsisteCliFor::Consiste(int CodColigada_, const QString& CodCfo_)
{
  // Set before anything else, because LinhaCadastro and the checks below take the party from these
  // members.
  CodColigada = CodColigada_;
  CodCfo = CodCfo_;
  // With both flags off the row is not read, so a missing party is not detected by this step.
  if (ConsisteAtivo || ConsisteBloqueado) {
    const QVariantList linha = LinhaCadastro();
    if (ConsisteAtivo)
      VerificaAtivo(linha);
    if (ConsisteBloqueado)
      VerificaBloqueado(linha);
  }
  if (PagRec == 1) {
    if (ConsisteLimiteCredito)
      VerificaLimiteCredito();
    if (ConsisteAtraso)
      VerificaAtraso();
  }
  if (ConsisteCadastroVencido)
    VerificaCadastroVencido();
}

namespace {
// GuardaCadastro and LinhaCadastro must pass the same text and parameters for a kept row to be
// found again. ATIVO stays at position 0 and CFOIMOB at position 1, where the checks read them.
const QString kLinhaCadastro =
    QStringLiteral("SELECT ATIVO, CFOIMOB FROM FCFO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCFO = :2");
}  // namespace

QVariantList TConsisteCliFor::LinhaCadastro() const { return LinhaDaOperacao(kLinhaCadastro, {CodColigada, CodCfo}); }

void TConsisteCliFor::GuardaCadastro(int CodColigada, const QString& CodCfo, const QVariantList& Linha)
{
  GuardaLinhaDaOperacao(kLinhaCadastro, {CodColigada, CodCfo}, Linha);
}

QString TConsisteCliFor::Sufixo() const { return CodColigada == 0 ? QStringLiteral(" Global") : QString(); }

void TConsisteCliFor::VerificaAtivo(const QVariantList& Linha)
{
  if (Linha.isEmpty())
    throw ECllForInexistente(QStringLiteral("Cliente/Fornecedor %1 %2 não encontrado.").arg(CodCfo, Sufixo()));
  if (Linha.at(0).toInt() == 0)
    throw ECliForInativo(QStringLiteral("O Cli/For %1 %2 está inativo.").arg(CodCfo, Sufixo()));
}

void TConsisteCliFor::VerificaBloqueado(const QVariantList& Linha)
{
  // Tested here as well because ConsisteAtivo may be off, and at(1) needs a row.
  if (Linha.isEmpty())
    throw ECllForInexistente(QStringLiteral("Cliente/Fornecedor %1 %2 não encontrado.").arg(CodCfo, Sufixo()));
  if (Linha.at(1).toInt() != 1)
    return;
  // Starts as a refusal: a blocked party raises when there is no handler or the handler leaves the
  // answer alone. The password release in Resposta does not apply to this check.
  int resposta = ConsisteCliForRecusa;
  if (OnCliForBloqueado)
    OnCliForBloqueado(resposta);
  if (resposta == ConsisteCliForRecusa)
    throw ECliForBloqueado(QStringLiteral("O cliente / fornecedor \"%1\" está bloqueado.").arg(CodCfo));
}

// With Bloquear off, a missing event means go on, but an event that does not change the answer
// refuses. With Bloquear on, the event is ignored and the refusal stands unless the parameter
// allows a password release and its handler changes the answer.
int TConsisteCliFor::Resposta(bool Bloquear, const TCliForEvento& Evento, const QString& Mensagem)
{
  int resposta = ConsisteCliForRecusa;
  if (!Bloquear) {
    if (Evento)
      Evento(resposta);
    else
      resposta = ConsisteCliForSegue;
  } else if (ParametrosPecuno()->LiberaBloqueioClientePorSenha && OnDesbloqueioPorSenha) {
    OnDesbloqueioPorSenha(Mensagem, resposta);
  }
  return resposta;
}

void TConsisteCliFor::VerificaLimiteCredito()
{
  if (LimiteCreditoSuficiente(CodColigada, CodCfo, CodMoeda, Valor))
    return;
  const QString mensagem = QStringLiteral("O limite de crédito do cliente \"%1\" foi atingido.").arg(CodCfo);
  if (Resposta(ParametrosPecuno()->BloquearLimiteCliente, OnSemCredito, mensagem) == ConsisteCliForRecusa)
    throw ECliForSemCredito(mensagem);
}

int TConsisteCliFor::DiasAtraso()
{
  const QString campo = ParametrosPecuno()->ComplDiasAtraso.trimmed();
  // only a defined column of the complementary table is read: the name reaches the SQL
  if (campo.isEmpty() || !CampoExisteNaTabela(QStringLiteral("FCFOCOMPL"), campo))
    return ParametrosPecuno()->DiasAtrasoCliente;
  const QVariant v =
      ExecSQLValor(QStringLiteral("SELECT %1 FROM FCFOCOMPL WHERE CODCOLIGADA=:1 AND CODCFO=:2").arg(campo),
                   {CodColigada, CodCfo}, QVariant());
  // A missing row or a null column gives zero days; DiasAtrasoCliente is not a fallback once a
  // valid column is configured.
  if (v.isNull())
    return 0;
  bool ok = false;
  int dias = v.toString().trimmed().toInt(&ok);
  if (!ok) {
    // a whole number held in a numeric column
    const double d = v.toDouble(&ok);
    // Text such as 12.0 is accepted as 12, while 12.5 differs from its truncated value and ends in
    // the exception below.
    ok = ok && d == static_cast<double>(static_cast<int>(d));
    dias = ok ? static_cast<int>(d) : 0;
  }
  if (!ok)
    throw Exception(QStringLiteral("Valor do campo complementar de cli/for \"%1\" não é um inteiro válido").arg(campo));
  return dias;
}

void TConsisteCliFor::VerificaAtraso()
{
  if (!ParametrosPecuno()->ControlarCliAtraso)
    return;
  // With base date 20 March and 5 days the limit is 15 March, and an entry due on that day already
  // counts as overdue. With 0 days, so does one due on the base date itself.
  const QDate limite = PEDadosApp()->GetDataBase().addDays(-DiasAtraso());
  if (!limite.isValid() || limite <= QDate(1899, 12, 30))
    return;
  // Entries are searched in the current company, while the party may belong to another one, such
  // as company 0; hence the two separate company parameters.
  const int atrasados =
      ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FLAN, FTDO (NOLOCK) WHERE FLAN.CODCOLIGADA = :1 AND "
                                  "FLAN.STATUSLAN = 0 AND FLAN.DATAVENCIMENTO <= :2 AND FLAN.CODCOLCFO = :3 AND "
                                  "FLAN.CODCFO = :4 AND FLAN.PAGREC = :5 AND FLAN.NFOUDUP <> :6 AND FTDO.CODCOLIGADA = "
                                  "FLAN.CODCOLIGADA AND FTDO.CODTDO = FLAN.CODTDO AND FTDO.EDEVOLUCAO <> :7"),
                   {PEDadosApp()->GetCodColigada(), limite, CodColigada, CodCfo, 1, 1, 4}, 0)
          .toInt();
  if (atrasados == 0)
    return;
  const QString mensagem =
      QStringLiteral("O cliente \"%1\" possui %2 lançamento(s) em atraso.").arg(CodCfo).arg(atrasados);
  if (Resposta(ParametrosPecuno()->BloquearCliAtraso, OnEmAtraso, mensagem) == ConsisteCliForRecusa)
    throw ECliForEmAtraso(mensagem);
}

void TConsisteCliFor::VerificaCadastroVencido()
{
  const int controle = ParametrosPecuno()->ControlarCliVencidos;
  // PagRec 1 is checked under controls 1 and 3, PagRec 2 under 2 and 3, and other values under all
  // three.
  const bool verifica = (controle == 1 && PagRec != 2) || (controle == 2 && PagRec != 1) || controle == 3;
  if (!verifica)
    return;
  const QDate limite = PEDadosApp()->GetDataBase().addDays(-ParametrosPecuno()->DiasVencidosCliente);
  const QVariant v =
      ExecSQLValor(QStringLiteral("SELECT DATAULTALTERACAO FROM FCFO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                   {CodColigada, CodCfo}, QVariant());
  const QDate ultima = v.toDate();
  // The limit day itself is expired: with base date 31 January and 30 days, a change on 1 January
  // fails and one on 2 January passes. A party without a change date passes.
  if (!ultima.isValid() || ultima > limite)
    return;
  const QString mensagem = QStringLiteral("O Cli/For \"%1\" está com o cadastro vencido.").arg(CodCfo);
  if (Resposta(ParametrosPecuno()->BloquearCliVencidos, OnCadastroVencido, mensagem) == ConsisteCliForRecusa)
    throw ECliForVencido(mensagem);
}
