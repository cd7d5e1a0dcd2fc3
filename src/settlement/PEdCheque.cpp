/*
 * Builds and runs the modal form on which a cheque, received (FTipo 1) or issued, is filled in and
 * saved for a list of selected entries. The controls edit the auxiliary cheque record of the
 * module FXCx, and the code reads and writes its fields by name. EmiteCheque creates the form,
 * Executa prepares the record and shows it, FormShow completes the screen, and btnOkClick, Grava
 * and EmiteChequeLinha carry out the save. FPronto is false during preparation, saving and
 * cancelling, which silences the exit handlers of account, dates, value and number. A cheque
 * reader, on a serial port or typing like a keyboard, can fill in the bank data.
 */
#include "PEdCheque.h"
#include "PEdCompCh.h"
#include "PEmActions.h"
#include "PEmBaixa.h"
#include "PEmXCx.h"
#include "PEuBxLan.h"
#include "PEuCaixa.h"
#include "PEuDatas.h"
#include "PEuLeitoraCheque.h"
#include "PEuUserSetup.h"
#include "PEuUtil.h"
#include "PEmLookup.h"
#include "PLvDepto.h"
#include "Filial.h"
#include "QXSData.h"
#include "QXSCodeEdit.h"
#include "QXSForm.h"
#include "QXSLookupSearch.h"
#include "QXSApplication.h"
#include "PLRecordView.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSGeneralForms.h"
#include "QXSHelp.h"
#include "QXSUserRights.h"
#include "XCxCampos.h"
#include "core/Exception.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// Value of the PortaSerialLeitora setting for a reader that types like a keyboard. LeituraTeclado
// compares the setting with it; another text is taken as a port name, and a blank one as COM2.
const QString kTeclado = QStringLiteral("<Teclado>");

// True while the dataset holds a record being changed. The form checks it before Cancel and before
// steps that make sense only on an open record, since saving or cancelling ends both states.
bool EmEdicao(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// Fills an amount in words up to Tamanho characters: one "-" per missing character, every
// tenth one " x ".
QString CompletaExtensoCheque(const QString& Texto, int Tamanho)
{
  // Example: a text of 9 characters with Tamanho 20 lacks 11, so it gets nine "-", one " x " and
  // one more "-".
  QString r = Texto;
  // A text longer than Tamanho gives a negative count; the loop then does not run and the text
  // comes back whole, not cut.
  const int faltam = Tamanho - int(Texto.size());
  for (int i = 1; i <= faltam; ++i)
    r += i % 10 == 0 ? QStringLiteral(" x ") : QStringLiteral("-");
  return r;
}

// The user's right to an action of the financial module; none without the module.
bool DireitoAcaoFinanceira(const char* Nome)
{
  // The action's Category, a text holding a number, and its Tag together form the right that is
  // asked for. Without the action the answer is false, so a box that depends on it stays disabled.
  const TAction* a = dmPeActions() ? dmPeActions()->Acao(QString::fromLatin1(Nome)) : nullptr;
  return a && UserHasRight(a->Category.toInt(), a->Tag);
}

// The access right of the settlement menu.
constexpr int kMenuBaixa = 10004;

// An event filter that calls its function; true from it stops the event.
class TFiltroTeclas : public QObject {
public:
  // Dono becomes the QObject parent, but the form deletes the filter itself, earlier than Qt
  // would, because the function captures the form.
  TFiltroTeclas(QObject* Dono, std::function<bool(QObject*, QEvent*)> Filtro)
      : QObject(Dono), FFiltro(std::move(Filtro))
  {
    // The form's destructor finds the filter by this name; a change here has to be made there too.
    setObjectName(QStringLiteral("FiltroTeclas"));
  }
  // Installed on the application, this runs for the events of all its objects, so the function has
  // to turn down quickly what does not concern it.
  bool eventFilter(QObject* Watched, QEvent* Event) override { return FFiltro(Watched, Event); }

private:
  std::function<bool(QObject*, QEvent*)> FFiltro;
};

}  // namespace

// Creates the pages and their controls, connects them, fetches the modules and only then attaches
// the datasets. No cheque record is opened here; that is left to PreparaCheque, which Executa
// calls.
TfPEdCheque::TfPEdCheque(QWidget* Owner, int Tipo, const QStringList& Lista, TDataSet* Lancamentos)
    : TfQXSChild(Owner), FTipo(Tipo), FLancamentos(Lancamentos)
{
  // Later code takes FLista.first() without a check, so an empty list must stop here. The
  // exception also comes before the modules are fetched: the destructor, which gives them back,
  // does not run for a constructor that threw.
  if (Lista.isEmpty())
    throw Exception(QStringLiteral("Nenhum lançamento foi selecionado!"));
  SetName(QStringLiteral("fPEdCheque"));
  SetCaption(FTipo == 1 ? QStringLiteral("Cheque Recebido") : QStringLiteral("Emissão de Cheque"));
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  PgCtrlCheque = new QTabWidget(this);
  PgCtrlCheque->setObjectName(QStringLiteral("PgCtrlCheque"));
  lay->addWidget(PgCtrlCheque);
  // The bound controls below are tied to these sources while they have no dataset yet. The
  // datasets are attached further down, once FXCx has been fetched.
  dsXCxAux = new TQXSDataSource(this);
  dsChequeCompl = new TQXSDataSource(this);

  auto pagina = [&](const char* Nome, const QString& Caption) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(Nome));
    PgCtrlCheque->addTab(w, Caption);
    return w;
  };
  // Makes an edit bound to one field of the cheque record, so typed text reaches the dataset and
  // the other methods read it from there.
  auto edit = [&](QWidget* Pai, const char* Nome, const char* Campo) {
    auto* e = new TQXSDBEdit(Pai);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsXCxAux);
    e->SetDataField(QString::fromLatin1(Campo));
    return e;
  };
  auto data = [&](QWidget* Pai, const char* Nome, const char* Campo) {
    auto* e = new TQXSDBEditDate(Pai);
    e->setObjectName(QString::fromLatin1(Nome));
    e->SetDataSource(dsXCxAux);
    e->SetDataField(QString::fromLatin1(Campo));
    return e;
  };
  auto caixa = [&](QWidget* Pai, const char* Nome, const QString& Caption) {
    auto* c = new QCheckBox(Caption, Pai);
    c->setObjectName(QString::fromLatin1(Nome));
    return c;
  };

  // Identificação
  tsIdentificacao = pagina("tsIdentificacao", QStringLiteral("Iden&tificação"));
  auto* fi = new QGridLayout(tsIdentificacao);
  cCodCxa = edit(tsIdentificacao, "cCodCxa", "CODCXA");
  lblDescCxa = new QLabel(tsIdentificacao);
  lblDescCxa->setObjectName(QStringLiteral("lblDescCxa"));
  cDATA = data(tsIdentificacao, "cDATA", "DATA");
  cNUMERODOCUMENTO = edit(tsIdentificacao, "cNUMERODOCUMENTO", "NUMERODOCUMENTO");
  cVALOR = edit(tsIdentificacao, "cVALOR", "VALOR");
  // The value is worked out from the entries, so it stays locked until chkParcialClick opens it
  // for a partial cheque.
  cVALOR->SetReadOnly(true);
  lblExtenso = new QLabel(tsIdentificacao);
  lblExtenso->setObjectName(QStringLiteral("lblExtenso"));
  lblExtenso->setWordWrap(true);
  cNOMINAL = edit(tsIdentificacao, "cNOMINAL", "NOMINAL");
  cNOMINAL->setToolTip(QStringLiteral("Digite [NOM] para o nome do Cliente/Fornecedor"));
  lblDataExtenso = new QLabel(tsIdentificacao);
  lblDataExtenso->setObjectName(QStringLiteral("lblDataExtenso"));
  // Sets up a lookup whose key field and cheque field share one name, Campo. A control can be
  // passed in when another class is needed, as for the department with its mask; otherwise a plain
  // one is created.
  auto busca = [&](const char* Nome, const char* Campo, const char* Tabela, const char* Lista, const char* Mensagem,
                   TQXSLookupSearchKey* k = nullptr) {
    if (!k)
      k = new TQXSLookupSearchKey(tsIdentificacao);
    k->setObjectName(QString::fromLatin1(Nome));
    k->SetListTableName(QString::fromLatin1(Tabela));
    k->SetKeyField(QString::fromLatin1(Campo));
    k->SetListField(QString::fromLatin1(Lista));
    k->NotFoundMessage = QString::fromUtf8(Mensagem);
    k->SetDataSource(dsXCxAux);
    k->SetDataField(QString::fromLatin1(Campo));
    return k;
  };
  auto cadastro = [&](const char* Nome, const QString& Dica) {
    auto* b = new QToolButton(tsIdentificacao);
    b->setObjectName(QString::fromLatin1(Nome));
    b->setText(QStringLiteral("..."));
    b->setToolTip(Dica);
    return b;
  };
  cCODFILIAL = busca("cCODFILIAL", "CODFILIAL", "GFILIAL", "CODFILIAL;NOME", "Filial não existente");
  btnFilial = cadastro("btnFilial", QStringLiteral("Cadastro de Filiais"));
  // the department code follows the company's department mask
  auto* depto = new TQXSLookupMaskSearchKey(tsIdentificacao);
  depto->SetEditMask(ColigadaAtual.MascaraDep);
  cCODDEPARTAMENTO = busca("cCODDEPARTAMENTO", "CODDEPARTAMENTO", "GDEPTO", "CODDEPARTAMENTO;NOME",
                           "Departamento não existente", depto);
  btnDepto = cadastro("btnDepto", QStringLiteral("Cadastro de Departamentos"));
  cCODCCUSTO = edit(tsIdentificacao, "cCODCCUSTO", "CODCCUSTO");
  cHISTORICO = edit(tsIdentificacao, "cHISTORICO", "HISTORICO");
  DescricaoVarHis = new QToolButton(tsIdentificacao);
  DescricaoVarHis->setObjectName(QStringLiteral("DescricaoVarHis"));
  DescricaoVarHis->setText(QStringLiteral("..."));
  DescricaoVarHis->setToolTip(QStringLiteral("Mostrar a descrição das variáveis do histórico"));
  lblContabil = new QLabel(QStringLiteral("Tipo Contá&bil:"), tsIdentificacao);
  lblContabil->setObjectName(QStringLiteral("lblContabil"));
  // What is stored in CONTABIL is the item's data, not its index: the third item has index 2 but
  // value 3. Reading and writing therefore go through currentData and findData.
  cCONTABIL = new QComboBox(tsIdentificacao);
  cCONTABIL->setObjectName(QStringLiteral("cCONTABIL"));
  cCONTABIL->addItem(QStringLiteral("Não Contábil  "), 0);
  cCONTABIL->addItem(QStringLiteral("Contábil      "), 1);
  cCONTABIL->addItem(QStringLiteral("A Contabilizar"), 3);
  lblContabil->setBuddy(cCONTABIL);
  // This control and the next are bound to the same field CODEVENTO and differ in the order of
  // their list fields, number first or name first. A choice in one therefore changes the value
  // behind the other.
  cCODEVENTO = busca("cCODEVENTO", "CODEVENTO", "TEVENTOSCONT", "NUMEVENTO;NOME", "Evento contábil não existente");
  cNOMEEVENTO = busca("cNOMEEVENTO", "CODEVENTO", "TEVENTOSCONT", "NOME;NUMEVENTO", "Evento contábil não existente");
  cPreDatado = caixa(tsIdentificacao, "cPreDatado", QStringLiteral("&Pré-datado"));
  chkCompensar = caixa(tsIdentificacao, "chkCompensar", QStringLiteral("Co&mpensar Extrato"));
  chkParcial = caixa(tsIdentificacao, "chkParcial", QStringLiteral("Pa&rcial"));
  chkBaixar = caixa(tsIdentificacao, "chkBaixar", QStringLiteral("Bai&xar Lançamento"));
  chkImprimir = caixa(tsIdentificacao, "chkImprimir", QStringLiteral("&Imprimir cheque"));
  // Next free grid row. The helper linha captures it by reference and moves it on, so it must be
  // set back to 0 before each page that has its own grid.
  int r = 0;
  // Adds a label, its control and an optional third widget as one row. The label becomes the
  // control's buddy, which makes the "&" shortcut work and lets the branch label be found again
  // later.
  auto linha = [&](QGridLayout* G, const QString& Caption, QWidget* W, QWidget* Extra = nullptr) {
    auto* l = new QLabel(Caption, W->parentWidget());
    l->setBuddy(W);
    G->addWidget(l, r, 0);
    G->addWidget(W, r, 1);
    if (Extra)
      G->addWidget(Extra, r, 2);
    ++r;
  };
  linha(fi, QStringLiteral("&Conta/Caixa:"), cCodCxa, lblDescCxa);
  linha(fi, QStringLiteral("&Data:"), cDATA, lblDataExtenso);
  linha(fi, QStringLiteral("N° do Che&que:"), cNUMERODOCUMENTO);
  linha(fi, QStringLiteral("R$"), cVALOR);
  fi->addWidget(lblExtenso, r++, 0, 1, 3);
  linha(fi, QStringLiteral("Nomina&l a:"), cNOMINAL);
  linha(fi, QStringLiteral("&Filial:"), cCODFILIAL, btnFilial);
  lblDepto = new QLabel(QStringLiteral("Depar&tamento:"), tsIdentificacao);
  lblDepto->setObjectName(QStringLiteral("lblDepto"));
  lblDepto->setBuddy(cCODDEPARTAMENTO);
  fi->addWidget(lblDepto, r, 0);
  fi->addWidget(cCODDEPARTAMENTO, r, 1);
  fi->addWidget(btnDepto, r++, 2, Qt::AlignLeft);
  linha(fi, QStringLiteral("Centro de C&usto:"), cCODCCUSTO);
  linha(fi, QStringLiteral("&Histórico:"), cHISTORICO, DescricaoVarHis);
  fi->addWidget(lblContabil, r, 0);
  fi->addWidget(cCONTABIL, r++, 1);
  lblEvento = new QLabel(QStringLiteral("&Evento:"), tsIdentificacao);
  lblEvento->setObjectName(QStringLiteral("lblEvento"));
  lblEvento->setBuddy(cCODEVENTO);
  fi->addWidget(lblEvento, r, 0);
  fi->addWidget(cCODEVENTO, r, 1);
  fi->addWidget(cNOMEEVENTO, r++, 2);
  auto* opcoes = new QHBoxLayout;
  for (QCheckBox* c : {cPreDatado, chkCompensar, chkParcial, chkBaixar, chkImprimir})
    opcoes->addWidget(c);
  fi->addLayout(opcoes, r++, 0, 1, 3);
  fi->setRowStretch(r, 1);

  // Opcionais
  tsOpcionais = pagina("tsOpcionais", QStringLiteral("Opcio&nais"));
  auto* fo = new QGridLayout(tsOpcionais);
  r = 0;
  for (int i = 0; i < 5; ++i) {
    // The names are kept in variables because edit takes plain character pointers, which must stay
    // valid during the call. For i = 0 they are cCODTB1PCN and CODTB1PCN; for i = 4, cCODTB5PCN
    // and CODTB5PCN.
    const QByteArray nome = QStringLiteral("cCODTB%1PCN").arg(i + 1).toLatin1();
    const QByteArray campo = QStringLiteral("CODTB%1PCN").arg(i + 1).toLatin1();
    cCODTBPCN[i] = edit(tsOpcionais, nome.constData(), campo.constData());
    lblTabOp[i] = new QLabel(QStringLiteral("Tabela %1:").arg(i + 1), tsOpcionais);
    lblTabOp[i]->setBuddy(cCODTBPCN[i]);
    fo->addWidget(lblTabOp[i], r, 0);
    fo->addWidget(cCODTBPCN[i], r++, 1);
  }
  fo->setRowStretch(r, 1);

  // Dados Adicionais
  tsDadosAdicionais = pagina("tsDadosAdicionais", QStringLiteral("Dado&s Adicionais"));
  auto* fa = new QGridLayout(tsDadosAdicionais);
  r = 0;
  cCODIGOBANCO = edit(tsDadosAdicionais, "cCODIGOBANCO", "CODIGOBANCO");
  cCODIGOAGENCIA = edit(tsDadosAdicionais, "cCODIGOAGENCIA", "CODIGOAGENCIA");
  cCONTACORRENTE = edit(tsDadosAdicionais, "cCONTACORRENTE", "CONTACORRENTE");
  cDATAVENCIMENTO = data(tsDadosAdicionais, "cDATAVENCIMENTO", "DATAVENCIMENTO");
  cNOMEEMITENTE = edit(tsDadosAdicionais, "cNOMEEMITENTE", "NOMEEMITENTE");
  cTELEMITENTE = edit(tsDadosAdicionais, "cTELEMITENTE", "TELEMITENTE");
  cPRACACHEQUE = edit(tsDadosAdicionais, "cPRACACHEQUE", "PRACACHEQUE");
  linha(fa, QStringLiteral("&Banco:"), cCODIGOBANCO);
  linha(fa, QStringLiteral("&Agência:"), cCODIGOAGENCIA);
  linha(fa, QStringLiteral("C&onta Corrente:"), cCONTACORRENTE);
  linha(fa, QStringLiteral("&Vencimento:"), cDATAVENCIMENTO);
  linha(fa, QStringLiteral("&Emitente:"), cNOMEEMITENTE);
  linha(fa, QStringLiteral("&Telefone:"), cTELEMITENTE);
  linha(fa, QStringLiteral("&Praça:"), cPRACACHEQUE);
  // Not bound to the dataset: AjustaCustodia selects the item from TIPOCUSTODIA, and
  // cTIPOCUSTODIACloseUp writes the choice back.
  cTIPOCUSTODIA = new QComboBox(tsDadosAdicionais);
  cTIPOCUSTODIA->setObjectName(QStringLiteral("cTIPOCUSTODIA"));
  cTIPOCUSTODIA->addItem(QStringLiteral("Não Custodiado"), 0);
  cTIPOCUSTODIA->addItem(QStringLiteral("Banco"), 1);
  cTIPOCUSTODIA->addItem(QStringLiteral("Filial"), 2);
  linha(fa, QStringLiteral("Tipo de Cu&stódia:"), cTIPOCUSTODIA);
  gbCustodiaBanco = new QGroupBox(QStringLiteral("Custódia p/ Banco"), tsDadosAdicionais);
  gbCustodiaBanco->setObjectName(QStringLiteral("gbCustodiaBanco"));
  auto* gb = new QFormLayout(gbCustodiaBanco);
  cCODBANCOCUSTODIA = edit(gbCustodiaBanco, "cCODBANCOCUSTODIA", "CODBANCOCUSTODIA");
  cCODAGENCIACUSTODIA = edit(gbCustodiaBanco, "cCODAGENCIACUSTODIA", "CODAGENCIACUSTODIA");
  cDATACUSTODIABANCO = data(gbCustodiaBanco, "cDATACUSTODIABANCO", "DATACUSTODIABANCO");
  cNUMINSCRICAOCH = edit(gbCustodiaBanco, "cNUMINSCRICAOCH", "NUMINSCRICAOCH");
  cCMCCH = edit(gbCustodiaBanco, "cCMCCH", "CMCCH");
  gb->addRow(QStringLiteral("Banco:"), cCODBANCOCUSTODIA);
  gb->addRow(QStringLiteral("Agência:"), cCODAGENCIACUSTODIA);
  gb->addRow(QStringLiteral("Data:"), cDATACUSTODIABANCO);
  gb->addRow(QStringLiteral("&Inscrição:"), cNUMINSCRICAOCH);
  gb->addRow(QStringLiteral("Linha digitável do che&que:"), cCMCCH);
  fa->addWidget(gbCustodiaBanco, r++, 0, 1, 3);
  gbCustodiaFilial = new QGroupBox(QStringLiteral("Custódia p/ Filial"), tsDadosAdicionais);
  gbCustodiaFilial->setObjectName(QStringLiteral("gbCustodiaFilial"));
  auto* gf = new QFormLayout(gbCustodiaFilial);
  cCODFILIALCUSTODIA = edit(gbCustodiaFilial, "cCODFILIALCUSTODIA", "CODFILIALCUSTODIA");
  cDATACUSTODIAFILIAL = data(gbCustodiaFilial, "cDATACUSTODIAFILIAL", "DATACUSTODIAFILIAL");
  gf->addRow(QStringLiteral("Filial:"), cCODFILIALCUSTODIA);
  gf->addRow(QStringLiteral("Data:"), cDATACUSTODIAFILIAL);
  fa->addWidget(gbCustodiaFilial, r++, 0, 1, 3);
  cDATAPRORROGACAO = data(tsDadosAdicionais, "cDATAPRORROGACAO", "DATAPRORROGACAO");
  linha(fa, QStringLiteral("P&rorrogação:"), cDATAPRORROGACAO);
  chkDataVenc = caixa(tsDadosAdicionais, "chkDataVenc",
                      QStringLiteral("Considerar Data de &Vencimento Para o Cálculo do Valor do C&heque"));
  fa->addWidget(chkDataVenc, r++, 0, 1, 3);
  // The item data are the texts stored in TIPOINSCRICAOCH. The empty first item makes the handler
  // clear the field instead of storing a text.
  cTIPOINSCRICAOCH = new QComboBox(tsDadosAdicionais);
  cTIPOINSCRICAOCH->setObjectName(QStringLiteral("cTIPOINSCRICAOCH"));
  cTIPOINSCRICAOCH->addItem(QString(), QString());
  cTIPOINSCRICAOCH->addItem(QStringLiteral("Pessoa Física"), QStringLiteral("1"));
  cTIPOINSCRICAOCH->addItem(QStringLiteral("Pessoa Jurídica"), QStringLiteral("2"));
  linha(fa, QStringLiteral("Categoria do &Emitente:"), cTIPOINSCRICAOCH);
  fa->setRowStretch(r, 1);

  // Complementares
  tsComplementares = pagina("tsComplementares", QStringLiteral("Complementar&es"));
  auto* fc = new QVBoxLayout(tsComplementares);
  CampoComplView = new TPLCampoComplView(tsComplementares);
  CampoComplView->setObjectName(QStringLiteral("CampoComplView"));
  CampoComplView->TableName = QStringLiteral("FXCXCOMPL");
  fc->addWidget(CampoComplView);

  // the reader's panel and hidden edit
  pnlLeitora = new QFrame(this);
  pnlLeitora->setObjectName(QStringLiteral("pnlLeitora"));
  pnlLeitora->setFrameShape(QFrame::StyledPanel);
  auto* pl = new QHBoxLayout(pnlLeitora);
  lblLeitora = new QLabel(QStringLiteral("Aguardando a leitura do cheque ..."), pnlLeitora);
  lblLeitora->setObjectName(QStringLiteral("lblLeitora"));
  btnFecharLeitora = new QToolButton(pnlLeitora);
  btnFecharLeitora->setObjectName(QStringLiteral("btnFecharLeitora"));
  btnFecharLeitora->setText(QStringLiteral("X"));
  btnFecharLeitora->setToolTip(QStringLiteral("Fechar"));
  pl->addWidget(lblLeitora, 1);
  pl->addWidget(btnFecharLeitora);
  pnlLeitora->hide();
  lay->addWidget(pnlLeitora);
  // Receives the characters of a reader that types. It has no height instead of being hidden,
  // since a hidden widget cannot take the keyboard focus, and ClickFocus keeps it out of the Tab
  // order.
  EdtLeitoraChequeTeclado = new QLineEdit(this);
  EdtLeitoraChequeTeclado->setObjectName(QStringLiteral("EdtLeitoraChequeTeclado"));
  EdtLeitoraChequeTeclado->setFixedHeight(0);
  EdtLeitoraChequeTeclado->setFocusPolicy(Qt::ClickFocus);
  EdtLeitoraChequeTeclado->setFrame(false);
  lay->addWidget(EdtLeitoraChequeTeclado);
  TimLeitoraChequesTeclado = new QTimer(this);
  TimLeitoraChequesTeclado->setObjectName(QStringLiteral("TimLeitoraChequesTeclado"));
  // Ten ticks a second while a keyboard reading runs. The running timer also serves as the sign
  // that a reading is in progress, which the Enter filter, keyPressEvent and the text handler
  // test.
  TimLeitoraChequesTeclado->setInterval(100);
  TimLeitoraSerial = new QTimer(this);
  TimLeitoraSerial->setObjectName(QStringLiteral("TimLeitoraSerial"));
  // Started again with each block of data received, so it fires once, 300 ms after the last one,
  // and marks the end of a serial reading.
  TimLeitoraSerial->setSingleShot(true);
  TimLeitoraSerial->setInterval(300);

  auto* botoes = new QHBoxLayout;
  btnLerCheque = new QPushButton(QStringLiteral("&Ler Cheque"), this);
  btnLerCheque->setObjectName(QStringLiteral("btnLerCheque"));
  btnLerCheque->setToolTip(QStringLiteral("Prepara o Sistema para a leitura dos caracteres CMC7 do cheque."));
  btnNovo = new QPushButton(QStringLiteral("No&vo"), this);
  btnNovo->setObjectName(QStringLiteral("btnNovo"));
  btnNovo->hide();
  btnOk = new QPushButton(QStringLiteral("&OK"), this);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  btnAjuda = new QPushButton(QStringLiteral("&Ajuda"), this);
  btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
  botoes->addWidget(btnLerCheque);
  botoes->addWidget(btnNovo);
  botoes->addStretch();
  for (QPushButton* b : {btnOk, btnCancelar, btnAjuda})
    botoes->addWidget(b);
  lay->addLayout(botoes);

  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  connect(btnNovo, &QPushButton::clicked, this, Guarded([this] { btnNovoClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { btnCancelarClick(); }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(HELP_CONTEXT, HelpContext); }));
  connect(btnLerCheque, &QPushButton::clicked, this, Guarded([this] { btnLerChequeClick(); }));
  connect(btnFecharLeitora, &QToolButton::clicked, this, [this] { pnlLeitora->hide(); });
  connect(DescricaoVarHis, &QToolButton::clicked, this, Guarded([this] { DescricaoVarHisClick(); }));
  connect(cPreDatado, &QCheckBox::clicked, this, Guarded([this] { cPreDatadoClick(); }));
  connect(chkParcial, &QCheckBox::clicked, this, Guarded([this] { chkParcialClick(); }));
  connect(chkDataVenc, &QCheckBox::clicked, this, Guarded([this] { chkDataVencClick(); }));
  // activated comes only from a choice by the user, so the setCurrentIndex calls in AjustaCustodia
  // and PreparaCheque do not run these handlers again.
  connect(cTIPOCUSTODIA, QOverload<int>::of(&QComboBox::activated), this,
          Guarded([this](int) { cTIPOCUSTODIACloseUp(); }));
  connect(cCONTABIL, QOverload<int>::of(&QComboBox::activated), this, Guarded([this](int) { AtribuiContabil(); }));
  connect(cTIPOINSCRICAOCH, QOverload<int>::of(&QComboBox::activated), this, Guarded([this](int i) {
            xcx::Edita(Cheque());
            const QString v = cTIPOINSCRICAOCH->itemData(i).toString();
            if (v.isEmpty())
              xcx::C(Cheque(), "TIPOINSCRICAOCH")->Clear();
            else
              xcx::C(Cheque(), "TIPOINSCRICAOCH")->SetAsString(v);
          }));
  connect(PgCtrlCheque, &QTabWidget::currentChanged, this, Guarded([this](int) { PgCtrlChequeChange(); }));
  connect(TimLeitoraChequesTeclado, &QTimer::timeout, this, Guarded([this] { TimLeitoraChequesTecladoTimer(); }));
  connect(TimLeitoraSerial, &QTimer::timeout, this, Guarded([this] { TimLeitoraSerialTimer(); }));
  connect(EdtLeitoraChequeTeclado, &QLineEdit::textChanged, this,
          Guarded([this](const QString&) { EdtLeitoraChequeTecladoChange(); }));
  // These actions run after the focus has really left the control. Most of them return at once
  // while FPronto is false.
  AoSair(cCodCxa, [this] { cCodCxaExit(); });
  AoSair(cDATA, [this] { cDATAExit(); });
  AoSair(cDATAVENCIMENTO, [this] { cDATAVENCIMENTOExit(); });
  AoSair(cVALOR, [this] { cVALORExit(); });
  AoSair(cNUMERODOCUMENTO, [this] { cNUMERODOCUMENTOExit(); });
  AoSair(cTIPOCUSTODIA, [this] { cTIPOCUSTODIACloseUp(); });
  AoSair(EdtLeitoraChequeTeclado, [this] { EdtLeitoraChequeTecladoExit(); });
  // The city on the date line depends on the branch only when OrigemCidadeCh is 2. The text taken
  // on entering avoids a new query when the branch was not changed.
  AoSair(cCODFILIAL->Edit(), [this] {
    if (FPronto && ParametrosPecuno()->OrigemCidadeCh == 2 && cCODFILIAL->Text() != FFilialAoEntrar) {
      CalculaCidade();
      AtualizaDataExtenso();
    }
  });
  connect(btnFilial, &QToolButton::clicked, this, Guarded([this] { btnFilialClick(); }));
  connect(btnDepto, &QToolButton::clicked, this, Guarded([this] { btnDeptoClick(); }));
  // The controls whose entering eventFilter watches. Some already have this filter through AoSair;
  // Qt keeps a filter object only once per watched object, so they do not report twice.
  for (QWidget* w : {static_cast<QWidget*>(cCodCxa), static_cast<QWidget*>(cCODFILIAL->Edit()),
                     static_cast<QWidget*>(cCODDEPARTAMENTO->Edit()), static_cast<QWidget*>(cDATA),
                     static_cast<QWidget*>(cDATAVENCIMENTO), static_cast<QWidget*>(EdtLeitoraChequeTeclado)})
    w->installEventFilter(this);
  // the reader's Enter is caught for every control of the form by a filter of its own, so
  // that the controls' focus events reach eventFilter once
  qApp->installEventFilter(new TFiltroTeclas(this, [this](QObject* Watched, QEvent* Event) {
    // Outside a keyboard reading, Enter keeps its usual effect everywhere.
    if (Event->type() != QEvent::KeyPress || !TimLeitoraChequesTeclado->isActive())
      return false;
    auto* k = static_cast<QKeyEvent*>(Event);
    auto* w = qobject_cast<QWidget*>(Watched);
    // The form is tested apart from its children because isAncestorOf is false for the widget
    // itself. Enter in windows that are not inside the form passes through.
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && w && (w == this || isAncestorOf(w));
  }));

  // the reader's port, unless the reader types
  commLeitora = CriaPortaSerialLeitora();
  // Only the name is set here; the port is opened by the first btnLerChequeClick that needs it.
  if (!LeituraTeclado())
    commLeitora->Nome = ParametrosPecuno()->PortaSerialLeitora.trimmed().isEmpty()
                            ? QStringLiteral("COM2")
                            : ParametrosPecuno()->PortaSerialLeitora.trimmed();
  connect(commLeitora.get(), &TPortaLeitora::Recebido, this, Guarded([this] { commLeitoraRxChar(); }));

  // Both modules are held for the life of the form and given back in the destructor. Cheque()
  // relies on FXCx, so nothing before this point may use it.
  FXCx = GetPEmXCx();
  GetDataModuleRef(FBaixa);
  // a lasting accounting failure gives the issue up; a new one is tried again
  FXCx->OnErroContabilizacao = [this](QVariant& Valor) {
    // Valor brings the failure text in and takes the answer out. The first "X" is only remembered;
    // a second "X" in a row sets 2, while a different text "Y" replaces "X" and leaves Valor as it
    // came. EmiteChequeLinha clears the memory before each issue.
    const QString falha = Valor.toString();
    if (!FUltimaFalhaContabil.isEmpty() && falha == FUltimaFalhaContabil)
      Valor = 2;
    FUltimaFalhaContabil = falha;
  };
  // From here on the bound controls follow the auxiliary cheque record and its complement.
  dsXCxAux->SetDataSet(FXCx->ChequeAux());
  dsChequeCompl->SetDataSet(FXCx->ChequeComplAux());

  QPalette p = palette();
  // Each kind of cheque has its own background. autoFillBackground is needed for a child widget to
  // paint the window colour of its palette.
  p.setColor(QPalette::Window, FTipo == 1 ? QColor(221, 255, 255) : QColor(255, 255, 210));
  setPalette(p);
  setAutoFillBackground(true);

  FLista = Lista;
  // Places the caller's dataset on the first selected entry. STATUSLAN, PAGREC and the other entry
  // fields read in this form come from that row, so nothing may move the dataset while the form is
  // in use.
  FLancamentos->Locate(QStringLiteral("IDLAN"), Lista.first().trimmed().toInt(), {});
  PgCtrlCheque->setCurrentWidget(tsIdentificacao);

  TPECXParametros* par = ParametrosPecuno();
  chkCompensar->hide();
  chkParcial->hide();
  chkImprimir->hide();
  chkCompensar->setChecked(par->BaixarEmissaoChq);
  // The box can start checked by the parameter and still be disabled for want of the right.
  // EmiteChequeLinha tests both states, so a checked but disabled box has no effect.
  chkCompensar->setEnabled(DireitoAcaoFinanceira("actExtratoCompensar"));
  cPreDatado->setVisible(par->UsarChequePre);
  const bool tabUsa[5] = {par->UsarTabOp1, par->UsarTabOp2, par->UsarTabOp3, par->UsarTabOp4, par->UsarTabOp5};
  const QString tabNome[5] = {par->NomeTabOp1, par->NomeTabOp2, par->NomeTabOp3, par->NomeTabOp4, par->NomeTabOp5};
  for (int i = 0; i < 5; ++i) {
    // Without a name of its own, the table keeps the "Tabela n:" label given when the page was
    // built.
    if (!tabNome[i].isEmpty())
      lblTabOp[i]->setText(tabNome[i] + u':');
    lblTabOp[i]->setVisible(tabUsa[i]);
    cCODTBPCN[i]->setVisible(tabUsa[i]);
  }
  // With STATUSLAN 1 the branch can no longer be changed, neither in its field nor through its
  // button.
  if (xcx::Int(FLancamentos, "STATUSLAN") == 1) {
    chkParcial->hide();
    cPreDatado->hide();
    chkCompensar->hide();
    cCodCxa->setEnabled(false);
    cCODFILIAL->setEnabled(false);
    btnFilial->setEnabled(false);
    // The branch label was made by linha and has no member of its own, so it is found through its
    // buddy.
    for (QLabel* l : tsIdentificacao->findChildren<QLabel*>())
      if (l->buddy() == cCODFILIAL)
        l->setEnabled(false);
  }
  resize(620, 410);
}

TfPEdCheque::~TfPEdCheque()
{
  // The filter calls back into this form and its timer. It must go first: as a child it would be
  // deleted only by the base class, after this class's members are gone, and could meet events
  // until then.
  delete findChild<QObject*>(QStringLiteral("FiltroTeclas"), Qt::FindDirectChildrenOnly);
  // Closes the port only if btnLerChequeClick managed to open it.
  if (FPortaAberta && commLeitora)
    commLeitora->Fecha();
  // The callback captures this form, so it is taken off the module before the module is given
  // back. Otherwise a later accounting failure could call into a form that no longer exists.
  if (FXCx) {
    FXCx->OnErroContabilizacao = nullptr;
    ReleasePEmXCx();
  }
  if (FBaixa)
    ReleaseDataModuleRef(FBaixa);
}

TDataSet* TfPEdCheque::Cheque() const { return FXCx->ChequeAux(); }

bool TfPEdCheque::LeituraTeclado() const { return ParametrosPecuno()->PortaSerialLeitora.trimmed() == kTeclado; }

// Registers the action for leaving W and makes this form watch it. Each widget holds one action; a
// second registration replaces the first.
void TfPEdCheque::AoSair(QWidget* W, std::function<void()> Acao)
{
  FAoSair.insert(W, std::move(Acao));
  W->installEventFilter(this);
}

bool TfPEdCheque::eventFilter(QObject* Watched, QEvent* Event)
{
  // the texts on entering are taken when the focus comes into a control, not when it comes
  // back from a closed list or another window
  if (Event->type() == QEvent::FocusIn && QXSLeavesControl(static_cast<QFocusEvent*>(Event))) {
    if (Watched == cCodCxa)
      FContaAoEntrar = cCodCxa->text();
    else if (Watched == cCODFILIAL->Edit())
      FFilialAoEntrar = cCODFILIAL->Text();
    else if (Watched == cCODDEPARTAMENTO->Edit())
      FiltraDepartamentos();
    else if (Watched == cDATA || Watched == cDATAVENCIMENTO)
      FDataAoEntrar = cDATA->text();
    else if (Watched == EdtLeitoraChequeTeclado)
      RunGuarded([this] { EdtLeitoraChequeTecladoEnter(); });
  } else if (Event->type() == QEvent::FocusOut) {
    auto* f = static_cast<QFocusEvent*>(Event);
    // Applies the same test as on entering: a focus loss that does not count as leaving the
    // control starts no exit action.
    if (QXSLeavesControl(f)) {
      auto it = FAoSair.find(Watched);
      if (it != FAoSair.end()) {
        // The action is copied, so the delayed call does not depend on the map entry.
        const auto acao = it.value();
        // Run from the event loop, once the focus change is finished. An exit action may open a
        // message or set the focus itself, which must not happen in the middle of the change.
        // btnOkClick has to process events because of this delay.
        QTimer::singleShot(0, this, Guarded([acao] { acao(); }));
      }
    }
  }
  return TfQXSChild::eventFilter(Watched, Event);
}

void TfPEdCheque::keyPressEvent(QKeyEvent* Event)
{
  // Enter acts as OK only when FormShow made the button the default one, which depends on the
  // preference to use Enter as Tab. During a keyboard reading it must not save, as it may be the
  // end of the reader's input.
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && btnOk->isDefault() &&
      !TimLeitoraChequesTeclado->isActive()) {
    Event->accept();
    btnOk->click();
    return;
  }
  TfQXSChild::keyPressEvent(Event);
}

// Entry point for callers: creates the form, runs it modally and returns its modal result. The
// unique_ptr frees the form, also after an exception, which is why FormClose only hides it.
int TfPEdCheque::EmiteCheque(int Tipo, const QStringList& Lista, TDataSet* Lancamentos, int Modo, bool& Imprimir)
{
  std::unique_ptr<TfPEdCheque> f(new TfPEdCheque(nullptr, Tipo, Lista, Lancamentos));
  f->AfterConstruction();
  return f->Executa(Lista, Modo, Imprimir);
}

// Prepares the cheque record first, since the city, the filters and the rights below read its
// fields or those of the entry, then shows the form. Returns the modal result and sets Imprimir
// from its check box.
int TfPEdCheque::Executa(const QStringList& Lista, int Modo, bool& Imprimir)
{
  FLista = Lista;
  FModo = Modo;
  // Stays false until the end of FormShow, so that filling in the record and moving the focus do
  // not set off the exit handlers.
  FPronto = false;
  PreparaCheque();
  TPECXParametros* par = ParametrosPecuno();
  // PAGREC 1 uses the parameter for receivables, another value the one for payables. With it on,
  // settling is offered as a choice, and only for an entry with STATUSLAN 0.
  const bool desvincula = xcx::Int(FLancamentos, "PAGREC") == 1 ? par->DesvinculaBxCompReceber : par->DesvinculaBxComp;
  chkBaixar->setVisible(desvincula && xcx::Int(FLancamentos, "STATUSLAN") == 0);
  CalculaCidade();
  // The number of a received cheque is typed, so Tab stops there. That of an issued one is
  // assigned by AtribuiNumeroCheque, so the field is reached only by a click.
  cNUMERODOCUMENTO->setFocusPolicy(FTipo == 1 ? Qt::StrongFocus : Qt::ClickFocus);
  const int tipoContabil = xcx::Int(FLancamentos, "TIPOCONTABILLAN");
  // Three conditions must hold together: the right to change CONTABIL, the accounting integration,
  // and an entry with TIPOCONTABILLAN 1 or 2. The event code also needs a right of its own.
  const bool contabil = UserPodeAlterar(QStringLiteral("FXCX"), QStringLiteral("CONTABIL")) &&
                        par->IntegracaoQXRatium && (tipoContabil == 1 || tipoContabil == 2);
  cCONTABIL->setEnabled(contabil);
  cCODEVENTO->setEnabled(contabil && UserPodeAlterar(QStringLiteral("FXCX"), QStringLiteral("CODEVENTO")));
  cNOMEEVENTO->setEnabled(contabil);
  // the financial application's accounting events of the company
  QString eventos;
  FiltroEventosContabeis(CodColigadaAtual(), false, eventos);
  cCODEVENTO->SetFilter(eventos);
  cNOMEEVENTO->SetFilter(eventos);
  cCODFILIAL->SetFilter(QStringLiteral("CODCOLIGADA = :COLIGADA"), {{QStringLiteral("COLIGADA"), CodColigadaAtual()}});
  // Uses the branch of the cheque, so it has to follow PreparaCheque.
  FiltraDepartamentos();
  for (QWidget* w :
       {static_cast<QWidget*>(cCODDEPARTAMENTO), static_cast<QWidget*>(btnDepto), static_cast<QWidget*>(lblDepto)})
    w->setVisible(par->UsarDepartamento);
  const int r = ShowModal();
  Imprimir = chkImprimir->isChecked();
  return r;
}

// Opens a new cheque record and fills it from the entries. The order matters: account and quote
// are set before the value is worked out and validated, and the number comes after the account.
void TfPEdCheque::PreparaCheque()
{
  TDataSet* c = Cheque();
  // A record left open from before is dropped, as Append must not mix with or save its values.
  if (EmEdicao(c))
    c->Cancel();
  c->Append();
  FXCx->InicializaChequeLista(FLista, FLancamentos, FModo, FTipo);
  FXCx->CopiaClassificacaoCheque(FLancamentos, FModo, FLista);
  TPEUserSetup* pref = PEUserSetup();
  // The last account used is only a default: it is taken when the entries brought none and the
  // preference asks for it. Company and account code are set together, because the two identify
  // the account.
  if (xcx::Txt(c, "CODCXA").isEmpty() && !pref->UltimaCxaCheque().isEmpty() && pref->SalvarUltCCaixaEmissaoCheque()) {
    xcx::C(c, "CODCOLCXA")->SetAsInteger(pref->UltimaColCxaCheque());
    xcx::C(c, "CODCXA")->SetAsString(pref->UltimaCxaCheque());
  }
  // With this parameter the quote goes in before the value; a later change of quote makes AposData
  // work out the value again.
  if (ParametrosPecuno()->UsarMoedaVinculoAdiantamento)
    FXCx->AtualizaCotacaoInclusao(xcx::Txt(FLancamentos, "CODMOEVALORORIGINAL"), c);
  FXCx->AtribuiValorCheque(FLista, FLancamentos, FModo, chkDataVenc->isChecked(), chkParcial->isChecked());
  FXCx->ValidaValorCheque(FLancamentos, chkParcial->isChecked(), chkDataVenc->isChecked(), FTipo);
  // Only the case of a cheque for an entry with STATUSLAN 1 gets its number here; otherwise
  // cCodCxaExit gives one when the account of an issued cheque changes.
  if (FTipo == 2 && ParametrosPecuno()->UsarChqLanBaixado && xcx::Int(FLancamentos, "STATUSLAN") == 1)
    FXCx->AtribuiNumeroCheque(c);
  if (FTipo == 1)
    FXCx->PreencheEmitenteCheque(c, FLancamentos, FTipo);
  const int contabil = xcx::Int(c, "CONTABIL");
  // findData returns -1 for a value without an item, and qMax turns that into the first item. So 3
  // selects index 2, while 2, which has no item, shows "Não Contábil"; the field itself is not
  // changed.
  cCONTABIL->setCurrentIndex(qMax(0, cCONTABIL->findData(contabil)));
}

// Completes the screen from the prepared record. FPronto is set last, so the focus changes and
// values set here count as preparation and not as input from the user.
void TfPEdCheque::FormShow()
{
  TfQXSChild::FormShow();
  TPECXParametros* par = ParametrosPecuno();
  const bool contabil = par->IntegracaoQXRatium;
  cCONTABIL->setVisible(contabil);
  lblContabil->setVisible(contabil);
  for (QWidget* w :
       {static_cast<QWidget*>(cCODEVENTO), static_cast<QWidget*>(cNOMEEVENTO), static_cast<QWidget*>(lblEvento)})
    w->setVisible(contabil);
  // settling at the issue needs the access right of the settlement
  chkBaixar->setEnabled(UserHasRight(kMenuBaixa, 0));
  // isHidden tells whether the box itself was hidden by Executa; isVisible would also be false
  // while a parent is not on screen. The box starts checked only if it is offered, allowed and
  // preferred.
  chkBaixar->setChecked(!chkBaixar->isHidden() && chkBaixar->isEnabled() && PEUserSetup()->BaixaNaEmissaoDeCheque());
  FContaAoEntrar.clear();
  FColigadaConta = 0;
  // A single entry that already has a partial cheque can only receive further partial ones, so the
  // box is checked and locked.
  if (FLista.size() == 1 && xcx::Int(FLancamentos, "TEMCHEQUEPARCIAL") == 1) {
    chkParcial->setChecked(true);
    chkParcial->setEnabled(false);
    // setChecked does not send the clicked signal, so the handler that opens the value and shows
    // btnNovo is called by hand. Its focus on the value is undone further down by the focus on the
    // account.
    chkParcialClick();
  }
  AtualizaExtenso();
  AtualizaDataExtenso();
  ConfereColigadaConta();
  AjustaCustodia();
  AjustaPaginas();
  cCodCxa->setEnabled(true);
  // An issued cheque that is not pre-dated does not take the stored custody data, because
  // EmiteChequeLinha refuses such data on it.
  if (FTipo == 1 || xcx::Int(Cheque(), "PREDATADO") == 1)
    CarregaCustodiaPreferencias();
  TPEUserSetup* pref = PEUserSetup();
  // Received and issued cheques keep separate stored names. A stored name replaces the one that
  // the preparation put in NOMINAL.
  if (FTipo == 1 && pref->GuardarVarNominalChReceber() && !pref->VarNominalChReceber().isEmpty()) {
    xcx::Edita(Cheque());
    xcx::C(Cheque(), "NOMINAL")->SetAsString(pref->VarNominalChReceber());
  } else if (FTipo == 2 && pref->GuardarVarNominalChPagar() && !pref->VarNominalChPagar().isEmpty()) {
    xcx::Edita(Cheque());
    xcx::C(Cheque(), "NOMINAL")->SetAsString(pref->VarNominalChPagar());
  }
  btnOk->setDefault(pref->GetUsarEnterComoTab() == 0);
  cCodCxa->setFocus();
  // Taken after the focus is set: leaving the account unchanged must not assign a new cheque
  // number.
  FContaAoEntrar = cCodCxa->text();
  FPronto = true;
}

void TfPEdCheque::FormClose(TCloseAction& Action)
{
  TDataSet* c = Cheque();
  TPEUserSetup* pref = PEUserSetup();
  // The preferences are read from the record, so this block has to come before the Cancel below,
  // which drops the unsaved values. It runs however the form was closed.
  if ((FTipo == 1 || xcx::Int(c, "PREDATADO") == 1) && pref->GuardarDadosCustodiaCheque()) {
    pref->SetTipoCustodia(qint16(xcx::Int(c, "TIPOCUSTODIA")));
    pref->SetDataCustodiaBanco(xcx::Dt(c, "DATACUSTODIABANCO").startOfDay());
    pref->SetCodBancoCustodia(xcx::Txt(c, "CODBANCOCUSTODIA"));
    pref->SetCodAgenciaCustodia(xcx::Txt(c, "CODAGENCIACUSTODIA"));
    pref->SetDataCustodiaFilial(xcx::Dt(c, "DATACUSTODIAFILIAL").startOfDay());
    pref->SetCodFilialCustodia(qint16(xcx::Int(c, "CODFILIALCUSTODIA")));
    pref->SetLnDigitavelCustodia(xcx::Txt(c, "CMCCH"));
    pref->SetInscricaoCustodia(xcx::Txt(c, "NUMINSCRICAOCH"));
    pref->SetTipoInscricaoChCustodia(xcx::Txt(c, "TIPOINSCRICAOCH"));
  }
  if (FTipo == 1 && pref->GuardarVarNominalChReceber())
    pref->SetVarNominalChReceber(xcx::Txt(c, "NOMINAL"));
  if (FTipo == 2 && pref->GuardarVarNominalChPagar())
    pref->SetVarNominalChPagar(xcx::Txt(c, "NOMINAL"));
  // A record still open here was not issued; it must not stay behind in the module's dataset,
  // which outlives the form's use of it.
  if (EmEdicao(c))
    c->Cancel();
  // the caller frees the form
  Action = caHide;
}

// ---------------------------------------------------------------------------
// Saving

void TfPEdCheque::btnOkClick()
{
  // A click by keyboard can leave the focus in the field being typed in. Moving it to the button
  // makes that field be left, and processEvents runs the delayed exit actions, so Grava sees their
  // results.
  btnOk->setFocus();
  QCoreApplication::processEvents();
  Grava();
}

// Checks and issues the cheque; true only when the form ends with mrOk. Errors are shown here and
// turned into mrNone, so the form stays open with its data and FPronto is set again for further
// input.
bool TfPEdCheque::Grava()
{
  TDataSet* c = Cheque();
  try {
    // the pending exits first
    for (QWidget* w : {static_cast<QWidget*>(cVALOR), static_cast<QWidget*>(cNUMERODOCUMENTO)})
      if (auto* e = qobject_cast<TQXSDBLineEdit*>(w))
        e->DoExit();
    // The date is checked again because OK can be pressed without the date field having been left.
    if (EmEdicao(c) && xcx::Dt(c, "DATA").isValid())
      AjustaDataDiaUtil(cDATA, "DATA");
    // From here on, focus changes caused by the messages below must not recalculate the value.
    FPronto = false;
    FConfirma = ExecSQLValor(QStringLiteral("SELECT CONFIRMABTNOK FROM GUSUARIO WHERE CODUSUARIO = :1"),
                             {QXSApplication()->GetCodUsuario()}, 0)
                    .toInt() == 1;
    // A copy, since the question about a repeated number can replace the confirmation for this one
    // save without changing FConfirma.
    bool confirma = FConfirma;
    try {
      FXCx->VerificaChequeExistente(xcx::Txt(c, "NUMERODOCUMENTO"), xcx::Txt(c, "CODCXA"), xcx::Int(c, "CODCOLCXA"),
                                    FTipo);
    } catch (const Exception& e) {
      // A number already in use is an error, except for an issued cheque when the parameter allows
      // it; then the user decides. The rethrown exception goes to the outer handler, which shows
      // it.
      if (FTipo != 2 || !ParametrosPecuno()->PermitirChNumJaUtilizado)
        throw;
      if (MessageDlg(e.Message() + u'\n' + QStringLiteral("Confirma Operação?"), mtConfirmation, mbYes | mbNo) !=
          mrYes) {
        SetModalResult(mrNone);
        FPronto = true;
        return false;
      }
      // The user has just agreed to the operation, so EmiteChequeLinha does not ask a second time.
      confirma = false;
    }
    EmiteChequeLinha(confirma);
    return ModalResult() == mrOk;
  } catch (const Exception& e) {
    SetModalResult(mrNone);
    FPronto = true;
    MessageDlg(e.Message(), mtError, mbOK);
    return false;
  }
}

// Issues the cheque if its record is open. It throws on invalid custody data, and Grava reports
// that; once the issue is done it sets mrOk before the later steps, so their failures cannot undo
// the result.
void TfPEdCheque::EmiteChequeLinha(bool Confirma)
{
  TDataSet* c = Cheque();
  // Nothing was entered in the record, so there is nothing to issue: it is dropped and the form
  // still ends with mrOk.
  if (EmEdicao(c) && !c->Modified()) {
    c->Cancel();
    SetModalResult(mrOk);
    return;
  }
  // One filled custody field is enough. A cheque with PREDATADO 1 but no due date is refused just
  // like one that is not pre-dated.
  const bool custodia = xcx::Int(c, "TIPOCUSTODIA") != 0 || !xcx::C(c, "DATACUSTODIAFILIAL")->IsNull() ||
                        !xcx::C(c, "DATACUSTODIABANCO")->IsNull() || !xcx::Txt(c, "CODBANCOCUSTODIA").isEmpty() ||
                        !xcx::Txt(c, "CODAGENCIACUSTODIA").isEmpty() || xcx::Int(c, "CODFILIALCUSTODIA") != 0;
  if ((xcx::C(c, "DATAVENCIMENTO")->IsNull() || xcx::Int(c, "PREDATADO") == 0) && custodia)
    throw Exception(
        QStringLiteral("Os dados de custódia só podem ser preenchidos se o cheque for pré-datado e com a "
                       "data de vencimento preenchida."));
  if (!EmEdicao(c))
    return;
  // A "no" keeps the record open and the form usable: mrNone holds the form and FPronto lets the
  // exit handlers work again.
  if (Confirma && MessageDlg(QStringLiteral("Confirma Emissão?"), mtConfirmation, mbYes | mbNo) != mrYes) {
    SetModalResult(mrNone);
    FPronto = true;
    return;
  }
  // Each issue starts without a remembered failure; otherwise a text left from the last attempt
  // would make the first failure of this one count as a repeated one.
  FUltimaFalhaContabil.clear();
  // Fills FGerados with the cheques made, which CompensaCheques needs below.
  FXCx->EmiteChequesLancamentos(FTipo, FModo, FGerados, chkDataVenc->isChecked(), chkParcial->isChecked(), FLancamentos,
                                FLista);
  SetModalResult(mrOk);
  // the issue stands: what follows only warns
  try {
    TDadosBaixa dados;
    dados.SetDataBaixa(DataBaixaCheque());
    // each only with its right: a box the user may not change does not act for him
    CompensaCheques(FGerados, chkCompensar->isChecked() && chkCompensar->isEnabled(),
                    chkBaixar->isChecked() && chkBaixar->isEnabled(), true, FTipo, dados.GetDataBaixa());
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtWarning, mbOK);
  }
}

// The date for settling: that of the cheque if the parameter says so, otherwise the one that
// GetDataPorTipo takes from the first entry by the default for receivables or payables. An entry
// that is not found gives an invalid date.
QDate TfPEdCheque::DataBaixaCheque()
{
  if (ParametrosPecuno()->DataChequeDoExtrato)
    return xcx::Dt(Cheque(), "DATA");
  const int idLan = FLista.first().trimmed().toInt();
  // The entry is read afresh from the database, so the date rests on its state after the issue and
  // not on the caller's dataset.
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                        {CodColigadaAtual(), idLan});
  if (q->IsEmpty())
    return QDate();
  const int tipo = xcx::Int(q.get(), "PAGREC") == 1 ? ParametrosPecuno()->DataDefaultBaixaReceber
                                                    : ParametrosPecuno()->DataDefaultBaixaPagar;
  return GetDataPorTipo(q.get(), tipo, true);
}

// Saves the current partial cheque and prepares another for the remainder. Grava's result is not
// tested, because the modal result is decided again at the end from the amount left.
void TfPEdCheque::btnNovoClick()
{
  TDataSet* c = Cheque();
  Grava();
  // Once a series of partial cheques has begun, the choice can no longer be taken back.
  chkParcial->setEnabled(false);
  // the next partial cheque, also after a failed save
  xcx::Edita(c);
  FXCx->AtribuiNumeroCheque(c);
  const Currency resta = ValorRestanteChequeParcial(c, FLancamentos, chkParcial->isChecked(), chkDataVenc->isChecked());
  xcx::Edita(c);
  xcx::C(c, "VALOR")->SetAsCurrency(resta);
  AtualizaExtenso();
  FPronto = true;
  cVALOR->setFocus();
  // With 600 left, VALOR shows 600 and mrNone, which replaces the mrOk of the save, keeps the form
  // open. With 0 left the entries are covered and mrOk ends the form.
  if (resta == Currency())
    SetModalResult(mrOk);
  else
    SetModalResult(mrNone);
}

void TfPEdCheque::btnCancelarClick()
{
  // Switched off before the question, so that leaving a field for the message box does not
  // recalculate or warn. A "no" switches it on again.
  FPronto = false;
  TDataSet* c = Cheque();
  if (EmEdicao(c) && c->Modified() &&
      MessageDlg(QStringLiteral("Confirma Cancelamento?"), mtConfirmation, mbYes | mbNo) != mrYes) {
    FPronto = true;
    return;
  }
  if (EmEdicao(c))
    c->Cancel();
  SetModalResult(mrCancel);
}

// ---------------------------------------------------------------------------
// Fields

void TfPEdCheque::cCodCxaExit()
{
  // The test on the text matters for issued cheques: without it, merely passing through the field
  // would assign another cheque number.
  if (!FPronto || cCodCxa->text() == FContaAoEntrar)
    return;
  TDataSet* c = Cheque();
  // the account is one of the current company
  if (!xcx::Txt(c, "CODCXA").isEmpty() && xcx::C(c, "CODCOLCXA")->IsNull()) {
    xcx::Edita(c);
    xcx::C(c, "CODCOLCXA")->SetAsInteger(CodColigadaAtual());
  }
  if (FTipo == 2 && EmEdicao(c))
    FXCx->AtribuiNumeroCheque(c);
  // Remembers the account just dealt with, so a second exit with the same text does nothing.
  FContaAoEntrar = cCodCxa->text();
  ConfereColigadaConta();
}

// Brings the partial box, the company of the account, the currency check and the account
// description into line with the record. Runs from FormShow and after a change of account.
void TfPEdCheque::ConfereColigadaConta()
{
  TDataSet* c = Cheque();
  const bool parcial = xcx::Int(FLancamentos, "TEMCHEQUEPARCIAL") == 1;
  if (parcial) {
    chkParcial->setChecked(true);
    chkParcial->setEnabled(false);
  } else if (FLista.size() > 1 || xcx::Int(FLancamentos, "TEMCHEQUEPARCIAL") != 1)
    chkParcial->setEnabled(true);
  FColigadaConta = CodColigadaAtual();
  const QString conta = xcx::Txt(c, "CODCXA");
  if (!conta.isEmpty()) {
    if (xcx::C(c, "CODCOLCXA")->IsNull()) {
      xcx::Edita(c);
      xcx::C(c, "CODCOLCXA")->SetAsInteger(CodColigadaAtual());
    }
    try {
      // A currency conflict is only reported and the focus goes back to the account; the code
      // typed stays in the record and its description is still shown.
      FXCx->ConsisteMoedaContaCheque(c);
    } catch (const Exception& e) {
      MessageDlg(e.Message(), mtInformation, mbOK);
      cCodCxa->setFocus();
    }
  }
  const QString desc =
      conta.isEmpty()
          ? QString()
          : ExecSQLValor(QStringLiteral("SELECT DESCRICAO FROM FCXA WHERE CODCOLIGADA = :1 AND CODCXA = :2"),
                         {xcx::Int(c, "CODCOLCXA"), conta}, QString())
                .toString();
  lblDescCxa->setText(desc);
  lblDescCxa->setToolTip(desc);
}

void TfPEdCheque::AjustaDataDiaUtil(TQXSDBEditDate* Edit, const char* Campo)
{
  (void)Edit;
  TDataSet* c = Cheque();
  const QDate data = xcx::Dt(c, Campo);
  // An empty date is left alone; whether one is required is not decided here.
  if (!data.isValid())
    return;
  QString motivo;
  const QDate util = FXCx->DiaUtilCheque(motivo, data);
  // A message and a change come only when another day is returned. DiaUtilCheque also fills
  // motivo, the reason shown in the message.
  if (util.isValid() && util != data) {
    MessageDlg(QStringLiteral("O dia \"%1\" é %2. ").arg(FormatDateShort(data), motivo) +
                   QStringLiteral("A data será alterada para \"%1\".").arg(FormatDateShort(util)),
               mtInformation, mbOK);
    xcx::Edita(c);
    xcx::SetDt(c, Campo, util);
  }
}

// Shared by both date fields: moves the date to a working day, renews the date line and the quote,
// and works out the value again if needed. The working day comes first, so the later steps use the
// final date.
void TfPEdCheque::AposData(const char* Campo)
{
  if (!FPronto)
    return;
  TDataSet* c = Cheque();
  if (xcx::C(c, Campo)->IsNull())
    return;
  AjustaDataDiaUtil(nullptr, Campo);
  AtualizaDataExtenso();
  bool cotacao = false;
  if (ParametrosPecuno()->UsarMoedaVinculoAdiantamento) {
    // The old quote is kept to see whether the date brought a new one, which calls for a new value
    // even if the date text is the same.
    const double antes = xcx::C(c, "COTACAOINCLUSAO")->AsFloat();
    FXCx->AtualizaCotacaoInclusao(xcx::Txt(FLancamentos, "CODMOEVALORORIGINAL"), c);
    cotacao = xcx::C(c, "COTACAOINCLUSAO")->AsFloat() != antes;
  }
  // Without a new quote, the value is renewed only for an entry with STATUSLAN 0 and a changed
  // text. An exception from it does not stop the exit, and the date stays as entered.
  if ((xcx::Int(FLancamentos, "STATUSLAN") == 0 && cDATA->text() != FDataAoEntrar) || cotacao) {
    try {
      RecalculaValor();
    } catch (const Exception&) {
    }
  }
  FDataAoEntrar = cDATA->text();
}

void TfPEdCheque::cDATAExit() { AposData("DATA"); }

void TfPEdCheque::cDATAVENCIMENTOExit() { AposData("DATAVENCIMENTO"); }

void TfPEdCheque::RecalculaValor()
{
  TDataSet* c = Cheque();
  // The value of a partial cheque belongs to the user, so it is checked but not replaced.
  // Otherwise the total is worked out from the entries and overwrites VALOR.
  if (chkParcial->isChecked()) {
    try {
      FXCx->ValidaValorCheque(FLancamentos, true, chkDataVenc->isChecked(), FTipo);
    } catch (const Exception& e) {
      MessageDlg(e.Message(), mtInformation, mbOK);
    }
  } else {
    const Currency antes = xcx::Val(c, "VALOR");
    const Currency valor = FXCx->ValorChequeLancamentos(FLista, FLancamentos, FModo, chkDataVenc->isChecked());
    xcx::Edita(c);
    xcx::C(c, "VALOR")->SetAsCurrency(valor);
    // Reported only when the amount differs. The format gets one zero per decimal place: 2 gives
    // "#,##0.00", and qMax turns a negative setting into none.
    if (valor != antes)
      MessageDlg(QStringLiteral("O valor do cheque foi alterado para R$ %1.")
                     .arg(DbConvert::FormatFloat(QStringLiteral("#,##0.") +
                                                     QString(qMax(0, ParametrosPecuno()->NumCasasDecimais), u'0'),
                                                 valor.ToDouble())),
                 mtInformation, mbOK);
  }
  // VALOR may have changed, and the amount in words is not bound to the field.
  AtualizaExtenso();
}

void TfPEdCheque::cVALORExit()
{
  if (!FPronto)
    return;
  // C++ takes the first handler that fits, so the general Exception has to stay last. In none of
  // the cases does the exception leave this method.
  try {
    FXCx->ValidaValorCheque(FLancamentos, chkParcial->isChecked(), chkDataVenc->isChecked(), FTipo);
  } catch (const EValorChqParcial& e) {
    MessageDlg(e.Message(), mtInformation, mbOK);
    // A refused partial value ends the partial mode. The handler is called by hand, as setChecked
    // sends no clicked signal; it locks the field and works out the full value again.
    chkParcial->setChecked(false);
    chkParcialClick();
  } catch (const EValorCheque& e) {
    MessageDlg(e.Message(), mtInformation, mbOK);
    // The page is changed first because a control on a hidden page cannot take the focus.
    PgCtrlCheque->setCurrentWidget(tsIdentificacao);
    cVALOR->setFocus();
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtInformation, mbOK);
  }
  AtualizaExtenso();
}

void TfPEdCheque::cNUMERODOCUMENTOExit()
{
  if (FPronto && !xcx::Txt(Cheque(), "NUMERODOCUMENTO").isEmpty())
    FXCx->FormataNumeroDocumento(Cheque());
}

// Switches between the two modes of the value: open, reachable by Tab and with btnNovo for a
// partial cheque, or locked and worked out from the entries. While FPronto is false the value is
// not recalculated.
void TfPEdCheque::chkParcialClick()
{
  const bool parcial = chkParcial->isChecked();
  cVALOR->SetReadOnly(!parcial);
  cVALOR->setFocusPolicy(parcial ? Qt::StrongFocus : Qt::ClickFocus);
  btnNovo->setVisible(parcial);
  if (parcial)
    cVALOR->setFocus();
  else if (FPronto)
    RecalculaValor();
}

void TfPEdCheque::chkDataVencClick()
{
  if (FPronto)
    RecalculaValor();
}

void TfPEdCheque::AtribuiContabil()
{
  xcx::Edita(Cheque());
  xcx::C(Cheque(), "CONTABIL")->SetAsInteger(cCONTABIL->currentData().toInt());
}

// Writes VALOR in words below the amount. The names of the currency and its fraction, singular and
// plural, come from GMOEDA by the local symbol, or by "R$" if none is set.
void TfPEdCheque::AtualizaExtenso()
{
  const QString simbolo = SimboloMoedaLocal.isEmpty() ? QStringLiteral("R$") : SimboloMoedaLocal;
  auto m = OpenSQLQuery(QStringLiteral("SELECT INTEIROSINGULAR, INTEIROPLURAL, FRACSINGULAR, FRACPLURAL FROM GMOEDA "
                                       "WHERE SIMBOLO = :1"),
                        {simbolo});
  const Currency valor = xcx::Val(Cheque(), "VALOR");
  QString texto;
  // Zero or a negative value has no words; the line is then made of filler alone, for 400 missing
  // characters.
  if (valor > Currency())
    texto = ValorPorExtenso(valor, xcx::Txt(m.get(), "INTEIROSINGULAR"), xcx::Txt(m.get(), "INTEIROPLURAL"),
                            xcx::Txt(m.get(), "FRACSINGULAR"), xcx::Txt(m.get(), "FRACPLURAL"));
  lblExtenso->setText(CompletaExtensoCheque(texto, 400));
}

// Limits the lookup to active departments of the cheque's branch. It runs again each time the
// department is entered, because the branch may have changed since.
void TfPEdCheque::FiltraDepartamentos()
{
  cCODDEPARTAMENTO->SetFilter(QStringLiteral("CODCOLIGADA = :COLIGADA AND CODFILIAL = :FILIAL AND ATIVO = 'T'"),
                              {{QStringLiteral("COLIGADA"), CodColigadaAtual()},
                               {QStringLiteral("FILIAL"), xcx::Int(Cheque(), "CODFILIAL")}});
}

// The registry's edit form on the row of the code; true when it closed with OK. The
// registry's table is held through its shared use count while the form is open, so the
// form gives back only its own use of it.
template <class T>
static bool ChequeCadastro(QWidget* Dono, TDataSet* Tabela, const QString& Chaves, const QVariant& Valores)
{
  // Without the registry's table there is no form to open; the callers treat this like a cancelled
  // one.
  if (!Tabela)
    return false;
  ActivateDataSets({Tabela});
  // The guard also works after an exception. Being declared before the form, it is destroyed after
  // it, so the table stays active until the form is gone.
  const auto devolve = qScopeGuard([Tabela] { DeactivateDataSets({Tabela}); });
  Tabela->Locate(Chaves, Valores, {});
  std::unique_ptr<T> f(CreateForm<T>(Dono));
  return f->ShowModal() == mrOk;
}

void TfPEdCheque::btnFilialClick()
{
  // If the registry was not closed with OK, the lookup lists are left as they are.
  if (!ChequeCadastro<TfdFilial>(this, dmQXSData ? dmQXSData->Filial : nullptr, QStringLiteral("CODFILIAL"),
                                 xcx::Int(Cheque(), "CODFILIAL")))
    return;
  // A lookup query that is already open would go on showing the old rows, so it is reopened before
  // the field reloads its description.
  if (fPEmLookup && fPEmLookup->qLookFil->Active())
    ReopenDataSet(fPEmLookup->qLookFil);
  cCODFILIAL->Reload();
}

void TfPEdCheque::btnDeptoClick()
{
  // A department is identified by branch and code together, so both go into the search.
  if (!ChequeCadastro<TfdDepto>(this, dmQXSData ? dmQXSData->Depto : nullptr,
                                QStringLiteral("CODFILIAL;CODDEPARTAMENTO"),
                                QVariantList{xcx::Int(Cheque(), "CODFILIAL"), xcx::Txt(Cheque(), "CODDEPARTAMENTO")}))
    return;
  if (fPEmLookup && fPEmLookup->qLookDep->Active())
    ReopenDataSet(fPEmLookup->qLookDep);
  cCODDEPARTAMENTO->Reload();
}

// Keeps in FCidade the city for the date line: the company's for OrigemCidadeCh 1, otherwise that
// of the cheque's branch, which is empty for branch 0. AtualizaDataExtenso only reads it, so this
// has to run first.
void TfPEdCheque::CalculaCidade()
{
  if (ParametrosPecuno()->OrigemCidadeCh == 1)
    FCidade = ExecSQLValor(QStringLiteral("SELECT CIDADE FROM GCOLIGADA WHERE CODCOLIGADA = :1"), {CodColigadaAtual()},
                           QString())
                  .toString();
  else {
    const int filial = xcx::Int(Cheque(), "CODFILIAL");
    FCidade = filial == 0 ? QString()
                          : ExecSQLValor(QStringLiteral("SELECT CIDADE FROM GFILIAL WHERE CODCOLIGADA = :1 AND "
                                                        "CODFILIAL = :2"),
                                         {CodColigadaAtual(), filial}, QString())
                                .toString();
  }
}

void TfPEdCheque::AtualizaDataExtenso()
{
  const QDate d = xcx::Dt(Cheque(), "DATA");
  // A fixed locale keeps the month name in Portuguese on any system. The quotes protect " de ",
  // whose "d" would be read as a day. City "Recife" and 5 March 2024 give "Recife, 05 de março de
  // 2024 ".
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  lblDataExtenso->setText(FCidade + QStringLiteral(", ") +
                          (d.isValid() ? br.toString(d, QStringLiteral("dd' de 'MMMM' de 'yyyy ")) : QString()));
}

// ---------------------------------------------------------------------------
// Custody, pre-dated cheques, pages

void TfPEdCheque::AjustaCustodia()
{
  TDataSet* c = Cheque();
  const int tipo = xcx::Int(c, "TIPOCUSTODIA");
  cTIPOCUSTODIA->setCurrentIndex(qMax(0, cTIPOCUSTODIA->findData(tipo)));
  const bool banco = tipo == 1, filial = tipo == 2;
  gbCustodiaBanco->setEnabled(banco);
  gbCustodiaFilial->setEnabled(filial);
  // Outside editing only the controls are adjusted, as the fields below cannot be written.
  if (!EmEdicao(c))
    return;
  if (banco) {
    QDate d;
    // The parameter names the source of the bank custody date: 1 the application's base date, 3
    // the due date, 4 the cheque date. With another value d stays invalid.
    switch (ParametrosPecuno()->DataCustCh) {
    case 1: d = QXSApplication()->GetDataBase(); break;
    case 3: d = xcx::Dt(c, "DATAVENCIMENTO"); break;
    case 4: d = xcx::Dt(c, "DATA"); break;
    default: break;
    }
    xcx::SetDt(c, "DATACUSTODIABANCO", d);
  } else {
    // Fields of the kind not chosen are emptied, since EmiteChequeLinha counts a leftover as
    // custody data. Those already null are not touched.
    for (const char* f : {"DATACUSTODIABANCO", "CODBANCOCUSTODIA", "CODAGENCIACUSTODIA"})
      if (!xcx::C(c, f)->IsNull())
        xcx::C(c, f)->Clear();
  }
  if (filial) {
    if (!xcx::C(c, "DATAVENCIMENTO")->IsNull())
      xcx::SetDt(c, "DATACUSTODIAFILIAL", xcx::Dt(c, "DATAVENCIMENTO"));
  } else {
    for (const char* f : {"DATACUSTODIAFILIAL", "CODFILIALCUSTODIA"})
      if (!xcx::C(c, f)->IsNull())
        xcx::C(c, f)->Clear();
  }
}

void TfPEdCheque::cTIPOCUSTODIACloseUp()
{
  TDataSet* c = Cheque();
  const int tipo = cTIPOCUSTODIA->currentData().toInt();
  // Also runs on leaving the combo, so the record is put in edit only if the choice differs from
  // the field. The second part covers a chosen kind while the field is still null.
  if (xcx::Int(c, "TIPOCUSTODIA") != tipo || (tipo != 0 && xcx::C(c, "TIPOCUSTODIA")->IsNull())) {
    xcx::Edita(c);
    xcx::C(c, "TIPOCUSTODIA")->SetAsInteger(tipo);
  }
  AjustaCustodia();
}

// Fills the custody fields from the user's stored data, if storing them is switched on. It
// overwrites what the record holds, so it is called on first showing or when a cheque becomes
// pre-dated.
void TfPEdCheque::CarregaCustodiaPreferencias()
{
  TPEUserSetup* pref = PEUserSetup();
  if (!pref->GuardarDadosCustodiaCheque())
    return;
  TDataSet* c = Cheque();
  xcx::Edita(c);
  xcx::C(c, "TIPOCUSTODIA")->SetAsInteger(pref->TipoCustodia());
  // An empty stored text clears the field instead of writing an empty text to it.
  auto texto = [&](const char* Campo, const QString& Valor) {
    if (Valor.isEmpty())
      xcx::C(c, Campo)->Clear();
    else
      xcx::C(c, Campo)->SetAsString(Valor);
  };
  texto("CODBANCOCUSTODIA", pref->CodBancoCustodia());
  texto("CODAGENCIACUSTODIA", pref->CodAgenciaCustodia());
  if (pref->CodFilialCustodia() != 0)
    xcx::C(c, "CODFILIALCUSTODIA")->SetAsInteger(pref->CodFilialCustodia());
  texto("CMCCH", pref->LnDigitavelCustodia());
  texto("NUMINSCRICAOCH", pref->InscricaoCustodia());
  texto("TIPOINSCRICAOCH", pref->TipoInscricaoChCustodia());
  if (pref->DataCustodiaBanco().isValid())
    xcx::SetDt(c, "DATACUSTODIABANCO", pref->DataCustodiaBanco().date());
  if (pref->DataCustodiaFilial().isValid())
    xcx::SetDt(c, "DATACUSTODIAFILIAL", pref->DataCustodiaFilial().date());
  // Last, because it reads the TIPOCUSTODIA set above and empties the fields that do not belong to
  // that kind.
  AjustaCustodia();
}

// The counterpart of CarregaCustodiaPreferencias, under the same preference. It clears the six
// fields that EmiteChequeLinha tests; one left filled would block the issue of a cheque that is no
// longer pre-dated.
void TfPEdCheque::LimpaCustodiaPreferencias()
{
  if (!PEUserSetup()->GuardarDadosCustodiaCheque())
    return;
  TDataSet* c = Cheque();
  xcx::Edita(c);
  for (const char* f : {"TIPOCUSTODIA", "DATACUSTODIABANCO", "DATACUSTODIAFILIAL", "CODBANCOCUSTODIA",
                        "CODAGENCIACUSTODIA", "CODFILIALCUSTODIA"})
    xcx::C(c, f)->Clear();
  AjustaCustodia();
}

void TfPEdCheque::cPreDatadoClick()
{
  TDataSet* c = Cheque();
  // Only a new record takes the change, and the clicked signal before the form is ready is
  // ignored.
  if (!FPronto || c->State() != dsInsert)
    return;
  xcx::C(c, "PREDATADO")->SetAsInteger(cPreDatado->isChecked() ? 1 : 0);
  if (cPreDatado->isChecked())
    FXCx->DefineVencimentoPreDatado(FLancamentos);
  // For a received cheque the custody data do not depend on this box: FormShow loads them in any
  // case.
  if (FTipo == 2) {
    if (cPreDatado->isChecked())
      CarregaCustodiaPreferencias();
    else
      LimpaCustodiaPreferencias();
  }
  // Reads PREDATADO, so it has to follow the write above.
  AjustaPaginas();
}

void TfPEdCheque::AjustaPaginas()
{
  TDataSet* c = Cheque();
  // The additional data are shown for a received cheque or a pre-dated one. setTabVisible hides
  // the page without removing it, so its controls and their bindings remain.
  const bool adicionais = FTipo == 1 || xcx::Int(c, "PREDATADO") == 1;
  PgCtrlCheque->setTabVisible(PgCtrlCheque->indexOf(tsDadosAdicionais), adicionais);
  btnLerCheque->setVisible(FTipo == 1);
  const int tipo = xcx::Int(c, "TIPO");
  cTIPOCUSTODIA->setEnabled(tipo != 1 && tipo != 7);
}

void TfPEdCheque::DescricaoVarHisClick()
{
  QString texto;
  FXCx->MontaHistoricoCheque(xcx::Txt(Cheque(), "HISTORICO"), FLancamentos, texto);
  MessageDlg(QStringLiteral("Descrição das variáveis do Histórico: ") + QStringLiteral("\n\n") + texto, mtInformation,
             mbOK);
}

void TfPEdCheque::PgCtrlChequeChange()
{
  if (PgCtrlCheque->currentWidget() != tsComplementares)
    return;
  TDataSet* complemento = FXCx->ChequeComplAux();
  // An untouched complement is dropped before a new default one is started; one with changes is
  // kept, so switching pages does not lose what was typed.
  if (EmEdicao(complemento) && !complemento->Modified())
    complemento->Cancel();
  // The record has to exist before the view is given its source and loads its fields.
  FXCx->IncluiComplementoDefault(complemento);
  CampoComplView->SetDataSource(dsChequeCompl);
  CampoComplView->CarregaCampos(QStringLiteral("F"), CodColigadaAtual(), QStringLiteral("CODCOLIGADA;IDXCX"));
}

// ---------------------------------------------------------------------------
// The reader

void TfPEdCheque::btnLerChequeClick()
{
  // A typing reader needs the hidden edit to have the focus, and gaining it starts the reading
  // through eventFilter. A serial reader needs an empty buffer and an open port.
  if (LeituraTeclado()) {
    EdtLeitoraChequeTeclado->setFocus();
    // offscreen and unfocused windows give no focus event
    if (!EdtLeitoraChequeTeclado->hasFocus())
      EdtLeitoraChequeTecladoEnter();
    lblLeitora->setText(QStringLiteral("Aguardando a leitura do cheque ...") +
                        QStringLiteral(" <Leitora via Teclado>"));
  } else {
    FBufferSerial.clear();
    // The port is opened once and stays open for further readings until the form is destroyed. A
    // failed attempt leaves the flag false, so the next click tries again.
    if (!FPortaAberta)
      FPortaAberta = commLeitora->Abre();
    lblLeitora->setText(QStringLiteral("Aguardando a leitura do cheque ..."));
  }
  pnlLeitora->show();
}

void TfPEdCheque::commLeitoraRxChar()
{
  // One cheque may arrive in several blocks, so they are joined until the timer reports the end.
  FBufferSerial += QString::fromLatin1(commLeitora->Le());
  // the burst ends when the port stays quiet
  TimLeitoraSerial->start();
}

void TfPEdCheque::TimLeitoraSerialTimer()
{
  TDadosCMC7 d;
  // The text is copied first, since the member is cleared before decoding.
  const QString buffer = FBufferSerial;
  // every reading starts from an empty buffer
  FBufferSerial.clear();
  // The panel stays open after a failed reading, and the port too, so the cheque can be passed
  // again without another click.
  if (!DadosLeituraSerial(buffer, d)) {
    lblLeitora->setText(QStringLiteral("Não foi possível efetuar a leitura do cheque. Tente Novamente."));
    return;
  }
  TDataSet* c = Cheque();
  xcx::Edita(c);
  xcx::C(c, "CODIGOBANCO")->SetAsString(d.Banco);
  xcx::C(c, "CODIGOAGENCIA")->SetAsString(d.Agencia);
  xcx::C(c, "CONTACORRENTE")->SetAsString(d.Conta);
  xcx::C(c, "NUMERODOCUMENTO")->SetAsString(d.Numero);
  pnlLeitora->hide();
}

// Starts a keyboard reading: empty text, no ticks counted, timer running.
void TfPEdCheque::EdtLeitoraChequeTecladoEnter()
{
  // Signals are blocked so that emptying the edit is not taken as input from the reader.
  EdtLeitoraChequeTeclado->blockSignals(true);
  EdtLeitoraChequeTeclado->clear();
  EdtLeitoraChequeTeclado->blockSignals(false);
  FTicks = 0;
  TimLeitoraChequesTeclado->start();
}

// Ends the reading, whether by success, by error or because the edit lost the focus. With the
// timer stopped, Enter works as usual again.
void TfPEdCheque::EdtLeitoraChequeTecladoExit()
{
  TimLeitoraChequesTeclado->stop();
  pnlLeitora->hide();
}

void TfPEdCheque::EdtLeitoraChequeTecladoChange()
{
  // Text that arrives when no reading is running is ignored.
  if (!TimLeitoraChequesTeclado->isActive())
    return;
  const QString t = EdtLeitoraChequeTeclado->text();
  // A full reading has 34 characters. With 33 the form goes on waiting, 34 are decoded at once,
  // and 35 or more, which can come in a single change, are an error.
  if (t.size() >= 35) {
    LeituraErro();
    return;
  }
  if (t.size() != 34)
    return;
  // The reading is ended before the message below, which runs its own event loop in which the
  // timer would go on ticking.
  EdtLeitoraChequeTecladoExit();
  TDadosCMC7 d;
  DadosLeituraTeclado(t, d);
  TDataSet* c = Cheque();
  xcx::Edita(c);
  xcx::C(c, "CODIGOBANCO")->SetAsString(d.Banco);
  xcx::C(c, "CODIGOAGENCIA")->SetAsString(d.Agencia);
  xcx::C(c, "NUMERODOCUMENTO")->SetAsString(d.Numero);
  xcx::C(c, "CONTACORRENTE")->SetAsString(d.Conta);
  // The whole line is kept only for bank custody, the one case in which AjustaCustodia enables
  // that group.
  if (cCMCCH->isEnabled() && gbCustodiaBanco->isEnabled())
    xcx::C(c, "CMCCH")->SetAsString(d.CMC);
  MessageDlg(QStringLiteral("Dados lidos com sucesso:") + QStringLiteral("\n\n") + QStringLiteral("Banco:\t\t") +
                 xcx::Txt(c, "CODIGOBANCO") + u'\n' + QStringLiteral("Agência:\t") + xcx::Txt(c, "CODIGOAGENCIA") +
                 u'\n' + QStringLiteral("Cta. Corrente:\t") + xcx::Txt(c, "CONTACORRENTE") + u'\n' +
                 QStringLiteral("Nº Cheque:\t") + xcx::Txt(c, "NUMERODOCUMENTO"),
             mtInformation, mbOK);
}

void TfPEdCheque::TimLeitoraChequesTecladoTimer()
{
  const QString t = EdtLeitoraChequeTeclado->text();
  // Ticks count only once something has arrived, so waiting for the cheque has no time limit.
  if (!t.isEmpty())
    ++FTicks;
  // The eleventh tick with text, about 1.1 seconds after the first characters, ends an incomplete
  // reading. One of 34 characters is left to the text handler.
  if (FTicks > 10 && !t.isEmpty() && t.size() != 34)
    LeituraErro();
}

void TfPEdCheque::LeituraErro()
{
  // Stops the timer first; otherwise its ticks during the message would report the same error
  // again.
  EdtLeitoraChequeTecladoExit();
  MessageDlg(QStringLiteral("Erro na Leitura de Cheque via teclado.") + u'\n' + QStringLiteral("Tente Novamente."),
             mtError, mbRetry);
  // Starts over with an empty edit, and the next call brings back the focus, the text and the
  // panel that the exit above had hidden.
  EdtLeitoraChequeTecladoEnter();
  btnLerChequeClick();
}
