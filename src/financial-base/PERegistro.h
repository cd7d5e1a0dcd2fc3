#pragma once
#include <QtCore/QVariant>

// The financial module's start-up registrations: its parameter record loaded with the
// general parameters of every company, and what the shell and the inventory module ask
// of it.
void RegistraFinanceiroBase();
// The main window's question (company, table 1 to 5) -> {in use, caption} of an optional
// table, answered from the company's rows.
QVariant TabelaOpcionalPecuno(const QVariantList& Args);
