/*
 * Reads cheque data from a reader on a serial port or acting as a keyboard. The port object only
 * delivers raw characters and signals their arrival; the two parsing functions then cut a complete
 * line into bank, branch, account and cheque number by fixed columns. The port is made through a
 * replaceable creator, so a caller can swap the device without touching the parsing.
 */
#include "PEuLeitoraCheque.h"
#include <QtSerialPort/QSerialPort>
#include <QtSerialPort/QSerialPortInfo>
#include <QtCore/QRegularExpression>
#include <algorithm>

namespace {

class TPortaSerial : public TPortaLeitora {
public:
  // The device's signal is passed on as Recebido, so listeners depend only on the abstract port.
  TPortaSerial() { connect(&FPorta, &QSerialPort::readyRead, this, &TPortaLeitora::Recebido); }
  bool Abre() override
  {
    FPorta.setPortName(Dispositivo(Nome));
    FPorta.setReadBufferSize(9064);
    if (!FPorta.open(QIODevice::ReadOnly))
      return false;
    FPorta.setParity(QSerialPort::OddParity);
    FPorta.setDataBits(QSerialPort::Data7);
    return true;
  }
  void Fecha() override
  {
    if (FPorta.isOpen())
      FPorta.close();
  }
  bool Aberta() const override { return FPorta.isOpen(); }
  QByteArray Le() override { return FPorta.readAll(); }

private:
  // "COMn": the n-th serial device of the machine, in name order
  static QString Dispositivo(const QString& Nome)
  {
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(Nome.trimmed());
    if (!m.hasMatch())
      return Nome.trimmed();
    QList<QSerialPortInfo> portas = QSerialPortInfo::availablePorts();
    std::sort(portas.begin(), portas.end(),
              [](const QSerialPortInfo& A, const QSerialPortInfo& B) { return A.portName() < B.portName(); });
    const int n = m.captured(1).toInt();
    // Names are sorted as text: with ttyS0 and ttyUSB0 present, COM2 opens ttyUSB0. A number
    // beyond the list falls through and the name is tried as typed.
    if (n >= 1 && n <= portas.size())
      return portas.at(n - 1).systemLocation();
    return Nome.trimmed();
  }
  QSerialPort FPorta;
};

TCriaPortaLeitora& Criador()
{
  static TCriaPortaLeitora cria;
  return cria;
}

}  // namespace

std::unique_ptr<TPortaLeitora> CriaPortaSerialLeitora()
{
  // An empty std::function tests false, which is how installing nullptr brings the serial port
  // back.
  if (Criador())
    return Criador()();
  return std::make_unique<TPortaSerial>();
}

TCriaPortaLeitora InstalaPortaLeitora(TCriaPortaLeitora Cria)
{
  TCriaPortaLeitora anterior = std::move(Criador());
  Criador() = std::move(Cria);
  return anterior;
}

bool DadosLeituraSerial(const QString& Buffer, TDadosCMC7& Dados)
{
  // The last column read is index 32 (account, 7 characters from 26), so at least 33 characters
  // are needed. On false Dados is left untouched.
  if (Buffer.size() <= 32)
    return false;
  // positions from 1, one character in front of the line
  Dados.Banco = Buffer.mid(2, 3);
  Dados.Agencia = Buffer.mid(5, 4);
  Dados.Conta = Buffer.mid(26, 7);
  Dados.Numero = Buffer.mid(14, 6);
  Dados.CMC.clear();
  return true;
}

bool DadosLeituraTeclado(const QString& Linha, TDadosCMC7& Dados)
{
  if (Linha.size() != 34)
    return false;
  Dados.Banco = Linha.mid(1, 3);
  Dados.Agencia = Linha.mid(4, 4);
  Dados.Numero = Linha.mid(13, 6);
  // The account is rebuilt as six digits, a dash and the check digit at index 31.
  Dados.Conta = Linha.mid(25, 6) + u'-' + Linha.mid(31, 1);
  // The three blocks of 8, 10 and 12 characters are joined with spaces, skipping the separators at
  // 0, 9, 20 and 33.
  Dados.CMC = Linha.mid(1, 8) + u' ' + Linha.mid(10, 10) + u' ' + Linha.mid(21, 12);
  return true;
}
