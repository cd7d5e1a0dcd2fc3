#pragma once
#include <QtCore/QStringList>
#include <functional>

// What the report e-mail asks of the report output. The report side installs both at
// start-up; while they are empty every item fails with its message in the log.
struct TReportMailGenerator {
  // Output kind 2: writes the report as text into Body.
  std::function<void(const QString& Company, int ReportId, const QStringList& Params, QStringList& Body)> Gravar;
  // Other kinds: produces the report into FileName (a name without extension, in the
  // program's folder); answers the file actually written (empty: FileName).
  std::function<QString(const QString& Company, int ReportId, const QStringList& Params, const QString& FileName)>
      Executar;
};
extern TReportMailGenerator ReportMailGenerator;

// Mails one report per addressee: for each item ("name;address") the report is produced
// with the item's filter texts (filled by the parameter callback) and sent from the
// logged-in user, as the mail body (output kind 2) or as an attached file; every item's
// outcome goes into the log, shown at the end when ShowLog.
class TSendEmail {
public:
  TSendEmail();
  ~TSendEmail();

  QString Subject;
  // The sender; without an address the mail goes from the logged-in user.
  QString SenderName;
  QString SenderEMail;
  bool ShowLog = true;
  QString Caption;

  using TParamsCallback = std::function<void(TSendEmail* Sender, QStringList& Params)>;
  void SetParamsCallback(TParamsCallback Callback) { FCallback = std::move(Callback); }

  // ReportId -1 keeps the previous one; a null Items or ItemData keeps the previous list.
  void Execute(const QString& ReportCompany, int ReportId, const QString& AttachmentName, int OutputKind,
               const QStringList* Items, const QStringList* ItemData);

  // The item being sent and its data; "Registro usado fora do Loop " outside a run.
  QString CurrentItem() const;
  QString CurrentItemData() const;
  int CurrentIndex() const { return FIndex; }
  const QStringList& Log() const { return FLog; }
  const QStringList& Params() const { return FParams; }
  // The indexes of the items whose mail went out in the last run.
  const QList<int>& SentItems() const { return FSent; }

  // The attachment's file name in the program's folder: the characters \ / : * ? < > |
  // become blanks, and the smallest number from 1 is appended when a file of that name
  // with any extension exists there.
  static QString AttachmentFileName(const QString& Name);

private:
  void SendItem(int Index);
  QString FReportCompany;
  int FReportId = 0;
  QString FAttachmentName;
  int FOutputKind = 0;
  QStringList FItems, FItemData, FParams, FLog;
  QList<int> FSent;
  int FIndex = -1;
  TParamsCallback FCallback;
};
