/*
 * Edits the TMOVCOMPL row of one saved movement in a dialog of its own. Executa takes the selected
 * movement from the list, Mostra creates the form, and Carrega builds the query from the fields
 * its type shows and derives the write statements from the columns that query returns. OK and
 * Salvar both go through ConfirmaModificacoes, whose Post triggers QXSQuery1AfterPost, and that
 * sends the cached row to the database. Carrega must run before the dialog is shown, since the
 * constructor leaves the query without SQL.
 */
#include "mddCampoComplMov.h"
#include "MDCacheTMV.h"
#include "MDuMovUtil.h"
#include "MDvMovimento.h"
#include "PLRecordView.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "ui/Actions.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

const QString kTabelaCompl = QStringLiteral("TMOVCOMPL");

// Insert counts as well as edit, so a row being created for the movement is also confirmed and
// posted. A null dataset gives false.
bool EmEdicaoCompl(TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert); }

// The visible columns that TMOVCOMPL really has, each once, the keys left to the text.
QString CamposVisiveisCompl(const QString& Lista)
{
  // The condition is never true, so the query brings the table's columns without any row. A
  // configured name the table lacks can then be dropped before it breaks the SELECT. For example,
  // "campo1; CAMPO1;IDMOV;XYZ" becomes "CAMPO1" if the table has that column but no XYZ.
  std::unique_ptr<TQXSQuery> colunas = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOVCOMPL WHERE 1 = 0"), {});
  QStringList campos;
  for (const QString& v : Lista.split(u';')) {
    const QString nome = v.trimmed().toUpper();
    if (nome.isEmpty() || campos.contains(nome) || nome == u"CODCOLIGADA" || nome == u"IDMOV" ||
        !colunas->FindField(nome))
      continue;
    campos << nome;
  }
  return campos.join(u';');
}

}  // namespace

TfdCampoComplMov::TfdCampoComplMov(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdCampoComplMov"));
  SetCaption(QStringLiteral("Edição de Campos Complementares do Movimento"));
  Position = poScreenCenter;
  ShareMainDataSet = false;

  gbInformacoes = new QGroupBox(QStringLiteral("Informações do Movimento:"), ClientArea);
  gbInformacoes->setObjectName(QStringLiteral("gbInformacoes"));
  auto* g = new QGridLayout(gbInformacoes);
  // Each entry carries the address of a label member, so the loop below both creates the value
  // label and stores it where Carrega will find it.
  const struct {
    const char* Nome;
    const char* Rotulo;
    QLabel** Valor;
  } linhas[] = {{"lblTipoMov", "Tipo do Movimento:", &lblTipoMov},
                {"lblNumeroMov", "Nº do Movimento:", &lblNumeroMov},
                {"lblStatus", "Status:", &lblStatus}};
  int linha = 0;
  for (const auto& l : linhas) {
    g->addWidget(new QLabel(QString::fromUtf8(l.Rotulo), gbInformacoes), linha, 0);
    *l.Valor = new QLabel(gbInformacoes);
    (*l.Valor)->setObjectName(QString::fromLatin1(l.Nome));
    g->addWidget(*l.Valor, linha++, 1);
  }
  g->setColumnStretch(1, 1);
  // The cast requires the client area's layout to be a QVBoxLayout; index 0 puts the group above
  // what the base form placed there.
  static_cast<QVBoxLayout*>(ClientArea->layout())->insertWidget(0, gbInformacoes);

  tsCampos = new QWidget;
  tsCampos->setObjectName(QStringLiteral("tsCampos"));
  auto* lc = new QVBoxLayout(tsCampos);
  CampoComplView = new TPLCampoComplView(tsCampos);
  CampoComplView->setObjectName(QStringLiteral("CampoComplView"));
  CampoComplView->TableName = kTabelaCompl;
  lc->addWidget(CampoComplView);
  PageCtrl->addTab(tsCampos, QStringLiteral("Campos complementares:"));

  QXSQuery1 = new TQXSQuery(this);
  QXSQuery1->SetName(QStringLiteral("QXSQuery1"));
  QXSQuery1->DatabaseName = DefaultDatabaseName;
  // With cached updates a Post only reaches the cache. The row gets to the table when ApplyUpdates
  // runs the statements of UpdateSQL1, which Carrega fills in.
  QXSQuery1->SetCachedUpdates(true);
  UpdateSQL1 = new TQXSUpdateSQL(this);
  UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
  QXSQuery1->SetUpdateObject(UpdateSQL1);
  QXSQuery1->OnNewRecord = [this](TDataSet*) { QXSQuery1NewRecord(); };
  QXSQuery1->AfterPost = [this](TDataSet*) { QXSQuery1AfterPost(); };
  dsChild->SetDataSet(QXSQuery1);

  // no new row, no deletion, no search bar
  btnNovo->hide();
  btnExcluir->hide();
  ToolbarLocate->hide();
  SetControlOnClick(btnOK, [this] { btnOKClick(); });
  SetControlOnClick(btnSalvar, [this] { btnSalvarClick(); });
  resize(620, 420);
}

// Called here while the object is still of this class: once a base destructor runs, virtual calls
// no longer reach overrides such as FormDestroy.
TfdCampoComplMov::~TfdCampoComplMov() { BeforeDestruction(); }

int TfdCampoComplMov::Mostra(int IdMov, const QString& NumeroMov, const QString& CodTmv, const QString& Status)
{
  std::unique_ptr<TfdCampoComplMov> f(CreateForm<TfdCampoComplMov>(nullptr));
  f->Carrega(IdMov, NumeroMov, CodTmv, Status);
  return f->ShowModal();
}

void TfdCampoComplMov::Carrega(int IdMov, const QString& NumeroMov, const QString& CodTmv, const QString& Status)
{
  FIdMov = IdMov;
  FCodColigada = QXSApplication()->GetCodColigada();
  FNumeroMov = NumeroMov;
  FTmv = CacheTMV() ? CacheTMV()->GetTMV(CodTmv) : nullptr;
  const QString visiveis =
      ExecSQLValor(QStringLiteral(
                       "SELECT CAST(CAMPOSCOMPLMOVVISIVEIS AS TEXT) FROM TTMVEXT(NOLOCK) WHERE CODTMV=:A AND "
                       "CODCOLIGADA=:B "),
                   {CodTmv, FCodColigada}, QString())
          .toString();
  QString sql;
  // The generated statement has to contain the parameters CODCOLIGADA and IDMOV, which are looked
  // up by name below.
  SQLCamposComplemento(kTabelaCompl, CamposVisiveisCompl(visiveis), sql);
  QXSQuery1->Close();
  QXSQuery1->SetSQLText(sql);
  TParam* coligada = QXSQuery1->ParamByName(QStringLiteral("CODCOLIGADA"));
  coligada->DataType = ftInteger;
  coligada->SetAsInteger(FCodColigada);
  TParam* mov = QXSQuery1->ParamByName(QStringLiteral("IDMOV"));
  mov->DataType = ftInteger;
  mov->SetAsInteger(FIdMov);
  QXSQuery1->Open();

  // the row is written with the columns the query reads
  QStringList colunas, marcas, sets;
  // Needs the open query, as the fields come from its result. With CODCOLIGADA, IDMOV and CAMPO1,
  // the insert lists all three with their markers, while the update sets only "CAMPO1 = :CAMPO1",
  // leaving the keys alone.
  for (int i = 0; i < QXSQuery1->FieldCount(); ++i) {
    const QString c = QXSQuery1->Fields(i)->FieldName.toUpper();
    colunas << c;
    marcas << u':' + c;
    if (c != u"CODCOLIGADA" && c != u"IDMOV")
      sets << QStringLiteral("%1 = :%1").arg(c);
  }
  // When the type shows no field the SET list would be empty and the UPDATE invalid; assigning
  // IDMOV to itself keeps the statement well formed without changing anything.
  if (sets.isEmpty())
    sets << QStringLiteral("IDMOV = :IDMOV");
  // The OLD_ prefix asks for the values the row had when it was read, so the statement finds the
  // stored row by its original key.
  const QString onde = QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = :OLD_IDMOV");
  UpdateSQL1->InsertSQL = {QStringLiteral("INSERT INTO TMOVCOMPL (%1) VALUES (%2)")
                               .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")))};
  UpdateSQL1->ModifySQL = {QStringLiteral("UPDATE TMOVCOMPL SET ") + sets.join(QStringLiteral(", ")) + onde};
  UpdateSQL1->DeleteSQL = {QStringLiteral("DELETE FROM TMOVCOMPL") + onde};

  CampoComplView->SetDataSource(dsChild);
  CampoComplView->CarregaCampos(QStringLiteral("T"), FCodColigada, QStringLiteral("CODCOLIGADA;IDMOV"));
  lblTipoMov->setText(CodTmv);
  lblNumeroMov->setText(NumeroMov);
  lblStatus->setText(Status);
}

// The keys are not typed by the user, yet the INSERT passes them as parameters, so a new row must
// receive them here to belong to the loaded movement.
void TfdCampoComplMov::QXSQuery1NewRecord()
{
  QXSQuery1->FieldByName(QStringLiteral("IDMOV"))->SetAsInteger(FIdMov);
  QXSQuery1->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(FCodColigada);
}

void TfdCampoComplMov::QXSQuery1AfterPost()
{
  // each post is written at once
  QXSQuery1->Database()->ApplyUpdates({QXSQuery1});
}

// True means the caller may go on: either nothing was under edit or the row has been posted. After
// a No the row stays under edit with its values, and the user can continue or ask again.
bool TfdCampoComplMov::ConfirmaModificacoes()
{
  UpdateRecordIfEditing();
  if (!EmEdicaoCompl(QXSQuery1))
    return true;
  if (MessageDlg(QStringLiteral("Confirma as modificações nos Campos Complementares do Movimento ") + FNumeroMov +
                     QStringLiteral(" ?"),
                 mtConfirmation, mbYes | mbNo) != mrYes)
    return false;
  QXSQuery1->Post();
  return true;
}

void TfdCampoComplMov::btnOKClick()
{
  // After a No the inherited OK handling is not reached.
  if (!ConfirmaModificacoes())
    return;
  TfQXSEdit::btnOKClick();
}

// The answer is not needed here, because this button does nothing beyond the post itself.
void TfdCampoComplMov::btnSalvarClick() { ConfirmaModificacoes(); }

void TfdCampoComplMov::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  // Done after the inherited handler, so that the view ends up bound to dsChild whatever that
  // handler did with it.
  CampoComplView->SetDataSource(dsChild);
}

void TfdCampoComplMov::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // The view is detached from the source and the source from the query before the query closes, so
  // closing no longer notifies the controls.
  CampoComplView->SetDataSource(nullptr);
  dsChild->SetDataSet(nullptr);
  QXSQuery1->Close();
}

void TfdCampoComplMov::Executa(TfvMovimento* Visao)
{
  const QList<int> linhas = Visao->Grid->SelectedRows();
  if (linhas.isEmpty())
    throw Exception(QStringLiteral("Nenhum movimento está selecionado!"));
  if (linhas.size() > 1)
    throw Exception(
        QStringLiteral("Operação inválida para vários movimentos.\rSelecione apenas o movimento desejado."));
  // While a movement is being edited the command ends without a message.
  if (Visao->MovimentoEmEdicao())
    return;
  TDataSet* cab = Visao->GetDataSet();
  // Grid rows count from 0 and records from 1, so selected row 0 is record 1. The list's dataset
  // stays on this record afterwards.
  cab->SetRecNo(linhas.first() + 1);
  // A column that the list lacks or that is null gives an empty text, so the dialog still opens
  // with a blank label.
  auto texto = [cab](const char* Nome) {
    const TField* f = cab->FindField(QLatin1String(Nome));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
  };
  Mostra(cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), texto("NUMEROMOV"), texto("CODTMV"),
         texto("CALCSTATUS"));
}

void RegistraCamposComplMovimento()
{
  RegistraComandoMovimento(QStringLiteral("mnuCamposCompl"), TfdCampoComplMov::Executa);
}
