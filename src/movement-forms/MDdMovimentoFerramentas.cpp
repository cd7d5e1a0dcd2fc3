// The item tools of the header form: the grid's menu and the buttons over the grid.
#include "MDCacheTMV.h"
#include "MDExpandeItens.h"
#include "MDParametros.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "Main.h"
#include "MddSelPrecoItmMov.h"
#include "MddUltComprasPrd.h"
#include "QXSBotao.h"
#include "QXSApplication.h"
#include "QXSMDI.h"
#include "QXSPermission.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/DbTypes.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <algorithm>

namespace {

// Reads a movement type parameter as trimmed text. No type, no such field and a null field all
// give the same empty string, so callers need no test of their own for a missing T.
QString FerTexto(TTMV* T, const char* Nome)
{
  const TTMVItem* i = T ? T->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return i && !i->Nulo() ? i->GetAsString().trimmed() : QString();
}

// Empty or non-numeric text gives 0, as toInt does on failure. A missing parameter therefore
// passes tests such as "!= 1" and fails tests such as "!= 0" or "== 1".
int FerInteiro(TTMV* T, const char* Nome) { return FerTexto(T, Nome).toInt(); }

bool FerEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// A number as the user types it: comma or point decimals.
bool FerNumero(const QString& Texto, double& Valor) { return DbConvert::TryStrToFloat(Texto.trimmed(), Valor); }

// Makes a button and puts it before the last item of the layout, which keeps the last place. With
// one item there, the first button goes to index 0 and the next, with two items, to index 1, so
// buttons stand in the order they are made. On an empty layout the index is -1, which Qt takes as
// the end.
QPushButton* FerBotao(QWidget* Pai, QBoxLayout* Botoes, const char* Nome, const QString& Texto, const QString& Dica)
{
  auto* b = new TQXSPushButton(Texto, Pai);
  b->setObjectName(QString::fromLatin1(Nome));
  b->setToolTip(Dica);
  Botoes->insertWidget(Botoes->count() - 1, b);
  return b;
}

}  // namespace

// Makes the buttons over the item grid, then rebuilds the grid's pop-up menu from new actions and
// those other units have already put in the form. It must run after those units, since an action
// made later is not found here and would be left out of the menu. What is shown or enabled is
// decided afterwards by AjustaFerramentasItens.
void TfdMDMovimento::CriaFerramentasItens(QBoxLayout* Botoes)
{
  // A layout not yet set on a widget has no parent widget; the item group then owns the buttons.
  QWidget* pai = Botoes->parentWidget() ? Botoes->parentWidget() : gbItens;
  btnExpandePrdComposto = FerBotao(pai, Botoes, "btnExpandePrdComposto", QStringLiteral("Compostos"),
                                   QStringLiteral("Expandir produtos compostos"));
  btnExpandeEstrutura = FerBotao(pai, Botoes, "btnExpandeEstrutura", QStringLiteral("Estruturas"),
                                 QStringLiteral("Expandir estruturas de produção"));
  btnCopiaNatureza = FerBotao(pai, Botoes, "btnCopiaNatureza", QStringLiteral("Natureza"),
                              QStringLiteral("Copiar natureza para os itens"));
  btnAgrupaItens =
      FerBotao(pai, Botoes, "btnAgrupaItens", QStringLiteral("Agrupar"), QStringLiteral("Agrupar itens repetidos"));
  btnAtribuiPreco = FerBotao(pai, Botoes, "btnAtribuiPreco", QStringLiteral("Preço"),
                             QStringLiteral("Atribuir preço aos itens selecionados"));
  auto* pesos = FerBotao(pai, Botoes, "btnSomaPesos", QStringLiteral("Pesos"), QStringLiteral("Calcular Soma Pesos"));
  // This button and the balances one are kept in FFerramentas, where AjustaFerramentasItens takes
  // them without searching the form.
  FFerramentas.Pesos = pesos;
  connect(pesos, &QPushButton::clicked, this, Guarded([this] { Modulo()->CalculaPesos(); }));
  btnExpandeGrid = FerBotao(pai, Botoes, "btnExpandeGrid", QStringLiteral("Grid"), QStringLiteral("Expandir Grid"));
  connect(btnExpandePrdComposto, &QPushButton::clicked, this, Guarded([this] { ExpandeItens(false); }));
  connect(btnExpandeEstrutura, &QPushButton::clicked, this, Guarded([this] { ExpandeItens(true); }));
  connect(btnCopiaNatureza, &QPushButton::clicked, this, Guarded([this] { CopiaNaturezaItens(); }));
  connect(btnAgrupaItens, &QPushButton::clicked, this, Guarded([this] { AgrupaItensRepetidos(); }));
  connect(btnAtribuiPreco, &QPushButton::clicked, this, Guarded([this] { AtribuiPrecoItens(); }));
  connect(btnExpandeGrid, &QPushButton::clicked, this, Guarded([this] { AlternaGradeItens(); }));
  // balances and costs of the current item's product
  auto* saldos = FerBotao(pai, Botoes, "btnSaldosItem", QStringLiteral("Saldos"), QStringLiteral("Saldos e Custos"));
  FFerramentas.Saldos = saldos;
  connect(saldos, &QPushButton::clicked, this, Guarded([this] {
            TDataSet* itens = Modulo()->TItmMov();
            // A missing, closed or empty item dataset counts as product 0, and the click then does
            // nothing.
            const int idPrd = itens && itens->Active() && !itens->IsEmpty()
                                  ? itens->FieldByName(QStringLiteral("IDPRD"))->AsInteger()
                                  : 0;
            if (idPrd == 0)
              return;
            // The balances form is reached by its service name, so this unit needs no include of
            // it. When the service is not registered the user gets a message naming the target.
            const QString servico = QStringLiteral("TfdSaldoPrd.MostraSaldoPrd");
            if (!IsModuleServiceRegistered(servico))
              throw Exception(MenuTargetMissingHint(QStringLiteral("TfdSaldoPrd")));
            CallModuleService(servico, {idPrd, 1});
          }));

  // the grid's pop-up menu, in its order; the entries other units add keep their actions
  const auto acao = [this](const char* Nome, const QString& Texto, std::function<void()> Corpo) {
    auto* a = new QAction(Texto, grdItens);
    a->setObjectName(QString::fromLatin1(Nome));
    connect(a, &QAction::triggered, this, Guarded(std::move(Corpo)));
    return a;
  };
  // Searches the whole form by object name and gives null when nothing has that name; the list
  // below may therefore hold null entries.
  const auto existente = [this](const char* Nome) { return findChild<QAction*>(QString::fromLatin1(Nome)); };
  // The entry clicks the button instead of doing the work itself, so the menu and the button share
  // one handler and one enabled state. Editar Item below works the same way.
  QAction* novo = acao("mnuIncluirItem", QStringLiteral("&Incluir Item"), [this] {
    if (btnNovoItem->isEnabled())
      btnNovoItem->click();
  });
  novo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
  QAction* editar = acao("mnuEditarItem", QStringLiteral("Editar Item"), [this] {
    if (btnEditarItem->isEnabled())
      btnEditarItem->click();
  });
  // Qt has separate key codes for the main Return key and the keypad's Enter, so both are given.
  editar->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  QAction* excluir = existente("acnDelItem");
  if (excluir)
    excluir->setText(QStringLiteral("&Excluir Item"));
  // The order of this list is the order of the menu. To move an entry, move it here.
  const QList<QAction*> ordem{
      acao("mnuComissaoVendedor", QStringLiteral("Alterar Comissão de Vendedor"), [this] { AlteraComissaoVendedor(); }),
      acao("mnuComissaoRepres", QStringLiteral("Alterar Comissão de Representante"), [] {}),
      acao("mnuReajustarPrecos", QStringLiteral("Reajustar Todos os Preços"), [this] { ReajustaPrecos(); }),
      existente("mnuDescontoItens"),
      existente("mnuPesquisarItem"),
      acao("mnuPercentualQuantidade", QStringLiteral("Aplicar Percentual na Quantidade dos Itens"),
           [this] { AplicaPercentualQuantidade(); }),
      acao("mnuDataEntrega", QStringLiteral("Data de entrega em todos os itens"), [this] { AlteraDataEntregaItens(); }),
      acao("mnuPedidosPendentes", QStringLiteral("Últimos Pedidos Pendentes do Produto"),
           [this] { MostraComprasItem(false); }),
      acao("mnuUltimasCompras", QStringLiteral("Últimas Compras do Produto"), [this] { MostraComprasItem(true); }),
      novo,
      excluir,
      editar};
  // Empties the grid's actions first, so that those added earlier by other units take their place
  // in the new order. actions() returns a copy of the list, so removing during the loop does not
  // disturb it. The actions themselves are not deleted.
  for (QAction* a : grdItens->actions())
    grdItens->removeAction(a);
  for (QAction* a : ordem)
    if (a) {
      // With this context a shortcut answers only while the grid itself has the focus, so
      // Ctrl+Insert typed in another field does not add an item. It is set on the actions of other
      // units too.
      a->setShortcutContext(Qt::WidgetShortcut);
      grdItens->addAction(a);
    }
  // the entries the adjustments follow, taken here rather than looked for in the whole form
  TFerramentasItens& f = FFerramentas;
  // Pairs each name with the member that keeps it. An entry that was not found leaves its pointer
  // null, and QPointer goes back to null if the action is destroyed, which is why
  // AjustaFerramentasItens tests each one before use.
  for (const std::pair<const char*, QPointer<QAction>*>& e :
       {std::pair<const char*, QPointer<QAction>*>{"mnuDescontoItens", &f.Desconto},
        {"mnuDataEntrega", &f.DataEntrega},
        {"mnuUltimasCompras", &f.UltimasCompras},
        {"mnuPedidosPendentes", &f.PedidosPendentes}})
    for (QAction* a : ordem)
      if (a && a->objectName() == QLatin1String(e.first))
        *e.second = a;
  // Under this policy Qt builds the pop-up menu from the grid's own actions, in the order they
  // were added.
  grdItens->setContextMenuPolicy(Qt::ActionsContextMenu);
  // the selected items are whole rows; Ctrl adds and removes rows
  grdItens->MultiSelect = true;
  grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// Opens the purchase list for the product of the current item, not of the selected rows. Compras
// true asks for the last purchases, false for the pending orders. It uses dmMovimentoI directly
// and does nothing without a module or an item.
void TfdMDMovimento::MostraComprasItem(bool Compras)
{
  TDataSet* itens = dmMovimentoI ? dmMovimentoI->TItmMov() : nullptr;
  if (!itens || !itens->Active() || itens->IsEmpty())
    return;
  MostraUltimasComprasProduto(itens->FieldByName(QStringLiteral("IDPRD"))->AsInteger(), Compras);
}

// Shows and enables the item tools from the movement type, the general parameters and the right to
// edit. It can be called again whenever one of these changes, as each state is worked out anew.
void TfdMDMovimento::AjustaFerramentasItens()
{
  // btnAtribuiPreco stands for all the buttons CriaFerramentasItens makes; while it is null there
  // is nothing to adjust.
  if (!btnAtribuiPreco || !dmMovimentoI)
    return;
  TdmMovimento* m = dmMovimentoI;
  TTMV* t = m->GetTmv();
  const bool editavel = m->PermiteAlterar() && !FSomenteLeitura;
  // May be null; the tools that depend on general parameters are then hidden.
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  btnExpandePrdComposto->setVisible(p && p->UsaPrdComposto() && FerInteiro(t, "HABILITAPRDCOMPOSTO") != 0);
  btnExpandeEstrutura->setVisible(
      p && p->IntegradoQxFabrix() &&
      (FerInteiro(t, "INTEGRADOFABRIX") != 0 || FerInteiro(t, "TIPOINTEGRACAOFABRIX") != 0));
  btnCopiaNatureza->setVisible(FerTexto(t, "EDICAONATUREZA") != QLatin1String("N") && FerInteiro(t, "EDITANATIT") == 2);
  const int modo = m->GetModoOperacao();
  // Grouping is offered only if the type asks for it and none of the batch, grid or serial number
  // settings tested here is 1. Operation modes 3 to 6 hide it as well: mode 2 or 7 passes, mode 3
  // or 6 does not.
  btnAgrupaItens->setVisible(FerInteiro(t, "AGRUPARITENSINCLUSAO") == 1 && FerInteiro(t, "CONSISTELOTE") != 1 &&
                             FerInteiro(t, "CARREGALOTEMAISANTIGO") != 1 && FerInteiro(t, "EDICAOITMMOVGRD") != 1 &&
                             FerInteiro(t, "ACEITANUMSERIE") != 1 && (modo < 3 || modo > 6));
  btnAtribuiPreco->setVisible(editavel && FerInteiro(t, "BUSCARPRECOEM") >= 1 &&
                              FerTexto(t, "EDICAOPRECO") == QLatin1String("E"));
  for (QPushButton* b : {btnExpandePrdComposto, btnExpandeEstrutura, btnCopiaNatureza})
    b->setEnabled(editavel);
  TFerramentasItens& f = FFerramentas;
  // The search through the form is done on the first adjustment only. A button another unit adds
  // after that is not picked up.
  if (!f.Achadas) {
    // the buttons other units put over the grid; the form's own were taken when made
    f.Achadas = true;
    f.CodBar = findChild<QPushButton*>(QStringLiteral("btnInsItemCodBar"));
    f.OutroMov = findChild<QPushButton*>(QStringLiteral("btnInsItmMov"));
  }
  if (QPushButton* saldos = f.Saldos) {
    IPermission* direitos = QXSApplication()->Permission.get();
    // the right read once while the form opens
    saldos->setEnabled(direitos && LeituraAbertura(QStringLiteral("MENU;809002010;0"), [direitos] {
                                     return direitos->TemPermissaoMenu(809002010, 0);
                                   }).toBool());
    // balances only where the module keeps stock
    saldos->setVisible(p && p->EstoqueAtivo());
  }
  if (QAction* a = f.Desconto)
    a->setVisible(FerInteiro(t, "USADESCIT") != 0);
  if (QAction* a = f.DataEntrega)
    a->setVisible(FerInteiro(t, "EDITADTENTREGAIT") != 0);
  // Offered only when both weights are edited (parameter 1) and neither is set to be the sum
  // (parameter 0); one weight failing its pair of tests hides the button.
  if (QPushButton* pesos = f.Pesos)
    pesos->setVisible(FerInteiro(t, "EDICAOPESOBRU") == 1 && FerInteiro(t, "PESOBRUMOVEASOMA") == 0 &&
                      FerInteiro(t, "EDICAOPESOLIQ") == 1 && FerInteiro(t, "PESOLIQMOVEASOMA") == 0);
  // Value 1 shows only the last purchases, value 2 shows both entries, and other values hide both.
  const int compras = FerInteiro(t, "TIPOMOVCOMPRAS");
  if (QAction* a = f.UltimasCompras)
    a->setVisible(compras == 1 || compras == 2);
  if (QAction* a = f.PedidosPendentes)
    a->setVisible(compras == 2);
  if (QPushButton* ean = f.CodBar)
    ean->setEnabled(FerTexto(t, "QUALCODIGOIT") == QLatin1String("4"));
  // taking items from another movement: a type that takes them, a stored pending movement
  if (QPushButton* outro = f.OutroMov) {
    TDataSet* cab = m->TMov();
    const auto texto = [cab](const char* Campo) {
      const TField* f = cab->Active() ? cab->FindField(QLatin1String(Campo)) : nullptr;
      return f ? f->AsString().trimmed() : QString();
    };
    // The movement type decides whether the button is seen; the state of the movement decides
    // whether it can be pressed. With the header closed both status texts are empty, so it stays
    // disabled.
    outro->setVisible(FerInteiro(t, "TIPOMOVCOMPRAS") == 2);
    outro->setEnabled(editavel && cab->State() != dsInsert && texto("STATUS") == QLatin1String("A") &&
                      texto("STSCOMPRAS") == QLatin1String("G"));
  }
}

// Gives true when the header's STATUS is "A". Otherwise it tells the user with the caller's
// message and gives false, so a caller only has to return.
bool TfdMDMovimento::VerificaPendente(const QString& Mensagem)
{
  if (Modulo()->TMov()->FieldByName(QStringLiteral("STATUS"))->AsString().trimmed() == QLatin1String("A"))
    return true;
  MessageDlg(Mensagem, mtInformation, mbOK);
  return false;
}

// Gives bookmarks of the selected rows from top to bottom, or of the current row when none is
// selected. Bookmarks are returned instead of row numbers so that callers can edit and post
// without depending on the row positions. It moves the dataset and leaves it on the last row
// collected.
QList<QByteArray> TfdMDMovimento::ItensSelecionados()
{
  TDataSet* itens = Modulo()->TItmMov();
  QList<QByteArray> r;
  if (!itens->Active() || itens->IsEmpty())
    return r;
  QList<int> linhas = grdItens->SelectedRows();
  // Grid rows count from 0 and RecNo from 1: record 5 is row 4 here, and the loop below turns it
  // back into 5.
  if (linhas.isEmpty())
    linhas << itens->RecNo() - 1;
  std::sort(linhas.begin(), linhas.end());
  for (int linha : linhas) {
    itens->SetRecNo(linha + 1);
    r << itens->GetBookmark();
  }
  return r;
}

// Asks for a percentage and passes the module one factor for the prices: 10 gives 1.1 and -5 gives
// 0.95. The starting answer "0" means no change and ends without calling the module.
void TfdMDMovimento::ReajustaPrecos()
{
  if (!VerificaPendente(QStringLiteral("Reajuste de preços só é permitido para movimentos pendentes.")))
    return;
  QString resposta = QStringLiteral("0");
  if (!InputQuery(QStringLiteral("Reajustar Todos os Preços"), QStringLiteral("Percentual: "), resposta))
    return;
  if (resposta.trimmed() == QLatin1String("0"))
    return;
  double p = 0;
  if (!FerNumero(resposta, p))
    throw Exception(QStringLiteral("Percentual Inválido"));
  try {
    Modulo()->AplicaFatorPreco(Currency(1 + p / 100));
  } catch (const EAbort&) {
    // An abort goes on unchanged so that it stays a silent cancel; the other errors are given to
    // the user as a single message. This handler has to come before the general one, since
    // handlers are tried in order.
    throw;
  } catch (const std::exception&) {
    throw Exception(QStringLiteral("Erro ao reajustar preços."));
  }
  grdItens->viewport()->update();
}

// Here the percentage is the factor itself, not an increase as in ReajustaPrecos: 50 gives 0.5,
// 100 gives 1 and 150 gives 1.5. An empty answer cancels, while zero or a negative value raises an
// error.
void TfdMDMovimento::AplicaPercentualQuantidade()
{
  QString resposta;
  if (!InputQuery(QStringLiteral("Aplicar percentual na quantidade do item"), QStringLiteral("Percentual: "), resposta))
    return;
  if (resposta.trimmed().isEmpty())
    return;
  double p = 0;
  if (!FerNumero(resposta, p))
    throw Exception(QStringLiteral("Percentual Inválido"));
  const Currency fator(p / 100);
  // Tested after the conversion to Currency, so it is the value really passed on that must be
  // above zero.
  if (!(fator > Currency()))
    throw Exception(QStringLiteral("Percentual a ser aplicado deve ser maior que zero."));
  try {
    Modulo()->AplicaFatorQuantidade(fator);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception&) {
    throw Exception(QStringLiteral("Erro ao aplicar percentual na quantidade do item."));
  }
  grdItens->viewport()->update();
}

// Sets one delivery date on the items of a pending movement, proposing today. An empty answer
// cancels; a text that is no real date, such as 31/02/2024, is an error.
void TfdMDMovimento::AlteraDataEntregaItens()
{
  if (!VerificaPendente(QStringLiteral("Alterar Data Entrega dos Itens só é permitido para movimentos pendentes.")))
    return;
  QString resposta = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  if (!InputQuery(QStringLiteral("Alterar Data Entrega dos Itens"), QStringLiteral("Data (dd/mm/aaaa)"), resposta))
    return;
  if (resposta.trimmed().isEmpty())
    return;
  const QDate data = QDate::fromString(resposta.trimmed(), QStringLiteral("dd/MM/yyyy"));
  if (!data.isValid())
    throw Exception(QStringLiteral("Data inválida!"));
  try {
    Modulo()->AplicaDataEntrega(data);
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception&) {
    throw Exception(QStringLiteral("Erro ao alterar Data Entrega dos itens."));
  }
  grdItens->viewport()->update();
}

// Writes the percentage as typed to the selected items: 2,5 is stored as 2.5, not as a factor.
// Text that is no number raises an error, while zero or less ends without a change.
void TfdMDMovimento::AlteraComissaoVendedor()
{
  QString resposta = QStringLiteral("0");
  if (!InputQuery(QStringLiteral("Alteração de Comissão - Vendedor"),
                  QStringLiteral("Informe o novo percentual de Comissão: "), resposta))
    return;
  double valor = 0;
  if (!FerNumero(resposta, valor))
    throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(resposta));
  if (!(valor > 0))
    return;
  TDataSet* itens = Modulo()->TItmMov();
  // The selection is collected once, before the first edit, so posting a row cannot change which
  // rows are visited.
  for (const QByteArray& b : ItensSelecionados()) {
    itens->GotoBookmark(b);
    itens->Edit();
    itens->FieldByName(QStringLiteral("PERCENTCOMISSAO"))->SetAsCurrency(Currency(valor));
    itens->Post();
  }
}

// Lets the user choose a price source, then applies it to each selected item through the module's
// own price search.
void TfdMDMovimento::AtribuiPrecoItens()
{
  TdmMovimento* m = Modulo();
  TDataSet* itens = m->TItmMov();
  if (!itens->Active() || itens->IsEmpty())
    return;
  // Refused before the dialog opens, because collecting the selection and the loop below both move
  // the dataset away from the row being edited.
  if (FerEditando(itens))
    throw Exception(QStringLiteral("Salve o item de movimento antes de atribuir o preço aos itens selecionados."));
  TfdSelPrecoItmMov d(this);
  if (d.Executa(FerInteiro(m->GetTmv(), "BUSCARPRECOEM")) != mrOk)
    return;
  const QString fonte = d.PrecoSelecionado;
  // Taken before the confirmation, so the rows handled are those selected when the price source
  // was chosen.
  const QList<QByteArray> selecao = ItensSelecionados();
  if (MessageDlg(QStringLiteral("Confirma atribuição de preço aos itens selecionados?"), mtConfirmation,
                 mbYes | mbNo) != mrYes)
    return;
  for (const QByteArray& b : selecao) {
    itens->GotoBookmark(b);
    m->BuscaPrecoPorNome(fonte);
    // Posts only if the price search left the row in edit; Post on a row that is just being
    // browsed would be an error.
    if (FerEditando(itens))
      itens->Post();
  }
  grdItens->clearSelection();
}

void TfdMDMovimento::AgrupaItensRepetidos()
{
  TdmMovimento* m = Modulo();
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Both the type's parameter and the general integration must be on to refuse grouping. Without
  // general parameters the check lets it through.
  if (FerInteiro(m->GetTmv(), "VERPRJTRF") != 0 && p && p->IntegradoQxTerro())
    throw Exception(QStringLiteral("Não é possível agrupar ítens de movimentos que possuem integração com QX Terro"));
  m->AgrupaItensRepetidos();
}

// Estrutura picks production structures, otherwise composite products; ExpandeItensMovimento takes
// the opposite flag, hence the negation. The answer has three outcomes: Yes passes true for the
// complete expansion, No still expands but passes false, and Cancel, like closing the box, does
// nothing.
void TfdMDMovimento::ExpandeItens(bool Estrutura)
{
  const QString pergunta =
      Estrutura ? QStringLiteral("Expandir os itens e subitens com estruturas de produção (expansão completa)?")
                : QStringLiteral("Expandir os itens e subitens com produtos compostos (expansão completa)?");
  const int r = MessageDlg(pergunta, mtConfirmation, mbYes | mbNo | mbCancel);
  if (r != mrYes && r != mrNo)
    return;
  ExpandeItensMovimento(Modulo()->TItmMov(), !Estrutura, r == mrYes);
}

void TfdMDMovimento::CopiaNaturezaItens()
{
  if (MessageDlg(QStringLiteral("Confirma cópia da natureza de operação para os itens?"), mtConfirmation,
                 mbYes | mbNo) != mrYes)
    return;
  Modulo()->ReaplicaNaturezaItens();
  // Marks the movement as changed once the items have received the nature, so an error in the copy
  // leaves the mark unset.
  Modulo()->MarcaMovAlterado();
}

// Switches the item group between its normal place and the whole identification page.
void TfdMDMovimento::AlternaGradeItens()
{
  FGradeExpandida = !FGradeExpandida;
  // expanded, the item group takes the identification page alone
  for (QWidget* w : tsIdentificacao->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != gbItens)
      w->setVisible(!FGradeExpandida);
  btnExpandeGrid->setToolTip(FGradeExpandida ? QStringLiteral("Restaurar Grid") : QStringLiteral("Expandir Grid"));
  // The loop showed every sibling again, including those the parameters keep hidden;
  // AjustaControles puts their proper visibility back.
  if (!FGradeExpandida)
    AjustaControles();
}
