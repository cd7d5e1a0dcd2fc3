// Processing of a movement created by program: checks, calculation, shares, entries,
// accounting, stock, budget and number, all in the caller's transaction.
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDCalculoMovimento.h"
#include "MDConsisteMov.h"
#include "MDDadosApp.h"
#include "MDDefaultsMov.h"
#include "MDEstoqueInterface.h"
#include "MDFORMUL.h"
#include "MDGeraFinanceiro.h"
#include "MDMovRotinas.h"
#include "MDNumeraMovimento.h"
#include "MDParametros.h"
#include "MDPrepare.h"
#include "MDPrepareServicos.h"
#include "MDRecontabilizaMov.h"
#include "MDServicosOutrosModulos.h"
#include "MDEstornoContabilMov.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/KeptWrites.h"
#include "db/ReadAhead.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TSqlBackend.h"
#include <QtCore/QHash>
#include <QtCore/QScopedValueRollback>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

using namespace regmov;

namespace {

TField* CampoProc(TDataSet* D, const char* Campo) { return D->FieldByName(QLatin1String(Campo)); }

void EditaProc(TDataSet* D)
{
  if (D->State() != dsEdit && D->State() != dsInsert)
    D->Edit();
}

void PostaProc(TDataSet* D)
{
  if (D && D->Active() && (D->State() == dsEdit || D->State() == dsInsert))
    D->Post();
}

// The numbering's columns from the header the module holds, posted, and its type.
TCabecalhoNumeracao CabecalhoNumeracaoProc(TDataSet* Cab, TTMV* Tipo)
{
  auto texto = [Cab](const char* Campo) {
    const TField* f = CampoProc(Cab, Campo);
    return f->IsNull() ? QString() : f->AsString();
  };
  TCabecalhoNumeracao c;
  c.Movimento = Cab;
  c.CodFilial = CampoProc(Cab, "CODFILIAL")->AsInteger();
  c.CodTmv = texto("CODTMV");
  c.Serie = texto("SERIE");
  c.NumeroMov = texto("NUMEROMOV");
  c.SegundoNumero = CampoProc(Cab, "SEGUNDONUMERO")->Value();
  c.CodLote = texto("CODLOTE");
  const TField* emissao = CampoProc(Cab, "DATAEMISSAO");
  c.DataEmissao = emissao->IsNull() ? QVariant() : QVariant(emissao->AsDateTime());
  c.EdicaoNumeroMov = TextoTipo(Tipo, "EDICAONUMEROMOV");
  c.BuscarNumeroMov = TextoTipo(Tipo, "BUSCARNUMEROMOV");
  c.SegNumSequencial = TextoTipo(Tipo, "SEGNUMSEQUENCIAL");
  c.MascaraNumeroMov = TextoTipo(Tipo, "MASCARANUMEROMOV");
  c.AssociaSegNumeroCont = InteiroTipo(Tipo, "ASSOCIASEGNUMEROCONT") == 1;
  return c;
}

// Closes the datasets on every way out, their update modes as they were. A movement the
// module wrote in the transaction still open cannot have been changed by anyone else: its
// rows are written by their key and the columns changed.
class TFimProcessamento {
public:
  TFimProcessamento(TfdmPrepare* M, bool PelaChave) : FM(M)
  {
    if (!PelaChave)
      return;
    for (TQXSQuery* q : FM->DataSetsMovimento()) {
      FModos.emplace_back(q, q->UpdateMode);
      q->UpdateMode = upWhereChanged;
    }
  }
  ~TFimProcessamento()
  {
    try {
      FM->FechaMovimento();
    } catch (...) {
    }
    for (const auto& [q, modo] : FModos)
      q->UpdateMode = modo;
  }
  TFimProcessamento(const TFimProcessamento&) = delete;
  TFimProcessamento& operator=(const TFimProcessamento&) = delete;

private:
  TfdmPrepare* FM;
  std::vector<std::pair<TQXSQuery*, TUpdateMode>> FModos;
};

// The movement's shares inserted through the module's datasets, and the header's changes, go
// with the statement that follows, the processing failing whole on a refusal (a header row
// not changed included); what is still kept (the stock pass's last write too) is sent before the
// processing returns, and on a failure before the caller goes back to a savepoint of its own.
class TRateiosComOProximo {
public:
  explicit TRateiosComOProximo(TfdmPrepare* M) : FDb(M->qMov->Database()), FCabecalho(M->qMov)
  {
    for (TQXSQuery* q : {M->qMovRatCCu, M->qMovRatDep}) {
      FAntes.append({q, q->InsertsWithNext});
      q->InsertsWithNext = true;
    }
    FCabecalhoAntes = FCabecalho->UpdatesWithNext;
    FCabecalho->UpdatesWithNext = true;
  }
  ~TRateiosComOProximo()
  {
    for (const auto& [q, valor] : FAntes)
      q->InsertsWithNext = valor;
    FCabecalho->UpdatesWithNext = FCabecalhoAntes;
    if (FDb && std::uncaught_exceptions() > FExcecoes)
      try {
        SendKeptWrites(FDb);
      } catch (...) {
        // the failure under way is the one reported
      }
  }
  void Envia()
  {
    if (FDb)
      SendKeptWrites(FDb);
  }
  // Whether what Db keeps to go with the next statement is sent here.
  bool EnviaDe(const TDatabase* Db) const { return FDb && FDb == Db; }
  TRateiosComOProximo(const TRateiosComOProximo&) = delete;
  TRateiosComOProximo& operator=(const TRateiosComOProximo&) = delete;

private:
  TDatabase* FDb;
  TQXSQuery* FCabecalho;
  bool FCabecalhoAntes = false;
  const int FExcecoes = std::uncaught_exceptions();
  QList<QPair<TQXSQuery*, bool>> FAntes;
};

// The items' column given the value where it is null, on the items named: the count of rows
// changed, or with ComOProximo the count meant, the write going with the next statement, which
// raises another count.
int GravaColunaItens(const QVariantList& Movimento, const QString& Coluna, const QVariant& Valor,
                     const QList<int>& NSeqItens, bool ComOProximo)
{
  QStringList marcas;
  QVariantList valores = QVariantList{Valor} + Movimento;
  for (int n : NSeqItens) {
    marcas << QStringLiteral(":%1").arg(valores.size() + 1);
    valores << n;
  }
  const QString sql = QStringLiteral(
                          "UPDATE TITMMOV SET %1 = :1 WHERE CODCOLIGADA = :2 AND IDMOV = :3 AND "
                          "NSEQITMMOV IN (%2) AND %1 IS NULL")
                          .arg(Coluna, marcas.join(QStringLiteral(", ")));
  if (!ComOProximo)
    return ExecSQLCommand(sql, valores);
  ExecSQLCommandWithNextDB(nullptr, sql, valores, int(NSeqItens.size()));
  return int(NSeqItens.size());
}

// What waits of the items' column for the stock pass of movement IdMov, written now by itself.
void EnviaColunaItens(int IdMov)
{
  TColunaItensAdiada* adiada = TColunaItensAdiada::Do(CurrentCodColigada(), IdMov);
  if (!adiada || !adiada->Pendente())
    return;
  GravaColunaItens({CurrentCodColigada(), IdMov}, adiada->Coluna(), adiada->Valor(), adiada->Itens(), true);
  adiada->Gravada();
}

// The stock service on a header held as stored (its id and type are what the pass reads).
void AtualizaEstoqueCabecalho(TDataSet* Cabecalho, TTMV* Tipo, bool Aplica)
{
  if (!ParametrosGeraisAtuais()->EstoqueAtivo())
    return;
  // the stock service moves origin and, for transfers, destination
  ::AtualizaEstoqueMov(Cabecalho, Tipo, !Aplica, nullptr, false);
}

void EmpilhaFormulaProc(TfdmPrepare* M)
{
  if (tTFormula* f = FormulaMovimento())
    f->EmpilhaDataSets(M->qMov, M->qItmMov, M->qTrbMov, M->qTrbItmMov, nullptr, nullptr, M->qMovCompl, M->qItmMovCompl,
                       M->qPagamento, M->qMovResumoTrbIt, M->qMovRatCCu, M->qItmMovRatCCu, M->qMovRatDep,
                       M->qItmMovRatDep, nullptr, nullptr);
}

bool UsaEventoContabilProc(TTMV* Tipo)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p && p->IntegradoQXRatium() && InteiroTipo(Tipo, QStringLiteral("USAREVC")) > 0;
}

// The type's consistency formulas (a statement kept for the operation).
const QString& SQLFormulasConsistencia()
{
  static const QString sql = QStringLiteral("SELECT CODFORMULA FROM ZFORMULATMV WHERE CODTMV=:A AND CODCOLIGADA=:B");
  return sql;
}

// The statement LeFormulasTipo reads, with its values and the numbers its rows come under;
// no text when it reads nothing.
struct TLeituraFormulas {
  QString Texto;
  QVariantList Valores;
  QStringList Codigos;
  QVariant Coligada, Aplicacao;
  TDatabase* Db = nullptr;
  qsizetype Consistencia = 0;
  qsizetype Detalhes = 0;  // conditions of detail tables asked, after the consistency's number
  qsizetype Unidades = -1;  // the units' number, or -1
};

TLeituraFormulas LeituraFormulas(TTMV* Tipo, int IdMov, bool ComLinhas)
{
  TLeituraFormulas l;
  const tTFormula* motor = FormulaMovimento();
  if (!motor || !TLeiturasOperacao::Ativa())
    return l;
  QStringList& codigos = l.Codigos;
  for (const auto& i : Tipo->Itens())
    if (!i->Nulo() && i->Nome().startsWith(QLatin1String("CODFRM"), Qt::CaseInsensitive)) {
      const QString c = i->GetAsString().trimmed().toUpper();
      if (!c.isEmpty() && !codigos.contains(c))
        codigos << c;
    }
  if (codigos.isEmpty())
    return l;
  ResolveDatabase(l.Db);
  TDatabase* db = l.Db;
  const QVariant coligada(CurrentCodColigada());
  const QVariant aplicacao(motor->Application);
  l.Coligada = coligada;
  l.Aplicacao = aplicacao;
  // the statement's text depends on the codes alone: made once per list of codes
  thread_local QHash<QString, QString> textos;
  const bool comUnidades = ComLinhas && db->Connected() && db->Backend()->CanReadAhead();
  const QString chave = codigos.join(u'\n') + (comUnidades ? QStringLiteral("\n+U")
                                               : ComLinhas ? QStringLiteral("\n+")
                                                           : QString());
  auto texto = textos.find(chave);
  const bool novo = texto == textos.end();
  QStringList partes;
  QVariantList& valores = l.Valores;
  for (qsizetype i = 0; i < codigos.size(); ++i) {
    if (novo)
      partes << QStringLiteral(
                    "SELECT %1 AS N, CODIGO, TEXTO FROM GFORMULA WHERE CODCOLIGADA = :%2 AND APLICACAO = :%3 "
                    "AND CODIGO = :%4")
                    .arg(i)
                    .arg(3 * i + 1)
                    .arg(3 * i + 2)
                    .arg(3 * i + 3);
    valores << coligada << aplicacao << codigos.at(i);
  }
  // the consistency formulas last, under the number after the codes'
  const qsizetype consistencia = l.Consistencia = codigos.size();
  if (novo)
    partes << QStringLiteral(
                  "SELECT %1 AS N, CODFORMULA, NULL FROM ZFORMULATMV WHERE CODTMV = :%2 AND CODCOLIGADA = :%3")
                  .arg(consistencia)
                  .arg(valores.size() + 1)
                  .arg(valores.size() + 2);
  valores << Tipo->Chave() << coligada;
  // each detail table holding rows of the movement gives a row numbered after the consistency's
  const QStringList& detalhes = TfdmPrepare::CondicoesDetalhes();
  if (ComLinhas) {
    for (qsizetype i = 0; i < detalhes.size(); ++i) {
      // the condition's two markers are the company's, then the movement's
      if (novo) {
        QString condicao = detalhes.at(i);
        qsizetype p = condicao.indexOf(u'?');
        condicao.replace(p, 1, QStringLiteral(":%1").arg(valores.size() + 1));
        p = condicao.indexOf(u'?', p);
        condicao.replace(p, 1, QStringLiteral(":%1").arg(valores.size() + 2));
        partes << QStringLiteral("SELECT %1 AS N, NULL, NULL WHERE EXISTS (SELECT 1 FROM %2)")
                      .arg(consistencia + 1 + i)
                      .arg(condicao);
      }
      valores << coligada << QVariant(IdMov);
    }
    l.Detalhes = detalhes.size();
  }
  // and the units after those
  if (comUnidades) {
    l.Unidades = consistencia + 1 + l.Detalhes;
    if (novo)
      partes << QStringLiteral(
                    "SELECT %1 AS N, CODUND, CODUNDBASE FROM TUND WHERE CODUND IN (SELECT CODUND FROM TITMMOV WHERE "
                    "CODCOLIGADA = :%2 AND IDMOV = :%3)")
                    .arg(l.Unidades)
                    .arg(valores.size() + 1)
                    .arg(valores.size() + 2);
    valores << coligada << QVariant(IdMov);
  }
  if (novo)
    texto = textos.insert(chave, partes.join(QStringLiteral(" UNION ALL ")));
  l.Texto = texto.value();
  return l;
}

// The texts of the formulas the type names and the type's consistency formulas, read in one
// statement for the operation under way: each code's rows are those the engine's read by its key
// finds, the database comparing each code apart. With TemLinhas, that statement tells too which
// of the movement's detail tables hold rows (one value per condition of the module's opening);
// TemLinhas stays empty when no such statement is run. On a backend that reads ahead (each
// statement a round trip), it reads then too the base unit of each unit of TUND the movement's
// items name, into Unidades; elsewhere the check's own read costs less.
void LeFormulasTipo(TTMV* Tipo, int IdMov, QVariantList* TemLinhas, std::optional<QHash<QString, QVariant>>* Unidades)
{
  const TLeituraFormulas l = LeituraFormulas(Tipo, IdMov, TemLinhas != nullptr);
  if (l.Texto.isEmpty())
    return;
  const QStringList& codigos = l.Codigos;
  const qsizetype consistencia = l.Consistencia;
  QVariantList temLinhas(l.Detalhes, 0);
  std::vector<QList<QVariantList>> linhas(size_t(codigos.size()));
  QList<QVariantList> formulas;
  QHash<QString, QVariant> bases;
  {
    // the same text at each processing of the type: kept prepared
    const TConsultaGuardada q(l.Texto, l.Valores, l.Db);
    for (q->First(); !q->Eof(); q->Next()) {
      const int n = q->Fields(0)->AsInteger();
      if (n > consistencia && n <= consistencia + temLinhas.size())
        temLinhas[n - consistencia - 1] = 1;
      else if (l.Unidades >= 0 && n == l.Unidades)
        bases.insert(q->Fields(1)->AsString(), q->Fields(2)->IsNull() ? QVariant() : q->Fields(2)->Value());
      else if (n == consistencia)
        formulas.append({q->Fields(1)->Value()});
      else if (n >= 0 && n < int(linhas.size()))
        linhas[size_t(n)].append({q->Fields(1)->Value(), q->Fields(2)->Value()});
    }
  }
  static const QString porChave =
      QStringLiteral("SELECT CODIGO, TEXTO FROM GFORMULA WHERE CODCOLIGADA = :1 AND APLICACAO = :2 AND CODIGO = :3");
  for (qsizetype i = 0; i < codigos.size(); ++i)
    GuardaLinhasDaOperacao(porChave, {l.Coligada, l.Aplicacao, codigos.at(i)}, linhas[size_t(i)], l.Db);
  GuardaLinhasDaOperacao(SQLFormulasConsistencia(), {Tipo->Chave(), l.Coligada}, formulas, l.Db);
  if (TemLinhas)
    *TemLinhas = temLinhas;
  if (l.Unidades >= 0)
    *Unidades = std::move(bases);
}

// Items: count, quantity, lots and serial numbers; with Unidades (LeFormulasTipo's), the
// units are checked on what was read there.
void ConsisteItensMov(TfdmPrepare* M, TTMV* Tipo, int IdMov, const std::optional<QHash<QString, QVariant>>& Unidades)
{
  const int coligada = CurrentCodColigada();
  // the module holds every item of the movement, as just read
  TDataSet* itens = M->qItmMov;
  if (itens->IsEmpty())
    throw Exception(QStringLiteral("Não é Possível Incluir Movimento sem Itens"));
  for (itens->First(); !itens->Eof(); itens->Next()) {
    ValidaCentroCustoItem(Tipo, itens);
    if (Unidades)
      GuardaUnidadeItem(Tipo, itens, *Unidades);
    ValidaUnidadeItem(Tipo, itens);
    const QString seq = CampoProc(itens, "NUMEROSEQUENCIAL")->AsString();
    const int idPrd = CampoProc(itens, "IDPRD")->AsInteger();
    const int nseq = CampoProc(itens, "NSEQITMMOV")->AsInteger();
    const Currency qtde(CampoProc(itens, "QUANTIDADE")->AsFloat());
    if (qtde <= Currency(0) && InteiroTipo(Tipo, QStringLiteral("ACEITAITMQTDEZERO")) == 0)
      throw Exception(QStringLiteral("Quantidade do item %1 preenchimento obrigatório.").arg(seq));
    TCacheProdutoItem* prd = GetProdutoCache(idPrd);
    const QString codigo = prd ? prd->CodigoPrd : QString::number(idPrd);
    if (Tipo->ControlaLote() && prd && prd->ControladoPorLote) {
      // the lots' signed quantities must make up the item's
      const Currency lotes(ExecSQLValor(QStringLiteral("SELECT SUM(QUANTIDADE2) AS QTDETOT FROM TITMLOTEPRD WHERE "
                                                       "(CODCOLIGADA = :1) AND (IDMOV = :2) AND (NSEQITMMOV = :3)"),
                                        {coligada, IdMov, nseq}, 0)
                               .toDouble());
      if (lotes != qtde)
        throw Exception(QStringLiteral(" Item %1, Produto %2: A quantidade de itens de lote deve ser igual à "
                                       "quantidade do produto.")
                            .arg(seq, codigo));
    }
    if (InteiroTipo(Tipo, QStringLiteral("ACEITANUMSERIE")) == 1 && prd && prd->UsaNumSerie) {
      const double razao =
          ConverteUnidade(CampoProc(itens, "CODUND")->AsString(),
                          prd->CodUndControle.isEmpty() ? CampoProc(itens, "CODUND")->AsString() : prd->CodUndControle);
      // the whole converted quantity, which must come out whole
      const double convertida = std::abs(qtde.ToDouble() * razao);
      const double inteira = std::round(convertida);
      if (std::abs(convertida - inteira) > 1e-6)
        throw Exception(QStringLiteral(" Item %1, Produto %2: A quantidade convertida para a unidade de controle "
                                       "não é inteira.")
                            .arg(seq, codigo));
      TDatabase* db = nullptr;
      ResolveDatabase(db);
      const int numeros =
          !ExisteTabela(db, QStringLiteral("TITMNUMSERIEPRD"))
              ? 0
              : ExecSQLValor(QStringLiteral("SELECT COUNT(NUMSERIE) FROM TITMNUMSERIEPRD WHERE (CODCOLIGADA = :1) AND "
                                            "(IDMOV = :2) AND (NSEQITMMOV = :3)"),
                             {coligada, IdMov, nseq}, 0)
                    .toInt();
      if (numeros != qint64(inteira))
        throw Exception(QStringLiteral(" Item %1, Produto %2: Total dos números de série não é igual a quantidade do "
                                       "item.")
                            .arg(seq, codigo));
    }
    ValidaInssItem(Tipo, M->qMov, idPrd);
    ValidaIrrfItem(Tipo, M->qMov, idPrd);
  }
}

QString TituloFormula(const QString& Codigo)
{
  return ExecSQLValor(QStringLiteral("SELECT TITULO FROM GFORMULA WHERE CODCOLIGADA = :1 AND APLICACAO = 'T' AND "
                                     "CODIGO = :2"),
                      {CurrentCodColigada(), Codigo}, QString())
      .toString();
}

// The type's consistency formulas on the movement and on each item.
void ConsisteFormulasMov(TfdmPrepare* M, TTMV* Tipo)
{
  // read with the formulas' texts when the processing read them
  QStringList formulas;
  for (const QVariantList& l : LinhasDaOperacao(SQLFormulasConsistencia(), {Tipo->Chave(), CurrentCodColigada()}))
    formulas << l.value(0).toString();
  const QString frmMov = TextoTipo(Tipo, QStringLiteral("CODFRMCONSISTEMOV"));
  for (const QString& f : formulas)
    if (CalculaFormula(f, M->qMov, 4) == 0)
      throw Exception(QStringLiteral("Movimento inconsistente: Fórmula %1 - %2").arg(f, TituloFormula(frmMov)));
  const QString frmItem = TextoTipo(Tipo, QStringLiteral("CODFRMCONSISTEITEM"));
  if (frmItem.trimmed().isEmpty())
    return;
  for (M->qItmMov->First(); !M->qItmMov->Eof(); M->qItmMov->Next())
    if (CalculaFormula(frmItem, M->qItmMov, 4) != 1)
      throw Exception(QStringLiteral("Item inconsistente: Fórmula %1 - %2").arg(frmItem, TituloFormula(frmItem)));
}

// The freight bill that covers the movement: its split checked, the link written and the
// bill's sum and count of linked notes brought up to date.
void RateiaFreteCtrc(TfdmPrepare* M, int IdMov, int IdMovCtrc)
{
  const Currency frete(CampoProc(M->qMov, "VALORFRETECTRC")->AsFloat());
  if (frete == Currency(0))
    throw Exception(QStringLiteral("Não foi indicado um valor de rateio do frete de Conhecimento de Transporte"));
  Currency itens;
  for (M->qItmMov->First(); !M->qItmMov->Eof(); M->qItmMov->Next())
    itens += Currency(CampoProc(M->qItmMov, "VALORFRETECTRC")->AsFloat());
  if (itens != frete)
    throw Exception(QStringLiteral(
        "O rateio do valor de frete de Conhecimento de Transporte entre os itens de movimento está inconsistente"));
  const int coligada = CurrentCodColigada();
  ExecSQLCommand(QStringLiteral("INSERT INTO TCTRCENTRADA (CODCOLIGADA, IDMOVNF, IDMOVCTRC) VALUES (:1, :2, :3)"),
                 {coligada, IdMov, IdMovCtrc});
  Currency soma;
  qint64 notas = 0;
  ForEachSQLRecord(QStringLiteral("SELECT B.VALORFRETECTRC FROM TCTRCENTRADA A, TMOV B WHERE "
                                  "A.CODCOLIGADA=B.CODCOLIGADA AND A.IDMOVNF=B.IDMOV AND A.CODCOLIGADA=:1 AND "
                                  "A.IDMOVCTRC=:2"),
                   {coligada, IdMovCtrc}, [&](TDataSet* D) {
                     soma += Currency(D->Fields(0)->AsFloat());
                     ++notas;
                   });
  ExecSQLCommand(QStringLiteral("UPDATE TCTRCMOV SET VALORRATEADO=:1, QUANTIDADERATEADAS=:2 WHERE CODCOLIGADA=:3 AND "
                                "IDMOV=:4"),
                 {soma.ToDouble(), notas, coligada, IdMovCtrc});
}

// Budget of the movement and, on an overrun that the type blocks, its status.
void OrcamentoProcessamento(TTMV* Tipo, int IdMov)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  ControleOrcamentoPreparado(Tipo, IdMov, false);
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (p->ControlarOrcamentoNovo() && TextoTipo(Tipo, QStringLiteral("LIMESTOUROORCAMENTO")) == QLatin1String("L") &&
      ExisteTabela(db, QStringLiteral("TEXCEDEORCAMENTO")) &&
      ExistsSQL(QStringLiteral("SELECT 1 FROM TEXCEDEORCAMENTO WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                {CurrentCodColigada(), IdMov}))
    ExecSQLCommand(QStringLiteral("UPDATE TMOV SET STATUS = :1 WHERE CODCOLIGADA = :2 AND IDMOV = :3"),
                   {QStringLiteral("B"), CurrentCodColigada(), IdMov});
}

// The effects of a movement processed before taken back, so that they are booked once.
void DesfazProcessamento(TTMV* Tipo, int IdMov)
{
  const int coligada = CurrentCodColigada();
  if (LigadoTipo(Tipo, QStringLiteral("FATURA")) && LigadoTipo(Tipo, QStringLiteral("FATURAMANUTENCAO")))
    CriaFinanceiro()->VerificaGerouFatura(IdMov, nullptr, false);
  if (Tipo->AfetaSaldo())
    AtualizaEstoqueMovimento(IdMov, false, false, true, Tipo->GetPrefixoCodigo() == QLatin1String("3.1"));
  ControleOrcamentoPreparado(Tipo, IdMov, true);
  if (MovimentoContabilizado(IdMov))
    ExcluiLancamentosContabeisMov(coligada, IdMov);
  ExecSQLCommand(QStringLiteral("DELETE FROM ZMOVRAT WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {coligada, IdMov});
  ExecSQLCommand(QStringLiteral("DELETE FROM ZMOVCONT WHERE CODCOLIGADA = :1 AND IDMOV = :2"), {coligada, IdMov});
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (ExisteTabela(db, QStringLiteral("TCTRCENTRADA")))
    ExecSQLCommand(QStringLiteral("DELETE FROM TCTRCENTRADA WHERE CODCOLIGADA = :1 AND IDMOVNF = :2"),
                   {coligada, IdMov});
}

}  // namespace

void TfdmPrepare::CriaDataSetsMovimento()
{
  const auto cria = [this](TQXSQuery*& Q, const char* Nome, const QString& Tabela, const QString& Resto, bool Vivo) {
    Q = new TQXSQuery(this);
    Q->setObjectName(QLatin1String(Nome));
    Q->SetSQLText(
        QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV%2").arg(Tabela, Resto));
    Q->RequestLive = Vivo;
    Q->DatabaseName = qInsertMov->DatabaseName;
    // opened again at every movement on the same columns: their fields are made once
    Q->KeepDefaultFields = true;
  };
  cria(qMov, "qMov", QStringLiteral("TMOV"), QString(), true);
  cria(qItmMov, "qItmMov", QStringLiteral("TITMMOV"), QStringLiteral(" ORDER BY NSEQITMMOV"), true);
  cria(qItmMovGrd, "qItmMovGrd", QStringLiteral("TITMMOVGRD"), QStringLiteral(" ORDER BY NSEQITMMOV, NSEQITMGRD"),
       true);
  cria(qTrbMov, "qTrbMov", QStringLiteral("TTRBMOV"), QStringLiteral(" AND NSEQITMMOV = 0"), true);
  cria(qTrbItmMov, "qTrbItmMov", QStringLiteral("TTRBMOV"), QStringLiteral(" AND NSEQITMMOV <> 0 ORDER BY NSEQITMMOV"),
       true);
  cria(qHstMov, "qHstMov", QStringLiteral("TMOVHISTORICO"), QString(), true);
  cria(qMovCompl, "qMovCompl", QStringLiteral("TMOVCOMPL"), QString(), true);
  cria(qItmMovCompl, "qItmMovCompl", QStringLiteral("TITMMOVCOMPL"), QStringLiteral(" ORDER BY NSEQITMMOV"), true);
  cria(qMovRatCCu, "qMovRatCCu", QStringLiteral("TMOVRATCCU"), QStringLiteral(" ORDER BY CODCCUSTO"), true);
  cria(qMovRatDep, "qMovRatDep", QStringLiteral("TMOVRATDEP"), QStringLiteral(" ORDER BY CODFILIAL, CODDEPARTAMENTO"),
       true);
  cria(qItmMovRatCCu, "qItmMovRatCCu", QStringLiteral("TITMMOVRATCCU"),
       QStringLiteral(" ORDER BY NSEQITMMOV, CODCCUSTO"), true);
  cria(qItmMovRatDep, "qItmMovRatDep", QStringLiteral("TITMMOVRATDEP"),
       QStringLiteral(" ORDER BY NSEQITMMOV, CODFILIAL, CODDEPARTAMENTO"), true);
  cria(qMovResumoTrbIt, "qMovResumoTrbIt", QStringLiteral("ZMOVRESUMOTRBIT"), QString(), true);
  cria(qItmNumSeriePrd, "qItmNumSeriePrd", QStringLiteral("TITMNUMSERIEPRD"), QStringLiteral(" ORDER BY NSEQITMMOV"),
       false);
  cria(qItmLotePrd, "qItmLotePrd", QStringLiteral("TITMLOTEPRD"), QStringLiteral(" ORDER BY NSEQITMMOV"), true);
  // the shares' datasets tell whether they hold their rows as read by the processing
  for (TQXSQuery* q : {qMovRatCCu, qMovRatDep, qItmMovRatCCu, qItmMovRatDep}) {
    q->AfterOpen = [this](TDataSet* D) {
      if (FProcessando)
        FRateiosLidos.insert(D);
      else
        FRateiosLidos.remove(D);
    };
    q->AfterClose = q->AfterPost = q->AfterDelete = [this](TDataSet* D) { FRateiosLidos.remove(D); };
  }
  qPagamento = new TQXSQuery(this);
  qPagamento->setObjectName(QStringLiteral("qPagamento"));
  qPagamento->SetSQLText(QStringLiteral(
      "SELECT P.*, M.IDMOV FROM TPAGTO P, TMOVPAGTO M WHERE P.CODCOLIGADA = M.CODCOLIGADA AND P.IDSEQPAGTO = "
      "M.IDSEQPAGTO AND M.CODCOLIGADA = :CODCOLIGADA AND M.IDMOV = :IDMOV"));
  qPagamento->DatabaseName = qInsertMov->DatabaseName;
}

QList<TQXSQuery*> TfdmPrepare::DataSetsMovimento() const
{
  return {qMov,       qItmMov,         qItmMovGrd,      qTrbMov,    qTrbItmMov,    qHstMov,
          qMovCompl,  qItmMovCompl,    qMovRatCCu,      qMovRatDep, qItmMovRatCCu, qItmMovRatDep,
          qPagamento, qMovResumoTrbIt, qItmNumSeriePrd, qItmLotePrd};
}

void TfdmPrepare::AbreMovimento(int IdMov) { AbreDataSetsMovimento(IdMov, true); }

void TfdmPrepare::AbreMovimentoCalculo(int IdMov) { AbreDataSetsMovimento(IdMov, false); }

void TfdmPrepare::AbreDataSetsMovimento(int IdMov, bool Todos, bool Cabecalho)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  for (TQXSQuery* q : DataSetsMovimento()) {
    if (q == qMov && !Cabecalho)
      continue;
    q->Close();
    if (!Todos && (q == qItmMovGrd || q == qHstMov || q == qItmNumSeriePrd || q == qItmLotePrd))
      continue;
    // the serial numbers' table exists once their module does
    if (q == qItmNumSeriePrd && !ExisteTabela(db, QStringLiteral("TITMNUMSERIEPRD")))
      continue;
    q->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    q->Params()->ParamByName(QStringLiteral("IDMOV"))->SetAsInteger(IdMov);
    q->Open();
  }
}

bool TfdmPrepare::RateiosComoLidos(const TDataSet* Rateios) const
{
  return FProcessando && FRateiosLidos.contains(Rateios) && Rateios->Active() && Rateios->State() == dsBrowse;
}

void TfdmPrepare::RateiosAlterados() { FRateiosLidos.clear(); }

void TfdmPrepare::FechaMovimento()
{
  for (TQXSQuery* q : DataSetsMovimento())
    q->Close();
}

void TfdmPrepare::ProcessaMovimento(int IdMov, bool ContadorConexao, bool Numera, int IdMovCtrc)
{
  // the document types, units and formulas the steps ask again are read once per processing
  TLeiturasOperacao leituras;
  const TRotinaPrepare rotina(this);
  // the party's row its entries' generation reads, when read with its header
  GuardaCliForDaGeracao(IdMov);
  const QScopedValueRollback emCurso(FProcessando, true);
  if (FTipo)
    AplicaLocalBase(FTipo, IdMov, nullptr, nullptr);
  // the datasets stay open to the end, the stock pass taking the header from them
  const bool inserido = InseridoNaTransacao(IdMov);
  const TFimProcessamento fim(this, inserido);
  TRateiosComOProximo rateios(this);
  // the header, opened first, tells the type and whether the movement was processed
  qMov->Close();
  qMov->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  qMov->Params()->ParamByName(QStringLiteral("IDMOV"))->SetAsInteger(IdMov);
  // one the module inserted in this transaction is not processed yet: where reads go ahead
  // together, the formulas of the type it was inserted under are read with it, and the detail
  // tables the last processing found rows in
  FDetalhesAdiante = false;
  TTMV* previsto = nullptr;
  TDatabase* banco = qMov->Database();
  if (inserido && FTipo && banco && banco->Connected() && banco->Backend()->CanReadAhead()) {
    const TLeituraFormulas l = LeituraFormulas(FTipo, IdMov, true);
    if (!l.Texto.isEmpty() && l.Db == banco) {
      // the kept query the formulas' read opens below
      const std::shared_ptr<TQXSQuery> formulas = ConsultaGuardadaFechada(l.Texto, l.Valores, l.Db);
      QList<TQuery*> lidos{qMov};
      if (formulas)
        lidos << formulas.get();
      for (TQuery* q : FDetalhesLidos) {
        q->Close();
        q->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
        q->Params()->ParamByName(QStringLiteral("IDMOV"))->SetAsInteger(IdMov);
        lidos << q;
      }
      ReadAhead(lidos);
      previsto = FTipo;
      FDetalhesAdiante = !FDetalhesLidos.isEmpty();
    }
  }
  qMov->Open();
  const QString codTmv = qMov->IsEmpty() ? QString() : CampoProc(qMov, "CODTMV")->AsString();
  const bool processado = !qMov->IsEmpty() && CampoProc(qMov, "FLAGPROCESSADO")->AsInteger() == 1;
  if (codTmv.isEmpty())
    throw Exception(QStringLiteral("Movimento Id. %1 não encontrado!").arg(IdMov));
  SetTipoMovimento(codTmv);
  TTMV* tipo = FTipo;
  // the formulas' read made ahead is the one asked below, its details too, only for that type
  if (tipo != previsto || processado)
    FDetalhesAdiante = false;
  // the document type its items read in this transaction is not read again
  GuardaDocumentoItens(IdMov);
  // and the formulas it names are read together, with which detail tables hold rows and the
  // items' units when it was not processed
  QVariantList temLinhas;
  std::optional<QHash<QString, QVariant>> unidades;
  LeFormulasTipo(tipo, IdMov, processado ? nullptr : &temLinhas, &unidades);
  // the processing's steps read none of the grid, history, serial-number and lot rows
  if (processado) {
    // what the undoing changes is read after it
    qMov->Close();
    DesfazProcessamento(tipo, IdMov);
    AbreMovimentoCalculo(IdMov);
  } else
    AbreMovimentoCalculoSoComLinhas(IdMov, false, temLinhas);
  // the items' value the calculation sets in rows it read null waits for the stock pass's write
  // of the items: no step between reads those rows but from the module's datasets
  std::optional<TColunaItensAdiada> colunaItens;
  if (inserido && !processado && tipo->AfetaSaldo() && ParametrosGeraisAtuais()->EstoqueAtivo() &&
      rateios.EnviaDe(DefaultConnection()) && DefaultConnection()->InTransaction())
    colunaItens.emplace(CurrentCodColigada(), IdMov);
  {
    const TFormulaNoModulo formula(this);
    ValidaCentroCustoMov(tipo, qMov);
    AplicaMunicipioIss(tipo, qMov);
    PostaProc(qMov);
    ConsisteItensMov(this, tipo, IdMov, unidades);
    try {
      GeraFinanceiroContabil(IdMov, true, true, true, GeradorFinanceiro());
    } catch (...) {
      // a generation cut short leaves nothing of it for the next movement
      FGerador.reset();
      throw;
    }
    ConsisteFormulasMov(this, tipo);
    PreencheDadosNFSePreparado(tipo, IdMov);
    if (IdMovCtrc != 0)
      RateiaFreteCtrc(this, IdMov, IdMovCtrc);
  }
  // the stock sequence the pass draws in the transaction open is written with the marks below
  std::optional<TSequenciaEstoqueAdiada> sequencia;
  if (DefaultConnection() && DefaultConnection()->InTransaction()) {
    sequencia.emplace(CurrentCodColigada(), IdMov);
    // what the pass keeps to go with the next statement is sent by the shares' guard
    sequencia->EscritasComOProximo = rateios.EnviaDe(DefaultConnection());
    // and, where each statement is a round trip, the series counter the numbering below draws
    // from goes in the sequence's statement
    if (Numera && DefaultConnection()->Backend()->CanReadAhead() &&
        TextoTipo(tipo, QStringLiteral("EDICAONUMEROMOV")) == QLatin1String("M") && CabecalhoNumeravel(IdMov))
      if (const QString contador = ContadorNumeroMov(CabecalhoNumeracaoProc(qMov, tipo)); !contador.isEmpty())
        sequencia->JuntaContador(MdDadosApp()->GetCodColigada(), contador);
  }
  if (tipo->AfetaSaldo())
    AtualizaEstoqueCabecalho(qMov, tipo, true);
  EnviaColunaItens(IdMov);
  OrcamentoProcessamento(tipo, IdMov);
  // processed, and a movement left "R" by an unprocessing open again: marked with its number when it takes one
  const QString aberto = LigadoTipo(tipo, QStringLiteral("GERAMOVPED")) || LigadoTipo(tipo, QStringLiteral("FATURA"))
                             ? QStringLiteral("A")
                             : QStringLiteral("N");
  bool marcado = false;
  if (TextoTipo(tipo, QStringLiteral("EDICAONUMEROMOV")) == QLatin1String("M") && Numera) {
    const bool renumera =
        LigadoTipo(tipo, QStringLiteral("FATURA")) || (UsaEventoContabilProc(tipo) && MovimentoContabilizado(IdMov));
    marcado = NumeraMovimentoAberto(IdMov, renumera, ContadorConexao, aberto, sequencia ? &*sequencia : nullptr);
  }
  const QVariant pendente = sequencia ? sequencia->Pendente() : QVariant();
  if (!marcado) {
    if (pendente.isNull())
      ExecSQLCommand(QStringLiteral("UPDATE TMOV SET FLAGPROCESSADO = 1, STATUS = CASE WHEN STATUS = 'R' THEN :1 "
                                    "ELSE STATUS END WHERE CODCOLIGADA = :2 AND IDMOV = :3"),
                     {aberto, CurrentCodColigada(), IdMov});
    else
      ExecSQLCommand(QStringLiteral("UPDATE TMOV SET FLAGPROCESSADO = 1, STATUS = CASE WHEN STATUS = 'R' THEN :1 "
                                    "ELSE STATUS END, SEQUENCIALESTOQUE = :2 WHERE CODCOLIGADA = :3 AND IDMOV = :4"),
                     {aberto, pendente, CurrentCodColigada(), IdMov});
  } else if (!pendente.isNull())
    ExecSQLCommand(QStringLiteral("UPDATE TMOV SET SEQUENCIALESTOQUE = :1 WHERE CODCOLIGADA = :2 AND IDMOV = :3"),
                   {pendente, CurrentCodColigada(), IdMov});
  if (sequencia)
    sequencia->Gravada();
  rateios.Envia();
}

void TfdmPrepare::NumeraMovimento(int IdMov, bool RenumeraLancamentos, bool ContadorConexao)
{
  NumeraMovimentoGravado(IdMov, RenumeraLancamentos, ContadorConexao);
}

bool TfdmPrepare::NumeraMovimentoAberto(int IdMov, bool RenumeraLancamentos, bool ContadorConexao,
                                        const QString& StatusProcessado, TSequenciaEstoqueAdiada* Sequencia)
{
  // the number's counter drawn with the stock sequence
  const QString contador = Sequencia ? Sequencia->ContadorJunto() : QString();
  const QVariant valor = Sequencia ? Sequencia->Junto() : QVariant();
  // the header as posted is the stored one: the numbering reads neither it nor the type again
  if (CabecalhoNumeravel(IdMov)) {
    TCabecalhoNumeracao c = CabecalhoNumeracaoProc(qMov, FTipo);
    if (Sequencia && !StatusProcessado.isEmpty())
      c.SequencialEstoque = Sequencia->Pendente();
    c.ContadorSerie = contador;
    c.ValorSerie = valor;
    const bool marcado = NumeraMovimentoGravado(IdMov, c, RenumeraLancamentos, ContadorConexao, StatusProcessado);
    if (marcado && Sequencia)
      Sequencia->Gravada();
    return marcado;
  }
  return NumeraMovimentoGravado(IdMov, RenumeraLancamentos, ContadorConexao, StatusProcessado, contador, valor);
}

bool TfdmPrepare::CabecalhoNumeravel(int IdMov)
{
  return FTipo && qMov->Active() && qMov->State() == dsBrowse && !qMov->IsEmpty() &&
         CampoProc(qMov, "IDMOV")->AsInteger() == IdMov && CampoProc(qMov, "CODTMV")->AsString() == FTipo->Chave();
}

void TfdmPrepare::GeraAprovacaoWorkFlow(int IdMov)
{
  if (!FTipo || InteiroTipo(FTipo, QStringLiteral("CODGRUPOATENDIMENTO")) == 0)
    return;
  AprovacaoWorkFlowPreparado(FTipo, IdMov);
}

TFormulaNoModulo::TFormulaNoModulo(TfdmPrepare* M) { EmpilhaFormulaProc(M); }

// releases the formula context on every way out of the steps that calculate
TFormulaNoModulo::~TFormulaNoModulo()
{
  try {
    if (FormulaMovimento())
      FormulaMovimento()->DesempilhaDataSets();
  } catch (...) {
  }
}

void GeraFinanceiroContabil(int IdMov, bool GeraFinanceiro, bool Contabiliza, bool Recalcula, TFinanceiro* Gerador,
                            bool LeCabecalho)
{
  TfdmPrepare* m = dmPrepareExigido();
  TDataSet* cab = m->qMov;
  m->SetTipoMovimento(CampoProc(cab, "CODTMV")->AsString());
  TTMV* tipo = m->TipoMovimento();
  if (!GeraFinanceiro && !Contabiliza && !Recalcula)
    return;
  // the entries' generator that works on the rows the module holds posts the header with its
  // marks: the calculation's changes go in that same write
  const bool gera = GeraFinanceiro && LigadoTipo(tipo, QStringLiteral("FATURA")) &&
                    LigadoTipo(tipo, QStringLiteral("FATURAMANUTENCAO"));
  std::unique_ptr<TFinanceiro> proprio;
  TFinanceiro* gerador = Gerador;
  if (gera && !gerador) {
    proprio = CriaFinanceiro();
    gerador = proprio.get();
  }
  auto* financeiro = gera ? dynamic_cast<financeiromov::TFinanceiro*>(gerador) : nullptr;
  EditaProc(cab);
  const QDateTime agora = QDateTime::currentDateTime();
  CampoProc(cab, "HORULTIMAALTERACAO")
      ->SetAsDateTime(
          QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second())));
  CampoProc(cab, "CODUSUARIO")->SetAsString(PlenorbQX()->CodUsuario);
  if (Recalcula) {
    TCalculoMovimento calculo;
    calculo.AtribuiDataSets(cab, m->qItmMov, m->qTrbMov, m->qTrbItmMov, m->qMovCompl, m->qItmMovCompl, m->qPagamento,
                            m->qMovResumoTrbIt, m->qMovRatCCu, m->qItmMovRatCCu, m->qMovRatDep, m->qItmMovRatDep,
                            nullptr);
    // the module's items are the rows of TITMMOV of the movement its statement names
    TParams* itens = m->qItmMov->Params();
    const QVariantList movimento{itens->ParamByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                                 itens->ParamByName(QStringLiteral("IDMOV"))->AsInteger()};
    // in a processing, which fails whole, each write goes with the next statement, which raises
    // a count of rows other than the rows meant
    const bool comOProximo = m->Processando() && m->qMov->Database() == DefaultConnection();
    const auto grava = [comOProximo](const QString& Sql, const QVariantList& Valores, int Linhas) {
      if (!comOProximo)
        return ExecSQLCommand(Sql, Valores);
      ExecSQLCommandWithNextDB(nullptr, Sql, Valores, Linhas);
      return Linhas;
    };
    calculo.GravaItensJuntos = [movimento, comOProximo](const char* Coluna, Currency Valor,
                                                        const QList<int>& NSeqItens) {
      // left to the stock pass's write of the items when the processing holds it for them
      if (TColunaItensAdiada* adiada = TColunaItensAdiada::Do(movimento.at(0).toInt(), movimento.at(1).toInt());
          adiada && adiada->Adia(QLatin1String(Coluna), Valor.ToDouble(), NSeqItens))
        return int(NSeqItens.size());
      return GravaColunaItens(movimento, QLatin1String(Coluna), Valor.ToDouble(), NSeqItens, comOProximo);
    };
    // and its movement taxes the rows of TTRBMOV of the movement of item 0
    calculo.GravaTributosJuntos = [movimento, grava](const QList<TCalculoMovimento::TTributoCalculado>& Tributos) {
      QStringList colunas;
      for (const auto& t : Tributos)
        for (const auto& v : t.Valores)
          if (!colunas.contains(v.first))
            colunas << v.first;
      // the values in the order of their markers in the text
      QVariantList valores;
      for (const QString& c : colunas)
        for (const auto& t : Tributos)
          for (const auto& v : t.Valores)
            if (v.first == c)
              valores << t.CodTrb << v.second;
      valores << movimento;
      for (const auto& t : Tributos)
        valores << t.CodTrb;
      // the text depends on the columns of each tax alone: made once for each such list
      QString forma;
      for (const auto& t : Tributos) {
        for (const auto& v : t.Valores)
          forma += v.first + u',';
        forma += u';';
      }
      thread_local QHash<QString, QString> textos;
      auto texto = textos.constFind(forma);
      if (texto == textos.constEnd()) {
        qsizetype marca = 0;
        QStringList sets;
        for (const QString& c : colunas) {
          QString casos;
          for (const auto& t : Tributos)
            for (const auto& v : t.Valores)
              if (v.first == c) {
                casos += QStringLiteral(" WHEN :%1 THEN :%2").arg(marca + 1).arg(marca + 2);
                marca += 2;
              }
          sets << QStringLiteral("%1 = CASE CODTRB%2 ELSE %1 END").arg(c, casos);
        }
        const qsizetype primeira = marca + 1;
        marca += 2;
        QStringList linhas;
        for (const auto& t : Tributos) {
          QStringList condicoes{QStringLiteral("CODTRB = :%1").arg(++marca)};
          for (const auto& v : t.Valores)
            condicoes << v.first + QStringLiteral(" IS NULL");
          linhas << QLatin1Char('(') + condicoes.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        if (textos.size() >= 64)
          textos.clear();
        texto = textos.insert(forma, QStringLiteral("UPDATE TTRBMOV SET %1 WHERE CODCOLIGADA = :%2 AND IDMOV = :%3 AND "
                                                    "NSEQITMMOV = 0 AND (%4)")
                                         .arg(sets.join(QStringLiteral(", ")))
                                         .arg(primeira)
                                         .arg(primeira + 1)
                                         .arg(linhas.join(QStringLiteral(" OR "))));
      }
      return grava(*texto, valores, int(Tributos.size()));
    };
    calculo.Calcula(tipo, true);
    calculo.LimpaDataSets();
    for (TQXSQuery* q : m->DataSetsMovimento())
      if (q != cab || !financeiro)
        PostaProc(q);
  }
  if (!financeiro)
    PostaProc(cab);
  ReconstroiRateiosMov();
  m->ConsisteRateiosMov();
  m->GeraRateiosPadrao();
  const bool contabiliza =
      Contabiliza && UsaEventoContabilProc(tipo) && !ParametrosGeraisAtuais()->ContabilizarOffLine();
  if (gera) {
    // the financial generator works on the rows the module holds, as calculated
    int geradas = 0;
    if (financeiro) {
      financeiromov::TFinanceiro::TDados d;
      d.Cabecalho = cab;
      d.Itens = m->qItmMov;
      d.TributosMov = m->qTrbMov;
      d.TributosItem = m->qTrbItmMov;
      d.RatCCusto = m->qMovRatCCu;
      d.RatDepto = m->qMovRatDep;
      geradas = financeiro->GeraFinanceiroMovimentoLido(d);
    } else
      geradas = gerador->GeraFinanceiroMovimento(IdMov);
    if (geradas > 0 || gerador->TemLancamentosGerados()) {
      gerador->GravaLancamentos(true);
      // a generator that read the header itself marked the stored one: it is read again before it is changed
      if (!financeiro && (LeCabecalho || contabiliza))
        cab->Refresh();
    }
  }
  if (contabiliza) {
    // the accounting may read the items' rows stored
    EnviaColunaItens(IdMov);
    TDataSetsRecontabilizacao d;
    d.Cabecalho = cab;
    d.Itens = m->qItmMov;
    d.TributosMov = m->qTrbMov;
    d.TributosItem = m->qTrbItmMov;
    d.RatCCustoMov = m->qMovRatCCu;
    d.RatDeptoMov = m->qMovRatDep;
    d.RatCCustoItm = m->qItmMovRatCCu;
    d.RatDeptoItm = m->qItmMovRatDep;
    d.ComplMov = m->qMovCompl;
    d.ComplItem = m->qItmMovCompl;
    d.Pagamentos = m->qPagamento;
    RecontabilizaMovimento(tipo, d);
  }
  PostaProc(cab);
}

void AtualizaEstoqueMovimento(int IdMov, bool Aplica, bool, bool, bool)
{
  if (!ParametrosGeraisAtuais()->EstoqueAtivo())
    return;
  std::unique_ptr<TQXSQuery> cab =
      OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                   {CurrentCodColigada(), IdMov});
  if (cab->IsEmpty())
    return;
  AtualizaEstoqueCabecalho(cab.get(), CacheTMV()->GetTMV(CampoProc(cab.get(), "CODTMV")->AsString()), Aplica);
}
