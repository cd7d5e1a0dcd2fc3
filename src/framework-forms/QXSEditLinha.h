#pragma once
#include <QtCore/QString>

class QFormLayout;
class QWidget;
class TDataSource;
class TQXSDBEdit;

// A data edit of the field of Fonte, added as a row of L under its label.
TQXSDBEdit* AdicionaEditDB(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                           const char* Campo);
