#include "PEdLanCheq.h"
#include "QXSBDE.h"

#include "core/Currency.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

TfdLanCheq::TfdLanCheq(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdLanCheq"));
  SetCaption(QStringLiteral("Lançamentos do Cheque"));
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  grdLan = new QTableWidget(0, 7, this);
  grdLan->setObjectName(QStringLiteral("grdLan"));
  grdLan->setHorizontalHeaderLabels({QStringLiteral("Ref."), QStringLiteral("Cli/For"), QStringLiteral("Vencimento"),
                                     QStringLiteral("Tipo"), QStringLiteral("Documento"), QStringLiteral("Valor"),
                                     QStringLiteral("Histórico")});
  grdLan->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdLan->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdLan->horizontalHeader()->setStretchLastSection(true);
  grdLan->verticalHeader()->hide();
  lay->addWidget(grdLan);
  auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
  fechar->setObjectName(QStringLiteral("btnFechar"));
  BindModalResult(fechar, mrOk);
  lay->addWidget(fechar, 0, Qt::AlignRight);
  resize(640, 300);
}

void TfdLanCheq::Mostra(int Coligada, int IdXCx)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLXCX = :CODCOLXCX AND IDXCX = :IDXCX ORDER BY "
                                       "IDLAN"),
                        {Coligada, IdXCx});
  grdLan->setRowCount(0);
  for (q->First(); !q->Eof(); q->Next()) {
    const int linha = grdLan->rowCount();
    grdLan->insertRow(linha);
    auto texto = [&](const char* Campo) {
      TField* f = q->FieldByName(QString::fromLatin1(Campo));
      return f->IsNull() ? QString() : f->AsString();
    };
    // a settled entry shows what was settled, any other its original value
    const bool baixado = q->FieldByName(QStringLiteral("STATUSLAN"))->AsInteger() == 1;
    const Currency valor =
        q->FieldByName(baixado ? QStringLiteral("VALORBAIXADO") : QStringLiteral("VALORORIGINAL"))->AsCurrency();
    TField* venc = q->FieldByName(QStringLiteral("DATAVENCIMENTO"));
    const QStringList celulas{texto("IDLAN"),
                              texto("CODCFO"),
                              venc->IsNull() ? QString()
                                             : venc->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")),
                              texto("CODTDO"),
                              texto("NUMERODOCUMENTO"),
                              DbConvert::FormatFloat(QStringLiteral("#,##0.00"), valor.ToDouble()),
                              texto("HISTORICO")};
    for (int c = 0; c < celulas.size(); ++c)
      grdLan->setItem(linha, c, new QTableWidgetItem(celulas.at(c)));
  }
  ShowModal();
}
