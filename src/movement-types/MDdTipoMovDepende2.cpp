// Parameters of the movement-type form switching locations and branches, parties and
// employees, the numbering, the currency of the entries, the Havro integration, the budget
// and the departments; the filters the lookups take when they are used.
#include "MDLookup.h"
#include "MDParametros.h"
#include "MDdTipoMov.h"
#include "MDdmMedulonLk.h"
#include "MDdmTipoMov.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXDBBinCheckLst.h"
#include "QXSControls.h"
#include "QXSData.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "QXSSpecial.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"
#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTreeWidget>

namespace {

bool TmvDep2Editando(const TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// Gives an empty text for a null or closed dataset and for a column that does not exist. Callers
// can compare the result directly, but cannot tell a missing column from an empty one.
QString TmvDep2Texto(TDataSet* D, const char* Coluna)
{
  if (!D || !D->Active())
    return QString();
  const TField* f = D->FindField(QLatin1String(Coluna));
  return f ? f->AsString().trimmed() : QString();
}

// A lookup about to be used takes its filter first.
class TTmvDep2Uso : public QObject {
public:
  // The lookup is the parent of its filter, so Qt deletes the filter together with the lookup and
  // nobody else has to free it.
  TTmvDep2Uso(TfdTipoMov* Form, TQXSLookupControl* Busca) : QObject(Busca), FForm(Form), FBusca(Busca) {}
  // Acts at the moment the lookup's editor gains focus, which lets the filter use the company and
  // branch in force then. Returning false lets the event go on to the editor; true would swallow
  // it.
  bool eventFilter(QObject*, QEvent* Evento) override
  {
    if (Evento->type() == QEvent::FocusIn)
      RunGuarded([this] { FForm->FiltraLookupUsado(FBusca); });
    return false;
  }

private:
  // Neither pointer is owned by the filter; the form must live at least as long as the lookup.
  TfdTipoMov* FForm;
  TQXSLookupControl* FBusca;
};

// Formula lookups whose filter reads " AND APLICACAO" and those written without blanks.
const char* const kTmvDep2FormulasAnd[] = {
    "TTMVEXT.CODFRMDESCCONDICIONAL",    "TTMVEXT.CODFRMDESPCONDICIONAL", "TTMVEXT.CODFRMDESCCONDICIONALITM",
    "TTMVEXT.CODFRMDESPCONDICIONALITM", "TTMVEXT.CODVALOROPFRM1",        "TTMVEXT.CODVALOROPFRM2",
    "TTMVEXT.CODFRMCONSISTEMOV",        "TITMTMV.CODFRMVALORBEM",
};

// The prefix takes in the whole series of share formulas, TTMVEXT.CODFRMRATEIOFRETE and
// TTMVEXT.CODFRMRATEIODEDOUT for example, so a new one with the same prefix needs no entry.
bool TmvDep2Juntas(const QString& Coluna)
{
  return Coluna.startsWith(QStringLiteral("TTMVEXT.CODFRMRATEIO")) || Coluna == u"TTMVEXT.CODFRMVALORUNTORCAMENTO";
}

// Report lookups and the report type they list.
const struct {
  // Must equal the control's key in FControles letter by letter, including the two columns joined
  // by a semicolon.
  const char* Coluna;
  const char* Tipo;  // none: any type
} kTmvDep2Relatorios[] = {
    {"TTMV.CODCOLRELMOV;IDRELATMOV", "NOTA FISCAL"},
    {"TTMV.IDRELATFAT", "FATURA"},
    {"TTMV.IDRELATDUP", "DOCUMENTO"},
    {"TTMVEXT.IDRELATNFE", nullptr},
};

bool TmvDep2E(const QString& V) { return V == u"E"; }
bool TmvDep2Um(const QString& V) { return V == u"1"; }
// An empty text is not "1" and so turns the target on; the same holds while the dataset is closed,
// since TmvDep2Texto then gives an empty text.
bool TmvDep2NaoUm(const QString& V) { return V != u"1"; }
// A column not filled in yet counts as zero.
bool TmvDep2Zero(const QString& V) { return V.isEmpty() || V == u"0"; }
bool TmvDep2A(const QString& V) { return V == u"A"; }
bool TmvDep2NaoV(const QString& V) { return V != u"V"; }
bool TmvDep2Dois(const QString& V) { return V == u"2"; }
bool TmvDep2UmOuDois(const QString& V) { return V == u"1" || V == u"2"; }
bool TmvDep2Preenchido(const QString& V) { return !V.isEmpty(); }

// A control enabled, or shown, by the value of one column: on that column's change and
// whenever its row is loaded. "^" before the control's column stands for its group.
struct TTmvDep2Regra {
  // "TABLE.COLUMN": the part before the dot picks the source whose changes the rule follows, the
  // part after it the column read.
  const char* Gatilho;
  const char* Alvo;
  // True shows or hides the target; false enables or disables it and leaves it in view.
  bool Mostra;
  bool (*Liga)(const QString& Valor);
};

// Rows for the same trigger work together. TITMTMV.EDITARFORMAPAGAMENTO at "1" disables the group
// of TTMV.EDICAOCONDPGTO, that control itself and TTMV.CODCPG, and enables TTMVEXT.GERARLCTCARTAO;
// another value reverses all four.
const TTmvDep2Regra kTmvDep2Regras[] = {
    {"TTMV.EDICAOENTREGA", "TTMVEXT.EDICAOPRAZOENTREGA", false, TmvDep2E},
    {"TTMV.ACEITANUMSERIE", "TTMV.USANUMSERIESEQ", false, TmvDep2Um},
    {"TITMTMV.EDICAODATAEMISSAO", "TTMVEXT.DTEMISSAOBRANCO", false, TmvDep2E},
    {"TITMTMV.VERPRJTRF", "TITMTMV.AGRUPARITENSINCLUSAO", false, TmvDep2Zero},
    {"TITMTMV.EDITARFORMAPAGAMENTO", "^TTMV.EDICAOCONDPGTO", false, TmvDep2NaoUm},
    {"TITMTMV.EDITARFORMAPAGAMENTO", "TTMV.EDICAOCONDPGTO", false, TmvDep2NaoUm},
    {"TITMTMV.EDITARFORMAPAGAMENTO", "TTMV.CODCPG", false, TmvDep2NaoUm},
    {"TITMTMV.EDITARFORMAPAGAMENTO", "TTMVEXT.GERARLCTCARTAO", false, TmvDep2Um},
    {"TITMTMV.EMITECUPOMFISCAL", "TTMVEXT.GERALCTAGRUPADO", false, TmvDep2Um},
    {"TITMTMV.TIPODESCIT", "TTMVEXT.COPIAPERCENTDESCPRD", false, TmvDep2NaoV},
    {"TITMTMV.USACONTATRABALHO", "TITMTMV.CODCOLCFOCT;CODCFOCT", true, TmvDep2A},
    {"TITMTMV.CALCULAJUROS", "TITMTMV.USAFRMVALOROP1LAN", false, TmvDep2NaoUm},
    {"TITMTMV.USAFRMVALOROP2LAN", "TITMTMV.CODFRMVALOROP2LAN", false, TmvDep2Um},
    {"TITMTMV.USAFRMVALOROP3LAN", "TITMTMV.CODFRMVALOROP3LAN", false, TmvDep2Um},
    {"TITMTMV.USAFRMVALOROP4LAN", "TITMTMV.CODFRMVALOROP4LAN", false, TmvDep2Um},
    {"TITMTMV.USAFRMVALOROP5LAN", "TITMTMV.CODFRMVALOROP5LAN", false, TmvDep2Um},
    {"TITMTMV.USAFRMVALOROP6LAN", "TITMTMV.CODFRMVALOROP6LAN", false, TmvDep2Um},
    {"TITMTMV.USAFRMVALOROP7LAN", "TITMTMV.CODFRMVALOROP7LAN", false, TmvDep2Um},
    {"TITMTMV.USAFRMVALOROP8LAN", "TITMTMV.CODFRMVALOROP8LAN", false, TmvDep2Um},
    {"TTMVEXT.NFE", "TTMVEXT.IDRELATNFE", true, TmvDep2UmOuDois},
    {"TTMVEXT.NFE", "TTMVEXT.CODFRMVALSERVICONFE", true, TmvDep2UmOuDois},
    {"TTMVEXT.EDICAOFILIAL", "TTMV.CODFILIAL", true, TmvDep2Preenchido},
    {"TTMVEXT.TIPORATEIOFRETE", "TTMVEXT.CODFRMRATEIOFRETE", true, TmvDep2Dois},
    {"TTMVEXT.TIPORATEIOSEGURO", "TTMVEXT.CODFRMRATEIOSEGURO", true, TmvDep2Dois},
    {"TTMVEXT.TIPORATEIODESC", "TTMVEXT.CODFRMRATEIODESC", true, TmvDep2Dois},
    {"TTMVEXT.TIPORATEIODESP", "TTMVEXT.CODFRMRATEIODESP", true, TmvDep2Dois},
    {"TTMVEXT.TIPORATEIOEXTRA1", "TTMVEXT.CODFRMRATEIOEXTRA1", true, TmvDep2Dois},
    {"TTMVEXT.TIPORATEIOEXTRA2", "TTMVEXT.CODFRMRATEIOEXTRA2", true, TmvDep2Dois},
    {"TTMVEXT.TIPORATEIOFRETECTRC", "TTMVEXT.CODFRMRATEIOFRETECTRC", true, TmvDep2Dois},
    {"TTMVEXT.TIPORATEIODEDMAT", "TTMVEXT.CODFRMRATEIODEDMAT", true, TmvDep2Dois},
    {"TTMVEXT.TIPORATEIODEDSUB", "TTMVEXT.CODFRMRATEIODEDSUB", true, TmvDep2Dois},
    {"TTMVEXT.TIPORATEIODEDOUT", "TTMVEXT.CODFRMRATEIODEDOUT", true, TmvDep2Dois},
};

}  // namespace

// Applies the rows whose trigger lies in the table of Fonte: those of one column when Campo is
// given, or all of that table's rows when it is null.
void TfdTipoMov::AplicaRegrasDependentes(TDataSource* Fonte, TField* Campo)
{
  // A source that is neither the item's nor the extension's is taken as the header.
  const QString tabela = Fonte == dsItmTmv    ? QStringLiteral("TITMTMV")
                         : Fonte == dsTTMvExt ? QStringLiteral("TTMVEXT")
                                              : QStringLiteral("TTMV");
  TDataSet* d = Fonte->DataSet();
  for (const TTmvDep2Regra& r : kTmvDep2Regras) {
    const QString gatilho = QLatin1String(r.Gatilho);
    if (gatilho.section(u'.', 0, 0) != tabela)
      continue;
    if (Campo && Campo->FieldName.compare(gatilho.section(u'.', 1), Qt::CaseInsensitive) != 0)
      continue;
    // The value is read from the dataset and not from Campo, so loading a row and changing a
    // column go through the same test.
    const bool liga = r.Liga(TmvDep2Texto(d, gatilho.section(u'.', 1).toLatin1().constData()));
    QString alvo = QLatin1String(r.Alvo);
    const bool grupo = alvo.startsWith(u'^');
    QWidget* w = Controle(grupo ? alvo.mid(1) : alvo);
    // The group is the direct parent of the control; with another kind of parent the cast gives
    // null and the rule is passed over.
    if (w && grupo)
      w = qobject_cast<QGroupBox*>(w->parentWidget());
    if (!w)
      continue;
    // A group box shows its own title, so only a single control has a label to switch along with
    // it.
    QLabel* l = grupo ? nullptr : TmvRotuloDoControle(w);
    if (r.Mostra) {
      w->setVisible(liga);
      if (l)
        l->setVisible(liga);
    } else {
      w->setEnabled(liga);
      if (l)
        l->setEnabled(liga);
    }
  }
}

// Adds the controls and connections that the dependent parameters need. The form's controls must
// exist by now, since they are looked up by column. It is meant to run once per form: a second run
// would connect the handlers again and install further event filters.
void TfdTipoMov::MontaDependentes()
{
  // the numbering's generators share the place of "Buscar Número Em:"
  if (QWidget* busca = Controle(QStringLiteral("TTMV.BUSCARNUMEROMOV"))) {
    auto* f = qobject_cast<QFormLayout*>(busca->parentWidget()->layout());
    // Stays at -1 when the parent has no form layout, and getWidgetPosition also gives -1 for a
    // widget that is not in the layout; the generator is then not created.
    int linha = -1;
    QFormLayout::ItemRole papel;
    if (f)
      f->getWidgetPosition(busca, &linha, &papel);
    if (linha >= 0) {
      // Bound to the same column as the control it alternates with, so either one edits
      // BUSCARNUMEROMOV. It starts hidden, and AjustaNumeracao decides which of the two is seen.
      // It has no parent until the panel's layout takes it in.
      auto* gerador = new TQXSDBLookupComboBox;
      gerador->setObjectName(QStringLiteral("cLOOKGERARNUMEROMOV"));
      gerador->SetDataSource(dsChild);
      gerador->SetDataField(QStringLiteral("BUSCARNUMEROMOV"));
      gerador->SetKeyField(QStringLiteral("CODIGO"));
      gerador->SetListField(QStringLiteral("DESCRICAO"));
      gerador->setVisible(false);
      FListas << qMakePair(static_cast<TQXSLookupControl*>(gerador), QStringLiteral("LookNumeroMov"));
      cLOOKGERARNUMEROMOV = gerador;
      // The cell has to be vacated first, because QFormLayout does not accept a widget where
      // another one still stands.
      f->removeWidget(busca);
      auto* lugar = new QWidget;
      lugar->setObjectName(QStringLiteral("pnlBuscarNumero"));
      auto* h = new QHBoxLayout(lugar);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(busca);
      h->addWidget(gerador);
      f->setWidget(linha, QFormLayout::FieldRole, lugar);
    }
  }
  // Ticking or unticking an item may bar another item of the same list, so each change is
  // evaluated at once.
  if (auto* lista = qobject_cast<TQXSDBBinCheckListBox*>(Controle(QStringLiteral("TITMTMV.TIPOGESTAOMAT"))))
    connect(lista, &QListWidget::itemChanged, this, Guarded([this] { AjustaRessuprimento(); }));
  if (!popTipoMovCompras->actions().isEmpty())
    connect(popTipoMovCompras->actions().first(), &QAction::triggered, this, Guarded([this] {
              TDataSet* itm = dsItmTmv->DataSet();
              if (!itm || !itm->Active() || itm->FieldByName(QStringLiteral("TIPOMOVCOMPRAS"))->IsNull())
                return;
              // Reached only with a value to remove: a column already null returns above, so the
              // row is not put in edit for nothing.
              if (!TmvDep2Editando(itm))
                itm->Edit();
              itm->FieldByName(QStringLiteral("TIPOMOVCOMPRAS"))->Clear();
            }));
  // The stock and cost groups are brought up to date when the page changes, not when
  // TIPOMOVCOMPRAS itself does.
  connect(stPaginas, &QStackedWidget::currentChanged, this, Guarded([this] { AjustaRequisicaoCompra(); }));
  // the lookups take their filters when entered
  for (TQXSLookupSearchKey* k : findChildren<TQXSLookupSearchKey*>())
    if (k->Edit())
      k->Edit()->installEventFilter(new TTmvDep2Uso(this, k));
}

// Handles the dependencies that need more than one column, another dataset or a message. The
// simple rules run first, then the tests shared by the sources, then one block per source: header,
// item, extension. Header and item leave at the end of their own block. A null Campo stands for
// the whole record and makes nome empty.
void TfdTipoMov::ReageDependentes2(TDataSource* Fonte, TField* Campo)
{
  TdmTipoMov* dm = dmTipoMov();
  TDataSet* d = Fonte ? Fonte->DataSet() : nullptr;
  if (!dm || !d || !d->Active())
    return;
  TDataSet* cab = dm->TTMV;
  const QString nome = Campo ? Campo->FieldName.toUpper() : QString();
  // True for the changed column and also for the whole record. Steps that must not run on loading,
  // such as those that clear values, compare nome directly instead.
  const auto mudou = [&](const char* Coluna) { return !Campo || nome == QLatin1String(Coluna); };
  AplicaRegrasDependentes(Fonte, Campo);
  const bool editando = TmvDep2Editando(d);
  // Null and zero are both left alone, so the dataset enters edit only when there is something to
  // write.
  const auto zera = [](TDataSet* D, const char* Coluna) {
    TField* f = D->FieldByName(QLatin1String(Coluna));
    if (f->IsNull() || f->AsInteger() == 0)
      return;
    if (!TmvDep2Editando(D))
      D->Edit();
    f->SetAsInteger(0);
  };
  // the reports of the invoice and of the duplicate follow the entries generated and the
  // kind of document
  if (Fonte == dsChild && (mudou("FATURA") || mudou("TIPODOCGERADO"))) {
    const bool fatura = TmvDep2Texto(cab, "FATURA") == u"1";
    const bool nota = TmvDep2Texto(cab, "TIPODOCGERADO") == u"F";
    // The starting point is what the controls show now, so a change that does not decide a report
    // leaves it as it was. Setting FATURA to 1, for instance, switches neither of them.
    bool relFatura =
        Controle(QStringLiteral("TTMV.IDRELATFAT")) && Controle(QStringLiteral("TTMV.IDRELATFAT"))->isEnabled();
    bool relDuplicata =
        Controle(QStringLiteral("TTMV.IDRELATDUP")) && Controle(QStringLiteral("TTMV.IDRELATDUP"))->isEnabled();
    // On loading, FATURA alone decides both reports. A later change of TIPODOCGERADO to "F" turns
    // both on; to another filled value it turns the invoice's off and keeps the duplicate's as it
    // was.
    if (!Campo)
      relFatura = relDuplicata = fatura;
    else if (nome == u"FATURA" && !fatura)
      relFatura = relDuplicata = false;
    else if (nome == u"TIPODOCGERADO" && !TmvDep2Texto(cab, "TIPODOCGERADO").isEmpty()) {
      relFatura = nota;
      relDuplicata = relDuplicata || nota;
    }
    HabilitaControle("TTMV.IDRELATFAT", relFatura);
    HabilitaControle("TTMV.IMPINSTFAT", relFatura);
    HabilitaControle("TTMV.IDRELATDUP", relDuplicata);
    HabilitaControle("TTMV.IMPINSTDUP", relDuplicata);
  }
  // Dependent values are cleared only for a real change during an edit; loading a record must not
  // alter what is stored in it.
  if (Campo && editando) {
    if (nome == u"ACEITANUMSERIE" && Campo->AsInteger() != 1)
      zera(cab, "USANUMSERIESEQ");
    else if (nome == u"VERPRJTRF" && Campo->AsInteger() >= 1 && Campo->AsInteger() <= 4)
      zera(d, "AGRUPARITENSINCLUSAO");
    else if (nome == u"TIPODESCIT" && Campo->AsString().trimmed() == u"V" && dm->TTMVEXT->Active() &&
             !dm->TTMVEXT->FieldByName(QStringLiteral("COPIAPERCENTDESCPRD"))->IsNull()) {
      if (!TmvDep2Editando(dm->TTMVEXT))
        dm->TTMVEXT->Edit();
      dm->TTMVEXT->FieldByName(QStringLiteral("COPIAPERCENTDESCPRD"))->Clear();
    }
  }
  // the required columns follow the edit modes
  if (Campo && Fonte == dsChild) {
    // Header columns on which the required ones depend. AtualizaObrigatorios is called here only
    // for names in this list, so a column that starts to influence the required ones has to be
    // added.
    static const QStringList obrigam{"EDICAONUMEROMOV", "EDICAOREPR", "EDICAONATUREZA", "EDICAONATUREZA2",
                                     "EDICAODESTIN",    "TIPODESTIN", "EDICAOCONDPGTO", "EDICAOVEN1",
                                     "EDICAOVEN2",      "EDICAOVEN3", "EDICAOVEN4",     "EDICAOLOCALESTOQUE",
                                     "TIPODOCGERADO",   "FATURA",     "CODTMV",         "USAREVC",
                                     "EDICAOLOCALSAIDA"};
    if (obrigam.contains(nome))
      dm->AtualizaObrigatorios();
  } else if (Campo && Fonte == dsItmTmv) {
    if (nome == u"USAORDENARALIQ" || nome == u"EDICAOLOCALESTOQUEDESTINO" || nome == u"VALORPRIMPARCELA") {
      dm->AtualizaObrigatoriosItem();
      AplicaPreferenciasCampos();
    } else if (nome == u"TIPOINTEGRACAOFABRIX") {
      dm->AtualizaObrigatorios();
      AplicaPreferenciasCampos();
    }
  }
  // The value comes from the row itself, not from the ticks in the list. An empty column gives 0,
  // which means no item ticked and not "read the list".
  if (Fonte == dsItmTmv && mudou("TIPOGESTAOMAT"))
    AjustaRessuprimento(TmvDep2Texto(d, "TIPOGESTAOMAT").toLongLong());
  // The work account options are set up when a record is shown, and left alone while the header is
  // being edited.
  if (Fonte == dsChild && !Campo && !TmvDep2Editando(cab))
    AjustaContaTrabalho();
  // a purchase order's number is shown or customised, never typed
  if (Fonte == dsChild && nome == u"EDICAONUMEROMOV" && editando && Campo->AsString() == u"E" &&
      TmvDep2Texto(dm->TitmTMV, "TIPOMOVCOMPRAS") == u"2") {
    // Campo cannot be null here, since nome would then be empty. Should this write notify the form
    // again, "M" no longer meets the condition and the exchange ends.
    Campo->SetAsString(QStringLiteral("M"));
    MessageDlg(QStringLiteral("Movimentos do tipo Pedido de Compra não podem ter numeração do tipo Edita."),
               mtInformation, mbOK);
  }
  if (Fonte == dsTTMvExt && nome == u"CODGRUPOATENDIMENTO")
    dm->AtualizaTipoAtendimentoObrigatorio();
  // Two columns decide this formula, which a row of the table cannot express. It needs
  // USAFRMVALOROP1LAN at "1" and CALCULAJUROS at anything but "1"; the formulas 2 to 8 depend on
  // their own switch alone.
  if (Fonte == dsItmTmv && (mudou("CALCULAJUROS") || mudou("USAFRMVALOROP1LAN")))
    HabilitaControle("TITMTMV.CODFRMVALOROP1LAN",
                     TmvDep2Texto(d, "CALCULAJUROS") != u"1" && TmvDep2Texto(d, "USAFRMVALOROP1LAN") == u"1");
  // The box belongs to the header and the title in its caption to the item, so both sources have
  // to call for the update.
  if ((Fonte == dsChild && mudou("NUMEROVERSAOTMOV")) || (Fonte == dsItmTmv && mudou("NOMEVEN1")))
    AjustaFuncionario1();
  if ((Fonte == dsChild && nome == u"TIPOIDENTIFIC") || (Fonte == dsItmTmv && mudou("CONSISTIRMAXPRODESERV")))
    HabilitaMaximoProdutoServico();
  if (Fonte == dsItmTmv && (mudou("EDICAOPRECO") || mudou("EDITAPRECOTOTIT")))
    AjustaPrecoTotal();
  // the reference reason follows the copy by reference, whichever of its two switches changed
  if (Fonte == dsTTMvExt && (mudou("USARCOPIA") || nome == u"EDITARCCOMPLMOVSEPARADO"))
    HabilitaControle("TTMVEXT.IDMOTIVOREF", TmvDep2Texto(d, "USARCOPIA") == u"1");

  // All that is left for the header is done in this block, which ends in a return.
  if (Fonte == dsChild) {
    if (!Campo) {
      LigaFiliais();
      // The list of generators is opened and filled before AjustaNumeracao may bring its lookup
      // into view; it must be open to be filled.
      if (TDataSet* lista = dm->Lista(QStringLiteral("LookNumeroMov"))) {
        if (!lista->Active())
          lista->Open();
        dm->PreencheListaNumeroMov();
      }
      AjustaNumeracao(TmvDep2Texto(cab, "EDICAONUMEROMOV"));
      if (!TmvDep2Editando(cab)) {
        if (QWidget* havro = Controle(QStringLiteral("TITMTMV.INTEGRARHAVRO")))
          if (auto* g = qobject_cast<QGroupBox*>(havro->parentWidget()))
            g->setVisible(Familia(QStringLiteral("1")) || Familia(QStringLiteral("2")) || Familia(QStringLiteral("3")));
        MostraFaturamento();
      }
    } else if (nome == u"CODTMV") {
      // the code gives the family, and a new type the defaults of its family
      if (Familia(QStringLiteral("3"))) {
        // A transfer takes its defaults on edit as well as on insert. The other families take
        // theirs only on insert and with a code filled in, so recoding an existing type does not
        // overwrite its parameters.
        if (editando)
          dm->DefaultsGeracaoTransferencia();
      } else if (cab->State() == dsInsert && !CodigoTipo().trimmed().isEmpty()) {
        if (Familia(QStringLiteral("1")))
          dm->DefaultsEntrada();
        else
          dm->DefaultsSaida();
      }
      MostraFaturamento();
    } else if (nome == u"EDICAONUMEROMOV" && TmvDep2Editando(cab)) {
      AjustaNumeracao(Campo->AsString().trimmed());
    } else if (nome == u"CODMOEDALAN") {
      AjustaIndexador();
    } else if (nome == u"CODFILIAL") {
      FilialAlterada(QStringLiteral("TTMV.CODFILIAL"));
    }
    if (mudou("EDICAOLOCALSAIDA") || mudou("EDICAOLOCALESTOQUE") || mudou("CODFILIAL") || mudou("TIPODESTIN"))
      AjustaLocais();
    // The employees' filter is built from the issuer and the destination, so it is renewed
    // together with them.
    if (mudou("TIPOEMITENTE") || mudou("TIPODESTIN")) {
      AjustaEmitenteDestino();
      FiltraFuncionarios();
    }
    if (mudou("EDICAODEPARTAMENTO"))
      AjustaDepartamentos();
    return;
  }
  if (Fonte == dsItmTmv) {
    // Compared by name and not through mudou: FilialAlterada clears the location chosen, which
    // must not happen when a row is merely loaded.
    if (nome == u"CODFILIALDESTINO")
      FilialAlterada(QStringLiteral("TITMTMV.CODFILIALDESTINO"));
    else if (nome == u"CODFILIALSAIDA")
      FilialAlterada(QStringLiteral("TITMTMV.CODFILIALSAIDA"));
    else if (nome == u"INTEGRARHAVRO" && TmvDep2Editando(d)) {
      // another integration: the location and the asset formula are chosen again
      TDataSet* ext = dm->TTMVEXT;
      // The extension is a dataset of its own and may be closed or not open to changes; the item's
      // row is already in edit and needs no such test.
      if (ext->Active() && ext->CanModify()) {
        if (!TmvDep2Editando(ext))
          ext->Edit();
        if (!ext->FieldByName(QStringLiteral("USARLOCALIZACAOHV"))->IsNull())
          ext->FieldByName(QStringLiteral("USARLOCALIZACAOHV"))->Clear();
      }
      if (!d->FieldByName(QStringLiteral("CODFRMVALORBEM"))->IsNull())
        d->FieldByName(QStringLiteral("CODFRMVALORBEM"))->Clear();
    }
    // Has to come after FilialAlterada, which empties the filter of the old branch; the new one is
    // set here. In the reverse order the location would be left without a filter.
    if (mudou("EDICAOLOCALESTOQUEDESTINO") || mudou("CODFILIALDESTINO") || mudou("CODFILIALSAIDA"))
      AjustaLocais();
    if (mudou("HABILITAORCAMENTO"))
      ConfiguraOrcamento();
    if (mudou("EDICAODEPARTAMENTOIT"))
      AjustaDepartamentos();
    if (mudou("COPIARCCUSTOMOVPARAITEM")) {
      if (QWidget* w = Controle(QStringLiteral("TITMTMV.CODCCUSTO")))
        w->setEnabled(TmvDep2Texto(d, "COPIARCCUSTOMOVPARAITEM") != u"1");
    }
    // Runs for any change of the item, and once more when the row is loaded.
    HabilitaLocalizacaoHavro();
    return;
  }
  if (Fonte == dsTTMvExt && (mudou("EDICAOFILIAL") || mudou("COPIARDEPTOMOVPARITEM")))
    AjustaDepartamentos();
}

// "P" shows the generators and hides the mask and the ordinary search; any other value, an empty
// one included, does the opposite.
void TfdTipoMov::AjustaNumeracao(const QString& Edicao)
{
  const bool personalizada = Edicao == u"P";
  MostraControle(QStringLiteral("TTMV.MASCARANUMEROMOV"), !personalizada);
  if (QWidget* busca = Controle(QStringLiteral("TTMV.BUSCARNUMEROMOV")))
    busca->setVisible(!personalizada);
  // Null when MontaDependentes found no form row for it.
  if (cLOOKGERARNUMEROMOV)
    cLOOKGERARNUMEROMOV->setVisible(personalizada);
}

// Shows each location only once its branch is filled in, and keeps the destination and exit
// lookups filtered by that branch. It reads both header and item, which is why changes in either
// lead here.
void TfdTipoMov::AjustaLocais()
{
  TdmTipoMov* dm = dmTipoMov();
  TDataSet* cab = dm->TTMV;
  TDataSet* itm = dm->TitmTMV;
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Without general parameters the stock is taken as active, so the stock locations are not hidden
  // for lack of them.
  const bool estoque = !par || par->EstoqueAtivo();
  // exit: its branch when the exit location is edited, the location once the branch is known
  const bool saida = TmvDep2Texto(cab, "EDICAOLOCALSAIDA") == u"M";
  MostraControle(QStringLiteral("TITMTMV.CODFILIALSAIDA"), saida);
  // With EDICAOLOCALSAIDA at "M" and no branch yet, the branch is shown and the location hidden;
  // filling in the branch brings the location up. The stock parameter has no part in the exit.
  MostraControle(QStringLiteral("TITMTMV.CODLOCALSAIDA"), saida && !TmvDep2Texto(itm, "CODFILIALSAIDA").isEmpty());
  // issue: the stock location once the branch is known
  const QString local = TmvDep2Texto(cab, "EDICAOLOCALESTOQUE");
  MostraControle(QStringLiteral("TTMV.CODLOC"),
                 estoque && (local == u"M" || local == u"E") && !TmvDep2Texto(cab, "CODFILIAL").isEmpty());
  // destination
  const bool destino = estoque && TmvDep2Texto(itm, "EDICAOLOCALESTOQUEDESTINO") == u"M";
  MostraControle(QStringLiteral("TITMTMV.CODFILIALDESTINO"), destino);
  MostraControle(QStringLiteral("TITMTMV.CODLOCDESTINO"), destino && !TmvDep2Texto(itm, "CODFILIALDESTINO").isEmpty());
  const QString tipo = TmvDep2Texto(cab, "TIPODESTIN");
  // The whole destination group depends on the kind of destination alone, apart from the two
  // controls switched above.
  if (QWidget* w = Controle(QStringLiteral("TITMTMV.EDICAOLOCALESTOQUEDESTINO")))
    if (auto* g = qobject_cast<QGroupBox*>(w->parentWidget()))
      g->setVisible(tipo == u"E");
  for (const char* c : {"TITMTMV.CODLOCDESTINO", "TITMTMV.CODLOCALSAIDA"}) {
    auto* k = qobject_cast<TQXSLookupSearchKey*>(Controle(QLatin1String(c)));
    // The end of the column's name tells which branch applies: CODLOCDESTINO takes the
    // destination's, CODLOCALSAIDA the exit's. Without a branch the lookup is passed over and its
    // filter stays.
    const QString filial =
        TmvDep2Texto(itm, QLatin1String(c).endsWith(QLatin1String("DESTINO")) ? "CODFILIALDESTINO" : "CODFILIALSAIDA");
    if (!k || filial.isEmpty())
      continue;
    const QString filtro =
        QStringLiteral("CODCOLIGADA = %1 AND CODFILIAL  = %2").arg(CurrentCodColigada()).arg(filial.toInt());
    // The comparison is by text, so an unchanged branch does not set the filter again. For company
    // 1 and branch 2 it reads "CODCOLIGADA = 1 AND CODFILIAL  = 2".
    if (k->Filter() != filtro)
      k->SetFilter(filtro);
  }
}

// Takes the active records of the current company and those of company 0. The brackets around the
// OR are needed because FiltroCliFor appends further conditions with AND.
QString TfdTipoMov::FiltroBaseCliFor() const
{
  return QStringLiteral("(CODCOLIGADA = %1 OR CODCOLIGADA = 0 ) AND (ATIVO = 1)").arg(CurrentCodColigada());
}

// "C" leaves out PAGREC 2 and "F" leaves out PAGREC 1, so a record with another value there
// appears for both. Any other kind gets the base filter alone.
QString TfdTipoMov::FiltroCliFor(const QString& Tipo) const
{
  if (Tipo == u"C")
    return FiltroBaseCliFor() + QStringLiteral(" AND (PAGREC <> 2)");
  if (Tipo == u"F")
    return FiltroBaseCliFor() + QStringLiteral(" AND (PAGREC <> 1)");
  return FiltroBaseCliFor();
}

void TfdTipoMov::AjustaEmitenteDestino()
{
  TDataSet* cab = dmTipoMov()->TTMV;
  const QString emitente = TmvDep2Texto(cab, "TIPOEMITENTE");
  const QString destino = TmvDep2Texto(cab, "TIPODESTIN");
  // Hidden only when issuer and destination are both "E"; one of them being something else is
  // enough to show the two controls.
  const bool edicao = !(emitente == u"E" && destino == u"E");
  MostraControle(QStringLiteral("TTMV.EDICAODESTIN"), edicao);
  MostraControle(QStringLiteral("TITMTMV.CONSISTECODCFO"), edicao);
  MostraControle(QStringLiteral("TTMV.CODCOLCFOEMISSAO;CODCFOEMISSAO"), emitente != u"E");
  if (auto* k = qobject_cast<TQXSLookupSearchKey*>(Controle(QStringLiteral("TTMV.CODCOLCFOEMISSAO;CODCFOEMISSAO"))))
    k->SetFilter(FiltroCliFor(emitente));
  QWidget* cfo = Controle(QStringLiteral("TTMV.CODCOLCFODESTIN;CODCFODESTIN"));
  // The group is switched through the control inside it. The filter below is set whether or not
  // the group is in view, so it is already right when the group appears.
  if (cfo)
    if (auto* g = qobject_cast<QGroupBox*>(cfo->parentWidget()))
      g->setVisible(destino == u"C" || destino == u"F");
  if (auto* k = qobject_cast<TQXSLookupSearchKey*>(cfo))
    k->SetFilter(FiltroCliFor(destino));
}

// The four employee lookups share one filter, built from the employee mask, the issuer, the
// destination and the first character of the type's code. Without general parameters the mask is
// empty.
void TfdTipoMov::FiltraFuncionarios()
{
  TDataSet* cab = dmTipoMov()->TTMV;
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const QString filtro = FiltroVendedor(par ? par->MascFuncionario() : QString(), TmvDep2Texto(cab, "TIPOEMITENTE"),
                                        TmvDep2Texto(cab, "TIPODESTIN"), 0, CodigoTipo().left(1));
  for (int n = 1; n <= 4; ++n)
    if (auto* k = qobject_cast<TQXSLookupSearchKey*>(Controle(QStringLiteral("TTMV.CODVEN%1").arg(n))))
      k->SetFilter(filtro);
}

// The symbol is trimmed because the column's text comes trimmed too; blanks at its end would
// otherwise make the local currency look foreign.
void TfdTipoMov::AjustaIndexador()
{
  TDataSet* cab = dmTipoMov()->TTMV;
  // an indexer applies to entries in the local currency only
  const bool local = TmvDep2Texto(cab, "CODMOEDALAN") == SimboloMoedaLocal.trimmed();
  HabilitaControle("TTMV.CODINDEXADORLAN", local);
  TField* indexador = cab->FieldByName(QStringLiteral("CODINDEXADORLAN"));
  // Disabling the control does not remove its value, so an indexer already chosen is cleared as
  // well, but only during an edit.
  if (!local && TmvDep2Editando(cab) && !indexador->IsNull())
    indexador->Clear();
}

// Coluna is one of the three branch columns in "TABLE.COLUMN" form, and decides the dataset and
// the location that hangs on it. A name other than the first two is treated as the exit branch.
void TfdTipoMov::FilialAlterada(const QString& Coluna)
{
  TdmTipoMov* dm = dmTipoMov();
  TDataSet* d = Coluna.startsWith(u"TTMV.") ? static_cast<TDataSet*>(dm->TTMV) : static_cast<TDataSet*>(dm->TitmTMV);
  const char* local = Coluna == u"TTMV.CODFILIAL"             ? "CODLOC"
                      : Coluna == u"TITMTMV.CODFILIALDESTINO" ? "CODLOCDESTINO"
                                                              : "CODLOCALSAIDA";
  // the location chosen belonged to the branch before
  if (auto* k = qobject_cast<TQXSLookupSearchKey*>(Controle(Coluna.section(u'.', 0, 0) + u'.' + QLatin1String(local))))
    k->SetFilter(QString());
  // Only the location is cleared; the branch just chosen stays. Outside an edit the stored
  // location is kept.
  if (TmvDep2Editando(d) && !d->FieldByName(QLatin1String(local))->IsNull())
    d->FieldByName(QLatin1String(local))->Clear();
  if (dmQXSData && dmQXSData->LookFilial->Active()) {
    dmQXSData->LookFilial->SetFilter(QStringLiteral("CODCOLIGADA = %1").arg(CurrentCodColigada()));
    dmQXSData->LookFilial->SetFiltered(true);
  }
  // The default departments hang on the header's branch, so the item's branches end here.
  if (Coluna != u"TTMV.CODFILIAL")
    return;
  // An empty branch becomes 0 in the filter through toInt.
  const QString filial = TmvDep2Texto(d, "CODFILIAL");
  for (const char* c : {"TTMV.CODDEPTODEFAULTMOV", "TTMV.CODDEPTODEFAULTITEM"})
    if (auto* k = qobject_cast<TQXSLookupSearchKey*>(Controle(QLatin1String(c))))
      k->SetFilter(
          QStringLiteral("CODCOLIGADA = %1 AND CODFILIAL  = %2").arg(CurrentCodColigada()).arg(filial.toInt()));
}

// Gives the branch lookups a list to choose from. Each gets a data source of its own over the
// shared branch dataset, and the form owns those sources.
void TfdTipoMov::LigaFiliais()
{
  if (!dmQXSData)
    return;
  TDataSet* filiais = dmQXSData->LookFilial;
  for (const char* c : {"TTMV.CODFILIAL", "TITMTMV.CODFILIALSAIDA", "TITMTMV.CODFILIALDESTINO"}) {
    auto* l = qobject_cast<TQXSLookupControl*>(Controle(QLatin1String(c)));
    // A lookup that already has its list is passed over, so calling this for each record loaded
    // creates no further sources.
    if (!l || l->ListSource())
      continue;
    if (!filiais->Active())
      filiais->Open();
    auto* fonte = new TQXSDataSource(this);
    fonte->SetDataSet(filiais);
    l->SetListSource(fonte);
  }
}

// Gives a lookup its filter when it gains focus, chosen by the column it is bound to and the table
// it lists. The parameter hides the method Controle within this body, so the column is found by
// searching FControles for the lookup.
void TfdTipoMov::FiltraLookupUsado(TQXSLookupControl* Controle)
{
  auto* k = qobject_cast<TQXSLookupSearchKey*>(Controle);
  if (!k)
    return;
  const QString coluna = FControles.key(k);
  const QString tabela = k->ListTableName().toUpper();
  const int coligada = CurrentCodColigada();
  // the stock location follows the type's branch; the destination and exit locations are
  // filtered by AjustaLocais
  if (coluna == u"TTMV.CODLOC") {
    // FilialAlterada empties this filter when the branch changes, and the next use builds it again
    // here. Without a branch the lookup stays unfiltered.
    const QString filial = TmvDep2Texto(dmTipoMov()->TTMV, "CODFILIAL");
    if (k->Filter().isEmpty() && !filial.isEmpty())
      k->SetFilter(QStringLiteral("CODCOLIGADA = %1 AND CODFILIAL = %2").arg(coligada).arg(filial.toInt()));
    return;
  }
  // A filter already present is kept, so one set elsewhere wins and one built here is not built
  // again at the next focus.
  if (!k->Filter().isEmpty())
    return;
  QString filtro;
  if (tabela == u"GFORMULA") {
    bool juntas = false;
    for (const char* c : kTmvDep2FormulasAnd)
      juntas = juntas || coluna == QLatin1String(c);
    // The three forms ask for the same company and application and differ only in blanks and in
    // the case of "and". For company 1 the compact one begins "CODCOLIGADA=1 AND APLICACAO=".
    if (TmvDep2Juntas(coluna))
      filtro = QStringLiteral("CODCOLIGADA=%1 AND APLICACAO='%2'").arg(coligada).arg(CodSistema);
    else
      filtro = QStringLiteral(" CODCOLIGADA = %1 %2 APLICACAO = '%3'")
                   .arg(coligada)
                   .arg(juntas ? QStringLiteral("AND") : QStringLiteral("and"))
                   .arg(CodSistema);
  } else if (tabela == u"TMEN" || tabela == u"DTRIBUTO" || tabela == u"FTDO" || tabela == u"TTRA" ||
             tabela == u"TTMV" || tabela == u"TCLASSMOV") {
    filtro = QStringLiteral(" CODCOLIGADA = %1").arg(coligada);
  } else if (tabela == u"TRPR") {
    filtro = QStringLiteral("CODCOLIGADA = %1").arg(coligada);
  } else if (tabela == u"FCXA") {
    filtro = QStringLiteral(" ((CODCOLIGADA = %1) OR   (CODCOLIGADA = 0))").arg(coligada);
  } else if (tabela == u"RRELAT") {
    // A report lookup that is not in the table matches no row, and is left without a filter.
    for (const auto& r : kTmvDep2Relatorios) {
      if (coluna != QLatin1String(r.Coluna))
        continue;
      filtro =
          QStringLiteral(" (CODCOLIGADA = %1 OR CODCOLIGADA = 0) and CODAPLIC = '%2'").arg(coligada).arg(CodSistema);
      if (r.Tipo) {
        int tipo = -1;  // none: a database without report types lists no report
        try {
          tipo = GetIdTipoRelatorio(QString::fromUtf8(r.Tipo));
        } catch (const Exception&) {
        }
        // Added only for rows that name a type; TTMVEXT.IDRELATNFE lists the reports of any type.
        filtro += QStringLiteral(" and IDTIPORELATORIO = %1").arg(tipo);
      }
    }
  }
  // Tables not named above leave the text empty, and the lookup then goes unfiltered.
  if (!filtro.isEmpty())
    k->SetFilter(filtro);
}

void TfdTipoMov::HabilitaLocalizacaoHavro()
{
  const QString havro = TmvDep2Texto(dmTipoMov()->TitmTMV, "INTEGRARHAVRO");
  // Empty and "0" both mean that no integration is chosen.
  const bool nenhuma = havro.isEmpty() || havro == u"0";
  const bool compra = Familia(QStringLiteral("1"));
  // Families 1 and 2 may edit the location with integration "1" or none, and "2" disables it. The
  // asset formula below is stricter: family 1 with "1" exactly.
  HabilitaControle("TTMVEXT.USARLOCALIZACAOHV", (compra || Familia(QStringLiteral("2"))) && (havro == u"1" || nenhuma));
  HabilitaControle("TITMTMV.CODFRMVALORBEM", compra && havro == u"1");
}

// Reads the header, the item and the extension together, so a change in any of them gives the same
// result whichever arrives first.
void TfdTipoMov::AjustaDepartamentos()
{
  TdmTipoMov* dm = dmTipoMov();
  const auto marcado = [](TDataSet* D, const char* Coluna) { return TmvDep2Texto(D, Coluna) == u"1"; };
  const bool filial = TmvDep2Texto(dm->TTMVEXT, "EDICAOFILIAL") == u"M";
  const bool cabecalho = marcado(dm->TTMV, "EDICAODEPARTAMENTO");
  const bool item = marcado(dm->TitmTMV, "EDICAODEPARTAMENTOIT");
  const bool copia = marcado(dm->TTMVEXT, "COPIARDEPTOMOVPARITEM");
  HabilitaControle("TTMV.CODDEPTODEFAULTMOV", cabecalho && filial);
  HabilitaControle("TTMVEXT.OBRIGADEPTOMOV", cabecalho);
  // The item's default department gives way when the header's is copied. With item and copy both
  // at "1" it is disabled, while the copy box below stays enabled so that it can be unticked.
  HabilitaControle("TTMV.CODDEPTODEFAULTITEM", item && !copia && filial);
  HabilitaControle("TTMVEXT.OBRIGADEPTOITMMOV", item);
  HabilitaControle("TTMVEXT.COPIARDEPTOMOVPARITEM", item);
}

void TfdTipoMov::MostraFaturamento()
{
  // orders and transfers generate other movements
  const bool fatura = Familia(QStringLiteral("2.1")) || Familia(QStringLiteral("1.1")) || Familia(QStringLiteral("3"));
  // The tree items are found by the text stored for them, so the entry here must keep the exact
  // word "Faturamento".
  for (auto i = FCaminhoItem.cbegin(); i != FCaminhoItem.cend(); ++i)
    if (i.value() == u"Faturamento")
      i.key()->setHidden(!fatura);
  // advances and the values added on billing belong to orders
  const bool pedido = Familia(QStringLiteral("2.1")) || Familia(QStringLiteral("1.1"));
  // Family 3 keeps the "Faturamento" page but not these two groups, which is why the test is made
  // again without it.
  for (const char* c : {"TITMTMV.USARADIANTAMENTO", "TITMTMV.SOMARVALFINFAT"})
    if (QWidget* w = Controle(QLatin1String(c)))
      if (auto* g = qobject_cast<QGroupBox*>(w->parentWidget()))
        g->setVisible(pedido);
}

// Ties the first employee's controls to the login-user box and puts the employee's own title in
// the caption. Without that box on the form nothing is changed.
void TfdTipoMov::AjustaFuncionario1()
{
  TdmTipoMov* dm = dmTipoMov();
  auto* caixa = qobject_cast<TQXSDBCheckBox*>(Controle(QStringLiteral("TTMV.NUMEROVERSAOTMOV")));
  if (!caixa)
    return;
  // the login user is employee 1: nothing of it is edited
  const bool relaciona = TmvDep2Texto(dm->TTMV, "NUMEROVERSAOTMOV") == caixa->ValueChecked;
  // Ticking the box disables all three controls; the values stored in them are not touched.
  for (const char* c : {"TTMV.EDICAOVEN1", "TTMV.CODVEN1", "TTMV.EDICAOCOMISVEN1"})
    HabilitaControle(c, !relaciona);
  const QString titulo = TmvDep2Texto(dm->TitmTMV, "NOMEVEN1");
  // With NOMEVEN1 at "Vendedor" the caption reads "Relacionar Vendedor com Usuário de Login"; an
  // empty title falls back to "Funcionário 1".
  caixa->setText(titulo.isEmpty() ? QStringLiteral("Relacionar Funcionário 1 com Usuário de Login")
                                  : QStringLiteral("Relacionar %1 com Usuário de Login").arg(titulo));
}

// Both limits need the consistency check at "1" in the item and TIPOIDENTIFIC at "A" in the
// header, so a change in either table can switch them.
void TfdTipoMov::HabilitaMaximoProdutoServico()
{
  TdmTipoMov* dm = dmTipoMov();
  const bool liga =
      TmvDep2Texto(dm->TitmTMV, "CONSISTIRMAXPRODESERV") == u"1" && TmvDep2Texto(dm->TTMV, "TIPOIDENTIFIC") == u"A";
  TmvHabilitaComRotulo(Controle(QStringLiteral("TITMTMV.NUMEROMAXIMOITPRODUTO")), liga);
  TmvHabilitaComRotulo(eMaximoServicos, liga);
}

void TfdTipoMov::AjustaPrecoTotal()
{
  TDataSet* itm = dsItmTmv->DataSet();
  // An empty EDICAOPRECO differs from "N" and counts as editable.
  const bool edita = TmvDep2Texto(itm, "EDICAOPRECO") != u"N";
  const bool precoTotal = TmvDep2Texto(itm, "EDITAPRECOTOTIT") == u"1";
  // The total needs both conditions, the optional values below just one. With EDICAOPRECO at "N"
  // and EDITAPRECOTOTIT at "1" the total is disabled and the optional values are hidden all the
  // same.
  if (QWidget* g = findChild<QWidget*>(QStringLiteral("gbPrecoTotal")))
    g->setEnabled(edita && precoTotal);
  // the items' optional values give way to the total price
  for (const char* c : {"TTMVEXT.CODVALOROPFRM1", "TTMVEXT.CODVALOROPFRM2"})
    if (QWidget* w = Controle(QLatin1String(c)))
      if (auto* g = qobject_cast<QGroupBox*>(w->parentWidget()))
        g->setVisible(!precoTotal);
}

// A value of zero or more is used as given; a negative one means that the ticks shown in the list
// are to be read.
void TfdTipoMov::AjustaRessuprimento(qint64 Valor)
{
  auto* lista = qobject_cast<TQXSDBBinCheckListBox*>(Controle(QStringLiteral("TITMTMV.TIPOGESTAOMAT")));
  // Items 2 and 4 are addressed by position below, so the list needs at least five.
  if (!lista || lista->count() < 5)
    return;
  // the checks are written to the column when the list is left
  const qint64 valor = Valor >= 0 ? Valor : lista->Valor();
  // Each item has the bit of its position: 4 is bit 2 for item 2, and 16 is bit 4 for item 4. A
  // value of 4 shows TIPOCONSUMO and disables item 4; a value of 3 hides it and leaves both items
  // enabled.
  const bool calculo = valor & 4;
  const bool devolucao = valor & 16;
  MostraControle(QStringLiteral("TITMTMV.TIPOCONSUMO"), calculo || devolucao);
  // the consumption is worked out or given back, not both
  const QSignalBlocker bloqueio(lista);
  // Changing an item's flags makes the list emit itemChanged, which MontaDependentes connects back
  // to this method; the blocker above stops that loop. Only the enabled flag is altered, so the
  // tick and the other flags remain.
  const auto liga = [lista](int Item, bool Sim) {
    QListWidgetItem* i = lista->item(Item);
    i->setFlags(Sim ? i->flags() | Qt::ItemIsEnabled : i->flags() & ~Qt::ItemIsEnabled);
  };
  liga(2, !devolucao);
  liga(4, !calculo);
}

void TfdTipoMov::AjustaContaTrabalho()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Without general parameters both features count as off, and their controls are hidden.
  const bool relacionados =
      par && par->UsaRelacProdForn() && (Familia(QStringLiteral("1")) || Familia(QStringLiteral("2")));
  MostraControle(QStringLiteral("TITMTMV.USARELACPRODFORN"), relacionados);
  QWidget* conta = Controle(QStringLiteral("TITMTMV.USACONTATRABALHO"));
  auto* grupo = conta ? qobject_cast<QGroupBox*>(conta->parentWidget()) : nullptr;
  const bool usa = par && par->UsaContaTrabalho();
  if (grupo)
    grupo->setVisible(usa);
  // While the work account is not in use its group is hidden, and its list is left as it was.
  if (!usa)
    return;
  TdmMedulonLk* lk = dmMedulonLk();
  TDataSet* lista = lk ? lk->Lista(QStringLiteral("LookContaTrabalho")) : nullptr;
  if (!lista)
    return;
  // Each line holds code and description, split at the first "=". "N" comes first and is offered
  // to all families.
  QStringList linhas{QStringLiteral("N=Não Afeta")};
  // Family 1 gets the entry codes and family 3 the two scrap codes. For the rest the first
  // character must be "2" or higher, and the code is tested for being empty before that character
  // is read.
  if (Familia(QStringLiteral("1")))
    linhas << QStringLiteral("A=Entrada CT") << QStringLiteral("C=Entrada CT Devolução Prd. Acabado")
           << QStringLiteral("B=NF gerada por Devolução Prd. Acabado");
  else if (Familia(QStringLiteral("3")))
    linhas << QStringLiteral("M=Saída CT por Refugo Mat.Prima") << QStringLiteral("R=Saída CT por Refugo Prd.Acab.");
  else if (!CodigoTipo().isEmpty() && CodigoTipo().at(0) >= u'2')
    linhas << QStringLiteral("D=Saída CT por Faturamento") << QStringLiteral("G=NF gerada por Faturamento")
           << QStringLiteral("E=Saída CT para Acerto Entrada") << QStringLiteral("S=Saída CT por Devolução")
           << QStringLiteral("V=NF gerada por Devolução") << QStringLiteral("M=Saída CT por Refugo Mat.Prima")
           << QStringLiteral("R=Saída CT por Refugo Prd.Acab.") << QStringLiteral("P=Mov. gerado Refugo Mat.Prima")
           << QStringLiteral("F=Mov. gerado Refugo Prd.Acab.")
           << QStringLiteral("O=NF de Devolução de Sobra de Produção");
  // The same list serves one type after another, so the lines of the previous family have to go
  // first.
  TdmMedulonLk::LimpaTabela(lista);
  for (const QString& l : linhas)
    TdmMedulonLk::AdicionaLinha(lista, l.section(u'=', 0, 0), l.section(u'=', 1));
}

// Complements ReageDependentes, which sets the stored effects to "N" and 0 when the type becomes
// "1"; here only the controls are switched and no value is written. An empty TIPOMOVCOMPRAS leaves
// them enabled.
void TfdTipoMov::AjustaRequisicaoCompra()
{
  // a purchase requisition moves no stock and no cost
  const bool liga = TmvDep2Texto(dmTipoMov()->TitmTMV, "TIPOMOVCOMPRAS") != u"1";
  // The stock effects are switched by the group around each control, the two header boxes below
  // one by one.
  for (const char* c : {"TITMTMV.EFEITOSALDOA1", "TITMTMV.EFEITOSALDOB2"})
    if (QWidget* w = Controle(QLatin1String(c)))
      if (auto* g = qobject_cast<QGroupBox*>(w->parentWidget()))
        g->setEnabled(liga);
  for (const char* c : {"TTMV.AFETACUSTOREP", "TTMV.AFETACUSTOREPB"})
    if (QWidget* w = Controle(QLatin1String(c)))
      w->setEnabled(liga);
}
