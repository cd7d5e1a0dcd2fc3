/*
 * Builds a mail message as MIME text in memory and sends it over SMTP with libcurl. Encode writes
 * the headers, then either one text part or a multipart body with the attachments, the small
 * helpers choosing a quoted or an encoded form for names and subjects. Send encodes first, then
 * lets libcurl draw the bytes through ReadUpload while it blocks in the transfer. A failure
 * becomes an ESmtpError with a text and a flag that tells connection trouble from a later refusal.
 */
#include "SmtpClient.h"
#include <QtCore/QLocale>
#include <QtCore/QMimeDatabase>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <curl/curl.h>
#include <memory>

namespace {

// Accepts 0x20 to 0x7e. Control characters fail too, so a line break in a subject or display name
// is encoded instead of starting a new header line. Empty text passes.
bool IsPlainAscii(const QString& Text)
{
  for (QChar c : Text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e)
      return false;
  return true;
}

// Base64 in lines of 76 characters, each ended by CRLF.
QByteArray Base64Lines(const QByteArray& Data)
{
  const QByteArray b = Data.toBase64();
  QByteArray out;
  // Two bytes for each full line and two for the last: 100 bytes of data give 136 characters, in
  // lines of 76 and 60, and 140 bytes are reserved.
  out.reserve(b.size() + b.size() / 76 * 2 + 2);
  for (qsizetype i = 0; i < b.size(); i += 76)
    out += b.mid(i, 76) + "\r\n";
  return out;
}

// The bodies are all base64, whose alphabet has no "_" or "-", so no line of them can look like
// this delimiter.
QByteArray Boundary()
{
  return "=_qx_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
         QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

QByteArray DisplayAddress(const QString& Name, const QString& Address)
{
  const QByteArray addr = "<" + Address.trimmed().toUtf8() + ">";
  if (Name.trimmed().isEmpty())
    return addr;
  if (IsPlainAscii(Name)) {
    QString q = Name;
    // Backslashes are doubled first; in the other order the ones put before the quotes would be
    // doubled as well.
    q.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
    return "\"" + q.toLatin1() + "\" " + addr;
  }
  // Encoded words are not recognised inside quotes, so this form goes without them.
  return EncodeMailHeader(Name) + " " + addr;
}

// The filename parameter: plain when ASCII, else RFC 2231.
QByteArray FileNameParam(const char* Param, const QString& Name)
{
  if (IsPlainAscii(Name)) {
    QString q = Name;
    q.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\""), QLatin1String("\\\""));
    return QByteArray(Param) + "=\"" + q.toLatin1() + "\"";
  }
  // For example "é.txt" as name becomes name*=UTF-8''%C3%A9.txt.
  return QByteArray(Param) + "*=UTF-8''" + Name.toUtf8().toPercentEncoding();
}

// Begins with header lines and holds the blank line that ends them, so it can close the message's
// own headers or follow a boundary line.
QByteArray TextPart(bool Html, const QString& Body)
{
  return QByteArray("Content-Type: ") + (Html ? "text/html" : "text/plain") +
         "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(Body.toUtf8());
}

// Only points at the message, which must outlive the transfer; Pos counts the bytes already handed
// over.
struct TUpload {
  const QByteArray* Data;
  qsizetype Pos = 0;
};

// libcurl calls this repeatedly with a buffer of Size * Count bytes. With 40000 bytes and a buffer
// of 16384 the calls return 16384, 16384 and 7232; after that 0 marks the end.
size_t ReadUpload(char* Buffer, size_t Size, size_t Count, void* User)
{
  auto* u = static_cast<TUpload*>(User);
  const qsizetype n = qMin<qsizetype>(qsizetype(Size * Count), u->Data->size() - u->Pos);
  if (n <= 0)
    return 0;
  memcpy(Buffer, u->Data->constData() + u->Pos, size_t(n));
  u->Pos += n;
  return size_t(n);
}

void GlobalInit()
{
  // A local static is initialised once even when several threads arrive together, so the library's
  // global setup is not repeated.
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

}  // namespace

// Splits at commas and semicolons and drops blank pieces: "a; b,,c" gives three entries.
QStringList SplitMailAddresses(const QString& Text)
{
  QStringList out;
  for (const QString& a : Text.split(QRegularExpression(QStringLiteral("[,;]"))))
    if (!a.trimmed().isEmpty())
      out << a.trimmed();
  return out;
}

QByteArray EncodeMailHeader(const QString& Text)
{
  if (IsPlainAscii(Text))
    return Text.toLatin1();
  // encoded words of at most 45 bytes of UTF-8 each, never splitting a character
  QByteArray out;
  QByteArray chunk;
  auto flush = [&] {
    if (chunk.isEmpty())
      return;
    // The line is folded between two words; readers drop the white space between adjacent encoded
    // words, so the text joins up again.
    if (!out.isEmpty())
      out += "\r\n ";
    // 45 bytes make 60 base64 characters, 72 with the 12 of the frame, within the 75 that RFC 2047
    // allows for a word.
    out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
    chunk.clear();
  };
  for (int i = 0; i < Text.size(); ++i) {
    // A surrogate pair is taken as one unit, since half of it has no UTF-8 form.
    int len = Text.at(i).isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
    const QByteArray c = Text.mid(i, len).toUtf8();
    i += len - 1;
    // Closes the word before the character that would overfill it: of 30 "é" at 2 bytes each, 22
    // go into the first word (44 bytes) and 8 into the second.
    if (chunk.size() + c.size() > 45)
      flush();
    chunk += c;
  }
  flush();
  return out;
}

// The envelope's addresses, Bcc included; Encode writes no header for Bcc, so the others do not
// see them.
QStringList TMailMessage::Recipients() const { return To + Cc + Bcc; }

QByteArray TMailMessage::Encode() const
{
  QByteArray m;
  const QDateTime date = Date.isValid() ? Date : QDateTime::currentDateTime();
  // Minutes from UTC, with the sign printed apart from the hours: -210 gives "-0330", and -30
  // gives "-0030", where the zero hours alone would lose it.
  const int off = date.offsetFromUtc() / 60;
  // The C locale keeps the day and month names English, as mail dates need, whatever the user's
  // language.
  m += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() +
       QString::asprintf(" %c%02d%02d", off < 0 ? '-' : '+', qAbs(off) / 60, qAbs(off) % 60).toLatin1() + "\r\n";
  m += "From: " + DisplayAddress(FromName, FromAddress) + "\r\n";
  auto list = [](const QStringList& L) {
    QByteArrayList a;
    for (const QString& s : L)
      a << s.toUtf8();
    return a.join(",\r\n ");
  };
  if (!To.isEmpty())
    m += "To: " + list(To) + "\r\n";
  if (!Cc.isEmpty())
    m += "Cc: " + list(Cc) + "\r\n";
  m += "Subject: " + EncodeMailHeader(Subject) + "\r\n";
  m += "Message-ID: <" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) + "." +
       QByteArray::number(date.toMSecsSinceEpoch()) + "@quarrodex>\r\n";
  m += "MIME-Version: 1.0\r\n";
  if (Attachments.isEmpty())
    return m + TextPart(Html, Body);
  const QByteArray b = Boundary();
  m += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n\r\n";
  // Text before the first boundary, which MIME readers skip.
  m += "This is a multi-part message in MIME format.\r\n";
  m += "--" + b + "\r\n" + TextPart(Html, Body);
  QMimeDatabase types;
  for (const TMailAttachment& a : Attachments) {
    // Judged by the file name and the content together.
    const QString type = types.mimeTypeForFileNameAndData(a.FileName, a.Data).name();
    m += "--" + b + "\r\n";
    m += "Content-Type: " + type.toLatin1() + "; " + FileNameParam("name", a.FileName) + "\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; " + FileNameParam("filename", a.FileName) + "\r\n\r\n";
    // Ends with CRLF, so the next boundary starts on its own line, as it must to be recognised.
    m += Base64Lines(a.Data);
  }
  // The two dashes after the boundary mark the end of the last part.
  m += "--" + b + "--\r\n";
  return m;
}

void TSmtpClient::Send(const TMailMessage& Message)
{
  GlobalInit();
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl)
    throw ESmtpError(QStringLiteral("Falha ao iniciar o cliente SMTP"), true);
  const QByteArray url = "smtp://" + Host.trimmed().toUtf8();
  const QByteArray from = "<" + Message.FromAddress.trimmed().toUtf8() + ">";
  const QByteArray user = UserName.toUtf8(), password = Password.toUtf8();
  const QByteArray data = Message.Encode();
  curl_slist* rcpt = nullptr;
  for (const QString& r : Message.Recipients())
    rcpt = curl_slist_append(rcpt, ("<" + r.toUtf8() + ">").constData());
  // The list must last until the transfer is over; the guard frees it on return and on the throw
  // below.
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> rcptGuard(rcpt, curl_slist_free_all);
  // libcurl keeps only pointers to upload, error and the recipients, so these locals must live
  // through curl_easy_perform.
  TUpload upload{&data};
  char error[CURL_ERROR_SIZE] = {0};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.constData());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(ConnectTimeout));
  // Covers the whole transfer, connecting included, so a large attachment on a slow line counts
  // against it.
  curl_easy_setopt(c, CURLOPT_TIMEOUT, long(Timeout));
  // STARTTLS whenever offered, so that a login never goes out in clear when avoidable
  curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
  if (Login) {
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
  }
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
  curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
  curl_easy_setopt(c, CURLOPT_READDATA, &upload);
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  // Lets libcurl announce the message's size to a server that supports it.
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(data.size()));
  const CURLcode rc = curl_easy_perform(c);
  if (rc == CURLE_OK)
    return;
  long response = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response);
  QString text = QString::fromUtf8(error).trimmed();
  // The error buffer has the more exact text but may stay empty; then the general text of the code
  // is used.
  if (text.isEmpty())
    text = QString::fromUtf8(curl_easy_strerror(rc));
  // Adds the server's reply code unless the text already has it: "Login denied" with 535 becomes
  // "Login denied (535)".
  if (response > 0 && !text.contains(QString::number(response)))
    text += QStringLiteral(" (%1)").arg(response);
  double connectTime = 0;
  curl_easy_getinfo(c, CURLINFO_CONNECT_TIME, &connectTime);
  // True for failures to reach the server or agree on TLS. A timeout counts only if no connection
  // was made (connect time 0), and an odd reply only if no reply code was read; a refused login or
  // recipient gives false.
  const bool connection =
      rc == CURLE_COULDNT_RESOLVE_HOST || rc == CURLE_COULDNT_CONNECT || rc == CURLE_SSL_CONNECT_ERROR ||
      rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_URL_MALFORMAT || rc == CURLE_UNSUPPORTED_PROTOCOL ||
      (rc == CURLE_OPERATION_TIMEDOUT && connectTime <= 0) || (rc == CURLE_WEIRD_SERVER_REPLY && response == 0);
  throw ESmtpError(text, connection);
}
