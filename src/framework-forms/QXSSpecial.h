#pragma once
#include "QXSDateEdit.h"
#include <QtCore/QStringList>
#include <QtWidgets/QLabel>
#include <functional>

class TQXSQuery;
class TDataSet;

// ---------------------------------------------------------------------------
// Elements of a report layout

enum TAlinhamento { taEsquerda, taDireita, taCentro, taJustif };
enum TAlinhamentoV { taVSuperior, taVInferior, taVCentro, taVJustif };
enum TFormatErro { teErro, teZero, teAsterisco, teEspaco };

// A text element of a layout: alignment, frame, its own visibility in the layout (an
// invisible element stays on screen, framed in red) and a size that follows its text
// and font while Redimensiona is on.
class TGRCustomField : public QLabel {
  Q_OBJECT
public:
  explicit TGRCustomField(QWidget* Parent = nullptr);

  TAlinhamento Alignment() const { return FAlignment; }
  void SetAlignment(TAlinhamento Value);
  TAlinhamentoV VAlignment() const { return FVAlignment; }
  void SetVAlignment(TAlinhamentoV Value);
  int Border() const { return FBorder; }
  void SetBorder(int Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool Redimensiona() const { return FRedimensiona; }
  void SetRedimensiona(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value) { FAutoSize = Value; }
  QString Caption() const { return text(); }
  void SetCaption(const QString& Value);
  // The text as painted: justified text gets the spare blanks between its words.
  QString DisplayText() const;
  // Colour of the frame as painted.
  QColor FrameColor() const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  TAlinhamento FAlignment = taEsquerda;
  TAlinhamentoV FVAlignment = taVSuperior;
  int FBorder = 0;
  bool FVisible = true;
  bool FRedimensiona = true;
  bool FAutoSize = false;
  QFont FOldFont;
};

// A field of a report layout.
class TGRField : public TGRCustomField {
  Q_OBJECT
public:
  explicit TGRField(QWidget* Parent = nullptr);

  int ID = 0;
  QString IDTotais;
  int IDGrp = 0;
  int SeqNumber = 0;
  int TipoCampo = 0;
  bool Master = false;
  quint8 ZerarTotal = 0;
  bool NumericData = false;
  QString Caminho;
  int Format = 0;
  QString FormatoEsp = QStringLiteral("000000000000");
  int NullFormat = 0;
  QString StrFormatoNulo;
  int FillChar = 0;
  QString FillCharOther;
  TFormatErro FormatErro = teErro;
  int PtsEntreLinhas = 0;
  int MaxLinhas = 0;
  int MaxColunas = 0;
  int Recuo = 0;
  bool ImpValSoQuebra = false;
  int Rotacao = 0;
  bool Consistente() const { return FConsistente; }
  // Not consistent: the path is emptied.
  void SetConsistente(bool Value);

  // The size flag new fields take (false unless set).
  static bool DefaultRedimensiona;

private:
  bool FConsistente = false;
};

// A picture element of a layout.
class TGRCustomImage : public QLabel {
  Q_OBJECT
public:
  explicit TGRCustomImage(QWidget* Parent = nullptr);
  int Border() const { return FBorder; }
  void SetBorder(int Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  QColor FrameColor() const;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  int FBorder = 0;
  bool FVisible = true;
};

// A picture of a layout, named "Imagem" (with a number when the name is taken).
class TGRImage : public TGRCustomImage {
  Q_OBJECT
public:
  explicit TGRImage(QWidget* Parent = nullptr);
  QString Formato;
};

// Layout elements by class name, so that layouts can be read back.
using TGRElementFactory = std::function<QWidget*(QWidget* Parent)>;
TGRElementFactory FindGRClass(const QString& ClassName);

// Blanks spread over the gaps of Text (trimmed) to fill FreeBlanks: one per gap from
// the left, pass after pass.
QString JustificaTexto(const QString& Text, int FreeBlanks);

// The date edit under the name the form definitions use.
class TDBEditDate : public TQXSDBEditDate {
  Q_OBJECT
public:
  using TQXSDBEditDate::TQXSDBEditDate;
};

// The process-wide schema object of the layouts.
class TGRSchema {
public:
  QStringList Items;
};
TGRSchema* GRSchema();

// ---------------------------------------------------------------------------
// Report lookups

// The smallest group of the report's fields of the table (RCAMREL); false when none.
bool GetGrupoCampoRelatorio(int IdRelatorio, int CodColigada, const QString& Tabela, int& Grupo);
// The id of the report type of the running system (RRELTIP), or -1.
int GetIdTipoRelatorio(const QString& CodTipo);
// The result field of the query that a column of its SQL text becomes (the text holds
// "SELECT" alone on its first line and one column per line); empty when not found.
QString GetCampoConsulta(TQXSQuery* Query, const QString& Coluna);
