/*
 * Inserts rows of rights into TUSRTMV and asks TPermissTMvUsr whether an operation word is allowed
 * for a movement type. The static TemPermissao is tested as a function of the word, the type's row
 * and the printed and mailed marks; the object form is tested by calling Carrega twice on one
 * instance. The session user ANA and company 1 select the row, so each test prepares rights for a
 * type first and asks afterwards.
 */
#include "MovimentoFixture.h"
#include "MDPermissTMvUsr.h"

namespace {

// Adds nothing to the session fixture; the separate name lets these tests be instantiated as a
// suite of their own at the end.
class PermissTMvUsrDb : public MovimentoSession {};

struct CasoDireito {
  const char* Nome;
  QMap<QString, QVariant> Direitos;  // empty: no row
  QString Operacao;
  // A number and not a bool, because just 1 counts as printed: with ALTERAR alone, 1 refuses the
  // change and 2 allows it.
  int Impresso;
  int EmailEnviado;
  bool Esperado;
};

TEST_P(PermissTMvUsrDb, AnswersEachWordFromItsRight)
{
  const QMap<QString, QVariant> nenhum;
  const CasoDireito casos[] = {
      {"no row denies consulting", nenhum, OpMov::Consultar, 0, 0, false},
      {"no row denies printing", nenhum, OpMov::Imprimir, 0, 0, false},
      {"no row denies inserting", nenhum, OpMov::Incluir, 0, 0, false},
      {"a check word no right governs", nenhum, OpMov::CorrigirTributos, 0, 0, true},
      {"change of a printed movement", {{"ALTERAR", 1}}, OpMov::Alterar, 1, 0, false},
      {"printed 2 is not printed", {{"ALTERAR", 1}}, OpMov::Alterar, 2, 0, true},
      {"change after printing granted", {{"ALTERAR", 1}, {"ALTERARDEPOISIMP", 1}}, OpMov::Alterar, 1, 0, true},
      {"change of a mailed movement", {{"ALTERAR", 1}, {"ALTERARDEPOISIMP", 1}}, OpMov::Alterar, 0, 1, false},
      {"delete of a mailed movement", {{"EXCLUIR", 1}, {"ALTERARDEPOISIMP", 1}}, OpMov::Excluir, 1, 1, false},
      {"delete after mail granted",
       {{"EXCLUIR", 1}, {"ALTERARDEPOISIMP", 1}, {"ALTERARDEPOISEMAIL", 1}},
       OpMov::Excluir,
       1,
       1,
       true},
      {"NULL denies", {{"CONTABILIZAR", QVariant()}}, OpMov::GerarContabilidade, 0, 0, false},
      {"2 denies", {{"CONTABILIZAR", 2}}, OpMov::ExcluirContabilidade, 0, 0, false},
      {"1 grants", {{"CONTABILIZAR", 1}}, OpMov::GerarContabilidade, 0, 0, true},
      {"loss is cancelling", {{"CANCELAR", 1}}, OpMov::LancarComoPerda, 0, 0, true},
      {"inactivating is activating", {{"ATIVAR", 1}}, OpMov::Inativar, 0, 0, true},
      {"mail", {{"EMAIL", 1}}, OpMov::EnviarEmail, 0, 0, true},
      {"mail denied", {{"ALTERAR", 1}}, OpMov::EnviarEmail, 0, 0, false},
      {"billing insert", {{"INCLUIRPORFAT", 1}}, OpMov::IncluirPorFaturamento, 0, 0, true},
      {"billing insert is not insert", {{"INCLUIR", 1}}, OpMov::IncluirPorFaturamento, 0, 0, false},
      {"financial entries", {{"LANCAR", 1}}, OpMov::GerarPecuno, 0, 0, true},
      {"reversal", {{"ESTORNARCONTAB", 1}}, OpMov::EstornarContabilidade, 0, 0, true},
  };
  int tipo = 0;
  for (const CasoDireito& c : casos) {
    SCOPED_TRACE(c.Nome);
    // Gives each case its own type code, 2.1.01 for the first and 2.1.02 for the second, so no
    // case meets the rights of an earlier one and nothing has to be deleted in between.
    const QString cod = QStringLiteral("2.1.%1").arg(++tipo, 2, 10, QChar(u'0'));
    if (!c.Direitos.isEmpty())
      InsereDireitos(cod, c.Direitos);
    EXPECT_EQ(TPermissTMvUsr::TemPermissao(c.Operacao, cod, c.Impresso, c.EmailEnviado), c.Esperado);
  }
}

TEST_P(PermissTMvUsrDb, OnlyTheSessionUserAndCompanyCountAndEveryCallReadsAgain)
{
  // ANA is a supervisor: without a row of her own she gets nothing
  TodosDireitos(QStringLiteral("2.1.01"), QStringLiteral("BETO"));
  // With ANA's right in company 2 and BETO's rights on the same type, a lookup that left out the
  // user or the company would answer true.
  Insere(QStringLiteral("TUSRTMV"), {{"CODCOLIGADA", 2}, {"CODTMV", "2.1.01"}, {"CODUSUARIO", "ANA"}, {"FATURAR", 1}});
  EXPECT_FALSE(TPermissTMvUsr::TemPermissao(OpMov::Faturar, QStringLiteral("2.1.01"), 0, 0));

  InsereDireitos(QStringLiteral("2.1.01"), {{"FATURAR", 1}});
  EXPECT_TRUE(TPermissTMvUsr::TemPermissao(OpMov::Faturar, QStringLiteral("2.1.01"), 0, 0));
  // Plain SQL changes the row and no cache is emptied, so an answer kept from the call before
  // would still be true.
  Exec("UPDATE TUSRTMV SET FATURAR = 0 WHERE CODUSUARIO = 'ANA' AND CODCOLIGADA = 1");
  EXPECT_FALSE(TPermissTMvUsr::TemPermissao(OpMov::Faturar, QStringLiteral("2.1.01"), 0, 0));
}

TEST_P(PermissTMvUsrDb, AReloadForATypeWithoutARowKeepsNothing)
{
  TodosDireitos(QStringLiteral("2.1.01"));
  TPermissTMvUsr d(QStringLiteral("Global.CodColigada=1\nGlobal.CodUsuario=ANA\n"), Main.get());
  d.Carrega(QStringLiteral("2.1.01"));
  // Proves that the first load set the rights; without this the falses after the second load would
  // show nothing.
  EXPECT_TRUE(d.ALTERAR());
  EXPECT_TRUE(d.EMAIL());
  EXPECT_TRUE(d.ALTERARDEPOISEMAIL());
  d.Carrega(QStringLiteral("2.1.02"));
  for (bool b : {d.INCLUIR(), d.ALTERAR(), d.EXCLUIR(), d.CANCELAR(), d.LANCAR(), d.FATURAR(), d.ATIVAR(), d.IMPRIMIR(),
                 d.ALTERARDEPOISIMP(), d.REABRIR(), d.CONSULTAR(), d.COPIAR(), d.CONTABILIZAR(), d.REIMPRIMIR(),
                 d.ESTORNARCONTAB(), d.INCLUIRPORFAT(), d.ALTERARDEPOISEMAIL(), d.EMAIL()})
    EXPECT_FALSE(b);
}

TEST_P(PermissTMvUsrDb, AWordNoCheckKnowsIsAProgrammingError)
{
  // With all rights granted, the exception can come from the word alone and not from a missing
  // right.
  TodosDireitos(QStringLiteral("2.1.01"));
  // words are compared with their case
  for (const QString& w : {QStringLiteral("Enviar e-mail"), QStringLiteral("Alterar"), QStringLiteral("apagar")}) {
    SCOPED_TRACE(w.toStdString());
    EXPECT_THROW(TPermissTMvUsr::TemPermissao(w, QStringLiteral("2.1.01"), 0, 0), EOperacaoMovimentoDesconhecida);
  }
}

QX_INSTANTIATE_DB_TEST(PermissTMvUsrDb);

}  // namespace
