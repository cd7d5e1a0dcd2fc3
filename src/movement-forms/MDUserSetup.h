#pragma once

// The user's preferences of the inventory module.
class TMDUserSetup {
public:
  // The user's default movement filter of the company; -1 when none.
  static int GetFiltroDefault(int CodColigada);
  static void SetFiltroDefault(int CodColigada, int IdFiltro);
};
