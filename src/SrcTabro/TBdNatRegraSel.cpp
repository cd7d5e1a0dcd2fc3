/*
 * Shows and edits the selection rules of a nature: three flags, each with a group of target
 * controls of which one is visible. The constructor builds and binds everything to the data source
 * passed in, and ConfiguraPesquisas later applies company filters and masks. When a flag changes,
 * CampoAlterado runs an Ajusta method, which enables targets and clears values that no longer
 * apply, and then a Posiciona method, which picks the visible control. Fields are written only
 * while the record is in edit or insert state; otherwise the same methods just set up the
 * controls.
 */
#include "TBdNatRegraSel.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSBDE.h"
#include "QXSLookup.h"
#include "QXSLookupSearch.h"
#include "MDParametros.h"
#include "PEuParam.h"
#include "TBListasNatureza.h"
#include "TBUtil.h"
#include "TBmNatureza.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QEvent>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

// Codes and texts are filled in one loop, so the code at an index belongs to the text at the same
// index.
TQXSDBRadioGroup* RegraSelRadio(QWidget* Pai, const char* Nome, const QString& Titulo, TDataSource* Fonte,
                                const char* Campo, const QList<TCodigoDescricao>& Itens)
{
  auto* r = new TQXSDBRadioGroup(Pai);
  r->setObjectName(QString::fromLatin1(Nome));
  r->setTitle(Titulo);
  QStringList textos;
  r->Values.clear();
  for (const TCodigoDescricao& i : Itens) {
    textos << i.Descricao.trimmed();
    r->Values << i.Codigo;
  }
  r->SetItems(textos);
  r->SetDataSource(Fonte);
  r->SetDataField(QString::fromLatin1(Campo));
  r->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  return r;
}

// Two sources meet here: Lista supplies the rows to choose from, and Fonte holds the record that
// receives the chosen key in Campo.
TQXSDBLookupComboBox* RegraSelLookup(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo,
                                     TDataSource* Lista, const char* Chave, const char* Texto)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetListSource(Lista);
  c->SetKeyField(QString::fromLatin1(Chave));
  c->SetListField(QString::fromLatin1(Texto));
  c->SetDataSource(Fonte);
  c->SetDataField(QString::fromLatin1(Campo));
  return c;
}

TQXSDBEdit* RegraSelEdit(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  return e;
}

// A search over Tabela when the database has it, else a plain edit of the code.
QWidget* RegraSelPesquisa(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campos, const char* Tabela,
                          const char* Chave, const char* Lista, TQXSLookupSearchKey** Pesquisa)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!db || !ExisteTabela(db, QString::fromLatin1(Tabela))) {
    *Pesquisa = nullptr;
    // The plain edit binds to the last field of the list, the code itself: "CODCOLCFO;CODCFO"
    // gives CODCFO, and "IDPRD" stays IDPRD.
    return RegraSelEdit(Pai, Nome, Fonte, QString::fromLatin1(Campos).section(u';', -1).toLatin1().constData());
  }
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  // The component is marked as loading while its properties go in one by one; Loaded comes last,
  // when table, keys and binding are all known.
  k->ComponentState |= csLoading;
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->NotFoundMessage = QStringLiteral("Registro nao existente");
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Campos));
  k->Loaded();
  *Pesquisa = k;
  return k;
}

// The source is a child of Dono and is destroyed with it.
TQXSDataSource* RegraSelFonte(QObject* Dono, TDataSet* D)
{
  auto* s = new TQXSDataSource(Dono);
  s->SetDataSet(D);
  return s;
}

}  // namespace

TfdNatRegraSel::TfdNatRegraSel(TDataSource* Natureza, QWidget* Parent) : QGroupBox(Parent), FNatureza(Natureza)
{
  setObjectName(QStringLiteral("fdNatRegraSel"));
  setTitle(QStringLiteral("Regras de Seleção"));
  // The module is used without a null check, so dmNatureza must exist before this frame is built.
  TdmNatureza* m = dmNatureza;
  FEstados = RegraSelFonte(this, m->QGEtd);
  FRegioes = RegraSelFonte(this, m->QRegiao);
  FGrupos = RegraSelFonte(this, m->QGrpMunicipio);
  FFiliais = RegraSelFonte(this, m->QFilial);
  FClasses = RegraSelFonte(this, m->QClass);
  auto* v = new QVBoxLayout(this);
  auto* flags = new QHBoxLayout;
  rgFLAGEST = RegraSelRadio(this, "rgFLAGEST", QStringLiteral("Estado / Região / Município:"), Natureza, "FLAGEST",
                            ListaNatureza(TListaNatureza::FlagEst));
  rgFLAGCF = RegraSelRadio(this, "rgFLAGCF", QStringLiteral("C&liente/Forn/ Tipo:"), Natureza, "FLAGCF",
                           ListaNatureza(TListaNatureza::FlagCF));
  rgFLAGPRD = RegraSelRadio(this, "rgFLAGPRD", QStringLiteral("&Produto/ Tipo:"), Natureza, "FLAGPRD",
                            ListaNatureza(TListaNatureza::FlagPrd));
  flags->addWidget(rgFLAGEST);
  flags->addWidget(rgFLAGCF);
  flags->addWidget(rgFLAGPRD);
  v->addLayout(flags);
  auto* alvos = new QFormLayout;
  // the three controls of a rule share one place; only the one its value calls for is shown
  auto* lugarEst = new QWidget(this);
  auto* he = new QHBoxLayout(lugarEst);
  he->setContentsMargins(0, 0, 0, 0);
  cCODETD = RegraSelLookup(lugarEst, "cCODETD", Natureza, "CODETD", FEstados, "CODETD", "NOME");
  cIDREGIAO = RegraSelLookup(lugarEst, "cIDREGIAO", Natureza, "IDREGIAO", FRegioes, "IDREGIAO", "DESCRICAO");
  cIDGRUPO = RegraSelLookup(lugarEst, "cIDGRUPO", Natureza, "IDGRUPO", FGrupos, "IDGRUPO", "DESCRICAO");
  for (QWidget* w : {static_cast<QWidget*>(cCODETD), static_cast<QWidget*>(cIDREGIAO), static_cast<QWidget*>(cIDGRUPO)})
    he->addWidget(w);
  alvos->addRow(QStringLiteral("Estado / Região / Grupo:"), lugarEst);
  auto* lugarCf = new QWidget(this);
  auto* hc = new QHBoxLayout(lugarCf);
  hc->setContentsMargins(0, 0, 0, 0);
  cCODCFO = RegraSelPesquisa(lugarCf, "cCODCFO", Natureza, "CODCOLCFO;CODCFO", "FCFO", "CODCOLIGADA;CODCFO",
                             "CODCFO;NOMEFANTASIA;CODETD", &pqCODCFO);
  cCODTCFO = RegraSelPesquisa(lugarCf, "cCODTCFO", Natureza, "CODCOLCFO;CODTCFO", "FTCF", "CODCOLIGADA;CODTCF",
                              "CODTCF;DESCRICAO", &pqCODTCFO);
  cCODFILIALCFO =
      RegraSelLookup(lugarCf, "cCODFILIALCFO", Natureza, "CODFILIALCFO", FFiliais, "CODFILIAL", "NOMEFANTASIA");
  for (QWidget* w :
       {static_cast<QWidget*>(cCODCFO), static_cast<QWidget*>(cCODTCFO), static_cast<QWidget*>(cCODFILIALCFO)})
    hc->addWidget(w);
  alvos->addRow(QStringLiteral("Cliente / Tipo / Filial:"), lugarCf);
  auto* lugarPrd = new QWidget(this);
  auto* hp = new QHBoxLayout(lugarPrd);
  hp->setContentsMargins(0, 0, 0, 0);
  cIDPRD = RegraSelPesquisa(lugarPrd, "cIDPRD", Natureza, "IDPRD", "TPRD", "IDPRD", "CODIGOPRD;NOMEFANTASIA", &pqIDPRD);
  // CODTB1FAT is a starting value; ConfiguraTipoProduto replaces it with the numbered column in
  // use.
  cTIPOPRD = RegraSelLookup(lugarPrd, "cTIPOPRD", Natureza, "TIPOPRD", FClasses, "CODTB1FAT", "DESCRICAO");
  hp->addWidget(cIDPRD);
  hp->addWidget(cTIPOPRD);
  alvos->addRow(QStringLiteral("Produto / Tipo:"), lugarPrd);
  v->addLayout(alvos);
  rgCONTRIBUINTE = new TQXSDBRadioGroup(this);
  rgCONTRIBUINTE->setObjectName(QStringLiteral("rgCONTRIBUINTE"));
  rgCONTRIBUINTE->setTitle(QStringLiteral("Cliente/ Forn. Contribuinte"));
  // Values and items pair up by position, so "Não" stores 0 although it stands second, and "Não
  // Depende" stores 2.
  rgCONTRIBUINTE->Values = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("2")};
  rgCONTRIBUINTE->SetItems({QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("Não Depende")});
  rgCONTRIBUINTE->SetDataSource(Natureza);
  rgCONTRIBUINTE->SetDataField(QStringLiteral("CONTRIBUINTE"));
  v->addWidget(rgCONTRIBUINTE);
  // The search goes down through nested widgets and sees just those that exist now, so it has to
  // follow the creation of the controls.
  for (QWidget* w : findChildren<QWidget*>())
    w->installEventFilter(this);
}

bool TfdNatRegraSel::eventFilter(QObject* Objeto, QEvent* Evento)
{
  // The callback is optional; an empty function is skipped.
  if (Evento->type() == QEvent::FocusIn && OnEntraControle) {
    RunGuarded(OnEntraControle);
  } else if (Evento->type() == QEvent::FocusOut) {
    // leaving the state or the product rule settles its targets
    auto* w = qobject_cast<QWidget*>(Objeto);
    // Focus may sit on a button inside the group and not on the group itself, hence the ancestor
    // test.
    if (w && (w == rgFLAGEST || rgFLAGEST->isAncestorOf(w)))
      RunGuarded([this] { CampoAlterado(QStringLiteral("FLAGEST")); });
    else if (w && (w == rgFLAGPRD || rgFLAGPRD->isAncestorOf(w)))
      RunGuarded([this] { CampoAlterado(QStringLiteral("FLAGPRD")); });
  }
  return QGroupBox::eventFilter(Objeto, Evento);
}

TfdNatRegraSel::~TfdNatRegraSel() = default;

// Read from the source on each call, so a data set assigned later is picked up.
TDataSet* TfdNatRegraSel::Natureza() const { return FNatureza->DataSet(); }

// Guards the field writes below, since a data set refuses them outside edit and insert state. A
// source without a data set counts as not editing.
bool TfdNatRegraSel::Editando() const
{
  TDataSet* d = Natureza();
  return d && (d->State() == dsEdit || d->State() == dsInsert);
}

void TfdNatRegraSel::ConfiguraPesquisas()
{
  // the searches list the rows of the current company (and the shared ones)
  const QString coligada = QString::number(CurrentCodColigada());
  if (pqIDPRD) {
    // Products are limited to the company itself, while the customer filters below also accept
    // company 0. For company 3 they read "CODCOLIGADA = 3 OR CODCOLIGADA = 0".
    pqIDPRD->SetFilter(QStringLiteral(" CODCOLIGADA = ") + coligada);
    const TCacheParItemGerais* g = ParametrosGeraisAtuais();
    const QString mascara = g ? g->MascCodProd() : QString();
    // As in a VCL edit mask, the 0 keeps the literal characters out of the stored text and the
    // space is the blank shown for open positions. An empty mask is passed on without this suffix.
    pqIDPRD->SetEditMask(mascara.isEmpty() ? QString() : mascara + QStringLiteral(";0; "));
  }
  // A search is null when its table was not found and a plain edit took its place.
  for (TQXSLookupSearchKey* k : {pqCODCFO, pqCODTCFO})
    if (k)
      k->SetFilter(QStringLiteral(" CODCOLIGADA = ") + coligada + QStringLiteral(" OR CODCOLIGADA = 0 "));
  if (pqCODCFO) {
    const QString mascara = ParametrosPecuno()->MascaraCliFor;
    pqCODCFO->SetEditMask(mascara.isEmpty() ? QString() : mascara + QStringLiteral(";0; "));
  }
  ConfiguraTipoProduto();
}

// Enables the target that matches FLAGEST and, while editing, empties the others. Going from E to
// R, for example, clears CODETD, sets IDGRUPO to 0 and leaves IDREGIAO for the user to fill.
void TfdNatRegraSel::AjustaEstadoRegiao()
{
  TDataSet* d = Natureza();
  if (!d || !d->Active())
    return;
  const QChar f = PrimeiroCaractere(d->FieldByName(QStringLiteral("FLAGEST"))->AsString());
  cCODETD->setEnabled(f == u'E');
  cIDREGIAO->setEnabled(f == u'R');
  cIDGRUPO->setEnabled(f == u'U');
  if (!Editando())
    return;
  // CODETD is written just when it holds something, which spares a needless field change.
  if (f != u'E' && !d->FieldByName(QStringLiteral("CODETD"))->AsString().isEmpty())
    d->FieldByName(QStringLiteral("CODETD"))->SetAsString(QString());
  // The numeric ids use 0 for "none"; PosicionaEstadoRegiao relies on this by testing for values
  // above 0.
  if (f == u'N' || f == u'E' || f == u'U')
    d->FieldByName(QStringLiteral("IDREGIAO"))->SetAsInteger(0);
  if (f == u'N' || f == u'E' || f == u'R')
    d->FieldByName(QStringLiteral("IDGRUPO"))->SetAsInteger(0);
}

void TfdNatRegraSel::AjustaCliFor()
{
  TDataSet* d = Natureza();
  if (!d || !d->Active())
    return;
  // Only the value N is settled here, by dropping all three targets. The other values are sorted
  // out in PosicionaCliFor, which also knows the type and branch controls.
  const bool nenhum = PrimeiroCaractere(d->FieldByName(QStringLiteral("FLAGCF"))->AsString()) == u'N';
  cCODCFO->setEnabled(!nenhum);
  if (nenhum && Editando())
    for (const char* c : {"CODCFO", "CODFILIALCFO", "CODTCFO"})
      d->FieldByName(QString::fromLatin1(c))->Clear();
}

void TfdNatRegraSel::AjustaProduto()
{
  TDataSet* d = Natureza();
  if (!d || !d->Active())
    return;
  const QChar f = PrimeiroCaractere(d->FieldByName(QStringLiteral("FLAGPRD"))->AsString());
  cIDPRD->setEnabled(f == u'P');
  cTIPOPRD->setEnabled(f == u'T');
  // The key column must be right before the user opens the list.
  if (f == u'T')
    ConfiguraTipoProduto();
  if (!Editando())
    return;
  // P keeps the product and T keeps the type; with any other flag both are emptied.
  if (f != u'P')
    d->FieldByName(QStringLiteral("IDPRD"))->Clear();
  if (f != u'T')
    d->FieldByName(QStringLiteral("TIPOPRD"))->SetAsString(QString());
}

void TfdNatRegraSel::ConfiguraTipoProduto()
{
  // without the billing table there is no type to choose
  if (!dmNatureza->QClass->Active())
    return;
  const QString n = ValorOuUm(dmNatureza->NumTabelaTipoProduto());
  // The billing table has numbered code columns. If n is 3, the key becomes CODTB3FAT and the list
  // shows CODTB3FAT with DESCRICAO.
  cTIPOPRD->SetKeyField(QStringLiteral("CODTB%1FAT").arg(n));
  cTIPOPRD->SetListField(QStringLiteral("CODTB%1FAT;DESCRICAO").arg(n));
}

void TfdNatRegraSel::PosicionaEstadoRegiao()
{
  TDataSet* d = Natureza();
  if (!d || !d->Active())
    return;
  const QChar f = PrimeiroCaractere(d->FieldByName(QStringLiteral("FLAGEST"))->AsString());
  // A stored id counts as much as the flag, so a record with IDREGIAO 7 shows the region control
  // whatever its flag says. The region is tested before the group, and the state control is what
  // remains, so exactly one of the three is visible.
  const bool regiao = d->FieldByName(QStringLiteral("IDREGIAO"))->AsInteger() > 0 || f == u'R';
  const bool grupo = !regiao && (d->FieldByName(QStringLiteral("IDGRUPO"))->AsInteger() > 0 || f == u'U');
  cIDREGIAO->setVisible(regiao);
  cIDGRUPO->setVisible(grupo);
  cCODETD->setVisible(!regiao && !grupo);
  cCODETD->setEnabled(f == u'E');
}

void TfdNatRegraSel::PosicionaCliFor()
{
  TDataSet* d = Natureza();
  if (!d || !d->Active())
    return;
  const QChar f = PrimeiroCaractere(d->FieldByName(QStringLiteral("FLAGCF"))->AsString());
  // Undoes the lock left by an earlier M; the M branch below sets it again.
  rgCONTRIBUINTE->setEnabled(true);
  cCODTCFO->setVisible(f == u'T');
  cCODFILIALCFO->setVisible(f == u'M');
  // The customer control is the default and also stands, disabled, for a rule without a target.
  cCODCFO->setVisible(f != u'T' && f != u'M');
  const bool editando = Editando();
  if (f == u'T') {
    cCODTCFO->setEnabled(true);
    if (editando) {
      // Targets of the other rules are cleared so that the record keeps one kind of customer
      // target.
      d->FieldByName(QStringLiteral("CODCFO"))->Clear();
      d->FieldByName(QStringLiteral("CODFILIALCFO"))->Clear();
    }
  } else if (f == u'M') {
    cCODFILIALCFO->setEnabled(true);
    if (editando) {
      d->FieldByName(QStringLiteral("CODCFO"))->Clear();
      d->FieldByName(QStringLiteral("CODTCFO"))->Clear();
      // A branch rule does not ask whether the customer is a contributor: the answer is fixed to
      // 2, "Não Depende", and the group is locked.
      d->FieldByName(QStringLiteral("CONTRIBUINTE"))->SetAsString(QStringLiteral("2"));
    }
    rgCONTRIBUINTE->setEnabled(false);
  } else {
    // This narrows what AjustaCliFor allowed: just C leaves the customer open for entry.
    cCODCFO->setEnabled(f == u'C');
    if (editando) {
      d->FieldByName(QStringLiteral("CODTCFO"))->Clear();
      d->FieldByName(QStringLiteral("CODFILIALCFO"))->Clear();
    }
  }
}

void TfdNatRegraSel::PosicionaProduto()
{
  TDataSet* d = Natureza();
  if (!d || !d->Active())
    return;
  const QChar f = PrimeiroCaractere(d->FieldByName(QStringLiteral("FLAGPRD"))->AsString());
  // A stored type is enough to show the type control, even if the flag is not T.
  const bool produto = d->FieldByName(QStringLiteral("TIPOPRD"))->AsString().isEmpty() && f != u'T';
  cIDPRD->setVisible(produto);
  cTIPOPRD->setVisible(!produto);
  if (produto) {
    cIDPRD->setEnabled(f == u'P');
  } else {
    // The list columns are refreshed each time the type control comes into view.
    ConfiguraTipoProduto();
    cTIPOPRD->setEnabled(true);
  }
}

// The Ajusta step has to come first. With FLAGEST changed to E on a record being edited with
// IDREGIAO 7, it sets the id to 0; in the reverse order the Posiciona step would still find 7 and
// show the region. Other field names are ignored.
void TfdNatRegraSel::CampoAlterado(const QString& Campo)
{
  if (Campo == QLatin1String("FLAGEST")) {
    AjustaEstadoRegiao();
    PosicionaEstadoRegiao();
  } else if (Campo == QLatin1String("FLAGCF")) {
    AjustaCliFor();
    PosicionaCliFor();
  } else if (Campo == QLatin1String("FLAGPRD")) {
    AjustaProduto();
    PosicionaProduto();
  }
}
