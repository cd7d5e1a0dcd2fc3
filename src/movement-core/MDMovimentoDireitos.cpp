// Rights on the current movement: the edit permissions of the movement service, the
// read-only fields they lock, and the rights check of the movement data module with its
// concurrent change check.
#include "MDMovimentoDireitos.h"
#include "MDCacheTMV.h"
#include "MDDadosApp.h"
#include "MDMovRegras.h"
#include "MDMovService.h"
#include "MDMovimentoServ.h"
#include "MDNumeroMov.h"
#include "MDPermissTMvUsr.h"
#include "MDuMovUtil.h"
#include "QXSDataSetState.h"
#include "MDPermissao.h"
#include "MDmMovimento.h"
#include "QXSBDE.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <climits>
#include <cmath>

namespace {

// Null equals only null, so null and 0 differ. Numbers compare by value whatever their types, with
// a tolerance of 1e-9: integer 5 equals double 5.0. For the rest the type of A decides between
// date and text comparison.
bool DirValoresIguais(const QVariant& A, const QVariant& B)
{
  if (A.isNull() || B.isNull())
    return A.isNull() == B.isNull();
  const int ta = A.typeId();
  const auto numero = [](int T) {
    return T == QMetaType::Double || T == QMetaType::Float || T == QMetaType::Int || T == QMetaType::LongLong ||
           T == QMetaType::UInt || T == QMetaType::ULongLong || T == QMetaType::Short || T == QMetaType::UShort;
  };
  if (numero(ta) && numero(B.typeId()))
    return std::fabs(A.toDouble() - B.toDouble()) < 1e-9;
  if (ta == QMetaType::QDateTime || ta == QMetaType::QDate)
    return A.toDateTime() == B.toDateTime();
  return A.toString() == B.toString();
}

// An inserted row has no earlier value to return, so its current one is used.
QVariant DirLido(const TField* F)
{
  // the value as the row was read, whatever was typed since
  return F->DataSet() && F->DataSet()->UpdateStatus() == usInserted ? F->Value() : F->OldValue();
}

}  // namespace

// Compares the header as it was read with the stored row, so the user's own pending edits do not
// count as a change. True also means there was nothing to compare: no open row, a row being
// inserted, or no key columns. False covers a stored row that no longer exists.
bool MovimentoInalterado(TDataSet* DataSet)
{
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty() || DataSet->State() == dsInsert)
    return true;
  const TField* col = DataSet->FindField(QStringLiteral("CODCOLIGADA"));
  const TField* id = DataSet->FindField(QStringLiteral("IDMOV"));
  if (!col || !id)
    return true;
  // the header's own read still holds as stored, and no row read since stands for the stored one
  if (TPermissao::TLeituraUnica::LidoComoGuardado(DataSet))
    return true;
  // in an opening, the rights checks' read of the stored row
  std::unique_ptr<TQXSQuery> propria;
  // A null key cannot identify a stored row, so the shared read is not tried and the query below
  // runs instead.
  TDataSet* q =
      DirLido(col).isNull() || DirLido(id).isNull()
          ? nullptr
          : TPermissao::TLeituraUnica::LinhaMovimento(DefaultConnection(), DirLido(col).toInt(), DirLido(id).toInt());
  if (!q) {
    // The query is owned by propria, declared outside this block so that q stays valid through the
    // loop.
    propria = OpenSQLQuery(QStringLiteral("SELECT * FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                           {DirLido(col), DirLido(id)});
    q = propria.get();
  }
  if (q->IsEmpty())
    return false;
  q->First();
  // Walks the stored columns, not the header's fields, so calculated and lookup fields never enter
  // the comparison.
  for (int i = 0; i < q->FieldCount(); ++i) {
    const TField* banco = q->Fields(i);
    const TField* f = DataSet->FindField(banco->FieldName);
    // a name the header reads from a registry is not the movement's column
    if (!f || f->FieldKind != fkData || !ReadsSameColumn(f, banco))
      continue;
    if (!DirValoresIguais(DirLido(f), banco->Value()))
      return false;
  }
  return true;
}

namespace {

// The answer of the last check of an opening, with the header read it was given for.
struct TInalteradoLido {
  // Zero marks an empty slot: MovimentoInalteradoNaAbertura returns early when there is no
  // opening, so 0 never matches.
  quint64 Abertura = 0;
  // Used only to compare addresses, never followed, so it may outlive the dataset.
  const TDataSet* DataSet = nullptr;
  QVariant Coligada, IdMov;
  bool Inalterado = true;
};

// One slot for the whole program; a check of another header or opening replaces the answer kept.
TInalteradoLido& InalteradoLido()
{
  static TInalteradoLido l;
  return l;
}

}  // namespace

// Gives the answer of MovimentoInalterado, asked at most once in a row for the same header within
// an opening. Outside an opening, or without a key, it checks afresh each time.
bool MovimentoInalteradoNaAbertura(TDataSet* DataSet)
{
  const quint64 abertura = TPermissao::TLeituraUnica::Atual();
  if (!abertura || !DataSet || !DataSet->Active() || DataSet->IsEmpty() || DataSet->State() == dsInsert)
    return MovimentoInalterado(DataSet);
  const TField* col = DataSet->FindField(QStringLiteral("CODCOLIGADA"));
  const TField* id = DataSet->FindField(QStringLiteral("IDMOV"));
  if (!col || !id)
    return MovimentoInalterado(DataSet);
  const QVariant coligada = DirLido(col), idMov = DirLido(id);
  TInalteradoLido& l = InalteradoLido();
  // All four must match: the same dataset object can be reopened on another movement, and the same
  // movement can be opened again later.
  if (l.Abertura == abertura && l.DataSet == DataSet && l.Coligada == coligada && l.IdMov == idMov)
    return l.Inalterado;
  const bool inalterado = MovimentoInalterado(DataSet);
  l = TInalteradoLido{abertura, DataSet, coligada, idMov, inalterado};
  return inalterado;
}

// To be called when the stored row may have changed during an opening. Both memories go together:
// with just the answer dropped, the next check could still compare against the row read earlier.
void EsqueceMovimentoInalterado()
{
  InalteradoLido() = TInalteradoLido();
  TPermissao::TLeituraUnica::EsqueceLinhaMovimento();
}

// Unlike MovimentoInalterado it has no exception for a row being inserted;
// VerificaAlteracaoOutroUsuario leaves that case out by the operation.
bool RegistroMovInalterado(TDataSet* DataSet)
{
  if (!DataSet || !DataSet->Active() || DataSet->IsEmpty())
    return true;
  return CompareDataSetRecords(DataSet, QStringLiteral("TMOV"),
                               {QStringLiteral("CODCOLIGADA"), QStringLiteral("IDMOV")});
}

void VerificaAlteracaoOutroUsuario(const QString& Operacao, TDataSet* DataSet)
{
  if (Operacao == OpMov::Incluir || RegistroMovInalterado(DataSet))
    return;
  QString descricao;
  DescricaoMovimento(DataSet, descricao);
  // The three texts are given to a single arg call, so a "%2" inside the description is not taken
  // for a placeholder.
  throw EExceptionMov(QStringLiteral("%1: \r\nImpossível %2 movimentos. %3")
                          .arg(descricao, Operacao, QStringLiteral("Este registro foi alterado por outro usuário.")));
}

namespace {

// A value as one text, the same for every read of the same stored value.
QString DirTextoValor(const QVariant& V)
{
  // Null gets a mark of its own, so that a column going from null to an empty text changes the
  // version.
  if (V.isNull() || !V.isValid())
    return QStringLiteral("\x01");
  switch (V.typeId()) {
  case QMetaType::Double:
  // Seventeen significant digits tell any two different doubles apart; fewer could hide a small
  // change.
  case QMetaType::Float: return QString::number(V.toDouble(), 'g', 17);
  case QMetaType::QDateTime: return V.toDateTime().toString(Qt::ISODateWithMs);
  // Written as hex because arbitrary bytes do not survive a conversion to text.
  case QMetaType::QByteArray: return QString::fromLatin1(V.toByteArray().toHex());
  default: return V.toString();
  }
}

}  // namespace

// Builds a SHA-256 over all rows of the movement's tables, so a change in any of them gives
// another text. Only equality has meaning. The table list and its order are part of the result, so
// versions to be compared must come from the same list.
QString VersaoMovimento(TDatabase* Db, int CodColigada, int IdMov)
{
  // the tables the store writes for a movement, by its company and IDMOV
  static const char* const tabelas[] = {
      "TMOV",          "TITMMOV",     "TITMMOVHISTORICO", "TITMMOVCOMPL",        "TITMMOVFISCAL",   "TITMMOVRATCCU",
      "TITMMOVRATDEP", "TITMLOTEPRD", "TTRBMOV",          "TMOVNFECAMPOSLIVRES", "TCHAVEACESSOREF", "TMOVHISTORICO",
      "TMOVCOMPL",     "TMOVFISCAL",  "TMOVRATCCU",       "TMOVRATDEP",          "TMOVTRANSP",      "TMOVPAGTO"};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // each row as its stored values in column order (every read of a table has the same
  // columns), the rows in text order
  const auto linhas = [&](const QString& Nome, const QString& Sql) {
    QStringList lidas;
    for (const QVariantList& linha : SelectSQLRowsDB(Db, Sql, {CodColigada, IdMov}, INT_MAX)) {
      QString texto;
      for (const QVariant& v : linha) {
        // The mark closes each value: without it the pairs "ab", "c" and "a", "bc" would read the
        // same.
        texto += DirTextoValor(v);
        texto += u'\x1f';
      }
      lidas << texto;
    }
    // The selects have no ORDER BY, so the database may return the same rows in another order;
    // sorting keeps the version equal.
    lidas.sort();
    hash.addData(Nome.toUtf8() + '\x1e' + lidas.join(u'\x1e').toUtf8() + '\x1d');
  };
  for (const char* t : tabelas) {
    const QString tabela = QLatin1String(t);
    // A table this database lacks is skipped, while an existing one without rows still adds its
    // name to the hash.
    if (ExisteTabela(Db, tabela))
      linhas(tabela, QStringLiteral("SELECT * FROM %1 WHERE CODCOLIGADA = :1 AND IDMOV = :2").arg(tabela));
  }
  // Payments are reached through TMOVPAGTO, which holds the link between IDMOV and IDSEQPAGTO.
  linhas(QStringLiteral("TPAGTO"), QStringLiteral("SELECT P.* FROM TPAGTO P, TMOVPAGTO M WHERE M.CODCOLIGADA = :1 AND "
                                                  "M.IDMOV = :2 AND P.CODCOLIGADA = M.CODCOLIGADA AND "
                                                  "P.IDSEQPAGTO = M.IDSEQPAGTO"));
  return QString::fromLatin1(hash.result().toHex());
}

// Last check before a save: the right first, then the concurrent change. An IdMov of zero or less
// means a new movement, whose right is asked by type code; for a stored one it is asked by the
// IDMOV as text. An empty VersaoLida skips the change check.
void VerificaGravacaoMovimento(TDatabase* Db, int CodColigada, int IdMov, const QString& CodTmv, quint8 Modo,
                               const QString& VersaoLida)
{
  if (IdMov <= 0) {
    TPermissao::VerificaPermissaoMovimentos(OpMov::Incluir, CodTmv, false, Modo);
    return;
  }
  // a movement that is not stored is the caller's to report
  if (!ExecSQLValorDB(Db, QStringLiteral("SELECT 1 FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                      {CodColigada, IdMov}, 0)
           .toInt())
    return;
  TPermissao::VerificaPermissaoMovimentos(OpMov::Alterar, QString::number(IdMov), false, Modo);
  if (VersaoLida.isEmpty())
    return;
  // the header row is locked first: a second save of the movement waits for this one
  if (Db->InTransaction())
    ExecSQLCommandDB(Db, QStringLiteral("UPDATE TMOV SET IDMOV = IDMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                     {CodColigada, IdMov});
  if (VersaoMovimento(Db, CodColigada, IdMov) != VersaoLida)
    throw Exception(QStringLiteral("Este registro foi alterado por outro usuário."));
}

// Tag 1 marks the fields locked here, so unlocking reopens just those and a field that was
// read-only on its own stays so. Locking twice does no harm, since the second pass skips fields
// already read-only. Other code must not use Tag on these fields.
void DefineSomenteLeitura(const QList<TDataSet*>& DataSets, bool Editavel)
{
  for (TDataSet* d : DataSets) {
    if (!d)
      continue;
    const TControlesDesligados controles(d);
    for (int i = 0; i < d->FieldCount(); ++i) {
      TField* f = d->Fields(i);
      if (!Editavel && !f->ReadOnly) {
        f->ReadOnly = true;
        f->Tag = 1;
      } else if (Editavel && f->Tag == 1) {
        f->ReadOnly = false;
        f->Tag = 0;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The movement service.

TTMV* TMovimentoServ::TipoAtual() const { return FTmv ? FTmv : Modulo()->GetTmv(); }

// No type, no such item and a null item all give an empty text; callers cannot tell them apart.
QString TMovimentoServ::CampoTipo(const char* Campo) const
{
  const TTMV* t = TipoAtual();
  const TTMVItem* i = t ? t->ProcuraCampo(QLatin1String(Campo)) : nullptr;
  return i && !i->Nulo() ? i->GetAsString() : QString();
}

// Entries can be null for datasets the service does not have; DefineSomenteLeitura skips them.
QList<TDataSet*> TMovimentoServ::DataSetsBloqueaveis() const
{
  static const TMovContextoDataSet lista[] = {
      mcTMov,          mcTItmMov,         mcTTrbMov,       mcTTrbItmMov,     mcTMovRatCCu,
      mcTMovRatDep,    mcTPagamento,      mcTMovHistorico, mcTItemHistorico, mccdsHSTMOV,
      mccdsHSTITEM,    mcTItmMovGrd,      mcTMovCompl,     mcTItmMovCompl,   mcTItmMovRatCCu,
      mcTItmMovRatDep, mcTItmLotePrd,     mcTItmNumSerie,  mcTMovDispSeg,    mcTItemMovBEM,
      mcTCTRCMOV,      mcTCTRCInfEntrada, mcTCTRC,         mcTMovTransp,     mcTItmLotePepsUeps};
  QList<TDataSet*> out;
  for (TMovContextoDataSet i : lista)
    out << DataSet(i);
  return out;
}

// The item permission follows the last call, whichever datasets it was given.
void TMovimentoServ::DefinePermissaoEdicao(const QList<TDataSet*>& DataSets, bool Editavel)
{
  DefineSomenteLeitura(DataSets, Editavel);
  FPermiteAlterarItens = Editavel;
}

void TMovimentoServ::HabilitaEdicaoMovimento() { DefinePermissaoEdicao(DataSetsBloqueaveis(), true); }

// Leaves Tag as it is, so a later lock and unlock still treat the field as one of theirs. It has
// to run after the lock, which would close the field again. Missing datasets and fields are
// ignored.
void TMovimentoServ::DesbloqueiaCampos(TMovContextoDataSet Indice, std::initializer_list<const char*> Campos)
{
  if (TDataSet* d = DataSet(Indice))
    for (const char* c : Campos)
      if (TField* f = d->FindField(QLatin1String(c)))
        f->ReadOnly = false;
}

// Asks the rights, lowers them when the stored row has changed, locks or unlocks every dataset,
// and then opens the exceptions. That order matters, since the general lock would close the
// exceptions.
void TMovimentoServ::AplicaPermissoesMov()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!cab || !TipoAtual())
    return;
  const bool inserindo = FIncluindo || cab->State() == dsInsert;
  const int idMov = cab->Active() && !cab->IsEmpty() ? cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger() : 0;
  bool editavel = false;
  // Lives to the end of the method, so it spans both the rights query and the change check.
  const TPermissao::TLeituraUnica::TCabecalho cabecalho(cab);
  // The type code follows the choice of TipoAtual: the service's own when it has a type, the
  // module's otherwise.
  TPermissao::PermissoesAlteracao(FTmv ? FCodTmv : Modulo()->GetCodTmv(), idMov, inserindo, GetModoOperacao(), editavel,
                                  FDireitoAlterarFinanceiro, FDireitoAlterarContabilidade);
  // a movement someone else saved since it was read is shown read-only
  if (!inserindo && editavel)
    editavel = MovimentoInalteradoNaAbertura(cab);
  DefinePermissaoEdicao(DataSetsBloqueaveis(), editavel);
  HabilitaCamposBloqueados(editavel);
}

// For a locked movement, reopens the few fields that its state or the user's rights still allow.
// An editable movement needs nothing beyond the flag.
void TMovimentoServ::HabilitaCamposBloqueados(bool Editavel)
{
  FMovimentoEditavel = Editavel;
  if (Editavel)
    return;
  const auto financeiro = [this] {
    DesbloqueiaCampos(mcTMov, {"GEROUFATURA", "NUMEROLCTGERADO", "NUMEROLCTABERTO", "IDMOVLCTPECUNO",
                               "FLAGAGRUPADOPECUNO", "STATUS"});
  };
  const auto controle = [this] {
    DesbloqueiaCampos(mcTMov, {"CODCOLIGADA", "CODUSUARIO", "HORULTIMAALTERACAO", "VALORFRETECTRC"});
  };
  // The two states exclude each other and the lot wins: a movement in both opens only the payment
  // condition and representative fields. Either one marks the movement as editable although most
  // fields stay locked.
  if (LoteBloqueiaAlteracao()) {
    DesbloqueiaCampos(mcTMov, {"CODCPG", "CODRPR", "COMISSAOREPRES"});
    FMovimentoEditavel = true;
  } else if (MovimentoExportadoContabilidade()) {
    financeiro();
    controle();
    FMovimentoEditavel = true;
  }
  // The two rights add to each other and to the state above; a user with both gets both sets of
  // fields.
  if (FDireitoAlterarFinanceiro)
    financeiro();
  if (FDireitoAlterarContabilidade) {
    DesbloqueiaCampos(mcTMov,
                      {"CODEVENTO", "STATUSEXPORTCONT", "CONTABILIZADOPORTOTAL", "CODLOTE", "DATACONTABILIZACAO"});
    DefinePermissaoEdicao({DataSet(mcTMovRatCCu), DataSet(mcTMovRatDep)}, true);
    DesbloqueiaCampos(mcTItmMov, {"NUMEROSEQUENCIAL"});
  }
  if (FDireitoAlterarFinanceiro || FDireitoAlterarContabilidade)
    controle();
  TDataSet* cab = DataSet(mcTMov);
  // Asked last and whatever the rights: a movement that is the destination of a "V" relation opens
  // these two item columns.
  if (ExistsSQL(QStringLiteral("SELECT 1 FROM TMOVRELAC WHERE CODCOLDESTINO = :1 AND IDMOVDESTINO = :2 AND "
                               "TIPORELAC = :3"),
                {GetCodColigada(), cab->FieldByName(QStringLiteral("IDMOV"))->AsVariant(), QStringLiteral("V")}))
    DesbloqueiaCampos(mcTItmMov, {"REGISTROEXPORTACAO", "DATARE"});
}

// Applies only to types with EDICAONUMEROMOV "P". ReadOnly is written without Tag, so a field
// closed only here is not reopened by DefineSomenteLeitura.
void TMovimentoServ::AplicaEdicaoNumeracao()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!cab || CampoTipo("EDICAONUMEROMOV") != QLatin1String("P"))
    return;
  const auto leitura = [cab](const char* Campo, bool Valor) {
    if (TField* f = cab->FindField(QLatin1String(Campo)))
      f->ReadOnly = Valor;
  };
  const bool inserindo = FIncluindo || cab->State() == dsInsert;
  // The tests on the dataset come first, so a movement being inserted costs no query.
  if (!inserindo && cab->Active() && !cab->IsEmpty() &&
      ExistsSQL(QStringLiteral("SELECT 1 FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                {cab->FieldByName(QStringLiteral("CODCOLIGADA"))->AsVariant(),
                 cab->FieldByName(QStringLiteral("IDMOV"))->AsVariant()}) &&
      NumeracaoMov(CampoTipo("BUSCARNUMEROMOV"))) {
    for (const char* c : {"CODCFO", "CODVEN1", "IDCLASSMOV"})
      leitura(c, true);
    return;
  }
  leitura("CODCFO", false);
  const TTMV* tipo = TipoAtual();
  // The seller stays closed for "M" or for a type that uses version 3, even though the other two
  // fields are opened.
  leitura("CODVEN1", CampoTipo("EDICAOVEN1") == QLatin1String("M") || (tipo && tipo->UsaVersao3()));
  leitura("IDCLASSMOV", false);
}

// ---------------------------------------------------------------------------
// The movement data module.

void TdmMovimento::VerificaPermissoesMov()
{
  TDataSet* cab = TMov();
  const quint8 modo = GetModoOperacao();
  const int idMov = cab->Active() && !cab->IsEmpty() ? cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger() : 0;
  const bool inserindo = EmInclusao();
  const TPermissao::TLeituraUnica::TCabecalho cabecalho(cab);
  TPermissao::PermissoesMovimento(GetCodTmv(), idMov, inserindo, modo, FPermiteAlterar, FPermiteIncluir,
                                  FPermiteExcluir, FMensagemPermissao);
  // A new, closed or empty header counts as unchanged, which avoids comparing a row that is not
  // stored.
  const bool inalterado = inserindo || !cab->Active() || cab->IsEmpty() || MovimentoInalteradoNaAbertura(cab);
  if (!inalterado) {
    // Replaces whatever message the rights gave. The right to include is kept, as it does not
    // depend on this row.
    FMensagemPermissao = QStringLiteral("Este registro foi alterado por outro usuário.");
    FPermiteExcluir = false;
    FPermiteAlterar = false;
  }
  // Copied after the change check, so that items are refused along with a changed header.
  FPermiteAlterarItensMov = FPermiteAlterar;
}

void TdmMovimento::LeVersaoMovimento()
{
  // Cleared before the early return: a version left from another movement would make the next save
  // fail, while an empty one skips the comparison.
  FVersaoLida.clear();
  TDataSet* cab = TMov();
  const int idMov = IdSatelites().toInt();
  if (idMov <= 0)
    return;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // a header read before the other rows that someone changed since reads as changed
  FVersaoLida = MovimentoInalterado(cab)
                    ? VersaoMovimento(db, cab->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), idMov)
                    : QStringLiteral("-");
}

// A new header passes 0 as IdMov, which leads to the check of the right to include, and no
// version, as nothing stored can have changed.
void TdmMovimento::VerificaGravacao(bool ComVersao)
{
  TDataSet* cab = TMov();
  const bool novo = cab->State() == dsInsert;
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  VerificaGravacaoMovimento(db, MdDadosApp()->GetCodColigada(),
                            novo ? 0 : cab->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), GetCodTmv(),
                            GetModoOperacao(), ComVersao && !novo ? FVersaoLida : QString());
}
