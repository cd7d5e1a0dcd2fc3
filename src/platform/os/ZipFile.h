#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

// Zip archives (the packages of .docx and .xlsx documents) read and written whole,
// entries stored or deflated. Folders and encryption are not handled.
struct TZipEntry {
  QString Name;
  QByteArray Data;
};

// The entries of an archive in their central-directory order; raises when the bytes are
// not a zip archive or an entry does not unpack (or fails its CRC).
QList<TZipEntry> UnpackZip(const QByteArray& Zip);
// The same for a file; raises when it cannot be read.
QList<TZipEntry> ReadZipFile(const QString& FileName);
// The archive of the entries, each deflated.
QByteArray PackZip(const QList<TZipEntry>& Entries);
// Writes the archive to the file (replaced only when the whole archive was written);
// raises when it cannot be written.
void WriteZipFile(const QString& FileName, const QList<TZipEntry>& Entries);
// The data of the named entry (an empty array when absent).
QByteArray ZipEntryData(const QList<TZipEntry>& Entries, const QString& Name);
