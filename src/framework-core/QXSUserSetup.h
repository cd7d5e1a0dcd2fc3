#pragma once
#include "QXSStringIni.h"

// Preferences of the logged-in user for the running system, kept as INI text in
// GUSRPAR.PREFERENCIAS (one row per user and system). Nothing is read or stored while
// nobody is logged in.
class TQXSUserSetup : public TStringIni {
public:
  // Reads the stored text again first, so that what another workstation stored meanwhile
  // is kept.
  void WriteValue(const QString& Section, const QString& Key, const QVariant& Value) override;

  bool GetBarra();
  void SetBarra(bool Value);
  bool GetDialogoAntesDaVisao();
  void SetDialogoAntesDaVisao(bool Value);
  // 1 Enter moves to the next control, 0 it does not, -1 the form decides.
  int GetUsarEnterComoTab();
  void SetUsarEnterComoTab(int Value);
  bool GetSalvaOrdenacao();
  void SetSalvaOrdenacao(bool Value);
  bool GetMostrarQtdeRegistros();
  void SetMostrarQtdeRegistros(bool Value);

  // Counts the logins of the process, so that other preference objects know when to read
  // their row again (another database may hold another row for the same user).
  static int Sessao();
  static void NovaSessao();

  // While one lives, a row found empty is read once for its user and system (a form that
  // opens asks several preferences); a write reads the row afresh. Once the last one ends,
  // every read reads the row again.
  class TLeituraUnica {
  public:
    TLeituraUnica();
    ~TLeituraUnica();
    TLeituraUnica(const TLeituraUnica&) = delete;
    TLeituraUnica& operator=(const TLeituraUnica&) = delete;
  };

protected:
  void BeforeRead(QStringList& Lines) override;
  void AfterWrite(QStringList& Lines) override;
  // The row's key: the session's user and system.
  virtual QString UserCode() const;
  virtual QString SystemCode() const;
};
