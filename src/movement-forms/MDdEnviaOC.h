#pragma once
#include "QXSForm.h"
#include <QtCore/QString>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TfvMovimento;

// What "E-mail Cliente/Fornecedor" answers.
struct TEscolhaEmail {
  int CodColigada = 0;
  int IdRelatorio = 0;
  bool Anexado = true;  // the report attached; false: in the mail's body
  QString Assunto;
  QString Arquivo;
  QString Emails;  // extra addresses
  bool CopiaRepresentante = false;
};

// "E-mail Cliente/Fornecedor": the report a movement is mailed with, how it goes, the
// subject, the attachment's name, extra addresses and the copy to the representative.
class TfdEnviaOC : public TfQXSForm {
  Q_OBJECT
public:
  TfdEnviaOC(QWidget* Owner, const QString& CodTmv, const QString& Assunto);

  // Shows the dialog; the modal result, and the choice when it is OK.
  static int Executa(const QString& CodTmv, const QString& Assunto, TEscolhaEmail& Escolha, QWidget* Owner = nullptr);

  struct TRelatorioEmail {
    int CodColigada = 0;
    int Id = 0;
  };
  // The reports that filter movements, offered in the list's order.
  std::vector<TRelatorioEmail> Relatorios;

  QComboBox* cmbRelatorio = nullptr;
  QRadioButton* rbAnexado = nullptr;
  QRadioButton* rbCorpo = nullptr;
  QLineEdit* edtAssunto = nullptr;
  QLineEdit* edtArquivo = nullptr;
  QLineEdit* edtEmails = nullptr;
  QCheckBox* chkRepresentante = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;

  void btnOKClick();
  TEscolhaEmail Escolha;
};

// "Seleção de contatos de fornecedores": the party's contacts with an address, one check
// box each; OK answers those checked.
class TfdContatosEmail : public TfQXSForm {
  Q_OBJECT
public:
  struct TContato {
    QString Nome;
    QString Email;
  };
  TfdContatosEmail(QWidget* Owner, const QString& Titulo, const std::vector<TContato>& Contatos);

  // The addresses chosen; none when the dialog is cancelled.
  static QStringList Executa(const QString& Titulo, const std::vector<TContato>& Contatos, QWidget* Owner = nullptr);

  std::vector<QCheckBox*> chkContatos;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancelar = nullptr;
  QStringList Escolhidos() const;

private:
  std::vector<TContato> FContatos;
};

// The list's e-mail command: each marked movement's report mailed to its customer or
// supplier; the senders of the whole selection are found before any mail goes.
void EnviaEmailMarcados(TfvMovimento* V);
void RegistraEnvioEmailMovimento();
