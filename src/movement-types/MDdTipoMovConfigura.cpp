/*
 * Fits the movement-type form to the type being shown and reacts when one of its parameters
 * changes. The family comes from the prefix of the type's code, and controls are found by
 * "TABLE.COLUMN" name, so a column without a control is simply passed over. AfterScrollTipoMov
 * sets up the whole form for the current type, while ReageCampo handles one changed field and may
 * write its counterpart on the header, item or extension row. The free functions at the top keep a
 * control and its label in step.
 */
#include "MDParametros.h"
#include "MDdTipoMov.h"
#include "QXSDBControlHint.h"
#include "MDdmTipoMov.h"
#include "QXSBDE.h"
#include "ui/Dialogs.h"
#include "db/TField.h"
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeWidget>

// The match is by Qt buddy among the direct children of the control's own parent, so a label
// without a buddy, or one placed in another container, is not found.
QLabel* TmvRotuloDoControle(QWidget* Controle)
{
  QWidget* pai = Controle ? Controle->parentWidget() : nullptr;
  if (!pai)
    return nullptr;
  for (QLabel* l : pai->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
    if (l->buddy() == Controle)
      return l;
  return nullptr;
}

void TmvHabilitaComRotulo(QWidget* Controle, bool Sim)
{
  // Lets callers pass the result of Controle() unchecked when the column has no control on the
  // form.
  if (!Controle)
    return;
  Controle->setEnabled(Sim);
  if (QLabel* l = TmvRotuloDoControle(Controle))
    l->setEnabled(Sim);
}

void TfdTipoMov::HabilitaControle(const char* Coluna, bool Sim)
{
  TmvHabilitaComRotulo(Controle(QLatin1String(Coluna)), Sim);
}

void TfdTipoMov::AplicaPausaDicas() { DefinePausaDicas(this, 5000); }

void TfdTipoMov::MostraControle(const QString& Coluna, bool Visivel)
{
  QWidget* w = Controle(Coluna);
  if (!w)
    return;
  w->setVisible(Visivel);
  if (QLabel* l = TmvRotuloDoControle(w))
    l->setVisible(Visivel);
}

bool TfdTipoMov::GeraFinanceiroSempreNaInclusao() const
{
  // Prefix tests: "2.1.05" gives true, "2.2.01" gives false, and every code beginning with "3"
  // gives true. An empty code gives false.
  return Familia(QStringLiteral("1.1")) || Familia(QStringLiteral("2.1")) || Familia(QStringLiteral("3"));
}

void TfdTipoMov::AfterScrollTipoMov()
{
  TDataSet* d = dsChild->GetDataSet();
  if (!d || !d->Active())
    return;
  const bool compra = Familia(QStringLiteral("1"));
  const bool transferencia = Familia(QStringLiteral("3"));
  // Sales is the remainder: any code beginning with neither "1" nor "3" lands here, an empty one
  // included.
  const bool venda = !compra && !transferencia;

  // the box is shown ticked; the column takes it only while the type is being edited
  if (auto* c = qobject_cast<QCheckBox*>(Controle(QStringLiteral("TTMV.FATURAMANUTENCAO")))) {
    const bool sempre = GeraFinanceiroSempreNaInclusao();
    c->setEnabled(!sempre);
    TField* f = d->FieldByName(QStringLiteral("FATURAMANUTENCAO"));
    if (sempre && f->AsInteger() != 1) {
      if (d->State() == dsEdit || d->State() == dsInsert)
        f->SetAsInteger(1);
      else {
        // With signals blocked, ticking the box is display only: nothing listening to it takes the
        // tick for a user's change, and the column keeps its value.
        const QSignalBlocker bloqueio(c);
        c->setChecked(true);
      }
    }
  }

  // family set-up, then the tab captions the refresh gives
  if (compra)
    ConfiguraCompras();
  else if (transferencia)
    ConfiguraTransferencia();
  else
    ConfiguraVendas();
  // Runs for all families, after the family's own set-up.
  ConfiguraFinanceiroTransferencia();
  for (int i = 0; i < tvPaginas->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = tvPaginas->topLevelItem(i);
    // The page is recognised by its stored path, since the visible text has already been replaced
    // by a family caption on an earlier pass.
    if (FCaminhoItem.value(it) == u"Faturamento")
      it->setText(0, compra          ? QStringLiteral("Faturamento - Compras")
                     : transferencia ? QStringLiteral("Integração Transferência")
                                     : QStringLiteral("Faturamento - Vendas"));
  }

  // controls of one family only
  MostraControle(QStringLiteral("TTMVEXT.PEDIDOWEB"), Familia(QStringLiteral("2.1")));
  MostraControle(QStringLiteral("TTMVEXT.DEDUZIRVALORCTRCMOV"), Familia(QStringLiteral("2.2")));
  MostraControle(QStringLiteral("TTMVEXT.REGISTRARNFTERCEIROS"),
                 Familia(QStringLiteral("2.2")) || Familia(QStringLiteral("1.2")));
  MostraControle(QStringLiteral("TTMVEXT.EDITADADOSCOLETA"), Familia(QStringLiteral("2")));
  MostraControle(QStringLiteral("TITMTMV.CONSIDERARSALDOAOFATURARPED"), venda && Familia(QStringLiteral("2.1")));
  AtualizaPorTipo();
  ConfiguraFamilia();
  AplicaCamposComplementares();
  AplicaPreferenciasCampos();  // the required columns follow the type
}

void TfdTipoMov::ConfiguraTabelasOpcionais()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Without loaded parameters every entry is 0, which hides all the optional table groups.
  const int usa[] = {par ? par->UsaTabEstoque1() : 0, par ? par->UsaTabEstoque2() : 0, par ? par->UsaTabEstoque3() : 0,
                     par ? par->UsaTabEstoque4() : 0, par ? par->UsaTabEstoque5() : 0};
  const QString nomes[] = {par ? par->NomeTabEstoque1() : QString(), par ? par->NomeTabEstoque2() : QString(),
                           par ? par->NomeTabEstoque3() : QString(), par ? par->NomeTabEstoque4() : QString(),
                           par ? par->NomeTabEstoque5() : QString()};
  for (QGroupBox* g : findChildren<QGroupBox*>()) {
    const int tag = g->property("Tag").toInt();
    const bool cabecalho = tag >= 500 && tag <= 504;
    const bool item = tag >= 600 && tag <= 604;
    if (!cabecalho && !item)
      continue;
    // The last two digits index the arrays: tag 602 gives 2, the third table on the items page,
    // shown when its value has bit 2. A value of 6 offers the table on both pages, 4 on the header
    // only.
    const int n = tag % 100;
    // bit 4 offers the table on the header, bit 2 on the items
    g->setVisible((usa[n] & (cabecalho ? 4 : 2)) != 0);
    g->setTitle(QStringLiteral("Editar ") + nomes[n]);
  }
}

void TfdTipoMov::ReageCampo(TField* Campo)
{
  if (!Campo || FMontando)
    return;
  TDataSet* cab = dsChild->GetDataSet();
  if (!cab || !cab->Active())
    return;
  // Runs before the split below, so the lists see changes from the header and from the other rows
  // alike.
  ReageListas(Campo);
  const QString nome = Campo->FieldName.toUpper();
  const QString cod = CodigoTipo();
  const bool editando = cab->State() == dsEdit || cab->State() == dsInsert;
  const auto texto = [cab](const char* Coluna) {
    return cab->FieldByName(QLatin1String(Coluna))->AsString().trimmed();
  };
  if (Campo->DataSet() == cab) {
    // A default is proposed only while the other side is empty, so a value already chosen is kept,
    // and the assignment cannot bounce back through the mirrored branch below. Issuer "F" gives
    // destination "E"; issuer "E" gives "C" for codes under 2 and "E" under 3.1; other
    // combinations leave it empty.
    if (nome == u"TIPOEMITENTE" && editando && texto("TIPODESTIN").isEmpty() && !cod.isEmpty()) {
      const QString emitente = texto("TIPOEMITENTE");
      QString destino;
      if (emitente != u"E")
        destino = emitente == u"F" ? QStringLiteral("E") : QString();
      else if (cod.startsWith(u'2'))
        destino = QStringLiteral("C");
      else if (cod.startsWith(QStringLiteral("3.1")))
        destino = QStringLiteral("E");
      if (!destino.isEmpty())
        cab->FieldByName(QStringLiteral("TIPODESTIN"))->SetAsString(destino);
    } else if (nome == u"TIPODESTIN" && editando && texto("TIPOEMITENTE").isEmpty() && !cod.isEmpty()) {
      const QString destino = texto("TIPODESTIN");
      QString emitente;
      // Destination "C" gives issuer "E" whatever the code, while "E" depends on it: "F" for codes
      // under 1, "E" under 3.1, otherwise nothing.
      if (destino == u"C")
        emitente = QStringLiteral("E");
      else if (destino == u"E")
        emitente = cod.startsWith(u'1')                    ? QStringLiteral("F")
                   : cod.startsWith(QStringLiteral("3.1")) ? QStringLiteral("E")
                                                           : QString();
      if (!emitente.isEmpty())
        cab->FieldByName(QStringLiteral("TIPOEMITENTE"))->SetAsString(emitente);
    } else if (nome == u"USAREVC") {
      // Empty text converts to 0, so an unset USAREVC does not trigger the switch.
      if (texto("USAREVC").toInt() >= 1 && texto("CONTABILLAN") == u"C") {
        MessageDlg(QStringLiteral("Ao escolher contabilizar a inclusão diretamente, \rA contabilização no faturamento "
                                  "será desativada!"),
                   mtInformation, {mbOK});
        cab->FieldByName(QStringLiteral("CONTABILLAN"))->SetAsString(QStringLiteral("N"));
      }
    } else if (nome == u"TIPOIDENTIFIC") {
      const QString tipo = texto("TIPOIDENTIFIC");
      // "A" and "P" open both maximum discounts, but only "A" opens the combined product and
      // service check.
      HabilitaControle("TITMTMV.DESCMAXIMOIT", tipo == u"A" || tipo == u"P");
      HabilitaControle("TITMTMV.DESCMAXIMOITSERVICO", tipo == u"A" || tipo == u"P");
      HabilitaControle("TITMTMV.CONSISTIRMAXPRODESERV", tipo == u"A");
      HabilitaMaximoProdutoServico();
    }
    // Header columns stop here; the lot rule below is for fields of the other rows.
    return;
  }
  // "Consiste Lote" and "Carrega Lotes mais antigos" exclude each other
  if (nome == u"CONSISTELOTE" || nome == u"CARREGALOTEMAISANTIGO") {
    QWidget* carrega = Controle(QStringLiteral("TTMVEXT.CARREGALOTEMAISANTIGO"));
    // isHidden() is true only for a control hidden explicitly, so the rule still works while its
    // page is merely not the one displayed.
    if (!carrega || carrega->isHidden())
      return;
    // The two flags live on different rows: CONSISTELOTE on the item row, CARREGALOTEMAISANTIGO on
    // the extension row. The counterpart is therefore looked up in the other dataset.
    TDataSet* outro = nome == u"CONSISTELOTE" ? dsTTMvExt->GetDataSet() : dsItmTmv->GetDataSet();
    const char* coluna = nome == u"CONSISTELOTE" ? "CARREGALOTEMAISANTIGO" : "CONSISTELOTE";
    const bool marcado = Campo->AsInteger() == 1;
    if (marcado && outro && outro->Active() && outro->FieldByName(QLatin1String(coluna))->AsInteger() == 1) {
      // The other row has its own state and must be in edit or insert before its flag can be
      // cleared.
      if (outro->State() != dsEdit && outro->State() != dsInsert)
        outro->Edit();
      outro->FieldByName(QLatin1String(coluna))->SetAsInteger(0);
    }
    // Ticking CONSISTELOTE while the other flag is 1 clears that flag and disables its control;
    // unticking enables the control again but does not restore the flag.
    HabilitaControle(nome == u"CONSISTELOTE" ? "TTMVEXT.CARREGALOTEMAISANTIGO" : "TITMTMV.CONSISTELOTE", !marcado);
  }
}
