#include "ScriptedDialogs.h"
#include <QtCore/QDebug>

void TScriptedDialogService::Answer(int ModalResult, const QString& ExpectedText)
{
  TStep s;
  s.Answer.ModalResult = ModalResult;
  s.ExpectedText = ExpectedText;
  FQueue << s;
}

void TScriptedDialogService::AnswerInput(const QString& Value, const QString& ExpectedText)
{
  TStep s;
  s.Answer = {mrOk, Value};
  s.Input = true;
  s.ExpectedText = ExpectedText;
  FQueue << s;
}

void TScriptedDialogService::Click(int Index, const QString& ExpectedText)
{
  TStep s;
  s.ClickIndex = Index;
  s.ExpectedText = ExpectedText;
  FQueue << s;
}

void TScriptedDialogService::Clear()
{
  FQueue.clear();
  FShown.clear();
}

void TScriptedDialogService::Fail(const QString& Failure)
{
  if (OnFailure)
    OnFailure(Failure);
  else
    qWarning().noquote() << Failure;
}

TDialogAnswer TScriptedDialogService::Execute(const TDialogRequest& Request)
{
  FShown << Request;
  const TDialogAnswer refused{mrCancel, Request.Value};
  for (;;) {
    if (FQueue.isEmpty()) {
      Fail(QStringLiteral("Diálogo inesperado: \"%1\"").arg(Request.Text));
      return refused;
    }
    const TStep s = FQueue.takeFirst();
    if (!s.ExpectedText.isEmpty() && !Request.Text.contains(s.ExpectedText)) {
      Fail(QStringLiteral("Diálogo \"%1\" mostrado onde se esperava \"%2\"").arg(Request.Text, s.ExpectedText));
      return refused;
    }
    if (s.Input && Request.Kind != TDialogKind::InputQuery) {
      Fail(QStringLiteral("Diálogo \"%1\" não pede um valor").arg(Request.Text));
      return refused;
    }
    if (s.ClickIndex < 0)
      return s.Answer;
    if (s.ClickIndex >= Request.ExtraButtons.size()) {
      Fail(QStringLiteral("Diálogo \"%1\" não tem o botão %2").arg(Request.Text).arg(s.ClickIndex));
      return refused;
    }
    const TDialogButton& b = Request.ExtraButtons[s.ClickIndex];
    if (b.OnClick)
      b.OnClick();
    if (b.ModalResult != mrNone)
      return {b.ModalResult, Request.Value};
  }
}
