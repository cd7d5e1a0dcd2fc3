/*
 * Declares the typed view of the stored preferences of the financial forms. Getters supply a
 * default when nothing is stored, and the ReadValue override keeps one user's values from being
 * served to the next.
 */
#pragma once
#include "QXSUserSetup.h"
#include <QtCore/QDateTime>

// The financial forms' choices kept per user and system in the user's preferences.
class TPEUserSetup : public TQXSUserSetup {
public:
  // Drops the kept lines when user, system or login session differ from FDono, then reads as the
  // base class does.
  QVariant ReadValue(const QString& Section, const QString& Key, const QVariant& Default) override;

  int UltimaColCxaCheque();
  void SetUltimaColCxaCheque(int Value);
  QString UltimaCxaCheque();
  void SetUltimaCxaCheque(const QString& Value);
  // This flag and the four getters after it have no setter in this class.
  bool BaixaNaEmissaoDeCheque();
  bool SalvarUltCCaixaEmissaoCheque();
  int LancamentoPadraoEscolaTipo();
  bool LancamentoPadraoEscola();
  bool GuardarDadosCustodiaCheque();
  qint16 TipoCustodia();
  void SetTipoCustodia(qint16 Value);
  // No date stored reads as an invalid date-time.
  QDateTime DataCustodiaFilial();
  // An invalid date-time removes the stored date.
  void SetDataCustodiaFilial(const QDateTime& Value);
  QDateTime DataCustodiaBanco();
  void SetDataCustodiaBanco(const QDateTime& Value);
  QString CodAgenciaCustodia();
  void SetCodAgenciaCustodia(const QString& Value);
  QString CodBancoCustodia();
  void SetCodBancoCustodia(const QString& Value);
  qint16 CodFilialCustodia();
  void SetCodFilialCustodia(qint16 Value);
  QString LnDigitavelCustodia();
  void SetLnDigitavelCustodia(const QString& Value);
  QString InscricaoCustodia();
  void SetInscricaoCustodia(const QString& Value);
  QString TipoInscricaoChCustodia();
  void SetTipoInscricaoChCustodia(const QString& Value);
  bool GuardarVarNominalChReceber();
  QString VarNominalChReceber();
  void SetVarNominalChReceber(const QString& Value);
  bool GuardarVarNominalChPagar();
  QString VarNominalChPagar();
  void SetVarNominalChPagar(const QString& Value);

private:
  // Both work in the same section as the other custody values; Key is the name of the date's
  // getter.
  QDateTime LeData(const QString& Key);
  void GravaData(const QString& Key, const QDateTime& Value);
  // Whose preferences the lines hold.
  QString FDono;
};

// The shared instance, which stays owned by the function.
TPEUserSetup* PEUserSetup();
