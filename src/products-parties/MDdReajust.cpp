/*
 * Raises or lowers one of a product's five prices, by formula or by percentage, and records the
 * change in a history table. ReajustaProdutoSelecionado drives it: it confirms with the user, runs
 * the TfdReajust dialog, hands the answers to ReajustaPrecoProduto and then reloads the dataset.
 * The dialog and the update share no state except TParametrosReajuste, which is filled only when
 * the dialog ends in OK. For a formula that starts with IUR, the dialog first works out the
 * monthly index values and their compound rate, so that the user can accept or refuse them. That
 * preview is for display: the price itself comes from evaluating the formula on the product row.
 */
#include "MDdReajust.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSHelp.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>
#include <cmath>
#include <memory>

namespace {

const QLocale& ReajLocale()
{
  static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
  return l;
}

// Rounds to four decimals, halves away from zero: 1.23456 becomes 1.2346.
double ReajQuatroCasas(double V) { return std::round(V * 10000.0) / 10000.0; }

// Decimals used for the preview rate and for evaluating the formula; 2 when there are no current
// parameters.
int ReajDecimais()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  return p ? p->NumDecValores() : 2;
}

// (Y, M) moved back K months.
void ReajVoltaMeses(int& Y, int& M, int K)
{
  // Whole years come off Y and the remainder off the month, with one borrow when it reaches zero
  // or less. For 2/2024 and K = 14, m is 2 - 2 = 0 and Y is 2023, and the borrow gives 12/2022. A
  // result above 12 is not carried, so K is expected to be zero or more.
  int m = M - K % 12;
  Y -= K / 12;
  if (m <= 0) {
    m += 12;
    --Y;
  }
  M = m;
}

// Builds the date or throws: a day that the month lacks, such as 30/2, is refused and not moved to
// the last day of the month.
QDate ReajDia(int Y, int M, int Dia)
{
  const QDate d(Y, M, Dia);
  if (!d.isValid())
    throw Exception(QStringLiteral("Dia %1 inválido para o mês %2/%3.").arg(Dia).arg(M).arg(Y));
  return d;
}

// Throws on anything that is not entirely an integer, the empty string included, so a malformed
// formula argument never turns into 0.
int ReajInteiro(const QString& Texto)
{
  bool ok = false;
  const int v = Texto.toInt(&ok);
  if (!ok)
    throw Exception(QStringLiteral("\"%1\" não é um número inteiro.").arg(Texto));
  return v;
}

// The prices in use: column and name.
QList<QPair<QString, QString>> ReajPrecos()
{
  QList<QPair<QString, QString>> l;
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // With no parameters the list is empty, the price combo stays empty and btnOkClick refuses to go
  // on.
  if (!p)
    return l;
  const bool usa[] = {p->UsaPrecoProd1(), p->UsaPrecoProd2(), p->UsaPrecoProd3(), p->UsaPrecoProd4(),
                      p->UsaPrecoProd5()};
  const QString nomes[] = {p->NomeDoPrecoProd1(), p->NomeDoPrecoProd2(), p->NomeDoPrecoProd3(), p->NomeDoPrecoProd4(),
                           p->NomeDoPrecoProd5()};
  // The column number comes from the slot and not from the position in the list: if only prices 2
  // and 4 are in use, the result is PRECO2 and PRECO4.
  for (int n = 1; n <= 5; ++n)
    if (usa[n - 1])
      l.append({QStringLiteral("PRECO%1").arg(n), nomes[n - 1]});
  return l;
}

}  // namespace

// Reads a text of the form IUR('date','index',a,b,c) and collects a monthly values of the index,
// the last one b months before the date's month, each on day c. Other formulas return with Mostra
// not set, which tells btnOkClick that there is nothing to show; a malformed IUR text throws.
TPreviaIUR PreviaIUR(const QString& Texto)
{
  TPreviaIUR r;
  // Upper case and no whitespace let the prefix and separator searches below be plain text
  // matches.
  QString t = Texto.toUpper();
  t.remove(QRegularExpression(QStringLiteral("\\s")));
  t = t.left(255);
  const QString inicio = QStringLiteral("IUR('");
  if (!t.startsWith(inicio))
    return r;
  const qsizetype fimData = t.indexOf(u'\'', inicio.size());
  // The first comma followed by a quote opens the index name, which runs from virgula + 2 to the
  // next quote.
  const qsizetype virgula = t.indexOf(QStringLiteral(",'"));
  const qsizetype fimIndice = virgula < 0 ? -1 : t.indexOf(u'\'', virgula + 2);
  const QStringList campos = t.split(u',');
  if (fimData < 0 || fimIndice < 0 || campos.size() < 5)
    throw Exception(QStringLiteral("Texto da fórmula IUR inválido: ") + t);
  r.Data = t.mid(inicio.size(), fimData - inicio.size());
  r.Indice = t.mid(virgula + 2, fimIndice - virgula - 2);
  // The fifth field still carries the closing parenthesis, so its last character is dropped before
  // conversion: "10)" gives 10.
  const int a = ReajInteiro(campos.at(2)), b = ReajInteiro(campos.at(3)), c = ReajInteiro(campos.at(4).chopped(1));
  // A zero day or an empty index name leaves nothing to look up, so this is treated as no preview
  // and not as an error.
  if (c == 0 || r.Indice.isEmpty())
    return r;
  QDate data = QDate::fromString(r.Data, QStringLiteral("dd/MM/yyyy"));
  if (!data.isValid())
    data = QDate::fromString(r.Data, QStringLiteral("d/M/yyyy"));
  if (!data.isValid())
    throw Exception(QStringLiteral("Data de reajuste inválida: ") + r.Data);
  // Only the month and year of the date count here. With 15/03/2024, a = 3, b = 1 and c = 10, the
  // end is 2/2024 and the start is two months earlier, 12/2023, so the dates are 10/12/2023,
  // 10/01/2024 and 10/02/2024.
  int fimAno = data.year(), fimMes = data.month();
  ReajVoltaMeses(fimAno, fimMes, b);
  int ano = fimAno, mes = fimMes;
  ReajVoltaMeses(ano, mes, a - 1);
  const QDate fim = ReajDia(fimAno, fimMes, c);
  double multiplicador = 1;
  for (QDate d = ReajDia(ano, mes, c); d <= fim;) {
    const double valor = double(CotacaoMoeda(r.Indice, QString(), 2, false, d));
    r.Datas << d;
    r.Valores << valor;
    r.Linhas << d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(": ") +
                    ReajLocale().toString(valor, 'g', QLocale::FloatingPointShortest);
    // Each value is a percentage and they compound: 1 and 2 give 1.01 * 1.02 = 1.0302, a rate of
    // 3.02 and not 3.
    multiplicador *= 1 + valor / 100;
    if (++mes > 12) {
      mes = 1;
      ++ano;
    }
    // The date is rebuilt from year, month and c, so the day stays the same from month to month.
    d = ReajDia(ano, mes, c);
  }
  r.Taxa = (multiplicador - 1) * 100;
  r.Mostra = true;
  return r;
}

// Lines are separated by carriage returns, the form used for the message boxes here. Decimais
// applies to the accumulated rate only; the monthly values keep their shortest form.
QString TextoPreviaIUR(const TPreviaIUR& Previa, int Decimais)
{
  return QStringLiteral("Data de Reajuste: ") + Previa.Data + QStringLiteral("\r") +
         QStringLiteral("Índices a serem utilizados: ") + QStringLiteral("\r") + Previa.Linhas.join(u'\r') +
         QStringLiteral("\r") + QStringLiteral("Índice acumulado: ") +
         ReajLocale().toString(Previa.Taxa, 'f', Decimais);
}

TfdReajust::TfdReajust(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdReajust"));
  SetCaption(QStringLiteral("Reajuste de Preços"));
  SetBorderStyle(bsDialog);
  auto* lay = new QVBoxLayout(this);
  auto* tipos = new QGroupBox(QStringLiteral("Tipos de Reajuste:"), this);
  auto* ht = new QHBoxLayout(tipos);
  rbFormula = new QRadioButton(QStringLiteral("Fórmula"), tipos);
  rbFormula->setObjectName(QStringLiteral("rbFormula"));
  rbPercentual = new QRadioButton(QStringLiteral("Percentual"), tipos);
  rbPercentual->setObjectName(QStringLiteral("rbPercentual"));
  ht->addWidget(rbFormula);
  ht->addWidget(rbPercentual);
  lay->addWidget(tipos);
  auto* f = new QFormLayout;
  cFormula = new QComboBox(this);
  cFormula->setObjectName(QStringLiteral("cFormula"));
  f->addRow(QStringLiteral("Fórmula:"), cFormula);
  CBAcreDecr = new QComboBox(this);
  CBAcreDecr->setObjectName(QStringLiteral("CBAcreDecr"));
  CBAcreDecr->addItems({QStringLiteral("Acréscimo"), QStringLiteral("Decréscimo")});
  f->addRow(QStringLiteral("Acréscimo/Decréscimo:"), CBAcreDecr);
  edtPercentual = new QDoubleSpinBox(this);
  edtPercentual->setObjectName(QStringLiteral("edtPercentual"));
  edtPercentual->setLocale(ReajLocale());
  edtPercentual->setDecimals(2);
  // The percentage cannot be negative; the direction comes from CBAcreDecr alone.
  edtPercentual->setRange(0, 999999.99);
  edtPercentual->setButtonSymbols(QAbstractSpinBox::NoButtons);
  f->addRow(QStringLiteral("Percentual:"), edtPercentual);
  cPreco = new QComboBox(this);
  cPreco->setObjectName(QStringLiteral("cPreco"));
  f->addRow(QStringLiteral("Preço:"), cPreco);
  edtMotivo = new QLineEdit(this);
  edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
  edtMotivo->setMaxLength(100);
  f->addRow(QStringLiteral("Motivo do Reajuste:"), edtMotivo);
  lay->addLayout(f);
  auto* arred = new QGroupBox(QStringLiteral(" Arredondamento "), this);
  auto* fa = new QFormLayout(arred);
  dbcmbArredondamento = new QComboBox(arred);
  dbcmbArredondamento->setObjectName(QStringLiteral("dbcmbArredondamento"));
  // These captions are also the keys that dbcmbArredondamentoClick and LeControles compare with,
  // so a change of wording must be made there too. The last, empty entry counts as no rounding.
  dbcmbArredondamento->addItems({QStringLiteral("Não Arredonda"), QStringLiteral("Centavos"), QStringLiteral("Dezena"),
                                 QStringLiteral("Centena"), QString()});
  fa->addRow(dbcmbArredondamento);
  edtLimite = new QSpinBox(arred);
  edtLimite->setObjectName(QStringLiteral("edtLimite"));
  edtLimite->setButtonSymbols(QAbstractSpinBox::NoButtons);
  fa->addRow(QStringLiteral("Limite:"), edtLimite);
  lay->addWidget(arred);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnOk = AddButton(this, botoes, "btnOk", QStringLiteral("&OK"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("&Cancelar"));
  btnAjuda = AddButton(this, botoes, "btnAjuda", QStringLiteral("&Ajuda"));
  lay->addLayout(botoes);
  // The two radio buttons share a parent and exclude each other, so a change to either one toggles
  // rbFormula and one connection is enough.
  connect(rbFormula, &QRadioButton::toggled, this, Guarded([this] { RGReajusteClick(); }));
  connect(dbcmbArredondamento, &QComboBox::activated, this, Guarded([this] { dbcmbArredondamentoClick(); }));
  // OK is not bound to a modal result as Cancelar is, because btnOkClick must check the input
  // before the dialog may close.
  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  BindModalResult(btnCancelar, mrCancel);
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));
  resize(440, 360);
}

TfdReajust::~TfdReajust() = default;

// Loads the lists and resets the rounding and type choices before the dialog is shown.
void TfdReajust::Prepara()
{
  SetFormID(QStringLiteral("311233"));
  cFormula->clear();
  ForEachSQLRecord(QStringLiteral("SELECT CODIGO, TITULO, TEXTO FROM GFORMULA (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                  "APLICACAO = :2 ORDER BY CODIGO"),
                   {CurrentCodColigada(), QXSApplication()->GetCodSistema()}, [this](TDataSet* D) {
                     const QString codigo = D->FieldByName(QStringLiteral("CODIGO"))->AsString();
                     // The item data holds the code first and the formula text second; LeControles
                     // reads position 0 and btnOkClick position 1.
                     cFormula->addItem(codigo + QStringLiteral(" - ") +
                                           D->FieldByName(QStringLiteral("TITULO"))->AsString(),
                                       QStringList{codigo, D->FieldByName(QStringLiteral("TEXTO"))->AsString()});
                   });
  dbcmbArredondamento->setCurrentIndex(0);
  // The activated signal fires only on user action, so the handler is called by hand to set the
  // limit field. The call to RGReajusteClick likewise covers the case where rbFormula was already
  // checked and emits nothing.
  dbcmbArredondamentoClick();
  rbFormula->setChecked(true);
  RGReajusteClick();
  cPreco->clear();
  for (const auto& [coluna, nome] : ReajPrecos())
    cPreco->addItem(nome);
}

// Returns the modal result; on anything but mrOk, P is left as the caller passed it.
int TfdReajust::Executa(const QString& Modo, TParametrosReajuste& P)
{
  if (Modo.compare(QLatin1String("reajusteprd"), Qt::CaseInsensitive) == 0) {
    SetCaption(QStringLiteral("Reajuste de Preços de Produtos:"));
    HelpContext = 5187;
  }
  Prepara();
  const int r = ShowModal();
  if (r == mrOk)
    LeControles(P);
  return r;
}

void TfdReajust::RGReajusteClick()
{
  const bool formula = rbFormula->isChecked();
  cFormula->setEnabled(formula);
  CBAcreDecr->setEnabled(!formula);
  edtPercentual->setEnabled(!formula);
}

void TfdReajust::dbcmbArredondamentoClick()
{
  const QString texto = dbcmbArredondamento->currentText();
  // The limit restarts at 0 on each choice, so a 50 typed for Centavos is not cut to 9 when Dezena
  // is chosen.
  edtLimite->setValue(0);
  const bool arredonda =
      texto == QLatin1String("Centavos") || texto == QLatin1String("Dezena") || texto == QLatin1String("Centena");
  edtLimite->setEnabled(arredonda);
  if (arredonda)
    edtLimite->setRange(0, texto == QLatin1String("Dezena") ? 9 : 99);
}

// Turns the controls into the codes ReajustaPrecoProduto expects: Tipo 0 is formula and 1
// percentage, Direcao 1 is a decrease, and Regra is C, D, E or N.
void TfdReajust::LeControles(TParametrosReajuste& P) const
{
  P.Tipo = rbFormula->isChecked() ? 0 : 1;
  P.Direcao = CBAcreDecr->currentIndex() == 1 ? 1 : 0;
  P.Taxa = ReajQuatroCasas(edtPercentual->value());
  P.Formula = cFormula->currentIndex() >= 0 ? cFormula->currentData().toStringList().value(0) : QString();
  P.Motivo = edtMotivo->text().left(100);
  P.Limite = edtLimite->value();
  const QString arred = dbcmbArredondamento->currentText();
  P.Regra = arred == QLatin1String("Centavos")  ? QStringLiteral("C")
            : arred == QLatin1String("Dezena")  ? QStringLiteral("D")
            : arred == QLatin1String("Centena") ? QStringLiteral("E")
                                                : QStringLiteral("N");
  // the first price in use of the name chosen
  P.Coluna.clear();
  // The combo holds only names, so the column is looked up again by name. Without a match Coluna
  // stays empty, which ReajustaPrecoProduto rejects.
  for (const auto& [coluna, nome] : ReajPrecos())
    if (nome == cPreco->currentText()) {
      P.Coluna = coluna;
      break;
    }
}

// The percentage path needs only a price; the formula path also needs a formula and, when there is
// a preview, the user's agreement.
void TfdReajust::btnOkClick()
{
  if (cPreco->currentIndex() < 0)
    throw Exception(QStringLiteral("Selecione o preço a ser reajustado."));
  if (!rbFormula->isChecked()) {
    SetModalResult(mrOk);
    return;
  }
  if (cFormula->currentIndex() < 0)
    throw Exception(QStringLiteral("Selecione a fórmula de reajuste."));
  // an index formula first shows the values it will use; a text that cannot be read is
  // told and the dialog stays
  TPreviaIUR previa;
  try {
    previa = PreviaIUR(cFormula->currentData().toStringList().value(1));
  } catch (const Exception& e) {
    ErrorDlg(QStringLiteral("Não foi possível obter os índices da fórmula de reajuste.\r") + e.Message());
    return;
  }
  if (!previa.Mostra) {
    SetModalResult(mrOk);
    return;
  }
  // Refusing the preview closes the whole dialog as cancelled, unlike the unreadable text above,
  // which leaves it open.
  SetModalResult(
      MessageDlg(TextoPreviaIUR(previa, ReajDecimais()), mtConfirmation, mbOK | mbCancel) == mrOk ? mrOk : mrCancel);
}

// Computes the new price of the current row of Produtos and writes it to the database. The dataset
// is only read, so the caller must reopen it to see the change. Any failure leaves by exception.
void ReajustaPrecoProduto(TDataSet* Produtos, const TParametrosReajuste& P)
{
  // The column name is concatenated into the UPDATE below, since it cannot be a parameter, so only
  // PRECO1 to PRECO5 may pass.
  static const QRegularExpression precos(QStringLiteral("^PRECO[1-5]$"));
  if (!precos.match(P.Coluna).hasMatch())
    throw Exception(QStringLiteral("Preço inválido para reajuste: ") + P.Coluna);
  const double anterior = ReajQuatroCasas(Produtos->FieldByName(P.Coluna)->AsFloat());
  double novo = 0;
  if (P.Tipo == 0) {
    int erro = 0;
    Currency valor;
    try {
      valor = AvaliaFormulaMovimento(erro, P.Formula, Produtos, ReajDecimais());
    } catch (const Exception&) {
      // An exception and a nonzero error code are brought together here, so both end in the same
      // message naming the product.
      erro = -1;
    }
    if (erro != 0)
      throw EReajusteErro(QStringLiteral("Houve erro de execução na fórmula no reajuste do produto ") +
                          Produtos->FieldByName(QStringLiteral("CODIGOPRD"))->AsString() + QStringLiteral("  ") +
                          Produtos->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString());
    // The formula yields the new price itself, not a rate to apply to the old one.
    novo = valor.ToDouble();
  } else {
    // With an old price of 10.50 and a rate of 3.5, parte is 0.3675, giving 10.8675 for an
    // increase or 10.1325 for a decrease.
    const double parte = anterior * P.Taxa / 100;
    novo = ReajQuatroCasas(P.Direcao == 1 ? anterior - parte : anterior + parte);
  }
  if (P.Regra != QLatin1String("N"))
    novo = ArredondaRegraPreco(P.Regra, P.Limite, novo);

  // Taken once, so the price's date column and the history row carry the same moment.
  const QDateTime agora = QDateTime::currentDateTime();
  const QString usuario = QXSApplication()->GetCodUsuario();
  const int coligada = Produtos->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  const int idPrd = Produtos->FieldByName(QStringLiteral("IDPRD"))->AsInteger();
  // the price and its history row go together
  TDatabase* db = QXSApplication()->Database();
  db->StartTransaction();
  try {
    // The date column is named after the price column, as in DATABASEPRECO1 for PRECO1.
    // DATAULTALTERACAO takes the application's base date at midnight and not the clock time.
    ExecSQLCommandDB(db,
                     QStringLiteral("UPDATE TPRD SET ") + P.Coluna + QStringLiteral(" = :NOVOPRECO, ") +
                         QStringLiteral("DATABASE") + P.Coluna + QStringLiteral(" = :DATANOVOPRECO, ") +
                         QStringLiteral("CODUSUARIO = :CODUSUARIO, ") +
                         QStringLiteral("DATAULTALTERACAO = :DATAULTALTERACAO ") +
                         QStringLiteral("WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD"),
                     {novo, agora, usuario, QDateTime(QXSApplication()->GetDataBase(), QTime(0, 0)), coligada, idPrd});
    const int id = QXSAutoInc()->NextValueColigada(CurrentCodColigada(), QStringLiteral("IDREAJUSTEPRECO"),
                                                   QXSApplication()->GetCodSistema());
    ExecSQLCommandDB(db,
                     QStringLiteral("INSERT INTO TPRDHST (CODCOLIGADA, IDPRD, IDREAJUSTEPRECO, DATAREAJUSTE, "
                                    "VALORANTERIOR, NOVOVALOR, CODUSUARIO, PRECOREAJUSTE, MOTIVOREAJUSTE) VALUES "
                                    "(:CODCOLIGADA, :IDPRD, :IDREAJUSTEPRECO, :DATAREAJUSTE, :VALORANTERIOR, "
                                    ":NOVOVALOR, :CODUSUARIO, :PRECOREAJUSTE, :MOTIVOREAJUSTE)"),
                     {CurrentCodColigada(), idPrd, id, agora, anterior, novo, usuario, P.Coluna, P.Motivo.left(100)});
    db->Commit();
  } catch (...) {
    // The failure may come when the transaction has already ended, so it is rolled back only if
    // still open; the original exception then goes on to the caller.
    if (db->InTransaction())
      db->Rollback();
    throw;
  }
}

// Does nothing without an open dataset that has rows, or when the user declines the confirmation
// or the dialog.
void ReajustaProdutoSelecionado(TDataSet* Produtos)
{
  if (!Produtos || !Produtos->Active() || Produtos->IsEmpty())
    return;
  if (MessageDlg(QStringLiteral("Esta opção reajusta o preço somente deste produto. Para reajustar os preços de todos "
                                "os produtos selecionados pelo filtro atual clique no botão na barra de "
                                "ferramentas.\rConfirma o reajuste de preços?"),
                 mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  TParametrosReajuste p;
  {
    std::unique_ptr<TfdReajust> dialogo(new TfdReajust());
    if (dialogo->Executa(QStringLiteral("reajusteprd"), p) != mrOk)
      return;
  }
  // The key and name are read before the dataset is closed: the key finds the row again
  // afterwards, and the name serves the error message.
  const QVariant idPrd = Produtos->FieldByName(QStringLiteral("IDPRD"))->Value();
  const QString nome = Produtos->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString();
  Produtos->DisableControls();
  try {
    ReiniciaFormulaMovimento();
    ReajustaPrecoProduto(Produtos, p);
  } catch (const Exception&) {
    // A failed adjustment is reported and not passed on, so the reload below still runs and the
    // user stays on the same product.
    ErrorDlg(QStringLiteral("Não foi possível reajustar o preço do produto \"") + nome + QStringLiteral("\"."));
  }
  try {
    Produtos->Close();
    Produtos->Open();
    Produtos->Locate(QStringLiteral("IDPRD"), idPrd);
  } catch (...) {
    // Controls are enabled again even if the reload fails; otherwise the bound controls would stay
    // frozen.
    Produtos->EnableControls();
    throw;
  }
  Produtos->EnableControls();
}
