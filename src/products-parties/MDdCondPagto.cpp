/*
 * Edits a payment condition: its general data and weekday grace on one page, and up to five
 * instalment groups on the other. The constructor builds the controls, FormCreate binds them to
 * the data module, and FormShow hides the groups beyond the configured maximum. Weekdays are
 * stored as bits of DIASVENCSEMANA, which MostraDiasSemana turns into check marks and
 * DiaSemanaMarcado turns back, with FMostrando keeping the first from triggering the second.
 * DoDataChange keeps the caption, the rounding controls and the weekdays in step with the record.
 */
#include "MDdCondPagto.h"
#include "MDParametros.h"
#include "MDdCarenciaCPG.h"
#include "MDdmCondPagto.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "db/TField.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdCondPagto* fdCondPagto = nullptr;

namespace {

// The position is the bit number in DIASVENCSEMANA: Monday is bit 0 (1) and Sunday bit 6 (64).
// Reordering the names would change the meaning of stored records.
const char* const kCpgDiasSemana[] = {"Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira",
                                      "Sexta-feira",   "Sábado",      "Domingo"};

TQXSDBEdit* CpgEdit(QWidget* Pai, const QString& Nome, TDataSource* Fonte, const QString& Campo)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(Nome);
  e->SetDataSource(Fonte);
  e->SetDataField(Campo);
  return e;
}

// The drop-down list style allows only a choice among Itens, not free text. Itens may be empty and
// filled later, as with the two price formulas.
TQXSDBComboBox* CpgCombo(QWidget* Pai, const QString& Nome, TDataSource* Fonte, const QString& Campo,
                         const QStringList& Itens)
{
  auto* c = new TQXSDBComboBox(Pai);
  c->setObjectName(Nome);
  c->SetStyle(TQXSDBComboBox::csDropDownList);
  c->SetDataSource(Fonte);
  c->SetDataField(Campo);
  c->SetItems(Itens);
  return c;
}

// The field holds "1" when checked and "0" when not.
TQXSDBCheckBox* CpgCheck(QWidget* Pai, const QString& Nome, const QString& Rotulo, TDataSource* Fonte,
                         const QString& Campo)
{
  auto* c = new TQXSDBCheckBox(Pai);
  c->setObjectName(Nome);
  c->ValueChecked = QStringLiteral("1");
  c->ValueUnchecked = QStringLiteral("0");
  c->SetCaption(Rotulo);
  c->SetDataSource(Fonte);
  c->SetDataField(Campo);
  return c;
}

}  // namespace

// Wires controls to fields but opens no data; the group sources and the formula lists stay empty
// until FormCreate.
TfdCondPagto::TfdCondPagto(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCondPagto"));
  SetCaption(QStringLiteral("Condição de Pagamento"));
  Tag = 815001000;
  // Created without a parent because addTab below hands it to the tab control, which then owns it.
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* cols = new QHBoxLayout(tsIdentificacao);
  auto* f = new QFormLayout;
  cols->addLayout(f, 3);
  cCODCPG = CpgEdit(tsIdentificacao, QStringLiteral("cCODCPG"), dsChild, QStringLiteral("CODCPG"));
  f->addRow(QStringLiteral("Código:"), cCODCPG);
  cNOME = CpgEdit(tsIdentificacao, QStringLiteral("cNOME"), dsChild, QStringLiteral("NOME"));
  f->addRow(QStringLiteral("Nome:"), cNOME);
  cDEFLATOR = CpgEdit(tsIdentificacao, QStringLiteral("cDEFLATOR"), dsChild, QStringLiteral("DEFLATOR"));
  f->addRow(QStringLiteral("Deflator:"), cDEFLATOR);
  cARREDDEZOUCENT =
      CpgCombo(tsIdentificacao, QStringLiteral("cARREDDEZOUCENT"), dsChild, QStringLiteral("ARREDDEZOUCENT"),
               {QStringLiteral("Não Arredonda"), QStringLiteral("Dezena"), QStringLiteral("Centavos")});
  f->addRow(QStringLiteral("Moeda:"), cARREDDEZOUCENT);
  cARREDPRIMOUULT =
      CpgCombo(tsIdentificacao, QStringLiteral("cARREDPRIMOUULT"), dsChild, QStringLiteral("ARREDPRIMOUULT"),
               {QStringLiteral("Primeira Parcela"), QStringLiteral("Última Parcela")});
  lblARREDPRIMOUULT = new QLabel(QStringLiteral("Parcela:"), tsIdentificacao);
  lblARREDPRIMOUULT->setObjectName(QStringLiteral("lblARREDPRIMOUULT"));
  f->addRow(lblARREDPRIMOUULT, cARREDPRIMOUULT);
  // The choices come from LookFormula, which is read in FormCreate.
  cCODFRMPRECO1 =
      CpgCombo(tsIdentificacao, QStringLiteral("cCODFRMPRECO1"), dsChild, QStringLiteral("CODFRMPRECO1"), {});
  f->addRow(QStringLiteral("Preço 01:"), cCODFRMPRECO1);
  cCODFRMPRECO2 =
      CpgCombo(tsIdentificacao, QStringLiteral("cCODFRMPRECO2"), dsChild, QStringLiteral("CODFRMPRECO2"), {});
  f->addRow(QStringLiteral("Preço 02:"), cCODFRMPRECO2);
  cDIACARENCIA = CpgEdit(tsIdentificacao, QStringLiteral("cDIACARENCIA"), dsChild, QStringLiteral("DIACARENCIA"));
  f->addRow(QStringLiteral("Dia de Carência (parcela 1):"), cDIACARENCIA);
  cTAXAJUROS = CpgEdit(tsIdentificacao, QStringLiteral("cTAXAJUROS"), dsChild, QStringLiteral("TAXAJUROS"));
  f->addRow(QStringLiteral("Taxa de Juros (a.m.):"), cTAXAJUROS);
  cJUROSCOMPOSTO = CpgCheck(tsIdentificacao, QStringLiteral("cJUROSCOMPOSTO"), QStringLiteral("Juros Compostos"),
                            dsChild, QStringLiteral("JUROSCOMPOSTO"));
  f->addRow(cJUROSCOMPOSTO);
  cCAPITALIZMENSAL =
      CpgEdit(tsIdentificacao, QStringLiteral("cCAPITALIZMENSAL"), dsChild, QStringLiteral("CAPITALIZMENSAL"));
  f->addRow(QStringLiteral("Capitalização Mensal:"), cCAPITALIZMENSAL);
  cPLANOPAGTO = CpgCheck(tsIdentificacao, QStringLiteral("cPLANOPAGTO"),
                         QStringLiteral("Disponível para Automação Comercial"), dsChild, QStringLiteral("PLANOPAGTO"));
  f->addRow(cPLANOPAGTO);
  cPLANOCOMPRA = CpgCheck(tsIdentificacao, QStringLiteral("cPLANOCOMPRA"), QStringLiteral("Plano de Compra"), dsChild,
                          QStringLiteral("PLANOCOMPRA"));
  f->addRow(cPLANOCOMPRA);
  cPLANOVENDA = CpgCheck(tsIdentificacao, QStringLiteral("cPLANOVENDA"), QStringLiteral("Plano de Venda"), dsChild,
                         QStringLiteral("PLANOVENDA"));
  f->addRow(cPLANOVENDA);
  auto* semana = new QVBoxLayout;
  semana->addWidget(new QLabel(QStringLiteral("Carência por dias da semana"), tsIdentificacao));
  clbDiasSemana = new QListWidget(tsIdentificacao);
  clbDiasSemana->setObjectName(QStringLiteral("clbDiasSemana"));
  for (const char* d : kCpgDiasSemana) {
    auto* it = new QListWidgetItem(QString::fromUtf8(d), clbDiasSemana);
    // Replaces the default flags, so a day can be ticked but neither selected nor renamed.
    it->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    it->setCheckState(Qt::Unchecked);
  }
  // Connected after the items are set up, so their initial unchecked state raises no call. The
  // signal also fires for changes made by code, hence the FMostrando flag.
  connect(clbDiasSemana, &QListWidget::itemChanged, this, Guarded([this] { DiaSemanaMarcado(); }));
  semana->addWidget(clbDiasSemana);
  cols->addLayout(semana, 1);

  tsParcelas = new QWidget;
  tsParcelas->setObjectName(QStringLiteral("tsParcelas"));
  PageCtrl->addTab(tsParcelas, QStringLiteral("Composição das Parcelas"));
  auto* g = new QGridLayout(tsParcelas);
  const QStringList titulos = {QString(),
                               QStringLiteral("% do valor total"),
                               QStringLiteral("Número de Vezes"),
                               QStringLiteral("Prazo"),
                               QStringLiteral("Intervalo"),
                               QStringLiteral("Tipo"),
                               QStringLiteral("Contagem de Dias"),
                               QStringLiteral("Dias de Carência")};
  // Titles take row 0 and columns 0 to 7. Column 0 is blank above the group numbers, and the
  // button in column 8 has no title.
  for (int i = 0; i < titulos.size(); ++i)
    g->addWidget(new QLabel(titulos[i], tsParcelas), 0, i);
  const QStringList tipos = {QStringLiteral("Normal"),      QStringLiteral("Fora Semana"),
                             QStringLiteral("Fora Mês"),    QStringLiteral("Fora Quinzena"),
                             QStringLiteral("Fora Dezena"), QStringLiteral("Fora Ano")};
  const QStringList contagens = {QStringLiteral("Dias Corridos"), QStringLiteral("Dias Úteis"),
                                 QStringLiteral("Dias Fixos"), QStringLiteral("Dias Fixos Com Prazo")};
  // n is at once the group number, the grid row and the suffix of the field names: n = 3 fills
  // Grupos[2], shows "03)" in row 3 and binds VALORPAGAMENTO3, PRAZO3 and so on. Names and columns
  // of the table therefore depend on this numbering.
  for (int n = 1; n <= 5; ++n) {
    TGrupo& gr = Grupos[n - 1];
    const QString s = QString::number(n);
    auto* rotulo = new QLabel(QStringLiteral("0%1)").arg(n), tsParcelas);
    rotulo->setObjectName(QStringLiteral("lblParcela") + s);
    gr.Linha = rotulo;
    g->addWidget(rotulo, n, 0);
    gr.Valor =
        CpgEdit(tsParcelas, QStringLiteral("cVALORPAGAMENTO") + s, dsChild, QStringLiteral("VALORPAGAMENTO") + s);
    gr.Vezes = CpgEdit(tsParcelas, QStringLiteral("cQUANTASVEZES") + s, dsChild, QStringLiteral("QUANTASVEZES") + s);
    gr.Prazo = CpgEdit(tsParcelas, QStringLiteral("cPRAZO") + s, dsChild, QStringLiteral("PRAZO") + s);
    gr.Intervalo =
        CpgEdit(tsParcelas, QStringLiteral("cPERIODOEMDIAS") + s, dsChild, QStringLiteral("PERIODOEMDIAS") + s);
    gr.Tipo = CpgCombo(tsParcelas, QStringLiteral("cTIPO") + s, dsChild, QStringLiteral("TIPO") + s, tipos);
    gr.Contagem = CpgCombo(tsParcelas, QStringLiteral("cCONTAGEMDIAS") + s, dsChild, QStringLiteral("CONTAGEMDIAS") + s,
                           contagens);
    // Each group has its own source, because each shows a separate set of grace days.
    gr.Fonte = new TQXSDataSource(this);
    gr.Carencias = new TQXSDBGrid(tsParcelas);
    gr.Carencias->setObjectName(QStringLiteral("grdCarencia") + s);
    gr.Carencias->SetDataSource(gr.Fonte);
    gr.Carencias->AddColumn(QStringLiteral("DIA"), QStringLiteral("Dia"));
    gr.Carencias->setMaximumHeight(60);
    gr.btnCarencia = new QPushButton(QStringLiteral("Editar Dias de Carência"), tsParcelas);
    gr.btnCarencia->setObjectName(QStringLiteral("btnCarencia") + s);
    // n is captured by value, so each button keeps its own group number after the loop has moved
    // on.
    connect(gr.btnCarencia, &QPushButton::clicked, this, Guarded([this, n] { EditaCarencias(n); }));
    int c = 1;
    // The list order gives the columns from 1 on and must follow the titles above.
    for (QWidget* w : std::initializer_list<QWidget*>{gr.Valor, gr.Vezes, gr.Prazo, gr.Intervalo, gr.Tipo, gr.Contagem,
                                                      gr.Carencias, gr.btnCarencia})
      g->addWidget(w, n, c++);
  }
  // Row 6, below the last group, takes the spare height, so the five rows stay together at the
  // top.
  g->setRowStretch(6, 1);
  ChildCtrl->OnCopyRecords = [this](QObject*, int De, int Para, bool Todos, bool Sobrepoe) {
    ChildCtrlCopyRecords(De, Para, Todos, Sobrepoe);
  };
  resize(1000, 560);
}

TfdCondPagto::~TfdCondPagto()
{
  if (fdCondPagto == this)
    fdCondPagto = nullptr;
}

void TfdCondPagto::FormCreate()
{
  // The module has to be acquired and opened before the fields are looked up and the sources bound
  // below; the base FormCreate comes last and finds everything attached.
  Modulo = AcquireDataModule(Modulo);
  Modulo->Abre();
  dsChild->SetDataSet(Modulo->TCpg);
  SetMainDataSource(dsChild);
  SetKeyField(Modulo->TCpg->FieldByName(QStringLiteral("CODCPG")), true);
  for (int n = 1; n <= 5; ++n)
    Grupos[n - 1].Fonte->SetDataSet(Modulo->Carencia(n));
  // The first entry is blank, so that a condition can be left without a price formula.
  QStringList formulas{QString()};
  // Rewound first, since the cursor may stand anywhere when the form is created.
  for (Modulo->LookFormula->First(); !Modulo->LookFormula->Eof(); Modulo->LookFormula->Next())
    formulas << Modulo->LookFormula->FieldByName(QStringLiteral("CODIGO_TITULO"))->AsString();
  cCODFRMPRECO1->SetItems(formulas);
  cCODFRMPRECO2->SetItems(formulas);
  TfQXSEdit::FormCreate();
}

void TfdCondPagto::FormShow()
{
  TfQXSEdit::FormShow();
  PageCtrl->setCurrentWidget(tsIdentificacao);
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Without loaded parameters all five groups are allowed.
  const int maximo = p ? p->NumMaxCondPgto() : 5;
  for (int n = 2; n <= 5; ++n) {
    // Zero or a negative maximum means no limit. With 3, groups 2 and 3 are shown and 4 and 5
    // hidden. Group 1 is outside the loop, so it stays visible whatever the maximum.
    const bool visivel = maximo <= 0 || n <= maximo;
    const TGrupo& gr = Grupos[n - 1];
    // Must name every control of the row, or a hidden group would leave the omitted one on the
    // page.
    for (QWidget* w : std::initializer_list<QWidget*>{gr.Linha, gr.Valor, gr.Vezes, gr.Prazo, gr.Intervalo, gr.Tipo,
                                                      gr.Contagem, gr.Carencias, gr.btnCarencia})
      w->setVisible(visivel);
  }
  AjustaArredondamento();
  MostraDiasSemana();
}

void TfdCondPagto::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // Clearing Modulo matters beyond the release: DoDataChange and the weekday methods test it and
  // return early if a late event reaches them.
  if (Modulo) {
    ReleaseDataModule(Modulo);
    Modulo = nullptr;
  }
}

// A null Field stands for a change of the whole record, so caption, rounding and weekdays are all
// refreshed. With a field given, only what depends on that field is redone.
void TfdCondPagto::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // Change events can arrive while the module is not held or its table is closed; reading the
  // fields would fail then.
  if (!Modulo || !Modulo->TCpg->Active())
    return;
  if (!Field) {
    const QString nome = Modulo->TCpg->FieldByName(QStringLiteral("NOME"))->AsString();
    SetCaption(nome.isEmpty() ? QStringLiteral("Condição de Pagamento") : nome);
  }
  if (!Field || Field->FieldName == QLatin1String("ARREDDEZOUCENT"))
    AjustaArredondamento();
  if (!Field || Field->FieldName == QLatin1String("DIASVENCSEMANA"))
    MostraDiasSemana();
}

// The choice between first and last instalment matters only when something is rounded, so its
// label and combo are hidden while ARREDDEZOUCENT is empty or "N".
void TfdCondPagto::AjustaArredondamento()
{
  if (!Modulo || !Modulo->TCpg->Active())
    return;
  const QString v = Modulo->TCpg->FieldByName(QStringLiteral("ARREDDEZOUCENT"))->AsString();
  const bool visivel = !v.isEmpty() && v != QLatin1String("N");
  lblARREDPRIMOUULT->setVisible(visivel);
  cARREDPRIMOUULT->setVisible(visivel);
}

void TfdCondPagto::MostraDiasSemana()
{
  if (!Modulo || !Modulo->TCpg->Active())
    return;
  // Each bit decides one item: 5 is 1 + 4, so Monday and Wednesday are ticked and the rest
  // cleared. An empty field read as 0 clears them all.
  const int dias = Modulo->TCpg->FieldByName(QStringLiteral("DIASVENCSEMANA"))->AsInteger();
  // Without the flag, the first setCheckState that changes an item would call DiaSemanaMarcado,
  // which would write a half-drawn set of days into the record.
  FMostrando = true;
  for (int i = 0; i < clbDiasSemana->count(); ++i)
    clbDiasSemana->item(i)->setCheckState(dias & (1 << i) ? Qt::Checked : Qt::Unchecked);
  FMostrando = false;
}

// Rebuilds the whole mask from the list instead of flipping one bit: with Tuesday and Friday
// ticked, dias is 2 + 16 = 18.
void TfdCondPagto::DiaSemanaMarcado()
{
  if (FMostrando || !Modulo)
    return;
  int dias = 0;
  for (int i = 0; i < clbDiasSemana->count(); ++i)
    if (clbDiasSemana->item(i)->checkState() == Qt::Checked)
      dias |= 1 << i;
  TDataSet* d = Modulo->TCpg;
  // An unchanged mask stops here, so the record isn't put into edit for nothing.
  if (d->FieldByName(QStringLiteral("DIASVENCSEMANA"))->AsInteger() == dias)
    return;
  // A record being inserted or edited stays in that state; one only being browsed must enter edit
  // before the field can be written.
  if (d->State() != dsEdit && d->State() != dsInsert)
    d->Edit();
  d->FieldByName(QStringLiteral("DIASVENCSEMANA"))->SetAsInteger(dias);
}

// N runs from 1 to 5, as passed by the row's button, and also appears in the dialog's title. The
// dialog edits the same data set as the row's grid, so the grid needs no reloading afterwards.
void TfdCondPagto::EditaCarencias(int N)
{
  TDataSet* q = Modulo->Carencia(N);
  if (!q->Active())
    q->Open();
  TfdCarenciaCPG d(this);
  d.MostraCarencias(N, q);
}

// Called through ChildCtrl->OnCopyRecords to copy payment conditions from one company to another,
// either all of them or just the current one.
void TfdCondPagto::ChildCtrlCopyRecords(int FromColigada, int ToColigada, bool CopyAll, bool Overwrite)
{
  TDataSet* d = Modulo->TCpg;
  // The current code is taken as a copy before the copying starts, so moving the cursor of TCpg
  // later can't change which condition is meant. It is empty when the table is closed or has no
  // rows.
  const QString codigo =
      d->Active() && !d->IsEmpty() ? d->FieldByName(QStringLiteral("CODCPG"))->AsString() : QString();
  // Source, target and the overwrite choice are handed over here, so this must come before either
  // kind of copy.
  Modulo->IniciaCopiaCPG(FromColigada, ToColigada, Overwrite);
  if (CopyAll)
    Modulo->CopiaTodasCPG();
  else {
    Modulo->CopiaCPG(codigo);
    Modulo->TerminaCopiaCPG();
  }
}
