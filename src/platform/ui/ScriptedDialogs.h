#pragma once
#include "Dialogs.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>

// Answers dialogs from a queue instead of showing them. Every dialog is recorded in
// Shown; one that finds no answer left, or whose text does not contain the text the
// answer expects, is reported to OnFailure and answered with Cancel (an input query
// with False).
class TScriptedDialogService : public TDialogService {
public:
  // The next dialog is answered with ModalResult; ExpectedText, when given, must be
  // part of its text.
  void Answer(int ModalResult, const QString& ExpectedText = QString());
  // The next dialog is an input query answered with OK and Value.
  void AnswerInput(const QString& Value, const QString& ExpectedText = QString());
  // The next dialog gets its extra button Index (0-based among the extra buttons)
  // pressed: its click handler runs; a button without modal result keeps the dialog
  // open for the next answer.
  void Click(int Index, const QString& ExpectedText = QString());

  const QList<TDialogRequest>& Shown() const { return FShown; }
  int Pending() const { return FQueue.size(); }
  void Clear();

  std::function<void(const QString& Failure)> OnFailure;

  TDialogAnswer Execute(const TDialogRequest& Request) override;

private:
  struct TStep {
    TDialogAnswer Answer;
    int ClickIndex = -1;
    bool Input = false;
    QString ExpectedText;
  };
  void Fail(const QString& Failure);
  QList<TStep> FQueue;
  QList<TDialogRequest> FShown;
};

// Installs a service for the life of the scope and puts the previous one back.
class TDialogServiceScope {
public:
  explicit TDialogServiceScope(TDialogService* Service) : FPrevious(SetDialogService(Service)) {}
  ~TDialogServiceScope() { SetDialogService(FPrevious); }
  TDialogServiceScope(const TDialogServiceScope&) = delete;
  TDialogServiceScope& operator=(const TDialogServiceScope&) = delete;

private:
  TDialogService* FPrevious;
};
