#pragma once
#include <QtCore/QChar>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <vector>

class TDataSet;

// What a movement or item offers to the selection rules of the natures.
struct TContextoSelecaoNatureza {
  bool SomenteAtivas = false;
  int IdExercicio = 0;
  int CodColigada = 0;
  int CodColCfo = 0;
  int CodFilial = 0;
  int IdPrd = 0;
  QString Contribuinte;
  QChar Modo = u'4';
  QChar EntradaSaida = u' ';
  QChar OrigemDestino = u' ';
  QString Estado;
  QString TipoCliente;
  QString CodCfo;  // the branch number when the counterpart is an own branch
  QString TipoPrd;
  int IdNatSuperior1 = 0;
  QString CodNatSuperior1;
  int IdNatSuperior2 = 0;
  QString CodNatSuperior2;
  QString EstadoMunicipio;
  QString CodMunicipio;
};

// An accepted nature and its score.
struct TNaturezaRestricao {
  int IdNat = 0;
  int Pontos = 0;
};

// The accepted natures; in mode "4" the best scores first.
class TListNaturezaRestricao {
public:
  void Adiciona(int Pontos, int IdNat, QChar Modo);
  int Count() const { return int(FItens.size()); }
  const TNaturezaRestricao& Item(int Index) const { return FItens.at(size_t(Index)); }

private:
  std::vector<TNaturezaRestricao> FItens;
};

// Chooses, among the natures of the fiscal year, those whose rules the context meets.
class TSelecionaNaturezas {
public:
  explicit TSelecionaNaturezas(const TContextoSelecaoNatureza& Contexto);
  ~TSelecionaNaturezas();

  // The condition on IDNAT of the natures chosen (empty when none); sets IdNatSelecionada
  // when exactly one was chosen.
  QString Seleciona(TDataSet* Resultado, bool IncluiNiveisSuperiores);
  int IdNatSelecionada = 0;

  // "CODTB<n>FAT" of the billing table that holds the product types.
  QString CampoTipoProduto() const;
  bool NaturezaAtende(TDataSet* Linha);

private:
  void AvaliaNaturezas();
  bool ValidaEstado(TDataSet* Linha);
  bool ValidaCliente(TDataSet* Linha);
  bool ValidaContribuinte(TDataSet* Linha);
  bool ValidaProduto(TDataSet* Linha);
  int Pontuacao(TDataSet* Linha) const;
  int NaturezaSuperior(int IdNat);
  void IncluiNaturezasSuperiores(int IdNat, int& Contagem, QString& Condicao);
  bool RespostaGuardada(QHash<QString, bool>& Cache, const QString& Chave, const QString& SQL,
                        const QVariantList& Valores);

  TContextoSelecaoNatureza FContexto;
  std::unique_ptr<TDataSet> FConsulta;
  TListNaturezaRestricao FAceitas;
  QHash<QString, bool> FCacheRegiao;
  QHash<QString, bool> FCacheTipoCliente;
  int FNumTabelaTipoPrd = 0;
  int FNumTabelaExecucao = 1;
  QString FMascara;
  QStringList FSuperioresIncluidos;
};
