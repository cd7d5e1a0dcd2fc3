#include "MDArmazenaMovimento.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDEstoqueInterface.h"
#include "MDMovHistorico.h"
#include "MDMovimentoDireitos.h"
#include "MDNumeraMovimento.h"
#include "MDServicosOutrosModulos.h"
#include "MDuMovUtil.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include "interop/HostedObjects.h"
#include "os/OsInfo.h"
#include <cmath>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>
#include <map>
#include <memory>

namespace {

// One element of the request: its name and its children in order.
struct TArmElemento {
  QString Nome;
  QList<QPair<QString, QString>> Filhos;

  QString Valor(const QString& Filho) const
  {
    for (const auto& f : Filhos)
      if (f.first.compare(Filho, Qt::CaseInsensitive) == 0)
        return f.second;
    return QString();
  }
  bool Tem(const QString& Filho) const
  {
    for (const auto& f : Filhos)
      if (f.first.compare(Filho, Qt::CaseInsensitive) == 0)
        return true;
    return false;
  }
};

// A refusal of the movement: its text is the outcome.
class EArmRecusa : public Exception {
public:
  using Exception::Exception;
};

QList<TArmElemento> ArmLeRequisicao(const QString& Texto)
{
  QXmlStreamReader r(Texto);
  QList<TArmElemento> out;
  int nivel = 0;
  TArmElemento atual;
  QString filho;
  QString valor;
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement()) {
      ++nivel;
      if (nivel == 1 && r.name() != QLatin1String("MovMovimento"))
        throw EArmRecusa(QStringLiteral("Requisição de movimento inválida: elemento raiz \"%1\".").arg(r.name()));
      if (nivel == 2)
        atual = TArmElemento{r.name().toString(), {}};
      else if (nivel == 3) {
        filho = r.name().toString();
        valor.clear();
      }
    } else if (r.isCharacters() && nivel == 3) {
      valor += r.text();
    } else if (r.isEndElement()) {
      if (nivel == 3)
        atual.Filhos.append({filho, valor});
      else if (nivel == 2)
        out.append(atual);
      --nivel;
    }
  }
  if (r.hasError())
    throw EArmRecusa(QStringLiteral("Requisição de movimento inválida: %1.").arg(r.errorString()));
  return out;
}

enum TArmTipo { atTexto, atInteiro, atDecimal, atData };

// The request leaves out the item's gross and net values and total quantity: they are worked
// out from the values it carries, as the item's post does.
void ArmValoresDerivadosItem(const TArmElemento& E, const QHash<QString, TArmTipo>& Colunas,
                             QList<QPair<QString, QString>>& Valores)
{
  const auto num = [&E](const char* Nome) {
    QString t = E.Valor(QLatin1String(Nome)).trimmed();
    if (!t.contains(u'.'))
      t.replace(u',', u'.');
    return t.toDouble();
  };
  const auto r4 = [](double V) { return std::round(V * 10000.0) / 10000.0; };
  const double bruto = r4(num("QUANTIDADE") * num("PRECOUNITARIO"));
  const double total = num("VALORTOTALITEM");
  const double liquido =
      total > 0
          ? total
          : r4(bruto - (r4(num("VALORDESC")) + r4(num("VALORDESP"))) - (r4(num("RATEIODESC")) + r4(num("RATEIODESP"))));
  const std::pair<const char*, double> derivados[] = {{"VALORBRUTOITEM", bruto},
                                                      {"VALORLIQUIDO", liquido},
                                                      {"QUANTIDADETOTAL", num("QUANTIDADE")}};
  for (const auto& [nome, valor] : derivados) {
    const QString c = QLatin1String(nome);
    if (!Colunas.contains(c) || !E.Valor(c).trimmed().isEmpty())
      continue;
    Valores.removeIf([&c](const QPair<QString, QString>& V) { return V.first.compare(c, Qt::CaseInsensitive) == 0; });
    Valores << qMakePair(c, QString::number(valor, 'f', 4));
  }
}

// The store's work on one database: the columns of the tables it writes and its prepared
// statements, kept for one request.
class TArmazem {
public:
  explicit TArmazem(TDatabase* Db) : FDb(Db) {}

  // The column types of a table; empty when the database has no such table.
  const QHash<QString, TArmTipo>& Colunas(const QString& Tabela)
  {
    auto it = FColunas.find(Tabela);
    if (it != FColunas.end())
      return it.value();
    QHash<QString, TArmTipo> c;
    if (ExisteTabela(FDb, Tabela)) {
      std::unique_ptr<TQXSQuery> q =
          OpenSQLQueryDB(FDb, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(Tabela), {});
      for (int i = 0; i < q->FieldCount(); ++i) {
        TField* f = q->Fields(i);
        TArmTipo t = atTexto;
        switch (f->DataType) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
        case ftAutoInc: t = atInteiro; break;
        case ftFloat:
        case ftCurrency:
        case ftBCD: t = atDecimal; break;
        case ftDate:
        case ftDateTime: t = atData; break;
        default: break;
        }
        c.insert(f->FieldName.toUpper(), t);
      }
    }
    return FColunas.insert(Tabela, c).value();
  }

  static QVariant Converte(const QString& Texto, TArmTipo Tipo)
  {
    // a text is stored as sent, blanks included; only an empty one is no value
    if (Tipo == atTexto)
      return Texto.isEmpty() ? QVariant() : QVariant(Texto);
    const QString t = Texto.trimmed();
    if (t.isEmpty())
      return QVariant();
    switch (Tipo) {
    case atInteiro: {
      bool ok = false;
      const qlonglong v = t.toLongLong(&ok);
      if (!ok)
        throw EArmRecusa(QStringLiteral("Valor inteiro inválido: \"%1\".").arg(Texto));
      return QVariant(v);
    }
    case atDecimal: {
      QString n = t;
      if (!n.contains(u'.'))
        n.replace(u',', u'.');
      bool ok = false;
      const double v = n.toDouble(&ok);
      if (!ok)
        throw EArmRecusa(QStringLiteral("Valor decimal inválido: \"%1\".").arg(Texto));
      return QVariant(v);
    }
    case atData: {
      QDateTime d;
      if (t.size() >= 10 && t.at(4) == u'-') {
        d = QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (t.size() >= 19 && (t.at(10) == u'T' || t.at(10) == u' '))
          d.setTime(QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss")));
      } else {
        d = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (!d.isValid())
          d = QDateTime(QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
      }
      if (!d.isValid())
        throw EArmRecusa(QStringLiteral("Data inválida: \"%1\".").arg(Texto));
      // the zero date stands for no date
      if (d.date() == QDate(1899, 12, 30))
        return QVariant();
      return d;
    }
    case atTexto: break;
    }
    return Texto;
  }

  // The columns of a table's primary key, upper case.
  const QStringList& Chave(const QString& Tabela)
  {
    auto it = FChaves.find(Tabela);
    if (it == FChaves.end())
      it = FChaves.insert(Tabela, FDb->PrimaryKeyFields(Tabela));
    return it.value();
  }

  // Writes one row: the columns of Valores that the table has (the first of a name wins).
  // A row whose key is stored already is updated in those columns only, the others kept;
  // else it is inserted. The keys written are remembered per table.
  void Grava(const QString& Tabela, const QList<QPair<QString, QString>>& Valores)
  {
    const QHash<QString, TArmTipo>& tipos = Colunas(Tabela);
    if (tipos.isEmpty())
      throw EArmRecusa(QStringLiteral("A tabela %1 não existe nesta base de dados.").arg(Tabela));
    QStringList nomes;
    QVariantList valores;
    for (const auto& v : Valores) {
      const QString c = v.first.toUpper();
      const auto t = tipos.constFind(c);
      if (t == tipos.constEnd() || nomes.contains(c))
        continue;
      nomes << c;
      try {
        valores << Converte(v.second, t.value());
      } catch (const EArmRecusa& e) {
        throw EArmRecusa(QStringLiteral("%1.%2: %3").arg(Tabela, c, e.Message()));
      }
    }
    const QStringList& chave = Chave(Tabela);
    QVariantList valoresChave;
    for (const QString& k : chave) {
      const qsizetype i = nomes.indexOf(k);
      if (i < 0 || valores.at(i).isNull()) {
        valoresChave.clear();
        break;
      }
      valoresChave << valores.at(i);
    }
    // a new row leaves out its empty columns: they take the table's defaults
    const auto insere = [&] {
      QStringList n;
      QVariantList v;
      for (int i = 0; i < nomes.size(); ++i)
        if (!valores.at(i).isNull()) {
          n << nomes.at(i);
          v << valores.at(i);
        }
      Insere(Tabela, n, v);
    };
    if (chave.isEmpty() || valoresChave.isEmpty()) {
      insere();
      return;
    }
    const QString texto = TextoChave(valoresChave);
    FEscritas[Tabela] << texto;
    QSet<QString>* guardadas = GuardadasDoMovimento(Tabela, chave, valoresChave);
    bool existe = false;
    if (guardadas)
      existe = guardadas->contains(texto);
    else {
      QStringList onde;
      for (int i = 0; i < chave.size(); ++i)
        onde << QStringLiteral("%1 = :%2").arg(chave.at(i)).arg(i + 1);
      existe = Valor(QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(Tabela, onde.join(QStringLiteral(" AND "))),
                     valoresChave, 0)
                   .toInt();
    }
    if (!existe) {
      insere();
      if (guardadas)
        guardadas->insert(texto);
      return;
    }
    QStringList sets;
    QVariantList args;
    for (int i = 0; i < nomes.size(); ++i) {
      if (chave.contains(nomes.at(i)))
        continue;
      args << valores.at(i);
      sets << QStringLiteral("%1 = :%2").arg(nomes.at(i)).arg(args.size());
    }
    if (sets.isEmpty())
      return;
    QStringList ondeArgs;
    for (int i = 0; i < chave.size(); ++i) {
      args << valoresChave.at(i);
      ondeArgs << QStringLiteral("%1 = :%2").arg(chave.at(i)).arg(args.size());
    }
    Executa(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(Tabela, sets.join(QStringLiteral(", ")), ondeArgs.join(QStringLiteral(" AND "))),
            args);
  }

  // Deletes the rows of the movement in a table that this request did not write.
  void RemoveNaoEscritas(const QString& Tabela, int CodColigada, int IdMov)
  {
    if (Colunas(Tabela).isEmpty())
      return;
    const QStringList& chave = Chave(Tabela);
    if (chave.isEmpty()) {
      Executa(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND IDMOV = :2").arg(Tabela), {CodColigada, IdMov});
      return;
    }
    const QSet<QString>& escritas = FEscritas[Tabela];
    QList<QVariantList> sobras;
    ForEachSQLRecordDB(FDb,
                       QStringLiteral("SELECT %1 FROM %2 WHERE CODCOLIGADA = :1 AND IDMOV = :2")
                           .arg(chave.join(QStringLiteral(", ")), Tabela),
                       {CodColigada, IdMov}, [&](TDataSet* D) {
                         QVariantList k;
                         for (int i = 0; i < D->FieldCount(); ++i)
                           k << D->Fields(i)->Value();
                         if (!escritas.contains(TextoChave(k)))
                           sobras << k;
                       });
    QStringList onde;
    for (int i = 0; i < chave.size(); ++i)
      onde << QStringLiteral("%1 = :%2").arg(chave.at(i)).arg(i + 1);
    for (const QVariantList& k : sobras)
      Executa(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Tabela, onde.join(QStringLiteral(" AND "))), k);
    if (!sobras.isEmpty())
      FGuardadas.remove(Tabela);
  }

  // Inserts one row of the named columns.
  void Insere(const QString& Tabela, const QStringList& Nomes, const QVariantList& Valores)
  {
    const QString chave = Tabela + u'|' + Nomes.join(u',');
    TQuery*& q = FInsercoes[chave];
    if (!q) {
      QStringList marcas;
      for (int i = 0; i < Nomes.size(); ++i)
        marcas << QStringLiteral(":P%1").arg(i);
      FQueries.emplace_back(std::make_unique<TQXSQuery>());
      q = FQueries.back().get();
      q->DatabaseName = FDb->DatabaseName;
      q->SetSQLText(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Tabela, Nomes.join(u','), marcas.join(u',')));
      q->Prepare();
    }
    for (int i = 0; i < Valores.size(); ++i)
      q->Params()->Items(i)->SetValue(Valores.at(i));
    q->ExecSQL();
  }

  // The movement whose rows the request writes: the keys a table holds for it are read at
  // once, instead of one look-up per row.
  void Movimento(int CodColigada, int IdMov)
  {
    FMovColigada = CodColigada;
    FMovId = IdMov;
    FGuardadas.clear();
  }

  int Executa(const QString& Sql, const QVariantList& Valores) { return ExecSQLCommandDB(FDb, Sql, Valores); }
  QVariant Valor(const QString& Sql, const QVariantList& Valores, const QVariant& Padrao)
  {
    return ExecSQLValorDB(FDb, Sql, Valores, Padrao);
  }
  TDatabase* Db() const { return FDb; }

private:
  TDatabase* FDb;
  static bool Inteiro(const QVariant& V)
  {
    switch (V.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
  }

  // a key's values as one text, numbers and texts alike
  static QString TextoChave(const QVariantList& Valores)
  {
    QString t;
    for (qsizetype i = 0; i < Valores.size(); ++i) {
      const QVariant& v = Valores.at(i);
      if (i > 0)
        t += QChar(0x1f);
      if (Inteiro(v) && qAbs(v.toLongLong()) < 1000000000000000LL) {
        t += QString::number(v.toLongLong());
        continue;
      }
      bool ok = false;
      const double d = v.toDouble(&ok);
      t += ok && v.typeId() != QMetaType::QString ? QString::number(d, 'g', 15) : v.toString();
    }
    return t;
  }

  // The keys the table holds for the movement, when the row is of the movement and its key
  // is numbers only (texts compare by the database's collation); null otherwise.
  QSet<QString>* GuardadasDoMovimento(const QString& Tabela, const QStringList& Chave, const QVariantList& Valores)
  {
    if (FMovId <= 0)
      return nullptr;
    const qsizetype col = Chave.indexOf(QLatin1String("CODCOLIGADA"));
    const qsizetype mov = Chave.indexOf(QLatin1String("IDMOV"));
    if (col < 0 || mov < 0)
      return nullptr;
    for (const QVariant& v : Valores)
      if (!Inteiro(v))
        return nullptr;
    if (Valores.at(col).toLongLong() != FMovColigada || Valores.at(mov).toLongLong() != FMovId)
      return nullptr;
    auto it = FGuardadas.find(Tabela);
    if (it == FGuardadas.end()) {
      QSet<QString> lidas;
      ForEachSQLRecordDB(FDb,
                         QStringLiteral("SELECT %1 FROM %2 WHERE CODCOLIGADA = :1 AND IDMOV = :2")
                             .arg(Chave.join(QStringLiteral(", ")), Tabela),
                         {FMovColigada, FMovId}, [&](TDataSet* D) {
                           QVariantList k;
                           for (int i = 0; i < D->FieldCount(); ++i)
                             k << D->Fields(i)->Value();
                           lidas.insert(TextoChave(k));
                         });
      it = FGuardadas.insert(Tabela, lidas);
    }
    return &it.value();
  }

  int FMovColigada = 0;
  int FMovId = 0;
  QHash<QString, QSet<QString>> FGuardadas;

  QHash<QString, QHash<QString, TArmTipo>> FColunas;
  QHash<QString, QStringList> FChaves;
  QHash<QString, QSet<QString>> FEscritas;
  std::map<QString, TQuery*> FInsercoes;
  std::vector<std::unique_ptr<TQXSQuery>> FQueries;
};

// Columns of TMOV the request never carries: the store keeps them as they are.
bool ArmColunaPreservada(const QString& Coluna)
{
  static const QStringList lista{
      QStringLiteral("CODCOLIGADA"),   QStringLiteral("IDMOV"),          QStringLiteral("RECCREATEDBY"),
      QStringLiteral("RECCREATEDON"),  QStringLiteral("RECMODIFIEDON"),  QStringLiteral("RECMODIFIEDBY"),
      QStringLiteral("DATACRIACAO"),   QStringLiteral("DATALANCAMENTO"), QStringLiteral("HORULTIMAALTERACAO"),
      QStringLiteral("DATAMOVIMENTO"), QStringLiteral("CGCCFO")};
  return lista.contains(Coluna);
}

// An element's children with the movement's company and IDMOV in place of the request's.
QList<QPair<QString, QString>> ArmComChave(const TArmElemento& E, int CodColigada, int IdMov,
                                           const QString& Coligada = QStringLiteral("CODCOLIGADA"))
{
  QList<QPair<QString, QString>> out;
  out.append({Coligada, QString::number(CodColigada)});
  out.append({QStringLiteral("IDMOV"), QString::number(IdMov)});
  for (const auto& f : E.Filhos)
    if (f.first.compare(Coligada, Qt::CaseInsensitive) != 0 &&
        f.first.compare(QLatin1String("IDMOV"), Qt::CaseInsensitive) != 0)
      out.append(f);
  return out;
}

// The rows of an element that holds the columns of several rows one after another: a
// column seen again starts the next row.
QList<QList<QPair<QString, QString>>> ArmLinhas(const TArmElemento& E)
{
  QList<QList<QPair<QString, QString>>> linhas;
  QList<QPair<QString, QString>> atual;
  QStringList vistos;
  for (const auto& f : E.Filhos) {
    const QString n = f.first.toUpper();
    if (n == QLatin1String("IDMOV") || n == QLatin1String("CODCOLIGADA"))
      continue;
    if (vistos.contains(n)) {
      linhas << atual;
      atual.clear();
      vistos.clear();
    }
    vistos << n;
    atual << f;
  }
  if (!atual.isEmpty())
    linhas << atual;
  return linhas;
}

// The history of a header or item element: its column and text, empty when none is sent.
QPair<QString, QString> ArmHistorico(const TArmElemento& E)
{
  for (const auto& f : E.Filhos)
    if (f.first == QLatin1String("HISTORICOLONGO") || f.first == QLatin1String("HISTORICOCURTO"))
      return f;
  return {};
}

class TArmMovimento {
public:
  TArmMovimento(TArmazem& A, const QList<TArmElemento>& Elementos, const QString& CodUsuario)
      : FA(A), FElementos(Elementos), FCodUsuario(CodUsuario)
  {}

  int Armazena()
  {
    const TArmElemento* cab = Primeiro(QStringLiteral("TMOV"));
    const TArmElemento* ctx = Primeiro(QStringLiteral("Context"));
    if (!cab || !ctx)
      throw EArmRecusa(QStringLiteral("Requisição de movimento inválida: faltam o contexto ou o cabeçalho."));
    FColigada = MdDadosApp()->GetCodColigada();
    ConsisteColigada(*ctx);
    const QString idTexto = cab->Valor(QStringLiteral("IDMOV"));
    Consiste(*cab);
    // the session user's right and, for an edit, its rows as the editor read them
    VerificaGravacaoMovimento(FA.Db(), FColigada, idTexto == QLatin1String("-1") ? 0 : idTexto.toInt(),
                              cab->Valor(QStringLiteral("CODTMV")), 0, ctx->Valor(QStringLiteral("VersaoMovimento")));
    if (idTexto == QLatin1String("-1")) {
      // a new movement sent again (its integration id is stored) is that movement
      const int prov = cab->Valor(QStringLiteral("IDINTEGRACAO")).trimmed().toInt();
      FIdMov = prov > 0
                   ? FA.Valor(QStringLiteral("SELECT IDMOV FROM TMOV WHERE CODCOLIGADA = :1 AND IDINTEGRACAO = :2"),
                              {FColigada, prov}, 0)
                         .toInt()
                   : 0;
      FNovo = FIdMov == 0;
      if (FNovo)
        FIdMov = NovoIdMov(*cab);
    } else {
      bool ok = false;
      FIdMov = idTexto.trimmed().toInt(&ok);
      if (!ok ||
          !FA.Valor(QStringLiteral("SELECT 1 FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {FColigada, FIdMov}, 0)
               .toInt())
        throw EArmRecusa(QStringLiteral("Movimento %1 não encontrado na coligada %2.").arg(idTexto).arg(FColigada));
    }
    FA.Movimento(FColigada, FIdMov);
    // a changed movement's stored stock effect is taken back before its rows are rewritten
    const bool efeito = !FNovo && EfeitoEstoqueGravado(FColigada, FIdMov, true);
    // and so are the financial entries it generated, when its type generates them again
    const bool financeiro = GeraFinanceiroNaInclusao(cab->Valor(QStringLiteral("CODTMV")));
    if (!FNovo && financeiro)
      CriaFinanceiro()->VerificaGerouFatura(FIdMov, nullptr, false);
    // and so is its budget booking
    if (!FNovo)
      ControleOrcamentoMov(FIdMov, false, true);
    // the freight bills the stored invoice named before this request
    if (!FNovo)
      ForEachSQLRecordDB(FA.Db(),
                         QStringLiteral("SELECT IDMOVCTRC FROM TCTRCENTRADA WHERE CODCOLIGADA = :1 AND IDMOVNF = :2"),
                         {FColigada, FIdMov}, [&](TDataSet* D) { FCtrcAntes << D->Fields(0)->AsInteger(); });
    GravaCabecalho(*cab);
    for (const TArmElemento& e : FElementos)
      GravaElemento(e);
    if (!FNovo)
      RemoveNaoEnviados(cab->Valor(QStringLiteral("CODTMV")));
    AtualizaRateioCtrc();
    // a new movement takes its number from its series counter, in this transaction
    if (FNovo)
      NumeraMovimentoGravado(FIdMov, true, true);
    // the batches of the stored movement are marked as in movement
    FA.Executa(QStringLiteral("DELETE FROM ZLOTEMOVSTATUS WHERE IDMOV = :1 AND CODCOLIGADA = :2"), {FIdMov, FColigada});
    FA.Executa(QStringLiteral("INSERT INTO ZLOTEMOVSTATUS (CODCOLIGADA, CODUSUARIO, IDLOTE, IDMOV) SELECT CODCOLIGADA, "
                              ":1, IDLOTE, IDMOV FROM TITMLOTEPRD WHERE IDMOV = :2 AND CODCOLIGADA = :3"),
               {FCodUsuario, FIdMov, FColigada});
    // the new effect; a movement that had none waits for its processing, which applies it
    if (FNovo || efeito)
      EfeitoEstoqueGravado(FColigada, FIdMov, false);
    // the budgets take the stored movement; a refusal refuses the store
    ControleOrcamentoMov(FIdMov, true, false);
    if (financeiro) {
      std::unique_ptr<TFinanceiro> gerador = CriaFinanceiro();
      // a failure of the entries' save refuses the store, which undoes all it wrote
      gerador->SetDesfeitaPeloChamador(true);
      if (gerador->GeraFinanceiroMovimento(FIdMov) > 0 || gerador->TemLancamentosGerados())
        gerador->GravaLancamentos(true);
    }
    return FIdMov;
  }

private:
  // The type generates its entries when a movement is stored ("Gerar Financeiro na Inclusão").
  static bool GeraFinanceiroNaInclusao(const QString& CodTmv)
  {
    const TTMV* tmv = CacheTMV()->GetTMV(CodTmv);
    if (!tmv)
      return false;
    const TTMVItem* fatura = tmv->ProcuraCampo(QStringLiteral("FATURA"));
    const TTMVItem* manutencao = tmv->ProcuraCampo(QStringLiteral("FATURAMANUTENCAO"));
    return fatura && manutencao && fatura->GetAsInteger() != 0 && manutencao->GetAsInteger() != 0;
  }

  const TArmElemento* Primeiro(const QString& Nome) const
  {
    for (const TArmElemento& e : FElementos)
      if (e.Nome == Nome)
        return &e;
    return nullptr;
  }

  // The request acts on the session's company only: every company it names is that one.
  void ConsisteColigada(const TArmElemento& Ctx)
  {
    const auto confere = [this](const QString& Texto) {
      const QString t = Texto.trimmed();
      if (!t.isEmpty() && t != QString::number(FColigada))
        throw EArmRecusa(
            QStringLiteral("A requisição é da coligada %1, mas a sessão está na coligada %2.").arg(t).arg(FColigada));
    };
    confere(Ctx.Valor(QStringLiteral("CodColigada")));
    for (const TArmElemento& e : FElementos)
      for (const auto& f : e.Filhos)
        for (const char* c : {"CODCOLIGADA", "CODCOLORIGEM", "CODCOLDESTINO", "CODCOLIGADAREF"})
          if (f.first.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            confere(f.second);
  }

  // What the landed registries answer: the type of the movement and the items' products.
  void Consiste(const TArmElemento& Cab)
  {
    const QString tipo = Cab.Valor(QStringLiteral("CODTMV"));
    if (tipo.isEmpty())
      throw EArmRecusa(QStringLiteral("O tipo de movimento não foi informado."));
    if (!FA.Valor(QStringLiteral("SELECT 1 FROM TTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2"), {FColigada, tipo}, 0)
             .toInt())
      throw EArmRecusa(QStringLiteral("Tipo de movimento %1 não cadastrado.").arg(tipo));
    const bool produtos = !FA.Colunas(QStringLiteral("TPRD")).isEmpty();
    for (const TArmElemento& e : FElementos) {
      if (e.Nome != QLatin1String("TITMMOV"))
        continue;
      const QString prd = e.Valor(QStringLiteral("IDPRD"));
      if (prd.isEmpty())
        throw EArmRecusa(
            QStringLiteral("O item %1 do movimento está sem produto.").arg(e.Valor(QStringLiteral("NSEQITMMOV"))));
      if (produtos &&
          !FA.Valor(QStringLiteral("SELECT 1 FROM TPRD WHERE CODCOLIGADA = :1 AND IDPRD = :2"),
                    {FColigada, prd.toInt()}, 0)
               .toInt() &&
          !ProdutoGuardado(Cab, e, prd.toInt()))
        throw EArmRecusa(
            QStringLiteral("O produto %1 do item %2 não existe.").arg(prd, e.Valor(QStringLiteral("NSEQITMMOV"))));
    }
  }

  // An item stored before keeps its product, registered or not.
  bool ProdutoGuardado(const TArmElemento& Cab, const TArmElemento& Item, int IdPrd)
  {
    const int idMov = Cab.Valor(QStringLiteral("IDMOV")).toInt();
    if (idMov <= 0)
      return false;
    const QVariant guardado =
        FA.Valor(QStringLiteral("SELECT IDPRD FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NSEQITMMOV = :3"),
                 {FColigada, idMov, Item.Valor(QStringLiteral("NSEQITMMOV")).toInt()}, QVariant());
    return !guardado.isNull() && guardado.toInt() == IdPrd;
  }

  // A new movement keeps its provisional identifier unless another movement has it.
  int NovoIdMov(const TArmElemento& Cab)
  {
    const int prov = Cab.Valor(QStringLiteral("IDINTEGRACAO")).toInt();
    if (prov > 0 &&
        !FA.Valor(QStringLiteral("SELECT 1 FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {FColigada, prov}, 0)
             .toInt())
      return prov;
    return NovoIdMovLivre(FColigada);
  }

  // The rows of an edited movement that the request no longer carries, children first.
  void RemoveNaoEnviados(const QString& CodTmv)
  {
    for (const char* t : {"TITMMOVHISTORICO", "TITMMOVCOMPL", "TITMMOVFISCAL", "TITMMOVRATCCU", "TITMMOVRATDEP",
                          "TITMLOTEPRD", "TMOVNFECAMPOSLIVRES", "TCHAVEACESSOREF", "TTRBMOV", "TMOVCOMPL", "TMOVFISCAL",
                          "TMOVRATCCU", "TMOVRATDEP", "TMOVTRANSP", "TCTRC", "TCOMPONENTECARGA", "TMOVNORMA"})
      FA.RemoveNaoEscritas(QLatin1String(t), FColigada, FIdMov);
    // grid rows, serial numbers and invoices of other issuers are sent only by a type that
    // keeps them; the rows of another type stay
    const TTMV* tmv = CacheTMV()->GetTMV(CodTmv);
    if (tmv && tmv->EditaItemGrade())
      FA.RemoveNaoEscritas(QStringLiteral("TITMMOVGRD"), FColigada, FIdMov);
    if (InteiroTmv(tmv, "ACEITANUMSERIE") == 1)
      FA.RemoveNaoEscritas(QStringLiteral("TITMNUMSERIEPRD"), FColigada, FIdMov);
    if (InteiroTmv(tmv, "REGISTRARNFTERCEIROS") == 1)
      FA.RemoveNaoEscritas(QStringLiteral("TNFTERCEIROS"), FColigada, FIdMov);
    // the freight bill's summary and the bills an entry received, by the type that keeps them
    const int ctrc = InteiroTmv(tmv, "USARCTRC");
    if (ctrc == 2)
      FA.RemoveNaoEscritas(QStringLiteral("TCTRCMOV"), FColigada, FIdMov);
    if (ctrc == 3)
      for (int c : FCtrcAntes)
        if (!FCtrcEscritos.contains(c))
          FA.Executa(QStringLiteral(
                         "DELETE FROM TCTRCENTRADA WHERE CODCOLIGADA = :1 AND IDMOVNF = :2 AND IDMOVCTRC = :3"),
                     {FColigada, FIdMov, c});
    // payments: the link rows, then the payments they held
    QList<int> pagamentos;
    ForEachSQLRecordDB(FA.Db(),
                       QStringLiteral("SELECT IDSEQPAGTO FROM TMOVPAGTO WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                       {FColigada, FIdMov}, [&](TDataSet* D) { pagamentos << D->Fields(0)->AsInteger(); });
    FA.RemoveNaoEscritas(QStringLiteral("TMOVPAGTO"), FColigada, FIdMov);
    for (int p : pagamentos)
      if (!FPagamentos.contains(p))
        FA.Executa(QStringLiteral("DELETE FROM TPAGTO WHERE CODCOLIGADA = :1 AND IDSEQPAGTO = :2 AND NOT EXISTS "
                                  "(SELECT 1 FROM TMOVPAGTO M WHERE M.CODCOLIGADA = TPAGTO.CODCOLIGADA AND "
                                  "M.IDSEQPAGTO = TPAGTO.IDSEQPAGTO)"),
                   {FColigada, p});
    FA.RemoveNaoEscritas(QStringLiteral("TITMMOV"), FColigada, FIdMov);
    // the grid rows and serial numbers of items that are gone
    for (const char* t : {"TITMMOVGRD", "TITMNUMSERIEPRD"})
      if (!FA.Colunas(QLatin1String(t)).isEmpty())
        FA.Executa(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND NOT EXISTS (SELECT 1 FROM "
                                  "TITMMOV I WHERE I.CODCOLIGADA = %1.CODCOLIGADA AND I.IDMOV = %1.IDMOV AND "
                                  "I.NSEQITMMOV = %1.NSEQITMMOV)")
                       .arg(QLatin1String(t)),
                   {FColigada, FIdMov});
  }

  // The request carries no movement date: it is the header date the type chooses
  // (FLAGDATAMOV "0" to "3"), else the session's working date.
  void DefineDataMovimento(const QString& CodTmv)
  {
    static const char* const colunas[] = {"DATAEMISSAO", "DATASAIDA", "DATAEXTRA1", "DATAEXTRA2"};
    bool ok = false;
    const int escolha = FA.Valor(QStringLiteral("SELECT FLAGDATAMOV FROM TTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2"),
                                 {FColigada, CodTmv}, QVariant())
                            .toString()
                            .trimmed()
                            .toInt(&ok);
    if (ok && escolha >= 0 && escolha <= 3)
      FA.Executa(QStringLiteral("UPDATE TMOV SET DATAMOVIMENTO = %1 WHERE CODCOLIGADA = :1 AND IDMOV = :2")
                     .arg(QLatin1String(colunas[escolha])),
                 {FColigada, FIdMov});
    else
      FA.Executa(QStringLiteral("UPDATE TMOV SET DATAMOVIMENTO = :1 WHERE CODCOLIGADA = :2 AND IDMOV = :3"),
                 {QDateTime(MdDadosApp()->GetDataBase(), QTime(0, 0)), FColigada, FIdMov});
  }

  void GravaCabecalho(const TArmElemento& Cab)
  {
    // the columns the request carries; those it leaves out are kept
    QList<QPair<QString, QString>> valores{{QStringLiteral("CODCOLIGADA"), QString::number(FColigada)},
                                           {QStringLiteral("IDMOV"), QString::number(FIdMov)}};
    for (const auto& f : Cab.Filhos) {
      const QString n = f.first.toUpper();
      if (n.startsWith(QLatin1String("HISTORICO")) || (!FNovo && ArmColunaPreservada(n)))
        continue;
      valores << f;
    }
    FA.Grava(QStringLiteral("TMOV"), valores);
    DefineDataMovimento(Cab.Valor(QStringLiteral("CODTMV")));
    // the history goes to the column of the movement's type; a blank one deletes its row
    GravaTextoHistoricoMov(FColigada, FIdMov, CampoHistoricoMov(FIdMov),
                           AjustaTamanhoHistorico(FIdMov, ArmHistorico(Cab).second));
  }

  void GravaElemento(const TArmElemento& E)
  {
    const QString& n = E.Nome;
    if (n == QLatin1String("TTRBMOV") || n == QLatin1String("TTRBITMMOV")) {
      FA.Grava(QStringLiteral("TTRBMOV"), ArmComChave(E, FColigada, FIdMov));
    } else if (n == QLatin1String("TMOVFISCAL") || n == QLatin1String("TNFE")) {
      if (E.Filhos.size() > 2)
        FA.Grava(n, ArmComChave(E, FColigada, FIdMov));
    } else if (n == QLatin1String("TMOVRATCCU") || n == QLatin1String("TMOVRATDEP") ||
               n == QLatin1String("TITMMOVRATCCU") || n == QLatin1String("TITMMOVRATDEP") ||
               n == QLatin1String("TITMLOTEPRD") || n == QLatin1String("TMOVCOMPL") ||
               n == QLatin1String("TITMMOVCOMPL") || n == QLatin1String("TITMMOVFISCAL") ||
               n == QLatin1String("TCHAVEACESSOREF") || n == QLatin1String("TITMMOVGRD") ||
               n == QLatin1String("TITMNUMSERIEPRD") || n == QLatin1String("TCTRC") ||
               n == QLatin1String("TCOMPONENTECARGA") || n == QLatin1String("TMOVNORMA")) {
      FA.Grava(n, ArmComChave(E, FColigada, FIdMov));
    } else if (n == QLatin1String("TNFTERCEIROS")) {
      // an invoice of another movement is never taken over
      const QString nf = E.Valor(QStringLiteral("IDNFTERCEIROS")).trimmed();
      const QVariant dono = FA.Valor(QStringLiteral("SELECT MIN(IDMOV) FROM TNFTERCEIROS WHERE CODCOLIGADA = :1 AND "
                                                    "IDNFTERCEIROS = :2 AND IDMOV <> :3"),
                                     {FColigada, nf.toInt(), FIdMov}, QVariant());
      if (!dono.isNull())
        throw EArmRecusa(
            QStringLiteral("A nota fiscal de terceiros %1 pertence ao movimento %2.").arg(nf).arg(dono.toInt()));
      FA.Grava(n, ArmComChave(E, FColigada, FIdMov));
    } else if (n == QLatin1String("TITMMOVNFECAMPOSLIVRES")) {
      FA.Grava(QStringLiteral("TMOVNFECAMPOSLIVRES"), ArmComChave(E, FColigada, FIdMov));
    } else if (n == QLatin1String("TITMMOV")) {
      QList<QPair<QString, QString>> valores = ArmComChave(E, FColigada, FIdMov);
      for (auto& v : valores)
        if (v.first == QLatin1String("IDNAT") && v.second.toInt() == 0)
          v.second.clear();  // no nature
      ArmValoresDerivadosItem(E, FA.Colunas(n), valores);
      FA.Grava(n, valores);
      const auto h = ArmHistorico(E);
      if (!h.second.isEmpty())
        FA.Grava(QStringLiteral("TITMMOVHISTORICO"),
                 {{QStringLiteral("CODCOLIGADA"), QString::number(FColigada)},
                  {QStringLiteral("IDMOV"), QString::number(FIdMov)},
                  {QStringLiteral("NSEQITMMOV"), E.Valor(QStringLiteral("NSEQITMMOV"))},
                  h});
    } else if (n == QLatin1String("TMOVTRANSP") || n == QLatin1String("TCTRCMOV")) {
      for (const auto& linha : ArmLinhas(E)) {
        QList<QPair<QString, QString>> valores{{QStringLiteral("CODCOLIGADA"), QString::number(FColigada)},
                                               {QStringLiteral("IDMOV"), QString::number(FIdMov)}};
        // the bill's apportioned count and value follow its stored links, not the request
        for (const auto& v : linha)
          if (n != QLatin1String("TCTRCMOV") ||
              (v.first.compare(QLatin1String("QUANTIDADERATEADAS"), Qt::CaseInsensitive) != 0 &&
               v.first.compare(QLatin1String("VALORRATEADO"), Qt::CaseInsensitive) != 0))
            valores << v;
        FA.Grava(n, valores);
      }
    } else if (n == QLatin1String("TCTRCENTRADA")) {
      GravaCtrcEntrada(E);
    } else if (n == QLatin1String("TMOVPAGTO")) {
      GravaPagamento(E);
    } else if (n == QLatin1String("TMOVRELAC") || n == QLatin1String("TITMMOVRELAC") ||
               n == QLatin1String("TITMLOTEPRDRELAC")) {
      QList<QPair<QString, QString>> valores = E.Filhos;
      for (auto& v : valores)
        if ((v.first == QLatin1String("IDMOVORIGEM") || v.first == QLatin1String("IDMOVDESTINO")) &&
            v.second == QLatin1String("-1"))
          v.second = QString::number(FIdMov);
      FA.Grava(n, valores);
    }
  }

  // A freight bill the invoice received: a bill of the company, linked once.
  void GravaCtrcEntrada(const TArmElemento& E)
  {
    const QString texto = E.Valor(QStringLiteral("IDMOVCTRC")).trimmed();
    bool ok = false;
    const int ctrc = texto.toInt(&ok);
    if (!ok ||
        !FA.Valor(QStringLiteral("SELECT 1 FROM TCTRCMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {FColigada, ctrc}, 0)
             .toInt())
      throw EArmRecusa(QStringLiteral("O conhecimento de transporte \"%1\" não existe nesta coligada.").arg(texto));
    FA.Grava(QStringLiteral("TCTRCENTRADA"), {{QStringLiteral("CODCOLIGADA"), QString::number(FColigada)},
                                              {QStringLiteral("IDMOVNF"), QString::number(FIdMov)},
                                              {QStringLiteral("IDMOVCTRC"), texto}});
    FCtrcEscritos << ctrc;
  }

  // Every freight bill the request touched counts its linked invoices and the freight
  // apportioned to them again, as the processing of a movement does.
  void AtualizaRateioCtrc()
  {
    QSet<int> bills = FCtrcAntes + FCtrcEscritos;
    bills << FIdMov;
    for (int c : bills)
      FA.Executa(QStringLiteral("UPDATE TCTRCMOV SET QUANTIDADERATEADAS = (SELECT COUNT(*) FROM TCTRCENTRADA A WHERE "
                                "A.CODCOLIGADA = TCTRCMOV.CODCOLIGADA AND A.IDMOVCTRC = TCTRCMOV.IDMOV), VALORRATEADO "
                                "= (SELECT COALESCE(SUM(B.VALORFRETECTRC), 0) FROM TCTRCENTRADA A JOIN TMOV B ON "
                                "B.CODCOLIGADA = A.CODCOLIGADA AND B.IDMOV = A.IDMOVNF WHERE A.CODCOLIGADA = "
                                "TCTRCMOV.CODCOLIGADA AND A.IDMOVCTRC = TCTRCMOV.IDMOV) WHERE CODCOLIGADA = :1 AND "
                                "IDMOV = :2"),
                 {FColigada, c});
  }

  // A payment: its row of TPAGTO (the form's description is its DESCRICAO) and the link
  // row of the movement. A payment of another movement is never taken.
  void GravaPagamento(const TArmElemento& E)
  {
    const QString seqTexto = E.Valor(QStringLiteral("IDSEQPAGTO")).trimmed();
    bool ok = false;
    const int seq = seqTexto.toInt(&ok);
    if (!ok)
      throw EArmRecusa(QStringLiteral("Pagamento sem identificador válido: \"%1\".").arg(seqTexto));
    const QVariant dono =
        FA.Valor(QStringLiteral(
                     "SELECT MIN(IDMOV) FROM TMOVPAGTO WHERE CODCOLIGADA = :1 AND IDSEQPAGTO = :2 AND IDMOV <> :3"),
                 {FColigada, seq, FIdMov}, QVariant());
    if (!dono.isNull())
      throw EArmRecusa(QStringLiteral("O pagamento %1 pertence ao movimento %2.").arg(seq).arg(dono.toInt()));
    const QString col = QString::number(FColigada);
    QList<QPair<QString, QString>> pagto{{QStringLiteral("CODCOLIGADA"), col},
                                         {QStringLiteral("IDSEQPAGTO"), seqTexto}};
    if (E.Tem(QStringLiteral("DESCFORMAPAGTO")))
      pagto << qMakePair(QStringLiteral("DESCRICAO"), E.Valor(QStringLiteral("DESCFORMAPAGTO")));
    for (const auto& f : E.Filhos)
      if (f.first.compare(QLatin1String("IDMOV"), Qt::CaseInsensitive) != 0)
        pagto << f;
    FA.Grava(QStringLiteral("TPAGTO"), pagto);
    QList<QPair<QString, QString>> elo{{QStringLiteral("CODCOLIGADA"), col},
                                       {QStringLiteral("IDMOV"), QString::number(FIdMov)},
                                       {QStringLiteral("IDSEQPAGTO"), seqTexto}};
    elo << E.Filhos;
    FA.Grava(QStringLiteral("TMOVPAGTO"), elo);
    FPagamentos << seq;
  }

  TArmazem& FA;
  const QList<TArmElemento>& FElementos;
  // the payments the request carries
  QSet<int> FPagamentos;
  // the freight bills linked to the invoice before the request, and those it links
  QSet<int> FCtrcAntes;
  QSet<int> FCtrcEscritos;
  QString FCodUsuario;
  int FColigada = 0;
  int FIdMov = 0;
  bool FNovo = false;
};

}  // namespace

QString ArquivoRetornoMovimento(const QString& CodUsuario)
{
  // in the installation's temporary folder; the process's id keeps two sessions of one
  // user apart
  return QDir(QxTempDir())
      .filePath(QStringLiteral("RetornoWsIncMov_%1_%2.xml").arg(CodUsuario).arg(QCoreApplication::applicationPid()));
}

QString ArmazenaMovimento(const QString& Requisicao, const QString& CodUsuario)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const bool propria = !db->InTransaction();
  // inside a caller's transaction the store undoes its own rows on a refusal
  bool marca = false;
  const auto desfaz = [&] {
    if (propria && db->InTransaction())
      db->Rollback();
    else if (marca && db->InTransaction()) {
      db->Execute(QStringLiteral("ROLLBACK TO SAVEPOINT QXARMAZENAMOV"), {});
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXARMAZENAMOV"), {});
    }
  };
  try {
    const QList<TArmElemento> elementos = ArmLeRequisicao(Requisicao);
    if (propria)
      db->StartTransaction();
    else {
      db->Execute(QStringLiteral("SAVEPOINT QXARMAZENAMOV"), {});
      marca = true;
    }
    int idMov = 0;
    {
      TArmazem armazem(db);
      TArmMovimento mov(armazem, elementos, CodUsuario);
      idMov = mov.Armazena();
    }
    if (propria)
      db->Commit();
    else
      db->Execute(QStringLiteral("RELEASE SAVEPOINT QXARMAZENAMOV"), {});
    return QString::number(idMov);
  } catch (const Exception& e) {
    desfaz();
    return QStringLiteral("Movimento não gravado: ") + e.Message();
  } catch (...) {
    // nothing of a store that failed in any other way is left written either
    desfaz();
    throw;
  }
}

void RegistraArmazenamentoMovimento()
{
  for (const char* forma : {"Trivax.Ws.frmMovEC", "Trivax.Ws.frmMovRef"})
    RegisterHostedHandler(QStringLiteral("Trivax.Ws"), QString::fromLatin1(forma), [](const THostedCall& C) {
      WriteHostedResult(ArquivoRetornoMovimento(C.CodUsuario), ArmazenaMovimento(C.Params, C.CodUsuario));
      return QVariant();
    });
}
