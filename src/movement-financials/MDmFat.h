#pragma once
#include "PEmFat.h"

class TdmLan;

// The invoices (FFAT) of one movement; scrolling through them shows the entries of the
// current invoice in the shared entry data module.
class TdmFat : public TfPEmFat {
  Q_OBJECT
public:
  explicit TdmFat(QObject* Owner = nullptr);
  ~TdmFat() override;

  void SetIdMov(int IdMov) { FIdMov = IdMov; }
  int IdMov() const { return FIdMov; }
  // Opens the invoices and filters the entries on the first one (false when the movement
  // has none, the entries left unfiltered), or closes them and shows every entry again.
  bool MostraFaturas(bool Mostra);

private:
  TdmLan* Lan() const;
  int FIdMov = 0;
};
