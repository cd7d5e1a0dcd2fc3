// Parameters of the movement-type form that switch others: the tagged groups and the
// controls enabled by one column's value.
#include "MDdTipoMov.h"
#include "MDdmMedulonLk.h"
#include "MDdmTipoMov.h"
#include "QXSControls.h"
#include "QXSLookup.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

namespace {

// Edit and insert both count as editing, and a null dataset counts as not editing, so callers can
// pass a dataset they have not tested.
bool TmvDepEditando(const TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// A control enabled by the value of one column.
struct TTmvDepRegra {
  // Written without its table and in upper case: a single change is matched against the field name
  // put in upper case, in whichever dataset reported it.
  const char* Campo;  // the column that changed
  const char* Controle;  // "TABLE.COLUMN" of the control switched
  // Receives the column's text already trimmed; true enables the control and false disables it.
  bool (*Liga)(const QString& Valor);
};

// Just the exact text "N" turns the control off, so an empty column leaves it enabled.
bool TmvDepNaoN(const QString& V) { return V != u"N"; }
bool TmvDepA(const QString& V) { return V == u"A"; }
bool TmvDepF(const QString& V) { return V == u"F"; }
bool TmvDepComecaF(const QString& V) { return V.startsWith(u'F'); }
bool TmvDepComecaT(const QString& V) { return V.startsWith(u'T'); }
// toInt gives 0 for text that is not a number, so an empty column enables here and disables in
// TmvDep1.
bool TmvDepNao1(const QString& V) { return V.toInt() != 1; }
bool TmvDep1(const QString& V) { return V.toInt() == 1; }
// The first letter decides, so longer values that begin with A or C pass as well.
bool TmvDepAouC(const QString& V) { return V.startsWith(u'A') || V.startsWith(u'C'); }
bool TmvDepHistorico(const QString& V) { return V == u"1" || V == u"2"; }

// A column may have several rows, and each match is applied: FATURA at "1" enables both
// TTMV.CANCELALCTPED and TITMTMV.IMPRIMEBOLETO, and at "0" disables both.
const TTmvDepRegra kTmvDepRegras[] = {
    {"TIPODOCGERADO", "TTMV.CODTDOLANNF", TmvDepF},
    {"FATURA", "TTMV.CANCELALCTPED", TmvDep1},
    {"FATURA", "TITMTMV.IMPRIMEBOLETO", TmvDep1},
    {"EDICAOHISTORMOV", "TITMTMV.HISTORICODEFAULT", TmvDepHistorico},
    {"EDICAOPRECO", "TITMTMV.EDITAPRECOTOTIT", TmvDepNaoN},
    {"EFEITOSALDOB2", "TITMTMV.NAOAFETARCUSTOUNIT", TmvDepA},
    {"QUALTIPOUNID", "TITMTMV.CODUNDPADRAOIT", TmvDepComecaF},
    {"USARCUSTOMOVRELAC", "TITMTMV.CODFRMVALORFINANC", TmvDepNao1},
    {"USARADIANTAMENTO", "TITMTMV.CODTDOADIANTAMENTO", TmvDepAouC},
    {"BUSCARTIPODOCDUPEM", "TTMV.CODTDOLANDUP", TmvDepComecaT},
};

}  // namespace

// Tells whether a check box already governs the groups with this tag. Boxes lying directly in a
// group box are not counted, because HabilitaGBs does not take those as switches either.
bool TfdTipoMov::ExisteCheckBoxRelacionado(int Tag) const
{
  for (QCheckBox* c : findChildren<QCheckBox*>())
    if (c->property("Tag").toInt() == Tag && qobject_cast<TQXSDBCheckBox*>(c) &&
        !qobject_cast<QGroupBox*>(c->parentWidget()))
      return true;
  return false;
}

// Works out one on or off state from the control and applies it to the group boxes that carry the
// same Tag. Tag 0 means the control switches nothing. An early return leaves the groups in the
// state they had, which is not the same as disabling them.
void TfdTipoMov::HabilitaGBs(QWidget* Controle, TDataSource* Fonte)
{
  const int tag = Controle ? Controle->property("Tag").toInt() : 0;
  if (!tag)
    return;
  bool liga;
  if (auto* c = qobject_cast<TQXSDBCheckBox*>(Controle)) {
    // A box inside a group with its own tag would disable itself along with the group and could
    // not be ticked back.
    if (qobject_cast<QGroupBox*>(c->parentWidget()))
      return;
    // the stored value decides: the box may not show a change made by code yet
    const TField* f = c->Field();
    // Without a field, or with a null value, there is nothing stored to compare, and the tick
    // shown decides.
    liga = f && !f->IsNull() ? f->AsString() == c->ValueChecked : c->isChecked();
  } else if (auto* l = qobject_cast<TQXSDBLookupComboBox*>(Controle)) {
    // A lookup gives way to a check box with the same tag, so that two switches do not fight over
    // one group. A lookup bound to another source waits for that source's own pass.
    if (ExisteCheckBoxRelacionado(tag) || l->DataSource() != Fonte)
      return;
    TDataSet* d = Fonte ? Fonte->DataSet() : nullptr;
    if (!d || !d->Active() || d->IsEmpty())
      return;
    // 0 disables the groups, 1 and 2 enable them, and another value, say 3, leaves them as they
    // are.
    const int valor = d->FieldByName(l->DataField())->AsInteger();
    if (valor == 0)
      liga = false;
    else if (valor == 1 || valor == 2)
      liga = true;
    else
      return;
  } else {
    return;
  }
  for (QGroupBox* g : findChildren<QGroupBox*>())
    if (g->property("Tag").toInt() == tag)
      g->setEnabled(liga);
}

// Fonte narrows down the lookups only; a tagged check box is evaluated from its own field,
// whichever source it is bound to.
void TfdTipoMov::HabilitaCBs(TDataSource* Fonte)
{
  for (QWidget* w : findChildren<QWidget*>())
    if (w->property("Tag").toInt() != 0 && (qobject_cast<TQXSDBCheckBox*>(w) || qobject_cast<TQXSDBLookupComboBox*>(w)))
      HabilitaGBs(w, Fonte);
}

// Entry point for a change. A given Campo means that column changed; a null Campo means the whole
// record must be looked at again. ReageDependentes2 runs first in both cases, then the rule table,
// and last the one branch written for the changed column.
void TfdTipoMov::ReageDependentes(TDataSource* Fonte, TField* Campo)
{
  if (FMontando)
    return;
  TDataSet* d = Fonte ? Fonte->DataSet() : nullptr;
  if (!d || !d->Active())
    return;
  ReageDependentes2(Fonte, Campo);
  // During an edit the tagged groups are left to the single-column changes, while the rule table
  // is applied again in either state.
  if (!Campo) {
    // the whole record: every switch and every rule again
    if (!TmvDepEditando(d))
      HabilitaCBs(Fonte);
    // Without a row there are no values to judge, so the controls keep their state.
    if (d->IsEmpty())
      return;
    // The table serves several datasets: FindField gives null for a column this one lacks, and
    // that rule is skipped.
    for (const TTmvDepRegra& r : kTmvDepRegras)
      if (TField* f = d->FindField(QLatin1String(r.Campo)))
        HabilitaControle(r.Controle, r.Liga(f->AsString().trimmed()));
    return;
  }
  // The names compared below are in upper case, so the field's name must be brought to the same
  // form.
  const QString nome = Campo->FieldName.toUpper();
  // the switches bound to the column changed
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w->property("Tag").toInt() == 0)
      continue;
    // A check box is matched by its field object, a lookup by its source and column name, whatever
    // the case of the letters.
    if (auto* c = qobject_cast<TQXSDBCheckBox*>(w); c && c->Field() == Campo)
      HabilitaGBs(c, Fonte);
    else if (auto* l = qobject_cast<TQXSDBLookupComboBox*>(w);
             l && l->DataSource() == Fonte && l->DataField().compare(nome, Qt::CaseInsensitive) == 0)
      HabilitaGBs(l, Fonte);
  }
  const QString valor = Campo->AsString().trimmed();
  for (const TTmvDepRegra& r : kTmvDepRegras)
    if (nome == QLatin1String(r.Campo))
      HabilitaControle(r.Controle, r.Liga(valor));
  TdmTipoMov* dm = dmTipoMov();
  // This is the state of the dataset that reported the change. Branches that write to another
  // dataset have to look at that one's state themselves.
  const bool editando = TmvDepEditando(d);
  if (nome == u"FATURA" && valor.toInt() == 1 && editando && GeraFinanceiroSempreNaInclusao()) {
    TField* f = dm->TTMV->FieldByName(QStringLiteral("FATURAMANUTENCAO"));
    // Written only when it differs, so a value already at 1 is not assigned again.
    if (f->AsInteger() != 1)
      f->SetAsInteger(1);
  } else if (nome == u"EDICAOHISTORMOV" || nome == u"TIPOHISTORICO") {
    const QString edicao = dm->TTMV->FieldByName(QStringLiteral("EDICAOHISTORMOV"))->AsString().trimmed();
    HabilitaControle("TTMV.TIPOHISTORICO",
                     (edicao == u"1" || edicao == u"2") &&
                         dm->TTMV->FieldByName(QStringLiteral("TIPOHISTORICO"))->AsInteger() != 1);
  } else if (nome == u"MASCARANUMEROMOV" && editando && valor.size() > 6) {
    // The length is that of the trimmed mask: 6 characters pass and 7 bring the warning. The value
    // is kept either way.
    MessageDlg(QStringLiteral("Atenção: O tamanho do campo número do documento é superior a 6 dígitos.\rEsse tamanho "
                              "poderá acarretar problemas na geração das rotinas legais."),
               mtWarning, mbOK);
  } else if (nome == u"USAREVC") {
    // Any number from 1 up counts as using events; the list then offers only N and B, and
    // otherwise C, N, A and B.
    const bool eventos = valor.toInt() >= 1;
    if (TdmMedulonLk* lk = dmMedulonLk())
      if (TDataSet* lista = lk->Lista(QStringLiteral("LookContabil"))) {
        // The list has to be emptied before it is filled, or each change of USAREVC would add its
        // lines to the earlier ones.
        TdmMedulonLk::LimpaTabela(lista);
        if (!eventos) {
          TdmMedulonLk::AdicionaLinha(lista, QStringLiteral("C"), QStringLiteral("Contábil"));
          TdmMedulonLk::AdicionaLinha(lista, QStringLiteral("N"), QStringLiteral("Não Contábil"));
          TdmMedulonLk::AdicionaLinha(lista, QStringLiteral("A"), QStringLiteral("A Contabilizar"));
          TdmMedulonLk::AdicionaLinha(lista, QStringLiteral("B"), QStringLiteral("Baixa Contábil"));
        } else {
          TdmMedulonLk::AdicionaLinha(lista, QStringLiteral("N"), QStringLiteral("Não Contábil"));
          TdmMedulonLk::AdicionaLinha(lista, QStringLiteral("B"), QStringLiteral("Baixa Contábil"));
        }
      }
    HabilitaControle("TITMTMV.OBRIGAEVENTOCONT", eventos);
  } else if (nome == u"AJUSTARCUSTOMEDIOFILIAL") {
    // This column and AJUSTESALDOFINANCEIRO exclude each other: during an edit, turning one on
    // sets the other to 0 and disables its control. The branches further down do the same in the
    // opposite direction.
    const bool ajusta = valor.toInt() != 0;
    TField* f = dm->TTMVEXT->FieldByName(QStringLiteral("AJUSTESALDOFINANCEIRO"));
    if (ajusta && editando && f->AsInteger() != 0)
      f->SetAsInteger(0);
    HabilitaControle("TTMVEXT.AJUSTESALDOFINANCEIRO", !ajusta);
  } else if (nome == u"AJUSTESALDOFINANCEIRO" && valor.toInt() == 1 && editando) {
    TField* f = dm->TTMVEXT->FieldByName(QStringLiteral("AJUSTARCUSTOMEDIOFILIAL"));
    if (f->AsInteger() != 0)
      f->SetAsInteger(0);
    HabilitaControle("TTMVEXT.AJUSTARCUSTOMEDIOFILIAL", false);
  } else if (nome == u"AJUSTESALDOFINANCEIRO") {
    HabilitaControle("TTMVEXT.AJUSTARCUSTOMEDIOFILIAL", true);
  } else if (nome == u"FATGERANMOVIMENTOS") {
    // The group is reached through the control inside it; if the direct parent is not a group box,
    // nothing is switched.
    if (QWidget* c = Controle(QStringLiteral("TITMTMV.RATEARVALFINANCPED")))
      if (auto* g = qobject_cast<QGroupBox*>(c->parentWidget()))
        g->setEnabled(valor.toInt() == 1);
  } else if (nome == u"TIPOMOVCOMPRAS" && editando) {
    TDataSet* itm = dm->TitmTMV;
    if (valor == u"1") {
      // the replacement costs are the header's
      TDataSet* cab = dm->TTMV;
      // Looks for one setting that still affects stock or cost. An empty EFEITOSALDOB2 also
      // differs from "N" and therefore counts as affecting.
      bool afeta = itm->FieldByName(QStringLiteral("EFEITOSALDOB2"))->AsString() != u"N" ||
                   cab->FieldByName(QStringLiteral("AFETACUSTOREP"))->AsInteger() == 1 ||
                   cab->FieldByName(QStringLiteral("AFETACUSTOREPB"))->AsInteger() == 1;
      // The columns run from EFEITOSALDOA1 to EFEITOSALDOA10. The search stops at the first hit,
      // and FindField is tested first so that an absent column is passed over.
      for (int n = 1; n <= 10 && !afeta; ++n)
        afeta = itm->FindField(QStringLiteral("EFEITOSALDOA%1").arg(n)) &&
                itm->FieldByName(QStringLiteral("EFEITOSALDOA%1").arg(n))->AsString() != u"N";
      // A type that affects nothing is left untouched and brings no message.
      if (afeta) {
        for (int n = 1; n <= 10; ++n)
          if (TField* f = itm->FindField(QStringLiteral("EFEITOSALDOA%1").arg(n)))
            f->SetAsString(QStringLiteral("N"));
        itm->FieldByName(QStringLiteral("EFEITOSALDOB2"))->SetAsString(QStringLiteral("N"));
        for (const char* c : {"AFETACUSTOREP", "AFETACUSTOREPB"})
          if (TField* f = cab->FieldByName(QLatin1String(c)); !f->IsNull() && f->AsInteger() != 0) {
            // The change came from the item's row, so the header may still be browsing and must
            // enter edit before it is written.
            if (!TmvDepEditando(cab))
              cab->Edit();
            f->SetAsInteger(0);
          }
        MessageDlg(QStringLiteral("Movimentos do tipo Solicitação de Compra não podem afetar estoque e \rcustos. "
                                  "Todas as opções de alteração de saldos e custos foram anuladas."),
                   mtWarning, mbOK);
      }
    } else if (valor == u"2") {
      // ReageDependentes2 keeps the same rule from the other side, turning "E" back to "M" when
      // the numbering changes on a type already at "2".
      TField* numeracao = dm->TTMV->FieldByName(QStringLiteral("EDICAONUMEROMOV"));
      if (numeracao->AsString() == u"E") {
        if (!TmvDepEditando(dm->TTMV))
          dm->TTMV->Edit();
        numeracao->SetAsString(QStringLiteral("M"));
        MessageDlg(QStringLiteral("Movimentos do tipo Pedido de Compra só podem ter numeração Mostra ou "
                                  "Personalizado. A numeração desse tipo de movimento foi alterada para Mostra."),
                   mtWarning, mbOK);
      }
    }
  } else if (nome == u"USARMOEDAMOV") {
    const bool usa = valor.toInt() == 1;
    // The fixed currency is cleared only while the header is being edited; its control is switched
    // in either state.
    if (usa && TmvDepEditando(dm->TTMV) && !dm->TTMV->FieldByName(QStringLiteral("CODMOEDALAN"))->IsNull())
      dm->TTMV->FieldByName(QStringLiteral("CODMOEDALAN"))->Clear();
    HabilitaControle("TTMV.CODMOEDALAN", !usa);
  }
}

// Fits captions and visibility to the family of the type's code: "1" gets the purchase wording,
// "3" the transfer wording, and the rest the sale wording.
void TfdTipoMov::ConfiguraFamilia()
{
  const bool compra = Familia(QStringLiteral("1"));
  const bool transferencia = Familia(QStringLiteral("3"));
  const auto rotulo = [this](const char* Coluna, const QString& Texto) {
    if (QLabel* l = TmvRotuloDoControle(Controle(QLatin1String(Coluna))))
      l->setText(Texto);
  };
  rotulo("TTMV.BAIXAGERACAOPED", compra ? QStringLiteral("Baixar Pedido de Compra após geração do Movimento")
                                 : transferencia ? QStringLiteral("Baixar transferência após geração do Movimento")
                                                 : QStringLiteral("Baixar Pedido de venda após geração do Movimento"));
  // a transfer shows its billing options without letting them change
  HabilitaControle("TTMV.BAIXAGERACAOPED", !transferencia);
  HabilitaControle("TTMV.GERAMOVAUTOPED", !transferencia);
  // A button carries its own caption, so the text is set on the control itself and not on a label
  // beside it.
  if (auto* b = qobject_cast<QAbstractButton*>(Controle(QStringLiteral("TTMV.CONFIRMABAIXAPED"))))
    b->setText(compra          ? QStringLiteral("Pedir confirmação da baixa do pedido de compra")
               : transferencia ? QStringLiteral("Pedir confirmação da baixa de transferência")
                               : QStringLiteral("Pedir confirmação da baixa do pedido de venda"));
  if (!transferencia)
    if (auto* g = findChild<QGroupBox*>(QStringLiteral("gbLocalSaida")))
      g->setTitle(compra ? QStringLiteral("Local de Entrega") : QStringLiteral("Local de Saída"));
  // other fiscal document codes belong to entries
  if (QWidget* g = findChild<QWidget*>(QStringLiteral("gdTtmvTipodoc")))
    g->setVisible(compra);

  // boxes of some families only; a hidden box is unticked while the type is edited
  TDataSet* cab = dsChild->GetDataSet();
  const bool editando = cab && (cab->State() == dsEdit || cab->State() == dsInsert);
  // One matching prefix is enough, and the search ends there.
  const auto familias = [this](std::initializer_list<const char*> Prefixos) {
    for (const char* p : Prefixos)
      if (Familia(QLatin1String(p)))
        return true;
    return false;
  };
  const struct {
    const char* Coluna;
    bool Visivel;
    // Whether hiding also unticks. With false the box disappears and its stored value stays, as
    // for TTMVEXT.GERARNCM outside its families.
    bool Desmarca;
  } caixas[] = {
      {"TTMVEXT.GERARNCM", familias({"2.2", "3.1", "1.2"}), false},
      {"TTMV.USANUMSERIESEQ", familias({"1.1", "1.2"}), true},
      {"TTMVEXT.CONSISTECFOLOTEMOV", compra, true},
      {"TTMVEXT.CARREGALOTEMAISANTIGO", familias({"2", "3.1"}), true},
      {"TTMVEXT.AJUSTESALDOFINANCEIRO", familias({"4"}), false},
      {"TTMVEXT.AJUSTARCUSTOMEDIOFILIAL", familias({"4"}), false},
  };
  for (const auto& c : caixas) {
    QWidget* w = Controle(QLatin1String(c.Coluna));
    if (!w)
      continue;
    w->setVisible(c.Visivel);
    if (QLabel* l = TmvRotuloDoControle(w))
      l->setVisible(c.Visivel);
    auto* caixa = qobject_cast<TQXSDBCheckBox*>(w);
    // Unticking needs all of these together: a hidden box, a row that asks for it, the form's main
    // dataset in edit, and a check box bound to a field.
    if (c.Visivel || !c.Desmarca || !editando || !caixa || !caixa->Field())
      continue;
    TField* f = caixa->Field();
    // A TTMVEXT box belongs to a dataset other than the one tested above. That dataset must be in
    // edit by itself, for it is not put in edit here.
    if (f->DataSet()->State() != dsEdit && f->DataSet()->State() != dsInsert)
      continue;
    // Only a ticked box is written, so a null or already unticked value is not changed.
    if (f->AsString() == caixa->ValueChecked)
      f->SetAsString(caixa->ValueUnchecked);
  }
}
