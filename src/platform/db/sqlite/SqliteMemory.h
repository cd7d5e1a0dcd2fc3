#pragma once

// SQLite's allocations on a store of its own: blocks up to 8 KiB are kept, once freed, in lists
// by size for the next allocation of their size, the larger ones go to the system's allocator.
// The library is built without its lookaside, so that each of the thousands of small blocks of a
// statement's preparing would otherwise be a call to the system's allocator and its free.
class TSqliteMemory {
public:
  // Installs the store; before the library's first use (later SQLite keeps its own). False when
  // SQLite refused it.
  static bool Install();
  // Bytes taken by the store from the system for its small blocks, in use or free.
  static long long Reserved();
};
