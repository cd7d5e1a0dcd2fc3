/*
 * Numbers the receivable entries of one movement for bank collection and builds the barcode and
 * typeable line each one is paid with. Setting the movement loads its entries with their cash
 * accounts; the calculation then picks a remittance for each entry, locks those remittances, and
 * for each entry derives the bank's number from the remittance sequence, builds the barcode from
 * that number and writes both back. The entries and the cache live as long as the movement, while
 * the current remittance is a working copy that the steps read and advance. The barcode needs the
 * number, so the order of the two cannot be swapped.
 */
#include "PEuCalcCobranca.h"
#include "PEuBoleto.h"
#include "PEuCalc.h"
#include "PEuCodBarras.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TSqlBackend.h"
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <algorithm>
#include <map>

namespace {

const QString kEcMsgBloqueado = QStringLiteral("Lançamento bloqueado para alterações.");
const QString kEcMsgSemCaixa = QStringLiteral("Lançamento não possui Conta Caixa definida.");
const QString kEcMsgNaoPreparada = QStringLiteral(
    "A Conta Caixa escolhida não está preparada para Integração Bancária.\r\n"
    "Algum dado relativo à Conta Corrente associada pode estar faltando.");
const QString kEcMsgBancoDifere =
    QStringLiteral("O Banco desse Lançamento não coincide com o Banco da sua Conta Caixa.");
const QString kEcMsgCarteiraDifere =
    QStringLiteral("A \"Carteira\" não coincide com o da Conta Corrente ligada a Conta Caixa desse Lançamento.");
const QString kEcMsgSemRemessa =
    QStringLiteral("Erro ao gerar o nosso número para o lançamento.\rRegistro de remessa não encontrado.");
const QString kEcMsgRemessaNaoInformada = QStringLiteral("Remessa de cobrança não informado.");

// A column absent from the dataset reads the same as a null one, as empty text, so callers test
// for emptiness only.
QString EcTexto(TDataSet* D, const char* Campo)
{
  TField* f = D->FindField(QString::fromLatin1(Campo));
  return f && !f->IsNull() ? f->AsString() : QString();
}

// Goes through the column's text: " 12 " gives 12, while an absent, null or non-integer column
// gives 0. Callers therefore cannot tell a missing value from a real 0.
int EcInteiro(TDataSet* D, const char* Campo)
{
  TField* f = D->FindField(QString::fromLatin1(Campo));
  return f && !f->IsNull() ? f->AsString().trimmed().toInt() : 0;
}

// An absent or null column gives an invalid date, which MontaCodigoBarras tests for before it uses
// the due date.
QDate EcData(TDataSet* D, const char* Campo)
{
  TField* f = D->FindField(QString::fromLatin1(Campo));
  return f && !f->IsNull() ? f->AsDateTime().date() : QDate();
}

// A number column read as a 64-bit integer; 0 when null or not a number.
qint64 EcNumero64(TDataSet* D, const char* Campo)
{
  TField* f = D->FindField(QString::fromLatin1(Campo));
  if (!f || f->IsNull())
    return 0;
  bool ok = false;
  const qint64 n = f->Value().toLongLong(&ok);
  return ok ? n : 0;
}

int EcTamanhoNossoNumero(const QString& NumBanco)
{
  return ExecSQLValor(QStringLiteral("SELECT CODBARRATAMNOSSONUMERO FROM FBANCOLAYOUTS (NOLOCK) WHERE NUMBANCO = :1 "),
                      {NumBanco}, -1)
      .toInt();
}

// The value in Cache under Chave, read by Le the first time (every time without a cache).
template <typename K, typename V, typename F> V EcLembra(QHash<K, V>* Cache, const K& Chave, F Le)
{
  if (!Cache)
    return Le();
  const auto i = Cache->constFind(Chave);
  if (i != Cache->constEnd())
    return *i;
  // Le runs before the insertion, so when it raises nothing is stored and the next call tries
  // again. A null or -1 result is stored like any other and is not read a second time.
  return Cache->insert(Chave, Le()).value();
}

}  // namespace

// What the entries of one movement share, read once while it is loaded and numbered.
class TCacheCobranca {
public:
  QHash<QString, int> Especies;  // company and document type
  // Keyed by company and cash account code. Only accounts that were found get in, and entries
  // receive copies, so no entry shares its account object with another.
  std::map<std::pair<int, QString>, TContaCaixa> Contas;
  QHash<QString, int> Tamanhos;  // FBANCOLAYOUTS.CODBARRATAMNOSSONUMERO by bank
  QHash<QString, QVariant> TiposValor;  // FBANCOLAYOUTS.VALORCODBARRAS by bank
  QHash<QString, QVariant> Oficiais;  // GBANCO.NUMEROOFICIAL by bank
  QSet<QString> BancosComRemessa;  // banks with a remittance, in this numbering
  QSet<int> RemessasLidas;  // remittances found, in this numbering
};

// --- TLan

void TLan::Carrega(TDataSet* Linha, TCacheCobranca* Cache)
{
  IdLan = EcInteiro(Linha, "IDLAN");
  TField* colCxa = Linha->FieldByName(QStringLiteral("CODCOLCXA"));
  // Null is kept apart from company 0 by reading it as -1; later tests treat any value from 0 up
  // as a real company, which EcInteiro could not express.
  CodColCXA = colCxa->IsNull() ? -1 : colCxa->AsInteger();
  CodCXA = EcTexto(Linha, "CODCXA");
  AlteracaoBloqueada = EcInteiro(Linha, "ALTERACAOBLOQUEADA");
  DataVencimento = EcData(Linha, "DATAVENCIMENTO");
  DataEmissao = EcData(Linha, "DATAEMISSAO");
  Valor = Linha->FieldByName(QStringLiteral("VALORORIGINAL"))->AsFloat();
  CnabBanco = EcTexto(Linha, "CNABBANCO");
  CNABCarteira = EcInteiro(Linha, "CNABCARTEIRA");
  CnabNossoNumero = EcTexto(Linha, "CNABNOSSONUMERO");
  CONVENIO = EcTexto(Linha, "CONVENIO");
  DIGCONVENIO = EcTexto(Linha, "DIGCONVENIO");
  CodigoBarra = EcTexto(Linha, "CODIGOBARRA");
  IPTE = EcTexto(Linha, "IPTE");
  const int coligada = EcInteiro(Linha, "CODCOLIGADA");
  const QString tdo = EcTexto(Linha, "CODTDO");
  // The bar keeps the two parts of the key apart: company 1 with type "12" gives "1|12" and
  // company 11 with type "2" gives "11|2", where plain joining would give "112" for both.
  Especie = EcLembra(Cache ? &Cache->Especies : nullptr, QString::number(coligada) + u'|' + tdo, [&] {
    return ExecSQLValor(QStringLiteral(" SELECT ESPECIECNAB   FROM   FTDO (nolock)  WHERE   CODCOLIGADA = :codcoligada "
                                       "   AND    CODTDO = :codtdo             "),
                        {coligada, tdo}, 0)
        .toInt();
  });
  // an entry without a cash account is refused when it is numbered
  if (CodColCXA < 0 || CodCXA.trimmed().isEmpty())
    return;
  if (Cache) {
    const auto i = Cache->Contas.find({CodColCXA, CodCXA});
    if (i != Cache->Contas.end()) {
      // Each entry owns its copy. The length is looked up under the same untrimmed bank code that
      // the first load of this account stored it with, so it is found here without a query.
      ContaCaixa = std::make_unique<TContaCaixa>(i->second);
      TamanhoNossoNumero = Cache->Tamanhos.value(ContaCaixa->NUMBANCO, -1);
      return;
    }
  }
  // The joins are all inner: an account lacking its checking account, agency or bank row yields no
  // row at all and is refused here, at load time, not when the entry is numbered.
  const auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT FCXA.CODCXA, FCXA.NUMBANCO, GBANCO.NUMEROOFICIAL, FCXA.NUMAGENCIA, GAGENCIA.DIGAG, "
                       "FCXA.NROCONTA, FCONTA.DIGCONTA, FCONTA.CONVENIO, FCONTA.DIGCONVENIO, FCONTA.CODCEDENTE, "
                       "FCONTA.CARTEIRA, FCONTA.TIPOCOB, FCONTA.TIPOCARTEIRA FROM FCXA, FCONTA, GAGENCIA, GBANCO "
                       "WHERE FCXA.CODCOLIGADA = :1 AND FCXA.CODCXA = :2 AND FCONTA.CODCOLIGADA = FCXA.CODCOLCONTA "
                       "AND FCONTA.NUMBANCO = FCXA.NUMBANCO AND FCONTA.NUMAGENCIA = FCXA.NUMAGENCIA "
                       "AND FCONTA.NROCONTA = FCXA.NROCONTA AND GAGENCIA.NUMBANCO = FCXA.NUMBANCO "
                       "AND GAGENCIA.NUMAGENCIA = FCXA.NUMAGENCIA AND GBANCO.NUMBANCO = FCXA.NUMBANCO"),
                   {CodColCXA, CodCXA});
  if (q->IsEmpty())
    throw Exception(kEcMsgNaoPreparada);
  auto c = std::make_unique<TContaCaixa>();
  c->CODCXA = EcTexto(q.get(), "CODCXA");
  c->NUMBANCO = EcTexto(q.get(), "NUMBANCO");
  c->NUMEROOFICIAL = EcInteiro(q.get(), "NUMEROOFICIAL");
  c->NUMAGENCIA = EcTexto(q.get(), "NUMAGENCIA");
  c->DIGAG = EcTexto(q.get(), "DIGAG");
  c->NROCONTA = EcTexto(q.get(), "NROCONTA");
  c->DIGCONTA = EcTexto(q.get(), "DIGCONTA");
  c->CONVENIO = EcTexto(q.get(), "CONVENIO");
  c->DIGCONVENIO = EcTexto(q.get(), "DIGCONVENIO");
  c->CODCEDENTE = EcTexto(q.get(), "CODCEDENTE");
  c->CARTEIRA = EcTexto(q.get(), "CARTEIRA");
  c->TIPOCOB = EcInteiro(q.get(), "TIPOCOB");
  c->TIPOCARTEIRA = EcInteiro(q.get(), "TIPOCARTEIRA");
  TamanhoNossoNumero =
      EcLembra(Cache ? &Cache->Tamanhos : nullptr, c->NUMBANCO, [&] { return EcTamanhoNossoNumero(c->NUMBANCO); });
  // Stored only after the length has been remembered, because the shortcut above relies on a
  // cached account having its bank's length in Tamanhos as well.
  if (Cache)
    Cache->Contas.emplace(std::make_pair(CodColCXA, CodCXA), *c);
  ContaCaixa = std::move(c);
}

// Derives the bank's number for this entry from Base, the sequence value or the typed number. It
// changes only memory; Grava writes the result. The account's bank and portfolio must agree with
// those of the entry, since the number is computed from both.
void TLan::CalculaNossoNumero(qint64 Base, TCacheCobranca* Cache)
{
  // An entry that already has a number keeps it, and this is decided before the blocking test, so
  // a blocked entry that is already numbered does not raise here.
  if (!CnabNossoNumero.trimmed().isEmpty())
    return;
  if (AlteracaoBloqueada == 1)
    throw Exception(kEcMsgBloqueado);
  if (!ContaCaixa || ContaCaixa->CODCXA.trimmed().isEmpty())
    throw Exception(kEcMsgSemCaixa);
  if (ContaCaixa->CARTEIRA.trimmed().isEmpty())
    throw Exception(kEcMsgNaoPreparada);
  if (CnabBanco != ContaCaixa->NUMBANCO)
    throw Exception(kEcMsgBancoDifere);
  // The entry holds the portfolio as an integer and the account as text, so they are compared as
  // text: 9 matches " 9 " once trimmed.
  if (QString::number(CNABCarteira) != ContaCaixa->CARTEIRA.trimmed())
    throw Exception(kEcMsgCarteiraDifere);
  // The bank code is padded to three digits, "1" becoming "001", and that form is also the cache
  // key. Tamanhos may thus hold one bank under two spellings, the raw one coming from Carrega.
  const QString banco = ContaCaixa->NUMBANCO.trimmed().rightJustified(3, u'0');
  const int tamanho = EcLembra(Cache ? &Cache->Tamanhos : nullptr, banco, [&] { return EcTamanhoNossoNumero(banco); });
  CnabNossoNumero = CalculaNossoNumeroBoleto(ContaCaixa->NUMEROOFICIAL, Especie, CNABCarteira, QString(), QString(),
                                             QString(), false, tamanho, DataEmissao, ContaCaixa->TIPOCOB, true,
                                             DataVencimento, QString(), ContaCaixa->CODCEDENTE, ContaCaixa->NUMAGENCIA,
                                             QString::number(Base), ContaCaixa->CONVENIO);
}

// Builds the barcode from the number, due date, value and account, then derives the typeable line
// from the barcode. CalculaNossoNumero must have run or the entry must already carry a number,
// otherwise this raises.
void TLan::MontaCodigoBarras(TCacheCobranca* Cache)
{
  if (AlteracaoBloqueada == 1)
    throw Exception(kEcMsgBloqueado);
  if (CodColCXA >= 0 && !CodCXA.trimmed().isEmpty()) {
    if (!DataVencimento.isValid())
      throw Exception(QStringLiteral("Campo \"Data de Vencimento\" está vazio."));
    if (CnabNossoNumero.trimmed().isEmpty())
      throw Exception(QStringLiteral("Campo \"Nosso Número\" está vazio."));
    if (!ContaCaixa)
      throw Exception(kEcMsgNaoPreparada);
    const TContaCaixa& c = *ContaCaixa;
    // Pointers to the account's fields paired with the start of each message. They are tested in
    // this order and the first blank one raises, with the account code added in quotes at the end.
    const std::pair<const QString*, const char*> obrigatorios[] = {
        {&c.NUMBANCO, "Campo \"Número Banco\" está vazio na conta caixa "},
        {&c.NUMAGENCIA, "Campo \"Agência\" está vazio na conta caixa "},
        {&c.NROCONTA, "Campo \"Número da Conta\" está vazio na conta caixa "},
        {&c.DIGCONTA, "Campo \"Dígito da Conta\" está vazio na conta caixa "},
        {&c.DIGAG, "Campo \"Dígito da Agência\" está vazio na conta caixa "}};
    for (const auto& [valor, mensagem] : obrigatorios)
      if (valor->trimmed().isEmpty())
        throw Exception(QString::fromUtf8(mensagem) + u'"' + c.CODCXA + QStringLiteral("\"."));
    if (CnabBanco != c.NUMBANCO)
      throw Exception(kEcMsgBancoDifere);
    if (QString::number(CNABCarteira) != c.CARTEIRA.trimmed())
      throw Exception(kEcMsgCarteiraDifere);
  } else
    throw Exception(kEcMsgSemCaixa);
  // ContaCaixa is known to be set at this point: each path of the test above that lacks an account
  // has raised.
  const TContaCaixa& c = *ContaCaixa;
  // The official number is read once per bank and spares the builder that lookup for the other
  // entries. A bank with no official number is remembered as null too, so each of its entries
  // takes the first branch below.
  const QVariant oficial = Cache ? EcLembra(&Cache->Oficiais, CnabBanco,
                                            [&] {
                                              return ExecSQLValor(QStringLiteral("SELECT NUMEROOFICIAL FROM GBANCO "
                                                                                 "WHERE NUMBANCO=:CODBANCO"),
                                                                  {CnabBanco}, QVariant());
                                            })
                                 : QVariant();
  // an unregistered bank (or no cache) goes the long way, which reads and refuses it
  if (oficial.isNull())
    CodigoBarra = MontaCodBarrasBoleto(CnabNossoNumero, CnabBanco, c.NUMAGENCIA, QString(), QString(), true,
                                       TamanhoNossoNumero, c.CODCEDENTE, c.TIPOCOB, DataVencimento,
                                       QString::number(c.TIPOCARTEIRA), QString::number(CNABCarteira), c.DIGCONVENIO,
                                       c.CONVENIO, c.DIGCONTA, c.NROCONTA, c.DIGAG, Currency(Valor));
  else
    CodigoBarra =
        MontaCodBarrasBoletoOficial(oficial.toString(), CnabNossoNumero, c.NUMAGENCIA, QString(), QString(), true,
                                    TamanhoNossoNumero, c.CODCEDENTE, c.TIPOCOB, DataVencimento,
                                    QString::number(c.TIPOCARTEIRA), QString::number(CNABCarteira), c.DIGCONVENIO,
                                    c.CONVENIO, c.DIGCONTA, c.NROCONTA, c.DIGAG, Currency(Valor));
  IPTE = LinhaDigitavelDeCodBarras(CodigoBarra, true);
}

// --- TExecutaCalculo

// The remittance chosen for one entry and the number typed for it.
struct TExecutaCalculo::TEscolha {
  // Not owned: it points into FLancamentos, which must not be reloaded while the choices are in
  // use.
  TLan* Lan = nullptr;
  int IdRemCob = 0;
  // 0 means nothing was typed and the number comes from the remittance's sequence.
  qint64 Digitado = 0;
};

TExecutaCalculo::TExecutaCalculo() : FRemessa(std::make_unique<TRemCob>()), FCache(std::make_unique<TCacheCobranca>())
{}

// Defined here because destroying the cache pointer needs the complete TCacheCobranca, whose
// definition is in this file.
TExecutaCalculo::~TExecutaCalculo() = default;

// Replaces the loaded entries and the cache with those of the given movement. The remittances
// remembered per cash account are not cleared, so an answer given with NaoExibir still holds for
// the next movement.
void TExecutaCalculo::SetIdMov(int Value)
{
  FIdMov = Value;
  FLancamentos.clear();
  // what another movement read may have changed since
  FCache = std::make_unique<TCacheCobranca>();
  QSet<int> carregados;
  // only the columns an entry is numbered with: the whole row is some two hundred of them
  ForEachSQLRecord(QStringLiteral(
                       " SELECT CODCOLIGADA, IDLAN, CODTDO, CODCOLCXA, CODCXA, ALTERACAOBLOQUEADA, "
                       "DATAVENCIMENTO, DATAEMISSAO, VALORORIGINAL, CNABBANCO, CNABCARTEIRA, CNABNOSSONUMERO, "
                       "CONVENIO, DIGCONVENIO, CODIGOBARRA, IPTE FROM FLAN      WHERE CODCOLIGADA = :1  AND   "
                       "IDMOV = :2        AND   ((NFOUDUP = :3) OR (NFOUDUP = :4)) "),
                   {CodColigadaAtual(), Value, 2, 0}, [this, &carregados](TDataSet* D) {
                     // A repeated IDLAN is skipped, so an entry cannot be numbered twice and use
                     // up two values of the sequence.
                     const int id = D->FieldByName(QStringLiteral("IDLAN"))->AsInteger();
                     if (carregados.contains(id))
                       return;
                     carregados.insert(id);
                     auto lan = std::make_unique<TLan>();
                     lan->Carrega(D, FCache.get());
                     FLancamentos.push_back(std::move(lan));
                   });
}

// Fills FRemessa from the table, overwriting what it held. With Trava the backend's lock clause is
// added to the query, which is how Calcula reads it inside its transaction; without it the call
// serves to check that the remittance exists.
void TExecutaCalculo::CarregaRemessa(int IdRemCob, bool Trava)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const auto q =
      OpenSQLQuery(QStringLiteral(" SELECT * FROM FREMCOB   WHERE CODCOLIGADA = :1  AND   IDREMCOB = :2    ") +
                       (Trava ? db->Backend()->LockClause() : QString()),
                   {CodColigadaAtual(), IdRemCob});
  if (q->IsEmpty())
    throw Exception(kEcMsgSemRemessa);
  FRemessa->IDREMCOB = q->FieldByName(QStringLiteral("IDREMCOB"))->AsInteger();
  FRemessa->CONVENIO = EcTexto(q.get(), "CONVENIO");
  FRemessa->CEDENTE = EcTexto(q.get(), "CEDENTE");
  FRemessa->SEQNOSSONUMERO = EcNumero64(q.get(), "SEQNOSSONUMERO");
  FRemessa->LimSupNossoNum = EcNumero64(q.get(), "LIMSUPNOSSONUM");
}

// Settles which remittance numbers the entry: one remembered for its cash account, or else the one
// given through OnInformaRemessa. It raises when the bank has no remittance or none was chosen. It
// may wait for the user, so it has to stay outside the transaction.
void TExecutaCalculo::EscolheRemessa(TLan& Lan, TEscolha& Escolha)
{
  if (!FCache->BancosComRemessa.contains(Lan.CnabBanco)) {
    if (!ExistsSQL(QStringLiteral(" SELECT 1 FROM FREMCOB   WHERE CODCOLIGADA = :1  AND CODBANCO = :2      "),
                   {CodColigadaAtual(), Lan.CnabBanco}))
      throw Exception(kEcMsgSemRemessa);
    FCache->BancosComRemessa.insert(Lan.CnabBanco);
  }
  for (const auto& r : FRemessasLembradas)
    if (r->CodCXA == Lan.CodCXA) {
      // The typed number is not remembered along with the remittance: Digitado stays 0 and these
      // entries follow the sequence.
      FNossoNumeroDigitado = 0;
      Escolha.IdRemCob = r->IdRemCob;
      // found once here; the numbering reads it again under its lock
      if (!FCache->RemessasLidas.contains(r->IdRemCob)) {
        CarregaRemessa(r->IdRemCob, false);
        FCache->RemessasLidas.insert(r->IdRemCob);
      }
      return;
    }
  // Only the bank is handed to the handler; the remittance, the typed number and the wish not to
  // be asked again come back in the same object.
  TParRemCob par;
  par.CodBanco = Lan.CnabBanco;
  if (OnInformaRemessa)
    OnInformaRemessa(par);
  if (par.IdRemCob == 0)
    throw Exception(kEcMsgRemessaNaoInformada);
  FNossoNumeroDigitado = par.NossoNumero;
  Escolha.IdRemCob = par.IdRemCob;
  Escolha.Digitado = par.NossoNumero;
  CarregaRemessa(par.IdRemCob, false);
  FCache->RemessasLidas.insert(par.IdRemCob);
  if (par.NaoExibir) {
    auto r = std::make_unique<TCxaRemcob>();
    r->CodCXA = Lan.CodCXA;
    r->IdRemCob = par.IdRemCob;
    FRemessasLembradas.push_back(std::move(r));
  }
}

void TExecutaCalculo::ConfereRemessa(const TLan& Lan) const
{
  // The remittance stores the agreement and its check digit as one text: "123456" and "7" on the
  // entry must meet "1234567" there. Nothing is trimmed, so blanks count as a difference.
  if (Lan.CONVENIO + Lan.DIGCONVENIO != FRemessa->CONVENIO)
    throw Exception(QStringLiteral("O Convênio da Remessa de cobrança é: %1.\rO Convênio lançamento \"%2\" é %3.\r"
                                   "Por favor, atualize o Convênio da remessa de cobrança de acordo com ao lançamento.")
                        .arg(FRemessa->CONVENIO, QString::number(Lan.IdLan), Lan.CONVENIO));
  // Without a cash account the code counts as empty and may pass against an empty one;
  // CalculaNossoNumero then refuses the entry for lacking the account.
  const QString cedente = Lan.ContaCaixa ? Lan.ContaCaixa->CODCEDENTE : QString();
  if (cedente != FRemessa->CEDENTE)
    throw Exception(
        QStringLiteral("O código do cedente da Remessa de cobrança é: %1.\rO código do cedente da Conta Caixa \"%2\" "
                       "é %3.\rPor favor, atualize o Código do Cedente da remessa de cobrança de acordo com a conta "
                       "Caixa.")
            .arg(FRemessa->CEDENTE, Lan.CodCXA, cedente));
}

// Writes the entry's number, barcode and typeable line, and moves the remittance's sequence on.
// The same changes are made in FRemessa, which Calcula copies back for the next entry of that
// remittance.
void TExecutaCalculo::Grava(TLan& Lan, qint64 Digitado)
{
  const int coligada = CodColigadaAtual();
  // A typed number first becomes the sequence and is then stepped over below: typing 500 sets 500,
  // this entry uses it, and the table and FRemessa end at 501.
  if (Digitado > 0) {
    ExecSQLCommand(QStringLiteral(
                       " UPDATE FREMCOB SET SEQNOSSONUMERO = :1  WHERE CODCOLIGADA = :2  AND IDREMCOB = :3      "),
                   {Digitado, coligada, FRemessa->IDREMCOB});
    FRemessa->SEQNOSSONUMERO = Digitado;
  }
  // The sequence does not advance when the resulting number is "0", or when the sequence itself is
  // not above 0.
  if (Lan.CnabNossoNumero != QLatin1String("0") && FRemessa->SEQNOSSONUMERO > 0) {
    ExecSQLCommand(QStringLiteral(" UPDATE FREMCOB SET SEQNOSSONUMERO = SEQNOSSONUMERO + 1  WHERE CODCOLIGADA = :1  "
                                  "AND IDREMCOB = :2      "),
                   {coligada, FRemessa->IDREMCOB});
    ++FRemessa->SEQNOSSONUMERO;
  }
  ExecSQLCommand(QStringLiteral(" UPDATE FLAN SET CNABNossoNumero = :CNABNossoNumero,                  CodigoBarra = "
                                ":CodBarra,                             IPTE = :IPTE                         WHERE "
                                "CODCOLIGADA = :CodColigada  AND IDLAN = :IdLan               "),
                 {Lan.CnabNossoNumero, Lan.CodigoBarra, Lan.IPTE, coligada, Lan.IdLan});
}

// Numbers the loaded entries as one unit: all are written or none. Returns the number of the first
// entry found already numbered, or empty text when there is none.
QString TExecutaCalculo::Calcula()
{
  // the remittances are chosen first: no transaction stays open while the dialog waits
  FCache->BancosComRemessa.clear();
  // Both sets are emptied on each run, so a second run on the same movement checks again for
  // remittances created or removed in between.
  FCache->RemessasLidas.clear();
  std::vector<TEscolha> escolhas;
  QString existente;
  for (const auto& l : FLancamentos) {
    TEscolha e;
    e.Lan = l.get();
    EscolheRemessa(*l, e);
    // The walk ends at the first entry that has a number. Entries before it are still numbered
    // below, and those after it are left as they are.
    if (!l->CnabNossoNumero.trimmed().isEmpty()) {
      existente = l->CnabNossoNumero;
      break;
    }
    escolhas.push_back(e);
  }
  if (escolhas.empty())
    return existente;

  TDatabase* db = nullptr;
  ResolveDatabase(db);
  struct TAntes {
    QString NossoNumero, CodigoBarra, IPTE;
    double Valor;
  };
  std::vector<TAntes> antes;
  // Taken before anything is calculated, so that a failure can put the entries in memory back to
  // match the undone rows.
  for (const TEscolha& e : escolhas)
    antes.push_back({e.Lan->CnabNossoNumero, e.Lan->CodigoBarra, e.Lan->IPTE, e.Lan->Valor});
  // Joins a transaction the caller already opened; then committing or undoing is left to the
  // caller, and the remittance locks last until that happens.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  try {
    // every remittance is locked in one order before any is used, so that two stations
    // numbering from the same remittances wait for each other instead of crossing
    std::vector<int> remessas;
    for (const TEscolha& e : escolhas)
      remessas.push_back(e.IdRemCob);
    // Choices of 7, 3 and 7 become 3 and 7: ascending order for the locks and a single read of
    // each remittance.
    std::sort(remessas.begin(), remessas.end());
    remessas.erase(std::unique(remessas.begin(), remessas.end()), remessas.end());
    // held under lock until the commit, so each is read once and followed in memory
    std::map<int, TRemCob> lidas;
    for (int id : remessas) {
      CarregaRemessa(id, true);
      lidas[id] = *FRemessa;
    }
    for (const TEscolha& e : escolhas) {
      TLan& lan = *e.Lan;
      *FRemessa = lidas[e.IdRemCob];
      // Checked again for each entry, because entries sharing a remittance may have different
      // agreements or cash accounts.
      ConfereRemessa(lan);
      // With the sequence at 100 and nothing typed, the first entry gets 100 and the next one on
      // the same remittance 101, taken from the copy in lidas and not from a new read.
      const qint64 base = e.Digitado != 0 ? e.Digitado : FRemessa->SEQNOSSONUMERO;
      // The limit itself may still be used: with 200 as limit, 200 passes and 201 raises. A limit
      // of 0 or null means there is none.
      if (FRemessa->LimSupNossoNum > 0 && base > FRemessa->LimSupNossoNum)
        throw Exception(QStringLiteral("O nosso número %1 ultrapassa o limite superior %2 da remessa de cobrança %3.")
                            .arg(base)
                            .arg(FRemessa->LimSupNossoNum)
                            .arg(FRemessa->IDREMCOB));
      lan.CalculaNossoNumero(base, FCache.get());
      const QVariant tipoValor = EcLembra(&FCache->TiposValor, lan.CnabBanco, [&] {
        return ExecSQLValor(QStringLiteral("SELECT VALORCODBARRAS FROM FBANCOLAYOUTS (NOLOCK) WHERE NUMBANCO = :2"),
                            {lan.CnabBanco}, QVariant());
      });
      // Has to come before the barcode, which carries lan.Valor; the value the bank's layout calls
      // for replaces the original one in memory, and Grava does not write it to the entry.
      lan.Valor = ValorCodBarrasBanco(tipoValor, lan.IdLan, 0, Currency(lan.Valor)).ToDouble();
      lan.MontaCodigoBarras(FCache.get());
      Grava(lan, e.Digitado);
      // Hands the advanced sequence to the next entry of this remittance. Without it, that entry
      // would start from the same base as this one.
      lidas[e.IdRemCob] = *FRemessa;
    }
    if (propria)
      db->Commit();
  } catch (...) {
    // Only a transaction opened here is undone here; the exception goes on to the caller, who
    // decides about its own.
    if (propria && db->InTransaction())
      db->Rollback();
    // The choices and the saved values share the same index. A number left behind would make the
    // next run take the entry for an already numbered one and stop there, though the table holds
    // no such number.
    for (std::size_t i = 0; i < escolhas.size(); ++i) {
      escolhas[i].Lan->CnabNossoNumero = antes[i].NossoNumero;
      escolhas[i].Lan->CodigoBarra = antes[i].CodigoBarra;
      escolhas[i].Lan->IPTE = antes[i].IPTE;
      escolhas[i].Lan->Valor = antes[i].Valor;
    }
    throw;
  }
  FNossoNumeroDigitado = 0;
  return existente;
}
