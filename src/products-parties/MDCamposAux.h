#pragma once
#include <QtCore/QString>

class QFormLayout;
class QWidget;
class TDataSource;
class TQXSDBCheckBox;

// A check box of a 0/1 field of Fonte, added as a row of L.
TQXSDBCheckBox* AdicionaCheckDB(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo,
                                TDataSource* Fonte, const char* Campo);
// The page of an edit form's tabs, with its form layout.
QFormLayout* AdicionaPagina(class QTabWidget* Paginas, const char* Nome, const QString& Titulo, QWidget** Pagina);
