/*
 * Finds municipality data that does not match the official table GMUNICIPIO and lets the user map
 * each distinct code, state and name to an official row or mark it as foreign.
 * ListaMunicipiosAConverter builds the work list in SQL, and ShowModal loads it with automatic
 * suggestions into one in-memory dataset and the official list into another. The handlers change
 * only the first dataset, while FAssociados counts its rows flagged REGISTROATUALIZADO.
 * GravaAssociacoes then writes the flagged rows back, one transaction per row, and reloads the
 * list from the database.
 */
#include "TBdConvMunicipio.h"
#include "Main.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSMDI.h"
#include "QXSGeneralForms.h"
#include "QXSProgress.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>

namespace {

// State code given to foreign municipalities. It has to fit the two characters of
// CODETDMUNICIPIONOVO, and AssociaMunicipio makes sure GETD has a row for it.
const QString kEstrangeiro = QStringLiteral("--");
// unsaved associations are offered for saving this often
constexpr int kMinutos30 = 30 * 60 * 1000;

// The text without its trailing blanks.
QString ConvTexto(TField* F)
{
  // Null and blank both end up as an empty string, so callers test a single condition for an
  // absent value.
  QString t = F->IsNull() ? QString() : F->AsString();
  while (!t.isEmpty() && t.back().isSpace())
    t.chop(1);
  return t;
}

// The code, state and name columns of one address of FCFO.
struct TFonteMunicipio {
  // These names are pasted into the SQL text as identifiers, so they must be plain column names
  // and never user input.
  const char* Codigo;
  const char* Estado;
  const char* Nome;
};

// Both the listing query and the update in GravaAssociacao loop over this table, so an address
// added here is listed and saved alike.
const TFonteMunicipio kFontesCfo[] = {
    {"CODMUNICIPIO", "CODETD", "CIDADE"},
    {"CODMUNICIPIOENTREGA", "CODETDENTREGA", "CIDADEENTREGA"},
    {"CODMUNICIPIOPGTO", "CODETDPGTO", "CIDADEPGTO"},
};

// Blank texts count as absent; texts compare as the database's text columns do, without
// case or accents, on every backend.
QString ConvPresente(const QString& Coluna) { return QStringLiteral("NULLIF(RTRIM(%1), '') COLLATE QXCI").arg(Coluna); }

// Tables such as DFILIAL and XNACIONALIDADE may not exist in the connected database; SQL that
// names them is built or run only after this check.
bool ConvExisteTabela(const char* Tabela) { return ExisteTabela(DefaultConnection(), QString::fromLatin1(Tabela)); }

// The nationality text of a person is no official name, or more than one.
QString NacionalidadeAmbigua(const QString& Nome)
{
  // True for zero matches or for two or more, false for exactly one: a name shared by two official
  // municipalities gives 2 <> 1 and is kept for the user to decide. Nome is an SQL expression such
  // as a column name, not a value, because it is inserted into the text.
  return QStringLiteral(
             "(SELECT COUNT(*) FROM GMUNICIPIO M WHERE M.NOMEMUNICIPIO COLLATE QXCI = RTRIM(%1) COLLATE QXCI) <> 1")
      .arg(Nome);
}

QVariant ConvTextoOuNulo(const QString& Valor)
{
  // The null variant still carries the string type, so an empty text is written as NULL rather
  // than as an empty string.
  return Valor.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(Valor);
}

// Copies every non-null column of Origem into the column of the same name of Destino.
void CopiaCamposRegistro(TDataSet* Origem, TDataSet* Destino)
{
  // With either dataset closed this does nothing and raises no error.
  if (!Origem->Active() || !Destino->Active())
    return;
  try {
    // A record just appended is already in insert state and is filled as it is; otherwise the
    // current record is opened for editing. Posting is left to the caller.
    if (Destino->State() != dsEdit && Destino->State() != dsInsert)
      Destino->Edit();
    for (int i = 0; i < Origem->FieldCount(); ++i) {
      TField* o = Origem->Fields(i);
      // A null source column leaves the destination field as it was instead of clearing it.
      if (o->IsNull())
        continue;
      // Columns are matched by name, and those the destination lacks are skipped, which lets
      // "select *" feed a dataset with fewer fields.
      if (TField* d = Destino->FindField(o->FieldName))
        d->SetValue(o->AsVariant());
    }
  } catch (const Exception&) {
    // The original error is replaced by one general message, so its details do not reach the user.
    throw Exception(QStringLiteral("Erro durante cópia de registros"));
  }
}

QIcon IconeAssociacao(bool Associado)
{
  // The grid cells and the legend both take their picture from here, which keeps them in
  // agreement.
  return QApplication::style()->standardIcon(Associado ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton);
}

// The first column of the list: one picture for the associated rows, another for the rest.
class TIconeAssociacao : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    // Works on a copy because the option is received as const and its text is changed below.
    QStyleOptionViewItem o(Option);
    initStyleOption(&o, Index);
    // Depends on the column showing its boolean as the text "Sim", which the SimNao setting of the
    // icon column provides.
    const bool associado = Index.data(Qt::DisplayRole).toString() == QLatin1String("Sim");
    // With the text removed, the style still draws the cell's background and selection, and the
    // icon goes on top of them.
    o.text.clear();
    QStyle* estilo = o.widget ? o.widget->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, Painter, o.widget);
    // The icon is a centred square of at most 16 pixels with 2 pixels of height to spare: a cell
    // 14 high gives 12, a cell 20 high gives 16.
    const int lado = qMin(o.rect.height() - 2, 16);
    IconeAssociacao(associado).paint(Painter,
                                     QRect(o.rect.center().x() - lado / 2, o.rect.center().y() - lado / 2, lado, lado));
  }
};

// One official row held in memory while suggestions are computed. Pesquisa is Nome without
// diacritics, prepared once so that it is not recomputed for each comparison.
struct TMunicipioOficial {
  QString Codigo, Estado, Nome, Pesquisa;
};

}  // namespace

QString SemDiacriticos(const QString& Texto)
{
  // Form D splits an accented letter into its base letter and combining marks, and the loop drops
  // the marks: "São João" becomes "Sao Joao", and "ç" becomes "c". Letter case is kept, so callers
  // must compare without case.
  const QString d = Texto.normalized(QString::NormalizationForm_D);
  QString r;
  r.reserve(d.size());
  for (QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing)
      r += c;
  return r;
}

// Returns the distinct triples of code, state and name that need attention, positioned for
// reading; Eof right after the call means there is nothing to convert. It is used to open the
// wizard, to reload it after saving and to answer the module service.
std::unique_ptr<TQXSQuery> ListaMunicipiosAConverter()
{
  // The FCFO parts must stay first, because in a UNION the column names come from the first SELECT
  // and the outer query refers to those aliases.
  QStringList partes;
  for (const TFonteMunicipio& f : kFontesCfo)
    partes << QStringLiteral("SELECT %1 AS CODMUNICIPIO, %2 AS CODETDMUNICIPIO, %3 AS NOMEMUNICIPIO FROM FCFO")
                  .arg(ConvPresente(QLatin1String(f.Codigo)), ConvPresente(QLatin1String(f.Estado)),
                       ConvPresente(QLatin1String(f.Nome)));
  // Only branches that also have a row in DFILIAL are considered; GravaAssociacao applies the same
  // restriction when it updates.
  if (ConvExisteTabela("DFILIAL"))
    partes << QStringLiteral(
                  "SELECT %1, %2, %3 FROM GFILIAL G, DFILIAL D WHERE G.CODCOLIGADA = D.CODCOLIGADA AND "
                  "G.CODFILIAL = D.CODFILIAL")
                  .arg(ConvPresente(QStringLiteral("G.CODMUNICIPIO")), ConvPresente(QStringLiteral("G.ESTADO")),
                       ConvPresente(QStringLiteral("G.CIDADE")));
  // For persons, the nationality code and description stand in for the municipality's code and
  // name, and only nationalities in use are read. The casts give the code and the empty state the
  // same text type and collation as the other parts of the UNION.
  if (ConvExisteTabela("XNACIONALIDADE"))
    for (const char* pessoas : {"XPESSOAFISICA", "XCLIENTEPESSOAFISICA"})
      if (ConvExisteTabela(pessoas))
        partes << QStringLiteral(
                      "SELECT CAST(N.COD_NAC AS VARCHAR(20)) COLLATE QXCI, CAST(NULL AS VARCHAR(2)) COLLATE QXCI, %1 "
                      "FROM %2 P, XNACIONALIDADE N WHERE N.COD_NAC = P.COD_NAC AND %3")
                      .arg(ConvPresente(QStringLiteral("N.DSC_NAC")), QLatin1String(pessoas),
                           NacionalidadeAmbigua(QStringLiteral("N.DSC_NAC")));
  // A triple is listed unless one official row equals it in all three columns. A missing value
  // never compares equal, so a row without a state is listed even when its code is right. The last
  // condition leaves out rows with no code whose state is in GETD but not national: a record saved
  // as foreign has a null code and state "--", and with NACIONAL "N" for that state it does not
  // come back.
  const QString sql =
      QStringLiteral("SELECT DISTINCT L.CODMUNICIPIO, L.CODETDMUNICIPIO, L.NOMEMUNICIPIO, 0 AS NACIONALIDADE FROM (") +
      partes.join(QStringLiteral(" UNION ")) +
      QStringLiteral(
          ") L LEFT OUTER JOIN GETD E ON E.CODETD = L.CODETDMUNICIPIO "
          "WHERE (L.CODMUNICIPIO IS NOT NULL OR L.NOMEMUNICIPIO IS NOT NULL) "
          "AND NOT EXISTS (SELECT 1 FROM GMUNICIPIO M WHERE M.CODMUNICIPIO COLLATE QXCI = L.CODMUNICIPIO AND "
          "M.CODETDMUNICIPIO COLLATE QXCI = L.CODETDMUNICIPIO AND M.NOMEMUNICIPIO COLLATE QXCI = "
          "L.NOMEMUNICIPIO) "
          "AND (L.CODMUNICIPIO IS NOT NULL OR E.CODETD IS NULL OR E.NACIONAL = :NACIONAL) "
          "ORDER BY L.NOMEMUNICIPIO DESC, L.CODETDMUNICIPIO");
  // Binds :NACIONAL, the flag that marks a national state in GETD.
  return OpenSQLQuery(sql, {QStringLiteral("S")});
}

TfTBdConvMunicipio::TfTBdConvMunicipio(QWidget* Owner) : TfQXSWizard(Owner)
{
  SetName(QStringLiteral("fTBdConvMunicipio"));
  SetCaption(QStringLiteral("Associando Municípios"));
  lblStep0Title->setText(QStringLiteral("Bem-vindo à atualização dos dados de municípios utilizados no sistema"));
  reStep0->setPlainText(QStringLiteral(
      "Este assistente associa os municípios cadastrados nos clientes/fornecedores, filiais e pessoas aos "
      "municípios da tabela oficial, com os dados fornecidos pelo IBGE (código, estado e nome de cada "
      "município).\n\nOs municípios que não forem encontrados nesta tabela podem ser associados a um "
      "município oficial ou marcados como estrangeiros."));
  lblStep1Title->setText(QStringLiteral("Associação de municípios"));
  lblStep1SubTitle->setText(QStringLiteral(
      "Escolha, para cada município cadastrado, o município correspondente nos dados fornecidos pelo IBGE."));
  lblStep1SubTitle->setWordWrap(true);
  lblStepNTitle->setText(QStringLiteral("Finalizada a atualização dos dados do sistema"));

  // Defines the fields and then creates the dataset in memory, so it is open and empty before any
  // grid is attached to it.
  auto campos = [](TClientDataSet* D, std::initializer_list<std::tuple<const char*, TFieldType, int>> Lista) {
    for (const auto& [nome, tipo, tamanho] : Lista)
      D->FieldDefs()->Add(QString::fromLatin1(nome), tipo, tamanho);
    D->CreateDataSet();
  };
  CDSNotInGMunicipio = new TClientDataSet(this);
  CDSNotInGMunicipio->setObjectName(QStringLiteral("CDSNotInGMunicipio"));
  // The first three names and NACIONALIDADE equal the column names of the listing query, because
  // CopiaCamposRegistro pairs them by name. The fields ending in NOVO hold the values to be
  // written, beside the old ones that GravaAssociacao needs to find the records.
  campos(CDSNotInGMunicipio, {{"CODMUNICIPIO", ftString, 20},
                              {"CODETDMUNICIPIO", ftString, 2},
                              {"NOMEMUNICIPIO", ftString, 32},
                              {"CODMUNICIPIONOVO", ftString, 20},
                              {"CODETDMUNICIPIONOVO", ftString, 2},
                              {"NOMEMUNICIPIONOVO", ftString, 32},
                              {"NACIONALIDADE", ftInteger, 0},
                              {"REGISTROATUALIZADO", ftBoolean, 0}});
  CDSGMunicipio = new TClientDataSet(this);
  CDSGMunicipio->setObjectName(QStringLiteral("CDSGMunicipio"));
  // NOMEPARAPESQUISA is the name without diacritics; it has no grid column and serves only the
  // search by name.
  campos(CDSGMunicipio, {{"CODMUNICIPIO", ftString, 20},
                         {"NOMEMUNICIPIO", ftString, 32},
                         {"CODETDMUNICIPIO", ftString, 2},
                         {"NOMEPARAPESQUISA", ftString, 32}});
  dsNotInGMunicipio = new TDataSource(this);
  dsNotInGMunicipio->SetDataSet(CDSNotInGMunicipio);
  dsGMunicipio = new TDataSource(this);
  dsGMunicipio->SetDataSet(CDSGMunicipio);

  // Step1: the municipalities found and the official list
  auto* s1 = qobject_cast<QVBoxLayout*>(Step1->layout());
  grdNotInGMunicipio = new TQXSDBGrid(Step1);
  grdNotInGMunicipio->setObjectName(QStringLiteral("grdNotInGMunicipio"));
  grdNotInGMunicipio->RowSelect = true;
  grdNotInGMunicipio->SetDataSource(dsNotInGMunicipio);
  // the icon column has no title
  TColumn* icone = grdNotInGMunicipio->AddColumn(QStringLiteral("REGISTROATUALIZADO"), QStringLiteral(" "));
  // TIconeAssociacao tests the text "Sim", so without this setting it could not tell associated
  // rows apart.
  icone->SimNao = true;
  icone->SetWidth(24);
  // The delegate is bound to column 0, so the icon column has to remain the first one added.
  grdNotInGMunicipio->setItemDelegateForColumn(0, new TIconeAssociacao(grdNotInGMunicipio));
  for (const auto& [campo, titulo] : {std::pair{"CODMUNICIPIO", "Cod. Munic."},
                                      {"NOMEMUNICIPIO", "Município"},
                                      {"CODETDMUNICIPIO", "UF"},
                                      {"CODMUNICIPIONOVO", "Cod. Sugerido"},
                                      {"NOMEMUNICIPIONOVO", "Município Sugerido"},
                                      {"CODETDMUNICIPIONOVO", "UF Sugerida"}})
    grdNotInGMunicipio->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
  s1->addWidget(grdNotInGMunicipio, 1);
  auto* legenda = new QHBoxLayout;
  for (const auto& [associado, texto] :
       {std::pair{true, "Municípios associados"}, {false, "Municípios não associados"}}) {
    auto* figura = new QLabel(Step1);
    figura->setPixmap(IconeAssociacao(associado).pixmap(16, 16));
    legenda->addWidget(figura);
    legenda->addWidget(new QLabel(QString::fromUtf8(texto), Step1));
  }
  legenda->addStretch();
  s1->addLayout(legenda);

  auto* linha = new QHBoxLayout;
  cNACIONALIDADE = new TQXSDBRadioGroup(Step1);
  cNACIONALIDADE->setObjectName(QStringLiteral("cNACIONALIDADE"));
  cNACIONALIDADE->setTitle(QStringLiteral("&Nacionalidade"));
  // The position in Values, in the items and in the buttons is the same number: 1 is foreign, and
  // AssociaMunicipio tests ItemIndex for it.
  cNACIONALIDADE->Values = {QStringLiteral("0"), QStringLiteral("1")};
  cNACIONALIDADE->SetItems({QStringLiteral("Município Nacional"), QStringLiteral("Município Estrangeiro")});
  cNACIONALIDADE->SetDataSource(dsNotInGMunicipio);
  cNACIONALIDADE->SetDataField(QStringLiteral("NACIONALIDADE"));
  // Choosing a nationality acts at once on the current row. The clicked signal comes from the
  // user's action and not from setChecked, so a button checked by code does not start an
  // association.
  for (int i = 0; i < 2; ++i)
    if (QAbstractButton* b = cNACIONALIDADE->Button(i))
      connect(b, &QAbstractButton::clicked, this, Guarded([this] { AssociaMunicipio(); }));
  linha->addWidget(cNACIONALIDADE);
  auto* contadores = new QVBoxLayout;
  lblTotalRegistros = new QLabel(Step1);
  lblTotalRegistros->setObjectName(QStringLiteral("lblTotalRegistros"));
  lblTotalAtualizados = new QLabel(Step1);
  lblTotalAtualizados->setObjectName(QStringLiteral("lblTotalAtualizados"));
  contadores->addWidget(lblTotalRegistros);
  contadores->addWidget(lblTotalAtualizados);
  linha->addLayout(contadores);
  linha->addStretch();
  btnSalvarAlteracoes = AddButton(Step1, linha, "btnSalvarAlteracoes", QStringLiteral("Salvar Alterações"));
  s1->addLayout(linha);

  auto* ibge = new QGroupBox(QStringLiteral("Dados fornecidos pelo IBGE"), Step1);
  auto* gl = new QGridLayout(ibge);
  auto* lProcurarPor = new QLabel(QStringLiteral("&Procurar por:"), ibge);
  rbNome = new QRadioButton(QStringLiteral("Nome do Município"), ibge);
  rbNome->setObjectName(QStringLiteral("rbNome"));
  rbCodigo = new QRadioButton(QStringLiteral("Cód. do Município"), ibge);
  rbCodigo->setObjectName(QStringLiteral("rbCodigo"));
  lProcurarPor->setBuddy(rbNome);
  auto* grupo = new QButtonGroup(ibge);
  grupo->addButton(rbNome);
  grupo->addButton(rbCodigo);
  auto* lProcurar = new QLabel(QStringLiteral("P&rocurar:"), ibge);
  eProcurar = new QLineEdit(ibge);
  eProcurar->setObjectName(QStringLiteral("eProcurar"));
  lProcurar->setBuddy(eProcurar);
  gl->addWidget(lProcurarPor, 0, 0);
  gl->addWidget(rbNome, 0, 1);
  gl->addWidget(rbCodigo, 0, 2);
  gl->addWidget(lProcurar, 1, 0);
  gl->addWidget(eProcurar, 1, 1, 1, 2);
  grdGMunicipio = new TQXSDBGrid(ibge);
  grdGMunicipio->setObjectName(QStringLiteral("grdGMunicipio"));
  grdGMunicipio->RowSelect = true;
  grdGMunicipio->SetDataSource(dsGMunicipio);
  grdGMunicipio->AddColumn(QStringLiteral("CODMUNICIPIO"), QStringLiteral("Cod. Munic."));
  grdGMunicipio->AddColumn(QStringLiteral("NOMEMUNICIPIO"), QStringLiteral("Município"));
  grdGMunicipio->AddColumn(QStringLiteral("CODETDMUNICIPIO"), QStringLiteral("UF"));
  gl->addWidget(grdGMunicipio, 2, 0, 1, 3);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnAtualizarDados = AddButton(ibge, botoes, "btnAtualizarDados", QStringLiteral("&Associar Município"));
  btmDesassociar = AddButton(ibge, botoes, "btmDesassociar", QStringLiteral("Desassociar Município"));
  gl->addLayout(botoes, 3, 0, 1, 3);
  s1->addWidget(ibge, 1);

  // Step2: the conclusion
  Step2 = new QWidget(PageControl);
  Step2->setObjectName(QStringLiteral("Step2"));
  auto* s2 = new QVBoxLayout(Step2);
  auto* aviso =
      new QLabel(QStringLiteral(
                     "Atenção: Uma vez atualizados estes dados, não será possível desfazer estas alterações. É "
                     "IMPORTANTE QUE TENHAM SIDO CRIADAS CÓPIAS DE SEGURANÇA DA BASE DE DADOS."),
                 Step2);
  aviso->setWordWrap(true);
  s2->addWidget(aviso);
  auto* l2 = new QHBoxLayout;
  l2->addStretch();
  btnConcluirAtualizacao =
      AddButton(Step2, l2, "btnConcluirAtualizacao", QStringLiteral("Concluir Atualização dos Dados"));
  l2->addStretch();
  s2->addLayout(l2);
  s2->addStretch();
  AddPage(Step2, QString());

  timer = new QTimer(this);
  timer->setInterval(kMinutos30);
  connect(timer, &QTimer::timeout, this, Guarded([this] { timerTimer(); }));
  // textEdited is emitted for typing but not for setText, so only the user's input moves the
  // official list.
  connect(eProcurar, &QLineEdit::textEdited, this, Guarded([this] { eProcurarChange(); }));
  connect(grdGMunicipio, &QAbstractItemView::doubleClicked, this, Guarded([this] { AssociaMunicipio(); }));
  connect(btnAtualizarDados, &QPushButton::clicked, this, Guarded([this] { AssociaMunicipio(); }));
  connect(btmDesassociar, &QPushButton::clicked, this, Guarded([this] { btmDesassociarClick(); }));
  connect(btnSalvarAlteracoes, &QPushButton::clicked, this, Guarded([this] { btnSalvarAlteracoesClick(); }));
  connect(btnConcluirAtualizacao, &QPushButton::clicked, this, Guarded([this] { btnConcluirAtualizacaoClick(); }));
  // Back, Next and Cancel do this wizard's part around the base steps
  disconnect(btnBack, &QPushButton::clicked, this, nullptr);
  // The clicks are detached from this object first; otherwise handlers already connected to it
  // would run in addition to the ones below, which call the base steps themselves.
  disconnect(btnNext, &QPushButton::clicked, this, nullptr);
  disconnect(btnCancel, &QPushButton::clicked, this, nullptr);
  connect(btnBack, &QPushButton::clicked, this, Guarded([this] { VoltaClick(); }));
  connect(btnNext, &QPushButton::clicked, this, Guarded([this] { AvancaClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, Guarded([this] { CancelaClick(); }));

  rbNome->setChecked(true);
  resize(900, 640);
}

// Clears the closing message that AvancaClick leaves in the status bar.
TfTBdConvMunicipio::~TfTBdConvMunicipio() { ShowStatusMessage(QString()); }

// Loads everything before the wizard is shown and returns mrCancel without showing it when there
// is nothing to convert or when loading does not finish.
int TfTBdConvMunicipio::ShowModal()
{
  FQuery = ListaMunicipiosAConverter();
  if (FQuery->Eof()) {
    FQuery.reset();
    MessageDlg(QStringLiteral("Nenhum município precisa ser convertido."), mtInformation, mbOK);
    return mrCancel;
  }
  TQXSProgress progresso;
  progresso.SetMessage(QStringLiteral("Carregando municípios para o assistente"));
  progresso.CanCancel = false;
  // Set only as the last act of the load, so it remains false if the work was interrupted before
  // the end.
  bool carregou = false;
  progresso.OnExecute = [&](QObject*) {
    progresso.SetMax(FQuery->RecordCount());
    CarregaMunicipiosSugeridos(&progresso);
    carregou = true;
  };
  progresso.Execute();
  if (!carregou) {
    FQuery.reset();
    return mrCancel;
  }
  CarregaMunicipiosIBGE();
  // The reminder runs only while the wizard is open; it is stopped on the normal exit and on an
  // exception alike.
  timer->start();
  int r = mrCancel;
  try {
    r = TfQXSWizard::ShowModal();
  } catch (...) {
    timer->stop();
    FQuery.reset();
    throw;
  }
  timer->stop();
  FQuery.reset();
  return r;
}

// Rebuilds the work list from FQuery, which must already be open, and looks for an official match
// for each row. Progresso may be null, as it is when RecarregaMunicipios calls this.
void TfTBdConvMunicipio::CarregaMunicipiosSugeridos(TQXSProgress* Progresso)
{
  // The rows are about to be discarded, so the count starts again and grows with each suggestion
  // found.
  FAssociados = 0;
  TClientDataSet* d = CDSNotInGMunicipio;
  d->DisableControls();
  // The destructor turns the controls back on however the method ends, including by an exception.
  struct TReativa {
    TDataSet* D;
    ~TReativa() { D->EnableControls(); }
  } reativa{d};
  d->EmptyDataSet();
  QList<TMunicipioOficial> oficiais;
  {
    // The official table is read once into memory, since each pending row may scan it up to four
    // times.
    auto g = OpenSQLQuery(QStringLiteral("select * from GMUNICIPIO"), {});
    for (; !g->Eof(); g->Next()) {
      TMunicipioOficial m{ConvTexto(g->FieldByName(QStringLiteral("CODMUNICIPIO"))),
                          ConvTexto(g->FieldByName(QStringLiteral("CODETDMUNICIPIO"))),
                          g->FieldByName(QStringLiteral("NOMEMUNICIPIO"))->AsString(), QString()};
      m.Pesquisa = SemDiacriticos(m.Nome);
      oficiais << m;
    }
  }
  // Rewinds the query, so the load does not depend on where its cursor was left.
  FQuery->First();
  for (; !FQuery->Eof(); FQuery->Next()) {
    if (Progresso)
      Progresso->SetPosition(1);
    d->Append();
    CopiaCamposRegistro(FQuery.get(), d);
    d->FieldByName(QStringLiteral("NACIONALIDADE"))->SetAsInteger(0);
    d->FieldByName(QStringLiteral("REGISTROATUALIZADO"))->SetAsBoolean(false);
    const QString codigo = ConvTexto(d->FieldByName(QStringLiteral("CODMUNICIPIO")));
    const QString estado = ConvTexto(d->FieldByName(QStringLiteral("CODETDMUNICIPIO")));
    const QString nome = SemDiacriticos(ConvTexto(d->FieldByName(QStringLiteral("NOMEMUNICIPIO"))));
    // An empty value equals nothing, so two missing codes or states do not count as a match.
    auto igual = [](const QString& A, const QString& B) {
      return !A.isEmpty() && A.compare(B, Qt::CaseInsensitive) == 0;
    };
    // The registered name may be the beginning of the official one: "Sao Jose" matches "Sao Jose
    // do Rio Preto". An empty name is refused, as it would be a prefix of every name.
    auto comeca = [&nome](const TMunicipioOficial& M) {
      return !nome.isEmpty() && M.Pesquisa.startsWith(nome, Qt::CaseInsensitive);
    };
    // Criteria from the strictest to the loosest: code and state, state and name prefix, code and
    // name prefix, name prefix alone. The order decides which official row is suggested.
    const std::function<bool(const TMunicipioOficial&)> passos[] = {
        [&](const TMunicipioOficial& M) { return igual(codigo, M.Codigo) && igual(estado, M.Estado); },
        [&](const TMunicipioOficial& M) { return igual(estado, M.Estado) && comeca(M); },
        [&](const TMunicipioOficial& M) { return igual(codigo, M.Codigo) && comeca(M); },
        [&](const TMunicipioOficial& M) { return comeca(M); },
    };
    const TMunicipioOficial* achado = nullptr;
    // The whole list is tried with one criterion before the next, so a match by code and state
    // late in the list wins over a match by name near its start. Within one criterion, the first
    // row found is taken.
    for (const auto& passo : passos) {
      for (const TMunicipioOficial& m : oficiais)
        if (passo(m)) {
          // The pointer stays valid because oficiais is not changed after it has been filled.
          achado = &m;
          break;
        }
      if (achado)
        break;
    }
    if (achado) {
      d->FieldByName(QStringLiteral("CODMUNICIPIONOVO"))->SetAsString(achado->Codigo);
      d->FieldByName(QStringLiteral("CODETDMUNICIPIONOVO"))->SetAsString(achado->Estado);
      d->FieldByName(QStringLiteral("NOMEMUNICIPIONOVO"))->SetAsString(achado->Nome);
      d->FieldByName(QStringLiteral("REGISTROATUALIZADO"))->SetAsBoolean(true);
      // Suggestions count as associations, so they are saved along with the user's own choices
      // unless they are undone.
      ++FAssociados;
    }
    d->Post();
  }
}

// Fills the official list shown in the lower grid. Controls are disabled during the load, and on
// failure both they and the status message are restored before the exception goes on.
void TfTBdConvMunicipio::CarregaMunicipiosIBGE()
{
  TClientDataSet* g = CDSGMunicipio;
  g->DisableControls();
  g->EmptyDataSet();
  ShowStatusMessage(QStringLiteral("Preparando municípios para exibição..."));
  try {
    auto q = OpenSQLQuery(QStringLiteral("select * from GMUNICIPIO order by NOMEMUNICIPIO desc"), {});
    for (; !q->Eof(); q->Next()) {
      g->Append();
      CopiaCamposRegistro(q.get(), g);
      g->FieldByName(QStringLiteral("NOMEPARAPESQUISA"))
          ->SetAsString(SemDiacriticos(q->FieldByName(QStringLiteral("NOMEMUNICIPIO"))->AsString()));
      g->Post();
    }
    g->First();
  } catch (...) {
    g->EnableControls();
    ShowStatusMessage(QString());
    throw;
  }
  g->EnableControls();
  ShowStatusMessage(QString());
}

void TfTBdConvMunicipio::AtualizaContadores()
{
  // The first label counts all rows of the list and the second only those flagged as associated;
  // the handlers call this after changing FAssociados.
  lblTotalRegistros->setText(QStringLiteral("Total de registros: ") +
                             QString::number(CDSNotInGMunicipio->RecordCount()));
  lblTotalAtualizados->setText(QStringLiteral("Total de registros atualizados: ") + QString::number(FAssociados));
}

void TfTBdConvMunicipio::PageEntered()
{
  // The list starts from its first row each time the association page is entered, and the labels
  // are brought up to date.
  if (GetActivePage() == Step1) {
    CDSNotInGMunicipio->First();
    AtualizaContadores();
  }
}

// Moves the official list to the first row that begins with the typed text, ignoring case; by
// name, "são j" is searched as "sao j" against NOMEPARAPESQUISA. The row reached is the one
// AssociaMunicipio will take.
void TfTBdConvMunicipio::eProcurarChange()
{
  const QString texto = eProcurar->text();
  if (texto.isEmpty())
    return;
  if (rbNome->isChecked())
    CDSGMunicipio->Locate(QStringLiteral("NOMEPARAPESQUISA"), SemDiacriticos(texto),
                          TLocateOptions(loCaseInsensitive) | loPartialKey);
  else
    CDSGMunicipio->Locate(QStringLiteral("CODMUNICIPIO"), texto, TLocateOptions(loCaseInsensitive) | loPartialKey);
}

// Associates the current row with the current official row, or marks it as foreign, according to
// the radio group. It serves the button, a double click on the official list and the radio
// buttons; nothing is written to the registered records until GravaAssociacoes runs.
void TfTBdConvMunicipio::AssociaMunicipio()
{
  TClientDataSet* d = CDSNotInGMunicipio;
  if (d->IsEmpty())
    return;
  // Anything other than the second item, including no selection at all, counts as national.
  const int nacionalidade = cNACIONALIDADE->ItemIndex() == 1 ? 1 : 0;
  if (nacionalidade == 0 && CDSGMunicipio->IsEmpty())
    return;
  if (d->State() != dsEdit && d->State() != dsInsert)
    d->Edit();
  d->FieldByName(QStringLiteral("NACIONALIDADE"))->SetAsInteger(nacionalidade);
  TField* associado = d->FieldByName(QStringLiteral("REGISTROATUALIZADO"));
  // A foreign row is recognised by its null new code. If "Município Nacional" is chosen on such a
  // row, the association is withdrawn and the count lowered, and the user then picks an official
  // row in a separate step.
  if (nacionalidade == 0 && associado->AsBoolean() &&
      (d->FieldByName(QStringLiteral("CODMUNICIPIONOVO"))->IsNull() ||
       d->FieldByName(QStringLiteral("CODETDMUNICIPIONOVO"))->IsNull())) {
    // back to national from a foreign association: undone, the official row is not taken
    d->FieldByName(QStringLiteral("CODETDMUNICIPIONOVO"))->Clear();
    d->FieldByName(QStringLiteral("NOMEMUNICIPIONOVO"))->Clear();
    associado->SetAsBoolean(false);
    --FAssociados;
    AtualizaContadores();
    return;
  }
  // A row that is already associated can be given another municipality without being counted
  // twice.
  if (!associado->AsBoolean()) {
    associado->SetAsBoolean(true);
    ++FAssociados;
  }
  if (nacionalidade == 0) {
    for (const auto& [novo, oficial] : {std::pair{"CODMUNICIPIONOVO", "CODMUNICIPIO"},
                                        {"NOMEMUNICIPIONOVO", "NOMEMUNICIPIO"},
                                        {"CODETDMUNICIPIONOVO", "CODETDMUNICIPIO"}})
      d->FieldByName(QString::fromLatin1(novo))
          ->SetValue(CDSGMunicipio->FieldByName(QString::fromLatin1(oficial))->AsVariant());
    d->Post();
    // Moves on to the next row, so that several can be associated in sequence; the foreign case
    // stays on the same row.
    d->Next();
  } else {
    // A foreign municipality keeps its registered name, has no code and takes the state "--".
    d->FieldByName(QStringLiteral("CODMUNICIPIONOVO"))->Clear();
    d->FieldByName(QStringLiteral("NOMEMUNICIPIONOVO"))
        ->SetValue(d->FieldByName(QStringLiteral("NOMEMUNICIPIO"))->AsVariant());
    d->FieldByName(QStringLiteral("CODETDMUNICIPIONOVO"))->SetAsString(kEstrangeiro);
    // The state row is created if it is absent, at the moment of the choice rather than when
    // saving. Its NACIONAL "N" is what lets the listing query leave out the records saved as
    // foreign.
    if (ExecSQLValor(QStringLiteral("select count(*) from getd where codetd = :codetd"), {kEstrangeiro}, 0).toInt() ==
        0)
      ExecSQLCommand(QStringLiteral("insert into getd (codetd, nome, nacional) values (:codetd, :nome, :nacional)"),
                     {kEstrangeiro, QStringLiteral("Outro"), QStringLiteral("N")});
    d->Post();
  }
  AtualizaContadores();
}

void TfTBdConvMunicipio::btmDesassociarClick()
{
  TClientDataSet* d = CDSNotInGMunicipio;
  // Rows that are not associated are ignored, so the count goes down only for a row that had
  // raised it.
  if (d->IsEmpty() || !d->FieldByName(QStringLiteral("REGISTROATUALIZADO"))->AsBoolean())
    return;
  if (d->State() != dsEdit && d->State() != dsInsert)
    d->Edit();
  for (const char* c : {"CODMUNICIPIONOVO", "CODETDMUNICIPIONOVO", "NOMEMUNICIPIONOVO"})
    d->FieldByName(QString::fromLatin1(c))->Clear();
  d->FieldByName(QStringLiteral("REGISTROATUALIZADO"))->SetAsBoolean(false);
  d->Post();
  --FAssociados;
  AtualizaContadores();
}

void TfTBdConvMunicipio::btnSalvarAlteracoesClick()
{
  if (MessageDlg(QStringLiteral("Atenção! Uma vez salvas, estas alterações não poderão ser desfeitas.\rConfirma a "
                                "atualização dos dados dos municípios associados? "),
                 mtConfirmation, mbYes | mbNo) == mrYes)
    GravaAssociacoes();
}

void TfTBdConvMunicipio::timerTimer()
{
  // Automatic suggestions also raise FAssociados, so the question can appear even if the user has
  // associated nothing by hand.
  if (FAssociados > 0 &&
      MessageDlg(QStringLiteral("Atenção! Foram realizadas diversas associações de municípios, \rporém estas "
                                "alterações ainda não foram salvas no banco de dados.\rDeseja salvar as alterações "
                                "realizadas até então?\r(Uma vez salvas, estas alterações não poderão ser "
                                "desfeitas)."),
                 mtConfirmation, mbYes | mbNo) == mrYes)
    GravaAssociacoes();
}

void TfTBdConvMunicipio::btnConcluirAtualizacaoClick()
{
  // Rows that will remain unconverted: with 10 in the list and 7 associated, the question mentions
  // 3. With none left, the shorter question is used.
  const int faltam = CDSNotInGMunicipio->RecordCount() - FAssociados;
  const QString pergunta =
      faltam > 0 ? QStringLiteral("Atenção! Ainda existe(m) ") + QString::number(faltam) +
                       QStringLiteral(" município(s) a ser(em) atualizado(s). ") + QStringLiteral("\r") +
                       QStringLiteral(
                           "Ao concluir a atualização dos municípios, ainda existirão dados "
                           "inconsistentes na base ") +
                       QStringLiteral("\r") + QStringLiteral("referentes aos municípios cadastrados.") +
                       QStringLiteral("\r") + QStringLiteral("Confirma a atualização de somente estes municípios?")
                 : QStringLiteral("Confirma a atualização dos dados de todos os municípios informados?");
  if (MessageDlg(pergunta, mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // Stays disabled after the final save, until VoltaClick returns to the association page and
  // reloads the list.
  btnConcluirAtualizacao->setEnabled(false);
  GravaAssociacoes();
  FGravacaoFinal = true;
}

// Writes one association to each place holding the old triple: branches, the three FCFO addresses
// and persons. It opens no transaction of its own, so the caller must provide one for the updates
// to succeed or fail together. Persons are found by the nationality's description, so a row
// without a name skips them.
void TfTBdConvMunicipio::GravaAssociacao(TDataSet* Linha)
{
  const QString codigo = ConvTexto(Linha->FieldByName(QStringLiteral("CODMUNICIPIO")));
  const QString estado = ConvTexto(Linha->FieldByName(QStringLiteral("CODETDMUNICIPIO")));
  const QString nome = ConvTexto(Linha->FieldByName(QStringLiteral("NOMEMUNICIPIO")));
  // The code of a foreign row is empty and therefore goes to the database as NULL.
  const QVariant codigoNovo = ConvTextoOuNulo(ConvTexto(Linha->FieldByName(QStringLiteral("CODMUNICIPIONOVO"))));
  const QVariant estadoNovo = ConvTextoOuNulo(ConvTexto(Linha->FieldByName(QStringLiteral("CODETDMUNICIPIONOVO"))));
  const QVariant nomeNovo = ConvTextoOuNulo(Linha->FieldByName(QStringLiteral("NOMEMUNICIPIONOVO"))->AsString());

  // the old values: a present one equals the column without its trailing blanks, an
  // absent one matches null or blanks
  auto filtro = [&](const QString& Codigo, const QString& Estado, const QString& Nome, QVariantList& Valores) {
    // Builds the condition and appends its values to Valores. With code "10", no state and name
    // "Lisboa", it compares the code with :V1 and the name with :V3, tests the state for null or
    // blank, and appends two values.
    QStringList c;
    const std::pair<QString, QString> pares[] = {{Codigo, codigo}, {Estado, estado}, {Nome, nome}};
    int n = 0;
    for (const auto& [coluna, valor] : pares) {
      // Counts every column, including the absent ones, so the parameter names stay distinct.
      ++n;
      if (valor.isEmpty()) {
        c << QStringLiteral("(%1 IS NULL OR RTRIM(%1) = '')").arg(coluna);
      } else {
        c << QStringLiteral("RTRIM(%1) COLLATE QXCI = :V%2").arg(coluna).arg(n);
        Valores << valor;
      }
    }
    return c.join(QStringLiteral(" AND "));
  };
  {
    // The values follow the order in which the placeholders appear in the statement: state, name
    // and code for SET, then those that filtro appends. Reordering the SET clause means reordering
    // this list.
    QVariantList v{estadoNovo, nomeNovo, codigoNovo};
    const QString onde = filtro(QStringLiteral("CODMUNICIPIO"), QStringLiteral("ESTADO"), QStringLiteral("CIDADE"), v);
    if (ConvExisteTabela("DFILIAL"))
      ExecSQLCommand(QStringLiteral("UPDATE GFILIAL SET ESTADO = :ESTADO, CIDADE = :CIDADE, CODMUNICIPIO = :CODMUN "
                                    "WHERE ") +
                         onde +
                         QStringLiteral(" AND EXISTS (SELECT 1 FROM DFILIAL D WHERE D.CODCOLIGADA = "
                                        "GFILIAL.CODCOLIGADA AND D.CODFILIAL = GFILIAL.CODFILIAL)"),
                     v);
  }
  // Each address is updated on its own, because a record may hold the old triple in its main
  // address and something else in the others. The SET order here is code, state and name, unlike
  // the one for branches.
  for (const TFonteMunicipio& f : kFontesCfo) {
    QVariantList v{codigoNovo, estadoNovo, nomeNovo};
    const QString onde = filtro(QLatin1String(f.Codigo), QLatin1String(f.Estado), QLatin1String(f.Nome), v);
    ExecSQLCommand(QStringLiteral("UPDATE FCFO SET %1 = :CODMUN, %2 = :ESTADO, %3 = :CIDADE WHERE ")
                           .arg(QLatin1String(f.Codigo), QLatin1String(f.Estado), QLatin1String(f.Nome)) +
                       onde,
                   v);
  }
  // persons: their municipality only; the nationality stays
  if (!nome.isEmpty() && ConvExisteTabela("XNACIONALIDADE"))
    for (const char* pessoas : {"XPESSOAFISICA", "XCLIENTEPESSOAFISICA"})
      if (ConvExisteTabela(pessoas))
        ExecSQLCommand(QStringLiteral(
                           "UPDATE %1 SET CODETDMUNICIPIO = :ESTADO, CODMUNICIPIO = :CODMUN WHERE COD_NAC "
                           "IN (SELECT N.COD_NAC FROM XNACIONALIDADE N WHERE RTRIM(N.DSC_NAC) COLLATE QXCI = :NOME AND "
                           "%2)")
                           .arg(QLatin1String(pessoas), NacionalidadeAmbigua(QStringLiteral("N.DSC_NAC"))),
                       {estadoNovo, codigoNovo, nome});
}

// Saves the associated rows one by one, reports how many failed, and reloads the list. A failure
// undoes only its own row, and the loop goes on with the rest.
void TfTBdConvMunicipio::GravaAssociacoes()
{
  TClientDataSet* d = CDSNotInGMunicipio;
  // An edit may still be open, since AssociaMunicipio returns without posting when it withdraws a
  // foreign choice; it is posted before the cursor moves.
  if (d->State() == dsEdit || d->State() == dsInsert)
    d->Post();
  TDatabase* db = DefaultConnection();
  int erros = 0;
  // Keeps the grid and the radio group from following the cursor through the whole loop.
  d->DisableControls();
  try {
    for (d->First(); !d->Eof(); d->Next()) {
      if (!d->FieldByName(QStringLiteral("REGISTROATUALIZADO"))->AsBoolean())
        continue;
      try {
        db->StartTransaction();
        GravaAssociacao(d);
        db->Commit();
        --FAssociados;
      } catch (const Exception&) {
        // The error may come from StartTransaction itself, in which case there is nothing to roll
        // back.
        if (db->InTransaction())
          db->Rollback();
        ++erros;
      }
    }
  } catch (...) {
    // Reached by errors outside the handling of a single row, or of another type; the controls are
    // restored before the error is passed on.
    d->EnableControls();
    throw;
  }
  d->EnableControls();
  if (erros > 0)
    MessageDlg(QStringLiteral("Erro na atualização dos dados. Ocorreram ") + QString::number(erros) +
                   QStringLiteral(" erros ao atualizar os municípios na base."),
               mtInformation, mbOK);
  RecarregaMunicipios();
}

// Runs the listing query again, so converted records drop out and those remaining receive newly
// computed suggestions. Changes held only in memory are discarded.
void TfTBdConvMunicipio::RecarregaMunicipios()
{
  FQuery = ListaMunicipiosAConverter();
  if (FQuery->Eof()) {
    CDSNotInGMunicipio->EmptyDataSet();
    // With no rows left the loader is not called, so the count has to be reset here.
    FAssociados = 0;
  } else {
    CarregaMunicipiosSugeridos(nullptr);
  }
  CDSNotInGMunicipio->First();
  AtualizaContadores();
  // Starting a running timer restarts it, so the next reminder comes a full 30 minutes after the
  // reload.
  timer->start(kMinutos30);
}

void TfTBdConvMunicipio::VoltaClick()
{
  btnBackExecute();
  // The page is checked after the base step has moved back. Only a return to the association page
  // after the final save reloads the list and allows the conclusion to be run again.
  if (GetActivePage() == Step1 && FGravacaoFinal) {
    FAssociados = 0;
    RecarregaMunicipios();
    FGravacaoFinal = false;
    btnConcluirAtualizacao->setEnabled(true);
  }
}

void TfTBdConvMunicipio::AvancaClick()
{
  // On the last page the message is shown and the button disabled before the base step runs, which
  // prevents a second click meanwhile.
  if (GetActivePage() == StepN) {
    ShowStatusMessage(QStringLiteral("Finalizando o conversor. Aguarde.."));
    btnNext->setEnabled(false);
  }
  btnNextExecute();
}

void TfTBdConvMunicipio::CancelaClick()
{
  // The wizard closes only after a "Yes"; associations not yet saved are then lost, as they exist
  // only in memory.
  if (MessageDlg(QStringLiteral("Tem certeza que deseja sair do Conversor de Municípios?"), mtConfirmation,
                 mbYes | mbNo) == mrYes)
    SetModalResult(mrCancel);
}

void RegistraConvMunicipio()
{
  // The service answers true while the listing query returns at least one row, so the check runs
  // against the database on each call.
  RegisterModuleService(ServicoModulo::MunicipiosInconsistentes,
                        [](const QVariantList&) { return QVariant(!ListaMunicipiosAConverter()->Eof()); });
  // A new wizard is built for each opening and destroyed on return, so no state passes from one
  // run to the next.
  RegisterMenuTarget(QStringLiteral("TfTBdConvMunicipio"), [] {
    TfTBdConvMunicipio w;
    w.AfterConstruction();
    w.ShowModal();
  });
}
