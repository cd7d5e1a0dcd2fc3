/*
 * Lets the user filter movements and append the chosen ones to the dataset in DataSetDestino,
 * which the caller must set beforehand. Filtrar rebuilds and reopens qMovs from the fixed list
 * text, the condition built in DlgFiltro and the exclusion of movements already covered. Adicionar
 * copies the selected rows into the target and closes with mrOk. Closing the form puts the query
 * back to its initial, closed state.
 */
#include "MDdSelCTRC.h"
#include "DlgFiltro.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QRegularExpression>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Text held while the query is closed; btnFiltrarClick replaces it before opening.
const char* const kSqlInicial = "SELECT * FROM TMOV\nWHERE CODCOLIGADA = :CODCOLIGADA";
// The parentheses keep the two type prefixes together when further AND conditions are appended.
const char* const kSqlLista =
    "SELECT * FROM TMOV WHERE CODCOLIGADA=:CODCOLIGADA AND (CODTMV LIKE '2%' OR CODTMV LIKE '3%')";
// movements already covered by any transport document of the company stay out
const char* const kSqlNaoCobertos =
    " AND TMOV.IDMOV NOT IN (SELECT IDMOVCOBERTO FROM TCTRC WHERE CODCOLIGADA=:CODCOLIGADA AND NOT(IDMOVCOBERTO IS "
    "NULL) GROUP BY IDMOVCOBERTO)";

}  // namespace

TfdSelCTRC::TfdSelCTRC(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdSelCTRC"));
  SetCaption(QStringLiteral("Associação de Notas Fiscais cobertas pelo Conhecimento de Transporte"));
  HelpContext = 5077;
  qMovs = new TQXSQuery(this);
  qMovs->setObjectName(QStringLiteral("qMovs"));
  qMovs->DatabaseName = DefaultDatabaseName;
  qMovs->SetSQLText(QString::fromLatin1(kSqlInicial));
  dsMovs = new TQXSDataSource(this);
  dsMovs->setObjectName(QStringLiteral("dsMovs"));
  dsMovs->SetDataSet(qMovs);

  auto* v = new QVBoxLayout(this);
  lblGrupo = new QLabel(QStringLiteral("Só serão selecionados movimento do grupo 2 ou 3"), this);
  lblGrupo->setObjectName(QStringLiteral("lblGrupo"));
  lblGrupo->hide();
  v->addWidget(lblGrupo);
  grdMovs = new TQXSDBGrid(this);
  grdMovs->setObjectName(QStringLiteral("grdMovs"));
  grdMovs->ReadOnly = true;
  grdMovs->RowSelect = true;
  grdMovs->MultiSelect = true;
  // Ctrl and Shift extend the selection, and a click on any cell takes the whole row, which
  // btnAdicionarClick relies on when it asks for row numbers.
  grdMovs->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grdMovs->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (const auto& [campo, titulo] :
       {std::pair{"CODFILIAL", "Filial"}, std::pair{"CODLOC", "Local"}, std::pair{"CODCFO", "Cód. Fornecedor"},
        std::pair{"NUMEROMOV", "Número"}, std::pair{"SERIE", "Série"}, std::pair{"CODTMV", "Tipo Movimento"},
        std::pair{"DATAEMISSAO", "Data de Emissão"}})
    grdMovs->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
  grdMovs->SetSortColumns(true);
  grdMovs->SetDataSource(dsMovs);
  v->addWidget(grdMovs, 1);
  auto* botoes = new QHBoxLayout;
  btnFiltrar = AddButton(this, botoes, "btnFiltrar", QStringLiteral("Filtrar"));
  btnFiltrar->setToolTip(QStringLiteral("Filtrar Lançamentos Fiscais"));
  botoes->addStretch(1);
  btnAdicionar = AddButton(this, botoes, "btnAdicionar", QStringLiteral("&Adicionar"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("&Cancelar"));
  btnAjuda = AddButton(this, botoes, "btnAjuda", QStringLiteral("&Ajuda"));
  v->addLayout(botoes);

  DlgFiltro = new TDlgFiltro(this);
  DlgFiltro->SetName(QStringLiteral("DlgFiltro"));
  DlgFiltro->CodAplicacao = QStringLiteral("X");
  DlgFiltro->Dateformat = QStringLiteral("mm/dd/yyyy");
  DlgFiltro->TableInSelect = QStringLiteral("TMOV");
  DlgFiltro->DialogStyle = dsModal;
  DlgFiltro->UserMode = umGlobal;
  DlgFiltro->DataSource = dsMovs;
  DlgFiltro->CamposComplementares = {QStringLiteral("IDNAT,CODNAT,NOME"), QStringLiteral("CODFILIAL,NOMEFANTASIA"),
                                     QStringLiteral("NUMLOTE,DESCRICAO"), QStringLiteral("EMITENTEFILIAL,NOMEFANTASIA"),
                                     QStringLiteral("EMITENTECFO,NOMEFANTASIA")};

  connect(btnFiltrar, &QPushButton::clicked, this, Guarded([this] { btnFiltrarClick(); }));
  connect(btnAdicionar, &QPushButton::clicked, this, Guarded([this] { btnAdicionarClick(); }));
  // A double click takes the same path as the button, so it adds the whole current selection.
  connect(grdMovs, &QAbstractItemView::doubleClicked, this, Guarded([this] { btnAdicionarClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { SetModalResult(mrCancel); }));
  setMinimumSize(640, 380);
  resize(760, 440);
}

TfdSelCTRC::~TfdSelCTRC() = default;

void TfdSelCTRC::btnFiltrarClick()
{
  const int coligada = QXSApplication()->GetCodColigada();
  // the list's columns typed for the filter's conditions before the first filter
  if (!qMovs->Active()) {
    // The impossible condition 1=0 opens the query with its columns but no rows.
    qMovs->SetSQLText(QString::fromLatin1(kSqlLista) + QStringLiteral(" AND 1=0"));
    qMovs->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
    qMovs->Open();
  }
  DlgFiltro->CodColigada = QString::number(coligada);
  DlgFiltro->User = QXSApplication()->GetCodUsuario();
  // Cancelling leaves the list as it was: empty the first time, otherwise with the previous
  // result.
  if (!DlgFiltro->Execute())
    return;
  QString sql = QString::fromLatin1(kSqlLista);
  // the filter service's condition, without the table's prefix
  QString condicao = DlgFiltro->Clausula.trimmed();
  // An empty condition is valid and lists every uncovered movement of the two groups.
  if (!condicao.isEmpty()) {
    // For example, "TMOV.SERIE = 'A'" becomes "SERIE = 'A'". The word boundary leaves a longer
    // name that merely ends in TMOV untouched.
    condicao.remove(QRegularExpression(QStringLiteral("\\bTMOV\\."), QRegularExpression::CaseInsensitiveOption));
    sql += QStringLiteral(" AND ") + condicao;
  }
  // The subquery leaves out null IDMOVCOBERTO values because in SQL a single null inside NOT IN
  // would keep the condition from ever being true, and the list would come back empty.
  sql += QString::fromLatin1(kSqlNaoCobertos);
  qMovs->Close();
  qMovs->SetSQLText(sql);
  // The parameter is set after the new text, which is what names it, and before Open.
  qMovs->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
  qMovs->Open();
  // nothing is chosen until the user picks a row
  grdMovs->clearSelection();
}

// Works in two passes: first collects the selected rows from qMovs, then appends them to the
// target. Without a target or an open list it does nothing and the dialog stays open; with no row
// selected it appends nothing and still closes with mrOk.
void TfdSelCTRC::btnAdicionarClick()
{
  if (!DataSetDestino || !qMovs->Active())
    return;
  const QList<int> linhas = grdMovs->SelectedRows();
  // the chosen movements' values, read before the target changes
  struct TEscolha {
    int IdMov;
    // Holds one value per kCopias entry, in the same order; the second pass pairs them by index.
    QVariantList Valores;
  };
  // Target field first, source field second.
  static const char* const kCopias[][2] = {{"LOOKNUMEROMOV", "NUMEROMOV"},
                                           {"LOOKVALORLIQUIDO", "VALORLIQUIDO"},
                                           {"LOOKDATASAIDA", "DATASAIDA"},
                                           {"LOOKDATAEMISSAO", "DATAEMISSAO"},
                                           {"LOOKCODCFO", "CODCFO"},
                                           {"LOOKCODTMV", "CODTMV"},
                                           {"LOOKVALORFRETECTRC", "VALORFRETECTRC"}};
  QList<TEscolha> escolhas;
  int i = 0;
  // i counts records from the first one and is matched against the grid's row numbers, so grid and
  // query must keep the same order.
  for (qMovs->First(); !qMovs->Eof(); qMovs->Next(), ++i) {
    if (!linhas.contains(i))
      continue;
    TEscolha e{qMovs->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), {}};
    for (const auto& c : kCopias) {
      const TField* f = qMovs->FindField(QLatin1String(c[1]));
      // A missing source field still adds an empty value; skipping it would shift the later values
      // onto the wrong target fields.
      e.Valores << (f ? f->Value() : QVariant());
    }
    escolhas << e;
  }
  TDataSet* d = DataSetDestino;
  try {
    for (const TEscolha& e : escolhas) {
      d->Append();
      // FieldByName is used for the key, while the LOOK fields go through FindField and are
      // skipped if the target lacks them.
      d->FieldByName(QStringLiteral("IDMOVCOBERTO"))->SetAsInteger(e.IdMov);
      for (int k = 0; k < int(std::size(kCopias)); ++k)
        if (TField* f = d->FindField(QLatin1String(kCopias[k][0])))
          f->SetValue(e.Valores.at(k));
      // Each row is posted on its own. If the third fails, Cancel drops only that one and the
      // first two remain in the target.
      d->Post();
    }
  } catch (...) {
    // the row that failed is dropped; the message is shown and the dialog stays
    if (d->State() == dsInsert || d->State() == dsEdit)
      d->Cancel();
    throw;
  }
  // Reached only when every chosen row was posted, since a failure rethrows above.
  SetModalResult(mrOk);
}

void TfdSelCTRC::DoClose(TCloseAction& Action)
{
  // With the query closed again, the next Filtrar takes the first-time path and starts from an
  // empty list.
  if (qMovs->Active()) {
    qMovs->Close();
    qMovs->SetSQLText(QString::fromLatin1(kSqlInicial));
  }
  TForm::DoClose(Action);
}
