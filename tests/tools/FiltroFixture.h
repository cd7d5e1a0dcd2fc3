#pragma once
// What the filter tests set up alike: the filter dialog's context and the user ANA.
#include "DlgFiltro.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"

namespace {

// Filter of company 1 and system T over Tabela; User when given.
inline void FiltroDe(TDlgFiltro& Filtro, const char* Tabela, const char* User = nullptr)
{
  Filtro.CodColigada = QStringLiteral("1");
  Filtro.CodAplicacao = QStringLiteral("T");
  Filtro.TableInSelect = QString::fromLatin1(Tabela);
  if (User)
    Filtro.User = QString::fromLatin1(User);
}

// ANA in company 1, for the session and for the rock module alike.
inline void AnaNaColigada1()
{
  UsuarioAtual.CodUsuario = QStringLiteral("ANA");
  ColigadaAtual.CodColigada = 1;
  PlenorbQX()->CodUsuario = QStringLiteral("ANA");
  PlenorbQX()->CodColigada = 1;
}

}  // namespace
