/*
 * Runs the picking screen of one movement: codes are typed or scanned, and the data module adds
 * the quantity to what has been picked. Executa loads header and items through PreparaSeparacao
 * and shows the form modally. edtCodigoPrdExit reads a code, reached both by Enter and by leaving
 * the box, and FLido stops the same text from counting twice. MostraColunas then fits the grid to
 * the kind of code read. Saving, finishing and undoing are passed to the module and close the form
 * unless they throw.
 */
#include "MDdMovSeparacao.h"
#include "MddmMovSeparacao.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSHelp.h"
#include "QXSUserSetup.h"
#include "QXSViewTools.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include <QtGui/QDoubleValidator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QPushButton* Botao(QWidget* Pai, const char* Nome, const QString& Texto)
{
  auto* b = new QPushButton(Texto, Pai);
  b->setObjectName(QLatin1String(Nome));
  // In a Qt dialog a push button is auto-default unless told otherwise, and Enter in a box could
  // then press it.
  b->setAutoDefault(false);
  return b;
}

QLineEdit* Caixa(QWidget* Pai, const char* Nome, bool SoLeitura)
{
  auto* e = new QLineEdit(Pai);
  e->setObjectName(QLatin1String(Nome));
  e->setReadOnly(SoLeitura);
  return e;
}

double Quantidade(const QString& Texto)
{
  QString t = Texto.trimmed();
  // Dots are thousands separators and are dropped first; then the comma becomes the decimal point.
  // "1.234,5" gives 1234.5 and "1.500" gives 1500. The reverse order would delete the decimal
  // point just made. Empty text fails the conversion and throws.
  t.remove(u'.');
  t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok)
    throw Exception(QStringLiteral("Quantidade inválida: %1").arg(Texto));
  return v;
}

}  // namespace

TfdMovSeparacao::TfdMovSeparacao(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdMovSeparacao"));
  SetCaption(QStringLiteral("Separação de Pedidos"));
  Position = poScreenCenter;
  HelpContext = 5025;
  dmMovSeparacao = new TdmMovSeparacao(this);
  dsItmMovSep = new TDataSource(this);
  dsItmMovSep->SetDataSet(dmMovSeparacao->cdsItmMovSep);

  auto* v = new QVBoxLayout(this);
  auto* cab = new QGridLayout;
  edtNumeroMov = Caixa(this, "edtNumeroMov", true);
  edtCliFor = Caixa(this, "edtCliFor", true);
  edtDataEmissao = Caixa(this, "edtDataEmissao", true);
  edtSerie = Caixa(this, "edtSerie", true);
  edtFilial = Caixa(this, "edtFilial", true);
  edtLocal = Caixa(this, "edtLocal", true);
  const std::pair<const char*, QLineEdit*> cabecalho[] = {
      {"Número:", edtNumeroMov},          {"Série:", edtSerie},   {"Emissão:", edtDataEmissao},
      {"Cliente/Fornecedor:", edtCliFor}, {"Filial:", edtFilial}, {"Local:", edtLocal}};
  // Three label and box pairs per row: i = 4 (Filial) lands in row 1, its label in column 2 and
  // its box in column 3.
  for (int i = 0; i < 6; ++i) {
    cabecalho[i].second->setFocusPolicy(Qt::NoFocus);
    cab->addWidget(new QLabel(QString::fromUtf8(cabecalho[i].first), this), i / 3, (i % 3) * 2);
    cab->addWidget(cabecalho[i].second, i / 3, (i % 3) * 2 + 1);
  }
  v->addLayout(cab);

  auto* leitura = new QHBoxLayout;
  edtQuantidade = Caixa(this, "edtQuantidade", false);
  edtQuantidade->setText(QStringLiteral("1"));
  edtQuantidade->setMaximumWidth(110);
  edtCodigoPrd = Caixa(this, "edtCodigoPrd", false);
  edtDescricao = Caixa(this, "edtDescricao", true);
  edtDescricao->setFocusPolicy(Qt::NoFocus);
  lblLote = new QLabel(QStringLiteral("Lote:"), this);
  lblLote->setObjectName(QStringLiteral("lblLote"));
  edtLote = Caixa(this, "edtLote", true);
  edtLote->setFocusPolicy(Qt::NoFocus);
  edtLote->setMaximumWidth(160);
  leitura->addWidget(new QLabel(QStringLiteral("Quantidade:"), this));
  leitura->addWidget(edtQuantidade);
  leitura->addWidget(new QLabel(QStringLiteral("Código:"), this));
  leitura->addWidget(edtCodigoPrd, 1);
  leitura->addWidget(edtDescricao, 2);
  leitura->addWidget(lblLote);
  leitura->addWidget(edtLote);
  v->addLayout(leitura);

  gridItens = new TQXSDBGrid(this);
  gridItens->setObjectName(QStringLiteral("gridItens"));
  gridItens->SetDataSource(dsItmMovSep);
  gridItens->ReadOnly = true;
  gridItens->setFocusPolicy(Qt::NoFocus);
  v->addWidget(gridItens, 1);

  auto* botoes = new QHBoxLayout;
  btnOk = Botao(this, "btnOk", QStringLiteral("&Ok"));
  btnFinalizar = Botao(this, "btnFinalizar", QStringLiteral("F&inalizar"));
  btnFinalizarDivergencia = Botao(this, "btnFinalizarDivergencia", QStringLiteral("Finalizar C/ &Divergência"));
  btnDesfazer = Botao(this, "btnDesfazer", QStringLiteral("Desfa&zer Separação"));
  btnConfigurar = Botao(this, "btnConfigurar", QStringLiteral("Configurar Colunas"));
  btnAjuda = Botao(this, "btnAjuda", QStringLiteral("&Ajuda"));
  btnFechar = Botao(this, "btnFechar", QStringLiteral("F&echar"));
  botoes->addWidget(btnConfigurar);
  botoes->addStretch(1);
  for (QPushButton* b : {btnOk, btnFinalizar, btnFinalizarDivergencia, btnDesfazer, btnFechar, btnAjuda})
    botoes->addWidget(b);
  v->addLayout(botoes);

  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  connect(btnFinalizar, &QPushButton::clicked, this, Guarded([this] { btnFinalizarClick(); }));
  connect(btnFinalizarDivergencia, &QPushButton::clicked, this, Guarded([this] { btnFinalizarDivergenciaClick(); }));
  connect(btnDesfazer, &QPushButton::clicked, this, Guarded([this] { btnDesfazerClick(); }));
  connect(btnFechar, &QPushButton::clicked, this, [this] { Close(); });
  connect(btnConfigurar, &QPushButton::clicked, this, Guarded([this] {
            TfQXSViewConfig dlg(this);
            dlg.Executa(gridItens);
          }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));
  // textEdited fires for typing but not for clear() or setText(), so only user input makes the
  // text unread again; the event filter lowers the flag itself when it empties the box.
  connect(edtCodigoPrd, &QLineEdit::textEdited, this, [this] { FLido = false; });
  edtCodigoPrd->installEventFilter(this);
  edtQuantidade->installEventFilter(this);
  resize(900, 520);
  CarregaConfigGrid(gridItens);
}

TfdMovSeparacao::~TfdMovSeparacao() = default;

// Only the first three characters count: "2.1.05" gives "2.1" and so 803. For 0, PreparaSeparacao
// disables finishing with divergence.
int TfdMovSeparacao::CodigoMenu(const QString& CodTmv)
{
  const QString f = CodTmv.left(3);
  if (f == QLatin1String("1.1") || f == QLatin1String("1.2"))
    return 802;
  if (f == QLatin1String("2.1") || f == QLatin1String("2.2"))
    return 803;
  if (f == QLatin1String("3.1") || f == QLatin1String("3.2") || f == QLatin1String("3.3"))
    return 804;
  return 0;
}

void TfdMovSeparacao::Executa(TDataSet* Cabecalho, TDataSet* Itens)
{
  if (!Cabecalho || !Cabecalho->Active() || Cabecalho->IsEmpty())
    return;
  TfdMovSeparacao f;
  f.PreparaSeparacao(Cabecalho, Itens);
  f.ShowModal();
}

void TfdMovSeparacao::PreparaSeparacao(TDataSet* Cabecalho, TDataSet* Itens)
{
  TdmMovSeparacao* m = dmMovSeparacao;
  // Must come first: the boxes below are filled from the module's fields, and an exception here
  // leaves them untouched.
  m->PreparaSeparacao(Cabecalho, Itens);
  edtNumeroMov->setText(m->NumeroMov);
  edtCliFor->setText(m->CliFor);
  edtDataEmissao->setText(m->DataEmissao.date().toString(QStringLiteral("dd/MM/yyyy")));
  edtSerie->setText(m->Serie);
  edtFilial->setText(QString::number(m->CodFilial));
  edtLocal->setText(m->CodLoc);
  Tag = CodigoMenu(m->CodTmv());
  // closing with divergence is right 6 of the family's menu
  btnFinalizarDivergencia->setEnabled(Tag != 0 && UserAutz() && UserAutz()->TemPermissao(Tag, 6));
  MostraColunas();
  edtCodigoPrd->setFocus();
}

void TfdMovSeparacao::MostraColunas()
{
  TdmMovSeparacao* m = dmMovSeparacao;
  const QString codigo = edtCodigoPrd->text();
  // PosGrade and PosLote are 1-based starts inside the code; below 1 the part is not used. The
  // code must reach the end of the part: start 8 and length 3 need at least 8 + 3 - 1 = 10
  // characters. The grid item wins when both fit.
  const bool grade = m->PosGrade >= 1 && codigo.size() >= m->PosGrade + m->TamGrade - 1;
  const bool lote = !grade && m->PosLote >= 1 && codigo.size() >= m->PosLote + m->TamLote - 1;
  TDataSet* d = m->cdsItmMovSep;
  auto mostra = [d](const char* Campo, bool Visivel) { d->FieldByName(QLatin1String(Campo))->Visible = Visivel; };
  // Three cases: neither part is configured, and both groups of columns are hidden; the code
  // carries one, and only its group is shown; the code is too short, and the columns stay as they
  // were.
  if (m->PosGrade < 1 && m->PosLote < 1) {
    lblLote->setVisible(false);
    edtLote->setVisible(false);
    for (const char* c : {"QtdLote", "NumLote", "CampoLivre1", "NomeGrade", "NomeItemGrade"})
      mostra(c, false);
  } else if (grade || lote) {
    lblLote->setVisible(true);
    edtLote->setVisible(true);
    lblLote->setText(grade ? QStringLiteral("Ítem de Grade:") : QStringLiteral("Lote:"));
    for (const char* c : {"NomeGrade", "NomeItemGrade"})
      mostra(c, grade);
    for (const char* c : {"QtdLote", "NumLote", "CampoLivre1"})
      mostra(c, lote);
  }
  gridItens->SetDataSource(dsItmMovSep);
}

void TfdMovSeparacao::edtCodigoPrdExit()
{
  const QString codigo = edtCodigoPrd->text();
  if (codigo.trimmed().isEmpty() || FLido)
    return;
  // Set before the reading, so a code that fails is not tried again when focus leaves; editing the
  // text or emptying the box through the event filter arms it again.
  FLido = true;
  edtDescricao->clear();
  edtLote->clear();
  // An invalid quantity throws before the module is called. After a failure the lines below are
  // skipped, so the typed quantity stays in its box.
  const TSepLeitura l = dmMovSeparacao->AumentaQtdSeparada(codigo, Quantidade(edtQuantidade->text()));
  edtDescricao->setText(l.Produto);
  TdmMovSeparacao* m = dmMovSeparacao;
  // Same test and precedence as in MostraColunas; the two must stay in step, or the label and the
  // value beside it would disagree.
  if (m->PosGrade >= 1 && codigo.size() >= m->PosGrade + m->TamGrade - 1)
    edtLote->setText(l.ItemGrade);
  else if (m->PosLote >= 1 && codigo.size() >= m->PosLote + m->TamLote - 1)
    edtLote->setText(l.Lote);
  MostraColunas();
  // Back to one, so a quantity typed for one code is not applied to the next.
  edtQuantidade->setText(QStringLiteral("1"));
}

void TfdMovSeparacao::btnOkClick()
{
  try {
    dmMovSeparacao->SalvaSeparacao();
  } catch (const Exception& E) {
    // Rethrown with the context in front; Close is not reached, so the form stays open and the
    // user can try again.
    throw ESeparacaoError(QStringLiteral("Erro ao salvar! \r") + E.Message());
  }
  Close();
}

void TfdMovSeparacao::btnFinalizarClick()
{
  try {
    dmMovSeparacao->FinalizaSeparacao();
  } catch (const Exception& E) {
    throw ESeparacaoError(QStringLiteral("Erro ao Finalizar! \r") + E.Message());
  }
  Close();
}

void TfdMovSeparacao::btnFinalizarDivergenciaClick()
{
  try {
    dmMovSeparacao->FechaSeparacao();
  } catch (const Exception& E) {
    throw ESeparacaoError(QStringLiteral("Erro ao Finalizar com Divergência! \r") + E.Message());
  }
  Close();
}

void TfdMovSeparacao::btnDesfazerClick()
{
  dmMovSeparacao->DesfazSeparacao();
  Close();
}

bool TfdMovSeparacao::eventFilter(QObject* Objeto, QEvent* Evento)
{
  if (Objeto == edtCodigoPrd) {
    // Qt does not support exceptions leaving an event handler, so the reading runs inside
    // RunGuarded, as the button slots run inside Guarded.
    if (Evento->type() == QEvent::FocusOut)
      RunGuarded([this] { edtCodigoPrdExit(); });
    else if (Evento->type() == QEvent::KeyPress) {
      const int tecla = static_cast<QKeyEvent*>(Evento)->key();
      if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // a reader ends its code with Enter: the code is read and the box waits for the next
        RunGuarded([this] { edtCodigoPrdExit(); });
        edtCodigoPrd->clear();
        FLido = false;
        // Consuming the key keeps it from keyPressEvent, where Enter may move the focus on; the
        // cursor stays for the next code.
        return true;
      }
    }
  } else if (Objeto == edtQuantidade) {
    // A code still in the other box was already handled by that box's own FocusOut, so it is
    // emptied and gets the focus back. With it empty, the user can type a quantity here.
    if (Evento->type() == QEvent::FocusIn && !edtCodigoPrd->text().isEmpty()) {
      edtCodigoPrd->clear();
      FLido = false;
      edtCodigoPrd->setFocus();
    } else if (Evento->type() == QEvent::FocusOut) {
      // Focus leaving the quantity is sent to the code box unless it goes to a button or the form
      // is hidden. A null next widget also counts as going elsewhere.
      QWidget* proximo = QApplication::focusWidget();
      if (!qobject_cast<QPushButton*>(proximo) && proximo != edtCodigoPrd && isVisible())
        edtCodigoPrd->setFocus();
    }
  }
  return TfQXSForm::eventFilter(Objeto, Evento);
}

void TfdMovSeparacao::keyPressEvent(QKeyEvent* Evento)
{
  if ((Evento->key() == Qt::Key_Return || Evento->key() == Qt::Key_Enter) && Evento->modifiers() == Qt::NoModifier) {
    QWidget* foco = focusWidget();
    TQXSUserSetup* setup = QXSUserSetup();
    // Enter works as Tab when the user's setup asks for it, except on buttons. Enter in the code
    // box does not arrive here, since eventFilter consumes it.
    if (foco && !qobject_cast<QAbstractButton*>(foco) && setup && setup->GetUsarEnterComoTab() == 1) {
      focusNextChild();
      Evento->accept();
      return;
    }
  }
  TfQXSForm::keyPressEvent(Evento);
}
