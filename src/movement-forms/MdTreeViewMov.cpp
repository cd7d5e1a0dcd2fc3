/*
 * Loads a movement with its items, quotations and returns from the database and shows its relation
 * chain as a tree under a company node. Monta climbs from the given movement to the first of its
 * chain through OrigemDe, then adds nodes top-down with NovoNo; ExpandeDestinos later adds what
 * was derived from a node. Nodes carry raw pointers to records that FRegistros owns, so the nodes
 * have to go before the records do. All queries are limited to the application's current company.
 */
#include "MdTreeViewMov.h"
#include "MDCacheTMV.h"
#include "MDuMovUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QTreeWidget>

namespace {

// Must differ from the image role, since NovoNo stores both values in column 0 of the same node.
constexpr int kRegistroArv = Qt::UserRole + 1;
constexpr int kImagemArv = RoleImagemRelacao;

int ColigadaArv() { return QXSApplication()->GetCodColigada(); }

// A null column gives an empty string. The field is used without a test, so the query behind D has
// to select the column; the same holds for the helpers below.
QString TextoArv(TDataSet* D, const char* Nome)
{
  const TField* f = D->FieldByName(QLatin1String(Nome));
  return f->IsNull() ? QString() : f->AsString().trimmed();
}

int InteiroArv(TDataSet* D, const char* Nome)
{
  const TField* f = D->FieldByName(QLatin1String(Nome));
  return f->IsNull() ? 0 : f->AsInteger();
}

double RealArv(TDataSet* D, const char* Nome)
{
  const TField* f = D->FieldByName(QLatin1String(Nome));
  return f->IsNull() ? 0.0 : f->AsFloat();
}

QDate DataArv(TDataSet* D, const char* Nome)
{
  const TField* f = D->FieldByName(QLatin1String(Nome));
  return f->IsNull() ? QDate() : f->AsDateTime().date();
}

// The dataset has to carry all seven columns read here, which is why both the header query and the
// returns query select them. IDOBJOF matters only as present or null, not by its value.
QString StatusDeArv(TDataSet* D)
{
  return StatusMovimentoTexto(TextoArv(D, "STATUS"), TextoArv(D, "CODTMV"), InteiroArv(D, "IDMOV"),
                              InteiroArv(D, "IDMOVPEDDESDOBRADO"), InteiroArv(D, "IDMOVLCTPECUNO"),
                              InteiroArv(D, "FLAGAGRUPADOPECUNO"),
                              !D->FieldByName(QStringLiteral("IDOBJOF"))->IsNull());
}

// Gives 0 for a missing type, a missing or null field, or text that is not a number; the TInfoMov
// constructor then skips the quotations.
int TipoMovComprasArv(const TTMV* T)
{
  const TTMVItem* i = T ? T->ProcuraCampo(QStringLiteral("TIPOMOVCOMPRAS")) : nullptr;
  return i && !i->Nulo() ? i->GetAsString().trimmed().toInt() : 0;
}

}  // namespace

QString StatusCotacaoTexto(const QString& Codigo)
{
  // The position is the code minus one, so the order of the texts must not change: code "3" reads
  // textos[2], "Pronto para Calculo". Codes such as "0", "10" or "" give an empty text.
  static const char* const textos[] = {"Composição",
                                       "Aguard.Resp.Fornecedor",
                                       "Pronto para Calculo",
                                       "Quandro comparativo",
                                       "Negociação",
                                       "Pedido Compra Gerado",
                                       "Cotação Cancelada",
                                       "Cotação Liberada",
                                       "Cotação Exportada para Web"};
  bool ok = false;
  const int n = Codigo.trimmed().toInt(&ok);
  return ok && n >= 1 && n <= 9 ? QString::fromUtf8(textos[n - 1]) : QString();
}

TInfoMov::TInfoMov(int IdMov) : IdMov(IdMov)
{
  // the header even when the movement has no items, each item once
  const auto q = OpenSQLQuery(
      QStringLiteral(
          "SELECT T.CODTMV, T.NOME, M.IDMOV, M.NUMEROMOV, M.VALORLIQUIDO, M.IDMOVLCTPECUNO, M.FLAGAGRUPADOPECUNO, "
          "M.IDOBJOF, M.DATAMOVIMENTO, M.STATUS, M.DATAPROGRAMACAO, M.IDMOVPEDDESDOBRADO, M.SERIE, I.DATAENTREGA, "
          "I.IDPRD, I.QUANTIDADE, P.NOMEFANTASIA, P.CODIGOPRD, I.NSEQITMMOV, I.PRECOUNITARIO, I.VALORDESC, "
          "I.VALORDESP, I.CODCCUSTO FROM TMOV M (NOLOCK) INNER JOIN TTMV T (NOLOCK) ON T.CODCOLIGADA = "
          "M.CODCOLIGADA AND T.CODTMV = M.CODTMV LEFT JOIN TITMMOV I (NOLOCK) ON I.CODCOLIGADA = M.CODCOLIGADA AND "
          "I.IDMOV = M.IDMOV LEFT JOIN TPRD P (NOLOCK) ON P.CODCOLIGADA = I.CODCOLIGADA AND P.IDPRD = I.IDPRD WHERE "
          "M.CODCOLIGADA = :1 AND M.IDMOV = :2 ORDER BY I.NSEQITMMOV"),
      {ColigadaArv(), IdMov});
  // An unknown movement keeps only its IdMov: the other fields stay at their defaults, the lists
  // stay empty, and its node label is just " - ".
  if (q->IsEmpty())
    return;
  CodTmv = TextoArv(q.get(), "CODTMV");
  Tmv = CacheTMV() ? CacheTMV()->GetTMV(CodTmv) : nullptr;
  Nome = TextoArv(q.get(), "NOME");
  Serie = TextoArv(q.get(), "SERIE");
  NumeroMov = TextoArv(q.get(), "NUMEROMOV");
  DataMovimento = DataArv(q.get(), "DATAMOVIMENTO");
  ValorLiquido = q->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsCurrency();
  Status = StatusDeArv(q.get());
  // The header was read from the first row without moving the cursor, so the loop starts on that
  // same row and loses no item.
  for (; !q->Eof(); q->Next()) {
    // The left join yields one row with null item columns for a movement without items; it is not
    // an item.
    if (q->FieldByName(QStringLiteral("NSEQITMMOV"))->IsNull())
      continue;
    auto* i = new TInfoItmMov;
    i->IdMov = IdMov;
    i->IdPrd = InteiroArv(q.get(), "IDPRD");
    i->NSeqItmMov = InteiroArv(q.get(), "NSEQITMMOV");
    i->CodigoPrd = TextoArv(q.get(), "CODIGOPRD");
    i->NomeFantasia = TextoArv(q.get(), "NOMEFANTASIA");
    i->Quantidade = RealArv(q.get(), "QUANTIDADE");
    i->PrecoUnitario = RealArv(q.get(), "PRECOUNITARIO");
    i->ValorDesc = RealArv(q.get(), "VALORDESC");
    i->ValorDesp = RealArv(q.get(), "VALORDESP");
    i->CodCcusto = TextoArv(q.get(), "CODCCUSTO");
    i->DataEntrega = DataArv(q.get(), "DATAENTREGA");
    Itens.AddObjectChave({IdMov, i->NSeqItmMov}, i);
  }

  // Serves twice: only types 1 and 2 look for quotations, and the same value then filters the rows
  // of the quotation query.
  const int compras = TipoMovComprasArv(Tmv);
  // the quotation tables belong to the purchase subsystem: without them there is none
  if ((compras == 1 || compras == 2) && ExisteTabela(DefaultConnection(), QStringLiteral("TCCOTACAO")) &&
      ExisteTabela(DefaultConnection(), QStringLiteral("TCCOTACAOITMMOV")))
    ForEachSQLRecord(QStringLiteral("SELECT DISTINCT C.CODCOTACAO, C.DATCOTACAO, C.CODCOMPRADOR, C.STSCOTACAO FROM "
                                    "TCCOTACAO C (NOLOCK) INNER JOIN TCCOTACAOITMMOV I (NOLOCK) ON I.CODCOLIGADA = "
                                    "C.CODCOLIGADA AND I.CODCOTACAO = C.CODCOTACAO WHERE C.CODCOLIGADA = :1 AND "
                                    "I.IDMOV = :2 AND I.TIPOMOVCOMPRAS = :3 ORDER BY C.CODCOTACAO"),
                     {ColigadaArv(), IdMov, compras}, [this](TDataSet* D) {
                       auto* c = new TInfoCotacao;
                       c->CodCotacao = TextoArv(D, "CODCOTACAO");
                       c->datCotacao = DataArv(D, "DATCOTACAO");
                       c->CodComprador = TextoArv(D, "CODCOMPRADOR");
                       c->Status = StatusCotacaoTexto(TextoArv(D, "STSCOTACAO"));
                       Cotacoes.AddObjectChave({c->CodCotacao}, c);
                     });

  // In a "V" relation the return is the origin side and the returned movement the destination, so
  // this movement is matched against IDMOVDESTINO.
  ForEachSQLRecord(
      QStringLiteral("SELECT M.IDMOV, M.CODTMV, M.SERIE, T.NOME, M.NUMEROMOV, M.DATAMOVIMENTO, M.STATUS, "
                     "M.IDMOVPEDDESDOBRADO, M.IDMOVLCTPECUNO, M.FLAGAGRUPADOPECUNO, M.IDOBJOF, M.VALORLIQUIDO FROM "
                     "TMOVRELAC R (NOLOCK) INNER JOIN TMOV M (NOLOCK) ON M.CODCOLIGADA = R.CODCOLORIGEM AND M.IDMOV = "
                     "R.IDMOVORIGEM INNER JOIN TTMV T (NOLOCK) ON T.CODCOLIGADA = M.CODCOLIGADA AND T.CODTMV = "
                     "M.CODTMV WHERE R.CODCOLDESTINO = :1 AND R.IDMOVDESTINO = :2 AND R.TIPORELAC = 'V' ORDER BY "
                     "M.IDMOV"),
      {ColigadaArv(), IdMov}, [this](TDataSet* D) {
        auto* d = new TInfoDevolucao;
        d->IdMov = InteiroArv(D, "IDMOV");
        d->CodTmv = TextoArv(D, "CODTMV");
        d->Serie = TextoArv(D, "SERIE");
        d->Nome = TextoArv(D, "NOME");
        d->NumeroMov = TextoArv(D, "NUMEROMOV");
        d->DataMovimento = DataArv(D, "DATAMOVIMENTO");
        d->Status = StatusDeArv(D);
        d->ValorLiquido = D->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsCurrency();
        Devolucoes.AddObjectChave({d->IdMov}, d);
      });
}

// The constructor fills these lists with objects made by new, so a further list would need its own
// release here. Tmv is left alone because it comes from the type cache.
TInfoMov::~TInfoMov()
{
  Itens.LiberaTodos();
  Cotacoes.LiberaTodos();
  Devolucoes.LiberaTodos();
}

// Image numbers do not follow the kind values: trFaturado is 0 but has image 2, trIncluido is 3
// but has image 1. Image 5 also takes any kind not named here, and 0 stays reserved for the
// company node.
int ImagemRelacao(unsigned char Tipo)
{
  switch (Tipo) {
  case trIncluido: return 1;
  case trFaturado: return 2;
  case trAgrupado: return 3;
  case trDesdobrado: return 4;
  default: return 5;
  }
}

QString LegendaImagem(int Imagem)
{
  switch (Imagem) {
  case 1: return QStringLiteral("Incluído");
  case 2: return QStringLiteral("Faturado");
  case 3: return QStringLiteral("Agrupado");
  case 4: return QStringLiteral("Desdobrado");
  case 5: return QStringLiteral("Origem do Agrupamento");
  default: return QString();
  }
}

// With type "2.1", number "000123" and series "A", a split movement reads "2.1 - 000123 - A" and
// any other kind "2.1 - 000123".
QString RotuloNo(const TInfoMov* Info, unsigned char Tipo)
{
  QString r = Info->CodTmv + QStringLiteral(" - ") + Info->NumeroMov;
  if (Tipo == trDesdobrado)
    r += QStringLiteral(" - ") + Info->Serie;
  return r;
}

TTreeViewMov::TTreeViewMov(QTreeWidget* Arvore) : FArvore(Arvore) {}

// FRegistros is destroyed after this body, so the nodes are cleared while their records still
// exist. FArvore is a plain pointer: the control must still be alive here.
TTreeViewMov::~TTreeViewMov()
{
  // the control may outlive the builder: no node keeps a freed record
  if (FArvore)
    FArvore->clear();
}

// Nodes go first, then the records they point to, and FUltimo is reset because its node is gone.
// Monta does not call this, so building again without it adds a second company node.
void TTreeViewMov::Limpa()
{
  FArvore->clear();
  FRegistros.clear();
  FUltimo = nullptr;
}

TTipoRelacao* TTreeViewMov::Registro(QTreeWidgetItem* No)
{
  // A node without the role, such as the company node, yields nullptr. The cast is valid only
  // because NovoNo stores exactly a TTipoRelacao pointer; storing a base class pointer would break
  // it.
  return No ? static_cast<TTipoRelacao*>(No->data(0, kRegistroArv).value<void*>()) : nullptr;
}

// Runs from the node up to the root, so the node's own movement comes first; the company node adds
// nothing.
QList<int> TTreeViewMov::Caminho(QTreeWidgetItem* No)
{
  QList<int> r;
  for (; No; No = No->parent())
    if (const TTipoRelacao* t = Registro(No))
      r << t->Info->IdMov;
  return r;
}

// Results are sorted by IDMOV, so the first origin that OrigemDe falls back on is the lowest one.
QList<int> TTreeViewMov::Relacionados(int IdMov, const QString& Letra, bool Destinos)
{
  const QString sql =
      Destinos ? QStringLiteral(
                     "SELECT IDMOVDESTINO FROM TMOVRELAC (NOLOCK) WHERE CODCOLORIGEM = :1 AND IDMOVORIGEM = "
                     ":2 AND TIPORELAC = :3 ORDER BY IDMOVDESTINO")
               : QStringLiteral(
                     "SELECT IDMOVORIGEM FROM TMOVRELAC (NOLOCK) WHERE CODCOLDESTINO = :1 AND IDMOVDESTINO = "
                     ":2 AND TIPORELAC = :3 ORDER BY IDMOVORIGEM");
  QList<int> r;
  ForEachSQLRecord(sql, {ColigadaArv(), IdMov, Letra}, [&r](TDataSet* D) {
    if (!D->Fields(0)->IsNull())
      r << D->Fields(0)->AsInteger();
  });
  return r;
}

int TTreeViewMov::NumOrigensP(int IdMov) const { return int(Relacionados(IdMov, QStringLiteral("P"), false).size()); }

int TTreeViewMov::OrigemDe(int IdMov, const QString& Letra)
{
  const QList<int> origens = Relacionados(IdMov, Letra, false);
  if (origens.isEmpty())
    return -1;
  if (!OnEscolheOrigem)
    return origens.first();
  // Presetting the movement itself marks "no choice". For movement 50 with origins 12 and 30, a
  // handler that leaves 50 gives 12, and one that sets 30 gives 30. The handler is asked even when
  // there is a single origin.
  int escolhido = IdMov;
  OnEscolheOrigem(this, escolhido);
  return escolhido == IdMov ? origens.first() : escolhido;
}

QTreeWidgetItem* TTreeViewMov::NovoNo(QTreeWidgetItem* Pai, std::unique_ptr<TInfoMov> Info, unsigned char Tipo)
{
  auto* no = new QTreeWidgetItem(Pai);
  // The label has to be made before Info is moved into the record below.
  no->setText(0, RotuloNo(Info.get(), Tipo));
  no->setData(0, kImagemArv, ImagemRelacao(Tipo));
  // Each record is held by its own unique_ptr, so growth of the vector moves the pointers but not
  // the records, and the address kept in the node stays valid.
  FRegistros.push_back(std::make_unique<TTipoRelacao>(std::move(Info), Tipo));
  no->setData(0, kRegistroArv, QVariant::fromValue<void*>(FRegistros.back().get()));
  return no;
}

// Example: 30 was billed from 20, and 20 was split from 10. The climb collects 30 (trFaturado), 20
// (trDesdobrado), 10 (trIncluido). Going back down, 10 and 20 land side by side under the company
// node, and 30 under 20.
void TTreeViewMov::Monta(int IdMov)
{
  // the chain from the movement up to the first of its chain; a movement whose origin is
  // already on it ends it
  struct TElo {
    int IdMov;
    unsigned char Tipo;
  };
  QList<TElo> cadeia;
  QList<int> vistos;
  for (int id = IdMov;;) {
    vistos << id;
    unsigned char tipo = trIncluido;
    // A "P" origin takes precedence; "Q" is tried only when there is none. More than one "P"
    // origin makes the node a grouping, though only the chosen origin is followed.
    int origem = OrigemDe(id, QStringLiteral("P"));
    if (origem >= 0) {
      tipo = NumOrigensP(id) > 1 ? trAgrupado : trFaturado;
    } else {
      origem = OrigemDe(id, QStringLiteral("Q"));
      if (origem >= 0)
        tipo = trDesdobrado;
    }
    // Without this check a circular relation would loop forever. If 7 comes from 9 and 9 from 7,
    // building 7 stops at 9, which becomes trIncluido and so heads the tree with 7 below it.
    if (origem >= 0 && vistos.contains(origem)) {
      origem = -1;
      tipo = trIncluido;
    }
    cadeia << TElo{id, tipo};
    if (origem < 0)
      break;
    id = origem;
  }

  // top-down under the company node
  auto* empresa = new QTreeWidgetItem(FArvore);
  empresa->setText(0, QString::number(ColigadaArv()) + QStringLiteral(" - ") + QXSApplication()->GetNomeFantasia());
  empresa->setData(0, kImagemArv, 0);
  QTreeWidgetItem* anterior = empresa;
  QTreeWidgetItem* paiDesdobrado = nullptr;
  // The chain was collected from the movement upwards, so it is walked backwards to have each
  // origin's node ready before the one that hangs from it.
  for (qsizetype i = cadeia.size() - 1; i >= 0; --i) {
    const TElo& e = cadeia.at(i);
    QTreeWidgetItem* pai = empresa;
    if (e.Tipo == trFaturado || e.Tipo == trAgrupado) {
      pai = anterior;
      // Billing goes one level deeper, so a later split has to take its parent anew from that
      // level.
      paiDesdobrado = nullptr;
    } else if (e.Tipo == trDesdobrado) {
      // A split movement stands beside its origin, not below it; consecutive splits share this one
      // parent.
      if (!paiDesdobrado)
        paiDesdobrado = anterior->parent() ? anterior->parent() : empresa;
      pai = paiDesdobrado;
    }
    anterior = NovoNo(pai, std::make_unique<TInfoMov>(e.IdMov), e.Tipo);
  }
  // The last step handled index 0, the movement Monta was called with.
  FUltimo = anterior;
  FArvore->expandAll();
}

void TTreeViewMov::ExpandeDestinos(QTreeWidgetItem* No)
{
  const TTipoRelacao* r = Registro(No);
  if (!r)
    return;
  const int id = r->Info->IdMov;
  // Existing children block this step, so a repeated call adds no duplicates; a node that already
  // received a child from Monta keeps just that one. The path includes the node itself, which
  // keeps circular relations out.
  if (No->childCount() == 0) {
    const QList<int> caminho = Caminho(No);
    for (int d : Relacionados(id, QStringLiteral("P"), true))
      if (!caminho.contains(d))
        NovoNo(No, std::make_unique<TInfoMov>(d), NumOrigensP(d) > 1 ? trAgrupado : trFaturado);
  }
  QTreeWidgetItem* pai = No->parent();
  // Only the last child qualifies, because new nodes are appended at the end and would otherwise
  // not follow their origin. Once a split has been added, the node is no longer last and another
  // call skips this step.
  if (pai && pai->indexOfChild(No) == pai->childCount() - 1) {
    // nor one already beside it
    QList<int> caminho = Caminho(pai);
    // The parent's path covers only the parent and its ancestors, so the siblings, this node among
    // them, are added to it by hand.
    for (int i = 0; i < pai->childCount(); ++i)
      if (const TTipoRelacao* irmao = Registro(pai->child(i)))
        caminho << irmao->Info->IdMov;
    for (int d : Relacionados(id, QStringLiteral("Q"), true))
      if (!caminho.contains(d))
        NovoNo(pai, std::make_unique<TInfoMov>(d), trDesdobrado);
  }
}
