#pragma once

class TDatabase;

// A row a dataset writes inside a transaction gets a savepoint of its own, so that a failed
// row leaves the transaction as it was. A caller that holds its own savepoint around a group
// of rows, and undoes the group whole when one fails, turns them off on that database
// meanwhile (on the calling thread).
bool RecordSavepoints(const TDatabase* Db);
void SetRecordSavepoints(const TDatabase* Db, bool Value);
