/*
 * Keeps an exception's text as QString and as UTF-8 bytes, so both must change together.
 */
#include "Exception.h"

Exception::Exception(const QString& Message) : FMessage(Message), FUtf8(Message.toUtf8()) {}
Exception::~Exception() = default;

void Exception::SetMessage(const QString& Message)
{
  FMessage = Message;
  FUtf8 = Message.toUtf8();
}

void Abort() { throw EAbort(); }

EDBEngineError::EDBEngineError(int ErrorCode, const QString& Message, const QList<TDBError>& Errors)
    : EDatabaseError(Message), FErrors(Errors)
{
  // Ensures the first entry carries ErrorCode, without repeating one already leading the list.
  if (FErrors.isEmpty() || FErrors.first().ErrorCode != ErrorCode)
    FErrors.prepend(TDBError{ErrorCode, 0, QString(), Message});
}
