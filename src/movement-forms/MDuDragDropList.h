#pragma once
#include "ui/Forms.h"
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <functional>

class TQXSQuery;

class QLabel;
class QMimeData;
class QPlainTextEdit;

class TDataSet;
class TField;
class TQXSDBLookupListBox;
class TQXSDataSource;

// "Mensagens": a small window, always on top, listing a dataset's rows; a row dragged onto the
// bound memo writes its key field's text into the memo's field (or adds it to a list).
class TfuDragDropList : public TForm {
  Q_OBJECT
public:
  explicit TfuDragDropList(QWidget* Owner);
  ~TfuDragDropList() override;

  QLabel* lblInstrucao = nullptr;
  TQXSDBLookupListBox* lbLista = nullptr;
  // Runs after a drop has been written (the memo's own drop work).
  std::function<void()> AposSoltar;

  void Configura(const QString& Caption, TDataSet* Lista, const QString& CamposLista, const QString& CampoChave);
  // "Mensagens": the company's messages (TMEN, read by Consulta, made on first use and
  // owned by Owner) dragged into a memo bound to Campo; AposSoltar runs after each drop.
  static void MostraMensagens(QWidget* Owner, TQXSQuery*& Consulta, QPlainTextEdit* Memo, TField* Campo,
                              std::function<void()> AposSoltar);
  void LigaMemoCampo(QPlainTextEdit* Memo, TField* Campo);
  void LigaMemoLista(QPlainTextEdit* Memo, QStringList* Lista);
  // What a drag from the list carries: the key field's text of the current row.
  QMimeData* DadosArrasto() const;
  QString TextoAtual() const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  bool event(QEvent* Event) override;
  void DoClose(TCloseAction& Action) override;

private:
  void LigaMemo(QPlainTextEdit* Memo);
  void Solta(const QString& Texto);
  void Desliga();
  TQXSDataSource* dsLista = nullptr;
  TDataSet* FLista = nullptr;
  QString FCampoChave;
  QPointer<QPlainTextEdit> FMemo;
  TField* FCampo = nullptr;
  QStringList* FStrings = nullptr;
  QPoint FInicio;
  bool FPressionado = false;
};
