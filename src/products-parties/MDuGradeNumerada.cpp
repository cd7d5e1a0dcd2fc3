/*
 * Creates and refreshes the products of a row-by-column grid by copying a base product and its
 * detail tables. An entity describes the columns of one table; TCopiaProduto builds SQL from that
 * description, copies the source values into the parameters, then overwrites the keys with those
 * of the destination before executing. TGradeNumerada loads a grid's cells and tells which already
 * have a product, and free functions check codes against the product mask. DefineCampos has to run
 * before an entity is used to select, insert or update, because its column list is empty until
 * then.
 */
#include "MDuGradeNumerada.h"
#include "MDParametros.h"
#include "MDuCodigoEan.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSMask.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtWidgets/QTreeWidget>

namespace {

const QString kCodColigadaGnu = QStringLiteral("CODCOLIGADA");
const QString kIdPrdGnu = QStringLiteral("IDPRD");

TDatabase* BancoAtualGnu() { return QXSApplication()->Database(); }

QStringList ListaGnu(const char* Texto) { return QString::fromLatin1(Texto).split(u' ', Qt::SkipEmptyParts); }

// Classe, Tabela and ColunaId are single names; the other fields are lists separated by spaces,
// which ListaGnu splits. Each listed column has to exist in the table, because DefineCampos looks
// it up and throws otherwise.
struct TDescricaoDetalheGnu {
  const char* Classe;
  const char* Tabela;
  // These columns go into an INSERT as null unless PreencheParametros fills them. In TPRDCFO, for
  // example, IDPRD gets the new product while IDMOV and NSEQITMMOV stay null.
  const char* NaoCopiar;
  // These columns form the WHERE of an UPDATE. Those not also listed in NaoCopiar identify the
  // matching row between two products.
  const char* Chave;
  const char* Selecao;
  // Receives the destination id: IDPRD for product details, IDGRD for the rows and columns of a
  // grid.
  const char* ColunaId;
};

// The copied tables: class, table, not-copied, key and selection columns, owner column.
const TDescricaoDetalheGnu kDetalhesGnu[] = {
    {"TTributoProduto", "TTRBPRD", "CODCOLIGADA IDPRD", "CODCOLIGADA IDPRD CODTRB", "CODCOLIGADA IDPRD", "IDPRD"},
    {"TFuncionarioProduto", "TPRDVEN", "CODCOLIGADA IDPRD", "CODCOLIGADA IDPRD CODVEN", "CODCOLIGADA IDPRD", "IDPRD"},
    {"TUnidadeProduto", "TPRDUND", "CODCOLIGADA IDPRD", "CODCOLIGADA IDPRD CODUND", "CODCOLIGADA IDPRD", "IDPRD"},
    {"THistoricoProduto", "TPRDHISTORICO", "CODCOLIGADA IDPRD", "CODCOLIGADA IDPRD", "CODCOLIGADA IDPRD", "IDPRD"},
    {"TGrupocfProduto", "TPRDGRUPOCF", "CODCOLIGADA IDPRD", "CODCOLIGADA IDPRD GRUPOCF", "CODCOLIGADA IDPRD", "IDPRD"},
    {"TFilialProduto", "TPRDFIL", "CODCOLIGADA IDPRD", "CODCOLIGADA IDPRD CODFILIAL", "CODCOLIGADA IDPRD", "IDPRD"},
    {"TFamiliaProduto", "TPRDFAMILIA", "CODCOLIGADA IDPRD", "CODCOLIGADA IDPRD IDFAMILIA", "CODCOLIGADA IDPRD",
     "IDPRD"},
    {"TContabilidadeProduto", "TPRDCONT", "CODCOLIGADA IDPRDCONT IDPRD", "CODCOLIGADA IDPRDCONT", "CODCOLIGADA IDPRD",
     "IDPRD"},
    {"TClienteFornecedorProduto", "TPRDCFO", "CODCOLIGADA IDPRD IDMOV NSEQITMMOV", "CODCOLIGADA IDPRD CODCOLCFO CODCFO",
     "CODCOLIGADA IDPRD", "IDPRD"},
    {"TCampoComplementarProduto", "TPRDCOMPL", "CODCOLIGADA IDPRD", "CODCOLIGADA IDPRD", "CODCOLIGADA IDPRD", "IDPRD"},
    {"TLinha", "TLINHA", "CODCOLIGADA IDGRD", "CODCOLIGADA IDGRD CODIGO", "CODCOLIGADA IDGRD", "IDGRD"},
    {"TColuna", "TCOLUNA", "CODCOLIGADA IDGRD", "CODCOLIGADA IDGRD CODIGO", "CODCOLIGADA IDGRD", "IDGRD"},
};

// The product columns a copy writes, by type: those taken from the source, then those left
// null.
struct TColunasProdutoGnu {
  // Decides which setter CopiaValores uses, so a column has to stand in the group of its real
  // type.
  TFieldType Tipo;
  const char* Copiadas;
  const char* NaoCopiadas;
};

// A product column named in neither list is left out of both the INSERT and the UPDATE, so a new
// column of TPRD is copied only once it is added here. Columns in the second list are inserted as
// null or with a value set by CriaProduto, and an update does not touch them.
const TColunasProdutoGnu kColunasProdutoGnu[] = {
    {ftString,
     "CODFAB TIPO DESCRICAO DESCRICAOAUX CODIGOAUXILIAR CODMOEPRECO1 CODMOEPRECO2 CODMOEPRECO3 CODMOEPRECO4 "
     "CODMOEPRECO5 REFERENCIACCF NUMEROCCF DESCRICAOCP COR OBSERVACAO CODUNDCONTROLE CODCPG CODTIP CODTB1FAT "
     "CODTB2FAT CODTB3FAT CODTB4FAT CODTB5FAT CODUNDCOMPRA CODUNDVENDA CAMPOLIVRE2 CAMPOLIVRE3 CLCONTABIL TIPOCONTA "
     "LOCALDESCARGA CODCONTAGER CODTIPOAPL CODGRUPO CODDIEF TRIBUTACAOECF MASCARANUMSERIE CODUSUARIO USUARIOCRIACAO "
     "CODGRUPOBEM CODIGOIRRF GRPFATURAMENTO INCENTIVOFISCALMS",
     "CODIGOPRD NOMEFANTASIA CODIGOREDUZIDO NUMNOFABRIC CODGRD CODCOLUNA CODLINHA"},
    {ftSmallint,
     "REFERENCIACP NUMEROTRIBUTOS EPERIODICO CODCOLCONTAGER USANUMDECPRECO NUMDECPRECO BLOCK CLASSEFISCALECF PESAVEL "
     "CONTROLADOPORLOTE TIPOCALCULOCUSTO INVENTARIOFISCAL ISSDEVIDOMUNICIPIOCLIENTE QTDEVOLUME "
     "SERVICOPRODUTOQXREPARANA PRODUTOEPI",
     "CODCOLIGADA ULTIMONIVEL RECALCCUSTOMEDIO INATIVO PRODUTOBASE"},
    {ftInteger,
     "CAMPOLIVRE IDPRODUTORELAC IDPRDRELAC2 CODAREA IDIMAGEM USANUMSERIE CUSTOPADRAO TEMPOVALIDADE "
     "VALIDADEMINIMA",
     "IDPRD IDGRD"},
    {ftCurrency,
     "REPASSEFABRIC PRECO1 PRECO2 PRECO3 PRECO4 PRECO5 PESOLIQUIDO PESOBRUTO COMPRIMENTO ESPESSURA LARGURA "
     "MARGEMLUCROFISC FATORREDUCAOICMS ESTOQUEMINIMO1 ESTOQUEMAXIMO1 ESTOQUEMINIMO2 ESTOQUEMAXIMO2 ESTOQUEMINIMO3 "
     "ESTOQUEMAXIMO3 PONTODEPEDIDO1 PONTODEPEDIDO2 PONTODEPEDIDO3 PERCENTCOMISSAO DESCONTOCOMPRA DESCONTOVENDA "
     "MARGEMBRUTALUCRO PERCENTCOMISSAO2 PERCENTCOMISSAO3 TEMPO MULTIPLOPRD PERCENTIMPORTADO TOLERANCIASUP "
     "TOLERANCIAINF DIAMETRO DEDUCAOIRRF PERCENTBASEINSS PERCBASEINSSEMPREGADO TOLINFPRECO TOLSUPPRECO "
     "MULTIPLOQTDECOMPRADA",
     "CUSTOUNITARIO SALDOGERALFISICO CUSTOMEDIO CUSTOREPOSICAO SALDOGERALFINANC CUSTOREPOSICAOB"},
    {ftDateTime,
     "DATABASEPRECO1 DATABASEPRECO2 DATABASEPRECO3 DATABASEPRECO4 DATABASEPRECO5 DTCADASTRAMENTO DTULTIMOREAJUSTE "
     "DATAEXTRA1 DATAEXTRA2 DATAULTALTERACAO",
     "DTCUSTOUNITARIO DTULTIMAVENDAA DTULTIMAVENDAB DATACUSTOMEDIO DTULTIMACOMPRA DTULTIMACOMPRAB DATAPRIMEIRAALT"},
};

// TCampoComplementarProduto, TLinha and TColuna are not in this list because CopiaComplementos and
// CopiaGrade copy them separately. Each name here needs an entry in kDetalhesGnu, since
// DetalhesPresentes reads the table name straight from it.
const char* const kOrdemDetalhesGnu[] = {
    "TTributoProduto", "TFuncionarioProduto", "TUnidadeProduto",       "THistoricoProduto",         "TGrupocfProduto",
    "TFilialProduto",  "TFamiliaProduto",     "TContabilidadeProduto", "TClienteFornecedorProduto",
};

const TDescricaoDetalheGnu* DescricaoGnu(const QString& Classe)
{
  for (const TDescricaoDetalheGnu& d : kDetalhesGnu)
    if (Classe == QLatin1String(d.Classe))
      return &d;
  return nullptr;
}

TParam* ParametroGnu(TQuery* Q, const QString& Nome) { return Q->Params()->FindParam(Nome); }

// A parameter that the statement does not have is skipped. This lets one caller set the same keys
// on statements with different columns.
void AtribuiGnu(TQuery* Q, const QString& Nome, TFieldType Tipo, const QVariant& Valor)
{
  if (TParam* p = ParametroGnu(Q, Nome)) {
    // The type is set before the value so that a null still reaches the database with a type.
    p->DataType = Tipo;
    p->SetValue(Valor);
  }
}

// Values are compared as trimmed text, so a padded "A  " equals "A" and the number 1 equals "1".
// Null equals only null, not an empty text.
bool MesmoValorGnu(const QVariant& A, const QVariant& B)
{
  if (A.isNull() || B.isNull())
    return A.isNull() && B.isNull();
  return A.toString().trimmed() == B.toString().trimmed();
}

// For callers that cannot go on without the parameters: it throws instead of returning null, so
// its result is used without a check.
TCacheParItemGerais* ParametrosGnu()
{
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  if (!par)
    throw Exception(QStringLiteral("Parâmetros do módulo não carregados."));
  return par;
}

// Pads but does not cut: 7 gives 07, 12 stays 12 and 123 stays 123.
QString DoisDigitosGnu(int N) { return QString::number(N).rightJustified(2, u'0'); }

}  // namespace

namespace UGradeNumerada {

// ---- TEntidade

TEntidade::TEntidade(TDatabase* Db) : Db(Db) {}

TEntidade::~TEntidade() = default;

// Keeps the key columns whose values carry over from source to destination. For TPRDVEN that is
// CODVEN alone; for TPRDHISTORICO nothing is left, and AtualizaEntidade then takes the
// destination's first row as the match.
QStringList TEntidade::ChaveNatural() const
{
  QStringList r;
  for (TCampo* c : FOrdem)
    if (c->Chave && !c->NaoCopiar)
      r << c->Nome;
  return r;
}

// The lookup ignores case, since names are stored in upper case. An unknown name throws, so the
// result is not null.
TCampo* TEntidade::CampoPorNome(const QString& Nome) const
{
  auto it = FCampos.find(Nome.toUpper());
  if (it == FCampos.end())
    throw Exception(QStringLiteral("O campo %1 não existe em %2.").arg(Nome, ClassName()));
  return it->second.get();
}

void TEntidade::IncluiCampo(bool NaoCopiar, const QString& Nome, TFieldType TipoDado, bool Chave, bool Selecao)
{
  const QString chave = Nome.toUpper();
  if (FCampos.count(chave))
    throw Exception(QStringLiteral("A lista de campos não aceita duplicados (%1).").arg(Nome));
  auto c = std::make_unique<TCampo>();
  c->Nome = chave;
  c->TipoDado = TipoDado;
  c->NaoCopiar = NaoCopiar;
  c->Chave = Chave;
  c->Selecao = Selecao;
  FCampos.emplace(chave, std::move(c));
  // FOrdem is rebuilt after each added column, so Campo and Count are usable at once.
  Ordena();
}

// FOrdem holds plain pointers to columns owned by FCampos. Whatever removes a column from FCampos
// has to refresh or clear this list too.
void TEntidade::Ordena()
{
  FOrdem.clear();
  for (auto& [nome, campo] : FCampos)
    FOrdem << campo.get();
}

void TEntidade::LeCamposDaTabela()
{
  FCampos.clear();
  FOrdem.clear();
  // The condition is false for each row, so only the column names and types come back. Columns
  // added to the table later are thus copied without a change here.
  auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 0=1").arg(Tabela), {});
  for (int i = 0; i < q->FieldCount(); ++i) {
    TField* f = q->Fields(i);
    IncluiCampo(false, f->FieldName, f->DataType, false, false);
  }
}

// The constant condition lets each selection column be appended with AND, giving for TTRBPRD a
// filter on CODCOLIGADA and IDPRD. With no selection column the whole table would be read.
QString TEntidade::SQLSelecao() const
{
  QString s = QStringLiteral("SELECT * FROM ") + Tabela + QStringLiteral(" WHERE 0=0 ");
  for (TCampo* c : FOrdem)
    if (c->Selecao)
      s += QStringLiteral(" AND ") + c->Nome + QStringLiteral(" = :") + c->Nome;
  return s;
}

// ---- entities

TEntidadeTabela::TEntidadeTabela(TDatabase* Db, const QString& Classe, const QString& Tabela,
                                 const QStringList& NaoCopiar, const QStringList& Chave, const QStringList& Selecao,
                                 const QString& ColunaId)
    : TEntidade(Db), FClasse(Classe), FNaoCopiar(NaoCopiar), FChave(Chave), FSelecao(Selecao), FColunaId(ColunaId)
{
  this->Tabela = Tabela;
}

void TEntidadeTabela::DefineCampos()
{
  // The columns have to be read first: this call clears the list, and the loops below only mark
  // columns that are already in it.
  LeCamposDaTabela();
  for (const QString& n : FNaoCopiar)
    CampoPorNome(n)->NaoCopiar = true;
  for (const QString& n : FChave)
    CampoPorNome(n)->Chave = true;
  for (const QString& n : FSelecao)
    CampoPorNome(n)->Selecao = true;
}

// Sets the destination's owner after CopiaValores has left these parameters null. Called once per
// inserted row.
void TEntidadeTabela::PreencheParametros(TQuery* Query, int Id)
{
  AtribuiGnu(Query, kCodColigadaGnu, ftSmallint, CurrentCodColigada());
  AtribuiGnu(Query, FColunaId, ftInteger, Id);
}

TContabilidadeProduto::TContabilidadeProduto(TDatabase* Db)
    : TEntidadeTabela(Db, QStringLiteral("TContabilidadeProduto"), QStringLiteral("TPRDCONT"),
                      ListaGnu("CODCOLIGADA IDPRDCONT IDPRD"), ListaGnu("CODCOLIGADA IDPRDCONT"),
                      ListaGnu("CODCOLIGADA IDPRD"), kIdPrdGnu)
{}

void TContabilidadeProduto::PreencheParametros(TQuery* Query, int Id)
{
  TEntidadeTabela::PreencheParametros(Query, Id);
  // IDPRDCONT is drawn anew at each call, so the method must run exactly once for each row
  // inserted; two rows sharing one call would share a key.
  AtribuiGnu(Query, QStringLiteral("IDPRDCONT"), ftInteger,
             QXSAutoInc()->NextValueSistema(QStringLiteral("IDPRDCONT"), QStringLiteral("T")));
}

// the key is drawn from a counter: a row is known by its type and branch
QStringList TContabilidadeProduto::ChaveNatural() const { return ListaGnu("TIPO CODFILIAL"); }

// Takes the columns from the fixed lists instead of reading the table. Of the columns that are not
// copied, only CODCOLIGADA and IDPRD are marked as key and selection.
void TProduto::DefineCampos()
{
  for (const TColunasProdutoGnu& g : kColunasProdutoGnu) {
    for (const QString& n : ListaGnu(g.Copiadas))
      IncluiCampo(false, n, g.Tipo, false, false);
    for (const QString& n : ListaGnu(g.NaoCopiadas)) {
      const bool chave = n == kCodColigadaGnu || n == kIdPrdGnu;
      IncluiCampo(true, n, g.Tipo, chave, chave);
    }
  }
}

// Returns a factory, so the caller chooses the database later. TProduto and TContabilidadeProduto
// are tested before the table because they override how columns or keys are defined; the second is
// also in kDetalhesGnu and would otherwise become a plain TEntidadeTabela.
TClasseEntidade ClasseEntidade(const QString& Nome)
{
  if (Nome == QLatin1String("TProduto"))
    return [](TDatabase* Db) { return std::unique_ptr<TEntidade>(new TProduto(Db)); };
  if (Nome == QLatin1String("TContabilidadeProduto"))
    return [](TDatabase* Db) { return std::unique_ptr<TEntidade>(new TContabilidadeProduto(Db)); };
  const TDescricaoDetalheGnu* d = DescricaoGnu(Nome);
  if (!d)
    throw Exception(QStringLiteral("Classe de entidade desconhecida: %1").arg(Nome));
  // The captured pointer refers to an entry of a constant table with static lifetime, so the
  // factory may be kept and called at any time.
  return [d](TDatabase* Db) {
    return std::unique_ptr<TEntidade>(
        new TEntidadeTabela(Db, QString::fromLatin1(d->Classe), QString::fromLatin1(d->Tabela), ListaGnu(d->NaoCopiar),
                            ListaGnu(d->Chave), ListaGnu(d->Selecao), QString::fromLatin1(d->ColunaId)));
  };
}

QStringList EntidadesDetalheProduto()
{
  QStringList r;
  for (const char* c : kOrdemDetalhesGnu)
    r << QString::fromLatin1(c);
  return r;
}

}  // namespace UGradeNumerada

// ---- the grid in memory

void TGradeNumerada::Clear()
{
  FItens.clear();
  CodColigada = 0;
  IdGrd = 0;
  IdPrdBase = 0;
  NomeLinha.clear();
  NomeColuna.clear();
}

// Returns the index of the item just added, ready for Item.
int TGradeNumerada::Adiciona()
{
  FItens.push_back(std::make_unique<TItemGradeNumerada>());
  return Count() - 1;
}

// Gives 0 when no product exists for the cell, which CarregaGrade takes as "still to be created".
int TGradeNumerada::IdProdutoDaCelula(int IdGrd, const QString& CodLinha, const QString& CodColuna)
{
  return ExecSQLValorDB(BancoAtualGnu(),
                        QStringLiteral("SELECT IDPRD FROM TPRD WHERE CODCOLIGADA=:1 AND IDGRD=:2 AND CODLINHA=:3 AND "
                                       "CODCOLUNA=:4"),
                        {CurrentCodColigada(), IdGrd, CodLinha, CodColuna}, 0)
      .toInt();
}

QString TGradeNumerada::CodigoDoProduto(int IdPrd)
{
  return ExecSQLValorDB(BancoAtualGnu(), QStringLiteral("SELECT CODIGOPRD FROM TPRD WHERE CODCOLIGADA=:1 AND IDPRD=:2"),
                        {CurrentCodColigada(), IdPrd}, QString())
      .toString();
}

// Builds one item for each pair of active row and active column: 3 rows and 4 columns give 12
// items. Then it looks up the product of each pair. A missing grid throws after Clear, so the
// object is left empty and does not keep the previous grid.
void TGradeNumerada::CarregaGrade(int IdGrd)
{
  Clear();
  TDatabase* db = BancoAtualGnu();
  const int coligada = CurrentCodColigada();
  auto g =
      OpenSQLQueryDB(db, QStringLiteral("SELECT * FROM TGRADE WHERE CODCOLIGADA=:1 AND IDGRD=:2"), {coligada, IdGrd});
  if (g->IsEmpty())
    throw Exception(QStringLiteral("Grade numerada inexistente."));
  CodColigada = coligada;
  this->IdGrd = IdGrd;
  IdPrdBase = g->FieldByName(kIdPrdGnu)->AsInteger();
  NomeColuna = g->FieldByName(QStringLiteral("NOMECOLUNA"))->AsString();
  NomeLinha = g->FieldByName(QStringLiteral("NOMELINHA"))->AsString();
  const QString base = CodigoDoProduto(IdPrdBase);
  // row by row, in the sequence of rows and columns
  ForEachSQLRecordDB(
      db,
      QStringLiteral(
          "SELECT A.CODIGO AS CODIGOL, B.CODIGO AS CODIGOC, A.NSEQ AS NSEQL, B.NSEQ AS NSEQC, A.DESCRICAO AS "
          "DESCRICAOL, B.DESCRICAO AS DESCRICAOC FROM TLINHA A, TCOLUNA B WHERE "
          "A.CODCOLIGADA=B.CODCOLIGADA AND A.IDGRD=B.IDGRD AND A.CODCOLIGADA=:1 AND A.IDGRD=:2 AND "
          "A.INATIVO=0 AND B.INATIVO=0 ORDER BY A.NSEQ, A.CODIGO, B.NSEQ, B.CODIGO"),
      {coligada, IdGrd}, [&](TDataSet* D) {
        TItemGradeNumerada* it = Item(Adiciona());
        it->CodigoLinha = D->FieldByName(QStringLiteral("CODIGOL"))->AsString();
        it->CodigoColuna = D->FieldByName(QStringLiteral("CODIGOC"))->AsString();
        it->NSeqLinha = D->FieldByName(QStringLiteral("NSEQL"))->AsInteger();
        it->NSeqColuna = D->FieldByName(QStringLiteral("NSEQC"))->AsInteger();
        it->DescricaoLinha = D->FieldByName(QStringLiteral("DESCRICAOL"))->AsString();
        it->DescricaoColuna = D->FieldByName(QStringLiteral("DESCRICAOC"))->AsString();
      });
  for (auto& it : FItens) {
    const int id = IdProdutoDaCelula(IdGrd, it->CodigoLinha, it->CodigoColuna);
    if (id) {
      it->IdPrd = id;
      it->CodigoProduto = CodigoDoProduto(id);
      it->Existe = 1;
    } else {
      // Proposes a code below the base product. With base 01.001, a last level of 4 characters,
      // row sequence 2 and column sequence 3, the result is 01.001.0203.
      it->CodigoProduto = base + u'.' + SufixoCodigoGrade(it->NSeqLinha, it->NSeqColuna);
      it->Existe = 0;
      it->IdPrd = 0;
    }
  }
}

// A product with no grid of its own yields id 0, and CarregaGrade throws if no grid has that id.
void TGradeNumerada::CarregaGradeProduto(int IdPrd)
{
  CarregaGrade(ExecSQLValorDB(BancoAtualGnu(),
                              QStringLiteral("SELECT IDGRD FROM TGRADE WHERE CODCOLIGADA=:1 AND IDPRD=:2"),
                              {CurrentCodColigada(), IdPrd}, 0)
                   .toInt());
}

// Lists only the cells whose Existe equals the argument: 1 for those with a product, 0 for those
// without.
void TGradeNumerada::PreencheLista(QTreeWidget* ListView, unsigned char Existe) const
{
  ListView->clear();
  for (const auto& it : FItens) {
    if (it->Existe != Existe)
      continue;
    auto* li = new QTreeWidgetItem(ListView);
    li->setText(1, TextoCelula(it->CodigoLinha, it->DescricaoLinha));
    li->setText(2, TextoCelula(it->CodigoColuna, it->DescricaoColuna));
    li->setText(3, it->CodigoProduto);
    // Column 0 carries a plain pointer to the item, which the grid still owns. After Clear or
    // another CarregaGrade these pointers are dead, so the list has to be filled again.
    li->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(it.get())));
  }
}

// ---- routines

bool ProdutoSemPedidoPendente(int IdPrd)
{
  return !ExistsSQLDB(BancoAtualGnu(),
                      QStringLiteral(
                          "SELECT 1 FROM TMOV M (NOLOCK), TITMMOV T (NOLOCK) WHERE (M.CODCOLIGADA = "
                          ":CODCOLIGADA) AND (M.CODTMV LIKE '1.1%' OR M.CODTMV LIKE '2.1%') AND (M.STATUS = "
                          ":STATUS1 OR M.STATUS = :STATUS2) AND (M.CODCOLIGADA = T.CODCOLIGADA) AND (M.IDMOV "
                          "= T.IDMOV) AND (T.IDPRD = :IDPRD)"),
                      {CurrentCodColigada(), QStringLiteral("A"), QStringLiteral("R"), IdPrd});
}

namespace {

// Returns true or throws; it does not return false. The first product of the row or column with a
// pending order ends the loop, and its code fills the %1 of the message. Coluna is placed into the
// SQL text, so callers have to pass a fixed column name; the code itself goes in as a parameter.
bool VerificaDesativacaoGnu(int IdGrd, const QString& Codigo, const char* Coluna, const QString& Mensagem)
{
  ForEachSQLRecordDB(BancoAtualGnu(),
                     QStringLiteral("SELECT IDPRD, CODIGOPRD FROM TPRD WHERE CODCOLIGADA=:1 AND IDGRD=:2 AND %1=:3")
                         .arg(QLatin1String(Coluna)),
                     {CurrentCodColigada(), IdGrd, Codigo}, [&](TDataSet* D) {
                       if (!ProdutoSemPedidoPendente(D->FieldByName(kIdPrdGnu)->AsInteger()))
                         throw Exception(Mensagem.arg(D->FieldByName(QStringLiteral("CODIGOPRD"))->AsString()));
                     });
  return true;
}

}  // namespace

bool VerificaDesativacaoLinha(int IdGrd, const QString& CodLinha)
{
  return VerificaDesativacaoGnu(
      IdGrd, CodLinha, "CODLINHA",
      QStringLiteral("A linha não pode ser desativada porque existem pedidos pendentes para o produto %1."));
}

bool VerificaDesativacaoColuna(int IdGrd, const QString& CodColuna)
{
  return VerificaDesativacaoGnu(
      IdGrd, CodColuna, "CODCOLUNA",
      QStringLiteral("A coluna não pode ser desativada porque existem pedidos pendentes para o produto %1."));
}

bool ProdutoExiste(const QString& Codigo)
{
  return ExistsSQLDB(BancoAtualGnu(),
                     QStringLiteral("SELECT CODCOLIGADA FROM TPRD WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                    "CODIGOPRD=:CODIGOPRD"),
                     {CurrentCodColigada(), Codigo});
}

// Makes a sample of a complete code out of the mask, so that levels and lengths can be measured on
// it: ##.###.#### becomes 00.000.0000.
QString MascaraComoCodigo()
{
  QString m = ParametrosGnu()->MascCodProd();
  m.replace(u'#', u'0');
  m.replace(u'A', u'X');
  return m;
}

// Subtracts the parent code and the one separator after it. For 00.000.0000 the parent 00.000 has
// 6 characters, so 11 - 6 - 1 gives 4. A code of a single level has no parent and counts in full.
int TamanhoUltimoNivel(const QString& Texto)
{
  const QString mascara = ParametrosGnu()->MascCodProd();
  if (NivelCodigo(mascara, Texto) < 2)
    return static_cast<int>(Texto.size());
  return static_cast<int>(Texto.size() - CodigoPai(mascara, Texto).size() - 1);
}

// Two digits for the row and two for the column, filled with zeros on the left up to the width of
// the last level. With a last level of 6, row 2 and column 3 give 000203; with 4 they give 0203.
QString SufixoCodigoGrade(int NSeqLinha, int NSeqColuna)
{
  const int zeros = TamanhoUltimoNivel(MascaraComoCodigo()) - 4;
  return QString(qMax(0, zeros), u'0') + DoisDigitosGnu(NSeqLinha) + DoisDigitosGnu(NSeqColuna);
}

void ValidaMascaraProduto()
{
  const QString m = MascaraComoCodigo();
  if (NivelCodigo(ParametrosGnu()->MascCodProd(), m) < 2)
    throw Exception(QStringLiteral("A máscara do código principal do produto deve ter no mínimo 2 niveis de máscara."));
  // Four is the least width that holds the two digits of the row and the two of the column made by
  // SufixoCodigoGrade.
  if (TamanhoUltimoNivel(m) < 4)
    throw Exception(
        QStringLiteral("O último nível do código principal do produto deve permitir pelo menos 4 caracteres."));
}

// Throws at the first rule the code breaks and returns quietly when it passes. The order of the
// tests decides which message the user sees.
void ValidaCodigoProdutoBase(const QString& Codigo)
{
  TCacheParItemGerais* par = ParametrosGnu();
  const QString mascara = par->MascCodProd();
  const int opcao = par->OpcaoMascProd();
  if (ProdutoExiste(Codigo))
    throw Exception(QStringLiteral("O produto %1 já existe!").arg(Codigo));
  // Option 0 skips the comparison with the mask, and only option 1 also rejects a code as long as
  // the whole mask. The level tests below apply under each option.
  if (opcao != 0 && !CodigoCompativelMascara(Codigo, mascara, false))
    throw Exception(QStringLiteral("O código do produto não confere com a máscara cadastrada."));
  if (opcao == 1 && Codigo.size() == mascara.size())
    throw Exception(QStringLiteral("O código do produto não pode ser de último nível."));
  const int nivel = NivelCodigo(mascara, Codigo);
  if (nivel > 1) {
    const QString pai = CodigoPai(mascara, Codigo);
    if (!ProdutoExiste(pai))
      throw Exception(QStringLiteral("O produto anterior %1 não está cadastrado").arg(pai));
  }
  // The grid adds one level to the base code, so the base has to end one level above a complete
  // code. With ##.###.#### a complete code has 3 levels: 01.001 has 2 and passes, while 01 has 1
  // and is refused.
  if (NivelCodigo(mascara, MascaraComoCodigo()) != nivel + 1)
    throw Exception(QStringLiteral("O código do produto base deve ser de penúltimo nível."));
}

// Only a blank starts a new word: AZUL MARINHO gives Azul Marinho, while AZUL-CLARO gives
// Azul-claro.
QString NomeProprio(const QString& Texto)
{
  QString r = Texto.trimmed().toLower();
  for (qsizetype i = 0; i < r.size(); ++i)
    if (i == 0 || r.at(i - 1) == u' ')
      r[i] = r.at(i).toUpper();
  return r;
}

// Raises the first letter of the text only, so COR DO TECIDO becomes Cor do tecido. Blanks at the
// start are kept, and then no letter is raised.
QString Capitaliza(const QString& Texto)
{
  QString r = Texto.toLower();
  if (!r.isEmpty())
    r[0] = r.at(0).toUpper();
  return r;
}

// A description of blanks counts as none, and the code is then shown as it is stored.
QString TextoCelula(const QString& Codigo, const QString& DescricaoGnu)
{
  return DescricaoGnu.trimmed().isEmpty() ? Codigo : NomeProprio(DescricaoGnu);
}

// The prefix and the padded id make 12 characters, so GeraCodigo returns 13. For id 123 the data
// is 250000000123, its weighted sum is 31 and the check digit 9, giving 2500000001239. A positive
// 32-bit id has at most 10 digits, so it fits the padding.
QString CodigoEanGrade(int IdPrd)
{
  return TCodigoEan().GeraCodigo(QStringLiteral("25") + QString::number(IdPrd).rightJustified(10, u'0'));
}

// ---- the copier

TCopiaProduto::TCopiaProduto(TDatabase* Db) : FDb(Db ? Db : BancoAtualGnu()) { ResolveDatabase(FDb); }

// Names all columns of the entity, including those not copied, because their parameters are needed
// later for the new keys and for the values CriaProduto sets.
QString TCopiaProduto::SQLInsert(const UGradeNumerada::TEntidade* Entidade)
{
  QStringList nomes, parametros;
  for (int i = 0; i < Entidade->Count(); ++i) {
    nomes << Entidade->Campo(i)->Nome;
    parametros << u':' + Entidade->Campo(i)->Nome;
  }
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(Entidade->Tabela, nomes.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", ")));
}

// Key columns go to the WHERE and copied columns to the SET. A column that is neither appears
// nowhere, so a grid product keeps its own CUSTOMEDIO or SALDOGERALFISICO when it is refreshed
// from the base.
QString TCopiaProduto::SQLUpdate(const UGradeNumerada::TEntidade* Entidade)
{
  QStringList set, where;
  for (int i = 0; i < Entidade->Count(); ++i) {
    const UGradeNumerada::TCampo* c = Entidade->Campo(i);
    if (c->Chave)
      where << c->Nome + QStringLiteral("=:") + c->Nome;
    else if (!c->NaoCopiar)
      set << c->Nome + QStringLiteral("=:") + c->Nome;
  }
  return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
      .arg(Entidade->Tabela, set.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
}

// The condition is fixed on IDPRD, so this fits only tables whose rows belong to a product, not
// TLINHA or TCOLUNA.
QString TCopiaProduto::SQLDelete(const UGradeNumerada::TEntidade* Entidade)
{
  return QStringLiteral("DELETE FROM %1 WHERE CODCOLIGADA=:CODCOLIGADA AND IDPRD=:IDPRD").arg(Entidade->Tabela);
}

// Sets a value or a typed null for each parameter the statement has. Key parameters that are not
// copied end up null, so callers have to set them after this call and before executing.
void TCopiaProduto::CopiaValores(const UGradeNumerada::TEntidade* Entidade, TDataSet* Origem, TQuery* Destino)
{
  for (int i = 0; i < Entidade->Count(); ++i) {
    const UGradeNumerada::TCampo* c = Entidade->Campo(i);
    TField* f = Origem->FieldByName(c->Nome);
    TParam* p = ParametroGnu(Destino, c->Nome);
    // The null has to be written explicitly: the same statement runs for several rows, and the
    // value of the previous row would otherwise remain.
    if (f->IsNull() || c->NaoCopiar) {
      if (p) {
        p->DataType = c->TipoDado;
        p->SetValue(QVariant());
      }
      continue;
    }
    // An UPDATE has no parameter for a column outside its SET and WHERE.
    if (!p)
      continue;
    switch (c->TipoDado) {
    case ftString: p->SetAsString(f->AsString()); break;
    case ftSmallint:
    case ftInteger: p->SetAsInteger(f->AsInteger()); break;
    case ftFloat:
    case ftCurrency:
    case ftBCD: p->SetAsCurrency(f->AsCurrency()); break;
    case ftDate:
    case ftTime:
    case ftDateTime: p->SetAsDateTime(f->AsDateTime()); break;
    case ftMemo: p->SetAsMemo(f->AsString()); break;
    default:
      p->DataType = c->TipoDado;
      p->SetValue(f->AsVariant());
      break;
    }
  }
}

// The values are passed by position, company first and then id. The entity's selection therefore
// has to consist of CODCOLIGADA followed by its owner column.
std::unique_ptr<TDataSet> TCopiaProduto::AbreOrigem(UGradeNumerada::TEntidade* Entidade, int Id)
{
  return OpenSQLQueryDB(FDb, Entidade->SQLSelecao(), {CurrentCodColigada(), Id});
}

// Adds a copy of each source row to the destination and does not look at what is already there. It
// is meant for a destination that was just created; AtualizaEntidade handles one that already has
// rows.
void TCopiaProduto::CopiaEntidade(int IdOrigem, int IdDestino, const UGradeNumerada::TClasseEntidade& Classe)
{
  std::unique_ptr<UGradeNumerada::TEntidade> e = Classe(FDb);
  e->DefineCampos();
  std::unique_ptr<TDataSet> origem = AbreOrigem(e.get(), IdOrigem);
  auto insert = CreateSQLQueryDB(FDb, SQLInsert(e.get()), {});
  for (origem->First(); !origem->Eof(); origem->Next()) {
    CopiaValores(e.get(), origem.get(), insert.get());
    // Has to follow CopiaValores, which has just set the owner columns to null.
    e->PreencheParametros(insert.get(), IdDestino);
    insert->ExecSQL();
  }
}

// Brings the destination in line with the source row by row: a row with the same natural key is
// updated, one without a match is inserted. Destination rows unknown to the source are left as
// they are.
void TCopiaProduto::AtualizaEntidade(int IdOrigem, int IdDestino, const UGradeNumerada::TClasseEntidade& Classe)
{
  std::unique_ptr<UGradeNumerada::TEntidade> e = Classe(FDb);
  e->DefineCampos();
  const QStringList natural = e->ChaveNatural();
  QStringList chave;
  bool temSet = false;
  for (int i = 0; i < e->Count(); ++i) {
    // Sorts the columns into those of the WHERE and notes whether at least one is left for the
    // SET.
    if (e->Campo(i)->Chave)
      chave << e->Campo(i)->Nome;
    else if (!e->Campo(i)->NaoCopiar)
      temSet = true;
  }
  // the destination's rows, by natural key, with their own key values
  QList<QVariantList> destino;
  {
    // The destination is read completely before the first write, so rows inserted below do not
    // take part in the matching.
    std::unique_ptr<TDataSet> d = AbreOrigem(e.get(), IdDestino);
    for (d->First(); !d->Eof(); d->Next()) {
      QVariantList linha;
      for (const QString& n : natural)
        linha << d->FieldByName(n)->AsVariant();
      for (const QString& n : chave)
        linha << d->FieldByName(n)->AsVariant();
      destino << linha;
    }
  }
  std::unique_ptr<TDataSet> origem = AbreOrigem(e.get(), IdOrigem);
  auto insert = CreateSQLQueryDB(FDb, SQLInsert(e.get()), {});
  std::unique_ptr<TQXSQuery> update;
  // If all columns are keys or not copied, the SET would be empty and the statement invalid. In
  // that case matched rows need no change and are skipped.
  if (temSet)
    update = CreateSQLQueryDB(FDb, SQLUpdate(e.get()), {});
  for (origem->First(); !origem->Eof(); origem->Next()) {
    const QVariantList* achado = nullptr;
    // Compares the natural columns one by one and stops at the first difference. A new salesman in
    // the base's TPRDVEN finds no equal CODVEN and is inserted.
    for (const QVariantList& l : destino) {
      bool igual = true;
      for (int i = 0; i < natural.size() && igual; ++i)
        igual = MesmoValorGnu(l.at(i), origem->FieldByName(natural.at(i))->AsVariant());
      if (igual) {
        achado = &l;
        break;
      }
    }
    if (!achado) {
      CopiaValores(e.get(), origem.get(), insert.get());
      e->PreencheParametros(insert.get(), IdDestino);
      insert->ExecSQL();
    } else if (update) {
      CopiaValores(e.get(), origem.get(), update.get());
      // Puts back the destination row's own key, which the copy has replaced with source values or
      // nulls. The key values follow the natural ones in the list: for TPRDVEN there is one
      // natural value, so key i is at position 1 + i.
      for (int i = 0; i < chave.size(); ++i)
        AtribuiGnu(update.get(), chave.at(i), e->CampoPorNome(chave.at(i))->TipoDado, achado->at(natural.size() + i));
      update->ExecSQL();
    }
  }
}

// DefineCampos is not needed here, because SQLDelete uses only the table name.
void TCopiaProduto::ExcluiEntidade(int Id, const UGradeNumerada::TClasseEntidade& Classe)
{
  std::unique_ptr<UGradeNumerada::TEntidade> e = Classe(FDb);
  ExecSQLCommandDB(FDb, SQLDelete(e.get()), {CurrentCodColigada(), Id});
}

void TCopiaProduto::AtualizaProduto(int IdOrigem, int IdDestino)
{
  UGradeNumerada::TProduto e(FDb);
  e.DefineCampos();
  std::unique_ptr<TDataSet> origem = AbreOrigem(&e, IdOrigem);
  // A source that does not exist is passed over without an error, whereas CriaProduto throws in
  // the same case.
  if (origem->IsEmpty())
    return;
  auto update = CreateSQLQueryDB(FDb, SQLUpdate(&e), {});
  CopiaValores(&e, origem.get(), update.get());
  // CopiaValores has left both keys null, and a WHERE comparing with null would match no row.
  AtribuiGnu(update.get(), kCodColigadaGnu, ftSmallint, CurrentCodColigada());
  AtribuiGnu(update.get(), kIdPrdGnu, ftInteger, IdDestino);
  update->ExecSQL();
}

// Draws the next number, pads it with zeros to the length of the mask and applies the mask; with a
// mask of 6 characters, 42 is passed on as 000042. The plain number is used when there is no mask
// or the masked result is empty.
QString TCopiaProduto::NovoCodigoReduzido()
{
  const int n = QXSAutoInc()->NextValueSistema(QStringLiteral("CODIGOREDUZIDO"), QStringLiteral("T"));
  const QString mascara = ParametrosGnu()->MascCodReduzProd();
  const QString texto = QString::number(n);
  const QString r = mascara.isEmpty() ? texto : AplicaMascara(texto.rightJustified(mascara.size(), u'0'), mascara);
  return r.isEmpty() ? texto : r;
}

// Appends the row and column texts to the name. Camisa with row Azul and a column gg that has no
// description becomes Camisa, Azul, GG. An empty code adds nothing, so a base product keeps the
// source's name.
QString TCopiaProduto::NomeFantasiaGrade(const QString& Nome, int IdGrd, const QString& CodLinha,
                                         const QString& CodColuna)
{
  auto texto = [&](const char* Tabela, const QString& Codigo) {
    if (Codigo.isEmpty())
      return QString();
    const QString d =
        ExecSQLValorDB(FDb,
                       QStringLiteral("SELECT DESCRICAO FROM %1 WHERE CODCOLIGADA=:1 AND IDGRD=:2 AND CODIGO=:3")
                           .arg(QLatin1String(Tabela)),
                       {CurrentCodColigada(), IdGrd, Codigo}, QString())
            .toString();
    return d.trimmed().isEmpty() ? Codigo.toUpper() : d.trimmed();
  };
  QString r = Nome;
  const QString linha = texto("TLINHA", CodLinha);
  const QString coluna = texto("TCOLUNA", CodColuna);
  if (!linha.isEmpty())
    r += QStringLiteral(", ") + linha;
  if (!coluna.isEmpty())
    r += QStringLiteral(", ") + coluna;
  return r;
}

// Copies the product record under a new id and returns that id. The assignments after CopiaValores
// replace nulls or copied values, so they have to stay below it. Details, complements and bar code
// are left to the callers.
int TCopiaProduto::CriaProduto(int IdOrigem, const QString& Codigo, bool ProdutoBase, int IdGrd,
                               const QString& CodLinha, const QString& CodColuna)
{
  const int novo = QXSAutoInc()->NextValueSistema(kIdPrdGnu, QStringLiteral("T"));
  UGradeNumerada::TProduto e(FDb);
  e.DefineCampos();
  std::unique_ptr<TDataSet> origem = AbreOrigem(&e, IdOrigem);
  if (origem->IsEmpty())
    throw Exception(QStringLiteral("Produto inexistente."));
  auto insert = CreateSQLQueryDB(FDb, SQLInsert(&e), {});
  TQuery* q = insert.get();
  CopiaValores(&e, origem.get(), q);
  AtribuiGnu(q, kCodColigadaGnu, ftSmallint, CurrentCodColigada());
  AtribuiGnu(q, kIdPrdGnu, ftInteger, novo);
  AtribuiGnu(q, QStringLiteral("CODIGOPRD"), ftString, Codigo);
  AtribuiGnu(q, QStringLiteral("CODIGOREDUZIDO"), ftString, NovoCodigoReduzido());
  // The name is cut to 100 characters only after the row and column texts are added, so a long
  // name loses its end.
  AtribuiGnu(q, QStringLiteral("NOMEFANTASIA"), ftString,
             NomeFantasiaGrade(origem->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString(), IdGrd, CodLinha,
                               CodColuna)
                 .left(100));
  AtribuiGnu(q, QStringLiteral("NUMNOFABRIC"), ftString, Codigo);
  // Replaces the copied date with the server's current date at midnight.
  AtribuiGnu(q, QStringLiteral("DATAULTALTERACAO"), ftDateTime, QDateTime(GetServerDate(FDb), QTime(0, 0)));
  AtribuiGnu(q, QStringLiteral("CODUSUARIO"), ftString, QXSApplication()->GetCodUsuario());
  AtribuiGnu(q, QStringLiteral("INATIVO"), ftSmallint, 0);
  // A base product is marked as not being of the last level; a grid product is, and it records its
  // grid, row and column. With neither case, PRODUTOBASE and ULTIMONIVEL stay null.
  if (ProdutoBase) {
    AtribuiGnu(q, QStringLiteral("PRODUTOBASE"), ftSmallint, 1);
    AtribuiGnu(q, QStringLiteral("ULTIMONIVEL"), ftSmallint, 0);
  } else if (IdGrd > 0) {
    AtribuiGnu(q, QStringLiteral("PRODUTOBASE"), ftSmallint, 0);
    AtribuiGnu(q, QStringLiteral("IDGRD"), ftInteger, IdGrd);
    AtribuiGnu(q, QStringLiteral("CODCOLUNA"), ftString, CodColuna);
    AtribuiGnu(q, QStringLiteral("CODLINHA"), ftString, CodLinha);
    AtribuiGnu(q, QStringLiteral("ULTIMONIVEL"), ftSmallint, 1);
  }
  q->ExecSQL();
  return novo;
}

// Skips details whose table is not in the database, so that copying, refreshing and deleting work
// where some of them were not installed.
QStringList TCopiaProduto::DetalhesPresentes()
{
  QStringList r;
  for (const QString& c : UGradeNumerada::EntidadesDetalheProduto())
    if (ExisteTabela(FDb, QString::fromLatin1(DescricaoGnu(c)->Tabela)))
      r << c;
  return r;
}

void TCopiaProduto::CopiaDetalhes(int IdOrigem, int IdDestino)
{
  for (const QString& c : DetalhesPresentes())
    CopiaEntidade(IdOrigem, IdDestino, UGradeNumerada::ClasseEntidade(c));
}

void TCopiaProduto::AtualizaDetalhes(int IdOrigem, int IdDestino)
{
  for (const QString& c : DetalhesPresentes())
    AtualizaEntidade(IdOrigem, IdDestino, UGradeNumerada::ClasseEntidade(c));
}

// TPRDCOMPL is copied without the table test used for the other details, so it has to exist.
void TCopiaProduto::CopiaComplementos(int IdOrigem, int IdDestino)
{
  CopiaEntidade(IdOrigem, IdDestino, UGradeNumerada::ClasseEntidade(QStringLiteral("TCampoComplementarProduto")));
}

void TCopiaProduto::ExcluiDetalhes(int IdPrd)
{
  for (const QString& c : DetalhesPresentes())
    ExcluiEntidade(IdPrd, UGradeNumerada::ClasseEntidade(c));
}

// Records the grid for its base product and returns the new id. Its rows and columns are not
// created here.
int TCopiaProduto::CriaGrade(int IdPrd, const QString& NomeLinha, const QString& NomeColuna)
{
  const int id = QXSAutoInc()->NextValue(QStringLiteral("IDGRD"));
  ExecSQLCommandDB(FDb,
                   QStringLiteral("INSERT INTO TGRADE (CODCOLIGADA, IDGRD, IDPRD, NOMELINHA, NOMECOLUNA) VALUES (:1, "
                                  ":2, :3, :4, :5)"),
                   {CurrentCodColigada(), id, IdPrd, Capitaliza(NomeLinha), Capitaliza(NomeColuna)});
  return id;
}

// Gives 0 for an unknown grid, and CriaProduto then throws if no product has that id.
int TCopiaProduto::IdProdutoBaseDaGrade(int IdGrd)
{
  return ExecSQLValorDB(FDb, QStringLiteral("SELECT IDPRD FROM TGRADE WHERE CODCOLIGADA=:CODCOLIGADA AND IDGRD=:IDGRD"),
                        {CurrentCodColigada(), IdGrd}, 0)
      .toInt();
}

void TCopiaProduto::RegistraCodigoBarras(int IdPrd, const QString& Codigo)
{
  const int coligada = CurrentCodColigada();
  // A code already registered in the company is left with its present owner, and no error tells
  // the caller.
  if (ExistsSQLDB(FDb, QStringLiteral("SELECT IDPRD FROM TPRDCODIGO WHERE CODCOLIGADA=:1 AND CODIGO=:2"),
                  {coligada, Codigo}))
    return;
  ExecSQLCommandDB(FDb,
                   QStringLiteral("INSERT INTO TPRDCODIGO (CODCOLIGADA, TIPO, CODIGO, IDPRD, DTCADASTRO) VALUES (:1, "
                                  ":2, :3, :4, :5)"),
                   {coligada, 1, Codigo, IdPrd, GetServerDateTime(FDb)});
}

int TCopiaProduto::CriaProdutoBase(int IdOrigem, const QString& Codigo, const QString& NomeLinha,
                                   const QString& NomeColuna)
{
  // The product comes first because the details, the complements and the grid all refer to its id.
  // The grid id 0 and the empty codes keep the cell columns null.
  const int novo = CriaProduto(IdOrigem, Codigo, true, 0, QString(), QString());
  CopiaDetalhes(IdOrigem, novo);
  CopiaComplementos(IdOrigem, novo);
  CriaGrade(novo, NomeLinha, NomeColuna);
  return novo;
}

int TCopiaProduto::CriaProdutoGrade(int IdGrd, const QString& CodLinha, const QString& CodColuna, const QString& Codigo)
{
  // a code someone already has is not given to a second product
  if (ProdutoExiste(Codigo))
    throw Exception(QStringLiteral("O produto %1 já existe!").arg(Codigo));
  // The source is the grid's base product, so the new product starts with the base's present
  // values, not those of a sibling.
  const int base = IdProdutoBaseDaGrade(IdGrd);
  const int novo = CriaProduto(base, Codigo, false, IdGrd, CodLinha, CodColuna);
  CopiaDetalhes(base, novo);
  CopiaComplementos(base, novo);
  // The bar code is computed from the product's own id, so it can be registered only after
  // CriaProduto has returned.
  RegistraCodigoBarras(novo, CodigoEanGrade(novo));
  return novo;
}

void TCopiaProduto::AtualizaProdutoGrade(int IdBase, int IdDestino)
{
  // rows added to the grid product itself stay: only the base's rows are put back
  AtualizaProduto(IdBase, IdDestino);
  // Complementary fields are not part of this list, so a refresh leaves those of the grid product
  // unchanged.
  AtualizaDetalhes(IdBase, IdDestino);
}

int TCopiaProduto::CopiaGrade(int IdPrd, int IdGrd)
{
  TGradeNumerada g;
  // Loaded for the two names, and to throw before anything is written when the source grid does
  // not exist.
  g.CarregaGrade(IdGrd);
  const int nova = CriaGrade(IdPrd, g.NomeLinha, g.NomeColuna);
  // Rows and columns are copied by grid id alone, so inactive ones come along although
  // CarregaGrade does not list them. The products of the cells are not copied.
  CopiaEntidade(IdGrd, nova, UGradeNumerada::ClasseEntidade(QStringLiteral("TLinha")));
  CopiaEntidade(IdGrd, nova, UGradeNumerada::ClasseEntidade(QStringLiteral("TColuna")));
  return nova;
}
