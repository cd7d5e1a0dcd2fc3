#include "PEmXCx.h"
#include "PEDadosApp.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"

struct TfPEmXCx::TContabilidade {
  std::unique_ptr<TQXSQuery> ContDeb, ContCred, RatDeb, RatCred;
  void Aplica()
  {
    for (TQXSQuery* q : {ContDeb.get(), ContCred.get(), RatDeb.get(), RatCred.get()})
      q->ApplyUpdates();
  }
  void Confirma()
  {
    for (TQXSQuery* q : {ContDeb.get(), ContCred.get(), RatDeb.get(), RatCred.get()})
      q->CommitUpdates();
  }
};

// A balance movement of one written line.
struct TfPEmXCx::TMovimento {
  int ColCxa = 0;
  QString CodCxa;
  bool Inserida = false;
  int Compensado = 0;
  QVariant CompensadoAnterior;
  Currency Valor;
  QString Documento;
  int Tipo = 0;
  int TipoAnterior = 0;
};

namespace {

TfPEmXCx* GModulo = nullptr;
int GReferencias = 0;

TQXSQuery* NovaConsulta(QObject* Owner, const char* Nome)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->RequestLive = true;
  q->UpdateMode = upWhereKeyOnly;
  q->SetCachedUpdates(true);
  q->SetSQLText(QStringLiteral("SELECT * FROM FXCX WHERE 0=1"));
  return q;
}

std::unique_ptr<TQXSQuery> ConsultaVazia(const QString& Tabela)
{
  auto q = std::make_unique<TQXSQuery>();
  q->DatabaseName = DefaultDatabaseName;
  q->RequestLive = true;
  q->UpdateMode = upWhereKeyOnly;
  q->SetCachedUpdates(true);
  q->SetSQLText(QStringLiteral("SELECT * FROM %1 WHERE 0=1").arg(Tabela));
  q->Open();
  return q;
}

void EmNavegacao(TDataSet* D)
{
  if (D->Active() && (D->State() == dsEdit || D->State() == dsInsert))
    D->Post();
}

int Inteiro(TDataSet* D, const char* N)
{
  TField* f = D->FieldByName(QString::fromLatin1(N));
  return f->IsNull() ? 0 : f->AsInteger();
}

}  // namespace

TfPEmXCx::TfPEmXCx(QObject* Owner) : TDataModule(Owner), FXCx(std::make_unique<TXCx>())
{
  SetName(QStringLiteral("fPEmXCx"));
  qExtrato = NovaConsulta(this, "qExtrato");
  qExtratoAux = NovaConsulta(this, "qExtratoAux");
  for (TQXSQuery* q : {qExtrato, qExtratoAux})
    q->OnNewRecord = [this](TDataSet* D) { NovoRegistro(D); };
  qExtrato->AfterOpen = [this](TDataSet* D) {
    FXCx->ConfiguraTabelasOpcionais(D);
    FXCx->ConfiguraCamposXCx(D);
  };
  qExtrato->AfterScroll = [this](TDataSet* D) { FXCx->ProtegeCamposXCx(D); };
}

TfPEmXCx::~TfPEmXCx()
{
  if (GModulo == this)
    GModulo = nullptr;
}

void TfPEmXCx::NovoRegistro(TDataSet* D)
{
  FXCx->LiberaCamposInclusao(D);
  FXCx->InicializaXCx(D);
}

void TfPEmXCx::Abre()
{
  const QString sql = FFiltro.Condicao.trimmed().isEmpty()
                          ? QStringLiteral("SELECT * FROM FXCX WHERE CODCOLIGADA = :1 ORDER BY DATA, IDXCX")
                          : QStringLiteral("SELECT * FROM FXCX WHERE %1 ORDER BY DATA, IDXCX").arg(FFiltro.Condicao);
  const QVariantList valores =
      FFiltro.Condicao.trimmed().isEmpty() ? QVariantList{CodColigadaAtual()} : FFiltro.Valores;
  qExtrato->Close();
  PrepareSQLDataSet(qExtrato, sql, valores);
  qExtrato->Open();
}

void TfPEmXCx::SetFiltroExtrato(const TFiltroExtrato& Filtro)
{
  FFiltro = Filtro;
  Abre();
}

void TfPEmXCx::AbreExtrato(int Coligada, int IdXCx, TFiltroExtrato& Anterior)
{
  Anterior = FFiltro;
  if (Coligada == 0 && IdXCx == 0)
    SetFiltroExtrato({QStringLiteral(" 0 = 1"), {}});
  else
    SetFiltroExtrato({QStringLiteral(" CODCOLIGADA = :1 AND IDXCX = :2"), {Coligada, IdXCx}});
}

void TfPEmXCx::RestauraExtrato(const TFiltroExtrato& Filtro) { SetFiltroExtrato(Filtro); }

void TfPEmXCx::AbreExtratoConta(int ColCxa, const QString& CodCxa, const QDate& Inicio, const QDate& Fim)
{
  SetFiltroExtrato({QStringLiteral("CODCOLCXA = :1 AND CODCXA = :2 AND DATA >= :3 AND DATA < :4"),
                    {ColCxa, CodCxa, Inicio.startOfDay(), Fim.addDays(1).startOfDay()}});
}

std::unique_ptr<TfPEmXCx::TContabilidade> TfPEmXCx::NovaContabilidade(int, int)
{
  auto c = std::make_unique<TContabilidade>();
  c->ContDeb = ConsultaVazia(QStringLiteral("FXCXCONT"));
  c->ContCred = ConsultaVazia(QStringLiteral("FXCXCONT"));
  c->RatDeb = ConsultaVazia(QStringLiteral("FXCXRAT"));
  c->RatCred = ConsultaVazia(QStringLiteral("FXCXRAT"));
  return c;
}

int TfPEmXCx::ContaLinhasContabeis(int Coligada, int IdXCx, int Tipo)
{
  return ExecSQLValor(QStringLiteral(
                          "SELECT COUNT(*) FROM FXCXCONT WHERE CODCOLIGADA = :1 AND IDXCX = :2 AND TIPO = :3"),
                      {Coligada, IdXCx, Tipo}, 0)
      .toInt();
}

void TfPEmXCx::PreparaLinha(TDataSet* D, bool Inserida, bool DoUsuario)
{
  // the rules write columns that the read-only state of an existing line closes
  for (int i = 0; i < D->FieldCount(); ++i)
    D->Fields(i)->ReadOnly = false;
  D->Edit();
  FXCx->NormalizaXCx(D);
  if (Inserida)
    FXCx->PreparaInclusaoXCx(D);
  D->Post();
  // checked in browse state, where the old values are those read from the database
  FXCx->ConsisteXCx(D, DoUsuario);
}

void TfPEmXCx::CancelaPendentes()
{
  if (qExtratoAux->Active()) {
    if (qExtratoAux->State() == dsEdit || qExtratoAux->State() == dsInsert)
      qExtratoAux->Cancel();
    qExtratoAux->CancelUpdates();
    qExtratoAux->Close();
  }
  FContabilidades.clear();
}

void TfPEmXCx::Cancela()
{
  if (qExtrato->Active()) {
    if (qExtrato->State() == dsEdit || qExtrato->State() == dsInsert)
      qExtrato->Cancel();
    qExtrato->CancelUpdates();
  }
  CancelaPendentes();
}

void TfPEmXCx::Salva()
{
  try {
    SalvaUmaVez();
    FFalhaContabil = false;
  } catch (const EContabilidadeXCx& e) {
    FFalhaContabil = true;
    TrataErroContabilizacao(e.Message(), false);
  } catch (const Exception&) {
    FFalhaContabil = false;
    throw;
  }
}

void TfPEmXCx::TrataErroContabilizacao(const QString& Mensagem, bool ErroGeracao)
{
  const QString base = ErroGeracao
                           ? QStringLiteral("Erro. A contabilização não foi gerada.")
                           : QStringLiteral("O extrato não foi gerado, pois a contabilização não foi efetuada.");
  if (!OnErroContabilizacao)
    throw Exception(base + u'\r' + Mensagem);
  QVariant v(Mensagem);
  QString anterior;
  for (;;) {
    anterior = v.toString();
    FFalhaContabil = false;
    OnErroContabilizacao(v);
    if (v.toInt() == 2 && v.typeId() != QMetaType::QString)
      throw Exception(base);
    try {
      SalvaUmaVez();
      return;
    } catch (const EContabilidadeXCx& e) {
      FFalhaContabil = true;
      // the handler changed nothing that mattered: the same failure ends the save
      if (e.Message() == anterior)
        throw Exception(base + u'\r' + e.Message());
      v = e.Message();
    }
  }
}

void TfPEmXCx::SalvaUmaVez()
{
  EmNavegacao(qExtrato);
  if (!qExtrato->Active() || !qExtrato->UpdatesPending())
    return;
  CancelaPendentes();
  TDatabase* db = qExtrato->Database();
  const bool iniciou = !db->InTransaction();
  if (iniciou)
    db->StartTransaction();
  std::vector<TMovimento> movimentos;
  try {
    // validation pass: every changed line of the user is completed and checked
    std::vector<TBookmark> inseridas;
    struct TControles {
      TDataSet* D;
      explicit TControles(TDataSet* DataSet) : D(DataSet) { D->DisableControls(); }
      ~TControles() { D->EnableControls(); }
    } controles(qExtrato);
    const TBookmark atual = qExtrato->GetBookmark();
    try {
      // written directly when the validation pass is off
      for (qExtrato->First(); PassoValidacao && !qExtrato->Eof(); qExtrato->Next()) {
        const TUpdateStatus st = qExtrato->UpdateStatus();
        if (st != usInserted && st != usModified)
          continue;
        PreparaLinha(qExtrato, st == usInserted, true);
        if (st == usInserted)
          inseridas.push_back(qExtrato->GetBookmark());
      }
    } catch (...) {
      if (qExtrato->State() == dsEdit || qExtrato->State() == dsInsert)
        qExtrato->Cancel();
      throw;
    }
    // accounting of the new lines, then the lines they derive
    qExtratoAux->Close();
    PrepareSQLDataSet(qExtratoAux, QStringLiteral("SELECT * FROM FXCX WHERE 0=1"), {});
    qExtratoAux->Open();
    {
      for (const TBookmark& b : inseridas) {
        qExtrato->GotoBookmark(b);
        auto c = NovaContabilidade(Inteiro(qExtrato, "CODCOLIGADA"), Inteiro(qExtrato, "IDXCX"));
        FXCx->ContabilizaXCx(true, qExtrato, nullptr, c->RatCred.get(), c->RatDeb.get(), c->ContCred.get(),
                             c->ContDeb.get());
        FContabilidades.push_back(std::move(c));
        if (TXCx::EhTransferencia(qExtrato))
          FXCx->IncluiDepositoTransferencia(qExtrato, qExtratoAux);
        if (FXCx->GeraCPMF(qExtrato))
          FXCx->IncluiCPMF(qExtrato, qExtratoAux);
      }
    }
    // the derived lines: completed, checked and accounted; a failed accounting leaves the
    // line to be accounted later
    for (qExtratoAux->First(); !qExtratoAux->Eof(); qExtratoAux->Next()) {
      PreparaLinha(qExtratoAux, true, false);
      auto c = NovaContabilidade(Inteiro(qExtratoAux, "CODCOLIGADA"), Inteiro(qExtratoAux, "IDXCX"));
      try {
        if (Inteiro(qExtratoAux, "TIPO") == 11)
          FXCx->GeraContabilidadeAux(qExtratoAux, c->ContDeb.get(), nullptr, c->RatCred.get(), c->RatDeb.get(),
                                     c->ContCred.get());
        FXCx->ConsisteContabilidadeXCx(qExtratoAux, c->ContDeb.get(), c->ContCred.get(), c->RatDeb.get());
      } catch (const Exception&) {
        if (Inteiro(qExtratoAux, "CONTABIL") == 1) {
          qExtratoAux->Edit();
          qExtratoAux->FieldByName(QStringLiteral("CONTABIL"))->SetAsInteger(3);
          qExtratoAux->Post();
        }
        c = NovaContabilidade(0, 0);
      }
      FContabilidades.push_back(std::move(c));
    }
    // the balance movements of the lines about to be written
    const auto movimento = [&](TDataSet* D, bool Inserida) {
      TMovimento m;
      m.ColCxa = Inteiro(D, "CODCOLCXA");
      m.CodCxa = D->FieldByName(QStringLiteral("CODCXA"))->AsString();
      m.Inserida = Inserida;
      TField* comp = D->FieldByName(QStringLiteral("COMPENSADO"));
      m.Compensado = comp->IsNull() ? -1 : comp->AsInteger();
      if (!Inserida)
        m.CompensadoAnterior = comp->OldValue();
      m.Valor = D->FieldByName(QStringLiteral("VALOR"))->AsCurrency();
      m.Documento = D->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString();
      m.Tipo = Inteiro(D, "TIPO");
      const QVariant tipoAnterior = D->FieldByName(QStringLiteral("TIPO"))->OldValue();
      m.TipoAnterior = Inserida || tipoAnterior.isNull() ? 0 : tipoAnterior.toInt();
      movimentos.push_back(m);
    };
    for (qExtrato->First(); !qExtrato->Eof(); qExtrato->Next()) {
      const TUpdateStatus st = qExtrato->UpdateStatus();
      if (st == usInserted || st == usModified)
        movimento(qExtrato, st == usInserted);
    }
    for (qExtratoAux->First(); !qExtratoAux->Eof(); qExtratoAux->Next())
      movimento(qExtratoAux, true);
    if (qExtrato->BookmarkValid(atual))
      qExtrato->GotoBookmark(atual);

    // write pass
    qExtrato->ApplyUpdates();
    qExtratoAux->ApplyUpdates();
    for (auto& c : FContabilidades)
      c->Aplica();
    for (const TMovimento& m : movimentos) {
      if (m.Inserida) {
        AtualizaSaldoCaixa(m.ColCxa, m.CodCxa, m.Compensado, m.Valor);
        AtualizaUltimoCheque(m.ColCxa, m.CodCxa, m.Documento, m.Tipo);
        continue;
      }
      if (m.Compensado >= 0 && (m.CompensadoAnterior.isNull() || m.CompensadoAnterior.toInt() != m.Compensado)) {
        // a cancelled line leaves the balance that held it
        if (m.Compensado == 2)
          AtualizaSaldoCaixa(m.ColCxa, m.CodCxa, m.CompensadoAnterior.toInt() == 1 ? 1 : 2, -m.Valor);
        else
          TransfereSaldoCompensacao(m.ColCxa, m.CodCxa, m.CompensadoAnterior.toInt(), m.Valor);
      }
      if (m.Tipo == 7 && m.TipoAnterior != 7)
        AtualizaUltimoCheque(m.ColCxa, m.CodCxa, m.Documento, m.Tipo);
    }
    if (iniciou)
      db->Commit();
  } catch (...) {
    if (iniciou && db->InTransaction())
      db->Rollback();
    CancelaPendentes();
    throw;
  }
  qExtrato->CommitUpdates();
  qExtratoAux->CommitUpdates();
  qExtratoAux->Close();
  for (auto& c : FContabilidades)
    c->Confirma();
  FContabilidades.clear();
  FXCx->ProtegeCamposXCx(qExtrato);
}

TfPEmXCx* GetPEmXCx()
{
  if (!GModulo)
    GModulo = new TfPEmXCx();
  ++GReferencias;
  return GModulo;
}

void ReleasePEmXCx()
{
  if (GReferencias > 0 && --GReferencias == 0) {
    delete GModulo;
    GModulo = nullptr;
  }
}
