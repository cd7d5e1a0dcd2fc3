/*
 * Reads the current company's movement types, arranges them as trees of boxes and paints them.
 * Monta fills FLidos, FRaizes and FFilhos; Refaz turns these into FCaixas through Coloca, which
 * gives columns and levels, and FechaFaixa, which gives the final rows. Pinta, Tamanho and
 * GeraBitmap only read the placed boxes, so Monta must run first, and a changed box size shows
 * only after Refaz.
 */
#include "MDuTMVDiag.h"
#include "MDParametros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "db/TField.h"
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <cmath>

namespace {

const int kDiagSetaLargura = 9;

QFont DiagFonte(int Tamanho)
{
  QFont f(QStringLiteral("DejaVu Serif"));
  f.setPointSize(qMax(1, Tamanho));
  return f;
}

}  // namespace

const QColor TDiagramaMov::CorCaixa = QColor(0xFF, 0xFF, 0xCE);

// Indice is the bit position of a TEfeito value, from 0 for efFatura (1) to 4 for efCusto (16).
// Another index gives an invalid QColor.
QColor TDiagramaMov::CorEfeito(int Indice)
{
  // billing, accounting, stock, fiscal books, product cost
  static const QColor cores[] = {QColor(0x00, 0xFF, 0x00), QColor(0xFA, 0xBB, 0x38), QColor(0xFF, 0x00, 0x00),
                                 QColor(0x00, 0x00, 0xFF), QColor(0x80, 0x00, 0x00)};
  return Indice >= 0 && Indice < 5 ? cores[Indice] : QColor();
}

void TDiagramaMov::Monta()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Codes shorter than the mask are left out below: with a six-character mask "1.1" is skipped and
  // "1.1.01" stays. Without parameters the limit is 0 and no code is too short.
  const int nivel = par ? par->MascCodTipoMov().size() : 0;
  const int coligada = CurrentCodColigada();
  FRaizes.clear();
  FFilhos.clear();
  FLidos.clear();
  FCaixas.clear();
  auto q = OpenSQLQuery(QStringLiteral("SELECT T.CODTMV, T.NOME, T.CODTMVPED, T.FATURA, T.USAREVC, I.EFEITOSALDOA2, "
                                       "I.EFEITOSALDOB2, I.GERAESCRITURACAO FROM TTMV T LEFT OUTER JOIN TITMTMV I ON "
                                       "I.CODCOLIGADA = T.CODCOLIGADA AND I.CODTMV = T.CODTMV WHERE T.CODCOLIGADA = :1 "
                                       "ORDER BY T.CODTMV"),
                        {coligada});
  for (; !q->Eof(); q->Next()) {
    TMovShape s;
    s.Codigo = q->FieldByName(QStringLiteral("CODTMV"))->AsString();
    if (s.Codigo.size() < nivel)
      continue;
    s.Nome = q->FieldByName(QStringLiteral("NOME"))->AsString();
    s.CodTmvPed = q->FieldByName(QStringLiteral("CODTMVPED"))->AsString().trimmed();
    const auto texto = [&](const char* c) { return q->FieldByName(QLatin1String(c))->AsString().trimmed(); };
    if (texto("FATURA") == u"1")
      s.Efeitos |= efFatura;
    if (!texto("USAREVC").isEmpty() && texto("USAREVC") != u"0")
      s.Efeitos |= efContabil;
    if (!texto("EFEITOSALDOA2").isEmpty() && texto("EFEITOSALDOA2") != u"N")
      s.Efeitos |= efEstoque;
    if (texto("GERAESCRITURACAO") == u"1")
      s.Efeitos |= efEscrituracao;
    if (s.Codigo.startsWith(QStringLiteral("1.")) && (texto("EFEITOSALDOB2") == u"A" || texto("EFEITOSALDOB2") == u"D"))
      s.Efeitos |= efCusto;
    FLidos.insert(s.Codigo, s);
    if (s.CodTmvPed.isEmpty())
      FRaizes << s.Codigo;
  }
  // the types ordering a type, in descending code order
  QStringList codigos = FLidos.keys();
  // QHash keys come in no fixed order; the sort settles the left-to-right order of the boxes above
  // a type.
  std::sort(codigos.begin(), codigos.end(), std::greater<QString>());
  for (const QString& c : codigos)
    if (const QString ped = FLidos.value(c).CodTmvPed; !ped.isEmpty())
      FFilhos[ped] << c;
  Refaz();
}

// Places Codigo and then, recursively, the types ordering it, each one level higher (V - 1). A is
// the band's provisional base row, Menor keeps the highest level reached, and Coluna counts the
// columns used in the band. Only a leaf uses up a column, so a type starts at its first child's
// column and its Span is its number of leaves.
void TDiagramaMov::Coloca(const QString& Codigo, int A, int& Menor, int& Folhas, int& Coluna, int V)
{
  TMovShape& s = FCaixas[Codigo];
  const TMovShape lido = FLidos.value(Codigo);
  s.Codigo = lido.Codigo;
  s.Nome = lido.Nome;
  s.CodTmvPed = lido.CodTmvPed;
  s.Efeitos = lido.Efeitos;
  s.BaseLinha = A;
  s.Deslocamento = A - V;
  s.Coluna = Coluna + 1;
  Menor = qMin(Menor, V);
  const QStringList filhos = FFilhos.value(Codigo);
  if (filhos.isEmpty()) {
    s.Span = 1;
    ++Coluna;
    ++Folhas;
    return;
  }
  int soma = 0;
  for (const QString& f : filhos) {
    int folhas = 0;
    Coloca(f, A, Menor, folhas, Coluna, V - 1);
    soma += folhas;
  }
  FCaixas[Codigo].Span = soma;
  Folhas += soma;
}

// Replaces the band's provisional base row once its depth is known. With A 8 and Menor 7 the new
// base is (8 - 8) + 1 + 1 = 2: the root goes to row 2 and the type above it to row 1.
void TDiagramaMov::FechaFaixa(int& A, int Menor)
{
  const int profundidade = A - Menor;
  const int nova = (A - LinhaBase) + profundidade + 1;
  for (TMovShape& s : FCaixas)
    if (s.BaseLinha == A)
      s.BaseLinha = nova;
  A = nova;
}

void TDiagramaMov::Refaz()
{
  FFaixa = int(std::lround((Altura - 2) / 5.0));
  int a = LinhaBase;
  int v = LinhaBase;
  int menor = a;
  int coluna = 0;
  for (int i = 0; i < FRaizes.size(); ++i) {
    const QString& raiz = FRaizes[i];
    int folhas = 0;
    Coloca(raiz, a, menor, folhas, coluna, v);
    if (i + 1 < FRaizes.size()) {
      const int ponto = raiz.indexOf(u'.');
      const QString grupo = ponto < 0 ? raiz : raiz.left(ponto);
      const QString proximo = ponto < 0 ? FRaizes[i + 1] : FRaizes[i + 1].left(ponto);
      // A band ends when the text before the first dot changes or more than LarguraFaixa columns
      // are used. The test comes after a whole tree, so a tree is never split and a band may be
      // wider.
      if (grupo != proximo || coluna > LarguraFaixa) {
        FechaFaixa(a, menor);
        // Keeps the new base apart from the rows of closed bands, which FechaFaixa must not match.
        // With LinhaBase 8, a closed base of 2 becomes 10, and 10 - 8 gives back the 2 rows used.
        a += 8;
        v = a;
        menor = a;
        coluna = 0;
      }
    }
  }
  FechaFaixa(a, menor);
  for (TMovShape& s : FCaixas) {
    // With the default sizes a Span of 2 is 2 * 65 - 5 = 125 wide, exactly the two boxes above and
    // the gap between them.
    s.Caixa = QRect((s.Coluna - 1) * (Largura + EspacoColuna) + MargemEsquerda,
                    (s.BaseLinha - s.Deslocamento) * (Altura + EspacoLinha) + MargemTopo,
                    s.Span * (Largura + EspacoColuna) - EspacoColuna, Altura);
    // The arrow starts on the box's last pixel row and is EspacoLinha + 2 high, so it touches the
    // borders of both boxes.
    s.Seta = s.CodTmvPed.isEmpty()
                 ? QRect()
                 : QRect(s.Caixa.left() + int(std::lround(s.Caixa.width() / 2.0)) - kDiagSetaLargura / 2 - 1,
                         s.Caixa.top() + Altura - 1, kDiagSetaLargura, EspacoLinha + 2);
  }
}

// Scales the current sizes, not the defaults, so calls add up with their rounding: a column gap of
// 5 halved is 3, and doubled again 6.
void TDiagramaMov::Zoom(double Escala)
{
  for (int* v : {&Largura, &Altura, &EspacoColuna, &EspacoLinha, &MargemEsquerda, &MargemTopo})
    *v = int(std::lround(*v * Escala));
  MargemTopo = qMax(MargemTopo, 50);
  MargemEsquerda = qMax(MargemEsquerda, 30);
  TamanhoFonte = qMax(1, int(std::lround(Altura / 6.0)));
  Refaz();
}

QSize TDiagramaMov::Tamanho() const
{
  QRect r;
  for (const TMovShape& s : FCaixas)
    r |= s.Caixa | s.Seta;
  // Measured from the origin, so the left and top margins count. Without boxes the result is 0 by
  // 0.
  return QSize(r.right() + 1, r.bottom() + 1);
}

void TDiagramaMov::Pinta(QPainter& P) const
{
  P.setFont(DiagFonte(TamanhoFonte));
  const QFontMetrics fm(P.font());
  for (const TMovShape& s : FCaixas) {
    P.setPen(Qt::black);
    P.setBrush(CorCaixa);
    P.drawRect(s.Caixa.adjusted(0, 0, -1, -1));
    P.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
      const bool cor = (FVisiveis & s.Efeitos & (1 << i)) != 0;
      P.setBrush(cor ? CorEfeito(i) : CorCaixa);
      P.drawRect(s.Caixa.left() + 2, s.Caixa.top() + 2 + i * FFaixa, FFaixa, FFaixa);
    }
    P.setPen(Qt::black);
    const QRect texto = s.Caixa.adjusted(FFaixa + 4, 1, -4, -1);
    P.drawText(texto, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, s.Codigo);
    const Qt::Alignment lado = s.Caixa.width() < fm.horizontalAdvance(s.Nome) + 10 ? Qt::AlignLeft : Qt::AlignHCenter;
    P.drawText(texto.adjusted(0, fm.height(), 0, 0), lado | Qt::AlignTop | Qt::TextWordWrap, s.Nome);
    if (!s.Seta.isEmpty()) {
      // the line down to the ordered type and its head
      const int meio = s.Seta.left() + s.Seta.width() / 2;
      P.drawLine(meio, s.Seta.top() + 1, meio, s.Seta.bottom());
      P.setBrush(Qt::black);
      P.drawPolygon(QPolygon({QPoint(s.Seta.left(), s.Seta.bottom() - 6), QPoint(s.Seta.right(), s.Seta.bottom() - 6),
                              QPoint(meio, s.Seta.bottom())}));
    }
  }
}

QImage TDiagramaMov::GeraBitmap() const
{
  const QSize t = Tamanho();
  QImage img(t.width() + 20, t.height() + 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  Pinta(p);
  return img;
}
