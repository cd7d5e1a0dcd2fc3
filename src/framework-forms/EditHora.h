#pragma once
#include "QXSControls.h"
#include <QtWidgets/QLineEdit>

enum TTipoHora { cthoradia, ctnumhorasdia, ctnumhoras, ctnumhorasM };

// A data-aware edit of a field holding a number of minutes, shown and typed as
// hours and minutes.
class TDBEditHora : public QLineEdit, public IQXSDataAware {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TDBEditHora(QWidget* Parent = nullptr);
  ~TDBEditHora() override;

  TFieldDataLink* GetDataLink() override { return &FDataLink; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  TTipoHora TipodaHora() const { return FTipo; }
  void SetTipodaHora(TTipoHora Value);
  QString EditMask() const { return FEditMask; }
  void SetEditMask(const QString& Value);

  // The kind's mask, empty text and hint.
  static QString MaskOf(TTipoHora Tipo);
  static QString EmptyTextOf(TTipoHora Tipo);
  static QString HintOf(TTipoHora Tipo);
  // Minutes of a typed text for a kind; false when the text is not a valid time.
  static bool ParseHora(TTipoHora Tipo, const QString& Text, int& Minutes);
  static QString FormatHora(TTipoHora Tipo, int Minutes);

  // What leaving the control does: the typed time goes to the field.
  void DoExit();

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;

private:
  void DataChange();
  void EditingChange();
  void UpdateData();
  void Change();
  TFieldDataLink FDataLink;
  TTipoHora FTipo = cthoradia;
  QString FEditMask;
  bool FReadOnly = false;
  bool FSetting = false;
  int FAlignment = -1;
};
