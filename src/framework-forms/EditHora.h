#pragma once
#include "QXSControls.h"
#include <QtWidgets/QLineEdit>

enum TTipoHora { cthoradia, ctnumhorasdia, ctnumhoras, ctnumhorasM };

// A data-aware edit of a field holding a number of minutes, shown and typed as
// hours and minutes.
class TDBEditHora : public TQXSDBLineEdit {
  Q_OBJECT
  Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
  Q_PROPERTY(TDataSource* DataSource READ DataSource WRITE SetDataSource)
public:
  explicit TDBEditHora(QWidget* Parent = nullptr);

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

protected:
  void DataChange() override;
  void UpdateData() override;
  void EditingChange() override;
  bool Bound() const override { return true; }
  bool EscapeNeedsChange() const override { return false; }
  std::function<bool(QChar)> CharFilter() override;

private:
  TTipoHora FTipo = cthoradia;
  QString FEditMask;
  int FAlignment = -1;
};
