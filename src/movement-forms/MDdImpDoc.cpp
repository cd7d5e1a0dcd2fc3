/*
 * Drives the printing of movement documents: the user picks a document type and a report, may
 * renumber the movements, and the choice goes to the report generator as filter lines. A job
 * object holds the rules and the state, and the dialog edits the job's Escolha and runs its steps.
 * TratarImpressao fixes their order: validate, find the report's field group, check for reprints,
 * prepare, build filters, renumber, generate, then mark as printed. The flags Reimpressao,
 * Impresso, Renumerado and Imprimindo carry results from one step to the next and are reset for
 * each run. One job works on selected movements, the other on a lot or a single movement of it.
 */
#include "MDdImpDoc.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDMovimentoDireitos.h"
#include "MDMovimentoServ.h"
#include "MDNumeraMovimento.h"
#include "MDPermissTMvUsr.h"
#include "MDPermissao.h"
#include "MDPlugins.h"
#include "PLPluginMan.h"
#include "MDServicosOutrosModulos.h"
#include "MDFORMUL.h"
#include "MDuMensagens.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSDataSetState.h"
#include "QXSGerador.h"
#include "QXSSpecial.h"
#include "Senha.h"
#include "Main.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kImpMovimento = QStringLiteral("Movimento");
const QString kImpFatura = QStringLiteral("Fatura");
const QString kImpDuplicata = QStringLiteral("Duplicata");
const QString kImpSenha = QStringLiteral("Senha");
const QString kImpGenerico = QStringLiteral("Genérico");

// The whole number a text holds; false for any other text.
bool NumeroInteiroImp(const QString& Texto, qlonglong& Valor)
{
  bool ok = false;
  const QString t = Texto.trimmed();
  // A failed conversion stores 0 in Valor, so "12A" returns false and leaves 0.
  // VerificaOrdemSelecao ignores the result for the selected movements and depends on that 0.
  Valor = t.toLongLong(&ok);
  return ok && !t.isEmpty();
}

// A null dataset, an absent field and a null value all come back as empty text, so callers need no
// checks of their own but cannot tell these cases apart.
QString TextoCampoImp(TDataSet* D, const char* Nome)
{
  const TField* f = D ? D->FindField(QLatin1String(Nome)) : nullptr;
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// The same rule with 0 as the fallback: a null MOVIMPRESSO therefore reads as not printed.
int InteiroCampoImp(TDataSet* D, const char* Nome)
{
  const TField* f = D ? D->FindField(QLatin1String(Nome)) : nullptr;
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The hourglass while a request runs, put back whatever happens.
class TAmpulhetaImp {
public:
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. That is why the
  // class cannot be copied: a copy would restore a second time.
  TAmpulhetaImp() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TAmpulhetaImp() { QApplication::restoreOverrideCursor(); }
  TAmpulhetaImp(const TAmpulhetaImp&) = delete;
  TAmpulhetaImp& operator=(const TAmpulhetaImp&) = delete;
};

}  // namespace

// Services are looked up under these exact names. When the movement type asks for one and nothing
// is registered under its name, printing stops with an EImprimeError.
const QString ServicoCalculoCobrancaMovimento = QStringLiteral("CalculaCobrancaMovimento");
const QString ServicoIndicesNCM = QStringLiteral("GeraIndicesNCM");

namespace {

// The bank-collection data of each selected movement of a type that prints its bank slip,
// computed by the settlement's calculator before anything is printed; the calculator lives
// as long as the dialog.
void CalculaCobrancaSelecao(TCustomImpDoc* Job, QObject* Dialogo)
{
  // The cast lets through only the job that works on selected movements; a lot job leaves here
  // with nothing calculated.
  auto* mov = dynamic_cast<TImpMov*>(Job);
  if (!mov || !mov->Selecao || Job->TipoDocumento == QLatin1String("Ficha Física/Financeira") ||
      Job->InteiroTmv("FATURA") != 1 || Job->InteiroTmv("IMPRIMEBOLETO") != 1)
    return;
  // Tested before the loop, so an absent service stops the print before the first movement is
  // calculated.
  if (!IsModuleServiceRegistered(ServicoCalculoCobrancaMovimento))
    throw EImprimeError(
        QStringLiteral("O cálculo da cobrança bancária não está disponível nesta instalação. Impossível imprimir."));
  for (int i = 0; i < mov->Selecao->Count(); ++i) {
    const int idMov = mov->Selecao->Strings(i).toInt();
    // Puts Documentos on the movement the service is about to handle. The result of Locate is not
    // used, and the service gets the id in any case.
    if (Job->Documentos && Job->Documentos->Active())
      Job->Documentos->Locate(QStringLiteral("IDMOV"), idMov);
    CallModuleService(ServicoCalculoCobrancaMovimento, {idMov, QVariant::fromValue<QObject*>(Dialogo)});
  }
}

}  // namespace

void TImpMov::PreparaImpressao()
{
  // Without a selection list, or with GERARNCM other than 1, there is nothing to prepare. An empty
  // list gets past this test but gives the loop below no movement.
  if (!Selecao || InteiroTmv("GERARNCM") != 1)
    return;
  if (!IsModuleServiceRegistered(ServicoIndicesNCM))
    throw EImprimeError(QStringLiteral("Os índices NCM não estão disponíveis nesta instalação. Impossível imprimir."));
  for (int i = 0; i < Selecao->Count(); ++i)
    CallModuleService(ServicoIndicesNCM, {Selecao->Strings(i).toInt()});
}

// ---------------------------------------------------------------------------
// TCustomImpDoc

TCustomImpDoc::TCustomImpDoc() { Escolha.DataEmissao = QDateTime(QDate::currentDate(), QTime(0, 0)); }

TCustomImpDoc::TCustomImpDoc(TTMV* Tmv, TDataSet* Documentos) : TCustomImpDoc()
{
  // Tmv has to be in the member before InteiroTmv is called two lines down, because TextoTmv reads
  // the parameters through it. With a null Tmv each parameter reads as empty, renumbering is off
  // and no series are loaded.
  this->Tmv = Tmv;
  this->Documentos = Documentos;
  RenumeraNaImpressao = InteiroTmv("RENUMERARIMPRESSAO") > 0;
  if (Tmv)
    ForEachSQLRecord(QStringLiteral("SELECT * FROM TTMVSERIE (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND CODTMV = "
                                    ":codtmv ORDER BY SERIE"),
                     {CurrentCodColigada(), TextoTmv("CODTMV")},
                     [this](TDataSet* D) { FSeries << TextoCampoImp(D, "SERIE"); });
}

TCustomImpDoc::~TCustomImpDoc() = default;

QString TCustomImpDoc::TextoTmv(const char* Nome) const
{
  const TTMVItem* i = Tmv ? Tmv->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return i && !i->Nulo() ? i->GetAsString().trimmed() : QString();
}

// Empty or non-numeric text converts to 0, so an absent parameter behaves like one that is
// switched off.
int TCustomImpDoc::InteiroTmv(const char* Nome) const { return TextoTmv(Nome).toInt(); }

int TCustomImpDoc::GetCodFilial() { return InteiroCampoImp(Documentos, "CODFILIAL"); }

void TCustomImpDoc::CarregaTiposDocumento()
{
  // Three types are offered in any case. FATURA = 1 adds Duplicata, and Fatura joins it only when
  // TIPODOCGERADO is "F".
  TiposDocumento = QStringList{kImpSenha, kImpMovimento, kImpGenerico};
  if (InteiroTmv("FATURA") == 1) {
    if (TextoTmv("TIPODOCGERADO") == QLatin1String("F"))
      TiposDocumento << kImpFatura;
    TiposDocumento << kImpDuplicata;
  }
}

void TCustomImpDoc::CarregaSerie() { SerieAtual = QStringLiteral("***"); }

void TCustomImpDoc::Prepara()
{
  CarregaTiposDocumento();
  CarregaSerie();
}

void TCustomImpDoc::ValidaEscolha()
{
  if (TipoDocumento.isEmpty())
    throw Exception(QStringLiteral("Escolha o tipo de relatório desejado."));
  if (Escolha.Id.isNull())
    throw Exception(QStringLiteral("Escolha o relatório desejado."));
}

QString TCustomImpDoc::CodigoTipoRelatorio(const QString& Tipo)
{
  // Maps the type shown in the dialog to the code of the report type. A type that is not in the
  // table, Genérico among them, gets GENERICO.
  static const QHash<QString, QString> codigos{{kImpMovimento, QStringLiteral("NOTA FISCAL")},
                                               {kImpFatura, QStringLiteral("FATURA")},
                                               {kImpDuplicata, QStringLiteral("DOCUMENTO")},
                                               {kImpSenha, QStringLiteral("SENHA")},
                                               {QStringLiteral("Ficha Física/Financeira"),
                                                QStringLiteral("Ficha Física/Financeira")},
                                               {QStringLiteral("Contrato"), QStringLiteral("CONTRATOS")}};
  return codigos.value(Tipo, QStringLiteral("GENERICO"));
}

// Names the column that records the print of a type. Duplicata and Senha share DOCIMPRESSO; a type
// without a column gives an empty name, which the MarcaImpresso methods take as nothing to mark.
QString TCustomImpDoc::CampoImpresso(const QString& Tipo)
{
  if (Tipo == kImpMovimento)
    return QStringLiteral("MOVIMPRESSO");
  if (Tipo == kImpFatura)
    return QStringLiteral("FATIMPRESSA");
  if (Tipo == kImpDuplicata || Tipo == kImpSenha)
    return QStringLiteral("DOCIMPRESSO");
  return QString();
}

QString TCustomImpDoc::LinhaFiltro(int Grupo, const QString& Abre, const QString& Coluna, const QString& Valor,
                                   const QString& Fecha, const QString& Conector)
{
  // Group 3, "(", "TMOV.IDMOV", "120", ")" and "E" give "3;(;;TMOV.IDMOV;=;120;;;);E;". The empty
  // positions belong to the line format and must stay. The five texts are put in by a single arg
  // call, so a percent sign inside a value is not taken for a placeholder.
  return QStringLiteral("%1;%2;;%3;=;%4;;;%5;%6;").arg(Grupo).arg(Abre, Coluna, Valor, Fecha, Conector);
}

void TCustomImpDoc::SelecionaTipoDocumento(const QString& Tipo)
{
  TipoDocumento = Tipo;
  // The reports must be loaded before the default is chosen, since SelecionaRelatorioPadrao
  // searches the list this call fills.
  CarregaRelatorios(GetIdTipoRelatorio(CodigoTipoRelatorio(Tipo)));
  SelecionaRelatorioPadrao();
}

void TCustomImpDoc::CarregaRelatorios(int IdTipo)
{
  FRelatorios.clear();
  QString sql = QStringLiteral(
      "SELECT * FROM RRELAT(NOLOCK) WHERE (CODCOLIGADA = :CodColigada or CODCOLIGADA = 0)AND CODAPLIC = "
      ":codaplicacao ");
  // The values are bound in the order of the markers in the text: the company, the first character
  // of CodSistema and, if it is added below, the report type.
  QVariantList valores{CurrentCodColigada(), PlenorbQX()->CodSistema.left(1)};
  // With -1 for the type no condition is added, so the reports of all types of the application are
  // listed.
  if (IdTipo != -1) {
    sql += QStringLiteral("AND IDTIPORELATORIO = :idtiporel ");
    valores << IdTipo;
  }
  sql += QStringLiteral("ORDER BY CODRELATORIO, DESCRELATORIO");
  ForEachSQLRecord(sql, valores, [this](TDataSet* D) {
    // a report of a group the user has no level for is not offered
    if (!AcessoGrupoRelatorio(InteiroCampoImp(D, "GRUPORELAT"), InteiroCampoImp(D, "NIVEL"), 0))
      return;
    TRelatorioImpressao r;
    r.CodColigada = InteiroCampoImp(D, "CODCOLIGADA");
    r.Id = InteiroCampoImp(D, "ID");
    r.CodRelatorio = TextoCampoImp(D, "CODRELATORIO");
    r.DescRelatorio = TextoCampoImp(D, "DESCRELATORIO");
    r.TipoSaida = InteiroCampoImp(D, "TIPOSAIDA");
    r.IdTipoRelatorio = InteiroCampoImp(D, "IDTIPORELATORIO");
    FRelatorios.push_back(r);
  });
}

void TCustomImpDoc::SelecionaRelatorioPadrao()
{
  // Senha, Genérico and other types without a default parameter keep id 0 and start with no report
  // chosen.
  const QString codigo = CodigoTipoRelatorio(TipoDocumento);
  int id = 0;
  int coligada = 0;
  if (codigo == QLatin1String("NOTA FISCAL")) {
    id = InteiroTmv("IDRELATMOV");
    coligada = InteiroTmv("CODCOLRELMOV");
  } else if (codigo == QLatin1String("FATURA")) {
    id = InteiroTmv("IDRELATFAT");
    coligada = InteiroTmv("CODCOLRELFAT");
  } else if (codigo == QLatin1String("DOCUMENTO")) {
    id = InteiroTmv("IDRELATDUP");
    coligada = InteiroTmv("CODCOLRELDUP");
  }
  // The former choice is cleared first. If the default is not found, ValidaEscolha then asks for a
  // report instead of printing one that belongs to the previous type.
  Escolha.Id = QVariant();
  Escolha.CodColigada = QVariant();
  if (id == 0)
    return;
  // The default counts only if it is in the loaded list, so a report that CarregaRelatorios left
  // out for lack of access is not preselected. Id and company must both match.
  for (const TRelatorioImpressao& r : FRelatorios)
    if (r.Id == id && r.CodColigada == coligada) {
      Escolha.Id = r.Id;
      Escolha.CodColigada = r.CodColigada;
      return;
    }
}

// The pointer leads into FRelatorios and is valid only until CarregaRelatorios fills the list
// again. It is null when nothing is chosen or the choice is not in the list.
const TRelatorioImpressao* TCustomImpDoc::RelatorioEscolhido() const
{
  if (Escolha.Id.isNull())
    return nullptr;
  for (const TRelatorioImpressao& r : FRelatorios)
    if (r.Id == Escolha.Id.toInt() && r.CodColigada == Escolha.CodColigada.toInt())
      return &r;
  return nullptr;
}

void TCustomImpDoc::VerificaCamposRelatorio()
{
  int grupo = -1;
  // Besides refusing a report without fields of Tabela, this finds the group number that starts
  // each filter line. It must therefore run before Imprime.
  if (!GetGrupoCampoRelatorio(Escolha.Id.toInt(), Escolha.CodColigada.toInt(), Tabela, grupo))
    throw Exception(
        QStringLiteral("O relatório escolhido não possui campos da tabela de %1, não podendo ser filtrado !")
            .arg(DescricaoTabela));
  GrupoRelatorio = grupo;
}

void TCustomImpDoc::Imprime()
{
  // This method only builds Filtros; TratarImpressao calls the generator afterwards. Clearing the
  // list keeps a second run on the same job from adding to the lines of the first.
  Filtros.clear();
  const int permanentes =
      ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM RSELREL(NOLOCK)  WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                  "IDRELATORIO = :IDRELATORIO AND TEMPORARIO = :TEMPORARIO"),
                   {CurrentCodColigada(), Escolha.Id, 0}, 0)
          .toInt();
  // Filters stored permanently with the report (TEMPORARIO = 0) are announced before it is issued.
  // Cancel raises ECancelaImpressao, which TratarImpressao turns into a plain return of false.
  if (permanentes != 0 &&
      MessageDlg(QStringLiteral("ATENÇÃO !!\rExiste(m) %1 filtro(s) permanente(s) no relatório selecionado.\rConfirma "
                                "emissão do relatório ?")
                     .arg(permanentes),
                 mtInformation, mbOK | mbCancel) == mrCancel)
    throw ECancelaImpressao();
  MontaFiltro();
  // Invoices and duplicates are also limited to the document type in CODTDOLANDUP. The line comes
  // after those of MontaFiltro and is joined to them with "E".
  if (TipoDocumento == kImpDuplicata || TipoDocumento == kImpFatura)
    Filtros << LinhaFiltro(GrupoRelatorio, QStringLiteral("("), QStringLiteral("FLAN.CODTDO"), TextoTmv("CODTDOLANDUP"),
                           QStringLiteral(")"), QStringLiteral("E"));
}

// Reached through the callback handed to the generator. Impresso is what later allows the marking
// of the movements and the reopening of Documentos.
void TCustomImpDoc::ConfirmaImpressao() { Impresso = true; }

QString TCustomImpDoc::ProximoNumeroSugerido(bool Toma)
{
  // With RENUMERARIMPRESSAO = 2 the movement keeps its series, so the number comes from the
  // counter of SerieAtual; otherwise it comes from the series picked in the dialog.
  const QString serie = InteiroTmv("RENUMERARIMPRESSAO") == 2 ? SerieAtual : Escolha.Serie;
  ContadorSerie = VerificaContadorSerie(GetCodFilial(), TextoTmv("BUSCARNUMEROMOV"), serie);
  const QString numero = ProximoNumeroMov(Toma, TextoTmv("MASCARANUMEROMOV"), ContadorSerie, nullptr, Documentos);
  Escolha.Numero = numero;
  // "000123" is kept as 123, and text that is not a number as 0. Renumera compares this value with
  // the number on the screen to see whether the suggestion was left untouched, and ContadorSerie
  // tells it which counter to use.
  ProximoNumero = numero.trimmed().toLongLong();
  return numero;
}

void TCustomImpDoc::RenumeraDocumentos()
{
  // Clearing Renumerado tells the caller that no new number has to be suggested.
  if (!RenumeraNaImpressao) {
    Renumerado = false;
    return;
  }
  if (TipoDocumento != kImpMovimento)
    return;
  // Mode 2 needs the current series and a starting number. The other modes need the chosen series,
  // a starting number and a valid issue date.
  if (InteiroTmv("RENUMERARIMPRESSAO") == 2) {
    if (SerieAtual.trimmed().isEmpty())
      throw Exception(QStringLiteral("Série atual inválida. Impossível renumerar os movimentos."));
    if (Escolha.Numero.trimmed().isEmpty())
      throw Exception(QStringLiteral("Para renumerar os movimentos é necessário fornecer o número inicial desejado."));
  } else if (Escolha.Serie.trimmed().isEmpty() || Escolha.Numero.trimmed().isEmpty() ||
             !Escolha.DataEmissao.isValid()) {
    throw Exception(
        QStringLiteral("Para renumerar os movimentos é necessário fornecer a série, o número inicial e a "
                       "data de emissão desejados."));
  }
  // Renumbering moves through Documentos, so the current movement is noted before the first step
  // for the guard to return to.
  const int volta = InteiroCampoImp(Documentos, "IDMOV");
  // the documents read again on the movement they stood on, whatever happened
  const auto reabre = qScopeGuard([this, volta] {
    if (!Documentos || !Documentos->Active())
      return;
    Documentos->Close();
    Documentos->Open();
    Documentos->Locate(QStringLiteral("IDMOV"), volta);
  });
  qlonglong numero = Escolha.Numero.trimmed().toLongLong();
  RenumeraSelecionados(numero);
}

// The base job renumbers just the current record of Documentos; TImpMov overrides this to go
// through its selection.
void TCustomImpDoc::RenumeraSelecionados(qlonglong& Numero) { Renumera(Numero); }

// Gives the current record of Documentos its new series, number and issue date and moves Numero on
// for the next movement. The caller must have placed the dataset on the right movement.
void TCustomImpDoc::Renumera(qlonglong& Numero)
{
  // Both checks come before the transaction, so a movement changed by another user or closed to
  // this one is meant to be stopped before anything is written.
  VerificaAlteracaoOutroUsuario(OpMov::Alterar, Documentos);
  const int idMov = InteiroCampoImp(Documentos, "IDMOV");
  TPermissao::VerificaPermissaoMovimentos(OpMov::Alterar, QString::number(idMov), false, 0);
  // Mode 1 writes the series chosen in the dialog; otherwise the movement keeps the one it has.
  const bool serieEscolhida = InteiroTmv("RENUMERARIMPRESSAO") == 1;
  const QString serie = serieEscolhida ? Escolha.Serie.trimmed() : TextoCampoImp(Documentos, "SERIE");
  const QString mascara = TextoTmv("MASCARANUMEROMOV");
  // The counter is used only while printing and only if the number still equals the suggestion.
  // With a suggestion of 123, typing 200 makes the numbers run from 200 without touching the
  // counter.
  const bool doContador = ProximoNumero > 0 && Escolha.Numero.trimmed().toLongLong() == ProximoNumero && Imprimindo;
  // The next number is kept aside and copied to Numero after the transaction, so a failure leaves
  // the caller's number as it was. When the counter supplies the numbers Numero stays unchanged.
  qlonglong seguinte = Numero;
  try {
    EmTransacaoMov([&] {
      QString numero;
      if (doContador) {
        Renumerado = true;
        numero = ProximoNumeroMov(true, mascara, ContadorSerie, nullptr, Documentos);
      } else {
        // The mask sets the width: with a mask of six characters, 45 becomes "000045" and the next
        // movement gets 46. A number longer than the mask is not cut.
        numero = QStringLiteral("%1").arg(Numero, int(mascara.length()), 10, QLatin1Char('0'));
        seguinte = Numero + 1;
      }
      // a number another movement of the series holds is refused, as the key would
      QString sql = QStringLiteral(
          "SELECT COUNT(*) FROM TMOV WHERE CODCOLIGADA = :1 AND SERIE = :2 AND NUMEROMOV = :3 AND IDMOV <> :4");
      QVariantList valores{CurrentCodColigada(), serie, numero, idMov};
      // With "F" the numbers are separate for each branch, so the same number in another branch is
      // no conflict.
      if (TextoTmv("BUSCARNUMEROMOV") == QLatin1String("F")) {
        sql += QStringLiteral(" AND CODFILIAL = :5");
        valores << GetCodFilial();
      }
      if (ExecSQLValor(sql, valores, 0).toInt() > 0)
        throw Exception(QStringLiteral("O número do movimento fornecido já foi utilizado. Impossível renumerar."));
      ExecSQLCommand(QStringLiteral("UPDATE TMOV SET SERIE = :1, NUMEROMOV = :2, DATAEMISSAO = :3 WHERE CODCOLIGADA "
                                    "= :4 AND IDMOV = :5"),
                     {serie, numero, Escolha.DataEmissao, CurrentCodColigada(), idMov});
      // Read again after the update and inside the same transaction, so that the financial part
      // works from the new series, number and date.
      auto gravado =
          OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"),
                       {CurrentCodColigada(), idMov});
      std::unique_ptr<TFinanceiro> financeiro = CriaFinanceiro();
      financeiro->PreparaRenumeracao(gravado.get());
      financeiro->AtualizaDocumentoLancamentos(idMov);
    });
  } catch (const EDBEngineError& e) {
    // Engine errors alone are reworded here; an exception of another kind passes on with its own
    // text.
    throw Exception(QStringLiteral("Erro inesperado: %1 \rImpossível renumerar.").arg(e.Message()));
  }
  Numero = seguinte;
}

void TCustomImpDoc::Executa(QWidget* Owner)
{
  // The dialog keeps a pointer to this job. The guard deletes it before the method returns, also
  // after an exception, so it cannot outlive the job.
  auto* d = new TfdImprimeDoc(Owner, this);
  const auto libera = qScopeGuard([d] { delete d; });
  d->ShowModal();
}

// ---------------------------------------------------------------------------
// TImpMov

TImpMov::TImpMov(TTMV* Tmv, TDataSet* Documentos, TSelectionList* Selecao)
    : TCustomImpDoc(Tmv, Documentos), Selecao(Selecao)
{}

void TImpMov::CarregaSerie()
{
  // The series is known only when exactly one movement is selected. Otherwise it stays empty, and
  // in mode 2 RenumeraDocumentos then refuses to renumber.
  SerieAtual.clear();
  if (Selecao && Selecao->Count() == 1)
    SerieAtual = TextoCampoImp(Documentos, "SERIE");
}

void TImpMov::RenumeraSelecionados(qlonglong& Numero)
{
  if (!Selecao || Selecao->Count() == 0) {
    Renumera(Numero);
    return;
  }
  // Numero is passed by reference, so typed numbers follow the order of the selection: three
  // movements starting at 100 get 100, 101 and 102.
  for (int i = 0; i < Selecao->Count(); ++i) {
    // Renumera works on the current record, so going on after a failed search would renumber the
    // wrong movement.
    if (!LocalizaDocumento(Selecao->Strings(i)))
      throw Exception(QStringLiteral("Movimento não encontrado."));
    Renumera(Numero);
  }
}

bool TImpMov::LocalizaDocumento(const QString& IdMov)
{
  // Success leaves Documentos standing on the movement, which the callers depend on. A closed or
  // null dataset counts as not found.
  return Documentos && Documentos->Active() && Documentos->Locate(QStringLiteral("IDMOV"), IdMov.toInt());
}

void TImpMov::ConfirmaReimpressao()
{
  if (!Selecao || Selecao->Count() == 0)
    return;
  auto localiza = [this]() {
    if (LocalizaDocumento(Selecao->Strings(0)))
      return true;
    MessageDlg(QStringLiteral("Movimento não encontrado."), mtError, mbOK);
    return false;
  };
  if (TipoDocumento == kImpMovimento) {
    // The order inside the selection is checked first; VerificaOrdemImpressao then compares the
    // first movement with the one numbered before it.
    VerificaOrdemSelecao();
    if (!localiza())
      return;
    // A movement that was already printed goes through without a question, but as a reprint, so
    // MarcaImpresso leaves its flag alone and the order check is skipped.
    if (InteiroCampoImp(Documentos, "MOVIMPRESSO") == 1)
      Reimpressao = true;
    else
      VerificaOrdemImpressao();
    return;
  }
  const bool fatura = TipoDocumento == kImpFatura;
  if (!fatura && TipoDocumento != kImpDuplicata)
    return;
  // For invoices and duplicates the reprint question is asked for a single movement only; a larger
  // selection goes on without it.
  if (Selecao->Count() != 1 || !localiza())
    return;
  if (InteiroCampoImp(Documentos, fatura ? "FATIMPRESSA" : "DOCIMPRESSO") != 1)
    return;
  const QString pergunta =
      fatura
          ? QStringLiteral("O relatório de fatura já foi impresso para este movimento.\rDeseja imprimir novamente?")
          : QStringLiteral("O relatório de duplicata já foi impresso para este movimento.\rDeseja imprimir novamente?");
  if (MessageDlg(pergunta, mtConfirmation, mbYes | mbNo) != mrYes)
    throw ECancelaImpressao();
  Reimpressao = true;
}

void TImpMov::VerificaOrdemSelecao()
{
  qlonglong atual = 0;
  // The check applies only when the blocking parameter is on and the current movement's number is
  // a whole number.
  if (InteiroTmv("BLOQUEARIMPDOCFORAORDEM") == 0 || !NumeroInteiroImp(TextoCampoImp(Documentos, "NUMEROMOV"), atual))
    return;
  qlonglong anterior = 0;
  for (int i = 0; i < Selecao->Count(); ++i) {
    auto q = OpenSQLQuery(QStringLiteral(
                              "SELECT NUMEROMOV, MOVIMPRESSO FROM TMOV(NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND "
                              "IDMOV=:IDMOV"),
                          {CurrentCodColigada(), Selecao->Strings(i).toInt()});
    qlonglong numero = 0;
    // A number that is not whole counts as 0 and so breaks the sequence.
    NumeroInteiroImp(TextoCampoImp(q.get(), "NUMEROMOV"), numero);
    // The first movement is left out because ConfirmaReimpressao looks at its flag itself.
    if (i > 0 && InteiroCampoImp(q.get(), "MOVIMPRESSO") == 1)
      Reimpressao = true;
    // Numbers must rise by one in the order of the selection: 10, 11, 13 stops at the third, where
    // 12 was expected.
    if (i > 0 && numero != anterior + 1)
      throw EImprimeError(QStringLiteral("Os movimentos selecionados para impressão estão fora de ordem."));
    anterior = numero;
  }
}

void TImpMov::VerificaOrdemImpressao()
{
  const QString numeroMov = TextoCampoImp(Documentos, "NUMEROMOV");
  qlonglong n = 0;
  if (!NumeroInteiroImp(numeroMov, n))
    return;
  // series and number are bound, never pasted into the statement
  QString sql = QStringLiteral(
      "SELECT MOVIMPRESSO, CODCOLIGADA, CODTMV, SERIE, NUMEROMOV, IDMOV FROM TMOV WHERE CODCOLIGADA = :1 AND SERIE "
      "= :2");
  QVariantList valores{CurrentCodColigada(), TextoCampoImp(Documentos, "SERIE")};
  // With per-branch numbering the branch takes marker 3 and the number moves to 4. The number is
  // therefore appended last in both cases.
  if (TextoTmv("BUSCARNUMEROMOV") == QLatin1String("F")) {
    sql += QStringLiteral(" AND CODFILIAL = :3 AND NUMEROMOV = :4");
    valores << InteiroCampoImp(Documentos, "CODFILIAL");
  } else {
    sql += QStringLiteral(" AND NUMEROMOV = :3");
  }
  // The previous number is padded to the length of the current one, since NUMEROMOV is text: for
  // "000120" the search is for "000119".
  valores << QStringLiteral("%1").arg(n - 1, int(numeroMov.length()), 10, QLatin1Char('0'));
  auto q = OpenSQLQuery(sql, valores);
  // Printing goes on if no previous movement exists, if it was already printed or if the blocking
  // parameter is off.
  if (q->IsEmpty() || InteiroCampoImp(q.get(), "MOVIMPRESSO") != 0 || InteiroTmv("BLOQUEARIMPDOCFORAORDEM") == 0)
    return;
  throw EImprimeError(
      QStringLiteral("O documento está fora da ordem de impressão.\rPara ser impresso fora da ordem, deve ser "
                     "desabilitado o parâmetro de impressão:\r\"Bloquear impressão de documentos fora da ordem\" para "
                     "o tipo de movimento parametrizado."));
}

void TImpMov::MontaFiltro()
{
  const QString coluna = Tabela + QStringLiteral(".IDMOV");
  if (!Selecao || Selecao->Count() == 0) {
    // Without a selection the report is limited to the current movement of Documentos.
    Filtros << LinhaFiltro(GrupoRelatorio, QStringLiteral("("), coluna, TextoCampoImp(Documentos, "IDMOV"),
                           QStringLiteral(")"), QStringLiteral("E"));
    return;
  }
  const int n = Selecao->Count();
  for (int i = 0; i < n; ++i) {
    // The ids 7, 8 and 9 give "((" 7 ")", "(" 8 ")" and "(" 9 "))". The outer pair holds the "OU"
    // lines together, so the document type line that Imprime may add applies to all of them.
    QString abre = i == 0 ? QStringLiteral("((") : QStringLiteral("(");
    QString fecha = i == n - 1 ? QStringLiteral("))") : QStringLiteral(")");
    if (n == 1) {
      abre = QStringLiteral("((");
      fecha = QStringLiteral("))");
    }
    Filtros << LinhaFiltro(GrupoRelatorio, abre, coluna, Selecao->Strings(i), fecha,
                           i == 0 ? QStringLiteral("E") : QStringLiteral("OU"));
  }
}

void TImpMov::MarcaImpresso()
{
  const QString campo = CampoImpresso(TipoDocumento);
  // A reprint leaves the flags as they are, and a type without a column, such as Genérico, has
  // none to set.
  if (Reimpressao || campo.isEmpty())
    return;
  // A column name cannot be bound as a value, so it is placed in the text; it comes from the fixed
  // names of CampoImpresso, never from input.
  const QString sql =
      QStringLiteral("update TMOV set %1 = 1 where CODCOLIGADA = :CODCOLIGADA and IDMOV = :IDMOV").arg(campo);
  if (!Selecao || Selecao->Count() <= 1) {
    const int idMov =
        Selecao && Selecao->Count() == 1 ? Selecao->Strings(0).toInt() : InteiroCampoImp(Documentos, "IDMOV");
    ExecSQLCommand(sql, {CurrentCodColigada(), idMov});
    return;
  }
  for (int i = 0; i < Selecao->Count(); ++i)
    ExecSQLCommand(sql, {CurrentCodColigada(), Selecao->Strings(i).toInt()});
}

void TImpMov::AtualizaStatus()
{
  // Reimpressao is not consulted here, so a reprint can change the status too.
  if (TipoDocumento != kImpMovimento)
    return;
  QStringList ids;
  if (Selecao && Selecao->Count() > 0)
    for (int i = 0; i < Selecao->Count(); ++i)
      ids << Selecao->Strings(i);
  else
    ids << TextoCampoImp(Documentos, "IDMOV");
  QStringList falhas;
  for (const QString& id : ids) {
    QString hint;
    GetNoLockHint(hint);
    // The status is read from the table and not from Documentos, whose copy may be older.
    const QString status =
        ExecSQLValor(QStringLiteral("select STATUS from TMOV %1 where CODCOLIGADA = :1 and IDMOV = :IDMOV ").arg(hint),
                     {CurrentCodColigada(), id.toInt()}, QString())
            .toString()
            .trimmed();
    // Only "Y" changes to "E"; a movement with another status is passed over and not reported.
    if (status != QLatin1String("Y"))
      continue;
    // Each movement has its own transaction call and its own catch, so one that fails does not
    // keep the rest from being updated.
    try {
      EmTransacaoMov([&] {
        ExecSQLCommand(QStringLiteral(" update TMOV set STATUS = 'E' where CODCOLIGADA = :1 and IDMOV = :IDMOV"),
                       {CurrentCodColigada(), id.toInt()});
      });
    } catch (const std::exception&) {
      falhas << id;
    }
  }
  // the movements left behind are named, not skipped in silence
  if (!falhas.isEmpty())
    throw Exception(
        QStringLiteral("O status dos movimentos %1 não foi alterado.").arg(falhas.join(QStringLiteral(", "))));
}

// ---------------------------------------------------------------------------
// TImpLote

TImpLote::TImpLote(TTMV* Tmv, bool MovimentoAvulso, TDataSet* Lote, TDataSet* Documentos)
    : TCustomImpDoc(Tmv, Documentos), Lote(Lote), MovimentoAvulso(MovimentoAvulso)
{
  // The base constructor has already set RenumeraNaImpressao from the movement type. It is
  // overruled here, so the dialog hides the renumbering group and RenumeraDocumentos returns at
  // once.
  PermiteRenumerar = false;
  RenumeraNaImpressao = false;
}

int TImpLote::InteiroLote(const char* Nome) const { return InteiroCampoImp(Lote, Nome); }

int TImpLote::GetCodFilial() { return InteiroLote("CODFILIALFAT"); }

void TImpLote::CarregaSerie()
{
  // A movement printed on its own shows its own series, a whole lot the one stored in SERIEFAT.
  SerieAtual = MovimentoAvulso ? TextoCampoImp(Documentos, "SERIE") : TextoCampoImp(Lote, "SERIEFAT");
}

void TImpLote::ConfirmaReimpressao()
{
  // a question answered Yes cancels the print
  const auto cancela = [](const QString& Pergunta) {
    if (MessageDlg(Pergunta, mtConfirmation, mbYes | mbNo) == mrYes)
      throw ECancelaImpressao();
  };
  // a reprint question answered No cancels it; Yes prints again without marking
  const auto reimprime = [this](const QString& Pergunta) {
    if (MessageDlg(Pergunta, mtConfirmation, mbYes | mbNo) != mrYes)
      throw ECancelaImpressao();
    // The flag makes MarcaImpresso return without writing, which is how a confirmed reprint leaves
    // the marks untouched.
    Reimpressao = true;
  };
  const QString separado = QStringLiteral(
      "Este relatório ainda não foi impresso para o lote correspondente.\rCancela a impressão deste "
      "Movimento separadamente?");
  if (TipoDocumento == kImpMovimento) {
    if (InteiroLote("MOVIMPRESSO") == 1) {
      reimprime(QStringLiteral("O relatório de movimento já foi impresso para este lote.\rDeseja imprimir novamente?"));
    } else if (MovimentoAvulso) {
      if (InteiroLote("IMPRIMEMOV") == 1) {
        cancela(separado);
      } else {
        // The warnings are gathered into one question: an unprinted duplicate together with a
        // status other than "Q" gives both sentences. If neither applies, nothing is asked.
        QString mensagem;
        if (InteiroLote("DOCIMPRESSO") == 0)
          mensagem = QStringLiteral("Duplicata não foi impressa para o lote.");
        if (TextoCampoImp(Documentos, "STATUS") != QLatin1String("Q"))
          mensagem += QStringLiteral(" O movimento ainda não foi quitado.");
        if (InteiroCampoImp(Documentos, "MOVIMPRESSO") == 1)
          Reimpressao = true;
        if (!mensagem.isEmpty())
          cancela(mensagem + QStringLiteral("\rCancela a impressão do Movimento?"));
      }
    } else if (InteiroLote("IMPRIMEMOV") == 0 && InteiroLote("DOCIMPRESSO") == 0) {
      cancela(
          QStringLiteral("Duplicata não foi impressa para o lote.\rCancela a impressão do relatório de Movimento?"));
    }
  } else if (TipoDocumento == kImpFatura) {
    // An invoice can bring up two questions in a row, first about the movement report not yet
    // printed for the lot and then about the reprint or the separate print. Either one can cancel.
    if (InteiroLote("MOVIMPRESSO") == 0)
      cancela(
          QStringLiteral("O relatório de movimento deste lote ainda não foi impresso\rCancela a impressão deste "
                         "relatório de fatura?"));
    if (InteiroLote("FATIMPRESSA") == 1)
      reimprime(QStringLiteral("O relatório de fatura já foi impresso para este lote.\rDeseja imprimir novamente?"));
    else if (MovimentoAvulso)
      cancela(separado);
  } else if (TipoDocumento == kImpDuplicata) {
    if (InteiroLote("IMPRIMEMOV") == 1 && InteiroLote("MOVIMPRESSO") == 0)
      cancela(
          QStringLiteral("O relatório de movimento deste lote ainda não foi impresso\rCancela a impressão deste "
                         "relatório de duplicata?"));
    if (InteiroLote("DOCIMPRESSO") == 1)
      reimprime(QStringLiteral("O relatório de duplicata já foi impresso para este lote.\rDeseja imprimir novamente?"));
    else if (MovimentoAvulso)
      cancela(separado);
  }
}

void TImpLote::MontaFiltro()
{
  const QString abre = QStringLiteral("(");
  const QString fecha = QStringLiteral(")");
  const QString e = QStringLiteral("E");
  if (MovimentoAvulso) {
    Filtros << LinhaFiltro(GrupoRelatorio, abre, Tabela + QStringLiteral(".IDMOV"), TextoCampoImp(Documentos, "IDMOV"),
                           fecha, e);
    return;
  }
  Filtros << LinhaFiltro(GrupoRelatorio, abre, Tabela + QStringLiteral(".IDLOT"), TextoCampoImp(Lote, "IDLOT"), fecha,
                         e);
  // When the lot does not print its movements (IMPRIMEMOV = 0), the movement report takes only
  // those with status "Q" that are not yet marked as printed.
  if (InteiroLote("IMPRIMEMOV") == 0 && TipoDocumento == kImpMovimento) {
    Filtros << LinhaFiltro(GrupoRelatorio, abre, Tabela + QStringLiteral(".STATUS"), QStringLiteral("Q"), fecha, e);
    Filtros << LinhaFiltro(GrupoRelatorio, abre, Tabela + QStringLiteral(".MOVIMPRESSO"), QStringLiteral("0"), fecha,
                           e);
  }
}

void TImpLote::MarcaImpresso()
{
  const QString campo = CampoImpresso(TipoDocumento);
  if (Reimpressao || campo.isEmpty() || !Lote)
    return;
  if (MovimentoAvulso) {
    // A movement printed on its own never marks the lot. Its own flag is set just for the movement
    // report, and only when the lot does not print movements itself.
    if (TipoDocumento != kImpMovimento || InteiroLote("IMPRIMEMOV") != 0 || !Documentos)
      return;
    Documentos->Edit();
    Documentos->FieldByName(QStringLiteral("MOVIMPRESSO"))->SetAsInteger(1);
    Documentos->Post();
    return;
  }
  Lote->Edit();
  Lote->FieldByName(campo)->SetAsInteger(1);
  Lote->Post();
  try {
    // The lot is already posted here, so a failure is shown and not raised, and TratarImpressao
    // can go on to AtualizaStatus. COALESCE counts a null flag as not printed, and rows already
    // marked are not written again.
    ExecSQLCommand(
        QStringLiteral("update TMOV set %1=1 where CODCOLIGADA = :1 and IDLOT = :2 and COALESCE(%1, 0)<>1").arg(campo),
        {CurrentCodColigada(), InteiroLote("IDLOT")});
  } catch (const std::exception& e) {
    MensagemErroComOriginal(QStringLiteral("O status de impressão dos movimentos não foi atualizado."), e);
  }
}

// ---------------------------------------------------------------------------
// TfdImprimeDoc

TfdImprimeDoc::TfdImprimeDoc(QWidget* Owner, TCustomImpDoc* Job) : TfQXSForm(Owner), FJob(Job)
{
  SetName(QStringLiteral("fdImprimeDoc"));
  SetCaption(QStringLiteral("Imprimir Documento"));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  HelpContext = 5143;
  auto* lay = new QVBoxLayout(this);
  auto* lblTipo = new QLabel(QStringLiteral("&Tipo de relatório:"), this);
  cmbTiposRel = new QComboBox(this);
  cmbTiposRel->setObjectName(QStringLiteral("cmbTiposRel"));
  lblTipo->setBuddy(cmbTiposRel);
  auto* lblRel = new QLabel(QStringLiteral("Formato do &relatório:"), this);
  lRelatorio = new QComboBox(this);
  lRelatorio->setObjectName(QStringLiteral("lRelatorio"));
  lRelatorio->setMaxVisibleItems(11);
  lRelatorio->view()->setMinimumWidth(600);
  lblRel->setBuddy(lRelatorio);
  chkImprimePArq = new QCheckBox(QStringLiteral("Gravar em arquivo"), this);
  chkImprimePArq->setObjectName(QStringLiteral("chkImprimePArq"));
  lay->addWidget(lblTipo);
  lay->addWidget(cmbTiposRel);
  lay->addWidget(lblRel);
  lay->addWidget(lRelatorio);
  lay->addWidget(chkImprimePArq);
  grpbxRenumerar = new QGroupBox(this);
  grpbxRenumerar->setObjectName(QStringLiteral("grpbxRenumerar"));
  auto* renum = new QFormLayout(grpbxRenumerar);
  chkbxRenumerar = new QCheckBox(QStringLiteral("Re&numerar Movimentos:"), grpbxRenumerar);
  chkbxRenumerar->setObjectName(QStringLiteral("chkbxRenumerar"));
  renum->addRow(chkbxRenumerar);
  edtSerieAtual = new QLineEdit(grpbxRenumerar);
  edtSerieAtual->setObjectName(QStringLiteral("edtSerieAtual"));
  edtSerieAtual->setReadOnly(true);
  renum->addRow(QStringLiteral("Série Atual:"), edtSerieAtual);
  dblkCmbSerie = new QComboBox(grpbxRenumerar);
  dblkCmbSerie->setObjectName(QStringLiteral("dblkCmbSerie"));
  dblkCmbSerie->addItems(FJob->Series());
  // No series is selected at first, so the user has to pick one before a number is suggested in
  // mode 1.
  dblkCmbSerie->setCurrentIndex(-1);
  lblSerie = new QLabel(QStringLiteral("&Serie Impressão:"), grpbxRenumerar);
  lblSerie->setBuddy(dblkCmbSerie);
  renum->addRow(lblSerie, dblkCmbSerie);
  edtNumero = new QLineEdit(grpbxRenumerar);
  edtNumero->setObjectName(QStringLiteral("edtNumero"));
  // Eighteen digits fit in a qlonglong, so the later conversion of the typed number cannot
  // overflow.
  edtNumero->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,18}")), edtNumero));
  auto* lblNumero = new QLabel(QStringLiteral("&Número Inicial:"), grpbxRenumerar);
  lblNumero->setBuddy(edtNumero);
  renum->addRow(lblNumero, edtNumero);
  dbedtdtDataEmissao = new QDateEdit(grpbxRenumerar);
  dbedtdtDataEmissao->setObjectName(QStringLiteral("dbedtdtDataEmissao"));
  dbedtdtDataEmissao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  dbedtdtDataEmissao->setCalendarPopup(true);
  dbedtdtDataEmissao->setDate(FJob->Escolha.DataEmissao.date());
  renum->addRow(QStringLiteral("Data Emissão :"), dbedtdtDataEmissao);
  btnRenumerar = new QPushButton(QStringLiteral("Renumerar"), grpbxRenumerar);
  btnRenumerar->setObjectName(QStringLiteral("btnRenumerar"));
  renum->addRow(btnRenumerar);
  // It acts on the children the group has at this moment, so it must come after they have been
  // created.
  HabilitaRenumeracao(false);
  grpbxRenumerar->hide();
  lay->addWidget(grpbxRenumerar);
  lay->addStretch();
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnImprimir = AddButton(this, botoes, "btnImprimir", QStringLiteral("Imprimir"));
  btnVisualizar = AddButton(this, botoes, "btnVisualizar", QStringLiteral("Visualizar"));
  btnCancelar = AddButton(this, botoes, "btnCancelar", QStringLiteral("Cancelar"));
  lay->addLayout(botoes);
  BindModalResult(btnCancelar, mrCancel);
  resize(350, 221);

  // Prepara fills the type list and the current series, so it has to run before TiposDocumento is
  // read.
  FJob->Prepara();
  QStringList tipos = FJob->TiposDocumento;
  tipos.sort();
  cmbTiposRel->addItems(tipos);
  // The last type in sorted order is a provisional choice; DoShow replaces it with the job's
  // default type if the list has it.
  cmbTiposRel->setCurrentIndex(int(tipos.size()) - 1);
  cmbTiposRelChange();

  // The signals are connected after the first fill, so building the lists does not start the
  // handlers. That is why cmbTiposRelChange was called directly above.
  connect(cmbTiposRel, &QComboBox::currentIndexChanged, this, Guarded([this] { cmbTiposRelChange(); }));
  connect(lRelatorio, &QComboBox::currentIndexChanged, this, Guarded([this] {
            if (FPreenchendo)
              return;
            const int i = lRelatorio->currentIndex();
            const auto& r = FJob->Relatorios();
            // The list is filled in the order of Relatorios, so the row number is also the index
            // of the report.
            if (i >= 0 && i < int(r.size())) {
              FJob->Escolha.Id = r[size_t(i)].Id;
              FJob->Escolha.CodColigada = r[size_t(i)].CodColigada;
            }
            lRelatorioChange();
          }));
  connect(chkbxRenumerar, &QCheckBox::clicked, this, Guarded([this] { chkbxRenumerarClick(); }));
  connect(dblkCmbSerie, &QComboBox::currentIndexChanged, this, Guarded([this] {
            FJob->Escolha.Serie = dblkCmbSerie->currentText();
            SugereNumero();
          }));
  // textEdited fires for typing but not for setText. A number set by SugereNumero is not lost,
  // because ProximoNumeroSugerido has already stored it in Escolha.
  connect(edtNumero, &QLineEdit::textEdited, this, [this](const QString& Texto) { FJob->Escolha.Numero = Texto; });
  connect(dbedtdtDataEmissao, &QDateEdit::dateChanged, this,
          [this](const QDate& Data) { FJob->Escolha.DataEmissao = QDateTime(Data, QTime(0, 0)); });
  connect(btnRenumerar, &QPushButton::clicked, this, Guarded([this] { btnRenumerarClick(); }));
  connect(btnImprimir, &QPushButton::clicked, this, Guarded([this] { btnImprimirClick(); }));
  connect(btnVisualizar, &QPushButton::clicked, this, Guarded([this] { btnVisualizarClick(); }));
}

void TfdImprimeDoc::DoShow()
{
  TfQXSForm::DoShow();
  const int i = cmbTiposRel->findText(FJob->TipoDocumentoPadrao);
  // Changing the index triggers the handler by itself. If the type is already selected or not in
  // the list, it is called by hand, so the reports are reloaded once in either case.
  if (i >= 0 && i != cmbTiposRel->currentIndex())
    cmbTiposRel->setCurrentIndex(i);
  else
    cmbTiposRelChange();
}

void TfdImprimeDoc::AjustaRenumeracao()
{
  if (FJob->RenumeraNaImpressao && FJob->PermiteRenumerar) {
    // isHidden reports the explicit state even before the dialog is on screen, where isVisible
    // would still be false. Testing it also stops repeated calls from growing the window again.
    if (grpbxRenumerar->isHidden()) {
      grpbxRenumerar->show();
      resize(width(), height() + grpbxRenumerar->sizeHint().height());
    }
    // Each change of type, and each print that was confirmed, starts again with the box cleared,
    // so renumbering has to be asked for anew.
    chkbxRenumerar->setChecked(false);
    HabilitaRenumeracao(false);
    const bool serieVisivel = FJob->InteiroTmv("RENUMERARIMPRESSAO") != 2;
    lblSerie->setVisible(serieVisivel);
    dblkCmbSerie->setVisible(serieVisivel);
  } else if (!grpbxRenumerar->isHidden()) {
    grpbxRenumerar->hide();
    resize(width(), height() - grpbxRenumerar->sizeHint().height());
  }
}

void TfdImprimeDoc::HabilitaRenumeracao(bool Habilita)
{
  // The check box stays enabled because it is the way to switch the others on; the current series
  // is display only.
  for (QWidget* w : grpbxRenumerar->findChildren<QWidget*>())
    if (w != chkbxRenumerar && w != edtSerieAtual)
      w->setEnabled(Habilita);
}

void TfdImprimeDoc::chkbxRenumerarClick()
{
  HabilitaRenumeracao(chkbxRenumerar->isChecked());
  edtSerieAtual->setText(FJob->SerieAtual);
}

// The counter's next number, asked without taking it.
void TfdImprimeDoc::SugereNumero()
{
  // Without a chosen series there is no counter to ask, except in mode 2, which uses the current
  // series.
  if (FJob->Escolha.Serie.trimmed().isEmpty() && FJob->InteiroTmv("RENUMERARIMPRESSAO") != 2)
    return;
  edtNumero->setText(FJob->ProximoNumeroSugerido(false));
}

void TfdImprimeDoc::btnRenumerarClick()
{
  // Renumera takes a number from the counter only while Imprimindo is set, so this button has to
  // set it although nothing is printed.
  FJob->Imprimindo = true;
  FJob->Renumerado = true;
  // The guard is declared before the hourglass and so runs after the cursor is restored. It also
  // runs after an error, and RunGuarded is there because an exception leaving a scope guard would
  // end the program.
  const auto sugere = qScopeGuard([this] {
    if (FJob->Renumerado)
      RunGuarded([this] { SugereNumero(); });
  });
  TAmpulhetaImp ampulheta;
  FJob->RenumeraDocumentos();
}

void TfdImprimeDoc::cmbTiposRelChange()
{
  // This loads the reports and picks the default; PreencheRelatorios then shows both, so it cannot
  // come earlier.
  FJob->SelecionaTipoDocumento(cmbTiposRel->currentText());
  AjustaRenumeracao();
  PreencheRelatorios();
  HabilitaRelatorio();
}

void TfdImprimeDoc::PreencheRelatorios()
{
  // While the list is refilled its index changes several times. The flag keeps the handler from
  // writing those passing rows to Escolha.
  FPreenchendo = true;
  const auto fim = qScopeGuard([this] { FPreenchendo = false; });
  lRelatorio->clear();
  int atual = -1;
  const auto& r = FJob->Relatorios();
  for (size_t i = 0; i < r.size(); ++i) {
    lRelatorio->addItem(r[i].CodRelatorio + QStringLiteral(" - ") + r[i].DescRelatorio);
    if (!FJob->Escolha.Id.isNull() && r[i].Id == FJob->Escolha.Id.toInt() &&
        r[i].CodColigada == FJob->Escolha.CodColigada.toInt())
      atual = int(i);
  }
  lRelatorio->setCurrentIndex(atual);
  // Called by hand, since the handler returned early while the list was being filled.
  lRelatorioChange();
}

void TfdImprimeDoc::HabilitaRelatorio()
{
  if (!FJob->Tmv)
    return;
  const char* parametro = nullptr;
  const QString tipo = cmbTiposRel->currentText();
  if (tipo == kImpMovimento)
    parametro = "IMPINSTDOC";
  else if (tipo == kImpFatura)
    parametro = "IMPINSTFAT";
  else if (tipo == kImpDuplicata)
    parametro = "IMPINSTDUP";
  if (!parametro) {
    lRelatorio->setEnabled(true);
    return;
  }
  const TTMVItem* i = FJob->Tmv->ProcuraCampo(QLatin1String(parametro));
  const QString v = i && !i->Nulo() ? i->GetAsString().trimmed() : QString();
  // The user may change the report of these types only when the parameter is "1" or "4"; an absent
  // or null parameter locks the list on the default.
  lRelatorio->setEnabled(v == QLatin1String("1") || v == QLatin1String("4"));
}

void TfdImprimeDoc::lRelatorioChange()
{
  const TRelatorioImpressao* r = FJob->RelatorioEscolhido();
  // Writing to a file is offered only for a report with TipoSaida 0. For others the mark is
  // removed too, because TratarImpressao reads the check box without testing whether it is
  // enabled.
  chkImprimePArq->setEnabled(r && r->TipoSaida == 0);
  if (!chkImprimePArq->isEnabled())
    chkImprimePArq->setChecked(false);
}

bool TfdImprimeDoc::SenhaConfirmada()
{
  // Types other than Senha pass without a question; for Senha anything but OK in the password
  // dialog stops the print.
  if (cmbTiposRel->currentText() != kImpSenha)
    return true;
  ModoSenha = kImpSenha;
  std::unique_ptr<TfDlgSenha> d(new TfDlgSenha(this));
  return d->ShowModal() == mrOk;
}

void TfdImprimeDoc::btnImprimirClick()
{
  if (!SenhaConfirmada())
    return;
  TratarImpressao(true);
  // An exception in TratarImpressao skips this line, so the dialog stays open for another try. The
  // preview button never closes it.
  SetModalResult(mrOk);
}

void TfdImprimeDoc::btnVisualizarClick()
{
  if (SenhaConfirmada())
    TratarImpressao(false);
}

bool TfdImprimeDoc::TratarImpressao(bool Imprime)
{
  TCustomImpDoc* job = FJob;
  if (job->Documentos) {
    // Plug-ins are told about the print before the choice is validated, and their answer is not
    // used here.
    TPlgBeforePrintMovimento plg;
    plg.CodTmv = TextoCampoImp(job->Documentos, "CODTMV");
    if (auto* mov = dynamic_cast<TImpMov*>(job))
      plg.Selecao = mov->Selecao;
    plg.Imprime = Imprime;
    plg.IdRelatorio = job->Escolha.Id;
    ExecutaEventoImpressao(QStringLiteral("ccOnBeforePrintMovimento"), false, &plg);
  }
  // One job serves several previews and prints while the dialog is open, so the results of the
  // previous run are cleared first.
  job->Reimpressao = false;
  job->Impresso = false;
  job->Renumerado = false;
  job->Imprimindo = Imprime;
  TDataSet* docs = job->Documentos;
  const int idMov = InteiroCampoImp(docs, "IDMOV");
  // the documents are read again on the movement they stood on once something was printed
  const auto reabre = qScopeGuard([job, docs, idMov] {
    if (!docs || !job->Impresso)
      return;
    RunGuarded([&] {
      const int volta = docs->Active() ? InteiroCampoImp(docs, "IDMOV") : idMov;
      docs->Close();
      docs->Open();
      docs->Locate(QStringLiteral("IDMOV"), volta);
    });
  });
  try {
    {
      // The inner block takes the hourglass away before the marking below, which may show a
      // message.
      TAmpulhetaImp ampulheta;
      // The order matters: the field group is looked up for the validated report, the filter lines
      // need that group, and a refused reprint has to stop everything before movements are
      // renumbered.
      job->ValidaEscolha();
      job->VerificaCamposRelatorio();
      job->ConfirmaReimpressao();
      job->PreparaImpressao();
      job->Imprime();
      if (chkbxRenumerar->isChecked())
        job->RenumeraDocumentos();
      QString saida;
      const TGeradorCallback impresso = [job](QObject*) { job->ConfirmaImpressao(); };
      if (Imprime) {
        // A real print demands that the record on screen still match the table; a preview skips
        // this. RenumeraDocumentos has just reopened Documentos, so its own update does not cause
        // a mismatch.
        if (docs && docs->Active() &&
            !CompareDataSetRecords(docs, QStringLiteral("TMOV"),
                                   {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")}))
          throw EImprimeError(
              QStringLiteral("Não é permitido imprimir este movimento, pois seus dados não estão atualizados. "
                             "\r\nAtualize os movimentos na visão!"));
        CalculaCobrancaSelecao(job, this);
        GeradorProcessar(job->Escolha.CodColigada.toString(), job->Escolha.Id.toString(), job->Filtros, saida, 0,
                         chkImprimePArq->isChecked() ? 1 : 0, impresso);
      } else {
        GeradorImprimir(job->Escolha.CodColigada.toString(), job->Escolha.Id.toString(), job->Filtros, saida, 0, 0,
                        impresso);
      }
      ReiniciaFormulaMovimento();
    }
    if (job->Renumerado)
      RunGuarded([this] { SugereNumero(); });
    if (job->Impresso) {
      // The generator has already confirmed the print here, so a marking failure is shown as a
      // message and does not make the print count as failed.
      try {
        job->MarcaImpresso();
        job->AtualizaStatus();
      } catch (const std::exception& e) {
        MensagemErroComOriginal(QStringLiteral("Status de impressão não alterado. Registro bloqueado."), e);
      }
      AjustaRenumeracao();
    }
  } catch (const ECancelaImpressao&) {
    // A cancelled question ends quietly with false, while other errors go on to the caller.
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------

bool ExecutaEventoImpressao(const QString& Evento, bool PerguntaProcesso, TPlgListaMovimento* Parametro)
{
  TQXSPlugin* plugins = QXSPlugin();
  // Without a plug-in manager or a registered command the answer is false, so the caller carries
  // on with its own printing.
  return plugins && plugins->Commands()->IsRegistered(Evento) &&
         plugins->Commands()->Execute(Evento, PerguntaProcesso, Parametro);
}

void ImprimeMovimentos(const QString& CodTmv, TDataSet* Documentos, TSelectionList* Selecao, QWidget* Owner)
{
  // a plug-in that prints the movements itself leaves nothing else to do
  TPlgListaMovimento plg;
  plg.CodTmv = CodTmv;
  plg.Selecao = Selecao;
  if (ExecutaEventoImpressao(QStringLiteral("ccOnPrintMovimento"), true, &plg))
    return;
  // The type may be null when the cache is absent; the job then reads each parameter as empty or
  // 0.
  TTMV* tmv = CacheTMV() ? CacheTMV()->GetTMV(CodTmv) : nullptr;
  // Declared outside the block that holds the job, so the query opened here lives longer than the
  // job that points to it.
  std::unique_ptr<TQXSQuery> proprio;
  if (!Documentos) {
    // Without an open dataset the movement is read from the table, which is supported for exactly
    // one selected id.
    if (!Selecao || Selecao->Count() != 1)
      throw Exception(QStringLiteral("Deve ser selecionado apenas um movimento."));
    proprio = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"),
                           {CurrentCodColigada(), Selecao->Strings(0).toInt()});
    Documentos = proprio.get();
  }
  {
    TImpMov job(tmv, Documentos, Selecao);
    job.Executa(Owner);
  }
  ReiniciaFormulaMovimento();
}

void ImprimeMovimentosIds(const QString& CodTmv, const QList<int>& IdMovs, QWidget* Owner)
{
  if (IdMovs.isEmpty())
    return;
  TSelectionList selecao;
  QStringList marcas;
  QVariantList valores{CurrentCodColigada()};
  for (int id : IdMovs) {
    selecao.AddSelecao(QString::number(id));
    // Marker 1 is the company, so the ids 7 and 9 become ":2,:3". The marker must be built before
    // its value is appended, or the numbers would be one too high.
    marcas << QStringLiteral(":%1").arg(valores.size() + 1);
    valores << id;
  }
  auto documentos =
      OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV IN (%1) ORDER BY IDMOV")
                       .arg(marcas.join(u',')),
                   valores);
  // The documents are sorted by IDMOV, but the selection keeps the caller's order, and that order
  // decides the sequence check and the renumbering.
  ImprimeMovimentos(CodTmv, documentos.get(), &selecao, Owner);
}
