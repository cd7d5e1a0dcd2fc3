#include "RegistroCobranca.h"
#include "MDServicosCobranca.h"
#include "PEuBoleto.h"
#include "QXSBDE.h"

namespace {

class TServicosCobrancaBoleto : public TServicosCobranca {
public:
  QString MontaCodBarrasBoleto(const TDadosBoleto& D) override
  {
    const int tamanho =
        ExecSQLValor(QStringLiteral("SELECT CODBARRATAMNOSSONUMERO FROM FBANCOLAYOUTS (NOLOCK) WHERE NUMBANCO = :1"),
                     {D.Banco}, -1)
            .toInt();
    return ::MontaCodBarrasBoleto(D.NossoNumero, D.Banco, D.Agencia, QString(), QString(), true, tamanho, D.CodCedente,
                                  D.TipoCobranca, D.Vencimento, QString::number(D.TipoCarteira), D.Carteira,
                                  D.DigitoConvenio, D.Convenio, D.DigitoConta, D.Conta, D.DigitoAgencia, D.Valor);
  }
  QString LinhaDigitavelDeCodBarras(const QString& CodBarras) override
  {
    return ::LinhaDigitavelDeCodBarras(CodBarras, true);
  }
  QString FormataLinhaDigitavel(const QString& Linha) override { return ::FormataLinhaDigitavel(Linha); }
};

}  // namespace

void RegistraCobranca()
{
  static TServicosCobrancaBoleto servicos;
  SetServicosCobranca(&servicos);
}
