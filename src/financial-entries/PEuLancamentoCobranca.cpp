#include "PEuLancamento.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

TField* CobCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }
bool CobVazio(TDataSet* D, const char* Nome) { return CobCampo(D, Nome)->AsString().trimmed().isEmpty(); }

void CobAtribui(TDataSet* D, const char* Nome, const QVariant& Valor)
{
  TField* f = CobCampo(D, Nome);
  if (!f->ReadOnly)
    f->SetValue(Valor);
}

const QString CobMsgBloqueado = QStringLiteral("Lançamento bloqueado para alterações.");
const QString CobMsgSemCaixa = QStringLiteral("Lançamento não possui Conta Caixa definida.");

}  // namespace

void TLancamento::PreencheDadosCobranca()
{
  TField* colCxa = CobCampo(FLan, "CODCOLCXA");
  if (colCxa->IsNull() || CobVazio(FLan, "CODCXA") ||
      (!CobVazio(FLan, "CNABCARTEIRA") && !CobVazio(FLan, "CNABBANCO") && !CobVazio(FLan, "CONVENIO")))
    return;
  const auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT FCXA.NUMBANCO, FCONTA.CARTEIRA, FCONTA.CONVENIO, FCONTA.DIGCONVENIO FROM FCXA (NOLOCK), "
                       "FCONTA (NOLOCK) WHERE FCXA.CODCOLIGADA = :1 AND FCXA.CODCXA = :2 AND FCONTA.CODCOLIGADA = "
                       "FCXA.CODCOLCONTA AND FCONTA.NUMBANCO = FCXA.NUMBANCO AND FCONTA.NUMAGENCIA = FCXA.NUMAGENCIA "
                       "AND FCONTA.NROCONTA = FCXA.NROCONTA"),
                   {colCxa->Value(), CobCampo(FLan, "CODCXA")->AsString()});
  if (q->IsEmpty() || (FLan->State() != dsEdit && FLan->State() != dsInsert) ||
      CobCampo(FLan, "PAGREC")->AsInteger() != 1)
    return;
  if (CobVazio(FLan, "CNABCARTEIRA"))
    CobAtribui(FLan, "CNABCARTEIRA", q->Fields(1)->Value());
  if (CobVazio(FLan, "CNABBANCO"))
    CobAtribui(FLan, "CNABBANCO", q->Fields(0)->Value());
  if (CobVazio(FLan, "CONVENIO")) {
    CobAtribui(FLan, "CONVENIO", q->Fields(2)->Value());
    CobAtribui(FLan, "DIGCONVENIO", q->Fields(3)->Value());
  }
}

// The bank layouts that compose a bar code belong to the settlement's bank objects; until
// they are installed the request is refused and the entry is left as it was.
void TLancamento::GeraCodigoBarras(TDataSet* Lancamento, TDataSet*)
{
  TDataSet* d = Lancamento ? Lancamento : FLan;
  if (CobCampo(d, "PAGREC")->AsInteger() == 2)
    throw Exception(QStringLiteral("Só é permitido gear Código de Barras para lançamentos a receber"));
  if (CobCampo(d, "ALTERACAOBLOQUEADA")->AsInteger() == 1)
    throw Exception(CobMsgBloqueado);
  if (CobCampo(d, "CODCOLCXA")->IsNull() || CobCampo(d, "CODCOLCXA")->AsInteger() < 0 || CobVazio(d, "CODCXA"))
    throw Exception(CobMsgSemCaixa);
  if (CobCampo(d, "DATAVENCIMENTO")->IsNull())
    throw Exception(QStringLiteral("Campo \"Data de Vencimento\" está vazio."));
  if (CobVazio(d, "CNABNOSSONUMERO"))
    throw Exception(QStringLiteral("Campo \"Nosso Número\" está vazio."));
  if (CobCampo(d, "CODIGOBARRA")->ReadOnly)
    throw Exception(QStringLiteral("Código de barras não pode ser alterado.") +
                    (CobCampo(d, "CODAPLICACAO")->AsString() == QLatin1String("S")
                         ? QStringLiteral("Lançamento gerado pelo QX Docenta.net. ")
                         : QString()));
  throw Exception(QStringLiteral("A geração do código de barras não está disponível nesta instalação."));
}

void TLancamento::GeraNossoNumero(TDataSet* Lancamento)
{
  TDataSet* d = Lancamento ? Lancamento : FLan;
  if (CobCampo(d, "PAGREC")->AsInteger() == 2)
    throw Exception(QStringLiteral("Só é permitido gear Nosso Número para lançamentos a receber"));
  if (CobCampo(d, "ALTERACAOBLOQUEADA")->AsInteger() == 1)
    throw Exception(CobMsgBloqueado);
  if (CobCampo(d, "CODCXA")->IsNull())
    throw Exception(CobMsgSemCaixa);
  if (CobVazio(d, "NUMERODOCUMENTO"))
    throw Exception(QStringLiteral("O número do documento do lançamento não está preenchido."));
  TQXSPlugin* plugins = QXSPlugin();
  if (plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnGerarNossoNumero"))) {
    plugins->Commands()->Execute(QStringLiteral("ccOnGerarNossoNumero"), false, d);
    return;
  }
  throw Exception(QStringLiteral("A geração do nosso número não está disponível nesta instalação."));
}
