#pragma once
#include <QtCore/QString>

class TDataSet;
class TStringField;

// A text field of the dataset computed on each record by its OnCalcFields (not stored).
TStringField* CriaCampoCalculado(TDataSet* DataSet, const QString& Nome, int Tamanho);
