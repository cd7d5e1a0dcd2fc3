/*
 * Extends the customer and supplier list with the full set of columns, multiple selection, hints,
 * a global change and an e-mail wizard. It prepares the data set and columns before the inherited
 * FormCreate, which then keeps them, and uses the hooks around the query's opening to check the
 * row limit and set column visibility. Both actions on selected rows walk them through one helper
 * that returns to the starting row. Flags record what was taken from the module, and FormDestroy
 * gives back just that.
 */
#include "PEvCfoExt.h"
#include "DlgFiltro.h"
#include "MDuUtil.h"
#include "PEdAlterCfo.h"
#include "PEdSendEMailCliFor.h"
#include "PEmCfoExt.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QLocale>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

TfvCliForExt* fvCliForExt = nullptr;

namespace {

// The order here is the order in which the columns are added to the grid. A name without a visible
// field is hidden in ListaAberta, apart from ICONE_TIPO.
const char* const kColunasExt[] = {"ICONE_TIPO",
                                   "CODCFO",
                                   "NOMEFANTASIA",
                                   "NOME",
                                   "CGCCFO",
                                   "INSCRESTADUAL",
                                   "INSCRMUNICIPAL",
                                   "PESSOAFISOUJUR",
                                   "CONTRIBUINTE",
                                   "CIDENTIDADE",
                                   "CI_ORGAO",
                                   "LOOKCI_UF",
                                   "PAGREC",
                                   "RUA",
                                   "NUMERO",
                                   "COMPLEMENTO",
                                   "CEP",
                                   "BAIRRO",
                                   "CIDADE",
                                   "CODETD",
                                   "PAIS",
                                   "TELEFONE",
                                   "FAX",
                                   "TELEX",
                                   "EMAIL",
                                   "CONTATO",
                                   "RUAPGTO",
                                   "NUMEROPGTO",
                                   "COMPLEMENTOPGTO",
                                   "CEPPGTO",
                                   "BAIRROPGTO",
                                   "CIDADEPGTO",
                                   "CODETDPGTO",
                                   "PAISPAGTO",
                                   "TELEFONEPGTO",
                                   "FAXPGTO",
                                   "EMAILPGTO",
                                   "CONTATOPGTO",
                                   "RUAENTREGA",
                                   "NUMEROENTREGA",
                                   "COMPLEMENTREGA",
                                   "CEPENTREGA",
                                   "BAIRROENTREGA",
                                   "CIDADEENTREGA",
                                   "CODETDENTREGA",
                                   "PAISENTREGA",
                                   "TELEFONEENTREGA",
                                   "FAXENTREGA",
                                   "EMAILENTREGA",
                                   "CONTATOENTREGA",
                                   "CODTCF",
                                   "SIMBMOEDAINDEX",
                                   "CAMPOLIVRE",
                                   "CAMPOALFAOP1",
                                   "CAMPOALFAOP2",
                                   "CAMPOALFAOP3",
                                   "DATAOP1",
                                   "DATAOP2",
                                   "DATAOP3",
                                   "LIMITECREDITO",
                                   "CODMUNICIPIO",
                                   "CODCOLCONTAGER",
                                   "CODCONTAGER",
                                   "VALOROP1",
                                   "VALOROP2",
                                   "VALOROP3",
                                   "VALORULTIMOLAN",
                                   "PATRIMONIO",
                                   "TIPODOC",
                                   "CODFINALIDADE",
                                   "USUARIOALTERACAO",
                                   "DATAULTALTERACAO",
                                   "USUARIOCRIACAO",
                                   "TELEFONECOMERCIAL",
                                   "CAIXAPOSTAL",
                                   "CAIXAPOSTALENTREGA",
                                   "CAIXAPOSTALPAGAMENTO",
                                   "CEI",
                                   "IDCFO",
                                   "REPRESENTANTE",
                                   "VENDEDOR"};

// Pairs of field name and title. Columns not listed here get no title from this form.
const char* const kTitulos[][2] = {{"ICONE_TIPO", "Tipo"},
                                   {"LOOKCI_UF", "UF Identidade"},
                                   {"USUARIOALTERACAO", "Usuário da Última Alteração"},
                                   {"TELEFONECOMERCIAL", "Telefone Comercial"},
                                   {"CAIXAPOSTAL", "Caixa Postal"},
                                   {"CAIXAPOSTALENTREGA", "Caixa Postal Entrega"},
                                   {"CAIXAPOSTALPAGAMENTO", "Caixa Postal Pagtº"},
                                   {"IDCFO", "Ref. Cli/For"},
                                   {"REPRESENTANTE", "Representante"},
                                   {"VENDEDOR", "Vendedor"}};

}  // namespace

TfvCliForExt::TfvCliForExt(QWidget* Owner) : TfvCliFor(Owner)
{
  SetName(QStringLiteral("fvCliForExt"));
  SetCaption(QStringLiteral("Clientes/Fornecedores"));
  ChildCtrl->FormID = QStringLiteral("300211");
  // Replaces the caption with the count and the filter's name, such as "(50) - Filtro: Ativos".
  // The count covers the records loaded so far, so it can be lower than the number of rows the
  // query finds.
  ChildCtrl->OnChangeCaption = [this](QObject*, QString& Texto) {
    TDataSet* ds = GetDataSet();
    Texto = QStringLiteral("(%1) - Filtro: %2")
                .arg(ds && ds->Active() ? ds->LoadedRecordCount() : 0)
                .arg(FiltroCFO->FilterName);
  };
  // The button is hidden and not removed, because the base class created and connected it.
  sbptotal->setVisible(false);
  btnAlteracaoGlobal = new QToolButton(ToolbarAction);
  btnAlteracaoGlobal->setObjectName(QStringLiteral("btnAlteracaoGlobal"));
  btnAlteracaoGlobal->setText(QStringLiteral("Alteração Global"));
  btnAlteracaoGlobal->setToolTip(QStringLiteral("Alteração Global"));
  btnSendEMail = new QToolButton(ToolbarAction);
  btnSendEMail->setObjectName(QStringLiteral("btnSendEMail"));
  btnSendEMail->setText(QStringLiteral("E-mail"));
  btnSendEMail->setToolTip(QStringLiteral("Enviar e-mail"));
  if (ToolbarAction->layout()) {
    ToolbarAction->layout()->addWidget(btnAlteracaoGlobal);
    ToolbarAction->layout()->addWidget(btnSendEMail);
  }
  connect(btnAlteracaoGlobal, &QToolButton::clicked, this, Guarded([this] { btnAlteracaoGlobalClick(); }));
  connect(btnSendEMail, &QToolButton::clicked, this, Guarded([this] { btnSendEMailClick(); }));
  Grid->MultiSelect = true;
  Grid->RowSelect = true;
  FiltroCFO->OkNoDuploClique = true;
  Grid->OnMouseOverCell = [this](QObject*, TField* F) { GridMouseOverCell(F); };
  // after the grid's own handling of the click
  connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          Guarded([this](int Secao) { GridTitleClick(Secao); }));
}

TfvCliForExt::~TfvCliForExt()
{
  // Called here while the overrides of this class, Modulo among them, can still be reached. In the
  // base destructor the object is no longer a TfvCliForExt.
  BeforeDestruction();
  if (fvCliForExt == this)
    fvCliForExt = nullptr;
}

TdmCFO* TfvCliForExt::Modulo() const
{
  // The same check as in the base class, but the module is held by its extended type, on which
  // ModuloExt relies.
  TdmCFOExt* dm = dmCFOExt();
  if (!dm)
    throw Exception(QStringLiteral("Módulo de clientes/fornecedores não criado."));
  return dm;
}

// The cast is unchecked: a descendant that overrides Modulo must also return a TdmCFOExt.
TdmCFOExt* TfvCliForExt::ModuloExt() const { return static_cast<TdmCFOExt*>(Modulo()); }

void TfvCliForExt::FormCreate()
{
  // Connected before the inherited FormCreate, which leaves an existing data set alone. In the
  // same way, the columns added below keep it from adding its own short set.
  if (!dsChild->GetDataSet())
    dsChild->SetDataSet(ModuloExt()->CliFor);
  ModuloExt()->ConfiguraCampos();
  for (const char* c : kColunasExt)
    Grid->AddColumn(QString::fromLatin1(c));
  // Field names are plain ASCII, while the titles have accents and are read as UTF-8. A title
  // whose column is not found is skipped.
  for (const auto& [campo, titulo] : kTitulos)
    if (TColumn* c = GetColumnByFieldName(Grid, QString::fromLatin1(campo)))
      c->Title.Caption = QString::fromUtf8(titulo);
  TfvCliFor::FormCreate();
  // the list shows rows: the details are read for the windows that show them
  ++ModuloExt()->ListasSemDetalhes;
  // Set after the counter went up, so FormDestroy lowers it only if this point was reached. The
  // module counts lists, so several can be open at once.
  FSemDetalhes = true;
}

void TfvCliForExt::FormDestroy()
{
  if (TdmCFOExt* dm = ModuloExt()) {
    // Undoes the activation made in ListaAberta, which does not happen if the list was never
    // opened.
    if (FVendasAberta)
      DeactivateDataSets({dm->LookVendas});
    if (FSemDetalhes)
      --dm->ListasSemDetalhes;
  }
  // Both flags are cleared so that a second call does not release anything twice.
  FVendasAberta = false;
  FSemDetalhes = false;
  TfvCliFor::FormDestroy();
}

void TfvCliForExt::ListaAberta()
{
  // the seller and representative columns read the current row's defaults only in a module
  // whose rows do not bring them
  TdmCFOExt* dm = ModuloExt();
  TField* vendedor = dm->CliFor->FindField(QStringLiteral("VENDEDOR"));
  // LookVendas is activated at most once per form, and only if the VENDEDOR field really looks its
  // value up there. Later openings find the flag set.
  if (!FVendasAberta && dm->CliFor->Active() && vendedor && vendedor->LookupDataSet == dm->LookVendas) {
    ActivateDataSets({ModuloExt()->LookVendas});
    FVendasAberta = true;
  }
  if (FVisibilidadeAplicada)
    return;
  // Visibility is set from the fields on the first opening only. Filtering again does not reset
  // the columns.
  FVisibilidadeAplicada = true;
  // every column shows or hides with its field
  for (int i = 0; i < Grid->ColumnCount(); ++i) {
    TColumn* c = Grid->Columns(i);
    TField* f = c->Field();
    // A column whose field is not in the query has no field object and is hidden too.
    c->SetVisible(f && f->Visible);
  }
  if (TColumn* icone = GetColumnByFieldName(Grid, QStringLiteral("ICONE_TIPO")))
    icone->SetVisible(true);
  // Comes after the changes of visibility, so that the layout works on the final state of the
  // columns.
  Grid->ApplyColumnLayout();
}

void TfvCliForExt::FormActivate()
{
  TfvCliFor::FormActivate();
  // the seller and representative columns show fresh names
  TDataSet* lista = dsChild->GetDataSet();
  // The module is found through the list's own data set and not through ModuloExt, which would
  // throw if there were none. The cast gives null for a data set with another kind of parent, and
  // then nothing is refreshed.
  if (auto* dm = lista ? qobject_cast<TdmCFOExt*>(lista->parent()) : nullptr)
    dm->AtualizaNomesVendas();
}

void TfvCliForExt::PreparaConsulta()
{
  TQXSQuery* q = Consulta();
  try {
    // The company is filled in only when the query has the parameter and it is still null, so a
    // value set earlier is kept.
    if (TParam* p = q->Params()->FindParam(QStringLiteral("CODCOLIGADA")); p && p->IsNull())
      p->SetAsInteger(CurrentCodColigada());
    // A limit of zero or less turns the check off. It must run before the opening, while the query
    // can still be refused.
    if (ParametrosPecuno()->MaxRecordCFO > 0)
      VerificaLimiteLinhas(q, ParametrosPecuno()->MaxRecordCFO, QString());
  } catch (...) {
    // AbreLista does not reach its own notifications when this throws. The form is told here that
    // the query is closed, and the exception then goes on to the caller.
    DoDataChange(nullptr);
    DoStateChange();
    throw;
  }
}

void TfvCliForExt::GridTitleClick(int Secao)
{
  // The section number indexes the grid's columns below, so one outside their range is ignored.
  if (Secao < 0 || Secao >= Grid->ColumnCount())
    return;
  TColumn* c = Grid->Columns(Secao);
  if (c->FieldName.compare(QLatin1String("ICONE_TIPO"), Qt::CaseInsensitive) != 0)
    return;
  // the icon is sorted by the kind it draws
  c->FieldName = QStringLiteral("PAGREC");
  // The name returns to ICONE_TIPO even if the sort throws. The icon delegate and DicaCampo know
  // the column by that name, so it must not stay as PAGREC.
  struct TVolta {
    TColumn* C;
    ~TVolta() { C->FieldName = QStringLiteral("ICONE_TIPO"); }
  } volta{c};
  // The flag tells whether Ctrl was held during the click.
  Grid->TitleClick(Secao, QApplication::keyboardModifiers() & Qt::ControlModifier);
}

QString TfvCliForExt::DicaCampo(TField* Field) const
{
  if (!Field)
    return QString();
  TDataSet* ds = Field->DataSet();
  // Tested before the check for empty text, since the icon's hint comes from other fields of the
  // row and not from its own text.
  if (Field->FieldName.compare(QLatin1String("ICONE_TIPO"), Qt::CaseInsensitive) == 0) {
    const auto valor = [ds](const char* Nome) {
      TField* f = ds->FindField(QString::fromLatin1(Nome));
      return f ? f->AsInteger() : 0;
    };
    // Uses the same index as the painted icon, so hint and picture agree. Company 0, ATIVO 1 and
    // PAGREC 3 give 4 + 2 = 6, "Cliente e Fornecedor Global".
    return TextoTipoCliFor(IndiceIconeCliFor(valor("CODCOLIGADA"), valor("ATIVO"), valor("PAGREC")));
  }
  // Stops here for an empty field, so that no date is written out for a blank one.
  if (Field->DisplayText().trimmed().isEmpty())
    return QString();
  if (Field->DataType == ftDateTime) {
    // The locale is fixed, so the weekday and month come in Brazilian Portuguese whatever the
    // system's language. The time of day is left out.
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(Field->AsDateTime().date(), QStringLiteral("dddd', 'dd' de 'MMMM' de 'yyyy "));
  }
  return QString();
}

void TfvCliForExt::GridMouseOverCell(TField* Field)
{
  const QString dica = DicaCampo(Field);
  Grid->setToolTip(dica);
  // Clearing the tooltip text does not take away a hint already on the screen, so it is hidden as
  // well.
  if (dica.isEmpty())
    QToolTip::hideText();
}

namespace {

// Runs Fazer on each selected row of the list (the current one when none is selected), with
// the grid's controls off, and goes back to the row it started on.
void PercorreSelecionados(TDataSet* ds, TQXSDBGrid* Grid, const std::function<void()>& Fazer)
{
  // The rows are copied before the walk starts, so moving through the data set cannot change the
  // list being walked.
  QList<int> linhas = Grid->SelectedRows();
  if (linhas.isEmpty())
    linhas << ds->CurrentRecordIndex();
  const TBookmark marca = ds->GetBookmark();
  ds->DisableControls();
  // Restores the row and the controls even when Fazer throws. The move is guarded because an
  // exception must not leave the destructor, and the controls come back on in any case.
  struct TRestaura {
    TDataSet* D;
    TBookmark Marca;
    ~TRestaura()
    {
      RunGuarded([this] { D->GotoBookmark(Marca); });
      D->EnableControls();
    }
  } restaura{ds, marca};
  for (int linha : linhas) {
    // Grid rows count from 0 and record numbers from 1: row 4 is record 5.
    ds->SetRecNo(linha + 1);
    Fazer();
  }
}

}  // namespace

std::unique_ptr<TQXSQuery> TfvCliForExt::ConsultaSelecionados()
{
  TDataSet* ds = GetDataSet();
  // With this check at least one row is walked, as the current one stands in for an empty
  // selection. The WHERE below therefore has at least one condition.
  if (!ds || !ds->Active() || ds->IsEmpty())
    throw Exception(QStringLiteral("Nenhum registro selecionado."));
  QStringList condicoes;
  QVariantList valores;
  PercorreSelecionados(ds, Grid, [&] {
    // A record is identified by code and company together. The values must be added in this order,
    // because the parameters are numbered by position.
    valores << ds->FieldByName(QStringLiteral("CODCFO"))->AsString()
            << ds->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
    // The numbers come from the list's size after the two values were added: the first row uses :1
    // and :2, the second :3 and :4.
    condicoes << QStringLiteral(" (CODCFO=:%1 AND CODCOLIGADA=:%2) ").arg(valores.size() - 1).arg(valores.size());
  });
  return CreateSQLQueryDB(Consulta()->Database(),
                          QStringLiteral("SELECT * FROM FCFO (NOLOCK) WHERE \n") +
                              condicoes.join(QStringLiteral("OR ")),
                          valores);
}

void TfvCliForExt::btnAlteracaoGlobalClick()
{
  TDataSet* ds = GetDataSet();
  // Returns quietly on an empty list, where ConsultaSelecionados would throw.
  if (!ds || !ds->Active() || ds->IsEmpty())
    return;
  std::unique_ptr<TfdAlterCfo> dlg(new TfdAlterCfo(this, ModuloExt()));
  dlg->AfterConstruction();
  std::unique_ptr<TQXSQuery> selecionados = ConsultaSelecionados();
  // The dialog gets a plain pointer. The query stays owned here and lives through the modal run.
  dlg->DefineDataSets(ds, selecionados.get());
  dlg->ShowModal();
}

void TfvCliForExt::btnSendEMailClick()
{
  TDataSet* ds = GetDataSet();
  if (!ds || !ds->Active() || ds->IsEmpty())
    return;
  std::unique_ptr<TPEdSendEMailCliForwz> wz(new TPEdSendEMailCliForwz(this));
  wz->AfterConstruction();
  // Both lists grow by one entry per row, so the same position means the same record. Company 1
  // with code 00025 gives the key "1;00025". A row without an e-mail still adds its entry, which
  // keeps the lists in step.
  PercorreSelecionados(ds, Grid, [&] {
    wz->Chaves << ds->FieldByName(QStringLiteral("CODCOLIGADA"))->AsString() + u';' +
                      ds->FieldByName(QStringLiteral("CODCFO"))->AsString();
    wz->Destinatarios << ds->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString() + u';' +
                             ds->FieldByName(QStringLiteral("EMAIL"))->AsString();
  });
  wz->ShowModal();
}
