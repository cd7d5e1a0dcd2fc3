/*
 * Implements the product registration form: the constructor lays out the tabs and binds their
 * controls to dsChild, and FormCreate acquires the shared data module, opens the product dataset
 * and applies the company's parameters. Moving to another record, or a change of dataset state,
 * leads to AtualizaProdutoCorrente, which refreshes what depends on the current product. Leaving
 * the code field runs cCODIGOPRDExit, which can propose the next free code and fill in defaults.
 * Saving posts the complementary values before the product itself. Serial numbers come from a
 * replaceable service that may be absent, in which case their buttons are disabled.
 */
#include "MDdProduto.h"
#include "MDdProdutoPaginas.h"
#include "MDParametros.h"
#include "MDdmProduto.h"
#include "MDfrmPrdLocBase.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSMask.h"
#include "QXSSQLUtils.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

TfdProduto* fdProduto = nullptr;

namespace {

// Raw pointer that this code neither creates nor deletes, so whoever registers a service must keep
// it alive while it is registered. Null means that serial numbers are unavailable.
TServicoNumSerie* GServicoNumSerie = nullptr;

const QString kSemNumSerie =
    QStringLiteral("Ainda não disponível: os números de série chegam com o módulo de estoque.");

}  // namespace

TServicoNumSerie* ServicoNumSerie() { return GServicoNumSerie; }

// Should run before a product form is created: ConfiguraParametros checks for the service once,
// from FormCreate, to enable the serial-number buttons. A service registered later does not enable
// the buttons of a form already open.
void SetServicoNumSerie(TServicoNumSerie* Servico) { GServicoNumSerie = Servico; }

namespace {

TQXSDBEdit* EditPrd(QWidget* Pai, const QByteArray& Nome, TDataSource* Fonte, const QByteArray& Campo)
{
  return PrdEdit(Pai, Nome, Fonte, Campo);
}

TQXSDBCheckBox* CaixaPrd(QWidget* Pai, const char* Nome, const QString& Texto, TDataSource* Fonte, const char* Campo)
{
  return PrdCaixa(Pai, Nome, Texto, Fonte, Campo);
}

// A code search and its description search side by side.
QWidget* PrdParBusca(QWidget* Pai, QWidget* Codigo, QWidget* Descricao)
{
  // Adding the widgets to the layout makes them children of the new container. The code takes one
  // third of the stretch and the description two; a null Descricao leaves the code alone in the
  // row.
  auto* w = new QWidget(Pai);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(Codigo, 1);
  if (Descricao)
    h->addWidget(Descricao, 2);
  return w;
}

bool EditandoPrd(TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// Code puts the characters of a code without separators back under the mask's separators.
QString EncaixaNaMascara(const QString& Codigo, const QString& Mascara)
{
  // Walks the mask, copying separators from it and all other positions from the code. If the dot
  // is a separator, "01020001" under "99.99.9999" becomes "01.02.0001". The loop stops as soon as
  // the code runs out, so "0102" gives "01.02" with no trailing dot. Characters beyond the end of
  // the mask are appended unchanged rather than lost.
  QString r;
  qsizetype i = 0;
  for (QChar m : Mascara) {
    if (i >= Codigo.size())
      break;
    if (EhSeparadorMascara(m))
      r += m;
    else
      r += Codigo[i++];
  }
  return r + Codigo.mid(i);
}

}  // namespace

void TPrdCodigoEdit::focusOutEvent(QFocusEvent* Event)
{
  // The base handler goes first because the test below compares the field with the text on screen.
  // If the two differ, or the focus is back in this control, the exit check is skipped and does
  // not work on a value the record does not hold.
  TQXSDBEditMask::focusOutEvent(Event);
  // the form's check runs only once the code reached the record
  if (AoSair && hasFocus() == false && Field() && Field()->AsString() == text())
    RunGuarded([this] { AoSair(); });
}

namespace {

// The registry's name as the company's parameters call it.
QString NomeTabelaProduto(const TCacheParItemGerais* P)
{
  // Covers both missing parameters and a blank name, so callers can use the result directly in
  // captions and hints.
  if (!P || P->NomeTabelaProd().trimmed().isEmpty())
    return QStringLiteral("Produtos/Serviços");
  return P->NomeTabelaProd();
}

}  // namespace

TfdProduto::TfdProduto(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdProduto"));
  SetCaption(QStringLiteral("Produtos"));
  Tag = 809002000;
  HelpContext = 5148;
  ChildCtrl->FormID = QStringLiteral("310012");

  // Identificação
  tsIdentificacao = NovaPagina("tsIdentificacao", QStringLiteral("&Identificação"));
  auto* fi = new QFormLayout(tsIdentificacao);
  cIDPRD = EditPrd(tsIdentificacao, "cIDPRD", dsChild, "IDPRD");
  cIDPRD->SetReadOnly(true);
  fi->addRow(QStringLiteral("Identificador:"), cIDPRD);
  cTIPO = new TQXSDBRadioGroup(tsIdentificacao);
  cTIPO->setObjectName(QStringLiteral("cTIPO"));
  cTIPO->setTitle(QStringLiteral("Tipo"));
  cTIPO->SetItems({QStringLiteral("Produto"), QStringLiteral("Serviço")});
  cTIPO->Values = {QStringLiteral("P"), QStringLiteral("S")};
  cTIPO->SetDataSource(dsChild);
  cTIPO->SetDataField(QStringLiteral("TIPO"));
  fi->addRow(cTIPO);
  // A code editor with an exit hook: AoSair leads to cCODIGOPRDExit, which may replace the typed
  // code with the next free one.
  cCODIGOPRD = new TPrdCodigoEdit(tsIdentificacao);
  cCODIGOPRD->setObjectName(QStringLiteral("cCODIGOPRD"));
  cCODIGOPRD->VerificaExistencia = false;
  cCODIGOPRD->SetDataSource(dsChild);
  cCODIGOPRD->SetDataField(QStringLiteral("CODIGOPRD"));
  cCODIGOPRD->AoSair = [this] { cCODIGOPRDExit(); };
  lCODIGOPRD = new QLabel(QStringLiteral("Código:"), tsIdentificacao);
  lCODIGOPRD->setBuddy(cCODIGOPRD);
  fi->addRow(lCODIGOPRD, cCODIGOPRD);
  // Two editors share the CODIGOREDUZIDO field, one masked and one read-only. ConfiguraParametros
  // shows one of them at most, depending on how the company uses the reduced code.
  auto* reduzido = new QHBoxLayout;
  cCODIGOREDUZIDO = new TQXSDBEditMask(tsIdentificacao);
  cCODIGOREDUZIDO->setObjectName(QStringLiteral("cCODIGOREDUZIDO"));
  cCODIGOREDUZIDO->VerificaExistencia = false;
  cCODIGOREDUZIDO->PermiteIncompleto = true;
  cCODIGOREDUZIDO->SetDataSource(dsChild);
  cCODIGOREDUZIDO->SetDataField(QStringLiteral("CODIGOREDUZIDO"));
  cCODIGOREDUZIDOTexto = EditPrd(tsIdentificacao, "cCODIGOREDUZIDOTexto", dsChild, "CODIGOREDUZIDO");
  cCODIGOREDUZIDOTexto->SetReadOnly(true);
  reduzido->addWidget(cCODIGOREDUZIDO);
  reduzido->addWidget(cCODIGOREDUZIDOTexto);
  lCODIGOREDUZIDO = new QLabel(QStringLiteral("Código Reduzido:"), tsIdentificacao);
  fi->addRow(lCODIGOREDUZIDO, reduzido);
  cCODIGOAUXILIAR = EditPrd(tsIdentificacao, "cCODIGOAUXILIAR", dsChild, "CODIGOAUXILIAR");
  lCODIGOAUXILIAR = new QLabel(QStringLiteral("Código Auxiliar:"), tsIdentificacao);
  lCODIGOAUXILIAR->setBuddy(cCODIGOAUXILIAR);
  fi->addRow(lCODIGOAUXILIAR, cCODIGOAUXILIAR);
  cNOMEFANTASIA = EditPrd(tsIdentificacao, "cNOMEFANTASIA", dsChild, "NOMEFANTASIA");
  fi->addRow(QStringLiteral("Nome Fantasia:"), cNOMEFANTASIA);
  auto* caixas = new QHBoxLayout;
  cULTIMONIVEL = CaixaPrd(tsIdentificacao, "cULTIMONIVEL", QStringLiteral("&Último Nível"), dsChild, "ULTIMONIVEL");
  cINATIVO = CaixaPrd(tsIdentificacao, "cINATIVO", QStringLiteral("&Inativo"), dsChild, "INATIVO");
  cINVENTARIOFISCAL = CaixaPrd(tsIdentificacao, "cINVENTARIOFISCAL", QStringLiteral("Produto Inventariado"), dsChild,
                               "INVENTARIOFISCAL");
  caixas->addWidget(cULTIMONIVEL);
  caixas->addWidget(cINATIVO);
  caixas->addWidget(cINVENTARIOFISCAL);
  caixas->addStretch();
  fi->addRow(caixas);
  auto* alterados = new QGroupBox(QStringLiteral("Últimos Dados Alterados:"), tsIdentificacao);
  auto* la = new QHBoxLayout(alterados);
  // The control's name is the field's name with a "c" in front, so CODUSUARIO is shown by
  // cCODUSUARIO. These values are for display only.
  for (const char* c : {"CODUSUARIO", "DATAULTALTERACAO"}) {
    auto* e = EditPrd(alterados, QByteArray("c") + c, dsChild, c);
    e->SetReadOnly(true);
    la->addWidget(e);
  }
  fi->addRow(alterados);
  auto* criacao = new QGroupBox(QStringLiteral("Dados de Criação:"), tsIdentificacao);
  auto* lc = new QHBoxLayout(criacao);
  for (const char* c : {"DTCADASTRAMENTO", "USUARIOCRIACAO"}) {
    auto* e = EditPrd(criacao, QByteArray("c") + c, dsChild, c);
    e->SetReadOnly(true);
    lc->addWidget(e);
  }
  fi->addRow(criacao);

  // Descrição
  tsDescricao = NovaPagina("tsDescricao", QStringLiteral("Desc&rição"));
  auto* fd = new QVBoxLayout(tsDescricao);
  fd->addWidget(new QLabel(QStringLiteral("Descrição:"), tsDescricao));
  cDESCRICAO = new TQXSDBMemo(tsDescricao);
  cDESCRICAO->setObjectName(QStringLiteral("cDESCRICAO"));
  cDESCRICAO->SetDataSource(dsChild);
  cDESCRICAO->SetDataField(QStringLiteral("DESCRICAO"));
  fd->addWidget(cDESCRICAO);
  lDESCRICAOAUX = new QLabel(QStringLiteral("Descrição Auxiliar:"), tsDescricao);
  fd->addWidget(lDESCRICAOAUX);
  cDESCRICAOAUX = new TQXSDBMemo(tsDescricao);
  cDESCRICAOAUX->setObjectName(QStringLiteral("cDESCRICAOAUX"));
  cDESCRICAOAUX->SetDataSource(dsChild);
  cDESCRICAOAUX->SetDataField(QStringLiteral("DESCRICAOAUX"));
  fd->addWidget(cDESCRICAOAUX);

  // Características
  tsCaracteristicas = NovaPagina("tsCaracteristicas", QStringLiteral("Carac&terísticas"));
  auto* fc = new QGridLayout(tsCaracteristicas);
  const struct {
    const char* Nome;
    const char* Rotulo;
    const char* Campo;
  } caracteristicas[] = {
      {"cLOCALDESCARGA", "Local de Descarga:", "LOCALDESCARGA"},
      {"cOBSERVACAO", "Observação:", "OBSERVACAO"},
      {"cCOR", "Cor:", "COR"},
      {"cTEMPOVALIDADE", "Validade (em dias):", "TEMPOVALIDADE"},
      {"cQTDEVOLUME", "Quantidade de Volumes:", "QTDEVOLUME"},
      {"cCOMPRIMENTO", "Comprimento:", "COMPRIMENTO"},
      {"cLARGURA", "Largura:", "LARGURA"},
      {"cESPESSURA", "Espessura:", "ESPESSURA"},
      {"cDIAMETRO", "Diâmetro:", "DIAMETRO"},
      {"cPESOLIQUIDO", "Peso Líquido:", "PESOLIQUIDO"},
      {"cPESOBRUTO", "Peso Bruto:", "PESOBRUTO"},
  };
  // Fills the grid downwards, six rows to a block, with label and editor in neighbouring columns.
  // Entry 7, the thickness, lands in row 1, columns 2 and 3. The eleven entries leave row 5 of the
  // second block free, and the account type below is placed exactly there, so a twelfth entry
  // would collide with it.
  int linha = 0;
  for (const auto& c : caracteristicas) {
    fc->addWidget(new QLabel(QString::fromUtf8(c.Rotulo), tsCaracteristicas), linha % 6, (linha / 6) * 2);
    fc->addWidget(EditPrd(tsCaracteristicas, c.Nome, dsChild, c.Campo), linha % 6, (linha / 6) * 2 + 1);
    ++linha;
  }
  lTIPOCONTA = new QLabel(QStringLiteral("Tipo Conta:"), tsCaracteristicas);
  cTIPOCONTA = new TQXSDBLookupComboBox(tsCaracteristicas);
  cTIPOCONTA->setObjectName(QStringLiteral("cTIPOCONTA"));
  auto* dsTipoConta = new TQXSDataSource(this);
  cTIPOCONTA->SetListSource(dsTipoConta);
  cTIPOCONTA->SetKeyField(QStringLiteral("CODIGO"));
  cTIPOCONTA->SetListField(QStringLiteral("DESCRICAO"));
  cTIPOCONTA->SetDataSource(dsChild);
  cTIPOCONTA->SetDataField(QStringLiteral("TIPOCONTA"));
  fc->addWidget(lTIPOCONTA, 5, 2);
  fc->addWidget(cTIPOCONTA, 5, 3);
  lTEMPO = new QLabel(QStringLiteral("Tempo do Serviço:"), tsCaracteristicas);
  cTEMPO = EditPrd(tsCaracteristicas, "cTEMPO", dsChild, "TEMPO");
  fc->addWidget(lTEMPO, 6, 0);
  fc->addWidget(cTEMPO, 6, 1);
  // The empty row 7 takes the spare height, which keeps the rows above together at the top.
  fc->setRowStretch(7, 1);

  // Classificação
  tsClassificacao = NovaPagina("tsClassificacao", QStringLiteral("Classificação"));
  auto* fcl = new QFormLayout(tsClassificacao);
  // Each pass derives its names from the number: for i = 0 the field is CODTB1FAT and the table
  // TTB1. Two searches write that same field, one listing the code first and the other the
  // description, so either can be used to choose the entry.
  for (int i = 0; i < 5; ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    const QByteArray campo = "CODTB" + n + "FAT";
    const QByteArray tabela = "TTB" + n;
    cCODTBFAT[i] = PrdBusca(tsClassificacao, ("c" + campo).constData(), dsChild, campo.constData(), tabela.constData(),
                            campo.constData(), (campo + ";DESCRICAO").constData());
    cDESCTBFAT[i] = PrdBusca(tsClassificacao, ("cDESCTB" + n + "FAT").constData(), dsChild, campo.constData(),
                             tabela.constData(), campo.constData(), ("DESCRICAO;" + campo).constData());
    // The ampersand makes the digit the shortcut, so Alt+1 to Alt+5 move to the matching code
    // search through the label's buddy.
    lTabela[i] = new QLabel(QStringLiteral("&%1 )").arg(i + 1), tsClassificacao);
    lTabela[i]->setBuddy(cCODTBFAT[i]);
    fcl->addRow(lTabela[i], PrdParBusca(tsClassificacao, cCODTBFAT[i], cDESCTBFAT[i]));
  }

  // Preços
  tsPrecos = NovaPagina("tsPrecos", QStringLiteral("&Preços"));
  auto* fp = new QGridLayout(tsPrecos);
  fp->addWidget(new QLabel(QStringLiteral("Preço"), tsPrecos), 0, 1);
  fp->addWidget(new QLabel(QStringLiteral("Moeda"), tsPrecos), 0, 2);
  fp->addWidget(new QLabel(QStringLiteral("Data Base"), tsPrecos), 0, 3);
  // Price i goes in grid row i + 1 because row 0 holds the headings. ConfiguraParametros finds the
  // four widgets of a price by these positions, so moving a column or a row here means changing
  // the loop there too.
  for (int i = 0; i < 5; ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    lPreco[i] = new QLabel(QStringLiteral("Preço %1:").arg(i + 1), tsPrecos);
    cPRECO[i] = EditPrd(tsPrecos, "cPRECO" + n, dsChild, "PRECO" + n);
    cCODMOEPRECO[i] = PrdBusca(tsPrecos, ("cCODMOEPRECO" + n).constData(), dsChild, ("CODMOEPRECO" + n).constData(),
                               "GMOEDA", "SIMBOLO", "SIMBOLO;DESCRICAO");
    cCODMOEPRECO[i]->setMinimumWidth(110);
    auto* data = EditPrd(tsPrecos, "cDATABASEPRECO" + n, dsChild, "DATABASEPRECO" + n);
    data->SetReadOnly(true);
    lPreco[i]->setBuddy(cPRECO[i]);
    fp->addWidget(lPreco[i], i + 1, 0);
    fp->addWidget(cPRECO[i], i + 1, 1);
    fp->addWidget(cCODMOEPRECO[i], i + 1, 2);
    fp->addWidget(data, i + 1, 3);
  }
  fp->setRowStretch(6, 1);

  // Fabricantes/Unidades
  tsFabricantes = NovaPagina("tsFabricantes", QStringLiteral("Fabricantes/Unidades"));
  auto* ff = new QFormLayout(tsFabricantes);
  cCODFAB = PrdBusca(tsFabricantes, "cCODFAB", dsChild, "CODFAB", "TFAB", "CODFAB", "CODFAB;NOME");
  cNOMEFAB = PrdBusca(tsFabricantes, "cNOMEFAB", dsChild, "CODFAB", "TFAB", "CODFAB", "NOME;CODFAB");
  auto* lFab = new QLabel(QStringLiteral("Fabricante:"), tsFabricantes);
  lFab->setBuddy(cCODFAB);
  ff->addRow(lFab, PrdParBusca(tsFabricantes, cCODFAB, cNOMEFAB));
  cNUMNOFABRIC = EditPrd(tsFabricantes, "cNUMNOFABRIC", dsChild, "NUMNOFABRIC");
  ff->addRow(QStringLiteral("Nº no Fabricante:"), cNUMNOFABRIC);
  // The three unit fields search the same TUND table and differ only in the product field that
  // receives the unit.
  const auto unidade = [&](const char* Nome, const char* Campo, const QString& Rotulo) {
    TQXSLookupSearchKey* k = PrdBusca(tsFabricantes, Nome, dsChild, Campo, "TUND", "CODUND", "CODUND;DESCRICAO");
    auto* l = new QLabel(Rotulo, tsFabricantes);
    l->setBuddy(k);
    ff->addRow(l, k);
    return k;
  };
  cCODUNDCONTROLE = unidade("cCODUNDCONTROLE", "CODUNDCONTROLE", QStringLiteral("Controle:"));
  cCODUNDVENDA = unidade("cCODUNDVENDA", "CODUNDVENDA", QStringLiteral("Venda Default:"));
  cCODUNDCOMPRA = unidade("cCODUNDCOMPRA", "CODUNDCOMPRA", QStringLiteral("Compra Default:"));
  ff->addRow(QStringLiteral("Múltiplo:"), EditPrd(tsFabricantes, "cMULTIPLOPRD", dsChild, "MULTIPLOPRD"));
  cPESAVEL = CaixaPrd(tsFabricantes, "cPESAVEL", QStringLiteral("Produto Pesável"), dsChild, "PESAVEL");
  ff->addRow(cPESAVEL);
  cCONTROLADOPORLOTE =
      CaixaPrd(tsFabricantes, "cCONTROLADOPORLOTE", QStringLiteral("Controle por lote"), dsChild, "CONTROLADOPORLOTE");
  // The clicked signal comes from user action and not from setChecked, so this covers only the
  // user's own ticks. When the record changes, AtualizaProdutoCorrente sets the lot group from the
  // field.
  connect(cCONTROLADOPORLOTE, &QCheckBox::clicked, this, Guarded([this] { cCONTROLADOPORLOTEClick(); }));
  ff->addRow(cCONTROLADOPORLOTE);
  gbLote = new QGroupBox(QStringLiteral("Lote"), tsFabricantes);
  auto* fl = new QFormLayout(gbLote);
  cVALIDADEMINIMA = EditPrd(gbLote, "cVALIDADEMINIMA", dsChild, "VALIDADEMINIMA");
  fl->addRow(QStringLiteral("Prazo Mínimo para Entrada em Estoque (em dias):"), cVALIDADEMINIMA);
  ff->addRow(gbLote);

  CriaPaginaFiscal();

  // Descontos/Comissões
  tsDescontos = NovaPagina("tsDescontos", QStringLiteral("Descontos/Comissões"));
  auto* fdc = new QFormLayout(tsDescontos);
  cDESCONTOVENDA = EditPrd(tsDescontos, "cDESCONTOVENDA", dsChild, "DESCONTOVENDA");
  fdc->addRow(QStringLiteral("Desconto de Venda (%):"), cDESCONTOVENDA);
  cDESCONTOCOMPRA = EditPrd(tsDescontos, "cDESCONTOCOMPRA", dsChild, "DESCONTOCOMPRA");
  fdc->addRow(QStringLiteral("Desconto de Compra (%):"), cDESCONTOCOMPRA);
  // These rows must stay after the two discount rows: ConfiguraParametros treats every row from
  // index 2 on as a commission and hides or shows them together.
  const char* comissoes[] = {"PERCENTCOMISSAO", "PERCENTCOMISSAO2", "PERCENTCOMISSAO3"};
  for (int i = 0; i < 3; ++i)
    fdc->addRow(QStringLiteral("Comissão %1 (%):").arg(i + 1),
                EditPrd(tsDescontos, QByteArray("c") + comissoes[i], dsChild, comissoes[i]));

  // Outros Dados
  tsOutros = NovaPagina("tsOutros", QStringLiteral("O&utros Dados"));
  auto* go = new QGridLayout(tsOutros);
  auto* fo = new QFormLayout;
  const auto rotulo = [this](const QString& Texto, QWidget* Controle) {
    auto* l = new QLabel(Texto, tsOutros);
    l->setBuddy(Controle);
    return l;
  };
  cCODCPG = PrdBusca(tsOutros, "cCODCPG", dsChild, "CODCPG", "TCPG", "CODCPG", "CODCPG;NOME");
  lCODCPG = rotulo(QStringLiteral("Condição de Pagamento:"), cCODCPG);
  fo->addRow(lCODCPG, cCODCPG);
  cTRIBUTACAOECF =
      PrdBusca(tsOutros, "cTRIBUTACAOECF", dsChild, "TRIBUTACAOECF", "TTRIBUTACAOECF", "CODIGO", "CODIGO;DESCRICAO");
  lTRIBUTACAOECF = rotulo(QStringLiteral("Tributação Cupom Fiscal :"), cTRIBUTACAOECF);
  fo->addRow(lTRIBUTACAOECF, cTRIBUTACAOECF);
  cCODTIPOAPL =
      PrdBusca(tsOutros, "cCODTIPOAPL", dsChild, "CODTIPOAPL", "TTIPOAPL", "CODTIPOAPL", "CODTIPOAPL;DESCRICAO");
  lCODTIPOAPL = rotulo(QStringLiteral("Tipo de Aplicação:"), cCODTIPOAPL);
  fo->addRow(lCODTIPOAPL, cCODTIPOAPL);
  cMARGEMBRUTALUCRO = EditPrd(tsOutros, "cMARGEMBRUTALUCRO", dsChild, "MARGEMBRUTALUCRO");
  lMARGEMBRUTALUCRO = rotulo(QStringLiteral("Margem Bruta de Lucro:"), cMARGEMBRUTALUCRO);
  fo->addRow(lMARGEMBRUTALUCRO, cMARGEMBRUTALUCRO);
  cGRPFATURAMENTO = PrdBusca(tsOutros, "cGRPFATURAMENTO", dsChild, "GRPFATURAMENTO", "TGRPFATURAMENTO",
                             "GRPFATURAMENTO", "GRPFATURAMENTO;DESCRICAO");
  fo->addRow(rotulo(QStringLiteral("Grupo de Faturamento:"), cGRPFATURAMENTO), cGRPFATURAMENTO);
  fo->addRow(CaixaPrd(tsOutros, "cSERVICOPRODUTOQXREPARANA", QStringLiteral("Disponível para o QX Reparana"), dsChild,
                      "SERVICOPRODUTOQXREPARANA"));
  go->addLayout(fo, 0, 0);
  // The two extra dates get their own panel so that they line up independently of the form layout
  // above them.
  pnlDatasExtra = new QWidget(tsOutros);
  pnlDatasExtra->setObjectName(QStringLiteral("pnlDatasExtra"));
  auto* fde = new QFormLayout(pnlDatasExtra);
  fde->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 2; ++i) {
    const QByteArray n = QByteArray::number(i + 1);
    cDATAEXTRA[i] = EditPrd(pnlDatasExtra, "cDATAEXTRA" + n, dsChild, "DATAEXTRA" + n);
    lDATAEXTRA[i] = new QLabel(QStringLiteral("Data %1:").arg(i + 1), pnlDatasExtra);
    lDATAEXTRA[i]->setBuddy(cDATAEXTRA[i]);
    fde->addRow(lDATAEXTRA[i], cDATAEXTRA[i]);
  }
  go->addWidget(pnlDatasExtra, 1, 0);
  auto* direita = new QVBoxLayout;
  gbProcedencia = new QGroupBox(QStringLiteral("Procedência"), tsOutros);
  gbProcedencia->setObjectName(QStringLiteral("gbProcedencia"));
  auto* fpr = new QFormLayout(gbProcedencia);
  fpr->addRow(QStringLiteral("Referência (00-99):"), EditPrd(gbProcedencia, "cREFERENCIACP", dsChild, "REFERENCIACP"));
  fpr->addRow(QStringLiteral("Descrição:"), EditPrd(gbProcedencia, "cDESCRICAOCP", dsChild, "DESCRICAOCP"));
  direita->addWidget(gbProcedencia);
  gbMercosul = new QGroupBox(QStringLiteral("Nomenclatura comum do Mercosul"), tsOutros);
  gbMercosul->setObjectName(QStringLiteral("gbMercosul"));
  auto* fme = new QFormLayout(gbMercosul);
  cNUMEROCCF = new TQXSDBEditMask(gbMercosul);
  cNUMEROCCF->setObjectName(QStringLiteral("cNUMEROCCF"));
  cNUMEROCCF->VerificaExistencia = false;
  cNUMEROCCF->PermiteIncompleto = true;
  cNUMEROCCF->SetDataSource(dsChild);
  cNUMEROCCF->SetDataField(QStringLiteral("NUMEROCCF"));
  fme->addRow(QStringLiteral("Número:"), cNUMEROCCF);
  fme->addRow(QStringLiteral("Referência (A-Z):"), EditPrd(gbMercosul, "cREFERENCIACCF", dsChild, "REFERENCIACCF"));
  direita->addWidget(gbMercosul);
  gbDadosFiscais = new QGroupBox(QStringLiteral("Dados &Fiscais"), tsOutros);
  gbDadosFiscais->setObjectName(QStringLiteral("gbDadosFiscais"));
  auto* fdf = new QFormLayout(gbDadosFiscais);
  fdf->addRow(QStringLiteral("Fator de Redução ICMS:"),
              EditPrd(gbDadosFiscais, "cFATORREDUCAOICMS", dsChild, "FATORREDUCAOICMS"));
  fdf->addRow(QStringLiteral("Margem de Lucro Fiscal:"),
              EditPrd(gbDadosFiscais, "cMARGEMLUCROFISC", dsChild, "MARGEMLUCROFISC"));
  direita->addWidget(gbDadosFiscais);
  // Spans two rows, so the fiscal groups stand beside both the general fields and the extra dates.
  go->addLayout(direita, 0, 1, 2, 1);
  gbNumSerie = new QGroupBox(QStringLiteral("Número de Série"), tsOutros);
  gbNumSerie->setObjectName(QStringLiteral("gbNumSerie"));
  auto* fns = new QFormLayout(gbNumSerie);
  cUSANUMSERIE = CaixaPrd(gbNumSerie, "cUSANUMSERIE", QStringLiteral("Usa número de série"), dsChild, "USANUMSERIE");
  fns->addRow(cUSANUMSERIE);
  fns->addRow(QStringLiteral("Máscara do número de série"),
              EditPrd(gbNumSerie, "cMASCARANUMSERIE", dsChild, "MASCARANUMSERIE"));
  go->addWidget(gbNumSerie, 2, 0);
  go->setRowStretch(3, 1);

  CriaPaginasDetalhe();

  // Local Base
  tsLocalBase = NovaPagina("tsLocalBase", QStringLiteral("Local Base"));
  auto* flb = new QVBoxLayout(tsLocalBase);
  frmPrdLocBase = new TfrmPrdLocBase(tsLocalBase);
  frmPrdLocBase->setObjectName(QStringLiteral("frmPrdLocBase"));
  flb->addWidget(frmPrdLocBase);

  // Números de séries
  tsNumSerie = NovaPagina("tsNumSerie", QStringLiteral("Números de séries"));
  auto* fns2 = new QVBoxLayout(tsNumSerie);
  btnVisualizarNumSerie = new QPushButton(QStringLiteral("Carregar Números de Série"), tsNumSerie);
  btnVisualizarNumSerie->setObjectName(QStringLiteral("btnVisualizarNumSerie"));
  fns2->addWidget(btnVisualizarNumSerie, 0, Qt::AlignLeft);
  NumSeries = CriaGrade(tsNumSerie, "NumSerie",
                        {{"NUMSERIE", "Número de Série"},
                         {"DATAFABRICACAO", "Data de Fabricação"},
                         {"LOOKFILIAL", "Filial"},
                         {"CODLOC", "Local"},
                         {"LOOKLOTE", "Lote"}});
  // Runs when the panel asks for its linked form. The service is tested first because
  // PreparaNumSerie and LigaFormNumSerie both depend on it, and the numbers are prepared before
  // linking so that the form is given the current product's data.
  NumSeries.Painel->OnLinkForm = [this](QObject*, TFormReference& R, TFormClass& C) {
    if (!ServicoNumSerie())
      throw Exception(kSemNumSerie);
    PreparaNumSerie();
    ServicoNumSerie()->LigaFormNumSerie(this, R, C);
  };
  SetControlOnClick(btnVisualizarNumSerie, [this] { btnVisualizarNumSerieClick(); });
  connect(cUSANUMSERIE, &QAbstractButton::clicked, this, Guarded([this] { cUSANUMSERIEClick(); }));

  SetControlOnClick(btnSalvar, [this] { btnSalvarProdutoClick(); });
  // Confirms without the question asked by the save button, but also posts the complementary
  // values first, so a value still being typed is not left out.
  SetControlOnClick(btnOK, [this] {
    PostaComplementos();
    btnOKClick();
  });
  resize(720, 520);
}

TfdProduto::~TfdProduto()
{
  // Called while the object is still a TfdProduto, so any virtual call made from it reaches this
  // class's overrides; once the base destructor runs, it no longer would.
  BeforeDestruction();
  if (fdProduto == this)
    fdProduto = nullptr;
}

QWidget* TfdProduto::NovaPagina(const char* Nome, const QString& Titulo)
{
  // Tabs appear in the order of these calls, so moving a block of the constructor also moves its
  // tab. The page starts without a parent and addTab gives it to the tab widget, which then owns
  // it.
  auto* p = new QWidget;
  p->setObjectName(QString::fromLatin1(Nome));
  PageCtrl->addTab(p, Titulo);
  return p;
}

void TfdProduto::MostraPagina(QWidget* Pagina, bool Visivel)
{
  // Hides only the tab: the page keeps its index, its controls and their bindings, so it can be
  // shown again without rebuilding anything.
  PageCtrl->setTabVisible(PageCtrl->indexOf(Pagina), Visivel);
}

void TfdProduto::FormCreate()
{
  // The module is shared, so it is acquired here and released in FormDestroy; FAdquirido records
  // that a release is owed. The product dataset is attached and opened before the base FormCreate,
  // and the detail datasets are opened before LigaDetalhes connects to them.
  Modulo = AcquireDataModule(dmProduto);
  FAdquirido = true;
  dsChild->SetDataSet(Modulo->qPrd);
  SetMainDataSource(dsChild);
  if (!Modulo->qPrd->Active())
    Modulo->qPrd->Open();
  TfQXSEdit::FormCreate();
  Modulo->AbreDetalhes();
  LigaDetalhes();
  ConfiguraParametros();
  ConfiguraPaginasDetalhe();
  FechaBuscasSemTabela();
  LayoutPortugal();
  // The earlier handler is kept and still called first, because the dataset belongs to the module
  // and may already have one. FormDestroy puts it back.
  FAposMover = Modulo->qPrd->AfterScroll;
  Modulo->qPrd->AfterScroll = [this](TDataSet* D) {
    if (FAposMover)
      FAposMover(D);
    RunGuarded([this] { AtualizaProdutoCorrente(); });
  };
  // The record was already current when the handler was installed, so the first product needs this
  // explicit refresh.
  AtualizaProdutoCorrente();
}

void TfdProduto::FormShow()
{
  TfQXSEdit::FormShow();
  // The form opens on the identification page each time it is shown, whichever page was left open
  // before.
  PageCtrl->setCurrentWidget(tsIdentificacao);
}

void TfdProduto::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  if (FAdquirido && Modulo) {
    // The handler captures this form, so it has to be removed before the module is released: a
    // module that lives on would otherwise call into a destroyed object. Clearing FAdquirido keeps
    // a second call from releasing twice, and the null Modulo makes later data events harmless to
    // the methods that test it.
    Modulo->qPrd->AfterScroll = FAposMover;
    FAdquirido = false;
    ReleaseDataModule(Modulo);
  }
  Modulo = nullptr;
}

void TfdProduto::ConfiguraParametros()
{
  // Without company parameters the form simply keeps the captions and visibility given by the
  // constructor.
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p)
    return;
  const QString nome = NomeTabelaProduto(p);
  SetCaption(nome);
  lCODIGOPRD->setText(QStringLiteral("Código: ") + nome);
  btnNovo->setToolTip(QStringLiteral("Inserir ") + nome);
  btnExcluir->setToolTip(QStringLiteral("Remover ") + nome);
  // the code under the product mask; incomplete codes only with a free hierarchy
  cCODIGOPRD->SetMascara(p->MascCodProd());
  if (p->MascCodProd().isEmpty())
    AjustaMascaraVazia(cCODIGOPRD);
  // Combined with its present value, so a permission already granted to the control is not
  // withdrawn when the hierarchy is not free.
  cCODIGOPRD->PermiteIncompleto = p->OpcaoMascProd() == 0 || cCODIGOPRD->PermiteIncompleto;
  cULTIMONIVEL->setVisible(p->OpcaoMascProd() == 1);
  cCODIGOREDUZIDO->SetMascara(p->MascCodReduzProd());
  if (p->MascCodReduzProd().isEmpty())
    AjustaMascaraVazia(cCODIGOREDUZIDO);
  // "1" shows the read-only text, "2" the masked editor, and other values hide both together with
  // the label.
  const QString reduzido = QString(p->UsaCodReduzProd());
  cCODIGOREDUZIDO->setVisible(reduzido == QLatin1String("2"));
  cCODIGOREDUZIDOTexto->setVisible(reduzido == QLatin1String("1"));
  lCODIGOREDUZIDO->setVisible(reduzido == QLatin1String("1") || reduzido == QLatin1String("2"));
  cCODIGOAUXILIAR->setVisible(p->CadCodAuxProd());
  lCODIGOAUXILIAR->setVisible(p->CadCodAuxProd());
  cDESCRICAO->WantReturns = p->TipoHistorico() == 1;
  cDESCRICAOAUX->WantReturns = p->TipoHistorico() == 1;
  cDESCRICAOAUX->setVisible(p->CadDescrAuxProd());
  lDESCRICAOAUX->setVisible(p->CadDescrAuxProd());
  const bool usaPreco[] = {p->UsaPrecoProd1(), p->UsaPrecoProd2(), p->UsaPrecoProd3(), p->UsaPrecoProd4(),
                           p->UsaPrecoProd5()};
  const QString nomePreco[] = {p->NomeDoPrecoProd1(), p->NomeDoPrecoProd2(), p->NomeDoPrecoProd3(),
                               p->NomeDoPrecoProd4(), p->NomeDoPrecoProd5()};
  bool algumPreco = false;
  // The cast relies on the constructor having given this page a QGridLayout; changing the layout
  // type there would break this loop.
  auto* gp = static_cast<QGridLayout*>(tsPrecos->layout());
  for (int i = 0; i < 5; ++i) {
    if (!nomePreco[i].trimmed().isEmpty())
      lPreco[i]->setText(nomePreco[i].trimmed() + u':');
    // Hides the whole row of an unused price: label, value, currency and base date. With only
    // price 3 in use, grid row 3 stays visible, algumPreco becomes true and the tab remains; with
    // none in use the tab goes as well.
    for (int c = 0; c < 4; ++c)
      if (QLayoutItem* it = gp->itemAtPosition(i + 1, c); it && it->widget())
        it->widget()->setVisible(usaPreco[i]);
    algumPreco = algumPreco || usaPreco[i];
  }
  MostraPagina(tsPrecos, algumPreco);
  const int usaTabela[] = {p->UsaTabEstoque1(), p->UsaTabEstoque2(), p->UsaTabEstoque3(), p->UsaTabEstoque4(),
                           p->UsaTabEstoque5()};
  const QString nomeTabela[] = {p->NomeTabEstoque1(), p->NomeTabEstoque2(), p->NomeTabEstoque3(), p->NomeTabEstoque4(),
                                p->NomeTabEstoque5()};
  bool algumaTabela = false;
  for (int i = 0; i < 5; ++i) {
    // A company name replaces the default label text but keeps the numbered shortcut, giving for
    // example "&2 ) Marca" for a second table named Marca. One table in use is enough to keep the
    // tab.
    const bool usa = usaTabela[i] != 0;
    if (!nomeTabela[i].trimmed().isEmpty())
      lTabela[i]->setText(QStringLiteral("&%1 ) ").arg(i + 1) + nomeTabela[i].trimmed());
    lTabela[i]->setVisible(usa);
    cCODTBFAT[i]->setVisible(usa);
    algumaTabela = algumaTabela || usa;
  }
  MostraPagina(tsClassificacao, algumaTabela);
  cPESAVEL->setVisible(p->UsaPesavel());
  MostraPagina(tsCaracteristicas, p->CadCaracFisProd());
  cDESCONTOCOMPRA->setVisible(p->CadDescCompraProd());
  cDESCONTOVENDA->setVisible(p->CadDescVendaProd());
  // Hiding whole rows also removes their labels, which were created by addRow and are not kept in
  // members. The page stays if at least one of the three kinds, purchase discount, sales discount
  // or commission, is in use.
  if (auto* f = static_cast<QFormLayout*>(tsDescontos->layout())) {
    f->setRowVisible(cDESCONTOVENDA, p->CadDescVendaProd());
    f->setRowVisible(cDESCONTOCOMPRA, p->CadDescCompraProd());
    for (int r = 2; r < f->rowCount(); ++r)
      f->setRowVisible(r, p->CadComisProd());
  }
  MostraPagina(tsDescontos, p->CadDescCompraProd() || p->CadDescVendaProd() || p->CadComisProd());
  for (int i = 0; i < 5; ++i)
    cDESCTBFAT[i]->setVisible(usaTabela[i] != 0);
  // lists kept by company
  for (TQXSLookupSearchKey* k : {cCODFAB, cNOMEFAB, cCODCPG, cCODTIPOAPL, cGRPFATURAMENTO, cCODGRD, cDESCGRD})
    k->SetFilter(FiltroColigadaPrd());
  // Both searches of a pair need the same filter, or the description search would offer entries
  // that the code search leaves out.
  for (int i = 0; i < 5; ++i) {
    cCODTBFAT[i]->SetFilter(FiltroColigadaPrd());
    cDESCTBFAT[i]->SetFilter(FiltroColigadaPrd());
  }
  lTIPOCONTA->setVisible(p->UsaContaTrabalho());
  cTIPOCONTA->setVisible(p->UsaContaTrabalho());
  lCODCPG->setVisible(p->CadCondPgtoProd());
  cCODCPG->setVisible(p->CadCondPgtoProd());
  for (QWidget* g :
       {static_cast<QWidget*>(gbProcedencia), static_cast<QWidget*>(gbMercosul), static_cast<QWidget*>(gbDadosFiscais)})
    g->setVisible(p->UsaDadosFiscProd());
  cNUMEROCCF->SetMascara(p->MascCodNCM());
  if (p->MascCodNCM().isEmpty())
    AjustaMascaraVazia(cNUMEROCCF);
  const bool datas[] = {p->EdicaoPrdDataExtra1(), p->EdicaoPrdDataExtra2()};
  const QString nomesDatas[] = {p->NomePrdDataExtra1(), p->NomePrdDataExtra2()};
  for (int i = 0; i < 2; ++i) {
    cDATAEXTRA[i]->setVisible(datas[i]);
    lDATAEXTRA[i]->setVisible(datas[i]);
    if (!nomesDatas[i].trimmed().isEmpty())
      lDATAEXTRA[i]->setText(nomesDatas[i].trimmed() + u':');
  }
  MostraPagina(tsLocalBase, p->TipoCtrlLocBase() != 0);
  frmPrdLocBase->SetAtivo(p->TipoCtrlLocBase() != 0);
  AjustaFormatos();
  // Decided once per form. Without a service the buttons are disabled and carry the explanation as
  // their hint, so the user sees why before trying.
  const bool numSerie = ServicoNumSerie() != nullptr;
  btnVisualizarNumSerie->setEnabled(numSerie);
  btnVisualizarNumSerie->setToolTip(numSerie ? QString() : kSemNumSerie);
  for (TQXSViewButton* b :
       {NumSeries.Painel->ButtonNew, NumSeries.Painel->ButtonEdit, NumSeries.Painel->ButtonDelete}) {
    b->SetEnabled(numSerie);
    if (!numSerie)
      b->SetHint(kSemNumSerie);
    NumSeries.Painel->SetButtonEnabled(b, numSerie);
  }
  NumSeries.Painel->setToolTip(numSerie ? QString() : kSemNumSerie);
  if (numSerie)
    NumSeries.Fonte->SetDataSet(ServicoNumSerie()->NumSeries());
}

// Numbers shown with the company's decimals; prices with the product's own when it has them.
// The edits already showing a field whose format changed show it again.
void TfdProduto::AjustaFormatos()
{
  // May be called before the data is ready, since state changes and scrolling both lead here; it
  // then does nothing.
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p || !Modulo || !Modulo->qPrd->Active())
    return;
  TDataSet* d = Modulo->qPrd;
  // Collects only the fields whose format really changed, so that a call that changes nothing ends
  // early without touching an editor.
  QSet<TField*> mudados;
  // A field missing from the dataset is skipped, which lets the lists below name fields without
  // checking that each one exists.
  const auto formata = [&mudados](TDataSet* D, const QString& Campo, int Casas) {
    TField* f = D->FindField(Campo);
    const QString formato = FormatColumnMask(Casas);
    if (f && f->DisplayFormat != formato) {
      f->DisplayFormat = formato;
      mudados.insert(f);
    }
  };
  // With USANUMDECPRECO = 1 and NUMDECPRECO = 3 the five prices show three decimals; otherwise
  // they use the company's NumDecValores. An empty dataset has no product to ask and also takes
  // the company's number. As the choice depends on the product, the method has to run again for
  // each one.
  const bool proprias = !d->IsEmpty() && d->FieldByName(QStringLiteral("USANUMDECPRECO"))->AsInteger() == 1;
  const int casasPreco = proprias ? d->FieldByName(QStringLiteral("NUMDECPRECO"))->AsInteger() : p->NumDecValores();
  for (int i = 1; i <= 5; ++i)
    formata(d, QStringLiteral("PRECO%1").arg(i), casasPreco);
  // The inner strings are patterns: arg puts the number in place of %1, giving ESTOQUEMINIMO1 to
  // PONTODEPEDIDO3, nine fields in all.
  for (int i = 1; i <= 3; ++i)
    for (const char* c : {"ESTOQUEMINIMO%1", "ESTOQUEMAXIMO%1", "PONTODEPEDIDO%1"})
      formata(d, QString::fromLatin1(c).arg(i), p->NumDecSaldo());
  formata(d, QStringLiteral("SALDOGERALFISICO"), p->NumDecSaldo());
  for (const char* c : {"PERCENTCOMISSAO", "PERCENTCOMISSAO2", "PERCENTCOMISSAO3", "DESCONTOVENDA", "DESCONTOCOMPRA",
                        "FATORREDUCAOICMS"})
    formata(d, QString::fromLatin1(c), 2);
  for (const char* c : {"PERCENTFORNECIMENTO", "FATOREMBALAGEM"})
    formata(Modulo->qPrdCfo, QString::fromLatin1(c), 2);
  formata(d, QStringLiteral("MARGEMLUCROFISC"), 4);
  formata(d, QStringLiteral("PESOLIQUIDO"), p->NumDecPeso());
  formata(d, QStringLiteral("PESOBRUTO"), p->NumDecPeso());
  for (const char* c : {"CUSTOUNITARIO", "CUSTOMEDIO", "CUSTOREPOSICAO", "CUSTOREPOSICAOB", "SALDOGERALFINANC"})
    formata(d, QString::fromLatin1(c), p->NumDecCusto());
  if (mudados.isEmpty())
    return;
  // Editors are found through their data link rather than by name, so controls added later are
  // included. One holding typed text that has not yet reached the record is left alone, because
  // Reset would replace it with the stored value.
  for (QWidget* w : findChildren<QWidget*>())
    if (auto* c = dynamic_cast<IQXSDataAware*>(w))
      if (TFieldDataLink* l = c->GetDataLink(); l && mudados.contains(l->Field()) && !l->Modified())
        l->Reset();
}

void TfdProduto::AtualizaProdutoCorrente()
{
  if (!Modulo || !Modulo->qPrd->Active())
    return;
  TDataSet* d = Modulo->qPrd;
  // Zero tells the base-location frame that there is no current product.
  frmPrdLocBase->SetProduto(d->IsEmpty() ? 0 : d->FieldByName(QStringLiteral("IDPRD"))->AsInteger());
  gbLote->setEnabled(d->FieldByName(QStringLiteral("CONTROLADOPORLOTE"))->AsInteger() == 1);
  // Limited to products at the last level of the hierarchy; group codes leave the button disabled.
  btnGeraEAN->setEnabled(!d->IsEmpty() && d->FieldByName(QStringLiteral("ULTIMONIVEL"))->AsInteger() == 1);
  AjustaFormatos();
  // the serial numbers are read on demand, for the product shown
  const bool usaNumSerie = !d->IsEmpty() && d->FieldByName(QStringLiteral("USANUMSERIE"))->AsInteger() == 1;
  MostraPagina(tsNumSerie, usaNumSerie);
  gbNumSerie->setEnabled(usaNumSerie);
  // The open list belongs to the product shown before, so it is closed and read again on request.
  // This happens only while browsing: entering edit mode also leads here through DoStateChange,
  // and the list must stay open then.
  if (TServicoNumSerie* s = ServicoNumSerie(); s && s->NumSeries() && d->State() == dsBrowse)
    s->NumSeries()->Close();
}

void TfdProduto::cUSANUMSERIEClick()
{
  // Shows or hides the tab at the click itself, without waiting for a scroll or a state change to
  // bring AtualizaProdutoCorrente.
  MostraPagina(tsNumSerie, cUSANUMSERIE->isChecked());
  gbNumSerie->setEnabled(cUSANUMSERIE->isChecked());
}

// The serial-number module told which product it serves, its numbers opened.
void TfdProduto::PreparaNumSerie()
{
  TServicoNumSerie* s = ServicoNumSerie();
  if (!s)
    throw Exception(kSemNumSerie);
  TDataSet* d = Modulo->qPrd;
  // The product's key, lot control and mask are handed over before the dataset is opened. A list
  // already open is not reopened here; AtualizaProdutoCorrente closes it in browse mode, so the
  // next request reads the numbers of the product then shown.
  NumSeries.Fonte->SetDataSet(s->NumSeries());
  s->Prepara(d->FieldByName(QStringLiteral("IDPRD"))->AsInteger(),
             d->FieldByName(QStringLiteral("CONTROLADOPORLOTE"))->AsInteger() == 1,
             d->FieldByName(QStringLiteral("MASCARANUMSERIE"))->AsString());
  if (s->NumSeries() && !s->NumSeries()->Active())
    s->NumSeries()->Open();
}

void TfdProduto::btnVisualizarNumSerieClick() { PreparaNumSerie(); }

void TfdProduto::cCONTROLADOPORLOTEClick() { gbLote->setEnabled(cCONTROLADOPORLOTE->isChecked()); }

void TfdProduto::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // A null Field stands for a change of the whole record, so the service time is reconsidered both
  // then and when TIPO itself changes.
  if (Modulo && Modulo->qPrd->Active() && (!Field || Field->FieldName == QLatin1String("TIPO"))) {
    // the service time only for services of an integrated repair module
    const TCacheParItemGerais* p = ParametrosGeraisAtuais();
    const bool tempo = p && p->IntegradoQxReparana() &&
                       Modulo->qPrd->FieldByName(QStringLiteral("TIPO"))->AsString() == QLatin1String("S");
    lTEMPO->setVisible(tempo);
    cTEMPO->setVisible(tempo);
  }
  // The caption is rebuilt on whole-record changes only, not as single fields are edited. Code
  // "01.02" and name "Parafuso" give "01.02 - Parafuso"; if just one of them is filled, the
  // separator still appears.
  if (!Field && Modulo && Modulo->qPrd->Active() && !Modulo->qPrd->IsEmpty()) {
    // A new product with neither code nor name keeps the registry's name as its caption.
    TDataSet* d = Modulo->qPrd;
    const QString codigo = d->FieldByName(QStringLiteral("CODIGOPRD"))->AsString();
    const QString nome = d->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString();
    if (!codigo.trimmed().isEmpty() || !nome.trimmed().isEmpty())
      SetCaption(codigo + QStringLiteral(" - ") + nome);
    else
      SetCaption(NomeTabelaProduto(ParametrosGeraisAtuais()));
  }
}

void TfdProduto::DoStateChange()
{
  TfQXSEdit::DoStateChange();
  // State changes can arrive before FormCreate has set Modulo or after FormDestroy has cleared it,
  // so both pointers are tested before the refresh.
  if (Modulo && frmPrdLocBase && Modulo->qPrd->Active())
    AtualizaProdutoCorrente();
}

// Finds the highest code one level below Base and adds one. Take the mask "99.99", the dot as
// separator and Base "01": if "01.07" is the highest code stored, the result is "01.08". Base must
// end exactly where a level ends, because the character that follows is taken from the mask at
// that position.
QString TfdProduto::ProximoCodigoDoNivel(const QString& Base)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  const QString mascara = p ? p->MascCodProd() : QString();
  const int niveisMascara = ContaNiveisMascara(mascara);
  int nivel = ContaNiveisMascara(Base);
  // The level is capped at the mask's last one. cCODIGOPRDExit calls this only for codes that
  // still have a level below them.
  if (nivel < niveisMascara)
    ++nivel;
  QString padrao;
  if (niveisMascara > 1 && Base.size() < mascara.size())
    padrao = Base + mascara[Base.size()];
  // Each underscore is an SQL wildcard for exactly one character, so "01.__" matches "01.07" but
  // neither the group "01" nor a longer code such as "01.07.001".
  padrao += QString(RemoveSeparadoresMascara(TextoDoNivel(mascara, nivel)).size(), u'_');
  const QString maximo =
      ExecSQLValor(QStringLiteral(" SELECT MAX(CODIGOPRD) FROM TPRD WHERE CODCOLIGADA =:CODCOLIGADA  AND CODIGOPRD "
                                  "LIKE :MASCGRAUN "),
                   {CurrentCodColigada(), padrao}, QString())
          .toString();
  // Separators are removed so that the code can be treated as one number. If nothing matched, the
  // wildcards become zeros: "01.__" turns into "0100", and adding one gives "0101", the first code
  // of the group.
  QString candidato = RemoveSeparadoresMascara(maximo.isEmpty() ? QString(padrao).replace(u'_', u'0') : maximo);
  bool numero = false;
  const qulonglong valor = candidato.toULongLong(&numero);
  // The conversion to a number drops leading zeros, so the result is padded back to the former
  // length: "0107" becomes 107, then 108, then "0108".
  if (numero)
    candidato = QString::number(valor + 1).rightJustified(candidato.size(), u'0');
  const QString resultado = EncaixaNaMascara(candidato, mascara);
  // A full level carries into the group: "0199" plus one is "0200", or "02.00", which no longer
  // starts with "01". The empty result says that the group has no next code.
  return resultado.startsWith(Base) ? resultado : QString();
}

void TfdProduto::cCODIGOPRDExit()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  TDataSet* d = Modulo ? Modulo->qPrd : nullptr;
  // Outside edit and insert the code cannot have been retyped, and writing to the fields below
  // needs an editable record.
  if (!p || !EditandoPrd(d))
    return;
  TField* codigo = d->FieldByName(QStringLiteral("CODIGOPRD"));
  const QString digitado = codigo->AsString();
  const QString mascara = p->MascCodProd();
  // an existing group code typed: the next free code one level below it (the product's
  // own stored code is not a group typed)
  const bool proprio = d->State() == dsEdit && codigo->OldValue().toString() == digitado;
  // Acts only when the typed code already exists and still has levels below it. The cheap tests
  // come first, so the database is queried only when the company uses this option and a different
  // code was typed. The value written may be empty when the group is full.
  if (p->OpcaoMascProd() == 1 && p->ComplUltNivCodPrd() && !digitado.isEmpty() && !proprio &&
      ExistsSQL(QStringLiteral("SELECT ULTIMONIVEL FROM TPRD WHERE CODCOLIGADA = :CODCOLIGADA AND CODIGOPRD = "
                               ":CODIGOPRD"),
                {CurrentCodColigada(), digitado}) &&
      ContaNiveisMascara(digitado) < ContaNiveisMascara(mascara))
    codigo->SetAsString(ProximoCodigoDoNivel(digitado));
  // Read again because the code may just have been replaced; the parent lookup and the
  // manufacturer's number must use the final one.
  const QString atual = codigo->AsString();
  // A first-level code has no parent to look up. For the others the parent must be a different
  // record that is not itself at the last level.
  if (p->OpcaoMascProd() == 1 && !atual.isEmpty() && NivelCodigo(mascara, atual) > 1) {
    const QString grade =
        ExecSQLValor(QStringLiteral("SELECT CODGRD FROM TPRD WHERE CODCOLIGADA = :CODCOLIGADA AND CODIGOPRD = "
                                    ":CODIGOPRD AND IDPRD <> :IDPRD AND ULTIMONIVEL <> 1"),
                     {CurrentCodColigada(), CodigoPai(mascara, atual),
                      d->FieldByName(QStringLiteral("IDPRD"))->AsInteger()},
                     QString())
            .toString();
    TField* codgrd = d->FieldByName(QStringLiteral("CODGRD"));
    // The parent's grid is only a default for new products: it never replaces one already chosen,
    // and editing an existing product does not bring it in.
    if (d->State() == dsInsert && !grade.isEmpty() && codgrd->AsString().isEmpty())
      codgrd->SetAsString(grade);
  }
  TField* fabricante = d->FieldByName(QStringLiteral("NUMNOFABRIC"));
  // The product's own code serves as the manufacturer's number until one is given; an existing
  // number is kept.
  if (fabricante->AsString().isEmpty())
    fabricante->SetAsString(atual);
}

// A complementary value being typed goes with the product's save.
void TfdProduto::PostaComplementos()
{
  // Tolerates a missing source or a closed dataset, so the save buttons can call it without
  // checking whether complementary values are in use.
  TDataSet* c = Complementos.Fonte ? Complementos.Fonte->DataSet() : nullptr;

  if (!c || !c->Active())
    return;
  // Clicking a button need not take the focus from the editor, so text still being typed is
  // written to the record first. Doing this after the Post would leave it out of the posted row.
  if (cValorCompl->hasFocus())
    cValorCompl->GetDataLink()->UpdateRecordNow();
  if (c->State() == dsEdit || c->State() == dsInsert)
    c->Post();
}

void TfdProduto::btnSalvarProdutoClick()
{
  // leaving the code runs its exit check before the question
  UpdateRecordIfEditing();
  // Cancelling leaves the record in editing with what was typed, and nothing has been posted,
  // since the complementary values and Commit come only after the answer.
  if (MessageDlg(QStringLiteral("Confirma salvar o registro ?"), mtConfirmation, mbOK | mbCancel) != mrOk)
    return;
  PostaComplementos();
  Commit();
}
