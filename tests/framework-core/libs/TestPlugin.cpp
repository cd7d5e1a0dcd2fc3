// A plug-in library as a separately built add-on would be: it answers RegisterPlugin and
// declares three commands. QX_TEST_PLUGIN_MODE picks a failure: "nenhum" (no object),
// "recusa" (Initialize refuses), "falha" (a failure while its commands are read).
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include <QtCore/QVariant>

namespace {

QByteArray Mode() { return qgetenv("QX_TEST_PLUGIN_MODE"); }

class TTestPlugin : public TPluginObject {
public:
  QString GetIdentification() override { return QStringLiteral("Plug-in de teste"); }

  bool Initialize(TPluginEnvironment Environment, const QString& FileName) override
  {
    FEnvironment = Environment;
    FFileName = FileName;
    // a command of its own, through the list it was handed
    Environment.Commands->Add(QStringLiteral("Próprio"), QStringLiteral("ccOnProprio"), 0, 7,
                              [](QObject* Param) { Param->setProperty("Proprio", true); });
    return Mode() != "recusa";
  }

  void Finalize() override {}

  int GetCommandCount() override { return 3; }

  void GetCommand(int Index, QString& Caption, QString& Hint, TBitmapHandle& Bitmap, bool& Process, int& Tag,
                  TNotifyEvent& Event) override
  {
    if (Mode() == "falha" && Index == 1)
      throw Exception(QStringLiteral("Comando inválido"));
    Bitmap = TBitmapHandle(100 + Index);
    Tag = Index;
    Process = Index != 2;
    switch (Index) {
    case 0:
      Caption = QStringLiteral("Teste");
      Hint = QStringLiteral("ccOnTeste");
      Event = [this](QObject* Param) {
        Param->setProperty("Executado", Param->property("Executado").toInt() + 1);
        Param->setProperty("Arquivo", FFileName);
        Param->setProperty("Coligada", FEnvironment.CurrentCompany->CodColigada);
      };
      break;
    case 1:
      Caption = QStringLiteral("Teste");
      Hint = QStringLiteral("ccOnFalha");
      Event = [](QObject*) { throw Exception(QStringLiteral("Falha no plug-in")); };
      break;
    default:
      Caption = QStringLiteral("Oculto");
      Hint = QStringLiteral("ccOnOculto");
      Event = [](QObject*) {};
      break;
    }
  }

private:
  TPluginEnvironment FEnvironment{};
  QString FFileName;
};

}  // namespace

extern "C" Q_DECL_EXPORT TPluginObject* RegisterPlugin()
{
  if (Mode() == "nenhum")
    return nullptr;
  return new TTestPlugin;
}
