#include "MDFORMULTabela.h"
#include "db/TDatabase.h"
#include "db/TField.h"

void TTabelaFormula::AbreFiltrada()
{
  QStringList condicoes;
  QList<TSqlValue> valores;
  for (const auto& c : Condicoes) {
    condicoes << c.first + QStringLiteral(" = ?");
    TSqlValue v;
    v.Value = c.second;
    valores << v;
  }
  QString sql = QStringLiteral("SELECT * FROM ") + TableName + QStringLiteral(" WHERE ") +
                condicoes.join(QStringLiteral(" AND "));
  const QString indice = IndexFieldNames();
  if (!indice.isEmpty())
    sql += QStringLiteral(" ORDER BY ") + QString(indice).replace(u';', QStringLiteral(", "));
  OpenCursor(sql, valores);
}

void TTabelaFormula::InternalOpen()
{
  if (Condicoes.isEmpty()) {
    TTable::InternalOpen();
    return;
  }
  AbreFiltrada();
  TDBDataSet::InternalOpen();
}

void TTabelaFormula::ReopenCursor()
{
  if (Condicoes.isEmpty())
    TTable::ReopenCursor();
  else
    AbreFiltrada();
}

QString TTabelaFormula::EngineFilterText() const
{
  // the database already applied the filter
  return Condicoes.isEmpty() ? TTable::EngineFilterText() : QString();
}

QString TextoFiltroFormula(const TFiltroFormula& Filtro, bool Compacto)
{
  QStringList partes;
  for (const auto& c : Filtro) {
    QString valor;
    if (c.second.typeId() == QMetaType::QString)
      valor = u'\'' + c.second.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
    else
      valor = QString::number(c.second.toLongLong());
    partes << c.first + (Compacto ? QStringLiteral("=") : QStringLiteral(" = ")) + valor;
  }
  const QString texto = partes.join(QStringLiteral(" AND "));
  return Compacto ? texto : u'(' + texto + u')';
}

void RefiltraFormula(TDataSet* DataSet, const TFiltroFormula& Filtro, bool Compacto)
{
  if (DataSet->Active())
    DataSet->Close();
  DataSet->SetFiltered(false);
  if (auto* t = qobject_cast<TTabelaFormula*>(DataSet))
    t->Condicoes = Filtro;
  DataSet->SetFilter(TextoFiltroFormula(Filtro, Compacto));
  DataSet->SetFiltered(true);
  DataSet->Open();
}

void FiltraAbertoFormula(TDataSet* DataSet, const TFiltroFormula& Filtro)
{
  DataSet->SetFiltered(false);
  DataSet->SetFilter(TextoFiltroFormula(Filtro));
  DataSet->SetFiltered(true);
  if (!DataSet->Active())
    DataSet->Open();
}

bool LocalizaChaveFormula(TTable* Tabela, const QVariantList& Chave, bool TentaAtual)
{
  QList<TField*> proprios;
  // key fields the database filter already fixed to the key's values need no comparing
  qsizetype fixos = 0;
  if (auto* t = qobject_cast<TTabelaFormula*>(Tabela)) {
    proprios = t->CamposIndice();
    const QStringList& indice = t->NomesIndice();
    while (fixos < Chave.size() - 1 && fixos < t->Condicoes.size() && fixos < indice.size() &&
           (t->Condicoes.at(fixos).first == indice.at(fixos) ||
            t->Condicoes.at(fixos).first.compare(indice.at(fixos), Qt::CaseInsensitive) == 0) &&
           t->Condicoes.at(fixos).second.toLongLong() == Chave.at(fixos).toLongLong())
      ++fixos;
  } else
    for (const QString& n : Tabela->IndexFieldNames().split(u';', Qt::SkipEmptyParts))
      proprios << Tabela->FieldByName(n);
  auto naLinha = [&] {
    if (Tabela->IsEmpty() || proprios.size() < Chave.size())
      return false;
    // the last key field tells rows of one movement apart
    for (qsizetype i = Chave.size() - 1; i >= fixos; --i) {
      // an integer column against an integer key, without copies
      if (TField* f = proprios.at(i);
          (f->DataType == ftInteger || f->DataType == ftSmallint) && Chave.at(i).typeId() == QMetaType::Int) {
        if (f->IsNull() || f->AsLargeInt() != *static_cast<const int*>(Chave.at(i).constData()))
          return false;
        continue;
      }
      const QVariant v = proprios.at(i)->Value();
      if (v.isNull() || v.toLongLong() != Chave.at(i).toLongLong())
        return false;
    }
    return true;
  };
  if (!proprios.isEmpty() && Tabela->State() == dsBrowse) {
    if (TentaAtual && naLinha())
      return true;
    if (!Tabela->Eof()) {
      Tabela->Next();
      if (!Tabela->Eof() && naLinha())
        return true;
    }
  }
  return Tabela->FindKey(Chave);
}

const QStringList& TTabelaFormula::NomesIndice()
{
  if (FFonteNomes != IndexFieldNames()) {
    FFonteNomes = IndexFieldNames();
    FNomesIndice = FFonteNomes.split(u';', Qt::SkipEmptyParts);
  }
  return FNomesIndice;
}

const QList<TField*>& TTabelaFormula::CamposIndice()
{
  if (FCamposIndice.isEmpty() && Active())
    for (const QString& n : NomesIndice())
      FCamposIndice << FieldByName(n);
  return FCamposIndice;
}

void TTabelaFormula::InternalClose()
{
  FCamposIndice.clear();
  TTable::InternalClose();
}
