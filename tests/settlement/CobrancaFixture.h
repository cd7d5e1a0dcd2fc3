#pragma once
// The settlement fixture with bank collection: CX1 is the cash account of bank 001, agency
// 1234-5, account 56789-0 (wallet 18, agreement 1234567, assignor 7654321), whose slips carry
// 17-digit our-numbers and the entry's original value; remittance 1 of bank 001 numbers from
// 100. Movement 50 has three receivables (2001 to 2003) on CX1.
#include "BaixaModuloFixture.h"
#include "PEuCalcCobranca.h"
#include <functional>

class Cobranca : public BaixaModulo {
protected:
  static constexpr int kIdMov = 50;

  void SetUp() override
  {
    BaixaModulo::SetUp();
    Insere(QStringLiteral("GBANCO"), {"NUMBANCO", "NOME", "NUMEROOFICIAL"},
           {QStringLiteral("001"), QStringLiteral("Banco do Brasil"), QStringLiteral("001")});
    Insere(QStringLiteral("GAGENCIA"), {"NUMBANCO", "NUMAGENCIA", "NOME", "DIGAG"},
           {QStringLiteral("001"), QStringLiteral("1234"), QStringLiteral("Centro"), QStringLiteral("5")});
    Insere(QStringLiteral("FCONTA"),
           {"CODCOLIGADA", "NUMBANCO", "NUMAGENCIA", "NROCONTA", "DIGCONTA", "CONVENIO", "CARTEIRA", "TIPOCOB",
            "TIPOCARTEIRA", "CODCEDENTE"},
           {1, QStringLiteral("001"), QStringLiteral("1234"), QStringLiteral("56789"), QStringLiteral("0"),
            QStringLiteral("1234567"), QStringLiteral("18"), 1, 1, QStringLiteral("7654321")});
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE FCXA SET NUMBANCO = '001', NUMAGENCIA = '1234', NROCONTA = '56789', "
                                    "CODCOLCONTA = 1 WHERE CODCOLIGADA = 1 AND CODCXA = 'CX1'"),
                     {});
    Insere(QStringLiteral("FBANCOLAYOUTS"), {"NUMBANCO", "VALORCODBARRAS", "CODBARRATAMNOSSONUMERO"},
           {QStringLiteral("001"), 1, 17});
    Remessa(1, 100);
    for (int id = 2001; id <= 2003; ++id)
      Receber(id);
  }
  void Remessa(int IdRemCob, qint64 Sequencia, const QVariant& Limite = QVariant(),
               const QString& Convenio = QStringLiteral("1234567"))
  {
    Insere(QStringLiteral("FREMCOB"),
           {"CODCOLIGADA", "IDREMCOB", "CODBANCO", "AGENCIA", "CEDENTE", "CONVENIO", "SEQNOSSONUMERO",
            "LIMSUPNOSSONUM"},
           {1, IdRemCob, QStringLiteral("001"), QStringLiteral("1234"), QStringLiteral("7654321"), Convenio, Sequencia,
            Limite});
  }
  // A receivable of movement 50 on CX1, with the cash account's bank data.
  void Receber(int IdLan, double Valor = 150)
  {
    Entrada(IdLan, 1, Valor, {"IDMOV", "NFOUDUP", "CNABBANCO", "CNABCARTEIRA", "CONVENIO"},
            {kIdMov, 0, QStringLiteral("001"), QStringLiteral("18"), QStringLiteral("1234567")});
  }
  qint64 Sequencia(int IdRemCob = 1)
  {
    return Valor(QStringLiteral("SELECT SEQNOSSONUMERO FROM FREMCOB WHERE CODCOLIGADA = 1 AND IDREMCOB = :1"),
                 {IdRemCob})
        .toLongLong();
  }
  // The our-numbers of the movement's entries, in order ("" for none).
  QStringList NossosNumeros()
  {
    QStringList r;
    for (const QVariantList& l :
         qxtest::SelectAll(*Db, QStringLiteral("SELECT CNABNOSSONUMERO FROM FLAN WHERE CODCOLIGADA = 1 AND IDMOV = 50 "
                                               "ORDER BY IDLAN")))
      r << l.value(0).toString();
    return r;
  }
  // The 17-digit our-number of bank 001 with agreement 1234567 for a base.
  static QString Numero(qint64 Base)
  {
    return QStringLiteral("1234567") + QString::number(Base).rightJustified(10, u'0');
  }
  // Numbers movement 50 with the dialog answered by Responde; the message of the failure,
  // "" when numbered.
  QString Numera(const std::function<void(TParRemCob&)>& Responde, QString* Existente = nullptr)
  {
    try {
      TExecutaCalculo calc;
      calc.OnInformaRemessa = Responde;
      calc.SetIdMov(kIdMov);
      const QString r = calc.Calcula();
      if (Existente)
        *Existente = r;
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  }
};
