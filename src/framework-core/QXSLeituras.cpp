#include "QXSLeituras.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include <QtCore/QHash>

namespace {

struct TOperacao {
  int Niveis = 0;
  int Leituras = 0;
  quint64 Numero = 0, Ultimo = 0;
  QHash<QString, QVariantList> Linhas;
  QHash<QString, TRegistroOperacao> Registros;
  QHash<QString, QList<QVariantList>> Tabelas;
  QHash<QString, std::shared_ptr<const void>> Objetos;
};

thread_local TOperacao Operacao;

// Appends the 64 bits of N as four code units: a number in the key without formatting it.
void AnexaNumero(QString& K, quint64 N)
{
  const QChar partes[4] = {QChar(char16_t(N)), QChar(char16_t(N >> 16)), QChar(char16_t(N >> 32)),
                           QChar(char16_t(N >> 48))};
  K.append(partes, 4);
}

// The statement, its connection and its values by type and value: two keys are the same
// exactly when the connection, the text and every value's type and text are.
QString Chave(TDatabase* Database, const QString& SQL, const QVariantList& Values)
{
  QString k;
  // one allocation for the usual key: the statement and a few short values
  k.reserve(SQL.size() + 8 + Values.size() * 24);
  AnexaNumero(k, quintptr(Database));
  k += QChar(0x1d);
  k += SQL;
  for (const QVariant& v : Values) {
    k += QChar(0x1f);
    const int tipo = v.typeId();
    AnexaNumero(k, quint32(tipo));
    k += QChar(0x1e);
    // integers as their bits (one text each), texts as they are, the rest by their text
    if (tipo == QMetaType::Int && !v.isNull())
      AnexaNumero(k, quint64(qint64(*static_cast<const int*>(v.constData()))));
    else if (tipo == QMetaType::LongLong && !v.isNull())
      AnexaNumero(k, quint64(*static_cast<const qlonglong*>(v.constData())));
    else if (tipo == QMetaType::QString && !v.isNull())
      k += *static_cast<const QString*>(v.constData());
    else
      k += v.toString();
  }
  return k;
}

TRegistroOperacao LeRegistro(TDatabase* Database, const QString& SQL, const QVariantList& Values)
{
  auto q = OpenSQLQueryDB(Database, SQL, Values);
  TRegistroOperacao r;
  if (q->IsEmpty())
    return r;
  for (int i = 0; i < q->FieldCount(); ++i) {
    r.Nomes << q->Fields(i)->FieldName;
    r.Valores << q->Fields(i)->Value();
  }
  return r;
}

QVariantList Le(TDatabase* Database, const QString& SQL, const QVariantList& Values)
{
  return LeRegistro(Database, SQL, Values).Valores;
}

QList<QVariantList> LeTodas(TDatabase* Database, const QString& SQL, const QVariantList& Values)
{
  auto q = OpenSQLQueryDB(Database, SQL, Values);
  QList<QVariantList> linhas;
  for (; !q->Eof(); q->Next()) {
    QVariantList linha;
    for (int i = 0; i < q->FieldCount(); ++i)
      linha << q->Fields(i)->Value();
    linhas << linha;
  }
  return linhas;
}

// What Ler reads, kept in Memoria while an operation lasts; read afresh outside one.
template <class T, class L>
T LeDaOperacao(QHash<QString, T>& Memoria, TDatabase* Database, const QString& SQL, const QVariantList& Values, L Ler)
{
  ResolveDatabase(Database);
  if (Operacao.Niveis == 0)
    return Ler(Database, SQL, Values);
  const QString chave = Chave(Database, SQL, Values);
  auto it = Memoria.constFind(chave);
  if (it != Memoria.constEnd())
    return *it;
  T lido = Ler(Database, SQL, Values);
  ++Operacao.Leituras;
  Memoria.insert(chave, lido);
  return lido;
}

}  // namespace

TLeiturasOperacao::TLeiturasOperacao()
{
  if (Operacao.Niveis++ == 0)
    Operacao.Numero = ++Operacao.Ultimo;
}

TLeiturasOperacao::~TLeiturasOperacao()
{
  if (--Operacao.Niveis == 0) {
    Operacao.Linhas.clear();
    Operacao.Registros.clear();
    Operacao.Tabelas.clear();
    Operacao.Objetos.clear();
    Operacao.Leituras = 0;
    Operacao.Numero = 0;
  }
}

bool TLeiturasOperacao::Ativa() { return Operacao.Niveis > 0; }

int TLeiturasOperacao::Leituras() { return Operacao.Leituras; }

quint64 TLeiturasOperacao::Numero() { return Operacao.Numero; }

QVariantList LinhaDaOperacao(const QString& SQL, const QVariantList& Values, TDatabase* Database)
{
  return LeDaOperacao(Operacao.Linhas, Database, SQL, Values, Le);
}

QVariant ValorDaOperacao(const QString& SQL, const QVariantList& Values, const QVariant& Default, TDatabase* Database)
{
  const QVariantList linha = LinhaDaOperacao(SQL, Values, Database);
  if (linha.isEmpty() || linha.first().isNull())
    return Default;
  return linha.first();
}

QList<QVariantList> LinhasDaOperacao(const QString& SQL, const QVariantList& Values, TDatabase* Database)
{
  return LeDaOperacao(Operacao.Tabelas, Database, SQL, Values, LeTodas);
}

void GuardaLinhaDaOperacao(const QString& SQL, const QVariantList& Values, const QVariantList& Linha,
                           TDatabase* Database)
{
  if (Operacao.Niveis == 0)
    return;
  ResolveDatabase(Database);
  Operacao.Linhas.insert(Chave(Database, SQL, Values), Linha);
}

void GuardaLinhasDaOperacao(const QString& SQL, const QVariantList& Values, const QList<QVariantList>& Linhas,
                            TDatabase* Database)
{
  if (Operacao.Niveis == 0)
    return;
  ResolveDatabase(Database);
  Operacao.Tabelas.insert(Chave(Database, SQL, Values), Linhas);
}

bool TRegistroOperacao::Tem(const QString& Nome) const { return Nomes.contains(Nome, Qt::CaseInsensitive); }

QVariant TRegistroOperacao::Valor(const QString& Nome) const
{
  const qsizetype i = Nomes.indexOf(Nome);
  if (i >= 0)
    return Valores.at(i);
  for (qsizetype n = 0; n < Nomes.size(); ++n)
    if (Nomes.at(n).compare(Nome, Qt::CaseInsensitive) == 0)
      return Valores.at(n);
  return QVariant();
}

TRegistroOperacao RegistroDaOperacao(const QString& SQL, const QVariantList& Values, TDatabase* Database)
{
  return LeDaOperacao(Operacao.Registros, Database, SQL, Values, LeRegistro);
}

std::shared_ptr<const void> ObjetoDaOperacao(const QString& Chave,
                                             const std::function<std::shared_ptr<const void>()>& Fazer)
{
  if (Operacao.Niveis == 0)
    return Fazer();
  auto it = Operacao.Objetos.constFind(Chave);
  if (it != Operacao.Objetos.constEnd())
    return *it;
  std::shared_ptr<const void> feito = Fazer();
  ++Operacao.Leituras;
  Operacao.Objetos.insert(Chave, feito);
  return feito;
}
