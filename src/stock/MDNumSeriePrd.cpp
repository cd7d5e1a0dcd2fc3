/*
 * Manages the serial numbers of one product: loading, checking, numbering in sequence, linking to
 * movement items and lots, and moving their ten balances. Loaded rows sit in FItens, and FIndice
 * maps each number to its position there; loads add to this pair, and AtualizaEstoque empties it
 * before reading an item's numbers. A movement's numbers must be linked with InsereItemMov before
 * AtualizaEstoque runs, because its updates find their rows through those links.
 * RegistraNumSeriePrd installs the factory through which other code obtains these objects.
 */
#include "MDNumSeriePrd.h"
#include "MDTransacaoPropria.h"
#include "MDAjustaMascara.h"
#include "MDCacheAPI.h"
#include "MDCacheTMV.h"
#include "MDClasses.h"
#include "MDEstoque.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSMask.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TDataSet.h"
#include "db/TField.h"

namespace {

// A null that keeps its type, unlike QVariant(), so the parameter is still known as an integer or
// a text when a column is set to null.
QVariant NuloInteiro() { return QVariant(QMetaType(QMetaType::Int)); }
QVariant NuloTexto() { return QVariant(QMetaType(QMetaType::QString)); }

// Picks the serial numbers linked to one movement item. It is appended after a SET list, so its
// four values (company, product, movement, item) come after those of the SET.
const QString kSelecaoItem = QStringLiteral(
    " WHERE TNUMSERIE.CODCOLIGADA = :CODCOLIGADA AND TNUMSERIE.IDPRD = :IDPRD "
    " AND (TNUMSERIE.IDPRD, TNUMSERIE.NUMSERIE) IN "
    "  (SELECT IDPRD, NUMSERIE FROM TITMNUMSERIEPRD I(NOLOCK) "
    "   WHERE I.CODCOLIGADA = TNUMSERIE.CODCOLIGADA AND "
    "   I.IDMOV = :IDMOV AND I.NSEQITMMOV = :NSEQITMMOV)");

}  // namespace

// Reads the product's settings and throws when the product does not exist. For a product without
// serial numbers neither the mask nor any number is loaded, whatever CarregaTodos says.
TNumSeriePrdEstoque::TNumSeriePrdEstoque(int Coligada, int IdPrd, bool CarregaTodos) : IdPrd(IdPrd), Coligada(Coligada)
{
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT MASCARANUMSERIE,USANUMSERIE FROM TPRD (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND "
                       "IDPRD=:IDPRD"),
                   {Coligada, IdPrd});
  if (q->Eof())
    throw Exception(QStringLiteral("Produto inexistente!"));
  UsaNumSerie = q->FieldByName(QStringLiteral("USANUMSERIE"))->AsInteger() == 1;
  if (UsaNumSerie) {
    Mascara = q->FieldByName(QStringLiteral("MASCARANUMSERIE"))->AsString().trimmed();
    // Sequential means that the mask has no character other than '#': "####" qualifies, "AB##"
    // does not. An empty mask leaves the loop without a turn and so stays sequential.
    Sequencial = true;
    for (QChar c : Mascara)
      if (c != u'#')
        Sequencial = false;
    q.reset();
    if (CarregaTodos)
      Carrega(QString(), QString());
  }
}

std::unique_ptr<TNumSeriePrdEstoque> TNumSeriePrdEstoque::CreateFaixa(int Coligada, int IdPrd, const QString& Inicial,
                                                                      const QString& Final)
{
  // Built with loading off, so that just the range is read rather than all the product's numbers
  // first.
  auto n = std::make_unique<TNumSeriePrdEstoque>(Coligada, IdPrd, false);
  n->Carrega(Inicial, Final);
  return n;
}

void TNumSeriePrdEstoque::CarregaSQL(const QString& SQL, const QVariantList& Valores)
{
  std::unique_ptr<TQXSQuery> q = OpenSQLQuery(SQL, Valores);
  for (; !q->Eof(); q->Next()) {
    TItemNumSerie i;
    i.NUMSERIE = q->FieldByName(QStringLiteral("NUMSERIE"))->AsString();
    i.CODFILIAL = q->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger();
    i.CODLOC = q->FieldByName(QStringLiteral("CODLOC"))->AsString();
    i.IDLOTE = q->FieldByName(QStringLiteral("IDLOTE"))->AsInteger();
    i.DATAFABRICACAO = q->FieldByName(QStringLiteral("DATAFABRICACAO"))->AsDateTime();
    // Balances are numbered from 1 in the columns and from 0 in the array: SALDOFISICO2 is
    // Saldos[1].
    for (int n = 1; n <= 10; ++n)
      i.Saldos[size_t(n - 1)] = q->FieldByName(QStringLiteral("SALDOFISICO%1").arg(n))->AsInteger();
    if (i.EmEstoque(2))
      i.Status = QStringLiteral("Em Estoque");
    // The first row read for a number wins, so loading it again does not refresh the copy in
    // memory. The index holds positions in FItens, so rows may be appended, but removing or
    // sorting them would make it point to the wrong ones.
    if (!FIndice.contains(i.NUMSERIE)) {
      FIndice.insert(i.NUMSERIE, int(FItens.size()));
      FItens.push_back(i);
    }
  }
}

// Both ends empty load all the product's numbers, Inicial alone loads that one number, and both
// load the range with its ends included. Final without Inicial is ignored.
void TNumSeriePrdEstoque::Carrega(const QString& Inicial, const QString& Final)
{
  QString sql = QStringLiteral("SELECT * FROM TNUMSERIE (NOLOCK) WHERE CODCOLIGADA=:COLIGADA AND IDPRD=:IDPRD");
  QVariantList valores{Coligada, IdPrd};
  // the range goes in as values, never into the statement's text
  if (!Inicial.isEmpty()) {
    if (!Final.isEmpty()) {
      sql += QStringLiteral(" AND NUMSERIE >= :INICIAL AND NUMSERIE <= :FINAL");
      valores << Inicial << Final;
    } else {
      sql += QStringLiteral(" AND NUMSERIE = :INICIAL");
      valores << Inicial;
    }
  }
  CarregaSQL(sql, valores);
}

void TNumSeriePrdEstoque::CarregaItemMov(int IdMov, int NSeqItmMov)
{
  CarregaSQL(QStringLiteral("SELECT T.* FROM TNUMSERIE T (NOLOCK), TITMNUMSERIEPRD I (NOLOCK) WHERE T.CODCOLIGADA = "
                            "I.CODCOLIGADA AND T.IDPRD = I.IDPRD AND   T.NUMSERIE = I.NUMSERIE AND T.CODCOLIGADA = "
                            ":COLIGADA AND   T.IDPRD = :IDPRD AND I.IDMOV = :IDMOV AND I.NSEQITMMOV = :NSEQITMMOV"),
             {Coligada, IdPrd, IdMov, NSeqItmMov});
}

// Looks just at the rows already loaded and gives null for others. The pointer goes into FItens,
// so a further load, which may move the vector's storage, ends its validity.
TItemNumSerie* TNumSeriePrdEstoque::Localiza(const QString& NumSerie)
{
  const auto it = FIndice.constFind(NumSerie);
  return it == FIndice.cend() ? nullptr : &FItens[size_t(*it)];
}

void TNumSeriePrdEstoque::VerificaExiste(const QString& NumSerie) const
{
  if (!Existe(NumSerie))
    throw Exception(QStringLiteral("Número de Série %1 inexistente.").arg(NumSerie));
}

// Asks the database rather than the loaded rows, so links made since the last load count too.
bool TNumSeriePrdEstoque::Movimentado(const QString& NumSerie) const
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM TITMNUMSERIEPRD (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                  "IDPRD=:IDPRD AND NUMSERIE=:NUMSERIE"),
                   {Coligada, IdPrd, NumSerie});
}

bool TNumSeriePrdEstoque::Reservado(const QString& NumSerie) const
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM TNUMSERIERESERVADO (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                  "IDPRD=:IDPRD AND NUMSERIE=:NUMSERIE"),
                   {Coligada, IdPrd, NumSerie});
}

void TNumSeriePrdEstoque::VerificaMascara(const QString& NumSerie) const
{
  if (!CodigoCompativelMascara(NumSerie, Mascara, true))
    throw Exception(QStringLiteral("Número de série %1 incompatível com a máscara %2.").arg(NumSerie, Mascara));
}

void TNumSeriePrdEstoque::CarregaUltimo()
{
  UltimoNumSerie = ExecSQLValor(QStringLiteral("SELECT ULTIMONUMSERIE FROM TNUMSERIEPRD (NOLOCK) WHERE "
                                               "CODCOLIGADA=:Coligada AND IDPRD=:IdPrd"),
                                {Coligada, IdPrd}, QString())
                       .toString();
}

QString TNumSeriePrdEstoque::ProximoDe(const QString& NumSerie) const
{
  TAjustaMascara a(Mascara);
  a.Proximo(NumSerie);
  a.Ajusta();
  return a.Codigo();
}

// Works out the number after the last one stored, without reserving it: until AtualizaUltimo saves
// a higher one, another call starts again from the same number.
QString TNumSeriePrdEstoque::Proximo()
{
  CarregaUltimo();
  return ProximoDe(UltimoNumSerie);
}

// The stored number only moves forward. The comparison is by text, not by value: "0010" is above
// "0009", but "10" is below "9", so it follows the count just between numbers of the same width.
void TNumSeriePrdEstoque::AtualizaUltimo(const QString& NumSerie)
{
  CarregaUltimo();
  if (UltimoNumSerie.isEmpty())
    GravaUltimo(u'I', NumSerie);
  else if (NumSerie.compare(UltimoNumSerie) > 0)
    GravaUltimo(u'A', NumSerie);
}

void TNumSeriePrdEstoque::AtualizaUltimoTransacao(const QString& NumSerie)
{
  TTransacaoPropria t(DefaultConnection());
  AtualizaUltimo(NumSerie);
  t.Commit();
}

void TNumSeriePrdEstoque::GravaUltimo(QChar Operacao, const QString& NumSerie)
{
  if (Operacao == u'A')
    ExecSQLCommand(QStringLiteral("UPDATE TNUMSERIEPRD SET ULTIMONUMSERIE=:NUMSERIE WHERE CODCOLIGADA=:CODCOLIGADA AND "
                                  "IDPRD=:IDPRD"),
                   {NumSerie, Coligada, IdPrd});
  else if (Operacao == u'I')
    ExecSQLCommand(QStringLiteral("INSERT INTO TNUMSERIEPRD VALUES(:CODCOLIGADA,:IDPRD,:NUMSERIE)"),
                   {Coligada, IdPrd, NumSerie});
  else
    ExecSQLCommand(QStringLiteral("DELETE FROM TNUMSERIEPRD WHERE CODCOLIGADA = :CODCOLIGADA AND IDPRD = :IDPRD"),
                   {Coligada, IdPrd});
}

// Creates a number with its ten balances at 0 and no branch or location; those come when
// AtualizaEstoque enters it. The duplicate and mask checks stand before the try, so their messages
// reach the caller without the insertion prefix.
void TNumSeriePrdEstoque::Insere(const QString& NumSerie, int IdLote)
{
  if (Existe(NumSerie))
    throw Exception(QStringLiteral("Número de série %1 já existe!").arg(NumSerie));
  VerificaMascara(NumSerie);
  try {
    TTransacaoPropria t(DefaultConnection());
    // Lot and manufacturing date stay null unless a lot above 0 is given; the date is then copied
    // from the lot, if the lot has one.
    QVariant lote = NuloInteiro(), fabricacao = QVariant(QMetaType(QMetaType::QDateTime));
    if (IdLote > 0) {
      lote = IdLote;
      const QVariant d = ExecSQLValor(QStringLiteral("SELECT DATAFABRICACAO FROM TLOTEPRD (NOLOCK) WHERE "
                                                     "CODCOLIGADA=:CODCOLIGADA AND IDLOTE=:IDLOTE"),
                                      {Coligada, IdLote}, QVariant());
      if (!d.isNull())
        fabricacao = d;
    }
    QStringList saldos, marcas;
    QVariantList valores{Coligada, IdPrd, NumSerie, QXSApplication()->GetCodSistema(), lote, fabricacao};
    // Columns, markers and values are built in the same pass, so the nth marker matches the nth
    // column, and the ten zeros follow the six fixed values as the statement expects.
    for (int n = 1; n <= 10; ++n) {
      saldos << QStringLiteral("SALDOFISICO%1").arg(n);
      marcas << QStringLiteral(":SALDOFISICO%1").arg(n);
      valores << 0;
    }
    ExecSQLCommand(QStringLiteral("INSERT INTO TNUMSERIE (CODCOLIGADA, IDPRD, NUMSERIE, CODSISTEMA, IDLOTE, "
                                  "DATAFABRICACAO, %1) VALUES (:CODCOLIGADA, :IDPRD, :NUMSERIE, :CODSISTEMA, :IDLOTE, "
                                  ":DATAFABRICACAO, %2)")
                       .arg(saldos.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                   valores);
    // Just sequential masks keep a last number; for a mask with other characters the stored one is
    // not touched.
    if (Sequencial)
      AtualizaUltimo(NumSerie);
    t.Commit();
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro ao inserir número de série %1: %2").arg(NumSerie, e.Message()));
  }
}

// Inserts each number from Inicial through Final, or fails as a whole: an existing number makes
// Insere throw, and the error ends the loop before the commit. The final message then carries the
// range as well as the number that failed.
void TNumSeriePrdEstoque::GeraFaixa(const QString& Inicial, const QString& Final, int IdLote)
{
  if (!Sequencial)
    throw Exception(QStringLiteral("Máscara para número de série deste produto não permite gerar sequencial."));
  try {
    TTransacaoPropria t(DefaultConnection());
    QString atual = Inicial;
    // A text comparison again, so both ends should have the mask's width. From "0008" to "0010",
    // with ProximoDe counting by one, the numbers 0008, 0009 and 0010 go in and "0011" ends the
    // loop.
    while (atual.compare(Final) <= 0) {
      VerificaMascara(atual);
      Insere(atual, IdLote);
      atual = ProximoDe(atual);
    }
    AtualizaUltimo(Final);
    t.Commit();
  } catch (const Exception& e) {
    throw Exception(
        QStringLiteral("Erro ao gerar números de série da faixa %1 a %2.\r\n%3").arg(Inicial, Final, e.Message()));
  }
}

// Writes just the link, with no transaction of its own and no change to balances; AtualizaEstoque
// later finds the number through this row.
void TNumSeriePrdEstoque::InsereItemMov(const QString& NumSerie, int IdMov, int NSeqItmMov)
{
  try {
    ExecSQLCommand(QStringLiteral("INSERT INTO TITMNUMSERIEPRD (CODCOLIGADA, IDPRD, NUMSERIE, IDMOV, NSEQITMMOV, "
                                  "PENDENTE) VALUES (:CODCOLIGADA, :IDPRD, :NUMSERIE, :IDMOV, :NSEQITMMOV, :PENDENTE)"),
                   {Coligada, IdPrd, NumSerie, IdMov, NSeqItmMov, 0});
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro ao inserir item do número de série %1: %2").arg(NumSerie, e.Message()));
  }
}

void TNumSeriePrdEstoque::VinculaLote(const QString& NumSerie, int IdLote)
{
  VerificaExiste(NumSerie);
  TItemNumSerie* i = Localiza(NumSerie);
  // Asking for the lot the number already has is accepted and writes nothing. An IDLOTE of 0 in
  // the loaded row stands for no lot, and just such a number, without movements, can be given one.
  if (i->IDLOTE == IdLote)
    return;
  if (i->IDLOTE != 0)
    throw Exception(QStringLiteral("Número de série %1 já vinculado a um lote.").arg(NumSerie));
  if (Movimentado(NumSerie))
    throw Exception(QStringLiteral("Número de série %1 já movimentado, vínculo com lote não permitido.").arg(NumSerie));
  try {
    TTransacaoPropria t(DefaultConnection());
    ExecSQLCommand(QStringLiteral("UPDATE TNUMSERIE SET IDLOTE = :IDLOTE WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                  "IDPRD=:IDPRD AND NUMSERIE = :NUMSERIE"),
                   {IdLote, Coligada, IdPrd, NumSerie});
    t.Commit();
    // The loaded copy changes after the commit, so a failed update leaves it with its old lot.
    i->IDLOTE = IdLote;
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Erro ao vincular lote ao número de série %1.").arg(NumSerie));
  }
}

// Throws at the first obstacle and deletes nothing itself. The balances are those of the loaded
// copy, while links and reservations are asked of the database.
void TNumSeriePrdEstoque::VerificaExclusao(const QString& NumSerie)
{
  VerificaExiste(NumSerie);
  const TItemNumSerie* i = Localiza(NumSerie);
  for (int n = 1; n <= 10; ++n)
    if (i->EmEstoque(n))
      throw Exception(QStringLiteral("Número de série %1 em estoque no saldo %2.").arg(NumSerie).arg(n));
  if (Movimentado(NumSerie))
    throw Exception(
        QStringLiteral("Existem movimentos com itens relacionados ao número de série %1. Não foi possível removê-lo.")
            .arg(NumSerie));
  if (Reservado(NumSerie))
    throw Exception(
        QStringLiteral("Exclusão não permitida.\rO Número de Série \"%1\" encontra-se reservado no QX Fabrix.")
            .arg(NumSerie));
}

// Applies one change per balance to all the numbers of a movement item: Saldos[0] belongs to
// SALDOFISICO1, and a 0 leaves its balance alone. All checks come before the first write, so a
// refused number leaves the others unchanged too.
void TNumSeriePrdEstoque::AtualizaEstoque(bool Entrada, int IdMov, int NSeqItmMov, const std::array<int, 10>& Saldos,
                                          bool ChecaSaldos, bool ChecaLocal, int CodFilial, const QString& CodLoc,
                                          TObject* Excecoes)
{
  if (Entrada && (CodFilial == -1 || CodLoc.isEmpty()))
    throw Exception(
        QStringLiteral("Erro ao atualizar estoque de número de série, Filial e/ou Local de Estoque de "
                       "entrada não informados."));
  // Refuses the item when one of its numbers is recorded in another branch or location. Numbers
  // with either column null pass, since they have no place to compare.
  if (ChecaLocal &&
      ExistsSQL(QStringLiteral("SELECT 1 FROM TITMNUMSERIEPRD ITN(NOLOCK), TNUMSERIE TN(NOLOCK) WHERE "
                               "ITN.CODCOLIGADA=TN.CODCOLIGADA AND ITN.NUMSERIE=TN.NUMSERIE AND ITN.IDPRD = TN.IDPRD "
                               "AND ITN.CODCOLIGADA=:CODCOLIGADA AND ITN.IDMOV=:IDMOV AND ITN.NSEQITMMOV=:NSEQITMMOV "
                               "AND TN.CODFILIAL IS NOT NULL AND TN.CODLOC IS NOT NULL AND (TN.CODFILIAL<>:CODFILIAL "
                               "OR TN.CODLOC<>:CODLOC)"),
                {Coligada, IdMov, NSeqItmMov, CodFilial, CodLoc}))
    throw Exception(QStringLiteral("Número de série do produto em local de estoque diferente do movimentado."));
  // Rows loaded earlier would hide the current ones, because CarregaSQL keeps the first copy of a
  // number. The list and its index are emptied together, or the index would point to rows that are
  // gone.
  FItens.clear();
  FIndice.clear();
  CarregaItemMov(IdMov, NSeqItmMov);
  // The cast gives null for a null pointer or another class, and then no number is exempt. An item
  // of a different product is ignored too, as the same number may exist under both products.
  const auto* excecoes = dynamic_cast<const TPrdItemMov*>(Excecoes);
  if (excecoes && excecoes->IdPrd != IdPrd)
    excecoes = nullptr;
  if (ChecaSaldos)
    for (const TItemNumSerie& i : FItens) {
      if (excecoes && excecoes->TemNumSerie(i.NUMSERIE))
        continue;
      // A number is a single unit, so it cannot enter a balance where it already is or leave one
      // where it is not. With a change of +1 in Saldos[1], a number in stock under balance 2 stops
      // the whole item.
      for (int n = 1; n <= 10; ++n) {
        const int delta = Saldos[size_t(n - 1)];
        if (i.EmEstoque(n) && delta > 0)
          throw Exception(QStringLiteral("Erro ao atualizar estoque do número de série %1, saldo %2 já em estoque.")
                              .arg(i.NUMSERIE)
                              .arg(n));
        if (!i.EmEstoque(n) && delta < 0)
          throw Exception(QStringLiteral("Erro ao atualizar estoque do número de série %1, saldo %2 fora de estoque.")
                              .arg(i.NUMSERIE)
                              .arg(n));
      }
      // A number in stock under balance 2 must be at the branch and location of this movement,
      // whether or not that balance changes.
      if (i.EmEstoque(2) && (i.CODFILIAL != CodFilial || i.CODLOC != CodLoc))
        throw Exception(QStringLiteral("Erro ao atualizar estoque do número de série %1, local de estoque atual "
                                       "diferente do local da baixa.")
                            .arg(i.NUMSERIE));
    }
  // no slot moves: nothing to write
  QStringList sets;
  QVariantList valores;
  // One SET term per balance that changes. With 1 in Saldos[1] and zeros elsewhere the list is
  // just " SALDOFISICO2 = SALDOFISICO2 + :SALDOFISICO2", with 1 as its value.
  for (int n = 1; n <= 10; ++n)
    if (Saldos[size_t(n - 1)] != 0) {
      sets << QStringLiteral(" SALDOFISICO%1 = SALDOFISICO%1 + :SALDOFISICO%1").arg(n);
      valores << Saldos[size_t(n - 1)];
    }
  if (sets.isEmpty())
    return;
  // Balance 2 (index 1) is the one tied to a place: an entry writes the branch and location, and
  // an exit sets both to null. Changes to the other balances leave the place as it is.
  const bool moveAtual = Saldos[1] != 0;
  const QVariant filial = Entrada ? QVariant(CodFilial) : NuloInteiro();
  const QVariant local = Entrada ? QVariant(CodLoc) : NuloTexto();
  QString sql = QStringLiteral("UPDATE TNUMSERIE SET ") + sets.join(u',');
  if (moveAtual) {
    sql += QStringLiteral(",  CODFILIAL = :CODFILIAL, CODLOC = :CODLOC ");
    valores << filial << local;
  }
  // Order matters: balance changes first, then the place if it moves, then the keys of
  // kSelecaoItem.
  valores << Coligada << IdPrd << IdMov << NSeqItmMov;
  try {
    ExecSQLCommand(sql + kSelecaoItem, valores);
    // Corrects the numbers whose new balance does not agree with the place just written, so it
    // must follow the first update. After an entry, a number that went from -1 to 0 is not in
    // stock and loses its place; after an exit, one that went from 2 to 1 still is and gets it
    // back.
    if (moveAtual) {
      if (Entrada)
        ExecSQLCommand(QStringLiteral("UPDATE TNUMSERIE SET CODFILIAL=:CODFILIAL,CODLOC=:CODLOC ") + kSelecaoItem +
                           QStringLiteral(" AND ((TNUMSERIE.SALDOFISICO2 = 0) AND (TNUMSERIE.CODFILIAL IS NOT NULL OR "
                                          "TNUMSERIE.CODLOC IS NOT NULL))"),
                       {NuloInteiro(), NuloTexto(), Coligada, IdPrd, IdMov, NSeqItmMov});
      else
        ExecSQLCommand(QStringLiteral("UPDATE TNUMSERIE SET CODFILIAL=:CODFILIAL,CODLOC=:CODLOC ") + kSelecaoItem +
                           QStringLiteral(" AND ((TNUMSERIE.SALDOFISICO2 = 1) AND (TNUMSERIE.CODFILIAL IS NULL OR "
                                          "TNUMSERIE.CODLOC IS NULL))"),
                       {CodFilial, CodLoc, Coligada, IdPrd, IdMov, NSeqItmMov});
    }
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro ao atualizar estoque de número de série: %1").arg(e.Message()));
  }
}

// Builds the text of a condition on TNUMSERIE for the numbers that a movement type may use.
// Without a type it stops after the product, entity and lot conditions.
QString TNumSeriePrdEstoque::FiltroDisponiveis(int CodFilial, const QString& CodLoc, TTMV* Tipo) const
{
  QString f =
      QStringLiteral(" (TNUMSERIE.IDPRD = %1)").arg(IdPrd) + QStringLiteral(" AND (TNUMSERIE.CODIGOENTIDADE IS NULL)");
  const TCacheProdutoItem* p = GetProdutoCache(IdPrd);
  // Numbers with a lot are offered just when both the type and the product work with lots. In
  // other cases, including a product absent from the cache, just numbers without a lot are.
  if (Tipo && Tipo->ControlaLote() && p && p->ControladoPorLote)
    f += QStringLiteral(" AND (TNUMSERIE.IDLOTE IS NOT NULL)");
  else
    f += QStringLiteral(" AND (TNUMSERIE.IDLOTE IS NULL)");
  if (!Tipo)
    return f;
  TEfeitosSaldo efeitos;
  CarregaEfeitosSaldo(efeitos, Tipo);
  bool algum = false;
  QString local = CodLoc;
  // The location goes inside quotes in the text, so a quote in it is doubled: D'1 becomes D''1.
  // Left single, it would end the literal early.
  local.replace(u'\'', QStringLiteral("''"));
  for (int n = 1; n <= 10; ++n) {
    // The effects are indexed by balance number, from 1 to 10, unlike the Saldos arrays, which
    // start at 0. A balance the type raises must be 0 now, and one it lowers must be 1.
    if (efeitos[size_t(n)] == u'A') {
      f += QStringLiteral(" AND (TNUMSERIE.SALDOFISICO%1=0)").arg(n);
      algum = true;
    } else if (efeitos[size_t(n)] == u'D') {
      // For balance 2 the place is compared instead of the balance: AtualizaEstoque clears branch
      // and location when a number leaves, so a match on both finds those in stock there.
      if (n == 2)
        f += QStringLiteral(" AND (TNUMSERIE.CODFILIAL=%1)").arg(CodFilial) +
             QStringLiteral(" AND (TNUMSERIE.CODLOC='%1')").arg(local);
      else
        f += QStringLiteral(" AND (TNUMSERIE.SALDOFISICO%1=1)").arg(n);
      algum = true;
    }
  }
  // The type moves no balance, so the first digit of its key decides: 1 asks for numbers out of
  // stock, 2 or 3 for numbers in stock, and another digit adds no condition.
  if (!algum) {
    const QString cod = Tipo->Chave();
    if (cod.startsWith(u'1'))
      f += QStringLiteral(" AND (TNUMSERIE.SALDOFISICO2=0)");
    else if (cod.startsWith(u'2') || cod.startsWith(u'3'))
      f += QStringLiteral(" AND (TNUMSERIE.SALDOFISICO2=1)");
  }
  return f;
}

QString TNumSeriePrdEstoque::FiltroNumSerieLocal(int CodFilial, const QString& CodLoc, const QString& CodTmv)
{
  return FiltroDisponiveis(CodFilial, CodLoc, CacheTMV()->GetTMV(CodTmv));
}

QString TNumSeriePrdEstoque::InfoReserva(const QString& NumSerie, const QString& Entidade) const
{
  // Just entity "01" has a text; others give an empty string. For "01" without a reservation row,
  // the labels still come, with nothing after them.
  if (Entidade != QLatin1String("01"))
    return QString();
  QString filial, ordem, estrutura;
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT CODFILIALITEMORDEM, CODORDEM, CODESTRUTURA, CODMODELO FROM TNUMSERIERESERVADO (NOLOCK) "
                       "WHERE CODCOLIGADA=:COLIGADA AND IDPRD=:IDPRD AND NUMSERIE=:NUMSERIE"),
                   {Coligada, IdPrd, NumSerie});
  if (!q->Eof()) {
    filial = q->FieldByName(QStringLiteral("CODFILIALITEMORDEM"))->AsString();
    ordem = q->FieldByName(QStringLiteral("CODORDEM"))->AsString();
    estrutura = q->FieldByName(QStringLiteral("CODESTRUTURA"))->AsString();
  }
  return QStringLiteral("Informações da Entidade que reservou este número de série: \r\rFilial    \t: ") + filial +
         QStringLiteral("\rOrdem     \t: ") + ordem + QStringLiteral("\rEstrutura \t: ") + estrutura;
}

void RegistraNumSeriePrd()
{
  // Objects made here know the product's settings but hold no numbers, so their user loads what it
  // needs first. The constructor's exception for a missing product passes through to the caller.
  InstalaNumSeriePrd([](int CodColigada, int IdPrd) -> std::unique_ptr<TNumSeriePrd> {
    return std::make_unique<TNumSeriePrdEstoque>(CodColigada, IdPrd, false);
  });
}
