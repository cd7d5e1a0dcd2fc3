/*
 * Joins the data module to the movement service: many methods only pass a call on, while others
 * govern how the header is opened, filtered and ordered. The header's BeforeOpen handler rebuilds
 * its statement from the service's type, branch and condition, except while FAberturaPropria is
 * above zero, when the module reopens the statement it already has. The filter methods combine the
 * service's condition with the one saved in FFiltroSalvo and open through AbreMovimentos.
 * LigaCabecalhoServico must run before them, since it creates the filter dataset that IniciaFiltro
 * fills and FiltraPorCodigo reads.
 */
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDDadosApp.h"
#include "MDMovimentoServ.h"
#include "MDMovLookupCalcServices.h"
#include "MDParametros.h"
#include "MDdmLookMov.h"
#include "MDmMovimento.h"
#include "MDuMovUtil.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TTable.h"

namespace {

// Counts the module's own openings of the header, which keep their statement.
class TOpAberturaPropria {
public:
  // A counter, unlike a flag, lets these scopes nest, and the destructor lowers it again even when
  // an open throws.
  explicit TOpAberturaPropria(int& Contador) : FContador(Contador) { ++FContador; }
  ~TOpAberturaPropria() { --FContador; }
  // A copy would lower the counter a second time without having raised it.
  TOpAberturaPropria(const TOpAberturaPropria&) = delete;
  TOpAberturaPropria& operator=(const TOpAberturaPropria&) = delete;

private:
  int& FContador;
};

// Types 1 and 0 form a pair: with UsaAprovacao they ask whether a TMOVAPROVA row exists or not,
// otherwise whether the last attendance has status F or C. Type 2 ignores UsaAprovacao and accepts
// status A on any attendance of the movement. Another type gives an empty text, which
// FiltraAprovacao takes as no condition. The text names TMOV directly, so the statement around it
// must expose the header under that name.
QString OpCondicaoAprovacao(int Tipo, bool UsaAprovacao)
{
  const QString aprova = QStringLiteral(
      "EXISTS (SELECT 1 FROM TMOVAPROVA WHERE TMOVAPROVA.CODCOLIGADA = TMOV.CODCOLIGADA AND "
      "TMOVAPROVA.IDMOV = TMOV.IDMOV)");
  // Only the highest attendance code counts. A movement without attendances gets a null MAX, which
  // equals nothing, so it matches neither F nor C.
  const QString ultimoAtendimento = QStringLiteral(
      "EXISTS (SELECT 1 FROM HATENDIMENTOEXT WHERE HATENDIMENTOEXT.CODCOLIGADA = TMOV.CODCOLIGADA AND "
      "HATENDIMENTOEXT.CODSTATUS = '%1' AND HATENDIMENTOEXT.CODATENDIMENTO = (SELECT "
      "MAX(TMOVATEND.CODATENDIMENTO) FROM TMOVATEND WHERE TMOVATEND.IDMOV = TMOV.IDMOV AND "
      "TMOVATEND.CODCOLIGADA = TMOV.CODCOLIGADA))");
  switch (Tipo) {
  case 1: return u' ' + (UsaAprovacao ? aprova : ultimoAtendimento.arg(u'F')) + u' ';
  case 0: return u' ' + (UsaAprovacao ? QStringLiteral("NOT ") + aprova : ultimoAtendimento.arg(u'C')) + u' ';
  case 2:
    return QStringLiteral(
        " EXISTS (SELECT 1 FROM HATENDIMENTOEXT WHERE HATENDIMENTOEXT.CODCOLIGADA = "
        "TMOV.CODCOLIGADA AND HATENDIMENTOEXT.CODSTATUS = 'A' AND HATENDIMENTOEXT.CODATENDIMENTO IN "
        "(SELECT TMOVATEND.CODATENDIMENTO FROM TMOVATEND WHERE TMOVATEND.IDMOV = TMOV.IDMOV AND "
        "TMOVATEND.CODCOLIGADA = TMOV.CODCOLIGADA)) ");
  default: return QString();
  }
}

}  // namespace

void TdmMovimento::LigaCabecalhoServico()
{
  FFiltroMovimento = new TClientDataSet(this);
  FFiltroMovimento->SetName(QStringLiteral("cdsFiltroMovimento"));
  FFiltroMovimento->FieldDefs()->Add(QStringLiteral("CODTMV"), ftString, 10);
  FFiltroMovimento->FieldDefs()->Add(QStringLiteral("CODFILIAL"), ftSmallint);
  FPorNome.insert(QStringLiteral("CDSFILTROMOVIMENTO"), FFiltroMovimento);
  // opened by the service, the header reads the service's type, branch and condition
  TDataSet* cab = TMov();
  // The earlier handler is kept and runs last, when the statement and its parameters are already
  // final.
  const TDataSetNotifyEvent antes = cab->BeforeOpen;
  cab->BeforeOpen = [this, antes](TDataSet* D) {
    TMovimentoServ* s = Serv();
    // The statement is left untouched for the module's own openings, and also while the service
    // has no type loaded to select by.
    if (FAberturaPropria == 0 && s && s->TipoCarregado()) {
      auto* q = static_cast<TQXSQuery*>(D);
      QString ordem;
      // The ordering has to be read before SetSQLText replaces the statement that holds it; it is
      // put back afterwards with its columns qualified.
      GetSQLOrderBy(q, ordem);
      // an empty condition opens every movement of the type and branch
      QString condicao = QStringLiteral("CODTMV = :CODTMV AND CODFILIAL = :CODFILIAL");
      // The parentheses keep an OR inside the condition from escaping the type and branch: "A = 1
      // OR B = 2" must not bring in movements of other types.
      if (!s->GetFiltroMov().trimmed().isEmpty())
        condicao += QStringLiteral(" AND (%1)").arg(s->GetFiltroMov());
      q->SetSQLText(SQLCabecalho(condicao));
      if (!ordem.isEmpty())
        SetSQLOrderBy(q, TMovimentoServ::QualificaCabecalho(ordem));
      // Parameters are filled after the text is set, since they belong to the new statement.
      // CODCOLIGADA is not part of the condition built here, so the text from SQLCabecalho has to
      // carry it.
      q->Params()->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(s->GetCodColigada());
      q->Params()->ParamByName(QStringLiteral("CODTMV"))->SetValue(s->GetCodTmv());
      q->Params()->ParamByName(QStringLiteral("CODFILIAL"))->SetValue(s->GetCodFilial());
      // The module's own copies follow what is really being opened.
      FCodTmv = s->GetCodTmv();
      FCodFilial = s->GetCodFilial();
      FIdMovFiltro = 0;
    }
    if (antes)
      antes(D);
  };
}

// Throws instead of returning null, so the methods that pass calls on can use the result without a
// test.
TMovimentoServ* TdmMovimento::Serv() const
{
  auto* s = dynamic_cast<TMovimentoServ*>(FServico.get());
  if (!s)
    throw Exception(QStringLiteral("O serviço de movimentos não está disponível."));
  return s;
}

// The company comes from the application data, so unlike the branch below it can be read without a
// movement service.
int TdmMovimento::GetCodColigada() const { return MdDadosApp()->GetCodColigada(); }
int TdmMovimento::GetCodFilial() const { return Serv()->GetCodFilial(); }
QString TdmMovimento::GetNomeTmv() const { return Serv()->GetNomeTmv(); }
QString TdmMovimento::GetNomeFilial() const { return Serv()->GetNomeFilial(); }
QString TdmMovimento::GetFiltroMov() const { return Serv()->GetFiltroMov(); }
bool TdmMovimento::GetModoProcessamento() const { return Serv()->GetModoProcessamento(); }
void TdmMovimento::SetModoProcessamento(bool Ligado) { Serv()->SetModoProcessamento(Ligado); }
bool TdmMovimento::EmInclusao() const { return Serv()->Incluindo(); }
bool TdmMovimento::GetPermiteAlterarItens() const { return Serv()->PermiteAlterarItens(); }
void TdmMovimento::SetPermiteAlterarItens(bool Valor) { Serv()->SetPermiteAlterarItens(Valor); }

bool TdmMovimento::GetRegerarFinanceiro()
{
  // The service holds the real answer; the member is only a copy refreshed at each reading.
  FRegerarFinanceiro = Serv()->RegeraFinanceiro();
  return FRegerarFinanceiro;
}

void TdmMovimento::SetRegerarFinanceiro(bool Valor)
{
  // The service goes first: if it throws, the module's copy keeps its old value.
  Serv()->SetRegeraFinanceiro(Valor);
  FRegerarFinanceiro = Valor;
}

void TdmMovimento::SetRecontabilizar(bool Valor)
{
  Serv()->SetRecontabilizar(Valor);
  FRecontabilizar = Valor;
}

void TdmMovimento::AbreMovimentos(const QString& CodTmv, int CodFilial, bool Forcar, const QString& Filtro)
{
  Serv()->AbreMovimentos(CodTmv, CodFilial, Forcar, Filtro);
}

void TdmMovimento::DefineClasse(const QString& Classe, const QString& Mascara)
{
  TdmLookMov* look = dmLookMov();
  if (!look)
    throw Exception(QStringLiteral("Módulo de consultas de movimentos não criado."));
  look->AbreLookTmv(Classe, Mascara, MdDadosApp()->GetCodUsuario());
  TClientDataSet* filiais = look->Lista(QStringLiteral("cdsLookFilial"));
  // Closed first so the branches are read again for the class just applied, even when the list was
  // already open.
  filiais->Close();
  filiais->Open();
}

void TdmMovimento::IniciaFiltro()
{
  // The dataset is created once and then reused; each call appends a record that stays pending for
  // the user to change or CancelaFiltro to drop.
  if (!FFiltroMovimento->Active())
    FFiltroMovimento->CreateDataSet();
  FFiltroMovimento->Append();
  TField* filial = FFiltroMovimento->FieldByName(QStringLiteral("CODFILIAL"));
  // The branch must accept a value here even if it was made read-only before.
  filial->ReadOnly = false;
  filial->SetAsInteger(Serv()->GetCodFilial());
  FFiltroMovimento->FieldByName(QStringLiteral("CODTMV"))->SetAsString(Serv()->GetCodTmv());
}

void TdmMovimento::CancelaFiltro()
{
  if (FFiltroMovimento->Active())
    FFiltroMovimento->Cancel();
}

// Takes type and branch from the filter record, so IniciaFiltro must have run first.
void TdmMovimento::FiltraPorCodigo(const QString& Filtro)
{
  AbreMovimentos(FFiltroMovimento->FieldByName(QStringLiteral("CODTMV"))->AsString(),
                 FFiltroMovimento->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), true, Filtro);
  // "#" means that nothing is saved. It differs from an empty text, which is a saved condition
  // that selects everything. The next FiltraAprovacao will therefore take the condition just
  // opened as its base.
  FFiltroSalvo = QStringLiteral("#");
}

void TdmMovimento::FiltraAprovacao(int Tipo)
{
  TMovimentoServ* s = Serv();
  const QString atual = s->GetFiltroMov();
  // Saved only on the first approval filter, so changing the type replaces the approval part
  // instead of piling up. From "A = 1", type 1 gives "(A = 1) AND EXISTS ..." and a following type
  // 0 gives "(A = 1) AND NOT EXISTS ...", when approval is in use.
  if (FFiltroSalvo == QLatin1String("#"))
    FFiltroSalvo = atual;
  const TTMV* tmv = GetTmv();
  const TTMVItem* usa = tmv ? tmv->ProcuraCampo(QStringLiteral("USARAPROVACAO")) : nullptr;
  // A missing type, a missing parameter and a null one all count as approval not in use.
  const QString condicao = OpCondicaoAprovacao(Tipo, usa && !usa->Nulo() && usa->GetAsInteger() != 0);
  QString filtro = condicao;
  // without an approval condition the saved one stands alone
  if (!FFiltroSalvo.isEmpty())
    filtro = condicao.isEmpty() ? FFiltroSalvo : u'(' + FFiltroSalvo + QStringLiteral(") AND ") + condicao;
  // The code of the loaded type record is preferred; the service's code serves when that record or
  // its value is missing.
  const TTMVItem* codigo = tmv ? tmv->ProcuraCampo(QStringLiteral("CODTMV")) : nullptr;
  AbreMovimentos(codigo && !codigo->Nulo() ? codigo->GetAsString() : s->GetCodTmv(), s->GetCodFilial(), true, filtro);
}

void TdmMovimento::RestauraFiltro()
{
  TMovimentoServ* s = Serv();
  // With nothing saved, the service's current condition is opened again, so the call then works as
  // a plain refresh.
  const QString filtro = FFiltroSalvo != QLatin1String("#") ? FFiltroSalvo : s->GetFiltroMov();
  AbreMovimentos(s->GetCodTmv(), s->GetCodFilial(), true, filtro);
  // Cleared only after the opening; if that throws, the saved condition is still there for another
  // try.
  FFiltroSalvo = QStringLiteral("#");
}

void TdmMovimento::AtualizaMov()
{
  TDataSet* cab = TMov();
  // The key has to be read before Close, which takes the current record away. An empty or closed
  // header leaves it null and skips the Locate below.
  const QVariant id =
      cab->Active() && !cab->IsEmpty() ? cab->FieldByName(QStringLiteral("IDMOV"))->Value() : QVariant();
  {
    // Keeps the BeforeOpen handler from rebuilding the statement, so the same selection is read
    // again. The inner block ends the count before the Locate.
    const TOpAberturaPropria propria(FAberturaPropria);
    cab->Close();
    cab->Open();
  }
  if (!id.isNull())
    cab->Locate(QStringLiteral("IDMOV"), id);
}

bool TdmMovimento::TemPagamentos()
{
  TDataSet* p = DataSetPorNome(QStringLiteral("TPagamento"));
  // Opened only when needed and left open afterwards; if it was already open, the answer comes
  // from the rows it holds.
  if (!p->Active())
    p->Open();
  return !p->IsEmpty();
}

void TdmMovimento::ListaCamposTMov(QString& Campos)
{
  QString ordem;
  GetSQLOrderBy(TMov(), ordem);
  Campos.clear();
  // Takes the pieces that start at "TMOV" and run to the next semicolon, and skips columns of
  // other tables: "TCFO.NOME;TMOV.IDMOV;TMOV.SERIE" gives "TMOV.IDMOV,TMOV.SERIE". Moving on to
  // the end of each piece is what lets the loop finish.
  for (qsizetype de = ordem.indexOf(QLatin1String("TMOV")); de >= 0; de = ordem.indexOf(QLatin1String("TMOV"), de)) {
    qsizetype ate = ordem.indexOf(u';', de);
    if (ate < 0)
      ate = ordem.size();
    Campos += ordem.mid(de, ate - de).trimmed() + u',';
    de = ate;
  }
  // Each piece was added with a comma after it, so the last one is removed; an empty list has none
  // to remove.
  Campos.chop(Campos.endsWith(u',') ? 1 : 0);
}

void TdmMovimento::GetOrdenacao(TDataSet* DataSet, QString& Colunas)
{
  Colunas.clear();
  // Client datasets and tables keep their order in index fields, so they are tried before falling
  // back to the statement's ORDER BY. A null dataset leaves the columns empty.
  if (auto* c = dynamic_cast<TClientDataSet*>(DataSet))
    Colunas = c->IndexFieldNames();
  else if (auto* t = dynamic_cast<TTable*>(DataSet))
    Colunas = t->IndexFieldNames();
  else if (DataSet)
    GetSQLOrderBy(DataSet, Colunas);
}

void TdmMovimento::SetOrdenacao(TDataSet* DataSet, const QString& Colunas)
{
  // Only queries are reordered here; other datasets, and null, are ignored without an error.
  auto* q = dynamic_cast<TQXSQuery*>(DataSet);
  if (!q)
    return;
  QString antigas;
  GetSQLOrderBy(q, antigas);
  // An unchanged ordering returns early and spares the query a reopening.
  if (antigas == Colunas)
    return;
  const bool aberta = q->Active();
  // Declared outside the try so that it also covers the reopening in the catch, and the header
  // keeps its statement in both cases.
  const TOpAberturaPropria propria(FAberturaPropria);
  try {
    SetSQLOrderBy(q, Colunas);
    // A successful change leaves the query open even if it was closed before, while the recovery
    // below reopens it only if it was open.
    if (!q->Active())
      q->Open();
  } catch (...) {
    // an ordering the query refuses leaves the old one, silently
    try {
      SetSQLOrderBy(q, antigas);
      if (aberta && !q->Active())
        q->Open();
    } catch (...) {
    }
  }
}

void TdmMovimento::DescricaoMensagem(QString& Descricao)
{
  // The empty text is the default handed to the lookup for when it has no value to return.
  Descricao = ExecSQLValor(QStringLiteral("SELECT DESCRICAOMEMO FROM TMEN(NOLOCK) WHERE CODCOLIGADA=:1 AND CODMEN=:2"),
                           {GetCodColigada(), TMov()->FieldByName(QStringLiteral("CODMEN"))->Value()}, QString())
                  .toString();
}

// Same lookup as DescricaoMensagem, keyed by the header's second message code.
void TdmMovimento::DescricaoMensagem2(QString& Descricao)
{
  Descricao = ExecSQLValor(QStringLiteral("SELECT DESCRICAOMEMO FROM TMEN(NOLOCK) WHERE CODCOLIGADA=:1 AND CODMEN=:2"),
                           {GetCodColigada(), TMov()->FieldByName(QStringLiteral("CODMEN2"))->Value()}, QString())
                  .toString();
}

void TdmMovimento::CampoNomeFilial(QString& Campo)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Only the setting "N" selects NOME; other values, and missing parameters, fall to NOMEFANTASIA.
  Campo = p && p->CampoDescreveFilial() == QLatin1String("N") ? QStringLiteral("NOME") : QStringLiteral("NOMEFANTASIA");
}

void TdmMovimento::ProcessaMovimentos(TSelectionList* Lista) { Serv()->ProcessaMovimentos(Lista); }
// The caller owns the returned list; the one passed in remains a plain pointer.
std::unique_ptr<TSelectionList> TdmMovimento::MovimentosSemCupom(TSelectionList* Lista)
{
  return Serv()->MovimentosSemCupom(Lista);
}
void TdmMovimento::AplicaFatorPreco(Currency Fator) { Serv()->AplicaFatorPreco(Fator); }
void TdmMovimento::AplicaFatorQuantidade(Currency Fator) { Serv()->AplicaFatorQuantidade(Fator); }
void TdmMovimento::AplicaDataEntrega(const QDate& Data) { Serv()->AplicaDataEntrega(Data); }
void TdmMovimento::AplicaRegistroExportacao(const QString& Registro, const QDate& Data)
{
  Serv()->AplicaRegistroExportacao(Registro, Data);
}
void TdmMovimento::AplicaDescontoItens(const QString& TipoProduto, const QString& Modo, Currency Valor)
{
  Serv()->AplicaDescontoItens(TipoProduto, Modo, Valor);
}
void TdmMovimento::AgrupaItensRepetidos() { Serv()->AgrupaItensRepetidos(); }
bool TdmMovimento::LocalizaItem(int IdMov, int NSeqItmMov) const { return Serv()->LocalizaItem(IdMov, NSeqItmMov); }
bool TdmMovimento::LocalizaItemProduto(int IdMov, int IdPrd) const { return Serv()->LocalizaItemProduto(IdMov, IdPrd); }
bool TdmMovimento::LocalizaLoteItem(int IdMov, int NSeqItmMov, int IdLote) const
{
  return Serv()->LocalizaLoteItem(IdMov, NSeqItmMov, IdLote);
}
void TdmMovimento::LocalizaTributoMov(int IdMov, const QString& CodTrb) const
{
  Serv()->LocalizaTributoMov(IdMov, CodTrb);
}
void TdmMovimento::LocalizaTributoItem(int IdMov, int NSeqItmMov, const QString& CodTrb) const
{
  Serv()->LocalizaTributoItem(IdMov, NSeqItmMov, CodTrb);
}
void TdmMovimento::RenumerarItens() { Serv()->RenumerarItens(); }
void TdmMovimento::AjustaFormatoPreco() { Serv()->AjustaFormatoPreco(); }
void TdmMovimento::SetFiltraDetalhesItem(bool Ligado) { Serv()->SetFiltraDetalhesItem(Ligado); }
void TdmMovimento::AtualizaObrigatoriedades() { Serv()->AtualizaObrigatoriedades(); }
// What runs is the service's AtualizaObrigatoriedadesItem; RenumerarItens reaches a different
// service method.
void TdmMovimento::NumeraItens() { Serv()->AtualizaObrigatoriedadesItem(); }
void TdmMovimento::AtivaDataSets() { Serv()->AtivaDataSets(); }
void TdmMovimento::DesativaDataSets() { Serv()->DesativaDataSets(); }
void TdmMovimento::AtualizaDataSetsContexto(bool IncluiCabecalho) { Serv()->AtualizaDataSetsContexto(IncluiCabecalho); }
bool TdmMovimento::PodeAlterarFinanceiro() { return Serv()->PodeAlterarFinanceiro(); }
bool TdmMovimento::PodeAlterarContabilidade() { return Serv()->PodeAlterarContabilidade(); }
void TdmMovimento::AbreMovimentosTipoFilial(const QString& CodTmv, int CodFilial)
{
  Serv()->AbreMovimentosTipoFilial(CodTmv, CodFilial);
}
void TdmMovimento::SetContextoLista(const QString& Classe, const QString& Mascara, const QString& Mensagem)
{
  Serv()->SetContextoLista(Classe, Mascara, Mensagem);
}
void TdmMovimento::AbreItensVisao(bool Abre)
{
  auto* d = qobject_cast<TQXSQuery*>(DataSet(mcTItensVisao));
  // A view without a statement has nothing to run, so it is neither opened nor closed; the same
  // goes for a dataset that is missing or is not a query.
  if (!d || d->SQL.isEmpty())
    return;
  if (Abre)
    d->Open();
  else
    d->Close();
}
Currency TdmMovimento::GetValorBaseFinanceiro() const { return Serv()->ValorBaseFinanceiro(); }
TMDContabil* TdmMovimento::GetContabil() const { return Serv()->Contabil(); }
void TdmMovimento::InsereItemOutroMov(int IdMov, int NSeqItmMov, double Preco)
{
  Serv()->InsereItemOutroMov(IdMov, NSeqItmMov, Preco);
}
bool TdmMovimento::MovimentoOutroInserido(int IdMov) const { return Serv()->MovimentoOutroInserido(IdMov); }
bool TdmMovimento::ItemOutroMovInserido(int NSeqItmMovAtual) const
{
  return Serv()->ItemOutroMovInserido(NSeqItmMovAtual);
}
// The leading :: reaches the free function of the same name, which also needs the current movement
// type.
void TdmMovimento::CodigoProdutoPorTipo(QString& Campo) const { ::CodigoProdutoPorTipo(GetTmv(), Campo); }
// Without the leading :: this method would call itself without end.
void TdmMovimento::CampoDescricaoProduto(QString& Campo) const { ::CampoDescricaoProduto(Campo); }
void TdmMovimento::TipoProdutoTexto(const QString& Codigo, QString& Texto) const
{
  // Called on the class itself, so the text is available without LookupCalc creating the service
  // or resolving a database.
  Texto = TMovLookupCalcServices::TipoProdutoTexto(Codigo);
}
