/*
 * Runs the window where the stone lots of one movement item are listed, measured, numbered,
 * deleted and confirmed, with two functions that tell whether a movement offers it and open it.
 * The item's keys are read once, when the window is built, and shared by its queries. An edited
 * row goes from the grid to qLista, whose post handlers work out the quantity and write the row to
 * the database at once; the totals are then summed there, not from the grid. Confirming replaces
 * the item's lot rows in the movement module and sets the item's quantity, while cancelling hands
 * the item to CancelaLotesItem.
 */
#include "vInsercaoLotes.h"
#include "AssistenteCriacaoLotes.h"
#include "CriaCavalete.h"
#include "InsereCustom.h"
#include "MDCacheTMV.h"
#include "MDMovimentoServ.h"
#include "MDmMovimento.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSMDI.h"
#include "QXSViewTools.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "mLotesCustom.h"
#include "mselecaocriacao.h"
#include "db/TClientDataSet.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace {

// The order is part of the contract: AdaptaGrade and GridColExit address these columns by
// position. Position 5 is the length, 7 the thickness or width, 8 the calculated total, 9 the rack
// and 14 PARECERTEC, so a column inserted in the middle means renumbering them there.
const char* const kColunas[][2] = {{"IDLOTE", "ID Lote"},
                                   {"QTDUND", "Qtd.Und."},
                                   {"NUMBLORIGEM", "Nº Bloco"},
                                   {"IDAPONTAPRODUCAO", "Seq"},
                                   {"RGLOTE", "RG Lote"},
                                   {"COMPRIMENTOLIQUIDO", "Comprimento"},
                                   {"ALTURALIQUIDA", "Altura"},
                                   {"ESPESSURALIQUIDA", "Esp/Larg"},
                                   {"CALC", "Total"},
                                   {"CODCAVALETE", "Cavalete"},
                                   {"CODCLASSIFICACAO", "Cód. Class."},
                                   {"DESCCLASS", "Classificação"},
                                   {"CODFRENTE", "Cód. Frente"},
                                   {"DESCFRENTE", "Frente de Extração"},
                                   {"PARECERTEC", "Parecer"},
                                   {"CODLOCALIZACAO", "Cód. Localização"},
                                   {"DESCLOCAL", "Localização"}};

// For columns the caller cannot do without: the result is used with no null test. ValorCampo is
// the tolerant counterpart.
TField* Campo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// A null dataset or an absent column gives a null value, which the callers then read as 0 or as an
// empty text.
QVariant ValorCampo(TDataSet* D, const char* Nome)
{
  TField* f = D ? D->FindField(QString::fromLatin1(Nome)) : nullptr;
  return f ? f->Value() : QVariant();
}

// Coluna is put into the statement's text, so it must be a column name fixed in the code. A null
// parameter comes back as an empty text, which toInt and Numero turn into 0.
QString Parametro(int CodColigada, const char* Coluna)
{
  const QVariant v =
      ExecSQLValor(QStringLiteral("SELECT %1 FROM ZPARAMETROS(NOLOCK) WHERE CODCOLIGADA=:A").arg(QLatin1String(Coluna)),
                   {CodColigada}, QVariant());
  return v.isNull() ? QString() : v.toString().trimmed();
}

double Numero(const QString& Texto) { return QString(Texto).replace(u',', u'.').toDouble(); }

// Brazilian notation with three decimals: 1234.5 is shown as 1.234,500.
QString Tres(double V) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(V, 'f', 3); }

bool Editando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

}  // namespace

// Builds the datasets first, then the controls, and calls FormShow itself at the end, so the list
// is already open when the caller runs ShowModal. Modulo is kept by pointer and must outlive the
// window.
TfvInsercaoLotes::TfvInsercaoLotes(TdmMovimento* Modulo, QWidget* Owner) : TForm(Owner), FModulo(Modulo)
{
  SetName(QStringLiteral("fvInsercaoLotes"));
  SetCaption(QStringLiteral("Criação de Blocos/Chapas/Recortados"));
  TDataSet* cab = Modulo->TMov();
  TDataSet* item = Modulo->TItmMov();
  FCodColigada = ValorCampo(cab, "CODCOLIGADA").toInt();
  if (!FCodColigada)
    FCodColigada = CurrentCodColigada();
  // The item's own movement id wins; the header's serves while the item has none.
  FIdMov = ValorCampo(item, "IDMOV").isNull() ? ValorCampo(cab, "IDMOV").toInt() : ValorCampo(item, "IDMOV").toInt();
  const QString integracao = ValorCampo(cab, "IDINTEGRACAO").toString().trimmed();
  // IDINTEGRACAO is read as text and may be empty or not a number. It then falls back to FIdMov,
  // so that the statement's IN (:A,:INTEGRACAO) simply names the same movement twice.
  bool ok = false;
  const int idIntegracao = integracao.toInt(&ok);
  FIntegracao = ok ? idIntegracao : FIdMov;
  FNSeqItmMov = ValorCampo(item, "NSEQITMMOV").toInt();
  FIdPrd = ValorCampo(item, "IDPRD").toInt();

  qLista = new TQXSQuery(this);
  qLista->setObjectName(QStringLiteral("qLista"));
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  qLista->DatabaseName = db->DatabaseName;
  // The inner joins leave out a lot that has no TLOTEPRD row or no product. The order by RGLOTE is
  // a text order, which is why Renumera pads the sequence.
  qLista->SetSQLText(
      QStringLiteral("SELECT Z.CODCOLIGADA, Z.IDLOTE, Z.IDMOV, Z.QTDUND, Z.NUMBLORIGEM, Z.IDAPONTAPRODUCAO, Z.RGLOTE, "
                     "Z.COMPRIMENTOLIQUIDO, Z.ALTURALIQUIDA, Z.ESPESSURALIQUIDA, Z.QUANTIDADELIQUIDA, Z.CODCAVALETE, "
                     "Z.CODCLASSIFICACAO, Z.CODFRENTE, Z.PARECERTEC, Z.CODLOCALIZACAO, Z.DESCRICAOLOTE, Z.PESOLIQUIDO, "
                     "Z.PESOBRUTO, P.NOMEFANTASIA "
                     "FROM ZLOTEPRDCOMPL Z(NOLOCK) "
                     "JOIN TLOTEPRD T(NOLOCK) ON T.CODCOLIGADA = Z.CODCOLIGADA AND T.IDLOTE = Z.IDLOTE "
                     "JOIN TPRD P(NOLOCK) ON P.CODCOLIGADA = T.CODCOLIGADA AND P.IDPRD = T.IDPRD "
                     "LEFT JOIN TLOTEPRDCOMPL TC(NOLOCK) ON TC.CODCOLIGADA = Z.CODCOLIGADA AND TC.IDLOTE = Z.IDLOTE "
                     "WHERE Z.IDMOV IN (:A,:INTEGRACAO) AND Z.CODCOLIGADA=:B AND Z.NSEQITMMOV=:C ORDER BY Z.RGLOTE"));
  qLista->RequestLive = true;
  // Post only stores the row in the cache; qListaAfterPost sends it to the database, together with
  // the lot's number in the other table.
  qLista->SetCachedUpdates(true);
  updLista = new TUpdateSQL(this);
  updLista->setObjectName(QStringLiteral("updLista"));
  // The list joins several tables, so the update is written out for ZLOTEPRDCOMPL alone. The OLD_
  // parameters carry the key as it was read. A column made editable in the grid must also be
  // listed here, or its change would not be stored.
  updLista->ModifySQL = QStringList{QStringLiteral(
      "UPDATE ZLOTEPRDCOMPL SET CODLOCALIZACAO = :CODLOCALIZACAO, CODCAVALETE = :CODCAVALETE, COMPRIMENTOLIQUIDO = "
      ":COMPRIMENTOLIQUIDO, ESPESSURALIQUIDA = :ESPESSURALIQUIDA, QUANTIDADELIQUIDA = :QUANTIDADELIQUIDA, NUMBLORIGEM "
      "= :NUMBLORIGEM, RGLOTE = :RGLOTE, IDAPONTAPRODUCAO = :IDAPONTAPRODUCAO, ALTURALIQUIDA = :ALTURALIQUIDA, "
      "CODCLASSIFICACAO = :CODCLASSIFICACAO, CODFRENTE = :CODFRENTE, PARECERTEC = :PARECERTEC, QTDUND = :QTDUND "
      "WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDLOTE = :OLD_IDLOTE AND IDMOV = :OLD_IDMOV")};
  qLista->SetUpdateObject(updLista);
  {
    // Not a column of the statement: Calc fills it for each row through OnCalcFields.
    auto* f = new TFloatField(qLista);
    f->FieldName = QStringLiteral("CALC");
    f->setObjectName(QStringLiteral("qListaCALC"));
    f->FieldKind = fkCalculated;
    f->SetDataSet(qLista);
  }
  // the descriptions are looked up in their lists, so a code chosen in the grid shows its own
  const auto lista = [&](const char* Nome, const QString& Sql) {
    auto* q = new TQXSQuery(this);
    q->setObjectName(QString::fromLatin1(Nome));
    q->DatabaseName = db->DatabaseName;
    q->SetSQLText(Sql);
    return q;
  };
  qClassificacao = lista("qClassificacao", QStringLiteral("SELECT CODCLASSIFICACAO, DESCRICAO FROM "
                                                          "ZCLASSIFICACAO(NOLOCK) ORDER BY CODCLASSIFICACAO"));
  qFrente = lista("qFrente", QStringLiteral("SELECT CODFRENTE, DESCRICAO FROM ZFRENTEMATERIAL(NOLOCK) ORDER BY "
                                            "CODFRENTE"));
  qLocalizacao = lista("qLocalizacao", QStringLiteral("SELECT CODLOCALIZACAO, DESCRICAO FROM ZLOCALIZACAO(NOLOCK) "
                                                      "WHERE CODCOLIGADA=:A ORDER BY CODLOCALIZACAO"));
  // Builds a lookup field whose code column has the same name in the list and in the lookup table.
  // These fields are not in the statement or in the update, so only the code is stored.
  const auto descricao = [&](const char* Nome, const char* Chave, TDataSet* Lista) {
    auto* f = new TStringField(qLista);
    f->FieldName = QString::fromLatin1(Nome);
    f->setObjectName(QStringLiteral("qLista") + f->FieldName);
    f->FieldKind = fkLookup;
    f->LookupDataSet = Lista;
    f->KeyFields = QString::fromLatin1(Chave);
    f->LookupKeyFields = f->KeyFields;
    f->LookupResultField = QStringLiteral("DESCRICAO");
    f->Size = 100;
    f->SetDataSet(qLista);
  };
  descricao("DESCCLASS", "CODCLASSIFICACAO", qClassificacao);
  descricao("DESCFRENTE", "CODFRENTE", qFrente);
  descricao("DESCLOCAL", "CODLOCALIZACAO", qLocalizacao);
  qLista->OnCalcFields = [this](TDataSet* D) { qListaCalcFields(D); };
  // Rows are never added through the grid: the silent abort refuses the insertion, and new lots
  // come from btnnovoClick.
  qLista->BeforeInsert = [](TDataSet*) { throw EAbort(); };
  qLista->BeforePost = [this](TDataSet* D) { qListaBeforePost(D); };
  qLista->AfterPost = [this](TDataSet* D) { qListaAfterPost(D); };
  // Hooked at each opening, because these two columns come from the statement and not from the
  // fields built above. Changing the block or the sequence rebuilds the lot's number.
  qLista->AfterOpen = [this](TDataSet* D) {
    for (const char* c : {"IDAPONTAPRODUCAO", "NUMBLORIGEM"})
      if (TField* f = D->FindField(QString::fromLatin1(c)))
        f->OnChange = [this](TField*) { Renumera(qLista); };
  };
  dsLista = new TDataSource(this);
  dsLista->SetDataSet(qLista);

  auto* layout = new QVBoxLayout(this);
  auto* botoes = new QHBoxLayout;
  layout->addLayout(botoes);
  btnnovo = AddButton(this, botoes, "btnnovo", QStringLiteral("Novo"));
  btnExcluir = AddButton(this, botoes, "btnExcluir", QStringLiteral("Apagar Registros"));
  btnMulti = AddButton(this, botoes, "btnMulti", QStringLiteral("Alteração de Multiplos Registros"));
  SpeedButton3 = AddButton(this, botoes, "SpeedButton3", QStringLiteral("Confirmar"));
  SpeedButton4 = AddButton(this, botoes, "SpeedButton4", QStringLiteral("Cancelar"));
  connect(btnnovo, &QPushButton::clicked, this, Guarded([this] { btnnovoClick(); }));
  connect(btnExcluir, &QPushButton::clicked, this, Guarded([this] { btnExcluirClick(); }));
  connect(SpeedButton3, &QPushButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
  connect(SpeedButton4, &QPushButton::clicked, this, Guarded([this] { SpeedButton4Click(); }));
  connect(btnMulti, &QPushButton::clicked, this, Guarded([this] { btnMultiClick(); }));
  btnConfigurar = AddButton(this, botoes, "btnConfigurar", QStringLiteral("Configurar Colunas"));
  connect(btnConfigurar, &QPushButton::clicked, this, Guarded([this] { btnConfigurarClick(); }));
  auto* busca = new QHBoxLayout;
  layout->addLayout(busca);
  cbLocalizar = new QComboBox(this);
  cbLocalizar->setObjectName(QStringLiteral("cbLocalizar"));
  cbLocalizar->addItems({QStringLiteral("ID Lote"), QStringLiteral("Número")});
  // Searches by number at first; btnLocalizarClick takes position 0 for the lot id and any other
  // for the number.
  cbLocalizar->setCurrentIndex(1);
  busca->addWidget(cbLocalizar);
  edLocalizar = new QLineEdit(this);
  edLocalizar->setObjectName(QStringLiteral("edLocalizar"));
  busca->addWidget(edLocalizar);
  btnLocalizar = AddButton(this, busca, "btnLocalizar", QStringLiteral("Localizar"));
  connect(btnLocalizar, &QPushButton::clicked, this, Guarded([this] { btnLocalizarClick(); }));
  connect(edLocalizar, &QLineEdit::returnPressed, this, Guarded([this] { btnLocalizarClick(); }));
  // The row being edited is posted before the cursor moves. If the post is refused, the exception
  // leaves the cursor on that row with its values.
  const auto move = [&](const char* Nome, const char* Texto, void (TDataSet::*Passo)()) {
    QPushButton* b = AddButton(this, busca, Nome, QString::fromLatin1(Texto));
    connect(b, &QPushButton::clicked, this, Guarded([this, Passo] {
              PostaLista();
              (qLista->*Passo)();
            }));
    return b;
  };
  btnPrimeiro = move("btnPrimeiro", "<<", &TDataSet::First);
  btnAnterior = move("btnAnterior", "<", &TDataSet::Prior);
  btnProximo = move("btnProximo", ">", &TDataSet::Next);
  btnUltimo = move("btnUltimo", ">>", &TDataSet::Last);
  busca->addStretch(1);
  Grid = new TQXSDBGrid(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->MultiSelect = true;
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const auto& c : kColunas)
    Grid->AddColumn(QString::fromLatin1(c[0]), QString::fromUtf8(c[1]));
  Grid->Editing = true;
  Grid->SetDataSource(dsLista);
  Grid->OnColExit = [this](QObject*) { GridColExit(); };
  Grid->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers Shift) { GridKeyDown(Key, Shift); };
  // Whichever title is clicked, the search goes over to the lot id; the rows keep their order.
  Grid->OnTitleClick = [this](TColumn*) { cbLocalizar->setCurrentIndex(0); };
  SelecionarTodos = new QAction(QStringLiteral("Selecionar Todos"), this);
  DesmarcarTodos = new QAction(QStringLiteral("Desmarcar Todos"), this);
  NovoCavalete = new QAction(QStringLiteral("Novo Cavalete"), this);
  connect(SelecionarTodos, &QAction::triggered, this, [this] { Grid->selectAll(); });
  connect(DesmarcarTodos, &QAction::triggered, this, [this] { Grid->clearSelection(); });
  connect(NovoCavalete, &QAction::triggered, this, Guarded([this] { NovoCavaleteClick(); }));
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
    QMenu m;
    m.addActions({SelecionarTodos, DesmarcarTodos, NovoCavalete});
    m.exec(Grid->viewport()->mapToGlobal(P));
  });
  layout->addWidget(Grid, 1);
  auto* totais = new QHBoxLayout;
  layout->addLayout(totais);
  const auto total = [&](const char* Nome, const QString& Rotulo) {
    totais->addWidget(new QLabel(Rotulo, this));
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(Nome));
    totais->addWidget(l);
    return l;
  };
  lbTotalUnidades = total("lbTotalUnidades", QStringLiteral("Total Unidades:"));
  lbTotalMetragem = total("lbTotalMetragem", QStringLiteral("Total Metragem:"));
  lbTotalPesoLiquido = total("lbTotalPesoLiquido", QStringLiteral("Total Peso Líquido:"));
  lbTotalPesoBruto = total("lbTotalPesoBruto", QStringLiteral("Total Peso Bruto:"));
  // it ends through Confirmar or a confirmed Cancelar
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  resize(1000, 560);
  // Taken here and given back in the destructor; btnMultiClick needs the module's selection
  // dataset in between.
  GetDataModuleRef(dmselecao);
  FormShow();
}

TfvInsercaoLotes::~TfvInsercaoLotes()
{
  qLista->Close();
  ReleaseDataModuleRef(dmselecao);
}

// The order matters. The product type comes first, since Calc and AdaptaGrade depend on it; the
// lookup lists are opened before the list that shows their descriptions; the stored grid layout is
// loaded last, over the columns AdaptaGrade has arranged.
void TfvInsercaoLotes::FormShow()
{
  FTipoPrd = LeTipoPrd(FCodColigada, FIdPrd, false);
  // The last character of the parameter picks the product column that holds the material: a value
  // ending in 2 reads CODTB2FAT. Outside 1 to 5 no material is read, and MarcaConfirmados skips
  // its test for repeated numbers.
  const QString tabela = Parametro(FCodColigada, "CODTABTIPOMATERIAL");
  FDigitoMaterial = tabela.isEmpty() ? 0 : tabela.right(1).toInt();
  if (FDigitoMaterial >= 1 && FDigitoMaterial <= 5)
    FMaterial = ExecSQLValor(QStringLiteral("SELECT CODTB%1FAT FROM TPRD(NOLOCK) WHERE CODCOLIGADA=:A AND IDPRD=:B")
                                 .arg(FDigitoMaterial),
                             {FCodColigada, FIdPrd}, QVariant())
                    .toString();
  SetCaption(QStringLiteral("Lançamento em Estoque |  ") + ValorCampo(FModulo->TItmMov(), "DESCPRD").toString());
  // The grid and the multiple change are open to editing only while the header or the item is
  // being inserted; for a stored movement merely opened or edited, the list is read only.
  const TDataSetState sc = FModulo->TMov()->State(), si = FModulo->TItmMov()->State();
  const bool inserindo = sc == dsInsert || si == dsInsert;
  Grid->setEnabled(true);
  Grid->ReadOnly = !inserindo;
  dsLista->AutoEdit = inserindo;
  btnMulti->setEnabled(inserindo);
  qClassificacao->Open();
  qFrente->Open();
  qLocalizacao->ParamByName(QStringLiteral("A"))->SetAsInteger(FCodColigada);
  qLocalizacao->Open();
  AbreLista();
  AdaptaGrade();
  CarregaConfigGrid(Grid);
}

// Fits the columns to the product type in two passes: the read-only defaults for all, then the
// type's lists of positions in kColunas. A type not listed keeps the defaults and the columns'
// present visibility.
void TfvInsercaoLotes::AdaptaGrade()
{
  struct TAdapta {
    QList<int> Ocultas, Mostradas;
    const char* Rotulo7;
    QList<int> Editaveis, SoLeitura;
  };
  // the id, the thickness, the total and the rack are read only by design
  for (int c = 0; c < Grid->ColumnCount(); ++c)
    Grid->Columns(c)->ReadOnly = c == 0 || (c >= 7 && c <= 9);
  TAdapta a;
  switch (FTipoPrd) {
  // For a block, column 7 is its width: it is relabelled and freed for typing, while units, block
  // number, sequence and rack are hidden.
  case tpBloco: a = {{1, 2, 3, 9}, {14}, "Larg", {5, 6, 7}, {}}; break;
  // Slabs are numbered by block and sequence, so column 3 is shown, along with the rack; the
  // number, length and height are typed and the thickness stays locked.
  case tpChapaBruta:
  case tpChapaBeneficiada: a = {{1, 14}, {3, 9}, "Esp", {4, 5, 6}, {7}}; break;
  // Standard cut pieces have their three measures locked and show the units; the personalized ones
  // below free length and height.
  case tpRecortadoPadrao: a = {{2, 3, 9, 14}, {1}, "Esp", {}, {5, 6, 7}}; break;
  case tpRecortadoPersonalizado: a = {{2, 3, 9, 14}, {1}, "Esp", {5, 6}, {7}}; break;
  default: return;
  }
  for (int c : a.Ocultas)
    Grid->Columns(c)->SetVisible(false);
  for (int c : a.Mostradas)
    Grid->Columns(c)->SetVisible(true);
  for (int c : a.Editaveis)
    Grid->Columns(c)->ReadOnly = false;
  for (int c : a.SoLeitura)
    Grid->Columns(c)->ReadOnly = true;
  Grid->Columns(7)->Title.Caption = QString::fromLatin1(a.Rotulo7);
  Grid->ApplyColumnLayout();
}

// Reads the rows again from the database, as needed after new lots, deletions and multiple changes
// made outside qLista. The cursor position is lost, so a caller that wants to stay on a lot must
// locate it again, as btnMultiClick does.
void TfvInsercaoLotes::AbreLista()
{
  qLista->Close();
  qLista->ParamByName(QStringLiteral("A"))->SetAsInteger(FIdMov);
  qLista->ParamByName(QStringLiteral("INTEGRACAO"))->SetValue(FIntegracao);
  qLista->ParamByName(QStringLiteral("B"))->SetAsInteger(FCodColigada);
  qLista->ParamByName(QStringLiteral("C"))->SetAsInteger(FNSeqItmMov);
  qLista->Open();
  CalculaTotais();
}

// The quantity of one lot from its measures. Blocks are brought to three decimals here, while
// slabs and cut pieces keep what QuantidadeLote returns. Cut pieces also pass their units. The
// comparison in the default branch relies on the enumeration's order: the types from
// tpRecortadoPadrao up count as cut pieces. Any other type keeps the stored quantity.
double TfvInsercaoLotes::Calc(TDataSet* D) const
{
  const double c = Campo(D, "COMPRIMENTOLIQUIDO")->AsFloat(), a = Campo(D, "ALTURALIQUIDA")->AsFloat(),
               e = Campo(D, "ESPESSURALIQUIDA")->AsFloat();
  switch (FTipoPrd) {
  case tpBloco: return ArredondaPorDecimal(3, QuantidadeLote(tpBloco, c, a, e));
  case tpChapaBruta:
  case tpChapaBeneficiada: return QuantidadeLote(FTipoPrd, c, a, e);
  default:
    if (FTipoPrd >= tpRecortadoPadrao)
      return QuantidadeLote(FTipoPrd, c, a, e, Campo(D, "QTDUND")->AsInteger());
    return Campo(D, "QUANTIDADELIQUIDA")->AsFloat();
  }
}

// The grid's total uses the same Calc as qListaBeforePost, so what is shown agrees with what is
// stored.
void TfvInsercaoLotes::qListaCalcFields(TDataSet* D) { Campo(D, "CALC")->SetAsFloat(Calc(D)); }

// Rebuilds the lot's number from block and sequence, with at least two digits: block 123 with
// sequence 7 gives 123.07, with sequence 12 it gives 123.12. The padding keeps 2 ahead of 10 in
// the list's text order. A number typed by hand lasts until the block or the sequence changes
// again.
void TfvInsercaoLotes::Renumera(TDataSet* D)
{
  // The flag keeps a change made by this method from entering it again, and outside an edit or
  // insertion there is no row to write to.
  if (FRenumerando || !Editando(D))
    return;
  FRenumerando = true;
  const int seq = Campo(D, "IDAPONTAPRODUCAO")->AsInteger();
  const QString bloco = Campo(D, "NUMBLORIGEM")->AsString();
  Campo(D, "RGLOTE")
      ->SetAsString(bloco + (seq < 10 ? QStringLiteral(".0") : QStringLiteral(".")) + QString::number(seq));
  FRenumerando = false;
}

// Checks the row and completes it. Any exception here stops the post, so the row stays in edit and
// nothing reaches the database.
void TfvInsercaoLotes::qListaBeforePost(TDataSet* D)
{
  // a lot of no units would divide the totals by zero
  if (FTipoPrd >= tpRecortadoPadrao && Campo(D, "QTDUND")->AsInteger() < 1)
    throw Exception(QStringLiteral("Informe a quantidade de recortados  !"));
  // Blocks and slabs each have their own limit parameter; other types have none and skip the
  // check.
  const char* coluna = FTipoPrd == tpBloco                                          ? "CAMPOEXT4M2"
                       : FTipoPrd == tpChapaBruta || FTipoPrd == tpChapaBeneficiada ? "CAMPOEXT4M3"
                                                                                    : nullptr;
  const double calc = Calc(D);
  if (coluna) {
    // An empty or zero parameter means no limit, and a quantity equal to the limit passes: with
    // "12,5", 12.5 is accepted and 12.501 refused.
    const double limite = Numero(Parametro(FCodColigada, coluna));
    if (limite != 0 && limite < calc) {
      // The message is shown here and the abort is silent, so the user sees a single notice.
      ShowMessage(QStringLiteral("Medida é Maior do que o Limite Parametrizado . Cancele para prosseguir "));
      throw EAbort();
    }
  }
  // Written while the row is still in edit, so the quantity goes out in the same update as the
  // measures it comes from.
  Campo(D, "QUANTIDADELIQUIDA")->SetAsFloat(calc);
}

// The number is held in two tables, NUMLOTE and RGLOTE, and both are written in one transaction so
// that they cannot differ.
void TfvInsercaoLotes::qListaAfterPost(TDataSet* D)
{
  EmTransacaoMov([&] {
    ExecSQLCommand(QStringLiteral("UPDATE TLOTEPRD SET NUMLOTE=:A WHERE IDLOTE=:B AND CODCOLIGADA=:C"),
                   {Campo(D, "RGLOTE")->AsString(), Campo(D, "IDLOTE")->AsInteger(),
                    Campo(D, "CODCOLIGADA")->AsInteger()});
    D->ApplyUpdates();
  });
  // The cache is cleared only after the transaction has succeeded; the totals come last because
  // they are summed from the database.
  D->CommitUpdates();
  CalculaTotais();
}

// Leaving a cell saves the whole row, so the checks in qListaBeforePost run at each column change
// and not only at the end of the row.
void TfvInsercaoLotes::GridColExit()
{
  PostaLista();
  // measures are typed row after row: the last measure leads to the next row's length
  const TField* f = Grid->SelectedField();
  const QString campo = f ? f->FieldName.toUpper() : QString();
  const bool chapa = FTipoPrd == tpChapaBruta || FTipoPrd == tpChapaBeneficiada;
  if ((chapa && campo == QLatin1String("ALTURALIQUIDA")) ||
      (FTipoPrd == tpBloco && campo == QLatin1String("ESPESSURALIQUIDA"))) {
    // For slabs the height is the last measure, for blocks the width; column 5 is the length. On
    // the last row Next has nowhere to go, and the cursor returns to that row's own length.
    qLista->Next();
    Grid->SetSelectedIndex(5);
  }
}

// Handles plain Enter only; with Ctrl the key goes on untouched.
void TfvInsercaoLotes::GridKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
  if ((Key != Qt::Key_Return && Key != Qt::Key_Enter) || (Shift & Qt::ControlModifier))
    return;
  // Zero tells the grid that the key has been dealt with.
  Key = 0;
  if (Grid->EditorMode()) {
    // from a cell editor Enter goes on to the next control
    if (!Grid->PostEditor())
      return;
    // Follows the focus chain past the grid's own children and anything hidden, disabled, in
    // another window or not reachable by Tab. Coming back to the grid ends the search with the
    // focus unchanged.
    for (QWidget* w = Grid->nextInFocusChain(); w && w != Grid; w = w->nextInFocusChain())
      if (!Grid->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
          w->window() == window()) {
        w->setFocus(Qt::TabFocusReason);
        return;
      }
    return;
  }
  // from the grid, to the next column shown (after the last, the first)
  const int n = Grid->ColumnCount();
  // The remainder wraps from the last column to the first: with 17 columns, from 16 the next is 17
  // % 17 = 0. Hidden columns are passed over, so for a block Enter goes from 0 to 4.
  for (int i = 1; i <= n; ++i) {
    const int c = (Grid->SelectedIndex() + i) % n;
    if (Grid->Columns(c)->Visible()) {
      Grid->SetSelectedIndex(c);
      return;
    }
  }
}

// Does nothing when no row is being edited. A refused post raises, which stops the calling action
// before it starts.
void TfvInsercaoLotes::PostaLista()
{
  if (Editando(qLista))
    qLista->Post();
}

// Sums the stored rows, so a change counts only once it has been applied. In the metragem
// expression the units cancel out: 4.5 * 3 / 3 is 4.5 again. NULLIF turns zero units into a null,
// which SUM ignores instead of failing.
void TfvInsercaoLotes::CalculaTotais()
{
  const QVariantList chave{FIdMov, FNSeqItmMov, FCodColigada};
  const auto soma = [&](const QString& Expressao) {
    return ExecSQLValor(QStringLiteral("SELECT %1 FROM ZLOTEPRDCOMPL(NOLOCK) WHERE IDMOV=:A AND NSEQITMMOV=:B AND "
                                       "CODCOLIGADA=:C")
                            .arg(Expressao),
                        chave, 0)
        .toDouble();
  };
  lbTotalUnidades->setText(QString::number(qint64(soma(QStringLiteral("SUM(QTDUND)")))));
  // lots of no units are refused, so the division stands
  lbTotalMetragem->setText(
      Tres(ArredondaPorDecimal(3, soma(QStringLiteral("Sum((quantidadeliquida*QTDUND)/NULLIF(qtdund, 0))")))));
  lbTotalPesoLiquido->setText(Tres(ArredondaPorDecimal(3, soma(QStringLiteral("SUM(PESOLIQUIDO)")))));
  lbTotalPesoBruto->setText(Tres(ArredondaPorDecimal(3, soma(QStringLiteral("SUM(PESOBRUTO)")))));
}

// Posts the current row first, since reopening the list would drop an edit in progress. The list
// is read again however the dialog ends.
void TfvInsercaoLotes::btnnovoClick()
{
  PostaLista();
  TItemLoteCustom item;
  item.CodColigada = FCodColigada;
  item.IdMov = FIdMov;
  item.NSeqItmMov = FNSeqItmMov;
  item.IdPrd = FIdPrd;
  item.DescPrd = ValorCampo(FModulo->TItmMov(), "DESCPRD").toString();
  item.CodCfo = ValorCampo(FModulo->TMov(), "CODCFO");
  item.CodColCfo = ValorCampo(FModulo->TMov(), "CODCOLCFO");
  const QVariant saida = ValorCampo(FModulo->TMov(), "DATASAIDA");
  // The entry date is the movement's DATASAIDA, or DATAEMISSAO while that one is null.
  item.DataEntrada = (saida.isNull() ? ValorCampo(FModulo->TMov(), "DATAEMISSAO") : saida).toDate();
  {
    TfInsereCustom f(item, FTipoPrd, this);
    f.ShowModal();
  }
  AbreLista();
}

void TfvInsercaoLotes::btnConfigurarClick()
{
  TfQXSViewConfig d(this);
  d.Executa(Grid);
}

// The id must be a whole number and match exactly; a text that isn't one counts as not found. The
// number ignores case and matches by its beginning, so "123.0" finds 123.01.
void TfvInsercaoLotes::btnLocalizarClick()
{
  PostaLista();
  const QString texto = edLocalizar->text().trimmed();
  bool achou = false;
  if (cbLocalizar->currentIndex() == 0) {
    bool ok = false;
    const int id = texto.toInt(&ok);
    achou = ok && qLista->Locate(QStringLiteral("IDLOTE"), id);
  } else
    achou = qLista->Locate(QStringLiteral("RGLOTE"), texto, loCaseInsensitive | loPartialKey);
  if (!achou)
    MessageDlg(QStringLiteral("Nenhum registro encontrado !"), mtWarning, mbOK);
}

void TfvInsercaoLotes::btnExcluirClick()
{
  if (Application->MessageBox(QStringLiteral("Confirma a exclusão dos lotes ?"), QStringLiteral("Confirma"),
                              MB_OKCANCEL) != IDOK)
    return;
  // Ids and descriptions are collected before the first deletion, because the log needs the
  // description after the lot is gone. Grid rows count from 0 and records from 1, hence the + 1.
  // With no row selected nothing is deleted.
  QList<QPair<int, QString>> lotes;
  for (int linha : Grid->SelectedRows()) {
    qLista->SetRecNo(linha + 1);
    lotes.append({Campo(qLista, "IDLOTE")->AsInteger(), Campo(qLista, "RGLOTE")->AsString() + QStringLiteral(" - ") +
                                                            Campo(qLista, "DESCRICAOLOTE")->AsString()});
  }
  TDataSet* itens = FModulo->DataSetPorNome(QStringLiteral("TItmLotePrd"));
  // Each lot has its own transaction: if one fails, those before it stay deleted.
  for (const auto& [idLote, descricao] : lotes) {
    // the lot, its rows and its log row go together
    EmTransacaoMov([&] {
      ExecSQLCommand(QStringLiteral("exec sp_apagalotes :a,:b"), {FCodColigada, idLote});
      // The insert names no columns, so the ten values must keep the order of the table's columns.
      ExecSQLCommand(QStringLiteral("INSERT INTO ZLOGLOTEPRD VALUES(:a,:b,:c,:d,:e,:f,:g,:h,:j,:l)"),
                     {FCodColigada,
                      QXSAutoInc()->NextValueFor(FCodColigada, QStringLiteral("Z"), QStringLiteral("IDLOG")), idLote,
                      QXSApplication()->GetCodUsuario(), QDateTime::currentDateTime(), QVariant(),
                      QStringLiteral("DELETE"), QStringLiteral("DELETE"), descricao,
                      QStringLiteral("Lote apagado na Tela de Inclusão de Lotes - Idmov:") + QString::number(FIdMov)});
    });
    // The movement module holds its own row for the lot, which has to go too, or the item would
    // still refer to a deleted lot. Delete relies on LocalizaLoteItem having placed the dataset on
    // that row.
    if (itens && itens->Active() && FModulo->LocalizaLoteItem(FIdMov, FNSeqItmMov, idLote)) {
      itens->Delete();
      // a stored movement's lot row goes now; a new one's never reached the database
      if (FModulo->TMov()->State() != dsInsert && itens->UpdatesPending()) {
        itens->ApplyUpdates();
        itens->CommitUpdates();
      }
    }
  }
  AbreLista();
}

// Declining the question also closes the window, with mrCancel, whereas declining in Cancelar
// returns to the list. If MarcaConfirmados raises, the modal result isn't set and the window stays
// open.
void TfvInsercaoLotes::SpeedButton3Click()
{
  PostaLista();
  if (Application->MessageBox(QStringLiteral("Confirma as alterações ?"), QStringLiteral("Confirma"), MB_OKCANCEL) !=
      IDOK) {
    SetModalResult(mrCancel);
    return;
  }
  MarcaConfirmados();
  SetModalResult(mrOk);
}

// Works in a fixed order: test for repeated numbers, confirm the lots in the database, replace the
// item's lot rows in the module, then set the item's quantities. An exception in the first two
// steps leaves the module's rows untouched.
void TfvInsercaoLotes::MarcaConfirmados()
{
  // the duplicate test with the material's column, then every lot confirmed or none
  if (Parametro(FCodColigada, "LIBERANUMLOTE").toInt() == 0 && FDigitoMaterial >= 1 && FDigitoMaterial <= 5) {
    // The test runs when LIBERANUMLOTE is 0 or empty. A number is repeated when a different lot of
    // the company has it on a product with the same material and the same CODTB3FAT; two lots of
    // this very item count as well, as their ids differ.
    const QVariant codTb3 =
        ExecSQLValor(QStringLiteral("SELECT CODTB3FAT FROM TPRD(NOLOCK) WHERE CODCOLIGADA=:A AND IDPRD=:B"),
                     {FCodColigada, FIdPrd}, QVariant());
    // the list is walked with its grid held still
    QString repetido;
    // Every way out of the walk must enable the controls again, hence the call both in the catch
    // and after it.
    qLista->DisableControls();
    try {
      for (qLista->First(); !qLista->Eof() && repetido.isEmpty();)
        if (!ExistsSQL(QStringLiteral(
                           "SELECT 1 FROM ZLOTEPRDCOMPL(NOLOCK) join tloteprd(NOLOCK) on "
                           "zloteprdcompl.idlote=tloteprd.idlote and "
                           "zloteprdcompl.codcoligada=tloteprd.codcoligada join tprd(nolock) on "
                           "tloteprd.idprd=tprd.idprd and tprd.codcoligada=tloteprd.codcoligada WHERE "
                           "ZLOTEPRDCOMPL.IDLOTE<> :A AND RGLOTE=:B AND tprd.CODTB%1FAT= :C AND CODTB3FAT= :D "
                           "AND ZLOTEPRDCOMPL.CODCOLIGADA=:E ")
                           .arg(FDigitoMaterial),
                       {Campo(qLista, "IDLOTE")->AsInteger(), Campo(qLista, "RGLOTE")->AsString(), FMaterial, codTb3,
                        FCodColigada}))
          qLista->Next();
        else  // the list stays on the repeated lot
          repetido = Campo(qLista, "RGLOTE")->AsString();
    } catch (...) {
      qLista->EnableControls();
      throw;
    }
    qLista->EnableControls();
    if (!repetido.isEmpty()) {
      Application->MessageBox(QStringLiteral("O lote %1 está repetido !").arg(repetido), QStringLiteral("Aviso"),
                              MB_OK | MB_ICONWARNING);
      throw EAbort();
    }
  }
  QString unidades;
  QList<TLoteItemConfirmado> lotes;
  // EAbort has to be caught ahead of Exception, its base, and passes on silently. Other errors are
  // shown here and turned into an abort, so the message appears once and the window remains open.
  try {
    lotes = ConfirmaLotesItem(FCodColigada, FIdMov, FNSeqItmMov, FIdPrd, &unidades);
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& e) {
    Application->MessageBox(e.Message(), QStringLiteral("Aviso"), MB_OK | MB_ICONWARNING);
    throw EAbort();
  }
  // The lot rows may not have been opened yet, and they are walked and appended to below.
  TDataSet* itens = FModulo->DataSetPorNome(QStringLiteral("TItmLotePrd"));
  if (!itens->Active())
    itens->Open();
  // the numbers the new rows show, read in one go
  if (!lotes.isEmpty())
    FModulo->CarregaLotes(QStringLiteral("CODCOLIGADA = :1 AND IDLOTE IN (SELECT IDLOTE FROM ZLOTEPRDCOMPL WHERE "
                                         "CODCOLIGADA = :2 AND IDMOV = :3 AND NSEQITMMOV = :4)"),
                          {FCodColigada, FCodColigada, FIdMov, FNSeqItmMov});
  TDataSet* item = FModulo->TItmMov();
  double soma = 0;
  // the rows go in with the item's grids held still
  itens->DisableControls();
  // The item's old rows are removed first, so confirming twice doesn't double them; other items'
  // rows are kept. Delete already brings up the following row, so Next is called only when nothing
  // was deleted.
  try {
    for (itens->First(); !itens->Eof();)
      if (Campo(itens, "NSEQITMMOV")->AsInteger() == FNSeqItmMov)
        itens->Delete();
      else
        itens->Next();
    // The fields are found once for the whole loop. NUMLOTE and QUANTIDADEARECEBER may be absent
    // from the dataset and are tested before use; the other four are required.
    TField* numero = itens->FindField(QStringLiteral("NUMLOTE"));
    TField* aReceber = itens->FindField(QStringLiteral("QUANTIDADEARECEBER"));
    TField* coligada = Campo(itens, "CODCOLIGADA");
    TField* idLote = Campo(itens, "IDLOTE");
    TField* quantidade = Campo(itens, "QUANTIDADE2");
    TField* nseq = Campo(itens, "NSEQITMMOV");
    CalculaAoGravar(itens, [&] {
      for (const TLoteItemConfirmado& l : lotes) {
        itens->Append();
        coligada->SetAsInteger(FCodColigada);
        idLote->SetAsInteger(l.IdLote);
        if (numero)
          numero->SetAsString(l.RgLote);
        quantidade->SetAsFloat(l.Calc);
        if (aReceber)
          aReceber->SetAsFloat(l.Calc);
        nseq->SetAsInteger(FNSeqItmMov);
        itens->Post();
        soma += l.Calc;
      }
    });
  } catch (...) {
    itens->EnableControls();
    throw;
  }
  itens->EnableControls();
  if (!Editando(item))
    item->Edit();
  // Brought to three decimals once, after the addition, so that the lots' own rounding doesn't
  // pile up in the item.
  soma = ArredondaPorDecimal(3, soma);
  // The three quantities take the same value, each only if the item has the field. The item is
  // left in edit: posting it is up to the caller.
  for (const char* c : {"QUANTIDADE", "QUANTIDADEORIGINAL", "QUANTIDADEARECEBER"})
    if (TField* f = item->FindField(QString::fromLatin1(c)))
      f->SetAsFloat(soma);
  // Takes the units text filled in by ConfirmaLotesItem; an empty one is stored as null.
  if (TField* f = item->FindField(QStringLiteral("CAMPOLIVRE")))
    f->SetValue(unidades.isEmpty() ? QVariant() : QVariant(unidades));
}

// Undoes from the inside out: the row in edit, then the cached changes, then what the database
// holds for this item. Declining the question leaves everything as it was.
void TfvInsercaoLotes::SpeedButton4Click()
{
  if (Application->MessageBox(QStringLiteral("Confirma cancelar as alterações ?"), QStringLiteral("Confirma"),
                              MB_OKCANCEL) != IDOK)
    return;
  if (Editando(qLista))
    qLista->Cancel();
  qLista->CancelUpdates();
  CancelaLotesItem(FCodColigada, FIdMov, FNSeqItmMov);
  SetModalResult(mrCancel);
}

void TfvInsercaoLotes::btnMultiClick()
{
  // The selection is read before the post and before the list is walked or reopened, as the rows
  // are known only by their position.
  const QList<int> linhas = Grid->SelectedRows();
  if (linhas.isEmpty())
    throw Exception(QStringLiteral("Selecione ao menos um lote para prosseguir !"));
  PostaLista();
  // The loop below moves the cursor and the list is reopened afterwards, so the current lot is
  // remembered by its id.
  const QVariant atual = qLista->IsEmpty() ? QVariant() : QVariant(Campo(qLista, "IDLOTE")->AsInteger());
  // The selection dataset belongs to a shared module. It is emptied before use, so no earlier lots
  // slip in, and again afterwards.
  TClientDataSet* s = dmselecao->cdsSelecao;
  s->EmptyDataSet();
  qLista->DisableControls();
  for (int linha : linhas) {
    qLista->SetRecNo(linha + 1);
    s->Append();
    Campo(s, "IDLOTE")->SetAsInteger(Campo(qLista, "IDLOTE")->AsInteger());
    s->Post();
  }
  qLista->EnableControls();
  AlteraLotesMultiplos(dmselecao->Lotes(), this);
  s->EmptyDataSet();
  AbreLista();
  if (atual.isValid())
    qLista->Locate(QStringLiteral("IDLOTE"), atual);
}

void TfvInsercaoLotes::NovoCavaleteClick()
{
  TfdlgCavalete d(this);
  d.ShowModal();
}

// Tells whether the item's lots are handled by the custom routine. A missing module, service or
// movement type, or a type without lot control, answers false before any query; so does a type
// whose INCLUIRNOVOSLOTES isn't 1.
bool MostraRotinaCustomizada(TdmMovimento* Modulo)
{
  TMovimentoServ* s = Modulo ? Modulo->Serv() : nullptr;
  if (!s || !s->Tmv() || !s->Tmv()->ControlaLote())
    return false;
  return ExecSQLValor(QStringLiteral("SELECT INCLUIRNOVOSLOTES FROM ZPARAMTMV(NOLOCK) WHERE CODCOLIGADA=:A AND "
                                     "CODTMV=:B"),
                      {Modulo->GetCodColigada(), s->GetCodTmv()}, 0)
             .toInt() == 1;
}

// Opens the lot window that suits the movement type, after checking the header. Modulo and its
// service must exist: unlike MostraRotinaCustomizada, this function doesn't test them.
void RotinaCustomizadaItem(TdmMovimento* Modulo, QWidget* Owner)
{
  TDataSet* cab = Modulo->TMov();
  const QString codTmv = Modulo->Serv()->GetCodTmv();
  const int coligada = Modulo->GetCodColigada();
  const auto tipo = [&](const char* Coluna) {
    return ExecSQLValor(QStringLiteral("SELECT %1 FROM TTMV(NOLOCK) WHERE CODCOLIGADA=:A AND CODTMV=:B")
                            .arg(QLatin1String(Coluna)),
                        {coligada, codTmv}, QVariant())
        .toString()
        .trimmed();
  };
  // A type with "E" as both issuer and recipient needs no customer or supplier; any other must
  // have CODCFO filled in.
  const bool semParceiro = tipo("TIPOEMITENTE") == QLatin1String("E") && tipo("TIPODESTIN") == QLatin1String("E");
  if (!semParceiro && ValorCampo(cab, "CODCFO").toString().trimmed().isEmpty())
    throw Exception(QStringLiteral("Selecione o Cliente/Fornecedor antes de prosseguir !"));
  // Only an EDICAOSAIDA of "N" excuses the date; an empty setting still requires it.
  if (tipo("EDICAOSAIDA") != QLatin1String("N") && ValorCampo(cab, "DATASAIDA").isNull())
    throw Exception(QStringLiteral("Informe a data emissão/entrada do movimento !"));
  // A type with no ZPARAMTMV row isn't set up for this routine, and the function ends without a
  // message.
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM ZPARAMTMV(NOLOCK) WHERE CODCOLIGADA=:A AND CODTMV=:B"),
                 {coligada, codTmv}))
    return;
  // The first character of the code decides: a code such as 1.2.01 opens this window to create
  // lots, while one starting with 2, 3 or 4 goes to the selection of existing lots. Other codes
  // open nothing.
  if (codTmv.startsWith(u'1')) {
    TfvInsercaoLotes v(Modulo, Owner);
    v.ShowModal();
  } else if (codTmv.startsWith(u'2') || codTmv.startsWith(u'3') || codTmv.startsWith(u'4')) {
    // The selection window is reached by its menu name, so its registration is checked first and
    // its absence reported to the user.
    if (!IsMenuTargetRegistered(QStringLiteral("TfLotesCustom")))
      throw Exception(QStringLiteral("A seleção de lotes não está disponível nesta instalação."));
    TfQXSMDI::RunTarget(QStringLiteral("TfLotesCustom"));
  }
}
