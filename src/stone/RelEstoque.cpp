/*
 * Lets the user pick one of the company's stored stock reports and runs it for a single lot
 * through the report generator. The combo is filled when the form is built and again when it takes
 * focus, keeping the choice by report ID. A preview checks the choice, asks LoteDoRelatorio for
 * the lot, turns it into a filter line and hands it with the report ID to GeradorImprimir. The lot
 * is read from global objects of other screens, so it is whatever is current there at the click.
 */
#include "RelEstoque.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGerador.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "mLotesCustom.h"
#include "ui/Dialogs.h"
#include "vEstoqueCustom.h"
#include <QtGui/QFocusEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Entering the combo reads the list again.
class TComboRelatorios : public QComboBox {
public:
  TComboRelatorios(QWidget* Parent, std::function<void()> AoEntrar) : QComboBox(Parent), FAoEntrar(std::move(AoEntrar))
  {}

protected:
  void focusInEvent(QFocusEvent* E) override
  {
    // Closing the drop-down gives focus back with PopupFocusReason; reading the list then would
    // clear and refill it just as a choice is made.
    if (E->reason() != Qt::PopupFocusReason)
      RunGuarded(FAoEntrar);
    QComboBox::focusInEvent(E);
  }

private:
  std::function<void()> FAoEntrar;
};

}  // namespace

TfRelEstoque::TfRelEstoque(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fRelEstoque"));
  SetCaption(QStringLiteral("Estoque - Relatórios"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Selecione o Relatório a Ser Impresso:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(Label1);
  cbRelatorio = new TComboRelatorios(this, [this] { AbreRelatorios(); });
  cbRelatorio->setObjectName(QStringLiteral("cbRelatorio"));
  cbRelatorio->setMinimumWidth(360);
  layout->addWidget(cbRelatorio);
  auto* botoes = new QHBoxLayout;
  layout->addLayout(botoes);
  btnImprimir = AddButton(this, botoes, "btnImprimir", QStringLiteral("Imprimir"));
  btnVisualizar = AddButton(this, botoes, "btnVisualizar", QStringLiteral("Visualizar"));
  BindModalResult(btnImprimir, mrOk);
  connect(btnVisualizar, &QPushButton::clicked, this, Guarded([this] { btnVisualizarClick(); }));
  AbreRelatorios();
}

void TfRelEstoque::AbreRelatorios()
{
  // The ID is saved before the clear, so a report that moved from row 2 to row 3 is still found;
  // one no longer listed gives -1, no choice.
  const QVariant atual = cbRelatorio->currentData();
  const QSignalBlocker bloqueio(cbRelatorio);
  cbRelatorio->clear();
  ForEachSQLRecord(QStringLiteral("SELECT RRELAT.ID, RRELAT.CODRELATORIO + ' - ' + RRELAT.DESCRELATORIO AS MONTADO "
                                  "FROM RRELAT WHERE CODCOLIGADA=:A AND CODAPLIC='T' AND IDTIPORELATORIO=20 "
                                  "ORDER BY RRELAT.CODRELATORIO"),
                   {CurrentCodColigada()}, [this](TDataSet* D) {
                     cbRelatorio->addItem(D->FieldByName(QStringLiteral("MONTADO"))->AsString(),
                                          D->FieldByName(QStringLiteral("ID"))->AsInteger());
                   });
  cbRelatorio->setCurrentIndex(atual.isValid() ? cbRelatorio->findData(atual) : -1);
}

QString TfRelEstoque::LoteDoRelatorio()
{
  // The lot data module wins while its query is open with rows, then the stock list; with neither,
  // the filter line is built from an empty lot.
  if (dmLotesCustom && dmLotesCustom->qLotes->Active() && !dmLotesCustom->qLotes->IsEmpty())
    return dmLotesCustom->qLotes->FieldByName(QStringLiteral("IDLOTE"))->AsString();
  if (fvEstoqueCustom && fvEstoqueCustom->q->Active() && !fvEstoqueCustom->q->IsEmpty())
    return fvEstoqueCustom->q->FieldByName(QStringLiteral("IDLOTE"))->AsString();
  return QString();
}

void TfRelEstoque::btnVisualizarClick()
{
  // Stops ahead of the try, so this warning is not followed by the configuration error below.
  if (cbRelatorio->currentIndex() < 0) {
    Application->MessageBox(QStringLiteral("Selecione um relatório !"), QStringLiteral("Aviso"),
                            MB_OK | MB_ICONWARNING);
    Abort();
  }
  const QStringList filtros{LinhaFiltroRelatorioEstoque(LoteDoRelatorio())};
  try {
    QString saida;
    GeradorImprimir(QString::number(CurrentCodColigada()), cbRelatorio->currentData().toString(), filtros, saida, 0, 0,
                    nullptr);
  } catch (const Exception&) {
    throw Exception(
        QStringLiteral("Erro ao gerar relatório !  \r\nVerifique se o mesmo está configurado "
                       "corretamente."));
  }
}
