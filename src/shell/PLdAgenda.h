/*
 * Declares the appointment form and the small user record behind its recipient lists. The form
 * overrides the base form's data notifications to keep the controls that have no field binding in
 * step with the record.
 */
#pragma once
#include "QXSEdit.h"
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QSpinBox;
class TQXSDBCheckBox;
class TQXSDBEdit;
class TQXSDBEditDate;
class TQXSDBMemo;
class TQXSDBRadioGroup;

// A user offered as a reminder recipient.
class TUsr {
public:
  QString Nome;
  // Written to ENVIARPARA and matched against it, with surrounding blanks removed.
  QString Codigo;
};

// The edit form of one appointment: what and when, its recurrence, its reminder.
class TfdAgenda : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdAgenda(QWidget* Owner = nullptr);
  ~TfdAgenda() override;

  // Identificação
  TQXSDBEdit* eDescricao = nullptr;
  TQXSDBMemo* mmDetalhe = nullptr;
  TQXSDBEditDate* eDataInicial = nullptr;
  TQXSDBEditDate* eDataFinal = nullptr;
  QRadioButton* rbSemHora = nullptr;
  QRadioButton* rbDeterminarHora = nullptr;
  QLabel* lblHoraInicial = nullptr;
  QLabel* lblHoraFinal = nullptr;
  QLineEdit* eHoraInicial = nullptr;
  QLineEdit* eHoraFinal = nullptr;
  TQXSDBCheckBox* cbGlobal = nullptr;
  // Periodicidade
  TQXSDBRadioGroup* rgPeriodicidade = nullptr;
  QWidget* pnlDiario = nullptr;
  QWidget* pnlSemanal = nullptr;
  QWidget* pnlMensal = nullptr;
  // The step boxes have no data source; INCREMENTO holds the value of whichever one fits the
  // recurrence.
  QSpinBox* seDias = nullptr;
  QSpinBox* seSemanas = nullptr;
  QSpinBox* seMeses = nullptr;
  QSpinBox* seDia = nullptr;
  // Index 0 is Segunda and 6 is Domingo, the same order as the characters of DIASSEMANA.
  QCheckBox* cbDiaSemana[7] = {};
  // Lembrete
  TQXSDBCheckBox* cbAvisar = nullptr;
  TQXSDBRadioGroup* rgAvisarUsuarios = nullptr;
  TQXSDBCheckBox* cbAvisarIndColigada = nullptr;
  TQXSDBEdit* eDiasAntecAviso = nullptr;
  TQXSDBMemo* mmMensagem = nullptr;
  QListWidget* lbDisponiveis = nullptr;
  QListWidget* lbEnviar = nullptr;
  QPushButton* btnAdiciona = nullptr;
  QPushButton* btnRemove = nullptr;

  // A null Field means the record as a whole changed, not a single field.
  void DoDataChange(TField* Field) override;
  void DoStateChange() override;
  void DoUpdateData() override;
  // Shows, enables and resets the controls by the current choices.
  void AtualizaControles();
  void CarregaRegistro();
  void btnAdicionaClick();
  void btnRemoveClick();

protected:
  void FormCreate() override;
  void FormShow() override;
  void FormDestroy() override;

private:
  // Itens must belong to De; ownership of the items passes to Para.
  void Move(QListWidget* De, QListWidget* Para, const QList<QListWidgetItem*>& Itens);
  void MoveTodosDeVolta();
  void EditaRegistro();
  void PeriodicidadeMudou();
  // Owns the users. List items hold indexes into it, so its order stays fixed while they exist.
  std::vector<std::unique_ptr<TUsr>> FUsuarios;
  // True while the form sets its own controls; their handlers then start no edit.
  bool FCarregando = false;
  bool FExcluiu = false;
  // -1 equals none of the stored choices, so it marks that no record has been loaded yet.
  int FPeriodicidade = -1;
  int FAvisarUsuarios = -1;
  // The handler found on the shared data set, called by the form's own and restored on
  // destruction.
  TDataSetNotifyEvent FAfterDelete;
};
