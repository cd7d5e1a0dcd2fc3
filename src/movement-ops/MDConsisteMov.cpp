/*
 * Applies a movement type's settings to a movement's header and items: it fills in withholding
 * taxes, base stock location, service municipality and complement rows, and refuses values that
 * the settings do not allow. The settings come from the type's fields as text or integer, products
 * come from the product cache, and queries are bound to the current coligada. The validators throw
 * an Exception with a message for the user and write nothing. The fillers write by SQL when they
 * are given a movement id, or into the dataset they receive, which may be left in edit state for
 * the caller to post. The withholding fill and its item checks work as a pair: a header column
 * that is still null accepts any product, and once filled it binds the items that follow.
 */
#include "MDConsisteMov.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDPlugins.h"
#include "MDServicosFiscais.h"
#include "MDuMovUtil.h"
#include "MDuUtil.h"
#include "PLPluginMan.h"
#include "PEuRelacoes.h"
#include "PLmCampoCompl.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSBusiness.h"
#include "QXSLeituras.h"
#include "core/Currency.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "MDDefaultsMov.h"
#include <QtCore/QHash>

using regmov::L;

namespace {

// A field the type does not have and a field that is null both come back as an empty string, so
// callers cannot tell the two apart.
QString TextoTipoC(TTMV* Tipo, const char* Nome)
{
  const TTMVItem* i = Tipo->ProcuraCampo(Nome);
  return i && !i->Nulo() ? i->GetAsString() : QString();
}
// Blank or non-numeric text becomes 0, so a setting that was never filled in behaves like one set
// to 0.
int InteiroTipoC(TTMV* Tipo, const char* Nome) { return TextoTipoC(Tipo, Nome).trimmed().toInt(); }

// Gives 0 when the type has no document type. The withholding rules test for 5, 9 and 10, so such
// a type withholds nothing.
int EDevolucaoDocumento(TTMV* Tipo)
{
  const QString tdo = TextoTipoC(Tipo, "CODTDOLANDUP");
  if (tdo.isEmpty())
    return 0;
  // the document type's row the entries read too, kept for the operation under way
  return LinhaTipoDocumento(CurrentCodColigada(), tdo).EDevolucao.toInt();
}

TField* CampoC(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }

// Differs when both are set and not equal.
bool Difere(TField* F, Currency Produto) { return !F->IsNull() && F->AsCurrency() != Produto; }

// A null cost centre passes, and so does one whose ATIVO is anything other than F. Mensagem needs
// a %1, which receives the code.
void ValidaCentroCusto(TDataSet* D, const QString& Mensagem)
{
  TField* f = CampoC(D, "CODCCUSTO");
  if (f->IsNull())
    return;
  const QString ativo =
      ExecSQLValor(QStringLiteral("SELECT ATIVO FROM GCCUSTO WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2"),
                   {CurrentCodColigada(), f->AsString()}, QString())
          .toString();
  if (ativo == QLatin1String("F"))
    throw Exception(Mensagem.arg(f->AsString()));
}

// One pair of header columns from the base location of each product.
void AplicaLocalBaseCampos(TTMV* Tipo, TDataSet* Cab, TDataSet* Produtos, const char* ColFilial, const char* ColLocal)
{
  TField* filial = CampoC(Cab, ColFilial);
  TField* local = CampoC(Cab, ColLocal);
  // These remember which of the two columns were filled by this call, so that a conflict clears
  // those and leaves what the user had entered.
  bool preencheuFilial = false, preencheuLocal = false;
  auto edita = [Cab] {
    if (Cab->State() != dsEdit && Cab->State() != dsInsert)
      Cab->Edit();
  };
  for (Produtos->First(); !Produtos->Eof(); Produtos->Next()) {
    TCacheProdutoItem* prd = GetProdutoCache(CampoC(Produtos, "IDPRD")->AsInteger());
    // The lookup starts from the header's branch. The variable is read again after the call as the
    // product's base branch, so it must be set anew for each product.
    int baseFilial = filial->AsInteger();
    QString baseLocal;
    // A product without a base location neither fills the header nor conflicts with it.
    if (!prd || !prd->GetLocalBase(baseFilial, baseLocal))
      continue;
    if (filial->IsNull()) {
      edita();
      filial->SetAsInteger(baseFilial);
      preencheuFilial = true;
    }
    if (local->IsNull() || local->AsString().isEmpty()) {
      edita();
      local->SetAsString(baseLocal);
      preencheuLocal = true;
    }
    // The first product with a base fills the empty columns and the following ones must agree with
    // it. With an empty header, a product based at 1/01 fills it, and a next one based at 1/02
    // clears both columns and throws. Types whose NUMEROMAXIMOIT is 1 or less, blank included,
    // skip this comparison.
    if (InteiroTipoC(Tipo, "NUMEROMAXIMOIT") > 1 &&
        (filial->AsInteger() != baseFilial || local->AsString() != baseLocal)) {
      if (preencheuFilial)
        filial->Clear();
      if (preencheuLocal)
        local->Clear();
      throw Exception(
          QStringLiteral("Filial e local de estoque do movimento inconsistente  com filial e local base dos itens"));
    }
  }
  // Reached with empty columns when there were no products or none had a base location; the
  // movement cannot go on without both values.
  if (filial->IsNull() || local->IsNull() || local->AsString().isEmpty())
    throw Exception(QStringLiteral("Não foi possível definir o local base do(s) produto(s)."));
}

}  // namespace

// Code 10 appears here and in the IRRF rule, so it withholds both taxes; 9 is INSS alone and 5 is
// IRRF alone.
bool TipoMovRetemInss(TTMV* Tipo)
{
  const int e = EDevolucaoDocumento(Tipo);
  return e == 9 || e == 10;
}

// A formula in CODFRMVALORIRLAN switches this off whatever the document type says.
// PreencheIrrfInssMovimento repeats the same test on a code it is given, so the two must change
// together.
bool TipoMovRetemIrrf(TTMV* Tipo)
{
  if (!TextoTipoC(Tipo, "CODFRMVALORIRLAN").trimmed().isEmpty())
    return false;
  const int e = EDevolucaoDocumento(Tipo);
  return e == 5 || e == 10;
}

void InsereComplementoMov(TTMV*, int CodColigada, int IdMov)
{
  InsereComplementoDefaults(QStringLiteral("TMOVCOMPL"), {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")},
                            {CodColigada, IdMov});
}

// Loads the defaults on every call. When inserting many items, load the list once and use the
// overload that takes it.
void InsereComplementoItem(TTMV* Tipo, int CodColigada, int IdMov, int NSeqItmMov)
{
  QStringList defaults;
  CarregaDefaultsCompl(QStringLiteral("TITMMOVCOMPL"), defaults);
  InsereComplementoItem(Tipo, CodColigada, IdMov, NSeqItmMov, defaults);
}

void InsereComplementoItem(TTMV*, int CodColigada, int IdMov, int NSeqItmMov, const QStringList& Defaults)
{
  // The item was just written, so its complement row cannot exist yet (the row's key refers
  // to the item): without a default to fill in, the row is its key, written by one insert.
  bool comDefault = false;
  // A line counts as a default when something follows its equals sign: "COR=A" does, while "COR="
  // and "COR" do not.
  for (const QString& linha : Defaults) {
    const qsizetype p = linha.indexOf(u'=');
    comDefault = comDefault || (p >= 0 && p + 1 < linha.size());
  }
  if (!comDefault) {
    ExecSQLCommand(QStringLiteral("INSERT INTO TITMMOVCOMPL (CODCOLIGADA, IDMOV, NSEQITMMOV) VALUES (:1, :2, :3)"),
                   {CodColigada, IdMov, NSeqItmMov});
    return;
  }
  // The list served just to choose this path; the call receives the table and its key, not the
  // defaults themselves.
  InsereComplementoDefaults(QStringLiteral("TITMMOVCOMPL"),
                            {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV"), QStringLiteral("NSEQITMMOV")},
                            {CodColigada, IdMov, NSeqItmMov});
}

int DevolucaoDocumentoTipo(TTMV* Tipo) { return EDevolucaoDocumento(Tipo); }

// Coligada and CodTdo are set even when the result is empty, so a caller can still tell "no
// document type" (empty CodTdo) from "type without a row".
QVariantList LinhaDocumentoTipo(TTMV* Tipo, int& Coligada, QString& CodTdo)
{
  Coligada = CurrentCodColigada();
  CodTdo = TextoTipoC(Tipo, "CODTDOLANDUP");
  if (CodTdo.isEmpty())
    return {};
  const TLinhaTipoDocumento t = LinhaTipoDocumento(Coligada, CodTdo);
  if (!t.Existe)
    return {};
  // Callers get these by position, so the order is part of the contract.
  return {t.EDevolucao, t.UsarParametrosGerais, t.PagRec,           t.CodColCfo,
          t.CodCfo,     t.GerarExtCompNaBaixa,  t.NaoContabilizaBx0};
}

QVariantList LinhaDocumentoTipoComDefaults(TTMV* Tipo, int& Coligada, QString& CodTdo, const QString& TabDados,
                                           bool& Lido, bool& TemDefaults, const QString& ColunasProduto, int IdPrd,
                                           QVariantList* Produto)
{
  // Reset before any return, so that a type without a document type leaves Lido false and no stale
  // product values.
  Lido = TemDefaults = false;
  if (Produto)
    Produto->clear();
  Coligada = CurrentCodColigada();
  CodTdo = TextoTipoC(Tipo, "CODTDOLANDUP");
  if (CodTdo.isEmpty())
    return {};
  // the product and the document type each after a marker column that tells its row found,
  // then whether there are defaults
  static const QString tdo = ColunasTipoDocumento(QStringLiteral("T"));
  // Counts columns by their commas, as is done for ColunasProduto below. An expression with a
  // comma inside it, such as a function call, would shift every column read after it.
  static const int nTdo = int(tdo.count(u',')) + 1;
  TPlenorbQX* ctx = PlenorbQX();
  // The order here must follow the numbered markers: three values for the defaults, then :4 and :5
  // for the product if asked for, and the document type last. The list therefore has 5 or 7
  // values, and the document type uses :4 and :5 or :6 and :7.
  QVariantList valores{ctx->CodColigada, ctx->CodSistema, TabDados};
  QString produto, juncao;
  if (Produto) {
    produto = QStringLiteral("P.IDPRD AS P_ACHADO, ") + ColunasProduto + QStringLiteral(", ");
    juncao = QStringLiteral("LEFT JOIN TPRD P ON P.CODCOLIGADA = :4 AND P.IDPRD = :5 ");
    valores << Coligada << IdPrd;
  }
  valores << Coligada << CodTdo;
  // made once for each list of the product's columns
  thread_local QHash<QString, QString> textos;
  // The "+" separates the text with the product join from the one without it, since their markers
  // differ. The values are bound, never written into the text, so it can be reused for other
  // movements.
  auto sql = textos.find(ColunasProduto + (Produto ? QStringLiteral("+") : QString()));
  if (sql == textos.end())
    sql = textos.insert(
        ColunasProduto + (Produto ? QStringLiteral("+") : QString()),
        QStringLiteral(
            "SELECT %1T.CODTDO AS T_ACHADO, %2, CASE WHEN EXISTS (SELECT 1 FROM GDEFCOMPL WHERE CODCOLIGADA "
            "IN (0,:1) AND APLICACAO = :2 AND TABDADOS = :3) THEN 1 ELSE 0 END AS DEFAULTSCOMPL FROM (SELECT "
            "1 AS UM) U %3LEFT JOIN FTDO T ON T.CODCOLIGADA = :%4 AND T.CODTDO = :%5")
            .arg(produto, tdo, juncao)
            .arg(valores.size() - 1)
            .arg(valores.size()));
  // The one-row subselect with left joins yields a row even if neither product nor document type
  // exists. Lido therefore means that the query was made, not that the document type was found.
  const TConsultaGuardada q(sql.value(), valores);
  if (q->IsEmpty())
    return {};
  Lido = true;
  // This position moves along the row through the product part and the document part, ending on
  // DEFAULTSCOMPL. The reads must keep the order of the SELECT.
  int coluna = 0;
  if (Produto)
    *Produto = ParteDaLeitura(q.get(), coluna, int(ColunasProduto.count(u',')) + 1);
  const QVariantList linha = ParteDaLeitura(q.get(), coluna, nTdo);
  TemDefaults = q->Fields(coluna)->AsInteger() != 0;
  return linha;
}

void PreencheIrrfInssMovimento(TTMV* Tipo, int IdMov, int IdPrd)
{
  // the document type is read once
  PreencheIrrfInssMovimento(Tipo, IdMov, IdPrd, EDevolucaoDocumento(Tipo));
}

void PreencheIrrfInssMovimento(TTMV* Tipo, int IdMov, int IdPrd, int Devolucao)
{
  // a type that withholds neither tax leaves the header alone
  const bool irrfDoTipo = TextoTipoC(Tipo, "CODFRMVALORIRLAN").trimmed().isEmpty();
  const int devolucao = Devolucao;
  // Same rule as TipoMovRetemIrrf, applied to the code received instead of reading the document
  // type again.
  const bool retemIrrf = irrfDoTipo && (devolucao == 5 || devolucao == 10);
  const bool retemInss = devolucao == 9 || devolucao == 10;
  if (!retemIrrf && !retemInss)
    return;
  std::unique_ptr<TQXSQuery> mov =
      OpenSQLQuery(QStringLiteral(
                       "SELECT CODCOLCFO, CODCFO, CODIGOIRRF, PERCENTBASEINSS, PERCBASEINSSEMPREGADO FROM TMOV WHERE "
                       "CODCOLIGADA = :1 AND IDMOV = :2"),
                   {CurrentCodColigada(), IdMov});
  if (mov->IsEmpty())
    return;
  TCacheProdutoItem* prd = GetProdutoCache(IdPrd);
  if (!prd)
    return;
  QStringList colunas;
  QVariantList valores;
  const int colCfo = CampoC(mov.get(), "CODCOLCFO")->AsInteger();
  const QString cfo = CampoC(mov.get(), "CODCFO")->AsString();
  // The null code decides for both columns, so DEDUCAOIRRF is replaced along with it. A product
  // without a code writes null, and the next call will fill the pair again.
  if (CampoC(mov.get(), "CODIGOIRRF")->IsNull() && retemIrrf) {
    const QString codigo = prd->GetCodigoIrrf(colCfo, cfo);
    colunas << QStringLiteral("CODIGOIRRF") << QStringLiteral("DEDUCAOIRRF");
    valores << (codigo.isEmpty() ? QVariant() : QVariant(codigo)) << prd->GetDeducaoIrrf(colCfo, cfo).ToDouble();
  }
  if (retemInss) {
    // Unlike the IRRF pair, each INSS percentage is tested by itself and an existing one is kept.
    if (CampoC(mov.get(), "PERCENTBASEINSS")->IsNull()) {
      colunas << QStringLiteral("PERCENTBASEINSS");
      valores << prd->PercentBaseInss.ToDouble();
    }
    if (CampoC(mov.get(), "PERCBASEINSSEMPREGADO")->IsNull()) {
      colunas << QStringLiteral("PERCBASEINSSEMPREGADO");
      valores << prd->PercBaseInssEmpregado.ToDouble();
    }
  }
  // The read of TMOV is released before the same row is updated.
  mov.reset();
  // Without this the UPDATE would have an empty SET list.
  if (colunas.isEmpty())
    return;
  QStringList sets;
  // Each marker carries its column's name. The values were added in the same order as the columns,
  // and the two key values go last to match the WHERE.
  for (const QString& c : colunas)
    sets << c + QStringLiteral(" = :") + c;
  ExecSQLCommand(QStringLiteral("UPDATE TMOV SET ") + sets.join(u',') +
                     QStringLiteral(" WHERE CODCOLIGADA = :COLIGADA AND IDMOV = :IDMOV"),
                 valores + QVariantList{CurrentCodColigada(), IdMov});
}

// With 50 in the header, a product with 100 is refused; with a null header column it passes, and
// PreencheIrrfInssMovimento can then take the percentage from the product.
void ValidaInssItem(TTMV* Tipo, TDataSet* Cab, int IdPrd)
{
  if (!TipoMovRetemInss(Tipo))
    return;
  TCacheProdutoItem* prd = GetProdutoCache(IdPrd);
  if (Difere(CampoC(Cab, "PERCENTBASEINSS"), prd->PercentBaseInss))
    throw Exception(QStringLiteral(
        "Não é permitido incluir itens de movimento com diferentes deduções de INSS para o Empregador."));
  if (Difere(CampoC(Cab, "PERCBASEINSSEMPREGADO"), prd->PercBaseInssEmpregado))
    throw Exception(
        QStringLiteral("Não é permitido incluir itens de movimento com diferentes deduções de INSS para o Empregado."));
}

// The product's code and deduction are looked up for the header's CODCOLCFO and CODCFO, so the
// same product may pass in one movement and fail in another. The two columns are tested apart: a
// null CODIGOIRRF still leaves DEDUCAOIRRF compared.
void ValidaIrrfItem(TTMV* Tipo, TDataSet* Cab, int IdPrd)
{
  if (!TipoMovRetemIrrf(Tipo))
    return;
  TCacheProdutoItem* prd = GetProdutoCache(IdPrd);
  const int colCfo = CampoC(Cab, "CODCOLCFO")->AsInteger();
  const QString cfo = CampoC(Cab, "CODCFO")->AsString();
  TField* codigo = CampoC(Cab, "CODIGOIRRF");
  if (!codigo->IsNull() && codigo->AsString() != prd->GetCodigoIrrf(colCfo, cfo))
    throw Exception(QStringLiteral("Não é permitido incluir itens de movimento de diferentes códigos de receita."));
  if (Difere(CampoC(Cab, "DEDUCAOIRRF"), prd->GetDeducaoIrrf(colCfo, cfo)))
    throw Exception(QStringLiteral("Não é permitido incluir itens de movimento com diferentes deduções de IRRF."));
}

namespace {

// The item's unit of the product's base unit
const QString& SQLUnidadeDaBase()
{
  // The answer is stored and looked up by this text together with its values, so both sides must
  // take it from here.
  static const QString sql = QStringLiteral("SELECT 1 FROM TUND WHERE CODUND = :CODUND AND CODUNDBASE = :CODUNDBASE");
  return sql;
}

// Unit first, then base, in the order of the markers. Storing and checking share this function so
// that their values match.
QVariantList ValoresUnidadeDaBase(const QString& Und, const TCacheProdutoItem* Prd)
{
  return {Und, UnidadeBase(Prd ? Prd->CodUndControle : QString())};
}

}  // namespace

// Stores beforehand the answer that ValidaUnidadeItem will ask for, from unit bases already
// loaded, which spares a query per item. It has to run before that check and refuses nothing
// itself.
void GuardaUnidadeItem(TTMV* Tipo, TDataSet* Item, const QHash<QString, QVariant>& BasesUnidades)
{
  const int cadastra = InteiroTipoC(Tipo, "CADASTRAUNID");
  // Just these two settings use the base unit query; 2 looks in TPRDUND instead.
  if (cadastra != 0 && cadastra != 1)
    return;
  const QString und = CampoC(Item, "CODUND")->AsString();
  const QVariantList valores = ValoresUnidadeDaBase(und, GetProdutoCache(CampoC(Item, "IDPRD")->AsInteger()));
  // without a unit or a base the check reads for itself
  if (und.isEmpty() || valores.at(1).toString().isEmpty())
    return;
  // nor for a unit not found as written
  const auto base = BasesUnidades.constFind(und);
  if (base == BasesUnidades.constEnd())
    return;
  // If BasesUnidades maps CX to UN, a product based on UN stores a found row, while one based on
  // KG stores an empty list, meaning no row, and the check then refuses the unit. A unit whose
  // base is null also counts as not found.
  const bool existe = !base->isNull() && base->toString() == valores.at(1).toString();
  GuardaLinhaDaOperacao(SQLUnidadeDaBase(), valores, existe ? QVariantList{1} : QVariantList());
}

// CADASTRAUNID picks the rule: 0 or 1 wants a unit with the product's base unit, 2 wants a unit
// registered for that product, and other values accept the unit unchecked. A blank setting reads
// as 0 and is therefore checked.
void ValidaUnidadeItem(TTMV* Tipo, TDataSet* Item)
{
  const int cadastra = InteiroTipoC(Tipo, "CADASTRAUNID");
  const QString und = CampoC(Item, "CODUND")->AsString();
  TCacheProdutoItem* prd = GetProdutoCache(CampoC(Item, "IDPRD")->AsInteger());
  bool valida = true;
  if (cadastra == 0 || cadastra == 1)
    valida = ValorDaOperacao(SQLUnidadeDaBase(), ValoresUnidadeDaBase(und, prd), 0).toInt() != 0;
  else if (cadastra == 2)
    valida =
        ExistsSQL(QStringLiteral(
                      "SELECT 1 FROM TPRDUND WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD AND CODUND = :CODUND"),
                  {CurrentCodColigada(), CampoC(Item, "IDPRD")->AsInteger(), und});
  if (!valida)
    throw Exception(QStringLiteral("A unidade informada \"%1\" é inválida para o produto %2.")
                        .arg(und, prd ? prd->CodigoPrd : QString()));
}

void ValidaCentroCustoMov(TTMV* Tipo, TDataSet* Cab)
{
  if (InteiroTipoC(Tipo, "EDITACCUSTO") != 0)
    ValidaCentroCusto(Cab, QStringLiteral("Centro de custo %1 utilizada no movimento está inativo."));
}

void ValidaCentroCustoItem(TTMV* Tipo, TDataSet* Item)
{
  if (InteiroTipoC(Tipo, "EditaCCustoIt") != 0)
    ValidaCentroCusto(Item, QStringLiteral("Centro de custo %1 está cadastrado no item de movimento está inativo."));
}

// Either condition is enough: a positive quantity, or a type whose ACEITAITMQTDEZERO is not 0.
void ValidaQuantidadeItem(TTMV* Tipo, TDataSet* Item)
{
  if (CampoC(Item, "QUANTIDADE")->AsFloat() > 0 || InteiroTipoC(Tipo, "ACEITAITMQTDEZERO") != 0)
    return;
  throw Exception(
      QStringLiteral("A quantidade do item %1 deve ser maior que zero!").arg(CampoC(Item, "NSEQITMCNT")->AsString()));
}

// Both datasets are optional, and the ones not given are read from the database by IdMov. A header
// opened here is posted here; one passed in is changed but not posted, so the caller must do it.
void AplicaLocalBase(TTMV* Tipo, int IdMov, TDataSet* Cabecalho, TDataSet* Produtos)
{
  const bool origem = TextoTipoC(Tipo, "EDICAOLOCALESTOQUE") == QLatin1String("B");
  const bool destino = TextoTipoC(Tipo, "EDICAOLOCALESTOQUEDESTINO") == QLatin1String("B");
  if (!origem && !destino)
    return;
  // Declared at this level because Cabecalho and Produtos may point into them until the end of the
  // method.
  std::unique_ptr<TQXSQuery> cab, prd;
  if (!Cabecalho) {
    cab = OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, IDMOV, CODFILIAL, CODLOC, CODFILIALDESTINO, CODLOCDESTINO "
                                      "FROM TMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"),
                       {CurrentCodColigada(), IdMov}, true);
    Cabecalho = cab.get();
  }
  if (!Produtos) {
    prd = OpenSQLQuery(QStringLiteral(
                           "SELECT DISTINCT IDPRD FROM TITMMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV"),
                       {CurrentCodColigada(), IdMov});
    Produtos = prd.get();
  }
  // The passes below move the cursor through Produtos, which may be the caller's own dataset, so
  // its position is kept and its controls are held still.
  const TBookmark marca = Produtos->GetBookmark();
  Produtos->DisableControls();
  try {
    if (origem)
      AplicaLocalBaseCampos(Tipo, Cabecalho, Produtos, "CODFILIAL", "CODLOC");
    if (destino)
      AplicaLocalBaseCampos(Tipo, Cabecalho, Produtos, "CODFILIALDESTINO", "CODLOCDESTINO");
  } catch (...) {
    // Undoes the cursor and control changes before passing the error on. Only a header opened here
    // has its edit cancelled.
    Produtos->GotoBookmark(marca);
    Produtos->EnableControls();
    if (cab && cab->State() == dsEdit)
      cab->Cancel();
    throw;
  }
  Produtos->GotoBookmark(marca);
  Produtos->EnableControls();
  // Posted once, after both pairs, so origin and destination are saved together. If nothing was
  // filled in, the header never entered edit state and there is nothing to post.
  if (cab && cab->State() == dsEdit)
    cab->Post();
}

void AplicaMunicipioIss(TTMV* Tipo, TDataSet* Cab)
{
  bool devido = false;
  // One matching tribute is enough, and the loop stops there; types without one leave the header
  // untouched.
  for (int i = 0; i < Tipo->NumTributosItem() && !devido; ++i) {
    const TTributoTMV* t = Tipo->GetTributoItem(i);
    devido = t->AcharAliquota.startsWith(u'U') && t->TipoTribFisc == QLatin1String("3");
  }
  if (!devido)
    return;
  QList<int> valores;
  ForEachSQLRecord(QStringLiteral("SELECT DISTINCT COALESCE(P.ISSDEVIDOMUNICIPIOCLIENTE, 0) FROM TPRD P, TITMMOV I "
                                  "WHERE P.CODCOLIGADA = I.CODCOLIGADA AND P.IDPRD = I.IDPRD AND I.CODCOLIGADA = :1 "
                                  "AND I.IDMOV = :2"),
                   {CurrentCodColigada(), CampoC(Cab, "IDMOV")->AsInteger()},
                   [&](TDataSet* D) { valores << D->Fields(0)->AsInteger(); });
  // Comes before the test for a municipality already filled in, so a movement mixing 0 and 1 is
  // refused even when CODMUNSERVICO has a value.
  if (valores.size() > 1)
    throw Exception(QStringLiteral("Todos os produtos devem ter o iss devido num mesmo município."));
  if (!CampoC(Cab, "CODMUNSERVICO")->IsNull() && !CampoC(Cab, "CODMUNSERVICO")->AsString().isEmpty())
    return;
  // A movement without items is treated like one whose products have the flag at 0.
  const int valor = valores.isEmpty() ? 0 : valores.first();
  const QString familia = Tipo->Chave().left(1);
  // A project on the header takes precedence and gives 0. Otherwise the flag and the first
  // character of the key decide: flag 1 with "2", or flag 0 with "1", gives 1, and the remaining
  // cases stay at 2.
  int modo = 2;
  if (!CampoC(Cab, "IDPRJ")->IsNull())
    modo = 0;
  else if ((valor == 1 && familia == QLatin1String("2")) || (valor != 1 && familia == QLatin1String("1")))
    modo = 1;
  QString estado, municipio;
  MunicipioEstadoPrestacao(modo, CampoC(Cab, "CODCOLCFO")->AsInteger(), CampoC(Cab, "CODFILIAL")->AsInteger(), estado,
                           municipio, CampoC(Cab, "CODCFO")->AsString(), CampoC(Cab, "IDPRJ")->AsInteger());
  // The header may already be in edit or insert by the caller; it is not posted here.
  if (Cab->State() != dsEdit && Cab->State() != dsInsert)
    Cab->Edit();
  PreencheMunicipioServico(Cab, estado, municipio);
  // Runs after the municipality is filled in, so the command receives the header with the new
  // values. The plug-in object lives on the stack and is valid only during the call.
  if (QXSPlugin() && QXSPlugin()->Commands()->IsRegistered(QStringLiteral("ccOnAfterGetMunicipioInterface"))) {
    TPlgDSMovimento plg;
    plg.setProperty("DataSet", QVariant::fromValue(static_cast<void*>(Cab)));
    QXSPlugin()->Commands()->Execute(QStringLiteral("ccOnAfterGetMunicipioInterface"), false, &plg);
  }
}

// Removes the movement's rows from one apportionment table. For the two item tables this covers
// all the items, since the filter stops at IDMOV.
void ExcluiLinhasMovimento(int IdMov, const QString& Tabela)
{
  static const QStringList tabelas{QStringLiteral("TMOVRATCCU"), QStringLiteral("TMOVRATDEP"),
                                   QStringLiteral("TITMMOVRATCCU"), QStringLiteral("TITMMOVRATDEP")};
  // A table name cannot be a bound parameter and goes into the text, so it must match one of the
  // four names. The normalised name is the one used: " tmovratccu " becomes TMOVRATCCU.
  const QString t = Tabela.trimmed().toUpper();
  if (!tabelas.contains(t))
    throw Exception(QStringLiteral("Tabela %1 não pertence ao movimento.").arg(Tabela));
  ExecSQLCommand(QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA = :1 AND IDMOV = :2").arg(t),
                 {CurrentCodColigada(), IdMov});
}
