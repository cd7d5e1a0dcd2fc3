/*
 * Confirms the clearing of cheques on the cash statement and carries it out. CompensaCheques walks
 * a list of statement lines, opens each one in the shared statement module and asks through
 * TfdCompCh until a "to all" answer settles the rest. The dialog turns the typed date into a
 * working day, stores it in the shared settlement module and hands it back through Data.
 * CompensaChequeLancamento then settles the entries and clears the line in one transaction. Module
 * references are taken and released in pairs, on the failure paths too.
 */
#include "PEdCompCh.h"
#include "PEdLanCheq.h"
#include "PEmBaixa.h"
#include "PEmXCx.h"
#include "PEuBxLan.h"
#include "PEuParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSDateEdit.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDBDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

// True when clearing a cheque does not by itself settle its entries. PagRec 1 reads the receivable
// parameter, any other value the payable one.
bool Desvincula(int PagRec)
{
  return PagRec == 1 ? ParametrosPecuno()->DesvinculaBxCompReceber : ParametrosPecuno()->DesvinculaBxComp;
}

// A column absent from the dataset and a null value both give an empty string, so the labels stay
// blank instead of raising an error.
QString Texto(TDataSet* D, const char* Campo)
{
  TField* f = D->FindField(QString::fromLatin1(Campo));
  return f && !f->IsNull() ? f->AsString() : QString();
}

QString DataTexto(TDataSet* D, const char* Campo)
{
  TField* f = D->FindField(QString::fromLatin1(Campo));
  return f && !f->IsNull() ? FormatDateShort(f->AsDateTime().date()) : QString();
}

}  // namespace

// Builds the controls only; the cheque's data arrives in Executa, which also shows the two "to
// all" buttons hidden here.
TfdCompCh::TfdCompCh(QWidget* Owner, int Modo) : TForm(Owner), FModo(Modo)
{
  SetName(QStringLiteral("fdCompCh"));
  setProperty("FormId", QStringLiteral("300463"));
  SetCaption(QStringLiteral("Compensação de Cheque"));
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  pnlCheque = new QWidget(this);
  pnlCheque->setObjectName(QStringLiteral("pnlCheque"));
  // Needed for the panel to paint its palette's Window colour, which Executa changes for received
  // cheques.
  pnlCheque->setAutoFillBackground(true);
  auto* g = new QGridLayout(pnlCheque);
  auto rotulo = [&](const QString& Nome, const QString& Caption, int Linha, int Coluna) {
    auto* l = new QLabel(Caption, pnlCheque);
    l->setObjectName(Nome);
    g->addWidget(l, Linha, Coluna);
    return l;
  };
  rotulo(QStringLiteral("lblNumeroCap"), QStringLiteral("Número:"), 0, 0);
  lblNumero = rotulo(QStringLiteral("lblNumero"), QString(), 0, 1);
  rotulo(QStringLiteral("lblValorCap"), QStringLiteral("Valor:"), 0, 2);
  lblValor = rotulo(QStringLiteral("lblValor"), QString(), 0, 3);
  rotulo(QStringLiteral("lblContaCap"), QStringLiteral("Conta Caixa:"), 1, 0);
  lblConta = rotulo(QStringLiteral("lblConta"), QString(), 1, 1);
  lblData = rotulo(QStringLiteral("lblData"), QStringLiteral("Emitido em:"), 1, 2);
  lblDataCheque = rotulo(QStringLiteral("lblDataCheque"), QString(), 1, 3);
  rotulo(QStringLiteral("lblNominalCap"), QStringLiteral("Nominal a:"), 2, 0);
  lblNominal = rotulo(QStringLiteral("lblNominal"), QString(), 2, 1);
  // The helper placed the label in a single cell; adding it again moves it to span columns 1 to 3,
  // giving a long name room.
  g->addWidget(lblNominal, 2, 1, 1, 3);
  lay->addWidget(pnlCheque);
  auto* linhaData = new QHBoxLayout;
  lblBaixa = new QLabel(QStringLiteral("Data de &Compensação:"), this);
  lblBaixa->setObjectName(QStringLiteral("lblBaixa"));
  dbedtCompensacao = new QLineEdit(this);
  dbedtCompensacao->setObjectName(QStringLiteral("dbedtCompensacao"));
  dbedtCompensacao->setMaxLength(10);
  lblBaixa->setBuddy(dbedtCompensacao);
  sbtnVisaoLan = new QToolButton(this);
  sbtnVisaoLan->setObjectName(QStringLiteral("sbtnVisaoLan"));
  sbtnVisaoLan->setText(QStringLiteral("Lançamentos do Cheque"));
  sbtnVisaoLan->setToolTip(QStringLiteral("Lançamentos do Cheque"));
  linhaData->addWidget(lblBaixa);
  linhaData->addWidget(dbedtCompensacao);
  linhaData->addStretch();
  linhaData->addWidget(sbtnVisaoLan);
  lay->addLayout(linhaData);
  lblPergunta = new QLabel(this);
  lblPergunta->setObjectName(QStringLiteral("lblPergunta"));
  lblAviso = new QLabel(this);
  lblAviso->setObjectName(QStringLiteral("lblAviso"));
  lay->addWidget(lblPergunta);
  lay->addWidget(lblAviso);
  auto* botoes = new QHBoxLayout;
  btnSim = new QPushButton(QStringLiteral("&Sim"), this);
  btnSim->setObjectName(QStringLiteral("btnSim"));
  btnSim->setDefault(true);
  btnNao = new QPushButton(QStringLiteral("&Não"), this);
  btnNao->setObjectName(QStringLiteral("btnNao"));
  btnSimTodos = new QPushButton(QStringLiteral("Sim Para &Todos"), this);
  btnSimTodos->setObjectName(QStringLiteral("btnSimTodos"));
  btnNaoTodos = new QPushButton(QStringLiteral("Não &Para Todos"), this);
  btnNaoTodos->setObjectName(QStringLiteral("btnNaoTodos"));
  btnSimTodos->hide();
  btnNaoTodos->hide();
  for (QPushButton* b : {btnSim, btnNao, btnSimTodos, btnNaoTodos})
    botoes->addWidget(b);
  lay->addLayout(botoes);
  connect(dbedtCompensacao, &QLineEdit::editingFinished, this, Guarded([this] { dbedtCompensacaoExit(); }));
  connect(btnSim, &QPushButton::clicked, this, Guarded([this] { btnSimClick(mrYes); }));
  connect(btnSimTodos, &QPushButton::clicked, this, Guarded([this] { btnSimClick(mrYesToAll); }));
  // The two "no" buttons close the form directly, without the date check that both "yes" buttons
  // go through in btnSimClick.
  BindModalResult(btnNao, mrNo);
  BindModalResult(btnNaoTodos, mrNoToAll);
  connect(sbtnVisaoLan, &QToolButton::clicked, this, Guarded([this] { sbtnVisaoLanClick(); }));
  resize(460, 230);
}

// Raises for text that is not a date, so callers can rely on getting a parsed one.
QDate TfdCompCh::DataDigitada() const
{
  QDateTime d;
  if (!TryTextToDate(dbedtCompensacao->text().trimmed(), false, d))
    throw Exception(QStringLiteral("\"%1\" não é uma data válida").arg(dbedtCompensacao->text()));
  return d.date();
}

// Moves a non-working day to the day DiaUtilCheque returns and tells the user why. It raises for
// invalid text.
void TfdCompCh::dbedtCompensacaoExit()
{
  // Skips a text already checked, since editingFinished can fire more than once for the same value
  // and btnSimClick calls this again.
  if (dbedtCompensacao->text() == FUltimaVerificada)
    return;
  const QDate digitada = DataDigitada();
  TfPEmXCx* xcx = GetPEmXCx();
  QString motivo;
  QDate util;
  try {
    util = xcx->DiaUtilCheque(motivo, digitada);
  } catch (...) {
    ReleasePEmXCx();
    throw;
  }
  ReleasePEmXCx();
  if (util.isValid() && util != digitada) {
    MessageDlg(QStringLiteral("O dia \"%1\" é %2. ").arg(FormatDateShort(digitada), motivo) +
                   QStringLiteral("A data será alterada para \"%1\".").arg(FormatDateShort(util)),
               mtInformation, mbOK);
    dbedtCompensacao->setText(FormatDateShort(util));
  }
  // Stored only after the check succeeded, and after any replacement. A failed check therefore
  // runs again on the next exit, while the adjusted date is not checked twice.
  FUltimaVerificada = dbedtCompensacao->text();
}

// The modal result is set last: an invalid date or a failed check raises before it, and the form
// stays open.
void TfdCompCh::btnSimClick(int Resultado)
{
  // what leaving the date does runs first
  dbedtCompensacaoExit();
  // Read after the exit step because that may have rewritten the text with another day.
  FData = DataDigitada();
  TfPEmBaixa* baixa = nullptr;
  GetDataModuleRef(baixa);
  baixa->SetDataBaixa(FData);
  baixa->SetDataCompensacao(FData);
  ReleaseDataModuleRef(baixa);
  SetModalResult(Resultado);
}

// Relies on the key that Executa stored for the line being shown.
void TfdCompCh::sbtnVisaoLanClick()
{
  auto f = std::make_unique<TfdLanCheq>();
  f->Mostra(FColigada, FIdXCx);
}

// Returns the modal result. Data is both input, as a proposed date, and output, as the date left
// in the edit.
int TfdCompCh::Executa(int Coligada, int IdXCx, TDataSet* XCx, QDate& Data, bool Cheque, int PagRec)
{
  FColigada = Coligada;
  FIdXCx = IdXCx;
  FPagRec = PagRec == 1 ? 1 : 2;
  if (FPagRec == 1) {
    QPalette p = pnlCheque->palette();
    p.setColor(QPalette::Window, QColor(0xDD, 0xFF, 0xFF));
    pnlCheque->setPalette(p);
    lblData->setText(QStringLiteral("Recebido em:"));
  }
  // Without a line the form is not shown; the caller gets mrNo and Data stays as it was.
  if (!XCx || XCx->IsEmpty()) {
    MessageDlg(QStringLiteral("Extrato não encontrado."), mtError, mbOK);
    return mrNo;
  }
  lblNumero->setText(Texto(XCx, "NUMERODOCUMENTO"));
  TField* valor = XCx->FindField(QStringLiteral("VALOR"));
  lblValor->setText(valor && !valor->IsNull()
                        ? DbConvert::FormatFloat(QStringLiteral("#,##0.00"), valor->AsCurrency().ToDouble())
                        : QString());
  lblConta->setText(Texto(XCx, "CODCXA"));
  lblNominal->setText(Texto(XCx, "NOMINAL"));
  lblDataCheque->setText(DataTexto(XCx, "DATA"));
  btnSimTodos->show();
  btnNaoTodos->show();
  // The same parameter decides in CompensaChequeLancamento whether entries are settled without
  // being asked for, so the warning appears when clearing will also settle.
  if (Desvincula(FPagRec)) {
    lblPergunta->setText(Cheque ? QStringLiteral("     Confirma compensação do cheque?")
                                : QStringLiteral("  Confirma compensação do extrato?"));
    lblAviso->clear();
  } else {
    lblBaixa->setText(QStringLiteral("Data de &Compensação:"));
    lblPergunta->setText(QStringLiteral("Confirma compensação deste cheque?"));
    lblAviso->setText(QStringLiteral("A compensação deste cheque vai baixar lançamentos."));
  }
  FData = Data;
  // the proposed date: the line's own by the side's parameter, the given one, the working date
  const int padrao =
      FPagRec == 1 ? ParametrosPecuno()->DataDefaultBaixaReceber : ParametrosPecuno()->DataDefaultBaixaPagar;
  // For example, with a line dated the 10th and a given date of the 15th, parameter 6 proposes the
  // 10th and any other value the 15th.
  QDate proposta;
  if (padrao == 6)
    proposta = XCx->FieldByName(QStringLiteral("DATA"))->AsDateTime().date();
  else if (Data.isValid())
    proposta = Data;
  else
    proposta = QXSApplication()->GetDataBase();
  dbedtCompensacao->setText(FormatDateShort(proposta));
  // Forgets the previous check so that the proposed date is verified too, even if the user leaves
  // it untouched.
  FUltimaVerificada.clear();
  const int r = ShowModal();
  QDateTime d;
  // Done for every answer, "no" included, so CompensaCheques offers this date for the next cheque.
  // Unreadable text leaves Data unchanged.
  if (TryTextToDate(dbedtCompensacao->text().trimmed(), false, d))
    Data = d.date();
  return r;
}

// Works on the line XCx is positioned on; Coligada and IdXCx must identify that same line.
void CompensaChequeLancamento(int Coligada, int IdXCx, TDataSet* XCx, bool Concilia, bool Baixa, bool Compensa,
                              const QDate& Data)
{
  TDadosBaixa dados;
  auto* ds = dynamic_cast<TDBDataSet*>(XCx);
  TDatabase* db = ds ? ds->Database() : nullptr;
  // Inside a caller's transaction nothing is started, committed or rolled back here; the exception
  // leaves that decision to the caller.
  const bool iniciou = db && !db->InTransaction();
  if (iniciou)
    db->StartTransaction();
  try {
    // The sign gives the side: 150.00 or zero counts as received, -150.00 as paid.
    const bool recebe = XCx->FieldByName(QStringLiteral("VALOR"))->AsCurrency() >= Currency();
    const int compensado = XCx->FieldByName(QStringLiteral("COMPENSADO"))->AsInteger();
    // Entries are settled on request or when the side's parameter ties settlement to clearing. A
    // line whose COMPENSADO is not 0 is not settled again.
    if ((Baixa || !Desvincula(recebe ? 1 : 2)) && compensado == 0) {
      if (!dados.GetDataBaixa().isValid())
        dados.SetDataBaixa(Data.isValid() ? Data : PlenorbQX()->GetContextDate());
      TField* idLan = XCx->FieldByName(QStringLiteral("IDLAN"));
      // A line with no entry of its own passes 0, and the second argument of BaixaPorCheque is
      // then false.
      dados.IdLan = idLan->IsNull() ? 0 : idLan->AsInteger();
      dados.CodColCxa = XCx->FieldByName(QStringLiteral("CODCOLCXA"))->AsInteger();
      dados.CodCxa = XCx->FieldByName(QStringLiteral("CODCXA"))->AsString();
      dados.IdXCx = IdXCx;
      dados.CodColXCx = Coligada;
      // Clearing is not requested with the settlement; the Compensa step below does it, with
      // Concilia and the date.
      dados.CompensaExtrato = false;
      TfPEmBaixa* baixa = nullptr;
      GetDataModuleRef(baixa);
      try {
        baixa->BaixaPorCheque(&dados, !idLan->IsNull());
      } catch (...) {
        ReleaseDataModuleRef(baixa);
        throw;
      }
      ReleaseDataModuleRef(baixa);
    }
    if (Compensa) {
      TfPEmXCx* xcx = GetPEmXCx();
      try {
        xcx->CompensaExtrato(Coligada, IdXCx, Concilia, Data);
      } catch (...) {
        ReleasePEmXCx();
        throw;
      }
      ReleasePEmXCx();
    }
    if (iniciou)
      db->Commit();
  } catch (const Exception& e) {
    // Rolls back only a transaction opened here, undoing a settlement already made when the
    // clearing fails after it.
    if (iniciou && db->InTransaction())
      db->Rollback();
    throw Exception(QStringLiteral("Erro na compensação do cheque. (%1)").arg(e.Message()));
  }
}

// Each item of Linhas starts with two numbers split by a semicolon: "1;2045" gives coligada 1 and
// idXCx 2045.
void CompensaCheques(const QStringList& Linhas, bool Compensa, bool Baixa, bool Cheque, int PagRec, const QDate& Data)
{
  if (!Compensa && !Baixa)
    return;
  TQXSApplication* app = QXSApplication();
  app->SetProgressMax(Linhas.size());
  app->SetStatusText(QStringLiteral("Compensando Cheques..."));
  TfPEmBaixa* baixa = nullptr;
  GetDataModuleRef(baixa);
  TfPEmXCx* xcx = GetPEmXCx();
  // Kept before the loop opens other lines, so that the view's own filter can be put back at the
  // end.
  const TFiltroExtrato filtro = xcx->FiltroExtrato();
  struct TFim {
    TfPEmBaixa* Baixa;
    TfPEmXCx* XCx;
    TFiltroExtrato Filtro;
    TQXSApplication* App;
    // Runs on every way out of the function. The filter is restored while the module reference is
    // still held, and errors are swallowed because an exception leaving a destructor would end the
    // program.
    ~TFim()
    {
      try {
        XCx->RestauraExtrato(Filtro);
      } catch (...) {
      }
      ReleasePEmXCx();
      ReleaseDataModuleRef(Baixa);
      App->SetProgressMax(0);
      App->SetStatusText(QString());
    }
  } fim{baixa, xcx, filtro, app};
  // Starts as yes, so a run that only settles (Compensa false) goes ahead without asking.
  int resposta = mrYes;
  QDate data = Data;
  if (data.isValid())
    baixa->SetDataBaixa(data);
  for (const QString& linha : Linhas) {
    app->StepProgress();
    const int coligada = linha.section(u';', 0, 0).toInt();
    const int idXCx = linha.section(u';', 1, 1).toInt();
    TFiltroExtrato anterior;
    xcx->AbreExtrato(coligada, idXCx, anterior);
    try {
      auto dialogo = std::make_unique<TfdCompCh>(nullptr, 1);
      if (Compensa && resposta != mrNoToAll && resposta != mrYesToAll)
        resposta = dialogo->Executa(coligada, idXCx, xcx->qExtrato, data, Cheque, PagRec);
      if (resposta != mrYes && resposta != mrYesToAll)
        throw Exception(QStringLiteral("Compensação não foi efetuada."));
      CompensaChequeLancamento(coligada, idXCx, xcx->qExtrato, false, Baixa, Compensa, data);
    } catch (const Exception& e) {
      // A refused or failed cheque is reported and the loop goes on; cheques already committed
      // stay cleared.
      MessageDlg(e.Message(), mtError, mbOK);
    }
  }
}
