#include "MDFORMUL.h"
#include "MDFORMULTabela.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSSQLUtils.h"
#include "db/TField.h"
#include "db/TTable.h"
#include <QtCore/QPointer>

namespace {

tTFormula* GMotorMovimento = nullptr;
int GColigadaContexto = 0;
// the keys the last GetContextKeys returned
TChavesFormula GUltimasChaves;

// Shares the caller's vector: a later write to it makes it a copy of its own.
void GuardaUltimasChaves(const TChavesFormula& Chaves) { GUltimasChaves = Chaves; }

const char* const kNomesChaves[cfQuantidadeChaves] = {"IDMOV", "NSEQITMMOV", "IDPRD",  "IDCNT",     "NSEQITMCNT",
                                                      "IDLAN", "CODFILIAL",  "CODLOC", "CODCCUSTO", "CODDEPARTAMENTO"};

// An int key is read where it is; no key, no text: nothing converted.
int InteiroChave(const TChavesFormula& Chaves, int Indice)
{
  if (Indice >= Chaves.size())
    return 0;
  const QVariant& v = Chaves.at(Indice);
  return v.typeId() == QMetaType::Int ? *static_cast<const int*>(v.constData()) : v.toInt();
}

QString TextoChave(const TChavesFormula& Chaves, int Indice, int Tamanho)
{
  if (Indice >= Chaves.size() || !Chaves.at(Indice).isValid())
    return QString();
  return Chaves.at(Indice).toString().left(Tamanho);
}

bool ChaveInteira(const TField* F)
{
  return F->DataType == ftInteger || F->DataType == ftSmallint || F->DataType == ftAutoInc || F->DataType == ftWord;
}

int TamanhoTexto(int Indice) { return Indice == cfCODLOC ? 15 : 25; }

// The roles a push replaces, with the closing of the own datasets it makes.
constexpr TPapelFormula kPapeisEmpilhados[] = {pfTMOV,       pfTITMMOV,       pfTTRBMOV,         pfTTRBITMMOV,
                                               pfTMOVCOMPL,  pfTITMMOVCOMPL,  pfTPRDLOC,         pfTPRDCUSTOFILIAL,
                                               pfFLAN,       pfPAGAMENTOS,    pfZMOVRESUMOTRBIT, pfTMOVRATCCU,
                                               pfTMOVRATDEP, pfTITMMOVRATCCU, pfTITMMOVRATDEP,   pfTMOVFISCAL};

}  // namespace

tTFormula* FormulaMovimento() { return GMotorMovimento; }

TDadosInstancia* DadosInstancia()
{
  rinstancia* r = InstanciaCorrente();
  auto* i = r ? dynamic_cast<tTInstancia*>(r->Instancia.get()) : nullptr;
  return i ? &i->Dados : nullptr;
}

int ColigadaContexto() { return GColigadaContexto; }
void SetColigadaContexto(int Coligada) { GColigadaContexto = Coligada; }

void tTInstancia::Capture(const TChavesFormula& Chaves, TQXFormula* Engine)
{
  auto* motor = dynamic_cast<tTFormula*>(Engine);
  if (motor) {
    for (int p = 0; p < pfQuantidadePapeis; ++p)
      Dados.DataSets[p] = motor->Papel(TPapelFormula(p));
    Dados.ListaMovimento = motor->Contexto().ListaMovimento.get();
  }
  Dados.IDMOV = InteiroChave(Chaves, cfIDMOV);
  Dados.NSEQITMMOV = InteiroChave(Chaves, cfNSEQITMMOV);
  Dados.IDPRD = InteiroChave(Chaves, cfIDPRD);
  Dados.IDCNT = InteiroChave(Chaves, cfIDCNT);
  Dados.NSEQITMCNT = InteiroChave(Chaves, cfNSEQITMCNT);
  Dados.IDLAN = InteiroChave(Chaves, cfIDLAN);
  Dados.CODFILIAL = InteiroChave(Chaves, cfCODFILIAL);
  Dados.CODLOC = TextoChave(Chaves, cfCODLOC, 15);
  Dados.CODCCUSTO = TextoChave(Chaves, cfCODCCUSTO, 25);
  Dados.CODDEPARTAMENTO = TextoChave(Chaves, cfCODDEPARTAMENTO, 25);
}

tTFormula::tTFormula(const QString& DatabaseName_, const QString& Application_, int Company_)
    : TQXFormula([](int Tamanho) -> std::unique_ptr<TInstanceFormula> { return std::make_unique<tTInstancia>(Tamanho); },
                 cfQuantidadeChaves, 0, 0, DatabaseName_, Application_, Company_)
{
  // the base constructor does not reach this class's context
  OpenContext();
  GMotorMovimento = this;
  FormulaCorrente = this;
}

tTFormula::~tTFormula()
{
  FreeContext();
  if (GMotorMovimento == this)
    GMotorMovimento = nullptr;
}

void tTFormula::OpenContext()
{
  FEmpilhamentos = 0;
  FPilha.clear();
  FOrigem = true;
  FContexto.ListaMovimento = std::make_unique<QStringList>();
  LiberaProprios();
  const QString base = DatabaseName.isEmpty() ? DefaultDatabaseName : DatabaseName;
  auto tabela = [&](TPapelFormula Papel, const char* Nome, const char* Indice) {
    auto t = std::make_unique<TTabelaFormula>();
    t->DatabaseName = base;
    t->TableName = QString::fromLatin1(Nome);
    t->ReadOnly = true;
    if (Indice)
      t->SetIndexFieldNames(QString::fromLatin1(Indice));
    FContexto.DataSets[Papel] = t.get();
    FPosse.push_back(std::move(t));
  };
  tabela(pfTMOV, "TMOV", "CODCOLIGADA;IDMOV");
  tabela(pfTITMMOV, "TITMMOV", "CODCOLIGADA;IDMOV;NSEQITMMOV");
  tabela(pfTTRBMOV, "TTRBMOV", "CODCOLIGADA;IDMOV;NSEQITMMOV;CODTRB");
  tabela(pfTTRBITMMOV, "TTRBMOV", "CODCOLIGADA;IDMOV;NSEQITMMOV;CODTRB");
  tabela(pfTMOVCOMPL, "TMOVCOMPL", "CODCOLIGADA;IDMOV");
  tabela(pfTITMMOVCOMPL, "TITMMOVCOMPL", "CODCOLIGADA;IDMOV;NSEQITMMOV");
  tabela(pfTITMMOVFISCAL, "TITMMOVFISCAL", "CODCOLIGADA;IDMOV;NSEQITMMOV");
  tabela(pfTPRDLOC, "TPRDLOC", nullptr);
  tabela(pfTPRDCUSTOFILIAL, "TPRDCUSTOFILIAL", nullptr);
  tabela(pfTCNT, "TCNT", nullptr);
  tabela(pfTITMCNT, "TITMCNT", nullptr);
  tabela(pfTPRD, "TPRD", nullptr);
  tabela(pfFLAN, "FLAN", "CODCOLIGADA;IDMOV;IDLAN");
  {
    auto q = std::make_unique<TQXSQuery>();
    q->DatabaseName = base;
    q->SetSQLText(QStringLiteral(
        "SELECT C.TIPOFORMAPAGTO, A.*, B.* FROM   TMOVPAGTO A (NOLOCK), TPAGTO B (NOLOCK), TFORMAPAGTO C (NOLOCK) "
        "WHERE  A.CODCOLIGADA = :CODCOLIGADA AND    A.IDMOV      = :IDMOV AND    A.CODCOLIGADA = B.CODCOLIGADA AND    "
        "A.CODCOLIGADA = C.CODCOLIGADA AND B.IDFORMAPAGTO = C.IDFORMAPAGTO AND    A.IDSEQPAGTO = B.IDSEQPAGTO "));
    FContexto.DataSets[pfPAGAMENTOS] = q.get();
    FPosse.push_back(std::move(q));
  }
  tabela(pfZMOVRESUMOTRBIT, "ZMOVRESUMOTRBIT", nullptr);
  tabela(pfTMOVRATCCU, "TMOVRATCCU", nullptr);
  tabela(pfTMOVRATDEP, "TMOVRATDEP", nullptr);
  tabela(pfTITMMOVRATCCU, "TITMMOVRATCCU", nullptr);
  tabela(pfTITMMOVRATDEP, "TITMMOVRATDEP", nullptr);
  tabela(pfTMOVFISCAL, "TMOVFISCAL", nullptr);
  GuardaDataSetsProprios();
  LimpaPosicoes();
}

TTabelaFormula* tTFormula::TabelaPropria(TPapelFormula P) const { return qobject_cast<TTabelaFormula*>(FProprios[P]); }

void tTFormula::GuardaDataSetsProprios()
{
  for (int p = 0; p < pfQuantidadePapeis; ++p)
    FProprios[p] = FContexto.DataSets[p];
}

void tTFormula::LiberaProprios()
{
  for (int p = 0; p < pfQuantidadePapeis; ++p) {
    FContexto.DataSets[p] = nullptr;
    FProprios[p] = nullptr;
  }
  FPosse.clear();
}

void tTFormula::FreeContext()
{
  // only the context's own datasets are freed: a caller's belong to the caller
  LiberaProprios();
  FContexto.ListaMovimento.reset();
  FPilha.clear();
  FEmpilhamentos = 0;
}

void tTFormula::CloseContext()
{
  if (FEmpilhamentos > 0)
    return;
  for (TDataSet* d : FContexto.DataSets)
    if (d && d->Active())
      d->Close();
}

void tTFormula::SetContext(const TChavesFormula& Chaves)
{
  FContexto.IDMOV = InteiroChave(Chaves, cfIDMOV);
  FContexto.NSEQITMMOV = InteiroChave(Chaves, cfNSEQITMMOV);
  FContexto.IDPRD = InteiroChave(Chaves, cfIDPRD);
  FContexto.IDCNT = InteiroChave(Chaves, cfIDCNT);
  FContexto.NSEQITMCNT = InteiroChave(Chaves, cfNSEQITMCNT);
  FContexto.IDLAN = InteiroChave(Chaves, cfIDLAN);
  FContexto.CODFILIAL = InteiroChave(Chaves, cfCODFILIAL);
  FContexto.CODLOC = TextoChave(Chaves, cfCODLOC, 15);
  FContexto.CODCCUSTO = TextoChave(Chaves, cfCODCCUSTO, 25);
  FContexto.CODDEPARTAMENTO = TextoChave(Chaves, cfCODDEPARTAMENTO, 25);
}

void tTFormula::EmpilhaDataSets(TDataSet* TMOV, TDataSet* TITMMOV, TDataSet* TributosMovimento, TDataSet* TributosItem,
                                TDataSet* TPRDLOC, TDataSet* FLAN, TDataSet* TMOVCOMPL, TDataSet* TITMMOVCOMPL,
                                TDataSet* Pagamentos, TDataSet* ZMOVRESUMOTRBIT, TDataSet* TMOVRATCCU,
                                TDataSet* TITMMOVRATCCU, TDataSet* TMOVRATDEP, TDataSet* TITMMOVRATDEP,
                                TDataSet* TMOVFISCAL, TDataSet* TPRDCUSTOFILIAL)
{
  // the bindings this push replaces come back at its pop
  FPilha.emplace_back(std::begin(FContexto.DataSets), std::end(FContexto.DataSets));
  ++FEmpilhamentos;
  for (TPapelFormula p : {pfTMOV, pfTITMMOV, pfTTRBMOV, pfTTRBITMMOV, pfTMOVCOMPL, pfTITMMOVCOMPL, pfTPRDLOC,
                          pfTPRDCUSTOFILIAL, pfFLAN, pfPAGAMENTOS, pfZMOVRESUMOTRBIT, pfTMOVFISCAL})
    if (FProprios[p] && FProprios[p]->Active())
      FProprios[p]->Close();
  TDataSet** d = FContexto.DataSets;
  d[pfTMOV] = TMOV;
  d[pfTITMMOV] = TITMMOV;
  d[pfTTRBMOV] = TributosMovimento;
  d[pfTTRBITMMOV] = TributosItem;
  if (TPRDLOC)
    d[pfTPRDLOC] = TPRDLOC;
  if (FLAN)
    d[pfFLAN] = FLAN;
  d[pfTMOVCOMPL] = TMOVCOMPL;
  d[pfTITMMOVCOMPL] = TITMMOVCOMPL;
  d[pfPAGAMENTOS] = Pagamentos;
  d[pfZMOVRESUMOTRBIT] = ZMOVRESUMOTRBIT;
  d[pfTMOVRATCCU] = TMOVRATCCU;
  d[pfTITMMOVRATCCU] = TITMMOVRATCCU;
  d[pfTMOVRATDEP] = TMOVRATDEP;
  d[pfTITMMOVRATDEP] = TITMMOVRATDEP;
  d[pfTMOVFISCAL] = TMOVFISCAL;
  if (TPRDCUSTOFILIAL)
    d[pfTPRDCUSTOFILIAL] = TPRDCUSTOFILIAL;
}

void tTFormula::DesempilhaDataSets()
{
  if (FEmpilhamentos <= 0)
    return;
  --FEmpilhamentos;
  std::vector<TDataSet*> anteriores;
  if (!FPilha.empty()) {
    anteriores = std::move(FPilha.back());
    FPilha.pop_back();
  }
  if (FEmpilhamentos > 0) {
    // the outer caller gets its own datasets back
    for (TPapelFormula p : kPapeisEmpilhados)
      if (size_t(p) < anteriores.size())
        FContexto.DataSets[p] = anteriores[size_t(p)];
    return;
  }
  FPilha.clear();
  for (TPapelFormula p : kPapeisEmpilhados)
    FContexto.DataSets[p] = FProprios[p];
  CloseContext();
}

void tTFormula::AtribuiDataSetsSaldo(TDataSet* Saldo, TDataSet* CustoFilial, bool Origem_)
{
  FContexto.DataSets[pfTPRDLOC] = Saldo;
  FContexto.DataSets[pfTPRDCUSTOFILIAL] = CustoFilial;
  if (Saldo) {
    FFiltroSaldo = Saldo->Filter();
    FFiltradoSaldo = Saldo->Filtered();
  }
  if (CustoFilial) {
    FFiltroCusto = CustoFilial->Filter();
    FFiltradoCusto = CustoFilial->Filtered();
  }
  FOrigem = Origem_;
}

void tTFormula::RestauraFiltros()
{
  auto restaura = [this](TPapelFormula P, const QString& Filtro, bool Filtrado) {
    TDataSet* d = FContexto.DataSets[P];
    if (!d || d == FProprios[P])
      return;
    d->SetFiltered(false);
    d->SetFilter(Filtro);
    d->SetFiltered(Filtrado);
  };
  restaura(pfTPRDLOC, FFiltroSaldo, FFiltradoSaldo);
  restaura(pfTPRDCUSTOFILIAL, FFiltroCusto, FFiltradoCusto);
  FContexto.DataSets[pfTPRDLOC] = FProprios[pfTPRDLOC];
  FContexto.DataSets[pfTPRDCUSTOFILIAL] = FProprios[pfTPRDCUSTOFILIAL];
  FOrigem = true;
}

void tTFormula::LimpaListaMovimento()
{
  if (FContexto.ListaMovimento)
    FContexto.ListaMovimento->clear();
}

TField* tTFormula::CampoDaTabela(const TValorFormula* Parametros)
{
  try {
    TDadosInstancia* dados = DadosInstancia();
    if (!dados || !Parametros)
      return nullptr;
    const QString tabela = TextoDoValor(Parametros[0]).toUpper();
    static const QHash<QString, TPapelFormula> papeis = {{QStringLiteral("TPRD"), pfTPRD},
                                                         {QStringLiteral("TMOV"), pfTMOV},
                                                         {QStringLiteral("TITMMOV"), pfTITMMOV},
                                                         {QStringLiteral("TCNT"), pfTCNT},
                                                         {QStringLiteral("TITMCNT"), pfTITMCNT},
                                                         {QStringLiteral("TLAN"), pfFLAN},
                                                         {QStringLiteral("TPRDLOC"), pfTPRDLOC},
                                                         {QStringLiteral("TMOVPAGTO"), pfPAGAMENTOS},
                                                         {QStringLiteral("TPRDCUSTOFILIAL"), pfTPRDCUSTOFILIAL}};
    const auto it = papeis.constFind(tabela);
    if (it == papeis.constEnd())
      return nullptr;
    TDataSet* d = dados->DataSets[it.value()];
    return d ? d->FindField(TextoDoValor(Parametros[1])) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

namespace {

// The key fields of the dataset read last: callers evaluate many rows of one dataset.
struct TCamposChave {
  QPointer<TDataSet> DataSet;
  QPointer<TField> Primeiro;
  int Quantos = -1;
  QPointer<TField> Campos[cfQuantidadeChaves];
  bool Presente[cfQuantidadeChaves] = {};
};

const TCamposChave& CamposChave(TDataSet* DataSet)
{
  static TCamposChave memo;
  const int quantos = DataSet->FieldCount();
  bool valido =
      memo.DataSet == DataSet && memo.Quantos == quantos && (quantos == 0 || memo.Primeiro == DataSet->Fields(0));
  for (int i = 0; valido && i < cfQuantidadeChaves; ++i)
    valido = !memo.Presente[i] || memo.Campos[i];
  if (valido)
    return memo;
  static const QString nomes[cfQuantidadeChaves] = {
      QString::fromLatin1(kNomesChaves[0]), QString::fromLatin1(kNomesChaves[1]), QString::fromLatin1(kNomesChaves[2]),
      QString::fromLatin1(kNomesChaves[3]), QString::fromLatin1(kNomesChaves[4]), QString::fromLatin1(kNomesChaves[5]),
      QString::fromLatin1(kNomesChaves[6]), QString::fromLatin1(kNomesChaves[7]), QString::fromLatin1(kNomesChaves[8]),
      QString::fromLatin1(kNomesChaves[9])};
  memo.DataSet = DataSet;
  memo.Quantos = quantos;
  memo.Primeiro = quantos > 0 ? DataSet->Fields(0) : nullptr;
  for (int i = 0; i < cfQuantidadeChaves; ++i) {
    memo.Campos[i] = DataSet->FindField(nomes[i]);
    memo.Presente[i] = memo.Campos[i] != nullptr;
  }
  return memo;
}

}  // namespace

// Reads the keys of the current record; a value that cannot be read raises.
void LeChavesFormula(TDataSet* DataSet, TChavesFormula& Chaves)
{
  // a vector of the right size that nobody shares is filled where it is
  if (Chaves.size() != cfQuantidadeChaves || !Chaves.isDetached())
    Chaves = TChavesFormula(cfQuantidadeChaves);
  QVariant* chaves = Chaves.data();
  // an int already in place takes the new value where it is
  auto inteiro = [chaves](int I, int Valor) {
    if (chaves[I].typeId() == QMetaType::Int)
      *static_cast<int*>(chaves[I].data()) = Valor;
    else
      chaves[I] = Valor;
  };
  // the entries of keys the dataset lacks: 0, or no text
  auto vazia = [&](int I) {
    if (I < cfCODLOC)
      inteiro(I, 0);
    else if (chaves[I].isValid())
      chaves[I] = QVariant();
  };
  if (!DataSet) {
    for (int i = 0; i < cfQuantidadeChaves; ++i)
      vazia(i);
    return;
  }
  const TCamposChave& campos = CamposChave(DataSet);
  int i = 0;
  try {
    for (; i < cfQuantidadeChaves; ++i) {
      TField* f = campos.Campos[i];
      if (!f) {
        vazia(i);
        continue;
      }
      // an integer column is read as an integer, without a copy of its value
      if (i < cfCODLOC && ChaveInteira(f)) {
        int valor = 0;
        inteiro(i, InteiroGuardadoFormula(f, valor) ? valor : f->IsNull() ? 0 : f->AsInteger());
        continue;
      }
      // one read of the value: null gives 0 or no text
      const QVariant v = f->Value();
      const int tipo = v.typeId();
      if (i < cfCODLOC)
        Chaves[i] = v.isNull() ? 0 : tipo == QMetaType::Int || tipo == QMetaType::LongLong ? v.toInt() : f->AsInteger();
      else
        Chaves[i] = v.isNull()
                        ? QVariant()
                        : QVariant((tipo == QMetaType::QString ? v.toString() : f->AsString()).left(TamanhoTexto(i)));
    }
  } catch (...) {
    // the key that failed and those after it stay 0 or empty
    for (; i < cfQuantidadeChaves; ++i)
      vazia(i);
    throw;
  }
  // a movement context never carries contract keys
  if (Chaves.at(cfIDMOV).toInt() != 0) {
    inteiro(cfIDCNT, 0);
    inteiro(cfNSEQITMCNT, 0);
  }
}

void LeChavesAvaliacao(TDataSet* DataSet, TChavesFormula& Chaves)
{
  GColigadaContexto = CurrentCodColigada();
  LeChavesFormula(DataSet, Chaves);
  GuardaUltimasChaves(Chaves);
}

bool tTFormula::GetContextKeys(int, TDataSet* DataSet, TChavesFormula& Chaves)
{
  GColigadaContexto = CurrentCodColigada();
  try {
    LeChavesFormula(DataSet, Chaves);
  } catch (...) {
    // the entries not read stay 0 or empty
  }
  const bool mudou = Chaves != GUltimasChaves;
  GuardaUltimasChaves(Chaves);
  return mudou;
}

bool tTFormula::GetParamDefs(TChavesFormula& Chaves)
{
  TDadosInstancia* d = DadosInstancia();
  if (!d)
    return false;
  Chaves = {d->IDMOV, d->NSEQITMMOV, d->IDPRD,  d->IDCNT,     d->NSEQITMCNT,
            d->IDLAN, d->CODFILIAL,  d->CODLOC, d->CODCCUSTO, d->CODDEPARTAMENTO};
  return true;
}

QString tTFormula::BuildContextSQL()
{
  const int coligada = CurrentCodColigada();
  // the sample joins the products and their stock: a database without them, or a company
  // without movements, has no sample and formulas are tried without context
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  for (const char* tabela : {"TMOV", "TITMMOV", "TPRD", "TPRDLOC"})
    if (!ExisteTabela(db, QString::fromLatin1(tabela)))
      return QString();
  QString hint;
  GetNoLockHint(hint);
  const QVariant numero =
      ExecSQLValor(QStringLiteral("SELECT MAX(NUMEROMOV) FROM TMOV ") + hint + QStringLiteral("WHERE CODCOLIGADA = :1"),
                   {coligada}, QVariant());
  if (numero.isNull())
    return QString();
  QString n = numero.toString();
  n.replace(u'\'', QStringLiteral("''"));
  const QString mov = QStringLiteral("TMOV") + hint, itm = QStringLiteral("TITMMOV") + hint,
                prd = QStringLiteral("TPRD") + hint, loc = QStringLiteral("TPRDLOC") + hint;
  if (IsOracleDatabase())
    return QStringLiteral(
               "SELECT TEMP.* FROM (SELECT TMOV.IDMOV, TMOV.SERIE Serie, TMOV.NUMEROMOV Numero, TMOV.CODFILIAL, "
               "TMOV.CODLOC, TMOV.VALORLIQUIDO ValorLiquido, TITMMOV.NSEQITMMOV, TITMMOV.NUMEROSEQUENCIAL Item, "
               "TPRD.CODIGOPRD Produto, TPRD.IDPRD, TPRDLOC.SALDOFISICO2 SaldoAtual, TMOV.CODCOLIGADA, "
               "TMOV.NUMEROMOV FROM TMOV, TITMMOV, TPRD, TPRDLOC WHERE TMOV.CODCOLIGADA = TITMMOV.CODCOLIGADA(+) "
               "AND TMOV.IDMOV = TITMMOV.IDMOV(+) AND TITMMOV.CODCOLIGADA = TPRD.CODCOLIGADA(+) AND TITMMOV.IDPRD = "
               "TPRD.IDPRD(+) AND TMOV.CODCOLIGADA = TPRDLOC.CODCOLIGADA(+) AND TITMMOV.IDPRD = TPRDLOC.IDPRD(+) "
               "AND TMOV.CODFILIAL = TPRDLOC.CODFILIAL(+) AND TMOV.CODLOC = TPRDLOC.CODLOC(+)) TEMP WHERE "
               "TEMP.CODCOLIGADA = %1 AND TEMP.NUMEROMOV = '%2'")
        .arg(coligada)
        .arg(n);
  return QStringLiteral(
             "SELECT TMOV.IDMOV, TMOV.SERIE Serie, TMOV.NUMEROMOV Numero, TMOV.CODFILIAL, TMOV.CODLOC, "
             "TMOV.VALORLIQUIDO ValorLiquido,  TITMMOV.NSEQITMMOV, TITMMOV.NUMEROSEQUENCIAL Item, "
             "TPRD.CODIGOPRD Produto, TPRD.IDPRD, TPRDLOC.SALDOFISICO2 SaldoAtual  FROM %1 ")
             .arg(mov) +
         QStringLiteral(" LEFT OUTER JOIN %1 ").arg(itm) +
         QStringLiteral(" ON ((TMOV.CODCOLIGADA = TITMMOV.CODCOLIGADA) AND (TMOV.IDMOV = TITMMOV.IDMOV)) ") +
         QStringLiteral(" LEFT OUTER JOIN %1 ").arg(prd) +
         QStringLiteral(" ON ((TITMMOV.CODCOLIGADA = TPRD.CODCOLIGADA) AND (TITMMOV.IDPRD = TPRD.IDPRD)) ") +
         QStringLiteral(" LEFT OUTER JOIN %1 ").arg(loc) +
         QStringLiteral(
             " ON ((TMOV.CODCOLIGADA = TPRDLOC.CODCOLIGADA) AND (TITMMOV.IDPRD = TPRDLOC.IDPRD) AND "
             "(TMOV.CODFILIAL = TPRDLOC.CODFILIAL) AND (TMOV.CODLOC = TPRDLOC.CODLOC)) ") +
         QStringLiteral(" WHERE TMOV.CODCOLIGADA = %1").arg(coligada) +
         QStringLiteral(" AND TMOV.NUMEROMOV = '%1'").arg(n);
}
