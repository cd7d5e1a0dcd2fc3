#include "MDConfereCalculo.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QFile>
#include <QtCore/QTextStream>

namespace {

const QString kTrbSql = QStringLiteral(
    "SELECT CODTRB, ITEMOUMOVIMENTO, ALIQUOTATRIBUTO, ACHARALIQUOTA, CODFRMBCTRIBUTO FROM TTRBTMV "
    " WHERE CODCOLIGADA = :CODCOLIGADA AND CODTMV = :CODTMV AND  ITEMOUMOVIMENTO = :3  ORDER BY "
    "ITEMOUMOVIMENTO,NUMEROSEQUENCIAL");

// Header functions and the step at which their value is final: (codes, level when the
// movement's values are typed as percentages, level when they are fixed values).
struct TConfereNivel {
  const char* Codigos;
  int Nivel;
  int NivelFixo;
};

const TConfereNivel kConfereNiveis[] = {
    {"KPU TABITMPRECOUNITARIO", 2, 2},
    {"MVB TABMOVVALORBRUTO", 4, 4},
    {"TABMOVVALORDESC TABMOVVALORDESP TABMOVVALORSEGURO TABMOVVALORFRETE TABMOVVALOREXTRA1 TABMOVVALOREXTRA2", 5, 2},
    {"RATEIOVALORMOV RATEIOVALORMOVARRED", 5, 2},
    {"MDT MDZ MSG MFR ME1 ME2", 5, 2},
    {"TABMOVPERCENTUALDESC TABMOVPERCENTUALDESP TABMOVPERCENTUALSEGURO TABMOVPERCENTUALFRETE "
     "TABMOVPERCENTUALEXTRA1 TABMOVPERCENTUALEXTRA2",
     5, 5},
    {"M1P M2P MEP MFP", 5, 5},
    {"MBC MVT VTM", 7, 7},
    {"MOU TABMOVVALOROUTROS", 8, 8},
    {"MVL TABMOVVALORLIQUIDO", 9, 9},
};

bool ConfereDelimitador(QChar c)
{
  static const QString delimitadores = QStringLiteral(" \"'()*+,-/;");
  return delimitadores.contains(c);
}

QString ConfereTextoFormula(const QString& Codigo)
{
  auto q =
      OpenSQLQuery(QStringLiteral("SELECT TEXTO FROM GFORMULA WHERE CODCOLIGADA=:1 AND APLICACAO=:2 AND CODIGO=:3"),
                   {CurrentCodColigada(), QStringLiteral("T"), Codigo});
  return q->Eof() ? QString() : q->Fields(0)->AsString();
}

}  // namespace

TTipoMovimento::TTipoMovimento(const QString& CodTmv)
{
  const int coligada = CurrentCodColigada();
  FQTrbMov = OpenSQLQuery(kTrbSql, {coligada, CodTmv, QStringLiteral("M")});
  FQTrbItem = OpenSQLQuery(kTrbSql, {coligada, CodTmv, QStringLiteral("I")});
  FQTipo =
      OpenSQLQuery(QStringLiteral("Select T.* from TTMV T  Where T.CodColigada = :CodColigada and T.CodTMV = :CodTMV "),
                   {coligada, CodTmv});
  FQItem = OpenSQLQuery(QStringLiteral("Select I.*, I.CODCCUSTO as CodCCustoIt,  I.EDITACCUSTO as EditaCCustoIt, "
                                       "I.AplicacaoFrm as AplicacaoFrmIt  from TITMTMV I  Where I.CodColigada = "
                                       ":CodColigada and I.CodTMV = :CodTMV "),
                        {coligada, CodTmv});
  FTipo = FQTipo.get();
  FItem = FQItem.get();
  FTrbMov = FQTrbMov.get();
  FTrbItem = FQTrbItem.get();
  LeTributos();
}

TTipoMovimento::TTipoMovimento(TDataSet* Tipo, TDataSet* Item, TDataSet* TributosMov, TDataSet* TributosItem)
    : FTipo(Tipo), FItem(Item), FTrbMov(TributosMov), FTrbItem(TributosItem)
{
  LeTributos();
}

TTipoMovimento::~TTipoMovimento() = default;

void TTipoMovimento::LeTributos()
{
  auto le = [](TDataSet* D, QStringList& Lista) {
    if (!D || !D->Active())
      return;
    for (D->First(); !D->Eof(); D->Next())
      Lista << D->FieldByName(QStringLiteral("CODFRMBCTRIBUTO"))->AsString();
  };
  le(FTrbMov, FTributosMov);
  le(FTrbItem, FTributosItem);
}

TField* TTipoMovimento::Campo(const QString& Nome) const
{
  if (FTipo)
    if (TField* f = FTipo->FindField(Nome))
      return f;
  if (FItem)
    return FItem->FieldByName(Nome);
  return FTipo->FieldByName(Nome);
}

QString TTipoMovimento::CodTmv() const { return Campo(QStringLiteral("CODTMV"))->AsString(); }

int TParseFormula::Adiciona(const QString& Texto)
{
  FTextos << Texto;
  FPosicoes << 1;
  return FTextos.size() - 1;
}

QString TParseFormula::ProximoToken(int Handle)
{
  const QString& t = FTextos.at(Handle);
  int i = FPosicoes.at(Handle) - 1;
  while (i < t.size() && ConfereDelimitador(t.at(i)))
    ++i;
  const int inicio = i;
  while (i < t.size() && !ConfereDelimitador(t.at(i)))
    ++i;
  const QString token = t.mid(inicio, i - inicio);
  // past the terminating delimiter
  FPosicoes[Handle] = i + 2;
  return token;
}

bool TConfereCalculo::ValoresMovimentoFixos() const
{
  const char* pares[][2] = {{"EDICAODESCMOV", "TIPODESCMOV"}, {"EDICAODESPMOV", "TIPODESPMOV"},
                            {"EDICAOSEGURO", "TIPOSEGURO"},   {"EDICAOFRETE", "TIPOFRETE"},
                            {"EDICAOEXTRA1", "TIPOEXTRA1"},   {"EDICAOEXTRA2", "TIPOEXTRA2"}};
  for (const auto& p : pares) {
    TField* edicao = FTipo->Campo(QLatin1String(p[0]));
    if (edicao->AsString().trimmed().toInt() == 1 && FTipo->Campo(QLatin1String(p[1]))->AsString() != u"V")
      return false;
  }
  return true;
}

void TConfereCalculo::CarregaNiveis(int NivelTributosItem)
{
  FNiveis.clear();
  for (const char* c : {"LVL", "LBC", "LBT", "VTN", "VLT"})
    FNiveis.insert(QLatin1String(c), NivelTributosItem);
  const bool fixos = ValoresMovimentoFixos();
  for (const TConfereNivel& n : kConfereNiveis)
    for (const QString& c : QString::fromLatin1(n.Codigos).split(u' '))
      FNiveis.insert(c, fixos ? n.NivelFixo : n.Nivel);
}

void TConfereCalculo::ConfereFormula(const QString& Codigo, bool LimpaVisitadas, int Passo)
{
  if (LimpaVisitadas)
    FVisitadas.clear();
  FVisitadas << Codigo;
  const QString texto =
      !CodigoSubstituto.isEmpty() && Codigo == CodigoSubstituto ? TextoSubstituto : ConfereTextoFormula(Codigo);
  if (FListagem)
    FLinhas << QStringLiteral("Tipo Movimento: %1 - %2: %3 - %4").arg(FTipo->CodTmv(), FTitulo, Codigo, texto);
  const int h = FParse.Adiciona(texto);
  for (QString token = FParse.ProximoToken(h); !token.isEmpty(); token = FParse.ProximoToken(h)) {
    // calls and table readers are recognised in any letter case, as the engine reads them
    if (token.compare(u"FOR", Qt::CaseInsensitive) == 0) {
      const QString chamada = FParse.ProximoToken(h);
      if (!FVisitadas.contains(chamada))
        ConfereFormula(chamada, false, Passo);
      continue;
    }
    if (token.compare(u"TABMOV", Qt::CaseInsensitive) == 0 || token.compare(u"TABITM", Qt::CaseInsensitive) == 0) {
      token = token.toUpper() + FParse.ProximoToken(h);
      FParse.ProximoToken(h);
    }
    const auto nivel = FNiveis.constFind(token.toUpper());
    if (nivel != FNiveis.cend() && *nivel > Passo)
      FErro = true;
  }
}

void TConfereCalculo::Confere(const QString& Titulo, const QString& Codigo, int Passo)
{
  FTitulo = Titulo;
  ConfereFormula(Codigo, true, Passo);
}

void TConfereCalculo::ConfereLista(const QString& Titulo, const QStringList& Codigos, int Passo)
{
  for (const QString& c : Codigos)
    Confere(Titulo, c, Passo);
}

QString TConfereCalculo::CodigoTipo(const char* Campo) const { return FTipo->Campo(QLatin1String(Campo))->AsString(); }

void TConfereCalculo::PrimeiraOrdem()
{
  CarregaNiveis(3);
  ConfereLista(QStringLiteral("Tributos dos Itens"), FTipo->FormulasTributosItem(), 3);
  Confere(QStringLiteral("Valor Bruto"), CodigoTipo("CODFRMBRUTO"), 4);
  ConfereLista(QStringLiteral("Tributos do Movimento"), FTipo->FormulasTributosMov(), 7);
  Confere(QStringLiteral("Valor Outros"), CodigoTipo("CODFRMSUBTOTAL"), 8);
  Confere(QStringLiteral("Valor Líquido"), CodigoTipo("CODFRMLIQUIDO"), 9);
}

void TConfereCalculo::SegundaOrdem()
{
  CarregaNiveis(6);
  Confere(QStringLiteral("Valor Bruto"), CodigoTipo("CODFRMBRUTO"), 4);
  ConfereLista(QStringLiteral("Tributos dos Itens"), FTipo->FormulasTributosItem(), 6);
  ConfereLista(QStringLiteral("Tributos do Movimento"), FTipo->FormulasTributosMov(), 7);
  Confere(QStringLiteral("Valor Outros"), CodigoTipo("CODFRMSUBTOTAL"), 8);
  Confere(QStringLiteral("Valor Líquido"), CodigoTipo("CODFRMLIQUIDO"), 9);
}

void TConfereCalculo::Executa()
{
  FFalhas = 0;
  FLinhas.clear();
  FListagem = false;
  FErro = false;
  PrimeiraOrdem();
  if (FErro)
    ++FFalhas;
  FListagem = true;
  FErro = false;
  SegundaOrdem();
  if (FErro)
    ++FFalhas;
  if (FFalhas == 2) {
    QString msg = QStringLiteral("Referência circular nas fórmulas: \r\n");
    for (const QString& l : FLinhas)
      msg += l + QStringLiteral("\r\n");
    throw Exception(msg);
  }
}

void ConfereCalculoDataSets(TDataSet* Tipo, TDataSet* Item, TDataSet* TributosMov, TDataSet* TributosItem)
{
  TTipoMovimento tipo(Tipo, Item, TributosMov, TributosItem);
  TConfereCalculo(&tipo).Executa();
}

void ConfereCalculoTipo(const QString& CodTmv, const QString& CodigoSubstituto, const QString& TextoSubstituto)
{
  TTipoMovimento tipo(CodTmv);
  TConfereCalculo c(&tipo);
  c.CodigoSubstituto = CodigoSubstituto;
  c.TextoSubstituto = TextoSubstituto;
  c.Executa();
}

void ConfereCalculoTipos(TDataSet* Tipos, bool GravaLog, const QString& CodigoSubstituto, QString& Relatorio,
                         const QString& TextoSubstituto)
{
  Relatorio.clear();
  QStringList linhas = {QStringLiteral("Tipos de Movimento cujas Fórmulas precisam ser revistas:"),
                        QStringLiteral("OBS: Os valores financeiros (frete, desconto, etc) são calculados após o "
                                       "valor bruto."),
                        QString()};
  for (Tipos->First(); !Tipos->Eof(); Tipos->Next()) {
    try {
      ConfereCalculoTipo(Tipos->FieldByName(QStringLiteral("CODTMV"))->AsString(), CodigoSubstituto, TextoSubstituto);
    } catch (const Exception& e) {
      linhas << e.Message();
    }
  }
  if (linhas.size() <= 3)
    return;
  for (const QString& l : linhas)
    Relatorio += l + QStringLiteral("\r\n");
  if (GravaLog) {
    QFile f(QStringLiteral("LogMDCalculo.txt"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
      QTextStream s(&f);
      for (const QString& l : linhas)
        s << l << '\n';
    }
  }
}
