#pragma once
#include "core/Currency.h"
#include <QtCore/QObject>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDataSet;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSQuery;
class TfdCliForExt;

// The credit of the "Parâmetros" page of the customer/supplier form: the credit limit, the
// open balance and what remains of the limit, and the party's open or settled entries
// with totals over all or over the selected rows.
class TCfoCredito : public QObject {
  Q_OBJECT
public:
  explicit TCfoCredito(TfdCliForExt* Form);

  QGroupBox* grpCredito = nullptr;
  TQXSDBEdit* cLIMITECREDITO = nullptr;
  QGroupBox* grpLancamentos = nullptr;
  QToolButton* btnLanAberto = nullptr;
  QToolButton* btnLanBaixados = nullptr;
  QLabel* lValorAberto = nullptr;
  QLineEdit* eValorAberto = nullptr;
  QLabel* lRestante = nullptr;
  QLineEdit* eRestante = nullptr;
  QLabel* lLancamentos = nullptr;
  TQXSDBGrid* dbgLanAberto = nullptr;
  QPushButton* sbtnTotalAberto = nullptr;
  QLabel* lTotalAberto = nullptr;
  QPushButton* sbtnTotalSelecionado = nullptr;
  QLabel* lTotalSelecionado = nullptr;
  QPushButton* btnConfigurar = nullptr;
  TQXSQuery* LanAberto = nullptr;
  TQXSDataSource* dsLanAberto = nullptr;

  // Shows the group only with right 962.
  void Liga();
  void btnLanAbertoClick();
  void btnLanBaixadosClick();
  void sbtnTotalAbertoClick();
  void sbtnTotalSelecionadoClick();
  void cLIMITECREDITOExit();
  void btnConfigurarClick();
  // The open balance of the party; 0 where the company keeps no entries.
  Currency ValorEmAberto() const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void MontaSQLLancamentos(int Status);
  // The optional columns of the entries follow the financial parameters.
  void ConfiguraColunasLancamentos();
  void LanAbertoCalcFields(TDataSet* D);
  void MostraLista(bool Abertos);
  void MostraRestante();
  QString Formata(Currency Valor) const;
  TfdCliForExt* FForm;
  int FTag = 1;
};
