/*
 * Opens stored data cubes in MDI windows, refreshes them from their SQL, saves them back and edits
 * their properties. ShowCube drives the opening: it loads the cube through a temporary file,
 * decides whether the data must be refreshed, and then shows the window. LoadCube has to come
 * first, because it creates the Config that the other steps read. A window keeps its parameter and
 * variable values between refreshing and storing, and its Modified and Refreshed flags decide
 * whether closing offers to save. The properties dialog works directly on the caller's dataset.
 */
#include "PVdCube.h"
#include "QXSHelp.h"
#include "DCube.h"
#include "DCubeGrid.h"
#include "PVdCubeData.h"
#include "PVdCubeParams.h"
#include "PVdmCube.h"
#include "PVuCubeUtils.h"
#include "PVvCube.h"
#include "QXSADO.h"
#include "QXSApplication.h"
#include "QXSContext.h"
#include "QXSLookup.h"
#include "QXSControls.h"
#include "QXSGeneralForms.h"
#include "QXSMidas.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/ComponentTag.h"
#include "ui/Dialogs.h"
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

namespace {

// Cube windows that exist at the moment. The list does not own them, and a QPointer turns null
// when its window is destroyed, which is why FindWindow tests each entry.
QList<QPointer<TfdCube>>& CubeWindows()
{
  static QList<QPointer<TfdCube>> l;
  return l;
}

QString ContextoCubo() { return PlenorbContext ? PlenorbContext->GetText() : QString(); }

// Takes red from the lowest byte, then green, then blue. For example, 33023 is 128 * 256 + 255 and
// gives red 255, green 128, blue 0.
QColor CorWindows(int V) { return QColor(V & 0xFF, (V >> 8) & 0xFF, (V >> 16) & 0xFF); }

// Refreshes the open lists that show this type, and those with CubeType zero or less, which are
// not bound to one type.
void RefreshCubeLists(int IdTipoCubo)
{
  for (QWidget* w : QApplication::allWidgets())
    if (auto* v = qobject_cast<TfvCube*>(w))
      if (v->CubeType <= 0 || v->CubeType == IdTipoCubo)
        RunGuarded([v] { v->btnRefreshClick(); });
}

}  // namespace

// The clock for both the date of a refresh and the age computed from it, so the two can be
// compared. It can be replaced.
std::function<QDateTime()> TfdCube::ServerNow = [] { return ServerDateTimeADO(); };

void CubeTypeColors(int IdTipoCubo, QColor& Fields, QColor& Totals)
{
  static const int cores[7][2] = {{32768, 14680031},   {8421504, 15263976}, {128, 14671871},  {8388608, 16768991},
                                  {8388736, 16769023}, {8421376, 16777183}, {33023, 12902911}};
  // Types outside 1 to 7 take the nearest end: 0 uses the first pair and 9 the last.
  const int i = std::clamp(IdTipoCubo, 1, 7) - 1;
  Fields = CorWindows(cores[i][0]);
  Totals = CorWindows(cores[i][1]);
}

bool ConfirmRefreshByAge(double Elapsed)
{
  const int dias = int(Elapsed);
  QString texto;
  if (dias > 0) {
    texto = QStringLiteral(
                "Faz mais de %1 dia(s) que este cubo foi atualizado pela última vez.\rDeseja atualizá-lo "
                "agora?")
                .arg(dias);
  } else {
    const int segundos = int(std::llround(Elapsed * 86400.0));
    const int horas = segundos / 3600;
    if (horas != 0)
      texto = QStringLiteral("Faz %1 hora(s) que este cubo foi atualizado pela última vez.\rDeseja atualizá-lo agora?")
                  .arg(horas);
    else
      texto = QStringLiteral(
                  "Faz %1 minuto(s) e %2 segundo(s) que este cubo foi atualizado pela última vez.\rDeseja "
                  "atualizá-lo agora?")
                  .arg(segundos / 60)
                  .arg(segundos % 60);
  }
  return MessageDlg(texto, mtConfirmation, mbYes | mbNo) == mrYes;
}

bool CubeNeedsRefresh(int DiasAtualizacao, const QDateTime& DataAtualizacao)
{
  // A cube with no valid refresh date is refreshed without a question.
  if (!DataAtualizacao.isValid())
    return true;
  const double decorrido = DataAtualizacao.msecsTo(TfdCube::ServerNow()) / 86400000.0;
  // The limit is in whole days and the age has a fraction. After 36 hours the age is 1.5: a limit
  // of 2 leaves the cube alone, while a limit of 1 leads to the question.
  if (DiasAtualizacao >= decorrido)
    return false;
  return ConfirmRefreshByAge(decorrido);
}

QString ExecuteProcParams(const QString& ProcName)
{
  // The procedures of this system are routines registered by name: they declare no
  // parameters, so there is nothing to ask.
  Q_UNUSED(ProcName);
  return QString();
}

bool HasOrdinaryParams(const QString& SQL)
{
  QStringList nomes;
  // Collects only the names of the cpParametros kind; variables are tested apart, with
  // HasVariables.
  TSrvCubeDB::GetParamNames(SQL, nomes, cpParametros);
  return !nomes.isEmpty();
}

// ---------------------------------------------------------------------------

TfdCube::TfdCube(QWidget* Owner) : TfdCubeAlone(Owner)
{
  SetName(QStringLiteral("fdCube"));
  btnRefreshCube = new QToolButton(Toolbar);
  btnRefreshCube->setObjectName(QStringLiteral("btnRefreshCube"));
  btnRefreshCube->setText(QStringLiteral("Atualizar"));
  btnRefreshCube->setToolTip(QStringLiteral("Atualizar Informações"));
  btnRefreshCube->setAutoRaise(true);
  // The Tag is the number of the right that UpdateCommands asks for before it enables the button.
  // Buttons without a Tag read as 0 and are skipped there.
  btnRefreshCube->setProperty("Tag", 3);
  static_cast<QBoxLayout*>(Toolbar->layout())->insertWidget(0, btnRefreshCube);
  btnOpenCube->hide();
  btnOpenCube->setEnabled(false);
  btnSQL->setProperty("Tag", 2);
  btnSort->show();
  PageCtrl->setCurrentWidget(PageCube);
  Srv = std::make_unique<TSrvCubeDB>(ContextoCubo());
  connect(btnRefreshCube, &QToolButton::clicked, this, Guarded([this] { btnRefreshCubeClick(); }));
  // Pivoting and filtering change the layout, so they count as something to save. FirstActivation
  // clears the flag, so what happens before the first display does not count.
  connect(CubeData(), &TDCube::Pivoted, this, [this] { Modified = true; });
  connect(CubeData(), &TDCube::Filtered, this, [this] { Modified = true; });
  // Closing destroys the window, and the destructor then removes its temporary file.
  OnClose = [](TForm*, TCloseAction& Action) { Action = caFree; };
  CubeWindows() << this;
  SetComponentHelpContext(PageCube, 120010);
  SetComponentHelpContext(PageChart, 120012);
}

TfdCube::~TfdCube()
{
  // The entry still equals this here, because a QPointer is cleared only by the base destructors,
  // which run later.
  CubeWindows().removeAll(this);
  if (!TempFile.isEmpty())
    QFile::remove(TempFile);
}

// Finds the open window of a cube, or nullptr. A window that has loaded nothing yet reports cube
// 0.
TfdCube* TfdCube::FindWindow(int IdCubo)
{
  for (const QPointer<TfdCube>& w : CubeWindows())
    if (w && w->IdCubo() == IdCubo)
      return w;
  return nullptr;
}

int TfdCube::IdCubo() const { return Config ? Config->IdCubo : 0; }

void TfdCube::LoadCube(int Id)
{
  ShowStatusMessage(QStringLiteral("Recuperando o cubo do Banco de Dados..."));
  // Clears the status text when an exception leaves the method. The normal path dismisses the
  // guard and clears the text itself before ShowCubeInfo.
  auto fim = qScopeGuard([] { ShowStatusMessage(QString()); });
  {
    // The data module lives only in this block, so it is gone before the cube file is read. Config
    // has to be built while the record is still open.
    TdmCube dm;
    dm.CuboPorId->Params()->ParamByName(QStringLiteral("IDCUBO"))->SetValue(Id);
    dm.CuboPorId->Open();
    if (dm.CuboPorId->IsEmpty())
      throw Exception(QStringLiteral("Cubo %1 não encontrado.").arg(Id));
    Config = std::make_unique<TCubeConfig>(dm.CuboPorId);
    // The name is kept before anything is written, so the destructor also removes a file that was
    // only partly written.
    TempFile =
        CubeTempFileName(QStringLiteral("Dialog"), PlenorbContext ? PlenorbContext->GetCodUsuario() : QString(), Id);
    // The file closes at the end of this block, which flushes its buffer. LoadCubeFile opens it by
    // name afterwards and needs the complete content.
    QFile f(TempFile);
    const QByteArray b = dm.CuboPorId->FieldByName(QStringLiteral("CUBO"))->AsVariant().toByteArray();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(b) != b.size())
      throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(TempFile, f.errorString()));
  }
  ShowStatusMessage(QStringLiteral("Carregando as informações do cubo..."));
  LoadCubeFile(CubeData(), TempFile);
  CubeData()->Refresh();
  fim.dismiss();
  ShowStatusMessage(QString());
  ShowCubeInfo();
}

// Drops the characters that Windows does not accept in file names and puts nothing in their place:
// "Vendas 01/2020" becomes "Vendas 012020".
QString CubeExportFileName(const QString& CubeName)
{
  QString r = CubeName;
  for (QChar c : QStringLiteral("/\\:*?><|\""))
    r.remove(c);
  return r;
}

// Writes the caption, status panels, colours and commands from Config and the loaded rows. It
// needs a loaded cube and must run again after a refresh, since the times and the row count
// change.
void TfdCube::ShowCubeInfo()
{
  SetCaption(QStringLiteral("[%1]  %2").arg(QStringLiteral("450001"), QStringLiteral("Cubo - %1").arg(Config->Nome)));
  StatusPanels[0]->setText(QStringLiteral("Cubo: ") + Config->Nome);
  dlgSaveFileName = CubeExportFileName(Config->Nome);
  StatusPanels[2]->setText(QStringLiteral("Última Atualização: %1")
                               .arg(Config->DataAtualizacao.isValid()
                                        ? Config->DataAtualizacao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                        : QString()));
  StatusPanels[3]->setText(QStringLiteral("Tempo de Atualização: %1").arg(SecondsToHMS(Config->TempoAtualizacao)));
  SetCubeFonts(CubeData(), false);
  QColor campos, totais;
  CubeTypeColors(Config->IdTipoCubo, campos, totais);
  Cube->setProperty("FieldsBackColor", campos);
  Cube->setProperty("TotalsBackColor", totais);
  ShowRowCount(CubeData()->DataRows());
  UpdateCommands();
}

// A command with a Tag needs both rows in the cube and the user's right for this cube type. The
// chart page is visible only when there are rows.
void TfdCube::UpdateCommands()
{
  const bool linhas = CubeData()->DataRows() > 0;
  EnableCommands(linhas);
  PageCtrl->setTabVisible(1, linhas);
  const int codigo = CubeTypeSecurityCode(Config->IdTipoCubo);
  for (QToolButton* b : Toolbar->findChildren<QToolButton*>()) {
    const int tag = b->property("Tag").toInt();
    if (tag > 0)
      b->setEnabled(linhas && HasCubeTypeRight(codigo, tag));
  }
  // Must stay after the loop, which has just disabled this button if the cube is empty. Refreshing
  // depends on the right alone, because it is the way to fill an empty cube.
  btnRefreshCube->setEnabled(HasCubeTypeRight(codigo, 3));
}

void TfdCube::RefreshCube()
{
  const QString sql = CubeData()->DCRecordSource;
  if (HasOrdinaryParams(sql)) {
    // The stored values are fetched only when the window has none. Later refreshes start the
    // question from the previous answers.
    if (ParamValues.isEmpty())
      ParamValues = Srv->GetParamValues(IdCubo(), sql);
    ParamValues = AskCubeParams(ParamValues);
  }
  QString procParams;
  if (!Config->StoredProc.isEmpty())
    procParams = ExecuteProcParams(Config->StoredProc);
  // Variables that are already filled are used as they are. ShowCube relies on this when it passes
  // on the stored ones.
  if (TSrvCubeDB::HasVariables(sql) && VariableValues.isEmpty())
    VariableValues = Srv->GetVariables(IdCubo(), sql, true, false);
  repaint();
  ShowStatusMessage(QStringLiteral("Aguarde. Atualizando informações..."));
  // Runs on success and on an exception alike. If the cube ends without rows, the commands are
  // disabled to match.
  auto fim = qScopeGuard([this] {
    if (CubeData()->DataRows() < 1)
      UpdateCommands();
    ShowStatusMessage(QString());
  });
  int segundos = 0;
  Srv->LoadData(CubeData(), Config->StoredProc, segundos, ParamValues + VariableValues, procParams);
  // Reached only when LoadData did not throw, so a failed refresh keeps the earlier date and
  // duration.
  Config->TempoAtualizacao = segundos;
  Config->DataAtualizacao = ServerNow();
  // "D" means that the data is stored with the cube. Otherwise a refresh brings nothing that
  // saving would keep, so it does not lead to the question on closing.
  if (Config->OpcaoSalvar == QLatin1String("D"))
    Refreshed = true;
}

void TfdCube::btnRefreshCubeClick()
{
  // The widths are taken before the refresh and restored after the information is rewritten, so
  // the user's columns survive it; the redraw comes last.
  SaveFieldWidths();
  RefreshCube();
  ShowCubeInfo();
  RestoreFieldWidths();
  Cube->RefreshDisplay();
}

void TfdCube::StoreCube()
{
  ShowStatusMessage(QStringLiteral("Aguarde. Salvando Cubo..."));
  const QString arquivo =
      CubeTempFileName(QStringLiteral("Save"), PlenorbContext ? PlenorbContext->GetCodUsuario() : QString(), IdCubo());
  // The file only carries the cube to SaveCube, so it is removed on each way out, including an
  // exception.
  auto fim = qScopeGuard([&] {
    ShowStatusMessage(QString());
    if (QFile::exists(arquivo))
      QFile::remove(arquivo);
  });
  // The user's own view is written only when the layout changed; a refresh alone does not rewrite
  // it.
  if (Modified && Config->SalvarVisaoUsr)
    Srv->SaveUserView(IdCubo(), CubeData());
  const bool comDados = Config->OpcaoSalvar == QLatin1String("D");
  if (comDados) {
    SaveCubeFile(CubeData(), arquivo, true);
  } else {
    // the items go with the data; the cube on screen keeps both
    TDCube copia;
    copia.LoadFromBytes(CubeData()->SaveToBytes(false));
    RemoveAllItems(&copia);
    SaveCubeFile(&copia, arquivo, false);
  }
  QString variaveis;
  // Each variable becomes a line marked with "$", which tells it apart from a parameter: ANO with
  // value 2020 gives "$ANO=2020". The final line break is trimmed below.
  for (const auto& [n, v] : CubeParamLines(VariableValues))
    variaveis += u'$' + n + u'=' + v + u'\r';
  // Without stored data the date is passed as invalid, since there would be no saved rows for it
  // to describe.
  Srv->SaveCube(IdCubo(), arquivo, comDados ? Config->DataAtualizacao : QDateTime(), Config->TempoAtualizacao,
                ParamValues + variaveis.trimmed());
  RefreshCubeLists(Config->IdTipoCubo);
}

void TfdCube::btnConfigPrintClick()
{
  TfdCubeAlone::btnConfigPrintClick();
  Modified = true;
}

bool TfdCube::btnSortClick()
{
  const bool r = TfdCubeAlone::btnSortClick();
  // Only a sort that the base method reports as done counts as a change.
  if (r)
    Modified = true;
  return r;
}

// Applies the user's view once, at the first display. Config must exist by then, so LoadCube has
// to run before the window is shown.
void TfdCube::FirstActivation()
{
  if (ViewLoaded)
    return;
  if (Config->SalvarVisaoUsr)
    Srv->LoadUserView(IdCubo(), CubeData());
  // Set after the view has loaded: if loading throws, the next show event tries again.
  ViewLoaded = true;
  // Pending events run before Modified is cleared, so layout signals that they raise are not taken
  // for changes by the user.
  QApplication::processEvents();
  Modified = false;
  CubeData()->AutoDataRefresh = false;
  Cube->RefreshDisplay();
}

void TfdCube::showEvent(QShowEvent* Event)
{
  TfdCubeAlone::showEvent(Event);
  RunGuarded([this] { FirstActivation(); });
}

bool TfdCube::CloseQuery()
{
  if (!TfdCubeAlone::CloseQuery())
    return false;
  RunGuarded([this] {
    // The tests go from the flags to the rows to the right, and the question comes last, so it
    // appears only when saving is possible. A cube without rows is not offered, and answering no
    // still lets the window close.
    if ((Modified || Refreshed) && CubeData()->DataRows() > 0 &&
        HasCubeTypeRight(CubeTypeSecurityCode(Config->IdTipoCubo), 6) &&
        MessageDlg(QStringLiteral("Este cubo foi modificado ou atualizado desde que foi aberto.\rDeseja salvar as "
                                  "últimas alterações?\r\rAtenção: Esta operação pode demorar alguns minutos "
                                  "dependendo do tamanho do cubo."),
                   mtConfirmation, mbYes | mbNo) == mrYes)
      StoreCube();
  });
  return true;
}

void ShowCube(int IdCubo)
{
  auto* w = new TfdCube(Application->MainForm());
  try {
    w->LoadCube(IdCubo);
    // A cube without rows is refreshed without asking about its age.
    bool atualiza = w->CubeData()->DataRows() < 1;
    if (!atualiza) {
      const QString sql = w->CubeData()->DCRecordSource;
      bool verificaIdade = true;
      if (TSrvCubeDB::HasVariables(sql)) {
        TSrvCubeDB srv(ContextoCubo());
        // Changed variables make the stored data out of date, so the refresh is certain and the
        // age question is skipped. VariableValues stays empty, which makes RefreshCube obtain them
        // again. Unchanged ones are loaded here, and then the age decides.
        if (srv.VariablesChanged(IdCubo, sql)) {
          atualiza = true;
          verificaIdade = false;
        } else {
          w->VariableValues = srv.GetStoredVariables(IdCubo);
        }
      }
      if (verificaIdade)
        atualiza = CubeNeedsRefresh(w->Config->DiasAtualizacao, w->Config->DataAtualizacao);
    }
    if (atualiza) {
      w->RefreshCube();
      // LoadCube has already shown the old date and row count, so they are written again after the
      // refresh.
      w->ShowCubeInfo();
    }
    // Read before the new window is shown, while the previous one is still active, so that a
    // maximized desktop stays maximized.
    const TForm* ativa = Screen->ActiveForm();
    if (ativa && ativa->isMaximized())
      w->setWindowState(Qt::WindowMaximized);
    w->SetFormStyle(fsMDIChild);
    w->Show();
    w->Cube->RefreshDisplay();
  } catch (...) {
    // The main form is the owner and would otherwise keep the failed window. Deleting it also
    // removes the temporary file.
    delete w;
    throw;
  }
}

// ---------------------------------------------------------------------------

std::function<bool(QString&)> TfdCubeData::NewPasswordDialog;

TfdCubeData::TfdCubeData(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCubeData"));
  SetCaption(QStringLiteral("Cubo"));
  HelpContext = 120006;
  Position = poMainFormCenter;
  auto* id = new QWidget;
  id->setObjectName(QStringLiteral("tsIdentificacao"));
  PageCtrl->addTab(id, QStringLiteral("Identificação"));
  auto* f = new QFormLayout(id);
  auto edit = [this, id](const char* Name, const char* Field) {
    auto* e = new TQXSDBEdit(id);
    e->setObjectName(QLatin1String(Name));
    e->SetDataSource(dsChild);
    e->SetDataField(QLatin1String(Field));
    return e;
  };
  auto check = [this, id](const char* Name, const QString& Caption, const char* Field, const QString& On,
                          const QString& Off) {
    auto* c = new TQXSDBCheckBox(id);
    c->setObjectName(QLatin1String(Name));
    c->SetCaption(Caption);
    c->ValueChecked = On;
    c->ValueUnchecked = Off;
    c->SetDataSource(dsChild);
    c->SetDataField(QLatin1String(Field));
    return c;
  };
  cNOME = edit("cNOME", "NOME");
  f->addRow(QStringLiteral("Nome:"), cNOME);
  // Unchecked: this company only; the code is set when the form is created.
  cCODCOLIGADA =
      check("cCODCOLIGADA", QStringLiteral("Visível a todas Coligadas"), "CODCOLIGADA", QStringLiteral("0"), QString());
  f->addRow(cCODCOLIGADA);
  cLOOKTIPO = edit("cLOOKTIPO", "LOOKTIPO");
  cLOOKTIPO->setReadOnly(true);
  f->addRow(QStringLiteral("Tipo:"), cLOOKTIPO);
  cLOOKSISTEMA = new TQXSDBLookupComboBox(id);
  cLOOKSISTEMA->setObjectName(QStringLiteral("cLOOKSISTEMA"));
  cLOOKSISTEMA->SetKeyField(QStringLiteral("CODSISTEMA"));
  cLOOKSISTEMA->SetListField(QStringLiteral("NOMESISTEMA"));
  cLOOKSISTEMA->SetDataSource(dsChild);
  cLOOKSISTEMA->SetDataField(QStringLiteral("CODSISTEMA"));
  f->addRow(QStringLiteral("Sistema:"), cLOOKSISTEMA);
  cSENHA = edit("cSENHA", "SENHA");
  cSENHA->setEchoMode(QLineEdit::Password);
  // The field is never typed into; its value changes only through the two buttons beside it, which
  // FormShow enables according to the user's right.
  cSENHA->setEnabled(false);
  auto* senha = new QHBoxLayout;
  senha->addWidget(cSENHA);
  btnTrocaSenha = new QPushButton(QStringLiteral("Trocar/Cadastrar Senha"), id);
  btnTrocaSenha->setObjectName(QStringLiteral("btnTrocaSenha"));
  senha->addWidget(btnTrocaSenha);
  btnLimpaSenha = new QPushButton(QStringLiteral("Remove Senha"), id);
  btnLimpaSenha->setObjectName(QStringLiteral("btnLimpaSenha"));
  senha->addWidget(btnLimpaSenha);
  f->addRow(QStringLiteral("Senha:"), senha);
  cSTOREDPROC = edit("cSTOREDPROC", "STOREDPROC");
  f->addRow(QStringLiteral("Stored Procedure:"), cSTOREDPROC);
  // The two texts are the column values for checked and unchecked. The cube window compares the
  // same "D" to decide whether the rows are saved.
  cOPCAOSALVAR = check("cOPCAOSALVAR", QStringLiteral("Armazenar os dados ao salvar o cubo"), "OPCAOSALVAR",
                       QStringLiteral("D"), QStringLiteral("E"));
  f->addRow(cOPCAOSALVAR);
  cSALVARVISAOUSR = check("cSALVARVISAOUSR", QStringLiteral("Armazenar visão do cubo por usuário"), "SALVARVISAOUSR",
                          QStringLiteral("T"), QStringLiteral("F"));
  f->addRow(cSALVARVISAOUSR);
  auto* dias = new QHBoxLayout;
  lDIASATUALIZACAO = new QLabel(QStringLiteral("Sugerir atualização do cubo se ele não tiver sido atualizado a"), id);
  lDIASATUALIZACAO->setObjectName(QStringLiteral("lDIASATUALIZACAO"));
  dias->addWidget(lDIASATUALIZACAO);
  cDIASATUALIZACAOCUBO = edit("cDIASATUALIZACAOCUBO", "DIASATUALIZACAO");
  cDIASATUALIZACAOCUBO->setMaximumWidth(60);
  dias->addWidget(cDIASATUALIZACAOCUBO);
  dias->addWidget(new QLabel(QStringLiteral("dias"), id));
  dias->addStretch();
  f->addRow(dias);
  auto* obs = new QWidget;
  obs->setObjectName(QStringLiteral("tsObservacoes"));
  PageCtrl->addTab(obs, QStringLiteral("Observações"));
  auto* ol = new QVBoxLayout(obs);
  cOBSERVACOES = new TQXSDBMemo(obs);
  cOBSERVACOES->setObjectName(QStringLiteral("cOBSERVACOES"));
  cOBSERVACOES->SetDataSource(dsChild);
  cOBSERVACOES->SetDataField(QStringLiteral("OBSERVACOES"));
  ol->addWidget(cOBSERVACOES);
  for (QWidget* w : {static_cast<QWidget*>(btnDesfazer), static_cast<QWidget*>(btnSalvar),
                     static_cast<QWidget*>(btnExcluir), static_cast<QWidget*>(btnNovo), ToolbarLocate})
    if (w)
      w->hide();
  connect(btnTrocaSenha, &QPushButton::clicked, this, Guarded([this] { btnTrocaSenhaClick(); }));
  connect(btnLimpaSenha, &QPushButton::clicked, this, Guarded([this] { btnLimpaSenhaClick(); }));
  // toggled also fires when the record sets the box, so the days field follows the data. clicked
  // fires only on the user's action, so the warning below does not appear when a record is loaded.
  connect(cOPCAOSALVAR, &QCheckBox::toggled, this, [this] { cOPCAOSALVARClick(); });
  connect(cSALVARVISAOUSR, &QCheckBox::clicked, this, Guarded([this](bool C) { cSALVARVISAOUSRClick(C); }));
}

TfdCubeData::~TfdCubeData() = default;

void TfdCubeData::FormCreate()
{
  PageCtrl->setCurrentIndex(0);
  // Unchecking the box writes the code of the current company, while checking it writes 0. The
  // value is set before the base class finishes creating the form.
  cCODCOLIGADA->ValueUnchecked = QString::number(QXSApplication()->GetCodColigada());
  ChildCtrl->FormID = QStringLiteral("450008");
  ChildCtrl->OnHelpContext = [this](QObject*) { HelpContext = 120006; };
  TfQXSEdit::FormCreate();
}

void TfdCubeData::FormShow()
{
  TfQXSEdit::FormShow();
  TDataSet* d = GetDataSet();
  // The right depends on the type of the cube in the current record, so it can be read only once
  // the dataset is active.
  const bool senha =
      d && d->Active() &&
      HasCubeTypeRight(CubeTypeSecurityCode(d->FieldByName(QStringLiteral("IDTIPOCUBO"))->AsInteger()), 10);
  btnTrocaSenha->setEnabled(senha);
  btnLimpaSenha->setEnabled(senha);
  // toggled does not fire when the box already has the record's value, so the days field is set
  // once here.
  cOPCAOSALVARClick();
}

void TfdCubeData::cOPCAOSALVARClick()
{
  // The age limit matters only when rows are stored with the cube; without them ShowCube refreshes
  // at each opening.
  lDIASATUALIZACAO->setEnabled(cOPCAOSALVAR->isChecked());
  cDIASATUALIZACAOCUBO->setEnabled(cOPCAOSALVAR->isChecked());
}

void TfdCubeData::cSALVARVISAOUSRClick(bool Checked)
{
  if (Checked)
    MessageDlg(QStringLiteral("Ao armazenar a visualização do cubo por usuário, o tempo de processamento ao "
                              "recuperar e salvar o cubo poderá ser maior!\r\rAnalise a real importância desta "
                              "configuração."),
               mtWarning, mbOK);
}

// Puts the record in edit state before a field is changed by code, and leaves an edit or insert in
// progress as it is.
void TfdCubeData::EditRecord()
{
  TDataSet* d = GetDataSet();
  if (d->State() != dsEdit && d->State() != dsInsert)
    d->Edit();
}

void TfdCubeData::btnTrocaSenhaClick()
{
  QString nova;
  // With no dialog installed, or when it is cancelled, the record does not even enter the edit
  // state.
  if (!NewPasswordDialog || !NewPasswordDialog(nova))
    return;
  EditRecord();
  GetDataSet()->FieldByName(QStringLiteral("SENHA"))->SetAsString(nova);
}

void TfdCubeData::btnLimpaSenhaClick()
{
  EditRecord();
  // Clear leaves the field null, which is not the same as storing an empty text.
  GetDataSet()->FieldByName(QStringLiteral("SENHA"))->Clear();
}

void TfdCubeData::Commit()
{
  // Text still in the controls goes to the record first, so the test below sees the name as typed.
  // A name made only of spaces is refused.
  UpdateRecordIfEditing();
  TDataSet* d = GetDataSet();
  if (d && d->FieldByName(QStringLiteral("NOME"))->AsString().trimmed().isEmpty())
    throw Exception(QStringLiteral("É necessário informar um nome para o cubo!"));
  TfQXSEdit::Commit();
}

void ExecuteCubeData(TDataSet* Cubos, TDataSet* Sistemas)
{
  // The form is destroyed on return, while both datasets remain the caller's.
  std::unique_ptr<TfdCubeData> f(CreateForm<TfdCubeData>());
  f->dsChild->SetDataSet(Cubos);
  f->SetMainDataSource(f->dsChild);
  f->cLOOKSISTEMA->SetListDataSet(Sistemas);
  f->ShowModal();
  // Whatever the dialog left unsaved goes.
  if (Cubos->State() == dsEdit || Cubos->State() == dsInsert)
    Cubos->Cancel();
  // Cancel above drops only an edit still in progress. Changes already posted but not applied wait
  // in the client dataset's log and are discarded here, so the caller gets its rows back without
  // them.
  if (auto* c = dynamic_cast<TQXSClientDataSet*>(Cubos); c && c->ChangeCount() > 0)
    c->CancelUpdates();
}
