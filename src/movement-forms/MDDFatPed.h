#pragma once
#include "QXSForm.h"
#include <QtCore/QList>

class QDate;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDataSet;
class TQXSDBGrid;
class TDataSource;

// The option dialog of order billing ("faturar") and of financial generation
// ("gerar pecuno"): one radio group, OK answers the chosen item's index.
class TfDFatPed : public TfQXSForm {
  Q_OBJECT
public:
  // Campos: the header's ordering columns; CodTmv: the type code (or its class character).
  TfDFatPed(QWidget* Owner, const QString& Campos, const QString& CodTmv, const QString& Modo);

  QGroupBox* rgOpcoes = nullptr;
  QList<QRadioButton*> Opcoes;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnAjuda = nullptr;

  // The texts of the options, in order.
  QStringList Itens() const;
  int ItemIndex() const;
  void SetItemIndex(int Indice);
  // The option confirmed with OK.
  int Opcao() const { return FOpcao; }

  // Grouping is offered for a class character, or for a type whose payments are not
  // edited per movement.
  bool PermiteAgrupar() const;
  // The ordering begins with the customer/supplier column.
  static bool OrdenadoPorCfo(const QString& Campos);

private:
  void btnOkClick();
  void Adiciona(const QString& Texto);
  QString FCodTmv;
  int FOpcao = -1;
};

// "Confirme": whether to split the order, with its number.
class TfDDesdped : public TfQXSForm {
  Q_OBJECT
public:
  TfDDesdped(QWidget* Owner, const QString& Numero, bool Automatico);

  QLabel* lblPergunta = nullptr;
  QLabel* lblNumero = nullptr;
  QLineEdit* edtNumero = nullptr;
  QPushButton* btnSim = nullptr;
  QPushButton* btnAutomatico = nullptr;
  QPushButton* btnNao = nullptr;
};

// A modal chooser over the caller's dataset: the caller reads the chosen row from its
// dataset when the answer is OK.
class TfdEscolha : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfdEscolha(QWidget* Owner = nullptr);

  QLabel* lblInstrucao = nullptr;
  TQXSDBGrid* Grid = nullptr;
  TDataSource* dsEscolha = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancelar = nullptr;

  // Shows the dialog over the dataset: 1 for OK, 2 for Cancel; the dialog is freed.
  static int Mostra(const QString& Titulo, const QString& Instrucao, bool Alarga, TDataSet* DataSet,
                    QWidget* Owner = nullptr);
};

class QComboBox;

// "Contabilização - Escolha do evento contábil": the accounting event for movements whose
// type and nature have none.
class TdEscolhaEVC : public TfQXSForm {
  Q_OBJECT
public:
  explicit TdEscolhaEVC(QWidget* Owner = nullptr);

  QComboBox* cbEvento = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancelar = nullptr;

  // Shown modally: the modal result, and the chosen CODEVENTO (0 when none).
  int Executa(int& Evento);

private:
  void btnOkClick();
};

// The date (and reason) asked before undoing something: a date label given by the caller.
class TfDPedDatMot : public TfQXSForm {
  Q_OBJECT
public:
  explicit TfDPedDatMot(QWidget* Owner = nullptr);

  QLabel* lblData = nullptr;
  QLineEdit* dbedtdtUmaData = nullptr;
  QLabel* lblMotivo = nullptr;
  QLineEdit* edtMotivo = nullptr;
  QComboBox* cbMotivoCancelamento = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnAjuda = nullptr;
};

// Shows the dialog with the date, caption and label; hands back the date and the reason
// whatever closed it, and answers the modal result (1 = OK).
int PedeDataMotivo(QDate& Data, QString& Motivo, const QString& Titulo, int Reservado, const QString& RotuloData);
