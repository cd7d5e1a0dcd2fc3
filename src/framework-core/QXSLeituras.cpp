#include "QXSLeituras.h"
#include "QXSBDE.h"
#include "db/DbValues.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TextHashes.h"
#include <QtCore/QHash>
#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// The statement, its connection and its values: two keys are the same exactly when the
// connection, the text and every value's type and text are (integers and texts compared as
// they are, the rest by their text).
struct TChave {
  TDatabase* Database = nullptr;
  QString SQL;
  QVariantList Values;
  size_t HashSQL = 0;  // of SQL, seed 0
};

bool ValorDireto(const QVariant& V)
{
  const int tipo = V.typeId();
  return !qxdb::IsNullV(V) && (tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::QString);
}

bool MesmoValor(const QVariant& A, const QVariant& B)
{
  const int tipo = A.typeId();
  if (tipo != B.typeId())
    return false;
  const bool direto = ValorDireto(A);
  if (direto != ValorDireto(B))
    return tipo == QMetaType::QString && A.toString() == B.toString();
  if (!direto)
    return A.toString() == B.toString();
  if (tipo == QMetaType::Int)
    return *static_cast<const int*>(A.constData()) == *static_cast<const int*>(B.constData());
  if (tipo == QMetaType::LongLong)
    return *static_cast<const qlonglong*>(A.constData()) == *static_cast<const qlonglong*>(B.constData());
  return *static_cast<const QString*>(A.constData()) == *static_cast<const QString*>(B.constData());
}

bool operator==(const TChave& A, const TChave& B)
{
  if (A.Database != B.Database || A.Values.size() != B.Values.size())
    return false;
  // the same text data (a literal asked again) is the same text
  if (A.SQL.constData() != B.SQL.constData() || A.SQL.size() != B.SQL.size())
    if (A.SQL != B.SQL)
      return false;
  for (qsizetype i = 0; i < A.Values.size(); ++i)
    if (!MesmoValor(A.Values.at(i), B.Values.at(i)))
      return false;
  return true;
}

size_t qHash(const TChave& K, size_t Seed = 0)
{
  QtPrivate::QHashCombine combina;
  size_t h = combina(Seed, quintptr(K.Database));
  h = combina(h, K.HashSQL);
  for (const QVariant& v : K.Values) {
    const int tipo = v.typeId();
    h = combina(h, tipo);
    const bool nulo = qxdb::IsNullV(v);
    if (tipo == QMetaType::Int && !nulo)
      h = combina(h, *static_cast<const int*>(v.constData()));
    else if (tipo == QMetaType::LongLong && !nulo)
      h = combina(h, *static_cast<const qlonglong*>(v.constData()));
    else if (tipo == QMetaType::QString)
      h = combina(h, qHash(nulo ? QString() : *static_cast<const QString*>(v.constData()), Seed));
    else
      h = combina(h, qHash(v.toString(), Seed));
  }
  return h;
}

// The reads of one kind kept for the operation, with the last ones asked: asked again with the
// same text data (kept alive here, so not another text at the same address) and the same
// values, they are served without hashing the statement.
template <class T> struct TMemoria {
  QHash<TChave, T> Lidos;
  struct TRecente {
    TDatabase* Database = nullptr;
    QString SQL;
    QVariantList Values;
    T Lido;
  };
  static constexpr int kRecentes = 16;
  TRecente Recentes[kRecentes];
  int Quantos = 0, Proximo = 0;

  const T* Recente(TDatabase* Database, const QString& SQL, const QVariantList& Values) const
  {
    for (int i = 0; i < Quantos; ++i) {
      const TRecente& r = Recentes[i];
      if (r.Database != Database || r.SQL.constData() != SQL.constData() || r.SQL.size() != SQL.size() ||
          r.Values.size() != Values.size())
        continue;
      qsizetype v = 0;
      while (v < Values.size() && MesmoValor(r.Values.at(v), Values.at(v)))
        ++v;
      if (v == Values.size())
        return &r.Lido;
    }
    return nullptr;
  }
  void Lembra(TDatabase* Database, const QString& SQL, const QVariantList& Values, const T& Lido)
  {
    Recentes[Proximo] = TRecente{Database, SQL, Values, Lido};
    Proximo = (Proximo + 1) % kRecentes;
    Quantos = std::min(Quantos + 1, kRecentes);
  }
  void Esquece()
  {
    for (int i = 0; i < Quantos; ++i)
      Recentes[i] = TRecente();
    Quantos = Proximo = 0;
  }
  void clear()
  {
    Lidos.clear();
    Esquece();
  }
};

struct TOperacao {
  int Niveis = 0;
  int Leituras = 0;
  quint64 Numero = 0, Ultimo = 0, Marca = 0;
  TMemoria<QVariantList> Linhas;
  TMemoria<TRegistroOperacao> Registros;
  TMemoria<QList<QVariantList>> Tabelas;
  QHash<QString, std::shared_ptr<const void>> Objetos;
};

thread_local TOperacao Operacao;

TChave Chave(TDatabase* Database, const QString& SQL, const QVariantList& Values)
{
  return {Database, SQL, Values, QxTextHash(SQL)};
}

// The queries of the statements read here, kept by connection name and text with their fields
// made once: a reference row is read again and again with other values. Each is opened with
// every parameter bound afresh and closed once read; its fields are made again when the
// columns differ. Never freed, so that none outlives the framework at exit.
class TConsultasLidas {
public:
  // The query of SQL on Database opened with Values, or null when it is in use or Values
  // leave a parameter unbound.
  std::shared_ptr<TQXSQuery> Abre(TDatabase* Database, const QString& SQL, const QVariantList& Values)
  {
    std::shared_ptr<TQXSQuery> q = Guardada(Database, SQL);
    // a holder has it still (or is opening it)
    if (q.use_count() > 2 || q->Active() || Values.size() < q->ParamCount())
      return nullptr;
    ReopenSQLQuery(q.get(), Values);
    return q;
  }

  // The query of SQL on Database closed with Values bound, for a read sent ahead that the next
  // Abre of the same values takes; null when it is in use.
  std::shared_ptr<TQXSQuery> Fechada(TDatabase* Database, const QString& SQL, const QVariantList& Values)
  {
    const std::shared_ptr<TQXSQuery>& q = Guardada(Database, SQL);
    if (q.use_count() > 1 || q->Active() || Values.size() < q->ParamCount())
      return nullptr;
    q->SetParamValues(Values);
    return q;
  }

  int PelaChave() const { return FPelaChave; }

private:
  const std::shared_ptr<TQXSQuery>& Guardada(TDatabase* Database, const QString& SQL)
  {
    // asked again with the same text data (kept alive here, so not another text at the same
    // address) on the same connection: found without making and hashing the key
    TRecente* antiga = &FRecentes[0];
    for (TRecente& r : FRecentes) {
      if (r.Consulta && r.Database == Database && r.SQL.constData() == SQL.constData() && r.SQL.size() == SQL.size() &&
          r.Nome == Database->DatabaseName) {
        r.Uso = ++FUso;
        return *r.Consulta;
      }
      if (r.Uso < antiga->Uso)
        antiga = &r;
    }
    ++FPelaChave;
    const QString chave = Database->DatabaseName + QChar(u'\x1f') + SQL;
    auto it = FConsultas.find(chave);
    if (it == FConsultas.end()) {
      // texts that carry their values would pile up: the kept ones start again
      if (FConsultas.size() >= kMaximo) {
        Esquece();
        FConsultas.clear();
      }
      std::unique_ptr<TQXSQuery> q = CreateSQLQueryDB(Database, SQL, {});
      q->KeepDefaultFields = true;
      it = FConsultas.emplace(chave, std::shared_ptr<TQXSQuery>(std::move(q))).first;
    }
    // in place of the one least recently asked
    *antiga = TRecente{Database, Database->DatabaseName, SQL, &it->second, ++FUso};
    return it->second;
  }

  void Esquece()
  {
    for (TRecente& r : FRecentes)
      r = TRecente();
  }

  static constexpr size_t kMaximo = 64;
  // its entries stay where they are until it is cleared
  std::unordered_map<QString, std::shared_ptr<TQXSQuery>> FConsultas;
  // the last texts asked, each with its entry of FConsultas
  struct TRecente {
    TDatabase* Database = nullptr;
    QString Nome, SQL;
    std::shared_ptr<TQXSQuery>* Consulta = nullptr;
    quint64 Uso = 0;
  };
  static constexpr int kRecentes = 8;
  TRecente FRecentes[kRecentes];
  quint64 FUso = 0;
  int FPelaChave = 0;
};

TConsultasLidas& ConsultasLidas()
{
  thread_local TConsultasLidas* const consultas = new TConsultasLidas;
  return *consultas;
}

}  // namespace

TConsultaGuardada::TConsultaGuardada(const QString& SQL, const QVariantList& Values, TDatabase* Database)
{
  ResolveDatabase(Database);
  FGuardada = ConsultasLidas().Abre(Database, SQL, Values);
  if (!FGuardada)
    FPropria = OpenSQLQueryDB(Database, SQL, Values);
  FConsulta = FGuardada ? FGuardada.get() : FPropria.get();
}

std::shared_ptr<TQXSQuery> ConsultaGuardadaFechada(const QString& SQL, const QVariantList& Values, TDatabase* Database)
{
  ResolveDatabase(Database);
  return ConsultasLidas().Fechada(Database, SQL, Values);
}

int ConsultasGuardadasPelaChave() { return ConsultasLidas().PelaChave(); }

TConsultaGuardada::~TConsultaGuardada()
{
  if (FGuardada)
    FGuardada->Close();
}

namespace {

TRegistroOperacao LeRegistro(TDatabase* Database, const QString& SQL, const QVariantList& Values)
{
  const TConsultaGuardada q(SQL, Values, Database);
  TRegistroOperacao r;
  if (q->IsEmpty())
    return r;
  const int n = q->FieldCount();
  r.Nomes.reserve(n);
  r.Valores.reserve(n);
  for (int i = 0; i < n; ++i) {
    const TField* f = q->Fields(i);
    r.Nomes << f->FieldName;
    r.Valores << f->Value();
  }
  return r;
}

QVariantList Le(TDatabase* Database, const QString& SQL, const QVariantList& Values)
{
  return LeRegistro(Database, SQL, Values).Valores;
}

QList<QVariantList> LeTodas(TDatabase* Database, const QString& SQL, const QVariantList& Values)
{
  const TConsultaGuardada guardada(SQL, Values, Database);
  TQXSQuery* q = guardada.get();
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
T LeDaOperacao(TMemoria<T>& Memoria, TDatabase* Database, const QString& SQL, const QVariantList& Values, L Ler)
{
  ResolveDatabase(Database);
  if (Operacao.Niveis == 0)
    return Ler(Database, SQL, Values);
  if (const T* recente = Memoria.Recente(Database, SQL, Values))
    return *recente;
  const TChave chave = Chave(Database, SQL, Values);
  auto it = Memoria.Lidos.constFind(chave);
  if (it != Memoria.Lidos.constEnd()) {
    Memoria.Lembra(Database, SQL, Values, *it);
    return *it;
  }
  T lido = Ler(Database, SQL, Values);
  ++Operacao.Leituras;
  Memoria.Lidos.insert(chave, lido);
  Memoria.Lembra(Database, SQL, Values, lido);
  return lido;
}

// What a read of SQL with Values would give, known already: kept for the operation under way.
template <class T> void GuardaDaOperacao(TMemoria<T>& Memoria, TDatabase* Database, const QString& SQL,
                                         const QVariantList& Values, const T& Lido)
{
  if (Operacao.Niveis == 0)
    return;
  ResolveDatabase(Database);
  // a row kept anew replaces what the last reads gave
  ++Operacao.Marca;
  Memoria.Esquece();
  Memoria.Lidos.insert(Chave(Database, SQL, Values), Lido);
}

}  // namespace

TLeiturasOperacao::TLeiturasOperacao()
{
  if (Operacao.Niveis++ == 0) {
    Operacao.Numero = ++Operacao.Ultimo;
    ++Operacao.Marca;
  }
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

quint64 TLeiturasOperacao::Marca() { return Operacao.Marca; }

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
  GuardaDaOperacao(Operacao.Linhas, Database, SQL, Values, Linha);
}

void GuardaLinhasDaOperacao(const QString& SQL, const QVariantList& Values, const QList<QVariantList>& Linhas,
                            TDatabase* Database)
{
  GuardaDaOperacao(Operacao.Tabelas, Database, SQL, Values, Linhas);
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

void GuardaRegistroDaOperacao(const QString& SQL, const QVariantList& Values, const TRegistroOperacao& Registro,
                              TDatabase* Database)
{
  GuardaDaOperacao(Operacao.Registros, Database, SQL, Values, Registro);
}

QVariantList ParteDaLeitura(const TDataSet* Leitura, int& Coluna, int Quantas)
{
  QVariantList linha;
  if (!Leitura->Fields(Coluna)->IsNull()) {
    linha.reserve(Quantas);
    for (int i = 1; i <= Quantas; ++i)
      linha << Leitura->Fields(Coluna + i)->Value();
  }
  Coluna += Quantas + 1;
  return linha;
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
