#pragma once
#include "QXSLookupSearch.h"
#include <QtCore/QCoreApplication>
#include <QtGui/QFocusEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

// Types into the edit of a search or combo as a user does and leaves it: with Tab while its
// window is active, else by its focus leaving.
inline void TypeIntoEdit(QLineEdit* Edit, const QString& Text)
{
  QApplication::setActiveWindow(Edit->window());
  Edit->setFocus(Qt::MouseFocusReason);
  Edit->selectAll();
  QTest::keyClicks(Edit, Text);
  if (Edit->hasFocus()) {
    QTest::keyClick(Edit, Qt::Key_Tab);
  } else {
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(Edit, &saida);
  }
}

inline void TypeIntoSearch(TQXSLookupSearchKey* Key, const QString& Text) { TypeIntoEdit(Key->Edit(), Text); }
