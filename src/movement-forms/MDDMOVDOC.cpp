/*
 * Lets the user print or preview a movement's note, invoice and duplicate, and records in TMOV
 * that a document was printed. ImprimeDocumentosInstantaneos decides from the permission and the
 * type's parameters whether the dialog opens; Prepara then hides unused groups and fills the
 * others with reports. A button click leads to TratarImpressao, which checks the report, builds
 * its filters, runs the generator and updates the printed flag. The index 0 to 2 ties each entry
 * of kTiposMovDoc to its widgets in Grupos, so both must keep the same order.
 */
#include "MDDMOVDOC.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDPlugins.h"
#include "MDdImpDoc.h"
#include "MDFORMUL.h"
#include "MDPermissTMvUsr.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGerador.h"
#include "QXSSpecial.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopeGuard>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>

namespace {

// A kind of the dialog: group caption, instant-print parameter, default report, report
// type code, printed flag and the buttons' texts.
struct TTipoMovDoc {
  const char* Titulo;
  // This and the next member hold names of type parameters, not their values; ParametroMovDoc
  // looks the values up.
  const char* Parametro;
  const char* Padrao;
  const char* CodTipo;
  // A TMOV column name that is spliced into the SQL text, because a column cannot be bound as a
  // parameter.
  const char* Campo;
  // Completes the widgets' object names: "Mov" gives grpMov, lkpRelMov and btnImprimirMov.
  const char* Nome;
  const char* Sufixo;
};

// The position matters beyond the layout: TratarImpressao treats 1 as the invoice and 2 as the
// duplicate by number.
const TTipoMovDoc kTiposMovDoc[3] = {
    {"Do movimento:", "IMPINSTDOC", "IDRELATMOV", "NOTA FISCAL", "MOVIMPRESSO", "Mov", "Movimento"},
    {"Tipo Fatura:", "IMPINSTFAT", "IDRELATFAT", "FATURA", "FATIMPRESSA", "Fat", "Fatura"},
    {"Tipo Duplicata:", "IMPINSTDUP", "IDRELATDUP", "DOCUMENTO", "DOCIMPRESSO", "Dup", "Duplicata"},
};

// A missing type, a missing parameter and a null one all give an empty string, so callers need
// only one test for "not configured".
QString ParametroMovDoc(const TTMV* T, const char* Nome)
{
  const TTMVItem* i = T ? T->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return i && !i->Nulo() ? i->GetAsString().trimmed() : QString();
}

// Falls back to 0 when the dataset, the field or its value is missing.
int CampoMovDoc(TDataSet* D, const char* Nome)
{
  const TField* f = D ? D->FindField(QLatin1String(Nome)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

QToolButton* BotaoMovDoc(QWidget* Dono, const QString& Nome, const QString& Dica)
{
  auto* b = new QToolButton(Dono);
  b->setObjectName(Nome);
  b->setAutoRaise(true);
  b->setText(Dica);
  b->setToolTip(Dica);
  return b;
}

}  // namespace

TfdMovDoc::TfdMovDoc(QWidget* Owner, TDataSet* Movimento, TTMV* Tmv)
    : TfQXSForm(Owner), FMovimento(Movimento), FTmv(Tmv)
{
  SetName(QStringLiteral("fdMovDoc"));
  SetCaption(QStringLiteral("Imprimir Documentos:"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  for (int g = 0; g < 3; ++g) {
    const TTipoMovDoc& t = kTiposMovDoc[g];
    TGrupoDoc& grupo = Grupos[g];
    grupo.Grupo = new QGroupBox(QString::fromUtf8(t.Titulo), this);
    grupo.Grupo->setObjectName(QStringLiteral("grp%1").arg(QLatin1String(t.Nome)));
    auto* linha = new QHBoxLayout(grupo.Grupo);
    grupo.Relatorio = new QComboBox(grupo.Grupo);
    grupo.Relatorio->setObjectName(QStringLiteral("lkpRel%1").arg(QLatin1String(t.Nome)));
    grupo.Relatorio->setMinimumWidth(250);
    // The drop-down list is wider than the closed box, leaving room for code and description
    // together.
    grupo.Relatorio->view()->setMinimumWidth(400);
    grupo.Imprimir = BotaoMovDoc(grupo.Grupo, QStringLiteral("btnImprimir%1").arg(QLatin1String(t.Nome)),
                                 QStringLiteral("Imprimir Doc. %1").arg(QLatin1String(t.Sufixo)));
    grupo.Visualizar = BotaoMovDoc(grupo.Grupo, QStringLiteral("btnVisualizar%1").arg(QLatin1String(t.Nome)),
                                   QStringLiteral("Visualizar Doc. %1").arg(QLatin1String(t.Sufixo)));
    linha->addWidget(grupo.Relatorio, 1);
    linha->addWidget(grupo.Imprimir);
    linha->addWidget(grupo.Visualizar);
    lay->addWidget(grupo.Grupo);
    // g is captured by value because the loop variable is gone by the time a button is clicked.
    connect(grupo.Imprimir, &QToolButton::clicked, this, Guarded([this, g] { TratarImpressao(g, true); }));
    connect(grupo.Visualizar, &QToolButton::clicked, this, Guarded([this, g] { TratarImpressao(g, false); }));
  }
  lay->addWidget(new QLabel(QStringLiteral("Formato do relatório:"), this));
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnFechar = AddButton(this, botoes, "btnFechar", QStringLiteral("Fechar"));
  lay->addLayout(botoes);
  BindModalResult(btnFechar, mrCancel);
  // Needs the widgets of all three groups, so it follows the loop; adjustSize comes after it
  // because hidden groups make the dialog smaller.
  Prepara();
  adjustSize();
}

// The type's parameter drives each group: empty or "0" hides it, "1" and "4" let the user change
// the report, and any other value shows the group with its combo box locked on the default.
void TfdMovDoc::Prepara()
{
  const int idMov = CampoMovDoc(FMovimento, "IDMOV");
  for (int g = 0; g < 3; ++g) {
    const TTipoMovDoc& t = kTiposMovDoc[g];
    TGrupoDoc& grupo = Grupos[g];
    const QString parametro = ParametroMovDoc(FTmv, t.Parametro);
    if (parametro.isEmpty() || parametro == QLatin1String("0")) {
      grupo.Grupo->hide();
      continue;
    }
    const int idTipo = GetIdTipoRelatorio(QString::fromLatin1(t.CodTipo));
    // Offers the reports shared under company 0 along with the current company's. An ID may occur
    // under both, so the item data keeps the pair, for example "0;15" and "3;15".
    ForEachSQLRecord(QStringLiteral("SELECT CODCOLIGADA, ID, CODRELATORIO, DESCRELATORIO FROM RRELAT WHERE CODAPLIC "
                                    "= :1 AND IDTIPORELATORIO = :2 AND (CODCOLIGADA = 0 OR CODCOLIGADA = :3) ORDER "
                                    "BY CODCOLIGADA, ID"),
                     {PlenorbQX()->CodSistema.left(1), idTipo, CurrentCodColigada()}, [&grupo](TDataSet* D) {
                       grupo.Relatorio->addItem(
                           D->FieldByName(QStringLiteral("CODRELATORIO"))->AsString().trimmed() +
                               QStringLiteral(" - ") +
                               D->FieldByName(QStringLiteral("DESCRELATORIO"))->AsString().trimmed(),
                           QStringLiteral("%1;%2")
                               .arg(D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger())
                               .arg(D->FieldByName(QStringLiteral("ID"))->AsInteger()));
                     });
    // the type's default report: the current company's, else the shared one
    const int padrao = ParametroMovDoc(FTmv, t.Padrao).toInt();
    // With company 3 and default report 15, "3;15" is tried first and "0;15" next; if neither is
    // listed the index is -1 and nothing is selected.
    int indice = grupo.Relatorio->findData(QStringLiteral("%1;%2").arg(CurrentCodColigada()).arg(padrao));
    if (indice < 0)
      indice = grupo.Relatorio->findData(QStringLiteral("0;%1").arg(padrao));
    // Set explicitly even without a default, because a combo box selects its first item by itself
    // when items are added to an empty one.
    grupo.Relatorio->setCurrentIndex(padrao != 0 ? indice : -1);
  }
  const QString numero = ExecSQLValor(QStringLiteral("select NUMEROMOV from TMOV where CODCOLIGADA=:1 and IDMOV=:2"),
                                      {CurrentCodColigada(), idMov}, QString())
                             .toString()
                             .trimmed();
  SetCaption(QStringLiteral("Imprimir Documentos: Mov. ") + numero + QStringLiteral(" - ") +
             ParametroMovDoc(FTmv, "NOME"));
  for (int g = 0; g < 3; ++g) {
    const QString parametro = ParametroMovDoc(FTmv, kTiposMovDoc[g].Parametro);
    Grupos[g].Relatorio->setEnabled(parametro == QLatin1String("1") || parametro == QLatin1String("4"));
  }
}

// Every check that can stop the request comes before the generator runs, and the printed flag is
// written last, so an abandoned request leaves the flag alone.
void TfdMovDoc::TratarImpressao(int Grupo, bool Imprime)
{
  const TTipoMovDoc& t = kTiposMovDoc[Grupo];
  const QComboBox* lookup = Grupos[Grupo].Relatorio;
  const int idMov = CampoMovDoc(FMovimento, "IDMOV");
  {
    // The plug-in data points at the local selection, so both are valid only during this event.
    // The event fires before the report is checked, hence also for requests that stop further
    // down.
    TSelectionList selecao;
    selecao.AddSelecao(QString::number(idMov));
    TPlgListaMovimento plg;
    plg.CodTmv = ParametroMovDoc(FTmv, "CODTMV");
    plg.Selecao = &selecao;
    ExecutaEventoImpressao(QStringLiteral("ccOnBeforePrintMovimento"), false, &plg);
  }
  if (lookup->currentIndex() < 0) {
    MessageDlg(QStringLiteral("Escolha o relatório desejado."), mtWarning, mbOK);
    return;
  }
  // Splits the item data back into company and report: "3;15" gives 3 and 15.
  const QStringList chave = lookup->currentData().toString().split(u';');
  const int coligada = chave.value(0).toInt();
  const int id = chave.value(1).toInt();
  int grupoMov = -1;
  // Besides answering whether the report has TMOV fields, the call supplies the group number that
  // the movement filter needs.
  if (!GetGrupoCampoRelatorio(id, coligada, QStringLiteral("TMOV"), grupoMov)) {
    MessageDlg(QStringLiteral("O relatório escolhido não possui campos da tabela de Movimento não podendo ser "
                              "filtrado pelos mesmos."),
               mtInformation, mbOK);
    return;
  }
  int grupoLan = -1;
  const bool temLan = GetGrupoCampoRelatorio(id, coligada, QStringLiteral("FLAN"), grupoLan);
  // Only the duplicate requires FLAN fields. An invoice report without them is printed with the
  // movement filter alone, and a note never uses the FLAN filter.
  if (Grupo == 2 && !temLan) {
    MessageDlg(QStringLiteral("O relatório escolhido não possui campos da tabela de Lançamento não podendo ser "
                              "filtrado pelos mesmos."),
               mtInformation, mbOK);
    return;
  }
  // Read from the database at each click, since the dialog stays open and an earlier print may
  // have set the flag meanwhile.
  const int impressoAntes =
      ExecSQLValor(
          QStringLiteral("SELECT %1 FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2").arg(QLatin1String(t.Campo)),
          {CurrentCodColigada(), idMov}, 0)
          .toInt();
  bool reimpressao = false;
  // A repeated invoice needs confirmation, while the other kinds are reprinted without asking; in
  // both cases reimpressao later skips an update that would change nothing.
  if (Grupo == 1) {
    if (impressoAntes == 1) {
      if (MessageDlg(QStringLiteral(
                         "O relatório de fatura já foi impresso para este movimento.\rDeseja imprimir novamente?"),
                     mtConfirmation, mbYes | mbNo) != mrYes)
        return;
      reimpressao = true;
    }
  } else {
    reimpressao = impressoAntes == 1;
  }
  const int permanentes =
      ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM RSELREL WHERE CODCOLIGADA = :CODCOLIGADA AND IDRELATORIO = "
                                  ":IDRELATORIO AND TEMPORARIO = :TEMPORARIO"),
                   {CurrentCodColigada(), id, 0}, 0)
          .toInt();
  // Permanent filters can narrow the report beyond the ones built here, so the user is told how
  // many there are and may cancel.
  if (permanentes != 0 &&
      MessageDlg(QStringLiteral("ATENÇÃO !!\r") +
                     QStringLiteral("Existe(m) %1 filtro(s) permanente(s) no relatório selecionado.\rConfirma emissão "
                                    "do relatório ?")
                         .arg(permanentes),
                 mtInformation, mbOK | mbCancel) == mrCancel)
    return;
  // For group 2 and movement 150 the filter reads "2;(;;TMOV.IDMOV;=;150;;;);E;".
  QStringList filtros{QStringLiteral("%1;(;;TMOV.IDMOV;=;%2;;;);E;").arg(grupoMov).arg(idMov)};
  if (Grupo != 0 && temLan)
    filtros << QStringLiteral("%1;(;;FLAN.CODTDO;=;%2;;;);E;").arg(grupoLan).arg(ParametroMovDoc(FTmv, "CODTDOLANDUP"));
  ReiniciaFormulaMovimento();
  // Cleared for each request; otherwise a success from an earlier click would mark this document
  // as printed too.
  Impresso = false;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor even if the generator throws, and the enclosing block ends
    // before a later message box could appear under the wait cursor.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    QString saida;
    // Printing and preview share this callback, so a preview in which the generator calls it sets
    // the flag as well.
    const TGeradorCallback impresso = [this](QObject*) { Impresso = true; };
    if (Imprime)
      GeradorProcessar(QString::number(coligada), QString::number(id), filtros, saida, 0, 0, impresso);
    else
      GeradorImprimir(QString::number(coligada), QString::number(id), filtros, saida, 0, 0, impresso);
  }
  if (reimpressao || !Impresso)
    return;
  // The report has already been produced at this point, so a failed update is shown as a message
  // instead of being thrown as if the printing had failed.
  try {
    ExecSQLCommand(QStringLiteral("UPDATE TMOV SET %1=:STATUS WHERE CODCOLIGADA=:CODCOLIGADA AND IDMOV=:IDMOV")
                       .arg(QLatin1String(t.Campo)),
                   {1, CurrentCodColigada(), idMov});
  } catch (const std::exception&) {
    MessageDlg(QStringLiteral("Status de impressão não alterado. Registro bloqueado."), mtError, mbOK);
  }
}

void ImprimeDocumentosInstantaneos(TDataSet* Movimento, TTMV* Tmv, QWidget* Owner)
{
  if (!Movimento || !Tmv)
    return;
  if (!TPermissTMvUsr::TemPermissao(QStringLiteral("imprimir"), Tmv->Chave(), 0, 0))
    return;
  bool pede = false;
  for (const TTipoMovDoc& t : kTiposMovDoc) {
    const QString v = ParametroMovDoc(Tmv, t.Parametro);
    // Values "3" and "4" do not open the dialog by themselves, though their groups appear once
    // another kind opens it. With "3", "1" and an empty value the second kind opens it, the first
    // is shown with a locked report and the third is hidden.
    pede = pede || !(v.isEmpty() || v == QLatin1String("0") || v == QLatin1String("3") || v == QLatin1String("4"));
  }
  if (!pede)
    return;
  std::unique_ptr<TfdMovDoc> d(new TfdMovDoc(Owner, Movimento, Tmv));
  d->ShowModal();
}
