/*
 * Reads and writes back the delivery addresses of the customer or supplier held by the extended
 * module. One column list yields the insert and update statements; the opening handler binds
 * company and customer, and the new-record handler stamps both on the row with a number from the
 * counter. ModuloEndereco hands out the shared object, made either through the creator that
 * RegistraEndereco registers or on the spot.
 */
#include "mEndereco.h"
#include "PEmCfoExt.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSMDI.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include <QtCore/QCoreApplication>

TdmEndereco* dmEndereco = nullptr;

namespace {

// The select takes every column of the table, but a column missing from this list is never written
// back.
const char* const kColunasEndereco[] = {"IDENDERECO", "RUA",   "NUMERO", "COMPLEMENTO", "BAIRRO", "ESTADO",
                                        "CIDADE",     "CEP",   "PAIS",   "TELEFONE",    "DDD",    "FAX",
                                        "CONTATO",    "EMAIL", "CODCFO", "CODCOLIGADA"};

// The code of the customer/supplier the extended module holds (empty when none).
QString CodCfoAtual()
{
  TdmCFOExt* m = dmCFOExt();
  // The module, its query and its open state are tested in turn, because the code can be read only
  // when all three are there.
  if (!m || !m->CliFor || !m->CliFor->Active())
    return QString();
  TField* f = m->CliFor->FindField(QStringLiteral("CODCFO"));
  return f ? f->AsString() : QString();
}

}  // namespace

// The constructor does not set dmEndereco; whoever creates the object assigns it, as
// ModuloEndereco and the registered creator do.
TdmEndereco::TdmEndereco(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmEndereco"));
  qEndereco = new TQXSQuery(this);
  qEndereco->setObjectName(QStringLiteral("qEndereco"));
  qEndereco->DatabaseName = DefaultDatabaseName;
  qEndereco->SetSQLText(
      QStringLiteral("select * \n from zendereco\n    where codcoligada=:a and \n"
                     "               codcfo=:b"));
  qEndereco->SetCachedUpdates(true);
  upEndereco = new TUpdateSQL(this);
  upEndereco->setObjectName(QStringLiteral("upEndereco"));
  QStringList colunas, valores, atribuicoes;
  // Each name feeds three lists in step: RUA gives "RUA", ":RUA" and "RUA = :RUA", so columns and
  // values cannot fall out of order.
  for (const char* c : kColunasEndereco) {
    const QString nome = QString::fromLatin1(c);
    colunas << nome;
    valores << QLatin1Char(':') + nome;
    atribuicoes << nome + QStringLiteral(" = :") + nome;
  }
  // The row is found by its key as it was read, since the key columns are themselves among those
  // the update sets.
  const QString onde =
      QStringLiteral(" WHERE IDENDERECO = :OLD_IDENDERECO AND CODCFO = :OLD_CODCFO AND CODCOLIGADA = :OLD_CODCOLIGADA");
  upEndereco->InsertSQL = QStringList{QStringLiteral("INSERT INTO ZENDERECO (%1) VALUES (%2)")
                                          .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", ")))};
  upEndereco->ModifySQL =
      QStringList{QStringLiteral("UPDATE ZENDERECO SET ") + atribuicoes.join(QStringLiteral(", ")) + onde};
  upEndereco->DeleteSQL = QStringList{QStringLiteral("DELETE FROM ZENDERECO") + onde};
  qEndereco->SetUpdateObject(upEndereco);
  qEndereco->BeforeOpen = [this](TDataSet* D) { qEnderecoBeforeOpen(D); };
  qEndereco->OnNewRecord = [this](TDataSet* D) { qEnderecoNewRecord(D); };
}

TdmEndereco::~TdmEndereco()
{
  if (dmEndereco == this)
    dmEndereco = nullptr;
}

void TdmEndereco::qEnderecoBeforeOpen(TDataSet*)
{
  qEndereco->ParamByName(QStringLiteral("a"))->SetAsInteger(CurrentCodColigada());
  qEndereco->ParamByName(QStringLiteral("b"))->SetAsString(CodCfoAtual());
}

void TdmEndereco::qEnderecoNewRecord(TDataSet* D)
{
  // A new row takes the customer held at this moment, while the listed rows belong to the one held
  // at opening. Call Reabre after the customer changes so that both agree.
  D->FieldByName(QStringLiteral("CODCFO"))->SetAsString(CodCfoAtual());
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("IDENDERECO"))
      ->SetAsInteger(QXSAutoInc()->NextValueSistema(QStringLiteral("IDENDERECO"), QStringLiteral("G")));
}

void TdmEndereco::Reabre()
{
  qEndereco->Close();
  qEndereco->Open();
}

TdmEndereco* ModuloEndereco()
{
  // The registered creator is tried first. If the pointer is still null after that, the module is
  // made directly with the application object as its owner, so the caller does not get null.
  if (!dmEndereco)
    EnsureGlobalObject(QStringLiteral("TdmEndereco"), QCoreApplication::instance());
  if (!dmEndereco)
    dmEndereco = new TdmEndereco(QCoreApplication::instance());
  return dmEndereco;
}

void RegistraEndereco()
{
  // The first function creates the module and publishes it; the second reports the present one, or
  // null when there is none.
  RegisterGlobalCreator(
      QStringLiteral("TdmEndereco"),
      [](QObject* Owner) -> QObject* {
        dmEndereco = new TdmEndereco(Owner);
        return dmEndereco;
      },
      []() -> QObject* { return dmEndereco; });
}
