/*
 * Connects the billing code to the boleto routines and to the movement's billing calculation. Two
 * adapter classes forward interface calls to free functions, and RegistraCobranca installs one
 * object of each before registering the calculation as a named module service. That service
 * receives a movement id and an optional owner object, and keeps one calculator per owner until
 * the owner is destroyed.
 */
#include "RegistroCobranca.h"
#include "Main.h"
#include "MDServicosCobranca.h"
#include "PEdInformaRemCob.h"
#include "PEuCalcCobranca.h"
#include "PEuBoleto.h"
#include "QXSBDE.h"
#include "ui/Dialogs.h"
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <memory>

namespace {

// Forwards to free functions of the same names; the leading :: is required, since without it each
// method would call itself.
class TServicosCobrancaBoleto : public TServicosCobranca {
public:
  QString MontaCodBarrasBoleto(const TDadosBoleto& D) override
  {
    // The length of the nosso número depends on the bank's layout, so it is looked up by bank
    // number on each call.
    const int tamanho =
        ExecSQLValor(QStringLiteral("SELECT CODBARRATAMNOSSONUMERO FROM FBANCOLAYOUTS (NOLOCK) WHERE NUMBANCO = :1"),
                     {D.Banco}, -1)
            .toInt();
    // The two empty strings stand in the places of DigitoCedente and NumeroDocumento, which D does
    // not supply here. Many neighbouring arguments are strings, so the compiler would not notice
    // two of them swapped.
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

// Here the caller supplies every value, including the length of the nosso número, so no query is
// made.
class TServicosBoletoBanco : public TServicosBoleto {
public:
  QString MontaCodBarrasBoleto(const QString& NossoNumero, const QString& CodBanco, const QString& NumeroAgencia,
                               const QString& DigitoCedente, const QString& NumeroDocumento, bool ValidaCampos,
                               int TamanhoNossoNumero, const QString& CodigoCedente, int TipoCobranca,
                               const QDate& DataVencimento, const QString& TipoCarteira, const QString& Carteira,
                               const QString& DigitoConvenio, const QString& Convenio, const QString& DigitoConta,
                               const QString& NumeroConta, const QString& DigitoAgencia, Currency Valor) override
  {
    return ::MontaCodBarrasBoleto(NossoNumero, CodBanco, NumeroAgencia, DigitoCedente, NumeroDocumento, ValidaCampos,
                                  TamanhoNossoNumero, CodigoCedente, TipoCobranca, DataVencimento, TipoCarteira,
                                  Carteira, DigitoConvenio, Convenio, DigitoConta, NumeroConta, DigitoAgencia, Valor);
  }
  QString GeraNossoNumeroBanco(int NumeroBanco, int Especie, int Carteira, const QString& DigitoCedente,
                               const QString& DigitoConta, const QString& NumeroConta, bool ValidaCampos,
                               int TamanhoNossoNumero, const QDate& DataEmissao, int TipoCobranca,
                               const QDate& DataVencimento, const QString& CodigoCedente, const QString& NumeroAgencia,
                               const QString& NumeroDocumento, const QString& Convenio) override
  {
    // The callee takes two arguments that the interface lacks: the true after TipoCobranca and the
    // empty string after DataVencimento. Keep both in place when changing the list.
    return CalculaNossoNumeroBoleto(NumeroBanco, Especie, Carteira, DigitoCedente, DigitoConta, NumeroConta,
                                    ValidaCampos, TamanhoNossoNumero, DataEmissao, TipoCobranca, true, DataVencimento,
                                    QString(), CodigoCedente, NumeroAgencia, NumeroDocumento, Convenio);
  }
};

}  // namespace

void RegistraCobranca()
{
  // The setters receive addresses, so the objects are static and last until the program ends.
  static TServicosCobrancaBoleto cobranca;
  SetServicosCobranca(&cobranca);
  static TServicosBoletoBanco boleto;
  SetServicosBoleto(&boleto);
  RegistraCalculoCobrancaMovimento();
}

void RegistraCalculoCobrancaMovimento()
{
  RegisterModuleService(QStringLiteral("CalculaCobrancaMovimento"), [](const QVariantList& A) {
    // one calculator for the life of the caller that passes itself: its remembered
    // remittances carry from one movement to the next
    static QHash<QObject*, std::shared_ptr<TExecutaCalculo>> porDono;
    // Without a second argument dono is null, and the call gets a fresh calculator that is
    // discarded afterwards.
    QObject* dono = A.value(1).value<QObject*>();
    std::shared_ptr<TExecutaCalculo> calc = dono ? porDono.value(dono) : nullptr;
    if (!calc) {
      calc = std::make_shared<TExecutaCalculo>();
      calc->OnInformaRemessa = [](TParRemCob& p) {
        // Anything but OK in the dialog zeroes both numbers, so values left in p by a cancelled
        // dialog are not used.
        if (TfdInformaRemCob::Executa(p) != mrOk) {
          p.IdRemCob = 0;
          p.NossoNumero = 0;
        }
      };
      if (dono) {
        porDono.insert(dono, calc);
        // Drops the entry when the owner dies; otherwise a later object at the same address would
        // inherit its calculator. The connection is made once, when the calculator is created. The
        // local shared_ptr keeps the calculator alive if the owner goes away during Calcula.
        QObject::connect(dono, &QObject::destroyed, [dono] { porDono.remove(dono); });
      }
    }
    // The movement is set on every call, because a kept calculator still holds the previous one.
    // The service returns an empty value.
    calc->SetIdMov(A.value(0).toInt());
    calc->Calcula();
    return QVariant();
  });
}
