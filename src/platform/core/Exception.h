#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <exception>

// Base of every failure of the system: a message in the system's own words.
class Exception : public std::exception {
public:
  explicit Exception(const QString& Message);
  ~Exception() override;
  const QString& Message() const { return FMessage; }
  void SetMessage(const QString& Message);
  const char* what() const noexcept override { return FUtf8.constData(); }

private:
  QString FMessage;
  QByteArray FUtf8;
};

// A silent abort: stops a user action without any message.
class EAbort : public Exception {
public:
  EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};
[[noreturn]] void Abort();

class EConvertError : public Exception {
public:
  using Exception::Exception;
};

class EInvalidCast : public Exception {
public:
  EInvalidCast() : Exception(QStringLiteral("Conversão de tipo inválida")) {}
};

class EListError : public Exception {
public:
  using Exception::Exception;
};

class EDatabaseError : public Exception {
public:
  using Exception::Exception;
};

// One entry of an engine error: the engine code the system compares (9729 key
// violation ...), the server's own code and its message.
struct TDBError {
  int ErrorCode = 0;
  int NativeError = 0;
  QString SqlState;
  QString Message;
};

// Error raised by the database engine; Errors[0].ErrorCode is what BDEErrorCode gives.
class EDBEngineError : public EDatabaseError {
public:
  EDBEngineError(int ErrorCode, const QString& Message, const QList<TDBError>& Errors = {});
  const QList<TDBError>& Errors() const { return FErrors; }
  int ErrorCode() const { return FErrors.isEmpty() ? 0 : FErrors.first().ErrorCode; }

private:
  QList<TDBError> FErrors;
};

// Engine error codes that the system compares.
namespace DbiErr {
constexpr int RecDeleted = 8708;  // record/key deleted
constexpr int KeyViol = 9729;  // duplicate key
constexpr int CheckViol = 9731;  // check constraint failed
constexpr int RequiredErr = 9732;  // field value required
constexpr int ForeignKey = 9733;  // foreign key violation
constexpr int DetailRecordsExist = 9734;
constexpr int Locked = 10241;  // record locked by another user
constexpr int AlreadyLocked = 10247;
constexpr int RecChanged = 10255;  // concurrent change (serialization)
constexpr int UpdateFailed = 10259;  // update hit no row: changed by another user
constexpr int NetworkInit = 11265;  // server unreachable
constexpr int InvalidAlias = 10038;
constexpr int GeneralSQL = 13059;  // anything else the server refused
}  // namespace DbiErr
