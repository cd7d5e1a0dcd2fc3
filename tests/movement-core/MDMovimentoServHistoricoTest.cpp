#include "MovimentoServFixture.h"
#include "MDMovService.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"

namespace {

using movservfixture::TdmMovimentoServTeste;

// Two sale types that keep the history in the short column ("2.1.01") and in the long one
// ("2.1.02"), both editing the header and the item histories; movement 10 of the short
// type with two items.
class MovimentoServHistoricoDb : public MovimentoServSession {
protected:
  void SetUp() override
  {
    MovimentoServSession::SetUp();
    for (const char* c : {"TIPOHISTORICO SMALLINT", "EDICAOHISTORMOV SMALLINT", "EDITAHISTORIT SMALLINT"})
      if (!TipoTemColuna(Db, QString::fromLatin1(c).section(u' ', 0, 0)))
        Exec(QStringLiteral("ALTER TABLE TTMV ADD %1").arg(QLatin1String(c)));
    Exec(
        "INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, NOMEFANTASIA, ESTADO) VALUES (1, 1, 'Matriz', "
        "'Matriz', 'ES')");
    Tipo(QStringLiteral("2.1.01"), {{"TIPOHISTORICO", 0}, {"EDICAOHISTORMOV", 1}, {"EDITAHISTORIT", 1}});
    Tipo(QStringLiteral("2.1.02"), {{"TIPOHISTORICO", 1}, {"EDICAOHISTORMOV", 2}, {"EDITAHISTORIT", 1}});
    TodosDireitos(QStringLiteral("2.1.01"));
    TodosDireitos(QStringLiteral("2.1.02"));
    InsereMovimento(10, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}, {"NUMEROMOV", QStringLiteral("000010")}});
    for (int seq : {1, 2})
      Exec("INSERT INTO TITMMOV (CODCOLIGADA, IDMOV, NSEQITMMOV, NUMEROSEQUENCIAL, IDPRD) VALUES (1, 10, :1, :2, 7)",
           {seq, seq});
    Modulo = std::make_unique<TdmMovimentoServTeste>();
  }
  void TearDown() override
  {
    Modulo.reset();
    CloseSharedDataSets();
    MovimentoServSession::TearDown();
  }
  TMovimentoServ* S() const { return Modulo->Serv(); }
  TDataSet* Hst() const { return Modulo->DataSet(mccdsHSTMOV); }
  TDataSet* HstItem() const { return Modulo->DataSet(mccdsHSTITEM); }
  QString Texto(TDataSet* D) const { return D->FieldByName(QStringLiteral("HISTORICO"))->AsString(); }

  // The movement of the type with its items open.
  void Abre(const QString& CodTmv, int IdMov)
  {
    S()->AbreMovimentos(CodTmv, 1, true, QStringLiteral("TMOV.IDMOV = %1").arg(IdMov));
    Modulo->TItmMov()->Close();
    Modulo->TItmMov()->Open();
  }
  int Conta(const QString& SQL, const QVariantList& Valores = {}) { return ExecSQLValor(SQL, Valores, 0).toInt(); }
  std::unique_ptr<TdmMovimentoServTeste> Modulo;
};

// The short column takes the first 255 characters, the long one the whole text; the row
// operations write the column of the type and leave the text as the database keeps it.
TEST_P(MovimentoServHistoricoDb, TextFitsTheTypesColumn)
{
  const QString longo = QString(300, u'x') + QStringLiteral("fim");
  const struct {
    const char* Tipo;
    const char* Coluna;
    int Tamanho;
  } casos[] = {{"2.1.01", "HISTORICOCURTO", 255}, {"2.1.02", "HISTORICOLONGO", 303}};
  int id = 20;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Tipo);
    InsereMovimento(id, QString::fromLatin1(c.Tipo), {{"CODFILIAL", 1}});
    Abre(QString::fromLatin1(c.Tipo), id);
    QString ajustado;
    S()->AjustaTextoHistorico(longo, ajustado);
    EXPECT_EQ(ajustado.size(), c.Tamanho);
    bool flag = true;
    QString texto = ajustado;
    S()->InsereHistoricoMov(flag, texto);
    EXPECT_FALSE(flag);
    EXPECT_TRUE(texto.isEmpty());
    EXPECT_TRUE(S()->ExisteHistoricoMov());
    EXPECT_EQ(ExecSQLValor(QStringLiteral("SELECT %1 FROM TMOVHISTORICO WHERE IDMOV = :1").arg(c.Coluna), {id},
                           QString())
                  .toString(),
              ajustado);
    S()->InsereHistoricoItem(true, 2, ajustado);
    EXPECT_TRUE(S()->ExisteHistoricoItem(2));
    EXPECT_FALSE(S()->ExisteHistoricoItem(1));
    S()->AlteraHistoricoItem(true, 2, QStringLiteral("outro"));
    EXPECT_EQ(ExecSQLValor(
                  QStringLiteral("SELECT %1 FROM TITMMOVHISTORICO WHERE IDMOV = :1 AND NSEQITMMOV = 2").arg(c.Coluna),
                  {id}, QString())
                  .toString(),
              QStringLiteral("outro"));
    ++id;
  }
}

// A header operation acts only while its flag is on and turns it off; an item operation
// acts only with its flag and deletes only its own item's row.
TEST_P(MovimentoServHistoricoDb, RowOperationsFollowTheirFlags)
{
  Exec("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, 10, 'Antigo')");
  Exec("INSERT INTO TITMMOVHISTORICO (CODCOLIGADA, IDMOV, NSEQITMMOV, HISTORICOCURTO) VALUES (1, 10, 1, 'Um')");
  Exec("INSERT INTO TITMMOVHISTORICO (CODCOLIGADA, IDMOV, NSEQITMMOV, HISTORICOCURTO) VALUES (1, 10, 2, 'Dois')");
  Abre(QStringLiteral("2.1.01"), 10);

  bool flag = false;
  QString texto = QStringLiteral("Novo");
  S()->AlteraHistoricoMov(flag, texto);
  S()->ExcluiHistoricoMov(flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(texto, QStringLiteral("Novo"));
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOVHISTORICO WHERE HISTORICOCURTO = 'Antigo'")), 1);
  flag = true;
  S()->AlteraHistoricoMov(flag, texto);
  EXPECT_FALSE(flag);
  EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM TMOVHISTORICO WHERE HISTORICOCURTO = 'Novo'")), 1);
  flag = true;
  S()->ExcluiHistoricoMov(flag);
  EXPECT_FALSE(flag);
  EXPECT_FALSE(S()->ExisteHistoricoMov());

  S()->ExcluiHistoricoItem(false, 1);
  EXPECT_TRUE(S()->ExisteHistoricoItem(1));
  S()->ExcluiHistoricoItem(true, 1);
  EXPECT_FALSE(S()->ExisteHistoricoItem(1));
  EXPECT_TRUE(S()->ExisteHistoricoItem(2));

  // a failing insert (the row exists) leaves the flag on
  flag = true;
  Exec("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, 10, 'De novo')");
  texto = QStringLiteral("Duplicado");
  EXPECT_FALSE(Erro([&] { S()->InsereHistoricoMov(flag, texto); }).isEmpty());
  EXPECT_TRUE(flag);
}

// Loading gives one record per item, empty where the item has no row, and the header's
// stored text; modes that bill or split start the header text empty; the buffers must be
// open.
TEST_P(MovimentoServHistoricoDb, LoadingFillsTheBuffers)
{
  Exec(
      "INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO, HISTORICOLONGO) VALUES (1, 10, 'Curto', "
      "'Longo')");
  Exec("INSERT INTO TITMMOVHISTORICO (CODCOLIGADA, IDMOV, NSEQITMMOV, HISTORICOCURTO) VALUES (1, 10, 2, 'Dois')");
  Abre(QStringLiteral("2.1.01"), 10);
  Modulo->TItmMov()->First();
  S()->CarregaHistoricoMov();
  EXPECT_EQ(Hst()->RecordCount(), 1);
  EXPECT_EQ(Texto(Hst()), QStringLiteral("Curto"));
  EXPECT_EQ(Hst()->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 10);
  EXPECT_FALSE(Hst()->FieldByName(QStringLiteral("MODIFICADO"))->AsBoolean());
  EXPECT_EQ(Hst()->State(), dsEdit);

  S()->CarregaHistoricoItens();
  ASSERT_EQ(HstItem()->RecordCount(), 2);
  // positioned on the current item
  EXPECT_EQ(HstItem()->FieldByName(QStringLiteral("SEQUENCIAL"))->AsInteger(), 1);
  EXPECT_EQ(Texto(HstItem()), QString());
  EXPECT_EQ(HstItem()->State(), dsEdit);
  HstItem()->Cancel();
  ASSERT_TRUE(HstItem()->Locate(QStringLiteral("SEQUENCIAL"), 2));
  EXPECT_EQ(Texto(HstItem()), QStringLiteral("Dois"));
  EXPECT_EQ(Modulo->Item("NSEQITMMOV")->AsInteger(), 1);

  Hst()->Cancel();
  S()->SetModoOperacao(TMovimentoServico::moFaturamento);
  S()->CarregaHistoricoMov();
  EXPECT_EQ(Texto(Hst()), QString());
  Hst()->Cancel();
  S()->SetModoOperacao(TMovimentoServico::moNormal);

  Hst()->Close();
  EXPECT_EQ(Erro([&] { S()->CarregaHistoricoMov(); }),
            QStringLiteral("Client DataSet de Histórico de Movimento deve estar ativo!"));
  HstItem()->Close();
  EXPECT_EQ(Erro([&] { S()->CarregaHistoricoItens(); }),
            QStringLiteral("Client DataSet de Histórico do Item de Movimento deve estar ativo!"));
}

// Copying takes the text of the movement of that number, branch and type and marks the
// header changed; an unknown number or a branch that is not a number changes nothing.
TEST_P(MovimentoServHistoricoDb, CopyTakesAnotherMovementsText)
{
  InsereMovimento(11, QStringLiteral("2.1.01"), {{"CODFILIAL", 1}, {"NUMEROMOV", QStringLiteral("000011")}});
  Exec("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, 11, 'Texto do 11')");
  Abre(QStringLiteral("2.1.01"), 10);
  S()->CarregaHistoricoMov();
  Hst()->Post();
  Modulo->TMov()->Cancel();

  for (const auto& c : {std::pair{"999999", "1"}, std::pair{"000011", "2"}, std::pair{"000011", "x"}}) {
    SCOPED_TRACE(c.first);
    S()->CopiaHistoricoMov(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
    EXPECT_EQ(Texto(Hst()), QString());
    EXPECT_FALSE(Hst()->FieldByName(QStringLiteral("MODIFICADO"))->AsBoolean());
    EXPECT_EQ(Modulo->TMov()->State(), dsBrowse);
  }
  S()->CopiaHistoricoMov(QStringLiteral("000011"), QStringLiteral("1"));
  EXPECT_EQ(Texto(Hst()), QStringLiteral("Texto do 11"));
  EXPECT_TRUE(Hst()->FieldByName(QStringLiteral("MODIFICADO"))->AsBoolean());
  EXPECT_EQ(Hst()->FieldByName(QStringLiteral("IDMOV"))->AsInteger(), 10);
  EXPECT_EQ(Modulo->TMov()->State(), dsEdit);
}

// Marking an item's history changed puts the item and its history record in edit, with
// the item's sequence.
TEST_P(MovimentoServHistoricoDb, ItemHistoryMarkedChanged)
{
  Abre(QStringLiteral("2.1.01"), 10);
  S()->CarregaHistoricoItens();
  HstItem()->Cancel();
  Modulo->TItmMov()->Last();
  HstItem()->First();
  S()->MarcaHistoricoItemAlterado();
  EXPECT_EQ(Modulo->TItmMov()->State(), dsEdit);
  EXPECT_EQ(HstItem()->State(), dsEdit);
  EXPECT_EQ(HstItem()->FieldByName(QStringLiteral("SEQUENCIAL"))->AsInteger(), 2);
  EXPECT_TRUE(HstItem()->FieldByName(QStringLiteral("MODIFICADO"))->AsBoolean());
}

// Activating the satellites for processing loads both histories of the movement.
TEST_P(MovimentoServHistoricoDb, ProcessingModeLoadsTheHistories)
{
  Exec("INSERT INTO TMOVHISTORICO (CODCOLIGADA, IDMOV, HISTORICOCURTO) VALUES (1, 10, 'Curto')");
  Exec("INSERT INTO TITMMOVHISTORICO (CODCOLIGADA, IDMOV, NSEQITMMOV, HISTORICOCURTO) VALUES (1, 10, 2, 'Dois')");
  S()->SetCodFilial(1);
  S()->AbreMovimentos(QStringLiteral("2.1.01"), 1, true, QStringLiteral("TMOV.IDMOV = 10"));
  S()->SetModoProcessamento(true);
  EXPECT_EQ(Texto(Hst()), QStringLiteral("Curto"));
  EXPECT_EQ(HstItem()->RecordCount(), 2);
  ASSERT_TRUE(HstItem()->Locate(QStringLiteral("SEQUENCIAL"), 2));
  EXPECT_EQ(Texto(HstItem()), QStringLiteral("Dois"));
  S()->SetModoProcessamento(false);
}

QX_INSTANTIATE_DB_TEST(MovimentoServHistoricoDb);

}  // namespace
