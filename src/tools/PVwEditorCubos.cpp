/*
 * Reopens a stored cube in the wizard pages of the base class and writes the edited result over
 * the same QCUBO row under a new identifier. LoadCube fetches the row into CubeModule and parses
 * its bytes into StoredCube. StoredCube then supplies the original sentence for Step1 and the
 * layout for Step2. Leaving Step1 compares the new sentence with the stored one and sets
 * VariablesChanged, which SaveToDatabase reads later. The base class calls SaveToDatabase from
 * GenerateCube when Step4 is validated, so LoadCube must have run first.
 */
#include "PVwEditorCubos.h"
#include "DCube.h"
#include "PVdCubeData.h"
#include "PVdmCube.h"
#include "PVuCubeUtils.h"
#include "QXSContext.h"
#include "QXSGeneralForms.h"
#include "QXSMidas.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QTextEdit>

namespace {

QString ContextoEditor() { return PlenorbContext ? PlenorbContext->GetText() : QString(); }

QString UsuarioEditor() { return PlenorbContext ? PlenorbContext->GetCodUsuario() : QString(); }

// Relies on creation order: the title is the page's first direct label and the subtitle its
// second. Labels inside group boxes are not direct children and don't count.
QLabel* SubTitulo(QWidget* Page)
{
  const QList<QLabel*> l = Page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  return l.size() > 1 ? l[1] : nullptr;
}

}  // namespace

TfwEditorCubos::TfwEditorCubos(QWidget* Owner) : TfwGeradorCubos(Owner)
{
  SetName(QStringLiteral("fwEditorCubos"));
  SetCaption(QStringLiteral("Assistente de Edição de Cubos de Decisão"));
  lblStep0Title->setText(QStringLiteral("Bem vindo ao Assistente de Edição de Cubos de Decisão"));
  reStep0->setPlainText(QStringLiteral("Este assistente o ajudará na alteração do cubo:"));
  lblStep1SubTitle->setText(
      QStringLiteral("Nesta etapa é possível alterar o SQL original do cubo, a fim de adicionar novas colunas ou "
                     "remover outras já existentes, selecionar dados de outras tabelas,... etc"));
  // Step2 and Step3 are built without a subtitle, so one goes in at index 1, right below the
  // title. Step4 already has a subtitle, so its text is replaced instead.
  auto sub = [](QWidget* Page, const QString& Text) {
    auto* l = new QLabel(Text, Page);
    l->setWordWrap(true);
    static_cast<QBoxLayout*>(Page->layout())->insertWidget(1, l);
  };
  sub(Step2, QStringLiteral("Reorganize as dimensões, inserindo os novos campos adicionados ou modificando campos de "
                            "lugar, a fim de melhorar a definição do cubo."));
  sub(Step3, QStringLiteral("Nesta etapa você deve reformatar como os campos serão apresentados no cubo."));
  if (QLabel* l = SubTitulo(Step4))
    l->setText(QStringLiteral("Confirme as informações do cubo que está sendo editado."));
  lblStepNTitle->setText(QStringLiteral("Finalizando o Assistente de Edição de Cubos de Decisão"));
  reStepN->setPlainText(QStringLiteral("Seu cubo foi alterado e salvo com sucesso!"));
  // Name, destination and type are only shown here: the UPDATE in SaveToDatabase doesn't write
  // NOME. Code can still check the disabled buttons, as LoadCube does.
  edCubeName->setEnabled(false);
  btnFileName->setEnabled(false);
  for (QAbstractButton* b : rgSave->buttons())
    b->setEnabled(false);
  for (QAbstractButton* b : rgCubeType->buttons())
    b->setEnabled(false);
  cbCubeType->setEnabled(false);
  CubeModule = std::make_unique<TdmCube>();
  StoredCube = std::make_unique<TDCube>();
  SetFormID(QStringLiteral("450004"));
}

// Defined here because deleting the TdmCube held by unique_ptr needs the complete type, and the
// header only declares it.
TfwEditorCubos::~TfwEditorCubos() = default;

void TfwEditorCubos::LoadCube(int Id)
{
  AfterConstruction();
  // Must come before the type is chosen below, because findData searches the entries loaded here.
  LoadCubeTypes();
  rgSave->button(0)->setChecked(true);
  IdCubo = Id;
  ShowStatusMessage(QStringLiteral("Recuperando o cubo do Banco de Dados..."));
  auto fim = qScopeGuard([] { ShowStatusMessage(QString()); });
  TQXSClientDataSet* c = CubeModule->CuboPorId;
  c->Close();
  c->Params()->ParamByName(QStringLiteral("IDCUBO"))->SetValue(Id);
  c->Open();
  if (c->IsEmpty())
    throw Exception(QStringLiteral("Cubo %1 não encontrado.").arg(Id));
  edCubeName->setText(c->FieldByName(QStringLiteral("NOME"))->AsString());
  const int tipo = c->FieldByName(QStringLiteral("IDTIPOCUBO"))->AsVariant().toInt();
  // Types 1 to 6 have their own buttons with ids 0 to 5, so type 3 checks button 2. Other types
  // use button 6 and the combo, which is shown by hand because setChecked doesn't emit idClicked.
  // A type missing from the combo gives index -1, CubeTypeId returns 0 and the Next button stays
  // disabled on Step4.
  if (tipo >= 1 && tipo <= 6) {
    rgCubeType->button(tipo - 1)->setChecked(true);
  } else {
    rgCubeType->button(6)->setChecked(true);
    cbCubeType->setVisible(true);
    cbCubeType->setCurrentIndex(cbCubeType->findData(tipo));
  }
  const QString arquivo = CubeTempFileName(QStringLiteral("Edit"), UsuarioEditor(), Id);
  // Declared before the file is written, so the temporary file goes away on success and on every
  // exception below.
  auto apaga = qScopeGuard([&] { QFile::remove(arquivo); });
  {
    // The inner block closes the file, and so flushes it, before LoadCubeFile reads it.
    QFile f(arquivo);
    const QByteArray b = c->FieldByName(QStringLiteral("CUBO"))->AsVariant().toByteArray();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(b) != b.size())
      throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
  }
  LoadCubeFile(StoredCube.get(), arquivo);
}

bool TfwEditorCubos::EditCube(int Id)
{
  LoadCube(Id);
  return ShowModal() == mrOk;
}

void TfwEditorCubos::PageEntered()
{
  TfwGeradorCubos::PageEntered();
  // The stored sentence fills only a blank editor, so a sentence already changed by the user
  // survives a return to this page.
  if (GetActivePage() == Step1 && mSQL->toPlainText().trimmed().isEmpty())
    mSQL->setPlainText(StoredCube->DCRecordSource);
  else if (GetActivePage() == Step2)
    LoadFieldsFromCube();
}

void TfwEditorCubos::ValidatePage()
{
  // Runs before the base class tests the sentence and rebuilds Fields, so the warnings can appear
  // even for a sentence that is then rejected.
  if (GetActivePage() == Step1)
    CheckSQLChanges();
  TfwGeradorCubos::ValidatePage();
}

void TfwEditorCubos::CheckSQLChanges()
{
  const QString sql = mSQL->toPlainText();
  if (CubeModule->CuboPorId->FieldByName(QStringLiteral("SALVARVISAOUSR"))->AsString() == QLatin1String("T") &&
      sql != StoredCube->DCRecordSource)
    MessageDlg(QStringLiteral("Ao finalizar a edição do cubo suas visualizações por usuário \rserão excluídas pois a "
                              "sentença SQL foi alterada."),
               mtWarning, mbOK);
  TSrvCubeDB srv(ContextoEditor());
  // Both calls take the same cube and flags, so a difference can come only from the sentence. The
  // flag is recomputed each time: restoring the old variables clears it, and NewVariables is then
  // not used.
  const QString antigas = srv.GetVariables(IdCubo, StoredCube->DCRecordSource, false, true);
  const QString novas = srv.GetVariables(IdCubo, sql, false, true);
  VariablesChanged = antigas != novas;
  if (!VariablesChanged)
    return;
  NewVariables = novas;
  MessageDlg(QStringLiteral("Ao finalizar a edição do cubo as associações de variáveis do cubo a usuários existentes "
                            "serão atualizadas conforme as variáveis utilizadas na sentença SQL.\r\rAs associações "
                            "deverão ser ajustadas com os valores para as novas variáveis."),
             mtWarning, mbOK);
}

void TfwEditorCubos::LoadFieldsFromCube()
{
  TDCube* c = StoredCube.get();
  // ListFields is left out on purpose: it keeps every column of the sentence, including new ones
  // that the stored cube doesn't place.
  const QList<QListWidget*> areas{ListPageFields, ListRowFields, ListColFields, ListDataFields};
  const struct {
    int Orientation;
    QListWidget* List;
  } ordem[] = {{DCColumn, ListColFields}, {DCRow, ListRowFields}, {DCData, ListDataFields}, {DCPage, ListPageFields}};
  for (const auto& a : ordem)
    for (TDCubeField* f : c->AreaFields(a.Orientation)) {
      const QString nome = f->Name().toUpper();
      if (!FindWizardField(nome))
        continue;  // a column the sentence no longer has
      // Removing the name from every area before appending it prevents duplicates and restores the
      // cube's order: a list B, A with cube order A, B ends as A, B. takeItem gives up ownership,
      // hence the delete.
      for (QListWidget* l : areas)
        for (QListWidgetItem* i : l->findItems(nome, Qt::MatchFixedString))
          delete l->takeItem(l->row(i));
      a.List->addItem(nome);
    }
  for (TCubeWizardField& w : Fields) {
    TDCubeField* f = nullptr;
    for (int i = 0; i < c->FieldCount() && !f; ++i)
      if (c->Field(i)->Name().toUpper() == w.FieldName)
        f = c->Field(i);
    if (!f)
      continue;
    w.Caption = f->Caption();
    w.Totalize = f->SubTotalFunction();
    w.Aggregate = f->AggregateFunction() >= 0 && f->AggregateFunction() <= 8 ? f->AggregateFunction() : 0;
    w.Percent = f->RelativeValue() == DCRelGrand;
    // Only the part for positive numbers is read. The percent sign is tested first because
    // "#,##0.00%" also has a point. For "#,##0.000" the size is 9 and the point is at 5, giving 9
    // - 5 - 1 = 3 decimals.
    const QString parte = f->NumberFormat().section(u';', 0, 0).trimmed();
    w.Mask = parte.contains(u'%') ? 1 : parte.contains(u'.') ? 2 : 0;
    if (w.Mask == 2)
      w.NumCasasDec = int(parte.size() - parte.indexOf(u'.') - 1);
    w.RankAsc = false;
    w.RankOn.clear();
    // Ranking is kept only for a non-data field whose rank index is in range and points to a data
    // field. The index becomes a name, because AddCubeFields looks the field up by name in the
    // rebuilt cube.
    if (f->RankOrder() != DCRankNone && f->Orientation() != DCData && f->RankField() >= 0 &&
        f->RankField() < c->FieldCount() && c->Field(f->RankField())->Orientation() == DCData) {
      w.RankOn = c->Field(f->RankField())->Name().toUpper();
      w.RankAsc = f->RankOrder() == DCRankAscending;
    }
  }
}

void TfwEditorCubos::SaveToDatabase(const QString& FileName)
{
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly))
    throw Exception(f.errorString());
  const QByteArray conteudo = f.readAll();
  // The new identifier, the views and parameters dropped and the users' variable values
  // carried over: one transaction.
  TSrvCubeDB srv(ContextoEditor());
  srv.StartTransaction();
  try {
    // Views and parameters are deleted while the row still has its old identifier. The users'
    // values move to the new one before SyncUserVars adjusts them there.
    srv.DeleteUserViews(IdCubo);
    srv.DeleteParams(IdCubo);
    const int novo = srv.NewCubeId();
    srv.ExecSQLCommand(QStringLiteral("UPDATE QCUBO SET IDCUBO = :1, IDTIPOCUBO = :2, DATAATUALIZACAO = NULL, "
                                      "TEMPOATUALIZACAO = NULL, CUBO = :3, TAMANHO = :4, USRULTALTER = :5, "
                                      "DATAULTALTER = :6 WHERE IDCUBO = :7"),
                       {novo, CubeTypeId(), conteudo, int(conteudo.size()), UsuarioEditor(), srv.GetServerDateTime(),
                        IdCubo});
    srv.ExecSQLCommand(QStringLiteral("UPDATE QCUBOUSRVAR SET IDCUBO = :1 WHERE IDCUBO = :2"), {novo, IdCubo});
    if (VariablesChanged)
      srv.SyncUserVars(novo, NewVariables);
    srv.Commit();
    // Set only after the commit, so a failed save leaves the previous value. The rethrow lets
    // GenerateCube delete its temporary file and report the error.
    NewIdCubo = novo;
  } catch (...) {
    srv.Rollback();
    throw;
  }
}
