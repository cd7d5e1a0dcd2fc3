#pragma once
#include "ui/Forms.h"
#include <QtCore/QString>
#include <QtCore/QStringList>

class TDataSet;
class TDatabase;
class TQXSQuery;

// Writes the row of Tabela with key (CODCOLIGADA, Coluna = Codigo) of company De into
// company Para, inside the caller's transaction: a row the target already has is updated
// only with Sobrescreve. Answers whether it wrote.
bool CopiaRegistroColigada(TDatabase* Db, const QString& Tabela, const QString& Coluna, const QString& Codigo, int De,
                           int Para, bool Sobrescreve);

// Copies the current row of Atual (with Todos, every row of the current company) of Tabela
// into company Para, each row in its own transaction; a row that fails is shown with its
// cause and counted. Answers the number of failures.
int CopiaCodigosColigada(TQXSQuery* Atual, const QString& Tabela, const QString& Coluna, int Para, bool Todos,
                         bool Sobrescreve);

// Taxpayer-number check of the parties' registries: by the country typed (BRASIL, PORTUGAL,
// any other none), or by the installation when it is empty. A valid Brazilian number comes
// back formatted; anything invalid shows "Valor inválido de CNPJ/CPF" and aborts.
// Answers true when the Brazilian check was made for an empty country.
bool ConfereCGCPais(TDataSet* D);
// Nine digits whose last is the check digit of the first eight.
bool NIFValido(const QString& Texto);

// The carriers of the current company (TTRA) with their complementary fields, default
// debit and credit accounts (TTRACONT) and the apportionment of those (TTRARAT). The links
// are written as they are posted; a carrier is deleted with its dependants in one
// transaction, never while a movement names it.
class TdmTransp : public TDataModule {
  Q_OBJECT
public:
  explicit TdmTransp(QObject* Owner = nullptr);
  ~TdmTransp() override;

  TQXSQuery* TTra = nullptr;
  TQXSQuery* TTraCompl = nullptr;
  TQXSQuery* qTraDeb = nullptr;
  TQXSQuery* qTraCred = nullptr;
  TQXSQuery* qTraRat = nullptr;

  // Opens the carriers of the current company.
  void Abre();
  // Posts the complementary fields when they are being edited.
  void PostCompl();
  // Copies the current carrier, or all, to company Para; a failing carrier is reported
  // with its code and the others go on. Answers the number of failures.
  int CopiaTransportadoras(int Para, bool Todos, bool Sobrescreve);

  // The code proposed to a new carrier when the company numbers them: the next value of
  // the counter, padded with zeros to the mask's length; empty otherwise.
  static QString ProximoCodigo(int CodColigada);

private:
  void TTraNewRecord(TDataSet* D);
  void TTraBeforePost(TDataSet* D);
  void TTraAfterPost(TDataSet* D);
  void TTraBeforeDelete(TDataSet* D);
  void TTraAfterScroll();
  void LinkNewRecord(TDataSet* D, int Tipo);
  void LinkBeforeDelete(TDataSet* D);
  void ParametrosLinhas(TQXSQuery* Q);
  void Reabre(TQXSQuery* Q);
  bool FExcluindo = false;
};

extern TdmTransp* dmTransp;
