#pragma once
#include "QXSEdit.h"
#include <functional>
#include <memory>

class QLabel;
class QToolButton;
class TDataSet;
class TField;
class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSDBLookupComboBox;
class TQXSDBMemo;
class TQXSQuery;

// "Campos Complementares": edits the VALUE of one row of a FIELDNAME / VALUE / DATATYPE
// data set in the editor its type and definition call for.
class TfdValCompl : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdValCompl(QWidget* Owner = nullptr);
  ~TfdValCompl() override;

  QWidget* tsIdentificacao = nullptr;
  QLabel* lValor = nullptr;
  TQXSDBEdit* cValor = nullptr;
  TQXSDBLookupComboBox* cValorLkp = nullptr;
  TQXSDBEditDate* cValorData = nullptr;
  TQXSDBMemo* cValorMemo = nullptr;
  QToolButton* btnTabDinam = nullptr;
  std::unique_ptr<TQXSQuery> GDefCompl;
  std::unique_ptr<TQXSQuery> GConsist;

  // The editor chosen for the value (nullptr before the dialog is prepared).
  QWidget* Editor() const { return FEditor; }
  // Prepares the dialog for one value (what the opening routine does before showing it).
  void Prepara(int Coligada, const QString& Tabela, const QString& Coluna, const QString& Aplicacao, TField* Valor,
               int TipoDado, TDataSet* DataSet);

  void cValorKeyPress(QObject* Sender, int Key);
  void btnTabDinamClick();

protected:
  void FormShow() override;
  void FormDestroy() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void VerificaValor(TField* Sender);
  // A date typed that is not one is refused with the dialog's own message.
  void VerificaDataDigitada();
  QWidget* FEditor = nullptr;
  TField* FValor = nullptr;
  TDataSet* FDataSet = nullptr;
  int FTipoDado = 0;
  QString FAplicacao;
  std::function<void(TField*)> FValidacaoAnterior;
  bool FTrocouValidacao = false;
};

void EditaValorComplementar(int Coligada, const QString& Tabela, const QString& Coluna, const QString& Aplicacao,
                            TField* Valor, int TipoDado, TDataSet* DataSet, bool AplicaAoConfirmar);
void EditaValorComplementarAtual(const QString& Tabela, const QString& Coluna, TField* Valor, int TipoDado,
                                 TDataSet* DataSet, bool AplicaAoConfirmar);
