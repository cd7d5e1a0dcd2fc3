/*
 * Shows one customer or supplier, identified by CodColCfo and CodCfo, in a modal window with pages
 * for identification, movements and financial entries. Mostra builds and runs it; FormShow then
 * binds and opens the party's query and lists the open entries. The movements page, the contacts
 * and the address pages after the first are built when the user first chooses them, and each
 * builder has its own test for "already built". The entries' radio buttons go through
 * AbreLancamentos, which rewrites the query and keeps in FBaixados the kind of list that the
 * totals need. Totals, search and calculated fields then work on whatever that query holds.
 */
#include "MDvLanctosAbertos.h"
#include "MDMovRotinas.h"
#include "MDParametros.h"
#include "MDuMovUtil.h"
#include "PEDadosApp.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuListaLancamentos.h"
#include "PEuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSSQLUtils.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "QXSHelp.h"
#include "ui/Dialogs.h"
#include <QtCore/QEvent>
#include <QtCore/QSet>
#include <memory>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Creates the query closed. Owner becomes its parent, and the object name set here is also the
// prefix that CampoCalculado uses for its fields.
TQXSQuery* NovaConsulta(QObject* Owner, const char* Nome, const QString& Sql)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(Sql);
  return q;
}

// Names the field and marks it as calculated before attaching it to the dataset; its value comes
// from OnCalcFields, not from the SELECT. The object name joins both names, as in
// qMovimentosCALCSTATUS. The field is returned so that a caller can set its Size.
TField* CampoCalculado(TDataSet* D, TField* F, const QString& Nome, const QString& Rotulo)
{
  F->FieldName = Nome;
  F->setObjectName(D->objectName() + Nome);
  F->FieldKind = fkCalculated;
  F->DisplayLabel = Rotulo;
  F->SetDataSet(D);
  return F;
}

// Makes a grid for viewing: no edit triggers, and a click selects the whole row, which the total
// of selected entries relies on.
TQXSDBGrid* NovaGrade(QWidget* Pai, const char* Nome, TQXSDataSource* Fonte)
{
  auto* g = new TQXSDBGrid(Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->SetDataSource(Fonte);
  return g;
}

// Runs Acao once, before the first focus, click, key or wheel turn reaches the control.
class TAoUsar : public QObject {
public:
  // The control is the parent, so a filter that was never triggered goes away together with it.
  TAoUsar(QWidget* Alvo, std::function<void()> Acao) : QObject(Alvo), FAcao(std::move(Acao))
  {
    Alvo->installEventFilter(this);
  }
  // Returns false in every case, so the event that set off the action still reaches the control,
  // which by then has its new content.
  bool eventFilter(QObject* Objeto, QEvent* Evento) override
  {
    switch (Evento->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      if (FAcao) {
        Objeto->removeEventFilter(this);
        // The action can cause further events on the same control. Taking it out of the member and
        // removing the filter first keeps it from running twice, and deleteLater is used because
        // this object is still inside its own method.
        const std::function<void()> acao = std::move(FAcao);
        FAcao = nullptr;
        deleteLater();
        RunGuarded(acao);
      }
      break;
    default: break;
    }
    return false;
  }

private:
  std::function<void()> FAcao;
};

// The pointer need not be kept: the filter belongs to Alvo and deletes itself after its single
// run.
void AoUsar(QWidget* Alvo, std::function<void()> Acao) { new TAoUsar(Alvo, std::move(Acao)); }

// Controls made on a page already shown appear with it at once, not at the next event.
void MostraFilhos(QWidget* Pagina)
{
  // On a page not yet visible nothing is needed, as Qt shows the children together with their
  // page.
  if (!Pagina->isVisible())
    return;
  // Direct children are enough, since showing a widget also shows its own children. Those hidden
  // on purpose, by an explicit hide, stay hidden.
  for (QWidget* w : Pagina->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
      w->setVisible(true);
}

// Gives an invalid date when the text is incomplete or names no real day, such as 31/02/2024.
QDate DataDigitada(QLineEdit* E) { return QDate::fromString(E->text(), QStringLiteral("dd/MM/yyyy")); }

// caption, object name, then the columns of street, number, complement, district, city, state,
// postal code, telephone, country, fax, e-mail and contact
const struct {
  const char* Pagina;
  const char* Nome;
  // The order must match the captions in CriaEndereco, which pairs them by index. The names must
  // also be in the SELECT of qCliFor, and can't be derived by adding a suffix: see COMPLEMENTREGA
  // and PAISPAGTO.
  const char* Colunas[12];
} kEnderecos[] = {
    {"Endereço",
     "tsEndereco",
     {"RUA", "NUMERO", "COMPLEMENTO", "BAIRRO", "CIDADE", "CODETD", "CEP", "TELEFONE", "PAIS", "FAX", "EMAIL",
      "CONTATO"}},
    {"Pagamento",
     "tsPagamento",
     {"RUAPGTO", "NUMEROPGTO", "COMPLEMENTOPGTO", "BAIRROPGTO", "CIDADEPGTO", "CODETDPGTO", "CEPPGTO", "TELEFONEPGTO",
      "PAISPAGTO", "FAXPGTO", "EMAILPGTO", "CONTATOPGTO"}},
    {"Entrega",
     "tsEntrega",
     {"RUAENTREGA", "NUMEROENTREGA", "COMPLEMENTREGA", "BAIRROENTREGA", "CIDADEENTREGA", "CODETDENTREGA", "CEPENTREGA",
      "TELEFONEENTREGA", "PAISENTREGA", "FAXENTREGA", "EMAILENTREGA", "CONTATOENTREGA"}},
};

// Ends after a complete condition and a space, so that callers can append either ORDER BY or a
// further AND. NOMETIPOMOV joins code and name for display, while CODTMV is kept as the value.
const QString kSelectTipos = QStringLiteral(
    "SELECT CODCOLIGADA, CODTMV, CODTMV || ' - ' || NOME AS NOMETIPOMOV, EDICAONUMEROMOV FROM TTMV WHERE "
    "CODCOLIGADA = :CODCOLIGADA ");

}  // namespace

// Builds the frame, with the movements page still empty. The pages are added in the order
// identification, movements, entries, and the help contexts depend on that order.
TfvLanctosAbertos::TfvLanctosAbertos(QWidget* Owner, const QString& CodCfo_, int CodColCfo_, int /*Classe*/)
    : TfQXSChild(Owner), CodCfo(CodCfo_), CodColCfo(CodColCfo_)
{
  SetName(QStringLiteral("fvLanctosAbertos"));
  SetCaption(QStringLiteral("Lançamentos em Aberto e Vencidos e Baixados"));
  auto* lay = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  lay->addWidget(PageControl, 1);
  CriaIdentificacao();
  tsMovimentacoes = new QWidget;
  tsMovimentacoes->setObjectName(QStringLiteral("tsMovimentacoes"));
  PageControl->addTab(tsMovimentacoes, QStringLiteral("Movimentações"));
  CriaLancamentos();

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOK = AddButton(this, botoes, "btnOK", QStringLiteral("&OK"));
  btnAjuda = AddButton(this, botoes, "btnAjuda", QStringLiteral("&Ajuda"));
  lay->addLayout(botoes);
  BindModalResult(btnOK, mrOk);
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] {
            // One help context per page, by tab index; with no valid index the first is used.
            static const int contextos[] = {5422, 5423, 5424};
            const int i = PageControl->currentIndex();
            FormHelp(HELP_CONTEXT, contextos[i >= 0 && i < 3 ? i : 0]);
          }));
  // the movements page is made when first chosen
  connect(PageControl, &QTabWidget::currentChanged, this, Guarded([this](int I) {
            // Follows the same numbering as the help button: tab 2, the entries, gives 5424. The
            // index is -1 when there is no current page, which counts as tab 0.
            HelpContext = 5422 + (I < 0 ? 0 : I);
            if (PageControl->widget(I) == tsMovimentacoes && !qMovimentos)
              CriaMovimentacoes();
          }));
  HelpContext = 5422;
  resize(1000, 640);

  PageControl->setCurrentWidget(tsIdentificacao);
  pcEnderecos->setCurrentIndex(0);
}

// Cuts the sources off from their queries before the form's children are destroyed, so that no
// source still refers to a query that is gone. dsMovimentos is set up with the movements page,
// hence the null test.
TfvLanctosAbertos::~TfvLanctosAbertos()
{
  for (TQXSDataSource* d : {dsCliFor, dsContatos, dsMovimentos, dsLancamentos})
    if (d)
      d->SetDataSet(nullptr);
}

// Blocks until the window closes and returns its modal result. The unique_ptr destroys the window
// on an exception too, ahead of Owner. AfterConstruction has to come between the constructor and
// ShowModal.
int TfvLanctosAbertos::Mostra(QWidget* Owner, const QString& CodCfo, int CodColCfo, int Classe)
{
  std::unique_ptr<TfvLanctosAbertos> f(new TfvLanctosAbertos(Owner, CodCfo, CodColCfo, Classe));
  f->AfterConstruction();
  return f->ShowModal();
}

// Prepares the two queries without opening them: FormShow opens qCliFor, and AbreContatos opens
// qContatos. The single row of qCliFor carries the columns of the three address pages, so a page
// built later finds its data already loaded.
void TfvLanctosAbertos::CriaIdentificacao()
{
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageControl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  qCliFor = NovaConsulta(this, "qCliFor",
                         QStringLiteral(
                             "SELECT CODCOLIGADA,CODCFO,NOMEFANTASIA,CGCCFO,NOME,INSCRESTADUAL,RUA, NUMERO, "
                             "COMPLEMENTO, BAIRRO, CIDADE, CODETD, CEP, TELEFONE, PAIS, FAX, EMAIL, CONTATO, TELEX, "
                             "RUAPGTO, NUMEROPGTO, COMPLEMENTOPGTO, BAIRROPGTO, CIDADEPGTO, CODETDPGTO, CEPPGTO, "
                             "TELEFONEPGTO, PAISPAGTO, FAXPGTO, EMAILPGTO, CONTATOPGTO, RUAENTREGA, NUMEROENTREGA, "
                             "COMPLEMENTREGA, BAIRROENTREGA, CIDADEENTREGA, CODETDENTREGA, CEPENTREGA, "
                             "TELEFONEENTREGA, PAISENTREGA, FAXENTREGA, EMAILENTREGA, CONTATOENTREGA, CAMPOLIVRE, "
                             "LIMITECREDITO, PAGREC FROM FCFO WHERE CODCOLIGADA = :CODCOLIGADA AND CODCFO = :CODCFO"));
  dsCliFor = new TQXSDataSource(this);
  dsCliFor->SetDataSet(qCliFor);
  qContatos =
      NovaConsulta(this, "qContatos",
                   QStringLiteral("SELECT * FROM FCFOCONTATO WHERE CODCOLIGADA = :CODCOLIGADA AND CODCFO = :CODCFO"));
  dsContatos = new TQXSDataSource(this);
  dsContatos->SetDataSet(qContatos);

  const auto edit = [this](QWidget* Pai, QGridLayout* G, int Linha, int Coluna, const QString& Rotulo,
                           const QString& Campo) { NovoCampo(Pai, G, Linha, Coluna, Rotulo, Campo); };
  auto* v = new QVBoxLayout(tsIdentificacao);
  auto* g = new QGridLayout;
  edit(tsIdentificacao, g, 0, 0, QStringLiteral("Código Cli./For.:"), QStringLiteral("CODCFO"));
  edit(tsIdentificacao, g, 0, 1, QStringLiteral("Nome Fantasia:"), QStringLiteral("NOMEFANTASIA"));
  edit(tsIdentificacao, g, 1, 0, QStringLiteral("CNPJ/CPF/CEI:"), QStringLiteral("CGCCFO"));
  edit(tsIdentificacao, g, 1, 1, QStringLiteral("Nome:"), QStringLiteral("NOME"));
  edit(tsIdentificacao, g, 2, 0, QStringLiteral("Inscrição Estadual:"), QStringLiteral("INSCRESTADUAL"));
  edit(tsIdentificacao, g, 2, 1, QStringLiteral("Campo Livre:"), QStringLiteral("CAMPOLIVRE"));
  v->addLayout(g);

  pcEnderecos = new QTabWidget(tsIdentificacao);
  pcEnderecos->setObjectName(QStringLiteral("pcEnderecos"));
  v->addWidget(pcEnderecos, 1);
  // the address page goes in now; the others and the contacts are made when first chosen
  for (const auto& e : kEnderecos) {
    auto* p = new QWidget;
    // The pages go in following kEnderecos, so tab index and table index are the same; the
    // contacts come after them as the last tab, where CriaContatos looks for it.
    p->setObjectName(QString::fromLatin1(e.Nome));
    pcEnderecos->addTab(p, QString::fromUtf8(e.Pagina));
  }
  auto* contatos = new QWidget;
  contatos->setObjectName(QStringLiteral("tsContatos"));
  pcEnderecos->addTab(contatos, QStringLiteral("Contatos"));
  // Called directly because the first tab is already current and its change signal is not
  // connected yet.
  CriaEndereco(0);
  // Tabs 0 to 2 are addresses and lead to CriaEndereco; tab 3 is recognised by its object name.
  connect(pcEnderecos, &QTabWidget::currentChanged, this, Guarded([this](int I) {
            if (I >= 0 && I < int(std::size(kEnderecos)))
              CriaEndereco(I);
            else if (pcEnderecos->widget(I) && pcEnderecos->widget(I)->objectName() == u"tsContatos")
              CriaContatos();
          }));
}

// Coluna counts pairs of caption and edit, not grid columns: pair 1 puts its caption in grid
// column 2 and its edit in column 3. The edit is read-only and bound to qCliFor through dsCliFor,
// which must exist by then.
void TfvLanctosAbertos::NovoCampo(QWidget* Pai, QGridLayout* G, int Linha, int Coluna, const QString& Rotulo,
                                  const QString& Campo)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QStringLiteral("c") + Campo);
  e->SetDataSource(dsCliFor);
  e->SetDataField(Campo);
  e->setReadOnly(true);
  auto* l = new QLabel(Rotulo, Pai);
  l->setBuddy(e);
  G->addWidget(l, Linha, Coluna * 2);
  G->addWidget(e, Linha, Coluna * 2 + 1);
}

// Fills one address page; Indice must be a valid index of kEnderecos. The page's layout tells
// whether it was built before, so choosing the tab again changes nothing.
void TfvLanctosAbertos::CriaEndereco(int Indice)
{
  QWidget* p = pcEnderecos->widget(Indice);
  if (p->layout())
    return;
  const auto& e = kEnderecos[Indice];
  const char* rotulos[] = {"Rua:", "Número:",   "Complemento:", "Bairro:", "Cidade:", "Estado:",
                           "CEP:", "Telefone:", "País:",        "Fax:",    "E-mail:", "Contato:"};
  auto* pg = new QGridLayout(p);
  // Two fields per row: i = 7, the telephone, lands in row 3, second pair. The 12 here, the
  // captions and Colunas have to change together.
  for (int i = 0; i < 12; ++i)
    NovoCampo(p, pg, i / 2, i % 2, QString::fromUtf8(rotulos[i]), QString::fromLatin1(e.Colunas[i]));
  // The mobile number is read from the TELEX column and exists for the main address alone, in row
  // 6 below the six common rows.
  if (Indice == 0)
    NovoCampo(p, pg, 6, 0, QStringLiteral("Celular:"), QStringLiteral("TELEX"));
  pg->setRowStretch(7, 1);
  MostraFilhos(p);
}

// Builds the contacts grid once; grdContatos being set marks it as built.
void TfvLanctosAbertos::CriaContatos()
{
  if (grdContatos)
    return;
  QWidget* contatos = pcEnderecos->widget(pcEnderecos->count() - 1);
  auto* cl = new QVBoxLayout(contatos);
  grdContatos = NovaGrade(contatos, "grdContatos", dsContatos);
  QList<std::pair<QString, QString>> colunasContatos;
  for (const auto& [campo, titulo] :
       {std::pair{"IDCONTATO", "Código"}, std::pair{"NOME", "Nome"}, std::pair{"EMAIL", "E-mail"},
        std::pair{"TELEFONE", "Telefone"}, std::pair{"RAMAL", "Ramal"}, std::pair{"FAX", "Fax"}})
    colunasContatos.append({QString::fromLatin1(campo), QString::fromUtf8(titulo)});
  grdContatos->AddColumns(colunasContatos);
  cl->addWidget(grdContatos);
  MostraFilhos(contatos);
  // Once the form has been shown, the contacts are read right here. Before that, FormShow does it
  // when it finds the grid in place.
  if (FMostrado)
    AbreContatos();
}

// Closes first so that the new parameter values take effect with the next Open.
void TfvLanctosAbertos::AbreContatos()
{
  qContatos->Close();
  qContatos->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColCfo);
  qContatos->ParamByName(QStringLiteral("CODCFO"))->SetAsString(CodCfo);
  qContatos->Open();
}

// Runs once, when the movements tab is first chosen: the constructor's handler tests qMovimentos,
// which is set here. It creates the filters, the query and the grid, and loads the movement types
// at the end, when the controls they go into exist. The query itself opens in btnPesquisarClick.
void TfvLanctosAbertos::CriaMovimentacoes()
{
  auto* v = new QVBoxLayout(tsMovimentacoes);
  auto* g = new QGridLayout;
  const auto combo = [this](const char* Nome) {
    auto* c = new QComboBox(tsMovimentacoes);
    c->setObjectName(QString::fromLatin1(Nome));
    c->setMinimumContentsLength(30);
    return c;
  };
  cbTipoMovIni = combo("cbTipoMovIni");
  cbTipoMovFim = combo("cbTipoMovFim");
  cbStatus = combo("cbStatus");
  cbStatus->setMinimumContentsLength(15);
  const auto data = [this](const char* Nome) {
    auto* e = new QLineEdit(tsMovimentacoes);
    e->setObjectName(QString::fromLatin1(Nome));
    e->setInputMask(QStringLiteral("99/99/9999"));
    // Both ends of the period start as today, so an unchanged period covers the current day.
    e->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    e->setMaximumWidth(100);
    return e;
  };
  edtDataIni = data("edtDataIni");
  edtDataFim = data("edtDataFim");
  btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), tsMovimentacoes);
  btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
  g->addWidget(new QLabel(QStringLiteral("Tipo de Movimento:"), tsMovimentacoes), 0, 0);
  g->addWidget(cbTipoMovIni, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("a"), tsMovimentacoes), 0, 2);
  g->addWidget(cbTipoMovFim, 0, 3);
  g->addWidget(new QLabel(QStringLiteral("Período:"), tsMovimentacoes), 1, 0);
  auto* periodo = new QHBoxLayout;
  periodo->addWidget(edtDataIni);
  periodo->addWidget(new QLabel(QStringLiteral("a"), tsMovimentacoes));
  periodo->addWidget(edtDataFim);
  periodo->addStretch();
  g->addLayout(periodo, 1, 1);
  g->addWidget(new QLabel(QStringLiteral("Status:"), tsMovimentacoes), 1, 2);
  g->addWidget(cbStatus, 1, 3);
  g->addWidget(btnPesquisar, 1, 4);
  g->setColumnStretch(5, 1);
  v->addLayout(g);

  // The type range includes both ends, while the date range leaves out DATAFIM; btnPesquisarClick
  // therefore passes the day after the one typed. The further columns, such as IDMOVPEDDESDOBRADO
  // and FLAGAGRUPADOPECUNO, are there for MovimentosCalcFields.
  qMovimentos =
      NovaConsulta(this, "qMovimentos",
                   QStringLiteral(
                       "SELECT CODFILIAL, CODTMV, NUMEROMOV, SERIE, DATAMOVIMENTO, VALORLIQUIDO, STATUS, IDMOV, "
                       "IDMOVPEDDESDOBRADO, IDMOVLCTPECUNO, DATAPROGRAMACAO, FLAGAGRUPADOPECUNO, IDOBJOF, CODUSUARIO "
                       "FROM TMOV WHERE CODCOLIGADA = :CODCOLIGADA AND (CODTMV >= :CODTMVINI AND CODTMV <= :CODTMVFIM) "
                       "AND DATAMOVIMENTO >= :DATAINI AND DATAMOVIMENTO < :DATAFIM AND CODCOLCFO =:CODCOLCFO AND "
                       "CODCFO = :CODCFO AND STATUS =:STATUS ORDER BY NUMEROMOV"));
  CampoCalculado(qMovimentos, new TStringField(qMovimentos), QStringLiteral("CALCSTATUS"), QStringLiteral("Status"))
      ->Size = 40;
  qMovimentos->OnCalcFields = [this](TDataSet* D) { MovimentosCalcFields(D); };
  // Applied after each open, with the number of decimals from the general parameters; if there are
  // none, the field keeps its own format.
  qMovimentos->AfterOpen = [](TDataSet* D) {
    if (const TCacheParItemGerais* p = ParametrosGeraisAtuais())
      D->FieldByName(QStringLiteral("VALORLIQUIDO"))->DisplayFormat = FormatColumnMask(p->NumDecValores());
  };
  dsMovimentos = new TQXSDataSource(this);
  dsMovimentos->SetDataSet(qMovimentos);
  grdMovimentos = NovaGrade(tsMovimentacoes, "grdMovimentos", dsMovimentos);
  QList<std::pair<QString, QString>> colunasMovimentos;
  // The grid shows the readable CALCSTATUS instead of the STATUS letter.
  for (const auto& [campo, titulo] :
       {std::pair{"CODFILIAL", "Filial"}, std::pair{"CODTMV", "Tipo Mov."}, std::pair{"NUMEROMOV", "Nº do Movimento"},
        std::pair{"SERIE", "Série"}, std::pair{"DATAMOVIMENTO", "Data do Movimento"},
        std::pair{"VALORLIQUIDO", "Valor Líquido"}, std::pair{"CALCSTATUS", "Status"},
        std::pair{"CODUSUARIO", "Usuário"}})
    colunasMovimentos.append({QString::fromLatin1(campo), QString::fromUtf8(titulo)});
  grdMovimentos->AddColumns(colunasMovimentos);
  v->addWidget(grdMovimentos, 1);

  // Connected before the list is filled, which is why CarregaTipos blocks the combo's signals.
  connect(cbTipoMovIni, &QComboBox::currentIndexChanged, this, Guarded([this] { TipoIniAlterado(); }));
  connect(btnPesquisar, &QPushButton::clicked, this, Guarded([this] { btnPesquisarClick(); }));
  MostraFilhos(tsMovimentacoes);
  CarregaTipos();
}

// Builds the entries page at once, unlike the movements page, because FormShow lists the open
// entries as soon as the window appears. The query has to exist before the source, and the source
// before the grid.
void TfvLanctosAbertos::CriaLancamentos()
{
  tsLancamentos = new QWidget;
  tsLancamentos->setObjectName(QStringLiteral("tsLancamentos"));
  PageControl->addTab(tsLancamentos, QStringLiteral("Lançamentos"));
  auto* v = new QVBoxLayout(tsLancamentos);
  auto* busca = new QHBoxLayout;
  cbCampoBusca = new QComboBox(tsLancamentos);
  cbCampoBusca->setObjectName(QStringLiteral("cbCampoBusca"));
  // as wide as its minimum text: the fields' captions are not measured one by one
  cbCampoBusca->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbCampoBusca->setMinimumContentsLength(30);
  edtBusca = new QLineEdit(tsLancamentos);
  edtBusca->setObjectName(QStringLiteral("edtBusca"));
  btnLocalizar = new QPushButton(QStringLiteral("Localizar"), tsLancamentos);
  btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
  btnLocalizar->setEnabled(false);
  btnConfigurar = new QPushButton(QStringLiteral("Configurar Colunas"), tsLancamentos);
  btnConfigurar->setObjectName(QStringLiteral("btnConfigurar"));
  busca->addWidget(cbCampoBusca);
  busca->addWidget(edtBusca, 1);
  busca->addWidget(btnLocalizar);
  busca->addWidget(btnConfigurar);
  v->addLayout(busca);

  // The condition 0=1 matches no row. AbreLancamentos replaces this text before it opens the
  // query.
  qLancamentos =
      NovaConsulta(this, "qLancamentos", QStringLiteral("SELECT FTDO.CODTDO, FLAN.* FROM FLAN,FTDO WHERE 0=1"));
  qLancamentos->AfterOpen = [](TDataSet* D) { FormataCamposValor(D, ParametrosPecuno()->NumCasasDecimais); };
  CampoCalculado(qLancamentos, new TIntegerField(qLancamentos), QStringLiteral("DIASATRASO"),
                 QStringLiteral("Dias em Atraso"));
  // LancamentosCalcFields fills DIASATRASO alone; Icone and Status exist so that the first two
  // grid columns have a field to bind to.
  for (const char* nome : {"Icone", "Status"})
    CampoCalculado(qLancamentos, new TStringField(qLancamentos), QString::fromLatin1(nome), QString::fromLatin1(nome))
        ->Size = 1;
  qLancamentos->OnCalcFields = [this](TDataSet* D) { LancamentosCalcFields(D); };
  dsLancamentos = new TQXSDataSource(this);
  dsLancamentos->SetDataSet(qLancamentos);
  grdLancamentos = NovaGrade(tsLancamentos, "grdLancamentos", dsLancamentos);
  // Several rows may be selected, for btnTotalSelecionadosClick to add up.
  grdLancamentos->MultiSelect = true;
  grdLancamentos->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grdLancamentos->SetSortColumns(true);
  grdLancamentos->setItemDelegate(new TBitmapLancamentoDelegate(grdLancamentos));
  QList<std::pair<QString, QString>> colunas = {{"Icone", "Ícone"},
                                                {"Status", "Status "},
                                                {"NUMERODOCUMENTO", "No. Documento"},
                                                {"DATAEMISSAO", "Emissão"},
                                                {"DATAVENCIMENTO", "Vencimento"},
                                                {"VALORORIGINAL", "Valor Original"},
                                                {"VALORBAIXADO", "Valor Baixado"},
                                                {"DATAPREVBAIXA", "Prev. Baixa"},
                                                {"HISTORICO", "Histórico"},
                                                {"CODCCUSTO", "C. Custo"},
                                                {"VALORJUROS", "Juros"},
                                                {"DATABAIXA", "Baixa"},
                                                {"VALORDESCONTO", "Desconto"},
                                                {"NUMEROCHEQUE", "Cheque"}};
  // Adds VALOROP1 to VALOROP8; the loop further down adds CODTB1PCN to CODTB5PCN in the same way.
  for (int n = 1; n <= 8; ++n)
    colunas.append({QStringLiteral("VALOROP%1").arg(n), QStringLiteral("Valor Op.%1").arg(n)});
  colunas.append({QStringLiteral("CODCOLCXA"), QStringLiteral("Coligada Caixa")});
  colunas.append({QStringLiteral("CODCXA"), QStringLiteral("Caixa")});
  colunas.append({QStringLiteral("CODTDO"), QStringLiteral("Tipo Doc.")});
  colunas.append({QStringLiteral("CODFILIAL"), QStringLiteral("Filial")});
  colunas.append({QStringLiteral("CODDEPARTAMENTO"), QStringLiteral("Departamento")});
  for (int n = 1; n <= 5; ++n)
    colunas.append({QStringLiteral("CODTB%1PCN").arg(n), QStringLiteral("Tabela opcional%1").arg(n)});
  colunas.append({QStringLiteral("DIASATRASO"), QStringLiteral("Dias em Atraso")});
  grdLancamentos->AddColumns(colunas);
  v->addWidget(grdLancamentos, 1);

  auto* rodape = new QHBoxLayout;
  auto* credito = new QGroupBox(QStringLiteral(" Crédito "), tsLancamentos);
  credito->setObjectName(QStringLiteral("gbCredito"));
  auto* cl = new QHBoxLayout(credito);
  cl->addWidget(new QLabel(QStringLiteral("Limite:"), credito));
  lLimite = new QLabel(credito);
  lLimite->setObjectName(QStringLiteral("lLimite"));
  cl->addWidget(lLimite);
  rodape->addWidget(credito);
  auto* lancs = new QGroupBox(QStringLiteral(" Lançamentos "), tsLancamentos);
  lancs->setObjectName(QStringLiteral("gbLancamentos"));
  auto* lg = new QGridLayout(lancs);
  // The shared parent box makes the three buttons exclude one another, with no button group
  // needed.
  const auto radio = [lancs](const char* Nome, const QString& Texto) {
    auto* r = new QRadioButton(Texto, lancs);
    r->setObjectName(QString::fromLatin1(Nome));
    return r;
  };
  rbVencidos = radio("rbVencidos", QStringLiteral("Lançamentos vencidos nesta coligada"));
  rbAbertos = radio("rbAbertos", QStringLiteral("Lançamentos em aberto nesta coligada"));
  rbBaixados = radio("rbBaixados", QStringLiteral("Lançamentos baixados nesta coligada"));
  rbAbertos->setChecked(true);
  lg->addWidget(rbVencidos, 0, 0);
  lg->addWidget(rbAbertos, 1, 0);
  lg->addWidget(rbBaixados, 2, 0);
  lg->addWidget(new QLabel(QStringLiteral("Valores em Aberto:"), lancs), 0, 1);
  btnTotalColigada = new QPushButton(QStringLiteral("Total lançamentos nesta coligada"), lancs);
  btnTotalColigada->setObjectName(QStringLiteral("btnTotalColigada"));
  btnTotalSelecionados = new QPushButton(QStringLiteral("Total lançamentos selecionados"), lancs);
  btnTotalSelecionados->setObjectName(QStringLiteral("btnTotalSelecionados"));
  lTotalColigada = new QLabel(lancs);
  lTotalColigada->setObjectName(QStringLiteral("lTotalColigada"));
  lTotalSelecionados = new QLabel(lancs);
  lTotalSelecionados->setObjectName(QStringLiteral("lTotalSelecionados"));
  lg->addWidget(btnTotalColigada, 1, 1);
  lg->addWidget(lTotalColigada, 1, 2);
  lg->addWidget(btnTotalSelecionados, 2, 1);
  lg->addWidget(lTotalSelecionados, 2, 2);
  lg->setColumnStretch(2, 1);
  rodape->addWidget(lancs, 1);
  v->addLayout(rodape);

  // Uses clicked, which a setChecked from code does not send. Checking a button in code therefore
  // lists nothing, and FormShow has to call ListaAbertos itself.
  connect(rbAbertos, &QRadioButton::clicked, this, Guarded([this] { ListaAbertos(); }));
  connect(rbBaixados, &QRadioButton::clicked, this, Guarded([this] { ListaBaixados(); }));
  connect(rbVencidos, &QRadioButton::clicked, this, Guarded([this] { ListaVencidos(); }));
  connect(btnTotalColigada, &QPushButton::clicked, this, Guarded([this] { btnTotalColigadaClick(); }));
  connect(btnTotalSelecionados, &QPushButton::clicked, this, Guarded([this] { btnTotalSelecionadosClick(); }));
  connect(btnLocalizar, &QPushButton::clicked, this, Guarded([this] { btnLocalizarClick(); }));
  connect(btnConfigurar, &QPushButton::clicked, this, Guarded([this] {
            TfQXSViewConfig dialogo(this);
            dialogo.Executa(grdLancamentos);
          }));
  // An empty date mask still returns its separators, "//", so they are removed before the test;
  // otherwise the button would be enabled with no date typed.
  connect(edtBusca, &QLineEdit::textChanged, this,
          [this] { btnLocalizar->setEnabled(!edtBusca->text().remove(u'/').trimmed().isEmpty()); });
  connect(cbCampoBusca, &QComboBox::currentIndexChanged, this, Guarded([this] { CampoBuscaAlterado(); }));
}

// Loads the party's data. FMostrado is set before anything else is read, so that a contacts page
// built from now on opens its own query.
void TfvLanctosAbertos::FormShow()
{
  TfQXSChild::FormShow();
  FMostrado = true;
  qCliFor->Close();
  qCliFor->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColCfo);
  qCliFor->ParamByName(QStringLiteral("CODCFO"))->SetAsString(CodCfo);
  qCliFor->Open();
  // the contacts are read when their page is made
  if (grdContatos)
    AbreContatos();
  // With no row for the party the limit stays blank, which differs from a limit of zero.
  lLimite->setText(qCliFor->IsEmpty()
                       ? QString()
                       : FormataValor(qCliFor->FieldByName(QStringLiteral("LIMITECREDITO"))->AsCurrency()));
  rbAbertos->setChecked(true);
  ListaAbertos();
  // The window opens on the identification page, whichever page was current before.
  PageControl->setCurrentWidget(tsIdentificacao);
}

// Lists the party's entries in the current company. StatusLan 0 gives the open ones and 1 the
// settled ones; Vencidos narrows the list to those past due. The condition is built piece by
// piece, and the search fields are loaded at the end because they need an open query.
void TfvLanctosAbertos::AbreLancamentos(int StatusLan, bool Vencidos)
{
  // The totals on screen belong to the list being replaced.
  lTotalColigada->clear();
  lTotalSelecionados->clear();
  // Kept for the two total buttons, which pass it on to SomaListaLancamentos.
  FBaixados = StatusLan == 1;
  // the party's code is bound, never pasted
  QString sql = QStringLiteral(
      "SELECT FTDO.CODTDO, FLAN.* FROM FLAN,FTDO WHERE FLAN.CODCOLIGADA=:1 AND FLAN.CODCOLCFO=:2 AND "
      "FLAN.CODCFO=:3 AND STATUSLAN=:4 AND ");
  // The values must follow the order in which the markers stand in the text, not their digits.
  // Without Vencidos the marker :5 is left out, and :6 takes the fifth value. The current company
  // and the party's own company are separate values and may differ.
  QVariantList valores{CurrentCodColigada(), CodColCfo, CodCfo, StatusLan};
  if (Vencidos) {
    // Strictly before midnight of the base date, so an entry due on the base date itself is not
    // overdue yet.
    sql += QStringLiteral("DATAVENCIMENTO<:5 AND ");
    valores << QDateTime(PEDadosApp()->GetDataBase(), QTime(0, 0));
  }
  // entries and document types without the column set are not the excluded kind
  sql += QStringLiteral(
      "(NFOUDUP IS NULL OR NFOUDUP <> :6) AND FLAN.CODCOLIGADA=FTDO.CODCOLIGADA AND FLAN.CODTDO=FTDO.CODTDO AND "
      "(FTDO.EDEVOLUCAO IS NULL OR FTDO.EDEVOLUCAO <> :7) ");
  valores << 1 << 4;
  // This exclusion depends on a parameter and does not apply to the overdue list. Its marker
  // stands last in the text, so its value is appended last.
  if (!Vencidos && ParametrosPecuno()->DesconsideraLanPagLimCred) {
    sql += QStringLiteral(" AND FLAN.PAGREC <> :8 ");
    valores << 2;
  }
  qLancamentos->Close();
  PrepareSQLDataSet(qLancamentos, sql, valores);
  qLancamentos->Open();
  // Loaded at the first opening; later lists keep the field the user has chosen.
  if (cbCampoBusca->count() == 0)
    CarregaCamposBusca();
}

// CarregaConfigGrid runs after the query is open; the settled and overdue lists open without it.
void TfvLanctosAbertos::ListaAbertos()
{
  AbreLancamentos(0, false);
  CarregaConfigGrid(grdLancamentos);
}

void TfvLanctosAbertos::ListaBaixados() { AbreLancamentos(1, false); }

// Overdue entries are open ones, status 0, with the extra condition on the due date.
void TfvLanctosAbertos::ListaVencidos() { AbreLancamentos(0, true); }

// Counts days from the due date to today for an open entry, or to the settlement date for status 1
// or 3. Due on 10/03 with today 15/03 gives 5; due on 20/03 gives -5, not due yet. Today is the
// computer's date here, whereas the overdue list compares with GetDataBase.
void TfvLanctosAbertos::LancamentosCalcFields(TDataSet* D)
{
  TField* atraso = D->FieldByName(QStringLiteral("DIASATRASO"));
  const int status = D->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger();
  const QDate vencimento = D->FieldByName(QStringLiteral("DATAVENCIMENTO"))->AsDateTime().date();
  QDate ate;
  if (status == 0)
    ate = QDate::currentDate();
  else if (status == 1 || status == 3) {
    TField* baixa = D->FieldByName(QStringLiteral("DATABAIXA"));
    if (!baixa->IsNull())
      ate = baixa->AsDateTime().date();
  }
  // Without both dates the field is cleared rather than set to 0, since 0 means the due day
  // itself. That covers another status, an empty due date and an empty settlement date.
  if (vencimento.isValid() && ate.isValid())
    atraso->SetAsInteger(int(vencimento.daysTo(ate)));
  else
    atraso->Clear();
}

// Turns the status letter and the movement's links into the text of CALCSTATUS, for each row the
// grid needs. It reads columns by name, so they must stay in the SELECT of qMovimentos.
void TfvLanctosAbertos::MovimentosCalcFields(TDataSet* D)
{
  const auto campo = [D](const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); };
  QString status = campo("STATUS")->AsString().left(1);
  // An empty status counts as "A".
  if (status.isEmpty())
    status = QStringLiteral("A");
  campo("CALCSTATUS")
      ->SetAsString(StatusMovimentoTexto(status, campo("CODTMV")->AsString(), campo("IDMOV")->AsInteger(),
                                         campo("IDMOVPEDDESDOBRADO")->AsInteger(), campo("IDMOVLCTPECUNO")->AsInteger(),
                                         campo("FLAGAGRUPADOPECUNO")->AsInteger(), !campo("IDOBJOF")->IsNull()));
}

// Falls back to two decimals when the general parameters are not loaded.
QString TfvLanctosAbertos::FormataValor(Currency Valor) const
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return DbConvert::FormatFloat(FormatoCasasDecimais(p ? p->NumDecValores() : 2), Valor.ToDouble());
}

// Adds up the list now shown, whether open, overdue or settled, so the result changes with the
// radio button; AbreLancamentos clears the label for that reason.
void TfvLanctosAbertos::btnTotalColigadaClick()
{
  const Currency total = SomaListaLancamentos(qLancamentos, FBaixados);
  lTotalColigada->setText(
      QStringLiteral("Total na coligada %1: %2").arg(CurrentCodColigada()).arg(FormataValor(total)));
}

void TfvLanctosAbertos::btnTotalSelecionadosClick()
{
  const QList<int> linhas = grdLancamentos->SelectedRows();
  // The call without rows is the one that adds up the whole list, so an empty selection gets its
  // zero here, without a call.
  const Currency total = linhas.isEmpty() ? Currency() : SomaListaLancamentos(qLancamentos, FBaixados, linhas);
  lTotalSelecionados->setText(
      QStringLiteral("Total selecionados (%1): %2").arg(linhas.size()).arg(FormataValor(total)));
}

// The fields searched by text or date: the list first holds only the field it starts on (the
// second one, or the only one), and takes the others when the user first reaches it.
void TfvLanctosAbertos::CarregaCamposBusca()
{
  QList<TField*> campos;
  for (int i = 0; i < qLancamentos->FieldCount(); ++i) {
    TField* f = qLancamentos->Fields(i);
    // Calculated fields have no column to search, and the money and decimal types below are left
    // out too; integers, texts and dates stay.
    if (!f->Visible || f->FieldKind != fkData)
      continue;
    const TFieldType t = f->DataType;
    if (t == ftFloat || t == ftCurrency || t == ftBCD)
      continue;
    campos << f;
  }
  if (campos.isEmpty())
    return;
  const int inicial = campos.size() > 1 ? 1 : 0;
  {
    // Adding the first item changes the current index. The signal is blocked so that
    // CampoBuscaAlterado runs just once, by the direct call that follows.
    QSignalBlocker bloqueio(cbCampoBusca);
    cbCampoBusca->clear();
    cbCampoBusca->addItem(campos.at(inicial)->DisplayName(), campos.at(inicial)->FieldName);
  }
  CampoBuscaAlterado();
  // Names are kept instead of field pointers, because the query may be closed and reopened with
  // another list before the user reaches the combo; FindField looks them up again then.
  QStringList nomes;
  for (TField* f : campos)
    nomes << f->FieldName;
  AoUsar(cbCampoBusca, [this, nomes, inicial] {
    // Filling the list must not run CampoBuscaAlterado, which would erase the text already typed.
    QSignalBlocker bloqueio(cbCampoBusca);
    const QString atual = cbCampoBusca->currentData().toString();
    cbCampoBusca->clear();
    for (const QString& n : nomes)
      if (TField* f = qLancamentos->FindField(n))
        cbCampoBusca->addItem(f->DisplayName(), n);
    const int i = cbCampoBusca->findData(atual);
    // Goes back to the field in use. If it is gone, the starting index is taken, limited to the
    // last item; an empty list gives -1, no selection.
    cbCampoBusca->setCurrentIndex(i >= 0 ? i : std::min(inicial, cbCampoBusca->count() - 1));
  });
}

// Fits the search box to the chosen field: a date mask for dates, free text for the rest. The text
// is cleared before the mask changes, so that the old search is not forced into the new format.
void TfvLanctosAbertos::CampoBuscaAlterado()
{
  edtBusca->clear();
  TField* f = qLancamentos->FindField(cbCampoBusca->currentData().toString());
  const bool data = f && (f->DataType == ftDate || f->DataType == ftDateTime);
  edtBusca->setInputMask(data ? QStringLiteral("99/99/9999;_") : QString());
  edtBusca->clear();
}

// Searches from the first row and stops on the first match, which becomes the grid's current row.
// Without a match the query ends after its last row. Dates must be equal; other fields match by
// their beginning, whatever the case: "12" finds "1234" but not "0012".
void TfvLanctosAbertos::btnLocalizarClick()
{
  TField* f = qLancamentos->FindField(cbCampoBusca->currentData().toString());
  if (!f || !qLancamentos->Active())
    return;
  const QString texto = edtBusca->text();
  const bool data = f->DataType == ftDate || f->DataType == ftDateTime;
  const QDate dia = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
  for (qLancamentos->First(); !qLancamentos->Eof(); qLancamentos->Next()) {
    // The null test is needed because an incomplete date typed by the user and an empty field
    // would both give an invalid date, and two invalid dates compare as equal.
    const bool achou =
        data ? (!f->IsNull() && f->AsDateTime().date() == dia) : f->AsString().startsWith(texto, Qt::CaseInsensitive);
    if (achou)
      break;
  }
  edtBusca->setFocus();
  edtBusca->selectAll();
}

// Fills the initial type with the current company's movement types, after an empty item that
// stands for "none chosen". The final type and the status depend on that choice and so start
// empty.
void TfvLanctosAbertos::CarregaTipos()
{
  // Otherwise the first item added would become current and run TipoIniAlterado in the middle of
  // the filling.
  QSignalBlocker bloqueio(cbTipoMovIni);
  cbTipoMovIni->clear();
  cbTipoMovIni->addItem(QString());
  ForEachSQLRecord(kSelectTipos + QStringLiteral("ORDER BY CODTMV"), {CurrentCodColigada()}, [this](TDataSet* D) {
    cbTipoMovIni->addItem(D->FieldByName(QStringLiteral("NOMETIPOMOV"))->AsString(),
                          D->FieldByName(QStringLiteral("CODTMV"))->AsString());
  });
  cbTipoMovFim->clear();
  cbStatus->clear();
}

// Rebuilds the two lists that depend on the initial type. With the empty item chosen both stay
// empty, and btnPesquisarClick then asks for an initial type.
void TfvLanctosAbertos::TipoIniAlterado()
{
  cbStatus->clear();
  cbTipoMovFim->clear();
  const QString ini = cbTipoMovIni->currentData().toString();
  if (ini.isEmpty())
    return;
  // the final types share the initial one's code up to its last point
  const int ponto = ini.lastIndexOf(u'.');
  // "2.2.01" gives "2.2.%", the types of the same group; a code without a point, such as "5",
  // gives "5%".
  const QString padrao = (ponto < 0 ? ini : ini.left(ponto + 1)) + u'%';
  ForEachSQLRecord(kSelectTipos + QStringLiteral("AND CODTMV LIKE :CODTMVINI ORDER BY CODTMV"),
                   {CurrentCodColigada(), padrao}, [this](TDataSet* D) {
                     cbTipoMovFim->addItem(D->FieldByName(QStringLiteral("NOMETIPOMOV"))->AsString(),
                                           D->FieldByName(QStringLiteral("CODTMV"))->AsString());
                   });
  // Adding items has selected the first one; this undoes it, so the user must choose the final
  // type.
  cbTipoMovFim->setCurrentIndex(-1);
  CarregaStatus();
}

// Splits the text of ListaStatusMov: what comes before the colon is dropped, then letters stand
// before the comma and names after it, both separated by semicolons. "x:A;B,Um;Dois" shows Um for
// A and Dois for B. The letter is kept as the item's value, and no status is selected at first.
void TfvLanctosAbertos::CarregaStatus()
{
  cbStatus->clear();
  const QString lista = ListaStatusMov(cbTipoMovIni->currentData().toString());
  const QString resto = lista.mid(lista.indexOf(u':') + 1);
  const int virgula = resto.indexOf(u',');
  const QStringList letras = resto.left(virgula).split(u';');
  const QStringList nomes = resto.mid(virgula + 1).split(u';');
  // Runs over the letters; value(i) gives an empty name when there are fewer names than letters,
  // instead of reading outside the list.
  for (int i = 0; i < letras.size(); ++i)
    cbStatus->addItem(nomes.value(i), letras.at(i));
  cbStatus->setCurrentIndex(-1);
}

// Checks the three choices in order, stopping at the first one left open, and then binds the
// parameters and opens the query. Until the checks pass, the rows of the previous search stay in
// the grid.
void TfvLanctosAbertos::btnPesquisarClick()
{
  const QString ini = cbTipoMovIni->currentData().toString();
  const QString fim = cbTipoMovFim->currentData().toString();
  if (ini.isEmpty()) {
    ShowMessage(QStringLiteral("Informe o Tipo de Movimento inicial!"));
    return;
  }
  if (fim.isEmpty()) {
    ShowMessage(QStringLiteral("Informe o Tipo de Movimento final!"));
    return;
  }
  if (cbStatus->currentIndex() < 0) {
    ShowMessage(QStringLiteral("Selecione Status!"));
    return;
  }
  qMovimentos->Close();
  const auto par = [this](const char* Nome) { return qMovimentos->ParamByName(QString::fromLatin1(Nome)); };
  par("CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
  par("CODTMVINI")->SetAsString(ini);
  // Type codes are compared as text, so a final type that sorts before the initial one gives an
  // empty result.
  par("CODTMVFIM")->SetAsString(fim);
  par("DATAINI")->SetValue(QDateTime(DataDigitada(edtDataIni), QTime(0, 0)));
  // the end day counts whole
  par("DATAFIM")->SetValue(QDateTime(DataDigitada(edtDataFim).addDays(1), QTime(0, 0)));
  // The party's own company, apart from CODCOLIGADA, which is the current company that the
  // movements belong to.
  par("CODCOLCFO")->SetAsInteger(CodColCfo);
  par("CODCFO")->SetAsString(CodCfo);
  // Passes the letter stored with the item, not the name the user sees.
  par("STATUS")->SetAsString(cbStatus->currentData().toString());
  qMovimentos->Open();
}
