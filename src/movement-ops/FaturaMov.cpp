/*
 * Bills the selected orders, rows of TMOV, into an invoice of another movement type. Fatura
 * reduces the selection to FIds, reads the orders into FQPedidos and their items into FQItens,
 * checks them and hands over to Executa, which settles the destination type and calls
 * ProcessaPedidos to build, show and post the invoice through FInsMov. Several orders are grouped
 * into one invoice, so its closing steps wait for the last order. Scrolling FQPedidos moves
 * FQItens to the new order's first item, so the checks that read headers alone switch that handler
 * off. Once ProcessaPedidos has started, Fatura puts orders left in status 'U' back to 'A', on
 * success and on error alike.
 */
#include "FaturaMov.h"
#include "FaturaMovRegras.h"
#include "AprovacaoMovimento.h"
#include "InsMov.h"
#include "MDCache.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDMovimentoDireitos.h"
#include "MDMovService.h"
#include "MDMovimentoServico.h"
#include "MDParametros.h"
#include "MDPermissTMvUsr.h"
#include "MDPermissao.h"
#include "MDRequisicoesMovimento.h"
#include "MDuMovContexto.h"
#include "MDuMovUtil.h"
#include "MDuServicosFinanceiroMov.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "MDDadosApp.h"
#include "QXSMidas.h"
#include "SelecionaGrpFaturamento.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include "ui/Dialogs.h"
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

TDatabase* FmBase()
{
  // Starts null so that an unresolved database can be told apart; FmConsulta then falls back to
  // the default name.
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return db;
}

// A query on the session's database.
std::unique_ptr<TQXSQuery> FmConsulta()
{
  auto q = std::make_unique<TQXSQuery>();
  if (TDatabase* db = FmBase())
    q->DatabaseName = db->DatabaseName;
  else
    q->DatabaseName = DefaultDatabaseName;
  return q;
}

// A missing type, an unknown column and a null value read as 0 alike, so the callers' tests treat
// an option that was not filled in as switched off.
int FmTmvInt(const TTMV* Tmv, const char* Coluna)
{
  const TTMVItem* c = Tmv ? Tmv->ProcuraCampo(faturamov::NomeCampoTipo(Coluna)) : nullptr;
  return c && !c->Nulo() ? c->GetAsInteger() : 0;
}

// The text counterpart of FmTmvInt, with the same fallbacks giving an empty string. Trimming lets
// a padded "E " match the one-letter codes the callers compare with.
QString FmTmvTexto(const TTMV* Tmv, const char* Coluna)
{
  const TTMVItem* c = Tmv ? Tmv->ProcuraCampo(faturamov::NomeCampoTipo(Coluna)) : nullptr;
  return c && !c->Nulo() ? c->GetAsString().trimmed() : QString();
}

// ":I0, :I1, ..." for N bound values.
QString FmMarcadores(int N)
{
  // For N = 3 the result is ":I0, :I1, :I2". N = 0 gives an empty text, which would leave "in ( )"
  // in the statement, so the callers need at least one id; Fatura refuses an empty selection
  // before any of them runs.
  QString m;
  m.reserve(N * 8);
  for (int i = 0; i < N; ++i) {
    if (i > 0)
      m += QLatin1String(", ");
    m += QLatin1String(":I");
    m += QString::number(i);
  }
  return m;
}

// Keeps the order of the ids, so that value k lands on marker :Ik when the list is bound by
// position.
QVariantList FmInteiros(const QList<int>& Ids)
{
  QVariantList v;
  for (int id : Ids)
    v << id;
  return v;
}

// Valores must follow the order in which the placeholders stand in the text, whatever their names
// are: with the company first in the statement, it comes first in the list.
void FmAbreConsulta(TQXSQuery* Q, const QString& SQL, const QVariantList& Valores)
{
  Q->Close();
  Q->SetSQLText(SQL);
  // every placeholder takes its own value by position, so a repeated name needs no second pass
  const TDatabaseKind tipo = Q->DatabaseKind();
  BindValuesByPosition(Q, Valores, [tipo](TParam* P, const QVariant& V) { BindParamValue(P, V, tipo); });
  Q->Open();
}

// The table is only defined here; FmEsvaziaTabela creates it before use. The caller takes
// ownership of the raw pointer, and the constructor's cast to TQXSClientDataSet holds because that
// is the class built here.
TClientDataSet* FmTabelaRateio(bool Departamento)
{
  auto* d = new TQXSClientDataSet();
  d->FieldDefs()->Add(QStringLiteral("IDMOV"), ftInteger, 0);
  d->FieldDefs()->Add(QStringLiteral("NSEQITMMOV"), ftInteger, 0);
  if (Departamento) {
    d->FieldDefs()->Add(QStringLiteral("CODFILIAL"), ftInteger, 0);
    d->FieldDefs()->Add(QStringLiteral("CODDEPARTAMENTO"), ftString, 25);
  } else
    d->FieldDefs()->Add(QStringLiteral("CODCCUSTO"), ftString, 25);
  d->FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat, 0);
  return d;
}

// Closing drops the rows of the previous use, and CreateDataSet then builds an empty table from
// the same field definitions. It serves the first creation too, when the table is not yet open.
void FmEsvaziaTabela(TClientDataSet* D)
{
  if (D->Active())
    D->Close();
  D->CreateDataSet();
}

}  // namespace

TFaturaMov::TFaturaMov()
    : FQPedidos(FmConsulta()), FQItens(FmConsulta()), FQLotes(FmConsulta()), FQRatCCuItens(FmConsulta()),
      FQRatDepItens(FmConsulta()), FQTributos(FmConsulta()), FQRatCCuMov(FmConsulta()), FQRatDepMov(FmConsulta()),
      FQHistoricoMov(FmConsulta()), FQHistoricoItem(FmConsulta()), FSelecao(std::make_unique<TSelectionList>()),
      FGerados(std::make_unique<TSelectionList>()), FInsMov(std::make_unique<TInsMov>(true)),
      FRatCCuItens(static_cast<TQXSClientDataSet*>(FmTabelaRateio(false))),
      FRatDepItens(static_cast<TQXSClientDataSet*>(FmTabelaRateio(true)))
{
  // These three statements stay the same for the life of the object, while their company and
  // movement values change. Ordering by NSEQITMMOV keeps the rows of one item together.
  FQLotes->SetSQLText(
      QStringLiteral("select * from TITMLOTEPRD(NOLOCK) where CODCOLIGADA = :CODCOLIGADA and IDMOV = "
                     ":IDMOV ORDER BY NSEQITMMOV"));
  FQRatCCuItens->SetSQLText(
      QStringLiteral("select * from TITMMOVRATCCU(NOLOCK) where CODCOLIGADA = :CODCOLIGADA and "
                     "IDMOV = :IDMOV ORDER BY NSEQITMMOV"));
  FQRatDepItens->SetSQLText(
      QStringLiteral("select * from TITMMOVRATDEP(NOLOCK) where CODCOLIGADA = :CODCOLIGADA and "
                     "IDMOV = :IDMOV ORDER BY NSEQITMMOV"));
  // From here on a move to another order also positions the items. AbrePedidos takes this handler
  // off while it opens the query and sets it again afterwards.
  FQPedidos->AfterScroll = [this](TDataSet*) { AbreItensPedido(); };
}

TFaturaMov::~TFaturaMov() = default;

// Ids in the order they were marked: 10 and 12 with the separator ";" give "10;12", the form
// handed to the rights check.
QString TFaturaMov::Identificadores(const QString& Separador) const
{
  QStringList l;
  for (int id : FIds)
    l << QString::number(id);
  return l.join(Separador);
}

// FIndicePedido counts from 0 and FQtdPedidos is the number of distinct ids, so with three orders
// the answer turns true at index 2.
bool TFaturaMov::UltimoPedido() const { return FIndicePedido >= FQtdPedidos - 1; }

// Does nothing when there is no application object, so billing can run without a progress bar. The
// methods below pass 0 when a stage ends or fails.
void TFaturaMov::SetProgressMax(int Maximo)
{
  if (TQXSApplication* a = QXSApplication())
    a->SetProgressMax(Maximo);
}

void TFaturaMov::StepProgress()
{
  if (TQXSApplication* a = QXSApplication())
    a->StepProgress();
}

// Answers 0 when no order is current, which AtualizaStatusPedidos takes as nothing to update.
int TFaturaMov::IdPedidoAtual() const
{
  return FQPedidos->Active() && !FQPedidos->IsEmpty() ? FQPedidos->FieldByName(QStringLiteral("IDMOV"))->AsInteger()
                                                      : 0;
}

void TFaturaMov::AbreItensSelecao()
{
  // One read brings the items of the whole selection. Sorting by IDMOV first keeps the items of an
  // order in adjacent rows, which ItemDoPedido relies on to find where an order ends.
  QVariantList valores{FCodColigada};
  valores << FmInteiros(FIds);
  FmAbreConsulta(FQItens.get(),
                 QStringLiteral("select * from TITMMOV(NOLOCK) where CODCOLIGADA = :CODCOLIGADA and IDMOV in ( ") +
                     FmMarcadores(FIds.size()) + QStringLiteral(" ) ORDER BY IDMOV, NSEQITMMOV"),
                 valores);
  // Maps each order to the record number of its first item. If order 10 has three items and order
  // 12 has two, the map holds 10 -> 1 and 12 -> 4. An order without items gets no entry.
  FPrimeiroItem.clear();
  TField* id = FQItens->FieldByName(QStringLiteral("IDMOV"));
  for (FQItens->First(); !FQItens->Eof(); FQItens->Next())
    if (!FPrimeiroItem.contains(id->AsInteger()))
      FPrimeiroItem.insert(id->AsInteger(), FQItens->RecNo());
  FItensLidos = true;
}

// Makes the first item of the order current and tells whether there is one. With ItemDoPedido as
// the condition and Next as the step, it forms the loop over one order's items.
bool TFaturaMov::PrimeiroItem(int IdMov)
{
  if (!FItensLidos)
    AbreItensSelecao();
  // The record numbers in FPrimeiroItem were taken over the whole result, so a filter left on the
  // query would make them point at other rows.
  FQItens->SetFilter(QString());
  FQItens->SetFiltered(false);
  // A missing key yields 0, which is not a record number here, so it stands for an order without
  // items.
  if (const int linha = FPrimeiroItem.value(IdMov)) {
    FQItens->SetRecNo(linha);
    return true;
  }
  // an order without items: nothing current
  FQItens->Last();
  // Stepping past the last row sets Eof, so ItemDoPedido answers false at once and a loop over
  // this order runs zero times instead of reading another order's items.
  FQItens->Next();
  return false;
}

// Turns false at the first row of the next order or at the end of the items. It answers for the
// order given, so it must be the same id that PrimeiroItem was called with.
bool TFaturaMov::ItemDoPedido(int IdMov) const
{
  return FQItens->Active() && !FQItens->Eof() && FPrimeiroItem.contains(IdMov) &&
         FQItens->FieldByName(QStringLiteral("IDMOV"))->AsInteger() == IdMov;
}

// Counts by walking the rows, which moves the current item; the closing PrimeiroItem puts it back
// on the order's first one.
int TFaturaMov::QtdItensPedido(int IdMov)
{
  int n = 0;
  for (PrimeiroItem(IdMov); ItemDoPedido(IdMov); FQItens->Next())
    ++n;
  PrimeiroItem(IdMov);
  return n;
}

// Reads nothing from the database once the items are loaded: it only moves within the rows already
// there.
void TFaturaMov::AbreItensPedido()
{
  if (FQPedidos->Active() && !FQPedidos->IsEmpty())
    PrimeiroItem(IdPedidoAtual());
}

void TFaturaMov::FaturaTransferencia(TSelectionList*, const QString&)
{
  ShowMessage(QStringLiteral("Opção não disponível: Utilize movimentos do tipo 3.1.XX"));
}

void TFaturaMov::Fatura(TSelectionList* Selecao, const QString& OrderBy)
{
  try {
    // A run starts with no grouping; the value becomes 1 further down, when more than one order is
    // left after duplicates are dropped.
    FModoAgrupamento = 0;
    FOrderBy = OrderBy;
    FSelecao->Limpa();
    FIds.clear();
    // each text and id once, in the order marked (the engine's own list raises no events)
    QSet<QString> textos;
    QSet<int> ids;
    for (int i = 0; Selecao && i < Selecao->Count(); ++i) {
      const QString texto = Selecao->Strings(i).trimmed();
      bool ok = false;
      // The whole text must be a number, otherwise the run stops before anything is read. Texts
      // and ids are told apart separately: "12" and "012" are two entries in FSelecao but a single
      // id in FIds.
      const int id = texto.toInt(&ok);
      if (!ok)
        throw Exception(QStringLiteral("Identificador de movimento inválido: \"%1\".").arg(texto));
      if (!textos.contains(texto)) {
        textos.insert(texto);
        FSelecao->AddObject(texto, nullptr);
      }
      if (!ids.contains(id)) {
        ids.insert(id);
        FIds << id;
      }
    }
    if (FIds.isEmpty())
      throw Exception(QStringLiteral("Nenhum movimento está selecionado!"));
    FQtdPedidos = FIds.size();
    FCodColigada = MdDadosApp()->GetCodColigada();
    AbrePedidos();
    // FQPedidos stands on its first row in the requested order here, and that row supplies the
    // origin type and the branch for the whole run.
    FCodTmvOrigem = FQPedidos->FieldByName(QStringLiteral("CODTMV"))->AsString();
    FTmvOrigem = CacheTMV()->GetTMV(FCodTmvOrigem);
    FCodFilial = FQPedidos->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
    // Kept before billing changes what FInsMov has open, because ReabreMovimentos uses it to bring
    // the user back to the same list of orders.
    FFiltroAnterior = FInsMov->GetFiltroMov();
    // Must come before PedidosComVariosCfo, which trusts the rows in memory because this call has
    // just compared them with the stored ones.
    VerificaSelecao();
    if (FQtdPedidos > 1)
      FModoAgrupamento = 1;
    if (FModoAgrupamento == 1 && !ParametrosGeraisAtuais()->AgrupaCfoDifAoFaturar() && PedidosComVariosCfo())
      throw Exception(QStringLiteral("Não é permitido agrupar os movimentos com Clientes/Fornecedores diferentes."));
    FAgrupado = FModoAgrupamento != 0;
    Executa();
  } catch (...) {
    // ConfirmaFatura leaves FInsMov in billing mode, so both ways out of this method return it to
    // normal before the statuses are put back.
    FInsMov->SetModoOperacao(TMovimentoServico::moNormal);
    // FProcessou is set at the start of ProcessaPedidos. A run refused by the earlier checks on a
    // new object has no statuses to put back.
    if (FProcessou)
      RestauraStatusPedidos();
    throw;
  }
  FInsMov->SetModoOperacao(TMovimentoServico::moNormal);
  if (FProcessou)
    RestauraStatusPedidos();
}

void TFaturaMov::RestauraStatusPedidos()
{
  try {
    // Covers the whole selection, even when the run was not grouped. The update matches rows still
    // in 'U', so an order that posting has moved to another status keeps it.
    AtualizaStatusPedidos(QStringLiteral("A"), QStringLiteral("U"), true);
  } catch (const Exception&) {
    // the run's own error is the one to show
  }
}

void TFaturaMov::AbrePedidos()
{
  // A blank order falls back to IDMOV, so the first order, whose type and branch lead the run,
  // does not depend on how the server returns the rows.
  const QString ordem = FOrderBy.trimmed().isEmpty() ? QStringLiteral("IDMOV") : FOrderBy;
  QVariantList valores{FCodColigada};
  valores << FmInteiros(FIds);
  // Opening the query may scroll it, and the handler would then look up the new orders in the
  // items of the previous selection. The items are read and positioned by hand at the end instead.
  FQPedidos->AfterScroll = nullptr;
  FmAbreConsulta(FQPedidos.get(),
                 QStringLiteral("select * from TMOV(NOLOCK) where CODCOLIGADA = :CODCOLIGADA and IDMOV in ( ") +
                     FmMarcadores(FIds.size()) + QStringLiteral(" ) ORDER BY ") + ordem,
                 valores);
  FQPedidos->AfterScroll = [this](TDataSet*) { AbreItensPedido(); };
  if (FQPedidos->IsEmpty())
    throw Exception(QStringLiteral("Nenhum movimento está selecionado!"));
  AbreItensSelecao();
  AbreItensPedido();
}

namespace {

// One column of an order as stored against the same column as the engine read it.
bool FmMesmoValor(TField* Gravado, TField* Lido)
{
  // Compares by the type of the stored column, since the same value can arrive in slightly
  // different forms through the two reads.
  switch (Gravado->DataType) {
  case ftFloat: {
    // the same number shows the same text; only different numbers need their texts
    const QVariant g = Gravado->Value();
    const QVariant l = Lido->Value();
    if (g.isNull() == l.isNull() && (g.isNull() || g.toDouble() == l.toDouble()))
      return true;
    // Reached when the numbers differ or when one side is null: two numbers that differ only
    // beyond what their texts show still count as the same value.
    return Gravado->AsString() == Lido->AsString();
  }
  // Memo columns are left out of the comparison: a change made to a memo alone does not make the
  // order count as altered.
  case ftMemo:
  case ftFmtMemo: return true;
  case ftDate:
  case ftTime:
  case ftDateTime:
    if (Gravado->IsNull() || Lido->IsNull())
      return Gravado->IsNull() == Lido->IsNull();
    // Times up to 86 ms apart count as the same, which absorbs rounding between the two reads: a
    // stored .000 against .086 is equal, against .087 is not.
    return std::llabs(Gravado->AsDateTime().toMSecsSinceEpoch() - Lido->AsDateTime().toMSecsSinceEpoch()) < 87;
  default: return Gravado->Value() == Lido->Value();
  }
}

}  // namespace

namespace {

// The order current in Lido against its stored row as a query reads it, column by column.
bool FmPedidoInalterado(TDataSet* Lido, int CodColigada, int IdMov)
{
  // This read does not carry the NOLOCK hint that the order query has, so it does not ask the
  // server for uncommitted values.
  auto gravado = FmConsulta();
  FmAbreConsulta(gravado.get(),
                 QStringLiteral("select * from TMOV where CODCOLIGADA = :CODCOLIGADA and IDMOV = :IDMOV"),
                 {CodColigada, IdMov});
  // The row is gone, which counts as changed.
  if (gravado->IsEmpty())
    return false;
  for (int i = 0; i < gravado->FieldCount(); ++i) {
    TField* g = gravado->Fields(i);
    // Columns that the first read lacks, and fields that are not plain data, such as calculated
    // ones, have no stored counterpart and are passed over.
    if (TField* l = Lido->FindField(g->FieldName); l && l->FieldKind == fkData && !FmMesmoValor(g, l))
      return false;
  }
  return true;
}

}  // namespace

// Raises EExceptionMov naming the first order found changed or deleted. It moves FQPedidos several
// times and leaves it past the end, so VerificaSelecao calls it with the scroll handler off and
// goes back to the first order later.
void TFaturaMov::VerificaAlteracoes()
{
  // the stored rows of every order in one read, each compared with the row read at the start:
  // a row whose stored values are the ones read is unchanged; any other is compared again
  // column by column by type
  TDataSet* p = FQPedidos.get();
  TDatabase* db = FQPedidos->Database();
  QString sql = QStringLiteral("select * from TMOV where CODCOLIGADA = ? and IDMOV in (");
  // Three characters for each ", ?" plus the closing bracket, so the text grows without being
  // reallocated.
  sql.reserve(sql.size() + 3 * FIds.size() + 2);
  QList<TSqlValue> valores;
  valores.reserve(FIds.size() + 1);
  valores << TSqlValue{FCodColigada, ftInteger};
  for (int i = 0; i < FIds.size(); ++i) {
    sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
    valores << TSqlValue{FIds.at(i), ftInteger};
  }
  sql += u')';
  const std::unique_ptr<TSqlCursor> cursor = db->OpenCursor(sql, valores);
  // each stored column with the slot of the same column in the rows read
  struct TPar {
    int Coluna, Slot;
  };
  QList<TPar> pares;
  int colunaId = -1;
  const QList<TColumnInfo>& colunas = cursor->Columns();
  QSet<QString> vistas;
  for (int i = 0; i < colunas.size(); ++i) {
    const QString& nome = colunas.at(i).Name;
    if (nome.compare(QLatin1String("IDMOV"), Qt::CaseInsensitive) == 0 && colunaId < 0)
      colunaId = i;
    // a repeated name is one field of the query
    if (vistas.contains(nome.toUpper()))
      continue;
    vistas.insert(nome.toUpper());
    // Pairs the column's position in the cursor with the position of the same field in the
    // record's raw values, so the loop below needs no lookup by name for each row.
    if (TField* l = p->FindField(nome); l && l->FieldKind == fkData)
      pares << TPar{i, l->ValueSlot()};
  }
  // each stored row compared as it comes with the order's row read at the start
  TField* id = p->FieldByName(QStringLiteral("IDMOV"));
  // Order id to record number. The cursor has no ORDER BY, so its rows may come in another order
  // than those of FQPedidos, and this finds the matching row directly.
  QHash<int, int> linhas;
  linhas.reserve(FIds.size());
  for (p->First(); !p->Eof(); p->Next())
    linhas.insert(id->AsInteger(), p->RecNo());
  QSet<int> gravados, diferentes;
  QList<QVariantList> lidas;
  for (bool mais = true; mais;) {
    lidas.clear();
    // The last batch can hold rows even though it reports that nothing more follows, so they are
    // compared before the loop tests the flag.
    mais = cursor->Fetch(256, lidas);
    for (const QVariantList& g : std::as_const(lidas)) {
      if (colunaId < 0 || colunaId >= g.size())
        continue;
      const int idMov = g.at(colunaId).toInt();
      const int linha = linhas.value(idMov);
      // 0 means the id is not among the orders read; an id already seen is not compared twice.
      if (linha <= 0 || gravados.contains(idMov))
        continue;
      gravados.insert(idMov);
      p->SetRecNo(linha);
      const QVariantList* rl = p->ActiveRecordValues();
      // Missing values, or a position outside either row, mark the order as different. That does
      // not refuse it yet: it only sends it to the slower check by type.
      bool mesmos = rl != nullptr;
      for (qsizetype k = 0; mesmos && k < pares.size(); ++k) {
        const TPar& c = pares.at(k);
        if (c.Slot < 0 || c.Slot >= rl->size() || c.Coluna >= g.size()) {
          mesmos = false;
          break;
        }
        const QVariant& vg = g.at(c.Coluna);
        const QVariant& vl = rl->at(c.Slot);
        if (!vg.isValid() && !vl.isValid())
          continue;
        // A strict comparison, quick but sensitive to form. A false difference costs one extra
        // query in FmPedidoInalterado, while a match settles the order here.
        mesmos = vg == vl;
      }
      if (!mesmos)
        diferentes.insert(idMov);
    }
  }
  for (p->First(); !p->Eof(); p->Next()) {
    const int idMov = id->AsInteger();
    // An order that the cursor did not return no longer exists and is refused without a second
    // query. One marked different gets a last chance through FmPedidoInalterado.
    bool igual = gravados.contains(idMov);
    if (igual && diferentes.contains(idMov))
      igual = FmPedidoInalterado(p, FCodColigada, idMov);
    if (!igual) {
      QString descricao;
      DescricaoMovimento(p, descricao);
      throw EExceptionMov(
          QStringLiteral("%1: \r\nImpossível %2 movimentos. %3")
              .arg(descricao, OpMov::Faturar, QStringLiteral("Este registro foi alterado por outro usuário.")));
    }
  }
}

bool TFaturaMov::PedidosComVariosCfo()
{
  // the orders' rows as read, just found equal to the stored ones; the first order current again
  TDataSet* p = FQPedidos.get();
  const TDataSetNotifyEvent rolagem = std::exchange(p->AfterScroll, nullptr);
  QSet<QString> pares;
  try {
    TField* coligada = p->FieldByName(QStringLiteral("CODCOLCFO"));
    TField* cfo = p->FieldByName(QStringLiteral("CODCFO"));
    // Two different pairs already decide the answer, so the pass stops there. Orders with a null
    // CODCFO are left out and do not clash with the others.
    for (p->First(); !p->Eof() && pares.size() < 2; p->Next())
      if (!cfo->IsNull())
        pares.insert(coligada->AsString() + QChar(1) + cfo->AsString());
    p->First();
  } catch (...) {
    p->AfterScroll = rolagem;
    throw;
  }
  p->AfterScroll = rolagem;
  // The handler was off during the return to the first order, so the items are brought in line by
  // hand.
  AbreItensPedido();
  return pares.size() > 1;
}

// Runs the checks from cheap to costly, and the first one that fails ends the run with its
// exception. On success the first order and its items are current again.
void TFaturaMov::VerificaSelecao()
{
  TDataSet* p = FQPedidos.get();
  const auto status = [p] { return p->FieldByName(QStringLiteral("STATUS"))->AsString(); };
  // the checks of the headers alone leave the items of the current order as they are
  const auto semItens = [p](const std::function<void()>& Passo) {
    // Takes the handler off for one pass and puts it back even when the check raises, so that
    // later scrolling still moves the items.
    const TDataSetNotifyEvent rolagem = std::exchange(p->AfterScroll, nullptr);
    try {
      Passo();
    } catch (...) {
      p->AfterScroll = rolagem;
      throw;
    }
    p->AfterScroll = rolagem;
  };
  semItens([&] {
    // Two separate passes make the message independent of the order of the rows: a selection
    // holding a 'B' followed by an 'R' is refused because of the 'R'.
    for (p->First(); !p->Eof(); p->Next())
      if (status() == QLatin1String("R"))
        throw Exception(QStringLiteral("Nenhum movimento com Status 'Não Processado' pode ser selecionado!"));
    for (p->First(); !p->Eof(); p->Next())
      if (status() == QLatin1String("B"))
        throw Exception(QStringLiteral("Nenhum movimento com Status 'Bloqueado' pode ser selecionado!"));
    // the rights read the orders' rows just read, which the change check then finds stored
    TPermissao::VerificaPermissaoMovimentos(OpMov::Faturar, Identificadores(QStringLiteral(";")), false,
                                            FInsMov->GetModoOperacao(), p);
    VerificaAlteracoes();
  });

  if (FmTmvInt(FTmvOrigem, "USARAPROVACAO") == 1)
    VerificaAprovacao();

  if (FmTmvInt(FTmvOrigem, "CODGRUPOATENDIMENTO") != 0) {
    TDatabase* db = FmBase();
    // Looked up once for the whole pass. When the table does not exist, aprovado stays false and
    // the first order is refused.
    const bool tabela = ExisteTabela(db, QStringLiteral("HATENDIMENTOEXT"));
    semItens([&] {
      for (p->First(); !p->Eof(); p->Next()) {
        // The order's highest CODATENDIMENTO alone counts, and it must have status 'F'. With
        // attendances 5 in 'F' and 8 in another status the order is refused. An order with none
        // gives a null MAX, which matches nothing, and is refused too.
        const bool aprovado =
            tabela &&
            ExistsSQL(QStringLiteral("SELECT 1 FROM HATENDIMENTOEXT H WHERE H.CODCOLIGADA = :1 AND H.CODSTATUS "
                                     "= 'F' AND H.CODATENDIMENTO = (SELECT MAX(A.CODATENDIMENTO) FROM TMOVATEND "
                                     "A WHERE A.CODCOLIGADA = :2 AND A.IDMOV = :3)"),
                      {FCodColigada, FCodColigada, IdPedidoAtual()});
        if (!aprovado)
          throw Exception(QStringLiteral("Movimento não aprovado pelo processo de WorkFlow"));
      }
    });
  }

  if (FmTmvInt(FTmvOrigem, "SEPARACAO") != 0)
    semItens([&] {
      for (p->First(); !p->Eof(); p->Next())
        if (p->FieldByName(QStringLiteral("STATUSSEPARACAO"))->AsString() != QLatin1String("S"))
          throw Exception(QStringLiteral("Movimentos precisa ser separado antes de ser faturado!"));
    });
  // the items of the first order, which the pass starts on
  p->First();
  AbreItensPedido();
}

void TFaturaMov::VerificaAprovacao()
{
  TAprovacaoMovimento aprovacao(ContextoGlobalAtual(), FmBase());
  // Type and process are set before the load because changing either one drops the formulas
  // already loaded.
  aprovacao.AtribuiTexto(FCodTmvOrigem);
  aprovacao.SetIdProcesso(6);
  aprovacao.CarregaFormulas();
  TDataSet* p = FQPedidos.get();
  // Each formula is tested on every item of every order. When there are no formulas, or an order
  // has no items, nothing is evaluated and nothing is refused here.
  for (int i = 0; i < aprovacao.QtdFormulas(); ++i) {
    const TFormulaAprovacao* f = aprovacao.GetFormula(i);
    if (!f)
      break;
    for (p->First(); !p->Eof(); p->Next())
      for (PrimeiroItem(IdPedidoAtual()); ItemDoPedido(IdPedidoAtual()); FQItens->Next()) {
        bool valida = false;
        try {
          valida = aprovacao.ValidaFormula(f->CodFormula, FQItens.get());
        } catch (const Exception&) {
          // An evaluation that fails counts as a formula that is false, so a recorded approval can
          // still let the order through instead of the evaluator's error ending the run.
          valida = false;
        }
        // The approval is looked up only after a formula fails, and it belongs to the order, not
        // to the formula: one record for the process covers whichever formulas fail on its items.
        if (!valida && !aprovacao.MovimentoAprovado(IdPedidoAtual()))
          throw EAprovacaoMov(QStringLiteral("Movimentos necessitam de aprovação para serem faturados!\r\rFormula "
                                             "de aprovação utilizada: %1  Titulo: %2")
                                  .arg(f->CodFormula, f->Titulo));
      }
  }
}

void TFaturaMov::Executa()
{
  // A destination already set is used as it is. An empty answer from the choice means the user
  // gave up, so the run ends without an error and before any order is touched.
  if (FCodTmvDestino.isEmpty()) {
    FCodTmvDestino = EscolheTipoDestino();
    if (FCodTmvDestino.isEmpty())
      return;
  }
  FTmvDestino = CacheTMV()->GetTMV(FCodTmvDestino);
  if (!FTmvDestino)
    throw Exception(QStringLiteral("Tipo de movimento %1 não cadastrado.").arg(FCodTmvDestino));

  // With 50 items allowed at the origin, a destination of 50 passes and one of 20 is refused. An
  // unset number reads as 0.
  if (FmTmvInt(FTmvDestino, "EDITARFORMAPAGAMENTO") == 1 &&
      FmTmvInt(FTmvDestino, "NUMEROMAXIMOIT") < FmTmvInt(FTmvOrigem, "NUMEROMAXIMOIT"))
    throw Exception(QStringLiteral(
        "Quando configurada a edição de meios de pagamentos no tipo de movimento de destino de um faturamento, o "
        "número máximo de itens deste deve ser maior ou igual ao do tipo de movimento de origem."));

  if (FAgrupado && FmTmvInt(FTmvOrigem, "MANTERMOEDAPED") == 1) {
    QVariantList valores{FCodColigada};
    valores << FmInteiros(FIds);
    const int moedas = ExecSQLValor(QStringLiteral("select Count(DISTINCT CODMOEVALORLIQUIDO) from TMOV NOLOCK where "
                                                   "CODCOLIGADA = :CODCOLIGADA and IDMOV in ( ") +
                                        FmMarcadores(FIds.size()) + QStringLiteral(" ) "),
                                    valores, 0)
                           .toInt();
    // COUNT(DISTINCT) skips nulls, so orders without a currency do not add to the count; two
    // different codes are enough to refuse.
    if (moedas > 1)
      throw Exception(
          QStringLiteral("Não é permitido agrupar movimentos com moedas diferentes \r\nse o parâmetro "
                         "\"Manter moeda de pedidos\" estiver habilitado."));
  }

  if (FmTmvInt(FTmvOrigem, "USAGRPFATURAMENTO") == 1) {
    FGrupoFaturamento = SelecionaGrupoFaturamento();
    if (FGrupoFaturamento.isEmpty())
      throw Exception(
          QStringLiteral("Não será permitido faturar este tipo de movimento sem seleção de Grupo de Faturamento"));
  }

  if (FmTmvInt(FTmvDestino, "USAREVC") > 0 && !ParametrosGeraisAtuais()->IntegradoQXRatium())
    throw Exception(QStringLiteral(
        "O tipo de movimento destino utiliza evento contábil.\rPorém o parâmetro \"Integracao Contábil Ativa\" "
        "encontra-se desativado.\rImpossível faturar. Ajuste o parâmetro."));

  if (ParametrosGeraisAtuais()->UsaPrdComposto() && FmTmvInt(FTmvDestino, "HABILITAPRDCOMPOSTO") != 0) {
    // The ids come first and the company last, the reverse of the other statements, because the
    // company's placeholder closes this text and values are bound by position.
    QVariantList valores = FmInteiros(FIds);
    valores << FCodColigada;
    if (ExistsSQL(QStringLiteral("select 1 from TPRDCOMPOSTO P (NOLOCK), TITMMOV I (NOLOCK) where P.CODCOLIGADA = "
                                 "I.CODCOLIGADA and P.IDPRD = I.IDPRD and I.IDMOV in ( ") +
                      FmMarcadores(FIds.size()) + QStringLiteral(" ) and I.CODCOLIGADA = :CODCOLIGADA"),
                  valores))
      throw Exception(
          QStringLiteral("Não é permitido faturar movimentos que contenham produtos compostos!\rExpanda "
                         "os produtos compostos antes de faturar!"));
  }

  ProcessaPedidos();
}

// Offers the types configured as billing destinations of the origin type that the user may
// include, directly or through billing. An empty result tells Executa that nothing was chosen.
QString TFaturaMov::EscolheTipoDestino()
{
  auto q = FmConsulta();
  QString sql = QStringLiteral(
      " SELECT TTMV.CODTMV, TTMV.NOME FROM TTMV (NoLock) ,TUSRTMV (NoLock) ,TTMVFATURAMENTO (NoLock) WHERE "
      "TTMV.CODCOLIGADA = TUSRTMV.CODCOLIGADA AND TTMV.CODTMV = TUSRTMV.CODTMV AND   TUSRTMV.CODUSUARIO = :CODUSUARIO "
      "AND ((TUSRTMV.INCLUIR = 1) OR (TUSRTMV.INCLUIRPORFAT = 1)) AND  TTMV.CODCOLIGADA = :CODCOLIGADA AND  "
      "TTMVFATURAMENTO.CODCOLIGADA = TTMV.CODCOLIGADA AND TTMVFATURAMENTO.CODTMVFAT = TTMV.CODTMV AND  "
      "TTMVFATURAMENTO.CODTMV= :CODTMV");
  QVariantList valores{MdDadosApp()->GetCodUsuario(), FCodColigada, FCodTmvOrigem};
  const bool fabrix = FQPedidos->FieldByName(QStringLiteral("INTEGRAAPLICACAO"))->AsString() == QLatin1String("K") &&
                      FmTmvInt(FTmvOrigem, "TIPOINTEGRACAOFABRIX") == 4;
  // For an origin code starting with '1', types marked INTEGRADOFABRIX are left out, unless the
  // first order came from that integration and the origin type has integration 4. The added
  // placeholder is the last in the text, so its value goes to the end of the list.
  if (FCodTmvOrigem.startsWith(u'1') && !fabrix) {
    sql += QStringLiteral(
        " AND (TTMV.CODTMV NOT IN (SELECT CODTMV FROM TTMV WHERE CODCOLIGADA = :COLIGADA AND "
        "INTEGRADOFABRIX=1)) ");
    valores << FCodColigada;
  }
  sql += QStringLiteral(" ORDER BY TTMV.CODTMV ");
  FmAbreConsulta(q.get(), sql, valores);
  const QString pedido = FmTmvTexto(FTmvOrigem, "CODTMVPED");
  // Puts the cursor on the type preset for the origin, so it is the current row when the handler
  // opens. If it is not in the list, no error is raised.
  if (!pedido.isEmpty())
    q->Locate(QStringLiteral("CODTMV"), pedido, {});
  // Hides every column first, so that the list shows just the two made visible below, whatever the
  // query returns.
  for (int i = 0; i < q->FieldCount(); ++i)
    q->Fields(i)->Visible = false;
  TField* codigo = q->FieldByName(QStringLiteral("CODTMV"));
  codigo->Visible = true;
  codigo->DisplayLabel = QStringLiteral("Código");
  codigo->DisplayWidth = 8;
  TField* nome = q->FieldByName(QStringLiteral("NOME"));
  nome->Visible = true;
  nome->DisplayLabel = QStringLiteral("Descrição");
  nome->DisplayWidth = 50;
  // Without a handler, with an answer other than 1 or with no rows, nothing is chosen. Otherwise
  // the choice is the row the handler left current in the query.
  if (!OnEscolheTipoMovimento || OnEscolheTipoMovimento(q.get()) != 1 || q->IsEmpty())
    return QString();
  return codigo->AsString();
}

void TFaturaMov::BindDataSets()
{
  // These members point into the context of FInsMov, so reading or locking a field through them
  // acts on the invoice being built. ProcessaPedidos binds them again at the start of a run.
  TMovimentoContexto* c = FInsMov->GetContexto();
  FTMov = c->DataSet(mcTMov);
  FTItmMov = c->DataSet(mcTItmMov);
  FTItmMovGrd = c->DataSet(mcTItmMovGrd);
  FTItmLotePrd = c->DataSet(mcTItmLotePrd);
  FTItmNumSerie = c->DataSet(mcTItmNumSerie);
  FTTrbMov = c->DataSet(mcTTrbMov);
  FTTrbItmMov = c->DataSet(mcTTrbItmMov);
  FTMovCompl = c->DataSet(mcTMovCompl);
  FTItmMovCompl = c->DataSet(mcTItmMovCompl);
  FTMovRatCCu = c->DataSet(mcTMovRatCCu);
  FTMovRatDep = c->DataSet(mcTMovRatDep);
  FTItmMovRatCCu = c->DataSet(mcTItmMovRatCCu);
  FTItmMovRatDep = c->DataSet(mcTItmMovRatDep);
  FTPagamento = c->DataSet(mcTPagamento);
  FTMovHistorico = c->DataSet(mcTMovHistorico);
  FTItemHistorico = c->DataSet(mcTItemHistorico);
}

void TFaturaMov::CriaTabelasRateio()
{
  FmEsvaziaTabela(FRatCCuItens.get());
  FmEsvaziaTabela(FRatDepItens.get());
}

void TFaturaMov::ProcessaPedidos()
{
  // Set before the first step that can fail, so that Fatura restores the statuses even when the
  // preparation raises.
  FProcessou = true;
  try {
    FExibirDialogoAposFat = FmTmvInt(FTmvOrigem, "EXIBIRDIALOGOAPOSFAT");
    BindDataSets();
    CriaTabelasRateio();
    FQTributos->SetSQLText(
        QStringLiteral("SELECT * FROM TTRBMOV (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = "
                       ":IDMOV "));
    FQRatCCuMov->SetSQLText(
        QStringLiteral("SELECT * FROM TMOVRATCCU (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND "
                       "IDMOV = :IDMOV "));
    FQRatDepMov->SetSQLText(
        QStringLiteral("SELECT * FROM TMOVRATDEP (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND "
                       "IDMOV = :IDMOV "));
    FQHistoricoMov->SetSQLText(
        QStringLiteral("SELECT * FROM TMOVHISTORICO (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA "
                       "AND IDMOV = :IDMOV "));
    FQHistoricoItem->SetSQLText(
        QStringLiteral("SELECT * FROM TITMMOVHISTORICO (NOLOCK) WHERE CODCOLIGADA = "
                       ":CODCOLIGADA AND IDMOV = :IDMOV AND NSEQITMMOV = :NSEQITMMOV"));
    FIndicePedido = 0;
    // The totals start at zero once per run and not per order, since a grouped invoice adds up the
    // values of its orders.
    FSomaDespesa = FSomaDesconto = FSomaFrete = FSomaSeguro = FSomaExtra1 = FSomaExtra2 = Currency();
    FPesoLiquido = FPesoBruto = FQtdVolumes = Currency();
    FGerados->Limpa();
    FIdMovGerado = 0;
    FMensagemErro.clear();
    FMesclas.clear();

    // the items of all selected orders are the rows the items query read
    if (FAgrupado)
      SetProgressMax((FItensLidos ? FQItens->RecordCount() : 0) + 7);

    // the invoice is built as one operation: the reference rows its items read (the user's
    // restrictions among them) are read once, until the invoice is shown
    std::optional<TLeiturasOperacao> leituras;
    // The index advances in the loop header, so the continue of a grouped order still counts it;
    // UltimoPedido depends on that.
    for (FQPedidos->First(); !FQPedidos->Eof(); FQPedidos->Next(), ++FIndicePedido) {
      if (!leituras)
        leituras.emplace();
      if (!FAgrupado)
        SetProgressMax(QtdItensPedido(IdPedidoAtual()) + 7);
      StepProgress();
      if (!FAgrupado || FIndicePedido == 0)
        FPasso = QStringLiteral("Atualiza Status Pedidos - Em utilização");
      StepProgress();
      bool confirmou = true;
      try {
        if (!FAgrupado) {
          FGerados->Limpa();
          CriaTabelasRateio();
        }
        AcumulaPesosVolumes();
        MontaFatura();
        // With three grouped orders, the first two add their part and go on to the next; the
        // apportionments, the sub-series and the confirmation run once, on the third.
        if (FAgrupado && !UltimoPedido())
          continue;
        AplicaRateiosItens();
        AplicaRateiosMovimento();
        SetProgressMax(0);
        AplicaSubSerie();
        // The current order decides, which in a grouped run is the last one: if its CODVEN1 is
        // null, the invoice's is cleared.
        if (FQPedidos->FieldByName(QStringLiteral("CODVEN1"))->IsNull())
          FInsMov->AlteraMovimento(FTMov->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), QStringLiteral("CODVEN1"),
                                   {QString()});
        GravaPesosVolumes();
        // Ends the shared reads before the invoice is shown, so what the user does there reads
        // fresh rows. PosConfirmacao opens its own period for the posting.
        leituras.reset();
        confirmou = ConfirmaFatura();
        SetProgressMax(0);
      } catch (const Exception& e) {
        SetProgressMax(0);
        FMesclas.clear();
        try {
          // Gives the orders back and drops the unfinished invoice. A second error in this
          // clean-up is swallowed, so it cannot hide the first.
          AtualizaStatusPedidos(QStringLiteral("A"), QStringLiteral("U"));
          FInsMov->CancelaMovimento();
        } catch (const Exception&) {
          // the error of the order is the one to show
        }
        // FPasso tells the user which step was running. The outer handler wraps the message once
        // more, so the original text stands at its end.
        throw Exception(
            QStringLiteral("Erro no faturamento de pedido.\r\n%1\r\nMensagem original: %2").arg(FPasso, e.Message()));
      }
      // An invoice that was not confirmed ends the loop, yet ReabreMovimentos still runs and
      // returns the user to the orders.
      if (!confirmou)
        break;
    }
    ReabreMovimentos();
  } catch (const Exception& e) {
    SetProgressMax(0);
    throw Exception(
        QStringLiteral("Erro no faturamento do Pedido. \r\n%1\r\nMensagem original: %2").arg(FPasso, e.Message()));
  }
}

void TFaturaMov::AplicaSubSerie()
{
  if (ExecSQLValor(QStringLiteral("SELECT COPIASUBSERIE FROM TTMV(NOLOCK) WHERE CODTMV=:A AND CODCOLIGADA=:B"),
                   {FCodTmvOrigem, FCodColigada}, 0)
          .toInt() != 1)
    return;
  const QString subSerie =
      ExecSQLValor(QStringLiteral("SELECT SUBSERIE FROM TITMTMV(NOLOCK) WHERE CODTMV=:A AND CODCOLIGADA=:B"),
                   {FCodTmvDestino, FCodColigada}, QString())
          .toString();
  const int seguinte =
      ExecSQLValor(QStringLiteral("select COUNT(IDMOV)+1 from tmov(nolock) where CODTMV=:CODTMV AND "
                                  "NUMEROMOV=:NUMEROMOV and codcoligada=:a"),
                   {FCodTmvDestino, FQPedidos->FieldByName(QStringLiteral("NUMEROMOV"))->AsString(), FCodColigada}, 1)
          .toInt();
  // The number is padded to four digits: SUBSERIE "A" with two movements of the destination type
  // already using this NUMEROMOV gives "A0003". From 10000 on it takes five digits, as padding
  // does not cut.
  FInsMov->AlteraMovimento(FTMov->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), QStringLiteral("SUBSERIE"),
                           {subSerie + QString::number(seguinte).rightJustified(4, u'0')});
}

// Shows the invoice until it is posted or given up. Result 1 means confirmed, 4 means show again,
// and any other value cancels. Returns true only after a successful posting.
bool TFaturaMov::ConfirmaFatura()
{
  FInsMov->SetModoOperacao(TMovimentoServico::moFaturamentoPedidos);
  FMensagemErro.clear();
  int resultado = 4;
  while (resultado == 4) {
    TField* quantidade = FTItmMov ? FTItmMov->FindField(QStringLiteral("QUANTIDADE")) : nullptr;
    if (FmTmvInt(FTmvOrigem, "COPIANUMEROMOVFAT") != 0) {
      // The series can be edited only when the destination type has "E" for both the series and
      // the number; the number itself is locked, since it is copied from the order.
      if (TField* serie = FTMov->FindField(QStringLiteral("SERIE")))
        serie->ReadOnly = !(FmTmvTexto(FTmvDestino, "EDICAOSERIE") == QLatin1String("E") &&
                            FmTmvTexto(FTmvDestino, "EDICAONUMEROMOV") == QLatin1String("E"));
      if (TField* numero = FTMov->FindField(QStringLiteral("NUMEROMOV")))
        numero->ReadOnly = true;
    }
    if (quantidade && FmTmvTexto(FTmvOrigem, "EDICAOQUANTIDADE") == QLatin1String("M"))
      quantidade->ReadOnly = true;
    FPasso = QStringLiteral("Diálogo de faturamento");
    // With no handler nobody can confirm, so the result is 2 and the invoice is cancelled below.
    if (OnExibeMovimento) {
      TFaturamentoContexto contexto;
      contexto.TipoMovDestino = FTmvDestino;
      contexto.TipoMovOrigem = FTmvOrigem;
      contexto.Modo = QStringLiteral("F");
      contexto.Mensagem = FMensagemErro;
      resultado = OnExibeMovimento(&contexto);
    } else
      resultado = 2;
    // The lock on the quantity lasts just while the invoice is shown, so the steps that follow can
    // write the field.
    if (quantidade)
      quantidade->ReadOnly = false;
    if (OnAntesConfirmar)
      OnAntesConfirmar(this);
    if (resultado == 1) {
      try {
        PosConfirmacao();
      } catch (const EAbort&) {
        throw;
      } catch (const Exception& e) {
        SetProgressMax(0);
        // The message goes into the context of the next display, and 4 repeats the loop: the user
        // sees the reason and can correct the invoice without building it again.
        FMensagemErro = e.Message();
        resultado = 4;
      }
    }
    if (OnDepoisConfirmar)
      OnDepoisConfirmar(this);
  }
  SetProgressMax(0);
  if (resultado == 1)
    return true;
  FPasso = QStringLiteral("Retorna status pedido após cancelamento.");
  // The orders return from 'U' to 'A' before the invoice is cancelled, which frees them for
  // another run.
  AtualizaStatusPedidos(QStringLiteral("A"), QStringLiteral("U"));
  FInsMov->CancelaMovimento();
  return false;
}

// Posts the confirmed invoice. An exception raised here goes back to ConfirmaFatura, which shows
// the invoice again with its message.
void TFaturaMov::PosConfirmacao()
{
  // the confirmed invoice is posted as one operation, until it is shown again
  std::optional<TLeiturasOperacao> leituras;
  leituras.emplace();
  SetProgressMax(7);
  FMarcaItens = FmTmvInt(FTmvOrigem, "MARCARITENSFATPED") != 0;
  RemoveItensNaoFaturados();
  if (FTmvDestino->RelacionaItensFaturamento())
    RecalculaValorFinPedido();
  // the delivery dates are checked before the invoice is sent, so that a refused date
  // never leaves a billed invoice behind
  if (FmTmvInt(FTmvDestino, "EDITADTENTREGAIT") == 2) {
    const QStringList invalidos = ValidaDataEntrega();
    if (!invalidos.isEmpty())
      throw Exception(QStringLiteral("O(s) Item(s) \"") + invalidos.join(QStringLiteral(", ")) +
                      QStringLiteral("\" possuem data de entrega inválida"));
  }
  // Cleared before the posting and read right after it, so FIdMovGerado cannot pick up the id of
  // an earlier invoice; 0 then means that none was reported.
  IdMovFaturado = 0;
  SelecaoMovimentos().Limpa();
  for (int id : FIds)
    SelecaoMovimentos().AddSelecao(QString::number(id));
  CodTmvOrigemFat = FCodTmvOrigem;
  FInsMov->PostaPendentes(true);
  FIdMovGerado = IdMovFaturado;
  leituras.reset();
  if (FIdMovGerado > 0 && (FExibirDialogoAposFat == 2 || FExibirDialogoAposFat == 3)) {
    if (FmTmvTexto(FTmvDestino, "EDICAONUMEROMOV") == QLatin1String("M"))
      FInsMov->AbreMovimentos(FCodTmvDestino, FCodFilial, true,
                              QStringLiteral("IDMOV=") + QString::number(FIdMovGerado));
    // The posted invoice is shown in normal mode, with "M" in place of "F". The billing mode is
    // put back even on an error, as ConfirmaFatura has not finished yet.
    const quint8 modo = FInsMov->GetModoOperacao();
    FInsMov->SetModoOperacao(TMovimentoServico::moNormal);
    try {
      if (OnExibeMovimento) {
        TFaturamentoContexto contexto;
        contexto.TipoMovDestino = FTmvDestino;
        contexto.TipoMovOrigem = FTmvOrigem;
        contexto.Modo = QStringLiteral("M");
        OnExibeMovimento(&contexto);
      }
    } catch (...) {
      FInsMov->SetModoOperacao(modo);
      throw;
    }
    FInsMov->SetModoOperacao(modo);
  }
}

void TFaturaMov::ReabreMovimentos()
{
  // only the invoice this run posted: a run that posted none returns to the orders
  FGerados->Limpa();
  if (FIdMovGerado > 0)
    FGerados->AddSelecao(QString::number(FIdMovGerado));
  bool reaberto = false;
  if (FIdMovGerado > 0 && FExibirDialogoAposFat >= 1 && FExibirDialogoAposFat <= 3) {
    // With option 1 or 2 the user ends on the posted invoice. With 3 the invoice is opened and
    // then the orders, which end up as the open list. With 0, or when nothing was posted, only the
    // orders are opened, under the filter saved by Fatura.
    FInsMov->AbreMovimentos(FCodTmvDestino, FCodFilial, true,
                            QStringLiteral(" CODCOLIGADA = ") + QString::number(FCodColigada) +
                                QStringLiteral(" and IDMOV in ( ") + QString::number(FIdMovGerado) +
                                QStringLiteral(")"));
    reaberto = true;
  }
  if (!reaberto || FExibirDialogoAposFat == 3)
    FInsMov->AbreMovimentos(FCodTmvOrigem, FCodFilial, true, FFiltroAnterior);
}

// Moves orders from one status to another and returns what Execute reports. The condition on the
// previous status leaves alone an order that is no longer in it.
int TFaturaMov::AtualizaStatusPedidos(const QString& Novo, const QString& Anterior, bool Todos)
{
  QList<int> ids;
  if (FAgrupado || Todos)
    ids = FIds;
  else if (const int atual = IdPedidoAtual())
    ids << atual;
  // An empty list would produce "in ( )", which is not valid SQL.
  if (ids.isEmpty())
    return 0;
  // the values bound by position, the statement's text the same for the same number of orders
  QString sql = QStringLiteral("UPDATE TMOV SET STATUS = ? WHERE  CODCOLIGADA=? AND STATUS=? AND  IDMOV in ( ");
  sql.reserve(sql.size() + 3 * ids.size() + 2);
  // The new status, the company and the previous status come first, in the order of their marks,
  // and the ids follow. Two ids give "in ( ?, ? )" and five values.
  QList<TSqlValue> valores{TSqlValue{Novo, ftString}, TSqlValue{FCodColigada, ftInteger},
                           TSqlValue{Anterior, ftString}};
  valores.reserve(ids.size() + 3);
  for (int i = 0; i < ids.size(); ++i) {
    sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
    valores << TSqlValue{ids.at(i), ftInteger};
  }
  sql += QStringLiteral(" )");
  return FmBase()->Execute(sql, valores);
}
