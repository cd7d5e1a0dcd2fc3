#pragma once
#include <QtCore/QString>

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
