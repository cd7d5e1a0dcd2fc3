#include "PEuLancamento.h"
#include "QXSLeituras.h"
#include "FiltroUsuario.h"
#include "PEDadosApp.h"
#include "PEuCalc.h"
#include "PEuCodBarras.h"
#include "PEuConsisteCliFor.h"
#include "PEuFormatos.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuDatas.h"
#include "PEuRelacoes.h"
#include "PEuRetencao.h"
#include "PEuServLan.h"
#include "QXSAutoInc.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/DbValues.h"
#include "db/StoredForm.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QVarLengthArray>
#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

using DbConvert::DateTimeToStr;
using DbConvert::SerialToDateTime;

namespace {

TField* Campo(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }

// Midnight of the session's working date, in local time: made once for each date, not again
// for every entry.
QDateTime MeiaNoiteDataBase()
{
  struct TFeita {
    bool Feita = false;
    QDate Data;
    QDateTime MeiaNoite;
  };
  thread_local TFeita feita;
  const QDate data = PEDadosApp()->GetDataBase();
  if (!feita.Feita || feita.Data != data)
    feita = {true, data, QDateTime(data, QTime(0, 0))};
  return feita.MeiaNoite;
}

// Writes a value to the column when the dataset has it.
// Values stored straight into the record when nothing watches their fields.
void Atribui(TDataSet::TUnwatchedValues& V, const char* Nome, const QVariant& Valor)
{
  if (TField* f = V.DataSet()->FindFieldLatin1(Nome))
    V.Set(f, Valor);
}

void Atribui(TDataSet* D, const char* Nome, const QVariant& Valor)
{
  if (TField* f = D->FindFieldLatin1(Nome))
    D->SetUnwatchedValue(f, Valor);
}

// Zero as the field keeps it (money as money).
const QVariant& ZeroDoCampo(const TField* F)
{
  static const QVariant inteiro(0), moeda = QVariant::fromValue(Currency());
  return F->DataType == ftBCD || F->DataType == ftCurrency ? moeda : inteiro;
}

// The zeros of a list of columns a new entry starts with: the fields of the columns the
// dataset has, each with its zero as the field converts it, found once for the dataset's
// fields and applied in the list's order.
class TZeros {
public:
  void Aplica(TDataSet::TUnwatchedValues& V, std::initializer_list<const char*> Nomes)
  {
    const TDataSet* d = V.DataSet();
    if (d != FDataSet || d->Fields()->Generation() != FGeracao || !MesmosNomes())
      Acha(d, Nomes);
    for (const TCampo& c : std::as_const(FCampos))
      V.SetConverted(c.Campo, ZeroDoCampo(c.Campo), c.Convertido);
  }

private:
  struct TCampo {
    TField* Campo;
    QString Nome;  // the field's name when found
    QVariant Convertido;
  };
  bool MesmosNomes() const
  {
    for (const TCampo& c : FCampos)
      if (c.Campo->FieldName.constData() != c.Nome.constData() || c.Campo->FieldName.size() != c.Nome.size())
        return false;
    return true;
  }
  void Acha(const TDataSet* D, std::initializer_list<const char*> Nomes)
  {
    FCampos.clear();
    for (const char* n : Nomes)
      if (TField* f = D->FindFieldLatin1(n))
        FCampos.append({f, f->FieldName, f->ConvertValue(ZeroDoCampo(f))});
    FDataSet = D;
    FGeracao = D->Fields()->Generation();
  }
  const TDataSet* FDataSet = nullptr;
  quint64 FGeracao = 0;
  QList<TCampo> FCampos;
};

QDate DataParametro(double Serial) { return Serial == 0 ? QDate() : SerialToDateTime(Serial).date(); }

const TPECXParametros* Param() { return ParametrosPecuno(); }

bool UsarTabOp(int N)
{
  const TPECXParametros* p = Param();
  const bool usa[] = {p->UsarTabOp1, p->UsarTabOp2, p->UsarTabOp3, p->UsarTabOp4, p->UsarTabOp5};
  return usa[N - 1];
}

int ObrigTabOp(int N)
{
  const TPECXParametros* p = Param();
  const int obrig[] = {p->ObrigTabOp1, p->ObrigTabOp2, p->ObrigTabOp3, p->ObrigTabOp4, p->ObrigTabOp5};
  return obrig[N - 1];
}

bool Vazio(TField* F)
{
  if (F->IsNull())
    return true;
  const bool texto =
      F->DataType == ftString || F->DataType == ftFixedChar || F->DataType == ftWideString || F->DataType == ftMemo;
  // a text or a whole number the record holds as such is told in place, without copying it
  if (const TDataSet* d = F->DataSet()) {
    const QVariant& guardado = d->FieldValueRef(F);
    const int tipo = guardado.typeId();
    if (texto && tipo == QMetaType::QString) {
      // a text longer than its column reads cut to its size
      const QString& t = *static_cast<const QString*>(guardado.constData());
      if (F->DataType == ftMemo || F->Size <= 0 || t.size() <= F->Size)
        return std::all_of(t.cbegin(), t.cend(), [](QChar C) { return C.isSpace(); });
    }
    const bool inteiro = F->DataType == ftInteger || F->DataType == ftSmallint || F->DataType == ftWord ||
                         F->DataType == ftLargeint || F->DataType == ftAutoInc;
    if (inteiro && (tipo == QMetaType::Int || tipo == QMetaType::LongLong))
      return false;
  }
  if (texto)
    return F->AsString().trimmed().isEmpty();
  // a whole number, or a valid date of a date column, always reads as some text: it is not
  // written out to be told so
  const QVariant v = F->Value();
  switch (v.typeId()) {
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::UInt:
  case QMetaType::ULongLong:
  case QMetaType::Short: return false;
  case QMetaType::QDateTime:
    if ((F->DataType == ftDateTime || F->DataType == ftDate || F->DataType == ftTime) && v.toDateTime().isValid())
      return false;
    break;
  default: break;
  }
  return F->AsString().trimmed().isEmpty();
}

const QString kNaoIncluido = QStringLiteral("Lançamento não pode ser incluído/alterado.");

}  // namespace

TLancamento::TLancamento(TDataSet* Lancamento) : FLan(Lancamento), FListaLan(Lancamento->Fields()) {}

TField* TLancamento::AchaCampoLanPorNome(const char* Nome) const
{
  const quint64 geracao = FListaLan->Generation();
  if (geracao == 0)
    return FLan->FindFieldLatin1(Nome);
  // the literal's slot or one of the next few; a slot of fields gone is taken again
  TCampoLan* livre = nullptr;
  size_t i = PosicaoCampoLan(Nome);
  for (int k = 0; k < 8; ++k, i = (i + 1) & (kCamposLan - 1)) {
    TCampoLan& c = FCamposLan[i];
    if (c.Literal == Nome) {
      if (c.Geracao == geracao && c.Campo->FieldName.constData() == c.Nome.constData() &&
          c.Campo->FieldName.size() == c.Nome.size())
        return c.Campo;
      livre = &c;
      break;
    }
    if (!livre && (!c.Literal || c.Geracao != geracao))
      livre = &c;
  }
  TField* f = FLan->FindFieldLatin1(Nome);
  // only a field of that very name is kept: another spelling is looked up each time
  if (f && livre && SameNameAsLatin1(f->FieldName, Nome))
    *livre = TCampoLan{Nome, geracao, f, f->FieldName};
  return f;
}

TField* TLancamento::CampoLanAusente(const char* Nome) const { return FLan->FieldByNameLatin1(Nome); }

TQXSQuery* AbreLeitura(std::shared_ptr<TQXSQuery>& Q, const QString& SQL, const QVariantList& Valores)
{
  if (!Q) {
    Q = std::make_shared<TQXSQuery>();
    Q->KeepDefaultFields = true;
  }
  Q->Close();
  PrepareSQLDataSetDB(nullptr, Q.get(), SQL, Valores);
  Q->Open();
  return Q.get();
}

TFechaLeitura::~TFechaLeitura()
{
  try {
    Q->Close();
  } catch (...) {
  }
}

bool TLanValorLiquidoCache::Busca(int IdLan, Currency& Valor) const
{
  const auto it = FValores.constFind(IdLan);
  if (it == FValores.cend())
    return false;
  Valor = *it;
  return true;
}

void TLancamento::DefineCamposNaoCopiados(const QStringList& Nomes)
{
  for (TField* f : *FLan->Fields())
    f->ReadOnly = false;
  CamposNaoCopiados = Nomes;
}

const QStringList& TLancamento::NomesNaoCopiadosLan()
{
  // the list is made once: every new entry and every copy names it
  static const QStringList nomes{"CODCOLIGADA",      "IDLAN",     "IDBAIXAPARCIAL",  "STATUSLAN",   "LIBAUTORIZADA",
                                 "STATUSEXPORTACAO", "IDXCX",     "NUMEROCHEQUE",    "DATACHEQUE",  "VALORCHEQUE",
                                 "STATUSEXTRATO",    "CODCOLXCX", "IDLANREPASSE",    "IDDEVOLUCAO", "IDADIANTAMENTO",
                                 "IDNOTACREDITO",    "IDIRRF",    "VALORNOTACREDITO"};
  return nomes;
}

void TLancamento::CamposNaoCopiadosLan() { DefineCamposNaoCopiados(NomesNaoCopiadosLan()); }

namespace {

// The document number a new entry takes from its identifier, when the parameters say so.
void NumeroDoIdentificador(TDataSet::TUnwatchedValues& Valores, int IdLan)
{
  const TPECXParametros* p = Param();
  if (!p->CopiaRefParaDoc)
    return;
  QString numero;
  CompletaZerosEsquerda(p->TamNumeroDoc, QString::number(IdLan), false, numero);
  Atribui(Valores, "NUMERODOCUMENTO", numero);
}

}  // namespace

TLancamento::TEntradasDefaults TLancamento::EntradasDefaults()
{
  const TPECXParametros* p = Param();
  TEntradasDefaults e;
  e.Coligada = PEDadosApp()->GetCodColigada();
  e.Base = MeiaNoiteDataBase();
  e.Moeda = PEDadosApp()->GetSimboloMoeda();
  e.Usuario = PEDadosApp()->GetCodUsuario();
  e.IntegracaoQXRatium = p->IntegracaoQXRatium;
  e.UsarContabilOuNao = p->UsarContabilOuNao;
  e.CopiaRefParaDoc = p->CopiaRefParaDoc;
  e.UsarDataPrevBx = p->UsarDataPrevBx;
  e.EntidadeBeneficente = p->EntidadeBeneficente;
  e.UsarFormulasParaValores = p->UsarFormulasParaValores;
  e.DefaultContabilLan = p->DefaultContabilLan;
  e.TamNumeroDoc = p->TamNumeroDoc;
  if (p->UsarFormulasParaValores) {
    e.Formulas[0] = p->DfFormulaJuros;
    e.Formulas[1] = p->DfFormulaDesconto;
    e.Formulas[2] = p->DfFormulaMulta;
    e.Formulas[3] = p->DfFormulaCapitalizacao;
  }
  return e;
}

bool MesmosParametrosPecuno(const TPECXParametros& A, const TPECXParametros& B)
{
#define QX_PE_IGUAL(Id, Nome, Tipo, Largura, Numero, Texto) \
  if (!(A.Nome == B.Nome))                                  \
    return false;
  QX_PARAMETROS_PECUNO(QX_PE_IGUAL)
#undef QX_PE_IGUAL
  return A.VisualizarLookupsTodosCCU == B.VisualizarLookupsTodosCCU;
}

void TLancamento::SetDefaultsDaExecucao(bool Valor)
{
  TDefaultsGuardados& g = FDefaults;
  g.Ligado = Valor;
  g.Guardando = false;
  g.Antes.clear();
  // a run takes the defaults an earlier one kept on the same connection and parameters
  if (Valor && g.Validos &&
      (g.Conexao != DefaultConnection() || !g.Parametros || !MesmosParametrosPecuno(*g.Parametros, *Param()))) {
    g = TDefaultsGuardados();
    g.Ligado = true;
  }
}

bool TLancamento::AplicaDefaultsGuardados()
{
  TDefaultsGuardados& g = FDefaults;
  // a cash session's account is read for each entry
  if (!g.Ligado || !g.Validos || Caixa()->IdSessao >= 0 || FLan->Fields()->Generation() != g.Geracao ||
      !(EntradasDefaults() == g.Entradas) || !FLan->StoreUnwatchedValues(g.Campos, g.Valores))
    return false;
  TDataSet::TUnwatchedValues valores(FLan);
  const int idLan = ProximoIdLan(g.Entradas.Coligada, QStringLiteral("IDLAN"));
  Atribui(valores, "IDLAN", idLan);
  NumeroDoIdentificador(valores, idLan);
  ++FDefaultsAplicados;
  return true;
}

void TLancamento::InicioDefaults()
{
  TDefaultsGuardados& g = FDefaults;
  g.Guardando = false;
  const QVariantList* linha = FLan->ActiveRecordValues();
  if (!g.Ligado || !linha || Caixa()->IdSessao >= 0)
    return;
  g.Validos = false;
  g.Guardando = true;
  g.Antes = *linha;
  g.Entradas = EntradasDefaults();
  g.Geracao = FLan->Fields()->Generation();
}

void TLancamento::GuardaDefaults()
{
  TDefaultsGuardados& g = FDefaults;
  if (!g.Guardando)
    return;
  g.Guardando = false;
  const QVariantList* linha = FLan->ActiveRecordValues();
  if (!linha || FLan->Fields()->Generation() != g.Geracao)
    return;
  // the columns the defaults changed, with the values they left
  g.Campos.clear();
  g.Valores.clear();
  for (TField* f : *FLan->Fields()) {
    const int s = f->ValueSlot();
    if (f->FieldKind != fkData || s < 0 || s >= linha->size())
      continue;
    const QVariant& depois = linha->at(s);
    const QVariant antes = s < g.Antes.size() ? g.Antes.at(s) : QVariant();
    if (depois.typeId() == antes.typeId() && depois == antes)
      continue;
    g.Campos << f;
    g.Valores << depois;
  }
  g.Antes.clear();
  g.Conexao = DefaultConnection();
  g.Parametros = std::make_shared<const TPECXParametros>(*Param());
  g.Validos = true;
}

void TLancamento::NovoLancamento()
{
  const TPECXParametros* p = Param();
  const int coligada = PEDadosApp()->GetCodColigada();
  const QDateTime base = MeiaNoiteDataBase();
  // the defaults go straight into the new record when nothing watches their fields
  TDataSet::TUnwatchedValues valores(FLan);
  thread_local TZeros zeros[5];
  Atribui(valores, "CODCOLIGADA", coligada);
  Atribui(valores, "SERIEDOCUMENTO", QStringLiteral("@@@"));
  Atribui(valores, "DATAEMISSAO", base);
  Atribui(valores, "DATAVENCIMENTO", base);
  zeros[0].Aplica(valores, {"NFOUDUP", "VALORORIGINAL", "VALORBAIXADO", "VALORJUROS", "VALORDESCONTO", "JUROSDIA",
                            "CAPMENSAL", "VALORCAP", "VALORMULTA", "MULTADIA", "STATUSLAN", "LIBAUTORIZADA",
                            "STATUSEXPORTACAO", "STATUSEXTRATO"});
  Atribui(valores, "CODMOEVALORORIGINAL", PEDadosApp()->GetSimboloMoeda());
  int tipoContabil = 0;
  if (p->IntegracaoQXRatium && p->UsarContabilOuNao)
    tipoContabil = p->DefaultContabilLan == 5 ? 0 : p->DefaultContabilLan;
  Atribui(valores, "TIPOCONTABILLAN", tipoContabil);
  zeros[1].Aplica(valores,
                  {"VALOROP1",          "VALOROP2",       "VALOROP3",     "VALOROP4",       "VALOROP5",
                   "VALOROP6",          "VALOROP7",       "VALOROP8",     "VALORCHEQUE",    "VRDEP",
                   "DESCONTOCOMERCIAL", "VALORAUXILIAR",  "VALORREPASSE", "VALORDEVOLUCAO", "VALORADIANTAMENTO",
                   "VALORNOTACREDITO",  "VALORSESTSENAT", "CNABSTATUS",   "REEMBOLSAVEL",   "NUMBLOQUEIOS"});
  const int idLan = ProximoIdLan(coligada, QStringLiteral("IDLAN"));
  Atribui(valores, "IDLAN", idLan);
  Atribui(valores, "CODCOLCFO", coligada);
  Atribui(valores, "CNABACEITE", 0);
  Atribui(valores, "BAIXAAUTORIZADA", 1);
  Atribui(valores, "ALTERACAOBLOQUEADA", 0);
  NumeroDoIdentificador(valores, idLan);
  zeros[2].Aplica(valores, {"TEMCHEQUEPARCIAL", "TIPOJUROSDIA", "CARENCIAJUROS"});
  if (p->UsarDataPrevBx)
    Atribui(valores, "DATAPREVBAIXA", base);
  zeros[3].Aplica(valores,
                  {"COTACAOINCLUSAO", "COTACAOBAIXA", "VALORIRRF", "CLASSIFICACAO", "VALORDEDUCAO", "VALORINSS"});
  Atribui(valores, "VALORBASEIRRF", 100);
  Atribui(valores, "PERCENTBASEINSS", p->EntidadeBeneficente ? 0 : 100);
  Atribui(valores, "PERCBASEINSSEMPREGADO", 100);
  zeros[4].Aplica(valores, {"INSSEMOUTRAEMPRESA", "OCAUTONOMO", "IMPOSTOEDITADO", "REUTILIZACAO"});
  Atribui(valores, "DATACRIACAO", base);
  Atribui(valores, "USUARIOCRIACAO", PEDadosApp()->GetCodUsuario());
  // the cash account of the open cash session, else none of the current company
  if (Caixa()->IdSessao >= 0) {
    const QVariantList chave{coligada, Caixa()->IdSessao};
    Atribui(valores, "CODCXA",
            ExecSQLValor(QStringLiteral("SELECT CODCXA FROM FSESSAOCAIXA (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA   "
                                        "AND IDSESSAO    = :IDSESSAO "),
                         chave, QVariant()));
    Atribui(valores, "CODCOLCXA",
            ExecSQLValor(QStringLiteral(
                             "SELECT CODCOLCXA FROM FSESSAOCAIXA (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA   "
                             "AND IDSESSAO    = :IDSESSAO "),
                         chave, QVariant()));
  } else
    Atribui(valores, "CODCOLCXA", coligada);
  if (p->UsarFormulasParaValores) {
    const QString formulas[] = {p->DfFormulaJuros, p->DfFormulaDesconto, p->DfFormulaMulta, p->DfFormulaCapitalizacao};
    const char* colunas[] = {"FORMULAJUROS", "FORMULADESCONTO", "FORMULAMULTA", "FORMULACAPITALIZACAO"};
    for (int i = 0; i < 4; ++i)
      if (TField* f = FLan->FindField(QString::fromLatin1(colunas[i])); f && f->CanModify())
        f->SetAsString(formulas[i]);
  }
}

namespace {

// Writes the column when the dataset has it and it accepts changes.
void AtribuiSeLivre(TDataSet* D, const char* Nome, const QVariant& Valor)
{
  if (TField* f = D->FindFieldLatin1(Nome); f && f->CanModify())
    f->SetValue(Valor);
}

void CompletaZeros(TDataSet* D, const char* Nome, int Tamanho)
{
  TField* f = D->FindFieldLatin1(Nome);
  if (Tamanho <= 0 || !f || f->IsNull() || f->ReadOnly)
    return;
  QString numero;
  CompletaZerosEsquerda(Tamanho, f->AsString(), false, numero);
  f->SetAsString(numero);
}

}  // namespace

namespace {

int LeiturasReferencia = 0;

const QString kPagamentoCliFor =
    QStringLiteral("SELECT IDPGTO FROM FCFODEF (NOLOCK) WHERE CODCOLIGADA=:1 AND CODCFO=:2 AND CODCOLCFO=:3");

QVariantList ChavePagamentoCliFor(TDataSet* Lan)
{
  return {PEDadosApp()->GetCodColigada(), Lan->FieldByNameLatin1("CODCFO")->Value(),
          Lan->FieldByNameLatin1("CODCOLCFO")->Value()};
}

}  // namespace

void TLancamento::GuardaPagamentoCliFor(int Coligada, int ColCfo, const QString& Cfo, const QVariantList& Linha)
{
  GuardaLinhaDaOperacao(kPagamentoCliFor, {Coligada, Cfo, ColCfo}, Linha);
}

void TLancamento::LeReferenciasGravacao()
{
  if (!TLeiturasOperacao::Ativa())
    return;
  // the keys as the reads take them; a cash company still empty is the current one's
  const int coligada = CampoLan("CODCOLIGADA")->AsInteger();
  const QString tdo = CampoLan("CODTDO")->AsString();
  const QVariant colCfo = CampoLan("CODCOLCFO")->Value();
  const QString cfo = CampoLan("CODCFO")->AsString();
  TField* colCxaCampo = CampoLan("CODCOLCXA");
  const int colCxa = colCxaCampo->IsNull() ? PEDadosApp()->GetCodColigada() : colCxaCampo->AsInteger();
  const QString cxa = CampoLan("CODCXA")->AsString();
  const QVariantList pagamento = ChavePagamentoCliFor(FLan);
  // each table after a marker column that tells a row found from one not found
  static const QString sql =
      QStringLiteral(
          "SELECT T.CODTDO AS T_ACHADO, %1, C.CODCFO AS C_ACHADO, %2, FCXA.CODCXA AS X_ACHADO, %3, "
          "D.CODCFO AS D_ACHADO, D.IDPGTO AS D_IDPGTO, C.OPTANTEPELOSIMPLES AS C_OPTANTEPELOSIMPLES "
          "FROM (SELECT 1 AS UM) U "
          "LEFT JOIN FTDO T ON T.CODCOLIGADA = :1 AND T.CODTDO = :2 "
          "LEFT JOIN FCFO C ON C.CODCOLIGADA = :3 AND C.CODCFO = :4 "
          "LEFT JOIN FCXA ON FCXA.CODCOLIGADA = :5 AND FCXA.CODCXA = :6 %4 "
          "LEFT JOIN FCFODEF D ON D.CODCOLIGADA = :7 AND D.CODCFO = :8 AND D.CODCOLCFO = :9")
          .arg(ColunasTipoDocumento(QStringLiteral("T")), ColunasCliFor(QStringLiteral("C")), ColunasContaCaixa(),
               JuncaoContaBancaria());
  TQXSQuery* q =
      AbreLeitura(FReferencias, sql,
                  {coligada, tdo, colCfo.toInt(), cfo, colCxa, cxa, pagamento.at(0), pagamento.at(1), pagamento.at(2)});
  const TFechaLeitura fecha{q};
  if (q->IsEmpty())
    return;
  // the Quantas columns after the next marker; none when the marker is null
  int coluna = 0;
  const auto parte = [&q, &coluna](int Quantas) { return ParteDaLeitura(q, coluna, Quantas); };
  static const int nTdo = int(ColunasTipoDocumento(QStringLiteral("T")).count(u',')) + 1;
  static const int nCfo = int(ColunasCliFor(QStringLiteral("C")).count(u',')) + 1;
  static const int nCxa = int(ColunasContaCaixa().count(u',')) + 1;
  GuardaTipoDocumento(coligada, tdo, parte(nTdo));
  GuardaCliFor(colCfo, cfo, parte(nCfo));
  GuardaContaCaixa(colCxa, cxa, parte(nCxa));
  GuardaLinhaDaOperacao(kPagamentoCliFor, pagamento, parte(1));
  // the party's tax kind, for the tax lines typed with the entry
  const int marcaCfo = nTdo + 1;
  TributosCliForDe = CampoLan("CODCOLCFO")->AsString() + QChar(1) + cfo;
  TributosCliFor.clear();
  if (!q->Fields(marcaCfo)->IsNull())
    TributosCliFor = {q->Fields(coluna)->Value(), q->Fields(marcaCfo + 2)->Value()};
}

void TLancamento::PreparaGravacao()
{
  const TPECXParametros* p = Param();
  TField* ipte = CampoLan("IPTE");
  TField* codBarra = CampoLan("CODIGOBARRA");
  if (!Vazio(ipte) && Vazio(codBarra))
    codBarra->SetAsString(CodBarrasDeLinhaDigitavel(ipte->AsString()));
  if (!Vazio(codBarra) && Vazio(ipte))
    ipte->SetAsString(LinhaDigitavelDeCodBarras(codBarra->AsString(), false));
  for (const char* c : {"NUMERODOCUMENTO", "NUMEROCONTABIL", "NUMCONTABILBX"})
    CompletaZeros(FLan, c, p->TamNumeroDoc);
  CompletaZeros(FLan, "SEGUNDONUMERO", p->TamSegundoNumero);
  Atribui(FLan, "USUARIO", PEDadosApp()->GetCodUsuario());
  Atribui(FLan, "DATAALTERACAO", MeiaNoiteDataBase());
  TQXSPlugin* plugins = QXSPlugin();
  const bool contabil = p->IntegracaoQXRatium ||
                        (plugins && plugins->Commands()->IsRegistered(QStringLiteral("TccConsisteContabilidade")));
  if (TField* f = AchaCampoLan("TIPOCONTABILLAN"); f && !contabil && !f->ReadOnly)
    f->SetValue(0);
  if (CampoLan("CODCOLCXA")->IsNull())
    CampoLan("CODCOLCXA")->SetValue(PEDadosApp()->GetCodColigada());
  PreencheDadosCobranca();
  ArredondaCamposValor(FLan, p->NumCasasDecimais);
  if (FLan->State() == dsInsert && CampoLan("IDPGTO")->IsNull()) {
    const int coligada = PEDadosApp()->GetCodColigada();
    const QVariant cfo = CampoLan("CODCFO")->Value(), colCfo = CampoLan("CODCOLCFO")->Value();
    const auto ler = [&] { return ValorDaOperacao(kPagamentoCliFor, {coligada, cfo, colCfo}, QVariant()); };
    // kept by its key only when the party's code and company are a text and a number, which the
    // operation's reads compare as they are
    const bool direta = cfo.typeId() == QMetaType::QString && colCfo.typeId() == QMetaType::Int &&
                        !qxdb::IsNullV(cfo) && !qxdb::IsNullV(colCfo);
    if (!direta)
      ++LeiturasReferencia;
    const QVariant idPgto =
        direta ? ReferenciaLida(FPagamentoLido, coligada, cfo.toString(), colCfo.toInt(), ler) : ler();
    if (!idPgto.isNull())
      CampoLan("IDPGTO")->SetValue(idPgto);
  }
  if (!p->UsarIRRF)
    Atribui(FLan, "CODRECEITA", QVariant());
  if (TField* f = AchaCampoLan("VALORSESTSENAT")) {
    const int categoria = CampoLan("CATEGORIAAUTONOMO")->AsInteger();
    const bool categoriaSest =
        categoria == 15 || categoria == 16 || categoria == 18 || categoria == 23 || categoria == 25;
    if (!p->GerarINSSAutomatico)
      f->SetValue(0);
    else if (!categoriaSest && f->AsCurrency() != Currency() && f->CanModify())
      f->SetValue(0);
  }
  const int oc = CampoLan("OCAUTONOMO")->AsInteger();
  if (oc < 5 || oc > 8)
    AtribuiSeLivre(FLan, "INSSEMOUTRAEMPRESA", 0);
}

void TLancamento::ComplementaInclusao(bool Copiando)
{
  const TPECXParametros* p = Param();
  const int pagRec = CampoLan("PAGREC")->AsInteger();
  TField* bloqueios = CampoLan("NUMBLOQUEIOS");
  if (((pagRec == 2 && p->InsLanBloqueado) || (pagRec == 1 && p->InsLanRecBloqueado)) &&
      CampoLan("VALORORIGINAL")->AsCurrency() >= Currency(p->ValMinimoBloqueio) && !Copiando && !Copia)
    bloqueios->SetValue(p->UsarBloqueio);
  if (bloqueios->AsInteger() > p->UsarBloqueio)
    bloqueios->SetValue(p->UsarBloqueio);
  for (const char* c : {"DATACONTABILIZ", "DATACONTABILIZBX"})
    if (TField* f = FLan->FindField(QString::fromLatin1(c));
        f && !f->IsNull() && DbConvert::DateTimeToSerial(f->AsDateTime()) == 0)
      f->Clear();
  if (p->IntegracaoQXRatium && CampoLan("TIPOCONTABILLAN")->AsInteger() == 1) {
    PreencheDadosContabeis(FLan);
    if (CampoLan("CODEVENTO")->IsNull())
      BuscaEventoContabil(4);
  }
}

void TLancamento::AtualizaUltimoMovimentoCliFor() { GravaUltimoMovimento(UltimoMovimento(FLan)); }

TLancamento::TUltimoMovimento TLancamento::UltimoMovimento(TDataSet* DataSet)
{
  Currency valor = Campo(DataSet, "VALORORIGINAL")->AsCurrency();
  if (Campo(DataSet, "PAGREC")->AsInteger() == 2)
    valor = -valor;
  return {Campo(DataSet, "CODCOLCFO")->Value(), Campo(DataSet, "CODCFO")->Value(),
          Campo(DataSet, "NUMERODOCUMENTO")->Value(), valor.ToDouble()};
}

void TLancamento::GravaUltimoMovimento(const TUltimoMovimento& Movimento)
{
  ExecSQLCommand(QStringLiteral("UPDATE FCFO SET DATAULTMOVIMENTO = :1, VALORULTIMOLAN = :2, ULTIMODOCUMENTO = :3 "
                                "WHERE CODCOLIGADA = :4 AND CODCFO = :5"),
                 {QDateTime(PEDadosApp()->GetDataBase(), QTime(0, 0)), Movimento.Valor, Movimento.Documento,
                  Movimento.CodColCfo, Movimento.CodCfo});
}

void TLancamento::PreencheComplemento(TDataSet* Complemento)
{
  Complemento->FieldByName(QStringLiteral("CODCOLIGADA"))->SetValue(PEDadosApp()->GetCodColigada());
  Complemento->FieldByName(QStringLiteral("IDLAN"))->SetValue(CampoLan("IDLAN")->Value());
}

namespace {
const QString kCondicaoDefaultsCompl =
    QStringLiteral("FROM GDEFCOMPL (NOLOCK) WHERE CODCOLIGADA = :%1 AND APLICACAO = 'F' AND TABDADOS = 'FLANCOMPL'");
const QString kDefaultsCompl = QStringLiteral("SELECT NOMECOLUNA, VALORDEFAULT ") + kCondicaoDefaultsCompl.arg(1);
}  // namespace

QString TLancamento::DefaultsComplementoExistem(int Marca)
{
  return QStringLiteral("CASE WHEN EXISTS (SELECT 1 %1) THEN 1 ELSE 0 END").arg(kCondicaoDefaultsCompl.arg(Marca));
}

void TLancamento::DefaultsComplementoLidos(int Coligada, bool Existem)
{
  // rows found are read as the complement asks them
  if (!Existem)
    GuardaLinhasDaOperacao(kDefaultsCompl, {Coligada}, {});
}

QList<QVariantList> TLancamento::DefaultsComplemento() const
{
  // the company's defaults are read once while an operation keeps its reads, else at each new
  // entry (two texts a row: read without a query object); those without a value are left out
  const QString& sql = kDefaultsCompl;
  const QVariantList valores{PEDadosApp()->GetCodColigada()};
  QList<QVariantList> padroes;
  if (TLeiturasOperacao::Ativa())
    padroes = LinhasDaOperacao(sql, valores);
  else
    padroes = SelectSQLRowsDB(nullptr, sql, valores, INT_MAX);
  padroes.removeIf([](const QVariantList& Linha) { return Linha.at(1).toString().isEmpty(); });
  return padroes;
}

bool TLancamento::AplicaDefaultsComplemento(TDataSet* Complemento)
{
  return AplicaDefaultsComplemento(Complemento, DefaultsComplemento());
}

bool TLancamento::AplicaDefaultsComplemento(TDataSet* Complemento, const QList<QVariantList>& Padroes)
{
  for (const QVariantList& linha : Padroes)
    if (TField* f = Complemento->FindField(linha.at(0).toString().trimmed()))
      f->SetAsString(linha.at(1).toString());
  return !Padroes.isEmpty();
}

void TLancamento::CalculaCampos()
{
  const bool baixado = CampoLan("STATUSLAN")->AsInteger() == 1;
  if (TField* f = FLan->FindField(QStringLiteral("ValorExibido")))
    f->SetValue(CampoLan(baixado ? "VALORBAIXADO" : "VALORORIGINAL")->Value());
  if (TField* f = FLan->FindField(QStringLiteral("MoedaExibida"))) {
    const int extrato = CampoLan("STATUSEXTRATO")->AsInteger();
    QString moeda = QStringLiteral("R$");
    if (extrato != 7 && extrato != 12) {
      if (!baixado)
        moeda = CampoLan("CODMOEVALORORIGINAL")->AsString();
      else if (Param()->UsarMultiplasMoedas)
        GetMoedaContaCaixa(CampoLan("CODCOLCXA")->AsInteger(), CampoLan("CODCXA")->AsString(), moeda);
    }
    f->SetAsString(moeda);
  }
  if (TField* f = FLan->FindField(QStringLiteral("DescTipoContabil"))) {
    static const char* const tipos[] = {"Não Contábil", "Contábil", "Baixa Contábil", "A Contabilizar"};
    const int tipo = CampoLan("TIPOCONTABILLAN")->AsInteger();
    if (!CampoLan("TIPOCONTABILLAN")->IsNull() && tipo >= 0 && tipo <= 3)
      f->SetAsString(QString::fromUtf8(tipos[tipo]));
  }
  // the net value is the financial system's; computed once per entry, then taken from the cache
  if (TField* f = FLan->FindField(QStringLiteral("ValorLiquido")); f && PEDadosApp()->GetCodSistema() == u"F") {
    const int idLan = CampoLan("IDLAN")->AsInteger();
    Currency valor;
    if (CacheValorLiquido.Busca(idLan, valor))
      f->SetAsCurrency(valor);
    else if (Param()->UsarValorLiquido) {
      valor = ValorLiquidoNaData(FLan, DataSets ? DataSets->TrbLan : nullptr, false);
      f->SetAsCurrency(valor);
      CacheValorLiquido.Grava(idLan, valor);
    }
  }
  if (TField* f = FLan->FindField(QStringLiteral("Classif"))) {
    static const QHash<int, const char*> textos{{6, "IRRF PJ"},
                                                {7, "IRRF PF"},
                                                {8, "Parcela adiant."},
                                                {11, "INSS (Empregado)"},
                                                {12, "INSS (Empregador)"},
                                                {13, "IRRF (QX Opilan)"},
                                                {14, "Tributo"},
                                                {15, "Gerado por acordo"},
                                                {16, "Gerado por empréstimo"},
                                                {17, "IOF a receber"},
                                                {18, "CSLL"},
                                                {19, "PIS"},
                                                {20, "COFINS"},
                                                {21, "Trib. Agrupados"},
                                                {22, "IOF a pagar"},
                                                {23, "Liquido de Rescisão (QX Opilan)"},
                                                {24, "Total da GRFC (QX Opilan)"},
                                                {25, "Base para geração de IR"},
                                                {26, "SEST/SENAT"},
                                                {30, "Base para geração de IR"}};
    if (const char* t = textos.value(CampoLan("CLASSIFICACAO")->AsInteger()))
      f->SetAsString(QString::fromUtf8(t));
  }
}

void TLancamento::DefineClassificacao(int Classificacao)
{
  TField* f = CampoLan("CLASSIFICACAO");
  const int atual = f->AsInteger();
  int valor = Classificacao;
  if ((atual == 5 && Classificacao == 9) || (atual == 9 && Classificacao == 5) ||
      (atual == 10 && (Classificacao == 5 || Classificacao == 9)))
    valor = 10;
  f->SetAsInteger(valor);
}

int TLancamento::LeiturasDeReferencia() { return LeiturasReferencia; }

template <class T, size_t N, class L>
const T& TLancamento::ReferenciaLida(TReferenciasLidas<T, N>& R, int Coligada, const QString& Codigo, int Outro, L Ler)
{
  const bool operacao = TLeiturasOperacao::Ativa();
  TDatabase* banco = nullptr;
  if (operacao) {
    ResolveDatabase(banco);
    const quint64 marca = TLeiturasOperacao::Marca();
    for (const TReferenciaLida<T>& r : R.Linhas)
      if (r.Marca == marca && r.Banco == banco && r.Coligada == Coligada && r.Outro == Outro && r.Codigo == Codigo)
        return r.Linha;
  }
  ++LeiturasReferencia;
  TReferenciaLida<T>& r = R.Linhas[R.Proxima];
  R.Proxima = (R.Proxima + 1) % N;
  r.Marca = 0;
  r.Linha = Ler();
  // kept only while the operation's rows stand as this read found them
  if (operacao) {
    r.Marca = TLeiturasOperacao::Marca();
    r.Banco = banco;
    r.Coligada = Coligada;
    r.Outro = Outro;
    r.Codigo = Codigo;
  }
  return r.Linha;
}

const TLinhaTipoDocumento& TLancamento::TipoDocumentoLido(int Coligada, const QString& CodTdo) const
{
  return ReferenciaLida(FTiposDocumentoLidos, Coligada, CodTdo, 0,
                        [&] { return LinhaTipoDocumento(Coligada, CodTdo); });
}

const QVariantList& TLancamento::ContaCaixaLida(int Coligada, const QString& CodCxa)
{
  return ReferenciaLida(FContaCaixaLida, Coligada, CodCxa, 0, [&] { return LinhaContaCaixa(Coligada, CodCxa); });
}

int TLancamento::TipoDocumento(const QString& CodTdo) const
{
  return TipoDocumentoLido(CampoLan("CODCOLIGADA")->AsInteger(), CodTdo).EDevolucao.toInt();
}

bool TLancamento::EhDevolucao() const { return TipoDocumento(CampoLan("CODTDO")->AsString()) == 1; }

void TLancamento::ConsisteClienteFornecedor(TDataSet* DataSet, bool SemLimite, Currency Valor)
{
  // the entry's own fields as found for it
  const auto Campo = [this, DataSet](const char* Nome) {
    return DataSet == FLan ? CampoLan(Nome) : DataSet->FieldByNameLatin1(Nome);
  };
  TConsisteCliFor c;
  c.PagRec = qint16(Campo("PAGREC")->AsInteger());
  c.ConsisteAtivo = true;
  c.ConsisteBloqueado = true;
  c.ConsisteLimiteCredito = false;
  c.ConsisteAtraso = false;
  const bool inserindo = DataSet->State() == dsInsert;
  c.ConsisteCadastroVencido = inserindo;
  const int tipo = TipoDocumento(Campo("CODTDO")->AsString());
  const int nfOuDup = Campo("NFOUDUP")->AsInteger();
  const bool acordo = Campo("CLASSIFICACAO")->AsInteger() == 15;
  if (tipo != 1 && tipo != 3 && tipo != 4 && (tipo != 2 || Param()->ConsisteLimCredAdiantamento)) {
    if (nfOuDup != 2 && nfOuDup != 3) {
      c.CodMoeda = Campo("CODMOEVALORORIGINAL")->AsString();
      if (inserindo && !SemLimite) {
        c.ConsisteLimiteCredito = !acordo;
        c.Valor = Valor;
      } else if (DataSet->State() == dsEdit && Campo("VALORORIGINAL")->AsCurrency() != ValorOriginalCarregado) {
        c.ConsisteLimiteCredito = true;
        c.Valor = Valor - ValorOriginalCarregado;
      }
    }
    c.ConsisteAtraso = inserindo && nfOuDup != 2 && nfOuDup != 3 && !acordo && !SemLimite;
  }
  c.Consiste(Campo("CODCOLCFO")->AsInteger(), Campo("CODCFO")->AsString());
}

void TLancamento::ConsisteLancamento()
{
  ConsisteValores();
  ConsisteDominios();
  ConsisteObrigatorios();
  if (FiltraNaExecucao(0, QStringLiteral("FLAN")))
    ValidaFiltroUsuario(QStringLiteral("FLAN"), FLan);
  ConsisteTipoDocumento();
  ConsisteCliFor();
  const bool exigeRetencao = ExigeRetencaoCliFor(FLan, nullptr, false);
  const bool geraINSS = DeveGerarINSS();
  ConsisteIRRF(exigeRetencao);
  ConsisteCIAutonomo(geraINSS);
  const QString numero = CampoLan("NUMERODOCUMENTO")->AsString();
  if (numero.length() > Param()->TamNumeroDoc)
    throw Exception(QStringLiteral("Número do documento maior que a máscara parametrizada no QX Pecuno."));
  ConsisteClassificacao(exigeRetencao, geraINSS);
  // a registry code left null has nothing to check
  static const QString tabelas[] = {QStringLiteral("GCCUSTO"), QStringLiteral("FTB1"), QStringLiteral("FTB2"),
                                    QStringLiteral("FTB3"),    QStringLiteral("FTB4"), QStringLiteral("FTB5")};
  static const QString codigos[] = {QStringLiteral("CODCCUSTO"), QStringLiteral("CODTB1PCN"),
                                    QStringLiteral("CODTB2PCN"), QStringLiteral("CODTB3PCN"),
                                    QStringLiteral("CODTB4PCN"), QStringLiteral("CODTB5PCN")};
  static const char* const colunas[] = {"CODCCUSTO", "CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN"};
  for (int n = 0; n < 6; ++n)
    if (!CampoLan(colunas[n])->IsNull())
      ConsisteTabelaPermiteLanc(FLan, tabelas[n], codigos[n]);
  ConsisteDatas();
  ConsisteContaCaixa();
  ConsisteDataBaixa();
}

void TLancamento::ConsisteValores()
{
  if (CampoLan("STATUSLAN")->AsInteger() == 2)
    return;
  const TPECXParametros* p = Param();
  const Currency valorLan = ValorMoeda(CampoLan("VALORORIGINAL"));
  const int tipoContabil = CampoLan("TIPOCONTABILLAN")->AsInteger();
  if (valorLan == Currency()) {
    if (tipoContabil == 1)
      throw Exception(QStringLiteral("Lançamentos Contábeis não podem ter valor original igual a zero."));
    if ((tipoContabil == 0 && !p->PermiteLctoZerado) || (tipoContabil == 2 && !p->PermiteLctoZeradoBxCont) ||
        (tipoContabil == 3 && !p->PermiteLctoZeradoACont))
      throw Exception(QStringLiteral("Não é permitido lançamento com valor original igual a zero."));
  }
  if (valorLan < Currency())
    throw Exception(QStringLiteral("O valor original deve ser maior que zero."));
  if (CampoLan("CARENCIAJUROS")->AsInteger() < 0)
    throw Exception(QStringLiteral("A carência de juros deve ser positiva."));
  bool negativo = false;
  for (const char* c : {"VALORCAP", "VALORJUROS", "VALORDESCONTO", "JUROSDIA", "CAPMENSAL"})
    negativo = negativo || ValorMoeda(CampoLan(c)) < Currency();
  if (CampoLan("CODAPLICACAO")->AsString() != QLatin1String("X"))
    for (const char* c :
         {"VALOROP1", "VALOROP2", "VALOROP3", "VALOROP4", "VALOROP5", "VALOROP6", "VALOROP7", "VALOROP8"})
      negativo = negativo || ValorMoeda(CampoLan(c)) < Currency();
  if (negativo)
    throw Exception(QStringLiteral("Nenhum valor pode ser negativo."));
}

namespace {

int ValoresLidosDominios = 0;

}  // namespace

int ValoresLidosNosDominios() { return ValoresLidosDominios; }

void TLancamento::ConsisteDominios()
{
  struct Dominio {
    const char* coluna;
    QStringList valores;
  };
  // the fixed domains are made once; the two of the company are checked after them
  static const Dominio dominios[] = {
      {"LIBAUTORIZADA", {QStringLiteral("0"), QStringLiteral("1")}},
      {"CANCELADOFAT", {QStringLiteral("0"), QStringLiteral("1")}},
      {"FATURADOFAT", {QStringLiteral("0"), QStringLiteral("1")}},
      {"TEMCHEQUEPARCIAL", {QStringLiteral("0"), QStringLiteral("1")}},
      {"TIPOJUROSDIA", {QStringLiteral("0"), QStringLiteral("1")}},
      {"REEMBOLSAVEL", {QStringLiteral("0"), QStringLiteral("1")}},
      {"BAIXAAUTORIZADA", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}},
      {"NFOUDUP", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
      {"STATUSLAN", {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
      {"PAGREC", {QStringLiteral("1"), QStringLiteral("2")}},
      {"TIPOCONTABILLAN",
       {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}},
      {"CNABSTATUS",
       {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}},
      {"STATUSEXPORTACAO",
       {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
        QStringLiteral("5")}},
      {"TIPOSAC", {QStringLiteral("A"), QStringLiteral("R"), QStringLiteral("a"), QStringLiteral("r")}},
      {"SERVEXTRA", {QStringLiteral("S"), QStringLiteral("s"), QStringLiteral("N"), QStringLiteral("n")}},
      {"EMITIDO", {QStringLiteral("S"), QStringLiteral("s"), QStringLiteral("N"), QStringLiteral("n")}},
      {"STATUSEXTRATO", {QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("12")}},
  };
  // a domain written in whole numbers, as numbers; false when one of its values is not one
  const auto numeros = [](const QStringList& Valores, QList<qint64>& Numeros) {
    for (const QString& v : Valores) {
      bool ok = false;
      const qint64 n = v.toLongLong(&ok);
      if (!ok || QString::number(n) != v)
        return false;
      Numeros << n;
    }
    return true;
  };
  static const auto dominiosNumericos = [&numeros] {
    QList<std::optional<QList<qint64>>> r;
    for (const Dominio& d : dominios) {
      QList<qint64> n;
      r << (numeros(d.valores, n) ? std::optional<QList<qint64>>(n) : std::nullopt);
    }
    return r;
  }();
  // the whole number an integer column holds as a number
  const auto numero = [](const TField* F, const QVariant& V, qint64& N) {
    const bool inteiro = F->DataType == ftInteger || F->DataType == ftSmallint || F->DataType == ftWord ||
                         F->DataType == ftLargeint || F->DataType == ftAutoInc;
    if (!inteiro)
      return false;
    if (V.typeId() == QMetaType::Int)
      N = *static_cast<const int*>(V.constData());
    else if (V.typeId() == QMetaType::LongLong)
      N = *static_cast<const qlonglong*>(V.constData());
    else
      return false;
    return true;
  };
  const auto recusa = [](const TField* F) {
    throw Exception(
        QStringLiteral("Valor \"%1\" é inválido para o campo \"%2\".").arg(F->AsString(), F->DisplayName()));
  };
  // the entry's row by slot, read once while every column of it is loaded
  const QVariantList* linha = FLan->LoadedRecordValues();
  // The value as the record holds it, read in place, and whether it is what the field itself
  // reads: not so for a field with a check of its own, which reads the value it is checking.
  const auto guardadoDe = [this, linha](const TField* F, bool& DoCampo) -> const QVariant& {
    const int s = F->ValueSlot();
    DoCampo = !F->OnValidate;
    if (linha && s >= 0 && s < linha->size())
      return linha->at(s);
    ++ValoresLidosDominios;
    return FLan->FieldValueRef(F);
  };
  // a text of a text column within its size reads as itself
  const auto textoEmLugar = [](const TField* F, const QVariant& V) -> const QString* {
    const bool texto = F->DataType == ftString || F->DataType == ftFixedChar || F->DataType == ftWideString;
    if (!texto || V.typeId() != QMetaType::QString)
      return nullptr;
    const QString* t = static_cast<const QString*>(V.constData());
    return F->Size <= 0 || t->size() <= F->Size ? t : nullptr;
  };
  for (qsizetype i = 0; i < qsizetype(std::size(dominios)); ++i) {
    TField* f = AchaCampoLan(dominios[i].coluna);
    if (!f)
      continue;
    bool doCampo = false;
    const QVariant& guardado = guardadoDe(f, doCampo);
    if (qxdb::IsNullV(guardado))
      continue;
    // a whole number of an integer column reads as its digits: compared as a number
    const std::optional<QList<qint64>>& aceitos = dominiosNumericos.at(i);
    qint64 n = 0;
    if (aceitos && numero(f, guardado, n) && aceitos->contains(n))
      continue;
    if (const QString* t = doCampo ? textoEmLugar(f, guardado) : nullptr) {
      if (!dominios[i].valores.contains(*t))
        recusa(f);
      continue;
    }
    ++ValoresLidosDominios;
    if (!dominios[i].valores.contains(f->AsString()))
      recusa(f);
  }
  // a whole number of a small or whole-number field with no range of its own reads as itself
  const auto numeroEmLugar = [](const TField* F, const QVariant& V, qint64& N) {
    const qxdb::TStoredForm forma = qxdb::StoredFormOf(F);
    if ((forma != qxdb::TStoredForm::Integer && forma != qxdb::TStoredForm::Smallint) || qxdb::IsNullV(V) ||
        !qxdb::GivenBackAsStored(F, forma, V))
      return false;
    N = *static_cast<const int*>(V.constData());
    return true;
  };
  // the company columns: 0 or the company, compared as numbers when the company is written as one
  // Numero: the company as a whole number, when it is one (its text is then its digits);
  // Texto gives its text, made only when the column is compared as text
  const auto confereEmpresa = [&](const char* Coluna, std::optional<qint64> Numero,
                                  const std::function<QString()>& Texto) {
    TField* f = AchaCampoLan(Coluna);
    if (!f)
      return;
    bool doCampo = false;
    const QVariant& guardado = guardadoDe(f, doCampo);
    qint64 n = 0;
    if (doCampo) {
      if (qxdb::IsNullV(guardado))
        return;
      if (Numero && numeroEmLugar(f, guardado, n) && (n == 0 || n == *Numero))
        return;
    }
    ++ValoresLidosDominios;
    if (f->IsNull())
      return;
    if (!Numero) {
      const QString empresa = Texto();
      bool ok = false;
      const qint64 e = empresa.toLongLong(&ok);
      if (ok && QString::number(e) == empresa)
        Numero = e;
    }
    if (Numero && numero(f, f->Value(), n) && (n == 0 || n == *Numero))
      return;
    const QString texto = f->AsString();
    if (texto != QLatin1String("0") && texto != Texto())
      recusa(f);
  };
  TField* coligada = CampoLan("CODCOLIGADA");
  qint64 numeroColigada = 0;
  bool coligadaDoCampo = false;
  const QVariant& coligadaGuardada = guardadoDe(coligada, coligadaDoCampo);
  bool coligadaNumero = coligadaDoCampo && numeroEmLugar(coligada, coligadaGuardada, numeroColigada);
  if (!coligadaNumero) {
    ++ValoresLidosDominios;
    coligadaNumero = numero(coligada, coligada->Value(), numeroColigada);
  }
  confereEmpresa("CODCOLCFO", coligadaNumero ? std::optional<qint64>(numeroColigada) : std::nullopt,
                 [coligada] { return coligada->AsString(); });
  const int empresa = PEDadosApp()->GetCodColigada();
  confereEmpresa("CODCOLCXA", empresa, [empresa] { return QString::number(empresa); });
}

void TLancamento::ConsisteObrigatorios()
{
  const TPECXParametros* p = Param();
  const int pagRec = CampoLan("PAGREC")->AsInteger();
  const bool inserindo = FLan->State() == dsInsert;
  // Names as Latin-1 literals: found without building a text per field.
  static const char* const tabOp[] = {"CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN"};
  QVarLengthArray<const char*, 16> campos{"PAGREC",          "CODFILIAL",           "CODCFO",         "CODTDO",
                                          "NUMERODOCUMENTO", "CODMOEVALORORIGINAL", "TIPOCONTABILLAN"};
  if (!p->AceitarVenctNulo)
    campos.append("DATAVENCIMENTO");
  if (p->InformaCxaNaIncl)
    campos.append("CODCXA");
  for (int n = 1; n <= 5; ++n) {
    const int obrig = ObrigTabOp(n);
    if (UsarTabOp(n) && (obrig == 1 || (obrig == 2 && pagRec == 1) || (obrig == 3 && pagRec == 2)))
      campos.append(tabOp[n - 1]);
  }
  if (p->UsarCNAB && !Vazio(CampoLan("CNABNOSSONUMERO")) && pagRec == 1)
    campos.append("CNABBANCO");
  if (p->IntegracaoQXRatium && CampoLan("TIPOCONTABILLAN")->AsInteger() == 1) {
    campos.append("NUMEROCONTABIL");
    campos.append("DATACONTABILIZ");
  }
  const int classificacao = CampoLan("CLASSIFICACAO")->AsInteger();
  if (inserindo && p->UsarIRRF && QList<int>{5, 10, 25, 30}.contains(classificacao) &&
      CampoLan("NFOUDUP")->AsInteger() != 3)
    campos.append("CODRECEITA");
  QStringList faltam;
  for (const char* c : campos)
    if (TField* f = CampoLan(c); Vazio(f))
      faltam << f->DisplayName();
  if (!faltam.isEmpty())
    throw Exception(
        QStringLiteral("O(s) campo(s) obrigatório(s) \"%1\" deve(m) ser preenchido(s).").arg(faltam.join(u", ")));
}

void TLancamento::ConsisteTipoDocumento()
{
  TField* tdo = CampoLan("CODTDO");
  if (tdo->IsNull())
    return;
  const TLinhaTipoDocumento& tipo = TipoDocumentoLido(CampoLan("CODCOLIGADA")->AsInteger(), tdo->AsString());
  if (!tipo.Existe)
    throw Exception(QStringLiteral("Tipo de documento \"%1\" não encontrado.").arg(tdo->AsString()));
  const QVariant& pagRec = tipo.PagRec;
  if (!pagRec.isNull() && pagRec.toInt() != 3 && pagRec.toInt() != CampoLan("PAGREC")->AsInteger())
    throw EDocumentoPagRec(QStringLiteral("Natureza(Pag/Rec) do lançamento incompatível com o tipo de documento"));
  const QString cfo = tipo.CodCfo.isNull() ? QString() : tipo.CodCfo.toString();
  if (!cfo.isEmpty() &&
      (cfo != CampoLan("CODCFO")->AsString() || tipo.CodColCfo.toInt() != CampoLan("CODCOLCFO")->AsInteger()))
    throw EDocumentoCliFor(QStringLiteral("Este tipo de documento só é permitido para o cli/for \"%1\".").arg(cfo));
  if (tipo.EDevolucao.toInt() == 6) {
    const int tabela = Param()->TabOpcVendor;
    if (tabela >= 1 && tabela <= 5 && Vazio(FLan->FieldByName(QStringLiteral("CODTB%1PCN").arg(tabela))))
      throw Exception(QStringLiteral("Registro de vendor na tabela opcional não foi selecionado."));
  }
}

void TLancamento::ConsisteCliFor()
{
  const QVariant colCfo = CampoLan("CODCOLCFO")->Value();
  const QString cfo = CampoLan("CODCFO")->AsString();
  const QVariantList& cliFor =
      ReferenciaLida(FCliForLido, colCfo.toInt(), cfo, 0, [&] { return LinhaCliFor(colCfo, cfo); });
  const QVariant tipo = cliFor.isEmpty() ? QVariant() : cliFor.first();
  if (tipo.isNull())
    return;
  const int pagRec = CampoLan("PAGREC")->AsInteger();
  if (tipo.toInt() == 3 || tipo.toInt() == pagRec)
    return;
  const int tipoDoc = TipoDocumento(CampoLan("CODTDO")->AsString());
  if ((tipoDoc == 1 && Param()->UsarDevolucao) || tipoDoc == 3 || CampoLan("CLASSIFICACAO")->AsInteger() == 8)
    return;
  if (tipo.toInt() == 1)
    throw Exception(QStringLiteral("Para lançamento a pagar, deve ser selecionado um fornecedor."));
  if (tipo.toInt() == 2)
    throw Exception(QStringLiteral("Para lançamento a receber, deve ser selecionado um cliente."));
}

bool TLancamento::DeveGerarINSS() const
{
  if (!Param()->GerarINSSAutomatico || CampoLan("PAGREC")->AsInteger() != 2)
    return false;
  QString pessoa;
  GetPessoaFisOuJur(FLan, pessoa);
  if (pessoa != QLatin1String("F"))
    return false;
  const int tipoDoc = TipoDocumento(CampoLan("CODTDO")->AsString());
  if (tipoDoc != 9 && tipoDoc != 10)
    return false;
  const int nfOuDup = CampoLan("NFOUDUP")->AsInteger();
  const int classificacao = CampoLan("CLASSIFICACAO")->AsInteger();
  if (nfOuDup != 0 && !(nfOuDup == 2 && QList<int>{9, 10, 30}.contains(classificacao)))
    return false;
  if (LanTemRelacaoTipo11(CampoLan("IDLAN")->AsInteger()))
    return false;
  return CampoLan("CODMOEVALORORIGINAL")->AsString() == PEDadosApp()->GetSimboloMoeda();
}

void TLancamento::ConsisteIRRF(bool ExigeRetencao)
{
  const TPECXParametros* p = Param();
  const int classificacao = CampoLan("CLASSIFICACAO")->AsInteger();
  if (!p->UsarIRRF || !ExigeRetencao || classificacao == 6 || classificacao == 7 ||
      CampoLan("STATUSLAN")->AsInteger() == 2)
    return;
  QString pessoa;
  GetPessoaFisOuJur(FLan, pessoa);
  TField* receita = CampoLan("CODRECEITA");
  if (!Vazio(receita)) {
    const QString categoria =
        ValorDaOperacao(QStringLiteral("SELECT PESSOAFISOUJUR FROM FIRRF (NOLOCK) WHERE CODRECEITA = :1"),
                        {receita->AsString()}, QVariant())
            .toString();
    if (categoria != QLatin1String("A") && categoria != pessoa)
      throw Exception(
          QStringLiteral("A categoria de Cliente/Fornecedor selecionada não esta coerente com o Código "
                         "da Receita (IRRF) informado."));
  }
  if (FLan->State() != dsInsert || pessoa != QLatin1String("F"))
    return;
  // a later entry generating IRRF in the same month
  const int tipoData = ParametroPorTipoPessoa(FLan);
  const QDate data = DataDeLancamentoPorTipo(FLan, tipoData, QDate());
  if (!data.isValid())
    return;
  const QDate inicio = data.addDays(1);
  const QDate fim(data.year(), data.month(), data.daysInMonth());
  QVariantList valores{CampoLan("CODCOLIGADA")->Value(), CampoLan("CODCOLCFO")->Value(),
                       CampoLan("CODCFO")->AsString(),   ctTipoGeradorIRRF,
                       ctTipoGeradorIRRFeINSS,           2,
                       QDateTime(inicio, QTime(0, 0)),   QDateTime(fim, QTime(23, 59, 59))};
  if (tipoData == 3)
    valores << QDateTime(inicio, QTime(0, 0)) << QDateTime(fim, QTime(23, 59, 59));
  if (fim < inicio)
    return;
  if (ExistsSQL(QStringLiteral("SELECT IDLAN FROM FLAN (NOLOCK) WHERE  CODCOLIGADA   = :1 AND        CODCOLCFO     = "
                               ":2 AND        CODCFO        = :3 AND        (CLASSIFICACAO = :5 OR         "
                               "CLASSIFICACAO = :6) AND        STATUSLAN    <> :7   AND ") +
                    CondicaoDataRetencao(tipoData, 0, 0, false),
                valores))
    throw Exception(QStringLiteral(
        "Existe lançamento gerador de IRRF no mesmo período com data posterior.\rNão foi possível incluir o "
        "lançamento"));
}

void TLancamento::ConsisteCIAutonomo(bool GeraINSS)
{
  if (FLan->State() != dsInsert || !GeraINSS || CampoLan("VALORINSS")->AsCurrency() <= Currency() ||
      CampoLan("STATUSLAN")->AsInteger() == 2 || !Param()->ConsisteCIAutonomoLancINSS)
    return;
  const QString cfo = CampoLan("CODCFO")->AsString();
  const QString numero =
      ValorDaOperacao(QStringLiteral("SELECT CIAUTONOMO FROM FCFO (NOLOCK) WHERE CODCOLIGADA =:1 AND       CODCFO =:2"),
                      {CampoLan("CODCOLCFO")->Value(), cfo}, QVariant())
          .toString();
  if (numero.trimmed().isEmpty())
    throw Exception(QStringLiteral("Cliente / Fornecedor \"%1\" deve ter o Número do Contribuinte preenchido.\rNão "
                                   "foi possível incluir o lançamento")
                        .arg(cfo));
}

void TLancamento::ConsisteClassificacao(bool ExigeRetencao, bool GeraINSS)
{
  const int classificacao = CampoLan("CLASSIFICACAO")->AsInteger();
  if (!ExigeRetencao && (classificacao == 5 || classificacao == 10) && CampoLan("VALORIRRF")->AsCurrency() > Currency())
    throw Exception(
        QStringLiteral("Campos \"Tipo de Documento\" ou \"Pagar/Receber\" incompatíveis com este "
                       "lançamento, que já gerou um lançamento de IRRF."));
  if (!GeraINSS && (classificacao == 9 || classificacao == 10 || classificacao == 30) &&
      CampoLan("VALORINSS")->AsCurrency() > Currency())
    throw Exception(
        QStringLiteral("Campos \"Tipo de Documento\" ou \"Pagar/Receber\" incompatíveis com este "
                       "lançamento, que já gerou um lançamento de INSS."));
  const QString aplicacao = CampoLan("CODAPLICACAO")->AsString();
  const int nfOuDup = CampoLan("NFOUDUP")->AsInteger();
  if (classificacao == 13 && aplicacao != QLatin1String("P") && nfOuDup != 2 && nfOuDup != 3)
    throw Exception(QStringLiteral(
        "A classificação desse lançamento só pode ser utilizada para lançamentos gerados pelo QX Opilan."));
}

void TLancamento::ConsisteDatas()
{
  const TPECXParametros* p = Param();
  const bool inserindo = FLan->State() == dsInsert;
  const QDate emissao = CampoLan("DATAEMISSAO")->AsDate();
  const QDate vencimento = CampoLan("DATAVENCIMENTO")->AsDate();
  const bool temVencimento = !CampoLan("DATAVENCIMENTO")->IsNull();
  if (!p->PermiteVencMenorEmis && temVencimento && !CampoLan("DATAEMISSAO")->IsNull() && emissao > vencimento)
    throw Exception(kNaoIncluido + u'\r' +
                    QStringLiteral("A data de vencimento não pode ser menor que a data de emissão."));
  if (!inserindo || !temVencimento)
    return;
  const int pagRec = CampoLan("PAGREC")->AsInteger();
  const QDate base = PEDadosApp()->GetDataBase();
  auto limite = [&](int Dias, const QString& Primeira) {
    const QDate l = base.addDays(Dias);
    if (vencimento < l)
      throw Exception(Primeira + u'\r' +
                      QStringLiteral("A data de vencimento não pode ser menor que \"%1\".")
                          .arg(DateTimeToStr(QDateTime(l, QTime(0, 0)))));
  };
  if (pagRec == 2 && p->ConsisteDtVencimento)
    limite(p->NumDiasDtVencimento, QStringLiteral("O lançamento não pode ser incluído."));
  if (pagRec == 1 && p->ConsisteDtVencimentoRec)
    limite(p->NumDiasDtVencimentoRec, kNaoIncluido);
  if (!p->PermiteVencMenorDtSis && vencimento < base)
    throw Exception(kNaoIncluido + u'\r' +
                    QStringLiteral("A data de vencimento não pode ser menor que a data do sistema."));
}

void TLancamento::ConsisteContaCaixa()
{
  TField* cxa = CampoLan("CODCXA");
  if (Vazio(cxa))
    return;
  const QVariantList& conta = ContaCaixaLida(CampoLan("CODCOLCXA")->AsInteger(), cxa->AsString());
  const QVariant ativa = conta.size() < 2 ? QVariant() : conta.at(1);
  // an account that does not exist is refused like an inactive one
  if (ativa.isNull() || ativa.toInt() == 0)
    throw Exception(kNaoIncluido + u'\r' + QStringLiteral("A Conta Caixa selecionada está inativa."));
}

void TLancamento::ConsisteDataBaixa()
{
  const TPECXParametros* p = Param();
  TField* baixa = CampoLan("DATABAIXA");
  if (p->AlteraBxDtBxForaPerBx || baixa->IsNull() || FLan->State() == dsInsert)
    return;
  const QDate data = baixa->AsDate();
  const QDate inicial = DataParametro(p->DataInicialBaixa), final = DataParametro(p->DataFinalBaixa);
  const QString texto = DateTimeToStr(baixa->AsDateTime());
  if (inicial.isValid() && data < inicial)
    throw Exception(QStringLiteral("Data de baixa (%1) fora do período inicial permitido! (%2)")
                        .arg(texto, DateTimeToStr(QDateTime(inicial, QTime(0, 0)))));
  if (final.isValid() && data > final)
    throw Exception(QStringLiteral("Data de baixa (%1) fora do período final permitido! (%2)")
                        .arg(texto, DateTimeToStr(QDateTime(final, QTime(0, 0)))));
}

void TLancamento::ConsistePeriodoEmissao()
{
  const TPECXParametros* p = Param();
  const bool pagar = CampoLan("PAGREC")->AsInteger() == 2;
  const QDate inicial = DataParametro(pagar ? p->DataInicialEmissaoPagar : p->DataInicialEmissao);
  const QDate final = DataParametro(pagar ? p->DataFinalEmissaoPagar : p->DataFinalEmissao);
  const QDate emissao = CampoLan("DATAEMISSAO")->AsDate();
  if (inicial.isValid() && emissao < inicial)
    throw Exception(QStringLiteral("Data de emissão fora do período inicial permitido. (%1)")
                        .arg(DateTimeToStr(QDateTime(inicial, QTime(0, 0)))));
  if (final.isValid() && emissao > final)
    throw Exception(QStringLiteral("Data de emissão fora do período final permitido. (%1)")
                        .arg(DateTimeToStr(QDateTime(final, QTime(0, 0)))));
}

namespace {

struct TBlocoIds {
  int Coligada = 0;
  QString Codigo;
  int Proximo = 0;
  int Restantes = 0;
};

// The blocks of the runs under way, by company and counter code: a few at a time, looked up
// by their key without making one.
thread_local QList<TBlocoIds> BlocosIds;

TBlocoIds* AchaBloco(int Coligada, const QString& Codigo)
{
  for (TBlocoIds& b : BlocosIds)
    if (b.Coligada == Coligada && b.Codigo == Codigo)
      return &b;
  return nullptr;
}

}  // namespace

TBlocoIdsLan::TBlocoIdsLan(int Coligada, const QString& Codigo, int Quantidade)
    : TBlocoIdsLan(QList<TPedido>{{Coligada, Codigo, Quantidade}})
{}

TBlocoIdsLan::TBlocoIdsLan(const QList<TPedido>& Pedidos)
{
  // a block under way serves an inner run too
  QList<TQXSAutoInc::TBlock> blocos;
  QList<std::pair<int, QString>> chaves;
  for (const TPedido& p : Pedidos) {
    const std::pair<int, QString> chave{p.Coligada, p.Codigo};
    if (p.Quantidade <= 1 || AchaBloco(p.Coligada, p.Codigo) || chaves.contains(chave))
      continue;
    blocos << TQXSAutoInc::TBlock{p.Coligada, p.Codigo, p.Quantidade};
    chaves << chave;
  }
  if (blocos.isEmpty())
    return;
  const QList<int> primeiros = QXSAutoInc()->NextValuesForEach(QStringLiteral("F"), blocos);
  for (qsizetype i = 0; i < blocos.size(); ++i)
    BlocosIds.append(TBlocoIds{chaves.at(i).first, chaves.at(i).second, primeiros.at(i), blocos.at(i).Count});
  FChaves = chaves;
}

TBlocoIdsLan::~TBlocoIdsLan()
{
  for (const auto& [coligada, codigo] : std::as_const(FChaves))
    BlocosIds.removeIf([&](const TBlocoIds& B) { return B.Coligada == coligada && B.Codigo == codigo; });
}

int ProximoIdLan(int Coligada, const QString& Codigo)
{
  if (TBlocoIds* b = BlocosIds.isEmpty() ? nullptr : AchaBloco(Coligada, Codigo); b && b->Restantes > 0) {
    --b->Restantes;
    return b->Proximo++;
  }
  return QXSAutoInc()->NextValueColigada(Coligada, Codigo, QStringLiteral("F"));
}
