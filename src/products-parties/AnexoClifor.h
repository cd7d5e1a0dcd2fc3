#pragma once
#include "QXSEdit.h"
#include <functional>

class QAction;
class QMenu;
class QPushButton;
class TDataSet;
class TQXSDBEdit;
class TQXSDBGrid;
class TQXSDataSource;
class TQXSViewPanel;
class TdmCFOExt;
class TfdCliForExt;

// "Seleção de Arquivo": attaches a file to the customer/supplier. The file is written to
// ZCFOANEXOS the moment it is chosen, apart from the record's own save.
class Tfdanexoclifor : public TfQXSEdit {
  Q_OBJECT
public:
  explicit Tfdanexoclifor(QWidget* Owner = nullptr);
  ~Tfdanexoclifor() override;

  void Vincula(TdmCFOExt* Modulo);
  // "Arquivo": the file chosen is stored at once and the list read again.
  void btnAlterarLogoClick();

  // The open-file dialog (replaceable); empty when nothing was chosen.
  static std::function<QString(QWidget* Parent, const QString& Titulo)> DialogoAbrir;

  TQXSDBEdit* cID = nullptr;
  TQXSDBEdit* cUSUARIO = nullptr;
  TQXSDBEdit* cDATAHORA = nullptr;
  TQXSDBEdit* cNOMEARQUIVO = nullptr;
  QPushButton* btnAlterarLogo = nullptr;

protected:
  void FormDestroy() override;

private:
  TdmCFOExt* FModulo = nullptr;
};

extern Tfdanexoclifor* fdanexoclifor;

// The "Anexos" page of the customer/supplier form: the attached files, opened with the
// desktop's program or saved back to disk.
class TCfoAnexos : public QObject {
  Q_OBJECT
public:
  explicit TCfoAnexos(TfdCliForExt* Form);

  QWidget* tsAnexos = nullptr;
  TQXSDataSource* dsAnexo = nullptr;
  TQXSViewPanel* fanexos = nullptr;
  TQXSDBGrid* GridAnexos = nullptr;
  QMenu* PopupAnexos = nullptr;
  QAction* SalvarArquivo1 = nullptr;  // "Abrir Arquivo"
  QAction* SalvarArquivo2 = nullptr;  // "Salvar Arquivo "

  void Liga();
  // The list follows the record shown.
  void Reabre();
  // Writes the attachment to a fresh temporary folder and opens it with the desktop's program.
  void SalvarArquivo1Click();
  // Writes the attachment to the file the user chooses.
  void SalvarArquivo2Click();

  // The file name an attachment is written under: its stored name without any folder part.
  static QString NomeSeguro(const QString& NomeArquivo);
  // The extension the save dialog proposes for a stored name.
  static QString ExtensaoPadrao(const QString& NomeArquivo);

  // The save dialog (replaceable): the proposed name and extension; empty when cancelled.
  static std::function<QString(QWidget* Parent, const QString& Nome, const QString& Extensao)> DialogoSalvar;
  // Opens a file with the desktop's program (replaceable); false when it could not.
  static std::function<bool(const QString& Arquivo)> AbreComPrograma;

private:
  TfdCliForExt* FForm;
};
