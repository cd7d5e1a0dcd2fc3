/*
 * Shows a modal dialog that offers the remittances of one bank and, when the box is ticked, takes
 * a number typed by the user. Executa creates the form, ties it to the caller's request, loads the
 * list and shows it; btnOKClick checks the input and fills that same request. The form holds a
 * pointer to the request, not a copy, so the request must outlive the modal call. A failed check
 * throws before the first field is written, which leaves the request as it was.
 */
#include "PEdInformaRemCob.h"
#include "PEuCalcCobranca.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QCheckBox>
#include <algorithm>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <memory>

TfdInformaRemCob::TfdInformaRemCob(QWidget* Owner) : TfQXSParam(Owner)
{
  SetName(QStringLiteral("fdInformaRemCob"));
  SetCaption(QStringLiteral("Remessa de Cobrança e Nosso Número"));
  Position = poScreenCenter;
  tsIdentificacao = new QWidget(PageCtrl);
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  auto* lay = new QVBoxLayout(tsIdentificacao);
  gbAgencia = new QGroupBox(QStringLiteral("Agência"), tsIdentificacao);
  gbAgencia->setObjectName(QStringLiteral("gbAgencia"));
  auto* grupo = new QVBoxLayout(gbAgencia);
  lkpRemessa = new QComboBox(gbAgencia);
  lkpRemessa->setObjectName(QStringLiteral("lkpRemessa"));
  grupo->addWidget(lkpRemessa);
  lay->addWidget(gbAgencia);
  chkInformarNossoNumero = new QCheckBox(QStringLiteral("&Informar Nosso Número"), tsIdentificacao);
  chkInformarNossoNumero->setObjectName(QStringLiteral("chkInformarNossoNumero"));
  lay->addWidget(chkInformarNossoNumero);
  // the whole number is read on OK: a 64-bit number, without sign or decimals
  edtNossoNumero = new QLineEdit(tsIdentificacao);
  edtNossoNumero->setObjectName(QStringLiteral("edtNossoNumero"));
  edtNossoNumero->setMaxLength(20);
  edtNossoNumero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edtNossoNumero->setEnabled(false);
  lay->addWidget(edtNossoNumero);
  chkNaoExibir = new QCheckBox(QStringLiteral("Não exibir esta janela novamente"), tsIdentificacao);
  chkNaoExibir->setObjectName(QStringLiteral("chkNaoExibir"));
  lay->addWidget(chkNaoExibir);
  lay->addStretch();
  connect(chkInformarNossoNumero, &QCheckBox::toggled, this, Guarded([this] { chkInformarNossoNumeroClick(); }));
  resize(360, 240);
}

void TfdInformaRemCob::CarregaRemessas(const QString& CodBanco)
{
  lkpRemessa->clear();
  ForEachSQLRecord(QStringLiteral("SELECT IDREMCOB, AGENCIA + '-' + CEDENTE AS AGENCIACONTA FROM FREMCOB WHERE "
                                  "CODCOLIGADA = :CODCOLIGADA AND CODBANCO = :CODBANCO ORDER BY AGENCIACONTA"),
                   {CodColigadaAtual(), CodBanco}, [this](TDataSet* D) {
                     lkpRemessa->addItem(D->FieldByName(QStringLiteral("AGENCIACONTA"))->AsString(),
                                         D->FieldByName(QStringLiteral("IDREMCOB"))->AsInteger());
                   });
  // Qt selects the first item added to an empty combo box. Clearing the selection makes the user
  // choose, even from a list of one, and lets btnOKClick recognise that nothing was chosen.
  lkpRemessa->setCurrentIndex(-1);
}

void TfdInformaRemCob::chkInformarNossoNumeroClick()
{
  edtNossoNumero->setEnabled(chkInformarNossoNumero->isChecked());
}

void TfdInformaRemCob::btnOKClick()
{
  // The index is also -1 when the bank has no remittance, so OK cannot succeed with an empty list.
  if (lkpRemessa->currentIndex() < 0)
    throw Exception(QStringLiteral("Informe a Agencia da Remessa de Cobrança."));
  const QString numero = edtNossoNumero->text().trimmed();
  qint64 nossoNumero = 0;
  if (chkInformarNossoNumero->isChecked()) {
    if (numero.isEmpty())
      throw Exception(QStringLiteral("Informe o Nosso Número."));
    bool ok = false;
    nossoNumero = numero.toLongLong(&ok);
    // toLongLong accepts a sign, so "+15" converts and only the digit test refuses it. The reverse
    // case is 99999999999999999999: all digits and within the 20 characters, but beyond 64 bits,
    // so ok is false.
    const bool digitos = std::all_of(numero.begin(), numero.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!ok || !digitos)
      throw Exception(QStringLiteral("Nosso número inválido."));
  }
  if (FRequisicao) {
    FRequisicao->IdRemCob = lkpRemessa->currentData().toInt();
    FRequisicao->NaoExibir = chkNaoExibir->isChecked();
    // With the box unticked NossoNumero keeps the value the caller gave it.
    if (chkInformarNossoNumero->isChecked())
      FRequisicao->NossoNumero = nossoNumero;
  }
  TfQXSParam::btnOKClick();
}

int TfdInformaRemCob::Executa(TParRemCob& Requisicao)
{
  std::unique_ptr<TfdInformaRemCob> f(CreateForm<TfdInformaRemCob>(nullptr));
  f->FRequisicao = &Requisicao;
  f->CarregaRemessas(Requisicao.CodBanco);
  return f->ShowModal();
}
