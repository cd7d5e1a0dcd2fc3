#include "PEmLanBase.h"
#include "PEDadosApp.h"
#include "PEuContab.h"
#include "PEuLanCancel.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TSqlBackend.h"
#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QSet>
#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <utility>

namespace {

// The entry and the entries related to it by the kinds cancelled together.
const char* const kRelacionados =
    "(SELECT CODCOLIGADA, IDLAN FROM FLAN WHERE CODCOLIGADA = :CODCOLIGADA AND IDLAN = :IDLAN UNION SELECT "
    "CODCOLIGADA, IDLANREL AS IDLAN FROM FRELLAN WHERE CODCOLIGADA = :CODCOLIGADA AND IDLAN = :IDLAN AND TIPOREL IN "
    "(1, 5, 6, 26)) X";

void Parametros(TQXSQuery* Q, int Coligada, int IdLan)
{
  if (TParam* p = Q->Params()->FindParam(QStringLiteral("CODCOLIGADA")))
    Q->SetParamValue(p, Coligada);
  if (TParam* p = Q->Params()->FindParam(QStringLiteral("IDLAN")))
    Q->SetParamValue(p, IdLan);
}

// The relations' statement and the filters of some details as they were, put back by Restaura
// (the relations reopened on their statement).
struct TRelacoesEFiltros {
  TQXSQuery* RelLan;
  QString TextoRelLan;
  QList<TQXSQuery*> Filtrados;
  QList<QPair<QString, bool>> Filtros;
  TRelacoesEFiltros(TQXSQuery* Rel, QList<TQXSQuery*> Detalhes)
      : RelLan(Rel), TextoRelLan(Rel->SQLText()), Filtrados(std::move(Detalhes))
  {
    for (TQXSQuery* q : Filtrados)
      Filtros.append({q->Filter(), q->Filtered()});
  }
  // SemLinhas(): the relations' text, back, reads no rows: it opens without a statement
  template <class F> void Restaura(const F& SemLinhas) const
  {
    RelLan->Close();
    RelLan->SetSQLText(TextoRelLan);
    if (SemLinhas())
      RelLan->OpenEmpty();
    else
      RelLan->Open();
    for (qsizetype i = 0; i < Filtrados.size(); ++i) {
      Filtrados.at(i)->SetFilter(Filtros.at(i).first);
      Filtrados.at(i)->SetFiltered(Filtros.at(i).second);
    }
  }
};

// Opens D (by Abre, when given) with its before-open handler suspended, so that the parameters
// set stay.
void AbreDireto(TDataSet* D, const std::function<void()>& Abre = {})
{
  const TDataSetNotifyEvent antes = D->BeforeOpen;
  D->BeforeOpen = nullptr;
  try {
    if (Abre)
      Abre();
    else
      D->Open();
  } catch (...) {
    D->BeforeOpen = antes;
    throw;
  }
  D->BeforeOpen = antes;
}

bool UsaRateio(int Parametro) { return Parametro != 4; }

// Filters D by Condicao. A new filter on an open filtered dataset builds its view at once;
// filtering it again would only build the same view a second time.
void Filtra(TDataSet* D, const QString& Condicao)
{
  const bool novo = D->Filter() != Condicao && D->Filtered() && D->Active();
  D->SetFilter(Condicao);
  if (!novo)
    D->SetFiltered(true);
}

// Runs Fim when the scope ends, however it ends; while a failure unwinds, the failure of
// Fim is dropped so that the first one reaches the caller.
template <class T> class Finalmente {
public:
  explicit Finalmente(T F) : Fim(std::move(F)) {}
  ~Finalmente() noexcept(false)
  {
    if (std::uncaught_exceptions() == Excecoes) {
      Fim();
      return;
    }
    try {
      Fim();
    } catch (...) {
    }
  }

private:
  T Fim;
  int Excecoes = std::uncaught_exceptions();
};

// A list of identifiers takes a few statement shapes only: its length rounded up to a power of
// two, at least 8, the places past its end taking its first identifier.
qsizetype TamanhoDaLista(qsizetype Ids)
{
  qsizetype tamanho = 8;
  while (tamanho < Ids)
    tamanho *= 2;
  return tamanho;
}

// The markers of a list of identifiers in brackets: "(:IDLAN0, :IDLAN1, ...)"; on SQLite the
// one array ":IDLANS" read through json_each, the same text for any length.
QString MarcasDaLista(qsizetype Ids)
{
  if (ListaEmJson())
    return QStringLiteral("(SELECT value FROM json_each(:IDLANS))");
  QStringList marcas;
  for (qsizetype i = 0, n = TamanhoDaLista(Ids); i < n; ++i)
    marcas << QStringLiteral(":IDLAN%1").arg(i);
  return QStringLiteral("(%1)").arg(marcas.join(QStringLiteral(", ")));
}

// The entry's statement by its key (one "FLAN.IDLAN=:IDLAN") for the entries of a list: the
// cancellation's read of a set and the deletion's of its set are then one statement.
QString TextoDaLista(const QString& TextoPorId, qsizetype Ids)
{
  return QString(TextoPorId)
      .replace(QStringLiteral("FLAN.IDLAN=:IDLAN"), QStringLiteral("FLAN.IDLAN IN ") + MarcasDaLista(Ids));
}

// The company and the identifiers of a list to a statement made with MarcasDaLista.
void ParametrosDaLista(TQXSQuery* Q, int Coligada, const QList<int>& Ids)
{
  // every parameter one of the list's: each bound by position to its own value at once
  QVariantList valores;
  for (TParam* p : *Q->Params()) {
    if (p->Name.compare(QLatin1String("CODCOLIGADA"), Qt::CaseInsensitive) == 0)
      valores << Coligada;
    else if (p->Name.compare(QLatin1String("IDLANS"), Qt::CaseInsensitive) == 0)
      valores << JsonDaLista(Ids);
    else if (p->Name.startsWith(QLatin1String("IDLAN"), Qt::CaseInsensitive))
      valores << Ids.value(p->Name.mid(5).toInt(), Ids.first());
    else
      break;
  }
  if (!valores.isEmpty() && valores.size() == Q->ParamCount()) {
    Q->SetParamValues(valores);
    return;
  }
  for (TParam* p : *Q->Params()) {
    if (p->Name.compare(QStringLiteral("CODCOLIGADA"), Qt::CaseInsensitive) == 0)
      Q->SetParamValue(p, Coligada);
    else if (p->Name.compare(QStringLiteral("IDLANS"), Qt::CaseInsensitive) == 0)
      Q->SetParamValue(p, JsonDaLista(Ids));
    else if (p->Name.startsWith(QStringLiteral("IDLAN"), Qt::CaseInsensitive))
      Q->SetParamValue(p, Ids.value(p->Name.mid(5).toInt(), Ids.first()));
  }
}

// Whether Texto holds, from At on, the key word Palavra (letters in capitals) ended by a blank;
// At is moved past the blanks after it.
bool PalavraEm(QStringView Texto, qsizetype& At, const char* Palavra)
{
  qsizetype i = At;
  for (const char* p = Palavra; *p; ++p, ++i)
    if (i >= Texto.size() || Texto[i].toUpper() != QLatin1Char(*p))
      return false;
  if (i >= Texto.size() || !Texto[i].isSpace())
    return false;
  while (i < Texto.size() && Texto[i].isSpace())
    ++i;
  At = i;
  return true;
}

// A name from At on (letters, digits, underscores, not a digit first); At is moved past it.
QStringView NomeEm(QStringView Texto, qsizetype& At)
{
  const qsizetype de = At;
  while (At < Texto.size() && (Texto[At].isLetterOrNumber() || Texto[At] == u'_') && !(At == de && Texto[At].isDigit()))
    ++At;
  return Texto.mid(de, At - de);
}

QString SemJuncaoAEsquerda(const QString& Resto, QStringView Tabela);

// A detail's text reading its key column alone: "SELECT T.*, ... FROM" keyed by "T.IDLAN=" (or
// "SELECT * FROM T WHERE" keyed by "IDLAN=") reads "SELECT T.IDLAN FROM", the same rows' IDLAN
// without preparing every column; any other text is given back as it stands.
QString SoIdDoDetalhe(const QString& Texto, const QString& Marca)
{
  const QStringView t(Texto);
  qsizetype i = 0;
  while (i < t.size() && t[i].isSpace())
    ++i;
  if (!PalavraEm(t, i, "SELECT"))
    return Texto;
  const QStringView tabela = NomeEm(t, i);
  if (!tabela.isEmpty() && (i >= t.size() || t[i] != u'.'))
    return Texto;
  if (!tabela.isEmpty())
    ++i;
  if (i >= t.size() || t[i] != u'*')
    return Texto;
  ++i;
  // the rest of the list up to its FROM, plain names and commas only
  qsizetype de = i;
  while (true) {
    if (de >= t.size())
      return Texto;
    const QChar c = t[de];
    if (c.isSpace()) {
      qsizetype k = de;
      while (k < t.size() && t[k].isSpace())
        ++k;
      if (PalavraEm(t, k, "FROM")) {
        de = k;
        break;
      }
      de = k;
      continue;
    }
    if (!(c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u','))
      return Texto;
    ++de;
  }
  const QString resto = Texto.mid(de);
  const qsizetype em = Texto.indexOf(Marca);
  if (em < 0)
    return Texto;
  if (tabela.isEmpty()) {
    // one table only, the marker's column its own
    const QStringView r(resto);
    qsizetype k = 0;
    const bool nome = !NomeEm(r, k).isEmpty();
    while (k < r.size() && r[k].isSpace())
      ++k;
    if (!nome || !PalavraEm(r, k, "WHERE") || (em > 0 && !t[em - 1].isSpace()))
      return Texto;
    return QStringLiteral("SELECT IDLAN FROM ") + resto;
  }
  const qsizetype n = tabela.size() + 1;
  if (em < n + 1 || !t[em - n - 1].isSpace() || t[em - 1] != u'.' ||
      t.mid(em - n, tabela.size()).compare(tabela, Qt::CaseInsensitive) != 0)
    return Texto;
  return QStringLiteral("SELECT ") + tabela.toString() + QStringLiteral(".IDLAN FROM ") +
         SemJuncaoAEsquerda(resto, tabela);
}

// "T LEFT JOIN J ON ... WHERE ..." as "T WHERE ...", when nothing after WHERE names J: the
// join keeps every row of T, so T's identifiers are the same without it; any other text is
// given back as it stands.
QString SemJuncaoAEsquerda(const QString& Resto, QStringView Tabela)
{
  const QStringView r(Resto);
  qsizetype k = 0;
  if (NomeEm(r, k).compare(Tabela, Qt::CaseInsensitive) != 0 || k >= r.size() || !r[k].isSpace())
    return Resto;
  const qsizetype fimTabela = k;
  while (k < r.size() && r[k].isSpace())
    ++k;
  if (!PalavraEm(r, k, "LEFT") || !PalavraEm(r, k, "JOIN"))
    return Resto;
  const QStringView juntada = NomeEm(r, k);
  if (juntada.isEmpty() || k >= r.size() || !r[k].isSpace())
    return Resto;
  while (k < r.size() && r[k].isSpace())
    ++k;
  if (!PalavraEm(r, k, "ON"))
    return Resto;
  // the join's condition: names, dots, comparisons and ANDs up to the statement's WHERE
  const qsizetype onde = Resto.indexOf(QLatin1String(" WHERE "), k, Qt::CaseInsensitive);
  if (onde < 0)
    return Resto;
  for (qsizetype i = k; i < onde; ++i)
    if (!(r[i].isLetterOrNumber() || r[i] == u'_' || r[i] == u'.' || r[i] == u'=' || r[i].isSpace()))
      return Resto;
  // after WHERE, names of T's columns, markers and a few key words only
  const QStringView depois = r.mid(onde);
  for (qsizetype i = 0; i < depois.size();) {
    const QChar c = depois[i];
    if (c == u':') {
      ++i;
      NomeEm(depois, i);
      continue;
    }
    if (c == u'\'' || c == u'"' || c == u'(' || c == u')' || c == u'[')
      return Resto;
    if (!(c.isLetter() || c == u'_')) {
      ++i;
      continue;
    }
    const QStringView nome = NomeEm(depois, i);
    if (i < depois.size() && depois[i] == u'.') {
      ++i;
      if (nome.compare(Tabela, Qt::CaseInsensitive) != 0 || NomeEm(depois, i).isEmpty())
        return Resto;
      continue;
    }
    static const char* const palavras[] = {"WHERE", "AND", "OR", "NOT", "IS", "NULL"};
    if (std::none_of(std::begin(palavras), std::end(palavras),
                     [&nome](const char* P) { return nome.compare(QLatin1String(P), Qt::CaseInsensitive) == 0; }))
      return Resto;
  }
  return Resto.left(fimTabela) + depois.toString();
}

// A question of DetalhesVaziosDe and the form of its rows.
struct TLeituraDetalhes {
  QString Texto;
  bool PorEntrada = false;  // rows of an identifier and a flag per detail, else of a detail and an identifier
};

// The question of DetalhesVaziosDe over the details' texts Textos for Tamanho identifiers: each
// detail's own statement, for all the entries, telling the entries it holds rows of; its values
// are bound by position, the company and then the identifiers for each detail. Empty when a
// text does not take the form it needs. Made once per texts and size. Tamanho 0 (SQLite) asks
// for the identifiers of one bound JSON array, the same text for any count of them: when every
// detail reads its key from one plain select, one row per identifier of the array, whether each
// detail holds a row of it (PorEntrada), its values the company for each detail, then the array.
TLeituraDetalhes LeituraDetalhes(const QStringList& Textos, qsizetype Tamanho)
{
  thread_local QHash<QString, TLeituraDetalhes> feitas;
  const QString chave = Textos.join(u'\n') + u'\n' + QString::number(Tamanho);
  if (const auto it = feitas.constFind(chave); it != feitas.cend())
    return *it;
  const QString marca = QStringLiteral("IDLAN=:IDLAN");
  const QString coligadaMarca = QStringLiteral(":CODCOLIGADA");
  QStringList partes;
  // each detail's EXISTS for the array's identifier QXJ.value, while every text is a plain select
  QStringList existe;
  qsizetype valores = 0;
  for (qsizetype i = 0; i < Textos.size(); ++i) {
    QString texto = Textos.at(i);
    // the company comes first in every detail's text
    if (texto.count(marca) != 1 || texto.count(u':') != 2 || texto.count(coligadaMarca) != 1 ||
        texto.indexOf(coligadaMarca) > texto.indexOf(marca)) {
      partes.clear();
      break;
    }
    const QString proprio = texto;
    texto = SoIdDoDetalhe(texto, marca);
    const QString soId = texto;
    // a key read from one plain select is asked as it stands, not through a derived table
    bool direto = texto != proprio;
    const QString maiusculas = direto ? texto.toUpper() : QString();
    for (const char* palavra : {"ORDER", "GROUP", "HAVING", "LIMIT", "OFFSET", "UNION"})
      direto = direto && !maiusculas.contains(QLatin1String(palavra));
    QString lista = QStringLiteral("IDLAN IN (");
    lista.reserve(lista.size() + std::max<qsizetype>(Tamanho * 6, 32) + 1);
    if (Tamanho == 0) {
      lista += QLatin1String("SELECT value FROM json_each(:");
      lista += QString::number(valores + 2);
      lista += QLatin1Char(')');
    }
    for (qsizetype k = 0; k < Tamanho; ++k) {
      if (k > 0)
        lista += QLatin1String(", ");
      lista += QLatin1Char(':');
      lista += QString::number(valores + 2 + k);
    }
    lista += QLatin1Char(')');
    texto.replace(coligadaMarca, QLatin1Char(':') + QString::number(valores + 1));
    texto.replace(marca, lista);
    valores += std::max<qsizetype>(Tamanho, 1) + 1;
    const QString detalhe = QLatin1String("SELECT DISTINCT ") + QString::number(i) + QLatin1String(" AS DETALHE, ");
    if (direto)
      partes << detalhe + texto.mid(7);
    else
      partes << detalhe + QLatin1String("DV.IDLAN FROM (") + texto + QLatin1String(") DV");
    if (Tamanho == 0 && direto && existe.size() == i) {
      QString so = soId;
      const qsizetype de = so.indexOf(QLatin1String(" FROM "));
      so.replace(coligadaMarca, QLatin1Char(':') + QString::number(i + 1));
      so.replace(marca, QStringLiteral("IDLAN=QXJ.value"));
      existe << QLatin1String("EXISTS (SELECT 1") + so.mid(de) + QLatin1Char(')');
    }
  }
  TLeituraDetalhes feita;
  if (!partes.isEmpty() && existe.size() == partes.size()) {
    feita.Texto = QLatin1String("SELECT QXJ.value, ") + existe.join(QStringLiteral(", ")) +
                  QLatin1String(" FROM json_each(:") + QString::number(existe.size() + 1) + QLatin1String(") QXJ");
    feita.PorEntrada = true;
  } else
    feita.Texto = partes.join(QStringLiteral(" UNION ALL "));
  if (feitas.size() >= 32)
    feitas.clear();
  return *feitas.insert(chave, feita);
}

}  // namespace

void TfPEmLanBase::SalvaTextos()
{
  FSqlSalvo.clear();
  for (TQXSQuery* q : {qLan, qLanContDeb, qLanContCred, qLanRat, qLanRatCCu, qLanRatDep, qTrbLan})
    FSqlSalvo << q->SQLText();
}

void TfPEmLanBase::AbreLancamentosRelacionados(int IdLan, bool ComRelacionados, bool ComDetalhes)
{
  const int coligada = CodColigadaAtual();
  const QString x = QString::fromLatin1(kRelacionados);
  QString t1, t2;
  GetTextoExtra1(t1);
  GetTextoExtra2(t2);
  qLan->Close();
  if (ComRelacionados)
    qLan->SetSQLText(t1 + QStringLiteral(", ") + x + u' ' + t2 +
                     QStringLiteral(" AND FLAN.CODCOLIGADA = X.CODCOLIGADA AND FLAN.IDLAN = X.IDLAN"));
  else
    qLan->SetSQLText(t1 + u' ' + t2 + QStringLiteral(" AND FLAN.IDLAN = :IDLAN"));
  Parametros(qLan, coligada, IdLan);
  const bool detalhes = ComRelacionados || ComDetalhes;
  const bool ratCCu = UsaRateio(ParametrosPecuno()->ObrigUsarRatCCu);
  const bool ratDep = UsaRateio(ParametrosPecuno()->ObrigUsarRatDep);
  if (detalhes) {
    FModoRelacionados = true;
    const auto texto = [&](TQXSQuery* Q, const QString& Sql) {
      Q->Close();
      Q->SetSQLText(Sql);
      Parametros(Q, coligada, IdLan);
    };
    const QString cont = QStringLiteral(
                             "SELECT F.*, CCONTA.REDUZIDO, CCONTA.DESCRICAO FROM ZLANCONT F, CCONTA, %1 WHERE "
                             "F.CODCOLCONTA = CCONTA.CODCOLIGADA AND F.CODCONTA = CCONTA.CODCONTA AND F.CODCOLIGADA = "
                             ":CODCOLIGADA AND F.TIPO = %2 AND F.CODCOLIGADA = X.CODCOLIGADA AND F.IDLAN = X.IDLAN")
                             .arg(x);
    texto(qLanContDeb, cont.arg(1));
    texto(qLanContCred, cont.arg(2));
    texto(qLanRat,
          QStringLiteral("SELECT F.*, CGERENCIA.REDUZIDO FROM FLANRAT F, CGERENCIA, %1 WHERE "
                         "F.CODCOLCONTAGER = CGERENCIA.CODCOLIGADA AND F.CODCONTAGER = CGERENCIA.CODCONTA AND "
                         "F.CODCOLIGADA = :CODCOLIGADA AND F.CODCOLIGADA = X.CODCOLIGADA AND F.IDLAN = X.IDLAN")
              .arg(x));
    if (ratCCu)
      texto(qLanRatCCu,
            QStringLiteral("SELECT F.*, GCCUSTO.NOME FROM FLANRATCCU F (NOLOCK), GCCUSTO (NOLOCK), %1 "
                           "WHERE F.CODCOLIGADA = :CODCOLIGADA AND F.CODCOLIGADA = GCCUSTO.CODCOLIGADA AND "
                           "F.CODCCUSTO = GCCUSTO.CODCCUSTO AND F.CODCOLIGADA = X.CODCOLIGADA AND F.IDLAN = "
                           "X.IDLAN")
                .arg(x));
    if (ratDep)
      texto(qLanRatDep,
            QStringLiteral("SELECT F.*, GDEPTO.NOME FROM FLANRATDEP F (NOLOCK), GDEPTO (NOLOCK), %1 WHERE "
                           "F.CODCOLIGADA = GDEPTO.CODCOLIGADA AND F.CODFILIAL = GDEPTO.CODFILIAL AND "
                           "F.CODDEPARTAMENTO = GDEPTO.CODDEPARTAMENTO AND F.CODCOLIGADA = :CODCOLIGADA AND "
                           "F.CODCOLIGADA = X.CODCOLIGADA AND F.IDLAN = X.IDLAN")
                .arg(x));
  }
  AbreDireto(qLan);
  if (!detalhes)
    return;
  for (TDataSet* d :
       {static_cast<TDataSet*>(qLanContDeb), static_cast<TDataSet*>(qLanContCred), static_cast<TDataSet*>(qLanRat)})
    AbreDireto(d);
  if (ratCCu)
    AbreDireto(qLanRatCCu);
  if (ratDep)
    AbreDireto(qLanRatDep);
  FiltraRelacionados();
}

void TfPEmLanBase::FiltraRelacionados()
{
  if (!qLan->Active() || qLan->IsEmpty())
    return;
  const QVariant id = qLan->FieldByName(QStringLiteral("IDLAN"))->Value();
  QStringList condicoes;
  if (id.toInt() > 0)
    condicoes << QStringLiteral("INCOUBX = 4");
  if (!id.isNull()) {
    const QString porId = QStringLiteral("IDLAN = ") + QString::number(id.toInt());
    condicoes << porId;
    for (TQXSQuery* q : {qLanRatCCu, qLanRatDep}) {
      if (!UsaRateio(q == qLanRatCCu ? ParametrosPecuno()->ObrigUsarRatCCu : ParametrosPecuno()->ObrigUsarRatDep))
        continue;
      Filtra(q, porId);
    }
  }
  const QString contabil = condicoes.join(QStringLiteral(" AND "));
  for (TQXSQuery* q : {qLanContDeb, qLanContCred})
    Filtra(q, contabil);
}

void TfPEmLanBase::RecarregaLancamentos() { AbreLancamentosSalvos(FechaLancamentos()); }

int TfPEmLanBase::FechaLancamentos(bool MantemVazios, bool FechaEntradas)
{
  FModoRelacionados = false;
  FVaziosMantidos.clear();
  const int id = qLan->Active() && !qLan->IsEmpty() ? qLan->FieldByName(QStringLiteral("IDLAN"))->AsInteger() : 0;
  const QList<TQXSQuery*> todas{qLan, qLanContDeb, qLanContCred, qLanRat, qLanRatCCu, qLanRatDep, qTrbLan};
  const bool salvos = FSqlSalvo.size() == todas.size();
  // still as a new empty opening leaves it, on the text it goes back to
  const auto mantem = [&](TQXSQuery* Q) {
    if (!MantemVazios || !FRecargaAdiada || !salvos || !FVaziosDoConjunto.contains(Q))
      return false;
    if (!Q->Active() || Q->State() != dsBrowse || Q->UpdatesPending() || !Q->IsEmpty() || Q->Filtered() ||
        !Q->Filter().isEmpty() || Q->OnFilterRecord)
      return false;
    return Q->SQLText() == FSqlSalvo.at(todas.indexOf(Q));
  };
  if (FechaEntradas)
    qLan->Close();
  QList<TQXSQuery*> detalhes = DetalhesRecarregados();
  for (TQXSQuery* q : std::as_const(detalhes)) {
    if (mantem(q)) {
      FVaziosMantidos << q;
      continue;
    }
    q->Close();
    q->SetFilter(QString());
    q->SetFiltered(false);
  }
  detalhes.removeIf([this](TQXSQuery* Q) { return FVaziosMantidos.contains(Q); });
  if (salvos)
    for (int i = 0; i < todas.size(); ++i)
      if ((i == 0 && FechaEntradas) || detalhes.contains(todas.at(i)))
        todas.at(i)->SetSQLText(FSqlSalvo.at(i));
  return id;
}

void TfPEmLanBase::AbertoVazio(const TDataSet* D)
{
  if (const auto* q = qobject_cast<const TQXSQuery*>(D); q && FVaziosDoConjunto.contains(D))
    FAbertosVazios.insert(D, TAberturaVazia{TSqlBackend::SchemaGeneration(), q->SQL});
}

bool TfPEmLanBase::ReabreMantidoNoLugar(TQXSQuery* Q)
{
  if (!FVaziosMantidos.contains(Q) || Q->BeforeClose || Q->AfterClose)
    return false;
  if (!Q->Active() || Q->State() != dsBrowse || Q->UpdatesPending() || !Q->IsEmpty() || Q->Filtered() ||
      !Q->Filter().isEmpty() || Q->OnFilterRecord || !Q->KeepDefaultFields)
    return false;
  // its fields are those of its empty opening while the text and the tables are the same
  const auto it = FAbertosVazios.constFind(Q);
  if (it == FAbertosVazios.cend() || it->Esquema != TSqlBackend::SchemaGeneration() || it->Sql != Q->SQL)
    return false;
  if (Q->BeforeOpen)
    Q->BeforeOpen(Q);
  if (Q->AfterOpen)
    Q->AfterOpen(Q);
  return true;
}

void TfPEmLanBase::FechaVaziosMantidos()
{
  for (TQXSQuery* q : std::exchange(FVaziosMantidos, {})) {
    q->Close();
    q->SetFilter(QString());
    q->SetFiltered(false);
  }
}

QList<TQXSQuery*> TfPEmLanBase::DetalhesRecarregados() const
{
  QList<TQXSQuery*> detalhes{qLanContDeb, qLanContCred, qLanRat, qTrbLan};
  if (UsaRateio(ParametrosPecuno()->ObrigUsarRatCCu))
    detalhes << qLanRatCCu;
  if (UsaRateio(ParametrosPecuno()->ObrigUsarRatDep))
    detalhes << qLanRatDep;
  return detalhes;
}

void TfPEmLanBase::AbreLancamentosSalvos(int IdLan)
{
  qLan->Open();
  // opening leaves it on its first row: when that is the entry, it is not moved to again
  if (IdLan > 0 && (qLan->IsEmpty() || qLan->FieldByNameLatin1("IDLAN")->AsInteger() != IdLan))
    qLan->Locate(QStringLiteral("IDLAN"), IdLan);
  // the details the caller found to hold no row of the entry open empty without a read
  const bool vazios = IdLan > 0 && DetalhesVazios.IdLan == IdLan;
  for (TQXSQuery* q : DetalhesRecarregados())
    if (vazios && DetalhesVazios.DataSets.contains(q))
      q->OpenEmpty();
    else
      q->Open();
}

void TfPEmLanBase::ConcluiCancelamentos()
{
  // what the caller found of the entry read again holds for this reading only
  const auto esquece = qScopeGuard([this] { DetalhesVazios = {}; });
  FechaVaziosMantidos();
  FVaziosDoConjunto.clear();
  FAbertosVazios.clear();
  FRecargaAdiada = false;
  const bool dispensada = std::exchange(FRecargaDispensada, false);
  if (FRelLanAdiado) {
    FRelLanAdiado = false;
    qRelLan->Close();
    qRelLan->SetSQLText(FTextoRelLanAdiado);
    if (!dispensada)
      qRelLan->Open();
  }
  if (!FRecargaPendente)
    return;
  FRecargaPendente = false;
  if (qLan->Active() || dispensada)
    return;
  qLan->DisableControls();
  Finalmente habilita{[&] { qLan->EnableControls(); }};
  AbreLancamentosSalvos(FIdRecarga);
}

void TfPEmLanBase::ValidaCancelamentoLancamento(bool CancelaVencimentoFatura, bool IgnoraOrigem)
{
  FCancel->ValidaCancelamento(qLan, CancelaVencimentoFatura, false, false, false, IgnoraOrigem, false);
}

void TfPEmLanBase::SetDataCancelamento(const QDate& Data) { FCancel->DataCancelamento = Data.startOfDay(); }

void TfPEmLanBase::SetHistoricoCancelamento(const QString& Texto) { FCancel->Historico = Texto; }

void TfPEmLanBase::CancelaLancamento(int IdLan, bool CancelaVencimentoFatura, bool LancamentoGerado,
                                     bool IgnoraOrigemMovimento, bool IgnoraOrigem, bool SemRepasse, int NumLote,
                                     const QString& DescricaoLote, bool OpcaoLote, bool PeloEmprestimo,
                                     const QDate& DataEstorno)
{
  // reference rows (document types, parties, cash accounts) are read once for the set
  TLeiturasOperacao leituras;
  const QString textoRelLan = FRelLanAdiado ? FTextoRelLanAdiado : qRelLan->SQLText();
  SalvaTextos();
  qLan->DisableControls();
  const int excecoes = std::uncaught_exceptions();
  Finalmente restaura{[&] {
    qRelLan->Close();
    if (FRecargaAdiada) {
      // closed, nothing reads them till the run ends: they go back to their text then
      FTextoRelLanAdiado = textoRelLan;
      FRelLanAdiado = true;
      // a pass keeps the entries open on its set for the next one, the details closed as
      // between two entries, unless this cancellation failed
      if (FPassada && std::uncaught_exceptions() == excecoes) {
        FechaLancamentos(true, false);
        qLan->EnableControls();
        return;
      }
      FIdRecarga = FechaLancamentos(true);
      FRecargaPendente = true;
    } else {
      // the relations go back to their text first: reloading the entries does not read them
      // with the text of the cancellation
      qRelLan->SetSQLText(textoRelLan);
      RecarregaLancamentos();
      qRelLan->Open();
    }
    qLan->EnableControls();
  }};
  const int coligada = CodColigadaAtual();
  qRelLan->Close();
  qRelLan->SetSQLText(QStringLiteral("SELECT * FROM FRELLAN WHERE CODCOLIGADA = :CODCOLIGADA AND (IDLAN = :IDLAN OR "
                                     "IDLANREL = :IDLAN) AND (TIPOREL IN (%1,%2,%3,%4))")
                          .arg(1)
                          .arg(5)
                          .arg(6)
                          .arg(26));
  const auto relacoes = [&](int Id) {
    qRelLan->Close();
    Parametros(qRelLan, coligada, Id);
    // none, as the run of cancellations read for its entries: open empty without a read
    if (FCancel->SemRelacionados(coligada, Id)) {
      qRelLan->OpenEmpty();
      return false;
    }
    qRelLan->Open();
    return !qRelLan->IsEmpty();
  };
  // the entry alone, read with its details and nothing written since, is neither read again
  // nor moved to
  bool intacto = false;
  const auto abre = [&](int Id) {
    const bool tem = relacoes(Id);
    intacto = !tem && !LancamentoGerado && LancamentoLidoIntacto(coligada, Id);
    if (!intacto)
      AbreLancamentosRelacionados(Id, tem, LancamentoGerado);
    return tem;
  };
  bool temRelacionados = abre(IdLan);
  if (!FCancel->DataCancelamento.isValid() || FCancel->DataCancelamento.date().isNull())
    FCancel->DataCancelamento = PEDadosApp()->GetDataBase().startOfDay();
  if (!(intacto || qLan->Locate(QStringLiteral("IDLAN"), IdLan)) ||
      qLan->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger() != 0)
    throw Exception(QStringLiteral("Apenas lançamentos em aberto podem ser cancelados"));
  ValidaLoteLancamentos(NumLote);
  FCancel->ValidaCancelamento(qLan, CancelaVencimentoFatura, SemRepasse, LancamentoGerado, IgnoraOrigemMovimento,
                              IgnoraOrigem, PeloEmprestimo);
  QStringList gerados;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  // its own transaction is undone whole on failure: the applies take no savepoint in it
  const QScopedValueRollback desfeita(TransacaoDesfeitaInteira, TransacaoDesfeitaInteira || propria);
  try {
    const auto cancela = [&](bool Todos, bool Opcao) {
      if (Todos) {
        qLan->First();
        relacoes(qLan->FieldByName(QStringLiteral("IDLAN"))->AsInteger());
      }
      FCancel->DataEstorno = DataEstorno.isNull() ? QDateTime() : DataEstorno.startOfDay();
      {
        // the reversals of the set draw their batch and line numbers together
        TReservaNumerosEstorno numeros(Todos ? qLan->RecordCount() : 1);
        // the set's cancellation writes no relation the entry rules keep (those it deletes wait
        // in the module until it applies; a bill's relations are written at once): the
        // relations read hold across its writes, unless a plug-in may write
        TQXSPlugin* plugins = QXSPlugin();
        const bool mantem = Todos && !FCancel->EhPortugal && !(plugins && plugins->Commands()->Count() > 0);
        if (mantem)
          FLancamento->MantemRelacoes(true);
        Finalmente solta{[&] {
          if (mantem)
            FLancamento->MantemRelacoes(false);
        }};
        FCancel->CancelaLancamentos(qLan, qRelLan, qLanContDeb, qLanContCred, qLanRatCCu, qLanRatDep, gerados, Todos,
                                    NumLote, DescricaoLote, Opcao);
      }
      AplicaAtualizacoes();
    };
    cancela(temRelacionados, OpcaoLote);
    // every entry reported, also by the entries reported, is cancelled once
    QSet<int> feitos{IdLan};
    for (int i = 0; i < gerados.size(); ++i) {
      const int gerado = gerados.at(i).toInt();
      if (feitos.contains(gerado))
        continue;
      feitos.insert(gerado);
      RecarregaLancamentos();
      temRelacionados = abre(gerado);
      if (!qLan->Locate(QStringLiteral("IDLAN"), gerado))
        continue;
      FCancel->ValidaCancelamento(qLan, CancelaVencimentoFatura, true, false, IgnoraOrigemMovimento, IgnoraOrigem,
                                  false);
      cancela(temRelacionados, false);
    }
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
}

void TfPEmLanBase::ExcluiLancamento(bool SemPermissao)
{
  // the detail filters come back as they were, also when the deletion is refused
  const TRelacoesEFiltros antes(qRelLan, {qLanContDeb, qLanContCred, qLanRatCCu, qLanRatDep});
  FModoRelacionados = true;
  qLan->DisableControls();
  Finalmente restaura{[&] {
    antes.Restaura([this] { return AberturaSemLinhas(qRelLan); });
    qLan->EnableControls();
    FModoRelacionados = false;
  }};
  const int id = qLan->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
  qRelLan->Close();
  qRelLan->SetSQLText(
      QStringLiteral("SELECT * FROM FRELLAN(nolock) WHERE CODCOLIGADA = :CODCOLIGADA AND (IDLAN = "
                     ":IDLAN OR IDLANREL = :IDLAN) "));
  Parametros(qRelLan, CodColigadaAtual(), id);
  qRelLan->Open();
  FCancel->ValidaExclusao(qLan, SemPermissao);
  SetTamanhoLote(25);
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const bool propria = !db->InTransaction();
  const QScopedValueRollback desfeita(TransacaoDesfeitaInteira, TransacaoDesfeitaInteira || propria);
  try {
    if (propria)
      db->StartTransaction();
    FCancel->ExcluiLancamento(qLan, qLanRatCCu, qLanRatDep, qRelLan);
    AplicaAtualizacoes();
    LiberaMemoriaLote();
    if (propria)
      db->Commit();
  } catch (const Exception& e) {
    if (propria && db->InTransaction())
      db->Rollback();
    CancelaAtualizacoes();
    throw Exception(QStringLiteral("Erro ao excluir lançamento ref. \"%1\". (%2)").arg(id).arg(e.Message()));
  }
}

bool TfPEmLanBase::ExcluiLancamentos(const QList<int>& Ids, bool SemPermissao)
{
  if (Ids.size() < 2 || QSet<int>(Ids.cbegin(), Ids.cend()).size() != Ids.size())
    return false;
  // a plug-in may look at each deletion: each entry then goes alone
  if (TQXSPlugin* plugins = QXSPlugin(); plugins && plugins->Commands()->Count() > 0)
    return false;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!db->InTransaction() || !TransacaoDesfeitaInteira)
    return false;
  // the details of one entry, read for the set: their texts end on the entry's key
  const QString chave = QStringLiteral("IDLAN=:IDLAN");
  QList<TQXSQuery*> detalhes{qLanCompl};
  if (UsaRateio(ParametrosPecuno()->ObrigUsarRatCCu))
    detalhes << qLanRatCCu;
  if (UsaRateio(ParametrosPecuno()->ObrigUsarRatDep))
    detalhes << qLanRatDep;
  for (TQXSQuery* q : detalhes)
    if (!q->SQLText().trimmed().endsWith(chave))
      return false;
  const int coligada = CodColigadaAtual();
  // a few statement shapes only: the list is filled up with its first identifier
  const QString lista = MarcasDaLista(Ids.size());
  const auto parametros = [&](TQXSQuery* Q) { ParametrosDaLista(Q, coligada, Ids); };

  const QStringList textoLan = qLan->SQL;
  QStringList textos;
  for (TQXSQuery* q : detalhes)
    textos << q->SQLText();
  const TRelacoesEFiltros antes(qRelLan, {qLanContDeb, qLanContCred, qLanRatCCu, qLanRatDep});
  FModoRelacionados = true;
  qLan->DisableControls();
  Finalmente restaura{[&] {
    FExcluindoConjunto = false;
    FMarcaConjunto = 0;
    FIdsLote.clear();
    qLan->Close();
    qLan->SQL = textoLan;
    for (qsizetype i = 0; i < detalhes.size(); ++i) {
      detalhes.at(i)->Close();
      detalhes.at(i)->SetSQLText(textos.at(i));
    }
    antes.Restaura([this] { return AberturaSemLinhas(qRelLan); });
    qLan->EnableControls();
    FModoRelacionados = false;
  }};
  // the relations of the set, read first: the entries none names are opened without reading
  // their relations for the field rules
  qRelLan->Close();
  qRelLan->SetSQLText(QStringLiteral("SELECT * FROM FRELLAN(nolock) WHERE CODCOLIGADA = :CODCOLIGADA AND (IDLAN IN "
                                     "%1 OR IDLANREL IN %1) ")
                          .arg(lista));
  parametros(qRelLan);
  qRelLan->Open();
  if (!qRelLan->Filtered()) {
    QSet<int> nomeados;
    TField* idLan = qRelLan->FieldByName(QStringLiteral("IDLAN"));
    TField* idLanRel = qRelLan->FieldByName(QStringLiteral("IDLANREL"));
    for (qRelLan->First(); !qRelLan->Eof(); qRelLan->Next())
      nomeados << idLan->AsInteger() << idLanRel->AsInteger();
    qRelLan->First();
    QList<int> semRelacoes;
    for (int id : Ids)
      if (!nomeados.contains(id))
        semRelacoes << id;
    FLancamento->SemRelacoes(semRelacoes);
  }
  qLan->Close();
  qLan->SetSQLText(TextoDaLista(SQLLancamentoPorId().join(u'\n'), Ids.size()));
  parametros(qLan);
  // the entries' own connection, which the deletion writes by
  FMarcaConjunto = qLan->Database() == db ? db->Backend()->WriteMark() : 0;
  AbreDireto(qLan);
  // every entry found, each checked in its turn
  QHash<int, int> linhas;
  qLan->RecordCount();
  const int total = qLan->LoadedRecordCount();
  for (int i = 0; i < total; ++i) {
    qLan->SetDisplayRecord(i);
    if (qLan->FieldByNameLatin1("CODCOLIGADA")->AsInteger() == coligada)
      linhas.insert(qLan->FieldByNameLatin1("IDLAN")->AsInteger(), i);
  }
  qLan->SetDisplayRecord(-1);
  if (linhas.size() != Ids.size() || total != Ids.size())
    return false;
  for (int id : Ids) {
    if (!linhas.contains(id))
      return false;
  }
  {
    const auto volta = qScopeGuard([this] { qLan->SetDisplayRecord(-1); });
    for (int id : Ids) {
      qLan->SetDisplayRecord(linhas.value(id));
      FCancel->ValidaExclusao(qLan, SemPermissao);
    }
  }
  // a detail holding no row of any entry of the set opens empty on its own text, which the
  // entries' cancellation ran: no statement of the list is prepared for it
  const QHash<int, QList<const TDataSet*>> vazios = DetalhesVaziosDe(Ids);
  const auto semLinhas = [&](const TDataSet* D) {
    return !vazios.isEmpty() && std::all_of(Ids.cbegin(), Ids.cend(), [&](int Id) {
      const auto it = vazios.constFind(Id);
      return it != vazios.cend() && it->contains(D);
    });
  };
  for (qsizetype i = 0; i < detalhes.size(); ++i) {
    TQXSQuery* q = detalhes.at(i);
    q->Close();
    if (semLinhas(q)) {
      Parametros(q, coligada, Ids.first());
      AbreDireto(q, [q] { q->OpenEmpty(); });
    } else {
      QString texto = textos.at(i).trimmed();
      texto.chop(chave.size());
      q->SetSQLText(texto + QStringLiteral("IDLAN IN ") + lista);
      parametros(q);
      AbreDireto(q);
    }
    q->SetFilter(QString());
    q->SetFiltered(false);
  }
  SetTamanhoLote(25);
  FExcluindoConjunto = true;
  FIdAplicado = Ids.first();
  try {
    FCancel->ExcluiLancamentos(qLan, qLanRatCCu, qLanRatDep, qRelLan, Ids);
    AplicaAtualizacoes();
    for (qsizetype i = 0; i < Ids.size(); ++i)
      LiberaMemoriaLote();
  } catch (const Exception& e) {
    const int id = FIdAplicado;
    FExcluindoConjunto = false;
    CancelaAtualizacoes();
    throw Exception(QStringLiteral("Erro ao excluir lançamento ref. \"%1\". (%2)").arg(id).arg(e.Message()));
  }
  return true;
}

// A deleted entry of the set kept for one statement (the set holds entries of the current
// company alone).
bool TfPEmLanBase::NoLoteDoConjunto(TDataSet* D)
{
  if (!FMarcaConjunto)
    return false;
  FIdsLote << D->FieldByNameLatin1("IDLAN")->OldValue().toInt();
  return true;
}

// The entries kept by NoLoteDoConjunto, deleted at once while nothing wrote FLAN since the
// set's rows were read, in the write transaction that keeps other writers out: each row is then
// as read, and its key alone finds it as the check of every value read would. Otherwise, or
// should the statement fail (it then leaves nothing, on SQLite, which alone reads a list from
// JSON), each entry goes again by its own statement, which names the one that fails.
void TfPEmLanBase::ExcluiLoteDoConjunto()
{
  if (FIdsLote.isEmpty())
    return;
  const QList<int> ids = std::exchange(FIdsLote, {});
  const quint64 marca = std::exchange(FMarcaConjunto, 0);
  TDatabase* db = qLan->Database();
  if (ListaEmJson() && db->Backend()->UnwrittenSince(QStringLiteral("FLAN"), marca)) {
    try {
      if (ExecSQLCommandDB(
              db,
              QStringLiteral("DELETE FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN IN (SELECT value FROM json_each(:2))"),
              {CodColigadaAtual(), JsonDaLista(ids)}) == ids.size())
        return;
    } catch (const EDatabaseError&) {
    }
  }
  qLan->ApplyUpdates();
}

QHash<int, QList<const TDataSet*>> TfPEmLanBase::DetalhesVaziosDe(const QList<int>& Ids)
{
  if (Ids.size() < 2)
    return {};
  // a plug-in may write rows of the entries between their turns
  if (TQXSPlugin* plugins = QXSPlugin(); plugins && plugins->Commands()->Count() > 0)
    return {};
  QList<TQXSQuery*> detalhes{qLanContDeb, qLanContCred, qLanRat, qTrbLan, qLanCompl};
  if (UsaRateio(ParametrosPecuno()->ObrigUsarRatCCu))
    detalhes << qLanRatCCu;
  if (UsaRateio(ParametrosPecuno()->ObrigUsarRatDep))
    detalhes << qLanRatDep;
  // SQLite reads the identifiers from one JSON array, any other database from a list of
  // markers filled up with the first identifier
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const bool json = GetDatabaseKind(db) == dkSQLite;
  const qsizetype tamanho = json ? 0 : TamanhoDaLista(Ids.size());
  // the question of the last call while the details keep their texts
  bool mesmos = tamanho == FTamanhoDetalhes && detalhes.size() == FSqlDetalhes.size();
  for (qsizetype i = 0; mesmos && i < detalhes.size(); ++i)
    mesmos = detalhes.at(i)->SQL == FSqlDetalhes.at(i);
  if (!mesmos) {
    QStringList textos;
    FSqlDetalhes.clear();
    for (const TQXSQuery* q : detalhes) {
      textos << q->SQLText();
      FSqlDetalhes << q->SQL;
    }
    const TLeituraDetalhes feita = LeituraDetalhes(textos, tamanho);
    FTextoDetalhes = feita.Texto;
    FDetalhesPorEntrada = feita.PorEntrada;
    FTamanhoDetalhes = tamanho;
  }
  const QString& leitura = FTextoDetalhes;
  if (leitura.isEmpty())
    return {};
  const int coligada = CodColigadaAtual();
  const QString lista = json ? JsonDaLista(Ids) : QString();
  QVariantList valores;
  valores.reserve(detalhes.size() * (tamanho + 2));
  for (qsizetype i = 0; i < detalhes.size(); ++i) {
    valores << coligada;
    if (json && !FDetalhesPorEntrada)
      valores << lista;
    for (qsizetype k = 0; k < tamanho; ++k)
      valores << Ids.value(k, Ids.first());
  }
  if (FDetalhesPorEntrada)
    valores << lista;
  // integer columns, read as plain rows without a query object
  QSet<QPair<int, int>> com;
  for (const QVariantList& l : SelectSQLRowsDB(db, leitura, valores, INT_MAX)) {
    if (!FDetalhesPorEntrada) {
      com.insert({l.value(1).toInt(), l.value(0).toInt()});
      continue;
    }
    const int id = l.value(0).toInt();
    for (qsizetype i = 1; i < l.size(); ++i)
      if (l.at(i).toInt() != 0)
        com.insert({id, int(i - 1)});
  }
  QHash<int, QList<const TDataSet*>> vazios;
  for (int id : Ids) {
    QList<const TDataSet*>& l = vazios[id];
    for (qsizetype i = 0; i < detalhes.size(); ++i)
      if (!com.contains({id, int(i)}))
        l << detalhes.at(i);
  }
  return vazios;
}

bool TfPEmLanBase::LeLancamentosDe(const QList<int>& Ids)
{
  EsqueceLancamentosLidos();
  const QString chave = QStringLiteral("FLAN.IDLAN=:IDLAN");
  const QString texto = qLan->SQLText();
  if (Ids.size() < 2 || texto.count(chave) != 1 || !qLan->Params()->FindParam(QStringLiteral("IDLAN")))
    return false;
  // the entry's key is all it takes
  for (TParam* p : *qLan->Params())
    if (p->Name.compare(QStringLiteral("CODCOLIGADA"), Qt::CaseInsensitive) != 0 &&
        p->Name.compare(QStringLiteral("IDLAN"), Qt::CaseInsensitive) != 0)
      return false;
  // a few statement shapes only: the list is filled up with its first identifier
  TQXSQuery* q = ConsultaDaLista(texto, Ids.size());
  const int coligada = CodColigadaAtual();
  ParametrosDaLista(q, coligada, Ids);
  // on the entries' own connection, which writes them
  TDatabase* db = qLan->Database();
  const quint64 marca = db && q->Database() == db ? db->Backend()->WriteMark() : 0;
  QList<QVariantList> linhas;
  q->ReadRows(FColunasLidas, linhas);
  const auto coluna = [this](const QString& Nome) {
    for (qsizetype i = 0; i < FColunasLidas.size(); ++i)
      if (FColunasLidas.at(i).compare(Nome, Qt::CaseInsensitive) == 0)
        return i;
    return qsizetype(-1);
  };
  const qsizetype id = coluna(QStringLiteral("IDLAN"));
  const qsizetype col = coluna(QStringLiteral("CODCOLIGADA"));
  if (id < 0 || col < 0) {
    EsqueceLancamentosLidos();
    return false;
  }
  for (QVariantList& l : linhas)
    if (l.value(col).toInt() == coligada)
      FLidos.insert(l.value(id).toInt(), std::move(l));
  FTextoLido = texto;
  FMarcaLidos = marca;
  return true;
}

void TfPEmLanBase::AbreVazioComoLista(qsizetype Ids)
{
  const QString chave = QStringLiteral("FLAN.IDLAN=:IDLAN");
  const QString texto = qLan->SQLText();
  bool lista = Ids >= 2 && texto.count(chave) == 1 && qLan->Params()->FindParam(QStringLiteral("IDLAN"));
  for (TParam* p : *qLan->Params())
    lista = lista && (p->Name.compare(QStringLiteral("CODCOLIGADA"), Qt::CaseInsensitive) == 0 ||
                      p->Name.compare(QStringLiteral("IDLAN"), Qt::CaseInsensitive) == 0);
  if (!lista) {
    qLan->OpenEmpty();
    return;
  }
  // for no entry, as the query's own values read none
  TQXSQuery* q = ConsultaDaLista(texto, Ids);
  ParametrosDaLista(q, CodColigadaAtual(), {-1});
  qLan->OpenEmptyLike(q);
}

TQXSQuery* TfPEmLanBase::ConsultaDaLista(const QString& TextoPorId, qsizetype Ids)
{
  const qsizetype tamanho = TamanhoDaLista(Ids);
  if (!FConsultaLista || tamanho != FTamanhoLista || TextoPorId != FTextoPorIdLista) {
    if (!FConsultaLista)
      FConsultaLista = std::make_unique<TQXSQuery>();
    FConsultaLista->SetSQLText(TextoDaLista(TextoPorId, Ids));
    FTextoPorIdLista = TextoPorId;
    FTamanhoLista = tamanho;
  }
  FConsultaLista->DatabaseName = qLan->DatabaseName;
  return FConsultaLista.get();
}

bool TfPEmLanBase::AbreLancamentoLido(int IdLan)
{
  const auto it = FLidos.find(IdLan);
  if (it == FLidos.end()) {
    FechaVaziosMantidos();
    return false;
  }
  QVariantList linha = std::move(*it);
  FLidos.erase(it);
  // read by another statement than the entry's now: read again
  if (qLan->SQLText() != FTextoLido) {
    FechaVaziosMantidos();
    return false;
  }
  ContinuaVaziosPara(IdLan);
  qLan->Close();
  ParametrosDoLancamento(IdLan);
  qLan->OpenWithRows(FColunasLidas, {std::move(linha)});
  FVaziosMantidos.clear();
  return true;
}

void TfPEmLanBase::ContinuaVaziosPara(int IdLan)
{
  // the entry's scroll opens the details kept open empty again for it when the caller found
  // them empty for it; else they are closed first, as after any cancellation
  if (DetalhesVazios.IdLan != IdLan ||
      !std::all_of(FVaziosMantidos.cbegin(), FVaziosMantidos.cend(),
                   [this](const TQXSQuery* Q) { return DetalhesVazios.DataSets.contains(Q); }))
    FechaVaziosMantidos();
}

void TfPEmLanBase::ParametrosDoLancamento(int IdLan)
{
  for (TParam* p : *qLan->Params()) {
    if (p->Name.compare(QStringLiteral("CODCOLIGADA"), Qt::CaseInsensitive) == 0)
      qLan->SetParamValue(p, CodColigadaAtual());
    else if (p->Name.compare(QStringLiteral("IDLAN"), Qt::CaseInsensitive) == 0)
      qLan->SetParamValue(p, IdLan);
  }
}

bool TfPEmLanBase::AbreConjuntoLido(const QList<int>& Ids)
{
  if (Ids.size() < 2 || qLan->SQLText() != FTextoLido || QSet<int>(Ids.cbegin(), Ids.cend()).size() != Ids.size())
    return false;
  qsizetype status = -1;
  for (qsizetype i = 0; i < FColunasLidas.size() && status < 0; ++i)
    if (FColunasLidas.at(i).compare(QLatin1String("STATUSLAN"), Qt::CaseInsensitive) == 0)
      status = i;
  if (status < 0)
    return false;
  // every entry read, none cancelled already (the run passes over those)
  QList<QVariantList> linhas;
  for (int id : Ids) {
    const auto it = FLidos.constFind(id);
    if (it == FLidos.cend() || it->value(status).toInt() == 2)
      return false;
    linhas << *it;
  }
  // the rows of the entries not reached yet stay read: a pass that ends opens each on its own
  // row; an entry's is taken when it is reached (shared with the query's until then)
  const int primeiro = Ids.first();
  ContinuaVaziosPara(primeiro);
  qLan->Close();
  ParametrosDoLancamento(primeiro);
  qLan->OpenWithRows(FColunasLidas, std::move(linhas));
  FVaziosMantidos.clear();
  FLidos.remove(primeiro);
  FPassada = true;
  FMarcaPassada = FMarcaLidos;
  FGuardadas = false;
  return true;
}

bool TfPEmLanBase::PosicionaNoConjunto(int IdLan)
{
  if (!FPassada)
    return false;
  // nothing left to write: the scroll would write what the closing between entries drops
  bool pendente = qLan->State() != dsBrowse;
  for (TDataSet* d : std::initializer_list<TDataSet*>{qLan, qLanContDeb, qLanContCred, qLanRat, qLanCompl, qLanRatCCu,
                                                      qLanRatDep, qRelLan, qTrbLan})
    pendente = pendente || (d->Active() && (d->UpdatesPending() || d->State() == dsEdit || d->State() == dsInsert));
  if (!pendente) {
    ContinuaVaziosPara(IdLan);
    ParametrosDoLancamento(IdLan);
    const bool achou = qLan->Locate(QStringLiteral("IDLAN"), IdLan);
    FVaziosMantidos.clear();
    if (achou) {
      FLidos.remove(IdLan);
      return true;
    }
  }
  EncerraPassada();
  return false;
}

void TfPEmLanBase::EncerraPassada()
{
  // a pass is on while the query is open on its set
  FMarcaPassada = 0;
  FGuardadas = false;
  if (!std::exchange(FPassada, false))
    return;
  FIdRecarga = FechaLancamentos(true);
  FRecargaPendente = true;
}

void TfPEmLanBase::EsqueceLancamentosLidos()
{
  FLidos.clear();
  FColunasLidas.clear();
  FTextoLido.clear();
  FMarcaLidos = 0;
}
