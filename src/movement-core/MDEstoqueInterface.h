#pragma once
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

class TDataSet;
class TObject;
class TTMV;

// The stock effect of a movement, installed by the stock module at start-up.
class IMDEstoqueMov {
public:
  virtual ~IMDEstoqueMov() = default;
  // Applies (Estorna false) or takes back the stock effect of the movement on Movimento's
  // current row; nothing when the type moves no stock; raises on stock errors.
  virtual void AtualizaEstoqueMov(TDataSet* Movimento, TTMV* Tmv, bool Estorna, TObject* Lotes, bool Ultimo) = 0;
  // The balance warnings of the items under edit; refuses nothing.
  virtual void ConfereSaldoItens(TDataSet* /*Itens*/, TDataSet* /*Grades*/, TTMV* /*Tmv*/, const QString& /*CodLoc*/,
                                 int /*CodFilial*/)
  {}
};

// The installed stock service (nullptr: none).
IMDEstoqueMov* EstoqueMov();
void SetEstoqueMov(IMDEstoqueMov* Servico);
// Through the installed service; without one, a type that moves stock is refused.
void AtualizaEstoqueMov(TDataSet* Movimento, TTMV* Tmv, bool Estorna, TObject* Lotes, bool Ultimo);
// The stock effect a stored movement carries, applied (Estorna false) or taken back through
// the installed service: only when the type moves stock and the movement is neither waiting
// to be processed (status "R", or an integration movement not flagged processed) nor
// cancelled. Nothing without an installed service. True when it acted.
bool EfeitoEstoqueGravado(int CodColigada, int IdMov, bool Estorna);

// A holder tied to movement IdMov of company CodColigada while it lives, on this thread; Do
// finds the innermost one of the movement.
template <class T> class TDonoMovimento {
public:
  TDonoMovimento(const TDonoMovimento&) = delete;
  TDonoMovimento& operator=(const TDonoMovimento&) = delete;
  // The holder of the movement, when one lives.
  static T* Do(int CodColigada, int IdMov)
  {
    for (TDonoMovimento* d = Topo(); d; d = d->FAnterior)
      if (d->FColigada == CodColigada && d->FIdMov == IdMov)
        return static_cast<T*>(d);
    return nullptr;
  }

protected:
  TDonoMovimento(int CodColigada, int IdMov) : FColigada(CodColigada), FIdMov(IdMov), FAnterior(Topo())
  {
    Topo() = this;
  }
  ~TDonoMovimento() { Topo() = FAnterior; }

private:
  static TDonoMovimento*& Topo()
  {
    thread_local TDonoMovimento* topo = nullptr;
    return topo;
  }
  int FColigada, FIdMov;
  TDonoMovimento* FAnterior;
};

// While it lives, a stock pass inside the open transaction that draws the stock sequence of
// movement IdMov leaves its write to the holder, who writes it with its own next write of the
// header (then Gravada); the pass keeps the value as written.
class TSequenciaEstoqueAdiada : public TDonoMovimento<TSequenciaEstoqueAdiada> {
public:
  TSequenciaEstoqueAdiada(int CodColigada, int IdMov) : TDonoMovimento(CodColigada, IdMov) {}
  // The sequence drawn and not written yet (null: none).
  const QVariant& Pendente() const { return FValor; }
  void Gravada() { FValor = QVariant(); }
  // The pass hands the movement's holder the value drawn.
  void Adia(int Valor) { FValor = Valor; }
  // Set by a holder that sends the writes kept for the next statement (SendKeptWrites) before
  // it returns and before it goes back on a failure: the pass's last write of the products then
  // goes with the holder's next statement.
  bool EscritasComOProximo = false;
  // A counter of the sequence's system the holder draws next in the transaction (company and
  // code; empty: none): the pass draws it in the sequence's statement where its row exists,
  // and hands the holder its value (Junto; null when it drew none).
  void JuntaContador(int CodColigada, const QString& CodAutoInc)
  {
    FColigadaJunta = CodColigada;
    FContadorJunto = CodAutoInc;
  }
  int ColigadaJunta() const { return FColigadaJunta; }
  const QString& ContadorJunto() const { return FContadorJunto; }
  void AdiaJunto(int Valor) { FJunto = Valor; }
  const QVariant& Junto() const { return FJunto; }

private:
  QVariant FValor;
  int FColigadaJunta = 0;
  QString FContadorJunto;
  QVariant FJunto;
};

// While it lives, a value a step of the processing of movement IdMov gives to one column of
// some of its items, whose rows it read with that column null, waits for the stock pass inside
// the open transaction: the pass's write of those items' values carries it (then Gravada). The
// holder writes itself what still waits.
class TColunaItensAdiada : public TDonoMovimento<TColunaItensAdiada> {
public:
  TColunaItensAdiada(int CodColigada, int IdMov) : TDonoMovimento(CodColigada, IdMov) {}
  // The column's value for the items (NSEQITMMOV) left to wait; false when one waits already.
  bool Adia(const QString& Coluna, const QVariant& Valor, const QList<int>& Itens);
  bool Pendente() const { return !FColuna.isEmpty(); }
  const QString& Coluna() const { return FColuna; }
  const QVariant& Valor() const { return FValorColuna; }
  const QList<int>& Itens() const { return FItens; }
  void Gravada();

private:
  QString FColuna;
  QVariant FValorColuna;
  QList<int> FItens;
};
