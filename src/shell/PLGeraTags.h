#pragma once
#include <QtCore/QString>
#include <functional>
#include <memory>

class TDataSet;
class TDatabase;
class QWidget;
class TQXSMDICtrl;

// The script that grants the profile "Geral" of the current system every right that the
// running program's menus and registered actions use.

// The menu command: asks, proposes a file, collects, writes and tells it is done.
void GeraArquivoTags();
// The chosen file name (empty when cancelled) for the proposed one.
QString EscolheArquivoTags(const QString& Proposta);
// The working table: CODSISTEMA, CODPERFIL, TAGMENU, PERMISSOES, CONTROLE, by TAGMENU.
std::unique_ptr<TDataSet> CriaTabelaTags();
// Keeps the highest right index of the code.
void RegistraTag(TDataSet* Tabela, int Codigo, int Indice);
// Walks the main form's menus and the actions registered under their codes; an item without
// a code is left out with its sub-items unless SubmenusSemCodigo.
void ColetaTags(TDataSet* Tabela, bool SubmenusSemCodigo = false);
// Turns each row's highest index into its permission text and check value.
void PreencheTags(TDataSet* Tabela);
// Three lines per row, in code order.
void EscreveArquivoTags(TDataSet* Tabela, const QString& Arquivo);

// A new database: the profile "Geral" of the system, with every right that the running
// program's menus and registered actions use, held by each supervisor of the system in
// the companies they supervise; what already stands is kept, or with AmpliaExistentes a
// right code already granted gains the rights found since. One transaction.
void ConcedePerfilGeral(TDatabase* Db, const QString& CodSistema, bool AmpliaExistentes = false);
// While the system has no access profile, its supervisors receive the profile "Geral" at the
// first login (a new database, also when its first start ended before a login); the rights
// of the company's modules, registered once a company is chosen, are added at the first
// company change of that same run.
void ConcedePerfilGeralNoInicio(TQXSMDICtrl* Controle);

// The save dialog of the command (tests replace it).
extern std::function<QString(QWidget* Parent, const QString& Pasta, const QString& Proposta)> DialogoArquivoTags;
