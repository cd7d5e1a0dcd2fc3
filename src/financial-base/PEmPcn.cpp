/*
 * Builds the financial registers' datasets in code and writes them: customers/suppliers, cash and
 * bank accounts, document types, optional tables, cost-centre links and the small in-memory lists.
 * The constructor wires the events; most BeforeOpen handlers fill in the company and the current
 * master row, so a detail set must be closed and reopened to follow its master. Registers with
 * cached updates gather the master row, its defaults, its debit and credit links and their
 * apportionment, then write them in one transaction, link deletions before inserts and changes.
 * The debit or credit side travels in the dataset's Tag (1 debit, 2 credit). The totals row
 * wTblTotais and the apportionment set of fdmContBx are shared between registers, so code checks
 * which kind is loaded before using them.
 */
#include "PEmPcn.h"
#include "FiltroUsuario.h"
#include "PEmContBx.h"
#include "PEuFormatos.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuUtil.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSError.h"
#include "PLmPlenorb.h"
#include "RAmCCusto.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"
#include <QtCore/QRegularExpression>
#include <functional>
#include <utility>

// Set by the constructor and cleared by the destructor only while it still points to that
// instance, so destroying an older module does not wipe the pointer to a newer one.
TfdmPcn* fdmPcn = nullptr;

namespace {

// Creates a query on the default database, owned by Owner, which deletes it. Viva asks for an
// editable result; sets that are read only, or that write through an update object and cached
// updates, often pass false. The statement given here may be a placeholder such as WHERE 1=0 that
// a BeforeOpen handler or the caller replaces.
TQXSQuery* PcnConsulta(QObject* Owner, const char* Nome, const QString& SQL, bool Viva = true)
{
  auto* q = new TQXSQuery(Owner);
  q->setObjectName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = Viva;
  return q;
}

// Builds an in-memory table that is open on return. The number beside a column name is its text
// size, and zero means an integer column: {"Codigo", 0} gives an integer, {"Descricao", 40} a text
// of 40.
TClientDataSet* PcnTabela(QObject* Owner, const char* Nome, std::initializer_list<std::pair<const char*, int>> Campos)
{
  auto* t = new TClientDataSet(Owner);
  t->setObjectName(QString::fromLatin1(Nome));
  for (const auto& [campo, tamanho] : Campos)
    t->FieldDefs()->Add(QString::fromLatin1(campo), tamanho ? ftString : ftInteger, tamanho);
  t->CreateDataSet();
  return t;
}

// Fills the first two columns by position, code then description, so the table must declare them
// in that order. It ends on the first row, since appending leaves the cursor on the last one.
void PcnLinhas(TClientDataSet* T, std::initializer_list<std::pair<QVariant, const char*>> Linhas)
{
  for (const auto& [codigo, descricao] : Linhas) {
    T->Append();
    T->Fields(0)->SetValue(codigo);
    T->Fields(1)->SetAsString(QString::fromUtf8(descricao));
    T->Post();
  }
  T->First();
}

int PcnDecimais() { return ParametrosPecuno()->NumCasasDecimais; }

// Shared BeforePost step: value fields are rounded to the number of decimals in the financial
// parameters, read at each post, so a changed parameter applies without recreating the module.
void PcnArredonda(TDataSet* DataSet) { ArredondaCamposValor(DataSet, PcnDecimais()); }

// Empty texts (after trimming) of the listed columns become NULL.
void PcnVaziosParaNulo(TDataSet* DataSet, std::initializer_list<const char*> Colunas)
{
  // Columns the dataset does not have are skipped, so one list can serve several tables. Only a
  // non-null field is cleared: "   " becomes NULL, while a field that is already NULL is left
  // untouched.
  for (const char* c : Colunas)
    if (TField* f = DataSet->FindField(QString::fromLatin1(c)))
      if (!f->IsNull() && f->AsString().trimmed().isEmpty())
        f->Clear();
}

// Optional codes that the customer/supplier defaults and the cash-account defaults have in common.
// The list is set directly from braces at namespace scope, which keeps its backing array alive as
// long as the list itself; assigning it from a function's result would not.
const std::initializer_list<const char*> kPcnCodigosDefault = {"CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO",
                                                               "CODTB1PCN", "CODTB2PCN",       "CODTB3PCN",
                                                               "CODTB4PCN", "CODTB5PCN"};

bool PcnEditando(TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

QStringList PcnColunas(std::initializer_list<const char*> Nomes)
{
  QStringList r;
  for (const char* n : Nomes)
    r << QString::fromLatin1(n);
  return r;
}

// Takes part in a save only when the dataset exists, is open and has something cached, so callers
// can pass null or closed sets. It writes to the database but leaves the cache marked as pending;
// PcnConfirma clears that after the commit.
void PcnAplica(TDataSet* D)
{
  if (D && D->Active() && D->UpdatesPending())
    D->ApplyUpdates();
}

// Must run after the transaction commits. Clearing the cache earlier would lose the user's changes
// if a later dataset failed and the transaction were rolled back.
void PcnConfirma(TDataSet* D)
{
  if (D && D->Active())
    D->CommitUpdates();
}

// Writes the datasets given, then the debit and credit links with their apportionment, in one
// transaction: deletions first (apportionment before its links), then the rest (links first).
// A database failure is reported by Mensagem when one is given.
void PcnGravaLigacoes(TDatabase* Db, TfdmContBx* ContBx, const QList<TDataSet*>& Antes, TDataSet* Deb, TDataSet* Cred,
                      TDataSet* Rateio, const std::function<QString(const EDatabaseError&)>& Mensagem)
{
  // Null entries are allowed: Rateio is null when the shared apportionment is not loaded for this
  // kind, and both the pending test and the apply helpers skip it. With nothing pending the
  // function returns before opening a transaction.
  QList<TDataSet*> todos = Antes;
  todos << Deb << Cred << Rateio;
  bool pendente = false;
  for (TDataSet* d : todos)
    pendente = pendente || (d && d->Active() && d->UpdatesPending());
  if (!pendente)
    return;
  // The caller's filter is remembered because the apportionment is normally narrowed to one link.
  // It is lifted while writing so that the rows of the other links take part, and put back on
  // success and on failure alike.
  const QString filtro = Rateio ? Rateio->Filter() : QString();
  const bool filtrado = Rateio && Rateio->Filtered();
  const auto restaura = [&] {
    if (Rateio) {
      Rateio->SetFilter(filtro);
      Rateio->SetFiltered(filtrado);
    }
  };
  if (Rateio)
    Rateio->SetFiltered(false);
  TDatabase* db = Db;
  db->StartTransaction();
  try {
    // The master rows go first, so a new link finds its parent already in the database within the
    // same transaction.
    for (TDataSet* d : Antes)
      PcnAplica(d);
    // The flag splits the save in two passes over the same three sets. Deleting first matters when
    // a link is removed and another with the same key is added in one edit: inserting before the
    // deletion would break the unique key. The order of the sets is reversed between passes so
    // that children leave before their parents and arrive after them.
    ContBx->SomenteExclusoes = true;
    for (TDataSet* d : {Rateio, Deb, Cred})
      PcnAplica(d);
    ContBx->SomenteExclusoes = false;
    for (TDataSet* d : {Deb, Cred, Rateio})
      PcnAplica(d);
    db->Commit();
  } catch (const EDatabaseError& e) {
    // The flag lives in the shared module, so both handlers reset it before anything else; left
    // on, it would make the next save of any register start in the deletion phase.
    ContBx->SomenteExclusoes = false;
    db->Rollback();
    restaura();
    // With a translator, the database error is replaced by a plain Exception carrying the readable
    // text, so callers further up no longer see an EDatabaseError. Without one, the original error
    // goes on unchanged.
    if (Mensagem)
      throw Exception(Mensagem(e));
    throw;
  } catch (...) {
    ContBx->SomenteExclusoes = false;
    db->Rollback();
    restaura();
    throw;
  }
  for (TDataSet* d : todos)
    PcnConfirma(d);
  restaura();
}

// The link and apportionment tables of a kind, with their key column; false for kinds
// whose links are removed elsewhere.
bool PcnTabelasContabeis(int Tipo, QString& Contab, QString& Rateio, QString& Chave)
{
  // Kinds 200 to 204 are the five optional tables, and subtracting 199 gives the table number: 201
  // gives n = 2, hence FTB2CONT, FTB2RAT and CODTB2PCN. The output texts are left as they were
  // when the function returns false.
  if (Tipo >= 200 && Tipo <= 204) {
    const int n = Tipo - 199;
    Contab = QStringLiteral("FTB%1CONT").arg(n);
    Rateio = QStringLiteral("FTB%1RAT").arg(n);
    Chave = QStringLiteral("CODTB%1PCN").arg(n);
    return true;
  }
  if (Tipo == ocTipoDoc) {
    Contab = QStringLiteral("FTDOCONT");
    Rateio = QStringLiteral("FTDORAT");
    Chave = QStringLiteral("CODTDO");
    return true;
  }
  return false;
}

}  // namespace

// An update object over Tabela: the row is located by the old values of Chave; Colunas
// are written (the insert also writes Chave and Extras).
TUpdateSQL* PcnAtualizacao(QObject* Owner, const char* Nome, const QString& Tabela, const QStringList& Chave,
                           const QStringList& Colunas, const QStringList& Extras)
{
  // With key CODCOLIGADA, CODTB2PCN and column DESCRICAO on FTB2, the update reads UPDATE FTB2 SET
  // DESCRICAO = :DESCRICAO WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND CODTB2PCN = :OLD_CODTB2PCN.
  // The old values matter because the row in the database still holds the key as it was read.
  auto* u = new TUpdateSQL(Owner);
  u->setObjectName(QString::fromLatin1(Nome));
  QStringList onde, sets;
  for (const QString& c : Chave)
    onde << QStringLiteral("%1 = :OLD_%1").arg(c);
  for (const QString& c : Colunas)
    sets << QStringLiteral("%1 = :%1").arg(c);
  const QString where = QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND "));
  // The three lists are joined as they come, so a name present in two of them would appear twice
  // in the INSERT. Joining with ", :" after the leading colon turns A, B, C into :A, :B, :C.
  const QStringList inseridas = Chave + Colunas + Extras;
  // Without columns there is nothing to put in SET, so the update statement stays empty instead of
  // being malformed. Insert and delete are still built.
  if (!Colunas.isEmpty())
    u->ModifySQL = QStringList{QStringLiteral("UPDATE %1 SET %2").arg(Tabela, sets.join(QStringLiteral(", "))) + where};
  u->InsertSQL =
      QStringList{QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
                      .arg(Tabela, inseridas.join(QStringLiteral(", ")), inseridas.join(QStringLiteral(", :")))};
  u->DeleteSQL = QStringList{QStringLiteral("DELETE FROM %1").arg(Tabela) + where};
  return u;
}

QString TabelaReferenciaCliFor(const QString& Mensagem)
{
  // Maps the constraint name found in the engine's message to the wording for the user. Some names
  // are the beginning of others, such as FKTMOV_FCFO and FKTMOV_FCFOCPR, and the first match wins;
  // these pairs share the same text, so their order does not change the result. Keep the longer
  // name first if a pair ever needs different texts.
  static const std::pair<const char*, const char*> tabelas[] = {
      {"FKTCNT_FCFO", "tabela de contratos."},
      {"FKFLAN_FCFO", "tabela de lançamentos financeiros."},
      {"FKFTDO_FCFO", "tabela de tipos de documento."},
      {"FKFFAT_FCFO", "tabela de faturas."},
      {"FKMCNT_FCFO", "tabela de contratos do QX Terro."},
      {"FKIBEM_FCFO", "tabela de bens."},
      {"FKTITMCNT_FCFODEST", "tabela de itens de contrato."},
      {"FKTITMCNT_FCFO", "tabela de itens de contrato."},
      {"FKTLOT_FCFODEST", "tabela de lotes de faturamento."},
      {"FKTMOV_FCFO", "tabela de movimentos."},
      {"FKTMOV_FCFOCPR", "tabela de movimentos."},
      {"FKTTMV_FCFOEMISSAO", "tabela de tipos de movimento."},
      {"FKTTMV_FCFODESTIN", "tabela de tipos de movimento."},
      {"FKDLAF_FCFO", "tabela de Lançamentos Fiscais."},
      {"FKDLOTE_FCFO", "tabela de Lotes Fiscais."},
      {"FKDATIVO_FCFO", "tabela de Ativo - QX Tabro."},
      {"FKDNATUREZA_FCFO", "tabela de Naturezas Fiscais - QX Tabro."},
  };
  for (const auto& [restricao, texto] : tabelas)
    if (Mensagem.contains(QLatin1String(restricao)))
      return QString::fromUtf8(texto);
  // An unknown constraint returns the engine's text whole, so the user still sees something that
  // identifies the table.
  return Mensagem;
}

QString MensagemErroCliFor(int Codigo, TUpdateKind Kind, const QString& Mensagem)
{
  // On a deletion, a key violation is read as "in use", like a foreign-key error, so the deletion
  // test must come before the plain key test. A deletion blocked by FKFLAN_FCFO names the
  // financial entries table; the same key violation on an insert says the code must be unique.
  const bool chave = Codigo == DbiErr::KeyViol;
  const bool estrangeira = Codigo == DbiErr::ForeignKey || Codigo == DbiErr::DetailRecordsExist;
  if ((chave || estrangeira) && Kind == ukDelete)
    return QStringLiteral("Cliente/Fornecedor não pode ser excluído, porque está sendo utilizado (%1).")
        .arg(TabelaReferenciaCliFor(Mensagem));
  if (chave)
    return QStringLiteral("O código do cliente/fornecedor tem que ser único. ") +
           QStringLiteral("O código fornecido já está cadastrado.");
  if (estrangeira)
    return QStringLiteral("Este cliente/fornecedor está sendo utilizado, e seu código não pode ser alterado. (%1)")
        .arg(TabelaReferenciaCliFor(Mensagem));
  return QStringLiteral("Erro na atualização do cli/for (%1).").arg(Mensagem);
}

QString MensagemErroTb2(int Codigo, const QString& Mensagem)
{
  // The two reference errors get different texts: a foreign-key error is explained as a refused
  // deletion, and existing detail records as a refused change of code.
  if (Codigo == DbiErr::KeyViol)
    return QStringLiteral("Código já existente.");
  if (Codigo == DbiErr::ForeignKey)
    return QStringLiteral("Este Código está sendo referenciado por outras tabelas. O registro näo pode ser excluído.");
  if (Codigo == DbiErr::DetailRecordsExist)
    return QStringLiteral("Este Código está sendo utilizado. Seu %1 não pode ser alterado.")
        .arg(QStringLiteral("Código"));
  return QStringLiteral("Erro inesperado. ") + Mensagem;
}

QString MensagemErroContaTb2(int Codigo, const QString& Mensagem)
{
  if (Codigo == DbiErr::KeyViol)
    return QStringLiteral("Existe mais de um débito/ crédito default com mesmo identificador.");
  return QStringLiteral("Erro inesperado. ") + Mensagem;
}

QString MensagemErroContabil(int Codigo, int Tag, const QString& Conta, const QString& Mensagem)
{
  // Tag tells debit (1) from credit (2). A key violation on a dataset with another Tag gives an
  // empty text, which ContUpdateError takes as "show nothing" while still aborting the update.
  if (Codigo != DbiErr::KeyViol)
    return QStringLiteral("Erro inesperado ao salvar lançamentos contábeis. ") + Mensagem;
  if (Tag == 1)
    return QStringLiteral("Existe mais de um débito default com a conta contábil \" ") + Conta + QStringLiteral("\".");
  if (Tag == 2)
    return QStringLiteral("Existe mais de um crédito default com a conta contábil \" ") + Conta + QStringLiteral("\".");
  return QString();
}

QString MensagemErroContaCaixa(int Codigo, const QString& Mensagem)
{
  if (Codigo == DbiErr::KeyViol)
    return QStringLiteral("O código da conta/caixa deve ser único. ") +
           QStringLiteral("O código fornecido já se encontra cadastrado.");
  if (Codigo == DbiErr::ForeignKey || Codigo == DbiErr::DetailRecordsExist)
    return QStringLiteral("Esta conta/caixa está sendo utilizada. Seu código não pode ser alterado.");
  // The engine's text goes out unchanged here, because PcnGravaLigacoes raises whatever this
  // returns as the message of its exception.
  return Mensagem;
}

QString MensagemContaCaixaEmUso(int Codigo, const QString& Mensagem)
{
  QString texto = QStringLiteral("Conta/caixa não pode ser excluída, porque está sendo utilizada ");
  // Only these two codes are searched for a constraint name. Other errors, and names not in the
  // list, end with the engine's message in parentheses after the same opening words, so the text
  // stays a full sentence.
  if (Codigo == DbiErr::KeyViol || Codigo == DbiErr::ForeignKey) {
    static const std::pair<const char*, const char*> frases[] = {
        {"FKFXCX_FCXATRN", "pela tabela de extratos de caixa."}, {"FKFLAN_FCXA", "pela tabela de lançamentos."},
        {"FKFXCX_FCXA", "pela tabela de extratos de caixa."},    {"FKFBAN_FCXA", "pela tabela de bancos."},
        {"FKTLOT_FCXA", "pela tabela de lotes de faturamento."}, {"FKTMOV_FCXA", "pela tabela de movimentos."},
        {"FKTTMV_FCXA", "pela tabela de tipos de movimento."},
    };
    for (const auto& [restricao, frase] : frases)
      if (Mensagem.contains(QLatin1String(restricao)))
        return texto + QString::fromUtf8(frase);
  }
  return texto + QStringLiteral("(") + Mensagem + QStringLiteral(").");
}

void AtribuiUsuarioDataAlteracao(TDataSet* DataSet)
{
  // The stamp uses the company's base date at midnight, not the clock of the machine. Both columns
  // are optional: a table without them passes through unchanged.
  if (TField* f = DataSet->FindField(QStringLiteral("USUARIO")))
    f->SetAsString(UsuarioAtual.CodUsuario);
  if (TField* f = DataSet->FindField(QStringLiteral("DATAALTERACAO")))
    f->SetAsDateTime(ColigadaAtual.DataBase.startOfDay());
}

TUpdateSQL* AtualizacaoCfoDef(QObject* Owner, const char* Nome)
{
  // The key holds two companies: CODCOLIGADA is the one the defaults belong to, CODCOLCFO the one
  // that owns the customer/supplier. Columns outside these lists are read by qCfoDef's SELECT *
  // but not saved, so a new default must be added here as well.
  return PcnAtualizacao(Owner, Nome, QStringLiteral("FCFODEF"), PcnColunas({"CODCOLIGADA", "CODCFO", "CODCOLCFO"}),
                        PcnColunas({"CODTB1PCN",        "CODTB2PCN",       "CODTB3PCN",       "CODTB4PCN",
                                    "CODTB5PCN",        "CODDEPARTAMENTO", "CODCCUSTO",       "CODFILIAL",
                                    "CODBANCOCOBRANCA", "CNABCARTEIRA",    "CODCPG",          "CODVEN",
                                    "PERCENTUALDESC",   "CODRPR",          "CODTDO",          "CODCOLCXA",
                                    "CODCXA",           "CODTRA",          "TIPOCONTABILLAN", "IDPGTO",
                                    "CODCPGVENDA",      "CODIGOINSS",      "CIFFOB",          "CODTRA2",
                                    "DIASVENCSEMANA",   "PERCDESCCOMPRA"}));
}

TfdmPcn::TfdmPcn(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("fdmPcn"));
  // Published before the datasets are built, so that code reached from the constructor already
  // finds the module through the global pointer.
  fdmPcn = this;

  // customers/suppliers
  qCfo = PcnConsulta(this, "qCfo", QStringLiteral("SELECT * FROM FCFO WHERE 1=0"));
  qCfo->OnNewRecord = [this](TDataSet* D) { CfoNewRecord(D); };
  qCfo->BeforePost = [](TDataSet* D) { PcnArredonda(D); };
  qCfo->SetCachedUpdates(true);
  upsqlCfo = new TUpdateSQL(this);
  upsqlCfo->setObjectName(QStringLiteral("upsqlCfo"));
  qCfo->SetUpdateObject(upsqlCfo);
  // The caller supplies the real statement, so the columns are known only once the query is open.
  // The update SQL is therefore rebuilt at every opening; the update object must exist by then.
  qCfo->AfterOpen = [this](TDataSet*) { MontaUpdateCfo(); };
  // the message is shown and the update still fails with the engine's error
  qCfo->OnUpdateError = [this](TDataSet* D, EDatabaseError& E, TUpdateKind K, TUpdateAction& A) {
    CfoErro(D, E, K);
    A = uaFail;
  };
  qCfoDef = PcnConsulta(this, "qCfoDef",
                        QStringLiteral("SELECT * FROM FCFODEF WHERE CODCOLIGADA =:CODCOLIGADA AND CODCOLCFO "
                                       "=:CODCOLCFO AND CODCFO =:CODCFO"));
  qCfoDef->BeforeOpen = [this](TDataSet*) {
    qCfoDef->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
    // Without a current customer/supplier the parameters are NULL, and an equality with NULL
    // matches no row, so the set opens empty instead of failing. The same pattern serves the other
    // detail sets of this module.
    const bool temCfo = qCfo->Active() && !qCfo->IsEmpty();
    qCfoDef->ParamByName(QStringLiteral("CODCOLCFO"))
        ->SetValue(temCfo ? qCfo->FieldByName(QStringLiteral("CODCOLIGADA"))->Value() : QVariant());
    qCfoDef->ParamByName(QStringLiteral("CODCFO"))
        ->SetValue(temCfo ? qCfo->FieldByName(QStringLiteral("CODCFO"))->Value() : QVariant());
  };
  qCfoDef->OnNewRecord = [this](TDataSet* D) { CfoDefNewRecord(D); };
  qCfoDef->BeforePost = [this](TDataSet* D) { CfoDefBeforePost(D); };
  // kept in the cache until GravaCliFor writes it with the customer/supplier
  qCfoDef->SetCachedUpdates(true);
  usqlCfoDef = AtualizacaoCfoDef(this, "usqlCfoDef");
  qCfoDef->SetUpdateObject(usqlCfoDef);
  qCliFor = PcnConsulta(this, "qCliFor", QStringLiteral("SELECT * FROM FCFO WHERE 1=0"), false);
  // The company condition is recomputed at each opening, so a change of company takes effect on
  // the next open and any statement set from outside is replaced.
  qCliFor->BeforeOpen = [this](TDataSet*) {
    QString filtro;
    CondicaoColigadaCliFor(filtro);
    qCliFor->SetSQLText(QStringLiteral("SELECT * FROM FCFO WHERE %1").arg(filtro));
  };
  tTipoCF = PcnConsulta(this, "tTipoCF", QStringLiteral("SELECT * FROM FTCF ORDER BY CODCOLIGADA, CODTCF"));
  tTipoCF->BeforeOpen = [this](TDataSet*) {
    QString filtro;
    CondicaoColigadaCliFor(filtro);
    // Here the condition goes in as a dataset filter, which leaves the statement and its ORDER BY
    // as they are.
    tTipoCF->SetFilter(filtro);
    tTipoCF->SetFiltered(true);
  };
  tTipoCF->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  };

  // cash accounts
  qCtaCxa =
      PcnConsulta(this, "qCtaCxa",
                  QStringLiteral(
                      "SELECT CODCXA, DESCRICAO, SALDOINSTANTANEO, SALDODATABASE, DATABASECXA, ULTIMOCHEQUE, "
                      "CODCOLIGADA, CODCOLPROP, NUMBANCO, NUMAGENCIA, NROCONTA, SALDONAOCOMPENSADO, CODAPLFIN, "
                      "CODMOEDA, SALDOINSTANTANEOREAIS, SALDONAOCOMPENSADOREAIS, CODCOLCONTA, USARLIMITEINFERIOR, "
                      "LIMITEINFERIOR, PERMITIRABERTURA, ULTIMONUMEROCAIXA, ATIVA, CPMFAUTOMATICO, "
                      "DATAINIINCEXTRATO, DATAFIMINCEXTRATO FROM FCXA WHERE CODCOLIGADA = :CODCOLIGADA OR "
                      "CODCOLIGADA = 0 ORDER BY CODCOLIGADA, CODCXA"));
  qCtaCxa->BeforeOpen = [this](TDataSet*) {
    qCtaCxa->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  };
  qCtaCxa->SetCachedUpdates(true);
  updSQLCtaCxa = PcnAtualizacao(this, "updSQLCtaCxa", QStringLiteral("FCXA"), PcnColunas({"CODCXA", "CODCOLIGADA"}),
                                PcnColunas({"DESCRICAO",
                                            "SALDOINSTANTANEO",
                                            "SALDODATABASE",
                                            "DATABASECXA",
                                            "ULTIMOCHEQUE",
                                            "CODCOLPROP",
                                            "NUMBANCO",
                                            "NUMAGENCIA",
                                            "NROCONTA",
                                            "SALDONAOCOMPENSADO",
                                            "CODAPLFIN",
                                            "CODMOEDA",
                                            "SALDOINSTANTANEOREAIS",
                                            "SALDONAOCOMPENSADOREAIS",
                                            "CODCOLCONTA",
                                            "USARLIMITEINFERIOR",
                                            "LIMITEINFERIOR",
                                            "PERMITIRABERTURA",
                                            "ULTIMONUMEROCAIXA",
                                            "ATIVA",
                                            "CPMFAUTOMATICO",
                                            "DATAINIINCEXTRATO",
                                            "DATAFIMINCEXTRATO"}));
  qCtaCxa->SetUpdateObject(updSQLCtaCxa);
  auto* saldoTotal = new TCurrencyField(qCtaCxa);
  saldoTotal->FieldName = QStringLiteral("SaldoTotal");
  // Calculated from the two stored balances and not written: 100.00 available plus 25.50 not yet
  // cleared shows 125.50. It is absent from the column list of the update object.
  saldoTotal->FieldKind = fkCalculated;
  saldoTotal->SetDataSet(qCtaCxa);
  qCtaCxa->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("SaldoTotal"))
        ->SetAsCurrency(D->FieldByName(QStringLiteral("SALDOINSTANTANEO"))->AsCurrency() +
                        D->FieldByName(QStringLiteral("SALDONAOCOMPENSADO"))->AsCurrency());
  };
  qCtaCxa->OnNewRecord = [this](TDataSet* D) { CtaCxaNewRecord(D); };
  qCtaCxa->AfterEdit = [](TDataSet* D) {
    TField* f = D->FieldByName(QStringLiteral("CPMFAUTOMATICO"));
    // Older or incomplete rows without a value take 2, the code that tblCPMFAutomatico describes
    // as using the system parameter. It is done on entering edit, so merely viewing a row does not
    // change it.
    if (f->IsNull())
      f->SetAsInteger(2);
  };
  qCtaCxa->BeforePost = [this](TDataSet* D) { CtaCxaBeforePost(D); };
  qCtaCxa->AfterPost = [this](TDataSet*) {
    // Defaults still being edited are posted first, so that they are in the cache when
    // GravaContaCaixa looks for pending changes. Saving before this post would leave them out of
    // the transaction.
    if (qCtaCxaDef->Active() && PcnEditando(qCtaCxaDef))
      qCtaCxaDef->Post();
    GravaContaCaixa();
  };
  qCtaCxa->AfterScroll = [this](TDataSet* D) { CtaCxaAfterScroll(D); };
  qCtaCxa->BeforeDelete = [this](TDataSet* D) { CtaCxaBeforeDelete(D); };
  qCtaCxa->AfterDelete = [this](TDataSet* D) { CtaCxaAfterDelete(D); };
  qCtaCxa->OnDeleteError = [this](TDataSet* D, EDatabaseError&, TDataAction&) {
    // Reached when the deletion itself fails after CtaCxaBeforeDelete has removed the dependants.
    // Only a transaction opened there is rolled back, and clearing the flag in the same step keeps
    // it from being ended twice; a transaction begun by the caller is left to the caller.
    if (std::exchange(FExclusaoPropria, false))
      static_cast<TQXSQuery*>(D)->Database()->Rollback();
  };
  qCtaCxaDef = PcnConsulta(this, "qCtaCxaDef",
                           QStringLiteral("SELECT * FROM FCXADEF WHERE CODCOLIGADA = :CODCOLIGADA AND CODCOLCXA = "
                                          ":CODCOLCXA AND CODCXA = :CODCXA"));
  qCtaCxaDef->BeforeOpen = [this](TDataSet*) {
    const bool temCxa = qCtaCxa->Active() && !qCtaCxa->IsEmpty();
    qCtaCxaDef->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
    qCtaCxaDef->ParamByName(QStringLiteral("CODCOLCXA"))
        ->SetValue(temCxa ? qCtaCxa->FieldByName(QStringLiteral("CODCOLIGADA"))->Value() : QVariant());
    qCtaCxaDef->ParamByName(QStringLiteral("CODCXA"))
        ->SetValue(temCxa ? qCtaCxa->FieldByName(QStringLiteral("CODCXA"))->Value() : QVariant());
  };
  qCtaCxaDef->OnNewRecord = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
    D->FieldByName(QStringLiteral("CODCOLCXA"))->SetValue(qCtaCxa->FieldByName(QStringLiteral("CODCOLIGADA"))->Value());
    D->FieldByName(QStringLiteral("CODCXA"))->SetValue(qCtaCxa->FieldByName(QStringLiteral("CODCXA"))->Value());
  };
  qCtaCxaDef->BeforePost = [](TDataSet* D) { PcnVaziosParaNulo(D, kPcnCodigosDefault); };
  qCtaCxaDef->SetCachedUpdates(true);
  updSQLCtaCxaDef = PcnAtualizacao(this, "updSQLCtaCxaDef", QStringLiteral("FCXADEF"),
                                   PcnColunas({"CODCOLIGADA", "CODCOLCXA", "CODCXA"}),
                                   PcnColunas({"CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN",
                                               "CODCCUSTO", "CODDEPARTAMENTO", "CODFILIAL", "CODDIARIO"}));
  qCtaCxaDef->SetUpdateObject(updSQLCtaCxaDef);

  // cash-account links, kept in the cache until the account is saved
  const QStringList colunasCxaCont =
      PcnColunas({"TIPO", "MUTUO", "PERCENTUAL", "CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO", "CODHISTP",
                  "COMPLHISTORICO", "CODCOLCONTA", "CODCONTA", "CODCXA", "CODCOLCXA", "CODCOLPROP", "CLASSCONTA"});
  // The same code builds both sides, debit with 1 and credit with 2. The number is kept in Tag
  // because the shared handlers receive only the dataset and read the side from it.
  for (int tipo = 1; tipo <= 2; ++tipo) {
    TQXSQuery* q = PcnConsulta(this, tipo == 1 ? "qCxaContDeb" : "qCxaContCred",
                               QStringLiteral("SELECT * FROM FCXACONT WHERE 0=1"), false);
    q->Tag = tipo;
    q->SetCachedUpdates(true);
    TUpdateSQL* u =
        PcnAtualizacao(this, tipo == 1 ? "updsqlCxaContDeb" : "updsqlCxaContCred", QStringLiteral("FCXACONT"),
                       PcnColunas({"CODCOLIGADA", "IDCXACONT"}), colunasCxaCont);
    q->SetUpdateObject(u);
    (tipo == 1 ? qCxaContDeb : qCxaContCred) = q;
    (tipo == 1 ? updsqlCxaContDeb : updsqlCxaContCred) = u;
    // The statement is rebuilt at each opening because its shape depends on the database. The
    // outer join keeps links whose account is not in the chart, with an empty description. The
    // joined columns are for display: they are not in colunasCxaCont and so are not written.
    q->BeforeOpen = [this, q](TDataSet*) {
      // the account's description and short code, when the chart of accounts is there
      QString conta;
      // The text is first used for the extra columns, then for the full SELECT that contains them:
      // with REDUZIDO present the list becomes FCXACONT.*, CCONTA.DESCRICAO, CCONTA.REDUZIDO.
      if (ExisteTabela(q->Database(), QStringLiteral("CCONTA"))) {
        conta = QStringLiteral(", CCONTA.DESCRICAO");
        if (CampoExisteNaTabela(QStringLiteral("CCONTA"), QStringLiteral("REDUZIDO")))
          conta += QStringLiteral(", CCONTA.REDUZIDO");
        conta = QStringLiteral(
                    "SELECT FCXACONT.*%1 FROM FCXACONT LEFT OUTER JOIN CCONTA ON CCONTA.CODCOLIGADA = "
                    "FCXACONT.CODCOLCONTA AND CCONTA.CODCONTA = FCXACONT.CODCONTA")
                    .arg(conta);
      } else {
        conta = QStringLiteral("SELECT FCXACONT.* FROM FCXACONT");
      }
      q->SetSQLText(conta + QStringLiteral(" WHERE FCXACONT.CODCOLIGADA = :CODCOLIGADA AND FCXACONT.CODCOLCXA = "
                                           ":CODCOLCXA AND FCXACONT.CODCXA = :CODCXA AND FCXACONT.TIPO = %1 ORDER BY "
                                           "FCXACONT.IDCXACONT")
                                .arg(q->Tag));
      const bool temCxa = qCtaCxa->Active() && !qCtaCxa->IsEmpty();
      q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
      q->ParamByName(QStringLiteral("CODCOLCXA"))
          ->SetValue(temCxa ? qCtaCxa->FieldByName(QStringLiteral("CODCOLIGADA"))->Value() : QVariant());
      q->ParamByName(QStringLiteral("CODCXA"))
          ->SetValue(temCxa ? qCtaCxa->FieldByName(QStringLiteral("CODCXA"))->Value() : QVariant());
    };
    q->BeforePost = [](TDataSet* D) { PcnArredonda(D); };
    q->OnNewRecord = [this](TDataSet* D) { CxaContNewRecord(D); };
    q->BeforeDelete = [](TDataSet* D) {
      // the link's apportionment goes with it
      TfdmContBx* contBx = fdmContBx();
      // rows already deleted in this save stay in the loaded apportionment; otherwise it is reloaded
      TDataSet* rateio =
          contBx->qContRat->Active() && TfdmContBx::TipoAtual() == ocContaCaixa && contBx->qContRat->UpdatesPending()
              ? contBx->qContRat
              : nullptr;
      contBx->ExcluiRateioContabil(ocContaCaixa, D, rateio);
    };
    q->AfterDelete = [this](TDataSet* D) {
      // Removing a link only reaches the cache. The account is put in edit because its post is
      // what triggers GravaContaCaixa; without this, a user who only deleted links would have
      // nothing to save.
      AtualizaTotais(D, D->Tag, ocContaCaixa);
      if (qCtaCxa->Active() && !PcnEditando(qCtaCxa))
        qCtaCxa->Edit();
    };
    q->OnUpdateRecord = [](TDataSet* D, TUpdateKind K, TUpdateAction& A) {
      // Writing is delegated to the shared module, which also holds the SomenteExclusoes flag that
      // PcnGravaLigacoes switches between its two passes. A link set saved through that function
      // needs this handler.
      fdmContBx()->qLanContDebUpdateRecord(D, K, A);
    };
    q->OnUpdateError = [this](TDataSet* D, EDatabaseError& E, TUpdateKind K, TUpdateAction& A) {
      ContUpdateError(D, E, K, A);
    };
  }

  qContaCxa = PcnConsulta(this, "qContaCxa",
                          QStringLiteral("SELECT * FROM FCXA WHERE CODCOLIGADA = :CODCOLIGADA OR CODCOLIGADA = 0"));
  qContaCxa->BeforeOpen = [this](TDataSet*) {
    qContaCxa->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  };
  LookCXA = PcnConsulta(this, "LookCXA", QStringLiteral("SELECT * FROM FCXA"), false);
  LookCXA->BeforeOpen = [this](TDataSet*) {
    QString hint, filtro;
    GetNoLockHint(hint);
    FiltroColigadaCliFor(filtro);
    LookCXA->SetSQLText(QStringLiteral("SELECT * FROM FCXA %1 WHERE %2").arg(hint, filtro));
  };

  // bank accounts
  qConta = PcnConsulta(this, "qConta",
                       QStringLiteral("SELECT * FROM FCONTA WHERE CODCOLIGADA = :CodColigada OR (:PermitirColGlobal = "
                                      "1 AND CODCOLIGADA = 0)"));
  qConta->BeforeOpen = [this](TDataSet*) {
    qConta->ParamByName(QStringLiteral("CodColigada"))->SetAsInteger(CodColigadaAtual());
    // The parameter opens or closes the second half of the condition: with 1 the accounts of
    // company 0 are read as well, with 0 only those of the current company.
    qConta->ParamByName(QStringLiteral("PermitirColGlobal"))->SetAsInteger(ParametrosPecuno()->AceitaCfoGlobal ? 1 : 0);
  };
  qConta->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  };
  qConta->BeforePost = [](TDataSet* D) {
    TField* cedente = D->FieldByName(QStringLiteral("CGCCEDENTE"));
    const QString texto = cedente->AsString().trimmed();
    // A blank document is valid and is stored as NULL, so the checks below see only filled values.
    if (texto.isEmpty()) {
      if (PcnEditando(D) && !cedente->IsNull())
        cedente->Clear();
      return;
    }
    // Punctuation is removed before checking, so 12.345/6-7 is tested as 1234567. It is enough for
    // one of the three document rules to accept the digits; if none does, Abort stops the post
    // without a second message and the row stays in edit.
    QString digitos = texto;
    digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (!ValidaCNPJ(digitos) && !ValidaCPF(digitos) && !ValidaDocumento12(digitos)) {
      MessageDlg(QStringLiteral("Valor inválido de CNPJ / CPF / CEI."), mtWarning, {mbOK});
      Abort();
    }
    QString formatado;
    FormataCgcCpf(digitos, formatado);
    // The formatted text replaces what was typed, so the same document is stored in one form
    // whether or not the user entered the punctuation.
    if (PcnEditando(D))
      cedente->SetAsString(formatado);
  };

  qContaConveniada =
      PcnConsulta(this, "qContaConveniada",
                  QStringLiteral("SELECT * FROM FCONTA WHERE NUMAGENCIA = :pNUMAGENCIA AND NUMBANCO = :pNUMBANCO AND "
                                 "(CODCOLIGADA = 0 OR CODCOLIGADA = :pCODCOLIGADA)"));
  qCCorrente = PcnConsulta(this, "qCCorrente",
                           QStringLiteral("SELECT * FROM FCONTA WHERE CODCOLIGADA = :CODCOLIGADA AND NUMBANCO = "
                                          ":NUMBANCO AND NUMAGENCIA = :NUMAGENCIA"),
                           false);

  // banks and agencies
  qBan = PcnConsulta(this, "qBan", QStringLiteral("SELECT * FROM  GBANCO"));
  qAgencia = PcnConsulta(this, "qAgencia", QStringLiteral("SELECT * FROM GAGENCIA WHERE NUMBANCO = :NUMBANCO"));
  // detail of the current bank
  qAgencia->BeforeOpen = [this](TDataSet*) {
    const bool temBanco = qBan->Active() && !qBan->IsEmpty();
    qAgencia->ParamByName(QStringLiteral("NUMBANCO"))
        ->SetValue(temBanco ? qBan->FieldByName(QStringLiteral("NUMBANCO"))->Value() : QVariant());
  };
  qBan->AfterScroll = [this](TDataSet*) {
    // Reopening makes BeforeOpen read the new bank's number. A closed agency set stays closed, so
    // moving through banks costs nothing when no form shows agencies.
    if (qAgencia->Active()) {
      qAgencia->Close();
      qAgencia->Open();
    }
  };
  qLookBanco = PcnConsulta(this, "qLookBanco", QStringLiteral("SELECT * FROM GBANCO"), false);
  qLookAgencia = PcnConsulta(this, "qLookAgencia", QStringLiteral("SELECT * FROM GAGENCIA"), false);
  qLookBanco->AfterScroll = [this](TDataSet* D) {
    // Unlike qAgencia, this pair narrows rows by filter: qLookAgencia is opened over the agencies
    // of every bank and only the filter changes as the bank does, for example NUMBANCO='001'.
    qLookAgencia->SetFilter(
        QStringLiteral("NUMBANCO='%1'").arg(D->FieldByName(QStringLiteral("NUMBANCO"))->AsString()));
    qLookAgencia->SetFiltered(true);
  };

  // document types
  qTdo =
      PcnConsulta(this, "qTdo",
                  QStringLiteral("SELECT * FROM  FTDO WHERE CODCOLIGADA =:CODCOLIGADA ORDER BY CODCOLIGADA, CODTDO"));
  qTdo->BeforeOpen = [this](TDataSet*) {
    qTdo->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  };
  qTdo->OnNewRecord = [this](TDataSet* D) { TdoNewRecord(D); };
  // After a post, cancel or delete the list is read again in its ORDER BY, and ReabreTipoDoc tries
  // to return to the same type.
  qTdo->AfterPost = [this](TDataSet*) { ReabreTipoDoc(); };
  qTdo->AfterCancel = [this](TDataSet*) { ReabreTipoDoc(); };
  qTdo->AfterDelete = [this](TDataSet*) { ReabreTipoDoc(); };
  qTdo->AfterScroll = [this](TDataSet*) {
    // The link sets are opened here even if they were closed, so moving to a document type is
    // enough to load its links, and their AfterOpen refreshes the totals.
    for (TQXSQuery* q : {qTdoContDeb, qTdoContCred}) {
      q->Close();
      q->Open();
    }
  };
  const char* contas[] = {"qTdoContDeb", "qTdoContCred"};
  for (int tipo = 1; tipo <= 2; ++tipo) {
    TQXSQuery* q =
        PcnConsulta(this, contas[tipo - 1],
                    QStringLiteral("SELECT * FROM FTDOCONT WHERE CODCOLIGADA=:CODCOLIGADA AND CODTDO=:CODTDO AND "
                                   "TIPO=:TIPO ORDER BY IDTDOCONT"));
    q->Tag = tipo;
    (tipo == 1 ? qTdoContDeb : qTdoContCred) = q;
    q->BeforeOpen = [this, q](TDataSet*) {
      const bool temTdo = qTdo->Active() && !qTdo->IsEmpty();
      q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
      q->ParamByName(QStringLiteral("CODTDO"))
          ->SetValue(temTdo ? qTdo->FieldByName(QStringLiteral("CODTDO"))->Value() : QVariant());
      q->ParamByName(QStringLiteral("TIPO"))->SetAsInteger(q->Tag);
    };
    q->AfterOpen = [this](TDataSet* D) { AtualizaTotais(D, D->Tag, ocTipoDoc); };
    q->AfterPost = [this](TDataSet* D) { AtualizaTotais(D, D->Tag, ocTipoDoc); };
    q->AfterDelete = [this](TDataSet* D) { AtualizaTotais(D, D->Tag, ocTipoDoc); };
    q->OnNewRecord = [this](TDataSet* D) { TdoContNewRecord(D); };
    // a link goes with its apportionment
    q->BeforeDelete = [](TDataSet* D) {
      // These links are written directly, without cached updates, so their apportionment is
      // removed by SQL at once and before the link, while its IDTDOCONT can still be read from the
      // row.
      ExecSQLCommandDB(static_cast<TQXSQuery*>(D)->Database(),
                       QStringLiteral("DELETE FROM FTDORAT WHERE CODCOLIGADA = :1 AND IDTDOCONT = :2"),
                       {D->FieldByName(QStringLiteral("CODCOLIGADA"))->Value(),
                        D->FieldByName(QStringLiteral("IDTDOCONT"))->Value()});
    };
  }

  // optional tables
  for (int n = 1; n <= 5; ++n) {
    // Everything about the five tables derives from the number: for n = 3 the table is FTB3, the
    // key CODTB3PCN and the slots tTabOp[2] and QTbPcn[2]. The names are copied into the handlers
    // because they end with each turn of the loop.
    const QString tabela = QStringLiteral("FTB%1").arg(n);
    const QString chave = QStringLiteral("CODTB%1PCN").arg(n);
    TQXSQuery* t =
        PcnConsulta(this, "",
                    QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODCOLIGADA, %2")
                        .arg(tabela, chave));
    t->setObjectName(QStringLiteral("tTabOp%1").arg(n));
    tTabOp[n - 1] = t;
    t->BeforeOpen = [t](TDataSet*) { t->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual()); };
    t->OnNewRecord = [](TDataSet* D) {
      D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
      D->FieldByName(QStringLiteral("PERMITELANC"))->SetAsInteger(1);
      D->FieldByName(QStringLiteral("ATIVO"))->SetAsInteger(1);
    };
    t->BeforeEdit = [this](TDataSet* D) {
      TField* f = D->FieldByName(QStringLiteral("PERMITELANC"));
      // Remembers the value before the user changes it, with NULL counting as allowed, so that
      // VerificaPermiteLanc can tell a real change to "not allowed". The field is shared by the
      // five tables and holds the value of the one last put in edit.
      PermiteLancAnterior = f->IsNull() ? 1 : f->AsInteger();
    };
    t->BeforePost = [this, tabela, chave](TDataSet* D) { VerificaPermiteLanc(D, tabela, chave); };
    if (n == 1)
      t->AfterOpen = [](TDataSet* D) {
        // a department belongs to its branch
        D->FieldByName(QStringLiteral("CODFILIAL"))->OnChange = [D](TField*) {
          // A department code means something only together with its branch, so a department kept
          // after the branch changes could point to another branch's department or to none.
          D->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->Clear();
        };
      };
    TQXSQuery* l =
        PcnConsulta(this, "", QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :CODCOLIGADA").arg(tabela), false);
    l->setObjectName(n == 3 || n == 5 ? QStringLiteral("QTB%1Pcn").arg(n) : QStringLiteral("QTb%1Pcn").arg(n));
    QTbPcn[n - 1] = l;
    l->BeforeOpen = [l](TDataSet*) {
      l->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
      if (!ParametrosPecuno()->MostrarTbOpQNPermiteLan) {
        const QString condicao = QStringLiteral(" (PERMITELANC = 1 OR PERMITELANC IS NULL) ");
        const QString filtro = l->Filter();
        // The condition is added only when missing, since this runs at each opening and the filter
        // would otherwise grow every time. A filter set by a form is kept and joined with AND.
        // Rows with a NULL permission count as allowed, as in BeforeEdit.
        if (!filtro.contains(condicao))
          l->SetFilter(filtro.trimmed().isEmpty() ? condicao : filtro + QStringLiteral(" AND ") + condicao);
        l->SetFiltered(true);
      }
    };
  }

  // table 2 with its links
  QTb2 = PcnConsulta(this, "QTb2",
                     QStringLiteral("SELECT CODCOLIGADA, CODTB2PCN, DESCRICAO, CAMPOLIVRE, EMITERECIBOAD, "
                                    "CADASTRACHEQUE, CODEVENTO, CODEVENTOBX FROM FTB2 WHERE CODCOLIGADA = "
                                    ":CODCOLIGADA ORDER BY CODTB2PCN"),
                     false);
  QTb2->SetCachedUpdates(true);
  uTabOp2 = PcnAtualizacao(this, "uTabOp2", QStringLiteral("FTB2"), PcnColunas({"CODCOLIGADA", "CODTB2PCN"}),
                           PcnColunas({"DESCRICAO", "CAMPOLIVRE", "EMITERECIBOAD", "CADASTRACHEQUE", "CODEVENTO",
                                       "CODEVENTOBX"}));
  QTb2->SetUpdateObject(uTabOp2);
  QTb2->BeforeOpen = [this](TDataSet*) {
    QTb2->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  };
  QTb2->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  };
  QTb2->AfterScroll = [this](TDataSet*) { ReabreContasTb2(); };
  // Table 2 can be browsed through either dataset, and both reload the links. The links take their
  // key from QTb2, so that is the row they follow in both cases.
  tTabOp[1]->AfterScroll = [this](TDataSet*) { ReabreContasTb2(); };
  QTb2->AfterPost = [this](TDataSet*) { GravaTb2(false); };
  QTb2->BeforeDelete = [this](TDataSet* D) {
    // the row's links go in the same transaction as the row
    TDatabase* db = QTb2->Database();
    // This transaction stays open on purpose: GravaTb2(true), called after the row leaves the
    // dataset, writes the deletion and commits both together. If removing the links fails, the
    // rollback and the rethrow keep the row.
    db->StartTransaction();
    try {
      ExcluiContabilizacao(D, ocTabOpFin1 + 1);
    } catch (...) {
      db->Rollback();
      throw;
    }
  };
  QTb2->AfterDelete = [this](TDataSet*) { GravaTb2(true); };
  QTb2->OnUpdateError = [this](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction& A) {
    QString mensagem;
    // The readable text is kept for GravaTb2, which shows it in place of the exception's message.
    // uaAbort then stops the whole save instead of going on to the next row.
    MsgErroGravacao = MensagemErroTb2(BDEErrorCode(E, mensagem), E.Message());
    A = uaAbort;
  };
  const QStringList colunasTb2Cont =
      PcnColunas({"TIPO", "PERCENTUAL", "CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO", "CODHISTP", "COMPLHISTORICO",
                  "CODTB2PCN", "CODCOLCONTA", "CODCONTA", "CLASSCONTA"});
  for (int tipo = 1; tipo <= 2; ++tipo) {
    TQXSQuery* q = PcnConsulta(this, tipo == 1 ? "qTb2PcnContDeb" : "qTb2PcnContCred",
                               QStringLiteral("SELECT * FROM FTB2CONT WHERE CODCOLIGADA=:CodColigada AND "
                                              "CODTB2PCN=:CodTb2Pcn AND TIPO = %1 ORDER BY IDTB2PCNCONT")
                                   .arg(tipo),
                               false);
    q->Tag = tipo;
    q->SetCachedUpdates(true);
    TUpdateSQL* u = PcnAtualizacao(this, tipo == 1 ? "uTb2PcnDeb" : "uTb2PcnCred", QStringLiteral("FTB2CONT"),
                                   PcnColunas({"CODCOLIGADA", "IDTB2PCNCONT"}), colunasTb2Cont);
    q->SetUpdateObject(u);
    (tipo == 1 ? qTb2PcnContDeb : qTb2PcnContCred) = q;
    (tipo == 1 ? uTb2PcnDeb : uTb2PcnCred) = u;
    auto* descricao = new TStringField(q);
    descricao->FieldName = QStringLiteral("DESCRICAO");
    descricao->FieldKind = fkCalculated;
    descricao->Size = 30;
    descricao->SetDataSet(q);
    q->OnCalcFields = [this](TDataSet* D) {
      // The lookup moves the cursor of LookCta. With the chart closed, or an account not found in
      // it, the description stays blank; ReabreContasTb2 loads the links only while the chart is
      // open.
      if (LookCta->Active() && LookCta->Locate(QStringLiteral("CODCOLIGADA;CODCONTA"),
                                               QVariantList{D->FieldByName(QStringLiteral("CODCOLCONTA"))->Value(),
                                                            D->FieldByName(QStringLiteral("CODCONTA"))->Value()}))
        D->FieldByName(QStringLiteral("DESCRICAO"))
            ->SetAsString(LookCta->FieldByName(QStringLiteral("DESCRICAO"))->AsString());
    };
    q->OnNewRecord = [this](TDataSet* D) {
      D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
      D->FieldByName(QStringLiteral("CODTB2PCN"))->SetValue(QTb2->FieldByName(QStringLiteral("CODTB2PCN"))->Value());
      D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(D->Tag);
      // The identifier is drawn when the row is created, not when it is saved, because the
      // apportionment rows refer to the link by it while both are still in the cache.
      D->FieldByName(QStringLiteral("IDTB2PCNCONT"))
          ->SetAsInteger(QXSAutoInc()->NextValueSistema(QStringLiteral("IDTB2PCNCONT"), QStringLiteral("T")));
    };
    auto editaTb2 = [this](TDataSet*) {
      // the row's save carries its links
      if (!PcnEditando(QTb2))
        QTb2->Edit();
      QTb2->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
    };
    q->AfterPost = editaTb2;
    q->BeforeDelete = [this, editaTb2](TDataSet* D) {
      editaTb2(D);
      // The filter narrows the cached apportionment to this link, and each deletion takes a row
      // out of view, so the loop ends when none is left. TIPO is part of the test besides the
      // identifier. Nothing reaches the database until GravaTb2, which lifts the filter before
      // writing.
      qTb2PcnContRat->SetFilter(QStringLiteral("TIPO = %1 AND IDTB2PCNCONT = %2")
                                    .arg(D->FieldByName(QStringLiteral("TIPO"))->AsInteger())
                                    .arg(D->FieldByName(QStringLiteral("IDTB2PCNCONT"))->AsInteger()));
      qTb2PcnContRat->SetFiltered(true);
      qTb2PcnContRat->First();
      while (!qTb2PcnContRat->IsEmpty())
        qTb2PcnContRat->Delete();
    };
  }
  qTb2PcnContRat =
      PcnConsulta(this, "qTb2PcnContRat",
                  QStringLiteral("SELECT CODCOLIGADA, IDTB2PCNCONT, CODTB2PCN, TIPO, CODCOLCONTA, CODCONTA, "
                                 "CODCOLCONTAGER, CODCONTAGER, PERCENTUAL FROM FTB2RAT WHERE CODCOLIGADA = "
                                 ":CODCOLIGADA AND CODTB2PCN = :CodTb2Pcn"),
                  false);
  qTb2PcnContRat->SetCachedUpdates(true);
  uTb2PcnContRat = PcnAtualizacao(this, "uTb2PcnContRat", QStringLiteral("FTB2RAT"),
                                  PcnColunas({"CODCOLIGADA", "IDTB2PCNCONT", "CODCOLCONTAGER", "CODCONTAGER"}),
                                  PcnColunas({"CODTB2PCN", "TIPO", "CODCOLCONTA", "CODCONTA", "PERCENTUAL"}));
  qTb2PcnContRat->SetUpdateObject(uTb2PcnContRat);
  for (TQXSQuery* q : {qTb2PcnContDeb, qTb2PcnContCred, qTb2PcnContRat}) {
    q->BeforeOpen = [this, q](TDataSet*) {
      const bool temTb2 = QTb2->Active() && !QTb2->IsEmpty();
      // Set by position because the statements spell the company parameter differently:
      // CodColigada in the links, CODCOLIGADA in the apportionment. It must remain the first
      // parameter of all three.
      q->Params()->Items(0)->SetAsInteger(CodColigadaAtual());
      q->ParamByName(QStringLiteral("CodTb2Pcn"))
          ->SetValue(temTb2 ? QTb2->FieldByName(QStringLiteral("CODTB2PCN"))->Value() : QVariant());
    };
    q->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { Tb2ContUpdateRecord(D, K, A); };
    q->OnUpdateError = [this](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction& A) {
      QString mensagem;
      MsgErroGravacao = MensagemErroContaTb2(BDEErrorCode(E, mensagem), E.Message());
      A = uaAbort;
    };
  }

  // cost-centre links
  for (int tipo = 1; tipo <= 2; ++tipo) {
    TQXSQuery* q = PcnConsulta(this, tipo == 1 ? "qCCuContDeb" : "qCCuContCred",
                               QStringLiteral("SELECT * FROM TCCUSTOCONT WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                              "CODCCUSTO=:CODCCUSTO AND TIPO=:TIPO"),
                               false);
    q->Tag = tipo;
    q->SetCachedUpdates(true);
    TUpdateSQL* u = PcnAtualizacao(this, tipo == 1 ? "updsqlCCuDeb" : "updsqlCCuCred", QStringLiteral("TCCUSTOCONT"),
                                   PcnColunas({"CODCOLIGADA", "IDCCUSTOCONT"}),
                                   PcnColunas({"TIPO", "PERCENTUAL", "CODFILIAL", "CODDEPARTAMENTO", "CODCCUSTO",
                                               "CODHISTP", "COMPLHISTORICO", "CODCOLCONTA", "CODCONTA", "CLASSCONTA"}));
    q->SetUpdateObject(u);
    (tipo == 1 ? qCCuContDeb : qCCuContCred) = q;
    (tipo == 1 ? updsqlCCuDeb : updsqlCCuCred) = u;
    // The cost centre comes from another module, which may not exist or may be closed. The empty
    // text then used as the code matches no ordinary centre, so the links open empty.
    auto centro = []() {
      TDataSet* c = RAdmCCusto ? RAdmCCusto->CCusto : nullptr;
      return c && c->Active() && !c->IsEmpty() ? c->FieldByName(QStringLiteral("CODCCUSTO"))->AsString() : QString();
    };
    q->BeforeOpen = [q, centro](TDataSet*) {
      q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
      q->ParamByName(QStringLiteral("CODCCUSTO"))->SetAsString(centro());
      q->ParamByName(QStringLiteral("TIPO"))->SetAsInteger(q->Tag);
    };
    q->OnNewRecord = [this, centro](TDataSet* D) {
      // the proposal completes the total to 100 %, from the value, never its text
      Currency total;
      if (!wTblTotais->IsEmpty())
        total = wTblTotais->FieldByName(D->Tag == 1 ? QStringLiteral("TotalDebito") : QStringLiteral("TotalCredito"))
                    ->AsCurrency();
      D->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsCurrency(Currency::FromInt(100) - total);
      fdmContBx()->IniciaContabil(D, centro(), ocCCusto, QString());
      // Set after IniciaContabil, so the side given by Tag is what remains whatever that call puts
      // in the row.
      D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(D->Tag);
    };
    q->AfterOpen = [this](TDataSet* D) { AtualizaTotais(D, D->Tag, ocCCusto); };
    q->AfterPost = [this](TDataSet* D) { AtualizaTotais(D, D->Tag, ocCCusto); };
    q->BeforeDelete = [](TDataSet* D) { fdmContBx()->ExcluiRateioContabil(ocCCusto, D, nullptr); };
    q->OnUpdateRecord = [](TDataSet* D, TUpdateKind K, TUpdateAction& A) {
      fdmContBx()->qLanContDebUpdateRecord(D, K, A);
    };
    q->OnUpdateError = [this](TDataSet* D, EDatabaseError& E, TUpdateKind K, TUpdateAction& A) {
      ContUpdateError(D, E, K, A);
    };
  }

  // lookups
  qLookFil =
      PcnConsulta(this, "qLookFil", QStringLiteral("SELECT * FROM GFILIAL WHERE CODCOLIGADA = :CODCOLIGADA"), false);
  qLookDep =
      PcnConsulta(this, "qLookDep", QStringLiteral("SELECT * FROM GDEPTO WHERE CODCOLIGADA = :CODCOLIGADA"), false);
  qLookCCu =
      PcnConsulta(this, "qLookCCu", QStringLiteral("SELECT * FROM GCCUSTO WHERE CODCOLIGADA = :CODCOLIGADA"), false);
  qCCusto = PcnConsulta(this, "qCCusto",
                        QStringLiteral("SELECT CODCCUSTO, NOME, ATIVO FROM GCCUSTO WHERE PERMITELANC = 'T' AND "
                                       "CODCOLIGADA= :CODCOLIGADA"),
                        false);
  qDepto = PcnConsulta(this, "qDepto",
                       QStringLiteral("SELECT CODFILIAL, CODDEPARTAMENTO, NOME, ATIVO FROM GDEPTO WHERE (CODCOLIGADA= "
                                      ":CODCOLIGADA)"),
                       false);
  LookCta = PcnConsulta(this, "LookCta",
                        QStringLiteral("SELECT CODCOLIGADA, CODCONTA, DESCRICAO, RATEIO FROM CCONTA WHERE CODCOLIGADA "
                                       "= :CodColigada"),
                        false);
  qLookEvc = PcnConsulta(this, "qLookEvc",
                         QStringLiteral("SELECT * FROM TEVENTOSCONT WHERE CODCOLIGADA = :CODCOLIGADA AND CODAPLIC = "
                                        ":CODAPLIC AND INATIVO = :INATIVO AND EXISTS (SELECT CODCOLIGADA FROM TITMEVC "
                                        "WHERE TITMEVC.CODCOLIGADA = TEVENTOSCONT.CODCOLIGADA AND TITMEVC.CODEVENTO "
                                        "= TEVENTOSCONT.CODEVENTO AND TITMEVC.INCIDENCIA <> :INCIDENCIA) ORDER BY "
                                        "NUMEVENTO"),
                         false);
  LookDiarioPtg = PcnConsulta(this, "LookDiarioPtg",
                              QStringLiteral("SELECT * FROM CPDIARIOPTG WHERE CODCOLIGADA =:COLIGADA"), false);
  for (TQXSQuery* q : {qLookDep, qLookCCu, qCCusto, qDepto}) {
    q->SetFilter(QStringLiteral("ATIVO = 'T'"));
    q->SetFiltered(true);
  }
  for (TQXSQuery* q : {qLookFil, qLookDep, qLookCCu, qCCusto, qDepto, LookCta, qLookEvc, LookDiarioPtg})
    q->BeforeOpen = [q](TDataSet*) {
      // The first parameter is the company in every one of these statements, under different names
      // (CODCOLIGADA, CodColigada, COLIGADA), hence the access by position. The other parameters
      // are looked up by name and filled only where the statement has them, which here means
      // qLookEvc.
      q->Params()->Items(0)->SetAsInteger(CodColigadaAtual());
      if (TParam* p = q->Params()->FindParam(QStringLiteral("CODAPLIC")))
        p->SetAsString(QStringLiteral("F"));
      if (TParam* p = q->Params()->FindParam(QStringLiteral("INATIVO")))
        p->SetAsInteger(0);
      if (TParam* p = q->Params()->FindParam(QStringLiteral("INCIDENCIA")))
        p->SetAsString(QStringLiteral("A"));
    };
  // Replaces the handler the loop above has just given to this query, so it has to set the company
  // again. The loop must stay before it, or the permission filter would be lost.
  qLookCCu->BeforeOpen = [this](TDataSet*) {
    qLookCCu->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
    if (!ParametrosPecuno()->VisualizarLookupsTodosCCU) {
      const QString condicao = QStringLiteral("  PERMITELANC = 'T' ");
      const QString filtro = qLookCCu->Filter();
      // Joined to the filter on active centres already set above, and only once, since the handler
      // runs at every opening. Both conditions then apply: active and open to entries.
      if (!filtro.contains(condicao))
        qLookCCu->SetFilter(filtro.trimmed().isEmpty() ? condicao : filtro + QStringLiteral(" AND ") + condicao);
      qLookCCu->SetFiltered(true);
    }
  };
  // inactive ones cannot be chosen but still show on existing records
  for (TQXSQuery* q : {qLookCCu, qLookDep, qCCusto, qDepto})
    LookupsFiltradosNaEdicao().Add(q);
  // names of table 1's branch, department and cost centre
  const struct {
    const char* Nome;
    TQXSQuery* Origem;
    const char* Chaves;
    const char* Legenda;
  } nomesTb1[] = {{"NomeFilial", qLookFil, "CODFILIAL", "Filial"},
                  {"NomeDepto", qDepto, "CODFILIAL;CODDEPARTAMENTO", "Departamento"},
                  {"NomeCCusto", qCCusto, "CODCCUSTO", "Centro de Custo"}};
  // Lookup fields are for display only and are matched on columns that have the same names on both
  // sides. The department needs branch and department together, since its code alone can repeat
  // between branches. The sources must already have been created when this loop runs.
  for (const auto& n : nomesTb1) {
    auto* f = new TStringField(tTabOp[0]);
    f->FieldName = QString::fromLatin1(n.Nome);
    f->FieldKind = fkLookup;
    f->Size = 60;
    f->DisplayLabel = QString::fromUtf8(n.Legenda);
    f->LookupDataSet = n.Origem;
    f->KeyFields = QString::fromLatin1(n.Chaves);
    f->LookupKeyFields = QString::fromLatin1(n.Chaves);
    f->LookupResultField = QStringLiteral("NOME");
    f->SetDataSet(tTabOp[0]);
  }

  // entries
  qLan = PcnConsulta(this, "qLan",
                     QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = :pCODCOLIGADA AND IDLAN = :pIDLAN"));
  qLan->BeforePost = [](TDataSet* D) { AtribuiUsuarioDataAlteracao(D); };

  // in memory
  wTblTotais = new TClientDataSet(this);
  wTblTotais->setObjectName(QStringLiteral("wTblTotais"));
  wTblTotais->FieldDefs()->Add(QStringLiteral("TotalDebito"), ftCurrency);
  wTblTotais->FieldDefs()->Add(QStringLiteral("TotalCredito"), ftCurrency);
  wTblTotais->FieldDefs()->Add(QStringLiteral("Diferenca"), ftCurrency);
  wTblTotais->CreateDataSet();
  // Computed at each post, so code that changes a total needs no step of its own: debits of 100.00
  // and credits of 60.00 give 40.00, and the result is negative when credits are larger.
  wTblTotais->BeforePost = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("Diferenca"))
        ->SetAsCurrency(D->FieldByName(QStringLiteral("TotalDebito"))->AsCurrency() -
                        D->FieldByName(QStringLiteral("TotalCredito"))->AsCurrency());
  };
  LookPagRec = PcnTabela(this, "LookPagRec", {{"CODIGO", 1}, {"DESCRICAO", 60}});
  PcnLinhas(LookPagRec, {{QStringLiteral("1"), "A Receber"},
                         {QStringLiteral("2"), "A Pagar"},
                         {QStringLiteral("3"), "A Pagar e A Receber"}});
  LookSeq = PcnTabela(this, "LookSeq", {{"CODIGO", 1}, {"DESCRICAO", 60}});
  PcnLinhas(LookSeq, {{QStringLiteral("L"), "Letras"}, {QStringLiteral("N"), "Números"}});
  tblCPMFAutomatico = PcnTabela(this, "tblCPMFAutomatico", {{"Codigo", 0}, {"Descricao", 40}});
  PcnLinhas(tblCPMFAutomatico, {{0, "Não Utiliza"}, {1, "Automático"}, {2, "Usar Parâmetro Sistema"}});
}

TfdmPcn::~TfdmPcn()
{
  // Done before the queries themselves are destroyed as children of this module, so that the
  // shared list holds no dangling pointers.
  for (TQXSQuery* q : {qLookCCu, qLookDep, qCCusto, qDepto})
    LookupsFiltradosNaEdicao().Remove(q);
  if (fdmPcn == this)
    fdmPcn = nullptr;
}

void TfdmPcn::AtualizaTotais(TDataSet* DataSet, int TipoConta, int TipoContabil)
{
  // The table keeps a single row that is appended the first time and edited afterwards, so the
  // total of the other side survives. A row already in edit is used as it is.
  if (!PcnEditando(wTblTotais)) {
    if (wTblTotais->IsEmpty())
      wTblTotais->Append();
    else
      wTblTotais->Edit();
  }
  // Only the side being recalculated is touched. With any other TipoConta the totals stay, and the
  // post below still refreshes the difference.
  if (TipoConta == 1 || TipoConta == 2)
    wTblTotais->FieldByName(TipoConta == 1 ? QStringLiteral("TotalDebito") : QStringLiteral("TotalCredito"))
        ->SetAsCurrency(fdmContBx()->SomaValoresRateio(DataSet, TipoContabil));
  wTblTotais->Post();
}

void TfdmPcn::ExcluiContabilizacao(TDataSet* DataSet, int TipoContabil)
{
  QString contab, rateio, chave;
  // Kinds without tables here are ignored without an error, so callers need not test the kind
  // first.
  if (!PcnTabelasContabeis(TipoContabil, contab, rateio, chave))
    return;
  const QVariantList valores{CodColigadaAtual(), DataSet->FieldByName(chave)->AsString()};
  // The apportionment goes before the links it belongs to. For kind 201 this deletes from FTB2RAT
  // and then from FTB2CONT by company and CODTB2PCN. The names come from PcnTabelasContabeis,
  // while the values are passed as parameters.
  for (const QString& tabela : {rateio, contab})
    ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(tabela, chave), valores);
}

void TfdmPcn::VerificaPermiteLanc(TDataSet* DataSet, const QString& Tabela, const QString& CampoChave)
{
  // A new row cannot have entries yet, so only changes to existing rows are examined. The costly
  // test further down is reached only when the permission moves away from its earlier value to
  // something other than 1, for example from 1 to 0.
  if (DataSet->State() != dsEdit)
    return;
  TField* permite = DataSet->FieldByName(QStringLiteral("PERMITELANC"));
  if (permite->IsNull())
    permite->SetAsInteger(1);
  if (permite->AsInteger() == PermiteLancAnterior || permite->AsInteger() == 1)
    return;
  MessageDlg(QStringLiteral("O sistema irá verificar se há lançamentos para a Tabela.") + QLatin1Char('\n') +
                 QStringLiteral("Este procedimento poderá levar alguns minutos. Aguarde..."),
             mtWarning, {mbOK});
  // Tabela and CampoChave come from this module, never from the user
  if (!ExclusaoPermitida(static_cast<TQXSQuery*>(DataSet)->Database(),
                         QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2").arg(Tabela, CampoChave),
                         {DataSet->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                          DataSet->FieldByName(CampoChave)->AsString()})) {
    // The permission is restored before raising, so the row stays in edit with an acceptable value
    // and can be posted again as it stands.
    permite->SetAsInteger(1);
    throw Exception(QStringLiteral("O registro já tem lançamento(s) associado(s).") + QLatin1Char('\n') +
                    QStringLiteral("Logo, deve permitir lançamentos."));
  }
}

void TfdmPcn::ReabreTipoDoc()
{
  // The code is saved before closing, as the current row is lost then. After a deletion it is that
  // of the neighbouring row the cursor moved to; after a cancelled insert it may be empty, and no
  // search is made.
  const QString codigo =
      qTdo->Active() && !qTdo->IsEmpty() ? qTdo->FieldByName(QStringLiteral("CODTDO"))->AsString() : QString();
  qTdo->DisableControls();
  try {
    qTdo->Close();
    qTdo->Open();
    if (!codigo.isEmpty())
      qTdo->Locate(QStringLiteral("CODCOLIGADA;CODTDO"), QVariantList{CodColigadaAtual(), codigo});
  } catch (...) {
    // Both ways out re-enable the controls, because the disabling is counted: one call left
    // unmatched would keep the grids frozen for the life of the dataset.
    qTdo->EnableControls();
    throw;
  }
  qTdo->EnableControls();
}

void TfdmPcn::CfoNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  D->FieldByName(QStringLiteral("ATIVO"))->SetAsInteger(1);
  // Code 3 is the one LookPagRec describes as both payable and receivable. Columns read with
  // FieldByName must be in the caller's statement; those sought with FindField may be missing from
  // it.
  D->FieldByName(QStringLiteral("PAGREC"))->SetAsInteger(3);
  D->FieldByName(QStringLiteral("LIMITECREDITO"))->SetAsCurrency(Currency());
  if (TField* f = D->FindField(QStringLiteral("VALORULTIMOLAN")))
    f->SetAsCurrency(Currency());
  for (const char* c : {"DATACRIACAO", "DATAULTALTERACAO"})
    if (TField* f = D->FindField(QString::fromLatin1(c)))
      f->SetAsDateTime(ColigadaAtual.DataBase.startOfDay());
  if (TField* f = D->FindField(QStringLiteral("CFOIMOB")))
    f->SetAsInteger(0);
}

void TfdmPcn::CfoErro(TDataSet*, EDatabaseError& E, TUpdateKind Kind)
{
  QString mensagem;
  // Only informs the user. The handler that calls it sets uaFail afterwards, so the save still
  // fails and GravaCliFor rolls back.
  const int codigo = BDEErrorCode(E, mensagem);
  MessageDlg(MensagemErroCliFor(codigo, Kind, E.Message()), mtWarning, {mbOK});
}

void TfdmPcn::CfoDefNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  // The keys are copied from the customer/supplier as it stands now; if its code has not been
  // typed yet they remain NULL and CfoDefBeforePost fills them later.
  D->FieldByName(QStringLiteral("CODCOLCFO"))->SetValue(qCfo->FieldByName(QStringLiteral("CODCOLIGADA"))->Value());
  D->FieldByName(QStringLiteral("CODCFO"))->SetValue(qCfo->FieldByName(QStringLiteral("CODCFO"))->Value());
}

void TfdmPcn::CfoDefBeforePost(TDataSet* D)
{
  PcnVaziosParaNulo(D, kPcnCodigosDefault);
  // Last chance to complete the keys, for defaults started before the customer/supplier had its
  // code. Keys already filled are kept.
  if (D->FieldByName(QStringLiteral("CODCOLCFO"))->IsNull())
    D->FieldByName(QStringLiteral("CODCOLCFO"))->SetValue(qCfo->FieldByName(QStringLiteral("CODCOLIGADA"))->Value());
  if (D->FieldByName(QStringLiteral("CODCFO"))->IsNull())
    D->FieldByName(QStringLiteral("CODCFO"))->SetValue(qCfo->FieldByName(QStringLiteral("CODCFO"))->Value());
}

void TfdmPcn::CtaCxaNewRecord(TDataSet* D)
{
  auto f = [D](const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); };
  f("CODCOLIGADA")->SetAsInteger(CodColigadaAtual());
  f("CODCOLPROP")->SetAsInteger(CodColigadaAtual());
  for (const char* c : {"SALDOINSTANTANEO", "SALDONAOCOMPENSADO", "SALDODATABASE", "SALDOINSTANTANEOREAIS",
                        "SALDONAOCOMPENSADOREAIS", "LIMITEINFERIOR"})
    f(c)->SetAsCurrency(Currency());
  f("DATABASECXA")->SetAsDateTime(ColigadaAtual.DataBase.startOfDay());
  f("ULTIMOCHEQUE")->SetAsString(QStringLiteral("0"));
  f("CODMOEDA")->SetAsString(QStringLiteral("R$"));
  f("USARLIMITEINFERIOR")->SetAsInteger(0);
  f("ATIVA")->SetAsInteger(1);
  f("CPMFAUTOMATICO")->SetAsInteger(2);
  TField* abertura = f("PERMITIRABERTURA");
  // CtaCxaAfterScroll may have left this field read-only because of the row visited before, and
  // assigning to it would then fail. The lock is lifted only for the assignment and put back as it
  // was.
  const bool somenteLeitura = abertura->ReadOnly;
  abertura->ReadOnly = false;
  abertura->SetAsInteger(0);
  abertura->ReadOnly = somenteLeitura;
}

void TfdmPcn::CtaCxaBeforePost(TDataSet* D)
{
  if (D->FieldByName(QStringLiteral("DESCRICAO"))->AsString().trimmed().isEmpty())
    throw Exception(QStringLiteral("Descrição da conta caixa não foi especificada !"));
  // Missing amounts become zero before rounding, so the balances are stored as numbers and later
  // sums do not meet NULL.
  for (const char* c : {"SALDOINSTANTANEO", "SALDODATABASE", "SALDONAOCOMPENSADO", "SALDOINSTANTANEOREAIS",
                        "SALDONAOCOMPENSADOREAIS", "LIMITEINFERIOR"}) {
    TField* f = D->FieldByName(QString::fromLatin1(c));
    if (f->IsNull())
      f->SetAsCurrency(Currency());
  }
  ValidaFiltroUsuario(QStringLiteral("FCXA"), D);
  // Rounding comes before the plug-in event, so a plug-in receives the row with its final
  // decimals. What the plug-in changes is not rounded again here.
  PcnArredonda(D);
  const QString evento = QStringLiteral("ccOnBeforePostContaCaixa");
  // The event is optional: with no plug-in manager, no command list or no command registered for
  // it, the post simply goes on.
  TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr;
  if (comandos && comandos->IsRegistered(evento))
    comandos->Execute(evento, false, D);
}

void TfdmPcn::CtaCxaAfterScroll(TDataSet* D)
{
  // Defaults and links are reopened only if some form had opened them, and each reopening reads
  // its keys from the account now current.
  if (qCtaCxaDef->Active()) {
    qCtaCxaDef->Close();
    qCtaCxaDef->Open();
  }
  for (TQXSQuery* q : {qCxaContDeb, qCxaContCred})
    if (q->Active()) {
      q->Close();
      q->Open();
    }
  TfdmContBx* contBx = fdmContBx();
  // The apportionment must be reloaded after the links, since it is opened from one of them: the
  // debit side when it has rows, otherwise the credit side. It is skipped when nobody has it open.
  TQXSQuery* origem = qCxaContDeb->Active() && !qCxaContDeb->IsEmpty() ? qCxaContDeb : qCxaContCred;
  if (contBx->qContRat->Active() && origem->Active())
    contBx->AbreRateio(ocContaCaixa, CodColigadaAtual(), origem, contBx->qContRat);
  TField* abertura = D->FieldByName(QStringLiteral("PERMITIRABERTURA"));
  const int dono = D->FieldByName(QStringLiteral("CODCOLPROP"))->AsInteger();
  // An account owned by another company is locked unless it already allows opening. With current
  // company 1, owner 2 and value 0 give read-only; owner 0, owner 1 or value 1 leave the field
  // editable.
  abertura->ReadOnly = dono != 0 && dono != CodColigadaAtual() && abertura->AsInteger() == 0;
}

void TfdmPcn::CtaCxaBeforeDelete(TDataSet* D)
{
  // the account's apportionments, links and defaults go with it, all or nothing
  TDatabase* db = static_cast<TQXSQuery*>(D)->Database();
  const QVariantList chave{D->FieldByName(QStringLiteral("CODCOLIGADA"))->Value(),
                           D->FieldByName(QStringLiteral("CODCXA"))->AsString()};
  // A transaction is opened only if none is running. FExclusaoPropria passes that fact to
  // CtaCxaAfterDelete and OnDeleteError, which must end the transaction only when it was started
  // here.
  const bool propria = !db->InTransaction();
  FExclusaoPropria = propria;
  if (propria)
    db->StartTransaction();
  try {
    // Apportionment first, then links, then defaults. The filter uses the account's own company
    // and code and leaves CODCOLIGADA out, so the rows that other companies keep for a shared
    // account go as well.
    for (const char* tabela : {"FCXARAT", "FCXACONT", "FCXADEF"})
      ExecSQLCommandDB(db,
                       QStringLiteral("DELETE FROM %1 WHERE CODCOLCXA = :1 AND CODCXA = :2").arg(QLatin1String(tabela)),
                       chave);
  } catch (const EDatabaseError& e) {
    if (propria)
      db->Rollback();
    QString mensagem;
    const int codigo = BDEErrorCode(e, mensagem);
    MessageDlg(MensagemContaCaixaEmUso(codigo, e.Message()), mtWarning, {mbOK});
    // Abort keeps the account in the dataset without a second message, as the user has just been
    // told which table still uses it.
    Abort();
  }
}

void TfdmPcn::CtaCxaAfterDelete(TDataSet* D)
{
  // the deletion joins the dependants' deletes in the transaction opened before it
  TDatabase* db = static_cast<TQXSQuery*>(D)->Database();
  const bool propria = std::exchange(FExclusaoPropria, false);
  try {
    // The deletion is cached up to here; applying it now puts it in the same transaction as the
    // dependants' deletes. Any restriction from other tables therefore shows up at this point.
    D->ApplyUpdates();
    if (propria)
      db->Commit();
  } catch (const EDatabaseError& e) {
    if (propria)
      db->Rollback();
    // Cancelling the cached deletion brings the account back on screen, matching the database
    // after the rollback.
    D->CancelUpdates();
    QString mensagem;
    const int codigo = BDEErrorCode(e, mensagem);
    MessageDlg(MensagemContaCaixaEmUso(codigo, e.Message()), mtWarning, {mbOK});
    Abort();
  } catch (...) {
    if (propria)
      db->Rollback();
    D->CancelUpdates();
    throw;
  }
  // Reached only on success: the cached deletion is dropped so that a later save does not write it
  // again.
  D->CommitUpdates();
}

void TfdmPcn::GravaContaCaixa()
{
  TfdmContBx* contBx = fdmContBx();
  // The apportionment set serves several kinds, so it takes part only when it is loaded for cash
  // accounts. Otherwise rows of another register would be written with this account.
  TDataSet* rateio = contBx->qContRat->Active() && TfdmContBx::TipoAtual() == ocContaCaixa ? contBx->qContRat : nullptr;
  PcnGravaLigacoes(qCtaCxa->Database(), contBx, {qCtaCxa, qCtaCxaDef}, qCxaContDeb, qCxaContCred, rateio,
                   [](const EDatabaseError& e) {
                     QString mensagem;
                     return MensagemErroContaCaixa(BDEErrorCode(e, mensagem), e.Message());
                   });
}

void TfdmPcn::GravaCliFor()
{
  const QList<TDataSet*> todos{qCfo, qCfoDef};
  bool pendente = false;
  for (TDataSet* d : todos)
    pendente = pendente || (d->Active() && d->UpdatesPending());
  if (!pendente)
    return;
  TDatabase* db = qCfo->Database();
  db->StartTransaction();
  try {
    // The customer/supplier goes before its defaults, which refer to it. On failure the caches are
    // kept, so the user can correct the row and save again; they are cleared only after the
    // commit.
    PcnAplica(qCfo);
    PcnAplica(qCfoDef);
    db->Commit();
  } catch (...) {
    db->Rollback();
    throw;
  }
  for (TDataSet* d : todos)
    PcnConfirma(d);
}

void TfdmPcn::GravaContasCCusto()
{
  TfdmContBx* contBx = fdmContBx();
  TDataSet* rateio = contBx->qContRat->Active() && TfdmContBx::TipoAtual() == ocCCusto ? contBx->qContRat : nullptr;
  // The cost centre itself is not saved here, so no dataset goes ahead of the links. With no
  // translator, a database error reaches the caller as it was raised; ContUpdateError has already
  // shown its text.
  PcnGravaLigacoes(qCCuContDeb->Database(), contBx, {}, qCCuContDeb, qCCuContCred, rateio, nullptr);
}

void TfdmPcn::ReabreContasTb2()
{
  // The open chart of accounts works as the switch for this detail: a form that does not show
  // links leaves LookCta closed and avoids three queries at every move.
  if (!LookCta->Active())
    return;
  for (TQXSQuery* q : {qTb2PcnContDeb, qTb2PcnContCred, qTb2PcnContRat}) {
    q->Close();
    q->Open();
  }
}

void TfdmPcn::Tb2ContUpdateRecord(TDataSet* D, TUpdateKind K, TUpdateAction& A)
{
  const bool exclusao = K == ukDelete;
  // ExcluindoContab names the phase. In the first, deletions are written and other changes are
  // skipped, which leaves them pending; in the second, deletions are marked as applied without
  // running again and the rest is written. A deletion reaching the second phase without a first
  // one must already have been done by SQL.
  if (exclusao != ExcluindoContab) {
    // a deletion was written in the first phase; the rest waits for the second
    A = exclusao ? uaApplied : uaSkip;
    return;
  }
  D->UpdateObject()->Apply(K);
  A = uaApplied;
}

void TfdmPcn::GravaTb2(bool Exclusao)
{
  const QList<TDataSet*> contas{qTb2PcnContRat, qTb2PcnContDeb, qTb2PcnContCred};
  for (TDataSet* d : contas)
    d->DisableControls();
  QTb2->DisableControls();
  // The filter set when a link is deleted shows only that link's rows. It is lifted so that the
  // cached rows of the other links are written too; FinalizaTb2 turns it on again.
  qTb2PcnContRat->SetFiltered(false);
  TDatabase* db = QTb2->Database();
  MsgErroGravacao.clear();
  try {
    // a deletion runs in the transaction its links' removal opened
    if (!Exclusao)
      db->StartTransaction();
    if (Exclusao) {
      // The links of the deleted row were already removed by ExcluiContabilizacao, so their cached
      // deletions only need to be marked as applied, which is what the second phase does. The row
      // itself goes last.
      ExcluindoContab = false;
      for (TDataSet* d : {qTb2PcnContRat, qTb2PcnContDeb, qTb2PcnContCred, QTb2})
        PcnAplica(d);
    } else {
      // A new row must exist before its links. The links then follow in two phases: deletions with
      // the apportionment first, then inserts and changes with the apportionment last.
      PcnAplica(QTb2);
      ExcluindoContab = true;
      for (TDataSet* d : contas)
        PcnAplica(d);
      ExcluindoContab = false;
      for (TDataSet* d : {qTb2PcnContDeb, qTb2PcnContCred, qTb2PcnContRat})
        PcnAplica(static_cast<TDataSet*>(d));
    }
    db->Commit();
  } catch (const Exception& e) {
    ExcluindoContab = false;
    if (db->InTransaction())
      db->Rollback();
    // After a failed deletion the row returns to the list. After a failed insert or change the
    // cache is kept, so what was typed is not lost.
    if (Exclusao)
      QTb2->CancelUpdates();
    // MsgErroGravacao was cleared before the save, so a filled text belongs to this attempt.
    // Errors that did not pass through the update handlers show the exception's own message.
    Application->MessageBox(MsgErroGravacao.isEmpty() ? e.Message() : MsgErroGravacao, QString(), MB_OK);
    FinalizaTb2();
    throw;
  }
  PcnConfirma(QTb2);
  for (TDataSet* d : contas)
    PcnConfirma(d);
  FinalizaTb2();
}

void TfdmPcn::FinalizaTb2()
{
  // Pairs with the DisableControls calls of GravaTb2 and CancelaTb2, so it must run exactly once
  // on each of their ways out. The shared apportionment is closed because it may still show the
  // rows from before the save.
  for (TDataSet* d : {qTb2PcnContRat, qTb2PcnContDeb, qTb2PcnContCred, QTb2})
    d->EnableControls();
  qTb2PcnContRat->SetFiltered(true);
  if (fdmContBx()->qContRat->Active())
    fdmContBx()->qContRat->Close();
}

void TfdmPcn::CancelaTb2()
{
  for (TDataSet* d : {qTb2PcnContRat, qTb2PcnContDeb, qTb2PcnContCred, QTb2})
    d->DisableControls();
  qTb2PcnContRat->SetFiltered(false);
  for (TQXSQuery* d : {QTb2, qTb2PcnContDeb, qTb2PcnContCred, qTb2PcnContRat})
    if (d->Active()) {
      // A row in edit is cancelled first, then the cached changes of the whole set are dropped.
      // Going through the four sets discards the table row together with its links and
      // apportionment, so no orphan change waits for the next save.
      if (PcnEditando(d))
        d->Cancel();
      d->CancelUpdates();
    }
  FinalizaTb2();
}

void TfdmPcn::ContUpdateError(TDataSet* D, EDatabaseError& E, TUpdateKind, TUpdateAction& A)
{
  QString mensagem;
  const QString texto = MensagemErroContabil(BDEErrorCode(E, mensagem), D->Tag,
                                             D->FieldByName(QStringLiteral("CODCONTA"))->AsString(), E.Message());
  if (!texto.isEmpty())
    MessageDlg(texto, mtWarning, {mbOK});
  // The update stops even when no text was shown, and the resulting exception is what makes
  // PcnGravaLigacoes roll back.
  A = uaAbort;
}

void TfdmPcn::CxaContNewRecord(TDataSet* D)
{
  fdmContBx()->IniciaContabil(D, qCtaCxa->FieldByName(QStringLiteral("CODCXA"))->AsString(), ocContaCaixa, QString());
  // The company of the account, which can be 0 for a shared one, and not the current company. The
  // link's BeforeOpen filters on this same value, so a different one would hide the link at the
  // next opening.
  D->FieldByName(QStringLiteral("CODCOLCXA"))->SetValue(qCtaCxa->FieldByName(QStringLiteral("CODCOLIGADA"))->Value());
  D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(D->Tag);
}

void TfdmPcn::MontaUpdateCfo()
{
  // every column the caller's statement reads, less those this register does not own; the insert adds the addresses
  static const QStringList fora =
      PcnColunas({"CODCOLIGADA", "CODCFO", "CODCOLCXA", "CODCXA", "CODMUNICIPIOENTREGA", "CODMUNICIPIOPGTO",
                  "CONTRIBUINTEISS", "EMPRESA", "ESTADOCIVIL", "NUMDEPENDENTES", "ORGAOPUBLICO", "PRODUTORRURAL",
                  "SUFRAMA", "TPTOMADOR", "USUARIOALTERACAO", "IDENDERECO", "IDENDENTREGA", "IDENDPGTO"});
  static const QStringList enderecos = PcnColunas({"IDENDERECO", "IDENDENTREGA", "IDENDPGTO"});
  QStringList colunas, extras;
  for (int i = 0; i < qCfo->FieldCount(); ++i) {
    TField* f = qCfo->Fields(i);
    // Calculated and lookup fields have no column in the table, so only stored fields may enter
    // the statements.
    if (f->FieldKind != fkData)
      continue;
    const QString nome = f->FieldName.toUpper();
    // Tested first, because the address columns are also on the excluded list. Opening
    // CODCOLIGADA, CODCFO, NOME and IDENDERECO gives an UPDATE that sets only NOME and an INSERT
    // with the four columns.
    if (enderecos.contains(nome))
      extras << nome;
    else if (!fora.contains(nome))
      colunas << nome;
  }
  // A temporary object without owner serves only to build the texts. They are copied into
  // upsqlCfo, which stays attached to qCfo, and the temporary is deleted by hand.
  TUpdateSQL* u =
      PcnAtualizacao(nullptr, "", QStringLiteral("FCFO"), PcnColunas({"CODCOLIGADA", "CODCFO"}), colunas, extras);
  upsqlCfo->ModifySQL = u->ModifySQL;
  upsqlCfo->InsertSQL = u->InsertSQL;
  upsqlCfo->DeleteSQL = u->DeleteSQL;
  delete u;
}

void TfdmPcn::TdoNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CodColigadaAtual());
  D->FieldByName(QStringLiteral("PAGREC"))->SetAsInteger(3);
  // The last number starts empty unless the parameters ask for zeros on the left; then it is built
  // from an empty text with the width in TamNumeroDoc.
  QString numero;
  if (ParametrosPecuno()->PreencheZerosEsq)
    CompletaZerosEsquerda(ParametrosPecuno()->TamNumeroDoc, QString(), false, numero);
  D->FieldByName(QStringLiteral("ULTIMONUMERO"))->SetAsString(numero);
  D->FieldByName(QStringLiteral("VENDEDOROBRIG"))->SetAsInteger(0);
  D->FieldByName(QStringLiteral("EDEVOLUCAO"))->SetAsInteger(0);
}

void TfdmPcn::TdoContNewRecord(TDataSet* D)
{
  // the proposal completes the type's total to 100 %, from the value, never its text
  Currency total;
  if (!wTblTotais->IsEmpty())
    total = wTblTotais->FieldByName(D->Tag == 1 ? QStringLiteral("TotalDebito") : QStringLiteral("TotalCredito"))
                ->AsCurrency();
  D->FieldByName(QStringLiteral("PERCENTUAL"))->SetAsCurrency(Currency::FromInt(100) - total);
  fdmContBx()->IniciaContabil(D, qTdo->FieldByName(QStringLiteral("CODTDO"))->AsString(), ocTipoDoc, QString());
  D->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(D->Tag);
}
