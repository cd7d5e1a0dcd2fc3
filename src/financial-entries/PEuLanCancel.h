#pragma once
#include "core/Currency.h"
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>

class TDataSet;

// Whether the default database reads a list of identifiers from one bound JSON array (SQLite):
// one statement text for any length of list.
bool ListaEmJson();
// A list of identifiers as a JSON array: "[1,2,3]".
QString JsonDaLista(const QList<int>& Ids);

// Cancels financial entries with everything that hangs on them, deletes cancelled ones and
// undoes the accounting of an entry's inclusion. It never commits: statements run in the
// caller's transaction and row changes go into the caller's cached updates.
class TCancel {
public:
  using TNotifyEventResult = std::function<void(void* Sender, QVariant& Resultado)>;

  TCancel();
  virtual ~TCancel();

  bool EhPortugal = false;
  QDateTime DataCancelamento;
  QDateTime DataEstorno;
  QString Historico = QStringLiteral("[HIS]");
  Currency ValorParcelaBaixaParcial;
  // Advance links of the entry IdLanVinculos as origin and as related entry, as its data module
  // read them; the checks of any other entry ask the database.
  int QtdVinculosOrigem = 0;
  int QtdVinculosRelacionado = 0;
  int IdLanVinculos = 0;
  int RespostaConfirmacao = 6;
  // The entry IdLan of company Coligada was read with its relations when Escritas writes had
  // been counted: whether a type-11 relation names it answers the check that asks it, while
  // nothing is written since.
  void RelacoesLidas(int IdLan, int Coligada, bool Tipo11, quint64 Escritas);
  // The entries Ids (current company) are cancelled one after the other: until EsqueceConjunto,
  // the withholding relations and loans of each are answered by one read made now for all,
  // each entry's answer taken once (unless a plug-in may write meanwhile).
  void ConheceConjunto(const QList<int>& Ids);
  void EsqueceConjunto();
  // Whether that read found the entry IdLan of company Coligada named by no relation of the
  // kinds cancelled together (1, 5, 6, 26); asked once.
  bool SemRelacionados(int Coligada, int IdLan);
  // Whether that read found the entry named by no relation of any kind, on either side; asked
  // once. The set's cancellation only deletes relations, so the answer holds at the entry's turn.
  bool SemRelacoes(int Coligada, int IdLan);
  // Whether that read found none of the entries named by a relation of any kind, nor passing
  // shares on: the cancellation of one then writes the row of no other.
  bool ConjuntoSemVinculos(int Coligada) const;
  TNotifyEventResult OnConfirmaCancelamentoBaixa;
  TNotifyEventResult OnConfirmaSessaoCaixa;

  // Raises the first rule the current entry breaks; changes nothing.
  void ValidaCancelamento(TDataSet* Lan, bool CancelaVencimentoFatura, bool SemRepasse, bool LancamentoGerado,
                          bool IgnoraOrigemMovimento, bool IgnoraOrigem, bool PeloEmprestimo);
  // Cancels the current entry, or with TodosRegistros checks and cancels every row from
  // the current one to the last; Gerados receives the entries to cancel after it.
  void CancelaLancamentos(TDataSet* Lan, TDataSet* RelLan, TDataSet* ContDeb, TDataSet* ContCred, TDataSet* RatCCu,
                          TDataSet* RatDep, QStringList& Gerados, bool TodosRegistros, int NumLote,
                          const QString& DescricaoLote, bool OpcaoLote);
  void EstornaContabilizacao(TDataSet* Lan, TDataSet* ContDeb, TDataSet* ContCred, int NumLote,
                             const QString& DescricaoLote, bool OpcaoLote);
  void ValidaExclusao(TDataSet* Lan, bool SemPermissao);
  void ExcluiLancamento(TDataSet* Lan, TDataSet* RatCCu, TDataSet* RatDep, TDataSet* RelLan);
  // The deletion of every row of Lan (the entries Ids of the current company, each already
  // checked), with the rows the datasets hold of them: the entries' values log, settlement,
  // movement-link and pass-on rows in one statement each.
  void ExcluiLancamentos(TDataSet* Lan, TDataSet* RatCCu, TDataSet* RatDep, TDataSet* RelLan, const QList<int>& Ids);

  // Settlement reversal. A run of reversals (one command of the settlement module) starts
  // with IniciaCancelamentoBaixas: the answers all, yes to all and no to all hold until then.
  void IniciaCancelamentoBaixas();
  // Checks every row, then asks for confirmation; true when the reversal may go on.
  bool ValidaCancelamentoBaixa(TDataSet* Lan, bool VerificaDevolucao);
  void ValidaCancelamentoBaixaLancamento(TDataSet* Lan, bool VerificaDevolucao);
  // Reverses the settlement of every row. Extratos (CODCOLIGADA, IDXCX, TIPO, IDLAN, VALOR)
  // receives the cash-statement rows the caller reverses; Gerados the entries it cancels.
  void CancelaBaixas(TDataSet* Lan, TDataSet* Extratos, TDataSet* ContDeb, TDataSet* ContCred, TDataSet* RatCCu,
                     TDataSet* RatDep, QStringList& RepassesAjustados, QStringList& Gerados, QStringList& Baixados,
                     int NumLote, const QString& DescricaoLote, bool OpcaoLote);
  void NotificaCancelamentoBaixa(int IdLan, bool Flag);
  bool TemVinculoBaixa(TDataSet* Lan, bool VerificaDevolucao);

  bool TemVinculo(TDataSet* Lan);
  // The later entry of the same party and period that holds a tax entry of kind K (1
  // IRRF, 5 INSS), from the entry itself or from the entry that generated it; 0 when none.
  int LancamentoPosteriorComRetencao(TDataSet* Lan, int K, bool DoProprio);
  void ValidaTributoGerado(TDataSet* Lan, int K);

private:
  // What ValidaCancelamento asked the database about one entry, under the write count it asked at.
  struct TRespostas {
    int IdLan = 0;
    int Coligada = 0;
    int ColigadaAtual = 0;
    quint64 Escritas = ~quint64(0);
    int Tipo11 = -1;
    int Emprestimo = -1;
  } FRespostas;
  // What a related set's cancellation read at its start for all its entries: the earlier
  // entries whose withholding each one took over (type-25 relations), whether each one
  // generated a loan, whether it passes shares on, which are named by relations of the kinds
  // cancelled together, which have no cash-statement or tax rows and which are named by no
  // relation at all. An entry's answer is taken once; asked again, the database answers.
  struct TLidosConjunto {
    int Coligada = 0;
    QHash<int, QList<int>> Retencoes;
    QSet<int> SemEmprestimo;
    QSet<int> ComEmprestimo;
    QSet<int> SemRepasse;
    QSet<int> ComRepasse;
    QSet<int> SemRelacionados;
    QSet<int> SemExtratos;
    QSet<int> SemTributos;
    QSet<int> SemRelacoes;
    bool SemVinculos = false;
  };
  std::unique_ptr<TLidosConjunto> FConjunto;
  void LeConjunto(TDataSet* Lan);
  void LeConjunto(const QList<int>& Ids);
  QList<int> RetencoesAcumuladas(int Coligada, int IdLan);
  bool TemEmprestimo(int Coligada, int IdLan);
  // Whether the entry passes shares on to other entries.
  bool TemRepasse(TDataSet* Lan);
  void CancelaLancamento(TDataSet* Lan, TDataSet* RelLan, TDataSet* ContDeb, TDataSet* ContCred, TDataSet* RatCCu,
                         TDataSet* RatDep, QStringList& Gerados, int NumLote, const QString& DescricaoLote,
                         bool OpcaoLote);
  void DesfazVinculosTributo(TDataSet* Lan, TDataSet* RelLan);
  void DesfazRetencoesAcumuladas(int IdLan);
  void AtualizaRepasse(TDataSet* Lan, int Modo, QStringList& Gerados, QStringList* Ajustados = nullptr);
  void ValidaSessaoCaixa(TDataSet* Lan);
  void ColetaExtratos(TDataSet* Lan, TDataSet* Extratos);
  void ColetaTributosGerados(TDataSet* Lan, QStringList& Gerados);
  void DesfazBaixaParcial(TDataSet* Lan, TDataSet* RatCCu, TDataSet* RatDep, QStringList& Gerados);
  void IncorporaTributosParcela(TDataSet* Lan, int IdParcela);
  void EstornaContabilizacaoBaixa(TDataSet* Lan, TDataSet* ContDeb, TDataSet* ContCred, int NumLote,
                                  const QString& DescricaoLote, bool OpcaoLote);
  void GravaCancelamentoBaixa(TDataSet* Lan, TDataSet* RatCCu, TDataSet* RatDep);
  void ConsisteRateioPorValorBaixado(TDataSet* Lan, TDataSet* RatCCu, TDataSet* RatDep);
  void LimpaCamposBaixa(TDataSet* Lan);
  void ReabreLetraOrigem(int Coligada, int IdLan);
  void DesfazRelacoesLetra(TDataSet* Lan, QStringList& Gerados);
  void CancelaImpressos(TDataSet* Lan);
  void AtualizaContadoresMovimento(int IdMov);
  void DataCancelamentoPadrao();
  // The entry's marks of a reversed inclusion accounting: not exported, changed by the user today.
  void MarcaEstorno(TDataSet* Lan);
  // Exportacao: the entry's export status before its cancellation; Marcado: the entry was
  // written with its marks already.
  void EstornaContabilizacao(TDataSet* Lan, TDataSet* ContDeb, TDataSet* ContCred, int NumLote,
                             const QString& DescricaoLote, bool OpcaoLote, int Exportacao, bool Marcado);
};

// Deletes every apportionment row, unless the module does not use that apportionment or
// the dataset is closed.
void ExcluiRateios(TDataSet* RatCCu, TDataSet* RatDep);
