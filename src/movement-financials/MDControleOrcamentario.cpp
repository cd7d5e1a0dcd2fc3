/*
 * Books a movement against its budget, or takes it back. The entry function checks that the
 * movement type uses the control, then a TControleOrcamento loads the movement into budget lines,
 * writes them and clears the movement's old-control mark. TMontagem does the loading and TGravacao
 * the writing; both work on the controller's fields, so the parameters, period and amounts set
 * while loading are what the writing relies on. Plug-in commands, where registered, can replace
 * values at many of these steps.
 */
#include "MDControleOrcamentario.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDParametros.h"
#include "MDPlugins.h"
#include "MDuUtil.h"
#include "PLPluginMan.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSData.h"
#include "db/SqlSupport.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include "ui/Dialogs.h"
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <algorithm>
#include <cmath>

namespace controleorcamentario {

namespace {

int Coligada() { return MdDadosApp()->GetCodColigada(); }

// Gives the command list only when a plug-in has registered the event. Callers use the null result
// as "no plug-in", and go on with their default value.
TCommandList* Comandos(const char* Evento)
{
  TQXSPlugin* p = QXSPlugin();
  return p && p->Commands()->IsRegistered(QLatin1String(Evento)) ? p->Commands() : nullptr;
}

// Reduces a parameter to its first letter in upper case, so " sim" gives "S". A missing movement
// type or field gives an empty text, which the callers treat as not configured.
QString Letra(const TTMV* Tmv, const char* Campo)
{
  const TTMVItem* i = Tmv ? Tmv->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i ? i->GetAsString().trimmed().left(1).toUpper() : QString();
}

// A missing movement type or field counts as switched off.
bool Ligado(const TTMV* Tmv, const char* Campo)
{
  const TTMVItem* i = Tmv ? Tmv->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i && i->GetAsInteger() != 0;
}

// A typed Null for a key column.
QVariant Nulo(TCampoOrcamento::TTipo Tipo)
{
  return QVariant(QMetaType(Tipo == TCampoOrcamento::ftInteger ? QMetaType::Int : QMetaType::QString));
}

// Brings a key value to its column's type: a text "12" in an integer column becomes the number 12.
// Bound parameters and in-memory keys both go through here, so they agree on the form.
QVariant Tipado(const TCampoOrcamento& C)
{
  if (C.Valor.isNull())
    return Nulo(C.Tipo);
  return C.Tipo == TCampoOrcamento::ftInteger ? QVariant(C.Valor.toInt()) : QVariant(C.Valor.toString());
}

// The rate from one currency to the other at the date; 1 when either is empty.
double FatorConversaoMoeda(const QString& De, const QString& Para, const QDate& Data)
{
  const QString de = De.trimmed(), para = Para.trimmed();
  // Equal symbols leave here too, so no rate is looked up when nothing has to be converted.
  if (de.isEmpty() || para.isEmpty() || de == para)
    return 1.0;
  // Rates are expressed in the base currency, whose own rate is therefore 1. With 5.0 for the
  // source and 2.0 for the target, the factor is 5.0 / 2.0 = 2.5.
  const auto taxa = [&](const QString& Simbolo) -> long double {
    return Simbolo == TdmQXSData::MoedaBase ? 1.0L : CotacaoMoeda(Simbolo, QString(), 0, false, Data);
  };
  const long double destino = taxa(para);
  // The target rate is the divisor below, so zero is dealt with ahead of the division.
  if (destino == 0)
    CotacaoNaoLocalizada(para, Data);
  return double(taxa(de) / destino);
}

QString TextoQuantidade(Currency Q) { return DbConvert::FloatToStr(Q.ToDouble()); }

// Fixed with two decimals after rounding to eight significant digits.
QString TextoValor(Currency V)
{
  const double d = V.ToDouble();
  // From 100000000 on, eight significant digits no longer reach the units, so the text switches to
  // exponent form: 123456789 gives 1,2345679E+08.
  if (std::fabs(d) >= 1e8)
    return QString::number(d, 'E', 7).replace(u'.', u',');
  // The eight digits limit the decimals of large amounts: 1234567.891 is first rounded to
  // 1234567.9 and so shows 90 as its decimals.
  return DbConvert::FormatFloat(QStringLiteral("0.00"), QString::number(d, 'g', 8).toDouble());
}

}  // namespace

// Starts the key with company, cost centre or seller, branch and year; derived classes append
// their item columns. The order matters, because signatures join the values by position and the
// header search compares lines column by column. The controller's TabelaBase and AnoOrcamento must
// be set before a line is created.
TOrcamento::TOrcamento(TControleOrcamento* Controle, bool ControleAntigo, const QVariant&, Currency Valor,
                       double Quantidade, const QString& Base, int CodFilial)
    : Controle(Controle), Quantidade(Currency(Quantidade)), Valor(Valor), ControleAntigo(ControleAntigo)
{
  AdicionaCampo(QStringLiteral("CODCOLIGADA"), TCampoOrcamento::ftInteger, Coligada());
  QString base = Base;
  int filial = CodFilial;
  if (Controle->TabelaBase != QLatin1String("V")) {
    // Resultado carries the cost centre in and the plug-in's choice out; left untouched, it keeps
    // the original.
    if (TCommandList* c = Comandos("ccOnInsereItemsOrcamento")) {
      TPlgGenerico plg;
      plg.Resultado = base;
      c->Execute(QStringLiteral("ccOnInsereItemsOrcamento"), false, &plg);
      base = plg.Resultado.toString();
    }
    // This runs after the cost centre may have been replaced, so the branch is chosen for the
    // final cost centre.
    if (TCommandList* c = Comandos("ccOnBuscaFilialOrcamento")) {
      TPlgGenerico plg;
      plg.Valor = base;
      plg.Resultado = filial;
      c->Execute(QStringLiteral("ccOnBuscaFilialOrcamento"), false, &plg);
      filial = plg.Resultado.toInt();
    }
    AdicionaCampo(QStringLiteral("CODCCUSTO"), TCampoOrcamento::ftString, base);
  } else
    AdicionaCampo(QStringLiteral("CODVEN"), TCampoOrcamento::ftString, base);
  AdicionaCampo(QStringLiteral("CODFILIAL"), TCampoOrcamento::ftInteger, filial);
  AdicionaCampo(QStringLiteral("ANOORCAMENTO"), TCampoOrcamento::ftInteger, Controle->AnoOrcamento);
}

TOrcamento::~TOrcamento() = default;

// Joins the key into one text for hashing. The values 1, null and "AB" give "3:1:1|:2:AB"; an
// empty text gives ":0:", so it stays distinct from null.
QString TOrcamento::Assinatura() const
{
  QString s = QString::number(NumCampos());
  for (const auto& c : Campos) {
    if (c->Valor.isNull()) {
      s += u'|';
      continue;
    }
    // the length first, so no value can run into the next
    const QString v = c->Valor.toString();
    s += u':' + QString::number(v.size()) + u':' + v;
  }
  return s;
}

void TOrcamento::AdicionaCampo(const QString& Nome, TCampoOrcamento::TTipo Tipo, const QVariant& Valor)
{
  Campos.push_back(std::make_unique<TCampoOrcamento>(Nome, Tipo, Valor));
}

// Returns an invalid variant when the line has no such column, for example CODCCUSTO on a seller
// line; as text that reads as empty.
QVariant TOrcamento::ValorCampo(const QString& Nome) const
{
  for (const auto& c : Campos)
    if (c->Nome == Nome)
      return c->Valor;
  return {};
}

TOrcamentoMovimento::TOrcamentoMovimento(TControleOrcamento* Controle, bool ControleAntigo, const QVariant& Chave,
                                         Currency Valor, double Quantidade, const QString& Base, int CodFilial)
    : TOrcamento(Controle, ControleAntigo, Chave, Valor, Quantidade, Base, CodFilial)
{
  // Under the old control the key ends with the year. Otherwise the item columns are added as
  // nulls, so that the search asks for headers where they are null and does not pick up one of a
  // product or table.
  if (ControleAntigo)
    return;
  AdicionaCampo(QStringLiteral("IDPRD"), TCampoOrcamento::ftInteger, Nulo(TCampoOrcamento::ftInteger));
  for (int n = 1; n <= 5; ++n)
    AdicionaCampo(QStringLiteral("CODTB%1FAT").arg(n), TCampoOrcamento::ftString, Nulo(TCampoOrcamento::ftString));
}

TOrcamentoProduto::TOrcamentoProduto(TControleOrcamento* Controle, bool ControleAntigo, const QVariant& Chave,
                                     Currency Valor, double Quantidade, const QString& Base, int CodFilial)
    : TOrcamento(Controle, ControleAntigo, Chave, Valor, Quantidade, Base, CodFilial)
{
  // The product is the fifth key column, under the old control as well as the new one.
  AdicionaCampo(QStringLiteral("IDPRD"), TCampoOrcamento::ftInteger, Chave.isNull() ? QVariant() : Chave.toInt());
}

TOrcamentoTabela::TOrcamentoTabela(int Tabela, TControleOrcamento* Controle, bool ControleAntigo, const QVariant& Chave,
                                   Currency Valor, double Quantidade, const QString& Base, int CodFilial)
    : TOrcamento(Controle, ControleAntigo, Chave, Valor, Quantidade, Base, CodFilial)
{
  // The table number picks the column: 3 gives CODTB3FAT.
  AdicionaCampo(QStringLiteral("CODTB%1FAT").arg(Tabela), TCampoOrcamento::ftString,
                Chave.isNull() ? QVariant() : Chave.toString());
}

// Takes the start date and the period letter from the general parameters. With no parameters or an
// empty letter the periods are months.
TControleOrcamento::TControleOrcamento()
{
  if (const TCacheParItemGerais* p = ParametrosGeraisAtuais()) {
    DataInicialOrcamento = p->DataInicialOrcamento().date();
    Periodicidade = p->PeriodicidadeOrcamento().trimmed().left(1).toUpper();
  }
  if (Periodicidade.isEmpty())
    Periodicidade = QStringLiteral("M");
}

TControleOrcamento::~TControleOrcamento() = default;

// A movement dated before the start of the control loads as false: nothing is written and its
// old-control mark stays. An exception while writing also leaves the mark, since it is cleared
// last.
void TControleOrcamento::ProcessaMovimento(int IDMOV, bool Inclusao, bool Avisa)
{
  if (CarregaMovimento(IDMOV)) {
    GravaOrcamentos(Inclusao, Avisa);
    LimpaControleAntigo(IDMOV);
  }
}

namespace {

// Building the lines of a movement.
class TMontagem {
public:
  explicit TMontagem(TControleOrcamento& C) : C(C) {}

  // Reads the movement's head and its apportionment rows, then lets Monta derive the rest. Returns
  // false only when the movement is older than the control; missing data or configuration raises
  // EControleOrcamento.
  bool Carrega(int IDMOV)
  {
    QString coluna = QStringLiteral("DATAEMISSAO");
    // A plug-in may name another column of TMOV as the budget date. The name becomes part of the
    // SQL text, because a column cannot be bound as a parameter, so it must exist in the table
    // first.
    if (TCommandList* c = Comandos("ccOnDefineDataContOrcamentario")) {
      TPlgGenerico plg;
      plg.Valor = IDMOV;
      plg.Resultado = coluna;
      c->Execute(QStringLiteral("ccOnDefineDataContOrcamentario"), false, &plg);
      coluna = plg.Resultado.toString().trimmed().toUpper();
      // only a date column of the movement
      if (!CampoExisteNaTabela(QStringLiteral("TMOV"), coluna))
        throw EControleOrcamento(QStringLiteral("A coluna \"%1\" não é uma data do movimento.").arg(coluna));
    }
    // Whatever column was chosen is returned under the alias DATAEMISSAO, so Monta reads one fixed
    // name.
    auto mov = OpenSQLQuery(QStringLiteral("SELECT IDMOV, CODTMV, CODFILIAL, CODLOC, CODCCUSTO, ") + coluna +
                                QStringLiteral(" DATAEMISSAO, VALORLIQUIDO, CODMOEVALORLIQUIDO,CODVEN1, "
                                               "CONTORCAMENTOANTIGO FROM TMOV WHERE "
                                               "CODCOLIGADA=:CODCOLIGADA AND IDMOV=:IDMOV"),
                            {Coligada(), IDMOV});
    // VALOR stays a variant because null has a meaning here: the share then comes from PERCENTUAL.
    // The fixed order decides which row is last, and the last one takes the rounding remainder of
    // the quantities.
    ForEachSQLRecord(QStringLiteral("SELECT CODCCUSTO, VALOR, PERCENTUAL FROM TMOVRATCCU WHERE CODCOLIGADA = :1 AND "
                                    "IDMOV = :2 ORDER BY IDMOVRATCCU"),
                     {Coligada(), IDMOV}, [&](TDataSet* D) {
                       FRateioMov << TRateio{D->Fields(0)->AsString().trimmed(), D->Fields(1)->AsVariant(),
                                             D->Fields(2)->AsCurrency()};
                     });
    if (mov->IsEmpty())
      throw EControleOrcamento(QStringLiteral("Ref. de movimento inválida para orçamento"));
    C.CODTMV = mov->FieldByName(QStringLiteral("CODTMV"))->AsString();
    C.IDMOV = IDMOV;
    return Monta(mov.get());
  }

private:
  struct TRateio {
    QString CodCCusto;
    QVariant Valor;
    Currency Percentual;
  };

  // Fills the controller from the movement type and the movement, then builds the lines. The lines
  // come last because their constructor reads the base table and the year set here.
  bool Monta(TDataSet* Mov)
  {
    C.ControleAntigo = Mov->FieldByName(QStringLiteral("CONTORCAMENTOANTIGO"))->AsInteger() == 1;
    const TTMV* tmv = CacheTMV()->GetTMV(C.CODTMV);
    const TCacheParItemGerais* par = ParametrosGeraisAtuais();
    C.TabelaOrcada = Letra(tmv, "TIPOCONTROLEORCAMENTO");
    // "N" and an empty letter are both refused here: a movement reaching this point must name what
    // is budgeted.
    if (C.TabelaOrcada.isEmpty() || C.TabelaOrcada == QLatin1String("N"))
      throw EControleOrcamento(QStringLiteral("Tabela orçada não definida no tipo de movimento."));
    C.TabelaBase = Letra(tmv, "TABBASEORCAMENTO");
    if (C.TabelaBase.isEmpty())
      throw EControleOrcamento(QStringLiteral("Tabela base do orçamento não definida no tipo de movimento."));
    C.TipoControle = Letra(tmv, "HABILITAORCAMENTO");
    if (C.TipoControle.isEmpty() || C.TipoControle == QLatin1String("N"))
      throw EControleOrcamento(QStringLiteral("Tipo de orçamento não definido no tipo de movimento."));
    // An effect of "N" leaves the amounts at zero, so the lines are written without changing a
    // balance.
    C.Efeito = Letra(tmv, "EFEITOSALDOORCA");
    if (C.Efeito.isEmpty())
      C.Efeito = QStringLiteral("N");
    // An action of "N" lets an exceeded budget pass: neither the warning nor the error applies to
    // it.
    C.Acao = Letra(tmv, "LIMESTOUROORCAMENTO");
    if (C.Acao.isEmpty())
      C.Acao = QStringLiteral("N");
    if (C.TabelaBase != QLatin1String("V"))
      C.LabelBase = QStringLiteral("Centro de Custo");
    else {
      // The name for the seller comes from the movement type when filled in, otherwise from the
      // general parameters. It is used in the messages only.
      const TTMVItem* nome = tmv ? tmv->ProcuraCampo(QStringLiteral("NOMEVEN1")) : nullptr;
      C.LabelBase = nome && !nome->GetAsString().trimmed().isEmpty() ? nome->GetAsString().trimmed()
                    : par                                            ? par->NomeFuncionario()
                                                                     : QString();
    }
    // Either switch makes the items' own cost centres and apportionment rows count instead of the
    // movement's.
    C.CCustoPorItem = Ligado(tmv, "EditaCCustoIt") || Ligado(tmv, "USARRATCCUIT");
    C.DataOrcamento = Mov->FieldByName(QStringLiteral("DATAEMISSAO"))->AsDate();
    // The comparison is strict, so a movement dated on the starting day itself is controlled.
    if (C.DataInicialOrcamento.isValid() && C.DataInicialOrcamento > C.DataOrcamento)
      return false;
    C.AnoOrcamento = C.DataOrcamento.year();
    const int m = C.DataOrcamento.month();
    const QChar p = C.Periodicidade.isEmpty() ? QChar(u'M') : C.Periodicidade.at(0);
    // Integer division turns the month into the number of its period. August (8) gives 8 for M, 7
    // / 2 + 1 = 4 for B, 7 / 3 + 1 = 3 for T and 7 / 6 + 1 = 2 for S.
    switch (p.unicode()) {
    case u'M': C.Periodo = m; break;
    case u'B': C.Periodo = (m - 1) / 2 + 1; break;
    case u'T': C.Periodo = (m - 1) / 3 + 1; break;
    case u'S': C.Periodo = (m - 1) / 6 + 1; break;
    case u'A': C.Periodo = 1; break;
    // The year is zeroed along with the period, so movements of different years share one header
    // and one line. An unknown letter zeroes only the period.
    case u'I':
      C.Periodo = 0;
      C.AnoOrcamento = 0;
      break;
    default: C.Periodo = 0; break;
    }
    C.CODFILIAL = Mov->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
    C.CODVEN1 = Mov->FieldByName(QStringLiteral("CODVEN1"))->AsString().trimmed();
    C.CODCCUSTO = Mov->FieldByName(QStringLiteral("CODCCUSTO"))->AsString().trimmed();
    C.VALORLIQUIDO = Mov->FieldByName(QStringLiteral("VALORLIQUIDO"))->AsCurrency();
    C.CODMOEVALORLIQUIDO = Mov->FieldByName(QStringLiteral("CODMOEVALORLIQUIDO"))->AsString().trimmed();
    // One factor serves the whole movement, at the budget date. It is 1 when the movement or the
    // budget has no currency.
    FFator = FatorConversaoMoeda(C.CODMOEVALORLIQUIDO, par ? par->CodMoedaOrcamento() : QString(), C.DataOrcamento);
    // "M" budgets the movement as a whole and needs no item key, so it leaves before the item
    // column is chosen.
    if (C.TabelaOrcada == QLatin1String("M")) {
      C.ClasseOrcamento = [](TControleOrcamento* Ct, bool Antigo, const QVariant& Chave, Currency V, double Q,
                             const QString& B, int F) -> std::unique_ptr<TOrcamento> {
        return std::make_unique<TOrcamentoMovimento>(Ct, Antigo, Chave, V, Q, B, F);
      };
      LinhasMovimento();
      return true;
    }
    const QString t = C.TabelaOrcada;
    if (t.size() == 1 && t.at(0) >= u'1' && t.at(0) <= u'5') {
      const int n = t.toInt();
      C.LabelTabelaOrcada = !par     ? QString()
                            : n == 1 ? par->NomeTabEstoque1()
                            : n == 2 ? par->NomeTabEstoque2()
                            : n == 3 ? par->NomeTabEstoque3()
                            : n == 4 ? par->NomeTabEstoque4()
                                     : par->NomeTabEstoque5();
      C.CampoItem = QStringLiteral("CODTB%1FAT").arg(n);
      // The number is captured by value because the function is kept in the controller and
      // outlives this block.
      C.ClasseOrcamento = [n](TControleOrcamento* Ct, bool Antigo, const QVariant& Chave, Currency V, double Q,
                              const QString& B, int F) -> std::unique_ptr<TOrcamento> {
        return std::make_unique<TOrcamentoTabela>(n, Ct, Antigo, Chave, V, Q, B, F);
      };
    } else if (t == QLatin1String("P")) {
      C.LabelTabelaOrcada = QStringLiteral("Produto");
      C.CampoItem = QStringLiteral("IDPRD");
      C.ClasseOrcamento = [](TControleOrcamento* Ct, bool Antigo, const QVariant& Chave, Currency V, double Q,
                             const QString& B, int F) -> std::unique_ptr<TOrcamento> {
        return std::make_unique<TOrcamentoProduto>(Ct, Antigo, Chave, V, Q, B, F);
      };
    } else
      throw EControleOrcamento(QStringLiteral("Tabela orçada não definida no tipo de movimento."));
    LinhasItens();
    return true;
  }

  Currency Convertido(double Valor) const { return Currency(Valor * FFator); }

  void MensagemMovimento() const
  {
    throw EControleOrcamento(
        QStringLiteral("Controle Orçamentário : Centro de Custo do movimento não foi preenchido!"));
  }
  void MensagemVendedor() const
  {
    throw EControleOrcamento(
        QStringLiteral("Controle Orçamentário : %1 do movimento não foi preenchido!").arg(C.LabelBase));
  }

  // Builds lines for the movement as a whole: one for the seller, one for the cost centre, or one
  // per cost centre of the apportionment. The old control ignores the apportionment rows and books
  // everything on the movement's own cost centre.
  void LinhasMovimento()
  {
    if (C.TabelaBase == QLatin1String("V")) {
      if (C.CODVEN1.isEmpty())
        MensagemVendedor();
      AdicionaOrcamentoMovimento(C.CODVEN1, Convertido(C.VALORLIQUIDO.ToDouble()));
    } else if (C.ControleAntigo || FRateioMov.isEmpty()) {
      if (C.CODCCUSTO.isEmpty())
        MensagemMovimento();
      AdicionaOrcamentoMovimento(C.CODCCUSTO, Convertido(C.VALORLIQUIDO.ToDouble()));
    } else {
      for (const TRateio& r : FRateioMov) {
        QString ccusto = r.CodCCusto;
        if (Comandos("ccOnCopiaRateioContrato")) {
          TPlgGenerico plg;
          plg.Valor = C.CODTMV;
          plg.Resultado = ccusto;
          QXSPlugin()->Commands()->Execute(QStringLiteral("ccOnInsereMovimentoPorCCusto"), false, &plg);
          ccusto = plg.Resultado.toString().trimmed();
        }
        if (ccusto.isEmpty())
          MensagemMovimento();
        // The row's own value wins over its percentage. Without one, 25 percent of a movement of
        // 800 gives 200; conversion to the budget currency follows.
        const double v =
            r.Valor.isNull() ? r.Percentual.ToDouble() / 100.0 * C.VALORLIQUIDO.ToDouble() : r.Valor.toDouble();
        AdicionaOrcamentoMovimento(ccusto, Convertido(v));
      }
    }
  }

  // Finds the line that an amount belongs to, or null. It first tries the raw key and base, then
  // the full signature of a trial line. On a miss it leaves FUltima for the Adiciona call that
  // follows, so the two must run as a pair.
  TOrcamento* Localiza(const QVariant& Chave, const QString& Base)
  {
    // without plug-ins that change them, a key and base found before are the same line
    FUltima.clear();
    if (!Comandos("ccOnInsereItemsOrcamento") && !Comandos("ccOnBuscaFilialOrcamento")) {
      // The length keeps key and base apart: key 12 with base "A" gives "3:12A", where 3 counts
      // the characters of ":12". A null key is written as "|".
      const QString c = Chave.isNull() ? QStringLiteral("|") : u':' + Chave.toString();
      FUltima = QString::number(c.size()) + c + Base;
      if (TOrcamento* o = FPorChave.value(FUltima, nullptr))
        return o;
    }
    // Plug-ins can change the cost centre and branch while a line is constructed, so the final key
    // is known only from a constructed line. This one has zero amounts and is dropped once its
    // signature has been looked up.
    std::unique_ptr<TOrcamento> sonda =
        C.ClasseOrcamento(&C, C.ControleAntigo, Chave, Currency(), 0, Base, C.CODFILIAL);
    TOrcamento* o = FLinhas.value(sonda->Assinatura(), nullptr);
    if (o && !FUltima.isEmpty())
      FPorChave.insert(FUltima, o);
    return o;
  }

  // Every line is added here, so the lines of one key are found without a walk over them.
  void Adiciona(const QString& Numero, std::unique_ptr<TOrcamento> Linha)
  {
    // The raw pointers are taken before ownership moves to Orcamentos. They stay valid when that
    // vector grows, because the line itself stays where it is on the heap.
    FLinhas.insert(Linha->Assinatura(), Linha.get());
    if (!FUltima.isEmpty())
      FPorChave.insert(FUltima, Linha.get());
    C.Orcamentos.emplace_back(Numero, std::move(Linha));
  }

  // Two apportionment rows of one cost centre add up on its line.
  void AdicionaOrcamentoMovimento(const QString& Base, Currency Valor)
  {
    if (TOrcamento* o = Localiza(QVariant(), Base)) {
      // Lines for a whole movement carry no quantity, so only the value is added up. The "0" they
      // are stored under is what GravaOrcamentos recognises as the movement itself.
      o->Quantidade = Currency();
      o->Valor += Valor;
    } else
      Adiciona(QStringLiteral("0"), C.ClasseOrcamento(&C, C.ControleAntigo, QVariant(), Valor, 0, Base, C.CODFILIAL));
  }

  // Lets a plug-in replace the value of an item. NovoValor starts at 0 and is taken as it comes
  // back, so a plug-in that handles the event has to set it even when the value stays the same.
  Currency ValorItem(int NSeqItmMov, Currency Valor)
  {
    if (TCommandList* c = Comandos("ccOnBeforeCriaOrcamentoItmMov")) {
      TPlgBaixaSaldoOrcamentario plg;
      plg.IdMov = C.IDMOV;
      plg.NSeqItmMov = NSeqItmMov;
      plg.Valor = Valor.ToDouble();
      plg.NovoValor = 0;
      c->Execute(QStringLiteral("ccOnBeforeCriaOrcamentoItmMov"), false, &plg);
      return Currency(plg.NovoValor);
    }
    return Valor;
  }

  // Builds the lines from the items. Each item gives one amount, or one per apportionment row, and
  // amounts with the same item key, base, branch and year add up on one line.
  void LinhasItens()
  {
    // The left join keeps items whose unit has no row in TUND; their number of decimals is then
    // null and is taken as 4 below.
    auto itens = OpenSQLQuery(QStringLiteral("SELECT I.NSEQITMMOV, I.IDPRD, I.QUANTIDADE, I.PRECOUNITARIO, "
                                             "I.CODCCUSTO, I.NUMEROSEQUENCIAL, I.CODUND, I.CODTB1FAT, I.CODTB2FAT, "
                                             "I.CODTB3FAT, I.CODTB4FAT, I.CODTB5FAT, U.NCASASDECIMAIS FROM TITMMOV I "
                                             "LEFT JOIN TUND U ON (U.CODUND = I.CODUND) WHERE I.CODCOLIGADA = :1 AND "
                                             "I.IDMOV = :2 ORDER BY I.NSEQITMMOV"),
                              {Coligada(), C.IDMOV});
    for (itens->First(); !itens->Eof(); itens->Next()) {
      const auto f = [&](const char* n) { return itens->FieldByName(QLatin1String(n)); };
      const int nseq = f("NSEQITMMOV")->AsInteger();
      const QString numero = f("NUMEROSEQUENCIAL")->AsString();
      const double q = f("QUANTIDADE")->AsFloat();
      const double preco = f("PRECOUNITARIO")->AsFloat();
      // CampoItem was set by Monta to IDPRD or to one of the CODTBnFAT columns, all of which the
      // query selects.
      const QVariant chave = f(C.CampoItem.toLatin1().constData())->AsVariant();
      const int decimais = f("NCASASDECIMAIS")->IsNull() ? 4 : f("NCASASDECIMAIS")->AsInteger();
      if (C.TabelaBase == QLatin1String("V")) {
        if (C.CODVEN1.isEmpty())
          MensagemVendedor();
        AdicionaOrcamentoItem(numero, chave, C.CODVEN1, q, ValorItem(nseq, Convertido(q * preco)));
        continue;
      }
      // Besides the seller, only the cost centre base produces lines from items; another letter
      // yields none.
      if (C.TabelaBase != QLatin1String("C"))
        continue;
      const QList<TRateio> rateio = C.CCustoPorItem ? RateioItem(nseq) : FRateioMov;
      // The error names the item when cost centres are kept per item, and the movement otherwise,
      // so the user knows where to fill it in.
      const auto confere = [&](const QString& CCusto) {
        if (!CCusto.isEmpty())
          return;
        if (C.CCustoPorItem)
          throw EControleOrcamento(
              QStringLiteral("Controle Orçamentário : Centro de custo do item %1 não foi preenchido!").arg(numero));
        MensagemMovimento();
      };
      // The old control, or an item without apportionment rows, books the full amount on one cost
      // centre.
      if (C.ControleAntigo || rateio.isEmpty()) {
        const QString ccusto = C.CCustoPorItem ? f("CODCCUSTO")->AsString().trimmed() : C.CODCCUSTO;
        confere(ccusto);
        AdicionaOrcamentoItem(numero, chave, ccusto, q, ValorItem(nseq, Convertido(q * preco)));
        continue;
      }
      double resto = 0;
      const double w = q * preco;
      for (int i = 0; i < rateio.size(); ++i) {
        const TRateio& r = rateio.at(i);
        confere(r.CodCCusto);
        // From percent to fraction: 33 becomes 0.33.
        const Currency p = r.Percentual / Currency(100);
        double valor = 0, qtde = 0;
        // Item rows state their value relative to the item. With 10 units at 5 the item is worth
        // 50, so a row of 20 takes 10 * 20 / 50 = 4 units. An item worth 0 gives quantity 0
        // instead of a division by zero. The currency factor applies to the value, not to the
        // quantity.
        if (C.CCustoPorItem) {
          if (r.Valor.isNull()) {
            valor = p.ToDouble() * w * FFator;
            qtde = q * p.ToDouble();
          } else {
            valor = r.Valor.toDouble() * FFator;
            qtde = w == 0 ? 0 : q * r.Valor.toDouble() / w;
          }
        } else {
          // a movement worth nothing gives its apportionment rows no share
          const Currency s = C.VALORLIQUIDO == Currency() || r.Valor.isNull()
                                 ? Currency()
                                 : Currency(r.Valor.toDouble()) / C.VALORLIQUIDO;
          // Movement rows state their value relative to the whole movement, so it is first turned
          // into a share. A row of 200 in a movement of 800 has the share 0.25; an item of 10
          // units worth 50 then gives it 12.5 in value and 2.5 units.
          if (r.Valor.isNull()) {
            valor = p.ToDouble() * w * FFator;
            qtde = q * p.ToDouble();
          } else {
            valor = s.ToDouble() * w * FFator;
            qtde = q * s.ToDouble();
          }
        }
        // Quantities are cut to the unit's decimals, at most four, and the last row receives what
        // was cut off. Splitting 10 units by 33, 33 and 34 percent with no decimals gives 3, 3 and
        // 3 with a remainder of 1, so the last row gets 4 and the sum is 10 again.
        const double truncada = ArredondaOuTruncaValor(qMin(decimais, 4), false, qtde).ToDouble();
        resto += qtde - truncada;
        qtde = i == rateio.size() - 1 ? truncada + resto : truncada;
        // ValorItem runs once per apportionment row, so a plug-in sees the same item number
        // several times, each with that row's share.
        AdicionaOrcamentoItem(numero, chave, r.CodCCusto, qtde, ValorItem(nseq, Currency(valor)));
      }
    }
  }

  // The apportionment rows of an item; those of every item are read at the first one.
  QList<TRateio> RateioItem(int NSeqItmMov)
  {
    if (!FRateioItensLido) {
      // The flag, not the content of the hash, marks the reading as done, so a movement without
      // such rows is queried only once. An item with no rows gets an empty list and falls back to
      // its single cost centre.
      FRateioItensLido = true;
      ForEachSQLRecord(QStringLiteral("SELECT NSEQITMMOV, CODCCUSTO, VALOR, PERCENTUAL FROM TITMMOVRATCCU WHERE "
                                      "CODCOLIGADA = :1 AND IDMOV = :2 ORDER BY NSEQITMMOV, IDMOVRATCCU"),
                       {Coligada(), C.IDMOV}, [&](TDataSet* D) {
                         FRateioItens[D->Fields(0)->AsInteger()]
                             << TRateio{D->Fields(1)->AsString().trimmed(), D->Fields(2)->AsVariant(),
                                        D->Fields(3)->AsCurrency()};
                       });
    }
    return FRateioItens.value(NSeqItmMov);
  }

  void AdicionaOrcamentoItem(const QString& Numero, const QVariant& Chave, const QString& Base, double Quantidade,
                             Currency Valor)
  {
    // A budget by product or table needs that code on each item; a null key would otherwise be
    // stored as a header without one.
    if (Chave.isNull())
      throw EControleOrcamento(
          QStringLiteral("Controle Orçamentário : %1 não informado no item %2 !").arg(C.LabelTabelaOrcada, Numero));
    if (TOrcamento* o = Localiza(Chave, Base)) {
      // Unlike the lines of a whole movement, quantities add up here as well as values.
      o->Quantidade += Currency(Quantidade);
      o->Valor += Valor;
    } else
      Adiciona(Numero, C.ClasseOrcamento(&C, C.ControleAntigo, Chave, Valor, Quantidade, Base, C.CODFILIAL));
  }

  TControleOrcamento& C;
  QList<TRateio> FRateioMov;
  QHash<int, QList<TRateio>> FRateioItens;
  bool FRateioItensLido = false;
  double FFator = 1.0;
  // The lines by full signature. The pointers do not own the lines; C.Orcamentos does, so it must
  // not be cleared while this object is in use.
  QHash<QString, TOrcamento*> FLinhas;
  // the lines by the key and base of the items that made them; the last key looked for
  QHash<QString, TOrcamento*> FPorChave;
  // Stays empty while a plug-in can change the cost centre or branch, since the raw key then no
  // longer identifies a line.
  QString FUltima;
};

// The letter that undoes an effect.
QChar Reversao(QChar E)
{
  // An adding letter and its replacing partner share one inverse, which subtracts: both U and O
  // become I. The subtracting letters turn back into the adding ones, and an unknown letter
  // becomes N, which changes nothing.
  switch (E.unicode()) {
  case u'U':
  case u'O': return u'I';
  case u'I': return u'U';
  case u'A':
  case u'R': return u'D';
  case u'D': return u'A';
  case u'M':
  case u'Z': return u'P';
  case u'P': return u'M';
  case u'T':
  case u'L': return u'C';
  case u'C': return u'T';
  default: return u'N';
  }
}

// Warnings wait until no transaction of the control is open.
void MostraAviso(const QString& Mensagem) { MessageDlg(Mensagem, mtInformation, mbOK); }

}  // namespace

bool TControleOrcamento::CarregaMovimento(int IDMOV)
{
  // Cleared before the builder exists, so loading again does not add to earlier lines and the
  // builder's pointers never refer to removed ones.
  Orcamentos.clear();
  TMontagem m(*this);
  return m.Carrega(IDMOV);
}

namespace {

// Writes the lines of one booking. LeCabecalhos may run once beforehand; then each line goes
// through Amounts, Cabecalho, Linha and ValidaSaldo in that order, because each step uses what the
// previous ones left in the line or in FNovo.
class TGravacao {
public:
  TGravacao(TControleOrcamento& C, bool Inclusao) : C(C), FInclusao(Inclusao) {}

  // Turns a line's quantity and value into changes for one of four pairs: budgeted, real, optional
  // 1 and optional 2. The effect letter chooses the pair and the sign.
  void Amounts(TOrcamento& O)
  {
    // An extra amount from a plug-in, zero without one. Resultado goes in as type and movement
    // number, so a result that is neither a number nor readable as one counts as zero.
    Currency p;
    if (TCommandList* c = Comandos("ccOnAtualizaOrcamento")) {
      TPlgGenerico plg;
      plg.Valor = O.Valor.ToDouble();
      plg.Resultado = C.CODTMV + u';' + QString::number(C.IDMOV);
      c->Execute(QStringLiteral("ccOnAtualizaOrcamento"), false, &plg);
      if (plg.Resultado.typeId() == QMetaType::Double || plg.Resultado.typeId() == QMetaType::Int)
        p = Currency(plg.Resultado.toDouble());
      else if (!Currency::TryParse(plg.Resultado.toString().trimmed(), p))
        p = Currency();
    }
    QChar e = C.Efeito.isEmpty() ? QChar(u'N') : C.Efeito.at(0);
    // Taking a movement back uses the inverse letter, so the same amounts are booked with the
    // opposite sign.
    if (!FInclusao)
      e = Reversao(e);
    const Currency q = O.Quantidade, v = O.Valor;
    // All eight are reset because Linha sends all of them: a pair the letter does not touch must
    // add 0.
    O.AtuQtdeOrcada = O.AtuValorOrcado = O.AtuQtdeReal = O.AtuValorReal = Currency();
    O.AtuQtdeOpcional1 = O.AtuValorOpcional1 = O.AtuQtdeOpcional2 = O.AtuValorOpcional2 = Currency();
    switch (e.unicode()) {
    case u'U':
    case u'O':
      O.AtuQtdeOrcada = q;
      O.AtuValorOrcado = v;
      break;
    case u'I':
      O.AtuQtdeOrcada = -q;
      O.AtuValorOrcado = -v;
      break;
    // The extra amount enters the values of the real and optional 1 pairs, never a quantity. A
    // value of 100 with an extra 5 gives 105 for A and -105 for D.
    case u'A':
    case u'R':
      O.AtuQtdeReal = q;
      O.AtuValorReal = v + p;
      break;
    case u'D':
      O.AtuQtdeReal = -q;
      O.AtuValorReal = -v - p;
      break;
    case u'M':
    case u'Z':
      O.AtuQtdeOpcional1 = q;
      O.AtuValorOpcional1 = v + p;
      break;
    case u'P':
      O.AtuQtdeOpcional1 = -q;
      O.AtuValorOpcional1 = -v - p;
      break;
    case u'T':
    case u'L':
      O.AtuQtdeOpcional2 = q;
      O.AtuValorOpcional2 = v;
      break;
    case u'C':
      O.AtuQtdeOpcional2 = -q;
      O.AtuValorOpcional2 = -v;
      break;
    default: break;
    }
    // O, R, Z and L overwrite their pair instead of adding to it. Reversao yields none of these
    // letters, so taking a movement back always adds a signed change to the stored balance.
    O.Substitui = QStringLiteral("ORZL").contains(e) ? QString(e) : QStringLiteral("N");
  }

  // The headers of the lines' keys, read in parts of lines: the columns null in every line of
  // a part are compared as such, those with a value in every line by the list of their values.
  void LeCabecalhos(const std::vector<std::pair<QString, std::unique_ptr<TOrcamento>>>& Linhas)
  {
    // Leaving early, here or on differing columns below, keeps FLidos false; Cabecalho then
    // searches line by line.
    if (Linhas.empty())
      return;
    const TOrcamento& primeira = *Linhas.front().second;
    // One query can serve the lines only if their key columns agree in number, name and type, as
    // the first line stands for all of them below.
    for (const auto& [chave, o] : Linhas) {
      if (o->NumCampos() != primeira.NumCampos())
        return;
      for (int c = 0; c < o->NumCampos(); ++c)
        if (o->Campos[c]->Nome != primeira.Campos[c]->Nome || o->Campos[c]->Tipo != primeira.Campos[c]->Tipo)
          return;
    }
    // Limits the values bound in one query: 250 lines are read in parts of 100, 100 and 50.
    constexpr size_t kParte = 100;
    for (size_t i = 0; i < Linhas.size(); i += kParte) {
      const size_t fim = std::min(Linhas.size(), i + kParte);
      QStringList condicoes, colunas;
      QVariantList valores;
      for (int c = 0; c < primeira.NumCampos(); ++c) {
        const QString& nome = primeira.Campos[c]->Nome;
        colunas << nome;
        QVariantList distintos;
        QSet<QString> vistos;
        bool nulo = false;
        for (size_t j = i; j < fim; ++j) {
          const TCampoOrcamento& v = *Linhas[j].second->Campos[c];
          if (v.Valor.isNull()) {
            nulo = true;
            continue;
          }
          // Values are compared as text so that each is bound once; a company shared by all lines
          // needs a single marker.
          const QString t = Texto(v.Tipo, Tipado(v));
          if (!vistos.contains(t)) {
            vistos.insert(t);
            distintos << Tipado(v);
          }
        }
        // A column with both nulls and values gets no condition, since neither form would cover
        // all lines. The WHERE text is still never empty, because the company column always has a
        // value.
        if (distintos.isEmpty())
          condicoes << nome + QStringLiteral(" IS NULL");
        else if (!nulo) {
          QStringList marcas;
          for (const QVariant& d : distintos) {
            valores << d;
            // The marker takes its number from the list just after the value was added, so markers
            // and values stay in step across columns.
            marcas << QStringLiteral(":%1").arg(valores.size());
          }
          condicoes << nome + QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) + u')';
        }
      }
      // Separate lists also match mixtures: lines (A, 1) and (B, 2) bring in a header (A, 2) too.
      // That does no harm, because headers are later looked up by their complete key.
      ForEachSQLRecord(QStringLiteral("SELECT IDORCAMENTO, ") + colunas.join(QStringLiteral(", ")) +
                           QStringLiteral(" FROM TCONTORCAMENTARIO WHERE ") + condicoes.join(QStringLiteral(" AND ")) +
                           QStringLiteral(" ORDER BY IDORCAMENTO"),
                       valores, [&](TDataSet* D) {
                         QString k;
                         for (int c = 0; c < primeira.NumCampos(); ++c) {
                           // Field 0 is the identifier, so key column c is found at c + 1.
                           TField* f = D->Fields(c + 1);
                           k += Parte(primeira.Campos[c]->Nome, primeira.Campos[c]->Tipo,
                                      f->IsNull() ? QVariant() : f->AsVariant());
                         }
                         // The rows come in ascending identifier order, so among headers with
                         // equal keys the lowest number is kept.
                         if (!FCabecalhos.contains(k))
                           FCabecalhos.insert(k, D->Fields(0)->AsInteger());
                       });
    }
    // Set after the last part was read: from here on, a key not found in FCabecalhos means that
    // the header has to be created.
    FLidos = true;
  }

  // Integers pass through one number type, so a value from the database and one from a line give
  // the same text.
  static QString Texto(TCampoOrcamento::TTipo Tipo, const QVariant& V)
  {
    return Tipo == TCampoOrcamento::ftInteger ? QString::number(V.toLongLong()) : V.toString();
  }
  // One column of a header's key as the database compares it.
  static QString Parte(const QString& Nome, TCampoOrcamento::TTipo Tipo, const QVariant& V)
  {
    if (V.isNull())
      return QStringLiteral("|");
    // Text is brought to its compared form, so spellings the database treats as equal lead to the
    // same header. The length prefix separates neighbouring columns, as in Assinatura.
    const QString t = Tipo == TCampoOrcamento::ftInteger ? Texto(Tipo, V) : TextoComparado(Nome, Texto(Tipo, V));
    return u':' + QString::number(t.size()) + u':' + t;
  }
  // Builds the key with the same Parte used for the rows read, which is what lets a line match a
  // stored header.
  static QString ChaveCabecalho(const TOrcamento& O)
  {
    QString k;
    for (const auto& c : O.Campos)
      k += Parte(c->Nome, c->Tipo, c->Valor.isNull() ? QVariant() : Tipado(*c));
    return k;
  }

  // Finds or creates the header of a line and records in FNovo which of the two happened; Linha
  // depends on that.
  void Cabecalho(TOrcamento& O)
  {
    if (FLidos) {
      O.IDORCAMENTO = FCabecalhos.value(ChaveCabecalho(O), 0);
      FNovo = O.IDORCAMENTO == 0;
      if (!FNovo)
        return;
      Insere(O);
      // Remembered at once, because two lines with different signatures can have the same compared
      // key. The second one then finds this header instead of inserting another.
      FCabecalhos.insert(ChaveCabecalho(O), O.IDORCAMENTO);
      return;
    }
    QStringList condicoes;
    QVariantList valores;
    for (const auto& c : O.Campos) {
      // A comparison with null by "=" is never true in SQL, so null columns need their own form.
      if (c->Valor.isNull())
        condicoes << c->Nome + QStringLiteral(" IS NULL");
      else {
        condicoes << c->Nome + QStringLiteral("=:") + c->Nome;
        valores << Tipado(*c);
      }
    }
    // The default 0 stands for "no such header", so 0 cannot serve as a real identifier.
    O.IDORCAMENTO = ExecSQLValor(QStringLiteral("SELECT IDORCAMENTO FROM TCONTORCAMENTARIO WHERE ") +
                                     condicoes.join(QStringLiteral(" AND ")),
                                 valores, 0)
                        .toInt();
    FNovo = O.IDORCAMENTO == 0;
    if (!FNovo)
      return;
    Insere(O);
  }

  // Draws a new number and writes the header. Names, markers and values are collected in one pass,
  // and the identifier comes last in all three, so the positions match.
  void Insere(TOrcamento& O)
  {
    // a header that cannot be written stops the booking
    O.IDORCAMENTO = MdAutoInc()->NextValueColigada(Coligada(), QStringLiteral("IDORCAMENTO"), QStringLiteral("T"));
    QStringList nomes, marcas;
    QVariantList todos;
    for (const auto& c : O.Campos) {
      nomes << c->Nome;
      marcas << QStringLiteral(":") + c->Nome;
      todos << Tipado(*c);
    }
    ExecSQLCommand(QStringLiteral("INSERT INTO TCONTORCAMENTARIO (") + nomes.join(QStringLiteral(", ")) +
                       QStringLiteral(", IDORCAMENTO) VALUES (") + marcas.join(QStringLiteral(", ")) +
                       QStringLiteral(", :IDORCAMENTO)"),
                   todos + QVariantList{O.IDORCAMENTO});
  }

  // Writes the line and keeps what it holds afterwards.
  void Linha(TOrcamento& O)
  {
    QList<TSqlValue> quantias;
    for (Currency v : {O.AtuQtdeOrcada, O.AtuValorOrcado, O.AtuQtdeReal, O.AtuValorReal, O.AtuQtdeOpcional1,
                       O.AtuValorOpcional1, O.AtuQtdeOpcional2, O.AtuValorOpcional2})
      quantias << TSqlValue{QVariant::fromValue(v), ftBCD};
    const QList<TSqlValue> chave{TSqlValue{Coligada(), ftInteger}, TSqlValue{O.IDORCAMENTO, ftInteger},
                                 TSqlValue{C.Periodo, ftInteger}};
    static const QString retorno = QStringLiteral(
        " RETURNING QUANTIDADEORCADA, VALORORCADO, QUANTIDADEREAL, VALORREAL, QUANTIDADEOPCIONAL1, VALOROPCIONAL1, "
        "QUANTIDADEOPCIONAL2, VALOROPCIONAL2");
    // an existing line is updated; a line the update did not touch is inserted
    if (!FNovo) {
      // Gives the position of the pair to overwrite, or -1 for "N". Adding 1 makes this the index
      // of the stored text: "N" uses 0, R uses 2.
      const int s = QStringLiteral("ORZL").indexOf(O.Substitui);
      QString& sql = FAtualiza[s + 1];
      // Only five texts are possible, so each is built on first use and kept for the following
      // lines.
      if (sql.isEmpty()) {
        static const char* const pares[][2] = {{"QUANTIDADEORCADA", "VALORORCADO"},
                                               {"QUANTIDADEREAL", "VALORREAL"},
                                               {"QUANTIDADEOPCIONAL1", "VALOROPCIONAL1"},
                                               {"QUANTIDADEOPCIONAL2", "VALOROPCIONAL2"}};
        QStringList partes;
        for (int p = 0; p < 4; ++p)
          for (int i = 0; i < 2; ++i) {
            const QString col = QLatin1String(pares[p][i]);
            // The pair to overwrite is set to the new amount; the others add theirs inside the
            // database, so no earlier read of the balance is needed.
            partes << (p == s ? col + QStringLiteral(" = ?")
                              : col + QStringLiteral(" = ") + col + QStringLiteral(" + ?"));
          }
        sql = QStringLiteral("UPDATE TITMCONTORCAMENTARIO SET ") + partes.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE CODCOLIGADA = ? AND IDORCAMENTO = ? AND SEQITMORCA = ?") + retorno;
      }
      // The parameters follow the question marks: amounts first, key last. No returned row means
      // that the header exists but has no line for this period yet, and the insert below creates
      // it.
      if (LeValores(O, quantias + chave, sql))
        return;
    }
    // Here the key comes first, as in the column list. A new line starts with the changes
    // themselves as its balance.
    LeValores(O, chave + quantias,
              QStringLiteral(
                  "INSERT INTO TITMCONTORCAMENTARIO (CODCOLIGADA, IDORCAMENTO, SEQITMORCA, QUANTIDADEORCADA, "
                  "VALORORCADO, QUANTIDADEREAL, VALORREAL, QUANTIDADEOPCIONAL1, VALOROPCIONAL1, "
                  "QUANTIDADEOPCIONAL2, VALOROPCIONAL2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") +
                  retorno);
  }

  // Runs the write and keeps the line it returns; false when it returned none.
  static bool LeValores(TOrcamento& O, const QList<TSqlValue>& Valores, const QString& Sql)
  {
    // Targets are filled by position, so their order has to match the RETURNING list built in
    // Linha.
    return LeQuantiasRetornadas(Sql, Valores,
                                {&O.QUANTIDADEORCADA, &O.VALORORCADO, &O.QUANTIDADEREAL, &O.VALORREAL,
                                 &O.QUANTIDADEOPCIONAL1, &O.VALOROPCIONAL1, &O.QUANTIDADEOPCIONAL2, &O.VALOROPCIONAL2});
  }

  // False with the message for a line beyond its budget.
  bool ValidaSaldo(const TOrcamento& O, const QString& Label, bool& Avisa, QString& Msg)
  {
    // F checks the quantity, S the value and A both; another letter lets the line pass. Spending
    // exactly the budget is allowed. The balances compared are those returned by the write, so
    // this movement is already included.
    const QString& t = C.TipoControle;
    bool passa = true;
    if (t == QLatin1String("F") || t == QLatin1String("A"))
      passa = O.QUANTIDADEORCADA >= O.QUANTIDADEREAL;
    if (passa && (t == QLatin1String("S") || t == QLatin1String("A"))) {
      passa = O.VALORORCADO >= O.VALORREAL;
      // The plug-in starts from the result of the value check and can change it either way. It is
      // not asked when the quantity check has already failed.
      if (TCommandList* c = Comandos("ccOnConsisteSaldoOrcamento")) {
        TPlgGenerico plg;
        plg.Resultado = passa;
        plg.Lista << QStringLiteral("IDORCAMENTO=%1").arg(O.IDORCAMENTO) << QStringLiteral("MES=%1").arg(C.Periodo)
                  << QStringLiteral("VALORREALIZADO=") + O.VALORREAL.ToString()
                  << QStringLiteral("VALORORCADO=") + O.VALORORCADO.ToString()
                  << QStringLiteral("VALORATUAL=") + O.Valor.ToString()
                  << QStringLiteral("VALOROPC1=") + O.VALOROPCIONAL1.ToString()
                  << QStringLiteral("CCUSTO=") + O.ValorCampo(QStringLiteral("CODCCUSTO")).toString();
        c->Execute(QStringLiteral("ccOnConsisteSaldoOrcamento"), false, &plg);
        passa = plg.Resultado.toBool();
      }
    }
    if (passa)
      return true;
    QString& msg = Msg;
    // With this event registered, the plug-in's text is used whatever the action is.
    if (TCommandList* c = Comandos("ccOnErroValidaOrcamento")) {
      TPlgGenerico plg;
      c->Execute(QStringLiteral("ccOnErroValidaOrcamento"), false, &plg);
      msg = plg.Resultado.toString();
    } else if (C.Acao == QLatin1String("A") || C.Acao == QLatin1String("B")) {
      // the text only where the action shows it
      const QString base =
          C.TabelaBase == QLatin1String("V") ? C.CODVEN1 : O.ValorCampo(QStringLiteral("CODCCUSTO")).toString();
      const QString nl = QStringLiteral("\r\n");
      msg = QStringLiteral("Movimento excede a quantidade orçada do ") + Label + QStringLiteral(" para o ") +
            C.LabelBase + u' ' + base + u'!' + nl + QStringLiteral("Q.  Orçada: ") +
            TextoQuantidade(O.QUANTIDADEORCADA) + nl + QStringLiteral("Qtde  Real: ") +
            TextoQuantidade(O.QUANTIDADEREAL) + nl + QStringLiteral("Q.  Excede: ") +
            TextoQuantidade(O.QUANTIDADEREAL - O.QUANTIDADEORCADA) + nl + QStringLiteral("V.  Orçado: ") +
            TextoValor(O.VALORORCADO) + nl + QStringLiteral("Valor Real: ") + TextoValor(O.VALORREAL) + nl +
            QStringLiteral("V.  Excede: ") + TextoValor(O.VALORREAL - O.VALORORCADO);
    }
    // Runs only for a line over its budget. It can turn the warning on or off; the caller passes a
    // copy, so the choice does not carry over to the next line.
    if (TCommandList* c = Comandos("ccOnAvisaBarraOrcamento")) {
      TPlgGenerico plg;
      plg.Resultado = Avisa;
      plg.Lista << QStringLiteral("DATAEMISSAO=") + C.DataOrcamento.toString(QStringLiteral("dd/MM/yyyy"))
                << QStringLiteral("STATUS=") + (Avisa ? QStringLiteral("True") : QStringLiteral("False"));
      c->Execute(QStringLiteral("ccOnAvisaBarraOrcamento"), false, &plg);
      Avisa = plg.Resultado.toBool();
    }
    return false;
  }

  TControleOrcamento& C;
  // True books the movement, false takes it back.
  bool FInclusao;
  // Set by Cabecalho and read by Linha: a header just created has no lines, so the update can be
  // skipped.
  bool FNovo = false;
  // the headers by key, once read for all lines
  bool FLidos = false;
  QHash<QString, int> FCabecalhos;
  // the update's text by the replaced pair (none, O, R, Z, L)
  QString FAtualiza[5];
};

}  // namespace

// Writes all lines as one unit and checks each against its budget right after writing it. An error
// on any line undoes the whole booking when the transaction was started here.
void TControleOrcamento::GravaOrcamentos(bool Inclusao, bool Avisa)
{
  TDatabase* db = DefaultConnection();
  // A transaction already open belongs to the caller, who then also decides on commit or rollback.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  QStringList avisos;
  try {
    TGravacao g(*this, Inclusao);
    g.LeCabecalhos(Orcamentos);
    for (auto& [chave, o] : Orcamentos) {
      g.Amounts(*o);
      g.Cabecalho(*o);
      g.Linha(*o);
      const QString label = chave == QLatin1String("0") ? QStringLiteral("Movimento") : QStringLiteral("Item ") + chave;
      // A fresh copy per line, since ValidaSaldo may change it.
      bool avisa = Avisa;
      QString msg;
      if (g.ValidaSaldo(*o, label, avisa, msg))
        continue;
      // Action A collects the message and goes on; B raises it, which abandons the lines written
      // so far. With another action, or with warnings switched off under A, the excess is accepted
      // silently.
      if (avisa && Acao == QLatin1String("A"))
        avisos << msg;
      else if (Acao == QLatin1String("B"))
        throw EControleOrcamento(msg);
    }
    if (propria)
      db->Commit();
  } catch (...) {
    // The transaction may already have ended when the error arrives, for example if the commit
    // itself failed, so its state is checked before the rollback. The original exception is then
    // passed on.
    if (propria && db->InTransaction())
      db->Rollback();
    throw;
  }
  // the warnings are shown once no transaction of this call is open; inside a caller's, after
  // the caller's work returns to the event loop
  if (propria || !db->InTransaction())
    for (const QString& a : avisos)
      MostraAviso(a);
  else
    for (const QString& a : avisos)
      QTimer::singleShot(0, [a] { MostraAviso(a); });
}

void TControleOrcamento::LimpaControleAntigo(int IDMOV)
{
  // Only movements loaded with the mark need the update. Once it is 0, loading the movement again
  // uses the new control's keys and apportionment rows.
  if (!ControleAntigo)
    return;
  ExecSQLCommand(QStringLiteral("UPDATE TMOV SET CONTORCAMENTOANTIGO = :CONTORCAMENTOANTIGO WHERE  CODCOLIGADA = "
                                ":CODCOLIGADA AND IDMOV = :IDMOV"),
                 {0, Coligada(), IDMOV});
}

QString TextoComparado(const QString& Coluna, const QString& Texto)
{
  // Columns compared byte by byte keep their text as it is; the others are folded, so different
  // spellings can become equal.
  return QxByteWiseTextColumn(Coluna.toUpper()) ? Texto : QxFoldedText(Texto);
}

// Runs a write that returns its row and copies the columns into Destino by position. False means
// no row was returned and leaves the targets unchanged, which is how Linha learns that an update
// found nothing.
bool LeQuantiasRetornadas(const QString& Sql, const QList<TSqlValue>& Valores, std::initializer_list<Currency*> Destino)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  QList<QVariantList> linhas;
  {
    auto c = db->OpenCursor(Sql, Valores);
    // Fetches until the cursor has no more rows; the block then ends the cursor's life before the
    // values are used.
    while (c->Fetch(8, linhas)) {
    }
  }
  if (linhas.isEmpty())
    return false;
  const QVariantList& l = linhas.first();
  int i = 0;
  for (Currency* d : Destino) {
    // A column missing from the row yields an invalid variant and, like a null, sets its target to
    // zero.
    const QVariant& v = l.value(i++);
    *d = v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>()
         : v.isNull()                                    ? Currency()
                                                         : Currency(v.toDouble());
  }
  return true;
}

// The control applies when the general parameters switch it on and the movement type names a kind
// other than "N". The kind "1" is refused with an error instead of being skipped, so the movement
// does not pass uncontrolled.
bool ControleOrcamentarioHabilitado(const QString& CODTMV)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p || !p->ControlarOrcamento())
    return false;
  const TTMV* t = CacheTMV()->GetTMV(CODTMV);
  const TTMVItem* i = t ? t->ProcuraCampo(QStringLiteral("HABILITAORCAMENTO")) : nullptr;
  const QString h = i ? i->GetAsString().trimmed() : QString();
  if (h.isEmpty() || h == QLatin1String("N"))
    return false;
  if (h == QLatin1String("1"))
    throw EControleOrcamento(
        QStringLiteral("O controle orçamentário parametrizado é incompatível com a versão utilizada!"));
  return true;
}

}  // namespace controleorcamentario

// Does nothing for a movement type without the control. With Inclusao false the amounts are taken
// back; Avisa permits warnings for lines over budget but does not affect the blocking action.
// Errors reach the caller as exceptions.
void ControleOrcamentarioMovimento(const QString& CODTMV, int IDMOV, bool Inclusao, bool Avisa)
{
  if (!controleorcamentario::ControleOrcamentarioHabilitado(CODTMV))
    return;
  controleorcamentario::TControleOrcamento controle;
  controle.ProcessaMovimento(IDMOV, Inclusao, Avisa);
}
