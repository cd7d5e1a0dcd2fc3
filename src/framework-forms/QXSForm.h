#pragma once
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QString>
#include <functional>
#include <type_traits>
#include <typeinfo>

class QMetaObject;
class TfQXSForm;

// ---------------------------------------------------------------------------
// Form classes and form variables

// A form class: its identity (compared exactly: a subclass is another class), its
// meta object (for ancestry) and how to make one.
struct TFormClass {
  const std::type_info* Type = nullptr;
  const QMetaObject* Meta = nullptr;
  TForm* (*Create)(QWidget* Owner) = nullptr;

  bool IsNull() const { return Type == nullptr; }
  explicit operator bool() const { return !IsNull(); }
  bool operator==(const TFormClass& Other) const;
  bool operator!=(const TFormClass& Other) const { return !(*this == Other); }
  // The class name of the meta object ("TfQXSForm" ...).
  QString ClassName() const;
  // The class is Base or descends from it.
  bool InheritsFrom(const QMetaObject& Base) const;
  // The class of the form object (exactly).
  static TFormClass Of(const TForm* Form);
};

// Makes a form of class T with its set-up done (constructor, then AfterConstruction).
template <class T> T* CreateForm(QWidget* Owner = nullptr);

template <class T> TFormClass FormClassOf()
{
  static_assert(std::is_base_of_v<TForm, T>);
  TFormClass c;
  c.Type = &typeid(T);
  c.Meta = &T::staticMetaObject;
  c.Create = [](QWidget* Owner) -> TForm* { return CreateForm<T>(Owner); };
  return c;
}

// The address of a form variable ("fvMoeda"): the registry keeps it without reading it;
// forms that open their paired form store the form into it.
class TFormReference {
public:
  TFormReference() = default;
  template <class T> TFormReference(T*& Variable)  // NOLINT: a variable converts to its reference
      : FAddress(&Variable), FAssign([](void* A, TForm* F) { *static_cast<T**>(A) = static_cast<T*>(F); }),
        FMeta(&T::staticMetaObject)
  {
    static_assert(std::is_base_of_v<TForm, T>);
  }
  bool IsNull() const { return FAddress == nullptr; }
  explicit operator bool() const { return !IsNull(); }
  void* Address() const { return FAddress; }
  bool operator==(const TFormReference& Other) const { return FAddress == Other.FAddress; }
  // Stores Form into the variable (Form must be of the variable's class; nil clears it).
  void Assign(TForm* Form) const;

private:
  void* FAddress = nullptr;
  void (*FAssign)(void*, TForm*) = nullptr;
  const QMetaObject* FMeta = nullptr;
};

// ---------------------------------------------------------------------------
// Form definitions

// What a form definition does to a form once its classes have laid it out.
using TFormDefinition = std::function<void(TForm* Form)>;

// Definitions by class name.
class TFormResources {
public:
  void Add(const QString& ClassName, TFormDefinition Definition);
  bool Contains(const QString& ClassName) const { return FItems.contains(ClassName); }
  TFormDefinition Find(const QString& ClassName) const { return FItems.value(ClassName); }
  void Clear() { FItems.clear(); }

private:
  QHash<QString, TFormDefinition> FItems;
};

// The program's own definitions beyond what the form classes lay out themselves.
TFormResources* ProgramResources();
// The resource library that may replace definitions (nullptr: none). The start-up
// installs one when the program has one; returns the previous one.
TFormResources* ResourceLibrary();
TFormResources* SetResourceLibrary(TFormResources* Library);

// ---------------------------------------------------------------------------
// The base form

// Base of every window of the program. Set-up runs after construction
// (AfterConstruction, made by CreateForm or at the latest when the form is first shown):
// the form definitions are read, then OnCreate and FormCreate of the actual class.
class TfQXSForm : public TForm {
  Q_OBJECT
public:
  explicit TfQXSForm(QWidget* Owner = nullptr);
  ~TfQXSForm() override;

  // Runs the set-up once.
  void AfterConstruction();
  bool SetUpDone() const { return FSetUpDone; }

  void SetCaption(const QString& Value) override;
  QString FormID() const { return FFormID; }
  // The form keeps no identifier: whatever it is given, the identifier stays empty.
  void SetFormID(const QString& Value);
  int RecordCount() const { return FRecordCount; }
  void SetRecordCount(int Value);
  // The window title becomes Caption.
  void UpdateCaption();
  bool IsModal() const { return Modal(); }
  // Fits an MDI child into the main window's MDI area: a form with the default position
  // fills it, any other keeps its size shrunk to the area and is centred.
  void FitToMDIClient();

  std::function<void(TForm* Sender)> OnCreate;

  // The help request of the form (Command: HELP_CONTEXT ...; Data: the context).
  // Shows "Não há ajuda disponível" when nothing can be shown.
  void FormHelp(int Command, int Data);

protected:
  virtual void FormCreate();
  // Reads the definitions of every class of the chain, ancestors first: a definition in
  // the resource library replaces the program's.
  void ReadFormResources();
  void showEvent(QShowEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

private:
  QString FFormCaption;
  QString FFormID;
  int FRecordCount = -1;
  bool FSetUpDone = false;
  bool FInSetUp = false;
};

// While one lives (a form being made), the bound line edits not shown take their read-only
// state when the last one ends, or when they show: an edit bound before its data set opens
// is not made read-only and back again.
class TFormEmMontagem {
public:
  TFormEmMontagem();
  ~TFormEmMontagem();
  TFormEmMontagem(const TFormEmMontagem&) = delete;
  TFormEmMontagem& operator=(const TFormEmMontagem&) = delete;
};

template <class T> T* CreateForm(QWidget* Owner)
{
  const TFormEmMontagem montagem;
  T* form = new T(Owner);
  if constexpr (std::is_base_of_v<TfQXSForm, T>) {
    try {
      form->AfterConstruction();
    } catch (...) {
      delete form;
      throw;
    }
  }
  return form;
}
