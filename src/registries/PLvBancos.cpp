/*
 * Shows banks and agencies in two grids side by side, over datasets reached through dmQXSData. The
 * constructor builds the columns and the splitter, and FormCreate activates the datasets and binds
 * the grids to them. FormClose and FormDestroy both end in Fecha, where FAberto keeps the release
 * from running twice. No link between banks and agencies is set here, so the second grid shows
 * whatever rows the Agencias dataset holds.
 */
#include "PLvBancos.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSGeneralForms.h"
#include <QtWidgets/QLayout>
#include <QtWidgets/QSplitter>

TfvBancos* fvBancos = nullptr;

TfvBancos::TfvBancos(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvBancos"));
  SetCaption(QStringLiteral("Bancos e agências"));
  Tag = 100014;
  HelpContext = 30060;
  ChildCtrl->FormID = QStringLiteral("101080");
  const struct {
    const char* Campo;
    const char* Titulo;
  } bancos[] = {{"NUMBANCO", "Número"}, {"NUMEROOFICIAL", "Cód. Febraban"}, {"DIGBANCO", "Dv"},
                {"NOME", "Nome"},       {"NOMEREDUZIDO", "Nome Reduzido"},  {"MASCCONTA", "Máscara de conta corrente"}},
    agencias[] = {{"NUMBANCO", "Banco"}, {"NUMAGENCIA", "Agência"}, {"DIGAG", "Dv"},
                  {"NOME", "Nome"},      {"PRACA", "Praça"},        {"CODCOMPENSACAO", "Cód Compensação"},
                  {"RUA", "Rua"},        {"NUMERO", "Número"},      {"COMPLEMENTO", "Complemento"},
                  {"BAIRRO", "Bairro"},  {"ESTADO", "Estado"},      {"CIDADE", "Cidade"},
                  {"CEP", "CEP"},        {"PAIS", "País"},          {"DescTipoAgencia", "Tipo"}};
  // Field names are plain ASCII, but the titles carry accents and are decoded as UTF-8; read as
  // Latin-1, "Número" would come out garbled.
  for (const auto& c : bancos)
    Grid->AddColumn(QString::fromLatin1(c.Campo), QString::fromUtf8(c.Titulo));
  auto* divisor = new QSplitter(Qt::Horizontal, ClientArea);
  // The inherited grid leaves its layout first because the splitter becomes its parent; the
  // splitter then takes the freed place.
  ClientArea->layout()->removeWidget(Grid);
  divisor->addWidget(Grid);
  dsAgencias = new TQXSDataSource(this);
  GridAgencias = new TQXSDBGrid(divisor);
  GridAgencias->setObjectName(QStringLiteral("GridAgencias"));
  for (const auto& c : agencias)
    GridAgencias->AddColumn(QString::fromLatin1(c.Campo), QString::fromUtf8(c.Titulo));
  GridAgencias->RowSelect = true;
  GridAgencias->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridAgencias->setSortingEnabled(true);
  divisor->addWidget(GridAgencias);
  ClientArea->layout()->addWidget(divisor);
  // a double click on an agency edits its bank
  connect(GridAgencias, &QAbstractItemView::doubleClicked, this, Guarded([this] { btnEditarClick(); }));
  resize(900, 480);
}

TfvBancos::~TfvBancos()
{
  // Cleared only when it still points here, so destroying a second instance does not lose the
  // first.
  if (fvBancos == this)
    fvBancos = nullptr;
}

void TfvBancos::FormCreate()
{
  ActivateDataSets({dmQXSData->Bancos, dmQXSData->Agencias, dmQXSData->Etd});
  // Set right after the activation: if that call throws, the flag stays false and Fecha releases
  // nothing.
  FAberto = true;
  dsChild->SetDataSet(dmQXSData->Bancos);
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  dsAgencias->SetDataSet(dmQXSData->Agencias);
  GridAgencias->SetDataSource(dsAgencias);
}

void TfvBancos::FormClose(TCloseAction& Action)
{
  TfQXSView::FormClose(Action);
  Fecha();
}

void TfvBancos::FormDestroy()
{
  TfQXSView::FormDestroy();
  Fecha();
}

void TfvBancos::Fecha()
{
  // The module pointer may already be null at shutdown, and then there is nothing to release.
  if (FAberto && dmQXSData) {
    FAberto = false;
    DeactivateDataSets({dmQXSData->Agencias, dmQXSData->Etd, dmQXSData->Bancos});
  }
}
