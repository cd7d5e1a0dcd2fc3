#include "PLdCampoCompl.h"
#include "Main.h"
#include "PLmCampoCompl.h"
#include "PLmTabDinam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSHelp.h"
#include "QXSLookup.h"
#include "QXSMDI.h"
#include "QXSMidas.h"
#include "ui/Actions.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

int CampoComplHelpForm = 0;
int CampoComplHelpLista = 0;

TField* CampoComplDlgCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

TQXSDBEdit* CampoComplDlgEdit(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  return e;
}

QLabel* CampoComplDlgRotulo(QWidget* Pai, const char* Nome, const QString& Texto, QWidget* Buddy)
{
  auto* l = new QLabel(Texto, Pai);
  l->setObjectName(QString::fromLatin1(Nome));
  l->setBuddy(Buddy);
  return l;
}

void CampoComplDlgCor(QWidget* W, const QColor& Cor)
{
  QPalette p = W->palette();
  p.setColor(QPalette::WindowText, Cor.isValid() ? QApplication::palette().color(QPalette::WindowText) : Cor);
  if (Cor.isValid())
    p.setColor(QPalette::WindowText, Cor);
  p.setColor(QPalette::Text, Cor.isValid() ? Cor : QApplication::palette().color(QPalette::Text));
  W->setPalette(p);
}

// Rows of the list grid in the colour of their mark.
class TCampoComplGridDelegate : public QStyledItemDelegate {
public:
  TCampoComplGridDelegate(TQXSDBGrid* Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
  {
    QStyledItemDelegate::initStyleOption(Option, Index);
    const QColor cor = TfdCampoCompl::CorDaLinha(FGrid->DataSet(), Index.row());
    if (cor.isValid()) {
      Option->palette.setColor(QPalette::Text, cor);
      Option->palette.setColor(QPalette::HighlightedText, cor);
    }
  }

private:
  TQXSDBGrid* FGrid;
};

}  // namespace

QColor TfdCampoCompl::CorDaLinha(TDataSet* DataSet, int Linha)
{
  if (!DataSet || !DataSet->Active() || Linha < 0 || Linha >= DataSet->LoadedRecordCount())
    return QColor();
  int coligada = 0;
  DataSet->SetDisplayRecord(Linha);
  try {
    coligada = DataSet->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  } catch (...) {
    DataSet->SetDisplayRecord(-1);
    throw;
  }
  DataSet->SetDisplayRecord(-1);
  return CorDaMarca(coligada);
}

QColor TfdCampoCompl::CorDaMarca(int Coligada)
{
  switch (Coligada) {
  case -1: return QColor(Qt::red);
  case -2: return QColor(Qt::darkGreen);
  case -3: return QColor(Qt::blue);
  default: return QColor();
  }
}

QString TfdCampoCompl::DicaDaMarca(int Coligada)
{
  switch (Coligada) {
  case -1: return QStringLiteral("Este campo está inativo, não existindo para nenhuma das Coligadas.");
  case -2: return QStringLiteral("Este campo é utilizado por algum outro sistema.");
  case -3: return QStringLiteral("Este campo existe em alguma outra Coligada cadastrada.");
  default: return QString();
  }
}

QString TfdCampoCompl::DicaDoBotaoAtivar(int Coligada)
{
  switch (Coligada) {
  case -1: return QStringLiteral("Tornar Campo Complementar Ativo");
  case -2: return QStringLiteral("Utilizar o campo neste Sistema");
  case -3: return QStringLiteral("Adicionar o campo a esta Coligada");
  default: return QStringLiteral("Torna o campo Ativo");
  }
}

TfdCampoCompl::TfdCampoCompl(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCampoCompl"));
  SetCaption(QStringLiteral("Campo Extra"));
  dmCampoCompl = new TdmCampoCompl(this);

  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* g = new QGridLayout(tsIdentificacao);
  cNOMECOLUNA = CampoComplDlgEdit(tsIdentificacao, "cNOMECOLUNA", dsChild, "NOMECOLUNA");
  cNOMECOLUNA->installEventFilter(this);
  lNOMECOLUNA = CampoComplDlgRotulo(tsIdentificacao, "lNOMECOLUNA", QStringLiteral("Nome da Coluna:"), cNOMECOLUNA);
  cDESCRICAO = CampoComplDlgEdit(tsIdentificacao, "cDESCRICAO", dsChild, "DESCRICAO");
  lDESCRICAO = CampoComplDlgRotulo(tsIdentificacao, "lDESCRICAO", QStringLiteral("Descrição:"), cDESCRICAO);
  btnAtivar = new QToolButton(tsIdentificacao);
  btnAtivar->setObjectName(QStringLiteral("btnAtivar"));
  btnAtivar->setText(QStringLiteral("Ativar"));
  btnAtivar->setToolTip(QStringLiteral("Torna o campo Ativo"));
  g->addWidget(lNOMECOLUNA, 0, 0);
  g->addWidget(cNOMECOLUNA, 0, 1);
  g->addWidget(btnAtivar, 0, 2);
  g->addWidget(lDESCRICAO, 1, 0);
  g->addWidget(cDESCRICAO, 1, 1, 1, 2);

  cTIPO = new TQXSDBRadioGroup(tsIdentificacao);
  cTIPO->setObjectName(QStringLiteral("cTIPO"));
  cTIPO->setTitle(QStringLiteral("Tipo de Dados "));
  cTIPO->SetItems({QStringLiteral("Inteiro"), QStringLiteral("Real"), QStringLiteral("Data"),
                   QStringLiteral("Alfanumérico"), QStringLiteral("Texto")});
  cTIPO->Values = QStringList{"0", "1", "2", "3", "4"};
  cTIPO->SetDataSource(dsChild);
  cTIPO->SetDataField(QStringLiteral("TIPO"));
  // three columns
  delete cTIPO->layout();
  auto* colunas = new QGridLayout(cTIPO);
  for (int i = 0; i < 5; ++i)
    colunas->addWidget(cTIPO->Button(i), i / 3, i % 3);
  g->addWidget(cTIPO, 2, 0, 1, 3);

  // the size/default/order row keeps the width of its widest kind (Alfanumérico), so
  // choosing another kind never resizes the form
  auto* pnlLinha = new QWidget(tsIdentificacao);
  pnlLinha->setObjectName(QStringLiteral("pnlTamanho"));
  auto* linha = new QHBoxLayout(pnlLinha);
  linha->setContentsMargins(0, 0, 0, 0);
  cTAMANHO = CampoComplDlgEdit(tsIdentificacao, "cTAMANHO", dsChild, "TAMANHO");
  cTAMANHO->setFixedWidth(64);
  lTAMANHO = CampoComplDlgRotulo(tsIdentificacao, "lTAMANHO", QStringLiteral("Tamanho:"), cTAMANHO);
  cVALORDEFAULT = CampoComplDlgEdit(tsIdentificacao, "cVALORDEFAULT", dsChild, "VALORDEFAULT");
  cVALORDEFAULTData = new TQXSDBEditDate(tsIdentificacao);
  cVALORDEFAULTData->setObjectName(QStringLiteral("cVALORDEFAULTData"));
  cVALORDEFAULTData->SetDataSource(dsChild);
  cVALORDEFAULTData->SetDataField(QStringLiteral("VALORDEFAULT"));
  cVALORDEFAULTData->setFixedWidth(121);
  lVALORDEFAULT =
      CampoComplDlgRotulo(tsIdentificacao, "lVALORDEFAULT", QStringLiteral("Valor Default:"), cVALORDEFAULT);
  cORDEM = CampoComplDlgEdit(tsIdentificacao, "cORDEM", dsChild, "ORDEM");
  cORDEM->setFixedWidth(64);
  lORDEM = CampoComplDlgRotulo(tsIdentificacao, "lORDEM", QStringLiteral("Ordem:"), cORDEM);
  linha->addWidget(lTAMANHO);
  linha->addWidget(cTAMANHO);
  linha->addWidget(lVALORDEFAULT);
  linha->addWidget(cVALORDEFAULT);
  linha->addWidget(cVALORDEFAULTData);
  linha->addStretch();
  linha->addWidget(lORDEM);
  linha->addWidget(cORDEM);
  cVALORDEFAULT->setFixedWidth(321);
  cVALORDEFAULTData->hide();
  pnlLinha->setMinimumWidth(linha->sizeHint().width());
  g->addWidget(pnlLinha, 3, 0, 1, 3);

  pnlFormula = new QWidget(tsIdentificacao);
  pnlFormula->setObjectName(QStringLiteral("pnlFormula"));
  auto* fl = new QHBoxLayout(pnlFormula);
  fl->setContentsMargins(0, 0, 0, 0);
  cCODFORMULA = CampoComplDlgEdit(pnlFormula, "cCODFORMULA", dsChild, "CODFORMULA");
  cCODFORMULA->setFixedWidth(80);
  cFormula = new TQXSDBLookupComboBox(pnlFormula);
  cFormula->setObjectName(QStringLiteral("cFormula"));
  cFormula->SetKeyField(QStringLiteral("CODCOLIGADA;APLICACAO;CODIGO"));
  cFormula->SetListField(QStringLiteral("TITULO"));
  cFormula->SetDataSource(dsChild);
  cFormula->SetDataField(QStringLiteral("CODCOLFORMULA;CODAPLICFORMULA;CODFORMULA"));
  fl->addWidget(CampoComplDlgRotulo(pnlFormula, "lFormula", QStringLiteral("Fórmula de Validação:"), cCODFORMULA));
  fl->addWidget(cCODFORMULA);
  fl->addWidget(cFormula, 1);
  g->addWidget(pnlFormula, 4, 0, 1, 3);

  pnlTabDinam = new QWidget(tsIdentificacao);
  pnlTabDinam->setObjectName(QStringLiteral("pnlTabDinam"));
  auto* tl = new QGridLayout(pnlTabDinam);
  tl->setContentsMargins(0, 0, 0, 0);
  cCODTABDINAM = CampoComplDlgEdit(pnlTabDinam, "cCODTABDINAM", dsChild, "CODTABDINAM");
  cCODTABDINAM->setFixedWidth(80);
  lTabDinam = CampoComplDlgRotulo(pnlTabDinam, "lTabDinam", QStringLiteral("Tabela Dinâmica:"), cCODTABDINAM);
  cTabDinam = new TQXSDBLookupComboBox(pnlTabDinam);
  cTabDinam->setObjectName(QStringLiteral("cTabDinam"));
  cTabDinam->SetKeyField(QStringLiteral("CODCOLIGADA;APLICACAO;CODIGO"));
  cTabDinam->SetListField(QStringLiteral("DESCRICAO"));
  cTabDinam->SetDataSource(dsChild);
  cTabDinam->SetDataField(QStringLiteral("CODCOLTABDINAM;APLICTABDINAM;CODTABDINAM"));
  btnTabDinam = new QToolButton(pnlTabDinam);
  btnTabDinam->setObjectName(QStringLiteral("btnTabDinam"));
  btnTabDinam->setText(QStringLiteral("..."));
  btnTabDinam->setToolTip(QStringLiteral("Itens da tabela dinâmica"));
  cPESQTABDINAMPORCOD = new TQXSDBRadioGroup(pnlTabDinam);
  cPESQTABDINAMPORCOD->setObjectName(QStringLiteral("cPESQTABDINAMPORCOD"));
  cPESQTABDINAMPORCOD->setTitle(QStringLiteral("Pesquisa Tabela Dinâmica por"));
  cPESQTABDINAMPORCOD->SetItems({QStringLiteral("Código"), QStringLiteral("Descrição")});
  cPESQTABDINAMPORCOD->Values = QStringList{"T", "F"};
  cPESQTABDINAMPORCOD->SetDataSource(dsChild);
  cPESQTABDINAMPORCOD->SetDataField(QStringLiteral("PESQTABDINAMPORCOD"));
  // two columns
  delete cPESQTABDINAMPORCOD->layout();
  auto* duas = new QGridLayout(cPESQTABDINAMPORCOD);
  for (int i = 0; i < 2; ++i)
    duas->addWidget(cPESQTABDINAMPORCOD->Button(i), 0, i);
  tl->addWidget(lTabDinam, 0, 0);
  tl->addWidget(cCODTABDINAM, 0, 1);
  tl->addWidget(cTabDinam, 0, 2);
  tl->addWidget(btnTabDinam, 0, 3);
  tl->addWidget(cPESQTABDINAMPORCOD, 1, 0, 1, 4);
  tl->setColumnStretch(2, 1);
  g->addWidget(pnlTabDinam, 5, 0, 1, 3);
  g->setRowStretch(6, 1);
  g->setColumnStretch(1, 1);

  tsLista = new QWidget;
  tsLista->setObjectName(QStringLiteral("tsLista"));
  PageCtrl->addTab(tsLista, QStringLiteral("Lista de Campos Extras"));
  auto* ll = new QHBoxLayout(tsLista);
  Grid = new TQXSDBGrid(tsLista);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->AddColumn(QStringLiteral("NOMECOLUNA"));
  Grid->AddColumn(QStringLiteral("DESCRICAO"));
  Grid->AddColumn(QStringLiteral("ORDEM"));
  QFont negrito = Grid->font();
  negrito.setBold(true);
  Grid->setFont(negrito);
  Grid->SetSortColumns(true);
  Grid->SetDataSource(dsChild);
  Grid->setItemDelegate(new TCampoComplGridDelegate(Grid));
  ll->addWidget(Grid);

  connect(btnAtivar, &QToolButton::clicked, this, Guarded([this] { btnAtivarClick(); }));
  connect(btnTabDinam, &QToolButton::clicked, this, Guarded([this] { btnTabDinamClick(); }));
  SetControlOnClick(btnExcluir, [this] { btnExcluirDefinicaoClick(); });
  resize(600, 500);
}

// Also shown modally and deleted by its caller.
TfdCampoCompl::~TfdCampoCompl() { BeforeDestruction(); }

void TfdCampoCompl::FormCreate()
{
  TfQXSEdit::FormCreate();
  dsChild->SetDataSet(dmCampoCompl->CamposCompl);
  SetMainDataSource(dsChild);
  ChildCtrlHelpContext();
}

void TfdCampoCompl::FormShow()
{
  dsChildDataChange(dsChild, nullptr);
  TfQXSEdit::FormShow();
  const struct {
    bool Usa;
    QWidget* Painel;
    TQXSDBLookupComboBox* Lookup;
    TDataSet* Lista;
  } paineis[] = {{UsaFormula, pnlFormula, cFormula, dmCampoCompl->LookFormula},
                 {UsaTabelaDinamica, pnlTabDinam, cTabDinam, dmCampoCompl->LookDinamCampoCompl}};
  int menos = 0;
  for (int i = 0; i < 2; ++i) {
    const auto& p = paineis[i];
    if (p.Usa) {
      p.Lookup->SetListDataSet(p.Lista);
      if (!p.Lista->Active()) {
        p.Lista->Open();
        FListasAbertas[i] = true;
      }
    } else if (!FReduzida) {
      menos += p.Painel->sizeHint().height();
      p.Painel->hide();
    }
  }
  if (menos > 0)
    resize(width(), height() - menos);
  FReduzida = true;
  Grid->MostraOrdenacao(true);
  cTIPOChange();
  UpdateToolbar();
}

void TfdCampoCompl::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  if (dmCampoCompl->CamposCompl->Active())
    dmCampoCompl->CamposCompl->EmptyDataSet();
}

void TfdCampoCompl::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  TDataSet* listas[] = {dmCampoCompl->LookFormula, dmCampoCompl->LookDinamCampoCompl};
  for (int i = 0; i < 2; ++i)
    if (FListasAbertas[i])
      listas[i]->Close();
}

void TfdCampoCompl::dsChildDataChange(TDataSource* Sender, TField* Field)
{
  TfQXSEdit::dsChildDataChange(Sender, Field);
  TDataSet* ds = dmCampoCompl->CamposCompl;
  if (!ds->Active())
    return;
  if (!Field) {
    const int coligada = CampoComplDlgCampo(ds, "CODCOLIGADA")->AsInteger();
    const bool marca = !ds->IsEmpty() && coligada < 0;
    const QColor cor = marca ? CorDaMarca(coligada) : QColor();
    for (QWidget* w : {static_cast<QWidget*>(cNOMECOLUNA), static_cast<QWidget*>(cDESCRICAO),
                       static_cast<QWidget*>(lNOMECOLUNA), static_cast<QWidget*>(lDESCRICAO)})
      CampoComplDlgCor(w, cor);
    const bool alteravel =
        ds->IsEmpty() || ds->State() == dsInsert || coligada == CurrentCodColigada() || coligada == 0;
    CanDelete = alteravel;
    for (QWidget* w :
         {static_cast<QWidget*>(cDESCRICAO), static_cast<QWidget*>(cVALORDEFAULT),
          static_cast<QWidget*>(cVALORDEFAULTData), static_cast<QWidget*>(cORDEM), pnlFormula, pnlTabDinam})
      w->setEnabled(alteravel);
    Grid->setEditTriggers(alteravel ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
    UpdateToolbar();
    btnAtivar->setVisible(marca);
    const QString dica = marca ? DicaDaMarca(coligada) : QString();
    if (marca)
      btnAtivar->setToolTip(DicaDoBotaoAtivar(coligada));
    for (QWidget* w : {static_cast<QWidget*>(cNOMECOLUNA), static_cast<QWidget*>(cDESCRICAO),
                       static_cast<QWidget*>(lNOMECOLUNA), static_cast<QWidget*>(lDESCRICAO)})
      w->setToolTip(dica);
  }
  if (UsaTabelaDinamica) {
    const bool habilita = ds->State() == dsInsert || (CampoComplDlgCampo(ds, "TAMANHO")->AsInteger() <= 10 &&
                                                      CampoComplDlgCampo(ds, "TIPO")->AsInteger() == tcAlfanumerico);
    for (QWidget* w :
         {static_cast<QWidget*>(lTabDinam), static_cast<QWidget*>(cCODTABDINAM), static_cast<QWidget*>(cTabDinam),
          static_cast<QWidget*>(cPESQTABDINAMPORCOD), static_cast<QWidget*>(btnTabDinam)})
      w->setEnabled(habilita && pnlTabDinam->isEnabled());
  }
  if (!Field || Field->FieldName == QLatin1String("TIPO"))
    cTIPOChange();
}

void TfdCampoCompl::dsChildStateChange(TDataSource* Sender)
{
  TfQXSEdit::dsChildStateChange(Sender);
  const bool inserindo = dmCampoCompl->CamposCompl->State() == dsInsert;
  for (QWidget* w : {static_cast<QWidget*>(cNOMECOLUNA), static_cast<QWidget*>(cTIPO), static_cast<QWidget*>(cTAMANHO)})
    w->setEnabled(inserindo);
}

void TfdCampoCompl::cTIPOChange()
{
  TDataSet* ds = dmCampoCompl->CamposCompl;
  const int tipo =
      ds->Active() && !CampoComplDlgCampo(ds, "TIPO")->IsNull() ? CampoComplDlgCampo(ds, "TIPO")->AsInteger() : -1;
  lTAMANHO->setVisible(tipo == tcAlfanumerico);
  cTAMANHO->setVisible(tipo == tcAlfanumerico);
  lVALORDEFAULT->setVisible(tipo != tcTexto);
  const bool plano = tipo == tcInteiro || tipo == tcReal || tipo == tcAlfanumerico;
  cVALORDEFAULT->setVisible(plano);
  if (plano)
    cVALORDEFAULT->setFixedWidth(tipo == tcAlfanumerico ? 321 : 64);
  cVALORDEFAULTData->setVisible(tipo == tcData);
}

void TfdCampoCompl::btnAtivarClick() { dmCampoCompl->AtivaCampo(); }

void TfdCampoCompl::btnExcluirDefinicaoClick() { dmCampoCompl->ExcluiCampo(); }

void TfdCampoCompl::btnTabDinamClick()
{
  TDataSet* ds = dmCampoCompl->CamposCompl;
  if (cTabDinam->Text().isEmpty() || !dmTabDinam)
    return;
  dmTabDinam->EditaItens(QStringLiteral("GCONSIST"), cCODTABDINAM->text(),
                         CampoComplDlgCampo(ds, "APLICTABDINAM")->AsString());
}

bool TfdCampoCompl::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == cNOMECOLUNA && Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    const QString t = k->text();
    if (t.size() == 1 && t.at(0).isPrint()) {
      const QChar c = t.at(0);
      if (c.isLower() && c.toUpper() != c) {
        QKeyEvent maiuscula(QEvent::KeyPress, k->key(), k->modifiers() & ~Qt::ShiftModifier, QString(c.toUpper()));
        QApplication::sendEvent(cNOMECOLUNA, &maiuscula);
        return true;
      }
      const bool aceita = (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('.');
      if (!aceita)
        return true;
    }
  }
  return TfQXSEdit::eventFilter(Watched, Event);
}

void TfdCampoCompl::ChildCtrlHelpContext()
{
  const int form = CampoComplHelpForm ? CampoComplHelpForm : 30030;
  HelpContext = form;
  SetComponentHelpContext(PageCtrl, form);
  SetComponentHelpContext(tsIdentificacao, form);
  SetComponentHelpContext(tsLista, CampoComplHelpLista ? CampoComplHelpLista : 30031);
}

void MostraCamposComplementares(const QString& Tabela, const QStringList& Chaves, bool UsaFormula,
                                bool UsaTabelaDinamica, const QString& Aplicacao, int HelpContextForm,
                                int HelpContextLista, const QString& CaptionDetalhe)
{
  const QString sistema = Aplicacao.isEmpty() ? CodSistema : Aplicacao;
  CampoComplHelpForm = HelpContextForm;
  CampoComplHelpLista = HelpContextLista;
  std::unique_ptr<TfdCampoCompl> f(CreateForm<TfdCampoCompl>(nullptr));
  f->SetCaption(CaptionDetalhe.trimmed().isEmpty()
                    ? QStringLiteral("Campos Complementares (%1)").arg(Tabela.toUpper())
                    : QStringLiteral("Campos Complementares: %1 (%2)").arg(CaptionDetalhe.trimmed(), Tabela.toUpper()));
  f->dmCampoCompl->Tabela = Tabela.toUpper();
  f->dmCampoCompl->Aplicacao = sistema;
  f->dmCampoCompl->DefineChaves(Chaves);
  f->dmCampoCompl->CarregaDefinicoes();
  f->UsaFormula = UsaFormula;
  f->UsaTabelaDinamica = UsaTabelaDinamica;
  f->ShowModal();
}

void RegistraCamposComplementares()
{
  // menu arguments: table, key columns, form help, system, caption detail, formula panel,
  // validation-table panel, list page help
  RegisterModuleService(ServicoModulo::CamposComplementares, [](const QVariantList& A) -> QVariant {
    const QString tabela = A.value(0).toString();
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    if (!ExisteTabela(db, tabela)) {
      MessageDlg(QStringLiteral("A tabela %1 ainda não existe neste banco de dados.").arg(tabela), mtInformation,
                 {mbOK});
      return false;
    }
    MostraCamposComplementares(tabela, A.value(1).toStringList(), A.value(5).toBool(), A.value(6).toBool(),
                               A.value(3).toString(), A.value(2).toInt(), A.value(7).toInt(), A.value(4).toString());
    return true;
  });
}
