#pragma once

class TDatabase;

// A row a dataset writes inside a transaction gets a savepoint of its own, so that a failed
// row leaves the transaction as it was. A caller that holds its own savepoint around a group
// of rows, and undoes the group whole when one fails, turns them off on that database
// meanwhile (on the calling thread).
bool RecordSavepoints(const TDatabase* Db);
void SetRecordSavepoints(const TDatabase* Db, bool Value);

// Turns a database's record savepoints off while it lives (when Off holds), and on again after.
class TRecordSavepointsOff {
public:
  TRecordSavepointsOff(const TDatabase* Db, bool Off) : FDb(Db), FOff(Off)
  {
    if (FOff)
      SetRecordSavepoints(FDb, false);
  }
  ~TRecordSavepointsOff() { Restore(); }
  TRecordSavepointsOff(const TRecordSavepointsOff&) = delete;
  TRecordSavepointsOff& operator=(const TRecordSavepointsOff&) = delete;
  bool Off() const { return FOff; }
  void Restore()
  {
    if (FOff)
      SetRecordSavepoints(FDb, true);
    FOff = false;
  }

private:
  const TDatabase* FDb;
  bool FOff;
};
