/*
 * Builds the table of rights for the framework's own screens as plain actions, each found by its
 * category and tag. The constructor first makes the lists, then fills them through NewAction, and
 * ends in DataModuleCreate, which adds the actions of actMissing and registers the module with
 * form security. That order matters, because registration hands over what exists at that moment.
 * Later changes to the cube menu go through RecreateCubeActions, which replaces the cube actions
 * in the central list itself. Two update handlers can act on an action's enabled state after
 * security has set it.
 */
#include "QXSGblActions.h"
#include "QXSApplication.h"
#include "QXSBDE.h"

namespace {

const char* const kCuboCategory = "100068";

// The cube menu's actions in creation order.
const struct {
  // Holds accented text as UTF-8 bytes, so it has to be read with fromUtf8; fromLatin1 would
  // garble "informações".
  const char* Hint;
  // Identifies the right and is independent of the row's position: tag 5 stands after tag 10 here.
  // Reordering rows changes creation order, while changing a tag changes which right the action
  // means.
  int Tag;
} kCubeActions[] = {
    {"Excluir Cubo", 1},
    {"Alterar informações do cubo", 2},
    {"Atualizar Cubo", 3},
    {"Importar Cubo", 4},
    {"Salvar Cubo", 6},
    {"Imprimir Cubo", 8},
    {"Proteger o Cubo com Senha", 10},
    {"Exportar Cubo para o Visualizador de Cubos", 5},
    {"Exportar Cubo para o Excel ou Texto ", 7},
    {"Salvar Gráfico", 9},
    {"Criar Cópia do Cubo", 11},
};

}  // namespace

TdmGblActions* dmGblActions = nullptr;

TdmGblActions::~TdmGblActions()
{
  // A second instance never took the global pointer, so destroying it must leave the first one's
  // pointer alone.
  if (dmGblActions == this)
    dmGblActions = nullptr;
}

TdmGblActions::TdmGblActions(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmGblActions"));
  // The first live module wins. Once it is destroyed the pointer is null again, and the next
  // module created takes its place.
  if (!dmGblActions)
    dmGblActions = this;
  // The list members have no initial value, so they are all created before the first NewAction
  // call uses one.
  actCentrosCustos = NewList("actCentrosCustos");
  actFormulas = NewList("actFormulas");
  actGerador = NewList("actGerador");
  actPlanilhas = NewList("actPlanilhas");
  actGraficos = NewList("actGraficos");
  actPerfis = NewList("actPerfis");
  actEMails = NewList("actEMails");
  actAgenda = NewList("actAgenda");
  actTabDinam = NewList("actTabDinam");
  actCubo = NewList("actCubo");
  actTiposCubo = NewList("actTiposCubo");
  actSendMail = NewList("actSendMail");
  actProcessos = NewList("actProcessos");
  actRelatoriosGerados = NewList("actRelatoriosGerados");
  actMissing = NewList("actMissing");

  // Both helpers hook an update handler that keeps a pointer to this module, so an action carrying
  // one must not be updated after the module is gone.
  const auto remover = [this](TAction* a) { a->OnUpdate = [this](TAction* s) { actRemoverUpdate(s); }; };
  const auto administrador = [this](TAction* a) { a->OnUpdate = [this](TAction* s) { CheckAdministrador(s); }; };

  const QString cc = QStringLiteral("805001010");
  NewAction(actCentrosCustos, cc, 1, QStringLiteral("Inserir novo centro de custo"));
  remover(NewAction(actCentrosCustos, cc, 2, QStringLiteral("Remover centro de custo")));
  NewAction(actCentrosCustos, cc, 3, QStringLiteral("Editar centro de custo"));
  NewAction(actCentrosCustos, cc, 4, QStringLiteral("Copiar Centro de Custos entre Coligadas"));
  // A second category in the same list: tags 1 to 3 now occur twice in actCentrosCustos, and only
  // category and tag together tell the actions apart.
  const QString ccClass = QStringLiteral("805001009");
  NewAction(actCentrosCustos, ccClass, 1, QStringLiteral("Inserir Classificação de Centro de Custos"));
  NewAction(actCentrosCustos, ccClass, 2, QStringLiteral("Remover Classificação de Centro de Custos"));
  NewAction(actCentrosCustos, ccClass, 3, QStringLiteral("Editar Classificação de Centro de Custos"));

  const QString formulas = QStringLiteral("100012");
  NewAction(actFormulas, formulas, 1, QStringLiteral("Inserir nova fórmula"));
  remover(NewAction(actFormulas, formulas, 2, QStringLiteral("Remover fórmula")));
  NewAction(actFormulas, formulas, 3, QStringLiteral("Editar fórmula"));
  NewAction(actFormulas, formulas, 4, QStringLiteral("Copiar Fórmulas entre Coligadas"));

  const QString gerador = QStringLiteral("100025");
  NewAction(actGerador, gerador, 1, QStringLiteral("Inserir novo relatório"));
  NewAction(actGerador, gerador, 2, QStringLiteral("Remover relatório"));
  NewAction(actGerador, gerador, 3, QStringLiteral("Editar relatório"));

  // the spreadsheet actions are defined under "800000013" and get their menu's code below
  const QString planilhas = QStringLiteral("800000013");
  NewAction(actPlanilhas, planilhas, 1, QStringLiteral("Inserir nova planilha"));
  NewAction(actPlanilhas, planilhas, 2, QStringLiteral("Remover planilha"));
  NewAction(actPlanilhas, planilhas, 3, QStringLiteral("Editar planilha"));
  NewAction(actPlanilhas, planilhas, 4, QStringLiteral("Salvar planilha"));
  NewAction(actPlanilhas, planilhas, 5, QStringLiteral("Editar Sentenças SQL na planilha"));

  const QString graficos = QStringLiteral("100027");
  NewAction(actGraficos, graficos, 1, QStringLiteral("Inserir novo gráfico"));
  NewAction(actGraficos, graficos, 2, QStringLiteral("Remover gráfico"));
  NewAction(actGraficos, graficos, 3, QStringLiteral("Editar gráfico"));

  const QString perfis = QStringLiteral("100017");
  administrador(NewAction(actPerfis, perfis, 1, QStringLiteral("Inserir novo perfil")));
  administrador(NewAction(actPerfis, perfis, 2, QStringLiteral("Remover perfil")));
  administrador(NewAction(actPerfis, perfis, 3, QStringLiteral("Editar perfil")));

  const QString emails = QStringLiteral("100064");
  NewAction(actEMails, emails, 1, QStringLiteral("Enviar e-Mail"));
  NewAction(actEMails, emails, 2, QStringLiteral("Excluir e-Mail"));

  const QString agenda = QStringLiteral("100043");
  NewAction(actAgenda, agenda, 1, QStringLiteral("Inserir compromisso"));
  NewAction(actAgenda, agenda, 2, QStringLiteral("Remover compromisso"));
  NewAction(actAgenda, agenda, 3, QStringLiteral("Editar compromisso"));

  const QString tabDinam = QStringLiteral("100120");
  NewAction(actTabDinam, tabDinam, 1, QStringLiteral("Nova Tabela Dinâmica"));
  NewAction(actTabDinam, tabDinam, 2, QStringLiteral("Excluir Tabela Dinâmica"));
  NewAction(actTabDinam, tabDinam, 3, QStringLiteral("Editar Tabela Dinâmica"));
  NewAction(actTabDinam, tabDinam, 4, QStringLiteral("Copiar Tabelas Dinâmicas entre Coligadas"));

  // Creates seven of the eleven table rows; tags 5, 7, 9 and 11 come into being only through
  // RecreateCubeActions.
  for (const auto& c : kCubeActions)
    if (c.Tag == 1 || c.Tag == 2 || c.Tag == 3 || c.Tag == 4 || c.Tag == 6 || c.Tag == 8 || c.Tag == 10)
      NewAction(actCubo, QString::fromLatin1(kCuboCategory), c.Tag, QString::fromUtf8(c.Hint));

  const QString tiposCubo = QStringLiteral("100069");
  NewAction(actTiposCubo, tiposCubo, 1, QStringLiteral("Inserir novo tipo de cubo"));
  NewAction(actTiposCubo, tiposCubo, 2, QStringLiteral("Remover tipo de cubo"));
  NewAction(actTiposCubo, tiposCubo, 3, QStringLiteral("Editar tipo de cubo"));

  const QString sendMail = QStringLiteral("100070");
  // Tags 2 and 4 without 1 or 3: a tag names a right, so gaps in the numbering must not be closed
  // up.
  NewAction(actSendMail, sendMail, 2, QStringLiteral("Excluir emails enviados"));
  NewAction(actSendMail, sendMail, 4, QStringLiteral("Salvar arquivo anexo"));

  const QString processos = QStringLiteral("100072");
  NewAction(actProcessos, processos, 2, QStringLiteral("Excluir processos"));
  NewAction(actProcessos, processos, 3, QStringLiteral("Editar processos"));

  NewAction(actRelatoriosGerados, QStringLiteral("800000902"), 4,
            QStringLiteral("Exclusão em bloco de relatórios gerados"));

  // Has to stay last, since it registers the module and loops over actPlanilhas, which must be
  // filled by then.
  DataModuleCreate();
}

TActionList* TdmGblActions::NewList(const char* Name)
{
  auto list = new TActionList(this);
  list->SetName(QString::fromLatin1(Name));
  return list;
}

// Uses the hint as caption too, and sets category and tag before the action joins its list, so the
// list never receives an unlabelled action.
TAction* TdmGblActions::NewAction(TActionList* List, const QString& Category, int Tag, const QString& Hint)
{
  auto a = new TAction(this);
  a->Category = Category;
  a->Tag = Tag;
  a->SetCaption(Hint);
  a->SetHint(Hint);
  a->SetActionList(List);
  return a;
}

// Completes the set with registries that have no list of their own, then registers. An action
// added after this point is not covered by the registration and needs its own hand-over, as
// RecreateCubeActions does.
void TdmGblActions::DataModuleCreate()
{
  AddMissingActions(QStringLiteral("Usuários"), 100018);
  // Only insert and edit are made for this code, hence two single calls instead of
  // AddMissingActions, which would add a delete action.
  AddMissingAction(QStringLiteral("Incluir Coligadas"), 800000010, 1);
  AddMissingAction(QStringLiteral("Editar Coligadas"), 800000010, 3);
  AddMissingActions(QStringLiteral("Filiais"), 811001020);
  AddMissingActions(QStringLiteral("Estados"), 811001021);
  AddMissingActions(QStringLiteral("Paises"), 811001015);
  AddMissingActions(QStringLiteral("Departamentos"), 800000002);
  AddMissingActions(QStringLiteral("Calendários e Feriados"), 800000006);
  AddMissingActions(QStringLiteral("Consultas SQL"), 100038);
  AddMissingActions(QStringLiteral("Moedas e Índices"), 800000003);
  // Adds a fourth right to the code whose tags 1 to 3 were made by the call above.
  AddMissingAction(QStringLiteral("Preencher intervalo de Cotações"), 800000003, 4);
  AddMissingActions(QStringLiteral("Cotações"), 800000004);
  AddMissingActions(QStringLiteral("Bancos e Agências"), 800000005);

  // Must run before the registration below, so that form security meets these actions under their
  // final category.
  for (TAction* a : actPlanilhas->ActionsList())
    a->Category = QStringLiteral("100026");
  QXSFormSecurity()->RegisterDataModule(this);
}

// The number becomes the category text without padding: code 800000010 with index 1 gives category
// "800000010", tag 1.
TAction* TdmGblActions::AddMissingAction(const QString& Hint, int MenuCode, int RightIndex)
{
  return NewAction(actMissing, QString::number(MenuCode), RightIndex, Hint);
}

// For "Estados" and 811001021 this yields "Incluir Estados" with tag 1, "Excluir Estados" with tag
// 2 and "Editar Estados" with tag 3, all under "811001021".
void TdmGblActions::AddMissingActions(const QString& Name, int MenuCode)
{
  AddMissingAction(QStringLiteral("Incluir ") + Name, MenuCode, 1);
  AddMissingAction(QStringLiteral("Excluir ") + Name, MenuCode, 2);
  AddMissingAction(QStringLiteral("Editar ") + Name, MenuCode, 3);
}

// Works on form security's central list for the removal, then builds the new actions in actCubo
// and moves them across. Plain pointers to the old cube actions are dangling afterwards, so
// callers must look the actions up again.
void TdmGblActions::RecreateCubeActions()
{
  TActionList* central = QXSFormSecurity()->ActionList();
  const QString cubo = QString::fromLatin1(kCuboCategory);
  // Runs from the end because each delete shortens the list; counting upwards would skip the
  // action that slides into the freed index.
  for (int i = central->ActionCount() - 1; i >= 0; --i) {
    TAction* a = central->Actions(i);
    if (a->Category == cubo)
      delete a;  // leaves the list as it goes
  }
  for (const auto& c : kCubeActions)
    NewAction(actCubo, cubo, c.Tag, QString::fromUtf8(c.Hint));
  // Without this step the new actions would stay in actCubo and the central list would have no
  // cube actions.
  QXSFormSecurity()->MoveActions(actCubo);
}

// Only ever disables, so it can take the right away but never grant one that form security
// refused. The connection is tested first, so the server version is not asked for while there is
// no default connection.
void TdmGblActions::actRemoverUpdate(TAction* Sender)
{
  // SQL Server before version 7 cannot remove these rows; elsewhere form security decides
  if (DefaultConnection() && IsSQLServer6())
    Sender->SetEnabled(false);
}

// Hooked to the three profile actions; it leaves their enabled state as it finds it.
void TdmGblActions::CheckAdministrador(TAction* Sender)
{
  // Profiles follow the user's rights as form security set them: no user name grants
  // a right of its own.
  Q_UNUSED(Sender);
}
