#pragma once
#include "QXSParam.h"
#include <QtCore/QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class TQXSQuery;
class TSendEmail;

// Sends a stored report to a list of recipients, one mail per recipient with the report
// filtered to it, in the body or as a PDF attachment. Destinatarios holds "name;address"
// and Chaves the recipient's key at the same index; an entry with an empty address keeps a
// recipient without any address chosen. The report list and the keys come from a subclass.
class TPEdSendEMailwz : public TfQXSWizard {
  Q_OBJECT
public:
  explicit TPEdSendEMailwz(QWidget* Owner = nullptr);
  ~TPEdSendEMailwz() override;

  QCheckBox* chkLog = nullptr;
  QLineEdit* edtRemetente = nullptr;
  QLineEdit* edtEMail = nullptr;
  QWidget* Step2 = nullptr;
  QCheckBox* cbTipoSaida = nullptr;
  QComboBox* lkpRelatorio = nullptr;
  QLineEdit* edtAssunto = nullptr;
  QWidget* Step3 = nullptr;
  QListWidget* lstClientes = nullptr;
  QLineEdit* edtEMailAdd = nullptr;
  QToolButton* sbtnAdicionaEMail = nullptr;
  QLabel* lblEMails = nullptr;
  QListWidget* clbEMails = nullptr;
  TQXSQuery* Relatorios = nullptr;

  QStringList Destinatarios;
  QStringList Chaves;
  QStringList NomesClientes;
  QStringList ChavesClientes;
  std::unique_ptr<TSendEmail> EMail;

  // The part an address lacks ("\"@\"", "\".\"", the name before the at sign); empty when valid.
  static QString ValidaEMail(const QString& Endereco);

  void cbTipoSaidaClick();
  void lstClientesClick();
  void sbtnAdicionaEMailClick();
  void clbEMailsClickCheck(int Linha);

protected:
  void FormCreate() override;
  void BeforeNext() override;
  virtual void DefineRemetente();
  virtual void MontaFiltro(TSendEmail* Sender, QStringList& Filtro);
  virtual void AbreRelatorios() = 0;
  virtual QString NomeDestinatario(int Indice) const;
  virtual void ChaveDestinatario(int Indice, int& CodColigada, QString& Codigo) const = 0;
  // The chosen report: company and id; false when none is chosen.
  bool RelatorioEscolhido(int& CodColigada, int& Id) const;
  // Fills lkpRelatorio from Relatorios, opened by the subclass.
  void CarregaRelatorios();

private:
  void PreencheClientes();
  void AtualizaBotaoAdicionar();
  void AdicionaLinha(const QString& Endereco, bool Marcado);
  void MarcaEMail(int Linha);
  void Finaliza();
  std::unique_ptr<TQXSQuery> FqEMail;
  bool FCarregando = false;
};
