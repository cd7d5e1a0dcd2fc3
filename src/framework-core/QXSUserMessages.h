#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>

// A message between logged-in users as it travels: 600 bytes. Kind at 0 (32-bit; 1 asks
// for a confirmation, 2 is the confirmation), Sender at 4 and Computer at 35 (a length
// byte and 30 characters each), SentAt at 72 (days since 30/12/1899 as an 8-byte
// float), Text at 80 (512 characters and a zero).
struct TQXSMessageRecord {
  static constexpr int Size = 600;
  static constexpr int MaxText = 512;
  static constexpr qint32 KindConfirm = 1;
  static constexpr qint32 KindConfirmation = 2;

  qint32 Kind = 0;
  QString Sender;
  QString Computer;
  QDateTime SentAt;
  QString Text;

  QByteArray Pack() const;
  // False when Data is not a whole record.
  static bool Unpack(const QByteArray& Data, TQXSMessageRecord& Record);
};

// The TCP port both endpoints use (0 in tests: the server's own port is taken).
extern quint16 QXSMessagePort;
