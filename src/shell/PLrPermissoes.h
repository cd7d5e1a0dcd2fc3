#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

// The permission reports of the current system: what each profile may use, which
// companies and profiles each user holds, and the menu items each user may (or may not)
// use. Condicao, when given, is the list's filter condition that narrows the profiles or
// users reported. The reports only read.

// A row of the menu list: right code, right index and "[ number ] caption".
struct TItemMenuRel {
  int Tag = 0;
  int SubTag = 0;
  QString DescMenu;
};

// The menu list of the profile report (every main menu of the main window, numbered on
// from the last) or of the user menu report (the main window's own menu only).
QList<TItemMenuRel> ListaMenusRelatorio(bool SoMenuPrincipal);
// The blanks that indent a menu line: three for each position of its first "]" past the
// sixth.
QString RecuoMenu(const QString& DescMenu);

QStringList LinhasPermPerfil(const QString& Condicao = QString());
QStringList LinhasPermUsuario(const QString& Condicao = QString());
QStringList LinhasPermMenuUsuario(bool Restricoes, const QString& Condicao = QString());

// The report's title with the application name.
QString TituloPermPerfil();
QString TituloPermUsuario();
QString TituloPermMenuUsuario(bool Restricoes);

// The band of a report line: the title's legend, a group (a profile or a user), a
// group's header (a company, a list's caption) or a detail.
enum TBandaRel { brTitulo, brGrupo, brCabecalho, brDetalhe };
TBandaRel BandaDaLinha(const QString& Linha);

class TQXReportSystem;
// Lays the lines out on A4 portrait pages: the title with its legend on the first page,
// each group after a blank line, groups and headers in bold.
void MontaRelatorioPermissoes(TQXReportSystem& R, const QString& Titulo, const QStringList& Linhas);
// Prints the lines under the title through the report output (set-up and preview).
void ImprimeRelatorioPermissoes(const QString& Titulo, const QStringList& Linhas);
