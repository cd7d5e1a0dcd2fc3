/*
 * Keeps two maps filled by registration, one of object factories by type text and one of handlers
 * by assembly and name, and turns late-bound calls into THostedCall records for those handlers.
 * The dispatcher picks the argument positions by method name, fills the record and looks the
 * handler up at that moment, so a handler may be registered after its dispatcher was created. The
 * last functions pass an outcome through a small XML file in the working folder, the writer and
 * the reader agreeing on its shape.
 */
#include "HostedObjects.h"
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSaveFile>
#include <QtWidgets/QWidget>
#include <QtXml/QDomDocument>

namespace {

const QString kRuntimeVersion = QStringLiteral("v4.0.30319");

// Built on the first call, so a registration made while another file's statics are initialised
// finds the map ready.
QHash<QString, THostedObjectFactory>& Classes()
{
  static QHash<QString, THostedObjectFactory> classes;
  return classes;
}

QHash<QString, THostedHandler>& Handlers()
{
  static QHash<QString, THostedHandler> handlers;
  return handlers;
}

// Both parts go to upper case, so ("Abc.Dll", "Idle") gives "ABC.DLL|IDLE". Storing, removing and
// finding must all build their key here, or a handler would be missed.
QString HandlerKey(const QString& Assembly, const QString& Name) { return Assembly.toUpper() + u'|' + Name.toUpper(); }

// An argument past the end of the list reads as empty text, and as 0 in Int, so a short call still
// decodes.
QString Text(const QVariantList& Args, int I) { return I < Args.size() ? Args.at(I).toString() : QString(); }
int Int(const QVariantList& Args, int I) { return I < Args.size() ? Args.at(I).toInt() : 0; }

// Gives nullptr for a missing argument, for a value that holds no QObject and for an object that
// is no widget.
QWidget* Widget(const QVariantList& Args, int I)
{
  return I < Args.size() ? qobject_cast<QWidget*>(Args.at(I).value<QObject*>()) : nullptr;
}

// Takes four arguments from First on: left, top, width, height. With First = 2 they are 2 to 5,
// which is why the callers go on at 6.
QRect Area(const QVariantList& Args, int First)
{
  return QRect(Int(Args, First), Int(Args, First + 1), Int(Args, First + 2), Int(Args, First + 3));
}

class THostedDispatcher : public IHostedObject {
public:
  THostedDispatcher(const QString& Assembly, THostedLayout Layout) : FAssembly(Assembly), FLayout(Layout) {}

  QVariant Invoke(const QString& Method, const QVariantList& Args) override
  {
    THostedCall c;
    c.Method = Method;
    c.Assembly = FAssembly;
    const QString m = Method.toUpper();
    if (m == QLatin1String("IDLE")) {
      // Run throws when there is no handler; the check lets an idle call without one end quietly
      // with an invalid QVariant.
      if (IsHostedHandlerRegistered(FAssembly, Method))
        return Run(c, Method);
      return QVariant();
    }
    // The client leaves the list, so the handler's Args.at(0) is the caller's argument 1. Name
    // stays empty: the handler is found by the method's own name.
    if (m == QLatin1String("SYNCCONTEXT")) {
      c.Client = Widget(Args, 0);
      c.Args = Args.mid(1);
      return Run(c, Method);
    }
    // The three share positions 0 to 10; what follows depends on the method: a flag at 11 for
    // MigratedExecute, a namespace and a number at 11 and 12 for ExecuteZ.
    if (m == QLatin1String("MIGRATEDEXECUTE") || m == QLatin1String("EXECUTEX") || m == QLatin1String("EXECUTEZ")) {
      c.Title = Text(Args, 0);
      c.Client = Widget(Args, 1);
      c.Area = ::Area(Args, 2);
      c.ConnectionString = Text(Args, 6);
      c.CodUsuario = Text(Args, 7);
      c.ContextText = Text(Args, 8);
      c.Name = Text(Args, 9);
      c.Params = Text(Args, 10);
      if (m == QLatin1String("MIGRATEDEXECUTE"))
        c.Flag = Args.value(11).toBool();
      // Replacing Assembly changes the handler's key: Run searches under the namespace, and a
      // failed search names it in the message too.
      if (m == QLatin1String("EXECUTEZ")) {
        c.Namespace = Text(Args, 11);
        c.CodColigada = Int(Args, 12);
        c.Assembly = c.Namespace;
      }
      return Run(c, c.Name);
    }
    // Here the name comes first and there is no title or context text; the area keeps its place,
    // but 8 is now the number and 9 the parameters.
    if (m == QLatin1String("EXECUTE")) {
      c.Name = Text(Args, 0);
      c.Client = Widget(Args, 1);
      c.Area = ::Area(Args, 2);
      c.ConnectionString = Text(Args, 6);
      c.CodUsuario = Text(Args, 7);
      c.CodColigada = Int(Args, 8);
      c.Params = Text(Args, 9);
      return Run(c, c.Name);
    }
    // Only argument 0 depends on the layout: the title for hlFramework, otherwise the client
    // widget.
    if (m == QLatin1String("EXECUTEMETHOD") || m == QLatin1String("EXECUTEMETHOD2")) {
      if (FLayout == hlFramework)
        c.Title = Text(Args, 0);
      else
        c.Client = Widget(Args, 0);
      c.ConnectionString = Text(Args, 1);
      c.CodUsuario = Text(Args, 2);
      c.ContextText = Text(Args, 3);
      // Argument 4 arrives twice, as Name and as Args.at(0). A call with "Calc" at 4 and 5 at
      // position 5 gives Name "Calc" and Args ["Calc", 5].
      c.Args = Args.mid(4);
      c.Name = Text(Args, 4);
      return Run(c, c.Name);
    }
    throw Exception(QStringLiteral("Método \"%1\" desconhecido no objeto \"%2\".").arg(Method, FAssembly));
  }

private:
  // Searches by the record's assembly rather than FAssembly, since ExecuteZ may have changed it.
  // What the handler throws passes through to the caller of Invoke.
  static QVariant Run(const THostedCall& Call, const QString& Name)
  {
    const auto it = Handlers().constFind(HandlerKey(Call.Assembly, Name));
    if (it == Handlers().constEnd())
      throw EHostedActionNotFound(Call.Assembly, Name);
    const THostedHandler handler = it.value();  // the handler may unregister itself
    return handler(Call);
  }

  QString FAssembly;
  THostedLayout FLayout;
};

}  // namespace

QString HostedRuntimeVersion() { return kRuntimeVersion; }

// Compares only, loading nothing: the version must match exactly, while the flavour may be in any
// case.
bool BindHostedRuntime(const QString& Version, const QString& Flavour)
{
  return Version == kRuntimeVersion && (Flavour.compare(QLatin1String("wks"), Qt::CaseInsensitive) == 0 ||
                                        Flavour.compare(QLatin1String("svr"), Qt::CaseInsensitive) == 0);
}

void RegisterHostedClass(const QString& TypeText, THostedObjectFactory Factory)
{
  Classes().insert(TypeText.toUpper(), std::move(Factory));
}

void UnregisterHostedClass(const QString& TypeText) { Classes().remove(TypeText.toUpper()); }

// Runs the registered factory on each call, so whether callers get a new object or a shared one is
// the factory's choice.
std::shared_ptr<IHostedObject> CreateHostedObject(const QString& TypeText)
{
  const auto it = Classes().constFind(TypeText.toUpper());
  return it == Classes().constEnd() ? nullptr : it.value()();
}

void RegisterHostedHandler(const QString& Assembly, const QString& Name, THostedHandler Handler)
{
  Handlers().insert(HandlerKey(Assembly, Name), std::move(Handler));
}

void UnregisterHostedHandler(const QString& Assembly, const QString& Name)
{
  Handlers().remove(HandlerKey(Assembly, Name));
}

bool IsHostedHandlerRegistered(const QString& Assembly, const QString& Name)
{
  return Handlers().contains(HandlerKey(Assembly, Name));
}

// The name fills %1 and the assembly %2, the reverse of the parameters. Passing both to one arg()
// call keeps a "%2" inside the name from being replaced.
EHostedActionNotFound::EHostedActionNotFound(const QString& Assembly, const QString& Name)
    : Exception(QStringLiteral("A ação \"%1\" de \"%2\" não está disponível nesta instalação.").arg(Name, Assembly))
{}

std::shared_ptr<IHostedObject> NewHostedDispatcher(const QString& Assembly, THostedLayout Layout)
{
  return std::make_shared<THostedDispatcher>(Assembly, Layout);
}

// Asked anew each time, so a change of the working folder between writing and reading a result
// makes the reader look elsewhere.
QString HostedWorkFolder() { return QDir::currentPath(); }

void WriteHostedResult(const QString& FileName, const QString& Outcome)
{
  QDomDocument doc;
  doc.appendChild(
      doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
  QDomElement root = doc.createElement(QStringLiteral("Retorno"));
  QDomElement item = doc.createElement(QStringLiteral("Resultado"));
  // As a text node the outcome may hold "<" or "&"; they are escaped on writing and restored by
  // the reader.
  item.appendChild(doc.createTextNode(Outcome));
  root.appendChild(item);
  doc.appendChild(root);

  // The content goes to a temporary file that takes the final name only in commit(); leaving by an
  // exception keeps an earlier result as it was.
  QSaveFile f(QDir(HostedWorkFolder()).filePath(FileName));
  if (!f.open(QIODevice::WriteOnly))
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(f.fileName()));
  // Set before the content is written, so the text is not first stored under wider permissions.
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // The result needs no test here: QSaveFile remembers a failed write and commit() then returns
  // false.
  f.write(doc.toByteArray());
  if (!f.commit())
    throw Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(f.fileName()));
}

QString ReadHostedResult(const QString& FileName)
{
  QFile f(QDir(HostedWorkFolder()).filePath(FileName));
  if (!f.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(f.fileName()));
  QDomDocument doc;
  QString error;
  int line = 0, column = 0;
  if (!doc.setContent(&f, &error, &line, &column))
    throw Exception(QStringLiteral("Erro no arquivo \"%1\" (linha %2, coluna %3): %4")
                        .arg(f.fileName())
                        .arg(line)
                        .arg(column)
                        .arg(error));
  // the first node after the declaration
  QDomNode first = doc.firstChild();
  // QDom gives the XML declaration as a processing instruction, so the document's first child is
  // usually not the root.
  while (!first.isNull() && first.isProcessingInstruction())
    first = first.nextSibling();
  if (first.isNull())
    return QString();
  const QDomNode child = first.firstChild();
  // An element gives all the text below it, another node its own value:
  // <Retorno><Resultado>OK</Resultado></Retorno> and <Retorno>OK</Retorno> both read as "OK". A
  // root without children gives an empty string.
  return child.isNull() ? QString() : child.toElement().isNull() ? child.nodeValue() : child.toElement().text();
}
