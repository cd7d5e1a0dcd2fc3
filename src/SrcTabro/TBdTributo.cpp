/*
 * Builds the window for one tribute, with an identification page placed in front of the account
 * pages inherited from TfdContabil. The tribute, its debit and credit lines and their
 * apportionment are four queries of the shared module dmTributo. Each state or data change in the
 * three line sources runs LinhasMudaram, which puts the tribute into edit so that saving it also
 * carries the lines. Commit and Rollback repeat that step for pending lines before they call the
 * base class, and AjustaChave keeps the enabled fields in step with the record.
 */
#include "TBdTributo.h"
#include "CadastrosShell.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "TBUtil.h"
#include "TBmTributo.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtCore/QCoreApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>

TfdTributo* fdTributo = nullptr;

namespace {

// Itens and Valores are matched by position: with {"Variável", "Fixo"} and {"1", "2"}, choosing
// "Fixo" stores "2". Both lists must keep the same length and order.
TQXSDBRadioGroup* TributoRadio(QWidget* Pai, const char* Nome, const QString& Titulo, const QStringList& Itens,
                               const QStringList& Valores, TDataSource* Fonte, const char* Campo)
{
  auto* r = new TQXSDBRadioGroup(Pai);
  r->setObjectName(QString::fromLatin1(Nome));
  r->setTitle(Titulo);
  r->SetItems(Itens);
  r->Values = Valores;
  r->SetDataSource(Fonte);
  r->SetDataField(QString::fromLatin1(Campo));
  return r;
}

void TributoColunasConta(TQXSDBGrid* Grade)
{
  const char* colunas[][2] = {{"CODCONTA", "Conta"},
                              {"DESCCONTA", "Descrição"},
                              {"CODFILIAL", "Filial"},
                              {"CODDEPARTAMENTO", "Departamento"},
                              {"CODCCUSTO", "Centro de Custo"},
                              {"CODHISTP", "Histórico"},
                              {"COMPLHISTORICO", "Compl. Histórico"}};
  // Field names are plain ASCII, but the captions hold accented letters and have to be read as
  // UTF-8.
  for (const auto& c : colunas)
    Grade->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
}

}  // namespace

TfdTributo::TfdTributo(QWidget* Owner) : TfdContabil(Owner)
{
  SetName(QStringLiteral("fdTributo"));
  SetCaption(QStringLiteral("Tributo"));
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->insertTab(0, tsIdentificacao, QStringLiteral("Identificação"));
  PageCtrl->setCurrentIndex(0);
  loIdentificacao = new QFormLayout(tsIdentificacao);
  QFormLayout* l = loIdentificacao;
  cCODTRB = qxcad::Edit(tsIdentificacao, l, "cCODTRB", QStringLiteral("&Sigla:"), dsChild, "CODTRB");
  cDESCRICAO = qxcad::Edit(tsIdentificacao, l, "cDESCRICAO", QStringLiteral("&Descrição:"), dsChild, "DESCRICAO");
  cTIPOTRIBFISC = new TQXSDBLookupComboBox(tsIdentificacao);
  cTIPOTRIBFISC->setObjectName(QStringLiteral("cTIPOTRIBFISC"));
  cTIPOTRIBFISC->SetKeyField(QStringLiteral("CODIGO"));
  cTIPOTRIBFISC->SetListField(QStringLiteral("DESCRICAO"));
  cTIPOTRIBFISC->SetDataSource(dsChild);
  cTIPOTRIBFISC->SetDataField(QStringLiteral("TIPOTRIBFISC"));
  auto* lTipo = new QLabel(QStringLiteral("Tipo &Tributo:"), tsIdentificacao);
  lTipo->setBuddy(cTIPOTRIBFISC);
  l->addRow(lTipo, cTIPOTRIBFISC);
  rgTIPO = TributoRadio(tsIdentificacao, "rgTIPO", QStringLiteral("Ti&po"),
                        {QStringLiteral("Variável"), QStringLiteral("Fixo")}, {QStringLiteral("1"), QStringLiteral("2")},
                        dsChild, "TIPO");
  l->addRow(rgTIPO);
  cALIQUOTA = qxcad::Edit(tsIdentificacao, l, "cALIQUOTA", QStringLiteral("&Alíquota:"), dsChild, "ALIQUOTA",
                          &lALIQUOTA);
  cFATOR = qxcad::Edit(tsIdentificacao, l, "cFATOR", QStringLiteral("&Fator:"), dsChild, "FATOR");
  rgABRANGENCIA = TributoRadio(
      tsIdentificacao, "rgABRANGENCIA", QStringLiteral("A&brangência"),
      {QStringLiteral("Federal"), QStringLiteral("Estadual"), QStringLiteral("Municipal")},
      {QStringLiteral("F"), QStringLiteral("E"), QStringLiteral("M")}, dsChild, "ABRANGENCIA");
  l->addRow(rgABRANGENCIA);
  cCODRECEITA =
      qxcad::Edit(tsIdentificacao, l, "cCODRECEITA", QStringLiteral("Cod. &Receita:"), dsChild, "CODRECEITA");
  cVALORMINIMOGUIA = qxcad::Edit(tsIdentificacao, l, "cVALORMINIMOGUIA", QStringLiteral("Valor &Mínimo Guia:"),
                                 dsChild, "VALORMINIMOGUIA");
  lblCaptionDebito->setText(QStringLiteral("Débitos"));
  lblCaptionCredito->setText(QStringLiteral("Créditos"));
  TributoColunasConta(gridDebito);
  TributoColunasConta(gridCredito);
  // The casts give the braced list a single element type, which the loop needs. RunGuarded wraps
  // the handlers because they are called from dataset events and not from a caller in this form.
  for (TDataSource* s : {static_cast<TDataSource*>(dsDebitos), static_cast<TDataSource*>(dsCreditos),
                         static_cast<TDataSource*>(dsRateio)}) {
    s->OnStateChange = [this](TDataSource*) { RunGuarded([this] { LinhasMudaram(); }); };
    s->OnDataChange = [this](TDataSource*, TField*) { RunGuarded([this] { LinhasMudaram(); }); };
  }
  resize(640, 520);
}

TfdTributo::~TfdTributo()
{
  BeforeDestruction();
  // The handlers capture this, and the sources can still report changes while the form is being
  // taken down, so they are removed first.
  for (TDataSource* s : {static_cast<TDataSource*>(dsDebitos), static_cast<TDataSource*>(dsCreditos),
                         static_cast<TDataSource*>(dsRateio)}) {
    s->OnStateChange = nullptr;
    s->OnDataChange = nullptr;
  }
  if (fdTributo == this)
    fdTributo = nullptr;
}

void TfdTributo::FormCreate()
{
  if (!dmTributo)
    new TdmTributo(QCoreApplication::instance());
  dsChild->SetDataSet(dmTributo->QTrb);
  SetMainDataSource(dsChild);
  dsDebitos->SetDataSet(dmTributo->QTrbContDeb);
  dsCreditos->SetDataSet(dmTributo->QTrbContCred);
  dsRateio->SetDataSet(dmTributo->QTrbContRat);
  cTIPOTRIBFISC->SetListDataSet(dmTributo->TiposTributo);
  TfdContabil::FormCreate();
  // the data module writes the tribute and its lines after each post
  ControlUpdates = false;
}

void TfdTributo::FormShow()
{
  // Parameters are set only on a closed query and before it is activated; one that is already open
  // keeps those it was opened with. The same holds for the three line queries below.
  if (!dmTributo->QTrb->Active())
    dmTributo->SetParamColigada(dmTributo->QTrb);
  TfdContabil::FormShow();
  if (!FDetalhesAtivos) {
    for (TQXSQuery* q : {dmTributo->QTrbContDeb, dmTributo->QTrbContCred, dmTributo->QTrbContRat})
      if (!q->Active())
        dmTributo->SetParamsTributo(q);
    ActivateDataSets({dmTributo->QTrbContDeb, dmTributo->QTrbContCred, dmTributo->QTrbContRat});
    FDetalhesAtivos = true;
  }
  dmTributo->CarregaTiposTributo();
  PageCtrl->setCurrentIndex(0);
  AjustaChave();
}

void TfdTributo::FormClose(TCloseAction& Action)
{
  TfdContabil::FormClose(Action);
  LiberaDetalhes();
}

void TfdTributo::FormDestroy()
{
  TfdContabil::FormDestroy();
  LiberaDetalhes();
}

void TfdTributo::LiberaDetalhes()
{
  // Reached from both FormClose and FormDestroy. The flag lets only the first call after a
  // FormShow deactivate the queries, and the check on dmTributo covers a module that is gone
  // before the form.
  if (!FDetalhesAtivos || !dmTributo)
    return;
  FDetalhesAtivos = false;
  DeactivateDataSets({dmTributo->QTrbContDeb, dmTributo->QTrbContCred, dmTributo->QTrbContRat});
}

// Runs on show, on each state change and whenever the record or TIPO changes. Outside an insert
// the key and the kind are disabled and grayed. The rate follows TIPO: "1" (Variável) disables it,
// while "2", an empty value or a closed dataset leaves it enabled.
void TfdTributo::AjustaChave()
{
  TDataSet* d = GetDataSet();
  const bool inserindo = d && d->State() == dsInsert;
  for (QWidget* w : std::initializer_list<QWidget*>{cCODTRB, cTIPOTRIBFISC}) {
    w->setEnabled(inserindo);
    QPalette p = w->palette();
    p.setColor(QPalette::Text, inserindo ? Qt::black : Qt::gray);
    w->setPalette(p);
  }
  const bool variavel = d && d->Active() && PrimeiroCaractere(d->FieldByName(QStringLiteral("TIPO"))->AsString()) == u'1';
  lALIQUOTA->setEnabled(!variavel);
  cALIQUOTA->setEnabled(!variavel);
}

void TfdTributo::DoDataChange(TField* Field)
{
  TfdContabil::DoDataChange(Field);
  TDataSet* d = GetDataSet();
  if (!d || !d->Active())
    return;
  if (!Field || Field->FieldName == QLatin1String("TIPO"))
    AjustaChave();
  if (!Field && !d->IsEmpty())
    SetCaption(TdmTributo::Titulo(QStringLiteral("Tributo"), d));
}

void TfdTributo::DoStateChange()
{
  TfdContabil::DoStateChange();
  AjustaChave();
}

void TfdTributo::LinhasMudaram()
{
  TDataSet* trb = dmTributo ? static_cast<TDataSet*>(dmTributo->QTrb) : nullptr;
  // Acts only while the tribute is in browse. The Edit below takes it out of that state, so the
  // further events fired by the same change, nested ones included, stop here.
  if (!trb || !trb->Active() || trb->IsEmpty() || trb->State() != dsBrowse)
    return;
  bool editando = false;
  // A debit or credit line counts as soon as it is being typed; a change in the apportionment
  // counts once LinhasPendentes() reports it.
  for (TQXSQuery* q : {dmTributo->QTrbContDeb, dmTributo->QTrbContCred})
    editando = editando || q->State() == dsEdit || q->State() == dsInsert;
  if (!editando && !dmTributo->LinhasPendentes())
    return;
  // the tribute's post carries the line changes
  trb->Edit();
  TField* f = trb->FieldByName(editando ? QStringLiteral("ACHARALIQUOTA") : QStringLiteral("CODTRB"));
  // Writing the field's own value back changes no data but makes the record count as modified, so
  // that its post is carried out.
  f->SetValue(f->Value());
}

bool TfdTributo::IsModified() { return TfdContabil::IsModified() || (dmTributo && dmTributo->LinhasPendentes()); }

void TfdTributo::Commit()
{
  TDataSet* trb = GetDataSet();
  // Covers lines that are pending while the tribute itself is still in browse: without an edited
  // record the base class would have nothing to post.
  if (trb && trb->State() == dsBrowse && !trb->IsEmpty() && dmTributo->LinhasPendentes()) {
    trb->Edit();
    trb->FieldByName(QStringLiteral("CODTRB"))->SetValue(trb->FieldByName(QStringLiteral("CODTRB"))->Value());
  }
  TfdContabil::Commit();
}

void TfdTributo::Rollback()
{
  TDataSet* trb = GetDataSet();
  // The tribute is put into edit only to give the base class something to undo. No field is
  // rewritten, since nothing is going to be posted.
  if (trb && trb->State() == dsBrowse && !trb->IsEmpty() && dmTributo->LinhasPendentes())
    trb->Edit();
  TfdContabil::Rollback();
}
