/*
 * Drives a dialog that writes one new value into one registered column, row by row. Choosing a
 * column sets CampoAtual and shows the editor that suits it; the change button reads that editor
 * into ValorNovo and hands the selected rows or the whole view to Processa. Processa checks the
 * user's restriction filter and the right on each row before it opens a transaction, then
 * AlteraRegistro builds and runs one UPDATE per row. The datasets must be given and the columns
 * registered before a column is picked, and Atual() ties the steps together by pointing at the
 * chosen entry.
 */
#include "PEdAlterGlobal.h"
#include "FiltroUsuario.h"
#include "PEdCampos.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSDateEdit.h"
#include "QXSGeneralForms.h"
#include "QXSHelp.h"
#include "UserAutz.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include <QtCore/QLocale>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Names are in upper case because Processa upper-cases the table before looking it up. A table
// that is not listed here skips the DentroDoFiltro check.
const QStringList kTabelasFiltradas = {QStringLiteral("FCFO"), QStringLiteral("FLAN"), QStringLiteral("FCXA"),
                                       QStringLiteral("FXCX")};

// Decides three things for a column: that it gets the plain text editor, that it may offer the
// percentage box, and that DentroDoFiltro parses the text as a number.
bool EhNumero(TFieldType Tipo)
{
  return Tipo == ftSmallint || Tipo == ftInteger || Tipo == ftWord || Tipo == ftLargeint || Tipo == ftFloat ||
         Tipo == ftCurrency || Tipo == ftBCD;
}

bool EhData(TFieldType Tipo) { return Tipo == ftDate || Tipo == ftTime || Tipo == ftDateTime; }

// A number as the user types it: "1.234,56", "1234,56" or "1234.56".
double LeNumero(const QString& Texto)
{
  const QString t = Texto.trimmed();
  bool ok = false;
  // The Brazilian reading comes first, so a point followed by three digits is a thousands
  // separator: "1.234" gives 1234. "1234.56" breaks that grouping, fails here and is read by the C
  // locale below as 1234.56.
  double v = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(t, &ok);
  if (!ok)
    v = QLocale::c().toDouble(t, &ok);
  if (!ok)
    throw Exception(QStringLiteral("'%1' não é um valor numérico válido.").arg(t));
  return v;
}

}  // namespace

// Binds by name without regard to case, and goes on after a match, so a name that occurs several
// times in the statement is filled at each place. A name that is not in the statement is passed
// over silently.
void AtribuiParametro(TQuery* Query, const QString& Nome, const QVariant& Valor, TFieldType Tipo)
{
  TParams* ps = Query->Params();
  const QString texto = Valor.toString();
  for (int i = 0; i < ps->Count(); ++i) {
    TParam* p = ps->Items(i);
    if (p->Name.compare(Nome, Qt::CaseInsensitive) != 0)
      continue;
    p->DataType = Tipo;
    // A value that already is a date skips the test for empty text and is bound as it is, without
    // a round trip through the short date format. Key fields arrive this way, typed dates arrive
    // as text.
    const bool data = Valor.typeId() == QMetaType::QDateTime || Valor.typeId() == QMetaType::QDate;
    if (!data && texto.trimmed().isEmpty()) {
      p->Clear();
      // The type is set again after Clear so that the NULL still goes out with the column's type.
      p->DataType = Tipo;
      continue;
    }
    switch (Tipo) {
    // Whole-number columns accept a typed fraction and round it: "2,6" is stored as 3.
    case ftSmallint: p->SetAsSmallInt(qRound(LeNumero(texto))); break;
    case ftInteger:
    case ftWord:
    case ftLargeint: p->SetAsInteger(qRound(LeNumero(texto))); break;
    case ftFloat: p->SetAsFloat(LeNumero(texto)); break;
    case ftCurrency: p->SetAsCurrency(Currency(LeNumero(texto))); break;
    case ftBCD: p->SetAsBCD(Currency(LeNumero(texto))); break;
    case ftDate:
    case ftTime:
    case ftDateTime: {
      if (data) {
        p->SetAsDateTime(Valor.toDateTime());
        break;
      }
      QDateTime d;
      // A colon in the text is what asks for a time part to be read along with the date.
      if (!TryTextToDate(texto, texto.contains(QLatin1Char(':')), d))
        throw Exception(QStringLiteral("%1 não é uma data válida").arg(texto));
      p->SetAsDateTime(d);
      break;
    }
    // Other types take the text as typed, with its leading and trailing blanks; trimming was used
    // just to test for emptiness.
    default: p->SetAsString(texto); break;
    }
  }
}

TfdAlterGlobal::TfdAlterGlobal(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdAlterGlobal"));
  SetCaption(QStringLiteral("Alteração Global"));
  SetBorderStyle(bsDialog);
  auto* lay = new QVBoxLayout(this);
  cSelecionados = new QCheckBox(QStringLiteral("&Somente os selecionados"), this);
  cSelecionados->setObjectName(QStringLiteral("cSelecionados"));
  cSelecionados->setChecked(true);
  cAbortar = new QCheckBox(QStringLiteral("&Abortar se algum não puder"), this);
  cAbortar->setObjectName(QStringLiteral("cAbortar"));
  cAbortar->setChecked(true);
  lay->addWidget(cSelecionados);
  lay->addWidget(cAbortar);
  auto* lCampo = new QLabel(QStringLiteral("&Campo a ser alterado:"), this);
  lay->addWidget(lCampo);
  auto* linhaCampo = new QHBoxLayout;
  cCampo = new QLineEdit(this);
  cCampo->setObjectName(QStringLiteral("cCampo"));
  cCampo->setReadOnly(true);
  lCampo->setBuddy(cCampo);
  btnCampo = new QToolButton(this);
  btnCampo->setObjectName(QStringLiteral("btnCampo"));
  btnCampo->setText(QStringLiteral("..."));
  btnCampo->setToolTip(QStringLiteral("Colunas disponíveis"));
  linhaCampo->addWidget(cCampo);
  linhaCampo->addWidget(btnCampo);
  lay->addLayout(linhaCampo);
  lValorNovo = new QLabel(QStringLiteral("&Novo valor:"), this);
  lay->addWidget(lValorNovo);
  auto* linhaValor = new QHBoxLayout;
  cValorNovo = new QLineEdit(this);
  cValorNovo->setObjectName(QStringLiteral("cValorNovo"));
  cData = new TQXSDBEditDate(this);
  cData->setObjectName(QStringLiteral("cData"));
  // The lookup combo is data-aware and needs a field to edit, so a one-row dataset in memory
  // stands in for a real record. The field must be defined before CreateDataSet, and Append leaves
  // the row in insert state so VALOR can be written and cleared.
  FValor = new TClientDataSet(this);
  FValor->FieldDefs()->Add(QStringLiteral("VALOR"), ftString, 60);
  FValor->CreateDataSet();
  FValor->Append();
  FdsValor = new TDataSource(this);
  FdsValor->SetDataSet(FValor);
  dbLookup = new TQXSDBLookupComboMask(this);
  dbLookup->setObjectName(QStringLiteral("dbLookup"));
  dbLookup->PermiteEmBranco = false;
  dbLookup->PermiteIncompleto = false;
  dbLookup->VerificaExistencia = true;
  dbLookup->OnCloseUp = [this](QObject*) { dbLookupCloseUp(); };
  // textEdited fires for the user's typing and not for changes made by code, so the typed code
  // survives when the combo empties its own edit. LeNovoValor falls back on it.
  connect(dbLookup->Edit(), &QLineEdit::textEdited, this, [this](const QString& T) { FCodigoDigitado = T; });
  cCheckBx = new QCheckBox(this);
  cCheckBx->setObjectName(QStringLiteral("cCheckBx"));
  // The four editors share one line of the layout and one at a time is shown. Visibility is also
  // state: LeNovoValor picks the value's source by asking which editor is visible.
  for (QWidget* w : {static_cast<QWidget*>(cValorNovo), static_cast<QWidget*>(cData), static_cast<QWidget*>(dbLookup),
                     static_cast<QWidget*>(cCheckBx)}) {
    linhaValor->addWidget(w);
    w->hide();
  }
  cValorNovo->show();
  lValorNovo->setBuddy(cValorNovo);
  lPercentual = new QLabel(QStringLiteral("%"), this);
  lPercentual->hide();
  linhaValor->addWidget(lPercentual);
  lay->addLayout(linhaValor);
  chkPercentual = new QCheckBox(QStringLiteral("Alterar pelo Percentual"), this);
  chkPercentual->setObjectName(QStringLiteral("chkPercentual"));
  chkPercentual->hide();
  lay->addWidget(chkPercentual);
  lay->addStretch();
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnAlterar = AddButton(this, botoes, "btnAlterar", QStringLiteral("A&lterar"));
  btnFechar = AddButton(this, botoes, "btnFechar", QStringLiteral("&Fechar"));
  btnAjuda = AddButton(this, botoes, "btnAjuda", QStringLiteral("&Ajuda"));
  lay->addLayout(botoes);
  connect(btnCampo, &QToolButton::clicked, this, Guarded([this] { btnCampoClick(); }));
  connect(btnAlterar, &QPushButton::clicked, this, Guarded([this] { btnAlterarClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, Guarded([this] { btnFecharClick(); }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));
  connect(chkPercentual, &QCheckBox::toggled, this, [this](bool On) { lPercentual->setVisible(On); });
  FAutz = std::make_unique<TUserAutz>();
  resize(420, 260);
}

// FormClose has normally released the list already; the second call then finds a null pointer and
// does nothing.
TfdAlterGlobal::~TfdAlterGlobal() { LiberaLookup(); }

void TfdAlterGlobal::FormCreate()
{
  TfQXSChild::FormCreate();
  SetFormID(QStringLiteral("300343"));
}

void TfdAlterGlobal::FormClose(TCloseAction& Action)
{
  LiberaLookup();
  // the caller frees the dialog
  Action = caHide;
}

void TfdAlterGlobal::btnFecharClick() { SetModalResult(mrCancel); }

// Keeps plain pointers and takes no ownership, so both datasets must stay alive while the dialog
// can still run a change.
void TfdAlterGlobal::DefineDataSets(TDataSet* Visao, TDataSet* Selecionados)
{
  DataSetVisao = Visao;
  QuerySelecionados = Selecionados;
}

void TfdAlterGlobal::AdicionaCampo(const QString& Tabela, TField* Campo, TField* Campo2, const QString& CondicaoChave,
                                   const QStringList& CamposChave, const QString& SQLPrevio, bool PermiteVazio,
                                   bool UsaLookup, const QString& CampoLookup2, bool EhCheckBox, bool PermitePercentual,
                                   const QString& Rotulo)
{
  // Name, type and label are copied out of the field objects, so these are not needed after the
  // call. Campo must not be null; Campo2 may be, and then a single column is written.
  TListaCamposAlterados c;
  c.Tabela = Tabela;
  c.Campo = Campo->FieldName;
  c.TipoCampo = Campo->DataType;
  c.Rotulo = Rotulo.isEmpty() ? Campo->DisplayName() : Rotulo;
  if (Campo2) {
    c.Campo2 = Campo2->FieldName;
    c.TipoCampo2 = Campo2->DataType;
  }
  c.CondicaoChave = CondicaoChave;
  c.CamposChave = CamposChave;
  c.SQLPrevio = SQLPrevio;
  c.PermiteVazio = PermiteVazio;
  c.UsaLookup = UsaLookup;
  c.CampoLookup2 = CampoLookup2;
  c.EhCheckBox = EhCheckBox;
  c.PermitePercentual = PermitePercentual;
  Campos << c;
}

const TListaCamposAlterados* TfdAlterGlobal::Atual() const
{
  // Null until a column has been chosen. The pointer goes into the Campos list, so it must not be
  // kept across a call that adds a column.
  return CampoAtual >= 0 && CampoAtual < Campos.size() ? &Campos.at(CampoAtual) : nullptr;
}

// Does nothing here: a class that registers a column with UsaLookup has to override this and give
// dbLookup its list dataset, or no typed code can be found.
void TfdAlterGlobal::ConfiguraCombo(const QString&) {}

// Tests the user's right on the table and column and ignores the row, so the answer is the same
// for the whole dataset. Processa asks twice per row, once to count refusals and once before
// writing, so an override should answer alike both times and must not move the dataset's cursor.
bool TfdAlterGlobal::PodeAlterarRegistro(const QString& Campo, TDataSet*, QString& Mensagem)
{
  const TListaCamposAlterados* c = Atual();
  if (c && FAutz->PodeAlterar(c->Tabela, Campo))
    return true;
  Mensagem = QStringLiteral(
      "Estas informações não podem ser salvas, porque o perfil do usuário corrente não tem permissão para alterar "
      "este campo.");
  return false;
}

void TfdAlterGlobal::btnCampoClick()
{
  std::unique_ptr<TfdCampos> dlg(CreateForm<TfdCampos>(this));
  QStringList rotulos;
  for (const TListaCamposAlterados& c : Campos)
    rotulos << c.Rotulo;
  dlg->CarregaCampos(rotulos);
  if (dlg->ShowModal() != mrOk)
    return;
  // The percentage mark must be cleared, not merely hidden: later steps test isChecked, so a mark
  // left from a numeric column would turn the next column's change into a multiplication.
  chkPercentual->setChecked(false);
  chkPercentual->hide();
  lPercentual->hide();
  cCampo->setText(dlg->CampoEscolhido);
  // The dialog returns a label, not an index, so labels have to be unique among the registered
  // columns. With two equal ones, the last would be taken.
  for (int i = 0; i < Campos.size(); ++i)
    if (Campos.at(i).Rotulo == dlg->CampoEscolhido) {
      CampoAtual = i;
      SelecionaCampo();
    }
}

void TfdAlterGlobal::LiberaLookup()
{
  if (FLookupAberto) {
    TDataSet* ds = FLookupAberto;
    // The pointer is cleared before the dataset is closed, so a repeated call cannot close it
    // twice. RunGuarded is used because this also runs from the destructor, where an escaping
    // exception would end the program.
    FLookupAberto = nullptr;
    RunGuarded([ds] { DeactivateDataSets({ds}); });
  }
}

// Drops what the previous column left behind before it sets up the new one: the open list, the
// combo's bindings, the second value and the typed code. The order of the tests matters: UsaLookup
// wins over EhCheckBox, and the column's type counts only when neither is set.
void TfdAlterGlobal::SelecionaCampo()
{
  LiberaLookup();
  dbLookup->SetDataSource(nullptr);
  dbLookup->SetListDataSet(nullptr);
  dbLookup->Selected.clear();
  ValorNovo2 = QVariant();
  FCodigoDigitado.clear();
  FValor->FieldByName(QStringLiteral("VALOR"))->Clear();
  const TListaCamposAlterados* c = Atual();
  if (!c)
    return;
  if (c->UsaLookup) {
    ConfiguraCombo(c->Campo);
    // ConfiguraCombo has just chosen the list. It is opened here and remembered in FLookupAberto,
    // so that the next choice or the closing of the form releases it.
    if (TDataSet* ds = dbLookup->ListDataSet()) {
      ActivateDataSets({ds});
      FLookupAberto = ds;
    }
    dbLookup->SetDataSource(FdsValor);
    dbLookup->SetDataField(QStringLiteral("VALOR"));
    MostraEditor(dbLookup);
    return;
  }
  if (c->EhCheckBox) {
    cCheckBx->setText(c->Rotulo);
    cCheckBx->setChecked(false);
    MostraEditor(cCheckBx);
    return;
  }
  if (c->TipoCampo == ftString || c->TipoCampo == ftMemo || c->TipoCampo == ftFixedChar ||
      c->TipoCampo == ftWideString) {
    cValorNovo->clear();
    MostraEditor(cValorNovo);
  } else if (EhNumero(c->TipoCampo)) {
    // integers too: a column of whole numbers is typed as any number
    cValorNovo->clear();
    MostraEditor(cValorNovo);
    chkPercentual->setVisible(c->PermitePercentual);
  } else if (EhData(c->TipoCampo)) {
    cData->clear();
    MostraEditor(cData);
  } else {
    MessageDlg(QStringLiteral("Erro na identificação do campo"), mtWarning, mbOK);
  }
}

void TfdAlterGlobal::MostraEditor(QWidget* Editor)
{
  // The others are hidden first so that exactly one editor is visible, which LeNovoValor depends
  // on.
  for (QWidget* w : {static_cast<QWidget*>(cValorNovo), static_cast<QWidget*>(cData), static_cast<QWidget*>(dbLookup),
                     static_cast<QWidget*>(cCheckBx)})
    if (w != Editor)
      w->hide();
  Editor->show();
  lValorNovo->setBuddy(Editor);
  Editor->setFocus();
}

// Works only while the dialog is on screen, because isVisible is false for a child of a hidden
// window. A check box gives 1 or 0 and so is never empty; dates and numbers are returned as text
// and parsed when they are bound.
QVariant TfdAlterGlobal::LeNovoValor()
{
  if (cCheckBx->isVisible())
    return cCheckBx->isChecked() ? 1 : 0;
  if (cData->isVisible())
    return cData->text().trimmed();
  if (dbLookup->isVisible()) {
    // the combo drops a code it does not find when it is left: what was typed counts
    QString t = dbLookup->GetCodeText().trimmed();
    if (t.isEmpty())
      t = FCodigoDigitado.trimmed();
    if (t.isEmpty())
      return QString();
    TDataSet* ds = dbLookup->ListDataSet();
    // The search runs on the first displayed column, whose field name is the part before the tab:
    // "COD\tCode" gives COD. Without displayed columns the key field is searched.
    const QString busca =
        dbLookup->Selected.isEmpty() ? dbLookup->KeyField() : dbLookup->Selected.first().section(u'\t', 0, 0);
    bool achou = false;
    try {
      // An exception from the search counts as not found, so it ends in the same message as an
      // unknown code.
      achou = ds && ds->Active() && ds->Locate(busca, t, {});
    } catch (const Exception&) {
    }
    if (!achou)
      throw Exception(QStringLiteral("Valor inválido."));
    // The field searched may differ from the key, so the key is read from the row found. Locate
    // has also left the list on that row, which dbLookupCloseUp needs next.
    return ds->FieldByName(dbLookup->KeyField())->AsString();
  }
  return cValorNovo->text();
}

void TfdAlterGlobal::dbLookupCloseUp()
{
  const TListaCamposAlterados* c = Atual();
  TDataSet* ds = dbLookup->ListDataSet();
  // Takes the companion value from the list's current row, so the list must already stand on the
  // chosen one. Columns without CampoLookup2 leave ValorNovo2 alone.
  if (c && !c->CampoLookup2.isEmpty() && ds && ds->Active() && !ds->IsEmpty())
    ValorNovo2 = ds->FieldByName(c->CampoLookup2)->AsVariant();
}

void TfdAlterGlobal::btnAlterarClick()
{
  if (cCampo->text().trimmed().isEmpty()) {
    MessageDlg(QStringLiteral("Um campo deve ser selecionado."), mtWarning, mbOK);
    return;
  }
  const TListaCamposAlterados* c = Atual();
  if (!c)
    return;
  // Raises when a typed lookup code does not exist, which ends the click before anything is
  // written and leaves the chosen column in place.
  ValorNovo = LeNovoValor();
  const bool vazio = ValorNovo.toString().trimmed().isEmpty();
  // a percentage of nothing is no value
  if (vazio && (!c->PermiteVazio || chkPercentual->isChecked())) {
    MessageDlg(QStringLiteral("Um novo valor deve ser preenchido."), mtWarning, mbOK);
    return;
  }
  // the second column follows the row the typed code found
  if (dbLookup->isVisible() && !vazio)
    dbLookupCloseUp();
  // Empties the column box on every way out from here, exceptions included, so a second click
  // cannot repeat the change, such as applying a percentage twice. It waits for the end of the
  // scope because Processa's closing message still reads the box.
  struct TLimpa {
    QLineEdit* E;
    ~TLimpa() { E->clear(); }
  } limpa{cCampo};
  if (cSelecionados->isChecked()) {
    Processa(QuerySelecionados);
  } else if (MessageDlg(QStringLiteral("Atenção! Todos os lançamentos da visão serão alterados. Confirma operação?"),
                        mtConfirmation, mbYes | mbNo) == mrYes) {
    Processa(DataSetVisao);
  }
}

TDatabase* TfdAlterGlobal::Banco() const
{
  // Processa opens the transaction on this database and AlteraRegistro runs its statements on it,
  // so both must get the same answer. The selected rows' query is asked first, then the view's;
  // ResolveDatabase is the fallback when neither has one.
  for (TDataSet* d : {QuerySelecionados, DataSetVisao})
    if (auto* q = qobject_cast<TQuery*>(d); q && q->Database())
      return q->Database();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return db;
}

// Tries the change on a copy in memory, so nothing reaches the database. It stops at the first row
// that would fall outside the filter and leaves the source cursor wherever it stopped; Processa
// goes back to First afterwards.
bool TfdAlterGlobal::DentroDoFiltro(TDataSet* DataSet)
{
  const TListaCamposAlterados* c = Atual();
  TClientDataSet copia;
  for (int i = 0; i < DataSet->FieldCount(); ++i) {
    TField* f = DataSet->Fields(i);
    // Only fields of kind fkData are copied. The changed column must be among them under its own
    // name.
    if (f->FieldKind == fkData)
      copia.FieldDefs()->Add(f->FieldName, f->DataType, f->Size);
  }
  copia.CreateDataSet();
  for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
    copia.Append();
    for (int i = 0; i < copia.FieldCount(); ++i)
      copia.Fields(i)->SetAsVariant(DataSet->FieldByName(copia.Fields(i)->FieldName)->AsVariant());
    TField* alvo = copia.FieldByName(c->Campo);
    // Emptiness is tested first because an empty text cannot be parsed. The percentage formula
    // must match the one in AlteraRegistro: a row holding 200 with 110 typed is tested as 220.
    if (ValorNovo.toString().trimmed().isEmpty())
      alvo->Clear();
    else if (chkPercentual->isChecked())
      alvo->SetAsFloat(alvo->AsFloat() * LeNumero(ValorNovo.toString()) / 100.0);
    else if (EhData(c->TipoCampo)) {
      QDateTime d;
      if (TryTextToDate(ValorNovo.toString(), false, d))
        alvo->SetAsDateTime(d);
    } else if (EhNumero(c->TipoCampo))
      alvo->SetAsFloat(LeNumero(ValorNovo.toString()));
    else
      alvo->SetAsVariant(ValorNovo);
    copia.Post();
    if (!RecordFitsRestriction(c->Tabela, &copia))
      return false;
  }
  return true;
}

void TfdAlterGlobal::Processa(TDataSet* DataSet)
{
  const TListaCamposAlterados* c = Atual();
  if (!DataSet || !c)
    return;
  // A dataset that was closed is opened for the run and closed again by restaura; one that was
  // already open stays open.
  const bool abriu = !DataSet->Active();
  if (abriu)
    DataSet->Open();
  QProgressBar* barra = QXSApplication()->ProgressBar;
  DataSet->DisableControls();
  // Undoes the screen state on every exit, early returns and exceptions included. Without it a
  // refusal would leave the view's controls disabled and the progress bar showing.
  struct TRestaura {
    TDataSet* D;
    bool Fecha;
    QProgressBar* Barra;
    ~TRestaura()
    {
      if (Barra) {
        Barra->reset();
        Barra->setVisible(false);
      }
      QXSApplication()->SetStatusText(QString());
      D->EnableControls();
      if (Fecha)
        RunGuarded([this] { D->Close(); });
    }
  } restaura{DataSet, abriu, barra};
  const int total = DataSet->RecordCount();
  if (barra) {
    barra->setRange(0, total);
    barra->setValue(0);
    barra->setVisible(true);
  }
  const auto passo = [barra] {
    if (barra)
      barra->setValue(barra->value() + 1);
  };
  QXSApplication()->SetStatusText(QStringLiteral("Verificando registros..."));
  if (DataSet->IsEmpty())
    return;
  if (kTabelasFiltradas.contains(c->Tabela.toUpper()) && !DentroDoFiltro(DataSet)) {
    MessageDlg(QStringLiteral("Estas informações não podem ser salvas, porque as permissões (filtro por usuário) "
                              "restringem o acesso a estes dados."),
               mtInformation, mbOK);
    return;
  }
  int recusados = 0;
  QString motivo;
  // First pass: counts refusals and writes nothing, so the user can decide before a transaction is
  // open. The message shows the reason of the last refused row.
  for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
    passo();
    QString m;
    if (!PodeAlterarRegistro(c->Campo, DataSet, m)) {
      ++recusados;
      motivo = m;
    }
  }
  if (recusados > 0) {
    const QString msg =
        motivo + QStringLiteral(" Existe(m) %1 registros(s) que não pode(m) ser alterado(s).").arg(recusados);
    // With 10 rows and 3 refused, a marked cAbortar stops here, and an unmarked one asks whether
    // to change the other 7. If all 10 are refused there is nothing to ask about and it stops
    // either way.
    if (cAbortar->isChecked() || recusados >= total) {
      MessageDlg(msg, mtInformation, mbOK);
      return;
    }
    if (MessageDlg(msg + QStringLiteral("Deseja alterar os possíveis?"), mtConfirmation, mbYes | mbNo) != mrYes)
      return;
  }
  QXSApplication()->SetStatusText(QStringLiteral("Alterando registros..."));
  TDatabase* db = Banco();
  int alterados = 0;
  // Started outside the try block: if this fails there is no transaction to roll back.
  db->StartTransaction();
  try {
    if (barra)
      barra->setValue(0);
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
      passo();
      QString m;
      // The right is checked again because the first pass kept only a count, not which rows were
      // refused.
      if (PodeAlterarRegistro(c->Campo, DataSet, m)) {
        AlteraRegistro(DataSet);
        ++alterados;
      }
    }
    db->Commit();
  } catch (const Exception& E) {
    if (db->InTransaction())
      db->Rollback();
    // The rollback undid the rows already counted, so the count goes back to zero and the success
    // message is not shown.
    alterados = 0;
    MessageDlg(QStringLiteral("Erro na alteração do registro (%1).").arg(E.Message()), mtWarning, mbOK);
  } catch (...) {
    // Exceptions of other types are rolled back too, then passed on to the caller.
    if (db->InTransaction())
      db->Rollback();
    throw;
  }
  if (alterados > 0)
    MessageDlg(QStringLiteral("Alteração Global - Campo \"%1\" com %2 registros(s) alterado(s).")
                   .arg(cCampo->text())
                   .arg(alterados),
               mtInformation, mbOK);
}

// Changes the row the dataset stands on, inside the transaction Processa opened. The key values
// are read from that row, so the dataset must contain each field named in CamposChave.
void TfdAlterGlobal::AlteraRegistro(TDataSet* DataSet)
{
  const TListaCamposAlterados* c = Atual();
  TDatabase* db = Banco();
  const auto chaves = [&](TQuery* q) {
    for (const QString& k : c->CamposChave) {
      TField* f = DataSet->FieldByName(k);
      AtribuiParametro(q, k, f->AsVariant(), f->DataType);
    }
  };
  // A failure of this preliminary statement is ignored and the UPDATE still runs. It takes the key
  // parameters and never the new value.
  if (!c->SQLPrevio.isEmpty()) {
    try {
      auto q = CreateSQLQueryDB(db, c->SQLPrevio, {});
      chaves(q.get());
      q->ExecSQL();
    } catch (const Exception&) {
    }
  }
  // names come from the registered list only; values are bound
  QStringList sql;
  sql << QStringLiteral("UPDATE %1 ").arg(c->Tabela);
  // The percentage is the share that remains, not the increase: 110 raises a value by a tenth and
  // 10 leaves a tenth of it. For a column X the text becomes "SET X= X * :X / 100", so the
  // database works from the stored value.
  if (chkPercentual->isChecked())
    sql << QStringLiteral(" SET %1= %1 * :%1 / 100").arg(c->Campo);
  else
    sql << QStringLiteral(" SET %1=:%1 ").arg(c->Campo);
  // The second column follows the first in the same statement: it takes the value from the lookup
  // row when CampoLookup2 is set, and otherwise becomes NULL, so no old companion value stays
  // beside the new one.
  if (!c->Campo2.isEmpty()) {
    if (!c->CampoLookup2.isEmpty())
      sql << QStringLiteral(", %1=:%1 ").arg(c->Campo2);
    else
      sql << QStringLiteral(", %1=NULL ").arg(c->Campo2);
  }
  sql << QStringLiteral("WHERE ") + c->CondicaoChave;
  try {
    auto q = CreateSQLQueryDB(db, sql.join(QLatin1Char('\n')), {});
    // a percentage is a number whatever the column holds
    AtribuiParametro(q.get(), c->Campo, ValorNovo, chkPercentual->isChecked() ? ftFloat : c->TipoCampo);
    if (!c->Campo2.isEmpty() && !c->CampoLookup2.isEmpty())
      AtribuiParametro(q.get(), c->Campo2, ValorNovo2, c->TipoCampo2);
    // Keys are bound last and by name, so the changed column must not be one of CamposChave: both
    // would share a parameter and the key's value would replace the new one.
    chaves(q.get());
    q->ExecSQL();
  } catch (const Exception&) {
    // Tells the user, then rethrows so that Processa rolls back the rows already changed.
    MessageDlg(QStringLiteral("Não foi possível alterar o registro. "), mtInformation, mbOK);
    throw;
  }
}
