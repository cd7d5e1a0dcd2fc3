#pragma once
#include <QtCore/QString>

class TClientDataSet;
class TDataSetProvider;

// Converts between a provider's client dataset and the XML of an ADO.NET DataSet
// (inline schema, then the rows) or DiffGram. Numbers and dates are written and read in
// one fixed form whatever the workstation's settings.
class TNativeXNet {
public:
  // The DataSet XML of the client dataset's current data.
  static QString WriteDataSetXML(TDataSetProvider* Provider, TClientDataSet* DataSet);
  // Loads the DiffGram's inserts, updates and deletes into the change log of DataSet
  // (opened with no records). Malformed XML raises before anything is loaded.
  static void ReadDiffGram(TDataSetProvider* Provider, TClientDataSet* DataSet, const QString& Text);
};
