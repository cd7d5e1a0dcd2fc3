#pragma once
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

class QObject;
class TDatabase;
class TQXSDBGrid;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// How a cell shows its value.
enum TFormatoCelula { fcGeral, fcInteiro, fcMoeda, fcData, fcDataHora, fcHora };

// A workbook written as an .xlsx file: one worksheet, cells by row and column (from
// 1), column widths. Conecta prepares the file, Fecha writes it.
class TTrExcel {
public:
  TTrExcel();
  ~TTrExcel();
  TTrExcel(const TTrExcel&) = delete;
  TTrExcel& operator=(const TTrExcel&) = delete;

  // The file of the workbook: a new one in the temporary folder unless given.
  QString FileName;
  bool Visivel() const { return FVisivel; }

  void Conecta(bool Visivel, bool AutoQuit);
  void SetVisivel(bool Visivel) { FVisivel = Visivel; }
  void NovaPlanilha(const QString& Nome);
  // Text stays text; numbers, dates and times keep their type (Formato says how
  // they show). With Formula a text beginning with "=" is a formula.
  void SetCelula(int Row, int Column, bool Formula, const QVariant& Value, TFormatoCelula Formato = fcGeral);
  // A negative width fits the column to its contents.
  void AjustaColuna(int Column, int Width);
  // Writes the workbook; the file is left only when complete.
  void Fecha();

private:
  lxw_format* Format(TFormatoCelula Formato);
  void Check(int Error, const QString& What);
  lxw_workbook* FBook = nullptr;
  lxw_worksheet* FSheet = nullptr;
  QHash<int, lxw_format*> FFormats;
  QHash<int, int> FLargura;  // widest text per column, in characters
  bool FVisivel = false;
};

// Writes the visible columns of the grid's data set into a new workbook (titles in
// row 4, one row per record from row 6), saves it and opens it with the desktop's
// program for spreadsheets. Returns the file written; nothing when the data set is
// empty.
QString ExportaGridExcel(TQXSDBGrid* Grid, const QString& Heading, const QString& Title);

// Opens a finished workbook; the default asks the desktop. Returns the previous one.
using TAbrePlanilha = std::function<void(const QString& FileName)>;
TAbrePlanilha SetAbrePlanilha(TAbrePlanilha Opener);

// The maker's spreadsheet library, loaded by name from <root>/TRIVAX/API/TRV002 when
// present. Without it the company set-up calls do nothing and ExecutaPlanilha says so.
bool PlanilhaCarregada();
void IniciaPlanilha(TDatabase* Database, QObject* ADOConnection, const QString& CodSistema, const QString& CodUsuario,
                    int CodColigada);
void FinalizaPlanilha();
void ExecutaPlanilha();
// Stand-ins for the library's company set-up calls (tests record them); empty ones leave
// the library in charge. Returns the previous ones.
struct TPlanilhaChamadas {
  std::function<void(TDatabase* Database, QObject* ADOConnection, const QString& CodSistema, const QString& CodUsuario,
                     int CodColigada)>
      Inicia;
  std::function<void()> Finaliza;
};
TPlanilhaChamadas SetPlanilhaChamadas(TPlanilhaChamadas Chamadas);
