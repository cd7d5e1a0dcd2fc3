// The checks of the module parameters before they are stored, the fields that affect
// movements and the exclusive use of the parameters.
#include "MDDPARFAT.h"
#include "MDMovRotinas.h"
#include "MDParametros.h"
#include "MDProducao.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TSqlBackend.h"
#include "db/TTable.h"
#include "ui/Dialogs.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QUuid>
#include <QtCore/QSysInfo>
#include <QtWidgets/QListWidget>

namespace {

// Identifies the parameters in the RECURSO column of ZEXCLUSIVO. Together with the company it
// selects the lock row, so each company is locked on its own.
const QString kPrRecurso = QStringLiteral("PARAMETROSGERAIS");
// the first number of the connection lock of the module parameters
constexpr int kPrChaveLock = 310702;

// Sessions of this process that hold a lock row.
QSet<QString>& PrDonosVivos()
{
  // Holds the complete DONO texts. ObtemLinha looks here to tell a session still open in this
  // process from a row left behind under the same process number.
  static QSet<QString> donos;
  return donos;
}

// Rows of the company in a registry; a registry this database does not have has none.
int PrContaRegistros(const QString& Tabela, const QString& Condicao = QString())
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // The existence test avoids an error on databases without this table. Callers read the resulting
  // 0 as "not in use", so masks stay free to change there.
  if (!ExisteTabela(db, Tabela))
    return 0;
  // Condicao is appended right after the WHERE clause, so it must be empty or begin with AND. It
  // is joined in as SQL text and must not carry typed input.
  return ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM ") + Tabela +
                          QStringLiteral(" (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA ") + Condicao,
                      {QXSApplication()->GetCodColigada()}, 0)
      .toInt();
}

// A missing or null field gives an invalid date, which the closing checks test with isValid before
// comparing. The time of day is dropped, so two moments of one day count as equal.
QDate PrData(TField* F) { return F && !F->IsNull() ? F->AsDateTime().date() : QDate(); }

}  // namespace

// One active product of the company with a CODGRD is enough; inactive ones are not considered.
bool ExisteProdutoGradeAntiga()
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM TPRD WHERE CODCOLIGADA = :1 AND CODGRD IS NOT NULL AND INATIVO <> 1"),
                   {QXSApplication()->GetCodColigada()});
}

// --- exclusive use ---------------------------------------------------------------------

QString TExclusivoParFat::Dono(const QString& Sessao)
{
  return QSysInfo::machineHostName().left(60) + QLatin1Char('|') + QString::number(QCoreApplication::applicationPid()) +
         QLatin1Char('|') + Sessao;
}

// Takes the lock in one of two ways. If the backend supplies a session lock statement, the
// database connection holds the lock; otherwise a row in ZEXCLUSIVO stands for it. The constructor
// does not throw when another session has the lock, it just leaves FObtido false.
TExclusivoParFat::TExclusivoParFat(TDatabase* Database, int Coligada) : FColigada(Coligada)
{
  ResolveDatabase(Database);
  FDatabase = Database;
  FDatabase->Open();
  const QString lock = FDatabase->Backend() ? FDatabase->Backend()->SessionLockStatement() : QString();
  if (!lock.isEmpty()) {
    // The destructor reads this flag to release the lock the way it was taken. The unlock
    // statement is kept now for the same purpose.
    FPorConexao = true;
    FLiberacao = FDatabase->Backend()->SessionUnlockStatement();
    auto c = FDatabase->OpenCursor(lock, {{kPrChaveLock, ftInteger}, {FColigada, ftInteger}});
    QList<QVariantList> rows;
    c->Fetch(1, rows);
    // Only a first column equal to 1 counts as success; an empty result means the lock was not
    // obtained.
    FObtido = !rows.isEmpty() && rows.first().value(0).toInt() == 1;
    return;
  }
  // A fresh id for each object keeps two sessions of the same process apart. Without braces it has
  // 36 characters, so the cut leaves it whole.
  FDono = Dono(QUuid::createUuid().toString(QUuid::WithoutBraces).left(36));
  FObtido = ObtemLinha();
  // The owner is registered only after the row is held. From then on, another session of this
  // process that reads the row sees a live owner.
  if (FObtido)
    PrDonosVivos().insert(FDono);
}

// The row is inserted, or taken over from an owner that is gone: a process of this
// computer that no longer runs, or a session of this process that has ended.
bool TExclusivoParFat::ObtemLinha()
{
  const QVariantList chave{FColigada, kPrRecurso};
  // The second round is for losing a race: after a failed insert or a takeover that matched no
  // row, the new owner is read and judged once more. After two rounds the lock counts as taken.
  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    const QVariant atual =
        ExecSQLValorDB(FDatabase, QStringLiteral("SELECT DONO FROM ZEXCLUSIVO WHERE CODCOLIGADA = :1 AND RECURSO = :2"),
                       chave, {});
    // No owner was found, so the row is inserted. Two sessions may get here together, and the one
    // whose insert fails goes round again.
    if (atual.isNull()) {
      try {
        ExecSQLCommandDB(FDatabase,
                         QStringLiteral("INSERT INTO ZEXCLUSIVO (CODCOLIGADA, RECURSO, DONO, MOMENTO) "
                                        "VALUES (:1, :2, :3, :4)"),
                         {FColigada, kPrRecurso, FDono, QDateTime::currentDateTime()});
        return true;
      } catch (const EDBEngineError&) {
        continue;  // another session was quicker: read its owner
      }
    }
    const QStringList partes = atual.toString().split(QLatin1Char('|'));
    // A text with fewer than three parts cannot be judged either, so it is treated as a lock still
    // held.
    if (partes.size() < 3 || partes.at(0) != QSysInfo::machineHostName().left(60))
      return false;  // another computer's session: it cannot be asked
    const qint64 pid = partes.at(1).toLongLong();
    // For this process the set of live owners decides, as its number alone would also match an
    // ended session. For another process, the directory /proc/<pid>, which Linux keeps while a
    // process exists, shows whether it still runs.
    const bool vivo = pid == QCoreApplication::applicationPid()
                          ? PrDonosVivos().contains(atual.toString())
                          : QFileInfo::exists(QStringLiteral("/proc/") + QString::number(pid));
    if (vivo)
      return false;
    // Matching on the old owner lets one competitor win. If two sessions read the same dead owner,
    // the first update changes DONO, the second matches no row and gets a count other than 1.
    if (ExecSQLCommandDB(FDatabase,
                         QStringLiteral("UPDATE ZEXCLUSIVO SET DONO = :1, MOMENTO = :2 "
                                        "WHERE CODCOLIGADA = :3 AND RECURSO = :4 AND DONO = :5"),
                         {FDono, QDateTime::currentDateTime(), FColigada, kPrRecurso, atual}) == 1)
      return true;
  }
  return false;
}

// Releases the lock the way it was taken, and does nothing if it was not obtained.
TExclusivoParFat::~TExclusivoParFat()
{
  if (!FObtido || !FDatabase)
    return;
  // An exception leaving a destructor would end the program, so errors from the release stop here.
  try {
    if (FPorConexao) {
      if (!FDatabase->Connected())
        return;  // the lock ended with the connection
      auto c = FDatabase->OpenCursor(FLiberacao, {{kPrChaveLock, ftInteger}, {FColigada, ftInteger}});
      QList<QVariantList> rows;
      c->Fetch(1, rows);
    } else {
      // The owner leaves the set before the row is deleted. If the delete then fails, the row
      // names a session no longer alive, and the next one in this process can take it over.
      PrDonosVivos().remove(FDono);
      // The condition on DONO limits the delete to this object's own row; one that has passed to
      // another owner stays.
      ExecSQLCommandDB(FDatabase,
                       QStringLiteral("DELETE FROM ZEXCLUSIVO WHERE CODCOLIGADA = :1 AND RECURSO = :2 AND DONO = :3"),
                       {FColigada, kPrRecurso, FDono});
    }
  } catch (const Exception&) {
    // the connection is gone: so is its lock; a row left is taken over later
  }
}

// --- fields that affect movements --------------------------------------------------------

const char* const CamposCalculoMov =
    "CODLOC;CODLOCENTREGA;CODLOCDESTINO;CODCFO;CODCFONATUREZA;NUMEROMOV;SERIE;DATAEMISSAO;DATASAIDA;DATAEXTRA1;"
    "DATAEXTRA2;CODRPR;COMISSAOREPRES;NORDEM;CODCPG;OBSERVACAO;PERCCOMISSAO;CODMEN;CODMEN2;VIADETRANSPORTE;PLACA;"
    "CODETDPLACA;PESOLIQUIDO;PESOBRUTO;MARCA;QUANTIDADE;ESPECIE;CODTB1FAT;CODTB2FAT;CODTB3FAT;CODTB4FAT;CODTB5FAT;"
    "CODTB1PCN;CODTB2PCN;CODTB3PCN;CODTB4PCN;CODTB5PCN;IDMOVRELAC;CODMOEVALORLIQUIDO;CODMENDESCONTO;CODMENDESPESA;"
    "CODMENFRETE;FRETECIFOUFOB;VALORADIANTAMENTO;CODTRA;CODTRA2;VALORRECEBIDO;SEGUNDONUMERO;CODCCUSTO;CODCXA;CODVEN1;"
    "CODVEN2;CODVEN3;CODVEN4;PERCCOMISSAOVEN2;CODFILIALENTREGA;CODFILIALDESTINO;CODDEPARTAMENTO;CODCCUSTODESTINO;"
    "CODEVENTO;DATAENTREGA;IDNAT;IDNAT2;CAMPOLIVRE1;CAMPOLIVRE2;CAMPOLIVRE3;SUBSERIE;IDCLASSMOV;IDPRJ;"
    "IDCONTATOENTREGA;IDCONTATOCOBRANCA;RATCCU;RATDEP;CAMPOSCOMPLMOV";
// This is the one list of the three with item columns, marked by the prefix "TITMMOV.". Names such
// as CODTB1FAT occur both with and without it and are separate entries. Each name must be in
// capitals without blanks, because PreencheListaCampos compares it with stored names brought to
// that form.
const char* const CamposContabMov =
    "CODLOC;CODLOCENTREGA;CODLOCDESTINO;CODCFONATUREZA;SERIE;CODRPR;COMISSAOREPRES;NORDEM;CODCPG;OBSERVACAO;"
    "PERCENTUALFRETE;VALORFRETE;PERCENTUALSEGURO;VALORSEGURO;PERCENTUALDESC;VALORDESC;PERCENTUALDESP;VALORDESP;"
    "PERCENTUALEXTRA1;VALOREXTRA1;PERCENTUALEXTRA2;VALOREXTRA2;PERCCOMISSAO;CODMEN;CODMEN2;VIADETRANSPORTE;PLACA;"
    "CODETDPLACA;PESOLIQUIDO;PESOBRUTO;MARCA;QUANTIDADE;ESPECIE;CODTB1FAT;CODTB2FAT;CODTB3FAT;CODTB4FAT;CODTB5FAT;"
    "CODTB1PCN;CODTB2PCN;CODTB3PCN;CODTB4PCN;CODTB5PCN;IDMOVRELAC;CODMOEVALORLIQUIDO;CODMENDESCONTO;CODMENDESPESA;"
    "CODMENFRETE;FRETECIFOUFOB;VALORADIANTAMENTO;CODTRA;CODTRA2;VALORRECEBIDO;SEGUNDONUMERO;CODCCUSTO;CODCXA;CODVEN1;"
    "CODVEN2;CODVEN3;CODVEN4;PERCCOMISSAOVEN2;CODFILIALENTREGA;CODFILIALDESTINO;CODDEPARTAMENTO;CODCCUSTODESTINO;"
    "IDNAT;IDNAT2;CAMPOLIVRE1;CAMPOLIVRE2;CAMPOLIVRE3;SUBSERIE;IDCLASSMOV;IDPRJ;IDCONTATOENTREGA;IDCONTATOCOBRANCA;"
    "RATCCU;RATDEP;TITMMOV.CODTB1FAT;TITMMOV.CODTB2FAT;TITMMOV.CODTB3FAT;TITMMOV.CODTB4FAT;TITMMOV.CODTB5FAT;"
    "TITMMOV.CODTB1PCN;TITMMOV.CODTB2PCN;TITMMOV.CODTB3PCN;TITMMOV.CODTB4PCN;TITMMOV.CODCCUSTO;TITMMOV.CODTB5PCN";
// HISTORICO occurs in this list alone and gets a fixed text in Descricao, as RATCCU and RATDEP do.
const char* const CamposLancamentoMov =
    "CODLOC;CODLOCENTREGA;CODLOCDESTINO;CODCFONATUREZA;CODRPR;COMISSAOREPRES;NORDEM;OBSERVACAO;PERCENTUALFRETE;"
    "VALORFRETE;PERCENTUALSEGURO;VALORSEGURO;PERCENTUALDESC;VALORDESC;PERCENTUALDESP;VALORDESP;PERCENTUALEXTRA1;"
    "VALOREXTRA1;PERCENTUALEXTRA2;VALOREXTRA2;PERCCOMISSAO;CODMEN;CODMEN2;VIADETRANSPORTE;PLACA;CODETDPLACA;"
    "PESOLIQUIDO;PESOBRUTO;MARCA;QUANTIDADE;ESPECIE;CODTB1FAT;CODTB2FAT;CODTB3FAT;CODTB4FAT;CODTB5FAT;IDMOVRELAC;"
    "CODMOEVALORLIQUIDO;CODMENDESCONTO;CODMENDESPESA;CODMENFRETE;FRETECIFOUFOB;CODTRA;CODTRA2;VALORRECEBIDO;"
    "SEGUNDONUMERO;CODCCUSTO;CODVEN1;CODVEN2;CODVEN3;CODVEN4;PERCCOMISSAOVEN2;CODFILIALENTREGA;CODFILIALDESTINO;"
    "CODCCUSTODESTINO;IDNAT;IDNAT2;CAMPOLIVRE1;CAMPOLIVRE2;CAMPOLIVRE3;SUBSERIE;IDCLASSMOV;IDPRJ;IDCONTATOENTREGA;"
    "IDCONTATOCOBRANCA;RATCCU;RATDEP;HISTORICO";

// Gives the text shown for a field. A few names have fixed texts; the others cost one query on
// GCAMPOS each, so callers should keep the result and not ask again.
QString TCampoAfetaMov::Descricao() const
{
  if (Nome == QLatin1String("RATCCU"))
    return QStringLiteral("Rateio de centro de custo");
  if (Nome == QLatin1String("RATDEP"))
    return QStringLiteral("Rateio de departamento");
  if (Nome == QLatin1String("HISTORICO"))
    return QStringLiteral("Histórico");
  if (Nome == QLatin1String("CAMPOSCOMPLMOV"))
    return QStringLiteral("Campos Complementares do Movimento");
  const bool item = Nome.contains(QLatin1String("TITMMOV"));
  const QString tabela = item ? QStringLiteral("TITMMOV") : QStringLiteral("TMOV");
  // "TITMMOV.CODCCUSTO" is looked up as column CODCCUSTO of table TITMMOV, and plain "CODCCUSTO"
  // as the same column of TMOV.
  const QString coluna = item ? Nome.section(QLatin1Char('.'), 1) : Nome;
  QString d = ExecSQLValor(QStringLiteral("select DESCRICAO from GCAMPOS where TABELA = :Tabela and  COLUNA = :Coluna"),
                           {tabela, coluna}, {})
                  .toString();
  // A field without a description still gets a text, so it can be listed and checked.
  if (d.isEmpty())
    d = QStringLiteral("Campo Desconhecido");
  // The suffix tells an item column from the movement column of the same name, whose description
  // may read the same.
  return item ? d + QStringLiteral("( Item de Movimento )") : d;
}

// Fills the list with the candidate fields, sorted by description, and checks those already
// stored. A stored name that is not among the candidates gets no entry, so it disappears when
// CamposMarcados rebuilds the text.
void PreencheListaCampos(QListWidget* Lista, const QString& Candidatos, const QString& Gravados)
{
  QSet<QString> gravados;
  // Stored text is normalised before comparison: "codloc; CODCFO;" gives CODLOC and CODCFO. Empty
  // parts, such as the one after a closing semicolon, are skipped.
  for (const QString& g : Gravados.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    gravados.insert(g.trimmed().toUpper());
  Lista->clear();
  QList<QPair<QString, QString>> itens;  // description, name
  for (const QString& c : Candidatos.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    TCampoAfetaMov campo(c);
    // Descriptions are fetched once, before sorting. Asking for them in the comparison would run
    // queries over and over.
    itens.append({campo.Descricao(), campo.Nome});
  }
  // The stable sort keeps fields with equal descriptions, such as several unknown ones, in
  // candidate order.
  std::stable_sort(itens.begin(), itens.end(),
                   [](const auto& A, const auto& B) { return QString::localeAwareCompare(A.first, B.first) < 0; });
  for (const auto& [descricao, nome] : itens) {
    auto* item = new QListWidgetItem(descricao, Lista);
    // The field name travels with the item because the visible text is only its description.
    // CamposMarcados reads it back from the same role.
    item->setData(Qt::UserRole, nome);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(gravados.contains(nome) ? Qt::Checked : Qt::Unchecked);
  }
}

// Joins the names of the checked items in display order, each followed by a semicolon, as in
// "CODLOC;CODCFO;". With nothing checked the result is empty.
QString CamposMarcados(QListWidget* Lista)
{
  QString r;
  for (int i = 0; i < Lista->count(); ++i)
    if (Lista->item(i)->checkState() == Qt::Checked)
      r += Lista->item(i)->data(Qt::UserRole).toString() + QLatin1Char(';');
  return r;
}

// --- checks of the row being stored --------------------------------------------------------

bool MascaraCompativelGrade2D(const QString& Mascara)
{
  const QString m = Mascara.toUpper();
  const int ponto = m.lastIndexOf(QLatin1Char('.'));
  if (ponto < 0)
    return false;
  const QString ultimo = m.mid(ponto + 1);
  if (ultimo.size() <= 3)
    return false;
  return ultimo.count(QLatin1Char('#')) == ultimo.size() || ultimo.count(QLatin1Char('Q')) == ultimo.size();
}

// Accepts any mask while the table has no rows for the company. After that the new mask may not be
// shorter than the stored one: with seven characters stored, six are refused and seven accepted.
// Just the length is compared. Coluna becomes part of the SQL text, so it must be a fixed column
// name and not input.
bool TfdParFat::MascaraValida(const QString& Mascara, const QString& Coluna, const QString& Tabela)
{
  if (PrContaRegistros(Tabela) == 0)
    return true;
  const QString gravada =
      ExecSQLValor(QStringLiteral("SELECT ") + Coluna + QStringLiteral(" FROM zPAR (NOLOCK) WHERE CODCOLIGADA=:CODCOL"),
                   {QXSApplication()->GetCodColigada()}, {})
          .toString();
  return Mascara.size() >= gravada.size();
}

// Looks for a product whose text is longer than LIMITEDESCPRD. With a limit of 40, a text of 40
// characters passes and one of 41 is found. Without the product table the answer is false.
bool TfdParFat::ExisteDescricaoMaiorQueLimite()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!ExisteTabela(db, QStringLiteral("TPRD")))
    return false;
  // The same parameter that switches the limit on also selects the column: 1 means DESCRICAO, any
  // other value NOMEFANTASIA.
  const QString coluna =
      Inteiro(QStringLiteral("DESCPRDCOMLIMITE")) == 1 ? QStringLiteral("DESCRICAO") : QStringLiteral("NOMEFANTASIA");
  return ExistsSQL(QStringLiteral("SELECT 1 FROM TPRD (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND  LEN(") + coluna +
                       QStringLiteral(") > :TAMANHO"),
                   {QXSApplication()->GetCodColigada(), Inteiro(QStringLiteral("LIMITEDESCPRD"))});
}

bool TfdParFat::UnidadesDentroDoLimite()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!ExisteTabela(db, QStringLiteral("TUND")))
    return true;
  // The maximum covers all units, with no filter by company. An empty table gives NULL, which
  // counts as within the limit. If a unit has 4 decimal places and NUMDECSALDO is 3, the check
  // fails.
  const QVariant max = ExecSQLValor(QStringLiteral("SELECT MAX(NCASASDECIMAIS) FROM TUND (NOLOCK)"), {}, {});
  return max.isNull() || max.toInt() <= Inteiro(QStringLiteral("NUMDECSALDO"));
}

// Compares the closing dates stored in zPAR with those being edited and collects in saldos the
// balances whose closing moves forward. The change is refused if a product still has one of these
// balances marked for recalculation. It must run before the row is stored, while the old dates can
// still be read.
void TfdParFat::ConsisteDataFechamentoEstoque()
{
  QStringList cols{QStringLiteral("FECHAESTOQUEPORSALDO"), QStringLiteral("DATAFECHAMENTOESTOQUE")};
  for (int n = 1; n <= 10; ++n)
    cols << QStringLiteral("DATAFECHAMENTOESTOQUE%1").arg(n);
  auto q = OpenSQLQuery(QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) +
                            QStringLiteral(" FROM zPAR(NOLOCK) WHERE CODCOLIGADA=:1"),
                        {QXSApplication()->GetCodColigada()});
  // Without a stored row there is no earlier date to compare with, so the whole check is left out.
  if (q->IsEmpty())
    return;
  const auto gravada = [&](const QString& C) { return PrData(q->FieldByName(C)); };
  const auto nova = [&](const QString& C) { return PrData(Campo(C)); };
  const auto saldo = [](int N) { return QStringLiteral("DATAFECHAMENTOESTOQUE%1").arg(N); };
  const QDate conversao = nova(QStringLiteral("DATACONVCUSTOFILIAL"));
  // A closing date earlier than the conversion date is refused; the same day is allowed, and a
  // missing date on either side skips the test.
  const auto recusaConversao = [&](const QDate& Fechamento) {
    if (conversao.isValid() && Fechamento.isValid() && conversao > Fechamento)
      throw Exception(
          QStringLiteral(
              "Data de Fechamento do Estoque não pode ser menor que a data da conversão do custo por filial (%1)")
              .arg(Campo(QStringLiteral("DATACONVCUSTOFILIAL"))->AsString()));
  };
  const int gravadoPorSaldo = q->FieldByName(QStringLiteral("FECHAESTOQUEPORSALDO"))->AsInteger();
  const QDate geralGravada = gravada(QStringLiteral("DATAFECHAMENTOESTOQUE"));
  const QDate geralNova = nova(QStringLiteral("DATAFECHAMENTOESTOQUE"));
  QList<int> saldos;
  if (Inteiro(QStringLiteral("FECHAESTOQUEPORSALDO")) == 1) {
    // When closing goes by balance, the date of balance 2 stands for the stock closing, as it also
    // does in ConsisteFechamentoContabil.
    recusaConversao(nova(saldo(2)));
    for (int n = 1; n <= 10; ++n) {
      const QDate d = nova(saldo(n));
      // If closing was general until now, each new date is measured against the old general one.
      // With 31/01 stored and balance 3 set to 28/02, balance 3 is collected. Otherwise each
      // balance is compared with its own stored date.
      if (gravadoPorSaldo == 0) {
        if (d.isValid() && geralGravada.isValid() && d > geralGravada)
          saldos << n;
      } else if (d.isValid() && gravada(saldo(n)).isValid() && d > gravada(saldo(n)))
        saldos << n;
    }
  } else {
    recusaConversao(geralNova);
    // On the change from closing by balance to general closing, one stored balance date earlier
    // than the new general date is enough to collect all ten, as the general date applies to them
    // together.
    if (gravadoPorSaldo == 1) {
      for (int n = 1; n <= 10; ++n) {
        const QDate g = gravada(saldo(n));
        if (g.isValid() && geralNova.isValid() && g < geralNova) {
          saldos = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
          break;
        }
      }
    } else if (geralNova.isValid() && geralGravada.isValid() && geralNova > geralGravada)
      saldos = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  }
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // If no date moves forward there is nothing to verify.
  if (saldos.isEmpty() || !ExisteTabela(db, QStringLiteral("TPRD")))
    return;
  // The condition 0=1 is false by itself and lets each balance be added with OR. Balances 2 and 5
  // give "(0=1 OR RECALCSALDO2=1 OR RECALCSALDO5=1)".
  QString sql = QStringLiteral("SELECT DISTINCT IDPRD FROM TPRD(NOLOCK) WHERE CODCOLIGADA=:1 AND (0=1 ");
  for (int n : saldos)
    sql += QStringLiteral(" OR RECALCSALDO%1=1").arg(n);  // numbers of the list, never typed text
  sql += QLatin1Char(')');
  if (ExistsSQL(sql, {QXSApplication()->GetCodColigada()}))
    throw Exception(
        QStringLiteral("Antes de alterar a data de fechamento do estoque é necessário \n\rregerar saldos e "
                       "custos dos \"produtos movimentados\" desde a última regeração"));
}

// Requires the stock closing date to be no earlier than the accounting one. It reads the
// accounting date from CPARAM, so a database without that table, or without a text there, passes
// unchecked.
void TfdParFat::ConsisteFechamentoContabil()
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!ExisteTabela(db, QStringLiteral("CPARAM")))
    return;
  const QString texto = ExecSQLValor(QStringLiteral("SELECT TEXTO FROM CPARAM WHERE CODCOLIGADA=:1 AND ID=:ID"),
                                     {QXSApplication()->GetCodColigada(), 90}, {})
                            .toString()
                            .trimmed();
  if (texto.isEmpty())
    return;
  // The date is stored as text. Text that does not fit day/month/year gives an invalid date, and
  // the comparison below is then skipped.
  const QDate contabil = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
  const QDate estoque =
      PrData(Campo(Inteiro(QStringLiteral("FECHAESTOQUEPORSALDO")) != 0 ? QStringLiteral("DATAFECHAMENTOESTOQUE2")
                                                                        : QStringLiteral("DATAFECHAMENTOESTOQUE")));
  // Once there is an accounting date, a missing stock date is refused as well. Equal dates are
  // accepted.
  if (contabil.isValid() && (!estoque.isValid() || contabil > estoque))
    throw Exception(
        QStringLiteral("Data de Fechamento do Estoque deve ser maior ou igual a Data de Fechamento da Contabilidade"));
}

// Checks the row and also adjusts dependent fields as it goes, so the order matters: later steps
// read values set by earlier ones. The first failing check throws and the remaining steps do not
// run, but fields already changed keep their new values.
void TfdParFat::tparBeforePost()
{
  // description length limit
  if (!Campo(QStringLiteral("DESCPRDCOMLIMITE"))->IsNull() && Inteiro(QStringLiteral("DESCPRDCOMLIMITE")) != 0) {
    // Zero is tested first, because with a limit of 0 the next check would report existing
    // products and hide the real cause.
    if (Inteiro(QStringLiteral("LIMITEDESCPRD")) == 0)
      throw Exception(QStringLiteral("Não é permitido tamanho de descrição zerado."));
    if (ExisteDescricaoMaiorQueLimite())
      throw Exception(
          QStringLiteral("Não é possível limitar o tamanho da descrição do produto,\r\nexistem registros "
                         "com valor para o campo maior que o limite estabelecido"));
  }
  // sequential lot numbers
  if (Inteiro(QStringLiteral("NUMEROLOTESEQ")) == 1) {
    // Sequential numbering rules out repeated lot numbers, so that option is switched off, and a
    // mask becomes mandatory. Without sequential numbering the mask is cleared.
    Campo(QStringLiteral("NUMLOTEREPETIDO"))->SetAsInteger(0);
    if (Texto(QStringLiteral("MASCARANUMLOTE")).isEmpty())
      throw Exception(QStringLiteral("Informe a máscara para Número de lote sequencial."));
  } else
    Campo(QStringLiteral("MASCARANUMLOTE"))->Clear();
  // a single accounting entry cannot go with multiple currencies
  if (Inteiro(QStringLiteral("USARPARTIDADOBRADA")) != 0 && UsarMultiplasMoedas(QXSApplication()->GetCodColigada())) {
    // This conflict does not stop the save: the user is told and the option is switched off.
    MessageDlg(QStringLiteral("O recurso \"Exportar Para Um Único Lançamento Contábil\" não pode ser utilizado, \r"
                              "pois o recurso \"Usar Múltiplas Moedas\" do QX Ratium está habilitado."),
               mtInformation, mbOK);
    Campo(QStringLiteral("USARPARTIDADOBRADA"))->SetAsInteger(0);
  }
  Campo(QStringLiteral("CODCOLIGADA"))->SetAsInteger(QXSApplication()->GetCodColigada());
  // stock-management level
  if (Inteiro(QStringLiteral("CADNIVELESTPROD")) != 0) {
    // FSetting marks the change to NIVELLOCINFO as made by the program. The level is reset to 0
    // when CADNIVELESTPROD is set; otherwise a level of 0 is refused.
    FSetting = true;
    Campo(QStringLiteral("NIVELLOCINFO"))->SetAsInteger(0);
    FSetting = false;
  } else if (Inteiro(QStringLiteral("NIVELLOCINFO")) == 0)
    throw Exception(
        QStringLiteral("Quando o módulo de ressuprimento está habilitado é necessário definir um nível "
                       "de gestão de estoques."));
  if (Inteiro(QStringLiteral("GRADENUMERADA2D")) == 1 &&
      !MascaraCompativelGrade2D(Texto(QStringLiteral("MASCCODPROD"))))
    throw Exception(QStringLiteral("A máscara do produto não é compatível com a Grade Numerada por Produto."));
  // Runs before the unit check below, which reads NUMDECSALDO from the row.
  GravaCasasDecimais();
  if (Inteiro(QStringLiteral("DEFAULTCASASDECUND")) == 1 && !UnidadesDentroDoLimite())
    throw Exception(QStringLiteral(
        "Não é possível habilitar parâmetro (Buscar default de casas decimais para quantidade em Unidades).\rExiste "
        "Unidades contendo número de casas decimais maior que o número cadastrado nos parâmetros gerais."));
  GravaCamposAfetamMovimento();
  if (!MascaraValida(Texto(QStringLiteral("MASCCODPROD")), QStringLiteral("MascCodProd"), QStringLiteral("Tprd")))
    throw Exception(QStringLiteral("A máscara informada para Produtos é inválida"));
  // The lot mask is checked only for sequential numbering. In the other case it was cleared above,
  // and an empty mask would fail the length test if lots exist and a mask is stored.
  if (Inteiro(QStringLiteral("NUMEROLOTESEQ")) == 1 &&
      !MascaraValida(Texto(QStringLiteral("MASCARANUMLOTE")), QStringLiteral("MASCARANUMLOTE"),
                     QStringLiteral("TLotePrd")))
    throw Exception(QStringLiteral("A máscara informada para lotes de produtos é inválida"));
  if (Texto(QStringLiteral("USACODREDUZPROD")) != QLatin1String("1") ||
      Texto(QStringLiteral("MASCCODPROD")) != Texto(QStringLiteral("MASCCODREDUZPROD")))
    Campo(QStringLiteral("COPIARCODREDUZ"))->SetAsInteger(0);
  // The two closing checks come last. The first looks at dates moving forward, and the second at
  // their relation to the accounting date.
  ConsisteDataFechamentoEstoque();
  ConsisteFechamentoContabil();
}

// Makes a mask field read-only once its table holds rows for the company, since existing codes
// follow that mask. It can lock a field but does not unlock one, so a field locked earlier stays
// locked.
void TfdParFat::BloqueiaMascarasEmUso()
{
  struct TTrava {
    const char* Coluna;
    const char* Tabela;
    const char* Condicao;
  };
  // Each entry ties a mask to the table that uses it. TPRD appears twice, with conditions that
  // count only products where the code in question is filled in. The conditions begin with AND
  // because PrContaRegistros appends them to its WHERE clause.
  static const TTrava travas[] = {
      {"MASCCODREDUZPROD", "TPRD", " AND CODIGOREDUZIDO IS NOT NULL"},
      {"MASCARACODNCM", "TPRD", " AND NUMEROCCF IS NOT NULL"},
      {"MASCLOCAL", "TLOC", ""},
      {"MASCTABREPRES", "TRPR", ""},
      {"MASCTABESTOQUE1", "TTB1", ""},
      {"MASCTABESTOQUE2", "TTB2", ""},
      {"MASCTABESTOQUE3", "TTB3", ""},
      {"MASCTABESTOQUE4", "TTB4", ""},
      {"MASCTABESTOQUE5", "TTB5", ""},
      {"MASCVENDEDOR", "TVEN", ""},
      {"MASCFABRIC", "TFAB", ""},
  };
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  for (const TTrava& t : travas) {
    const QString coluna = QString::fromLatin1(t.Coluna);
    // The location mask is left alone when stock is not active or when there are no current
    // general parameters.
    if (coluna == QLatin1String("MASCLOCAL") && !(par && par->EstoqueAtivo()))
      continue;
    // A table the database lacks counts as 0 rows, so its mask stays editable. FindField is tested
    // for null, so a column absent from the parameters is passed over.
    if (PrContaRegistros(QString::fromLatin1(t.Tabela), QString::fromLatin1(t.Condicao)) > 0)
      if (TField* f = TPar->FindField(coluna))
        f->ReadOnly = true;
  }
}
