#pragma once
#include "ui/Forms.h"
#include <QtCore/QString>

class QLineEdit;
class QPushButton;

// "Validação de Supervisor": the user (filled with the current one) and the password.
class TfdValidaSupervisor : public TForm {
  Q_OBJECT
public:
  explicit TfdValidaSupervisor(QWidget* Owner = nullptr);
  QLineEdit* edtUsuario;
  QLineEdit* edtSenha;
  QPushButton* btnOK;
  QPushButton* btnCancelar;
};

// Asks whether a supervisor, or a user holding the release right of the blocking rule,
// releases a process that a consistency rule blocked; true when it may go on.
// Processo: 0 and 1 the movement's customer rules, 2 a third rule; others: supervisors only.
class TLiberaBloqueioCliente {
public:
  bool Libera(const QString& Mensagem, int Processo);
  bool ValidaSupervisor();
  // The typed user in the current company and system: false unless exactly one row, or when
  // the user is inactive, not yet valid or expired (valid to the end of the expiry day).
  // Senha and Hash take the stored password forms, Supervisor the user's mark.
  bool DadosUsuario(const QString& Usuario, QString& Senha, QString& Hash, bool& Supervisor);
  // The user's release right of Processo, from the user's profiles in the financial system.
  bool TemPermissao(const QString& Usuario);

  int Processo = 0;
};

// Installs the release in the movement's customer-blocking question.
void InstalaLiberacaoBloqueioCliente();
