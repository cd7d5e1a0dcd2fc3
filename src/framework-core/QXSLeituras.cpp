#include "QXSLeituras.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include <QtCore/QHash>

namespace {

struct TOperacao {
  int Niveis = 0;
  int Leituras = 0;
  QHash<QString, QVariantList> Linhas;
};

thread_local TOperacao Operacao;

QString Chave(TDatabase* Database, const QString& SQL, const QVariantList& Values)
{
  QString k = QString::number(quintptr(Database), 16) + QChar(0x1d) + SQL;
  for (const QVariant& v : Values) {
    k += QChar(0x1f);
    k += QString::number(v.typeId());
    k += QChar(0x1e);
    k += v.toString();
  }
  return k;
}

QVariantList Le(TDatabase* Database, const QString& SQL, const QVariantList& Values)
{
  auto q = OpenSQLQueryDB(Database, SQL, Values);
  QVariantList linha;
  if (q->IsEmpty())
    return linha;
  for (int i = 0; i < q->FieldCount(); ++i)
    linha << q->Fields(i)->Value();
  return linha;
}

}  // namespace

TLeiturasOperacao::TLeiturasOperacao() { ++Operacao.Niveis; }

TLeiturasOperacao::~TLeiturasOperacao()
{
  if (--Operacao.Niveis == 0) {
    Operacao.Linhas.clear();
    Operacao.Leituras = 0;
  }
}

bool TLeiturasOperacao::Ativa() { return Operacao.Niveis > 0; }

int TLeiturasOperacao::Leituras() { return Operacao.Leituras; }

QVariantList LinhaDaOperacao(const QString& SQL, const QVariantList& Values, TDatabase* Database)
{
  ResolveDatabase(Database);
  if (Operacao.Niveis == 0)
    return Le(Database, SQL, Values);
  const QString chave = Chave(Database, SQL, Values);
  auto it = Operacao.Linhas.constFind(chave);
  if (it != Operacao.Linhas.constEnd())
    return *it;
  QVariantList linha = Le(Database, SQL, Values);
  ++Operacao.Leituras;
  Operacao.Linhas.insert(chave, linha);
  return linha;
}

QVariant ValorDaOperacao(const QString& SQL, const QVariantList& Values, const QVariant& Default, TDatabase* Database)
{
  const QVariantList linha = LinhaDaOperacao(SQL, Values, Database);
  if (linha.isEmpty() || linha.first().isNull())
    return Default;
  return linha.first();
}
