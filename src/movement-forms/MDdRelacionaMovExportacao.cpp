/*
 * Links items of one movement, as origins, to items of entry movements, as destinations, with a
 * quantity for each link. Configura must supply the movement before the form is shown; DoShow then
 * loads its items and stored links. Clicking an item lists the candidates, and linking or deleting
 * changes only the in-memory link list and the pending deletions. The save writes both in one
 * transaction and reloads the list. The save button doubles as the mark of pending changes, which
 * OK consults.
 */
#include "MDdRelacionaMovExportacao.h"
#include "MDMovimentoServ.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// IDMOV and NSEQITMMOV are not shown in the grid but have to be selected, since together they
// identify the origin item of a link.
const char* const kSqlItens =
    "SELECT TPRD.CODIGOPRD, TITMMOV.IDPRD, TITMMOV.NUMEROSEQUENCIAL, TITMMOV.QUANTIDADE, TITMMOV.NSEQITMMOV, "
    "TITMMOV.IDMOV FROM TITMMOV INNER JOIN TPRD ON TPRD.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TPRD.IDPRD = "
    "TITMMOV.IDPRD WHERE TITMMOV.CODCOLIGADA = :CODCOLIGADA AND TITMMOV.IDMOV = :IDMOV ORDER BY "
    "TITMMOV.NUMEROSEQUENCIAL, TITMMOV.NSEQITMMOV";
// entry items of the branch with the product, of a type that adds to balance 2, whose movement
// is no relation's destination
const char* const kSqlCandidatos =
    "SELECT TMOV.NUMEROMOV, TITMMOV.IDMOV, TITMMOV.IDPRD, TITMMOV.QUANTIDADE, TITMMOV.NSEQITMMOV FROM TITMMOV "
    "INNER JOIN TMOV ON TMOV.CODCOLIGADA = TITMMOV.CODCOLIGADA AND TMOV.IDMOV = TITMMOV.IDMOV INNER JOIN TITMTMV ON "
    "TITMTMV.CODCOLIGADA = TMOV.CODCOLIGADA AND TITMTMV.CODTMV = TMOV.CODTMV WHERE TMOV.CODCOLIGADA = :1 AND "
    "TMOV.CODFILIAL = :2 AND TITMMOV.IDPRD = :3 AND TMOV.CODTMV LIKE '1.%.%' AND TITMTMV.EFEITOSALDOA2 = 'A' AND NOT "
    "EXISTS (SELECT 1 FROM TMOVRELAC R WHERE R.CODCOLDESTINO = TMOV.CODCOLIGADA AND R.IDMOVDESTINO = TMOV.IDMOV) "
    "ORDER BY TMOV.NUMEROMOV, TITMMOV.NSEQITMMOV";
// One row for each linked pair of items. The join to TMOVRELAC supplies the relation type and
// process, which the item table is not asked for, and keeps only relations of type E.
const char* const kSqlRelacionados =
    "SELECT I.IDMOVORIGEM, I.IDMOVDESTINO, R.TIPORELAC, I.NSEQITMMOVORIGEM, I.NSEQITMMOVDESTINO, R.IDPROCESSO, "
    "I.QUANTIDADE FROM TITMMOVRELAC I INNER JOIN TMOVRELAC R ON R.CODCOLORIGEM = I.CODCOLORIGEM AND R.IDMOVORIGEM = "
    "I.IDMOVORIGEM AND R.CODCOLDESTINO = I.CODCOLDESTINO AND R.IDMOVDESTINO = I.IDMOVDESTINO WHERE I.CODCOLORIGEM = "
    ":1 AND I.IDMOVORIGEM = :2 AND R.TIPORELAC = 'E' ORDER BY I.NSEQITMMOVORIGEM, I.IDMOVDESTINO, "
    "I.NSEQITMMOVDESTINO";

// Read-only with whole-row selection by default; the candidate grid lifts the read-only setting
// after the call.
TQXSDBGrid* ReGrade(QWidget* Pai, const char* Nome, TQXSDataSource* Fonte)
{
  auto* g = new TQXSDBGrid(Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->SetDataSource(Fonte);
  g->RowSelect = true;
  g->ReadOnly = true;
  return g;
}

QGroupBox* ReGrupo(QWidget* Pai, const QString& Titulo, QWidget* Conteudo)
{
  auto* g = new QGroupBox(Titulo, Pai);
  (new QVBoxLayout(g))->addWidget(Conteudo);
  Conteudo->setParent(g);
  return g;
}

int Coligada() { return QXSApplication()->GetCodColigada(); }
int RmeInteiro(TDataSet* D, const char* Campo) { return D->FieldByName(QLatin1String(Campo))->AsInteger(); }
double Real(TDataSet* D, const char* Campo) { return D->FieldByName(QLatin1String(Campo))->AsFloat(); }

}  // namespace

TfdRelacionaMovExportacao::TfdRelacionaMovExportacao(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdRelacionaMovExportacao"));
  SetCaption(QStringLiteral("Relacionamento de Itens de Exportação"));
  HelpContext = 5087;
  // The item query stays closed until DoShow supplies its parameters.
  qItensRelac = new TQXSQuery(this);
  qItensRelac->setObjectName(QStringLiteral("qItensRelac"));
  qItensRelac->DatabaseName = DefaultDatabaseName;
  qItensRelac->SetSQLText(QString::fromLatin1(kSqlItens));
  // Working copy of the candidates, filled by CarregaCandidatos. QTDERELAC is not filled from the
  // query: it receives the quantity typed by the user.
  cdsMovRelac = new TClientDataSet(this);
  cdsMovRelac->setObjectName(QStringLiteral("cdsMovRelac"));
  cdsMovRelac->FieldDefs()->Add(QStringLiteral("IDMOV"), ftInteger);
  cdsMovRelac->FieldDefs()->Add(QStringLiteral("IDPRD"), ftInteger);
  cdsMovRelac->FieldDefs()->Add(QStringLiteral("QUANTIDADE"), ftFloat);
  cdsMovRelac->FieldDefs()->Add(QStringLiteral("NSEQITMMOV"), ftInteger);
  cdsMovRelac->FieldDefs()->Add(QStringLiteral("QTDERELAC"), ftFloat);
  cdsMovRelac->FieldDefs()->Add(QStringLiteral("NUMEROMOV"), ftString, 6);
  cdsMovRelac->FieldDefs()->Add(QStringLiteral("SELECIONADO"), ftBoolean);
  cdsMovRelac->CreateDataSet();
  cdsCopiaMovRelac = new TClientDataSet(this);
  cdsCopiaMovRelac->setObjectName(QStringLiteral("cdsCopiaMovRelac"));
  for (const char* c : {"IDMOVORIGEM", "IDMOVDESTINO"})
    cdsCopiaMovRelac->FieldDefs()->Add(QLatin1String(c), ftInteger);
  cdsCopiaMovRelac->FieldDefs()->Add(QStringLiteral("TIPORELAC"), ftString, 1);
  for (const char* c : {"NSEQITMMOVORIGEM", "NSEQITMMOVDESTINO", "IDPROCESSO"})
    cdsCopiaMovRelac->FieldDefs()->Add(QLatin1String(c), ftInteger);
  cdsCopiaMovRelac->FieldDefs()->Add(QStringLiteral("QUANTIDADE"), ftFloat);
  // True for a link read from the database, false for one added in this session. The delete and
  // save steps decide by this flag.
  cdsCopiaMovRelac->FieldDefs()->Add(QStringLiteral("RELACIONADO"), ftBoolean);
  cdsCopiaMovRelac->CreateDataSet();
  dsItensRelac = new TQXSDataSource(this);
  dsItensRelac->SetDataSet(qItensRelac);
  dsMovRelac = new TQXSDataSource(this);
  dsMovRelac->SetDataSet(cdsMovRelac);
  dsCopiaMovRelac = new TQXSDataSource(this);
  dsCopiaMovRelac->SetDataSet(cdsCopiaMovRelac);

  auto* v = new QVBoxLayout(this);
  grdItens = ReGrade(this, "grdItens", dsItensRelac);
  for (const auto& [c, t] : {std::pair{"NUMEROSEQUENCIAL", "Seq."}, std::pair{"CODIGOPRD", "Produto"},
                             std::pair{"QUANTIDADE", "Quantidade"}})
    grdItens->AddColumn(QString::fromLatin1(c), QString::fromUtf8(t));
  v->addWidget(ReGrupo(this, QStringLiteral("Itens do Movimento:"), grdItens), 1);
  grdMovRelac = ReGrade(this, "grdMovRelac", dsMovRelac);
  grdMovRelac->ReadOnly = false;
  grdMovRelac->Editing = true;
  // Only QTDERELAC can be typed into: qstrcmp returns 0 for that name, which makes its ReadOnly
  // false, and nonzero for the others.
  for (const auto& [c, t] : {std::pair{"NUMEROMOV", "Número"}, std::pair{"IDMOV", "Id Mov Destino"},
                             std::pair{"QUANTIDADE", "Quantidade"}, std::pair{"QTDERELAC", "Qtde Relacionada"}})
    grdMovRelac->AddColumn(QString::fromLatin1(c), QString::fromUtf8(t))->ReadOnly = qstrcmp(c, "QTDERELAC") != 0;
  // no row is typed into the candidates
  cdsMovRelac->BeforeInsert = [this](TDataSet*) {
    // Abort leaves the insert through an EAbort exception. The test is on focus, so the event has
    // to be taken off while the program itself appends rows.
    if (grdMovRelac->hasFocus())
      Abort();
  };
  v->addWidget(ReGrupo(this, QStringLiteral("Itens de Movimentos a serem Relacionados:"), grdMovRelac), 1);
  grdCopiaMovRelac = ReGrade(this, "grdCopiaMovRelac", dsCopiaMovRelac);
  for (const auto& [c, t] :
       {std::pair{"IDMOVORIGEM", "Id Mov Origem"}, std::pair{"NSEQITMMOVORIGEM", "Item Origem"},
        std::pair{"IDMOVDESTINO", "Id Mov Destino"}, std::pair{"NSEQITMMOVDESTINO", "Item Destino"},
        std::pair{"QUANTIDADE", "Quantidade Relacionada"}})
    grdCopiaMovRelac->AddColumn(QString::fromLatin1(c), QString::fromUtf8(t));
  v->addWidget(ReGrupo(this, QStringLiteral("Itens de Movimentos Relacionados:"), grdCopiaMovRelac), 1);
  auto* botoes = new QHBoxLayout;
  btnRelacionar = AddButton(this, botoes, "btnRelacionar", QStringLiteral("&Relacionar"));
  btnExcluir = AddButton(this, botoes, "btnExcluir", QStringLiteral("&Excluir"));
  btnSalvar = AddButton(this, botoes, "btnSalvar", QStringLiteral("&Salvar"));
  botoes->addStretch(1);
  btnOK = AddButton(this, botoes, "btnOK", QStringLiteral("&OK"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("&Cancelar"));
  btnAjuda = AddButton(this, botoes, "btnAjuda", QStringLiteral("&Ajuda"));
  v->addLayout(botoes);
  // Enabled only by linking or deleting, so it stays off for as long as nothing is pending.
  btnSalvar->setEnabled(false);

  // Candidates are loaded for the clicked item; on opening the form their grid is empty.
  connect(grdItens, &QAbstractItemView::clicked, this, Guarded([this] { CarregaCandidatos(); }));
  connect(btnRelacionar, &QPushButton::clicked, this, Guarded([this] { btnRelacionarClick(); }));
  connect(btnExcluir, &QPushButton::clicked, this, Guarded([this] { btnExcluirClick(); }));
  connect(btnSalvar, &QPushButton::clicked, this, Guarded([this] { btnSalvarClick(); }));
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  // Closes without saving. Pending links and deletions exist only in memory, so they are dropped
  // with the form.
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
  setMinimumSize(640, 560);
  resize(720, 620);
}

TfdRelacionaMovExportacao::~TfdRelacionaMovExportacao() = default;

// Has to run before the form is shown. A second call replaces the previous settings as a whole.
void TfdRelacionaMovExportacao::Configura(int IdMov, int CodFilial, bool PermiteEdicao)
{
  FAssociaMov = std::make_unique<TAssociaMov>();
  FAssociaMov->IdMov = IdMov;
  FAssociaMov->CodFilial = CodFilial;
  FAssociaMov->PermiteEdicao = PermiteEdicao;
}

void TfdRelacionaMovExportacao::DoShow()
{
  TForm::DoShow();
  // Without Configura there is no movement to load, and the form comes up with empty grids.
  if (!FAssociaMov)
    return;
  // Closed first so that the new parameters apply when the query is opened, also when the form is
  // shown again.
  qItensRelac->Close();
  qItensRelac->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(Coligada());
  qItensRelac->ParamByName(QStringLiteral("IDMOV"))->SetAsInteger(FAssociaMov->IdMov);
  qItensRelac->Open();
  CarregaRelacionados();
  // With both buttons off nothing can become pending, so the save button stays off too and the
  // form only displays.
  btnRelacionar->setEnabled(FAssociaMov->PermiteEdicao);
  btnExcluir->setEnabled(FAssociaMov->PermiteEdicao);
}

// Replaces the list with what the database holds. Unsaved links and pending deletions are lost, so
// it is called only on showing the form and after a completed save.
void TfdRelacionaMovExportacao::CarregaRelacionados()
{
  cdsCopiaMovRelac->EmptyDataSet();
  FExcluidas.clear();
  ForEachSQLRecord(QString::fromLatin1(kSqlRelacionados), {Coligada(), FAssociaMov->IdMov}, [this](TDataSet* Q) {
    cdsCopiaMovRelac->Append();
    for (const char* c :
         {"IDMOVORIGEM", "IDMOVDESTINO", "NSEQITMMOVORIGEM", "NSEQITMMOVDESTINO", "IDPROCESSO", "QUANTIDADE"})
      cdsCopiaMovRelac->FieldByName(QLatin1String(c))->SetValue(Q->FieldByName(QLatin1String(c))->Value());
    // The query returns nothing but type E, so the constant equals the stored value.
    cdsCopiaMovRelac->FieldByName(QStringLiteral("TIPORELAC"))->SetAsString(QStringLiteral("E"));
    cdsCopiaMovRelac->FieldByName(QStringLiteral("RELACIONADO"))->SetAsBoolean(true);
    cdsCopiaMovRelac->Post();
  });
  cdsCopiaMovRelac->First();
}

// Offers the destination items for the current item, leaving out pairs already in the link list.
// Since the query skips movements that are a destination in TMOVRELAC, this filter matters mostly
// for links not saved yet. Deleting an unsaved link brings its candidate back at once, while a
// stored one stays out until a save has removed the movement's relation and the candidates are
// loaded again.
void TfdRelacionaMovExportacao::CarregaCandidatos()
{
  cdsMovRelac->EmptyDataSet();
  if (!FAssociaMov || !qItensRelac->Active() || qItensRelac->IsEmpty())
    return;
  const int idMov = RmeInteiro(qItensRelac, "IDMOV");
  const int nSeq = RmeInteiro(qItensRelac, "NSEQITMMOV");
  // the relations of the list, origin item to destination item
  QSet<QString> relacionados;
  // The slashes keep the four numbers apart: items 1 and 23 give 1/23, items 12 and 3 give 12/3,
  // where plain joining would give 123 for both. The walk leaves the link list at its end, so
  // callers can't count on its current row afterwards.
  for (cdsCopiaMovRelac->First(); !cdsCopiaMovRelac->Eof(); cdsCopiaMovRelac->Next())
    relacionados << QStringLiteral("%1/%2/%3/%4")
                        .arg(RmeInteiro(cdsCopiaMovRelac, "IDMOVORIGEM"))
                        .arg(RmeInteiro(cdsCopiaMovRelac, "NSEQITMMOVORIGEM"))
                        .arg(RmeInteiro(cdsCopiaMovRelac, "IDMOVDESTINO"))
                        .arg(RmeInteiro(cdsCopiaMovRelac, "NSEQITMMOVDESTINO"));
  // The handler would abort the Append below whenever the candidate grid has the focus. It is
  // saved, taken off for the loading and put back after it.
  const auto inserir = cdsMovRelac->BeforeInsert;
  cdsMovRelac->BeforeInsert = nullptr;
  ForEachSQLRecord(QString::fromLatin1(kSqlCandidatos),
                   {Coligada(), FAssociaMov->CodFilial, RmeInteiro(qItensRelac, "IDPRD")}, [&](TDataSet* Q) {
                     if (relacionados.contains(QStringLiteral("%1/%2/%3/%4")
                                                   .arg(idMov)
                                                   .arg(nSeq)
                                                   .arg(RmeInteiro(Q, "IDMOV"))
                                                   .arg(RmeInteiro(Q, "NSEQITMMOV"))))
                       return;
                     cdsMovRelac->Append();
                     for (const char* c : {"NUMEROMOV", "IDMOV", "IDPRD", "QUANTIDADE", "NSEQITMMOV"})
                       cdsMovRelac->FieldByName(QLatin1String(c))->SetValue(Q->FieldByName(QLatin1String(c))->Value());
                     cdsMovRelac->FieldByName(QStringLiteral("SELECIONADO"))->SetAsBoolean(false);
                     cdsMovRelac->Post();
                   });
  cdsMovRelac->BeforeInsert = inserir;
  cdsMovRelac->First();
}

// Adds one pending link between the current item and the current candidate; the database is not
// touched until the save.
void TfdRelacionaMovExportacao::btnRelacionarClick()
{
  if (!qItensRelac->Active() || qItensRelac->IsEmpty() || cdsMovRelac->IsEmpty())
    return;
  // A quantity still being typed is not in the row until it is posted.
  if (cdsMovRelac->State() == dsEdit)
    cdsMovRelac->Post();
  const double qtde = Real(cdsMovRelac, "QTDERELAC");
  // Written as a negation so that zero, negative values and not-a-number are all refused.
  if (!(qtde > 0))
    throw Exception(QStringLiteral("A quantidade associada não pode ser igual a zero"));
  const int idMov = RmeInteiro(qItensRelac, "IDMOV");
  const int nSeq = RmeInteiro(qItensRelac, "NSEQITMMOV");
  // Adds up what is already linked from this item to any destination, stored and pending alike, as
  // the item's quantity is shared among them.
  double soma = 0;
  for (cdsCopiaMovRelac->First(); !cdsCopiaMovRelac->Eof(); cdsCopiaMovRelac->Next())
    if (RmeInteiro(cdsCopiaMovRelac, "IDMOVORIGEM") == idMov &&
        RmeInteiro(cdsCopiaMovRelac, "NSEQITMMOVORIGEM") == nSeq)
      soma += Real(cdsCopiaMovRelac, "QUANTIDADE");
  // quantities compared at the precision they are stored with
  const auto excede = [](double A, double B) { return ArredondaDecimal(4, A - B) > 0; };
  // The item's quantity limits the total and the candidate's quantity limits the new link. With an
  // item of 10 and 6 already linked, 4 is accepted because 10 - 10 is 0, and 5 is refused because
  // 11 - 10 is 1. Rounding the difference keeps binary noise from counting: 0.1 + 0.2 against 0.3
  // leaves a tiny positive remainder that rounds to 0.
  if (excede(soma + qtde, Real(qItensRelac, "QUANTIDADE")) || excede(qtde, Real(cdsMovRelac, "QUANTIDADE")))
    throw Exception(QStringLiteral("A quantidade relacionada não pode ser\nmaior que a quantidade do movimento"));
  cdsCopiaMovRelac->Append();
  cdsCopiaMovRelac->FieldByName(QStringLiteral("IDMOVORIGEM"))->SetAsInteger(idMov);
  cdsCopiaMovRelac->FieldByName(QStringLiteral("NSEQITMMOVORIGEM"))->SetAsInteger(nSeq);
  cdsCopiaMovRelac->FieldByName(QStringLiteral("IDMOVDESTINO"))->SetAsInteger(RmeInteiro(cdsMovRelac, "IDMOV"));
  cdsCopiaMovRelac->FieldByName(QStringLiteral("NSEQITMMOVDESTINO"))
      ->SetAsInteger(RmeInteiro(cdsMovRelac, "NSEQITMMOV"));
  cdsCopiaMovRelac->FieldByName(QStringLiteral("TIPORELAC"))->SetAsString(QStringLiteral("E"));
  cdsCopiaMovRelac->FieldByName(QStringLiteral("IDPROCESSO"))->SetAsInteger(0);
  cdsCopiaMovRelac->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(qtde);
  // Marks the link as not stored, so the save inserts it and a deletion before that merely drops
  // the row.
  cdsCopiaMovRelac->FieldByName(QStringLiteral("RELACIONADO"))->SetAsBoolean(false);
  cdsCopiaMovRelac->Post();
  // The pair just linked drops out of the candidates, so it can't be added twice.
  CarregaCandidatos();
  btnSalvar->setEnabled(true);
}

void TfdRelacionaMovExportacao::btnExcluirClick()
{
  if (cdsCopiaMovRelac->IsEmpty())
    return;
  // a stored relation is deleted by the save, with the additions
  if (cdsCopiaMovRelac->FieldByName(QStringLiteral("RELACIONADO"))->AsBoolean())
    FExcluidas << TExcluida{RmeInteiro(cdsCopiaMovRelac, "IDMOVORIGEM"),
                            RmeInteiro(cdsCopiaMovRelac, "NSEQITMMOVORIGEM"),
                            RmeInteiro(cdsCopiaMovRelac, "IDMOVDESTINO"),
                            RmeInteiro(cdsCopiaMovRelac, "NSEQITMMOVDESTINO")};
  // The keys of a stored link have been copied above, before the row disappears and the cursor
  // moves to another one.
  cdsCopiaMovRelac->Delete();
  CarregaCandidatos();
  btnSalvar->setEnabled(true);
}

// Writes pending deletions and new links together, so a failure leaves neither applied. The lists
// in memory are not changed before the transaction has succeeded.
void TfdRelacionaMovExportacao::btnSalvarClick()
{
  const int col = Coligada();
  // Declared outside the transaction so that the error message can name the pair being written
  // when it failed.
  int origem = 0;
  int destino = 0;
  try {
    EmTransacaoMov([&] {
      // Deletions go first, so the existence check of the insertions sees the movement relations
      // that remain. If two item links join the same movements, deleting the first keeps the
      // TMOVRELAC row because of NOT EXISTS, and deleting the second removes it.
      for (const TExcluida& e : FExcluidas) {
        origem = e.IdMovOrigem;
        destino = e.IdMovDestino;
        ExecSQLCommand(QStringLiteral("DELETE FROM TITMMOVRELAC WHERE CODCOLORIGEM = :1 AND IDMOVORIGEM = :2 AND "
                                      "NSEQITMMOVORIGEM = :3 AND CODCOLDESTINO = :4 AND IDMOVDESTINO = :5 AND "
                                      "NSEQITMMOVDESTINO = :6"),
                       {col, e.IdMovOrigem, e.NSeqOrigem, col, e.IdMovDestino, e.NSeqDestino});
        // the movements' relation goes with their last item relation
        ExecSQLCommand(QStringLiteral("DELETE FROM TMOVRELAC WHERE CODCOLORIGEM = :1 AND IDMOVORIGEM = :2 AND "
                                      "CODCOLDESTINO = :3 AND IDMOVDESTINO = :4 AND TIPORELAC = 'E' AND NOT EXISTS "
                                      "(SELECT 1 FROM TITMMOVRELAC I WHERE I.CODCOLORIGEM = :5 AND I.IDMOVORIGEM = :6 "
                                      "AND I.CODCOLDESTINO = :7 AND I.IDMOVDESTINO = :8)"),
                       {col, e.IdMovOrigem, col, e.IdMovDestino, col, e.IdMovOrigem, col, e.IdMovDestino});
      }
      for (cdsCopiaMovRelac->First(); !cdsCopiaMovRelac->Eof(); cdsCopiaMovRelac->Next()) {
        // Stored links are already in both tables, and inserting them again would duplicate them.
        if (cdsCopiaMovRelac->FieldByName(QStringLiteral("RELACIONADO"))->AsBoolean())
          continue;
        origem = RmeInteiro(cdsCopiaMovRelac, "IDMOVORIGEM");
        destino = RmeInteiro(cdsCopiaMovRelac, "IDMOVDESTINO");
        // Two movements share one TMOVRELAC row however many of their items are linked. For a
        // second new link between the same pair the check finds the row inserted a moment earlier
        // in this transaction.
        if (!ExistsSQL(QStringLiteral("SELECT 1 FROM TMOVRELAC WHERE CODCOLORIGEM = :1 AND IDMOVORIGEM = :2 AND "
                                      "CODCOLDESTINO = :3 AND IDMOVDESTINO = :4"),
                       {col, origem, col, destino}))
          ExecSQLCommand(QStringLiteral("INSERT INTO TMOVRELAC (CODCOLORIGEM, IDMOVORIGEM, CODCOLDESTINO, "
                                        "IDMOVDESTINO, TIPORELAC, IDPROCESSO) VALUES (:1, :2, :3, :4, :5, :6)"),
                         {col, origem, col, destino,
                          cdsCopiaMovRelac->FieldByName(QStringLiteral("TIPORELAC"))->Value(),
                          cdsCopiaMovRelac->FieldByName(QStringLiteral("IDPROCESSO"))->Value()});
        // every item relation is kept, also the second one between the same movements
        ExecSQLCommand(QStringLiteral("INSERT INTO TITMMOVRELAC (IDMOVORIGEM, NSEQITMMOVORIGEM, CODCOLORIGEM, "
                                      "IDMOVDESTINO, NSEQITMMOVDESTINO, CODCOLDESTINO, QUANTIDADE) VALUES (:1, :2, "
                                      ":3, :4, :5, :6, :7)"),
                       {origem, RmeInteiro(cdsCopiaMovRelac, "NSEQITMMOVORIGEM"), col, destino,
                        RmeInteiro(cdsCopiaMovRelac, "NSEQITMMOVDESTINO"), col, Real(cdsCopiaMovRelac, "QUANTIDADE")});
      }
    });
  } catch (const EAbort&) {
    // A deliberate abort passes through unchanged. This handler stands before the general one,
    // which would otherwise turn it into an error message.
    throw;
  } catch (const std::exception&) {
    // The original error text is replaced by one naming the movements. Both numbers are 0 if the
    // failure came before any pair was reached.
    throw Exception(QStringLiteral("Erro ao relacionar o movimento %1 e o movimeto %2 ").arg(origem).arg(destino));
  }
  // Reloading marks the new links as stored and empties the pending deletions, so another save
  // doesn't repeat them. After a failure this is not reached: the changes stay pending and the
  // save button stays enabled for another try.
  CarregaRelacionados();
  btnSalvar->setEnabled(false);
}

void TfdRelacionaMovExportacao::btnOKClick()
{
  // Saves only when changes are pending. If the save throws, the modal result is not set and the
  // form stays open with the changes.
  if (btnSalvar->isEnabled())
    btnSalvarClick();
  SetModalResult(mrOk);
}
