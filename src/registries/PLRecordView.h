#pragma once
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QScrollArea>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class TDataSet;
#include "db/TDataSource.h"
class TField;

enum TEditorKind : std::uint8_t { ekNone = 0, ekText = 1, ekNumber = 2, ekLookup = 3, ekMemo = 4, ekDate = 5 };

// The description of one field, from the view to its editor.
class TFieldData {
public:
  TFieldData(const QString& AFieldName, const QString& ADisplayLabel, TEditorKind AEditorKind, int ADisplayWidth)
      : FieldName(AFieldName), DisplayLabel(ADisplayLabel), EditorKind(AEditorKind), DisplayWidth(ADisplayWidth)
  {}
  QString FieldName;
  QString DisplayLabel;
  TEditorKind EditorKind;
  bool Skip = false;
  QString LookupSQL;
  QString LookupKeyField;
  QString LookupListField;
  QVariantList LookupParams;  // values of the lookup statement's parameters
  bool Visible = true;
  bool Editable = true;
  int DisplayWidth;
};

// The editor kind of a field: lookup fields first, then by data type.
TEditorKind EditorKindOf(const TField* Field);

using TOnCheckFieldList = std::function<void(QStringList& FieldList)>;

// A scroll box with one labelled data-aware editor per field of its data set, laid out
// left to right in rows.
class TPLRecordView : public QScrollArea {
  Q_OBJECT
public:
  explicit TPLRecordView(QWidget* Parent = nullptr);
  ~TPLRecordView() override;

  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TOnCheckFieldList OnCheckFieldList;

  void MontaCampos();
  bool Montado() const { return FMontado; }
  // The editor bound to a field, and its label (nullptr when none was built).
  QWidget* Editor(const QString& FieldName) const;
  QLabel* Rotulo(const QString& FieldName) const;
  // The editors in the order they were built.
  QList<QWidget*> Editores() const;
  int LookupDataSetCount() const { return int(FLookups.size()); }
  // Width of the area the editors are laid out in.
  int LarguraUtil() const;

protected:
  virtual void CheckFieldList(QStringList& FieldList);
  virtual void DescribeField(TFieldData& Data);
  void resizeEvent(QResizeEvent* Event) override;

private:
  void LiberaEditores();
  void CriaEditor(TFieldData& Data);
  void PosicionaEditor(QWidget* Editor, const TFieldData& Data);

  QPointer<TDataSource> FDataSource;
  QWidget* FConteudo;
  bool FEnabled = true;
  bool FMontado = false;
  int FProxEsquerda = 8;
  int FTopoLinha = 21;
  int FAlturaLinha = 0;
  std::vector<std::unique_ptr<TDataSet>> FLookups;
  struct TEditorRotulo {
    QString Campo;
    QPointer<QWidget> Editor;
    QPointer<QLabel> Rotulo;
  };
  QList<TEditorRotulo> FEditores;
};

// The record view of a complement table: the columns GDEFCOMPL defines, in their order,
// with their labels, the user's field rights and the drop-downs of validation tables.
class TPLCampoComplView : public TPLRecordView {
  Q_OBJECT
public:
  explicit TPLCampoComplView(QWidget* Parent = nullptr);
  ~TPLCampoComplView() override;

  QString TableName;
  void CarregaCampos(const QString& Aplicacao, int Coligada, const QString& ChavesUpdate);

protected:
  void CheckFieldList(QStringList& FieldList) override;
  void DescribeField(TFieldData& Data) override;

private:
  QString FAplicacao;
  int FColigada = 0;
  TDataSet* FDefinicoes = nullptr;  // while CarregaCampos runs
};
