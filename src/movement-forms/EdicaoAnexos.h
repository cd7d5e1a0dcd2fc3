#pragma once
#include "QXSEdit.h"
#include <QtCore/QObject>
#include <functional>

class QPushButton;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSQuery;
class TQXSViewPanel;
class TUpdateSQL;
class TfdMDMovimento;

// "Anexo do Movimento": one attachment of the movement; "Arquivo" stores the chosen file at
// once, apart from the movement's save.
class TfdAnexos : public TfQXSEdit {
  Q_OBJECT
public:
  explicit TfdAnexos(QWidget* Owner = nullptr);
  ~TfdAnexos() override;

  TQXSDBEdit* cID = nullptr;
  TQXSDBEdit* cUSUARIO = nullptr;
  TQXSDBEdit* cDATA = nullptr;
  TQXSDBEdit* cDESCRICAO = nullptr;
  QPushButton* btnArquivo = nullptr;

  // The open-file dialog (title in, chosen file or empty out); replaceable for tests.
  static std::function<QString(QWidget* Parent, const QString& Titulo)> DialogoAbrir;

  void Vincula(TQXSQuery* Anexos);
  void btnArquivoClick();

protected:
  void FormDestroy() override;
};

// The attachments page of the header form: the movement's ZANEXOS rows (NSEQITMMOV 0) and the
// panel that opens TfdAnexos.
class TMovAnexos : public QObject {
  Q_OBJECT
public:
  explicit TMovAnexos(TfdMDMovimento* Form);

  QWidget* tsAnexos = nullptr;
  // The panel and the list: made when a type that allows attachments first shows the page;
  // null until then.
  TQXSViewPanel* fanexos = nullptr;
  TQXSDBGrid* grdAnexos = nullptr;
  TQXSQuery* qAnexo = nullptr;

  // The page shown exactly for types that allow attachments.
  void Ajusta();
  void Reabre();
  // "Abrir Arquivo": the current file written to the temporary folder and opened.
  void AbrirArquivo();
  // "Salvar Arquivo ": the current file written where the user chooses.
  void SalvarArquivo();
  // The file of the current row, its name made safe for a folder of ours.
  static QString NomeSeguro(const QString& Descricao);
  // The default extension proposed for a name: up to four characters after its first ".".
  static QString ExtensaoPadrao(const QString& Descricao);

  // The desktop's opening of a file, and the save dialog (parent, proposed name, default
  // extension; chosen file or empty); replaceable for tests.
  static std::function<bool(const QString& Arquivo)> AbreComPrograma;
  static std::function<QString(QWidget* Parent, const QString& Nome, const QString& Extensao)> DialogoSalvar;

private:
  void Cria();
  TfdMDMovimento* FForm;
  TQXSDataSource* dsAnexo = nullptr;
  TUpdateSQL* usAnexo = nullptr;
};
