/*
 * Turns the inherited municipality query into an editable one: it replaces the SQL text, caches
 * the changes and attaches statements that write them to GMUNICIPIO. The base constructor has to
 * run first, because qMunicipio is used here without being created.
 */
#include "MDmMunicipio.h"
#include "QXSBDE.h"
#include "db/TUpdateSQL.h"

TdmMDMunicipio* dmMDMunicipio = nullptr;

TdmMDMunicipio::TdmMDMunicipio(QObject* Owner) : TdmMunicipio(Owner)
{
  SetName(QStringLiteral("dmMDMunicipio"));
  qMunicipio->SetSQLText(
      QStringLiteral("SELECT CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO FROM GMUNICIPIO (NOLOCK)"));
  qMunicipio->RequestLive = true;
  qMunicipio->SetCachedUpdates(true);
  updMunicipio = new TUpdateSQL(this);
  updMunicipio->setObjectName(QStringLiteral("updMunicipio"));
  // Only the name is written on a change. An edit of CODMUNICIPIO or CODETDMUNICIPIO does not
  // reach the table, since both serve only to find the row.
  updMunicipio->ModifySQL = QStringList{
      QStringLiteral("UPDATE GMUNICIPIO SET NOMEMUNICIPIO = :NOMEMUNICIPIO WHERE CODMUNICIPIO = :OLD_CODMUNICIPIO AND "
                     "CODETDMUNICIPIO = :OLD_CODETDMUNICIPIO")};
  updMunicipio->InsertSQL = QStringList{
      QStringLiteral("INSERT INTO GMUNICIPIO (CODMUNICIPIO, CODETDMUNICIPIO, NOMEMUNICIPIO) VALUES (:CODMUNICIPIO, "
                     ":CODETDMUNICIPIO, :NOMEMUNICIPIO)")};
  updMunicipio->DeleteSQL = QStringList{QStringLiteral(
      "DELETE FROM GMUNICIPIO WHERE CODMUNICIPIO = :OLD_CODMUNICIPIO AND CODETDMUNICIPIO = :OLD_CODETDMUNICIPIO")};
  qMunicipio->SetUpdateObject(updMunicipio);
  if (!dmMDMunicipio)
    dmMDMunicipio = this;
}

TdmMDMunicipio::~TdmMDMunicipio()
{
  if (dmMDMunicipio == this)
    dmMDMunicipio = nullptr;
}
