#pragma once
#include "QXSFormat.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class QWidget;
class TDataSet;

// A stopwatch that adds up the time between Start and Stop; Elapsed is in days and
// negative while running.
class TChronograph {
public:
  double Elapsed = 0;
  int Starts = 0;
  void Start();
  void Stop();
  void Reset();
};

// Datasets opened per tab sheet: a sheet's datasets open (shared) the first time it is
// shown and close when it is deactivated. Datasets registered without a sheet open with
// the first sheet shown.
class TTabDataSetsItem {
public:
  QWidget* TabSheet = nullptr;
  bool Opened = false;
  QList<QPointer<TDataSet>> DataSets;  // not owned; a freed one is passed over
  std::unique_ptr<QObject> ShowWatcher;
};

class TTabDataSets {
public:
  TTabDataSets() = default;
  TTabDataSets(const TTabDataSets&) = delete;
  TTabDataSets& operator=(const TTabDataSets&) = delete;
  ~TTabDataSets();

  void RegisterTab(QWidget* TabSheet, const QList<TDataSet*>& DataSets);
  void ActivateTab(QWidget* TabSheet);
  void DeactivateTab(QWidget* TabSheet);
  void TabShow(QWidget* TabSheet);
  void DeactivateHidden();
  void Clear();
  int Count() const { return FItems.size(); }
  TTabDataSetsItem* Items(int Index) const { return FItems.at(Index).get(); }

private:
  TTabDataSetsItem* Find(QWidget* TabSheet) const;
  QList<std::shared_ptr<TTabDataSetsItem>> FItems;
};

// A most-recently-used cache of owned objects under keys compared without regard to case
// and outer blanks; with a maximum, adding to a full cache frees the least used entry.
class TQXSCache {
public:
  explicit TQXSCache(int MaxSize = 0) : MaxSize(MaxSize) {}
  TQXSCache(const TQXSCache&) = delete;
  TQXSCache& operator=(const TQXSCache&) = delete;
  ~TQXSCache() { Clear(); }

  void Add(const QString& Key, QObject* Object);
  QObject* Get(const QString& Key);
  void Remove(const QString& Key);
  void Clear();
  int Count() const { return FKeys.size(); }
  const QStringList& Entries() const { return FKeys; }
  // The object of entry Index (in the order of Entries), without touching the order.
  QObject* At(int Index) const { return FObjects.at(Index); }
  int MaxSize = 0;

private:
  int IndexOf(const QString& Key) const;
  QStringList FKeys;
  QList<QObject*> FObjects;
};

// The version resource of a file; a file without one leaves every field empty or false.
class TVersionInfo {
public:
  explicit TVersionInfo(const QString& FileName);
  // From the bytes of a version resource.
  static TVersionInfo FromResource(const QByteArray& Resource);

  QString CompanyName, FileDescription, FileVersion, InternalName, LegalCopyright, LegalTrademarks, OriginalFilename,
      ProductName, ProductVersion, Comments;
  bool PreRelease = false, PrivateBuild = false, Debug = false, SpecialBuild = false, Patched = false;

private:
  TVersionInfo() = default;
  void Read(const QByteArray& Resource);
};

// A text log with nested, timed groups that count their errors and warnings.
class TGroup {
public:
  QString Name;
  int Errors = 0;
  int Warnings = 0;
  QElapsedTimer Timer;
  qint64 Ticks = 0;
};

class TLog {
public:
  TLog();
  ~TLog();
  void Open(const QString& FileName);
  void Close();
  void WriteLine(const QString& Text);
  void WriteFmt(const QString& Format, const QList<TFormatArg>& Args) { WriteLine(FormatExt(Format, Args)); }
  void Separator();
  void Warning(const QString& Text);
  void Error(const QString& Text);
  // Error with the message of the exception being handled, when there is one.
  void LogException();
  void BeginGroup(const QString& Name);
  void EndGroup();

  int Warnings = 0;
  int Errors = 0;
  std::function<void(TLog* Sender)> OnProblem;
  const QList<std::shared_ptr<TGroup>>& Groups() const { return FGroups; }

private:
  QString Indent() const { return QString(2 * FGroups.size(), QLatin1Char(' ')); }
  void WriteRaw(const QString& Line);
  QFile FFile;
  QList<std::shared_ptr<TGroup>> FGroups;
};

// Replaces Old by New, each search starting again at the beginning, until Old no longer
// occurs. A New that contains Old is replaced once per occurrence of Old in the text.
QString SubstituiTexto(const QString& Text, const QString& Old, const QString& New);
