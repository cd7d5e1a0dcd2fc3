#pragma once
#include "QXSDBChild.h"
#include <QtCore/QDate>
#include <QtCore/QSet>

class QCalendarWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The agenda: a month calendar with the days that have appointments in bold and, for the
// chosen day, a tree of hour slots with the appointments under them.
class TfvAgenda : public TfQXSDBChild {
  Q_OBJECT
public:
  explicit TfvAgenda(QWidget* Owner = nullptr);
  ~TfvAgenda() override;

  QPushButton* btnNovo = nullptr;
  QPushButton* btnExcluir = nullptr;
  QPushButton* btnEditar = nullptr;
  QCalendarWidget* Calendario = nullptr;
  QAction* mnuAvancarAno = nullptr;
  QAction* mnuRetrocederAno = nullptr;
  QAction* mnuHoje = nullptr;
  QTreeWidget* trvCompromisso = nullptr;

  // Reads the days again, marks them in the calendar and rebuilds the tree.
  void Atualiza();
  // The tree of the calendar's day.
  void MontaArvore();
  void CalendarioClick();
  void btnNovoClick();
  void btnEditarClick();
  void btnExcluirClick();
  void MoveCalendario(int Dias);
  void IrParaHoje();
  // Dates that have appointments.
  const QSet<QDate>& Datas() const { return FDatas; }

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

private:
  bool NoCompromisso(QTreeWidgetItem* Item) const;
  bool PosicionaAgenda(QTreeWidgetItem* Item);
  void MostraEdicao();
  QSet<QDate> FDatas;
  bool FAtivou = false;
};

extern TfvAgenda* fvAgenda;

// Registers the agenda's menu target.
void RegistraAgenda();
