/*
 * Builds a data entry form at run time from the fields of a data set. MontaCampos drops the old
 * editors, asks CheckFieldList which names to show and in what order, lets DescribeField adjust
 * each description, and passes it to CriaEditor, which creates, binds and sizes the control before
 * PosicionaEditor finds its place. The derived view overrides those two virtual methods to follow
 * the rows of GDEFCOMPL, which it holds only while CarregaCampos runs. The data source has to be
 * set before building, since the fields come from its data set.
 */
#include "PLRecordView.h"
#include "QXSBDE.h"
#include "QXSApplication.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookup.h"
#include "UserAutz.h"
#include "db/TDBDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TUpdateSQL.h"
#include <QtGui/QFontMetrics>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

namespace {

constexpr int kRecordViewMargem = 36;
constexpr int kRecordViewEspaco = 21;
constexpr int kRecordViewAlturaMemo = 89;

// Rebinds one control to another source. Controls without a data field, and plain widgets such as
// the labels, are left alone.
void RecordViewLigaFonte(QWidget* W, TDataSource* Source)
{
  if (auto* d = dynamic_cast<IQXSDataAware*>(W)) {
    if (!d->DataField().isEmpty())
      d->SetDataSource(Source);
  } else if (auto* l = qobject_cast<TQXSLookupControl*>(W)) {
    if (!l->DataField().isEmpty())
      l->SetDataSource(Source);
  }
}

}  // namespace

// ekNone, given for a null field or a type without a case, makes CriaEditor build nothing unless
// DescribeField picks another kind first.
TEditorKind EditorKindOf(const TField* Field)
{
  if (!Field)
    return ekNone;
  if (Field->IsLookup())
    return ekLookup;
  switch (Field->DataType) {
  case ftString:
  case ftFixedChar:
  case ftWideString: return ekText;
  case ftSmallint:
  case ftInteger:
  case ftLargeint:
  case ftFloat:
  case ftCurrency:
  case ftBCD: return ekNumber;
  case ftMemo:
  case ftFmtMemo: return ekMemo;
  case ftDate:
  case ftDateTime: return ekDate;
  default: return ekNone;
  }
}

// ---------------------------------------------------------------------------

TPLRecordView::TPLRecordView(QWidget* Parent) : QScrollArea(Parent), FConteudo(new QWidget)
{
  setWidget(FConteudo);
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);
  verticalScrollBar()->setSingleStep(44);
}

// Needed here because FLookups is destroyed before QWidget deletes its children, so the combo
// boxes would otherwise outlive the data sets they list.
TPLRecordView::~TPLRecordView() { LiberaEditores(); }

void TPLRecordView::SetDataSource(TDataSource* Value)
{
  FDataSource = Value;
  for (QWidget* w : FConteudo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    RecordViewLigaFonte(w, Value);
}

void TPLRecordView::SetEnabled(bool Value)
{
  for (QWidget* w : FConteudo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    w->setEnabled(Value);
  // Kept for CriaEditor, so that editors built later start in the same state.
  FEnabled = Value;
}

int TPLRecordView::LarguraUtil() const { return width(); }

// Editors go before FLookups because the lookup combo boxes were given plain pointers to the data
// sets owned there.
void TPLRecordView::LiberaEditores()
{
  const QList<QWidget*> filhos = FConteudo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (int i = filhos.size() - 1; i >= 0; --i)
    delete filhos.at(i);
  FEditores.clear();
  FLookups.clear();
}

QWidget* TPLRecordView::Editor(const QString& FieldName) const
{
  for (const TEditorRotulo& e : FEditores)
    if (e.Campo.compare(FieldName, Qt::CaseInsensitive) == 0)
      return e.Editor;
  return nullptr;
}

QLabel* TPLRecordView::Rotulo(const QString& FieldName) const
{
  for (const TEditorRotulo& e : FEditores)
    if (e.Campo.compare(FieldName, Qt::CaseInsensitive) == 0)
      return e.Rotulo;
  return nullptr;
}

QList<QWidget*> TPLRecordView::Editores() const
{
  QList<QWidget*> l;
  for (const TEditorRotulo& e : FEditores)
    l.append(e.Editor);
  return l;
}

void TPLRecordView::CheckFieldList(QStringList& FieldList)
{
  if (OnCheckFieldList)
    OnCheckFieldList(FieldList);
}

void TPLRecordView::DescribeField(TFieldData&) {}

void TPLRecordView::MontaCampos()
{
  FProxEsquerda = 8;
  FTopoLinha = 21;
  FAlturaLinha = 0;
  LiberaEditores();
  // Stays false if building throws, so Montado reports only a completed pass. Without a data set
  // the pass still completes, with no editors.
  FMontado = false;
  TDataSet* ds = FDataSource ? FDataSource->DataSet() : nullptr;
  if (ds) {
    QStringList nomes;
    ds->GetFieldNames(nomes);
    CheckFieldList(nomes);
    for (const QString& nome : nomes) {
      TField* f = ds->FieldByName(nome);
      TFieldData data(f->FieldName, f->DisplayName(), EditorKindOf(f), f->GetDisplayWidth());
      DescribeField(data);
      if (!data.Skip)
        CriaEditor(data);
    }
  }
  int fundo = 0;
  for (QWidget* w : FConteudo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    fundo = std::max(fundo, w->geometry().bottom());
  FConteudo->resize(std::max(0, LarguraUtil() - 2), fundo + 8);
  FMontado = true;
}

void TPLRecordView::CriaEditor(TFieldData& Data)
{
  QWidget* editor = nullptr;
  switch (Data.EditorKind) {
  case ekNone: return;
  case ekText:
  case ekNumber: {
    auto* e = new TQXSDBEdit(FConteudo);
    e->SetDataSource(FDataSource);
    e->SetDataField(Data.FieldName);
    editor = e;
    break;
  }
  case ekMemo: {
    auto* m = new TQXSDBMemo(FConteudo);
    m->SetDataSource(FDataSource);
    m->SetDataField(Data.FieldName);
    m->setFixedHeight(kRecordViewAlturaMemo);
    editor = m;
    break;
  }
  case ekDate: {
    auto* d = new TQXSDBEditDate(FConteudo);
    d->SetDataSource(FDataSource);
    d->SetDataField(Data.FieldName);
    editor = d;
    break;
  }
  case ekLookup: {
    auto* c = new TQXSDBLookupComboBox(FConteudo);
    c->SetKeyField(Data.LookupKeyField);
    c->SetListField(Data.LookupListField);
    std::unique_ptr<TQXSQuery> lista = OpenSQLQuery(Data.LookupSQL, Data.LookupParams);
    // The combo box gets a plain pointer while FLookups takes ownership. Moving the unique_ptr
    // doesn't move the data set, so the pointer holds until LiberaEditores.
    c->SetListDataSet(lista.get());
    FLookups.push_back(std::move(lista));
    c->SetDataSource(FDataSource);
    c->SetDataField(Data.FieldName);
    editor = c;
    break;
  }
  }
  editor->setObjectName(QStringLiteral("c") + Data.FieldName);
  // Allows about one W per character: if WW measures 20 pixels, a display width of 10 gives 20 *
  // 10 / 2 + 4 = 104, cut to the maximum in a narrow view.
  const int largura = QFontMetrics(font()).horizontalAdvance(QStringLiteral("WW")) * Data.DisplayWidth / 2 + 4;
  const int maxima = LarguraUtil() - kRecordViewMargem;
  if (Data.EditorKind == ekMemo)
    editor->resize(maxima, editor->height());
  else
    editor->resize(std::min(largura, maxima), editor->sizeHint().height());
  // A memo over a field that isn't a blob is limited to the display width in characters; a blob
  // gets no limit here.
  if (Data.EditorKind == ekMemo) {
    TField* f = FDataSource && FDataSource->DataSet() ? FDataSource->DataSet()->FindField(Data.FieldName) : nullptr;
    if (f && !f->IsBlob())
      static_cast<TQXSDBMemo*>(editor)->MaxLength = Data.DisplayWidth;
  }
  PosicionaEditor(editor, Data);
  editor->setVisible(Data.Visible);
  if (!Data.Editable) {
    if (auto* c = qobject_cast<TQXSLookupControl*>(editor))
      c->SetReadOnly(true);
    else if (auto* m = qobject_cast<TQXSDBMemo*>(editor))
      m->setReadOnly(true);
    else if (auto* e = qobject_cast<TQXSDBLineEdit*>(editor))
      e->SetReadOnly(true);
  }
  auto* rotulo = new QLabel(Data.DisplayLabel, FConteudo);
  rotulo->setObjectName(QStringLiteral("l") + Data.FieldName);
  rotulo->adjustSize();
  rotulo->move(editor->x(), editor->y() - rotulo->height() - 2);
  rotulo->setBuddy(editor);
  rotulo->show();
  editor->setEnabled(FEnabled);
  rotulo->setEnabled(FEnabled);
  FEditores.append({Data.FieldName, editor, rotulo});
}

// Puts an editor after the previous one or at the left of a new row, reserving the wider of label
// and editor. In a view 500 wide the limit is 464: a first editor of 104 goes to 8 and leaves 8 +
// 104 + 21 = 133 as the next edge; one needing 340 would reach 473, so it wraps. With a row at 21
// and a previous editor 24 high, its top is 21 + 24 + 21 = 66.
void TPLRecordView::PosicionaEditor(QWidget* Editor, const TFieldData& Data)
{
  if (FAlturaLinha == 0)
    FAlturaLinha = Editor->height();
  const int espaco = std::max(QFontMetrics(font()).horizontalAdvance(Data.DisplayLabel), Editor->width());
  // True just for the first editor, as later edges are at least 29. Even a memo then stays on the
  // first row.
  if (FProxEsquerda == 8)
    Editor->move(8, FTopoLinha);
  else if (FProxEsquerda + espaco > LarguraUtil() - kRecordViewMargem || Data.EditorKind == ekMemo)
    Editor->move(8, FTopoLinha + FAlturaLinha + kRecordViewEspaco);
  else
    Editor->move(FProxEsquerda, FTopoLinha);
  FProxEsquerda = Editor->x() + espaco + kRecordViewEspaco;
  FTopoLinha = Editor->y();
  FAlturaLinha = Editor->height();
}

void TPLRecordView::resizeEvent(QResizeEvent* Event)
{
  QScrollArea::resizeEvent(Event);
  // Only the width of the content follows the view; editors keep their places and sizes until the
  // next MontaCampos.
  FConteudo->resize(std::max(0, LarguraUtil() - 2), FConteudo->height());
}

// ---------------------------------------------------------------------------

TPLCampoComplView::TPLCampoComplView(QWidget* Parent) : TPLRecordView(Parent) {}

TPLCampoComplView::~TPLCampoComplView()
{
  QPointer<TDataSet> host = DataSource() ? DataSource()->DataSet() : nullptr;
  SetDataSource(nullptr);
  // With cached updates the data set stays open and keeps its fields. Otherwise it is closed
  // before its fields are deleted, and the loop runs over a copy of the list so that the deletions
  // can't disturb it.
  if (host && !host->CachedUpdates()) {
    host->Close();
    const QList<TField*> campos(host->Fields()->begin(), host->Fields()->end());
    for (int i = campos.size() - 1; i >= 0; --i)
      delete campos.at(i);
  }
}

// TableName must be set before the call: it goes into the update statements and selects the
// definitions. The statements are written from the fields the host has now, so those must already
// exist.
void TPLCampoComplView::CarregaCampos(const QString& Aplicacao, int Coligada, const QString& ChavesUpdate)
{
  TDataSet* host = DataSource() ? DataSource()->DataSet() : nullptr;
  if (auto* q = qobject_cast<TDBDataSet*>(host))
    if (auto* u = qobject_cast<TUpdateSQL*>(q->UpdateObject())) {
      QStringList nomes, parametros, sets, wheres;
      // Keys may be separated by comma, semicolon or space. For a table T with plain fields A and
      // B and the key A under upWhereKeyOnly, the update sets both and ends in WHERE A = :OLD_A.
      // Without keys, or in another update mode, B is compared too.
      const QStringList chaves = ChavesUpdate.split(QRegularExpression(QStringLiteral("[,; ]")), Qt::SkipEmptyParts);
      for (TField* f : *host->Fields()) {
        nomes << f->FieldName;
        parametros << QStringLiteral(":") + f->FieldName;
        sets << QStringLiteral("  %1 = :%1").arg(f->FieldName);
        const bool chave =
            chaves.isEmpty() || q->UpdateMode != upWhereKeyOnly || chaves.contains(f->FieldName, Qt::CaseInsensitive);
        if (!f->IsBlob() && chave)
          wheres << QStringLiteral("  %1 = :OLD_%1").arg(f->FieldName);
      }
      u->InsertSQL = QStringList{QStringLiteral("INSERT INTO %1 (%2) \rVALUES (%3)")
                                     .arg(TableName, nomes.join(QLatin1Char(',')), parametros.join(QLatin1Char(',')))};
      u->ModifySQL =
          QStringList{QStringLiteral("UPDATE %1 SET \r%2 \rWHERE %3")
                          .arg(TableName, sets.join(QStringLiteral(",\r")), wheres.join(QStringLiteral(" AND \r")))};
    }
  FAplicacao = Aplicacao;
  FColigada = Coligada;
  std::unique_ptr<TQXSQuery> defs =
      OpenSQLQuery(QStringLiteral("SELECT * FROM GDEFCOMPL WHERE CODCOLIGADA = :1 AND APLICACAO = :2 AND TABDADOS = :3 "
                                  "ORDER BY ORDEM, NOMECOLUNA"),
                   {Coligada, Aplicacao, TableName});
  // Borrowed by CheckFieldList and DescribeField, and cleared on both exits because defs deletes
  // the query on return.
  FDefinicoes = defs.get();
  try {
    MontaCampos();
  } catch (...) {
    FDefinicoes = nullptr;
    throw;
  }
  FDefinicoes = nullptr;
}

// Keeps the names that have a definition, in the order of the definitions. Outside CarregaCampos
// there are none, so a direct MontaCampos starts from an empty list. The handler runs last, and a
// name it adds without a definition is skipped by DescribeField.
void TPLCampoComplView::CheckFieldList(QStringList& FieldList)
{
  QStringList definidos;
  if (FDefinicoes) {
    FDefinicoes->First();
    while (!FDefinicoes->Eof()) {
      const QString coluna = FDefinicoes->FieldByName(QStringLiteral("NOMECOLUNA"))->AsString().trimmed();
      for (const QString& n : FieldList)
        if (n.compare(coluna, Qt::CaseInsensitive) == 0) {
          definidos << n;
          break;
        }
      FDefinicoes->Next();
    }
  }
  FieldList = definidos;
  TPLRecordView::CheckFieldList(FieldList);
}

void TPLCampoComplView::DescribeField(TFieldData& Data)
{
  bool achou = false;
  if (FDefinicoes) {
    FDefinicoes->First();
    // Stops on the matching row without moving on, since the reads further down rely on the cursor
    // being there.
    while (!FDefinicoes->Eof() && !achou) {
      if (FDefinicoes->FieldByName(QStringLiteral("NOMECOLUNA"))
              ->AsString()
              .trimmed()
              .compare(Data.FieldName, Qt::CaseInsensitive) == 0)
        achou = true;
      else
        FDefinicoes->Next();
    }
  }
  if (!achou) {
    Data.Skip = true;
    return;
  }
  if (TUserAutz* autz = UserAutz()) {
    Data.Visible = autz->PodeConsultar(TableName, Data.FieldName);
    Data.Editable = autz->PodeAlterar(TableName, Data.FieldName);
  }
  Data.DisplayLabel = FDefinicoes->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
  const QString tabela = FDefinicoes->FieldByName(QStringLiteral("CODTABDINAM"))->AsString().trimmed();
  if (!tabela.isEmpty()) {
    const QString concat = IsSQLServerDatabase() ? QStringLiteral("+ ' - ' +") : QStringLiteral("|| ' - ' ||");
    Data.EditorKind = ekLookup;
    Data.LookupSQL = QStringLiteral("SELECT CODCLIENTE, DESCRICAO, CODCLIENTE ") + concat +
                     QStringLiteral(
                         " DESCRICAO AS COMPLETO FROM GCONSIST WHERE CODCOLIGADA = :1 AND APLICACAO = :2 "
                         "AND CODTABELA = :3 ORDER BY DESCRICAO");
    Data.LookupParams = {FDefinicoes->FieldByName(QStringLiteral("CODCOLTABDINAM"))->AsInteger(),
                         FDefinicoes->FieldByName(QStringLiteral("APLICTABDINAM"))->AsString(), tabela};
    Data.LookupKeyField = QStringLiteral("CODCLIENTE");
    Data.LookupListField =
        FDefinicoes->FieldByName(QStringLiteral("PESQTABDINAMPORCOD"))->AsString() == QLatin1String("T")
            ? QStringLiteral("COMPLETO")
            : QStringLiteral("DESCRICAO");
    Data.DisplayWidth = 45;
  }
  // A text of width 61 becomes a memo, one of 60 stays a single line. Fields with a validation
  // table are already ekLookup and don't get here as text.
  if (Data.EditorKind == ekText && Data.DisplayWidth > 60)
    Data.EditorKind = ekMemo;
}
