#pragma once
#include "QXSChild.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// "Copiar feriados": copies chosen holidays of the source calendar into other calendars,
// for a given year, in one transaction.
class TfdCopiaFeriado : public TfQXSChild {
  Q_OBJECT
public:
  explicit TfdCopiaFeriado(QWidget* Owner = nullptr);
  ~TfdCopiaFeriado() override;

  // The calendar whose holidays are offered (the current calendar when empty at show).
  QString Origem;

  QLabel* lTitulo = nullptr;
  QListWidget* lbDisponiveis = nullptr;
  QListWidget* lbCopiar = nullptr;
  QToolButton* btnAdicionar = nullptr;
  QToolButton* btnAdicionarTodos = nullptr;
  QToolButton* btnRemover = nullptr;
  QToolButton* btnRemoverTodos = nullptr;
  QListWidget* clbCalendarios = nullptr;
  QPushButton* btnAdicionarLista = nullptr;
  QPushButton* btnRemoverLista = nullptr;
  QPushButton* btnAtualizarLista = nullptr;
  QPushButton* btnSelecionarTodos = nullptr;
  QLineEdit* eAno = nullptr;
  QCheckBox* chkSobrescrever = nullptr;
  QPushButton* btnCopiar = nullptr;
  QPushButton* btnCancelar = nullptr;
  QPushButton* btnAjuda = nullptr;

  // Moves the selected lines (all of them with Todos) into the other list, in date order.
  void Move(QListWidget* De, QListWidget* Para, bool Todos);
  void AtualizaAcoes();
  void AdicionaCalendario();
  void AtualizaLista();
  void acnCopiarExecute();

protected:
  void FormShow() override;

private:
  void CopiaFeriado(const QString& Destino, const QDate& Dia, const QDate& Novo, bool Sobrescreve);
};
