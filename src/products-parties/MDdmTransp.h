#pragma once
#include "ui/Forms.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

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

// What the registries of carriers, representatives and staff share: their live queries,
// the dependants that follow the current row, the complementary row and the deletion of a
// row with its dependants.
// A live query of a registry on the session's database.
TQXSQuery* ConsultaCadastro(QObject* Owner, const char* Nome, const QString& SQL);
// Reopens Q when it is open, so that its parameters follow the registry's current row.
void ReabreConsulta(TQXSQuery* Q);
// Binds CODCOLIGADA and the code parameter Coluna of a dependant to the registry's current
// row; empty while the registry is empty or, with VazioNaInclusao, inserting.
void ParametrosDependente(TQXSQuery* Q, TDataSet* Cadastro, const QString& Coluna, bool VazioNaInclusao = false);
// A live dependant over Tabela's rows of the registry's current row (CODCOLIGADA and Coluna),
// optionally ordered; a new row takes the company and the registry's code.
TQXSQuery* ConsultaDependente(QObject* Owner, const char* Nome, const QString& Tabela, TDataSet* Cadastro,
                              const QString& Coluna, bool VazioNaInclusao = false, const QString& Ordem = QString());
// The defaults of the company's complementary fields of Tabela, written into Compl's row.
void PreencheComplPadrao(TDataSet* Compl, const QString& Tabela);
// After a save: the row's complementary row, with the defaults, when the company defines
// complementary fields of Tabela and the row has none yet.
void GaranteComplPadrao(TQXSQuery* Compl, const QString& Tabela);
// Deletes the rows of Dependentes of company Coligada whose Coluna is Codigo, inside the
// transaction the caller has or one started here; a failure rolls back and stops the
// deletion with Mensagem and its cause. Answers whether the transaction was started here.
bool ExcluiDependentes(TDatabase* Db, const QStringList& Dependentes, const QString& Coluna, int Coligada,
                       const QString& Codigo, const QString& Mensagem);
// The default debit (1) and credit (2) accounts of a registry row, in TabCont by the kind
// column ColunaTipo and numbered ColunaId by the company's counter of that name, and their
// apportionment in TabRat; a link deleted takes its apportionment with it.
struct TLinksContabeis {
  TQXSQuery* Deb = nullptr;
  TQXSQuery* Cred = nullptr;
  TQXSQuery* Rat = nullptr;
};
TLinksContabeis CriaLinksContabeis(QObject* Owner, TQXSQuery* Cadastro, const QString& Coluna, const QString& TabCont,
                                   const QString& TabRat, const QString& ColunaTipo, const QString& ColunaId,
                                   const QStringList& Nomes);
// The end of a registry row's deletion: the transaction started by ExcluiDependentes
// (*Propria) is committed after the row's delete, rolled back when it fails; Depois runs
// after a deletion.
void LigaFimExclusao(TQXSQuery* Cadastro, bool* Propria, std::function<void()> Depois);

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
  bool FExcluindo = false;
};

extern TdmTransp* dmTransp;
