/*
 * Turns a movement into rows to pick, adds to those rows as codes are read, and writes the picked
 * quantities and the picking status back to the database. PreparaSeparacao has to run first: it
 * sets the movement id, the movement type and the two caller datasets that the later steps use,
 * then fills cdsItmMovSep from MontaItens. AumentaQtdSeparada changes just that in-memory dataset,
 * so a code read reaches the tables when SalvaSeparacao runs. FinalizaSeparacao, FechaSeparacao
 * and DesfazSeparacao all go through SalvaSeparacao. A refusal is raised as an exception, mostly
 * ESeparacaoError.
 */
#include "MddmMovSeparacao.h"
#include "os/Registry.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDParametros.h"
#include "MDPlugins.h"
#include "MDTransacaoPropria.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSFormatSettings.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <algorithm>
#include <tuple>
#include <cmath>

namespace {

// Quantities compared at four decimals.
qint64 Dec4(double V) { return std::llround(V * 10000.0); }

QString Texto(TDataSet* D, const char* Campo) { return D->FieldByName(QLatin1String(Campo))->AsString(); }
int Inteiro(TDataSet* D, const char* Campo) { return D->FieldByName(QLatin1String(Campo))->AsInteger(); }
double Numero(TDataSet* D, const char* Campo) { return D->FieldByName(QLatin1String(Campo))->AsFloat(); }

// Does nothing when there is no plugin object or no command registered under Evento. Both callers
// pass the address of a local object, so a handler must not keep Parametro after it returns.
void ExecutaPlugin(const char* Evento, QObject* Parametro)
{
  TQXSPlugin* p = QXSPlugin();
  const QString evento = QLatin1String(Evento);
  if (p && p->Commands()->IsRegistered(evento))
    p->Commands()->Execute(evento, false, Parametro);
}

// One entry per column of cdsItmMovSep, used by the constructor for the field definitions and
// again for the labels. The rest of the code finds the columns by these names, so a rename here
// must be followed there. MontaItens cuts DescricaoPrd to 100 and NomeItemGrade to 6 characters to
// match the sizes below.
const struct {
  const char* Nome;
  TFieldType Tipo;
  int Tamanho;
  const char* Rotulo;
} kCampos[] = {{"IdMov", ftInteger, 0, "IdMov "},
               {"NSeq", ftInteger, 0, "No. Seq"},
               {"IdPrd", ftInteger, 0, ""},
               {"CodigoPrd", ftString, 30, "Código"},
               {"DescricaoPrd", ftString, 100, "Descrição"},
               {"Unidade", ftString, 5, "Unid."},
               {"QtdReceber", ftFloat, 0, "Qtde. Receber"},
               {"QtdSeparada", ftFloat, 0, "Qtde. Separada"},
               {"QtdLote", ftFloat, 0, "Saldo Lote"},
               {"CampoLivre1", ftString, 100, "Campo Livre"},
               {"NumLote", ftString, 30, "Lote"},
               {"IdLote", ftInteger, 0, "IdLote"},
               {"CodigoGRD", ftString, 20, "Grade"},
               {"idGrd", ftInteger, 0, "idGrd "},
               {"NomeGrade", ftString, 60, "Nome da Grade"},
               {"NomeItemGrade", ftString, 6, "Grade"},
               {"CodigoAuxiliar", ftString, 30, "Cód. Auxiliar"}};

}  // namespace

TdmMovSeparacao::TdmMovSeparacao(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmMovSeparacao"));
  cdsItmMovSep = new TClientDataSet(this);
  cdsItmMovSep->setObjectName(QStringLiteral("cdsItmMovSep"));
  // The definitions have to be in place before CreateDataSet builds the fields from them. Labels
  // and visibility come after it, when FieldByName has something to find.
  for (const auto& c : kCampos)
    cdsItmMovSep->FieldDefs()->Add(QLatin1String(c.Nome), c.Tipo, c.Tamanho);
  cdsItmMovSep->CreateDataSet();
  // The labels hold accented letters, as in "Descrição", hence fromUtf8; the column names are
  // plain ASCII and can go through QLatin1String.
  for (const auto& c : kCampos)
    cdsItmMovSep->FieldByName(QLatin1String(c.Nome))->DisplayLabel = QString::fromUtf8(c.Rotulo);
  for (const char* c : {"IdPrd", "IdLote"})
    cdsItmMovSep->FieldByName(QLatin1String(c))->Visible = false;
}

TdmMovSeparacao::~TdmMovSeparacao() { cdsItmMovSep->Close(); }

// Reads FTmv, so it can run only after the movement type is loaded. The first check that fails
// throws and the others are not reached. A movement with Status "A" and StatusSeparacao "S", the
// value FechaSeparacao writes, is refused, so a closed picking cannot be prepared again.
void TdmMovSeparacao::ValidaMovimentoSeparacao(const QString& Status, const QString& StatusSeparacao)
{
  if (InteiroTmv(FTmv, "SEPARACAO") != 1)
    throw ESeparacaoError(QStringLiteral("Tipo de movimento não permite separação!"));
  if (Status != QLatin1String("A"))
    throw ESeparacaoError(
        QStringLiteral("Movimento deve estar em status \"A Faturar\" para para ser posto \"Em Separação\"!"));
  if (StatusSeparacao != QLatin1String("N") && StatusSeparacao != QLatin1String("E"))
    throw ESeparacaoError(QStringLiteral(
        "Movimento deve estar em status de separação \"Não Separado\" ou \"Em Separação\" para ser separado!"));
  if (TextoTmv(FTmv, "QUALCODIGOSEP").isEmpty())
    throw ESeparacaoError(QStringLiteral("Tipo de código não está parametrizado no tipo de movimento de separação!"));
}

// Takes just IDMOV from the caller's header row and reads the other values from TMOV, so a stale
// row on screen does not decide whether picking is allowed. Both dataset pointers are kept but not
// owned: they must stay valid for as long as saves may happen, because Reabre uses them.
void TdmMovSeparacao::PreparaSeparacao(TDataSet* Cabecalho, TDataSet* Itens)
{
  FCabecalho = Cabecalho;
  FItens = Itens;
  FIdMov = Cabecalho->FieldByName(QStringLiteral("IDMOV"))->AsInteger();
  // the header as stored now
  auto m =
      OpenSQLQuery(QStringLiteral(
                       "SELECT M.CODTMV, M.STATUS, M.STATUSSEPARACAO, M.CODFILIAL, M.CODLOC, M.NUMEROMOV, M.SERIE, "
                       "M.DATAEMISSAO, M.CODCFO, F.NOME FROM TMOV M LEFT JOIN FCFO F ON (F.CODCOLIGADA = M.CODCOLCFO "
                       "AND F.CODCFO = M.CODCFO) WHERE M.CODCOLIGADA = :1 AND M.IDMOV = :2"),
                   {CurrentCodColigada(), FIdMov});
  if (m->IsEmpty())
    throw ESeparacaoError(QStringLiteral("Movimento não encontrado."));
  FCodTmv = Texto(m.get(), "CODTMV");
  // Loaded before anything else is judged: the validation, the lot and grid positions and
  // MontaItens all read this type.
  FTmv = CacheTMV()->GetTMV(FCodTmv);
  ValidaMovimentoSeparacao(Texto(m.get(), "STATUS"), Texto(m.get(), "STATUSSEPARACAO"));
  NumeroMov = Texto(m.get(), "NUMEROMOV");
  Serie = Texto(m.get(), "SERIE");
  CodFilial = Inteiro(m.get(), "CODFILIAL");
  CodLoc = Texto(m.get(), "CODLOC");
  DataEmissao = m->FieldByName(QStringLiteral("DATAEMISSAO"))->AsDateTime();
  CliFor = Texto(m.get(), "CODCFO");
  // The LEFT JOIN leaves NOME null when FCFO has no matching row; CliFor is then the bare code
  // instead of "code - name".
  if (!Texto(m.get(), "NOME").isEmpty())
    CliFor += QStringLiteral(" - ") + Texto(m.get(), "NOME");
  PosLote = InteiroTmv(FTmv, "POSINICIALCODLOTE");
  TamLote = InteiroTmv(FTmv, "TAMCODLOTE");
  PosGrade = InteiroTmv(FTmv, "POSINICIALCODGRADE");
  TamGrade = InteiroTmv(FTmv, "TAMCODGRADE");

  std::vector<TSepItem> itens = MontaItens();
  // The sort is stable, so rows with equal keys keep the order of MontaItens: by item, then by lot
  // number or grid sequence. With the free field in use the product code just breaks ties: ("A2",
  // "900") comes before ("B1", "100"). The comparison is on text, so "10" sorts before "9".
  if (OrdenaPorCampoLivre())
    std::stable_sort(itens.begin(), itens.end(), [](const TSepItem& A, const TSepItem& B) {
      return std::tie(A.CampoLivre1, A.CodigoPrd) < std::tie(B.CampoLivre1, B.CodigoPrd);
    });
  else
    std::stable_sort(itens.begin(), itens.end(),
                     [](const TSepItem& A, const TSepItem& B) { return A.CodigoPrd < B.CodigoPrd; });
  // Emptying first keeps the rows of a movement prepared earlier from mixing with the new ones.
  cdsItmMovSep->EmptyDataSet();
  for (const TSepItem& i : itens)
    AcrescentaLinha(i);
  cdsItmMovSep->First();
}

bool TdmMovSeparacao::OrdenaPorCampoLivre()
{
  // Spaces around the value are ignored; a value other than "1" leaves the rows in product code
  // order.
  return RegistryReadString(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("\\Software\\TRIVAX\\Separacao"),
                            QStringLiteral("OrdenaPorCampoLivre"))
             .trimmed() == QLatin1String("1");
}

// Builds one row per lot, per grid item or per plain item, tested in that order, so a
// lot-controlled product gets no grid rows when the type controls lots. IdLote and idGrd stay 0
// where they do not apply, and SalvaSeparacao relies on those zeros to choose the tables it
// updates. Item 1 with lots of 30 and 20 gives two rows, both with NSeq 1; a plain item 2 gives
// one.
std::vector<TSepItem> TdmMovSeparacao::MontaItens()
{
  std::vector<TSepItem> r;
  const int coligada = CurrentCodColigada();
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Grid rows need both the general parameter and the setting of the movement type. With either
  // one off, or with no parameter object, a product that has a grid is picked as a plain item.
  const bool gradeNumerada = par && par->UsaGradeNumerada() != 0 && InteiroTmv(FTmv, "EDICAOITMMOVGRD") != 0;
  const bool tipoLote = FTmv && FTmv->ControlaLote();
  auto itens = OpenSQLQuery(
      QStringLiteral("SELECT I.NSEQITMMOV, I.IDPRD, I.QUANTIDADE, I.QUANTIDADESEPARADA, I.CODUND, P.CODIGOPRD, "
                     "P.NOMEFANTASIA, P.CODIGOAUXILIAR, P.CONTROLADOPORLOTE, P.CODGRD, G.DESCRICAO AS NOMEGRADE FROM "
                     "TITMMOV I JOIN TPRD P ON (P.CODCOLIGADA = I.CODCOLIGADA AND P.IDPRD = I.IDPRD) LEFT JOIN TGRD G "
                     "ON (G.CODCOLIGADA = P.CODCOLIGADA AND G.CODGRD = P.CODGRD) WHERE I.CODCOLIGADA = :1 AND "
                     "I.IDMOV = :2 ORDER BY I.NSEQITMMOV"),
      {coligada, FIdMov});
  for (itens->First(); !itens->Eof(); itens->Next()) {
    // Holds what the rows of one item have in common. The lot and grid branches copy it for each
    // row, so a value set for one lot cannot carry over to the next.
    TSepItem base;
    base.IdMov = FIdMov;
    base.NSeq = Inteiro(itens.get(), "NSEQITMMOV");
    base.IdPrd = Inteiro(itens.get(), "IDPRD");
    base.CodigoPrd = Texto(itens.get(), "CODIGOPRD");
    base.DescricaoPrd = Texto(itens.get(), "NOMEFANTASIA").left(100);
    base.Unidade = Texto(itens.get(), "CODUND");
    base.CodigoAuxiliar = Texto(itens.get(), "CODIGOAUXILIAR");
    base.NomeGrade = QStringLiteral(" ******* ");
    const QString codGrd = Texto(itens.get(), "CODGRD").trimmed();
    // An item that takes this branch gets its rows from TITMLOTEPRD alone: with no lot recorded
    // there it adds nothing, and there is no fall back to a plain row.
    if (tipoLote && Inteiro(itens.get(), "CONTROLADOPORLOTE") == 1) {
      // a lot without a balance row at the movement's place is picked all the same
      ForEachSQLRecord(QStringLiteral(
                           "SELECT L.IDLOTE, L.NUMLOTE, L.CAMPOLIVRE1, T.SALDOFISICO2, I.QUANTIDADE2, "
                           "I.QUANTIDADESEPARADA FROM TITMLOTEPRD I JOIN TLOTEPRD L ON (L.CODCOLIGADA = I.CODCOLIGADA "
                           "AND L.IDLOTE = I.IDLOTE) LEFT JOIN TLOTEPRDLOC T ON (T.CODCOLIGADA = L.CODCOLIGADA AND "
                           "T.IDLOTE = L.IDLOTE AND T.CODFILIAL = :1 AND T.CODLOC = :2) WHERE I.CODCOLIGADA = :3 AND "
                           "I.IDMOV = :4 AND I.NSEQITMMOV = :5 ORDER BY L.NUMLOTE"),
                       {CodFilial, CodLoc, coligada, FIdMov, base.NSeq}, [&](TDataSet* L) {
                         TSepItem s = base;
                         s.IdLote = Inteiro(L, "IDLOTE");
                         s.NumLote = Texto(L, "NUMLOTE");
                         s.CampoLivre1 = Texto(L, "CAMPOLIVRE1");
                         s.QtdLote = Numero(L, "SALDOFISICO2");
                         // The target is made positive whatever sign is stored, so -5 becomes 5
                         // and can be compared with the picked quantity, which counts upwards.
                         s.QtdReceber = std::fabs(Numero(L, "QUANTIDADE2"));
                         s.QtdSeparada = Numero(L, "QUANTIDADESEPARADA");
                         r.push_back(s);
                       });
    } else if (gradeNumerada && !codGrd.isEmpty()) {
      if (!Texto(itens.get(), "NOMEGRADE").isEmpty())
        base.NomeGrade = Texto(itens.get(), "NOMEGRADE");
      ForEachSQLRecord(QStringLiteral("SELECT G.NSEQITMGRD, G.CODGRD, G.QUANTIDADE, G.QUANTIDADESEPARADA, "
                                      "T.CODITMGRD FROM TITMMOVGRD G JOIN TITMGRD T ON (T.CODCOLIGADA = "
                                      "G.CODCOLIGADA AND T.CODGRD = G.CODGRD AND T.NSEQITMGRD = G.NSEQITMGRD) WHERE "
                                      "G.CODCOLIGADA = :1 AND G.IDMOV = :2 AND G.NSEQITMMOV = :3 ORDER BY "
                                      "G.NSEQITMGRD"),
                       {coligada, FIdMov, base.NSeq}, [&](TDataSet* G) {
                         TSepItem s = base;
                         s.idGrd = Inteiro(G, "NSEQITMGRD");
                         s.CodigoGRD = Texto(G, "CODGRD");
                         s.NomeItemGrade = Texto(G, "CODITMGRD").left(6);
                         s.QtdReceber = std::fabs(Numero(G, "QUANTIDADE"));
                         s.QtdSeparada = Numero(G, "QUANTIDADESEPARADA");
                         r.push_back(s);
                       });
    } else {
      base.QtdReceber = std::fabs(Numero(itens.get(), "QUANTIDADE"));
      base.QtdSeparada = Numero(itens.get(), "QUANTIDADESEPARADA");
      r.push_back(base);
    }
  }
  return r;
}

// Each member of TSepItem goes to the column of the same name. A new member needs an entry in
// kCampos and a line here, or it is lost between MontaItens and the dataset.
void TdmMovSeparacao::AcrescentaLinha(const TSepItem& I)
{
  TClientDataSet* d = cdsItmMovSep;
  d->Append();
  auto poe = [d](const char* Campo, const QVariant& V) { d->FieldByName(QLatin1String(Campo))->SetValue(V); };
  poe("IdMov", I.IdMov);
  poe("NSeq", I.NSeq);
  poe("IdPrd", I.IdPrd);
  poe("CodigoPrd", I.CodigoPrd);
  poe("DescricaoPrd", I.DescricaoPrd);
  poe("Unidade", I.Unidade);
  poe("QtdReceber", I.QtdReceber);
  poe("QtdSeparada", I.QtdSeparada);
  poe("QtdLote", I.QtdLote);
  poe("CampoLivre1", I.CampoLivre1);
  poe("NumLote", I.NumLote);
  poe("IdLote", I.IdLote);
  poe("CodigoGRD", I.CodigoGRD);
  poe("idGrd", I.idGrd);
  poe("NomeGrade", I.NomeGrade);
  poe("NomeItemGrade", I.NomeItemGrade);
  poe("CodigoAuxiliar", I.CodigoAuxiliar);
  d->Post();
}

// Cuts the code into product, lot and grid parts, moves to the matching row, and applies the
// checks before it edits anything. The quantity is written in the last step, so a refusal on the
// way leaves it unchanged by this method, although the current row may have moved. The result
// carries the product name and the parts read.
TSepLeitura TdmMovSeparacao::AumentaQtdSeparada(const QString& Codigo, double Quantidade)
{
  TSepLeitura r;
  const int coligada = CurrentCodColigada();
  // Positions count from 1. With PosLote 8 and TamLote 5 the code needs 8 + 5 - 1 = 12 characters:
  // the product is the first 7 and the lot is characters 8 to 12. A shorter code counts as having
  // no lot, but the product is still cut before position 8. When both positions are set, the lot's
  // position decides where the product ends.
  const bool temLote = PosLote >= 1 && Codigo.size() >= PosLote + TamLote - 1;
  const bool temGrade = PosGrade >= 1 && Codigo.size() >= PosGrade + TamGrade - 1;
  QString produto = Codigo;
  if (PosLote >= 1)
    produto = Codigo.left(PosLote - 1);
  else if (PosGrade >= 1)
    produto = Codigo.left(PosGrade - 1);

  // the product by the code the type reads
  const QString qual = TextoTmv(FTmv, "QUALCODIGOSEP");
  // Filled just for type "4", where the unit belongs to the code itself and not to the product.
  // Left empty, it means that the quantity is not converted.
  QString unidadeCodigo;
  std::unique_ptr<TQXSQuery> p;
  if (qual == QLatin1String("4")) {
    p = OpenSQLQuery(QStringLiteral("select p.idprd, c.codund from tprdcodigo c, tprd p where c.codcoligada = "
                                    "p.codcoligada and c.idprd = p.idprd and c.codcoligada = :1 and c.codigo = :2"),
                     {coligada, produto});
    if (!p->IsEmpty())
      unidadeCodigo = Texto(p.get(), "CODUND").trimmed();
  } else {
    // The column name is pasted into the SQL text, which works because it comes from this closed
    // list; the code read is bound as a parameter. Values not listed here fall to CODIGOPRD.
    // COALESCE keeps products whose INATIVO is null, which a plain comparison would drop.
    const char* coluna = qual == QLatin1String("1")   ? "CODIGOREDUZIDO"
                         : qual == QLatin1String("3") ? "NUMNOFABRIC"
                         : qual == QLatin1String("5") ? "CODIGOAUXILIAR"
                                                      : "CODIGOPRD";
    p = OpenSQLQuery(QStringLiteral("SELECT IDPRD FROM TPRD WHERE CODCOLIGADA = :1 AND %1 = :2 AND "
                                    "COALESCE(INATIVO, 0) <> 1")
                         .arg(QLatin1String(coluna)),
                     {coligada, produto});
  }
  if (p->IsEmpty())
    throw ESeparacaoError(QStringLiteral("Produto %1 não existente!").arg(produto));
  const int idPrd = Inteiro(p.get(), "IDPRD");
  auto prd = OpenSQLQuery(QStringLiteral("SELECT NOMEFANTASIA, CODGRD, MULTIPLOPRD, MULTIPLOPRDVENDA FROM TPRD WHERE "
                                         "CODCOLIGADA = :1 AND IDPRD = :2"),
                          {coligada, idPrd});
  r.Produto = Texto(prd.get(), "NOMEFANTASIA");
  const QString codGrd = Texto(prd.get(), "CODGRD").trimmed();

  // the picking row: of the lot read, else the product's first
  TClientDataSet* d = cdsItmMovSep;
  // Searches from the first row and leaves the dataset on the match. That position matters as much
  // as the returned bool, since the steps that follow read and edit the current row. On failure
  // the dataset is left at its end.
  auto localiza = [d](const std::function<bool()>& Condicao) {
    for (d->First(); !d->Eof(); d->Next())
      if (Condicao())
        return true;
    return false;
  };
  auto idPrdLinha = [d] { return d->FieldByName(QStringLiteral("IdPrd"))->AsInteger(); };
  if (temLote) {
    // Two failures are told apart: a lot number that does not exist for this product, and an
    // existing lot that has no row in this movement.
    r.Lote = Codigo.mid(PosLote - 1, TamLote).trimmed();
    if (!ExistsSQL(QStringLiteral("SELECT IDLOTE FROM TLOTEPRD WHERE CODCOLIGADA = :1 AND IDPRD = :2 AND NUMLOTE = :3"),
                   {coligada, idPrd, r.Lote}))
      throw ESeparacaoError(QStringLiteral("Lote número %1 não existe!!").arg(r.Lote));
    if (!localiza([&] {
          return idPrdLinha() == idPrd && d->FieldByName(QStringLiteral("IdLote"))->AsInteger() != 0 &&
                 d->FieldByName(QStringLiteral("NumLote"))->AsString() == r.Lote;
        }))
      throw ESeparacaoError(QStringLiteral("Produto %1 no lote %2 não encontrado no movimento!").arg(produto, r.Lote));
  } else if (!localiza([&] { return idPrdLinha() == idPrd; }))
    throw ESeparacaoError(QStringLiteral("Produto %1 não encontrado no movimento!").arg(produto));

  // multiples of purchase or sale
  if (InteiroTmv(FTmv, "USAMULTIPLOPRD") == 1) {
    // The first character of the type code decides which multiple counts: "1" purchase, "2" sale.
    // For other types, or with a multiple of 0 or less, the quantity is not checked.
    const bool compra = FCodTmv.startsWith(u'1'), venda = FCodTmv.startsWith(u'2');
    const double multiplo = compra  ? Numero(prd.get(), "MULTIPLOPRD")
                            : venda ? Numero(prd.get(), "MULTIPLOPRDVENDA")
                                    : 0;
    if (multiplo > 0) {
      // Rounds up to the next multiple and accepts the quantity if nothing changed. With a
      // multiple of 6, 12 gives ceil(2) * 6 = 12 and passes, while 13 gives ceil(2.17) * 6 = 18
      // and is refused. The 1e-9 stops a quotient that floating point leaves a hair above a whole
      // number from being pushed up one multiple.
      const double menor = std::ceil(Quantidade / multiplo - 1e-9) * multiplo;
      if (Dec4(menor) != Dec4(Quantidade))
        throw ESeparacaoError(
            (compra ? QStringLiteral("A quantidade digitada não é compatível com o múltiplo de compras (%1).")
                    : QStringLiteral("A quantidade digitada não é compatível com o múltiplo de vendas (%1)."))
                .arg(QString::number(multiplo, 'f', 2).replace(u'.', FormatSettings().DecimalSeparator)));
    }
  }

  {
    TPlgCodigoBarra plg;
    plg.Codigo = Codigo;
    plg.DataSet = d;
    plg.CodTmv = FCodTmv;
    // The handler receives the live dataset and may move through it. The row number is put back
    // afterwards because the grid check and the update work on the current row.
    const int linha = d->RecNo();
    ExecutaPlugin("ccOnBeforeAumentaQtdSeparada", &plg);
    d->SetRecNo(linha);
  }

  // the grid item
  const bool linhaGrade = d->FieldByName(QStringLiteral("idGrd"))->AsInteger() != 0;
  // A code with a grid part moves on from the product's first row to the row of that grid item. A
  // code without one is refused when the row found belongs to a grid, since nothing would say
  // which item was picked.
  if (temGrade) {
    r.ItemGrade = Codigo.mid(PosGrade - 1, TamGrade).trimmed();
    if (codGrd.isEmpty())
      throw Exception(QStringLiteral("Foi informada grade para o produto ") + produto + QStringLiteral("\r") +
                      QStringLiteral("Este produto não utiliza grade"));
    // The rows hold the item's sequence number in idGrd, not its code, so the code is translated
    // first. The null default is what tells "no such item" from a real number.
    const QVariant seq =
        ExecSQLValor(QStringLiteral(
                         "SELECT NSEQITMGRD FROM TITMGRD WHERE CODCOLIGADA = :1 AND CODGRD = :2 AND CODITMGRD = :3"),
                     {coligada, codGrd, r.ItemGrade}, QVariant());
    if (seq.isNull())
      throw Exception(QStringLiteral("Ítem de Grade ") + r.ItemGrade + QStringLiteral(" do produto ") + produto +
                      QStringLiteral(" não cadastrado no movimento"));
    if (!localiza([&] {
          return idPrdLinha() == idPrd && d->FieldByName(QStringLiteral("idGrd"))->AsInteger() == seq.toInt() &&
                 d->FieldByName(QStringLiteral("CodigoGRD"))->AsString().trimmed() == codGrd;
        }))
      throw Exception(QStringLiteral("Grade ") + r.ItemGrade +
                      QStringLiteral(" para este produto não cadastrada no movimento"));
  } else if (linhaGrade)
    throw Exception(QStringLiteral("A grade para o produto ") + produto +
                    QStringLiteral(" não foi informada corretamente"));

  // the quantity in the row's unit, then the limit of an exit
  double q = Quantidade;
  const QString unidadeLinha = d->FieldByName(QStringLiteral("Unidade"))->AsString().trimmed();
  // Brings the quantity into the unit of the row: with a factor of 12 from ConverteUnidade, 2 read
  // become 24 picked. If either unit is blank the quantity is taken as it is.
  if (qual == QLatin1String("4") && !unidadeCodigo.isEmpty() && !unidadeLinha.isEmpty())
    q = Quantidade * ConverteUnidade(unidadeCodigo, unidadeLinha);
  const double separada = d->FieldByName(QStringLiteral("QtdSeparada"))->AsFloat();
  // Types starting with "2" may not pick more than the item asks for. With 10 asked and 8 picked,
  // reading 2 gives 100000 against 100000 and passes; reading 2.5 gives 105000 and is refused.
  // Other types have no upper limit here.
  if (FCodTmv.startsWith(u'2') && Dec4(d->FieldByName(QStringLiteral("QtdReceber"))->AsFloat()) < Dec4(q + separada))
    throw ESeparacaoError(QStringLiteral("Quantidade separada maior que a quantidade do item"));
  d->Edit();
  d->FieldByName(QStringLiteral("QtdSeparada"))->SetAsFloat(q + separada);
  d->Post();
  return r;
}

// Writes the total picked in each row, not the difference since the last save, so saving twice
// gives the same result. FinalizaSeparacao depends on this, as it saves once itself and again
// through FechaSeparacao.
void TdmMovSeparacao::SalvaSeparacao()
{
  const int coligada = CurrentCodColigada();
  TClientDataSet* d = cdsItmMovSep;
  struct TSoma {
    int NSeq, IdPrd;
    double Qtd;
  };
  std::vector<TSoma> somas;
  TTransacaoPropria t(DefaultConnection());
  for (d->First(); !d->Eof(); d->Next()) {
    const int nseq = Inteiro(d, "NSeq"), idPrd = Inteiro(d, "IdPrd");
    const double qtd = Numero(d, "QtdSeparada");
    // The rows of one item are added up here because TITMMOV has a single quantity for them: lots
    // with 3 and 4 picked store 3 and 4 in TITMLOTEPRD and 7 in TITMMOV.
    auto s =
        std::find_if(somas.begin(), somas.end(), [&](const TSoma& S) { return S.NSeq == nseq && S.IdPrd == idPrd; });
    if (s == somas.end())
      somas.push_back({nseq, idPrd, qtd});
    else
      s->Qtd += qtd;
    if (Inteiro(d, "IdLote") != 0)
      ExecSQLCommand(QStringLiteral("UPDATE TITMLOTEPRD SET QUANTIDADESEPARADA = :1 WHERE CODCOLIGADA = :2 AND IDMOV "
                                    "= :3 AND NSEQITMMOV = :4 AND IDLOTE = :5"),
                     {qtd, coligada, FIdMov, nseq, Inteiro(d, "IdLote")});
    if (Inteiro(d, "idGrd") != 0)
      ExecSQLCommand(QStringLiteral("UPDATE TITMMOVGRD SET QUANTIDADESEPARADA = :1 WHERE CODCOLIGADA = :2 AND IDMOV = "
                                    ":3 AND NSEQITMMOV = :4 AND CODGRD = :5 AND NSEQITMGRD = :6"),
                     {qtd, coligada, FIdMov, nseq, Texto(d, "CodigoGRD"), Inteiro(d, "idGrd")});
  }
  // Runs after the pass over the rows, when each sum is complete. The five values are listed in
  // the order in which the placeholders appear in the text.
  for (const TSoma& s : somas)
    ExecSQLCommand(QStringLiteral(" update titmmov set quantidadeseparada = :qtdeseparada      where  codcoligada = "
                                  ":codcoligada and idmov = :idmov and          nseqitmmov  = :nseqitmmov and idPrd = "
                                  ":idPrd "),
                   {s.Qtd, coligada, FIdMov, s.NSeq, s.IdPrd});
  t.Commit();
  d->First();
  // Reopened after the commit so that the caller's datasets show the quantities just written.
  Reabre(FItens);
  Reabre(FCabecalho);
}

// Leaves a dataset that is missing or closed as it is. Reopening loses the current row, so the
// header is moved back to this movement; otherwise the caller could go on working with another
// one.
void TdmMovSeparacao::Reabre(TDataSet* D)
{
  if (!D || !D->Active())
    return;
  D->Close();
  D->Open();
  if (D == FCabecalho)
    D->Locate(QStringLiteral("IDMOV"), FIdMov);
}

// Saves first because the comparison reads TITMMOV and not the rows in memory. The first item that
// differs throws, which leaves the picking open with its quantities already saved. At four
// decimals 9.99996 equals 10, while 9.9999 does not.
void TdmMovSeparacao::FinalizaSeparacao()
{
  SalvaSeparacao();
  ForEachSQLRecord(QStringLiteral("SELECT I.QUANTIDADESEPARADA, I.QUANTIDADEARECEBER, P.CODIGOPRD FROM TITMMOV I "
                                  "JOIN TPRD P ON (P.CODCOLIGADA = I.CODCOLIGADA AND P.IDPRD = I.IDPRD) WHERE "
                                  "I.CODCOLIGADA = :1 AND I.IDMOV = :2 ORDER BY I.NSEQITMMOV"),
                   {CurrentCodColigada(), FIdMov}, [](TDataSet* I) {
                     if (Dec4(Numero(I, "QUANTIDADESEPARADA")) != Dec4(Numero(I, "QUANTIDADEARECEBER")))
                       throw ESeparacaoError(
                           QStringLiteral("Existe divergência no item %1! Separação não poderá ser finalizada.")
                               .arg(Texto(I, "CODIGOPRD")));
                   });
  FechaSeparacao();
}

// Does not compare quantities; that check belongs to FinalizaSeparacao, and a direct call closes
// the picking without it. The rows are saved before the status becomes "S".
void TdmMovSeparacao::FechaSeparacao()
{
  const int coligada = CurrentCodColigada();
  TTransacaoPropria t(DefaultConnection());
  SalvaSeparacao();
  ExecSQLCommand(QStringLiteral(" update tmov set StatusSeparacao = :StatusSeparacao  where codcoligada = :1 and "
                                "idmov = :2       "),
                 {QStringLiteral("S"), coligada, FIdMov});
  // the end of picking is kept even when no start was recorded
  const QDateTime agora = GetServerDateTime();
  // The update doubles as the test for an existing row: zero rows changed means that there is none
  // yet, and one is inserted with the same end time.
  if (ExecSQLCommand(QStringLiteral("update TMOVSEPARACAO set DATAFIMSEP = :1 where CODCOLIGADA = :2 and IDMOV = :3"),
                     {agora, coligada, FIdMov}) == 0)
    ExecSQLCommand(QStringLiteral("INSERT INTO TMOVSEPARACAO (CODCOLIGADA, IDMOV, DATAFIMSEP) VALUES (:1, :2, :3)"),
                   {coligada, FIdMov, agora});
  t.Commit();
  Reabre(FCabecalho);
}

// Sets the picked quantities back to zero and leaves the status column alone. Just status "E" is
// accepted, and an empty status counts as "E".
void TdmMovSeparacao::DesfazSeparacao()
{
  QString status = ExecSQLValor(QStringLiteral(" select statusseparacao from tmov(nolock)  where  codcoligada = :1 "
                                               "and idmov = :2"),
                                {CurrentCodColigada(), FIdMov}, QVariant())
                       .toString()
                       .trimmed();
  if (status.isEmpty())
    status = QStringLiteral("E");
  if (status != QLatin1String("E"))
    throw ESeparacaoError(
        QStringLiteral("Não é possível desfazer separação.\rSeparação do movimenot já foi finalizada.!"));
  TClientDataSet* d = cdsItmMovSep;
  // Clears the rows in memory first, as SalvaSeparacao takes its values from them; it then writes
  // the zeros to the lots, the grid items and the items.
  for (d->First(); !d->Eof(); d->Next()) {
    d->Edit();
    d->FieldByName(QStringLiteral("QtdSeparada"))->SetAsFloat(0);
    d->Post();
  }
  SalvaSeparacao();
  // Called after the save, so a handler that reads the tables finds the quantities already
  // cleared.
  TPlgMovimento plg;
  plg.IdMov = FIdMov;
  ExecutaPlugin("ccOnAfterCancelaSeparacao", &plg);
}
