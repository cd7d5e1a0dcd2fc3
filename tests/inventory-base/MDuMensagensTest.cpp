/*
 * Checks which boxes the message helpers show and how a database engine error is turned into text.
 * The answers are queued in a scripted UI before the first call, each box takes the next one, and
 * the recorded boxes are compared by position afterwards.
 */
#include "MDuMensagens.h"
#include "UiScript.h"
#include "core/Exception.h"
#include <gtest/gtest.h>

namespace {

// Each box has its kind and buttons; an engine error is spelt out error by error.
TEST(ModuleMessages, BoxesAndEngineErrors)
{
  qxui::Script script;
  script.Answer(mrOk);
  // The one answer that differs shows that the confirmation returns what was chosen rather than a
  // fixed mrOk.
  script.Answer(mrNo);
  script.Answer(mrOk);
  script.Answer(mrOk);
  script.Answer(mrOk);
  EXPECT_EQ(MensagemErro(QStringLiteral("e")), mrOk);
  EXPECT_EQ(ConfirmaMensagem(QStringLiteral("c")), mrNo);
  EXPECT_EQ(MensagemInformacao(QStringLiteral("i")), mrOk);
  EXPECT_EQ(MensagemAviso(QStringLiteral("a")), mrOk);
  const EDBEngineError erro(DbiErr::KeyViol, QStringLiteral("Violação de chave"),
                            {{DbiErr::KeyViol, 19, QString(), QStringLiteral("chave %1 repetida")},
                             {DbiErr::GeneralSQL, 0, QString(), QStringLiteral("geral")}});
  EXPECT_EQ(MensagemErroComOriginal(QStringLiteral("Não gravou."), erro), mrOk);
  const struct {
    TMsgDlgType Tipo;
    TMsgDlgButtons Botoes;
  } esperados[] = {
      {mtError, mbOK}, {mtConfirmation, mbYes | mbNo}, {mtInformation, mbOK}, {mtWarning, mbOK}, {mtError, mbOK}};
  ASSERT_EQ(script.Shown().size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(script.Shown().at(i).Type, esperados[i].Tipo) << i;
    EXPECT_EQ(script.Shown().at(i).Buttons, esperados[i].Botoes) << i;
  }
  // The sub code is the low byte of the error code: 9729 = 38 * 256 + 1 gives 1, and 13059 = 51 *
  // 256 + 3 gives 3. The "%1" inside the engine's message has to survive, so the text must not
  // pass through another placeholder substitution.
  const QString detalhe = QStringLiteral(
      " Foram encontrados 2 erros. \r\n Erro 0: cod. erro: 9729 mensagem: chave %1 repetida erro nativo: 19 sub "
      "código: 1\r\n Erro 1: cod. erro: 13059 mensagem: geral erro nativo: 0 sub código: 3");
  EXPECT_EQ(TextoErroBanco(erro), detalhe);
  EXPECT_EQ(script.Shown().at(4).Text, QStringLiteral("Não gravou.\r\nMensagem original: \r\n") + detalhe);
  // An exception that is not an engine error yields its bare message, without the count header.
  EXPECT_EQ(TextoErroBanco(Exception(QStringLiteral("simples"))), QStringLiteral("simples"));
}

}  // namespace
