/*
 * Sends inventory movements for approval through three hosted objects: one creates the request
 * record, one identifies the attendant and one forwards the record to its workflow. The
 * constructor creates the objects and resolves the attendant, whose codes every later request
 * uses. AprovaMovimento then creates the record, fills in its texts, links it to the movement in
 * TMOVATEND and forwards it. The two functions at the end are the entry points; they skip
 * movements that already have a request.
 */
#include "MDAprovacaoWorkFlow.h"
#include "MDCacheTMV.h"
#include "MDPlugins.h"
#include "PLPluginMan.h"
#include "MDuMovUtil.h"
#include "MDuUtil.h"
#include "PlenorbQX.h"
#include "QXSContext.h"
#include "core/Currency.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "interop/HostedObjects.h"
#include "MDuMensagens.h"

namespace {

const QString kWorkFlowPrefixo = QStringLiteral("Erro ao gerar atendimento no processo de aprovação por WorkFlow: ");

// Turns a null result into an Exception with the caller's message, so a fully constructed service
// has all three objects.
std::shared_ptr<IHostedObject> WorkFlowCria(const QString& ProgId, const QString& Mensagem)
{
  std::shared_ptr<IHostedObject> o = CreateHostedObject(ProgId);
  if (!o)
    throw Exception(Mensagem);
  return o;
}

// Gives four decimals with a point whatever the locale: 12.5 becomes "12.5000".
QString WorkFlowMoeda(const TField* Campo) { return QString::number(Campo->AsFloat(), 'f', 4); }

// Blanks around the number are accepted, so " 12 " gives 12, while an empty text or "1.5" throws.
// The message quotes the text untrimmed.
int WorkFlowInt(const QString& Texto)
{
  bool ok = false;
  const int n = Texto.trimmed().toInt(&ok);
  if (!ok)
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Texto));
  return n;
}

// A missing movement type or field counts as 0, and that 0 is passed on to the hosted objects.
int WorkFlowCampoTipo(TTMV* Tmv, const char* Campo)
{
  const TTMVItem* item = Tmv ? Tmv->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return item ? item->GetAsInteger() : 0;
}

}  // namespace

TAprovacaoMovimentoWorkFlow::TAprovacaoMovimentoWorkFlow(const QString& Contexto, TDatabase* Connection)
    : TDBServicesMovimento(Contexto, Connection)
{
  // The objects come first because CarregaAtendente calls FAtendente. An exception from either
  // step leaves no service object behind.
  CriaObjetosWorkFlow();
  CarregaAtendente();
}

TAprovacaoMovimentoWorkFlow::~TAprovacaoMovimentoWorkFlow()
{
  // Explicit resets fix the release order here, independent of the order in which the members are
  // declared.
  FRegra.reset();
  FAtendente.reset();
  FWorkFlow.reset();
}

void TAprovacaoMovimentoWorkFlow::CriaObjetosWorkFlow()
{
  FRegra = WorkFlowCria(QStringLiteral("pCURegra.ClassRegra"),
                        QStringLiteral("Ocorreu um erro ao carregar a DLL pCURegra.Verifique se esta DLL e se a Type "
                                       "Library QXSWebProvider estão registradas corretamente"));
  FAtendente = WorkFlowCria(QStringLiteral("CUAtendente.Atendente"),
                            QStringLiteral("Ocorreu um erro ao carregar a DLL CUAtendente.Verifique se esta DLL e se "
                                           "a Type Library     QXSWebProvider estão registradas corretamente"));
  FWorkFlow = WorkFlowCria(QStringLiteral("QXSCUWorkFlow.RdmWorkFlow"),
                           QStringLiteral("Ocorreu um erro ao carregar a DLL QXSCUWorkFlow.Verifique se esta DLL e se "
                                          "a Type Library QXSWebProvider estão registradas corretamente"));
}

void TAprovacaoMovimentoWorkFlow::CarregaAtendente()
{
  const QString resposta =
      FAtendente->Invoke(QStringLiteral("GetInfoAtendente"), {Contexto()->GetText(), Contexto()->GetCodUsuario()})
          .toString();
  // The reply is read as company;location;attendant, so "1;2;15" gives 1, 2 and 15. Further parts
  // are ignored.
  const QStringList valores = resposta.split(u';');
  // Must precede at(2), which requires a third element.
  if (valores.size() < 3)
    throw Exception(QStringLiteral("List index out of bounds (%1)").arg(valores.size()));
  // A third part of "0" means that the user has no active attendant, so the approval stops before
  // any record is created.
  if (valores.at(2) == u"0")
    throw Exception(kWorkFlowPrefixo + QStringLiteral("\r\n") +
                    QStringLiteral("Usuário do QXMedulon não está relacionado a um atendente no QX Cursio ou o "
                                   "atendente relacionado não está ativo!!!"));
  FCodColigadaAtendente = WorkFlowInt(valores.at(0));
  FCodLocal = WorkFlowInt(valores.at(1));
  FCodAtendente = WorkFlowInt(valores.at(2));
}

// Works in two stages with separate error handling: creating and linking the record, then
// forwarding it. GetTMV supplies the two type codes, so both callers run AtribuiTexto first.
void TAprovacaoMovimentoWorkFlow::AprovaMovimento(int IdMov)
{
  const QString ctx = Contexto()->GetText();
  TTMV* tmv = GetTMV();
  const int tipoAtendimento = WorkFlowCampoTipo(tmv, "CODTIPOATENDIMENTO");
  const int grupoAtendimento = WorkFlowCampoTipo(tmv, "CODGRUPOATENDIMENTO");
  // Declared outside the try because the forwarding stage and its error message need the number
  // too.
  int registro = 0;
  try {
    registro = FRegra
                   ->Invoke(QStringLiteral("InserirAtendimento"),
                            {ctx, FCodLocal, FCodColigadaAtendente, FCodColigadaAtendente, FCodAtendente})
                   .toInt();
    FRegra->Invoke(QStringLiteral("SetDadosAtendimento"),
                   {ctx, QString::number(FCodColigadaAtendente), QString::number(FCodLocal), QString::number(registro),
                    QString::number(tipoAtendimento), QString::number(grupoAtendimento)});
    const QString assunto = QStringLiteral("Aprovação de Movimentos");
    QString texto = TextoSolicitacao(IdMov);
    const QString evento = QStringLiteral("ccOnFormataTextoSolicitacao");
    TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr;
    // A plug-in registered for this event replaces the whole text; what TextoSolicitacao built is
    // not merged with it.
    if (comandos && comandos->IsRegistered(evento)) {
      TPlgFormataAtendimentoWF plg;
      plg.IdMov = IdMov;
      comandos->Execute(evento, false, &plg);
      texto = plg.Texto.toString();
    }
    if (registro != 0) {
      FRegra->Invoke(QStringLiteral("SetTexto"),
                     {ctx, QStringLiteral("HSOLICITACAO"), QStringLiteral("TEXTOSOLICITACAO"), texto,
                      FCodColigadaAtendente, FCodLocal, registro});
      FRegra->Invoke(QStringLiteral("SetTexto"), {ctx, QStringLiteral("HATENDIMENTOEXT"), QStringLiteral("ASSUNTOOC"),
                                                  assunto, FCodColigadaAtendente, FCodLocal, registro});
      // The link is written after both texts, so a failure in SetTexto leaves no row in TMOVATEND.
      ExecSQL(QStringLiteral("INSERT INTO TMOVATEND (CODCOLIGADA, IDMOV, CODATENDIMENTO,CODLOCAL, CODCOLIGADAATEND) "
                             "VALUES (:CODCOLIGADA, :IDMOV, :CODATENDIMENTO, :CODLOCAL, :CODCOLIGADAATEND) "),
              {Contexto()->GetCodColigada(), IdMov, registro, FCodLocal, FCodColigadaAtendente});
    }
  } catch (const Exception& e) {
    throw Exception(kWorkFlowPrefixo + QStringLiteral("\r\n") + e.Message());
  }
  // no record: nothing to forward
  if (registro == 0)
    return;
  // Handled apart from the first stage because the record already exists here: the message gives
  // its number and tells the user to advance the task by hand.
  try {
    FWorkFlow->Invoke(QStringLiteral("RepassaPrimeiraTarefa"),
                      {ctx, FCodColigadaAtendente, FCodLocal, registro, FCodAtendente, tipoAtendimento});
  } catch (const Exception& e) {
    // a record that did not reach its workflow is not linked to the movement
    ExecSQL(QStringLiteral("DELETE FROM TMOVATEND WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND "
                           "CODATENDIMENTO = :CODATENDIMENTO"),
            {Contexto()->GetCodColigada(), IdMov, registro});
    throw Exception(QStringLiteral("Erro ao inserir o atendimento de nº %1 no processo de WorkFlow: %2 \r\nÉ preciso "
                                   "acessar o QXCursio e utilizar a opção \r\nAvançar Tarefa disponível para o "
                                   "atendimento criado.")
                        .arg(QString::number(registro), e.Message()));
  }
}

// Builds a plain text table: a heading line for the movement, the column titles and one line per
// item.
QString TAprovacaoMovimentoWorkFlow::TextoSolicitacao(int IdMov)
{
  const int coligada = Contexto()->GetCodColigada();
  const QString crlf = QStringLiteral("\r\n");
  const QString linha = RepeteCaracter(u'=', 100) + crlf;
  QString r = QStringLiteral("Aprovar Movimento:") + crlf + linha;
  {
    // The inner block closes this data set before the items query is opened.
    const std::unique_ptr<TDataSet> mov =
        AbreSQL(QStringLiteral("SELECT IDMOV,NUMEROMOV,CODCCUSTO,VALORLIQUIDO FROM TMOV  WHERE  CODCOLIGADA "
                               "=:CODCOLIGADA AND IDMOV =:IDMOV "),
                {coligada, IdMov});
    r += QStringLiteral("ID: ") + AjustaTexto(mov->FieldByName(QStringLiteral("IDMOV"))->AsString(), 20, 0) +
         QStringLiteral("Número: ") + AjustaTexto(mov->FieldByName(QStringLiteral("NUMEROMOV"))->AsString(), 41, 0) +
         QStringLiteral("Centro de Custo: ") +
         AjustaTexto(mov->FieldByName(QStringLiteral("CODCCUSTO"))->AsString(), 40, 0) +
         QStringLiteral("Valor Liquido: ") +
         AjustaTexto(WorkFlowMoeda(mov->FieldByName(QStringLiteral("VALORLIQUIDO"))), 30, 0) + crlf;
  }
  r += linha;
  // The widths 100, 15, 15 and 20 are repeated in the item loop below; change both places together
  // or the columns no longer line up.
  r += AjustaTexto(QStringLiteral("Descrição"), 100, 0) + AjustaTexto(QStringLiteral("Unidade"), 15, 1) +
       AjustaTexto(QStringLiteral("Quantidade"), 15, 1) + AjustaTexto(QStringLiteral("Preço Unitário"), 20, 1) + crlf;
  r += linha;
  // The inner join leaves out an item whose product is not in TPRD under the same company.
  const std::unique_ptr<TDataSet> itens =
      AbreSQL(QStringLiteral(
                  "SELECT T.NOMEFANTASIA,TI.QUANTIDADE,TI.CODUND,TI.PRECOUNITARIO  FROM TITMMOV TI,TPRD T          "
                  "                             WHERE  T.CODCOLIGADA = TI.CODCOLIGADA AND TI.IDPRD = T.IDPRD AND "
                  "   TI.CODCOLIGADA =:CODCOLIGADA AND TI.IDMOV =:IDMOV           "),
              {coligada, IdMov});
  // The quantity is cut to a whole number, so 2.75 shows as 2, while the unit price keeps four
  // decimals. With no items only the column titles remain.
  for (; !itens->Eof(); itens->Next())
    r += AjustaTexto(itens->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString(), 100, 0) +
         AjustaTexto(itens->FieldByName(QStringLiteral("CODUND"))->AsString(), 15, 1) +
         AjustaTexto(QString::number(qint64(itens->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat())), 15, 1) +
         AjustaTexto(WorkFlowMoeda(itens->FieldByName(QStringLiteral("PRECOUNITARIO"))), 20, 1) + crlf;
  return r;
}

// One service handles the whole list, so the attendant is looked up once and CodTmv applies to
// every id. An exception ends the loop: the remaining ids are not tried and no message is shown.
QString AprovaMovimentosWorkFlow(const QString& Contexto, TDatabase* Connection, const QString& CodTmv,
                                 const QStringList& IdsMov)
{
  TAprovacaoMovimentoWorkFlow servico(Contexto, Connection);
  servico.AtribuiTexto(CodTmv);
  int aprovados = 0;
  for (const QString& id : IdsMov) {
    const int idMov = WorkFlowInt(id);
    // Skipped movements do not add to the count but stay in the total of the message.
    if (MovimentoTemAtendimento(idMov))
      continue;
    servico.AprovaMovimento(idMov);
    ++aprovados;
  }
  // With five ids of which two already had a request, the text reads "3 aprovado(s) com sucesso em
  // 5 movimento(s)".
  const QString msg =
      aprovados == 0
          ? QStringLiteral("Nenhum Movimento foi Aprovado")
          : QStringLiteral("%1 aprovado(s) com sucesso em %2 movimento(s)").arg(aprovados).arg(IdsMov.size());
  MensagemInformacao(msg);
  return msg;
}

// Single-movement variant that shows no message. The service is constructed before the test, so a
// user without an attendant gets the exception even when the movement would be skipped.
void AprovaNovoMovimentoWorkFlow(const QString& Contexto, TDatabase* Connection, const QString& CodTmv, int IdMov)
{
  TAprovacaoMovimentoWorkFlow servico(Contexto, Connection);
  if (MovimentoTemAtendimento(IdMov))
    return;
  servico.AtribuiTexto(CodTmv);
  servico.AprovaMovimento(IdMov);
}
