#pragma once
#include <QtCore/QHash>
#include <QtCore/QString>
#include <functional>

class TDataSet;

// Mail merge of the rows of an open dataset into a letter document (.docx): every merge
// field of the letter names a column of the result; the merged document holds the
// letter once per row, each copy a section of its own.
class TQXSWordMerge {
public:
  TQXSWordMerge() = default;
  // Merges the rows into FileName and writes the merged document (OutputFile, or a file
  // in the temporary folder named after the letter). View opens it with the desktop's
  // program; otherwise it is opened for printing through the same program. Raises
  // "Não existem dados para serem enviados ao Microsoft Word!" for an empty result.
  QString Execute(TDataSet* Query, const QString& FileName, bool View);

  QString OutputFile;

  // Opens a merged document (View: to read, else to print); the default asks the desktop.
  // Returns the previous one.
  using TAbreDocumento = std::function<void(const QString& FileName, bool View)>;
  static TAbreDocumento SetAbreDocumento(TAbreDocumento Opener);
};

// Called on each row of a merge: makes that row's headers and footers and gives the
// new relationship id of each one the letter refers to (old id -> new id).
using TMergeSectionParts = std::function<QHash<QString, QString>()>;

// The document part of a letter merged with the rows: the body repeated per row with
// each merge field replaced by the value of its column, each row's section pointed at
// the headers and footers SectionParts makes for it. Raises for a field that names no
// column.
QByteArray MergeDocumentXml(const QByteArray& DocumentXml, TDataSet* Query,
                            const TMergeSectionParts& SectionParts = {});
// A header or footer part with its merge fields filled from the current row.
QByteArray MergePartXml(const QByteArray& PartXml, TDataSet* Query);
