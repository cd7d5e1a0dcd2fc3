#pragma once
#include "ui/Forms.h"
#include <QtCore/QString>

class TDataSet;
class TQXSQuery;

// The representatives of the current company (TRPR) with their complementary fields,
// default debit and credit accounts (TRPRCONT) and the apportionment of those (TRPRRAT).
// Shared by the list and the edit form. A representative is deleted with its dependants in
// one transaction.
class TdmRpr : public TDataModule {
  Q_OBJECT
public:
  explicit TdmRpr(QObject* Owner = nullptr);
  ~TdmRpr() override;

  TQXSQuery* TRpr = nullptr;
  TQXSQuery* TRprCompl = nullptr;
  TQXSQuery* qRprContDeb = nullptr;
  TQXSQuery* qRprContCred = nullptr;
  TQXSQuery* qRprRat = nullptr;

  void Abre();
  void PostCompl();
  // Copies the current representative, or all, to company Para, each with the optional
  // financial tables it names, all or nothing. Refused before anything is written when the
  // representative's mask or the optional tables' masks differ. A failing representative
  // is reported with its cause and the others go on. Answers the number of failures.
  int CopiaRepresentantes(int Para, bool Todos, bool Sobrescreve);
  // Raises the refusal when the masks of company Para differ from the current company's.
  static void VerificaParametrosCopia(int Para);

private:
  void TRprBeforePost(TDataSet* D);
  void TRprAfterPost();
  void TRprBeforeDelete(TDataSet* D);
  void TRprAfterScroll();
  bool CopiaRepresentante(const QString& Codigo, int Para, bool Sobrescreve);
  bool FExcluindo = false;
};

extern TdmRpr* dmRpr;
