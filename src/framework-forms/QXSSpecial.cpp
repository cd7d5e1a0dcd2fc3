/*
 * Implements the text and picture elements of a report layout, along with a few lookups on report
 * tables. The setters store a value and ask for a repaint, and the paint methods turn the stored
 * state into text position and frame colour. Text elements also resize themselves when caption or
 * font changes while FRedimensiona is on. FindGRClass creates elements from their class names, and
 * the lookups at the end run on queries and share no state with the elements.
 */
#include "QXSSpecial.h"
#include "PlenorbQX.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtGui/QPainter>

// ---------------------------------------------------------------------------
// Text elements

bool TGRField::DefaultRedimensiona = false;

TGRCustomField::TGRCustomField(QWidget* Parent) : QLabel(Parent)
{
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  // changeEvent scales from this font, so it needs a starting value before the first font change.
  FOldFont = font();
}

void TGRCustomField::SetAlignment(TAlinhamento Value)
{
  FAlignment = Value;
  update();
}

void TGRCustomField::SetVAlignment(TAlinhamentoV Value)
{
  FVAlignment = Value;
  update();
}

void TGRCustomField::SetBorder(int Value)
{
  FBorder = Value;
  update();
}

void TGRCustomField::SetVisible(bool Value)
{
  FVisible = Value;
  update();
}

// Just the change from off to on widens the element by one pixel; setting the same value again
// leaves the size alone.
void TGRCustomField::SetRedimensiona(bool Value)
{
  const bool was = FRedimensiona;
  FRedimensiona = Value;
  if (Value && !was)
    resize(width() + 1, height());
}

void TGRCustomField::SetCaption(const QString& Value)
{
  setText(Value);
  if (FRedimensiona) {
    adjustSize();
    resize(width() + 1, height());
    // changeEvent scales only while FAutoSize is off, so fitting the caption here also lets later
    // font changes resize the element.
    FAutoSize = false;
  }
}

void TGRCustomField::changeEvent(QEvent* Event)
{
  if (Event->type() == QEvent::FontChange) {
    // Scales the box by the ratio of the old and new font metrics. With an average character width
    // going from 6 to 9, a width of 100 becomes 150; a line height from 12 to 18 turns a height of
    // 20 into 30.
    if (parentWidget() && !FAutoSize && FRedimensiona) {
      const QFontMetricsF before(FOldFont, this);
      const QFontMetricsF after(font(), this);
      const double avgBefore = before.averageCharWidth();
      const double hBefore = before.height();
      if (avgBefore > 0 && hBefore > 0)
        resize(qRound(width() * after.averageCharWidth() / avgBefore), qRound(height() * after.height() / hBefore));
    }
    // Updated even when nothing was scaled, so the next change is measured from the font just left
    // and not from an older one.
    FOldFont = font();
  }
  QLabel::changeEvent(Event);
}

// Spreads the blanks evenly and gives the remainder to the leftmost gaps. "A B C" with 5 free
// blanks has 2 gaps: 5 / 2 = 2 each and 1 left over, so the gaps become 4 and 3 blanks wide. A
// single word, or no free room, returns the trimmed text.
QString JustificaTexto(const QString& Text, int FreeBlanks)
{
  const QString t = Text.trimmed();
  const QStringList words = t.split(QLatin1Char(' '));
  const int gaps = int(words.size()) - 1;
  if (gaps <= 0 || FreeBlanks <= 0)
    return t;
  QString r = words.first();
  for (int g = 0; g < gaps; ++g) {
    const int extra = FreeBlanks / gaps + (g < FreeBlanks % gaps ? 1 : 0);
    r += QString(1 + extra, QLatin1Char(' ')) + words.at(g + 1);
  }
  return r;
}

QString TGRCustomField::DisplayText() const
{
  if (FAlignment != taJustif)
    return text();
  const QFontMetrics fm(font());
  const QString t = text().trimmed();
  // At least 1, as the next line divides by it. With 200 pixels of room, text 170 wide and blanks
  // of 4, 30 / 4 gives 7 whole blanks, so the added blanks stay within the room.
  const int blank = std::max(1, fm.horizontalAdvance(QLatin1Char(' ')));
  return JustificaTexto(t, (contentsRect().width() - fm.horizontalAdvance(t)) / blank);
}

QColor TGRCustomField::FrameColor() const
{
  // Invisibility is tested first, so a hidden element is red whether or not it has a border.
  // Without a border, a light grey outline still shows where the element lies.
  if (!FVisible)
    return Qt::red;
  return FBorder != 0 ? Qt::black : QColor(Qt::lightGray);
}

void TGRCustomField::paintEvent(QPaintEvent*)
{
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  int flags = 0;
  switch (FAlignment) {
  case taEsquerda:
  // Justified text is drawn from the left because DisplayText has already widened its gaps.
  case taJustif: flags |= Qt::AlignLeft; break;
  case taDireita: flags |= Qt::AlignRight; break;
  case taCentro: flags |= Qt::AlignHCenter; break;
  }
  switch (FVAlignment) {
  case taVSuperior:
  case taVJustif: flags |= Qt::AlignTop; break;
  case taVInferior: flags |= Qt::AlignBottom; break;
  case taVCentro: flags |= Qt::AlignVCenter; break;
  }
  p.setFont(font());
  p.drawText(contentsRect(), flags, DisplayText());
  // Set after the text is drawn, so the frame colour does not reach the text.
  p.setPen(FrameColor());
  // drawRect with a one-pixel pen reaches one pixel past the rectangle's size, so it is shrunk to
  // keep the right and bottom edges inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The base class starts with resizing on, so this call turns it off unless DefaultRedimensiona was
// set beforehand. Changing the default later does not touch existing fields.
TGRField::TGRField(QWidget* Parent) : TGRCustomField(Parent) { SetRedimensiona(DefaultRedimensiona); }

void TGRField::SetConsistente(bool Value)
{
  FConsistente = Value;
  if (!Value)
    Caminho.clear();
}

// ---------------------------------------------------------------------------
// Pictures

TGRCustomImage::TGRCustomImage(QWidget* Parent) : QLabel(Parent) {}

void TGRCustomImage::SetBorder(int Value)
{
  FBorder = Value;
  update();
}

void TGRCustomImage::SetVisible(bool Value)
{
  FVisible = Value;
  update();
}

QColor TGRCustomImage::FrameColor() const
{
  if (!FVisible)
    return Qt::red;
  return FBorder != 0 ? Qt::black : QColor(Qt::lightGray);
}

void TGRCustomImage::paintEvent(QPaintEvent* Event)
{
  const bool empty = pixmap().isNull();
  // QLabel paints before the local painter is opened, since a widget can have just one active
  // painter at a time. An element without a picture shows its object name instead.
  if (!empty)
    QLabel::paintEvent(Event);
  QPainter p(this);
  p.setPen(FrameColor());
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (empty) {
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignLeft | Qt::AlignTop, objectName());
  }
}

TGRImage::TGRImage(QWidget* Parent) : TGRCustomImage(Parent)
{
  // "Imagem", or the first "ImagemN" no sibling holds
  QString name = QStringLiteral("Imagem");
  if (Parent) {
    auto taken = [Parent, this](const QString& N) {
      for (QObject* o : Parent->children())
        if (o != this && o->objectName() == N)
          return true;
      return false;
    };
    for (int n = 1; taken(name); ++n)
      name = QStringLiteral("Imagem%1").arg(n);
  }
  setObjectName(name);
  setToolTip(name);
}

// An unknown name gives an empty function, which the caller must test before calling. Names are
// case-sensitive. The new widget belongs to the parent passed in; with a null parent the caller
// owns it.
TGRElementFactory FindGRClass(const QString& ClassName)
{
  static const QHash<QString, TGRElementFactory> classes = {
      {QStringLiteral("TGRField"), [](QWidget* P) -> QWidget* { return new TGRField(P); }},
      {QStringLiteral("TGRImage"), [](QWidget* P) -> QWidget* { return new TGRImage(P); }},
  };
  return classes.value(ClassName);
}

// The object is created on the first call and shared by all callers, who must not delete it.
TGRSchema* GRSchema()
{
  static TGRSchema schema;
  return &schema;
}

// ---------------------------------------------------------------------------
// Report lookups

bool GetGrupoCampoRelatorio(int IdRelatorio, int CodColigada, const QString& Tabela, int& Grupo)
{
  // The bound values follow the placeholders, company before report, which is the reverse of the
  // function's arguments. The dot in the pattern keeps out tables that merely start with the same
  // name: "PFUNC.%" does not match "PFUNCAO.NOME".
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT MIN(IDGRP) AS GRUPO FROM RCAMREL WHERE CODCOLIGADA = :p1 AND IDRELATORIO "
                                  "= :p2    AND DESCCAMPO LIKE :p3"),
                   {CodColigada, IdRelatorio, Tabela + QStringLiteral(".%")});
  TField* f = q->FieldByName(QStringLiteral("GRUPO"));
  // MIN without GROUP BY returns one row even if nothing matched, so the null test is what detects
  // a missing table. Grupo is left unchanged in that case.
  if (q->IsEmpty() || f->IsNull())
    return false;
  Grupo = f->AsInteger();
  return true;
}

int GetIdTipoRelatorio(const QString& CodTipo)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT ID as IDTIPO FROM RRELTIP WHERE CODTIPO = :P1 AND CODAPLIC = :P2"),
                        {CodTipo, PlenorbQX()->CodSistema});
  if (q->IsEmpty() || q->FieldByName(QStringLiteral("IDTIPO"))->IsNull())
    return -1;
  return q->FieldByName(QStringLiteral("IDTIPO"))->AsInteger();
}

QString GetCampoConsulta(TQXSQuery* Query, const QString& Coluna)
{
  if (!Query)
    return QString();
  const QString col = QLatin1Char('.') + Coluna.toLower();
  for (int i = 0; i < Query->SQL.size(); ++i) {
    const QString line = Query->SQL.at(i).toLower();
    // The leading dot and the comma, blank or line end after the name prevent partial matches:
    // "nome" is not found in "a.nomepai,".
    if (line.contains(col + QLatin1Char(',')) || line.contains(col + QLatin1Char(' ')) || line.endsWith(col)) {
      if (!Query->Active())
        Query->Open();
      if (i < 1 || i - 1 >= Query->FieldCount())
        return QString();
      return Query->Fields(i - 1)->FieldName;
    }
    // The column list ends here, so names in later joins or conditions are not taken for result
    // fields. The match test runs first, which still covers a column on the same line as "from".
    if (line.contains(QLatin1String("from ")))
      break;
  }
  return QString();
}
