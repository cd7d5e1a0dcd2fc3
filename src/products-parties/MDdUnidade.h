#pragma once
#include "QXSEdit.h"

class QGroupBox;
class TQXSDBEdit;
class TQXSLookupSearchKey;

// "Unidade": one unit of measure with its base unit and conversion factor.
class TfdUnidade : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdUnidade(QWidget* Owner = nullptr);
  ~TfdUnidade() override;
  TQXSDBEdit* cCODUND = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  TQXSDBEdit* cNCASASDECIMAIS = nullptr;
  TQXSDBEdit* cSIGLA = nullptr;
  QGroupBox* gbConversao = nullptr;
  TQXSLookupSearchKey* cCODUNDBASE = nullptr;
  TQXSDBEdit* cFATORCONVERSAO = nullptr;

  void DoDataChange(TField* Field) override;

protected:
  void FormCreate() override;
  void FormDestroy() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void cNCASASDECIMAISClick();
  // false when the value typed was put back
  bool cNCASASDECIMAISExit();

private:
  bool FAdquirido = false;
  QString FCasasDecimais = QStringLiteral("2");
};

// The module's edit form: a save also empties the units cache, so that movements see it.
class TfdUnidadeExt : public TfdUnidade {
  Q_OBJECT
public:
  explicit TfdUnidadeExt(QWidget* Owner = nullptr);
  ~TfdUnidadeExt() override;
  void Commit() override;
};

extern TfdUnidade* fdUnidade;
extern TfdUnidadeExt* fdUnidadeExt;
