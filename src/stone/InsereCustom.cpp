/*
 * Creates stone lots (a block, a series of slabs or one lot of cut pieces) for a movement item,
 * and later confirms or discards them. The form gathers the typed values in Entrada, shows live
 * totals and hands the entry to CriaLotesCustom, which fills four tables in one transaction. The
 * inserts leave CONFIRMADO unset: ConfirmaLotesItem sets it after checking for repeated numbers,
 * while CancelaLotesItem deletes the item's lots that still lack it. Form and creation share the
 * quantity functions, so the totals shown come from the same calculation as those stored.
 */
#include "InsereCustom.h"
#include "MDMovimentoServ.h"
#include "Main.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TSqlBackend.h"
#include "mLotesCustom.h"
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Blank text is bound as NULL; text with content is passed on untrimmed.
QVariant Nulo(const QString& S) { return S.trimmed().isEmpty() ? QVariant() : QVariant(S); }

// A column of the company's stone parameters as text; Padrao while absent.
QString Parametro(int CodColigada, const QString& Coluna, const QString& Padrao)
{
  // The column name is spliced into the statement, so callers must pass a fixed name, not typed
  // text. Padrao covers a missing table or a NULL value; a column holding only spaces comes back
  // as an empty text instead.
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  if (!ExisteTabela(db, QStringLiteral("ZPARAMETROS")))
    return Padrao;
  const QVariant v = ExecSQLValor(QStringLiteral("SELECT %1 FROM ZPARAMETROS(NOLOCK) WHERE CODCOLIGADA=:A").arg(Coluna),
                                  {CodColigada}, QVariant());
  return v.isNull() ? Padrao : v.toString().trimmed();
}

// A measure limit: none when "0" or empty.
bool ExcedeLimite(const QString& Limite, double Liquida, double Bruta)
{
  if (Limite.isEmpty() || Limite == QLatin1String("0"))
    return false;
  // The limit may be written with a decimal comma: "12,5" is read as 12.5. A quantity equal to the
  // limit passes, and one of the two above it, say 12.6, is enough to refuse.
  const double l = QString(Limite).replace(u',', u'.').toDouble();
  return l < Liquida || l < Bruta;
}

// The complementary columns typed for new lots (their names checked) with their values.
void ComplementoLote(const QList<QPair<QString, QVariant>>& Valores, QStringList& Colunas, QVariantList& Dados)
{
  // Column names cannot be bound like values and become part of the INSERT text, so only letters,
  // digits and underscores pass, with no digit first.
  static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  for (const auto& [coluna, valor] : Valores) {
    const QString c = coluna.trimmed().toUpper();
    // The key columns already head the row, so a typed one is dropped rather than listed twice.
    if (c == QLatin1String("CODCOLIGADA") || c == QLatin1String("IDLOTE"))
      continue;
    if (!nome.match(c).hasMatch())
      throw Exception(QStringLiteral("Campo complementar inválido: %1").arg(coluna));
    // Names and values must be appended together, since they are matched by position. An empty
    // value is stored as NULL.
    Colunas << c;
    Dados << (valor.toString().isEmpty() ? QVariant() : valor);
  }
}

}  // namespace

// Inserts Linhas (each one value per column) in statements of up to a block of rows each.
void InsereLinhasEmBlocos(const QString& Tabela, const QStringList& Colunas, const QList<QVariantList>& Linhas)
{
  // 45 rows go out as blocks of 20, 20 and 5. A full block of the 31 columns of ZLOTEPRDCOMPL
  // already binds 620 values, which counts against a database's parameter limit if this number is
  // raised.
  constexpr qsizetype kBloco = 20;
  // the statement of a block of n rows, made once per size
  const QString inicio = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(Tabela, Colunas.join(u','));
  // Markers are numbered through the whole statement, not per row: two rows of two columns give
  // "(:1,:2),(:3,:4)". The values must therefore be listed row after row in column order.
  const auto comando = [&](qsizetype N) {
    QString sql = inicio;
    int marca = 0;
    for (qsizetype i = 0; i < N; ++i) {
      sql += i ? QStringLiteral(",(") : QStringLiteral("(");
      for (qsizetype c = 0; c < Colunas.size(); ++c) {
        if (c)
          sql += u',';
        sql += u':';
        sql += QString::number(++marca);
      }
      sql += u')';
    }
    return sql;
  };
  QString cheio;
  QVariantList valores;
  for (qsizetype de = 0; de < Linhas.size(); de += kBloco) {
    const qsizetype ate = qMin(de + kBloco, Linhas.size());
    valores.clear();
    valores.reserve((ate - de) * Colunas.size());
    for (qsizetype i = de; i < ate; ++i) {
      // A row of another length would shift the values after it onto wrong columns. Earlier blocks
      // have already been executed when this raises, so the caller needs a transaction to undo
      // them.
      if (Linhas.at(i).size() != Colunas.size())
        throw Exception(QStringLiteral("Linha de %1 com %2 valores para %3 colunas.")
                            .arg(Tabela)
                            .arg(Linhas.at(i).size())
                            .arg(Colunas.size()));
      valores << Linhas.at(i);
    }
    // Only the full block's text is kept for reuse; a shorter block can occur once, at the end.
    if (ate - de == kBloco) {
      if (cheio.isEmpty())
        cheio = comando(kBloco);
      ExecSQLCommand(cheio, valores);
    } else
      ExecSQLCommand(comando(ate - de), valores);
  }
}

void AtualizaEstatisticasLotes(TDatabase* Db, qsizetype Linhas, const QStringList& Tabelas)
{
  constexpr qsizetype kMuitasLinhas = 500;
  // Small batches leave the statistics alone: 499 rows do nothing, 500 run the statement for the
  // given tables.
  if (Linhas < kMuitasLinhas)
    return;
  for (const QString& tabela : Tabelas) {
    // An empty text means the backend has nothing to run for the table.
    const QString sql = Db->Backend()->AnalyzeStatement(tabela);
    if (!sql.isEmpty())
      Db->Execute(sql, {});
  }
}

void CalculaAoGravar(TDataSet* D, const std::function<void()>& Acrescenta)
{
  // The previous value is put back, not simply true, so nested use and data sets that had it off
  // keep their setting. The guard also restores it when Acrescenta raises.
  const bool calcula = D->AutoCalcFields;
  D->AutoCalcFields = false;
  const auto devolve = qScopeGuard([&] { D->AutoCalcFields = calcula; });
  Acrescenta();
}

// Maps the product kind to the number CriaLotesCustom and the form branch on: 1 for a block, 2 for
// a series of slabs, 4 and 5 for one lot of cut pieces. With 0, CriaLotesCustom returns an empty
// list without raising.
int TipoCriacaoLote(int TipoPrd)
{
  switch (TipoPrd) {
  case tpBloco: return 1;
  case tpChapaBruta:
  case tpChapaBeneficiada: return 2;
  case tpRecortadoPadrao: return 4;
  case tpRecortadoPersonalizado: return 5;
  default: return 0;
  }
}

double QuantidadeLiquidaEntrada(int TipoPrd, const TEntradaLoteCustom& E)
{
  // The comparisons depend on the order of the kind constants: those under tpBloco have no
  // measured quantity, and those from tpRecortadoPadrao on are cut pieces. The unit count enters
  // only for these; a slab's result is per slab, since each slab becomes its own lot.
  if (TipoPrd < tpBloco)
    return 0;
  return QuantidadeLote(TipoPrd, E.ComprimentoLiquido, E.AlturaLiquida, E.EspessuraLiquida,
                        TipoPrd >= tpRecortadoPadrao ? E.QtdUnd : 1);
}

double QuantidadeBrutaEntrada(int TipoPrd, const TEntradaLoteCustom& E)
{
  if (TipoPrd < tpBloco)
    return 0;
  // With the copy option the gross quantity is the net one, even while the gross fields hold other
  // text. This keeps the form's total in step with what will be stored.
  if (E.Copia && TipoPrd < tpRecortadoPadrao)
    return QuantidadeLiquidaEntrada(TipoPrd, E);
  return QuantidadeLote(TipoPrd, E.ComprimentoBruto, E.AlturaBruta, E.EspessuraBruta,
                        TipoPrd >= tpRecortadoPadrao ? E.QtdUnd : 1);
}

// Returns the identifiers of the new lots in sequence order. Slabs give QtdUnd lots of one unit
// each, while cut pieces give a single lot whose QTDUND holds the count. E is taken by value
// because the copy option overwrites its gross measures. The refusals raise before the first
// insert.
QList<int> CriaLotesCustom(const TItemLoteCustom& Item, int TipoPrd, TEntradaLoteCustom E)
{
  const int tipo = TipoCriacaoLote(TipoPrd);
  if (tipo == 0)
    return {};
  const int coligada = Item.CodColigada;
  // When no supplier number is typed, the lot number stands in for it.
  const QString fornecedor = E.NumeroFornecedor.trimmed().isEmpty() ? E.Numero : E.NumeroFornecedor;
  const double calc = QuantidadeLiquidaEntrada(TipoPrd, E);
  if (E.Copia) {
    E.ComprimentoBruto = E.ComprimentoLiquido;
    E.AlturaBruta = E.AlturaLiquida;
    E.EspessuraBruta = E.EspessuraLiquida;
  }
  const double bruta = QuantidadeBrutaEntrada(TipoPrd, E);
  const double quantidadeBruta = E.Copia ? calc : bruta;

  // the refusals of the kind, before any write
  if (tipo == 1 || tipo == 2) {
    // Rounded to three decimals first, so calculation residue beyond them does not decide against
    // the ceiling.
    if (ArredondaPorDecimal(3, quantidadeBruta) > 200000)
      throw Exception(QStringLiteral("Metragem incorreta, verifique as medidas do Bloco ! "));
    const QString limite =
        Parametro(coligada, tipo == 1 ? QStringLiteral("CAMPOEXT4M2") : QStringLiteral("CAMPOEXT4M3"),
                  QStringLiteral("0"));
    if (ExcedeLimite(limite, calc, bruta))
      throw Exception(tipo == 1 ? QStringLiteral("Medida do Bloco é Maior do que o Limite Parametrizado !")
                                : QStringLiteral("Medida das Chapas é Maior do que o Limite Parametrizado !"));
  }
  if (tipo == 2 && E.QtdUnd < 1)
    throw Exception(QStringLiteral("Informe a quantidade de chapas a serem geradas !"));
  if (tipo >= 4 && E.QtdUnd < 1)
    throw Exception(QStringLiteral("Informe a quantidade de recortados  !"));
  bool ok = false;
  const int seqInicial = E.SeqInicial.trimmed().toInt(&ok);
  // Only slabs need the sequence as a number. For the other kinds a text that does not convert is
  // no error, because seq is not stored for them.
  if (tipo == 2 && !ok)
    throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(E.SeqInicial));
  const QString separador = Parametro(coligada, QStringLiteral("SEPARADORCHAPA"), QStringLiteral("."));
  const QString digitos = Parametro(coligada, QStringLiteral("DIGITOSLOTE"), QStringLiteral("2"));
  const int nDigitos = digitos.toInt();

  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // A transaction the caller has open is joined: this function then neither commits nor rolls
  // back, and the caller must roll back when the exception arrives. StartTransaction stays outside
  // the try, so its own failure does not lead to a rollback.
  const bool propria = !db->InTransaction();
  if (propria)
    db->StartTransaction();
  QList<int> criados;
  try {
    const QDateTime agora = QDateTime::currentDateTime();
    const QString usuario = QXSApplication()->GetCodUsuario();
    const int series = tipo == 2 ? E.QtdUnd : 1;
    const QVariant seqTemp =
        ExecSQLValor(QStringLiteral("SELECT MAX(COALESCE(ZIDSEQ,0))+1 FROM ZTEMPLOTE(NOLOCK) WHERE IDMOV=:A AND "
                                    "CODCOLIGADA=:B"),
                     {Item.IdMov, coligada}, QVariant());
    // With no work rows for the movement, MAX gives NULL and numbering starts at 0. With a highest
    // ZIDSEQ of 4 it goes on at 5.
    int proximoSeq = seqTemp.isNull() ? 0 : seqTemp.toInt();
    QStringList colunasCompl{QStringLiteral("CODCOLIGADA"), QStringLiteral("IDLOTE")};
    QVariantList dadosCompl;
    ComplementoLote(E.Complementares, colunasCompl, dadosCompl);
    // the series' rows, numbered first and written in blocks
    const int primeiroId =
        QXSAutoInc()->NextValuesFor(coligada, QStringLiteral("T"), QStringLiteral("IDLOTEPRD"), series);
    QList<QVariantList> lotes, complementos, pedras, trabalho;
    for (int i = 0; i < series; ++i) {
      const int seq = seqInicial + i;
      // A slab's number joins the typed number, the separator and its sequence filled up by
      // PreencheZeros; a series of two starting at 9 takes sequences 9 and 10. Other kinds keep
      // the typed number alone.
      const QString numero =
          tipo == 2 ? E.Numero + separador + TMainform::PreencheZeros(QString::number(seq), nDigitos) : E.Numero;
      // The counter is asked for the whole series at once and gives its first value: 700 with
      // three slabs makes 700, 701 and 702.
      const int id = primeiroId + i;
      // The values in these four lists follow the order of the column lists at the inserts below,
      // so a change here needs the same change there. A wrong count raises in
      // InsereLinhasEmBlocos, but swapped values would go unnoticed by it.
      lotes << QVariantList{coligada,
                            id,
                            E.IdStatus,
                            numero,
                            Item.DataEntrada.startOfDay(),
                            QDate::currentDate().startOfDay(),
                            Item.IdPrd,
                            tipo == 1 ? Item.CodCfo : QVariant(),
                            tipo == 1 ? Item.CodColCfo : QVariant(),
                            tipo <= 2 ? QVariant(fornecedor) : QVariant()};
      complementos << (QVariantList{coligada, id} + dadosCompl);
      // NUMBLORIGEM gets the typed number without the sequence, so the slabs of a series share it,
      // while IDLOTEORIGEM is the lot's own identifier. IDAPONTAPRODUCAO holds the slab's sequence
      // and is NULL for the other kinds.
      pedras << QVariantList{coligada,
                             id,
                             numero,
                             E.ComprimentoLiquido,
                             E.AlturaLiquida,
                             E.EspessuraLiquida,
                             calc,
                             Item.IdMov,
                             Item.NSeqItmMov,
                             E.ComprimentoBruto,
                             E.AlturaBruta,
                             E.EspessuraBruta,
                             quantidadeBruta,
                             E.PesoBruto,
                             E.PesoLiquido,
                             Nulo(E.CodLocalizacao),
                             Nulo(E.CodFrente),
                             Nulo(E.CodClassificacao),
                             Nulo(E.CodCavalete),
                             E.Numero,
                             id,
                             usuario,
                             usuario,
                             agora,
                             Item.DescPrd,
                             tipo >= 4 ? E.QtdUnd : 1,
                             0,
                             0,
                             tipo == 1 ? Nulo(E.ParecerTec) : QVariant(),
                             tipo == 2 ? QVariant(seq) : QVariant(),
                             Item.IdPrd};
      // For cut pieces the work row adds the typed sequence after a fixed dot, whereas the lot
      // itself keeps the plain number. Blocks and slabs carry the same number in both tables.
      const QString rgTemp =
          tipo >= 4 ? E.Numero + u'.' + TMainform::PreencheZeros(E.SeqInicial.trimmed(), nDigitos) : numero;
      trabalho << QVariantList{coligada,
                               id,
                               rgTemp,
                               E.ComprimentoLiquido,
                               E.AlturaLiquida,
                               E.EspessuraLiquida,
                               calc,
                               Item.IdMov,
                               Item.NSeqItmMov,
                               E.PesoBruto,
                               E.PesoLiquido,
                               Nulo(E.CodCavalete),
                               Nulo(E.CodLocalizacao),
                               E.IdStatus,
                               Item.IdPrd,
                               proximoSeq};
      // the movement's work rows are numbered on: the first 0, each next one more
      ++proximoSeq;
      criados << id;
    }
    const auto colunas = [](const char* Lista) { return QString::fromLatin1(Lista).split(u','); };
    // TLOTEPRD goes first because the extension rows refer to its rows.
    InsereLinhasEmBlocos(QStringLiteral("TLOTEPRD"),
                         colunas(
                             "CODCOLIGADA,IDLOTE,IDSTATUS,NUMLOTE,DATAENTRADA,DATAFABRICACAO,IDPRD,CODCFO,CODCOLCFO,"
                             "NUMLOTEFABRICANTE"),
                         lotes);
    InsereLinhasEmBlocos(QStringLiteral("TLOTEPRDCOMPL"), colunasCompl, complementos);
    InsereLinhasEmBlocos(QStringLiteral("ZLOTEPRDCOMPL"),
                         colunas("CODCOLIGADA,IDLOTE,RGLOTE,COMPRIMENTOLIQUIDO,ALTURALIQUIDA,ESPESSURALIQUIDA,"
                                 "QUANTIDADELIQUIDA,IDMOV,NSEQITMMOV,COMPRIMENTOBRUTO,ALTURABRUTA,ESPESSURABRUTA,"
                                 "QUANTIDADEBRUTA,PESOBRUTO,PESOLIQUIDO,CODLOCALIZACAO,CODFRENTE,CODCLASSIFICACAO,"
                                 "CODCAVALETE,NUMBLORIGEM,IDLOTEORIGEM,ULTIMOUSUARIO,USERNAME,ULTIMAALTERACAO,"
                                 "DESCRICAOLOTE,QTDUND,RESERVADO,BAIXADO,PARECERTEC,IDAPONTAPRODUCAO,IDPRD"),
                         pedras);
    InsereLinhasEmBlocos(QStringLiteral("ZTEMPLOTE"),
                         colunas(
                             "CODCOLIGADA,IDLOTE,RGLOTE,COMPRIMENTO,ALTURA,ESPESSURA,TOTAL,IDMOV,NSEQITMMOV,PESOBRUTO,"
                             "PESOLIQUIDO,CODCAVALETE,CODLOCALIZACAO,IDSTATUS,IDPRD,ZIDSEQ"),
                         trabalho);
    if (propria)
      db->Commit();
  } catch (...) {
    if (propria)
      db->Rollback();
    throw;
  }
  // Placed after the commit, so with a transaction opened here the lots are already stored
  // whatever happens in this step.
  AtualizaEstatisticasLotes(db, criados.size(),
                            {QStringLiteral("TLOTEPRD"), QStringLiteral("TLOTEPRDCOMPL"),
                             QStringLiteral("ZLOTEPRDCOMPL"), QStringLiteral("ZTEMPLOTE")});
  return criados;
}

// Finds a number not yet used by trying suffixes from 2 upward: with "B10" and "B10-2" taken, the
// answer is "B10-3". Only lots of products with the same CODTB4FAT count as taken, so a number may
// exist under several materials. A product whose CODTB4FAT is NULL is compared as an empty text.
QString RetNumBloco(const QString& NumLoteFabricante, int CodColigada, const QString& Material)
{
  const QString base = NumLoteFabricante.trimmed();
  const auto tomado = [&](const QString& Numero) {
    return ExistsSQL(QStringLiteral("SELECT 1 FROM TLOTEPRD L JOIN TPRD P ON P.CODCOLIGADA = L.CODCOLIGADA AND "
                                    "P.IDPRD = L.IDPRD WHERE L.CODCOLIGADA = :1 AND L.NUMLOTE = :2 AND "
                                    "COALESCE(P.CODTB4FAT, '') = :3"),
                     {CodColigada, Numero, Material});
  };
  QString numero = base;
  for (int n = 2; tomado(numero); ++n)
    numero = base + QStringLiteral("-%1").arg(n);
  return numero;
}

// The order matters: the lots are read, repeats are refused, and only then are rows marked, so a
// repeat raises before anything is changed. The list returned is in IDLOTE order and is empty when
// the item has no lots.
QList<TLoteItemConfirmado> ConfirmaLotesItem(int CodColigada, int IdMov, int NSeqItmMov, int IdPrd, QString* CampoLivre)
{
  QList<TLoteItemConfirmado> lotes;
  EmTransacaoMov([&] {
    {
      auto q = OpenSQLQuery(QStringLiteral("SELECT IDLOTE, RGLOTE, QUANTIDADELIQUIDA FROM ZLOTEPRDCOMPL(NOLOCK) WHERE "
                                           "IDMOV=:A AND NSEQITMMOV=:B AND CODCOLIGADA=:C ORDER BY IDLOTE"),
                            {IdMov, NSeqItmMov, CodColigada});
      for (; !q->Eof(); q->Next())
        lotes.append({q->FieldByName(QStringLiteral("IDLOTE"))->AsInteger(),
                      q->FieldByName(QStringLiteral("RGLOTE"))->AsString(),
                      ArredondaPorDecimal(3, q->FieldByName(QStringLiteral("QUANTIDADELIQUIDA"))->AsFloat())});
    }
    // A nonzero LIBERANUMLOTE permits repeated numbers and skips the check; without the parameter
    // the check is made.
    const bool livre = Parametro(CodColigada, QStringLiteral("LIBERANUMLOTE"), QStringLiteral("0")).toInt() != 0;
    const QVariantList item{IdMov, NSeqItmMov, CodColigada};
    // the lot is sought by its number alone; the product is checked on the lots found; the
    // first repeated lot of the item (by its identifier) is named
    if (!livre && !lotes.isEmpty()) {
      // A repeat is another lot of the company with the same RGLOTE whose TLOTEPRD row has the
      // product IdPrd, in this movement or another. The same number under a different product is
      // accepted.
      auto q = OpenSQLQuery(QStringLiteral("SELECT Z.RGLOTE FROM ZLOTEPRDCOMPL Z WHERE Z.IDMOV=:A AND Z.NSEQITMMOV=:B "
                                           "AND Z.CODCOLIGADA=:C AND EXISTS (SELECT 1 FROM ZLOTEPRDCOMPL O WHERE "
                                           "O.CODCOLIGADA = Z.CODCOLIGADA AND O.RGLOTE = Z.RGLOTE AND O.IDLOTE <> "
                                           "Z.IDLOTE AND EXISTS (SELECT 1 FROM TLOTEPRD T WHERE T.CODCOLIGADA = "
                                           "O.CODCOLIGADA AND T.IDLOTE = O.IDLOTE AND T.IDPRD=:D)) ORDER BY Z.IDLOTE"),
                            {IdMov, NSeqItmMov, CodColigada, IdPrd});
      if (!q->Eof())
        throw Exception(
            QStringLiteral("O lote %1 está repetido !").arg(q->FieldByName(QStringLiteral("RGLOTE"))->AsString()));
    }
    // the item's work rows, a slice of lots at a time
    for (qsizetype de = 0; de < lotes.size(); de += 500) {
      QString marcas;
      QVariantList valores{CodColigada, IdMov};
      for (qsizetype i = de; i < qMin(de + 500, lotes.size()); ++i) {
        // The company and movement already take :1 and :2, so the lots of each slice start at :3.
        // 1200 lots are marked in slices of 500, 500 and 200.
        marcas += QStringLiteral("%1:%2").arg(i == de ? QString() : QStringLiteral(",")).arg(valores.size() + 1);
        valores << lotes.at(i).IdLote;
      }
      ExecSQLCommand(QStringLiteral("UPDATE ZTEMPLOTE SET CONFIRMADO=1 WHERE CODCOLIGADA=:1 AND IDMOV=:2 AND IDLOTE IN "
                                    "(%1)")
                         .arg(marcas),
                     valores);
    }
    // This mark is what keeps the lots from CancelaLotesItem, which takes only rows where
    // CONFIRMADO is NULL.
    ExecSQLCommand(QStringLiteral("UPDATE ZLOTEPRDCOMPL SET CONFIRMADO=1 WHERE IDMOV=:A AND NSEQITMMOV=:B AND "
                                  "CODCOLIGADA=:C"),
                   item);
    // The unit sum is optional for the caller. With nothing to add up, SUM gives NULL and the text
    // becomes empty rather than "0".
    if (CampoLivre) {
      const QVariant u = ExecSQLValor(QStringLiteral("SELECT sum(qtdund) FROM ZLOTEPRDCOMPL(NOLOCK) WHERE IDMOV=:A AND "
                                                     "NSEQITMMOV=:B AND CODCOLIGADA=:C "),
                                      {IdMov, NSeqItmMov, CodColigada}, QVariant());
      *CampoLivre = u.isNull() ? QString() : QString::number(u.toLongLong());
    }
  });
  return lotes;
}

// Discards the item's unconfirmed lots and leaves the confirmed ones. ZLOTEPRDCOMPL tells which
// lots these are, so the statements that look them up through it must run before its own rows are
// deleted.
void CancelaLotesItem(int CodColigada, int IdMov, int NSeqItmMov)
{
  EmTransacaoMov([&] {
    const QVariantList item{IdMov, NSeqItmMov, CodColigada};
    // The company appears twice because the statement tests it in the inner query as :C and in the
    // outer condition as :D.
    const QVariantList itemLote{IdMov, NSeqItmMov, CodColigada, CodColigada};
    ExecSQLCommand(QStringLiteral(" DELETE FROM ZTEMPLOTE WHERE IDMOV=:A AND NSEQITMMOV=:B AND CONFIRMADO IS NULL AND "
                                  "CODCOLIGADA=:C "),
                   item);
    ExecSQLCommand(QStringLiteral(" DELETE FROM TLOTEPRDCOMPL WHERE IDLOTE IN  (SELECT IDLOTE FROM "
                                  "ZLOTEPRDCOMPL(NOLOCK) WHERE IDMOV=:A AND NSEQITMMOV=:B AND CONFIRMADO IS NULL AND "
                                  "CODCOLIGADA=:C)  AND CODCOLIGADA=:D "),
                   itemLote);
    // the extension rows refer to the core rows: these go last, by the lots read before
    QList<int> lotes;
    {
      auto q = OpenSQLQuery(QStringLiteral("SELECT IDLOTE FROM ZLOTEPRDCOMPL(NOLOCK) WHERE IDMOV=:A AND NSEQITMMOV=:B "
                                           "AND CONFIRMADO IS NULL AND CODCOLIGADA=:C"),
                            item);
      for (; !q->Eof(); q->Next())
        lotes << q->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
    }
    ExecSQLCommand(QStringLiteral(" DELETE FROM ZLOTEPRDCOMPL WHERE IDMOV=:A AND NSEQITMMOV=:B AND CONFIRMADO IS NULL "
                                  "AND CODCOLIGADA=:C  "),
                   item);
    for (int id : lotes)
      ExecSQLCommand(QStringLiteral("DELETE FROM TLOTEPRD WHERE IDLOTE=:A AND CODCOLIGADA=:B"), {id, CodColigada});
  });
}

namespace {

// Reads Brazilian notation: dots are dropped as thousands marks and the comma becomes the decimal
// point. "1.234,500" gives 1234.5, and "2.5" gives 25. Empty or unreadable text gives 0.
double Medida(const QLineEdit* E)
{
  return E->text().trimmed().replace(u'.', QString()).replace(u',', u'.').toDouble();
}

// Writes the notation Medida reads back: 1234.5 becomes "1.234,500".
QString TextoMedida(double V) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(V, 'f', 3); }

}  // namespace

TfInsereCustom::TfInsereCustom(const TItemLoteCustom& Item, int TipoPrd, QWidget* Owner)
    : TForm(Owner), FItem(Item), FTipoPrd(TipoPrd)
{
  SetName(QStringLiteral("fInsereCustom"));
  SetCaption(QStringLiteral("Criação de Blocos/Chapas/Recortados"));
  auto* grade = new QGridLayout(this);
  int linha = 0;
  const auto edita = [&](const char* Nome, const QString& Rotulo) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(Nome));
    grade->addWidget(new QLabel(Rotulo, this), linha, 0);
    grade->addWidget(e, linha++, 1);
    // The signal also fires when code sets the text. The first time is the "1" put into
    // vSeqInicial below, while the later fields do not exist yet; the test of CALCBRUTO in
    // qBaseCalcFields covers that.
    connect(e, &QLineEdit::textChanged, this, Guarded([this] { qBaseCalcFields(); }));
    return e;
  };
  const bool recortado = TipoPrd >= tpRecortadoPadrao;
  vbloco = edita("vbloco", recortado ? QStringLiteral("Número do Lote:") : QStringLiteral("Número do Bloco:"));
  edBloco2 = edita("edBloco2", QStringLiteral("Número do Bloco (Fornecedor)"));
  vSeqInicial = edita("vSeqInicial", QStringLiteral("Sequencial Inicial:"));
  vSeqInicial->setText(QStringLiteral("1"));
  vUnidades = edita("vUnidades", QStringLiteral("Quantidade Und."));
  COMPRIMENTOLIQUIDO = edita("COMPRIMENTOLIQUIDO", QStringLiteral("Comprimento"));
  ALTURALIQUIDA = edita("ALTURALIQUIDA", QStringLiteral("Altura:"));
  ESPESSURALIQUIDA = edita("ESPESSURALIQUIDA", QStringLiteral("Esp/Larg"));
  calc = new QLabel(this);
  calc->setObjectName(QStringLiteral("calc"));
  grade->addWidget(new QLabel(QStringLiteral("Total"), this), linha, 0);
  grade->addWidget(calc, linha++, 1);
  cbCopia = new QCheckBox(QStringLiteral("Copiar Medida Líquida para Medida Bruta"), this);
  cbCopia->setObjectName(QStringLiteral("cbCopia"));
  grade->addWidget(cbCopia, linha++, 0, 1, 2);
  COMPRIMENTOBRUTO = edita("COMPRIMENTOBRUTO", QStringLiteral("Comprimento"));
  ALTURABRUTA = edita("ALTURABRUTA", QStringLiteral("Altura:"));
  ESPESSURABRUTA = edita("ESPESSURABRUTA", QStringLiteral("Esp/Larg"));
  CALCBRUTO = new QLabel(this);
  CALCBRUTO->setObjectName(QStringLiteral("CALCBRUTO"));
  grade->addWidget(new QLabel(QStringLiteral("Total"), this), linha, 0);
  grade->addWidget(CALCBRUTO, linha++, 1);
  PESOBRUTO = edita("PESOBRUTO", QStringLiteral("Peso Bruto(Kg):"));
  PESOLIQUIDO = edita("PESOLIQUIDO", QStringLiteral("Peso Líquido(Kg):"));
  vvarios = new QCheckBox(QStringLiteral("Não fechar tela"), this);
  vvarios->setObjectName(QStringLiteral("vvarios"));
  grade->addWidget(vvarios, linha++, 0, 1, 2);
  auto* botoes = new QHBoxLayout;
  grade->addLayout(botoes, linha, 0, 1, 2);
  btnCriar = AddButton(this, botoes, "btnCriar", QStringLiteral("Criar"));
  btnFechar = AddButton(this, botoes, "btnFechar", QStringLiteral("&Fechar"));
  BindModalResult(btnFechar, mrCancel);
  connect(btnCriar, &QPushButton::clicked, this, Guarded([this] { che(); }));
  connect(cbCopia, &QCheckBox::toggled, this, Guarded([this] { qBaseCalcFields(); }));
  // Must come last, since it fills, hides and focuses fields that all have to exist by then.
  FormShow();
}

void TfInsereCustom::FormShow()
{
  const int c = FItem.CodColigada;
  const bool bloco = FTipoPrd == tpBloco, chapa = FTipoPrd == tpChapaBruta || FTipoPrd == tpChapaBeneficiada;
  edBloco2->setVisible(bloco || chapa);
  vUnidades->setVisible(!bloco);
  vSeqInicial->setVisible(chapa);
  vvarios->setVisible(bloco || FTipoPrd == tpRecortadoPersonalizado);
  cbCopia->setVisible(bloco || chapa);
  // The default is applied even where the box is hidden; Entrada disregards it there.
  cbCopia->setChecked(Parametro(c, QStringLiteral("copiarmedidasdefault"), QStringLiteral("0")) == QLatin1String("1"));
  const auto produto = [&](const char* Coluna) {
    return ExecSQLValor(QStringLiteral("SELECT %1 FROM TPRD(NOLOCK) WHERE CODCOLIGADA=:A AND IDPRD=:B")
                            .arg(QLatin1String(Coluna)),
                        {c, FItem.IdPrd}, 0)
        .toDouble();
  };
  // A slab's thickness comes from its product, so the net and gross fields are filled alike and
  // locked.
  if (chapa) {
    const QString esp = TextoMedida(produto("ESPESSURA"));
    ESPESSURALIQUIDA->setText(esp);
    ESPESSURABRUTA->setText(esp);
    ESPESSURALIQUIDA->setReadOnly(true);
    ESPESSURABRUTA->setReadOnly(true);
  }
  const char* local = bloco ? "LOCDEFBLOCO" : chapa ? "LOCDEFCHAPA" : "LOCDEFRECORTADO";
  // An absent parameter and a stored "*" both mean no default location, and the new lots then get
  // NULL in CODLOCALIZACAO.
  const QString l = Parametro(c, QString::fromLatin1(local), QStringLiteral("*"));
  FLocalizacao = l == QLatin1String("*") ? QString() : l;
  const QString status = Parametro(c, QStringLiteral("IDSTATUSEXTERIOR"), QString());
  // Without the parameter the status stays a null value instead of turning into status 0.
  FStatus = status.isEmpty() ? QVariant() : QVariant(status.toInt());
  vbloco->setFocus();
}

TEntradaLoteCustom TfInsereCustom::Entrada() const
{
  TEntradaLoteCustom e;
  e.Numero = vbloco->text().trimmed().toUpper();
  e.NumeroFornecedor = edBloco2->text().trimmed().toUpper();
  e.SeqInicial = vSeqInicial->text();
  // A block is one unit whatever the hidden field holds. Text that is no whole number gives 0,
  // which is refused later for slabs and cut pieces.
  e.QtdUnd = FTipoPrd == tpBloco ? 1 : vUnidades->text().trimmed().toInt();
  // isHidden tells whether the box itself was hidden. isVisible would also be false while the
  // window is not yet shown, and this already runs during construction.
  e.Copia = !cbCopia->isHidden() && cbCopia->isChecked();
  e.ComprimentoLiquido = Medida(COMPRIMENTOLIQUIDO);
  e.AlturaLiquida = Medida(ALTURALIQUIDA);
  e.EspessuraLiquida = Medida(ESPESSURALIQUIDA);
  e.ComprimentoBruto = Medida(COMPRIMENTOBRUTO);
  e.AlturaBruta = Medida(ALTURABRUTA);
  e.EspessuraBruta = Medida(ESPESSURABRUTA);
  e.PesoBruto = Medida(PESOBRUTO);
  e.PesoLiquido = Medida(PESOLIQUIDO);
  e.IdStatus = FStatus;
  e.CodLocalizacao = FLocalizacao;
  return e;
}

void TfInsereCustom::qBaseCalcFields()
{
  // Entrada reads all the fields, so nothing may be calculated until they exist. The weight fields
  // are created after CALCBRUTO, so no field's text may be set between the two.
  if (!CALCBRUTO)
    return;
  const TEntradaLoteCustom e = Entrada();
  calc->setText(TextoMedida(QuantidadeLiquidaEntrada(FTipoPrd, e)));
  CALCBRUTO->setText(TextoMedida(QuantidadeBrutaEntrada(FTipoPrd, e)));
}

void TfInsereCustom::Aviso(const QString& Msg, QWidget* Foco)
{
  Application->MessageBox(Msg, QStringLiteral("Aviso"), MB_OK | MB_ICONWARNING);
  if (Foco)
    Foco->setFocus();
}

void TfInsereCustom::che()
{
  // Emptied first, so that after a refusal, a cancel or an exception the list does not still hold
  // the lots of an earlier click.
  Criados.clear();
  const TEntradaLoteCustom e = Entrada();
  // Two empty weights both read as 0 and pass, while a net weight typed without a gross one is
  // refused.
  if (e.PesoBruto < e.PesoLiquido)
    return Aviso(QStringLiteral(" Peso Bruto com valor inferior ao Peso Líquido  ! "), PESOBRUTO);
  if (e.Numero.isEmpty())
    return Aviso(QStringLiteral("Preencha o Número  ! "), vbloco);
  // Only the net measures are required, and the test is on the text being present, not on its
  // value.
  if (COMPRIMENTOLIQUIDO->text().trimmed().isEmpty() || ALTURALIQUIDA->text().trimmed().isEmpty() ||
      ESPESSURALIQUIDA->text().trimmed().isEmpty())
    return Aviso(QStringLiteral("Preencha as Medidas  ! "), COMPRIMENTOLIQUIDO);
  const bool criar = Application->MessageBox(QStringLiteral("Confirma a criação dos lotes ? "),
                                             QStringLiteral("Confirma"), MB_OKCANCEL) == IDOK;
  if (criar) {
    const int tipo = TipoCriacaoLote(FTipoPrd);
    // CriaLotesCustom refuses this as well; testing it here lets the focus go to the unit count.
    if ((tipo == 2 || tipo >= 4) && e.QtdUnd < 1)
      return Aviso(tipo == 2 ? QStringLiteral("Informe a quantidade de chapas a serem geradas !")
                             : QStringLiteral("Informe a quantidade de recortados  !"),
                   vUnidades);
    // the other refusals come as the creation's message; nothing is written then
    Criados = CriaLotesCustom(FItem, FTipoPrd, e);
  }
  // With the window kept open, only the number is cleared and the measures remain for the next
  // lot, also after a cancelled confirmation. An exception from the creation skips this part, so
  // the typed number stays and the form does not close.
  if (!vvarios->isHidden() && vvarios->isChecked()) {
    vbloco->clear();
    vbloco->setFocus();
    return;
  }
  SetModalResult(criar ? mrOk : mrCancel);
}
