/*
 * Answers yes/no and value questions about one stored movement. Carrega fills a TFieldMov with the
 * TMOV columns, from a list read ahead, from a read shared through TLeituraUnica or from its own
 * statement, and the conditions of TServicosMov then work on those fields or use the loaded id to
 * look further. CarregaMovimento therefore has to come before the questions, and the answers
 * belong to the last movement loaded. For a run over many movements, a TLeituraLista holds their
 * rows while it lives and lets the copy question be answered from one shared set of ids.
 */
#include "MDServicosMov.h"
#include "MDMovRotinas.h"
#include "MDPermissao.h"
#include "MDuMovUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "QXSLeituras.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QSet>
#include <algorithm>
#include <utility>
#include <functional>

namespace {

int ServicosMovInteiro(TDataSet* Q, const char* Coluna)
{
  TField* f = Q->FieldByName(QString::fromLatin1(Coluna));
  return f->IsNull() ? 0 : f->AsInteger();
}

QString ServicosMovTexto(TDataSet* Q, const char* Coluna)
{
  TField* f = Q->FieldByName(QString::fromLatin1(Coluna));
  return f->IsNull() ? QString() : f->AsString();
}

}  // namespace

TFieldMov::~TFieldMov() = default;

namespace {

// One column list serves the single load and the list load. A column that Le is to read has to be
// added here, in TCamposMov and in both parts of TColunasMov. The list is wider than what Le
// takes: NUMEROMOV, for one, is selected but not kept.
const QString& ColunasMov()
{
  static const QString c = QStringLiteral(
      "IDMOV, CODTMV, IDLOTEPROCESSOREFAT, FLAGAGRUPADOPECUNO, IDMOVLCTPECUNO, MOVIMPRESSO, STATUS, DOCIMPRESSO, "
      "IDLOT, INTEGRADOHAVRO, NUMEROLCTGERADO, IDOBJRN, DATAMOVIMENTO, CODLAF, CODLAFE, FATIMPRESSA, "
      "NUMEROLCTABERTO, GEROUFATURA, STATUSEXPORTCONT, STSCOMPRAS, FLAGPROCESSADO, NUMEROMOV, SERIE, DATAEMISSAO, "
      "IDREDUCAOZ, STSEMAIL");
  return c;
}

// The columns of a read of ColunasMov, found once for all its rows.
struct TColunasMov {
  // Looks the columns up by name once, so that Le can run per row without repeating 22 searches.
  // The pointers are borrowed from the dataset: an object of this type must not outlive it and has
  // to be built again for another dataset.
  explicit TColunasMov(TDataSet* d)
      : IdMov(d->FieldByName(QStringLiteral("IDMOV"))), IdLot(d->FieldByName(QStringLiteral("IDLOT"))),
        IdLoteProcessoRefat(d->FieldByName(QStringLiteral("IDLOTEPROCESSOREFAT"))),
        IdMovLctPecuno(d->FieldByName(QStringLiteral("IDMOVLCTPECUNO"))),
        IntegradoHavro(d->FieldByName(QStringLiteral("INTEGRADOHAVRO"))),
        DocImpresso(d->FieldByName(QStringLiteral("DOCIMPRESSO"))),
        MovImpresso(d->FieldByName(QStringLiteral("MOVIMPRESSO"))),
        FlagProcessado(d->FieldByName(QStringLiteral("FLAGPROCESSADO"))),
        FlagAgrupadoPecuno(d->FieldByName(QStringLiteral("FLAGAGRUPADOPECUNO"))),
        GerouFatura(d->FieldByName(QStringLiteral("GEROUFATURA"))),
        NumeroLctGerado(d->FieldByName(QStringLiteral("NUMEROLCTGERADO"))),
        NumeroLctAberto(d->FieldByName(QStringLiteral("NUMEROLCTABERTO"))),
        StatusExportCont(d->FieldByName(QStringLiteral("STATUSEXPORTCONT"))),
        IdReducaoZ(d->FieldByName(QStringLiteral("IDREDUCAOZ"))), StsEmail(d->FieldByName(QStringLiteral("STSEMAIL"))),
        CodTmv(d->FieldByName(QStringLiteral("CODTMV"))), CodLaf(d->FieldByName(QStringLiteral("CODLAF"))),
        CodLafE(d->FieldByName(QStringLiteral("CODLAFE"))), IdObjRN(d->FieldByName(QStringLiteral("IDOBJRN"))),
        Status(d->FieldByName(QStringLiteral("STATUS"))), StsCompras(d->FieldByName(QStringLiteral("STSCOMPRAS"))),
        DataMovimento(d->FieldByName(QStringLiteral("DATAMOVIMENTO")))
  {}

  static int Inteiro(TField* F) { return F->IsNull() ? 0 : F->AsInteger(); }
  static QString Texto(TField* F) { return F->IsNull() ? QString() : F->AsString(); }

  // The current row's values.
  void Le(TCamposMov& C) const
  {
    // Assigns every member of TCamposMov, so a struct that is filled again keeps nothing of the
    // row before, even where the new row has NULLs.
    C.IdMov = Inteiro(IdMov);
    C.IdLot = Inteiro(IdLot);
    C.IdLoteProcessoRefat = Inteiro(IdLoteProcessoRefat);
    C.IdMovLctPecuno = Inteiro(IdMovLctPecuno);
    C.IntegradoHavro = Inteiro(IntegradoHavro);
    C.DocImpresso = Inteiro(DocImpresso);
    C.MovImpresso = Inteiro(MovImpresso);
    C.FlagProcessado = Inteiro(FlagProcessado);
    C.FlagAgrupadoPecuno = Inteiro(FlagAgrupadoPecuno);
    C.GerouFatura = Inteiro(GerouFatura);
    C.NumeroLctGerado = Inteiro(NumeroLctGerado);
    C.NumeroLctAberto = Inteiro(NumeroLctAberto);
    C.StatusExportCont = Inteiro(StatusExportCont);
    C.IdReducaoZ = Inteiro(IdReducaoZ);
    C.StsEmail = Inteiro(StsEmail);
    C.CodTmv = Texto(CodTmv);
    C.CodLaf = Texto(CodLaf);
    C.CodLafE = Texto(CodLafE);
    C.IdObjRN = Texto(IdObjRN);
    C.Status = Texto(Status);
    C.StsCompras = Texto(StsCompras);
    C.DataMovimento = DataMovimento->IsNull() ? QDateTime() : DataMovimento->AsDateTime();
  }

  TField *IdMov, *IdLot, *IdLoteProcessoRefat, *IdMovLctPecuno, *IntegradoHavro, *DocImpresso, *MovImpresso,
      *FlagProcessado, *FlagAgrupadoPecuno, *GerouFatura, *NumeroLctGerado, *NumeroLctAberto, *StatusExportCont,
      *IdReducaoZ, *StsEmail, *CodTmv, *CodLaf, *CodLafE, *IdObjRN, *Status, *StsCompras, *DataMovimento;
};

// For a dataset already on its row. When several rows are read, one TColunasMov outside the loop
// avoids a column search per row.
void LeCamposMov(TDataSet* d, TCamposMov& C) { TColunasMov(d).Le(C); }

// Runs Le over the ids in slices, each slice's ids bound after the values of Antes.
void PorFatias(const QList<int>& Ids, const QVariantList& Antes,
               const std::function<void(const QString& Marcadores, const QVariantList& Valores)>& Le)
{
  // Bounds the parameters of one statement. With 1200 ids Le runs three times, with 500, 500 and
  // 200 markers; with no ids it does not run, so no empty IN () is sent.
  constexpr int fatia = 500;
  for (int i = 0; i < Ids.size(); i += fatia) {
    QStringList marcadores;
    QVariantList valores = Antes;
    for (int j = i; j < std::min<int>(i + fatia, Ids.size()); ++j) {
      // The markers start again at :I0 in each slice, so full slices produce the same SQL text.
      // The values are a plain list in order: the statement must name the parameters of Antes, in
      // their order, before the IN list.
      marcadores << QStringLiteral(":I%1").arg(j - i);
      valores << Ids.at(j);
    }
    Le(marcadores.join(QStringLiteral(", ")), valores);
  }
}

}  // namespace

void TFieldMov::Carrega(int Id)
{
  // A list read ahead answers first. An id outside the list is still loaded, by the ways further
  // down.
  if (FListaLida) {
    const auto lido = FLista.constFind(Id);
    if (lido != FLista.constEnd()) {
      // The cast copies the columns alone. The list held by this same object, from which the row
      // comes, and the service base stay as they are.
      static_cast<TCamposMov&>(*this) = *lido;
      return;
    }
    // The id was asked for but brought no row, so the movement is known to be missing and no
    // statement is spent on it. The other fields keep their former values; IdMov 0 is the sign a
    // caller has to test.
    if (FIdsLista.contains(Id)) {
      IdMov = 0;
      return;
    }
  }
  // the checks of one opening, and its header check, share one read of the stored row; a
  // header that still holds it as read needs none, and the fields are read alone
  const bool cabecalho = TPermissao::TLeituraUnica::CabecalhoComoLido(Contexto()->GetCodColigada(), Id);
  // With an unchanged header, fields kept by an earlier load fill this object and end the load.
  // Otherwise the shared row is skipped and the statement at the end reads them.
  if (cabecalho && TPermissao::TLeituraUnica::CamposLidos(GetConnection(), Contexto()->GetCodColigada(), Id, *this))
    return;
  // A null row means that the shared read has nothing to offer here, and the load goes on to its
  // own statement; an empty one means that the movement does not exist.
  if (TDataSet* linha =
          cabecalho ? nullptr
                    : TPermissao::TLeituraUnica::LinhaMovimento(GetConnection(), Contexto()->GetCodColigada(), Id)) {
    if (linha->IsEmpty()) {
      IdMov = 0;
      return;
    }
    linha->First();
    LeCamposMov(linha, *this);
    return;
  }
  const QVariantList valores{Contexto()->GetCodColigada(), Id};
  // One statement serves every load, by a query kept from one snapshot to the next on the
  // services' connection.
  static const QString texto = QStringLiteral("SELECT ") + ColunasMov() +
                               QStringLiteral(" FROM TMOV (NOLOCK) WHERE CODCOLIGADA=:1 AND IDMOV=:2");
  // The connection follows the case: this object's own when the header still stands as read, the
  // services' database otherwise.
  const TConsultaGuardada consulta(texto, valores, cabecalho ? GetConnection() : GetDBServices()->Database());
  TDataSet* d = consulta.get();
  if (d->Eof()) {
    IdMov = 0;
    return;
  }
  LeCamposMov(d, *this);
  // Hands over the fields under the same connection, company and id that CamposLidos is asked
  // with, so a later load can end there. Fields read from the services' database are not handed
  // over.
  if (cabecalho)
    TPermissao::TLeituraUnica::GuardaCampos(GetConnection(), Contexto()->GetCodColigada(), Id, *this);
}

void TFieldMov::LeLista(const QList<int>& Ids)
{
  // The old list goes first. If a slice then fails, no list is in force and the loads go back to
  // reading one by one, not to a half-filled list.
  EsqueceLista();
  QHash<int, TCamposMov> lidos;
  PorFatias(Ids, {Contexto()->GetCodColigada()}, [&](const QString& Marcadores, const QVariantList& Valores) {
    const std::unique_ptr<TDataSet> d =
        AbreSQL(QStringLiteral("SELECT ") + ColunasMov() +
                    QStringLiteral(" FROM TMOV (NOLOCK) WHERE CODCOLIGADA=:C AND IDMOV IN (") + Marcadores +
                    QStringLiteral(")"),
                Valores);
    // Each slice opens a dataset of its own, so its columns are looked up per slice and not once
    // for the whole list.
    const TColunasMov colunas(d.get());
    for (d->First(); !d->Eof(); d->Next()) {
      TCamposMov c;
      colunas.Le(c);
      lidos.insert(c.IdMov, c);
    }
  });
  // The three members change together, after the last slice has been read. FIdsLista is kept
  // beside the rows because it tells a requested id without a row from an id that was not
  // requested.
  FLista = std::move(lidos);
  FIdsLista = Ids;
  FListaLida = true;
}

void TFieldMov::LeLista(const QList<int>& Ids, TDataSet* Linhas)
{
  EsqueceLista();
  // A set, because the test runs for each row of Linhas, which may hold movements that were not
  // asked for.
  const QSet<int> pedidos(Ids.cbegin(), Ids.cend());
  QHash<int, TCamposMov> lidos;
  // The dataset is the caller's and may have handlers on it. They are taken off while the rows are
  // walked, so that the walk does not fire them row by row, and the row number is kept for the
  // return.
  const TDataSetNotifyEvent rolagem = std::exchange(Linhas->AfterScroll, nullptr);
  const TDataSetNotifyEvent antes = std::exchange(Linhas->BeforeScroll, nullptr);
  const int linha = Linhas->RecNo();
  try {
    const TColunasMov colunas(Linhas);
    for (Linhas->First(); !Linhas->Eof(); Linhas->Next()) {
      TCamposMov c;
      colunas.Le(c);
      // The first row of a movement wins, so a dataset that repeats it, for instance once per
      // item, gives one entry.
      if (pedidos.contains(c.IdMov) && !lidos.contains(c.IdMov))
        lidos.insert(c.IdMov, c);
    }
    // The return to the caller's row happens with the handlers still off, so it passes unnoticed
    // too. A row number of 0 or less gives no row to return to.
    if (linha > 0)
      Linhas->SetRecNo(linha);
  } catch (...) {
    // The handlers go back on the failure path as well; without this the caller's dataset would
    // stay without its events.
    Linhas->AfterScroll = rolagem;
    Linhas->BeforeScroll = antes;
    throw;
  }
  Linhas->AfterScroll = rolagem;
  Linhas->BeforeScroll = antes;
  FLista = std::move(lidos);
  FIdsLista = Ids;
  FListaLida = true;
}

void TFieldMov::EsqueceLista()
{
  // Drops the list alone; the fields of the movement loaded last remain and can still be asked
  // about.
  FListaLida = false;
  FIdsLista.clear();
  FLista.clear();
}

TServicosMov::TServicosMov(const QString& Contexto, TDatabase* Connection) : TMdDBTempServices(Contexto, Connection) {}

TServicosMov::~TServicosMov() = default;

int TServicosMov::CodColigada() const { return Contexto()->GetCodColigada(); }

TFieldMov* TServicosMov::Campos()
{
  // Created at the first use, with this service's context and connection, and kept for later
  // loads. A new load overwrites the fields in the same object, so a pointer from GetCampos shows
  // the new movement afterwards.
  if (!FCampos)
    FCampos = std::make_unique<TFieldMov>(Contexto()->GetText(), GetConnection());
  return FCampos.get();
}

void TServicosMov::CarregaMovimento(int IdMov)
{
  // Carrega reports a missing movement by IdMov 0 and does not raise; the exception is made here.
  Campos()->Carrega(IdMov);
  if (FCampos->IdMov == 0)
    throw Exception(QStringLiteral("Erro ao carregar Objeto de Permissão: movimento inexistente!!"));
}

TFieldMov* TServicosMov::GetCampos() const
{
  // Tests that the fields object exists, not which movement it holds.
  if (!FCampos)
    throw Exception(QStringLiteral("Erro no Objeto de Permissão: movimento não carregado!!"));
  return FCampos.get();
}

QString TServicosMov::GetCodTmv() const { return GetCampos()->CodTmv; }
QString TServicosMov::GetStatus() const { return GetCampos()->Status; }
QString TServicosMov::GetStsCompras() const { return GetCampos()->StsCompras; }
QDateTime TServicosMov::GetDataMovimento() const { return GetCampos()->DataMovimento; }
int TServicosMov::GetNumeroLctGerado() const { return GetCampos()->NumeroLctGerado; }
int TServicosMov::GetNumeroLctAberto() const { return GetCampos()->NumeroLctAberto; }
int TServicosMov::GetIdLoteRefaturamento() const { return GetCampos()->IdLoteProcessoRefat; }

bool TServicosMov::MovimentoImpresso() const { return GetCampos()->MovImpresso == 1; }
bool TServicosMov::DocumentoImpresso() const { return GetCampos()->DocImpresso == 1; }
bool TServicosMov::EmailEnviado() const { return GetCampos()->StsEmail == 1; }
bool TServicosMov::Processado() const { return GetCampos()->FlagProcessado == 1; }
bool TServicosMov::GerouFatura() const { return GetCampos()->GerouFatura == 1; }
bool TServicosMov::IntegradoAtivoImobilizado() const { return GetCampos()->IntegradoHavro == 1; }
bool TServicosMov::ContabilidadePeriodoAnterior() const { return GetCampos()->StatusExportCont == 3; }

bool TServicosMov::GerouFinanceiro() const
{
  // True for the three statuses F, P and Q; an empty status, as a NULL reads, gives false.
  const QString s = GetCampos()->Status;
  return s == u"F" || s == u"P" || s == u"Q";
}

bool TServicosMov::EmCotacao() const
{
  // Empty and G both give false; another value, such as A, gives true.
  const QString s = GetCampos()->StsCompras;
  return !s.isEmpty() && s != u"G";
}

bool TServicosMov::Escriturado() const { return !GetCampos()->CodLaf.isEmpty() || !GetCampos()->CodLafE.isEmpty(); }
bool TServicosMov::GeradoPorLote() const { return GetCampos()->IdLot > 0; }
bool TServicosMov::GeradoPorRefaturamento() const { return GetCampos()->IdLoteProcessoRefat > 0; }

bool TServicosMov::DetemLancamentos() const
{
  // The movement holds the entries when the column points back to itself. Movement 10 with
  // IdMovLctPecuno 10 gives true; with 7 the entries are on movement 7 and with 0 there are none,
  // and both give false.
  const TFieldMov* c = GetCampos();
  return c->IdMovLctPecuno > 0 && c->IdMovLctPecuno == c->IdMov;
}

bool TServicosMov::LancamentosAgrupados() const
{
  const TFieldMov* c = GetCampos();
  return MovimentoLancamentosAgrupados(c->IdMov, c->IdMovLctPecuno, c->FlagAgrupadoPecuno);
}

bool TServicosMov::TemItemComObjetoManutencao()
{
  const int id = GetCampos()->IdMov;
  return ExisteSQL(QStringLiteral("SELECT 1 FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2 AND IDOBJOFICINA IS "
                                  "NOT NULL"),
                   {CodColigada(), id});
}

// The header's own column is tested first; the query over the items runs only when that test
// fails.
bool TServicosMov::UsaManutencao() { return UsaObjetoManutencao(GetCampos()->IdObjRN) || TemItemComObjetoManutencao(); }

bool TServicosMov::LoteComDocumentosImpressos()
{
  // A movement outside a lot answers without a query. In a lot, one of the two flags is enough,
  // and a lot without a row counts as not printed.
  const int lote = GetCampos()->IdLot;
  if (lote <= 0)
    return false;
  std::unique_ptr<TDataSet> q = AbreSQL(QStringLiteral("SELECT MOVIMPRESSO, DOCIMPRESSO FROM TLOT (NOLOCK) WHERE "
                                                       "CODCOLIGADA = :CODCOLIGADA AND IDLOT = :IDLOT"),
                                        {CodColigada(), lote});
  if (q->Eof())
    return false;
  return ServicosMovInteiro(q.get(), "MOVIMPRESSO") == 1 || ServicosMovInteiro(q.get(), "DOCIMPRESSO") == 1;
}

bool TServicosMov::AgrupadoReducaoZ()
{
  const int reducao = GetCampos()->IdReducaoZ;
  if (reducao <= 0)
    return false;
  std::unique_ptr<TDataSet> q =
      AbreSQL(QStringLiteral("SELECT CODLAF, STATUS  FROM TREDUCAOZ (NOLOCK) WHERE CODCOLIGADA=:1 AND IDREDUCAOZ=:2"),
              {CodColigada(), reducao});
  if (q->Eof())
    return false;
  // True when the reduction has a CODLAF or its status is not C. A NULL status reads as empty,
  // differs from C and so gives true.
  return !ServicosMovTexto(q.get(), "CODLAF").isEmpty() || ServicosMovTexto(q.get(), "STATUS") != u"C";
}

bool TServicosMov::AprovadoPorOutroUsuario()
{
  // Read before the early exit, so a question without a loaded movement raises for a supervisor as
  // well.
  const int id = GetCampos()->IdMov;
  // without the approval module nothing is approved
  if (QXSApplication()->IsSupervisor() || !ExisteTabela(DefaultConnection(), QStringLiteral("TMOVAPROVA")))
    return false;
  // Rows of the current user do not count, and by SQL comparison neither do rows with a NULL
  // CODUSUARIO.
  return ExisteSQL(QStringLiteral("SELECT 1 FROM TMOVAPROVA (NOLOCK) WHERE CODCOLIGADA=:1 AND IDMOV=:2 AND "
                                  "(IDPROCESSO=:3 OR IDPROCESSO=:4) AND CODSISTEMA=:5 AND CODUSUARIO<>:6"),
                   {CodColigada(), id, 6, 16, QStringLiteral("T"), Contexto()->GetCodUsuario()});
}

bool TServicosMov::ContabilidadeExportada() { return MovContabilidadeExportada(GetCampos()->IdMov); }
bool TServicosMov::Contabilizado() { return MovimentoContabilizado(GetCampos()->IdMov); }
bool TServicosMov::EscrituracaoCancelada() { return MovEscrituracaoCancelada(GetCampos()->IdMov); }
bool TServicosMov::TemBoletoEmitido() { return MovTemBoletoEmitido(GetCampos()->IdMov); }
bool TServicosMov::RemessaGerada() { return LancamentoEmRemessa(GetCampos()->IdMov); }
bool TServicosMov::TemChequeOuBaixa() { return MovTemLanExtrato(GetCampos()->IdMov); }
bool TServicosMov::TemFaturaFinanceira() { return MovTemFaturaOutraOrigem(GetCampos()->IdMov); }
bool TServicosMov::ItensCotados() { return MovItensCotados(GetCampos()->IdMov); }
bool TServicosMov::PedidoDesdobrado() { return MovPedidoDesdobrado(GetCampos()->IdMov); }
bool TServicosMov::Refaturado() { return MovRefaturado(GetCampos()->IdMov); }
bool TServicosMov::TemCopiaPorReferencia()
{
  // The shared read pays off only for a movement found in the list; without a list, or for a
  // movement outside it, the question is asked for that one alone.
  const TFieldMov* c = GetCampos();
  if (!c->ListaLida() || !c->FLista.contains(c->IdMov))
    return MovTemCopiaPorReferencia(CodColigada(), c->IdMov);
  if (!FCopiasLidas) {
    // Removes what an earlier attempt left if it failed between slices. The flag is set after the
    // last slice, so a failed read is tried again at the next question.
    FComCopia.clear();
    PorFatias(c->FIdsLista, {CodColigada(), QStringLiteral("V"), QStringLiteral("C")},
              [&](const QString& Marcadores, const QVariantList& Valores) {
                // Collects the list's movements that are the destination of a V relation whose
                // source movement is not in status C. The values are bound in the order :C, :T, :S
                // and then the slice's ids, so moving a condition in the text means moving its
                // value.
                ForEachSQLRecord(QStringLiteral("SELECT DISTINCT R.IDMOVDESTINO FROM TMOVRELAC R, TMOV M WHERE "
                                                "R.CODCOLDESTINO = :C AND R.TIPORELAC = :T AND R.CODCOLORIGEM = "
                                                "M.CODCOLIGADA AND R.IDMOVORIGEM = M.IDMOV AND M.STATUS <> :S AND "
                                                "R.IDMOVDESTINO IN (") +
                                     Marcadores + QStringLiteral(")"),
                                 Valores, [&](TDataSet* D) { FComCopia.insert(D->Fields(0)->AsInteger()); });
              });
    FCopiasLidas = true;
  }
  return FComCopia.contains(c->IdMov);
}

TServicosMov::TLeituraLista::TLeituraLista(TServicosMov* Servicos, const QList<int>& Ids) : FServicos(Servicos)
{
  // The service has room for one list. A second TLeituraLista replaces the first one's, and
  // whichever ends first drops the list for both; loads then work one by one again.
  FServicos->Campos()->LeLista(Ids);
  FServicos->FCopiasLidas = false;
}

TServicosMov::TLeituraLista::TLeituraLista(TServicosMov* Servicos, const QList<int>& Ids, TDataSet* Linhas)
    : FServicos(Servicos)
{
  FServicos->Campos()->LeLista(Ids, Linhas);
  // The set of copies belongs to the former list, so it is marked unread and will be rebuilt for
  // these ids at the first question.
  FServicos->FCopiasLidas = false;
}

TServicosMov::TLeituraLista::~TLeituraLista()
{
  // Uses the service through a plain pointer, so the service must outlive this object. Afterwards
  // the movement loaded last can still be asked about, with the copy question going back to a
  // query of its own.
  FServicos->Campos()->EsqueceLista();
  FServicos->FCopiasLidas = false;
  FServicos->FComCopia.clear();
}
bool TServicosMov::TemNotasRateadasCTRC() { return MovTemNotasRateadasCTRC(GetCampos()->IdMov); }
bool TServicosMov::EmWorkFlow() { return MovimentoTemAtendimento(GetCampos()->IdMov); }
bool TServicosMov::GeradoPelaProducao() { return MovGeradoPelaProducao(GetCampos()->IdMov); }
bool TServicosMov::ProducaoPermiteFaturar() { return MovProducaoPermiteFaturar(GetCampos()->IdMov); }
bool TServicosMov::ProducaoPermiteExcluir() { return MovProducaoPermiteExcluir(GetCampos()->IdMov); }
bool TServicosMov::ProducaoPermiteCancelar() { return MovProducaoPermiteCancelar(GetCampos()->IdMov); }
QString TServicosMov::StatusProgramacaoProducao() { return MovStatusProducao(GetCampos()->IdMov); }

bool TServicosMov::ValidaContaTrabalho(QString& Mensagem)
{
  const TFieldMov* c = GetCampos();
  return VerificaBaixaContaTrabalho(c->CodTmv, c->IdMov, Mensagem);
}

QString TServicosMov::DescricaoMovimento(const QString& SQL, int IdMov)
{
  // The SQL must take the company first and the id second, and return NUMEROMOV, SERIE and
  // DATAEMISSAO. Just the first row is used. NULL parts leave their separators behind: number 123,
  // series A and no date give "123 A de ".
  std::unique_ptr<TDataSet> q = AbreSQL(SQL, {CodColigada(), IdMov});
  if (q->Eof())
    return QString();
  TField* data = q->FieldByName(QStringLiteral("DATAEMISSAO"));
  const QString dia = data->IsNull() ? QString() : data->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
  return ServicosMovTexto(q.get(), "NUMEROMOV") + u' ' + ServicosMovTexto(q.get(), "SERIE") + QStringLiteral(" de ") +
         dia;
}

QString TServicosMov::DescricaoMovimentoLancamentos()
{
  // Describes the movement that holds the entries, which is the loaded one itself when
  // DetemLancamentos is true.
  return DescricaoMovimento(
      QStringLiteral("SELECT NUMEROMOV,SERIE,DATAEMISSAO FROM TMOV(NOLOCK) WHERE CODCOLIGADA=:1 AND IDMOV=:2"),
      GetCampos()->IdMovLctPecuno);
}

QString TServicosMov::DescricaoRefaturamento()
{
  // Starts from the items of this movement flagged as rebilled and finds the movement whose
  // IDMOVRELAC points back to it and that carries a rebilling lot. There is no ORDER BY, so with
  // several such movements the database decides which one is described.
  return DescricaoMovimento(
      QStringLiteral("SELECT TMOV.NUMEROMOV,TMOV.SERIE,TMOV.DATAEMISSAO FROM TITMMOV(NOLOCK), TMOV(NOLOCK) WHERE "
                     "TMOV.CODCOLIGADA=TITMMOV.CODCOLIGADA AND TMOV.IDMOVRELAC=TITMMOV.IDMOV AND "
                     "TITMMOV.CODCOLIGADA=:1 AND TITMMOV.IDMOV=:2 AND TITMMOV.FLAGREFATURAMENTO=1 AND "
                     "TMOV.IDLOTEPROCESSOREFAT IS NOT NULL"),
      GetCampos()->IdMov);
}
