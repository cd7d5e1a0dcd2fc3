/*
 * Sends one report mail per item and records each outcome. Execute stores the run's settings and
 * lets the progress object call SendItem for each index. SendItem has the callback fill FParams,
 * gets the report through ReportMailGenerator and mails it with TSrvMail. Errors while producing
 * or sending become log text, so the next item still runs. FIndex ties these steps together: it is
 * the current item during the run and -1 outside it.
 */
#include "QXSSendEmail.h"
#include "PLMailMgr.h"
#include "PlenorbQX.h"
#include "QXSContext.h"
#include "QXSProgress.h"
#include "QXSTextEditor.h"
#include "core/Exception.h"
#include "os/OsInfo.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

TReportMailGenerator ReportMailGenerator;

namespace {
QString Now() { return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")); }
}  // namespace

TSendEmail::TSendEmail() = default;
TSendEmail::~TSendEmail() = default;

QString TSendEmail::CurrentItem() const
{
  if (FIndex < 0 || FIndex >= FItems.size())
    throw EListError(QStringLiteral("Registro usado fora do Loop "));
  return FItems.at(FIndex);
}

// Has its own range check because the data list is set separately and may be shorter than the item
// list.
QString TSendEmail::CurrentItemData() const
{
  if (FIndex < 0 || FIndex >= FItemData.size())
    throw EListError(QStringLiteral("Registro usado fora do Loop "));
  return FItemData.at(FIndex);
}

QString TSendEmail::AttachmentFileName(const QString& Name)
{
  QString base = Name;
  for (QChar c : QStringLiteral("\\/:*?<>|"))
    base.replace(c, u' ');
  const QDir dir(QxProgramDir());
  // A name counts as taken with any extension too, because the generator may add its own. "Folha
  // 01/24" becomes "Folha 01 24"; if "Folha 01 24.pdf" exists, the next try is "Folha 01 241".
  // After 255 numbers the search gives up with an exception.
  auto taken = [&](const QString& N) {
    return QFile::exists(dir.filePath(N)) ||
           !dir.entryList({N + QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty();
  };
  if (!taken(base))
    return dir.filePath(base);
  for (int i = 1; i <= 255; ++i)
    if (!taken(base + QString::number(i)))
      return dir.filePath(base + QString::number(i));
  throw Exception(QStringLiteral("Não foi possível gerar o arquivo %1 para ser anexado ao e-mail").arg(base));
}

void TSendEmail::Execute(const QString& ReportCompany, int ReportId, const QString& AttachmentName, int OutputKind,
                         const QStringList* Items, const QStringList* ItemData)
{
  TQXSProgress progress;
  progress.SetCaption(Caption.isEmpty() ? QStringLiteral("Enviando e-Mails. Aguarde...") : Caption);
  FLog.clear();
  FSent.clear();
  FLog << QStringLiteral("Log do envio de e-mails ") << QStringLiteral("Data: %1").arg(Now());
  FReportCompany = ReportCompany;
  // FReportId starts at 0, so -1 makes sense only after a run that gave a real id.
  if (ReportId != -1)
    FReportId = ReportId;
  FAttachmentName = AttachmentName;
  FOutputKind = OutputKind;
  if (Items)
    FItems = *Items;
  if (ItemData)
    FItemData = *ItemData;
  FLog << QStringLiteral("Total: %1").arg(FItems.size()) << QString();
  progress.OnExecute = [this, &progress](QObject*) {
    progress.SetMax(FItems.size());
    for (int i = 0; i < FItems.size(); ++i) {
      SendItem(i);
      progress.SetPosition(1);
    }
  };
  try {
    progress.Execute();
  } catch (...) {
    // Reset on failure as well, so that CurrentItem raises its error after the run instead of
    // returning the last item.
    FIndex = -1;
    throw;
  }
  FIndex = -1;
  if (ShowLog)
    EditTextDialog(FLog, true, QStringLiteral("Log de e-mails enviados "), true);
}

void TSendEmail::SendItem(int Index)
{
  FIndex = Index;
  FParams.clear();
  const QString item = FItems.at(Index);
  const int semi = item.indexOf(u';');
  // Everything after the first semicolon is the address, further semicolons included. An item
  // without one has an empty address and is logged as an error.
  const QString address = semi >= 0 ? item.mid(semi + 1) : QString();
  QString result;
  QString file;
  // Runs with FIndex already set, so the callback can use CurrentItem, and it runs even for items
  // without an address. It stands outside the try below, so an exception from it is not turned
  // into a log entry.
  if (FCallback)
    FCallback(this, FParams);
  if (address.trimmed().isEmpty() || address.trimmed() == u"SEM EMAIL") {
    result = QStringLiteral("ERRO - Não tem email cadastrado");
  } else {
    try {
      // Created inside the try, so a failure to set up the mail object is logged for this item
      // like any other.
      TSrvMail mail(PlenorbContext ? PlenorbContext->GetText() : QString());
      QStringList body;
      QStringList attachments;
      if (FOutputKind == 2) {
        if (!ReportMailGenerator.Gravar)
          throw Exception(QStringLiteral("Gerador de relatórios não disponível"));
        ReportMailGenerator.Gravar(FReportCompany, FReportId, FParams, body);
      } else {
        if (!ReportMailGenerator.Executar)
          throw Exception(QStringLiteral("Gerador de relatórios não disponível"));
        file = AttachmentFileName(FAttachmentName);
        const QString written = ReportMailGenerator.Executar(FReportCompany, FReportId, FParams, file);
        // The generator may have added an extension, as in "Folha" to "Folha.pdf". From here on
        // file must be the real name, because it is attached, quoted in the body and deleted at
        // the end.
        if (!written.isEmpty())
          file = written;
        attachments << file;
        body << QString() << QStringLiteral("Informações contidas no anexo: %1").arg(QFileInfo(file).fileName());
      }
      // The inner try keeps EMailNaoGravado from the outer handlers, which would log a delivered
      // mail as an error.
      try {
        if (SenderEMail.isEmpty())
          mail.SendMailFrom(mskUsuario, PlenorbQX()->CodSistema, address, QString(), QString(), Subject, &body, false,
                            &attachments);
        else
          mail.SendMail(PlenorbQX()->CodSistema, SenderName, SenderEMail, address, QString(), QString(), Subject, &body,
                        false, &attachments);
        result = QStringLiteral("SUCESSO - Email enviado com sucessso.\r\nData: %1").arg(Now());
      } catch (const EMailNaoGravado& e) {
        // the mail went out; only its log failed
        result = QStringLiteral("SUCESSO - Email enviado com sucessso.\r\nData: %1").arg(Now()) +
                 QStringLiteral("\r\n") + e.Message();
      }
    } catch (const Exception& e) {
      result = QStringLiteral("ERRO - Não foi possível o envio.\r\nMensagem de erro: \r\n%1").arg(e.Message());
    } catch (const std::exception& e) {
      result = QStringLiteral("ERRO - Não foi possível o envio.\r\nMensagem de erro: \r\n%1")
                   .arg(QString::fromUtf8(e.what()));
    }
  }
  // The start of the result text decides whether the item counts as sent, so each success message
  // must begin with "SUCESSO".
  if (result.startsWith(QLatin1String("SUCESSO")))
    FSent << Index;
  FLog << QString(60, u'-') << QStringLiteral(">> %1  - Email: %2").arg(Index).arg(address) << result << QString();
  // The attachment serves this item alone. Removing it also frees the name, so the next item need
  // not take a numbered one.
  if (!file.isEmpty())
    QFile::remove(file);
  // Lets windows repaint between mails. Event handlers that run here still see this item as the
  // current one.
  QCoreApplication::processEvents();
}
