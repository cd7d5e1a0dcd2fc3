#pragma once
#include "QXSEdit.h"

class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSLookupSearchKey;

// "Cotação": one quotation; its currencies are chosen only while it is new.
class TfdCotaMoeda : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdCotaMoeda(QWidget* Owner = nullptr);
  ~TfdCotaMoeda() override;
  TQXSDBEditDate* cDATA = nullptr;
  TQXSLookupSearchKey* cSIMBOLO = nullptr;
  TQXSDBEdit* cFATOR = nullptr;
  TQXSLookupSearchKey* cSIMBOLOREF = nullptr;

  void DoStateChange() override;

protected:
  void FormCreate() override;
};

extern TfdCotaMoeda* fdCotaMoeda;
