#pragma once
#include "QXSDBChild.h"
#include "UiScript.h"
#include "ui/Forms.h"
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace qxforms {

// A main window holding an MDI area, installed as the application's main form for the
// life of the object.
class TMainWindow {
public:
  explicit TMainWindow(int Width = 800, int Height = 600)
  {
    qxui::App();
    Form = new TForm;
    Form->SetName("fMain");
    Area = new QMdiArea(Form);
    auto* layout = new QVBoxLayout(Form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Area);
    Form->SetMdiArea(Area);
    Form->resize(Width, Height);
    Form->Show();
    Application->SetMainForm(Form);
    QCoreApplication::processEvents();
  }
  ~TMainWindow()
  {
    Application->SetMainForm(nullptr);
    delete Form;
    QCoreApplication::processEvents();
  }
  TForm* Form;
  QMdiArea* Area;
};

// Runs the deferred deletes.
inline void FlushDeletes()
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Releases the open data forms and runs the deferred deletes.
inline void ReleaseDataForms()
{
  for (TForm* f : Screen->Forms())
    if (qobject_cast<TfQXSDBChild*>(f))
      f->Release();
  FlushDeletes();
}

}  // namespace qxforms
