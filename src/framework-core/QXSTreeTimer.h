#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>
#include <memory>
#include "ui/Forms.h"

class QAction;
class QFont;
class QObject;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// A timing marker.
class TTimerInfo {
public:
  QDateTime StartTime;
  double Total = 0;  // days
  double Percent = 0;
  int Calls = 0;
  qint64 Memory = 0;  // bytes allocated at the start; after a stop the difference − 1220

  void Start();
  // Adds the time since the last start (when later) and counts one call.
  void Stop();
  double Minutes() const { return Total * 1440.0; }
  double Seconds() const { return Total * 86400.0; }
  // Zeroes the figures.
  void Clear();
};

// Minutes and seconds as shown: two decimals, at most six digits.
QString FormatTimerFigure(double Value);
// The time of day of a total in days ("hh:mm:ss").
QString FormatTimerTime(double Days);
// Bytes the process has allocated from the heap.
qint64 HeapAllocated();

// A node of the timing tree.
struct TTimerNode {
  QString Name;
  int Level = 1;
  TTimerInfo Info;
  TTimerNode* Parent = nullptr;
  QList<TTimerNode*> Children;
};

// The timing tree: markers by name in a tree under the root "Inicio: <date and time>".
class TTreeTimer {
public:
  TTreeTimer();
  ~TTreeTimer();

  // The log file of a program: its file name with the extension replaced by "_Log.TXT".
  static QString LogFileNameOf(const QString& ProgramFile);
  QString LogFileName;
  int RunNumber = 0;
  QString Title;  // "<active form's name> - <its caption>"

  // Frees every marker and makes the root anew.
  void Reset();
  TTimerNode* Root() const { return FRoot.get(); }
  // A new marker under Parent (nullptr: the root).
  TTimerNode* AddMarker(const QString& Name, TTimerNode* Parent = nullptr);
  int MarkerCount() const { return FMarkers.size(); }
  // "Indice inválido %d" outside the list.
  QString MarkerName(int Index) const;
  TTimerNode* Marker(int Index) const;
  TTimerNode* FindMarker(const QString& Name) const;
  // The nodes below Node, depth first (Node first).
  QList<TTimerNode*> Nodes(TTimerNode* Node = nullptr) const;

  // One INI section per node with Level, Percentual, TotalTime and TotalCalls.
  void SaveIni(const QString& FileName) const;
  // Rebuilds the tree from such a file, section by section in file order.
  void LoadIni(const QString& FileName);
  // The report of "Gerar relatório".
  QStringList ReportLines(const QString& Application, const QString& UserName) const;
  // The marker report written to the log file ("Relatório antigo").
  void WriteReport() const;

  // Raised when the tree changes, for the window.
  std::function<void()> OnChange;
  // The window "Cronômetro" (hidden by Reset).
  QPointer<QWidget> Window;

private:
  std::unique_ptr<TTimerNode> FRoot;
  QList<TTimerNode*> FMarkers;  // by name, in creation order; the root first
};

// The program's timing tree.
TTreeTimer* TreeTimer();

// "Cronômetro": the markers of a timing tree in a tree and, for the selected node, a list
// with their figures; reports and marker files.
class TFrmTreeTimer : public TForm {
  Q_OBJECT
public:
  explicit TFrmTreeTimer(TTreeTimer* Timer, QWidget* Owner = nullptr);
  ~TFrmTreeTimer() override;

  // The list's columns.
  enum { colNumero, colNivel, colMarcador, colPercentual, colTempo, colSegs, colMins, colCalls, colMemLeak };

  QTreeWidget* TreeView = nullptr;
  QTreeWidget* ListView = nullptr;
  QStatusBar* StatusBar = nullptr;
  QToolBar* ToolBar = nullptr;
  QAction* acnFonte = nullptr;
  QAction* acnIdentar = nullptr;
  QAction* acnFolhas = nullptr;
  QAction* acnRelatorioAntigo = nullptr;
  QAction* acnRelatorio = nullptr;
  QAction* acnSalvar = nullptr;
  QAction* acnAbrir = nullptr;
  QAction* acnDiferenca = nullptr;

  // The tree again from the timing tree (the root selected).
  void Rebuild();
  // Lists the node of the tree item (and its children; every descendant for the root).
  void ListNode(QTreeWidgetItem* Item);
  // Sorts the list by a column: as numbers, as text (Marcador) or as times (Tempo).
  void SortBy(int Column);
  void TrocarFonte();
  void RelatorioAntigo();
  void GerarRelatorio();
  void SalvarMarcacao();
  void AbrirMarcacao();

  // File and font dialogs (an empty answer is a cancel). Tests replace them.
  static std::function<QString(QWidget* Parent, const QString& Title)> SaveFileDialog;
  static std::function<QString(QWidget* Parent, const QString& Title)> OpenFileDialog;
  static std::function<bool(QWidget* Parent, QFont& Font)> FontDialog;

private:
  TTreeTimer* FTimer;
  QHash<QTreeWidgetItem*, TTimerNode*> FNodes;
};

// The window of the program's timing tree, made on first use.
TFrmTreeTimer* TreeTimerForm();

// Opens a text file with the desktop's text editor; with Create the file is made empty
// first (an error then is ignored). A failure shows "Erro ao tentar abrir o NOTEPAD.EXE".
void WriteLogLine(const QString& FileName, bool Create);
// How a text file is opened (the desktop's editor by default); answers success.
extern std::function<bool(const QString& FileName)> OpenTextFileProc;

// A process log kept in memory and saved to its file at the end.
class TCustomLog {
public:
  virtual ~TCustomLog();
  QString Text() const { return FText; }
  QString FileName() const { return FFileName; }
  virtual void WriteLine(const QString& Line);
  // The file is the program's folder followed by FileName.
  virtual void WriteStart(const QString& FileName, const QString& Title);
  // Saves the log; with Open shows it in the text editor.
  virtual void WriteEnd(bool Open);

private:
  QString FText;
  QString FFileName;
};

// Properties by name (the object's Qt properties). Missing properties give empty results
// and are never an error.
QString GetPublishedStrProp(const QObject* Object, const QString& Name);
QObject* GetPublishedObjProp(const QObject* Object, const QString& Name);
void SetPublishedObjProp(QObject* Object, const QString& Name, QObject* Value);
void SetPublishedObjectProp(QObject* Object, const QString& Name, QObject* Value);
QVariant GetPublishedVariant(const QObject* Object, const QString& Name);
void SetPublishedProp(QObject* Object, const QString& Name, const QVariant& Value);
// The names of the object's properties; with WithEvents also its events ("On" and the
// signal's name, "clicked" giving "OnClick").
void ListPublishedProps(const QObject* Object, QStringList& List, bool WithEvents);

// Fits a window into the main window's free client area (below and above its top- and
// bottom-aligned bars).
void AjustaJanelaAreaCliente(QWidget* Window);
