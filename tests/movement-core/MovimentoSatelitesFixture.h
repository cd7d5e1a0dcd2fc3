/*
 * Builds a movement module out of single-table queries, joined by a context and a movement
 * service, and a database session that opens stored movements in it. The header query takes its
 * type, company, branch and filter from the service each time it opens; the detail queries take
 * the company from the service and the movement number from the current header. The header
 * therefore has to be open before its details. Edits stay cached in the queries until Grava
 * applies them through the context in one transaction. A test stores its type and rows first, then
 * calls AbreMovimento, which creates the module on first use.
 */
#pragma once
#include "MovimentoServFixture.h"
#include "QXSGeneralForms.h"
#include "QXSSQLUtils.h"
#include "db/TParams.h"

namespace movsatfixture {

using movservfixture::TConsultaMovimento;

// A movement data module with the satellites of apportionments, payments, batches, serial
// numbers and returns: cached single-table queries written when applied, the context in
// the data module's order and the movement service bound to its events.
class TdmMovimentoSatelites : public TdmMovimentoI {
public:
  // The order matters: the datasets come first, then the context that lists them, then the service
  // that works on the context, and last the events that call the service. The BeforeOpen handlers
  // use FServico, so no query may be opened before the constructor has created it.
  TdmMovimentoSatelites()
  {
    auto* cab = Consulta(mcTMov, QString());
    cab->BeforeOpen = [this](TDataSet* D) {
      auto* q = static_cast<TQXSQuery*>(D);
      // The filter is SQL text, not a parameter, so the statement is rebuilt at each opening and
      // its parameters are filled afterwards. The parentheses keep an OR inside the filter from
      // escaping the type, company and branch conditions. The filter must not be empty, as "AND
      // ()" is not valid SQL.
      q->SetSQLText(QStringLiteral("SELECT * FROM TMOV WHERE TMOV.CODTMV = :CODTMV AND TMOV.CODCOLIGADA = "
                                   ":CODCOLIGADA AND TMOV.CODFILIAL = :CODFILIAL AND (%1) ORDER BY TMOV.NUMEROMOV")
                        .arg(FServico->GetFiltroMov()));
      q->ParamByName(QStringLiteral("CODTMV"))->SetValue(FServico->GetCodTmv());
      q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(FServico->GetCodColigada());
      q->ParamByName(QStringLiteral("CODFILIAL"))->SetValue(FServico->GetCodFilial());
    };
    // Shared by the details keyed by movement. Batches and available serial numbers are read for
    // the whole company, and the two return queries match the movement as origin, under the same
    // parameter names.
    const char* porMov = " WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV";
    const struct {
      int Indice;
      QString SQL;
    } detalhes[] = {
        {mcTItmMov, QStringLiteral("SELECT * FROM TITMMOV%1 ORDER BY NUMEROSEQUENCIAL").arg(QLatin1String(porMov))},
        {mcTMovRatCCu, QStringLiteral("SELECT * FROM TMOVRATCCU%1 ORDER BY IDMOVRATCCU").arg(QLatin1String(porMov))},
        {mcTMovRatDep, QStringLiteral("SELECT * FROM TMOVRATDEP%1").arg(QLatin1String(porMov))},
        {mcTItmMovRatCCu,
         QStringLiteral("SELECT * FROM TITMMOVRATCCU%1 ORDER BY NSEQITMMOV, IDMOVRATCCU").arg(QLatin1String(porMov))},
        {mcTItmMovRatDep, QStringLiteral("SELECT * FROM TITMMOVRATDEP%1 ORDER BY NSEQITMMOV, CODDEPARTAMENTO")
                              .arg(QLatin1String(porMov))},
        {mcTItmMovCompl, QStringLiteral("SELECT * FROM TITMMOVCOMPL%1").arg(QLatin1String(porMov))},
        {mcTItmMovGrd,
         QStringLiteral("SELECT * FROM TITMMOVGRD%1 ORDER BY NSEQITMMOV, NSEQITMGRD").arg(QLatin1String(porMov))},
        {mcTItmLotePrd,
         QStringLiteral("SELECT * FROM TITMLOTEPRD%1 ORDER BY NSEQITMMOV, IDLOTE").arg(QLatin1String(porMov))},
        {mcTItmNumSerie,
         QStringLiteral("SELECT * FROM TITMNUMSERIE%1 ORDER BY NSEQITMMOV, NUMSERIE").arg(QLatin1String(porMov))},
        {mcTItmLotePepsUeps, QStringLiteral("SELECT * FROM TITMLOTEPEPSUEPS%1").arg(QLatin1String(porMov))},
        {mcTLotePrd, QStringLiteral("SELECT * FROM TLOTEPRD WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY IDLOTE")},
        {mcTNumSerieDisp, QStringLiteral("SELECT * FROM TNUMSERIE WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY NUMSERIE")},
        {mcqRelItmMovDevolucao,
         QStringLiteral(
             "SELECT * FROM TITMMOVRELAC WHERE CODCOLORIGEM = :CODCOLIGADA AND IDMOVORIGEM = :IDMOV ORDER BY "
             "NSEQITMMOVORIGEM, IDMOVDESTINO")},
        {mcqRelMovDevolucao,
         QStringLiteral("SELECT * FROM TMOVRELAC WHERE CODCOLORIGEM = :CODCOLIGADA AND IDMOVORIGEM = :IDMOV AND "
                        "TIPORELAC = 'V' ORDER BY IDMOVDESTINO")},
    };
    for (const auto& d : detalhes)
      Detalhe(d.Indice, d.SQL);
    // Payments live in memory only: this dataset has no query behind it, starts empty and is
    // already open after CreateDataSet.
    auto pag = std::make_unique<TClientDataSet>();
    pag->FieldDefs()->Add(QStringLiteral("IDFORMAPAGTO"), ftInteger);
    pag->FieldDefs()->Add(QStringLiteral("DATAVENCIMENTO"), ftDateTime);
    pag->FieldDefs()->Add(QStringLiteral("VALOR"), ftBCD);
    pag->CreateDataSet();
    FDataSets[mcTPagamento] = std::move(pag);

    auto lista = std::make_unique<TaDataSets>();
    // A dataset's position in the list must equal its index constant. An index with no dataset
    // therefore adds a null: if 5 were not built, skipping it would move 6 into its place.
    for (int i = 0; i < mcNumDataSets; ++i) {
      auto it = FDataSets.find(i);
      lista->AddDataSet(it == FDataSets.end() ? nullptr : it->second.get());
    }
    FContexto = std::make_unique<TMovimentoContexto>(std::move(lista), std::make_unique<TaDataSources>());
    FContextoAtual = FContexto.get();
    FServico = std::make_unique<TMovimentoServ>(this, FContexto.get());
    TMov()->OnNewRecord = [this](TDataSet*) { FServico->InicializaNovoMovimento(); };
    FServico->LigaEventosItens();
  }
  ~TdmMovimentoSatelites() override
  {
    // The service lets go of the datasets and each one is closed while the service and context
    // still exist, because handlers on the datasets call the service.
    FServico->DesativaDataSets();
    for (auto& d : FDataSets)
      d.second->Close();
  }

  TDataSet* TMov() const override { return DataSet(mcTMov); }
  TDataSet* TItmMov() const override { return DataSet(mcTItmMov); }
  TMovimentoServico* Servico() const override { return FServico.get(); }
  TMovimentoServ* Serv() const { return FServico.get(); }
  TMovimentoContexto* Contexto() const { return FContexto.get(); }
  TDataSet* DataSet(int Indice) const
  {
    // Returns null for an index that the constructor did not build, so callers with a variable
    // index must check it.
    auto it = FDataSets.find(Indice);
    return it == FDataSets.end() ? nullptr : it->second.get();
  }
  TField* Cab(const char* Nome) const { return TMov()->FieldByName(QLatin1String(Nome)); }
  TField* Item(const char* Nome) const { return TItmMov()->FieldByName(QLatin1String(Nome)); }
  // Opens (again) the datasets given, on the current header.
  void Reabre(std::initializer_list<int> Indices)
  {
    // Each index must be one that was built. Closing first is what makes BeforeOpen run again and
    // pick up the header's present IDMOV.
    for (int i : Indices) {
      DataSet(i)->Close();
      DataSet(i)->Open();
    }
  }

  // Writes the cached changes of the movement in one transaction.
  void Grava()
  {
    TDatabase* db = DefaultConnection();
    db->StartTransaction();
    try {
      // Rows still being edited are posted first, so that they are among the changes applied.
      FContexto->PostaDataSets(true);
      FContexto->AplicaAtualizacoes();
      db->Commit();
    } catch (...) {
      db->Rollback();
      // The error is passed on after the rollback, so the test sees it and the confirmation below
      // is skipped.
      throw;
    }
    // Confirmed only after the commit: until then the changes may still be rolled back, and the
    // caches must not treat them as stored.
    FContexto->ConfirmaAtualizacoes();
  }

private:
  TQXSQuery* Consulta(int Indice, const QString& SQL)
  {
    auto q = std::make_unique<TConsultaMovimento>(FContextoAtual);
    q->RequestLive = true;
    PrepareSQLDataSet(q.get(), SQL, {});
    q->SetCachedUpdates(true);
    // The map takes ownership, so the plain pointer is taken before the move; it stays valid as
    // long as the map entry does.
    TQXSQuery* r = q.get();
    FDataSets[Indice] = std::move(q);
    return r;
  }
  void Detalhe(int Indice, const QString& SQL)
  {
    TQXSQuery* q = Consulta(Indice, SQL);
    q->BeforeOpen = [this](TDataSet* D) {
      auto* d = static_cast<TQXSQuery*>(D);
      TDataSet* c = TMov();
      // Parameters are looked up by name because not every detail has both; the batch query, for
      // one, has no IDMOV.
      if (TParam* p = d->Params()->FindParam(QStringLiteral("CODCOLIGADA")))
        p->SetValue(FServico->GetCodColigada());
      // With the header closed or empty the number is 0, so the detail opens without rows,
      // provided no movement is numbered 0.
      if (TParam* p = d->Params()->FindParam(QStringLiteral("IDMOV")))
        p->SetValue(c->Active() && !c->IsEmpty() ? c->FieldByName(QStringLiteral("IDMOV"))->AsVariant() : QVariant(0));
    };
  }

  // Owns the datasets; the context's list holds plain pointers to them. Members are destroyed in
  // reverse order, so the service goes first, then the context, and the datasets last. Keep this
  // order of declaration.
  std::map<int, std::unique_ptr<TDataSet>> FDataSets;
  std::unique_ptr<TMovimentoContexto> FContexto;
  TMovimentoContexto* FContextoAtual = nullptr;
  std::unique_ptr<TMovimentoServ> FServico;
};

}  // namespace movsatfixture

// A session with the tables of the satellites that other subsystems own (batches, serial
// numbers, default splits of customers, quotation links) and the type columns they read;
// the movement type "2.1.01" with every right, and a module over it.
class MovimentoSatelitesDb : public MovimentoServSession {
protected:
  void SetUp() override
  {
    MovimentoServSession::SetUp();
    const QString col = QStringLiteral("CODCOLIGADA SMALLINT NOT NULL");
    GaranteTabelaMovimento(Db, QStringLiteral("TLOTEPRD"),
                           {col, "IDLOTE INTEGER", "IDPRD INTEGER", "NUMLOTE VARCHAR(30)", "CODCOLCFO SMALLINT",
                            "CODCFO VARCHAR(25)", "DATAVALIDADE TIMESTAMP"});
    GaranteTabelaMovimento(Db, QStringLiteral("TITMNUMSERIE"),
                           {col, "IDMOV INTEGER NOT NULL", "NSEQITMMOV INTEGER NOT NULL",
                            "NUMSERIE VARCHAR(30) NOT NULL"},
                           QStringLiteral("CODCOLIGADA, IDMOV, NSEQITMMOV, NUMSERIE"));
    // No key columns are passed here, unlike the table above, whose rows are identified by
    // company, movement, item and serial number.
    GaranteTabelaMovimento(Db, QStringLiteral("TNUMSERIE"),
                           {col, "IDPRD INTEGER", "NUMSERIE VARCHAR(30)", "CODFILIAL SMALLINT", "CODLOC VARCHAR(15)"});
    Exec(
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz', 'Matriz', "
        "'ES')");
  }
  void TearDown() override
  {
    // The module closes its datasets while the database is still there, before the shared ones and
    // the session go.
    Modulo.reset();
    CloseSharedDataSets();
    MovimentoServSession::TearDown();
  }

  // The type 2.1.01 (or another) with every right and the columns given.
  void TipoComDireitos(const QString& CodTmv, const QMap<QString, QVariant>& Valores)
  {
    Tipo(CodTmv, Valores);
    TodosDireitos(CodTmv);
  }
  // Opens movement IdMov of its type through the service, in processing mode, with every
  // satellite of the module read again.
  void AbreMovimento(int IdMov)
  {
    // Created on first use, so a test can store its type before any module reads it. Later calls
    // reuse the same module and service.
    if (!Modulo)
      Modulo = std::make_unique<movsatfixture::TdmMovimentoSatelites>();
    // The branch is set before opening because the header query reads it from the service in
    // BeforeOpen.
    S()->SetCodFilial(1);
    S()->SetModoProcessamento(true);
    S()->AbreMovimento(IdMov);
    // Payments are not in this list, so rows added to them in memory are not cleared here when
    // another movement is opened.
    for (int i : {mcTItmMov, mcTMovRatCCu, mcTMovRatDep, mcTItmMovRatCCu, mcTItmMovRatDep, mcTItmLotePrd,
                  mcTItmNumSerie, mcTItmMovCompl, mcTItmLotePepsUeps, mcTLotePrd, mcTNumSerieDisp,
                  mcqRelItmMovDevolucao, mcqRelMovDevolucao, mcTItmMovGrd})
      if (TDataSet* d = Modulo->DataSet(i)) {
        d->Close();
        d->Open();
      }
    // The details are filtered for the current item, so the first item is selected beforehand,
    // once all of them have been read again.
    Modulo->TItmMov()->First();
    S()->FiltraDetalhesItem();
  }
  void InsereItem(int IdMov, int NSeq, int IdPrd, double Quantidade, double Preco,
                  const QMap<QString, QVariant>& Outros = {})
  {
    // NSeq fills the item number, its display order and its origin number alike. Values in Outros
    // replace these defaults, since inserting an existing key overwrites it: {"CODUND", "CX"}
    // stores CX instead of UN.
    QMap<QString, QVariant> c{{"CODCOLIGADA", 1},         {"IDMOV", IdMov},         {"NSEQITMMOV", NSeq},
                              {"NUMEROSEQUENCIAL", NSeq}, {"NSEQORIGEM", NSeq},     {"IDPRD", IdPrd},
                              {"QUANTIDADE", Quantidade}, {"PRECOUNITARIO", Preco}, {"CODUND", "UN"}};
    for (auto it = Outros.cbegin(); it != Outros.cend(); ++it)
      c.insert(it.key(), it.value());
    Insere(QStringLiteral("TITMMOV"), c);
  }
  QList<QVariantList> Linhas(const QString& Sql) { return qxtest::SelectAll(*Db, Sql); }
  TMovimentoServ* S() const { return Modulo->Serv(); }
  TDataSet* D(int Indice) const { return Modulo->DataSet(Indice); }

  // Null until the first AbreMovimento, unless a test creates it; S() and D() use it without a
  // check.
  std::unique_ptr<movsatfixture::TdmMovimentoSatelites> Modulo;
};
