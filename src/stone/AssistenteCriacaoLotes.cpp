/*
 * Runs a wizard that writes one set of values to several lots at once. The constructor builds the
 * pages and ends with FormShow, which fills the lookups and opens a blank record for the
 * complementary fields. What is typed stays in the controls and in that record until the last page
 * is confirmed; ValidatePage then checks the weights and runs Aplica through EmTransacaoMov.
 * Throughout, a blank field means "leave this column as it is", so the wizard can set values but
 * not clear them.
 */
#include "AssistenteCriacaoLotes.h"
#include "CriaCavalete.h"
#include "MDMovimentoServ.h"
#include "PLRecordView.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "mLotesCustom.h"
#include "ui/Dialogs.h"
#include <QtCore/QLocale>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

QString BaseAtual()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return db->DatabaseName;
}

// With an Owner, the query is freed along with it. With nullptr the caller has to free it, as
// Aplica does through a unique_ptr.
TQXSQuery* Consulta(QObject* Owner, const char* Nome, const QString& Sql)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = BaseAtual();
  q->SetSQLText(Sql);
  return q;
}

// A lookup: an empty first entry, then the rows' codes with the column shown.
QComboBox* Lookup(QWidget* Parent, const char* Nome)
{
  auto* c = new QComboBox(Parent);
  c->setObjectName(QString::fromLatin1(Nome));
  return c;
}

// Returns the code stored with the entry, not the text shown. The blank first entry gives an empty
// string, which Aplica takes as "no change".
QString Codigo(const QComboBox* C) { return C->currentData().toString(); }

// A typed number, decimal comma or point; empty is 0.
double NumeroDigitado(const QLineEdit* E)
{
  const QString t = E->text().trimmed();
  if (t.isEmpty())
    return 0;
  // A text that fails as typed is tried again with its points turned into commas, so "2.5" is also
  // read where the decimal separator is a comma. The error is raised when both attempts fail.
  double v = 0;
  if (!DbConvert::TryStrToFloat(t, v) && !DbConvert::TryStrToFloat(QString(t).replace(u'.', u','), v))
    throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(t));
  return v;
}

}  // namespace

TfwMultiplos2::TfwMultiplos2(const QList<int>& Lotes, QWidget* Owner) : TfQXSWizard(Owner), FLotes(Lotes)
{
  SetName(QStringLiteral("fwMultiplos2"));
  SetCaption(QStringLiteral("Assistente"));
  FCodColigada = CurrentCodColigada();
  resize(698, 478);
  lblStep0Title->setText(QStringLiteral("Assistente para Alteração Múltipla de Registros (Criação)"));
  lblStep1Title->setText(QStringLiteral("Preencha os campos que deseja alterar"));
  lblStepNTitle->setText(QStringLiteral("Finalizar"));

  auto* campos = new QFormLayout;
  // The cast is unchecked: the base wizard's Step1 must have a QVBoxLayout, here and at the other
  // places that add to it.
  static_cast<QVBoxLayout*>(Step1->layout())->addLayout(campos);
  edNumero = new QLineEdit(Step1);
  edNumero->setObjectName(QStringLiteral("edNumero"));
  campos->addRow(QStringLiteral("RG Lote:"), edNumero);
  dbCodLocalizacao = Lookup(Step1, "dbCodLocalizacao");
  dbLocalizacao = Lookup(Step1, "dbLocalizacao");
  auto* local = new QHBoxLayout;
  local->addWidget(dbCodLocalizacao);
  local->addWidget(dbLocalizacao, 1);
  campos->addRow(QStringLiteral("Localização/Cavalete Fixo:"), local);
  dbStatus = Lookup(Step1, "dbStatus");
  campos->addRow(QStringLiteral("Status:"), dbStatus);
  dbCavalete = Lookup(Step1, "dbCavalete");
  SpeedButton2 = new QPushButton(QStringLiteral("Criar Novo Cavalete"), Step1);
  SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  auto* cavalete = new QHBoxLayout;
  cavalete->addWidget(dbCavalete, 1);
  cavalete->addWidget(SpeedButton2);
  campos->addRow(QStringLiteral("Cavalete Exportação:"), cavalete);
  dbClassificacao = Lookup(Step1, "dbClassificacao");
  campos->addRow(QStringLiteral("Classificação do Material:"), dbClassificacao);
  dbFrente = Lookup(Step1, "dbFrente");
  campos->addRow(QStringLiteral("Frente de Extração:"), dbFrente);
  const auto edit = [](QWidget* Pai, QFormLayout* L, const char* Nome, const QString& Rotulo) {
    auto* e = new QLineEdit(Pai);
    e->setObjectName(QString::fromLatin1(Nome));
    L->addRow(Rotulo, e);
    return e;
  };
  auto* medida = new QGroupBox(QStringLiteral("Medida Líquida"), Step1);
  auto* lm = new QFormLayout(medida);
  edComprimento = edit(medida, lm, "edComprimento", QStringLiteral("Comprimento"));
  edAltura = edit(medida, lm, "edAltura", QStringLiteral("Altura"));
  edTotal = edit(medida, lm, "edTotal", QStringLiteral("Total"));
  // For display alone. Aplica works out the stored quantity from the two measures and does not
  // read this field.
  edTotal->setReadOnly(true);
  auto* pesos = new QGroupBox(QStringLiteral("Pesos "), Step1);
  auto* lp = new QFormLayout(pesos);
  edPesoBruto = edit(pesos, lp, "edPesoBruto", QStringLiteral("Peso Bruto(Kg):"));
  edPesoLiquido = edit(pesos, lp, "edPesoLiquido", QStringLiteral("Peso Líquido(Kg):"));
  auto* grupos = new QHBoxLayout;
  grupos->addWidget(medida);
  grupos->addWidget(pesos);
  static_cast<QVBoxLayout*>(Step1->layout())->addLayout(grupos);
  cbCopia = new QCheckBox(QStringLiteral("Copia Medida Líquida para Medida Bruta"), Step1);
  cbCopia->setObjectName(QStringLiteral("cbCopia"));
  Step1->layout()->addWidget(cbCopia);
  static_cast<QVBoxLayout*>(Step1->layout())->addStretch();

  tsCompl = new QWidget(PageControl);
  tsCompl->setObjectName(QStringLiteral("tsCompl"));
  auto* lc = new QVBoxLayout(tsCompl);
  Compl = new TPLCampoComplView(tsCompl);
  Compl->setObjectName(QStringLiteral("Compl"));
  Compl->TableName = QStringLiteral("TLOTEPRDCOMPL");
  lc->addWidget(Compl);
  AddPage(tsCompl, QStringLiteral("Compl"));

  // WHERE 1=0 brings the columns of the table without any row. FormShow inserts one record that
  // serves as a form for the typed values; cached updates hold it back from the table, and Aplica
  // copies its fields to each lot.
  qCompl = Consulta(this, "qCompl", QStringLiteral("SELECT * FROM TLOTEPRDCOMPL WHERE 1=0"));
  qCompl->RequestLive = true;
  qCompl->SetCachedUpdates(true);
  dsCompl = new TQXSDataSource(this);
  dsCompl->SetDataSet(qCompl);

  // the two location lookups show one row
  connect(dbCodLocalizacao, &QComboBox::currentIndexChanged, this,
          [this](int I) { dbLocalizacao->setCurrentIndex(I); });
  // The two connections do not loop: Qt emits currentIndexChanged only when the index really
  // changes, so the answering call finds the index already set and stops.
  connect(dbLocalizacao, &QComboBox::currentIndexChanged, this,
          [this](int I) { dbCodLocalizacao->setCurrentIndex(I); });
  for (QLineEdit* e : {edComprimento, edAltura})
    connect(e, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { qLotesCalcFields(); }); });
  connect(SpeedButton2, &QPushButton::clicked, this, Guarded([this] { SpeedButton2Click(); }));
  // Has to come last, since it uses the lookups, the complementary query and its data source, all
  // created above.
  FormShow();
}

TfwMultiplos2::~TfwMultiplos2() = default;

void TfwMultiplos2::FormShow()
{
  const QString ativas = QStringLiteral(
      "SELECT CODLOCALIZACAO, DESCRICAO FROM ZLOCALIZACAO(NOLOCK) WHERE "
      "CODCOLIGADA=:A AND ATIVO=1 ORDER BY CODLOCALIZACAO");
  // Both location lookups are filled by the same query in the same order, one showing the code and
  // the other the description. The connections pair them by index, so a different filter or order
  // in one of them would join the wrong rows.
  PreencheLookupPedra(dbCodLocalizacao, ativas, {FCodColigada}, 0);
  PreencheLookupPedra(dbLocalizacao, ativas, {FCodColigada}, 1);
  PreencheLookupPedra(dbStatus,
                      QStringLiteral("SELECT IDSTATUS, DESCRICAO FROM TSTATUSLOTEPRD(NOLOCK) ORDER BY IDSTATUS"), {},
                      1);
  PreencheLookupPedra(dbClassificacao,
                      QStringLiteral(
                          "SELECT CODCLASSIFICACAO, DESCRICAO FROM ZCLASSIFICACAO(NOLOCK) ORDER BY CODCLASSIFICACAO"),
                      {}, 1);
  PreencheLookupPedra(dbFrente,
                      QStringLiteral("SELECT CODFRENTE, DESCRICAO FROM ZFRENTEMATERIAL(NOLOCK) ORDER BY CODFRENTE"), {},
                      1);
  CarregaCavaletes();
  // The record must be open and in insert state before the view is bound to it, so that the fields
  // have a row to be typed into.
  qCompl->Open();
  qCompl->Insert();
  Compl->SetDataSource(dsCompl);
  Compl->CarregaCampos(QStringLiteral("T"), FCodColigada, QStringLiteral("CODCOLIGADA;IDLOTE"));
  // A lot number belongs to one lot, so it can be typed only when fewer than two were chosen.
  // Aplica ignores the field when it is disabled.
  const bool um = FLotes.size() < 2;
  edNumero->setEnabled(um);
  edNumero->setToolTip(um ? QString() : QStringLiteral("Só é possivel alterar o número de cada lote por vez. "));
  // The status can be changed just by users listed in ZUSERSTATUSLOTE for this CODCOLIGADA. For
  // the others the lookup stays on its blank entry, so Aplica writes no status.
  dbStatus->setEnabled(ExistsSQL(QStringLiteral("select top 1 1 from ZUSERSTATUSLOTE(NOLOCK) WHERE codusuario=:a and "
                                                "codcoligada=:b"),
                                 {QXSApplication()->GetCodUsuario(), FCodColigada}));
}

// Kept apart from FormShow because it runs again after a new rack is created. Refilling drops the
// current selection, which the caller has to set again.
void TfwMultiplos2::CarregaCavaletes()
{
  PreencheLookupPedra(dbCavalete,
                      QStringLiteral(
                          "SELECT CODCAVALETE, DESCRICAO FROM ZCAVALETE(NOLOCK) WHERE CODCOLIGADA=:A ORDER BY "
                          "CODCAVALETE"),
                      {FCodColigada}, 1);
}

void TfwMultiplos2::qLotesCalcFields()
{
  // Runs at each change of either measure. While one of them does not read as a number the total
  // is blank; 2.5 by 1.2 gives 3.000, shown with the local separators.
  double c = 0, a = 0;
  if (!DbConvert::TryStrToFloat(edComprimento->text().trimmed(), c) ||
      !DbConvert::TryStrToFloat(edAltura->text().trimmed(), a)) {
    edTotal->clear();
    return;
  }
  edTotal->setText(DbConvert::FormatFloat(QStringLiteral("###,##0.000"), ArredondaPorDecimal(3, c * a)));
}

void TfwMultiplos2::SpeedButton2Click()
{
  {
    TfdlgCavalete d(this);
    d.ShowModal();
  }
  // The list is read again before the search, so a rack just saved can be found by its code. A
  // code that the query does not return is added as its own entry, and an empty code finds the
  // blank first entry.
  CarregaCavaletes();
  // whatever code the dialog left, empty included
  int i = dbCavalete->findData(CodigoNovoCavalete);
  if (i < 0) {
    dbCavalete->addItem(CodigoNovoCavalete, CodigoNovoCavalete);
    i = dbCavalete->count() - 1;
  }
  dbCavalete->setCurrentIndex(i);
  focusNextChild();
}

void TfwMultiplos2::UpdateState()
{
  if (CurrentPage == PageCount() - 1)
    btnCancel->setEnabled(true);
}

void TfwMultiplos2::ValidatePage()
{
  // The other pages have nothing to check; the work is done when the last page is validated.
  if (CurrentPage != PageCount() - 1)
    return;
  if (Application->MessageBox(QStringLiteral("Confirma aplicar as alterações ?"), QStringLiteral("Confirma"),
                              MB_OKCANCEL) != IDOK)
    return;
  // Blank weights count as 0 here, so a net weight of 500 with no gross weight is refused, even if
  // the lots already have a gross weight stored. The check comes before the transaction, and Back
  // is enabled so that the values can be corrected.
  if (NumeroDigitado(edPesoLiquido) > NumeroDigitado(edPesoBruto)) {
    btnBack->setEnabled(true);
    throw Exception(QStringLiteral("O peso líquido não pode ser superior ao peso bruto !"));
  }
  try {
    EmTransacaoMov([this] { Aplica(); });
  } catch (const EAbort&) {
    // An abort passes through unchanged, without the message that is put in front of other errors.
    throw;
  } catch (const Exception& e) {
    // nothing was changed; the wizard stays on its last page
    btnBack->setEnabled(true);
    throw Exception(QStringLiteral("Não foi possível aplicar as alterações !\r\n") + e.Message());
  }
}

void TfwMultiplos2::Aplica()
{
  const QString numero = edNumero->isEnabled() ? edNumero->text() : QString();
  const QString cavalete = Codigo(dbCavalete), local = Codigo(dbCodLocalizacao), frente = Codigo(dbFrente),
                classe = Codigo(dbClassificacao), status = Codigo(dbStatus);
  const bool copia = cbCopia->isChecked();
  // A blank measure reads as 0, and measures of 0 or less are not written. The weights are tested
  // by their text instead, so a typed "0" does store a weight of 0.
  const double comprimento = NumeroDigitado(edComprimento), altura = NumeroDigitado(edAltura);
  // the columns are the wizard's own, the values always bound
  QList<QPair<QString, QVariant>> fixos;
  if (!cavalete.isEmpty())
    fixos.append({QStringLiteral("CODCAVALETE"), cavalete});
  if (!local.isEmpty())
    fixos.append({QStringLiteral("CODLOCALIZACAO"), local});
  if (!frente.isEmpty())
    fixos.append({QStringLiteral("CODFRENTE"), frente});
  if (!classe.isEmpty())
    fixos.append({QStringLiteral("CODCLASSIFICACAO"), classe});
  if (!edPesoBruto->text().trimmed().isEmpty())
    fixos.append({QStringLiteral("PESOBRUTO"), NumeroDigitado(edPesoBruto)});
  if (!edPesoLiquido->text().trimmed().isEmpty())
    fixos.append({QStringLiteral("PESOLIQUIDO"), NumeroDigitado(edPesoLiquido)});
  if (comprimento > 0) {
    fixos.append({QStringLiteral("COMPRIMENTOLIQUIDO"), comprimento});
    if (copia)
      fixos.append({QStringLiteral("COMPRIMENTOBRUTO"), comprimento});
  }
  if (altura > 0) {
    fixos.append({QStringLiteral("ALTURALIQUIDA"), altura});
    if (copia)
      fixos.append({QStringLiteral("ALTURABRUTA"), altura});
  }
  QList<QPair<QString, QVariant>> complementares;
  for (int i = 0; i < qCompl->FieldCount(); ++i) {
    TField* f = qCompl->Fields(i);
    const QString n = f->FieldName.toUpper();
    // The two key columns are left out because they identify the lot being updated. Null and empty
    // fields are skipped, so what the user did not fill in keeps its stored value.
    if (f->FieldKind != fkData || n == QLatin1String("CODCOLIGADA") || n == QLatin1String("IDLOTE") || f->IsNull() ||
        f->AsString().isEmpty())
      continue;
    complementares.append({f->FieldName, f->Value()});
  }
  // Builds the SET list with numbered parameters: two columns A1 and B1 give "A1 = :V0,B1 = :V1".
  // The values are bound by position, so the lot and CODCOLIGADA must be added last, where the
  // WHERE clause expects them. An empty list returns early, as an UPDATE without columns is not
  // valid SQL.
  const auto atualiza = [&](const QString& Tabela, const QList<QPair<QString, QVariant>>& Valores, int IdLote) {
    if (Valores.isEmpty())
      return;
    QStringList sets;
    QVariantList v;
    for (int i = 0; i < Valores.size(); ++i) {
      sets << QStringLiteral("%1 = :V%2").arg(Valores.at(i).first).arg(i);
      v << Valores.at(i).second;
    }
    v << IdLote << FCodColigada;
    ExecSQLCommand(QStringLiteral("UPDATE %1 SET %2 WHERE IDLOTE=:A AND CODCOLIGADA=:B").arg(Tabela, sets.join(u',')),
                   v);
  };

  TQXSQuery* q = Consulta(nullptr, "qLote",
                          QStringLiteral("SELECT RGLOTE, COMPRIMENTOLIQUIDO, ALTURALIQUIDA, ESPESSURALIQUIDA, QTDUND "
                                         "FROM ZLOTEPRDCOMPL(NOLOCK) WHERE IDLOTE=:A AND CODCOLIGADA=:B"));
  std::unique_ptr<TQXSQuery> guarda(q);
  for (int idLote : FLotes) {
    q->Close();
    q->ParamByName(QStringLiteral("A"))->SetAsInteger(idLote);
    q->ParamByName(QStringLiteral("B"))->SetAsInteger(FCodColigada);
    q->Open();
    // A lot without a row in ZLOTEPRDCOMPL is passed over completely: its status and its
    // complementary fields are not written either.
    if (q->IsEmpty())
      continue;
    // A fresh copy for each lot, because the quantity added below depends on that lot's own
    // measures and must not reach the next one.
    QList<QPair<QString, QVariant>> valores = fixos;
    if (!numero.isEmpty()) {
      valores.prepend({QStringLiteral("RGLOTE"), numero});
      // The number is stored in two tables. TLOTEPRD is updated when the number differs from the
      // RGLOTE read, while RGLOTE itself goes with the other columns below.
      if (q->FieldByName(QStringLiteral("RGLOTE"))->AsString() != numero)
        ExecSQLCommand(QStringLiteral("UPDATE TLOTEPRD SET NUMLOTE=:A WHERE IDLOTE=:B AND CODCOLIGADA=:C "),
                       {numero, idLote, FCodColigada});
    }
    if (comprimento > 0 || altura > 0) {
      // the quantity of the lot's kind from its new measures
      const double c = comprimento > 0 ? comprimento : q->FieldByName(QStringLiteral("COMPRIMENTOLIQUIDO"))->AsFloat();
      const double a = altura > 0 ? altura : q->FieldByName(QStringLiteral("ALTURALIQUIDA"))->AsFloat();
      const int tipo = LeTipoPrd(FCodColigada, idLote, true);
      const int und = q->FieldByName(QStringLiteral("QTDUND"))->AsInteger();
      // The unit count matters for kinds from tpRecortadoPadrao upwards, where a stored 0 is
      // raised to 1 so that it cannot wipe out the quantity. Lower kinds are passed 1.
      const double quantidade =
          ArredondaPorDecimal(3,
                              QuantidadeLote(tipo, c, a, q->FieldByName(QStringLiteral("ESPESSURALIQUIDA"))->AsFloat(),
                                             tipo >= tpRecortadoPadrao ? std::max(und, 1) : 1));
      valores.append({QStringLiteral("QUANTIDADELIQUIDA"), quantidade});
      if (copia)
        valores.append({QStringLiteral("QUANTIDADEBRUTA"), quantidade});
    }
    atualiza(QStringLiteral("ZLOTEPRDCOMPL"), valores, idLote);
    if (!status.isEmpty())
      ExecSQLCommand(QStringLiteral("UPDATE TLOTEPRD SET IDSTATUS=:A WHERE IDLOTE=:B AND CODCOLIGADA=:C "),
                     {status.toInt(), idLote, FCodColigada});
    atualiza(QStringLiteral("TLOTEPRDCOMPL"), complementares, idLote);
  }
  // Runs after the loop so that the sums include the lots just moved to this rack. Parameters are
  // bound by position, which is why the same pair of values is repeated for each subquery and once
  // more for the final WHERE; a placeholder added to the text needs its value at the same place in
  // the list.
  if (!cavalete.isEmpty())
    ExecSQLCommand(
        QStringLiteral(
            "UPDATE ZCAVALETE SET TOTALM2=(SELECT SUM(QUANTIDADELIQUIDA) FROM ZLOTEPRDCOMPL(NOLOCK) WHERE "
            "CODCAVALETE=:A AND CODCOLIGADA=:B), QTDEMAXLOTES=(SELECT count(idlote) FROM ZLOTEPRDCOMPL(NOLOCK) WHERE "
            "CODCAVALETE=:t AND CODCOLIGADA=:k),   PESOBRUTO= (SELECT SUM(PESOBRUTO) FROM ZLOTEPRDCOMPL(NOLOCK) WHERE "
            "CODCAVALETE=:A AND CODCOLIGADA=:B), PESOLIQUIDO= (SELECT SUM(PESOLIQUIDO) FROM ZLOTEPRDCOMPL(NOLOCK) "
            "WHERE "
            "CODCAVALETE=:A AND CODCOLIGADA=:B) WHERE CODCAVALETE=:C AND CODCOLIGADA=:D"),
        {cavalete, FCodColigada, cavalete, FCodColigada, cavalete, FCodColigada, cavalete, FCodColigada, cavalete,
         FCodColigada});
}

// Returns when the wizard closes and does not report whether anything was applied, so a caller
// showing these lots has to read them again.
void AlteraLotesMultiplos(const QList<int>& Lotes, QWidget* Owner)
{
  TfwMultiplos2 w(Lotes, Owner);
  w.ShowModal();
}

// The query's first column must be the code, which becomes the data of each entry; Mostrada picks
// the column shown, and 0 shows the code itself. Valores are bound by position, so they must
// follow the order of the placeholders in Sql. The blank entry comes first and is what a newly
// filled lookup shows.
void PreencheLookupPedra(QComboBox* C, const QString& Sql, const QVariantList& Valores, int Mostrada)
{
  C->clear();
  C->addItem(QString(), QString());
  TQXSQuery q(nullptr);
  q.DatabaseName = BaseAtual();
  q.SetSQLText(Sql);
  for (int i = 0; i < Valores.size(); ++i)
    q.Params()->Items(i)->SetValue(Valores.at(i));
  q.Open();
  for (q.First(); !q.Eof(); q.Next())
    C->addItem(q.Fields(Mostrada)->AsString(), q.Fields(0)->AsString());
  q.Close();
}
