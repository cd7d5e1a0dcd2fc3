/*
 * Extends the base entry module by chaining handlers onto its datasets: the open and before-post
 * handlers already present are kept and run ahead of the ones added here. Opening the entry query
 * clears the net-value cache and attaches text conversions to its fields, and posting an entry
 * runs the checks and fills in generated numbers. Edits gather in cached updates until
 * GravaLancamentos writes them in one transaction; cancelling the entry drops them. Checks and
 * number generation are largely handed to the object returned by Lancamento(), which also holds
 * the cache.
 */
#include "PEmLanFin.h"
#include "PEmLan.h"
#include "PEuContab.h"
#include "PEuDatas.h"
#include "PEuLancamento.h"
#include "PEuParam.h"
#include "PEuServLan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <QtCore/QDateTime>

namespace {

TField* FinCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

void AplicaSeAberto(TDataSet* D)
{
  if (D->Active())
    D->ApplyUpdates();
}

}  // namespace

TfPEmLanFin::TfPEmLanFin(QObject* Owner) : TfPEmLanBase(Owner)
{
  SetName(QStringLiteral("fPEmLanFin"));
  qLanRatCCu->SetSQLText(QStringLiteral(
      "SELECT FLANRATCCU.*, GCCUSTO.NOME FROM FLANRATCCU LEFT JOIN GCCUSTO ON GCCUSTO.CODCOLIGADA = "
      "FLANRATCCU.CODCOLIGADA AND GCCUSTO.CODCCUSTO = FLANRATCCU.CODCCUSTO WHERE FLANRATCCU.CODCOLIGADA = :CODCOLIGADA "
      "AND FLANRATCCU.IDLAN = :IDLAN"));
  qLanRatDep->SetSQLText(QStringLiteral(
      "SELECT FLANRATDEP.*, GDEPTO.NOME FROM FLANRATDEP LEFT JOIN GDEPTO ON GDEPTO.CODCOLIGADA = "
      "FLANRATDEP.CODCOLIGADA AND GDEPTO.CODFILIAL = FLANRATDEP.CODFILIAL AND GDEPTO.CODDEPARTAMENTO = "
      "FLANRATDEP.CODDEPARTAMENTO WHERE FLANRATDEP.CODCOLIGADA = :CODCOLIGADA AND FLANRATDEP.IDLAN = :IDLAN"));
  Inicializa();
  // The two text methods are virtual, but during construction C++ calls this class's own versions.
  // A derived class that overrides them has to call MontaSQLVazio again from its own constructor.
  MontaSQLVazio();
  // The present handler is copied before the event is overwritten; without the copy the base
  // module's work on open would be lost.
  const TDataSetNotifyEvent aberto = qLan->AfterOpen;
  qLan->AfterOpen = [this, aberto](TDataSet* D) {
    if (aberto)
      aberto(D);
    ConfiguraCamposFin(D);
  };
  const TDataSetNotifyEvent abrindo = qLan->BeforeOpen;
  qLan->BeforeOpen = [this, abrindo](TDataSet* D) {
    if (abrindo)
      abrindo(D);
    LanValorLiquidoCache()->Limpa();
  };
  FAntesGravarBase = qLan->BeforePost;
  qLan->BeforePost = [this](TDataSet* D) { qLanBeforePostFin(D); };
  qLan->AfterCancel = [this](TDataSet*) { DescartaAlteracoes(); };
  for (const bool ccusto : {true, false}) {
    TDataSet* rateio = ccusto ? static_cast<TDataSet*>(qLanRatCCu) : qLanRatDep;
    const TDataSetNotifyEvent formata = rateio->AfterOpen;
    rateio->AfterOpen = [this, formata, ccusto](TDataSet* D) {
      if (formata)
        formata(D);
      // The handler goes on after each open and captures the dataset, so a code typed in an
      // apportionment row refreshes the name beside it.
      FinCampo(D, ccusto ? "CODCCUSTO" : "CODDEPARTAMENTO")->OnChange = [this, D, ccusto](TField*) {
        NomeRateio(D, ccusto);
      };
    };
  }
}

TfPEmLanFin::~TfPEmLanFin() = default;

void TfPEmLanFin::MontaSQLVazio()
{
  QString t1, t2;
  GetTextoExtra1(t1);
  GetTextoExtra2(t2);
  qLan->Close();
  // The condition on -1 lets the query open with its full set of fields and no entry loaded. The
  // dataset is left closed here.
  qLan->SQL = QStringList{t1, t2 + QStringLiteral(" AND FLAN.IDLAN = -1 ")};
}

void TfPEmLanFin::GetTextoExtra1(QString& Texto)
{
  Texto = QStringLiteral(" SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL  FROM   FLAN, FCFO ");
}

void TfPEmLanFin::GetTextoExtra2(QString& Texto)
{
  Texto = QStringLiteral(
      " WHERE FLAN.CODCOLIGADA = :CODCOLIGADA AND FLAN.CODCOLCFO = FCFO.CODCOLIGADA AND FLAN.CODCFO = FCFO.CODCFO ");
}

void TfPEmLanFin::ConfiguraCamposFin(TDataSet* D)
{
  // The select texts can be overridden, so each field is looked up and skipped when the query does
  // not bring it.
  if (TField* f = D->FindField(QStringLiteral("CNABSTATUS")))
    f->OnGetText = [](TField* F, QString& Texto, bool) { Texto = TextoCNABStatus(F->Value()); };
  for (const char* c : {"JAIMPRIMIU", "LIBAUTORIZADA", "TEMCHEQUEPARCIAL", "ALTERACAOBLOQUEADA"})
    if (TField* f = D->FindField(QString::fromLatin1(c)))
      f->OnGetText = [](TField* F, QString& Texto, bool) { Texto = TextoSimNao(F->Value()); };
  if (TField* f = D->FindField(QStringLiteral("BAIXAAUTORIZADA")))
    f->OnGetText = [](TField* F, QString& Texto, bool) { Texto = TextoBaixaAutorizada(F->Value()); };
  if (TField* f = D->FindField(QStringLiteral("CODTDO")))
    f->OnValidate = [this](TField* F) { qLanCODTDOValidate(F); };
  if (TField* f = D->FindField(QStringLiteral("MESDECOMPETENCIA"))) {
    f->EditMask = QStringLiteral("00/0000;1;_");
    f->OnGetText = [](TField* F, QString& Texto, bool) { Texto = TextoMesCompetencia(F->Value()); };
    f->OnSetText = [](TField* F, const QString& Texto) { F->SetValue(ValorMesCompetencia(Texto)); };
  }
}

void TfPEmLanFin::qLanCODTDOValidate(TField* F)
{
  // A number is drawn only for a new entry; changing the document type of an existing one keeps
  // the number it has.
  if (qLan->State() != dsInsert || !FNumeraDocumento || !ParametrosPecuno()->UsarNumDocSequencial)
    return;
  QString numero;
  ProximoNumeroAutoIncTipoDoc(F->AsString(), numero);
  FinCampo(qLan, "NUMERODOCUMENTO")->SetAsString(numero);
}

QString TfPEmLanFin::TextoCNABStatus(const QVariant& Valor)
{
  return Valor.isNull() ? QString() : TfPEmLan::TextoCNABStatus(Valor);
}

QString TfPEmLanFin::TextoSimNao(const QVariant& Valor) { return TfPEmLan::TextoSimNao(Valor); }

QString TfPEmLanFin::TextoBaixaAutorizada(const QVariant& Valor) { return TfPEmLan::TextoBaixaAutorizada(Valor); }

QString TfPEmLanFin::TextoMesCompetencia(const QVariant& Valor) { return TfPEmLan::TextoMesCompetencia(Valor); }

QVariant TfPEmLanFin::ValorMesCompetencia(const QString& Texto) { return TfPEmLan::ValorMesCompetencia(Texto); }

QString TfPEmLanFin::NossoNumeroComId(const QString& Atual, int IdLan, int Posicao, int Tamanho, bool Zeros)
{
  QString id = QString::number(IdLan);
  if (Zeros && id.length() < Tamanho)
    id = QString(Tamanho - id.length(), u'0') + id;
  // With Atual "ABCDEFGHIJ", id 123, position 3, length 5 and zeros, left(2) gives "AB", the id
  // becomes "00123" and mid(7) gives "HIJ": "AB00123HIJ". An id longer than Tamanho is not cut.
  return Atual.left(qMax(0, Posicao - 1)) + id + Atual.mid(Posicao - 1 + Tamanho);
}

void TfPEmLanFin::qLanBeforePostFin(TDataSet* D)
{
  if (FAntesGravarBase)
    FAntesGravarBase(D);
  Lancamento()->ConsisteClienteFornecedor(D, false, FinCampo(D, "VALORORIGINAL")->AsCurrency());
  // A new entry has its issue period checked regardless of the parameter; an edited one skips the
  // check only when AlterarForaPerEmi is set.
  if (D->State() == dsInsert || !ParametrosPecuno()->AlterarForaPerEmi)
    Lancamento()->ConsistePeriodoEmissao();
  if (D->State() == dsInsert)
    CompletaNossoNumero(D);
  // The values about to be posted may change the net value, so the one remembered for this entry
  // is dropped and has to be computed anew.
  LanValorLiquidoCache()->Remove(FinCampo(D, "IDLAN")->AsInteger());
  // the journal sequence exists in the Portuguese edition only
  if (EhPortugal() && FinCampo(D, "SEQDIARIO")->IsNull() && FinCampo(D, "STATUSLAN")->AsInteger() != 2) {
    TPEDiarioPTG diario;
    QString codigo, sequencia;
    // The journal code comes first because the sequence is generated for that code. The IsNull
    // test above keeps an entry that already has a sequence from taking another.
    diario.GeraDiarioLan(D, 4, codigo, FinCampo(D, "CODEVENTO")->AsInteger());
    FinCampo(D, "CODDIARIO")->SetAsString(codigo);
    diario.GeraSeqDiarioLan(D, 4, sequencia, FinCampo(D, "DATACONTABILIZ")->AsDateTime().date(), codigo);
    FinCampo(D, "SEQDIARIO")->SetAsString(sequencia);
  }
}

TLanValorLiquidoCache* TfPEmLanFin::LanValorLiquidoCache() { return &Lancamento()->CacheValorLiquido; }

void TfPEmLanFin::CompletaNossoNumero(TDataSet* D)
{
  int posicao = 0, tamanho = 0;
  // Without a place for the identifier, the number stays as typed. Otherwise IDLAN must already
  // hold its value, since it is written into the text here.
  if (!Lancamento()->IdentificadorNoNossoNumero(D, posicao, tamanho))
    return;
  TField* nosso = FinCampo(D, "CNABNOSSONUMERO");
  nosso->SetAsString(NossoNumeroComId(nosso->AsString(), FinCampo(D, "IDLAN")->AsInteger(), posicao, tamanho,
                                      ParametrosPecuno()->PreencheZerosEsq));
}

void TfPEmLanFin::NomeRateio(TDataSet* D, bool CCusto)
{
  // NOME comes from the join and would keep showing the former code's name until the next read.
  // For a department the row's CODFILIAL is part of the key, so it must be filled before the
  // department code.
  TField* nome = D->FindField(QStringLiteral("NOME"));
  if (!nome)
    return;
  const QVariant valor =
      CCusto
          ? ExecSQLValor(QStringLiteral("SELECT NOME FROM GCCUSTO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2"),
                         {FinCampo(D, "CODCOLIGADA")->Value(), FinCampo(D, "CODCCUSTO")->Value()}, QString())
          : ExecSQLValor(QStringLiteral("SELECT NOME FROM GDEPTO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODFILIAL = "
                                        ":2 AND CODDEPARTAMENTO = :3"),
                         {FinCampo(D, "CODCOLIGADA")->Value(), FinCampo(D, "CODFILIAL")->Value(),
                          FinCampo(D, "CODDEPARTAMENTO")->Value()},
                         QString());
  nome->SetAsString(valor.toString());
}

void TfPEmLanFin::GravaCacheDataSets()
{
  // Updates are applied in this order, the entry first. No dataset is committed until each open
  // one has been applied, so a failure in this method leaves the caches it was applying
  // uncommitted.
  const QList<TDataSet*> ordem{qLan,    qLanRatCCu, qLanRatDep, qLanContDeb, qLanContCred,
                               qLanRat, qTrbLan,    qLanCompl,  qRelLan,     qValorINSS};
  try {
    for (TDataSet* d : ordem)
      AplicaSeAberto(d);
  } catch (const Exception& e) {
    throw Exception(e.Message());
  }
  for (TDataSet* d : ordem)
    if (d->Active())
      d->CommitUpdates();
}

// Nothing to register while no restriction reaches these datasets on their own.
void TfPEmLanFin::RegistraDataSetsSeguranca() {}

void TfPEmLanFin::CancelaCacheDataSets()
{
  for (TDataSet* d :
       {qLan, qLanContDeb, qLanContCred, qLanRat, qLanRatCCu, qLanRatDep, qTrbLan, qLanCompl, qRelLan, qValorINSS})
    if (d->Active() && d->UpdatesPending())
      d->CancelUpdates();
}

void TfPEmLanFin::GravaLancamentos()
{
  TDatabase* db = qLan->Database();
  // When a caller already runs a transaction, this save joins it and leaves both commit and
  // rollback to that caller.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    SalvaDesligaFiltros();
    for (TDataSet* d : {qLanRat, qLanContDeb, qLanContCred, qTrbLan, qLanRatCCu, qLanRatDep})
      AplicaSeAberto(d);
    for (TDataSet* d : {qLanRat, qLanContDeb, qLanContCred, qTrbLan, qLanRatCCu, qLanRatDep})
      if (d->Active())
        d->CommitUpdates();
    GravaComplemento();
    GravaCacheDataSets();
    RestauraFiltros();
    if (propria)
      db->Commit();
  } catch (...) {
    RestauraFiltros();
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
  // Reached only after a successful save; on failure the exception leaves before the flag is
  // raised or the batch memory released.
  RecalcularValorLiquidoVisao = true;
  LiberaMemoriaLote();
}

void TfPEmLanFin::DescartaAlteracoes() { CancelaAtualizacoes(); }

void TfPEmLanFin::FinalizaLancamento()
{
  // The apportionments are checked first, so accounting is not generated from shares that the
  // check refuses.
  Lancamento()->ConsisteRateios();
  if (ParametrosPecuno()->IntegracaoQXRatium)
    Lancamento()->GeraContabilizacaoInclusao();
}

void TfPEmLanFin::PreencheDatasPadrao(TDataSet* DataSet, bool AplicaPrevisao, const QString& CamposInformados)
{
  PreencheDatasDefault(DataSet, AplicaPrevisao, CamposInformados);
}

void TfPEmLanFin::ConsisteRateios() { Lancamento()->ConsisteRateios(); }

void TfPEmLanFin::RedistribuiRateio(TDataSet* Rateio, Currency TotalAnterior, Currency ValorNovo)
{
  if (!Rateio->Active() || Rateio->IsEmpty())
    return;
  const int decimais = ParametrosPecuno()->NumCasasDecimais;
  const int linhas = Rateio->RecordCount();
  Currency soma;
  Rateio->First();
  for (int i = 1; i <= linhas && !Rateio->Eof(); ++i) {
    TField* v = FinCampo(Rateio, "VALOR");
    // Rounding differences end in the last row. Rows 30, 30 and 40 taken from 100 to 50.01 with
    // two decimals give 15.00, 15.00 and 50.01 - 30.00 = 20.01. With an old total of zero there is
    // no proportion to keep: the last row takes the whole new value and the others zero.
    Currency novo = ValorNovo - soma;
    if (i < linhas)
      novo = TotalAnterior == Currency() ? Currency()
                                         : ArredondaPara(v->AsCurrency() * ValorNovo / TotalAnterior, decimais);
    Rateio->Edit();
    v->SetAsCurrency(novo);
    Rateio->Post();
    soma += novo;
    Rateio->Next();
  }
}

void TfPEmLanFin::GeraCodigoBarras(TDataSet* Query) { Lancamento()->GeraCodigoBarras(Query, qTrbLan); }

void TfPEmLanFin::GeraNossoNumero(TDataSet* Query) { Lancamento()->GeraNossoNumero(Query); }
