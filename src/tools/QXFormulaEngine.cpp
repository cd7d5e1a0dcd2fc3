#include "QXFormula.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "QXSRound.h"
#include "db/TDatabase.h"
#include "ui/Dialogs.h"
#include <QtCore/QObject>
#include <QtCore/QtAlgorithms>
#include <cstring>
#include <optional>
#include <utility>

TQXFormula* FormulaCorrente = nullptr;
TFormulaTrace FormulaTraceHook;

namespace {

// The entries of the runs: the first Profundidade are the runs in progress (the top is
// the last), the rest are kept for the next runs.
struct TPilhaInstancias {
  std::vector<std::unique_ptr<rinstancia>> Entradas;
  // per entry, its instance when the base class made it: kept for the next run
  std::vector<const TInstanceFormula*> Base;
  int Profundidade = 0;
};

// constant-initialised: no guard on each use
TPilhaInstancias GPilha;

inline TPilhaInstancias& Pilha() { return GPilha; }

bool ClasseBase(const TInstanceClass& Classe)
{
  using TNova = std::unique_ptr<TInstanceFormula> (*)(int);
  const TNova* f = Classe.target<TNova>();
  return f && *f == &NewInstanceFormula;
}

// Zeroes N bytes from D: up to 16 without a call, by two stores that may overlap.
inline void ZeraDados(char* D, qsizetype N)
{
  static constexpr char zeros[8] = {};
  if (N >= 8 && N <= 16) {
    std::memcpy(D, zeros, 8);
    std::memcpy(D + N - 8, zeros, 8);
  } else {
    std::memset(D, 0, size_t(N));
  }
}

// The tables once made: a run reads them without the guard of their first use.
TTabelasFormula* GTabelas = nullptr;

TTabelasFormula& TabelasModulo()
{
  static TTabelasFormula tabelas = [] {
    TTabelasFormula t;
    t.Variaveis.push_back({});
    t.Funcoes.push_back({});
    return t;
  }();
  GTabelas = &tabelas;
  return tabelas;
}

// Bumped whenever the tables are made again: code compiled against older ones is dropped.
quint64 GGeracaoTabelas = 0;

// The most texts an engine keeps compiled across its cache clearings.
constexpr size_t kMaxCompiladas = 256;

QString ChaveCache(const QString& Nome) { return Nome.trimmed().toUpper(); }

// Two codes of plain ASCII that differ at most by the case of their letters.
bool MesmoCodigoAscii(const QString& A, const QString& B)
{
  if (A.size() != B.size())
    return false;
  for (qsizetype i = 0; i < A.size(); ++i) {
    const char16_t x = A[i].unicode(), y = B[i].unicode();
    if (x >= 0x80 || y >= 0x80)
      return false;
    const auto maiuscula = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c; };
    if (maiuscula(x) != maiuscula(y))
      return false;
  }
  return true;
}

bool TemSufixoTipo(const QString& Codigo)
{
  if (Codigo.size() <= 2 || Codigo[Codigo.size() - 2] != u'_')
    return false;
  const QChar c = Codigo.back().toUpper();
  return c == u'D' || c == u'N' || c == u'S' || c == u'V';
}

QString ErroSintaxe(int Codigo)
{
  return QStringLiteral("Não foi possível compilar a fórmula!\r\rErro de sintaxe: %1").arg(MensagemErroSintaxe(Codigo));
}

// A named value of ATRIBUI.
class TItemValor : public QObject {
public:
  TValorFormula Valor;
};

}  // namespace

TInstanceFormula::TInstanceFormula(int DataSize) : Data(qMax(DataSize, 0), '\0') {}

std::unique_ptr<TInstanceFormula> NewInstanceFormula(int DataSize)
{
  return std::make_unique<TInstanceFormula>(DataSize);
}

rinstancia* InstanciaCorrente()
{
  const TPilhaInstancias& p = Pilha();
  return p.Profundidade == 0 ? nullptr : p.Entradas[size_t(p.Profundidade - 1)].get();
}

int ProfundidadeInstancias() { return Pilha().Profundidade; }

void TCache::Add(const QString& Nome, QObject* Objeto)
{
  FNomes.append(ChaveCache(Nome));
  FObjetos.append(Objeto);
}

QObject* TCache::Find(const QString& Nome) const
{
  const qsizetype i = FNomes.indexOf(ChaveCache(Nome));
  return i < 0 ? nullptr : FObjetos[i];
}

void TCache::Clear()
{
  const QList<QObject*> objetos = std::exchange(FObjetos, {});
  FNomes.clear();
  qDeleteAll(objetos);
}

TQXFormula::TQXFormula(TInstanceClass InstanceClass_, int ContextCount_, int InstanceDataSize_, int HostDataSize_,
                       const QString& DatabaseName_, const QString& Application_, int Company_)
    : DatabaseName(DatabaseName_), HostDataSize(HostDataSize_), InstanceDataSize(InstanceDataSize_),
      ContextCount(ContextCount_), Company(Company_), Application(Application_),
      InstanceClass(InstanceClass_ ? std::move(InstanceClass_) : TInstanceClass(NewInstanceFormula)),
      HostData(qMax(HostDataSize_, 0), '\0')
{
  // Constructors do not dispatch to a subclass: hosts open their context in their own.
  OpenContext();
  HostValue.Tipo = tvfNenhum;
  FClasseBase = ClasseBase(InstanceClass);
  FormulaTraceHook = nullptr;
  TabelasModulo() = MontaTabelasFormula(FuncoesFormula());
  ++GGeracaoTabelas;
}

TQXFormula::~TQXFormula()
{
  FreeContext();
  ClearCaches();
  if (FormulaCorrente == this)
    FormulaCorrente = nullptr;
}

const TTabelasFormula& TQXFormula::Tabelas() { return TabelasModulo(); }

namespace {

const QString& SqlTextoFormula()
{
  static const QString sql =
      QStringLiteral("SELECT CODIGO, TEXTO FROM GFORMULA WHERE CODCOLIGADA = :1 AND APLICACAO = :2 AND CODIGO = :3");
  return sql;
}

}  // namespace

QVariantList TQXFormula::ChaveTextoFormula(const QString& Code) const
{
  return {CurrentCodColigada(), Application, Code.trimmed().toUpper()};
}

void TQXFormula::GuardaTextoFormula(const QString& Code, const QList<QVariantList>& Linhas) const
{
  GuardaLinhasDaOperacao(SqlTextoFormula(), ChaveTextoFormula(Code), Linhas);
}

const TItemFormula* TQXFormula::BuscaFormula(const QString& Code)
{
  if (FUltimoItem && Code == FUltimoCodigo)
    return FUltimoItem;
  const QString codigo = Code.trimmed();
  const QString chave = ChaveCache(codigo);
  if (auto it = FFormulaCache.find(chave); it != FFormulaCache.end()) {
    FUltimoCodigo = Code;
    FUltimoItem = it->second.get();
    return FUltimoItem;
  }

  auto le = [this](const QString& Codigo, QString& Texto) {
    // codes compare without regard to case, as on SQL Server; the text read bare
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    const TSqlValue coligada{CurrentCodColigada(), ftInteger};
    const TSqlValue aplicacao{Application, ftString};
    const TSqlValue maiusculo{Codigo.toUpper(), ftString};
    // within an operation the stored texts are read once for it
    const auto leLinhas = [&](const QString& Operacao, const QString& Cursor) {
      if (TLeiturasOperacao::Ativa())
        return LinhasDaOperacao(Operacao, {coligada.Value, aplicacao.Value, maiusculo.Value}, db);
      QList<QVariantList> r;
      const auto c = db->OpenCursor(Cursor, {coligada, aplicacao, maiusculo});
      c->Fetch(1, r);
      return r;
    };
    // by the key first: the row the column's comparison finds is taken when its code is the
    // one asked for but for the case of plain letters
    QList<QVariantList> linhas =
        leLinhas(SqlTextoFormula(),
                 QStringLiteral(
                     "SELECT CODIGO, TEXTO FROM GFORMULA WHERE CODCOLIGADA = ? AND APLICACAO = ? AND CODIGO = ?"));
    if (!linhas.isEmpty() && MesmoCodigoAscii(linhas.first().value(0).toString(), Codigo)) {
      Texto = linhas.first().value(1).toString();
      return true;
    }
    linhas = leLinhas(QStringLiteral("SELECT CODIGO, TEXTO FROM GFORMULA WHERE CODCOLIGADA = :1 AND APLICACAO = :2 "
                                     "AND UPPER(CODIGO) = :3"),
                      QStringLiteral("SELECT CODIGO, TEXTO FROM GFORMULA WHERE CODCOLIGADA = ? AND APLICACAO = ? "
                                     "AND UPPER(CODIGO) = ?"));
    if (linhas.isEmpty())
      return false;
    Texto = linhas.first().value(1).toString();
    return true;
  };
  QString texto;
  QString procurado = codigo;
  bool achou = le(codigo, texto);
  if (!achou && TemSufixoTipo(codigo)) {
    procurado.chop(2);
    achou = le(procurado, texto);
  }
  if (!achou)
    throw EQXFormula(QStringLiteral("Fórmula %1 não encontrada!").arg(procurado));

  // a text compiled before against the same tables is not compiled again
  if (FGeracaoCompiladas != GGeracaoTabelas) {
    FCompiladas.clear();
    FGeracaoCompiladas = GGeracaoTabelas;
  }
  std::shared_ptr<TItemFormula> item;
  if (auto it = FCompiladas.find(texto); it != FCompiladas.end()) {
    item = it->second;
  } else {
    item = std::make_shared<TItemFormula>();
    item->Texto = texto;
    const int erro = Compile(item->Texto, item->Codigo);
    if (erro != 0)
      throw EQXFormula(ErroSintaxe(erro));
    item->Passos = DecodificaFormula(item->Codigo);
    if (FCompiladas.size() >= kMaxCompiladas)
      FCompiladas.clear();
    FCompiladas.emplace(item->Texto, item);
  }
  FFormulaCache[chave] = item;
  FUltimoCodigo = Code;
  FUltimoItem = item.get();
  return item.get();
}

int TQXFormula::Compile(const QString& Text, TCodigoFormula& Code)
{
  const TTabelasFormula& t = TabelasModulo();
  const int erro = CompilaFormula(Text, Code, t.Variaveis.data(), t.Funcoes.data());
  if (erro == 0) {
    ErrorLine = ErrorColumn = ErrorLength = ErrorPosition = 0;
  } else {
    const TLocalErroFormula local = LocalErroFormula(Code);
    ErrorPosition = local.Posicao - 1;
    ErrorLine = local.Linha;
    ErrorColumn = local.PosicaoNaLinha - 1;
    ErrorLength = local.Coluna - ErrorColumn - 1;
  }
  return erro;
}

void TQXFormula::ExecuteFormula(TValorFormula& Result, const TContextoFormula& Context)
{
  // a cache cleared inside the run keeps its formulas until the outermost run ends
  const TItemFormula* item = GetFormula(FormulaCode);
  Run(item->Texto, item->Codigo, Context, Result);
}

void TQXFormula::ExecuteText(const QString& Text, const TContextoFormula& Context, TValorFormula& Result)
{
  auto codigo = std::make_unique<TCodigoFormula>();
  const int erro = Compile(Text, *codigo);
  if (erro != 0)
    throw EQXFormula(ErroSintaxe(erro));
  Run(Text, *codigo, Context, Result);
}

void TQXFormula::Run(const QString& Text, const TCodigoFormula& Code, const TContextoFormula& Context,
                     TValorFormula& Result)
{
  ++RunDepth;
  std::optional<QString> pendente;  // the failure raised once the run has ended
  TPilhaInstancias& pilha = Pilha();
  rinstancia* entrada = nullptr;
  // the instance of this run is the one its level keeps (a run deeper in keeps its own)
  const TInstanceFormula* instanciaNivel = nullptr;
  // runs are nested: the entry of this run is the top
  auto termina = [&]() __attribute__((always_inline))
  {
    if (entrada) {
      --pilha.Profundidade;
      if (pilha.Profundidade == 0)
        ReportDataSet = nullptr;
      if (TInstanceFormula* i = entrada->Instancia.get()) {
        // the base instance is only its zeroed data: it serves the next run of an engine
        // whose instance class is the base one
        if (i == instanciaNivel) {
          i->TInstanceFormula::Finalize();
        } else {
          i->Finalize();
          entrada->Instancia.reset();
        }
      }
      entrada->ReportDataSet = nullptr;
      entrada = nullptr;
    }
    if (--RunDepth == 0) {
      if (ValueCache.Count())
        ValueCache.Clear();
      if (QueryCache.Count())
        QueryCache.Clear();
      if (SentenceCache.Count())
        SentenceCache.Clear();
      if (!FRetidas.empty())
        FRetidas.clear();
    }
  };
  try {
    if (size_t(pilha.Profundidade) == pilha.Entradas.size()) {
      pilha.Entradas.push_back(std::make_unique<rinstancia>());
      pilha.Base.push_back(nullptr);
    }
    const size_t nivel = size_t(pilha.Profundidade);
    rinstancia* e = pilha.Entradas[nivel].get();
    // the same characters: the entry keeps them
    if (e->Formula.data_ptr().data() != FormulaCode.data_ptr().data() || e->Formula.size() != FormulaCode.size())
      e->Formula = FormulaCode;
    const bool classeBase = FClasseBase;
    TInstanceFormula* instancia = e->Instancia.get();
    const TInstanceFormula* base = pilha.Base[nivel];
    if (classeBase && instancia && instancia == base && instancia->DataSize() == qMax(InstanceDataSize, 0)) {
      if (!instancia->Data.isEmpty())
        ZeraDados(instancia->Data.data(), instancia->Data.size());
    } else {
      e->Instancia = InstanceClass(InstanceDataSize);
      instancia = e->Instancia.get();
      base = classeBase ? instancia : nullptr;
      pilha.Base[nivel] = base;
    }
    const bool instanciaBase = instancia == base;
    if (instanciaBase)
      instancia->TInstanceFormula::Initialize();
    else
      instancia->Initialize();
    e->HostValue = HostValue;
    e->ReportDataSet = ReportDataSet;
    instanciaNivel = base;
    entrada = e;
    ++pilha.Profundidade;

    SetContext(Context);
    if (TInstanceFormula* i = entrada->Instancia.get(); i == base)
      i->TInstanceFormula::Capture(Context, this);
    else
      i->Capture(Context, this);
    RunCompany = Company;
    if (!Text.isSharedWith(FTextoParmQry)) {
      FTextoParmQry = Text;
      FUsaParmQry = Text.toUpper().contains(QLatin1String("PARMQRY"));
    }
    UsesParmQry = FUsaParmQry;

    const TTabelasFormula& t = GTabelas ? *GTabelas : TabelasModulo();
    TValorFormula valor;
    // the code of a stored formula held compiled runs its decoded steps
    const TPassosFormula* passos =
        FUltimoItem && &Code == &FUltimoItem->Codigo && !FormulaTraceHook ? FUltimoItem->Passos.get() : nullptr;
    const int erro = passos ? ExecutaPassosFormula(Code, *passos, t.Variaveis.data(), valor, t.Funcoes.data())
                            : ExecutaCodigoFormula(Code, t.Variaveis.data(), FormulaTraceHook, valor, t.Funcoes.data());
    if (erro != 0) {
      pendente = QStringLiteral("Erro %1 na execução da fórmula %2: %3")
                     .arg(erro)
                     .arg(entrada->Formula, MensagemErroExecucao(erro));
      Result = ValorNumero(0);
    } else if (valor.Tipo != tvfNumero) {
      // texts may live in the compiled form's pool: keep a copy of our own
      const QString texto = valor.Tipo == tvfData ? FormataDataPacked(valor.Data) : TextoDoValor(valor);
      if (RaiseOnTextResult) {
        ShowMessage(texto);
        pendente = texto.contains(QLatin1String("%s"))
                       ? QString(texto).replace(texto.indexOf(QLatin1String("%s")), 2, entrada->Formula)
                       : texto;
        Result = ValorNumero(0);
      } else if (valor.Tipo == tvfTexto) {
        Result = ValorTexto(NewString(texto));
      } else {
        Result = valor;
      }
    } else {
      double v = valor.Numero;
      if (v < 0 && !AllowNegative)
        v = 0;
      if (RoundingMode == 1)
        v = ArredondaDouble(v, Decimals);
      else if (RoundingMode == 2)
        v = TruncaDouble(v, Decimals);
      Result = ValorNumero(v);
    }
  } catch (...) {
    termina();
    throw;
  }
  termina();
  if (pendente && !pendente->isEmpty())
    throw EQXFormula(*pendente);
}

void TQXFormula::ClearCaches()
{
  FTempStrings.clear();
  FResultStrings.clear();
  if (RunDepth > 0)
    for (auto& f : FFormulaCache)
      FRetidas.push_back(std::move(f.second));
  FFormulaCache.clear();
  FUltimoCodigo.clear();
  FUltimoItem = nullptr;
  ValueCache.Clear();
  QueryCache.Clear();
  SentenceCache.Clear();
}

void TQXFormula::Reset()
{
  ClearCaches();
  CloseContext();
  FormulaCode.clear();
}

const quint8* TQXFormula::NewString(const QString& Text)
{
  FTempStrings.append(TextoPrefixado(Text));
  return reinterpret_cast<const quint8*>(FTempStrings.back().constData());
}

const quint8* TQXFormula::NewResultString(const QString& Text)
{
  FResultStrings.append(TextoPrefixado(Text));
  return reinterpret_cast<const quint8*>(FResultStrings.back().constData());
}

TQXSQuery* TQXFormula::GetQuery(const QString& Name) const { return static_cast<TQXSQuery*>(QueryCache.Find(Name)); }

TQXSQuery* TQXFormula::PrepareQuery(const QString& Name)
{
  if (TQXSQuery* q = GetQuery(Name)) {
    q->Close();
    return q;
  }
  auto* q = new TQXSQuery();
  q->DatabaseName = DatabaseName;
  QueryCache.Add(Name, q);
  return q;
}

void TQXFormula::SetValue(const QString& Name, const TValorFormula& Value)
{
  auto* item = new TItemValor();
  item->Valor = Value;
  if (Value.Tipo == tvfTexto)
    item->Valor.Texto = NewResultString(TextoDoValor(Value));
  // replaces the previous value of the name
  TCache& c = ValueCache;
  if (QObject* antigo = c.Find(Name)) {
    static_cast<TItemValor*>(antigo)->Valor = item->Valor;
    delete item;
    return;
  }
  c.Add(Name, item);
}

const TValorFormula* TQXFormula::GetValue(const QString& Name) const
{
  QObject* o = ValueCache.Find(Name);
  return o ? &static_cast<TItemValor*>(o)->Valor : nullptr;
}
