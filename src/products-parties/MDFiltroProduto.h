#pragma once
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <memory>

class TControlItem;
class TDBMemoIni;
class TDlgFiltro;

// The fixed fields of "Filtro de Produtos": their condition on TPRD, and their values kept
// with each stored filter (section "Condicoes" of GFILTROS.CONFIG).
class TFiltroProduto {
public:
  TFiltroProduto(TDlgFiltro* Filtro, TDBMemoIni* Ini);
  ~TFiltroProduto();
  TFiltroProduto(const TFiltroProduto&) = delete;
  TFiltroProduto& operator=(const TFiltroProduto&) = delete;

  // The dialog's item shown as Descricao, or none.
  TControlItem* ItemPorDescricao(const QString& Descricao) const;
  // The item's value; empty when there is no such item.
  QVariant ValorItem(const QString& Descricao) const;
  // " ( ... ) " with the filled fields, or empty; typed quotes are doubled.
  QString MontaCondicao() const;
  // Writes the fields into the stored filter the INI was last loaded for.
  void SalvaValores();
  void CarregaValores(int CodColigada, int IdFiltro);

private:
  QPointer<TDlgFiltro> FFiltro;
  QPointer<TDBMemoIni> FIni;
};

// Gives Filtro the fixed fields of the products' filter and Ini the stored filters' text,
// and answers the dialog's condition, save and load through the returned object.
std::unique_ptr<TFiltroProduto> CriaFiltroProduto(TDlgFiltro* Filtro, TDBMemoIni* Ini);
