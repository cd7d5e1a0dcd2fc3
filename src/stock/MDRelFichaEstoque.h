#pragma once
#include "core/Currency.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

class TQXReportSystem;

// One row of the stock card in the report: an item's side on a location. Money columns
// are null outside slot 2, and the entry or exit columns of the other kind are null.
struct TLinhaFicha {
  QDateTime Data;
  int IdMov = 0;
  int NSeqItmMov = 0;
  QString CodTmv;
  QString NumeroMov;
  QVariant QtdeEntrada, CustoUnitario, TotalEntrada;
  QVariant QtdeSaida, CustoMedItem, TotalSaida;
  double Saldo = 0;
  QVariant CustoMedio, Total;
};

// A branch and location of the card: the balance before the period, its rows in the
// period and the balance after.
struct TGrupoFicha {
  int CodFilial = 0;
  QString NomeFilial;
  QString CodLoc;
  QString NomeLoc;
  double SaldoAnterior = 0;
  QVariant CustoMedioAnterior, TotalAnterior;
  QList<TLinhaFicha> Linhas;
  double SaldoFinal = 0;
  QVariant CustoMedioFinal, TotalFinal;
  double QtdeEntradas = 0, QtdeSaidas = 0;
  Currency ValorEntradas, ValorSaidas;
};

struct TFichaEstoque {
  int IdPrd = 0;
  QString CodigoPrd;
  QString Nome;
  int Saldo = 2;
  QDate Inicio, Fim;
  QList<TGrupoFicha> Grupos;
};

// The choices of a card report.
struct TOpcoesFicha {
  QString CodigoPrd;
  QDate Inicio, Fim;
  int Saldo = 2;
  // Optional: one branch (0 for all) and one location (empty for all).
  int CodFilial = 0;
  QString CodLoc;
  // Replays the product's balances and costs before the card is read.
  bool Regerar = false;
};

// Checks the choices and returns the product's IDPRD; raises the messages of a missing or
// unknown product and of a missing or inverted period.
int ValidaOpcoesFicha(const TOpcoesFicha& Opcoes);

// The card of the product on slot Saldo read from TRELSLD: per branch and location with
// rows in the period or a balance before it, in the card's sequence. Raises when the
// period holds nothing of the product.
TFichaEstoque LeFichaEstoque(const TOpcoesFicha& Opcoes);

// The printed lines of the card (title and product lines first, then each location).
QStringList LinhasFichaEstoque(const TFichaEstoque& Ficha);
// Lays the card out on A4 landscape pages, the title and product on every page.
void MontaRelatorioFicha(TQXReportSystem& R, const TFichaEstoque& Ficha);

// The whole request: checks, recalculation of the one product when asked (refused to print
// when it failed), reading and output (Visualizar: straight to the preview; otherwise the
// set-up chooses printer, preview or file).
void ImprimeFichaEstoque(const TOpcoesFicha& Opcoes, bool Visualizar);
