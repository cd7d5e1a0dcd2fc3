#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <functional>
#include <memory>

// The serial port of a cheque reader: odd parity, 7 data bits, a read buffer of 9064 bytes.
class TPortaLeitora : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  QString Nome;
  virtual bool Abre() = 0;
  virtual void Fecha() = 0;
  virtual bool Aberta() const = 0;
  // The characters waiting, taken from the port.
  virtual QByteArray Le() = 0;
signals:
  void Recebido();
};

// The port of the machine: "COMn" is its n-th serial device, any other name a device path.
std::unique_ptr<TPortaLeitora> CriaPortaSerialLeitora();
// Replaces the machine's port (tests); nullptr puts it back. Returns the previous creator.
using TCriaPortaLeitora = std::function<std::unique_ptr<TPortaLeitora>()>;
TCriaPortaLeitora InstalaPortaLeitora(TCriaPortaLeitora Cria);

// The columns of a cheque read from its CMC-7 line.
struct TDadosCMC7 {
  QString Banco, Agencia, Numero, Conta, CMC;
};
// The serial reader's buffer: one character in front of the line; false when 32 or fewer.
bool DadosLeituraSerial(const QString& Buffer, TDadosCMC7& Dados);
// The keyboard reader's line: false unless exactly 34 characters.
bool DadosLeituraTeclado(const QString& Linha, TDadosCMC7& Dados);
