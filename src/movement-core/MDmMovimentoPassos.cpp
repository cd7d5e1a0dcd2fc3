/*
 * Prepares the movement module's datasets and settings around an edit: display masks, restriction
 * registration, percentage limits, the invoice transfer row, supplier products, complement queries
 * and column origins. Most steps depend on the movement type that GetTmv returns, so they follow
 * the type current when they are called. Two flags link pairs of steps: AjustaMaximoPercentuais
 * sets the one that the validators from LimitaPercentuais read at each validation, and
 * RegistraRestricao sets the one that DesregistraRestricao tests. Steps that use optional tables
 * ask ExisteTabela first and do without them when they are absent.
 */
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDMovHistorico.h"
#include "MDParametros.h"
#include "MDuMovUtil.h"
#include "MDmMovimento.h"
#include "PLmSecurity.h"
#include "QXSBDE.h"
#include "QXSSQLUtils.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"

namespace {

// Picks which of the general item parameters gives the number of decimals for a group of fields.
enum TMovPassosDecimais { mpdValores, mpdSaldo, mpdTributos };

// One group of fields that share a number of decimals. A dataset with fields of different kinds
// has one entry for each kind.
struct TMovPassosFormato {
  const char* DataSet;
  TMovPassosDecimais Decimais;
  std::initializer_list<const char*> Campos;
};

// TItmMov and TItensVisao appear twice because QUANTIDADE follows the balance decimals while their
// other fields follow the value decimals. A field listed here but absent from its dataset is
// skipped, so an entry may name optional columns.
const TMovPassosFormato kMovPassosFormatos[] = {
    {"TMov",
     mpdValores,
     {"PERCENTUALFRETE", "VALORFRETE", "PERCENTUALSEGURO", "VALORSEGURO", "PERCENTUALDESC", "VALORDESC",
      "PERCENTUALDESP", "VALORDESP", "PERCENTUALEXTRA1", "VALOREXTRA1", "PERCENTUALEXTRA2", "VALOREXTRA2", "VALORBRUTO",
      "VALORLIQUIDO", "VALOROUTROS", "VALORSERVICO"}},
    {"TItmMov",
     mpdValores,
     {"PERCENTUALDESC", "VALORDESC", "PERCENTUALDESP", "VALORDESP", "VALORESCRITURACAO", "VALORTOTALITEM",
      "VALORBRUTOITEM", "PERCENTCOMISSAO", "VALOROPFRM1", "VALOROPFRM2", "VALORUNTORCAMENTO"}},
    {"TItmMov", mpdSaldo, {"QUANTIDADE"}},
    {"TItensVisao",
     mpdValores,
     {"PRECOUNITARIO", "VALORDESC", "PERCENTUALDESC", "VALORDESP", "PERCENTUALDESP", "PERCENTCOMISSAO"}},
    {"TItensVisao", mpdSaldo, {"QUANTIDADE"}},
    {"TItmLotePrd", mpdValores, {"QUANTIDADE2"}},
    {"TMovContDeb", mpdValores, {"VALOR"}},
    {"TMovContCred", mpdValores, {"VALOR"}},
    {"TMovContRat", mpdValores, {"VALOR", "PERCENTUAL"}},
    {"TMovRatCCu", mpdValores, {"VALOR", "PERCENTUAL"}},
    {"TMovRatDep", mpdValores, {"VALOR", "PERCENTUAL"}},
    {"TItmMovRatCCu", mpdValores, {"VALOR", "PERCENTUAL"}},
    {"TItmMovRatDep", mpdValores, {"VALOR", "PERCENTUAL"}},
    {"qRelMovDevolucao", mpdValores, {"VALORBRUTO", "VALORLIQUIDO"}},
    {"TCTRC", mpdValores, {"VALORTOTAL"}},
    {"TCTRCMOV", mpdValores, {"VALORNOTAS"}},
    {"TNFCobertasCTRC", mpdValores, {"VALORLIQUIDO"}},
    {"TNFTerceiros", mpdValores, {"VALORTOTAL"}},
    {"TTrbMov",
     mpdTributos,
     {"BASEDECALCULO", "VALOR", "ALIQUOTA", "FATORREDUCAO", "FATORSUBSTTRIB", "BASEDECALCULOCALCULADA"}},
    {"TTrbItmMov",
     mpdTributos,
     {"BASEDECALCULO", "VALOR", "ALIQUOTA", "FATORREDUCAO", "FATORSUBSTTRIB", "BASEDECALCULOCALCULADA"}},
};

// RegistraRestricao gives TMov() to the name TMOV and TItmMov() to any other name, so a new name
// here also needs its own dataset choice there.
const char* const kMovPassosRestricoes[] = {"TMOV", "TITMMOV"};

// mpdValores leaves the switch for the last return, which therefore also serves as the fallback.
int MovPassosDecimais(const TCacheParItemGerais* P, TMovPassosDecimais D)
{
  switch (D) {
  case mpdSaldo: return P->NumDecSaldo();
  case mpdTributos: return P->NumDecTributos();
  case mpdValores: break;
  }
  return P->NumDecValores();
}

// A null type, a parameter the type does not have and any value other than 1 all count as off.
bool MovPassosParametroTipo(const TTMV* Tmv, const char* Nome)
{
  const TTMVItem* item = Tmv ? Tmv->ProcuraCampo(QLatin1String(Nome)) : nullptr;
  return item && item->GetAsInteger() == 1;
}

}  // namespace

void TdmMovimento::FormataCampos(TDataSet* D)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p || !D)
    return;
  // The loop goes on after a match, because the same dataset can have a second entry with other
  // decimals.
  for (const TMovPassosFormato& f : kMovPassosFormatos) {
    if (D->Name().compare(QLatin1String(f.DataSet), Qt::CaseInsensitive) != 0)
      continue;
    const QString mascara = FormatColumnMask(MovPassosDecimais(p, f.Decimais));
    for (const char* c : f.Campos)
      if (TField* campo = D->FindField(QLatin1String(c)))
        campo->DisplayFormat = mascara;
  }
}

void TdmMovimento::RegistraRestricao()
{
  if (!dmSecurity)
    return;
  // The names are read once before anything is added. A name already registered keeps the dataset
  // it has, whoever registered it.
  const QStringList registrados = dmSecurity->Tabelas();
  for (const char* nome : kMovPassosRestricoes) {
    const QString n = QLatin1String(nome);
    if (registrados.contains(n, Qt::CaseInsensitive))
      continue;
    dmSecurity->AddDataSet(n, n == u"TMOV" ? TMov() : TItmMov());
    // Set only when this module really added a name, so that DesregistraRestricao leaves the
    // registry alone when both names were already taken.
    FRegistrouRestricao = true;
  }
}

void TdmMovimento::DesregistraRestricao()
{
  if (!FRegistrouRestricao || !dmSecurity)
    return;
  // Cleared before the removal, so a repeated call returns at once until something is registered
  // again.
  FRegistrouRestricao = false;
  // only the names that still hold this module's datasets
  for (const char* nome : kMovPassosRestricoes) {
    const QString n = QLatin1String(nome);
    TDataSet* d = dmSecurity->FindDataSet(n);
    if (d && (d == TMov() || d == TItmMov()))
      dmSecurity->RemoveDataSet(n);
  }
}

void TdmMovimento::AjustaMaximoPercentuais()
{
  // The parameter allows more than the total, so the flag is its opposite: a value of 1 lifts the
  // limit, and no type or no parameter keeps it.
  FPercentuaisAte100 = !MovPassosParametroTipo(GetTmv(), "PERMITEVALORFINMAIORTOTAL");
}

// Wraps the validator each field already has. Every call adds one more layer, so this belongs to
// the one-time setup of the fields; a later change of type only needs AjustaMaximoPercentuais,
// since the flag is read when the field is validated.
void TdmMovimento::LimitaPercentuais()
{
  for (const char* nome : {"PERCENTUALDESC", "PERCENTUALDESP"}) {
    TField* f = TMov()->FindField(QLatin1String(nome));
    if (!f)
      continue;
    const auto anterior = f->OnValidate;
    f->OnValidate = [this, anterior](TField* F) {
      // A null passes and so does exactly 100, while 100.5 is refused. The check comes before the
      // earlier validator, which therefore does not see a value refused here.
      if (FPercentuaisAte100 && !F->IsNull() && F->AsFloat() > 100.0)
        throw EDatabaseError(QStringLiteral("%1 não é um valor válido para o campo '%2'. O intervalo permitido é de "
                                            "%3 a %4")
                                 .arg(F->AsString(), F->DisplayName(), QStringLiteral("0"), QStringLiteral("100")));
      if (anterior)
        anterior(F);
    };
  }
}

// Recreates the transfer dataset empty, then adds one row only for types whose code starts with
// 3.2 and whose FATURA parameter is 1. For other types it stays open without rows.
void TdmMovimento::AbreTransfFat()
{
  auto* t = static_cast<TClientDataSet*>(DataSetPorNome(QStringLiteral("TMovTransfFat")));
  t->Close();
  t->CreateDataSet();
  const TTMV* tmv = GetTmv();
  if (!tmv || !GetCodTmv().startsWith(QLatin1String("3.2")) || !MovPassosParametroTipo(tmv, "FATURA"))
    return;
  t->Append();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const QVariant idMov = IdSatelites();
  // Without the FLAN table or without a movement id the row is still posted, only with no origin
  // customer.
  if (ExisteTabela(db, QStringLiteral("FLAN")) && idMov.toInt() != 0) {
    std::unique_ptr<TQXSQuery> q =
        OpenSQLQuery(QStringLiteral("select CODCOLCFO, CODCFO from FLAN where CODCOLIGADA = :1 and IDMOV = :2 and "
                                    "PAGREC = :3"),
                     {MdDadosApp()->GetCodColigada(), idMov, 2});
    // Only the first entry found is used, and the pair of columns is filled together or not at
    // all.
    if (!q->Eof() && !q->FieldByName(QStringLiteral("CODCFO"))->IsNull()) {
      t->FieldByName(QStringLiteral("CODCFOORIGEM"))->SetValue(q->FieldByName(QStringLiteral("CODCFO"))->Value());
      t->FieldByName(QStringLiteral("CODCOLCFOORIGEM"))->SetValue(q->FieldByName(QStringLiteral("CODCOLCFO"))->Value());
    }
  }
  t->Post();
}

// Makes sure the product is linked to the movement's customer or supplier and that the link is
// active. It does nothing unless the type has GERARTPRDCFOAUTO set to 1.
void TdmMovimento::AtualizaProdutoFornecedor(const QVariant& IdPrd)
{
  if (!MovPassosParametroTipo(GetTmv(), "GERARTPRDCFOAUTO") || IdPrd.isNull())
    return;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!ExisteTabela(db, QStringLiteral("TPRDCFO")))
    return;
  TDataSet* cab = TMov();
  // The order matters: the same list is bound to :1 to :4 in the select, the insert and the update
  // below.
  const QVariantList chave{cab->FieldByName(QStringLiteral("CODCOLIGADA"))->Value(), IdPrd,
                           cab->FieldByName(QStringLiteral("CODCOLCFO"))->Value(),
                           cab->FieldByName(QStringLiteral("CODCFO"))->Value()};
  if (chave[2].isNull() || chave[3].toString().isEmpty())
    return;
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(QStringLiteral("SELECT ATIVO FROM TPRDCFO WHERE CODCOLIGADA = :1 AND "
                                                             "IDPRD = :2 AND CODCOLCFO = :3 AND CODCFO = :4"),
                                              chave);
  // No row means an insert with ATIVO 1, a row with ATIVO 0 is reactivated, and a row with ATIVO 1
  // or null is left as it is.
  if (q->Eof())
    ExecSQLCommand(QStringLiteral("INSERT INTO TPRDCFO (CODCOLIGADA, IDPRD, CODCOLCFO, CODCFO, ATIVO) VALUES (:1, :2, "
                                  ":3, :4, 1)"),
                   chave);
  else if (TField* ativo = q->Fields(0); !ativo->IsNull() && ativo->AsInteger() == 0)
    ExecSQLCommand(QStringLiteral("UPDATE TPRDCFO SET ATIVO = 1 WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND CODCOLCFO = "
                                  ":3 AND CODCFO = :4"),
                   chave);
}

void TdmMovimento::MontaTextosComplemento()
{
  const struct {
    const char* DataSet;
    const char* Tabela;
    const char* Visiveis;
  } complementos[] = {{"TMovCompl", "TMOVCOMPL", "CAMPOSCOMPLMOVVISIVEIS"},
                      {"TItmMovCompl", "TITMMOVCOMPL", "CAMPOSCOMPLITMMOVVISIVEIS"}};
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  const bool temExtensao = ExisteTabela(db, QStringLiteral("TTMVEXT"));
  for (const auto& c : complementos) {
    auto* q = qobject_cast<TQXSQuery*>(DataSetPorNome(QLatin1String(c.DataSet)));
    // A query that is already open keeps its text; only closed ones are given a new one.
    if (!q || q->Active())
      continue;
    const QString tabela = QLatin1String(c.Tabela);
    // An absent TTMVEXT, or no row for this type, gives an empty list, and the text is then built
    // with no chosen columns.
    const QString visiveis =
        temExtensao ? ExecSQLValor(QStringLiteral("SELECT %1 FROM TTMVEXT WHERE CODTMV = :1 AND CODCOLIGADA = :2")
                                       .arg(QLatin1String(c.Visiveis)),
                                   {GetCodTmv(), MdDadosApp()->GetCodColigada()}, QString())
                          .toString()
                    : QString();
    // only the table's own columns, each once; the keys come with the text
    std::unique_ptr<TQXSQuery> colunas = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabela), {});
    QStringList campos;
    // The list is split at semicolons, trimmed and put in upper case. If the table has COR, a list
    // of "cor; COR;IDMOV" leaves just COR: the repeat and the key are dropped, as is any name the
    // table lacks.
    for (const QString& v : visiveis.split(u';')) {
      const QString nome = v.trimmed().toUpper();
      if (nome.isEmpty() || campos.contains(nome) || nome == u"CODCOLIGADA" || nome == u"IDMOV" ||
          nome == u"NSEQITMMOV" || !colunas->FindField(nome))
        continue;
      campos << nome;
    }
    QString sql;
    SQLCamposComplemento(tabela, campos.join(u';'), sql);
    q->SetSQLText(sql);
  }
}

// Gives each data field without an origin one made of the dataset's name in upper case and the
// field's name, such as TMOV.CODCFO for a dataset named TMov. An origin already set is kept.
void TdmMovimento::PrefixaOrigemCampos(TDataSet* D)
{
  const QString tabela = D->Name().toUpper();
  for (int i = 0; i < D->FieldCount(); ++i) {
    TField* f = D->Fields(i);
    if (f->FieldKind == fkData && f->Origin.isEmpty())
      f->Origin = tabela + u'.' + f->FieldName;
  }
}

// Both history datasets must exist before this runs, and it has to run again when the type
// changes, because the column is taken from the current type.
void TdmMovimento::OrigemHistoricos()
{
  // the user's field rights reach the histories through the column the type keeps
  const QString coluna = CampoHistoricoTmv(GetTmv());
  if (TField* f = FHstMov->FindField(QStringLiteral("HISTORICO")))
    f->Origin = QStringLiteral("TMOVHISTORICO.") + coluna;
  if (TField* f = FHstItem->FindField(QStringLiteral("HISTORICO")))
    f->Origin = QStringLiteral("TITMMOVHISTORICO.") + coluna;
}
