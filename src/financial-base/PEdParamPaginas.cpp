// The ten pages of the financial parameter dialog.
#include "PEdParam.h"
#include "PEdParamEstado.h"
#include "QXSControls.h"
#include "QXSMidas.h"
#include "db/TField.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// An edit that lets through only the characters of a code mask.
class TPcnEditMascara : public TQXSDBEdit {
public:
  using TQXSDBEdit::TQXSDBEdit;

protected:
  // Narrows typing in two stages: the mask alphabet of CaracterMascara first, then whatever filter
  // the base edit supplies. Both have to accept a character, so the override can only remove
  // characters from what the base allows, never add any.
  std::function<bool(QChar)> CharFilter() override
  {
    // The qualified call fetches the base filter itself; an unqualified one would come back to
    // this override and recurse without end. The result is kept by value in the lambda below
    // because the returned function outlives this call.
    auto base = TQXSDBEdit::CharFilter();
    // The base may hand back an empty std::function, and calling an empty one throws
    // std::bad_function_call, hence the test before base(C). With '#', the alphabet says yes and
    // the base, if there is one, decides; with 'x', the answer is no and the base is not asked.
    return [base](QChar C) { return TfdParamPcn::CaracterMascara(C) && (!base || base(C)); };
  }
};

QString PcnSemAcelerador(QString Texto) { return Texto.remove(QRegularExpression(QStringLiteral("&(?!&)"))); }

}  // namespace

// Turns the numeric code held in VALOR of the default debit and credit lists into the text shown
// in their grids. Fixed codes come from a table, while the codes of optional values are read from
// the parameter record, because the user names those himself. The result can be empty: either the
// code is unknown, or the optional value has no name yet.
QString TfdParamPcn::NomeValorParCont(int Valor) const
{
  // Built once, on the first call, and shared by later ones. Codes 3 to 7 and 9 to 11 are left out
  // on purpose of the lookup, since they are handled before it is consulted; 8 is a fixed name
  // sitting between the two optional ranges.
  static const QHash<int, QString> nomes = {{0, QStringLiteral("Juros")},
                                            {1, QStringLiteral("Desconto")},
                                            {2, QStringLiteral("Capitalização")},
                                            {8, QStringLiteral("CPMF")},
                                            {12, QStringLiteral("Devolução")},
                                            {13, QStringLiteral("Adiantamento")},
                                            {14, QStringLiteral("Variação Cambial")},
                                            {15, QStringLiteral("Juros vendor")},
                                            {16, QStringLiteral("Nota de crédito")},
                                            {17, QStringLiteral("IRRF")},
                                            {18, QStringLiteral("Rend. Apl. Fin.")},
                                            {19, QStringLiteral("I.O.F Apl. Fin.")},
                                            {20, QStringLiteral("IRRF  Apl. Fin.")},
                                            {21, QStringLiteral("Multa")},
                                            {22, QStringLiteral("INSS")},
                                            {23, QStringLiteral("CSLL-RF")},
                                            {24, QStringLiteral("PIS-RF")},
                                            {25, QStringLiteral("COFINS-RF")},
                                            {26, QStringLiteral("Contrib. Social RF")}};
  // values 3 to 7 and 9 to 11 are the optional values 1 to 5 and 6 to 8
  const int opcional = Valor >= 3 && Valor <= 7 ? Valor - 2 : Valor >= 9 && Valor <= 11 ? Valor - 3 : 0;
  // Zero means the code is not an optional value. Code 5 gives 5 - 2 = 3 and reads NomeValorOp3;
  // code 10 gives 10 - 3 = 7 and reads NomeValorOp7. The different offsets make up for code 8, so
  // the two ranges join into 1 to 8 without a gap.
  if (opcional)
    return TblParam->FieldByName(QStringLiteral("NomeValorOp%1").arg(opcional))->AsString();
  // A code absent from the table, such as 27 or a negative one, yields an empty string and not an
  // error.
  return nomes.value(Valor);
}

// Legend shown as the tooltip of the mask edits, with a carriage return between entries. It
// describes the same symbols that CaracterMascara lets through, so a symbol added to or taken from
// one has to be changed in the other as well. The filter also accepts the space and the
// parentheses, which the legend does not list.
QString TfdParamPcn::DicaMascara()
{
  return QStringLiteral(
      "Caracteres válidos : \r#   Somente números \rl    Somente letras \rL   Somente letras \ra   "
      "Letras e números \rA   Letras e números, converte pra maiúscula quando letra \rQ   Qualquer "
      "caracter, exceto os separadores abaixo \rSeparadores :. , - : /");
}

// The comparison is case-sensitive, so 'l', 'L', 'a' and 'A' are four separate symbols, while 'q'
// is refused although 'Q' passes. Digits are refused too: a mask describes positions and uses '#'
// for a number. Character 8 is backspace, let through so that erasing still works under the
// filter.
bool TfdParamPcn::CaracterMascara(QChar C) { return QStringLiteral("#lLaAQ (),-./:").contains(C) || C == QChar(8); }

// Gets the vertical layout of a container, creating it on first use, which lets the builder
// methods add rows to any widget without caring who prepared it. The container must have either no
// layout or a vertical one. With another kind the cast gives null, and Qt refuses to install a
// second layout on the same widget, so rows added to it would not be arranged.
QVBoxLayout* TfdParamPcn::Layout(QWidget* Pai)
{
  if (auto* l = qobject_cast<QVBoxLayout*>(Pai->layout()))
    return l;
  // Passing the container to the constructor both installs the layout and makes the container its
  // owner, so nothing has to delete it.
  auto* l = new QVBoxLayout(Pai);
  // These margins apply only when the layout is created here. A caller that wants others sets them
  // afterwards, and later calls return the same layout without resetting them.
  l->setContentsMargins(6, 6, 6, 6);
  l->setSpacing(3);
  return l;
}

// Adds a scrolling tab and returns the inner widget to be filled, not the tab itself. The hashes
// in F store the outer scroll area, because that is what the tab widget knows as its page; code
// that starts from the inner widget gets back to it through the pcnPagina property.
QWidget* TfdParamPcn::NovaPagina(QTabWidget* Pai, const QString& Caption)
{
  auto* rolagem = new QScrollArea(Pai);
  // Lets the content follow the width of the visible area, so scroll bars appear only when the
  // rows need more room than the tab has.
  rolagem->setWidgetResizable(true);
  rolagem->setFrameShape(QFrame::NoFrame);
  auto* conteudo = new QWidget(rolagem);
  rolagem->setWidget(conteudo);
  Pai->addTab(rolagem, Caption);
  // Null for the main tab widget, which is never entered in PaginaDasAbas. For inner tabs the
  // entry is made by NovasSubPaginas, so that method has to run before the first sub-page is
  // added.
  QWidget* dono = F->PaginaDasAbas.value(Pai);
  // Sub-pages are filed under the parent's key, a slash and their own caption, which keeps equal
  // captions apart: the General tab of Valores becomes "Valores/Gerais" and that of Datas
  // "Datas/Gerais". The parent's key is found by searching the hash for its scroll area, so the
  // parent must have been created by this same method.
  const QString chave = dono ? F->Paginas.key(dono) + QLatin1Char('/') + Caption : Caption;
  // A second page with the same key would replace the first in the hash, so a caption has to be
  // unique within its tab widget.
  F->Paginas.insert(chave, rolagem);
  F->TabsDaPagina.insert(rolagem, Pai);
  // Only unaccented letters survive, so the slash, spaces and accented characters vanish:
  // "Lançamentos/Geral" becomes "tsLanamentosGeral". The key is copied first because remove
  // changes the string in place and chave is const. Renaming a caption therefore also changes the
  // object name.
  rolagem->setObjectName(QStringLiteral("ts") + QString(chave).remove(QRegularExpression(QStringLiteral("[^A-Za-z]"))));
  // Way back from the inner widget to its scroll area, read by NovasSubPaginas.
  conteudo->setProperty("pcnPagina", QVariant::fromValue<QWidget*>(rolagem));
  return conteudo;
}

// Puts a second row of tabs inside a page, at the bottom edge. The argument must be the inner
// widget returned by NovaPagina, and the call has to come before any sub-page is created, since
// the links stored here are what give sub-pages their prefixed keys.
QTabWidget* TfdParamPcn::NovasSubPaginas(QWidget* Pagina)
{
  auto* tabs = new QTabWidget(Pagina);
  tabs->setTabPosition(QTabWidget::South);
  Layout(Pagina)->addWidget(tabs);
  // The tabs should fill the page to its edges, as each sub-page brings margins of its own. This
  // call finds the layout made by the line before and overrides its default margins.
  Layout(Pagina)->setContentsMargins(0, 0, 0, 0);
  // A widget without the property would give null here, and its sub-pages would then be filed
  // under their bare captions, where they could clash with main pages such as "Opcionais".
  QWidget* rolagem = Pagina->property("pcnPagina").value<QWidget*>();
  // The link is kept in both directions: from the tabs to their page for building keys, and from
  // the page to its tabs for reaching a nested control from outside.
  F->PaginaDasAbas.insert(tabs, rolagem);
  F->AbasDaPagina.insert(rolagem, tabs);
  return tabs;
}

// Adds a titled group to the container and files it by caption. The caption is used exactly as
// written, spaces included, so "Pessoa Jurídica" on the Cli/For page and "Pessoa Jurídica " on the
// income tax page are two entries. Trimming such captions would make them collide.
QGroupBox* TfdParamPcn::NovoGrupo(QWidget* Pai, const QString& Caption)
{
  auto* g = new QGroupBox(Caption, Pai);
  Layout(Pai)->addWidget(g);
  // The first group of a caption keeps the entry. "Opções " and "  Histórico de Cancelamento  "
  // are each used on both the Lançamentos and the Baixa pages, so looking them up gives the group
  // from Lançamentos; the later one can be reached only through the pointer returned here.
  if (!F->Grupos.contains(Caption))
    F->Grupos.insert(Caption, g);
  return g;
}

// Places one label and control pair as a row at the end of the container. The label may be null,
// in which case the control takes the whole row.
void TfdParamPcn::Linha(QWidget* Pai, QLabel* Rotulo, QWidget* Controle)
{
  auto* linha = new QHBoxLayout;
  if (Rotulo) {
    // With a buddy, the letter after '&' in the label text becomes a shortcut that moves the focus
    // to the control.
    Rotulo->setBuddy(Controle);
    linha->addWidget(Rotulo);
  }
  // The stretch factor gives spare width to the control, while the label stays at its natural
  // size.
  linha->addWidget(Controle, 1);
  Layout(Pai)->addLayout(linha);
}

namespace {
// Files a control under its field and the field under its control. Chk, Edt, Rad, Cmb and TxtCmb
// all pass through here, so the object name of such a control is always "c" plus the field name,
// for example "cUsarTabOp1".
void PcnRegistra(QHash<QString, QWidget*>& Controles, QHash<QWidget*, QString>& Campos, const QString& Campo,
                 QWidget* C)
{
  C->setObjectName(QStringLiteral("c") + Campo);
  // If a field gets a second control, the first stays the one found by field name, yet the reverse
  // hash below still records both. A lookup from control to field therefore works for each of
  // them.
  if (!Controles.contains(Campo))
    Controles.insert(Campo, C);
  Campos.insert(C, Campo);
}
}  // namespace

// Makes a check box bound to a field of the parameter record and adds it to the container. The box
// is returned so that callers can hide it, disable it or pair it with the group it switches.
TQXSDBCheckBox* TfdParamPcn::Chk(QWidget* Pai, const QString& Campo, const QString& Caption)
{
  auto* c = new TQXSDBCheckBox(Pai);
  TField* f = TblParam->FieldByName(Campo);
  // Fields that are not boolean store the state as "1" or "0", so the box has to be told which
  // values to compare and write. Boolean fields keep the box's own defaults. Deciding this by
  // field type lets callers list boxes without saying how each one is stored. The field must
  // exist, as it is read without a null test.
  if (f->DataType != ftBoolean) {
    c->ValueChecked = QStringLiteral("1");
    c->ValueUnchecked = QStringLiteral("0");
  }
  c->SetCaption(Caption);
  // Binding comes after the checked and unchecked values are in place, so the box is not attached
  // to its field while still holding the wrong pair.
  c->SetDataSource(dsParam);
  c->SetDataField(Campo);
  PcnRegistra(F->Controles, F->CampoDoControle, Campo, c);
  Layout(Pai)->addWidget(c);
  return c;
}

// Makes a text edit bound to a field, with an optional label. Fornecedor, Evento and Conta build
// on it and only add properties to the edit it returns.
TQXSDBEdit* TfdParamPcn::Edt(QWidget* Pai, const QString& Campo, const QString& Label)
{
  // The field name decides the kind of edit: names starting with "Mascara", such as MascaraTdo,
  // MascaraTB1 and MascaraCliFor, get the edit that accepts only mask symbols. The test is
  // case-sensitive, so a new mask field needs the same prefix to be filtered.
  TQXSDBEdit* e = Campo.startsWith(QLatin1String("Mascara")) ? new TPcnEditMascara(Pai) : new TQXSDBEdit(Pai);
  e->SetDataSource(dsParam);
  e->SetDataField(Campo);
  PcnRegistra(F->Controles, F->CampoDoControle, Campo, e);
  // An empty label text means no label widget at all and no entry in F->Rotulos. Code that looks
  // up a label by field must therefore expect null, for instance for DefaultHistCancelLan, where
  // the group title serves as the label.
  QLabel* l = Label.isEmpty() ? nullptr : new TQXSLabel(Pai);
  if (l) {
    l->setText(Label);
    F->Rotulos.insert(Campo, l);
  }
  Linha(Pai, l, e);
  return e;
}

// Makes a radio group whose texts and stored values are parallel lists: the text at position i
// stands for the value at position i. Both lists need the same length and order. The stored value
// is not the position: for AplicarMulta the first text, "Ambos", stores "3" and the last, "A
// Receber", stores "1".
TQXSDBRadioGroup* TfdParamPcn::Rad(QWidget* Pai, const QString& Campo, const QString& Caption, const QStringList& Itens,
                                   const QStringList& Valores, int Colunas)
{
  Q_UNUSED(Colunas);
  auto* r = new TQXSDBRadioGroup(Pai);
  r->setTitle(Caption);
  // Keeps the group from growing taller than its natural size, so spare height on a page goes
  // elsewhere instead of spreading the options apart.
  r->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  // Texts and values are both set before the field is attached, so the group can match the current
  // value as soon as it is bound.
  r->SetItems(Itens);
  r->Values = Valores;
  r->SetDataSource(dsParam);
  r->SetDataField(Campo);
  PcnRegistra(F->Controles, F->CampoDoControle, Campo, r);
  Layout(Pai)->addWidget(r);
  return r;
}

// Makes a combo that stores a code from one of the lookup lists. CampoCodigo and CampoDescricao
// name the code and text columns in that list; calls that leave them out use the defaults of the
// declaration.
TPcnComboLista* TfdParamPcn::Cmb(QWidget* Pai, const QString& Campo, const QString& Label, const QString& Lista,
                                 const QString& CampoCodigo, const QString& CampoDescricao)
{
  // The list is looked up by its exact name, upper and lower case included, so
  // "TblDatasEstornoInc" and "tblDatasEstornoXCx" must be spelled as they were filed. A name not
  // in F->Listas gives a null list, which means the lists have to be filled before the pages are
  // built.
  auto* c = new TPcnComboLista(Pai, F->Listas.value(Lista), CampoCodigo, CampoDescricao);
  c->SetDataSource(dsParam, Campo);
  PcnRegistra(F->Controles, F->CampoDoControle, Campo, c);
  // One list often feeds several combos; qLookFormula serves twelve, four general formulas and one
  // for each of the eight optional values. This record gives access to all combos of a list when
  // that list changes. The first use of a name creates its entry.
  F->CombosDaLista[Lista] << c;
  QLabel* l = Label.isEmpty() ? nullptr : new TQXSLabel(Pai);
  if (l) {
    l->setText(Label);
    F->Rotulos.insert(Campo, l);
  }
  Linha(Pai, l, c);
  return c;
}

// Differs from Cmb in that its choices are plain texts given by the caller and not rows of a
// lookup list, so it is not recorded in CombosDaLista. The choices may be empty, as for
// ComplDiasAtraso, leaving a combo with nothing to pick until it is filled.
TQXSDBComboBox* TfdParamPcn::TxtCmb(QWidget* Pai, const QString& Campo, const QString& Label, const QStringList& Itens,
                                    bool Editavel)
{
  auto* c = new TQXSDBComboBox(Pai);
  // Editavel chooses between a combo that also takes typed text and one limited to its entries. It
  // matters for CampoComplRetBancario, which is created with no entries.
  c->SetStyle(Editavel ? TQXSDBComboBox::csDropDown : TQXSDBComboBox::csDropDownList);
  c->SetItems(Itens);
  c->SetDataSource(dsParam);
  c->SetDataField(Campo);
  PcnRegistra(F->Controles, F->CampoDoControle, Campo, c);
  QLabel* l = Label.isEmpty() ? nullptr : new TQXSLabel(Pai);
  if (l) {
    l->setText(Label);
    F->Rotulos.insert(Campo, l);
  }
  Linha(Pai, l, c);
  return c;
}

// An edit for a customer or supplier code. The edit itself does no checking here; it only carries
// what a lookup needs as properties: what to search, which field holds the company part of the
// key, and the message for a code that does not exist. CampoCol gets no control of its own.
TQXSDBEdit* TfdParamPcn::Fornecedor(QWidget* Pai, const QString& CampoCol, const QString& Campo, const QString& Label,
                                    const QString& NaoExiste)
{
  TQXSDBEdit* e = Edt(Pai, Campo, Label);
  // Property names are plain strings, so the compiler will not notice a mismatch. Renaming one
  // here means changing the code that reads it too.
  e->setProperty("pcnNaoExiste", NaoExiste);
  e->setProperty("pcnColigada", CampoCol);
  e->setProperty("pcnBusca", QStringLiteral("FCFO"));
  return e;
}

// Like Fornecedor but with a fixed message and no pcnColigada, since an event has no separate
// company field among these parameters. Reading that property from such an edit gives an invalid
// QVariant.
TQXSDBEdit* TfdParamPcn::Evento(QWidget* Pai, const QString& Campo, const QString& Label)
{
  TQXSDBEdit* e = Edt(Pai, Campo, Label);
  e->setProperty("pcnNaoExiste", QStringLiteral("Evento contábil não existente"));
  e->setProperty("pcnBusca", QStringLiteral("TEVENTOSCONT"));
  return e;
}

// Combines the two patterns above: the message is fixed as in Evento, and the company field is
// recorded as in Fornecedor. CodColCtaCli, for example, goes with ContaDefCli.
TQXSDBEdit* TfdParamPcn::Conta(QWidget* Pai, const QString& CampoCol, const QString& Campo, const QString& Label)
{
  TQXSDBEdit* e = Edt(Pai, Campo, Label);
  e->setProperty("pcnNaoExiste", QStringLiteral("Conta não existente"));
  e->setProperty("pcnColigada", CampoCol);
  e->setProperty("pcnBusca", QStringLiteral("CCONTA"));
  return e;
}

// Builds the whole dialog once. The state in F, the main tab widget, the parameter record and the
// lookup lists must be ready beforehand, because the helpers read them while creating each
// control.
void TfdParamPcn::CriaPaginas()
{
  // The order of these calls is the order of the tabs on screen. Nine methods give ten pages, as
  // CriaBaixaCheque adds two.
  CriaLancamentos();
  CriaBaixaCheque();
  CriaOpcionais();
  CriaValores();
  CriaDatas();
  CriaCliFor();
  CriaContabilidade();
  CriaImpostos();
  CriaCaixa();
  // Runs after all pages exist, since the search covers combos at any depth below the dialog. With
  // this policy the width no longer follows the longest entry, so a long description in a list
  // cannot push its page wider than the window.
  for (TPcnComboLista* c : findChildren<TPcnComboLista*>())
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  for (QWidget* p : F->AbasDaPagina.keys())
    Q_UNUSED(p);
  // Comes last because by then the hashes of controls, groups and use boxes filled by the page
  // methods are complete.
  LigaRegras();
}

namespace {
// Two columns side by side inside a page or group.
std::pair<QWidget*, QWidget*> PcnColunas(QWidget* Pai, QVBoxLayout* Layout)
{
  // The row goes at the end of the given layout, so anything added to the container earlier stays
  // above the columns and anything added later goes below them.
  auto* linha = new QHBoxLayout;
  auto* a = new QWidget(Pai);
  auto* b = new QWidget(Pai);
  // Each column gets its vertical layout at once. TfdParamPcn::Layout then finds it, and rows
  // added to a column keep zero margins instead of the default 6, which avoids a double inset.
  for (QWidget* w : {a, b}) {
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(3);
    // Both columns share the width equally. Aligning to the top keeps the shorter one from being
    // centred or stretched to the height of the longer one; no horizontal alignment is given, so
    // each still fills its half.
    linha->addWidget(w, 1, Qt::AlignTop);
  }
  Layout->addLayout(linha);
  return {a, b};
}
}  // namespace

// Builds the Lançamentos page with five sub-pages. Every control is created through the helpers,
// so binding and registration happen as a side effect of placing it, and the order of the calls is
// the order of the rows.
void TfdParamPcn::CriaLancamentos()
{
  QWidget* pag = NovaPagina(PageCtrl, QStringLiteral("Lançamentos"));
  QTabWidget* sub = NovasSubPaginas(pag);
  // Geral
  QWidget* geral = NovaPagina(sub, QStringLiteral("Geral"));
  QGroupBox* opcoes = NovoGrupo(geral, QStringLiteral("Opções "));
  // The columns live inside the options group. Controls parented to geral itself, such as the
  // ManutencaoMedulon choice further down, therefore appear below the group over the full width.
  auto [a, b] = PcnColunas(opcoes, Layout(opcoes));
  Chk(a, QStringLiteral("LimparUltimaTela"), QStringLiteral("Limp&ar Última Tela"));
  Chk(a, QStringLiteral("InformaCxaNaIncl"), QStringLiteral("&Obrigatório Informar Caixa na Inclusão"));
  Chk(a, QStringLiteral("UsarCPMF"), QStringLiteral("CPM&F Automático"));
  Chk(a, QStringLiteral("IntegracaoQXRatium"), QStringLiteral("In&tegração Contábil Ativa"));
  Chk(a, QStringLiteral("AceitaCfoGlobal"), QStringLiteral("Permitir &Globais"));
  Chk(a, QStringLiteral("UsarDespesas"), QStringLiteral("Usar Controle de &Despesas"));
  Chk(a, QStringLiteral("PreencheZerosEsq"), QStringLiteral("Preencher Documento com &Zeros à Esquerda"));
  // Hidden but still created, so the field keeps a bound control and an entry in F->Controles, and
  // a lookup by field name finds it. Being hidden explicitly, it does not appear when its page is
  // shown.
  Chk(a, QStringLiteral("TabPorEnter"), QStringLiteral("Enter Para Próximo Campo"))->setVisible(false);
  Chk(a, QStringLiteral("UsarRepasse"), QStringLiteral("&Usar Repasse"));
  Chk(a, QStringLiteral("CopiaRefParaDoc"), QStringLiteral("Copiar &Ref. para Nº do Documento"));
  Chk(a, QStringLiteral("UsarIRRF"), QStringLiteral("Gerar Imposto de Renda Automaticamente"));
  Edt(a, QStringLiteral("MascaraTdo"), QStringLiteral("Máscara p/ Tipo de Documento:"))->setToolTip(DicaMascara());
  Chk(a, QStringLiteral("UsarNumDocSequencial"), QStringLiteral("Gerar Número do Documento Seqüencialmente"));
  Chk(a, QStringLiteral("GerarLetraNaDuplicata"), QStringLiteral("&Nº documento com letra na duplicata"));
  // This list has its own column names, so they are passed instead of the defaults.
  Cmb(a, QStringLiteral("TabOpcVendor"), QStringLiteral("Tabela opcional para apropriação de vendor"),
      QStringLiteral("tblTabOpc"), QStringLiteral("CodigoTabOpc"), QStringLiteral("NomeTabOpc"));
  Chk(a, QStringLiteral("UsarNotaCredito"), QStringLiteral("Usar Nota de Crédito"));
  Chk(a, QStringLiteral("CopiaRefParaFatura"), QStringLiteral("Copiar &Ref. para fatura"));
  Chk(a, QStringLiteral("DesabilitaMensagens"), QStringLiteral("Desabilitar mensagens na entrada do sistema"));
  Cmb(a, QStringLiteral("AdiantamentoPagRec"), QStringLiteral("Default tipo de adiantamento:"),
      QStringLiteral("tblAdiantamentoPagRec"), QStringLiteral("Codigo"), QStringLiteral("PagRec"));
  QGroupBox* zero = NovoGrupo(b, QStringLiteral("Permitir Lançamento com Valor Zero"));
  Chk(zero, QStringLiteral("PermiteLctoZerado"), QStringLiteral("Não Cont."));
  Chk(zero, QStringLiteral("PermiteLctoZeradoBxCont"), QStringLiteral("Baixa Cont."));
  Chk(zero, QStringLiteral("PermiteLctoZeradoACont"), QStringLiteral("A Contabilizar"));
  Chk(b, QStringLiteral("PermitirVincularEntreFiliais"), QStringLiteral("Permitir Vincular Entre Filiais"));
  Chk(b, QStringLiteral("AlterarDocLanMedulon"),
      QStringLiteral("Permitir alterar número de documento de lançamento gerado pelo Faturamento"));
  Chk(b, QStringLiteral("FiltraCliForNaturezaLan"), QStringLiteral("Filtra Cli/For pela natureza do lançamento"));
  Chk(b, QStringLiteral("GerarINSSAutomatico"), QStringLiteral("Gerar INSS Automaticamente"));
  Chk(b, QStringLiteral("UsarAcordo"), QStringLiteral("Permite Realizar Acordos"))->setVisible(false);
  QGroupBox* rateio = NovoGrupo(b, QStringLiteral("Rateio"));
  // Cost centre and department offer the same choices and so share one list. They are separate
  // combos on separate fields and can hold different values.
  Cmb(rateio, QStringLiteral("ObrigUsarRatCCu"), QStringLiteral("Centro de Custo:"), QStringLiteral("tblRateio"));
  Cmb(rateio, QStringLiteral("ObrigUsarRatDep"), QStringLiteral("Departamento:"), QStringLiteral("tblRateio"));
  Chk(rateio, QStringLiteral("ConsisteRatPorValorBx"), QStringLiteral("Consistir Pelo Valor Baixado"));
  QGroupBox* linhas = NovoGrupo(b, QStringLiteral("Nº Máximo de Linhas na Visão"));
  Edt(linhas, QStringLiteral("MaxRecordLan"), QStringLiteral("Lançamentos:"));
  Edt(linhas, QStringLiteral("MaxRecordFat"), QStringLiteral("Faturas:"));
  Chk(b, QStringLiteral("PermiteVincAdEntreCliFor"), QStringLiteral("Permite Vinculo de Adiantamento Entre Cli/For"));
  Chk(b, QStringLiteral("PermiteVisDadosFiltroUsu"), QStringLiteral("Permitir Visualizar Dados do Filtro por Usuário"));
  Chk(b, QStringLiteral("DeduzirTributosDescDup"), QStringLiteral("Deduzir Tributos no Desconto de Duplicata"));
  // The codes are letters: the first option stores "N" and the second "A". Adding an option means
  // adding its code at the same position of the second list.
  Rad(geral, QStringLiteral("ManutencaoMedulon"), QStringLiteral("Manutenção "),
      {QStringLiteral("Não permite"), QStringLiteral("Só lançamentos em aberto")},
      {QStringLiteral("N"), QStringLiteral("A")});
  // The group is created in place because nothing else goes into it. The empty label is intended:
  // the group title already says what the text is for.
  Edt(NovoGrupo(geral, QStringLiteral("  Histórico de Cancelamento  ")), QStringLiteral("DefaultHistCancelLan"),
      QString());
  // Cli/For
  QWidget* cf = NovaPagina(sub, QStringLiteral("Cli/For"));
  Layout(cf)->addWidget(new QLabel(QStringLiteral("(Clientes em atraso, Clientes vencidos e Limite de crédito)"), cf));
  QGroupBox* vencidos = NovoGrupo(cf, QStringLiteral("Controlar Cli/For com Cadastros Vencidos"));
  Cmb(vencidos, QStringLiteral("ControlarCliVencidos"), QString(), QStringLiteral("wtControlCfoVencidos"));
  Edt(vencidos, QStringLiteral("DiasVencidosCliente"), QStringLiteral("Dias vencidos para controle : "));
  Chk(vencidos, QStringLiteral("BloquearCliVencidos"), QStringLiteral("Bloquear cli/for com cadastros vencidos"));
  Chk(cf, QStringLiteral("ControlarCliAtraso"), QStringLiteral("Controlar clientes em atraso : "));
  QGroupBox* atraso = NovoGrupo(cf, QStringLiteral("Clientes em atraso"));
  // NovoGrupo sets no object name, so the name is given here for access by findChild. It also
  // spares such code from depending on the caption.
  atraso->setObjectName(QStringLiteral("gbAtraso"));
  Edt(atraso, QStringLiteral("DiasAtrasoCliente"), QStringLiteral("Dias em atraso para controle : "));
  Chk(atraso, QStringLiteral("BloquearCliAtraso"), QStringLiteral("Bloquear clientes em atraso"));
  TxtCmb(atraso, QStringLiteral("ComplDiasAtraso"), QStringLiteral("Definir dias por cliente no campo:"), {});
  Chk(cf, QStringLiteral("BloquearLimiteCliente"),
      QStringLiteral("Bloquear lançamento quando o limite de crédito do cliente for atingido"));
  Chk(cf, QStringLiteral("LiberaBloqueioClientePorSenha"),
      QStringLiteral("Liberar bloqueios de cliente com senha de usuário autorizado. "));
  Chk(cf, QStringLiteral("ConsisteLimCredAdiantamento"),
      QStringLiteral("Consistir Limite de Crédito para lançamentos de adiantamento"));
  Chk(cf, QStringLiteral("DesconsideraLanPagLimCred"),
      QStringLiteral("Desconsiderar lançamentos a pagar nos limites de créditos do cliente"));
  Chk(cf, QStringLiteral("ConsisteCIAutonomoLancINSS"),
      QStringLiteral("Consistir Número do Contribuinte nos lançamentos com INSS"));
  // Takes up the spare height below the last row so that the rows stay together at the top. It has
  // to remain the last item; a row added after it would be pushed to the bottom of the page.
  Layout(cf)->addStretch();
  // Orçamento
  QWidget* orc = NovaPagina(sub, QStringLiteral("Orçamento"));
  Chk(orc, QStringLiteral("OrcamentoHierarquico"),
      QStringLiteral("&Hierárquico (Orçamentos de Centros de Custo sintéticos são sempre soma dos analíticos)"));
  Chk(orc, QStringLiteral("AtualizarValorOrcAutomatico"),
      QStringLiteral("A&tualizar valor do orçamento automaticamente"));
  Rad(orc, QStringLiteral("ControlarOrcBxInc"), QStringLiteral("  Controlar &valor realizado considerando  "),
      {QStringLiteral("Baixa"), QStringLiteral("Inclusão")}, {QStringLiteral("0"), QStringLiteral("1")});
  // The stored value equals the position here: 0 does not check, 1 warns, 2 blocks and 3 releases
  // with an authorised user's password. Reordering the texts alone would change the meaning of
  // values already saved.
  Rad(orc, QStringLiteral("ControlarLanPorOrc"), QStringLiteral("&Modo de controle de lançamentos a pagar"),
      {QStringLiteral("Não confere"), QStringLiteral("Avisa"), QStringLiteral("Barra"),
       QStringLiteral("Libera com senha de usuário autorizado")},
      {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  Chk(orc, QStringLiteral("ConsiderarRatNoOrcamento"),
      QStringLiteral("Considerar Rateio por Centro de Custo / Departamento"));
  QGroupBox* niveis = NovoGrupo(orc, QStringLiteral("  Número de níveis do orçamento  "));
  // Values start at 1, not 0, as they are the number of levels itself: the first option stores "1"
  // and the second "2".
  Rad(niveis, QStringLiteral("NumeroDeNiveisOrcamento"), QString(),
      {QStringLiteral("Orçamento com um nível"), QStringLiteral("Orçamento com dois níveis")},
      {QStringLiteral("1"), QStringLiteral("2")});
  // Each level has a list of its own, so the choices of the two combos can differ. Both fields are
  // also among the values remembered at load in TInicial.
  Cmb(niveis, QStringLiteral("TabNivel1Orcamento"), QStringLiteral("Tabela para o primeiro nível: "),
      QStringLiteral("tblTabNivel1Orcamento"));
  Cmb(niveis, QStringLiteral("TabNivel2Orcamento"), QStringLiteral("Tabela para o segundo nível: "),
      QStringLiteral("tblTabNivel2Orcamento"));
  Chk(orc, QStringLiteral("AtualizaLanEmOrcMesmaNat"),
      QStringLiteral("Atualiza Lançamento apenas em Orçamento de mesma natureza (Pagar / Receber)"));
  Layout(orc)->addStretch();
  // Integração Bancária
  QWidget* banco = NovaPagina(sub, QStringLiteral("Integração Bancária"));
  Chk(banco, QStringLiteral("UsarCNAB"), QStringLiteral("Usar Cobrança E&letrônica"));
  Chk(banco, QStringLiteral("CampoLanCobSemReg"), QStringLiteral("Usar Num. Doc. no Retorno da Cob. s/Registro"));
  Chk(banco, QStringLiteral("UsarPagEletronico"), QStringLiteral("Usar Pagamento Ele&trônico"));
  // Created editable and without entries, so a field name can be typed even when the list offers
  // none.
  TxtCmb(banco, QStringLiteral("CampoComplRetBancario"),
         QStringLiteral("Campo complementar para armazenar os códigos das ocorrências informadas no retorno bancário:"),
         {}, true);
  Chk(banco, QStringLiteral("ConsiderarVlrArqBanc"),
      QStringLiteral("Ao efetuar o retorno bancário utilizar os valores do arquivo (Layout), desconsiderando os do "
                     "lançamento"));
  Chk(banco, QStringLiteral("BuscarCodBanCxaAPagar"),
      QStringLiteral("Buscar o código do banco cadastrado na Conta/Caixa quando o lançamento for a pagar"));
  Chk(banco, QStringLiteral("VerificarDadosPgtoRemessa"),
      QStringLiteral("Verificar dados de pagamento na geração da remessa"));
  Chk(banco, QStringLiteral("AlterarLanRemetidosReceber"),
      QStringLiteral("Permite alterar lançamentos a receber remetidos ao banco"));
  Chk(banco, QStringLiteral("AlterarLanRemetidosPagar"),
      QStringLiteral("Permite alterar lançamentos a pagar remetidos ao banco"));
  Edt(banco, QStringLiteral("VrLimiteInfTED"), QStringLiteral("Valor de Limite inferior para TED:"));
  Chk(banco, QStringLiteral("ConsisteCampoCodBarraNN"),
      QStringLiteral("Consiste Campos na Geração de Código de Barra/IPTE e Nosso Número"));
  QGroupBox* dif = NovoGrupo(banco, QStringLiteral("Valor Default para diferença em retorno bancário:"));
  // Two groups side by side inside a third: the outer title covers both, while the columns
  // separate collection from payment returns. The four combos use four different lists, one for
  // each pairing of return type and sign of the difference.
  auto [colCob, colPag] = PcnColunas(dif, Layout(dif));
  QGroupBox* gcob = NovoGrupo(colCob, QStringLiteral("Retorno de Cobrança"));
  Cmb(gcob, QStringLiteral("DifAMaiorRetCob"), QStringLiteral("Se diferença A maior:"),
      QStringLiteral("cdsDifMaiorRetCob"));
  Cmb(gcob, QStringLiteral("DifAMenorRetCob"), QStringLiteral("Se diferença A menor:"),
      QStringLiteral("cdsDifMenorRetCob"));
  QGroupBox* gpag = NovoGrupo(colPag, QStringLiteral("Retorno de Pagamento"));
  Cmb(gpag, QStringLiteral("DifAMaiorRetPag"), QStringLiteral("Se diferença A Maior:"),
      QStringLiteral("cdsDifMaiorRetPag"));
  Cmb(gpag, QStringLiteral("DifAMenorRetPag"), QStringLiteral("Se diferença A menor:"),
      QStringLiteral("cdsDifMenorRetPag"));
  Cmb(banco, QStringLiteral("DataCustCh"), QStringLiteral("Data Default para Custódia:"),
      QStringLiteral("tblDatasCustCh"));
  Layout(banco)->addStretch();
  // Usar Campos
  QWidget* usar = NovaPagina(sub, QStringLiteral("Usar Campos"));
  QGroupBox* campos = NovoGrupo(usar, QStringLiteral("Usar Campos "));
  // Field names and captions are narrow literals and are converted in the loop below. A new row in
  // this table is enough to add a box.
  const std::pair<const char*, const char*> usos[] = {{"UsarHistorico", "&Histórico"},
                                                      {"UsarContabilOuNao", "Contábil O&u Não"},
                                                      {"UsarMoeda", "&Moeda"},
                                                      {"UsarNumeroCheque", "&Número do Cheque"},
                                                      {"UsarSegundoNum", "&Segundo Número"},
                                                      {"UsarIndexador", "&Indexador"},
                                                      {"UsarCapMensal", "Capitali&zação Mensal"},
                                                      {"UsarSerieDocumento", "Série do Documento"},
                                                      {"UsarCCusto", "Centro de Custo"},
                                                      {"UsarDepartamento", "Departamento"},
                                                      {"UsarReutilizacao", "Reutilização"}};
  // Field names are plain ASCII, so Latin-1 is enough, but captions contain accents stored as
  // UTF-8. Read as Latin-1, the two bytes of "ó" in "&Histórico" would show up as two wrong
  // characters.
  for (const auto& [campo, caption] : usos)
    Chk(campos, QString::fromLatin1(campo), QString::fromUtf8(caption));
  Layout(usar)->addStretch();
}

// Builds two main pages, Baixa and Cheque/Extrato. Neither has sub-pages, so both are filed under
// their bare captions; the slash in "Cheque/Extrato" belongs to the caption and does not mark a
// parent.
void TfdParamPcn::CriaBaixaCheque()
{
  QWidget* bx = NovaPagina(PageCtrl, QStringLiteral("Baixa"));
  QGroupBox* opcoes = NovoGrupo(bx, QStringLiteral("Opções "));
  auto [a, b] = PcnColunas(opcoes, Layout(opcoes));
  Chk(a, QStringLiteral("AceitarBaixaParc"), QStringLiteral("Aceitar Baixa &Parcial"));
  Cmb(a, QStringLiteral("DataVencParcela"), QStringLiteral("Vencimento da Parcela:"),
      QStringLiteral("tblDatasDefault"));
  Edt(a, QStringLiteral("DefaultHistBxPar"), QStringLiteral("Histórico padrão da Baixa Parcial"));
  Chk(a, QStringLiteral("LevarJurosDescMultaBxParc"),
      QStringLiteral("Transportar Valor de Juros, Desconto e Multa para o Lançamento de Baixa Parcial"));
  Chk(a, QStringLiteral("EmissaoBxParc"), QStringLiteral("Data da Baixa na &Emissão da Baixa Parcial"));
  Chk(a, QStringLiteral("ValoresOpBxParcial"),
      QStringLiteral("&Transportar Valores Opcionais para o Lançamento de Baixa Parcial"));
  QGroupBox* hist = NovoGrupo(a, QStringLiteral("  Históricos de lançamento  "));
  Edt(hist, QStringLiteral("DefaultHistBxLanPag"), QStringLiteral("A Pagar"));
  Edt(hist, QStringLiteral("DefaultHistBxLanRec"), QStringLiteral("A Receber"));
  Chk(a, QStringLiteral("GerarBxCompExt"), QStringLiteral("&Gerar Extrato Compensado Na Baixa"));
  Chk(a, QStringLiteral("DesvinculaBxComp"), QStringLiteral("&Desvincular Baixa da Comp. do Cheque (Pagar)"));
  Chk(a, QStringLiteral("DesvinculaBxCompReceber"), QStringLiteral("Desvincular Baixa da Comp. do Cheque (Receber)"));
  Chk(a, QStringLiteral("UsarDevolucao"), QStringLiteral("U&sar Devolução na Baixa"));
  Chk(a, QStringLiteral("UsarAdiantamento"), QStringLiteral("Usa&r Adiantamento na Baixa"));
  Chk(a, QStringLiteral("UsarDevAdiMesmoLan"), QStringLiteral("&Usar Devolução e Adiantamento no mesmo lancto."));
  Chk(a, QStringLiteral("UsarBaixaProRata"), QStringLiteral("Usar &Baixa Pró-Rata"))->setVisible(false);
  Chk(a, QStringLiteral("UsarMultiplasMoedas"), QStringLiteral("Usar &Múltiplas Moedas"));
  Chk(a, QStringLiteral("UsarMoedaVinculoAdiantamento"), QStringLiteral("Considerar moeda do vínculo no adiantamento"));
  Chk(a, QStringLiteral("UsarPriorBxParcial"), QStringLiteral("Bai&xa Parcial com Prioridade de Valores"))
      ->setVisible(false);
  // The panel and the list inside it are each hidden explicitly, so showing the priority order
  // takes a setVisible(true) on both. Hidden widgets take no space in the column. The pointers are
  // kept in F for code outside this method.
  F->PainelPrioridade = new QWidget(a);
  F->PainelPrioridade->setObjectName(QStringLiteral("pnlPrioridade"));
  F->PainelPrioridade->setVisible(false);
  auto* lp = new QHBoxLayout(F->PainelPrioridade);
  F->Prioridade = new QListWidget(F->PainelPrioridade);
  F->Prioridade->setObjectName(QStringLiteral("lstPrioridade"));
  // Goes in first so that it is row 0. Rows 1 to 8 then match the optional values by number: row 3
  // starts out as "Valor Opcional 3".
  F->Prioridade->addItem(QStringLiteral("Valor Original"));
  for (int n = 1; n <= 8; ++n)
    F->Prioridade->addItem(QStringLiteral("Valor Opcional %1").arg(n));
  F->Prioridade->setVisible(false);
  lp->addWidget(F->Prioridade);
  Layout(a)->addWidget(F->PainelPrioridade);
  QGroupBox* bloq = NovoGrupo(b, QStringLiteral("Bloqueio de Alteração de Lançamentos"));
  Chk(bloq, QStringLiteral("BloquearAlterNaBaixa"), QStringLiteral("Bloquear automaticamente ao baixar"));
  Chk(bloq, QStringLiteral("BloquearAlterDesbloqBaixa"),
      QStringLiteral("Bloquear automaticamente ao desbloquear baixa"));
  Chk(bloq, QStringLiteral("PermiteCancBaixaLctoBloqAlt"),
      QStringLiteral("Permite cancelar baixa de lançto. com Alt. Bloqueada"));
  // Position and stored value coincide: 0 for no blocking, 1 for single and 2 for double.
  Rad(b, QStringLiteral("UsarBloqueio"), QStringLiteral(" Bloqueio de Lan. para Baixa "),
      {QStringLiteral("Sem Bloqueio"), QStringLiteral("Bloqueio Simples"), QStringLiteral("Bloqueio Duplo")},
      {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
  Edt(b, QStringLiteral("ValMinimoBloqueio"), QStringLiteral("Valor mínimo a bloquear:"));
  Chk(b, QStringLiteral("InsLanBloqueado"), QStringLiteral("Incluir Lançamento A Pagar já Bloqueado"));
  Chk(b, QStringLiteral("InsLanRecBloqueado"), QStringLiteral("Incluir Lançamento A Receber já Bloqueado"));
  Chk(b, QStringLiteral("DesbloqueioSupervisorDif"),
      QStringLiteral("Os dois desbloqueios devem ser feitos por supervisores diferentes "));
  Chk(b, QStringLiteral("PermitirBxDtAntDtMovQXMedulon"),
      QStringLiteral("Permitir a baixa de lançamentos com data anterior à data de entrada do movimento no QX "
                     "Medulon."));
  Chk(b, QStringLiteral("PermiteBxLanCCInativo"), QStringLiteral("Permitir baixar lançamentos com C.Custo Inativo"));
  Chk(b, QStringLiteral("LevarTabelasOpcionaisAoExtrato"),
      QStringLiteral("Levar Tabelas Opcionais para o Extrato ao Baixar"));
  Chk(b, QStringLiteral("LevarTabOpSeIguaisEBxVariosLan"),
      QStringLiteral("Ao baixar vários, levar tabelas opcionais se iguais"));
  Chk(b, QStringLiteral("BxarLctosAContab"), QStringLiteral("Permitir baixar lançamentos a Contabilizar"));
  Chk(b, QStringLiteral("BxarLctosEnviadoBanco"), QStringLiteral("Permitir baixar lançamentos enviados para o Banco"));
  Chk(b, QStringLiteral("AlterarValoresBx"), QStringLiteral("Permitir alteração nos valores da baixa"));
  // This caption was already used on the Lançamentos page, so F->Grupos still points to the group
  // there. The edit is not affected, because controls are filed by field and DefaultHistCancelBx
  // is a field of its own.
  Edt(NovoGrupo(b, QStringLiteral("  Histórico de Cancelamento  ")), QStringLiteral("DefaultHistCancelBx"), QString());
  Chk(b, QStringLiteral("VincDevolucaoVrLiquido"), QStringLiteral("Vincular devolução pelo valor líquido"));

  QWidget* ch = NovaPagina(PageCtrl, QStringLiteral("Cheque/Extrato"));
  auto [c1, c2] = PcnColunas(ch, Layout(ch));
  Chk(c1, QStringLiteral("UsarChequePre"), QStringLiteral("Usar Cheque Pré-Datado"));
  Chk(c1, QStringLiteral("UsarReconciliacao"), QStringLiteral("&Usar Reconciliação Bancária"))->setVisible(false);
  Chk(c1, QStringLiteral("ReimprimirCheque"), QStringLiteral("Permitir Reimpressão de Che&ques"));
  Chk(c1, QStringLiteral("BaixarEmissaoChq"), QStringLiteral("&Emitir cheque compensado"));
  Chk(c1, QStringLiteral("UsarChequeParcial"), QStringLiteral("&Usar cheque parcial"));
  QGroupBox* portas = NovoGrupo(c1, QStringLiteral(" Portas Seriais "));
  // Shared by both port combos. The reader gets a copy with "<Teclado>" added as fifth choice,
  // while the printer stays with the four ports.
  const QStringList coms = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                            QStringLiteral("COM4")};
  TxtCmb(portas, QStringLiteral("PortaSerialImpressora"), QStringLiteral("&Impressora:"), coms);
  TxtCmb(portas, QStringLiteral("PortaSerialLeitora"), QStringLiteral("&Leitora:"),
         coms + QStringList{QStringLiteral("<Teclado>")});
  QGroupBox* histch = NovoGrupo(c1, QStringLiteral("Históricos de Cheque"));
  Edt(histch, QStringLiteral("DefaultHistCheEmi"), QStringLiteral("Emitido"));
  Edt(histch, QStringLiteral("DefaultHistCheRec"), QStringLiteral("Recebido"));
  // The codes are 1 for the company and 2 for the branch, so the position in the group is one less
  // than the stored value.
  Rad(c1, QStringLiteral("OrigemCidadeCh"), QStringLiteral("Origem do Nome da Cidade no Cheque"),
      {QStringLiteral("Coligada"), QStringLiteral("Filial")}, {QStringLiteral("1"), QStringLiteral("2")});
  Chk(c1, QStringLiteral("CompensaExtTransfSeparado"),
      QStringLiteral("Compensar saque/depósito de transferência separados"));
  Chk(c1, QStringLiteral("PreencheNumCheqZerosEsq"), QStringLiteral("Preencher Número com &Zeros à Esquerda"));
  Chk(c2, QStringLiteral("PermiteChLanRemetido"), QStringLiteral("Permite Cheque Para Lançamento Remetido"));
  Chk(c2, QStringLiteral("CCuObrigNoExtrato"), QStringLiteral("Obrigatório informar Centro de Custo no extrato "));
  Chk(c2, QStringLiteral("DepTransfMutuoContabil"),
      QStringLiteral("Gerar extrato de depósito de transf. de mútuo contábil"));
  Chk(c2, QStringLiteral("PermitirChNumJaUtilizado"),
      QStringLiteral("Permitir emissão de cheques com número já utilizado"));
  QGroupBox* lim = NovoGrupo(c2, QStringLiteral("Valores Limite para Cheques a Pagar"));
  Edt(lim, QStringLiteral("ValorMinCheque"), QStringLiteral("Mínimo:"));
  Edt(lim, QStringLiteral("ValorMaxCheque"), QStringLiteral("Máximo:"));
  // Uses the same codes as the weekend rules on the Datas page: 0 keeps the day, 1 moves to the
  // next working day and 2 to the previous one.
  Rad(c2, QStringLiteral("AceitaChequeFimSem"),
      QStringLiteral("Datas do Cheque (Emissão/Compensação/Vencimento) em Finais de Semana e Feriados "),
      {QStringLiteral("Manter Mesmo Dia"), QStringLiteral("Primeiro Dia Útil Posterior"),
       QStringLiteral("Primeiro Dia Útil Anterior")},
      {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
  Edt(c2, QStringLiteral("MaxRecordExtrato"), QStringLiteral("Nº Máximo de Linhas na Visão:"));
  Chk(c2, QStringLiteral("CopiaRefXCXParaNumDoc"), QStringLiteral("Copiar ref. para o número do documento"));
  QGroupBox* baixado = NovoGrupo(c2, QStringLiteral("Permitir Cheque Para Lan. Baixado"));
  Chk(baixado, QStringLiteral("UsarChqLanBaixadoReceber"), QStringLiteral("A Receber"));
  Chk(baixado, QStringLiteral("UsarChqLanBaixado"), QStringLiteral("A Pagar"));
}

// Lays out the five optional tables and the three alpha fields in a grid of three columns, each as
// a use box followed by the group it governs. The remaining choices go below the grid.
void TfdParamPcn::CriaOpcionais()
{
  QWidget* op = NovaPagina(PageCtrl, QStringLiteral("Opcionais"));
  auto* grade = new QGridLayout;
  Layout(op)->addLayout(grade);
  for (int n = 1; n <= 5; ++n) {
    auto* celula = new QWidget(op);
    // Creates the cell's layout before the first control does, so that its margins are zero and
    // the cells line up with the grid.
    Layout(celula)->setContentsMargins(0, 0, 0, 0);
    // The number is both part of the text and its shortcut: for n = 2 the caption becomes "Usar
    // Tabela Opcional &2".
    QCheckBox* uso =
        Chk(celula, QStringLiteral("UsarTabOp%1").arg(n), QStringLiteral("Usar Tabela Opcional &%1").arg(n));
    // Built directly because it has no title. NovoGrupo files groups by caption, and untitled ones
    // would all compete for the empty key; the object name identifies this one instead.
    auto* g = new QGroupBox(celula);
    g->setObjectName(QStringLiteral("gbTabOp%1").arg(n));
    Layout(celula)->addWidget(g);
    Edt(g, QStringLiteral("NomeTabOp%1").arg(n), QStringLiteral("Nome:"));
    Edt(g, QStringLiteral("MascaraTB%1").arg(n), QStringLiteral("Máscara:"))->setToolTip(DicaMascara());
    Cmb(g, QStringLiteral("ObrigTabOp%1").arg(n), QStringLiteral("Lançamento:"), QStringLiteral("tblTabOp"));
    Cmb(g, QStringLiteral("ObrigTabOp%1Extrato").arg(n), QStringLiteral("Extrato:"), QStringLiteral("tblTabOp"));
    // Pairs the box with the group it switches. The box itself sits in the cell and not in the
    // group, so it stays usable when the group is disabled.
    F->GrupoDaCaixa.insert(uso, g);
    F->CaixasDeUso << uso;
    // Fills row by row: n = 1 to 3 go to row 0, n = 4 lands at row 1, column 0, and n = 5 at row
    // 1, column 1. That leaves row 1, column 2 free for the alpha fields placed after the loop.
    grade->addWidget(celula, (n - 1) / 3, (n - 1) % 3);
  }
  auto* alfas = new QWidget(op);
  grade->addWidget(alfas, 1, 2);
  const char* alfa[] = {"&Usar Alfa 1 (Lançamento)", "U&sar Alfa 2 (Lançamento)", "Usa&r Alfa 3 (Lançamento)"};
  for (int n = 1; n <= 3; ++n) {
    // The captions are listed in full because each has its shortcut on a different letter. The
    // array is indexed by n - 1, so it must have as many entries as the loop has passes.
    QCheckBox* uso = Chk(alfas, QStringLiteral("UsarCampoAlfaOp%1").arg(n), QString::fromUtf8(alfa[n - 1]));
    auto* g = new QGroupBox(alfas);
    Layout(alfas)->addWidget(g);
    Edt(g, QStringLiteral("NomeCampoAlfaOp%1").arg(n), QStringLiteral("Nome:"));
    F->GrupoDaCaixa.insert(uso, g);
    F->CaixasDeUso << uso;
  }
  Rad(op, QStringLiteral("FiltroDocenta"), QStringLiteral("Filtro do QX Docenta"),
      {QStringLiteral("Colégio"), QStringLiteral("Faculdade")}, {QStringLiteral("0"), QStringLiteral("1")})
      ->setVisible(false);
  Rad(op, QStringLiteral("OrigemDefaultTabOp"), QStringLiteral("Origem default das tabelas opcionais "),
      {QStringLiteral("Cliente/Fornecedor"), QStringLiteral("Conta/Caixa"), QStringLiteral("Sem Default")},
      {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
  // The first choice is a single space, not an empty text, and stands for using none of the three
  // alpha fields. Code that reads the value has to allow for that space.
  TxtCmb(NovoGrupo(op, QStringLiteral("Campo Alfa para Armazenar o Número da Remessa  ")),
         QStringLiteral("AlfaNumeroRemessa"), QString(),
         {QStringLiteral(" "), QStringLiteral("Alfa1"), QStringLiteral("Alfa2"), QStringLiteral("Alfa3")});
  Chk(op, QStringLiteral("MostrarTbOpQNPermiteLan"),
      QStringLiteral("&Visualizar Tabela Opcional que não permita lançamento"));
  Layout(op)->addStretch();
}

// Builds the Valores page: general calculation options first, then a table with one row for each
// of the eight optional values. The table needs its cells side by side, whereas the helpers stack
// rows, and most of the extra widgets below exist for that reason.
void TfdParamPcn::CriaValores()
{
  QWidget* pag = NovaPagina(PageCtrl, QStringLiteral("Valores"));
  QTabWidget* sub = NovasSubPaginas(pag);
  QWidget* gerais = NovaPagina(sub, QStringLiteral("Gerais"));
  auto [a, b] = PcnColunas(gerais, Layout(gerais));
  QGroupBox* tam = NovoGrupo(a, QStringLiteral("Tamanho do Número "));
  Edt(tam, QStringLiteral("TamNumeroDoc"), QStringLiteral("&Documento:"));
  Edt(tam, QStringLiteral("TamNumeroCheque"), QStringLiteral("Documento do E&xtrato:"));
  Edt(tam, QStringLiteral("TamSegundoNumero"), QStringLiteral("&Segundo Número:"));
  QGroupBox* casas = NovoGrupo(a, QStringLiteral("Número de casas decimais "));
  Edt(casas, QStringLiteral("NumCasasDecimais"), QStringLiteral("&Valores Monetários"));
  Edt(casas, QStringLiteral("NumCasasDecimaisPerc"), QStringLiteral("Valores &Percentuais"));
  Chk(a, QStringLiteral("UsarValorLiquido"), QStringLiteral("Calcular Valor &Líquido Automaticamente"));
  Rad(a, QStringLiteral("CalcJurosDia"), QStringLiteral("Calcula Juros ao Dia usando "),
      {QStringLiteral("Valor original"), QStringLiteral("Valor líquido parcial")},
      {QStringLiteral("0"), QStringLiteral("1")});
  Rad(a, QStringLiteral("CalcMultaDia"), QStringLiteral("Calcula Multa ao Dia usando"),
      {QStringLiteral("Valor original"), QStringLiteral("Valor líquido parcial")},
      {QStringLiteral("0"), QStringLiteral("1")});
  QGroupBox* multa = NovoGrupo(b, QStringLiteral("Multa"));
  // The values run against the order of the texts: "Ambos" stores 3, "A Pagar" 2 and "A Receber"
  // 1. The lists have to be read as pairs.
  Rad(multa, QStringLiteral("AplicarMulta"), QStringLiteral("Aplicar em lançamentos  "),
      {QStringLiteral("Ambos"), QStringLiteral("A Pagar"), QStringLiteral("A Receber")},
      {QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}, 3);
  Edt(multa, QStringLiteral("ValorDefaultMulta"), QStringLiteral("Valor De&fault:"));
  Edt(multa, QStringLiteral("DiasAtraso"), QStringLiteral("Dias de Atra&so:"));
  Chk(b, QStringLiteral("UsarFormulasParaValores"),
      QStringLiteral("&Usar Fórmulas Para Calcular Valores do Lançamento"));
  QGroupBox* form = NovoGrupo(b, QStringLiteral("Fórmulas"));
  Cmb(form, QStringLiteral("DfFormulaJuros"), QStringLiteral("Default &Juros:"), QStringLiteral("qLookFormula"));
  Cmb(form, QStringLiteral("DfFormulaMulta"), QStringLiteral("Default M&ulta:"), QStringLiteral("qLookFormula"));
  Cmb(form, QStringLiteral("DfFormulaDesconto"), QStringLiteral("Default Desco&nto"), QStringLiteral("qLookFormula"));
  Cmb(form, QStringLiteral("DfFormulaCapitalizacao"), QStringLiteral("Default Capitali&zação:"),
      QStringLiteral("qLookFormula"));
  Chk(b, QStringLiteral("ConsidCarenciaCalcJuros"), QStringLiteral("Considerar Carência no Cálculo dos Juros ao Dia"));
  Chk(b, QStringLiteral("UsarJurosCompostos"), QStringLiteral("Usar &Juros Compostos"));
  // Starts disabled: the box shows the stored state but cannot be clicked.
  Chk(b, QStringLiteral("CapitalizarIndex"), QStringLiteral("Capitalizar o &Valor Inde&xado"))->setEnabled(false);
  Chk(b, QStringLiteral("IgnoraDescAposVenc"), QStringLiteral("Ignorar Valor do Desconto em Lançamentos Vencidos"));

  QWidget* opc = NovaPagina(sub, QStringLiteral("Opcionais"));
  auto* grade = new QGridLayout;
  Layout(opc)->addLayout(grade);
  const QStringList titulos = {QStringLiteral("Valor Op:"),       QStringLiteral("Nome:"),
                               QStringLiteral("Ação:"),           QStringLiteral("Default:"),
                               QStringLiteral("Dias de Atraso:"), QStringLiteral("Fórmula:")};
  // Heading 0 goes in column 0 and heading i in column i + 1, which skips column 1, where the use
  // boxes stand without a heading. "Nome:" thus lands in column 2 and "Fórmula:" in column 6.
  for (int i = 0; i < titulos.size(); ++i) {
    auto* l = new QLabel(titulos[i], opc);
    // Only the formula heading gets a name, so that it can be found and changed apart from the
    // others.
    if (i == 5)
      l->setObjectName(QStringLiteral("lblFormulaValorOp"));
    grade->addWidget(l, 0, i == 0 ? 0 : i + 1);
  }
  // Row 0 holds the headings, so optional value n occupies grid row n.
  for (int n = 1; n <= 8; ++n) {
    grade->addWidget(new QLabel(QString::number(n), opc), n, 0);
    QCheckBox* uso = Chk(opc, QStringLiteral("UsarValorOp%1").arg(n), QString());
    // Chk has already put the box in the page's vertical layout. Adding it to the grid moves it,
    // since Qt takes a widget out of its old layout when it joins another one under the same
    // parent.
    grade->addWidget(uso, n, 1);
    auto* g = new QGroupBox(opc);
    g->setObjectName(QStringLiteral("gbValorOp%1").arg(n));
    // This group gets a horizontal layout, so Layout(g) must not be called on it, nor may a helper
    // receive g as its container: both expect a vertical one. Cells are added through w instead.
    auto* h = new QHBoxLayout(g);
    h->setContentsMargins(2, 2, 2, 2);
    const auto w = [h](QWidget* C) { h->addWidget(C, 1); };
    // Edt and Cmb always add a row to the vertical layout of the widget they are given. A small
    // holder widget for each cell lets them work as usual, while the holders themselves stand side
    // by side in the group.
    auto* nome = new QWidget(g);
    Edt(nome, QStringLiteral("NomeValorOp%1").arg(n), QString());
    w(nome);
    auto* acao = new QWidget(g);
    Cmb(acao, QStringLiteral("AcaoValorOp%1").arg(n), QString(), QStringLiteral("tblAcaoValor"));
    w(acao);
    auto* def = new QWidget(g);
    Edt(def, QStringLiteral("DefaultValorOp%1").arg(n), QString());
    w(def);
    // The field of the eighth value follows another naming pattern: n = 7 gives ComplAcaoValOp7
    // but n = 8 gives ComplAcaoValorOp8. The name is worked out once because the days edit and the
    // check box below both bind to it.
    const QString complemento =
        n == 8 ? QStringLiteral("ComplAcaoValorOp8") : QStringLiteral("ComplAcaoValOp%1").arg(n);
    auto* dias = new QWidget(g);
    Edt(dias, complemento, QStringLiteral("Dias de     Atraso:"));
    w(dias);
    // A second view of the field shown by the days edit, writing "1" when checked and "0" when
    // not. It is made without Chk and so stays out of the hashes: a lookup of the field still
    // gives the edit, and this box is reached by its object name.
    auto* ate = new TQXSDBCheckBox(g);
    ate->setObjectName(QStringLiteral("cAteVencimento%1").arg(n));
    ate->ValueChecked = QStringLiteral("1");
    ate->ValueUnchecked = QStringLiteral("0");
    ate->SetCaption(QStringLiteral("Até o vencimento"));
    ate->SetDataSource(dsParam);
    ate->SetDataField(complemento);
    // Starts hidden, so at first only the days edit represents the field. The two are alternatives
    // for one value and are not meant to be seen together.
    ate->setVisible(false);
    h->addWidget(ate);
    auto* formula = new QWidget(g);
    Cmb(formula, QStringLiteral("DfFormulaValorOp%1").arg(n), QString(), QStringLiteral("qLookFormula"));
    w(formula);
    // Covers columns 2 to 6, the ones under the headings from "Nome:" to "Fórmula:". Inside that
    // span the group's own row divides the width, not the grid.
    grade->addWidget(g, n, 2, 1, 5);
    F->GrupoDaCaixa.insert(uso, g);
    F->CaixasDeUso << uso;
  }
  QGroupBox* acordo = NovoGrupo(opc, QStringLiteral("Acordo"));
  Layout(acordo)->addWidget(new QLabel(
      QStringLiteral(
          "Valores alterados nos lançamentos originais quando o Valor do Acordo for diferente do Valor Líquido:"),
      acordo));
  Cmb(acordo, QStringLiteral("ValorDifAcordoAcres"), QStringLiteral("Se diferença A Maior:"),
      QStringLiteral("cdsDifMaior"));
  Cmb(acordo, QStringLiteral("ValorDifAcordoDesc"), QStringLiteral("Se diferença A Menor :"),
      QStringLiteral("cdsDifMenor"));
  Chk(opc, QStringLiteral("CopiaValoresLanAcordo"),
      QStringLiteral("Copiar Valores Para Lançamentos Gerados Por Acordo"));
  Layout(opc)->addStretch();
}

// Builds the Datas page with sub-pages for general rules, optional dates, defaults and allowed
// periods. Two kinds of switched groups appear here, and only those of the optional dates are
// counted among the use boxes.
void TfdParamPcn::CriaDatas()
{
  QWidget* pag = NovaPagina(PageCtrl, QStringLiteral("Datas"));
  QTabWidget* sub = NovasSubPaginas(pag);
  QWidget* gerais = NovaPagina(sub, QStringLiteral("Gerais"));
  Edt(gerais, QStringLiteral("DataFechamentoXCx"), QStringLiteral("Data de Fechamento para o Extrato:"));
  Chk(gerais, QStringLiteral("PermiteVencMenorEmis"),
      QStringLiteral("Permite Vencimento anterior a Emissão (Lançto.)"));
  Chk(gerais, QStringLiteral("PermExtrEmissPostComp"),
      QStringLiteral("Permite Emissão posterior à Compensação (Extrato)"));
  Chk(gerais, QStringLiteral("PermiteBxMenorEmis"), QStringLiteral("Permite Baixa Menor que Emissão "));
  Chk(gerais, QStringLiteral("UsarDataPrevBx"), QStringLiteral("Usar Data de &Previsão de Baixa"));
  Chk(gerais, QStringLiteral("UsarMesCompetencia"), QStringLiteral("Usar Mês de Competência"));
  QGroupBox* conv = NovoGrupo(gerais, QStringLiteral("Data de Conversão na Baixa"));
  Cmb(conv, QStringLiteral("DataConversaoBx"), QString(), QStringLiteral("tblDataConversaoBaixa"));
  Chk(conv, QStringLiteral("DtConvBxCalcLiquido"), QStringLiteral("Considerar para o Cálculo do Valor Líquido"));
  Cmb(gerais, QStringLiteral("DataOpParaRemessa"), QStringLiteral("Data Opcional para Remessa (Pgto/Cobrança):"),
      QStringLiteral("tblDatasOpcionais"));
  Cmb(gerais, QStringLiteral("CodCalendOficial"), QStringLiteral("Ca&lendário Oficial:"),
      QStringLiteral("qCalendario"));
  Chk(gerais, QStringLiteral("PermiteVencMenorDtSis"), QStringLiteral("Permite Vencimento anterior à data do sistema"));
  QGroupBox* cons =
      NovoGrupo(gerais,
                QStringLiteral(
                    "Consiste número de dias entre data do sistema e data de vencimento na inclusão de lançamentos"));
  Layout(cons)->addWidget(new QLabel(
      QStringLiteral("[  Número de dias permitidos : (Data vencimento (no mínimo) = Data sistema + número de dias)  ]"),
      cons));
  // Both directions need the same box, group and edit, so the field names and caption come from a
  // small table. Receivable comes first on screen because it is listed first.
  for (auto [uso, dias, caption] :
       {std::tuple{"ConsisteDtVencimentoRec", "NumDiasDtVencimentoRec", "Para lançamentos a receber"},
        std::tuple{"ConsisteDtVencimento", "NumDiasDtVencimento", "Para lançamentos a pagar"}}) {
    QCheckBox* c = Chk(cons, QString::fromLatin1(uso), QString::fromUtf8(caption));
    auto* g = new QGroupBox(cons);
    g->setObjectName(QStringLiteral("gb") + QString::fromLatin1(dias));
    Layout(cons)->addWidget(g);
    Edt(g, QString::fromLatin1(dias), QStringLiteral("Número de dias permitidos"));
    // Paired with its group like the other boxes but left out of F->CaixasDeUso. Code that walks
    // that list does not meet these two; code that walks GrupoDaCaixa does.
    F->GrupoDaCaixa.insert(c, g);
  }
  Layout(gerais)->addStretch();
  QWidget* opc = NovaPagina(sub, QStringLiteral("Opcionais"));
  // Each optional date gets a box and, below it, a group with its name and default. The group is
  // named gbDataOp1 to gbDataOp5, as it has no caption to be found by.
  for (int n = 1; n <= 5; ++n) {
    QCheckBox* uso = Chk(opc, QStringLiteral("UsarDataOp%1").arg(n), QStringLiteral("Usar Data Opcional &%1").arg(n));
    auto* g = new QGroupBox(opc);
    g->setObjectName(QStringLiteral("gbDataOp%1").arg(n));
    Layout(opc)->addWidget(g);
    Edt(g, QStringLiteral("NomeDataOp%1").arg(n), QStringLiteral("Nome:"));
    Cmb(g, QStringLiteral("DefaultDataOp%1").arg(n), QStringLiteral("Default:"), QStringLiteral("tblDatasDefault"));
    F->GrupoDaCaixa.insert(uso, g);
    F->CaixasDeUso << uso;
  }
  Layout(opc)->addStretch();
  QWidget* def = NovaPagina(sub, QStringLiteral("Default"));
  auto [a, b] = PcnColunas(def, Layout(def));
  Cmb(a, QStringLiteral("DataCheque"), QStringLiteral("Data Default Para C&heque a Pagar"),
      QStringLiteral("tblDataConversaoBaixa"));
  Cmb(a, QStringLiteral("DataChequeReceber"), QStringLiteral("Data Default Para Cheque a Receber"),
      QStringLiteral("tblDataConversaoBaixa"));
  Cmb(a, QStringLiteral("DataDefaultBaixaReceber"), QStringLiteral("Data Default Para &Baixa a Receber"),
      QStringLiteral("tblDataDefaultBaixa"));
  Cmb(a, QStringLiteral("VencimDefPreDatado"), QStringLiteral("Data Default para vencimento de Pré-Datados"),
      QStringLiteral("tblDatasDefault"));
  Cmb(a, QStringLiteral("DataDefaultBaixaPagar"), QStringLiteral("Data Default Para Baixa a Pagar"),
      QStringLiteral("tblDataDefaultBaixa"));
  Chk(a, QStringLiteral("ConsiderarSabadoDiaUtil"), QStringLiteral("Considerar sábado como dia útil."));
  // The three texts are kept in the order of the codes in v. The second list repeats them with
  // shortcut letters, so a change of order or wording has to be made in both.
  const QStringList dia = {QStringLiteral("Manter Mesmo Dia"), QStringLiteral("Primeiro Dia Útil Posterior"),
                           QStringLiteral("Primeiro Dia Útil Anterior")};
  const QStringList diaAcel = {QStringLiteral("&Manter Mesmo Dia"), QStringLiteral("P&rimeiro Dia Útil Posterior"),
                               QStringLiteral("Pr&imeiro Dia Útil Anterior")};
  // Shared by the six weekend rules below: position 0 keeps the day, 1 takes the next working day
  // and 2 the previous one.
  const QStringList v = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
  // Has a slightly different first text, so only the other two are taken from the shared list. The
  // codes remain the same.
  Rad(b, QStringLiteral("AceitaPrevFimSemReceber"),
      QStringLiteral("Prev Baixa em Finais Semana e Feriados (a receber):"),
      {QStringLiteral("Manter no Mesmo Dia"), dia[1], dia[2]}, v);
  Rad(b, QStringLiteral("AceitaPrevFimSemPagar"), QStringLiteral("Prev. Baixa em Finais Semana e Feriados (a pagar):"),
      {QStringLiteral("Manter no Mesmo Dia"), dia[1], dia[2]}, v);
  Rad(b, QStringLiteral("AceitaVencFimSem"), QStringLiteral("Venc. em Finais de Semana e Feriados (a pagar):"), diaAcel,
      v);
  Rad(b, QStringLiteral("AceitaVencFimSemReceber"), QStringLiteral("Venc. em Finais de Semana e Feriados (a receber):"),
      dia, v);
  Rad(b, QStringLiteral("AceitaBxFimSemReceber"), QStringLiteral("Baixa em Finais de Semana e Feriados (a receber):"),
      dia, v);
  Rad(b, QStringLiteral("AceitaBxFimSemPagar"), QStringLiteral("Baixa em Finais de Semana e Feriados (a pagar):"),
      diaAcel, v);
  // Three pairs of first and last date for issue, manual statement entries and settlement. The
  // boxes below a pair are the exceptions allowed outside that period; the statement period has
  // none.
  QWidget* per = NovaPagina(sub, QStringLiteral("Períodos"));
  QGroupBox* emi = NovoGrupo(per, QStringLiteral("Período para &Emissão "));
  Edt(emi, QStringLiteral("DataInicialEmissao"), QStringLiteral("&Data Inicial :"));
  Edt(emi, QStringLiteral("DataFinalEmissao"), QStringLiteral("Data &Final : "));
  Chk(emi, QStringLiteral("AlterarForaPerEmi"), QStringLiteral("Permite Alteração Fora do Período"));
  Chk(emi, QStringLiteral("BxParcialForaPerEmi"), QStringLiteral("Permite Baixa Parcial Fora do Período"));
  QGroupBox* ext = NovoGrupo(per, QStringLiteral("Período para Incl&usão de Extrato Manual"));
  Edt(ext, QStringLiteral("DataInicialExtrato"), QStringLiteral("Data Inicial :"));
  Edt(ext, QStringLiteral("DataFinalExtrato"), QStringLiteral("Data Final : "));
  QGroupBox* bx = NovoGrupo(per, QStringLiteral("Período para Bai&xa "));
  Edt(bx, QStringLiteral("DataInicialBaixa"), QStringLiteral("Data I&nicial :"));
  Edt(bx, QStringLiteral("DataFinalBaixa"), QStringLiteral("Da&ta Final : "));
  Chk(bx, QStringLiteral("CancelBxDtCancForaPerBx"),
      QStringLiteral("Permite data de cancelamento de baixa fora do período"));
  Chk(bx, QStringLiteral("CancelBxDtBxForaPerBx"),
      QStringLiteral("Permite cancelamento de baixa com data de baixa fora do período"));
  Chk(bx, QStringLiteral("AlteraBxDtBxForaPerBx"),
      QStringLiteral("Permite alteração de lançamento com data de baixa fora do período"));
  Layout(per)->addStretch();
}

// Builds the Cli/For page. The second column nests groups three deep: the main switch governs a
// group that holds nine smaller ones, each with a switch and a name of its own.
void TfdParamPcn::CriaCliFor()
{
  QWidget* pag = NovaPagina(PageCtrl, QStringLiteral("Cli/For"));
  QTabWidget* sub = NovasSubPaginas(pag);
  QWidget* gerais = NovaPagina(sub, QStringLiteral("Gerais"));
  auto [a, b] = PcnColunas(gerais, Layout(gerais));
  Edt(a, QStringLiteral("MascaraCliFor"), QStringLiteral("&Máscara do Código:"))->setToolTip(DicaMascara());
  Chk(a, QStringLiteral("UsarTipoCliFor"), QStringLiteral("Usar Tipo de Cli/&For"));
  Chk(a, QStringLiteral("TcfObrigatorio"), QStringLiteral("Obri&gatório"));
  Chk(a, QStringLiteral("EstadoObrig"), QStringLiteral("&Estado Obrigatório"));
  Chk(a, QStringLiteral("BancoCarteiraObrig"), QStringLiteral("&Banco e Carteira Obrigatórios"));
  Chk(a, QStringLiteral("UsarCodCFOSequencial"), QStringLiteral("Usar có&digo sequencial (se a máscara for numérica)"));
  Chk(a, QStringLiteral("BloquearCodCfo"), QStringLiteral("Bloquear alteração do código do cli/for"));
  Chk(a, QStringLiteral("DefaultCfoGlobal"), QStringLiteral("Default Cli/For &Global"));
  // The same words with a trailing space title a group on the income tax page. The space is what
  // keeps the two apart in F->Grupos.
  QGroupBox* pj = NovoGrupo(a, QStringLiteral("Pessoa Jurídica"));
  Cmb(pj, QStringLiteral("CGCObrigatorio"), QStringLiteral("CNP&J Obrigatório :"),
      QStringLiteral("tblCNPJObrigatorio"));
  Chk(pj, QStringLiteral("CNPJUnico"), QStringLiteral("CNPJ Ú&nico"));
  Chk(pj, QStringLiteral("CNPJOitoDigitosUnicos"), QStringLiteral("CNPJ com 8 primeiros Digitos Únicos"));
  Chk(pj, QStringLiteral("CNPJIgualSeCEIDiferente"), QStringLiteral("CNPJ repetido apenas se CEI diferente"));
  QGroupBox* pf = NovoGrupo(a, QStringLiteral("Pessoa Física"));
  Chk(pf, QStringLiteral("CPFObrigatorio"), QStringLiteral("CPF Obrigatório"));
  Chk(pf, QStringLiteral("CPFUnico"), QStringLiteral("CPF Único"));
  Chk(pf, QStringLiteral("PermiteCPFRepetDifIEProdRural"),
      QStringLiteral("Permitir CPF Repetido para Produtor Rural com Insc. Estadual diferente"));
  Chk(a, QStringLiteral("PermiteCEIParaCLiFor"), QStringLiteral("Permi&te incluir CEI para Cli/For"));
  Chk(a, QStringLiteral("ConsisteCategoriaCliFor"),
      QStringLiteral("Consiste ca&tegoria (Pessoa Física/Jurídica) e CPF/CNPJ"));
  Chk(a, QStringLiteral("PermitirNomeContatoIgual"),
      QStringLiteral("Permitir nomes iguais para contatos de um Cli/For"));
  Edt(a, QStringLiteral("MaxRecordCFO"), QStringLiteral("Nº Máximo de Linhas na Visão:"));
  Chk(a, QStringLiteral("PermiteCNPJCliForGlobRepColDist"),
      QStringLiteral("Permite CNPJ de Cli/For Global repetido em coligadas distintas"));
  Chk(b, QStringLiteral("UsarOpCliFor"), QStringLiteral("&Usar Valores Opcionais de Cliente/Fornecedor"));
  // Has no title, so it is found by object name and not through F->Grupos. Its main box,
  // UsarOpCliFor, is not entered in GrupoDaCaixa, so the link between the two is not recorded
  // here.
  auto* opcionais = new QGroupBox(b);
  opcionais->setObjectName(QStringLiteral("gbOpCliFor"));
  Layout(b)->addWidget(opcionais);
  // Box field, name field and caption are written out for each entry, since the strings must match
  // the field names exactly and the shortcut letters follow no pattern.
  const std::tuple<const char*, const char*, const char*> inner[] = {
      {"UsarAlfaCliFor1", "NomeAlfaCliFor1", "U&sar Campo Alfa Op. 1"},
      {"UsarAlfaCliFor2", "NomeAlfaCliFor2", "Usa&r Campo Alfa Op. 2"},
      {"UsarAlfaCliFor3", "NomeAlfaCliFor3", "Usar Campo A&lfa Op. 3"},
      {"UsarValorCliFor1", "NomeValorCliFor1", "Usar &Valor Opcional 1"},
      {"UsarValorCliFor2", "NomeValorCliFor2", "Usar Valor O&pcional 2"},
      {"UsarValorCliFor3", "NomeValorCliFor3", "Usar Valor Opc&ional 3"},
      {"UsarDataCliFor1", "NomeDataClifFor1", "Usar Data Opcional &1"},
      {"UsarDataCliFor2", "NomeDataCliFor2", "Usar Data Opcional &2"},
      {"UsarDataCliFor3", "NomeDataCliFor3", "Usar Data Opcional &3"}};
  for (const auto& [uso, nome, caption] : inner) {
    auto* g = new QGroupBox(opcionais);
    Layout(opcionais)->addWidget(g);
    QCheckBox* c = Chk(g, QString::fromLatin1(uso), QString::fromUtf8(caption));
    // The box and the name edit share the outer group, so the name needs an inner group of its
    // own. The inner one is what gets paired with the box: switching off the outer group would
    // disable the box too, and it could not be switched on again.
    auto* ng = new QGroupBox(g);
    Layout(g)->addWidget(ng);
    Edt(ng, QString::fromLatin1(nome), QStringLiteral("Nome:"));
    F->GrupoDaCaixa.insert(c, ng);
    F->CaixasDeUso << c;
  }
  QWidget* rel = NovaPagina(sub, QStringLiteral("Relatórios"));
  QGroupBox* razao = NovoGrupo(rel, QStringLiteral(" Razão de Clientes / Fornecedores "));
  Cmb(razao, QStringLiteral("DataRazao"), QStringLiteral("Data a ser considerada no ra&zão"),
      QStringLiteral("tblDataRazao"));
  Chk(razao, QStringLiteral("UsarVlrsContRazao"),
      QStringLiteral("&Usar valores contábeis para obter o valor do lançamento"));
  // Groups the two default accounts so that they can be enabled or hidden together, with an object
  // name in place of a caption.
  auto* contas = new QGroupBox(razao);
  contas->setObjectName(QStringLiteral("gbContasRazao"));
  Layout(razao)->addWidget(contas);
  Conta(contas, QStringLiteral("CodColCtaCli"), QStringLiteral("ContaDefCli"),
        QStringLiteral("Conta contá&bil default para Clientes :"));
  Conta(contas, QStringLiteral("CodColCtaFor"), QStringLiteral("ContaDefFor"),
        QStringLiteral("Conta contábil default para &Fornecedores :"));
  Chk(razao, QStringLiteral("UsarAdCalcVlr"),
      QStringLiteral("U&sar valor do adiantamento para obter o valor do lançamento"));
  Chk(razao, QStringLiteral("IncluiDevolucaoRazao"),
      QStringLiteral("Mostrar de&voluções nos lançamento só a pagar ou só a receber"));
  Chk(razao, QStringLiteral("VrRazaoSemImpostoTributo"),
      QStringLiteral("Subtrair &impostos e tributos do valor do lançamento"));
  Layout(rel)->addStretch();
}

// Builds the Contabilidade page: options and default choices, export rules, and two read-only
// grids with the default debit and credit accounts for each kind of value.
void TfdParamPcn::CriaContabilidade()
{
  QWidget* pag = NovaPagina(PageCtrl, QStringLiteral("Contabilidade"));
  QTabWidget* sub = NovasSubPaginas(pag);
  QWidget* geral = NovaPagina(sub, QStringLiteral("Geral"));
  auto [a, b] = PcnColunas(geral, Layout(geral));
  const std::pair<const char*, const char*> checks[] = {
      {"UsarMutuo", "Usar &Contabilização de Mútuo"},
      {"SempreExibeContCh", "Exibir Contabilização Sempre"},
      {"CCuDefaultRat", "Rateio C.Custo Default p/ Rateio Contábil"},
      {"VerificarParRatium", "Verificar Parâmetros do QX Ratium"},
      {"UsarDadosLanCont", "Buscar Dados de Lançamento"},
      {"UsarEventoContab", "Usar Evento Contábil"},
      {"PermiteDebIgualCred", "Permite Contas Iguais a Débito e a Crédito"},
      {"TipoContabilizDevol", "Não contabilizar a baixa de devoluções vinculadas"},
      {"PermiteContabZero", "Permite contabilização com valores zerados"},
      {"ContabVlrMenorOriginal", "Contabilizar com Valor menor que o valor Original"},
      {"ValContMaiorValExt", "Permite Valor Contábil Maior Que Valor do Extrato"},
      {"CopiarNumContSemAlfa", "Copiar Num. Contábil Sem Alfanumérico"},
      {"BuscarNumLanFaturado", "Buscar Num. Lançamento Faturado"},
      {"RegerarContabilizacao", "Regerar contabilização ao alterar defaults contábeis"},
      {"NaoContBxZero", "Não contabilizar a baixa quando o valor baixado for igual a zero"},
      {"EventoBxContSoPecuno", "Usar o evento para baixa contábil apenas nos lançamentos gerados pelo QX Pecuno"},
      {"RatCCuPriorEvCont", "Rateio por Centro de Custo com prioridade sobre o rateio do evento"},
      {"BuscarCxaChequeParcial", "Buscar default contábil das contas/caixas dos cheques parciais do lançamento"},
      {"PermiteDtIncContAntDtEmissLan", "Permite Data de Inclusão Contábil anterior à Data de Emissão do Lançamento"},
      {"PermiteDtBxLanAntDtContIncLan", "Permite Data de Baixa anterior à Data de Contabilização de Inclusão"}};
  // Chk looks at each field's type, so the table needs no mark for fields that store "1" and "0"
  // instead of a boolean.
  for (const auto& [campo, caption] : checks)
    Chk(a, QString::fromLatin1(campo), QString::fromUtf8(caption));
  Cmb(b, QStringLiteral("DefNumContCheque"), QStringLiteral("Num. Contábil da Baixa:"),
      QStringLiteral("tblDefNumCheque"));
  Cmb(b, QStringLiteral("DefNumContabInclusao"), QStringLiteral("Num. Contábil da Inclusão:"),
      QStringLiteral("tblDefNumInclusao"));
  Cmb(b, QStringLiteral("DefaultContabilLan"), QStringLiteral("Default Contábil Lançam.:"),
      QStringLiteral("tblDefaultContabil"));
  Cmb(b, QStringLiteral("DefaultContabilExtrato"), QStringLiteral("Default Contábil Extrato.:"),
      QStringLiteral("tblDefaultContabilExtrato"));
  // The payable and receivable fields share one list for inclusion dates, and another list is
  // shared the same way for settlement dates. Changing the rows of such a list affects both
  // combos.
  Cmb(b, QStringLiteral("DataContabInc"), QStringLiteral("Data Default Inclusão Pag:"),
      QStringLiteral("tblDataContabInc"));
  Cmb(b, QStringLiteral("DataContabIncRec"), QStringLiteral("Data Default Inclusão Rec. :"),
      QStringLiteral("tblDataContabInc"));
  Cmb(b, QStringLiteral("DataContabBx"), QStringLiteral("Data Default Baixa Pag. :"),
      QStringLiteral("tblDataContabBx"));
  Cmb(b, QStringLiteral("DataContabBxRec"), QStringLiteral("Data Default Baixa Rec. :"),
      QStringLiteral("tblDataContabBx"));
  Cmb(b, QStringLiteral("DataEstornoInc"), QStringLiteral("Data Default Est. Inclusão:"),
      QStringLiteral("TblDatasEstornoInc"));
  Cmb(b, QStringLiteral("DataEstornoBx"), QStringLiteral("Data Default Est Baixa:"),
      QStringLiteral("TblDatasEstornoBx"));
  Cmb(b, QStringLiteral("DataEstornoXCx"), QStringLiteral("Data Default Est. Extrato"),
      QStringLiteral("tblDatasEstornoXCx"));
  Cmb(b, QStringLiteral("DataContabXCx"), QStringLiteral("Data Default Extrato:"),
      QStringLiteral("tblDatasDefaultXCx"));
  Cmb(b, QStringLiteral("TblOpDefaultEvc"), QStringLiteral("Tabela Default p/ Evento:"),
      QStringLiteral("TblDefaultEvc"), QStringLiteral("CodTab"), QStringLiteral("DescTab"));
  QWidget* exp = NovaPagina(sub, QStringLiteral("Exportação"));
  Chk(exp, QStringLiteral("ContabilUmParaUm"), QStringLiteral("Exportar Para Um Único Lançamento Contábil"));
  Chk(exp, QStringLiteral("NumChequeNaContab"), QStringLiteral("Exportar Nº do Cheque na Conta Contábil do Cheque"));
  Chk(exp, QStringLiteral("UsarContrapartida"), QStringLiteral("Usar contrapartida"));
  QGroupBox* agrup = NovoGrupo(exp, QStringLiteral("Exportar lançamentos agrupados "));
  Chk(agrup, QStringLiteral("ExportarAgrupado"), QStringLiteral("Agrupar débitos"));
  Chk(agrup, QStringLiteral("ExportarAgrupCredito"), QStringLiteral("Agrupar créditos"));
  Chk(agrup, QStringLiteral("AgrupaSeComplDif"), QStringLiteral("Agrupa Se Complementos de Histórico Diferentes"));
  Chk(agrup, QStringLiteral("SempreAgruparCheques"), QStringLiteral("Sempre Agrupar Cheques"));
  Edt(exp, QStringLiteral("NumLoteEstorno"), QStringLiteral("Lote Default para Estorno no QX Ratium:"));
  Layout(exp)->addStretch();
  QWidget* defs = NovaPagina(sub, QStringLiteral("Defaults"));
  // Debit and credit differ only in caption, dataset and the place where the data source is kept.
  // The third item is the address of the pointer in F, so the assignment in the loop fills
  // F->dsParContDeb on the first pass and F->dsParContCred on the second.
  for (auto [caption, lista, fonte] : {std::tuple{"Débitos Default de Valores", qParContDeb, &F->dsParContDeb},
                                       std::tuple{"Créditos Default de Valores", qParContCred, &F->dsParContCred}}) {
    QGroupBox* g = NovoGrupo(defs, QString::fromUtf8(caption));
    *fonte = new TQXSDataSource(this);
    (*fonte)->SetDataSet(lista);
    auto* grade = new TQXSDBGrid(g);
    // The dataset tells the passes apart, which gives each grid its own fixed name.
    grade->setObjectName(lista == qParContDeb ? QStringLiteral("grdParContDeb") : QStringLiteral("grdParContCred"));
    grade->SetDataSource(*fonte);
    for (auto [campo, titulo] :
         {std::pair{"VALOR", "Valor"}, std::pair{"CODCONTA", "Conta"}, std::pair{"CODFILIAL", "Filial"},
          std::pair{"CODDEPARTAMENTO", "Departamento"}, std::pair{"CODCCUSTO", "Centro de Custo"},
          std::pair{"CODHISTP", "Hist.Padrão"}, std::pair{"COMPLHISTORICO", "Compl. Histórico"}})
      grade->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    // The grid only displays. Typing in a cell could not work sensibly for VALOR, whose shown text
    // is a name and not the stored number.
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // the value shows its name
    lista->FieldByName(QStringLiteral("VALOR"))->OnGetText = [this](TField* C, QString& Texto, bool Exibe) {
      // Only text meant for display is replaced; null values and text asked for other uses keep
      // the raw content. Code 1 shows as "Desconto", and code 4 shows whatever NomeValorOp2 holds
      // at that moment. The lambda keeps a pointer to the dialog, so it must not be called once
      // the dialog is gone.
      Texto = Exibe && !C->IsNull() ? NomeValorParCont(C->AsInteger()) : C->AsString();
    };
    Layout(g)->addWidget(grade);
  }
}

// Builds the Impostos/Tributos page, with one sub-page for each tax. They repeat the same pattern
// of document type, supplier, event and default history, and many combos share the qTipoDoc and
// wtOrigemDefIRRF lists.
void TfdParamPcn::CriaImpostos()
{
  QWidget* pag = NovaPagina(PageCtrl, QStringLiteral("Impostos/Tributos"));
  QTabWidget* sub = NovasSubPaginas(pag);
  QWidget* geral = NovaPagina(sub, QStringLiteral("Geral"));
  Cmb(geral, QStringLiteral("TaxaSelicINSS"),
      QStringLiteral("Moeda p/ Taxa SELIC (usada no cálculo de juros do IRRF e INSS)"), QStringLiteral("qMoeda"));
  Chk(NovoGrupo(geral, QStringLiteral("Aplicação Financeira")), QStringLiteral("ColigadaIsentaImposto"),
      QStringLiteral("Coligada Isenta de Impostos"));
  Layout(geral)->addStretch();
  QWidget* ir = NovaPagina(sub, QStringLiteral("Imposto de Renda"));
  Edt(ir, QStringLiteral("PercentMaxMultaDia"), QStringLiteral("Percentual máximo da multa por dia de atraso:"));
  Edt(ir, QStringLiteral("PercentMultaDia"), QStringLiteral("Percentual diário da multa por dia de atraso:"));
  Edt(ir, QStringLiteral("DefaultHistIRRF"), QStringLiteral("Histórico default para o lançamento do DARF:"));
  Chk(ir, QStringLiteral("ArredondaValorIRRF"), QStringLiteral("Arredonda Valor do IRRF"));
  Cmb(ir, QStringLiteral("OrigemDefOpcIRRF"), QStringLiteral("Origem default das tabelas opcionais para o IRRF"),
      QStringLiteral("wtOrigemDefIRRF"));
  Chk(ir, QStringLiteral("GerarNumDocIRSequencial"), QStringLiteral("Gerar num. seqüencial para o documento do IRRF"));
  Chk(ir, QStringLiteral("BuscarOpcIRRFLanSeCfoVazio"),
      QStringLiteral("Buscar tabelas opcionais no lançamento, se default do Cli/For estiver vazio"));
  // Created after the general rows, so the columns for companies and individuals start below them.
  auto [a, b] = PcnColunas(ir, Layout(ir));
  // The trailing space belongs to the key in F->Grupos; without it this group would lose its entry
  // to the one on the Cli/For page.
  QGroupBox* pj = NovoGrupo(a, QStringLiteral("Pessoa Jurídica "));
  Cmb(pj, QStringLiteral("CodTdoDarf"), QStringLiteral("Tipo de documento:"), QStringLiteral("qTipoDoc"));
  // The first name is the company field and the second the supplier code. Only the code gets an
  // edit; the company field travels with it as a property.
  Fornecedor(pj, QStringLiteral("CodColCfoIRPJ"), QStringLiteral("CodCfoIRPJ"), QStringLiteral("Fornecedor:"),
             QStringLiteral("Fornecedor não existe"));
  Edt(pj, QStringLiteral("ValMinimo"), QStringLiteral("Valor mínimo para DARF:"));
  Evento(pj, QStringLiteral("EventoIRPessoaJurid"), QStringLiteral("Evento Contábil para baixa:"));
  Cmb(pj, QStringLiteral("DataGeracaoIRRFPJ"), QStringLiteral("Data Base para Geração do IRRF"),
      QStringLiteral("lookDataGeracaoIR"));
  QGroupBox* pf = NovoGrupo(b, QStringLiteral("Pessoa Física "));
  Cmb(pf, QStringLiteral("CodTdoRPA"), QStringLiteral("Tipo de documento:"), QStringLiteral("qTipoDoc"));
  Evento(pf, QStringLiteral("EventoIRPessoaFisica"), QStringLiteral("Evento Contábil para baixa:"));
  Fornecedor(pf, QStringLiteral("CodColCfoIRPF"), QStringLiteral("CodCfoIRPF"), QStringLiteral("Fornecedor:"),
             QStringLiteral("Registro nao existente"));
  Cmb(pf, QStringLiteral("DataGeracaoIRRF"), QStringLiteral("Data Base para Geração do IRRF"),
      QStringLiteral("lookDataGeracaoIR"));
  QWidget* inss = NovaPagina(sub, QStringLiteral("INSS"));
  Fornecedor(inss, QStringLiteral("CodColCfoINSS"), QStringLiteral("CodCfoINSS"), QStringLiteral("Fornecedor:"),
             QStringLiteral("Registro nao existente"));
  Evento(inss, QStringLiteral("EventoINSS"), QStringLiteral("Evento Contábil para baixa:"));
  Cmb(inss, QStringLiteral("CodTdoINSS"), QStringLiteral("Tipo de documento INSS do Empregado:"),
      QStringLiteral("qTipoDoc"));
  Cmb(inss, QStringLiteral("CodTdoINSSEmpregador"), QStringLiteral("Tipo de documento INSS do Empregador:"),
      QStringLiteral("qTipoDoc"));
  Edt(inss, QStringLiteral("DefaultHistINSS"), QStringLiteral("Histórico default para o lançamento do GPS:"));
  Chk(inss, QStringLiteral("ArredondaValorINSS"), QStringLiteral("Arredonda Valor do INSS"));
  Chk(inss, QStringLiteral("UsaParamLctoNumDocINSS"), QStringLiteral("Gerar número sequencial para documento de INSS"));
  Edt(inss, QStringLiteral("ValorMinimoINSS"), QStringLiteral("Valor mínimo :"));
  Chk(inss, QStringLiteral("EntidadeBeneficente"),
      QStringLiteral("Entidade beneficente de assistência social isenta das contribuições sociais patronais"));
  QGroupBox* orig = NovoGrupo(inss, QStringLiteral("Origem default das tabelas opcionais para o INSS"));
  Cmb(orig, QStringLiteral("OrigemDefOpcINSS"), QStringLiteral("Empregado :"), QStringLiteral("wtOrigemDefIRRF"));
  Cmb(orig, QStringLiteral("OrigemDefOpcINSSEmpregador"), QStringLiteral("Empregador :"),
      QStringLiteral("wtOrigemDefIRRF"));
  // The stored values are 1 for issue and 2 for due date, unlike the date choices for income tax,
  // which come from a lookup list.
  Rad(inss, QStringLiteral("DataGeracaoINSS"), QStringLiteral("Data Base para Geração do INSS"),
      {QStringLiteral("Emissão"), QStringLiteral("Vencimento")}, {QStringLiteral("1"), QStringLiteral("2")}, 2);
  Chk(inss, QStringLiteral("BuscarOpcINSSLanSeCfoVazio"),
      QStringLiteral("Buscar tabelas opcionais no lançamento, se default do Cli/For estiver vazio"));
  Layout(inss)->addStretch();
  QWidget* trb = NovaPagina(sub, QStringLiteral("Tributos"));
  auto [t1, t2] = PcnColunas(trb, Layout(trb));
  Chk(t1, QStringLiteral("GerarNumDocTributoSequencial"),
      QStringLiteral("Gerar número seqüencial para o documento de tributo"));
  Cmb(t1, QStringLiteral("OrigemDefOpcTributo"), QStringLiteral("Origem Default das tabelas do lançamento de tributo:"),
      QStringLiteral("wtOrigemDefIRRF"));
  Cmb(t1, QStringLiteral("CodTdoTributo"), QStringLiteral("Tipo de documento tributo"), QStringLiteral("qTipoDoc"));
  Fornecedor(t1, QStringLiteral("CodColCfoTributos"), QStringLiteral("CodCfoTributos"),
             QStringLiteral("Fornecedor dos tributos"), QStringLiteral("Cliente / Fornecedor não existe"));
  Edt(t1, QStringLiteral("DefaultHistTributo"), QStringLiteral("Histórico default para o lançamento do Tributo:"));
  Chk(t1, QStringLiteral("BuscarOpcTrbLanSeCfoVazio"),
      QStringLiteral("Buscar tabelas opcionais no lançamento, se default do Cli/For estiver vazio"));
  Chk(t1, QStringLiteral("ArredondarValorRetencoes"), QStringLiteral("Arredondar valor dos tributos"));
  // Owned by the dialog through its parent and also kept in F, where other methods can reach it.
  // It is connected to the query before the grid is attached to it.
  F->dsTrbParam = new TQXSDataSource(this);
  F->dsTrbParam->SetDataSet(qTrbParam);
  grdTributos = new TQXSDBGrid(t2);
  grdTributos->setObjectName(QStringLiteral("grdTributos"));
  grdTributos->SetDataSource(F->dsTrbParam);
  grdTributos->AddColumn(QStringLiteral("CODTRB"), QStringLiteral("Tributo"));
  // Rows are not edited in place. The list changes through the two buttons below, which work with
  // the tax chosen in the combo.
  grdTributos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Layout(t2)->addWidget(grdTributos);
  auto* lt = new QHBoxLayout;
  auto* rt = new QLabel(QStringLiteral("Tributo:"), t2);
  // A plain combo, not bound to any parameter field: it only selects the tax to add. It is
  // therefore not registered in the hashes, is not covered by the width adjustment in CriaPaginas,
  // and is empty when created here.
  cTributo = new QComboBox(t2);
  cTributo->setObjectName(QStringLiteral("cTributo"));
  rt->setBuddy(cTributo);
  btnIncluiTributo = new QPushButton(QStringLiteral("+"), t2);
  btnIncluiTributo->setObjectName(QStringLiteral("btnIncluiTributo"));
  btnIncluiTributo->setToolTip(QStringLiteral("Inclui o tributo nos defaults"));
  btnExcluiTributo = new QPushButton(QStringLiteral("-"), t2);
  btnExcluiTributo->setObjectName(QStringLiteral("btnExcluiTributo"));
  btnExcluiTributo->setToolTip(QStringLiteral("Exclui tributo dos defaults"));
  lt->addWidget(rt);
  lt->addWidget(cTributo, 1);
  lt->addWidget(btnIncluiTributo);
  lt->addWidget(btnExcluiTributo);
  Layout(t2)->addLayout(lt);
  // Passing the dialog as context ends the connection when the dialog is destroyed, so the
  // captured pointer is not used afterwards.
  connect(btnIncluiTributo, &QPushButton::clicked, this, Guarded([this] { btnIncluiTributoClick(); }));
  connect(btnExcluiTributo, &QPushButton::clicked, this, Guarded([this] { btnExcluiTributoClick(); }));
  QWidget* iof = NovaPagina(sub, QStringLiteral("IOF s/ Empréstimo"));
  Cmb(iof, QStringLiteral("CodTdoIOFPJ"), QStringLiteral("Tipo de documento IOF- PJ"), QStringLiteral("qTipoDoc"));
  Cmb(iof, QStringLiteral("CodTdoIOFPF"), QStringLiteral("Tipo de documento IOF - PF"), QStringLiteral("qTipoDoc"));
  Fornecedor(iof, QStringLiteral("CodColCfoIOFPJ"), QStringLiteral("CodCfoIOFPJ"), QStringLiteral("Fornecedor - PJ:"),
             QStringLiteral("Registro nao existente"));
  Fornecedor(iof, QStringLiteral("CodColCfoIOFPF"), QStringLiteral("CodCfoIOFPF"), QStringLiteral("Fornecedor - PF:"),
             QStringLiteral("Registro nao existente"));
  Edt(iof, QStringLiteral("DefaultHistIOF"),
      QStringLiteral("Histórico default para o lançamento de IOF s/ Empréstimo:"));
  Evento(iof, QStringLiteral("EventoIOFPJ"), QStringLiteral("Evento Contábil para baixa - PJ"));
  Evento(iof, QStringLiteral("EventoIOFPF"), QStringLiteral("Evento Contábil para baixa - PF"));
  Chk(iof, QStringLiteral("ArredondaValorIOF"), QStringLiteral("Arredonda Valor do IOF"));
  Cmb(iof, QStringLiteral("OrigemDefOpcIOF"), QStringLiteral("Origem default das tabelas opcionais para o IOF"),
      QStringLiteral("wtOrigemDefIRRF"));
  Chk(iof, QStringLiteral("UsaParamLctoNumDocIOF"),
      QStringLiteral("Respeitar parâmetros do lançamento p/ gerar nº documento"));
  Layout(iof)->addStretch();
}

// Builds the Caixa page: printed authentication settings with two editable tables, and the reports
// used for receipts and for the session balance.
void TfdParamPcn::CriaCaixa()
{
  QWidget* pag = NovaPagina(PageCtrl, QStringLiteral("Caixa"));
  QTabWidget* sub = NovasSubPaginas(pag);
  QWidget* aut = NovaPagina(sub, QStringLiteral("Autenticação Mecânica"));
  Chk(aut, QStringLiteral("CxEmitirAutent"), QStringLiteral("Imprimir &Autenticação Mecânica"));
  Chk(aut, QStringLiteral("CxAutentPermitirNaoImprimir"), QStringLiteral("Permitir &Não Imprimir"));
  Chk(aut, QStringLiteral("CxAutentPermitirReimprimir"), QStringLiteral("Permitir &Reimprimir Autenticação"));
  // The two options store the words "False" and "True", so a yes or no setting can be shown as two
  // named outputs. The second option, the local port, is the one that stores "True".
  auto* saida = Rad(aut, QStringLiteral("CxAutentImprLocal"), QStringLiteral("Saída de Impressão"),
                    {QStringLiteral("Impressora do Sistema / Impressora da Rede"), QStringLiteral("LPT1")},
                    {QStringLiteral("False"), QStringLiteral("True")});
  Q_UNUSED(saida);
  Chk(aut, QStringLiteral("CXAutenticarAbertura"), QStringLiteral("Obrigatória a Impressão de Abertura do Caixa"));
  auto [a, b] = PcnColunas(aut, Layout(aut));
  // Both authentication tables follow the same steps: data source, dataset, grid, then columns.
  // The sources are kept in F and the grids in members of the dialog.
  F->dsAutent = new TQXSDataSource(this);
  F->dsAutent->SetDataSet(TabAutent);
  grdAutent = new TQXSDBGrid(a);
  grdAutent->setObjectName(QStringLiteral("grdAutent"));
  grdAutent->SetDataSource(F->dsAutent);
  grdAutent->AddColumn(QStringLiteral("POSICAO"), QStringLiteral("Posição"));
  grdAutent->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
  grdAutent->AddColumn(QStringLiteral("TAMANHO"), QStringLiteral("Tamanho"));
  grdAutent->AddColumn(QStringLiteral("FORMATO"), QStringLiteral("Formato"));
  grdAutent->AddColumn(QStringLiteral("CONTEUDO"), QStringLiteral("Conteúdo"));
  // The navigator shares its data source with the grid, so its buttons act on the row selected
  // there. Unlike the tax grid, this one does not have its edit triggers switched off.
  auto* navA = new TQXSDBNavigator(a);
  navA->SetDataSource(F->dsAutent);
  // The order of these two calls, not the order of creation, places the navigator above the grid.
  Layout(a)->addWidget(navA);
  Layout(a)->addWidget(grdAutent);
  F->dsNumAutent = new TQXSDataSource(this);
  F->dsNumAutent->SetDataSet(TabNumAutent);
  grdNumAutent = new TQXSDBGrid(b);
  grdNumAutent->setObjectName(QStringLiteral("grdNumAutent"));
  grdNumAutent->SetDataSource(F->dsNumAutent);
  grdNumAutent->AddColumn(QStringLiteral("NUMAUTENT"), QStringLiteral("Número"));
  grdNumAutent->AddColumn(QStringLiteral("TIPO"), QStringLiteral("Tipo"));
  auto* navN = new TQXSDBNavigator(b);
  navN->SetDataSource(F->dsNumAutent);
  Layout(b)->addWidget(navN);
  Layout(b)->addWidget(grdNumAutent);
  QWidget* rel = NovaPagina(sub, QStringLiteral("Relatórios"));
  Chk(rel, QStringLiteral("CxEmitirRecibo"), QStringLiteral("Imprimir Reci&bo"));
  // The three receipt reports share one list, so they offer the same choices while each field
  // keeps its own report. The session balance further down uses a separate list.
  Cmb(rel, QStringLiteral("CxRelReciboBaixaId"), QStringLiteral("Relatório de Recibo de &Baixa"),
      QStringLiteral("QryLkpRelRecibo"));
  Cmb(rel, QStringLiteral("CxRelReciboEstornoId"), QStringLiteral("Relatório de Recibo de &Estorno"),
      QStringLiteral("QryLkpRelRecibo"));
  Cmb(rel, QStringLiteral("CxRelReciboXCxID"), QStringLiteral("Relatório de Recibo de &Extrato"),
      QStringLiteral("QryLkpRelRecibo"));
  // The group title stands in for the label, which is why the label text is empty and the field
  // gets no entry in F->Rotulos.
  Cmb(NovoGrupo(rel, QStringLiteral("&Balanço de Sessão de Caixa  ")), QStringLiteral("CxRelBalSessaoId"), QString(),
      QStringLiteral("QryLkpRelBalSessao"));
  Layout(rel)->addStretch();
  Q_UNUSED(PcnSemAcelerador);
}
