/*
 * Carries out the movement list's commands: invoicing, printing, processing, deleting, cancelling,
 * and the financial and accounting steps. RegistraComandosMovimento binds component names to these
 * functions, and each one receives the view it acts on. Batch commands usually check the marks and
 * any open edit form, let MontaSelecao turn the marks into V->Selecao, then hand that list to the
 * data module, the invoicing engine or a module service. Commands on a single movement read the
 * header dataset's current row instead. What may be absent from an installation is looked up first
 * and reported by an exception. Scope guards refresh the data or restore view state even when the
 * work raises.
 */
#include "MDvMovimentoComandos.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDDFatPed.h"
#include "MDDadosApp.h"
#include "MDMovimentoServ.h"
#include "MDRequisicoesMovimento.h"
#include "MDdImpDoc.h"
#include "MDdMovSeparacao.h"
#include "MDdMovimento.h"
#include "MDmMovimento.h"
#include "MDuFaturaMov.h"
#include "MDuMovContexto.h"
#include "MDuNFComplementar.h"
#include "MDvMovimento.h"
#include "Main.h"
#include "MDvLogRefat.h"
#include "MultiRegistros.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSInterop.h"
#include "TBExercicioNatureza.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "interop/HostedObjects.h"
#include "ui/Dialogs.h"
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <memory>

namespace {

const QString kNenhumMovimento = QStringLiteral("Nenhum movimento está selecionado!");
const QString kAssembly = QStringLiteral("Trivax.Ws");
// The same constants serve the availability check and the ExecuteZ call, so the form that is
// tested is the form that is run.
const QString kFormaCancela = QStringLiteral("Trivax.Ws.frmMovCancel");
const QString kFormaEstorno = QStringLiteral("Trivax.Ws.frmEstorno");

// A missing field and a null one both read as empty text, so callers need no check of their own.
// Trimming matters because the results are compared with == and startsWith, where padding would
// break the match. D itself must not be null.
QString Texto(TDataSet* D, const char* Nome)
{
  const TField* f = D->FindField(QLatin1String(Nome));
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Returns 0 for a missing or null field, which callers can't tell from a stored 0.
int Inteiro(TDataSet* D, const char* Nome)
{
  const TField* f = D->FindField(QLatin1String(Nome));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Accepts a null type, as happens when the cache holds none, and answers 0. The item is read as
// text and converted, so " 12 " gives 12, while empty or non-numeric text gives 0.
int InteiroTipo(const TTMV* T, const char* Nome)
{
  const TTMVItem* i = T ? T->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return i && !i->Nulo() ? i->GetAsString().trimmed().toInt() : 0;
}

// Text counterpart of InteiroTipo: a null type, an absent item and a null item all give an empty
// string.
QString TextoTipo(const TTMV* T, const char* Nome)
{
  const TTMVItem* i = T ? T->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return i && !i->Nulo() ? i->GetAsString().trimmed() : QString();
}

// Stops the command by exception, so callers can go on to read the marks without testing for an
// empty list.
void ExigeMarcados(TfvMovimento* V)
{
  if (V->Grid->SelectedRows().isEmpty())
    throw Exception(kNenhumMovimento);
}

// The header's ordering columns, joined by ",": those of TMOV, qualified or not (a title
// click orders by the bare column).
QString CamposOrdenacao(TfvMovimento* V)
{
  // The data module's own list wins; the ORDER BY of the open dataset is parsed only when that
  // list is empty.
  QString campos;
  V->Modulo()->ListaCamposTMov(campos);
  if (!campos.isEmpty())
    return campos;
  QString ordem;
  GetSQLOrderBy(V->GetDataSet(), ordem);
  QStringList r;
  // Both separators are accepted, and columns qualified with another table are dropped. For
  // example "TMOV.SERIE;NUMEROMOV,FCFO.NOME" becomes "TMOV.SERIE,NUMEROMOV". The prefix test
  // ignores case.
  for (QString c : ordem.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
    c = c.trimmed();
    if (!c.isEmpty() && (!c.contains(u'.') || c.startsWith(QLatin1String("TMOV."), Qt::CaseInsensitive)))
      r << c;
  }
  return r.join(u',');
}

// The selection of the list made the module-wide one the data module's requests read.
void PublicaSelecao(TfvMovimento* V)
{
  TSelectionList& s = SelecaoMovimentos();
  // Cleared first, or ids from an earlier command would stay in the shared list and be acted on
  // again.
  s.Limpa();
  for (int i = 0; i < V->Selecao->Count(); ++i)
    s.AddSelecao(V->Selecao->Strings(i));
}

// The id of the fiscal year that holds the current row.
int ExercicioLinha(TDataSet* D)
{
  TExercicioNatureza exercicios;
  exercicios.SetDataReferencia(D->FieldByName(QStringLiteral("DATAEMISSAO"))->AsDateTime());
  // The result is 0 when no fiscal year is found. The id is copied out while exercicios is still
  // alive, so the item pointer is not used beyond its owner's scope.
  const TItemExercicioNatureza* e = exercicios.GetExercicio(Inteiro(D, "CODFILIAL"), false);
  return e ? e->ID_EXERCICIO : 0;
}

// Replaces the hosted interop object with a fresh one for each call. The static pointer owns it,
// while the global QXSInteropX only refers to it, so a pointer returned earlier is invalid after
// the next call.
TQXSInteropX* NovoHost()
{
  static std::unique_ptr<TQXSInteropX> host;
  auto novo = std::make_unique<TQXSInteropX>();
  // The global is moved to the new object before the assignment below destroys the old one, so it
  // does not point to a freed host in between.
  QXSInteropX = novo.get();
  host = std::move(novo);
  return host.get();
}

// Called at the start of a command, before any question, so the user is not asked to confirm
// something that can't run here.
void ExigeFormaHospedada(const QString& Forma, const QString& Operacao)
{
  if (!IsHostedHandlerRegistered(kAssembly, Forma))
    throw Exception(Operacao + QStringLiteral(" não está disponível nesta instalação."));
}

// An operation whose service this installation lacks says so before asking anything.
void ExigeServico(const QString& Servico, const QString& Operacao)
{
  if (!IsModuleServiceRegistered(Servico))
    throw Exception(Operacao + QStringLiteral(" não está disponível nesta instalação."));
}

// Builds one XML element. The value is escaped, so a typed reason such as "A & B" goes out as "A
// &amp; B" and can't break the document; the element name is inserted as it is and must already be
// valid.
QString El(const QString& Nome, const QString& Valor)
{
  return u'<' + Nome + u'>' + Valor.toHtmlEscaped() + QStringLiteral("</") + Nome + u'>';
}

}  // namespace

// Builds the XML for cancelling exactly one movement. ApagarMovRelac is fixed at true and
// NumeroMov is sent empty, so the movement is identified by CodColigada and IdMov. Motivo is free
// text and relies on the escaping in El.
QString RequisicaoCancelamento(int CodColigada, const QString& CodUsuario, const QDate& Data, int IdExercicio,
                               int IdMov, const QString& Motivo, int CodFilial)
{
  return QStringLiteral("<MovCancelMovProcParams><MovimentosACancelar><MovimentosCancelar>") +
         El(QStringLiteral("ApagarMovRelac"), QStringLiteral("true")) +
         El(QStringLiteral("CodColigada"), QString::number(CodColigada)) +
         El(QStringLiteral("CodSistemaLogado"), QStringLiteral("T")) +
         El(QStringLiteral("CodUsuarioLogado"), CodUsuario) +
         El(QStringLiteral("DataCancelamento"), Data.toString(QStringLiteral("yyyy-MM-dd"))) +
         El(QStringLiteral("IdExercicioFiscal"), QString::number(IdExercicio)) +
         El(QStringLiteral("IdMov"), QString::number(IdMov)) + El(QStringLiteral("MotivoCancelamento"), Motivo) +
         El(QStringLiteral("codfilial"), QString::number(CodFilial)) + QStringLiteral("<NumeroMov></NumeroMov>") +
         QStringLiteral("</MovimentosCancelar></MovimentosACancelar></MovCancelMovProcParams>");
}

// Joins the four numbers with semicolons, movement first: movement 250, company 1, fiscal year 3
// and branch 2 give "250;1;3;2". The order differs from the "CODCOLIGADA;IDMOV" text used for
// processing, so the two are not interchangeable.
QString RequisicaoEstornoItens(int IdMov, int CodColigada, int IdExercicio, int CodFilial)
{
  return QStringLiteral("%1;%2;%3;%4").arg(IdMov).arg(CodColigada).arg(IdExercicio).arg(CodFilial);
}

// Invoices the marked orders through an engine created for this run. The engine does the work and
// calls back through the handlers set here whenever it needs a choice, a form or a printout. All
// handlers must be in place before Fatura or FaturaTransferencia is called at the end.
void FaturaPedidos(TfvMovimento* V)
{
  TdmMovimento* dm = V->Modulo();
  // without an engine nothing is touched
  if (!FaturaMovRegistrada())
    throw Exception(QStringLiteral("O faturamento de pedidos não está disponível nesta instalação."));
  dm->SetModoOperacao(3);
  ExigeMarcados(V);
  if (V->MovimentoEmEdicao())
    return;
  // Armed only after the checks, so a refused command leaves the view as it was. Being declared
  // before the engine, it runs after the engine is destroyed, moves the cursor to the first column
  // of the current row and re-evaluates the commands.
  const auto fim = qScopeGuard([V] {
    if (V->Grid->model() && V->Grid->model()->columnCount() > 0)
      V->Grid->setCurrentIndex(V->Grid->model()->index(V->Grid->currentIndex().row(), 0));
    V->HabilitaComandos();
  });
  TDataSet* cab = V->GetDataSet();
  // Copied now because the value is needed after the engine may have reopened the header, both for
  // printing and for choosing the kind of run.
  const QString codTmv = Texto(cab, "CODTMV");
  CodTmvOrigemFat = codTmv;
  V->MontaSelecao(false);
  PublicaSelecao(V);
  // made once the marks are read: the engine may reopen the module's datasets
  std::unique_ptr<TFaturaMovMotor> motor = CriaFaturaMov();

  const TTMV* tipo = CacheTMV() ? CacheTMV()->GetTMV(codTmv) : nullptr;
  // False only when FATURA and FATURAMANUTENCAO are both non-zero and COPIALANCTOSPED is "D". A
  // type missing from the cache reads as 0, 0 and empty, so it counts as automatic.
  const bool automatico = !(InteiroTipo(tipo, "FATURA") != 0 && InteiroTipo(tipo, "FATURAMANUTENCAO") != 0 &&
                            TextoTipo(tipo, "COPIALANCTOSPED") == QLatin1String("D"));
  motor->Dono = V;
  motor->OnEscolheAgrupamento = [V](const QString& Campos, const QString& Tipo) {
    std::unique_ptr<TfDFatPed> d(new TfDFatPed(V, Campos, Tipo, QStringLiteral("faturar")));
    // Returns -1 when the dialog is dismissed, which keeps a refusal apart from option 0.
    return d->ShowModal() == mrOk ? d->Opcao() : -1;
  };
  motor->OnEscolheTipoMovimento = [V](TDataSet* Tipos) {
    return TfdEscolha::Mostra(QStringLiteral("Fatura Movimento"),
                              QStringLiteral("Escolha o tipo de movimento a ser gerado:"), false, Tipos, V);
  };
  motor->OnExibeMovimento = [V](TFaturamentoContexto* Contexto) {
    // With no context there is nothing to show, so the engine gets the same answer as a cancelled
    // form.
    if (!Contexto)
      return int(mrCancel);
    auto* f = CreateForm<TfdMDMovimento>(nullptr);
    // freed once shown, also on failure
    const auto libera = qScopeGuard([f] { f->Release(); });
    f->SetContexto(Contexto);
    return f->ShowModal();
  };
  // The consistency handlers are connected just before confirmation and disconnected after it, so
  // they are not left attached for the data module's other work.
  motor->OnAntesConfirmar = [dm](TFaturaMovMotor*) { dm->ConectaConsistencias(); };
  motor->OnDepoisConfirmar = [dm](TFaturaMovMotor*) { dm->DesconectaConsistencias(); };
  motor->OnConfirmaDesdobramento = [V, automatico](const QString& Numero, bool Automatico) {
    // The split dialog runs automatically only when both the movement type and the engine allow
    // it; either one can force manual mode.
    std::unique_ptr<TfDDesdped> d(new TfDDesdped(V, Numero, automatico && Automatico));
    return d->ShowModal();
  };
  motor->OnDesdobramentoConcluido = [] {
    ShowMessage(QStringLiteral("Desdobramento de Movimento concluído com sucesso !"));
  };
  motor->OnImprimeFaturados = [codTmv](const QList<int>& IdMovs) {
    QVariantList ids;
    for (int id : IdMovs)
      ids << id;
    // Printing is optional here: without the service the invoicing still completes and no message
    // appears.
    if (IsModuleServiceRegistered(QStringLiteral("ImprimeMovimentos")))
      CallModuleService(QStringLiteral("ImprimeMovimentos"), {codTmv, ids});
  };
  // Types whose code starts with "3.3" take the transfer route; "3.3.01" does, "2.1.05" does not.
  if (codTmv.startsWith(QLatin1String("3.3")))
    motor->FaturaTransferencia(V->Selecao, CamposOrdenacao(V));
  else
    motor->Fatura(V->Selecao, CamposOrdenacao(V));
}

void ImprimeDocumentosMarcados(TfvMovimento* V)
{
  if (V->MovimentoEmEdicao())
    return;
  TDataSet* cab = V->GetDataSet();
  // the header's scroll work stays off while the documents are walked
  const TDataSetNotifyEvent rolagem = cab->AfterScroll;
  cab->AfterScroll = nullptr;
  // Puts the handler back on every way out, including when MontaSelecao raises because nothing is
  // marked. Without it the list would stop reacting to row changes.
  const auto fim = qScopeGuard([cab, rolagem] { cab->AfterScroll = rolagem; });
  V->MontaSelecao(true);
  ImprimeMovimentos(Texto(cab, "CODTMV"), cab, V->Selecao, V);
}

void ProcessaGrupoMarcados(TfvMovimento* V)
{
  if (V->MovimentoEmEdicao())
    return;
  ExigeMarcados(V);
  TDataSet* cab = V->GetDataSet();
  V->MontaSelecao(false);
  cab->DisableControls();
  // Runs on success and on failure: reopens the list, then enables the controls, in that order so
  // the grid doesn't follow the closing and opening. The reopening sits inside RunGuarded because
  // an exception leaving a scope guard's destructor would end the program.
  const auto fim = qScopeGuard([cab] {
    RunGuarded([cab] {
      cab->Close();
      cab->Open();
    });
    cab->EnableControls();
  });
  V->Modulo()->ProcessaMovimentos(V->Selecao);
  // Reached only when processing did not raise. The guard runs after it, so the list is refreshed
  // once the message has been shown.
  MessageDlg(QStringLiteral("Processamento concluído com sucesso."), mtInformation, mbOK);
}

void ProcessaMovimentoAtual(TfvMovimento* V)
{
  TDataSet* cab = V->GetDataSet();
  if (!cab->Active() || cab->IsEmpty())
    return;
  // Company first, then movement: company 1 and movement 250 give "1;250", the form that the
  // handler registered in RegistraComandosMovimento splits again.
  const QString params = QStringLiteral("%1;%2").arg(Inteiro(cab, "CODCOLIGADA")).arg(Inteiro(cab, "IDMOV"));
  if (!QXSInterop)
    throw Exception(QStringLiteral("O processamento do movimento não está disponível nesta instalação."));
  QXSInterop->MigratedExecute(QStringLiteral("MovMovProcessarMovAction"), params, false, true);
  RunGuarded([cab] {
    // The id is read before closing, since the current row is lost with the dataset; Locate then
    // returns the cursor to the same movement.
    const int id = Inteiro(cab, "IDMOV");
    cab->Close();
    cab->Open();
    cab->Locate(QStringLiteral("IDMOV"), id);
  });
}

void CorrigeStatusFaturamento(TfvMovimento* V)
{
  if (V->Grid->SelectedRows().isEmpty())
    return;
  TDataSet* cab = V->GetDataSet();
  // The status condition is part of the update itself, so a movement that is no longer 'U' in the
  // database is left untouched even if the grid still shows the old value.
  ExecSQLCommand(QStringLiteral("UPDATE TMOV SET STATUS='A' WHERE IDMOV=:A AND CODCOLIGADA=:B AND STATUS= 'U'   "),
                 {Inteiro(cab, "IDMOV"), CurrentCodColigada()});
}

void ExcluiMovimentosMarcados(TfvMovimento* V)
{
  if (MessageDlg(QStringLiteral("Confirma exclusão?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  V->MontaSelecao(false);
  // ExcluiMovimentosWS takes no list, so the ids must be in the shared selection before it is
  // called.
  PublicaSelecao(V);
  const auto fim = qScopeGuard([V] {
    TDataSet* cab = V->GetDataSet();
    RunGuarded([cab] {
      cab->Close();
      cab->Open();
    });
  });
  V->Modulo()->ExcluiMovimentosWS();
}

void GeraFinanceiroMarcados(TfvMovimento* V)
{
  if (V->MovimentoEmEdicao())
    return;
  ExigeMarcados(V);
  V->MontaSelecao(false);
  TdmMovimento* dm = V->Modulo();
  // With one movement there is nothing to group, so a plain confirmation is enough and option 1
  // stands. With two or more, the dialog supplies the option.
  int opcao = 1;
  if (V->Selecao->Count() < 2) {
    if (MessageDlg(QStringLiteral("Confirma a geração dos lançamentos financeiros?"), mtConfirmation, mbYes | mbNo) !=
        mrYes)
      return;
  } else {
    std::unique_ptr<TfDFatPed> d(
        new TfDFatPed(V, CamposOrdenacao(V), Texto(V->GetDataSet(), "CODTMV"), QStringLiteral("gerar pecuno")));
    if (d->ShowModal() != mrOk)
      return;
    opcao = d->Opcao();
  }
  // Option 0 clears the handler, any other sets it. Doing one or the other on each run matters
  // because the data module outlives the command and would otherwise keep the handler of an
  // earlier run.
  if (opcao == 0)
    dm->SetEventoLista2(nullptr);
  else
    dm->SetEventoLista2([](TMovimentoServ*, Currency Valor) {
      if (IsModuleServiceRegistered(QStringLiteral("MostraFinanceiroMovimento")))
        CallModuleService(QStringLiteral("MostraFinanceiroMovimento"), {QVariant::fromValue(Valor)});
    });
  dm->AtualizaMov();
  const auto fim = qScopeGuard([V] {
    TDataSet* cab = V->GetDataSet();
    RunGuarded([cab] {
      cab->Close();
      cab->Open();
    });
  });
  // Only option 2 passes 1; options 0 and 1 both pass 0 and differ in whether the handler above is
  // set.
  dm->GeraFinanceiro(V->Selecao, opcao == 2 ? 1 : 0);
}

// Cancels the current row, not the marked ones, through a hosted form. The fiscal year, company
// and movement id are read before the form runs, and the status is queried again afterwards to
// decide whether the boxes are released.
void CancelaMovimentoAtual(TfvMovimento* V)
{
  ExigeFormaHospedada(kFormaCancela, QStringLiteral("O cancelamento de movimentos"));
  TDataSet* cab = V->GetDataSet();
  if (!cab->Active() || cab->IsEmpty())
    throw Exception(kNenhumMovimento);
  const int exercicio = ExercicioLinha(cab);
  if (Application->MessageBox(QStringLiteral("Confirma cancelar este movimento ?"), QStringLiteral("Confirma"),
                              MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return;
  const QString motivo =
      InputBox(QStringLiteral("Cancelamento"), QStringLiteral("Informe o Motivo do Cancelamento: "), QString());
  const int col = CurrentCodColigada();
  const int idMov = Inteiro(cab, "IDMOV");
  const QString requisicao = RequisicaoCancelamento(col, MdDadosApp()->GetCodUsuario(), QDate::currentDate(), exercicio,
                                                    idMov, motivo, Inteiro(cab, "CODFILIAL"));
  NovoHost()->ExecuteZ(kFormaCancela, requisicao, kAssembly, false);
  // the boxes go back to stock only when the movement was cancelled
  const bool cancelado = ExecSQLValor(QStringLiteral("SELECT STATUS FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                                      {col, idMov}, QStringLiteral("C"))
                             .toString()
                             .trimmed() == QLatin1String("C");
  // The form can end without the movement being cancelled, so the release depends on the status
  // just read. It runs inside EmTransacaoMov to keep the release of the movement's boxes in one
  // transaction.
  if (cancelado)
    EmTransacaoMov([&] { LiberaCaixasMovimento(col, idMov); });
  cab->Close();
  cab->Open();
}

// Works on the current row, like the cancellation, but asks nothing here and does not reopen the
// list afterwards.
void EstornaItensNaoRecebidos(TfvMovimento* V)
{
  ExigeFormaHospedada(kFormaEstorno, QStringLiteral("O estorno de itens não recebidos"));
  TDataSet* cab = V->GetDataSet();
  if (!cab->Active() || cab->IsEmpty())
    throw Exception(kNenhumMovimento);
  const int exercicio = ExercicioLinha(cab);
  NovoHost()->ExecuteZ(kFormaEstorno,
                       RequisicaoEstornoItens(Inteiro(cab, "IDMOV"), CurrentCodColigada(), exercicio,
                                              Inteiro(cab, "CODFILIAL")),
                       kAssembly, false);
}

void GeraContabilizacaoMarcados(TfvMovimento* V)
{
  ExigeMarcados(V);
  if (V->MovimentoEmEdicao())
    return;
  if (MessageDlg(QStringLiteral("Gerar contabilização das notas selecionadas?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  TdmMovimento* dm = V->Modulo();
  int evento = 0;
  const TTMV* tipo = dm->GetTmv();
  // A type with its own CODEVENTO needs no question, and evento stays 0. When the item is absent,
  // null or 0, the user must choose an event, and leaving the dialog ends the command before
  // anything is changed.
  if (InteiroTipo(tipo, "CODEVENTO") == 0) {
    std::unique_ptr<TdEscolhaEVC> d(new TdEscolhaEVC(V));
    if (d->Executa(evento) != mrOk)
      return;
  }
  V->MontaSelecao(false);
  // Called for a movement that fails: shows the error, then lets the optional service decide how
  // to go on. Without that service the answer is mrCancel.
  dm->SetEventoLista([](TMovimentoServ*, const Exception& Erro, int& Acao) {
    MessageDlg(QStringLiteral("Erro na Contabilidade\r") + Erro.Message(), mtError, mbOK);
    Acao = IsModuleServiceRegistered(QStringLiteral("MostraContabilizacaoMovimento"))
               ? CallModuleService(QStringLiteral("MostraContabilizacaoMovimento"), {}, mrCancel).toInt()
               : int(mrCancel);
  });
  dm->AtualizaMov();
  // Refreshes the data after the run even if it raises partway, since some movements may already
  // have been posted.
  const auto fim = qScopeGuard([dm] { RunGuarded([dm] { dm->AtualizaMov(); }); });
  dm->GeraContabilidade(V->Selecao, evento);
}

void ExcluiContabilizacaoMarcados(TfvMovimento* V)
{
  ExigeMarcados(V);
  if (V->MovimentoEmEdicao())
    return;
  if (MessageDlg(QStringLiteral("Excluir contabilização das notas selecionadas?"), mtConfirmation, mbYes | mbNo) !=
      mrYes)
    return;
  V->MontaSelecao(false);
  TdmMovimento* dm = V->Modulo();
  // Set before the deletion so that the list is refreshed on failure too.
  const auto fim = qScopeGuard([dm] { RunGuarded([dm] { dm->AtualizaMov(); }); });
  dm->ExcluiContabilidade(V->Selecao);
}

void EstornaContabilizacaoMarcados(TfvMovimento* V)
{
  ExigeMarcados(V);
  if (V->MovimentoEmEdicao())
    return;
  ExigeServico(QStringLiteral("EstornaContabilidadeMovimento"), QStringLiteral("O estorno da contabilidade"));
  if (MessageDlg(QStringLiteral("Confirma estorno da contabilidade?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  QString texto;
  // Stays a null date, and texto stays empty, when the user declines to choose a date; the service
  // receives both in that state.
  QDate data;
  if (MessageDlg(QStringLiteral("Deseja escolher uma data para os lançamentos de estorno?"), mtConfirmation,
                 mbYes | mbNo) == mrYes) {
    data = QXSApplication()->GetDataBase();
    if (PedeDataMotivo(data, texto, QStringLiteral("Estorno da contabilidade"), 0,
                       QStringLiteral("Data do Lct de Estorno")) != mrOk)
      throw Exception(QStringLiteral("Estorno da contabilidade cancelado!"));
  }
  TdmMovimento* dm = V->Modulo();
  const auto fim = qScopeGuard([dm] { RunGuarded([dm] { dm->AtualizaMov(); }); });
  TDataSet* cab = V->GetDataSet();
  for (int linha : V->Grid->SelectedRows()) {
    // Grid rows count from 0 and record numbers from 1, so row 0 is record 1. The cursor has to
    // move first because the service receives the dataset itself and CODTMV is read from the
    // current row.
    cab->SetRecNo(linha + 1);
    CallModuleService(QStringLiteral("EstornaContabilidadeMovimento"),
                      {Texto(cab, "CODTMV"), QVariant::fromValue<QObject*>(cab), texto, data});
  }
}

void ReabreFinanceiroMarcado(TfvMovimento* V)
{
  // Exactly one mark is required, as the confirmation text and the service arguments describe a
  // single movement.
  const QList<int> linhas = V->Grid->SelectedRows();
  if (linhas.isEmpty())
    throw Exception(kNenhumMovimento);
  if (linhas.size() > 1)
    throw Exception(
        QStringLiteral("Operação inválida para vários movimentos.\rSelecione apenas o movimento desejado."));
  ExigeServico(QStringLiteral("ReabreFinanceiro"), QStringLiteral("A reabertura do financeiro"));
  TDataSet* cab = V->GetDataSet();
  // The marked row need not be the current one, so the cursor is moved before any field is read.
  cab->SetRecNo(linhas.first() + 1);
  const TField* emissao = cab->FindField(QStringLiteral("DATAEMISSAO"));
  const QString descricao =
      Texto(cab, "NUMEROMOV") + u' ' + Texto(cab, "SERIE") + QStringLiteral(" de ") +
      (emissao && !emissao->IsNull() ? emissao->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")) : QString());
  if (MessageDlg(QStringLiteral("Confirma reabertura do movimento %1?").arg(descricao), mtConfirmation, mbYes | mbNo) !=
      mrYes)
    return;
  CallModuleService(QStringLiteral("ReabreFinanceiro"),
                    {Texto(cab, "CODTMV"), Inteiro(cab, "IDMOV"), Inteiro(cab, "IDMOVLCTPECUNO"),
                     Inteiro(cab, "FLAGAGRUPADOPECUNO") == 1});
  cab->Close();
  cab->Open();
}

void VinculaDevolucao(TfvMovimento* V)
{
  if (V->MovimentoEmEdicao())
    return;
  ExigeMarcados(V);
  ExigeServico(QStringLiteral("VinculaDevolucao"), QStringLiteral("A vinculação de devoluções"));
  V->MontaSelecao(false);
  // Types whose code starts with "1.2" are sent as kind 1, all others as kind 2. It is read once
  // from the current row and applied to the whole selection.
  const int modo = Texto(V->GetDataSet(), "CODTMV").startsWith(QLatin1String("1.2")) ? 1 : 2;
  // one dialog shows the movements one after the other: pairs (kind, IDMOV)
  QVariantList movimentos;
  for (int i = 0; i < V->Selecao->Count(); ++i) {
    const int id = V->Selecao->Strings(i).toInt();
    // a movement without entries has nothing to link
    if (ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                     {CurrentCodColigada(), id}, 0)
            .toInt() > 0)
      movimentos << modo << id;
  }
  if (!movimentos.isEmpty())
    CallModuleService(QStringLiteral("VinculaDevolucao"), movimentos);
}

void IniciaSeparacao(TfvMovimento* V)
{
  if (V->MovimentoEmEdicao())
    return;
  // Passes the header and item datasets themselves rather than a selection, so no mark is demanded
  // here.
  TfdMovSeparacao::Executa(V->GetDataSet(), V->Modulo()->TItmMov());
}

// Fills the command table. The names must match the component names of the view's commands, since
// a name that is not registered leaves its command disabled.
void RegistraComandosMovimento()
{
  RegistraComandoMovimento(QStringLiteral("mnuFaturarPedido"), FaturaPedidos);
  RegistraComandoMovimento(QStringLiteral("mnuImprimirDocs"), ImprimeDocumentosMarcados);
  RegistraComandoMovimento(QStringLiteral("btnProcessaMov"), ProcessaGrupoMarcados);
  RegistraComandoMovimento(QStringLiteral("mnuProcessarMov"), ProcessaMovimentoAtual);
  // the named action processes one movement ("CODCOLIGADA;IDMOV") through the data module
  RegisterHostedHandler(QStringLiteral("QX.Lib.Interop"), QStringLiteral("MovMovProcessarMovAction"),
                        [](const THostedCall& C) {
                          const QStringList p = C.Params.split(u';');
                          // The count is tested before the second part is read. Text that is not a
                          // number converts to 0 and is refused like a missing id, and the data
                          // module must already exist.
                          if (p.size() < 2 || p.at(1).toInt() <= 0 || !dmMovimentoI)
                            throw Exception(QStringLiteral("Movimento inválido para processamento: %1").arg(C.Params));
                          TSelectionList s;
                          // Wraps the single id in a selection so that it goes through the same
                          // ProcessaMovimentos as the marked group: "1;250" processes movement
                          // 250, and the company part is not used here.
                          s.AddSelecao(QString::number(p.at(1).toInt()));
                          dmMovimentoI->ProcessaMovimentos(&s);
                          return QVariant(true);
                        });
  RegistraComandoMovimento(QStringLiteral("CorrigirStatusEmFaturamento1"), CorrigeStatusFaturamento);
  RegistraComandoMovimento(QStringLiteral("btnExcluir"), ExcluiMovimentosMarcados);
  RegistraComandoMovimento(QStringLiteral("mnuGerarFin"), GeraFinanceiroMarcados);
  RegistraComandoMovimento(QStringLiteral("btnCancelar"), CancelaMovimentoAtual);
  RegistraComandoMovimento(QStringLiteral("mnuEstornarItem"), EstornaItensNaoRecebidos);
  RegistraComandoMovimento(QStringLiteral("mnuGerarCont"), GeraContabilizacaoMarcados);
  RegistraComandoMovimento(QStringLiteral("mnuExcluirCont"), ExcluiContabilizacaoMarcados);
  RegistraComandoMovimento(QStringLiteral("mnuComissionamento"), AlteraComissionamento);
  RegistraNFComplementarExportacao();
  RegistraComandoMovimento(QStringLiteral("mnuEstornarCont"), EstornaContabilizacaoMarcados);
  RegistraComandoMovimento(QStringLiteral("mnuReabrirFin"), ReabreFinanceiroMarcado);
  RegistraComandoMovimento(QStringLiteral("mnuLogRefaturamento"), MostraLogRefaturamento);
  RegistraComandoMovimento(QStringLiteral("mnuVincularDevolucao"), VinculaDevolucao);
  RegistraComandoMovimento(QStringLiteral("mnuIniciarSeparacao"), IniciaSeparacao);
  RegistraProcedimentoComissao();
}
