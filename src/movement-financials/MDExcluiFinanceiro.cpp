#include "MDClasses.h"
#include "MDGeraFinanceiro.h"
#include "MDMovimentoServ.h"
#include "MDuUtil.h"
#include "PEmLan.h"
#include "PEuFatura.h"
#include "PEuInsLan.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <algorithm>
#include <exception>
#include <functional>

namespace {

int ExColigada() { return QXSApplication()->GetCodColigada(); }

int ExGerouFatura(const QString& Sql, const QVariantList& Valores) { return ExecSQLValor(Sql, Valores, 0).toInt(); }

QDate ExDataContexto()
{
  const QDate d = PlenorbQX() ? PlenorbQX()->GetContextDate() : QDate();
  return d.isValid() ? d : QXSApplication()->GetDataBase();
}

struct TLancamentoMov {
  int IdLan;
  int Status;
  QString CodTdo;
  Currency ValorIrrf;
};

QList<TLancamentoMov> ExLancamentosMovimento(int IdMov)
{
  // the columns taken, not the entry's whole row, by a query kept from one movement to the next;
  // sorted after the movement's index found them (the key's order would walk every entry of the
  // company on SQLite, which knows nothing of how many a company holds)
  const TConsultaGuardada q(QStringLiteral("SELECT IDLAN, STATUSLAN, CODTDO, VALORIRRF FROM FLAN(NOLOCK) WHERE "
                                           "CODCOLIGADA=:1 AND IDMOV=:2 ORDER BY +IDLAN DESC"),
                            {ExColigada(), IdMov});
  QList<TLancamentoMov> r;
  for (q->First(); !q->Eof(); q->Next()) {
    const TField* irrf = q->FieldByName(QStringLiteral("VALORIRRF"));
    r << TLancamentoMov{q->FieldByName(QStringLiteral("IDLAN"))->AsInteger(),
                        q->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger(),
                        q->FieldByName(QStringLiteral("CODTDO"))->AsString(),
                        irrf->IsNull() ? Currency() : irrf->AsCurrency()};
  }
  return r;
}

// The invoices of the movement that are not cancelled, each cancelled with its instalments.
QList<int> ExCancelaFaturas(int IdMov, QList<int>* Todas)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FFAT(NOLOCK) WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
                        {ExColigada(), IdMov});
  QList<int> abertas;
  for (q->First(); !q->Eof(); q->Next()) {
    const int id = q->FieldByName(QStringLiteral("IDFAT"))->AsInteger();
    if (Todas)
      *Todas << id;
    if (q->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger() != 2)
      abertas << id;
  }
  q.reset();
  for (int id : abertas)
    CancelaFatura(id, false);
  return abertas;
}

// The entry's status as stored now (-1: gone); cancelling one entry, or removing its
// income-tax entry, may have taken related ones along.
int ExStatusAtual(int IdLan)
{
  return ExecSQLValor(QStringLiteral("SELECT STATUSLAN FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                      {ExColigada(), IdLan}, -1)
      .toInt();
}

// Whether a failure of what runs now undoes the whole transaction it runs in: one opened
// for it, or the caller's when the caller says so.
bool ExDesfeitaInteira(bool PeloChamador)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return PeloChamador || !db->InTransaction();
}

// While it lives, the entry module writes without savepoints of its own when Liga holds.
struct TExSemSavepoints {
  TExSemSavepoints(TInsLan* I, bool Liga) : Ins(I), Antes(I->DesfeitaPeloChamador())
  {
    I->SetDesfeitaPeloChamador(Antes || Liga);
  }
  ~TExSemSavepoints() { Ins->SetDesfeitaPeloChamador(Antes); }
  TExSemSavepoints(const TExSemSavepoints&) = delete;
  TExSemSavepoints& operator=(const TExSemSavepoints&) = delete;
  TInsLan* Ins;
  bool Antes;
};

}  // namespace

namespace financeiromov {

class TFinanceiro::TInsLanDoPasso {
public:
  explicit TInsLanDoPasso(TFinanceiro* F) : Financeiro(F), Emprestado(!F->FInsLan)
  {
    if (Emprestado)
      if (std::unique_ptr<TInsLan> ins = TomaInsLanGuardado())
        F->UsaInsLan(std::move(ins));
  }
  // a step that failed frees its object: what it left is not known
  ~TInsLanDoPasso()
  {
    if (!Emprestado || !Financeiro->FInsLan)
      return;
    std::unique_ptr<TInsLan> ins = std::move(Financeiro->FInsLan);
    if (std::uncaught_exceptions() == Excecoes)
      DevolveInsLan(std::move(ins));
  }
  TInsLanDoPasso(const TInsLanDoPasso&) = delete;
  TInsLanDoPasso& operator=(const TInsLanDoPasso&) = delete;

private:
  TFinanceiro* Financeiro;
  bool Emprestado;
  int Excecoes = std::uncaught_exceptions();
};

int TFinanceiro::LancamentoRelacionado(int CodColigada, int IdLan, int Tipo)
{
  return ExecSQLValor(QStringLiteral(
                          "SELECT IDLANREL FROM   FRELLAN (NOLOCK) WHERE  CODCOLIGADA = :Coligada AND        "
                          "IDLAN       = :IDLan AND        TIPOREL     = :ctTipoRel"),
                      {CodColigada, IdLan, Tipo}, 0)
      .toInt();
}

int TFinanceiro::GerouFaturaDe(int IdMov, const QString& Sql, const QVariantList& Valores) const
{
  if (IdMov != 0 && FGerouFaturaLida.first == IdMov)
    return FGerouFaturaLida.second;
  return ExGerouFatura(Sql, Valores);
}

bool TFinanceiro::VerificaGerouFatura(int IdMovimento, TDataSet* Vinculados, bool IncluiAdiantamentos)
{
  const TInsLanDoPasso passo(this);
  const bool inteira = ExDesfeitaInteira(FDesfeitaPeloChamador);
  EmTransacaoMov([&] {
    const int gerou =
        GerouFaturaDe(IdMovimento,
                      QStringLiteral(
                          "SELECT GEROUFATURA FROM TMOV(NOLOCK) WHERE IDMOV = :IDMOV AND CODCOLIGADA=:CODCOLIGADA "),
                      {IdMovimento, ExColigada()});
    if (Vinculados && Vinculados->Active()) {
      Vinculados->DisableControls();
      struct TReabilita {
        TDataSet* D;
        ~TReabilita() { D->EnableControls(); }
      } reabilita{Vinculados};
      for (Vinculados->First(); !Vinculados->Eof(); Vinculados->Next()) {
        Vinculados->Edit();
        Vinculados->FieldByName(QStringLiteral("IDLAN"))->Clear();
      }
    }
    if (gerou == 1) {
      QList<int> todas;
      ExCancelaFaturas(IdMovimento, &todas);
      TSelectionList lista;
      for (int id : todas)
        lista.AddSelecao(QString::number(id));
      if (lista.Count() > 0)
        ExcluiFaturas(&lista, false);
    }
    TInsLan* ins = InsLan();
    const TExSemSavepoints semSavepoints(ins, inteira);
    // removing a cancelled entry leaves the others as they were: the statuses read with the
    // list hold until an entry is cancelled or a tax entry removed
    bool relidos = false;
    QList<TLancamentoMov> lancamentos;
    for (const TLancamentoMov& l : ExLancamentosMovimento(IdMovimento))
      if (IncluiAdiantamentos || !TipoDocEDevolucaoMD(l.CodTdo))
        lancamentos << l;
    // entries all cancelled already are removed together, none taking another along
    if (std::all_of(lancamentos.cbegin(), lancamentos.cend(), [](const TLancamentoMov& L) { return L.Status == 2; })) {
      QList<int> ids;
      for (const TLancamentoMov& l : std::as_const(lancamentos))
        ids << l.IdLan;
      if (!ids.isEmpty())
        ins->ExcluiLancamentos(ids);
      lancamentos.clear();
    }
    for (TLancamentoMov l : std::as_const(lancamentos)) {
      if (relidos)
        l.Status = ExStatusAtual(l.IdLan);
      if (l.Status < 0)
        continue;
      int irrf = 0;
      if (l.Status != 2) {
        // taken before the cancellation, which drops the relation
        if (l.ValorIrrf > Currency())
          irrf = LancamentoRelacionado(ExColigada(), l.IdLan, 1);
        relidos = true;
        ins->ValidaCancelamentoLancamento(l.IdLan, false, false);
        ins->CancelaLancamento(l.IdLan, false, ExDataContexto());
      }
      ins->ExcluiLancamento(l.IdLan);
      if (irrf > 0 &&
          ExistsSQL(QStringLiteral("SELECT 1 FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"), {ExColigada(), irrf}))
        ins->ExcluiLancamento(irrf);
    }
  });
  return true;
}

bool TFinanceiro::CancelaFinanceiroMovimento(int IdMovimento, bool IncluiAdiantamentos, const QDate& Data)
{
  const TInsLanDoPasso passo(this);
  const bool inteira = ExDesfeitaInteira(FDesfeitaPeloChamador);
  EmTransacaoMov([&] {
    const int gerou =
        GerouFaturaDe(IdMovimento,
                      QStringLiteral(
                          "SELECT GEROUFATURA FROM TMOV(NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND IDMOV = :IDMOV"),
                      {ExColigada(), IdMovimento});
    if (gerou == 1)
      ExCancelaFaturas(IdMovimento, nullptr);
    // in one pass: each entry still open at its turn (an earlier one may have taken it along)
    QList<int> ids;
    for (const TLancamentoMov& l : ExLancamentosMovimento(IdMovimento))
      if (IncluiAdiantamentos || !TipoDocEDevolucaoMD(l.CodTdo))
        ids << l.IdLan;
    const TExSemSavepoints semSavepoints(InsLan(ids.size()), inteira);
    if (FDescartadoAposCancelar)
      InsLan()->Modulo()->DispensaRecargaCancelamentos();
    InsLan()->CancelaLancamentos(ids, false, Data);
  });
  return true;
}

}  // namespace financeiromov
