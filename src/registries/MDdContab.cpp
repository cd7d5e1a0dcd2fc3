/*
 * Edits one accounting link and splits it among management accounts, working on two datasets owned
 * by the caller. Prepara has to run before the dialog is shown: it stores the datasets and the
 * mode, binds the searches and replaces some dataset events, which DevolveEventos restores on
 * closing, on destruction or at the next Prepara. A change of link row filters the apportionment
 * rows to that link, after which AtualizaTotal recomputes the sum and the buttons. In percentage
 * mode the rows have to add up to 100, otherwise to the link's VALOR.
 */
#include "MDdContab.h"
#include "QXSDBControlHint.h"
#include "QXSCodeEdit.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "MDContabParam.h"
#include "MDParametros.h"
#include "Calculadora.h"
#include "MDuUtil.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDictionary.h"
#include "QXSGeneralForms.h"
#include "QXSMidas.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QLocale>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <cmath>
#include <tuple>

namespace {

// RotuloCriado hands the label back for the fields whose caption or visibility Prepara changes
// with the mode; the other callers leave it null.
TQXSDBEdit* ContabEdit(QWidget* Pai, QFormLayout* F, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                       const char* Campo, QLabel** RotuloCriado = nullptr)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  auto* l = new QLabel(Rotulo, Pai);
  l->setBuddy(e);
  F->addRow(l, e);
  if (RotuloCriado)
    *RotuloCriado = l;
  return e;
}

// A search over Tabela listing Lista; keys and fields are given when the dialog is prepared.
template <class TChave = TQXSLookupSearchKey>
TChave* ContabPesquisa(QWidget* Pai, const char* Nome, const char* Tabela, const char* Lista)
{
  auto* k = new TChave(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  // The search stays in the loading state while its keys, filter and database name are still
  // unknown; LigaPesquisas ends it by calling Loaded once they are set.
  k->ComponentState |= csLoading;
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetListField(QString::fromLatin1(Lista));
  k->setMinimumWidth(120);
  return k;
}

TQXSDBLookupComboBox* ContabLista(QWidget* Pai, const char* Nome)
{
  auto* l = new TQXSDBLookupComboBox(Pai);
  l->setObjectName(QString::fromLatin1(Nome));
  l->setMinimumWidth(220);
  return l;
}

QLabel* ContabRotulo(QWidget* Pai, const QString& Texto, QWidget* Controle)
{
  auto* l = new QLabel(Texto, Pai);
  l->setBuddy(Controle);
  return l;
}

// A missing column, a null and a text of blanks all count as empty, so callers may pass the result
// of FindField unchecked.
bool ContabVazio(TField* F) { return !F || F->IsNull() || F->AsString().trimmed().isEmpty(); }

}  // namespace

// Both controls become children of the new widget, so they move and hide together. A Minima of 0
// or less leaves the code's minimum width alone, while Maxima is applied in every case; the second
// control takes the remaining width.
QWidget* ContabPar(QWidget* Pai, QWidget* Codigo, QWidget* Outra, int Minima, int Maxima)
{
  auto* w = new QWidget(Pai);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  Codigo->setParent(w);
  Outra->setParent(w);
  if (Minima > 0)
    Codigo->setMinimumWidth(Minima);
  Codigo->setMaximumWidth(Maxima);
  h->addWidget(Codigo);
  h->addWidget(Outra, 1);
  return w;
}

TfdContDlg::TfdContDlg(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdContDlg"));
  SetCaption(QStringLiteral("Contabilidade"));
  HelpContext = 5316;
  // the registry opened both datasets and keeps them: the dialog never closes them
  ShareMainDataSet = false;
  dsContas = dsChild;
  dsRateio = new TQXSDataSource(this);
  dsRateio->setObjectName(QStringLiteral("dsRateio"));

  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(tsIdentificacao);
  cCODCONTA = ContabPesquisa<TQXSLookupMaskSearchKey>(tsIdentificacao, "cCODCONTA", "CCONTA", "CODCONTA;DESCRICAO");
  // Runs at each change of the text, so the mask can follow the first character while the code is
  // being typed.
  cCODCONTA->OnChange = [this](QObject*) { AjustaMascaraConta(cCODCONTA->Text().trimmed()); };
  pqContaDescricao = ContabPesquisa(tsIdentificacao, "pqContaDescricao", "CCONTA", "DESCRICAO");
  f->addRow(ContabRotulo(tsIdentificacao, QStringLiteral("Conta Contábil:"), cCODCONTA),
            ContabPar(tsIdentificacao, cCODCONTA, pqContaDescricao));
  pqContaReduzido = ContabPesquisa(tsIdentificacao, "pqContaReduzido", "CCONTA", "REDUZIDO;DESCRICAO");
  f->addRow(ContabRotulo(tsIdentificacao, QStringLiteral("Código Reduzido:"), pqContaReduzido), pqContaReduzido);
  Lk = new TdmLkContabil(this);
  cCODFILIAL = ContabLista(tsIdentificacao, "cCODFILIAL");
  f->addRow(ContabRotulo(tsIdentificacao, QStringLiteral("Filial:"), cCODFILIAL), cCODFILIAL);
  cCODDEPARTAMENTO = ContabLista(tsIdentificacao, "cCODDEPARTAMENTO");
  f->addRow(ContabRotulo(tsIdentificacao, QStringLiteral("Departamento:"), cCODDEPARTAMENTO), cCODDEPARTAMENTO);
  cCODCCUSTO = ContabPesquisa<TQXSLookupMaskSearchKey>(tsIdentificacao, "cCODCCUSTO", "GCCUSTO", "CODCCUSTO;NOME");
  pqCCustoReduzido = ContabPesquisa(tsIdentificacao, "pqCCustoReduzido", "GCCUSTO", "CODREDUZIDO;NOME");
  f->addRow(ContabRotulo(tsIdentificacao, QStringLiteral("Centro de Custo:"), cCODCCUSTO),
            ContabPar(tsIdentificacao, cCODCCUSTO, pqCCustoReduzido));
  cCODHISTP = new TQXSDBLookupComboMask(tsIdentificacao);
  cCODHISTP->setObjectName(QStringLiteral("cCODHISTP"));
  cCODHISTP->Selected = {QStringLiteral("CODHISTP\t8\tCódigo"), QStringLiteral("DESCRICAO\t30\tDescrição")};
  cCODHISTP->setMinimumWidth(220);
  // The inner edit is watched because it is the one that loses the focus; eventFilter then checks
  // the typed history.
  cCODHISTP->Edit()->installEventFilter(this);
  f->addRow(ContabRotulo(tsIdentificacao, QStringLiteral("Histórico Padrão:"), cCODHISTP), cCODHISTP);
  cCOMPLHISTORICO = ContabEdit(tsIdentificacao, f, "cCOMPLHISTORICO", QStringLiteral("Complemento do Histórico:"),
                               dsChild, "COMPLHISTORICO");
  cValor = ContabEdit(tsIdentificacao, f, "cValor", QStringLiteral("&Valor:"), dsChild, "VALOR", &lValor);
  cCLASSCONTA = ContabEdit(tsIdentificacao, f, "cCLASSCONTA", QStringLiteral("Classificação da Conta:"), dsChild,
                           "CLASSCONTA", &lClassConta);

  tsRateio = new QWidget;
  tsRateio->setObjectName(QStringLiteral("tsRateio"));
  PageCtrl->addTab(tsRateio, QStringLiteral("Rateio"));
  auto* v = new QVBoxLayout(tsRateio);
  gbRateadas = new QGroupBox(QStringLiteral("Contas &Gerenciais Rateadas"), tsRateio);
  auto* vr = new QVBoxLayout(gbRateadas);
  GridRateio = new TQXSDBGrid(gbRateadas);
  GridRateio->setObjectName(QStringLiteral("GridRateio"));
  // the dialog's own columns, made before any dataset gives the grid its default ones; the
  // value column follows the mode
  GridRateio->AddColumn(QStringLiteral("CODCONTAGER"), QStringLiteral("Conta Gerencial"));
  GridRateio->AddColumn(QStringLiteral("REDUZIDO"), QStringLiteral("Reduzido"));
  GridRateio->AddColumn(QStringLiteral("PERCENTUAL"), QStringLiteral("Percentual"));
  GridRateio->SetDataSource(dsRateio);
  vr->addWidget(GridRateio);
  auto* linha = new QHBoxLayout;
  linha->addWidget(new QLabel(QStringLiteral("Total Rateado:"), gbRateadas));
  eTotalRateado = new QLineEdit(gbRateadas);
  eTotalRateado->setObjectName(QStringLiteral("eTotalRateado"));
  eTotalRateado->setReadOnly(true);
  linha->addWidget(eTotalRateado);
  btnExcluirRateio = new QPushButton(QStringLiteral("E&xcluir"), gbRateadas);
  btnExcluirRateio->setObjectName(QStringLiteral("btnExcluirRateio"));
  btnExcluirTodos = new QPushButton(QStringLiteral("Exc&luir Todos"), gbRateadas);
  btnExcluirTodos->setObjectName(QStringLiteral("btnExcluirTodos"));
  linha->addWidget(btnExcluirRateio);
  linha->addWidget(btnExcluirTodos);
  vr->addLayout(linha);
  v->addWidget(gbRateadas, 1);
  gbCadastradas = new QGroupBox(QStringLiteral("Contas Gerenciais Cadastradas"), tsRateio);
  auto* lc = new QFormLayout(gbCadastradas);
  CriaContaGerencial();
  cCODCONTAGER = ContabPesquisa<TQXSLookupMaskSearchKey>(gbCadastradas, "cCODCONTAGER", "CGERENCIA",
                                                         "CODCONTA;DESCRICAO;REDUZIDO");
  cCODCONTAGER->OnChange = [this](QObject*) { AjustaMascaraGerencial(cCODCONTAGER->Text().trimmed()); };
  pqContaGerReduzido = ContabPesquisa(gbCadastradas, "pqContaGerReduzido", "CGERENCIA", "REDUZIDO;CODCONTA;DESCRICAO");
  lc->addRow(ContabRotulo(gbCadastradas, QStringLiteral("Conta Gerencial:"), cCODCONTAGER),
             ContabPar(gbCadastradas, cCODCONTAGER, pqContaGerReduzido));
  auto* linhaValor = new QWidget(gbCadastradas);
  auto* hv = new QHBoxLayout(linhaValor);
  hv->setContentsMargins(0, 0, 0, 0);
  eValorRateio = new QLineEdit(linhaValor);
  eValorRateio->setObjectName(QStringLiteral("eValorRateio"));
  hv->addWidget(eValorRateio);
  btnIncluirRateio = new QPushButton(QStringLiteral("&Incluir"), linhaValor);
  btnIncluirRateio->setObjectName(QStringLiteral("btnIncluirRateio"));
  hv->addWidget(btnIncluirRateio);
  hv->addStretch();
  lValorRateio = ContabRotulo(gbCadastradas, QStringLiteral("&Valor ou Percentual:"), eValorRateio);
  lc->addRow(lValorRateio, linhaValor);
  v->addWidget(gbCadastradas);

  connect(btnIncluirRateio, &QPushButton::clicked, this, Guarded([this] { btnIncluirRateioClick(); }));
  connect(btnExcluirRateio, &QPushButton::clicked, this, Guarded([this] { btnExcluirRateioClick(); }));
  connect(btnExcluirTodos, &QPushButton::clicked, this, Guarded([this] { btnExcluirTodosClick(); }));
  // leaving the management account proposes what is missing to 100 %
  cCODCONTAGER->OnEditExit = [this](QObject*) { RunGuarded([this] { PropoeRestante(); }); };
  pqContaGerReduzido->OnEditExit = cCODCONTAGER->OnEditExit;
  connect(PageCtrl, &QTabWidget::currentChanged, this, [this](int i) { RunGuarded([this, i] { PaginaMudou(i); }); });
  btnCalculadora = new QToolButton(this);
  btnCalculadora->setObjectName(QStringLiteral("btnCalculadora"));
  btnCalculadora->setText(QStringLiteral("Calculadora"));
  btnCalculadora->setToolTip(QStringLiteral("Calculadora"));
  // Without focus of its own the button leaves it in the edit box when clicked, and
  // btnCalculadoraClick relies on that to find the starting value.
  btnCalculadora->setFocusPolicy(Qt::NoFocus);
  btnCalculadora->hide();
  f->addRow(QString(), btnCalculadora);
  connect(btnCalculadora, &QToolButton::clicked, this, Guarded([this] { btnCalculadoraClick(); }));
  GridRateio->OnMouseOverCell = [this](QObject*, TField* Campo) {
    const QString dica = DicaRateio(Campo);
    GridRateio->setToolTip(dica);
    if (dica.isEmpty())
      QToolTip::hideText();
  };
  // the dialog's hints wait 5 s before showing
  DefinePausaDicas(this, 5000);
  resize(620, 440);
}

TfdContDlg::~TfdContDlg()
{
  BeforeDestruction();
  // The datasets outlive the dialog. Handlers left in them would capture a destroyed object and
  // run at the caller's next post.
  DevolveEventos();
  // The dialog's own row normally waits in insert state, so it is cancelled before its dataset is
  // destroyed.
  if (ContaGer->State() == dsInsert)
    ContaGer->Cancel();
}

void TfdContDlg::FormCreate()
{
  TfQXSEdit::FormCreate();
  // the changes stay pending in the registry's datasets: the registry writes them
  CommitOnPost = false;
  QString macros;
  MostraMacrosHistorico(macros);
  // one macro a line
  cCOMPLHISTORICO->setToolTip(macros.replace(u'\r', u'\n'));
  ControlUpdates = false;
}

void TfdContDlg::Prepara(TDataSet* Contas, TDataSet* Rateio, bool Editavel, bool Percentual, const QString& CampoId,
                         bool FilialObrigatoria, const QString& CampoTipo, int Coligada)
{
  // Comes before the new datasets are stored: afterwards the old ones could no longer be reached
  // and would keep this dialog's handlers.
  DevolveEventos();
  FContas = Contas;
  FRateio = Rateio;
  FEditavel = Editavel;
  FPercentual = Percentual;
  FCampoId = CampoId;
  FFilialObrigatoria = FilialObrigatoria;
  FCampoTipo = CampoTipo;
  // Company 0 as an argument means the current company, so a caller cannot select company 0 itself
  // through this parameter.
  FColigada = Coligada == 0 ? CurrentCodColigada() : Coligada;
  // The mode is turned into a column name once; the grid, the total and the saving of rows then go
  // through FCampoValor.
  FCampoValor = Percentual ? QStringLiteral("PERCENTUAL") : QStringLiteral("VALOR");
  // The columns are reached by position: 1 is REDUZIDO and 2 the value, in the order in which the
  // constructor adds them. A column inserted there before these shifts both.
  TColumn* reduzido = GridRateio->Columns(1);
  reduzido->SetVisible(Rateio && Rateio->FindField(QStringLiteral("REDUZIDO")));
  TColumn* valor = GridRateio->Columns(2);
  valor->FieldName = FCampoValor;
  valor->Title.Caption = Percentual ? QStringLiteral("Percentual") : QStringLiteral("Valor");
  DaRotulosAsContas(Contas);
  dsChild->SetDataSet(Contas);
  SetMainDataSource(dsChild);
  dsRateio->SetDataSet(Rateio);
  dsChild->AutoEdit = Editavel;
  dsRateio->AutoEdit = Editavel;
  for (QPushButton* b : {btnNovo, btnExcluir, btnSalvar, btnDesfazer})
    if (b)
      b->setEnabled(Editavel);
  CanInsert = Editavel;
  CanDelete = Editavel;
  CanEdit = Editavel;
  cValor->SetDataField(FCampoValor);
  lValor->setText(Percentual ? QStringLiteral("&Percentual:") : QStringLiteral("&Valor:"));
  lValorRateio->setText(Percentual ? QStringLiteral("&Percentual:") : QStringLiteral("&Valor ou Percentual:"));
  // The account class is offered only in percentage mode and only when the links have the column;
  // otherwise the box is hidden and also unbound, so it does not refer to a missing field.
  const bool classifica = Percentual && Contas && Contas->FindField(QStringLiteral("CLASSCONTA"));
  lClassConta->setVisible(classifica);
  cCLASSCONTA->setVisible(classifica);
  cCLASSCONTA->SetDataField(classifica ? QStringLiteral("CLASSCONTA") : QString());
  GridRateio->ApplyColumnLayout();
  LigaPesquisas();
  InstalaEventos();
  // The filter comes before the total, because TotalRateado adds up just the rows that the filter
  // lets through.
  FiltraRateio();
  AtualizaTotal();
}

void TfdContDlg::LigaPesquisas()
{
  // an account is kept with its company when the links have the column for it
  const bool comColigada = FContas && FContas->FindField(QStringLiteral("CODCOLCONTA"));
  // The two lists are matched by position: the link's CODCOLCONTA goes with the account's
  // CODCOLIGADA, and CODCONTA with CODCONTA. Without the company column both shrink to the code
  // alone, so they have to change together.
  const QString campos = comColigada ? QStringLiteral("CODCOLCONTA;CODCONTA") : QStringLiteral("CODCONTA");
  const QString chave = comColigada ? QStringLiteral("CODCOLIGADA;CODCONTA") : QStringLiteral("CODCONTA");
  // the searches of links kept in memory read the session's database
  TDatabase* banco = nullptr;
  ResolveDatabase(banco);
  for (TQXSLookupSearchKey* k : {static_cast<TQXSLookupSearchKey*>(cCODCONTA), pqContaDescricao, pqContaReduzido,
                                 static_cast<TQXSLookupSearchKey*>(cCODCCUSTO), pqCCustoReduzido,
                                 static_cast<TQXSLookupSearchKey*>(cCODCONTAGER), pqContaGerReduzido})
    k->AlternateDBName = banco->DatabaseName;
  // the management account to add is chosen into the dialog's own row
  for (TQXSLookupSearchKey* k : {static_cast<TQXSLookupSearchKey*>(cCODCONTAGER), pqContaGerReduzido}) {
    k->SetDataSource(nullptr);
    k->SetKeyField(QStringLiteral("CODCOLIGADA;CODCONTA"));
    k->SetDataSource(dsContaGer);
    k->SetDataField(QStringLiteral("CODCOLIGADA;CODCONTA"));
  }
  // a box whose column the links lack stays unbound and off
  const bool temConta = FContas && FContas->FindField(QStringLiteral("CODCONTA"));
  for (TQXSLookupSearchKey* k : {static_cast<TQXSLookupSearchKey*>(cCODCONTA), pqContaDescricao, pqContaReduzido}) {
    // The box is detached while its key changes, since a second Prepara may bring links whose key
    // has one field where the earlier ones had two.
    k->SetDataSource(nullptr);
    k->SetKeyField(chave);
    k->SetDataSource(temConta ? dsChild : nullptr);
    k->SetDataField(temConta ? campos : QString());
    k->setEnabled(temConta);
  }
  const bool temCentro = FContas && FContas->FindField(QStringLiteral("CODCCUSTO"));
  for (TQXSLookupSearchKey* k : {static_cast<TQXSLookupSearchKey*>(cCODCCUSTO), pqCCustoReduzido}) {
    k->SetDataSource(nullptr);
    k->SetKeyField(QStringLiteral("CODCCUSTO"));
    k->SetDataSource(temCentro ? dsChild : nullptr);
    k->SetDataField(temCentro ? QStringLiteral("CODCCUSTO") : QString());
    k->setEnabled(temCentro);
  }
  // the filters read the module's parameters, which bring the company's masks
  FiltraPesquisas();
  // With no code typed yet the boxes start with the default mask; AjustaMascaraConta and
  // AjustaMascaraGerencial replace it once there is a code.
  cCODCONTA->SetEditMask(MascaraContaContabil(QString()));
  cCODCONTAGER->SetEditMask(MascaraContaGerencial(QString()));
  cCODCCUSTO->SetEditMask(ColigadaAtual.MascaraCC);
  // One search is tested for all seven: they are created in the loading state together and leave
  // it together, so a second Prepara skips this step.
  if (cCODCONTA->ComponentState.testFlag(csLoading))
    for (TQXSLookupSearchKey* k : {static_cast<TQXSLookupSearchKey*>(cCODCONTA), pqContaDescricao, pqContaReduzido,
                                   static_cast<TQXSLookupSearchKey*>(cCODCCUSTO), pqCCustoReduzido,
                                   static_cast<TQXSLookupSearchKey*>(cCODCONTAGER), pqContaGerReduzido})
      k->Loaded();
  // the company's branches, the departments of the link's branch and the histories
  Lk->Abre();
  const std::tuple<TQXSDBLookupComboBox*, TDataSet*, const char*, const char*> listas[] = {
      {cCODFILIAL, Lk->LookFilial, "CODFILIAL", "CODFILIAL;NOME"},
      {cCODDEPARTAMENTO, Lk->LookDepto, "CODDEPARTAMENTO", "CODDEPARTAMENTO;NOME"},
      {cCODHISTP, Lk->LookHistP, "CODHISTP", "CODHISTP;DESCRICAO"}};
  for (const auto& [controle, lista, chaveLista, campos] : listas) {
    controle->SetDataField(QString());
    controle->SetDataSource(nullptr);
    // A list is offered only when its lookup is open and the links have its column. Otherwise the
    // box stays unbound, as the two lines above left it, and disabled.
    controle->setEnabled(lista->Active() && FContas && FContas->FindField(QString::fromLatin1(chaveLista)));
    if (!controle->isEnabled())
      continue;
    controle->SetListDataSet(lista);
    controle->SetKeyField(QString::fromLatin1(chaveLista));
    controle->SetListField(QString::fromLatin1(campos));
    controle->SetDataSource(dsChild);
    controle->SetDataField(QString::fromLatin1(chaveLista));
  }
  PosicionaFilial();
}

void TfdContDlg::FiltraPesquisas()
{
  // For company 3 a shared chart of accounts gives "CODCOLIGADA IN (0,3) AND ANALITICA = 1", and a
  // separate one "CODCOLIGADA = 3 AND ANALITICA = 1". The same text filters the management-account
  // searches, so it may name only columns that both tables have.
  const QString contas =
      ParametrosContabeis().PlanoContasCompartilhado
          ? QStringLiteral("CODCOLIGADA IN (0,") + QString::number(FColigada) + QStringLiteral(")") +
                QStringLiteral(" AND ANALITICA = 1")
          : QStringLiteral("CODCOLIGADA = ") + QString::number(FColigada) + QStringLiteral(" AND ANALITICA = 1");
  // FormShow calls this again after Prepara, so a filter is set only when its text differs.
  for (TQXSLookupSearchKey* k : {static_cast<TQXSLookupSearchKey*>(cCODCONTA), pqContaDescricao, pqContaReduzido,
                                 static_cast<TQXSLookupSearchKey*>(cCODCONTAGER), pqContaGerReduzido})
    if (k->Filter() != contas)
      k->SetFilter(contas);
  const QString centros = FiltroCentroCusto(FColigada, LeParametroContabil());
  for (TQXSLookupSearchKey* k : {static_cast<TQXSLookupSearchKey*>(cCODCCUSTO), pqCCustoReduzido})
    if (k->Filter() != centros)
      k->SetFilter(centros);
}

// An emptied box keeps its last mask. Besides typing, DoDataChange calls this when the account was
// chosen through the description or the reduced code.
void TfdContDlg::AjustaMascaraConta(const QString& Codigo)
{
  if (!Codigo.isEmpty())
    TrocaMascaraPesquisa(cCODCONTA, MascaraContaContabil(Codigo), FMascarando);
}

void TfdContDlg::AjustaMascaraGerencial(const QString& Codigo)
{
  if (!Codigo.isEmpty())
    TrocaMascaraPesquisa(cCODCONTAGER, MascaraContaGerencial(Codigo), FMascarandoGerencial);
}

// Builds an in-memory dataset with one row for the two management-account searches to bind to.
// Both boxes write the same company and code there, so choosing in one shows in the other, and no
// table is touched until the row is included.
void TfdContDlg::CriaContaGerencial()
{
  ContaGer = new TQXSClientDataSet(this);
  ContaGer->setObjectName(QStringLiteral("ContaGer"));
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // the structure of the management accounts' key
  if (db && ExisteTabela(db, QStringLiteral("CGERENCIA"))) {
    // The condition is false for every row: the query brings only the types and sizes of the
    // columns. Without the table, a small integer and a text of 40 characters take their place.
    auto q = OpenSQLQueryDB(db, QStringLiteral("SELECT CODCOLIGADA, CODCONTA FROM CGERENCIA WHERE 0=1"), {});
    for (int i = 0; i < q->FieldCount(); ++i)
      ContaGer->FieldDefs()->Add(q->Fields(i)->FieldName.toUpper(), q->Fields(i)->DataType, q->Fields(i)->Size);
  } else {
    ContaGer->FieldDefs()->Add(QStringLiteral("CODCOLIGADA"), ftSmallint);
    ContaGer->FieldDefs()->Add(QStringLiteral("CODCONTA"), ftString, 40);
  }
  ContaGer->CreateDataSet();
  // The row is left in insert state and is not posted: it only holds the current choice.
  ContaGer->Append();
  dsContaGer = new TQXSDataSource(this);
  dsContaGer->setObjectName(QStringLiteral("dsContaGer"));
  dsContaGer->SetDataSet(ContaGer);
}

// Throwing the pending row away and appending another empties both search boxes at once, ready for
// the next account.
void TfdContDlg::LimpaContaGerencial()
{
  if (ContaGer->State() != dsBrowse)
    ContaGer->Cancel();
  ContaGer->Append();
}

void TfdContDlg::PropoeRestante()
{
  // The text of the edit boxes is read, so an account counts as chosen when either of the two
  // searches shows something.
  const bool escolhida =
      !cCODCONTAGER->Edit()->text().trimmed().isEmpty() || !pqContaGerReduzido->Edit()->text().trimmed().isEmpty();
  // Only an empty value box is filled. With rows adding up to 62.5 it proposes "37,50"; with 100
  // already reached it proposes "0,00", which btnIncluirRateioClick refuses.
  if (FPercentual && escolhida && eValorRateio->text().trimmed().isEmpty())
    eValorRateio->setText(QLocale(QLocale::Portuguese, QLocale::Brazil)
                              .toString(std::round((100.0 - TotalRateado()) * 100.0) / 100.0, 'f', 2));
}

void TfdContDlg::PosicionaFilial()
{
  // the department list follows the link's branch
  TDataSet* filiais = Lk->LookFilial;
  TField* f = FContas && FContas->Active() ? FContas->FindField(QStringLiteral("CODFILIAL")) : nullptr;
  // A link without a branch leaves the branch list, and with it the departments, where it was.
  if (!f || f->IsNull() || !filiais->Active())
    return;
  if (filiais->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger() != f->AsInteger())
    filiais->Locate(QStringLiteral("CODFILIAL"), f->AsInteger());
}

// Checks the history typed in the box against the table and returns false only when it was
// refused. Text equal to the field's value is accepted without a query, because DoDataChange
// checks values as they reach the field.
bool TfdContDlg::ConfereHistoricoDigitado()
{
  if (FConferindoHistorico || !FContas || !FContas->Active())
    return true;
  const QString digitado = cCODHISTP->Edit()->text().trimmed();
  TField* campo = FContas->FindField(QStringLiteral("CODHISTP"));
  if (digitado.isEmpty() || !campo || digitado == campo->AsString())
    return true;
  const QString codigo = HistoricoPadrao(digitado);
  if (!codigo.isEmpty()) {
    // the padded code is the one kept; the combo then shows it
    if (codigo != digitado) {
      dsChild->Edit();
      campo->SetAsString(codigo);
      cCODHISTP->Edit()->setText(codigo);
    }
    return true;
  }
  // refused: the box is emptied and keeps the focus
  FConferindoHistorico = true;
  // The flag is up by now, so that clearing the field, and the focus lost to the warning, do not
  // start the check again.
  dsChild->Edit();
  campo->Clear();
  cCODHISTP->Edit()->clear();
  // Queued because this can run inside the focus-out event: the focus goes back only after the
  // change in progress has finished.
  QMetaObject::invokeMethod(
      this, [this] { cCODHISTP->setFocus(); }, Qt::QueuedConnection);
  // The flag also has to come down when the warning throws, or later histories would pass
  // unchecked.
  try {
    WarningDlg(QStringLiteral("Histórico Padrão Inválido!"));
  } catch (...) {
    FConferindoHistorico = false;
    throw;
  }
  FConferindoHistorico = false;
  return false;
}

bool TfdContDlg::eventFilter(QObject* Objeto, QEvent* Evento)
{
  if (Evento->type() == QEvent::FocusOut && cCODHISTP && Objeto == cCODHISTP->Edit())
    RunGuarded([this] { ConfereHistoricoDigitado(); });
  // The event is passed on even after a refusal, so the edit still handles its own loss of focus.
  return TfQXSEdit::eventFilter(Objeto, Evento);
}

void TfdContDlg::DaRotulosAsContas(TDataSet* Contas)
{
  if (!Contas)
    return;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // a link dataset kept in memory has no table behind it: its columns take the captions
  // they carry in the data dictionary
  for (int i = 0; i < Contas->FieldCount(); ++i) {
    TField* f = Contas->Fields(i);
    // A field that already has a caption of its own keeps it; the dictionary only serves those
    // that would show their bare column name.
    if (!f->DisplayLabel.isEmpty() || f->DisplayName() != f->FieldName)
      continue;
    const QString rotulo = DictionaryCaption(db, QString(), f->FieldName);
    if (!rotulo.isEmpty())
      f->DisplayLabel = rotulo;
  }
}

void TfdContDlg::InstalaEventos()
{
  // Prepara and FormShow both call this. Without the flag the second call would save the dialog's
  // own handlers as the caller's, and ContasBeforePost would then call itself without end.
  if (!FContas || !FRateio || FEventosTrocados)
    return;
  FContasBeforePost = FContas->BeforePost;
  FRateioNewRecord = FRateio->OnNewRecord;
  FRateioAfterPost = FRateio->AfterPost;
  FContas->BeforePost = [this](TDataSet* D) { ContasBeforePost(D); };
  FRateio->OnNewRecord = [this](TDataSet* D) { RateioNewRecord(D); };
  // every saved apportionment row refreshes the total
  FRateio->AfterPost = [this](TDataSet* D) {
    if (FRateioAfterPost)
      FRateioAfterPost(D);
    // The rows are read again before they are added up, so the total includes the row just saved.
    ReleRateio();
    AtualizaTotal();
  };
  FEventosTrocados = true;
}

// May be called any number of times: after the first call the flag is down and nothing happens
// until InstalaEventos runs again.
void TfdContDlg::DevolveEventos()
{
  if (!FEventosTrocados)
    return;
  if (FContas)
    FContas->BeforePost = FContasBeforePost;
  if (FRateio) {
    FRateio->OnNewRecord = FRateioNewRecord;
    FRateio->AfterPost = FRateioAfterPost;
  }
  FEventosTrocados = false;
}

void TfdContDlg::ContasBeforePost(TDataSet* D)
{
  // The caller's handler runs first, so the checks below see the values it fills in. An exception
  // thrown here stops the post and leaves the row in edit or insert.
  if (FContasBeforePost)
    FContasBeforePost(D);
  if (FPercentual) {
    if (ContabVazio(D->FindField(QStringLiteral("CODCONTA"))))
      throw Exception(QStringLiteral("Nenhum valor foi informado para conta contábil!"));
    if (FFilialObrigatoria && ContabVazio(D->FindField(QStringLiteral("CODFILIAL"))))
      throw Exception(QStringLiteral("Nenhum valor foi informado para filial!"));
  } else if (TField* v = D->FindField(QStringLiteral("VALOR")); v && !v->IsNull()) {
    // In value mode the amount is rounded to two decimals before it is saved, so the apportionment
    // is compared with the rounded figure. A null amount stays null.
    v->SetAsFloat(ArredondaValor(2, v->AsFloat()));
  }
  if (TField* c = D->FindField(QStringLiteral("CODCOLCONTA"));
      c && c->IsNull() && !ContabVazio(D->FindField(QStringLiteral("CODCONTA"))))
    c->SetAsInteger(FColigada);
}

void TfdContDlg::RateioNewRecord(TDataSet* D)
{
  // New rows may come only from CopiaContaGerencial, which raises FInserindo. An insert started in
  // the grid would lack the link's keys and is aborted.
  if (!FInserindo)
    Abort();
  if (FRateioNewRecord)
    FRateioNewRecord(D);
}

// Adds one apportionment row: it takes the keys of the current link, the management account and
// the value in the column of the mode. The link must therefore be the current row of FContas and
// already carry its id.
void TfdContDlg::CopiaContaGerencial(TDataSet* Rateio, int ColigadaGerencial, double Valor,
                                     const QString& ContaGerencial)
{
  FInserindo = true;
  try {
    Rateio->Append();
    // A column that the apportionment dataset lacks is skipped, which lets the same code fill
    // datasets of different registries.
    auto atribui = [Rateio](const QString& Nome, const QVariant& V) {
      if (TField* f = Rateio->FindField(Nome))
        f->SetValue(V);
    };
    atribui(QStringLiteral("CODCOLIGADA"), FColigada);
    if (!FCampoTipo.isEmpty())
      atribui(FCampoTipo, FContas->FieldByName(FCampoTipo)->Value());
    atribui(QStringLiteral("CODCOLCONTA"), FContas->FieldByName(QStringLiteral("CODCOLCONTA"))->Value());
    atribui(QStringLiteral("CODCONTA"), FContas->FieldByName(QStringLiteral("CODCONTA"))->Value());
    if (!FCampoId.isEmpty())
      atribui(FCampoId, FContas->FieldByName(FCampoId)->Value());
    atribui(QStringLiteral("CODCOLCONTAGER"), ColigadaGerencial);
    atribui(QStringLiteral("CODCONTAGER"), ContaGerencial);
    atribui(FCampoValor, Valor);
    Rateio->Post();
  } catch (...) {
    // On failure the flag goes down first, so the grid cannot insert afterwards; the half-filled
    // row is then cancelled and the error passed on.
    FInserindo = false;
    if (Rateio->State() == dsInsert)
      Rateio->Cancel();
    throw;
  }
  FInserindo = false;
  AtualizaTotal();
}

void TfdContDlg::CarregaRateioPadrao()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!FContas || !FRateio || !ExisteTabela(db, QStringLiteral("CRATEIOPC")))
    return;
  // A link without a company of its own uses the one given to Prepara.
  TField* col = FContas->FindField(QStringLiteral("CODCOLCONTA"));
  auto q = OpenSQLQuery(QStringLiteral("SELECT CODCOLGERENCIAL, CODGERENCIAL, PERCENTUAL FROM CRATEIOPC WHERE "
                                       "CODCOLIGADA = :CODCOLIGADA AND CODCONTA = :CODCONTA ORDER BY CODGERENCIAL"),
                        {col && !col->IsNull() ? col->AsInteger() : FColigada,
                         FContas->FieldByName(QStringLiteral("CODCONTA"))->AsString()});
  struct Linha {
    int Coligada;
    QString Conta;
    double Percentual;
  };
  // The rows are collected first because the loop below has to know which one is the last.
  QList<Linha> linhas;
  for (; !q->Eof(); q->Next())
    linhas.append({q->Fields(0)->AsInteger(), q->Fields(1)->AsString(), q->Fields(2)->AsFloat()});
  const Currency valor = Currency(FContas->FieldByName(QStringLiteral("VALOR"))->AsFloat());
  Currency dado;
  for (qsizetype i = 0; i < linhas.size(); ++i) {
    // The last row takes what is left, so the parts add up exactly to the amount. With VALOR 100
    // and three rows of 33.3 %, the first two get 33.30 each and the last 33.40; the last row's
    // own percentage is not used.
    const Currency parte = i + 1 < linhas.size()
                               ? Currency(ArredondaValor(2, linhas[i].Percentual * valor.ToDouble() / 100.0))
                               : valor - dado;
    dado = dado + parte;
    CopiaContaGerencial(FRateio, linhas[i].Coligada, parte.ToDouble(), linhas[i].Conta);
  }
}

void TfdContDlg::FiltraRateio()
{
  if (!FContas || !FRateio || FCampoId.isEmpty() || !FContas->Active() || !FRateio->Active())
    return;
  // Link 12 gives "IDCCUSTOCONT = 12" when the id column has that name. With no link at all the id
  // -1 is used, to show no rows.
  const QString filtro = FContas->IsEmpty()
                             ? FCampoId + QStringLiteral(" = -1")
                             : FCampoId + QStringLiteral(" = ") + FContas->FieldByName(FCampoId)->AsString();
  // Setting the same filter again is avoided, since this runs at each change of link row and on
  // many clicks.
  if (FRateio->Filter() != filtro || !FRateio->Filtered()) {
    FRateio->SetFilter(filtro);
    FRateio->SetFiltered(true);
  }
}

void TfdContDlg::ReleRateio()
{
  // a plain query shows what was saved by reading it again; cached rows are already here
  auto* q = qobject_cast<TQXSQuery*>(FRateio);
  if (!q || q->CachedUpdates() || !q->Active())
    return;
  q->Close();
  q->Open();
}

// Adds the value column over the rows of the current link. Although const, it moves the dataset's
// cursor: the bookmark brings it back, and the controls are disabled so the grid does not scroll
// through the rows.
double TfdContDlg::TotalRateado() const
{
  double total = 0;
  if (!FRateio || !FRateio->Active())
    return 0;
  const TBookmark marca = FRateio->GetBookmark();
  FRateio->DisableControls();
  for (FRateio->First(); !FRateio->Eof(); FRateio->Next())
    total += FRateio->FieldByName(FCampoValor)->AsFloat();
  // An empty dataset has no valid position to return to, hence the test.
  if (FRateio->BookmarkValid(marca))
    FRateio->GotoBookmark(marca);
  FRateio->EnableControls();
  return total;
}

void TfdContDlg::AtualizaTotal()
{
  // Shown with six decimals: 62.5 appears as "62.500000".
  if (eTotalRateado)
    eTotalRateado->setText(QString::asprintf("%f", TotalRateado()));
  const bool vazio = !FRateio || !FRateio->Active() || FRateio->IsEmpty();
  // Rows can be changed only when the dialog is editable and the account asks for apportionment;
  // the two delete buttons also need at least one row. This has to run after each change of rows
  // or of account.
  const bool usavel = FEditavel && ContaExigeRateio();
  btnIncluirRateio->setEnabled(usavel);
  btnExcluirRateio->setEnabled(usavel && !vazio);
  btnExcluirTodos->setEnabled(usavel && !vazio);
}

bool TfdContDlg::ContaExigeRateio() const
{
  if (!FContas || !FContas->Active() || FContas->IsEmpty())
    return false;
  TField* conta = FContas->FindField(QStringLiteral("CODCONTA"));
  if (ContabVazio(conta))
    return false;
  TField* col = FContas->FindField(QStringLiteral("CODCOLCONTA"));
  const int coligada = col && !col->IsNull() ? col->AsInteger() : FColigada;
  // The answer comes from the account's RATEIO column, read through the cache of accounts, where
  // only the text "1" means yes. An account that is not found gives an empty text and so needs no
  // apportionment.
  return GetCampoContaContabil(coligada, conta->AsString(), QStringLiteral("RATEIO")).trimmed() == QLatin1String("1");
}

bool TfdContDlg::ValidaRateio()
{
  if (!FContas || !FContas->Active() || FContas->IsEmpty() || !ContaExigeRateio())
    return true;
  // Rounding to four decimals removes the binary residue of the sum. A total of 99.99996 becomes
  // 100 and passes, while 99.9999 stays 0.0001 short, above the tolerance of 0.00005, and is
  // refused.
  const double total = std::round(TotalRateado() * 10000.0) / 10000.0;
  if (FPercentual) {
    if (std::abs(total - 100.0) > 0.00005) {
      WarningDlg(QStringLiteral("Total das contas de rateio não fecham em 100 %"));
      return false;
    }
    return true;
  }
  const double valor = FContas->FieldByName(QStringLiteral("VALOR"))->AsFloat();
  if (std::abs(total - valor) > 0.00005) {
    WarningDlg(QStringLiteral("Total das contas de rateio não fecham com o valor da conta contábil!"));
    return false;
  }
  return true;
}

void TfdContDlg::btnIncluirRateioClick()
{
  QString texto = eValorRateio->text().trimmed();
  // "12.5" and "12,5" thus give the same number.
  texto.replace(u'.', u',');
  // In value mode a percent sign means a share of the link's amount: "25%" of a VALOR of 200
  // becomes 50.00. In percentage mode the sign is simply dropped.
  const bool percentualDoValor = !FPercentual && texto.contains(u'%');
  texto.remove(u'%');
  Currency c;
  if (!Currency::TryParse(texto, c) || c.ToDouble() <= 0)
    throw Exception(QStringLiteral("Valor inválido."));
  double valor = c.ToDouble();
  if (percentualDoValor)
    valor = ArredondaValor(2, valor * FContas->FieldByName(QStringLiteral("VALOR"))->AsFloat() / 100.0);
  TField* contaGer = ContaGer->FieldByName(QStringLiteral("CODCONTA"));
  const QString conta = contaGer->AsString().trimmed();
  const int coligadaGer = ContaGer->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  // With no management account chosen nothing is included, and the typed value stays in the box.
  if (conta.isEmpty())
    return;
  // The company takes part in the comparison only when the rows have a column for it. Locate also
  // makes the found row current, and that is the row changed below.
  const bool temColigada = FRateio->FindField(QStringLiteral("CODCOLCONTAGER"));
  const bool existe =
      temColigada ? FRateio->Locate(QStringLiteral("CODCOLCONTAGER;CODCONTAGER"), QVariantList{coligadaGer, conta})
                  : FRateio->Locate(QStringLiteral("CODCONTAGER"), conta);
  if (existe) {
    if (MessageDlg(QStringLiteral("Esta conta já faz parte do rateio. Alterar o valor?"), mtConfirmation,
                   mbYes | mbNo) == mrYes) {
      if (FRateio->State() == dsBrowse)
        FRateio->Edit();
      FRateio->FieldByName(FCampoValor)->SetAsFloat(valor);
      FRateio->Post();
    } else if (FRateio->State() == dsInsert) {
      FRateio->Cancel();
    }
  } else {
    CopiaContaGerencial(FRateio, coligadaGer, valor, conta);
  }
  FiltraRateio();
  // The choice and the value are emptied and the focus returns to the account, so several rows can
  // be entered one after another.
  LimpaContaGerencial();
  eValorRateio->clear();
  cCODCONTAGER->setFocus();
  AtualizaTotal();
}

void TfdContDlg::btnCalculadoraClick()
{
  TCalc calc;
  // the calculator starts from the value of the field being edited
  if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
    Currency c;
    // Text that is not a number leaves the calculator at its own initial value.
    if (Currency::TryParse(e->text().trimmed(), c))
      calc.Value = c.ToDouble();
  }
  ExecutaCalculadora(&calc);
}

QString TfdContDlg::DicaRateio(TField* Campo) const
{
  if (!Campo)
    return QString();
  if (Campo->FieldName != u"CODCONTAGER")
    return Campo->DisplayText();
  if (ContabVazio(Campo))
    return QString();
  QString descricao;
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT DESCRICAO FROM CGERENCIA (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCONTA = :2"),
                   {CurrentCodColigada(), Campo->AsString()});
  if (!q->IsEmpty())
    descricao = q->Fields(0)->AsString();
  // Gives a hint such as "3.01 - Energia"; when the account is not found, only the code and the
  // dash remain.
  return Campo->AsString() + QStringLiteral(" - ") + descricao;
}

void TfdContDlg::btnExcluirRateioClick()
{
  if (MessageDlg(QStringLiteral("Confirma exclusão do registro?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // Works on the grid's current row; AtualizaTotal keeps the button off while there are none.
  FRateio->Delete();
  AtualizaTotal();
}

void TfdContDlg::btnExcluirTodosClick()
{
  if (MessageDlg(QStringLiteral("Confirma exclusão de todos os registros?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  FRateio->First();
  // Tests for an empty set and not for the end, because each deletion makes the following row
  // current. The filter limits the loop to the rows of the current link.
  while (!FRateio->IsEmpty())
    FRateio->Delete();
  AtualizaTotal();
}

void TfdContDlg::PaginaMudou(int Indice)
{
  if (PageCtrl->widget(Indice) != tsRateio)
    return;
  // The apportionment rows copy the link's keys, so a link still being inserted is sent back to
  // the first page before the exception is shown.
  if (FContas && FContas->State() == dsInsert) {
    PageCtrl->setCurrentWidget(tsIdentificacao);
    throw Exception(QStringLiteral("Antes de incluir o rateio é preciso salvar a conta contábil"));
  }
  HelpContext = 5317;
  FiltraRateio();
  // The account's default split is loaded only in value mode and only while the link has no rows,
  // so returning to the page does not add it twice. Deleting all rows and coming back loads it
  // again.
  if (!FPercentual && FEditavel && dsRateio->AutoEdit && FRateio && FRateio->Active() && FRateio->IsEmpty() &&
      ContaExigeRateio())
    CarregaRateioPadrao();
  AtualizaTotal();
}

void TfdContDlg::AtualizaDescricaoConta()
{
  QString caption = Caption();
  // Whatever follows the first colon is cut before the account is added, otherwise the caption
  // would grow with each row visited.
  const qsizetype p = caption.indexOf(u':');
  if (p >= 0)
    caption = caption.left(p);
  if (FContas && FContas->Active() && !FContas->IsEmpty()) {
    const QString conta = FContas->FieldByName(QStringLiteral("CODCONTA"))->AsString();
    if (!conta.isEmpty())
      caption += QStringLiteral(": ") + conta;
  }
  SetCaption(caption);
}

// Returns the code in the form in which the table keeps it, or an empty text when there is none.
// Without the CHISTP table the typed code is returned unchecked.
QString TfdContDlg::HistoricoPadrao(const QString& Codigo) const
{
  const QString typed = Codigo.trimmed();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (typed.isEmpty() || !ExisteTabela(db, QStringLiteral("CHISTP")))
    return typed;
  // "7" is looked up as "7", "07", "007" and so on up to ten characters, and the first match wins.
  // Without HistoricoComZeros only the typed form is tried; a code longer than ten characters is
  // refused without a query.
  for (QString c = typed; c.size() <= 10; c.prepend(u'0')) {
    auto q = OpenSQLQuery(QStringLiteral(
                              "SELECT CODHISTP FROM CHISTP WHERE CODCOLIGADA = :CODCOLIGADA AND CODHISTP = :CODHISTP"),
                          {FColigada, c});
    if (!q->Eof())
      return c;
    if (!ParametrosContabeis().HistoricoComZeros)
      break;
  }
  return QString();
}

void TfdContDlg::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // a typed standard history must exist; refused, it is cleared and the edit keeps the focus
  if (Field && !FConferindoHistorico && Field->FieldName.compare(QLatin1String("CODHISTP"), Qt::CaseInsensitive) == 0 &&
      Field->DataSet() && (Field->DataSet()->State() == dsEdit || Field->DataSet()->State() == dsInsert) &&
      !Field->IsNull()) {
    // Clearing or padding the field below triggers another data change; the flag stops that one
    // from starting the check again.
    FConferindoHistorico = true;
    const QString codigo = HistoricoPadrao(Field->AsString());
    if (codigo.isEmpty())
      Field->Clear();
    else if (codigo != Field->AsString())
      Field->SetAsString(codigo);
    FConferindoHistorico = false;
    if (codigo.isEmpty()) {
      cCODHISTP->setFocus();
      WarningDlg(QStringLiteral("Histórico Padrão Inválido!"));
    }
  }
  // an account found by description or reduced code gives the code's mask too
  if (Field && Field->FieldName == u"CODCONTA" && !Field->IsNull())
    AjustaMascaraConta(Field->AsString().trimmed());
  if (!Field || Field->FieldName == u"CODFILIAL")
    PosicionaFilial();
  // A null field means that the row as a whole changed. Only then are the filter, the caption and
  // the total redone, and not for each edited field.
  if (Field)
    return;
  FiltraRateio();
  AtualizaDescricaoConta();
  // The button is still null while the constructor is building the page, and the controls
  // AtualizaTotal uses may not exist yet.
  if (btnIncluirRateio)
    AtualizaTotal();
}

void TfdContDlg::FormShow()
{
  TfQXSEdit::FormShow();
  PageCtrl->setCurrentWidget(tsIdentificacao);
  HelpContext = 5316;
  const QString sistema = PlenorbQX()->CodSistema;
  // The calculator is offered only in the systems "D" and "F".
  btnCalculadora->setVisible(sistema == QLatin1String("D") || sistema == QLatin1String("F"));
  FiltraPesquisas();
  // FormClose took the handlers off, so a dialog shown again without another Prepara gets them
  // back here; right after Prepara this does nothing.
  InstalaEventos();
  FiltraRateio();
  AtualizaTotal();
}

void TfdContDlg::FormClose(TCloseAction& Action)
{
  // A row still being edited is posted first, so that the check below counts its value.
  if (FRateio && FRateio->State() != dsBrowse && FRateio->State() != dsInactive)
    FRateio->Post();
  ValidaRateio();
  DevolveEventos();
  // a plain link query shows what was saved by reading it again
  if (auto* q = qobject_cast<TQXSQuery*>(FContas); q && q->Active() && !q->CachedUpdates()) {
    q->Close();
    q->Open();
  }
  TfQXSEdit::FormClose(Action);
}

void TfdContDlg::FormDestroy()
{
  DevolveEventos();
  TfQXSEdit::FormDestroy();
}

void TfdContDlg::MostraMacrosHistorico(QString& Texto)
{
  // The entries are separated by carriage returns, which FormCreate turns into line breaks for the
  // hint. System "D" has its own list of macros.
  if (PlenorbQX()->CodSistema != u"D")
    Texto = QStringLiteral(
                "[NUM] para o Número do Documento\r[HIS] para o Histórico\r[MDC] para o Mês de Competência\r[SAI] "
                "para a data de saída\r[CCF] para o código do cliente\r[NOM] para o Nome fantasia do Cli/For\r[RAZ] "
                "para o Razão do Cli/For\r[VLL] para o valor líquido\r[NCF] para Nº do Documento no Cli/For\r[EMI] "
                "para a Data de Emissão\r[SGN] para o Segundo Numero\r[FAN] para o Nome de fantasia do Cli/For "
                "\r[FU1] para o Nome do Funcionário 1\r[REL] para o Número do Movimento Relacionado\r") +
            QStringLiteral("[OBS] para Observação do Movimento");
  else
    Texto = QStringLiteral(
        "[CCF] para o Código do Cli/For \r[FAN] para o Nome Fantasia do Cli/For \r[NOM] para o Nome do Cli/For "
        "\r[NUM] para o Número do Documento\r[HIS] para o Histórico\r[EMI] para a Data de Emissão\r[VEN] para a "
        "Data de Vencimento\r[LN2] para o Segundo Número\r[MES] Mês de Contabilização\r[ANO] Ano de "
        "Contabilização\r[CTA] para a Descrição da Conta Contábil");
}

// The link's amount, the default shares and the shares typed with a percent sign are all rounded
// here, so they follow one rule and can add up.
double TfdContDlg::ArredondaValor(int Decimais, double Valor)
{
  return ArredondaValorParametro(Decimais, Valor).ToDouble();
}

bool TfdContDlg::LeParametroContabil()
{
  // Despite the method's name this reads a general parameter, used only for the cost-centre
  // filter; with no parameters loaded it is false.
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p && p->VisualizarLookupsTodosCCU();
}

TfdContDlg* DialogoContabil()
{
  // A dialog that already exists is reused and may still hold the datasets of its last use, so
  // callers have to run Prepara before showing it.
  if (auto* d = FindFormByClass<TfdContDlg>())
    return d;
  return CreateForm<TfdContDlg>(nullptr);
}
