/*
 * Shows and edits one stock lot on tabbed pages: identification and measures, extra fields,
 * movements, boxes, log, photos and costs. The constructor builds the controls, FormCreate ties
 * them to the datasets of the shared module dmLotesCustom, which must exist by then, and
 * PageCtrlChange opens or rereads some lists when their page is chosen. AdaptaTipo reshapes the
 * form as the lot changes. Watched fields pass through EntraCampo and SaiCampo, which may ask for
 * a reason and log it. Outside modal use, saving and scrolling work together with the stock list
 * fvEstoqueCustom.
 */
#include "dLotesCustom.h"
#include "Defeitos.h"
#include "ImagemLote.h"
#include "PLRecordView.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSFrameView.h"
#include "QXSGeneralForms.h"
#include "QXSLookup.h"
#include "QXSMDI.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "mLotesCustom.h"
#include "os/Paths.h"
#include "os/Registry.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include "vEstoqueCustom.h"
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

TfdLotesCustom* fdLotesCustom = nullptr;

namespace {

QString UsuarioDl() { return QXSApplication()->GetCodUsuario(); }

TField* CampoDl(const TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

// Two field values differ (empty text and null alike).
bool DifereDl(const QVariant& A, const QVariant& B)
{
  // Values are compared as trimmed text, so a number 10 equals the text "10 ". Null against ""
  // gives no difference, null against "5" does; without the first test, null and blank would need
  // separate handling by SaiCampo.
  const auto vazio = [](const QVariant& V) { return V.isNull() || V.toString().trimmed().isEmpty(); };
  if (vazio(A) || vazio(B))
    return vazio(A) != vazio(B);
  return A.toString().trimmed() != B.toString().trimmed();
}

// Largura is an upper limit in pixels, and 0 leaves the edit free to grow with its layout.
TQXSDBEdit* EditDl(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, bool Editavel,
                   int Largura = 0)
{
  auto* e = new TQXSDBEdit(Pai);
  e->setObjectName(QString::fromLatin1(Nome));
  e->SetDataSource(Fonte);
  e->SetDataField(QString::fromLatin1(Campo));
  e->SetReadOnly(!Editavel);
  if (Largura > 0)
    e->setMaximumWidth(Largura);
  return e;
}

// Campo is the field written in Fonte, Chave the matching key in Lista, and Mostra the list
// columns, separated by semicolons. Here Largura is a minimum width, unlike in EditDl, where it is
// a maximum.
TQXSDBLookupComboBox* EscolhaDl(QWidget* Pai, const char* Nome, TDataSource* Fonte, const QString& Campo,
                                TDataSource* Lista, const QString& Chave, const QString& Mostra, int Largura)
{
  auto* c = new TQXSDBLookupComboBox(Pai);
  c->setObjectName(QString::fromLatin1(Nome));
  c->SetDataSource(Fonte);
  c->SetDataField(Campo);
  c->SetListSource(Lista);
  c->SetKeyField(Chave);
  c->SetListField(Mostra);
  c->setMinimumWidth(Largura);
  return c;
}

// Each pair is a field name and a UTF-8 title. The grid comes back read-only, so a caller that
// wants editing has to lift that, as the boxes page does.
TQXSDBGrid* GradeDl(QWidget* Pai, const char* Nome, TDataSource* Fonte,
                    std::initializer_list<std::pair<const char*, const char*>> Colunas)
{
  auto* g = new TQXSDBGrid(Pai);
  g->setObjectName(QString::fromLatin1(Nome));
  for (const auto& c : Colunas)
    g->AddColumn(QString::fromLatin1(c.first), QString::fromUtf8(c.second));
  g->SetDataSource(Fonte);
  g->ReadOnly = true;
  return g;
}

QWidget* PaginaDl(QTabWidget* Paginas, const char* Nome, const QString& Titulo)
{
  auto* p = new QWidget(Paginas);
  p->setObjectName(QString::fromLatin1(Nome));
  Paginas->addTab(p, Titulo);
  return p;
}

// Closing and opening runs the query again, so rows written by other commands appear; a closed
// dataset simply ends up open.
void ReabreDl(TDataSet* D)
{
  D->Close();
  D->Open();
}

}  // namespace

// ---------------------------------------------------------------------------

QStringList CnpjsMotivoAlteracao()
{
  const QString texto = RegistryReadString(QStringLiteral("HKEY_LOCAL_MACHINE"),
                                           QStringLiteral("\\Software\\TRIVAX\\Lotes"), QStringLiteral("CnpjMotivo"));
  QStringList r;
  // Skipping empty parts is not enough, since a part of blanks only would survive it. For example
  // "11; ;22;" gives the two entries 11 and 22. An empty text gives an empty list, and PedeMotivo
  // then answers false.
  for (const QString& n : texto.split(u';', Qt::SkipEmptyParts))
    if (!n.trimmed().isEmpty())
      r << n.trimmed();
  return r;
}

// Campo only picks the window title: status, qualidade and local, the three words SaiCampo passes,
// have their own, and any other word keeps the general one.
TfrmMotivo::TfrmMotivo(QWidget* Owner, const QString& Campo) : TForm(Owner)
{
  SetName(QStringLiteral("frmMotivo"));
  SetCaption(QStringLiteral("Motivo de Alteração de Campo"));
  if (Campo == QLatin1String("status"))
    SetCaption(QStringLiteral("Alteração de Status"));
  else if (Campo == QLatin1String("qualidade"))
    SetCaption(QStringLiteral("Alteração de Classificação"));
  else if (Campo == QLatin1String("local"))
    SetCaption(QStringLiteral("Alteração de Localização"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* l = new QVBoxLayout(this);
  Label1 = new QLabel(QStringLiteral("Informe o Motivo da Alteração o Campo:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  l->addWidget(Label1);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  l->addWidget(Memo1, 1);
  auto* b = new QHBoxLayout;
  b->addStretch(1);
  btnOk = AddButton(this, b, "btnOk", QStringLiteral("Ok"));
  btnFechar = AddButton(this, b, "btnFechar", QStringLiteral("Fechar"));
  l->addLayout(b);
  BindModalResult(btnOk, mrOk);
  BindModalResult(btnFechar, mrCancel);
  resize(420, 220);
}

TfrmMotivo::~TfrmMotivo() = default;

QString TfrmMotivo::Motivo() const { return Memo1->toPlainText(); }

void TfrmMotivo::showEvent(QShowEvent* Event)
{
  TForm::showEvent(Event);
  // Focus is set after the base class has handled the show event, so the user can type the reason
  // at once.
  Memo1->setFocus();
}

QString TfrmMotivo::Pergunta(QWidget* Owner, const QString& Campo)
{
  TfrmMotivo f(Owner, Campo);
  f.ShowModal();
  return f.Motivo();
}

// ---------------------------------------------------------------------------

std::function<QString(QWidget*, const QString&)> TfdLotesCustom::DialogoFoto = [](QWidget* Parent,
                                                                                  const QString& Titulo) {
  // Held in a static function object, so the dialog can be replaced without touching
  // btnVincularClick. A cancelled dialog returns an empty string, which the caller takes as
  // nothing chosen.
  return QFileDialog::getOpenFileName(Parent, Titulo, QString(),
                                      QStringLiteral("Imagens (*.jpg *.jpeg *.bmp *.png *.gif);;Todos (*.*)"));
};

// Also replaceable. The result tells whether the system accepted the request to open the file;
// btnVisualizarClick raises an exception on false.
std::function<bool(const QString&)> TfdLotesCustom::AbreComPrograma = [](const QString& Arquivo) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(Arquivo));
};

// Only builds and connects controls. The lookup queries receive their text here but are opened in
// FormCreate, and the sources for the module's datasets stay empty until then.
TfdLotesCustom::TfdLotesCustom(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdLotesCustom"));
  SetCaption(QStringLiteral("Detalhamento de Informações"));
  ShareMainDataSet = false;

  // Makes a lookup query and its source, both owned by the form. Adding the query to FListas is
  // what gets it prepared and opened in FormCreate and closed in FormDestroy; a query made without
  // this helper would miss both.
  const auto lista = [this](TQXSQuery*& Q, const char* Nome, const QString& Sql) {
    Q = new TQXSQuery(this);
    Q->setObjectName(QString::fromLatin1(Nome));
    Q->DatabaseName = DefaultDatabaseName;
    Q->SetSQLText(Sql);
    FListas << Q;
    auto* ds = new TQXSDataSource(this);
    ds->SetDataSet(Q);
    return ds;
  };
  TQXSDataSource* dsStatus =
      lista(qStatus, "qStatus", QStringLiteral("SELECT IDSTATUS, DESCRICAO FROM TSTATUSLOTEPRD ORDER BY DESCRICAO"));
  // The parameter :A is the company. FormCreate binds it to the queries that have a parameter, and
  // a lookup with a second parameter would need a change there.
  TQXSDataSource* dsLocalizacao =
      lista(qLocalizacao, "qLocalizacao",
            QStringLiteral("SELECT CODLOCALIZACAO, DESCRICAO FROM ZLOCALIZACAO WHERE CODCOLIGADA=:A AND ATIVO=1 "
                           "ORDER BY CODLOCALIZACAO"));
  TQXSDataSource* dsCavalete =
      lista(qCavalete, "qCavalete",
            QStringLiteral("SELECT CODCAVALETE, DESCRICAO FROM ZCAVALETE WHERE CODCOLIGADA=:A ORDER BY CODCAVALETE"));
  TQXSDataSource* dsClassificacao =
      lista(qClassificacao, "qClassificacao",
            QStringLiteral("SELECT CODCLASSIFICACAO, DESCRICAO FROM ZCLASSIFICACAO ORDER BY CODCLASSIFICACAO"));
  TQXSDataSource* dsFrente =
      lista(qFrente, "qFrente", QStringLiteral("SELECT CODFRENTE, DESCRICAO FROM ZFRENTEMATERIAL ORDER BY CODFRENTE"));
  // The loop goes over the addresses of the members, so each new source is stored in the form
  // itself and not in a copy of the pointer.
  for (TQXSDataSource** d : {&dsLotePrd, &dsCompl, &dsMovimentacao, &dsAuxLote, &dsLog})
    *d = new TQXSDataSource(this);

  // "Identificação"
  tsIdentificacao = PaginaDl(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"));
  auto* ident = new QVBoxLayout(tsIdentificacao);
  auto* topo = new QHBoxLayout;
  ident->addLayout(topo);
  auto* esq = new QFormLayout;
  auto* dir = new QFormLayout;
  topo->addLayout(esq, 1);
  topo->addSpacing(12);
  topo->addLayout(dir, 1);
  QWidget* p = tsIdentificacao;
  // Puts controls side by side: the first gets stretch 0 and the later ones 1, so in a code and
  // description pair the description takes the extra width.
  const auto linha = [](std::initializer_list<QWidget*> Controles) {
    auto* h = new QHBoxLayout;
    for (QWidget* c : Controles)
      h->addWidget(c, c == *Controles.begin() ? 0 : 1);
    return h;
  };
  cIDLOTE = EditDl(p, "cIDLOTE", dsChild, "IDLOTE", false, 110);
  cRGLOTE = EditDl(p, "cRGLOTE", dsChild, "RGLOTE", false, 160);
  esq->addRow(QStringLiteral("Identificador:"), linha({cIDLOTE}));
  esq->addRow(QStringLiteral("Número:"), linha({cRGLOTE}));
  cNOMEFANTASIA = EditDl(p, "cNOMEFANTASIA", dsChild, "NOMEFANTASIA", false);
  esq->addRow(QStringLiteral("Produto"), cNOMEFANTASIA);
  cDATAENTRADA = EditDl(p, "cDATAENTRADA", dsChild, "DATAENTRADA", false, 160);
  esq->addRow(QStringLiteral("Data de Criação:"), linha({cDATAENTRADA}));
  // The status is bound to dsLotePrd, while the other choices on this page write through dsChild.
  // SaiCampo depends on this difference when it undoes a change.
  cIDSTATUS = EscolhaDl(p, "cIDSTATUS", dsLotePrd, QStringLiteral("IDSTATUS"), dsStatus, QStringLiteral("IDSTATUS"),
                        QStringLiteral("DESCRICAO"), 200);
  esq->addRow(QStringLiteral("Status:"), cIDSTATUS);
  // Two combos share the field CODLOCALIZACAO: one lists the code first, the other the description
  // first. A choice in either changes the same field, so both follow. The rack, classification and
  // extraction front pairs work the same way.
  cCODLOCALIZACAO = EscolhaDl(p, "cCODLOCALIZACAO", dsChild, QStringLiteral("CODLOCALIZACAO"), dsLocalizacao,
                              QStringLiteral("CODLOCALIZACAO"), QStringLiteral("CODLOCALIZACAO;DESCRICAO"), 90);
  cDESLOCALIZACAO = EscolhaDl(p, "cDESLOCALIZACAO", dsChild, QStringLiteral("CODLOCALIZACAO"), dsLocalizacao,
                              QStringLiteral("CODLOCALIZACAO"), QStringLiteral("DESCRICAO;CODLOCALIZACAO"), 180);
  esq->addRow(QStringLiteral("Cód. Localização"), linha({cCODLOCALIZACAO, cDESLOCALIZACAO}));
  cDESLOCALIZACAO->setToolTip(QStringLiteral("Localização Física"));
  cCODCAVALETE = EscolhaDl(p, "cCODCAVALETE", dsChild, QStringLiteral("CODCAVALETE"), dsCavalete,
                           QStringLiteral("CODCAVALETE"), QStringLiteral("CODCAVALETE;DESCRICAO"), 90);
  cDESCAVALETE = EscolhaDl(p, "cDESCAVALETE", dsChild, QStringLiteral("CODCAVALETE"), dsCavalete,
                           QStringLiteral("CODCAVALETE"), QStringLiteral("DESCRICAO;CODCAVALETE"), 180);
  lblCodCavalete = new QLabel(QStringLiteral("Cód. Cavalete"), p);
  lblCodCavalete->setObjectName(QStringLiteral("lblCodCavalete"));
  lblCavalete = new QLabel(QStringLiteral("Cavalete"), p);
  // The label itself is hidden below and appears in no layout; its text serves as the tooltip of
  // cDESCAVALETE.
  lblCavalete->setObjectName(QStringLiteral("lblCavalete"));
  cDESCAVALETE->setToolTip(lblCavalete->text());
  lblCavalete->hide();
  esq->addRow(lblCodCavalete, linha({cCODCAVALETE, cDESCAVALETE}));
  cCODCLASSIFICACAO = EscolhaDl(p, "cCODCLASSIFICACAO", dsChild, QStringLiteral("CODCLASSIFICACAO"), dsClassificacao,
                                QStringLiteral("CODCLASSIFICACAO"), QStringLiteral("CODCLASSIFICACAO;DESCRICAO"), 90);
  cDESCLASSIFICACAO = EscolhaDl(p, "cDESCLASSIFICACAO", dsChild, QStringLiteral("CODCLASSIFICACAO"), dsClassificacao,
                                QStringLiteral("CODCLASSIFICACAO"), QStringLiteral("DESCRICAO;CODCLASSIFICACAO"), 180);
  cDESCLASSIFICACAO->setToolTip(QStringLiteral("Classificação"));
  esq->addRow(QStringLiteral("Cód. Classificação"), linha({cCODCLASSIFICACAO, cDESCLASSIFICACAO}));
  cCODFRENTE = EscolhaDl(p, "cCODFRENTE", dsChild, QStringLiteral("CODFRENTE"), dsFrente, QStringLiteral("CODFRENTE"),
                         QStringLiteral("CODFRENTE;DESCRICAO"), 90);
  cDESFRENTE = EscolhaDl(p, "cDESFRENTE", dsChild, QStringLiteral("CODFRENTE"), dsFrente, QStringLiteral("CODFRENTE"),
                         QStringLiteral("DESCRICAO;CODFRENTE"), 180);
  cDESFRENTE->setToolTip(QStringLiteral("Frente de Extração"));
  esq->addRow(QStringLiteral("Cód. Frente Extr."), linha({cCODFRENTE, cDESFRENTE}));
  lblParecer = new QLabel(QStringLiteral("Parecer Técnico:"), p);
  lblParecer->setObjectName(QStringLiteral("lblParecer"));
  cPARECERTEC = EditDl(p, "cPARECERTEC", dsChild, "PARECERTEC", true);
  esq->addRow(lblParecer, cPARECERTEC);

  cUSERNAME = EditDl(p, "cUSERNAME", dsChild, "USERNAME", false, 160);
  dir->addRow(QStringLiteral("Usuário Criação:"), linha({cUSERNAME}));
  cCODORDEM = EditDl(p, "cCODORDEM", dsChild, "CODORDEM", false, 160);
  dir->addRow(QStringLiteral("Ordem de Produção"), linha({cCODORDEM}));
  cCUSTOPRODUCAO = EditDl(p, "cCUSTOPRODUCAO", dsChild, "CUSTOPRODUCAO", false, 160);
  dir->addRow(QStringLiteral("Custo (R$)"), linha({cCUSTOPRODUCAO}));
  lblBlocoOrigem = new QLabel(QStringLiteral("Bloco de Origem:"), p);
  lblBlocoOrigem->setObjectName(QStringLiteral("lblBlocoOrigem"));
  cNUMBLORIGEM = EditDl(p, "cNUMBLORIGEM", dsChild, "NUMBLORIGEM", false, 160);
  dir->addRow(lblBlocoOrigem, cNUMBLORIGEM);
  cNUMLOTEFABRICANTE = EditDl(p, "cNUMLOTEFABRICANTE", dsChild, "NUMLOTEFABRICANTE", false, 220);
  dir->addRow(QStringLiteral("Número para Cliente/Forn."), cNUMLOTEFABRICANTE);
  cFORNEC = EditDl(p, "cFORNEC", dsChild, "FORNEC", false);
  dir->addRow(QStringLiteral("Fornecedor:"), cFORNEC);
  cRESINADO = new TQXSDBCheckBox(p);
  cRESINADO->setObjectName(QStringLiteral("cRESINADO"));
  cRESINADO->SetCaption(QStringLiteral("Resinado"));
  cRESINADO->ValueChecked = QStringLiteral("1");
  cRESINADO->ValueUnchecked = QStringLiteral("0");
  cRESINADO->SetDataSource(dsChild);
  cRESINADO->SetDataField(QStringLiteral("RESINADO"));
  // This mark is for display only, while cREAPROV beside it can be changed.
  cRESINADO->setEnabled(false);
  cREAPROV = new TQXSDBCheckBox(p);
  cREAPROV->setObjectName(QStringLiteral("cREAPROV"));
  cREAPROV->SetCaption(QStringLiteral("Material para Aproveitamento"));
  cREAPROV->ValueChecked = QStringLiteral("1");
  cREAPROV->ValueUnchecked = QStringLiteral("0");
  cREAPROV->SetDataSource(dsChild);
  cREAPROV->SetDataField(QStringLiteral("REAPROV"));
  auto* marcas = new QHBoxLayout;
  marcas->addWidget(cRESINADO);
  marcas->addWidget(cREAPROV);
  marcas->addStretch(1);
  dir->addRow(marcas);

  // the measure groups: gross, net, weights; extra 1, extra 2
  const auto grupo = [p](QGroupBox*& G, const char* Nome, const QString& Titulo) {
    G = new QGroupBox(Titulo, p);
    G->setObjectName(QString::fromLatin1(Nome));
    auto* f = new QFormLayout(G);
    f->setContentsMargins(6, 4, 6, 4);
    return f;
  };
  // Builds one measure group from two parallel arrays with fixed positions: 0 length, 1 height, 2
  // thickness or width, 3 unit total, 4 total. Positions 0 to 2 can be edited, 3 and 4 cannot. A
  // null RotuloE means the third label is never renamed; a null Unit leaves out the unit row, and
  // position 3 is then not read.
  const auto medidas = [&](QFormLayout* F, TQXSDBEdit*& C, TQXSDBEdit*& A, TQXSDBEdit*& E, QLabel** RotuloE,
                           TQXSDBEdit** Unit, TQXSDBEdit*& Total, const char* const Nomes[5],
                           const char* const Campos[5]) {
    C = EditDl(p, Nomes[0], dsChild, Campos[0], true, 110);
    A = EditDl(p, Nomes[1], dsChild, Campos[1], true, 110);
    E = EditDl(p, Nomes[2], dsChild, Campos[2], true, 110);
    F->addRow(QStringLiteral("Comprimento"), C);
    F->addRow(QStringLiteral("Altura"), A);
    auto* rotulo = new QLabel(QStringLiteral("Esp/Larg"), p);
    // The label is kept at least as wide as the word Comprimento, because AdaptaTipo later
    // replaces its text with Largura or Espessura in the gross and net groups.
    rotulo->setMinimumWidth(rotulo->fontMetrics().horizontalAdvance(QStringLiteral("Comprimento")));
    if (RotuloE)
      *RotuloE = rotulo;
    F->addRow(rotulo, E);
    if (Unit) {
      *Unit = EditDl(p, Nomes[3], dsChild, Campos[3], false, 110);
      F->addRow(QStringLiteral("Total Unit."), *Unit);
    }
    Total = EditDl(p, Nomes[4], dsChild, Campos[4], false, 110);
    F->addRow(QStringLiteral("Total"), Total);
  };
  auto* grupos1 = new QHBoxLayout;
  ident->addLayout(grupos1);
  {
    static const char* const n[] = {"cCOMPRIMENTOBRUTO", "cALTURABRUTA", "cESPESSURABRUTA", "cCALCBRUTO",
                                    "cQUANTIDADEBRUTA"};
    static const char* const c[] = {"COMPRIMENTOBRUTO", "ALTURABRUTA", "ESPESSURABRUTA", "CALCBRUTO",
                                    "QUANTIDADEBRUTA"};
    medidas(grupo(gbBruta, "gbBruta", QStringLiteral("Medida Bruta")), cCOMPRIMENTOBRUTO, cALTURABRUTA, cESPESSURABRUTA,
            &lblEspessuraBruta, &cCALCBRUTO, cQUANTIDADEBRUTA, n, c);
    grupos1->addWidget(gbBruta);
  }
  {
    static const char* const n[] = {"cCOMPRIMENTOLIQUIDO", "cALTURALIQUIDA", "cESPESSURALIQUIDA", "cCALCLIQ",
                                    "cQUANTIDADELIQUIDA"};
    static const char* const c[] = {"COMPRIMENTOLIQUIDO", "ALTURALIQUIDA", "ESPESSURALIQUIDA", "CALCLIQ",
                                    "QUANTIDADELIQUIDA"};
    medidas(grupo(gbLiquida, "gbLiquida", QStringLiteral("Medida Líquida")), cCOMPRIMENTOLIQUIDO, cALTURALIQUIDA,
            cESPESSURALIQUIDA, &lblEspessuraLiquida, &cCALCLIQ, cQUANTIDADELIQUIDA, n, c);
    grupos1->addWidget(gbLiquida);
  }
  TQXSDBEdit* extras[2][4] = {};
  for (int i = 0; i < 2; ++i) {
    // The names are made by appending 1 or 2: for i = 0 the length field is COMPEXTRA1 and its
    // control cCOMPEXTRA1.
    const QByteArray k = QByteArray::number(i + 1);
    const QByteArray cn[] = {"cCOMPEXTRA" + k, "cALTEXTRA" + k, "cESPEXTRA" + k, QByteArray(), "cCALCEXTRA" + k};
    const QByteArray cc[] = {"COMPEXTRA" + k, "ALTEXTRA" + k, "ESPEXTRA" + k, QByteArray(), "CALCEXTRA" + k};
    // These pointers look into the byte arrays above, which must therefore live until medidas
    // returns. EditDl converts each name to a QString at once, so no pointer is needed after the
    // call.
    const char* const n[] = {cn[0].constData(), cn[1].constData(), cn[2].constData(), "", cn[4].constData()};
    const char* const c[] = {cc[0].constData(), cc[1].constData(), cc[2].constData(), "", cc[4].constData()};
    // A reference to the member pointer, so that grupo stores the new box in gbExtra1 or gbExtra2
    // and not in a local.
    QGroupBox*& g = i == 0 ? gbExtra1 : gbExtra2;
    medidas(grupo(g, i == 0 ? "gbExtra1" : "gbExtra2",
                  i == 0 ? QStringLiteral("Medida Extra1") : QStringLiteral("Medida Extra2")),
            extras[i][0], extras[i][1], extras[i][2], nullptr, nullptr, extras[i][3], n, c);
    grupos1->addWidget(g);
    // FCalculados collects the edits showing values computed from the measures: the two extra
    // totals here and the two unit totals after the loop. DoDataChange, FormActivate and
    // btnScrollClick reset them, so a new computed edit has to be added to this list to stay
    // current.
    FCalculados << extras[i][3];
  }
  FCalculados << cCALCBRUTO << cCALCLIQ;
  {
    QFormLayout* f = grupo(gbPesos, "gbPesos", QStringLiteral("Pesos "));
    cPESOBRUTO = EditDl(p, "cPESOBRUTO", dsChild, "PESOBRUTO", true, 110);
    cPESOLIQUIDO = EditDl(p, "cPESOLIQUIDO", dsChild, "PESOLIQUIDO", true, 110);
    f->addRow(QStringLiteral("Peso Bruto(Kg):"), cPESOBRUTO);
    f->addRow(QStringLiteral("Peso Líquido(Kg):"), cPESOLIQUIDO);
    auto* v = new QVBoxLayout;
    v->addWidget(gbPesos);
    btnCaracteristicas = new QPushButton(QStringLiteral("Características"), p);
    btnCaracteristicas->setObjectName(QStringLiteral("btnCaracteristicas"));
    v->addWidget(btnCaracteristicas);
    v->addStretch(1);
    grupos1->addLayout(v);
  }
  ident->addStretch(1);

  tsMedidasExtras = PaginaDl(PageCtrl, "tsMedidasExtras", QStringLiteral("Medidas Extras"));

  tsCompl = PaginaDl(PageCtrl, "tsCompl", QStringLiteral("Campos Compl"));
  auto* lc = new QVBoxLayout(tsCompl);
  CampoComplView = new TPLCampoComplView(tsCompl);
  CampoComplView->setObjectName(QStringLiteral("CampoComplView"));
  CampoComplView->TableName = QStringLiteral("TLOTEPRDCOMPL");
  lc->addWidget(CampoComplView);

  tsMovimentacao = PaginaDl(PageCtrl, "tsMovimentacao", QStringLiteral("Movimentação"));
  gridMovimentacao = GradeDl(tsMovimentacao, "gridMovimentacao", dsMovimentacao,
                             {{"IDMOV", "Identificador"},
                              {"CODTMV", "Tipo Mov"},
                              {"NUMEROMOV", "Número"},
                              {"NOMEFANTASIA", "Cliente/Forn."},
                              {"DATAEMISSAO", "Data"},
                              {"QUANTIDADE2", "Quantidade"},
                              {"USUARIOCRIACAO", "Usuário"},
                              {"STATUS", "Status"},
                              {"CODFILIAL", "Filial"}});
  (new QVBoxLayout(tsMovimentacao))->addWidget(gridMovimentacao);
  // Sorts the movements by the clicked column and flips the direction for the next click. The
  // direction belongs to the grid and not to a column: with FOrdemDesc false, the first click on
  // Número sorts ascending, and a following click on Data sorts descending.
  gridMovimentacao->OnTitleClick = [this](TColumn* Coluna) {
    RunGuarded([&] {
      if (!dmLotesCustom || !Coluna)
        return;
      SetDataSetOrder(dmLotesCustom->Movimentacao,
                      Coluna->FieldName + (FOrdemDesc ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
      FOrdemDesc = !FOrdemDesc;
    });
  };

  tsCaixas = PaginaDl(PageCtrl, "tsCaixas", QStringLiteral("Caixas"));
  gridCaixas = GradeDl(tsCaixas, "gridCaixas", dsAuxLote,
                       {{"NUMBOX", "Número Caixa/Cavalete"},
                        {"QUANTIDADE", "Quantidade"},
                        {"M2", "M2"},
                        {"PESOBRUTO", "Peso Bruto (kg)"},
                        {"PESOLIQUIDO", "Peso Liq. (kg)"},
                        {"CODCFO", "Cód. Cliente"},
                        {"NUMEROMOV", "Num. Pedido"},
                        {"DATAINCLUSAO", "Data Inclusão"},
                        {"USUARIOINC", "Usuário Inclusão"},
                        {"DATAUPDATE", "Última Atualização"},
                        {"USUARIOUPDATE", "Usuário Ult. Atualização"}});
  // Undoes the read-only state set by GradeDl. The loop below then locks the columns one by one,
  // leaving just box number, quantity and the two weights open for typing; a column added to the
  // list is locked unless it is named in that test.
  gridCaixas->ReadOnly = false;
  gridCaixas->Editing = true;
  for (int i = 0; i < gridCaixas->ColumnCount(); ++i) {
    const QString f = gridCaixas->Columns(i)->FieldName;
    gridCaixas->Columns(i)->ReadOnly = !(f == QLatin1String("NUMBOX") || f == QLatin1String("QUANTIDADE") ||
                                         f == QLatin1String("PESOBRUTO") || f == QLatin1String("PESOLIQUIDO"));
  }
  (new QVBoxLayout(tsCaixas))->addWidget(gridCaixas);

  tsLog = PaginaDl(PageCtrl, "tsLog", QStringLiteral("Log"));
  gridLog = GradeDl(tsLog, "gridLog", dsLog,
                    {{"TABELA", "Tabela"},
                     {"CAMPO", "Campo"},
                     {"VALORANTERIOR", "Valor Anterior"},
                     {"VALORATUAL", "Valor Atual"},
                     {"USUARIO", "Usuário"},
                     {"DATAHORA", "Data/Hora"}});
  // Without a focus policy the log grid is skipped by the Tab key and takes no focus from a click.
  gridLog->setFocusPolicy(Qt::NoFocus);
  (new QVBoxLayout(tsLog))->addWidget(gridLog);

  // photos and cost composition: list frames with the buttons these pages use
  const auto frame = [](QWidget* Pagina, const char* Nome,
                        std::initializer_list<std::pair<const char*, const char*>> Colunas) {
    // Wraps a list frame in a page: adds the columns, hides the standard buttons and fills the
    // page without margins. Each page then shows again what it needs, so a button not shown
    // explicitly stays hidden.
    auto* f = new TQXSFrameView(Pagina);
    f->setObjectName(QString::fromLatin1(Nome));
    for (const auto& c : Colunas)
      f->Grid->AddColumn(QString::fromLatin1(c.first), QString::fromUtf8(c.second));
    for (QToolButton* b : {f->btnNovo, f->btnEditar, f->btnExcluir, f->btnConfigurar, f->btnRefresh})
      b->hide();
    auto* l = new QVBoxLayout(Pagina);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(f);
    return f;
  };
  // Turns the free button at index N of a frame into a visible one with the given text, which is
  // also its tooltip.
  const auto usuario = [](TQXSFrameView* F, int N, const char* Texto) {
    QToolButton* b = F->btnUser[N];
    b->setText(QString::fromUtf8(Texto));
    b->setToolTip(b->text());
    b->show();
    return b;
  };
  tsFotos = PaginaDl(PageCtrl, "tsFotos", QStringLiteral("Fotos"));
  frFotos = frame(tsFotos, "frFotos",
                  {{"IDFOTO", "Id"},
                   {"DATAINCLUSAO", "Data/Hora"},
                   {"USUARIO", "Usuário"},
                   {"ARQUIVO", "Arquivo"},
                   {"DESCRICAO", "Path"}});
  gridFotos = frFotos->Grid;
  btnVisualizar = usuario(frFotos, 0, "Visualizar Imagem");
  btnVincular = usuario(frFotos, 1, "Vincular Foto");
  btnDesvincular = usuario(frFotos, 2, "Desvincular Foto");
  // Mouse events of a Qt scroll area arrive at its viewport, not at the grid object, so the filter
  // for the double click has to be installed there.
  gridFotos->viewport()->installEventFilter(this);

  tsCustos = PaginaDl(PageCtrl, "tsCustos", QStringLiteral("Custos/Composição"));
  frCustos = frame(tsCustos, "frCustos",
                   {{"MOVIMENTO", "Tipo Mov"},
                    {"NUMEROMOV", "Número"},
                    {"DATAEMISSAO", "Emissão"},
                    {"NOMEFANTASIA", "Fornecedor"},
                    {"VALORRATEIO", "Valor Rat."},
                    {"VALORLIQUIDO", "Vr. Mov."},
                    {"DATAVINCULO", "Data Vinc."},
                    {"USUARIOVINCULO", "Usuário"}});
  gridCustos = frCustos->Grid;
  // refresh and delete only
  btnAtualizaCusto = frCustos->btnRefresh;
  btnExcluiCusto = frCustos->btnExcluir;
  // Needed because the frame helper has just hidden these two along with the other standard
  // buttons.
  btnAtualizaCusto->show();
  btnExcluiCusto->show();

  // no lot is created or deleted here
  btnNovo->setEnabled(false);
  btnExcluir->setEnabled(false);
  SetControlOnClick(btnSalvar, [this] { btnSalvarClick(); });
  SetControlOnClick(btnOK, [this] { btnOKClick(); });
  connect(btnCaracteristicas, &QPushButton::clicked, this, Guarded([this] { btnCaracteristicasClick(); }));
  connect(btnVisualizar, &QToolButton::clicked, this, Guarded([this] { btnVisualizarClick(); }));
  connect(btnVincular, &QToolButton::clicked, this, Guarded([this] { btnVincularClick(); }));
  connect(btnDesvincular, &QToolButton::clicked, this, Guarded([this] { btnDesvincularClick(); }));
  // These are the controls whose changes may require a reason. SaiCampo treats whatever is neither
  // status nor classification as a location, so a control added here for another field would be
  // asked for and logged as Localizacao until SaiCampo knows it too.
  FCamposMotivo = {cIDSTATUS, cCODCLASSIFICACAO, cDESCLASSIFICACAO, cCODLOCALIZACAO, cDESLOCALIZACAO};
  for (QWidget* w : FCamposMotivo)
    w->installEventFilter(this);
  resize(1100, 640);
}

TfdLotesCustom::~TfdLotesCustom()
{
  if (fdLotesCustom == this)
    fdLotesCustom = nullptr;
}

void TfdLotesCustom::FormCreate()
{
  // Everything below uses the shared module, so its absence stops the form here with a message
  // instead of a null access later.
  if (!dmLotesCustom)
    throw Exception(QStringLiteral("Módulo de lotes não disponível."));
  PageCtrl->setCurrentWidget(tsIdentificacao);
  const int coligada = CurrentCodColigada();
  // Queries without parameters, such as qStatus, get an empty list, and those with :A, such as
  // qLocalizacao, get the company. This happens before ActivateDataSets opens them.
  for (TQXSQuery* q : FListas)
    PrepareSQLDataSet(q, q->SQLText(), q->Params()->Count() > 0 ? QVariantList{coligada} : QVariantList{});
  ActivateDataSets(QList<TDataSet*>(FListas.begin(), FListas.end()));
  // The module's datasets are attached before the base FormCreate runs, so the base class finds
  // its main source complete.
  dsChild->SetDataSet(dmLotesCustom->qLotes);
  SetMainDataSource(dsChild);
  dsLotePrd->SetDataSet(dmLotesCustom->qLotePrd);
  dsCompl->SetDataSet(dmLotesCustom->qCompl);
  dsMovimentacao->SetDataSet(dmLotesCustom->Movimentacao);
  dsAuxLote->SetDataSet(dmLotesCustom->qAuxLote);
  dsLog->SetDataSet(dmLotesCustom->qLog);
  frFotos->dsFrame->SetDataSet(dmLotesCustom->qFoto);
  frCustos->dsFrame->SetDataSet(dmLotesCustom->qCusto);
  frFotos->Loaded();
  frCustos->Loaded();
  TfQXSEdit::FormCreate();
  // the data module writes the lot and what hangs on it when the lot is posted
  ControlUpdates = false;
  // Repeated after the base FormCreate, so that the constructor's setting holds whatever the base
  // class did to the buttons.
  btnNovo->setEnabled(false);
  btnExcluir->setEnabled(false);
  CanInsert = false;
  CanDelete = false;
  // The extra fields are opened only when a lot is open and they are not yet, before
  // CampoComplView is tied to their source and loads its fields.
  if (dmLotesCustom->qLotes->Active() && !dmLotesCustom->qCompl->Active())
    dmLotesCustom->qCompl->Open();
  CampoComplView->SetDataSource(dsCompl);
  CampoComplView->CarregaCampos(QStringLiteral("T"), coligada, QStringLiteral("CODCOLIGADA;IDLOTE"));
}

void TfdLotesCustom::FormShow()
{
  TfQXSEdit::FormShow();
  const struct {
    QGroupBox* Grupo;
    const char* Coluna;
    const char* Padrao;
  } nomes[] = {{gbBruta, "NOMEMEDIDABRUTA", "Medida Bruta"},
               {gbLiquida, "NOMEMEDIDALIQUIDA", "Medida Líquida"},
               {gbExtra1, "NOMEMEDIDAEXTRA1", "Medida Extra1"},
               {gbExtra2, "NOMEMEDIDAEXTRA2", "Medida Extra2"}};
  // A company can rename the measure groups: a title found in ZPARAMETROS is used, and a missing
  // or blank one falls back to the default. The column name is put into the text because SQL
  // cannot take one as a parameter; it comes from the fixed table above and never from input.
  for (const auto& n : nomes) {
    const QString v =
        ExecSQLValor(
            QStringLiteral("SELECT %1 FROM ZPARAMETROS(NOLOCK) WHERE CODCOLIGADA=:A").arg(QLatin1String(n.Coluna)),
            {CurrentCodColigada()}, QVariant())
            .toString()
            .trimmed();
    n.Grupo->setTitle(v.isEmpty() ? QString::fromUtf8(n.Padrao) : v);
  }
  // Forgets the lot last adapted, so the call below sets the layout afresh each time the form is
  // shown.
  FTipoAdaptado = -1;
  AdaptaTipo();
}

// The base class goes first, while the sources still have their datasets. Then the links to the
// module are cut without closing its datasets, and only the form's own lookup queries are
// deactivated.
void TfdLotesCustom::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  for (TQXSDataSource* d : {dsLotePrd, dsCompl, dsMovimentacao, dsAuxLote, dsLog})
    d->SetDataSet(nullptr);
  CampoComplView->SetDataSource(nullptr);
  dsChild->SetDataSet(nullptr);
  DeactivateDataSets(QList<TDataSet*>(FListas.begin(), FListas.end()));
}

void TfdLotesCustom::FormActivate()
{
  // qLotes is shared, and its AfterScroll may hold another handler by the time this form becomes
  // active; the module's own is put back so that moving to a lot runs it.
  if (dmLotesCustom)
    dmLotesCustom->qLotes->AfterScroll = dmLotesCustom->qLotesAfterScrollProprio;
  for (TQXSDBEdit* e : FCalculados)
    e->GetDataLink()->Reset();
}

// Resets the computed edits on a change of the whole record or of a stored field. Changes of
// calculated fields are left out, since those edits only display results and are not a source for
// others.
void TfdLotesCustom::DoDataChange(TField* Field)
{
  TfQXSEdit::DoDataChange(Field);
  // the totals computed from the measures follow what is on screen
  if (!Field || Field->FieldKind == fkData)
    for (TQXSDBEdit* e : FCalculados)
      e->GetDataLink()->Reset();
  // A null Field stands for a whole record change. While the form is hidden nothing is adapted,
  // because FormShow does it; cIDSTATUS is null until the constructor has made it.
  if (!Field && cIDSTATUS && isVisible())
    AdaptaTipo();
}

// Fits the form to the current lot. The right to change the status is looked up on each call, but
// the layout is redone only when the lot differs from the last one adapted. Without an open,
// filled dataset all stays as it was.
void TfdLotesCustom::AdaptaTipo()
{
  TDataSet* d = GetDataSet();
  if (!d || !d->Active() || d->IsEmpty())
    return;
  const int coligada = CampoDl(d, "CODCOLIGADA")->AsInteger();
  const int lote = CampoDl(d, "IDLOTE")->AsInteger();
  // the status is changed only by the users the company allows
  cIDSTATUS->setEnabled(
      ExistsSQL(QStringLiteral("select top 1 1 from ZUSERSTATUSLOTE(NOLOCK) WHERE codusuario=:a and codcoligada=:b"),
                {UsuarioDl(), CurrentCodColigada()}));
  if (lote == FTipoAdaptado)
    return;
  // Despite its name, the field holds the id of the lot last adapted, not a type.
  FTipoAdaptado = lote;
  // The last argument of LeTipoPrd tells what the id stands for: true goes with a lot id here,
  // false with a product id at the end of this method.
  const bool bloco = LeTipoPrd(coligada, lote, true) == tpBloco;
  const QString terceira = bloco ? QStringLiteral("Largura") : QStringLiteral("Espessura");
  lblEspessuraBruta->setText(terceira);
  lblEspessuraLiquida->setText(terceira);
  // For a block the third measure is its width and can be typed; for other lots it is the
  // thickness and is read-only. The technical opinion appears only for blocks, the rack, resin and
  // origin controls only for the rest.
  cESPESSURABRUTA->SetReadOnly(!bloco);
  cESPESSURALIQUIDA->SetReadOnly(!bloco);
  lblParecer->setVisible(bloco);
  cPARECERTEC->setVisible(bloco);
  for (QWidget* w : std::initializer_list<QWidget*>{lblCodCavalete, cCODCAVALETE, cDESCAVALETE, cRESINADO,
                                                    lblBlocoOrigem, cNUMBLORIGEM, btnCaracteristicas})
    w->setVisible(!bloco);
  // The boxes page depends on the product's type, read through IDPRD, and appears only for
  // tpRecortadoPadrao.
  PageCtrl->setTabVisible(PageCtrl->indexOf(tsCaixas),
                          LeTipoPrd(coligada, CampoDl(d, "IDPRD")->AsInteger(), false) == tpRecortadoPadrao);
}

// Movements, log and photos are read again every time their page is chosen, so they show what was
// written meanwhile. Costs are opened only while still closed, so coming back to that page does
// not read them again; pages not named here are left alone.
void TfdLotesCustom::PageCtrlChange()
{
  if (!dmLotesCustom || !dmLotesCustom->qLotes->Active())
    return;
  QWidget* p = PageCtrl->currentWidget();
  if (p == tsMovimentacao)
    ReabreDl(dmLotesCustom->Movimentacao);
  else if (p == tsLog)
    ReabreDl(dmLotesCustom->qLog);
  else if (p == tsFotos)
    ReabreDl(dmLotesCustom->qFoto);
  else if (p == tsCustos && !dmLotesCustom->qCusto->Active())
    dmLotesCustom->qCusto->Open();
}

bool TfdLotesCustom::eventFilter(QObject* Watched, QEvent* Event)
{
  if (gridFotos && Watched == gridFotos->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
    RunGuarded([this] { btnVisualizarClick(); });
    // The double click is used up here, so the grid does not handle it as well.
    return true;
  }
  auto* w = qobject_cast<QWidget*>(Watched);
  if (w && FCamposMotivo.contains(w)) {
    // Focus events are only observed: the code falls through to the base filter, so the control
    // still receives them. A FocusOut counts as leaving only when QXSLeavesControl agrees, and the
    // type test before it is what makes the cast to QFocusEvent valid.
    if (Event->type() == QEvent::FocusIn)
      RunGuarded([&] { EntraCampo(w); });
    else if (Event->type() == QEvent::FocusOut && QXSLeavesControl(static_cast<QFocusEvent*>(Event)))
      RunGuarded([&] { SaiCampo(w); });
  }
  return TfQXSEdit::eventFilter(Watched, Event);
}

void TfdLotesCustom::EntraCampo(QWidget* Controle)
{
  if (Controle == cIDSTATUS)
    cIDSTATUS->setEnabled(
        ExistsSQL(QStringLiteral("select top 1 1 from ZUSERSTATUSLOTE(NOLOCK) WHERE codusuario=:a and codcoligada=:b"),
                  {UsuarioDl(), CurrentCodColigada()}));
  TField* f = ControlField(Controle);
  // If the same control gains focus again without having been left, the first value is kept. With
  // 3 on entry and 5 typed since, a second FocusIn still leaves 3 as the value to compare with and
  // go back to.
  if (!f || FCampoEntrada == Controle)
    return;
  FCampoEntrada = Controle;
  FValorEntrada = f->Value();
}

// One listed CNPJ found in GCOLIGADA is enough, and the search stops there. Each call reads the
// registry and may run one query per entry, which is why SaiCampo asks this last, after it knows
// the value has changed.
bool TfdLotesCustom::PedeMotivo() const
{
  for (const QString& c : CnpjsMotivoAlteracao())
    if (ExistsSQL(QStringLiteral("SELECT 1 FROM GCOLIGADA WHERE CGC=:A"), {c}))
      return true;
  return false;
}

void TfdLotesCustom::SaiCampo(QWidget* Controle)
{
  if (Controle != FCampoEntrada)
    return;
  // Cleared before the reason window opens, because that window moves the focus itself; a further
  // FocusOut of this control then returns at the first test and does not ask twice.
  FCampoEntrada = nullptr;
  TField* f = ControlField(Controle);
  if (!f || !DifereDl(FValorEntrada, f->Value()) || !PedeMotivo())
    return;
  const bool status = Controle == cIDSTATUS;
  const bool qualidade = Controle == cCODCLASSIFICACAO || Controle == cDESCLASSIFICACAO;
  // The word chosen here sets the window title, and the same two flags choose the field name
  // logged below; whatever is neither status nor classification is a location.
  const QString motivo = TfrmMotivo::Pergunta(this, status      ? QStringLiteral("status")
                                                    : qualidade ? QStringLiteral("qualidade")
                                                                : QStringLiteral("local"));
  if (motivo.trimmed().isEmpty()) {
    ShowMessage(QStringLiteral("Motivo não informado. A modificação será cancelada. "));
    // The status lives in qLotePrd, so the pending edit of that record is dropped. The other
    // fields belong to the lot's main record, where only this one field gets its entry value back
    // and other edits remain.
    if (status)
      dmLotesCustom->qLotePrd->Cancel();
    else
      f->SetValue(FValorEntrada);
    return;
  }
  const int coligada = CurrentCodColigada();
  // The id comes from the company's counter for IDLOG and is taken only once a reason has been
  // given, so refused changes use up no number.
  const int id = QXSAutoInc()->NextValueFor(coligada, QStringLiteral("Z"), QStringLiteral("IDLOG"));
  // The statement names no columns, so the ten values must match the order of the columns in
  // ZLOGLOTEPRD; a column added to that table breaks it. The reason is cut to 255 characters, so a
  // text of 300 loses its last 45.
  ExecSQLCommand(QStringLiteral("INSERT INTO ZLOGLOTEPRD VALUES (:A,:B,:C,:D,:E,:F,:G,:H,:I,:J) "),
                 {coligada, id, CampoDl(GetDataSet(), "IDLOTE")->AsInteger(), UsuarioDl(), QDateTime::currentDateTime(),
                  QVariant(), QStringLiteral("Motivo"),
                  status      ? QStringLiteral("Status")
                  : qualidade ? QStringLiteral("Classificacao")
                              : QStringLiteral("Localizacao"),
                  QString(), motivo.left(255)});
}

// A modal form, or one without an open stock list, has no list to refresh.
void TfdLotesCustom::RecarregaEstoque(int IdLote)
{
  if (!Modal() && fvEstoqueCustom)
    fvEstoqueCustom->AtualizaLista(IdLote);
}

void TfdLotesCustom::btnSalvarClick()
{
  // The lot id is read before the base class saves, and is 0 when no dataset is open.
  const int lote = GetDataSet() && GetDataSet()->Active() ? CampoDl(GetDataSet(), "IDLOTE")->AsInteger() : 0;
  TfQXSEdit::btnSalvarClick();
  RecarregaEstoque(lote);
}

void TfdLotesCustom::btnOKClick()
{
  // Read beforehand because the base handler may close the form. After that call just this local
  // and the global list pointer are used, no member of the form. The list gets 0 here and not a
  // lot id, unlike after btnSalvarClick.
  const bool modal = Modal();
  TfQXSEdit::btnOKClick();
  if (!modal && fvEstoqueCustom)
    fvEstoqueCustom->AtualizaLista(0);
}

// Moves through the stock list instead of the lot dataset, so the arrows follow the rows and order
// the user sees there. When modal, or with the list absent, closed or empty, the base class
// scrolls as usual.
void TfdLotesCustom::btnScrollClick(TAction* Sender)
{
  if (Modal() || !fvEstoqueCustom || !fvEstoqueCustom->q->Active() || fvEstoqueCustom->q->IsEmpty()) {
    TfQXSEdit::btnScrollClick(Sender);
    return;
  }
  // Pending edits are saved before the list moves, since CarregaLote then brings in another lot.
  // An exception while saving leaves this method, and neither the list nor the lot changes.
  if (IsEditing())
    btnSalvarClick();
  TDataSet* lista = fvEstoqueCustom->q;
  if (Sender == acnFirst)
    lista->First();
  else if (Sender == acnPrior)
    lista->Prior();
  else if (Sender == acnNext)
    lista->Next();
  else if (Sender == acnLast)
    lista->Last();
  // The lot shown is the one under the list's cursor after the move. At either end the cursor
  // stays on its row, and that same lot is loaded again.
  dmLotesCustom->CarregaLote(CurrentCodColigada(), CampoDl(lista, "IDLOTE")->AsInteger());
  for (TQXSDBEdit* e : FCalculados)
    e->GetDataLink()->Reset();
}

void TfdLotesCustom::btnCaracteristicasClick()
{
  TDataSet* d = GetDataSet();
  if (!d || !d->Active() || d->IsEmpty())
    return;
  TfDefeitos f(this, CampoDl(d, "IDLOTE")->AsInteger());
  f.ShowModal();
}

void TfdLotesCustom::btnVisualizarClick()
{
  TDataSet* f = dmLotesCustom->qFoto;
  if (!f->Active() || f->IsEmpty())
    return;
  // The cast is not checked at run time, so IMAGEM must be a blob field in qFoto.
  auto* imagem = static_cast<TBlobField*>(CampoDl(f, "IMAGEM"));
  // Photos linked by VinculaFoto store no picture, only the path in DESCRICAO, so they take this
  // branch and open in the system's own program. Rows that hold picture bytes go on to the form's
  // viewer.
  if (imagem->IsNull() || imagem->AsBytes().isEmpty()) {
    const QString arquivo = CampoDl(f, "DESCRICAO")->AsString();
    if (!AbreComPrograma(arquivo))
      throw Exception(QStringLiteral("Não foi possível abrir o arquivo ") + arquivo + QStringLiteral(" !"));
    return;
  }
  QFile temp(QDir(QxInstallRoot()).filePath(QStringLiteral("fototemp.jpg")));
  if (temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
    temp.write(imagem->AsBytes());
  TfImagemLote v(this);
  v.ShowModal();
}

void TfdLotesCustom::btnVincularClick()
{
  TDataSet* d = GetDataSet();
  if (!d || !d->Active() || d->IsEmpty())
    return;
  const QString arquivo = DialogoFoto(this, QStringLiteral("QUARRODEX - Seleção de Foto"));
  // the list is read again in any case
  try {
    if (!arquivo.isEmpty())
      VinculaFoto(d, arquivo);
  } catch (...) {
    // Rereading here as well as after the block covers both outcomes, and the exception then goes
    // on to the caller.
    ReabreDl(dmLotesCustom->qFoto);
    throw;
  }
  ReabreDl(dmLotesCustom->qFoto);
}

// Links a picture to the lot by reference: name and full path are stored, the picture itself is
// not. The file must therefore stay where it is for btnVisualizarClick to open it later.
void TfdLotesCustom::VinculaFoto(TDataSet* Lote, const QString& Arquivo)
{
  // only a file Qt reads as a picture is linked
  QImageReader leitor(Arquivo);
  // The format is judged by the content and not by the extension: a PNG named a.jpg is accepted, a
  // text file renamed to a.jpg is refused.
  leitor.setDecideFormatFromContent(true);
  if (!QFileInfo(Arquivo).isFile() || !leitor.canRead())
    throw Exception(QStringLiteral("O arquivo \"") + QFileInfo(Arquivo).fileName() +
                    QStringLiteral("\" não é uma imagem válida. A foto não foi vinculada."));
  // On Windows, C:/fotos/a.jpg gives a.jpg in ARQUIVO and the full path with backslashes in
  // DESCRICAO. The inclusion date is stored with the time 00:00.
  ExecSQLCommand(QStringLiteral(
                     "INSERT INTO ZFOTOLOTEPRD (CODCOLIGADA, IDLOTE, ARQUIVO,USUARIO,DATAINCLUSAO,DESCRICAO) "
                     "VALUES (:A,:B,:C,:D,:E,:F)"),
                 {CampoDl(Lote, "CODCOLIGADA")->AsInteger(), CampoDl(Lote, "IDLOTE")->AsInteger(),
                  QFileInfo(Arquivo).fileName(), UsuarioDl(), QDateTime(QDate::currentDate(), QTime(0, 0)),
                  QDir::toNativeSeparators(Arquivo)});
}

void TfdLotesCustom::btnDesvincularClick()
{
  TDataSet* f = dmLotesCustom->qFoto;
  if (!f->Active() || f->IsEmpty())
    return;
  if (Application->MessageBox(QStringLiteral("Confirma Desvincular a Foto ?"), QStringLiteral("Confirma"),
                              MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
    return;
  // The deletion is first held in the dataset's update cache; ApplyUpdates sends it to the
  // database and CommitUpdates then empties the cache. The picture file on disk is not touched.
  f->Delete();
  try {
    f->ApplyUpdates();
  } catch (...) {
    // Discards the held deletion, so the photo is back in the list and the next ApplyUpdates does
    // not try it again.
    f->CancelUpdates();
    throw;
  }
  f->CommitUpdates();
}

// Ties the menu name to a function that shows the form, so nothing is created at registration. The
// form is passed through a reference to fdLotesCustom, the same global its destructor clears.
void RegistraDetalheLotes()
{
  RegisterMenuTarget(QStringLiteral("TfdLotesCustom"), [] {
    TfQXSChild::ShowChildForm(TFormReference(fdLotesCustom), FormClassOf<TfdLotesCustom>(), false);
  });
}
