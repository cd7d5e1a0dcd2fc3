/*
 * Edits one operation nature together with its debit, credit and apportionment lists. The
 * constructor builds the pages, FormCreate connects them to the data sets of dmNatureza, and
 * FormShow opens what is still closed before AjustaPaginas decides which optional fields to show.
 * The lists are saved through the nature record, so a change in them has to put that record into
 * edit state; MarcaNaturezaAlterada does this, called on list state changes and again from Commit.
 * The module must exist before FormCreate runs.
 */
#include "TBdNatureza.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSControls.h"
#include "TBUtil.h"
#include "TBmNatureza.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

namespace {

// Adds a labelled editor to the form. Label is optional and hands back the caption widget, which
// AjustaPaginas needs to rename or hide it.
TQXSDBEdit* NatFormEdit(QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo, TDataSource* Fonte,
                        const char* Campo, QLabel** Label = nullptr)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  auto* l = new QLabel(Rotulo, Pai);
  l->setBuddy(e);
  L->addRow(l, e);
  if (Label)
    *Label = l;
  return e;
}

QWidget* NatFormPagina(QTabWidget* Paginas, const char* Nome, const QString& Titulo)
{
  auto* w = new QWidget;
  w->setObjectName(QString::fromLatin1(Nome));
  Paginas->addTab(w, Titulo);
  return w;
}

// Runs Acao (guarded) when one of the watched controls takes the focus.
class TNatFormFoco : public QObject {
public:
  // One instance serves several controls; it is a child of Dono and is destroyed with it.
  TNatFormFoco(QObject* Dono, std::function<void()> Acao) : QObject(Dono), FAcao(std::move(Acao)) {}

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override
  {
    if (Evento->type() == QEvent::FocusIn)
      RunGuarded(FAcao);
    // The event is passed on, so the check does not stop the focus from moving.
    return QObject::eventFilter(Objeto, Evento);
  }

private:
  std::function<void()> FAcao;
};

}  // namespace

TfdNatureza::TfdNatureza(QWidget* Owner) : TfdContabil(Owner)
{
  SetName(QStringLiteral("fdNatureza"));
  SetCaption(QStringLiteral("Natureza de Operação"));
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  // Inserted at index 0 to stand ahead of any pages TfdContabil has added.
  PageCtrl->insertTab(0, tsIdentificacao, QStringLiteral("&Identificação"));
  // the fields on the left, room for the rules on the right
  auto* colunas = new QHBoxLayout(tsIdentificacao);
  FIdentificacao = new QFormLayout;
  FColunaDireita = new QVBoxLayout;
  auto* esquerda = new QVBoxLayout;
  esquerda->addLayout(FIdentificacao);
  esquerda->addStretch();
  colunas->addLayout(esquerda, 1);
  colunas->addLayout(FColunaDireita);
  // the code follows the mask; its parent level is the module's check
  cCODNAT = new TQXSDBEditMask(tsIdentificacao);
  cCODNAT->setObjectName(QStringLiteral("cCODNAT"));
  cCODNAT->VerificaNivelSuperior = false;
  cCODNAT->VerificaExistencia = false;
  cCODNAT->PermiteIncompleto = false;
  // Three parts separated by dots, so 1.23.45 has the right shape.
  cCODNAT->SetMascara(QStringLiteral("#.##.##"));
  cCODNAT->SetDataSource(dsChild);
  cCODNAT->SetDataField(QStringLiteral("CODNAT"));
  {
    auto* rotulo = new QLabel(QStringLiteral("Cod. &Fiscal:"), tsIdentificacao);
    rotulo->setBuddy(cCODNAT);
    FIdentificacao->addRow(rotulo, cCODNAT);
  }
  cATIVO = new TQXSDBCheckBox(tsIdentificacao);
  cATIVO->setObjectName(QStringLiteral("cATIVO"));
  cATIVO->SetCaption(QStringLiteral("Ativo"));
  cATIVO->ValueChecked = QStringLiteral("1");
  cATIVO->ValueUnchecked = QStringLiteral("0");
  cATIVO->SetDataSource(dsChild);
  cATIVO->SetDataField(QStringLiteral("ATIVO"));
  FIdentificacao->addRow(QString(), cATIVO);
  cNOME = NatFormEdit(tsIdentificacao, FIdentificacao, "cNOME", QStringLiteral("Descrição:"), dsChild, "NOME");
  rgNIVELFISCALCFOP = new TQXSDBRadioGroup(tsIdentificacao);
  rgNIVELFISCALCFOP->setObjectName(QStringLiteral("rgNIVELFISCALCFOP"));
  rgNIVELFISCALCFOP->setTitle(QStringLiteral("Nível Classif. Fiscal"));
  // The stored value is one less than the level shown: 1 means "Nível 2" and 2 means "Nível 3".
  rgNIVELFISCALCFOP->Values = {QStringLiteral("1"), QStringLiteral("2")};
  rgNIVELFISCALCFOP->SetItems({QStringLiteral("Nível 2"), QStringLiteral("Nível 3")});
  rgNIVELFISCALCFOP->SetDataSource(dsChild);
  rgNIVELFISCALCFOP->SetDataField(QStringLiteral("NIVELFISCALCFOP"));
  rgNIVELFISCALCFOP->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  FIdentificacao->addRow(rgNIVELFISCALCFOP);
  cDESCRICAOCOMPLETA = new TQXSDBMemo(tsIdentificacao);
  cDESCRICAOCOMPLETA->setObjectName(QStringLiteral("cDESCRICAOCOMPLETA"));
  cDESCRICAOCOMPLETA->SetDataSource(dsChild);
  cDESCRICAOCOMPLETA->SetDataField(QStringLiteral("DESCRICAOCOMPLETA"));
  cDESCRICAOCOMPLETA->setMaximumHeight(60);
  FIdentificacao->addRow(QStringLiteral("Descrição Completa:"), cDESCRICAOCOMPLETA);
  cSITTRIBUTARIA = NatFormEdit(tsIdentificacao, FIdentificacao, "cSITTRIBUTARIA", QStringLiteral("Sit. Tributária:"),
                               dsChild, "SITTRIBUTARIA", &lblSITTRIBUTARIA);

  tsCamposOpcionais = NatFormPagina(PageCtrl, "tsCamposOpcionais", QStringLiteral("Campos Opcionais"));
  auto* opc = new QFormLayout(tsCamposOpcionais);
  for (int i = 0; i < 3; ++i) {
    // Control and field names count from 1 while the arrays count from 0, so index 0 holds
    // ALFAOPCNAT1. The byte arrays are named variables because the helper receives bare pointers
    // into them.
    const QByteArray nome = "cALFAOPCNAT" + QByteArray::number(i + 1);
    const QByteArray campo = "ALFAOPCNAT" + QByteArray::number(i + 1);
    cALFAOPCNAT[i] =
        NatFormEdit(tsCamposOpcionais, opc, nome.constData(), QStringLiteral("Campo Opcional %1:").arg(i + 1), dsChild,
                    campo.constData(), &lblALFAOPCNAT[i]);
  }
  for (int i = 0; i < 3; ++i) {
    const QByteArray nome = "cVALOROPCNAT" + QByteArray::number(i + 1);
    const QByteArray campo = "VALOROPCNAT" + QByteArray::number(i + 1);
    cVALOROPCNAT[i] =
        NatFormEdit(tsCamposOpcionais, opc, nome.constData(), QStringLiteral("Valor Opcional %1:").arg(i + 1), dsChild,
                    campo.constData(), &lblVALOROPCNAT[i]);
  }
  tsRemessa = NatFormPagina(PageCtrl, "tsRemessa", QStringLiteral("Remessa"));
  auto* rem = new QFormLayout(tsRemessa);
  cPRAZORETORNO =
      NatFormEdit(tsRemessa, rem, "cPRAZORETORNO", QStringLiteral("Prazo de Retorno:"), dsChild, "PRAZORETORNO");
  cNUMPRORROGACAO =
      NatFormEdit(tsRemessa, rem, "cNUMPRORROGACAO", QStringLiteral("Num.Prorrogações:"), dsChild, "NUMPRORROGACAO");
  // the code comes first: these fields are not entered without it
  auto* foco = new TNatFormFoco(this, [this] { VerificaCodigo(); });
  for (QWidget* w :
       {static_cast<QWidget*>(cNOME), static_cast<QWidget*>(cPRAZORETORNO), static_cast<QWidget*>(cNUMPRORROGACAO)})
    w->installEventFilter(foco);
  resize(900, 600);
}

void TfdNatureza::VerificaCodigo()
{
  TDataSet* n = dmNatureza ? dmNatureza->QNatureza : nullptr;
  // With no record there is no code to demand. A nature being inserted is still checked, even when
  // the data set has no other rows.
  if (!n || !n->Active() || (n->IsEmpty() && n->State() != dsInsert))
    return;
  ValidaCampoObrigatorio(n->FieldByName(QStringLiteral("CODNAT")));
}

TfdNatureza::~TfdNatureza() { BeforeDestruction(); }

void TfdNatureza::FormCreate()
{
  TdmNatureza* m = dmNatureza;
  // All sources get their data sets before the base FormCreate runs.
  dsChild->SetDataSet(m->QNatureza);
  SetMainDataSource(dsChild);
  dsDebitos->SetDataSet(m->QNatContDeb);
  dsCreditos->SetDataSet(m->QNatContCred);
  dsRateio->SetDataSet(m->QNatContRat);
  for (TQXSDataSource* s : {dsDebitos, dsCreditos})
    s->OnStateChange = [this](TDataSource* S) {
      TDataSet* d = S->DataSet();
      if (d && (d->State() == dsEdit || d->State() == dsInsert))
        MarcaNaturezaAlterada();
    };
  TfdContabil::FormCreate();
}

void TfdNatureza::FormShow()
{
  TdmNatureza* m = dmNatureza;
  // The nature is opened first because the lists below depend on the current one. Parameters are
  // assigned before each Open, since the query runs with the values it has at that moment. Data
  // sets that are already open keep their rows.
  if (!m->QNatureza->Active()) {
    m->AtribuiParamsListaNaturezas(m->QNatureza, m->FilialCorrente());
    m->QNatureza->Open();
  }
  for (TDataSet* d : {static_cast<TDataSet*>(m->QNatContDeb), static_cast<TDataSet*>(m->QNatContCred),
                      static_cast<TDataSet*>(m->QNatContRat)})
    if (!d->Active()) {
      m->AtribuiParamsNaturezaCorrente(d);
      d->Open();
    }
  for (TDataSet* d : {static_cast<TDataSet*>(m->QTrbNat), static_cast<TDataSet*>(m->QNormaNatureza)})
    if (!d->Active()) {
      m->AtribuiParamsNatureza(d);
      d->Open();
    }
  TfdContabil::FormShow();
  SetCaption(m->MontaTituloNatureza(m->NomeTabelaNatureza()));
  PageCtrl->setCurrentIndex(0);
  // Needs the open nature, because the page layout is read from its fields.
  AjustaPaginas();
}

void TfdNatureza::AjustaPaginas()
{
  TDataSet* n = dmNatureza->QNatureza;
  auto texto = [n](const QString& Campo) {
    // FindField returns null for an absent field where FieldByName would raise. A closed data set
    // or an absent field therefore reads as empty, which hides the matching control.
    TField* f = n->Active() ? n->FindField(Campo) : nullptr;
    return f ? f->AsString().trimmed() : QString();
  };
  const bool usa = texto(QStringLiteral("USACAMPOOPNAT")) == QLatin1String("1");
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsCamposOpcionais), usa);
  for (int i = 0; i < 3; ++i) {
    // The record carries the captions of its optional fields. If CAMPOOPNAT2 holds "Projeto", the
    // second label shows that text; if it is empty, label and editor both disappear.
    const QString alfa = texto(QStringLiteral("CAMPOOPNAT%1").arg(i + 1));
    const QString valor = texto(QStringLiteral("VALOROPNAT%1").arg(i + 1));
    cALFAOPCNAT[i]->setVisible(!alfa.isEmpty());
    lblALFAOPCNAT[i]->setVisible(!alfa.isEmpty());
    if (!alfa.isEmpty())
      lblALFAOPCNAT[i]->setText(alfa);
    cVALOROPCNAT[i]->setVisible(!valor.isEmpty());
    lblVALOROPCNAT[i]->setVisible(!valor.isEmpty());
    if (!valor.isEmpty())
      lblVALOROPCNAT[i]->setText(valor);
  }
  // The shipment page is hidden for Portugal.
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsRemessa), !EhPortugal());
}

void TfdNatureza::MarcaNaturezaAlterada()
{
  TDataSet* n = dmNatureza->QNatureza;
  // A record already being edited needs no mark, and calling Edit again would gain nothing.
  if (n->State() == dsInsert || n->State() == dsEdit)
    return;
  n->Edit();
  TField* f = n->FieldByName(QStringLiteral("FLAGCF"));
  // Writing the field's own value back marks the record as modified without changing its data, so
  // that the post has something to save.
  f->SetValue(f->Value());
}

void TfdNatureza::Commit()
{
  TdmNatureza* m = dmNatureza;
  // a list change alone still saves through the nature
  if (m->QNatContDeb->UpdatesPending() || m->QNatContCred->UpdatesPending() || m->QNatContRat->UpdatesPending())
    MarcaNaturezaAlterada();
  TfdContabil::Commit();
}

void TfdNatureza::DoDataChange(TField* Field)
{
  TfdContabil::DoDataChange(Field);
  // A null Field means the change concerns the record as a whole, such as a move to another row,
  // so the title is rebuilt then and not on every single field edit.
  if (!Field)
    SetCaption(dmNatureza->MontaTituloNatureza(dmNatureza->NomeTabelaNatureza()));
}
