/*
 * Holds the datasets behind a movement type: the header TTMV, its parameter rows TitmTMV and
 * TTMVEXT, and companion rows such as taxes, series and users, tied together by company and type
 * code. Event handlers drive the flow: opening the header opens the children, moving it rebinds
 * them, changing a child puts the header into edit, and cancelling the header drops the cached
 * changes of its children. The live queries cache their updates, so a Post here stays in memory
 * until the updates are applied. Required flags are recomputed from the current values, and
 * dmTipoMov() gives access to the current instance.
 */
#include "MDdmTipoMov.h"
#include "QXSGeneralForms.h"
#include "MDCacheAPI.h"
#include "MDNumeroMov.h"
#include "MDParametros.h"
#include "MDdmMedulonLk.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QScopeGuard>

namespace {

// Returns a reference so that the constructor and destructor can assign the pointer. It does not
// own the module.
TdmTipoMov*& TipoMovAtual()
{
  static TdmTipoMov* atual = nullptr;
  return atual;
}

const QString kUltimoNivel = QStringLiteral("Apenas Tipos de Movimentos de último nível podem ser alterados.");

// The fixed lists: name, type of the code, rows "code;text" separated by "|".
struct TTipoMovLista {
  const char* Nome;
  // Type of the CODIGO column. CriaListas gives a string code 10 characters and other types size
  // 0.
  TFieldType Tipo;
  // An empty text gives an open list without rows, to be filled at run time, as
  // PreencheListaHavro, PreencheListaPrecos and PreencheListaNumeroMov do. Since ";" and "|"
  // separate parts and rows, a description cannot contain them.
  const char* Linhas;
};

// Lista finds these names by exact spelling, so the mixed "Look", "look" and "LOOK" prefixes
// matter to callers. Rows of LookNFe carry a third part for the extra TIPO column: "1;Numerado por
// Auto-Incremento;2" gives CODIGO 1 and TIPO 2.
const TTipoMovLista kTipoMovListas[] = {
    {"LookEditaMostraBase", ftString, "E;Edita|M;Mostra"},
    {"LookNaoUsaValorPreco", ftSmallint,
     "0;Não Usar|1;Usar Para Quantidade|2;Usar Para Preço|3;Usar Para Quantidade e Preço"},
    {"LookUsaNao", ftSmallint, "0;Não Usar|1;Usar"},
    {"LookNaoDesdobrar", ftSmallint, "0;Desdobrar|1;Não Desdobrar|2;Desdobrar Automático"},
    {"LookUsarAdiantamento", ftString, "N;Não controla|C;Controlar adiantamento|A;Gerar apenas adiantamento"},
    {"LookCamposComplementares", ftInteger,
     "0;Não Utiliza|1;Utiliza no Movimento|2;Utiliza no Item Mov.|3;Utiliza em Ambos"},
    {"LookEditaRateio", ftSmallint, "0;Não Edita|1;Edita|2;Edita Obrigatoriamente"},
    {"lookOpcaoFaturamento", ftSmallint,
     "0;Com seleção de tipo de movimento|1;Sem seleção de tipo de movimento|2;Automático|3;Com seleção "
     "especifica de tipo de movimento|4;Automático com seleção especifica de tipo de movimento"},
    {"LookContabilidade", ftSmallint,
     "0;Não Utiliza Evento|1;Utiliza Evento da Natureza|2;Utiliza Evento do Tipo de Movimento|3;Utiliza Evento "
     "da Natureza Inversa"},
    {"lookCopiaFuncionarioFat", ftSmallint,
     "0;Não copiar|1;Copiar Funcionário 1|2;Copiar Funcionário 2|3;Copiar Funcionário 3|4;Copiar Funcionário 4"},
    {"LookNumeroMov", ftString, ""},
    {"LookEditaNaoEditaMostraBase", ftString, "E;Edita|N;Não Edita|M;Mostra"},
    {"lookControleEdicao", ftSmallint, "0;Não Edita|1;Edita|2;Mostra"},
    {"lookEditaFuncionario", ftString, "N;Não Edita|M;Mostra|E;Edita|G;Edita Obrigatoriamente"},
    {"LookExibirAposFat", ftInteger,
     "0;Voltar para tipo de mov. origem|1;Permanecer no tipo de mov. gerado|2;Exibir diálogo do mov. gerado|3;"
     "Exibir diálogo do mov. gerado e retornar ao tipo de mov. origem"},
    {"LookUsaContato", ftSmallint,
     "0;Não Usa Contato|1;Usa Contato Entrega|2;Usa Contato Cobrança|3;Usa Contato Entrega/Cobrança"},
    {"LookBuscarCODCXALan", ftString,
     "N;Não Usar|E;Edita no Movimento|M;Mostra no Movimento|O;Edita no Pagamento|P;Mostra no Pagamento"},
    {"LookUsarDevolucao", ftInteger, "0;Não usar devolução|1;Usar devolução de 1 movimento"},
    {"LOOKOPERACAORATEIO", ftString, "A;Adicionar|S;Subtrair"},
    {"LookTipoBaixaAposGer", ftSmallint,
     "0;Não baixa|1;Baixa sempre|2;Baixa para movimento default|3;Baixa para Grupo do movimento default"},
    {"LookHavro", ftSmallint, ""},
    {"LookCampoMotivoRef", ftSmallint, "0;Observação|1;Campo Livre 1|2;Campo Livre 2|3;Campo Livre 3|4;Histórico"},
    {"LookPrecoAAtualizar", ftInteger, ""},
    {"lookBuscarTipoDocEm", ftString, "C;Utiliza do Cli/For|T;Utiliza do Tipo de Mov."},
    {"LookTerro", ftSmallint,
     "0;Não Informa|1;Obrigatório por Movimento|2;Opcional por Movimento|3;Obrigatório por Ítem de Movimento|4;"
     "Opcional por Ítem de Movimento"},
    {"lookTipoRecolhimento", ftString,
     "1;Devido|2;Retido na Fonte|4;Retido na Fonte Deduzido|3;Depósito Judicial|5;Isento"},
    {"LookTipoRateio", ftString, "V;Valor|P;Percentual"},
    {"LookUsoValorOpItm", ftSmallint, "0;Não Usar|1;Usar como Desconto|2;Usar como Despesa|3;Outros"},
    {"LookComissao", ftString, "0;Comissão Funcionário|1;Comissão 1|2;Comissão 2|3;Comissão 3"},
    {"LookNFe", ftSmallint,
     "0;Não Integrado;1|1;Numerado por Auto-Incremento;2|2;Numerado pelo Movimento;2|3;Informar Dados da NF-e;3"},
    {"LookAjustarCustoMed", ftString, "0;Não Altera|1;Aumenta|2;Diminui"},
};

// A parameter the SQL does not name is skipped, which lets ParametrosFilho serve queries with
// different parameters.
void TipoMovParam(TQXSQuery* Q, const QString& Nome, const QVariant& Valor)
{
  if (TParam* p = Q->Params()->FindParam(Nome))
    p->SetValue(Valor);
}

bool TipoMovEditando(const TDataSet* D) { return D->State() == dsEdit || D->State() == dsInsert; }

// A column the open dataset lacks is skipped without an error, so a misspelt name also goes
// unnoticed. The dataset has to be in edit or insert state when the column exists.
void TipoMovPoe(TDataSet* D, const char* Campo, const QVariant& Valor)
{
  if (TField* f = D->FindField(QLatin1String(Campo)))
    f->SetValue(Valor);
}

// A missing column, a null and text made of blanks all count as not filled; "0" counts as filled.
bool TipoMovPreenchido(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() && !f->AsString().trimmed().isEmpty();
}

QString TipoMovTexto(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f ? f->AsString() : QString();
}

// Null and missing columns read as 0, so tests such as "== 1" take them as switched off.
int TipoMovInteiro(const TDataSet* D, const char* Campo)
{
  const TField* f = D->FindField(QLatin1String(Campo));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// A null or closed dataset is accepted and ignored, so the rules can be recomputed while some
// children are still closed. Required belongs to the field and not to the record, which is why it
// is set again when the record changes.
void TipoMovObrigatorio(TDataSet* D, const char* Campo, bool Valor)
{
  if (D && D->Active())
    if (TField* f = D->FindField(QLatin1String(Campo)))
      f->Required = Valor;
}

// The symbol of the national currency when the currency registry has it.
QVariant TipoMovMoedaNacional()
{
  const QString simbolo = QStringLiteral("R$");
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM GMOEDA WHERE SIMBOLO = :1"), {simbolo}))
    return simbolo;
  // A null value leaves CODMOEDA empty instead of naming a currency that GMOEDA does not hold.
  return QVariant();
}

}  // namespace

// Null before the module is built and after the current one is destroyed, so callers test the
// result.
TdmTipoMov* dmTipoMov() { return TipoMovAtual(); }

TdmTipoMov::TdmTipoMov(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmTipoMov"));
  TTMV = NovaQuery(QStringLiteral("TTMV"),
                   QStringLiteral("SELECT * FROM TTMV WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODTMV"), true);
  TitmTMV =
      NovaQuery(QStringLiteral("TitmTMV"),
                QStringLiteral("SELECT * FROM TITMTMV WHERE CODCOLIGADA = :CODCOLIGADA AND CODTMV = :CODTMV"), true);
  TTMVEXT =
      NovaQuery(QStringLiteral("TTMVEXT"),
                QStringLiteral("SELECT * FROM TTMVEXT WHERE CODCOLIGADA = :CODCOLIGADA AND CODTMV = :CODTMV"), true);
  // Movement and item taxes share the table TTRBTMV and are told apart by ITEMOUMOVIMENTO.
  // LigaTributos writes the matching letter on new rows, so a row shows up again in the query
  // where it was added.
  qTrbTmv = NovaQuery(QStringLiteral("qTrbTmv"),
                      QStringLiteral("SELECT * FROM TTRBTMV WHERE CODCOLIGADA = :CODCOLIGADA AND CODTMV = :CODTMV "
                                     "AND ITEMOUMOVIMENTO = 'M' ORDER BY NUMEROSEQUENCIAL"),
                      true);
  qTrbItmTmv = NovaQuery(QStringLiteral("qTrbItmTmv"),
                         QStringLiteral("SELECT * FROM TTRBTMV WHERE CODCOLIGADA = :CODCOLIGADA AND CODTMV = :CODTMV "
                                        "AND ITEMOUMOVIMENTO = 'I' ORDER BY NUMEROSEQUENCIAL"),
                         true);
  qSerieTmv =
      NovaQuery(QStringLiteral("qSerieTmv"),
                QStringLiteral(
                    "SELECT * FROM TTMVSERIE WHERE CODCOLIGADA = :CODCOLIGADA AND CODTMV = :CODTMV ORDER BY SERIE"),
                true);
  qUsrTMV =
      NovaQuery(QStringLiteral("qUsrTMV"),
                QStringLiteral(
                    "SELECT * FROM TUSRTMV WHERE CODCOLIGADA = :CODCOLIGADA AND CODTMV = :CODTMV ORDER BY CODUSUARIO"),
                true);
  qStatusLotePrdTmv =
      NovaQuery(QStringLiteral("qStatusLotePrdTmv"),
                QStringLiteral("SELECT * FROM TSTATUSLOTEPRDTMV WHERE CODCOLIGADA = :CODCOLIGADA AND CODTMV = :CODTMV"),
                true);
  qTtmvTipoDoc =
      NovaQuery(QStringLiteral("qTtmvTipoDoc"),
                QStringLiteral(
                    "SELECT * FROM TTMVTIPODOC WHERE CODCOLIGADA = :CODCOLIGADA AND CODTMV = :CODTMV ORDER BY CODTDO"),
                true);
  // Joins TTMV to show the name of each target type and is for reading only; qTmvFaturamento edits
  // the same table.
  qMovFatDefault = NovaQuery(QStringLiteral("qMovFatDefault"),
                             QStringLiteral("SELECT F.CODCOLIGADA, F.CODTMV, F.CODTMVFAT, T.NOME AS NomeTipoMov "
                                            "FROM TTMVFATURAMENTO F LEFT OUTER JOIN TTMV T ON T.CODCOLIGADA = "
                                            "F.CODCOLIGADA AND T.CODTMV = F.CODTMVFAT WHERE F.CODCOLIGADA = "
                                            ":CODCOLIGADA AND F.CODTMV = :CODTMV ORDER BY F.CODTMVFAT"),
                             false);
  qTmvFaturamento = NovaQuery(QStringLiteral("qTmvFaturamento"),
                              QStringLiteral("SELECT * FROM TTMVFATURAMENTO WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                             "CODTMV = :CODTMV ORDER BY CODTMVFAT"),
                              true);
  qConsist = NovaQuery(QStringLiteral("qConsist"),
                       QStringLiteral("SELECT * FROM ZFORMULATMV WHERE CODTMV = :CODTMV AND CODCOLIGADA = :CODCOLIGADA "
                                      "ORDER BY CODFORMULA"),
                       true);
  qFormulas = NovaQuery(QStringLiteral("qFormulas"),
                        QStringLiteral("SELECT CODIGO, TITULO FROM GFORMULA WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                       "APLICACAO = 'T' ORDER BY CODIGO"),
                        false);
  qPar = NovaQuery(QStringLiteral("qPar"),
                   QStringLiteral("SELECT NUMMAXTRIBMOV, NUMMAXTRIBITEM, NUMMAXTRIBPROD FROM zPAR WHERE CODCOLIGADA = "
                                  ":CODCOLIGADA"),
                   false);
  qLote =
      NovaQuery(QStringLiteral("qLote"),
                QStringLiteral("SELECT * FROM CLOTE WHERE CODCOLIGADA = :CODCOLIGADA AND CODLOTE = :CODLOTE"), false);
  qLkItmTMv = NovaQuery(QStringLiteral("qLkItmTMv"),
                        QStringLiteral("SELECT CODLOTERATIUM, CODLOTEESTORNO FROM TITMTMV WHERE CODCOLIGADA = "
                                       ":CODCOLIGADA AND CODTMV = :CODTMV"),
                        false);
  qTributoBase =
      NovaQuery(QStringLiteral("qTributoBase"),
                QStringLiteral(
                    "SELECT CODTRB, DESCRICAO, TIPOTRIBFISC FROM DTRIBUTO WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY "
                    "CODTRB"),
                false);
  // Gives one row per CODNAT, with the highest IDNAT when a code occurs more than once.
  LookNatureza = NovaQuery(QStringLiteral("LookNatureza"),
                           QStringLiteral("SELECT CODNAT, MAX(IDNAT) AS IDNAT FROM DNATUREZA WHERE CODCOLIGADA = "
                                          ":CODCOLIGADA GROUP BY CODNAT ORDER BY CODNAT"),
                           false);
  qLookupDiarioPtg = NovaQuery(QStringLiteral("qLookupDiarioPtg"),
                               QStringLiteral("SELECT * FROM CPDIARIOPTG WHERE CODCOLIGADA = :CODCOLIGADA"), false);
  qMotivoRef = NovaQuery(QStringLiteral("qMotivoRef"),
                         QStringLiteral("SELECT * FROM TMOTIVOREFMOV WHERE CODCOLIGADA = :CODCOLIGADA"), false);
  qGrupoAtendimento =
      NovaQuery(QStringLiteral("qGrupoAtendimento"),
                QStringLiteral("SELECT * FROM HGRUPOATENDIMENTO WHERE CODCOLIGADA = :CODCOLIGADA"), false);
  qTipoAtendimento =
      NovaQuery(QStringLiteral("qTipoAtendimento"),
                QStringLiteral("SELECT T.* FROM HTIPOATENDIMENTO T JOIN HTIPOSATENDDOGRUPOATEND G ON G.CODCOLIGADA = "
                               "T.CODCOLIGADA AND G.CODTIPOATENDIMENTO = T.CODTIPOATENDIMENTO WHERE T.CODCOLIGADA = "
                               ":CODCOLIGADA AND G.CODGRUPOATENDIMENTO = :CODGRUPOATENDIMENTO"),
                false);
  // The condition 0=1 is never true, so the query opens with its columns and no rows.
  qMovDisp = NovaQuery(QStringLiteral("qMovDisp"),
                       QStringLiteral("SELECT CODCOLIGADA, CODTMV, NOME FROM TTMV WHERE 0=1"), false);
  // the parameter rows are written by their key alone
  for (TQXSQuery* q : {TTMV, TitmTMV, TTMVEXT})
    q->UpdateMode = upWhereKeyOnly;
  CriaListas();
  // Comes after the queries exist, because it stores handlers on them, and before qConsist is
  // opened below, because the AfterOpen handler of qConsist opens the list of formulas.
  LigaEventos();
  TipoMovAtual() = this;
  // the consistency formulas follow the header from the start
  try {
    qConsist->Open();
  } catch (const EDatabaseError&) {
    // a database without the table opens it when the header moves
  }
}

TdmTipoMov::~TdmTipoMov()
{
  // The queries are children of the module and outlive this body, so a later close of TTMV would
  // call a handler that uses a half-destroyed module. The handler goes first and its work is done
  // directly by the next line.
  TTMV->AfterClose = nullptr;
  SoltaSegurados();
  // Another instance may have taken the pointer since; only the one it still names clears it.
  if (TipoMovAtual() == this)
    TipoMovAtual() = nullptr;
}

// Viva makes the query editable, with its changes cached until they are applied or cancelled;
// without it the query serves for reading. The module owns the result.
TQXSQuery* TdmTipoMov::NovaQuery(const QString& Nome, const QString& SQL, bool Viva)
{
  auto* q = new TQXSQuery(this);
  q->setObjectName(Nome);
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  if (Viva) {
    q->RequestLive = true;
    q->SetCachedUpdates(true);
  }
  return q;
}

// Gives null for a name that is not in kTipoMovListas. The module keeps ownership of the list.
TQXSWorkTable* TdmTipoMov::Lista(const QString& Nome) const { return FListas.value(Nome, nullptr); }

QStringList TdmTipoMov::NomesListas() const
{
  QStringList nomes;
  for (const TTipoMovLista& l : kTipoMovListas)
    nomes << QLatin1String(l.Nome);
  return nomes;
}

void TdmTipoMov::CriaListas()
{
  for (const TTipoMovLista& l : kTipoMovListas) {
    auto* t = new TQXSWorkTable(this);
    const QString nome = QLatin1String(l.Nome);
    t->SetName(nome);
    t->FieldDefs()->Add(QStringLiteral("CODIGO"), l.Tipo, l.Tipo == ftString ? 10 : 0);
    t->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 80);
    if (nome == u"LookNFe")
      t->FieldDefs()->Add(QStringLiteral("TIPO"), ftSmallint);
    const QString linhas = QString::fromUtf8(l.Linhas);
    // Splitting an empty text would give one empty string, and so one blank row; an empty list of
    // rows is passed instead.
    t->SetRecords(linhas.isEmpty() ? QStringList() : linhas.split(u'|'));
    t->Open();
    FListas.insert(nome, t);
  }
}

// The limits are compared as text: "1.1.05" lies between '1' and '1.2z' and "2.1.01" between '2'
// and '2.2z', while "1.3.01" is left out. Codes from '3' on have no upper limit. Active modules
// are joined with "or"; with none active the result is empty, and the BeforeOpen handler of TTMV
// turns that into a filter that shows nothing.
QString TdmTipoMov::FiltroTipos(bool Compras, bool Faturamento, bool Estoque)
{
  QStringList partes;
  if (Compras)
    partes << QStringLiteral("(CODTMV >= '1' AND CODTMV < '1.2z')");
  if (Faturamento)
    partes << QStringLiteral("(CODTMV >= '2' AND CODTMV < '2.2z')");
  if (Estoque)
    partes << QStringLiteral("(CODTMV >= '3')");
  return partes.join(QStringLiteral(" or "));
}

// A code is at the last level when it is as long as the mask: with a mask of six characters
// "1.2.01" qualifies and "1.2" does not. An empty code or missing parameters answer false, which
// makes the handlers that rely on it refuse the change.
bool TdmTipoMov::UltimoNivel(const QString& CodTmv)
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  return par && !CodTmv.isEmpty() && CodTmv.size() == par->MascCodTipoMov().size();
}

QString TdmTipoMov::CodigoAtual() const { return TTMV->Active() ? TipoMovTexto(TTMV, "CODTMV") : QString(); }

// Only binds the values. The caller closes the query before and opens it after, otherwise the rows
// of the previous type remain. A closed header binds an empty code.
void TdmTipoMov::ParametrosFilho(TQXSQuery* Q)
{
  TipoMovParam(Q, QStringLiteral("CODCOLIGADA"), CurrentCodColigada());
  TipoMovParam(Q, QStringLiteral("CODTMV"), CodigoAtual());
}

void TdmTipoMov::LigaEventos()
{
  TTMV->BeforeOpen = [this](TDataSet*) {
    TipoMovParam(TTMV, QStringLiteral("CODCOLIGADA"), CurrentCodColigada());
    PreencheListaPrecos();
    const TCacheParItemGerais* par = ParametrosGeraisAtuais();
    if (par && par->ControlarOrcamentoNovo())
      RefazListasOrcamento();
    // Without general parameters all three families are shown; with them, only those of the active
    // modules.
    TTMV->SetFilter(par ? FiltroTipos(par->ComprasAtivo(), par->FaturamentoAtivo(), par->EstoqueAtivo())
                        : FiltroTipos(true, true, true));
    TTMV->SetFiltered(!TTMV->Filter().isEmpty());
    if (TTMV->Filter().isEmpty()) {
      // no module active: nothing is shown
      TTMV->SetFilter(QStringLiteral("CODTMV IS NULL"));
      TTMV->SetFiltered(true);
    }
  };
  TTMV->AfterOpen = [this](TDataSet*) { AbreFilhos(); };
  TTMV->AfterClose = [this](TDataSet*) { SoltaSegurados(); };
  TTMV->AfterScroll = [this](TDataSet*) {
    if (TTMV->State() == dsInsert) {
      // a new type starts without the rows of the type the header stood on
      ReabreCompanheiras();
      return;
    }
    // A parameter row is read again for the new header only when nothing is pending in it, because
    // Close would throw away an open edit or cached changes.
    for (TQXSQuery* q : {TitmTMV, TTMVEXT})
      if (q->Active() && !TipoMovEditando(q) && !q->UpdatesPending()) {
        q->Close();
        ParametrosFilho(q);
        q->Open();
      }
    ReabreCompanheiras();
    AtualizaObrigatorios();
    FiltraListaContrato();
  };
  // These are the first defaults of a new type. DefaultsFamilia, when called later, overwrites
  // some of them: FLAGDATAMOV starts as "E" and becomes "0".
  TTMV->OnNewRecord = [this](TDataSet* D) {
    TipoMovPoe(D, "CODCOLIGADA", CurrentCodColigada());
    for (const char* c :
         {"TIPOFRETE", "TIPOSEGURO", "TIPODESCMOV", "TIPODESPMOV", "TIPOEXTRA1", "TIPOEXTRA2", "TIPOMOVTRANSF"})
      TipoMovPoe(D, c, QStringLiteral("A"));
    TipoMovPoe(D, "EDICAOLOCALESTOQUE", QStringLiteral("E"));
    TipoMovPoe(D, "ZPERMITEANEXO", 0);
    TipoMovPoe(D, "SEGNUMSEQUENCIAL", QStringLiteral("N"));
    TipoMovPoe(D, "FLAGDATAMOV", QStringLiteral("E"));
    TipoMovPoe(D, "CODMOEDA", TipoMovMoedaNacional());
    TipoMovPoe(D, "GERAMOVAUTOPED", 0);
    TipoMovPoe(D, "APLICACAOFRM", QStringLiteral("T"));
    TipoMovPoe(D, "CODCOLCXA", CurrentCodColigada());
  };
  TTMV->AfterInsert = [this](TDataSet*) {
    // Cleared before the item row is inserted below, so that row takes the neutral defaults and
    // not those of the family used for the previous type.
    FFamiliaItem = TFamiliaItem::Nenhuma;
    for (TQXSQuery* q : {TitmTMV, TTMVEXT}) {
      if (!q->Active()) {
        ParametrosFilho(q);
        q->Open();
      }
      // Cancel drops an edit left open on the row of the previous type. The header is already
      // inserting, so neither the AfterCancel nor the BeforeInsert handler of the child
      // interferes.
      if (q->State() != dsInsert) {
        q->Cancel();
        q->Insert();
      }
    }
  };
  // Takes both parameter rows into edit with the header. Their BeforeEdit calls
  // PoeCabecalhoEmEdicao, which finds the header no longer browsing and does nothing, so the two
  // handlers do not call each other without end. An empty child is left out because Edit on an
  // empty dataset starts an insert.
  TTMV->AfterEdit = [this](TDataSet*) {
    for (TQXSQuery* q : {TitmTMV, TTMVEXT})
      if (q->Active() && !q->IsEmpty() && q->State() == dsBrowse)
        q->Edit();
  };
  TTMV->AfterCancel = [this](TDataSet*) {
    // the rows cancelled with the header leave it browsing
    FCancelando = true;
    // While the flag is set, the AfterCancel handler of TitmTMV cannot put the header back into
    // edit. The guard lowers the flag even if one of the cancels below throws.
    const auto fim = qScopeGuard([this] { FCancelando = false; });
    for (TQXSQuery* q : {TitmTMV, TTMVEXT}) {
      if (!q->Active())
        continue;
      // Cancel ends the edit of the current row, and CancelUpdates then drops the changes already
      // posted to the cache; both are needed to return to the stored rows.
      q->Cancel();
      q->CancelUpdates();
    }
    for (TQXSQuery* q : {qTrbTmv, qTrbItmTmv, qSerieTmv, qTtmvTipoDoc, qStatusLotePrdTmv, qUsrTMV, qTmvFaturamento})
      if (q->Active()) {
        q->Cancel();
        q->CancelUpdates();
      }
    FFamiliaItem = TFamiliaItem::Nenhuma;
  };
  TTMV->AfterPost = [this](TDataSet*) { FFamiliaItem = TFamiliaItem::Nenhuma; };
  TTMV->BeforePost = [this](TDataSet*) { Valida(); };
  TTMV->BeforeDelete = [this](TDataSet*) { ConfereExclusao(CodigoAtual()); };

  for (TQXSQuery* q : {TitmTMV, TTMVEXT}) {
    // With the header inserting, AfterInsert has already opened the child and nothing is checked.
    // In other states the type must be at the last level, and the child is reopened so that the
    // new row belongs to the current code.
    q->BeforeInsert = [this, q](TDataSet*) {
      if (TTMV->State() != dsInsert) {
        if (!UltimoNivel(CodigoAtual()))
          throw Exception(kUltimoNivel);
        q->Close();
        ParametrosFilho(q);
        q->Open();
      }
    };
    q->BeforeEdit = [this](TDataSet*) { PoeCabecalhoEmEdicao(); };
  }
  TitmTMV->OnNewRecord = [this](TDataSet* D) { DefaultsItem(D, FFamiliaItem); };
  // Cancelling the item row by itself puts a browsing header into edit, and the header's AfterEdit
  // then takes the row into edit again. During a cancel of the header FCancelando turns this off.
  TitmTMV->AfterCancel = [this](TDataSet*) { PoeCabecalhoEmEdicao(); };
  TitmTMV->AfterScroll = [this](TDataSet*) { AtualizaObrigatoriosItem(); };
  TitmTMV->BeforePost = [this](TDataSet* D) {
    // The row is created together with a new header whose code may still be empty, so the code is
    // filled in at the last moment.
    if (!TipoMovPreenchido(D, "CODTMV"))
      TipoMovPoe(D, "CODTMV", CodigoAtual());
    bool formula = TipoMovPreenchido(D, "CODFRMCONSISTEITEM");
    // Looks at CODFRMVALOROP1LAN to CODFRMVALOROP8LAN and stops at the first one filled; the
    // consistency formula tested above already spares the loop.
    for (int i = 1; i <= 8 && !formula; ++i)
      formula = TipoMovPreenchido(D, QStringLiteral("CODFRMVALOROP%1LAN").arg(i).toLatin1().constData());
    // Without a formula the column goes back to null, which also removes the "T" that DefaultsItem
    // put there.
    TipoMovPoe(D, "APLICACAOFRM", formula ? QVariant(CodSistema) : QVariant());
  };
  TTMVEXT->OnNewRecord = [this](TDataSet* D) {
    TipoMovPoe(D, "CODCOLIGADA", CurrentCodColigada());
    TipoMovPoe(D, "CODTMV", CodigoAtual());
    // With this "T", AtualizaObrigatorios makes CODTDOLANDUP required as soon as FATURA is 1.
    TipoMovPoe(D, "BUSCARTIPODOCDUPEM", QStringLiteral("T"));
    TipoMovPoe(D, "EDICAOFILIAL", QStringLiteral("E"));
  };
  TTMVEXT->BeforePost = [this](TDataSet* D) {
    ConsisteEscrituracao();
    if (!TipoMovPreenchido(D, "CODTMV"))
      TipoMovPoe(D, "CODTMV", CodigoAtual());
    // Follows the rule of the item row with the formula columns of this table: one filled column
    // is enough to set APLICACAOFRM, and none leaves it null.
    bool formula = false;
    for (const char* c : {"CODFRMVALSERVICO", "CODFRMDESPCONDICIONAL", "CODFRMDESCCONDICIONAL", "CODVALOROPFRM1",
                          "CODVALOROPFRM2", "CODFRMVALORIRLAN", "CODFRMVALOROPLF1", "CODFRMVALOROPLF2",
                          "CODFRMVALOROPLF3", "CODFRMVALOROPLF4", "CODFRMCONSISTEMOV"})
      formula = formula || TipoMovPreenchido(D, c);
    TipoMovPoe(D, "APLICACAOFRM", formula ? QVariant(CodSistema) : QVariant());
  };
  // The rows of qTipoAtendimento depend on the CODGRUPOATENDIMENTO of this row, so an open list is
  // read again when the row changes. A null group is searched as 0, and a closed list stays
  // closed.
  TTMVEXT->AfterScroll = [this](TDataSet*) {
    if (qTipoAtendimento->Active()) {
      qTipoAtendimento->Close();
      TipoMovParam(qTipoAtendimento, QStringLiteral("CODCOLIGADA"), CurrentCodColigada());
      TipoMovParam(qTipoAtendimento, QStringLiteral("CODGRUPOATENDIMENTO"),
                   TipoMovInteiro(TTMVEXT, "CODGRUPOATENDIMENTO"));
      qTipoAtendimento->Open();
    }
  };

  // The common handlers go in first. Further down, qSerieTmv and qTtmvTipoDoc replace their
  // BeforeEdit with one that also checks the level; in the opposite order LigaCompanheira would
  // erase that check.
  for (TQXSQuery* q :
       {qTrbTmv, qTrbItmTmv, qSerieTmv, qTtmvTipoDoc, qUsrTMV, qStatusLotePrdTmv, qConsist, qTmvFaturamento})
    LigaCompanheira(q);
  LigaTributos(qTrbTmv, QStringLiteral("M"));
  LigaTributos(qTrbItmTmv, QStringLiteral("I"));

  auto ultimoNivel = [this](TDataSet*) {
    if (!UltimoNivel(CodigoAtual()))
      throw Exception(kUltimoNivel);
  };
  // Takes the place of the common handler, so it has to put the header into edit itself. The level
  // is checked first, and a refused edit leaves the header browsing.
  qSerieTmv->BeforeEdit = [this, ultimoNivel](TDataSet* D) {
    ultimoNivel(D);
    PoeCabecalhoEmEdicao();
  };
  // Copies the handler as it is now, so this line has to stay below the assignment to qSerieTmv.
  qTtmvTipoDoc->BeforeEdit = qSerieTmv->BeforeEdit;
  // the main series shows as Sim or Não
  qSerieTmv->AfterOpen = [](TDataSet* D) {
    // Attached on each opening, when the fields are there to be found. Exibe separates display
    // from editing: 1 shows as Sim and other values as Não, while an editor still gets the stored
    // number and a null stays blank.
    if (TField* f = D->FindField(QStringLiteral("PRINCIPAL")))
      f->OnGetText = [](TField* Campo, QString& Texto, bool Exibe) {
        if (Exibe && !Campo->IsNull())
          Texto = Campo->AsInteger() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
      };
  };
  qSerieTmv->OnNewRecord = [](TDataSet* D) {
    TipoMovPoe(D, "CODCOLIGADA", CurrentCodColigada());
    TipoMovPoe(D, "CODTMV", dmTipoMov() ? dmTipoMov()->CodigoAtual() : QString());
    TipoMovPoe(D, "PRINCIPAL", 0);
  };
  for (TQXSQuery* q : {qTtmvTipoDoc, qStatusLotePrdTmv, qConsist, qTmvFaturamento})
    q->OnNewRecord = [this](TDataSet* D) {
      TipoMovPoe(D, "CODCOLIGADA", CurrentCodColigada());
      TipoMovPoe(D, "CODTMV", CodigoAtual());
    };
  qSerieTmv->BeforePost = [this](TDataSet* D) {
    // Keys already present are kept; only the empty ones are filled from the company and the
    // header.
    if (!TipoMovPreenchido(D, "CODCOLIGADA"))
      TipoMovPoe(D, "CODCOLIGADA", CurrentCodColigada());
    if (!TipoMovPreenchido(D, "CODTMV"))
      TipoMovPoe(D, "CODTMV", CodigoAtual());
    if (!TipoMovPreenchido(D, "SERIE"))
      throw Exception(QStringLiteral("A série deve ser informada."));
  };
  // LigaEventos gives this query no defaults for new rows, so company and type code are filled
  // here, just before the row is posted.
  qUsrTMV->BeforePost = [this](TDataSet* D) {
    if (!TipoMovPreenchido(D, "CODCOLIGADA"))
      TipoMovPoe(D, "CODCOLIGADA", CurrentCodColigada());
    if (!TipoMovPreenchido(D, "CODTMV"))
      TipoMovPoe(D, "CODTMV", CodigoAtual());
    if (!TipoMovPreenchido(D, "CODUSUARIO"))
      throw Exception(QStringLiteral("O usuário deve ser informado."));
  };
  // Here the keys are rewritten on each post, and not just when empty, so the row takes the code
  // the header has at that moment.
  qTtmvTipoDoc->BeforePost = [this](TDataSet* D) {
    TipoMovPoe(D, "CODCOLIGADA", CurrentCodColigada());
    TipoMovPoe(D, "CODTMV", CodigoAtual());
  };
  // ReabreCompanheiras reopens qConsist as the header moves, and the list of formulas is read
  // again along with it. The list is closed first so that the company bound here takes effect.
  qConsist->AfterOpen = [this](TDataSet*) {
    if (qFormulas->Active())
      qFormulas->Close();
    TipoMovParam(qFormulas, QStringLiteral("CODCOLIGADA"), CurrentCodColigada());
    try {
      qFormulas->Open();
    } catch (const EDatabaseError&) {
      // the list of formulas stays closed
    }
  };
}

// A change made in a companion row alone still puts the header into edit, so it can be cancelled
// together with the header. AfterInsert is used for new rows, so an insert refused in BeforeInsert
// leaves the header as it was.
void TdmTipoMov::LigaCompanheira(TQXSQuery* Q)
{
  Q->BeforeEdit = [this](TDataSet*) { PoeCabecalhoEmEdicao(); };
  Q->BeforeDelete = [this](TDataSet*) { PoeCabecalhoEmEdicao(); };
  Q->AfterInsert = [this](TDataSet*) { PoeCabecalhoEmEdicao(); };
}

// Splits the numbering in two steps: BeforeInsert checks the limit and finds the next number while
// the new row does not exist yet, and OnNewRecord writes that number with the keys and the letter
// in Tipo.
void TdmTipoMov::LigaTributos(TQXSQuery* Q, const QString& Tipo)
{
  Q->BeforeInsert = [this, Q, Tipo](TDataSet*) {
    if (!qPar->Active()) {
      TipoMovParam(qPar, QStringLiteral("CODCOLIGADA"), CurrentCodColigada());
      Segura(qPar);
    }
    TField* max = qPar->FindField(Tipo == u"M" ? QStringLiteral("NUMMAXTRIBMOV") : QStringLiteral("NUMMAXTRIBITEM"));
    // With a limit of 3 and three rows present, 3 >= 3 stops the fourth. A null limit or an absent
    // parameter row means no limit. Abort ends the insert without a message.
    if (max && !qPar->IsEmpty() && !max->IsNull() && Q->RecordCount() >= max->AsInteger())
      Abort();
    if (TTMV->State() == dsInsert)
      throw Exception(QStringLiteral("O Tipo de Movimento ainda não está salvo "));
    // the next number among the rows the dataset shows, those not yet written included
    int maior = 0;
    Q->RecordCount();  // every row read
    // SetDisplayRecord makes the field reads answer from row i, and the -1 after the loop returns
    // them to the current row. Numbers 1, 2 and 5 give 6 as the next one, so gaps are not filled;
    // an empty dataset gives 1.
    for (int i = 0; i < Q->LoadedRecordCount(); ++i) {
      Q->SetDisplayRecord(i);
      maior = std::max(maior, TipoMovInteiro(Q, "NUMEROSEQUENCIAL"));
    }
    Q->SetDisplayRecord(-1);
    // Kept per dataset, so movement and item taxes are numbered independently.
    FProximoTributo.insert(Q, maior + 1);
  };
  Q->OnNewRecord = [this, Q, Tipo](TDataSet* D) {
    TipoMovPoe(D, "CODCOLIGADA", CurrentCodColigada());
    TipoMovPoe(D, "NUMEROSEQUENCIAL", FProximoTributo.value(Q, 1));
    TipoMovPoe(D, "CODTMV", CodigoAtual());
    TipoMovPoe(D, "APLICACAOFRM", QStringLiteral("T"));
    TipoMovPoe(D, "ITEMOUMOVIMENTO", Tipo);
  };
  // The validators hang on the field objects, so they are attached again on each opening, when
  // those objects are there to be found.
  Q->AfterOpen = [this, Q, Tipo](TDataSet*) {
    if (TField* f = Q->FindField(QStringLiteral("CODTRB")))
      f->OnValidate = [this, Tipo](TField* Campo) { ConfereTributoRepetido(Campo, Tipo); };
    if (TField* f = Q->FindField(QStringLiteral("ACHARALIQUOTA")))
      f->OnValidate = [this, Q](TField*) { ConfereBuscaAliquota(Q); };
  };
  // The search rule is checked again on posting because it depends on two fields: changing CODTRB
  // after ACHARALIQUOTA does not run the validator of the latter.
  Q->BeforePost = [this](TDataSet* D) {
    TipoMovPoe(D, "CODTMV", CodigoAtual());
    ConfereBuscaAliquota(D);
  };
}

// Searches the stored rows first and then the loaded ones, since a row waiting in the cache is not
// yet in the table. Tipo keeps the searches apart: the same tribute may occur once for the
// movement and once for the items.
void TdmTipoMov::ConfereTributoRepetido(TField* Campo, const QString& Tipo)
{
  const QString codigo = Campo->AsString();
  if (codigo.isEmpty())
    return;
  const QString repetido = QStringLiteral("Um Código de Tributo foi cadastrado com valor repetido!");
  TDataSet* d = Campo->DataSet();
  // Returning a row to its stored code is no repetition; without this test the query below would
  // find the row itself and refuse the value.
  if (d->State() == dsEdit && Campo->OldValue().toString() == codigo)
    return;
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM TTRBTMV WHERE CODCOLIGADA = :1 AND CODTMV = :2 AND ITEMOUMOVIMENTO = :3 "
                               "AND CODTRB = :4"),
                {CurrentCodColigada(), CodigoAtual(), Tipo, codigo}))
    throw Exception(repetido);
  // rows of the dataset not yet written
  bool achou = false;
  for (int i = 0; i < d->LoadedRecordCount() && !achou; ++i) {
    // The row being validated would match itself.
    if (i == d->CurrentRecordIndex())
      continue;
    d->SetDisplayRecord(i);
    // the field itself answers the value being validated
    achou = d->GetFieldValue(Campo).toString() == codigo;
  }
  // Goes back to the current row before the exception below can leave the method, so the screen
  // does not keep reading another record.
  d->SetDisplayRecord(-1);
  if (achou)
    throw Exception(repetido);
}

// Restricts the value "R" alone: it needs a tribute whose TipoTribFisc is 3. A tribute that the
// cache does not know is refused too, and so is an empty one that is not found there.
void TdmTipoMov::ConfereBuscaAliquota(TDataSet* DataSet)
{
  if (TipoMovTexto(DataSet, "ACHARALIQUOTA") != u"R")
    return;
  const TCacheTributoItem* trb = GetTributoCache(TipoMovTexto(DataSet, "CODTRB"));
  if (!trb || trb->TipoTribFisc != u"3")
    throw Exception(QStringLiteral("Só se deve buscar a Alíquota no Projeto se a Sigla do Tributo for ISS. "));
}

// Acts on a browsing header and leaves a running edit or insert alone, which also ends the mutual
// calls with the header's AfterEdit. An empty header is skipped because Edit would start a new
// type there.
void TdmTipoMov::PoeCabecalhoEmEdicao()
{
  if (!FCancelando && TTMV->Active() && TTMV->State() == dsBrowse && !TTMV->IsEmpty())
    TTMV->Edit();
}

// Binds the key before opening each child. ReabreCompanheiras does so for the companions, and
// Segura then registers them for release when the header closes.
void TdmTipoMov::AbreFilhos()
{
  for (TQXSQuery* q : {TitmTMV, TTMVEXT}) {
    q->Close();
    ParametrosFilho(q);
    Segura(q);
  }
  ReabreCompanheiras();
  for (TQXSQuery* q : {qTrbTmv, qTrbItmTmv, qSerieTmv, qTtmvTipoDoc, qStatusLotePrdTmv, qMovFatDefault, qUsrTMV,
                       qConsist, qTmvFaturamento})
    Segura(q);
  AtualizaObrigatorios();
}

// Registers a dataset once, so that each ActivateDataSets has a single matching DeactivateDataSets
// in SoltaSegurados. The final test reopens a dataset that was registered earlier and closed
// since.
void TdmTipoMov::Segura(TDataSet* DataSet)
{
  if (!FSegurados.contains(DataSet)) {
    ActivateDataSets({DataSet});
    FSegurados << DataSet;
  }
  if (!DataSet->Active())
    DataSet->Open();
}

void TdmTipoMov::SoltaSegurados()
{
  // The list is copied and cleared first, so a call that comes back here during the release finds
  // nothing to release twice. The datasets go in the reverse order of their registration, and a
  // QPointer turned null marks one already destroyed.
  const QList<QPointer<TDataSet>> segurados = FSegurados;
  FSegurados.clear();
  for (auto i = segurados.crbegin(); i != segurados.crend(); ++i)
    if (!i->isNull())
      DeactivateDataSets({i->data()});
}

// Reads the companions again for the code the header now shows. A query with an open edit or
// cached changes is skipped, because closing it would lose them.
void TdmTipoMov::ReabreCompanheiras()
{
  for (TQXSQuery* q : {qTrbTmv, qTrbItmTmv, qSerieTmv, qTtmvTipoDoc, qStatusLotePrdTmv, qMovFatDefault, qUsrTMV,
                       qConsist, qTmvFaturamento}) {
    if (TipoMovEditando(q) || q->UpdatesPending())
      continue;
    q->Close();
    ParametrosFilho(q);
    q->Open();
  }
}

// Code 3 of the list is offered only to types that begin with "3.2": "3.2.01" removes the filter,
// and "2.1.05" hides that row. The list belongs to the lookup module, so the filter affects its
// other users as well.
void TdmTipoMov::FiltraListaContrato()
{
  TdmMedulonLk* lk = dmMedulonLk();
  TDataSet* lista = lk ? lk->Lista(QStringLiteral("LookIntegrCnt")) : nullptr;
  if (!lista)
    return;
  const bool transferencia = CodigoAtual().left(3) == u"3.2";
  lista->SetFilter(transferencia ? QString() : QStringLiteral("CODIGO <> '3'"));
  lista->SetFiltered(!transferencia);
}

void TdmTipoMov::RefazListasOrcamento()
{
  TdmMedulonLk* lk = dmMedulonLk();
  if (!lk)
    return;
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (TDataSet* aviso = lk->Lista(QStringLiteral("LookAviso"))) {
    // The lists are rebuilt each time the header opens under the new budget control, so they are
    // emptied first; otherwise the rows would repeat.
    TdmMedulonLk::LimpaTabela(aviso);
    TdmMedulonLk::AdicionaLinha(aviso, QStringLiteral("A"), QStringLiteral("Avisa"));
    TdmMedulonLk::AdicionaLinha(aviso, QStringLiteral("B"), QStringLiteral("Barra"));
    TdmMedulonLk::AdicionaLinha(aviso, QStringLiteral("L"), QStringLiteral("Bloqueia"));
  }
  if (TDataSet* efeito = lk->Lista(QStringLiteral("LookEfeitoOrcamento"))) {
    // A blank description falls back to a fixed name: with no name for the first optional budget,
    // code M reads "Aumenta Opcional 1".
    auto nome = [](const QString& Descricao, const char* Padrao) {
      return Descricao.isEmpty() ? QString::fromUtf8(Padrao) : Descricao;
    };
    const QString real = nome(par ? par->DescricaoOrcamentoReal() : QString(), "Real");
    const QString op1 = nome(par ? par->DescricaoOrcamentoOpcional1() : QString(), "Opcional 1");
    const QString op2 = nome(par ? par->DescricaoOrcamentoOpcional2() : QString(), "Opcional 2");
    TdmMedulonLk::LimpaTabela(efeito);
    // The codes go in pairs of increase and decrease: A and D for the real budget, M and P for the
    // first optional one, T and C for the second.
    TdmMedulonLk::AdicionaLinha(efeito, QStringLiteral("N"), QStringLiteral("Nenhum Efeito"));
    TdmMedulonLk::AdicionaLinha(efeito, QStringLiteral("A"), QStringLiteral("Aumenta %1").arg(real));
    TdmMedulonLk::AdicionaLinha(efeito, QStringLiteral("D"), QStringLiteral("Diminui %1").arg(real));
    TdmMedulonLk::AdicionaLinha(efeito, QStringLiteral("M"), QStringLiteral("Aumenta %1").arg(op1));
    TdmMedulonLk::AdicionaLinha(efeito, QStringLiteral("P"), QStringLiteral("Diminui %1").arg(op1));
    TdmMedulonLk::AdicionaLinha(efeito, QStringLiteral("T"), QStringLiteral("Aumenta %1").arg(op2));
    TdmMedulonLk::AdicionaLinha(efeito, QStringLiteral("C"), QStringLiteral("Diminui %1").arg(op2));
  }
}

void TdmTipoMov::DefaultsEntrada() { DefaultsFamilia(true); }

void TdmTipoMov::DefaultsSaida() { DefaultsFamilia(false); }

// Writes straight into the header, which therefore has to be in edit or insert already. It runs
// over the defaults of OnNewRecord and replaces those both set.
void TdmTipoMov::DefaultsFamilia(bool Entrada)
{
  TDataSet* d = TTMV;
  // Portugal gets no mask, in line with AtualizaObrigatorios, which does not require one there.
  TipoMovPoe(d, "MASCARANUMEROMOV", EhPortugal() ? QVariant() : QVariant(QStringLiteral("######")));
  TipoMovPoe(d, "TIPOEMITENTE", Entrada ? QStringLiteral("F") : QStringLiteral("E"));
  TipoMovPoe(d, "TIPODESTIN", Entrada ? QStringLiteral("E") : QStringLiteral("C"));
  TipoMovPoe(d, "TIPOIDENTIFIC", QStringLiteral("A"));
  TipoMovPoe(d, "EDICAONUMEROMOV", QStringLiteral("E"));
  TipoMovPoe(d, "EDICAOSERIE", QStringLiteral("E"));
  TipoMovPoe(d, "NOMESUBTOTAL", QStringLiteral("Subtotal: "));
  TipoMovPoe(d, "USATRBMOV", 0);
  TipoMovPoe(d, "FATURA", 0);
  TipoMovPoe(d, "FLAGDATAMOV", QStringLiteral("0"));
  TipoMovPoe(d, "GERAMOVPED", 0);
  TipoMovPoe(d, "CODMOEDA", TipoMovMoedaNacional());
  TipoMovPoe(d, "DATABASEMOV", QStringLiteral("0"));
  TipoMovPoe(d, "CONFITEMPESOZERO", QStringLiteral("N"));
  TipoMovPoe(d, "PAGOURECLAN", Entrada ? QStringLiteral("2") : QStringLiteral("1"));
  TipoMovPoe(d, "NOMELOCALSAIDA", Entrada ? QStringLiteral("Local Entrega") : QStringLiteral("Local de Saída"));
  // Remembered for item rows created later, whose OnNewRecord passes it to DefaultsItem, until the
  // header is posted, cancelled or inserted anew.
  FFamiliaItem = Entrada ? TFamiliaItem::Entrada : TFamiliaItem::Saida;
  // the item row of this type takes the item defaults of its own family
  if (TitmTMV->Active() && TitmTMV->State() == dsInsert)
    DefaultsItem(TitmTMV, FFamiliaItem);
  // Unlike the item defaults above, this also reaches a row that is in edit and not being
  // inserted.
  if (Entrada && TitmTMV->Active() && TipoMovEditando(TitmTMV))
    TipoMovPoe(TitmTMV, "USACONTATO", 0);
}

// Nenhuma means that the family is not chosen yet: the row gets neutral values and the method
// ends. When DefaultsFamilia calls again with a family, its defaults are laid over the neutral
// ones, and columns it does not mention keep their values.
void TdmTipoMov::DefaultsItem(TDataSet* DataSet, TFamiliaItem Familia)
{
  TipoMovPoe(DataSet, "CODCOLIGADA", CurrentCodColigada());
  TipoMovPoe(DataSet, "CODTMV", CodigoAtual());
  if (Familia == TFamiliaItem::Nenhuma) {
    const TCacheParItemGerais* par = ParametrosGeraisAtuais();
    TipoMovPoe(DataSet, "CONSISTIRMAXPRODESERV", 0);
    TipoMovPoe(DataSet, "ZPERMITEANEXO", 0);
    TipoMovPoe(DataSet, "CONTABILIZAPORTOTAL", 0);
    TipoMovPoe(DataSet, "STATUSINICIAL", QStringLiteral("N"));
    // Under the new budget control the column is left untouched instead of being set to "N".
    if (!par || !par->ControlarOrcamentoNovo())
      TipoMovPoe(DataSet, "HABILITAORCAMENTO", QStringLiteral("N"));
    TipoMovPoe(DataSet, "EFEITOSALDOORCA", QStringLiteral("N"));
    TipoMovPoe(DataSet, "APLICACAOFRM", QStringLiteral("T"));
    TipoMovPoe(DataSet, "USACALCULADORA", 0);
    return;
  }
  if (Familia == TFamiliaItem::Entrada)
    NovoItemEntrada(DataSet);
  else
    NovoItemSaida(DataSet);
}

void TdmTipoMov::NovoItemEntrada(TDataSet* DataSet)
{
  // The exit defaults go first because they reset NUMEROMAXIMOIT to null; in the opposite order
  // the 30 would be lost.
  NovoItemSaida(DataSet);
  TipoMovPoe(DataSet, "NUMEROMAXIMOIT", 30);
}

void TdmTipoMov::NovoItemSaida(TDataSet* DataSet)
{
  TipoMovPoe(DataSet, "CODCOLIGADA", CurrentCodColigada());
  TipoMovPoe(DataSet, "CODTMV", CodigoAtual());
  TipoMovPoe(DataSet, "CODCOLCFOCT", CurrentCodColigada());
  TipoMovPoe(DataSet, "NUMEROMAXIMOIT", QVariant());
  TipoMovPoe(DataSet, "QUALCODIGOIT", QStringLiteral("0"));
  TipoMovPoe(DataSet, "INCREMENTAETIQ", 0);
  TipoMovPoe(DataSet, "CADASTRAUNID", 1);
  TipoMovPoe(DataSet, "QUALTIPOUNID", QStringLiteral("V"));
  TipoMovPoe(DataSet, "EDICAOPRECO", QStringLiteral("E"));
  TipoMovPoe(DataSet, "BUSCARPRECOEM", 0);
  TipoMovPoe(DataSet, "USATRBIT", 0);
  TipoMovPoe(DataSet, "NAODESDOBRAR", 0);
  // ZeraEfeitosSaldo writes to TitmTMV whatever dataset was passed in, hence the comparison before
  // calling it.
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (par && par->EstoqueAtivo() && DataSet == TitmTMV)
    ZeraEfeitosSaldo();
}

// Does nothing unless the item row is in edit or insert, so it never opens an edit by itself.
void TdmTipoMov::ZeraEfeitosSaldo()
{
  if (!TitmTMV->Active() || !TipoMovEditando(TitmTMV))
    return;
  TipoMovPoe(TitmTMV, "USAPRATELEIRAIT", 0);
  // Covers EFEITOSALDOA1 to EFEITOSALDOA10. The pointer from constData() refers to a temporary
  // that lives until the call returns, so TipoMovPoe can use it but must not keep it.
  for (int i = 1; i <= 10; ++i)
    TipoMovPoe(TitmTMV, QStringLiteral("EFEITOSALDOA%1").arg(i).toLatin1().constData(), QStringLiteral("N"));
  TipoMovPoe(TitmTMV, "EFEITOSALDOB2", QStringLiteral("N"));
}

// The header has to be in edit or insert before the call, since its fields are assigned at once.
void TdmTipoMov::DefaultsGeracaoTransferencia()
{
  TipoMovPoe(TTMV, "BAIXAGERACAOPED", 1);
  TipoMovPoe(TTMV, "CONFIRMABAIXAPED", 0);
  TipoMovPoe(TTMV, "NAOAGRUPARITENSPED", 1);
  TipoMovPoe(TTMV, "MARCARITENSFATPED", 0);
  TipoMovPoe(TTMV, "GERAMOVAUTOPED", 1);
  // For an existing type the parameter rows are taken into edit, so the item values below can be
  // written. In an insert, the header's AfterInsert has already put them in insert state.
  if (TTMV->State() == dsEdit)
    for (TQXSQuery* q : {TitmTMV, TTMVEXT})
      if (q->Active() && q->State() == dsBrowse && !q->IsEmpty())
        q->Edit();
  if (TitmTMV->Active() && TipoMovEditando(TitmTMV)) {
    TipoMovPoe(TitmTMV, "AFETAESTOQUEAPOSFAT", 1);
    TipoMovPoe(TitmTMV, "EDICAOQUANTIDADE", QStringLiteral("M"));
  }
}

// Sets each flag to true or false from the current values, so a requirement that no longer holds
// is lifted and not just left behind. It has to run again after a change in a column it reads.
void TdmTipoMov::AtualizaObrigatorios()
{
  if (!TTMV->Active())
    return;
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const bool estoque = par && par->EstoqueAtivo();
  const bool portugal = EhPortugal();
  const bool fatura = TipoMovInteiro(TTMV, "FATURA") == 1;
  const QString codigo = CodigoAtual();
  // In the fixed lists "M" stands for Mostra. A field that is merely shown cannot be filled in by
  // the user of the movement, so the type has to provide its value: EDICAONUMEROMOV at "M" makes
  // BUSCARNUMEROMOV required.
  auto edicao = [this](const char* Campo) { return TipoMovTexto(TTMV, Campo) == u"M"; };
  auto ext = [this](const char* Campo) { return TipoMovTexto(TTMVEXT, Campo); };

  TipoMovObrigatorio(TTMV, "BUSCARNUMEROMOV", edicao("EDICAONUMEROMOV"));
  TipoMovObrigatorio(TTMV, "CODRPR", edicao("EDICAOREPR"));
  TipoMovObrigatorio(TTMV, "IDNAT", edicao("EDICAONATUREZA"));
  TipoMovObrigatorio(TTMV, "IDNAT2", edicao("EDICAONATUREZA2"));
  TipoMovObrigatorio(TTMVEXT, "IDNATFORAESTADO", !portugal && edicao("EDICAONATUREZA"));
  TipoMovObrigatorio(TTMVEXT, "IDNATFORAESTADO2", !portugal && edicao("EDICAONATUREZA2"));
  const QString destin = TipoMovTexto(TTMV, "TIPODESTIN");
  // The code is demanded only when TIPODESTIN is C or F; with the "E" that DefaultsFamilia gives
  // to entries it stays optional.
  TipoMovObrigatorio(TTMV, "CODCFODESTIN", edicao("EDICAODESTIN") && (destin == u"C" || destin == u"F"));
  TipoMovObrigatorio(TTMV, "CODCPG", edicao("EDICAOCONDPGTO"));
  for (int i = 1; i <= 4; ++i)
    TipoMovObrigatorio(TTMV, QStringLiteral("CODVEN%1").arg(i).toLatin1().constData(),
                       edicao(QStringLiteral("EDICAOVEN%1").arg(i).toLatin1().constData()));
  for (const char* c : {"EDICAOLAN", "TIPODOCGERADO", "NUMERACAOLAN", "PAGOURECLAN", "DATABASEVENCLAN"})
    TipoMovObrigatorio(TTMV, c, fatura);
  const TPECXParametros* fin = ParametrosPecuno();
  // Missing financial parameters count as no integration, so the field stays optional.
  TipoMovObrigatorio(TTMV, "CONTABILLAN", fatura && fin && fin->IntegracaoQXRatium);
  TipoMovObrigatorio(TTMV, "FLAGDATAMOV", estoque);
  TipoMovObrigatorio(TTMV, "EDICAOLOCALESTOQUE", estoque);
  TipoMovObrigatorio(TTMVEXT, "DATALANCAMENTO", TipoMovInteiro(TitmTMV, "GERAESCRITURACAO") == 1);
  TipoMovObrigatorio(TTMV, "CODFILIAL", estoque && ext("EDICAOFILIAL") == u"M");
  TipoMovObrigatorio(TTMV, "CODLOC", estoque && edicao("EDICAOLOCALESTOQUE"));
  TipoMovObrigatorio(TTMV, "CODTDOLANNF", fatura && TipoMovTexto(TTMV, "TIPODOCGERADO") == u"F");
  TipoMovObrigatorio(TTMV, "CODTDOLANDUP", fatura && ext("BUSCARTIPODOCDUPEM") == u"T");
  // Needs both conditions: "3.2.01" with FATURA at 1 requires the field, and the same code with
  // FATURA at 0 does not.
  TipoMovObrigatorio(TTMV, "TIPOTRANSFFAT", fatura && codigo.startsWith(QLatin1String("3.2")));
  TipoMovObrigatorio(TTMV, "EDITAEVENTOCONT", fatura && TipoMovInteiro(TTMV, "USAREVC") > 0);
  const bool ultimo = UltimoNivel(codigo);
  // Types above the last level can go without these formulas.
  for (const char* c : {"CODFRMLIQUIDO", "CODFRMSUBTOTAL", "CODFRMBRUTO"})
    TipoMovObrigatorio(TTMV, c, ultimo);
  TipoMovObrigatorio(TTMV, "MASCARANUMEROMOV", !portugal);
  // These are item columns, but they depend on the header's EDICAOLOCALSAIDA, so they are set here
  // and not in AtualizaObrigatoriosItem.
  TipoMovObrigatorio(TitmTMV, "CODFILIALSAIDA", edicao("EDICAOLOCALSAIDA"));
  TipoMovObrigatorio(TitmTMV, "CODLOCALSAIDA", edicao("EDICAOLOCALSAIDA"));
}

// Covers the rules that depend on the item row and runs when that row changes. A closed item
// dataset leaves the flags as they are.
void TdmTipoMov::AtualizaObrigatoriosItem()
{
  if (!TitmTMV->Active())
    return;
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const bool estoque = par && par->EstoqueAtivo();
  const bool destino = TipoMovTexto(TitmTMV, "EDICAOLOCALESTOQUEDESTINO") == u"M";
  TipoMovObrigatorio(TitmTMV, "TRBORDENACAO", TipoMovInteiro(TitmTMV, "USAORDENARALIQ") == 1);
  TipoMovObrigatorio(TitmTMV, "CODFILIALDESTINO", destino);
  TipoMovObrigatorio(TitmTMV, "CODLOCDESTINO", estoque && destino);
  TipoMovObrigatorio(TitmTMV, "OPERACAOPRIMPARCELA", TipoMovInteiro(TitmTMV, "VALORPRIMPARCELA") != 0);
  // One of the three switches is enough to free the field: EDITACCUSTO at 1 in the header, the
  // same column at 1 in the item, or USARRATCCU other than 0. It becomes read-only when all of
  // them are off.
  if (TField* f = TitmTMV->FindField(QStringLiteral("USAMASCCCUSTOREDUZIDO")))
    f->ReadOnly = TipoMovInteiro(TTMV, "EDITACCUSTO") != 1 && TipoMovInteiro(TitmTMV, "EDITACCUSTO") != 1 &&
                  TipoMovInteiro(TitmTMV, "USARRATCCU") == 0;
}

// Sets the flag and returns the same answer, so the caller can adapt its controls without testing
// the group again. A closed TTMVEXT or a group of 0 answers false.
bool TdmTipoMov::AtualizaTipoAtendimentoObrigatorio()
{
  const bool grupo = TTMVEXT->Active() && TipoMovInteiro(TTMVEXT, "CODGRUPOATENDIMENTO") != 0;
  TipoMovObrigatorio(TTMVEXT, "CODTIPOATENDIMENTO", grupo);
  return grupo;
}

// Rebuilt on each call, since the rows depend on the first character of the current code: "1.1.01"
// lists 0, 1 and 3, "2.1.01" lists 0, 2 and 4. Other codes list 0 and 2, and so does an empty
// code, whose null character matches neither family.
void TdmTipoMov::PreencheListaHavro()
{
  TQXSWorkTable* t = Lista(QStringLiteral("LookHavro"));
  TdmMedulonLk::LimpaTabela(t);
  const QChar familia = CodigoAtual().isEmpty() ? QChar() : CodigoAtual().at(0);
  QList<QPair<int, QString>> linhas{{0, QStringLiteral("Não Integrado")}};
  if (familia == u'1')
    linhas << qMakePair(1, QStringLiteral("Compra de Imobilizado"))
           << qMakePair(3, QStringLiteral("Retorno de Imobilizado"));
  else if (familia == u'2')
    linhas << qMakePair(2, QStringLiteral("Remessa de Imobilizado"))
           << qMakePair(4, QStringLiteral("Baixa de Imobilizado"));
  else
    linhas << qMakePair(2, QStringLiteral("Remessa de Imobilizado"));
  for (const auto& l : linhas)
    t->AppendRecord({l.first, l.second});
}

void TdmTipoMov::PreencheListaPrecos()
{
  TQXSWorkTable* t = Lista(QStringLiteral("LookPrecoAAtualizar"));
  // Runs each time the header opens, so a list that already has rows is left alone; otherwise the
  // rows would be added twice.
  if (!t->IsEmpty())
    return;
  t->AppendRecord({0, QStringLiteral("Nenhum")});
  if (const TCacheParItemGerais* par = ParametrosGeraisAtuais()) {
    const bool usa[] = {par->UsaPrecoProd1(), par->UsaPrecoProd2(), par->UsaPrecoProd3(), par->UsaPrecoProd4(),
                        par->UsaPrecoProd5()};
    const QString nomes[] = {par->NomeDoPrecoProd1(), par->NomeDoPrecoProd2(), par->NomeDoPrecoProd3(),
                             par->NomeDoPrecoProd4(), par->NomeDoPrecoProd5()};
    // The code is the position of the price, not a running count: with prices 1 and 3 in use the
    // list holds 0, 1, 3 and 9.
    for (int i = 0; i < 5; ++i)
      if (usa[i])
        t->AppendRecord({i + 1, nomes[i]});
  }
  t->AppendRecord({9, QStringLiteral("Cliente/Fornecedor")});
}

void TdmTipoMov::PreencheListaNumeroMov()
{
  TQXSWorkTable* t = Lista(QStringLiteral("LookNumeroMov"));
  // Filled on the first request; later calls find rows and return.
  if (t->IsEmpty())
    ListaNumeracoesMov(t);
}

// An id already present is ignored, so repeated calls add one row. Append brings in the company
// and type code through OnNewRecord and puts the header into edit through AfterInsert.
void TdmTipoMov::IncluiStatusLote(int IdStatus)
{
  if (!qStatusLotePrdTmv->Active() || TemStatusLote(IdStatus))
    return;
  qStatusLotePrdTmv->Append();
  TipoMovPoe(qStatusLotePrdTmv, "IDSTATUS", IdStatus);
  qStatusLotePrdTmv->Post();
}

void TdmTipoMov::ExcluiStatusLote(int IdStatus)
{
  // The test is also what places the cursor: a successful Locate leaves the found row current, and
  // that is the row Delete removes.
  if (qStatusLotePrdTmv->Active() && TemStatusLote(IdStatus))
    qStatusLotePrdTmv->Delete();
}

// Works like IncluiStatusLote, with the code of the target type as the key that may not repeat.
void TdmTipoMov::IncluiFaturamento(const QString& CodTmvFat)
{
  if (!qTmvFaturamento->Active() || TemFaturamento(CodTmvFat))
    return;
  qTmvFaturamento->Append();
  TipoMovPoe(qTmvFaturamento, "CODTMVFAT", CodTmvFat);
  qTmvFaturamento->Post();
}

void TdmTipoMov::ExcluiFaturamento(const QString& CodTmvFat)
{
  // TemFaturamento answers false for a closed dataset and otherwise leaves the cursor on the row
  // to delete.
  if (TemFaturamento(CodTmvFat))
    qTmvFaturamento->Delete();
}

// More than a question: when the code is found, the current row of qTmvFaturamento moves to it.
bool TdmTipoMov::TemFaturamento(const QString& CodTmvFat)
{
  return qTmvFaturamento->Active() && qTmvFaturamento->Locate(QStringLiteral("CODTMVFAT"), CodTmvFat);
}

int TdmTipoMov::QtdeFaturamento() const { return qTmvFaturamento->Active() ? qTmvFaturamento->RecordCount() : 0; }

// Moves the cursor to the row it finds, and ExcluiStatusLote depends on that.
bool TdmTipoMov::TemStatusLote(int IdStatus)
{
  return qStatusLotePrdTmv->Active() && qStatusLotePrdTmv->Locate(QStringLiteral("IDSTATUS"), IdStatus);
}

// Either parameter row can switch this on; a closed dataset counts as off.
bool TdmTipoMov::ControlaLote() const
{
  return (TitmTMV->Active() && TipoMovInteiro(TitmTMV, "CONSISTELOTE") == 1) ||
         (TTMVEXT->Active() && TipoMovInteiro(TTMVEXT, "CARREGALOTEMAISANTIGO") == 1);
}

// Closes the gaps in the numbering of both tax lists: numbers 1, 3 and 4 become 1, 2 and 3. Rows
// that already have the right number are not edited, so a list in order leaves the header out of
// edit.
void TdmTipoMov::RenumeraTributos()
{
  for (TQXSQuery* q : {qTrbItmTmv, qTrbTmv}) {
    if (!q->Active())
      continue;
    // Settles an edit still open on the current row before the loop moves away from it.
    q->CheckBrowseMode();
    int n = 0;
    for (q->First(); !q->Eof(); q->Next()) {
      ++n;
      if (TipoMovInteiro(q, "NUMEROSEQUENCIAL") != n) {
        // Edit puts a browsing header into edit through BeforeEdit, and Post checks the rate
        // search of the row again, so a row that breaks that rule stops the renumbering with an
        // exception.
        q->Edit();
        TipoMovPoe(q, "NUMEROSEQUENCIAL", n);
        q->Post();
      }
    }
    q->First();
  }
}
