#include "PLdPesquisaCEP.h"
#include "PLFrameCEP.h"
#include "PLuCorreiosImp.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSDBClasses.h"
#include "QXSUserSetup.h"
#include "core/Exception.h"
#include "db/TField.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfvPesquisaCEP::TfvPesquisaCEP(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fvPesquisaCEP"));
  SetCaption(QStringLiteral("Pesquisa de CEPs"));
  HelpContext = 30434;
  auto* lay = new QVBoxLayout(this);
  auto* paginas = new QTabWidget(this);
  auto* tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  paginas->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  lay->addWidget(paginas, 1);
  auto* pl = new QVBoxLayout(tsIdentificacao);

  auto* filtro = new QGroupBox(QStringLiteral(" Filtro "), tsIdentificacao);
  filtro->setObjectName(QStringLiteral("gbFiltro"));
  auto* fl = new QHBoxLayout(filtro);
  auto* campos = new QFormLayout;
  fl->addLayout(campos, 1);
  const auto edit = [&](const char* Nome, const QString& Rotulo) {
    auto* e = new QLineEdit(filtro);
    e->setObjectName(QString::fromLatin1(Nome));
    campos->addRow(Rotulo, e);
    return e;
  };
  edtUF = edit("edtUF", QStringLiteral("UF"));
  edtLocalidade = edit("edtLocalidade", QStringLiteral("Localidade"));
  edtBairro = edit("edtBairro", QStringLiteral("Bairro"));
  edtTipoLogradouro = edit("edtTipoLogradouro", QStringLiteral("Tipo de Logradouro"));
  edtLogradouro = edit("edtLogradouro", QStringLiteral("Logradouro"));
  btnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), filtro);
  btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
  fl->addWidget(btnPesquisar, 0, Qt::AlignBottom);
  pl->addWidget(filtro);

  dsCEP = new TQXSDataSource(this);
  Grid = new TQXSDBGrid(tsIdentificacao);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->RowSelect = true;
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->SetDataSource(dsCEP);
  const struct {
    const char* Campo;
    int Largura;
  } colunas[] = {{"CEP", 72},         {"UF", 30},     {"TIPOLOGRADOURO", 110}, {"NOMELOGRADOURO", 225},
                 {"COMPLEMENTO", 60}, {"BAIRRO", 90}, {"CIDADE", 90}};
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c.Campo))->SetWidth(c.Largura);
  Grid->setVisible(false);
  pl->addWidget(Grid, 1);
  pnlTotal = new QLabel(tsIdentificacao);
  pnlTotal->setObjectName(QStringLiteral("pnlTotal"));
  pl->addWidget(pnlTotal);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOK = AddButton(this, botoes, "btnOK", QStringLiteral("&OK"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("&Cancelar"));
  btnAjuda = AddButton(this, botoes, "btnAjuda", QStringLiteral("&Ajuda"));
  lay->addLayout(botoes);
  BindModalResult(btnOK, mrOk);
  BindModalResult(btnCancelar, mrCancel);
  btnOK->setEnabled(false);
  btnPesquisar->setDefault(false);
  btnPesquisar->setAutoDefault(false);
  setTabOrder(edtUF, edtLocalidade);
  setTabOrder(edtLocalidade, edtBairro);
  setTabOrder(edtBairro, edtTipoLogradouro);
  setTabOrder(edtTipoLogradouro, edtLogradouro);
  setTabOrder(edtLogradouro, btnPesquisar);
  resize(780, 480);

  connect(btnPesquisar, &QPushButton::clicked, this, Guarded([this] { btnPesquisarClick(); }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));
  // a double click on a row chooses it, as OK does
  connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
    if (btnOK->isEnabled())
      SetModalResult(mrOk);
  });
}

TfvPesquisaCEP::~TfvPesquisaCEP() { dsCEP->SetDataSet(nullptr); }

void TfvPesquisaCEP::FormShow()
{
  TfQXSChild::FormShow();
  edtUF->setFocus();
}

void TfvPesquisaCEP::btnPesquisarClick()
{
  TCEPSearch busca;
  std::unique_ptr<TCacheDataSet> r = busca.Pesquisa(edtUF->text(), edtLocalidade->text(), edtBairro->text(),
                                                    edtLogradouro->text(), edtTipoLogradouro->text(), QString());
  const struct {
    const char* Campo;
    const char* Rotulo;
  } rotulos[] = {{"TIPOLOGRADOURO", "Tipo Logradouro"},
                 {"NOMELOGRADOURO", "Logradouro"},
                 {"COMPLEMENTO", "Compl."},
                 {"BAIRRO", "Bairro"},
                 {"CIDADE", "Cidade"}};
  for (const auto& c : rotulos)
    r->FieldByName(QString::fromLatin1(c.Campo))->DisplayLabel = QString::fromUtf8(c.Rotulo);
  r->First();
  dsCEP->SetDataSet(r.get());
  cdsCEP = std::move(r);
  const int total = cdsCEP->RecordCount();
  btnOK->setEnabled(total > 0);
  Grid->setVisible(true);
  pnlTotal->setText(QStringLiteral("Total de Registros Encontrados: ") + QString::number(total));
}

void TfvPesquisaCEP::keyPressEvent(QKeyEvent* Event)
{
  // Enter as Tab, when the user prefers it, outside buttons and the grid
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && Event->modifiers() == Qt::NoModifier) {
    QWidget* foco = focusWidget();
    TQXSUserSetup* setup = QXSUserSetup();
    if (foco && !qobject_cast<QAbstractButton*>(foco) && foco != Grid && setup && setup->GetUsarEnterComoTab() == 1) {
      focusNextChild();
      Event->accept();
      return;
    }
  }
  TfQXSChild::keyPressEvent(Event);
}

void RegistraPesquisaCEP()
{
  TFrmCEP::BaseCarregada = [] { return BaseCEPCarregada(); };
  TFrmCEP::PesquisaCEP = [](const QString& CEP, TEnderecoCEP& E) {
    TCEPSearch busca;
    busca.BuscaCEP(CEP);
    E = {busca.CEP,    busca.TipoLogradouro, busca.Logradouro, busca.Complemento,
         busca.Bairro, busca.Cidade,         busca.UF,         busca.DescricaoTipoLocalidade()};
    return true;
  };
  TFrmCEP::EscolheEndereco = [](TFrmCEP* Frame, TEnderecoCEP& E) {
    std::unique_ptr<TfvPesquisaCEP> f(CreateForm<TfvPesquisaCEP>(nullptr));
    f->setWindowIcon(Frame->windowIcon());
    if (f->ShowModal() != mrOk || !f->cdsCEP || f->cdsCEP->IsEmpty())
      return false;
    TCacheDataSet* r = f->cdsCEP.get();
    const auto texto = [r](const char* Coluna) { return r->FieldByName(QString::fromLatin1(Coluna))->AsString(); };
    E = {texto("CEP"),         texto("TIPOLOGRADOURO"), texto("NOMELOGRADOURO"),
         texto("COMPLEMENTO"), texto("BAIRRO"),         texto("CIDADE"),
         texto("UF"),          texto("TIPOLOCALIDADE")};
    return true;
  };
}
