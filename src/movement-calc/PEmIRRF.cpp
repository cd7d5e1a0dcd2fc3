/*
 * Loads the revenue codes of FIRRF and guards what is written back to them. Rows flow from the
 * query through the provider into the client dataset; on a save, the provider hands each changed
 * row to ValidaLinha before writing it. A broken rule throws, which refuses the row. Narrowing a
 * category also makes VerificaCategoria search the tables that refer to the code.
 */
#include "PEmIRRF.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TField.h"

TfPEmIRRF* fPEmIRRF = nullptr;

TfPEmIRRF::TfPEmIRRF(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("fPEmIRRF"));
  qIRRF = new TQXSQuery(this);
  qIRRF->setObjectName(QStringLiteral("qIRRF"));
  qIRRF->DatabaseName = DefaultDatabaseName;
  qIRRF->SetSQLText(QStringLiteral("SELECT * FROM FIRRF"));
  provIRRF = new TQXSDataSetProvider(this);
  provIRRF->SetName(QStringLiteral("provIRRF"));
  provIRRF->SetDataSet(qIRRF);
  // Updates find their row by key alone, so another session's change to a different column does
  // not block the save.
  provIRRF->UpdateMode = upWhereKeyOnly;
  // a rule's message reaches the caller of the save
  provIRRF->RaiseUpdateErrors = true;
  provIRRF->BeforeUpdateRecord = [](QObject*, TDataSet*, TDataSet* Delta, TUpdateKind Kind, bool&) {
    ValidaLinha(Delta, int(Kind));
  };
  cdsIRRF = new TQXSClientDataSet(this);
  cdsIRRF->setObjectName(QStringLiteral("cdsIRRF"));
  cdsIRRF->SetProvider(provIRRF);
  // These defaults already meet the insert rules of ValidaLinha: a rate of 0 is in range and the
  // category is filled.
  cdsIRRF->OnNewRecord = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("ALIQUOTA"))->SetAsFloat(0);
    D->FieldByName(QStringLiteral("PESSOAFISOUJUR"))->SetAsString(QStringLiteral("J"));
  };
  cdsIRRF->AfterOpen = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("ALIQUOTA"))->DisplayFormat = QStringLiteral("0.0000");
  };
  // Runs when the cursor moves, not when a field is edited, so the edit form can still compare the
  // user's choice with the earlier value.
  cdsIRRF->AfterScroll = [this](TDataSet* D) {
    AplicavelEmAtual = D->FieldByName(QStringLiteral("PESSOAFISOUJUR"))->AsString();
  };
  // Opened last: the AfterOpen and AfterScroll handlers must be in place to act on this first
  // load.
  cdsIRRF->Open();
}

TfPEmIRRF::~TfPEmIRRF()
{
  if (fPEmIRRF == this)
    fPEmIRRF = nullptr;
}

bool TfPEmIRRF::AplicavelEmRestringido(const QString& Antigo, const QString& Novo)
{
  // "F" to "J" and "A" to "F" narrow; "F" to "A" widens, and a blank old value has nothing to
  // narrow.
  return !Antigo.trimmed().isEmpty() && Novo != Antigo && Novo != QLatin1String("A");
}

void TfPEmIRRF::ValidaLinha(TDataSet* Delta, int UpdateKind)
{
  if (UpdateKind == ukDelete)
    return;
  TField* aliq = Delta->FieldByName(QStringLiteral("ALIQUOTA"));
  // Both limits are accepted: 0 and 100 pass, 100.01 is refused.
  if (aliq->AsCurrency() < Currency() || aliq->AsCurrency() > Currency(100))
    throw Exception(QStringLiteral("A alíquota deve estar entre 0 e 100."));
  TField* pessoa = Delta->FieldByName(QStringLiteral("PESSOAFISOUJUR"));
  if (UpdateKind == ukInsert && pessoa->IsNull())
    throw Exception(QStringLiteral("O campo \"Aplicável em:\" deve ter um valor."));
  // The old value of the code is used because that is the one existing records refer to.
  if (UpdateKind == ukModify && AplicavelEmRestringido(pessoa->OldValue().toString(), pessoa->AsString()))
    VerificaCategoria(Delta->FieldByName(QStringLiteral("CODRECEITA"))->OldValue().toString());
}

void TfPEmIRRF::VerificaCategoria(const QString& CodReceita)
{
  // the tables and columns that refer to a revenue code, in the order they are asked
  const char* const usos[][3] = {{"FLAN", "IDLAN", "CODRECEITA"},
                                 {"FCFO", "CODCFO", "CODRECEITA"},
                                 {"DLAF", "IDLAF", "CODIGOIRRF"},
                                 {"TMOV", "IDMOV", "CODIGOIRRF"},
                                 {"TPRD", "IDPRD", "CODIGOIRRF"}};
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // The first table with a match ends the search: with no use in FLAN and three in FCFO, it throws
  // before asking DLAF. Tables absent from this database are skipped.
  for (const auto& u : usos) {
    const QString tabela = QString::fromLatin1(u[0]);
    if (!ExisteTabela(db, tabela))
      continue;
    const QVariant n = ExecSQLValor(QStringLiteral("SELECT COUNT(%1) FROM %2 (NOLOCK) WHERE %3 = :1")
                                        .arg(QLatin1String(u[1]), tabela, QLatin1String(u[2])),
                                    {CodReceita}, 0);
    if (n.toInt() > 0)
      throw Exception(
          QStringLiteral("A definição da categoria a ser aplicada ao IRRF não pode ser alterada, pois já "
                         "existem registros cadastrados para este Código de Receita."));
  }
}
