#pragma once

class TDataSet;
class TDatabase;

// A dataset that keeps read marks notes, at each opening of its cursor, what its database saw
// of the data then, and keeps the rows the cursor gives. Backends that cannot tell keep none.
void KeepReadMarks(TDataSet* DataSet);
// The current record holds, as read (whatever was typed since), the columns of a row its
// reading gave, and Db, the database it read, has seen no change since that reading began:
// a read of the row on Db now gives what the record holds. False whenever that is not known.
bool ReadUnchanged(TDataSet* DataSet, TDatabase* Db);
