#pragma once
#include "core/Exception.h"
#include "os/Registry.h"
#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

class QBuffer;
class QObject;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TDataSet;
class TField;
class TObject;
class TStringList;

// Date macros: a head "$Hoje", "$NaSemana", "$NoMes", "$NoAno" (any letter case) or a date
// in the short date format, and an optional tail: a signed whole number of days, weeks,
// months or years ("$Hoje-1", "$NoMes + 2"). The range is half-open: [FromDate, ToDate).
// A malformed tail or head raises EConvertError.
void DateMacroRange(const QString& Text, QDate& FromDate, QDate& ToDate);
void DateMacroRange(const QString& Text, QDate& FromDate, QDate& ToDate, const QDate& Today);
// SQL condition comparing FieldName with the range of the macro; the dates are written
// with DateFormat (letters as the Delphi date formats: d dd m mm mmm mmmm yy yyyy ...)
// inside single quotes. Operators "=", "<>", ">", "<", ">=", "<="; any other raises
// "Expressão inválida: <field> <operator> <value>".
QString DateMacroToSQL(const QString& FieldName, const QString& Operator, const QString& Value,
                       const QString& DateFormat);
QString DateMacroToSQL(const QString& FieldName, const QString& Operator, const QString& Value,
                       const QString& DateFormat, const QDate& Today);

// Dates.
QDate GetCurrentDate();
QDateTime GetCurrentDateTime();  // milliseconds 0
QDateTime StripMilliseconds(const QDateTime& DateTime);
int YearOfDate(const QDate& Date);
int DayOfDate(const QDate& Date);
// Months of D1 less months of D2, days ignored (later date first for a positive count).
int MonthsBetween(const QDate& D1, const QDate& D2);
// Blocks the thread for the given time.
void Delay(int Milliseconds);

// Text.
// Replaces the first occurrence of Search again and again, searching from the start
// each time, until none is left.
QString StringReplaceAll(const QString& S, const QString& Search, const QString& Replacement);
// 1-based position of the last occurrence of Sub in S ignoring letter case; 0 when none.
int LastPosText(const QString& Sub, const QString& S);
// Head := the text before the first Ch, S := the text after it; without Ch, Head is
// empty and S unchanged.
void SplitAtChar(QString& S, QChar Ch, QString& Head);
bool StartsWithText(const QString& S, const QString& Prefix);
QVariant IIfVariant(bool Condition, const QVariant& A, const QVariant& B);
// The object held by the property PropName of Instance; null when there is no such
// property or it holds no object.
QObject* GetObjectPropValue(const QObject* Instance, const QString& PropName);
// The text of the string property PropName; false and empty when there is none.
bool GetStrPropValue(const QObject* Instance, const QString& PropName, QString& Text);

// Versions "major.minor.release.build"; each part is the number of its digits.
void SplitVersion(const QString& Version, int& Major, int& Minor, int& Release, int& Build);
// -1, 0 or 1: major and minor; with Depth 1 or 2 also release; with Depth 2 also build.
int CompareVersions(const QString& A, const QString& B, int Depth);

// Registry.
// The string value Name of Key under RootKey; empty when the key or the value is missing.
QString ReadRegistryString(const QString& Key, const QString& Name, HKEY RootKey);
// Writes the value, creating the key when missing.
void WriteRegistryString(const QString& Key, const QString& Name, const QString& Value, HKEY RootKey);
// The installed data-access version; "0.0.0.0" when unknown.
QString GetMDACVersion();

// Files and folders.
// Deletes every file matching the mask in the mask's folder; single failures are ignored.
void DeleteFiles(const QString& Mask);
bool PathExists(const QString& Path);
// A new folder "<program folder>_tp<tick count, 10 digits>.TRV"; raises
// "Erro na criação do diretório <name>" when it cannot be created.
void CreateTempWorkDir(QString& Dir);
// Deletes the files of the folder and the folder; raises "Erro na exclusão do diretório <name>".
void RemoveWorkDir(const QString& Dir);
// The temporary folder, ending with "/".
QString GetTempDir();
// An empty new file in Dir (the temporary folder when empty) named after the first three
// characters of Prefix; raises "Erro na criação de arquivo temporário." on failure.
QString CreateTempFile(const QString& Prefix, const QString& Dir = QString());
QString CreateTempFileName(const QString& Prefix, const QString& Dir = QString());

// Pictures: bitmaps are BMP file images, JPEGs JFIF images. A picture that cannot be
// read raises EInvalidGraphic.
class EInvalidGraphic : public Exception {
public:
  using Exception::Exception;
};
QByteArray BitmapToJPEG(const QByteArray& Bitmap);
QByteArray JPEGToBitmap(const QByteArray& JPEG);  // a 24-bit bitmap
// The picture held in the stream replaced by its other form; the stream is left open at 0.
void BitmapStreamToJPEG(QBuffer& Stream);
void JPEGStreamToBitmap(QBuffer& Stream);
// Graphic and JPEG blob fields. A field that is empty (or no field) holds no picture:
// nothing is written, converted or loaded. A field that is not a blob field raises.
// The picture of a graphic field (a bitmap) written to Stream as JPEG at its position.
void SaveFieldAsJPEG(TField* Field, QBuffer& Stream);
// The field's bitmap replaced by its JPEG form (the dataset must be editing); a field that
// already holds a JPEG stays as it is.
void ConvertFieldToJPEG(TField* Field);
// A JPEG blob field read into Bitmap (a 24-bit bitmap file image).
void LoadJPEGFieldIntoBitmap(TField* Field, QByteArray& Bitmap);

// Lists holding objects.
// Frees the object of every entry, from the last to the first (an object held twice is
// freed once), then clears the list. A null list is left alone.
void FreeStringListObjects(TStringList* List);
// Frees the objects of the entries, then the list, and sets List to null.
void FreeStringsObjectsAndNil(TStringList*& List);

// Tree views. The tree is reached through TTreeFill, which TTreeWidgetFill implements
// over a QTreeWidget. A node may hold a data object (not owned by the tree).
class TTreeFill {
public:
  using TNode = void*;  // nullptr: no node
  virtual ~TTreeFill() = default;
  // A new last child of Parent (a top node when Parent is nullptr) with the caption Text.
  virtual TNode AddChild(TNode Parent, const QString& Text) = 0;
  virtual void SetImageIndexes(TNode Node, int ImageIndex, int SelectedIndex) = 0;
  virtual int NodeLevel(TNode Node) const = 0;  // 0 for a top node
  virtual bool Sorted() const = 0;
  virtual void SetSorted(bool Value) = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The children of Parent in order (the top nodes when Parent is nullptr).
  virtual QList<TNode> Children(TNode Parent) const = 0;
  virtual TObject* NodeData(TNode Node) const = 0;
  virtual void SetNodeData(TNode Node, TObject* Data) = 0;
  // Removes the node with its children (their data objects are not touched).
  virtual void DeleteNode(TNode Node) = 0;
  virtual void Clear() = 0;
  // Detaches (true) or puts back (false) the tree's change handler; gives the state before.
  virtual bool SetChangeBlocked(bool Value) = 0;
};

// TTreeFill over a QTreeWidget: nodes are its items, captions column 0; the data object
// and the image indexes are kept in the item's roles below. The change handler is every
// signal of the widget itself (currentItemChanged, itemSelectionChanged ...).
class TTreeWidgetFill : public TTreeFill {
public:
  static constexpr int DataRole = 0x0100;  // Qt::UserRole
  static constexpr int ImageIndexRole = DataRole + 1;
  static constexpr int SelectedIndexRole = DataRole + 2;
  explicit TTreeWidgetFill(QTreeWidget* Tree) : FTree(Tree) {}
  QTreeWidget* Tree() const { return FTree; }
  static QTreeWidgetItem* Item(TNode Node) { return static_cast<QTreeWidgetItem*>(Node); }
  static TObject* ItemData(const QTreeWidgetItem* Item);
  static void SetItemData(QTreeWidgetItem* Item, TObject* Data);

  TNode AddChild(TNode Parent, const QString& Text) override;
  void SetImageIndexes(TNode Node, int ImageIndex, int SelectedIndex) override;
  int NodeLevel(TNode Node) const override;
  bool Sorted() const override;
  void SetSorted(bool Value) override;
  void BeginUpdate() override;
  void EndUpdate() override;
  QList<TNode> Children(TNode Parent) const override;
  TObject* NodeData(TNode Node) const override;
  void SetNodeData(TNode Node, TObject* Data) override;
  void DeleteNode(TNode Node) override;
  void Clear() override;
  bool SetChangeBlocked(bool Value) override;

private:
  QTreeWidget* FTree;
  int FUpdating = 0;
  bool FUpdatesWereEnabled = true;
};

// With the tree's updates suspended, frees the data object of every node, then removes
// all nodes while the change handler is detached (put back afterwards).
void FreeTreeViewData(TTreeFill& Tree);
void FreeTreeViewData(QTreeWidget* Tree);
// Frees the node's data object and those of its children (depth first) and deletes the
// node with them. A null node is left alone.
void DeleteTreeNode(TTreeFill& Tree, TTreeFill::TNode Node);
void DeleteTreeNode(QTreeWidgetItem* Node);
using TTreeAddNodeEvent = std::function<void(TTreeFill::TNode Node, TDataSet* DataSet)>;
// Adds the records of DataSet below RootNode (nullptr: at the top) by the levels of Levels:
// field names joined by ";", from the top level down. A name after "*" or "+" is a coded
// level: a node becomes the child of the nearest earlier node of that level whose code
// begins its own (with "+" the parent's code must be followed by "."). A NULL field ends
// the record's levels. An unknown field name raises the dataset's error.
void FillTreeFromDataSet(TTreeFill& Tree, TTreeFill::TNode RootNode, TDataSet* DataSet, const QString& Levels,
                         const TTreeAddNodeEvent& OnAddNode = {});

// Values of dialog controls as one-line INI text "name=value;name=value". Names is
// ";"-separated, one name per control in the same order. Values by class: line edit
// (with or without input mask): its text; check box, radio button: "T" or "F"; spin box
// (spin edit, up-down): the number; slider or scroll bar (up-down): its position; combo
// box: its text. Any other class raises "GetValuesINI: classe "<class>" não suportada".
// More controls than names raise EListError.
QString GetValuesINI(const QString& Names, const QList<QWidget*>& Controls);
// For every "name=value" entry of Values whose name stands in Names (letter case ignored),
// the control at that name's position receives the value: a check box or radio button is
// checked exactly when the value upper-cased is "T"; numbers are the trimmed text as a
// whole number (EConvertError otherwise); a non-editable combo box selects the item equal
// to the value, none when absent. Other entries, and names without a control, are
// ignored. Unsupported classes raise "SetValuesINI: classe "<class>" não suportada".
void SetValuesINI(const QString& Names, const QList<QWidget*>& Controls, const QString& Values);
