/*
 * Builds a movement data module for tests out of live queries on the movement tables, kept in a
 * map by data set index. The queries take their parameters from the service just before they open,
 * and hold edits in cache until Grava writes them in one transaction. The context works on raw
 * pointers taken from that map and the service on the context, so construction goes queries,
 * context, service, and destruction the other way. The session class at the end prepares tables
 * and general parameters before a module is created.
 */
#pragma once
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDtArrayOfDataSets.h"
#include "MovServiceFixture.h"
#include "QXSBDE.h"
#include "ReferenciaFixture.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include <map>
#include <memory>

namespace movservfixture {

// A query of the module: in the context's first pass it writes its deletions, in the
// second the rest, as the data module's update handlers do.
class TConsultaMovimento : public TQXSQuery {
public:
  // The reference is to the module's pointer variable, not to its value: the queries are made
  // while that pointer is still null and see the context once it is assigned. A temporary pointer
  // passed here would dangle.
  explicit TConsultaMovimento(TMovimentoContexto* const& Contexto) : FContexto(Contexto)
  {
    // While deletions are being applied, a deleted record is written and an inserted or modified
    // one is skipped, staying pending. In the second pass the latter are written, and a deletion
    // is reported as applied without being written twice.
    OnUpdateRecord = [this](TDataSet*, TUpdateKind Kind, TUpdateAction& Action) {
      const bool exclusoes = FContexto && FContexto->AplicandoExclusoes();
      if ((Kind == ukDelete) == exclusoes)
        ApplyRecordUpdate(Kind);
      Action = Kind != ukDelete && exclusoes ? uaSkip : uaApplied;
    };
  }

private:
  TMovimentoContexto* const& FContexto;
};

// A movement data module over the movement tables: single-table queries that keep their
// changes in cache and write them live when applied, a context in the data module's order
// and the movement service bound to the header and item events.
class TdmMovimentoServTeste : public TdmMovimentoI {
public:
  TdmMovimentoServTeste()
  {
    // The header starts without a statement because its filter, type, company and branch are known
    // to the service only when it opens.
    auto* cab = Consulta(mcTMov, QString());
    cab->BeforeOpen = [this](TDataSet* D) {
      auto* q = static_cast<TQXSQuery*>(D);
      // The parentheses keep a filter such as "A OR B" from escaping the type, company and branch
      // conditions joined by AND. The text is set before the parameters, which are looked up by
      // the names in it.
      q->SetSQLText(QStringLiteral("SELECT * FROM TMOV WHERE TMOV.CODTMV = :CODTMV AND TMOV.CODCOLIGADA = "
                                   ":CODCOLIGADA AND TMOV.CODFILIAL = :CODFILIAL AND (%1) ORDER BY TMOV.NUMEROMOV")
                        .arg(FServico->GetFiltroMov()));
      q->ParamByName(QStringLiteral("CODTMV"))->SetValue(FServico->GetCodTmv());
      q->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(FServico->GetCodColigada());
      q->ParamByName(QStringLiteral("CODFILIAL"))->SetValue(FServico->GetCodFilial());
      // Counts attempts to open, so a test can tell a reopened header from one left open.
      ++AberturasCabecalho;
    };
    Detalhe(mcTItmMov,
            "SELECT * FROM TITMMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV ORDER BY "
            "NUMEROSEQUENCIAL");
    // Must follow the creation of the item query, whose BeforeOpen it wraps.
    LigaItensProduto();
    // TTRBMOV is read by two data sets that share no row: sequence 0 holds the taxes of the
    // movement itself, sequences above 0 those of its items.
    Detalhe(mcTTrbMov, "SELECT * FROM TTRBMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND NSEQITMMOV = 0");
    Detalhe(mcTTrbItmMov,
            "SELECT * FROM TTRBMOV WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND NSEQITMMOV > 0");
    Detalhe(mcTItmMovGrd, "SELECT * FROM TITMMOVGRD WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV");
    Detalhe(mcTMovFiscal, "SELECT * FROM TMOVFISCAL WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV");
    Detalhe(mcTItmMovCompl, "SELECT * FROM TITMMOVCOMPL WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV");
    Detalhe(mcTItmMovRatCCu, "SELECT * FROM TITMMOVRATCCU WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV");
    Detalhe(mcTItmMovRatDep, "SELECT * FROM TITMMOVRATDEP WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV");
    Detalhe(mcTItmNumSerie, "SELECT * FROM TITMNUMSERIEPRD WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV");
    // Here the movement is the origin of the relation. The columns differ but the parameter names
    // stay the same, as the handler set by Detalhe looks for exactly those two.
    Detalhe(mcqRelItmMovDevolucao,
            "SELECT * FROM TITMMOVRELAC WHERE CODCOLORIGEM = :CODCOLIGADA AND IDMOVORIGEM = :IDMOV");
    Detalhe(mcTMovHistorico, "SELECT * FROM TMOVHISTORICO WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV");
    Detalhe(mcTItemHistorico, "SELECT * FROM TITMMOVHISTORICO WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV");
    Detalhe(mcTMovTransp, "SELECT * FROM TMOVTRANSP WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV");
    // The two history data sets live in memory only. Their field definitions must be complete
    // before CreateDataSet, which builds the fields from them.
    auto hist = std::make_unique<TClientDataSet>();
    hist->FieldDefs()->Add(QStringLiteral("IDMOV"), ftInteger);
    hist->FieldDefs()->Add(QStringLiteral("SEQUENCIAL"), ftInteger);
    hist->FieldDefs()->Add(QStringLiteral("HISTORICO"), ftMemo);
    hist->FieldDefs()->Add(QStringLiteral("MODIFICADO"), ftBoolean);
    hist->CreateDataSet();
    FCdsItem = hist.get();
    FDataSets[mccdsHSTITEM] = std::move(hist);
    auto histMov = std::make_unique<TClientDataSet>();
    histMov->FieldDefs()->Add(QStringLiteral("IDMOV"), ftInteger);
    histMov->FieldDefs()->Add(QStringLiteral("HISTORICO"), ftMemo);
    histMov->FieldDefs()->Add(QStringLiteral("MODIFICADO"), ftBoolean);
    histMov->CreateDataSet();
    FDataSets[mccdsHSTMOV] = std::move(histMov);

    // A position in the list is a data set index, so an index without a data set gets a null
    // entry; leaving it out would shift those after it.
    auto lista = std::make_unique<TaDataSets>();
    for (int i = 0; i < mcNumDataSets; ++i) {
      auto it = FDataSets.find(i);
      lista->AddDataSet(it == FDataSets.end() ? nullptr : it->second.get());
    }
    // the header's source is absent; the item's reports changed fields once switched on
    FDsItem = std::make_unique<TDataSource>();
    FDsItem->SetDataSet(TItmMov());
    auto fontes = std::make_unique<TaDataSources>();
    fontes->AddDataSource(nullptr);
    fontes->AddDataSource(FDsItem.get());
    FContexto = std::make_unique<TMovimentoContexto>(std::move(lista), std::move(fontes));
    // From here on the update handlers of the queries see the context.
    FContextoAtual = FContexto.get();
    FServico = std::make_unique<TMovimentoServ>(this, FContexto.get());
    TDataSet* c = TMov();
    c->OnNewRecord = [this](TDataSet*) { FServico->InicializaNovoMovimento(); };
    FServico->LigaEventosItens();
  }
  // The service lets go of the data sets while they still exist, then they are closed. The members
  // follow in reverse order of declaration: service, context, item source and last the data sets
  // they point to.
  ~TdmMovimentoServTeste() override
  {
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
    // Searches with find, since indexing the map would insert an empty entry; an unknown index
    // gives null.
    auto it = FDataSets.find(Indice);
    return it == FDataSets.end() ? nullptr : it->second.get();
  }
  TField* Cab(const char* Nome) const { return TMov()->FieldByName(QLatin1String(Nome)); }
  TField* Item(const char* Nome) const { return TItmMov()->FieldByName(QLatin1String(Nome)); }

  // Writes the cached changes of the movement in one transaction.
  void Grava()
  {
    // Edits still open in the data sets are posted first, otherwise they would not be among the
    // changes applied. Confirmation comes after the commit and outside the try, so a failed write
    // is rolled back, rethrown to the caller and never confirmed.
    TDatabase* db = DefaultConnection();
    db->StartTransaction();
    try {
      FContexto->PostaDataSets(true);
      FContexto->AplicaAtualizacoes();
      db->Commit();
    } catch (...) {
      db->Rollback();
      throw;
    }
    FContexto->ConfirmaAtualizacoes();
  }

  // Changed item fields go to the service, as the data module's item source hands them.
  void LigaAlteracoesItem()
  {
    // The field is null when the whole record changed, for instance on scrolling; the service is
    // told of changes to a single field only.
    FDsItem->OnDataChange = [this](TDataSource*, TField* Campo) {
      if (Campo)
        FServico->ItemCampoAlterado(Campo->FieldName);
    };
  }

  int AberturasCabecalho = 0;

private:
  TQXSQuery* Consulta(int Indice, const QString& SQL)
  {
    // The map owns the query and the returned pointer is valid as long as its entry. Using an
    // index a second time would destroy the first query.
    auto q = std::make_unique<TConsultaMovimento>(FContextoAtual);
    q->RequestLive = true;
    PrepareSQLDataSet(q.get(), SQL, {});
    q->SetCachedUpdates(true);
    TQXSQuery* r = q.get();
    FDataSets[Indice] = std::move(q);
    return r;
  }
  void Detalhe(int Indice, const char* SQL)
  {
    TQXSQuery* q = Consulta(Indice, QString::fromLatin1(SQL));
    // A detail must be opened after the header: with the header closed or empty, IDMOV becomes 0
    // and the rows of the previous movement are not read again.
    q->BeforeOpen = [this](TDataSet* D) {
      auto* d = static_cast<TQXSQuery*>(D);
      TDataSet* c = TMov();
      d->ParamByName(QStringLiteral("CODCOLIGADA"))->SetValue(FServico->GetCodColigada());
      d->ParamByName(QStringLiteral("IDMOV"))
          ->SetValue(c->Active() && !c->IsEmpty() ? c->FieldByName(QStringLiteral("IDMOV"))->AsVariant() : QVariant(0));
    };
  }

  // The items read with their product's codes and description through the service's item
  // statement, as the data module reads them; only TITMMOV's own columns are written.
  void LigaItensProduto()
  {
    auto* itens = static_cast<TQXSQuery*>(DataSet(mcTItmMov));
    QStringList colunas, sets, marcas;
    {
      // The condition is never true, so no row is read, yet the result still carries the columns
      // of the table.
      std::unique_ptr<TQXSQuery> q = OpenSQLQuery(QStringLiteral("SELECT * FROM TITMMOV WHERE 1 = 0"), {});
      for (int i = 0; i < q->FieldCount(); ++i)
        colunas << q->Fields(i)->FieldName.toUpper();
    }
    // For IDMOV this gives "IDMOV = :IDMOV" for the update and ":IDMOV" for the insert.
    for (const QString& c : colunas) {
      sets << QStringLiteral("%1 = :%1").arg(c);
      marcas << u':' + c;
    }
    // The OLD_ parameters carry the values from before the edit, so the row is found even when a
    // key column was changed.
    const QString onde =
        QStringLiteral(" WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDMOV = :OLD_IDMOV AND NSEQITMMOV = :OLD_NSEQITMMOV");
    // The item statement brings in product columns too, so the writes are spelled out for TITMMOV
    // alone. The item query owns the object.
    auto* u = new TUpdateSQL(itens);
    u->InsertSQL = {QStringLiteral("INSERT INTO TITMMOV (%1) VALUES (%2)").arg(colunas.join(u','), marcas.join(u','))};
    u->ModifySQL = {QStringLiteral("UPDATE TITMMOV SET %1").arg(sets.join(QStringLiteral(", "))) + onde};
    u->DeleteSQL = {QStringLiteral("DELETE FROM TITMMOV") + onde};
    itens->SetUpdateObject(u);
    // The handler from Detalhe is kept and called after the new text is set, because it fills the
    // parameters of that text; the service's statement must therefore name CODCOLIGADA and IDMOV.
    const TDataSetNotifyEvent parametros = itens->BeforeOpen;
    itens->BeforeOpen = [this, parametros](TDataSet* D) {
      static_cast<TQXSQuery*>(D)->SetSQLText(FServico->SQLItens(QString()));
      parametros(D);
    };
  }

  // Owns the data sets. Declared first so that it is destroyed after everything that points into
  // it.
  std::map<int, std::unique_ptr<TDataSet>> FDataSets;
  std::unique_ptr<TDataSource> FDsItem;
  TClientDataSet* FCdsItem = nullptr;
  std::unique_ptr<TMovimentoContexto> FContexto;
  TMovimentoContexto* FContextoAtual = nullptr;
  std::unique_ptr<TMovimentoServ> FServico;
};

}  // namespace movservfixture

// A session with movement types, the movement tables and the registries the service reads.
class MovimentoServSession : public MovServiceSession {
protected:
  void SetUp() override
  {
    MovServiceSession::SetUp();
    const QString col = QStringLiteral("CODCOLIGADA SMALLINT NOT NULL");
    GaranteTabelaMovimento(Db, QStringLiteral("TITMNUMSERIEPRD"),
                           {col, "IDMOV INTEGER NOT NULL", "NSEQITMMOV INTEGER NOT NULL",
                            "NUMSERIE VARCHAR(30) NOT NULL"},
                           QStringLiteral("CODCOLIGADA, IDMOV, NSEQITMMOV, NUMSERIE"));
    GaranteTabelaMovimento(Db, QStringLiteral("TITMMOVRELAC"),
                           {"CODCOLORIGEM SMALLINT", "IDMOVORIGEM INTEGER", "NSEQITMMOVORIGEM INTEGER",
                            "CODCOLDESTINO SMALLINT", "IDMOVDESTINO INTEGER", "NSEQITMMOVDESTINO INTEGER"});
    GaranteTabelaMovimento(Db, QStringLiteral("TPRDCFO"),
                           {col, "IDPRD INTEGER NOT NULL", "CODCOLCFO SMALLINT NOT NULL", "CODCFO VARCHAR(25) NOT NULL",
                            "CODNOFORN VARCHAR(30)"});
    GaranteTabelaMovimento(Db, QStringLiteral("TCCOTACAOITMMOV"),
                           {col, "IDMOV INTEGER", "NSEQITMMOV INTEGER", "CODCOTACAO VARCHAR(15)",
                            "TIPOMOVCOMPRAS SMALLINT"});
    ParametrosGeraisAtuais();
  }

  // Sets columns of the module's parameters of company 1 and reloads them.
  void Parametros(const QString& Atribuicoes)
  {
    // The text goes into the SET clause as it is, so it must be valid SQL such as "NUMDECVALORES =
    // 2, ARREDOUTRUNCA = 'A'". The values held in memory are dropped before loading, or the old
    // ones would remain.
    Exec(QStringLiteral("UPDATE zPAR SET %1 WHERE CODCOLIGADA = 1").arg(Atribuicoes));
    LimpaParametrosGerais();
    ParametrosGeraisAtuais();
  }
};
