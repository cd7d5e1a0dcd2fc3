#include "SqliteMemory.h"
#include <sqlite3.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// A block: its size (header included) in the 8 bytes before the address given to SQLite, which
// keeps the 8-byte alignment SQLite asks for. Small blocks are multiples of kStep up to kMiddle,
// then of kWideStep up to kMaxSmall (the lists a wide statement's preparing grows).
constexpr int kHeader = 8;
constexpr int kStep = 16;
constexpr int kMiddle = 1024;
constexpr int kWideStep = 256;
constexpr int kMaxSmall = 8192;
constexpr int kClasses = kMiddle / kStep + (kMaxSmall - kMiddle) / kWideStep;
// small blocks are cut from chunks of this size, never given back
constexpr long long kChunk = 256 * 1024;

struct TFreeBlock {
  TFreeBlock* Next;
};

// the lists and the chunk being cut, under one spin lock: SQLite's statements run on one thread
// at a time here, so the lock is seldom waited for
std::atomic_flag gLock = ATOMIC_FLAG_INIT;
TFreeBlock* gFree[kClasses] = {};
char* gCut = nullptr;
char* gCutEnd = nullptr;
std::atomic<long long> gReserved{0};

class TLock {
public:
  TLock()
  {
    while (gLock.test_and_set(std::memory_order_acquire))
      std::this_thread::yield();
  }
  ~TLock() { gLock.clear(std::memory_order_release); }
};

// The size of the block that holds N bytes.
inline long long BlockSize(long long N)
{
  const long long n = N + kHeader;
  if (n <= kMiddle)
    return (n + kStep - 1) & ~static_cast<long long>(kStep - 1);
  if (n <= kMaxSmall)
    return (n + kWideStep - 1) & ~static_cast<long long>(kWideStep - 1);
  return (n + 7) & ~7LL;
}

// The list of a small block's size.
inline int ClassOf(long long Size)
{
  return Size <= kMiddle ? int(Size / kStep) - 1 : kMiddle / kStep + int((Size - kMiddle) / kWideStep) - 1;
}

inline long long& Header(void* P) { return *reinterpret_cast<long long*>(static_cast<char*>(P) - kHeader); }

char* TakeSmall(long long Size)
{
  const int k = ClassOf(Size);
  TLock lock;
  if (TFreeBlock* b = gFree[k]) {
    gFree[k] = b->Next;
    return reinterpret_cast<char*>(b);
  }
  if (gCutEnd - gCut < Size) {
    // the rest of the chunk goes to the lists, in blocks of the largest sizes it holds
    while (gCutEnd - gCut >= kStep) {
      long long rest = std::min<long long>(gCutEnd - gCut, kMaxSmall);
      if (rest > kMiddle)
        rest &= ~static_cast<long long>(kWideStep - 1);
      auto* b = reinterpret_cast<TFreeBlock*>(gCut);
      b->Next = gFree[ClassOf(rest)];
      gFree[ClassOf(rest)] = b;
      gCut += rest;
    }
    gCut = static_cast<char*>(std::malloc(kChunk));
    if (!gCut) {
      gCutEnd = nullptr;
      return nullptr;
    }
    gCutEnd = gCut + kChunk;
    gReserved += kChunk;
  }
  char* b = gCut;
  gCut += Size;
  return b;
}

void* Allocate(int N)
{
  const long long size = BlockSize(N);
  char* b = size <= kMaxSmall ? TakeSmall(size) : static_cast<char*>(std::malloc(size));
  if (!b)
    return nullptr;
  *reinterpret_cast<long long*>(b) = size;
  return b + kHeader;
}

void Free(void* P)
{
  if (!P)
    return;
  const long long size = Header(P);
  char* b = static_cast<char*>(P) - kHeader;
  if (size > kMaxSmall) {
    std::free(b);
    return;
  }
  auto* f = reinterpret_cast<TFreeBlock*>(b);
  const int k = ClassOf(size);
  TLock lock;
  f->Next = gFree[k];
  gFree[k] = f;
}

void* Reallocate(void* P, int N)
{
  const long long old = Header(P);
  const long long size = BlockSize(N);
  if (size == old)
    return P;
  if (old > kMaxSmall && size > kMaxSmall) {
    char* b = static_cast<char*>(std::realloc(static_cast<char*>(P) - kHeader, size));
    if (!b)
      return nullptr;
    *reinterpret_cast<long long*>(b) = size;
    return b + kHeader;
  }
  void* n = Allocate(N);
  if (!n)
    return nullptr;
  std::memcpy(n, P, std::min(old, size) - kHeader);
  Free(P);
  return n;
}

int Size(void* P) { return P ? int(Header(P) - kHeader) : 0; }

int Roundup(int N) { return int(BlockSize(N) - kHeader); }

int Init(void*) { return SQLITE_OK; }

void Shutdown(void*) {}

}  // namespace

bool TSqliteMemory::Install()
{
  static const sqlite3_mem_methods methods{Allocate, Free, Reallocate, Size, Roundup, Init, Shutdown, nullptr};
  return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
}

long long TSqliteMemory::Reserved() { return gReserved; }
