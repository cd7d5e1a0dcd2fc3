// The movement-type form adapted to the installation: controls switched by the module's and
// the financial parameters, captions taken from them, lookup filters, the budget controls,
// the set-up by family of the code and the refresh for the type shown.
#include "MDLookup.h"
#include "MDParametros.h"
#include "MDdTipoMov.h"
#include "MDdmMedulonLk.h"
#include "MDdmTipoMov.h"
#include "MDuUtil.h"
#include "PEuParam.h"
#include "QXDBBinCheckLst.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSHelp.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "db/TField.h"
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeWidget>

namespace {

// What the conditions of the parameter table read.
struct TTmvCfgContexto {
  // May be null. Each condition that reads it tests it first, or goes through TmvCfgEstoque, so
  // without module parameters those targets end up hidden. A new condition must do the same.
  const TCacheParItemGerais* Par;
  // Read with no null test by the conditions on the financial parameters. Only a condition that
  // never touches it, such as TmvCfgEstoque, may be called with a context where this is null.
  const TPECXParametros* Fin;
  // Code of the type on show. The rules marked Tipo are the ones that read it, and an empty code
  // fails all their prefix tests.
  QString Codigo;
};

// Says which pass applies a rule. ConfiguraParametros(false) runs Criacao and Tipo,
// ConfiguraParametros(true) runs Show, and AtualizaPorTipo runs Tipo again for the type on
// display.
enum class TTmvCfgQuando { Criacao, Show, Tipo };

// One line of the parameter table: the controls (separated by "|") shown while the
// condition holds. A control is a column ("TTMV.CODLOC", with its label), a tab ("@Itens/Estoque")
// or a group by object name or caption ("#Conta Trabalho").
struct TTmvCfgRegra {
  TTmvCfgQuando Quando;
  // A plain function pointer, so a lambda given here cannot capture anything; whatever it needs
  // has to come through the context.
  bool (*Condicao)(const TTmvCfgContexto&);
  // UTF-8 text, split at "|" with no trimming. A space beside the separator would become part of
  // the name and the target would no longer be found.
  const char* Alvos;
};

// For controls to be shown whatever the parameters say. AjustaPortugal hides some of these again,
// so for Portugal it has to come after the creation pass.
bool TmvCfgSempre(const TTmvCfgContexto&) { return true; }
bool TmvCfgEstoque(const TTmvCfgContexto& C) { return C.Par && C.Par->EstoqueAtivo(); }

// A rule writes visibility in both directions: a false condition hides its targets. The
// "#TabPcnMov1" to "#TabPcnIt5" targets are object names that ConfiguraRotulos gives to the
// groups, so the captions must be set up before the Show pass or these rules find nothing.
const TTmvCfgRegra kTmvCfgRegras[] = {
    {TTmvCfgQuando::Criacao, TmvCfgEstoque,
     "@Itens/Estoque|@Itens/Separação|TTMV.EDICAOLOCALESTOQUE|TITMTMV.EDICAOLOCALESTOQUEDESTINO|TTMV.CODLOC"},
    {TTmvCfgQuando::Show, TmvCfgEstoque, "#gbLocalSaida"},
    {TTmvCfgQuando::Criacao,
     [](const TTmvCfgContexto& C) {
       // The stock test comes first because it also covers a null Par; the level is then read
       // without another check. Levels 1, 2 and 3 show the tab, while 0 or 4 hides it.
       return TmvCfgEstoque(C) && C.Par->NivelLocInfo() >= 1 && C.Par->NivelLocInfo() <= 3;
     },
     "@Itens/Ressuprimento"},
    {TTmvCfgQuando::Criacao, [](const TTmvCfgContexto& C) { return C.Par && C.Par->ContratosAtivo(); },
     "TITMTMV.EDITACNT"},
    {TTmvCfgQuando::Criacao, [](const TTmvCfgContexto& C) { return C.Par && C.Par->UsaGradeNumerada() != 0; },
     "TITMTMV.EDICAOITMMOVGRD"},
    {TTmvCfgQuando::Criacao, TmvCfgSempre,
     "TTMVEXT.IDNATFORAESTADO|TTMVEXT.IDNATFORAESTADO2|TTMVEXT.CONTROLARDISPOSITIVOSEG|TITMTMV.GERAESCRITURACAO|"
     "@Identificação/Escrituração Fiscal"},
    {TTmvCfgQuando::Criacao, TmvCfgSempre, "TTMV.TIPONATUREZANOTA|TITMTMV.EDITANATIT"},
    {TTmvCfgQuando::Criacao, [](const TTmvCfgContexto& C) { return C.Par && C.Par->VinculaNatMen(); },
     "TITMTMV.USARELACNATMEN"},
    {TTmvCfgQuando::Criacao, TmvCfgSempre, "#Integração QX Terro|TITMTMV.VERPRJTRF|TTMVEXT.GERAAPROPRIACAO"},
    {TTmvCfgQuando::Criacao, TmvCfgSempre, "@Contabilização"},
    {TTmvCfgQuando::Criacao, TmvCfgSempre,
     "#pnlContaCaixa|TTMV.PERCENTJUROSLAN|TTMV.PERCENTDESCLAN|TTMV.BAIXARLAN|TTMV.ALTERATIPOLAN|TTMV.CONTABILLAN"},
    {TTmvCfgQuando::Criacao, [](const TTmvCfgContexto& C) { return C.Fin->UsarHistorico; }, "TTMV.HISTORICOLAN"},
    {TTmvCfgQuando::Criacao, [](const TTmvCfgContexto& C) { return C.Fin->UsarIndexador; }, "TTMV.CODINDEXADORLAN"},
    {TTmvCfgQuando::Criacao, [](const TTmvCfgContexto& C) { return C.Fin->UsarCapMensal; }, "TTMV.CAPITALMENSALLAN"},
    {TTmvCfgQuando::Criacao, [](const TTmvCfgContexto& C) { return C.Fin->UsarSegundoNum; }, "TTMV.ASSOCIASEGNUMLAN"},
    {TTmvCfgQuando::Criacao, [](const TTmvCfgContexto& C) { return C.Fin->UsarDataOp1; }, "TTMV.DATA1LAN"},
    {TTmvCfgQuando::Criacao, [](const TTmvCfgContexto& C) { return C.Fin->UsarDataOp2; }, "TTMV.DATA2LAN"},
    {TTmvCfgQuando::Criacao, [](const TTmvCfgContexto& C) { return C.Fin->UsarDataOp3; }, "TTMV.DATA3LAN"},
    {TTmvCfgQuando::Criacao, [](const TTmvCfgContexto&) { return UsaMoeda(); }, "TTMV.CODMOEDA"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarTabOp1; }, "#TabPcnMov1|#TabPcnIt1"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarTabOp2; }, "#TabPcnMov2|#TabPcnIt2"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarTabOp3; }, "#TabPcnMov3|#TabPcnIt3"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarTabOp4; }, "#TabPcnMov4|#TabPcnIt4"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarTabOp5; }, "#TabPcnMov5|#TabPcnIt5"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarValorOp1; }, "#Usa Valor Opcional 1"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarValorOp2; }, "#Usa Valor Opcional 2"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarValorOp3; }, "#Usa Valor Opcional 3"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarValorOp4; }, "#Usa Valor Opcional 4"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarValorOp5; }, "#Usa Valor Opcional 5"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarValorOp6; }, "#Usa Valor Opcional 6"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarValorOp7; }, "#Usa Valor Opcional 7"},
    {TTmvCfgQuando::Show, [](const TTmvCfgContexto& C) { return C.Fin->UsarValorOp8; }, "#Usa Valor Opcional 8"},
    {TTmvCfgQuando::Tipo,
     [](const TTmvCfgContexto& C) {
       return C.Codigo.startsWith(u'1') || C.Codigo.startsWith(u'2') || C.Codigo.startsWith(u'3');
     },
     "#Integração com QX Havro"},
    {TTmvCfgQuando::Tipo,
     [](const TTmvCfgContexto& C) {
       // Narrower than the rule above: "1.2" and "2.1" qualify if the parameter is on, but "3.1"
       // does not.
       return C.Par && C.Par->UsaRelacProdForn() && (C.Codigo.startsWith(u'1') || C.Codigo.startsWith(u'2'));
     },
     "TITMTMV.USARELACPRODFORN"},
    {TTmvCfgQuando::Tipo, [](const TTmvCfgContexto& C) { return C.Par && C.Par->UsaContaTrabalho(); },
     "#Conta Trabalho"},
};

// What a family does to a control: shown, hidden, or left as the form builds it.
enum class TTmvFam : quint8 { Mostra, Oculta, Projeto };

// One line of the family table: visibility for purchases ("1"), sales ("2" and others) and
// transfers ("3"). A control given by its caption is a check box found by that caption.
struct TTmvFamRegra {
  // Same prefixes as the parameter table, plus "?" for a check box caption. A "#" followed by
  // digits only, such as "#402", means the group whose Tag property holds that number, not a group
  // of that name.
  const char* Alvo;
  TTmvFam Compra, Venda, Transferencia;
};

// One-letter names keep the table below readable as columns.
constexpr TTmvFam M = TTmvFam::Mostra, O = TTmvFam::Oculta, P = TTmvFam::Projeto;

// Columns run purchase, sale, transfer. Each row is applied again at every change of family, so a
// control hidden for one family needs a value that brings it back for the others:
// TITMTMV.USARCUSTOMOVRELAC goes out for transfers and its P entries show it again.
const TTmvFamRegra kTmvFamRegras[] = {
    {"TITMTMV.IDCLASSMOVGERADO", M, O, O},
    {"TITMTMV.GERARLOGMOV", M, O, O},
    {"TITMTMV.TIPOMOVCOMPRAS", M, O, O},
    {"TITMTMV.IGNORAQTDECOTADA", M, O, O},
    {"TITMTMV.FATGERANMOVIMENTOS", M, M, O},
    {"TITMTMV.RATEARVALFINANCPED", M, M, O},
    {"TITMTMV.NAODESDOBRAR", M, M, O},
    {"TITMTMV.COPIALANCTOSPED", M, M, O},
    {"TITMTMV.AFETAESTOQUEAPOSFAT", M, M, P},
    {"TTMV.RELACITENSFATURAMENTO", M, O, O},
    {"TTMV.AFETACUSTOREP", M, P, M},
    {"TTMV.AFETACUSTOREPB", M, P, M},
    {"#402", M, P, M},
    {"#403", M, P, M},
    {"TITMTMV.USAFRMVALFINTRANSF", O, O, M},
    {"TITMTMV.USARCUSTOMOVRELAC", P, P, O},
    {"?Copiar número do pedido para o movimento gerado", P, P, M},
    {"TTMV.CANCELALCTPED", P, P, M},
    {"TTMV.CANCELACOMMOVPED", O, O, M},
    {"TTMV.PRECOCOMDESCPED", P, P, M},
    {"TTMVEXT.MOVGERACONTROLEEPI", M, M, O},
};

// Gives an empty string for a null, closed or empty dataset and for a column it does not have, so
// callers need no checks of their own. The consequence is that a test such as != "V" holds with no
// row, and toInt() gives 0.
QString TmvCfgTexto(TDataSet* D, const char* Coluna)
{
  if (!D || !D->Active() || D->IsEmpty())
    return QString();
  TField* f = D->FindField(QLatin1String(Coluna));
  return f ? f->AsString().trimmed() : QString();
}

// Tells whether fields may be written now. Code that adjusts the record asks this first and, while
// browsing, changes only the controls.
bool TmvCfgEditando(const TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

void TmvCfgRotulo(QWidget* Controle, const QString& Texto)
{
  if (QLabel* l = TmvRotuloDoControle(Controle))
    l->setText(Texto);
}

}  // namespace

// ---- tabs, groups and boxes ----------------------------------------------------------

void TfdTipoMov::MostraAba(const QString& Caminho, bool Visivel)
{
  // The map goes from item to path, so finding a path means walking it all. There is no early
  // exit, and an unknown path simply changes nothing.
  for (auto i = FCaminhoItem.cbegin(); i != FCaminhoItem.cend(); ++i)
    if (i.value() == Caminho) {
      i.key()->setHidden(!Visivel);
      // the page shown leaves a tab that goes out of the tree
      if (!Visivel && tvPaginas->currentItem() == i.key())
        tvPaginas->setCurrentItem(tvPaginas->topLevelItem(0));
    }
}

// A tab counts as visible only if its parent is not hidden either, because hiding a tree item
// leaves the flag of its children untouched. "Itens/Custos" is thus not visible while "Itens" is
// hidden. Only one level up is examined.
bool TfdTipoMov::AbaVisivel(const QString& Caminho) const
{
  for (auto i = FCaminhoItem.cbegin(); i != FCaminhoItem.cend(); ++i)
    if (i.value() == Caminho)
      return !i.key()->isHidden() && !(i.key()->parent() && i.key()->parent()->isHidden());
  // A path with no item in the tree counts as not visible.
  return false;
}

// The caption must match exactly, with case, accents and any trailing space: "Gera Ordem de
// Produção " is found only with its final space. The first match wins, and callers must handle
// null.
QCheckBox* TfdTipoMov::CaixaDeTexto(const QString& Texto) const
{
  for (QCheckBox* c : findChildren<QCheckBox*>())
    if (c->text() == Texto)
      return c;
  return nullptr;
}

QWidget* TfdTipoMov::GrupoDe(const QString& Nome) const
{
  // The object name takes precedence over the title. This keeps a group reachable after its title
  // has been changed, as happens to "gbLocalSaida" when the family changes.
  if (auto* g = findChild<QGroupBox*>(Nome))
    return g;
  // Second attempt, by exact title. Changing such a title on the form, even by one space, breaks
  // every table row that uses it.
  for (QGroupBox* g : findChildren<QGroupBox*>())
    if (g->title() == Nome)
      return g;
  return nullptr;
}

namespace {

// The control of one target of the tables: a column, "#group", "#tag" or "?caption of a box".
QWidget* TmvCfgAlvo(const TfdTipoMov* F, const QString& Alvo)
{
  if (Alvo.startsWith(u'?'))
    return F->CaixaDeTexto(Alvo.mid(1));
  if (Alvo.startsWith(u'#')) {
    bool numero = false;
    // The conversion only succeeds if the whole remainder is a number. "#402" therefore goes to
    // the search by Tag, while "#gbLocalSaida" and "#TabPcnIt3" fail to convert and go to GrupoDe.
    const int tag = Alvo.mid(1).toInt(&numero);
    if (!numero)
      return F->GrupoDe(Alvo.mid(1));
    for (QGroupBox* g : F->findChildren<QGroupBox*>())
      if (g->property("Tag").toInt() == tag)
        return g;
    return nullptr;
  }
  // Without a prefix the target is a column, written as table and field, or as a pair such as
  // "TITMTMV.CODCOLCFOCT;CODCFOCT" for a lookup with a two-part key.
  return F->Controle(Alvo);
}

void TmvCfgMostra(TfdTipoMov* F, const QString& Alvo, bool Visivel)
{
  // Tabs are tree items and not widgets, so they must leave here before the widget search.
  if (Alvo.startsWith(u'@')) {
    F->MostraAba(Alvo.mid(1), Visivel);
    return;
  }
  QWidget* w = TmvCfgAlvo(F, Alvo);
  // A target the form does not have is skipped silently, so a misspelt table entry shows up only
  // as a control that never changes.
  if (!w)
    return;
  w->setVisible(Visivel);
  // The label is a separate widget, and without this its caption would remain beside an empty
  // space.
  if (QLabel* l = TmvRotuloDoControle(w))
    l->setVisible(Visivel);
}

// Finds the target as TmvCfgMostra does, but has no branch for "@": a tab can be hidden through
// the tables, not disabled. Enabling and visibility are independent, so a control hidden by its
// family may still be switched here.
void TmvCfgHabilita(TfdTipoMov* F, const QString& Alvo, bool Sim) { TmvHabilitaComRotulo(TmvCfgAlvo(F, Alvo), Sim); }

}  // namespace

// ---- set-up by parameters ----------------------------------------------------------

void TfdTipoMov::ConfiguraParametros(bool NoShow)
{
  // Built anew at each call, so parameters or a type code that changed since the last pass take
  // effect.
  const TTmvCfgContexto c{ParametrosGeraisAtuais(), ParametrosPecuno(), CodigoTipo()};
  for (const TTmvCfgRegra& r : kTmvCfgRegras) {
    // The two passes do not overlap: the Show pass leaves creation and type rules alone, and the
    // other pass leaves the Show rules alone.
    const bool vale = NoShow ? r.Quando == TTmvCfgQuando::Show
                             : r.Quando == TTmvCfgQuando::Criacao || r.Quando == TTmvCfgQuando::Tipo;
    if (!vale)
      continue;
    const bool visivel = r.Condicao(c);
    // The targets hold accented names such as "@Itens/Separação", so they must be decoded as UTF-8
    // to compare equal to the form's texts.
    for (const QString& alvo : QString::fromUtf8(r.Alvos).split(u'|'))
      TmvCfgMostra(this, alvo, visivel);
  }
  // Runs after the rules above have decided which optional-table groups are visible, and only in
  // the Show pass.
  if (NoShow)
    ConfiguraTabelasOpcionais();
}

void TfdTipoMov::ConfiguraRotulos()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const TPECXParametros* fin = ParametrosPecuno();
  // physical balances 5 to 10 take their names
  if (par)
    for (int n = 5; n <= 10; ++n)
      TmvCfgRotulo(Controle(QStringLiteral("TITMTMV.EFEITOSALDOA%1").arg(n)),
                   QStringLiteral("%1)").arg(n) + QStringLiteral("  ") + par->GetNomeSaldo(n));
  // optional tables: "Editar " and the table's name, its default labelled by the name
  const QString pcn[] = {fin->NomeTabOp1, fin->NomeTabOp2, fin->NomeTabOp3, fin->NomeTabOp4, fin->NomeTabOp5};
  // Without module parameters the five names stay empty, which keeps the indexing by n - 1 below
  // valid in either case.
  const QString fat[] = {par ? par->NomeTabEstoque1() : QString(), par ? par->NomeTabEstoque2() : QString(),
                         par ? par->NomeTabEstoque3() : QString(), par ? par->NomeTabEstoque4() : QString(),
                         par ? par->NomeTabEstoque5() : QString()};
  // Each optional table appears twice, on the movement header (TTMV, suffix MOV) and on the item
  // (TITMTMV, suffix IT). For n = 2 the header columns are TTMV.CODTB2PCNMOV and
  // TTMV.CODTB2FATMOV, and the item ones TITMTMV.CODTB2PCNIT and TITMTMV.CODTB2FATIT.
  for (int n = 1; n <= 5; ++n)
    for (const bool cab : {true, false}) {
      const QString lado = cab ? QStringLiteral("MOV") : QStringLiteral("IT");
      const QString dono = cab ? QStringLiteral("TTMV") : QStringLiteral("TITMTMV");
      // Header groups carry the tags 506 to 510 and item groups 606 to 610. Item table 3, for
      // instance, gives 606 + 3 - 1 = 608.
      const int tagPcn = (cab ? 506 : 606) + n - 1;
      for (QGroupBox* g : findChildren<QGroupBox*>())
        if (g->property("Tag").toInt() == tagPcn) {
          // This name is what the "#TabPcn..." rules look for, for example "TabPcnIt3" for tag
          // 608. The group is found by its tag, which does not change, so the method can run
          // again.
          g->setObjectName(QStringLiteral("TabPcn%1%2").arg(cab ? QStringLiteral("Mov") : QStringLiteral("It")).arg(n));
          g->setTitle(QStringLiteral("Editar ") + pcn[n - 1]);
        }
      TmvCfgRotulo(Controle(QStringLiteral("%1.CODTB%2PCN%3").arg(dono).arg(n).arg(lado)),
                   pcn[n - 1] + QStringLiteral(" Default"));
      TmvCfgRotulo(Controle(QStringLiteral("%1.CODTB%2FAT%3").arg(dono).arg(n).arg(lado)),
                   fat[n - 1] + QStringLiteral(" Default"));
    }
  // From here on each caption comes from the module's parameters; without them the controls keep
  // the texts they have.
  if (!par)
    return;
  // representatives, numbered grid and carriers by the names the module gives them
  const QString repres = par->NomeTabRepres();
  for (const char* g : {"gbRepresentante", "gbRepresentanteItem"})
    if (auto* grupo = findChild<QGroupBox*>(QLatin1String(g)))
      grupo->setTitle(repres);
  for (const char* c : {"TTMV.EDICAOREPR", "TTMVEXT.EDICAOREPRIT"})
    TmvCfgRotulo(Controle(QLatin1String(c)), QStringLiteral("Edição do ") + repres + QStringLiteral(":"));
  for (const char* c : {"TTMV.CODRPR", "TTMVEXT.CODRPRIT"})
    TmvCfgRotulo(Controle(QLatin1String(c)), repres + QStringLiteral(" ") + QStringLiteral("Default") + u':');
  // This control carries its own text instead of a separate label. The cast gives null for an
  // absent control or one of another kind, and the caption is then skipped.
  if (auto* b = qobject_cast<QAbstractButton*>(Controle(QStringLiteral("TITMTMV.EDICAOITMMOVGRD"))))
    b->setText(QStringLiteral("Editar ") + par->NomeGradeNumerada());
  const QString tra = par->NomeTabelaTra();
  for (const char* c : {"TTMV.EDICAOTRANSP", "TTMV.EDICAOTRANSP2"})
    if (auto* b = qobject_cast<QAbstractButton*>(Controle(QLatin1String(c))))
      b->setText(QStringLiteral("Editar ") + tra);
  for (const char* c : {"TTMV.CODTRA", "TTMV.CODTRA2"})
    TmvCfgRotulo(Controle(QLatin1String(c)), tra + QStringLiteral(" ") + QStringLiteral("Default") + u':');
}

void TfdTipoMov::ConfiguraFiltros()
{
  const int col = CurrentCodColigada();
  const QString c = QString::number(col);
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const TPECXParametros* fin = ParametrosPecuno();
  // Sets the filter only if the column is edited by a search lookup. A column that is absent or
  // edited by another kind of control is passed over, so the calls below need no checks.
  const auto filtra = [this](const QString& Coluna, const QString& Filtro) {
    if (auto* k = qobject_cast<TQXSLookupSearchKey*>(Controle(Coluna)))
      k->SetFilter(Filtro);
  };
  const QString mascFat[] = {par ? par->MascTabEstoque1() : QString(), par ? par->MascTabEstoque2() : QString(),
                             par ? par->MascTabEstoque3() : QString(), par ? par->MascTabEstoque4() : QString(),
                             par ? par->MascTabEstoque5() : QString()};
  const QString mascPcn[] = {fin->MascaraTB1, fin->MascaraTB2, fin->MascaraTB3, fin->MascaraTB4, fin->MascaraTB5};
  // Header and item share the filter of each table because both pick from the same list: for n = 1
  // the CODTB1FAT filter serves TTMV.CODTB1FATMOV and TITMTMV.CODTB1FATIT. The PCN tables use the
  // variant of the mask filter named for entries that allow posting.
  for (int n = 1; n <= 5; ++n) {
    const QString fat = FiltroMascara(mascFat[n - 1], QStringLiteral("CODTB%1FAT").arg(n));
    const QString pcn = FiltroMascaraPermiteLanc(mascPcn[n - 1], QStringLiteral("CODTB%1PCN").arg(n));
    filtra(QStringLiteral("TTMV.CODTB%1FATMOV").arg(n), fat);
    filtra(QStringLiteral("TITMTMV.CODTB%1FATIT").arg(n), fat);
    filtra(QStringLiteral("TTMV.CODTB%1PCNMOV").arg(n), pcn);
    filtra(QStringLiteral("TITMTMV.CODTB%1PCNIT").arg(n), pcn);
  }
  // departments of the type's branch; a type without a branch sees the company's
  TDataSet* cab = dsChild->GetDataSet();
  // Taken from the current header row, so the filter is right only for the type positioned now and
  // has to be rebuilt when the type or its branch changes. With company 1 and branch 3 it reads
  // "CODCOLIGADA = 1 AND CODFILIAL  = 3".
  const QString filial = TmvCfgTexto(cab, "CODFILIAL");
  const QString deptos =
      QStringLiteral("CODCOLIGADA = ") + c +
      (filial.isEmpty() ? QString() : QStringLiteral(" AND ") + QStringLiteral("CODFILIAL  = ") + filial);
  filtra(QStringLiteral("TTMV.CODDEPTODEFAULTMOV"), deptos);
  filtra(QStringLiteral("TTMV.CODDEPTODEFAULTITEM"), deptos);
  if (auto* k = qobject_cast<TQXSLookupSearchKey*>(Controle(QStringLiteral("TITMTMV.CODCOLCFOCT;CODCFOCT")))) {
    // Here the lookup's existing filter is kept and the company condition is added to it. The
    // parentheses make a text that can be recognised, and the contains() test stops repeated calls
    // from adding it again and again.
    const QString proprio = QStringLiteral("(CODCOLIGADA = ") + c + u')';
    if (!k->Filter().contains(proprio))
      k->SetFilter(k->Filter().isEmpty() ? proprio : k->Filter() + QStringLiteral(" AND ") + proprio);
  }
  filtra(QStringLiteral("TTMV.CODCOLCFODESTIN;CODCFODESTIN"), FiltroBaseCliFor());
  filtra(QStringLiteral("TTMV.CODCOLCFOEMISSAO;CODCFOEMISSAO"), FiltroBaseCliFor());
  filtra(QStringLiteral("TTMV.CODCPG"), QStringLiteral("CODCOLIGADA = ") + c);
  filtra(QStringLiteral("TITMTMV.CODTDOADIANTAMENTO"),
         QStringLiteral("CODCOLIGADA = ") + c + QStringLiteral(" AND ") + QStringLiteral("EDEVOLUCAO = ") + u'2');
  // The conditional covers the whole && expression: all cost centres of the company are offered
  // only if the parameters exist and ask for it. In the other cases, null parameters included, the
  // narrower posting filter applies.
  const QString ccusto = par && par->VisualizarLookupsTodosCCU() ? QStringLiteral("CODCOLIGADA = ") + c
                                                                 : FiltroCodColigadaPermiteLanc(col);
  filtra(QStringLiteral("TTMV.CODCCUSTO"), ccusto);
  filtra(QStringLiteral("TITMTMV.CODCCUSTO"), ccusto);
  filtra(QStringLiteral("TTMVEXT.CODFRMVALSERVICONFE"), FiltroCodColigada(col));
  // the generated types are typed against the type-code mask
  const QString mascara = par ? par->MascCodTipoMov() : QString();
  // Goes through all the search lookups by field name, ignoring case, instead of asking for one
  // column, so more than one editor of that field would get the mask.
  for (TQXSLookupSearchKey* k : findChildren<TQXSLookupSearchKey*>())
    if (k->DataField().compare(u"CODTMVPED", Qt::CaseInsensitive) == 0)
      k->SetEditMask(mascara);
  // the item quantity formula edits no column: it is found by its label
  for (TQXSLookupSearchKey* k : findChildren<TQXSLookupSearchKey*>())
    if (QLabel* l = TmvRotuloDoControle(k); l && l->text() == u"Fórmula para Calcular Quantidade do Item ") {
      // The object name gives this lookup a fixed handle, since it has no column to be found by.
      // The label comparison above includes the trailing space, so editing that label on the form
      // would leave the lookup without name and filter.
      k->setObjectName(QStringLiteral("cFormulaQtdeItem"));
      k->SetFilter(QStringLiteral(" CODCOLIGADA = ") + c + QStringLiteral(" AND APLICACAO = '") +
                   QXSApplication()->GetCodSistema() + u'\'');
    }
}

// Only ever hides. Two of its targets, TTMVEXT.CONTROLARDISPOSITIVOSEG and the "Escrituração
// Fiscal" tab, are shown unconditionally by the creation rules, so running it before
// ConfiguraParametros(false) would undo it for them.
void TfdTipoMov::AjustaPortugal()
{
  if (!EhPortugal())
    return;
  for (const char* a :
       {"#Outros Documentos Fiscais:", "TTMVEXT.CONTROLARDISPOSITIVOSEG", "@Identificação/Escrituração Fiscal",
        "TTMV.INFORMACIFFOB", "TTMV.CODMENFRETEFOB", "TTMV.CODMENFRETECIF", "TTMV.IDRELATFAT", "TTMV.IMPINSTFAT",
        "TTMV.IDRELATDUP", "TTMV.IMPINSTDUP"})
    TmvCfgMostra(this, QString::fromUtf8(a), false);
}

// Chooses which name the carrier and representative lookups list beside the code. Only the
// parameter value "N", after trimming, selects NOME; any other value, or no parameters, gives
// NOMEFANTASIA.
void TfdTipoMov::AjustaCamposDescritivos()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const bool traNome = par && par->CampoDescreveTransportadora().trimmed() == u"N";
  const bool rprNome = par && par->CampoDescreveRepresentate().trimmed() == u"N";
  for (const char* c : {"TTMV.CODTRA", "TTMV.CODTRA2"})
    if (auto* k = qobject_cast<TQXSLookupControl*>(Controle(QLatin1String(c))))
      k->SetListField(traNome ? QStringLiteral("CODTRA;NOME") : QStringLiteral("CODTRA;NOMEFANTASIA"));
  for (const char* c : {"TTMV.CODRPR", "TTMVEXT.CODRPRIT"})
    if (auto* k = qobject_cast<TQXSLookupControl*>(Controle(QLatin1String(c))))
      k->SetListField(rprNome ? QStringLiteral("CODRPR;NOME") : QStringLiteral("CODRPR;NOMEFANTASIA"));
}

// ---- budget ----------------------------------------------------------------------

namespace {

// "Controla Orçamento" of the new budget group (the old group's kind combo edits the same column).
TQXSDBCheckBox* TmvOrcControla(const TfdTipoMov* F)
{
  // The search covers check boxes only, so the old group's combo cannot be returned. The cast
  // gives null if the box with this caption is not bound to data.
  return qobject_cast<TQXSDBCheckBox*>(F->CaixaDeTexto(QStringLiteral("Controla Orçamento")));
}

// A control of the new budget group by its label.
QWidget* TmvOrcControle(const QWidget* Grupo, const QString& Rotulo)
{
  // Looks at direct children only, so a control moved into a panel inside the group would no
  // longer be found by its label.
  for (QWidget* w : Grupo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (QLabel* l = TmvRotuloDoControle(w); l && l->text() == Rotulo)
      return w;
  return nullptr;
}

}  // namespace

// Decides which budget group is on view and which of its controls answer. The new control wins
// when both parameters are on; with only the old one the old group shows, and with neither both
// are hidden. It runs for each type shown and at each click on the box.
void TfdTipoMov::ConfiguraOrcamento()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  QWidget* antigo = findChild<QGroupBox*>(QStringLiteral("gbControleOrcamentario"));
  QWidget* novo = findChild<QGroupBox*>(QStringLiteral("gbOrcamento"));
  TQXSDBCheckBox* controla = TmvOrcControla(this);
  if (!antigo || !novo || !controla)
    return;
  if (!(par && par->ControlarOrcamentoNovo())) {
    novo->setVisible(false);
    antigo->setVisible(par && par->ControlarOrcamento());
    return;
  }
  antigo->setVisible(false);
  novo->setVisible(true);
  // The property marks the box as already connected. This method runs again for every type, and
  // without the mark each run would add one more handler, so a single click would repeat the work
  // many times.
  if (!controla->property("OrcamentoLigado").toBool()) {
    // ticking or unticking the box switches its companions at once
    controla->setProperty("OrcamentoLigado", true);
    connect(controla, &QCheckBox::clicked, this, Guarded([this] { ConfiguraOrcamento(); }));
  }
  // Lifts the lock that a previous type in use may have left. It must come before
  // BloqueiaOrcamentoEmUso, which sets the lock again when the current type needs it.
  controla->GetDataLink()->SetReadOnly(false);
  const TField* f = controla->Field();
  // The record decides when it holds a value; with no field or a null one, the state of the box on
  // screen is used instead.
  const bool marcado = f && !f->IsNull() ? f->AsString() == controla->ValueChecked : controla->isChecked();
  for (const char* r :
       {"Ação ao Exceder Orçamento:", "Efeito no Orçamento:", "Data Default do Orçamento:",
        "Fórmula valor unitário Orçamento", "Natureza Orçamento do Item ", "Utiliza Rateio no Orçamento"})
    TmvHabilitaComRotulo(TmvOrcControle(novo, QString::fromUtf8(r)), marcado);
  // Must follow the loop, which has just enabled all six companions, two of which the lock
  // disables again. An unticked box is not locked, and the database is not queried for it.
  if (marcado)
    BloqueiaOrcamentoEmUso();
}

void TfdTipoMov::BloqueiaOrcamentoEmUso()
{
  const QString cod = CodigoTipo();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // A type with no code yet has no movements to look for, and the query below would fail in a
  // database without the TMOVORCAMENTO table.
  if (cod.isEmpty() || !ExisteTabela(db, QStringLiteral("TMOVORCAMENTO")))
    return;
  // One movement of this type with a budget row in the current company is enough to count as use.
  // The values go in as :1 and :2, in the order of the list.
  const bool usado =
      ExistsSQL(QStringLiteral("SELECT TMOV.IDMOV FROM TMOV INNER JOIN TMOVORCAMENTO ON TMOVORCAMENTO.CODCOLIGADA = "
                               "TMOV.CODCOLIGADA AND TMOVORCAMENTO.IDMOV = TMOV.IDMOV WHERE TMOV.CODCOLIGADA = :1 AND "
                               "TMOV.CODTMV = :2"),
                {CurrentCodColigada(), cod});
  if (!usado)
    return;
  // Read-only on the data link keeps the tick from being changed while the box itself stays
  // enabled and readable.
  if (TQXSDBCheckBox* c = TmvOrcControla(this))
    c->GetDataLink()->SetReadOnly(true);
  if (QWidget* novo = findChild<QGroupBox*>(QStringLiteral("gbOrcamento")))
    for (const char* r : {"Efeito no Orçamento:", "Utiliza Rateio no Orçamento"})
      TmvHabilitaComRotulo(TmvOrcControle(novo, QString::fromUtf8(r)), false);
}

// ---- families ----------------------------------------------------------------------

namespace {

void TmvFamAplica(TfdTipoMov* F, int Familia)
{
  for (const TTmvFamRegra& r : kTmvFamRegras) {
    // Any number other than 1 or 3 takes the sales column, so sales also serves as the default.
    const TTmvFam e = Familia == 1 ? r.Compra : Familia == 3 ? r.Transferencia : r.Venda;
    const QString alvo = QString::fromUtf8(r.Alvo);
    bool visivel = e == TTmvFam::Mostra;
    // P is written out as a visibility instead of being left alone, because the family shown
    // before may have hidden the control.
    if (e == TTmvFam::Projeto)
      visivel = alvo != u"TTMV.CANCELACOMMOVPED";  // the form builds every other one shown
    TmvCfgMostra(F, alvo, visivel);
  }
  // captions and lists of the family
  const bool compra = Familia == 1, transf = Familia == 3;
  if (auto* b = qobject_cast<QAbstractButton*>(F->Controle(QStringLiteral("TTMV.GERAMOVPED"))))
    b->setText(compra   ? QStringLiteral("Gera Movimento de Compra")
               : transf ? QStringLiteral("Gera Movimento de Transferência")
                        : QStringLiteral("Gera Movimento de Venda"));
  if (QWidget* w = F->Controle(QStringLiteral("TTMV.CANCELALCTPED")))
    if (auto* g = qobject_cast<QGroupBox*>(w))
      g->setTitle(transf ? QStringLiteral("Cancelar lançamentos no faturamento após geração do movimento")
                         : QStringLiteral("Lançtos no Faturamento após Geração do Mov."));
  // For transfers these two remain on view but greyed out: the calls below always show them and
  // only the enabling depends on the family.
  TmvCfgHabilita(F, QStringLiteral("TTMV.GERAMOVAUTOPED"), !transf);
  TmvCfgHabilita(F, QStringLiteral("TTMV.BAIXAGERACAOPED"), !transf);
  TmvCfgMostra(F, QStringLiteral("TTMV.GERAMOVAUTOPED"), true);
  TmvCfgMostra(F, QStringLiteral("TTMV.BAIXAGERACAOPED"), true);
  // Transfers skip everything down to the CTRC list, so the enabling, the entry and exit captions
  // and the refill of that list happen for purchases and sales only.
  if (!transf) {
    for (const char* c :
         {"TTMV.CONFIRMABAIXAPED", "TTMV.NAOAGRUPARITENSPED", "TTMV.MARCARITENSFATPED", "TITMTMV.EDICAOQUANTIDADE"})
      TmvCfgHabilita(F, QLatin1String(c), true);
    if (auto* g = F->findChild<QGroupBox*>(QStringLiteral("gbLocalSaida")))
      g->setTitle(compra ? QStringLiteral("Local de Entrega") : QStringLiteral("Local de Saída"));
    // the page "Datas" speaks of entry or exit
    const QString lado = compra ? QStringLiteral("Entrada") : QStringLiteral("Saída");
    if (QWidget* e = F->Controle(QStringLiteral("TTMV.EDICAOSAIDA"))) {
      // The title belongs to the group that directly contains the control. If a panel were put
      // between them, the cast would give null and the title would stay as it was.
      if (auto* g = qobject_cast<QGroupBox*>(e->parentWidget()))
        g->setTitle(QStringLiteral("Data de ") + lado + u':');
      TmvCfgRotulo(e, QStringLiteral("Edição da Data de ") + lado + u':');
    }
    if (!compra)
      TmvCfgRotulo(F->Controle(QStringLiteral("TTMV.NOMEDATASAIDA")), QStringLiteral("Nome da Data de Saída:"));
    TmvCfgRotulo(F->Controle(QStringLiteral("TTMV.DATASAIDA")),
                 QStringLiteral("Data de ") + lado + u':' + u'\n' + QStringLiteral("Default"));
    if (QWidget* h = F->Controle(QStringLiteral("TTMVEXT.USAHORASAIDA"))) {
      TmvCfgRotulo(h, QStringLiteral("Edição da Hora de ") + lado + u':');
      if (auto* g = qobject_cast<QGroupBox*>(h->parentWidget()))
        g->setTitle(QStringLiteral("Hora de ") + lado + u':');
    }
    // fixed lists of the family
    if (TdmMedulonLk* lk = dmMedulonLk()) {
      if (TDataSet* l = lk->Lista(QStringLiteral("LookUsarCTRC"))) {
        // Emptied before filling, or each change of family would add its lines to the earlier
        // ones. Purchases end up with 0, 2 and 3, sales with 0, 1 and 3.
        TdmMedulonLk::LimpaTabela(l);
        TdmMedulonLk::AdicionaLinha(l, QStringLiteral("0"), QStringLiteral("Não Usar CTRC"));
        if (compra)
          TdmMedulonLk::AdicionaLinha(l, QStringLiteral("2"), QStringLiteral("Cadastrar CTRC"));
        else
          TdmMedulonLk::AdicionaLinha(l, QStringLiteral("1"), QStringLiteral("Emitir CTRC"));
        TdmMedulonLk::AdicionaLinha(l, QStringLiteral("3"), QStringLiteral("Indicar CTRC"));
      }
    }
  }
  // the costs page holds the transfer's own boxes too: it follows the stock module for
  // every family, whatever type was shown before
  F->MostraAba(QStringLiteral("Itens/Custos"), TmvCfgEstoque({ParametrosGeraisAtuais(), nullptr, QString()}));
  // production
  const auto fam = [F](const char* P) { return F->Familia(QLatin1String(P)); };
  // Boxes identified by caption, so the trailing and double spaces in these texts matter. A code
  // of family 2.1 shows the first two, 2.2 the first and third, 1.2 the fourth and 1.1 the last;
  // the others are hidden.
  const struct {
    const char* Caixa;
    bool Visivel;
  } producao[] = {
      {"Gera Ordem de Produção ", !transf && (fam("2.1") || fam("2.2"))},
      {"Permite Cancelar Movimento com Ordem de Produção", !transf && fam("2.1")},
      {"Baixa de Matéria Prima  - PP", !transf && fam("2.2")},
      {"Entrada de Produtos Acabados - PP", !transf && fam("1.2")},
      {"Solicitação de Compra ", fam("1.1")},
  };
  for (const auto& p : producao)
    if (QCheckBox* c = F->CaixaDeTexto(QString::fromUtf8(p.Caixa)))
      c->setVisible(p.Visivel);
  if (TdmTipoMov* dm = dmTipoMov())
    dm->PreencheListaHavro();
}

}  // namespace

// These three only choose the column of the family table; the caller must pick the one that fits
// the code.
void TfdTipoMov::ConfiguraCompras() { TmvFamAplica(this, 1); }
void TfdTipoMov::ConfiguraVendas() { TmvFamAplica(this, 2); }
void TfdTipoMov::ConfiguraTransferencia() { TmvFamAplica(this, 3); }

// Despite the name it serves every family: for a code outside "3.2" it restores what a transfer
// between branches had switched off, so it should run whenever the type changes.
void TfdTipoMov::ConfiguraFinanceiroTransferencia()
{
  const QString cod = CodigoTipo();
  TDataSet* cab = dsChild->GetDataSet();
  const bool editando = TmvCfgEditando(cab);
  // "3.2.01" is a transfer between branches; "3.1.01" is not and loses the financial page at the
  // end of the method.
  const bool entreFiliais = cod.startsWith(QStringLiteral("3.2"));
  TmvCfgMostra(this, QStringLiteral("#pnlTransferencia"), entreFiliais);
  TmvCfgMostra(this, QStringLiteral("TTMV.PAGOURECLAN"), !entreFiliais);
  TmvCfgHabilita(this, QStringLiteral("TTMV.EDICAONUMPEDIDO"), !entreFiliais);
  TDataSet* lista = dmMedulonLk() ? dmMedulonLk()->Lista(QStringLiteral("LookTipoDoc")) : nullptr;
  if (lista) {
    TdmMedulonLk::LimpaTabela(lista);
    TdmMedulonLk::AdicionaLinha(lista, QStringLiteral("O"), QStringLiteral("Outros"));
    // "Fatura" is offered to codes that are neither purchases nor 3.2. A sale gets O and F, a
    // purchase only O.
    if (!entreFiliais && !cod.startsWith(u'1'))
      TdmMedulonLk::AdicionaLinha(lista, QStringLiteral("F"), QStringLiteral("Fatura"));
  }
  // The record is corrected only while it is being edited or inserted; when browsing, only
  // controls and lists change.
  if (editando) {
    TField* pagaRecebe = cab->FieldByName(QStringLiteral("PAGOURECLAN"));
    if (entreFiliais) {
      // Compared before writing, here and for the two fields below, so a row that already agrees
      // is not written to.
      if (pagaRecebe->AsInteger() != 3)
        pagaRecebe->SetAsInteger(3);
      if (TField* f = cab->FieldByName(QStringLiteral("EDICAONUMPEDIDO")); f->AsInteger() != 0)
        f->SetAsInteger(0);
      // "F" has just been left out of the list for this kind of type, so a record still holding it
      // would point at a line that no longer exists.
      if (TField* f = cab->FieldByName(QStringLiteral("TIPODOCGERADO")); f->AsString() == u"F")
        f->SetAsString(QStringLiteral("O"));
    } else if (pagaRecebe->AsInteger() == 3) {
      // Value 3 is the one forced for transfers between branches. When the code is no longer 3.2
      // it is removed, leaving the field null for a new choice.
      pagaRecebe->Clear();
    }
  }
  // The emptiness test must precede at(0). Codes starting above "3", such as "4.1", hide the
  // control; an empty code shows it.
  if (!entreFiliais && !cod.isEmpty() && cod.at(0) > u'3')
    TmvCfgMostra(this, QStringLiteral("TITMTMV.USARCTRC"), false);
  else
    TmvCfgMostra(this, QStringLiteral("TITMTMV.USARCTRC"), true);
  // Has to come after the record is corrected above, because it reads TIPODOCGERADO, which may
  // just have gone from "F" to "O".
  AjustaNumeracaoLancamento();
  // a transfer between locations has no financial page
  MostraAba(QStringLiteral("Financeiro"), !cod.startsWith(QStringLiteral("3.1")));
}

void TfdTipoMov::AjustaNumeracaoLancamento()
{
  TdmMedulonLk* lk = dmMedulonLk();
  TDataSet* lista = lk ? lk->Lista(QStringLiteral("LookNumeracao3")) : nullptr;
  if (!lista)
    return;
  // Numbering by invoice is offered only if the generated document is an invoice, so this list
  // must be rebuilt whenever TIPODOCGERADO changes.
  const bool fatura = TmvCfgTexto(dsChild->GetDataSet(), "TIPODOCGERADO") == u"F";
  TdmMedulonLk::LimpaTabela(lista);
  TdmMedulonLk::AdicionaLinha(lista, QStringLiteral("F"), QStringLiteral("Nº Mov. + Seqüencial"));
  TdmMedulonLk::AdicionaLinha(lista, QStringLiteral("S"), QStringLiteral("Seqüencial"));
  if (fatura)
    TdmMedulonLk::AdicionaLinha(lista, QStringLiteral("T"), QStringLiteral("Seqüencial por Fatura"));
}

// ---- refresh for the type shown -----------------------------------------------------

void TfdTipoMov::AtualizaPorTipo()
{
  TDataSet* cab = dsChild->GetDataSet();
  TDataSet* itm = dsItmTmv->GetDataSet();
  TDataSet* ext = dsTTMvExt->GetDataSet();
  // Only the header is required. The item and extension datasets may be closed or empty, since
  // TmvCfgTexto then gives empty texts.
  if (!cab || !cab->Active())
    return;
  const TTmvCfgContexto c{ParametrosGeraisAtuais(), ParametrosPecuno(), CodigoTipo()};
  // The creation and Show rules do not depend on the type code, so only the Tipo rules are
  // evaluated again.
  for (const TTmvCfgRegra& r : kTmvCfgRegras)
    if (r.Quando == TTmvCfgQuando::Tipo) {
      const bool visivel = r.Condicao(c);
      for (const QString& alvo : QString::fromUtf8(r.Alvos).split(u'|'))
        TmvCfgMostra(this, alvo, visivel);
    }
  const QString edicaoHist = TmvCfgTexto(cab, "EDICAOHISTORMOV");
  TmvCfgHabilita(this, QStringLiteral("TTMV.TIPOHISTORICO"),
                 (edicaoHist == u"1" || edicaoHist == u"2") && TmvCfgTexto(cab, "TIPOHISTORICO") != u"1");
  TmvCfgHabilita(this, QStringLiteral("TTMVEXT.COPIAPERCENTDESCPRD"), TmvCfgTexto(itm, "TIPODESCIT") != u"V");
  // a purchase requisition moves no balance and no cost
  const bool requisicao = TmvCfgTexto(itm, "TIPOMOVCOMPRAS") == u"1";
  // Disabled rather than hidden: visibility of the two cost controls belongs to the family table,
  // and the two settings do not disturb each other.
  for (const char* a :
       {"#Efeito sobre os Saldos Físicos", "#Saldo Financeiro ", "TTMV.AFETACUSTOREP", "TTMV.AFETACUSTOREPB"})
    TmvCfgHabilita(this, QString::fromUtf8(a), !requisicao);
  // replenishment: consumption calculation and consumption return exclude each other
  if (auto* l = qobject_cast<TQXSDBBinCheckListBox*>(Controle(QStringLiteral("TITMTMV.TIPOGESTAOMAT")));
      l && l->count() >= 5) {
    const qint64 bits = TmvCfgTexto(itm, "TIPOGESTAOMAT").toLongLong();
    const auto liga = [l](int Indice, bool Sim) {
      QListWidgetItem* it = l->item(Indice);
      // Changes the enabled flag alone and keeps the others, such as the one that makes the line
      // checkable.
      it->setFlags(Sim ? it->flags() | Qt::ItemIsEnabled : it->flags() & ~Qt::ItemIsEnabled);
    };
    liga(4, (bits & 4) == 0);
    liga(2, (bits & 16) == 0);
  }
  AjustaPrecoTotal();
  TmvCfgHabilita(this, QStringLiteral("TITMTMV.AGRUPARITENSINCLUSAO"), TmvCfgTexto(itm, "VERPRJTRF").toInt() == 0);
  TmvCfgHabilita(this, QStringLiteral("TTMVEXT.EDICAOPRAZOENTREGA"), TmvCfgTexto(cab, "EDICAOENTREGA") == u"E");
  TmvCfgHabilita(this, QStringLiteral("TTMVEXT.DTEMISSAOBRANCO"), TmvCfgTexto(itm, "EDICAODATAEMISSAO") == u"E");
  // The underscore is needed because compl is a reserved word in C++, an alternative spelling of
  // the ~ operator.
  const int compl_ = TmvCfgTexto(itm, "CAMPOSCOMPLEMENTARES").toInt();
  TmvCfgHabilita(this, QStringLiteral("TTMVEXT.EDITARCCOMPLMOVSEPARADO"), compl_ == 1 || compl_ == 3);
  // departments: the default follows its box and a branch edited by the user
  const bool filialM = TmvCfgTexto(ext, "EDICAOFILIAL") == u"M";
  const bool deptoMov = TmvCfgTexto(cab, "EDICAODEPARTAMENTO").toInt() != 0;
  const bool deptoIt = TmvCfgTexto(itm, "EDICAODEPARTAMENTOIT").toInt() != 0;
  // The default needs both the department box and a branch edited as "M", while the mandatory and
  // copy boxes below need only the department box. With the box on and another branch mode, the
  // default is greyed out and the others stay active.
  TmvCfgHabilita(this, QStringLiteral("TTMV.CODDEPTODEFAULTMOV"), deptoMov && filialM);
  TmvCfgHabilita(this, QStringLiteral("TTMV.CODDEPTODEFAULTITEM"), deptoIt && filialM);
  TmvCfgHabilita(this, QStringLiteral("TTMVEXT.OBRIGADEPTOMOV"), deptoMov);
  TmvCfgHabilita(this, QStringLiteral("TTMVEXT.OBRIGADEPTOITMMOV"), deptoIt);
  TmvCfgHabilita(this, QStringLiteral("TTMVEXT.COPIARDEPTOMOVPARITEM"), deptoIt);
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  TmvCfgHabilita(this, QStringLiteral("TITMTMV.HABILITAPRDCOMPOSTO"), par && par->UsaPrdComposto());
  TmvCfgHabilita(this, QStringLiteral("TTMVEXT.NFE"), TmvCfgTexto(cab, "TIPOIDENTIFIC") != u"P");
  // Repeated for each type because both the tick and the lock depend on the current record.
  ConfiguraOrcamento();
}

void TfdTipoMov::ConfiguraShow()
{
  // the sub-page each top page opens on, "Identificação/Características" last
  for (const char* p : {"Itens/Identificação", "Tabelas/Itens", "Tributos/Itens",
                        "Valores Financeiros/Descontos / Despesas", "Financeiro/Opções", "Campos Livres/Identificação",
                        "Contabilização/Geral", "Faturamento/Características", "Identificação/Características"})
    MostraPagina(QString::fromUtf8(p));
  MostraAba(QStringLiteral("Identificação/Consistências"), true);
  // Applies the Show rules, which find the optional-table groups by the names set in
  // ConfiguraRotulos; that method must have run by now.
  ConfiguraParametros(true);
  // Lists the marks that can be typed in the history text, one per line.
  if (QWidget* h = Controle(QStringLiteral("TTMV.HISTORICOLAN")))
    h->setToolTip(QStringList{QStringLiteral("[NUM] para o Número do Documento"),
                              QStringLiteral("[HIS] para o Histórico"), QStringLiteral("[SER] para a Série"),
                              QStringLiteral("[EMI] para a Data de Emissão"),
                              QStringLiteral("[ORD] para o Número da Ordem"),
                              QStringLiteral("[NOM] para o Nome Fantasia do Cli/For"),
                              QStringLiteral("[RAZ] para a Razão Social do Cliente/Fornecedor"),
                              QStringLiteral("[OBS] para Observação do Movimento")}
                      .join(u'\n'));
  // Clears the flag after the set-up above, so that the form opens with the history counted as
  // unchanged.
  if (TdmTipoMov* dm = dmTipoMov())
    dm->HistoricoAlterado = false;
  // The currency of the entry can be chosen unless the extension row says 1 for using the
  // movement's currency. An empty value reads as 0 and leaves it enabled.
  TmvCfgHabilita(this, QStringLiteral("TTMV.CODMOEDALAN"),
                 TmvCfgTexto(dsTTMvExt->GetDataSet(), "USARMOEDAMOV").toInt() != 1);
}

void TfdTipoMov::ChildCtrlCreate()
{
  SetComponentHelpContext(this, 5344);
  const std::pair<QWidget*, int> topos[] = {{tsIdentificacao, 5346}, {tsItens, 5356},         {tsTabelas, 5364},
                                            {tsTributos, 5365},      {tsValFinanc, 5366},     {tsTransporte, 5370},
                                            {tsCamposLivres, 5371},  {tsFaturamento, 5374},   {tsIntegracao, 5378},
                                            {tsImpressao, 5382},     {tsContabilizacao, 5383}};
  for (const auto& [pagina, contexto] : topos)
    SetComponentHelpContext(pagina, contexto);
  const std::pair<const char*, int> subs[] = {{"Faturamento/Características", 5379},
                                              {"Faturamento/Outras Opções", 5380},
                                              {"Itens/Outros Dados", 5355}};
  // Sub-pages are found by path at run time, unlike the top pages, which are members, so a path
  // that does not exist is skipped.
  for (const auto& [caminho, contexto] : subs)
    if (QWidget* p = Pagina(QString::fromUtf8(caminho)))
      SetComponentHelpContext(p, contexto);
}

void TfdTipoMov::LigaAfterScroll()
{
  TdmTipoMov* dm = dmTipoMov();
  // Hooking twice must be refused: the second call would save this form's own handler as the
  // previous one, and that handler would then call itself without end.
  if (!dm || FDmAfterScroll)
    return;
  FDmAfterScroll = dm;
  FAfterScrollAnterior = dm->TTMV->AfterScroll;
  // The handler captures this form, so DesligaAfterScroll has to run before the form is destroyed,
  // or the next scroll would reach a dead object.
  dm->TTMV->AfterScroll = [this](TDataSet* D) {
    // the data module positions the type's rows and marks its required columns first
    if (FAfterScrollAnterior)
      FAfterScrollAnterior(D);
    // While the form is being built the refresh is held back, but the previous handler above still
    // runs, so the data module's own work is not lost.
    if (!FMontando)
      AfterScrollTipoMov();
  };
}

void TfdTipoMov::DesligaAfterScroll()
{
  // Puts the saved handler back, which also discards any handler another object installed after
  // this one; nested hooks must be undone in reverse order. If nothing is hooked the cast gives
  // null and this step is skipped.
  if (auto* dm = qobject_cast<TdmTipoMov*>(FDmAfterScroll.data()))
    dm->TTMV->AfterScroll = FAfterScrollAnterior;
  // Clearing the pointer is what lets LigaAfterScroll hook again later.
  FDmAfterScroll = nullptr;
  FAfterScrollAnterior = nullptr;
}
