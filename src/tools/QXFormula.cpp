#include "QXFormula.h"
#include "ui/Dialogs.h"
#include "ui/Forms.h"

namespace {

[[noreturn]] void ErroIndice(int Indice)
{
  throw EListError(QStringLiteral("Índice da lista fora dos limites (%1)").arg(Indice));
}

// Shows "Titulo\r<message>" in a message box and raises the failure again.
template <class F> auto Protegido(const QString& Titulo, F Corpo)
{
  try {
    return Corpo();
  } catch (const Exception& E) {
    Application->MessageBox(Titulo + QLatin1Char('\r') + E.Message(), Application->Title(), MB_OK | MB_ICONERROR);
    throw;
  } catch (const std::exception& E) {
    Application->MessageBox(Titulo + QLatin1Char('\r') + QString::fromLocal8Bit(E.what()), Application->Title(),
                            MB_OK | MB_ICONERROR);
    throw;
  }
}

}  // namespace

QString PalavraTipoFormula(int Codigo)
{
  switch (Codigo) {
  case tpValor: return QStringLiteral("VALOR");
  case tpData: return QStringLiteral("DATA");
  case tpString: return QStringLiteral("STRING");
  case tpIndefinido: return QStringLiteral("INDEFINIDO");
  default: return QString();
  }
}

TDadosParametro* TDadosFuncao::Parametro(int Indice) const
{
  if (Indice < 0 || Indice >= NumParametros())
    ErroIndice(Indice);
  return FParametros[size_t(Indice)].get();
}

TDadosFuncao* TFuncoesFormula::Add(const QString& Nome, const QString& Descricao, int TipoResultado,
                                   const QList<int>& TiposParametros, TCallbackFormula Callback, quint8 Tipo)
{
  return Protegido(QStringLiteral("Erro ao Adicionar Função"), [&] {
    auto f = std::make_unique<TDadosFuncao>();
    f->FNome = Nome;
    f->FDescricao = Descricao;
    f->FCodigoResultado = TipoResultado;
    f->FTipoResultado = PalavraTipoFormula(TipoResultado);
    f->FPosicao = Count();
    f->FCallback = std::move(Callback);
    f->FTipo = Tipo;
    const bool semParametros = TiposParametros.size() == 1 && TiposParametros[0] == tpSemParametros;
    if (!semParametros)
      for (int t : TiposParametros)
        f->FParametros.push_back(std::make_unique<TDadosParametro>(t));
    if (f->FParametros.empty()) {
      f->FSintaxe = Nome;
    } else {
      QStringList tipos;
      for (const auto& p : f->FParametros) {
        const QString w = PalavraTipoFormula(p->Tipo());
        tipos << (w.isEmpty() ? QString() : QLatin1Char(' ') + w);
      }
      f->FSintaxe = Nome + QStringLiteral(" ( ") + tipos.join(QStringLiteral(" ,")) + QStringLiteral(" )");
    }
    FItens.push_back(std::move(f));
    return FItens.back().get();
  });
}

void TFuncoesFormula::AddParamLookup(TDadosFuncao* Funcao, int Indice, const QString& Tabela, const QString& CampoChave,
                                     const QStringList& CamposExibicao, TFiltroParametro Filtro)
{
  Protegido(QStringLiteral("Erro ao Adicionar informações complementares do Parâmetro"), [&] {
    if (!Funcao)
      throw EListError(QStringLiteral("Função não informada"));
    TDadosParametro* p = Funcao->Parametro(Indice);
    p->FTabela = Tabela;
    p->FChave = CampoChave;
    p->FCampos = CamposExibicao;
    p->FFiltro = std::move(Filtro);
    p->FLookup = true;
  });
}

TDadosFuncao* TFuncoesFormula::Item(int Indice) const
{
  if (Indice < 0 || Indice >= Count())
    ErroIndice(Indice);
  return FItens[size_t(Indice)].get();
}

TDadosComando* TComandosFormula::Add(const QString& Nome, const QString& Modelo, int Categoria)
{
  return Protegido(QStringLiteral("Erro ao Adicionar Comando"), [&] {
    static const char* const Palavras[] = {"Operador", "Estrutura de Controle", "Estrutura de Repetição",
                                           "Estrutura Condicional", "Comando"};
    auto c = std::make_unique<TDadosComando>();
    c->FNome = Nome;
    c->FModelo = Modelo;
    c->FCodigoCategoria = Categoria;
    if (Categoria >= 12 && Categoria <= 16)
      c->FCategoria = QString::fromUtf8(Palavras[Categoria - 12]);
    FItens.push_back(std::move(c));
    return FItens.back().get();
  });
}

TDadosComando* TComandosFormula::Item(int Indice) const
{
  if (Indice < 0 || Indice >= Count())
    ErroIndice(Indice);
  return FItens[size_t(Indice)].get();
}

TFuncoesFormula& FuncoesFormula()
{
  static TFuncoesFormula catalogo;
  return catalogo;
}

TComandosFormula& ComandosFormula()
{
  static TComandosFormula comandos;
  return comandos;
}

TTabelasFormula MontaTabelasFormula(const TFuncoesFormula& Catalogo)
{
  TTabelasFormula t;
  for (int i = 0; i < Catalogo.Count(); ++i) {
    const TDadosFuncao* f = Catalogo.Item(i);
    const QByteArray nome = ParaWindows1252(f->Nome().left(TamanhoNomeFormula));
    if (f->Tipo() == kfVariavelSistema)
      t.Variaveis.push_back({nome, f->Callback().Variavel});
    else if (f->Tipo() == kfFuncao)
      t.Funcoes.push_back({nome, f->Callback().Funcao, f->NumParametros()});
  }
  t.Variaveis.push_back({});
  t.Funcoes.push_back({});
  return t;
}
