/*
 * Writes one set of typed values to many stone lots. The constructor builds the pages and calls
 * FormShow, which copies the selected lots and fills the lookups; while the user types,
 * CalculaTotais and DescontaMedida keep the dependent boxes current. On the last page ValidatePage
 * asks for confirmation and runs Aplica in a transaction; Aplica calls AplicaLote for each lot,
 * then refreshes the racks involved. A blank box, an empty lookup code or a half-ticked check box
 * leaves its column as it is. An exception from any lot ends the whole run.
 */
#include "MultiplosReg.h"
#include "AssistenteCriacaoLotes.h"
#include "CriaCavalete.h"
#include "MDMovimentoServ.h"
#include "PLRecordView.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "mLotesCustom.h"
#include "os/OsInfo.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTextStream>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Name of the resolved database, needed by qCompl, which is created by hand and not through
// OpenSQLQuery.
QString MrBase()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return db->DatabaseName;
}

QComboBox* MrLookup(QWidget* Parent, const char* Nome)
{
  auto* c = new QComboBox(Parent);
  c->setObjectName(QString::fromLatin1(Nome));
  c->setMaxVisibleItems(15);
  return c;
}

// A code lookup and its description lookup show the same row.
void MrPar(QObject* Dono, QComboBox* A, QComboBox* B)
{
  // The two connections do not loop: setCurrentIndex with the index already current emits no
  // signal, so the echo stops after one step. Both lists must hold the same rows in the same
  // order, because only the index is passed on.
  QObject::connect(A, &QComboBox::currentIndexChanged, Dono, [B](int I) { B->setCurrentIndex(I); });
  QObject::connect(B, &QComboBox::currentIndexChanged, Dono, [A](int I) { A->setCurrentIndex(I); });
}

// The code sits in the item data, not in the visible text. With nothing selected the result is an
// empty string, which the callers read as "do not change".
QString MrCodigo(const QComboBox* C) { return C->currentData().toString(); }

// A typed number, decimal comma or point; empty is 0.
double MrNumero(const QLineEdit* E)
{
  const QString t = E->text().trimmed();
  if (t.isEmpty())
    return 0;
  // The text is tried as typed and then once more with points turned into commas. Text that fails
  // both ways raises EConvertError, so a mistyped number is never taken for 0.
  double v = 0;
  if (!DbConvert::TryStrToFloat(t, v) && !DbConvert::TryStrToFloat(QString(t).replace(u'.', u','), v))
    throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(t));
  return v;
}

// A number as the log shows it: "." as decimal separator, no trailing zeros.
QString MrTextoNumero(double V)
{
  // Four decimals are written and the zeros at the end cut: 2.5 becomes "2.5000" and then "2.5",
  // while 10 becomes "10.0000" and then "10". The anchor at the end protects the zero of the 10,
  // as the point after it stops the match there.
  return QString::number(V, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// A null stored value counts as different from any number, even 0, so the first value a lot
// receives is logged. The tolerance is half a unit of the fourth decimal, the last one
// MrTextoNumero shows; 1.80001 against 1.8 is no change.
bool MrDifereNumero(const QVariant& Antigo, double Novo)
{
  if (Antigo.isNull())
    return true;
  return std::abs(Antigo.toDouble() - Novo) > 0.00005;
}

// Old values for the log: null becomes an empty text, a double goes through MrTextoNumero, and
// anything else is cut to 255 characters.
QString MrTexto(const QVariant& V)
{
  if (V.isNull())
    return QString();
  if (V.typeId() == QMetaType::Double)
    return MrTextoNumero(V.toDouble());
  return V.toString().left(255);
}

}  // namespace

TfwMultiplosReg::TfwMultiplosReg(QWidget* Owner) : TfQXSWizard(Owner)
{
  SetName(QStringLiteral("fwMultiplosReg"));
  SetCaption(QStringLiteral("Atualização "));
  // minimize and maximize, no close box
  setWindowFlags((windowFlags() & ~Qt::WindowCloseButtonHint) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
  // Company and user are read once here and used for every later query and log row of this wizard.
  FCodColigada = CurrentCodColigada();
  FUsuario = QXSApplication()->GetCodUsuario();
  resize(883, 576);
  lblStep0Title->setText(QStringLiteral("Assistente para Alteração Múltipla de Registros  (Estoque)"));
  lblStep1Title->setText(QStringLiteral("Preencha os campos que deseja alterar"));
  lblStepNTitle->setText(QStringLiteral("Finalizar"));

  // Relies on the base wizard giving Step1 a QVBoxLayout; the cast is not checked at run time.
  auto* pagina = static_cast<QVBoxLayout*>(Step1->layout());
  auto* campos = new QFormLayout;
  pagina->addLayout(campos);
  const auto edit = [](QWidget* Pai, const char* Nome) {
    auto* e = new QLineEdit(Pai);
    e->setObjectName(QString::fromLatin1(Nome));
    return e;
  };
  // Puts a code lookup and its description side by side and ties them together, which is why
  // AplicaLote needs to read only the code one.
  const auto par = [this](QComboBox* A, QComboBox* B) {
    auto* l = new QHBoxLayout;
    l->addWidget(A);
    l->addWidget(B, 1);
    MrPar(this, A, B);
    return l;
  };
  edNumero = edit(Step1, "edNumero");
  campos->addRow(QStringLiteral("RG Lote:"), edNumero);
  edData = edit(Step1, "edData");
  edData->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
  campos->addRow(QStringLiteral("Data de Entrada:"), edData);
  dbcavalete = MrLookup(Step1, "dbcavalete");
  btnCriaCavalete = new QPushButton(QStringLiteral("Criar Novo Cavalete"), Step1);
  btnCriaCavalete->setObjectName(QStringLiteral("btnCriaCavalete"));
  cbLibera = new QCheckBox(QStringLiteral("Liberar Chapas do Cavalete"), Step1);
  cbLibera->setObjectName(QStringLiteral("cbLibera"));
  auto* cavalete = new QHBoxLayout;
  cavalete->addWidget(dbcavalete, 1);
  cavalete->addWidget(btnCriaCavalete);
  cavalete->addWidget(cbLibera);
  campos->addRow(QStringLiteral("Cavalete Exportação:"), cavalete);
  dbCodClassificacao = MrLookup(Step1, "dbCodClassificacao");
  dbClassificacao = MrLookup(Step1, "dbClassificacao");
  campos->addRow(QStringLiteral("Qualidade do Material:"), par(dbCodClassificacao, dbClassificacao));
  dbCodFrente = MrLookup(Step1, "dbCodFrente");
  dbFrente = MrLookup(Step1, "dbFrente");
  campos->addRow(QStringLiteral("Frente de Extração:"), par(dbCodFrente, dbFrente));
  dbCodLocalizacao = MrLookup(Step1, "dbCodLocalizacao");
  dbLocalizacao = MrLookup(Step1, "dbLocalizacao");
  campos->addRow(QStringLiteral("Localização/Cavalete Fixo:"), par(dbCodLocalizacao, dbLocalizacao));

  // Builds one group of measure boxes. The pointers come in by reference, so the form's own
  // members are set here, and the label of the third measure is handed back too because FormShow
  // may have to hide it together with its box.
  const auto medidas = [&](const QString& Titulo, QLineEdit*& C, QLineEdit*& A, QLineEdit*& E, QLineEdit*& T,
                           QLabel*& LE, const char* NC, const char* NA, const char* NE, const char* NT) {
    auto* g = new QGroupBox(Titulo, Step1);
    auto* l = new QGridLayout(g);
    C = edit(g, NC);
    A = edit(g, NA);
    E = edit(g, NE);
    T = edit(g, NT);
    // The total is read-only because CalculaTotais writes it.
    T->setReadOnly(true);
    LE = new QLabel(QStringLiteral("Esp/Larg"), g);
    l->addWidget(new QLabel(QStringLiteral("Comprimento"), g), 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Altura"), g), 0, 1);
    l->addWidget(LE, 0, 2);
    l->addWidget(new QLabel(QStringLiteral("Total"), g), 0, 3);
    l->addWidget(C, 1, 0);
    l->addWidget(A, 1, 1);
    l->addWidget(E, 1, 2);
    l->addWidget(T, 1, 3);
    return g;
  };
  auto* grupos = new QHBoxLayout;
  grupos->addWidget(medidas(QStringLiteral("Medidas Brutas"), edComprimentoBruto, edAlturaBruta, edEspessuraBruta,
                            edTotalBruto, lbEspessuraBruta, "edComprimentoBruto", "edAlturaBruta", "edEspessuraBruta",
                            "edTotalBruto"));
  grupos->addWidget(medidas(QStringLiteral("Medidas Líquidas"), edComprimentoLiquido, edAlturaLiquida,
                            edEspessuraLiquida, edTotal, lbEspessuraLiquida, "edComprimentoLiquido", "edAlturaLiquida",
                            "edEspessuraLiquida", "edTotal"));
  auto* pesos = new QGroupBox(QStringLiteral("Pesos "), Step1);
  auto* lp = new QFormLayout(pesos);
  edPesoBruto = edit(pesos, "edPesoBruto");
  lp->addRow(QStringLiteral("Peso Bruto(Kg):"), edPesoBruto);
  edPesoLiquido = edit(pesos, "edPesoLiquido");
  lp->addRow(QStringLiteral("Peso Líquido(Kg):"), edPesoLiquido);
  grupos->addWidget(pesos);
  pagina->addLayout(grupos);

  auto* opcoes = new QHBoxLayout;
  cbDesconto = new QCheckBox(QStringLiteral("Descontar Medida Líquida"), Step1);
  cbDesconto->setObjectName(QStringLiteral("cbDesconto"));
  edDesconto = edit(Step1, "edDesconto");
  // The discount starts at 0,05 and its box stays hidden until cbDesconto is ticked.
  edDesconto->setText(QStringLiteral("0,05"));
  edDesconto->setVisible(false);
  cbCopia = new QCheckBox(QStringLiteral("Copia Medida Líquida para Medida Bruta"), Step1);
  cbCopia->setObjectName(QStringLiteral("cbCopia"));
  opcoes->addWidget(cbDesconto);
  opcoes->addWidget(edDesconto);
  opcoes->addWidget(cbCopia);
  opcoes->addStretch();
  pagina->addLayout(opcoes);
  auto* fim = new QFormLayout;
  dbStatus = MrLookup(Step1, "dbStatus");
  fim->addRow(QStringLiteral("Status:"), dbStatus);
  cbreaprov = new QCheckBox(QStringLiteral("Material para Aproveitamento"), Step1);
  cbreaprov->setObjectName(QStringLiteral("cbreaprov"));
  // The third state stands for "leave REAPROV as it is"; with two states every run would have to
  // write 0 or 1 to all the lots.
  cbreaprov->setTristate(true);
  fim->addRow(cbreaprov);
  pagina->addLayout(fim);
  pagina->addStretch();

  tsCompl = new QWidget(PageControl);
  tsCompl->setObjectName(QStringLiteral("compl"));
  auto* lc = new QVBoxLayout(tsCompl);
  Compl = new TPLCampoComplView(tsCompl);
  Compl->setObjectName(QStringLiteral("Compl"));
  Compl->TableName = QStringLiteral("TLOTEPRDCOMPL");
  lc->addWidget(Compl);
  AddPage(tsCompl, QStringLiteral("compl"));

  qCompl = new TQXSQuery(this);
  qCompl->setObjectName(QStringLiteral("qCompl"));
  qCompl->DatabaseName = MrBase();
  // The condition is never true, so the query brings the columns of the table and no rows.
  // FormShow inserts one blank row, which serves as the entry buffer for the complementary fields.
  qCompl->SetSQLText(QStringLiteral("SELECT * FROM TLOTEPRDCOMPL WHERE 1=0"));
  qCompl->RequestLive = true;
  // AplicaLote takes the typed values out of the buffer row and writes them with its own UPDATE
  // for each lot, so the row itself is not applied to the table here.
  qCompl->SetCachedUpdates(true);
  dsCompl = new TQXSDataSource(this);
  dsCompl->SetDataSet(qCompl);

  // Each of the six measures recalculates both totals, whichever group it belongs to.
  for (QLineEdit* e :
       {edComprimentoBruto, edAlturaBruta, edEspessuraBruta, edComprimentoLiquido, edAlturaLiquida, edEspessuraLiquida})
    connect(e, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { CalculaTotais(); }); });
  // Length and height pass their discounted value on to the net box. Setting that text fires its
  // own textChanged, so the net total follows without a further call.
  connect(edComprimentoBruto, &QLineEdit::textChanged, this,
          [this] { RunGuarded([this] { DescontaMedida(edComprimentoBruto, edComprimentoLiquido); }); });
  connect(edAlturaBruta, &QLineEdit::textChanged, this,
          [this] { RunGuarded([this] { DescontaMedida(edAlturaBruta, edAlturaLiquida); }); });
  connect(cbDesconto, &QCheckBox::toggled, edDesconto, &QWidget::setVisible);
  connect(btnCriaCavalete, &QPushButton::clicked, this, Guarded([this] { btnCriaCavaleteClick(); }));
  // Runs at the end of the constructor because it needs the controls, qCompl and dsCompl created
  // above.
  FormShow();
}

TfwMultiplosReg::~TfwMultiplosReg() = default;

// Takes the selection as it is at this moment into FLotes; AplicaLote works from that copy.
// Without the lot module the list stays empty and no lot is written.
void TfwMultiplosReg::FormShow()
{
  FLotes.clear();
  if (dmLotesCustom) {
    TClientDataSet* s = dmLotesCustom->cdsSelecao;
    for (s->First(); !s->Eof(); s->Next())
      FLotes << TLoteSel{s->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(),
                         s->FieldByName(QStringLiteral("DESCRICAO"))->AsString()};
  }
  // Code and description lookups are filled from the same ordered query, showing column 0 and
  // column 1. The shared ORDER BY is what makes equal indexes mean the same row, as MrPar
  // requires.
  const QString ativas = QStringLiteral(
      "SELECT CODLOCALIZACAO, DESCRICAO FROM ZLOCALIZACAO(NOLOCK) WHERE CODCOLIGADA=:A AND ATIVO=1 ORDER BY "
      "CODLOCALIZACAO");
  PreencheLookupPedra(dbCodLocalizacao, ativas, {FCodColigada}, 0);
  PreencheLookupPedra(dbLocalizacao, ativas, {FCodColigada}, 1);
  const QString classes =
      QStringLiteral("SELECT CODCLASSIFICACAO, DESCRICAO FROM ZCLASSIFICACAO(NOLOCK) ORDER BY CODCLASSIFICACAO");
  PreencheLookupPedra(dbCodClassificacao, classes, {}, 0);
  PreencheLookupPedra(dbClassificacao, classes, {}, 1);
  const QString frentes = QStringLiteral("SELECT CODFRENTE, DESCRICAO FROM zfrentematerial(NOLOCK) ORDER BY CODFRENTE");
  PreencheLookupPedra(dbCodFrente, frentes, {}, 0);
  PreencheLookupPedra(dbFrente, frentes, {}, 1);
  PreencheLookupPedra(dbStatus,
                      QStringLiteral("SELECT IDSTATUS, DESCRICAO FROM TSTATUSLOTEPRD(NOLOCK) ORDER BY IDSTATUS"), {},
                      1);
  CarregaCavaletes();
  qCompl->Open();
  // Puts the blank row in place before the view is bound to it; the dataset has to be open for
  // that.
  qCompl->Insert();
  Compl->SetDataSource(dsCompl);
  Compl->CarregaCampos(QStringLiteral("T"), FCodColigada, QStringLiteral("CODCOLIGADA;IDLOTE"));
  // A lot number belongs to one lot, so its box is open only with fewer than two lots selected.
  // AplicaLote tests the enabled state again and ignores the box when it is disabled.
  const bool um = FLotes.size() < 2;
  edNumero->setEnabled(um);
  edNumero->setToolTip(um ? QString() : QStringLiteral("Só é possivel alterar o número de cada lote por vez. "));
  // slabs have no third dimension: the totals are square metres
  bool chapa = false;
  // One slab in the selection is enough to hide the third measure for all. With a block and a slab
  // selected together, the block therefore keeps its stored ESPESSURABRUTA and ESPESSURALIQUIDA.
  for (const TLoteSel& l : FLotes)
    chapa = chapa || l.Descricao.contains(QLatin1String("CHAPA"));
  for (QWidget* w : QList<QWidget*>{edEspessuraBruta, edEspessuraLiquida, lbEspessuraBruta, lbEspessuraLiquida})
    w->setVisible(!chapa);
  // The status can be changed only by users with a row for this company in ZUSERSTATUSLOTE.
  dbStatus->setEnabled(ExistsSQL(QStringLiteral("select top 1 1 from ZUSERSTATUSLOTE(NOLOCK) WHERE codusuario=:a and "
                                                "codcoligada=:b"),
                                 {FUsuario, FCodColigada}));
  // Starts in the neutral state, so REAPROV is written only after the user chooses.
  cbreaprov->setCheckState(Qt::PartiallyChecked);
}

// Kept apart from FormShow because the list is loaded again after the rack dialog closes.
void TfwMultiplosReg::CarregaCavaletes()
{
  PreencheLookupPedra(dbcavalete,
                      QStringLiteral(
                          "SELECT CODCAVALETE, DESCRICAO FROM ZCAVALETE(NOLOCK) WHERE CODCOLIGADA=:A ORDER BY "
                          "CODCAVALETE"),
                      {FCodColigada}, 1);
}

// Refreshes both totals as length times height times third measure, rounded to three decimals. An
// empty box counts as 0, so the total stays 0 until all visible measures are filled.
void TfwMultiplosReg::CalculaTotais()
{
  const auto total = [](QLineEdit* C, QLineEdit* A, QLineEdit* E, QLineEdit* T) {
    double c = 0, a = 0, e = 0;
    try {
      c = MrNumero(C);
      a = MrNumero(A);
      // A hidden third measure counts as 1, which turns the volume into an area: 2.5 by 1.8 gives
      // 4.5. isVisibleTo asks whether the box itself was hidden; isVisible would also be false
      // while the page is not on screen.
      e = E->isVisibleTo(E->parentWidget()) ? MrNumero(E) : 1;
    } catch (const EConvertError&) {
      // Half-typed text is normal while the user is writing, so the total is blanked and no error
      // is shown.
      T->clear();
      return;
    }
    T->setText(DbConvert::FormatFloat(QStringLiteral("###,##0.000"), ArredondaPorDecimal(3, c * a * e)));
  };
  total(edComprimentoBruto, edAlturaBruta, edEspessuraBruta, edTotalBruto);
  total(edComprimentoLiquido, edAlturaLiquida, edEspessuraLiquida, edTotal);
}

// With the box ticked, net is gross less the discount: 2,80 with 0,05 gives 2,75. The net box is
// overwritten at every change of the gross one, so a net value typed by hand lasts only until
// then. An unreadable number leaves the net box untouched.
void TfwMultiplosReg::DescontaMedida(QLineEdit* Bruta, QLineEdit* Liquida)
{
  if (!cbDesconto->isChecked())
    return;
  double bruta = 0, desconto = 0;
  try {
    bruta = MrNumero(Bruta);
    desconto = MrNumero(edDesconto);
  } catch (const EConvertError&) {
    return;
  }
  Liquida->setText(DbConvert::FloatToStr(ArredondaPorDecimal(3, bruta - desconto)));
}

void TfwMultiplosReg::btnCriaCavaleteClick()
{
  // Reloading the lookup loses the current choice, so its code is kept here to be selected again
  // afterwards.
  const QString anterior = MrCodigo(dbcavalete);
  int resultado = mrCancel;
  {
    TfdlgCavalete d(this);
    resultado = d.ShowModal();
  }
  CarregaCavaletes();
  // only a rack the dialog created is chosen; a closed dialog leaves the choice as it was
  const bool criado = resultado == mrOk && !CodigoNovoCavalete.isEmpty();
  const QString codigo = criado ? CodigoNovoCavalete : anterior;
  // A rack just created may be absent from the reloaded list; it is then added with its code as
  // both text and data. An earlier choice that is no longer found falls back to the first row.
  int i = dbcavalete->findData(codigo);
  if (i < 0 && criado) {
    dbcavalete->addItem(codigo, codigo);
    i = dbcavalete->count() - 1;
  }
  dbcavalete->setCurrentIndex(std::max(i, 0));
}

void TfwMultiplosReg::UpdateState()
{
  // The window has no close box, so Cancel is kept enabled on the last page as a way out.
  if (CurrentPage == PageCount() - 1)
    btnCancel->setEnabled(true);
}

// Does nothing before the last page. There it confirms, checks the weights, applies everything and
// finally reopens the lot list.
void TfwMultiplosReg::ValidatePage()
{
  if (CurrentPage != PageCount() - 1)
    return;
  if (Application->MessageBox(QStringLiteral("Confirma aplicar as alterações ?"), QStringLiteral("Confirma"),
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // Only the typed weights are compared, and an empty box counts as 0. Both empty passes, but a
  // net weight of 500 with the gross box empty is refused, so a net weight has to be typed along
  // with its gross weight.
  if (MrNumero(edPesoLiquido) > MrNumero(edPesoBruto)) {
    btnBack->setEnabled(true);
    throw Exception(QStringLiteral("O peso líquido não pode ser superior ao peso bruto !"));
  }
  try {
    // Aplica runs as one unit: all lots and the rack refreshes are inside the same transaction.
    EmTransacaoMov([this] { Aplica(); });
  } catch (const EAbort&) {
    // An abort is passed on as it is, without a log file or an added message. This handler has to
    // stay ahead of the general one.
    throw;
  } catch (const Exception& e) {
    // every lot stays as it was; the wizard stays open on its last page
    GravaErro(e.Message());
    // Lets the user go back and correct the values that caused the failure.
    btnBack->setEnabled(true);
    throw Exception(QStringLiteral("Não foi possível aplicar as alterações !\r\n") + e.Message());
  }
  // Reached only after success, since every handler above throws; the list then shows the new
  // values.
  if (dmLotesCustom && dmLotesCustom->qLotes->Active())
    ReopenDataSet(dmLotesCustom->qLotes);
}

// The set gathers the racks that lots leave, and the chosen rack is added to it. Racks are
// refreshed after the last lot, each one once: thirty lots leaving the same rack cost a single
// refresh, made when all of them have moved.
void TfwMultiplosReg::Aplica()
{
  QSet<QString> cavaletes;
  const QString novo = MrCodigo(dbcavalete);
  for (const TLoteSel& l : FLotes)
    AplicaLote(l, cavaletes);
  if (!novo.isEmpty())
    cavaletes.insert(novo);
  if (dmLotesCustom)
    for (const QString& c : cavaletes)
      dmLotesCustom->AtualizaCavaletes(c);
}

// Writes the typed values to one lot. Changes to ZLOTEPRDCOMPL are collected first and sent as one
// UPDATE; status, complementary fields and entry date follow. It must run inside the transaction
// ValidatePage opens, because log rows and the NUMLOTE update are sent along the way and a later
// check can still throw.
void TfwMultiplosReg::AplicaLote(const TLoteSel& Lote, QSet<QString>& Cavaletes)
{
  const int id = Lote.IdLote;
  auto antigo =
      OpenSQLQuery(QStringLiteral(
                       "SELECT COMPRIMENTOBRUTO, ALTURABRUTA,  ESPESSURABRUTA, ESPESSURALIQUIDA, "
                       "CODCAVALETE,CODLOCALIZACAO,UPPER(DESCRICAOLOTE) DESCRICAOLOTE,PESOBRUTO,PESOLIQUIDO,"
                       "COMPRIMENTOLIQUIDO,ALTURALIQUIDA,RGLOTE,QUANTIDADELIQUIDA,QUANTIDADEBRUTA,CODCLASSIFICACAO,"
                       "CODFRENTE,QTDUND,REAPROV FROM ZLOTEPRDCOMPL(NOLOCK) WHERE IDLOTE=:A AND CODCOLIGADA=:B "),
                   {id, FCodColigada});
  // A lot without a row in ZLOTEPRDCOMPL is skipped whole: its status, complementary fields and
  // date are not written either.
  if (antigo->IsEmpty())
    return;
  const auto velho = [&](const char* Coluna) { return antigo->FieldByName(QString::fromLatin1(Coluna))->Value(); };
  const QString rglote = velho("RGLOTE").toString();
  const int tipo = LeTipoPrd(FCodColigada, id, true);
  const bool bloco = tipo == tpBloco;
  const bool chapa = tipo == tpChapaBruta || tipo == tpChapaBeneficiada;

  // The company's own checks come before the first write for this lot; a refusal throws and ends
  // the run for the other lots as well.
  ValidaSentencas(id, rglote);

  // measure limits of the company's stone parameters; no limit while none is set
  const double calc = ArredondaPorDecimal(3, MrNumero(edComprimentoLiquido) * MrNumero(edAlturaLiquida) *
                                                 (edEspessuraLiquida->isVisibleTo(edEspessuraLiquida->parentWidget())
                                                      ? MrNumero(edEspessuraLiquida)
                                                      : 1));
  // Only blocks and slabs have a limit, each from its own parameter column. The parameter is read
  // as text and its point turned into a comma before conversion; text that does not convert leaves
  // the limit unset. The limit is compared with the typed net measures, so leaving one of them
  // blank gives 0 and passes.
  if (bloco || chapa) {
    double limite = 0;
    DbConvert::TryStrToFloat(ExecSQLValor(QStringLiteral("SELECT %1 FROM ZPARAMETROS(NOLOCK) WHERE CODCOLIGADA=:COL")
                                              .arg(bloco ? QStringLiteral("CAMPOEXT4M2")
                                                         : QStringLiteral("CAMPOEXT4M3")),
                                          {FCodColigada}, 0)
                                 .toString()
                                 .replace(u'.', u','),
                             limite);
    if (limite > 0 && calc > limite)
      throw Exception(QStringLiteral("A metragem ultrapassa o limite estabelicido nos parâmetros !\r\n") +
                      (bloco ? QStringLiteral("Bloco ") : QStringLiteral("Chapa ")) + rglote);
  }
  // A missing parameter row reads as 0, which keeps this check on. It compares the typed net
  // result with the gross quantity stored for the lot, and calc > 0 leaves out runs in which the
  // net measures were not all filled.
  if (ExecSQLValor(QStringLiteral("SELECT PERMITEMEDIDAMAIOR FROM ZPARAMETROS(NOLOCK) WHERE CODCOLIGADA=:COLIGADA "),
                   {FCodColigada}, 0)
              .toInt() == 0 &&
      calc > 0 && ArredondaPorDecimal(3, velho("QUANTIDADEBRUTA").toDouble()) < calc)
    throw Exception(QStringLiteral("Não é Permitido Medida Bruta Maior que Medida Líquida. \r\nChapa ") + rglote);

  QStringList colunas;
  QVariantList valores;
  // Adds one column to the UPDATE. The marker number is the list size before the addition, so the
  // first call gives "RGLOTE=:V0" and the next one "...=:V1". The two lists must grow together,
  // because values are matched to markers by position.
  const auto atribui = [&](const QString& Coluna, const QVariant& Valor) {
    colunas << Coluna + QStringLiteral("=:V") + QString::number(colunas.size());
    valores << Valor;
  };
  const auto log = [&](const QString& Campo, const QVariant& Anterior, const QString& Atual) {
    GravaLog(id, QStringLiteral("ZLOTEPRDCOMPL"), Campo, MrTexto(Anterior), Atual);
  };
  // a stored number as the log writes it, whatever type the backend reads it as
  const auto num = [&](const char* Coluna) {
    const QVariant v = velho(Coluna);
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
  };

  const QString numero = edNumero->isEnabled() ? edNumero->text().trimmed() : QString();
  // An equal number is still part of the UPDATE, but the log row and the copy in TLOTEPRD.NUMLOTE
  // are written only when it differs.
  if (!numero.isEmpty()) {
    atribui(QStringLiteral("RGLOTE"), numero);
    if (numero != rglote) {
      log(QStringLiteral("RGLOTE"), rglote, numero);
      ExecSQLCommand(QStringLiteral("UPDATE TLOTEPRD SET NUMLOTE=:A WHERE IDLOTE=:B AND CODCOLIGADA=:C "),
                     {numero, id, FCodColigada});
    }
  }
  const QString cavalete = MrCodigo(dbcavalete), cavaleteAntigo = velho("CODCAVALETE").toString();
  // A chosen rack wins over the release box. With no rack chosen and the box ticked, a typed null
  // is bound, which empties the column; with neither, the column stays out of the UPDATE.
  if (!cavalete.isEmpty()) {
    atribui(QStringLiteral("CODCAVALETE"), cavalete);
    if (cavalete != cavaleteAntigo)
      log(QStringLiteral("CODCAVALETE"), cavaleteAntigo, cavalete);
  } else if (cbLibera->isChecked()) {
    atribui(QStringLiteral("CODCAVALETE"), QVariant(QMetaType(QMetaType::QString)));
    if (!cavaleteAntigo.isEmpty())
      log(QStringLiteral("CODCAVALETE"), cavaleteAntigo, QString());
  }
  // the rack the lot leaves is refreshed too
  if ((!cavalete.isEmpty() || cbLibera->isChecked()) && cavaleteAntigo.trimmed().size() >= 2 &&
      cavaleteAntigo != cavalete)
    Cavaletes.insert(cavaleteAntigo);
  // Common path for lookups: no code means no change, a code is always assigned, and it is logged
  // only when it differs from the stored one.
  const auto troca = [&](const QComboBox* Lookup, const char* Coluna) {
    const QString v = MrCodigo(Lookup);
    if (v.isEmpty())
      return;
    atribui(QString::fromLatin1(Coluna), v);
    if (v != velho(Coluna).toString())
      log(QString::fromLatin1(Coluna), velho(Coluna), v);
  };
  troca(dbCodLocalizacao, "CODLOCALIZACAO");
  // The half-ticked state skips the column; the other two write 1 or 0.
  if (cbreaprov->checkState() != Qt::PartiallyChecked)
    atribui(QStringLiteral("REAPROV"), cbreaprov->isChecked() ? 1 : 0);
  troca(dbCodFrente, "CODFRENTE");
  troca(dbCodClassificacao, "CODCLASSIFICACAO");
  // Here a typed 0 is a value and is written; only an empty box is skipped. The measures further
  // down differ, as they need more than 0. The log keeps the new weight as it was typed.
  const auto peso = [&](const QLineEdit* E, const char* Coluna, const QString& Rotulo) {
    const QString t = E->text().trimmed();
    if (t.isEmpty())
      return;
    const double v = MrNumero(E);
    atribui(QString::fromLatin1(Coluna), v);
    if (MrDifereNumero(velho(Coluna), v))
      log(Rotulo, num(Coluna), t);
  };
  peso(edPesoBruto, "PESOBRUTO", QStringLiteral("PESO BRUTO"));
  peso(edPesoLiquido, "PESOLIQUIDO", QStringLiteral("PESO LIQUIDO"));

  // measures: net, gross (the net ones when copied), a block's third dimension
  const bool copia = cbCopia->isChecked();
  const double compL = MrNumero(edComprimentoLiquido), altL = MrNumero(edAlturaLiquida);
  const bool espVisivel = edEspessuraLiquida->isVisibleTo(edEspessuraLiquida->parentWidget());
  // The third measure is taken for blocks only, and only while its box is shown; 0 means that it
  // is not changed.
  const double espL = bloco && espVisivel ? MrNumero(edEspessuraLiquida) : 0;
  const double compB = copia ? compL : MrNumero(edComprimentoBruto), altB = copia ? altL : MrNumero(edAlturaBruta);
  const double espB = bloco && espVisivel ? MrNumero(edEspessuraBruta) : 0;
  // The new measures start from the stored ones, so that a single typed value can be combined with
  // the rest. For a slab stored as 2.5 by 1.8, typing only a length of 2.4 gives an area of 2.4 by
  // 1.8, which is 4.32.
  double novoCompL = velho("COMPRIMENTOLIQUIDO").toDouble(), novoAltL = velho("ALTURALIQUIDA").toDouble(),
         novoEspL = velho("ESPESSURALIQUIDA").toDouble();
  double novoCompB = velho("COMPRIMENTOBRUTO").toDouble(), novoAltB = velho("ALTURABRUTA").toDouble(),
         novoEspB = velho("ESPESSURABRUTA").toDouble();
  bool liquida = false, bruta = false;
  // Blank and 0 both mean "keep"; a measure cannot be set to 0 here. The flag liquida records that
  // the net quantity has to be worked out again.
  if (compL > 0) {
    atribui(QStringLiteral("COMPRIMENTOLIQUIDO"), compL);
    if (MrDifereNumero(velho("COMPRIMENTOLIQUIDO"), compL))
      log(QStringLiteral("COMPRIMENTO LIQUIDO"), num("COMPRIMENTOLIQUIDO"), MrTextoNumero(compL));
    novoCompL = compL;
    liquida = true;
  }
  if (altL > 0) {
    atribui(QStringLiteral("ALTURALIQUIDA"), altL);
    if (MrDifereNumero(velho("ALTURALIQUIDA"), altL))
      log(QStringLiteral("ALTURA LIQUIDA"), num("ALTURALIQUIDA"), MrTextoNumero(altL));
    novoAltL = altL;
    liquida = true;
  }
  if (espL > 0) {
    atribui(QStringLiteral("ESPESSURALIQUIDA"), espL);
    log(QStringLiteral("LARGURA LIQ"), num("ESPESSURALIQUIDA"), MrTextoNumero(espL));
    novoEspL = espL;
    liquida = true;
  }
  if (compB > 0) {
    atribui(QStringLiteral("COMPRIMENTOBRUTO"), compB);
    // A gross value copied from the net box writes no log row of its own.
    if (!copia)
      log(QStringLiteral("COMPRIMENTO BRUTO"), num("COMPRIMENTOBRUTO"), MrTextoNumero(compB));
    novoCompB = compB;
    bruta = true;
  }
  if (altB > 0) {
    atribui(QStringLiteral("ALTURABRUTA"), altB);
    if (!copia)
      log(QStringLiteral("ALTURA BRUTA"), num("ALTURABRUTA"), MrTextoNumero(altB));
    novoAltB = altB;
    bruta = true;
  }
  if (espB > 0) {
    atribui(QStringLiteral("ESPESSURABRUTA"), espB);
    log(QStringLiteral("LARGURA BRUTA"), num("ESPESSURABRUTA"), MrTextoNumero(espB));
    novoEspB = espB;
    bruta = true;
  }
  // the quantities follow the lot's kind: a block's volume, a slab's area, cut pieces times
  // their number of pieces
  const int und =
      tipo == tpRecortadoPadrao || tipo == tpRecortadoPersonalizado ? std::max(velho("QTDUND").toInt(), 1) : 1;
  // The number of pieces is at least 1, so a null QTDUND does not turn the quantity into 0. The
  // quantity is recalculated only when a net measure was given; otherwise the stored quantity and
  // ULTIMOUSUARIO stay as they are.
  if (liquida) {
    const double q = ArredondaPorDecimal(3, QuantidadeLote(tipo, novoCompL, novoAltL, novoEspL, und));
    atribui(QStringLiteral("QUANTIDADELIQUIDA"), q);
    atribui(QStringLiteral("ULTIMOUSUARIO"), FUsuario);
    log(QStringLiteral("QTD. LIQUIDA"), num("QUANTIDADELIQUIDA"), MrTextoNumero(q));
  }
  // The gross quantity follows the same rule with the gross measures, but without a log row.
  if (bruta)
    atribui(QStringLiteral("QUANTIDADEBRUTA"),
            ArredondaPorDecimal(3, QuantidadeLote(tipo, novoCompB, novoAltB, novoEspB, und)));
  // Releases the query on the old row before that row is updated. From here on velho and num must
  // not be called, since both read through it.
  antigo.reset();
  // With no column collected the statement would have an empty SET list. The lot id and the
  // company go to the end of the values because :A and :B come after all the :V markers.
  if (!colunas.isEmpty()) {
    valores << id << FCodColigada;
    ExecSQLCommand(QStringLiteral("UPDATE ZLOTEPRDCOMPL SET %1 WHERE IDLOTE=:A AND CODCOLIGADA=:B ")
                       .arg(colunas.join(QStringLiteral(", "))),
                   valores);
  }

  const QString status = MrCodigo(dbStatus);
  // Status lives in TLOTEPRD, so it has its own read and UPDATE, both log row and write being
  // skipped when nothing changes. A null status is read as 0.
  if (!status.isEmpty()) {
    const int antes =
        ExecSQLValor(QStringLiteral("SELECT IDSTATUS FROM TLOTEPRD(NOLOCK) WHERE IDLOTE=:A AND CODCOLIGADA=:B"),
                     {id, FCodColigada}, 0)
            .toInt();
    if (antes != status.toInt()) {
      GravaLog(id, QStringLiteral("TLOTEPRD"), QStringLiteral("IDSTATUS"), QString::number(antes), status);
      ExecSQLCommand(QStringLiteral("UPDATE TLOTEPRD SET IDSTATUS=:A WHERE IDLOTE=:B AND CODCOLIGADA=:C "),
                     {status.toInt(), id, FCodColigada});
    }
  }

  // complementary fields: the typed ones, compared with the lot's row
  auto linha = OpenSQLQuery(QStringLiteral("SELECT * FROM TLOTEPRDCOMPL(NOLOCK) WHERE IDLOTE=:A AND CODCOLIGADA=:B "),
                            {id, FCodColigada});
  QStringList setsCompl;
  QVariantList valoresCompl;
  // Walks through the blank row of qCompl that the user filled in. Key columns, fields that are
  // not table data and empty values are passed over, so an existing complementary value can be
  // replaced here but not cleared.
  for (int i = 0; i < qCompl->FieldCount(); ++i) {
    TField* f = qCompl->Fields(i);
    const QString n = f->FieldName.toUpper();
    if (f->FieldKind != fkData || n == QLatin1String("CODCOLIGADA") || n == QLatin1String("IDLOTE") || f->IsNull() ||
        f->AsString().isEmpty())
      continue;
    setsCompl << f->FieldName + QStringLiteral(" = :V") + QString::number(setsCompl.size());
    valoresCompl << f->Value();
    // Without a row for the lot there is no old value, and each typed field is logged with an
    // empty previous text.
    TField* antes = linha->IsEmpty() ? nullptr : linha->FindField(f->FieldName);
    if (!antes || antes->AsString() != f->AsString())
      GravaLog(id, QStringLiteral("TLOTEPRDCOMPL"), f->FieldName, antes ? antes->AsString() : QString(), f->AsString());
  }
  // Has to be read before linha is released on the next line.
  const bool semLinha = linha->IsEmpty();
  linha.reset();
  if (!setsCompl.isEmpty()) {
    // A lot without a complementary row first gets one holding only its keys; the UPDATE below
    // then serves both cases.
    if (semLinha)
      ExecSQLCommand(QStringLiteral("INSERT INTO TLOTEPRDCOMPL (IDLOTE, CODCOLIGADA) VALUES(:IDLOTE, :CODCOLIGADA) "),
                     {id, FCodColigada});
    valoresCompl << id << FCodColigada;
    ExecSQLCommand(QStringLiteral("UPDATE TLOTEPRDCOMPL SET %1 WHERE IDLOTE=:A AND CODCOLIGADA=:B ")
                       .arg(setsCompl.join(QStringLiteral(", "))),
                   valoresCompl);
  }

  const QString data = edData->text().trimmed();
  if (!data.isEmpty()) {
    // The text must fit the pattern and be a real date: 31/02/2024 is refused. The exception also
    // undoes what was already written for this and earlier lots. A valid date is stored with time
    // 00:00.
    const QDate d = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
      throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(data));
    ExecSQLCommand(QStringLiteral("UPDATE TLOTEPRD SET DATAENTRADA = :NOVADATA WHERE IDLOTE=:IDLOTE AND "
                                  "CODCOLIGADA=:CODCOLIGADA"),
                   {QDateTime(d, QTime(0, 0)), id, FCodColigada});
  }
}

// Runs the check queries the company keeps in GCONSSQL for one lot and throws at the first one
// that fails. AplicaLote calls it for each lot, so the queries are read and run again every time.
void TfwMultiplosReg::ValidaSentencas(int IdLote, const QString& RgLote)
{
  // The word boundary keeps longer names out: ":VAR_IDLOTE2" is not a match. Being static, the
  // expression is built once and shared by all calls.
  static const QRegularExpression marca(QStringLiteral(":VAR_(IDLOTE|CODCOLIGADA|CODUSUARIO)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
  struct TSentenca {
    QString Codigo, Texto, Titulo;
  };
  QList<TSentenca> lista;
  {
    // All texts are read into the list first, so this query is closed before the check queries
    // run.
    auto s = OpenSQLQuery(QStringLiteral("SELECT CODSENTENCA, SENTENCA, TITULO FROM GCONSSQL B(NOLOCK) WHERE "
                                         "DISPONIVEL=6 AND  CODCOLIGADA=:COL"),
                          {FCodColigada});
    for (; !s->Eof(); s->Next())
      lista << TSentenca{s->Fields(0)->AsString(), s->Fields(1)->AsString(), s->Fields(2)->AsString()};
  }
  for (const TSentenca& s : lista) {
    // the lot, the company and the user are bound, never pasted into the text
    QString texto;
    QVariantList valores;
    qsizetype de = 0;
    // Rebuilds the text marker by marker: the stretch since the last match is copied, the name is
    // put in upper case and its value is appended. ":var_idlote" becomes ":VAR_IDLOTE" with the
    // lot id as its value. A marker used twice adds its value twice, in order of appearance.
    for (const QRegularExpressionMatch& m : marca.globalMatch(s.Texto)) {
      const QString nome = m.captured(1).toUpper();
      texto += s.Texto.mid(de, m.capturedStart() - de) + QStringLiteral(":VAR_") + nome;
      de = m.capturedEnd();
      if (nome == QLatin1String("IDLOTE"))
        valores << IdLote;
      else if (nome == QLatin1String("CODCOLIGADA"))
        valores << FCodColigada;
      else
        valores << FUsuario;
    }
    // Adds what follows the last marker; a text without markers is taken over whole, as de is
    // still 0.
    texto += s.Texto.mid(de);
    const QVariant r = ExecSQLValor(texto, valores, QVariant());
    bool numero = false;
    const double v = r.toString().trimmed().toDouble(&numero);
    // A null result or a number equal to 0 refuses the lot. Anything else passes, including text
    // that is not a number: "1" and "OK" both let the lot through.
    if (r.isNull() || (numero && v == 0))
      throw Exception(QStringLiteral("Retorno de Validação (") + s.Codigo + QStringLiteral("): \r\nLote ") + RgLote +
                      QStringLiteral("  | ") + s.Titulo);
  }
}

// Every log row takes its own IDLOG from the company's counter. The INSERT names no columns, so
// the ten values depend on the order of the table's columns; the sixth is left null. Old and new
// text are cut to 255 characters.
void TfwMultiplosReg::GravaLog(int IdLote, const QString& Tabela, const QString& Campo, const QString& Anterior,
                               const QString& Atual)
{
  const int id = QXSAutoInc()->NextValueFor(FCodColigada, QStringLiteral("Z"), QStringLiteral("IDLOG"));
  ExecSQLCommand(QStringLiteral("INSERT INTO ZLOGLOTEPRD VALUES (:A,:B,:C,:D,:E,:F,:G,:H,:I,:J)"),
                 {FCodColigada, id, IdLote, FUsuario, QDateTime::currentDateTime(), QVariant(), Tabela, Campo,
                  Anterior.left(255), Atual.left(255)});
}

void TfwMultiplosReg::GravaErro(const QString& Mensagem)
{
  QFile f(QxProgramDir() + QStringLiteral("TRIVAX_EC_ELog.txt"));
  // A file that cannot be opened is passed over in silence, so that ValidatePage still reports the
  // real error. Truncate means the file holds just the latest failure.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    return;
  QTextStream s(&f);
  s << "TRIVAX - Log de Execução  - " << QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) << "\n\n"
    << "Interface: Multiplos Registros - Estoque\n"
    << Mensagem << "\n";
}

void RegistraMultiplosReg()
{
  // Each opening builds a new wizard, and with it FormShow takes the selection of that moment.
  // ShowModal blocks until the wizard closes, so the object can live on the stack.
  RegisterMenuTarget(QStringLiteral("TfwMultiplosReg"), [] {
    TfwMultiplosReg w(QApplication::activeWindow());
    w.ShowModal();
  });
}
