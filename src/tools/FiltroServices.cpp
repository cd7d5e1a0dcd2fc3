/*
 * Connects the stored-filter dialog to filter components and list views through two service
 * objects that RegistraFiltros installs. The dialog host runs TDlgGFiltros either modally, handing
 * clause, name and id back to the caller, or as a stay-on-top window that it tracks per component
 * while returning frClosed at once. The query services reuse one TDlgFiltro per view and leave
 * restriction work to the user-filter functions.
 */
#include "FiltroServices.h"
#include "PLvConsSQL.h"
#include "DlgFiltro.h"
#include "DlgGFiltros.h"
#include "FiltroUsuario.h"
#include "QXSBDE.h"
#include "QXSView.h"
#include "QXSViewServices.h"
#include "db/TDataSet.h"
#include "ui/Dialogs.h"
#include <QtCore/QHash>
#include <QtCore/QPointer>

namespace {

class FsDialogHost : public TFilterDialogHost {
public:
  TResult Execute(TDlgFiltro* Filtro, QString& Clausula, QString& FilterName, int& IdFiltro) override
  {
    // a window left open by this component is brought forward instead of a second one
    if (TDlgGFiltros* open = FOpen.value(Filtro)) {
      open->raise();
      open->activateWindow();
      Clausula.clear();
      return frClosed;
    }
    auto* dialog = new TDlgGFiltros(Filtro);
    dialog->UserMode = Filtro->UserMode;
    dialog->User = Filtro->User;
    if (Filtro->DialogStyle == dsStayOnTop) {
      // applies through OnApplyfilter while it stays open; goes with its component
      dialog->SetFormStyle(fsStayOnTop);
      dialog->setAttribute(Qt::WA_DeleteOnClose);
      FOpen.insert(Filtro, dialog);
      // The dialog is the connection's context, so if the user closes it first, the connection
      // goes with it and the component's end does not delete it twice.
      QObject::connect(Filtro, &QObject::destroyed, dialog, [dialog] { delete dialog; });
      // Filtro serves only as a key here and may already be half destroyed, so it must not be
      // dereferenced.
      QObject::connect(dialog, &QObject::destroyed, [this, Filtro] { FOpen.remove(Filtro); });
      dialog->Show();
      Clausula.clear();
      return frClosed;
    }
    std::unique_ptr<TDlgGFiltros> owner(dialog);
    dialog->ShowModal();
    // The clause is copied for each outcome, but the name and id only for foApplied; otherwise the
    // caller's values stay.
    Clausula = dialog->Clausula;
    switch (dialog->Outcome) {
    case TDlgGFiltros::foApplied:
      FilterName = dialog->Descricao;
      IdFiltro = dialog->IdEscolhido;
      return frApplied;
    case TDlgGFiltros::foTodos: return frTodos;
    case TDlgGFiltros::foConfig: return frConfig;
    default: return frClosed;
    }
  }

  QString BuildClausula(TDlgFiltro* Filtro, int IdFiltro) override
  {
    TDlgGFiltros dialog(Filtro);
    dialog.UserMode = Filtro->UserMode;
    dialog.User = Filtro->User;
    dialog.Tag = -1;
    return dialog.BuildClausula(IdFiltro);
  }

private:
  QHash<TDlgFiltro*, QPointer<TDlgGFiltros>> FOpen;
};

class FsQueryServices : public TQueryServices {
public:
  void ShowStoredSQL(TfQXSView*, TDataSet* DataSet) override { PickAndExecuteConsSQL(DataSet); }

  bool ExecuteFilter(TfQXSView* View, const QString& TableInSelect, int CodColigada, const QString& CodAplicacao,
                     QString& Condition, QString& FilterName) override
  {
    // Found again by name on later calls, so the properties below are refreshed each time.
    TDlgFiltro* filtro = View->findChild<TDlgFiltro*>(QStringLiteral("DlgFiltro"), Qt::FindDirectChildrenOnly);
    if (!filtro) {
      filtro = new TDlgFiltro(View);
      filtro->SetName(QStringLiteral("DlgFiltro"));
    }
    filtro->TableInSelect = TableInSelect;
    filtro->CodColigada = QString::number(CodColigada);
    filtro->CodAplicacao = CodAplicacao;
    filtro->DataSource = View->GetDataSource();
    // On false, Condition and FilterName keep the caller's values.
    if (!filtro->Execute())
      return false;
    Condition = filtro->Clausula;
    FilterName = filtro->FilterName;
    return true;
  }

  QString RestrictionClause(const QString& Table, TDataSet* DataSet) override
  {
    QString clause, error;
    // On failure the clause is still returned as (1 = 0), which keeps the list empty.
    GetFiltroRestricaoUsuario(Table, false, GetSQLDateFormat(), clause, QString(), DataSet, &error);
    if (!error.isEmpty())
      MessageDlg(QString::fromUtf8("O filtro de restrição do usuário não pôde ser aplicado; nenhum registro será "
                                   "mostrado.\r%1")
                     .arg(error),
                 mtError, mbOK);
    return clause;
  }

  void CheckRestriction(const QString& Table, TDataSet* DataSet) override { ValidaFiltroUsuario(Table, DataSet); }
};

}  // namespace

void RegistraFiltros()
{
  // Static because the setters receive plain pointers that must outlive this call.
  static FsDialogHost host;
  static FsQueryServices services;
  SetFilterDialogHost(&host);
  SetQueryServices(&services);
}
