#pragma once
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QString>

class TAction;
class TActionList;

// The financial module's actions: each one's category is its menu right code and its
// tag the right index. Created at every company change; its action lists are handed to
// the form security on creation.
class TdmPeActions : public TDataModule {
  Q_OBJECT
public:
  explicit TdmPeActions(QObject* Owner = nullptr);
  ~TdmPeActions() override;

  // The action of that name; nullptr when the module has none.
  TAction* Acao(const QString& Nome) const;
  // The action list of that name; nullptr when none.
  TActionList* Lista(const QString& Nome) const;

  // Rights of the user; outside the financial system ("F") they are granted without
  // asking, but for PermiteEditarCliFor.
  bool PermiteBaixarAPagar();
  bool PermiteBaixarAReceber();
  bool PermiteExcluirAPagar();
  bool PermiteExcluirAReceber();
  bool PermiteCliente();
  bool PermiteFornecedor();
  bool PermiteCancelarBaixaAPagar();
  bool PermiteCancelarBaixaAReceber();
  bool PermiteIncluirAPagar();
  bool PermiteIncluirAReceber();
  bool PermiteEditarCliFor();
  // Whether that user may release a blocked customer, a budget or a bank-remittance
  // status (asked of the permission service for the financial system).
  bool UsuarioPodeDesbloquearCliente(const QString& CodUsuario);
  bool UsuarioPodeAutorizarOrcamento(const QString& CodUsuario);
  bool UsuarioPodeAutorizarStatusCNAB(const QString& CodUsuario);
  // The hints of the optional tables' actions name the tables by the parameters.
  void HintActionListTblOpcionais();

private:
  bool Direito(const char* Nome);
  bool DireitoFinanceiro(const char* Nome);
  bool UsuarioPode(const QString& CodUsuario, int Indice);

  QHash<QString, TAction*> FAcoes;
  QHash<QString, TActionList*> FListas;
};

// The module of the current company; nullptr when none exists.
TdmPeActions* dmPeActions();
