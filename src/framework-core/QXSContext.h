#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>

// A list of named text values ("name=value" lines; names compared without regard to case).
class IValuesList {
public:
  virtual ~IValuesList() = default;
  virtual QVariant GetValue(const QString& Name) const = 0;
  virtual void SetValue(const QString& Name, const QVariant& Value) = 0;
  virtual QString GetText() const = 0;
  virtual QString GetDelimitedText() const = 0;
};

class TValuesList : public virtual IValuesList {
public:
  // The lines of Text (one "name=value" per line) when it is not empty.
  explicit TValuesList(const QString& Text = QString());

  QStringList Values;

  // The value part of the name's line as a string (empty when absent).
  QVariant GetValue(const QString& Name) const override;
  // Sets the name's line; an empty text removes it.
  void SetValue(const QString& Name, const QVariant& Value) override;
  // All lines, each ended by a line break.
  QString GetText() const override;
  // The lines joined by ";" (items holding blanks, ";", quotes or control characters
  // quoted); a copy of the lines goes to the file ContextCopyFile() first (readable by its
  // owner only, without the connection string and passwords), failures ignored.
  QString GetDelimitedText() const override;

protected:
  QString RawValue(const QString& Name) const;
};

// The program's context: typed access to the known names.
class IPlenorbContext : public virtual IValuesList {
public:
  virtual bool GetTesting() const = 0;
  virtual void SetTesting(bool Value) = 0;
  virtual QString GetConnectionString() const = 0;
  virtual void SetConnectionString(const QString& Value) = 0;
  virtual QString GetCodUsuario() const = 0;
  virtual void SetCodUsuario(const QString& Value) = 0;
  virtual QString GetCodSistema() const = 0;
  virtual void SetCodSistema(const QString& Value) = 0;
  virtual int GetCodColigada() const = 0;
  virtual void SetCodColigada(int Value) = 0;
  virtual int GetCodFilial() const = 0;
  virtual void SetCodFilial(int Value) = 0;
  virtual int GetDCCodTipoCurso() const = 0;
  virtual void SetDCCodTipoCurso(int Value) = 0;
  virtual QString GetChapaUsuario() const = 0;
  virtual void SetChapaUsuario(const QString& Value) = 0;
  virtual QString GetChapaSelecionada() const = 0;
  virtual void SetChapaSelecionada(const QString& Value) = 0;
  virtual int GetColigadaChapaSelecionada() const = 0;
  virtual void SetColigadaChapaSelecionada(int Value) = 0;
  virtual int GetProjectId() const = 0;
  virtual void SetProjectId(int Value) = 0;
  virtual bool GetChapaInterna() const = 0;
  virtual void SetChapaInterna(bool Value) = 0;
  virtual int GetCodUnidadeBib() const = 0;
  virtual void SetCodUnidadeBib(int Value) = 0;
};

// Getters of values without a default raise EConvertError while the value is absent.
// The connection string is kept enciphered under the framework's fixed key.
class TPlenorbContext : public TValuesList, public IPlenorbContext {
public:
  explicit TPlenorbContext(const QString& Text = QString()) : TValuesList(Text) {}

  bool GetTesting() const override;
  void SetTesting(bool Value) override;
  QString GetConnectionString() const override;
  void SetConnectionString(const QString& Value) override;
  QString GetCodUsuario() const override;
  void SetCodUsuario(const QString& Value) override;
  QString GetCodSistema() const override;
  void SetCodSistema(const QString& Value) override;
  int GetCodColigada() const override;
  void SetCodColigada(int Value) override;
  int GetCodFilial() const override;
  void SetCodFilial(int Value) override;
  int GetDCCodTipoCurso() const override;
  void SetDCCodTipoCurso(int Value) override;
  QString GetChapaUsuario() const override;
  void SetChapaUsuario(const QString& Value) override;
  QString GetChapaSelecionada() const override;
  void SetChapaSelecionada(const QString& Value) override;
  int GetColigadaChapaSelecionada() const override;
  void SetColigadaChapaSelecionada(int Value) override;
  int GetProjectId() const override;
  void SetProjectId(int Value) override;
  bool GetChapaInterna() const override;
  void SetChapaInterna(bool Value) override;
  int GetCodUnidadeBib() const override;
  void SetCodUnidadeBib(int Value) override;

private:
  int IntValue(const QString& Name) const;
  int IntValue(const QString& Name, int Default) const;
  bool BoolValue(const QString& Name) const;
};

// The one context of the program (set by the main window; empty until then).
extern std::shared_ptr<IPlenorbContext> PlenorbContext;

// Where GetDelimitedText leaves its copy of the context: "synccontext.txt" under the
// installation root (never the root of a drive).
QString ContextCopyFile();
