/*
 * Shows the module's message boxes and turns exceptions into text for them.
 * MensagemErroComOriginal joins the pieces: TextoErroBanco extracts the text,
 * TextoComMensagemBanco puts it under the heading and MensagemErro displays it.
 */
#include "MDuMensagens.h"
#include "core/Exception.h"
#include "ui/Dialogs.h"

int MensagemErro(const QString& Texto) { return MessageDlg(Texto, mtError, mbOK); }

int ConfirmaMensagem(const QString& Texto) { return MessageDlg(Texto, mtConfirmation, mbYes | mbNo); }

int MensagemInformacao(const QString& Texto) { return MessageDlg(Texto, mtInformation, mbOK); }

int MensagemAviso(const QString& Texto) { return MessageDlg(Texto, mtWarning, mbOK); }

int MensagemErroComOriginal(const QString& Texto, const std::exception& E)
{
  return MensagemErro(TextoComMensagemBanco(Texto, TextoErroBanco(E)));
}

QString TextoComMensagemBanco(const QString& Texto, const QString& Mensagem)
{
  return Texto + QStringLiteral("\r\nMensagem original: \r\n") + Mensagem;
}

QString TextoErroBanco(const std::exception& E)
{
  // The engine error is tested first because only it carries a list of errors; the other branches
  // return a single message.
  const auto* banco = dynamic_cast<const EDBEngineError*>(&E);
  if (!banco) {
    if (const auto* e = dynamic_cast<const Exception*>(&E))
      return e->Message();
    return QString::fromLocal8Bit(E.what());
  }
  const QList<TDBError>& erros = banco->Errors();
  QString t = QStringLiteral(" Foram encontrados %1 erros. ").arg(erros.size());
  for (int i = 0; i < erros.size(); ++i) {
    // Errors are numbered from 0 in the text, although the count above is the full total. A code
    // of 9729 (0x2601) shows sub code 1.
    const TDBError& e = erros.at(i);
    // the sub code is the low byte of the engine code
    t += QStringLiteral("\r\n Erro ") + QString::number(i) + QStringLiteral(": cod. erro: ") +
         QString::number(e.ErrorCode) + QStringLiteral(" mensagem: ") + e.Message + QStringLiteral(" erro nativo: ") +
         QString::number(e.NativeError) + QStringLiteral(" sub código: ") + QString::number(e.ErrorCode & 0xFF);
  }
  return t;
}
