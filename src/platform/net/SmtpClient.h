#pragma once
#include "core/Exception.h"
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// One attached file of a message.
struct TMailAttachment {
  QString FileName;  // the name shown to the reader (no folder)
  QByteArray Data;
};

// A mail message as MIME text (UTF-8). Without attachments it is one text/plain or
// text/html part; with attachments a multipart/mixed whose first part is the body.
struct TMailMessage {
  QString FromName;
  QString FromAddress;
  QStringList To;
  QStringList Cc;
  QStringList Bcc;  // recipients only: never written into the headers
  QString Subject;
  QDateTime Date;
  bool Html = false;
  QString Body;
  QList<TMailAttachment> Attachments;

  QByteArray Encode() const;
  // Every recipient of To, Cc and Bcc.
  QStringList Recipients() const;
};

// The addresses of a text separated by "," or ";" (blanks trimmed, empty items left out).
QStringList SplitMailAddresses(const QString& Text);
// A header value with non-ASCII text as RFC 2047 encoded words.
QByteArray EncodeMailHeader(const QString& Text);

// An SMTP failure: Connection tells that the server could not be reached at all.
class ESmtpError : public Exception {
public:
  ESmtpError(const QString& Message, bool Connection) : Exception(Message), FConnection(Connection) {}
  bool ConnectionFailure() const { return FConnection; }

private:
  bool FConnection;
};

// An SMTP client over libcurl. Host is "name" or "name:port" (port 25 when none). The
// session is upgraded with STARTTLS whenever the server offers it, before any login.
class TSmtpClient {
public:
  QString Host;
  QString UserName;
  QString Password;
  bool Login = false;  // authenticate with UserName and Password
  int ConnectTimeout = 30;  // seconds
  int Timeout = 120;  // seconds for the whole session

  // Connects, sends the message to all its recipients and disconnects. Raises
  // ESmtpError with the server's or the library's text.
  void Send(const TMailMessage& Message);
};
