#pragma once
#include "ui/Actions.h"
#include "ui/Forms.h"

// The right actions of the framework's own registries and tools: one action per menu
// code (its category) and right index (its tag: 1 insert, 2 delete, 3 edit, higher
// tags extra rights). On creation the module hands every action to form security.
class TdmGblActions : public TDataModule {
  Q_OBJECT
public:
  explicit TdmGblActions(QObject* Owner = nullptr);
  ~TdmGblActions() override;

  TActionList* actCentrosCustos;
  TActionList* actFormulas;
  TActionList* actGerador;
  TActionList* actPlanilhas;
  TActionList* actGraficos;
  TActionList* actPerfis;
  TActionList* actEMails;
  TActionList* actAgenda;
  TActionList* actTabDinam;
  TActionList* actCubo;
  TActionList* actTiposCubo;
  TActionList* actSendMail;
  TActionList* actProcessos;
  TActionList* actRelatoriosGerados;
  TActionList* actMissing;

  // One action of actMissing with the hint, the menu code as category and the index as tag.
  TAction* AddMissingAction(const QString& Hint, int MenuCode, int RightIndex);
  // Insert, delete and edit actions of one registry, hinted "Incluir ", "Excluir ",
  // "Editar " followed by its name.
  void AddMissingActions(const QString& Name, int MenuCode);
  // Frees the central cube actions and makes the eleven of today's cube menu again.
  void RecreateCubeActions();

  void actRemoverUpdate(TAction* Sender);
  void CheckAdministrador(TAction* Sender);

private:
  void DataModuleCreate();
  TActionList* NewList(const char* Name);
  TAction* NewAction(TActionList* List, const QString& Category, int Tag, const QString& Hint);
};

// The program's global actions module (the first one created; nullptr before).
extern TdmGblActions* dmGblActions;
