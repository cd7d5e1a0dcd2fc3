#pragma once
#include <QtCore/QChar>
#include <QtCore/QString>
#include <memory>

class TDataSet;
class TItemExercicioNatureza;
class TTMV;

// The counterpart of a movement: a customer/supplier (FCFO) or an own branch (GFILIAL).
class TDadosCliente {
public:
  void Limpa();
  void SetEstadoReferencia(const QString& Estado) { FEstadoReferencia = Estado; }
  // Reads the party unless it is the one already held.
  void Carrega(bool ModoCliente, int CodColigada, const QString& Codigo);
  // 0 company, 1 state, 2 customer type, 3 origin/destination, 4 code, 5 contributor,
  // 6 municipality state, 7 municipality.
  QString GetDado(int Numero, const QString& Atual = QString()) const;

  bool ModoCliente = true;
  int Contribuinte = 0;
  int CodColigada = 0;
  QString Codigo, Estado, TipoCliente, OrigemDestino, EstadoMunicipio, CodMunicipio;

private:
  QString FEstadoReferencia;
};

// The transport addressee, when the type takes the nature from the delivery or the
// collection place.
class TDadosTransporte {
public:
  void Limpa();
  void Carrega(bool ModoCliente, int CodColigada, const QString& Codigo, const QString& EstadoColeta,
               const QString& EstadoEntrega, const QString& MunicipioEntrega, const QString& EstadoFilial, bool Coleta);
  // 0 company, 1 state, 2 customer type, 3 origin/destination, 4 code, 5 contributor,
  // 6 collection state, 7 delivery state, 8 municipality state, 9 municipality,
  // 10 delivery municipality.
  QString GetDado(int Numero, const QString& Atual = QString()) const;

  bool ModoCliente = true;
  int CodColigada = 0;
  int Contribuinte = 0;
  QString Codigo, Estado, EstadoColeta, EstadoEntrega, TipoCliente, OrigemDestino, EstadoMunicipio, CodMunicipio,
      MunicipioEntrega;
};

// The natures a movement's first and second nature and its items may take: the condition
// for DNATUREZA, the one nature left when the rules leave one, and the save-time checks.
class TSelecFiltroNat {
public:
  TSelecFiltroNat(TDataSet* Movimento, TDataSet* Item, TDataSet* Transporte);
  ~TSelecFiltroNat();

  void Inicializa(int CodFilial, bool ClienteFornecedor, TTMV* Tipo, const QString& EstadoFilial);
  // Modo 1 item nature, 2 first nature, 3 second nature.
  QString SelecionaNatureza(int Modo, const QString& CodNat);
  bool EncontrouNaturezas() const { return IdNatSelecionada != 0; }
  // Raises "Natureza do movimento inválida!" / "Segunda natureza do movimento inválida!".
  void ValidaNaturezasMovimento();
  bool NaturezaItemValida();
  void ValidaNaturezaItem();
  bool CodigoNoUltimoNivel(const QString& CodNat) const;
  QString CodigoNatureza(int IdNat) const;
  QChar TipoMovimentoNatureza() const;
  bool UsaEntrega() const;
  bool UsaColeta() const;
  void CarregaDadosCliente();
  void CarregaDadosTransporte();

  int IdNatSelecionada = 0;
  TDadosCliente* DadosCliente() const { return FCliente.get(); }
  TDadosTransporte* DadosTransporte() const { return FTransporte.get(); }

private:
  QString FiltroRegras(bool PrimeiraTentativa, const QString& CodNat);
  QString FiltroCfopSimples();
  QString FiltroCupomFiscal();
  bool NaturezaNaCondicao(int IdNat, const QString& Condicao);
  bool TransferenciaComFilialEntrega() const;
  // The value of the context from the answering holder.
  QString Dado(int Cliente, int Transporte) const;

  TDataSet* FMovimento;
  TDataSet* FItem;
  TDataSet* FTransporteDS;
  TItemExercicioNatureza* FExercicio = nullptr;
  std::unique_ptr<TDadosCliente> FCliente;
  std::unique_ptr<TDadosTransporte> FTransporte;
  bool FClienteFornecedor = true;
  bool FCfoNatureza = false;
  bool FRegrasEntrega = false;
  bool FRegrasColeta = false;
  QChar FModoSelecao = u'4';
  int FEdicaoNatItem = 0;
  QString FCampoTipoProduto;
  QString FEstadoFilial;
  QString FRegraNatureza = QStringLiteral("N");
  QString FRegraNatureza2 = QStringLiteral("N");
  QString FTipoNaturezaNota;
  QString FCampoNatureza;
  int FModo = 0;
  QString FEdicaoLocalSaida;
};
