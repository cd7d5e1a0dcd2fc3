/*
 * Asks the user for the values of a cube's execution parameters in a modal two-column grid.
 * AskCubeParams turns the incoming text into rows with LoadParams, shows the form, and gets the
 * text back from ParamsText once btnOKClick has accepted the values. The name column is read-only,
 * so the names that go in come out unchanged and only the values can differ. The suffix of a
 * parameter's name decides how its value is shown and checked.
 */
#include "PVdCubeParams.h"
#include "PVdCubeData.h"
#include "PVuCubeUtils.h"
#include "core/Exception.h"
#include "ui/Dialogs.h"
#include <QtCore/QDate>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

TfdCubeParams::TfdCubeParams(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdCubeParams"));
  SetCaption(QStringLiteral("Parâmetros"));
  Position = poScreenCenter;
  SetBorderStyle(bsDialog);
  auto* l = new QVBoxLayout(this);
  lblInfo =
      new QLabel(QStringLiteral("O cubo a ser aberto/atualizado possui parâmetros de execução. Por favor informe o "
                                "valor destes parâmetros utilizando-se da grade abaixo."),
                 this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setWordWrap(true);
  l->addWidget(lblInfo);
  Params = new QTableWidget(0, 2, this);
  Params->setObjectName(QStringLiteral("Params"));
  Params->setHorizontalHeaderLabels({QStringLiteral("Parâmetro"), QStringLiteral("Valor")});
  Params->horizontalHeader()->setStretchLastSection(true);
  Params->verticalHeader()->hide();
  l->addWidget(Params);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  b->addWidget(btnOK);
  b->addWidget(btnCancel);
  l->addLayout(b);
  // OK runs btnOKClick instead of a bound modal result, because the form may close with mrOk only
  // after the values pass the checks.
  connect(btnOK, &QPushButton::clicked, this, Guarded([this] { btnOKClick(); }));
  BindModalResult(btnCancel, mrCancel);
  SetClientSize(420, 260);
}

TfdCubeParams::~TfdCubeParams() = default;

void TfdCubeParams::LoadParams(const QString& Text)
{
  // Two passes: the first makes one row per distinct name, in order of first appearance, and the
  // second fills in the values. A repeated name therefore keeps the last value: "A=1" and then
  // "A=2" give one row A with 2.
  const auto linhas = CubeParamLines(Text);
  QStringList nomes;
  for (const auto& [n, v] : linhas) {
    Q_UNUSED(v);
    if (!nomes.contains(n))
      nomes << n;
  }
  Params->setRowCount(int(nomes.size()));
  for (int i = 0; i < nomes.size(); ++i) {
    auto* nome = new QTableWidgetItem(nomes[i]);
    nome->setFlags(nome->flags() & ~Qt::ItemIsEditable);
    Params->setItem(i, 0, nome);
    Params->setItem(i, 1, new QTableWidgetItem(QString()));
  }
  for (const auto& [n, v] : linhas) {
    const int r = int(nomes.indexOf(n));
    QString valor = v;
    // A decimal is shown with a comma, so "1.5" becomes "1,5". ParamsText returns the cell as it
    // stands, comma included.
    if (ParamKindBySuffix(n) == 1) {
      const qsizetype p = valor.indexOf(u'.');
      if (p >= 0)
        valor[p] = u',';
    }
    Params->item(r, 1)->setText(valor);
  }
  if (Params->rowCount() > 0)
    Params->setCurrentCell(0, 1);
}

QString TfdCubeParams::ParamsText() const
{
  QStringList r;
  // The two-argument arg() replaces both places at once, so a "%1" or "%2" typed by the user stays
  // literal text.
  for (int i = 0; i < Params->rowCount(); ++i)
    r << QStringLiteral("%1=%2").arg(Params->item(i, 0)->text(), Params->item(i, 1)->text());
  return r.join(QLatin1String("\r\n"));
}

void TfdCubeParams::btnOKClick()
{
  static const QRegularExpression inteiro(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
  for (int i = 0; i < Params->rowCount(); ++i) {
    const QString nome = Params->item(i, 0)->text();
    const QString valor = Params->item(i, 1)->text();
    // The first bad row stops the loop: its cell is selected and the exception skips
    // SetModalResult below, so the dialog does not close with mrOk.
    if (valor.trimmed().isEmpty()) {
      Params->setCurrentCell(i, 1);
      throw Exception(QStringLiteral("Preencha o valor de todos os parâmetros!"));
    }
    bool ok = true;
    QString erro;
    switch (ParamKindBySuffix(nome)) {
    case 0:
      ok = inteiro.match(valor).hasMatch();
      erro = QStringLiteral("'%1' não é um valor inteiro válido.");
      break;
    case 1:
      // The check works on a temporary copy and leaves the cell as typed. Points are dropped as
      // thousands separators and the comma becomes the decimal point: "1.234,5" is tested as
      // "1234.5".
      QString(valor).remove(u'.').replace(u',', u'.').trimmed().toDouble(&ok);
      erro = QStringLiteral("'%1' não é um valor numérico válido.");
      break;
    case 2:
      ok = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy")).isValid();
      erro = QStringLiteral("'%1' não é uma data válida.");
      break;
    default: break;
    }
    if (!ok) {
      Params->setCurrentCell(i, 1);
      throw EConvertError(erro.arg(valor));
    }
  }
  SetModalResult(mrOk);
}

QString AskCubeParams(const QString& Text)
{
  TfdCubeParams f;
  f.LoadParams(Text);
  if (f.ShowModal() != mrOk)
    Abort();
  return f.ParamsText();
}
