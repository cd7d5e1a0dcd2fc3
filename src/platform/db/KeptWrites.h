#pragma once

class TDatabase;

// The writes the database's ExecuteWithNext kept, sent now in one round trip: for an owner that
// reports their failure itself (raised here).
void SendKeptWrites(TDatabase* Db);
