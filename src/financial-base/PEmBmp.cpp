/*
 * Draws the small status pictures of the financial lists in code and picks the one that fits an
 * entry row. The form's constructor draws a 16x16 tile for each known name, taking colour, letters
 * and marks from parts of that name, and keeps the tiles in a hash. For a grid cell, the row's
 * fields and the working date are turned into a picture name, which is then looked up in the
 * current form. The name is the link between both halves: one composed for a row must match the
 * table's spelling exactly, or the cell gets no picture.
 */
#include "PEmBmp.h"
#include "PlenorbQX.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>

namespace {

// Keeps the current form in one function-local static. It returns a reference so that the
// constructor can set the pointer and the destructor can clear it.
TPecunoBitmaps*& PEmBmpAtual()
{
  static TPecunoBitmaps* atual = nullptr;
  return atual;
}

// The order here is the order Nomes() returns. Spelling matters twice: lookups compare the whole
// name, and the drawing code reads parts such as "Dup", "RCheq" or "Glob" out of it, so renaming
// an entry can change its look as well as lose its picture.
const char* const kPEmBmpNomes[] = {
    "bmpMoe",
    "bmpAviso",
    "bmpCxa",
    "bmpVencido",
    "bmpBaixado",
    "bmpCancelado",
    "bmpVencendo",
    "bmpVencendoCheq",
    "bmpCanceladoLib",
    "bmpBaixadoCheq",
    "bmpVencidoCheq",
    "bmpVencendoDup",
    "bmpCheque",
    "bmpBaixadoDup",
    "bmpVencidoDup",
    "bmpVencendoLib",
    "bmpDuplicatinha",
    "bmpBaixadoLib",
    "bmpVencidoLib",
    "bmpLiberacao",
    "bmpDuplicata",
    "bmpFatura",
    "bmpNotaFiscal",
    "bmpDoc",
    "bmpCli",
    "bmpCliFor",
    "bmpFor",
    "bmpXCx",
    "bmpTep",
    "bmpTb4",
    "bmpTb2",
    "bmpTb5",
    "bmpTb3",
    "bmpTb1",
    "bmpNaoCliFor",
    "bmpXCxComp",
    "bmpFaturaQuitada",
    "bmpAVencer",
    "bmpEmAberto",
    "bmpVencidoNF",
    "bmpBaixadoNF",
    "bmpVencendoNF",
    "bmpNF",
    "bmpPag",
    "bmpRec",
    "bmpPagRec",
    "bmpNoPagRec",
    "bmpVencidoDupCheq",
    "bmpBaixadoDupCheq",
    "bmpVencendoDupCheq",
    "bmpDuplicatinhaCheq",
    "bmpFaturaParcial",
    "bmpErro",
    "bmpPagLib",
    "bmpRecLib",
    "bmpFil",
    "bmpDep",
    "bmpCCu",
    "bmpXcxCheq",
    "bmpXCxCheqCmp",
    "bmpXCxCPMF",
    "bmpXCxCPMFcmp",
    "bmpVencidoRCheq",
    "bmpBaixadoRCheq",
    "bmpVencendoRCheq",
    "bmpRCheq",
    "bmpVencidoDupRCheq",
    "bmpBaixadoDupRCheq",
    "bmpVencendoDupRCheq",
    "bmpDupRCheq",
    "bmpTcf",
    "bmpCredito",
    "bmpDebito",
    "bmpRecContI",
    "bmpPagContI",
    "bmpRecContIB",
    "bmpPagContIB",
    "bmpPagLibContI",
    "bmpRecLibContI",
    "bmpPagLibContIB",
    "bmpRecLibContIB",
    "bmpCliGlob",
    "bmpCliForGlob",
    "bmpForGlob",
    "bmpCliForInativoGlob",
    "bmpTcfGlob",
    "bmpCxaGlob",
    "bmpFiltro",
    "bmpFiltroVer",
    "bmpRecContEstBx",
    "bmpPagContEstBx",
    "bmpRecContCanc",
    "bmpPagContCanc",
    "bmpRecContEstInc",
    "bmpPagContEstInc",
    "bmpReconcil",
    "bmpBxReconcil",
    "bmpChequePar",
    "bmpVencidoDupCheqPar",
    "bmpBaixadoDupCheqPar",
    "bmpVencendoDupCheqPar",
    "bmpDuplicatinhaCheqPar",
    "bmpVencendoCheqPar",
    "bmpBaixadoCheqPar",
    "bmpVencidoCheqPar",
    "bmpCxaApFin",
    "bmpCxaGlobApFin",
    "bmpRCheqPar",
    "bmpVencidoDupRCheqPar",
    "bmpBaixadoDupRCheqPar",
    "bmpVencendoDupRCheqPar",
    "bmpDupRCheqPar",
    "bmpVencendoRCheqPar",
    "bmpBaixadoRCheqPar",
    "bmpVencidoRCheqPar",
    "bmpBxAcordo",
    "bmpDelTb1",
    "bmpInsTb1",
    "bmpDelTb2",
    "bmpInsTb2",
    "bmpDelTb3",
    "bmpInsTb3",
    "bmpDelTb4",
    "bmpInsTb4",
    "bmpDelTb5",
    "bmpInsTb5",
    "bmpSaque",
    "bmpSaqueExp",
    "bmpDeposito",
    "bmpDepositoExp",
    "bmpXCXCancel",
};

// The tile colour of a name: its state first, then its kind.
QColor PEmBmpCor(const QString& N)
{
  // The first hit wins, so the order of the tests decides names with several parts:
  // "bmpCanceladoLib" meets "Cancel" before "Lib" and turns grey, "bmpRecLib" meets "Lib" before
  // "Rec" and turns blue. Case is ignored here, unlike in the letters below.
  const auto tem = [&](const char* T) { return N.contains(QLatin1String(T), Qt::CaseInsensitive); };
  if (tem("Erro"))
    return QColor(200, 0, 200);
  if (tem("Cancel") || tem("Del"))
    return QColor(128, 128, 128);
  if (tem("Vencido"))
    return QColor(210, 30, 30);
  if (tem("Vencendo") || tem("Aviso"))
    return QColor(235, 170, 0);
  if (tem("Baixado") || tem("Bx") || tem("Quitada") || tem("Reconcil"))
    return QColor(30, 150, 50);
  if (tem("Lib"))
    return QColor(40, 90, 200);
  if (tem("Rec") && !tem("RCheq"))
    return QColor(0, 140, 140);
  if (tem("Pag"))
    return QColor(150, 60, 20);
  // Without a known part the hue comes from the name's hash, so a name keeps its colour from one
  // call to the next.
  const uint h = qHash(N);
  return QColor::fromHsv(int(h % 360), 120, 170);
}

// Up to three letters naming the kind of the picture.
QString PEmBmpSigla(const QString& N)
{
  // The letters add up in a fixed order: "bmpVencidoDupRCheq" gives D, then R. "RCheq" has to be
  // tried before "Cheq" and "ContIB" before "ContI", because the longer part contains the shorter
  // one.
  QString s;
  const auto tem = [&](const char* T) { return N.contains(QLatin1String(T)); };
  if (tem("Dup") || tem("Duplicat"))
    s += u'D';
  if (tem("NF") || tem("Nota"))
    s += u'N';
  if (tem("RCheq"))
    s += u'R';
  else if (tem("Cheq") || tem("Cheque"))
    s += u'C';
  if (tem("ContIB"))
    s += QStringLiteral("IB");
  else if (tem("ContI"))
    s += u'I';
  if (tem("ContEstBx"))
    s += QStringLiteral("EB");
  if (tem("ContEstInc"))
    s += QStringLiteral("EI");
  // Reached by names without any of the parts above: "bmpAVencer" gives "AV" and "bmpTb1" gives
  // "T1".
  if (s.isEmpty()) {
    // the name's capitals after "bmp"
    for (QChar c : N.mid(3))
      if (c.isUpper() || c.isDigit())
        s += c;
    // A name with neither capital nor digit after its prefix still gets a letter, its first one in
    // upper case.
    if (s.isEmpty())
      s = N.mid(3, 1).toUpper();
  }
  // "bmpXCxCPMF" collects "XCCPMF" and is cut to "XCC"; the drawing has no font size for more than
  // three letters.
  return s.left(3);
}

}  // namespace

QPixmap DesenhaBitmapPecuno(const QString& Nome)
{
  QPixmap p(16, 16);
  // A new pixmap has undefined content, so it is cleared before the rounded tile leaves its
  // corners uncovered.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(PEmBmpCor(Nome));
  g.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  // a partial cheque: the tile's lower right corner cut away
  if (Nome.endsWith(QLatin1String("Par"))) {
    g.setBrush(Qt::white);
    const QPointF canto[] = {QPointF(16, 8), QPointF(16, 16), QPointF(8, 16)};
    g.drawPolygon(canto, 3);
  }
  // shared rows: a white dot
  if (Nome.contains(QLatin1String("Glob"))) {
    g.setBrush(Qt::white);
    g.drawEllipse(QRectF(11, 1, 4, 4));
  }
  // The shapes were filled without an outline; text is drawn with the pen, so one has to be set
  // again here.
  g.setPen(Qt::white);
  QFont f = g.font();
  const QString sigla = PEmBmpSigla(Nome);
  // The font shrinks as letters are added so that they fit the 16-pixel tile: one letter 11
  // pixels, two letters 8, three letters 6.
  f.setPixelSize(sigla.size() > 2 ? 6 : sigla.size() == 2 ? 8 : 11);
  f.setBold(true);
  g.setFont(f);
  g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, sigla);
  // release, export and inclusion marks along the top
  if (Nome.contains(QLatin1String("Lib")))
    g.fillRect(QRect(2, 1, 4, 2), Qt::white);
  // This mark covers x 6 to 9, right beside the release mark at x 2 to 5, so a name with both
  // parts shows both.
  if (Nome.contains(QLatin1String("Exp")) || Nome.contains(QLatin1String("Ins")))
    g.fillRect(QRect(6, 1, 4, 2), QColor(255, 255, 0));
  return p;
}

// Each picture is kept twice: in a label owned by the form and found by object name, and in the
// hash that Imagem() reads.
TPecunoBitmaps::TPecunoBitmaps(QWidget* Owner) : TForm(Owner)
{
  SetCaption(QStringLiteral("Bitmaps"));
  for (const QString& nome : Nomes()) {
    const QPixmap p = DesenhaBitmapPecuno(nome);
    auto* imagem = new QLabel(this);
    imagem->setObjectName(nome);
    imagem->setPixmap(p);
    imagem->setToolTip(nome);
    FImagens.insert(nome, p);
  }
  Hide();
  // The newest form becomes the current one, even while an earlier one still exists.
  PEmBmpAtual() = this;
}

TPecunoBitmaps::~TPecunoBitmaps()
{
  // When a new form is built before the old one is destroyed, the pointer already belongs to the
  // new one and must survive this destructor.
  if (PEmBmpAtual() == this)
    PEmBmpAtual() = nullptr;
}

const QStringList& TPecunoBitmaps::Nomes()
{
  // Converted once, on the first call; the returned reference stays valid for later callers.
  static const QStringList nomes = [] {
    QStringList l;
    for (const char* n : kPEmBmpNomes)
      l << QString::fromLatin1(n);
    return l;
  }();
  return nomes;
}

// The pointer leads into the form's own hash, which is filled in the constructor and not changed
// afterwards. It is valid as long as the form lives, so callers must not keep it across a company
// change.
const QPixmap* TPecunoBitmaps::Imagem(const QString& Nome) const
{
  const auto it = FImagens.constFind(Nome);
  return it == FImagens.constEnd() ? nullptr : &*it;
}

TPecunoBitmaps* PecunoBitmaps() { return PEmBmpAtual(); }

QString NomeBitmapLancamento(const QString& Coluna, TDataSet* DataSet, const QDate& Hoje)
{
  const auto inteiro = [&](const char* Campo) { return DataSet->FieldByName(QLatin1String(Campo))->AsInteger(); };
  if (Coluna == QLatin1String("Icone")) {
    // The side comes first: 1 gives the "bmpRec" names and 2 the "bmpPag" names; another value has
    // no picture.
    const int pagRec = inteiro("PAGREC");
    if (pagRec != 1 && pagRec != 2)
      return QString();
    const QString lado = pagRec == 1 ? QStringLiteral("bmpRec") : QStringLiteral("bmpPag");
    const bool liberado = inteiro("LIBAUTORIZADA") == 1;
    // The release flag is combined with the accounting state for 1, 2, 7 and 8, but replaces it
    // for 3, 4 and 5. PAGREC 2 with state 8 and the flag set gives "bmpPagLibContIB"; with state 4
    // it gives "bmpPagLib".
    switch (inteiro("STATUSEXPORTACAO")) {
    case 1:
    case 7: return lado + (liberado ? QStringLiteral("LibContI") : QStringLiteral("ContI"));
    case 2:
    case 8: return lado + (liberado ? QStringLiteral("LibContIB") : QStringLiteral("ContIB"));
    case 3: return lado + (liberado ? QStringLiteral("Lib") : QStringLiteral("ContEstInc"));
    case 4: return lado + (liberado ? QStringLiteral("Lib") : QStringLiteral("ContEstBx"));
    case 5: return lado + (liberado ? QStringLiteral("Lib") : QStringLiteral("ContCanc"));
    default: return lado + (liberado ? QStringLiteral("Lib") : QString());
    }
  }
  if (Coluna != QLatin1String("Status"))
    return QString();
  // The range check on n also guards the arrays below, which are indexed with it.
  const int s = inteiro("STATUSLAN"), n = inteiro("NFOUDUP"), x = inteiro("STATUSEXTRATO");
  if (n < 0 || n > 3)
    return QString();
  // cheque pictures: the plain one with a partial cheque, else the one ending in "Par"
  const bool parcial = inteiro("TEMCHEQUEPARCIAL") == 1;
  const auto cheque = [parcial](const QString& Nome) { return parcial ? Nome : Nome + QStringLiteral("Par"); };
  if (s == 2)
    return QStringLiteral("bmpCancelado");
  if (s == 3)
    return QStringLiteral("bmpBxAcordo");
  if (s == 1) {
    if (n == 3)
      return QString();
    // A settled entry paid by cheque: s 1, n 2, x 12 without a partial cheque gives
    // "bmpBaixadoDupRCheqPar".
    if (x == 7 || x == 12) {
      if (n == 1)
        return QStringLiteral("bmpErro");
      const QString tipo = x == 7 ? QStringLiteral("Cheq") : QStringLiteral("RCheq");
      return cheque(QStringLiteral("bmpBaixado") + (n == 2 ? QStringLiteral("Dup") : QString()) + tipo);
    }
    // Three names are enough, since n 3 has already returned.
    const char* nomes[] = {"bmpBaixado", "bmpBaixadoNF", "bmpBaixadoDup"};
    return QString::fromLatin1(nomes[n]);
  }
  if (s != 0)
    return QString();
  const QDate vencimento = DataSet->FieldByName(QStringLiteral("DATAVENCIMENTO"))->AsDateTime().date();
  // A missing due date counts as overdue. With Hoje on the 10th, a due date of the 9th gives
  // "bmpVencido", the 10th gives "bmpVencendo", and the 11th goes on to the tests below.
  if (!vencimento.isValid() || vencimento <= Hoje) {
    const QString base =
        !vencimento.isValid() || vencimento < Hoje ? QStringLiteral("bmpVencido") : QStringLiteral("bmpVencendo");
    // Tested before the cheque kinds, so x has no influence on these rows.
    if (n == 1)
      return base + QStringLiteral("NF");
    const QString dup = n == 0 ? QString() : QStringLiteral("Dup");
    if (x == 7)
      return cheque(base + dup + QStringLiteral("Cheq"));
    if (x == 12)
      return cheque(base + dup + QStringLiteral("RCheq"));
    return base + dup;
  }
  // due after today
  if (x == 7) {
    if (n == 0)
      return parcial ? QStringLiteral("bmpCheque") : QStringLiteral("bmpChequePar");
    return n == 2 ? cheque(QStringLiteral("bmpDuplicatinhaCheq")) : QString();
  }
  if (x == 12) {
    if (n == 0)
      return cheque(QStringLiteral("bmpRCheq"));
    return n == 2 ? cheque(QStringLiteral("bmpDupRCheq")) : QString();
  }
  // An open entry with n 0 that is due later has an empty name, hence no picture; 2 and 3 share
  // one.
  const char* nomes[] = {"", "bmpNF", "bmpDuplicatinha", "bmpDuplicatinha"};
  return QString::fromLatin1(nomes[n]);
}

const QPixmap* BitmapLancamento(const QString& Coluna, TDataSet* DataSet)
{
  TPecunoBitmaps* bitmaps = PecunoBitmaps();
  if (!bitmaps)
    return nullptr;
  // Without a valid working date the computer's own date decides what is overdue.
  QDate hoje = PlenorbQX()->GetContextDate();
  if (!hoje.isValid())
    hoje = QDate::currentDate();
  const QString nome = NomeBitmapLancamento(Coluna, DataSet, hoje);
  return nome.isEmpty() ? nullptr : bitmaps->Imagem(nome);
}
