/*
 * Decides what the user may do and applies it to forms, fields, grids and menus. Rights to codes
 * up to kCodigoLocal and to columns come from the session's permission service, higher codes from
 * the profile tables, and object rights from a service made by an installed creator.
 * InstalaUserAutz connects one TUserAutz to the framework's hooks, and that object has to outlive
 * the connection. The readers at the end are the SQL side that InstalaLeitoresDireitos plugs into
 * a TLocalPermission. In the profile queries here, a right held through one active profile is
 * enough.
 */
#include "UserAutz.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSControls.h"
#include "QXSDBControlHint.h"
#include "QXSDBListBox.h"
#include "QXSLookup.h"
#include "QXSMDI.h"
#include "QXSPermission.h"
#include "QXSSQLUtils.h"
#include "QXSUtilClasses.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/ComponentTag.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

// ---------------------------------------------------------------------------
// Object permissions

IObjPermission::~IObjPermission() = default;

namespace {
TCltPermissions::TCreator& ObjPermissionCreator()
{
  static TCltPermissions::TCreator creator;
  return creator;
}
}  // namespace

void TCltPermissions::SetCreator(TCreator Creator) { ObjPermissionCreator() = std::move(Creator); }

bool TCltPermissions::VerificaPermissaoObjeto(const QString& CodSistema, const QString& Objeto, int CodColigada,
                                              int Codigo, int Indice)
{
  // A service is created for this one call and released on return. No creator and a creator
  // returning null end alike, in an exception rather than a refusal.
  std::unique_ptr<IObjPermission> service;
  if (ObjPermissionCreator())
    service = ObjPermissionCreator()();
  if (!service)
    throw Exception(QStringLiteral("Não foi possível criar o serviço de permissões de objetos"));
  const QString context = PlenorbContext ? PlenorbContext->GetText() : QString();
  return service->VerificaPermissaoObjeto(context, CodSistema, Objeto, CodColigada, Codigo, Indice);
}

// ---------------------------------------------------------------------------
// TUserAutz

TUserAutz::TUserAutz() : FCltPermissions(std::make_unique<TCltPermissions>()) {}

TUserAutz::~TUserAutz()
{
  // The hooks hold this raw pointer, so they are cleared before it dangles; when another object
  // has been installed since, its hooks are left alone.
  if (UserAutz() == this)
    InstalaUserAutz(nullptr);
}

namespace {
IPermission* Service()
{
  IPermission* service = QXSApplication()->Permission.get();
  if (!service)
    throw Exception(QStringLiteral("O serviço de permissões não está disponível"));
  return service;
}
}  // namespace

bool TUserAutz::TemPermissao(int Codigo, int Indice)
{
  if (Codigo > kCodigoLocal)
    return TemPermissaoPerfil(Codigo, Indice);
  return Service()->TemPermissaoMenu(Codigo, Indice);
}

bool TUserAutz::TemPermissaoPerfil(int Codigo, int Indice)
{
  if (Indice < 0)
    return false;
  // only the profiles of the running system count
  auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT PERMISSOES FROM GAUTZMENU, GUSRPERFIL, GPERFIL WHERE GAUTZMENU.TAGMENU = :1 AND "
                       "GUSRPERFIL.CODCOLIGADA = :2 AND GAUTZMENU.CODSISTEMA = GUSRPERFIL.CODSISTEMA AND "
                       "GAUTZMENU.CODPERFIL = GUSRPERFIL.CODPERFIL AND GAUTZMENU.CODSISTEMA = GPERFIL.CODSISTEMA AND "
                       "GAUTZMENU.CODPERFIL = GPERFIL.CODPERFIL AND GPERFIL.STATUS = 1 AND GUSRPERFIL.CODUSUARIO = :3 "
                       "AND GAUTZMENU.CODSISTEMA = :4"),
                   {Codigo, QXSApplication()->GetCodColigada(), QXSApplication()->GetCodUsuario(),
                    QXSApplication()->GetCodSistema()});
  for (q->First(); !q->Eof(); q->Next()) {
    const QString p = q->FieldByName(QStringLiteral("PERMISSOES"))->AsString();
    // PERMISSOES is read by position: in "*-*" indexes 0 and 2 are granted, 1 is not, and 3 lies
    // past the end and is refused. One profile that grants is enough, so the loop stops at the
    // first.
    if (Indice < p.size() && p.at(Indice) == u'*')
      return true;
  }
  return false;
}

void TUserAutz::PermissaoCampo(const QString& Tabela, const QString& Coluna, bool& PodeConsultar, bool& PodeAlterar)
{
  // Both answers start as refused, so a missing service, which makes Service throw, leaves the
  // caller's variables at no right.
  PodeConsultar = false;
  PodeAlterar = false;
  Service()->PermissaoCampo(Tabela, Coluna, PodeConsultar, PodeAlterar);
}

bool TUserAutz::PodeConsultar(const QString& Tabela, const QString& Coluna)
{
  bool view = false, change = false;
  PermissaoCampo(Tabela, Coluna, view, change);
  return view;
}

bool TUserAutz::PodeAlterar(const QString& Tabela, const QString& Coluna)
{
  bool view = false, change = false;
  PermissaoCampo(Tabela, Coluna, view, change);
  return change;
}

void TUserAutz::PermissaoCampos(TDataSet* DataSet, const QString& Campos, bool& PodeConsultar, bool& PodeAlterar)
{
  // Starts from full rights and lets each field take away: with A readable but not changeable and
  // B open, the pair is readable and not changeable. No data set, or no fields, therefore means no
  // restriction.
  PodeConsultar = true;
  PodeAlterar = true;
  if (!DataSet)
    return;
  QList<TField*> fields;
  try {
    // Only a failed name lookup is swallowed here; an exception from the rights service further
    // down reaches the caller.
    DataSet->GetFieldList(fields, Campos);
  } catch (const Exception&) {
    fields.clear();  // a name the data set lacks: nothing to restrict
  }
  for (TField* f : fields) {
    bool view = true, change = true;
    if (f->IsLookup()) {
      // A lookup field shows a value from another data set, so the rights asked are those of its
      // key fields in this one, which are what an edit would change.
      PermissaoCampos(DataSet, f->KeyFields, view, change);
    } else {
      QString table, column;
      SplitFieldOrigin(f, table, column);
      if (!table.isEmpty() && !column.isEmpty())
        PermissaoCampo(table, column, view, change);
    }
    PodeConsultar = PodeConsultar && view;
    PodeAlterar = PodeAlterar && change;
  }
}

bool TUserAutz::ObtemCampoControle(QWidget* Control, TDataSet*& DataSet, QString& Campos)
{
  DataSet = nullptr;
  Campos.clear();
  TDataSource* source = nullptr;
  if (auto* grid = qobject_cast<TQXSDBGrid*>(Control))
    source = grid->DataSource();
  else
    source = TDBControlHint::DataSourceOf(Control);
  if (!source || !source->DataSet())
    return false;
  DataSet = source->DataSet();
  Campos = TDBControlHint::DataFieldOf(Control);
  return true;
}

namespace {
// Read-only through whatever the control publishes; true when it has such a setting.
bool SetReadOnly(QWidget* Control)
{
  // The framework's own controls come first, each through its own setting; the generic property is
  // the last resort. A false result tells AplicaPermissaoControle to leave the focus policy as it
  // was.
  if (auto* e = qobject_cast<TQXSDBLineEdit*>(Control)) {
    e->SetReadOnly(true);
    return true;
  }
  if (auto* c = qobject_cast<TQXSDBComboBox*>(Control)) {
    c->ReadOnly = true;
    c->setEnabled(false);
    return true;
  }
  if (auto* l = qobject_cast<TQXSLookupControl*>(Control)) {
    l->SetReadOnly(true);
    return true;
  }
  if (auto* l = qobject_cast<TQXSDBListBox*>(Control)) {
    l->SetReadOnly(true);
    return true;
  }
  // setProperty on an undeclared name would only add a dynamic property with no effect on editing,
  // so the meta-object is asked first.
  if (Control->metaObject()->indexOfProperty("readOnly") >= 0) {
    Control->setProperty("readOnly", true);
    return true;
  }
  return false;
}
}  // namespace

void TUserAutz::AplicaPermissaoControle(QWidget* Control, TDataSet* DataSet, const QString& Campos)
{
  // Only takes away: a control that is already hidden or read-only is not opened again when the
  // right is there, so restrictions set by other code survive this call.
  bool view = true, change = true;
  PermissaoCampos(DataSet, Campos, view, change);
  if (!view)
    Control->setVisible(false);
  if (!change && SetReadOnly(Control))
    Control->setFocusPolicy(Qt::NoFocus);
}

void TUserAutz::AplicaPermissaoCamposGrid(TQXSDBGrid* Grid, TDataSet* DataSet)
{
  bool hidden = false;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    bool view = true, change = true;
    PermissaoCampos(DataSet, f->FieldName, view, change);
    // The restriction is set on the data set's fields, not on the grid, so other users of the same
    // fields see it as well.
    if (!view) {
      f->Visible = false;
      f->Tag = 0;
      hidden = true;
    }
    if (!change)
      f->ReadOnly = true;
  }
  if (!hidden)
    return;
  // columns of their own: hide the forbidden ones; automatic columns: built again
  // from the visible fields
  Grid->SetDataSource(Grid->DataSource());
  for (int i = 0; i < Grid->ColumnCount(); ++i) {
    TColumn* c = Grid->Columns(i);
    TField* f = DataSet->FindField(c->FieldName);
    if (f && !f->Visible)
      c->SetVisible(false);
  }
}

void TUserAutz::AplicaPermissoesCampos(TForm* Form)
{
  if (!Form)
    return;
  // The first failure is kept and the loop goes on, so that one unreadable right does not leave
  // the remaining controls unrestricted.
  std::exception_ptr failure;
  for (QWidget* control : Form->findChildren<QWidget*>()) {
    TDataSet* dataSet = nullptr;
    QString campos;
    if (!ObtemCampoControle(control, dataSet, campos))
      continue;
    try {
      if (!campos.isEmpty())
        AplicaPermissaoControle(control, dataSet, campos);
      else if (auto* grid = qobject_cast<TQXSDBGrid*>(control))
        AplicaPermissaoCamposGrid(grid, dataSet);
    } catch (const Exception&) {
      // rights that cannot be read deny: the control shows nothing and changes nothing
      control->setVisible(false);
      SetReadOnly(control);
      if (!failure)
        failure = std::current_exception();
    }
  }
  // said once for the form
  if (failure)
    Application->HandleException(failure);
}

bool TUserAutz::VerificaPermissaoObjeto(const QString& CodSistema, const QString& Objeto, int CodColigada, int Codigo,
                                        int Indice)
{
  return FCltPermissions->VerificaPermissaoObjeto(CodSistema, Objeto, CodColigada, Codigo, Indice);
}

TForm* TUserAutz::FormPrincipal()
{
  // While the application has no main form, the first MDI form on the screen stands in; callers
  // must be ready for null.
  if (TForm* main = Application->MainForm())
    return main;
  for (TForm* f : Screen->Forms())
    if (f->FormStyle() == fsMDIForm)
      return f;
  return nullptr;
}

void TUserAutz::HabilitaControlesPorTag(QWidget* Owner, int Tag, bool Enabled)
{
  if (!Owner)
    return;
  for (QWidget* w : Owner->findChildren<QWidget*>())
    if (ComponentTag(w) == Tag)
      w->setEnabled(Enabled);
}

void TUserAutz::AplicaPermissoesMenus()
{
  TForm* main = FormPrincipal();
  if (!main)
    throw Exception(QStringLiteral("Formulário principal não encontrado"));
  if (auto* mdi = qobject_cast<TfQXSMDI*>(main))
    mdi->AplicaPermissoes();
  if (IsDebugBuild())
    VerificaTagsDuplicadas();
}

namespace {
const TVersionInfo& ProgramVersion()
{
  static const TVersionInfo info(QCoreApplication::applicationFilePath());
  return info;
}
}  // namespace

bool IsPrivateBuild()
{
#ifdef QX_PRIVATE_BUILD
  return true;
#else
  return ProgramVersion().PrivateBuild;
#endif
}

bool IsDebugBuild() { return ProgramVersion().Debug && !ProgramVersion().PrivateBuild; }

namespace {
void ListaItens(const QList<QAction*>& Itens, QStringList& Lista)
{
  for (QAction* a : Itens) {
    if (a->isSeparator() || a->text() == QLatin1String("-"))
      continue;
    // The tag is right-aligned in 12 places, wide enough for a 32-bit int with its sign, so 1203
    // gives eight spaces, "1203-" and the text. VerificaTagsDuplicadas cuts the tag back out at
    // that width.
    Lista << QString::asprintf("%12d-", ComponentTag(a)) + a->text();
    if (QMenu* sub = a->menu())
      ListaItens(sub->actions(), Lista);
  }
}

void ListaMenusDe(QWidget* Form, QStringList& Lista)
{
  // Direct children only: a deeper search could reach the menu bars of child forms inside the main
  // one, which ListaTagsMenus adds itself, and their tags would then look duplicated.
  for (QMenuBar* bar : Form->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
    ListaItens(bar->actions(), Lista);
}
}  // namespace

void TUserAutz::ListaTagsMenus(QStringList& Lista)
{
  Lista.clear();
  TForm* main = FormPrincipal();
  if (!main)
    return;
  ListaMenusDe(main, Lista);
  for (TForm* child : Screen->Forms())
    if (child->FormStyle() == fsMDIChild)
      ListaMenusDe(child, Lista);
}

QString TUserAutz::VerificaTagsDuplicadas()
{
  QStringList lista;
  ListaTagsMenus(lista);
  // Equal tags share the same 12-character prefix, so sorting puts them side by side and comparing
  // neighbours is enough.
  lista.sort();
  QString report;
  bool temAnterior = false;
  int anterior = 0;
  QString linhaAnterior;
  for (const QString& linha : lista) {
    const int tag = linha.left(12).trimmed().toInt();
    if (tag == -1)
      continue;
    // Each pair of neighbours is reported, so three items with tag 5 give two pairs and the middle
    // one appears twice. Items tagged -1 were left out above; those tagged 0 are compared like the
    // others.
    if (temAnterior && tag == anterior)
      report += u'\r' + linhaAnterior + u'\r' + linha;
    temAnterior = true;
    anterior = tag;
    linhaAnterior = linha;
  }
  if (!report.isEmpty())
    ShowMessage(QStringLiteral("Tags de menu duplicados:\r%1").arg(report));
  return report;
}

// ---------------------------------------------------------------------------
// Installation

namespace {
TUserAutz*& Installed()
{
  static TUserAutz* autz = nullptr;
  return autz;
}
}  // namespace

TUserAutz* UserAutz() { return Installed(); }

void InstalaUserAutz(TUserAutz* Autz)
{
  Installed() = Autz;
  if (!Autz) {
    UserRightProc = nullptr;
    SetFieldRightsService(nullptr);
    return;
  }
  UserRightProc = [Autz](int Codigo, int Indice) {
    // A right that cannot be read is reported and refused, so an Exception does not reach the
    // framework code that calls the hook.
    try {
      return Autz->TemPermissao(Codigo, Indice);
    } catch (const Exception&) {
      Application->HandleException();
      return false;
    }
  };
  SetFieldRightsService(Autz);
}

// ---------------------------------------------------------------------------
// Readers of the permission service

namespace {
// The marks read while a TLeituraUnicaSupervisor lives, by database, company, system and user.
struct TSupervisoresLidos {
  int Niveis = 0;
  QHash<QString, bool> Marcas;
};

TSupervisoresLidos& SupervisoresLidos()
{
  static TSupervisoresLidos s;
  return s;
}

bool Supervisor(const QString& CodUsuario, const QString& CodSistema, int CodColigada)
{
  const auto le = [&] {
    return ExecSQLValor(QStringLiteral("SELECT SUPERVISOR FROM GPERMIS WHERE CODCOLIGADA = :1 AND CODSISTEMA = :2 "
                                       "AND CODUSUARIO = :3"),
                        {CodColigada, CodSistema, CodUsuario}, 0)
               .toInt() == 1;
  };
  TSupervisoresLidos& lidos = SupervisoresLidos();
  if (lidos.Niveis == 0)
    return le();
  // The line breaks keep the parts apart: without them company 1 with system "2X" and company 12
  // with system "X" would make the same key.
  const QString chave = QString::number(quintptr(DefaultConnection())) + u'\n' + QString::number(CodColigada) + u'\n' +
                        CodSistema + u'\n' + CodUsuario;
  if (const auto i = lidos.Marcas.constFind(chave); i != lidos.Marcas.cend())
    return *i;
  const bool marca = le();
  lidos.Marcas.insert(chave, marca);
  return marca;
}
}  // namespace

TLeituraUnicaSupervisor::TLeituraUnicaSupervisor() { ++SupervisoresLidos().Niveis; }

TLeituraUnicaSupervisor::~TLeituraUnicaSupervisor()
{
  TSupervisoresLidos& lidos = SupervisoresLidos();
  // Scopes may be nested, and only the last one to end empties the marks; until then a change to
  // GPERMIS can go unseen.
  if (--lidos.Niveis == 0)
    lidos.Marcas.clear();
}

bool LeDireitoMenu(const QString& CodUsuario, const QString& CodSistema, int CodColigada, int Codigo, int Indice)
{
  // Tested before the index, so a supervisor is granted even a negative one; for others the
  // profiles decide by the same '*' rule as in TemPermissaoPerfil.
  if (Supervisor(CodUsuario, CodSistema, CodColigada))
    return true;
  if (Indice < 0)
    return false;
  auto q = OpenSQLQuery(QStringLiteral("SELECT M.PERMISSOES FROM GAUTZMENU M, GUSRPERFIL U, GPERFIL P "
                                       "WHERE M.TAGMENU = :1 AND U.CODCOLIGADA = :2 AND U.CODUSUARIO = :3 "
                                       "AND U.CODSISTEMA = :4 AND M.CODSISTEMA = U.CODSISTEMA "
                                       "AND M.CODPERFIL = U.CODPERFIL AND P.CODSISTEMA = U.CODSISTEMA "
                                       "AND P.CODPERFIL = U.CODPERFIL AND P.STATUS = 1"),
                        {Codigo, CodColigada, CodUsuario, CodSistema});
  for (q->First(); !q->Eof(); q->Next()) {
    const QString p = q->FieldByName(QStringLiteral("PERMISSOES"))->AsString();
    if (Indice < p.size() && p.at(Indice) == u'*')
      return true;
  }
  return false;
}

void LeDireitoCampo(const QString& CodUsuario, const QString& CodSistema, int CodColigada, const QString& Tabela,
                    const QString& Coluna, bool& PodeConsultar, bool& PodeAlterar)
{
  PodeConsultar = false;
  PodeAlterar = false;
  if (Supervisor(CodUsuario, CodSistema, CodColigada)) {
    PodeConsultar = true;
    PodeAlterar = true;
    return;
  }
  // The left join keeps an active profile that has no GAUTZTAB row for the column, with nulls in
  // both marks.
  auto q = OpenSQLQuery(QStringLiteral(
                            "SELECT T.INDPODECONSULTAR, T.INDPODEALTERAR FROM GUSRPERFIL U "
                            "JOIN GPERFIL P ON P.CODSISTEMA = U.CODSISTEMA AND P.CODPERFIL = U.CODPERFIL "
                            "LEFT JOIN GAUTZTAB T ON T.CODSISTEMA = U.CODSISTEMA AND T.CODPERFIL = U.CODPERFIL "
                            "AND T.TABELA = :1 AND T.COLUNA = :2 "
                            "WHERE U.CODCOLIGADA = :3 AND U.CODUSUARIO = :4 AND U.CODSISTEMA = :5 AND P.STATUS = 1"),
                        {Tabela, Coluna, CodColigada, CodUsuario, CodSistema});
  for (q->First(); !q->Eof(); q->Next()) {
    // Anything but "F" grants, a missing row included: if one profile says "F" and another has no
    // row, the column is open. With no active profile the loop does not run and both stay refused.
    if (q->FieldByName(QStringLiteral("INDPODECONSULTAR"))->AsString() != QLatin1String("F"))
      PodeConsultar = true;
    if (q->FieldByName(QStringLiteral("INDPODEALTERAR"))->AsString() != QLatin1String("F"))
      PodeAlterar = true;
  }
}

void InstalaLeitoresDireitos(const std::shared_ptr<IPermission>& Permission)
{
  // For null or another implementation the cast gives null and no reader is installed.
  if (auto* local = dynamic_cast<TLocalPermission*>(Permission.get())) {
    local->SetMenuReader(&LeDireitoMenu);
    local->SetFieldReader(&LeDireitoCampo);
  }
}
