/*
 * Builds modal dialogs that put a question to the user before an order or movement is processed:
 * billing or generation options, order splitting, a row of a dataset, an accounting event, or a
 * date with a reason. Each constructor creates its widgets in code and binds buttons to modal
 * results; where OK needs a check first, a btnOkClick closes the form only if the answer is
 * acceptable. The answer travels back as the modal result together with a getter, an output
 * parameter or the caller's own dataset. The event list is queried during construction, while the
 * date dialog's wrapper queries the branch before showing the form.
 */
#include "MDDFatPed.h"
#include <QtWidgets/QHeaderView>
#include "MDCacheTMV.h"
#include "MDmMovimento.h"
#include "QXSControls.h"
#include "QXSHelp.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "ui/Dialogs.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// A missing type, a missing item and a null value read as 0, and so does text that is not a whole
// number, so callers cannot tell an unset rule from a zero one.
int InteiroRegraFatPed(const TTMV* T, const char* Nome)
{
  const TTMVItem* i = T ? T->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  if (!i || i->Nulo())
    return 0;
  return i->GetAsString().trimmed().toInt();
}

}  // namespace

TfDFatPed::TfDFatPed(QWidget* Owner, const QString& Campos, const QString& CodTmv, const QString& Modo)
    : TfQXSForm(Owner), FCodTmv(CodTmv)
{
  SetName(QStringLiteral("fDFatPed"));
  SetFormID(QStringLiteral("311043"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  rgOpcoes = new QGroupBox(QStringLiteral("Opções: "), this);
  rgOpcoes->setObjectName(QStringLiteral("rgOpcoes"));
  // Constructing the layout with the group box installs it there; Adiciona fetches it through
  // layout(), so this must come before the first option is added.
  new QVBoxLayout(rgOpcoes);
  lay->addWidget(rgOpcoes);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOk = AddButton(this, botoes, "btnOk", QStringLiteral("&Ok"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("Cancelar"));
  btnAjuda = AddButton(this, botoes, "btnAjuda", QStringLiteral("Ajuda"));
  lay->addLayout(botoes);
  btnOk->setDefault(true);
  // Cancelar answers mrAbort here, unlike the mrCancel of the other dialogs below, so a caller
  // that tests only for mrCancel would miss it.
  BindModalResult(btnCancelar, mrAbort);
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));

  const bool agrupa = PermiteAgrupar();
  if (Modo == QLatin1String("gerar pecuno")) {
    HelpContext = 5103;
    SetCaption(CodTmv.startsWith(u'1') ? QStringLiteral("Geração de contas a pagar")
                                       : QStringLiteral("Geração de contas a receber"));
    Adiciona(QStringLiteral("Gerar Todos"));
    Adiciona(QStringLiteral("Gerar"));
    if (agrupa)
      Adiciona(QStringLiteral("Agrupar"));
    // Preselects "Gerar", the second option, so confirming at once does not generate everything.
    SetItemIndex(1);
  } else {
    HelpContext = 5101;
    const bool compra = CodTmv.startsWith(u'1');
    SetCaption(compra ? QStringLiteral("Recebimento de Pedido de Compra")
                      : QStringLiteral("Faturamento de Pedido de Venda"));
    Adiciona(compra ? QStringLiteral("Receber") : QStringLiteral("Faturar"));
    if (agrupa)
      Adiciona(QStringLiteral("Agrupar Todos"));
    if (agrupa && OrdenadoPorCfo(Campos))
      Adiciona(QStringLiteral("Agrupar por Cliente/Fornecedor"));
    SetItemIndex(0);
  }
  // The height follows the number of options: three of them give 60 + 28 * 3 = 144 pixels.
  resize(320, 60 + 28 * int(Opcoes.size()));
}

// The button's parent is the group box because Qt makes radio buttons with the same parent
// mutually exclusive; its position in Opcoes is the index that OK reports.
void TfDFatPed::Adiciona(const QString& Texto)
{
  auto* r = new QRadioButton(Texto, rgOpcoes);
  r->setObjectName(QStringLiteral("rbOpcao%1").arg(Opcoes.size()));
  rgOpcoes->layout()->addWidget(r);
  Opcoes << r;
}

QStringList TfDFatPed::Itens() const
{
  QStringList r;
  for (const QRadioButton* o : Opcoes)
    r << o->text();
  return r;
}

// Answers -1 when no option is checked, which btnOkClick turns into an error.
int TfDFatPed::ItemIndex() const
{
  for (int i = 0; i < Opcoes.size(); ++i)
    if (Opcoes.at(i)->isChecked())
      return i;
  return -1;
}

// An index out of range is ignored and leaves the current choice as it was; checking one button
// unchecks its siblings.
void TfDFatPed::SetItemIndex(int Indice)
{
  if (Indice >= 0 && Indice < Opcoes.size())
    Opcoes.at(Indice)->setChecked(true);
}

// A code shorter than two characters names a class rather than a type, so no rule is looked up and
// grouping is allowed. For a full code only the value 1 forbids it: without a cache, a type or the
// item, the rule reads as 0 and grouping stays available.
bool TfDFatPed::PermiteAgrupar() const
{
  if (FCodTmv.size() < 2)
    return true;
  const TTMV* t = CacheTMV() ? CacheTMV()->GetTMV(FCodTmv) : nullptr;
  return InteiroRegraFatPed(t, "EDITARFORMAPAGAMENTO") != 1;
}

// Works on the text alone, ignoring case: the column must occur and must not follow a comma.
// "CODCFO,NUMEROMOV" and "TMOV.CODCFO" pass, while "NUMEROMOV,CODCFO" fails.
bool TfDFatPed::OrdenadoPorCfo(const QString& Campos)
{
  const QString c = Campos.toUpper();
  return (c.contains(QLatin1String("CODCFO")) || c.contains(QLatin1String("TMOV.CODCFO"))) &&
         !c.contains(QLatin1String(",CODCFO")) && !c.contains(QLatin1String(",TMOV.CODCFO"));
}

void TfDFatPed::btnOkClick()
{
  const int i = ItemIndex();
  if (i < 0)
    throw Exception(QStringLiteral("Opção inválida."));
  // Stored only here, so after any other way of closing Opcao() still answers -1.
  FOpcao = i;
  SetModalResult(mrOk);
}

// Three distinct answers reach the caller: mrYes for a plain split, mrOk for the automatic one and
// mrNo for none. Here mrOk therefore does not mean the same as "Sim".
TfDDesdped::TfDDesdped(QWidget* Owner, const QString& Numero, bool Automatico) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fDDesdped"));
  SetFormID(QStringLiteral("311003"));
  SetCaption(QStringLiteral("Confirme"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  HelpContext = 5035;
  auto* lay = new QVBoxLayout(this);
  lblPergunta = new QLabel(QStringLiteral("Deseja desdobrar o pedido ?"), this);
  lblPergunta->setObjectName(QStringLiteral("lblPergunta"));
  lay->addWidget(lblPergunta);
  auto* linha = new QHBoxLayout;
  lblNumero = new QLabel(QStringLiteral("Número:"), this);
  lblNumero->setObjectName(QStringLiteral("lblNumero"));
  edtNumero = new QLineEdit(Numero, this);
  edtNumero->setObjectName(QStringLiteral("edtNumero"));
  edtNumero->setReadOnly(true);
  linha->addWidget(lblNumero);
  linha->addWidget(edtNumero, 1);
  lay->addLayout(linha);
  auto* botoes = new QHBoxLayout;
  btnSim = AddButton(this, botoes, "btnSim", QStringLiteral("&Sim"));
  btnAutomatico = AddButton(this, botoes, "btnAutomatico", QStringLiteral("&Desdobramento Automatico"));
  btnNao = AddButton(this, botoes, "btnNao", QStringLiteral(" &Não"));
  lay->addLayout(botoes);
  btnAutomatico->setDefault(true);
  // The caller decides whether automatic splitting is possible; otherwise the button stays visible
  // but cannot be clicked.
  btnAutomatico->setEnabled(Automatico);
  BindModalResult(btnSim, mrYes);
  BindModalResult(btnAutomatico, mrOk);
  BindModalResult(btnNao, mrNo);
}

TfdEscolha::TfdEscolha(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdEscolha"));
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  lblInstrucao = new QLabel(this);
  lblInstrucao->setObjectName(QStringLiteral("lblInstrucao"));
  lay->addWidget(lblInstrucao);
  dsEscolha = new TDataSource(this);
  Grid = new TQXSDBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  // The grid only serves to point at a row: whole rows are selected and nothing in the caller's
  // dataset can be edited from here.
  Grid->RowSelect = true;
  Grid->ReadOnly = true;
  Grid->SetDataSource(dsEscolha);
  lay->addWidget(Grid, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOk = AddButton(this, botoes, "btnOk", QStringLiteral("&OK"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("&Cancelar"));
  lay->addLayout(botoes);
  btnOk->setDefault(true);
  BindModalResult(btnOk, mrOk);
  BindModalResult(btnCancelar, mrCancel);
  connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { SetModalResult(mrOk); });
  // Enter on a row chooses it, as the default button does
  connect(Grid, &QAbstractItemView::activated, this, [this] { SetModalResult(mrOk); });
  resize(420, 300);
}

// The grid moves the cursor of the caller's own dataset, and that cursor is the real result. It
// may have moved after a cancel too, so the caller should use the current row only on mrOk.
int TfdEscolha::Mostra(const QString& Titulo, const QString& Instrucao, bool Alarga, TDataSet* DataSet, QWidget* Owner)
{
  std::unique_ptr<TfdEscolha> d(new TfdEscolha(Owner));
  d->SetCaption(Titulo);
  d->lblInstrucao->setText(Instrucao);
  if (Alarga)
    d->resize(640, d->height());
  // Attached before the widths are computed, since the columns get their fields from this dataset.
  d->dsEscolha->SetDataSet(DataSet);
  // each column as wide as its field's display width; the last one fills the rest
  const int letra = d->Grid->fontMetrics().averageCharWidth();
  // With an average character of 7 pixels, a field of display width 10 gets 10 * 7 + 8 = 78
  // pixels. Columns without a field or without a display width keep their default width.
  for (int i = 0; i < d->Grid->ColumnCount(); ++i)
    if (TField* f = d->Grid->Columns(i)->Field(); f && f->GetDisplayWidth() > 0)
      d->Grid->Columns(i)->SetWidth(f->GetDisplayWidth() * letra + 8);
  d->Grid->horizontalHeader()->setStretchLastSection(true);
  const int r = d->ShowModal();
  // The dataset belongs to the caller and outlives the dialog, so it is detached before the form
  // is destroyed.
  d->dsEscolha->SetDataSet(nullptr);
  // Any other way of closing the dialog counts as a cancel, so callers need to handle just two
  // values.
  return r == mrOk ? mrOk : mrCancel;
}

// The event list is read once, here, for the company current at that moment; a form kept open or
// reused does not pick up later changes.
TdEscolhaEVC::TdEscolhaEVC(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("dEscolhaEVC"));
  SetFormID(QStringLiteral("311333"));
  SetCaption(QStringLiteral("Contabilização - Escolha do evento contábil"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  for (const QString& t :
       {QStringLiteral("O tipo de movimento a ser contabilizado não possui evento contábil configurado."),
        QStringLiteral("Selecione o evento contábil a ser utilizado para os movimentos cuja natureza também não tenha "
                       "evento contábil configurado:")}) {
    auto* l = new QLabel(t, this);
    l->setWordWrap(true);
    lay->addWidget(l);
  }
  auto* linha = new QHBoxLayout;
  linha->addWidget(new QLabel(QStringLiteral("Evento Contábil:"), this));
  cbEvento = new QComboBox(this);
  cbEvento->setObjectName(QStringLiteral("cbEvento"));
  linha->addWidget(cbEvento, 1);
  lay->addLayout(linha);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOk = AddButton(this, botoes, "btnOk", QStringLiteral("OK"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("Cancelar"));
  lay->addLayout(botoes);
  BindModalResult(btnCancelar, mrCancel);
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  // the company's active events of this system; an event never marked inactive is active
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT CODEVENTO, NOME, NUMEVENTO FROM TEVENTOSCONT WHERE CODCOLIGADA = :1 AND CODAPLIC = 'T' "
                       "AND COALESCE(INATIVO, 0) <> 1 ORDER BY NUMEVENTO"),
                   {CurrentCodColigada()});
  // The blank first entry carries 0 and is what the combo box starts on, so the user has to choose
  // an event deliberately; btnOkClick recognises the missing choice by that 0.
  cbEvento->addItem(QString(), 0);
  for (; !q->Eof(); q->Next())
    cbEvento->addItem(q->FieldByName(QStringLiteral("NUMEVENTO"))->AsString().trimmed() + QStringLiteral(" - ") +
                          q->FieldByName(QStringLiteral("NOME"))->AsString().trimmed(),
                      q->FieldByName(QStringLiteral("CODEVENTO"))->AsInteger());
  resize(460, 160);
}

// Keeps the dialog open until an event is chosen, which is why OK is not bound directly to mrOk.
// An empty combo box would also yield 0.
void TdEscolhaEVC::btnOkClick()
{
  if (cbEvento->currentData().toInt() == 0) {
    MessageDlg(QStringLiteral("Escolha o evento contábil desejado."), mtInformation, mbOK);
    return;
  }
  SetModalResult(mrOk);
}

// Evento is overwritten on every call: a cancel sets it to 0 even if the caller passed in a
// previous choice.
int TdEscolhaEVC::Executa(int& Evento)
{
  const int r = ShowModal();
  Evento = r == mrOk ? cbEvento->currentData().toInt() : 0;
  return r;
}

// The caption and the empty date label are placeholders that PedeDataMotivo fills in. Both reason
// inputs are created, and that function shows the one that applies.
TfDPedDatMot::TfDPedDatMot(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fDPedDatMot"));
  SetFormID(QStringLiteral("311172"));
  SetCaption(QStringLiteral("Data do ??????"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  HelpContext = 5102;
  auto* lay = new QVBoxLayout(this);
  lblData = new QLabel(this);
  lblData->setObjectName(QStringLiteral("lblData"));
  dbedtdtUmaData = new QLineEdit(this);
  dbedtdtUmaData->setObjectName(QStringLiteral("dbedtdtUmaData"));
  // The mask admits digits only but does not check the calendar, so 31/02/2024 can be typed;
  // PedeDataMotivo does the validation.
  dbedtdtUmaData->setInputMask(QStringLiteral("99/99/9999"));
  lblMotivo = new QLabel(QStringLiteral("Motivo:"), this);
  edtMotivo = new QLineEdit(this);
  edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
  edtMotivo->setMaxLength(231);
  cbMotivoCancelamento = new QComboBox(this);
  cbMotivoCancelamento->setObjectName(QStringLiteral("cbMotivoCancelamento"));
  // Editable, so the coded reasons are suggestions and other text can be typed; currentText()
  // returns whichever is there.
  cbMotivoCancelamento->setEditable(true);
  cbMotivoCancelamento->addItems(
      {QStringLiteral("000000001-Roubo"), QStringLiteral("000000002-Perda"), QStringLiteral("000000003-Acidentes"),
       QStringLiteral("000000004-Rasura"), QStringLiteral("000000005-Erro Preenchimento"),
       QStringLiteral("000000006-Findo prazo de Validade"),
       QStringLiteral("000000007-Fora da seqüência numérica e cronológica"),
       QStringLiteral("000000008-Outros - Cancelamento"), QStringLiteral("000000009-Outros - Extravio")});
  cbMotivoCancelamento->hide();
  for (QWidget* w :
       std::initializer_list<QWidget*>{lblData, dbedtdtUmaData, lblMotivo, edtMotivo, cbMotivoCancelamento})
    lay->addWidget(w);
  auto* botoes = new QHBoxLayout;
  btnOk = AddButton(this, botoes, "btnOk", QStringLiteral("&OK"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("&Cancelar"));
  btnAjuda = AddButton(this, botoes, "btnAjuda", QStringLiteral("&Ajuda"));
  lay->addLayout(botoes);
  BindModalResult(btnOk, mrOk);
  BindModalResult(btnCancelar, mrCancel);
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, 5102); }));
  resize(309, 134);
}

// Data is both the date first shown and the result. The unnamed int parameter is not used.
int PedeDataMotivo(QDate& Data, QString& Motivo, const QString& Titulo, int, const QString& RotuloData)
{
  std::unique_ptr<TfDPedDatMot> d(new TfDPedDatMot(nullptr));
  d->dbedtdtUmaData->setText(Data.toString(QStringLiteral("dd/MM/yyyy")));
  d->SetCaption(Titulo);
  d->lblData->setText(RotuloData);
  // branches of one municipality pick a coded reason
  int filial = 0;
  // Without an open, non-empty movement the branch stays 0; if the query then finds no row, the
  // free-text reason is used.
  if (dmMovimentoI && dmMovimentoI->TMov()->Active() && !dmMovimentoI->TMov()->IsEmpty())
    filial = dmMovimentoI->TMov()->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
      QStringLiteral("SELECT A.ESTADO, A.CODMUNICIPIO FROM GFILIAL A, DFILIAL B WHERE A.CODCOLIGADA=B.CODCOLIGADA AND "
                     "A.CODFILIAL=B.CODFILIAL AND A.CODCOLIGADA=:1 AND A.CODFILIAL=:2"),
      {CurrentCodColigada(), filial});
  // Eof is tested first so that no field is read from an empty result. Both state and municipality
  // code must match, since either alone would select the coded list for other branches.
  const bool codificado =
      !q->Eof() && q->FieldByName(QStringLiteral("ESTADO"))->AsString().trimmed() == QLatin1String("BA") &&
      q->FieldByName(QStringLiteral("CODMUNICIPIO"))->AsString().trimmed() == QLatin1String("27408");
  d->edtMotivo->setVisible(!codificado);
  d->cbMotivoCancelamento->setVisible(codificado);
  const int r = d->ShowModal();
  const QString texto = d->dbedtdtUmaData->text().trimmed();
  const QDate lida = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
  // The date is checked before either output is assigned, so an invalid one throws and leaves Data
  // and Motivo untouched. This happens whatever button closed the dialog; a blank field reads as
  // "//" and is rejected too.
  if (!lida.isValid())
    throw Exception(QStringLiteral("'%1' não é uma data válida.").arg(texto));
  Data = lida;
  Motivo = codificado ? d->cbMotivoCancelamento->currentText() : d->edtMotivo->text();
  return r;
}
