/*
 * Builds and runs the editing form for one slab inventory: a header page, a page for the stock the
 * system holds and one for the slabs read, both lists fed by the shared data module. The
 * constructor makes and names the controls, FormCreate attaches the datasets, and FormShow then
 * fills the branch and location combos. Record and state changes come back through DoDataChange
 * and DoStateChange, which reload the locations and lock the pages once DATAFECHAMENTO is filled.
 * Closing goes through TEncerramentoInventario, computed under a progress window and written only
 * after that window has finished.
 */
#include "dInventario.h"
#include "MDCamposAux.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "QXSProgress.h"
#include "QdInventarioChapas.h"
#include "RochaConsulta.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TfdInventario* fdInventario = nullptr;

namespace {

// A tab of a list: the search row ("Pesquisa Código da Chapa:", "*", refresh, count) and its
// grid.
void InvAba(QWidget* Aba, QLineEdit*& Pesquisa, const char* NomePesquisa, QPushButton*& Busca, const char* NomeBusca,
            QToolButton*& Atualiza, const char* NomeAtualiza, const QString& Dica, QLabel*& Contagem,
            const char* NomeContagem, TQXSDBGrid*& Grade, const char* NomeGrade)
{
  // Each widget has Aba as its parent, so Qt deletes them with the page; the reference parameters
  // only hand the pointers back to the form's members. The layout is installed on Aba here, so the
  // page must arrive without one.
  auto* l = new QVBoxLayout(Aba);
  auto* barra = new QHBoxLayout;
  l->addLayout(barra);
  barra->addWidget(new QLabel(QStringLiteral("Pesquisa Código da Chapa:"), Aba));
  Pesquisa = new QLineEdit(Aba);
  Pesquisa->setObjectName(QString::fromLatin1(NomePesquisa));
  barra->addWidget(Pesquisa, 1);
  Busca = AddButton(Aba, barra, NomeBusca, QStringLiteral("*"));
  Atualiza = new QToolButton(Aba);
  Atualiza->setObjectName(QString::fromLatin1(NomeAtualiza));
  Atualiza->setText(QStringLiteral("Atualizar"));
  Atualiza->setToolTip(Dica);
  barra->addWidget(Atualiza);
  Contagem = new QLabel(Aba);
  Contagem->setObjectName(QString::fromLatin1(NomeContagem));
  barra->addWidget(Contagem);
  Grade = new TQXSDBGrid(Aba);
  Grade->setObjectName(QString::fromLatin1(NomeGrade));
  Grade->ReadOnly = true;
  l->addWidget(Grade, 1);
}

// Locates the typed slab code exactly; nothing while the list is closed.
void InvPesquisa(TDataSet* D, const char* Campo, const QString& Texto)
{
  if (!D->Active())
    return;
  if (!D->Locate(QString::fromLatin1(Campo), Texto))
    ShowMessage(QStringLiteral("Chapa não encontrada !"));
}

}  // namespace

TfdInventario::TfdInventario(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdInventario"));
  SetCaption(QStringLiteral("Inventário"));
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsInventario", QStringLiteral("Inventário"), &tsInventario);
  cCODINVENTARIO =
      AdicionaEditDB(tsInventario, f, "cCODINVENTARIO", QStringLiteral("Código:"), dsChild, "CODINVENTARIO");
  const auto leitura = [&](const char* Nome, const QString& Rotulo, const char* Campo) {
    TQXSDBEdit* e = AdicionaEditDB(tsInventario, f, Nome, Rotulo, dsChild, Campo);
    e->SetReadOnly(true);
    return e;
  };
  cDATAABERTURA = leitura("cDATAABERTURA", QStringLiteral("Data/Hora Abertura:"), "DATAABERTURA");
  cUSUARIOABERTURA = leitura("cUSUARIOABERTURA", QStringLiteral("Usuário Abertura"), "USUARIOABERTURA");
  cDATAFECHAMENTO = leitura("cDATAFECHAMENTO", QStringLiteral("Data/Hora Fechamento:"), "DATAFECHAMENTO");
  cUSUARIOFECHAMENTO = leitura("cUSUARIOFECHAMENTO", QStringLiteral("Usuário Fechamento:"), "USUARIOFECHAMENTO");
  cIDMOVENTRADA = leitura("cIDMOVENTRADA", QStringLiteral("ID Mov Entrada"), "IDMOVENTRADA");
  cIDMOVSAIDA = leitura("cIDMOVSAIDA", QStringLiteral("ID Mov Baixa"), "IDMOVSAIDA");
  // Both combos get their contents later: branches in FormShow, locations in CarregaLocais, their
  // data fields in FormCreate. The activated signal fires only on a user's pick, so setting the
  // index in code does not start a reload.
  cCODFILIAL = new TRochaComboLista(tsInventario);
  cCODFILIAL->setObjectName(QStringLiteral("cCODFILIAL"));
  f->addRow(QStringLiteral("Filial:"), cCODFILIAL);
  cCODLOC = new TRochaComboLista(tsInventario);
  cCODLOC->setObjectName(QStringLiteral("cCODLOC"));
  f->addRow(QStringLiteral("Local de Estoque:"), cCODLOC);
  // the locations follow the branch chosen
  connect(cCODFILIAL, qOverload<int>(&QComboBox::activated), this, Guarded([this](int) { CarregaLocais(); }));

  tsEstoqueSistema = new QWidget(PageCtrl);
  tsEstoqueSistema->setObjectName(QStringLiteral("tsEstoqueSistema"));
  PageCtrl->addTab(tsEstoqueSistema, QStringLiteral("Estoque Sistema"));
  InvAba(tsEstoqueSistema, edtPesquisaEstoque, "edtPesquisaEstoque", btnPesquisaEstoque, "btnPesquisaEstoque",
         btnAtualizaEstoque, "btnAtualizaEstoque", QStringLiteral("Atualizar Chapas Em Estoque"), lblEstoque,
         "lblEstoque", GridEstoque, "GridEstoque");
  // Field name first, then title; the titles are read as UTF-8 because of accents such as those in
  // Localização, which a Latin-1 reading would garble.
  const char* estoque[][2] = {{"RGLOTE", "Chapa"},         {"DESCRICAOLOTE", "Material"},
                              {"QUANTIDADELIQUIDA", "M2"}, {"CODLOCALIZACAO", "Localização"},
                              {"CODCAVALETE", "Cavalete"}, {"IDLOTE", "ID Lote"}};
  for (const auto& c : estoque)
    GridEstoque->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));

  tsEstoqueFisico = new QWidget(PageCtrl);
  tsEstoqueFisico->setObjectName(QStringLiteral("tsEstoqueFisico"));
  PageCtrl->addTab(tsEstoqueFisico, QStringLiteral("Estoque Físico"));
  InvAba(tsEstoqueFisico, edtPesquisaLidas, "edtPesquisaLidas", btnPesquisaLidas, "btnPesquisaLidas", btnAtualizaLidas,
         "btnAtualizaLidas", QStringLiteral("Atualizar Chapas Lidas Para Este Inventário"), lblLidas, "lblLidas",
         GridLidas, "GridLidas");
  const char* lidas[][2] = {{"CODIGOLIDO", "Chapa"},     {"DATAHORALEITURA", "Data/Hora Leitura"},
                            {"CODUSUARIO", "Usuário"},   {"CODLOCALIZACAO", "Localização"},
                            {"CODCAVALETE", "Cavalete"}, {"IDLOTE", "ID Lote"}};
  for (const auto& c : lidas)
    GridLidas->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));

  // The button sits on pnlButtons and not on a page, so AtualizaPaginas does not disable it for a
  // closed inventory; btnEncerramentoClick makes that check itself.
  btnEncerramento = new QPushButton(QStringLiteral("Encerramento"), pnlButtons);
  btnEncerramento->setObjectName(QStringLiteral("btnEncerramento"));
  btnEncerramento->setToolTip(
      QStringLiteral("Encerra o inventário baixando as chapas que não foram lidas pelo coletor."));
  pnlButtons->layout()->addWidget(btnEncerramento);

  connect(btnEncerramento, &QPushButton::clicked, this, Guarded([this] { btnEncerramentoClick(); }));
  connect(btnPesquisaEstoque, &QPushButton::clicked, this, Guarded([this] { btnPesquisaEstoqueClick(); }));
  connect(btnPesquisaLidas, &QPushButton::clicked, this, Guarded([this] { btnPesquisaLidasClick(); }));
  connect(btnAtualizaEstoque, &QToolButton::clicked, this, Guarded([this] { btnAtualizaEstoqueClick(); }));
  connect(btnAtualizaLidas, &QToolButton::clicked, this, Guarded([this] { btnAtualizaLidasClick(); }));
  resize(720, 480);
}

// The global is cleared only when it points at this very form, so destroying another instance
// leaves it as it was.
TfdInventario::~TfdInventario()
{
  if (fdInventario == this)
    fdInventario = nullptr;
}

// All sources get their datasets before the base FormCreate runs, so the base class already finds
// the main source connected.
void TfdInventario::FormCreate()
{
  // the form made at start holds the shared data module
  TdmInventarioChapas* dm = GaranteInventarioChapas(this);
  dsChild->SetDataSet(dm->qInventario);
  SetMainDataSource(dsChild);
  dsEstoque = new TQXSDataSource(this);
  dsEstoque->SetDataSet(dm->qEstoque);
  GridEstoque->SetDataSource(dsEstoque);
  dsLidas = new TQXSDataSource(this);
  dsLidas->SetDataSet(dm->qLidas);
  GridLidas->SetDataSource(dsLidas);
  cCODFILIAL->SetDataSource(dsChild, QStringLiteral("CODFILIAL"));
  cCODLOC->SetDataSource(dsChild, QStringLiteral("CODLOC"));
  TfQXSEdit::FormCreate();
}

void TfdInventario::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  dsChild->SetDataSet(nullptr);
}

void TfdInventario::FormShow()
{
  TfQXSEdit::FormShow();
  QList<QPair<QVariant, QString>> filiais;
  ForEachSQLRecord(QStringLiteral("SELECT CODFILIAL, NOMEFANTASIA FROM GFILIAL WHERE CODCOLIGADA = :1 ORDER BY "
                                  "CODFILIAL"),
                   {CurrentCodColigada()}, [&](TDataSet* D) {
                     filiais.append({D->Fields(0)->Value(), D->Fields(1)->AsString()});
                   });
  cCODFILIAL->Carrega(filiais);
  FFilialLocais = QVariant();
  CarregaLocais();
  AtualizaPaginas();
}

// Fills the location combo for the branch of the current record and remembers that branch in
// FFilialLocais. Moving between two inventories of branch 1 returns early; going on to one of
// branch 2 runs the query again. With no branch, the combo is given an empty list.
void TfdInventario::CarregaLocais()
{
  TDataSet* d = GetDataSet();
  const QVariant filial = d && d->Active() ? d->FieldByName(QStringLiteral("CODFILIAL"))->Value() : QVariant();
  if (FFilialLocais.isValid() && FFilialLocais == filial)
    return;
  // An absent branch is remembered as a null string, which is still a valid variant, and so stays
  // distinct from the invalid value FormShow sets to force a fresh load.
  FFilialLocais = filial.isValid() ? filial : QVariant(QString());
  QList<QPair<QVariant, QString>> locais;
  if (!filial.isNull() && filial.isValid())
    ForEachSQLRecord(QStringLiteral("SELECT CODLOC, NOME FROM TLOC WHERE CODCOLIGADA = :1 AND CODFILIAL = :2 ORDER BY "
                                    "CODLOC"),
                     {CurrentCodColigada(), filial}, [&](TDataSet* D) {
                       locais.append({D->Fields(0)->Value(), D->Fields(1)->AsString()});
                     });
  cCODLOC->Carrega(locais);
}

// Disabling PageCtrl also disables the controls on its pages, so the user can neither edit a
// record with DATAFECHAMENTO filled nor change its tabs. The code field is enabled only in
// dsInsert, which keeps the key of a stored inventory fixed; without an open dataset the pages
// stay enabled but the code does not.
void TfdInventario::AtualizaPaginas()
{
  TDataSet* d = GetDataSet();
  const bool aberto = !d || !d->Active() || d->FieldByName(QStringLiteral("DATAFECHAMENTO"))->IsNull();
  PageCtrl->setEnabled(aberto);
  cCODINVENTARIO->setEnabled(d && d->State() == dsInsert);
}

void TfdInventario::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  if (cCODINVENTARIO)
    AtualizaPaginas();
}

void TfdInventario::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  if (!cCODLOC || !isVisible())
    return;
  // A null Field means the record as a whole changed, by a move or a reopening. Edits to single
  // fields do not reload the locations here, since the branch combo does that through its own
  // signal.
  if (!Field) {
    CarregaLocais();
    AtualizaPaginas();
  }
}

void TfdInventario::btnPesquisaEstoqueClick()
{
  InvPesquisa(dmInventarioChapas->qEstoque, "RGLOTE", edtPesquisaEstoque->text());
}

void TfdInventario::btnPesquisaLidasClick()
{
  InvPesquisa(dmInventarioChapas->qLidas, "CODIGOLIDO", edtPesquisaLidas->text());
}

void TfdInventario::btnAtualizaEstoqueClick()
{
  TdmInventarioChapas* dm = GaranteInventarioChapas(this);
  dm->AtualizaEstoque();
  lblEstoque->setText(QStringLiteral("Chapas em Estoque: ") + QString::number(dm->qEstoque->RecordCount()));
}

void TfdInventario::btnAtualizaLidasClick()
{
  TdmInventarioChapas* dm = GaranteInventarioChapas(this);
  dm->AtualizaLidas();
  lblLidas->setText(QStringLiteral("Chapas Lidas: ") + QString::number(dm->qLidas->RecordCount()));
}

// Runs in a fixed order: post, check, two confirmations, computing, writing, reloading. Any answer
// but OK, or Execute returning false, leaves before Grava is called.
void TfdInventario::btnEncerramentoClick()
{
  TDataSet* d = GetDataSet();
  if (!d || !d->Active() || d->IsEmpty())
    return;
  // A pending edit is posted first, so the closing date and the code read below are those of the
  // posted record.
  if (d->State() == dsEdit || d->State() == dsInsert)
    d->Post();
  if (!d->FieldByName(QStringLiteral("DATAFECHAMENTO"))->IsNull())
    throw Exception(QStringLiteral("O Inventário Selecionado já Está Encerrado !"));
  if (Application->MessageBox(
          QStringLiteral("Para o ajuste do estoque, o sistema usará a tabela TLOTEPRDLOC como base para comparação com "
                         "a contagem física.\n\nPor isso, para o correto funcionamento deste recurso, a tabela citada "
                         "tem de estar atualizada.\n\nCaso tenha dúvidas quanto à confiabilidade dos dados que estão "
                         "nesta tabela, faça uma re-geração de saldos e custos antes de encerrar o inventário.\n\n"
                         "Deseja prosseguir com o encerramento do inventário ? "),
          QStringLiteral("Aviso Importante"), MB_OKCANCEL | MB_ICONSTOP) != IDOK)
    return;
  if (Application->MessageBox(QStringLiteral("Confirma Encerrar este Inventário de Chapas ?"),
                              QStringLiteral("Confirmação"), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return;
  // The code is copied now because the dataset is closed and reopened at the end, and the copy is
  // what finds the row again.
  const QString codigo = d->FieldByName(QStringLiteral("CODINVENTARIO"))->AsString();
  TEncerramentoInventario e(CurrentCodColigada(), codigo, QXSApplication()->GetCodUsuario());
  e.LeTipos();
  TQXSProgress progresso;
  progresso.CanCancel = true;
  progresso.SetCaption(QStringLiteral("Encerrando Inventário de Chapas (ENTRADAS)"));
  // Entries are computed before write-offs, both inside the progress window, and the same object e
  // then goes on to Grava. The lambda captures e and progresso by reference, so both must outlive
  // Execute.
  progresso.OnExecute = [&](QObject*) {
    e.ApuraEntradas(&progresso);
    progresso.SetCaption(QStringLiteral("Encerrando Inventário de Chapas (BAIXAS)"));
    e.ApuraSaidas(&progresso);
  };
  if (!progresso.Execute())
    return;
  // the movements and the closing mark are written together, after the window is gone
  try {
    e.Grava();
  } catch (...) {
    // The logs are stored on the failing path too, before the exception goes on to the caller; the
    // dataset is then not reopened.
    e.GravaLogs();
    throw;
  }
  e.GravaLogs();
  // Grava is called on e and not on this dataset, so reopening is what brings the closing date to
  // the screen. Locate returns to the same inventory, and AtualizaPaginas then locks the pages.
  d->Close();
  d->Open();
  d->Locate(QStringLiteral("CODINVENTARIO"), codigo);
  AtualizaPaginas();
}
