/*
 * Runs TaDataSets over two cached queries on GCOLIGADA, a closed query and a data source, taking
 * edits through apply, commit and confirm, and then through a cancel. Edits stay in each query's
 * cache, so the table is read separately to see what was really written.
 */
#include "MDtArrayOfDataSets.h"
#include "ModuleSession.h"
#include "db/TDataSource.h"

namespace {

class ArrayOfDataSetsDb : public ModuleSession {
protected:
  std::unique_ptr<TQXSQuery> Viva(int Coligada)
  {
    std::unique_ptr<TQXSQuery> q =
        CreateSQLQuery(QStringLiteral("SELECT CODCOLIGADA, NOMEFANTASIA FROM GCOLIGADA WHERE CODCOLIGADA = :1"),
                       {Coligada}, true);
    q->SetCachedUpdates(true);
    q->Open();
    return q;
  }
  // With Posta false the dataset is left in edit, which gives the array an open edit to deal with
  // besides the posted ones.
  void Troca(TDataSet* D, const QString& Nome, bool Posta)
  {
    D->Edit();
    D->FieldByName(QStringLiteral("NOMEFANTASIA"))->SetAsString(Nome);
    if (Posta)
      D->Post();
  }
  // Goes to the database with its own query, so it doesn't see changes still held in a cache.
  QString Nome(int Coligada)
  {
    return Valor(QStringLiteral("SELECT NOMEFANTASIA FROM GCOLIGADA WHERE CODCOLIGADA = :1"), {Coligada}).toString();
  }
};

// Pending updates are applied in one transaction and confirmed; cancelled ones leave
// the rows as they were; closed datasets and data sources take no part.
TEST_P(ArrayOfDataSetsDb, CachedUpdatesOfTheArray)
{
  std::unique_ptr<TQXSQuery> um = Viva(1), dois = Viva(2);
  std::unique_ptr<TQXSQuery> fechada = CreateSQLQuery(QStringLiteral("SELECT * FROM GCOLIGADA"), {});
  TDataSource fonte;
  TaDataSets a;
  a.AddDataSet(um.get());
  a.AddDataSetAtivo(fechada.get());
  a.AddDataSet(dois.get());
  a.AddDataSet(fechada.get());
  a.AddDataSource(&fonte);
  // Five additions give four entries: AddDataSetAtivo skips the closed query, while AddDataSet
  // takes it. The data source then sits at index 3, as both lists share positions.
  EXPECT_EQ(a.Count(), 4);
  EXPECT_EQ(a.GetDataSets().at(0), um.get());
  EXPECT_EQ(a.GetDataSources().at(3), &fonte);
  EXPECT_FALSE(a.TemAtualizacoesPendentes());

  Troca(um.get(), QStringLiteral("Pedra Nova"), true);
  Troca(dois.get(), QStringLiteral("Mármore Novo"), false);
  EXPECT_TRUE(a.GravaEdicoes());
  dois->Post();
  EXPECT_TRUE(a.TemAtualizacoesPendentes());
  TDatabase* banco = um->Database();
  banco->StartTransaction();
  a.AplicaAtualizacoes(true);
  banco->Commit();
  // Confirming clears the pending state, so it comes after Commit; done earlier, a failed commit
  // would leave nothing to apply again.
  a.ConfirmaAtualizacoes();
  EXPECT_FALSE(a.TemAtualizacoesPendentes());
  EXPECT_EQ(Nome(1), QStringLiteral("Pedra Nova"));
  EXPECT_EQ(Nome(2), QStringLiteral("Mármore Novo"));

  Troca(um.get(), QStringLiteral("Desfeita"), true);
  Troca(dois.get(), QStringLiteral("Em edição"), false);
  a.CancelaAtualizacoes();
  EXPECT_FALSE(a.TemAtualizacoesPendentes());
  // The cancel also ends the edit that was never posted.
  EXPECT_EQ(dois->State(), dsBrowse);
  // The value returns to the confirmed name, not to the one first read: confirming made the
  // applied values the new starting point.
  EXPECT_EQ(um->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString(), QStringLiteral("Pedra Nova"));
  EXPECT_EQ(Nome(1), QStringLiteral("Pedra Nova"));
}

QX_INSTANTIATE_DB_TEST(ArrayOfDataSetsDb);

}  // namespace
