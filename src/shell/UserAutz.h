#pragma once
#include "QXSUserRights.h"
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>

class IPermission;
class QWidget;
class TDataSet;
class TForm;
class TQXSDBGrid;

// The object-permission service: may the user do one right of one object of a system.
class IObjPermission {
public:
  virtual ~IObjPermission();
  // Contexto: the connection context as "name=value" lines.
  virtual bool VerificaPermissaoObjeto(const QString& Contexto, const QString& CodSistema, const QString& Objeto,
                                       int CodColigada, int Codigo, int Indice) = 0;
};

// Client of the object-permission service: creates the service for every question.
class TCltPermissions {
public:
  using TCreator = std::function<std::unique_ptr<IObjPermission>()>;
  // The service's creator ("DURIRUvuveriz.ObjPermission"); none installed: every question raises.
  static void SetCreator(TCreator Creator);
  bool VerificaPermissaoObjeto(const QString& CodSistema, const QString& Objeto, int CodColigada, int Codigo,
                               int Indice);
};

// The logged-in user's menu, object and column rights, and their application to forms
// and menus. Nothing is cached: every question is asked anew (the supervisor mark aside
// while a TLeituraUnicaSupervisor lives).
class TUserAutz : public TFieldRightsService {
public:
  // Codes above this are the system's own, answered from the user's profiles.
  static constexpr int kCodigoLocal = 800000000;

  TUserAutz();
  ~TUserAutz() override;

  // The right index of a right code: 0 access, 1 insert, 2 delete, 3 edit. Raises when
  // the rights cannot be read.
  bool TemPermissao(int Codigo, int Indice);
  // The user's active profiles of the current system in the current company.
  bool TemPermissaoPerfil(int Codigo, int Indice);

  void PermissaoCampo(const QString& Tabela, const QString& Coluna, bool& PodeConsultar, bool& PodeAlterar);
  bool PodeConsultar(const QString& Tabela, const QString& Coluna);
  bool PodeAlterar(const QString& Tabela, const QString& Coluna) override;
  // Rights of all the ";"-separated fields of the data set (a lookup field by its key
  // fields). A name the data set lacks grants both.
  void PermissaoCampos(TDataSet* DataSet, const QString& Campos, bool& PodeConsultar, bool& PodeAlterar);

  // The data set and field names a control is bound to; false for an unbound control.
  static bool ObtemCampoControle(QWidget* Control, TDataSet*& DataSet, QString& Campos);
  // Hides the control when its fields may not be viewed; makes it read-only and out of
  // the tab order when they may not be changed.
  void AplicaPermissaoControle(QWidget* Control, TDataSet* DataSet, const QString& Campos);
  // Hides the grid's fields (and columns) that may not be viewed; makes read-only the
  // fields that may not be changed.
  void AplicaPermissaoCamposGrid(TQXSDBGrid* Grid, TDataSet* DataSet);
  void AplicaPermissoesCampos(TForm* Form) override;

  bool VerificaPermissaoObjeto(const QString& CodSistema, const QString& Objeto, int CodColigada, int Codigo,
                               int Indice);

  // The main form: the application's, else the first MDI frame among the screen's forms.
  static TForm* FormPrincipal();
  // Enables or disables the visual controls of Owner that carry Tag.
  static void HabilitaControlesPorTag(QWidget* Owner, int Tag, bool Enabled);
  // Applies the menu rights to the main form's menus.
  void AplicaPermissoesMenus();
  // One line "%12d-%s" (tag, caption) per item of the menus of the main form and of its
  // MDI children, depth first; separators are left out with their sub-items.
  static void ListaTagsMenus(QStringList& Lista);
  // Shows the menu items that share a right code (developer items aside); returns the report.
  static QString VerificaTagsDuplicadas();

private:
  std::unique_ptr<TCltPermissions> FCltPermissions;
};

// A private build: built with QX_PRIVATE_BUILD, or the program file's version resource
// carries the private-build flag.
bool IsPrivateBuild();
// It carries the debug flag and not the private-build flag.
bool IsDebugBuild();

// The installed authorisation object; nullptr when none.
TUserAutz* UserAutz();
// Makes Autz answer every right question of forms, grids and menus. A question that
// cannot be answered is reported and denied. nullptr removes it: every right is then denied.
void InstalaUserAutz(TUserAutz* Autz);

// Installs in the permission service the readers of menu rights (the user's profiles of
// the system in the company, GAUTZMENU) and column rights (GAUTZTAB).
void InstalaLeitoresDireitos(const std::shared_ptr<IPermission>& Permission);
// Menu right of the user's active profiles of the system in the company; supervisors hold every one.
bool LeDireitoMenu(const QString& CodUsuario, const QString& CodSistema, int CodColigada, int Codigo, int Indice);
// Column right of the user's active profiles of the system in the company: a profile
// without a row for the column grants it; "F" denies. Supervisors hold every one; a user
// without a profile holds none.
void LeDireitoCampo(const QString& CodUsuario, const QString& CodSistema, int CodColigada, const QString& Tabela,
                    const QString& Coluna, bool& PodeConsultar, bool& PodeAlterar);
// While one lives, the supervisor mark the two readers above ask is read once for each
// user, system and company (a form that opens checks several rights); once the last one
// ends, each question reads it again.
class TLeituraUnicaSupervisor {
public:
  TLeituraUnicaSupervisor();
  ~TLeituraUnicaSupervisor();
  TLeituraUnicaSupervisor(const TLeituraUnicaSupervisor&) = delete;
  TLeituraUnicaSupervisor& operator=(const TLeituraUnicaSupervisor&) = delete;
};
