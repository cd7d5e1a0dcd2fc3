#pragma once
#include "QXSChild.h"
#include "db/DbTypes.h"
#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TClientDataSet;
class TDataSet;
class TDataSource;
class TDatabase;
class TField;
class TQXSDBEditDate;
class TQXSDBLookupComboMask;
class TQuery;
class TUserAutz;

// One column a global change may write, with the statement that addresses its rows.
struct TListaCamposAlterados {
  QString Campo;
  QString Campo2;  // written in the same UPDATE, or empty
  TFieldType TipoCampo = ftUnknown;
  TFieldType TipoCampo2 = ftUnknown;
  QString Rotulo;
  bool UsaLookup = false;
  QString CampoLookup2;  // lookup field written into Campo2; empty: Campo2 becomes NULL
  bool PermiteVazio = false;
  QString Tabela;
  QString CondicaoChave;  // WHERE text with a parameter per key field
  QStringList CamposChave;
  QString SQLPrevio;  // run before each row's UPDATE with the key parameters
  bool EhCheckBox = false;
  bool PermitePercentual = false;
};

// "Alteração Global": one new value written into one column of the selected rows of a
// view (or of all its rows), in one transaction, row by row, after the rights and the
// user's restriction filter are checked. Subclasses register the columns.
class TfdAlterGlobal : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdAlterGlobal(QWidget* Owner = nullptr);
  ~TfdAlterGlobal() override;

  QCheckBox* cSelecionados = nullptr;
  QCheckBox* cAbortar = nullptr;
  QLineEdit* cCampo = nullptr;
  QToolButton* btnCampo = nullptr;
  QLabel* lValorNovo = nullptr;
  QLineEdit* cValorNovo = nullptr;
  TQXSDBEditDate* cData = nullptr;
  TQXSDBLookupComboMask* dbLookup = nullptr;
  QCheckBox* cCheckBx = nullptr;
  QCheckBox* chkPercentual = nullptr;
  QLabel* lPercentual = nullptr;
  QPushButton* btnAlterar = nullptr;
  QPushButton* btnFechar = nullptr;
  QPushButton* btnAjuda = nullptr;

  QList<TListaCamposAlterados> Campos;
  int CampoAtual = -1;  // index into Campos
  QVariant ValorNovo;
  QVariant ValorNovo2;
  TDataSet* DataSetVisao = nullptr;
  TDataSet* QuerySelecionados = nullptr;

  void DefineDataSets(TDataSet* Visao, TDataSet* Selecionados);
  // Name and type come from the field objects; Rotulo empty: the field's label.
  void AdicionaCampo(const QString& Tabela, TField* Campo, TField* Campo2, const QString& CondicaoChave,
                     const QStringList& CamposChave, const QString& SQLPrevio, bool PermiteVazio, bool UsaLookup,
                     const QString& CampoLookup2, bool EhCheckBox, bool PermitePercentual,
                     const QString& Rotulo = QString());
  const TListaCamposAlterados* Atual() const;

  // The lookup list of the column.
  virtual void ConfiguraCombo(const QString& Campo);
  // Whether the current row may be changed; on refusal Mensagem says why.
  virtual bool PodeAlterarRegistro(const QString& Campo, TDataSet* DataSet, QString& Mensagem);

  void btnCampoClick();
  virtual void btnAlterarClick();
  virtual void btnFecharClick();
  void dbLookupCloseUp();

protected:
  void FormCreate() override;
  void FormClose(TCloseAction& Action) override;
  TUserAutz* Autorizacao() const { return FAutz.get(); }

private:
  void SelecionaCampo();
  void MostraEditor(QWidget* Editor);
  void LiberaLookup();
  QVariant LeNovoValor();
  void Processa(TDataSet* DataSet);
  // Whether every row, with the new value, stays inside the user's restriction filter.
  bool DentroDoFiltro(TDataSet* DataSet);
  void AlteraRegistro(TDataSet* DataSet);
  TDatabase* Banco() const;
  std::unique_ptr<TUserAutz> FAutz;
  TClientDataSet* FValor = nullptr;
  TDataSource* FdsValor = nullptr;
  TDataSet* FLookupAberto = nullptr;
  QString FCodigoDigitado;  // last text typed into the lookup's edit
};

// One parameter: the type given; an empty text is NULL; dates are read in the short
// date format. A text that is not of the type raises.
void AtribuiParametro(TQuery* Query, const QString& Nome, const QVariant& Valor, TFieldType Tipo);
