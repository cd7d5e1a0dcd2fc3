/*
 * Shows a four-line deduction summary and computes its figures. Prepara is the entry point: it
 * gets the previous balance and the month's deductions from functions that the derived class
 * overrides, sums the acquired amount itself in LeAdquirido, then has Mostra rewrite the labels.
 * The derived class also supplies the flag column and the class codes that LeAdquirido puts into
 * its SQL. Until Prepara runs, the labels show the amounts of default-constructed fields.
 */
#include "MDdResumoMaterial.h"
#include "MDServicosFiscais.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSRound.h"
#include "db/TField.h"
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>

namespace {

// The format "0.00" with the decimal comma.
QString ResTexto(Currency Valor)
{
  // QString::number writes a point whatever the locale, so the swap to a comma is reliable; 1234.5
  // becomes "1234,50", with no thousands separator.
  return QString::number(ArredondaPara(Valor, 2).ToDouble(), 'f', 2).replace(u'.', u',');
}

}  // namespace

// Nothing is read from the database here: the derived part of the object does not exist yet, so
// the pure virtual readers cannot be called. That work waits for Prepara.
TfdResumoDeducao::TfdResumoDeducao(QWidget* Owner, const QString& Caption, const TRotulos& Rotulos, int Ajuda)
    : TfQXSChild(Owner)
{
  SetCaption(Caption);
  HelpContext = Ajuda;
  auto* g = new QGridLayout(this);
  // Puts the caption in column 0 and an empty right-aligned value in column 1 of row L, and
  // returns the value label for Mostra to fill.
  const auto linha = [&](int L, const QString& Texto, const char* Nome) {
    auto* r = new QLabel(Texto, this);
    auto* v = new QLabel(this);
    v->setObjectName(QString::fromLatin1(Nome));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setMinimumWidth(120);
    g->addWidget(r, L, 0);
    g->addWidget(v, L, 1);
    return v;
  };
  lblSaldoAnterior = linha(0, QString::fromUtf8(Rotulos.SaldoAnterior), "lblSaldoAnterior");
  lblAdquirido = linha(1, QString::fromUtf8(Rotulos.Adquirido), "lblAdquirido");
  lblDeduzido = linha(2, QString::fromUtf8(Rotulos.Deduzido), "lblDeduzido");
  lblSaldo = linha(3, QStringLiteral("SALDO:"), "lblSaldo");
  QFont negrito = lblSaldo->font();
  negrito.setBold(true);
  lblSaldo->setFont(negrito);
  // The empty fifth row takes any spare height, which keeps the four lines together at the top.
  g->setRowStretch(4, 1);
  Mostra();
  resize(420, 180);
}

void TfdResumoDeducao::Prepara(int IdPrj, int CodFilial, int IdMov, const QDate& Data)
{
  // the tax periods belong to the tax-assessment module; without its tables there is no balance
  const bool periodos = ExisteTabela(DefaultConnection(), QStringLiteral("DPERIODO")) &&
                        ExisteTabela(DefaultConnection(), QStringLiteral("DPERPRJ"));
  // If either table is missing, LeSaldoAnterior is not called at all; the other two amounts are
  // still read.
  FSaldoAnterior = periodos ? LeSaldoAnterior(IdPrj, CodFilial, Data) : Currency();
  FDeduzido = LeDeduzido(IdPrj, CodFilial, IdMov, Data);
  FAdquirido = LeAdquirido(IdPrj, CodFilial, Data);
  Mostra();
}

// Sums the items of the project's movements in the branch whose DATASAIDA falls in the calendar
// month of Data. For 15 March the range runs from 1 March 00:00 up to, but not including, 1 April
// 00:00, so any hour of 31 March counts.
Currency TfdResumoDeducao::LeAdquirido(int IdPrj, int CodFilial, const QDate& Data) const
{
  const int coligada = QXSApplication()->GetCodColigada();
  const QDate inicio(Data.year(), Data.month(), 1);
  const bool filialDeduz = ExecSQLValor(QStringLiteral("SELECT DEDUZMATERIAIS FROM DPARAMETROSEMPRESA WHERE "
                                                       "CODCOLIGADA = :1 AND CODFILIAL = :2"),
                                        {coligada, CodFilial}, 0)
                               .toInt() == 1;
  // the classes are fixed codes of this unit, not typed text
  QString natureza = QStringLiteral("N.%1 = 1").arg(QLatin1String(CampoNatureza()));
  // The parentheses matter because this text is appended after a chain of ANDs; without them the
  // OR would let in items of other companies, projects and months. For materials it becomes
  // (N.DEDUZMATERIAIS = 1 OR N.CLASSIFOPCCIVIL IN ('01', '02')).
  if (filialDeduz)
    natureza = QStringLiteral("(%1 OR N.CLASSIFOPCCIVIL IN ('%2'))")
                   .arg(natureza, Classificacoes().join(QStringLiteral("', '")));
  const auto q = OpenSQLQuery(
      QStringLiteral("SELECT I.QUANTIDADE, I.PRECOUNITARIO, I.VALORDESC, I.VALORDESP FROM TITMMOV I, TMOV M, DNATUREZA "
                     "N WHERE M.CODCOLIGADA = I.CODCOLIGADA AND M.IDMOV = I.IDMOV AND N.CODCOLIGADA = I.CODCOLIGADA "
                     "AND N.IDNAT = I.IDNAT AND M.CODCOLIGADA = :1 AND M.CODFILIAL = :2 AND M.IDPRJ = :3 AND "
                     "M.DATASAIDA >= :4 AND M.DATASAIDA < :5 AND ") +
          natureza,
      {coligada, CodFilial, IdPrj, QDateTime(inicio, QTime(0, 0)), QDateTime(inicio.addMonths(1), QTime(0, 0))});
  Currency soma;
  for (q->First(); !q->Eof(); q->Next()) {
    // Quantity times unit price, less discount, plus expenses: 3 x 10.00 - 2.00 + 1.50 = 29.50.
    const Currency item = Currency(q->FieldByName(QStringLiteral("QUANTIDADE"))->AsFloat()) *
                              q->FieldByName(QStringLiteral("PRECOUNITARIO"))->AsCurrency() -
                          q->FieldByName(QStringLiteral("VALORDESC"))->AsCurrency() +
                          q->FieldByName(QStringLiteral("VALORDESP"))->AsCurrency();
    // Rounding comes before adding, so the total equals the sum of the rounded items: two items of
    // 10.004 give 20.00, where rounding the sum would give 20.01.
    soma += ArredondaPara(item, 2);
  }
  return soma;
}

void TfdResumoDeducao::Mostra()
{
  lblSaldoAnterior->setText(ResTexto(FSaldoAnterior));
  lblAdquirido->setText(ResTexto(FAdquirido));
  lblDeduzido->setText(ResTexto(FDeduzido));
  const Currency saldo = Saldo();
  lblSaldo->setText(ResTexto(saldo));
  lblSaldo->setStyleSheet(saldo < Currency() ? QStringLiteral("color: red") : QStringLiteral("color: blue"));
}

TfdResumoMaterial::TfdResumoMaterial(QWidget* Owner)
    : TfdResumoDeducao(Owner, QStringLiteral("Resumo Materiais"),
                       {"Saldo Anterior Material Adquirido:", "Material Adquirido no Período:",
                        "Material Deduzido no Período :"},
                       5084)
{
  SetName(QStringLiteral("fdResumoMaterial"));
}

Currency TfdResumoMaterial::LeSaldoAnterior(int IdPrj, int CodFilial, const QDate& Data) const
{
  return SaldoMateriaisAnterior(IdPrj, CodFilial, Data);
}

Currency TfdResumoMaterial::LeDeduzido(int IdPrj, int CodFilial, int IdMov, const QDate& Data) const
{
  return DeducaoMateriaisMes(IdPrj, CodFilial, IdMov, Data);
}

// LeAdquirido joins these codes with quotes straight into the SQL, so they must remain fixed codes
// without apostrophes.
QStringList TfdResumoMaterial::Classificacoes() const { return {QStringLiteral("01"), QStringLiteral("02")}; }
