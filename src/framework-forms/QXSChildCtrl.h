/*
 * Holds the settings and event hooks of data forms and of the MDI frame as public members that
 * other code reads and assigns directly. Apart from the picture accessors the two classes carry no
 * logic, so a changed value notifies nobody. The hooks are std::function objects that start empty,
 * and calling an empty one throws, so test a hook before calling it.
 */
#pragma once
#include "QXSDictionary.h"
#include "QXSForm.h"
#include <QtCore/QObject>
#include <QtGui/QImage>
#include <functional>

class TDataSet;

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TQXSChangeCaptionEvent = std::function<void(QObject* Sender, QString& NewCaption)>;
using TQXSLinkFormEvent = std::function<void(QObject* Sender, TFormReference& Reference, TFormClass& FormClass)>;
using TQXSCopyRecordsEvent =
    std::function<void(QObject* Sender, int FromColigada, int ToColigada, bool CopyAll, bool Overwrite)>;
using TQXSOnGetPreferenceEvent = TGetPreferenceEvent;

// The settings that steer a data form (named ChildCtrl on every data form).
class TQXSChildCtrl : public QObject {
  Q_OBJECT
public:
  // A non-null Owner becomes the QObject parent and deletes this object with itself.
  explicit TQXSChildCtrl(QObject* Owner = nullptr);
  ~TQXSChildCtrl() override;

  bool ConfirmUpdate = true;
  bool UseFieldPreferences = false;
  bool EnterAsTab = false;
  bool ExecSQL = false;
  QString FormID;
  QString TableCheckPreferences;
  bool ModalLinkForm = false;
  bool ReadOnlyPrimaryKey = false;

  // The caption is passed by reference, so the handler changes it in place.
  TQXSChangeCaptionEvent OnChangeCaption;
  TNotifyEvent OnCreate;
  // Reference and FormClass are both passed by reference, so a handler can fill in which form is
  // to be linked.
  TQXSLinkFormEvent OnLinkForm;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnHelpContext;
  TQXSCopyRecordsEvent OnCopyRecords;
  TQXSOnGetPreferenceEvent OnGetPreference;
};

// The settings of the MDI frame (named MDICtrl).
class TQXSMDICtrl : public QObject {
  Q_OBJECT
public:
  explicit TQXSMDICtrl(QObject* Owner = nullptr);
  ~TQXSMDICtrl() override;

  QString TestUserName;
  QString TestPassword;
  bool ShowTip = true;
  bool ShowLogon = true;
  bool ShowSplash = true;
  bool Security = false;
  const QImage& SplashPicture() const { return FSplashPicture; }
  // The deep copy detaches the picture from the caller's pixels, which matters when the QImage was
  // built over a buffer the caller later frees.
  void SetSplashPicture(const QImage& Value) { FSplashPicture = Value.copy(); }
  const QImage& AboutPicture() const { return FAboutPicture; }
  void SetAboutPicture(const QImage& Value) { FAboutPicture = Value.copy(); }
  QString Application;
  QString ApplicationPrefix;
  QString Notice;
  int HelpApplication = 0;
  int HelpDifferences = 0;
  int HelpTraining = 0;
  int HelpNews = 0;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent AfterConnect;
  TNotifyEvent AfterLogin;
  TNotifyEvent AfterLogout;
  TNotifyEvent AfterLoadPlugins;
  TNotifyEvent OnChangeColigada;
  TNotifyEvent OnStartup;
  TNotifyEvent OnHelpContext;
  bool DotNetInterop = false;

private:
  QImage FSplashPicture;
  QImage FAboutPicture;
};
