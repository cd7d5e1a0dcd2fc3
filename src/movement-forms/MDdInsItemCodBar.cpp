#include "MDdInsItemCodBar.h"
#include "EDTVALUE.h"
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "QXSBotao.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

constexpr int kTipoCodBarras = 1;

bool CodBarEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

void CodBarSoma(TDataSet* D, const char* Campo, double Quantidade)
{
  TField* f = D->FindField(QLatin1String(Campo));
  if (!f)
    return;
  f->SetAsFloat((f->IsNull() ? 0.0 : f->AsFloat()) + Quantidade);
}

}  // namespace

TfdInsItemCodBar::TfdInsItemCodBar(QWidget* Owner) : TForm(Owner)
{
  SetName(QStringLiteral("fdInsItemCodBar"));
  SetCaption(QStringLiteral("Novo Item"));
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  eCodigo = new QLineEdit(this);
  eCodigo->setObjectName(QStringLiteral("eCodigo"));
  eQtde = new TeditValue(this);
  eQtde->setObjectName(QStringLiteral("eQtde"));
  eQtde->SetValueType(vtFloat);
  eQtde->SetAllowNegative(false);
  eQtde->SetAllowNull(false);
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  eQtde->SetDecimalPlaces(par ? par->NumDecSaldo() : 2);
  eQtde->SetValue(1);
  f->addRow(QStringLiteral("&Código EAN:"), eCodigo);
  f->addRow(QStringLiteral("Quantidade:"), eQtde);
  v->addLayout(f);
  auto* b = new QHBoxLayout;
  b->addStretch();
  btnAplicar = AddButton(this, b, "btnAplicar", QStringLiteral("&Aplicar"));
  btnFechar = AddButton(this, b, "btnFechar", QStringLiteral("&Fechar"));
  btnAplicar->setDefault(true);
  v->addLayout(b);
  BindModalResult(btnFechar, mrCancel);
  connect(btnAplicar, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAplicarClick(); }); });
  eQtde->installEventFilter(this);
}

bool TfdInsItemCodBar::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == eQtde && Event->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(Event)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      // the typed quantity is taken before the step
      eQtde->clearFocus();
      RunGuarded([this] { btnAplicarClick(); });
      return true;
    }
  }
  return TForm::eventFilter(Watched, Event);
}

void TfdInsItemCodBar::btnAplicarClick()
{
  if (eQtde->hasFocus())
    btnAplicar->setFocus();
  Aplica(eCodigo->text(), eQtde->Value());
  eCodigo->clear();
  eQtde->SetValue(1);
  eCodigo->setFocus();
}

void TfdInsItemCodBar::Aplica(const QString& Codigo, double Quantidade)
{
  TdmMovimento* m = dmMovimentoI;
  if (!m)
    throw Exception(QStringLiteral("O movimento não está aberto para edição."));
  const int coligada = m->GetCodColigada();
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const QString separador = par ? par->SeparadorGrdCodigo() : QString();
  QString produto = Codigo;
  QString grade;
  if (!separador.isEmpty() && Codigo.contains(separador)) {
    const int p = Codigo.indexOf(separador);
    produto = Codigo.left(p);
    grade = Codigo.mid(p + separador.size());
  }
  const int idPrd =
      ExecSQLValor(QStringLiteral("select IDPRD from TPRDCODIGO (NOLOCK) where CODCOLIGADA = :CODCOLIGADA AND  TIPO = "
                                  ":TIPO AND CODIGO = :CODIGO AND INATIVO=0"),
                   {coligada, kTipoCodBarras, Codigo}, -1)
          .toInt();
  if (idPrd < 0) {
    MessageDlg(QStringLiteral("Produto não cadastrado."), mtInformation, mbOK);
    return;
  }
  QVariant codGrd;
  QVariant seqGrd;
  if (!grade.isEmpty()) {
    codGrd =
        ExecSQLValor(QStringLiteral("SELECT CODGRD FROM TPRD (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = "
                                    ":IDPRD"),
                     {coligada, idPrd}, QVariant());
    if (!codGrd.isNull() && !codGrd.toString().trimmed().isEmpty())
      seqGrd =
          ExecSQLValor(QStringLiteral("SELECT NSEQITMGRD FROM TITMGRD (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                      "CODGRD = :CODGRD AND CODITMGRD = :CODITMGRD"),
                       {coligada, codGrd, grade}, QVariant());
    if (seqGrd.isNull())
      throw Exception(QStringLiteral("O item da grade não confere."));
  }
  const QString unidade =
      ExecSQLValor(QStringLiteral("SELECT CODUND FROM TPRDCODIGO (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND TIPO = "
                                  ":TIPO AND CODIGO =:CODIGO AND INATIVO=0 AND IDPRD=:IDPRD"),
                   {coligada, kTipoCodBarras, produto, idPrd}, QString())
          .toString()
          .trimmed();
  TDataSet* itens = m->TItmMov();
  const TTMVItem* edicao = m->GetTmv() ? m->GetTmv()->ProcuraCampo(QStringLiteral("EDICAOPRECO")) : nullptr;
  const bool precoEditavel = !(edicao && !edicao->Nulo() && edicao->GetAsString().trimmed() == QLatin1String("N"));
  const auto preco = [&]() -> QVariant {
    const int n = ExecSQLValor(QStringLiteral("SELECT PRECOVENDA FROM TPRDCODIGO (NOLOCK) WHERE CODCOLIGADA = "
                                              ":CODCOLIGADA AND TIPO = :TIPO AND CODIGO =:CODIGO AND INATIVO=0 AND "
                                              "IDPRD=:IDPRD"),
                               {coligada, kTipoCodBarras, produto, idPrd}, 0)
                      .toInt();
    if (n < 1 || n > 5)
      return itens->FieldByName(QStringLiteral("PRECOUNITARIO"))->Value();
    return ExecSQLValor(
        QStringLiteral("SELECT PRECO%1 FROM TPRD (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD=:IDPRD").arg(n),
        {coligada, idPrd}, 0);
  };

  // the item of the product and unit; a code without a unit matches the product's item
  const bool achou =
      unidade.isEmpty()
          ? itens->Locate(QStringLiteral("CODCOLIGADA;IDPRD"), QVariantList{coligada, idPrd})
          : itens->Locate(QStringLiteral("CODCOLIGADA;IDPRD;CODUND"), QVariantList{coligada, idPrd, unidade});
  try {
    if (achou) {
      itens->Edit();
      for (const char* c : {"QUANTIDADE", "QUANTIDADEARECEBER", "QUANTIDADEORIGINAL"})
        CodBarSoma(itens, c, Quantidade);
    } else {
      itens->Append();
      // the code first: a type that takes the unit from the code finds it with the product
      itens->FieldByName(QStringLiteral("TIPOCODIGOPRD"))->SetAsInteger(1);
      itens->FieldByName(QStringLiteral("VALORCODIGOPRD"))->SetAsString(produto);
      if (itens->FieldByName(QStringLiteral("IDPRD"))->AsInteger() != idPrd)
        itens->FieldByName(QStringLiteral("IDPRD"))->SetAsInteger(idPrd);
      // the code's unit where the type lets it change, so that the next scan finds this item
      if (TField* und = itens->FieldByName(QStringLiteral("CODUND"));
          !unidade.isEmpty() && !und->ReadOnly && und->AsString().trimmed() != unidade)
        und->SetAsString(unidade);
      itens->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsFloat(Quantidade);
      // the three quantities start alike, so that the next scans keep them equal
      for (const char* c : {"QUANTIDADEARECEBER", "QUANTIDADEORIGINAL"})
        if (TField* f = itens->FindField(QLatin1String(c)); f && !f->ReadOnly && (f->IsNull() || f->AsFloat() == 0))
          f->SetAsFloat(Quantidade);
    }
    itens->FieldByName(QStringLiteral("TIPOCODIGOPRD"))->SetAsInteger(1);
    itens->FieldByName(QStringLiteral("VALORCODIGOPRD"))->SetAsString(produto);
    if (precoEditavel)
      itens->FieldByName(QStringLiteral("PRECOUNITARIO"))->SetValue(preco());
    if (!seqGrd.isNull()) {
      TDataSet* grades = m->DataSet(mcTItmMovGrd);
      if (!grades->Active())
        grades->Open();
      // the grid rows of the item under edit
      const QVariant seqItem = itens->FieldByName(QStringLiteral("NSEQITMMOV"))->Value();
      if (grades->Locate(QStringLiteral("NSEQITMMOV;NSEQITMGRD"), QVariantList{seqItem, seqGrd})) {
        grades->Edit();
      } else {
        grades->Append();
        grades->FieldByName(QStringLiteral("NSEQITMGRD"))->SetValue(seqGrd);
      }
      CodBarSoma(grades, "QUANTIDADE", Quantidade);
      CodBarSoma(grades, "QUANTIDADEARECEBER", Quantidade);
      grades->Post();
    }
    if (CodBarEditando(itens))
      itens->Post();
  } catch (...) {
    if (CodBarEditando(itens))
      itens->Cancel();
    throw;
  }
}

void LigaInsereItemCodBar(TfdMDMovimento* Form, QBoxLayout* Botoes)
{
  auto* b = new TQXSPushButton(QStringLiteral("Código EAN"), Botoes->parentWidget());
  b->setObjectName(QStringLiteral("btnInsItemCodBar"));
  b->setToolTip(QStringLiteral("Insere Item pelo Código EAN"));
  Botoes->insertWidget(3, b);
  QObject::connect(b, &QPushButton::clicked, Form, [Form] {
    RunGuarded([Form] {
      if (!dmMovimentoI)
        return;
      TfdInsItemCodBar d(Form);
      d.ShowModal();
      Form->grdItens->viewport()->update();
    });
  });
}
