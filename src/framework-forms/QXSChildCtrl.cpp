/*
 * Gives the two settings objects their fixed object names, ChildCtrl and MDICtrl, when they are
 * constructed.
 */
#include "QXSChildCtrl.h"

TQXSChildCtrl::TQXSChildCtrl(QObject* Owner) : QObject(Owner) { setObjectName(QStringLiteral("ChildCtrl")); }
TQXSChildCtrl::~TQXSChildCtrl() = default;

TQXSMDICtrl::TQXSMDICtrl(QObject* Owner) : QObject(Owner) { setObjectName(QStringLiteral("MDICtrl")); }
TQXSMDICtrl::~TQXSMDICtrl() = default;
