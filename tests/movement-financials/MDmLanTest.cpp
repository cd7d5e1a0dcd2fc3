// The entry data module of a movement's view: the check of the entries against the
// movement's value, the adjustment refusals, the invoice filter and the cheque selection.
#include "LancamentosMovFixture.h"
#include "MDCacheTMV.h"
#include "MDmFat.h"
#include "MDmLan.h"
#include "QXSGeneralForms.h"
#include "core/Exception.h"
#include <memory>

namespace {

class EntradasMovimento : public LancamentosMovDb {
protected:
  void SetUp() override
  {
    LancamentosMovDb::SetUp();
    for (const char* t : {"2.2.01", "3.2.01"})
      TipoComDireitos(QString::fromLatin1(t), {{"TIPODOCGERADO", "O"}});
    GetDataModuleRef(Lan);
  }
  void TearDown() override
  {
    ReleaseDataModuleRef(Lan);
    LancamentosMovDb::TearDown();
  }
  void Abre(const char* CodTmv)
  {
    Lan->SetMovimento(CacheTMV()->GetTMV(QString::fromLatin1(CodTmv)), 50);
    Lan->Reabre();
  }
  static Currency C(double V) { return Currency(V); }
  TdmLan* Lan = nullptr;
};

// The payable and receivable totals against the expected value: cancelled entries and
// partial-settlement children left out; a "3.2" type agrees only with both sides.
TEST_P(EntradasMovimento, EntriesCheckedAgainstTheMovementsValue)
{
  const QDate dia(2025, 3, 10);
  struct TLan {
    int PagRec;
    double Valor;
    QMap<QString, QVariant> Outros;
  };
  struct TCaso {
    const char* Nome;
    const char* Tipo;
    QList<TLan> Lancamentos;
    bool Confere;
    double Encontrado;
  };
  const TCaso casos[] = {
      {"iguais", "2.2.01", {{1, 300, {}}, {1, 300, {}}, {1, 300, {}}}, true, -1},
      {"diferente", "2.2.01", {{1, 300, {}}, {1, 300, {}}, {1, 300.05, {}}}, false, 900.05},
      {"cancelado fora", "2.2.01", {{1, 900, {}}, {1, 50, {{"STATUSLAN", 2}}}}, true, -1},
      {"baixa parcial fora", "2.2.01", {{1, 900, {}}, {1, 50, {{"IDBAIXAPARCIAL", 1}}}}, true, -1},
      {"a pagar diferente", "2.2.01", {{2, 899, {}}}, false, 899},
      {"3.2 só a receber", "3.2.01", {{1, 900, {}}}, false, 0},
      {"3.2 dois lados", "3.2.01", {{1, 900, {}}, {2, 900, {}}}, true, -1},
  };
  for (const TCaso& c : casos) {
    Exec("DELETE FROM FLAN");
    int id = 0;
    for (const TLan& l : c.Lancamentos) {
      QMap<QString, QVariant> outros = l.Outros;
      outros.insert(QStringLiteral("PAGREC"), l.PagRec);
      ++id;
      Lancamento(id, l.Valor, dia, dia.addDays(30 * id), outros);
    }
    Abre(c.Tipo);
    Currency encontrado = C(-1);
    EXPECT_EQ(Lan->ConfereValores(C(900), encontrado), c.Confere) << c.Nome;
    EXPECT_EQ(encontrado, C(c.Encontrado)) << c.Nome;
  }
}

// An invoice entry whose values differ from its instalments' sums is reported with the
// value that disagrees.
TEST_P(EntradasMovimento, InvoiceEntryMustMatchItsInstalments)
{
  TipoComDireitos(QStringLiteral("2.2.02"), {{"TIPODOCGERADO", "F"}, {"CALCULAJUROS", 0}});
  InsereMovimento(50, QStringLiteral("2.2.02"), {{"GEROUFATURA", 1}});
  const QDate dia(2025, 3, 10);
  struct TCaso {
    QMap<QString, QVariant> Fatura;
    const char* Mensagem;
  };
  const TCaso casos[] = {
      {{{"VALORDESCONTO", 5}}, " Desconto da fatura não confere com a soma dos lançamentos!"},
      {{{"VALOROP3", 2}}, " Valor Op3 da fatura não confere com a soma dos lançamentos!"},
      {{{"VALORORIGINAL", 800}}, " Valor da fatura não confere com a soma dos lançamentos!"},
      {{}, ""},
  };
  for (const TCaso& c : casos) {
    Exec("DELETE FROM FLAN");
    QMap<QString, QVariant> fatura{{"NFOUDUP", 1}, {"CODTDO", "FATURA"}};
    for (auto it = c.Fatura.cbegin(); it != c.Fatura.cend(); ++it)
      fatura.insert(it.key(), it.value());
    Lancamento(1, fatura.value(QStringLiteral("VALORORIGINAL"), 900).toDouble(), dia, dia, fatura);
    Lancamento(2, 450, dia, dia.addDays(30), {{"NFOUDUP", 2}});
    Lancamento(3, 450, dia, dia.addDays(60), {{"NFOUDUP", 2}});
    Abre("2.2.02");
    QString erro;
    try {
      Currency encontrado;
      EXPECT_TRUE(Lan->ConfereValores(C(900), encontrado));
    } catch (const Exception& e) {
      erro = e.Message();
    }
    EXPECT_EQ(erro, QString::fromUtf8(c.Mensagem));
  }
}

// The adjustment refuses an entry list without an instalment and a difference larger than
// the entry; another choice changes nothing.
TEST_P(EntradasMovimento, AdjustmentRefusals)
{
  const QDate dia(2025, 3, 10);
  Lancamento(1, 900, dia, dia, {{"NFOUDUP", 1}, {"CODTDO", "FATURA"}});
  Abre("2.2.01");
  const auto erro = [this](int Resultado, double Esperado, double Encontrado) {
    try {
      EXPECT_FALSE(Lan->AcertaDiferenca(Resultado, C(Esperado), C(Encontrado)));
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  EXPECT_EQ(erro(6, 900, 901), QStringLiteral("Não existe lançamento no qual o acerto possa ser realizado."));
  EXPECT_EQ(erro(7, 900, 901), QStringLiteral("Não existe lançamento no qual o acerto possa ser realizado."));
  Exec("DELETE FROM FLAN");
  Lancamento(1, 10, dia, dia);
  Lancamento(2, 890, dia, dia.addDays(30));
  Abre("2.2.01");
  EXPECT_EQ(erro(6, 900, 920), QStringLiteral("Acerto automático impossível."));
  EXPECT_EQ(erro(2, 900, 920), QString());
  EXPECT_EQ(Lan->qLan->State(), dsBrowse);
  EXPECT_EQ(Lan->qLan->UpdatesPending(), false);
}

// Invoices shown: none for the movement leaves the entries unfiltered; with one, the
// entries are those of the invoice; hidden again, every entry.
TEST_P(EntradasMovimento, InvoicesFilterTheEntries)
{
  const QDate dia(2025, 3, 10);
  Lancamento(1, 300, dia, dia);
  Lancamento(2, 600, dia, dia.addDays(30));
  Abre("2.2.01");
  TdmFat* fat = nullptr;
  GetDataModuleRef(fat);
  const std::unique_ptr<TdmFat, void (*)(TdmFat*)> libera(fat, [](TdmFat* F) { ReleaseDataModuleRef(F); });
  fat->SetIdMov(50);
  EXPECT_FALSE(fat->MostraFaturas(true));
  EXPECT_EQ(Lan->qLan->RecordCount(), 2);
  Exec(
      "INSERT INTO FFAT (CODCOLIGADA, IDFAT, CODCOLCFO, CODCFO, NUMERODOCUMENTO, IDMOV, PAGREC, STATUSLAN) VALUES "
      "(1, 70, 1, 'C01', 'F-70', 50, 1, 0)");
  Exec("UPDATE FLAN SET IDFAT = 70 WHERE IDLAN = 2");
  EXPECT_TRUE(fat->MostraFaturas(true));
  ASSERT_EQ(Lan->qLan->RecordCount(), 1);
  EXPECT_EQ(Lan->qLan->FieldByName(QStringLiteral("IDLAN"))->AsInteger(), 2);
  EXPECT_TRUE(fat->MostraFaturas(false));
  EXPECT_EQ(Lan->qLan->RecordCount(), 2);
}

// Cheques: refused when the movement has them; payables hand every entry that may have one
// to the cheque form in one call; an invoice entry or a collection means that asks for no
// cheque (its code given as a value, quote and all) gives its reason.
TEST_P(EntradasMovimento, ChequeSelection)
{
  const QDate dia(2025, 3, 10);
  Exec("INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN, DESCRICAO, CADASTRACHEQUE) VALUES (1, 'CHQ', 'Cheque', 1)");
  Exec("INSERT INTO FTB2 (CODCOLIGADA, CODTB2PCN, DESCRICAO, CADASTRACHEQUE) VALUES (1, 'D''OR', 'Dinheiro', 0)");
  ParametrosPecuno()->UsarTabOp2 = true;
  Lancamento(1, 300, dia, dia, {{"PAGREC", 2}, {"CODTB2PCN", "CHQ"}});
  Lancamento(2, 300, dia, dia, {{"PAGREC", 2}, {"CODTB2PCN", "D'OR"}});
  Lancamento(3, 300, dia, dia, {{"PAGREC", 2}, {"CODTB2PCN", "CHQ"}, {"NFOUDUP", 1}});
  Lancamento(4, 300, dia, dia, {{"PAGREC", 2}, {"CODTB2PCN", "CHQ"}});
  Abre("2.2.01");
  QList<QStringList> chamadas;
  const TdmLan::TAbreCheques abre = [&](const QStringList& L, int PagRec, int Modo) {
    chamadas << (L + QStringList{QString::number(PagRec), QString::number(Modo)});
    return true;
  };
  const auto erro = [&](bool Unico, bool TemCheques) {
    try {
      Lan->EmiteCheques(Unico, TemCheques, abre);
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  EXPECT_EQ(erro(false, true), QStringLiteral("Lançamentos já possuem cheques emitidos!"));
  EXPECT_EQ(erro(true, true), QStringLiteral("Lanc. D-1:\r\nJá possui cheque emitido!"));
  EXPECT_TRUE(chamadas.isEmpty());
  EXPECT_EQ(erro(false, false), QString());
  EXPECT_EQ(chamadas, (QList<QStringList>{{"1", "4", "2", "20"}}));
  chamadas.clear();
  ASSERT_TRUE(Lan->qLan->Locate(QStringLiteral("IDLAN"), 2));
  EXPECT_EQ(erro(true, false), QStringLiteral("Forma de cobrança não exige cadastro de cheque!"));
  ASSERT_TRUE(Lan->qLan->Locate(QStringLiteral("IDLAN"), 3));
  EXPECT_EQ(erro(true, false), QStringLiteral("Lançamento deve ser do tipo duplicata!"));
  EXPECT_TRUE(chamadas.isEmpty());
}

}  // namespace

QX_INSTANTIATE_DB_TEST(EntradasMovimento);
