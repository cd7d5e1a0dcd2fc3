#pragma once
#include "uformula.h"
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <type_traits>
#include <vector>

// The function catalogue of the formula language and the command list of the editor.

// Type codes of parameters and results.
constexpr int tpValor = 0;
constexpr int tpData = 1;
constexpr int tpString = 2;
constexpr int tpIndefinido = 10;
constexpr int tpSemParametros = 11;

// Entry kinds.
constexpr quint8 kfVariavelSistema = 0;
constexpr quint8 kfFuncao = 1;
constexpr quint8 kfIntrinseca = 2;

// "VALOR", "DATA", "STRING", "INDEFINIDO" for 0, 1, 2 and 10; empty for other codes.
QString PalavraTipoFormula(int Codigo);

// The callback of a catalogue entry: a system-variable or a function callback (or none).
struct TCallbackFormula {
  TProcVariavelSistema Variavel;
  TProcFuncao Funcao;

  TCallbackFormula() = default;
  TCallbackFormula(std::nullptr_t) {}
  template <class F>
    requires std::is_invocable_v<F&, TValorFormula&>
  TCallbackFormula(F Proc) : Variavel(std::move(Proc))
  {
  }
  template <class F>
    requires std::is_invocable_v<F&, TValorFormula&, const TValorFormula*, int>
  TCallbackFormula(F Proc) : Funcao(std::move(Proc))
  {
  }
  explicit operator bool() const { return bool(Variavel) || bool(Funcao); }
};

// Lookup data that the function-parameter form offers as values of one parameter.
using TFiltroParametro = std::function<QString()>;

class TDadosParametro {
public:
  explicit TDadosParametro(int Tipo) : FTipo(Tipo) {}
  int Tipo() const { return FTipo; }
  bool Lookup() const { return FLookup; }
  const QString& TabelaLookup() const { return FTabela; }
  const QString& CampoChave() const { return FChave; }
  const TFiltroParametro& Filtro() const { return FFiltro; }
  const QStringList& CamposExibicao() const { return FCampos; }

private:
  friend class TFuncoesFormula;
  int FTipo;
  bool FLookup = false;
  QString FTabela;
  QString FChave;
  TFiltroParametro FFiltro;
  QStringList FCampos;
};

class TDadosFuncao {
public:
  const QString& Nome() const { return FNome; }
  const QString& Descricao() const { return FDescricao; }
  const QString& Sintaxe() const { return FSintaxe; }
  const QString& TipoResultado() const { return FTipoResultado; }
  int CodigoResultado() const { return FCodigoResultado; }
  int Posicao() const { return FPosicao; }
  int NumParametros() const { return int(FParametros.size()); }
  TDadosParametro* Parametro(int Indice) const;
  const TCallbackFormula& Callback() const { return FCallback; }
  quint8 Tipo() const { return FTipo; }

private:
  friend class TFuncoesFormula;
  QString FNome;
  QString FDescricao;
  QString FSintaxe;
  QString FTipoResultado;
  int FCodigoResultado = 0;
  int FPosicao = 0;
  std::vector<std::unique_ptr<TDadosParametro>> FParametros;
  TCallbackFormula FCallback;
  quint8 FTipo = kfFuncao;
};

class TFuncoesFormula {
public:
  // Appends an entry; TiposParametros {11} means no parameters. A failure is shown
  // in a message box and raised again.
  TDadosFuncao* Add(const QString& Nome, const QString& Descricao, int TipoResultado,
                    const QList<int>& TiposParametros, TCallbackFormula Callback, quint8 Tipo);
  // Lookup data of parameter Indice (from 0) of Funcao.
  void AddParamLookup(TDadosFuncao* Funcao, int Indice, const QString& Tabela, const QString& CampoChave,
                      const QStringList& CamposExibicao, TFiltroParametro Filtro = nullptr);

  int Count() const { return int(FItens.size()); }
  TDadosFuncao* Item(int Indice) const;
  QString Nome(int Indice) const { return Item(Indice)->Nome(); }
  QString Descricao(int Indice) const { return Item(Indice)->Descricao(); }
  QString Sintaxe(int Indice) const { return Item(Indice)->Sintaxe(); }
  QString TipoResultado(int Indice) const { return Item(Indice)->TipoResultado(); }
  int CodigoResultado(int Indice) const { return Item(Indice)->CodigoResultado(); }
  const TCallbackFormula& Callback(int Indice) const { return Item(Indice)->Callback(); }

private:
  std::vector<std::unique_ptr<TDadosFuncao>> FItens;
};

class TDadosComando {
public:
  const QString& Nome() const { return FNome; }
  const QString& Modelo() const { return FModelo; }
  const QString& Categoria() const { return FCategoria; }
  int CodigoCategoria() const { return FCodigoCategoria; }

private:
  friend class TComandosFormula;
  QString FNome;
  QString FModelo;
  QString FCategoria;
  int FCodigoCategoria = 0;
};

class TComandosFormula {
public:
  // Category codes 12 "Operador" to 16 "Comando"; other codes have no word.
  TDadosComando* Add(const QString& Nome, const QString& Modelo, int Categoria);
  int Count() const { return int(FItens.size()); }
  TDadosComando* Item(int Indice) const;
  QString Nome(int Indice) const { return Item(Indice)->Nome(); }
  QString Modelo(int Indice) const { return Item(Indice)->Modelo(); }
  QString Categoria(int Indice) const { return Item(Indice)->Categoria(); }

private:
  std::vector<std::unique_ptr<TDadosComando>> FItens;
};

// The program's catalogue and command list, created on first use.
TFuncoesFormula& FuncoesFormula();
TComandosFormula& ComandosFormula();

// The run-time name tables of a catalogue, in its order: kind 0 entries give system
// variables, kind 1 entries functions; each table ends with an empty name.
struct TTabelasFormula {
  std::vector<TEntradaVariavelSistema> Variaveis;
  std::vector<TEntradaFuncao> Funcoes;
};
TTabelasFormula MontaTabelasFormula(const TFuncoesFormula& Catalogo);
