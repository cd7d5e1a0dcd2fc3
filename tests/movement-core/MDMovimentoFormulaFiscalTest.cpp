#include "MDFORMUL.h"
#include "MDFuncoesMovimento.h"
#include "MDRegistroMovimento.h"
#include "ModuloMovimentoFixture.h"

namespace {

// A sale of two items stored with their fiscal rows and open again in the movement data
// module; the movement formula engine, and the module's fiscal rows reachable by formulas.
class FormulaFiscalModulo : public ModuloMovimentoSession {
protected:
  void SetUp() override
  {
    ModuloMovimentoSession::SetUp();
    RegistraCatalogoMovimento(FuncoesFormula());
    FMotor = std::make_unique<tTFormula>(Main->DatabaseName, QStringLiteral("T"), 1);
    FormulaCorrente = FMotor.get();
    FMotor->RaiseOnTextResult = false;
    SetColigadaContexto(1);
    RegistraItensFiscaisFormula();
    Modulo->TMov()->Insert();
    Cab("NUMEROMOV")->SetAsString(QStringLiteral("000321"));
    Cab("CODCFO")->SetAsString(QStringLiteral("C001"));
    Cab("CODCOLCFO")->SetAsInteger(1);
    NovoItem(10, 2, 10);
    NovoItem(11, 1, 5);
    Modulo->Salvar();
    IdMov = Modulo->IdMovGravado();
    for (int seq = 1; seq <= 2; ++seq)
      Exec("INSERT INTO TITMMOVFISCAL (CODCOLIGADA, IDMOV, NSEQITMMOV, RECCREATEDBY) VALUES (1, :1, :2, :3)",
           {IdMov, seq, QStringLiteral("gravado %1").arg(seq)});
    ASSERT_TRUE(Modulo->AbreMovimento(IdMov));
  }
  void TearDown() override
  {
    InstalaItensFiscaisMovimento({});
    FormulaCorrente = nullptr;
    Modulo.reset();
    FMotor.reset();
    ModuloMovimentoSession::TearDown();
  }

  // The fiscal column of the current row of Itens, read by a formula on its keys.
  QString Fiscal(TDataSet* Itens)
  {
    TChavesFormula chaves;
    LeChavesAvaliacao(Itens, chaves);
    TValorFormula v;
    FMotor->ExecuteText(QStringLiteral("TABITMMOVFISCAL('RECCREATEDBY', 'S')"), chaves, v);
    EXPECT_EQ(v.Tipo, tvfTexto);
    return TextoDoValor(v);
  }
  // The module's fiscal row of an item, its filter to the current item off.
  void NaLinhaFiscal(int Seq, const std::function<void(TDataSet*)>& Faz)
  {
    TDataSet* f = Modulo->TitmmovFiscal();
    const bool filtrado = f->Filtered();
    f->SetFiltered(false);
    ASSERT_TRUE(f->Locate(QStringLiteral("NSEQITMMOV"), Seq));
    Faz(f);
    f->SetFiltered(filtrado);
  }

  int IdMov = 0;
  std::unique_ptr<tTFormula> FMotor;
};

// Pushed, the open movement answers with its own fiscal rows: an unsaved change is read and
// a row deleted in the module is gone although it is still stored; the module's fiscal rows
// stay on the row they stood on. Popped, the stored rows answer again.
TEST_P(FormulaFiscalModulo, ItemFiscalColumnOfThePushedOpenMovementAndOfStoredRows)
{
  ASSERT_TRUE(Modulo->TitmmovFiscal()->Active());
  Modulo->TMov()->Edit();
  NaLinhaFiscal(2, [](TDataSet* F) {
    F->Edit();
    F->FieldByName(QStringLiteral("RECCREATEDBY"))->SetAsString(QStringLiteral("em edição"));
    F->Post();
  });
  NaLinhaFiscal(1, [](TDataSet* F) { F->Delete(); });

  TDataSet* itens = Modulo->TItmMov();
  FMotor->EmpilhaDataSets(Modulo->TMov(), itens, Ds("TTrbMov"), Ds("TTrbItmMov"), nullptr, nullptr, Ds("TMovCompl"),
                          Ds("TItmMovCompl"), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  QStringList lidos;
  for (itens->First(); !itens->Eof(); itens->Next()) {
    const TBookmark antes = Modulo->TitmmovFiscal()->GetBookmark();
    lidos << Fiscal(itens);
    EXPECT_EQ(Modulo->TitmmovFiscal()->CompareBookmarks(antes, Modulo->TitmmovFiscal()->GetBookmark()), 0);
  }
  FMotor->DesempilhaDataSets();
  EXPECT_EQ(lidos, (QStringList{QString(), QStringLiteral("em edição")}));

  auto gravados =
      OpenSQLQueryDB(Db,
                     QStringLiteral("SELECT * FROM TITMMOV WHERE CODCOLIGADA = 1 AND IDMOV = :1 ORDER BY NSEQITMMOV"),
                     {IdMov});
  lidos.clear();
  for (; !gravados->Eof(); gravados->Next())
    lidos << Fiscal(gravados.get());
  EXPECT_EQ(lidos, (QStringList{QStringLiteral("gravado 1"), QStringLiteral("gravado 2")}));
}

}  // namespace

QX_INSTANTIATE_DB_TEST(FormulaFiscalModulo);
