/*
 * Lets the user pick a movement type, a branch and a filter, and turns them into an SQL condition
 * on TMOV that is applied to the movement module. A table of ten criteria drives the filter
 * dialog: its rows create the controls, give the keys under which values are stored, and are
 * addressed by position when the condition is built. The form edits type and branch directly in
 * the module's filter dataset, while the clause is kept in the form until OK.
 * ExecutaFiltroMovimento runs the form, checks the choices and applies the result before the form
 * is destroyed, because its destructor cancels the filter editing.
 */
#include "MDdFiltroMovimento.h"
#include "DlgFiltro.h"
#include "FiltroUsuario.h"
#include "MDMovRotinas.h"
#include "MDParametros.h"
#include "MDUserSetup.h"
#include "MDdmLookMov.h"
#include "MDmMovimento.h"
#include "MDuMovUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSDBMemoIni.h"
#include "QXSGeneral.h"
#include "QXSLookup.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Section in which a filter's values are both written and read; a different name on one side would
// load empty values.
const QString kCondicoes = QStringLiteral("Condicoes");

struct TItemFiltroMov {
  const char* Descricao;  // UTF-8
  TControlType Tipo;
  // Key of the value in the stored configuration. Filters already saved are found by it, so
  // changing a key loses that value in them.
  const char* Chave;
  const char* Itens;  // "caption=value;..."
};

// The order is fixed by the code below: 0 to 2 are plain comparisons, 3 to 5 the date's column,
// operator and value, 6 to 8 the amount's column, operator and number, and 9 the status. A row
// inserted in the middle would shift the meaning of the rest, so the positions used in
// MontaCondicao and btnFiltroClick must follow.
const TItemFiltroMov kItens[] = {
    {"Número Mov.", ctEdit, "NumeroMov", ""},
    {"Cod. Cli/For", ctEdit, "CodCliFor", ""},
    {"Série", ctEdit, "Serie", ""},
    {"Datas", ctNone, "Datas", "Data Emissão=DATAEMISSAO;Data Entrada/Saída=DATASAIDA;Data Entrega=DATAENTREGA"},
    {"Op. Data", ctNone, "OpData", "!=;>;>=;<;<=;<>"},
    {"Valor Data", ctNone, "ValorData", ""},
    {"Tipo Valor", ctComboBox, "TipoValor", "Valor Líquido=VALORLIQUIDO;Valor Bruto=VALORBRUTO"},
    {"Op. Valor", ctComboBox, "OpValor", "!=;>=;>;<=;<;<>"},
    {"Valor", ctEdit, "Valor", ""},
    {"Status", ctComboBox, "Status", ""},
};
constexpr int kNumItens = int(sizeof(kItens) / sizeof(kItens[0]));

// "caption=value" pairs, or after "!" entries that are their own value.
void Divide(const char* Texto, QStringList& Legendas, QStringList& Valores)
{
  const QString texto = QString::fromUtf8(Texto);
  // The "!" is only a marker and is removed: "!=;>=" gives "=" and ">=", not "!=".
  if (texto.startsWith(u'!')) {
    Legendas = Valores = texto.mid(1).split(u';', Qt::SkipEmptyParts);
    return;
  }
  for (const QString& par : texto.split(u';', Qt::SkipEmptyParts)) {
    // The search starts at the second character, so an "=" in first place is kept as part of the
    // caption. An entry without a later "=" gives -1, and then caption and value are both the
    // whole entry.
    const qsizetype i = par.indexOf(u'=', 1);
    Legendas << par.left(i);
    Valores << par.mid(i + 1);
  }
}

// Reads the fixed table, not the control. It is therefore empty for Status, whose choices are
// loaded when the dialog opens, and such an item cannot go through Escolha.
QStringList ValoresPermitidos(int Indice)
{
  QStringList legendas, valores;
  Divide(kItens[Indice].Itens, legendas, valores);
  return valores;
}

// A value that must be one of the item's choices.
QString Escolha(const QStringList& Valores, int Indice)
{
  const QString v = Valores.value(Indice).trimmed();
  // Column names and operators enter the SQL without quotes, so only values listed in the table
  // are accepted. An empty choice is not in the list either, which makes column and operator
  // mandatory once a date or amount is given.
  if (!ValoresPermitidos(Indice).contains(v))
    throw Exception(QStringLiteral("Valor inválido em %1 do filtro!").arg(QString::fromUtf8(kItens[Indice].Descricao)));
  return v;
}

// Doubles the quotes inside the text: D'água becomes 'D''água'. The copy is needed because replace
// changes the string it is called on.
QString Literal(const QString& Texto) { return u'\'' + QString(Texto).replace(u'\'', QStringLiteral("''")) + u'\''; }

// "1.234,56" or "1234,56" or "1234" as a plain decimal number.
QString NumeroBrasileiro(const QString& Texto)
{
  QString t = Texto.trimmed();
  const qsizetype virgula = t.indexOf(u',');
  if (virgula >= 0 && t.indexOf(u',', virgula + 1) >= 0)
    throw Exception(QStringLiteral("Número inválido em valor do filtro!"));
  QString inteira = virgula >= 0 ? t.left(virgula) : t;
  const QString decimal = virgula >= 0 ? t.mid(virgula + 1) : QString();
  // thousands points stand between groups of three digits
  if (inteira.contains(u'.')) {
    const QStringList grupos = inteira.split(u'.');
    // The first group is not measured, since it may be shorter and may carry the sign. "1.234"
    // passes and becomes 1234, while "1.23" is refused.
    for (int i = 1; i < grupos.size(); ++i)
      if (grupos.at(i).size() != 3)
        throw Exception(QStringLiteral("Número inválido em valor do filtro!"));
    inteira = grupos.join(QString());
  }
  QString sinal;
  // The sign is set aside so that the digit test sees digits only; it is put back in the result.
  if (inteira.startsWith(u'-')) {
    sinal = QStringLiteral("-");
    inteira.remove(0, 1);
  }
  // Returns true for an empty text, which is why the empty parts are tested separately below.
  auto digitos = [](const QString& S) {
    for (QChar c : S)
      if (!c.isDigit())
        return false;
    return true;
  };
  // Refuses ",5" for its missing whole part and "12," for its missing decimals; a number without a
  // comma is accepted.
  if (inteira.isEmpty() || !digitos(inteira) || !digitos(decimal) || (virgula >= 0 && decimal.isEmpty()))
    throw Exception(QStringLiteral("Número inválido em valor do filtro!"));
  // SQL needs a point as the decimal separator: "-1.234,5" comes out as "-1234.5".
  return sinal + inteira + (decimal.isEmpty() ? QString() : u'.' + decimal);
}

}  // namespace

namespace FiltroMov {

void CriaItens(TDlgFiltro* Filtro)
{
  // Starting from an empty collection keeps the positions equal to those of kItens, even if this
  // is called again.
  Filtro->ControlItems().Clear();
  int coluna = 0;
  for (const TItemFiltroMov& d : kItens) {
    TControlItem* item = Filtro->ControlItems().Add();
    item->ControlType = d.Tipo;
    item->Description = QString::fromUtf8(d.Descricao);
    QStringList legendas, valores;
    Divide(d.Itens, legendas, valores);
    item->SetItems(legendas);
    item->SetValues(valores);
    // Four controls to a row, 138 apart across and 44 down. "Valor" is the sixth visible control,
    // so coluna is 5 and it stands at 8 + 138 = 146 and 4 + 44 = 48. Items of type ctNone do not
    // advance the counter and leave no gap.
    item->SetControlPosition({8 + (coluna % 4) * 138, 4 + (coluna / 4) * 44, 130, 21});
    if (d.Tipo != ctNone)
      ++coluna;
  }
}

QStringList Valores(TDlgFiltro* Filtro)
{
  QStringList r;
  for (int i = 0; i < kNumItens; ++i) {
    // A missing item or a null value yields an empty string instead of being skipped, so the list
    // has kNumItens entries and each keeps its position.
    TControlItem* item = i < Filtro->ControlItems().Count() ? Filtro->ControlItems().GetItem(i) : nullptr;
    const QVariant v = item ? item->GetValue() : QVariant();
    r << (v.isNull() ? QString() : v.toString());
  }
  return r;
}

QString MontaCondicao(const QStringList& Valores)
{
  // Matches items 0 to 2 of the table by position; what is typed as "Cod. Cli/For" is compared
  // with CODCFO.
  static const char* const kColunas[] = {"NUMEROMOV", "CODCFO", "SERIE"};
  QString texto;
  for (int i = 0; i < 3; ++i)
    if (!Valores.value(i).isEmpty())
      texto += QStringLiteral(" TMOV.") + QLatin1String(kColunas[i]) + QStringLiteral(" = ") +
               Literal(Valores.value(i)) + QStringLiteral(" and ");
  if (!Valores.value(9).isEmpty())
    texto += QStringLiteral(" TMOV.STATUS = ") + Literal(Valores.value(9)) + QStringLiteral(" and ");
  // The date's value decides whether this part exists at all: a column and operator chosen without
  // a value are ignored, while a value without them raises the error in Escolha.
  if (!Valores.value(5).trimmed().isEmpty())
    texto += u' ' +
             DateMacroToSQL(QStringLiteral("TMOV.") + Escolha(Valores, 3), Escolha(Valores, 4),
                            Valores.value(5).trimmed(), GetSQLDateFormat()) +
             QStringLiteral(" and ");
  if (!Valores.value(8).trimmed().isEmpty()) {
    // The number goes into the SQL without quotes, so it is first checked and rewritten; bad text
    // raises an exception and no condition is returned.
    const QString numero = NumeroBrasileiro(Valores.value(8));
    texto += QStringLiteral(" TMOV.") + Escolha(Valores, 6) + u' ' + Escolha(Valores, 7) + u' ' + numero +
             QStringLiteral(" and ");
  }
  // No criteria gives an empty condition rather than an empty pair of parentheses, which would not
  // be valid SQL.
  if (texto.isEmpty())
    return QString();
  // Each part ends in " and ", five characters; cutting four removes the last "and " and leaves a
  // space. With only the series A filled in, the result is " (  TMOV.SERIE = 'A'  ) ".
  texto.chop(4);
  return QStringLiteral(" ( ") + texto + QStringLiteral(" ) ");
}

void Salva(TDlgFiltro* Filtro, TDBMemoIni* Ini)
{
  // The key values are set by Carrega. Without them there is no record to write to, and nothing is
  // saved.
  if (!Ini || Ini->KeyFieldValues.isEmpty())
    return;
  // Read before the record is opened, so an error while reading the controls leaves nothing to
  // close.
  const QStringList valores = Valores(Filtro);
  Ini->Open();
  try {
    for (int i = 0; i < kNumItens; ++i)
      Ini->Ini()->WriteValue(kCondicoes, QLatin1String(kItens[i].Chave), valores.at(i));
    Ini->Save();
  } catch (...) {
    // Closed here and the exception passed on, so that a failed save does not leave the
    // configuration open for the next Open.
    Ini->Close();
    throw;
  }
  Ini->Close();
}

void Carrega(TDlgFiltro* Filtro, TDBMemoIni* Ini, int CodColigada, int IdFiltro)
{
  // The values follow the order of KeyFieldNames, company and then id. They stay set afterwards,
  // so a later Salva writes to the filter loaded last.
  Ini->KeyFieldValues = QStringList{QString::number(CodColigada), QString::number(IdFiltro)};
  Ini->Open();
  try {
    // A key that is not stored is read as an empty string, which also clears what the control held
    // from the filter loaded before.
    for (int i = 0; i < kNumItens && i < Filtro->ControlItems().Count(); ++i)
      Filtro->ControlItems().GetItem(i)->SetValue(
          Ini->Ini()->ReadValue(kCondicoes, QLatin1String(kItens[i].Chave), QString()).toString());
  } catch (...) {
    Ini->Close();
    throw;
  }
  Ini->Close();
}

QString MontaRestricaoUsuario(const QString& Filtro)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  QString r;
  // The restriction is left out only if the parameters are available and grant it; when there are
  // none, the user's restriction is applied.
  if (!(p && p->PermiteVisualizarTabela()))
    GetFiltroRestricaoUsuario(QStringLiteral("TMOV"), true, QStringLiteral("mm/dd/yyyy"), r);
  // Text that already holds the restriction gets nothing more. This lets the function be called
  // again on its own result without adding the condition twice.
  if (!r.isEmpty() && Filtro.contains(r))
    return QString();
  // Returns only the piece to append: after a filter F with restriction R the caller ends up with
  // "F AND ( R ) ", and with an empty filter just R.
  if (!r.trimmed().isEmpty() && !Filtro.trimmed().isEmpty())
    return QStringLiteral(" AND ( ") + r + QStringLiteral(" ) ");
  return r;
}

}  // namespace FiltroMov

TfdFiltroMovimento::TfdFiltroMovimento(QWidget* Owner, int Tag) : TForm(Owner)
{
  SetName(QStringLiteral("fdFiltroMovimento"));
  SetCaption(QStringLiteral("Seleção de Movimentos"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  // The parameter hides the member of the same name, so this-> is required; further down, plain
  // Tag is the parameter.
  this->Tag = Tag;
  FModulo = dmMovimentoI;
  if (!FModulo)
    throw Exception(QStringLiteral("Módulo de movimentos não criado."));
  TdmLookMov* look = dmLookMov();
  if (!look)
    throw Exception(QStringLiteral("Módulo de consultas de movimentos não criado."));

  // The combo boxes write straight into this dataset of the module, where ExecutaFiltroMovimento
  // reads type and branch after OK.
  FFonte = new TDataSource(this);
  FFonte->SetDataSet(FModulo->cdsFiltroMovimento());
  FFonteTmv = new TDataSource(this);
  FFonteTmv->SetDataSet(look->Lista(QStringLiteral("cdsLookTmv")));
  FFonteFilial = new TDataSource(this);
  FFonteFilial->SetDataSet(look->Lista(QStringLiteral("cdsLookFilial")));

  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  cbTipoMov = new TQXSDBLookupComboBox(this);
  cbTipoMov->setObjectName(QStringLiteral("cbTipoMov"));
  cbTipoMov->SetDataSource(FFonte);
  cbTipoMov->SetDataField(QStringLiteral("CODTMV"));
  cbTipoMov->SetListSource(FFonteTmv);
  cbTipoMov->SetKeyField(QStringLiteral("CODTMV"));
  cbTipoMov->SetListField(QStringLiteral("NOME"));
  cbTipoMov->DropDownWidth = 400;
  cbTipoMov->setMinimumWidth(360);
  f->addRow(new QLabel(QStringLiteral("Tipo de Movimento:"), this), cbTipoMov);
  auto* filial = new QHBoxLayout;
  cbCodFilial = new TQXSDBLookupComboBox(this);
  cbCodFilial->setObjectName(QStringLiteral("cbCodFilial"));
  cbCodFilial->SetDataSource(FFonte);
  cbCodFilial->SetDataField(QStringLiteral("CODFILIAL"));
  cbCodFilial->SetListSource(FFonteFilial);
  cbCodFilial->SetKeyField(QStringLiteral("CODFILIAL"));
  cbCodFilial->SetListField(QStringLiteral("CODFILIAL"));
  cbCodFilial->setMinimumWidth(70);
  // Bound to the same CODFILIAL field as the code combo box, so the two are views of one value and
  // not two choices.
  cbNomeFilial = new TQXSDBLookupComboBox(this);
  cbNomeFilial->setObjectName(QStringLiteral("cbNomeFilial"));
  cbNomeFilial->SetDataSource(FFonte);
  cbNomeFilial->SetDataField(QStringLiteral("CODFILIAL"));
  cbNomeFilial->SetListSource(FFonteFilial);
  cbNomeFilial->SetKeyField(QStringLiteral("CODFILIAL"));
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // The branch is described by NOME only when the parameter is "N"; any other value, or no
  // parameters, uses NOMEFANTASIA.
  cbNomeFilial->SetListField(p && p->CampoDescreveFilial() == QLatin1String("N") ? QStringLiteral("NOME")
                                                                                 : QStringLiteral("NOMEFANTASIA"));
  cbNomeFilial->setMinimumWidth(280);
  filial->addWidget(cbCodFilial);
  filial->addWidget(cbNomeFilial, 1);
  f->addRow(new QLabel(QStringLiteral("Filial:"), this), filial);
  v->addLayout(f);

  pnlDetalhes = new QWidget(this);
  pnlDetalhes->setObjectName(QStringLiteral("pnlDetalhes"));
  auto* d = new QVBoxLayout(pnlDetalhes);
  mmFiltro = new QPlainTextEdit(pnlDetalhes);
  mmFiltro->setObjectName(QStringLiteral("mmFiltro"));
  mmFiltro->setReadOnly(true);
  chkSalvarDefault = new QCheckBox(QStringLiteral("Salvar como Default"), pnlDetalhes);
  chkSalvarDefault->setObjectName(QStringLiteral("chkSalvarDefault"));
  // Enabled only by btnFiltroClick, once a filter other than the current default has been chosen.
  chkSalvarDefault->setEnabled(false);
  d->addWidget(mmFiltro);
  d->addWidget(chkSalvarDefault);
  pnlDetalhes->hide();
  v->addWidget(pnlDetalhes);

  auto* b = new QHBoxLayout;
  btnFiltro = AddButton(this, b, "btnFiltro", QStringLiteral("Filtro"));
  b->addStretch();
  btnOk = AddButton(this, b, "btnOk", QStringLiteral("&OK"));
  btnFechar = AddButton(this, b, "btnFechar", QStringLiteral("&Fechar"));
  btnDetalhes = AddButton(this, b, "btnDetalhes", QStringLiteral("&Detalhes >>>"));
  btnDetalhes->hide();
  btnOk->setDefault(true);
  v->addLayout(b);
  BindModalResult(btnFechar, mrCancel);
  connect(btnFiltro, &QPushButton::clicked, this, Guarded([this] { btnFiltroClick(); }));
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));

  DlgFiltro = new TDlgFiltro(this);
  DlgFiltro->SetName(QStringLiteral("DlgFiltro"));
  DlgFiltro->Caption = QStringLiteral("Movimentos");
  DlgFiltro->CodAplicacao = QStringLiteral("T");
  DlgFiltro->Dateformat = QStringLiteral("mm/dd/yyyy");
  DlgFiltro->TableInSelect = QStringLiteral("TMOV");
  DlgFiltro->DialogStyle = dsModal;
  DlgFiltro->OkNoDuploClique = true;
  DlgFiltro->UserMode = umGlobal;
  DlgFiltro->OriginBased = true;
  DlgFiltro->IgnoraLookup = false;
  DlgFiltro->ShowBtnTodos = false;
  DlgFiltro->TagEditar = 8;
  DlgFiltro->TagExcluir = 9;
  DlgFiltro->TagIncluir = 10;
  DlgFiltro->Tag = Tag;
  // Must run before a filter is loaded or the filter button is used, as both reach the items by
  // position.
  FiltroMov::CriaItens(DlgFiltro);
  IniFiltro = new TDBMemoIni(this);
  IniFiltro->SetName(QStringLiteral("IniFiltro"));
  IniFiltro->TableName = QStringLiteral("GFILTROS");
  IniFiltro->FieldName = QStringLiteral("CONFIG");
  IniFiltro->KeyFieldNames = QStringLiteral("CODCOLIGADA;ID");
  IniFiltro->AutoInsert = false;
  // The dialog asks for its condition through this handler, so errors for invalid numbers or
  // choices arise while the dialog is working on it.
  DlgFiltro->OnNeedCodition = [this](QString& Condicao) {
    Condicao = FiltroMov::MontaCondicao(FiltroMov::Valores(DlgFiltro));
  };
  DlgFiltro->OnSave = [this](QObject*) { FiltroMov::Salva(DlgFiltro, IniFiltro); };
  DlgFiltro->OnLoad = [this](QObject*, int IdFiltro) {
    FiltroMov::Carrega(DlgFiltro, IniFiltro, CurrentCodColigada(), IdFiltro);
  };
  // Kept last because it uses the filter dialog with its handlers and the text box created above.
  FormCreate();
}

TfdFiltroMovimento::~TfdFiltroMovimento()
{
  // The handlers capture this form, and the dialog it owns still exists while this body runs;
  // clearing them prevents a call into a form being destroyed.
  DlgFiltro->OnNeedCodition = nullptr;
  DlgFiltro->OnSave = nullptr;
  DlgFiltro->OnLoad = nullptr;
  // Runs after OK as well as after a cancel. It is guarded because an exception leaving a
  // destructor would end the program.
  RunGuarded([this] { FModulo->CancelaFiltro(); });
}

void TfdFiltroMovimento::FormCreate()
{
  FDescricaoDefault.clear();
  DlgFiltro->CodColigada = QString::number(CurrentCodColigada());
  QString filtro = FModulo->GetFiltroMov();
  // This exact text is the module's sign that no filter has been chosen yet. Any other text is
  // kept, so reopening the form shows the filter in use.
  if (filtro == QLatin1String("(CODCOLIGADA IS NULL)")) {
    // nothing chosen yet: every movement of the type and branch unless a default filter says otherwise
    filtro.clear();
    FModulo->SetDescricaoFiltro(QString());
    const int id = TMDUserSetup::GetFiltroDefault(CurrentCodColigada());
    QString descricao;
    // A negative id means there is no default, and a default whose description cannot be found is
    // ignored; in both cases the filter stays empty.
    if (id >= 0 && DescricaoFiltro(id, descricao)) {
      filtro = DlgFiltro->GetClausula(id, true);
      FModulo->SetDescricaoFiltro(descricao);
      FDescricaoDefault = descricao;
    }
  }
  // A filter kept from an earlier run may already contain the restriction, and then nothing is
  // added.
  FFiltro = filtro + FiltroMov::MontaRestricaoUsuario(filtro.trimmed());
  mmFiltro->setPlainText(FFiltro);
  FModulo->IniciaFiltro();
}

void TfdFiltroMovimento::btnFiltroClick()
{
  // Read at each click because the list of statuses depends on the type chosen at that moment.
  const QString codTmv = FModulo->cdsFiltroMovimento()->FieldByName(QStringLiteral("CODTMV"))->AsString();
  const QString status = ListaStatusMov(codTmv);
  DlgFiltro->CamposComplementares = QStringList{QStringLiteral("CODCCUSTO,NOME"),
                                                QStringLiteral("CODLOC,NOME"),
                                                status,
                                                QStringLiteral("MOVIMPRESSO:0;1,Não Impresso;Impresso"),
                                                QStringLiteral("DOCIMPRESSO:0;1,Não Impresso;Impresso"),
                                                QStringLiteral("FATIMPRESSA:0;1,Não Impresso;Impresso")};
  // "FIELD:v1;v2,caption1;caption2"
  TControlItem* itemStatus = DlgFiltro->ControlItems().GetItem(9);
  // Takes what follows the first colon, then splits it at the first comma. In the same format as
  // "MOVIMPRESSO:0;1,Não Impresso;Impresso", the values are 0 and 1 and the rest are their
  // captions, so further commas stay in the captions.
  const QString lista = status.section(u':', 1);
  itemStatus->SetValues(lista.section(u',', 0, 0).split(u';', Qt::SkipEmptyParts));
  itemStatus->SetItems(lista.section(u',', 1).split(u';', Qt::SkipEmptyParts));
  // After a cancel the earlier clause, description and filter id remain in force.
  if (!DlgFiltro->Execute())
    return;
  FIdFiltro = DlgFiltro->IdFiltro;
  const bool outro = FIdFiltro != TMDUserSetup::GetFiltroDefault(CurrentCodColigada());
  chkSalvarDefault->setEnabled(outro);
  // A box checked for an earlier choice is cleared, so OK does not store again the filter that is
  // already the default.
  if (!outro)
    chkSalvarDefault->setChecked(false);
  FFiltro = DlgFiltro->Clausula + FiltroMov::MontaRestricaoUsuario(DlgFiltro->Clausula.trimmed());
  mmFiltro->setPlainText(FFiltro);
  FModulo->SetDescricaoFiltro(DlgFiltro->FilterName.isEmpty() ? QStringLiteral("Todos") : DlgFiltro->FilterName);
}

void TfdFiltroMovimento::btnOkClick()
{
  if (chkSalvarDefault->isChecked()) {
    // Failing to store the default is only reported; the filter itself can still be used and the
    // form goes on to close.
    try {
      TMDUserSetup::SetFiltroDefault(CurrentCodColigada(), FIdFiltro);
    } catch (const Exception& E) {
      ShowMessage(E.Message());
    }
  }
  TClientDataSet* c = FModulo->cdsFiltroMovimento();
  // Brings values still held by the bound controls into the record, so that the caller reads the
  // type and branch the user sees.
  if (c->State() == dsEdit || c->State() == dsInsert)
    c->UpdateRecord();
  SetModalResult(mrOk);
}

bool ExecutaFiltroMovimento(TForm* Visao)
{
  TdmMovimento* dm = dmMovimentoI;
  if (!dm)
    throw Exception(QStringLiteral("Módulo de movimentos não criado."));
  QString filtro;
  int filial = 0;
  QString codTmv;
  {
    // The block sets the form's lifetime: dataset values are read and the filter applied inside
    // it, before the destructor calls CancelaFiltro.
    std::unique_ptr<TfdFiltroMovimento> d(new TfdFiltroMovimento(Visao, Visao ? Visao->Tag : 0));
    if (d->ShowModal() != mrOk)
      return false;
    filtro = d->Filtro();
    TClientDataSet* c = dm->cdsFiltroMovimento();
    filial = c->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
    codTmv = c->FieldByName(QStringLiteral("CODTMV"))->AsString();
    // Adds nothing when the form has already appended the restriction; it covers a clause that
    // does not contain it.
    filtro += FiltroMov::MontaRestricaoUsuario(filtro.trimmed());
    // These checks run after the form has closed with OK. The exception destroys the form on its
    // way out, which also cancels the filter editing, and no new filter is applied.
    if (filial == 0)
      throw Exception(QStringLiteral("Selecione a Filial !"));
    if (codTmv.isEmpty())
      throw Exception(QStringLiteral("Tipo de movimento deve ser escolhido!"));
    dm->AplicaFiltroMovimento(filtro);
  }
  return true;
}
