#pragma once
#include "ui/Forms.h"

class QPushButton;
class TDataSet;
class TQXSDataSource;
class TQXSDBEdit;
class TQXSDBCheckBox;
class TQXSLookupSearchKey;
class TDataSource;

// "Tributo do Produto" / "Tributo por Município": one tax row of the product, edited on the
// row of the dataset it is given; OK posts it, Cancelar drops it.
class TfdTrbPrd : public TForm {
  Q_OBJECT
public:
  TfdTrbPrd(QWidget* Owner, TDataSet* Linha, bool Municipio);
  ~TfdTrbPrd() override;

  TQXSDataSource* dsLinha = nullptr;
  TQXSLookupSearchKey* cMUNICIPIO = nullptr;
  TQXSLookupSearchKey* cCODTRB = nullptr;
  TQXSDBEdit* cALIQUOTA = nullptr;
  TQXSDBEdit* cFATORISS = nullptr;
  TQXSDBEdit* cCODIGOSERVICO = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancelar = nullptr;

  void btnOkClick();
};

// Controls of the product form bound to one column of the product.
TQXSDBEdit* PrdEdit(QWidget* Pai, const QByteArray& Nome, TDataSource* Fonte, const QByteArray& Campo);
TQXSDBCheckBox* PrdCaixa(QWidget* Pai, const char* Nome, const QString& Texto, TDataSource* Fonte, const char* Campo);
// A search over Tabela that fills Campo of the product (Chave and Lista name its columns).
TQXSLookupSearchKey* PrdBusca(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Campo, const char* Tabela,
                              const char* Chave, const char* Lista);
// The filter of a list kept by company: "(CODCOLIGADA = n)".
QString FiltroColigadaPrd();
