#pragma once
#include "QXSBDE.h"
#include "ui/Forms.h"
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>

class Exception;
class TDataSet;
class TField;
class TDatabase;
class TQXSClientDataSet;
class TQXSDataSetProvider;
class TQXSWorkTable;
class QTreeWidget;
class QImage;

// A table whose deletes run in one transaction with the work of AntesExcluir
// (the cascade before the row goes): a failure anywhere leaves every row as it
// was.
class TQXSTabelaTx : public TQXSTable {
public:
  using TQXSTable::TQXSTable;
  std::function<void(TDataSet* DataSet)> AntesExcluir;
  // Work just before the row is written, in its transaction (a number drawn for it): a
  // failed write gives it back.
  std::function<void(TDataSet* DataSet)> AntesGravar;
  // Rows that go with the one posted (extension rows), written in its transaction:
  // a failure leaves none of them.
  std::function<void(TDataSet* DataSet)> AposGravar;

protected:
  void InternalDelete() override;
  void InternalPost() override;
};

// A live query whose posts run in one transaction with the work of AntesGravar.
class TQXSQueryTx : public TQXSQuery {
public:
  using TQXSQuery::TQXSQuery;
  std::function<void(TDataSet* DataSet)> AntesGravar;

protected:
  void InternalPost() override;
};

// A menu right code's permission text of a profile, as the profile editor hands it.
struct TStrPermissoes {
  int TagMenu = 0;
  QString Permissoes;  // the right flags; blank removes the row
  bool Alterado = false;
};

// A field of the profile editor's field tree: the data of a node (QTreeWidgetItem
// data, column 0, role Qt::UserRole).
struct TCampoPermissao {
  QString Tabela;
  QString Coluna;
  bool Alterado = false;
  bool PodeConsultar = true;
  bool PodeAlterar = true;
};
Q_DECLARE_METATYPE(TCampoPermissao)

namespace qxdata {
// The field of the data set (raises when it has none).
TField* Campo(TDataSet* D, const char* Nome);
// Whether the data set is in edit or insert state.
bool Editando(TDataSet* D);
}  // namespace qxdata

// The framework's global data module: the shared registries (companies,
// branches, departments, cost centres, currencies, states, banks, calendars,
// formulas, filters, the security tables and the global parameters), the
// registry of named queries, the caption texts and the currency quotations. One
// instance lives for the whole run; its datasets open on the main window's
// database and follow the current company through Coligada.
class TdmQXSData : public TDataModule {
  Q_OBJECT
public:
  explicit TdmQXSData(QObject* Owner = nullptr);
  ~TdmQXSData() override;

  // Companies and branches.
  TQXSTabelaTx* Colig;
  TQXSQuery* Coligada;
  TQXSTabelaTx* Filial;
  TQXSQuery* LookFilial;
  TQXSTable* LogotipoColigada;
  TQXSTable* LogoFilial;
  // Departments, cost centres and their masks.
  TQXSTable* Depto;
  TQXSQuery* LookDepto;
  TQXSTable* CCusto;
  TQXSQuery* LookCCusto;
  TQXSTable* tDepPar;
  TQXSTable* tCCuPar;
  // Currencies and quotations.
  TQXSQueryTx* Moeda;
  TQXSQuery* Cotacao;
  TQXSQuery* LookMoeda;
  // States and countries.
  TQXSTable* Etd;
  TQXSQuery* LookEstado;
  TQXSWorkTable* LookEstNac;
  TQXSQuery* LookPais;
  // Banks, agencies and financial applications.
  TQXSTabelaTx* Bancos;
  TQXSTable* Agencias;
  TQXSQuery* qAplFin;
  // Calendars and holidays.
  TQXSTable* Calendario;
  TQXSTable* Feriados;
  // Formulas.
  TQXSQuery* qFormula;
  TQXSUpdateSQL* QXSUpdateSQL1;
  TQXSDataSetProvider* pFormula;
  TQXSClientDataSet* Formula;
  TQXSTable* LookFormula;
  // Complementary fields and stored filters.
  TQXSTable* GDefCompl;
  TQXSTable* Filtros;
  TQXSQuery* FiltroUsu;
  TQXSTable* FiltroUsuario;
  // Security tables.
  TQXSQuery* Usuario;
  TQXSUpdateSQL* updUsuario;
  TQXSQuery* LookUsuario;
  TQXSQuery* Perfil;
  TQXSTable* UsrPerfil;
  TQXSTabelaTx* Permis;
  TQXSTable* PermissRel;
  TQXSTable* Acesso;
  TQXSTable* tTmvPermis;
  TQXSQuery* UserPorColigada;
  TQXSQuery* ContaSupervisores;
  TQXSQuery* PermColig;
  TQXSQuery* Sistemas;
  TQXSQuery* SelectAutzTab;
  TQXSQuery* InsertAutzTab;
  TQXSQuery* UpdateAutzTab;
  // Global parameters (one row).
  TQXSTable* Params;

  // Working state of the user and profile handlers.
  QString SenhaDigitada;
  QList<TStrPermissoes> PermissoesMenu;
  QTreeWidget* ArvoreCampos = nullptr;
  QString CodTmvAtual;

  // Recomputes CONTROLE of the current user: in the row being posted, else in the
  // database.
  void AtuQtdePerfisUsuario();
  // Write the changed menu and field permissions of the current profile.
  void GravaPermissoesMenu();
  void GravaPermissoesCampos();
  // Posts Permis when it is in edit or insert state.
  void PostPermis();

  // Captions of the edit forms: the code and the name of the current row, " - "
  // between.
  QString TituloColigada() const;
  QString TituloFilial() const;
  QString TituloDepto() const;
  QString TituloMoeda() const;
  QString TituloEstado() const;

  // Companies and branches: an empty registration passes; one without its state,
  // or that the state's check refuses, raises.
  void ValidaInscricaoEstadual(const QString& Inscricao, const QString& Estado);
  // Stores the picture as the JPEG of the logo row of Dono (Logo is its GIMAGEM
  // detail): a row is made first when Dono has none (its ID from the counter
  // "GIMAGEM" of system "QX"), and Dono then receives IDIMAGEM. A bitmap is
  // converted to JPEG.
  void AlteraLogo(TDataSet* Logo, TDataSet* Dono, const QImage& Imagem);
  // The picture of the file; "Não foi possível carregar a imagem.\r%s" when it
  // cannot be read.
  void AlteraLogoArquivo(TDataSet* Logo, TDataSet* Dono, const QString& Arquivo);
  // Clears the picture of Dono's logo row (the row and IDIMAGEM stay).
  void ExcluiLogo(TDataSet* Logo, TDataSet* Dono);
  // The picture of the logo row (null when there is none).
  static QImage LeLogo(TDataSet* Logo);

  // Named queries: modules register a query under its table's name. A name may
  // stand twice; FindQuery (letter case ignored) returns the first. RemoveQuery
  // of a name not registered raises the list's index error.
  void AddQuery(const QString& Name, TQXSQuery* Query);
  void RemoveQuery(const QString& Name);
  TQXSQuery* FindQuery(const QString& Name) const;

  // Quotation of a currency on a date (see CotacaoMoedaData), and the date of
  // the quotation used.
  double GetCotacaoData(const QString& Simbolo, QDate& DataCotacao, const QDate& Data, const QString& SimboloRef,
                        int Modo, bool UsaDefasagem);
  double GetCotacao(const QString& Simbolo, const QString& SimboloRef, const QDate& Data, int Modo, bool UsaDefasagem);
  // The rate that turns an amount in De into one in Para: quotation(De) /
  // quotation(Para), each against the base currency "R$" (1 for it), unrounded.
  // 1 when De equals Para.
  double GetFatorConversao(const QString& De, const QString& Para, const QDate& Data, int Modo);

  // Copies the current formula (or every formula of Formula) into another
  // company; a row that fails is reported through OnErroCopia and the copy goes
  // on.
  void CopiaFormulas(int DeColigada, int ParaColigada, bool CopiaTodos, bool Sobrescreve);
  // The same for the departments of Depto. Refused before anything is written
  // when the two companies' department masks differ, or, for one department,
  // when its superior level is missing in the target company.
  void CopiaDeptos(int DeColigada, int ParaColigada, bool CopiaTodos, bool Sobrescreve);
  // True when departments of lower levels exist under the code in the branch of
  // the current company.
  bool ExisteDeptoInferior(const QString& Filial, const QString& Codigo);

  // Where the copies report a row that failed (default: the framework's error
  // window for departments, the application's exception display for formulas).
  std::function<void(const Exception& E)> OnErroCopia;

  // The base currency.
  static const QString MoedaBase;

private:
  void CriaEmpresas();
  void CriaDepartamentos();
  void CriaMoedas();
  void CriaCadastros();
  void CriaFormulas();
  void CriaSeguranca();
  // The rules of the registries (departments, cost centres, banks, holidays,
  // states, formulas, parameters).
  void InstalaRegrasCadastros();
  // The rules of the security tables (users, profiles, permissions, access
  // codes, movement-type rights).
  void InstalaRegrasSeguranca();
  void UsuarioBeforePost();
  void UsuarioAfterPost();
  void UsuarioBeforeDelete();
  void PerfilAfterPost();
  void UsrPerfilBeforePost();
  void AcessoBeforePost();
  void AcessoBeforeDelete();
  void TmvPermisBeforeEdit();
  void InstalaRegrasMoeda();
  // The rules of the companies and branches.
  void InstalaRegrasEmpresas();
  // the company row's before-edit rule is suspended while its logo is linked
  bool FSuspendeAntesEditarColig = false;
  // Rewrites every quotation of the currency from Antes to Depois decimal
  // places.
  void ReescalonaCotacoes(TDatabase* Db, const QString& Simbolo, int Antes, int Depois);
  void ReportaErroCopia(const Exception& E, bool JanelaErro);

  QList<QPair<QString, QPointer<TQXSQuery>>> FQueries;
  int FCasasDecimais = 0;
  // decimal places of the currency being posted: before and after (-1: no
  // change)
  int FReescalaDe = -1;
  int FReescalaPara = -1;
  // user being posted: new, password changed, code and days when the edit began, the
  // code it is renamed to
  bool FUsuarioNovo = false;
  bool FSenhaAlterada = false;
  QString FCodUsuarioEdicao;
  QVariant FDiasExpSenhaEdicao;
  QString FNovoCodUsuario;
  // the user of the user-profile row being deleted and its index
  QString FUsrPerfilUsuario;
  int FUsrPerfilIndice = 0;
};

// The program's global data module (created at start-up).
extern TdmQXSData* dmQXSData;

// Drops the compiled formulas of the application's formula engine after a
// formula is saved; installed by the formula engine's owner (nothing by
// default).
extern std::function<void()> ReiniciaMotorFormulas;

// The count of holiday saves of the run: bumped after a holiday (GFERIADO) is posted or
// deleted, so that readers keeping a calendar's holidays read them again. Code that
// writes holidays by other means calls FeriadosAlterados too.
quint64 VersaoFeriados();
void FeriadosAlterados();

// Registers the creator of the global data module.
void RegistraQXSData();

// The code a new company is offered: above every code in GCOLIGADA. Nothing is
// reserved; the save draws the code it writes (NovoCodigoColigada).
int ProximoCodigoColigada(TDatabase* Db);
// The code of a new company, drawn under the lock of the company-0 counter
// "GCOLIGADA" of system "QX" on Db: above every code in GCOLIGADA. Drawn in the
// transaction that writes the company, a second connection waits for it and draws
// the next; a write that fails gives the code back.
int NovoCodigoColigada(TDatabase* Db);
// A Portuguese taxpayer number: nine digits whose last is the check digit of the first
// eight (anything else ignored). Outside Portugal every text passes.
bool ValidaNIF(const QString& Texto);
// The check digit of eight digits.
QChar DigitoNIF(const QString& Digitos);
// A valid CNPJ, else CPF, else CEI (12 digits).
bool ValidaCNPJCPFCEI(const QString& Texto);

// Rules of the security tables that every module writing them keeps.
// Deleting a user who is the only supervisor of a company and system is refused.
void ConfereUnicoSupervisor(TDatabase* Db, const QString& CodUsuario);
// Every row that refers to the user, and with ExcluiUsuario the user's own row, in one
// transaction: a failure leaves all of them.
void ExcluiDependenciasUsuario(TDatabase* Db, const QString& CodUsuario, bool ExcluiUsuario);
// The password expiry for DIASEXPSENHA Dias (null: none); an expiry already set moves by
// the change of the days, else it is Hoje plus the days.
QVariant ExpiracaoSenha(const QVariant& Dias, const QVariant& DiasAnteriores, const QVariant& Expiracao,
                        const QDate& Hoje);
// Numbers the user's profiles 1..n again (index order) and recomputes their CONTROLE.
void RenumeraPerfisUsuario(TDatabase* Db, const QString& CodUsuario);
// Recomputes CONTROLE of the user's row.
void AtualizaControleUsuario(TDatabase* Db, const QString& CodUsuario);
// The rights and holder rows of a profile (holders' profiles renumbered), in one
// transaction.
void ExcluiDependenciasPerfil(TDatabase* Db, const QString& CodSistema, const QString& CodPerfil);
// The user's profiles and appointments of a company and system (the rest renumbered), in
// one transaction.
void ExcluiDependenciasPermis(TDatabase* Db, int CodColigada, const QString& CodSistema, const QString& CodUsuario);
// Moves a user to a new code with its permission rows, profiles, preferences, filters
// and movement-type rights, in one transaction.
void RenomeiaUsuario(TDatabase* Db, const QString& Antigo, const QString& Novo);
