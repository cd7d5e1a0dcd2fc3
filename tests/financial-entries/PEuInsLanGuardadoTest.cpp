// The entry object kept between cancellations and deletions: given back, it comes back as a
// new one is; what cannot be brought back, or a change of what it was kept under, frees it.
#include "InterfaceLancamentoFixture.h"
#include "PEmLan.h"
#include "PEuInsLan.h"
#include "PEuLanCancel.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "db/TDatabase.h"
#include "db/TParams.h"

namespace {

class InsLanGuardadoDb : public InterfaceLancamentoDb {
protected:
  void SetUp() override
  {
    InterfaceLancamentoDb::SetUp();
    // nothing kept by an earlier test
    TomaInsLanGuardado().reset();
    for (int id : {40, 41, 42})
      Lancamento(id,
                 {"PAGREC", "CODCOLCFO", "CODCFO", "CODTDO", "NUMERODOCUMENTO", "CODFILIAL", "VALORORIGINAL",
                  "STATUSLAN", "TIPOCONTABILLAN", "CODMOEVALORORIGINAL", "DATAVENCIMENTO", "DATAEMISSAO", "CODCXA"},
                 {2, 1, "F1", "NF", QString::number(id), 1, 100, 0, 1, "R$", Vencimento(), Vencimento().addDays(-10),
                  "CX1"});
    Insere(QStringLiteral("FLANRATCCU"), {"CODCOLIGADA", "IDLAN", "CODCCUSTO", "VALOR"},
           {1, 41, QStringLiteral("01"), 100});
  }
  void TearDown() override
  {
    TomaInsLanGuardado().reset();
    InterfaceLancamentoDb::TearDown();
  }

  QStringList Lancamentos()
  {
    QStringList r;
    const auto q =
        OpenSQLQueryDB(Db, QStringLiteral("SELECT IDLAN, STATUSLAN, DATACANCELAMENTO FROM FLAN ORDER BY IDLAN"), {});
    for (q->First(); !q->Eof(); q->Next())
      r << QStringLiteral("%1 %2 %3")
               .arg(q->Fields(0)->AsInteger())
               .arg(q->Fields(1)->AsInteger())
               .arg(q->Fields(2)->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    return r;
  }
  static QList<TQuery*> Conjuntos(TInsLan& I)
  {
    TfPEmLan* m = I.Modulo();
    return {m->qLan,         m->qLanCompl, m->qRelLan,    m->qTrbLan,    m->qLanContDeb,
            m->qLanContCred, m->qLanRat,   m->qLanRatCCu, m->qLanRatDep, m->qValorINSS};
  }
  // Each marker's name, type, kind, size, whether it is bound and whether it holds a value.
  static QString Marcadores(TQuery* Q)
  {
    QStringList l;
    for (const TParam* p : *Q->Params())
      l << QStringLiteral("%1:%2:%3:%4:%5:%6")
               .arg(p->Name)
               .arg(int(p->DataType))
               .arg(int(p->ParamType))
               .arg(p->Size)
               .arg(p->Bound)
               .arg(p->Value().isValid());
    return l.join(u',');
  }
  // What a new object shows: each dataset's state, rows, text, filter and markers, and the
  // object's flags.
  static QStringList Estado(TInsLan& I)
  {
    TfPEmLan* m = I.Modulo();
    QStringList l{QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(I.IdLan)
                      .arg(I.PreencheDefaults)
                      .arg(bool(I.OnAposGravarLancamento))
                      .arg(I.DesfeitaPeloChamador())
                      .arg(I.RecalculaValores()),
                  QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(m->ConsisteCliFor)
                      .arg(m->NumeraPorTipoDocumento)
                      .arg(m->AtualizaUltimoMovimento)
                      .arg(m->DesfeitaInteira())
                      .arg(m->Cancel()->DataCancelamento.date().toString(Qt::ISODate))};
    for (TDataSet* d :
         {static_cast<TDataSet*>(m->qLan), static_cast<TDataSet*>(m->qLanCompl), static_cast<TDataSet*>(m->qRelLan),
          static_cast<TDataSet*>(m->qTrbLan), static_cast<TDataSet*>(m->qLanContDeb),
          static_cast<TDataSet*>(m->qLanContCred), static_cast<TDataSet*>(m->qLanRat),
          static_cast<TDataSet*>(m->qLanRatCCu), static_cast<TDataSet*>(m->qLanRatDep)})
      l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
               .arg(d->objectName())
               .arg(d->Active())
               .arg(int(d->State()))
               .arg(d->Active() ? d->RecordCount() : -1)
               .arg(static_cast<TQuery*>(d)->SQLText())
               .arg(d->Filtered())
               .arg(d->Filter());
    for (TQuery* q : Conjuntos(I))
      l << Marcadores(q);
    return l;
  }
};

// An object that cancelled two entries and deleted them comes back from the keeper as a new
// one shows itself, and cancels and deletes the next entries as a new one would.
TEST_P(InsLanGuardadoDb, AnObjectGivenBackComesBackAsANewOne)
{
  QStringList novo;
  {
    TInsLan ins;
    novo = Estado(ins);
  }
  auto ins = std::make_unique<TInsLan>();
  ins->SetDesfeitaPeloChamador(true);
  ins->CancelaLancamentos({40, 41}, false, QDate(2024, 5, 2));
  DefaultConnection()->StartTransaction();
  ins->ExcluiLancamentos({41, 40});
  DefaultConnection()->Commit();
  TInsLan* dado = ins.get();
  DevolveInsLan(std::move(ins));
  std::unique_ptr<TInsLan> guardado = TomaInsLanGuardado();
  ASSERT_EQ(guardado.get(), dado);
  EXPECT_EQ(Estado(*guardado), novo);
  EXPECT_EQ(TomaInsLanGuardado(), nullptr);

  // the entry's fields, the same as those of the first object's entries, are not looked for
  // by name again
  const int procurados = CamposRegrasProcurados();
  guardado->CancelaLancamentos({42}, false, QDate(2024, 5, 3));
  EXPECT_EQ(CamposRegrasProcurados(), procurados);
  EXPECT_EQ(Lancamentos(), QStringList{QStringLiteral("42 2 03/05/2024")});
  EXPECT_EQ(Conta("FLANRATCCU", QStringLiteral("IDLAN = 41")), 0);
  guardado->ExcluiLancamento(42);
  EXPECT_EQ(Lancamentos(), QStringList());

  // given back again, the markers its start over left, bound since, are unbound in place: the
  // same lists, as a new object's markers; the relations' text changed in use, and its markers
  // with it, so they are made again from the text
  QList<quint64> geracoes;
  for (TQuery* q : Conjuntos(*guardado))
    geracoes << (q == guardado->Modulo()->qRelLan ? 0 : q->Params()->Generation());
  DevolveInsLan(std::move(guardado));
  guardado = TomaInsLanGuardado();
  ASSERT_EQ(guardado.get(), dado);
  EXPECT_EQ(Estado(*guardado), novo);
  QList<quint64> depois;
  for (TQuery* q : Conjuntos(*guardado))
    depois << (q == guardado->Modulo()->qRelLan ? 0 : q->Params()->Generation());
  EXPECT_EQ(depois, geracoes);
}

// What the object was left with that a new one has not, given back, frees it.
TEST_P(InsLanGuardadoDb, AnObjectThatCannotBeBroughtBackIsFreed)
{
  const struct {
    const char* Caso;
    std::function<void(TfPEmLan*)> Deixa;
  } casos[] = {
      {"um filtro",
       [](TfPEmLan* M) {
         M->qLan->SetFilter(QStringLiteral("IDLAN = 40"));
         M->qLan->SetFiltered(true);
       }},
      {"um registro em edição", [](TfPEmLan* M) { M->qLan->Edit(); }},
      {"alterações pendentes",
       [](TfPEmLan* M) {
         M->qLan->Edit();
         M->qLan->FieldByName(QStringLiteral("HISTORICO"))->SetAsString(QStringLiteral("x"));
         M->qLan->Post();
       }},
      {"outro texto das relações",
       [](TfPEmLan* M) {
         M->qRelLan->Close();
         M->qRelLan->SetSQLText(QStringLiteral("SELECT * FROM FRELLAN WHERE IDLAN = 40"));
       }},
      {"uma recarga adiada", [](TfPEmLan* M) { M->AdiaRecargaCancelamentos(); }},
      {"as restrições de registros", [](TfPEmLan* M) { M->RegistraDataSetsFiltro(); }},
  };
  const auto seguranca = std::make_unique<TdmSecurity>();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    auto ins = std::make_unique<TInsLan>();
    ins->ValidaCancelamentoLancamento(40, false, false);
    ASSERT_EQ(ins->Modulo()->qLan->RecordCount(), 1);
    c.Deixa(ins->Modulo());
    DevolveInsLan(std::move(ins));
    EXPECT_EQ(TomaInsLanGuardado(), nullptr);
  }
  EXPECT_EQ(Lancamentos().size(), 3);
}

// A change of what the object was kept under frees it when it is asked for; the next one made
// reads the change.
TEST_P(InsLanGuardadoDb, AChangeOfWhatItWasKeptUnderFreesIt)
{
  TQXSApplication* app = QXSApplication();
  const QDate data = app->GetDataBase();
  const QString banco = DefaultDatabaseName;
  const TPECXParametros parametros = *ParametrosPecuno();
  const struct {
    const char* Caso;
    std::function<void()> Muda, Volta;
  } casos[] = {
      {"os parâmetros", [] { ParametrosPecuno()->ObrigUsarRatCCu = 4; }, [&] { *ParametrosPecuno() = parametros; }},
      {"a coligada", [] { PlenorbQX()->CodColigada = 2; }, [] { PlenorbQX()->CodColigada = 1; }},
      {"a data de trabalho", [&] { app->SetDataBase(data.addDays(1)); }, [&] { app->SetDataBase(data); }},
      {"o banco", [] { DefaultDatabaseName = QStringLiteral("OUTRO"); }, [&] { DefaultDatabaseName = banco; }},
      {"o esquema", [] { CampoComplementar(QStringLiteral("OBSERVACAO")); }, [] {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    auto ins = std::make_unique<TInsLan>();
    ins->ValidaCancelamentoLancamento(40, false, false);
    DevolveInsLan(std::move(ins));
    c.Muda();
    EXPECT_EQ(TomaInsLanGuardado(), nullptr);
    c.Volta();
  }
  // one kept without cost-centre shares is not taken once they are in use
  ParametrosPecuno()->ObrigUsarRatCCu = 4;
  DevolveInsLan(std::make_unique<TInsLan>());
  *ParametrosPecuno() = parametros;
  EXPECT_EQ(TomaInsLanGuardado(), nullptr);
  // the connection about to close frees the one kept on it
  DevolveInsLan(std::make_unique<TInsLan>());
  TDatabase* db = TSession::Default()->FindDatabase(DefaultDatabaseName);
  ASSERT_NE(db, nullptr);
  emit db->BeforeDisconnect();
  EXPECT_EQ(TomaInsLanGuardado(), nullptr);
}

}  // namespace

QX_INSTANTIATE_DB_TEST(InsLanGuardadoDb);
