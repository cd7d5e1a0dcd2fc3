#pragma once
#include "DlgFiltro.h"
#include "ui/Forms.h"
#include <QtCore/QStringList>
#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSet;
class TDatabase;
class TDlgMontaSql;
class TField;

// Identifier of a new stored filter of a company: from the company's counter, kept
// ahead of the stored rows.
int NextFiltroId(const QString& DatabaseName, const QString& CodColigada);
// Clears List; every piece before a separator is added (also when empty), the piece after
// the last one only when it is not blank.
void SplitText(const QString& Text, QChar Separator, QStringList& List);
void ReplaceChar(QString& Text, QChar OldChar, QChar NewChar);
// Identifier of a new condition row of a company, from its counter as well.
int NextCondicaoId(TDatabase* Database, int CodColigada);
// The message of a condition row that cannot be read.
QString InvalidConditionMessage(const QString& Field, const QString& Op, const QString& Value);

// Marks filter Id as being expanded for the life of the object, on Stack; a filter that
// is met again while it is expanded refers to itself, and raises.
class TFilterExpansion {
public:
  TFilterExpansion(QList<int>& Stack, int Id);
  ~TFilterExpansion() { FStack.removeLast(); }
  TFilterExpansion(const TFilterExpansion&) = delete;
  TFilterExpansion& operator=(const TFilterExpansion&) = delete;

private:
  QList<int>& FStack;
};

// The stored filters of the table of one filter component ("Filtros"): create, edit,
// rename, delete, copy, share, inspect and apply them.
class TDlgGFiltros : public TForm {
  Q_OBJECT
public:
  enum TOutcome { foOk = 0, foClosed = 1, foTodos = 2, foClosedOnTop = 3, foApplied = 4, foConfig = 5 };

  explicit TDlgGFiltros(TDlgFiltro* Filtro, QWidget* Parent = nullptr);
  ~TDlgGFiltros() override;

  TUserMode UserMode = umGlobal;
  QString User;
  int Outcome = foClosed;
  QString Descricao;  // the chosen filter
  int IdEscolhido = 0;
  QString Clausula;  // the last condition built
  bool Cancelado = false;  // the builder's last result

  TDlgFiltro* Filtro() const { return FFiltro; }
  TDatabase* Database() const { return FDatabase; }

  // GFILTROS rows of this component (company, application and table).
  QString RowCondition() const;
  void LoadList();
  QStringList Descricoes() const;
  QString Focused() const;
  int FocusedId() const;
  bool SelectFilter(const QString& Descricao);
  bool IsGlobal(const QString& Descricao) const;

  void NovoClick();
  void EditarClick();
  void RenomearClick();
  void ExcluirClick();
  void CopiarClick();
  void GlobalClick();
  void VerFiltroClick();
  void ReferenciasClick();
  void RelatorioClick();
  void OkClick();
  void AplicarClick();
  void TodosClick();
  void FecharClick();
  void ConfigClick();

  // Runs the condition builder of a filter; tests replace it.
  std::function<int(TDlgMontaSql* Builder, const QString& Id)> RunBuilder;

  // Copies the selected filter (or, with All, every listed one) with its conditions into
  // company Dest; an existing filter of the same name is kept unless Overwrite.
  void CopyToCompany(int Source, int Dest, bool Overwrite, bool All);

  QString GetIdFiltro(const QString& Descricao);
  bool IsReferenced(const QString& Descricao);
  bool DeleteFiltro(int Id);
  void GetComplementList(const QString& Field, QStringList& List) const;
  QString GetComplementMaster(const QString& Field) const;

  // Clause builder: the SQL condition of a stored filter.
  QString BuildClausula(int IdFiltro);
  QString BuildClausulaByName(const QString& Descricao, bool OriginBased);
  QString BuildCondition(TDataSet* DataSet, const QString& Campo, const QString& Operador, const QString& Valor,
                         const QString& Operador2, const QString& Valor2);
  QString BuildComparison(TDataSet* DataSet, const QString& Field, const QString& Operator, const QString& Value);
  QString GetColumnName(TDataSet* DataSet, const QString& Field) const;
  QString MapComplementValue(const QString& Field, const QString& Value) const;
  QString GetSentenceSQL(TField* Field, const QString& Code, bool Qualify);

  QPushButton* btnOk;
  QPushButton* btnAplicar;
  QPushButton* btnTodos;
  QPushButton* btnFechar;
  QPushButton* btnNovo;
  QPushButton* btnEditar;
  QPushButton* btnExcluir;
  QPushButton* btnRenomear;
  QPushButton* btnCopiar;
  QPushButton* btnVerFiltro;
  QPushButton* btnReferencias;
  QPushButton* btnRelatorio;
  QPushButton* btnConfig;
  QTreeWidget* lvFiltros;
  QMenu* PopupMenu;
  QAction* mnGlobal;

protected:
  void DoShow() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  // Runs Update; when it changes no row or fails, shows Message, reloads the list and
  // answers false.
  bool AlteraOuRecarrega(const std::function<int()>& Update, const QString& Message);
  void Apply(int Kind);
  void Refocus(int Row);
  QTreeWidgetItem* FindItem(const QString& Descricao) const;
  void PopupOpening();
  int TypeOf(TDataSet* DataSet, const QString& Field) const;

  TDlgFiltro* FFiltro;
  TDatabase* FDatabase = nullptr;
  bool FNovo = false;
  QList<int> FExpanding;  // filters being expanded, against reference cycles
};
