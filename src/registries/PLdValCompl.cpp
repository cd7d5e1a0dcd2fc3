#include "PLdValCompl.h"
#include "PLmTabDinam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookup.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

bool ValComplIdentificador(const QString& Nome)
{
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
  return re.match(Nome).hasMatch();
}

// The declared size of a text column of the table (0 when unknown).
int ValComplTamanhoColuna(const QString& Tabela, const QString& Coluna)
{
  if (!ValComplIdentificador(Tabela) || !ValComplIdentificador(Coluna))
    throw Exception(QStringLiteral("Nome de tabela ou coluna inválido: %1.%2").arg(Tabela, Coluna));
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(QStringLiteral("SELECT %1 FROM %2 WHERE 0 = 1").arg(Coluna, Tabela), {});
  return q->Fields()->Count() > 0 ? q->Fields()->Fields(0)->Size : 0;
}

}  // namespace

TfdValCompl::TfdValCompl(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdValCompl"));
  SetCaption(QStringLiteral("Campos Complementares"));
  tsIdentificacao = new QWidget;
  tsIdentificacao->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(tsIdentificacao, QStringLiteral("Identificação"));
  lValor = new QLabel(QStringLiteral("Valor:"), tsIdentificacao);
  lValor->setObjectName(QStringLiteral("lValor"));
  lValor->move(8, 8);
  cValor = new TQXSDBEdit(tsIdentificacao);
  cValor->setObjectName(QStringLiteral("cValor"));
  cValor->setGeometry(8, 26, 313, cValor->sizeHint().height());
  cValorLkp = new TQXSDBLookupComboBox(tsIdentificacao);
  cValorLkp->setObjectName(QStringLiteral("cValorLkp"));
  cValorLkp->SetKeyField(QStringLiteral("CODCLIENTE"));
  cValorLkp->SetListField(QStringLiteral("CODCLIENTE;DESCRICAO"));
  cValorLkp->DropDownWidth = 450;
  cValorLkp->setGeometry(8, 26, 265, cValorLkp->sizeHint().height());
  btnTabDinam = new QToolButton(tsIdentificacao);
  btnTabDinam->setObjectName(QStringLiteral("btnTabDinam"));
  btnTabDinam->setText(QStringLiteral("..."));
  btnTabDinam->setToolTip(QStringLiteral("Itens da tabela dinâmica"));
  btnTabDinam->setGeometry(277, 26, 24, cValorLkp->sizeHint().height());
  cValorData = new TQXSDBEditDate(tsIdentificacao);
  cValorData->setObjectName(QStringLiteral("cValorData"));
  cValorData->setGeometry(8, 26, 121, cValorData->sizeHint().height());
  cValorMemo = new TQXSDBMemo(tsIdentificacao);
  cValorMemo->setObjectName(QStringLiteral("cValorMemo"));
  cValorMemo->setGeometry(8, 26, 313, 97);
  cValorMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (QWidget* w :
       {static_cast<QWidget*>(lValor), static_cast<QWidget*>(cValor), static_cast<QWidget*>(cValorLkp),
        static_cast<QWidget*>(btnTabDinam), static_cast<QWidget*>(cValorData), static_cast<QWidget*>(cValorMemo)})
    w->hide();
  for (QWidget* w :
       {static_cast<QWidget*>(cValor), static_cast<QWidget*>(cValorLkp), static_cast<QWidget*>(cValorData)})
    w->installEventFilter(this);
  for (QWidget* b :
       {static_cast<QWidget*>(btnNovo), static_cast<QWidget*>(btnSalvar), static_cast<QWidget*>(btnDesfazer),
        static_cast<QWidget*>(btnExcluir), static_cast<QWidget*>(btnAjuda), ToolbarLocate})
    if (b)
      b->hide();
  SetControlOnClick(btnOK, [this] {
    VerificaDataDigitada();
    btnOKClick();
  });
  connect(btnTabDinam, &QToolButton::clicked, this, Guarded([this] { btnTabDinamClick(); }));
  resize(340, 140);
}

TfdValCompl::~TfdValCompl()
{
  if (FTrocouValidacao && FValor)
    FValor->OnChange = FValidacaoAnterior;
}

void TfdValCompl::Prepara(int Coligada, const QString& Tabela, const QString& Coluna, const QString& Aplicacao,
                          TField* Valor, int TipoDado, TDataSet* DataSet)
{
  FAplicacao = Aplicacao;
  GDefCompl = OpenSQLQuery(QStringLiteral("SELECT DESCRICAO, CODCOLTABDINAM, APLICTABDINAM, CODTABDINAM, VALORDEFAULT "
                                          "FROM GDEFCOMPL WHERE CODCOLIGADA = :1 AND APLICACAO = :2 AND TABDADOS = :3 "
                                          "AND NOMECOLUNA = :4"),
                           {Coligada, Aplicacao, Tabela, Coluna});
  int altura = 140;
  int tamanho = 0;
  const QString descricao = GDefCompl->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
  SetCaption(descricao);
  lValor->setText(descricao + QStringLiteral(":"));
  lValor->adjustSize();
  FDataSet = DataSet;
  FValor = Valor;
  FTipoDado = TipoDado;
  bool alterar = true, consultar = true;
  if (TUserAutz* autz = UserAutz()) {
    alterar = autz->PodeAlterar(Tabela, Coluna);
    consultar = autz->PodeConsultar(Tabela, Coluna);
  }
  const QString tabDinam = GDefCompl->FieldByName(QStringLiteral("CODTABDINAM"))->AsString().trimmed();
  switch (TipoDado) {
  case ftString:
    if (tabDinam.isEmpty()) {
      tamanho = ValComplTamanhoColuna(Tabela, Coluna);
      if (tamanho <= 60) {
        FEditor = cValor;
      } else {
        FEditor = cValorMemo;
        altura = 215;
      }
    } else {
      GConsist = OpenSQLQuery(QStringLiteral("SELECT CODCLIENTE, DESCRICAO FROM GCONSIST WHERE CODCOLIGADA = :1 AND "
                                             "APLICACAO = :2 AND CODTABELA = :3 ORDER BY CODCLIENTE"),
                              {GDefCompl->FieldByName(QStringLiteral("CODCOLTABDINAM"))->AsInteger(),
                               GDefCompl->FieldByName(QStringLiteral("APLICTABDINAM"))->AsString(), tabDinam});
      cValorLkp->SetListDataSet(GConsist.get());
      btnTabDinam->show();
      FEditor = cValorLkp;
    }
    break;
  case ftDate:
  case ftDateTime: FEditor = cValorData; break;
  case ftMemo:
    FEditor = cValorMemo;
    altura = 215;
    break;
  default: cValor->resize(112, cValor->height()); FEditor = cValor;
  }
  resize(width(), altura);
  if (auto* d = dynamic_cast<IQXSDataAware*>(FEditor)) {
    d->SetDataSource(dsChild);
    d->SetDataField(Valor->FieldName);
  } else {
    cValorLkp->SetDataSource(dsChild);
    cValorLkp->SetDataField(Valor->FieldName);
  }
  if (tamanho > 0) {
    cValor->MaxLength = tamanho;
    cValor->setMaxLength(tamanho);
    cValorMemo->MaxLength = tamanho;
  }
  lValor->show();
  FEditor->setVisible(consultar);
  FEditor->setEnabled(alterar);
  FValidacaoAnterior = Valor->OnChange;
  FTrocouValidacao = true;
  Valor->OnChange = [this](TField* Sender) { VerificaValor(Sender); };
}

void TfdValCompl::VerificaValor(TField* Sender)
{
  const QString texto = Sender->AsString();
  bool ok = true;
  QString mensagem;
  switch (FTipoDado) {
  case ftSmallint:
  case ftInteger:
    if (!texto.isEmpty())
      texto.trimmed().toLongLong(&ok);
    mensagem = QStringLiteral("Campo inteiro com valor inválido !");
    break;
  case ftFloat:
  case ftCurrency:
  case ftBCD: {
    double d = 0;
    if (!texto.isEmpty())
      ok = DbConvert::TryStrToFloat(texto.trimmed(), d);
    mensagem = QStringLiteral("Campo real com valor inválido !");
    break;
  }
  case ftDate:
  case ftDateTime:
    if (!texto.trimmed().isEmpty()) {
      QDateTime dt;
      ok = DbConvert::TryStrToDateTime(texto.trimmed(), dt);
    }
    mensagem = QStringLiteral("Campo data com valor inválido !");
    break;
  default: return;
  }
  if (ok)
    return;
  MessageDlg(mensagem, mtError, {mbOK});
  Sender->Clear();
  Abort();
}

void TfdValCompl::VerificaDataDigitada()
{
  if (FEditor != cValorData)
    return;
  QString s = cValorData->text().trimmed();
  if (s.isEmpty() || s.remove(QLatin1Char('/')).trimmed().isEmpty())
    return;
  QString t = cValorData->text().trimmed();
  if (!t.contains(QLatin1Char('/')) && t.size() >= 5)
    t = t.left(2) + QLatin1Char('/') + t.mid(2, 2) + QLatin1Char('/') + t.mid(4);
  QDateTime dt;
  if (DbConvert::TryStrToDateTime(t, dt))
    return;
  MessageDlg(QStringLiteral("Campo data com valor inválido !"), mtError, {mbOK});
  cValorData->clear();
  if (FValor && FValor->DataSet() && FValor->DataSet()->State() != dsBrowse)
    FValor->Clear();
  Abort();
}

void TfdValCompl::FormShow()
{
  TfQXSEdit::FormShow();
  dsChild->SetDataSet(FDataSet);
  SetMainDataSource(dsChild);
  if (FEditor && FEditor->isVisible() && FEditor->isEnabled())
    FEditor->setFocus();
}

void TfdValCompl::FormDestroy()
{
  dsChild->SetDataSet(nullptr);
  TfQXSEdit::FormDestroy();
}

bool TfdValCompl::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      RunGuarded([&] { cValorKeyPress(Watched, k->key()); });
      return true;
    }
  }
  return TfQXSEdit::eventFilter(Watched, Event);
}

void TfdValCompl::cValorKeyPress(QObject* Sender, int Key)
{
  if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
    return;
  if (Sender == cValorLkp && cValorLkp->ListVisible())
    cValorLkp->CloseUp(true);
  btnOK->click();
}

void TfdValCompl::btnTabDinamClick()
{
  if (dmTabDinam)
    dmTabDinam->EditaItens(QStringLiteral("GCONSIST"),
                           GDefCompl->FieldByName(QStringLiteral("CODTABDINAM"))->AsString(), CodSistema);
}

void EditaValorComplementar(int Coligada, const QString& Tabela, const QString& Coluna, const QString& Aplicacao,
                            TField* Valor, int TipoDado, TDataSet* DataSet, bool AplicaAoConfirmar)
{
  std::unique_ptr<TfdValCompl> f(CreateForm<TfdValCompl>(nullptr));
  f->ControlUpdates = AplicaAoConfirmar;
  f->Prepara(Coligada, Tabela, Coluna, Aplicacao, Valor, TipoDado, DataSet);
  f->ShowModal();
}

void EditaValorComplementarAtual(const QString& Tabela, const QString& Coluna, TField* Valor, int TipoDado,
                                 TDataSet* DataSet, bool AplicaAoConfirmar)
{
  EditaValorComplementar(CurrentCodColigada(), Tabela, Coluna, CodSistema, Valor, TipoDado, DataSet, AplicaAoConfirmar);
}
