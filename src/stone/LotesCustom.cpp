/*
 * Lets the user pick which lots go with the current movement item and writes the choice back to
 * the movement. The lists are SQL queries over three work tables keyed by company, movement and
 * item: ZTEMPLOTE2 holds the selection, ZTEMPLOTE3 the lots offered by reference and ZTEMPLOTE4
 * the lots taken out of the selection. Showing the form rebuilds the selection from the item's lot
 * rows, the arrow buttons move lots between work tables inside a transaction and then reopen the
 * affected lists, and confirming replaces the lot rows in the data module and updates the item.
 * The movement must be open before the form is created.
 */
#include "LotesCustom.h"
#include "dLotesCustom.h"
#include "DlgFiltro.h"
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "InsereCustom.h"
#include "db/TDatabase.h"
#include "mLotesCustom.h"
#include "ui/Dialogs.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// The lot, stone row, product and status of a lot, with its location and classification.
const char* const kCamposLote =
    "TLOTEPRD.IDLOTE, TLOTEPRD.IDPRD, ZLOTEPRDCOMPL.RGLOTE, TLOTEPRD.NUMLOTE, ZLOTEPRDCOMPL.COMPRIMENTOBRUTO, "
    "ZLOTEPRDCOMPL.ALTURABRUTA, ZLOTEPRDCOMPL.ESPESSURABRUTA, ZLOTEPRDCOMPL.QUANTIDADEBRUTA, "
    "ZLOTEPRDCOMPL.COMPRIMENTOLIQUIDO, ZLOTEPRDCOMPL.ALTURALIQUIDA, ZLOTEPRDCOMPL.ESPESSURALIQUIDA, "
    "ZLOTEPRDCOMPL.QUANTIDADELIQUIDA, ZLOTEPRDCOMPL.CODCAVALETE, ZLOTEPRDCOMPL.CODLOCALIZACAO, "
    "ZLOCALIZACAO.DESCRICAO AS DESLOCALIZACAO, TLOTEPRD.IDSTATUS, TSTATUSLOTEPRD.DESCRICAO AS DESCSTATUS, "
    "TLOTEPRD.DATAENTRADA, ";
// Ends without a comma, so it can be followed by FROM or by ", another column", as
// SqlReferenciados does. kCamposLote ends with a comma and must be followed by at least one more
// column.
const char* const kCamposFim =
    "ZLOTEPRDCOMPL.NUMBLORIGEM, ZLOTEPRDCOMPL.PESOBRUTO, ZLOTEPRDCOMPL.PESOLIQUIDO, TPRD.CODTB1FAT, TPRD.CODTB2FAT, "
    "TPRD.CODTB3FAT, TPRD.CODTB4FAT, TPRD.CODTB5FAT, ZCLASSIFICACAO.DESCRICAO AS DESCCLASSIFICACAO ";
// Inner joins: a lot without its ZLOTEPRDCOMPL row or its product drops out of the lists built on
// this text. It must come after TLOTEPRD in the FROM clause, since its conditions refer to that
// table.
const char* const kJuncoes =
    "JOIN ZLOTEPRDCOMPL ON ZLOTEPRDCOMPL.CODCOLIGADA = TLOTEPRD.CODCOLIGADA AND ZLOTEPRDCOMPL.IDLOTE = "
    "TLOTEPRD.IDLOTE "
    "JOIN TPRD ON TPRD.CODCOLIGADA = TLOTEPRD.CODCOLIGADA AND TPRD.IDPRD = TLOTEPRD.IDPRD ";
// Left joins, so a lot with no location or classification is still listed with empty descriptions.
// Place it after kJuncoes, because it reads the codes from ZLOTEPRDCOMPL.
const char* const kJuncoesDescricao =
    "LEFT JOIN ZLOCALIZACAO ON ZLOCALIZACAO.CODCOLIGADA = ZLOTEPRDCOMPL.CODCOLIGADA AND "
    "ZLOCALIZACAO.CODLOCALIZACAO = ZLOTEPRDCOMPL.CODLOCALIZACAO "
    "LEFT JOIN ZCLASSIFICACAO ON ZCLASSIFICACAO.CODCLASSIFICACAO = ZLOTEPRDCOMPL.CODCLASSIFICACAO ";

// The available lots: the stock part (its availability condition stands at the marker "?")
// and the lots taken out of the selection.
QString SqlDisponiveis()
{
  // Both halves of the UNION ALL must give the same columns in the same order, so a column added
  // to one has to be added to the other. The shared constants take care of most of them; the
  // balances, CODFILIAL and CODLOC are written out in each half.
  QString s = QStringLiteral("SELECT ") + QLatin1String(kCamposLote);
  // Selects SALDOFISICO2 to SALDOFISICO10. The second half has matching zeros, since lots read
  // from ZTEMPLOTE4 are not joined to a stock row.
  for (int n = 2; n <= 10; ++n)
    s += QStringLiteral("TLOTEPRDLOC.SALDOFISICO%1, ").arg(n);
  // The stock half leaves out lots present in any of the three work tables. Leaving out those of
  // ZTEMPLOTE4 keeps a returned lot from being listed twice, because the second half supplies it.
  // The parameters carry a number per subquery, and btnfiltrarClick has to set each of them.
  s += QStringLiteral("TLOTEPRDLOC.CODFILIAL, TLOTEPRDLOC.CODLOC, ") + QLatin1String(kCamposFim) +
       QStringLiteral("FROM TLOTEPRD ") + QLatin1String(kJuncoes) +
       QStringLiteral(
           "JOIN TSTATUSLOTEPRD ON TSTATUSLOTEPRD.IDSTATUS = TLOTEPRD.IDSTATUS "
           "JOIN TLOTEPRDLOC ON TLOTEPRDLOC.CODCOLIGADA = TLOTEPRD.CODCOLIGADA AND TLOTEPRDLOC.IDPRD = "
           "TLOTEPRD.IDPRD AND TLOTEPRDLOC.IDLOTE = TLOTEPRD.IDLOTE ") +
       QLatin1String(kJuncoesDescricao) +
       QStringLiteral(
           "WHERE TLOTEPRD.IDPRD = :IDPRD AND TLOTEPRD.CODCOLIGADA = :COLIGADA AND TLOTEPRDLOC.CODFILIAL = :FILIAL "
           "AND TLOTEPRDLOC.CODLOC = :CODLOC "
           "AND NOT EXISTS (SELECT 1 FROM ZTEMPLOTE2 T WHERE T.CODCOLIGADA = :COLIGADA2 AND T.IDMOV = :IDMOV2 AND "
           "T.NSEQITMMOV = :NSEQ2 AND T.IDLOTE = TLOTEPRD.IDLOTE) "
           "AND NOT EXISTS (SELECT 1 FROM ZTEMPLOTE3 T WHERE T.CODCOLIGADA = :COLIGADA3 AND T.IDMOV = :IDMOV3 AND "
           "T.NSEQITMMOV = :NSEQ3 AND T.IDLOTE = TLOTEPRD.IDLOTE) "
           "AND NOT EXISTS (SELECT 1 FROM ZTEMPLOTE4 T WHERE T.CODCOLIGADA = :COLIGADA4 AND T.IDMOV = :IDMOV4 AND "
           "T.NSEQITMMOV = :NSEQ4 AND T.IDLOTE = TLOTEPRD.IDLOTE) "
           "AND TLOTEPRD.IDSTATUS IN (SELECT IDSTATUS FROM TSTATUSDISPTMV WHERE CODCOLIGADA = :COLIGADA5 AND CODTMV "
           "= :CODTMV) "
           "AND ? "
           "UNION ALL SELECT ") +
       QLatin1String(kCamposLote);
  // Returned lots pass no stock test here: a lot taken out of the selection is offered again
  // whatever its balance, provided its status has BLOQUEADO = 0.
  for (int n = 2; n <= 10; ++n)
    s += QStringLiteral("0 AS SALDOFISICO%1, ").arg(n);
  // The text must end inside the WHERE of the second half, because btnfiltrarClick appends " AND "
  // and the user's filter straight to it. An ORDER BY added here would break that.
  s += QStringLiteral("0 AS CODFILIAL, NULL AS CODLOC, ") + QLatin1String(kCamposFim) +
       QStringLiteral(
           "FROM ZTEMPLOTE4 JOIN TLOTEPRD ON TLOTEPRD.CODCOLIGADA = ZTEMPLOTE4.CODCOLIGADA AND TLOTEPRD.IDLOTE = "
           "ZTEMPLOTE4.IDLOTE ") +
       QLatin1String(kJuncoes) +
       QStringLiteral(
           "JOIN TSTATUSLOTEPRD ON TSTATUSLOTEPRD.IDSTATUS = TLOTEPRD.IDSTATUS AND "
           "TSTATUSLOTEPRD.BLOQUEADO = 0 ") +
       QLatin1String(kJuncoesDescricao) +
       QStringLiteral(
           "WHERE ZTEMPLOTE4.CODCOLIGADA = :COLIGADA6 AND ZTEMPLOTE4.IDMOV = :IDMOV6 AND "
           "ZTEMPLOTE4.NSEQITMMOV = :NSEQ6");
  // The result cannot run as it stands: the "?" has to be replaced by a condition first.
  return s;
}

// The selection: a boxed lot once per box, with the box's square metres and number.
QString SqlSelecionados()
{
  // The left join to ZLOTEPRDAUX is what repeats a lot per box, and NUMBOX being null marks a lot
  // without boxes, which shows its own net quantity and rack. Because of the repeats, code that
  // moves lots must drop duplicate ids, as Lotes does, and totals must not be summed from these
  // rows. IDLOTE closes the ordering so that the rows of one lot stay together when two lots share
  // an RGLOTE.
  return QStringLiteral(
             "SELECT ZTEMPLOTE2.IDLOTE, ZLOTEPRDCOMPL.RGLOTE, ZLOTEPRDCOMPL.COMPRIMENTOLIQUIDO, "
             "ZLOTEPRDCOMPL.ALTURALIQUIDA, ZLOTEPRDCOMPL.ESPESSURALIQUIDA, "
             "CASE WHEN ZLOTEPRDAUX.NUMBOX IS NULL THEN ZLOTEPRDCOMPL.QUANTIDADELIQUIDA ELSE ZLOTEPRDAUX.M2 END AS "
             "QUANTIDADELIQUIDA, "
             "CASE WHEN ZLOTEPRDAUX.NUMBOX IS NULL THEN ZLOTEPRDCOMPL.CODCAVALETE ELSE ZLOTEPRDAUX.NUMBOX END AS "
             "CODCAVALETE, "
             "ZCLASSIFICACAO.DESCRICAO AS DESCCLASSIFICACAO, ZLOCALIZACAO.DESCRICAO AS DESLOCALIZACAO, "
             "ZFRENTEMATERIAL.DESCRICAO AS DESCFRENTEMATERIAL, TLOTEPRD.DATAENTRADA "
             "FROM ZTEMPLOTE2 JOIN TLOTEPRD ON TLOTEPRD.CODCOLIGADA = ZTEMPLOTE2.CODCOLIGADA AND TLOTEPRD.IDLOTE = "
             "ZTEMPLOTE2.IDLOTE ") +
         QLatin1String(kJuncoes) +
         QStringLiteral("LEFT JOIN TSTATUSLOTEPRD ON TSTATUSLOTEPRD.IDSTATUS = TLOTEPRD.IDSTATUS ") +
         QLatin1String(kJuncoesDescricao) +
         QStringLiteral(
             "LEFT JOIN ZFRENTEMATERIAL ON ZFRENTEMATERIAL.CODFRENTE = ZLOTEPRDCOMPL.CODFRENTE "
             "LEFT JOIN ZLOTEPRDAUX ON ZLOTEPRDAUX.CODCOLIGADA = ZTEMPLOTE2.CODCOLIGADA AND ZLOTEPRDAUX.IDLOTE = "
             "ZTEMPLOTE2.IDLOTE "
             "WHERE ZTEMPLOTE2.CODCOLIGADA = :COLIGADA AND ZTEMPLOTE2.IDMOV = :IDMOV AND ZTEMPLOTE2.NSEQITMMOV = "
             ":NSEQ AND ZTEMPLOTE2.IDPRD = :IDPRD ORDER BY ZLOTEPRDCOMPL.RGLOTE, ZTEMPLOTE2.IDLOTE");
}

// The lots offered to the item by reference.
QString SqlReferenciados()
{
  // The product is tested on TLOTEPRD and not on ZTEMPLOTE3, because RetornaReferenciados inserts
  // rows there without filling the product.
  return QStringLiteral("SELECT ") + QLatin1String(kCamposLote) + QLatin1String(kCamposFim) +
         QStringLiteral(
             ", ZFRENTEMATERIAL.DESCRICAO AS DESCFRENTEMATERIAL "
             "FROM ZTEMPLOTE3 JOIN TLOTEPRD ON TLOTEPRD.CODCOLIGADA = ZTEMPLOTE3.CODCOLIGADA AND TLOTEPRD.IDLOTE = "
             "ZTEMPLOTE3.IDLOTE ") +
         QLatin1String(kJuncoes) +
         QStringLiteral("LEFT JOIN TSTATUSLOTEPRD ON TSTATUSLOTEPRD.IDSTATUS = TLOTEPRD.IDSTATUS ") +
         QLatin1String(kJuncoesDescricao) +
         QStringLiteral(
             "LEFT JOIN ZFRENTEMATERIAL ON ZFRENTEMATERIAL.CODFRENTE = ZLOTEPRDCOMPL.CODFRENTE "
             "WHERE ZTEMPLOTE3.CODCOLIGADA = :COLIGADA AND ZTEMPLOTE3.IDMOV = :IDMOV AND ZTEMPLOTE3.NSEQITMMOV = "
             ":NSEQ AND TLOTEPRD.IDPRD = :IDPRD ORDER BY ZLOTEPRDCOMPL.RGLOTE");
}

TQXSQuery* Consulta(QObject* Owner, const char* Nome)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  return q;
}

void Param(TQXSQuery* Q, const char* Nome, const QVariant& Valor)
{
  Q->ParamByName(QString::fromLatin1(Nome))->SetValue(Valor);
}

QPushButton* Botao(QWidget* Pai, QLayout* Layout, const char* Nome, const QString& Texto, const QString& Dica)
{
  QPushButton* b = AddButton(Pai, Layout, Nome, Texto);
  b->setToolTip(Dica);
  return b;
}

// Runs Fazer with the dataset's controls held, so a walk over many rows repaints nothing.
void SemControles(TDataSet* D, const std::function<void()>& Fazer)
{
  // Controls are enabled again on both ways out. If the exception path skipped it, a failure
  // during the walk would leave the grids bound to the dataset frozen, so the exception is passed
  // on only after the release.
  D->DisableControls();
  try {
    Fazer();
  } catch (...) {
    D->EnableControls();
    throw;
  }
  D->EnableControls();
}

// Null becomes an empty label while zero shows as "0", so a missing sum can be told from a real
// zero. Fifteen significant digits hide binary rounding and trailing zeros: 12.50 shows as "12.5",
// and 0.1 + 0.2 as "0.3".
QString TextoValor(const QVariant& V) { return V.isNull() ? QString() : QString::number(V.toDouble(), 'g', 15); }

}  // namespace

// Rebuilds the clause piece by piece, passing what capture group 1 of Nome holds through Qualifica
// and copying the rest unchanged. Nome must therefore have a group 1, and a match that leaves it
// empty means "skip this text".
QString QualificaNomesClausula(const QString& Clausula, const QRegularExpression& Nome,
                               const std::function<QString(const QString& Coluna)>& Qualifica)
{
  QString r;
  qsizetype ultimo = 0;
  auto it = Nome.globalMatch(Clausula);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    // Skipping does not move ultimo, so the skipped text is still copied with the next piece or by
    // the final return.
    if (m.capturedLength(1) == 0)
      continue;
    r += Clausula.mid(ultimo, m.capturedStart(1) - ultimo);
    r += Qualifica(m.captured(1));
    ultimo = m.capturedEnd(1);
  }
  return r + Clausula.mid(ultimo);
}

// Makes the filter's bare column names usable in the joined query, where IDLOTE, IDSTATUS and
// CODLOCALIZACAO each exist in more than one table and would be ambiguous. For example, "idlote =
// 5 AND CODCAVALETE = 'IDLOTE'" becomes "TLOTEPRD.idlote = 5 AND CODCAVALETE = 'IDLOTE'": case is
// kept and the quoted text is untouched. A name already preceded by a dot, as in T.IDLOTE, is left
// as it is.
QString QualificaFiltroLotes(const QString& Clausula)
{
  // quoted text is left alone; elsewhere a name stands whole and unqualified
  static const QRegularExpression nome(QStringLiteral("'[^']*'|(?<![\\w.])(IDLOTE|IDSTATUS|CODLOCALIZACAO)(?![\\w])"),
                                       QRegularExpression::CaseInsensitiveOption);
  // CODLOCALIZACAO lives in the lot's ZLOTEPRDCOMPL row, while the other two names belong to
  // TLOTEPRD. A name added to the pattern gets TLOTEPRD unless a case is added here too.
  return QualificaNomesClausula(Clausula, nome, [](const QString& Coluna) {
    return (Coluna.toUpper() == QLatin1String("CODLOCALIZACAO") ? QStringLiteral("ZLOTEPRDCOMPL.")
                                                                : QStringLiteral("TLOTEPRD.")) +
           Coluna;
  });
}

// Builds the whole form in code and decides which of its two modes applies, but loads no lots;
// that waits for FormShow. It throws before creating any widget when no movement data module
// exists.
TfLotesCustom::TfLotesCustom(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fLotesCustom"));
  SetCaption(QStringLiteral("Seleção de Blocos/Chapas/Recortados"));
  TdmMovimento* dm = dmMovimentoI;
  if (!dm)
    throw Exception(QStringLiteral("Nenhum movimento aberto."));
  TDataSet* cab = dm->TMov();
  TDataSet* itm = dm->TItmMov();
  const auto campo = [](TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome))->Value(); };
  FCodColigada = CurrentCodColigada();
  // The item's key is copied once, so the work table statements keep to this item. btnConfClick,
  // however, writes to the current row of TItmMov, so that dataset must still stand on the same
  // item when the user confirms.
  FIdMov = campo(itm, "IDMOV");
  FNSeqItmMov = campo(itm, "NSEQITMMOV");
  FIdPrd = campo(itm, "IDPRD");
  FCodLoc = campo(itm, "CODLOC");
  FCodFilial = campo(cab, "CODFILIAL");
  FCodCfo = campo(cab, "CODCFO");
  FCodTmv = campo(cab, "CODTMV").toString();

  auto* raiz = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  raiz->addLayout(topo);
  lblProduto = new QLabel(this);
  lblProduto->setObjectName(QStringLiteral("lblProduto"));
  topo->addWidget(lblProduto, 1);
  btnConf = AddButton(this, topo, "btnConf", QStringLiteral("Confirmar"));
  btnCancel = AddButton(this, topo, "btnCancel", QStringLiteral("Cancelar"));

  auto* corpo = new QHBoxLayout;
  raiz->addLayout(corpo, 1);
  // Selecionados
  auto* sel = new QVBoxLayout;
  corpo->addLayout(sel, 1);
  auto* barraSel = new QHBoxLayout;
  sel->addLayout(barraSel);
  barraSel->addWidget(new QLabel(QStringLiteral("Selecionados"), this), 1);
  btnedit = Botao(this, barraSel, "btnedit", QStringLiteral("Detalhar"), QStringLiteral("Detalhamento de Informações"));
  btnMultiUpdate = Botao(this, barraSel, "btnMultiUpdate", QStringLiteral("Atualizar"),
                         QStringLiteral("Atualização de Múltiplos Registros"));
  const auto grade = [this](const char* Nome) {
    auto* g = new TQXSDBGrid(this);
    g->setObjectName(QString::fromLatin1(Nome));
    // Multiple selection is what lets Lotes ask a grid for its marked rows, so the three grids
    // share this setup.
    g->MultiSelect = true;
    g->NewMultiSelect = true;
    g->SetSortColumns(true);
    return g;
  };
  GridSel = grade("GridSel");
  sel->addWidget(GridSel, 1);
  auto* totais = new QGridLayout;
  sel->addLayout(totais);
  const auto total = [&](const char* Nome, const QString& Rotulo, int Linha) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(Nome));
    totais->addWidget(new QLabel(Rotulo, this), Linha, 0);
    totais->addWidget(l, Linha, 1);
    return l;
  };
  lblTotalUnd = total("lblTotalUnd", QStringLiteral("Total Und.:"), 0);
  lblTotalMetragem = total("lblTotalMetragem", QStringLiteral("Total Metragem:"), 1);
  lblPesoLiq = total("lblPesoLiq", QStringLiteral("Peso Liq.:"), 2);
  lblPesoBruto = total("lblPesoBruto", QStringLiteral("Peso Bruto.:"), 3);

  // move buttons between Selecionados and Disponíveis
  auto* meio = new QVBoxLayout;
  corpo->addLayout(meio);
  meio->addStretch();
  // The arrows follow the layout, with the selection on the left and the available lots on the
  // right: ">" returns a lot and "<" selects it.
  btnInsert = Botao(this, meio, "btnInsert", QStringLiteral(">"), QStringLiteral("Retornar Registro"));
  btnInsertAll = Botao(this, meio, "btnInsertAll", QStringLiteral(">>"), QStringLiteral("Retornar Todos"));
  btnRemove = Botao(this, meio, "btnRemove", QStringLiteral("<"), QStringLiteral("Selecionar Registro "));
  btnRemoveAll = Botao(this, meio, "btnRemoveAll", QStringLiteral("<<"), QStringLiteral("Selecionar Todos"));
  meio->addStretch();

  // Disponíveis, covered by the Referenced panel when the type takes no new lots
  auto* direita = new QWidget(this);
  auto* pilha = new QGridLayout(direita);
  pilha->setContentsMargins(0, 0, 0, 0);
  corpo->addWidget(direita, 1);
  auto* disp = new QWidget(direita);
  auto* ld = new QVBoxLayout(disp);
  ld->setContentsMargins(0, 0, 0, 0);
  auto* barra = new QHBoxLayout;
  ld->addLayout(barra);
  barra->addWidget(new QLabel(QStringLiteral("Disponíveis"), disp), 1);
  btnfiltrar = Botao(disp, barra, "btnfiltrar", QStringLiteral("Filtrar"), QStringLiteral("Filtrar "));
  GridDisp = grade("GridDisp");
  ld->addWidget(GridDisp, 1);
  // This panel and pnlLocal share cell 0,0 of the grid layout, so whether pnlLocal is visible
  // decides which of the two the user sees.
  pilha->addWidget(disp, 0, 0);

  pnlLocal = new QWidget(direita);
  pnlLocal->setObjectName(QStringLiteral("pnlLocal"));
  // Without its own background the panel would let the available list beneath it show through.
  pnlLocal->setAutoFillBackground(true);
  auto* ll = new QHBoxLayout(pnlLocal);
  ll->setContentsMargins(0, 0, 0, 0);
  auto* botoesLocal = new QVBoxLayout;
  ll->addLayout(botoesLocal);
  botoesLocal->addStretch();
  // Repeats the arrow buttons for the referenced list. These four work on ZTEMPLOTE3, the ones in
  // the middle column on ZTEMPLOTE4.
  SpeedButton3 = Botao(pnlLocal, botoesLocal, "SpeedButton3", QStringLiteral(">"), QStringLiteral("Retornar Registro"));
  SpeedButton4 = Botao(pnlLocal, botoesLocal, "SpeedButton4", QStringLiteral(">>"), QStringLiteral("Retornar Todos"));
  SpeedButton6 =
      Botao(pnlLocal, botoesLocal, "SpeedButton6", QStringLiteral("<"), QStringLiteral("Selecionar Registro "));
  SpeedButton5 = Botao(pnlLocal, botoesLocal, "SpeedButton5", QStringLiteral("<<"), QStringLiteral("Selecionar Todos"));
  botoesLocal->addStretch();
  GridLocal = grade("GridLocal");
  GridLocal->setParent(pnlLocal);
  ll->addWidget(GridLocal, 1);
  pilha->addWidget(pnlLocal, 0, 0);

  qSel = Consulta(this, "qSel");
  qSel->SetSQLText(SqlSelecionados());
  qDisp = Consulta(this, "qDisp");
  // Kept as a template and not given to qDisp, since it still holds the "?" marker. qDisp has no
  // SQL until a filter is accepted, which is why other methods test qDisp->Active() before
  // reopening it.
  FSqlDisp = SqlDisponiveis();
  qLocal = Consulta(this, "qLocal");
  qLocal->SetSQLText(SqlReferenciados());
  dsSel = new TQXSDataSource(this);
  dsSel->SetDataSet(qSel);
  dsDisp = new TQXSDataSource(this);
  dsDisp->SetDataSet(qDisp);
  dsLocal = new TQXSDataSource(this);
  dsLocal->SetDataSet(qLocal);

  // Field names go through Latin-1 and titles through UTF-8, because the titles contain accented
  // letters. TitulosColunas later replaces some of these titles according to the piece kind.
  const struct {
    const char* Campo;
    const char* Titulo;
  } colSel[] = {{"RGLOTE", "Número"},
                {"COMPRIMENTOLIQUIDO", "Comp"},
                {"ALTURALIQUIDA", "Alt"},
                {"ESPESSURALIQUIDA", "Esp/Larg"},
                {"QUANTIDADELIQUIDA", "Total"},
                {"CODCAVALETE", "Cavalete"},
                {"DESCCLASSIFICACAO", "Classificação"},
                {"DESLOCALIZACAO", "Localização"},
                {"DESCFRENTEMATERIAL", "Frente"},
                {"DATAENTRADA", "Dt. Fabric"}},
    colDisp[] = {{"RGLOTE", "Número"},
                 {"DATAENTRADA", "Data Fabric."},
                 {"COMPRIMENTOLIQUIDO", "Comp"},
                 {"ALTURALIQUIDA", "Alt"},
                 {"ESPESSURALIQUIDA", "Esp/Larg"},
                 {"QUANTIDADELIQUIDA", "Total"},
                 {"CODCAVALETE", "Cavalete"},
                 {"DESCCLASSIFICACAO", "Classificação"},
                 {"DESLOCALIZACAO", "Localização"},
                 {"DESCFRENTEMATERIAL", "Frente"}};
  for (const auto& c : colSel)
    GridSel->AddColumn(QString::fromLatin1(c.Campo), QString::fromUtf8(c.Titulo));
  for (const auto& c : colDisp) {
    // The available query does not join ZFRENTEMATERIAL, so it has no such field; the referenced
    // query has it, and that grid gets the column.
    if (qstrcmp(c.Campo, "DESCFRENTEMATERIAL") != 0)
      GridDisp->AddColumn(QString::fromLatin1(c.Campo), QString::fromUtf8(c.Titulo));
    GridLocal->AddColumn(QString::fromLatin1(c.Campo), QString::fromUtf8(c.Titulo));
  }
  GridSel->SetDataSource(dsSel);
  GridDisp->SetDataSource(dsDisp);
  GridLocal->SetDataSource(dsLocal);

  DlgFiltro = new TDlgFiltro(this);
  DlgFiltro->SetName(QStringLiteral("DlgFiltro"));
  DlgFiltro->DataSource = dsDisp;
  DlgFiltro->Caption = QStringLiteral("Filtro de Lotes Disponíveis");
  DlgFiltro->TableInSelect = QStringLiteral("TLOTEPRD");
  DlgFiltro->CodAplicacao = QStringLiteral("T");
  DlgFiltro->Dateformat = QStringLiteral("mm/dd/yyyy");
  DlgFiltro->DialogStyle = dsModal;
  DlgFiltro->OkNoDuploClique = true;
  DlgFiltro->FiltraPorGlobais = true;

  // Chooses the mode for the life of the form. The value 1 means the user picks from stock through
  // the filter and the middle buttons; any other value shows pnlLocal over the stock list and
  // limits the choice to the referenced lots.
  FIncluirNovosLotes =
      ExecSQLValor(QStringLiteral("SELECT INCLUIRNOVOSLOTES FROM ZPARAMTMV(NOLOCK) WHERE CODCOLIGADA=:A AND CODTMV=:B"),
                   {FCodColigada, FCodTmv}, 0)
          .toInt();
  pnlLocal->setVisible(FIncluirNovosLotes != 1);
  btnInsert->setVisible(FIncluirNovosLotes == 1);
  btnInsertAll->setVisible(FIncluirNovosLotes == 1);
  btnRemove->setVisible(FIncluirNovosLotes == 1);
  btnRemoveAll->setVisible(FIncluirNovosLotes == 1);

  connect(btnConf, &QPushButton::clicked, this, Guarded([this] { btnConfClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { btnCancelClick(); }));
  connect(btnfiltrar, &QPushButton::clicked, this, Guarded([this] { btnfiltrarClick(); }));
  connect(btnMultiUpdate, &QPushButton::clicked, this, Guarded([this] { btnMultiUpdateClick(); }));
  connect(btnedit, &QPushButton::clicked, this, Guarded([this] { btneditClick(); }));
  connect(GridSel, &QAbstractItemView::doubleClicked, this, Guarded([this](const QModelIndex&) { btneditClick(); }));
  // The button names are seen from the available list: btnRemove takes a lot out of it and so
  // selects, and btnInsert puts one back. SpeedButton5 and 6 select and SpeedButton3 and 4 return
  // in the same way for the referenced list.
  connect(btnRemove, &QPushButton::clicked, this, Guarded([this] { Seleciona(false); }));
  connect(btnRemoveAll, &QPushButton::clicked, this, Guarded([this] { Seleciona(true); }));
  connect(btnInsert, &QPushButton::clicked, this, Guarded([this] { Retorna(false); }));
  connect(btnInsertAll, &QPushButton::clicked, this, Guarded([this] { Retorna(true); }));
  connect(SpeedButton6, &QPushButton::clicked, this, Guarded([this] { SelecionaReferenciados(false); }));
  connect(SpeedButton5, &QPushButton::clicked, this, Guarded([this] { SelecionaReferenciados(true); }));
  connect(SpeedButton3, &QPushButton::clicked, this, Guarded([this] { RetornaReferenciados(false); }));
  connect(SpeedButton4, &QPushButton::clicked, this, Guarded([this] { RetornaReferenciados(true); }));
  OnShow = [this](TForm*) { FormShow(); };
  // Closing and hiding both lead to FormClose, which may thus be called twice for one showing;
  // FFechado makes the second call do nothing.
  OnClose = [this](TForm*, TCloseAction&) { FormClose(); };
  OnHide = [this](TForm*) { FormClose(); };
  resize(1200, 560);
}

TfLotesCustom::~TfLotesCustom() = default;

// Adapts titles and visible columns to the piece kind: 1 is a block (measured in M3, with a width
// and no rack), 2 and 3 are slabs (M2, rack), 4 and 5 are cut pieces (M2, box, no front). Any
// other kind gets the neutral titles. It depends on FTipoPrd, so FormShow reads that first.
void TfLotesCustom::TitulosColunas()
{
  const bool bloco = FTipoPrd == 1, chapa = FTipoPrd == 2 || FTipoPrd == 3, recorte = FTipoPrd == 4 || FTipoPrd == 5;
  for (TQXSDBGrid* g : {GridSel, GridDisp, GridLocal}) {
    // The lookup can find nothing, as with DESCFRENTEMATERIAL in GridDisp, so each column is
    // tested before use.
    if (TColumn* c = GetColumnByFieldName(g, QStringLiteral("CODCAVALETE"))) {
      c->SetVisible(!bloco);
      if (chapa)
        c->Title.Caption = QStringLiteral("Cavalete");
      else if (recorte)
        c->Title.Caption = QStringLiteral("Caixa");
    }
    if (TColumn* c = GetColumnByFieldName(g, QStringLiteral("ESPESSURALIQUIDA")))
      c->Title.Caption = bloco              ? QStringLiteral("Largura")
                         : chapa || recorte ? QStringLiteral("Espessura")
                                            : QStringLiteral("Esp/Larg");
    if (TColumn* c = GetColumnByFieldName(g, QStringLiteral("QUANTIDADELIQUIDA")))
      c->Title.Caption = bloco              ? QStringLiteral("M3")
                         : chapa || recorte ? QStringLiteral("M2")
                                            : QStringLiteral("Total");
    if (TColumn* c = GetColumnByFieldName(g, QStringLiteral("DESCFRENTEMATERIAL")))
      c->SetVisible(!recorte);
    g->ApplyColumnLayout();
  }
}

// Loads the item's parameters, then the lists. The order matters: FTipoPrd is needed by
// TitulosColunas, and FControlaStatus by btnfiltrarClick, which builds the stock condition from
// it.
void TfLotesCustom::FormShow()
{
  // Cleared at each showing, so that a form shown again also cleans up again when it closes.
  FFechado = false;
  FTipoPrd = ExecSQLValor(QStringLiteral("SELECT TIPOPRD FROM VW_TIPOPRD4(NOLOCK) WHERE IDprd= :A AND CODCOLIGADA=:B"),
                          {FIdPrd, FCodColigada}, 0)
                 .toInt();
  TitulosColunas();
  lblProduto->setText(dmMovimentoI->TItmMov()->FieldByName(QStringLiteral("DESCPRD"))->AsString());
  FControlaStatus =
      ExecSQLValor(QStringLiteral("SELECT CONTROLASTATUS FROM ZPARAMTMV(NOLOCK) WHERE CODCOLIGADA=:A AND CODTMV=:TMV"),
                   {FCodColigada, FCodTmv}, 0)
          .toInt();
  // Opens the filter dialog straight away in stock mode. If the user cancels it, qDisp stays
  // closed and the form goes on with an empty available list.
  if (FIncluirNovosLotes == 1)
    btnfiltrarClick();
  AbreReferenciados();
  // Drops what an earlier use left for this item and copies the lots now on the movement into the
  // selection, as one unit. ZTEMPLOTE3 is left alone, because it holds the lots offered by
  // reference that were just listed.
  EmTransacaoMov([this] {
    ExecSQLCommand(QStringLiteral("DELETE FROM ZTEMPLOTE2 WHERE IDMOV=:A AND NSEQITMMOV=:B AND CODCOLIGADA=:D"),
                   {FIdMov, FNSeqItmMov, FCodColigada});
    ExecSQLCommand(QStringLiteral("DELETE FROM ZTEMPLOTE4 WHERE IDMOV=:A AND NSEQITMMOV=:B AND CODCOLIGADA=:D"),
                   {FIdMov, FNSeqItmMov, FCodColigada});
    TDataSet* lotes = dmMovimentoI->DataSetPorNome(QStringLiteral("TItmLotePrd"));
    // The insert names no columns, so the values must follow the table's own order: CODCOLIGADA,
    // IDMOV, NSEQITMMOV, IDPRD, IDLOTE, TOTAL. QUANTIDADE2 of the movement's lot row becomes
    // TOTAL.
    for (lotes->First(); !lotes->Eof(); lotes->Next())
      ExecSQLCommand(QStringLiteral("INSERT INTO ZTEMPLOTE2 VALUES (:A,:B,:C,:D,:E,:F)"),
                     {FCodColigada, lotes->FieldByName(QStringLiteral("IDMOV"))->Value(),
                      lotes->FieldByName(QStringLiteral("NSEQITMMOV"))->Value(), FIdPrd,
                      lotes->FieldByName(QStringLiteral("IDLOTE"))->Value(),
                      lotes->FieldByName(QStringLiteral("QUANTIDADE2"))->Value()});
  });
  AbreSelecionados();
  // the list filtered above was read before the selection was rebuilt
  if (qDisp->Active()) {
    qDisp->Close();
    qDisp->Open();
  }
  atualizasel();
}

// Ends one showing of the form by closing two lists and deleting the item's referenced lots. The
// rows of ZTEMPLOTE2 and ZTEMPLOTE4 stay until the next FormShow for the item deletes them.
void TfLotesCustom::FormClose()
{
  if (FFechado)
    return;
  FFechado = true;
  qSel->Close();
  qDisp->Close();
  ExecSQLCommand(QStringLiteral("DELETE FROM ZTEMPLOTE3 WHERE CODCOLIGADA=:A AND IDMOV=:B AND NSEQITMMOV=:C"),
                 {FCodColigada, FIdMov, FNSeqItmMov});
}

// The selected and the referenced lists read the item's work rows of its product.
void TfLotesCustom::AbreListaItem(TQXSQuery* Q)
{
  // Closed first so that Open runs the query again with the current work rows; the moves change
  // the tables directly and the open list does not follow. Q must use exactly these four parameter
  // names, as both of its callers' queries do.
  Q->Close();
  Param(Q, "COLIGADA", FCodColigada);
  Param(Q, "IDMOV", FIdMov);
  Param(Q, "NSEQ", FNSeqItmMov);
  Param(Q, "IDPRD", FIdPrd);
  Q->Open();
}

void TfLotesCustom::AbreSelecionados() { AbreListaItem(qSel); }

void TfLotesCustom::AbreReferenciados() { AbreListaItem(qLocal); }

// Refreshes the total labels from the work table and not from the selected list, where a lot in
// several boxes would count several times. With nothing selected the count shows "0" and the three
// sums, being null, show blank. It has to be called after each change to ZTEMPLOTE2.
void TfLotesCustom::atualizasel()
{
  // the four totals in one read; a lot has one stone row, so the join counts each once
  QVariant unidades, metragem, liquido, bruto;
  ForEachSQLRecord(QStringLiteral("select COUNT(ZTEMPLOTE2.IDLOTE) AS UNIDADES, sum(ZTEMPLOTE2.TOTAL) AS METRAGEM, "
                                  "sum(ZLOTEPRDCOMPL.PESOLIQUIDO) AS LIQUIDO, sum(ZLOTEPRDCOMPL.PESOBRUTO) AS BRUTO "
                                  "FROM ZTEMPLOTE2(NOLOCK) LEFT JOIN ZLOTEPRDCOMPL ON ZLOTEPRDCOMPL.CODCOLIGADA = "
                                  "ZTEMPLOTE2.CODCOLIGADA AND ZLOTEPRDCOMPL.IDLOTE = ZTEMPLOTE2.IDLOTE WHERE "
                                  "ZTEMPLOTE2.IDMOV=:A AND ZTEMPLOTE2.NSEQITMMOV=:B AND ZTEMPLOTE2.CODCOLIGADA=:C "),
                   {FIdMov, FNSeqItmMov, FCodColigada}, [&](TDataSet* D) {
                     unidades = D->Fields(0)->Value();
                     metragem = D->Fields(1)->Value();
                     liquido = D->Fields(2)->Value();
                     bruto = D->Fields(3)->Value();
                   });
  lblTotalUnd->setText(TextoValor(unidades));
  lblTotalMetragem->setText(TextoValor(metragem));
  lblPesoLiq->setText(TextoValor(liquido));
  lblPesoBruto->setText(TextoValor(bruto));
}

// Asks for a filter and rebuilds the available query from the template. Cancelling the dialog
// leaves the current list as it was, because qDisp is closed only after the dialog is accepted.
void TfLotesCustom::btnfiltrarClick()
{
  DlgFiltro->CodColigada = QString::number(FCodColigada);
  const QVariant slot =
      ExecSQLValor(QStringLiteral("SELECT SALDODISPONIVEL FROM ZPARAMETROS(NOLOCK) WHERE CODCOLIGADA=:A"),
                   {FCodColigada}, QVariant());
  if (!DlgFiltro->Execute())
    return;
  qDisp->Close();
  // A blank clause stays empty, so that no dangling " AND " is added to the SQL below.
  const QString c = DlgFiltro->Clausula.trimmed().isEmpty() ? QString() : QualificaFiltroLotes(DlgFiltro->Clausula);
  // the balance slot is a number of the company's parameters, never user text
  const QString disponivel = FControlaStatus == 0 ? QStringLiteral(" TLOTEPRDLOC.SALDOFISICO%1 >0 ")
                                                        .arg(slot.isNull() ? QString() : QString::number(slot.toInt()))
                                                  : QStringLiteral(" 1=1 ");
  // Works on a copy, leaving the marker in FSqlDisp for the next filter. With balance 3,
  // FControlaStatus 0 and the filter "IDLOTE > 10", the marker becomes "TLOTEPRDLOC.SALDOFISICO3
  // >0 AND TLOTEPRD.IDLOTE > 10", and the second half of the union gets "AND TLOTEPRD.IDLOTE > 10"
  // at its end.
  QString sql = FSqlDisp;
  // The marker is located before the user's clause goes in, so a question mark typed in the filter
  // cannot be taken for it.
  const qsizetype marca = sql.indexOf(u'?');
  sql.replace(marca, 1, c.isEmpty() ? disponivel : disponivel + QStringLiteral(" AND ") + c + u' ');
  if (!c.isEmpty())
    sql += QStringLiteral(" AND ") + c;
  qDisp->SetSQLText(sql);
  Param(qDisp, "IDPRD", FIdPrd);
  Param(qDisp, "COLIGADA", FCodColigada);
  Param(qDisp, "FILIAL", FCodFilial);
  Param(qDisp, "CODLOC", FCodLoc);
  // Fills the numbered parameters of the three NOT EXISTS tests and of the returned lots. Number 5
  // is set apart below because the status subquery has only a company, without movement or item.
  for (const char* n : {"2", "3", "4", "6"}) {
    Param(qDisp, QByteArray("COLIGADA").append(n).constData(), FCodColigada);
    Param(qDisp, QByteArray("IDMOV").append(n).constData(), FIdMov);
    Param(qDisp, QByteArray("NSEQ").append(n).constData(), FNSeqItmMov);
  }
  Param(qDisp, "COLIGADA5", FCodColigada);
  Param(qDisp, "CODTMV", FCodTmv);
  qDisp->Open();
}

QList<QPair<int, double>> TfLotesCustom::Lotes(TQXSDBGrid* Grid, bool Todos, const char* Quantidade) const
{
  QList<QPair<int, double>> r;
  TDataSet* d = Grid->DataSet();
  if (!d || !d->Active())
    return r;
  // Marks are row numbers counted from 0, and the walk below matches them by its own counter i.
  // The grid's rows must therefore stand in the dataset's order.
  const QList<int> linhas = Grid->SelectedRows();
  const QSet<int> marcadas(linhas.begin(), linhas.end());
  QSet<int> vistos;
  TField* idLote = d->FieldByName(QStringLiteral("IDLOTE"));
  TField* quantidade = d->FieldByName(QString::fromLatin1(Quantidade));
  // the walk leaves the grid alone and the cursor where it was
  const int linha = d->RecNo();
  SemControles(d, [&] {
    int i = 0;
    for (d->First(); !d->Eof(); d->Next(), ++i)
      if (Todos || marcadas.contains(i)) {
        const int id = idLote->AsInteger();
        if (!vistos.contains(id)) {  // a lot listed once per box moves once
          vistos.insert(id);
          r.append({id, quantidade->AsFloat()});
        }
      }
    if (linha > 0)
      d->SetRecNo(linha);
  });
  return r;
}

// Opens the details of the lot under the cursor, not of the marked rows. The lot is loaded into
// the shared dmLotesCustom module before the detail form is created. With no module or an empty
// selection it does nothing.
void TfLotesCustom::btneditClick()
{
  if (!dmLotesCustom || !qSel->Active() || qSel->IsEmpty())
    return;
  dmLotesCustom->CarregaLote(CurrentCodColigada(), qSel->FieldByName(QStringLiteral("IDLOTE"))->AsInteger());
  std::unique_ptr<TfdLotesCustom> f(CreateForm<TfdLotesCustom>(this));
  f->ShowModal();
}

// Hands the marked lots to the multiple update form through the cdsSelecao dataset, then rereads
// the list and the totals, since weights and measures may have changed. Unlike btneditClick it
// raises a message when nothing is marked or the module is missing.
void TfLotesCustom::btnMultiUpdateClick()
{
  const QList<QPair<int, double>> lotes = Lotes(GridSel, false, "QUANTIDADELIQUIDA");
  if (lotes.isEmpty())
    throw Exception(QStringLiteral("Nenhum registro selecionado !"));
  if (!dmLotesCustom)
    throw Exception(QStringLiteral("Módulo de lotes não disponível."));
  // the lots go without their product's name: no slab rule applies to them
  TClientDataSet* s = dmLotesCustom->cdsSelecao;
  // Emptied first, or lots of an earlier call would be updated along with the new ones.
  s->EmptyDataSet();
  for (const auto& l : lotes) {
    s->Append();
    s->FieldByName(QStringLiteral("IDLOTE"))->SetAsInteger(l.first);
    s->Post();
  }
  const int linha = qSel->RecNo();
  TfQXSMDI::RunTarget(QStringLiteral("TfwMultiplosReg"));
  AbreSelecionados();
  // The reopened list starts on its first row, so going back to row 4 takes a move of 3. The
  // position is restored, not the lot: if the update changed the order, another lot may stand
  // there.
  if (linha > 0 && !qSel->IsEmpty())
    qSel->MoveBy(linha - 1);
  atualizasel();
}

// Removes one lot of the item from a work table. Tabela is pasted into the SQL text, so it must be
// a fixed name from the code, as its callers pass; the other values travel as parameters.
void TfLotesCustom::ApagaTrabalho(const char* Tabela, int IdLote)
{
  ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE IDMOV=:A AND NSEQITMMOV=:B AND IDLOTE=:C AND CODCOLIGADA=:D ")
                     .arg(QLatin1String(Tabela)),
                 {FIdMov, FNSeqItmMov, IdLote, FCodColigada});
}

// Moves lots from the available list to the selection. The removal from ZTEMPLOTE4 and the
// insertion into ZTEMPLOTE2 share one transaction, so a failure does not leave a lot half moved.
void TfLotesCustom::Seleciona(bool Todos)
{
  if (!qDisp->Active())
    return;
  const QList<QPair<int, double>> lotes = Lotes(GridDisp, Todos, "QUANTIDADELIQUIDA");
  EmTransacaoMov([&] {
    // the lots' work rows go, a slice of lots at a time, and their selected rows come in blocks
    constexpr qsizetype kFatia = 500;
    // Keeps the parameters of one statement bounded: 1200 lots go in slices of 500, 500 and 200.
    // The rows must go because the second half of the available query lists whatever ZTEMPLOTE4
    // holds, even a lot that is selected again. For lots that came straight from stock there is
    // nothing to delete.
    for (qsizetype de = 0; de < lotes.size(); de += kFatia) {
      QStringList marcas;
      QVariantList valores{FIdMov, FNSeqItmMov, FCodColigada};
      for (qsizetype i = de; i < qMin(de + kFatia, lotes.size()); ++i) {
        valores << lotes.at(i).first;
        // The marker takes the list's size after the append, so it matches the value's position.
        // Three key values come first, so the lots of a slice start at :4 and a full slice ends at
        // :503.
        marcas << QStringLiteral(":%1").arg(valores.size());
      }
      ExecSQLCommand(QStringLiteral("DELETE FROM ZTEMPLOTE4 WHERE IDMOV=:1 AND NSEQITMMOV=:2 AND CODCOLIGADA=:3 AND "
                                    "IDLOTE IN (%1)")
                         .arg(marcas.join(u',')),
                     valores);
    }
    QList<QVariantList> linhas;
    for (const auto& [id, total] : lotes)
      linhas << QVariantList{FCodColigada, FIdMov, FNSeqItmMov, FIdPrd, id, total};
    // The column names must keep the order of the values put into each row of linhas above.
    InsereLinhasEmBlocos(QStringLiteral("ZTEMPLOTE2"),
                         QString::fromLatin1("CODCOLIGADA,IDMOV,NSEQITMMOV,IDPRD,IDLOTE,TOTAL").split(u','), linhas);
  });
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  AtualizaEstatisticasLotes(db, lotes.size(), {QStringLiteral("ZTEMPLOTE2"), QStringLiteral("ZTEMPLOTE4")});
  AbreSelecionados();
  // Reopened so that the lots just selected leave the available list; its SQL and parameters are
  // still those of the last accepted filter.
  qDisp->Close();
  qDisp->Open();
  atualizasel();
}

// The reverse of Seleciona: the lots leave ZTEMPLOTE2 and are recorded in ZTEMPLOTE4, through
// which the available list shows them again. Here each lot takes its own insert and delete, all in
// one transaction.
void TfLotesCustom::Retorna(bool Todos)
{
  const QList<QPair<int, double>> lotes = Lotes(GridSel, Todos, "QUANTIDADELIQUIDA");
  if (lotes.isEmpty())
    return;
  EmTransacaoMov([&] {
    for (const auto& [id, total] : lotes) {
      ExecSQLCommand(QStringLiteral("INSERT INTO ZTEMPLOTE4 VALUES (:A,:B,:C,:D,:E,:F)"),
                     {FCodColigada, FIdMov, FNSeqItmMov, FIdPrd, id, total});
      ApagaTrabalho("ZTEMPLOTE2", id);
    }
  });
  AbreSelecionados();
  // The available list can be closed when no filter was ever accepted, and it then has no SQL to
  // open.
  if (qDisp->Active()) {
    qDisp->Close();
    qDisp->Open();
  }
  atualizasel();
}

// Moves lots from the referenced list to the selection, the counterpart of Seleciona for the mode
// without stock choice. Both lists are reread afterwards, because each lost or gained rows.
void TfLotesCustom::SelecionaReferenciados(bool Todos)
{
  const QList<QPair<int, double>> lotes = Lotes(GridLocal, Todos, "QUANTIDADELIQUIDA");
  EmTransacaoMov([&] {
    for (const auto& [id, total] : lotes) {
      ExecSQLCommand(QStringLiteral("INSERT INTO ZTEMPLOTE2 VALUES (:A,:B,:C,:D,:E,:F)"),
                     {FCodColigada, FIdMov, FNSeqItmMov, FIdPrd, id, total});
      ApagaTrabalho("ZTEMPLOTE3", id);
    }
  });
  // Marks are taken as row numbers, and after the rereading the same numbers could stand for other
  // lots.
  GridLocal->clearSelection();
  AbreSelecionados();
  AbreReferenciados();
  atualizasel();
}

// Puts selected lots back among the referenced ones. Only the key and the lot are stored, with
// neither product nor quantity, since SqlReferenciados takes both from the lot's own tables.
void TfLotesCustom::RetornaReferenciados(bool Todos)
{
  const QList<QPair<int, double>> lotes = Lotes(GridSel, Todos, "QUANTIDADELIQUIDA");
  EmTransacaoMov([&] {
    for (const auto& [id, total] : lotes) {
      ExecSQLCommand(QStringLiteral("INSERT INTO ZTEMPLOTE3(CODCOLIGADA,IDMOV,NSEQITMMOV,IDLOTE) VALUES(:A,:B,:C,:D)"),
                     {FCodColigada, FIdMov, FNSeqItmMov, id});
      ApagaTrabalho("ZTEMPLOTE2", id);
    }
  });
  GridSel->clearSelection();
  AbreSelecionados();
  AbreReferenciados();
  atualizasel();
}

// Turns the selection into the item's lot rows, quantity and, where the movement type asks for it,
// unit price. It changes the datasets of the movement module only: the item is left in edit state
// here and not posted.
void TfLotesCustom::btnConfClick()
{
  if (Application->MessageBox(QStringLiteral("Confirma a Seleção ? "), QStringLiteral("Confirma"), MB_OKCANCEL) != IDOK)
    return;
  const QVariantList chave{FIdMov, FNSeqItmMov, FCodColigada};
  double preco = 0;
  if (ExecSQLValor(QStringLiteral(
                       "SELECT BUSCARPRECOEM FROM TITMTMV(NOLOCK) WHERE CODTMV=:CODTMV AND CODCOLIGADA=:COLIGADA "),
                   {FCodTmv, FCodColigada}, 0)
          .toInt() == 65536) {
    // one price for the item: only when every selected lot has the same classification
    QStringList classes;
    // COALESCE makes lots without a classification count as a class of their own, so mixing them
    // with classified lots gives two classes and leads to the warning. An empty selection gives no
    // class at all, and then neither price nor warning follows.
    ForEachSQLRecord(QStringLiteral("SELECT DISTINCT COALESCE(ZLOTEPRDCOMPL.CODCLASSIFICACAO, '') AS CLASSE FROM "
                                    "ZTEMPLOTE2(NOLOCK) LEFT JOIN ZLOTEPRDCOMPL ON ZLOTEPRDCOMPL.CODCOLIGADA = "
                                    "ZTEMPLOTE2.CODCOLIGADA AND ZLOTEPRDCOMPL.IDLOTE = ZTEMPLOTE2.IDLOTE WHERE "
                                    "ZTEMPLOTE2.IDMOV=:A AND ZTEMPLOTE2.NSEQITMMOV=:B AND ZTEMPLOTE2.CODCOLIGADA=:C"),
                     chave, [&](TDataSet* D) { classes << D->FieldByName(QStringLiteral("CLASSE"))->AsString(); });
    // The price also depends on the header's customer or supplier, FCodCfo. When none is found
    // preco stays 0 and the item keeps the price it had.
    if (classes.size() == 1)
      preco = ExecSQLValor(QStringLiteral("SELECT VALOR FROM ZTABELAPRECO(NOLOCK) WHERE CODCOLIGADA=:COLIGADA AND "
                                          "IDPRD=:IDPRD AND CODCFO=:CODCFO AND CODCLASSIFICACAO=:CLASS"),
                           {FCodColigada, FIdPrd, FCodCfo, classes.first()}, 0)
                  .toDouble();
    else if (classes.size() > 1)
      Application->MessageBox(QStringLiteral("Os lotes selecionados têm classificações diferentes: o preço unitário "
                                             "do item não foi alterado."),
                              QStringLiteral("Aviso"), MB_OK | MB_ICONWARNING);
  }
  TDataSet* itm = dmMovimentoI->TItmMov();
  TDataSet* lotes = dmMovimentoI->DataSetPorNome(QStringLiteral("TItmLotePrd"));
  // the numbers the new rows show, read in one go
  dmMovimentoI->CarregaLotes(QStringLiteral("CODCOLIGADA = :1 AND IDLOTE IN (SELECT IDLOTE FROM ZTEMPLOTE2 WHERE "
                                            "IDMOV = :2 AND NSEQITMMOV = :3 AND CODCOLIGADA = :4)"),
                             {FCodColigada, FIdMov, FNSeqItmMov, FCodColigada});
  const int seq = FNSeqItmMov.toInt();
  // the selected lots with their net measure, read at once
  QList<QPair<int, double>> escolhidos;
  // The measure comes from the lot itself and not from TOTAL in the work table, so changes made
  // through the detail or multiple update forms while selecting are counted. It also gives a boxed
  // lot one row with its whole net quantity.
  ForEachSQLRecord(QStringLiteral(
                       "SELECT ZTEMPLOTE2.IDLOTE, ZLOTEPRDCOMPL.QUANTIDADELIQUIDA FROM ZTEMPLOTE2(NOLOCK) "
                       "LEFT JOIN ZLOTEPRDCOMPL(NOLOCK) ON ZLOTEPRDCOMPL.CODCOLIGADA = ZTEMPLOTE2.CODCOLIGADA "
                       "AND ZLOTEPRDCOMPL.IDLOTE = ZTEMPLOTE2.IDLOTE WHERE ZTEMPLOTE2.IDMOV=:A AND "
                       "ZTEMPLOTE2.NSEQITMMOV=:B AND ZTEMPLOTE2.CODCOLIGADA=:C"),
                   chave, [&](TDataSet* D) {
                     escolhidos.append({D->Fields(0)->AsInteger(), D->Fields(1)->AsFloat()});
                   });
  double soma = 0;
  int conta = 0;
  SemControles(lotes, [&] {
    TField* nseq = lotes->FieldByName(QStringLiteral("NSEQITMMOV"));
    lotes->First();
    // Replaces only this item's rows; those of other items in the same dataset stay. After a
    // deletion the cursor already stands on the following row, so moving on as well would skip
    // one: with items 2, 2, 3 and seq 2, the second row would survive.
    while (!lotes->Eof()) {
      if (nseq->AsInteger() == seq)
        lotes->Delete();
      else
        lotes->Next();
    }
    TField* coligada = lotes->FieldByName(QStringLiteral("CODCOLIGADA"));
    TField* idMov = lotes->FieldByName(QStringLiteral("IDMOV"));
    TField* quantidade = lotes->FieldByName(QStringLiteral("QUANTIDADE2"));
    TField* aReceber = lotes->FieldByName(QStringLiteral("QUANTIDADEARECEBER"));
    TField* idLote = lotes->FieldByName(QStringLiteral("IDLOTE"));
    // The appends are wrapped because each row sets six values, and recalculating at each of them
    // would be slow for long selections.
    CalculaAoGravar(lotes, [&] {
      for (const auto& [id, liquida] : escolhidos) {
        lotes->Append();
        coligada->SetAsInteger(FCodColigada);
        idMov->SetValue(FIdMov);
        nseq->SetValue(FNSeqItmMov);
        quantidade->SetAsFloat(liquida);
        aReceber->SetAsFloat(liquida);
        idLote->SetAsInteger(id);
        lotes->Post();
      }
    });
    // Sums what the dataset holds after posting. Two lots of 5.25 and 4.75 give a QUANTIDADE of 10
    // and a CAMPOLIVRE of "2".
    for (lotes->First(); !lotes->Eof(); lotes->Next())
      if (nseq->AsInteger() == seq) {
        soma += quantidade->AsFloat();
        ++conta;
      }
  });
  // An item already being edited or inserted is left in that state, so the values the user has
  // typed so far are kept.
  if (itm->State() != dsEdit && itm->State() != dsInsert)
    itm->Edit();
  // Zero means no price was looked up or found, and writing it would wipe the price already on the
  // item.
  if (preco > 0)
    itm->FieldByName(QStringLiteral("PRECOUNITARIO"))->SetAsFloat(preco);
  itm->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(soma);
  itm->FieldByName(QStringLiteral("CAMPOLIVRE"))->SetAsString(QString::number(conta));
  // The modal result ends a modal showing; a form shown without ShowModal has to be closed
  // explicitly.
  SetModalResult(mrOk);
  if (!Modal())
    Close();
}

// Leaves the movement's datasets untouched, since only btnConfClick writes to them. In the work
// table it deletes the lots that are not stored for the item in TITMLOTEPRD, so the ones already
// saved stay there.
void TfLotesCustom::btnCancelClick()
{
  if (Application->MessageBox(QStringLiteral("Confirma cancelar ? "), QStringLiteral("Confirma"), MB_OKCANCEL) != IDOK)
    return;
  ExecSQLCommand(QStringLiteral("DELETE FROM ZTEMPLOTE2 WHERE IDMOV=:A AND NSEQITMMOV=:B AND CODCOLIGADA=:C AND IDLOTE "
                                "NOT IN  (SELECT IDLOTE FROM TITMLOTEPRD(NOLOCK) WHERE IDMOV=:D AND NSEQITMMOV=:E AND "
                                "CODCOLIGADA=:F)"),
                 {FIdMov, FNSeqItmMov, FCodColigada, FIdMov, FNSeqItmMov, FCodColigada});
  SetModalResult(mrCancel);
  if (!Modal())
    Close();
}

// Makes the form reachable by its name from the menu. It is created on the stack for one modal
// showing, so each call starts with fresh state and takes the item that is current at that moment;
// with no movement open, the constructor's exception comes out of this call.
void RegistraLotesCustom()
{
  RegisterMenuTarget(QStringLiteral("TfLotesCustom"), [] {
    TfLotesCustom f;
    f.ShowModal();
  });
}
