/*
 * Builds the SQL condition that limits which natures a movement or its items may take, and checks
 * stored natures against it. Inicializa must run first, because it reads the type options,
 * parameters and exercise used by the later calls. SelecionaNatureza takes its rules from the
 * coupon taxation, from a plain code pattern or from TSelecionaNaturezas. The last two are fed by
 * the counterpart and transport holders, which query the database again only when their keys
 * change. The validation methods rebuild the condition and test the stored nature with it.
 */
#include "TBSelFiltroNat.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDParametros.h"
#include "MDuUtil.h"
#include "QXSBDE.h"
#include "QXSMask.h"
#include "TBCacheNatureza.h"
#include "TBExercicioNatureza.h"
#include "TBSelNat.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QStringList>

namespace {

// A null dataset or an absent column reads as empty text, so callers need no checks of their own
// for an optional dataset.
QString FiltroNatTexto(TDataSet* D, const char* Coluna)
{
  TField* f = D ? D->FindField(QString::fromLatin1(Coluna)) : nullptr;
  return f ? f->AsString() : QString();
}

// A null dataset or an absent column counts as null; without a transport dataset, UsaEntrega and
// UsaColeta therefore answer false.
bool FiltroNatNulo(TDataSet* D, const char* Coluna)
{
  TField* f = D ? D->FindField(QString::fromLatin1(Coluna)) : nullptr;
  return !f || f->IsNull();
}

int FiltroNatInteiro(TDataSet* D, const char* Coluna)
{
  TField* f = D ? D->FindField(QString::fromLatin1(Coluna)) : nullptr;
  return f ? f->AsInteger() : 0;
}

// A null type or an option it does not have gives empty text, which the comparisons with fixed
// option values treat as not set.
QString FiltroNatOpcao(TTMV* Tipo, const char* Coluna)
{
  TTMVItem* i = Tipo ? Tipo->ProcuraCampo(QString::fromLatin1(Coluna)) : nullptr;
  return i ? i->GetAsString() : QString();
}

int FiltroNatOpcaoInt(TTMV* Tipo, const char* Coluna)
{
  TTMVItem* i = Tipo ? Tipo->ProcuraCampo(QString::fromLatin1(Coluna)) : nullptr;
  return i ? i->GetAsInteger() : 0;
}

int FiltroNatColigada() { return MdDadosApp()->GetCodColigada(); }

// "D" the branch's state, "F" another national state, "E" abroad.
QString FiltroNatOrigem(const QString& Estado, const QString& Referencia)
{
  // Nationality is tested before equality, so a state that is not national gives "E" even when it
  // equals the reference. With reference "SP", "SP" gives "D" and "RJ" gives "F".
  if (!EstadoNacional(Estado))
    return QStringLiteral("E");
  return Estado == Referencia ? QStringLiteral("D") : QStringLiteral("F");
}

// The blank for empty text keeps at(0) within range.
QChar FiltroNatPrimeiro(const QString& Texto) { return Texto.isEmpty() ? QChar(u' ') : Texto.at(0); }

}  // namespace

// ---- TDadosCliente ----

void TDadosCliente::Limpa()
{
  // Resets the key and the loaded data, but leaves ModoCliente and the reference state as they
  // were.
  CodColigada = Contribuinte = 0;
  Codigo.clear();
  Estado.clear();
  TipoCliente.clear();
  OrigemDestino.clear();
  EstadoMunicipio.clear();
  CodMunicipio.clear();
}

// Company, code and mode form the key of the held party. The reference state is not part of it, so
// SetEstadoReferencia has to come before the load, and a changed reference needs Limpa to force a
// new one.
void TDadosCliente::Carrega(bool Modo, int Coligada, const QString& Cod)
{
  if (Modo == ModoCliente && Coligada == CodColigada && Cod == Codigo)
    return;
  // The key is stored whether or not a row is found, so a missing party is not queried again until
  // the key changes.
  ModoCliente = Modo;
  CodColigada = Coligada;
  Codigo = Cod;
  std::unique_ptr<TQXSQuery> q;
  if (ModoCliente) {
    q = OpenSQLQuery(QStringLiteral("SELECT CONTRIBUINTE, CODCOLIGADA, CODTCF, CODETD ESTADO, CODMUNICIPIO FROM FCFO "
                                    "(NOLOCK) WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                     {Coligada, Cod});
  } else {
    bool ok = false;
    // Branch codes are numeric in GFILIAL. Text that is not a number, including an empty code, is
    // searched as branch 0.
    const int filial = Cod.trimmed().toInt(&ok);
    // The constant 0 CONTRIBUINTE gives both queries that column, so it can be read below without
    // regard to the mode.
    q = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, 0 CONTRIBUINTE,ESTADO ESTADO, CODMUNICIPIO FROM GFILIAL "
                                    "(NOLOCK) WHERE CODCOLIGADA = :1 AND CODFILIAL = :2"),
                     {Coligada, ok ? filial : 0});
  }
  const bool achou = !q->IsEmpty();
  // a party not found counts as abroad; nothing of the previous one stays
  Estado = achou ? q->FieldByName(QStringLiteral("ESTADO"))->AsString() : QString();
  Contribuinte = achou ? q->FieldByName(QStringLiteral("CONTRIBUINTE"))->AsInteger() : 0;
  // CODTCF is selected only by the customer query, so the mode must be tested before the field is
  // read.
  TipoCliente = achou && ModoCliente ? q->FieldByName(QStringLiteral("CODTCF"))->AsString() : QString();
  OrigemDestino = FiltroNatOrigem(Estado, FEstadoReferencia);
  EstadoMunicipio.clear();
  CodMunicipio.clear();
  // The two municipality values are filled together or not at all: a party without a municipality
  // has an empty EstadoMunicipio even when Estado is known.
  if (achou && !q->FieldByName(QStringLiteral("CODMUNICIPIO"))->IsNull()) {
    EstadoMunicipio = Estado;
    CodMunicipio = q->FieldByName(QStringLiteral("CODMUNICIPIO"))->AsString();
  }
}

// An unknown number returns Atual, which is empty by default.
QString TDadosCliente::GetDado(int Numero, const QString& Atual) const
{
  switch (Numero) {
  case 0: return QString::number(CodColigada);
  case 1: return Estado;
  case 2: return TipoCliente;
  case 3: return OrigemDestino;
  case 4: return Codigo;
  case 5: return QString::number(Contribuinte);
  case 6: return EstadoMunicipio;
  case 7: return CodMunicipio;
  default: return Atual;
  }
}

// ---- TDadosTransporte ----

void TDadosTransporte::Limpa()
{
  CodColigada = Contribuinte = 0;
  for (QString* s : {&Codigo, &Estado, &EstadoColeta, &EstadoEntrega, &TipoCliente, &OrigemDestino, &EstadoMunicipio,
                     &CodMunicipio, &MunicipioEntrega})
    s->clear();
}

void TDadosTransporte::Carrega(bool Modo, int Coligada, const QString& Cod, const QString& Coleta,
                               const QString& Entrega, const QString& MunEntrega, const QString& EstadoFilial,
                               bool PorColeta)
{
  // The collection and delivery places belong to the key because OrigemDestino is worked out from
  // them. EstadoFilial and PorColeta do not, so Limpa is needed when they change.
  if (Modo == ModoCliente && Coligada == CodColigada && Cod == Codigo && Coleta == EstadoColeta &&
      Entrega == EstadoEntrega && MunEntrega == MunicipioEntrega)
    return;
  ModoCliente = Modo;
  CodColigada = Coligada;
  Codigo = Cod;
  EstadoColeta = Coleta;
  EstadoEntrega = Entrega;
  MunicipioEntrega = MunEntrega;
  std::unique_ptr<TQXSQuery> q;
  if (ModoCliente) {
    q = OpenSQLQuery(QStringLiteral("SELECT CONTRIBUINTE, CODTCF, CODETD ESTADO, CODMUNICIPIO FROM FCFO (NOLOCK) WHERE "
                                    "CODCOLIGADA = :COLIGADA  AND CODCFO = :CODCFO"),
                     {Coligada, Cod});
  } else {
    bool ok = false;
    const int filial = Cod.trimmed().toInt(&ok);
    q = OpenSQLQuery(QStringLiteral("SELECT ESTADO, 0 CONTRIBUINTE, CODMUNICIPIO FROM GFILIAL (NOLOCK) WHERE "
                                    "CODCOLIGADA = :COLIGADA  AND CODFILIAL = :CODFILIAL"),
                     {Coligada, ok ? filial : 0});
  }
  const bool achou = !q->IsEmpty();
  // an addressee not found keeps nothing of the previous one
  TipoCliente = achou && ModoCliente ? q->FieldByName(QStringLiteral("CODTCF"))->AsString() : QString();
  Estado = achou ? q->FieldByName(QStringLiteral("ESTADO"))->AsString() : QString();
  Contribuinte = achou ? q->FieldByName(QStringLiteral("CONTRIBUINTE"))->AsInteger() : 0;
  const QString coleta = Coleta.trimmed(), entrega = Entrega.trimmed();
  // Under the collection rules, the collection state is compared with the branch's state.
  // Otherwise an addressee abroad decides first, then collection against delivery, then the
  // addressee's state against delivery, and "D" remains when there is too little to compare. For
  // example, collection "SP" and delivery "RJ" give "F"; with no collection state, addressee "RJ"
  // and delivery "RJ" give "D".
  if (PorColeta)
    OrigemDestino = FiltroNatOrigem(Coleta, EstadoFilial);
  else if (!EstadoNacional(Estado))
    OrigemDestino = QStringLiteral("E");
  else if (!coleta.isEmpty() && !entrega.isEmpty())
    OrigemDestino = coleta == entrega ? QStringLiteral("D") : QStringLiteral("F");
  else if (!Estado.trimmed().isEmpty() && !entrega.isEmpty())
    OrigemDestino = Estado.trimmed() == entrega ? QStringLiteral("D") : QStringLiteral("F");
  else
    OrigemDestino = QStringLiteral("D");
  EstadoMunicipio.clear();
  CodMunicipio.clear();
  if (achou && !q->FieldByName(QStringLiteral("CODMUNICIPIO"))->IsNull()) {
    EstadoMunicipio = Estado;
    CodMunicipio = q->FieldByName(QStringLiteral("CODMUNICIPIO"))->AsString();
  }
}

// The numbers match those of TDadosCliente::GetDado only from 0 to 5; from 6 on, the two holders
// number different values.
QString TDadosTransporte::GetDado(int Numero, const QString& Atual) const
{
  switch (Numero) {
  case 0: return QString::number(CodColigada);
  case 1: return Estado;
  case 2: return TipoCliente;
  case 3: return OrigemDestino;
  case 4: return Codigo;
  case 5: return QString::number(Contribuinte);
  case 6: return EstadoColeta;
  case 7: return EstadoEntrega;
  case 8: return EstadoMunicipio;
  case 9: return CodMunicipio;
  case 10: return MunicipioEntrega;
  default: return Atual;
  }
}

// ---- TSelecFiltroNat ----

TSelecFiltroNat::TSelecFiltroNat(TDataSet* Movimento, TDataSet* Item, TDataSet* Transporte)
    : FMovimento(Movimento), FItem(Item), FTransporteDS(Transporte), FCliente(std::make_unique<TDadosCliente>()),
      FTransporte(std::make_unique<TDadosTransporte>())
{}

TSelecFiltroNat::~TSelecFiltroNat() = default;

// Takes over everything that depends on the movement type, the branch and the parameters. It must
// be called again when one of them changes, because the later methods read only the stored copies.
void TSelecFiltroNat::Inicializa(int CodFilial, bool ClienteFornecedor, TTMV* Tipo, const QString& EstadoFilial)
{
  FEdicaoNatItem = FiltroNatOpcaoInt(Tipo, "EDITANATIT");
  FRegraNatureza = FiltroNatOpcao(Tipo, "EDICAONATUREZA");
  FRegraNatureza2 = FiltroNatOpcao(Tipo, "EDICAONATUREZA2");
  FTipoNaturezaNota = FiltroNatOpcao(Tipo, "TIPONATUREZANOTA");
  FEdicaoLocalSaida = FiltroNatOpcao(Tipo, "EDICAOLOCALSAIDA");
  FClienteFornecedor = ClienteFornecedor;
  const QString cfoNatureza = FiltroNatOpcao(Tipo, "EDITACFOORIGEMDESTINO");
  // The option enables CODCFONATUREZA with the plain value "1" as well as with the values
  // TipoEdicaoValido accepts.
  FCfoNatureza = cfoNatureza == QLatin1String("1") || TipoEdicaoValido(cfoNatureza);
  FEstadoFilial = EstadoFilial;
  const int coligada = FiltroNatColigada();
  const QString tabela =
      ExecSQLValor(QStringLiteral("SELECT NUMTABELATIPOPRD FROM DPARAMETROS (NOLOCK) WHERE CODCOLIGADA=:1"), {coligada},
                   QString())
          .toString()
          .trimmed();
  // The table number becomes part of a column name of the item dataset: "2" gives "CODTB2FAT".
  // Without a number the name stays empty and FiltroRegras sends no product type.
  FCampoTipoProduto = tabela.isEmpty() ? QString() : QStringLiteral("CODTB") + tabela + QStringLiteral("FAT");
  // The pointer is not deleted by this class, and it may be null: the methods that use it test it
  // first.
  FExercicio = ExercicioNatureza()->GetExercicio(CodFilial, false);
  // One option sets both flags, so the delivery rules and the collection rules are never on
  // together.
  const int usaCtrc = FiltroNatOpcaoInt(Tipo, "USARCTRC");
  FRegrasEntrega = usaCtrc == 1;
  FRegrasColeta = usaCtrc == 2;
  // '4' stays in force unless SELECNATUREZA is not zero. Only then is SELECNATAVANC read, and the
  // first character of its number is used. Going through toInt and number means the text is never
  // empty, so at(0) is valid.
  FModoSelecao = u'4';
  if (ExecSQLValor(QStringLiteral("SELECT SELECNATUREZA FROM zPAR (NOLOCK) WHERE CODCOLIGADA=:1"), {coligada}, 0)
          .toInt() != 0) {
    const QString modo =
        QString::number(ExecSQLValor(QStringLiteral("SELECT SELECNATAVANC FROM DPARAMETROS (NOLOCK) WHERE "
                                                    "CODCOLIGADA=:1"),
                                     {coligada}, 4)
                            .toInt());
    FModoSelecao = modo.at(0);
  }
  // The held parties were classified against the previous branch state and rules, which are not in
  // their keys. Emptying them makes the next load classify again.
  FCliente->Limpa();
  FTransporte->Limpa();
}

// The first digit of the type code decides: "1" gives 'E', "2" and "3" give 'S', and anything
// above '3' gives a blank. An empty code arrives as a blank, which sorts below '3', and so also
// gives 'S'.
QChar TSelecFiltroNat::TipoMovimentoNatureza() const
{
  const QChar c = FiltroNatPrimeiro(FiltroNatTexto(FMovimento, "CODTMV"));
  if (c == u'1')
    return u'E';
  if (c > u'3')
    return u' ';
  return u'S';
}

// The rule alone is not enough: while the delivery state is null, the counterpart's data are used
// instead of the transport's.
bool TSelecFiltroNat::UsaEntrega() const { return FRegrasEntrega && !FiltroNatNulo(FTransporteDS, "CODETDENTREGA"); }

bool TSelecFiltroNat::UsaColeta() const { return FRegrasColeta && !FiltroNatNulo(FTransporteDS, "CODETDCOLETA"); }

bool TSelecFiltroNat::TransferenciaComFilialEntrega() const
{
  return FiltroNatTexto(FMovimento, "CODTMV").startsWith(u'3') && TipoEdicaoValido(FEdicaoLocalSaida);
}

void TSelecFiltroNat::CarregaDadosCliente()
{
  // Must precede the load, since Carrega compares the party's state with this reference.
  FCliente->SetEstadoReferencia(FEstadoFilial);
  // A filled CODCFONATUREZA, when the type allows it, takes precedence over both the movement's
  // customer/supplier and the branch.
  const bool cfoNatureza = FCfoNatureza && !FiltroNatNulo(FMovimento, "CODCFONATUREZA");
  if (!FClienteFornecedor && !cfoNatureza) {
    // Transfers with an edited delivery place take the delivery branch as counterpart; other
    // movements between branches take the destination branch.
    const QString filial = TransferenciaComFilialEntrega() ? FiltroNatTexto(FMovimento, "CODFILIALENTREGA")
                                                           : FiltroNatTexto(FMovimento, "CODFILIALDESTINO");
    FCliente->Carrega(false, FiltroNatInteiro(FMovimento, "CODCOLIGADA"), filial);
  } else if (cfoNatureza) {
    FCliente->Carrega(true, FiltroNatInteiro(FMovimento, "CODCOLCFONATUREZA"),
                      FiltroNatTexto(FMovimento, "CODCFONATUREZA"));
  } else {
    FCliente->Carrega(true, FiltroNatInteiro(FMovimento, "CODCOLCFO"), FiltroNatTexto(FMovimento, "CODCFO"));
  }
}

void TSelecFiltroNat::CarregaDadosTransporte()
{
  if (!FRegrasEntrega && !FRegrasColeta)
    return;
  // "M" addresses an own branch and "C" a customer/supplier named in the transport data. With any
  // other value, the movement's own customer/supplier stands in as addressee.
  const QString tipo = FiltroNatTexto(FTransporteDS, "TIPODESTINATARIO");
  const QString coleta = FiltroNatTexto(FTransporteDS, "CODETDCOLETA"),
                entrega = FiltroNatTexto(FTransporteDS, "CODETDENTREGA"),
                municipio = FiltroNatTexto(FTransporteDS, "CODMUNICIPIOENTREGA");
  if (tipo == QLatin1String("M"))
    FTransporte->Carrega(false, FiltroNatInteiro(FTransporteDS, "CODCOLIGADA"),
                         FiltroNatTexto(FTransporteDS, "DESTINATARIOFILIAL"), coleta, entrega, municipio, FEstadoFilial,
                         FRegrasColeta);
  else if (tipo == QLatin1String("C"))
    FTransporte->Carrega(true, FiltroNatInteiro(FTransporteDS, "DESTINATARIOCODCOLCFO"),
                         FiltroNatTexto(FTransporteDS, "DESTINATARIOCODCFO"), coleta, entrega, municipio, FEstadoFilial,
                         FRegrasColeta);
  else
    FTransporte->Carrega(true, FiltroNatInteiro(FMovimento, "CODCOLCFO"), FiltroNatTexto(FMovimento, "CODCFO"), coleta,
                         entrega, municipio, FEstadoFilial, FRegrasColeta);
}

// Takes one number for each holder because their numbering differs from 6 on. The transport holder
// answers only while its rule is on and the place is filled.
QString TSelecFiltroNat::Dado(int Cliente, int Transporte) const
{
  return UsaEntrega() || UsaColeta() ? FTransporte->GetDado(Transporte) : FCliente->GetDado(Cliente);
}

// The level is judged by length alone: with a mask of five characters, "5.102" is at the last
// level and "5.1" is not. Without an exercise, no code counts as last level.
bool TSelecFiltroNat::CodigoNoUltimoNivel(const QString& CodNat) const
{
  return FExercicio && CodNat.size() == GetMascaraNatureza(FExercicio).size();
}

// Id 0 stands for no nature and is not looked up. The empty result for it, or for an id that is
// not found, is what FiltroRegras takes as no superior nature.
QString TSelecFiltroNat::CodigoNatureza(int IdNat) const
{
  TCacheNaturezaItem* n = IdNat != 0 ? GetCacheNaturezaItem(CacheNatureza(), IdNat) : nullptr;
  return n ? n->CodNat : QString();
}

QString TSelecFiltroNat::FiltroCupomFiscal()
{
  QStringList termos;
  const auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT IDNAT FROM TTRIBUTACAOECFNAT WHERE CODCOLIGADA=:1 AND TRIBUTACAOECF=:2 ORDER BY IDNAT"),
                   {FiltroNatColigada(), FiltroNatTexto(FItem, "TRIBUTACAOECF")});
  for (; !q->Eof(); q->Next())
    termos << QStringLiteral("(IDNAT=%1)").arg(q->Fields(0)->AsInteger());
  // The outer parentheses keep the OR terms together when the caller puts "AND" before them.
  // Natures 12 and 15 give "((IDNAT=12) OR (IDNAT=15))"; without the parentheses, the second would
  // escape the company and exercise tests.
  return termos.isEmpty() ? QString() : QStringLiteral("(%1)").arg(termos.join(QStringLiteral(" OR ")));
}

QString TSelecFiltroNat::SelecionaNatureza(int Modo, const QString& CodNat)
{
  FModo = Modo;
  FCampoNatureza = Modo == 3 ? QStringLiteral("IDNAT2") : QStringLiteral("IDNAT");
  // Reset on each call, because the coupon and code pattern paths never set it; a value left from
  // an earlier call would look like a nature found by this one.
  IdNatSelecionada = 0;
  TTMV* tipo = CacheTMV()->GetTMV(FiltroNatTexto(FMovimento, "CODTMV"));
  const bool cupom = Modo == 1 && FiltroNatOpcaoInt(tipo, "EMITECUPOMFISCAL") == 1;
  QString regras = cupom ? FiltroCupomFiscal() : FiltroRegras(true, CodNat);
  // For the movement's own natures, an empty first result leads to a second attempt without a
  // superior code. The field is cleared beforehand if the dataset is being edited or inserted, so
  // this call can change the movement. Items get no second attempt.
  if (regras.isEmpty() && Modo != 1) {
    if (FMovimento->State() == dsEdit || FMovimento->State() == dsInsert)
      FMovimento->FieldByName(FCampoNatureza)->Clear();
    regras = FiltroRegras(false, CodNat);
  }
  // The rules are joined after an "AND", so they may not be empty. This condition turns "no rule
  // found" into one that asks for nature 0.
  if (regras.isEmpty())
    regras = QStringLiteral("IDNAT = 0");
  // The rules are appended after arg has run, because they can hold LIKE patterns such as '5%',
  // and a percent sign followed by a digit would be taken as a place to fill.
  QString condicao = QStringLiteral("(CODCOLIGADA = %1) AND ID_EXERCICIO = %2 AND ")
                         .arg(FiltroNatColigada())
                         .arg(FExercicio ? FExercicio->ID_EXERCICIO : 0) +
                     regras;
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (p && p->NaturezaPorFilial())
    condicao = QStringLiteral("CODFILIAL = %1 AND ").arg(FiltroNatInteiro(FMovimento, "CODFILIAL")) + condicao;
  return condicao;
}

QString TSelecFiltroNat::FiltroRegras(bool PrimeiraTentativa, const QString& CodNat)
{
  // With this option at 0 the rule search is skipped, and only the kind of note, the origin and
  // the code length limit the natures.
  if (FEdicaoNatItem == 0)
    return FiltroCfopSimples();
  CarregaDadosCliente();
  CarregaDadosTransporte();
  TContextoSelecaoNatureza c;
  if (PrimeiraTentativa && FModo == 1) {
    // The movement's natures act as superiors of the item's nature. One at the last level is
    // passed by its id, a shorter one by its code, and one without a known code is left out.
    const auto superior = [this](const char* Coluna, int& Id, QString& Codigo) {
      const int id = FiltroNatInteiro(FMovimento, Coluna);
      const QString codigo = CodigoNatureza(id);
      if (codigo.isEmpty())
        return;
      if (CodigoNoUltimoNivel(codigo))
        Id = id;
      else
        Codigo = codigo;
    };
    superior("IDNAT", c.IdNatSuperior1, c.CodNatSuperior1);
    superior("IDNAT2", c.IdNatSuperior2, c.CodNatSuperior2);
  } else if (PrimeiraTentativa) {
    // The code given by the caller wins over the one stored in the movement. A code already at the
    // last level goes through UltimoNivelMascara before it serves as superior.
    QString codigo = CodNat;
    if (codigo.isEmpty())
      codigo = CodigoNatureza(FiltroNatInteiro(FMovimento, FCampoNatureza.toLatin1().constData()));
    if (CodigoNoUltimoNivel(codigo))
      codigo = UltimoNivelMascara(codigo);
    c.CodNatSuperior1 = codigo;
  }
  // The flag follows the dataset that will receive the nature, the item in mode 1 and the movement
  // otherwise, and is set only while that row is being inserted.
  TDataSet* editado = FModo == 1 ? FItem : FMovimento;
  c.SomenteAtivas = editado && editado->State() == dsInsert;
  c.IdExercicio = FExercicio ? FExercicio->ID_EXERCICIO : 0;
  c.CodColigada = FiltroNatColigada();
  c.CodFilial = FiltroNatInteiro(FMovimento, "CODFILIAL");
  c.IdPrd = FModo == 1 ? FiltroNatInteiro(FItem, "IDPRD") : 0;
  if (FModo == 1 && !FCampoTipoProduto.isEmpty())
    c.TipoPrd = FiltroNatTexto(FItem, FCampoTipoProduto.toLatin1().constData());
  c.Modo = FModoSelecao;
  c.EntradaSaida = TipoMovimentoNatureza();
  c.OrigemDestino = FiltroNatPrimeiro(Dado(3, 3));
  const bool entrega = UsaEntrega(), coleta = UsaColeta();
  // The delivery or collection state replaces the state of the party itself, which is why Dado(1,
  // 1) is not used here.
  c.Estado = entrega ? FTransporte->EstadoEntrega : coleta ? FTransporte->EstadoColeta : FCliente->Estado;
  c.EstadoMunicipio = entrega  ? FTransporte->EstadoEntrega
                      : coleta ? FTransporte->EstadoColeta
                               : FCliente->EstadoMunicipio;
  c.CodMunicipio = entrega ? FTransporte->MunicipioEntrega : FCliente->CodMunicipio;
  c.TipoCliente = Dado(2, 2);
  c.CodCfo = Dado(4, 4);
  c.CodColCfo = Dado(0, 0).toInt();
  c.Contribuinte = Dado(5, 5);
  TSelecionaNaturezas selecao(c);
  const QString regras = selecao.Seleciona(nullptr, (FModo == 2 || FModo == 3) && FEdicaoNatItem == 2);
  // Copied out because selecao ends with this method, while EncontrouNaturezas and
  // NaturezaItemValida need the id afterwards.
  IdNatSelecionada = selecao.IdNatSelecionada;
  return regras;
}

QString TSelecFiltroNat::FiltroCfopSimples()
{
  CarregaDadosCliente();
  CarregaDadosTransporte();
  const QString origem = Dado(3, 3);
  QString prefixo;
  if (FTipoNaturezaNota == QLatin1String("E") || FTipoNaturezaNota == QLatin1String("S")) {
    const bool entrada = FTipoNaturezaNota == QLatin1String("E");
    // Origins "D", "F" and any other give 1, 2 and 3 for entries, and 5, 6 and 7 for exits. An
    // exit to another national state thus yields CODNAT LIKE '6%'.
    const char digito = origem == QLatin1String("D")   ? (entrada ? '1' : '5')
                        : origem == QLatin1String("F") ? (entrada ? '2' : '6')
                                                       : (entrada ? '3' : '7');
    prefixo = QStringLiteral("CODNAT LIKE '%1%'").arg(QChar::fromLatin1(digito));
  }
  const int tamanho = FExercicio ? int(GetMascaraNatureza(FExercicio).size()) : 0;
  // One underscore for each character of the mask matches only codes of full length. A mask of
  // five characters gives '_____', which leaves out the shorter group codes.
  const QString nivel = QStringLiteral("CODNAT LIKE '") + QString(tamanho, u'_') + u'\'';
  return prefixo.isEmpty() ? nivel : prefixo + QStringLiteral(" AND ") + nivel;
}

// The condition names its columns without a prefix. Inside the subquery they belong to N2, so they
// do not clash with N1, and the parentheses keep an OR in the condition from bypassing the company
// test. The nature must also be active.
bool TSelecFiltroNat::NaturezaNaCondicao(int IdNat, const QString& Condicao)
{
  const int coligada = FiltroNatColigada();
  return ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM DNATUREZA N1 (NOLOCK) WHERE CODCOLIGADA = :1  AND IDNAT = "
                                     ":2 AND ATIVO = 1 AND EXISTS (SELECT IDNAT FROM DNATUREZA N2 (NOLOCK)  WHERE "
                                     "CODCOLIGADA = :3 AND (") +
                          Condicao + QStringLiteral(") AND N1.CODCOLIGADA = N2.CODCOLIGADA AND N1.IDNAT = N2.IDNAT)"),
                      {coligada, IdNat, coligada}, 0)
             .toInt() > 0;
}

void TSelecFiltroNat::ValidaNaturezasMovimento()
{
  if (TipoEdicaoValido(FRegraNatureza)) {
    const QString condicao = SelecionaNatureza(2, QString());
    // The null test has to follow SelecionaNatureza, which may have cleared the field when its
    // first attempt found no rules. The first nature is required, so an empty one is refused.
    if (FiltroNatNulo(FMovimento, "IDNAT") || !NaturezaNaCondicao(FiltroNatInteiro(FMovimento, "IDNAT"), condicao))
      throw Exception(QStringLiteral("Natureza do movimento inválida!"));
  }
  // The second nature is optional and is checked only when filled. It is tested for null again
  // below because the selection may have cleared it in between.
  if (TipoEdicaoValido(FRegraNatureza2) && !FiltroNatNulo(FMovimento, "IDNAT2")) {
    const QString condicao = SelecionaNatureza(3, QString());
    if (FiltroNatNulo(FMovimento, "IDNAT2") || !NaturezaNaCondicao(FiltroNatInteiro(FMovimento, "IDNAT2"), condicao))
      throw Exception(QStringLiteral("Segunda natureza do movimento inválida!"));
  }
}

bool TSelecFiltroNat::NaturezaItemValida()
{
  // The item is checked only when the movement's nature is subject to the rules and the item
  // option is 2; in other cases it passes even without a nature.
  if (!TipoEdicaoValido(FRegraNatureza) || FEdicaoNatItem != 2)
    return true;
  if (FiltroNatNulo(FItem, "IDNAT"))
    return false;
  const QString condicao = SelecionaNatureza(1, QString());
  const int idNat = FiltroNatInteiro(FItem, "IDNAT");
  // When the rules left a single nature, comparing ids is enough and saves a query. On the coupon
  // path the id stays 0, so the condition is tested in the database.
  if (IdNatSelecionada != 0)
    return idNat == IdNatSelecionada;
  return NaturezaNaCondicao(idNat, condicao);
}

void TSelecFiltroNat::ValidaNaturezaItem()
{
  if (!NaturezaItemValida())
    throw Exception(QStringLiteral("Natureza do item de movimento ") + FiltroNatTexto(FItem, "NUMEROSEQUENCIAL") +
                    QStringLiteral(" inválida!"));
}
