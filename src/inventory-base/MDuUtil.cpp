/*
 * Shared helpers for inventory code: rounding and decimal places, level arithmetic on masked
 * codes, SQL text rewriting, small lookups and widget visibility. Nearly all are free functions
 * that keep no state of their own; settings come from the parameter cache through
 * ParametrosGeraisAtuais, whose null result is tested before use and replaced by a default. The
 * code functions build on each other: NivelCodigo measures a code against NiveisMascara, and
 * CodigoPai calls NivelCodigo on ever shorter prefixes. The row limit check reuses the dataset's
 * own SQL, turned into a count. Lookups that find no row answer with an empty, zero or false
 * value, apart from the receipt code check, which raises.
 */
#include "MDuUtil.h"
#include "MDCacheAPI.h"
#include "MDDadosApp.h"
#include "MDFinanceiro.h"
#include "MDParametros.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSRound.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include "db/TTable.h"
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QWidget>
#include <cmath>

namespace {

// The value read back from its 15-digit text, which drops binary noise.
double Texto15(double Valor) { return QString::number(Valor, 'g', 15).toDouble(); }

// Any character not listed here is a literal, so a digit or a "." in a mask separates levels.
bool CaracterMascara(QChar C)
{
  switch (C.unicode()) {
  case '#':
  case 'A':
  case 'L':
  case 'Q':
  case '_':
  case 'a':
  case 'l': return true;
  default: return false;
  }
}

// ASCII letters and digits only; an accented letter would count as a separator in NivelCodigo.
bool CaracterCodigo(QChar C)
{
  const ushort u = C.unicode();
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

}  // namespace

Currency ArredondaOuTruncaValor(int Decimais, bool Arredonda, double Valor)
{
  const double v = Arredonda ? ArredondaDouble(Valor, Decimais) : TruncaDouble(Valor, Decimais);
  return Currency(v);
}

// Without cached parameters the value is truncated, as for any setting other than "A".
Currency ArredondaValorParametro(int Decimais, double Valor)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return ArredondaOuTruncaValor(Decimais, par && par->ArredondaOuTrunca() == QLatin1String("A"), Valor);
}

// Scaling can leave a half just below itself: 1.005 * 100 is held as 100.49999999999999. Texto15
// brings it back to 100.5, so the fraction reaches 0.5 and the result is 1.01. The fraction keeps
// the sign of the value, which is why both directions are tested.
double ArredondaDecimal(int Decimais, double Valor)
{
  const double escala = std::pow(10.0, Decimais);
  const double v = Texto15(Valor * escala);
  double inteiro = std::trunc(v);
  const double fracao = v - inteiro;
  if (fracao >= 0.5)
    inteiro += 1;
  else if (fracao <= -0.5)
    inteiro -= 1;
  return inteiro / escala;
}

double ArredondaRegraPreco(const QString& Regra, int Limite, double Preco)
{
  const QChar r = Regra.isEmpty() ? QChar() : Regra.at(0);
  const double inteiro = std::trunc(Preco);
  if (r == QLatin1Char('C')) {
    const double centavos = Texto15((Preco - inteiro) * 100);
    // The test for more than zero keeps a whole price unchanged even when Limite is 0.
    return centavos > 0 && centavos >= Limite ? inteiro + 1 : inteiro;
  }
  if (r != QLatin1Char('D') && r != QLatin1Char('E'))
    return Preco;
  // Only the exact text "D" means tens; a longer text that starts with "D" works in hundreds.
  const qint64 base = Regra == QLatin1String("D") ? 10 : 100;
  const qint64 i = qint64(inteiro);
  const qint64 f = i % base;
  return double(f < Limite ? i - f : i + base - f);
}

QChar CodigoSaldoPorMascara(int Mascara)
{
  // Position equals bit number, so the order must not change: mask 32 is bit 5 and gives "6", mask
  // 512 is bit 9 and gives "A". "E" is left out because it stands for several balances.
  static const char codigos[] = "123456789ABCDFGHIJLMNOP";
  if (Mascara == 0)
    return QLatin1Char('0');
  // Negative masks pass PotenciaDeDois. They match no bit in the loop below, nor does a single bit
  // from 23 up, and so end as "0".
  if (!PotenciaDeDois(Mascara))
    return QLatin1Char('E');
  for (int bit = 0; bit < 23; ++bit)
    if (Mascara == (1 << bit))
      return QLatin1Char(codigos[bit]);
  return QLatin1Char('0');
}

// Every bit of the mask must be set, not just one; a mask of 0 is therefore always met.
bool TestaBits(int Valor, int Mascara) { return (Valor & Mascara) == Mascara; }

bool PotenciaDeDois(int Valor) { return Valor < 1 || (Valor & (Valor - 1)) == 0; }

Currency VariantParaCurrency(const QVariant& Valor) { return Valor.isNull() ? Currency() : Currency(Valor.toDouble()); }

Currency StrToCurrDef(const QString& Texto, Currency Padrao)
{
  const QString t = Texto.trimmed();
  if (t.isEmpty())
    return Padrao;
  Currency c;
  if (!Currency::TryParse(t, c))
    throw EConvertError(QStringLiteral("'%1' não é um valor válido").arg(t));
  return c;
}

// One level plus one for each literal inside the mask: "#.##.###" has 3.
int NiveisMascara(const QString& Mascara)
{
  if (Mascara.isEmpty())
    return 0;
  int n = 1;
  // The first and last positions are skipped, since a literal there has no level on its outer
  // side.
  for (int i = 1; i < Mascara.size() - 1; ++i)
    if (!CaracterMascara(Mascara.at(i)))
      ++n;
  return n;
}

// Mask and code are walked side by side, with a counting the levels passed in the mask and b those
// passed in the code. Under "#.##.###" the code "1.02" meets one separator in both and is level 2.
// Typed as "102" it passes the literal in the mask alone, and the larger count still gives level
// 2. A trailing separator already opens the next level, so "1." is level 2 as well.
int NivelCodigo(const QString& Mascara, const QString& Codigo)
{
  if (Codigo.isEmpty())
    return 0;
  if (Mascara.isEmpty())
    return 1;
  int i = 0, j = 0, a = 1, b = 1;
  while (i < Mascara.size() && j < Codigo.size()) {
    const bool literal = !CaracterMascara(Mascara.at(i));
    const QChar c = Codigo.at(j);
    // A space is treated as an unfilled position here, not as a separator.
    const bool separador = !CaracterCodigo(c) && c != QLatin1Char(' ');
    if (literal && separador) {
      ++i, ++j, ++a, ++b;
    } else if (literal) {
      ++i, ++a;
    } else if (separador) {
      ++j, ++b;
    } else {
      ++i, ++j;
    }
  }
  b = qMax(a, b);
  // Code left over after the mask's end gains a level for each character that is neither letter
  // nor digit, so "1.2.3" under "#.#" counts 3 levels and is rejected below. Extra letters or
  // digits alone do not change the level.
  for (; j < Codigo.size(); ++j)
    if (!CaracterCodigo(Codigo.at(j)))
      ++b;
  return b > NiveisMascara(Mascara) ? 0 : b;
}

// Characters are cut from the end until the level changes. Under "#.##", "1.02" passes through
// "1.0" and "1.", both still level 2, and stops at "1", so the parent carries no trailing
// separator. A code too deep for the mask starts at level 0 and yields its longest prefix that
// fits: "1.2.3" under "#.#" gives "1.2".
QString CodigoPai(const QString& Mascara, const QString& Codigo)
{
  const int nivel = NivelCodigo(Mascara, Codigo);
  QString pai = Codigo;
  int n = nivel;
  while (!pai.isEmpty() && n == nivel) {
    pai.chop(1);
    n = NivelCodigo(Mascara, pai);
  }
  // Level 0 here means the code was used up without reaching another level, so the code itself is
  // returned.
  return n == 0 ? Codigo : pai;
}

// An empty mask also counts as free.
bool MascaraLivre(const QString& Mascara)
{
  for (QChar c : Mascara)
    if (c.toUpper() != QLatin1Char('Q'))
      return false;
  return true;
}

// A LIKE pattern: at least one character for a free mask, otherwise exactly as many characters as
// the mask has, literals included. "##.##" gives five underscores.
QString PadraoLikeMascara(const QString& Mascara)
{
  return MascaraLivre(Mascara) ? QStringLiteral("_%") : QString(Mascara.size(), QLatin1Char('_'));
}

bool TipoEdicaoValido(const QString& Edicao)
{
  return Edicao == QLatin1String("E") || Edicao == QLatin1String("M") || Edicao == QLatin1String("G") ||
         Edicao == QLatin1String("O");
}

void AjustaMascaraVazia(qxdbEditMask* Edit)
{
  if (!Edit || !MascaraLivre(Edit->GetMascara()))
    return;
  Edit->TrataMascara = false;
  Edit->PermiteIncompleto = true;
}

// Exactly one dictionary row must match; the test is not for one or more.
bool ExisteCampoDicionario(const QString& Tabela, const QString& Coluna)
{
  return ExecSQLValor(QStringLiteral("select COUNT(*) from GCAMPOS where TABELA = :TABELA and  COLUNA = :COLUNA "),
                      {Tabela, Coluna}, 0)
             .toInt() == 1;
}

QString EmailUsuario(const QString& CodUsuario)
{
  return ExecSQLValor(QStringLiteral("SELECT EMAIL FROM GUSUARIO(nolock) WHERE CODUSUARIO =:CODUSUARIO"), {CodUsuario},
                      QString())
      .toString();
}

bool EstadoNacional(const QString& CodEtd)
{
  return ExistsSQL(QStringLiteral("SELECT CODETD FROM GETD WHERE CODETD = :CODETD AND NACIONAL = 'S'"), {CodEtd});
}

// An empty code is accepted without a query. CodTrb serves only the message.
void ValidaCodigoReceitaIrrf(const QString& CodReceita, const QString& CodTrb)
{
  if (CodReceita.isEmpty())
    return;
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM FIRRF WHERE CODRECEITA =:CODRECEITA"), {CodReceita}))
    throw Exception(QStringLiteral("Código de receita inválido para o tributo %1").arg(CodTrb));
}

bool RelatorioDocumentoFiscal(int IdRelatorio)
{
  return ExistsSQL(QStringLiteral(
                       "SELECT * FROM RRELTIP T    WHERE T.CODAPLIC = 'T'   AND   T.CODTIPO IN (:1,:2) AND   "
                       "T.ID  IN (SELECT R.IDTIPORELATORIO FROM RRELAT R                 WHERE  "
                       "R.IDTIPORELATORIO = T.ID                        AND    R.CODAPLIC = T.CODAPLIC    "
                       "                     AND    R.ID       = :ID)               "),
                   {QStringLiteral("NOTA FISCAL"), QStringLiteral("FATURA"), IdRelatorio});
}

// False also when the movement does not exist or its STATUS is null, as neither satisfies the
// comparison.
bool MovimentoNaoBloqueado(int CodColigada, int IdMov)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM TMOV (NOLOCK)          WHERE CODCOLIGADA = :CODCOLIGADA AND       "
                                  "IDMOV       = :IDMOV AND             STATUS     <> :BLOQUEADO       "),
                   {CodColigada, IdMov, QStringLiteral("B")});
}

// The product's own setting wins over the balance, but only while the parameters allow decimals
// per product. After that a single cost balance takes the cost's places: mask 512 is "A" and
// qualifies, while 96 has two bits, becomes "E" and takes the places for values.
int CasasDecimaisValor(int IdPrd, int MascaraSaldo)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const int valores = par ? par->NumDecValores() : 2;
  if (IdPrd <= 0)
    return valores;
  if (par && par->UsaNumDecProd())
    if (TCacheProdutoItem* prd = GetProdutoCache(IdPrd); prd && prd->UsaNumDecPreco)
      return prd->NumDecPreco;
  // balances of cost ("6" to "9", "A", "B") take the cost's places
  static const QString custo = QStringLiteral("6789AB");
  return (par && custo.contains(CodigoSaldoPorMascara(MascaraSaldo))) ? par->NumDecCusto() : valores;
}

QString UnidadeBase(const QString& CodUnd)
{
  TCacheUnidadeItem* und = BuscaUnidade(CodUnd);
  return und ? und->CodUndBase : QString();
}

bool UsaMoeda()
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return !(par && par->IntegradoQxPecuno()) || ParametrosFinanceiros().UsaMoeda();
}

// An invalid date means that no closing date is in force, so callers must test for it before
// comparing.
QDateTime DataFechamentoEstoqueEfetiva()
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (!par)
    return QDateTime();
  if (!par->FechamentoEstoquePorSaldo())
    return par->DataFechamentoEstoque();
  QDateTime menor;
  for (int n = 1; n <= 10; ++n) {
    const QDateTime d = par->DataFechamentoEstoqueN(n);
    // a balance never closed is the earliest of all
    if (!d.isValid())
      return QDateTime();
    if (n == 1 || d < menor)
      menor = d;
  }
  return menor;
}

QString TextoSQLDataSet(TDataSet* DataSet)
{
  if (auto* q = qobject_cast<TQuery*>(DataSet)) {
    QString sql = q->SQLText();
    TParams* params = q->Params();
    for (int i = 0; i < params->Count(); ++i) {
      TParam* p = params->Items(i);
      const QVariant v = p->Value();
      QString valor;
      switch (v.typeId()) {
      case QMetaType::QString: valor = QLatin1Char('\'') + v.toString() + QLatin1Char('\''); break;
      case QMetaType::QDate:
      case QMetaType::QDateTime:
        // Dates are written month first and lose their time of day.
        valor = QLatin1Char('\'') + v.toDateTime().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('\'');
        break;
      default: valor = v.toString(); break;
      }
      sql.replace(QLatin1Char(':') + p->Name, valor, Qt::CaseInsensitive);
    }
    return sql;
  }
  if (auto* t = qobject_cast<TTable*>(DataSet)) {
    QString sql = QStringLiteral("SELECT * FROM ") + t->TableName;
    if (t->Filtered() && !t->Filter().isEmpty())
      sql += QStringLiteral(" WHERE ") + t->Filter();
    return sql;
  }
  return QString();
}

// The select list is replaced by COUNT(*) and the sorting removed. Exactly Maximo rows still pass.
void VerificaLimiteLinhas(TDataSet* DataSet, int Maximo, const QString& Descricao)
{
  if (Maximo <= 0)
    return;
  auto* consulta = qobject_cast<TQuery*>(DataSet);
  auto* base = qobject_cast<TDBDataSet*>(DataSet);
  // a query keeps its markers: the count runs with its own parameter values
  QString sql = consulta ? consulta->SQLText() : TextoSQLDataSet(DataSet);
  // Both searches are case-sensitive, so the SQL must have FROM and ORDER BY in capitals.
  const int from = sql.indexOf(QLatin1String("FROM"));
  if (from >= 0)
    sql = sql.mid(from);
  // The sorting has to go, because a plain column cannot order a single aggregated row.
  const int ordem = sql.indexOf(QLatin1String("ORDER BY"));
  if (ordem >= 0)
    sql.truncate(ordem);
  // The count runs on the dataset's own database when it has one.
  std::unique_ptr<TQXSQuery> q =
      CreateSQLQueryDB(base ? base->Database() : nullptr, QStringLiteral("SELECT COUNT(*) ") + sql, {});
  // The markers are still in the text, so the values must be in place before Open.
  if (consulta)
    q->Params()->AssignValues(*consulta->Params());
  q->Open();
  if (q->Fields(0)->AsInteger() > Maximo)
    throw MdException(QStringLiteral("O Limite máximo de linhas a serem mostradas excedeu\ro valor informado no "
                                     "parâmetro <Nº Máximo de Linhas na Visão>.") +
                      QLatin1Char('\r') + Descricao);
}

QString SubstituiNomeCampo(const QString& Expressao, const QString& Campo, const QString& Prefixo)
{
  // An empty name would be found at the same position again and again, and the loop would not end.
  if (Campo.isEmpty())
    return Expressao;
  QString r;
  int de = 0;
  for (int k = Expressao.indexOf(Campo); k >= 0; k = Expressao.indexOf(Campo, de)) {
    r += Expressao.mid(de, k - de);
    const QChar antes = k == 0 ? QChar() : Expressao.at(k - 1).toUpper();
    const bool qualificado = antes == QLatin1Char('.') || (antes >= QLatin1Char('A') && antes <= QLatin1Char('Z'));
    if (!qualificado)
      r += Prefixo + QLatin1Char('.');
    r += Campo;
    // The search resumes in the source text behind the name, so an inserted prefix is never
    // examined.
    de = k + Campo.size();
  }
  return r + Expressao.mid(de);
}

// A single pass that copies quoted texts and punctuation and hands whole words to Troca. Keywords
// and whole numbers reach it too: "NOME = :NOME AND T.NOME > 10" calls it for NOME, AND and 10.
// Troca must therefore give back unchanged whatever it does not know.
QString TrocaNomesSoltos(const QString& Texto, const std::function<QString(const QString& Nome)>& Troca)
{
  // The dot belongs to a word so that "T.NOME" is read in one piece and can be recognised as
  // qualified.
  const auto palavra = [](QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u'@' || c == u'.';
  };
  QString r;
  r.reserve(Texto.size() + 32);
  for (qsizetype i = 0; i < Texto.size();) {
    const QChar c = Texto.at(i);
    if (c == u'\'' || c == u'"') {
      // a doubled quote inside stays part of the text
      qsizetype j = i + 1;
      // Stops at a closing quote or at the end of the text. A doubled quote is stepped over as a
      // pair, so 'a''b' is one quoted text.
      while (j < Texto.size() && (Texto.at(j) != c || (j + 1 < Texto.size() && Texto.at(j + 1) == c)))
        j += Texto.at(j) == c ? 2 : 1;
      r += Texto.mid(i, j + 1 - i);
      i = j + 1;
      continue;
    }
    if (!palavra(c)) {
      r += c;
      ++i;
      continue;
    }
    qsizetype j = i;
    while (j < Texto.size() && palavra(Texto.at(j)))
      ++j;
    const QString nome = Texto.mid(i, j - i);
    const bool solto = !nome.contains(u'.') && (i == 0 || Texto.at(i - 1) != u':');
    r += solto ? Troca(nome) : nome;
    i = j;
  }
  return r;
}

// Series "1" and branch 12 give "1", two spaces and "000012". A series longer than three
// characters is not cut.
QString ChaveContador(const QString& Serie, int Filial)
{
  return QStringLiteral("%1").arg(Serie, -3) + QStringLiteral("%1").arg(Filial, 6, 10, QLatin1Char('0'));
}

// Fields are told apart by position, so the empty ones must stay. Sequence 1, field X, value 5,
// brackets and AND give "1;(;;X;=;5;;;);AND;".
QString MontaChaveParametro(int Sequencia, const QString& Campo, const QString& Valor, const QString& Conector,
                            const QString& Abre, const QString& Fecha)
{
  const QStringList partes = {QString::number(Sequencia),
                              Abre,
                              QString(),
                              Campo,
                              QStringLiteral("="),
                              Valor,
                              QString(),
                              QString(),
                              Fecha,
                              Conector};
  return partes.join(QLatin1Char(';')) + QLatin1Char(';');
}

int PrioridadeABC(const QString& Classe)
{
  const QChar c = Classe.isEmpty() ? QChar() : Classe.at(0);
  return c == QLatin1Char('A') ? 3 : c == QLatin1Char('B') ? 2 : c == QLatin1Char('C') ? 1 : 0;
}

// At least one character comes back, even for zero or a negative N.
QString RepeteCaracter(QChar C, int N) { return QString(qMax(N, 1), C); }

QString AjustaTexto(const QString& Texto, int Largura, int Alinhamento)
{
  const int d = Largura - Texto.size();
  if (d < 0)
    return Texto.left(Largura - 1) + QLatin1Char('.');
  if (d == 0)
    return Texto;
  switch (Alinhamento) {
  case 0: return Texto + QString(d, QLatin1Char(' '));
  case 1: return QString(d, QLatin1Char(' ')) + Texto;
  // An odd remainder puts the extra space after the text: 3 spaces split into 1 and 2.
  case 2: return QString(d / 2, QLatin1Char(' ')) + Texto + QString(d - d / 2, QLatin1Char(' '));
  default: return Texto;
  }
}

QChar PrimeiroCaracter(const QString& Texto) { return Texto.trimmed().isEmpty() ? QLatin1Char(' ') : Texto.at(0); }

bool ValidaInteiro(const QString& Texto)
{
  bool ok = false;
  const int v = Texto.toInt(&ok);
  return ok && v != -1;
}

void RemoveElementoArray(QVariantList& Valores, int Indice)
{
  if (Indice >= 0 && Indice < Valores.size())
    Valores.removeAt(Indice);
}

QDateTime DataHoraSemMilissegundos()
{
  QDateTime d = GetServerDateTime();
  const QTime t = d.time();
  d.setTime(QTime(t.hour(), t.minute(), t.second()));
  return d;
}

bool GetVisivel(QObject* Componente)
{
  const QVariant tab = Componente->property("TabVisible");
  if (tab.isValid())
    return tab.toBool();
  // isVisible is false while a parent is hidden, so this can answer false just after SetVisivel
  // was given true.
  if (auto* w = qobject_cast<QWidget*>(Componente))
    return w->isVisible();
  return Componente->property("Visible").toBool();
}

void SetVisivel(QObject* Componente, bool Valor)
{
  if (Componente->property("TabVisible").isValid()) {
    Componente->setProperty("TabVisible", Valor);
    return;
  }
  if (auto* w = qobject_cast<QWidget*>(Componente))
    w->setVisible(Valor);
  else
    Componente->setProperty("Visible", Valor);
}

void AvancaProgresso(QProgressBar* Barra)
{
  if (!Barra)
    return;
  Barra->setValue(Barra->value() >= Barra->maximum() ? Barra->minimum() : Barra->value() + 1);
  // Paints at once, so the bar moves even inside a loop that does not return to the event loop.
  Barra->repaint();
}

QString FiltroCodColigada(int CodColigada) { return QStringLiteral("(CODCOLIGADA = %1)").arg(CodColigada); }

// The outer brackets keep the two conditions together when the text is joined to others with OR.
QString FiltroCodColigadaPermiteLanc(int CodColigada)
{
  return u'(' + FiltroCodColigada(CodColigada) + QStringLiteral(" AND ( PERMITELANC = 'T'))");
}

bool TipoDocEDevolucaoMD(const QString& CodTdo)
{
  if (CodTdo.isEmpty())
    return false;
  return ExecSQLValor(QStringLiteral("SELECT EDEVOLUCAO FROM FTDO WHERE CODCOLIGADA = :1 AND CODTDO = :2"),
                      {MdDadosApp()->GetCodColigada(), CodTdo}, 0)
             .toInt() == 2;
}

// Works like CasasDecimaisValor, but takes the balance code itself, in either case, instead of a
// mask. Only 0 means no product here; a code of any other length than one takes the places for
// values.
int CasasDecimaisPreco(int IdPrd, const QString& OrigemPreco)
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const int valores = par ? par->NumDecValores() : 2;
  if (IdPrd == 0)
    return valores;
  if (par && par->UsaNumDecProd())
    if (TCacheProdutoItem* prd = GetProdutoCache(IdPrd); prd && prd->UsaNumDecPreco)
      return prd->NumDecPreco;
  static const QString custos = QStringLiteral("6789AB");
  if (OrigemPreco.size() == 1 && custos.contains(OrigemPreco.at(0).toUpper()))
    return par ? par->NumDecCusto() : valores;
  return valores;
}

// Day 31 of April gives 1 May with ProximoMes and 30 April without. A day below 1 becomes the
// first, and an impossible month or year gives an invalid date instead of an exception.
QDate CalculaDataVencimento(int Dia, int Mes, int Ano, bool ProximoMes)
{
  const QDate primeiro(Ano, Mes, 1);
  if (!primeiro.isValid())
    return QDate();
  if (Dia <= primeiro.daysInMonth())
    return QDate(Ano, Mes, qMax(Dia, 1));
  return ProximoMes ? primeiro.addDays(Dia - 1) : QDate(Ano, Mes, primeiro.daysInMonth());
}
