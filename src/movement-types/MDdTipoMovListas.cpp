/*
 * Builds, loads and saves the lists of a movement type that no single bound control can show:
 * complementary fields, lot statuses, types chosen for billing, series and taxes.
 * AplicaCamposComplementares reloads them when another type is shown and keeps them while a type
 * is being edited, using FTipoListas to tell the two cases apart. User actions put a dataset in
 * edit mode or set FListasAlteradas, which IsModified reads; the Grava methods then carry fields
 * and statuses from the widgets to the data. ReageListas adjusts the lists when a field they
 * depend on changes. The widgets must be built before any of this runs.
 */
#include "MDdTipoMov.h"
#include "MDdmTipoMov.h"
#include "MDdTrbTMv.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSEditorGrade.h"
#include "QXSLookupSearch.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopeGuard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <algorithm>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Items show a description and carry their key in one of these roles. Saving and removing read the
// key back from the role, so an item created without it would be written as an empty name or a
// zero.
constexpr int kTmvListaColuna = Qt::UserRole;  // NOMECOLUNA of a complementary field
constexpr int kTmvListaStatus = Qt::UserRole + 1;  // IDSTATUS of a lot status
constexpr int kTmvListaFat = Qt::UserRole + 2;  // CODTMVFAT of a chosen type

const char kTmvListaVazia[] = "(Não existem campos complementares cadastrados)";

QToolButton* TmvListaBotao(const QString& Texto, const QString& Dica, const char* Nome)
{
  auto* b = new QToolButton;
  b->setText(Texto);
  b->setToolTip(Dica);
  b->setObjectName(QLatin1String(Nome));
  return b;
}

// Counts an insert as editing too, and accepts a null dataset, for which the answer is false.
bool TmvListaEditando(const TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// Last-level codes of one family range: not below De and below Ate followed by "z".
bool TmvListaNaFaixa(const QString& Cod, const char* De, const char* Ate)
{
  // The comparison is by text. With De "1.1" and Ate "1.2", "1.2.05" is inside because '.' sorts
  // before 'z', and "1.3.01" is outside. Equal limits such as "3.1" and "3.1" select the codes
  // that begin with "3.1".
  return Cod >= QLatin1String(De) && Cod < QLatin1String(Ate) + QStringLiteral("z");
}

}  // namespace

// ---- building -------------------------------------------------------------

void TfdTipoMov::MontaParCampos(bool Movimento)
{
  // Runs once for the movement and once for the items; the flag picks the object names and the
  // member pointers set at the end. The widgets are created without a parent and get one when
  // their layout belongs to the panel and the panel is added to the form.
  auto* painel = new QWidget;
  auto* v = new QVBoxLayout(painel);
  v->setContentsMargins(0, 0, 0, 0);
  auto* h = new QHBoxLayout;
  v->addLayout(h);
  auto* disp = new QListWidget;
  auto* vis = new QListWidget;
  disp->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Single selection suits the up and down buttons, which move the current row.
  vis->setSelectionMode(QAbstractItemView::SingleSelection);
  disp->setObjectName(QLatin1String(Movimento ? "lbComplMovDisp" : "lbComplItmDisp"));
  vis->setObjectName(QLatin1String(Movimento ? "lbComplMovVis" : "lbComplItmVis"));
  disp->setMinimumHeight(120);
  vis->setMinimumHeight(120);
  // Both pairs live in the same form, so the suffix keeps the button names apart: sbAdicionaMov
  // and sbAdicionaItm.
  const QString sufixo = QLatin1String(Movimento ? "Mov" : "Itm");
  auto* botoes = new QVBoxLayout;
  // The four actions share one signature, which lets a single table and a single connection serve
  // them all.
  struct Botao {
    const char* Texto;
    const char* Dica;
    const char* Nome;
    void (TfdTipoMov::*Acao)(QListWidget*, QListWidget*);
  } const lista[] = {
      {">", "Adiciona campo", "sbAdiciona", &TfdTipoMov::AdicionaCampos},
      {">>", "Adiciona todos os campos", "sbAdicionaTodos", &TfdTipoMov::AdicionaTodosCampos},
      {"<", "Remove campo", "sbRemove", &TfdTipoMov::RemoveCampos},
      {"<<", "Remove todos os campos", "sbRemoveTodos", &TfdTipoMov::RemoveTodosCampos},
  };
  for (const Botao& b : lista) {
    QToolButton* t = TmvListaBotao(QLatin1String(b.Texto), QString::fromUtf8(b.Dica), b.Nome);
    t->setObjectName(t->objectName() + sufixo);
    // The lists are captured by value, so a button keeps acting on its own pair whichever pair is
    // built later. The member pointer is copied as well, because the table is local and gone by
    // the time of the click.
    connect(t, &QToolButton::clicked, this, Guarded([this, disp, vis, acao = b.Acao] { (this->*acao)(disp, vis); }));
    botoes->addWidget(t);
  }
  botoes->addStretch();
  auto* ordem = new QVBoxLayout;
  QToolButton* sobe = TmvListaBotao(QStringLiteral("▲"), QStringLiteral("Modifica a posição da coluna"), "sbSobe");
  QToolButton* desce = TmvListaBotao(QStringLiteral("▼"), QStringLiteral("Modifica a posição da coluna"), "sbDesce");
  sobe->setObjectName(sobe->objectName() + sufixo);
  desce->setObjectName(desce->objectName() + sufixo);
  connect(sobe, &QToolButton::clicked, this, Guarded([this, vis] { SobeCampo(vis); }));
  connect(desce, &QToolButton::clicked, this, Guarded([this, vis] { DesceCampo(vis); }));
  ordem->addWidget(sobe);
  ordem->addWidget(desce);
  ordem->addStretch();
  h->addWidget(disp, 1);
  h->addLayout(botoes);
  h->addWidget(vis, 1);
  h->addLayout(ordem);
  auto* vazio = new QLabel(QString::fromUtf8(kTmvListaVazia));
  vazio->setObjectName(QLatin1String(Movimento ? "lblSemComplMov" : "lblSemComplItm"));
  vazio->setVisible(false);
  v->addWidget(vazio);
  FForm->addRow(painel);
  (Movimento ? lbComplMovDisp : lbComplItmDisp) = disp;
  (Movimento ? lbComplMovVis : lbComplItmVis) = vis;
  (Movimento ? lblSemComplMov : lblSemComplItm) = vazio;
}

void TfdTipoMov::MontaListaStatusLote()
{
  clbStatusLote = new QListWidget;
  clbStatusLote->setObjectName(QStringLiteral("clbStatusLote"));
  clbStatusLote->setMaximumHeight(110);
  connect(clbStatusLote, &QListWidget::itemChanged, this, Guarded([this](QListWidgetItem*) {
            // Qt emits itemChanged for ticks set by code as well as by the user. Without this
            // test, showing a type would put it in edit mode and mark it as changed.
            if (FCarregandoListas)
              return;
            // a tick counts as a change of the type
            if (TDataSet* d = dsChild->GetDataSet(); d && d->Active() && !TmvListaEditando(d))
              d->Edit();
            FListasAlteradas = true;
          }));
  FForm->addRow(clbStatusLote);
}

void TfdTipoMov::MontaSelecaoFaturamento()
{
  auto* painel = new QWidget;
  auto* h = new QHBoxLayout(painel);
  h->setContentsMargins(0, 0, 0, 0);
  auto* esquerda = new QVBoxLayout;
  esquerda->addWidget(new QLabel(QStringLiteral("Operações Disponíveis")));
  // Column 0 holds the code and column 1 the name; AdicionaMovFaturamento reads the cells by these
  // positions.
  gdMovDisponiveis = new QTableWidget(0, 2);
  gdMovDisponiveis->setObjectName(QStringLiteral("gdMovDisponiveis"));
  gdMovDisponiveis->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nome")});
  gdMovDisponiveis->setSelectionBehavior(QAbstractItemView::SelectRows);
  // In this mode a click toggles a row and leaves the others as they are, so several types can be
  // gathered before the ">" button is used.
  gdMovDisponiveis->setSelectionMode(QAbstractItemView::MultiSelection);
  gdMovDisponiveis->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gdMovDisponiveis->verticalHeader()->hide();
  gdMovDisponiveis->horizontalHeader()->setStretchLastSection(true);
  gdMovDisponiveis->setMinimumHeight(110);
  esquerda->addWidget(gdMovDisponiveis);
  auto* meio = new QVBoxLayout;
  sbAddMov = TmvListaBotao(QStringLiteral(">"),
                           QStringLiteral("Disponibiliza movimentos para seleção de escolha ao faturar"), "sbAddMov");
  sbRemMov = TmvListaBotao(QStringLiteral("<"), QStringLiteral("Retira movimentos da seleção de escolha ao faturar"),
                           "sbRemMov");
  meio->addStretch();
  meio->addWidget(sbAddMov);
  meio->addWidget(sbRemMov);
  meio->addStretch();
  ArvoreMovSelec = new QTreeWidget;
  ArvoreMovSelec->setObjectName(QStringLiteral("ArvoreMovSelec"));
  ArvoreMovSelec->setHeaderHidden(true);
  ArvoreMovSelec->setToolTip(QStringLiteral("Duplo clique seta movimento como default"));
  ArvoreMovSelec->setMinimumHeight(110);
  h->addLayout(esquerda, 1);
  h->addLayout(meio);
  h->addWidget(ArvoreMovSelec, 1);
  connect(sbAddMov, &QToolButton::clicked, this, Guarded([this] { AdicionaMovFaturamento(); }));
  connect(sbRemMov, &QToolButton::clicked, this, Guarded([this] { ExcluiMovFaturamento(); }));
  connect(ArvoreMovSelec, &QTreeWidget::itemDoubleClicked, this,
          Guarded([this](QTreeWidgetItem* No, int) { DefineMovDefault(No); }));
  FForm->addRow(painel);
}

// ---- complementary fields ---------------------------------------------------

void TfdTipoMov::CarregaCamposComplementares()
{
  TDataSet* ext = dsTTMvExt->GetDataSet();
  // Yields an empty text when the dataset is missing, closed or without a record. The lists then
  // load with all defined fields on the available side.
  const auto armazenado = [ext](const char* Coluna) {
    return ext && ext->Active() && !ext->IsEmpty() ? ext->FieldByName(QLatin1String(Coluna))->AsString() : QString();
  };
  CarregaListaCampos(lbComplMovDisp, lbComplMovVis, QStringLiteral("TMOVCOMPL"), armazenado("CAMPOSCOMPLMOVVISIVEIS"));
  CarregaListaCampos(lbComplItmDisp, lbComplItmVis, QStringLiteral("TITMMOVCOMPL"),
                     armazenado("CAMPOSCOMPLITMMOVVISIVEIS"));
  // The notice appears when both lists of a pair are empty, which means no field is defined at
  // all; a type that merely shows none still has entries on the available side.
  lblSemComplMov->setVisible(lbComplMovDisp->count() == 0 && lbComplMovVis->count() == 0);
  lblSemComplItm->setVisible(lbComplItmDisp->count() == 0 && lbComplItmVis->count() == 0);
}

// Splits the defined fields between the two lists. With "COR;TAM;" stored and COR and PESO
// defined, PESO becomes available, COR visible and TAM is dropped. The visible list keeps the
// stored order, which is the user's, while the available one is sorted by description.
void TfdTipoMov::CarregaListaCampos(QListWidget* Disponiveis, QListWidget* Visiveis, const QString& Tabela,
                                    const QString& Armazenado)
{
  QStringList nomes;
  for (const QString& n : Armazenado.split(u';', Qt::SkipEmptyParts))
    if (!n.trimmed().isEmpty())
      nomes << n.trimmed();
  Disponiveis->clear();
  Visiveis->clear();
  // The query returns the definitions in no set order, so they are kept by name here and the
  // visible items are created afterwards, in stored order.
  QHash<QString, QString> definidos;
  ForEachSQLRecord(QStringLiteral("SELECT NOMECOLUNA, DESCRICAO FROM GDEFCOMPL WHERE CODCOLIGADA = :1 AND "
                                  "APLICACAO = :2 AND TABDADOS = :3"),
                   {CurrentCodColigada(), QStringLiteral("T"), Tabela}, [&](TDataSet* D) {
                     const QString nome = D->Fields(0)->AsString().trimmed();
                     const QString descricao = D->Fields(1)->AsString();
                     definidos.insert(nome, descricao);
                     if (!nomes.contains(nome)) {
                       auto* it = new QListWidgetItem(descricao, Disponiveis);
                       it->setData(kTmvListaColuna, nome);
                     }
                   });
  Disponiveis->sortItems();
  // a stored name whose definition is gone is left out
  for (const QString& n : nomes)
    if (definidos.contains(n)) {
      auto* it = new QListWidgetItem(definidos.value(n), Visiveis);
      it->setData(kTmvListaColuna, n);
    }
}

void TfdTipoMov::AdicionaCampos(QListWidget* Disponiveis, QListWidget* Visiveis)
{
  dmTipoMov()->TTMV->Edit();
  FListasAlteradas = true;
  // The index advances when the item stays. Taking row 0 moves the old row 1 into its place, so
  // advancing there as well would skip it.
  for (int i = 0; i < Disponiveis->count();) {
    if (Disponiveis->item(i)->isSelected()) {
      // takeItem hands the item over and addItem gives it to the other list. The same object
      // moves, so its column name goes with it and nothing has to be deleted.
      QListWidgetItem* it = Disponiveis->takeItem(i);
      it->setSelected(false);
      Visiveis->addItem(it);
    } else {
      ++i;
    }
  }
}

void TfdTipoMov::RemoveCampos(QListWidget* Disponiveis, QListWidget* Visiveis)
{
  dmTipoMov()->TTMV->Edit();
  FListasAlteradas = true;
  for (int i = 0; i < Visiveis->count();) {
    if (Visiveis->item(i)->isSelected()) {
      QListWidgetItem* it = Visiveis->takeItem(i);
      it->setSelected(false);
      Disponiveis->addItem(it);
    } else {
      ++i;
    }
  }
  // Restores the order by description, since removed fields are appended at the end.
  Disponiveis->sortItems();
}

void TfdTipoMov::AdicionaTodosCampos(QListWidget* Disponiveis, QListWidget* Visiveis)
{
  dmTipoMov()->TTMV->Edit();
  FListasAlteradas = true;
  // Taking from the front keeps the order of the available list, appended after the fields already
  // visible.
  while (Disponiveis->count() > 0)
    Visiveis->addItem(Disponiveis->takeItem(0));
}

void TfdTipoMov::RemoveTodosCampos(QListWidget* Disponiveis, QListWidget* Visiveis)
{
  dmTipoMov()->TTMV->Edit();
  FListasAlteradas = true;
  while (Visiveis->count() > 0)
    Disponiveis->addItem(Visiveis->takeItem(Visiveis->count() - 1));
  Disponiveis->sortItems();
}

void TfdTipoMov::SobeCampo(QListWidget* Visiveis)
{
  const int i = Visiveis->currentRow();
  // Covers both the first row and -1, which Qt returns when there is no current row.
  if (i <= 0)
    return;
  dmTipoMov()->TTMV->Edit();
  FListasAlteradas = true;
  Visiveis->insertItem(i - 1, Visiveis->takeItem(i));
  Visiveis->setCurrentRow(i - 1);
}

void TfdTipoMov::DesceCampo(QListWidget* Visiveis)
{
  const int i = Visiveis->currentRow();
  if (i < 0 || i >= Visiveis->count() - 1)
    return;
  dmTipoMov()->TTMV->Edit();
  FListasAlteradas = true;
  // The row is taken out before the insertion, so i + 1 refers to the shortened list: moving A in
  // A, B, C leaves B, C and inserting at 1 gives B, A, C.
  Visiveis->insertItem(i + 1, Visiveis->takeItem(i));
  Visiveis->setCurrentRow(i + 1);
}

void TfdTipoMov::GravaCamposComplementares()
{
  GravaListaCampos(lbComplMovVis, "CAMPOSCOMPLMOVVISIVEIS");
  GravaListaCampos(lbComplItmVis, "CAMPOSCOMPLITMMOVVISIVEIS");
}

// Writes the visible fields in list order, each followed by a semicolon, as in "COR;PESO;".
// CarregaListaCampos skips the empty part after the last one. Without an open record it returns
// and writes nothing.
void TfdTipoMov::GravaListaCampos(QListWidget* Visiveis, const char* Coluna)
{
  TDataSet* ext = dsTTMvExt->GetDataSet();
  if (!ext || !ext->Active() || ext->IsEmpty())
    return;
  QString texto;
  for (int i = 0; i < Visiveis->count(); ++i)
    texto += Visiveis->item(i)->data(kTmvListaColuna).toString() + u';';
  TField* f = ext->FieldByName(QLatin1String(Coluna));
  // An unchanged list leaves the record out of edit mode. The second half covers an empty list
  // over a field that holds an empty text instead of null: that still goes on, so the field ends
  // up null.
  if (f->AsString() == texto && (!texto.isEmpty() || f->IsNull()))
    return;
  if (!TmvListaEditando(ext))
    ext->Edit();
  if (texto.isEmpty())
    f->Clear();
  else
    f->SetAsString(texto);
}

// ---- lot statuses -------------------------------------------------------------

void TfdTipoMov::CarregaStatusLote()
{
  FCarregandoListas = true;
  // The guard lowers the flag on each way out, including the early return below and an exception
  // from the query. A flag left up would make the list ignore the user's ticks.
  const auto fim = qScopeGuard([this] { FCarregandoListas = false; });
  clbStatusLote->clear();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!ExisteTabela(db, QStringLiteral("TSTATUSLOTEPRD")))
    return;  // no lot statuses registered here
  ForEachSQLRecord(QStringLiteral("SELECT * FROM TSTATUSLOTEPRD"), {}, [this](TDataSet* D) {
    auto* it = new QListWidgetItem(D->FieldByName(QStringLiteral("DESCRICAO"))->AsString(), clbStatusLote);
    it->setData(kTmvListaStatus, D->FieldByName(QStringLiteral("IDSTATUS"))->AsInteger());
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  });
}

// Ticks items that CarregaStatusLote has already created; on an empty list it does nothing. The
// flag is up meanwhile, so the ticks do not count as changes.
void TfdTipoMov::MarcaStatusLote()
{
  TdmTipoMov* dm = dmTipoMov();
  FCarregandoListas = true;
  const auto fim = qScopeGuard([this] { FCarregandoListas = false; });
  for (int i = 0; i < clbStatusLote->count(); ++i) {
    QListWidgetItem* it = clbStatusLote->item(i);
    it->setCheckState(dm->TemStatusLote(it->data(kTmvListaStatus).toInt()) ? Qt::Checked : Qt::Unchecked);
  }
}

// Clears the ticks on screen and leaves the stored statuses alone.
void TfdTipoMov::LimpaStatusLote()
{
  FCarregandoListas = true;
  const auto fim = qScopeGuard([this] { FCarregandoListas = false; });
  for (int i = 0; i < clbStatusLote->count(); ++i)
    clbStatusLote->item(i)->setCheckState(Qt::Unchecked);
}

void TfdTipoMov::GravaStatusLote()
{
  TdmTipoMov* dm = dmTipoMov();
  // When lots are not controlled the ticks have been cleared on screen. Leaving here keeps those
  // blanks from being read as a wish to remove each status.
  if (!dm->ControlaLote())
    return;
  // the ticked statuses are added before the unticked ones are removed
  for (const bool marcado : {true, false})
    for (int i = 0; i < clbStatusLote->count(); ++i) {
      QListWidgetItem* it = clbStatusLote->item(i);
      const int id = it->data(kTmvListaStatus).toInt();
      // Each pass handles one state. With statuses 1 and 3 ticked and 2 not, the calls are include
      // 1, include 3, exclude 2. They are made for every item, whether its tick changed or not.
      if ((it->checkState() == Qt::Checked) != marcado)
        continue;
      if (marcado)
        dm->IncluiStatusLote(id);
      else
        dm->ExcluiStatusLote(id);
    }
}

void TfdTipoMov::AtualizaStatusLote()
{
  const bool usa = dmTipoMov()->ControlaLote();
  QWidget* grupo = findChild<QGroupBox*>(QStringLiteral("gbStatusLote"));
  // The state is read before it is changed, so the ticks are cleared at the moment the group goes
  // from enabled to disabled and not again on later calls.
  const bool antes = grupo->isEnabled();
  grupo->setEnabled(usa);
  if (!usa && antes)
    LimpaStatusLote();
}

// ---- refresh of the lists for the type shown ------------------------------------

void TfdTipoMov::AplicaCamposComplementares()
{
  TDataSet* cab = dsChild->GetDataSet();
  if (!cab || !cab->Active() || !lbComplMovVis)
    return;
  // the lists keep their edits while the type is being edited
  const QString tipo = cab->State() == dsInsert ? QStringLiteral("#novo")
                       : TmvListaEditando(cab)  ? FTipoListas
                                                : QString::number(CurrentCodColigada()) + u'|' + CodigoTipo();
  // The value 1 enables the movement fields, 2 the item fields and 3 both. With no open item
  // record it counts as 0 and both groups are disabled.
  const int uso = [this] {
    TDataSet* itm = dsItmTmv->GetDataSet();
    return itm && itm->Active() && !itm->IsEmpty()
               ? itm->FieldByName(QStringLiteral("CAMPOSCOMPLEMENTARES"))->AsInteger()
               : 0;
  }();
  if (QWidget* g = findChild<QGroupBox*>(QStringLiteral("gbComplMovimento")))
    g->setEnabled(uso == 1 || uso == 3);
  if (QWidget* g = findChild<QGroupBox*>(QStringLiteral("gbComplItens")))
    g->setEnabled(uso == 2 || uso == 3);
  if (QWidget* c = Controle(QStringLiteral("TTMVEXT.EDITARCCOMPLMOVSEPARADO")))
    c->setEnabled(uso == 1 || uso == 3);
  // An existing type in edit mode takes FTipoListas as its key, so it always stops here and the
  // user's lists survive. A new type has the key "#novo" and loads once, on the first call. In
  // browse mode the key is like "1|2.1.05" and the lists are read again on each call.
  if (tipo == FTipoListas && TmvListaEditando(cab)) {
    AtualizaStatusLote();
    return;
  }
  FTipoListas = tipo;
  // What follows comes from the stored data, so earlier list changes no longer count.
  FListasAlteradas = false;
  CarregaCamposComplementares();
  AtualizaStatusLote();
  if (dmTipoMov()->ControlaLote())
    MarcaStatusLote();
  else
    LimpaStatusLote();
  ConfiguraSelecaoFaturamento();
}

// ---- specific billing selection ------------------------------------------------

bool TfdTipoMov::SelecaoFaturamentoAtiva() const
{
  TDataSet* cab = dsChild->GetDataSet();
  if (!cab || !cab->Active() || Familia(QStringLiteral("3")))
    return false;
  const QWidget* baixa = Controle(QStringLiteral("TTMV.BAIXAGERACAOPED"));
  const int opcao = cab->FieldByName(QStringLiteral("GERAMOVAUTOPED"))->AsInteger();
  // Specific selection needs GERAMOVPED equal to 1 and an option from 2 to 4: option 3 turns it
  // on, 1 or 5 does not. A missing BAIXAGERACAOPED control does not block it, a disabled one does.
  return cab->FieldByName(QStringLiteral("GERAMOVPED"))->AsInteger() == 1 && opcao >= 2 && opcao <= 4 &&
         (!baixa || baixa->isEnabled());
}

void TfdTipoMov::ConfiguraSelecaoFaturamento()
{
  if (!ArvoreMovSelec)
    return;
  const bool ativa = SelecaoFaturamentoAtiva();
  if (ativa)
    MontaMovDisponiveis();
  else
    gdMovDisponiveis->setRowCount(0);
  // The filter and the tree both read this query and treat a closed one as having no chosen types,
  // so it has to be opened before them.
  AbreMovFaturamento();
  FiltraMovGerado(ativa);
  CarregaArvoreFaturamento();
  HabilitaSelecaoFaturamento(ativa);
}

void TfdTipoMov::MontaMovDisponiveis()
{
  const QString cod = CodigoTipo();
  const bool compra = Familia(QStringLiteral("1"));
  const bool transferencia = Familia(QStringLiteral("3"));
  auto* solicitacao = qobject_cast<QAbstractButton*>(Controle(QStringLiteral("TITMTMV.TIPOINTEGRACAOFABRIX")));
  const bool fabrix = compra && solicitacao && solicitacao->isChecked();
  TdmTipoMov* dm = dmTipoMov();
  gdMovDisponiveis->clearSelection();
  gdMovDisponiveis->setRowCount(0);
  ForEachSQLRecord(QStringLiteral("SELECT CODTMV, NOME, INTEGRADOFABRIX FROM TTMV WHERE CODCOLIGADA = :1 AND "
                                  "CODTMV <> :2 AND CODTMV LIKE '%.%.%' ORDER BY CODTMV"),
                   {CurrentCodColigada(), cod}, [&](TDataSet* D) {
                     const QString c = D->Fields(0)->AsString();
                     bool entra;
                     // Family 1 offers codes under 1.1, 1.2 and 3.1, plus types marked
                     // INTEGRADOFABRIX when its box is ticked. Outside families 1 and 3 the range
                     // runs from 2.1 to 3.1, plus 3.3. FiltraMovGerado states the same ranges in
                     // SQL, so a change here belongs there too.
                     if (compra)
                       entra = TmvListaNaFaixa(c, "1.1", "1.2") || TmvListaNaFaixa(c, "3.1", "3.1") ||
                               (fabrix && D->Fields(2)->AsInteger() == 1);
                     else if (transferencia)
                       entra = TmvListaNaFaixa(c, "3.1", "3.1") || TmvListaNaFaixa(c, "3.3", "3.3");
                     else
                       entra = TmvListaNaFaixa(c, "2.1", "3.1") || TmvListaNaFaixa(c, "3.3", "3.3");
                     // Types already chosen are left out, so a code is not offered again while it
                     // stands in the tree.
                     if (!entra || !TdmTipoMov::UltimoNivel(c) || dm->TemFaturamento(c))
                       return;
                     const int l = gdMovDisponiveis->rowCount();
                     gdMovDisponiveis->insertRow(l);
                     gdMovDisponiveis->setItem(l, 0, new QTableWidgetItem(c));
                     gdMovDisponiveis->setItem(l, 1, new QTableWidgetItem(D->Fields(1)->AsString()));
                   });
}

void TfdTipoMov::AbreMovFaturamento()
{
  TdmTipoMov* dm = dmTipoMov();
  // A query that is already open is left as it is, which keeps choices made on the form and not
  // yet saved.
  if (!dm->qTmvFaturamento->Active() && dm->TTMV->Active() && !dm->TTMV->IsEmpty())
    dm->qTmvFaturamento->Open();
}

void TfdTipoMov::CarregaArvoreFaturamento()
{
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const auto fim = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
  ArvoreMovSelec->clear();
  // The root is created even when no type is chosen, because the add, remove and sort steps take
  // top-level item 0 for granted.
  auto* raiz = new QTreeWidgetItem(ArvoreMovSelec, {QStringLiteral("Movimentos específicos para Receber / Faturar")});
  const QString cod = CodigoTipo();
  const QWidget* baixa = Controle(QStringLiteral("TTMV.BAIXAGERACAOPED"));
  TdmTipoMov* dm = dmTipoMov();
  if (TdmTipoMov::UltimoNivel(cod) && (!baixa || baixa->isEnabled()) && !Familia(QStringLiteral("3")) &&
      dm->qTmvFaturamento->Active()) {
    QStringList codigos;
    TQXSQuery* q = dm->qTmvFaturamento;
    // The codes are collected first and the cursor is put back, so the name lookups run outside
    // the walk and the query's current record stays what it was.
    const TBookmark marca = q->GetBookmark();
    for (q->First(); !q->Eof(); q->Next())
      codigos << q->FieldByName(QStringLiteral("CODTMVFAT"))->AsString();
    q->GotoBookmark(marca);
    for (const QString& c : codigos) {
      const QString nome = ExecSQLValor(QStringLiteral("SELECT NOME FROM TTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2"),
                                        {CurrentCodColigada(), c}, QString())
                               .toString();
      auto* no = new QTreeWidgetItem(raiz, {c + QStringLiteral(" - ") + nome});
      no->setData(0, kTmvListaFat, c);
    }
  }
  raiz->sortChildren(0, Qt::AscendingOrder);
  ArvoreMovSelec->setCurrentItem(raiz);
  raiz->setExpanded(true);
}

void TfdTipoMov::HabilitaSelecaoFaturamento(bool Sim)
{
  if (QWidget* p = findChild<QGroupBox*>(QStringLiteral("pnlSelecaoEspecifica")))
    p->setEnabled(Sim);
  // A disabled selection takes the button colour as background, so that both lists look inactive;
  // the colours come from the form's own palette.
  const QPalette::ColorRole cor = Sim ? QPalette::Base : QPalette::Button;
  for (QWidget* w : {static_cast<QWidget*>(ArvoreMovSelec), static_cast<QWidget*>(gdMovDisponiveis)}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, palette().color(cor));
    w->setPalette(p);
  }
}

void TfdTipoMov::AdicionaMovFaturamento()
{
  // Row numbers are copied and sorted, so types are added from top to bottom and not in the order
  // of the clicks. They stay valid during the loop because the table is rebuilt after it.
  QList<int> linhas;
  for (const QModelIndex& i : gdMovDisponiveis->selectionModel()->selectedRows())
    linhas << i.row();
  std::sort(linhas.begin(), linhas.end());
  if (gdMovDisponiveis->rowCount() == 0 || linhas.isEmpty())
    throw Exception(QStringLiteral("Nenhum movimento está selecionado!"));
  if (MessageDlg(QStringLiteral("Os movimentos marcados poderão futuramente serem selecionados para Receb/Fat. "
                                "\rConfirma a operação?"),
                 mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  try {
    for (int l : linhas)
      IncluiMovFaturamento(gdMovDisponiveis->item(l, 0)->text(), gdMovDisponiveis->item(l, 1)->text());
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Erro ao realizar manutenção.\rFavor verificar."));
  }
  // Rebuilding drops the types just chosen from the left side, and the filter below makes them
  // eligible as the default type.
  MontaMovDisponiveis();
  FiltraMovGerado(true);
  QTreeWidgetItem* raiz = ArvoreMovSelec->topLevelItem(0);
  raiz->sortChildren(0, Qt::AscendingOrder);
  if (raiz->childCount() > 0) {
    ArvoreMovSelec->setCurrentItem(raiz->child(0));
    raiz->setExpanded(true);
  }
}

void TfdTipoMov::IncluiMovFaturamento(const QString& CodTmvFat, const QString& Nome)
{
  TdmTipoMov* dm = dmTipoMov();
  // The header goes into edit mode before the choice is recorded, so adding a type counts as a
  // change of the movement type itself.
  if (!TmvListaEditando(dm->TTMV))
    dm->TTMV->Edit();
  dm->IncluiFaturamento(CodTmvFat);
  FListasAlteradas = true;
  auto* no = new QTreeWidgetItem(ArvoreMovSelec->topLevelItem(0), {CodTmvFat + QStringLiteral(" - ") + Nome});
  no->setData(0, kTmvListaFat, CodTmvFat);
}

int TfdTipoMov::ContaMovFaturamento() const { return dmTipoMov()->QtdeFaturamento(); }

void TfdTipoMov::ExcluiMovFaturamento()
{
  QTreeWidgetItem* no = ArvoreMovSelec->currentItem();
  // The root has no parent, so having it selected counts as no selection.
  if (!no || !no->parent())
    throw Exception(QStringLiteral("Nenhum movimento está selecionado!"));
  const QString cod = no->data(0, kTmvListaFat).toString();
  TdmTipoMov* dm = dmTipoMov();
  TField* padrao = dm->TTMV->FieldByName(QStringLiteral("CODTMVPED"));
  // The default generated type must stay among the chosen ones. The user has to double-click
  // another type first, which changes CODTMVPED, and can then remove this one.
  if (!cod.isEmpty() && padrao->AsString().trimmed() == cod)
    throw Exception(QStringLiteral("Movimento default não pode ser eliminado da seleção."));
  if (!TmvListaEditando(dm->TTMV))
    dm->TTMV->Edit();
  if (ContaMovFaturamento() == 0)
    padrao->Clear();
  dm->ExcluiFaturamento(cod);
  FListasAlteradas = true;
  // Deleting a tree item also detaches it from the tree. It comes last because the code was read
  // from it and the data module had to accept the removal first.
  delete no;
  ArvoreMovSelec->setCurrentItem(ArvoreMovSelec->topLevelItem(0));
  MontaMovDisponiveis();
  FiltraMovGerado(true);
}

void TfdTipoMov::DefineMovDefault(QTreeWidgetItem* No)
{
  // A double click on the root is ignored, since it carries no code.
  if (!No || !No->parent())
    return;
  TdmTipoMov* dm = dmTipoMov();
  if (!TmvListaEditando(dm->TTMV))
    dm->TTMV->Edit();
  dm->TTMV->FieldByName(QStringLiteral("CODTMVPED"))->SetAsString(No->data(0, kTmvListaFat).toString());
}

// ---- series and taxes ----------------------------------------------------------

void TfdTipoMov::EntraSeries()
{
  // The dots of the code are removed before the test, so a text of nothing but dots and blanks
  // counts as not filled in.
  if (!cCODTMV->text().remove(u'.').trimmed().isEmpty())
    return;
  MessageDlg(QStringLiteral("Não é permitido selecionar série do movimento antes de especificado o código do tipo de "
                            "movimento. Por favor, digite agora o código do tipo de movimento e então retorne a este "
                            "campo."),
             mtWarning, {mbOK});
  cCODTMV->clear();
  cCODTMV->setFocus(Qt::OtherFocusReason);
}

namespace {

// Runs a routine when the watched control receives the focus.
class TTmvListaEntrada : public QObject {
public:
  // The owner is passed on as QObject parent, so the filter is destroyed together with the grid
  // that it watches.
  TTmvListaEntrada(QObject* Dono, std::function<void()> Acao) : QObject(Dono), FAcao(std::move(Acao)) {}
  bool eventFilter(QObject* Alvo, QEvent* Evento) override
  {
    if (Evento->type() == QEvent::FocusIn)
      RunGuarded(FAcao);
    // The event goes on to its normal handling; the routine runs in addition to it and does not
    // swallow the focus change.
    return QObject::eventFilter(Alvo, Evento);
  }

private:
  std::function<void()> FAcao;
};

// The series grid edited in its cells, as a user edits a grid: Insert (or Down below the
// last row) adds a row; a letter or digit, F2, Enter or a double click opens a list over the
// cell (the company's series in the first column, Não/Sim in the second) that Enter, Tab or
// a pick writes into the row and Esc closes; Esc on the grid gives up the row's changes.
class TTmvEditorSeries : public TEditorCelulasGrade {
public:
  // Takes a function instead of a dataset pointer, so the dataset is looked up at each use.
  TTmvEditorSeries(TQXSDBGrid* Grade, std::function<TDataSet*()> Series)
      : TEditorCelulasGrade(Grade), FSeries(std::move(Series))
  {}

protected:
  TDataSet* Dados() const override { return FSeries(); }
  bool TeclaEditor(int Tecla) override
  {
    if (Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter || Tecla == Qt::Key_Tab) {
      RunGuarded([this] { Grava(); });
      return true;
    }
    if (Tecla == Qt::Key_Escape) {
      Fecha();
      return true;
    }
    return false;
  }

private:
  // The choices of a column: stored value and the text shown.
  static QList<QPair<QString, QString>> Escolhas(int Coluna)
  {
    QList<QPair<QString, QString>> out;
    if (Coluna == 1)
      return {{QStringLiteral("0"), QStringLiteral("Não")}, {QStringLiteral("1"), QStringLiteral("Sim")}};
    ForEachSQLRecord(QStringLiteral("SELECT SERIE, DESCRICAO FROM TSERIE WHERE CODCOLIGADA = :1 ORDER BY SERIE"),
                     {CurrentCodColigada()}, [&out](TDataSet* D) {
                       const QString serie = D->Fields(0)->AsString();
                       const QString descricao = D->Fields(1)->AsString().trimmed();
                       // A series without a description shows its code alone, without a dangling
                       // dash.
                       out.append({serie, descricao.isEmpty() ? serie : serie + QStringLiteral(" - ") + descricao});
                     });
    return out;
  }
  void Edita(const QString& Inicio) override
  {
    TDataSet* d = FSeries();
    if (!d->Active() || !d->CanModify())
      return;
    // A list needs a row to write into, so an empty grid gets one first.
    if (d->IsEmpty())
      Insere();
    // An invalid current index has column -1, which the clamp turns into the series column.
    const int coluna = std::clamp(FGrade->currentIndex().column(), 0, 1);
    Vai(d->CurrentRecordIndex(), coluna);
    const QList<QPair<QString, QString>> escolhas = Escolhas(coluna);
    if (escolhas.isEmpty())
      throw Exception(
          QStringLiteral("Nenhuma série cadastrada para a coligada: cadastre as séries nos parâmetros "
                         "gerais (Numeração de Movimentos)."));
    // The field is remembered with the list, so Grava writes to the column for which the list was
    // opened.
    FCampo = coluna == 0 ? QStringLiteral("SERIE") : QStringLiteral("PRINCIPAL");
    auto* lista = new QComboBox(FGrade->viewport());
    lista->setObjectName(QStringLiteral("EditorLista"));
    for (const auto& [valor, texto] : escolhas)
      lista->addItem(texto, valor);
    const QString atual = d->FieldByName(FCampo)->AsString();
    // findData returns -1 for a value that is not in the list, as in a new row; the first choice
    // is then preselected.
    int i = std::max(0, lista->findData(atual));
    // The key that opened the list overrides the stored value: typing "s" in the second column
    // selects "Sim". The first match wins, and without one the selection stays.
    if (!Inicio.isEmpty())
      for (int j = 0; j < lista->count(); ++j)
        if (lista->itemText(j).startsWith(Inicio, Qt::CaseInsensitive)) {
          i = j;
          break;
        }
    lista->setCurrentIndex(i);
    // activated answers to the user's pick and not to setCurrentIndex, so the preselection above
    // writes nothing.
    connect(lista, &QComboBox::activated, this, Guarded([this](int) { Grava(); }));
    MostraEditor(lista, true);
  }
  void Grava()
  {
    auto* lista = qobject_cast<QComboBox*>(FEditor.data());
    if (!lista)
      return;
    // Value and field name are copied before Fecha, because the list they come from is closed
    // there.
    const QString valor = lista->currentData().toString();
    const QString campo = FCampo;
    Fecha();
    TDataSet* d = FSeries();
    TField* f = d->FieldByName(campo);
    // Picking the value already stored does not open the row for editing. A row being inserted or
    // edited takes the value in any case.
    if (f->AsString() == valor && d->State() == dsBrowse)
      return;
    if (d->State() != dsInsert && d->State() != dsEdit)
      d->Edit();
    f->SetAsString(valor);
  }
  std::function<TDataSet*()> FSeries;
  QString FCampo;
};

}  // namespace

void TfdTipoMov::LigaGradesListas()
{
  if (auto* g = findChild<TQXSDBGrid*>(QStringLiteral("gdSerieTmv"))) {
    g->installEventFilter(new TTmvListaEntrada(g, [this] { EntraSeries(); }));
    new TTmvEditorSeries(g, [] { return static_cast<TDataSet*>(dmTipoMov()->qSerieTmv); });
  }
  for (const char* nome : {"gdTrbItmTmv", "gdTrbTmv"})
    if (auto* g = findChild<TQXSDBGrid*>(QLatin1String(nome))) {
      // The string_view makes this a comparison of text; two char pointers would be compared by
      // address.
      TDataSource* fonte = nome == std::string_view("gdTrbTmv") ? static_cast<TDataSource*>(dsTTrbTmv)
                                                                : static_cast<TDataSource*>(dsTTrbItmTmv);
      connect(g, &QAbstractItemView::doubleClicked, this, Guarded([this, fonte] { AbreTributo(fonte); }));
    }
}

void TfdTipoMov::AbreTributo(TDataSource* Fonte)
{
  // The dialog has no parent, so the unique_ptr destroys it on return, also when an exception
  // leaves the function.
  std::unique_ptr<TfdTrbTMv> dialogo(CreateForm<TfdTrbTMv>(nullptr));
  dialogo->SetDataSet(Fonte->DataSet());
  dialogo->ShowModal();
}

void TfdTipoMov::ReageListas(TField* Campo)
{
  const QString nome = Campo->FieldName.toUpper();
  TDataSet* cab = dsChild->GetDataSet();
  // The tests on dataset and state keep the stored default from being cleared when the field
  // changes for another reason, such as showing a record.
  if (nome == u"GERAMOVAUTOPED" && Campo->DataSet() == cab && TmvListaEditando(cab)) {
    // a new option starts without a default generated type
    TField* padrao = cab->FieldByName(QStringLiteral("CODTMVPED"));
    if (!padrao->IsNull())
      padrao->Clear();
    ConfiguraSelecaoFaturamento();
  } else if (nome == u"GERAMOVPED" || nome == u"BAIXAGERACAOPED") {
    ConfiguraSelecaoFaturamento();
  } else if (nome == u"CONSISTELOTE" || nome == u"CARREGALOTEMAISANTIGO") {
    // The old state has to be read before the refresh. Ticks are reloaded from the data when lot
    // control has just been turned on; if it was already on, the user's ticks stay.
    const bool antes = findChild<QGroupBox*>(QStringLiteral("gbStatusLote"))->isEnabled();
    AtualizaStatusLote();
    if (!antes && dmTipoMov()->ControlaLote())
      MarcaStatusLote();
  } else if (nome == u"CAMPOSCOMPLEMENTARES") {
    // Applies the same 1, 2 and 3 as AplicaCamposComplementares, but without reloading, so the
    // lists keep their order and edits.
    const int uso = Campo->AsInteger();
    findChild<QGroupBox*>(QStringLiteral("gbComplMovimento"))->setEnabled(uso == 1 || uso == 3);
    findChild<QGroupBox*>(QStringLiteral("gbComplItens"))->setEnabled(uso == 2 || uso == 3);
    if (QWidget* c = Controle(QStringLiteral("TTMVEXT.EDITARCCOMPLMOVSEPARADO")))
      c->setEnabled(uso == 1 || uso == 3);
  }
}

bool TfdTipoMov::IsModified()
{
  // Moves within the field lists exist just in the widgets until they are saved, so the flag is
  // needed besides the dataset checks.
  if (TfQXSEdit::IsModified() || FListasAlteradas)
    return true;
  TdmTipoMov* dm = dmTipoMov();
  if (!dm)
    return false;
  for (TDataSet* d :
       {static_cast<TDataSet*>(dm->TitmTMV), static_cast<TDataSet*>(dm->TTMVEXT), static_cast<TDataSet*>(dm->qTrbTmv),
        static_cast<TDataSet*>(dm->qTrbItmTmv), static_cast<TDataSet*>(dm->qSerieTmv),
        static_cast<TDataSet*>(dm->qUsrTMV), static_cast<TDataSet*>(dm->qTmvFaturamento)})
    if (d->Active() && (d->Modified() || d->UpdatesPending()))
      return true;
  return false;
}

void TfdTipoMov::FiltraMovGerado(bool Selecao)
{
  auto* busca = qobject_cast<TQXSLookupSearchKey*>(Controle(QStringLiteral("TTMV.CODTMVPED")));
  if (!busca)
    return;
  // Turns a value into an SQL literal with inner quotes doubled: A'B becomes 'A''B'.
  const auto texto = [](QString Valor) { return u'\'' + Valor.replace(u'\'', QStringLiteral("''")) + u'\''; };
  const QString coligada = QString::number(CurrentCodColigada());
  const QString proprio = texto(CodigoTipo());
  QString filtro;
  if (Selecao) {
    // the chosen types as edited on the form, saved or not
    QStringList escolhidos;
    TQXSQuery* q = dmTipoMov()->qTmvFaturamento;
    if (q->Active()) {
      const TBookmark marca = q->GetBookmark();
      for (q->First(); !q->Eof(); q->Next())
        escolhidos << texto(q->FieldByName(QStringLiteral("CODTMVFAT"))->AsString());
      q->GotoBookmark(marca);
    }
    // With company 1, own type 2.1.01 and 2.2.05 chosen, the filter is (CODCOLIGADA = 1 AND CODTMV
    // <> '2.1.01' AND CODTMV IN ('2.2.05')). With nothing chosen, 1 = 0 matches no row, since an
    // empty IN list is not valid SQL.
    filtro = QStringLiteral("(CODCOLIGADA = %1 AND CODTMV <> %2 AND ").arg(coligada, proprio) +
             (escolhidos.isEmpty() ? QStringLiteral("1 = 0)")
                                   : QStringLiteral("CODTMV IN (%1))").arg(escolhidos.join(u',')));
  } else {
    QStringList faixas;
    const auto faixa = [&](const char* De, const char* Ate) {
      // The same test as TmvListaNaFaixa in SQL: limits "1.1" and "1.2" give >= '1.1' and <
      // '1.2z'.
      faixas
          << QStringLiteral("(TTMV.CODTMV >= '%1' AND TTMV.CODTMV < '%2z')").arg(QLatin1String(De), QLatin1String(Ate));
    };
    if (Familia(QStringLiteral("1"))) {
      faixa("1.1", "1.2");
      faixa("3.1", "3.1");
      auto* solicitacao = qobject_cast<QAbstractButton*>(Controle(QStringLiteral("TITMTMV.TIPOINTEGRACAOFABRIX")));
      if (solicitacao && solicitacao->isChecked())
        faixas << QStringLiteral("(TTMV.INTEGRADOFABRIX = 1)");
    } else if (Familia(QStringLiteral("3"))) {
      faixa("3.1", "3.1");
      faixa("3.3", "3.3");
    } else {
      faixa("2.1", "3.1");
      faixa("3.3", "3.3");
    }
    // The percent signs in the LIKE pattern are left alone by arg because no digit follows them.
    // The ranges are joined by OR inside their own parentheses, so company, own code and pattern
    // apply to each of them.
    filtro = QStringLiteral(" CODCOLIGADA = %1 AND  TTMV.CODTMV <> %2 AND  TTMV.CODTMV LIKE '%.%.%' AND (%3)")
                 .arg(coligada, proprio, faixas.join(QStringLiteral(" OR ")));
  }
  busca->SetFilter(filtro);
}
