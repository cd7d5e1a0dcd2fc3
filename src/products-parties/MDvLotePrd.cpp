/*
 * Lists product lots through the ILotePrd interface, whose factory is installed from outside by
 * RegistraLotePrd. FormCreate calls the factory and binds the lot list, and FormShow asks for a
 * filter before the base class shows the view. btnFiltrarClick joins the user's restriction and
 * the dialog's clause into one condition, which passes through QualificaCodigoPrd to Filtra. The
 * factory must be installed before the form is created.
 */
#include "MDvLotePrd.h"
#include "DlgFiltro.h"
#include "FiltroUsuario.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSChild.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "interop/HostedObjects.h"
#include <QtCore/QRegularExpression>
#include <QtWidgets/QLayout>
#include <QtWidgets/QToolButton>

TfvLotePrd* fvLotePrd = nullptr;

namespace {

// Holds the installed factory. As a local static it is built on first use, so callers do not
// depend on the initialization order of source files; the reference lets them replace it.
TAdquireLotePrd& AdquireLotePrd()
{
  static TAdquireLotePrd adquire;
  return adquire;
}

const QString kAlvo = QStringLiteral("TfvLotePrd");
const QString kAcao = QStringLiteral("CstLOTEPRDCOMPLAction");

}  // namespace

QString QualificaCodigoPrd(const QString& Condicao)
{
  // Matches the bare name in either case. "codigoprd = '1'" becomes "TPRD.CODIGOPRD = '1'", while
  // a name after a dot or a word character is skipped, so text already qualified is not qualified
  // twice. A longer name such as CODIGOPRD2 is also left alone.
  static const QRegularExpression nu(QStringLiteral("(?<![\\w.])CODIGOPRD\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
  QString r = Condicao;
  return r.replace(nu, QStringLiteral("TPRD.CODIGOPRD"));
}

TfvLotePrd::TfvLotePrd(QWidget* Owner) : TfQXSView(Owner)
{
  SetName(QStringLiteral("fvLotePrd"));
  SetCaption(QStringLiteral("Lote de Produto"));
  const char* colunas[][2] = {{"IDLOTE", "Identif. Lote"},
                              {"NUMLOTE", "Número do Lote"},
                              {"NUMLOTEFABRICANTE", "Núm. Lote no Fabricante"},
                              {"CODIGOPRD", "Cód. Produto"},
                              {"NOMEFANTASIA", "Descrição do Produto"},
                              {"LOOKNOMESTATUS", "Status"},
                              {"DATAVALIDADE", "Data Validade"},
                              {"DATAFABRICACAO", "Data Fabricação"},
                              {"DATAENTRADA", "Data Entrada"},
                              {"CODCFO", "Cod. Fornecedor"},
                              {"NOMECFO", "Nome Fornecedor"},
                              {"CODFAB", "Cod. Fabricante"},
                              {"NOMEFAB", "Fabricante"},
                              {"CAMPOLIVRE1", "Campo Livre"}};
  // The titles contain accents and are read as UTF-8; the field names are plain ASCII.
  for (const auto& c : colunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  btnFiltrar = new QToolButton(ToolbarAction);
  btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
  btnFiltrar->setText(QStringLiteral("Filtrar"));
  btnFiltrar->setToolTip(QStringLiteral("Filtrar"));
  btnFiltrar->setAutoRaise(true);
  ToolbarAction->layout()->addWidget(btnFiltrar);
  connect(btnFiltrar, &QToolButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));
  btnComplementos = new QToolButton(ToolbarAction);
  btnComplementos->setObjectName(QStringLiteral("btnComplementos"));
  btnComplementos->setText(QStringLiteral("Informações Complementares de Lote de Produto"));
  btnComplementos->setToolTip(btnComplementos->text());
  btnComplementos->setAutoRaise(true);
  ToolbarAction->layout()->addWidget(btnComplementos);
  DlgFiltroLote = new TDlgFiltro(this);
  DlgFiltroLote->SetName(QStringLiteral("DlgFiltroLote"));
  DlgFiltroLote->Caption = QStringLiteral("Filtro de Lotes");
  DlgFiltroLote->CodAplicacao = QStringLiteral("T");
  DlgFiltroLote->Dateformat = QStringLiteral("mm/dd/yyyy");
  DlgFiltroLote->TableInSelect = QStringLiteral("TLOTEPRD");
  DlgFiltroLote->DialogStyle = dsModal;
  DlgFiltroLote->UserMode = umGlobal;
  DlgFiltroLote->ShowBtnTodos = false;
  resize(760, 420);
}

TfvLotePrd::~TfvLotePrd()
{
  if (fvLotePrd == this)
    fvLotePrd = nullptr;
}

void TfvLotePrd::FormCreate()
{
  // Calling an empty std::function would throw bad_function_call; this gives the user a readable
  // message instead.
  if (!AdquireLotePrd())
    throw Exception(QStringLiteral("Módulo de lotes de produto não instalado."));
  FModulo = AdquireLotePrd()();
  dsChild->SetDataSet(FModulo->Lotes());
  SetMainDataSource(dsChild);
  TfQXSView::FormCreate();
  DlgFiltroLote->CodColigada = QString::number(CurrentCodColigada());
  DlgFiltroLote->DataSource = dsChild;
}

void TfvLotePrd::FormShow()
{
  // Comes first, so a cancelled first filter stops the form before the base class shows it.
  btnFiltrarClick();
  TfQXSView::FormShow();
}

void TfvLotePrd::FormDestroy()
{
  TfQXSView::FormDestroy();
  // The list belongs to the module, so the source drops it before reset gives the module up.
  dsChild->SetDataSet(nullptr);
  FModulo.reset();
}

void TfvLotePrd::btnFiltrarClick()
{
  if (!FModulo)
    return;
  TDataSet* lotes = FModulo->Lotes();
  // Unposted changes are dropped before the dialog opens, and stay dropped if the user cancels it.
  if (lotes->State() == dsEdit || lotes->State() == dsInsert)
    lotes->Cancel();
  DlgFiltroLote->User = QXSApplication()->GetCodUsuario();
  if (!DlgFiltroLote->Execute()) {
    // On a cancelled dialog an open list stays as it was. A list never opened has nothing to show,
    // so the form closes and Abort ends the call that was showing it.
    if (!lotes->Active()) {
      Close();
      Abort();
    }
    return;
  }
  QString condicao;
  TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // The user's product restriction is left out only when the parameters are there and allow it;
  // without parameters it applies.
  if (!p || !p->PermiteVisualizarTabela())
    GetFiltroRestricaoUsuario(QStringLiteral("TPRD"), false, QStringLiteral("mm/dd/yyyy"), condicao);
  const QString clausula = DlgFiltroLote->Clausula.trimmed();
  if (!clausula.isEmpty()) {
    if (!condicao.trimmed().isEmpty())
      condicao += QStringLiteral(" AND ");
    // The parentheses keep an OR inside the clause: "A = 1 OR B = 2" after "C = 3" gives "C = 3
    // AND (A = 1 OR B = 2)".
    condicao += u'(' + clausula + u')';
  }
  FModulo->Filtra(QualificaCodigoPrd(condicao));
  const QString produtos = p ? p->NomeTabelaProd() : QStringLiteral("Produtos/Serviços");
  ViewCaption = QStringLiteral("Lotes do ") + produtos + QStringLiteral(" (") + DlgFiltroLote->FilterName + u')';
  SetCaption(ViewCaption);
  DoStateChange();
  dsChildDataChange(dsChild, nullptr);
}

void RegistraLotePrd(TAdquireLotePrd Adquire)
{
  // Stored before the commands exist, so neither can open the list without a factory.
  AdquireLotePrd() = std::move(Adquire);
  RegisterMenuTarget(kAlvo,
                     [] { TfQXSChild::ShowChildForm(TFormReference(fvLotePrd), FormClassOf<TfvLotePrd>(), false); });
  // The named action ignores its arguments and runs the menu target, so both ways open the same
  // list.
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), kAcao, [](const THostedCall&) {
    TfQXSMDI::RunTarget(kAlvo);
    return QVariant();
  });
}

void RemoveLotePrd()
{
  // Both commands go before the factory is emptied, the reverse of the registration.
  UnregisterHostedHandler(QStringLiteral("QX.Lib.Interop"), kAcao);
  UnregisterMenuTarget(kAlvo);
  AdquireLotePrd() = nullptr;
}
