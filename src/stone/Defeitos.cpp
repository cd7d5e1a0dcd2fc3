/*
 * Lets the user mark on a grid where a slab has its defects and stores the marks per lot and
 * company. Showing the form loads the cells from ZDEFEITOS and fills the list of characteristics;
 * pressing or moving to a cell then writes the chosen one into it, and a double click empties it.
 * The grid items hold the edits alone until Salvar replaces the lot's rows with the filled cells.
 * Cancelar loads the stored rows over the edits and keeps the form open.
 */
#include "Defeitos.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int kCelulas = 8;
constexpr int kAltura = 35;
}  // namespace

TfDefeitos::TfDefeitos(QWidget* Owner, int IdLote) : TForm(Owner), FIdLote(IdLote)
{
  SetName(QStringLiteral("fDefeitos"));
  SetCaption(QStringLiteral("TRIVAX - Apontamento de Características: "));
  Position = poScreenCenter;
  auto* l = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  topo->addWidget(new QLabel(QStringLiteral("Característica"), this));
  cbCaracteristica = new QComboBox(this);
  cbCaracteristica->setObjectName(QStringLiteral("cbCaracteristica"));
  cbCaracteristica->setMinimumWidth(260);
  topo->addWidget(cbCaracteristica, 1);
  l->addLayout(topo);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setPlainText(QStringLiteral(
      "Escolha a característica e clique na célula correspondente ao local onde ela se encontra na chapa. "
      "Para limpar uma célula, dê um duplo clique sobre ela."));
  Memo1->setMaximumHeight(56);
  l->addWidget(Memo1);
  StringGrid1 = new QTableWidget(kCelulas, kCelulas, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The user can't type into a cell, so marks come from the list, and the double click stays free
  // for clearing.
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(kAltura);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // 8 rows of 35 give 280 pixels, plus the frame above and below. The same value as maximum fixes
  // the height, so all rows fit without scroll bars.
  StringGrid1->setMinimumSize(8 * 90, kCelulas * kAltura + 2 * StringGrid1->frameWidth());
  StringGrid1->setMaximumHeight(kCelulas * kAltura + 2 * StringGrid1->frameWidth());
  // QTableWidget returns null for a cell without an item, and the other methods use item() without
  // a test, so each cell gets one here.
  for (int c = 0; c < kCelulas; ++c)
    for (int r = 0; r < kCelulas; ++r)
      StringGrid1->setItem(r, c, new QTableWidgetItem);
  l->addWidget(StringGrid1, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  btnSalvar = AddButton(this, botoes, "btnSalvar", QStringLiteral("Salvar"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("Cancelar"));
  btnFechar = AddButton(this, botoes, "btnFechar", QStringLiteral("Fechar"));
  l->addLayout(botoes);
  connect(btnSalvar, &QPushButton::clicked, this, Guarded([this] { btnSalvarClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { btnCancelarClick(); }));
  BindModalResult(btnFechar, mrCancel);
  // Needed for a press on the cell that is already current, where currentCellChanged stays silent;
  // that signal covers moves by keyboard. Pressing another cell fires both and writes the same
  // text twice.
  connect(StringGrid1, &QTableWidget::cellPressed, this,
          Guarded([this](int Linha, int Coluna) { SelecionaCelula(Linha, Coluna); }));
  connect(StringGrid1, &QTableWidget::currentCellChanged, this, Guarded([this](int Linha, int Coluna, int, int) {
            if (Linha >= 0 && Coluna >= 0)
              SelecionaCelula(Linha, Coluna);
          }));
  // The press of a double click reaches SelecionaCelula first, so the cell may be filled and is
  // then emptied; LimpaCelula finds it through FLinha and FColuna.
  connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, Guarded([this](int, int) { LimpaCelula(); }));
}

TfDefeitos::~TfDefeitos() = default;

// The column comes first here but the row first in item(). Both must be from 0 to 7.
QString TfDefeitos::Celula(int Coluna, int Linha) const { return StringGrid1->item(Linha, Coluna)->text(); }

void TfDefeitos::showEvent(QShowEvent* Event)
{
  TForm::showEvent(Event);
  RunGuarded([this] {
    const QString titulo = ExecSQLValor(QStringLiteral("SELECT RGLOTE+' - '+DESCRICAOLOTE FROM ZLOTEPRDCOMPL(NOLOCK) "
                                                       "WHERE IDLOTE=:A AND CODCOLIGADA=:B"),
                                        {FIdLote, CurrentCodColigada()}, QString())
                               .toString();
    SetCaption(QStringLiteral("TRIVAX - Apontamento de Características: ") + titulo);
    Carrega();
    cbCaracteristica->clear();
    // The joined text, such as 01-TRINCA, is what a cell shows and what Salvar stores in
    // ZDEFEITOS.CODIGO. The list isn't filtered by company.
    ForEachSQLRecord(QStringLiteral("SELECT CODIGO+'-'+DESCRICAO codigo FROM ZCADDEFEITOS(NOLOCK)"), {},
                     [this](TDataSet* D) { cbCaracteristica->addItem(D->Fields(0)->AsString()); });
    // Filling an empty combo box selects its first entry; with -1 a click marks nothing until the
    // user chooses.
    cbCaracteristica->setCurrentIndex(-1);
  });
}

void TfDefeitos::Carrega()
{
  // Only marked cells have rows, so the texts on screen must go first or unsaved marks would
  // survive the reload.
  for (int c = 0; c < kCelulas; ++c)
    for (int r = 0; r < kCelulas; ++r)
      StringGrid1->item(r, c)->setText(QString());
  ForEachSQLRecord(QStringLiteral("SELECT LINHA, COLUNA, CODIGO FROM ZDEFEITOS(NOLOCK) WHERE IDLOTE=:A AND "
                                  "CODCOLIGADA=:B"),
                   {FIdLote, CurrentCodColigada()}, [this](TDataSet* D) {
                     const int linha = D->Fields(0)->AsInteger(), coluna = D->Fields(1)->AsInteger();
                     if (linha >= 0 && linha < kCelulas && coluna >= 0 && coluna < kCelulas)
                       StringGrid1->item(linha, coluna)->setText(D->Fields(2)->AsString());
                   });
}

void TfDefeitos::SelecionaCelula(int Linha, int Coluna)
{
  FLinha = Linha;
  FColuna = Coluna;
  if (cbCaracteristica->currentIndex() >= 0 && !cbCaracteristica->currentText().isEmpty())
    StringGrid1->item(Linha, Coluna)->setText(cbCaracteristica->currentText());
}

void TfDefeitos::LimpaCelula()
{
  if (FLinha >= 0 && FColuna >= 0)
    StringGrid1->item(FLinha, FColuna)->setText(QString());
}

void TfDefeitos::btnSalvarClick()
{
  if (Application->MessageBox(QStringLiteral("Confirma salvar ?"), QStringLiteral("Confirmação"),
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // the map is replaced whole or not at all
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // A transaction that is already open belongs to the caller: it is neither committed nor rolled
  // back here, and its owner learns of a failure through the rethrown exception.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    const int coligada = CurrentCodColigada();
    ExecSQLCommand(QStringLiteral("DELETE FROM ZDEFEITOS WHERE IDLOTE=:A AND CODCOLIGADA=:B"), {FIdLote, coligada});
    for (int c = 0; c < kCelulas; ++c)
      for (int r = 0; r < kCelulas; ++r) {
        const QString texto = Celula(c, r);
        if (!texto.isEmpty())
          ExecSQLCommand(QStringLiteral("INSERT INTO ZDEFEITOS(CODCOLIGADA, IDLOTE, LINHA, COLUNA, CODIGO) "
                                        "VALUES(:A,:B,:C,:D,:E)"),
                         {coligada, FIdLote, r, c, texto});
      }
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria)
      db->Rollback();
    throw;
  }
}

void TfDefeitos::btnCancelarClick() { Carrega(); }
